#include "options/OptionAmounts.h"
#include "options/OptionKinds.h"
#include "core/Format.h"
#include "core/SettingsState.h"
#include <gtest/gtest.h>
#include <utility>

using namespace vemo;

namespace {

Money M(const char* text) { return ValMoney(QString::fromLatin1(text)); }

TranBuffer entry(const char* kind, const char* contracts, double price, const char* charges, const char* gst)
{
    TranBuffer b;
    b.TrType = QString::fromLatin1(kind);
    b.TrUnits = M(contracts);
    b.TrPrice = price;
    b.TrCharges = M(charges);
    b.TrGST = M(gst);
    b.OpUnitsPerContract = Money::fromInt(1000);
    return b;
}

} // namespace

TEST(OptionTotals, ByKind)
{
    const SettingsState s;
    struct Case {
        const char* kind;
        const char* total, *average, *units, *unitAvg;
    } cases[] = {
        // 10 x 0.45 + 20 + 5.50 = 30.00; 30 / 10 = 3; 10 x 1000 = 10000; 30 / 10000 = 0.003
        {"CB", "30.00", "3.00", "10000", "0.003"},
        {"PB", "30.00", "3.00", "10000", "0.003"},
        {"BC", "30.00", "3.00", "10000", "0.003"},
        // 4.50 - (20 + 5.50) = -21.00
        {"CS", "-21.00", "-2.10", "10000", "-0.0021"},
        {"WC", "-21.00", "-2.10", "10000", "-0.0021"},
        // an exercise costs the shares worked out last time: none yet, so only the charges
        {"CE", "25.50", "2.55", "10000", "0.0026"},
        {"PE", "-25.50", "-2.55", "10000", "-0.0026"},
        {"oX", ".00", ".00", "10000", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TranBuffer b = entry(c.kind, "10", 0.45, "20", "5.50");
        const auto t = RecalcOptionTotals(b, s);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->totalText, c.total);
        ASSERT_TRUE(t->averageText);
        EXPECT_EQ(*t->averageText, c.average);
        EXPECT_EQ(t->units.totalUnitsText, c.units);
        ASSERT_TRUE(t->units.unitAvgText);
        EXPECT_EQ(*t->units.unitAvgText, c.unitAvg);
        EXPECT_EQ(b.TrTotal, ValMoney(QString::fromLatin1(c.total)));
        EXPECT_EQ(b.OpTotalUnits, Money::fromInt(10000));
    }
}

TEST(OptionTotals, CallExerciseTakesTheSharesOnTheSecondPass)
{
    const SettingsState s;
    // 2 contracts at a share price of 4.50, commission 20: leaving the commission box
    TranBuffer b = entry("CE", "2", 4.50, "20", "0");
    auto t = RecalcOptionTotals(b, s);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->totalText, "20.00");  // no shares yet
    EXPECT_EQ(t->units.totalUnitsText, "2000");
    // then GST 2 and the GST box left: 2000 x 4.50 + 20 + 2 = 9022.00, 9022 / 2000 = 4.511
    b.TrGST = M("2");
    t = RecalcOptionTotals(b, s);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->totalText, "9022.00");
    EXPECT_EQ(t->units.totalUnitsText, "2000");
    EXPECT_EQ(*t->units.unitAvgText, "4.511");
    EXPECT_DOUBLE_EQ(b.OpUnitAvg, 4.511);
}

TEST(OptionTotals, NoDivisionByNothingAndNoOverflow)
{
    const SettingsState s;
    TranBuffer b = entry("CB", "0", 0.45, "20", "0");
    b.TrAvgCost = 7;
    b.OpUnitAvg = 8;
    auto t = RecalcOptionTotals(b, s);
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->averageText);  // no contracts: the averages stay as they were
    EXPECT_FALSE(t->units.unitAvgText);
    EXPECT_EQ(b.TrAvgCost, 7);
    EXPECT_EQ(b.OpUnitAvg, 8);

    TranBuffer big = entry("CB", "900000000000", 100000, "0", "0");
    const TranBuffer before = big;
    EXPECT_FALSE(RecalcOptionTotals(big, s));
    EXPECT_EQ(big.TrTotal, before.TrTotal);
    EXPECT_EQ(big.OpTotalUnits, before.OpTotalUnits);

    TranBuffer units = entry("CB", "2", 1, "0", "0");
    units.TrTotal = M("3000");
    const auto u = RecalcOptionUnits(units, s);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->totalUnitsText, "2000");
    EXPECT_EQ(*u->unitAvgText, "1.50");
    EXPECT_EQ(units.TrTotal, M("3000"));  // the units per contract leave the total alone
}

TEST(OptionKinds, CaptionsAndTheContractClosed)
{
    EXPECT_EQ(OptionChoices().size(), 13u);
    EXPECT_EQ(OptionChoiceOf(ExpiredChoice).code, "oX");
    EXPECT_EQ(OptionChoiceOf(11).caption, "Written CALL Exercised");
    struct Case {
        const char* kind;
        const char* closes;
        const char* label17;
        const char* label20;
        bool average;
    } cases[] = {
        {"CB", "", "Ave.Option Unit Cost", "", true},
        {"CS", "CB", "Ave.Option Unit Proceeds", "Original Buy Contract No", true},
        {"PE", "PB", "Ave.Unit Cost", "Original Buy Contract No", false},
        {"WP", "", "Ave Opt. Unit Proceeds", "", true},
        {"BC", "WC", "Ave.Option Unit Cost", "Orig. Write Contract No", true},
        {"EP", "WP", "Ave.Unit Cost", "Orig. Write Contract No", false},
        {"oX", "", "", "Original Buy Contract No", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(ClosedKind(QString::fromLatin1(c.kind)), c.closes);
        const OptionCaptions cap = CaptionsOf(QString::fromLatin1(c.kind));
        EXPECT_EQ(cap.label17, c.label17);
        EXPECT_EQ(cap.label20, c.label20);
        EXPECT_EQ(!cap.label13.isEmpty(), c.average);
    }
    EXPECT_FALSE(CaptionsOf(QStringLiteral("oX")).amounts);
    EXPECT_EQ(ShareCodeOf(QStringLiteral(" abcxyz")), "ABC");
    // An option code of three characters or fewer is its share's own code.
    for (const auto& [code, own] : {std::pair{" wes ", true}, std::pair{"AB", true}, std::pair{"WESKO", false},
                                    std::pair{"wesn", false}, std::pair{"  ", false}})
        EXPECT_EQ(IsShareOwnCode(QString::fromLatin1(code)), own) << code;
}
