// Text price files: the probe of each layout and its refusals, the JD check, and the readers
// of each layout with their code and price columns and divisor.
#include "marketvalues/TextPriceFiles.h"
#include "core/Format.h"
#include "support/IoFaults.h"
#include "support/ReadCuts.h"
#include "support/TempDir.h"
#include "support/QStringPrint.h"
#include <QDir>
#include <functional>
#include <gtest/gtest.h>

using namespace vemo;

namespace {

struct TextFiles : ::testing::Test {
    TestFolder dir;
    QString put(const QByteArray& bytes, const char* name = "prices.txt")
    {
        dir.write(name, bytes);
        return dir.file(name);
    }
    static QString money(Money m) { return FormatMoney(m, QStringLiteral("0.00#")); }
};

} // namespace

TEST(TextFileNames, ProgramsAndArchivesAreRefusedByExtension)
{
    for (const char* name : {"PRICES.EXE", "data.zip", "x.Dll", "vemoini", "a.ini"})
        EXPECT_TRUE(IsRefusedTextExtension(name)) << name;
    for (const char* name : {"prices.txt", "prices.jd", "prices", "exe.txt"})
        EXPECT_FALSE(IsRefusedTextExtension(name)) << name;
    EXPECT_EQ(TextFileExtension("prices.jd"), "JD");
}

TEST(TextFileWords, WordsAreSplitAtBlanksAndOtherCharactersDropped)
{
    EXPECT_EQ(SplitWords("ABC  Name Two  12.50"), QStringList({"ABC", "Name", "Two", "12.50"}));
    EXPECT_EQ(SplitWords("  ABC $12.50"), QStringList({"", "ABC", "12.50"}));
    EXPECT_EQ(SplitWords("A_B 1"), QStringList({"AB", "1"}));
}

TEST_F(TextFiles, TheProbeFindsEachLayout)
{
    struct Case {
        const char* what;
        QByteArray text;
        const char* layout;
        int fields;
        QStringList sample;
    };
    const Case cases[] = {
        {"commas", "ABC,5\r\nDEF,6\r\n", "Comma", 2, {"ABC", "5"}},
        {"title lines before the commas", "Prices\r\nToday\r\nABC,1,2\r\n\r\nDEF,3,4\r\n", "Comma", 3, {"Prices", "", ""}},
        {"tabs", "ABC\tx\t1.5\r\nDEF\ty\t2\r\n", "Tab", 3, {"ABC", "x", "1.5"}},
        {"words; the last line stands in", "Prices today\r\nABC 12\r\nDEF 1.50\r\n", "SpcFile", 2, {"DEF", "1.50"}},
        {"words after two blanks", "  ABC 12\r\n", "SpcFile", 3, {"", "ABC", "12"}},
        {"a line of 300 characters", QByteArray(298, 'A') + ",1\r\n", "Comma", 2, {QString(298, 'A'), "1"}},
    };
    for (const Case& c : cases) {
        const TextProbe p = ProbeTextPriceFile(put(c.text));
        EXPECT_TRUE(p.accepted) << c.what << ": " << p.message.toStdString();
        EXPECT_EQ(p.layout, c.layout) << c.what;
        EXPECT_EQ(p.fieldCount, c.fields) << c.what;
        EXPECT_EQ(p.sample, c.sample) << c.what;
    }
}

TEST_F(TextFiles, TheProbeRefusesFilesItCannotRead)
{
    const QString tooMany = QStringLiteral("There are more fields (ie data separated by commas) than we allow for on "
                                           "each line\n\n\n\nUse a text editor (eg. NOTEPAD) to reduce to 15 per line "
                                           "and retry or call VEMO for assistance");
    const QString unevenCommas = QStringLiteral("The number of fields (ie data separated by commas) is not consistent "
                                                "for each line\n\n\n\nUse a text editor (eg. NOTEPAD) to correct and "
                                                "retry or call VEMO for assistance");
    const QString unevenTabs = QStringLiteral("The number of fields (ie data separated by TABs) is not consistent for "
                                              "each line\n\n\n\nUse a text editor (eg. NOTEPAD) to correct and retry "
                                              "or call VEMO for assistance");
    struct Case {
        const char* what;
        QByteArray text;
        QString message;
        const char* title;
    };
    const Case cases[] = {
        {"a line of 301 characters", QByteArray(299, 'A') + ",1\r\n", "File is not suitable", "Market values"},
        {"an empty first line", "\r\nABC,1\r\n", "File is not suitable", "Market values"},
        {"commas and tabs", "ABC,1\t2\r\n", "File is not suitable.", "Market values"},
        {"one tab a line", "ABC\t1\r\nDEF\t2\r\n", "File is not suitable", "Market values"},
        {"sixteen commas", QByteArray("A") + QByteArray(16, ',') + "\r\n", tooMany, "Market Values"},
        {"a comma too few", "ABC,1,2\r\nDEF,1\r\n", unevenCommas, "Market Values"},
        {"an empty line in a tab file", "A\tB\tC\r\n\r\nD\tE\tF\r\n", unevenTabs, "Market Values"},
        {"twenty-one words", QByteArray("A B C D E F G H I J K L M N O P Q R S T U") + "\r\n", "File is not suitable", "Market values"},
        {"an empty file", "", "File is not suitable", "Market values"},
    };
    for (const Case& c : cases) {
        const TextProbe p = ProbeTextPriceFile(put(c.text));
        EXPECT_FALSE(p.accepted) << c.what;
        EXPECT_EQ(p.message, c.message) << c.what;
        EXPECT_EQ(p.title, c.title) << c.what;
    }
}

TEST_F(TextFiles, AJdFileNeedsPricedLinesAndMayGiveTheDate)
{
    QByteArray good = "ad20040705x\r\n";
    for (int i = 0; i < 10; ++i)
        good += "cABCsa1.5\r\n";
    QByteArray bad(good);
    for (int i = 0; i < 509; ++i)
        bad += "cXYZ\r\n";
    JdCheck c = CheckJdFile(put(bad, "d.jd"));
    EXPECT_TRUE(c.accepted);  // 509 / 10 is 50
    EXPECT_EQ(c.date, QDate(2004, 7, 5));
    c = CheckJdFile(put(bad + "cXYZ\r\n", "d.jd"));
    EXPECT_FALSE(c.accepted);  // 510 / 10 is 51
    c = CheckJdFile(put("ad20040705\r\ncABCsz12\r\n", "d.jd"));
    EXPECT_TRUE(c.accepted);
    EXPECT_EQ(c.date, std::nullopt);  // ten characters give no date
    EXPECT_FALSE(CheckJdFile(put("ad20040705x\r\ncABCsv100\r\n", "d.jd")).accepted);
}

// A JD file that stood but could not be read was judged as one without priced lines: "File is
// not suitable", the system's reason lost. It is not judged; its failure comes back to be told.
TEST_F(TextFiles, AJdFileThatCannotBeReadIsNotJudgedButNamed)
{
    QByteArray good = "ad20040705x\r\n";
    for (int i = 0; i < 20; ++i)
        good += "cABCsa1.5\r\n";
    const QString file = put(good, "d.jd");
    const struct {
        const char* what;
        std::function<JdCheck()> check;
        int number;
    } cases[] = {
        {"a failing disk at the open", [&] { const ReadFaults eio({{"d.jd", EIO}}); return CheckJdFile(file); }, FileErr::DeviceIO},
        {"a read that fails part-way", [&] { const vemo::testing::ReadCut cut("d.jd", 40); return CheckJdFile(file); },
         FileErr::DeviceIO},
        {"a folder in its place", [&] { QDir(dir.path()).mkdir("f.jd"); return CheckJdFile(dir.file("f.jd")); }, FileErr::NotAFile},
        {"gone since it was chosen", [&] { return CheckJdFile(dir.file("gone.jd")); }, FileErr::FileNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const JdCheck jd = c.check();
        EXPECT_EQ(jd.error.number, c.number);
        EXPECT_FALSE(jd.accepted);
        EXPECT_EQ(jd.date, std::nullopt);
        EXPECT_NE(TextFileOpenMessage(jd.error), "File is not suitable");
    }
    const JdCheck whole = CheckJdFile(file);  // read whole again: judged as before
    EXPECT_TRUE(whole.accepted);
    EXPECT_FALSE(whole.error);
}

TEST_F(TextFiles, EachLayoutIsReadOnceIntoThePricesOfItsCodes)
{
    TextPrices p = ReadSeparatedPrices(put("ABC,5\r\nabc,7\r\nDEF,1234\r\nGHI,x\r\nJ\r\n"), "Comma", 2, 1, 2, 0);
    ASSERT_FALSE(p.error);
    EXPECT_EQ(money(p.of("ABC")), "5.00");  // a one-character last field counts; the first line wins
    EXPECT_EQ(money(p.of("def")), "1234.00");
    EXPECT_FALSE(p.prices.contains("GHI"));  // matched, no number: no price, and the price as written
    EXPECT_EQ(p.of("GHI"), Money());
    ASSERT_TRUE(p.unusableOf("ghi"));
    EXPECT_EQ(p.unusableOf("ghi")->text, "x");
    EXPECT_FALSE(p.unusableOf("ghi")->number);
    EXPECT_FALSE(p.unusableOf("ABC"));
    p = ReadSeparatedPrices(dir.file("prices.txt"), "Comma", 2, 1, 2, 100);
    EXPECT_EQ(money(p.of("DEF")), "12.34");

    p = ReadSeparatedPrices(put("x\tABC\t1.5\r\n"), "Tab", 3, 2, 3, 0);
    EXPECT_EQ(money(p.of("ABC")), "1.50");

    put("ABC  Name Two  $12.50\r\nXYZ 1\r\n");
    EXPECT_EQ(money(ReadSpacedPrices(dir.file("prices.txt"), 4, 1, 4, 0).of("ABC")), "12.50");
    EXPECT_EQ(money(ReadSpacedPrices(dir.file("prices.txt"), 4, 1, 4, 100).of("ABC")), "0.125");
    EXPECT_FALSE(ReadSpacedPrices(dir.file("prices.txt"), 4, 1, 4, 0).prices.contains("XYZ"));  // six characters
    EXPECT_EQ(money(ReadSpacedPrices(dir.file("prices.txt"), 4, 2, 4, 0).of("NAME")), "12.50");

    p = ReadJdPrices(put("ad20040705\r\ncABCsf1h2l3a1234v9\r\ncDEFsz1234\r\ncGHIsv1\r\ncGHIsa5\r\n", "p.jd"), 100);
    EXPECT_EQ(money(p.of("ABC")), "12.34");
    EXPECT_EQ(money(p.of("DEF")), "12.34");  // "z" stands for the price too
    EXPECT_EQ(money(p.of("GHI")), "0.05");   // the first line of a code with a price

    p = ReadSeparatedPrices(dir.file("gone.txt"), "Comma", 2, 1, 2, 0);
    EXPECT_EQ(p.error.number, FileErr::FileNotFound);
    EXPECT_EQ(TextFileOpenMessage(p.error), dir.file("gone.txt") + " not found");
}
