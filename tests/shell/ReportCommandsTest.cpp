// The Reports menu: which key and flags each command hands over, which window it opens,
// whether it blocks the menus, and how it refuses.
#include "support/MenuFixture.h"
#include "shell/ReportCommands.h"
#include "core/WindowNames.h"
#include <gtest/gtest.h>

using namespace vemo;
using vemo::test::MenuFixture;

namespace {

// The bases are built before the members, so the app, registry and host supplied by MenuFixture
// exist when reports and commands take them. The tests go in through commands.run() with a menu
// item's name, then read what changed in app, shell and prompter.
struct ReportCommandsTest : ::testing::Test, MenuFixture {
    ReportCommands reports{app};
    MenuCommands commands{app, registry, host};
};

// Flags as "reval perform value holdings", '-' where the command leaves them alone.
struct ReportCase {
    const char* item;
    const char* key;
    QString window;
    // True where the command must leave the menus disabled and bound to its window.
    bool blocks;
    // '1' must end true and '0' must end false. "0010" demands value true and the other three
    // false, whereas "----" demands that the four stay as they were.
    const char* flags;
};

TEST_F(ReportCommandsTest, EachReportHandsOverItsKeyAndFlags)
{
    const ReportCase cases[] = {
        {"mnuCurrStat", "CStatus", Win::COStatus, false, "----"},
        {"mnuOpStat", "OptStat", Win::COStatus, false, "----"},
        {"mnuBnkAcBal", "BankRep", Win::COStatus, true, "0010"},
        {"mnuPFS", "PStatusClsc", Win::FinYear, true, "0000"},
        {"mnHld", "Holdings", Win::Status, true, "0001"},
        {"mnuPFPeform", "Perform", Win::Status, true, "0100"},
        {"mnuPortInc", "PFIncome", Win::FinYear, true, "0000"},
        {"mnuPFVal", "Value", Win::COStatus, true, "0010"},
        {"mnuPFValInd", "ValueInd", Win::COStatus, true, "0010"},
        {"mnuRealCG", "RealCG", Win::FinYear, true, "0000"},
        {"mnuVIS", "HowMuch", Win::COStatus, false, "----"},
        {"mnuTR", "TransRep", Win::FinYear, false, "----"},
        {"csGSTRep", "GSTRep", Win::FinYear, false, "----"},
        {"mnuReval", "Reval", Win::Status, true, "1000"},
        {"mnuIBDep", "Deposits", Win::FinYear, true, "----"},
        {"mnuProp", "Property", Win::StatDt, true, "----"},
        {"mnuRFmts", "", Win::RFormat, false, "----"},
    };
    // Without a selection the portfolio checks would refuse before a key or flag is handed over.
    selectPortfolio();
    // Deposits and property refuse an empty file, so both files need some bytes here.
    writeData("DORI7.DEP", QByteArray(96, ' '));
    writeData("DORI7.PRO", QByteArray(128, ' '));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // The cases share one fixture, so what the previous command left is wiped; a stale window
        // or disabled menus would otherwise spoil the next check.
        shell.opened.clear();
        shell.menusEnabled = true;
        shell.menusBoundTo.clear();
        app.report.RepKey.clear();
        // Starts true because the blocking reports are expected to turn it off.
        app.report.ByCode = true;
        // Start from the opposite of every expected flag, so that a flag left alone shows.
        const QString f = QString::fromLatin1(c.flags);
        // For '1' the flag starts false, for '0' and '-' it starts true. With "1000" the start is
        // false, true, true, true, and the command must turn that into true, false, false, false.
        app.report.RepReval = f[0] != '1';
        app.report.RepPerform = f[1] != '1';
        app.report.RepValue = f[2] != '1';
        app.report.RepHoldings = f[3] != '1';
        const bool before[] = {app.report.RepReval, app.report.RepPerform, app.report.RepValue,
                               app.report.RepHoldings};

        ASSERT_TRUE(commands.run(QString::fromLatin1(c.item)));
        EXPECT_TRUE(prompter.shown.isEmpty());
        EXPECT_EQ(app.report.RepKey, QString::fromLatin1(c.key));
        EXPECT_EQ(shell.opened, QStringList{c.window});
        EXPECT_EQ(!shell.menusEnabled, c.blocks);
        if (c.blocks)
            EXPECT_EQ(shell.menusBoundTo, c.window);
        const bool after[] = {app.report.RepReval, app.report.RepPerform, app.report.RepValue,
                              app.report.RepHoldings};
        // '-' is compared with the value taken before the run, '0' and '1' with a fixed one. For
        // "----" the four flags started true and must still be true.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(after[i], f[i] == '-' ? before[i] : f[i] == '1') << "flag " << i;
        if (c.blocks)
            EXPECT_FALSE(app.report.ByCode);
    }
}

TEST_F(ReportCommandsTest, PerformanceAndRevaluationAskForTwoPriceLists)
{
    selectPortfolio();
    for (const char* item : {"mnuPFPeform", "mnuReval"}) {
        // Reset for both items, so that the 5 left by the first cannot pass for the second.
        app.hand.ModeCode = 0;
        commands.run(QString::fromLatin1(item));
        EXPECT_EQ(app.hand.ModeCode, 5) << item;
    }
}

TEST_F(ReportCommandsTest, DepositsAndPropertyAreOpenedAsReports)
{
    selectPortfolio();
    writeData("DORI7.DEP", "x");
    commands.run(QStringLiteral("mnuIBDep"));
    EXPECT_EQ(app.report.DepMode, QStringLiteral("R"));
    EXPECT_FALSE(app.report.ByCode);
}

TEST_F(ReportCommandsTest, WithoutAPortfolioEachCommandRefusesItsOwnWay)
{
    struct Case {
        const char* item;
        const char* text;
        const char* title;
        // The refusals that open the portfolio list are those worded without the leading "A".
        bool showsList;
    };
    const Case cases[] = {
        {"mnuCurrStat", "A Portfolio must be selected", "Current Status", false},
        {"mnuOpStat", "A Portfolio must be selected", "Options Status", false},
        {"mnuPFS", "Portfolio must be selected", "Status", true},
        {"mnHld", "Portfolio must be selected", "Status", true},
        {"mnuPFPeform", "Portfolio must be selected", "Performance", true},
        {"mnuPortInc", "Portfolio must be selected", "Status", true},
        {"mnuPFVal", "Portfolio must be selected", "Portfolio Value", true},
        {"mnuPFValInd", "Portfolio must be selected", "Portfolio Value", true},
        {"mnuRealCG", "Portfolio must be selected", "Status", true},
        {"mnuVIS", "Portfolio must be selected", "Value if Sold", true},
        {"mnuTR", "Portfolio must be selected", "Value if Sold", true},
        {"csGSTRep", "A Portfolio must be selected", "Current Status", false},
        {"mnuReval", "Portfolio must be selected", "Revaluation", true},
        {"mnuIBDep", "A Portfolio must be selected", "I.B.Deposits", false},
        {"mnuProp", "A Portfolio must be selected", "Property", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        prompter.clear();
        shell.opened.clear();
        // Marker values: the refusal has to come before the key and ModeCode are written, so both
        // must survive the run.
        app.report.RepKey = QStringLiteral("before");
        app.hand.ModeCode = 0;
        commands.run(QString::fromLatin1(c.item));
        ASSERT_EQ(prompter.messages(), QStringList{QString::fromLatin1(c.text)});
        EXPECT_EQ(prompter.lastMessage()->title, QString::fromLatin1(c.title));
        // The beep has to come before the message. messages() leaves the beep out, which is why it
        // compares equal to a single text.
        EXPECT_EQ(prompter.shown.first().kind, PromptRecord::Beep);
        EXPECT_EQ(shell.opened, c.showsList ? QStringList{Win::PFSel} : QStringList{});
        EXPECT_EQ(app.report.RepKey, QStringLiteral("before"));
        EXPECT_EQ(app.hand.ModeCode, 0);
        EXPECT_TRUE(shell.menusEnabled);
    }

    // Bank balances has no check: it opens all the same.
    shell.opened.clear();
    commands.run(QStringLiteral("mnuBnkAcBal"));
    EXPECT_EQ(shell.opened, QStringList{Win::COStatus});
}

TEST_F(ReportCommandsTest, NameSetButEquityFileBlankPassesOnlyTheNameCheck)
{
    selectPortfolio();
    // The name and the equity file are separate conditions. mnuCurrStat is content with the name
    // and opens its window; mnuPFVal also needs the equity file and refuses as if nothing were
    // selected.
    app.pf.EqyFile.clear();
    commands.run(QStringLiteral("mnuCurrStat"));
    EXPECT_EQ(shell.opened, QStringList{Win::COStatus});
    shell.opened.clear();
    commands.run(QStringLiteral("mnuPFVal"));
    EXPECT_EQ(shell.opened, QStringList{Win::PFSel});
    EXPECT_EQ(prompter.messages(), QStringList{"Portfolio must be selected"});
}

TEST_F(ReportCommandsTest, DepositsAndPropertyNeedFontOneAndRecords)
{
    selectPortfolio();
    writeData("DORI7.DEP", "x");
    writeData("DORI7.PRO", "x");
    // Font 2 unset, font 1 set: these two go on, every other font-checked report refuses.
    app.print.Font2Name.clear();
    commands.run(QStringLiteral("mnuIBDep"));
    commands.run(QStringLiteral("mnuProp"));
    EXPECT_EQ(shell.opened, (QStringList{Win::FinYear, Win::StatDt}));
    EXPECT_TRUE(prompter.shown.isEmpty());
    shell.opened.clear();
    // The portfolio is in order, so the missing font 2 name is what stops this one, and the font
    // window opens in place of the report.
    commands.run(QStringLiteral("mnuPFVal"));
    EXPECT_EQ(prompter.messages(), QStringList{"Fonts have not been selected"});
    EXPECT_EQ(prompter.lastMessage()->title, QStringLiteral("Font 2"));
    EXPECT_EQ(shell.opened, QStringList{Win::PFonts});

    prompter.clear();
    shell.opened.clear();
    // A size of "0" counts as no font. Font 2 is still unnamed here, yet the title says Font 1,
    // which shows the font that deposits look at.
    app.print.Font1Size = QStringLiteral("0");
    commands.run(QStringLiteral("mnuIBDep"));
    EXPECT_EQ(prompter.messages(), QStringList{"Fonts have not been selected"});
    EXPECT_EQ(prompter.lastMessage()->title, QStringLiteral("Font 1"));
    EXPECT_EQ(shell.opened, QStringList{Win::PFonts});
}

TEST_F(ReportCommandsTest, EmptyOrMissingDepositAndPropertyFilesEndTheCommand)
{
    selectPortfolio();
    // A file of no bytes and, further down, a missing one lead to the same kind of refusal, with
    // no window opened.
    writeData("DORI7.DEP", "");
    shell.menusEnabled = true;
    commands.run(QStringLiteral("mnuIBDep"));
    EXPECT_EQ(prompter.messages(), QStringList{"There are no I.B.DEPOSIT transactions for this portfolio"});
    EXPECT_EQ(prompter.lastMessage()->title, QStringLiteral("Deposits"));
    EXPECT_TRUE(shell.menusEnabled);
    EXPECT_TRUE(shell.opened.isEmpty());

    prompter.clear();
    commands.run(QStringLiteral("mnuProp"));  // no property file at all
    EXPECT_EQ(prompter.messages(), QStringList{"There are no PROPERTY transactions for this portfolio"});
    EXPECT_EQ(prompter.lastMessage()->title, QStringLiteral("Property"));
    EXPECT_TRUE(shell.opened.isEmpty());
}

TEST_F(ReportCommandsTest, FlagsOfAnEarlierReportStay)
{
    selectPortfolio();
    commands.run(QStringLiteral("mnuPFVal"));
    // This command leaves the four flags alone, so the RepValue set by mnuPFVal survives it.
    commands.run(QStringLiteral("mnuCurrStat"));
    EXPECT_TRUE(app.report.RepValue);
    commands.run(QStringLiteral("mnuReval"));
    commands.run(QStringLiteral("mnuCurrStat"));
    EXPECT_TRUE(app.report.RepReval);
}

TEST_F(ReportCommandsTest, HoldingsSetsUseCurrentEvenWhenRefused)
{
    selectPortfolio();
    // An empty size makes the font 2 check refuse. UseCurrent is set before that check and the key
    // after it, hence true beside an empty RepKey.
    app.print.Font2Size.clear();
    app.report.UseCurrent = false;
    commands.run(QStringLiteral("mnHld"));
    EXPECT_TRUE(app.report.UseCurrent);
    EXPECT_EQ(app.report.RepKey, QString());
}

} // namespace
