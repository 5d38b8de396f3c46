// The six period reports with their real builders plugged in, printed from the window: the
// rows the printout tells apart by their texts come out in their style elements, and
// "P&rint Graph" prints each report's own graphs, one a page.
#include "reports/ui/CapitalGainsWindows.h"
#include "reports/ui/ClassicStatusWindows.h"
#include "reports/ui/HoldingsWindows.h"
#include "reports/ui/PerformanceWindows.h"
#include "reports/ui/PFStPntDialog.h"
#include "reports/ui/StatusWindow.h"
#include "reports/ui/PerformancePortfolio.h"
#include "reports/ReportFixture.h"
#include "reports/StatusRecords.h"
#include "print/PrintDevice.h"
#include "print/ui/PrintVemoDialog.h"
#include "widgets/WindowRegistry.h"
#include "support/ChartBars.h"
#include "support/PdfWords.h"
#include "support/RecordingPrinter.h"
#include <QChart>
#include <QChartView>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::test;

namespace {

struct Opening {
    const char* key;
    bool reval, perform, holdings;
    bool period;  // 1/7/03 to 30/6/04; otherwise all transactions
};

struct PeriodReportsPrinted : ::testing::Test, ReportApp {
    PositionReportBuilders positionBuilders;
    PeriodReportBuilders builders;
    WindowRegistry registry;

    PeriodReportsPrinted()
    {
        registerCapitalGainsReports(registry, positionBuilders, builders);
        registerClassicStatusReport(registry, builders);
        registerHoldingsReports(registry, builders);
        registerPerformanceReports(registry, builders);
        app.pf.EqyFile = "DORI12.EQY";
        app.pf.OptFile = "DORI12.OPT";
        app.pf.DivFile = "DORI12.DIV";
        app.pf.DepFile = "DORI12.DEP";
        for (auto& h : app.pf.ExtDivHeads)
            h = {QStringLiteral("unnamed"), 0};
        // Three holdings, a dividend and a deposit (the performance portfolio), two sales and
        // an option closed in the year to 30/6/04.
        writePortfolio(app.settings.DataPath, values, "12");
        const QString eqy = app.settings.DataPath + "DORI12.EQY";
        std::vector<EqyRecord> trades = vemo::testing::readRecords<EqyRecord>(eqy);
        trades.push_back(vemo::testing::sale("DDD", "20030801", "80"));
        trades.push_back(vemo::testing::sale("EEE", "20040301", "-30"));
        vemo::testing::writeRecords(eqy, trades);
        vemo::testing::writeRecords(app.settings.DataPath + "DORI12.OPT",
                                    std::vector<OptRecord>{vemo::testing::optSale("CS", "XYZ", "15")});
    }
    std::unique_ptr<Status> open(const Opening& o)
    {
        report(QString::fromLatin1(o.key), o.reval, o.perform, o.holdings);
        if (o.period)
            period("20030701", "20040630");
        app.report.RepDate = "30/6/04";
        if (o.reval || o.perform)
            choose({"01JUL03", "31MAR04"});
        auto w = std::make_unique<Status>(app, builders);
        w->show();
        settle();
        return w;
    }
};

const Opening Reports[] = {
    {"PStatusClsc", false, false, false, true}, {"RealCG", false, false, false, true},
    {"Perform", false, true, false, false},     {"PFIncome", false, false, false, true},
    {"Holdings", false, false, true, false},    {"Reval", true, false, false, false},
};

} // namespace

TEST_F(PeriodReportsPrinted, RowsPrintInTheStyleTheirTextsCallFor)
{
    // A printed text (the first equal to `text`, or the last) and the style element it was
    // printed in.
    struct Row {
        const char* text;
        int element;
        bool last = false;
        bool cut = false;  // may be cut short of the figures beside it, or wrapped (the big test font)
    };
    const std::vector<std::vector<Row>> expected = {
        // classic status: section rows, heading rows, a sale, the sales totals, a code's
        // dividends total
        {{"SALES", 3}, {"Code", 4}, {"DDD", 5}, {"TOTALS:", 7}, {"DIVIDENDS", 3}, {"Total AAA", 6, false, true}},
        // realised gains: its own two heading lines, a sale, the totals
        {{"ASX", 4}, {"Less 50.0%", 4, false, true}, {"DDD", 5, false, true}, {"TOTALS:", 7}},
        // performance: the holdings section, a holding, the totals, the grid's own headings
        {{"Holdings", 3}, {"AAA", 5}, {"Totals", 7}, {"Gain", 4}},
        // income: the section rows, the heading rows, a dividend, the closing total
        {{"Dividends", 3}, {"Security", 4}, {"AAA", 5}, {"Term Deposits", 3}, {"Income", 6, true}},
        // holdings: the section rows, a parcel, the equities total, the overall row
        {{"Equities", 3}, {"AAA", 5}, {"EQUITIES:", 7}, {"Options", 3}, {"Overall", 7}},
        // revaluation: a parcel, the totals
        {{"AAA", 5}, {"TOTALS:", 7}},
    };
    for (size_t k = 0; k < std::size(Reports); ++k) {
        const Opening& o = Reports[k];
        SCOPED_TRACE(o.key);
        auto w = open(o);
        ASSERT_FALSE(w->closePending());
        for (int e = 0; e < ReportElement::Count; ++e)
            app.repStyle.RepFonts[size_t(e)].size = 6 + e;  // a text's size tells its style
        RecordingPrinter printer;
        app.print.OpenDevice = [&printer] { return printer.device(); };
        if (QString::fromLatin1(o.key) != "RealCG")
            onNextDialog<PFStPnt>([](PFStPnt& d) { d.Command1->click(); });
        onNextDialog<PrintVemoDialog>([](PrintVemoDialog& p) { p.findChild<QPushButton*>("Command1")->click(); });
        w->psPrnt_Click();
        const PrintRecord& rec = printer.record;
        ASSERT_EQ(rec.jobs, 1);
        // Every font of a report too wide for the page at these sizes prints smaller by one
        // scale: a text's size over its style's tells the style. Column headings whose words
        // are too wide for their columns print smaller than that, never below six points.
        const auto printed = [&](const Row& r) {
            std::vector<PrintedText> found = rec.find(QString::fromLatin1(r.text));
            if (r.cut && found.empty())
                for (const PrintedText& t : rec.texts)
                    if (!t.text.isEmpty() && QString::fromLatin1(r.text).startsWith(t.text))
                        found.push_back(t);
            EXPECT_FALSE(found.empty()) << r.text;
            return found.empty() ? PrintedText{} : r.last ? found.back() : found.front();
        };
        double scale = 0;
        for (const Row& r : expected[k])
            if (scale == 0 && r.element != ReportElement::ColumnHeadings)
                scale = printed(r).font.pointSizeF() / (6 + r.element);
        EXPECT_LE(scale, 1.0);
        for (const Row& r : expected[k]) {
            const double size = printed(r).font.pointSizeF();
            if (r.element == ReportElement::ColumnHeadings) {
                EXPECT_LE(size, (6 + r.element) * scale + 0.01) << r.text;
                EXPECT_GE(size, std::min(6.0, (6 + r.element) * scale) - 0.01) << r.text;
            } else {
                EXPECT_NEAR(size, (6 + r.element) * scale, 0.01) << r.text;
            }
        }
        EXPECT_EQ(rec.count("Vemo Investor Software"), 1);
        if (o.reval) {
            EXPECT_EQ(rec.count("** Denotes holding aquired since 1/7/03"), 1);  // one page
        }
        if (QString::fromLatin1(o.key) == "RealCG") {
            // The fixed heading lines stand in for the grid's own heading rows.
            EXPECT_EQ(rec.count("Indexed Cost"), 0);
            EXPECT_EQ(rec.count("Buy"), 4);
        }
        w.reset();
    }
}

TEST_F(PeriodReportsPrinted, PrintGraphPrintsEachReportsOwnGraphs)
{
    struct Expect {
        int pages;
        QStringList titles;  // of the pages in turn
        int visible;         // the graph left on show
        int bars;            // its bars
    };
    const Expect expected[] = {
        {2, {"Portfolio Status - SALES", "Portfolio Status - DIVIDENDS"}, 1, 2},
        {1, {"Realised Capital Gains / Loss"}, 0, 2},
        {1, {"Portfolio Performance 1/7/03 - 31/3/04"}, 0, 3},
        {1, {"Portfolio Status - DIVIDENDS"}, 1, 3},
        // The options section, with no open contract, once added a blank item: an empty slot.
        // TD1 holds the 25 of interest left in it, as the valuation counts it: its own bar.
        {1, {"Portfolio Holdings @ Cost"}, 0, 4},
        {1, {"Portfolio Revaluation 1/7/03 - 31/3/04"}, 0, 3},
    };
    for (size_t k = 0; k < std::size(Reports); ++k) {
        const Opening& o = Reports[k];
        SCOPED_TRACE(o.key);
        auto w = open(o);
        const QString pdf = dir.file(QStringLiteral("graph%1.pdf").arg(k));
        app.print.OpenDevice = [pdf] { return PrintDevice::pdf(pdf); };
        onNextDialog<PrintVemoDialog>([](PrintVemoDialog& p) { p.findChild<QPushButton*>("Command1")->click(); });
        w->smGph_Click();
        const PdfDoc doc = readPdfWords(pdf);
        ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
        const Expect& e = expected[k];
        ASSERT_EQ(int(doc.pages.size()), e.pages);
        for (int p = 0; p < e.pages; ++p) {
            EXPECT_EQ(doc.pages[size_t(p)].count("GRAPH"), 1);
            EXPECT_TRUE(doc.pages[size_t(p)].text().contains(e.titles[p])) << e.titles[p].toStdString();
        }
        QChartView* shown = w->graph(e.visible);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_FALSE(w->graph(1 - e.visible)->isVisible());
        EXPECT_EQ(shown->chart()->title().trimmed(), e.titles.last());
        QBarSet* bars = barsOf(shown);
        ASSERT_NE(bars, nullptr);
        EXPECT_EQ(bars->count(), e.bars);
        w.reset();
    }
}
