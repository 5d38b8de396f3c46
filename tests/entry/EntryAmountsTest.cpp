/*
 * Checks the arithmetic and text handling behind the entry form: trade totals and averages,
 * dividend totals, and boxes whose typed text is rewritten and read back. RecalTCost and
 * TotalDividend return the text to show and also leave the figure in the buffer they are given, so
 * later steps of a test work on what earlier calls left there.
 */
#include "entry/EntryAmounts.h"
#include "core/CurrentPortfolio.h"
#include "core/Format.h"
#include "core/SettingsState.h"
#include <gtest/gtest.h>

using namespace vemo;

namespace {
Money M(const char* t) { return ValMoney(QString::fromLatin1(t)); }

// TrTotal and TrAvgCost stay at their defaults here, since RecalTCost is what fills them.
TranBuffer trade(const char* type, const char* units, double price, const char* charges, const char* gst)
{
    TranBuffer b;
    b.TrType = QString::fromLatin1(type);
    b.TrUnits = M(units);
    b.TrPrice = price;
    b.TrCharges = M(charges);
    b.TrGST = M(gst);
    return b;
}
} // namespace

TEST(EntryTotals, TradeTotalAndAverage)
{
    SettingsState s;
    // 1000 x 1.25 + 30 + 5 + 3 = 1288
    TranBuffer b = trade("B", "1000", 1.25, "35", "3");
    auto t = RecalTCost(b, s);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->totalText, "1288.00");
    EXPECT_EQ(b.TrTotal, M("1288"));
    ASSERT_TRUE(t->averageText);
    EXPECT_EQ(*t->averageText, "1.288");
    EXPECT_DOUBLE_EQ(b.TrAvgCost, 1.288);

    // as a sale: 1250 - 38 = 1212
    b.TrType = QStringLiteral("S");
    EXPECT_EQ(RecalTCost(b, s)->totalText, "1212.00");
    // an instalment counts as a purchase
    b.TrType = QStringLiteral(" 3");
    EXPECT_EQ(RecalTCost(b, s)->totalText, "1288.00");
}

TEST(EntryTotals, TotalIsTheShownFigureAndZeroUnitsKeepTheAverage)
{
    SettingsState s;
    // 3 x 0.3333 = 0.9999, shown to three decimals as 1.00
    TranBuffer b = trade("B", "3", 0.3333, "0", "0");
    auto t = RecalTCost(b, s);
    EXPECT_EQ(t->totalText, "1.00");
    EXPECT_EQ(b.TrTotal, M("1"));
    // The average divides the shown total of 1.00 by 3; the raw 0.9999 would have given back
    // 0.3333.
    EXPECT_DOUBLE_EQ(b.TrAvgCost, 1.0 / 3.0);

    TranBuffer z = trade("S", "0", 2.0, "29.95", "0");
    z.TrAvgCost = 7.5;
    t = RecalTCost(z, s);
    EXPECT_EQ(t->totalText, "-29.95");
    // Zero units leave nothing to divide by, so no average is returned and the 7.5 set beforehand
    // stays, while the charges still give 0 - 29.95.
    EXPECT_FALSE(t->averageText);
    EXPECT_DOUBLE_EQ(z.TrAvgCost, 7.5);
}

TEST(EntryTotals, ProductIsFixedPointAndOverflowIsRefused)
{
    SettingsState s;
    // 123,456,789 x 7.12345 = 879,438,263.60205 -> 879438263.6020 (half to even) -> shown .602
    TranBuffer b = trade("B", "123456789", 7.12345, "0", "0");
    EXPECT_EQ(UnitsTimesPrice(b.TrUnits, b.TrPrice), M("879438263.602"));
    EXPECT_EQ(RecalTCost(b, s)->totalText, "879438263.602");

    TranBuffer big = trade("B", "900000000000", 100000.0, "0", "0");
    // Seeded with 5 so that a total stored before the refusal would show; the product, 9 followed
    // by 16 zeros, does not fit Money.
    big.TrTotal = M("5");
    EXPECT_FALSE(RecalTCost(big, s));
    EXPECT_EQ(big.TrTotal, M("5"));  // unchanged
    EXPECT_FALSE(UnitsTimesPrice(M("900000000000"), 100000.0));
}

TEST(EntryTotals, DividendTotal)
{
    CurrentPortfolio pf;
    TranBuffer b;
    b.DvFranked = M("100");
    b.DvUnfranked = M("50");
    b.DvWithTax = M("10");
    b.DvImputed = M("42");  // not part of the total
    b.DvExt3 = M("25");
    pf.ExtDivOn = 0;
    // DvWithTax is taken off: 100 + 50 - 10 = 140.
    EXPECT_EQ(TotalDividend(b, pf), "140.00");
    pf.ExtDivOn = 1;
    // Index 2 belongs to DvExt3. Its 25 counts when both ExtDivOn and this flag are set: 140 + 25
    // = 165.
    pf.ExtDivHeads[2].flag = 1;
    EXPECT_EQ(TotalDividend(b, pf), "165.00");
    EXPECT_EQ(b.DvTotal, M("165"));
    pf.ExtDivHeads[2].flag = 0;
    EXPECT_EQ(TotalDividend(b, pf), "140.00");
}

TEST(EntryAmounts, BoxesAreRewrittenAndReadBack)
{
    // an interest typed 123.456 is shown and kept as 123.46
    BoxMoney m = LeaveMoneyBox(QStringLiteral("123.456"), MoneyBoxFormat);
    EXPECT_EQ(m.text, "123.46");
    EXPECT_EQ(m.value, M("123.46"));
    m = LeaveMoneyBox(QStringLiteral("0"), MoneyBoxFormat);
    EXPECT_EQ(m.text, ".00");
    m = LeaveMoneyBox(QStringLiteral("12x"), MoneyBoxFormat);  // not a number: kept, read 12
    EXPECT_EQ(m.text, "12x");
    EXPECT_EQ(m.value, M("12"));
    // A valid number too large for Money reads as zero, so overflow is what tells it from a typed
    // 0.
    m = LeaveMoneyBox(QStringLiteral("1e30"), MoneyBoxFormat);
    EXPECT_TRUE(m.overflow);
    EXPECT_TRUE(m.value.isZero());

    EXPECT_EQ(LeaveUnitsBox(QStringLiteral("1000")).text, "1000");
    EXPECT_EQ(LeaveUnitsBox(QStringLiteral("12.5")).text, "12.5");
    EXPECT_EQ(LeaveUnitsBox(QString()).text, "");
    EXPECT_TRUE(LeaveUnitsBox(QString()).value.isZero());

    SettingsState s;
    // The value is read from the rounded text, so the price kept is 1.2346 and not the 1.23456
    // typed.
    BoxNumber p = LeavePriceBox(QStringLiteral("1.23456"), PriceFmt2Of(s));
    EXPECT_EQ(p.text, "1.2346");
    EXPECT_DOUBLE_EQ(p.value, 1.2346);
    s.FiveDecimals = true;
    EXPECT_EQ(LeavePriceBox(QStringLiteral("1.23456"), PriceFmt2Of(s)).text, "1.23456");
    EXPECT_DOUBLE_EQ(LeavePriceBox(QStringLiteral("abc"), PriceFmt2Of(s)).value, 0.0);

    // A positive amount gets a blank where the minus sign would stand.
    EXPECT_EQ(PlainForm(M("500")), " 500");
    EXPECT_EQ(PlainForm(M("-12.5")), "-12.5");
}
