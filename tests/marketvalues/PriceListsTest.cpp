// Price-list files: names from dates, the order of the chooser, reading lines and whole lists,
// writing, deleting and the rewrite for a changed code.
#include "marketvalues/PriceLists.h"
#include "core/Format.h"
#include "support/TempDir.h"
#include "support/QStringPrint.h"
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vemo;

namespace {
// Writes small price lists into a temporary folder and checks how they are named, found, read,
// replaced, deleted and planned for a change of code. A list is a .mv file of "code,price" lines,
// and a dated one carries its date in its name. Failures come back as a FileError, which tests
// false on success and otherwise carries a number. Expected amounts are made from text by m(), and
// captions() reduces an enumeration to its names in order.
Money m(const char* text) { return ValMoney(QString::fromLatin1(text)); }

QStringList captions(const std::vector<MarketValueListEntry>& lists)
{
    QStringList out;
    for (const auto& e : lists)
        out << e.caption;
    return out;
}
} // namespace

TEST(PriceLists, LookupTakesTheFirstLineOfACodeAndNothingFromOtherShapes)
{
    TestFolder t;
    // The last line ends in LF alone and follows an empty line; neither stops the reading, and the
    // blanks around STU and its price are dropped.
    t.write("05Jan04.mv", "abc,1.20\r\nXYZ,\r\nQQQ,0\r\nRRR,.00\r\nDEF,.50\r\nDEF,9\r\n"
                          "GHI\r\nJKL,1,2\r\nJKL,5\r\n\"MNO\",3\r\nPQR,x\r\n\r\nSTU , 12.345678 \n");
    const CodeValues list = ReadMarketValueList(t.path(), "05JAN04.mv");  // any letter case
    EXPECT_EQ(list.value("ABC"), m("1.2"));
    EXPECT_EQ(list.value(" abc "), m("1.2"));
    // Each gives 0 for its own reason: no price (XYZ), a price of zero (QQQ, RRR), no comma (GHI),
    // a code in quotes that is not found without them (MNO), no number (PQR) and a code not listed
    // (NONE).
    for (const char* code : {"XYZ", "QQQ", "RRR", "GHI", "MNO", "PQR", "NONE"})
        EXPECT_EQ(list.value(code), Money()) << code;
    EXPECT_EQ(list.value("DEF"), m("0.5"));   // the first line wins
    EXPECT_EQ(list.value("JKL"), m("5"));     // a line of two commas neither stops nor prices
    EXPECT_EQ(list.value("STU"), m("12.3457"));  // four decimals, halves to even
    EXPECT_EQ(LookupMarketValue(t.path(), "def", "05Jan04.mv"), m("0.5"));

    // A missing list, an empty one, or a name that leaves the folder: 0 for every code.
    EXPECT_EQ(LookupMarketValue(t.path(), "ABC", "06Jan04.mv"), Money());
    t.write("empty.mv", "");
    EXPECT_EQ(LookupMarketValue(t.path(), "ABC", "empty.mv"), Money());
    QDir(t.path()).mkdir("sub");
    // From "sub" this path leads to a real list where ABC is 1.20, so the 0 comes from refusing
    // the name and not from a missing file. The full path below is refused in the same way.
    EXPECT_EQ(LookupMarketValue(t.file("sub"), "ABC", "../05Jan04.mv"), Money());
    EXPECT_EQ(LookupMarketValue(t.path(), "ABC", t.file("05Jan04.mv")), Money());
}

TEST(PriceLists, NamesComeFromRealDatesOnly)
{
    // The name holds only two digits of the year, so a date gets a name only if that name reads
    // back as the same date.
    EXPECT_EQ(MarketValueFileName(QDate(2004, 1, 5)), "05Jan04.mv");
    EXPECT_EQ(MarketValueFileName(QDate(1999, 10, 22)), "22Oct99.mv");
    EXPECT_EQ(MarketValueFileName(QDate(1997, 4, 1)), "01Apr97.mv");
    EXPECT_EQ(MarketValueFileName(QDate()), "");
    EXPECT_EQ(MarketValueFileName(QDate(2031, 1, 5)), "");  // "31" reads back as 1931
    EXPECT_EQ(MarketValueDateCaption(QDate(2004, 1, 5)), "05JAN04");

    EXPECT_EQ(MarketValueListDate("05JAN04.mv"), QDate(2004, 1, 5));
    EXPECT_EQ(MarketValueListDate("05jan04.MV"), QDate(2004, 1, 5));
    EXPECT_EQ(MarketValueListDate("01Apr97.mv"), QDate(1997, 4, 1));
    // In turn: a letter after the date, no date at all, no such day, no such month, a day of one
    // digit, and another extension.
    for (const char* undated : {"05JAN04b.mv", "Test.mv", "35JAN04.mv", "05XYZ04.mv", "5JAN04.mv", "05JAN04.txt"})
        EXPECT_FALSE(MarketValueListDate(undated).has_value()) << undated;
}

TEST(PriceLists, TheChooserOrderKeepsEachRealName)
{
    TestFolder t;
    for (const char* name : {"05Jan04.mv", "22OCT99.mv", "Test.mv", "notes.txt", "05JAN04b.mv", "x.MV"})
        t.write(name, "");
    FileError err;
    const auto lists = EnumerateMarketValueLists(t.path() + "/", &err);
    EXPECT_FALSE(err);
    // Dated keys are yyyymmdd; "05JAN04b" sorts before them, names with a letter after.
    EXPECT_EQ(captions(lists), QStringList({"05JAN04b", "22OCT99", "05JAN04", "Test", "x"}));
    // The caption is in capitals, but the file name keeps the letter case found on disk, which is
    // needed to open the file where case matters.
    EXPECT_EQ(lists[2].fileName, "05Jan04.mv");
    // With the year first, text order is date order: 19991022 comes before 20040105, while the
    // captions 22OCT99 and 05JAN04 would sort the other way round.
    EXPECT_EQ(lists[2].key, "20040105");
    EXPECT_EQ(lists[1].date, QDate(1999, 10, 22));
    EXPECT_EQ(lists[0].fileName, "05JAN04b.mv");
    EXPECT_FALSE(lists[0].date.has_value());
    EXPECT_EQ(lists[4].fileName, "x.MV");

    EnumerateMarketValueLists(t.file("missing/"), &err);
    EXPECT_EQ(err.number, FileErr::PathNotFound);
}

TEST(PriceLists, StandardFolder)
{
    // A folder is standard when pfvals lies directly in vemowin, in any letter case, with or
    // without a closing slash; folders below it count too. Either name alone is not enough.
    const struct { const char* path; bool standard; } cases[] = {
        {"/home/u/vemowin/pfvals/", true},
        {"/home/u/VemoWin/PFVALS", true},
        {"/home/u/vemowin/pfvals/old/", true},
        {"/data/prices/", false},
        {"/home/u/vemowin/", false},
        {"/home/u/pfvals/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsStandardValuesFolder(c.path), c.standard) << c.path;
}

TEST(PriceLists, WriteIsWholeLinesWithCrLf)
{
    TestFolder t;
    // An older list under the same name: the write must replace it whole, so OLD may not appear in
    // what is read back.
    t.write("05Jan04.mv", "OLD,1\r\n");
    // Both fields may be empty, but the comma is written all the same, so XYZ without a price
    // becomes "XYZ," and a price without a code ",.50".
    ASSERT_FALSE(WriteMarketValueList(t.file("05Jan04.mv"), {{"ABC", "1.50"}, {"XYZ", ""}, {"", ".50"}}));
    EXPECT_EQ(t.read("05Jan04.mv"), "ABC,1.50\r\nXYZ,\r\n,.50\r\n");
    EXPECT_EQ(QDir(t.path()).entryList(QDir::Files).size(), 1);  // no work file stays

}

TEST(PriceLists, DeleteRemovesExactlyTheNamedFile)
{
    TestFolder t;
    t.write("05Jan04.mv", "A,1\r\n");
    t.write("Test.mv", "A,1\r\n");
    EXPECT_EQ(DeleteMarketValueList(t.path(), "06Jan04.mv").number, FileErr::FileNotFound);
    // A name with a path in it is not cut down to its last part: Test.mv exists in this very
    // folder and must still be there at the end.
    EXPECT_EQ(DeleteMarketValueList(t.path(), "../Test.mv").number, FileErr::FileNotFound);
    EXPECT_FALSE(DeleteMarketValueList(t.path(), "05Jan04.mv"));
    EXPECT_FALSE(QFile::exists(t.file("05Jan04.mv")));
    EXPECT_TRUE(QFile::exists(t.file("Test.mv")));
}

TEST(PriceLists, AChangedCodeIsPlannedForEveryListThatHoldsIt)
{
    TestFolder t;
    t.write("05Jan04.mv", "BHP,1.50\r\n bhp ,2\r\nBHPX,3\r\nbhp\r\nBHP,\r\n");
    t.write("Test.mv", "TLS,4\n");
    t.write("notes.txt", "BHP,1\r\n");
    std::vector<PriceListChange> plan;
    // Both codes are trimmed and the old one is matched in any letter case.
    EXPECT_FALSE(PlanCodeChangeInMarketValueLists(t.path(), "bhp ", " BHPB ", plan));
    // Test.mv does not hold the code, and notes.txt holds it but is no price list.
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(QFileInfo(plan[0].path).fileName(), "05Jan04.mv");
    // The three are "BHP,1.50", " bhp ,2" and "BHP,". BHPX is another code, and the "bhp" line has
    // no comma, so both stay as they are in the new content.
    EXPECT_EQ(plan[0].linesChanged, 3);
    EXPECT_EQ(plan[0].content, "BHPB,1.50\r\nBHPB,2\r\nBHPX,3\r\nbhp\r\nBHPB,\r\n");
    // Planning writes nothing.
    EXPECT_EQ(t.read("05Jan04.mv"), "BHP,1.50\r\n bhp ,2\r\nBHPX,3\r\nbhp\r\nBHP,\r\n");
    EXPECT_EQ(t.read("Test.mv"), "TLS,4\n");

    // A comma in the new code would split its lines, so it is refused. The plan still holds the
    // entry of the first call and must come back empty, or a caller could apply that earlier
    // change.
    EXPECT_EQ(PlanCodeChangeInMarketValueLists(t.path(), "BHP", "A,B", plan).number, FileErr::BadFileName);
    EXPECT_TRUE(plan.empty());
}

TEST(PriceLists, APriceIsMissingForACodeNotListedOrListedWithoutOne)
{
    const CodeValues list = CodeValues::fromLines({{"abc", "1.5", true}, {"DEF", "", true}, {"GHI", "0", true},
                                                   {"JKL", "x", true}});
    EXPECT_EQ(list.price("ABC"), Money::fromDoubleOrZero(1.5));
    EXPECT_EQ(list.price("abc "), Money::fromDoubleOrZero(1.5));
    // No price, a price of 0, a price that is no number, and a code not listed: price() gives
    // nothing for each, so a listed 0 counts as missing too.
    for (const char* code : {"DEF", "GHI", "JKL", "ZZZ"}) {
        EXPECT_FALSE(list.price(code)) << code;
        EXPECT_TRUE(list.value(code).isZero()) << code;  // the figure stays 0
    }
}
