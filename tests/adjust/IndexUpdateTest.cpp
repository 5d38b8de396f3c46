// The index update: index numbers of buys and instalments by quarter, the gains of ordinary
// and instalment sales, the fields cleared on every other record, the rewrite of a file and
// the refusal of an empty table.
#include "adjust/IndexUpdate.h"
#include "core/Dates.h"
#include "core/Format.h"
#include "support/PortfolioFixture.h"
#include "support/QStringPrint.h"

using namespace vemo;
using vemo::testing::eqy;
using vemo::testing::readRecords;
using vemo::testing::writeRecords;

namespace {

Money updMoney(const char* text) { return ValMoney(QString::fromLatin1(text)); }

// Quarter ends as yyyymmdd with their index numbers.
const IndexTable Table{
    {"19950331", 116.0f}, {"19950630", 117.6f}, {"19980630", 121.0f},
    {"19990331", 121.8f}, {"19990930", 123.4f},
};

EqyRecord buyOn(const char* date, const char* details = "")
{
    EqyRecord r = eqy("ABC", date, "B", 1);
    r.Details = details;
    r.Units = r.Holding = updMoney("1000");
    r.TotalCost = updMoney("1000");
    // Leftovers that a buy must not keep.
    r.BuyDate = "19900101";
    r.BuyCost = updMoney("5");
    r.Gain = updMoney("7");
    return r;
}

EqyRecord sale(const char* date, const char* buyDate, const char* proceeds, const char* cost)
{
    EqyRecord r = eqy("ABC", date, "S", 1, buyDate);
    r.Units = updMoney("1000");
    r.TotalCost = updMoney(proceeds);
    r.BuyCost = updMoney(cost);
    return r;
}

EqyRecord updated(EqyRecord r)
{
    std::vector<EqyRecord> v{r};
    AddIndexToRecords(v, Table);
    return v[0];
}

} // namespace

TEST(IndexUpdate, QuarterLookUpAnswersOnlyFromTheDatesOwnQuarter)
{
    EXPECT_FLOAT_EQ(LookupQtrIndex(Table, "19950510"), 117.6f);
    EXPECT_FLOAT_EQ(LookupQtrIndex(Table, "19950215"), 116.0f);  // the first entry answers too
    EXPECT_FLOAT_EQ(LookupQtrIndex(Table, "19960510"), 0);       // 1996 is missing: not 1998's
    EXPECT_FLOAT_EQ(LookupQtrIndex(Table, "19991001"), 123.4f);  // frozen after 30/9/1999
    EXPECT_FLOAT_EQ(LookupQtrIndex(Table, "20240101"), 123.4f);
}

TEST(IndexUpdate, BuysGetTheirQuarterIndexAndLoseSaleFields)
{
    struct Case {
        const char* date;
        const char* details;
        float cpi;
    };
    // A purchase after 21 September 1999 is not indexed (the reports take it so too).
    for (const Case& c : {Case{"19991015", "", 0}, Case{"19990915", "", 123.4f}, Case{"19990921", "", 123.4f},
                          Case{"19990922", "", 0}, Case{"19850620", "", 0},
                          Case{"19950510", "", 117.6f}, Case{"19950510", "NI bought for a song", 0}}) {
        const EqyRecord r = updated(buyOn(c.date, c.details));
        EXPECT_FLOAT_EQ(r.CPI, c.cpi) << c.date << " " << c.details;
        EXPECT_TRUE(r.BuyDate.isBlank());
        EXPECT_TRUE(r.BuyCost.isZero());
        EXPECT_TRUE(r.Gain.isZero());
    }
}

TEST(IndexUpdate, OrdinarySalesGetBothIndicesAndTheirGains)
{
    // Bought 10/5/95 (June 1995: 117.6), sold 15/3/2001 (after the freeze: 123.4).
    // Factor 123.4 / 117.6 = 1.049 (three decimals): indexed cost 1,049.00, indexed gain 451.00.
    EqyRecord s = updated(sale("20010315", "19950510", "1500", "1000"));
    EXPECT_FLOAT_EQ(s.CPI, 123.4f);
    EXPECT_FLOAT_EQ(s.BuyCPI, 117.6f);
    EXPECT_EQ(s.Gain, updMoney("500"));
    EXPECT_EQ(s.IndexedGain, updMoney("451"));

    // Bought on the freeze date itself and sold later: no parcel index, no indexed gain.
    s = updated(sale("20010315", "19990930", "1500", "1000"));
    EXPECT_FLOAT_EQ(s.BuyCPI, 0);
    EXPECT_TRUE(s.IndexedGain.isZero());
    EXPECT_EQ(s.Gain, updMoney("500"));

    // Bought before July 1985 (the table holds its quarter): indices and indexed gain zeroed.
    const IndexTable early{{"19840331", 70.0f}, {"19840630", 71.0f}};
    std::vector<EqyRecord> v{sale("20010315", "19840510", "1500", "1000")};
    AddIndexToRecords(v, early);
    EXPECT_FLOAT_EQ(v[0].CPI, 0);
    EXPECT_FLOAT_EQ(v[0].BuyCPI, 0);
    EXPECT_TRUE(v[0].IndexedGain.isZero());

    // Both dates after the freeze: the parcel has no index at all.
    s = updated(sale("20030101", "20000101", "1500", "1000"));
    EXPECT_FLOAT_EQ(s.CPI, 0);
    EXPECT_TRUE(s.IndexedGain.isZero());
}

TEST(IndexUpdate, InstalmentSalesAreCostedFromTheirInstalments)
{
    // First instalment 10/5/95 at 1.00 (index 117.6), second 10/5/98 at 0.50 (index 121.0,
    // paid within a year of the sale), sale of the 1,000 units on 15/3/99 (index 121.8).
    EqyRecord first = eqy("ABC", "19950510", "1", 1);
    first.Units = first.Holding = updMoney("1000");
    first.AvePrice = 1.00f;
    first.InstFlag = "I";
    EqyRecord second = eqy("ABC", "19980510", "2", 1, "19950510");
    second.Units = updMoney("1000");
    second.AvePrice = 0.50f;
    second.InstFlag = "I";
    auto run = [&](const char* proceeds) {
        EqyRecord s = sale("19990315", "19950510", proceeds, "0");
        s.InstFlag = "I";
        std::vector<EqyRecord> v{first, second, s};
        AddIndexToRecords(v, Table);
        return v;
    };
    // C = 1,000.000 + 500.000 = 1,500.00; X = 1,000 x 1.036 (121.8 / 117.6 = 1.03571 to three
    // decimals, as every indexed cost) + 500 = 1,536.00.
    std::vector<EqyRecord> v = run("1800");
    EXPECT_FLOAT_EQ(v[0].CPI, 117.6f);
    EXPECT_FLOAT_EQ(v[1].CPI, 121.0f);
    EXPECT_FLOAT_EQ(v[2].CPI, 121.8f);
    EXPECT_EQ(v[2].Gain, updMoney("300"));
    EXPECT_EQ(v[2].IndexedGain, updMoney("264"));     // 1,800 - 1,536.00
    EXPECT_FLOAT_EQ(v[2].BuyCPI, 118.945f);        // 1,500 x 121.8 / 1,536 = 118.9453 to three decimals

    EXPECT_TRUE(run("1520")[2].IndexedGain.isZero());          // within the indexation
    EXPECT_EQ(run("1400")[2].IndexedGain, updMoney("-100"));      // a loss stays the loss

    // Without its instalment records: no cost, so the whole proceeds are gain.
    EqyRecord lone = sale("19990315", "19950510", "1800", "0");
    lone.InstFlag = "I";
    lone = updated(lone);
    EXPECT_EQ(lone.Gain, updMoney("1800"));
    EXPECT_EQ(lone.IndexedGain, updMoney("1800"));
    EXPECT_FLOAT_EQ(lone.BuyCPI, 0);
}

TEST(IndexUpdate, OtherRecordsKeepTheirIndexAndLoseTheSaleFields)
{
    EqyRecord memo = eqy("ABC", "19950510", "M", 0);
    memo.CPI = 99.5f;
    memo.BuyCPI = 1;
    memo.BuyCost = updMoney("3");
    memo.IndexedGain = updMoney("4");
    memo.BuyDate = "19940101";
    const EqyRecord r = updated(memo);
    EXPECT_FLOAT_EQ(r.CPI, 99.5f);
    EXPECT_FLOAT_EQ(r.BuyCPI, 0);
    EXPECT_TRUE(r.BuyCost.isZero());
    EXPECT_TRUE(r.IndexedGain.isZero());
    EXPECT_EQ(r.BuyDate, "19940101");
}

TEST(IndexUpdate, TheSalesLeftWithoutTheirIndexedGainAreCountedWithTheQuartersTheyWant)
{
    // The table lacks 1996 and 1997. A sale wants an index only for a gain held twelve months
    // from a purchase within the indexation years, as the realised report names them.
    EqyRecord niSale = sale("20010315", "19960510", "1500", "1000");
    niSale.Details = "NI inherited";
    EqyRecord first = eqy("ABC", "19960510", "1", 1);
    first.Units = first.Holding = updMoney("1000");
    first.AvePrice = 1.00f;
    first.InstFlag = "I";
    EqyRecord byInstalment = sale("19990315", "19960510", "1800", "0");
    byInstalment.InstFlag = "I";
    struct Case {
        const char* what;
        std::vector<EqyRecord> records;
        int sales;
        QStringList quarters;
    };
    const Case cases[] = {
        {"purchase quarter missing", {sale("20010315", "19960510", "1500", "1000")}, 1, {"19960510"}},
        {"sale quarter missing", {sale("19970315", "19950510", "1500", "1000")}, 1, {"19970315"}},
        {"an instalment's quarter missing", {first, byInstalment}, 1, {"19960510"}},
        {"both found", {sale("20010315", "19950510", "1500", "1000")}, 0, {}},
        {"held under a year", {sale("19961015", "19960510", "1500", "1000")}, 0, {}},
        {"a loss", {sale("20010315", "19960510", "800", "1000")}, 0, {}},
        {"marked NI", {niSale}, 0, {}},
        {"bought after the cut-off", {sale("20030315", "19991001", "1500", "1000")}, 0, {}},
        // Each quarter once, in date order, whatever the order of the sales.
        {"several sales",
         {sale("20010315", "19970815", "1500", "1000"), sale("20010315", "19960510", "1500", "1000"),
          sale("20020315", "19960620", "1500", "1000")},
         3,
         {"19960510", "19970815"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<EqyRecord> v = c.records;
        const IndexGaps gaps = AddIndexToRecords(v, Table);
        EXPECT_EQ(gaps.sales, c.sales);
        EXPECT_EQ(gaps.quarters, c.quarters);
    }
}

TEST(IndexUpdate, TheClosingMessageSaysDoneOnlyWhenNoSaleIsLeftWanting)
{
    const QString again = QStringLiteral("\nAdd the index numbers to the Index Numbers List, then run Add Index Numbers "
                                         "To Transactions again.");
    ListMessage m = IndexUpdateClosing(QStringLiteral("All Files Updated"), {{QStringLiteral("Growth (portfolio 1)"), {}}});
    EXPECT_EQ(m.text, "All Files Updated");
    EXPECT_TRUE(m.detail.isEmpty());

    m = IndexUpdateClosing(QStringLiteral("Growth Updated"), {{QStringLiteral("Growth"), {1, {"19871110"}}}});
    EXPECT_EQ(m.text, "Growth: 1 sale still lacks its indexed gain.\nNo index number for the quarter ending 31/12/87."
                          + again);
    m = IndexUpdateClosing(QStringLiteral("All Files Updated"), {{QStringLiteral("Growth (portfolio 1)"), {2, {"19871110"}}},
                                                                 {QStringLiteral("Income (portfolio 5)"), {1, {"19860101", "19871231"}}}});
    EXPECT_EQ(m.text, "3 sales still lack their indexed gain:\nGrowth (portfolio 1): 2 sales\nIncome (portfolio 5): 1 sale\n"
                      "No index number for the quarters ending 31/3/86, 31/12/87."
                          + again);
    EXPECT_TRUE(m.detail.isEmpty());

    // Ninety-nine portfolios and forty quarters: the first few of each in the text, the whole
    // of both lists in the detail.
    std::vector<PortfolioGaps> many;
    for (int n = 1; n <= 99; ++n) {
        const int q = n % 40;  // March 1986 to December 1995
        const QString ymd = QStringLiteral("%1%2").arg(1986 + q / 4).arg(q % 4 * 3 + 1, 2, 10, QLatin1Char('0')) + "15";
        many.push_back({QStringLiteral("Portfolio with a long name number %1 (portfolio %1)").arg(n), {1, {ymd}}});
    }
    m = IndexUpdateClosing(QStringLiteral("All Files Updated"), many);
    EXPECT_TRUE(m.text.startsWith(QLatin1String("99 sales still lack their indexed gain:\nPortfolio with a long name number 1 (")));
    EXPECT_TRUE(m.text.contains(QLatin1String("and 94 more (99 in all, listed in the details)")));
    EXPECT_TRUE(m.text.contains(QLatin1String("and 35 more (40 in all, listed in the details)")));
    EXPECT_LE(m.text.count(QLatin1Char('\n')), 10);
    EXPECT_TRUE(m.detail.contains(QLatin1String("Portfolio with a long name number 99 (portfolio 99): 1 sale")));
    EXPECT_TRUE(m.detail.contains(QLatin1String("\n\nNo index number for the quarters ending:\n31/3/86\n")));
    EXPECT_TRUE(m.detail.endsWith(QLatin1String("\n31/12/95")));
}

namespace {
class IndexUpdateFileTest : public PortfolioFixture {
protected:
    IndexUpdateFileTest() { app.settings.SysPath = dir.path() + "/"; }
    void writeTable(const IndexTable& t)
    {
        std::vector<IndexRecord> recs;
        for (const IndexEntry& e : t) {
            IndexRecord r;
            r.QtrEnding = YmdToShortDisplay(e.ymd);
            r.IndexValue = e.index;
            recs.push_back(r);
        }
        writeRecords(path("Indexnos.dat"), recs);
    }
};
} // namespace

TEST_F(IndexUpdateFileTest, TheFileIsRewrittenInPlaceAndASecondRunChangesNothing)
{
    writeTable(Table);
    const std::vector<EqyRecord> recs{buyOn("19950510"), sale("20010315", "19950510", "1500", "1000")};
    writeRecords(path("DORI1.EQY"), recs);
    const auto table = IndexTableForUpdate(app);
    ASSERT_TRUE(table);
    ASSERT_FALSE(UpdateEquityFile(path("DORI1.EQY"), *table));
    const QByteArray once = dir.read("DORI1.EQY");
    const auto back = readRecords<EqyRecord>(path("DORI1.EQY"));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_FLOAT_EQ(back[0].CPI, 117.6f);
    EXPECT_EQ(back[1].IndexedGain, updMoney("451"));
    ASSERT_FALSE(UpdateEquityFile(path("DORI1.EQY"), *table));
    EXPECT_EQ(dir.read("DORI1.EQY"), once);

    // A file that is not whole records is refused and left as it is.
    dir.write("DORI2.EQY", QByteArray(200, ' '));
    EXPECT_TRUE(UpdateEquityFile(path("DORI2.EQY"), *table));
    EXPECT_EQ(sizeOf("DORI2.EQY"), 200);
}

TEST_F(IndexUpdateFileTest, AnEmptyOrUnreadableTableIsRefused)
{
    EXPECT_FALSE(IndexTableForUpdate(app));
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->text, "There are no index numbers in the Index Numbers List.\r\n"
                                            "Index Numbers could not be added to transactions.");
    EXPECT_EQ(prompter.lastMessage()->title, "Index Numbers");

    dir.write("Indexnos.dat", QByteArray(30, ' '));  // two and a half records
    EXPECT_FALSE(IndexTableForUpdate(app));
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
}

TEST(IndexUpdate, ASlipInTheTableOrAPurchaseAfterTheCutOffGivesNoIndexedGain)
{
    // The June 1995 quarter typed 1176.0 (117.6 without its point) is no index: the parcel's
    // index stays 0 and the indexed gain is not worked out, never 0 from a failed factor.
    const IndexTable slipped{{"19950331", 116.0f}, {"19950630", 1176.0f}, {"19990930", 123.4f}};
    std::vector<EqyRecord> v{sale("20010315", "19950510", "1500", "1000")};
    v[0].BuyCPI = 1176.0f;
    AddIndexToRecords(v, slipped);
    EXPECT_FLOAT_EQ(v[0].BuyCPI, 0);
    EXPECT_TRUE(v[0].IndexedGain.isZero());
    EXPECT_EQ(v[0].Gain, updMoney("500"));

    // Bought 25/9/99 and sold in 2001: no index on either side, as the reports show it; bought
    // 21/9/99: indexed from the September 1999 quarter (factor 1.000).
    EqyRecord s = updated(sale("20010315", "19990925", "1500", "1000"));
    EXPECT_FLOAT_EQ(s.CPI, 0);
    EXPECT_FLOAT_EQ(s.BuyCPI, 0);
    s = updated(sale("20010315", "19990921", "1500", "1000"));
    EXPECT_FLOAT_EQ(s.BuyCPI, 123.4f);
    EXPECT_EQ(s.IndexedGain, updMoney("500"));
}
