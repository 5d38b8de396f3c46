// The printed period report, read back from the PDF it prints: sections left out by the print
// options, the page header, the revaluation footnote, the realised-gains headings, page
// breaks, the graph page, and the refusal without printer font 2. Also the print options'
// look and choice by report.
#include "reports/StatusPrint.h"
#include "reports/Income.h"
#include "print/PageSetup.h"
#include "print/ReportStyles.h"
#include "support/LedgerFixtures.h"
#include "support/RecordFixtures.h"
#include "reports/ReportFixture.h"
#include "print/PrintDevice.h"
#include "support/PdfWords.h"
#include "support/QStringPrint.h"
#include "support/RecordingPrinter.h"
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QPainter>
#include <QRectF>
#include <cmath>
#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::test;

namespace {

// Graphs that paint a word naming themselves.
struct WordGraphs : StatusGraphPages {
    bool drawn = false;
    int built = 0;
    std::vector<int> painted;
    bool graphsDrawn() const override { return drawn; }
    void statusGraphs() override
    {
        drawn = true;
        ++built;
    }
    void paintGraph(int index, QPainter& p, const QRectF& box, bool) override
    {
        painted.push_back(index);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 24));
        p.drawText(box, Qt::AlignCenter, QStringLiteral("GRAPHBODY%1").arg(index));
    }
};

struct Printed : ::testing::Test, ReportApp {
    Sheet grid;
    PeriodReport rep;
    WordGraphs graphs;

    void build(const PeriodReportBuilder& builder)
    {
        PeriodReportBuild b{app, grid, rep};
        builder(b);
    }
    PdfDoc print(const StatusPrintChoice& choice, const QString& caption = QStringLiteral(" PORTFOLIO STATUS "))
    {
        const QString pdf = dir.file(QStringLiteral("report.pdf"));
        QFile::remove(pdf);
        if (qEnvironmentVariableIsSet("KEEP_PDF")) { QFile::remove("/tmp/dbg.pdf"); }
        auto dev = PrintDevice::pdf(pdf);
        const StatusPrintResult r = PrintStatusReport(app, *dev, grid, rep, caption, choice, &graphs);
        EXPECT_TRUE(r.printed);
        if (qEnvironmentVariableIsSet("KEEP_PDF"))
            QFile::copy(pdf, "/tmp/dbg.pdf");
        return readPdfWords(pdf);
    }
    static StatusPrintChoice all()
    {
        StatusPrintChoice c;
        c.PrnSales = c.PrnDivs = c.PrnHoldings = true;
        return c;
    }
    // The income of these dividends and deposits, built and printed as the window prints it.
    PrintRecord printIncome(const std::vector<DivRecord>& divs, const std::vector<DepRecord>& deps)
    {
        writeData("DORI12.DIV", vemo::testing::recordBytes(divs));
        writeData("DORI12.DEP", vemo::testing::recordBytes(deps));
        grid = Sheet();
        build(ShowPFIncome);
        vemo::test::RecordingPrinter printer;
        auto dev = printer.device();
        EXPECT_TRUE(PrintStatusReport(app, *dev, grid, rep, " PORTFOLIO INCOME ", all(), &graphs).printed);
        return printer.record;
    }
};

QString allText(const PdfDoc& doc)
{
    QStringList pages;
    for (const auto& p : doc.pages)
        pages << p.text();
    return pages.join(QStringLiteral(" | "));
}

} // namespace

TEST_F(Printed, ClassicStatusWithoutSalesLeavesOutBothSalesSections)
{
    report("PStatusClsc");
    build(ClassicStatusBuilder);
    StatusPrintChoice c = all();
    PdfDoc doc = print(c);
    ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
    ASSERT_EQ(doc.pages.size(), 1u);
    for (const char* w : {"SALES", "EQUITIES", "AAA", "XYZKC", "DIVIDENDS", "BHP", "Yield"})
        EXPECT_GE(doc.pages[0].count(QString::fromLatin1(w)), 1) << w;
    EXPECT_EQ(doc.pages[0].count("Software"), 1);  // the maker's line, once
    EXPECT_EQ(doc.pages[0].lineOf("Page"), QStringList({"PORTFOLIO", "STATUS", "Page", "1"}));
    EXPECT_EQ(doc.pages[0].count("Growth"), 1);
    EXPECT_EQ(doc.pages[0].count("30/6/04"), 1);  // a blank report date prints today
    EXPECT_EQ(app.report.RepDate, "30/6/04");

    c.PrnSales = false;
    doc = print(c);
    ASSERT_EQ(doc.pages.size(), 1u);
    for (const char* w : {"SALES", "EQUITIES", "OPTIONS", "AAA", "XYZKC", "Proceeds", "Contracts"})
        EXPECT_EQ(doc.pages[0].count(QString::fromLatin1(w)), 0) << w;
    for (const char* w : {"DIVIDENDS", "BHP", "TOTALS:", "Yield", "Franked"})
        EXPECT_EQ(doc.pages[0].count(QString::fromLatin1(w)), 1) << w;

    c.PrnSales = true;
    c.PrnDivs = false;
    doc = print(c);
    for (const char* w : {"DIVIDENDS", "BHP", "Yield", "Franked"})
        EXPECT_EQ(doc.pages[0].count(QString::fromLatin1(w)), 0) << w;
    EXPECT_EQ(doc.pages[0].count("AAA"), 1);
}

TEST_F(Printed, ContinuationPagesRepeatTheSectionHeadings)
{
    report("PStatusClsc");
    build([](PeriodReportBuild& b) {
        putRow(b.SS1, 1, {"SALES", "EQUITIES"});
        putRow(b.SS1, 2, {"Code", "Date", "Units"});
        for (int r = 3; r <= 140; ++r)
            putRow(b.SS1, r, {QStringLiteral("R%1").arg(r), "1/8/03", "100"});
        b.SS1.setMaxCol(13);
    });
    const PdfDoc doc = print(all());
    ASSERT_GE(doc.pages.size(), 2u);
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(doc.pages[p].count("EQUITIES"), 1);
        EXPECT_EQ(doc.pages[p].count("Units"), 1);
        EXPECT_EQ(doc.pages[p].lineOf("Page").last(), QString::number(p + 1));
    }
    int rows = 0;
    for (const auto& page : doc.pages)
        rows += page.countPrefix("R");
    EXPECT_EQ(rows, 138);  // every row once, none split or lost at a break
    EXPECT_EQ(doc.pages.back().count("Software"), 1);
    EXPECT_EQ(doc.pages.front().count("Software"), 0);
}

TEST_F(Printed, RevaluationHeadingsAndFootnote)
{
    report("Reval", true);
    rep.BeginPriceDate = "5/1/04";
    app.report.RepDate = "30/6/04";
    build(RevaluationBuilder);
    StatusPrintChoice c;
    c.PrnHoldings = true;
    c.PrnHeading = "For the trustees";
    const PdfDoc doc = print(c, " PORTFOLIO REVALUATION REPORT ** draft");
    ASSERT_EQ(doc.pages.size(), 1u);
    const PdfPage& page = doc.pages[0];
    // The footnote closes the header and follows the row that holds "Revaluation".
    EXPECT_EQ(page.count("aquired"), 2);
    EXPECT_EQ(page.lineOf("Page"), QStringList({"PORTFOLIO", "REVALUATION", "REPORT", "Page", "1"}));
    EXPECT_EQ(page.count("draft"), 0);
    EXPECT_EQ(page.count("trustees"), 1);
    // A two-line heading prints on two lines: "Unit $" over the beginning date, both ending
    // at the column's place.
    const auto dollar = page.find("$");
    ASSERT_EQ(dollar.size(), 1u);
    bool under = false;
    for (const PdfWord& d : page.find("5/1/04"))
        under = under || (std::abs(d.xMax - dollar[0].xMax) < 1 && d.yMin > dollar[0].yMax - 1);
    EXPECT_TRUE(under);
    // "Total" with nothing in column 2 prints its figures without the word.
    EXPECT_EQ(page.count("Total"), 0);
    EXPECT_EQ(page.count("TOTAL"), 1);
    EXPECT_EQ(page.count("650.00"), 2);
}

TEST_F(Printed, RealisedGainsPrintsItsOwnHeadingLines)
{
    report("RealCG");
    build(RealisedGainsBuilder);
    StatusPrintChoice c;
    c.PrnSales = true;
    PdfDoc doc = print(c, " REALISED CAPITAL GAINS / LOSS REPORT - All Transactions");
    ASSERT_EQ(doc.pages.size(), 1u);
    const PdfPage& page = doc.pages[0];
    EXPECT_EQ(page.count("GridHeadA"), 0);
    EXPECT_EQ(page.count("GridHeadB"), 0);
    EXPECT_EQ(page.count("Proceeds"), 1);
    EXPECT_EQ(page.count("Wgt"), 1);
    EXPECT_TRUE(page.lineOf("Less").contains("50.0%"));
    EXPECT_TRUE(page.lineOf("Less").contains("Proceeds"));
    EXPECT_EQ(page.count("50.0%"), 1);
    EXPECT_EQ(page.count("CCC"), 1);

    app.settings.TaxDednPct = Money::fromRaw(333300);  // 33.33
    doc = print(c);
    EXPECT_EQ(doc.pages[0].count("33.3%"), 1);
}

TEST_F(Printed, GraphPageUnderItsOwnHeader)
{
    report("Reval", true);
    build(RevaluationBuilder);
    StatusPrintChoice c;
    c.PrnHoldings = true;
    c.PrnGraph = true;
    c.PrnHeading = "Extra";
    const PdfDoc doc = print(c, " PORTFOLIO REVALUATION REPORT ");
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(doc.pages[1].count("GRAPH"), 1);
    EXPECT_EQ(doc.pages[1].count("GRAPHBODY0"), 1);
    EXPECT_EQ(doc.pages[1].count("Extra"), 0);
    EXPECT_EQ(doc.pages[1].lineOf("Page").last(), "2");
    EXPECT_EQ(doc.pages[0].count("Extra"), 1);
    EXPECT_EQ(graphs.painted, std::vector<int>({0}));
}

TEST_F(Printed, StatusGraphPagesFollowTheSectionsChosen)
{
    report("PStatusClsc");
    build(ClassicStatusBuilder);
    StatusPrintChoice c;
    c.PrnDivs = true;
    c.PrnGraph = true;
    PdfDoc doc = print(c);
    // The sales graph is left out with the sales; the dividends graph has a page of its own.
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(graphs.painted, std::vector<int>({1}));
    EXPECT_EQ(graphs.built, 1);

    // Only the graphs: they start on page 1.
    graphs.painted.clear();
    c.PrnDivs = false;
    c.PrnSales = false;
    c.PrnHoldings = false;
    report("PFIncome");
    grid = Sheet();
    grid.setText(1, 1, "x");
    graphs.drawn = true;
    doc = print(c, " PORTFOLIO INCOME ");
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].lineOf("Page").last(), "1");
    EXPECT_EQ(graphs.painted, std::vector<int>({1}));
    EXPECT_EQ(graphs.built, 1);  // drawn already: not built again
}

TEST_F(Printed, HoldingsOverallRowPrintsAsTheClosingTotal)
{
    report("Holdings", false, false, true);
    build([](PeriodReportBuild& b) {
        putRow(b.SS1, 1, {"Equities"});
        putRow(b.SS1, 2, {"XYZ", "Name", "1/1/03", "1", "1000", "8.0220", "22.00", "8022.00"});
        putRow(b.SS1, 3, {"Total", "XYZ", "", "1000", "", "8.0220", "22.00", "8022.00"});
        putRow(b.SS1, 4, {"Total", "EQUITIES:", "", "", "", "", "22.00", "8022.00"});
        putRow(b.SS1, 5, {});
        putRow(b.SS1, 6, {"Total", "Overall", "", "", "", "", "", "8022.00"});
        b.SS1.setMaxCol(8);
    });
    for (int e = 0; e < ReportElement::Count; ++e)
        app.repStyle.RepFonts[size_t(e)].size = 6 + e;  // a text's size tells its style
    vemo::test::RecordingPrinter printer;
    auto dev = printer.device();
    ASSERT_TRUE(PrintStatusReport(app, *dev, grid, rep, "x", all(), &graphs).printed);
    const PrintRecord& rec = printer.record;
    const PrintedText* overall = rec.first("Overall");
    const PrintedText* equities = rec.first("EQUITIES:");
    const PrintedText* subtotal = rec.first("XYZ") ? &rec.find("XYZ").back() : nullptr;
    ASSERT_TRUE(overall && equities && subtotal);
    // In the overall totals' font, not the sub-totals'.
    EXPECT_EQ(overall->font.pointSizeF(), 6 + ReportElement::OverallTotals);
    EXPECT_EQ(equities->font.pointSizeF(), 6 + ReportElement::OverallTotals);
    EXPECT_EQ(subtotal->font.pointSizeF(), 6 + ReportElement::SubTotals);
    // A rule between the equities total and the overall row.
    int rulesBetween = 0;
    for (const auto& l : rec.lines)
        if (l.y1 > equities->baseline && l.y1 < overall->baseline)
            ++rulesBetween;
    EXPECT_GE(rulesBetween, 1);
}

// A long name prints whole on its row where the page has room for it beside the figures;
// one too long for the room takes more lines under its first, in the report's own type,
// never cut, and the next row starts under its last line.
TEST_F(Printed, ALongNamePrintsWholeOverAsManyLinesAsItTakes)
{
    report("Holdings", false, false, true);
    const QString name = "AUSTRALIAN FOUNDATION INVESTMENT COMPANY LIMITED ORDINARY FULLY PAID SHARES";
    for (const QString& printed : {name, name + " " + name + " " + name}) {
        SCOPED_TRACE(printed.size());
        build([printed](PeriodReportBuild& b) {
            putRow(b.SS1, 1, {"Equities"});
            putRow(b.SS1, 2, {"AFI", printed, "1/1/03", "1", "200", "8.0220", "22.00", "8022.00"});
            putRow(b.SS1, 3, {"BHP", "BHP BILLITON", "1/1/03", "1", "100", "8.0220", "22.00", "802.00"});
            b.SS1.setMaxCol(8);
        });
        vemo::test::RecordingPrinter printer;
        auto dev = printer.device();
        ASSERT_TRUE(PrintStatusReport(app, *dev, grid, rep, "x", all(), &graphs).printed);
        const PrintRecord& rec = printer.record;
        const PrintedText* date = rec.first("1/1/03");
        const PrintedText* next = rec.first("BHP");
        ASSERT_TRUE(date && next);
        QStringList lines;
        for (const auto& t : rec.texts)
            if (t.baseline >= date->baseline && t.baseline < next->baseline && !t.text.isEmpty()
                && QString(printed).contains(t.text) && t.text != "AFI") {
                lines << t.text;
                EXPECT_EQ(t.font.pointSizeF(), date->font.pointSizeF());
            }
        EXPECT_EQ(lines.join(' '), printed);
        EXPECT_EQ(lines.size() > 1, printed != name) << lines.join('|').toStdString();
        EXPECT_DOUBLE_EQ(dev->fontScale(), 1);
        for (const char* figure : {"200", "8.0220", "22.00", "8022.00"})
            EXPECT_NE(rec.first(figure), nullptr) << figure;
    }
}

// The dividends' extra headings of the classic status are headings: where the page is narrow
// they take more lines, and the report prints in one type little under the size chosen, its
// headings no smaller than its figures (they were measured as figures and set the size of the
// whole report, 4.6 points in portrait). A user's extra heading wider than the
// page prints over more lines inside it, never starting past its left edge.
TEST_F(Printed, WideHeadingsTakeMoreLinesInsideThePageAndTheTypeStays)
{
    report("PStatusClsc");
    build(ClassicStatusBuilder);
    putRow(grid, 9, {"Code", "Date", "Div.Rcd", "Unfranked", "Franked", "Imp. Cr.", "W/H Tax", "Foreign Income 1",
                     "Foreign Income 2", "Foreign Income 3", "Foreign Income 4", "Foreign Income 5",
                     "Foreign Income 6"});
    app.print.RepOrient = 1;
    StatusPrintChoice c = all();
    c.PrnHeading = QString("Prepared for the annual meeting of the trustees ").repeated(4).trimmed();
    vemo::test::RecordingPrinter printer;
    auto dev = printer.device();
    ASSERT_TRUE(PrintStatusReport(app, *dev, grid, rep, " PORTFOLIO STATUS ", c, &graphs).printed);
    const PrintRecord& rec = printer.record;
    const double body = app.repStyle.RepFonts[ReportElement::BodyText].size;
    ASSERT_NE(rec.first("BHP"), nullptr);
    EXPECT_LE(rec.first("BHP")->font.pointSizeF(), body);
    EXPECT_GE(rec.first("BHP")->font.pointSizeF(), 7);
    ASSERT_NE(rec.first("Foreign"), nullptr);
    EXPECT_GE(rec.first("Foreign")->font.pointSizeF(), rec.first("BHP")->font.pointSizeF() - 0.01);
    // Each extra heading whole over its lines.
    EXPECT_EQ(rec.count("Foreign"), 6);
    EXPECT_GT(rec.first("Foreign")->baseline + 1, rec.first("Code")->baseline - 3 * rec.first("Code")->font.pointSizeF() * 20);
    // The extra heading over the lines between the report date and the first row, whole.
    const double from = rec.first("30/6/04")->baseline, to = rec.first("SALES")->baseline;
    QStringList lines;
    for (const auto& t : rec.texts) {
        EXPECT_GE(t.x, dev->originLeft() - 0.5) << t.text.toStdString();
        if (t.baseline > from && t.baseline < to && !t.text.trimmed().isEmpty())
            lines << t.text;
    }
    EXPECT_GE(lines.size(), 2);
    EXPECT_EQ(lines.join(' '), c.PrnHeading);
}

TEST_F(Printed, WithoutPrinterFont2NothingIsPrinted)
{
    report("Holdings", false, false, true);
    build(RevaluationBuilder);
    app.print.Font2Name = "  ";
    const QString pdf = dir.file("none.pdf");
    auto dev = PrintDevice::pdf(pdf);
    const StatusPrintResult r = PrintStatusReport(app, *dev, grid, rep, "x", all(), &graphs);
    EXPECT_FALSE(r.printed);
    dev.reset();
    EXPECT_FALSE(QFile::exists(pdf) && QFileInfo(pdf).size() > 0);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastMessage()->text, "Font2 has to be set before the report can be printed.\r\n"
                                            "Select Fonts for both Font1 and Font2 then retry.");
    EXPECT_EQ(prompter.lastMessage()->title, "Font2");
    EXPECT_EQ(shell.box.log, QStringList({"start:Report Printing|PRINTING  -  WAIT", "close"}));
}

TEST_F(Printed, MoreColumnsThanPlacesIsRefusedBeforePrinting)
{
    report("Holdings", false, false, true);
    grid.setText(1, 10, "x");  // the holdings printout has nine places
    const QString pdf = dir.file("wide.pdf");
    auto dev = PrintDevice::pdf(pdf);
    EXPECT_FALSE(PrintStatusReport(app, *dev, grid, rep, "x", all(), &graphs).printed);
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    EXPECT_FALSE(shell.box.open);
}

TEST_F(Printed, AFailedJobIsDroppedAndTold)
{
    report("PStatusClsc");
    build(ClassicStatusBuilder);
    auto dev = PrintDevice::pdf(dir.file("no such folder/report.pdf"));
    EXPECT_FALSE(PrintStatusReport(app, *dev, grid, rep, "x", all(), &graphs).printed);
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    EXPECT_EQ(shell.box.log.last(), "close");
    EXPECT_FALSE(shell.box.open);
}

TEST(PrintOptionsTest, LookAndChoiceByReport)
{
    ReportApp env;
    struct Case {
        const char* key;
        bool reval, perform, value, holdings;
        const char* title;
        bool salesShown;
        const char* third;
    };
    const Case cases[] = {
        {"PFIncome", false, false, false, false, "Portfolio Income", false, "INCOME"},
        {"Perform", false, true, false, false, "Portfolio Performance Print Options", false, "PERFORMANCE"},
        {"Value", false, false, true, false, "Portfolio Value Print Options", false, "VALUE"},
        {"Holdings", false, false, false, true, "Portfolio Holdings Print Options", false, "HOLDINGS"},
        {"PStatusClsc", false, false, false, false, "Portfolio Status Print Options", true, ""},
        {"Reval", true, false, false, false, "Portfolio Revaluation Print Options", false, "CURRENT HOLDINGS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        env.report(c.key, c.reval, c.perform, c.holdings);
        env.app.report.RepValue = c.value;
        const StatusPrintOptionsLook look = StatusPrintOptionsLookOf(env.app.report);
        EXPECT_EQ(look.title, c.title);
        EXPECT_EQ(look.salesAndDivsShown, c.salesShown);
        EXPECT_EQ(look.thirdCaption, c.third);
        const StatusPrintChoice ch = StatusPrintOptionsChoice(env.app.report, true, true, false, true, " x ");
        EXPECT_EQ(ch.PrnSales, !c.perform);  // never for the performance report
        EXPECT_EQ(ch.PrnDivs, !c.perform);
        EXPECT_FALSE(ch.PrnHoldings);
        EXPECT_TRUE(ch.PrnGraph);
        EXPECT_EQ(ch.PrnHeading, " x ");  // blanks kept
    }
}

// Wherever a total falls on the page, the mark of what it leaves out prints under it on its
// page, and the maker's line follows the last row on its page.
TEST_F(Printed, AMarkStaysUnderItsTotalAndTheMakersLineUnderTheLastRow)
{
    report("PStatusClsc");
    for (int k = 20; k <= 60; ++k) {
        SCOPED_TRACE(k);
        grid = Sheet();
        build([k](PeriodReportBuild& b) {
            putRow(b.SS1, 1, {"SALES", "EQUITIES"});
            putRow(b.SS1, 2, {"Code", "Date", "Units"});
            for (int r = 3; r < 3 + k; ++r)
                putRow(b.SS1, r, {QStringLiteral("R%1").arg(r), "1/8/03", "100"});
            putRow(b.SS1, 3 + k, {"", "TOTALS:", "", "", "", "480.00"});
            putRow(b.SS1, 4 + k, {"1 file left out of the total above"});
            b.SS1.setMarkRow(4 + k);
            b.SS1.setMaxCol(13);
        });
        vemo::test::RecordingPrinter printer;
        auto dev = printer.device();
        ASSERT_TRUE(PrintStatusReport(app, *dev, grid, rep, " PORTFOLIO STATUS ", all(), &graphs).printed);
        const PrintRecord& rec = printer.record;
        const PrintedText* total = rec.first("TOTALS:");
        const PrintedText* mark = rec.first("1 file left out of the total above");
        const PrintedText* maker = rec.first("Vemo Investor Software");
        ASSERT_TRUE(total && mark && maker);
        EXPECT_EQ(mark->page, total->page);
        EXPECT_GT(mark->baseline, total->baseline);
        EXPECT_EQ(maker->page, total->page);
        EXPECT_EQ(rec.pages, total->page);
    }
}

// The income printout keeps the spacing its window shows: a blank line after each code's
// total and between the sections, left out only at the foot of a page that holds what follows
// only without it; and at a page break a code's total stays on the page of its last dividend,
// so it never opens a page without its code. Printed with 20 to 45 codes of two dividends
// each, so that the page breaks fall everywhere.
TEST_F(Printed, TheIncomeKeepsItsBlankLinesAndEachCodesTotalWithItsDividends)
{
    report("PFIncome");
    app.pf.DivFile = QStringLiteral("DORI12.DIV");
    app.pf.DepFile = QStringLiteral("DORI12.DEP");
    for (int codes = 20; codes <= 45; ++codes) {
        SCOPED_TRACE(codes);
        std::vector<DivRecord> divs;
        for (int k = 0; k < codes; ++k) {
            const QByteArray code = QStringLiteral("C%1").arg(k, 2, 10, QLatin1Char('0')).toLatin1();
            divs.push_back(vemo::testing::dividend(code.constData(), "20031010", 70, 30));
            divs.push_back(vemo::testing::dividend(code.constData(), "20040310", 35, 15));
        }
        const PrintRecord rec = printIncome(divs, {vemo::testing::dep("TD1", "20030901", "I", "", 0, 250)});

        // The printed lines in order: a dividend (its code first), a code's total (figures
        // alone: the word "Total" of a sub-total does not print), a section's total or title.
        struct Line {
            QString kind;
            int page;
            double baseline;
        };
        std::vector<Line> lines;
        for (const PrintedText& t : rec.texts) {
            if (!lines.empty() && lines.back().page == t.page && std::abs(lines.back().baseline - t.baseline) < 1)
                continue;
            const QStringList texts = rec.lineOf(t);
            QString kind = texts.join(' ');
            if (QRegularExpression(QStringLiteral("^C\\d\\d$")).match(texts[0]).hasMatch())
                kind = QStringLiteral("dividend");
            else if (std::all_of(texts.begin(), texts.end(), [](const QString& x) { return IsPrintedFigure(x); }))
                kind = QStringLiteral("code total");
            else if (texts[0] == "Total" && texts.size() > 1)
                kind = texts[1];
            lines.push_back({kind, t.page, t.baseline});
        }
        int totals = 0;
        double step = 0;
        for (size_t i = 1; i < lines.size(); ++i) {
            const Line &a = lines[i - 1], &b = lines[i];
            if (a.kind == "dividend" && b.kind == "dividend" && a.page == b.page)
                step = b.baseline - a.baseline;
        }
        ASSERT_GT(step, 0);
        for (size_t i = 1; i < lines.size(); ++i) {
            const Line &a = lines[i - 1], &b = lines[i];
            if (b.kind == "code total") {
                ++totals;
                EXPECT_EQ(a.kind, "dividend");
                EXPECT_EQ(a.page, b.page) << "a code's total opens page " << b.page;
            }
            // A blank line between a code's total and the next code, and above the next section,
            // but at the foot of a page where what follows fits only without it: the next code's
            // first dividend, the deposits down to the maker's line.
            const bool foot = i + 1 == lines.size() || lines[i + 1].page != b.page
                           || (b.kind == "Term Deposits" && b.page == rec.pages);
            if (a.page == b.page && !foot
                && ((a.kind == "code total" && b.kind == "dividend") || (a.kind == "Dividends" && b.kind == "Term Deposits")))
                EXPECT_GT(b.baseline - a.baseline, 1.6 * step) << a.kind.toStdString() << " page " << a.page;
        }
        EXPECT_EQ(totals, codes);
    }
}

// The income over several pages, its term deposits among them: a page the dividends run on to
// repeats the dividends' headings where page 1 has them, and the term deposits, wherever their
// page turns, stand under their own headings, never the dividends'.
TEST_F(Printed, TheIncomesRepeatedHeadingsAreItsOwnSectionsWherePageOneHasThem)
{
    report("PFIncome");
    app.pf.DivFile = QStringLiteral("DORI12.DIV");
    app.pf.DepFile = QStringLiteral("DORI12.DEP");
    int turnsInDeposits = 0;
    for (int deposits = 1; deposits <= 60; deposits += 7) {
        SCOPED_TRACE(deposits);
        std::vector<DivRecord> divs;
        for (int k = 0; k < 30; ++k)
            divs.push_back(vemo::testing::dividend(QStringLiteral("C%1").arg(k, 2, 10, QLatin1Char('0')).toLatin1().constData(),
                                                   "20031010", 70, 30));
        std::vector<DepRecord> deps;
        for (int k = 0; k < deposits; ++k)
            deps.push_back(vemo::testing::dep(QStringLiteral("T%1").arg(k, 2, 10, QLatin1Char('0')).toLatin1().constData(),
                                              "20030901", "I", "", 0, 250));
        const PrintRecord rec = printIncome(divs, deps);
        ASSERT_GT(rec.pages, 1);
        for (const char* word : {"Unfranked", "Franked", "Received", "Expenses"}) {
            const auto found = rec.find(QString::fromLatin1(word));
            for (const PrintedText& t : found)
                EXPECT_NEAR(t.x, found.front().x, 0.5) << word << " page " << t.page;
        }
        for (int page = 2; page <= rec.pages; ++page) {
            const QStringList texts = rec.pageTexts(page);
            const bool deposit = std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith('T') && t.size() == 3; });
            const bool dividend = std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith('C') && t.size() == 3; });
            if (deposit && !dividend) {
                ++turnsInDeposits;
                EXPECT_TRUE(texts.contains("Expenses")) << page;
                EXPECT_FALSE(texts.contains("Unfranked")) << page;
            }
        }
    }
    EXPECT_GT(turnsInDeposits, 0);  // the range meets the case
}

namespace {
// The Holdings report's equities: their title, k rows (R2 on) and their total.
void putStatusEquityRows(Sheet& s, int k)
{
    putRow(s, 1, {"Equities"});
    for (int r = 2; r < 2 + k; ++r)
        putRow(s, r, {QStringLiteral("R%1").arg(r), "Name", "1/1/03", "1", "1000", "8.0220", "22.00"});
    putRow(s, 2 + k, {"Total", "EQUITIES:", "", "", "", "", "22.00", "8022.00"});
}
} // namespace

// A report's last row never stands on a page of its own, nor a total away from the last row it
// adds up: the last equity, its total and the overall row go to a new page together, and only
// where the page before has no room for them with the blank row, the rule, the closing rule
// and the maker's line. The Holdings report with 40 to 75 rows, so that the page breaks fall
// everywhere.
TEST_F(Printed, TheLastRowGoesToANewPageOnlyWithTheRowBeforeItAndWhereThePageHasNoRoom)
{
    report("Holdings", false, false, true);
    int moved = 0;
    for (int k = 40; k <= 75; ++k) {
        SCOPED_TRACE(k);
        grid = Sheet();
        build([k](PeriodReportBuild& b) {
            putStatusEquityRows(b.SS1, k);
            putRow(b.SS1, 4 + k, {"Total", "Overall", "", "", "", "", "", "8022.00"});
            b.SS1.setMaxCol(8);
        });
        vemo::test::RecordingPrinter printer;
        auto dev = printer.device();
        ASSERT_TRUE(PrintStatusReport(app, *dev, grid, rep, "x", all(), &graphs).printed);
        const PrintedText* equities = printer.record.first("EQUITIES:");
        const PrintedText* overall = printer.record.first("Overall");
        const PrintedText* last = printer.record.first(QStringLiteral("R%1").arg(1 + k));
        const PrintedText* before = printer.record.first(QStringLiteral("R%1").arg(k));
        ASSERT_TRUE(equities && overall && last && before);
        EXPECT_EQ(overall->page, equities->page);
        EXPECT_EQ(last->page, equities->page);
        if (before->page == last->page)
            continue;
        ++moved;
        // The lines the page before had to hold under its last row: the last equity, the
        // equities total, the blank row, the rule, the overall row, the closing rule and the
        // maker's line.
        auto probe = printer.device();
        probe->setOrientation(app.print.RepOrient);
        const PrintArea area = applyPageMargins(*probe, app.print);
        SetPrinterFont(*probe, app.repStyle, ReportElement::BodyText);
        const double step = printerLineStep(*probe);
        const double top = before->baseline - QFontMetricsF(before->font, &printer.paintDevice()).ascent()
                                                  * PrintDevice::TwipsPerInch / 1200;
        EXPECT_GT(top - area.top + 8 * step, area.bottom);
    }
    EXPECT_GT(moved, 0);  // the range meets the case
}

// A section's title printed as the last line of a page, the rows it heads on the next. The
// Holdings report with 40 to 75 rows above the options' title, so that the page breaks fall
// everywhere: the title stands on the page of the row under it.
TEST_F(Printed, ASectionTitleNeverEndsAPage)
{
    report("Holdings", false, false, true);
    int moved = 0;
    for (int k = 40; k <= 75; ++k) {
        SCOPED_TRACE(k);
        grid = Sheet();
        build([k](PeriodReportBuild& b) {
            putStatusEquityRows(b.SS1, k);
            putRow(b.SS1, 4 + k, {"Options"});
            putRow(b.SS1, 5 + k, {"XYZ", "Call", "1/1/03", "1", "1000", "1.0000", "1.00"});
            putRow(b.SS1, 7 + k, {"Total", "Overall", "", "", "", "", "", "8023.00"});
            b.SS1.setMaxCol(8);
        });
        vemo::test::RecordingPrinter printer;
        auto dev = printer.device();
        ASSERT_TRUE(PrintStatusReport(app, *dev, grid, rep, "x", all(), &graphs).printed);
        const PrintedText* equities = printer.record.first("EQUITIES:");
        const PrintedText* title = printer.record.first("Options");
        const PrintedText* row = printer.record.first("Call");
        ASSERT_TRUE(equities && title && row);
        EXPECT_EQ(title->page, row->page);
        moved += title->page > equities->page ? 1 : 0;
    }
    EXPECT_GT(moved, 0);  // the range meets the case
}
