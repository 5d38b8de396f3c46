#pragma once
// MVMsg: the guidance shown beside the price list while prices are typed in. A click on it
// gives the price list the keyboard back.
#include <QWidget>

class QLabel;

namespace vemo {

struct App;

class MVMsg : public QWidget {
    Q_OBJECT
public:
    explicit MVMsg(App& app, QWidget* parent = nullptr);

    // The guidance shown.
    void setGuidance(const QString& text);

    QLabel* Label1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void backToPriceList();
    App& app_;
    bool placed_ = false;
};

} // namespace vemo
