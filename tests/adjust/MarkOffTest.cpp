// The figures of a sale marked off its buy parcels: oldest-first marking, whole and part
// parcels, several parcels sharing the sale charges, and instalment parcels costed with the
// later instalments paid by the sale date.
#include "adjust/MarkOff.h"
#include <gtest/gtest.h>

using namespace vemo;

namespace {
Money markMoney(const char* text) { return Money::fromDouble(QString::fromLatin1(text).toDouble()).value(); }

EqyRecord parcel(const char* type, const char* date, int seq, const char* units, float unitPrice,
                 const char* charges, const char* gst, const char* total, float avePrice)
{
    EqyRecord r;
    r.Code = "ABC";
    r.TranType = type;
    r.TranDate = date;
    r.SeqNo = std::int16_t(seq);
    r.Units = markMoney(units);
    r.Holding = markMoney(units);
    r.UnitPrice = unitPrice;
    r.Charges = markMoney(charges);
    r.GSTPaid = markMoney(gst);
    r.TotalCost = markMoney(total);
    r.AvePrice = avePrice;
    return r;
}

EqyRecord instalment(const char* type, const char* date, const char* buyDate, int seq, float unitPrice,
                     const char* total)
{
    EqyRecord r = parcel(type, date, seq, "1000", unitPrice, "0", "0", total, 0);
    r.Holding = {};
    r.BuyDate = buyDate;
    return r;
}

// Sold 1/7/2024 at 2.00 a unit, brokerage 30, GST 3.
SaleTerms saleOf(const char* units, const char* charges = "30", const char* gst = "3")
{
    SaleTerms s;
    s.saleDate = "20240701";
    s.units = markMoney(units);
    s.price = 2.00;
    s.charges = markMoney(charges);
    s.gst = markMoney(gst);
    return s;
}
} // namespace

TEST(AutoMarkOff, TakesTheOldestParcelsFirst)
{
    const std::vector<Money> held{markMoney("100"), markMoney("200"), markMoney("300")};
    EXPECT_EQ(AutoMarkOff(held, markMoney("250")), (std::vector{markMoney("100"), markMoney("150"), markMoney("0")}));
    EXPECT_EQ(AutoMarkOff(held, markMoney("600")), held);
    EXPECT_EQ(AutoMarkOff(held, markMoney("100")), (std::vector{markMoney("100"), markMoney("0"), markMoney("0")}));
    EXPECT_EQ(AutoMarkOff(held, markMoney("0.5")), (std::vector{markMoney("0.5"), markMoney("0"), markMoney("0")}));
}

TEST(CostSaleParts, OneParcelSoldWholeOrInPart)
{
    // Bought 15/3/2024, SeqNo 1: 1000 at 1.25, charges 35, GST 3, total 1288.
    const EqyRecord b = parcel("B", "20240315", 1, "1000", 1.25f, "35", "3", "1288", 1.288f);

    auto parts = CostSaleParts(saleOf("1000"), {{b, markMoney("1000"), {}}}, {});
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].units, markMoney("1000"));
    EXPECT_EQ(parts[0].charges, markMoney("30"));
    EXPECT_EQ(parts[0].gst, markMoney("3"));
    EXPECT_EQ(parts[0].proceeds, markMoney("1967"));
    EXPECT_EQ(parts[0].cost, markMoney("1288"));
    EXPECT_EQ(parts[0].buyCharges, markMoney("38"));
    EXPECT_EQ(parts[0].gain, markMoney("679"));
    EXPECT_EQ(parts[0].indexedGain, markMoney("679"));  // bought and sold after the freeze
    EXPECT_EQ(parts[0].buyIndex, 0);

    parts = CostSaleParts(saleOf("400"), {{b, markMoney("400"), {}}}, {});
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].charges, markMoney("30"));
    EXPECT_EQ(parts[0].proceeds, markMoney("767"));
    EXPECT_EQ(parts[0].cost, markMoney("515.20"));
    EXPECT_EQ(parts[0].buyCharges, markMoney("15.20"));
    EXPECT_EQ(parts[0].gain, markMoney("251.80"));
}

TEST(CostSaleParts, SeveralParcelsShareTheSaleChargesByUnits)
{
    const EqyRecord a = parcel("B", "20230110", 1, "100", 1.00f, "10", "1", "111", 1.11f);
    const EqyRecord b = parcel("B", "20230620", 1, "200", 1.50f, "20", "2", "322", 1.61f);
    const EqyRecord c = parcel("B", "20231005", 1, "300", 1.00f, "0", "0", "300", 1.00f);
    // 250 sold, brokerage 25, GST 2.50: 0.10 and 0.01 a unit.
    const auto parts = CostSaleParts(saleOf("250", "25", "2.50"),
                                     {{a, markMoney("100"), {}}, {b, markMoney("150"), {}}, {c, markMoney("0"), {}}}, {});
    ASSERT_EQ(parts.size(), 2u);
    // Whole first parcel: its own total cost and charges.
    EXPECT_EQ(parts[0].charges, markMoney("10"));
    EXPECT_EQ(parts[0].gst, markMoney("1"));
    EXPECT_EQ(parts[0].proceeds, markMoney("189"));
    EXPECT_EQ(parts[0].cost, markMoney("111"));
    EXPECT_EQ(parts[0].buyCharges, markMoney("11"));
    EXPECT_EQ(parts[0].gain, markMoney("78"));
    // Part of the second at its average cost 1.61.
    EXPECT_EQ(parts[1].charges, markMoney("15"));
    EXPECT_EQ(parts[1].gst, markMoney("1.5"));
    EXPECT_EQ(parts[1].proceeds, markMoney("283.5"));
    EXPECT_EQ(parts[1].cost, markMoney("241.5"));
    EXPECT_EQ(parts[1].buyCharges, markMoney("16.5"));
    EXPECT_EQ(parts[1].gain, markMoney("42"));
}

TEST(CostSaleParts, SaleChargesThatDoNotDivideEvenlyByTheUnitsLoseNoCents)
{
    const EqyRecord a = parcel("B", "20230110", 1, "1000", 1.00f, "0", "0", "1000", 1.00f);
    const EqyRecord b = parcel("B", "20230620", 1, "500", 1.00f, "0", "0", "500", 1.00f);
    // 600 sold, brokerage 29.95, GST 2.72: 0.0499166... and 0.0045333... a unit.
    auto parts = CostSaleParts(saleOf("600", "29.95", "2.72"), {{a, markMoney("600"), {}}}, {});
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].charges, markMoney("29.95"));
    EXPECT_EQ(parts[0].gst, markMoney("2.72"));
    EXPECT_EQ(parts[0].proceeds, markMoney("1167.33"));  // 1200 - 29.95 - 2.72

    parts = CostSaleParts(saleOf("600", "29.95", "2.72"), {{a, markMoney("400"), {}}, {b, markMoney("200"), {}}}, {});
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].charges, markMoney("19.9667"));
    EXPECT_EQ(parts[1].charges, markMoney("9.9833"));
    EXPECT_EQ(parts[0].charges + parts[1].charges, markMoney("29.95"));
    EXPECT_EQ(parts[0].gst + parts[1].gst, markMoney("2.72"));
}

TEST(CostSaleParts, InstalmentParcelIsCostedWithTheInstalmentsPaidByTheSaleDate)
{
    // First instalment 1/3/2023: 1000 at 1.00, charges 20; second 1/1/2024 at 0.50; the third
    // falls after the sale; then another code.
    const EqyRecord first = parcel("1", "20230301", 2, "1000", 1.00f, "20", "0", "1020", 1.02f);
    EqyRecord other = instalment("2", "20240101", "20230301", 2, 0.50f, "500");
    other.Code = "XYZ";
    const std::vector<EqyRecord> following{
        instalment("2", "20240101", "20230301", 2, 0.50f, "500"),
        instalment("2", "20240102", "20230301", 3, 9.00f, "9000"),  // another parcel
        instalment("3", "20240801", "20230301", 2, 0.25f, "250"),   // after the sale
        other,
    };
    const LaterInstalments later = FindLaterInstalments(first, following, "20240701");
    EXPECT_EQ(later.count, 1);
    EXPECT_DOUBLE_EQ(later.unitPrice, 0.5);
    EXPECT_EQ(later.totalCost, markMoney("500"));
    EXPECT_EQ(FindLaterInstalments(first, following, "20231231").count, 0);

    auto parts = CostSaleParts(saleOf("1000", "0", "0"), {{first, markMoney("1000"), later}}, {});
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].cost, markMoney("1520"));
    EXPECT_EQ(parts[0].buyCharges, markMoney("20"));
    EXPECT_EQ(parts[0].gain, markMoney("480"));
    EXPECT_DOUBLE_EQ(parts[0].buyUnitPrice, 1.52);

    parts = CostSaleParts(saleOf("500", "0", "0"), {{first, markMoney("500"), later}}, {});
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].proceeds, markMoney("1000"));
    EXPECT_EQ(parts[0].cost, markMoney("760"));
    EXPECT_EQ(parts[0].buyCharges, markMoney("10"));
    EXPECT_EQ(parts[0].gain, markMoney("240"));
}

TEST(CostSaleParts, IndexedGainOfAParcelBoughtBeforeTheFreeze)
{
    // ABS CPI (eight capitals), June 1995 quarter 116.2; a sale after the freeze uses 123.4:
    // factor 1.062, indexed cost 1,062.00 on a cost of 1,000.00.
    const IndexTable cpi{{"19950331", 114.7f}, {"19950630", 116.2f}, {"19990930", 123.4f}};
    EqyRecord b = parcel("B", "19950510", 1, "1000", 1.00f, "0", "0", "1000", 1.00f);
    SaleTerms s = saleOf("1000", "0", "0");
    s.price = 1.20;
    auto parts = CostSaleParts(s, {{b, markMoney("1000"), {}}}, cpi);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].gain, markMoney("200"));
    EXPECT_FLOAT_EQ(parts[0].buyIndex, 116.2f);
    EXPECT_FLOAT_EQ(parts[0].saleIndex, 123.4f);
    EXPECT_EQ(parts[0].indexedGain, markMoney("138"));

    s.details = "NI estate";
    parts = CostSaleParts(s, {{b, markMoney("1000"), {}}}, cpi);
    EXPECT_TRUE(parts[0].indexedGain.isZero());
}
