/*
 * Exercises the password window in two ways. Run through RunLoginDialog it is modal, and the
 * returned bool says whether the program goes on; built directly, its boxes, mode and stored
 * result can be inspected. Each test makes its SettingsEnv first and puts the stored password and
 * ModeCode in place before the window exists, since both shape what the window shows.
 */
#include "shell/PasswordDialog.h"
#include "core/Ini.h"
#include "core/WindowNames.h"
#include "support/StoredSettings.h"
#include "support/Keyboard.h"
#include "support/SettingsEnv.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <QApplication>

using namespace vemo;

namespace {

const HashCost Cheap = HashCost::Minimum();

// A failed ASSERT here leaves only this helper; the calling test runs on with nothing stored.
void StoreHash(const QString& word)
{
    QString hash;
    ASSERT_TRUE(HashPassword(word, hash, Cheap));
    WriteVemoIni("JUVDefault", "JUVTop", hash);
}

// Runs `act` on the modal login window once it is up.
void WhenShown(std::function<void(PasswordDialog*)> act)
{
    // The zero timer fires only once an event loop runs, here the modal window's own, so WhenShown
    // must come before the blocking RunLoginDialog call. `act` is captured by value because the
    // parameter is gone by then.
    QTimer::singleShot(0, [act] {
        auto* d = qobject_cast<PasswordDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr) << "the login window is not up";
        act(d);
    });
}

} // namespace

TEST(LoginDialogTest, LoginWindowControls)
{
    SettingsEnv env;
    StoreHash("Tiger");
    PasswordDialog dlg(env.app);
    EXPECT_EQ(dlg.objectName(), Win::Password);
    EXPECT_FALSE(dlg.NewPasswordMode());
    EXPECT_EQ(dlg.Text1->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dlg.Text1->maxLength(), 8);
    EXPECT_EQ(dlg.Command2->text(), "OK");
    EXPECT_EQ(dlg.Label1->text(), "Password");
}

TEST(LoginDialogTest, RightPasswordContinues)
{
    SettingsEnv env;
    StoreHash("Tiger");
    WhenShown([](PasswordDialog* d) {
        d->Text1->setText("Tiger");
        d->Command2->click();
    });
    EXPECT_TRUE(RunLoginDialog(env.app, Cheap));
}

TEST(LoginDialogTest, WrongPasswordEndsTheProgram)
{
    SettingsEnv env;
    StoreHash("Tiger");
    WhenShown([](PasswordDialog* d) {
        // Differs from the stored "Tiger" only in the case of its first letter, so a match that
        // ignored case would fail here.
        d->Text1->setText("tiger");
        d->Command2->click();
    });
    EXPECT_FALSE(RunLoginDialog(env.app, Cheap));
    EXPECT_EQ(env.prompter.messages(), QStringList({"ACCESS DENIED"}));
}

TEST(LoginDialogTest, ClosingTheWindowEndsTheProgram)
{
    SettingsEnv env;
    StoreHash("Tiger");
    WhenShown([](PasswordDialog* d) { d->close(); });
    EXPECT_FALSE(RunLoginDialog(env.app));
    // Each WhenShown serves one window, so the second run needs its own.
    WhenShown([](PasswordDialog* d) { d->reject(); });  // Escape
    EXPECT_FALSE(RunLoginDialog(env.app));
}

TEST(LoginDialogTest, OffWordStoredSkipsTheWindow)
{
    SettingsEnv env;
    WriteVemoIni("JUVDefault", "JUVTop", EncodeCharCodes("VEMO"));
    // No WhenShown is set up, so a window opened here would wait for input and hang the test.
    EXPECT_TRUE(RunLoginDialog(env.app));  // no window was run
    EXPECT_TRUE(env.prompter.shown.isEmpty());
}

TEST(LoginDialogTest, ChangeModeAsksForCurrentAndNewTwice)
{
    SettingsEnv env;
    StoreHash("Tiger");
    // Set before the constructor, which builds the boxes for the mode.
    env.app.hand.ModeCode = 2566;
    PasswordDialog dlg(env.app, nullptr, Cheap);
    ASSERT_TRUE(dlg.NewPasswordMode());
    EXPECT_EQ(dlg.Label2->text(), "ENTER NEW PASSWORD ");
    ASSERT_NE(dlg.TextOld, nullptr);
    ASSERT_NE(dlg.Text3, nullptr);
    dlg.show();
    // Tab follows the boxes from the top, then OK.
    EXPECT_EQ(test::tabOrder(&dlg), (QStringList{"TextOld", "Text1", "Text3", "Command2"}));
    EXPECT_EQ(dlg.focusWidget(), dlg.TextOld);
    dlg.TextOld->setText("Tiger");
    dlg.Text1->setText("Bear");
    dlg.Text3->setText("Bear");
    dlg.Command2->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The stored value is a hash, so it is verified against the word, not compared as text.
    EXPECT_TRUE(VerifyPasswordHash(ReadStoredPassword(), "Bear"));
    EXPECT_EQ(env.app.hand.ModeCode, 2566);  // left as it was
}

TEST(LoginDialogTest, ChangeModeWithoutStoredPasswordHasNoCurrentBox)
{
    SettingsEnv env;
    env.app.hand.ModeCode = 2566;
    PasswordDialog dlg(env.app);
    // With nothing stored there is no current password to ask for.
    EXPECT_EQ(dlg.TextOld, nullptr);
    dlg.show();
    EXPECT_EQ(test::tabOrder(&dlg, dlg.Text1), (QStringList{"Text1", "Text3", "Command2"}));
    dlg.close();  // closing changes nothing
    EXPECT_TRUE(ReadStoredPassword().isEmpty());
}
