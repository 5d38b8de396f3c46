// The performance and income reports in the period-report window: opened with the real
// builders plugged in by key, and printed.
#include "reports/ui/PerformanceWindows.h"
#include "reports/ui/StatusWindow.h"
#include "reports/ReportFixture.h"
#include "reports/ui/PerformancePortfolio.h"
#include "reports/ui/PrintedStatusReport.h"
#include "print/PrintDevice.h"
#include "print/ui/ReportFormDialog.h"
#include "widgets/SheetView.h"
#include "widgets/WindowRegistry.h"
#include "support/GridTyping.h"
#include "support/QStringPrint.h"
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::test;

namespace {

// Opens the performance and income reports in a status window and checks their grids, graphs and
// printed pages. Each test first writes its data files and sets the report, with its period or
// price-list picks, and only then calls open(), which builds the window from that shared state.
// Printing goes to a PDF that is read back as words. The bar count is taken from the first set of
// the chart's first series, and is 0 when there is none.
int barCountOf(QChartView* view)
{
    // value(0) yields null for a chart without series, and the cast passes null on, so an empty
    // chart reaches the check below instead of failing here.
    auto* series = qobject_cast<QBarSeries*>(view->chart()->series().value(0));
    return series && !series->barSets().isEmpty() ? int(series->barSets()[0]->count()) : 0;
}

struct PerformanceWindow : ::testing::Test, ReportApp {
    PeriodReportBuilders builders;
    WindowRegistry registry;

    // The 12 in the file names must match the portfolio number the tests give writePortfolio, or
    // the reports would look for other files than those written.
    PerformanceWindow()
    {
        app.pf.EqyFile = "DORI12.EQY";
        app.pf.DivFile = "DORI12.DIV";
        app.pf.DepFile = "DORI12.DEP";
        registerPerformanceReports(registry, builders);
        // Runs when a print starts, not here; the path must stay the one print() reads back.
        app.print.OpenDevice = [this] { return PrintDevice::pdf(dir.file(QStringLiteral("print.pdf"))); };
    }
    PdfDoc print(Status& w) { return printStatusReport(w, dir.file(QStringLiteral("print.pdf"))); }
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
    writePortfolio(app.settings.DataPath, values, "12");
    report("Perform", false, true);
    // Queued before open(), since the choosers come up while the window opens: the first pick is
    // the start of the period, the second its end.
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
    // Bought within the period, BBB comes after AAA and CCC, which were held from the start.
    EXPECT_EQ(s.textRC(4, 1), "BBB");
    // 500 x 12 = 6000 against the 5000 paid: a gain of 1000, or 20%.
    EXPECT_EQ(s.textRC(4, 12), "20.0%");
    EXPECT_EQ(s.textRC(6, 2), "Totals");
    // AAA gains 1000, CCC loses 1000 and BBB gains 1000.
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
    EXPECT_EQ(barCountOf(w->graph(0)), 3);
}

// Only the price lists are written, so the build finds no trades; the rebuild after the format
// dialog must keep the totals row without repeating the message.
TEST_F(PerformanceWindow, NoTradesAreToldOnceAndNotAgainOnReportFormat)
{
    report("Perform", false, true);
    writeValues("01JUL03.mv", "AAA,5\r\n");
    writeValues("31MAR04.mv", "AAA,6\r\n");
    choose({"01JUL03", "31MAR04"});
    auto w = open();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0], "No trading data in file " + app.settings.DataPath + "DORI12.EQY");
    // The handler has to be waiting before the click that brings up the dialog.
    onNextDialog<ReportFormDialog>([](ReportFormDialog& d) { d.close(); });
    w->psRepFmt_Click();
    EXPECT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(w->grid()->sheet().textRC(3, 2), "Totals");
}

TEST_F(PerformanceWindow, IncomeOfAPeriod)
{
    writePortfolio(app.settings.DataPath, values, "12");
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
    // AAA's dividend of 70 and the deposit's interest of 25; CCC's 40 is not counted.
    EXPECT_EQ(s.textRC(18, 10), "95.00 ");
    EXPECT_EQ(s.frozenRows(), 3);
    // The deposit headings centred, the deposit rows as the dividend rows.
    EXPECT_EQ(s.style(11, 2).hAlign, HAlign::Center);
    EXPECT_EQ(s.style(14, 2).hAlign, HAlign::Left);
    EXPECT_EQ(s.style(14, 10).hAlign, HAlign::Right);
    // The grid's own column headings stay blank, as this report carries its headings in rows.
    for (int c = 1; c <= s.maxCol(); ++c)
        EXPECT_TRUE(s.colText(c).isEmpty());

    // The income graph: the dividend code and the deposit.
    w->psGraph_Click();
    EXPECT_TRUE(w->graph(1)->isVisible());
    EXPECT_EQ(barCountOf(w->graph(1)), 2);
}

TEST_F(PerformanceWindow, BothReportsPrintTheirRowsAndTotals)
{
    writePortfolio(app.settings.DataPath, values, "12");
    report("Perform", false, true);
    choose({"01JUL03", "31MAR04"});
    auto w = open();
    const PdfDoc perform = print(*w);
    ASSERT_TRUE(perform.error.isEmpty()) << perform.error.toStdString();
    ASSERT_EQ(perform.pages.size(), 1u);
    EXPECT_EQ(perform.pages[0].count("Holdings"), 1);
    EXPECT_EQ(perform.pages[0].count("Totals"), 1);
    // CCC's loss; 6000 + 6000 + 4000 at the end.
    EXPECT_EQ(perform.pages[0].count("-1000.00"), 1);
    // The 10000 is AAA and CCC at 5 on 1/7/03, the 5000 what BBB cost.
    EXPECT_EQ(perform.pages[0].lineOf("Totals").last(), "6.7%");  // 1000 / (10000 + 5000)
    EXPECT_EQ(perform.pages[0].count("16000.00"), 1);
    // Destroys the first window before the shared report state changes; assigning straight from
    // open() would build the second while the first still existed.
    w.reset();

    report("PFIncome");
    period("20030701", "20030930");
    w = open();
    const PdfDoc income = print(*w);
    ASSERT_TRUE(income.error.isEmpty()) << income.error.toStdString();
    ASSERT_EQ(income.pages.size(), 1u);
    EXPECT_EQ(income.pages[0].count("Dividends"), 2);  // the section's title and its total
    EXPECT_EQ(income.pages[0].count("Deposits"), 2);
    EXPECT_EQ(income.pages[0].lineOf("95.00"), QStringList({"Total", "Income", "95.00"}));
}
