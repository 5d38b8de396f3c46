// The holdings and revaluation reports in the period-report window: plugged in by key, the
// caption each builds, the rows, the graph, the no-data message once per window and the
// Report Format rebuild.
#include "reports/ui/HoldingsWindows.h"
#include "reports/ui/PriceListChoosers.h"
#include "reports/ui/StatusWindow.h"
#include "reports/ReportFixture.h"
#include "print/PrintDevice.h"
#include "print/ui/ReportFormDialog.h"
#include "reports/ui/PrintedStatusReport.h"
#include "portfolio/Records.h"
#include "core/Format.h"
#include "core/WindowNames.h"
#include "widgets/SheetView.h"
#include "widgets/WindowRegistry.h"
#include "support/RecordFixtures.h"
#include <QAction>
#include <QChartView>
#include <QHeaderView>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::test;

namespace {

struct HoldingsWindowTest : ::testing::Test, ReportApp {
    PeriodReportBuilders builders;
    WindowRegistry registry;

    HoldingsWindowTest()
    {
        registerHoldingsReports(registry, builders);
        app.pf.EqyFile = QStringLiteral("DORI12.EQY");
        app.pf.OptFile = QStringLiteral("DORI12.OPT");
        app.pf.DepFile = QStringLiteral("DORI12.DEP");
        app.settings.PriceFmtNeg = SetPriceFormats(false).PriceFmtNeg;
        app.print.OpenDevice = [this] { return PrintDevice::pdf(dir.file(QStringLiteral("print.pdf"))); };
    }
    PdfDoc print(Status& w) { return printStatusReport(w, dir.file(QStringLiteral("print.pdf"))); }
    void writeTrades(const std::vector<EqyRecord>& recs) const
    {
        vemo::testing::writeRecords(app.settings.DataPath + app.pf.EqyFile, recs);
    }
    std::unique_ptr<Status> open()
    {
        auto w = std::make_unique<Status>(app, builders);
        w->show();
        settle();
        return w;
    }
};

EqyRecord bought(const char* code, const char* date, int units, const char* cost, float ave)
{
    EqyRecord r = vemo::testing::eqyRow(code, date, "B", units, units, Val(QString::fromLatin1(cost)), ave);
    r.UnitPrice = ave;
    return r;
}

} // namespace

TEST_F(HoldingsWindowTest, HoldingsAreListedAtCostUnderTheirOwnCaption)
{
    EXPECT_TRUE(registry.hasAll({Win::ShowCurrHold}));
    writeTrades({bought("AAA", "20030101", 100, "450", 4.5f), bought("BBB", "20030201", 10, "1000", 100)});
    report("Holdings", false, false, true);
    app.report.RepDate.clear();
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "Current Holdings Report @ 30/6/04");
    EXPECT_EQ(w->report().ReportCaption, w->windowTitle());
    EXPECT_EQ(app.hand.HelpID, "720");
    const Sheet& s = w->grid()->sheet();
    EXPECT_EQ(s.textRC(1, 1), "Equities");
    EXPECT_EQ(s.textRC(2, 8), "450.00 ");
    EXPECT_EQ(s.textRC(8, 2), "EQUITIES:");
    EXPECT_EQ(s.textRC(12, 2), "Overall");
    EXPECT_EQ(s.textRC(12, 8), "1450.00 ");
    EXPECT_EQ(w->grid()->model()->headerData(5, Qt::Horizontal).toString(), "Unit\nPrice");
    EXPECT_EQ(w->report().build.GraphCount, 2);
    EXPECT_TRUE(prompter.messages().isEmpty());

    w->psGraph_Click();
    EXPECT_TRUE(w->graph(0)->isVisible());
    EXPECT_EQ(w->graph(0)->chart()->title(), "Portfolio Holdings @ Cost");
}

TEST_F(HoldingsWindowTest, AnEmptyFileIsToldOnceInAWindowAndReportFormatRebuildsTheSameRows)
{
    writeTrades({});
    report("Holdings", false, false, true);
    auto w = open();
    const QString told = "No trading data in file " + app.settings.DataPath + "DORI12.EQY";
    EXPECT_EQ(prompter.messages().count(told), 1);
    const Sheet& s = w->grid()->sheet();
    EXPECT_EQ(s.textRC(6, 2), "Overall");
    const int doubled = s.rowHeight(6);
    EXPECT_GT(doubled, 0);

    onNextDialog<ReportFormDialog>([](ReportFormDialog& d) { d.reject(); });
    w->psRepFmt_Click();
    settle();
    EXPECT_EQ(prompter.messages().count(told), 1);
    EXPECT_EQ(s.textRC(6, 2), "Overall");
    EXPECT_EQ(s.maxRow(), 6);
    EXPECT_EQ(s.rowHeight(6), doubled);  // raised again, as the first build raised it
}

TEST_F(HoldingsWindowTest, RevaluationValuesTheParcelsAtTheTwoChosenLists)
{
    writeValues("05JAN04.mv", "AAA,4.00\r\n");
    writeValues("30JUN04.mv", "AAA,5.00\r\n");
    writeTrades({bought("AAA", "20040106", 100, "450", 4.5f)});
    report("Reval", true);
    app.hand.ModeCode = 5;
    Choosers choosers;
    choosers.answer({"05JAN04", "30JUN04"});
    auto w = open();
    EXPECT_EQ(w->windowTitle(), " PORTFOLIO REVALUATION REPORT      ** Denotes holding aquired since 5/1/04");
    EXPECT_EQ(app.hand.HelpID, "740");
    const Sheet& s = w->grid()->sheet();
    EXPECT_EQ(s.textRC(2, 9), "** 4.500 ");
    EXPECT_EQ(s.textRC(2, 13), "50.00 ");
    EXPECT_EQ(s.textRC(5, 2), "TOTALS:");
    EXPECT_EQ(s.colText(11), "Unit $\n30/6/04");
    w->psGraph_Click();
    EXPECT_EQ(w->graph(0)->chart()->title(), " Portfolio Revaluation 5/1/04 - 30/6/04");
}

TEST_F(HoldingsWindowTest, BothReportsPrintTheirRowsAndTotals)
{
    writeTrades({bought("AAA", "20040106", 100, "450", 4.5f)});
    report("Holdings", false, false, true);
    auto w = open();
    const PdfDoc holdings = print(*w);
    ASSERT_TRUE(holdings.error.isEmpty()) << holdings.error.toStdString();
    ASSERT_EQ(holdings.pages.size(), 1u);
    EXPECT_EQ(holdings.pages[0].count("EQUITIES:"), 1);
    EXPECT_EQ(holdings.pages[0].count("Overall"), 1);
    EXPECT_EQ(holdings.pages[0].count("450.00"), 4);  // parcel, security, equities and overall
    w.reset();

    writeValues("05JAN04.mv", "AAA,4.00\r\n");
    writeValues("30JUN04.mv", "AAA,5.00\r\n");
    report("Reval", true);
    Choosers choosers;
    choosers.answer({"05JAN04", "30JUN04"});
    w = open();
    const PdfDoc reval = print(*w);
    ASSERT_EQ(reval.pages.size(), 1u);
    EXPECT_EQ(reval.pages[0].count("TOTALS:"), 1);
    EXPECT_EQ(reval.pages[0].count("aquired"), 1);  // the footnote under the title
    EXPECT_EQ(reval.pages[0].count("500.00"), 3);
}
