// The transaction report of a period with its holding rows, and its relisting as the buys
// then the sells.
#include "reports/TransReport.h"
#include "reports/PositionCells.h"
#include "reports/PositionBuilderFixture.h"
#include "support/GoldenCsv.h"

using namespace vemo;
using namespace vemo::testing;

namespace {

class TransReportTest : public PositionBuilderFixture {
protected:
    // BHP: bought 1000 at 10 on 1/7/03 (charges 29.95, GST 2.72: 10032.67), 400 sold on 15/3/04.
    static EqyRecord bhpBuy()
    {
        EqyRecord r = trade("BHP", "20030701", "B", "1000", "10032.67");
        r.UnitPrice = 10.0f;
        r.Charges = m("29.95");
        r.GSTPaid = m("2.72");
        r.SrnNo = QStringLiteral("  I0012345 ");
        r.Holding = m("600");
        return r;
    }
    static EqyRecord bhpSale()
    {
        EqyRecord r = trade("BHP", "20040315", "S", "400", "4970.05");
        r.UnitPrice = 12.5f;
        r.Charges = m("29.95");
        r.BuyDate = QStringLiteral("20030701");
        r.BuyCost = m("4013.07");  // 10032.67 x 400 / 1000
        return r;
    }
    void buildTrans() { build("TransRep", ShowTrans); }
};

} // namespace

TEST_F(TransReportTest, ABuyAndASaleWithTheHoldingRow)
{
    write<EqyRecord>("DORI3.EQY", {bhpBuy(), bhpSale()});
    write<AsxRecord>("ASXCodes.lst", {asx("BHP", "BHP Billiton")});
    buildTrans();

    EXPECT_EQ(rep.caption, "Transaction Report  - All Transactions");
    EXPECT_EQ(rowTexts(1), QStringList({"BHP", "BHP Billiton", "B", "1/7/03", "I0012345", "10.00", "1000", "29.95",
                                        "2.72", "10032.67"}));
    EXPECT_EQ(styleOf(1), ReportElement::BodyText);
    EXPECT_EQ(rowTexts(2), QStringList({"BHP", "BHP Billiton", "S", "15/3/04", "", "12.50", "400", "29.95",
                                        "", "4970.05", "1/7/03", "4013.07"}));
    for (int col = 1; col <= 12; ++col) {
        const bool red = col == 3 || col == 7 || col == 10;
        EXPECT_EQ(colourOf(2, col), red ? ReportColour::DarkRed : QRgb(0xFF000000)) << col;
        EXPECT_EQ(styleOf(2, col), ReportElement::BodyText) << col;
    }
    EXPECT_EQ(rowTexts(3), QStringList({"Total", "Holding", "", "", "", "", "600"}));
    EXPECT_EQ(styleOf(3), ReportElement::SubTotals);
    EXPECT_EQ(sheet.rowHeight(3), std::lround(DefaultReportRowHeight * 1.5));
    EXPECT_EQ(sheet.maxRow(), 3);
    // The buy columns wait for the buys-and-sells listing.
    EXPECT_TRUE(sheet.colHidden(11));
    EXPECT_TRUE(sheet.colHidden(12));
}

TEST_F(TransReportTest, EachRowShowsItsOwnCodeNamePriceChargesGstAndDateWhenTheyChangeAndComeBack)
{
    // Texts equal to the row before are shared; each row must still show its own values.
    struct Row {
        const char *code, *date;
        float price;
        const char *charges, *gst;
    };
    const Row rows[] = {{"BHP", "20030701", 10.0f, "29.95", "2.72"},
                        {"BHP", "20030701", 10.0f, "29.95", "2.72"},
                        {"CBA", "20030702", 12.5f, "19.95", "0"},
                        {"BHP", "20030701", 10.0f, "29.95", "1.81"},
                        {"NAB", "20030702", 12.5f, "29.95", "1.81"}};
    std::vector<EqyRecord> records;
    for (const Row& row : rows) {
        EqyRecord r = trade(row.code, row.date, "B", "100", "1000");
        r.UnitPrice = row.price;
        r.Charges = m(row.charges);
        r.GSTPaid = m(row.gst);
        records.push_back(r);
    }
    write<EqyRecord>("DORI3.EQY", records);
    write<AsxRecord>("ASXCodes.lst", {asx("BHP", "BHP Billiton"), asx("CBA", "Commonwealth Bank")});
    buildTrans();

    const QStringList bhp = {"BHP", "BHP Billiton", "B", "1/7/03", "", "10.00", "100", "29.95", "2.72", "1000.00"};
    EXPECT_EQ(rowTexts(1), bhp);
    EXPECT_EQ(rowTexts(2), bhp);
    EXPECT_EQ(rowTexts(3), QStringList({"Total", "Holding", "", "", "", "", "200"}));
    EXPECT_EQ(rowTexts(4), QStringList({"CBA", "Commonwealth Bank", "B", "2/7/03", "", "12.50", "100", "19.95", "",
                                        "1000.00"}));
    EXPECT_EQ(rowTexts(6), QStringList({"BHP", "BHP Billiton", "B", "1/7/03", "", "10.00", "100", "29.95", "1.81",
                                        "1000.00"}));
    EXPECT_EQ(rowTexts(8), QStringList({"NAB", "", "B", "2/7/03", "", "12.50", "100", "29.95", "1.81", "1000.00"}));
    EXPECT_EQ(sheet.tag(8, 4), "20030702");
    EXPECT_EQ(sheet.maxRow(), 9);
}

TEST_F(TransReportTest, APeriodListsItsOwnRecordsAndMatchesItsGoldenReport)
{
    // ABC: an instalment parcel (1 then 2; only "1" counts in the holding), a memo and a
    //      sale after the period. CBA: a buy before the period (not listed, not in the
    //      holding), a buy on the first day and a sale on the last, a GST above 3,000,000.
    //      NAB: bought and sold in the period: no holding row. XYZ: marked for deletion.
    EqyRecord first = trade("ABC", "20030801", "1", "500", "750");
    EqyRecord second = trade("ABC", "20040110", "2", "0", "250");
    second.BuyDate = QStringLiteral("20030801");
    EqyRecord memo = trade("ABC", "20040201", "M", "0", "0");
    EqyRecord late = trade("ABC", "20040701", "S", "100", "200");
    EqyRecord early = trade("CBA", "20030630", "B", "100", "3000");
    EqyRecord onFirst = trade("CBA", "20030701", "B", "50", "1500.5");
    onFirst.GSTPaid = m("3000001");
    EqyRecord onLast = trade("CBA", "20040630", "S", "20", "700");
    onLast.BuyDate = QStringLiteral("20030630");
    onLast.BuyCost = m("600");
    EqyRecord deleted = trade("XYZ", "20031010", "B", "10", "10");
    deleted.RecStatus = QStringLiteral("X");
    write<EqyRecord>("DORI3.EQY", {first, second, memo, late, early, onFirst, onLast,
                                   trade("NAB", "20031001", "B", "30", "900"), trade("NAB", "20031101", "S", "30", "990"),
                                   deleted});
    write<AsxRecord>("ASXCodes.lst", {asx("CBA", "Commonwealth Bank")});
    app.report.AllTrans = false;
    app.report.RangeFrom = QStringLiteral("20030701");
    app.report.RangeTo = QStringLiteral("20040630");
    buildTrans();

    EXPECT_EQ(rep.caption, "Transaction Report 1/7/03 to 30/6/04");
    EXPECT_TRUE(MatchesGoldenCsv(sheet, "transaction-report.csv"));
}

TEST_F(TransReportTest, APeriodWithoutRecordsAndAnEmptyFile)
{
    write<EqyRecord>("DORI3.EQY", {bhpBuy()});
    app.report.AllTrans = false;
    app.report.RangeFrom = QStringLiteral("20040701");
    app.report.RangeTo = QStringLiteral("20050630");
    buildTrans();
    EXPECT_EQ(sheet.maxRow(), 1);
    EXPECT_TRUE(rowTexts(1).isEmpty());
    EXPECT_EQ(styleOf(1), ReportElement::SubHeadings);

    QFile::remove(path("DORI3.EQY"));
    buildTrans();
    EXPECT_EQ(rowTexts(1), QStringList({"", " No Trading data in file DORI3.EQY"}));
    EXPECT_FALSE(has("DORI3.EQY"));
}

TEST_F(TransReportTest, BuysAndSellsAreListedSeparatelyWithTheirTotals)
{
    EqyRecord inst = trade("ABC", "20030801", "1", "500", "750");
    EqyRecord sale2 = bhpSale();
    sale2.TranDate = QStringLiteral("20031201");
    sale2.TotalCost = m("1000");
    sale2.BuyCost = m("999.99");
    EqyRecord named = trade("CBA", "20030901", "B", "10", "300");
    write<EqyRecord>("DORI3.EQY", {inst, bhpBuy(), bhpSale(), sale2, named});
    write<AsxRecord>("ASXCodes.lst", {asx("CBA", "Bank, Commonwealth")});
    buildTrans();
    ListBuysAndSells(rep);

    // Instalments before buys, each kind by date; then the sales by date.
    EXPECT_EQ(sheet.textRC(1, 3), "1");
    EXPECT_EQ(sheet.textRC(2, 4), "1/7/03");
    EXPECT_EQ(rowTexts(3), QStringList({"CBA", "Bank, Commonwealth", "B", "1/9/03", "", ".00", "10", ".00", "",
                                        "300.00"}));  // the comma stays in its cell
    EXPECT_EQ(rowTexts(4), QStringList({"", "Total BUYS", "", "", "", "", "", "", "", "11082.67"}));
    EXPECT_EQ(styleOf(4), ReportElement::SubTotals);
    EXPECT_TRUE(rowTexts(5).isEmpty());
    EXPECT_EQ(sheet.textRC(6, 4), "1/12/03");
    EXPECT_EQ(sheet.textRC(7, 4), "15/3/04");
    EXPECT_EQ(sheet.textRC(7, 11), "1/7/03");
    EXPECT_EQ(colourOf(6, 10), ReportColour::DarkRed);
    EXPECT_EQ(rowTexts(8), QStringList({"", "Total SELLS", "", "", "", "", "", "", "", "5970.05", "", "5013.06"}));
    EXPECT_EQ(sheet.maxRow(), 9);
    EXPECT_FALSE(sheet.colHidden(11));
    EXPECT_FALSE(sheet.colHidden(12));
    EXPECT_EQ(sheet.style(6, 5).hAlign, HAlign::Right);
    EXPECT_EQ(sheet.style(6, 3).hAlign, HAlign::Center);
    EXPECT_EQ(sheet.selection().row1, 1);
    EXPECT_EQ(sheet.selection().col1, 2);

    // The listing of the listing is the same.
    const QByteArray once = sheetToCsv(sheet, false);
    ListBuysAndSells(rep);
    EXPECT_EQ(sheetToCsv(sheet, false), once);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(TransReportTest, TheListingKeepsNothingOfTheRowsItIsWrittenOver)
{
    // The report's rows: the sale (marked, with its buy date and cost), the buy, BHP's holding
    // row, the CBA buy and its holding row. The listing is written over them in place.
    EqyRecord cba = trade("CBA", "20020101", "B", "10", "300");
    write<EqyRecord>("DORI3.EQY", {bhpSale(), bhpBuy(), cba});
    buildTrans();
    ASSERT_EQ(sheet.maxRow(), 5);
    ASSERT_GT(sheet.rowHeight(3), 0);
    sheet.setFill({1, 1, 1, 12}, 1, 0xFFFFFF00);
    sheet.setBorder({1, 1, 1, 12}, true, false, false, false, false, BorderLine::Thick);
    ListBuysAndSells(rep);

    EXPECT_EQ(rowTexts(1), QStringList({"CBA", "", "B", "1/1/02", "", ".00", "10", ".00", "", "300.00"}));
    EXPECT_EQ(rowTexts(2).mid(0, 4), QStringList({"BHP", "", "B", "1/7/03"}));
    EXPECT_EQ(rowTexts(3), QStringList({"", "Total BUYS", "", "", "", "", "", "", "", "10332.67"}));
    EXPECT_TRUE(rowTexts(4).isEmpty());
    EXPECT_EQ(rowTexts(5), QStringList({"BHP", "", "S", "15/3/04", "", "12.50", "400", "29.95", "", "4970.05",
                                        "1/7/03", "4013.07"}));
    EXPECT_EQ(sheet.textRC(6, 2), "Total SELLS");
    EXPECT_EQ(sheet.maxRow(), 7);
    for (int row = 1; row <= 7; ++row) {
        EXPECT_EQ(sheet.rowHeight(row), 0) << row;
        for (int col = 1; col <= 12; ++col) {
            const CellStyle& st = sheet.style(row, col);
            EXPECT_EQ(st.fillPattern, 0) << row << "," << col;
            EXPECT_EQ(st.borderEdges, 0) << row << "," << col;
            const bool red = row == 5 && (col == 3 || col == 7 || col == 10);
            EXPECT_EQ(colourOf(row, col), red ? ReportColour::DarkRed : QRgb(0xFF000000)) << row << "," << col;
            if (row != 4 && row != 7)
                EXPECT_EQ(styleOf(row, col), row == 3 || row == 6 ? ReportElement::SubTotals : ReportElement::BodyText)
                    << row << "," << col;
        }
    }

    // Two rows that change places (the sale first, then its buy).
    write<EqyRecord>("DORI3.EQY", {bhpSale(), bhpBuy()});
    buildTrans();
    ListBuysAndSells(rep);
    EXPECT_EQ(sheet.textRC(1, 3), "B");
    EXPECT_EQ(sheet.textRC(1, 11), "");
    EXPECT_EQ(sheet.textRC(1, 12), "");
    EXPECT_EQ(sheet.textRC(4, 3), "S");
    EXPECT_EQ(sheet.textRC(4, 12), "4013.07");
    EXPECT_EQ(sheet.maxRow(), 6);
}

// The listing reads the grid as it stands: a type between blanks, a date typed over its
// cell (no yyyymmdd beside it) and a long text each count as the report's own would.
TEST_F(TransReportTest, TheListingReadsTypedDatesAndPaddedTypes)
{
    EqyRecord cba = trade("CBA", "20020101", "B", "10", "300");
    write<EqyRecord>("DORI3.EQY", {bhpBuy(), bhpSale(), cba});
    buildTrans();
    // Rows: BHP buy, BHP sale, BHP holding, CBA buy, CBA holding.
    ASSERT_EQ(sheet.textRC(4, 1), "CBA");
    sheet.setText(4, 3, QStringLiteral("  B "));
    sheet.setTag(4, 4, QString());
    sheet.setText(4, 4, QStringLiteral("5/8/2003"));  // typed: after the BHP buy of 1/7/03
    sheet.setText(4, 5, QStringLiteral("  a reference far too long to sit inside its cell  "));
    ListBuysAndSells(rep);
    EXPECT_EQ(rowTexts(1).mid(0, 4), QStringList({"BHP", "", "B", "1/7/03"}));
    EXPECT_EQ(rowTexts(2).mid(0, 5),
              QStringList({"CBA", "", "B", "5/8/03", "a reference far too long to sit inside its cell"}));
    EXPECT_EQ(rowTexts(3), QStringList({"", "Total BUYS", "", "", "", "", "", "", "", "10332.67"}));
    EXPECT_EQ(sheet.textRC(5, 3), "S");
}

TEST_F(TransReportTest, NoBuysOrNoSellsStillCloseBothLists)
{
    EqyRecord sale = bhpSale();
    write<EqyRecord>("DORI3.EQY", {sale, sale, sale});  // three sales, no holding row
    buildTrans();
    ListBuysAndSells(rep);
    EXPECT_EQ(rowTexts(1), QStringList({"", "Total BUYS", "", "", "", "", "", "", "", ".00"}));
    EXPECT_TRUE(rowTexts(2).isEmpty());
    EXPECT_EQ(sheet.textRC(3, 3), "S");
    EXPECT_EQ(sheet.textRC(6, 2), "Total SELLS");
}

TEST_F(TransReportTest, FewerThanThreeRowsAreNotEnoughTransactions)
{
    write<EqyRecord>("DORI3.EQY", {bhpBuy()});  // the buy and its holding row
    buildTrans();
    const QByteArray before = sheetToCsv(sheet, false);
    ASSERT_LT(sheet.maxRow(), 3);
    ListBuysAndSells(rep);
    ASSERT_EQ(prompter.messages(), QStringList({"Not enough transactions"}));
    EXPECT_EQ(prompter.lastMessage()->title, "Transaction Report");
    EXPECT_EQ(sheetToCsv(sheet, false), before);  // the grid is left as it was
    EXPECT_TRUE(sheet.colHidden(11));
}
