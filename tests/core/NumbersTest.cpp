#include "core/Numbers.h"
#include "core/Format.h"
#include "support/ScriptedPrompter.h"
#include <gtest/gtest.h>

using namespace vemo;

namespace {
// The check refuses the text with a beep and the message, OK button only.
void expectRefused(const char* text, const char* message)
{
    ScriptedPrompter p;
    EXPECT_FALSE(IsValidNumber(p, text)) << text;
    ASSERT_EQ(p.shown.size(), 2) << text;
    EXPECT_EQ(p.shown[0].kind, PromptRecord::Beep);
    EXPECT_EQ(p.shown[1].text, message);
    EXPECT_EQ(p.shown[1].title, " Data Input ");
    EXPECT_EQ(p.shown[1].buttons, MsgButtons::Ok);
}
} // namespace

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
    for (const char* bad : {"12x", "abc", "1,000", "1e999"})
        expectRefused(bad, " Data must be numeric ");
}

TEST(Numbers, ANumberAfterAUnicodeBlankIsCheckedAndReadAlike)
{
    // A pasted no-break space or vertical tab before "8" passed the check and was read as 0.
    for (const char16_t blank : {u'\u00A0', u'\v', u'\f', u'\u2003', u'\u202F', u'\u3000'}) {
        const QString text = QString(QChar(blank)) + "8" + QChar(blank);
        ScriptedPrompter p;
        EXPECT_TRUE(IsValidNumber(p, text)) << int(blank);
        EXPECT_EQ(Val(text), 8) << int(blank);
        EXPECT_EQ(ValMoney(text), Money::fromInt(8)) << int(blank);
        EXPECT_EQ(FormatUnits(text), "8") << int(blank);
        EXPECT_TRUE(IsValidNumber(p, QString(QChar(blank))));  // blank only
        EXPECT_TRUE(p.shown.isEmpty());
    }
    // Not a blank (a zero-width space): refused by the check, and not read as a number.
    const QString zeroWidth = QString(QChar(u'\u200B')) + "8";
    ScriptedPrompter p;
    EXPECT_FALSE(IsValidNumber(p, zeroWidth));
    EXPECT_FALSE(HasLeadingNumber(zeroWidth));
}

TEST(Numbers, ANumberBeyondTheMoneyRangeIsRefusedNotStoredAsZero)
{
    // It passed the check and was then read as 0 where it became money.
    ScriptedPrompter p;
    EXPECT_TRUE(IsValidNumber(p, "922337203685477.5807"));
    EXPECT_TRUE(IsValidNumber(p, "-922337203685477.5807"));
    EXPECT_TRUE(p.shown.isEmpty());
    for (const char* big : {"922337203685477.5808", "1e15", "-1e20"})
        expectRefused(big, "The number is too large");
}

// A units total once showed "0." (the bare point FormatUnits leaves on 0 and whole negatives).
TEST(Numbers, FormatUnitsTotal)
{
    EXPECT_EQ(FormatUnitsTotal(Money{}), "0");
    EXPECT_EQ(FormatUnitsTotal(Money::fromInt(-3)), "-3");
    EXPECT_EQ(FormatUnitsTotal(Money::fromInt(1500)), "1500");
    EXPECT_EQ(FormatUnitsTotal(Money::fromRaw(-25000)), "-2.5");
}
