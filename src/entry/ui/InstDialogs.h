#pragma once
// The two dialogs of an instalment entry: "Instalment Type", where the instalment number is
// chosen, and "Current Instalments", where the initial purchase an instalment belongs to is
// picked when the code has several.
#include <QDialog>
#include <QStringList>
#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vemo {

struct App;

// Sets TrType to the number chosen ("1".."9"), or to "" when cancelled.
class InstType : public QDialog {
    Q_OBJECT
public:
    InstType(App& app, QWidget* parent = nullptr);

    std::array<QRadioButton*, 5> Option1{};
    QLabel* Label2;
    QLineEdit* Text1;
    QPushButton* Command1;  // OK
    QPushButton* Command2;  // Cancel

    void Option1_Click(int index);
    void Command1_Click();
    void Command2_Click();
    // Cancel, Escape and the close box: no number.
    void reject() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    App& app_;
};

// Hands back PickNo: the record number of the initial purchase picked, 0 for none.
class InstList : public QDialog {
    Q_OBJECT
public:
    InstList(App& app, const QStringList& lines, QWidget* parent = nullptr);

    QListWidget* List1;
    QPushButton* Command1;  // OK
    QPushButton* Command2;  // Cancel

    void List1_Click(int index);
    void Command1_Click();
    void Command2_Click();
    // Cancel, Escape and the close box: the entry window resets itself.
    void reject() override;

signals:
    // Cancel: the entry window resets itself.
    void cancelled();

private:
    App& app_;
};

} // namespace vemo
