// The period reports inside the real main window: a report command waits for its builder,
// the period chooser hands the menus to the report window it opens, and every way out of the
// chooser or the report gives them back; a graph shown keeps the keyboard against Tab.
#include "reports/ui/ClassicStatusWindows.h"
#include "reports/ui/FinYearDialog.h"
#include "reports/ui/HoldingsWindows.h"
#include "core/Format.h"
#include "core/LeftOutRows.h"
#include "print/ui/ReportFormDialog.h"
#include "reports/ui/PriceListChoosers.h"
#include "reports/ui/PeriodReportWindows.h"
#include "reports/ui/PerformancePortfolio.h"
#include "reports/ui/PerformanceWindows.h"
#include "reports/ui/PositionReportWindows.h"
#include "reports/ui/StatusWindow.h"
#include "reports/ReportFixture.h"
#include "reports/StatusRecords.h"
#include "marketvalues/ui/MarketValueWindows.h"
#include "print/ui/PrintWindows.h"
#include "shell/MainWindow.h"
#include "shell/ShellWindows.h"
#include "core/WindowNames.h"
#include "widgets/SheetView.h"
#include "widgets/WindowRegistry.h"
#include "support/GridTyping.h"
#include "support/Keyboard.h"
#include "support/RecordFixtures.h"
#include "support/SettingsEnv.h"
#include "support/QStringPrint.h"
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QCoreApplication>
#include <QEvent>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vemo;

namespace {

struct InMain : ::testing::Test {
    SettingsEnv env;
    PeriodReportBuilders builders;
    PositionReportBuilders positions;
    WindowRegistry registry;
    std::unique_ptr<Main> main;

    InMain()
    {
        env.settleApp(env.dir.path() + "/home/vemowin/");
        App& app = env.app;
        app.pf.PFNum = "3";
        app.pf.PFName = "Growth";
        app.pf.EqyFile = "DORI3.EQY";
        app.pf.DivFile = "DORI3.DIV";
        app.shell = nullptr;  // the main window serves the windows
        registerShellWindows(registry);
        registerPrintWindows(registry);
        registerMarketValueWindows(registry);
        registerPeriodReportWindows(registry, builders);
        registerPositionReportWindows(registry, positions);
    }
    ~InMain() override { main.reset(); }
    void plugIn(const char* key, PeriodReportBuilder builder)
    {
        registerPeriodReportBuilder(registry, builders, QString::fromLatin1(key), std::move(builder));
    }
    void start()
    {
        main = std::make_unique<Main>(env.app, registry);
        main->show();
        main->MDIForm_Activate();
        settle();
    }
    static void settle() { vemo::test::settle(); }
    template <class T>
    T* loaded(const QString& name) const { return qobject_cast<T*>(main->loadedWindow(name)); }
    void command(const char* name)
    {
        QAction* a = main->menuAction(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
        settle();
    }
    // The classic status of 1/7/03 to 30/6/04 from the Reports menu, once the program has started.
    Status* classicStatusFor2003()
    {
        start();
        command("mnuPFS");
        auto* fy = loaded<FinYear>(Win::FinYear);
        if (!fy)
            return nullptr;
        fy->Check1[1]->click();
        fy->Text1->setText("1/7/03");
        fy->Text2->setText("30/6/04");
        fy->Command1->click();
        settle();
        return loaded<Status>(Win::Status);
    }
};

} // namespace

TEST_F(InMain, AReportWaitsForItsBuilder)
{
    start();
    for (const char* item : {"mnuPFS", "mnHld", "mnuReval", "mnuPFPeform", "mnuPortInc", "mnuRealCG"})
        EXPECT_FALSE(main->menuAction(QString::fromLatin1(item))->isEnabled()) << item;
    plugIn("PStatusClsc", vemo::test::ClassicStatusBuilder);
    EXPECT_TRUE(main->menuAction("mnuPFS")->isEnabled());
    // One builder serves the holdings and the revaluation: both wait until both keys have it.
    plugIn("Holdings", vemo::test::RevaluationBuilder);
    EXPECT_FALSE(main->menuAction("mnHld")->isEnabled());
    plugIn("Reval", vemo::test::RevaluationBuilder);
    EXPECT_TRUE(main->menuAction("mnHld")->isEnabled());
    EXPECT_TRUE(main->menuAction("mnuReval")->isEnabled());
    EXPECT_FALSE(main->menuAction("mnuRealCG")->isEnabled());
    plugIn("CStatus", vemo::test::ClassicStatusBuilder);  // not a period report: ignored
    EXPECT_EQ(builders.find("CStatus"), nullptr);
}

TEST_F(InMain, ThroughThePeriodChooserToTheReportAndBack)
{
    plugIn("PStatusClsc", vemo::test::ClassicStatusBuilder);
    start();
    command("mnuPFS");
    auto* fy = loaded<FinYear>(Win::FinYear);
    ASSERT_NE(fy, nullptr);
    EXPECT_FALSE(main->mainMenusEnabled());
    fy->Check1[1]->click();
    fy->Text1->setText("1/7/03");
    fy->Text2->setText("30/6/04");
    fy->Command1->click();
    settle();
    EXPECT_FALSE(main->isWindowLoaded(Win::FinYear));
    auto* st = loaded<Status>(Win::Status);
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->windowTitle(), " PORTFOLIO STATUS - 1/7/03 to 30/6/04");
    EXPECT_TRUE(st->isVisible());
    EXPECT_EQ(env.app.hand.ActForm, Win::Status);
    EXPECT_FALSE(main->mainMenusEnabled());  // the report holds them now

    // A print cancelled in the print dialog leaves them with the report.
    QTimer::singleShot(0, [] {
        if (QWidget* d = QApplication::activeModalWidget())
            if (auto* ok = d->findChild<QPushButton*>("Command1"))
                ok->click();
        QTimer::singleShot(0, [] {
            if (QWidget* d = QApplication::activeModalWidget())
                if (auto* cancel = d->findChild<QPushButton*>("Command2"))
                    cancel->click();
        });
    });
    st->psPrnt_Click();
    settle();
    EXPECT_TRUE(env.app.print.PrnCancel);
    EXPECT_FALSE(main->mainMenusEnabled());

    st->psExit_Click();
    settle();
    EXPECT_FALSE(main->isWindowLoaded(Win::Status));
    EXPECT_TRUE(main->mainMenusEnabled());
    EXPECT_TRUE(env.app.hand.ActForm.isEmpty());
}

TEST_F(InMain, LeavingTheChooserGivesTheMenusBack)
{
    plugIn("RealCG", vemo::test::RealisedGainsBuilder);
    start();
    command("mnuRealCG");
    auto* fy = loaded<FinYear>(Win::FinYear);
    ASSERT_NE(fy, nullptr);
    fy->Command2->click();
    settle();
    EXPECT_FALSE(main->isWindowLoaded(Win::FinYear));
    EXPECT_FALSE(main->isWindowLoaded(Win::Status));
    EXPECT_TRUE(main->mainMenusEnabled());

    command("mnuRealCG");
    fy = loaded<FinYear>(Win::FinYear);
    ASSERT_NE(fy, nullptr);
    fy->close();  // the close box
    settle();
    EXPECT_FALSE(main->isWindowLoaded(Win::FinYear));
    EXPECT_TRUE(main->mainMenusEnabled());
}

TEST_F(InMain, NoToTryAgainClosesTheReport)
{
    plugIn("Reval", vemo::test::RevaluationBuilder);
    plugIn("Holdings", vemo::test::RevaluationBuilder);
    start();
    ASSERT_TRUE(vemo::test::showActive(main.get()));
    // No price list at all: the chooser says so twice, then the question; No ends the report,
    // and the keyboard is back in the main window (it once went nowhere as the choosers closed).
    env.prompter.answers = {MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::No};
    command("mnuReval");
    settle();
    EXPECT_EQ(env.prompter.messages().size(), 3);
    EXPECT_FALSE(main->isWindowLoaded(Win::Status));
    EXPECT_TRUE(main->mainMenusEnabled());
    EXPECT_FALSE(env.app.report.RepReval);
    EXPECT_EQ(QApplication::activeWindow(), main.get());
}

TEST_F(InMain, TheTransactionReportOpensThroughTheChooser)
{
    registerPositionReportBuilder(registry, positions, "TransRep",
                                  {.build = [](PositionReport& r) { r.SS1.setText(1, 1, "x"); }});
    start();
    command("mnuTR");
    auto* fy = loaded<FinYear>(Win::FinYear);
    ASSERT_NE(fy, nullptr);
    EXPECT_EQ(fy->windowTitle(), "Transaction Report - All Transactions");
    fy->Check1[1]->click();
    fy->Text1->setText("1/7/03");
    fy->Text2->setText("30/6/04");
    fy->Command1->click();
    settle();
    EXPECT_FALSE(main->isWindowLoaded(Win::FinYear));
    EXPECT_TRUE(main->isWindowLoaded(Win::COStatus));
    EXPECT_EQ(env.app.report.RangeFrom, "20030701");
    EXPECT_EQ(env.app.report.RangeTo, "20040630");
    EXPECT_FALSE(main->mainMenusEnabled());
}

TEST_F(InMain, TheClassicStatusIsBuiltFromTheReportsMenu)
{
    registerClassicStatusReport(registry, builders);
    App& app = env.app;
    app.pf.OptFile = "DORI3.OPT";
    using namespace vemo::testing;
    writeRecords(app.settings.DataPath + "DORI3.EQY", std::vector{sale("AAA", "20031001", "80"), sale("BBB", "20050101", "5")});
    writeRecords(app.settings.DataPath + "DORI3.OPT", std::vector<OptRecord>{});
    writeRecords(app.settings.DataPath + "DORI3.DIV", std::vector{dividend("BHP", "20031010", "70")});
    Status* st = classicStatusFor2003();
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->windowTitle(), " PORTFOLIO STATUS - 1/7/03 to 30/6/04");
    const Sheet& s = st->grid()->sheet();
    EXPECT_EQ(s.textRC(3, 1), "AAA");
    EXPECT_EQ(s.textRC(5, 2), "TOTALS:");
    EXPECT_EQ(s.textRC(5, 13), "80.00 ");
    EXPECT_EQ(s.textRC(6, 1), "DIVIDENDS");  // no option section for an empty option file
    EXPECT_TRUE(env.prompter.messages().isEmpty());
    EXPECT_EQ(st->report().build.DivGraphCount, 1);
    st->psExit_Click();
    settle();
    EXPECT_TRUE(main->mainMenusEnabled());
}

TEST_F(InMain, PerformanceAndIncomeOpenFromTheirCommands)
{
    registerPerformanceReports(registry, builders);
    vemo::test::writePortfolio(env.app.settings.DataPath, env.app.settings.ValuesPath, "3");
    env.app.pf.DepFile = "DORI3.DEP";
    start();

    vemo::test::choose({"01JUL03", "31MAR04"});
    command("mnuPFPeform");
    auto* st = loaded<Status>(Win::Status);
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->grid()->sheet().textRC(4, 1), "BBB");  // bought in the period, after the others
    EXPECT_FALSE(main->mainMenusEnabled());
    st->psExit_Click();
    settle();
    EXPECT_TRUE(main->mainMenusEnabled());

    command("mnuPortInc");
    auto* fy = loaded<FinYear>(Win::FinYear);
    ASSERT_NE(fy, nullptr);
    fy->Command1->click();  // all transactions
    settle();
    st = loaded<Status>(Win::Status);
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->windowTitle(), " PORTFOLIO INCOME - All Transactions");
    EXPECT_EQ(st->grid()->sheet().textRC(8, 1), "CCC");
    st->psExit_Click();
    settle();
    EXPECT_TRUE(main->mainMenusEnabled());
}

TEST_F(InMain, TheHoldingsAndRevaluationCommandsBuildTheirReports)
{
    registerHoldingsReports(registry, builders);
    vemo::testing::writeRecords(env.app.settings.DataPath + "DORI3.EQY",
                                std::vector<EqyRecord>{vemo::testing::eqyRow("AAA", "20040106", "B", 100, 100, 450, 4.5f)});
    env.app.settings.PriceFmtNeg = SetPriceFormats(false).PriceFmtNeg;
    env.app.report.RepDate = "1/7/04";
    env.app.pf.OptFile = "DORI3.OPT";
    env.app.pf.DepFile = "DORI3.DEP";
    start();
    command("mnHld");
    auto* st = loaded<Status>(Win::Status);
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->windowTitle(), "Current Holdings Report @ 1/7/04");
    EXPECT_EQ(st->grid()->sheet().textRC(2, 8), "450.00 ");
    EXPECT_EQ(st->grid()->sheet().textRC(9, 2), "Overall");
    EXPECT_FALSE(main->mainMenusEnabled());
    st->psExit_Click();
    settle();
    EXPECT_TRUE(main->mainMenusEnabled());

    const QString values = env.app.settings.ValuesPath;
    for (const char* list : {"05JAN04.mv", "30JUN04.mv"}) {
        QFile f(values + QString::fromLatin1(list));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("AAA,5.00\r\n");
    }
    vemo::test::Choosers choosers;
    choosers.answer({"05JAN04", "30JUN04"});
    command("mnuReval");
    settle();
    st = loaded<Status>(Win::Status);
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->grid()->sheet().textRC(2, 9), "** 4.500 ");
    EXPECT_EQ(st->grid()->sheet().textRC(2, 13), "50.00 ");
    EXPECT_EQ(st->grid()->sheet().textRC(5, 2), "TOTALS:");
    st->psExit_Click();
    settle();
    EXPECT_TRUE(main->mainMenusEnabled());
    EXPECT_TRUE(env.prompter.messages().isEmpty());
}

// Shown, a graph lay over the grid, which stayed shown under it: Tab took the keyboard from
// the graph into the grid the user could not see, moved it there from cell to cell and never
// brought it back. Typed key by key: the graphs and their switch, the report again, and
// Escape from a graph closing the report as before.
TEST_F(InMain, TabFromTheGraphsWentIntoTheGridUnderThem)
{
    using vemo::test::pressAtFocus;
    plugIn("PStatusClsc", vemo::test::ClassicStatusBuilder);
    start();
    command("mnuPFS");
    ASSERT_TRUE(pressAtFocus(Qt::Key_Return));  // the chooser's OK: all transactions
    auto* st = loaded<Status>(Win::Status);
    ASSERT_NE(st, nullptr);
    // The window manager gives the main window the keyboard back as the chooser goes.
    ASSERT_TRUE(vemo::test::showActive(main.get()));
    ASSERT_EQ(QApplication::focusWidget(), st->grid());
    const QModelIndex cell = st->grid()->currentIndex();
    ASSERT_TRUE(pressAtFocus(Qt::Key_S, Qt::AltModifier));  // Show Graph: the dividends first
    ASSERT_TRUE(st->graph(1)->isVisible());
    EXPECT_FALSE(st->grid()->isVisible());
    EXPECT_TRUE(vemo::test::keepsTheKeyboardThroughTabs(st->graph(1)));
    ASSERT_TRUE(pressAtFocus(Qt::Key_Return));  // the sales
    ASSERT_TRUE(st->graph(0)->isVisible());
    EXPECT_FALSE(st->grid()->isVisible());
    EXPECT_TRUE(vemo::test::keepsTheKeyboardThroughTabs(st->graph(0)));

    ASSERT_TRUE(pressAtFocus(Qt::Key_S, Qt::AltModifier));  // Show Report
    EXPECT_TRUE(st->grid()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), st->grid());
    EXPECT_EQ(st->grid()->currentIndex(), cell);  // where it was before the graphs
    ASSERT_TRUE(pressAtFocus(Qt::Key_S, Qt::AltModifier));
    ASSERT_TRUE(pressAtFocus(Qt::Key_Escape));
    EXPECT_FALSE(main->isWindowLoaded(Win::Status));
    EXPECT_TRUE(main->mainMenusEnabled());
}

// The period reports mark what a build left out through the same step as the position reports:
// the classic status with its dividends file behind a link into a synced folder not mounted said
// so as it opened, and then showed its totals as if there had been no dividends. Its grid names
// the file and the folder, the dividends' total is not read and says it leaves the file out (the
// sales, read whole, are not marked), and a rebuild in the window once the folder is back drops
// the marks.
TEST_F(InMain, ThePeriodReportMarksTheFileItLeavesOutUntilTheFolderIsBack)
{
    registerClassicStatusReport(registry, builders);
    App& app = env.app;
    app.pf.OptFile = "DORI3.OPT";
    using namespace vemo::testing;
    const QString data = app.settings.DataPath;
    const QString sync = env.dir.path() + "/Sync/vemo";
    writeRecords(data + "DORI3.EQY", std::vector{sale("AAA", "20031001", "80")});
    writeRecords(data + "DORI3.OPT", std::vector<OptRecord>{});
    ASSERT_TRUE(QFile::link(sync + "/DORI3.DIV", data + "DORI3.DIV"));
    Status* st = classicStatusFor2003();
    ASSERT_NE(st, nullptr);
    ASSERT_EQ(env.prompter.messages().size(), 1) << env.prompter.messages().join("\n---\n").toStdString();
    EXPECT_TRUE(env.prompter.messages()[0].startsWith("Left out, as it cannot be read now: "));
    EXPECT_TRUE(env.prompter.shown[0].detail.startsWith("Files left out:\n" + data + "DORI3.DIV\n"));
    auto marks = [](const Sheet& s) {
        QStringList out;
        for (int r = 1; r <= s.maxRow(); ++r)
            for (int c = 1; c <= s.maxCol(); ++c)
                if (s.isNoteRow(r) ? c == 1 : s.textRC(r, c).contains("left out"))
                    out << s.textRC(r, c);
        return out;
    };
    const QStringList marked = {"1 file left out of the total above",  // under the dividends' TOTALS:
                                "Left out, as it cannot be read now (neither shown nor counted in any total):",
                                QDir::toNativeSeparators(data + "DORI3.DIV"), "Folder that cannot be reached:",
                                QDir::toNativeSeparators(sync)};
    EXPECT_EQ(marks(st->grid()->sheet()), marked);
    {
        const Sheet& s = st->grid()->sheet();
        QStringList totals;  // the figures of each TOTALS: row
        for (int r = 1; r <= s.maxRow(); ++r)
            if (s.textRC(r, 2) == "TOTALS:")
                totals << QStringList{s.textRC(r, 3), s.textRC(r, 7), s.textRC(r, 13)}.join('|');
        // The sales' proceeds and gain; the dividends received and withheld, not known. The
        // sixth extended amount is unnamed: its column has no heading and says nothing.
        EXPECT_EQ(totals, (QStringList{"|1000.00 |80.00 ", "not read|not read|"}));
    }
    const int notes = st->grid()->sheet().maxRow() - 3;  // the first of four
    ASSERT_TRUE(st->grid()->sheet().isNoteRow(notes));
    EXPECT_EQ(st->grid()->columnSpan(notes - 1, 0), st->grid()->sheet().maxCol());  // shown across the grid

    // Rebuilt while the folder stays away: marked the same, told no more.
    vemo::test::onNextDialog<ReportFormDialog>([](ReportFormDialog& d) { d.close(); });
    st->psRepFmt_Click();
    EXPECT_EQ(marks(st->grid()->sheet()), marked);
    EXPECT_EQ(env.prompter.messages().size(), 1);

    // The folder back: the dividends counted, nothing marked.
    ASSERT_TRUE(QDir().mkpath(sync));
    writeRecords(sync + "/DORI3.DIV", std::vector{dividend("BHP", "20031010", "70")});
    vemo::test::onNextDialog<ReportFormDialog>([](ReportFormDialog& d) { d.close(); });
    st->psRepFmt_Click();
    const Sheet& s = st->grid()->sheet();
    EXPECT_TRUE(marks(s).isEmpty());
    EXPECT_EQ(s.textRC(6, 1), "DIVIDENDS");
    EXPECT_EQ(st->grid()->columnSpan(s.maxRow() - 1, 0), 1);
    EXPECT_EQ(env.prompter.messages().size(), 1);
    st->psExit_Click();
    settle();
}
