/*
 * Shows one window in two roles, login or change of password, and passes the typed words to
 * LoginCheck or ChangePassword. The role is fixed in the constructor from app.hand.ModeCode, so
 * the two Run functions set that code before they create the dialog. In the login role login_
 * holds the check and its count of tries; in the change role it stays empty.
 */
#include "shell/PasswordDialog.h"
#include "core/App.h"
#include "core/MainCaption.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/CenterFormWidget.h"
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

namespace {

// The ModeCode that selects the change role. RunChangePasswordDialog sets it, and RunLoginDialog
// hides it while it builds its window.
constexpr int ChangeMode = 2566;

QLineEdit* PasswordBox(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setEchoMode(QLineEdit::Password);
    // One limit for all boxes, so a password that fits when it is chosen also fits at login.
    e->setMaxLength(8);
    return e;
}

} // namespace

PasswordDialog::PasswordDialog(App& app, QWidget* parent, HashCost cost)
    : QDialog(parent), app_(app), cost_(cost)
{
    setObjectName(Win::Password);
    setWindowTitle(QStringLiteral("Password"));
    // Override cursors are stacked and a restore takes off only one, hence the loop.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    newPasswordMode_ = app_.hand.ModeCode == ChangeMode;

    Label2 = new QLabel(newPasswordMode_ ? QStringLiteral("ENTER NEW PASSWORD ") : ProgramName, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = new QLabel(QStringLiteral("Password"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = PasswordBox(this, QStringLiteral("Text1"));
    Command2 = new QPushButton(QStringLiteral("OK"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setDefault(true);

    auto* form = new QFormLayout;
    if (newPasswordMode_) {
        // Asked for also where the stored password cannot be read: the change then says so.
        FileError unread;
        // TextOld stays null when no current password is needed, so later uses must test it.
        if (CurrentPasswordNeeded(&unread)) {
            TextOld = PasswordBox(this, QStringLiteral("TextOld"));
            form->addRow(QStringLiteral("Current password"), TextOld);
        }
        form->addRow(Label1, Text1);
        Text3 = PasswordBox(this, QStringLiteral("Text3"));
        form->addRow(QStringLiteral("Password again"), Text3);
    } else {
        // Reads the stored password now; a change made while the window is open is not seen.
        login_.emplace(*app_.prompter, cost_);
        form->addRow(Label1, Text1);
    }
    // Tab follows the boxes as they stand, then OK.
    if (newPasswordMode_) {
        if (TextOld)
            setTabOrder(TextOld, Text1);
        setTabOrder(Text1, Text3);
        setTabOrder(Text3, Command2);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addLayout(form);
    layout->addWidget(Command2, 0, Qt::AlignRight);

    connect(Command2, &QPushButton::clicked, this, &PasswordDialog::Command2_Click);
    adjustSize();
    CenterForm(this);
    (TextOld ? TextOld : Text1)->setFocus();
}

bool PasswordDialog::passesWithoutAsking() const
{
    // False in the change role, where login_ is empty.
    return login_ && login_->passesWithoutAsking();
}

void PasswordDialog::Command2_Click()
{
    if (newPasswordMode_) {
        const PasswordChange r = ChangePassword(*app_.prompter, TextOld ? TextOld->text() : QString(),
                                                Text1->text(), Text3->text(), cost_);
        if (r == PasswordChange::Saved)
            accept();
        return;
    }
    switch (login_->pressOk(Text1->text())) {
    case LoginCheck::Outcome::Passed:
        accept();
        break;
    case LoginCheck::Outcome::Denied:
        denied_ = true;
        // Calls the base directly, since denied_ is already set.
        QDialog::reject();
        break;
    case LoginCheck::Outcome::StayOpen:
        Text1->clear();
        Text1->setFocus();
        break;
    }
}

// Escape and the window's close button come here as well. Leaving a change of password is harmless
// and denies nothing.
void PasswordDialog::reject()
{
    // At login, leaving the window without the password ends the program.
    if (!newPasswordMode_)
        denied_ = true;
    QDialog::reject();
}

bool RunLoginDialog(App& app, HashCost cost)
{
    const int mode = app.hand.ModeCode;
    // RunChangePasswordDialog leaves ChangeMode set, and with it the constructor would build the
    // change form.
    if (mode == ChangeMode)
        app.hand.ModeCode = 0;
    PasswordDialog dlg(app, nullptr, cost);
    // Can be put back at once, because the dialog reads the code only in its constructor.
    app.hand.ModeCode = mode;
    // The window is not shown when no password has to be asked for.
    if (dlg.passesWithoutAsking())
        return true;
    return dlg.exec() == QDialog::Accepted && !dlg.denied();
}

void RunChangePasswordDialog(App& app, QWidget* parent)
{
    // Must come before the dialog is created.
    app.hand.ModeCode = ChangeMode;
    PasswordDialog dlg(app, parent);
    if (app.shell)
        app.shell->adoptWindow(Win::Password, &dlg);
    dlg.exec();
}

} // namespace vemo
