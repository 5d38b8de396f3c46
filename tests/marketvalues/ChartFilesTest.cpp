// The charting programs' price files: the three searches of a file, its whole records only,
// and where the file of a code is looked for.
#include "marketvalues/ChartFiles.h"
#include "core/SettingsState.h"
#include "support/TempDir.h"
#include "support/QStringPrint.h"
#include "ChartFixture.h"
#include "core/Cp1252.h"
#include "marketvalues/ServiceFiles.h"
#include "support/ReadCuts.h"
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

using namespace vemo;
using namespace vemo::test;

namespace {

struct Chart : ::testing::Test {
    TestFolder dir;
    WdtFile file;
    void make(const std::vector<WdtDay>& days, const QByteArray& tail = {})
    {
        dir.write("ABC.wdt", wdtBytes(days) + tail);
        ASSERT_FALSE(file.open(dir.file("ABC.wdt")));
    }
    static QString price(const std::optional<ChartPrice>& p)
    {
        return p ? QString::number(p->close) + QStringLiteral(" on ") + QString::number(p->ymd) : QStringLiteral("none");
    }
    // The record a search stopped at, as its close and date stand.
    static QString price(const std::optional<WdtRecord>& r)
    {
        return r ? QString::number(r->ClosePrice) + QStringLiteral(" on ") + r->PriceDate : QStringLiteral("none");
    }
};

// Nine days, 2 to 10 January 2004, closing 1 to 9.
std::vector<WdtDay> nineDays()
{
    return {{"20040102", 1}, {"20040103", 2}, {"20040104", 3}, {"20040105", 4}, {"20040106", 5},
            {"20040107", 6}, {"20040108", 7}, {"20040109", 8}, {"20040110", 9}};
}

} // namespace

TEST_F(Chart, TheAutomaticListTakesOnlyThatDayAndReadsAtMostSixRecords)
{
    struct Case {
        const char* what;
        std::vector<WdtDay> days;
        int wanted;
        const char* expected;
    };
    std::vector<WdtDay> gap = nineDays();
    gap.erase(gap.begin() + 5);  // no 7 January
    std::vector<WdtDay> eight = nineDays();
    eight.pop_back();
    const Case cases[] = {
        {"last record on the day", {{"20040101", 1}, {"20040102", 2.5f}}, 20040102, "2.5 on 20040102"},
        {"day three back in a long file", nineDays(), 20040107, "6 on 20040107"},
        {"day missing between", gap, 20040107, "none"},
        {"day six back is too far", nineDays(), 20040104, "none"},
        {"eight records end after the day", eight, 20040107, "none"},
        {"last close 0", {{"20040101", 1}, {"20040102", 0}}, 20040102, "none"},
        {"data ends before the day", nineDays(), 20040112, "none"},
        {"date not a real date", {{"20040101", 1}, {"20040231", 2}}, 20040231, "none"},
    };
    for (const Case& c : cases) {
        make(c.days);
        EXPECT_EQ(price(ChartCloseOnDay(file, c.wanted)), c.expected) << c.what;
        EXPECT_LE(file.recordsRead(), 6) << c.what;
    }
}

TEST_F(Chart, TheLatestCloseStepsBackOverDaysWithoutOne)
{
    make({{"20040101", 9}, {"20040102", 1.1f}, {"20040105", 0}});
    EXPECT_EQ(price(ChartLatestRecord(file)), "1.1 on 20040102");
    make({{"20040105", 0}});
    EXPECT_EQ(price(ChartLatestRecord(file)), "none");
    make({{"20040102", 5}, {"20040105", 0}});
    EXPECT_EQ(price(ChartLatestRecord(file)), "none");  // record 1 is never reached
    // A partial record at the end is no record.
    make({{"20040102", 5}, {"20040105", 3}}, QByteArray(30, 'x'));
    EXPECT_EQ(file.count(), 2);
    EXPECT_EQ(price(ChartLatestRecord(file)), "3 on 20040105");
}

// A read that failed after the open (the charting program cutting the file under the update)
// gave the search no record, and the update said the file held no close. The failure is kept,
// with its reason, for the update to tell, and the file is read afresh when opened again. A
// failing disk part-way is told by the system's reason, not as a file that became shorter.
TEST_F(Chart, AReadThatFailsAfterTheOpenIsKeptWithItsReason)
{
    const QString eio = QString::fromLocal8Bit(std::strerror(EIO));
    const struct {
        bool cutShort;  // else the disk fails from byte 60 on
        QString reason;
        QString again;  // opened again, as the file then stands
    } cases[] = {{true, "the file became shorter as it was read", "9 on 20040101"}, {false, eio, "1.1 on 20040102"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        make({{"20040101", 9}, {"20040102", 1.1f}, {"20040105", 0}});
        EXPECT_FALSE(file.readError());
        std::optional<vemo::testing::ReadCut> cut;
        if (c.cutShort)
            ASSERT_TRUE(QFile::resize(dir.file("ABC.wdt"), 50));
        else
            cut.emplace("ABC.wdt", 60, EIO);
        EXPECT_EQ(price(ChartLatestRecord(file)), "none");
        cut.reset();
        EXPECT_EQ(file.readError().number, FileErr::DeviceIO);
        EXPECT_EQ(file.readError().reason, c.reason);
        EXPECT_EQ(ChartUnreadableText("ABC.wdt", file.readError(), "ABC"),
                  "The charting file ABC.wdt could not be read (" + c.reason + "): ABC is left without a price.");
        ASSERT_FALSE(file.open(dir.file("ABC.wdt")));
        EXPECT_FALSE(file.readError());
        EXPECT_EQ(price(ChartLatestRecord(file)), c.again);
    }
}

// A newest close below zero or not a number stood aside for the day before's, which was taken
// under the list's date without a word: only a close of 0 is passed over; the record of any
// other close is given, for the update to tell.
TEST_F(Chart, ACloseThatIsNoPriceWasPassedOverForTheDayBefores)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float close;
        const char* latest;
        const char* asAt;  // of 15 March
    };
    const Case cases[] = {
        {-2.91f, "-2.91 on 20240315", "-2.91 on 20240315"},
        {nan, "nan on 20240315", "nan on 20240315"},
        {-inf, "-inf on 20240315", "-inf on 20240315"},
        {0, "2.94 on 20240314", "2.94 on 20240314"},
        {-0.0f, "2.94 on 20240314", "2.94 on 20240314"},
    };
    for (const Case& c : cases) {
        make({{"20240313", 2.9f}, {"20240314", 2.94f}, {"20240315", c.close}});
        EXPECT_EQ(price(ChartLatestRecord(file)), c.latest) << c.close;
        EXPECT_EQ(price(ChartRecordAsAt(file, 20240315)), c.asAt) << c.close;
    }
    // Stepping back from a day without a close stops at one that is no price.
    make({{"20240313", 2.9f}, {"20240314", -1}, {"20240315", 0}});
    EXPECT_EQ(price(ChartLatestRecord(file)), "-1 on 20240314");
    EXPECT_EQ(price(ChartRecordAsAt(file, 20240315)), "-1 on 20240314");
}

// The newest whole records whose date is no day (zeroed in place by a crash, or dated wrong)
// are set aside as the file opens, whatever their close: the searches see the records before
// them, and the file tells what it set aside. A record that is no day with a day after it stays.
TEST_F(Chart, TheNewestRecordsThatAreNoDayAreSetAside)
{
    const QByteArray zero(50, '\0');
    const struct {
        const char* what;
        std::vector<WdtDay> days;
        QByteArray tail;
        qint64 count, noDay;
        bool zeroed;
        const char* date;
        const char* latest;
    } cases[] = {
        {"one zeroed", {{"20040101", 1}, {"20040102", 2}}, zero, 2, 1, true, "", "2 on 20040102"},
        {"no day with a close, then zeroed", {{"20040101", 1}, {"20040102", 2}, {"2004013x", 3}}, zero, 2, 2, true, "",
         "2 on 20040102"},
        {"no day with a close", {{"20040101", 1}, {"20040102", 2}, {"2004013x", 3}}, {}, 2, 1, false, "2004013x",
         "2 on 20040102"},
        {"zeroed, then a day", {}, zero + wdtBytes({{"20040101", 1}, {"20040102", 2}}), 3, 0, false, "", "2 on 20040102"},
        {"zeroed throughout, in many blocks", {}, QByteArray(50 * 5000, '\0'), 0, 5000, true, "", "none"},
        {"a day without a close", {{"20040101", 1}, {"20040102", 2}, {"20040105", 0}}, {}, 3, 0, false, "", "2 on 20040102"},
    };
    for (const auto& c : cases) {
        make(c.days, c.tail);
        EXPECT_EQ(file.count(), c.count) << c.what;
        EXPECT_EQ(file.noDayRecords(), c.noDay) << c.what;
        EXPECT_EQ(file.damagedEnd(), c.noDay != 0) << c.what;
        EXPECT_EQ(file.noDayZeroed(), c.zeroed) << c.what;
        EXPECT_EQ(file.noDayDate(), c.date) << c.what;
        EXPECT_EQ(price(ChartLatestRecord(file)), c.latest) << c.what;
    }
    // The automatic list's search reads no more of the records before them than of a whole file.
    make(nineDays(), zero + zero);
    EXPECT_EQ(price(ChartCloseOnDay(file, 20040107)), "6 on 20040107");
    EXPECT_LE(file.recordsRead(), 6);
    EXPECT_EQ(price(ChartRecordAsAt(file, 20040110)), "9 on 20040110");
}

// A record that is no day before the newest day was passed by each search as if it were
// none: the step back over days without a close went past it, and the searches for a day
// looked past it in silence. Each search gives the first it meets, and whether it stopped there.
TEST_F(Chart, ARecordThatIsNoDayBeforeTheNewestIsGivenBySearchesThatMeetIt)
{
    const QByteArray zero(50, '\0');
    auto noDayOf = [](const ChartNoDay& d) {
        return d ? QStringLiteral("record %1%2%3").arg(d.record).arg(d.zeroed ? " zeroed" : " \"" + d.date + "\"")
                       .arg(d.stopped ? ", stopped" : "")
                 : QStringLiteral("none met");
    };
    // 2 to 10 January, the 8th zeroed (record 7), the 9th and 10th without a close.
    std::vector<WdtDay> days = nineDays();
    days[7].close = days[8].close = 0;
    const QByteArray bytes = wdtBytes(std::vector<WdtDay>(days.begin(), days.begin() + 6)) + zero
        + wdtBytes(std::vector<WdtDay>(days.begin() + 7, days.end()));
    dir.write("ABC.wdt", bytes);
    ASSERT_FALSE(file.open(dir.file("ABC.wdt")));
    ChartNoDay d;
    EXPECT_EQ(price(ChartLatestRecord(file, &d)), "none");
    EXPECT_EQ(noDayOf(d), "record 7 zeroed, stopped");
    d = {};
    bool missing = false;
    EXPECT_EQ(price(ChartRecordAsAt(file, 20040110, &missing, &d)), "none");
    EXPECT_EQ(noDayOf(d), "record 7 zeroed, stopped");
    d = {};
    EXPECT_EQ(price(ChartRecordAsAt(file, 20040107, &missing, &d)), "6 on 20040107");
    EXPECT_EQ(noDayOf(d), "record 7 zeroed");
    d = {};
    EXPECT_EQ(price(ChartRecordAsAt(file, 20040108, &missing, &d)), "none");
    EXPECT_TRUE(missing);
    EXPECT_EQ(noDayOf(d), "record 7 zeroed");
    // The automatic list: the day looked for past it, within its six records.
    days[8].close = 9;
    dir.write("ABC.wdt", wdtBytes(std::vector<WdtDay>(days.begin(), days.begin() + 6)) + wdtBytes({{"2004010x", 8}})
                             + wdtBytes(std::vector<WdtDay>(days.begin() + 7, days.end())));
    ASSERT_FALSE(file.open(dir.file("ABC.wdt")));
    d = {};
    EXPECT_EQ(price(ChartCloseOnDay(file, 20040107, &d)), "6 on 20040107");
    EXPECT_EQ(noDayOf(d), "record 7 \"2004010x\"");
    EXPECT_LE(file.recordsRead(), 6);
    d = {};
    EXPECT_EQ(price(ChartCloseOnDay(file, 20040110, &d)), "9 on 20040110");
    EXPECT_EQ(noDayOf(d), "none met");  // not among the records read
}

TEST_F(Chart, AParticularDateTakesItsCloseOrTheNearestEarlierOne)
{
    make({{"20040101", 1}, {"20040102", 2}, {"20040105", 5}, {"20040106", 6}});
    EXPECT_EQ(price(ChartRecordAsAt(file, 20040105)), "5 on 20040105");
    EXPECT_EQ(price(ChartRecordAsAt(file, 20040103)), "none");  // the file skips that day
    EXPECT_EQ(price(ChartRecordAsAt(file, 20040107)), "none");  // the file ends before it
    make({{"20040101", 1}, {"20040102", 2}, {"20040105", 0}, {"20040106", 6}});
    EXPECT_EQ(price(ChartRecordAsAt(file, 20040105)), "2 on 20040102");
}

TEST(ChartFolders, AnOptionCodeIsLookedForInEachFolderAndNeverInTheWorkingFolder)
{
    TestFolder dir;
    const QString root = dir.path() + "/";
    dir.write("ABC.wdt", "");  // in the working folder's place: never found
    QDir().mkpath(root + "codes");
    QDir().mkpath(root + "options");
    QDir().mkpath(root + "extra");
    dir.write("codes/Opt1.WDT", "x");
    dir.write("extra/OPT2.wdt", "x");
    dir.write("codes/BHP.wdt", "x");
    dir.write("wmpaths.lst", ("\"" + root + "codes\",x,y,z,\"" + root + "options\\\"\r\nfirst," + root + "extra\r\n").toUtf8());

    SettingsState s;
    s.SysPath = root;
    s.ChtDataPath = root + "codes/";
    const ChartFolders viaList = MakerChartFolders(s, 3);
    EXPECT_EQ(viaList.code, root + "codes/");
    EXPECT_EQ(viaList.option, root + "options/");
    EXPECT_EQ(viaList.extraOption, root + "extra/");
    EXPECT_EQ(FindChartFile(viaList, "OPT1", true), root + "codes/Opt1.WDT");  // any letter case
    EXPECT_EQ(FindChartFile(viaList, "OPT2", true), root + "extra/OPT2.wdt");
    EXPECT_EQ(FindChartFile(viaList, "OPT2", false), "");  // a share code: the code folder only
    EXPECT_EQ(FindChartFile(viaList, "bhp", false), root + "codes/BHP.wdt");
    EXPECT_EQ(FindChartFile(viaList, "../codes/BHP", false), "");  // not a code

    const ChartFolders plain = MakerChartFolders(s, 1);
    EXPECT_EQ(plain.code, root + "codes/");
    EXPECT_EQ(plain.option, root + "codes/");
    EXPECT_EQ(plain.extraOption, "");
    ChartFolders none;
    EXPECT_FALSE(none.any());
    EXPECT_EQ(FindChartFile(none, "ABC", true), "");
}

// A list of folders whose read failed part-way named the folders before the failure, one of
// them cut short, and no others: the charting list took codes from the first folder alone, the
// service's folders were offered cut. Neither is taken: no folder, and the failure by the
// system's reason.
TEST(ChartFolders, AListOfFoldersWhoseReadFailsPartWayGivesNoFolderAndSaysWhy)
{
    TestFolder dir;
    const QString root = dir.path() + "/";
    const QByteArray charts = ("\"" + root + "codes\",x,y,z,\"" + root + "options\"\r\nfirst," + root + "extra\r\n").toUtf8();
    const QByteArray service = (root + "dl/\r\n" + root + "in/\r\n" + root + "out/\r\n").toUtf8();
    dir.write("wmpaths.lst", charts);
    dir.write("Orxpath.dat", service);
    SettingsState s;
    s.SysPath = root;
    const QString eio = QString::fromLocal8Bit(std::strerror(EIO));
    {
        const vemo::testing::ReadCut cut("wmpaths.lst", charts.indexOf("first") + 8, EIO);
        const ChartFolders f = MakerChartFolders(s, 3);
        EXPECT_FALSE(f.any());
        EXPECT_EQ(f.unread.reason, eio);
        EXPECT_EQ(ChartFoldersUnreadText(f.unread), "The list of charting folders " + root + "wmpaths.lst could not be read ("
                                                        + eio + "): no price is read from the charting files.");
    }
    {
        const vemo::testing::ReadCut cut("Orxpath.dat", service.indexOf("in/") + 1, EIO);
        FileError err;
        EXPECT_EQ(ReadOrxPathFile(root, &err), QStringList());
        EXPECT_EQ(err.reason, eio);
    }
    EXPECT_EQ(MakerChartFolders(s, 3).extraOption, root + "extra/");
    EXPECT_EQ(ReadOrxPathFile(root).size(), 3);
}

// The charting system's list of folders was read in the code page only: one written as UTF-8
// (as a system of today writes it) named folders with their letters turned into others.
TEST(ChartFolders, TheListOfFoldersIsReadInTheCodePageOrAsUTF8)
{
    TestFolder dir;
    const QString root = dir.path() + "/";
    const QString folder = root + "Zoë's charts/";
    QDir().mkpath(folder);
    SettingsState s;
    s.SysPath = root;
    for (const bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "code page");
        const QString line = "\"" + folder + "\",x,y,z,\"" + folder + "\"\r\n";
        if (!utf8 && !cp1252::canEncode(line))
            continue;  // a temporary folder the code page cannot name
        dir.write("wmpaths.lst", utf8 ? line.toUtf8() : cp1252::encode(line));
        const ChartFolders f = MakerChartFolders(s, 3);
        EXPECT_EQ(f.code, folder);
        EXPECT_EQ(f.option, folder);
    }
}
