// Share trades and dividends of the year-end clearance, on records in memory.
#include "yearend/EquityClearance.h"
#include "yearend/ClearanceBuilders.h"
#include "core/HandOver.h"
#include <gtest/gtest.h>

namespace vemo {
namespace {

using namespace vemo::testing;

const ClearancePeriod FY04 = ClearancePeriod::range(20030701, 20040630);

const EqyRecord* find(const std::vector<EqyRecord>& rs, const char* type, const char* date)
{
    for (const EqyRecord& r : rs)
        if (r.TranType.trimmed() == QLatin1String(type) && r.TranDate.trimmed() == QLatin1String(date))
            return &r;
    return nullptr;
}

TEST(ClearancePeriod, BothEndsBelongToThePeriodAndAPeriodWithoutEndsHoldsNothing)
{
    const FixedText<8> blank, first("20030701"), last("20040630"), after("20040701");
    ReportContext r;
    r.RangeFrom = "20030701";
    EXPECT_FALSE(ClearancePeriod::of(r).contains(blank));  // no finish: not even blank dates
    r.RangeTo = "20040630";
    const ClearancePeriod p = ClearancePeriod::of(r);
    EXPECT_TRUE(p.contains(first));
    EXPECT_TRUE(p.contains(last));
    EXPECT_FALSE(p.contains(after));
    EXPECT_FALSE(p.contains(blank));
    r.AllTrans = true;
    EXPECT_TRUE(ClearancePeriod::of(r).contains(blank));
}

TEST(EquityClearance, PartSoldParcelIsRestatedToItsHoldingAndTheSaleOfThePeriodGoes)
{
    std::vector<EqyRecord> rs{buy("BHP", "20020301", 1000, 600, 5.25f, 5.00f),
                              sale("BHP", "20040115", 400, "20020301")};
    rs[0].BuyCost = money(99);
    rs[0].BuyCPI = 130;
    ASSERT_EQ(ClearEquityRecords(rs, FY04), 1);
    ASSERT_EQ(rs.size(), 1u);
    const EqyRecord& p = rs[0];
    EXPECT_EQ(p.TranType.trimmed(), "B");
    EXPECT_EQ(p.TranDate.trimmed(), "20020301");
    EXPECT_EQ(p.Units, money(600));
    EXPECT_EQ(p.Holding, money(600));
    EXPECT_EQ(p.TotalCost.raw(), 31500000);  // 600 x 5.25 = 3150.0000
    EXPECT_EQ(p.Charges.raw(), 1500000);     // 3150 - 600 x 5.00 = 150.0000
    EXPECT_TRUE(p.BuyDate.isBlank());
    EXPECT_EQ(p.SeqNo, 1);
    EXPECT_TRUE(p.BuyCost.isZero());
    EXPECT_TRUE(p.Gain.isZero());
    EXPECT_TRUE(p.IndexedGain.isZero());
    EXPECT_EQ(p.BuyCPI, 0);
    EXPECT_EQ(p.AvePrice, 5.25f);
    EXPECT_EQ(p.RecStatus.toString(), " ");
}

// The restated charges hold the kept share of the GST already (total cost less units x
// price); the GST kept whole made the row add up to more than its total cost.
TEST(EquityClearance, PartSoldParcelKeepsItsShareOfTheGstWithItsCharges)
{
    // 1000 x 5.00 = 5000 + charges 227.27 + GST 22.73 = 5250.00; average 5.25.
    std::vector<EqyRecord> rs{buy("BHP", "20020301", 1000, 600, 5.25f, 5.00f),
                              sale("BHP", "20040115", 400, "20020301")};
    rs[0].Charges = money(227.27);
    rs[0].GSTPaid = money(22.73);
    ASSERT_EQ(ClearEquityRecords(rs, FY04), 1);
    const EqyRecord& p = rs[0];
    EXPECT_EQ(p.TotalCost, money(3150));         // 600 x 5.25
    EXPECT_EQ(p.GSTPaid.raw(), 136380);          // 22.73 x 600 / 1000 = 13.638
    EXPECT_EQ(p.Charges.raw(), 1500000 - 136380);  // 3150 - 600 x 5.00 - 13.638 = 136.362
    EXPECT_EQ(p.Charges + p.GSTPaid + money(600 * 5.00), p.TotalCost);
}

TEST(EquityClearance, BothEndsOfThePeriodBelongToIt)
{
    // Each sale is from a parcel of its own, all still partly held.
    std::vector<EqyRecord> rs{buy("AAA", "20020101", 100, 50, 1, 1), sale("AAA", "20030630", 50, "20020101"),
                              buy("BBB", "20020101", 100, 50, 1, 1), sale("BBB", "20030701", 50, "20020101"),
                              buy("CCC", "20020101", 100, 50, 1, 1), sale("CCC", "20040630", 50, "20020101"),
                              buy("DDD", "20020101", 100, 50, 1, 1), sale("DDD", "20040701", 50, "20020101")};
    ASSERT_EQ(ClearEquityRecords(rs, FY04), 2);
    QStringList sales;
    for (const EqyRecord& r : rs)
        if (r.TranType.trimmed() == "S")
            sales << r.Code.trimmed() + r.TranDate.trimmed();
    EXPECT_EQ(sales, QStringList({"AAA20030630", "DDD20040701"}));
}

TEST(EquityClearance, ParcelSoldInThePeriodAndAfterKeepsTheUnitsOfTheLaterSaleWithItsLink)
{
    std::vector<EqyRecord> rs{buy("BHP", "20020301", 1000, 400, 5.25f, 5.00f, 3),
                              sale("BHP", "20040115", 400, "20020301", 3), sale("BHP", "20040801", 200, "20020301", 3)};
    ASSERT_EQ(ClearEquityRecords(rs, FY04), 1);
    ASSERT_EQ(rs.size(), 2u);
    const EqyRecord* p = find(rs, "B", "20020301");
    const EqyRecord* later = find(rs, "S", "20040801");
    ASSERT_TRUE(p && later);
    EXPECT_EQ(p->Units, money(600));    // 400 held + 200 sold after the period
    EXPECT_EQ(p->Holding, money(400));
    EXPECT_EQ(p->TotalCost, money(3150));
    EXPECT_EQ(p->SeqNo, 1);
    // The later sale still names its parcel, renumbered with it.
    EXPECT_EQ(later->BuyDate.trimmed(), "20020301");
    EXPECT_EQ(later->SeqNo, 1);
    EXPECT_EQ(later->Units, money(200));
    EXPECT_EQ(later->BuyCost, money(1000));
}

TEST(EquityClearance, SoldOutParcelLeavesOnlyWithAllItsSales)
{
    // OLD: sold out before the period, untouched. NEW: sold out in the period, bought years
    // earlier, goes. MIX: 400 sold before the period, 600 in it: the earlier sale stays, so the
    // parcel stays as 400 units with nothing held.
    std::vector<EqyRecord> rs{buy("OLD", "19990101", 500, 0, 2, 2), sale("OLD", "20020101", 500, "19990101"),
                              buy("NEW", "19950101", 300, 0, 2, 2), sale("NEW", "20031001", 300, "19950101"),
                              buy("MIX", "20010101", 1000, 0, 2, 2), sale("MIX", "20030101", 400, "20010101"),
                              sale("MIX", "20040101", 600, "20010101")};
    ASSERT_EQ(ClearEquityRecords(rs, FY04), 3);
    ASSERT_EQ(rs.size(), 4u);
    EXPECT_EQ(rs[0].Code.trimmed(), "MIX");
    EXPECT_EQ(rs[0].Units, money(400));
    EXPECT_TRUE(rs[0].Holding.isZero());
    EXPECT_EQ(rs[0].TotalCost, money(800));
    EXPECT_EQ(rs[1].TranDate.trimmed(), "20030101");
    EXPECT_EQ(rs[2].Code.trimmed(), "OLD");
    EXPECT_EQ(rs[2].Units, money(500));  // not restated: no sale of it in the period
    EXPECT_EQ(rs[3].TranType.trimmed(), "S");
}

TEST(EquityClearance, KeptParcelsOfACodeAndDayAreNumberedFromOneAndTheirSalesFollow)
{
    // Three buys of one day; the first is sold out in the period and goes. The others (2 and 3)
    // become 1 and 2, with the later sale of the third. A buy of another day starts again at 1.
    std::vector<EqyRecord> rs{buy("XYZ", "20030801", 100, 0, 1, 1, 1),  buy("XYZ", "20030801", 100, 100, 1, 1, 2),
                              buy("XYZ", "20030801", 100, 60, 1, 1, 3), sale("XYZ", "20030901", 100, "20030801", 1),
                              sale("XYZ", "20040901", 40, "20030801", 3), buy("XYZ", "20031001", 50, 50, 1, 1, 4)};
    ASSERT_EQ(ClearEquityRecords(rs, FY04), 2);
    ASSERT_EQ(rs.size(), 4u);
    EXPECT_EQ(rs[0].Holding, money(100));
    EXPECT_EQ(rs[0].SeqNo, 1);
    EXPECT_EQ(rs[1].Holding, money(60));
    EXPECT_EQ(rs[1].SeqNo, 2);
    EXPECT_EQ(rs[2].TranType.trimmed(), "S");
    EXPECT_EQ(rs[2].SeqNo, 2);  // follows its parcel
    EXPECT_EQ(rs[3].TranDate.trimmed(), "20031001");
    EXPECT_EQ(rs[3].SeqNo, 1);
}

TEST(EquityClearance, AllTransactionsJudgesEveryParcelByItsHolding)
{
    std::vector<EqyRecord> rs{buy("AAA", "20000101", 100, 0, 2, 2),      // sold out: goes
                              sale("AAA", "20010101", 100, "20000101"),  // every sale goes
                              buy("BBB", "20000101", 100, 100, 2, 1, 7), // unsold: stays, numbered 1
                              buy("CCC", "20000101", 100, 30, 2, 1.5f),  // part sold: restated
                              sale("CCC", "20010101", 70, "20000101")};
    ASSERT_EQ(ClearEquityRecords(rs, ClearancePeriod::everything()), 3);
    ASSERT_EQ(rs.size(), 2u);
    EXPECT_EQ(rs[0].Code.trimmed(), "BBB");
    EXPECT_EQ(rs[0].Units, money(100));
    EXPECT_EQ(rs[0].TotalCost, money(200));
    EXPECT_EQ(rs[0].SeqNo, 1);
    EXPECT_EQ(rs[1].Code.trimmed(), "CCC");
    EXPECT_EQ(rs[1].Units, money(30));
    EXPECT_EQ(rs[1].TotalCost, money(60));    // 30 x 2
    EXPECT_EQ(rs[1].Charges, money(15));      // 60 - 30 x 1.5
}

TEST(EquityClearance, InstalmentParcelGoesOrIsRestatedWithItsInstalmentsWhateverTheSaleFlag)
{
    // SOLD: "1" sold out by a sale without the "I" flag: the parcel and its instalment go.
    // HELD: 500 of 1000 left: the parcel is restated to 500 and its instalment to 500 units.
    EqyRecord soldSale = sale("SOLD", "20030101", 1000, "20010101");
    EqyRecord heldSale = sale("HELD", "20030101", 500, "20010101");
    heldSale.InstFlag = "I";
    std::vector<EqyRecord> rs{buy("SOLD", "20010101", 1000, 0, 1, 1, 1, "1"),
                              instalment("SOLD", "20020101", "2", 1000, 0.5f, "20010101"), soldSale,
                              buy("HELD", "20010101", 1000, 500, 1, 1, 1, "1"),
                              instalment("HELD", "20020101", "2", 1000, 0.5f, "20010101"), heldSale};
    ASSERT_EQ(ClearEquityRecords(rs, ClearancePeriod::everything()), 4);
    ASSERT_EQ(rs.size(), 2u);
    EXPECT_EQ(rs[0].TranType.trimmed(), "1");
    EXPECT_EQ(rs[0].Units, money(500));
    EXPECT_EQ(rs[0].Holding, money(500));
    EXPECT_EQ(rs[1].TranType.trimmed(), "2");
    EXPECT_EQ(rs[1].Units, money(500));
    EXPECT_TRUE(rs[1].Holding.isZero());
    EXPECT_EQ(rs[1].TotalCost, money(250));  // 500 x 0.50
    EXPECT_EQ(rs[1].BuyDate.trimmed(), "20010101");
    EXPECT_EQ(rs[1].SeqNo, 1);
}

TEST(EquityClearance, OneRecordMarkedIsPackedToo)
{
    std::vector<EqyRecord> rs{sale("ZZZ", "20040101", 10, "20000101")};
    EXPECT_EQ(ClearEquityRecords(rs, FY04), 1);
    EXPECT_TRUE(rs.empty());
}

TEST(EquityClearance, AFigureBeyondItsFieldIsRefused)
{
    std::vector<EqyRecord> rs{buy("BIG", "20020101", 1e14, 9e13, 1e6f, 1e6f), sale("BIG", "20040101", 1e13, "20020101")};
    EXPECT_EQ(ClearEquityRecords(rs, FY04), std::nullopt);
}

TEST(DividendClearance, ThePeriodsDividendsGoAndAllTransactionsEmptiesTheRecords)
{
    const std::vector<DivRecord> file{dividend("BHP", "20030630", 1), dividend("BHP", "20030701", 2),
                                      dividend("NAB", "20040630", 3), dividend("NAB", "20040701", 4)};
    std::vector<DivRecord> rs = file;
    EXPECT_EQ(ClearDividendRecords(rs, FY04), 2);
    ASSERT_EQ(rs.size(), 2u);
    EXPECT_EQ(rs[0].TranDate.trimmed(), "20030630");
    EXPECT_EQ(rs[1].TranDate.trimmed(), "20040701");

    rs = file;
    EXPECT_EQ(ClearDividendRecords(rs, ClearancePeriod::everything()), 4);
    EXPECT_TRUE(rs.empty());
}

} // namespace
} // namespace vemo
