// The portfolio status of a period in its two layouts: the share sales, the option sales and
// the dividends with their TOTALS rows, the once-per-window no-data message, the doubled
// totals rows and the two graphs.
#include "reports/ClassicStatus.h"
#include "reports/PositionCells.h"
#include "reports/PositionBuilderFixture.h"
#include "reports/StatusRecords.h"
#include "support/GoldenCsv.h"
#include <QFile>

using namespace vemo;
using namespace vemo::testing;

namespace {

// Runs the portfolio status builders over small DORI3 record files and compares the sheet, the
// messages and the two graph lists with figures worked by hand or with golden files. A test writes
// its equity, option and dividend records first, then calls build, then looks rows up by their
// text. The sheet, the prompter, both graph lists and the no-data flag belong to the fixture, so
// they outlive a build. That lets a test play a rebuild in an open window, and it is why a test
// that runs several separate cases starts each with a new sheet and clears the lists or messages
// it counts.
class ClassicStatusTest : public PositionBuilderFixture {
protected:
    GraphItems sales, divs;
    bool noData = false;

    ClassicStatusTest()
    {
        // Each report element gets its own font size (6, 7, 8 and so on), so two elements can
        // never look alike when a cell's style is checked.
        for (int e = 0; e < ReportElement::Count; ++e)
            app.repStyle.RepFonts[size_t(e)].size = 6 + e;
        app.settings.PriceFmtNeg = SetPriceFormats(false).PriceFmtNeg;
        // With every flag at 0 no extra dividend is added to the amount received until a test
        // names a heading and sets its flag.
        for (auto& h : app.pf.ExtDivHeads)
            h = {QStringLiteral("unnamed"), 0};
    }
    // The builder is a parameter so that one test can run both layouts. Each call makes a new
    // StatusRun, so whatever carries over to the next build does so through the fixture's members.
    void build(void (*builder)(StatusRun&))
    {
        StatusRun run{app, sheet, sales, divs, noData};
        builder(run);
    }
    // Both dates are yyyymmdd and both ends belong to the period. AllTrans has to be false for the
    // range to count.
    void period(const char* from, const char* to)
    {
        app.report.AllTrans = false;
        app.report.RangeFrom = QString::fromLatin1(from);
        app.report.RangeTo = QString::fromLatin1(to);
    }
    // Finds the first row at or after `from` whose cell equals the text exactly, trailing spaces
    // included. Sheet rows start at 1, so 0 can stand for "not found".
    int rowOf(int col, const QString& text, int from = 1) const
    {
        for (int r = from; r <= sheet.maxRow(); ++r)
            if (sheet.textRC(r, col) == text)
                return r;
        return 0;
    }
    // 0 when the report ended before its dividend block, which the tests of early endings rely on.
    int dividendTitle() const { return rowOf(1, QStringLiteral("DIVIDENDS")); }
};

TEST_F(ClassicStatusTest, EmptyEquityFileShowsItsMessageOncePerWindowAndAZeroTotalsRow)
{
    // One dividend keeps the dividend block from ending the report with a message of its own.
    write<DivRecord>("DORI3.DIV", {dividend("ABC", "20040105", "10")});
    build(ShowClassicStatus);
    ASSERT_GE(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("No trading data in file ") + app.settings.DataPath
                                          + QStringLiteral("DORI3.EQY"));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Trading Data"));
    EXPECT_EQ(rowTexts(1), (QStringList{"SALES", "EQUITIES"}));
    EXPECT_EQ(sheet.textRC(2, 13), QStringLiteral("Gain/Loss"));
    EXPECT_TRUE(rowTexts(3).isEmpty());
    // Title, headings and one empty row come first, so without any sale the totals stand in row 4,
    // with zeros written as ".00 ".
    EXPECT_EQ(rowTexts(4), (QStringList{"", "TOTALS:", "", "", ".00 ", ".00 ", ".00 ", "", "", ".00 ", "", ".00 ", ".00 "}));
    EXPECT_EQ(styleOf(4), ReportElement::OverallTotals);
    const int doubled = sheet.rowHeight(4);
    EXPECT_EQ(doubled, 2 * DefaultReportRowHeight);
    // Column 13 has no text in the title row, so this shows that the grey fill runs on to the last
    // column of the block.
    EXPECT_EQ(sheet.style(1, 13).fillColour, 0xFFC0C0C0u);
    // Reading a missing equity file must not create it.
    EXPECT_FALSE(has(QStringLiteral("DORI3.EQY")));

    // "&Report Format" rebuilds the open window from an emptied grid: no second message, and
    // what the first build showed.
    const qsizetype shown = prompter.shown.size();
    const int firstRows = sheet.maxRow();
    // Emptying the cells and going back to one row stands for the rebuild; the flag and the graph
    // lists are left as the first build set them.
    sheet.clearContents();
    sheet.setMaxRow(1);
    build(ShowClassicStatus);
    EXPECT_EQ(prompter.shown.size(), shown);
    // A height doubled once more from its present value would be four times the default here.
    EXPECT_EQ(sheet.rowHeight(4), doubled);
    EXPECT_EQ(sheet.textRC(4, 2), QStringLiteral("TOTALS:"));
    EXPECT_EQ(sheet.maxRow(), firstRows);
}

TEST_F(ClassicStatusTest, SalesOfThePeriodListTheirStoredFiguresAndMergeIntoTheGraph)
{
    period("20030701", "20040630");
    // The two sales of 999 lie one day outside either end and the purchase is no sale, so just the
    // gains -1234.5 and 200.004 may reach the rows, the totals and the graph.
    write<EqyRecord>("DORI3.EQY", {
        sale("ABC", "20030630", "999"),  // a day before the period
        sale("ABC", "20030701", "-1234.5"),
        trade("ABC", "20031001", "B", "100", "900"),
        sale("ABC", "20040630", "200.004"),
        sale("BHP", "20040701", "999"),  // a day after
    });
    write<DivRecord>("DORI3.DIV", {dividend("ABC", "20040105", "10")});
    build(ShowClassicStatus);
    EXPECT_EQ(rowTexts(3), (QStringList{"ABC", "1/7/03", "100", "10.0000 ", "29.95 ", "2.72 ", "1000.00 ", "148.4 ",
                                        "15/3/01", "800.00 ", "132.5 ", "(1234.50)", "(1234.50)"}));
    EXPECT_EQ(sheet.textRC(4, 13), QStringLiteral("200.00 "));
    EXPECT_TRUE(rowTexts(5).isEmpty());
    // -1234.50 + 200.00 = -1034.50
    EXPECT_EQ(sheet.textRC(6, 2), QStringLiteral("TOTALS:"));
    EXPECT_EQ(sheet.textRC(6, 13), QStringLiteral("(1034.50)"));
    // Two listed sales of 1000.00 each.
    EXPECT_EQ(sheet.textRC(6, 7), QStringLiteral("2000.00 "));
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales[0].Code, QStringLiteral("ABC     "));
    // Gains are rounded to cents before they are added: -1234.50 + 200.00. Unrounded they would
    // give -1034.496, which this comparison tells apart from -1034.5.
    EXPECT_FLOAT_EQ(sales[0].Value, -1034.5f);
    // The empty option file after a listed equity block: no option block, in a rebuild too.
    EXPECT_EQ(dividendTitle(), 7);
    EXPECT_EQ(rowOf(2, QStringLiteral("OPTIONS")), 0);
    sheet.clearContents();
    sheet.setMaxRow(1);
    build(ShowClassicStatus);
    EXPECT_EQ(rowOf(2, QStringLiteral("OPTIONS")), 0);
    EXPECT_EQ(dividendTitle(), 7);
    EXPECT_EQ(sheet.rowHeight(6), 2 * DefaultReportRowHeight);
}

TEST_F(ClassicStatusTest, OptionSalesShowTheirAmountsAndExercisesTheirPrice)
{
    write<EqyRecord>("DORI3.EQY", {sale("ABC", "20040105", "10")});
    // The last two kinds, "CE" and "cb", are not listed. Their gain of 999 would stand out in the
    // totals or the graph if they were.
    write<OptRecord>("DORI3.OPT", {
        optSale("EC", "XYZ", "0", "2", "500"),
        optSale("EP", "XYZ", "0", "0", "500"),
        optSale("ec", "XYZ", "0", "2", "500"),  // listed, in the layout of a closing
        optSale("CS", "XYZ", "-123.456"),
        optSale("CE", "XYZ", "999"),
        optSale("cb", "XYZ", "999"),
    });
    write<DivRecord>("DORI3.DIV", {dividend("ABC", "20040105", "10")});
    build(ShowClassicStatus);
    const int title = rowOf(2, QStringLiteral("OPTIONS"));
    // One sale fills row 3, row 4 stays empty and the equity totals take row 5.
    ASSERT_EQ(title, 6);  // right under the equity TOTALS row
    EXPECT_EQ(rowTexts(title + 1).mid(2, 3), (QStringList{"Type", "Contracts", "Price"}));
    const int ec = title + 2;
    // An exercise shows its price per contract, 500.00 / 2 = 250.00, and leaves the cost and
    // opening cells blank. The lower-case "ec" below holds the same figures but shows them as a
    // closing, so the kind is matched by case.
    EXPECT_EQ(rowTexts(ec), (QStringList{"XYZ", "10/2/04", "EC", "2", "250.00 ", "", "500.00 ", "", "5/11/03", "",
                                         "", "", ".00 "}));
    EXPECT_EQ(sheet.textRC(ec + 1, 3), QStringLiteral("EP"));
    EXPECT_EQ(sheet.textRC(ec + 1, 5), QString());  // no contracts: no price
    EXPECT_EQ(rowTexts(ec + 2).mid(2), (QStringList{"ec", "2", ".25 ", "15.00 ", "485.00 ", "", "5/11/03", "500.00 ",
                                                    "", "", ".00 "}));
    EXPECT_EQ(rowTexts(ec + 3).mid(4), (QStringList{".25 ", "15.00 ", "485.00 ", "", "5/11/03", "300.00 ", "", "",
                                                    "(123.46)"}));
    const int totals = ec + 4;
    EXPECT_EQ(sheet.textRC(totals, 2), QStringLiteral("TOTALS:"));
    // Sums of the record fields: costs 15 x 4, closing amounts 485 x 4, opening 500 x 3 + 300.
    EXPECT_EQ(rowTexts(totals).mid(5), (QStringList{"60.00 ", "1940.00 ", "", "", "1800.00 ", "", "", "(123.46)"}));
    EXPECT_EQ(sheet.rowHeight(totals), 2 * DefaultReportRowHeight);
    EXPECT_EQ(dividendTitle(), totals + 1);
    // All listed options of XYZ merge into one item, which follows the equity item of ABC.
    ASSERT_EQ(sales.size(), 2);
    EXPECT_EQ(sales[1].Code, QStringLiteral("XYZ     "));
    EXPECT_FLOAT_EQ(sales[1].Value, -123.46f);
}

TEST_F(ClassicStatusTest, SalesGraphIsSortedOnlyFromNineItems)
{
    // Writes options CA, CB, CC and so on with gains 0, 10, 20 and so on, then builds on a new
    // sheet with an empty sales list, so the item count is that of this build alone.
    const auto build9 = [&](int items) {
        std::vector<OptRecord> opts;
        for (int i = 0; i < items; ++i)
            opts.push_back(optSale("CS", QByteArray("C").append(char('A' + i)).constData(), QByteArray::number(i * 10).constData()));
        write<OptRecord>("DORI3.OPT", opts);
        sales.clear();
        sheet = Sheet();
        build(ShowClassicStatus);
    };
    write<EqyRecord>("DORI3.EQY", {sale("ABC", "20040105", "10")});
    build9(7);  // with ABC: 8 items stay in the order of their codes
    ASSERT_EQ(sales.size(), 8);
    EXPECT_EQ(sales[0].Code.trimmed(), QStringLiteral("ABC"));
    EXPECT_EQ(sales[7].Code.trimmed(), QStringLiteral("CG"));
    build9(8);  // 9 items: largest first
    ASSERT_EQ(sales.size(), 9);
    // CH has the largest gain, 70, and CA the smallest, 0. ABC and CB tie at 10, so only the two
    // ends of the order are checked.
    EXPECT_EQ(sales[0].Code.trimmed(), QStringLiteral("CH"));
    EXPECT_FLOAT_EQ(sales[8].Value, 0.0f);
}

// The two layouts' dividend blocks: the builder, the column of "Div.Rcd" and the first row
// under the headings (the status layout leaves one empty row there).
struct DividendLayout {
    void (*builder)(StatusRun&);
    // The other dividend columns are counted from this one (+1 to +6), as they keep the same
    // distance from it in both layouts.
    int received;
    int firstRow;  // after the title row
};
const DividendLayout DividendLayouts[] = {{ShowClassicStatus, 3, 2}, {ShowStatus, 4, 3}};

TEST_F(ClassicStatusTest, DividendReceivedFollowsTheIncludeFlagInBothLayouts)
{
    // Received is 70 + 30 - 10 = 90.00, and the extra 5 makes it 95.00 only while its heading's
    // flag is 1. The extra column and its "Rebate" heading are shown with either flag.
    DivRecord d = dividend("ABC", "20040105", "70", "30", "10");
    d.ExtDiv2 = m("5");
    write<EqyRecord>("DORI3.EQY", {sale("ABC", "20040105", "10")});
    write<DivRecord>("DORI3.DIV", {d});
    app.pf.ExtDivHeads[1] = {QStringLiteral("Rebate"), 1};
    for (const DividendLayout& c : DividendLayouts) {
        for (int flag : {1, 0}) {
            app.pf.ExtDivHeads[1].flag = flag;
            sheet = Sheet();
            divs.clear();
            build(c.builder);
            // The search starts at the dividend title because ABC also stands in column 1 of the
            // share sales.
            const int row = rowOf(1, QStringLiteral("ABC"), dividendTitle());
            ASSERT_GT(row, 0);
            EXPECT_EQ(sheet.textRC(row, c.received), flag ? QStringLiteral("95.00 ") : QStringLiteral("90.00 "));
            EXPECT_EQ(sheet.textRC(row, c.received + 1), QStringLiteral("30.00 "));
            EXPECT_EQ(sheet.textRC(row, c.received + 2), QStringLiteral("70.00 "));
            EXPECT_EQ(sheet.textRC(row, c.received + 3), QString());
            EXPECT_EQ(sheet.textRC(row, c.received + 4), QStringLiteral("10.00 "));
            EXPECT_EQ(sheet.textRC(row, c.received + 6), QStringLiteral("5.00 "));
            EXPECT_EQ(sheet.textRC(dividendTitle() + 1, c.received + 6), QStringLiteral("Rebate"));
        }
    }
}

TEST_F(ClassicStatusTest, DividendsAreGroupedByCodeWithTotalsAndGraphItems)
{
    write<EqyRecord>("DORI3.EQY", {sale("ABC", "20040105", "10")});
    write<DivRecord>("DORI3.DIV", {dividend("A", "20040105", "10"), dividend("A", "20040305", "20"),
                                   dividend("B", "20040105", "7.5")});
    for (const DividendLayout& l : DividendLayouts) {
        sheet = Sheet();
        divs.clear();
        build(l.builder);
        const int t = dividendTitle();
        QStringList col2;
        for (int r = t + l.firstRow; r <= sheet.maxRow(); ++r)
            col2 << sheet.textRC(r, 1) + QLatin1Char('|') + sheet.textRC(r, 2) + QLatin1Char('|')
                        + sheet.textRC(r, l.received);
        // Each group closes with its total and an empty row, also the last group before TOTALS: 10
        // + 20 = 30.00, and 30.00 + 7.50 = 37.50.
        EXPECT_EQ(col2, (QStringList{"A|5/1/04|10.00 ", "A|5/3/04|20.00 ", "|Total A|30.00 ", "||", "B|5/1/04|7.50 ",
                                     "|Total B|7.50 ", "||", "|TOTALS:|37.50 "}));
        EXPECT_EQ(styleOf(t + l.firstRow + 2), ReportElement::SubTotals);
        ASSERT_EQ(divs.size(), 2);
        EXPECT_EQ(divs[0].Code, QStringLiteral("A       "));
        EXPECT_FLOAT_EQ(divs[0].Value, 30.0f);
        EXPECT_FLOAT_EQ(divs[1].Value, 7.5f);
    }
}

TEST_F(ClassicStatusTest, ImputedCreditAloneGetsItsOwnTotalRowUnderAPeriod)
{
    period("20030701", "20040630");
    write<EqyRecord>("DORI3.EQY", {sale("ABC", "20040105", "10")});
    // A holds an imputed credit and no other amount. It still gets a total row and a graph item,
    // whose value is 0 because the credit is not part of the dividend received.
    write<DivRecord>("DORI3.DIV", {dividend("A", "20040105", "0", "0", "0", "42.86"),
                                   dividend("B", "20020105", "99"),  // outside: no group
                                   dividend("C", "20040105", "10")});
    for (const DividendLayout& l : DividendLayouts) {
        sheet = Sheet();
        divs.clear();
        build(l.builder);
        const int imputed = l.received + 3;
        const int totalA = rowOf(2, QStringLiteral("Total A"));
        ASSERT_GT(totalA, 0);
        EXPECT_EQ(sheet.textRC(totalA, imputed), QStringLiteral("42.86 "));
        EXPECT_EQ(rowOf(2, QStringLiteral("Total B")), 0);
        EXPECT_EQ(sheet.textRC(rowOf(2, QStringLiteral("Total C")), imputed), QString());
        ASSERT_EQ(divs.size(), 2);
        EXPECT_FLOAT_EQ(divs[0].Value, 0.0f);
    }
}

TEST_F(ClassicStatusTest, AllTransactionsWithoutDividendsNameNoCode)
{
    DivRecord notDividend = dividend("A", "20040105", "10");
    // The type is matched by case, so a lower-case "d" is not taken as a dividend, and the block
    // has a TOTALS row but no group.
    notDividend.TranType = QStringLiteral("d");
    write<EqyRecord>("DORI3.EQY", {sale("ABC", "20040105", "10")});
    write<DivRecord>("DORI3.DIV", {notDividend});
    build(ShowClassicStatus);
    EXPECT_EQ(sheet.textRC(sheet.maxRow(), 2), QStringLiteral("TOTALS:"));
    for (int r = 1; r <= sheet.maxRow(); ++r)
        EXPECT_FALSE(sheet.textRC(r, 2).startsWith(QStringLiteral("Total "))) << r;
    EXPECT_TRUE(divs.isEmpty());
}

TEST_F(ClassicStatusTest, EmptyDividendFileEndsTheReportWithItsMessage)
{
    write<EqyRecord>("DORI3.EQY", {sale("ABC", "20040105", "10")});
    build(ShowClassicStatus);
    // Exactly one message: the option file is missing here too, but that passes in silence.
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Dividends"));
    EXPECT_EQ(dividendTitle(), 0);
}

TEST_F(ClassicStatusTest, FileOfPartialLengthEndsTheBuildWithItsMessage)
{
    struct Case {
        // One equity sale ends in totals at row 5, so the free row is 6. The option title,
        // headings, one sale and totals take rows 6 to 9, which makes 10 the free row before the
        // dividends.
        const char* file;
        int lastRow;  // the grid's last row when the build ended
    };
    // Equity: its two heading rows; options: the equity block and the free row after it;
    // dividends: both sales blocks and the free row.
    for (const Case& c : {Case{"DORI3.EQY", 2}, Case{"DORI3.OPT", 6}, Case{"DORI3.DIV", 10}}) {
        // All three files are written anew for each case, so that the file spoilt by the case
        // before is whole again.
        write<EqyRecord>("DORI3.EQY", {sale("ABC", "20040105", "10")});
        write<OptRecord>("DORI3.OPT", {optSale("CS", "XYZ", "15")});
        write<DivRecord>("DORI3.DIV", {dividend("ABC", "20040105", "10")});
        QFile f(path(QString::fromLatin1(c.file)));
        ASSERT_TRUE(f.open(QIODevice::Append));
        // Seven bytes after a whole record leave a length that is no multiple of the record
        // length.
        f.write("partial");
        f.close();
        sheet = Sheet();
        prompter.shown.clear();
        build(ShowClassicStatus);
        ASSERT_EQ(prompter.shown.size(), 1) << c.file;
        EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Error"));
        EXPECT_TRUE(prompter.shown[0].text.contains(QString::fromLatin1(c.file))) << prompter.shown[0].text.toStdString();
        EXPECT_EQ(sheet.maxRow(), c.lastRow) << c.file;
        EXPECT_EQ(dividendTitle(), 0);
    }
}

// Neighbouring rows often repeat a code, a date or a figure; each cell still shows its own
// value in its own column's form (units and amounts of one number, a blank buy date).
TEST_F(ClassicStatusTest, RepeatedValuesKeepEachColumnsForm)
{
    EqyRecord second = sale("ABC", "20040105", "100");
    second.BuyDate = QString();
    // The index 10.0 equals the unit price of the row, but it must read "10.0 " in column 8
    // against "10.0000 " in column 4.
    second.CPI = 10.0f;
    write<EqyRecord>("DORI3.EQY", {sale("ABC", "20040105", "100"), second});
    write<DivRecord>("DORI3.DIV", {dividend("ABC", "20040105", "100")});
    build(ShowClassicStatus);
    const QStringList first{"ABC", "5/1/04", "100", "10.0000 ", "29.95 ", "2.72 ", "1000.00 ", "148.4 ", "15/3/01",
                            "800.00 ", "132.5 ", "100.00 ", "100.00 "};
    EXPECT_EQ(rowTexts(3), first);
    QStringList next = first;
    next[7] = QStringLiteral("10.0 ");
    // A blank buy date is shown as eight spaces and not as an empty text.
    next[8] = QStringLiteral("        ");
    EXPECT_EQ(rowTexts(4), next);
    // This row number hides the fixture's graph list of the same name for the rest of the test.
    const int divs = dividendTitle();
    ASSERT_GT(divs, 0);
    EXPECT_EQ(rowTexts(divs + 2), (QStringList{"ABC", "5/1/04", "100.00 ", "", "100.00 "}));
    EXPECT_EQ(rowTexts(divs + 3), (QStringList{"", "Total ABC", "100.00 ", "", "100.00 "}));
}

// Both layouts over one portfolio: sales, deleted records, every option kind, dividends.
TEST_F(ClassicStatusTest, BothLayoutsMatchGoldenFiles)
{
    EqyRecord gone = sale("ZZZ", "20040105", "50");
    gone.RecStatus = QStringLiteral("X");
    write<EqyRecord>("DORI3.EQY", {sale("ABC", "20030801", "-250.5"), sale("ABC", "20040105", "100"), gone,
                                   sale("BHP", "20040301", "75.25")});
    std::vector<OptRecord> opts;
    // Code, gain and amounts are the same for every kind, so differences between the option rows
    // come from the kind alone.
    for (const char* kind : {"CS", "PS", "CX", "PX", "WX", "BC", "BP", "EC", "EP", "CE", "CB", "WC"})
        opts.push_back(optSale(kind, "BHP", "12.5"));
    write<OptRecord>("DORI3.OPT", opts);
    DivRecord d = dividend("ABC", "20040105", "70", "30", "10", "30");
    d.ExtDiv1 = m("4");
    write<DivRecord>("DORI3.DIV", {d, dividend("BHP", "20040301", "55.55")});
    app.pf.ExtDivHeads[0] = {QStringLiteral("Interest"), 1};
    build(ShowClassicStatus);
    EXPECT_TRUE(MatchesGoldenCsv(sheet, QStringLiteral("classic-status.csv"), false));
    // Only the sheet is compared, so it alone is replaced before the second layout; the graph
    // lists keep what the first build left.
    sheet = Sheet();
    build(ShowStatus);
    EXPECT_TRUE(MatchesGoldenCsv(sheet, QStringLiteral("status-report.csv"), false));
}

} // namespace
