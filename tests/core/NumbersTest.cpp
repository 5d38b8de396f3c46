#include "core/Numbers.h"
#include "support/ScriptedPrompter.h"
#include <gtest/gtest.h>

using namespace vemo;

TEST(Numbers, FormatUnits)
{
    EXPECT_EQ(FormatUnits(Money::fromInt(1500)), "1500");
    EXPECT_EQ(FormatUnits(Money::fromRaw(25000)), "2.5");
    EXPECT_EQ(FormatUnits(Money{}), "0.");
    EXPECT_EQ(FormatUnits(Money::fromInt(-3)), "-3.");
    EXPECT_EQ(FormatUnits(1234.56789), "1234.5679");
    EXPECT_EQ(FormatUnits(1500.00004), "1500");
    EXPECT_EQ(FormatUnits(0.00004), "");  // whole at four decimals: "#########" of 0
    EXPECT_EQ(FormatUnits(QString("2.5 units")), "2.5");
    EXPECT_EQ(FormatUnits(QString("abc")), "0.");
    // Past the range of a 32-bit whole number.
    EXPECT_EQ(FormatUnits(Money::fromInt(3000000000LL)), "3000000000");
    EXPECT_EQ(FormatUnits(2147483647.5), "2147483647.5");
    EXPECT_EQ(FormatUnits(5e12), "5000000000000");
}

TEST(Numbers, IsValidNumber)
{
    for (const char* ok : {"", "   ", "12.5", "-3", " 1e5 "}) {
        ScriptedPrompter p;
        EXPECT_TRUE(IsValidNumber(p, ok)) << ok;
        EXPECT_TRUE(p.shown.isEmpty()) << ok;
    }
    for (const char* bad : {"12x", "abc", "1,000", "1e999"}) {
        ScriptedPrompter p;
        EXPECT_FALSE(IsValidNumber(p, bad)) << bad;
        ASSERT_EQ(p.shown.size(), 2) << bad;
        EXPECT_EQ(p.shown[0].kind, PromptRecord::Beep);
        EXPECT_EQ(p.shown[1].text, " Data must be numeric ");
        EXPECT_EQ(p.shown[1].title, " Data Input ");
        EXPECT_EQ(p.shown[1].buttons, MsgButtons::Ok);
    }
}

TEST(Numbers, CopyCurrencyKeepsAllBits)
{
    static_assert(CopyCurrency(Money::fromRaw(INT64_MIN)).raw() == INT64_MIN);
    EXPECT_EQ(CopyCurrency(Money::fromRaw(-123456789)).raw(), -123456789);
}
