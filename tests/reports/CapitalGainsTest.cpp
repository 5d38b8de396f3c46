// The unrealised gains ("HowMuch") and realised gains ("RealCG") builders on small equity
// files: the figures of one parcel or sale worked by hand, the indexation and discount rules
// at their boundaries, red losses, the totals, and whole reports against golden files.
#include "reports/CapitalGains.h"
#include "reports/PositionCells.h"
#include "reports/PositionBuilderFixture.h"
#include "print/ReportStyles.h"
#include "support/GoldenCsv.h"
#include "support/ScriptedPrompter.h"

using namespace vemo;
using namespace vemo::testing;

namespace {

EqyRecord parcel(const char* code, const char* date, const char* units, const char* cost, float ave, float cpi,
              int seq = 1)
{
    EqyRecord r = trade(code, date, "B", units, cost, seq);
    r.AvePrice = ave;
    r.CPI = cpi;
    return r;
}

// A sale of `gain` from a parcel bought on `buyDate`.
EqyRecord gainsSale(const char* code, const char* date, const char* buyDate, const char* gain,
               const char* indexedGain = "0", float cpi = 0, float buyCpi = 0)
{
    EqyRecord r = eqy(code, date, "S", 1, buyDate);
    r.Units = m("1000");
    r.UnitPrice = 9.0f;
    r.Charges = m("30");
    r.TotalCost = m("8970") ;
    r.BuyCost = m("8000");
    r.BuyCharges = m("25");
    r.Gain = m(gain);
    r.IndexedGain = m(indexedGain);
    r.CPI = cpi;
    r.BuyCPI = buyCpi;
    return r;
}

class HowMuchTest : public PositionBuilderFixture {
protected:
    HowMuchTest()
    {
        rep.RepDate = QStringLiteral("1/7/05");
        rep.PriceDateYmd = QStringLiteral("20050701");
        rep.MVFile = QStringLiteral("01JUL05.mv");
        rep.gains = {.IndexNo = 123.4f, .BrokeragePct = 2, .TaxDednPct = Money::fromInt(50), .WithLosses = false};
        writeValues("01JUL05.mv", "ABC,15.00\r\n");
    }
    void run() { build("HowMuch", ShowHowMuch); }
    // The row of the first parcel.
    QStringList parcelRow() const { return rowTexts(2); }
};

TEST_F(HowMuchTest, AParcelHeldTenYearsIsValuedLessBrokerageIndexedAndDiscounted)
{
    write(app.pf.EqyFile, std::vector{parcel("ABC", "19950101", "1000", "8000", 8.0f, 80.0f)});
    run();
    EXPECT_EQ(sheet.textRC(1, 2), "HOLDINGS :");
    EXPECT_EQ(sheet.textRC(1, 7), "Brokerage =");
    EXPECT_EQ(sheet.textRC(1, 8), "2.%");  // "#0.##" keeps the point
    EXPECT_EQ(sheet.textRC(1, 12), "Index  123.4");
    EXPECT_EQ(styleOf(1), ReportElement::SubHeadings);
    // 1000 x 15.00 = 15000.00; brokerage 2% = 300.00; value 14700.00; profit 6700.00;
    // indexed cost 8000.00 x 1.543 (123.4 / 80.0 = 1.5425 to three decimals) = 12344.00;
    // indexed gain 14700.00 - 12344.00 = 2356.00; discounted 6700.00 x 50% = 3350.00.
    EXPECT_EQ(parcelRow(), (QStringList{"ABC", "1/1/95", "1000", "8.00", "8000.00 ", "12344.00 ", "15.00 ",
                                     "300.00 ", "14700.00 ", "6700.00 ", "3350.00 ", "2356.00 ", "1.5425"}));
    EXPECT_EQ(sheet.textRC(3, 1), "Total");
    EXPECT_EQ(styleOf(3), ReportElement::SubTotals);
    EXPECT_EQ(sheet.textRC(4, 1), "TOTALS:");
    EXPECT_EQ(sheet.textRC(4, 11), "3350.00 ");
    EXPECT_EQ(sheet.textRC(4, 12), "2356.00 ");
    EXPECT_EQ(styleOf(4), ReportElement::OverallTotals);
    EXPECT_EQ(sheet.maxRow(), 4);
}

TEST_F(HowMuchTest, ARebuildRaisesTheTotalRowsAsTheFirstBuildDid)
{
    write(app.pf.EqyFile, std::vector{parcel("ABC", "19950101", "1000", "8000", 8.0f, 80.0f)});
    rep.StdRowHeight = 240;
    run();
    ASSERT_EQ(sheet.textRC(3, 1), "Total");
    EXPECT_EQ(sheet.rowHeight(3), 360);  // 240 x 1.5
    rep.BuildDone = 1;  // "&Report Format" rebuilds the open window
    run();
    ASSERT_EQ(sheet.textRC(3, 1), "Total");
    EXPECT_EQ(sheet.rowHeight(3), 360);
}

struct Variant {
    const char* name;
    const char* prices;
    const char* details;
    float indexNo;
    bool losses;
    std::vector<std::pair<int, const char*>> cells;  // column, text
    std::vector<int> red;                           // columns in red on the parcel row
};

TEST_F(HowMuchTest, VariantsOfPriceIndexDetailsAndLosses)
{
    const std::vector<Variant> cases = {
        // 10000.00 - 200.00 = 9800.00: above the cost, below the indexed cost: no indexed gain.
        {"price 10", "ABC,10.00\r\n", "", 123.4f, false, {{9, "9800.00 "}, {10, "1800.00 "}, {11, "900.00 "}, {12, ""}}, {}},
        // 7000.00 - 140.00 = 6860.00: a loss of 1140.00, left out of 11 and 12 without losses.
        {"price 7", "ABC,7.00\r\n", "", 123.4f, false, {{10, "(1140.00)"}, {11, ""}, {12, ""}, {13, "0"}}, {10}},
        {"price 7, losses", "ABC,7.00\r\n", "", 123.4f, true,
         {{10, "(1140.00)"}, {11, "*  (1140.00)"}, {12, "(1140.00)* "}, {13, "0"}}, {10, 11, 12}},
        // Never indexed, yet its stored CPI still shows the cost indexed: 8000.00 x 1.543 = 12344.00.
        {"not indexed", "ABC,15.00\r\n", "NI parcel", 123.4f, false, {{6, "12344.00 "}, {11, ""}, {12, ""}, {13, "1.5"}}, {}},
        {"index 0", "ABC,15.00\r\n", "", 0.0f, false, {{6, "n/a"}, {11, "3350.00 "}, {12, ""}, {13, "1.5"}}, {}},
        // Once a loss of the whole cost: no value and so no gain, taxed or indexed.
        {"code missing from the list", "XYZ,1.00\r\n", "", 123.4f, true,
         {{5, "8000.00 "}, {7, "no price"}, {8, ""}, {9, "no price"}, {10, "no price"}, {11, ""}, {12, ""}, {13, ""}},
         {}},
    };
    for (const Variant& v : cases) {
        SCOPED_TRACE(v.name);
        sheet.clear();
        writeValues("01JUL05.mv", v.prices);
        EqyRecord r = parcel("ABC", "19950101", "1000", "8000", 8.0f, 80.0f);
        r.Details = QString::fromLatin1(v.details);
        write(app.pf.EqyFile, std::vector{r});
        rep.gains.IndexNo = v.indexNo;
        rep.gains.WithLosses = v.losses;
        run();
        for (const auto& [col, text] : v.cells)
            EXPECT_EQ(sheet.textRC(2, col), QString::fromLatin1(text)) << "column " << col;
        for (int col = 10; col <= 12; ++col) {
            const bool red = std::find(v.red.begin(), v.red.end(), col) != v.red.end();
            EXPECT_EQ(colourOf(2, col) == ReportColour::DarkRed, red) << "column " << col;
        }
    }
}

TEST_F(HowMuchTest, AnEmptyFileGivesOnlyItsMessage)
{
    write(app.pf.EqyFile, std::vector<EqyRecord>{});
    run();
    EXPECT_EQ(sheet.textRC(1, 2), " No Trading data in file " + app.pf.EqyFile.trimmed());
    EXPECT_EQ(sheet.maxRow(), 1);
    EXPECT_FALSE(has("DORI3.EQY") && sizeOf("DORI3.EQY") > 0);
}

TEST_F(HowMuchTest, APartialFileIsToldAndAMissingOneIsNotCreated)
{
    QFile f(path(app.pf.EqyFile.trimmed()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(EqyRecord::Length + 100, ' '));
    f.close();
    run();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    EXPECT_EQ(sheet.maxRow(), 1);
    EXPECT_TRUE(sheet.textRC(1, 2).isEmpty());

    ASSERT_TRUE(QFile::remove(path(app.pf.EqyFile.trimmed())));
    run();
    EXPECT_EQ(sheet.textRC(1, 2), " No Trading data in file " + app.pf.EqyFile.trimmed());
    EXPECT_EQ(sheet.maxRow(), 1);
    EXPECT_FALSE(has(app.pf.EqyFile.trimmed()));
    EXPECT_EQ(prompter.messages().size(), 1);
}

TEST_F(HowMuchTest, DaysHeldCountFromThePurchaseToThePriceDate)
{
    // Valued on 1 Jul 2005: bought on 1 Jul 2004, the price date is the first anniversary, so
    // not yet twelve months: no discount, the profit marked, weight 1; bought 30 Jun 2004: the
    // discount, weight 1.5; a parcel bought after the price date: no discount, weight 1.
    const struct {
        const char* date;
        const char* col11;
        const char* weight;
    } cases[] = {{"20040701", "*  6700.00 ", "1"}, {"20040702", "*  6700.00 ", "1"},
                 {"20040630", "3350.00 ", "1.5"}, {"20050801", "*  6700.00 ", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        sheet.clear();
        write(app.pf.EqyFile, std::vector{parcel("ABC", c.date, "1000", "8000", 8.0f, 0)});
        run();
        EXPECT_EQ(sheet.textRC(2, 11), QString::fromLatin1(c.col11));
        EXPECT_EQ(sheet.textRC(2, 13), QString::fromLatin1(c.weight));
    }
}

TEST_F(HowMuchTest, AWholePortfolioMatchesItsGoldenReport)
{
    writeValues("01JUL05.mv", "ABC,15.00\r\nINS,3.00\r\nOLD,2.00\r\nNEW,4.00\r\n");
    EqyRecord first = trade("INS", "19980301", "1", "2000", "3000");
    first.AvePrice = 1.5f;
    first.CPI = 120.0f;
    EqyRecord second = trade("INS", "19990301", "2", "2000", "2000");
    second.BuyDate = QString::fromLatin1("19980301");
    second.AvePrice = 1.0f;
    second.CPI = 121.0f;
    EqyRecord gone = parcel("NEW", "20030101", "100", "300", 3.0f, 0);
    gone.RecStatus = QString::fromLatin1("X");
    EqyRecord soldOut = parcel("OLD", "19900101", "500", "500", 1.0f, 100.0f, 2);
    soldOut.Holding = Money{};
    write(app.pf.EqyFile, std::vector{
        parcel("ABC", "19950101", "1000", "8000", 8.0f, 80.0f),
        parcel("ABC", "20050101", "500", "8000", 16.0f, 0, 2),                  // a loss within a year
        first, second,                                                     // an instalment parcel
        parcel("NEW", "20020101", "600", "1500", 2.5f, 0),                     // bought after the freeze
        gone,                                                               // marked for deletion
        parcel("OLD", "19850630", "1000", "500", 0.5f, 0),                     // before indexation
        soldOut,
        trade("QQQ", "20000101", "B", "100", "1000"),                      // not in the price list
    });
    rep.gains.WithLosses = true;
    run();
    EXPECT_TRUE(MatchesGoldenCsv(sheet, QStringLiteral("unrealised-gains.csv")));
}

// ---- realised gains

class RealCapGainTest : public PositionBuilderFixture {
protected:
    ScriptedPrompter prompter;
    bool noData = false;
    GraphItems items;
    int count = 0;
    int endRow = 0;

    RealCapGainTest()
    {
        app.prompter = &prompter;
        for (int e = 0; e < ReportElement::Count; ++e)
            app.repStyle.RepFonts[size_t(e)].size = 6 + e;
    }
    void run(const std::vector<EqyRecord>& records)
    {
        write(app.pf.EqyFile, records);
        sheet.clear();
        items.clear();
        count = 0;
        RealisedGainsRun r{sheet, app.repStyle, app.report, app.settings.TaxDednPct,
                           path(app.pf.EqyFile), &prompter, noData, items, count};
        ShowRealCapGain(r);
        endRow = r.endRow;
    }
    QString cell(int col, int row = 4) const { return sheet.textRC(row, col); }
};

TEST_F(RealCapGainTest, GainIndexationAndDiscountByBuyDateAndDaysHeld)
{
    const struct {
        const char* name;
        EqyRecord r;
        const char* c12;
        const char* c14;
        const char* c15;
        bool c6 = false;  // an indexed cost shown: never after the freeze
    } cases[] = {
        // Bought before July 1985: not indexed; nothing in 12, 14, 15, though its stored index
        // numbers still show the cost indexed in 6.
        {"before indexation", gainsSale("ABC", "19870101", "19850630", "1000", "400", 123.4f, 60.0f), "", "", "", true},
        // 400 days, indexed gain 400.00 below 500.00 (1000.00 less 50%): the indexed one, marked.
        {"indexed taken", gainsSale("ABC", "19960205", "19950101", "1000", "400", 123.4f, 60.0f), "123.4 ", "400.00 ", "*  400.00 ", true},
        // A 1996 sale had no discount: the indexed gain is what is taxable.
        {"no discount before 22/9/1999", gainsSale("ABC", "19960205", "19950101", "1000", "600", 123.4f, 60.0f), "123.4 ", "600.00 ", "*  600.00 ", true},
        {"discount taken", gainsSale("ABC", "19991005", "19950101", "1000", "600", 123.4f, 60.0f), "123.4 ", "600.00 ", "500.00 ", true},
        // Bought after the freeze: 366 days earns the discount, 365 does not.
        {"366 days", gainsSale("ABC", "20011002", "20001001", "1000"), "", "", "500.00 "},
        {"365 days", gainsSale("ABC", "20011001", "20001001", "1000"), "", "", "1000.00 "},
        // Bought on the first day after the freeze, over 29 February 2000.
        // 366 days with 29 February 2000 between, sold on the first anniversary: no discount.
        {"from 19991001, on the anniversary", gainsSale("ABC", "20001001", "19991001", "1000"), "", "", "1000.00 "},
        {"from 19991001, a day after", gainsSale("ABC", "20001002", "19991001", "1000"), "", "", "500.00 "},
        {"from 19991001, 365 days", gainsSale("ABC", "20000930", "19991001", "1000"), "", "", "1000.00 "},
        {"NI", [] { auto r = gainsSale("ABC", "19960205", "19950101", "1000", "400", 123.4f, 60.0f);
                     r.Details = QString::fromLatin1("NI shares"); return r; }(), "", "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run({c.r});
        EXPECT_EQ(cell(13), "1000.00 ");
        EXPECT_EQ(cell(12), QString::fromLatin1(c.c12));
        EXPECT_EQ(cell(14), QString::fromLatin1(c.c14));
        EXPECT_EQ(cell(15), QString::fromLatin1(c.c15));
        EXPECT_EQ(cell(6).isEmpty(), !c.c6) << cell(6).toStdString();
    }
}

TEST_F(RealCapGainTest, ALossIsRedUnmarkedAndWeighsNothing)
{
    run({gainsSale("ABC", "19960205", "19950101", "-250", "-250", 123.4f, 60.0f)});
    EXPECT_EQ(cell(13), "(250.00)");
    EXPECT_EQ(cell(14), "(250.00)");
    EXPECT_EQ(cell(15), "(250.00)");
    EXPECT_EQ(cell(16), "0");
    for (int col : {13, 14, 15})
        EXPECT_EQ(colourOf(4, col), ReportColour::DarkRed) << col;
    EXPECT_EQ(cell(13, endRow), "(250.00)");
    EXPECT_EQ(colourOf(endRow, 13), ReportColour::DarkRed);
    EXPECT_EQ(styleOf(endRow, 13), ReportElement::OverallTotals);
}

TEST_F(RealCapGainTest, WgtIsTheIndexRatioOrOneAndAHalf)
{
    const struct {
        const char* sold;
        const char* bought;
        float buyCpi;
        const char* wgt;
    } cases[] = {
        {"19990921", "19970921", 60.0f, "2.05667"},   // 123.4 / 60.0 = 2.0566667, before the discount
        {"19990921", "19970921", 0.0f, "1"},          // no discount, no index: the whole gain
        {"19990922", "19970922", 60.0f, "2.057"},
        {"19991001", "19971001", 60.0f, "2.057"},
        {"19991001", "19971001", 100.0f, "1.5"},      // 1.234 is below 1.5
        {"19991001", "19971001", 0.0f, "1.5"},
        {"19990930", "19990101", 60.0f, "1"},         // under 365 days
        {"19990930", "", 60.0f, "1"},                 // no buy date: 0 days
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sold) + " " + c.bought);
        run({gainsSale("ABC", c.sold, c.bought, "1000", "500", 123.4f, c.buyCpi)});
        EXPECT_EQ(cell(16), QString::fromLatin1(c.wgt));
    }
}

TEST_F(RealCapGainTest, IndexedCostUsesTheThreeDecimalFactor)
{
    run({gainsSale("ABC", "19960205", "19950101", "1000", "400", 123.4f, 80.0f)});
    // 8000.00 x 1.543 (123.4 / 80.0 = 1.5425 to three decimals) = 12344.00.
    EXPECT_EQ(cell(6), "12344.00 ");
    EXPECT_EQ(cell(5), "80.0 ");
}

TEST_F(RealCapGainTest, OneGraphItemPerCodeOfItsGainsInCents)
{
    run({gainsSale("ABC", "19960205", "19950101", "100.004"), gainsSale("ABC", "19960206", "19950101", "-50"),
         gainsSale("XYZ", "19960206", "19950101", "10")});
    ASSERT_EQ(count, 2);
    EXPECT_EQ(items[0].Code, "ABC     ");
    EXPECT_FLOAT_EQ(items[0].Value, 50.0f);
    EXPECT_FLOAT_EQ(items[1].Value, 10.0f);
}

TEST_F(RealCapGainTest, ManySalesInOneBuildShowEachRowAsAloneItWould)
{
    // Texts made once per value (dates, units, prices, index cells, "Wgt", marks, codes) must
    // not carry from one row to the next: each row of one build equals that sale built alone.
    std::vector<EqyRecord> sales = {
        gainsSale("ABC", "19960205", "19950101", "1000", "400", 123.4f, 60.0f),
        gainsSale("ABC", "19991005", "19950101", "1000", "600", 123.4f, 60.0f),
        gainsSale("XYZ", "19990921", "19970921", "1000", "500", 123.4f, 60.0f),  // same indexes, no discount
        gainsSale("XYZ", "19990930", "19990101", "1000", "500", 123.4f, 60.0f),  // same indexes, not a year
        gainsSale("ABC", "20011002", "20001001", "1000"),
        gainsSale("ABC", "20011001", "20001001", "1000"),
        gainsSale("ABC", "20000301", "20000229", "1000"),  // 29 February: on its anniversary
        gainsSale("ABC", "20010301", "20000229", "-40"),
        gainsSale("QQ", "19990930", "", "1000", "500", 123.4f, 60.0f),
    };
    sales[1].Units = m("250.5");
    sales[1].UnitPrice = 4.125f;
    sales[5].Details = QString::fromLatin1("NI shares");
    std::vector<QStringList> alone;
    for (const EqyRecord& r : sales) {
        run({r});
        alone.push_back(rowTexts(4));
    }
    run(sales);
    for (size_t i = 0; i < sales.size(); ++i)
        EXPECT_EQ(rowTexts(4 + int(i)), alone[i]) << i;
    // ABC, XYZ, ABC again, QQ: one item a code, the gains of a code added wherever they stand.
    ASSERT_EQ(count, 3);
    EXPECT_EQ(items[0].Code, "ABC     ");
    EXPECT_FLOAT_EQ(items[0].Value, 1000.0f * 5 - 40);
    EXPECT_FLOAT_EQ(items[1].Value, 2000.0f);
    EXPECT_EQ(items[2].Code, "QQ      ");
}

TEST_F(RealCapGainTest, AnEmptyFileToldOnceAndZeroTotals)
{
    run({});
    EXPECT_EQ(prompter.messages().count("No trading data in file " + path(app.pf.EqyFile)), 1);
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->title, "Trading Data");
    EXPECT_EQ(endRow, 4);
    EXPECT_EQ(cell(2), "TOTALS:");
    EXPECT_EQ(cell(13), ".00 ");
    EXPECT_EQ(sheet.maxRow(), 5);
    const int height = sheet.rowHeight(endRow);
    EXPECT_EQ(height, 2 * DefaultReportRowHeight);
    run({});  // a rebuild in the same window: no second message, the same totals row
    EXPECT_EQ(prompter.messages().count("No trading data in file " + path(app.pf.EqyFile)), 1);
    EXPECT_EQ(sheet.rowHeight(endRow), height);
}

TEST_F(RealCapGainTest, ASaleWithoutABuyDateIsListedAndTheBuildGoesOn)
{
    run({gainsSale("ABC", "20000105", "", "1000", "0", 123.4f, 60.0f), gainsSale("ABC", "20000106", "", "-40"),
         gainsSale("XYZ", "20000107", "19950101", "1000", "600", 123.4f, 60.0f)});
    EXPECT_TRUE(prompter.messages().isEmpty());
    // 0 days held: no discount, not indexed, "Wgt" 1 (0 for the loss).
    EXPECT_TRUE(cell(2).trimmed().isEmpty());
    EXPECT_EQ(cell(13), "1000.00 ");
    EXPECT_EQ(cell(15), "");
    EXPECT_EQ(cell(16), "1");
    EXPECT_EQ(cell(16, 5), "0");
    EXPECT_EQ(cell(15, 6), "500.00 ");
    EXPECT_EQ(endRow, 7);
    EXPECT_EQ(cell(13, endRow), "1960.00 ");
}

TEST_F(RealCapGainTest, APartialFileIsToldWithoutTotalsAndAMissingOneIsNotCreated)
{
    write(app.pf.EqyFile, std::vector<EqyRecord>{});
    QFile f(path(app.pf.EqyFile));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(EqyRecord::Length + 100, ' '));
    f.close();
    sheet.clear();
    RealisedGainsRun r{sheet, app.repStyle, app.report, app.settings.TaxDednPct,
                       path(app.pf.EqyFile), &prompter, noData, items, count};
    ShowRealCapGain(r);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    EXPECT_EQ(r.endRow, 0);
    EXPECT_EQ(sheet.maxRow(), 3);  // the headings and the empty row only
    EXPECT_FALSE(noData);

    ASSERT_TRUE(QFile::remove(path(app.pf.EqyFile)));
    ShowRealCapGain(r);
    EXPECT_EQ(prompter.lastMessage()->text, "No trading data in file " + path(app.pf.EqyFile));
    EXPECT_EQ(sheet.textRC(r.endRow, 2), "TOTALS:");
    EXPECT_FALSE(has(app.pf.EqyFile));
}

TEST_F(RealCapGainTest, SalesOnEitherEndOfThePeriodAreListed)
{
    app.report.AllTrans = false;
    app.report.RangeFrom = QStringLiteral("20030701");
    app.report.RangeTo = QStringLiteral("20040630");
    run({gainsSale("ABC", "20030630", "20000101", "1"), gainsSale("ABC", "20030701", "20000101", "2"),
         gainsSale("ABC", "20040630", "20000101", "4"), gainsSale("ABC", "20040701", "20000101", "8")});
    EXPECT_EQ(endRow, 6);
    EXPECT_EQ(cell(13, 6), "6.00 ");
}

TEST_F(RealCapGainTest, APeriodReportMatchesItsGoldenFile)
{
    app.settings.TaxDednPct = ValMoney(QStringLiteral("33.33"));
    EqyRecord part = gainsSale("XYZ", "20010301", "19980101", "150.5", "90.25", 123.4f, 110.0f);
    part.Units = m("250.5");
    part.UnitPrice = 4.125f;
    EqyRecord marked = gainsSale("XYZ", "20010302", "19980101", "10");
    marked.RecStatus = QString::fromLatin1("X");
    run({parcel("ABC", "19950101", "1000", "8000", 8.0f, 80.0f),
         gainsSale("ABC", "19960205", "19950101", "1000", "400", 123.4f, 80.0f),
         gainsSale("ABC", "20001002", "19991001", "-250"),
         part, marked,
         gainsSale("ZZZ", "19870101", "19850630", "75")});
    EXPECT_EQ(sheet.textRC(2, 15), "Less 33.3%");
    EXPECT_TRUE(MatchesGoldenCsv(sheet, QStringLiteral("realised-gains.csv")));
}

} // namespace

// A first instalment with no units recorded costs its whole total, as in the valuation and
// the equity status (it showed a cost of nothing and the whole value as profit).
TEST_F(HowMuchTest, AFirstInstalmentOfNoUnitsCostsItsWholeTotal)
{
    EqyRecord first = trade("ABC", "20040101", "1", "0", "1000");
    first.Holding = m("100");
    write(app.pf.EqyFile, std::vector{first});
    run();
    // 100 x 15.00 = 1500.00, less 2% brokerage 30.00 = 1470.00; 1470.00 - 1000.00 = 470.00.
    EXPECT_EQ(sheet.textRC(2, 5), "1000.00 ");
    EXPECT_EQ(sheet.textRC(2, 10), "470.00 ");
}
