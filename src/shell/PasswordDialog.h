#pragma once
// The password window: the login at start-up, or the change of password from the
// preferences (ModeCode 2566 when it opens).
#include "shell/Password.h"
#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

struct App;

class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    // A password given here is stored as a hash of `cost`.
    explicit PasswordDialog(App& app, QWidget* parent = nullptr,
                            HashCost cost = HashCost::Interactive());

    bool NewPasswordMode() const { return newPasswordMode_; }
    // Login mode: the stored password is the login-off word, so nothing is asked.
    bool passesWithoutAsking() const;
    // Login mode: the program must end (wrong password, or closed without the password).
    bool denied() const { return denied_; }

    QLineEdit* Text1 = nullptr;     // the (new) password
    QLineEdit* TextOld = nullptr;   // change mode: the current password
    QLineEdit* Text3 = nullptr;     // change mode: the new password again
    QPushButton* Command2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;

public slots:
    void Command2_Click();
    void reject() override;

private:
    App& app_;
    HashCost cost_;
    bool newPasswordMode_ = false;
    bool denied_ = false;
    std::optional<LoginCheck> login_;
};

// The login at start-up: true when the right password was given or none is needed.
bool RunLoginDialog(App& app, HashCost cost = HashCost::Interactive());
// The change of password, modal.
void RunChangePasswordDialog(App& app, QWidget* parent = nullptr);

} // namespace vemo
