// The main menu's commands, run without a main window: their checks with the exact texts and
// titles, the hand-over values they set and the windows or procedures they start.
#include "support/FakeShell.h"
#include "core/CommitJournal.h"
#include "core/CommitRecovery.h"
#include "core/WindowNames.h"
#include "support/MenuFixture.h"
#include "core/SettingsStore.h"
#include "core/WindowSetup.h"
#include "core/FileHelpers.h"
#include "portfolio/ui/PortfolioWindows.h"
#include "support/IoFaults.h"
#include "support/ReadCuts.h"
#include "support/ShownWhole.h"
#include <QFile>
#include <cstring>
#include <QFileInfo>
#include <QWidget>
#include <gtest/gtest.h>

using namespace vemo;
using vemo::test::MenuFixture;

namespace {

// The two windows that take set-up from the commands that open them.
struct FakeCopyWindow : QWidget, CopyWindowSetup {
    // Holds one entry per setDirection call, in call order, so a test can check both the values
    // and how often the window was set up.
    QStringList log;
    void setDirection(const QString& verb, const QString& heading, unsigned background) override
    {
        // The two-string arg fills %1 and %2 in one pass, and the number then takes %3. It is
        // written in base 16, padded with zeros to six digits, so 0xffffc0 is logged as ffffc0.
        log << QStringLiteral("%1|%2|%3").arg(verb, heading).arg(background, 6, 16, QLatin1Char('0'));
    }
};
// Keeps only the text of the last setDeleteMode call; a second call would overwrite the first.
struct FakeMarketValueFiles : QWidget, MarketValueFilesSetup {
    QString instruction;
    void setDeleteMode(const QString& text) override { instruction = text; }
};

// The MenuFixture base is constructed before these members, so app, registry and host already
// exist when commands takes them. The two fake windows live as long as the fixture.
struct MenuCommandsTest : ::testing::Test, MenuFixture {
    MenuCommands commands{app, registry, host};
    FakeCopyWindow copyWindow;
    FakeMarketValueFiles mvFiles;
    MenuCommandsTest()
    {
        // The commands reach a window through the shell by its name. With the fakes under these
        // names, the set-up a command passes on ends in copyWindow.log or mvFiles.instruction,
        // where the tests read it.
        shell.windows.insert(Win::PFBak, &copyWindow);
        shell.windows.insert(Win::MVSel, &mvFiles);
    }
    // Searches every record since the last clear, not just the newest, because the beep and its
    // message are kept in the same list. A test that loops must therefore clear the prompter each
    // round, or an earlier beep would still count.
    bool beeped() const
    {
        for (const auto& r : prompter.shown)
            if (r.kind == PromptRecord::Beep)
                return true;
        return false;
    }
};

TEST_F(MenuCommandsTest, CommandsWithoutAPortfolioRefuseWithTheirOwnTextsAndTitles)
{
    // One refusal per row. showsList tells whether the command, after its message, also opens the
    // portfolio list so that the user can choose one.
    struct Case {
        const char* item;
        const char* text;
        const char* title;
        bool showsList;
    };
    // The wording goes with the behaviour: rows reading "Portfolio must be selected" open the
    // list, while those starting with "A Portfolio" and the duplicate command only show their
    // message.
    const Case cases[] = {
        {"mnuHIN", "Portfolio must be selected", "Portfolio Update", true},
        {"mnuBanklist", "A Portfolio must be selected", "Bank List", false},
        {"mnuSRNLst", "A Portfolio must be selected", "S.R.N List", false},
        {"mnuUpdate", "Portfolio must be selected", "Portfolio Update", true},
        {"mnPCOp", "Portfolio must be selected", "Options Update", true},
        {"mnuTransList", "Portfolio must be selected", "Portfolio Update", true},
        {"mnuTransCode", "Portfolio must be selected", "Portfolio Update", true},
        {"mnuTransHist", "A Portfolio must be selected", "Current Status", false},
        {"dlOCO", "Portfolio must be selected", "Portfolio Update", true},
        {"mnuTransSort", "Portfolio must be selected", "Portfolio Update", true},
        {"mnuAdj", "Portfolio must be selected", "Portfolio Update", true},
        {"pmDupPF", "No Portfolio Selected\nThe portfolio you wish to duplicate must be selected",
         "Duplicate Portfolio", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        prompter.clear();
        // The shell adds to opened with each command, so without this the exact comparison below
        // would also see the windows of earlier rows.
        shell.opened.clear();
        ASSERT_TRUE(commands.run(QString::fromLatin1(c.item)));
        EXPECT_TRUE(beeped());
        // Has to be an ASSERT, as the next lines read through the pointer.
        ASSERT_NE(prompter.lastMessage(), nullptr);
        EXPECT_EQ(prompter.lastMessage()->text, QString::fromLatin1(c.text));
        EXPECT_EQ(prompter.lastMessage()->title, QString::fromLatin1(c.title));
        EXPECT_EQ(shell.opened, c.showsList ? QStringList{Win::PFSel} : QStringList{});
        // A refusal leaves the menus usable even when it opens the portfolio list, unlike the
        // entry windows, which turn them off.
        EXPECT_TRUE(shell.menusEnabled);
    }
    // procedureLog is not cleared in the loop, so this covers all rows at once: the sort command,
    // for one, must stop before its first procedure.
    EXPECT_TRUE(procedureLog.isEmpty());
}

TEST_F(MenuCommandsTest, SrnListEmptiesCallerTagEvenWhenItRefuses)
{
    // Given a value first, so that the emptying can be seen. No portfolio is selected here, so the
    // command refuses and still has to clear the tag.
    app.hand.CallerTag = Win::PFData;
    commands.run(QStringLiteral("mnuSRNLst"));
    EXPECT_TRUE(app.hand.CallerTag.isEmpty());
}

TEST_F(MenuCommandsTest, NameCheckLooksAtTheUntrimmedName)
{
    // A name of blanks counts for the name check, not for the portfolio check.
    app.pf.PFName = QStringLiteral("   ");
    commands.run(QStringLiteral("mnuBanklist"));
    EXPECT_EQ(shell.opened, QStringList{Win::BankList});
    // The same three blanks that let the bank list open are no portfolio for this command, so it
    // ends at the portfolio list.
    commands.run(QStringLiteral("mnuHIN"));
    EXPECT_EQ(shell.opened, (QStringList{Win::BankList, Win::PFSel}));
}

TEST_F(MenuCommandsTest, WithAListWindowOpenTheFreeCommandsDoNothing)
{
    selectPortfolio();
    writeData("DORI7.OPT", "x");
    // Naming the list window as the active form is what holds back the commands in the loop,
    // although a portfolio is selected.
    app.hand.ActForm = Win::DataList;
    for (const char* item : {"mnuSelPort", "mnuASX", "mnuBanklist", "mnuUpdate", "mnuTransList",
                             "mnFindInv", "mnuNewMV"}) {
        commands.run(QString::fromLatin1(item));
    }
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_TRUE(prompter.shown.isEmpty());
    // The hand-over values show that the check comes before any of them is set: mnuASX would
    // otherwise leave "ASXList" here, and mnuNewMV would leave 4 in ModeCode.
    EXPECT_TRUE(app.report.RepKey.isEmpty());
    EXPECT_EQ(app.hand.ModeCode, 0);

    // These two are not held back by the open list. mnuMiscCodes shares the ASXList window with
    // mnuASX, so RepKey is what tells the two uses apart.
    commands.run(QStringLiteral("mnuMiscCodes"));
    commands.run(QStringLiteral("mnPCOp"));
    EXPECT_EQ(shell.opened, (QStringList{Win::ASXList, Win::OptData}));
    EXPECT_EQ(app.report.RepKey, QStringLiteral("Miscodes"));
}

TEST_F(MenuCommandsTest, FileMenuHandsOverItsValues)
{
    commands.run(QStringLiteral("mnuASX"));
    EXPECT_EQ(app.report.RepKey, QStringLiteral("ASXList"));
    EXPECT_TRUE(app.hand.NoSortBox);
    commands.run(QStringLiteral("mnuIndCls"));
    // Two commands account for three windows. The comparison is by order as well as by name.
    EXPECT_EQ(shell.opened, (QStringList{Win::ASXList, Win::ReportGPS, Win::IndClassJUV}));
}

TEST_F(MenuCommandsTest, FontCheckOpensThePrinterFontsDialog)
{
    selectPortfolio();
    writeData("DORI7.EQY", "x");
    // Either half is enough to count as unset: a name that is empty or only blanks, or a size that
    // is zero or no number.
    const std::pair<const char*, const char*> unset[] = {{"", "9"}, {"Arial", "0"}, {"  ", "9"},
                                                         {"Arial", "unknown"}};
    for (const auto& [name, size] : unset) {
        SCOPED_TRACE(std::string(name) + "/" + size);
        prompter.clear();
        shell.opened.clear();
        app.print.Font2Name = QString::fromLatin1(name);
        app.print.Font2Size = QString::fromLatin1(size);
        commands.run(QStringLiteral("mnuTransCode"));
        // One message is expected although no DORI7.DIV was written: the font refusal comes alone,
        // without a word on missing dividends.
        ASSERT_EQ(prompter.messages(), QStringList{"Fonts have not been selected"});
        EXPECT_EQ(prompter.lastMessage()->title, QStringLiteral("Font 2"));
        // No beep here, in contrast to the refusals for a missing portfolio.
        EXPECT_FALSE(beeped());
        EXPECT_EQ(shell.opened, QStringList{Win::PFonts});
    }
}

TEST_F(MenuCommandsTest, TransactionsCheckReportsEachMissingKind)
{
    selectPortfolio();
    // Empty equity file, no dividend file: both messages, trading first, nothing opened.
    writeData("DORI7.EQY", "");
    // A file of zero bytes counts the same as a missing one, so both kinds are reported and the
    // chooser stays shut.
    commands.run(QStringLiteral("mnuTransCode"));
    EXPECT_EQ(prompter.messages(),
              (QStringList{"There are no TRADING transactions for this portfolio",
                           "There are no DIVIDEND transactions for this portfolio"}));
    EXPECT_EQ(prompter.lastMessage()->title, QStringLiteral("Transactions"));
    EXPECT_TRUE(shell.opened.isEmpty());

    // Dividends only: the trading message, then the chooser opens.
    prompter.clear();
    // 160 bytes is the length of one dividend record. One kind of transaction is enough for the
    // chooser to open; the missing kind is still reported.
    writeData("DORI7.DIV", QByteArray(160, ' '));
    commands.run(QStringLiteral("mnuTransCode"));
    EXPECT_EQ(prompter.messages(), QStringList{"There are no TRADING transactions for this portfolio"});
    EXPECT_EQ(shell.opened, QStringList{Win::TranCode});

    // Asks the check directly about the same files: DORI7.EQY is there but empty, so trading is
    // false, while the dividend record makes dividends true.
    const TransactionsFound found = HasTransactions(app);
    EXPECT_FALSE(found.trading);
    EXPECT_TRUE(found.dividends);
}

TEST_F(MenuCommandsTest, HistoryListsSetTheirKeys)
{
    selectPortfolio();
    // One byte is far less than a record, yet it passes: these commands ask whether the file has
    // content, not whether it holds whole records.
    writeData("DORI7.EQY", "x");
    writeData("DORI7.DIV", "x");
    struct Case {
        const char* item;
        const char* key;
        QString window;
    };
    // Two of the lists share the DataLstX window, so TranListKey decides which one is shown; the
    // list by date goes to THType instead.
    for (const Case& c : {Case{"mnuTransBrok", "ByBroker", Win::DataLstX},
                          Case{"mnuTransDate", "DateSeq", Win::THType},
                          Case{"mnuTransHist", "History", Win::DataLstX}}) {
        shell.opened.clear();
        commands.run(QString::fromLatin1(c.item));
        EXPECT_EQ(app.hand.TranListKey, QString::fromLatin1(c.key));
        EXPECT_EQ(shell.opened, QStringList{c.window});
    }
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(MenuCommandsTest, OptionListsNeedRecordsAndCreateAMissingFile)
{
    selectPortfolio();
    // With no option file yet, the command creates it with zero bytes and then stops silently,
    // with neither a window nor a message.
    commands.run(QStringLiteral("dlOCO"));
    EXPECT_TRUE(QFileInfo::exists(dataFile("DORI7.OPT")));
    EXPECT_EQ(QFileInfo(dataFile("DORI7.OPT")).size(), 0);
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_TRUE(prompter.shown.isEmpty());

    // 212 bytes is one option record, which is enough for both list commands to go on.
    writeData("DORI7.OPT", QByteArray(212, ' '));
    commands.run(QStringLiteral("mnuSTODO"));
    EXPECT_EQ(app.hand.TranListKey, QStringLiteral("OptDateSeq"));
    commands.run(QStringLiteral("dlOCO"));
    EXPECT_EQ(app.hand.TranListKey, QStringLiteral("OptCodeSeq"));
    // Both commands open the same window, and TranListKey holds only the latest choice, which is
    // why it is checked after each one.
    EXPECT_EQ(shell.opened, (QStringList{Win::THType, Win::THType}));
}

TEST_F(MenuCommandsTest, EntryWindowLoadsShowsProgressAndBlocksTheMenusUntilItCloses)
{
    selectPortfolio();
    commands.run(QStringLiteral("mnuUpdate"));
    EXPECT_EQ(shell.loadedOrder, QStringList{Win::PFData});
    // The box opens with its title and text and is closed again by the time the command returns;
    // it covers the loading, not the time the window is in use.
    EXPECT_EQ(shell.box.log, (QStringList{"start:Data Entry|Loading Files - Wait", "close"}));
    EXPECT_FALSE(shell.menusEnabled);
    // The menus stay off after the command returns. Binding them to the window by name is what
    // lets its closing turn them on again, so a wrong name here would leave them off.
    EXPECT_EQ(shell.menusBoundTo, Win::PFData);
    EXPECT_EQ(shell.opened, QStringList{Win::PFData});

    shell.box.log.clear();
    // Run directly, so the disabled menus do not stop it. The binding moves from the first window
    // to the options window.
    commands.run(QStringLiteral("mnPCOp"));
    EXPECT_EQ(shell.box.log.first(), QStringLiteral("start:Options Data Entry|Loading Files - Wait"));
    EXPECT_EQ(shell.menusBoundTo, Win::OptData);
}

TEST_F(MenuCommandsTest, SortRunsTheFiveSortsUnderOneProgressBox)
{
    selectPortfolio();
    bool noSortBoxDuringSorts = false;
    // Registered anew to look at NoSortBox in the middle of the run, which cannot be seen from
    // outside. It still logs its own name, or the order checked below would have a gap.
    registry.registerProcedure(Win::SortOptions, [&](App& a) {
        noSortBoxDuringSorts = a.hand.NoSortBox;
        procedureLog << Win::SortOptions;
    });
    commands.run(QStringLiteral("mnuTransSort"));
    EXPECT_EQ(procedureLog, (QStringList{Win::SortEquities, Win::SortDividends, Win::SortOptions,
                                         Win::SortDeposits, Win::SortProperty}));
    EXPECT_TRUE(noSortBoxDuringSorts);
    // The flag is on only while the sorts run, so that they show no boxes of their own, and must
    // be off afterwards for a sort started alone.
    EXPECT_FALSE(app.hand.NoSortBox);
    EXPECT_FALSE(shell.box.open);
    // The blank at the end belongs to the text. The comparison is exact, here and in the tests
    // below that look for the same words.
    EXPECT_EQ(prompter.messages(), QStringList{"SORTING COMPLETED "});
    EXPECT_EQ(prompter.lastMessage()->title, QStringLiteral("SORT"));
}

// After a failed roll-back the sort showed three refusals, wrote nothing, and then said it had
// completed. Each refusal says no file was changed, and the success is told only when every
// sort was done.
TEST_F(MenuCommandsTest, SortAfterARefusalIsNotToldCompleted)
{
    selectPortfolio();
    registerPortfolioWindows(registry);  // the real sorts
    const QString dp = app.settings.DataPath;
    const std::pair<const char*, int> files[] = {{"EQY", 192}, {"DIV", 160}, {"OPT", 212}};  // one record each
    for (const auto& [ext, length] : files)
        folder.write(QStringLiteral("pfdata/DORI7.%1").arg(ext), QByteArray(length, ' '));
    {
        // A change of the three files whose rename fails and whose putting back fails too.
        UndoFails undo(3);
        // The block ends the fault before the sort is run, so the refusals below come from the
        // state left on disk and not from failing calls.
        files::StagedFiles set(dp);
        // stage returns an error that tests false when all went well. The new content is two
        // records each, for example 384 bytes in place of 192 for EQY, so old and new differ.
        for (const auto& [ext, length] : files)
            ASSERT_FALSE(set.stage(vemo::dataFile(dp, QStringLiteral("DORI7.%1").arg(ext)), QByteArray(2 * length, ' ')));
        const FileError e = set.commit();
        // Two of the three files are left with their new content. This half-made change is the
        // state the sorts must refuse to work on; without it the rest of the test would prove
        // nothing.
        ASSERT_EQ(e.leftNew.size(), 2);
    }
    commands.run(QStringLiteral("mnuTransSort"));
    const QStringList told = prompter.messages();
    EXPECT_FALSE(told.contains(QStringLiteral("SORTING COMPLETED "))) << told.join("\n---\n").toStdString();
    // Counts only the messages about the unfinished change. Three are expected from five sorts,
    // because only the equity, dividend and option files were part of that change.
    int refusals = 0;
    for (const QString& m : told)
        if (m.contains(UnfinishedChangeText)) {
            ++refusals;
            EXPECT_TRUE(m.endsWith(NothingChangedNote)) << m.toStdString();
        }
    EXPECT_EQ(refusals, 3);
    EXPECT_FALSE(shell.box.open);

    // A sort of every file is told done.
    prompter.clear();
    // The half-made change has to be undone first, or the sorts would refuse again. After that the
    // same command runs through and gives its single success message.
    EXPECT_EQ(files::recoverCommit(dp, {}).outcome, files::CommitRecovery::Outcome::Undone);
    commands.run(QStringLiteral("mnuTransSort"));
    EXPECT_EQ(prompter.messages(), QStringList{"SORTING COMPLETED "});
}

// The equity file kept as the user's link into a synced folder not yet mounted read as no records
// to sort, and the sort said it had completed. It names the file it left out, and is not told
// completed.
TEST_F(MenuCommandsTest, SortLeavingOutAFileBehindALinkIntoAFolderAwaySaysSoNotCompleted)
{
    selectPortfolio();
    registerPortfolioWindows(registry);  // the real sorts
    TestFolder root;
    const QString sync = root.path() + "/Sync/vemo";
    // The link's target lies in a folder that was never created, so the link dangles. Making it
    // succeeds all the same, since the target need not exist.
    ASSERT_TRUE(QFile::link(sync + "/DORI7.EQY", dataFile("DORI7.EQY")));
    commands.run(QStringLiteral("mnuTransSort"));
    const QStringList told = vemo::testing::WholeMessages(prompter);
    EXPECT_FALSE(told.contains(QStringLiteral("SORTING COMPLETED "))) << told.join("\n---\n").toStdString();
    // One message for the whole run: the portfolio has no other files here, and sorts that find
    // none add nothing.
    ASSERT_EQ(told.size(), 1);
    // Only the start is compared. It has to name the link in the data folder and also the folder
    // that is away, so that the user knows what to mount.
    EXPECT_TRUE(told[0].startsWith("Left out, as it cannot be read now: " + dataFile("DORI7.EQY") + ", behind a link into "
                                   + sync + ", a folder that cannot be reached."))
        << told[0].toStdString();
    EXPECT_EQ(prompter.lastMessage()->title, QStringLiteral("SORT"));
    // The link itself must survive. A sort that wrote a new file in its place would cut the user's
    // file off from the synced folder.
    EXPECT_TRUE(QFileInfo(dataFile("DORI7.EQY")).isSymLink());
}

TEST_F(MenuCommandsTest, QuestionsRunTheirProcedureOnlyOnYes)
{
    // Answers are used up in order, one per question: No then Yes for mnuCPF, No then Yes for
    // mnuEOY.
    prompter.answers = {MsgAnswer::No, MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Yes};
    commands.run(QStringLiteral("mnuCPF"));
    commands.run(QStringLiteral("mnuCPF"));
    commands.run(QStringLiteral("mnuEOY"));
    commands.run(QStringLiteral("mnuEOY"));
    // Each command ran twice but its procedure is logged once, for the Yes.
    EXPECT_EQ(procedureLog, (QStringList{Win::CheckPortfolioFiles, Win::ClearEndOfYear}));
    // With one record per question, shown[0] is the first mnuCPF question and shown[2] the first
    // mnuEOY question. A further prompt after a Yes would shift these indexes.
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("This procedure checks all portfolios and adds industry classifications, "
                             "as listed in the ASX codes list, to the transactions. \n Do you wish "
                             "to continue ?"));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Check Portfolios"));
    EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::YesNo);  // it only fills in the classes again
    EXPECT_EQ(prompter.shown[2].text,
              QStringLiteral("You should either make a BACKUP or a DUPLICATE of this Portfolio "
                             "before proceeding.\nDo you want to continue?"));
    EXPECT_EQ(prompter.shown[2].title, QStringLiteral("End of Year Clearance"));
    EXPECT_EQ(prompter.shown[2].buttons, MsgButtons::YesNoDefaultNo);  // Enter keeps the records
}

TEST_F(MenuCommandsTest, CombineAsksWhetherTheDestinationExists)
{
    prompter.answers = {MsgAnswer::Yes};
    commands.run(QStringLiteral("mnuCombine"));
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("Use this procedure to combine selected portfolios into one for "
                             "viewing.\n\nHave you already created a portfoilo to use as the "
                             "combined portfolio? "));
    // Yes leads straight to the combine window with mode 4; No, in the second half, leads to the
    // portfolio list with mode 6.
    EXPECT_EQ(app.hand.ModeCode, 4);
    EXPECT_EQ(shell.opened, QStringList{Win::Combine});
    EXPECT_FALSE(shell.menusEnabled);
    EXPECT_EQ(shell.menusBoundTo, Win::Combine);

    prompter.clear();
    shell.opened.clear();
    prompter.answers = {MsgAnswer::No};
    commands.run(QStringLiteral("mnuCombine"));
    // The question is itself the first message, so the advice is looked for at the end of the
    // list.
    EXPECT_EQ(prompter.messages().last(), QStringLiteral("Create a portfolio and select it."));
    EXPECT_EQ(prompter.lastMessage()->title, QStringLiteral("Portfolio"));
    EXPECT_EQ(app.hand.ModeCode, 6);
    EXPECT_EQ(shell.opened, QStringList{Win::PFSel});
    // The flag is still off from the first half, so this says that the No path must not turn the
    // menus back on.
    EXPECT_FALSE(shell.menusEnabled);
}

TEST_F(MenuCommandsTest, DuplicateUnloadsThePortfolioListFirst)
{
    selectPortfolio();
    // Both are set beforehand so that the command has something to undo: a selection to clear and
    // a loaded list window to unload before the copy window opens.
    app.pf.PFSelected = true;
    shell.loaded.insert(Win::PFSel);
    commands.run(QStringLiteral("pmDupPF"));
    EXPECT_FALSE(app.pf.PFSelected);
    EXPECT_EQ(shell.unloaded, QStringList{Win::PFSel});
    EXPECT_EQ(shell.opened, QStringList{Win::PFCopy});
}

TEST_F(MenuCommandsTest, MarketValueCommandsSetTheModeCode)
{
    // Starts as true so that the reset by mnuNewMV shows.
    app.report.RepReval = true;
    commands.run(QStringLiteral("mnuNewMV"));
    EXPECT_EQ(app.hand.ModeCode, 4);
    EXPECT_FALSE(app.report.RepReval);
    commands.run(QStringLiteral("mnTMV"));
    // ModeCode was 4 from the command before, so 0 here proves that mnTMV writes it and does not
    // merely leave it alone.
    EXPECT_EQ(app.hand.ModeCode, 0);
    commands.run(QStringLiteral("mnRMV"));
    EXPECT_EQ(app.hand.ModeCode, 66);
    EXPECT_EQ(shell.opened, (QStringList{Win::MVUpdat1, Win::MPrice, Win::MVSel}));
    // The text arrives through setDeleteMode on the fake registered under Win::MVSel.
    EXPECT_EQ(mvFiles.instruction, "Select the file that you want to remove then click Delete File.");
}

TEST_F(MenuCommandsTest, MetastockListIsRebuiltOnlyAfterTheFolderDialogIsConfirmed)
{
    // Cancel at the question: nothing.
    prompter.answers = {MsgAnswer::Cancel};
    // An arbitrary value that must still be there after the Cancel.
    app.hand.ModeCode = 3;
    commands.run(QStringLiteral("mnSMML"));
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("Only needed to be used if your market values are obtained from Metastock data."));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Metastock Data"));
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_EQ(app.hand.ModeCode, 3);

    // OK, folder dialog closed without confirming: no rebuild.
    shell.modalResult = ModalResult::Closed;
    // The one queued answer is used up, so the prompter's own reply applies from here on, and it
    // lets the command go on to the folder dialog.
    commands.run(QStringLiteral("mnSMML"));
    EXPECT_EQ(shell.opened, QStringList{Win::SMPath + " (modal)"});
    EXPECT_TRUE(procedureLog.isEmpty());

    // OK and confirmed: the list is rebuilt; the hand-over value plays no part.
    shell.modalResult = ModalResult::Accepted;
    // Differs from the 3 before, yet the rebuild follows only from the dialog's result, and the
    // value is handed back untouched.
    app.hand.ModeCode = 12;
    commands.run(QStringLiteral("mnSMML"));
    EXPECT_EQ(procedureLog, QStringList{Win::BuildMsFileList});
    EXPECT_EQ(app.hand.ModeCode, 12);
}

TEST_F(MenuCommandsTest, BackupAndRestoreCheckTheirSourceFolder)
{
    // A missing folder: its name without the trailing separator, the menus back, nothing opened.
    shell.menusEnabled = false;
    app.settings.DataPath = folder.path() + QStringLiteral("/nodata/");
    commands.run(QStringLiteral("mnuBU"));
    EXPECT_EQ(prompter.messages(),
              QStringList{" Directory " + folder.path() + "/nodata not found"});
    EXPECT_EQ(prompter.lastMessage()->title, QStringLiteral("Backup directory "));
    EXPECT_TRUE(shell.menusEnabled);
    EXPECT_TRUE(shell.opened.isEmpty());
    // The source path is handed over before the folder is checked, so it stays in CallerTag even
    // after the refusal.
    EXPECT_EQ(app.hand.CallerTag, app.settings.DataPath);

    prompter.clear();
    app.settings.PFBakPath = folder.path() + QStringLiteral("/nobak/");
    commands.run(QStringLiteral("mnuRd"));
    // DataPath still points to the missing nodata folder, yet only nobak is named: each direction
    // reports the folder it reads from, not the one it writes to.
    EXPECT_EQ(prompter.messages(), QStringList{" Directory " + folder.path() + "/nobak not found"});

    // Present folders: the backup window set up for each direction.
    prompter.clear();
    app.settings.DataPath = folder.path() + QStringLiteral("/pfdata/");
    app.settings.PFBakPath = folder.path() + QStringLiteral("/pfbak/");
    commands.run(QStringLiteral("mnuBU"));
    EXPECT_EQ(app.hand.CallerTag, app.settings.DataPath);
    EXPECT_EQ(app.hand.CopyToPath, app.settings.PFBakPath);
    EXPECT_EQ(copyWindow.log, QStringList{"Backup|BACKUP|ffffff"});
    commands.run(QStringLiteral("mnuRd"));
    // Restore is the backup with the two paths swapped. The same window serves both, told apart by
    // its verb, heading and background.
    EXPECT_EQ(app.hand.CallerTag, app.settings.PFBakPath);
    EXPECT_EQ(app.hand.CopyToPath, app.settings.DataPath);
    EXPECT_EQ(copyWindow.log, (QStringList{"Backup|BACKUP|ffffff", "Restore|RESTORE|ffffc0"}));
    EXPECT_EQ(shell.opened, (QStringList{Win::PFBak, Win::PFBak}));
    EXPECT_EQ(shell.menusBoundTo, Win::PFBak);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(MenuCommandsTest, PrinterSetupGivesTheMenusBackUnlessAListIsOpen)
{
    shell.loaded.insert(Win::PFonts);
    // A printer dialog that is not confirmed changes nothing: the menus stay as they were and the
    // fonts window stays loaded.
    host.printerAnswer = false;
    shell.menusEnabled = false;
    commands.run(QStringLiteral("mnuPrinter"));
    EXPECT_FALSE(shell.menusEnabled);
    EXPECT_TRUE(shell.unloaded.isEmpty());

    host.printerAnswer = true;
    // With a list open, the confirmed dialog still unloads the fonts window but leaves the menus
    // off, as the open list needs them to stay so.
    app.print.ListsOpen = true;
    commands.run(QStringLiteral("mnuPrinter"));
    EXPECT_FALSE(shell.menusEnabled);
    EXPECT_EQ(shell.unloaded, QStringList{Win::PFonts});

    app.print.ListsOpen = false;
    commands.run(QStringLiteral("mnuPrinter"));
    EXPECT_TRUE(shell.menusEnabled);
}

TEST_F(MenuCommandsTest, HelpTopicFallsBackTo99)
{
    const std::pair<const char*, int> cases[] = {
        {"", 99}, {"0", 99}, {"  ", 99}, {"abc", 99}, {"12abc", 99}, {"210", 210}, {" 390 ", 390}};
    // The whole text must be a number once outer blanks are removed: " 390 " gives 390, but
    // "12abc" gives 99 and not 12. Zero falls back to 99 as well.
    for (const auto& [id, topic] : cases)
        EXPECT_EQ(HelpTopic(QString::fromLatin1(id)), topic) << id;

    app.hand.HelpID = QStringLiteral("810");
    commands.run(QStringLiteral("mnuHplCon"));
    EXPECT_EQ(host.helpTopics, QList<int>{810});
}

TEST_F(MenuCommandsTest, ACommandWhoseWindowIsNotBuiltDoesNothing)
{
    // An empty registry stands for windows that are not built, while app and host stay the same,
    // so the differences below come from the registry alone.
    WindowRegistry empty;
    MenuCommands bare(app, empty, host);
    selectPortfolio();
    EXPECT_FALSE(bare.isAvailable(QStringLiteral("mnuUpdate")));
    // run returns true for an item it knows, even if nothing can be opened; false is kept for
    // unknown names such as noSuchItem.
    EXPECT_TRUE(bare.run(QStringLiteral("mnuUpdate")));
    EXPECT_TRUE(bare.isAvailable(QStringLiteral("mnuExit")));
    EXPECT_FALSE(bare.run(QStringLiteral("noSuchItem")));
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_TRUE(shell.loadedOrder.isEmpty());
    // Turning the menus off here would leave no window whose closing could turn them on again.
    EXPECT_TRUE(shell.menusEnabled);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

class CommsTest : public MenuCommandsTest {
protected:
    // A stand-in program that writes its arguments and folder to a file.
    QString writeProgram(const QString& name)
    {
        const QString path = folder.file(name);
        // The first line replaces ran.txt and the second adds to it, so the file tells of the
        // latest run only: its arguments, then its working folder.
        folder.write(name, "#!/bin/sh\necho \"$@\" > \"" + folder.file("ran.txt").toUtf8()
                               + "\"\npwd >> \"" + folder.file("ran.txt").toUtf8() + "\"\n");
        // A newly written file cannot be started until its owner has the right to execute it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QStringList ranLines() const
    {
        // Empty lines are dropped, so a run without arguments leaves the folder as the first and
        // only line.
        return QString::fromUtf8(folder.read("ran.txt")).split('\n', Qt::SkipEmptyParts);
    }
};

TEST_F(CommsTest, AMissingProgramIsReported)
{
    SaveSetting(CommsProgramKey, folder.file("nothere"));
    commands.run(QStringLiteral("mnuOrx"));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0], "The program " + folder.file("nothere") + " cannot be found.");
    EXPECT_EQ(prompter.lastMessage()->title, QStringLiteral("VEMO Data Download"));

    // A bare name is never looked up on the search path or in the current folder.
    prompter.clear();
    // sh is found on any ordinary search path, so a lookup there would start it instead of giving
    // this message.
    SaveSetting(CommsProgramKey, QStringLiteral("sh"));
    commands.run(QStringLiteral("mnuOrx"));
    EXPECT_EQ(prompter.messages(), QStringList{"The program sh cannot be found."});
    DeleteSetting(CommsProgramKey);
}

TEST_F(CommsTest, DownloadRunsTheProgramWithItsArgument)
{
    SaveSetting(CommsProgramKey, writeProgram("comms.sh"));
    commands.run(QStringLiteral("mnuOrx"));
    EXPECT_TRUE(prompter.shown.isEmpty());
    // Read directly after run returns, so the test relies on the program having finished by then.
    // The ASSERT guards the index in the next line.
    ASSERT_FALSE(ranLines().isEmpty());
    EXPECT_EQ(ranLines()[0], QStringLiteral("JUV"));
    DeleteSetting(CommsProgramKey);
}

// A settings store that could not be read gave the default program in the program folder, and
// that was started in place of the one the user set. Neither program is started; the store is
// named with the system's reason.
TEST_F(CommsTest, AStoreThatCannotBeReadStartsNoProgram)
{
    const QString store = SettingsStoreName();
    for (const char* command : {"mnuOrx", "msSnap"}) {
        SCOPED_TRACE(command);
        // SaveSetting gives an error that tests false on success. Both programs are set in each
        // round, so either one could be started if the failed read were overlooked.
        ASSERT_FALSE(SaveSetting(CommsProgramKey, writeProgram("comms.sh")));
        ASSERT_FALSE(SaveSetting(SnapshotProgramKey, writeProgram("snap.sh")));
        prompter.clear();
        {
            // The fault lasts only for this block; the next round has to save its settings again
            // without it.
            const vemo::testing::ReadCut cut(QFileInfo(store).fileName().toLocal8Bit().constData(), 10);
            commands.run(QString::fromLatin1(command));
        }
        EXPECT_EQ(prompter.messages(), QStringList{"The settings file " + store + " could not be read ("
                                                   + QString::fromLocal8Bit(std::strerror(EIO))
                                                   + "): the program to start is not known, and none is started."});
        // Both scripts would write the same file, so its absence shows that neither was started.
        EXPECT_FALSE(QFileInfo::exists(folder.file("ran.txt")));
    }
}

TEST_F(CommsTest, SnapshotRunsInTheDownloadFolderMatchedWithoutCase)
{
    QDir(folder.path()).mkpath(QStringLiteral("vemowin/download/out"));
    // Differs from the folder on disk only in its case. The command has to find the real spelling
    // and drop the last part, which gives /vemowin/download/ in OrxDLPath.
    app.settings.DLPath = folder.path() + QStringLiteral("/VemoWin/Download/OUT/");
    SaveSetting(SnapshotProgramKey, writeProgram("snap.sh"));
    commands.run(QStringLiteral("msSnap"));
    EXPECT_EQ(app.settings.OrxDLPath, folder.path() + QStringLiteral("/vemowin/download/"));
    ASSERT_EQ(ranLines().size(), 1);  // no arguments: an empty line is skipped
    // The shell may report its folder through a link, as temporary folders often are reached by
    // one, so both sides are resolved before comparing.
    EXPECT_EQ(QFileInfo(ranLines()[0]).canonicalFilePath(),
              QFileInfo(folder.path() + QStringLiteral("/vemowin/download")).canonicalFilePath());

    // The second candidate.
    app.settings.DLPath = folder.path() + QStringLiteral("/orvix/ascii/");
    commands.run(QStringLiteral("msSnap"));
    // Again the last part is dropped: /orvix/ascii/ gives /orvix/. The value from the first run
    // must not remain.
    EXPECT_EQ(app.settings.OrxDLPath, folder.path() + QStringLiteral("/orvix/"));
    DeleteSetting(SnapshotProgramKey);
}

} // namespace
