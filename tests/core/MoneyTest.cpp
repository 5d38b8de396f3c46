#include "core/Money.h"
#include "core/Format.h"
#include <gtest/gtest.h>
#include <cmath>
#include <optional>
#include <string>

using namespace vemo;

namespace {
constexpr Money raw(std::int64_t r) { return Money::fromRaw(r); }
constexpr Money Max = Money::fromRaw(INT64_MAX);  //  922,337,203,685,477.5807
constexpr Money Min = Money::fromRaw(INT64_MIN);  // -922,337,203,685,477.5808
} // namespace

TEST(Money, ConversionAndRoundingFollowTheirNamedRules)
{
    EXPECT_EQ(Money::fromDouble(12.34565)->raw(), 123456);  // a half at the fifth decimal: to even
    EXPECT_EQ(Money::fromDouble(12.34575)->raw(), 123458);
    EXPECT_EQ(Money::fromDouble(0.5)->raw(), 5000);
    EXPECT_EQ(Money::fromDouble(-0.00015)->raw(), -2);
    EXPECT_FALSE(Money::fromDouble(1e300).has_value());
    EXPECT_FALSE(Money::fromDouble(std::nan("")).has_value());

    const struct {
        std::int64_t value;
        int decimals;
        std::int64_t awayFromZero, halfEven;
    } cases[] = {
        {12345, 3, 12350, 12340},    // 1.2345 -> 1.235 / 1.234
        {-12345, 3, -12350, -12340},
        {12355, 3, 12360, 12360},
        {12344, 3, 12340, 12340},
        {5000, 0, 10000, 0},         // 0.5 -> 1 / 0
        {15000, 0, 20000, 20000},
        {12345, 4, 12345, 12345},
        {12345, -1, 10000, 10000},   // fewer than 0 decimals count as 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(raw(c.value).roundedTo(c.decimals, Rounding::HalfAwayFromZero)->raw(), c.awayFromZero)
            << c.value << " to " << c.decimals;
        EXPECT_EQ(raw(c.value).roundedTo(c.decimals, Rounding::HalfEven)->raw(), c.halfEven)
            << c.value << " to " << c.decimals;
    }
}

TEST(Money, ProductsAndQuotientsAreExactToFourDecimals)
{
    const auto even = Rounding::HalfEven, away = Rounding::HalfAwayFromZero;
    // 1500 x 12.50 = 18,750
    EXPECT_EQ(Money::fromInt(1500).times(Money::fromRaw(125000), even), Money::fromInt(18750));
    // 0.0001 x 0.5 = 0.00005: a half
    EXPECT_EQ(raw(1).times(raw(5000), even)->raw(), 0);
    EXPECT_EQ(raw(1).times(raw(5000), away)->raw(), 1);
    EXPECT_EQ(raw(-1).times(raw(5000), away)->raw(), -1);
    // 29.95 / 1000 = 0.02995 -> 0.0300 (to even: 9 is odd); 2.72 / 1000 = 0.00272 -> 0.0027
    EXPECT_EQ(raw(299500).dividedBy(Money::fromInt(1000), even)->raw(), 300);
    EXPECT_EQ(raw(27200).dividedBy(Money::fromInt(1000), even)->raw(), 27);
    EXPECT_EQ(raw(-299500).dividedBy(Money::fromInt(1000), even)->raw(), -300);
    // 2 / 3 = 0.66666.. -> 0.6667; -1 / 3 -> -0.3333
    EXPECT_EQ(Money::fromInt(2).dividedBy(Money::fromInt(3), even)->raw(), 6667);
    EXPECT_EQ(Money::fromInt(-1).dividedBy(Money::fromInt(3), away)->raw(), -3333);

    // A ratio held as a double counts at its decimal digits: 1 x 1.00005 is a half exactly,
    // although the double lies just below it.
    EXPECT_EQ(Money::fromInt(1).times(1.00005, away)->raw(), 10001);
    EXPECT_EQ(Money::fromInt(1).times(1.00005, even)->raw(), 10000);
    // 1500 x 12.345 = 18,517.5; 3 x 0.1 = 0.3 (0.30000000000000004 in binary arithmetic)
    EXPECT_EQ(Money::fromInt(1500).times(12.345, even)->raw(), 185175000);
    EXPECT_EQ(Money::fromInt(3).times(0.1, even)->raw(), 3000);
    EXPECT_EQ(Money::fromInt(3).times(-2e-5, away)->raw(), -1);  // -0.00006
    EXPECT_EQ(Money::fromInt(3).times(1e-300, away)->raw(), 0);
    // 18,750 / 12.5 = 1500; 1 / 3 = 0.3333; 1 / 0.00003 = 33,333.3333
    EXPECT_EQ(Money::fromInt(18750).dividedBy(12.5, even), Money::fromInt(1500));
    EXPECT_EQ(Money::fromInt(1).dividedBy(3.0, even)->raw(), 3333);
    EXPECT_EQ(Money::fromInt(1).dividedBy(3e-5, even)->raw(), 333333333);
    EXPECT_EQ(Money::fromInt(-1).dividedBy(-4.0, even)->raw(), 2500);

    // a x b / c rounds once: 500 x 2400 / 1000 = 1200; 1 x 2 / 3 = 0.6667; the signs combine.
    EXPECT_EQ(Money::fromInt(500).mulDiv(Money::fromInt(2400), Money::fromInt(1000), even), Money::fromInt(1200));
    EXPECT_EQ(Money::fromInt(1).mulDiv(Money::fromInt(2), Money::fromInt(3), even)->raw(), 6667);
    EXPECT_EQ(Money::fromInt(-1).mulDiv(Money::fromInt(2), Money::fromInt(-3), even)->raw(), 6667);
    EXPECT_EQ(Money::fromInt(-1).mulDiv(Money::fromInt(2), Money::fromInt(3), even)->raw(), -6667);
    // 0.0001 x 0.0001 / 0.0001 stays 0.0001, where a rounded product would give 0.
    EXPECT_EQ(raw(1).mulDiv(raw(1), raw(1), even)->raw(), 1);
    // -4777.45 x 100 / 7729.95 = -61.80441...
    EXPECT_EQ(raw(-47774500).mulDiv(Money::fromInt(100), raw(77299500), even)->raw(), -618044);
    EXPECT_FALSE(Money::fromInt(1).mulDiv(Money::fromInt(1), Money{}, even));
    EXPECT_FALSE(Max.mulDiv(Money::fromInt(2), Money::fromInt(1), even));
}

TEST(Money, TheEndsOfTheRangeAreRefusedNotOverflowed)
{
    const auto even = Rounding::HalfEven, away = Rounding::HalfAwayFromZero;
    // Rounding the largest value up to a whole number overflowed 64 bits.
    EXPECT_FALSE(Max.roundedTo(0, away).has_value());
    EXPECT_FALSE(Min.roundedTo(0, even).has_value());
    EXPECT_EQ(Max.roundedTo(2, away)->raw(), 9223372036854775800);   // .5807 -> .58
    EXPECT_EQ(Min.roundedTo(2, away)->raw(), -9223372036854775800);  // negating INT64_MIN was UB
    EXPECT_EQ(Min.roundedTo(4, away), Min);

    // Products and quotients beyond the range.
    EXPECT_FALSE(Max.times(Money::fromInt(2), even).has_value());
    EXPECT_FALSE(Min.times(Money::fromInt(1), even).has_value());  // its magnitude has no positive twin
    EXPECT_FALSE(Max.dividedBy(raw(1), even).has_value());
    EXPECT_FALSE(Max.times(1e300, even).has_value());
    EXPECT_FALSE(raw(1).dividedBy(1e-300, even).has_value());
    EXPECT_EQ(Max.times(Money::fromInt(1), even), Max);
    EXPECT_EQ(Max.dividedBy(-1.0, even), -Max);
    // Nothing to divide by, or nothing finite.
    EXPECT_FALSE(Max.dividedBy(Money{}, even).has_value());
    EXPECT_FALSE(Max.dividedBy(0.0, even).has_value());
    EXPECT_FALSE(Max.times(INFINITY, even).has_value());
    EXPECT_FALSE(Money{}.dividedBy(std::nan(""), even).has_value());

    // Decimal text: the range, however many digits or however large an exponent.
    EXPECT_EQ(Money::fromDecimal("9223372036854775807", -4, false, even), Max);
    EXPECT_EQ(Money::fromDecimal("9223372036854775807", -4, true, even), -Max);
    EXPECT_FALSE(Money::fromDecimal("9223372036854775808", -4, true, even).has_value());
    EXPECT_FALSE(Money::fromDecimal("1", 99999, false, even).has_value());
    EXPECT_EQ(Money::fromDecimal("1", -99999, false, away), Money{});
    EXPECT_EQ(Money::fromDecimal("0000", 99999, false, even), Money{});
    // Whole ten-thousandths come out exact on either side of 10^18, with leading zeros.
    EXPECT_EQ(Money::fromDecimal("12345", -2, false, even)->raw(), 1234500);
    EXPECT_EQ(Money::fromDecimal("0012345", -4, true, even)->raw(), -12345);
    EXPECT_EQ(Money::fromDecimal("999999999999999999", -4, false, even)->raw(), 999999999999999999);
    EXPECT_EQ(Money::fromDecimal("1", 13, false, even)->raw(), 100000000000000000);
    EXPECT_EQ(Money::fromDecimal("1", 14, false, even)->raw(), 1000000000000000000);
    EXPECT_EQ(Money::fromDecimal("123456789", 5, true, even)->raw(), -123456789000000000);
    EXPECT_EQ(Money::fromDecimal("123455", -5, false, even)->raw(), 12346);  // a rounding still rounds
    // 0.00005 followed by a far non-zero digit is above the half.
    const std::string aboveHalf = "5" + std::string(60, '0') + "1";
    EXPECT_EQ(Money::fromDecimal(aboveHalf, -66, false, even)->raw(), 1);
    EXPECT_EQ(Money::fromDecimal("5" + std::string(61, '0'), -66, false, even)->raw(), 0);

    // Sums saturate instead of wrapping; the negation of the smallest value is the largest.
    static_assert((Max + raw(1)) == Max);
    static_assert((Min - raw(1)) == Min);
    static_assert((Min + raw(-1)) == Min);
    static_assert((Max - raw(-1)) == Max);
    static_assert(-Min == Max);
    static_assert(Money::fromInt(INT64_MAX) == Max);
    static_assert(Money::fromInt(INT64_MIN / 2) == Min);
    Money total = Max;
    total += Max;
    EXPECT_EQ(total, Max);
    // The checked sum refuses where the operator saturates.
    static_assert(!Max.plus(raw(1)).has_value());
    static_assert(!Min.plus(raw(-1)).has_value());
    static_assert(*Max.plus(Min) == raw(-1));

    // Whole numbers of the ends always fit.
    EXPECT_EQ(Max.toWhole(Rounding::HalfEven), 922337203685478);
    EXPECT_EQ(Min.toWhole(Rounding::HalfEven), -922337203685478);
    EXPECT_EQ(raw(25000).toWhole(Rounding::HalfEven), 2);   // 2.5
    EXPECT_EQ(raw(-25000).toWhole(Rounding::HalfAwayFromZero), -3);
}

// A total taken in parts: each part to the cent, rounded once, and the parts add up to it.
// A close was once turned into money at four decimals and then rounded to the price list's
// three: 1.0684564 became 1.0685 and then 1.069. It is divided by its unit and rounded once,
// from the value as written.
TEST(Money, AValueReadFromOutsideIsRoundedOnceToThePlacesItKeeps)
{
    const auto away = Rounding::HalfAwayFromZero, even = Rounding::HalfEven;
    struct Case {
        double value, divisor;
        int decimals;
        Rounding rule;
        std::optional<std::int64_t> raw;  // ten-thousandths
    };
    const Case cases[] = {
        {1.0684564, 1, 3, away, 10680},      // 1.068|4564: down, where 1.0685 went up to 1.069
        {4.4724832, 1, 3, away, 44720},      // 4.472|4832: down, once 4.473
        {106.84564, 100, 3, away, 10680},    // cents: 1.0684564 dollars
        {0.00049999, 1, 3, away, 0},         // below half a thousandth, once 0.001
        {0.0005, 1, 3, away, 10},            // half a thousandth: away from zero
        {-1.0685, 1, 3, away, -10690},
        {1.0685, 1, 3, even, 10680},         // the same half to the even 8
        {1250, 100, 3, away, 125000},        // 12.50
        {1, 3, 3, away, 3330},               // 0.333|33..
        {2, 3, 4, even, 6667},               // 0.6666|66..
        {12.34565, 1, 4, even, 123456},      // four decimals as fromDouble
        {2.5, 1, 0, away, 30000},
        {2.5, 0, 3, away, std::nullopt},     // no unit to divide by
        {NAN, 1, 3, away, std::nullopt},
        {1e15, 1e-10, 3, away, std::nullopt},  // beyond the range
        {1e300, 1, 3, away, std::nullopt},
        {1e-300, 1, 3, away, 0},
    };
    for (const Case& c : cases) {
        const std::optional<Money> m = Money::fromDoubleRounded(c.value, c.divisor, c.decimals, c.rule);
        EXPECT_EQ(m ? std::optional<std::int64_t>(m->raw()) : std::nullopt, c.raw) << c.value << " / " << c.divisor;
    }
    // Digits of any length, the half told from more than a half however far down.
    EXPECT_EQ(Money::fromDecimalRounded("10684999999999999999999999999999999999999999", -43, false, 1, 3, away)->raw(),
              10680);
    EXPECT_EQ(Money::fromDecimalRounded("1068500000000000000000000000000000000000001", -42, false, 1, 3, even)->raw(),
              10690);
    EXPECT_EQ(Money::fromDecimalRounded("922337203685477580", -3, false, 1, 3, away)->raw(), INT64_MAX - 7);
    EXPECT_FALSE(Money::fromDecimalRounded("922337203685477581", -3, false, 1, 3, away).has_value());
    EXPECT_EQ(Money::fromDecimalRounded("5", 0, true, 100, 3, away)->raw(), -500);  // -0.05
    // The leading number of a text, as a price file writes it.
    EXPECT_EQ(ValMoneyRounded("1.068451", 1, 3, away)->raw(), 10680);   // once 1.0685, then 1.069
    EXPECT_EQ(ValMoneyRounded("106.84564", 100, 3, away)->raw(), 10680);
    EXPECT_EQ(ValMoneyRounded(" 1.0685e0x", 1, 3, away)->raw(), 10690);
    EXPECT_FALSE(ValMoneyRounded("n/a", 1, 3, away).has_value());
    EXPECT_FALSE(ValMoneyRounded("12", 0, 3, away).has_value());
}

TEST(Money, ShareOfATotalIsToTheCentAndThePartsMakeTheWhole)
{
    const auto m = [](const char* t) { return ValMoney(QString::fromLatin1(t)); };
    const struct {
        const char *total, *through, *whole, *share;
    } cases[] = {
        {"1000", "1", "3", "333.33"},    // 333.333...
        {"1000", "2", "3", "666.67"},    // 666.666...
        {"1000", "3", "3", "1000"},      // all of it: the total itself
        {"1000.0005", "3", "3", "1000.0005"},
        {"0.05", "1", "2", "0.03"},      // 0.025: a half goes away from zero
        {"-0.05", "1", "2", "-0.03"},
        {"20726.62", "5", "10", "10363.31"},
        {"100", "0", "3", "0"},
        {"100", "4", "3", "100"},        // more than the whole: the whole
        {"100", "1", "0", "100"},        // nothing to share over
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShareOfTotal(m(c.total), m(c.through), m(c.whole)), m(c.share))
            << c.total << " x " << c.through << "/" << c.whole;
}
