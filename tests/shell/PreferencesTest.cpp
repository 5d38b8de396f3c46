/*
 * Checks the rules for the number of bank accounts, the preferences window built on them, and what
 * is saved to vemo.ini. The number rules and SavePrefs are called directly, without a window, with
 * a scripted prompter catching the messages. The window tests fill env.app.settings first, because
 * PrefWindow takes its controls from there when it is built. They then click, close or tab through
 * it and compare the ini text, the settings in memory and the windows the shell was asked to open.
 */
#include "shell/PrefWindow.h"
#include "shell/Preferences.h"
#include "core/Ini.h"
#include "core/WindowNames.h"
#include "support/Keyboard.h"
#include <QRegularExpression>
#include "support/SettingsEnv.h"
#include "support/StoredSettings.h"
#include "widgets/ChildWindow.h"
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace vemo;

namespace {
// These texts are compared whole, so they must match the program's wording to the letter.
const QString TooMany = QStringLiteral("Maximum number of banks for each portfolio is limited to 20");
const QString AtLeastOne = QStringLiteral("There must be at least 1 bank account");
} // namespace

TEST(PreferencesTest, BankCountTypedFollowsTheLimits)
{
    // More than 20 accounts are allowed just when bank accounts are on and share one list: 150 and
    // 200 pass there, while 25 is cut to 20 if either condition fails. Zero becomes 1 with a
    // message. A negative number, one as high as 300, or text that is no number falls back to 20
    // without a word, and 12.6 is rounded to 13.
    struct Case {
        const char* text;
        bool on, oneList;
        int banks;
        QString message;
    } cases[] = {
        {"150", true, true, 150, {}},
        {"200", true, true, 200, {}},
        {"150", true, false, 20, TooMany},
        {"25", false, false, 20, TooMany},
        {"25", false, true, 20, TooMany},
        {"20", false, false, 20, {}},
        {"7", true, false, 7, {}},
        {"0", true, true, 1, AtLeastOne},
        {"-3", true, true, 20, {}},
        {"300", true, true, 20, {}},
        {"many", true, true, 20, {}},
        {"", true, true, 20, {}},
        {"12.6", true, false, 13, {}},
    };
    for (const auto& c : cases) {
        // A new prompter for each row keeps the messages of one case out of the next.
        ScriptedPrompter p;
        EXPECT_EQ(BankCountAfterEdit(p, c.text, c.on, c.oneList), c.banks) << c.text;
        EXPECT_EQ(p.messages(), c.message.isEmpty() ? QStringList() : QStringList({c.message})) << c.text;
        if (!c.message.isEmpty())
            EXPECT_EQ(p.lastMessage()->title, "Number of Banks");
    }
}

TEST(PreferencesTest, BankCountOnChangeOfOption)
{
    ScriptedPrompter p;
    EXPECT_EQ(BankCountAfterOption(p, 150, true, true), 150);
    EXPECT_TRUE(p.messages().isEmpty());
    EXPECT_EQ(BankCountAfterOption(p, 150, true, false), 20);
    EXPECT_EQ(p.messages(), QStringList({TooMany}));
    p.clear();
    EXPECT_EQ(BankCountAfterOption(p, 12, true, false), 12);
    // Unlike an edit, a change of option does not raise 0 to 1: it cuts a number that is too high
    // and leaves the rest alone.
    EXPECT_EQ(BankCountAfterOption(p, 0, true, false), 0);
    EXPECT_TRUE(p.messages().isEmpty());
}

TEST(PreferencesTest, OptionCaptionsSingularForOne)
{
    // The blank in front belongs to the caption, and the plural is used for every number here but
    // 1.
    EXPECT_EQ(OneListCaption(1), " 1 Bank account only");
    EXPECT_EQ(EachPortfolioCaption(1), " 1 Bank account for each portfolio");
    EXPECT_EQ(OneListCaption(20), " 20 Bank accounts only");
    EXPECT_EQ(EachPortfolioCaption(150), " 150 Bank accounts for each portfolio");
}

TEST(PreferencesTest, WindowLoadsAndSavesOnClose)
{
    SettingsEnv env;
    SettingsState& s = env.app.settings;
    // Set before the window is built. LimitBanks true stands for one list shared by all
    // portfolios, which is what lets 150 stand.
    s.AutoMV = true;
    s.BankON = true;
    s.LimitBanks = true;
    s.Banks = 150;
    s.TaxDednPct = Money{};  // 0 shows and saves as 50
    {
        auto w = std::make_unique<PrefWindow>(env.app);
        EXPECT_EQ(w->objectName(), Win::Pref);
        EXPECT_TRUE(w->Check1[0]->isChecked());
        EXPECT_EQ(w->Check1[1]->text(), "Bank accounts ON");
        EXPECT_TRUE(w->Option1[0]->isChecked());
        EXPECT_EQ(w->Option1[0]->text(), " 150 Bank accounts only");
        EXPECT_EQ(w->Text1->text(), "50");
        EXPECT_EQ(w->Text2->text(), "150");

        // Switching to a list for each portfolio cuts the number to 20.
        w->Option1[1]->click();
        EXPECT_EQ(env.prompter.messages(), QStringList({TooMany}));
        EXPECT_EQ(w->Text2->text(), "20");
        EXPECT_EQ(w->Option1[1]->text(), " 20 Bank accounts for each portfolio");

        w->Check1[1]->click();  // off
        EXPECT_EQ(w->Check1[1]->text(), "Bank accounts OFF");
        EXPECT_FALSE(w->Text2->isEnabled());
        w->show();
        w->close();  // the close box saves as the Close button does
        // Read while the window still exists, which shows that closing does the saving and not its
        // destruction.
        EXPECT_EQ(ReadVemoIni("JUVBank", "BankON"), "False");
    }
    // The percentage was never typed: the 50 shown in place of 0 is what gets saved.
    EXPECT_EQ(ReadVemoIni("JUVDefault", "TaxDedn%"), "50");
    EXPECT_EQ(ReadVemoIni("JUVDefault", "AutoMV"), "True");
    EXPECT_EQ(ReadVemoIni("JUVDefault", "AutoCGT"), "False");
    EXPECT_EQ(ReadVemoIni("JUVBank", "BankON"), "False");
    // The second option was chosen, so the limit to one list is stored as off.
    EXPECT_EQ(ReadVemoIni("JUVBank", "LimitBanks"), "False");
    EXPECT_EQ(ReadVemoIni("JUVBank", "Banks"), "20");
    // The settings in memory must follow the ini file, since the running program goes on with
    // them.
    EXPECT_EQ(s.Banks, 20);
    EXPECT_EQ(s.TaxDednPct, Money::fromInt(50));
}

TEST(PreferencesTest, ATaxPercentageNotANumberOrTooLargeIsRefusedNotSavedAsZero)
{
    SettingsEnv env;
    // Raw money counts ten-thousandths, so 335000 is 33.5, the text expected in the ini file
    // below.
    env.app.settings.TaxDednPct = Money::fromRaw(335000);
    PrefsControls c;
    c.banksText = "10";
    c.taxText = "1e20";
    SavePrefs(env.app, c);
    // A refused percentage leaves the old one in memory, and that old value is what is written
    // out.
    EXPECT_EQ(env.app.settings.TaxDednPct.raw(), 335000);
    EXPECT_EQ(ReadVemoIni("JUVDefault", "TaxDedn%"), "33.5");
    EXPECT_EQ(env.prompter.messages(), QStringList({"The number is too large"}));

    // Not a number, or left empty: told, and the old percentage kept rather than 0.
    for (const char* text : {"abc", "", "5O"}) {
        // The last text is a five followed by the letter O, so a reader that stopped at the first
        // bad character would wrongly take it as 5.
        c.taxText = text;
        env.prompter.clear();
        SavePrefs(env.app, c);
        EXPECT_EQ(env.app.settings.TaxDednPct.raw(), 335000) << text;
        EXPECT_EQ(ReadVemoIni("JUVDefault", "TaxDedn%"), "33.5") << text;
        EXPECT_EQ(env.prompter.messages(), QStringList({"Data must be numeric."})) << text;
    }
    // Blanks around the number are allowed: 40 is stored as raw 400000.
    c.taxText = " 40 ";
    env.prompter.clear();
    SavePrefs(env.app, c);
    EXPECT_EQ(env.app.settings.TaxDednPct.raw(), 400000);
    EXPECT_TRUE(env.prompter.messages().isEmpty());
}

TEST(PreferencesTest, ManyAccountsWithOneListAreKept)
{
    SettingsEnv env;
    env.app.settings.BankON = true;
    env.app.settings.LimitBanks = true;
    auto w = std::make_unique<PrefWindow>(env.app);
    w->Text2->setText("150");
    // Setting the text from code does not move the keyboard, so the handler for leaving the box is
    // called by hand.
    w->Text2_LostFocus();
    EXPECT_TRUE(env.prompter.messages().isEmpty());
    w->Command1->click();
    EXPECT_EQ(ReadVemoIni("JUVBank", "Banks"), "150");
    EXPECT_EQ(ReadVemoIni("JUVBank", "LimitBanks"), "True");
}

TEST(PreferencesTest, LinksOpenTheirWindows)
{
    SettingsEnv env;
    auto w = std::make_unique<PrefWindow>(env.app);
    w->Picture1[0]->click();
    w->Picture1[3]->click();
    // The shell of the test records the names of the windows it is asked for, with a mark for
    // those opened modally.
    EXPECT_EQ(env.shell.opened, (QStringList{Win::DivHeads + " (modal)", Win::PFonts + " (modal)"}));

    // Stop-loss without a portfolio: message, and the menus come back to choose one.
    w->Picture1[2]->click();
    EXPECT_EQ(env.prompter.messages(), QStringList({"A Portfolio must be selected"}));
    EXPECT_EQ(env.prompter.lastMessage()->title, "Stop Loss/Gain");
    EXPECT_TRUE(env.shell.menusEnabled);

    // Change of password answered No does nothing.
    env.prompter.clear();
    // The answer must be queued before the click, because the question is asked and answered
    // inside it.
    env.prompter.answers.push_back(MsgAnswer::No);
    w->Picture1[1]->click();
    // Stops here if nothing was asked, since first() on an empty list is not allowed.
    ASSERT_EQ(env.prompter.messages().size(), 1);
    EXPECT_TRUE(env.prompter.messages().first().startsWith(
        "If a password is entered or changed, that password will be required to be entered each time you run "));
    EXPECT_TRUE(env.prompter.messages().first().endsWith("Proceed with change ?"));
    EXPECT_NE(env.app.hand.ModeCode, 2566);
}

TEST(PreferencesTest, DividendHeadingsLinkWaitsForItsWindow)
{
    SettingsEnv env;
    // With no window listed as available, the dividend headings link and its label are disabled,
    // while the password link stays enabled.
    env.shell.allAvailable = false;
    auto w = std::make_unique<PrefWindow>(env.app);
    EXPECT_FALSE(w->Picture1[0]->isEnabled());
    EXPECT_FALSE(w->findChild<QLabel*>("Label1_0")->isEnabled());
    EXPECT_TRUE(w->Picture1[1]->isEnabled());

    env.shell.available.insert(Win::DivHeads);
    // A second window is built after the listing, and the link is checked on that one.
    auto registered = std::make_unique<PrefWindow>(env.app);
    EXPECT_TRUE(registered->Picture1[0]->isEnabled());
}

// Tab went from "Update capital gains on start up" to the percentage box: "Bank accounts", under
// the two start-up boxes on the screen, stood between them in the order, and a new user never
// reached it from the second. Tab goes as the controls stand, bank accounts on or off, and
// Space there turns them on.
TEST(PreferencesTest, TabPassedTheBankAccountsBoxBy)
{
    using vemo::test::pressAtFocus;
    for (const bool banks : {false, true}) {
        SCOPED_TRACE(banks ? "bank accounts on" : "bank accounts off");
        SettingsEnv env;
        env.app.settings.BankON = banks;
        env.app.settings.LimitBanks = false;
        PrefWindow w(env.app);
        installWindowKeys(&w);
        // The window has to be active: without keyboard focus in the program focusWidget() is
        // null, and stop() looks into it.
        ASSERT_TRUE(vemo::test::showActive(&w));
        focusFirstControl(&w);
        // The two options are one stop.
        const auto stop = [] { return QApplication::focusWidget()->objectName().replace(QRegularExpression("^Option1_.$"), "Option1"); };
        QStringList went{stop()};
        // The round ends on coming back to the first control. The longest order has 12 stops, so
        // 20 is enough and still ends the loop if the first is never reached again.
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(pressAtFocus(Qt::Key_Tab));
            if (stop() == went.first())
                break;
            went << stop();
        }
        // The names are not in number order: Check1_1 is the bank accounts box, which stands below
        // the two start-up boxes.
        QStringList order{"Check1_0", "Check1_2", "Check1_1"};
        // With bank accounts off, the options and the number box are left out of the Tab order.
        if (banks)
            order << "Option1" << "Text2";
        order << "Text1" << "Picture1_0" << "Picture1_1" << "Picture1_2" << "Picture1_3" << "Picture1_4" << "Command1";
        EXPECT_EQ(went.join(", ").toStdString(), order.join(", ").toStdString());
        // The keyboard is back on the first control after the full round, so this walk starts from
        // there.
        if (!banks) {
            // From the start-up boxes to Bank accounts, and Space turns them on.
            for (int i = 0; i < 20 && QApplication::focusWidget() != w.Check1[1]; ++i)
                ASSERT_TRUE(pressAtFocus(Qt::Key_Tab));
            ASSERT_EQ(QApplication::focusWidget(), w.Check1[1]);
            ASSERT_TRUE(pressAtFocus(Qt::Key_Space));
            EXPECT_TRUE(w.Check1[1]->isChecked());
            // Turning the accounts on must also open the number box at once, without building the
            // window again.
            EXPECT_TRUE(w.Text2->isEnabled());
        }
    }
}
