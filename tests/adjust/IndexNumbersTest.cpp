// The quarter index table: its 12-byte record, reading it back (two-digit years, damaged
// records named) and the look-up of a date's own quarter.
#include "adjust/IndexNumbers.h"
#include "support/RecordFixtures.h"
#include "support/TempDir.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <random>

using namespace vemo;
using namespace vemo::testing;

namespace {
IndexRecord indexQuarter(const char* qtrEnding, float index)
{
    IndexRecord r;
    r.QtrEnding = qtrEnding;
    r.IndexValue = index;
    return r;
}

IndexTable table(std::initializer_list<std::pair<const char*, float>> rows)
{
    IndexTable t;
    for (const auto& [ymd, index] : rows)
        t.push_back({QString::fromLatin1(ymd), index});
    return t;
}

struct Lookup {
    float index;
    bool found;
};
Lookup lookUp(const IndexTable& t, const char* date)
{
    Lookup l{-1, true};
    GetCpiIndex(t, QString::fromLatin1(date), l.index, l.found);
    return l;
}
} // namespace

TEST(IndexRecord, IsTwelveBytesOfBlankPaddedTextAndALittleEndianSingle)
{
    const QByteArray bytes = indexQuarter("31/3/99", 121.8f).encode();
    EXPECT_EQ(bytes, txt("31/3/99", 8) + f32(121.8f));
    const IndexRecord back = IndexRecord::decode(bytes);
    EXPECT_EQ(back.QtrEnding.trimmed(), "31/3/99");
    EXPECT_FLOAT_EQ(back.IndexValue, 121.8f);
}

TEST(IndexTable, ReadsQuarterEndsWithTheTwoDigitYearRule)
{
    TestFolder t;
    writeRecords(t.file(IndexFileName),
                 std::vector{indexQuarter("31/3/30", 1.0f), indexQuarter("30/9/85", 71.3f),
                             indexQuarter("31/12/99", 124.1f), indexQuarter("30/6/29", 2.0f)});
    IndexTable read;
    ASSERT_FALSE(ReadIndexTable(indexFilePath(t.path()), read));
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0].ymd, "19300331");
    EXPECT_EQ(read[1].ymd, "19850930");
    EXPECT_FLOAT_EQ(read[1].index, 71.3f);
    EXPECT_EQ(read[2].ymd, "19991231");
    EXPECT_EQ(read[3].ymd, "20290630");
}

TEST(IndexTable, MissingFileIsAnEmptyTableAndIsNotCreated)
{
    TestFolder t;
    IndexTable read{{"19990930", 123.4f}};
    EXPECT_FALSE(ReadIndexTable(indexFilePath(t.path()), read));
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(QFile::exists(t.file(IndexFileName)));

    float index = -1;
    bool found = true;
    EXPECT_FALSE(GetCpiIndex(t.path(), "19990930", index, found));
    EXPECT_FALSE(found);
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(QFile::exists(t.file(IndexFileName)));
}

TEST(IndexTable, DamagedRecordsAreNamedWithTheFileAndTheRestStillAnswer)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* inMessage;
        bool otherQuartersUnknown;  // the damaged record's quarter cannot be told
    };
    const QByteArray good = recordBytes(std::vector{indexQuarter("30/9/85", 71.3f), indexQuarter("31/12/85", 72.7f)});
    const Case cases[] = {
        {"partial record", good + QByteArray(5, 'x'), "12-byte records", true},
        {"quarter end not a date", good + indexQuarter("31/2/86", 74.4f).encode(), "31/2/86", true},
        {"blank quarter end", good + indexQuarter("", 74.4f).encode(), "record 3", true},
        {"a lost decimal point", good + indexQuarter("31/3/86", 744.0f).encode() + indexQuarter("30/6/86", 1000.0f).encode(),
         "1000.0 of the quarter ending 30/6/86", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder t;
        t.write(IndexFileName, c.bytes);
        IndexTable read{{"19990930", 123.4f}};
        const FileError e = ReadIndexTable(indexFilePath(t.path()), read);
        ASSERT_TRUE(e);
        EXPECT_TRUE(e.description.contains(IndexFileName)) << e.description.toStdString();
        EXPECT_TRUE(e.description.contains(c.inMessage)) << e.description.toStdString();
        EXPECT_EQ(t.read(IndexFileName), c.bytes);

        // The whole records answer; the damaged one answers nothing.
        float index = -1;
        bool found = false;
        EXPECT_TRUE(GetCpiIndex(t.path(), "19851115", index, found));
        EXPECT_TRUE(found);
        EXPECT_FLOAT_EQ(index, 72.7f);
        EXPECT_FALSE(lookUp(read, "19860615").found);
        EXPECT_FALSE(IndexQuarterUnreadable(read, QStringLiteral("19851115")));
        EXPECT_TRUE(IndexQuarterUnreadable(read, QStringLiteral("19860615")));
        // A quarter the list simply lacks is one it cannot give only when a record's quarter
        // cannot be told.
        EXPECT_EQ(IndexQuarterUnreadable(read, QStringLiteral("19930215")), c.otherQuartersUnknown);
    }
    // 744.0 is below the limit and answers; the file is named once with every damaged record.
    TestFolder t;
    QByteArray slips = good;
    for (const char* end : {"31/3/86", "30/6/86", "30/9/86", "31/12/86", "31/3/87", "30/6/87", "30/9/87"})
        slips += indexQuarter(end, -1.0f).encode();
    t.write(IndexFileName, slips);
    IndexTable read;
    const FileError e = ReadIndexTable(indexFilePath(t.path()), read);
    EXPECT_EQ(read.size(), 9u);
    EXPECT_EQ(e.description.count(IndexFileName), 1);
    // The list's one form: the first few, the count, every one in the detail.
    EXPECT_TRUE(e.description.endsWith(QLatin1String("\nand 2 more (7 in all, listed in the details)")))
        << e.description.toStdString();
    EXPECT_EQ(e.detail.split('\n').size(), 7);
    EXPECT_FALSE(IndexQuarterUnreadable(IndexTable{{"19851231", 72.7f}}, QStringLiteral("19930215")));
}

TEST(QuarterKey, IsTheYearAndTheQuarterOfTheMonth)
{
    // The year times ten plus the quarter 1..4 of the month; 0 for no month.
    const std::pair<const char*, int> cases[] = {
        {"19990101", 1}, {"19990331", 1}, {"19990401", 2}, {"19990630", 2}, {"19990715", 3},
        {"19990930", 3}, {"19991001", 4}, {"19991231", 4}, {"19991301", 0}, {"19990001", 0},
        {"1999", 0},     {"1999ab01", 0},
    };
    for (const auto& [ymd, q] : cases)
        EXPECT_EQ(QuarterKey(QString::fromLatin1(ymd)), q ? 19990 + q : 0) << ymd;
}

TEST(GetCpiIndex, AnswersFromTheQuarterEndOnOrAfterTheDateInItsOwnQuarter)
{
    const IndexTable t = table({{"19850630", 70.0f}, {"19850930", 71.0f}, {"19851231", 72.0f}, {"19860331", 73.0f}});
    struct Case {
        const char* date;
        float index;
        bool found;
    };
    const Case cases[] = {
        {"19851115", 72.0f, true},   // stops at December 1985
        {"19850930", 71.0f, true},   // a quarter end answers for itself
        {"19860101", 73.0f, true},
        {"19850515", 70.0f, true},   // the first entry answers like any other
        {"19850630", 70.0f, true},
        {"19850331", 0, false},      // stops at June 1985: another quarter
        {"19860615", 0, false},      // after the last quarter
        {"19851301", 0, false},      // no month
    };
    for (const Case& c : cases) {
        const Lookup l = lookUp(t, c.date);
        EXPECT_EQ(l.found, c.found) << c.date;
        EXPECT_FLOAT_EQ(l.index, c.index) << c.date;
    }
}

TEST(GetCpiIndex, AQuarterIsFoundWhereverTheListHoldsIt)
{
    // The list in the order it was typed: December 1987 added below September 1999, and
    // March 1986 between them. Two entries of one quarter with one number (a date typed inside
    // it, 15/11/85, and its end) answer for the whole of it.
    const IndexTable t = table({{"19850930", 71.3f}, {"19990930", 123.4f}, {"19860331", 74.4f},
                                {"19851231", 72.7f}, {"19871231", 85.5f}, {"19851115", 72.7f}});
    struct Case {
        const char* date;
        float index;
    };
    const Case cases[] = {
        {"19871110", 85.5f}, {"19871231", 85.5f}, {"19860101", 74.4f}, {"19990915", 123.4f},
        {"19851001", 72.7f}, {"19851115", 72.7f}, {"19851120", 72.7f}, {"19850701", 71.3f},
    };
    for (const Case& c : cases) {
        const Lookup l = lookUp(t, c.date);
        EXPECT_TRUE(l.found) << c.date;
        EXPECT_FLOAT_EQ(l.index, c.index) << c.date;
    }
    EXPECT_FALSE(lookUp(t, "19880215").found);  // March 1988 is not in the list
    // Only a date typed inside a quarter: it answers for the whole of it.
    EXPECT_FLOAT_EQ(lookUp(table({{"19990930", 123.4f}, {"19851115", 72.0f}}), "19851220").index, 72.0f);
}

TEST(IndexNumbers, AreUsedAsTheListShowsThemAndAMissingQuarterIsNamed)
{
    // A typed 123.45 shows as 123.5 and is used as 123.5.
    EXPECT_FLOAT_EQ(IndexNumberAsShown(123.45), 123.5f);
    EXPECT_FLOAT_EQ(IndexNumberAsShown(123.44), 123.4f);
    EXPECT_FLOAT_EQ(IndexNumberAsShown(71.3f), 71.3f);
    TestFolder dir;
    IndexRecord r;
    r.QtrEnding = QStringLiteral("30/9/99");
    r.IndexValue = 123.46f;  // shown as 123.5
    vemo::testing::writeRecords(indexFilePath(dir.path()), std::vector{r});
    float index = 0;
    bool found = false;
    ASSERT_FALSE(GetCpiIndex(dir.path(), QStringLiteral("19990915"), index, found));
    EXPECT_TRUE(found);
    EXPECT_FLOAT_EQ(index, 123.5f);

    EXPECT_EQ(MissingIndexText(QStringLiteral("19940215")), "No index number for the quarter ending 31/3/94");
    EXPECT_EQ(QuarterEndingOf(QStringLiteral("19960510")), "30/6/96");
    EXPECT_EQ(QuarterEndingOf(QStringLiteral("20001101")), "31/12/00");
}

TEST(GetCpiIndex, AMissingYearIsNotAnsweredFromTheSameQuarterOfALaterYear)
{
    const IndexTable t = table({{"19941231", 112.8f}, {"19960331", 119.0f}, {"19960630", 119.8f}});
    EXPECT_FALSE(lookUp(t, "19950215").found);  // not the March 1996 index
    EXPECT_FALSE(lookUp(t, "19950515").found);
    EXPECT_FLOAT_EQ(lookUp(t, "19960215").index, 119.0f);
    EXPECT_FALSE(lookUp(IndexTable{}, "19960215").found);
}

TEST(GetCpiIndex, ReadsTheFileInTheProgramFolder)
{
    // ABS CPI, all groups, weighted average of eight capital cities (the ATO's CGT table).
    TestFolder t;
    writeRecords(t.file(IndexFileName),
                 std::vector{indexQuarter("31/3/95", 114.7f), indexQuarter("30/6/95", 116.2f),
                             indexQuarter("30/9/95", 117.6f), indexQuarter("30/9/99", 123.4f)});
    float index = 0;
    bool found = false;
    ASSERT_FALSE(GetCpiIndex(t.path(), "19950510", index, found));
    EXPECT_TRUE(found);
    EXPECT_FLOAT_EQ(index, 116.2f);
    ASSERT_FALSE(GetCpiIndex(t.path(), "19990921", index, found));
    EXPECT_TRUE(found);
    EXPECT_FLOAT_EQ(index, 123.4f);
}

// A list an earlier version saved could hold one quarter twice with different numbers (typed
// again below later quarters): the look-up took whichever came first, so the figure depended
// on the order of the rows. Neither is taken now, and the file names the quarter.
TEST(GetCpiIndex, AQuarterHeldWithTwoDifferentNumbersIsNeitherTakenAndIsNamed)
{
    TestFolder t;
    writeRecords(t.file(IndexFileName),
                 std::vector{indexQuarter("30/9/87", 84.3f), indexQuarter("31/12/87", 85.5f),
                             indexQuarter("30/9/99", 123.4f), indexQuarter("31/12/87", 58.5f),
                             indexQuarter("31/12/99", 124.1f), indexQuarter("15/11/99", 124.9f)});
    IndexTable read;
    const FileError e = ReadIndexTable(indexFilePath(t.path()), read);
    ASSERT_TRUE(e);
    EXPECT_TRUE(e.description.contains(IndexFileName));
    EXPECT_TRUE(e.description.contains(
        QLatin1String("The quarter ending 31/12/87 has different index numbers in records 2 and 4: 58.5 and 85.5.")))
        << e.description.toStdString();
    EXPECT_TRUE(e.description.contains(QLatin1String("31/12/99 has different index numbers in records 5 and 6")));
    ASSERT_EQ(read.size(), 6u);

    for (const char* date : {"19871115", "19871231", "19991231", "19991001"}) {
        EXPECT_FALSE(lookUp(read, date).found) << date;
        EXPECT_TRUE(IndexQuarterUnreadable(read, QString::fromLatin1(date))) << date;
    }
    EXPECT_FLOAT_EQ(lookUp(read, "19870915").index, 84.3f);
    EXPECT_FALSE(IndexQuarterUnreadable(read, QStringLiteral("19870915")));
    // The latest quarter the list answers for passes over December 1999.
    ASSERT_NE(LatestIndexQuarter(read), nullptr);
    EXPECT_EQ(LatestIndexQuarter(read)->ymd, "19990930");

    // The same number twice is one reading: it answers, and nothing is named.
    writeRecords(t.file(IndexFileName), std::vector{indexQuarter("31/12/87", 85.5f), indexQuarter("30/9/99", 123.4f),
                                                    indexQuarter("31/12/87", 85.5f)});
    ASSERT_FALSE(ReadIndexTable(indexFilePath(t.path()), read));
    EXPECT_FLOAT_EQ(lookUp(read, "19871115").index, 85.5f);
    EXPECT_EQ(LatestIndexQuarter(read)->ymd, "19990930");
    EXPECT_EQ(LatestIndexQuarter(IndexTable{}), nullptr);
}

namespace {

// What the list says of a quarter, read by walking every entry: its number when its entries
// agree on a usable one, whether it is held at all, and its entry dated last.
struct Walked {
    bool found = false;
    float index = 0;
    bool held = false;
    int latest = -1;
};
Walked walkFor(const std::vector<IndexEntry>& list, int key)
{
    Walked w;
    bool agree = true;
    for (size_t i = 0; i < list.size(); ++i) {
        if (QuarterKey(list[i].ymd) != key || key == 0)
            continue;
        if (!w.held) {
            w.held = true;
            w.index = list[i].index;
            w.latest = int(i);
            continue;
        }
        agree = agree && list[i].index == w.index;
        if (list[i].ymd > list[size_t(w.latest)].ymd)
            w.latest = int(i);
    }
    w.found = w.held && agree && UsableIndex(w.index);
    if (!w.found)
        w.index = 0;
    return w;
}

} // namespace

// The look-ups answer from a quarter index kept as the list is read, not from a walk of the
// list: on lists typed in any order, with dates inside quarters, quarters held twice with one
// number or two, numbers that are slips and records whose quarter cannot be told, every answer
// is the walk's.
TEST(IndexTable, TheQuarterIndexAnswersAsAWalkOfTheWholeList)
{
    const char* const dates[] = {"19901231", "19901115", "19910331", "19910215", "19910630",
                                 "19910930", "19911231", "19920331", ""};
    const float numbers[] = {102.5f, 102.5f, 102.5f, 103.0f, 0.0f, 1500.0f};
    const char* const sought[] = {"19901001", "19901231", "19910101", "19910401", "19910815",
                                  "19911130", "19920210", "19920515", "19891231", "19911301"};
    std::mt19937 rng(60);
    for (int round = 0; round < 400; ++round) {
        std::vector<IndexEntry> list;
        IndexTable t;
        const size_t n = rng() % 24;
        for (size_t i = 0; i < n; ++i) {
            IndexEntry e{QString::fromLatin1(dates[rng() % std::size(dates)]), numbers[rng() % std::size(numbers)]};
            list.push_back(e);
            t.push_back(e);
        }
        const bool undated = std::any_of(list.begin(), list.end(), [](const IndexEntry& e) { return e.ymd.isEmpty(); });
        int latestKey = 0;
        for (const char* date : sought) {
            const QString ymd = QString::fromLatin1(date);
            const Walked w = walkFor(list, QuarterKey(ymd));
            const Lookup l = lookUp(t, date);
            ASSERT_EQ(l.found, w.found) << round << ' ' << date;
            ASSERT_FLOAT_EQ(l.index, w.index) << round << ' ' << date;
            ASSERT_EQ(IndexQuarterUnreadable(t, ymd), !w.found && (undated || w.held)) << round << ' ' << date;
        }
        for (const char* date : dates)
            if (const int key = QuarterKey(QString::fromLatin1(date)); key != 0 && walkFor(list, key).found)
                latestKey = std::max(latestKey, key);
        const IndexEntry* latest = LatestIndexQuarter(t);
        if (latestKey == 0) {
            ASSERT_EQ(latest, nullptr) << round;
        } else {
            ASSERT_NE(latest, nullptr) << round;
            ASSERT_EQ(latest, &t[size_t(walkFor(list, latestKey).latest)]) << round;
        }
    }
}
