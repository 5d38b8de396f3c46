// The performance and income reports in the period-report window: opened with the real
// builders plugged in by key, in the window alone and through the main window's commands.
#include "reports/ui/PerformanceWindows.h"
#include "reports/ui/FinYearDialog.h"
#include "reports/ui/PeriodReportWindows.h"
#include "reports/ui/StatusWindow.h"
#include "reports/ReportFixture.h"
#include "marketvalues/ui/MVSelDialog.h"
#include "marketvalues/ui/MarketValueWindows.h"
#include "print/ui/PrintWindows.h"
#include "print/ui/ReportFormDialog.h"
#include "portfolio/Records.h"
#include "shell/MainWindow.h"
#include "shell/ShellWindows.h"
#include "core/WindowNames.h"
#include "widgets/SheetView.h"
#include "widgets/WindowRegistry.h"
#include "support/GridTyping.h"
#include "support/QStringPrint.h"
#include "support/RecordFixtures.h"
#include "support/SettingsEnv.h"
#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <deque>
#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::test;
using vemo::testing::eqyRow;

namespace {

// Picks the price lists in turn in the choosers the window opens.
void choose(std::deque<QString> picks)
{
    if (picks.empty())
        return;
    onNextDialog<MVSel>([picks](MVSel& d) mutable {
        const QString pick = picks.front();
        picks.pop_front();
        choose(picks);
        for (int i = 0; i < d.List2->count(); ++i)
            if (d.List2->item(i)->text().trimmed() == pick)
                d.List2->setCurrentRow(i);
        d.Command1->click();
    });
}

int barsOf(QChartView* view)
{
    auto* series = qobject_cast<QBarSeries*>(view->chart()->series().value(0));
    return series && !series->barSets().isEmpty() ? int(series->barSets()[0]->count()) : 0;
}

DivRecord dividend(const char* code, const char* date, double franked)
{
    DivRecord r;
    r.Code = QString::fromLatin1(code);
    r.TranDate = QString::fromLatin1(date);
    r.TranType = QStringLiteral("D");
    r.Franked = Money::fromDoubleOrZero(franked);
    return r;
}

DepRecord deposit(const char* code, const char* date, double interest)
{
    DepRecord r;
    r.Code = QString::fromLatin1(code);
    r.TranDate = QString::fromLatin1(date);
    r.IntReceived = Money::fromDoubleOrZero(interest);
    return r;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The portfolio of both reports: three codes traded, two dividends, a deposit.
void writePortfolio(const QString& data, const QString& values)
{
    writeFile(data + "DORI12.EQY", vemo::testing::recordBytes(std::vector<EqyRecord>{
                                  eqyRow("AAA", "20020101", "B", 1000, 1000, 4000),
                                  eqyRow("BBB", "20031101", "B", 500, 500, 5000),
                                  eqyRow("CCC", "20020101", "B", 1000, 1000, 4500),
                              }));
    writeFile(data + "DORI12.DIV", vemo::testing::recordBytes(std::vector<DivRecord>{
                                       dividend("AAA", "20030815", 70), dividend("CCC", "20031015", 40)}));
    writeFile(data + "DORI12.DEP", vemo::testing::recordBytes(std::vector<DepRecord>{deposit("TD1", "20030901", 25)}));
    writeFile(values + "01JUL03.mv", "AAA,5\r\nCCC,5\r\n");
    writeFile(values + "31MAR04.mv", "AAA,6\r\nBBB,12\r\nCCC,4\r\n");
}

struct PerformanceWindow : ::testing::Test, ReportApp {
    PeriodReportBuilders builders;
    WindowRegistry registry;

    PerformanceWindow()
    {
        app.pf.EqyFile = "DORI12.EQY";
        app.pf.DivFile = "DORI12.DIV";
        app.pf.DepFile = "DORI12.DEP";
        registerPerformanceReports(registry, builders);
    }
    std::unique_ptr<Status> open()
    {
        auto w = std::make_unique<Status>(app, builders);
        w->show();
        settle();
        return w;
    }
};

} // namespace

TEST_F(PerformanceWindow, PerformanceBetweenTheTwoListsChosen)
{
    writePortfolio(app.settings.DataPath, values);
    report("Perform", false, true);
    choose({"01JUL03", "31MAR04"});
    auto w = open();
    EXPECT_EQ(w->windowTitle(), " PORTFOLIO PERFORMANCE REPORT - All Transactions");
    EXPECT_EQ(app.hand.HelpID, "725");
    const Sheet& s = w->grid()->sheet();
    EXPECT_EQ(s.colText(5), "Value\n1/7/03");
    EXPECT_EQ(s.colText(9), "Price\n31/3/04");
    EXPECT_EQ(s.textRC(1, 1), "Holdings");
    EXPECT_EQ(s.textRC(2, 1), "AAA");
    EXPECT_EQ(s.textRC(3, 11), "-1000.00");  // CCC: 1000 x 4 - 1000 x 5
    EXPECT_EQ(s.textRC(4, 1), "BBB");
    EXPECT_EQ(s.textRC(4, 12), "20.0%");
    EXPECT_EQ(s.textRC(6, 2), "Totals");
    EXPECT_EQ(s.textRC(6, 11), "1000.00");
    // Codes centred, names to the left, figures to the right.
    EXPECT_EQ(s.style(2, 1).hAlign, HAlign::Center);
    EXPECT_EQ(s.style(2, 2).hAlign, HAlign::Left);
    EXPECT_EQ(s.style(6, 11).hAlign, HAlign::Right);
    // The headings in the Column Headings font.
    const QFont heading = w->grid()->model()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>();
    EXPECT_EQ(heading.family(), app.repStyle.RepFonts[ReportElement::ColumnHeadings].name);
    EXPECT_EQ(heading.bold(), app.repStyle.RepFonts[ReportElement::ColumnHeadings].bold);

    w->psGraph_Click();
    EXPECT_TRUE(w->graph(0)->isVisible());
    EXPECT_EQ(w->graph(0)->chart()->title(), " Portfolio Performance 1/7/03 - 31/3/04");
    EXPECT_EQ(barsOf(w->graph(0)), 3);
}

TEST_F(PerformanceWindow, NoTradesAreToldOnceAndNotAgainOnReportFormat)
{
    report("Perform", false, true);
    writeValues("01JUL03.mv", "AAA,5\r\n");
    writeValues("31MAR04.mv", "AAA,6\r\n");
    choose({"01JUL03", "31MAR04"});
    auto w = open();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0], "No trading data in file " + app.settings.DataPath + "DORI12.EQY");
    onNextDialog<ReportFormDialog>([](ReportFormDialog& d) { d.close(); });
    w->psRepFmt_Click();
    EXPECT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(w->grid()->sheet().textRC(3, 2), "Totals");
}

TEST_F(PerformanceWindow, IncomeOfAPeriod)
{
    writePortfolio(app.settings.DataPath, values);
    report("PFIncome");
    period("20030701", "20030930");
    auto w = open();
    EXPECT_EQ(w->windowTitle(), " PORTFOLIO INCOME - 1/7/03 to 30/9/03");
    EXPECT_EQ(app.hand.HelpID, "727");
    const Sheet& s = w->grid()->sheet();
    EXPECT_EQ(s.textRC(5, 1), "AAA");
    EXPECT_EQ(s.textRC(8, 2), "Dividends");  // CCC's dividend lies after the period
    EXPECT_EQ(s.textRC(10, 1), "Term Deposits");
    EXPECT_EQ(s.textRC(18, 2), "Income");
    EXPECT_EQ(s.textRC(18, 10), "95.00 ");
    EXPECT_EQ(s.frozenRows(), 3);
    // The deposit headings centred, the deposit rows as the dividend rows.
    EXPECT_EQ(s.style(11, 2).hAlign, HAlign::Center);
    EXPECT_EQ(s.style(14, 2).hAlign, HAlign::Left);
    EXPECT_EQ(s.style(14, 10).hAlign, HAlign::Right);
    for (int c = 1; c <= s.maxCol(); ++c)
        EXPECT_TRUE(s.colText(c).isEmpty());

    // The income graph: the dividend code and the deposit.
    w->psGraph_Click();
    EXPECT_TRUE(w->graph(1)->isVisible());
    EXPECT_EQ(barsOf(w->graph(1)), 2);
}

namespace {

struct PerformanceInMain : ::testing::Test {
    SettingsEnv env;
    PeriodReportBuilders builders;
    WindowRegistry registry;
    std::unique_ptr<Main> main;

    PerformanceInMain()
    {
        env.settleApp(env.dir.path() + "/home/vemowin/");
        App& app = env.app;
        app.pf.PFNum = "12";
        app.pf.PFName = "Growth";
        app.pf.EqyFile = "DORI12.EQY";
        app.pf.DivFile = "DORI12.DIV";
        app.pf.DepFile = "DORI12.DEP";
        app.today = [] { return QDate(2004, 6, 30); };
        app.shell = nullptr;
        registerShellWindows(registry);
        registerPrintWindows(registry);
        registerMarketValueWindows(registry);
        registerPeriodReportWindows(registry, builders);
        registerPerformanceReports(registry, builders);
    }
    ~PerformanceInMain() override { main.reset(); }
    void start()
    {
        main = std::make_unique<Main>(env.app, registry);
        main->show();
        main->MDIForm_Activate();
        settle();
    }
    void command(const char* name)
    {
        QAction* a = main->menuAction(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
        settle();
    }
};

} // namespace

TEST_F(PerformanceInMain, BothCommandsOpenTheirReports)
{
    writePortfolio(env.app.settings.DataPath, env.app.settings.ValuesPath);
    start();

    choose({"01JUL03", "31MAR04"});
    command("mnuPFPeform");
    auto* st = qobject_cast<Status*>(main->loadedWindow(Win::Status));
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->grid()->sheet().textRC(4, 1), "BBB");
    EXPECT_FALSE(main->mainMenusEnabled());
    st->psExit_Click();
    settle();
    EXPECT_TRUE(main->mainMenusEnabled());

    command("mnuPortInc");
    auto* fy = qobject_cast<FinYear*>(main->loadedWindow(Win::FinYear));
    ASSERT_NE(fy, nullptr);
    fy->Command1->click();  // all transactions
    settle();
    st = qobject_cast<Status*>(main->loadedWindow(Win::Status));
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->windowTitle(), " PORTFOLIO INCOME - All Transactions");
    EXPECT_EQ(st->grid()->sheet().textRC(8, 1), "CCC");
    st->psExit_Click();
    settle();
    EXPECT_TRUE(main->mainMenusEnabled());
}
