// The position-report window inside the real main window: its Reports commands wait for the
// builders of their keys, and a report opened from the menu fits the child area, holds the
// main menus and gives them back when it closes or when its opening is cancelled; its graph,
// shown, keeps the keyboard against Tab.
#include "reports/ui/COStatusWindow.h"
#include "reports/ui/PositionReportWindows.h"
#include "reports/ui/EquityStatusWindows.h"
#include "print/ui/ReportFormDialog.h"
#include "portfolio/Records.h"
#include "core/LeftOutRows.h"
#include "core/SheetExport.h"
#include "support/GridTyping.h"
#include "support/RecordingPrinter.h"
#include "print/ui/PrintVemoDialog.h"
#include "support/RecordFixtures.h"
#include "adjust/ui/AdjustWindows.h"
#include "marketvalues/ui/MVSelDialog.h"
#include "marketvalues/ui/MarketValueWindows.h"
#include "marketvalues/ui/MarketValueFixture.h"
#include "print/ui/PrintWindows.h"
#include "shell/SettingsLoader.h"
#include "shell/MainWindow.h"
#include "shell/MenuCommands.h"
#include "shell/ShellWindows.h"
#include "core/SettingsStore.h"
#include "core/WindowNames.h"
#include "widgets/WindowRegistry.h"
#include "portfolio/RecordFile.h"
#include "reflists/BankLedger.h"
#include "support/BankFixtures.h"
#include "support/Keyboard.h"
#include "support/SettingsEnv.h"
#include "support/ShownWhole.h"
#include "support/StoredSettings.h"
#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <memory>

using namespace vemo;

namespace {

struct PositionInMain : ::testing::Test {
    SettingsEnv env;
    PositionReportBuilders builders;
    WindowRegistry registry;
    std::unique_ptr<Main> main;
    QString root;
    int builds = 0;

    PositionInMain()
    {
        root = env.dir.path() + "/home/vemowin/";
        env.settleFolders(root);
        App& app = env.app;
        ReadFolderPaths(app);
        app.print.Font1Name = app.print.Font2Name = "DejaVu Sans";
        app.print.Font1Size = app.print.Font2Size = "9";
        app.today = [] { return QDate(2004, 7, 6); };
        app.pf.PFNum = " 1";
        app.pf.PFName = "Growth";
        app.pf.EqyFile = "DORI1.EQY";
        app.pf.DivFile = "DORI1.DIV";
        app.shell = nullptr;  // the main window serves the windows
        registerShellWindows(registry);
        registerPrintWindows(registry);
        registerMarketValueWindows(registry);
        registerAdjustWindows(registry);
        registerPositionReportWindows(registry, builders);
        QFile f(root + "pfvals/05JUL04.mv");
        f.open(QIODevice::WriteOnly);
        f.write("XYZ,2.00\r\n");
        DeleteSetting("CStatus");
    }
    ~PositionInMain() override
    {
        main.reset();
        DeleteSetting("CStatus");
    }
    void start()
    {
        main = std::make_unique<Main>(env.app, registry);
        main->show();
        main->MDIForm_Activate();
        vemo::test::settle();
    }
    void addBuilder()
    {
        PositionReportBuilder b;
        b.build = [this](PositionReport& r) {
            ++builds;
            r.SS1.setText(1, 2, "HOLDINGS :");
            r.SS1.setText(2, 1, "XYZ");
            r.SS1.setText(2, 7, "3200.00");
        };
        registerPositionReportBuilder(registry, builders, "CStatus", b);
    }
    QRect childArea() const { return main->mdiArea()->viewport()->rect(); }
    // The report of the menu's `item`, its market values taken as offered: its window, or null.
    COStatus* runReport(const char* item)
    {
        vemo::test::onNextDialog<MVSel>([](MVSel& d) { d.Command1->click(); });
        MenuCommands(env.app, registry, *main).run(item);
        vemo::test::settle();
        return qobject_cast<COStatus*>(main->loadedWindow(Win::COStatus));
    }
    // Account 1 on the bank list, and DORI1.EQY and Bank1.b1 kept as links into `sync`.
    void linkTradesAndBankInto(const QString& sync)
    {
        const QString data = env.app.settings.DataPath;
        ASSERT_FALSE(RecordFile<BankListRecord>(data + "DORI1.BNK").rewrite({vemo::testing::slot("123", "Cheque", "Cheque")}));
        for (const char* name : {"DORI1.EQY", "Bank1.b1"})
            ASSERT_TRUE(QFile::link(sync + "/" + name, data + name));
    }
};

} // namespace

TEST_F(PositionInMain, AReportsCommandWaitsForTheBuilderOfItsKey)
{
    start();
    MenuCommands commands(env.app, registry, *main);
    for (const char* item : {"mnuCurrStat", "mnuOpStat", "mnuBnkAcBal", "mnuPFVal", "mnuPFValInd", "mnuVIS"})
        EXPECT_FALSE(commands.isAvailable(item)) << item;
    addBuilder();
    EXPECT_TRUE(commands.isAvailable("mnuCurrStat"));
    EXPECT_TRUE(main->menuAction("mnuCurrStat")->isEnabled());
    for (const char* item : {"mnuOpStat", "mnuBnkAcBal", "mnuPFVal", "mnuPFValInd", "mnuVIS"})
        EXPECT_FALSE(commands.isAvailable(item)) << item;
}

TEST_F(PositionInMain, TheValuationCommandsAreOfferedOnceTheirBuildersAreRegistered)
{
    registerValuationReports(registry, builders);
    start();
    MenuCommands commands(env.app, registry, *main);
    for (const char* item : {"mnuPFVal", "mnuPFValInd"}) {
        EXPECT_TRUE(commands.isAvailable(item)) << item;
        EXPECT_TRUE(main->menuAction(item)->isEnabled()) << item;
    }
    EXPECT_FALSE(commands.isAvailable("mnuCurrStat"));
}

TEST_F(PositionInMain, AReportFromTheMenuFitsTheChildAreaAndHoldsTheMenusUntilItCloses)
{
    addBuilder();
    start();
    ASSERT_EQ(main->size(), QSize(603, 443));
    COStatus* w = runReport("mnuCurrStat");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(w->windowTitle(), "CURRENT EQUITY STATUS @ 5/7/04");
    EXPECT_FALSE(main->mainMenusEnabled());
    EXPECT_EQ(env.app.hand.HelpID, "700");
    EXPECT_EQ(env.app.hand.ActForm, Win::COStatus);
    QWidget* frame = w->parentWidget();
    ASSERT_TRUE(qobject_cast<QMdiSubWindow*>(frame));
    EXPECT_EQ(frame->pos(), QPoint(0, 0));
    EXPECT_TRUE(childArea().contains(frame->geometry()))
        << frame->width() << "x" << frame->height() << " in " << childArea().width() << "x" << childArea().height();
    EXPECT_GE(w->grid()->width(), w->width() - 4);
    EXPECT_EQ(w->grid()->sheet().textRC(2, 1), "XYZ");

    w->csExit_Click();
    vemo::test::settle();
    EXPECT_FALSE(main->isWindowLoaded(Win::COStatus));
    EXPECT_TRUE(main->mainMenusEnabled());
    EXPECT_EQ(env.app.hand.HelpID, "99");
    EXPECT_EQ(env.app.hand.ActForm, "");
    EXPECT_FALSE(GetSetting("CStatus").isEmpty());
}

TEST_F(PositionInMain, ACancelledChoiceClosesTheWindowAndGivesTheMenusBack)
{
    addBuilder();
    start();
    vemo::test::onNextDialog<MVSel>([](MVSel& d) { d.Command2->click(); });
    MenuCommands commands(env.app, registry, *main);
    commands.run("mnuCurrStat");
    vemo::test::settle();
    vemo::test::settle();
    EXPECT_EQ(builds, 0);
    EXPECT_FALSE(main->isWindowLoaded(Win::COStatus));
    EXPECT_TRUE(main->mainMenusEnabled());
    EXPECT_TRUE(GetSetting("CStatus").isEmpty());
}

// Shown, the graph lay over the grid, which stayed under it and took the keyboard from the
// window: Tab from the graph went into the grid the user could not see, and never came back.
// Typed key by key; Escape from the graph closes the report as before.
TEST_F(PositionInMain, TabFromTheGraphWentIntoTheGridUnderIt)
{
    using vemo::test::pressAtFocus;
    PositionReportBuilder b;
    b.build = [](PositionReport& r) {
        r.SS1.setText(1, 2, "HOLDINGS :");
        r.addGraphItem("AAA", 5);
        r.addGraphItem("BBB", 9);
    };
    registerPositionReportBuilder(registry, builders, "CStatus", b);
    start();
    COStatus* w = runReport("mnuCurrStat");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(vemo::test::showActive(main.get()));
    ASSERT_EQ(QApplication::focusWidget(), w->grid());
    const QModelIndex cell = w->grid()->currentIndex();
    ASSERT_TRUE(pressAtFocus(Qt::Key_S, Qt::AltModifier));  // Show Graph
    ASSERT_TRUE(w->Graph1->isVisible());
    EXPECT_FALSE(w->grid()->isVisible());
    EXPECT_TRUE(vemo::test::keepsTheKeyboardThroughTabs(w->Graph1));
    ASSERT_TRUE(pressAtFocus(Qt::Key_S, Qt::AltModifier));  // Show Report
    EXPECT_TRUE(w->grid()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w->grid());
    EXPECT_EQ(w->grid()->currentIndex(), cell);
    ASSERT_TRUE(pressAtFocus(Qt::Key_S, Qt::AltModifier));
    ASSERT_TRUE(pressAtFocus(Qt::Key_Escape));
    EXPECT_FALSE(main->isWindowLoaded(Win::COStatus));
    EXPECT_TRUE(main->mainMenusEnabled());
}

// Portfolio Valuation with no price list: the chooser told "There are no Market Prices to use
// for this report" and closed itself, the report window with it, and nothing had the keyboard
// (Alt+R, the next command, went nowhere). The main window is the active one again once the
// message is answered, the keyboard where it was before the command.
TEST_F(PositionInMain, TheKeyboardWasLostAfterTheChooserToldThereAreNoPrices)
{
    addBuilder();
    QFile::remove(root + "pfvals/05JUL04.mv");
    start();
    ASSERT_TRUE(vemo::test::showActive(main.get()));
    const QWidget* keys = QApplication::focusWidget();
    MenuCommands(env.app, registry, *main).run("mnuCurrStat");
    vemo::test::settle();
    vemo::test::settle();
    ASSERT_NE(env.prompter.lastMessage(), nullptr);
    EXPECT_EQ(env.prompter.lastMessage()->text,
              "There are no Market Prices to use for this report. Update market prices and retry.");
    EXPECT_FALSE(main->isWindowLoaded(Win::COStatus));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::activeWindow(), main.get());
    EXPECT_EQ(QApplication::focusWidget(), keys);  // where it was before the command
}

// DORI1.EQY and Bank1.b1 kept as the user's links into a synced folder not yet mounted, no change
// pending: the valuation showed "Bank Accounts .00" and "Portfolio Value .00", the shares and the
// bank simply absent, and said nothing. It names the files it leaves out and the folder, as it
// opens; with the folder mounted it says nothing.
TEST_F(PositionInMain, TheValuationNamesTheFilesItLeavesOutBehindLinksIntoAFolderAway)
{
    registerValuationReports(registry, builders);
    start();
    const QString data = env.app.settings.DataPath;
    const QString sync = env.dir.path() + "/Sync/vemo";
    linkTradesAndBankInto(sync);
    for (const bool mounted : {false, true}) {
        SCOPED_TRACE(mounted ? "mounted" : "not mounted");
        if (mounted) {
            ASSERT_TRUE(QDir().mkpath(sync));
            ASSERT_FALSE(RecordFile<BankTxRecord>(sync + "/Bank1.b1").rewrite({vemo::testing::posting("20040701", "Opening", 0, 150)}));
            ASSERT_FALSE(RecordFile<EqyRecord>(sync + "/DORI1.EQY").rewrite({}));  // synced too: no file still to come
        }
        env.prompter.clear();
        COStatus* w = runReport("mnuPFVal");
        ASSERT_NE(w, nullptr);
        const PromptRecord* told = env.prompter.lastMessage();
        ASSERT_NE(told, nullptr);
        if (mounted) {
            EXPECT_FALSE(told->text.startsWith("Left out")) << told->text.toStdString();
        } else {
            EXPECT_EQ(told->title, w->windowTitle());
            EXPECT_EQ(vemo::testing::WholeText(*told), "Left out, as they cannot be read now: 2 files behind links into a folder that cannot "
                                  "be reached ("
                                      + sync + "): " + data + "DORI1.EQY, " + data
                                      + "Bank1.b1.\nWhat they hold is neither shown nor counted here; once the folder "
                                        "is back, open this again.");
            EXPECT_EQ(told->detail, "Files left out:\n" + data + "DORI1.EQY\n" + data + "Bank1.b1\n\nFolders that cannot "
                                                                                        "be reached:\n"
                                        + sync);
        }
        w->csExit_Click();
        vemo::test::settle();
    }
}

namespace {

// The row of the grid whose first two cells are `c1` and `c2`; 0 when none.
int rowOf(const Sheet& s, const QString& c1, const QString& c2)
{
    for (int r = 1; r <= s.maxRow(); ++r)
        if (s.textRC(r, 1).trimmed() == c1 && s.textRC(r, 2).trimmed() == c2)
            return r;
    return 0;
}

// The texts of the grid's note rows, in order.
QStringList noteLines(const Sheet& s)
{
    QStringList out;
    for (int r = 1; r <= s.maxRow(); ++r)
        if (s.isNoteRow(r))
            out << s.textRC(r, 1);
    return out;
}

// Keeps the note rows the grid shows when a detailed message (the notice) comes.
struct GridAtNotice : ScriptedPrompter {
    const SheetView* view = nullptr;
    QStringList notesShown;
    int rowsShown = 0, spanShown = 0;  // the view's rows, and the span of the first note row
    MsgAnswer detailedMessage(const QString& text, const QString& detail, const QString& title, MsgButtons buttons,
                              MsgIcon icon) override
    {
        const Sheet& s = view->sheet();
        notesShown = noteLines(s);
        rowsShown = view->model()->rowCount();
        for (int r = 1; r <= s.maxRow() && spanShown == 0; ++r)
            if (s.isNoteRow(r))
                spanShown = view->columnSpan(r - 1, 0);
        return ScriptedPrompter::detailedMessage(text, detail, title, buttons, icon);
    }
};

qsizetype leftOutNotices(const ScriptedPrompter& p)
{
    qsizetype n = 0;
    for (const QString& m : p.messages())
        n += m.startsWith("Left out") ? 1 : 0;
    return n;
}

} // namespace

// After Go On, the valuation told the files it left out once, and then showed "Bank Accounts .00"
// and "Portfolio Value .00", the shares and the bank simply absent: totals counting the files
// left out as 0, and nothing in the grid, the printout or the export to say so. Now each total
// wholly from such a file is missing ("not read"), every total of a file left out says so in a
// row of its own under it, and rows at the end name the files and the folder, in the export too. A rebuild in the window
// says no more while the folder stays away, and once it is back shows the true figures unmarked.
TEST_F(PositionInMain, TheValuationMarksTheFilesItLeavesOutInItsGridAndDropsTheMarkOnceTheyAreBack)
{
    registerValuationReports(registry, builders);
    env.app.pf.DepFile = "DORI1.DEP";  // none held
    start();
    const QString data = env.app.settings.DataPath;
    const QString sync = env.dir.path() + "/Sync/vemo";
    linkTradesAndBankInto(sync);
    struct Case {
        const char* name;
        bool emptyFolder;  // the link leads into a folder that is there and holds nothing (a mount point)
        const char* folderLine;
    } const cases[] = {
        {"dangling", false, "Folder that cannot be reached:"},
        {"empty mount point", true, "Folder that cannot be reached or holds nothing (a disk or share not mounted):"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(env.dir.removeMade(env.dir.path() + "/Sync"));
        if (c.emptyFolder)
            ASSERT_TRUE(QDir().mkpath(sync));
        env.prompter.clear();
        vemo::test::onNextDialog<MVSel>([](MVSel& d) { d.Command1->click(); });
        MenuCommands(env.app, registry, *main).run("mnuPFVal");
        vemo::test::settle();
        auto* w = qobject_cast<COStatus*>(main->loadedWindow(Win::COStatus));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(leftOutNotices(env.prompter), 1);  // the load's notice, once
        EXPECT_EQ(env.prompter.messages().size(), 2) << env.prompter.messages().join("\n").toStdString();  // and the totals-only question
        const QStringList notes = {"Left out, as they cannot be read now (neither shown nor counted in any total):",
                                   QDir::toNativeSeparators(data + "DORI1.EQY"),
                                   QDir::toNativeSeparators(data + "Bank1.b1"), c.folderLine,
                                   QDir::toNativeSeparators(sync)};
        const QString one = "1 file left out of the total above", two = "2 files left out of the total above";
        auto expectMarked = [&] {
            const Sheet& s = w->grid()->sheet();
            EXPECT_EQ(noteLines(s), QStringList({one, one, two}) + notes);
            // Every total here is wholly from the files left out: missing, never .00; each says
            // how many of them it leaves out in the row under it.
            for (const auto& [section, mark] : {std::pair{"Equities", one}, {"Bank Accounts", one}, {"Portfolio Value", two}}) {
                SCOPED_TRACE(section);
                const int r = rowOf(s, "Total", section);
                ASSERT_GT(r, 0);
                EXPECT_EQ(s.textRC(r, 8), NotReadText);
                EXPECT_EQ(s.textRC(r, 3), "");
                EXPECT_TRUE(s.isMarkRow(r + 1));
                EXPECT_EQ(s.textRC(r + 1, 1), mark);
            }
            const int bank = rowOf(s, "1", "Cheque");
            ASSERT_GT(bank, 0);
            EXPECT_EQ(s.textRC(bank, 8), NotReadText);
            // The export writes the grid: the notes and the marks go with it.
            const QString csv = QString::fromUtf8(sheetToCsv(s, false));
            for (const QString& line : notes)
                EXPECT_TRUE(csv.contains(line)) << line.toStdString();
            EXPECT_EQ(csv.count("not read"), 6);  // the equities cost, value and profit, the account, two totals
            EXPECT_EQ(csv.count(one), 2);
            EXPECT_EQ(csv.count(two), 1);
        };
        expectMarked();

        // The printout is of the grid: the marks and the notes go on paper too.
        vemo::test::RecordingPrinter printer;
        env.app.print.OpenDevice = [&printer] { return printer.device(); };
        vemo::test::onNextDialog<PrintVemoDialog>([](PrintVemoDialog& d) { d.findChild<QPushButton*>("Command1")->click(); });
        w->csPnt_Click();
        EXPECT_EQ(printer.record.jobs, 1);
        EXPECT_EQ(printer.record.count("not read"), 6);
        EXPECT_EQ(printer.record.count(one), 2);
        EXPECT_EQ(printer.record.count(two), 1);
        EXPECT_EQ(printer.record.count(notes[0]), 1);
        EXPECT_EQ(printer.record.count(c.folderLine), 1);
        env.app.print.OpenDevice = {};

        // A rebuild while the folder stays away marks the grid the same, once, with no new notice.
        vemo::test::onNextDialog<ReportFormDialog>([](ReportFormDialog& d) { d.close(); });
        w->csFmtRep_Click();
        EXPECT_EQ(leftOutNotices(env.prompter), 1);
        expectMarked();

        // The folder back (its files brought by the sync tool): the rebuild reads the files and
        // shows their figures, unmarked.
        ASSERT_TRUE(QDir().mkpath(sync));
        vemo::testing::writeRecords<BankTxRecord>(sync + "/Bank1.b1", {vemo::testing::posting("20040701", "Opening", 0, 150)});
        vemo::testing::writeRecords<EqyRecord>(sync + "/DORI1.EQY", {vemo::testing::eqyRow("XYZ", "20040101", "B", 100, 100, 180, 1.8f)});
        vemo::test::onNextDialog<ReportFormDialog>([](ReportFormDialog& d) { d.close(); });
        w->csFmtRep_Click();
        const Sheet& s = w->grid()->sheet();
        EXPECT_TRUE(noteLines(s).isEmpty());
        EXPECT_EQ(s.textRC(rowOf(s, "Total", "Equities"), 8), "200.00");  // 100 x 2.00
        EXPECT_EQ(s.textRC(rowOf(s, "Total", "Bank Accounts"), 8), "150.00");
        EXPECT_EQ(s.textRC(rowOf(s, "Total", "Portfolio Value"), 8), "350.00");  // 200 + 150
        const QString csv = QString::fromUtf8(sheetToCsv(s, false));
        EXPECT_FALSE(csv.contains("not read"));
        EXPECT_FALSE(csv.contains("left out"));
        EXPECT_EQ(leftOutNotices(env.prompter), 1);

        // Away again: the rebuild that newly leaves the files out tells it, over the grid that
        // shows it already.
        for (const char* name : {"DORI1.EQY", "Bank1.b1"})
            ASSERT_TRUE(QFile::remove(sync + "/" + name));
        if (!c.emptyFolder)
            ASSERT_TRUE(env.dir.removeMade(sync));
        GridAtNotice told;
        told.view = w->grid();
        env.app.prompter = &told;
        vemo::test::onNextDialog<ReportFormDialog>([](ReportFormDialog& d) { d.close(); });
        w->csFmtRep_Click();
        env.app.prompter = &env.prompter;
        EXPECT_EQ(leftOutNotices(told), 1);
        EXPECT_EQ(told.notesShown, QStringList({one, one, two}) + notes);
        EXPECT_EQ(told.rowsShown, s.maxRow());
        EXPECT_EQ(told.spanShown, s.maxCol());
        w->csExit_Click();
        vemo::test::settle();
    }
}

// The bank report reads the same way: a ledger behind a link into a folder away is no balance of
// .00 but one missing; the portfolio's total of what was read stands beside it, and it and the
// grand total each say in a row of their own that they leave the ledger out; with every ledger
// away they are missing too.
TEST_F(PositionInMain, TheBankReportShowsALedgerLeftOutAsMissingAndMarksItsGrandTotal)
{
    registerEquityStatusReports(registry, builders);
    start();
    const QString data = env.app.settings.DataPath;
    const QString sync = env.dir.path() + "/Sync/vemo";
    std::vector<PFHeadRecord> reg(99);
    reg[0].PortName = QStringLiteral("Growth");
    vemo::testing::writeRecords(data + "PFHEAD.JUV", reg);
    ASSERT_FALSE(RecordFile<BankListRecord>(data + "DORI1.BNK")
                     .rewrite({vemo::testing::slot("123", "Cheque", "Cheque"), vemo::testing::slot("456", "Savings", "Savings")}));
    ASSERT_TRUE(QFile::link(sync + "/Bank1.b1", data + "Bank1.b1"));
    struct Case {
        const char* name;
        bool secondRead;  // Bank1.b2 is an ordinary file of the data folder
        const char* row;  // the portfolio's row: its total, account 1, account 2
        const char* grand;
    } const cases[] = {
        {"one of two away", true, "40.00 |not read|40.00 ", "40.00 "},
        {"every one away", false, "not read|not read|", "not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(files::remove(data + "Bank1.b2"));  // the account's ledger taken out by the program
        if (c.secondRead)
            ASSERT_FALSE(RecordFile<BankTxRecord>(data + "Bank1.b2").rewrite({vemo::testing::posting("20040701", "In", 0, 40)}));
        env.prompter.clear();
        MenuCommands(env.app, registry, *main).run("mnuBnkAcBal");
        vemo::test::settle();
        auto* w = qobject_cast<COStatus*>(main->loadedWindow(Win::COStatus));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(leftOutNotices(env.prompter), 1);
        const Sheet& s = w->grid()->sheet();
        const int row = rowOf(s, "Growth", "1");
        ASSERT_GT(row, 0);
        EXPECT_EQ(QStringList({s.textRC(row, 3), s.textRC(row, 4), s.textRC(row, 5)}).join('|'), c.row);
        EXPECT_EQ(s.textRC(row + 1, 1), "1 file left out of the total above");
        const int grand = rowOf(s, "Grand Total - All Portfolios", "");
        ASSERT_GT(grand, 0);
        EXPECT_EQ(s.textRC(grand, 3), c.grand);
        EXPECT_EQ(s.textRC(grand, 4), "");
        EXPECT_EQ(s.textRC(grand + 1, 1), "1 file left out of the total above");
        EXPECT_EQ(noteLines(s).value(3), QDir::toNativeSeparators(data + "Bank1.b1"));
        w->csExit_Click();
        vemo::test::settle();
    }
}
