// The market-value update's rules: the source preselected, the particular date and the
// price date of typed prices.
#include "marketvalues/PriceUpdate.h"
#include "support/QStringPrint.h"
#include <gtest/gtest.h>

using namespace vemo;

TEST(PriceUpdate, PreselectedSource)
{
    auto all = [](int) { return true; };
    auto keyboardOnly = [](int) { return false; };
    const struct { const char* stored; bool charting, tervane; int want; } cases[] = {
        {"1", true, true, 2},  // a stored 1 selects the keyboard
        {"2", true, true, 2},
        {"3", false, false, 3},  // even when its option is disabled
        {"4", false, false, 4},
        {"5", false, false, 5},
        {"8", false, false, 8},
        {"", true, true, 3},
        {"0", false, true, 5},
        {"", false, false, 2},
        {"7", true, true, 2},   // no such source
        {"x", false, false, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreselectedSource(c.stored, c.charting, c.tervane, all), c.want) << c.stored;
    // A source whose reader is not there is never preselected.
    for (const char* stored : {"1", "3", "4", "5", "8", ""})
        EXPECT_EQ(PreselectedSource(stored, false, false, keyboardOnly), 2) << stored;
    EXPECT_STREQ(PriceSourceOf(8)->code, "MET");
    EXPECT_EQ(PriceSourceOf(6), nullptr);
}

TEST(PriceUpdate, ParticularDate)
{
    using V = ParticularDate::Verdict;
    for (const char* ok : {"2/10/93", "02/10/93", "2-10-93", "9/1/2004"})
        EXPECT_EQ(CheckParticularDate(ok).verdict, V::Passed) << ok;
    EXPECT_EQ(CheckParticularDate("5/7/04").ymd, "20040705");
    EXPECT_EQ(CheckParticularDate("02/10/93").ymd, "19931002");
    for (const char* bad : {"0/5/04", "32/1/04", "123/4/5", "1/2/3/4", "1/2", "/5/04", "31/2/04", "a/b/c"})
        EXPECT_EQ(CheckParticularDate(bad).verdict, V::BadFormat) << bad;
    for (const char* blank : {"", "   "})
        EXPECT_EQ(CheckParticularDate(blank).verdict, V::Empty) << blank;
}

TEST(PriceUpdate, PriceDateOfTypedPrices)
{
    QString msg;
    EXPECT_EQ(CheckPriceDate("4/1/04", &msg), QDate(2004, 1, 4));
    EXPECT_EQ(CheckPriceDate(" 22-10-1999 ", &msg), QDate(1999, 10, 22));
    EXPECT_FALSE(CheckPriceDate("", &msg));
    EXPECT_EQ(msg, " Date must be entered");
    for (const char* bad : {"4/1", "4/1/04/1", "31/2/04", "x/y/z"}) {
        msg.clear();
        EXPECT_FALSE(CheckPriceDate(bad, &msg)) << bad;
        EXPECT_EQ(msg, " Use  /   or  -  to separate day/month/year\n eg.  2/10/93") << bad;
    }
}
