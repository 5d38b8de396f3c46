#include "core/Format.h"
#include <gtest/gtest.h>

using namespace vemo;

namespace {
struct Case {
    double value;
    const char* pattern;
    const char* expected;
};
} // namespace

// The patterns the windows and reports use, with the texts they must give.
TEST(Format, PatternTable)
{
    const Case cases[] = {
        // Two decimals, no digit before the point below 1, minus sign for negatives.
        {0.5, "########.00", ".50"},
        {0, "########.00", ".00"},
        {-12.5, "########.00", "-12.50"},
        {1234.567, "########.00", "1234.57"},
        {123456789012.0, "########.00", "123456789012.00"},  // more digits than placeholders
        // Negative section in brackets, trailing blank keeps positives aligned.
        {12.5, "########.00 ;(########.00)", "12.50 "},
        {-12.5, "########.00 ;(########.00)", "(12.50)"},
        {0, "########.00 ;(########.00)", ".00 "},
        // Percentages already multiplied by 100.
        {12.5, "###0.00\\% ;(###0.00\\%)", "12.50% "},
        {-12.5, "###0.00\\% ;(###0.00\\%)", "(12.50%)"},
        {-12.5, "###0.00\\%", "-12.50%"},
        {0.25, "###0.00\\%", "0.25%"},
        {12, "####\\% ;(####\\%)", "12% "},
        {7.25, "####.0\\%", "7.3%"},
        // An unescaped % multiplies by 100.
        {0.125, "0.0%", "12.5%"},
        // Thousands separators.
        {1234567.5, "#,###,###.0000 ;(#,###,###.0000)", "1,234,567.5000 "},
        {-1234.5, "#,###,###.0000 ;(#,###,###.0000)", "(1,234.5000)"},
        {0.5, "#,###,###.0000 ;(#,###,###.0000)", ".5000 "},
        {1234.5, "#,##0.00#", "1,234.50"},
        {0, "#,##0.00#", "0.00"},
        {999.9996, "#,##0.00#", "1,000.00"},
        // Optional third decimal.
        {0.5, "#######.00#", ".50"},
        {2.1, "#######.00#", "2.10"},
        {1.2345, "#######.00#", "1.235"},
        {1.2344, "#######.00#", "1.234"},
        // Leading zeros and literal prefixes.
        {7, "000", "007"},
        {12, "000", "012"},
        {5, "00", "05"},
        {0.5, "$##0.00", "$0.50"},
        {0.5, "###0.00", "0.50"},
        {123.45, "##0.0", "123.5"},
        {0.04, "#0.0", "0.0"},
        // Quantities.
        {1500, "#########", "1500"},
        {0, "#########", ""},
        {0, "#####0.####", "0."},
        {-3, "#####0.####", "-3."},
        {1234.56789, "#####0.####", "1234.5679"},
        // Price formats.
        {0.5, "########.0000", ".5000"},
        {0.5, "######0.00##", "0.50"},
        {1.23456, "######0.00##", "1.2346"},
        {1.23456, "########.00###", "1.23456"},
        {1.5, "0.00#", "1.50"},
        {-0.055, "######.0# ;(######.0#)", "(.06)"},
        // Three sections and quoted literals.
        {0, "0.00;(0.00);\"nil\"", "nil"},
        {-1, "0.00;(0.00);\"nil\"", "(1.00)"},
        {5, "\"$\"0", "$5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.expected))
            << c.value << " in " << c.pattern;
}

// Halves go away from zero on the decimal digits of the value, not on its binary form.
TEST(Format, RoundsHalvesAwayFromZeroOnDecimalDigits)
{
    EXPECT_EQ(FormatNumber(2.675, "0.00"), "2.68");  // binary 2.67499999...
    EXPECT_EQ(FormatNumber(1.005, "0.00"), "1.01");
    EXPECT_EQ(FormatNumber(0.125, "0.00"), "0.13");
    EXPECT_EQ(FormatNumber(-2.5, "0"), "-3");
    EXPECT_EQ(FormatNumber(2.5, "0"), "3");
    EXPECT_EQ(FormatNumber(9.995, "0.00"), "10.00");
    EXPECT_EQ(FormatNumber(0.1 + 0.2, "0.###############"), "0.3");
    // Short decimals, long ones, large and tiny values: each on its 15 significant digits.
    EXPECT_EQ(FormatNumber(9999999.995, "########.00"), "10000000.00");
    EXPECT_EQ(FormatNumber(123456789.125, "#,##0.00"), "123,456,789.13");
    EXPECT_EQ(FormatNumber(1.0 / 3, "0.000"), "0.333");
    EXPECT_EQ(FormatNumber(2.0 / 3, "#.##############"), ".66666666666667");
    EXPECT_EQ(FormatNumber(1e-9, "0.00########"), "0.000000001");
    EXPECT_EQ(FormatNumber(0.00000000449, "0.00########"), "0.0000000045");
    EXPECT_EQ(FormatNumber(1.5e20, "#,##0"), "150,000,000,000,000,000,000");
    EXPECT_EQ(FormatNumber(double(12.345f), "######0.00##"), "12.345");  // a single's double
}

TEST(Format, MoneyIsFormattedExactly)
{
    const Money max = Money::fromRaw(INT64_MAX);  // 922,337,203,685,477.5807
    EXPECT_EQ(FormatMoney(max, "#,##0.00"), "922,337,203,685,477.58");
    EXPECT_EQ(FormatMoney(max, "0.0000"), "922337203685477.5807");
    EXPECT_EQ(FormatMoney(Money::fromRaw(-INT64_MAX), "########.00 ;(########.00)"),
              "(922337203685477.58)");
    EXPECT_EQ(FormatMoney(Money::fromRaw(-50), "0.00"), "-0.01");       // -0.005
    EXPECT_EQ(FormatMoney(Money::fromRaw(12345), "#######.00#"), "1.235");  // 1.2345
    EXPECT_EQ(FormatMoney(Money::fromRaw(5000), "########.00"), ".50");
    EXPECT_EQ(FormatMoney(Money{}, "#####0.####"), "0.");
    EXPECT_EQ(FormatMoney(Money::fromRaw(123450000), "#,###,###.0000 ;(#,###,###.0000)"),
              "12,345.0000 ");
}

TEST(Format, EmptyPatternAndNumberTexts)
{
    EXPECT_EQ(FormatNumber(12.5, ""), "12.5");
    EXPECT_EQ(GeneralNumber(0.1 + 0.2), "0.3");
    EXPECT_EQ(GeneralNumber(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(GeneralNumber(-0.25), "-0.25");
    EXPECT_EQ(GeneralNumber(1e20), "1E+20");
    EXPECT_EQ(GeneralNumber(123456789012345.0), "123456789012345");
    EXPECT_EQ(GeneralNumber(Money::fromRaw(-12345)), "-1.2345");
    // The number-to-text conversion keeps a sign position and drops the zero before the point.
    EXPECT_EQ(StrNumber(7.0), " 7");
    EXPECT_EQ(StrNumber(0.0), " 0");
    EXPECT_EQ(StrNumber(0.5), " .5");
    EXPECT_EQ(StrNumber(-12.5), "-12.5");
    EXPECT_EQ(StrNumber(Money::fromInt(50)), " 50");
    // Text in a pattern: numbers are formatted, other text is left alone.
    EXPECT_EQ(FormatText("60", "000"), "060");
    EXPECT_EQ(FormatText("Mining", "000"), "Mining");
}

TEST(Format, PriceFormatsFollowTheFiveDecimalSwitch)
{
    const PriceFormats four = SetPriceFormats(false);
    EXPECT_EQ(four.PriceFmt1, "########.0000");
    EXPECT_EQ(four.PriceFmt2, "#######.00##");
    EXPECT_EQ(four.PriceFmt3, "######0.00##");
    EXPECT_EQ(four.PriceFmt4, "########.00###");
    EXPECT_EQ(four.PriceFmtNeg, "########.0000 ;(########.0000)");
    const PriceFormats five = SetPriceFormats(true);
    EXPECT_EQ(five.PriceFmt1, "########.00000");
    EXPECT_EQ(five.PriceFmt2, "#######.00###");
    EXPECT_EQ(five.PriceFmt3, "######0.00###");
    EXPECT_EQ(five.PriceFmt4, "########.00####");
    EXPECT_EQ(five.PriceFmtNeg, "########.00000 ;(########.00000)");
    EXPECT_EQ(FormatNumber(-0.5, four.PriceFmtNeg), "(.5000)");
    EXPECT_EQ(FormatNumber(0.123456, five.PriceFmt2), ".12346");
}

TEST(Format, LeadingNumberReader)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12x", 12},     {"abc", 0},       {"", 0},          {"   -3.5e2z", -350},
        {"1,000", 1},    {".5", 0.5},      {"+7", 7},        {"12.3.4", 12.3},
        {"1e", 1},       {"1D2", 100},     {"(12.50)", 0},   {"20040930", 20040930},
        {"  unknown", 0}, {"5%", 5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(c.text)), c.value) << c.text;

    bool overflow = false;
    EXPECT_EQ(Val("1e999", &overflow), 0);
    EXPECT_TRUE(overflow);
    EXPECT_EQ(Val("1e-999", &overflow), 0);
    EXPECT_FALSE(overflow);
    EXPECT_TRUE(HasLeadingNumber(" 3 apples"));
    EXPECT_FALSE(HasLeadingNumber("unknown"));
}

TEST(Format, MoneyReaderIsExactAndRoundsHalvesToEven)
{
    EXPECT_EQ(ValMoney("1234.5678").raw(), 12345678);
    EXPECT_EQ(ValMoney("1.23455").raw(), 12346);   // half, odd digit before: up
    EXPECT_EQ(ValMoney("1.23445").raw(), 12344);   // half, even digit before: stays
    EXPECT_EQ(ValMoney("1.234451").raw(), 12345);  // above half
    EXPECT_EQ(ValMoney("-0.00005").raw(), 0);
    EXPECT_EQ(ValMoney("-0.00015").raw(), -2);
    EXPECT_EQ(ValMoney("12.5x").raw(), 125000);
    EXPECT_EQ(ValMoney("1.5e3").raw(), 15000000);
    EXPECT_EQ(ValMoney("(12.50)").raw(), 0);
    EXPECT_EQ(ValMoney("922337203685477.5807").raw(), INT64_MAX);
    bool overflow = false;
    EXPECT_EQ(ValMoney("922337203685477.5808", &overflow).raw(), 0);
    EXPECT_TRUE(overflow);
    EXPECT_EQ(ValMoney("1e30", &overflow).raw(), 0);
    EXPECT_TRUE(overflow);
}

TEST(Format, NumericTextAndConversions)
{
    for (const char* t : {"12.5", "-3", " 1e5 ", ".5", "+2.", "1.5E-3"})
        EXPECT_TRUE(IsNumericText(t)) << t;
    for (const char* t : {"", "  ", "12x", "1,000", "abc", "-", ".", "1e", "$5"})
        EXPECT_FALSE(IsNumericText(t)) << t;

    EXPECT_EQ(CInt(2.5), 2);
    EXPECT_EQ(CInt(3.5), 4);
    EXPECT_EQ(CInt(-2.5), -2);
    EXPECT_EQ(CInt(32767.4), 32767);
    EXPECT_FALSE(CInt(32767.5).has_value());
    EXPECT_EQ(CLng(2147483646.5), 2147483646);
    EXPECT_FALSE(CLng(2147483647.5).has_value());
    EXPECT_FALSE(CLng(std::nan("")).has_value());
}

TEST(Format, TheMostNegativeMoneyIsWrittenWithoutNegatingIt)
{
    // Any record can hold INT64_MIN; its text must not negate it (that overflows).
    const Money min = Money::fromRaw(INT64_MIN);  // -922,337,203,685,477.5808
    EXPECT_EQ(GeneralNumber(min), "-922337203685477.5808");
    EXPECT_EQ(StrNumber(min), "-922337203685477.5808");
    EXPECT_EQ(FormatMoney(min, "#,##0.00"), "-922,337,203,685,477.58");
    EXPECT_EQ(FormatMoney(min, "0"), "-922337203685478");
    EXPECT_EQ(FormatMoney(min, "########.00 ;(########.00)"), "(922337203685477.58)");
    EXPECT_EQ(FormatMoney(Money::fromRaw(INT64_MAX), "0"), "922337203685478");
}

// The general number of money is written from its whole numbers: it must read as the same
// value's double does, with and without the leading zero, and the same into a Latin-1 buffer.
TEST(Format, GeneralMoneyMatchesTheDoubleForm)
{
    const qint64 raws[] = {0, 1, 10, 49, 5000, 9999, 10000, 12345, 1000000, 1234567890123, -1, -5000, -12345, -10000};
    for (qint64 raw : raws) {
        const Money m = Money::fromRaw(raw);
        EXPECT_EQ(GeneralNumber(m), GeneralNumber(m.toDouble())) << raw;
        EXPECT_EQ(StrNumber(m), StrNumber(m.toDouble())) << raw;
        char latin1[32];
        const int n = FormatMoneyLatin1(m, QString(), latin1, int(sizeof latin1));
        ASSERT_GE(n, 0) << raw;
        EXPECT_EQ(QString::fromLatin1(latin1, n), GeneralNumber(m)) << raw;
        EXPECT_EQ(FormatMoneyLatin1(m, QString(), latin1, 2), GeneralNumber(m).size() <= 2 ? GeneralNumber(m).size() : -1);
    }
}

// Money is formatted in whole numbers, doubles on decimal digits: for every value a double
// holds to the cent both must write the same text, whatever the pattern.
TEST(Format, MoneyAndNumberAgreeOnEveryPattern)
{
    const char* patterns[] = {"########.00 ;(########.00)", "#,##0.00", "#,##0.00;(#,##0.00);\"nil\"", "0.0%",
                              "#0", "0.000000", "#.##", "######0.00##", "0.00%;-0.00%", "\"$\"#,##0", "00000.0"};
    const qint64 raws[] = {0, 1, 49, 50, 4999, 5000, 5001, 9999, 10000, 99995, 99994, 123456789, -1, -50, -5000,
                           -123456789, 999999995000, 1234567890123, -999950000, 2500, 15000, 4444, 5555};
    for (const char* p : patterns)
        for (qint64 raw : raws) {
            const Money m = Money::fromRaw(raw);
            const QString pattern = QString::fromLatin1(p);
            EXPECT_EQ(FormatMoney(m, pattern), FormatNumber(m.toDouble(), pattern)) << p << " " << raw;
            char latin1[64];
            const int n = FormatMoneyLatin1(m, pattern, latin1, int(sizeof latin1));
            ASSERT_GE(n, 0) << p << " " << raw;
            EXPECT_EQ(QString::fromLatin1(latin1, n), FormatMoney(m, pattern)) << p << " " << raw;
        }
}
