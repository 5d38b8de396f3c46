#include "core/Dates.h"
#include <gtest/gtest.h>

using namespace vemo;

TEST(Dates, PositionalConversionsCheckNothing)
{
    EXPECT_EQ(DateYmdToDmy("19990930"), "30/09/1999");
    EXPECT_EQ(DateYmdToDmy(""), "//");
    EXPECT_EQ(DateYmdToDmy("2004"), "04//2004");
    EXPECT_EQ(DateYmdToDmy("        "), "  /  /    ");
    EXPECT_EQ(DateDmyToYmd("30/09/1999"), "19990930");
    EXPECT_EQ(DateDmyToYmd(""), "");
    EXPECT_EQ(DateDmyToYmd("5/7/04"), "7/04/05/");
}

TEST(Dates, TypedDatesAreCheckedAndGetTheirCentury)
{
    const struct {
        const char* text;
        const char* ymd;  // nullptr: refused
    } cases[] = {
        {"2/10/95", "19951002"},   {"02-10-1993", "19931002"}, {"30/6/29", "20290630"},
        {"31/3/30", "19300331"},   {" 1/7/04 ", "20040701"},   {"29/2/2004", "20040229"},
        {"29/2/2003", nullptr},    {"31/4/04", nullptr},       {"0/1/04", nullptr},
        {"1/13/04", nullptr},      {"1/7", nullptr},           {"", nullptr},
        {"1/7/004", nullptr},      {"a/b/cc", nullptr},        {"1.7.04", nullptr},
    };
    for (const auto& c : cases) {
        const auto ymd = TypedDateToYmd(QString::fromLatin1(c.text));
        if (c.ymd)
            EXPECT_EQ(ymd.value_or("refused"), QString::fromLatin1(c.ymd)) << c.text;
        else
            EXPECT_FALSE(ymd.has_value()) << c.text;
    }
}

TEST(Dates, RecordDatesAndDisplayForms)
{
    EXPECT_EQ(DateFromYmd("20040229"), QDate(2004, 2, 29));
    EXPECT_FALSE(DateFromYmd("20030229").has_value());
    EXPECT_FALSE(DateFromYmd(BlankDate).has_value());
    EXPECT_FALSE(DateFromYmd("2004022").has_value());
    EXPECT_EQ(YmdFromDate(QDate(1999, 9, 3)), "19990903");
    EXPECT_EQ(YmdFromDate(QDate()), BlankDate);

    // A blank date stays blank, never slashes.
    EXPECT_EQ(YmdToDisplay(BlankDate), "          ");
    EXPECT_EQ(YmdToDisplay(""), "");
    EXPECT_EQ(YmdToDisplay("19990930"), "30/09/1999");
    EXPECT_EQ(YmdToShortDisplay("20040701"), "1/7/04");
    EXPECT_EQ(YmdToShortDisplay(BlankDate), BlankDate);

    EXPECT_EQ(FormatDmy(QDate(2004, 7, 1)), "01/07/2004");
    EXPECT_EQ(FormatShortDmy(QDate(2000, 12, 31)), "31/12/00");
    EXPECT_EQ(FormatDdMmmYy(QDate(2004, 1, 5)), "05Jan04");
    EXPECT_EQ(FormatMediumDate(QDate(1997, 4, 1)), "01-Apr-97");
}

// The short form reports show on every row: day and month without leading zeros, the year in
// two digits; a record date that is no real date falls back to its digits as they stand.
TEST(Dates, ShortDisplayOfRecordDates)
{
    const struct {
        const char* ymd;
        const char* shown;
    } cases[] = {
        {"20030815", "15/8/03"}, {"19991005", "5/10/99"}, {"20001231", "31/12/00"},
        {"20090101", "1/1/09"},  {"00010203", "3/2/01"},  {"20030230", "30/02/2003"},
        {"2003081", "81/08/2003"}, {"2003O815", "15/O8/2003"}, {"", ""},
        {"        ", "        "}, {" \t", "        "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(YmdToShortDisplay(QString::fromLatin1(c.ymd)), QString::fromLatin1(c.shown)) << c.ymd;
    EXPECT_EQ(FormatShortDmy(QDate(-5, 3, 4)), "4/3/-5");
}

TEST(Dates, FormattingAnInvalidDateDoesNotReadBeforeTheMonthTable)
{
    // An invalid date has month 0, which indexed the month names at -1.
    for (const QDate& d : {QDate(), QDate(2004, 13, 1), QDate(2003, 2, 29)}) {
        EXPECT_EQ(FormatDdMmmYy(d), "");
        EXPECT_EQ(FormatMediumDate(d), "");
        EXPECT_EQ(FormatDmy(d), "");
        EXPECT_EQ(FormatShortDmy(d), "");
    }
}

TEST(Dates, PriceListNames)
{
    EXPECT_EQ(ParseDdMmmYy("05JAN04.mv"), QDate(2004, 1, 5));
    EXPECT_EQ(ParseDdMmmYy("01Apr97"), QDate(1997, 4, 1));
    EXPECT_FALSE(ParseDdMmmYy("31Feb04").has_value());
    EXPECT_FALSE(ParseDdMmmYy("05XYZ04").has_value());
    EXPECT_FALSE(ParseDdMmmYy("static.mv").has_value());
    EXPECT_EQ(MonthFromAbbrev("dec"), 12);
    EXPECT_EQ(MonthFromAbbrev("Dez"), 0);
}

// The short display and the yyyymmdd form are written by hand for speed: every day of two
// centuries and the days that do not exist must come out as the calendar gives them.
TEST(Dates, HandWrittenFormsAgreeWithTheCalendar)
{
    for (QDate d(1899, 1, 1); d <= QDate(2101, 12, 31); d = d.addDays(1)) {
        const QString ymd = YmdFromDate(d);
        ASSERT_EQ(ymd, d.toString(QStringLiteral("yyyyMMdd"))) << ymd.toStdString();
        ASSERT_EQ(YmdToShortDisplay(ymd), FormatShortDmy(d)) << ymd.toStdString();
    }
    for (const char* bad : {"19000229", "20010229", "20001301", "20000100", "20000431", "00000101", "2000010A"}) {
        const QString ymd = QString::fromLatin1(bad);
        EXPECT_FALSE(DateFromYmd(ymd).has_value()) << bad;
        EXPECT_EQ(YmdToShortDisplay(ymd), DateYmdToDmy(ymd)) << bad;
    }
    EXPECT_EQ(YmdToShortDisplay("20000229"), "29/2/00");
}
