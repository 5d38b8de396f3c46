#pragma once
// The holder-number list BrokerH (editor, or picker for the window that opened it with a
// receiver), the brokers list Broker3 and the broker details Broker1.
#include "reflists/Brokers.h"
#include "core/HinPick.h"
#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

namespace vemo {

struct App;
class SheetView;

class BrokerH : public QWidget, public BrokerCodeReceiver {
    Q_OBJECT
public:
    explicit BrokerH(App& app, QWidget* parent = nullptr);

    QLineEdit* Text1(int i) const { return hin_[size_t(i)]; }
    QLineEdit* Text2(int i) const { return broker_[size_t(i)]; }
    int currentRow() const { return cur_; }  // 0..5
    void setCurrentRow(int i) { cur_ = i; }
    bool changed() const { return changed_; }
    bool isPicker() const { return target_.isSet(); }

    void Command1_Click();  // Save/Close
    void Command3_Click();  // Show Details
    void receiveBrokerCode(int rowIndex, const QString& code) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    App& app_;
    std::array<QLineEdit*, HinRowCount> hin_{};
    std::array<QLineEdit*, HinRowCount> broker_{};
    HinPickTarget target_;
    QString hinText_;
    int cur_ = 0;
    bool changed_ = false;
    bool loadFailed_ = false;
    bool shown_ = false;
};

class Broker3 : public QWidget {
    Q_OBJECT
public:
    explicit Broker3(App& app, QWidget* parent = nullptr);

    SheetView* grid() const { return SS1; }
    bool changed() const { return changed_; }
    bool isPicker() const { return target_.isSet(); }

    void blSave_Click();
    void blPrint_Click();
    void blClose_Click();
    void blAdd_Click();
    void blDel_Click();
    void SS1_DblClick(int row, int col);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool SaveBrokers();
    QString pickableCode(int row) const;  // the code a pick hands back from the row; empty: none
    void alignRows(int from);  // rows from..last: left, centred in their height

    App& app_;
    SheetView* SS1;
    QMenuBar* bar_ = nullptr;
    BrokerCodeTarget target_;
    int row_ = 0;
    QString handBack_;  // the code picked, handed back as the list closes
    bool changed_ = false;
    bool loadFailed_ = false;
    bool placed_ = false;
};

class Broker1 : public QWidget {
    Q_OBJECT
public:
    explicit Broker1(App& app, QWidget* parent = nullptr);

    QLineEdit* box(int n) const { return boxes_[size_t(n - 2)]; }  // Text2..Text7
    void Command1_Click();  // Save/Close

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void save();

    App& app_;
    std::array<QLineEdit*, 6> boxes_{};
    QPushButton* Command1 = nullptr;
    BrokerCodeTarget target_;
    int row_ = 0;
    bool loadFailed_ = false;
    bool watching_ = false;
    bool saving_ = false;
};

} // namespace vemo
