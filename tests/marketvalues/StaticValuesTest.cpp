// The fixed values list StaticMV.dat: the look-up of the update, and the grid of its window.
#include "marketvalues/StaticValues.h"
#include "core/Sheet.h"
#include "core/Format.h"
#include "support/TempDir.h"
#include "support/QStringPrint.h"
#include <gtest/gtest.h>
#include <QDir>

using namespace vemo;

namespace {
Money fixedMoney(const char* text) { return ValMoney(QString::fromLatin1(text)); }

QStringList fixedRows(const Sheet& s)
{
    QStringList out;
    for (int r = 1; r <= s.maxRow(); ++r)
        out << s.textRC(r, 1) + QLatin1Char('|') + s.textRC(r, 2);
    return out;
}
} // namespace

TEST(StaticValues, TheFirstLineOfACodeGivesItsValue)
{
    TestFolder t;
    const QString data = t.path() + "/";
    EXPECT_EQ(GetStaticMarketValue(data, "ABC"), Money());  // no file yet
    t.write("StaticMV.dat", "abc,1.20\r\nABC,9\r\ngarbage\r\nX,1,2\r\nDEF,x\r\n\r\nGHI,0\r\n");
    EXPECT_EQ(GetStaticMarketValue(data, " abc "), fixedMoney("1.20"));
    EXPECT_EQ(GetStaticMarketValue(data, "def"), Money());
    EXPECT_EQ(GetStaticMarketValue(data, "GHI"), Money());
    EXPECT_EQ(GetStaticMarketValue(data, "  "), Money());
    EXPECT_EQ(GetStaticMarketValue(data, "X"), Money());
}

// A fixed value that could not be used once dropped out of the update without a word: each is
// named, for the update to tell.
TEST(StaticValues, WhatCannotBeUsedIsNamedForTheUpdateToTell)
{
    TestFolder t;
    const QString data = t.path() + "/";
    const QString file = QDir::toNativeSeparators(t.path() + "/StaticMV.dat");
    t.write("StaticMV.dat", "abc,1.20\r\ngarbage\r\nX,1,2\r\nDEF,x\r\nGHI,\r\nJKL,0\r\nBIG,1e30\r\n");
    QStringList unusable;
    const CodeValues v = ReadStaticValues(data, &unusable);
    EXPECT_EQ(v.value("ABC"), fixedMoney("1.20"));
    EXPECT_EQ(unusable, QStringList({
        "A line of " + file + " that begins \"garbage\" is not one code and one amount: it gives no fixed value in this "
        "update.",
        "A line of " + file + " that begins \"X\" is not one code and one amount: it gives no fixed value in this update.",
        "The fixed value of DEF in " + file + " is \"x\", which is no number: DEF has no fixed value in this update.",
        "The fixed value of GHI in " + file + " is blank: GHI has no fixed value in this update.",
        // JKL's 0 is a value; BIG's, once told as no number, is one too large.
        "The fixed value of BIG in " + file + " is 1e30, which is too large for an amount: BIG has no fixed value in "
        "this update."}));
}

TEST(StaticValues, LoadAndSaveKeepTheRowsAsTheGridHoldsThem)
{
    TestFolder t;
    const QString data = t.path() + "/";
    Sheet s;
    SetUpStaticSheet(s);
    ASSERT_FALSE(LoadStaticValues(data, s));  // a missing file: one empty row
    EXPECT_EQ(fixedRows(s), QStringList({"|"}));

    t.write("StaticMV.dat", "abc,1.23456\r\nBHP,1234.5\r\nrubbish line\r\nZZZ,abc\r\nNIL,0\r\n");
    QStringList unshown;
    ASSERT_FALSE(LoadStaticValues(data, s, &unshown));
    EXPECT_EQ(fixedRows(s), QStringList({"ABC|1.235", "BHP|1,234.50", "NIL|0.00", "|"}));
    EXPECT_EQ(s.colText(1), "Code");
    EXPECT_EQ(s.colText(2), "Amount");
    EXPECT_EQ(s.style(2, 2).hAlign, HAlign::Right);
    EXPECT_EQ(unshown, QStringList({"rubbish line", "ZZZ,abc"}));

    // The lines the grid cannot show were once dropped by the save: they follow the rows as they were.
    ASSERT_FALSE(SaveStaticValues(data, s, unshown));
    EXPECT_EQ(t.read("StaticMV.dat"), "ABC,1.235\r\nBHP,1234.50\r\nNIL,.00\r\nrubbish line\r\nZZZ,abc\r\n");

    // A row without a code or an amount is left out; a code typed in small letters is saved in capitals.
    s.clearCell(2, 2);
    s.setText(4, 1, "new");
    SetStaticAmount(s, 4, fixedMoney("2"));
    s.setText(5, 1, "NOAMOUNT");
    ASSERT_FALSE(SaveStaticValues(data, s));
    EXPECT_EQ(t.read("StaticMV.dat"), "ABC,1.235\r\nNIL,.00\r\nNEW,2.00\r\n");
}

// Each line the grid cannot show, as the file holds it: it was once left out of the grid and
// then out of the file by the next save, without a word.
TEST(StaticValues, EveryLineTheGridCannotShowIsKeptAsTheFileHoldsIt)
{
    TestFolder t;
    const QString data = t.path() + "/";
    t.write("StaticMV.dat", "ABC,1\r\n  \r\nX,1,2\r\n\"Q\",3\r\nDEF,\r\n,5\r\nGHI,12abc\r\nBIG,1e30\r\nlone\r\n");
    Sheet s;
    SetUpStaticSheet(s);
    QStringList unshown;
    ASSERT_FALSE(LoadStaticValues(data, s, &unshown));
    EXPECT_EQ(fixedRows(s), QStringList({"ABC|1.00", "|"}));
    // A blank line holds nothing to keep.
    EXPECT_EQ(unshown, QStringList({"X,1,2", "\"Q\",3", "DEF,", ",5", "GHI,12abc", "BIG,1e30", "lone"}));
    ASSERT_FALSE(SaveStaticValues(data, s, unshown));
    EXPECT_EQ(t.read("StaticMV.dat"), "ABC,1.00\r\nX,1,2\r\n\"Q\",3\r\nDEF,\r\n,5\r\nGHI,12abc\r\nBIG,1e30\r\nlone\r\n");
}

TEST(StaticValues, TypedAmounts)
{
    EXPECT_EQ(TypedStaticAmount("1.23456"), fixedMoney("1.235"));
    EXPECT_EQ(TypedStaticAmount(" 0 "), Money());
    EXPECT_EQ(TypedStaticAmount("abc"), std::nullopt);
    EXPECT_EQ(TypedStaticAmount("1e30"), std::nullopt);  // does not fit
    Sheet s;
    SetStaticAmount(s, 1, fixedMoney("1.235"));
    EXPECT_EQ(s.textRC(1, 2), "1.235");
    SetStaticAmount(s, 1, Money());
    EXPECT_EQ(s.textRC(1, 2), "0.00");
}

// An amount was once read at four decimals and that rounded to the three shown: 1.06849 became
// 1.0685 and then 1.069. It is rounded once, from the digits typed or written.
TEST(StaticValues, AnAmountIsRoundedOnceFromItsDigits)
{
    const struct {
        const char *text, *amount;
    } cases[] = {
        {"1.06849", "1.068"},     // 1.068|49: down (once 1.069)
        {"1.0684999", "1.068"},   // once 1.0685, then 1.069
        {"-1.06849", "-1.068"},
        {"1.0685", "1.069"},      // a half: away from zero
        {"2.00049999", "2.00"},   // once 2.0005, then 2.001
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypedStaticAmount(c.text), fixedMoney(c.amount)) << c.text;
    TestFolder t;
    t.write("StaticMV.dat", "ABC,1.06849\r\nDEF,2.00049999\r\n");
    Sheet s;
    SetUpStaticSheet(s);
    ASSERT_FALSE(LoadStaticValues(t.path() + "/", s));
    EXPECT_EQ(fixedRows(s), QStringList({"ABC|1.068", "DEF|2.00", "|"}));
    // The updates take the amount the window shows: once 1.0685, then written 1.069.
    EXPECT_EQ(GetStaticMarketValue(t.path() + "/", "ABC"), fixedMoney("1.068"));
    EXPECT_EQ(GetStaticMarketValue(t.path() + "/", "DEF"), fixedMoney("2"));
}
