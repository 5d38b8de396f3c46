// The printed position reports on a recording printer: the page heading, the column
// positions, each key's row styles, the rules around totals, page breaks and copies.
#include "reports/PositionReportPrint.h"
#include "reports/PositionReportKeys.h"
#include "print/PageSetup.h"
#include "print/ReportStyles.h"
#include "support/QStringPrint.h"
#include "support/RecordingPrinter.h"
#include <gtest/gtest.h>

using namespace vemo;
using vemo::test::PrintedText;

namespace {

// Style element n prints at 6 + n points, so a text's size tells its style.
int styleOf(const PrintedText* t) { return t ? int(std::lround(t->font.pointSizeF())) - 6 : -1; }

class PositionPrintTest : public ::testing::Test {
protected:
    vemo::test::RecordingPrinter printer;
    App app;
    Sheet sheet;
    PrintState ps;
    ReportStyleState look;
    PositionReport rep{app, sheet};
    double W = 0, H = 0, left = 0, top = 0;  // the print area, in twips from the page's corner

    PositionPrintTest()
    {
        ps.Font1Name = QStringLiteral("DejaVu Sans");
        ps.Font1Size = QStringLiteral("9");
        ps.PPTop = 720;
        ps.PPLft = 720;
        ps.PPBot = 0.9f;
        ps.PPRht = 0.9f;
        ps.RepOrient = 2;
        for (int e = 0; e < ReportElement::Count; ++e) {
            look.RepFonts[size_t(e)].name = QStringLiteral("DejaVu Sans");
            look.RepFonts[size_t(e)].size = 6 + e;
        }
        auto dev = printer.device();
        dev->setOrientation(2);
        const PrintArea a = printAreaFor(geometryOf(*dev), ps);
        W = a.right;
        H = a.bottom;
        left = a.left;
        top = a.top;
    }

    // A row under the last, its cells from the first column on; its number.
    int add(const QStringList& cells)
    {
        const int r = sheet.maxRow() + 1;
        sheet.setMaxRow(r);
        for (int c = 0; c < cells.size(); ++c)
            sheet.setText(r, c + 1, cells[c]);
        return r;
    }

    void grid(int cols, std::initializer_list<std::initializer_list<const char*>> rows)
    {
        sheet.clear();
        sheet.setMaxCol(cols);
        int r = 0;
        for (const auto& row : rows) {
            ++r;
            sheet.setMaxRow(r);
            int c = 0;
            for (const char* t : row)
                sheet.setText(r, ++c, QString::fromLatin1(t));
        }
    }
    void headings(const char* key)
    {
        const PositionReportKey* k = FindPositionReportKey(key);
        rep.PrnColHeads = HeadingsFor(*k, "5/7/04", Money::fromInt(50), false).print;
    }
    PositionPrintResult print(const char* key, const char* caption = "CURRENT EQUITY STATUS @ 5/7/04", int copies = 1)
    {
        printer.record.clear();
        auto dev = printer.device();
        const PositionPrintJob job{sheet, look, ps, key, caption, "Family Trust", "5/7/04", rep.PrnColHeads};
        return PrintCOStatusReport(*dev, job, copies);
    }
    // Position k of a key in page twips.
    double position(const char* key, int k) const
    {
        const double f = PositionColumnFractions(key)[size_t(k - 1)];
        return left + (f >= 1 ? W : std::nearbyint(W * f));
    }
    const PrintedText* text(const char* t) const { return printer.record.first(QString::fromLatin1(t)); }
    // Rules drawn from position a to position b of a key.
    std::vector<vemo::test::PrintedLine> rules(const char* key, int a, int b) const
    {
        std::vector<vemo::test::PrintedLine> out;
        for (const auto& l : printer.record.lines)
            if (std::abs(l.x1 - position(key, a)) < 1 && std::abs(l.x2 - position(key, b)) < 1 && l.y1 == l.y2)
                out.push_back(l);
        return out;
    }
};

} // namespace

TEST_F(PositionPrintTest, PageOneHeadsTheReportWithPageTitlePortfolioDateAndColumnHeadings)
{
    headings("CStatus");
    grid(9, {{"", "HOLDINGS :"}, {"XYZ", "XYZ Ltd", "1600", "1.7091", "2734.57", "2.00", "3200.00", "465.43 ", "17% "}});
    const PositionPrintResult res = print("CStatus");
    ASSERT_TRUE(res.ok) << res.errorText.toStdString();
    EXPECT_EQ(res.pages, 1);
    const auto& rec = printer.record;
    const QStringList page = rec.pageTexts(1);
    ASSERT_GE(page.size(), 6);
    EXPECT_EQ(page.mid(0, 4), QStringList({"   Page   1", "CURRENT EQUITY STATUS ", "Family Trust", "5/7/04"}));
    EXPECT_GT(text("   Page   1")->x, left + W / 2);  // at the right
    EXPECT_EQ(styleOf(text("   Page   1")), ReportElement::BodyText);
    EXPECT_EQ(styleOf(text("CURRENT EQUITY STATUS ")), ReportElement::Title);
    EXPECT_EQ(styleOf(text("Family Trust")), ReportElement::ClientHeading);
    EXPECT_EQ(styleOf(text("5/7/04")), ReportElement::ReportDate);

    // Two heading lines, then a rule under them from the first to the last column.
    const PrintedText* asx = text("ASX");
    const PrintedText* code = text("Code");
    ASSERT_TRUE(asx && code);
    EXPECT_LT(asx->baseline, code->baseline);
    EXPECT_EQ(styleOf(code), ReportElement::ColumnHeadings);
    EXPECT_EQ(rec.lineOf(*asx), QStringList({"ASX", "Total", "Average", "Total  ", "Price ", "Value ", "Profit ", "%  "}));
    EXPECT_EQ(rec.lineOf(*code),
              QStringList({"Code", "Name", "Units", "Unit Cost", "Cost  ", "5/7/04", "5/7/04", "Loss ", "+/-  "}));
    const auto headRule = rules("CStatus", 1, 9);
    ASSERT_EQ(headRule.size(), 1u);
    EXPECT_GT(headRule[0].y1, code->baseline);
    EXPECT_LT(headRule[0].y1, text("HOLDINGS :")->baseline);
    EXPECT_NEAR(headRule[0].dots, 3, 0.01);

    // Cells: columns 1 and 2 start at their positions, later ones end at theirs.
    EXPECT_NEAR(text("XYZ")->x, position("CStatus", 1), 1);
    EXPECT_NEAR(text("XYZ Ltd")->x, position("CStatus", 2), 1);
    EXPECT_LT(text("2734.57")->x, position("CStatus", 5));
    EXPECT_GT(text("2734.57")->x, position("CStatus", 4));
    EXPECT_EQ(rec.count("Vemo Investor Software"), 1);
}

TEST_F(PositionPrintTest, EquityStatusTotalsStandBetweenRulesInOverallTotals)
{
    headings("CStatus");
    grid(9, {{"", "HOLDINGS :"},
             {"XYZ", "XYZ Ltd", "1600", "1.7091", "2734.57", "2.00", "3200.00", "(465.43)", "(17%)"},
             {"", "Current Holdings Totals :", "", "", "2734.57", "", "3200.00", "465.43 ", "17% "},
             {""},
             {"", "SALES TO DATE :-"},
             {"", "Actual Profit(Loss) : ", "", "-199.75"},
             {"", "DIVIDEND SUMMARY :"}});
    sheet.setFont({2, 8, 2, 9}, SheetFont{.colour = ReportColour::DarkRed});
    ASSERT_TRUE(print("CStatus").ok);
    const PrintedText* totals = text("Current Holdings Totals :");
    ASSERT_NE(totals, nullptr);
    EXPECT_EQ(styleOf(totals), ReportElement::OverallTotals);
    EXPECT_EQ(styleOf(text("HOLDINGS :")), ReportElement::SubHeadings);
    EXPECT_EQ(styleOf(text("DIVIDEND SUMMARY :")), ReportElement::SubHeadings);
    // The sales sub-heading prints in the style the screen shows it in.
    EXPECT_EQ(styleOf(text("SALES TO DATE :-")), ReportElement::SubHeadings);
    EXPECT_EQ(styleOf(text("Actual Profit(Loss) : ")), ReportElement::BodyText);
    // The colour of a body cell is its own.
    EXPECT_EQ(text("(465.43)")->colour, QColor::fromRgb(ReportColour::DarkRed));
    EXPECT_EQ(text("XYZ")->colour, QColor(Qt::black));

    const auto framing = rules("CStatus", 1, 9);
    ASSERT_EQ(framing.size(), 3u);  // under the headings, above and below the totals
    EXPECT_LT(framing[1].y1, totals->baseline - totals->font.pointSizeF() * 20);
    EXPECT_GT(framing[2].y1, totals->baseline);
    EXPECT_LT(framing[2].y1, text("SALES TO DATE :-")->baseline);
    for (const auto& r : framing)
        EXPECT_EQ(r.colour, QColor(Qt::black));
}

// A long name takes more lines under its first, beside the figures of its row, in the report's
// own type: it once made the whole report print smaller, and one too long even for half-size
// type was cut short. The next row starts under its last line.
TEST_F(PositionPrintTest, ALongNameTakesMoreLinesInTheReportsOwnTypeAndIsNeverCut)
{
    const QString name = QStringLiteral("AUSTRALIAN FOUNDATION INVESTMENT COMPANY LIMITED ORDINARY FULLY PAID");
    for (const QString& printed : {name, name + " " + name + " " + name}) {
        SCOPED_TRACE(printed.size());
        headings("CStatus");
        grid(9, {{"", "HOLDINGS :"},
                 {"AFI", "", "200", "5.0000", "1000.00", "6.00", "1200.00", "200.00 ", "20% "},
                 {"BHP", "BHP", "150", "20.0000", "3000.00", "30.00", "4500.00", "1500.00 ", "50% "}});
        sheet.setText(2, 2, printed);
        ASSERT_TRUE(print("CStatus").ok);
        const PrintedText* units = text("200");
        const PrintedText* next = text("BHP");
        ASSERT_TRUE(units && next);
        EXPECT_EQ(units->font.pointSizeF(), 6 + ReportElement::BodyText);
        QStringList lines;
        double lastLine = 0;
        for (const auto& t : printer.record.texts)
            if (t.baseline >= units->baseline && t.baseline < next->baseline && t.text != "AFI"
                && printed.contains(t.text)) {
                lines << t.text;
                lastLine = t.baseline;
                EXPECT_EQ(t.font.pointSizeF(), 6 + ReportElement::BodyText) << t.text.toStdString();
            }
        EXPECT_EQ(lines.join(' '), printed);
        EXPECT_GT(lines.size(), printed == name ? 1 : 3) << lines.join('|').toStdString();
        EXPECT_EQ(printer.record.first(lines.first())->baseline, units->baseline);
        EXPECT_GT(next->baseline, lastLine);
        EXPECT_NE(text("150"), nullptr);
    }
}

TEST_F(PositionPrintTest, EachKeyStylesItsRowsByTheTextsOfItsFirstTwoColumns)
{
    struct Row {
        const char* c1;
        const char* c2;
        int style;  // of the printed text of column 2, or of column 1 when column 2 is empty
    };
    struct Case {
        const char* key;
        int cols;
        std::vector<Row> rows;
    };
    const std::vector<Case> cases = {
        {"OptStat", 10,
         {{"", "OPTION HOLDINGS:", 3}, {"", "Calls :", 3}, {"", "Puts :", 3}, {"", "Written Calls", 3},
          {"BHP", "BHP Call", 5}, {"", "OPEN CALL Totals :", 6}, {"", "Total Profit (Loss)", 6},
          {"", "PROFIT and LOSS", 3}, {"", "Overall OPEN Totals :", 7}, {"", "a note", 5}}},
        {"Value", 11,
         {{"", "Holdings", 3}, {"XYZ", "XYZ Ltd", 5}, {"Total", "Equities", 6},
          {"Bank accts", "", 3}, {"Total", "Bank Accounts", 6}, {"Total", "Portfolio Value", 7}}},
        {"ValueInd", 11,
         {{"", "Holdings", 3}, {"", "Mining", 4}, {"AAA", "AAA Ltd", 5}, {"Total", "Mining group", 6},
          {"", "Total Equities", 7}}},
        {"HowMuch", 13,
         {{"", "HOLDINGS", 3}, {"", "Code heading", 4}, {"BHP", "1/7/03", 5}, {"Total", "of BHP", 6},
          {"", "Total Holdings", 6}, {"TOTALS:", "all", 7}, {"", "TOTAL GAINS", 7}}},
        {"TransRep", 12,
         {{"Code", "Security", 4}, {"BHP", "BHP Billiton", 5}, {"Total", "Holding", 6}}},
        {"GSTRep", 3,
         {{"", "Equities", 3}, {"1/7/03", "Bought 1000  BHP", 5}, {"", "Total GST Equities", 6},
          {"x", "Property", 4}, {"", "Total GST Paid", 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        headings(c.key);
        sheet.clear();
        sheet.setMaxCol(c.cols);
        sheet.setMaxRow(int(c.rows.size()));
        for (int r = 1; r <= int(c.rows.size()); ++r) {
            sheet.setText(r, 1, c.rows[size_t(r - 1)].c1);
            sheet.setText(r, 2, c.rows[size_t(r - 1)].c2);
        }
        const PositionPrintResult res = print(c.key, "REPORT @ 5/7/04");
        ASSERT_TRUE(res.ok) << res.errorText.toStdString();
        for (const Row& r : c.rows) {
            const char* shown = *r.c2 ? r.c2 : r.c1;
            SCOPED_TRACE(shown);
            EXPECT_EQ(styleOf(text(shown)), r.style);
        }
    }
}

TEST_F(PositionPrintTest, TotalWithAnEmptySecondColumnAndHiddenColumnElevenAreNotPrinted)
{
    headings("TransRep");
    grid(12, {{"BHP", "BHP Billiton", "SELL", "1/7/04", "", "10.00", "400", "29.95", "2.72", "4013.07", "1/7/03", "4013.07"},
              {"Total", "", "", "", "", "", "600"}});
    sheet.setColHidden(11, true);
    sheet.setColHidden(12, true);
    ASSERT_TRUE(print("TransRep", "TRANSACTION REPORT  @   5/7/04").ok);
    EXPECT_EQ(printer.record.count("Total"), 1);  // the heading of column 10 only
    EXPECT_EQ(printer.record.count("600"), 1);
    EXPECT_EQ(printer.record.count("1/7/03"), 0);
    EXPECT_EQ(printer.record.count("4013.07"), 1);  // column 10, not 12
    EXPECT_EQ(printer.record.count("Buy"), 0);
    EXPECT_EQ(rules("TransRep", 1, 12).size(), 1u);  // the heading rule runs to the last column

    sheet.setColHidden(11, false);
    ASSERT_TRUE(print("TransRep", "TRANSACTION REPORT  @   5/7/04").ok);
    EXPECT_EQ(printer.record.count("1/7/03"), 1);
    EXPECT_EQ(printer.record.count("4013.07"), 2);
    EXPECT_EQ(printer.record.count("Buy"), 2);
}

TEST_F(PositionPrintTest, ValuationPrintsItsOwnSectionHeadingsAndContinuesThemOnLaterPages)
{
    sheet.clear();
    sheet.setMaxCol(11);
    int r = 0;
    auto add = [&](const char* c1, const char* c2, const char* c8 = "") {
        ++r;
        sheet.setMaxRow(r);
        sheet.setText(r, 1, c1);
        sheet.setText(r, 2, c2);
        sheet.setText(r, 8, c8);
    };
    // The builder's own title and heading rows are for the screen only.
    add("", "Portfolio Valuation @ 5/7/04");
    sheet.setRowTag(r, ScreenOnlyRow);
    add("ASX Code", "Security");
    sheet.setRowTag(r, ScreenOnlyRow);
    for (int i = 1; i <= 100; ++i)
        add(qPrintable(QStringLiteral("C%1").arg(i)), "A holding", "100.00");
    add("Total", "Equities", "12000.00");
    add("", "Bank Accounts");
    add("Code", "Type of account");
    add("1", "Cheque", "1000.00");
    add("Total", "Portfolio Value", "13000.00");
    const PositionPrintResult res = print("Value", "PORTFOLIO VALUATION @ 5/7/04");
    ASSERT_TRUE(res.ok) << res.errorText.toStdString();
    ASSERT_GE(res.pages, 2);
    const auto& rec = printer.record;
    EXPECT_EQ(rec.count("Portfolio Valuation @ 5/7/04"), 0);
    EXPECT_EQ(rec.count("ASX Code"), 0);
    // Page 1: the sub-heading and the holdings headings, centred over their columns.
    EXPECT_EQ(rec.pageTexts(1).mid(4, 2), QStringList({"Holdings", "ASX"}));
    EXPECT_EQ(rec.pageTexts(1).count("(Holdings  -continued)"), 0);
    EXPECT_EQ(rec.pageTexts(2).count("(Holdings  -continued)"), 1);
    const PrintedText* market = text("Market");
    ASSERT_NE(market, nullptr);
    EXPECT_LT(market->x, position("Value", 7));
    // The "Code" row prints the bank headings and a rule in its place.
    EXPECT_EQ(rec.count("Type of account"), 0);
    const PrintedText* bankHeading = text("Account Type");
    ASSERT_NE(bankHeading, nullptr);
    EXPECT_EQ(styleOf(bankHeading), ReportElement::ColumnHeadings);
    EXPECT_EQ(rec.lineOf(*bankHeading), QStringList({"Code", "Account Type", "Date", "Balance", "% Assets"}));
    EXPECT_EQ(styleOf(text("Portfolio Value")), ReportElement::OverallTotals);
    // A rule above the portfolio value, and a double rule below it.
    const PrintedText* value = text("Portfolio Value");
    const PrintedText* cheque = text("Cheque");
    ASSERT_EQ(cheque->page, value->page);
    int above = 0, below = 0;
    for (const auto& l : rules("Value", 1, 11)) {
        if (l.page != value->page)
            continue;
        if (l.y1 < value->baseline && l.y1 > cheque->baseline)
            ++above;
        if (l.y1 > value->baseline)
            ++below;
    }
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 2);
}

TEST_F(PositionPrintTest, TwoCopiesAreTheSamePagesEachFromPageOne)
{
    headings("CStatus");
    sheet.clear();
    sheet.setMaxCol(9);
    for (int r = 1; r <= 70; ++r) {
        sheet.setText(r, 1, QStringLiteral("C%1").arg(r));
        sheet.setText(r, 5, QStringLiteral("%1.00").arg(r));
    }
    const PositionPrintResult one = print("CStatus");
    ASSERT_TRUE(one.ok);
    ASSERT_GE(one.pages, 2);
    const int pagesOne = printer.record.pages;
    QStringList single;
    for (int p = 1; p <= pagesOne; ++p)
        single += printer.record.pageTexts(p);

    ASSERT_TRUE(print("CStatus", "CURRENT EQUITY STATUS @ 5/7/04", 2).ok);
    const auto& rec = printer.record;
    EXPECT_EQ(rec.jobs, 1);
    EXPECT_EQ(rec.pages, 2 * pagesOne);
    QStringList second;
    for (int p = pagesOne + 1; p <= 2 * pagesOne; ++p)
        second += rec.pageTexts(p);
    EXPECT_EQ(second, single);
    EXPECT_EQ(rec.count("Vemo Investor Software"), 2);
    EXPECT_EQ(rec.count("   Page   1"), 2);
    EXPECT_EQ(rec.find("   Page   1")[1].page, pagesOne + 1);
}

// What runs on past the overall total runs on under each page's heading and number, without
// the column headings.
TEST_F(PositionPrintTest, AfterTheOverallTotalPagesHaveTheirNumberAndNoColumnHeadings)
{
    grid(3, {{"", "Equities"}, {"", "Total GST Paid", ".00"}});
    sheet.setColText(1, "Date");
    sheet.setColText(2, "Particulars");
    sheet.setColText(3, "GST Paid");
    for (int r = 3; r <= 150; ++r)
        sheet.setText(r, 2, QStringLiteral("note %1").arg(r));
    const PositionPrintResult res = print("GSTRep", "GST PAID REPORT");
    ASSERT_TRUE(res.ok);
    const auto& rec = printer.record;
    EXPECT_GE(rec.pages, 2);  // the rows still go on to new pages
    EXPECT_EQ(res.pages, rec.pages);
    for (int p = 1; p <= rec.pages; ++p) {
        EXPECT_EQ(rec.count(QStringLiteral("   Page   %1").arg(p)), 1);
        EXPECT_TRUE(rec.pageTexts(p).contains("GST PAID REPORT")) << p;
    }
    EXPECT_EQ(rec.count("Particulars"), 1);  // the grid's own headings, on page 1 only
    for (const auto& t : rec.texts)
        EXPECT_LE(t.baseline, top + H + 400) << t.text.toStdString();
}

TEST_F(PositionPrintTest, AGridWiderThanItsLayoutIsRefusedBeforePrinting)
{
    grid(10, {{"XYZ"}});
    EXPECT_TRUE(PositionPrintRefusal("CStatus", sheet).has_value());
    EXPECT_FALSE(PositionPrintRefusal("OptStat", sheet).has_value());
    EXPECT_TRUE(PositionPrintRefusal("BankRep", sheet).has_value());
    EXPECT_TRUE(PositionPrintRefusal("Holdings", sheet).has_value());
    grid(13, {{"XYZ"}});
    EXPECT_FALSE(PositionPrintRefusal("HowMuch", sheet).has_value());
}

TEST_F(PositionPrintTest, UnrealisedGainsPlaceColumnOneLeftAndCloseItsTotalsWithTheHeadingRule)
{
    headings("HowMuch");
    grid(13, {{"BHP", "1/7/03", "1000"}, {"TOTALS:", "", "1000"}});
    ASSERT_TRUE(print("HowMuch", "Unrealised Capital Gains / Loss Report  @  5/7/04").ok);
    // Column 2 ends at its position here.
    EXPECT_LT(text("1/7/03")->x, position("HowMuch", 2));
    // From position 1: the heading rule under the headings to the last column, the rule over
    // the totals to column 12, and the heading rule once more after the last row. (The
    // columns stand where the headings at these fonts need them.)
    std::vector<vemo::test::PrintedLine> fromOne;
    for (const auto& l : printer.record.lines)
        if (std::abs(l.x1 - position("HowMuch", 1)) < 1 && l.y1 == l.y2)
            fromOne.push_back(l);
    ASSERT_EQ(fromOne.size(), 3u);
    const double baseline = text("TOTALS:")->baseline;
    EXPECT_LT(fromOne[0].y1, text("BHP")->baseline);
    EXPECT_EQ(fromOne[2].x2, fromOne[0].x2);
    EXPECT_LT(fromOne[1].x2, fromOne[0].x2);
    EXPECT_LT(fromOne[1].y1, baseline);
    EXPECT_GT(fromOne[2].y1, baseline);
}

// Wherever the last row falls, the maker's line follows it on its page (a one-page valuation
// once came out with a second page holding only the maker's line), a total's mark stands
// under it on its page, never at the top of the next, and a code's total (its figures alone,
// the word "Total" does not print) stands on the page of the last row it adds up.
TEST_F(PositionPrintTest, TheLastRowKeepsTheMakersLineAndATotalItsMarkWhereverTheyFall)
{
    for (int k = 1; k <= 40; ++k) {
        SCOPED_TRACE(k);
        headings("Value");
        sheet.clear();
        sheet.setMaxCol(11);
        add({"", "Holdings"});
        for (int i = 0; i < k; ++i)
            add({"XYZ", "XYZ Ltd", "1/7/03", "100", "1.00", "100.00", "2.00", "200.00", "100.00", "100%", "50%"});
        add({"Total", "", "", "", "", "777.00", "", "888.00"});
        const int total = add({"Total", "Equities", "", "", "", "100.00", "", "200.00", "", "", "50%"});
        const int mark = add({"1 file left out of the total above"});
        sheet.setMarkRow(mark);
        add({"Total", "Portfolio Value", "", "", "", "", "", "400.00", "", "", "100.00%"});
        ASSERT_TRUE(print("Value", "Portfolio Valuation").ok);
        (void)total;
        const PrintedText* equities = text("Equities");
        const PrintedText* marked = text("1 file left out of the total above");
        const PrintedText* value = text("Portfolio Value");
        const PrintedText* maker = text("Vemo Investor Software");
        ASSERT_TRUE(equities && marked && value && maker);
        EXPECT_EQ(marked->page, equities->page);
        EXPECT_GT(marked->baseline, equities->baseline);
        EXPECT_EQ(maker->page, value->page);
        EXPECT_EQ(printer.record.pages, maker->page);
        EXPECT_GT(maker->baseline, value->baseline);
        const PrintedText* codeTotal = text("888.00");
        const PrintedText* lastRow = nullptr;
        for (const PrintedText& t : printer.record.texts)
            if (t.text == "XYZ Ltd" && (!lastRow || t.page > lastRow->page || t.baseline > lastRow->baseline))
                lastRow = &t;
        ASSERT_TRUE(codeTotal && lastRow);
        EXPECT_EQ(codeTotal->page, lastRow->page);
    }
}

// A section's heading printed as the last line of a page, the rows it heads on the next. Wherever
// the page breaks, the heading stands on the page of the row under it.
TEST_F(PositionPrintTest, ASectionHeadingNeverEndsAPage)
{
    int turned = 0;  // the cases where the heading went to the next page with its row
    for (int k = 1; k <= 40; ++k) {
        SCOPED_TRACE(k);
        headings("Value");
        sheet.clear();
        sheet.setMaxCol(11);
        add({"", "Holdings"});
        for (int i = 0; i < k; ++i)
            add({"XYZ", "XYZ Ltd", "1/7/03", "100", "1.00", "100.00", "2.00", "200.00", "100.00", "100%", "50%"});
        add({"Total", "Equities", "", "", "", "100.00", "", "200.00", "", "", "50%"});
        add({});
        add({"", "Bank Accounts"});
        add({"1", "Cheque account", "", "", "", "", "", "500.00"});
        add({"Total", "Portfolio Value", "", "", "", "", "", "700.00", "", "", "100.00%"});
        ASSERT_TRUE(print("Value", "Portfolio Valuation").ok);
        const PrintedText* heading = text("Bank Accounts");
        const PrintedText* row = text("Cheque account");
        const PrintedText* equities = text("Equities");
        ASSERT_TRUE(heading && row && equities);
        EXPECT_EQ(heading->page, row->page);
        turned += heading->page > equities->page ? 1 : 0;
    }
    EXPECT_GT(turned, 0);  // the page broke there for some of the counts
}
