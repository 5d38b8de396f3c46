// The classic portfolio status in the period-report window: plugged in by key, its three
// sections, both graphs and the no-data message once for one window.
#include "reports/ui/ClassicStatusWindows.h"
#include "reports/ui/StatusWindow.h"
#include "reports/ReportFixture.h"
#include "reports/StatusRecords.h"
#include "print/ui/ReportFormDialog.h"
#include "core/WindowNames.h"
#include "widgets/SheetView.h"
#include "widgets/WindowRegistry.h"
#include "support/ChartBars.h"
#include "support/GridTyping.h"
#include "support/RecordFixtures.h"
#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::testing;

namespace {

// Writes small equity, option and dividend files, opens the period-report window on them and
// checks the sheet, the two graphs and the messages. The constructor registers the builder, names
// the three files and sets the report key by which the window finds its builder. A test writes its
// records, and a period if it needs one, before calling open(), because the report is already
// built when that returns.
struct ClassicStatusWindowTest : ::testing::Test, ReportApp {
    PeriodReportBuilders builders;
    WindowRegistry registry;

    ClassicStatusWindowTest()
    {
        registerClassicStatusReport(registry, builders);
        app.pf.EqyFile = QStringLiteral("DORI12.EQY");
        app.pf.OptFile = QStringLiteral("DORI12.OPT");
        app.pf.DivFile = QStringLiteral("DORI12.DIV");
        for (auto& h : app.pf.ExtDivHeads)
            h = {QStringLiteral("unnamed"), 0};
        report(QStringLiteral("PStatusClsc"));
    }
    template <class R>
    void write(const QString& name, const std::vector<R>& records) const
    {
        writeRecords(app.settings.DataPath + name, records);
    }
    std::unique_ptr<Status> open()
    {
        auto w = std::make_unique<Status>(app, builders);
        w->show();
        vemo::test::settle();
        return w;
    }
    // Flattens the sheet to one string a row, cells joined by '|', so that two builds can be
    // compared in one go. Rows and columns count from 1 and include the last.
    static QStringList rows(const Sheet& s)
    {
        QStringList out;
        for (int r = 1; r <= s.maxRow(); ++r) {
            QStringList cells;
            for (int c = 1; c <= s.maxCol(); ++c)
                cells << s.textRC(r, c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(ClassicStatusWindowTest, TheSectionsAndBothGraphsOfThePeriod)
{
    EXPECT_TRUE(registry.hasAll({Win::ShowClassicStatus}));
    // AAA is sold twice, 80 + 20 = 100, and BBB at a loss of 30, which makes the equity total 70.
    // CCC is sold on 1/7/04, one day after the period ends, so its 500 must appear nowhere.
    write<EqyRecord>("DORI12.EQY", {sale("AAA", "20030801", "80"), sale("AAA", "20031001", "20"),
                                    sale("BBB", "20040301", "-30"), sale("CCC", "20040701", "500")});
    write<OptRecord>("DORI12.OPT", {optSale("CS", "XYZ", "15")});
    // BHP comes to 70 + 30 = 100 and CBA to 40, hence 140 at the foot of the sheet.
    write<DivRecord>("DORI12.DIV", {dividend("BHP", "20031010", "70"), dividend("BHP", "20040410", "30"),
                                    dividend("CBA", "20040301", "40")});
    period(QStringLiteral("20030701"), QStringLiteral("20040630"));
    auto w = open();
    EXPECT_EQ(w->windowTitle(), " PORTFOLIO STATUS - 1/7/03 to 30/6/04");
    const Sheet& s = w->grid()->sheet();
    EXPECT_EQ(s.textRC(1, 1), "SALES");
    EXPECT_EQ(s.textRC(1, 2), "EQUITIES");
    EXPECT_EQ(s.textRC(3, 1), "AAA");
    EXPECT_EQ(s.textRC(5, 1), "BBB");
    EXPECT_EQ(s.textRC(7, 2), "TOTALS:");
    EXPECT_EQ(s.textRC(7, 13), "70.00 ");
    EXPECT_EQ(s.textRC(8, 2), "OPTIONS");
    EXPECT_EQ(s.textRC(10, 1), "XYZ");
    EXPECT_EQ(s.textRC(12, 1), "DIVIDENDS");
    EXPECT_EQ(s.textRC(16, 2), "Total BHP");
    EXPECT_EQ(s.textRC(16, 3), "100.00 ");
    EXPECT_EQ(s.textRC(s.maxRow(), 2), "TOTALS:");
    EXPECT_EQ(s.textRC(s.maxRow(), 3), "140.00 ");
    EXPECT_TRUE(prompter.messages().isEmpty());
    const PeriodBuildState& g = w->report().build;
    // Codes are counted, not sales: the two AAA sales make one bar, and the option XYZ shares this
    // graph with AAA and BBB.
    EXPECT_EQ(g.SalesGraphCount, 3);
    EXPECT_EQ(g.DivGraphCount, 2);

    // The dividends first, then a click shows the sales: one bar a code, in the order sold.
    w->psGraph_Click();
    EXPECT_EQ(w->action(QStringLiteral("psGraph"))->text(), "&Show Report");
    EXPECT_FALSE(w->graph(0)->isVisible());
    ASSERT_TRUE(w->graph(1)->isVisible());
    EXPECT_EQ(w->graph(1)->chart()->title(), "Portfolio Status - DIVIDENDS");
    // The labels are codes padded with blanks to eight characters, so the blanks are part of the
    // comparison.
    EXPECT_EQ(vemo::test::labelsOf(w->graph(1)), QStringList({"BHP     ", "CBA     "}));
    // Graph 1 is the dividends and graph 0 the sales; a click on the one showing swaps it for the
    // other.
    w->Graph1_MouseDown(1, Qt::LeftButton);
    ASSERT_TRUE(w->graph(0)->isVisible());
    EXPECT_FALSE(w->graph(1)->isVisible());
    EXPECT_EQ(w->graph(0)->chart()->title(), "Portfolio Status - SALES");
    EXPECT_EQ(vemo::test::labelsOf(w->graph(0)), QStringList({"AAA     ", "BBB     ", "XYZ     "}));
    QBarSet* bars = vemo::test::barsOf(w->graph(0));
    ASSERT_NE(bars, nullptr);
    EXPECT_DOUBLE_EQ(bars->at(0), 100);
    EXPECT_DOUBLE_EQ(bars->at(1), -30);
    EXPECT_DOUBLE_EQ(bars->at(2), 15);

    // Back to the grid.
    w->psGraph_Click();
    EXPECT_FALSE(w->graph(0)->isVisible());
    EXPECT_FALSE(w->graph(1)->isVisible());
}

TEST_F(ClassicStatusWindowTest, AnEmptyEquityFileIsToldOnceInAWindow)
{
    write<EqyRecord>("DORI12.EQY", {});
    write<OptRecord>("DORI12.OPT", {});
    write<DivRecord>("DORI12.DIV", {dividend("BHP", "20031010", "70")});
    const QString told = "No trading data in file " + app.settings.DataPath + "DORI12.EQY";
    auto w = open();
    EXPECT_EQ(prompter.messages(), QStringList({told}));
    const Sheet& s = w->grid()->sheet();
    EXPECT_EQ(s.textRC(4, 2), "TOTALS:");
    EXPECT_EQ(s.textRC(5, 2), "OPTIONS");  // the option file, empty too, still gets its section
    // Taken before the rebuild, to show that building again in the same window changes no cell.
    const QStringList first = rows(s);

    // Has to be set before the click that opens the dialog. Closing it is enough to go on to the
    // rebuild check.
    vemo::test::onNextDialog<ReportFormDialog>([](ReportFormDialog& d) { d.close(); });
    w->psRepFmt_Click();
    EXPECT_EQ(prompter.messages(), QStringList({told}));
    EXPECT_EQ(rows(s), first);
    // BHP still counts once although the report has been asked for twice; nothing is added to the
    // count of the first build.
    EXPECT_EQ(w->report().build.DivGraphCount, 1);

    // That the message was told is remembered by the window, not by the application: with the
    // first window gone, a new one on the same file tells it again, which makes two.
    w.reset();
    auto again = open();
    EXPECT_EQ(prompter.messages().count(told), 2);
}

} // namespace
