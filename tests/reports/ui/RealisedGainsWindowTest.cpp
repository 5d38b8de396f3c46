// The realised gains report in the period-report window: plugged in by key, its rows, graph
// and no-data message once for one window.
#include "reports/ui/CapitalGainsWindows.h"
#include "reports/ui/StatusWindow.h"
#include "reports/ReportFixture.h"
#include "portfolio/Records.h"
#include "core/Format.h"
#include "core/WindowNames.h"
#include "widgets/SheetView.h"
#include "print/ui/ReportFormDialog.h"
#include "widgets/WindowRegistry.h"
#include "support/ChartBars.h"
#include "support/GridTyping.h"
#include "support/RecordFixtures.h"
#include "support/ShownWindow.h"
#include <gtest/gtest.h>

using namespace vemo;

namespace {

// Runs the period-report window with the capital gains builders over sales written to a file in
// the fixture's data path. The constructor registers the reports and names the equity file, so a
// test writes its sales, sets the report key and, where dates matter, the period, and only then
// calls open(). The window then reads what was set up, and the tests compare its sheet, its graphs
// and the messages the prompter kept.
struct RealisedGainsWindowTest : ::testing::Test, ReportApp {
    PositionReportBuilders positionBuilders;
    PeriodReportBuilders builders;
    WindowRegistry registry;

    RealisedGainsWindowTest()
    {
        registerCapitalGainsReports(registry, positionBuilders, builders);
        app.pf.EqyFile = QStringLiteral("DORI12.EQY");
    }
    void writeSales(const std::vector<EqyRecord>& recs) const
    {
        vemo::testing::writeRecords(app.settings.DataPath + app.pf.EqyFile, recs);
    }
    std::unique_ptr<Status> open()
    {
        auto w = std::make_unique<Status>(app, builders);
        w->show();
        vemo::test::settle();
        return w;
    }
};

EqyRecord sold(const char* code, const char* date, const char* gain)
{
    // Code, date and gain are the only things that differ between sales; the units stay at 100, so
    // a wrong total points to the gains or the dates.
    EqyRecord r = vemo::testing::eqy(code, date, "S", 1, "20000101");
    r.Units = Money::fromInt(100);
    r.Gain = ValMoney(QString::fromLatin1(gain));
    return r;
}

TEST_F(RealisedGainsWindowTest, TheSalesOfThePeriodAreListedWithTheirTotalsAndGraph)
{
    EXPECT_TRUE(registry.hasAll({Win::ShowRealCapGain}));
    // The period set below ends on 30 June 2004, and the last sale is dated one day later. Its 99
    // must stay out: 120 - 20 gives the 100.00 expected, where counting it would give 199.00.
    writeSales({sold("AAA", "20030801", "120"), sold("BBB", "20040301", "-20"), sold("AAA", "20040701", "99")});
    report(QStringLiteral("RealCG"));
    period(QStringLiteral("20030701"), QStringLiteral("20040630"));
    auto w = open();
    const Sheet& s = w->grid()->sheet();
    EXPECT_EQ(s.textRC(4, 1), "AAA");
    EXPECT_EQ(s.textRC(5, 13), "(20.00)");
    // Sales start on row 4, so two of them fill rows 4 and 5 and the totals come on row 6.
    EXPECT_EQ(s.textRC(6, 2), "TOTALS:");
    EXPECT_EQ(s.textRC(6, 13), "100.00 ");
    EXPECT_EQ(w->report().RealCGEndRow, 6);
    EXPECT_EQ(w->report().build.SalesGraphCount, 2);
    EXPECT_TRUE(prompter.messages().isEmpty());

    // One bar a code, its sales added; never the second graph.
    w->psGraph_Click();
    EXPECT_TRUE(w->graph(0)->isVisible());
    EXPECT_FALSE(w->graph(1)->isVisible());
    EXPECT_EQ(w->graph(0)->chart()->title(), " Realised Capital Gains / Loss");
    EXPECT_EQ(vemo::test::labelsOf(w->graph(0)), QStringList({"AAA     ", "BBB     "}));  // the codes as kept, eight wide
    QBarSet* bars = vemo::test::barsOf(w->graph(0));
    ASSERT_NE(bars, nullptr);
    EXPECT_DOUBLE_EQ(bars->at(0), 120);
    EXPECT_DOUBLE_EQ(bars->at(1), -20);
}

TEST_F(RealisedGainsWindowTest, AnEmptyFileIsToldOnceInAWindow)
{
    writeSales({});
    report(QStringLiteral("RealCG"));
    const QString told = "No trading data in file " + app.settings.DataPath + "DORI12.EQY";
    auto w = open();
    EXPECT_EQ(prompter.messages().count(told), 1);
    const Sheet& s = w->grid()->sheet();
    // Without sales the totals move up to row 4, where the first sale would have stood.
    EXPECT_EQ(s.textRC(4, 2), "TOTALS:");
    const int height = s.rowHeight(4);

    // Rebuilt in a new format: the same rows, no second message, the totals row as high.
    vemo::test::onNextDialog<ReportFormDialog>([](ReportFormDialog& d) { d.close(); });
    w->psRepFmt_Click();
    EXPECT_EQ(prompter.messages().count(told), 1);
    EXPECT_EQ(s.textRC(4, 2), "TOTALS:");
    EXPECT_EQ(s.rowHeight(4), height);

    // The next window tells it again.
    w.reset();
    auto again = open();
    EXPECT_EQ(prompter.messages().count(told), 2);
}

} // namespace
