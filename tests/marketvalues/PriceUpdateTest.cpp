// The market-value update's rules: the source preselected, the particular date, the price
// date of typed prices and the prices a price file gives.
#include "marketvalues/PriceUpdate.h"
#include "marketvalues/FilePriceUpdate.h"
#include "marketvalues/PriceListSheet.h"
#include "marketvalues/TextPriceFiles.h"
#include "marketvalues/ServiceFiles.h"
#include "marketvalues/StaticValues.h"
#include "core/Sheet.h"
#include "support/FolderReadings.h"
#include "support/IoFaults.h"
#include "support/SettingsEnv.h"
#include "support/ShownWhole.h"
#include "support/QStringPrint.h"
#include "support/PipeInPlace.h"
#include "support/TempDir.h"
#include "ChartFixture.h"
#include "MetaStockFixture.h"
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <limits>
#include <functional>

using namespace vemo;

// A folder in Tervane.Ini's place was taken for no product installed, in silence.
TEST(PriceUpdate, TheTervaneSourceNeedsItsIniReadable)
{
    TestFolder dir;
    const QString win = dir.path() + "/";
    FileError err;
    EXPECT_FALSE(TervaneFolderSet(win, &err));
    EXPECT_FALSE(err);  // none: not installed
    ASSERT_TRUE(QDir(dir.path()).mkdir("Tervane.Ini"));
    EXPECT_FALSE(TervaneFolderSet(win, &err));
    EXPECT_EQ(err.number, FileErr::NotAFile);
}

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

namespace {

// A price file of the code ABC, set up as the update dialog hands it over.
using PriceSource = std::function<void(SettingsEnv&)>;

// A charting file of ABC whose newest record, 05/01/2004, closes at `close` (the one before at
// `before`); read for the latest close or for the day `day`.
PriceSource chart(float close, bool particular, float before = 2, const char* day = "20040105")
{
    return [=](SettingsEnv& env) {
        env.app.settings.ChtDataPath = env.dir.path() + "/data/";
        test::writeFile(env.app.settings.ChtDataPath + "ABC.wdt",
                        test::wdtBytes({{"20040101", before}, {"20040102", before}, {"20040105", close}}));
        env.app.hand.PriceUpdate.MVSource = "VM3";
        env.app.hand.PriceUpdate.ParticularDate = particular;
        env.app.hand.PriceUpdate.DateFrom = particular ? day : "";
    };
}

// A text file of `layout` whose one line is `line`, its price in field `price` of `fields`.
PriceSource text(const QString& layout, const QByteArray& line, int fields, int price, double factor)
{
    return [=](SettingsEnv& env) {
        const QString path = env.dir.path() + "/prices.txt";
        test::writeFile(path, (layout == TextLayout::Jd ? "ad20040105x\r\n" : "") + line + "\r\n");
        PriceUpdateState& pu = env.app.hand.PriceUpdate;
        pu.MVSource = "TXT", pu.TextLayout = layout, pu.PriceFilePath = path;
        pu.FieldCount = fields, pu.CodeColumn = 1, pu.PriceColumn = price, pu.PriceFactor = factor;
    };
}

PriceSource jd(const QByteArray& close) { return text(TextLayout::Jd, "cABCsa" + close, 0, 0, 0); }

// A service file of 5 January 2004 whose prices are in cents; `later`, when given, is a later
// record of ABC.
PriceSource service(const QByteArray& cents, const QByteArray& later = {})
{
    return [=](SettingsEnv& env) {
        const QString path = env.dir.path() + "/05JAN04.ASX";
        test::writeFile(path, "ABC,x,1,2,3," + cents + ",100\r\n" + (later.isEmpty() ? "" : "ABC,x,1,2,3," + later + ",1\r\n"));
        PriceUpdateState& pu = env.app.hand.PriceUpdate;
        pu.MVSource = "ORV", pu.PriceFilePath = path, pu.PriceFileName = "05JAN04.ASX", pu.ServiceLayout = 6106;
    };
}

struct PriceCase {
    const char* what;
    PriceSource source;
    const char* written;  // ABC's price cell after the update
    const char* told = "";  // why ABC has no price, "|D/" the test's folder
    const char* fixed = "";  // ABC's fixed value, in its cell before the update
};

// The update from the case's source into a grid of ABC alone (twice, so that it is told once).
void expectWritten(const PriceCase& c)
{
    SettingsEnv env;
    c.source(env);
    Sheet s;
    s.setText(1, PriceCol::Code, "ABC");
    s.setText(2, PriceCol::Code, "ABC");
    s.setText(1, PriceCol::Price, c.fixed);
    s.setText(2, PriceCol::Price, c.fixed);
    const FilePricesOutcome out = PriceRowsFromFiles(env.app, s);
    EXPECT_EQ(s.textRC(1, PriceCol::Price), *c.written ? c.written : c.fixed) << c.what;
    EXPECT_EQ(out.written, *c.written != 0) << c.what;
    EXPECT_EQ(out.unpriced, *c.told ? QStringList{QString(c.told).replace("|D/", env.dir.path() + "/")} : QStringList())
        << c.what;
    EXPECT_TRUE(env.prompter.shown.isEmpty()) << c.what;  // told by the window, in its one box
}

} // namespace

// A close that the price list shows as 0.00 was once written as "0.00", and then left the code
// unpriced without a word: it leaves the code unpriced, from a charting file (latest or of a
// particular day) and from a JD text file alike, and that is told.
// Codes whose charting files are named in lower case (as copied from another system), and
// codes held with no charting file, each read the whole folder again: the update reads it once,
// in either mode, however many codes it prices.
TEST(PriceFiles, TheChartingFolderIsReadOnceWhateverTheCodes)
{
    for (const bool particular : {false, true})
        for (const int codes : {10, 150}) {
            SCOPED_TRACE(QStringLiteral("%1 codes, %2").arg(codes).arg(particular ? "a particular date" : "the latest").toStdString());
            SettingsEnv env;
            const QString folder = env.dir.path() + "/data/";
            QDir().mkpath(folder);
            env.app.settings.ChtDataPath = folder;
            env.app.hand.PriceUpdate.MVSource = "VM3";
            env.app.hand.PriceUpdate.ParticularDate = particular;
            env.app.hand.PriceUpdate.DateFrom = particular ? "20040105" : "";
            Sheet s;
            for (int i = 1; i <= codes; ++i) {
                const QString code = QStringLiteral("C%1").arg(i);
                s.setText(i, PriceCol::Code, code);
                if (i % 5 != 0)  // every fifth held with no file
                    test::writeFile(folder + code.toLower() + ".wdt",
                                    test::wdtBytes({{"20040102", 1.5f}, {"20040105", float(i)}}));
            }
            vemo::testing::FolderReadings readings;
            const FilePricesOutcome out = PriceRowsFromFiles(env.app, s);
            EXPECT_EQ(readings.of(folder), 1);
            EXPECT_FALSE(s.textRC(codes - 1, PriceCol::Price).isEmpty());  // its file in lower case
            EXPECT_EQ(s.textRC(codes, PriceCol::Price), "");  // no file
            EXPECT_TRUE(out.unpriced.isEmpty());
        }
}

TEST(PriceFiles, ACloseThatShowsAsNothingLeavesTheCodeUnpricedAndIsTold)
{
    const PriceCase cases[] = {
        {"charting file, latest close", chart(0.0004f, false), "",
         "The close of ABC on 05/01/2004 in the charting file |D/data/ABC.wdt is 0.0004, which rounds to nothing at the "
         "price list's three decimals: ABC is left without a price."},
        {"charting file, close of a particular day", chart(0.0004f, true), "",
         "The close of ABC on 05/01/2004 in the charting file |D/data/ABC.wdt is 0.0004, which rounds to nothing at the "
         "price list's three decimals: ABC is left without a price."},
        {"charting file, a close that rounds to a thousandth", chart(0.0006f, false), "0.001"},
        {"JD file", jd("0.0004"), "",
         "The price of ABC in the text file |D/prices.txt is 0.0004, which rounds to nothing at the price list's three "
         "decimals: ABC is left without a price."},
        {"JD file, a close that rounds to a thousandth", jd("0.0005"), "0.001"},
        {"JD file, over a fixed value", jd("0.0004"), "",
         "The price of ABC in the text file |D/prices.txt is 0.0004, which rounds to nothing at the price list's three "
         "decimals: ABC keeps its fixed value 2.10.",
         "2.10"},
        {"service file, over a fixed value", service("0.04"), "",
         "The price of ABC in the service file |D/05JAN04.ASX is 0.04 divided by 100, which rounds to nothing at the "
         "price list's three decimals: ABC keeps its fixed value 2.10.",
         "2.10"},
    };
    for (const PriceCase& c : cases)
        expectWritten(c);
}

// A file that names a code but gives it no price it can take once left it unpriced without a
// word; a file that holds no record of the day asked for is no file of that day, and a code's
// later record with a price is still taken.
TEST(PriceFiles, AFileThatNamesACodeButGivesItNoPriceIsTold)
{
    const PriceCase cases[] = {
        {"charting file without a close", chart(0, false, 0), "",
         "The charting file |D/data/ABC.wdt gives no close: ABC is left without a price."},
        {"charting file without a close up to the day", chart(3, true, 0, "20040102"), "",
         "The charting file |D/data/ABC.wdt gives no close of 02/01/2004 or before: ABC is left without a price."},
        {"charting file ending before the day", chart(3, true, 2, "20040106"), ""},
        {"charting file skipping the day", chart(3, true, 2, "20040104"), ""},
        {"comma file, no number", text(TextLayout::Comma, "ABC,n/a", 2, 2, 0), "",
         "The price of ABC in the text file |D/prices.txt is \"n/a\", which is no number: ABC is left without a price."},
        {"comma file, a 0 by 100", text(TextLayout::Comma, "ABC,0.04", 2, 2, 100), "",
         "The price of ABC in the text file |D/prices.txt is 0.04 divided by 100, which rounds to nothing at the price "
         "list's three decimals: ABC is left without a price."},
        {"spaced file, no number", text(TextLayout::Spaced, "ABC    12x", 2, 2, 0), "",
         "The price of ABC in the text file |D/prices.txt is \"12x\", which is no number: ABC is left without a price."},
        {"JD file, no price tagged", text(TextLayout::Jd, "cABCsv100", 0, 0, 0), "",
         "The text file |D/prices.txt gives ABC no price: ABC is left without a price."},
        {"service file, no number", service("zz"), "",
         "The price of ABC in the service file |D/05JAN04.ASX is \"zz\", which is no number: ABC is left without a "
         "price."},
        {"service file, no number, then a record with one", service("zz", "350"), "3.50"},
    };
    for (const PriceCase& c : cases)
        expectWritten(c);
}

// A price below zero in a text or service file was written into the price list as it stood:
// it is no price, and the code is named as one (its first line wins, as a price that rounds to
// nothing does).
TEST(PriceFiles, APriceBelowZeroIsNoPriceAndIsTold)
{
    const PriceCase cases[] = {
        {"comma file", text(TextLayout::Comma, "ABC,-1.50", 2, 2, 0), "",
         "The price of ABC in the text file |D/prices.txt is -1.50, which is no price: ABC is left without a price."},
        {"tab file, by 100", text(TextLayout::Tab, "ABC\tx\t-150", 3, 3, 100), "",
         "The price of ABC in the text file |D/prices.txt is -150 divided by 100, which is no price: ABC is left without "
         "a price."},
        {"spaced file", text(TextLayout::Spaced, "ABC    -2", 2, 2, 0), "",
         "The price of ABC in the text file |D/prices.txt is -2, which is no price: ABC is left without a price."},
        {"JD file, over a fixed value", jd("-1.5"), "",
         "The price of ABC in the text file |D/prices.txt is -1.5, which is no price: ABC keeps its fixed value 2.10.",
         "2.10"},
        {"service file", service("-350"), "",
         "The price of ABC in the service file |D/05JAN04.ASX is -350 divided by 100, which is no price: ABC is left "
         "without a price."},
        {"service file, then a record with a price", service("-350", "350"), "",
         "The price of ABC in the service file |D/05JAN04.ASX is -350 divided by 100, which is no price: ABC is left "
         "without a price."},
        {"a price below zero that rounds to nothing", text(TextLayout::Comma, "ABC,-0.0004", 2, 2, 0), "",
         "The price of ABC in the text file |D/prices.txt is -0.0004, which rounds to nothing at the price list's three "
         "decimals: ABC is left without a price."},
    };
    for (const PriceCase& c : cases)
        expectWritten(c);
}

// A price too large for the list: a service file's was passed over without a word (its code
// left unpriced in silence, or priced from a later record), a text or charting file's told as
// rounding to nothing. Each is the code's number, told as too large.
TEST(PriceFiles, APriceTooLargeForTheListIsToldAsSuch)
{
    const PriceCase cases[] = {
        {"comma file", text(TextLayout::Comma, "ABC,1e30", 2, 2, 0), "",
         "The price of ABC in the text file |D/prices.txt is 1e30, which is too large for the price list: ABC is left "
         "without a price."},
        {"JD file, over a fixed value", jd("1e30"), "",
         "The price of ABC in the text file |D/prices.txt is 1e30, which is too large for the price list: ABC keeps its "
         "fixed value 2.10.",
         "2.10"},
        {"service file", service("1e30"), "",
         "The price of ABC in the service file |D/05JAN04.ASX is 1e30 divided by 100, which is too large for the price "
         "list: ABC is left without a price."},
        {"service file, then a record with a price", service("1e30", "350"), "",
         "The price of ABC in the service file |D/05JAN04.ASX is 1e30 divided by 100, which is too large for the price "
         "list: ABC is left without a price."},
        {"charting file", chart(1e30f, false), "",
         "The close of ABC on 05/01/2004 in the charting file |D/data/ABC.wdt is 1e+30, which is too large for the price "
         "list: ABC is left without a price."},
    };
    for (const PriceCase& c : cases)
        expectWritten(c);
}

// A charting file whose newest close was below zero or not a number gave the day before's
// close (2.94) for the list of that day, latest or of that day alike, without a word and with
// the update complete. Only a close of 0 gives way to the day before's; any other close that
// the list cannot take leaves the code unpriced and named.
TEST(PriceFiles, AChartingCloseThatIsNoPriceWasReplacedByTheDayBefores)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const char* const path = "The close of ABC on 05/01/2004 in the charting file |D/data/ABC.wdt is ";
    const struct {
        const char* what;
        float close;
        const char* written;
        QString told;
    } closes[] = {
        {"below zero", -2.91f, "", path + QString("-2.91, which is no price: ABC is left without a price.")},
        {"not a number", nan, "", path + QString("not a number: ABC is left without a price.")},
        {"minus infinity", -inf, "", path + QString("minus infinity, which is no price: ABC is left without a price.")},
        {"0: the day before's", 0, "2.94", ""},
        {"tiny", 0.0004f, "",
         path + QString("0.0004, which rounds to nothing at the price list's three decimals: ABC is left without a "
                        "price.")},
        {"too large", 1e30f, "", path + QString("1e+30, which is too large for the price list: ABC is left without a price.")},
        {"infinite", inf, "", path + QString("infinite, which is too large for the price list: ABC is left without a price.")},
    };
    for (const auto& c : closes)
        for (const bool particular : {false, true}) {
            const QByteArray what = QByteArray(c.what) + (particular ? ", of that day" : ", latest");
            const QByteArray told = c.told.toUtf8();
            expectWritten({what.constData(), chart(c.close, particular, 2.94f), c.written, told.constData()});
        }
}

// A charting file whose last record was cut short (a copy interrupted) was read as far as its
// whole records went, in silence: the latest prices took the day before's close (2.94) for the
// newest, and a particular day that was the one cut short left the code unpriced and unnamed.
// The file is named in each mode: the newest close is never the day before's, and a day asked
// for is looked for in the whole records, the code priced from them where it is there.
TEST(PriceFiles, AChartingFileCutShortWasReadInSilence)
{
    // ABC's file of 01/01 and 02/01/2004 (2.94) and the first `part` bytes of 05/01/2004's record.
    auto cut = [](int part, bool particular, const char* day = "20040105") -> PriceSource {
        return [=](SettingsEnv& env) {
            chart(3, particular, 2.94f, day)(env);
            const QByteArray whole = test::wdtBytes({{"20040101", 2.94f}, {"20040102", 2.94f}});
            test::writeFile(env.app.settings.ChtDataPath + "ABC.wdt",
                            whole + test::wdtBytes({{"20040105", 3}}).left(part));
        };
    };
    const QString file = "The charting file |D/data/ABC.wdt is cut short: its last record holds ";
    const QByteArray newest30 = (file + "30 of its 50 bytes, so the newest close of ABC cannot be read: ABC is left "
                                        "without a price.").toUtf8();
    const QByteArray newest10 = (file + "10 of its 50 bytes, so the newest close of ABC cannot be read: ABC is left "
                                        "without a price.").toUtf8();
    const QByteArray dayCut = (file + "30 of its 50 bytes, and the whole records before it give no close of 05/01/2004: "
                                      "ABC is left without a price.").toUtf8();
    const QByteArray dayBefore = (file + "30 of its 50 bytes: the close of ABC of 02/01/2004 was looked for in the whole "
                                         "records before it.").toUtf8();
    const QByteArray dayMissing = (file + "30 of its 50 bytes, and the whole records before it give no close of "
                                          "04/01/2004: ABC is left without a price.").toUtf8();
    const PriceCase cases[] = {
        {"latest, its close there", cut(30, false), "", newest30.constData()},
        {"latest, its date alone there", cut(10, false), "", newest10.constData()},
        {"of the day cut short", cut(30, true), "", dayCut.constData()},
        {"of a whole day before it", cut(30, true, "20040102"), "2.94", dayBefore.constData()},
        {"of a day the whole records skip", cut(30, true, "20040104"), "", dayMissing.constData()},
    };
    for (const PriceCase& c : cases)
        expectWritten(c);
    // A file of part of one record alone: no close can be read.
    const QByteArray only = (file + "20 of its 50 bytes, so the newest close of ABC cannot be read: ABC is left without "
                                    "a price.").toUtf8();
    expectWritten({"part of one record", [](SettingsEnv& env) {
                       chart(3, false)(env);
                       test::writeFile(env.app.settings.ChtDataPath + "ABC.wdt", test::wdtBytes({{"20040105", 3}}).left(20));
                   },
                   "", only.constData()});
}

// A chart file whose newest record is all zero bytes (a crash kept an appended record's
// length and lost its data): the latest prices took the day before's close (2.94) without a
// word, and a particular day left ABC unpriced, or priced it, without a word. A newest record
// that is no day is damage whatever it holds: named in each mode, the newest close never the
// day before's, a day asked for looked for in the records before it. A day with a close of 0
// at the end, or a zeroed record with a day after it, is no damaged end: read as ever.
TEST(PriceFiles, ANewestChartRecordZeroedInPlaceWasPassedOverInSilence)
{
    const QByteArray zero(50, '\0');
    const QByteArray whole = test::wdtBytes({{"20040101", 2.94f}, {"20040102", 2.94f}});
    // ABC's file as `bytes`, read for the latest close or for the day `day`.
    auto file = [](const QByteArray& bytes, bool particular, const char* day = "20040105") -> PriceSource {
        return [=](SettingsEnv& env) {
            chart(3, particular, 2.94f, day)(env);
            test::writeFile(env.app.settings.ChtDataPath + "ABC.wdt", bytes);
        };
    };
    const QString f = "the charting file |D/data/ABC.wdt";
    const QString newest = "The newest record of " + f + " is all zero bytes (zeroed in place), which is no day";
    const QString unread = ", so the newest close of ABC cannot be read: ABC is left without a price.";
    const QString noClose = ", and the records before it give no close of 05/01/2004: ABC is left without a price.";
    const QString looked = ": the close of ABC of 02/01/2004 was looked for in the records before it.";
    const struct {
        const char* what;
        QByteArray bytes;
        bool particular;
        const char* day;
        const char* written;
        QString told;
    } cases[] = {
        {"latest", whole + zero, false, "", "", newest + unread},
        {"of the day zeroed", whole + zero, true, "20040105", "", newest + noClose},
        {"of the day before it", whole + zero, true, "20040102", "2.94", newest + looked},
        {"latest, two zeroed", whole + zero + zero, false, "", "",
         "The newest 2 records of " + f + " are no day, the newest all zero bytes (zeroed in place)" + unread},
        {"of the day before two zeroed", whole + zero + zero, true, "20040102", "2.94",
         "The newest 2 records of " + f + " are no day, the newest all zero bytes (zeroed in place): the close of ABC of "
                                          "02/01/2004 was looked for in the records before them."},
        {"latest, zeroed throughout", zero + zero + zero, false, "", "",
         "None of the 3 records of " + f + " is a day, the newest all zero bytes (zeroed in place)" + unread},
        {"of a day, zeroed throughout", zero + zero + zero, true, "20040105", "",
         "None of the 3 records of " + f + " is a day, the newest all zero bytes (zeroed in place), so no close of "
                                          "05/01/2004 can be read: ABC is left without a price."},
        {"latest, one record zeroed", zero, false, "", "",
         "The one record of " + f + " is all zero bytes (zeroed in place), which is no day" + unread},
        {"of the day before a newest record of no real date", whole + test::wdtBytes({{"2004013x", 3}}), true, "20040102",
         "2.94", "The newest record of " + f + " is dated \"2004013x\", which is no day" + looked},
        {"latest, a newest record undated", whole + test::wdtBytes({{"", 3}}), false, "", "",
         "The newest record of " + f + " is undated, which is no day" + unread},
        {"latest, zeroed and then cut short", whole + zero + test::wdtBytes({{"20040106", 3}}).left(30), false, "", "",
         "The charting file |D/data/ABC.wdt is cut short: its last record holds 30 of its 50 bytes, and the record before "
         "it is all zero bytes (zeroed in place), which is no day" + unread},
        {"latest, a day without a close at the end", whole + test::wdtBytes({{"20040105", 0}}), false, "", "2.94", ""},
        {"latest, a zeroed record with a day after it", whole + zero + test::wdtBytes({{"20040106", 3}}), false, "", "3.00",
         ""},
    };
    for (const auto& c : cases) {
        const QByteArray told = c.told.toUtf8();
        expectWritten({c.what, file(c.bytes, c.particular, c.day), c.written, told.constData()});
    }
}

// A code whose newest close is 0 takes the day before's close, as the file's latest. Beside a
// suspended code whose file ends a day before that close, the list was dated by the suspended
// code's day, before a close it held (13/3 holding 14/3's, saved as 13Mar12.mv). A list is
// dated by the newest day of any close it holds.
TEST(PriceFiles, AListWasDatedBeforeACloseItHeld)
{
    SettingsEnv env;
    const QString folder = env.dir.path() + "/data/";
    QDir().mkpath(folder);
    env.app.settings.ChtDataPath = folder;
    env.app.hand.PriceUpdate.MVSource = "VM3";
    // SUS suspended after 13/3; ABC's newest day, 15/3, without a close.
    test::writeFile(folder + "SUS.wdt", test::wdtBytes({{"20120312", 4}, {"20120313", 4.5f}}));
    test::writeFile(folder + "ABC.wdt", test::wdtBytes({{"20120313", 1}, {"20120314", 2.5f}, {"20120315", 0}}));
    test::writeFile(folder + "XYZ.wdt", test::wdtBytes({{"20120312", 1}, {"20120314", 6}}));
    const struct {
        QStringList codes;
        QStringList written;
        QDate date;
    } cases[] = {
        {{"SUS", "ABC"}, {"4.50", "2.50"}, QDate(2012, 3, 14)},  // once 13/3
        {{"ABC", "SUS"}, {"2.50", "4.50"}, QDate(2012, 3, 14)},
        {{"ABC"}, {"2.50"}, QDate(2012, 3, 14)},
        {{"SUS"}, {"4.50"}, QDate(2012, 3, 13)},
        {{"SUS", "XYZ"}, {"4.50", "6.00"}, QDate(2012, 3, 14)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes.join(", ").toStdString());
        Sheet s;
        for (int i = 0; i < c.codes.size(); ++i)
            s.setText(i + 1, PriceCol::Code, c.codes[i]);
        const FilePricesOutcome out = PriceRowsFromFiles(env.app, s);
        for (int i = 0; i < c.codes.size(); ++i)
            EXPECT_EQ(s.textRC(i + 1, PriceCol::Price), c.written[i]);
        EXPECT_EQ(out.date, c.date);
        EXPECT_TRUE(out.unpriced.isEmpty());
    }
}

// A record that is no day in the middle of a charting file (zeroed in place, or dated wrong)
// was passed by the step back over days without a close: a zeroed 14/3 before a 15/3 of close
// 0 gave 13/3's close in silence, as the latest and as the close of 15/3. Met where the close
// is to come from it leaves the code unpriced; met after the day asked for, the day is looked
// for before it; named either way.
TEST(PriceFiles, ARecordThatIsNoDayInTheMiddleOfAChartFileWasPassedInSilence)
{
    const QByteArray zero(50, '\0');
    const QByteArray before = test::wdtBytes({{"20120312", 2.8f}, {"20120313", 2.9f}});
    const QByteArray after0 = test::wdtBytes({{"20120315", 0}});
    auto file = [](const QByteArray& bytes, bool particular, const char* day = "") -> PriceSource {
        return [=](SettingsEnv& env) {
            chart(3, particular, 2, day)(env);
            test::writeFile(env.app.settings.ChtDataPath + "ABC.wdt", bytes);
        };
    };
    const QString record = "Record 3 of the charting file |D/data/ABC.wdt is ";
    const QString zeroed = record + "all zero bytes (zeroed in place), which is no day";
    const QString unpriced = ": ABC is left without a price.";
    const struct {
        const char* what;
        QByteArray bytes;
        bool particular;
        const char* day;
        const char* written;
        QString told;
    } cases[] = {
        {"latest, a zeroed 14/3 before a 15/3 of close 0", before + zero + after0, false, "", "",
         zeroed + ", so the newest close of ABC cannot be read" + unpriced},
        {"latest, a 14/3 dated wrong before a 15/3 of close 0", before + test::wdtBytes({{"2012031x", 3}}) + after0, false, "",
         "", record + "dated \"2012031x\", which is no day, so the newest close of ABC cannot be read" + unpriced},
        {"of 15/3, a zeroed 14/3 before its close of 0", before + zero + after0, true, "20120315", "",
         zeroed + ", so the close of ABC as at 15/03/2012 cannot be read" + unpriced},
        {"of 13/3, a zeroed 14/3 after it", before + zero + after0, true, "20120313", "2.90",
         zeroed + ": the close of ABC of 13/03/2012 was looked for in the records before it."},
        {"of 14/3, the zeroed day itself", before + zero + after0, true, "20120314", "",
         zeroed + ", and the records before it give no close of 14/03/2012" + unpriced},
        // A zeroed record the search never comes to is read as ever.
        {"latest, a zeroed 14/3 before a 15/3 with a close", before + zero + test::wdtBytes({{"20120315", 3}}), false, "",
         "3.00", ""},
    };
    for (const auto& c : cases) {
        const QByteArray told = c.told.toUtf8();
        expectWritten({c.what, file(c.bytes, c.particular, c.day), c.written, told.constData()});
    }
}

// A newest close of no real date once gave way to the day before's: it cannot date the list,
// and is told. Of a particular day, the step back stops at a record that is no day.
TEST(PriceFiles, ANewestCloseOfNoRealDateIsTold)
{
    const PriceCase cases[] = {
        {"latest", [](SettingsEnv& env) {
             chart(3, false)(env);
             test::writeFile(env.app.settings.ChtDataPath + "ABC.wdt",
                             test::wdtBytes({{"20040102", 2}, {"20040105", 2}, {"2004013x", 3}}));
         },
         "", "The newest record of the charting file |D/data/ABC.wdt is dated \"2004013x\", which is no day, so the newest "
             "close of ABC cannot be read: ABC is left without a price."},
        {"of a day, stepping back", [](SettingsEnv& env) {
             chart(3, true)(env);
             test::writeFile(env.app.settings.ChtDataPath + "ABC.wdt",
                             test::wdtBytes({{"20040101", 2}, {"2004010x", -1}, {"20040105", 0}}));
         },
         "", "Record 2 of the charting file |D/data/ABC.wdt is dated \"2004010x\", which is no day, so the close of ABC "
             "as at 05/01/2004 cannot be read: ABC is left without a price."},
    };
    for (const PriceCase& c : cases)
        expectWritten(c);
}

// A price was once turned into money at four decimals (a text file's even rounded to three
// and then divided) and rounded again as the list writes it: 1.0684564 became 1.069. Each
// file source divides the value it stores by its unit and rounds it once.
TEST(PriceFiles, APriceIsRoundedOnceFromTheValueStored)
{
    const PriceCase cases[] = {
        // stored                                                                 written
        {"charting file, latest: 1.0684564", chart(1.0684564f, false), "1.068"},  // once 1.069
        {"charting file, that day: 4.4724832", chart(4.4724832f, true), "4.472"},  // once 4.473
        {"charting file: 1.0685", chart(1.0685f, false), "1.069"},
        {"charting file: 0.00049999", chart(0.00049999f, false), "",  // once 0.001
         "The close of ABC on 05/01/2004 in the charting file |D/data/ABC.wdt is 0.00049999, which rounds to nothing at "
         "the price list's three decimals: ABC is left without a price."},
        {"comma file: 1.068451", text(TextLayout::Comma, "ABC,1.068451", 2, 2, 0), "1.068"},  // once 1.069
        {"comma file: 106.84564 by 100", text(TextLayout::Comma, "ABC,106.84564", 2, 2, 100), "1.068"},  // once 1.069
        {"tab file: 1068.4564 by 1000", text(TextLayout::Tab, "ABC\tx\t1068.4564", 3, 3, 1000), "1.068"},
        {"spaced file: 106.84564 by 100", text(TextLayout::Spaced, "ABC    106.84564", 2, 2, 100), "1.068"},  // once 1.069
        {"spaced file: 0.049999 by 100", text(TextLayout::Spaced, "ABC    0.049999", 2, 2, 100), "",  // once 0.001
         "The price of ABC in the text file |D/prices.txt is 0.049999 divided by 100, which rounds to nothing at the "
         "price list's three decimals: ABC is left without a price."},
        {"JD file: 1.0684564", jd("1.0684564"), "1.068"},  // once 1.069
        {"JD file: 106.84564 by 100", text(TextLayout::Jd, "cABCsz106.84564", 0, 0, 100), "1.068"},  // once 1.069
        {"service file: 106.84564 cents", service("106.84564"), "1.068"},  // once 1.069
        {"service file: 0.049999 cents", service("0.049999"), "",  // once 0.001
         "The price of ABC in the service file |D/05JAN04.ASX is 0.049999 divided by 100, which rounds to nothing at the "
         "price list's three decimals: ABC is left without a price."},
    };
    for (const PriceCase& c : cases)
        expectWritten(c);
}

// A pipe in the place of a price file: a charting file's was passed over as no file, leaving the
// code unpriced without a word, and a service file's as a file gone since it was chosen. Each is
// refused as it is read, without waiting on it, naming it: the charting file in the update's
// one box, the other codes priced; a text or service file as its read fails.
TEST(PriceFiles, APipeInAPriceFilesPlaceIsRefusedNamingIt)
{
    const struct {
        const char* what;
        PriceSource source;
        const char* file;      // the price file of the source, in the test's folder
        const char* told;      // in the update's one box
        const char* shown;     // as the read fails
    } cases[] = {
        {"charting file", chart(3, false), "data/ABC.wdt",
         "The charting file |D/data/ABC.wdt is not a file: ABC is left without a price.", ""},
        {"charting file of a particular day", chart(3, true), "data/ABC.wdt",
         "The charting file |D/data/ABC.wdt is not a file: ABC is left without a price.", ""},
        {"comma file", text(TextLayout::Comma, "ABC,1", 2, 2, 0), "prices.txt", "",
         "Unexpected error. Not a file: |D/prices.txt"},
        {"JD file", jd("1"), "prices.txt", "", "Unexpected error. Not a file: |D/prices.txt"},
        {"service file", service("100"), "05JAN04.ASX", "", "Unexpected error. Not a file: |D/05JAN04.ASX"},
    };
    for (const auto& c : cases) {
        SettingsEnv env;
        c.source(env);
        const QString d = env.dir.path() + "/";
        test::writeFile(d + "data/XYZ.wdt", test::wdtBytes({{"20040105", 4}}));
        const QString file = d + c.file;
        ASSERT_TRUE(QFile::remove(file)) << c.what;
        const PipeInPlace fifo(file);
        ASSERT_TRUE(fifo.made()) << c.what;
        Sheet s;
        s.setText(1, PriceCol::Code, "ABC");
        s.setText(2, PriceCol::Code, "XYZ");
        const FilePricesOutcome out = PriceRowsFromFiles(env.app, s);
        EXPECT_FALSE(fifo.waited()) << c.what << ": the read waited on the pipe";
        EXPECT_EQ(s.textRC(1, PriceCol::Price), "") << c.what;
        const bool chart = *c.told != 0;
        EXPECT_EQ(s.textRC(2, PriceCol::Price), chart ? "4.00" : "") << c.what;
        EXPECT_EQ(out.unpriced, chart ? QStringList{QString(c.told).replace("|D/", d)} : QStringList()) << c.what;
        EXPECT_EQ(env.prompter.messages(), chart ? QStringList() : QStringList{QString(c.shown).replace("|D/", d)})
            << c.what;
        if (!chart && env.prompter.lastMessage())
            EXPECT_EQ(env.prompter.lastMessage()->title, "M/V Data") << c.what;
    }
}

// One charting file that could not be read (BBB may not be read; CCC lies on a failing disk)
// ended the whole update: AAA priced, then "Unexpected Error No. 70 // Permission denied", CCC
// and DDD never read, the list closed unsaved, and an input/output error told as "Permission
// denied". Each leaves its own code unpriced, named with the system's reason, and the update
// goes on, for the latest prices and a particular day alike. A text file on a failing disk is
// told by its reason too.
TEST(PriceFiles, AChartFileThatCannotBeReadLeavesItsCodeAloneUnpricedAndTheUpdateGoesOn)
{
    for (const bool particular : {false, true}) {
        SCOPED_TRACE(particular ? "a particular day" : "the latest");
        SettingsEnv env;
        chart(3, particular)(env);
        const QString d = env.dir.path() + "/data/";
        for (const char* code : {"AAA", "BBB", "CCC", "DDD"})
            test::writeFile(d + code + ".wdt", test::wdtBytes({{"20040102", 2}, {"20040105", 4}}));
        Sheet s;
        const QStringList codes = {"AAA", "BBB", "CCC", "DDD"};
        for (int r = 1; r <= codes.size(); ++r)
            s.setText(r, PriceCol::Code, codes[r - 1]);
        FilePricesOutcome out;
        {
            const ReadFaults faults({{"BBB.wdt", EACCES}, {"CCC.wdt", EIO}});
            out = PriceRowsFromFiles(env.app, s);
        }
        for (int r = 1; r <= codes.size(); ++r)
            EXPECT_EQ(s.textRC(r, PriceCol::Price), r == 2 || r == 3 ? "" : "4.00") << codes[r - 1].toStdString();
        EXPECT_TRUE(out.written);
        EXPECT_EQ(out.date, QDate(2004, 1, 5));
        EXPECT_EQ(out.unpriced,
                  QStringList({"The charting file " + d + "BBB.wdt could not be read ("
                                   + QString::fromLocal8Bit(std::strerror(EACCES)) + "): BBB is left without a price.",
                               "The charting file " + d + "CCC.wdt could not be read ("
                                   + QString::fromLocal8Bit(std::strerror(EIO)) + "): CCC is left without a price."}));
        EXPECT_TRUE(env.prompter.shown.isEmpty());  // told by the window, in its one box
    }

    SettingsEnv env;
    text(TextLayout::Comma, "ABC,1", 2, 2, 0)(env);
    Sheet s;
    s.setText(1, PriceCol::Code, "ABC");
    {
        const ReadFaults faults({{"prices.txt", EIO}});
        PriceRowsFromFiles(env.app, s);
    }
    EXPECT_EQ(env.prompter.messages(), QStringList{"Unexpected error. Device I/O error (open): " + env.dir.path()
                                                   + "/prices.txt: " + QString::fromLocal8Bit(std::strerror(EIO))});
}

// The other reads of price files and lists, each with a pipe in the file's place: the text
// file's probe and the service file's check once took it for no file (the check passing it), a
// price list and the fixed values were read as empty. Each refuses it, naming it, without
// waiting on it.
TEST(PriceFiles, EveryOtherReadRefusesAPipeNamingIt)
{
    const struct {
        const char* what;
        const char* file;
        std::function<QString(const QString& dataPath, const QString& file)> read;  // what it tells
    } cases[] = {
        {"text file probe", "prices.txt", [](const QString&, const QString& f) { return ProbeTextPriceFile(f).message; }},
        {"comma file read", "prices.txt",
         [](const QString&, const QString& f) {
             return ReadSeparatedPrices(f, TextLayout::Comma, 2, 1, 2, 0).error.description;
         }},
        {"service file check", "05JAN04.ASX",
         [](const QString&, const QString& f) { return CheckServiceFile(f, "05JAN04.ASX").message; }},
        {"price list", "05Jan04.mv",
         [](const QString&, const QString& f) {
             Sheet s;
             return LoadPriceList(f, s).description;
         }},
        {"fixed values", "StaticMV.dat",
         [](const QString& data, const QString&) {
             QStringList unusable;
             ReadStaticValues(data, &unusable);
             return unusable.join('\n');
         }},
    };
    const QString said[] = {
        "Unexpected error. Not a file: |F",
        "Not a file: |F",
        "Unexpected error. Not a file: |F",
        "Not a file: |F",
        "The fixed values could not be read (Not a file: |F). No code has a fixed value in this update.",
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        TestFolder t;
        const QString file = t.file(cases[i].file);
        const PipeInPlace fifo(file);
        ASSERT_TRUE(fifo.made());
        EXPECT_EQ(cases[i].read(t.path() + "/", file), QString(said[i]).replace("|F", QDir::toNativeSeparators(file)))
            << cases[i].what;
        EXPECT_FALSE(fifo.waited()) << cases[i].what << ": the read waited on the pipe";
    }
}

// A service file or a charting file that could not be looked at (a link that leads round in a
// circle: the look fails), or a folder in its place, was taken for one that is not there: the
// service file gave no prices in silence, the code's charting file was passed over as none.
// Each is named with the system's reason, and no price is written from it.
TEST(PriceFiles, AFileThatCannotBeLookedAtIsNamedNeverTakenForNone)
{
    struct Case {
        const char* what;
        PriceSource source;
        QString file;  // under the test's folder
        bool folder;   // a folder in its place, else a link to itself
        const char* told;  // what names it, "|D/" the test's folder
    };
    const Case cases[] = {
        {"service file, a look that fails", service("120"), "05JAN04.ASX", false,
         "Unexpected error. Device I/O error (open): |D/05JAN04.ASX: Too many levels of symbolic links"},
        {"service file, a folder in its place", service("120"), "05JAN04.ASX", true, "Unexpected error. Not a file: |D/05JAN04.ASX"},
        {"charting file, a look that fails", chart(1.5f, false), "data/ABC.wdt", false, "|D/data/ABC.wdt could not be read (Too many levels of symbolic links)"},
        {"charting file, a folder in its place", chart(1.5f, false), "data/ABC.wdt", true, "|D/data/ABC.wdt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsEnv env;
        c.source(env);
        const QString path = env.dir.path() + "/" + c.file;
        ASSERT_TRUE(QFile::remove(path));
        if (c.folder)
            ASSERT_TRUE(QDir().mkpath(path));
        else
            ASSERT_TRUE(QFile::link(QFileInfo(path).fileName(), path));
        Sheet s;
        s.setText(1, PriceCol::Code, "ABC");
        const FilePricesOutcome out = PriceRowsFromFiles(env.app, s);
        EXPECT_EQ(s.textRC(1, PriceCol::Price), "");
        EXPECT_FALSE(out.written);
        const QString told = QString(c.told).replace("|D/", env.dir.path() + "/");
        const QString said = out.unpriced.join('\n') + vemo::testing::WholeMessages(env.prompter).join('\n');
        EXPECT_TRUE(said.contains(told)) << said.toStdString();
        EXPECT_EQ(QFileInfo(path).isDir(), c.folder);
        EXPECT_EQ(QFileInfo(path).isSymLink(), !c.folder);
    }
}
