// The generic record file: numbering from 1, case-insensitive names, refusal of damaged
// files without changing them, and atomic whole-file rewrites.
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "support/RecordFixtures.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"
#include <QDir>
#include "support/IoFaults.h"
#include "support/ReadCuts.h"
#include "support/ScriptedPrompter.h"
#include "core/CommitJournal.h"
#include "core/CommitRecovery.h"
#include <gtest/gtest.h>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace vemo;
using namespace vemo::testing;

namespace {
MiscRecord misc(const QString& code)
{
    MiscRecord r;
    r.Code = code;
    r.SecName = "name of " + code;
    return r;
}
} // namespace

TEST(RecordFile, MissingFileHasNoRecordsAndIsNotCreatedByReading)
{
    TestFolder t;
    RecordFile<MiscRecord> f(t.file("MisCodes.DAT"));
    qint64 n = -1;
    EXPECT_FALSE(f.count(n));
    EXPECT_EQ(n, 0);
    std::vector<MiscRecord> all;
    EXPECT_FALSE(f.readAll(all));
    EXPECT_TRUE(all.empty());
    EXPECT_FALSE(QFile::exists(t.file("MisCodes.DAT")));

    EXPECT_FALSE(f.ensureExists());
    EXPECT_EQ(QFileInfo(t.file("MisCodes.DAT")).size(), 0);
}

// A record file that did not exist was once made without a look at a change of several files
// still waiting for the next start, which names it.
TEST(RecordFile, AMissingFileOfAnUnfinishedChangeIsNotMade)
{
    TestFolder t;
    t.write("DORI1.EQY", "old");
    FileError failed;
    {
        UndoFails undo(2);
        files::StagedFiles set(t.path());
        ASSERT_FALSE(set.stage(t.file("DORI1.EQY"), "new"));
        ASSERT_FALSE(set.stage(t.file("DORI1.DIV"), "new"));
        failed = set.commit();
    }
    ASSERT_EQ(failed.leftNew, QStringList{t.file("DORI1.EQY")});
    EXPECT_EQ(RecordFile<MiscRecord>(t.file("DORI1.DIV")).ensureExists().number, FileErr::UnfinishedChange);
    EXPECT_FALSE(QFile::exists(t.file("DORI1.DIV")));
    EXPECT_EQ(files::recoverCommit(t.path(), {}).outcome, files::CommitRecovery::Outcome::Undone);
    EXPECT_FALSE(RecordFile<MiscRecord>(t.file("DORI1.DIV")).ensureExists());
    EXPECT_TRUE(QFile::exists(t.file("DORI1.DIV")));
}

TEST(RecordFile, WriteReadAppendByRecordNumber)
{
    TestFolder t;
    RecordFile<MiscRecord> f(t.file("MisCodes.DAT"));
    ASSERT_FALSE(f.write(1, misc("AAA")));   // count + 1 appends, creating the file
    ASSERT_FALSE(f.append(misc("BBB")));
    ASSERT_FALSE(f.write(3, misc("CCC")));
    ASSERT_FALSE(f.write(2, misc("XYZ")));   // in place
    qint64 n = 0;
    ASSERT_FALSE(f.count(n));
    EXPECT_EQ(n, 3);
    MiscRecord r;
    ASSERT_FALSE(f.read(2, r));
    EXPECT_EQ(r.Code.trimmed(), "XYZ");
    EXPECT_EQ(t.read("MisCodes.DAT").mid(64, 6), QByteArray("XYZ   "));

    // Out of range: no record 0, none past the end, no gap on writing.
    EXPECT_EQ(f.read(0, r).number, FileErr::BadRecordNumber);
    EXPECT_EQ(f.read(4, r).number, FileErr::BadRecordNumber);
    EXPECT_EQ(f.write(5, misc("GAP")).number, FileErr::BadRecordNumber);
    EXPECT_EQ(t.read("MisCodes.DAT").size(), 3 * 64);
}

TEST(RecordFile, NamesMatchWithoutRegardToCase)
{
    TestFolder t;
    writeRecords<MiscRecord>(t.file("MisCodes.DAT"), {misc("A")});
    RecordFile<MiscRecord> lower(t.file("miscodes.dat"));
    ASSERT_FALSE(lower.append(misc("B")));
    ASSERT_FALSE(lower.rewrite({misc("C")}));
    EXPECT_EQ(QDir(t.path()).entryList(QDir::Files), QStringList{"MisCodes.DAT"});
    EXPECT_EQ(readRecords<MiscRecord>(t.file("MisCodes.DAT")).at(0).Code.trimmed(), "C");
}

TEST(RecordFile, LengthNotAWholeNumberOfRecordsIsRefusedAndLeftAlone)
{
    TestFolder t;
    const QByteArray bytes = recordBytes<MiscRecord>({misc("A"), misc("B")}) + "tail";
    t.write("MisCodes.DAT", bytes);
    RecordFile<MiscRecord> f(t.file("MisCodes.DAT"));
    qint64 n = 0;
    MiscRecord r;
    std::vector<MiscRecord> all;
    const FileError e = f.count(n);
    EXPECT_EQ(e.number, FileErr::BadFileFormat);
    EXPECT_TRUE(e.description.contains("132 bytes") && e.description.contains("put back a whole copy of it"))
        << e.description.toStdString();
    EXPECT_EQ(f.read(1, r).number, FileErr::BadFileFormat);
    EXPECT_EQ(f.readAll(all).number, FileErr::BadFileFormat);
    EXPECT_TRUE(all.empty());
    EXPECT_EQ(f.append(misc("C")).number, FileErr::BadFileFormat);
    EXPECT_EQ(f.write(1, misc("C")).number, FileErr::BadFileFormat);
    EXPECT_EQ(t.read("MisCodes.DAT"), bytes);
    // A folder whose name holds "%2" once had the length put in its place.
    QDir(t.path()).mkdir("a%2b%3");
    t.write("a%2b%3/MisCodes.DAT", bytes);
    qint64 m = 0;
    EXPECT_TRUE(RecordFile<MiscRecord>(t.file("a%2b%3/MisCodes.DAT"))
                    .count(m)
                    .description.startsWith(t.file("a%2b%3/MisCodes.DAT")
                                            + " is 132 bytes long, which is not a whole number of 64-byte records. "));
}

TEST(RecordFile, MissingFolderIsAnError)
{
    TestFolder t;
    RecordFile<MiscRecord> f(t.file("nofolder/MisCodes.DAT"));
    qint64 n = 0;
    EXPECT_EQ(f.count(n).number, FileErr::PathNotFound);
    EXPECT_EQ(f.append(misc("A")).number, FileErr::PathNotFound);
    EXPECT_EQ(f.rewrite({misc("A")}).number, FileErr::PathNotFound);
    EXPECT_EQ(f.ensureExists().number, FileErr::PathNotFound);
    EXPECT_FALSE(QFileInfo::exists(t.file("nofolder")));
}

// A record file on a failing disk was told as one that may not be read: each read says the
// system's own reason.
TEST(RecordFile, AFileThatCannotBeOpenedIsToldByTheSystemsReason)
{
    TestFolder t;
    RecordFile<MiscRecord> locked(t.file("MisCodes.DAT")), failing(t.file("DORI1.EQY"));
    ASSERT_FALSE(locked.append(misc("A")));
    ASSERT_FALSE(RecordFile<MiscRecord>(t.file("DORI1.EQY")).append(misc("B")));
    const ReadFaults faults({{"MisCodes.DAT", EACCES}, {"DORI1.EQY", EIO}});
    std::vector<MiscRecord> all;
    MiscRecord one;
    for (const FileError& e : {locked.readAll(all), locked.read(1, one)}) {
        EXPECT_EQ(e.number, FileErr::PermissionDenied);
        EXPECT_EQ(e.description, "Permission denied: " + t.file("MisCodes.DAT"));
    }
    for (const FileError& e : {failing.readAll(all), failing.read(1, one)}) {
        EXPECT_EQ(e.number, FileErr::DeviceIO);
        EXPECT_EQ(e.reason, QString::fromLocal8Bit(std::strerror(EIO)));
    }
}

// A record file whose read failed part-way (a failing disk: the records before the bad block,
// then the error) is refused by every read that reaches the failure, by the system's reason;
// a record read before it is read, one after it is not; none is taken as the whole file.
TEST(RecordFile, AReadThatFailsPartWayIsToldByTheSystemsReasonAndGivesNoRecords)
{
    TestFolder t;
    RecordFile<MiscRecord> f(t.file("MisCodes.DAT"));
    std::vector<MiscRecord> recs;
    for (int i = 0; i < 10000; ++i)  // more than one block of the streaming read
        recs.push_back(misc(QStringLiteral("C%1").arg(i)));
    ASSERT_FALSE(f.rewrite(recs));
    const qint64 cutAt = 8000LL * MiscRecord::Length + 7;  // inside record 8001, in the second block
    const QString eio = QString::fromLocal8Bit(std::strerror(EIO));
    const vemo::testing::ReadCut cut("miscodes.dat", cutAt, EIO);
    std::vector<MiscRecord> all;
    QByteArray raw;
    qint64 streamed = 0;
    MiscRecord one;
    const std::pair<const char*, FileError> reads[] = {
        {"readAll", f.readAll(all)},
        {"readAllRaw", f.readAllRaw(raw)},
        {"forEach", f.forEach([&streamed](const MiscRecord&, qint64) { ++streamed; })},
        {"read(8001)", f.read(8001, one)},
    };
    for (const auto& [what, e] : reads) {
        EXPECT_EQ(e.number, FileErr::DeviceIO) << what;
        EXPECT_EQ(e.reason, eio) << what;
        EXPECT_EQ(e.description, "Device I/O error (read): " + t.file("MisCodes.DAT") + ": " + eio) << what;
    }
    EXPECT_TRUE(all.empty());
    EXPECT_TRUE(raw.isEmpty());
    EXPECT_LT(streamed, 8000) << "the stream went on past the failure";
    ScriptedPrompter p;
    ShowFileError(p, reads[0].second);
    EXPECT_EQ(p.messages(), QStringList{"There is a device problem. Check and retry\n" + reads[0].second.description});
    ASSERT_FALSE(f.read(8000, one));
    EXPECT_EQ(one.Code.toString().trimmed(), "C7999");
}

TEST(RecordFile, CountsAreNotLimitedTo16Bits)
{
    TestFolder t;
    std::vector<CodeHeldRecord> many(40000);
    for (size_t i = 0; i < many.size(); ++i)
        many[i].Entry = QString::number(i + 1);
    RecordFile<CodeHeldRecord> f(t.file("PFCodes.tmp"));
    ASSERT_FALSE(f.rewrite(many));
    qint64 n = 0;
    ASSERT_FALSE(f.count(n));
    EXPECT_EQ(n, 40000);
    CodeHeldRecord r;
    ASSERT_FALSE(f.read(40000, r));
    EXPECT_EQ(r.Entry.trimmed(), "40000");
    ASSERT_FALSE(f.write(40001, r));
    ASSERT_FALSE(f.count(n));
    EXPECT_EQ(n, 40001);
}

TEST(RecordFile, RewriteInterruptedBeforeItsRenameLeavesTheOldFile)
{
    TestFolder t;
    std::vector<MiscRecord> old;
    for (int i = 0; i < 20; ++i)
        old.push_back(misc(QString("C%1").arg(i)));
    writeRecords(t.file("MisCodes.DAT"), old);
    const QByteArray before = t.read("MisCodes.DAT");

    std::vector<MiscRecord> bigger = old;
    for (int i = 0; i < 200; ++i)
        bigger.push_back(misc(QString("N%1").arg(i)));
    FileError e;
    {
        FileSizeLimit limit(4096);  // the new file (14,080 bytes) cannot be written whole
        e = RecordFile<MiscRecord>(t.file("MisCodes.DAT")).rewrite(bigger);
    }
    EXPECT_TRUE(e);
    EXPECT_FALSE(e.description.isEmpty());
    EXPECT_EQ(t.read("MisCodes.DAT"), before);
    EXPECT_EQ(QDir(t.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"MisCodes.DAT"});
}

TEST(RecordFile, StreamingReadsCrossBlocksInOrderAndStopWhenAsked)
{
    TestFolder t;
    // More records than one block of reading or writing holds.
    std::vector<EqyRecord> many;
    for (int i = 1; i <= 3000; ++i)
        many.push_back(eqy("C", "20040101", "B", std::int16_t(i % 30000)));
    RecordFile<EqyRecord> f(t.file("DORI1.EQY"));
    ASSERT_FALSE(f.rewrite(many));
    EXPECT_EQ(t.read("DORI1.EQY"), recordBytes(many));

    std::vector<EqyRecord> all;
    ASSERT_FALSE(f.readAll(all));
    EXPECT_EQ(recordBytes(all), recordBytes(many));

    qint64 seen = 0, lastNo = 0;
    ASSERT_FALSE(f.forEach([&](const EqyRecord& r, qint64 no) {
        EXPECT_EQ(r.SeqNo, no);
        lastNo = no;
        return ++seen < 2500;
    }));
    EXPECT_EQ(seen, 2500);
    EXPECT_EQ(lastNo, 2500);

    // A damaged file is refused before any record is handed out.
    t.write("DORI1.EQY", recordBytes(many) + "x");
    bool called = false;
    EXPECT_EQ(f.forEach([&](const EqyRecord&, qint64) { called = true; }).number, FileErr::BadFileFormat);
    EXPECT_FALSE(called);
}

namespace {
// Fails one step of the record writes, by name, as a full disk.
struct FailStep {
    static inline QString step;
    explicit FailStep(const QString& s)
    {
        step = s;
        files::faultHook = [](const char* now) { return QLatin1String(now) == step ? ENOSPC : 0; };
    }
    ~FailStep() { files::faultHook = nullptr; }
};
} // namespace

TEST(RecordFile, FailedAppendOrRecordWriteLeavesTheFileAsItWasAndIsReportedOnce)
{
    TestFolder t;
    const std::vector<MiscRecord> old{misc("A"), misc("B"), misc("C")};
    const QByteArray before = recordBytes(old);
    RecordFile<MiscRecord> f(t.file("MisCodes.DAT"));
    struct Case {
        const char* step;
        bool inPlace;
    } cases[] = {
        {"open", false}, {"size", false}, {"write", false}, {"sync", false}, {"close", false},
        {"open", true}, {"size", true}, {"save", true}, {"write", true}, {"sync", true}, {"close", true},
    };
    for (const Case& c : cases) {
        t.write("MisCodes.DAT", before);
        FileError e;
        {
            FailStep fail(c.step);
            e = c.inPlace ? f.write(2, misc("NEW")) : f.append(misc("NEW"));
        }
        EXPECT_EQ(e.number, FileErr::DiskFull) << c.step << c.inPlace;
        EXPECT_TRUE(e.description.startsWith("Disk full")) << e.description.toStdString();
        EXPECT_EQ(t.read("MisCodes.DAT").toHex(), before.toHex()) << c.step << c.inPlace;
    }

    // Nothing of a failed write is left to reach the file later: the retry is the only copy.
    t.write("MisCodes.DAT", before);
    {
        FailStep fail("sync");
        EXPECT_TRUE(f.append(misc("D")));
    }
    ASSERT_FALSE(f.append(misc("D")));
    EXPECT_EQ(t.read("MisCodes.DAT"), recordBytes<MiscRecord>({misc("A"), misc("B"), misc("C"), misc("D")}));

    // A real limit on the file's size, reached half-way through the record.
    t.write("MisCodes.DAT", before);
    FileError e;
    {
        FileSizeLimit limit(before.size() + 32);
        e = f.append(misc("E"));
    }
    EXPECT_EQ(e.number, FileErr::DiskFull);
    EXPECT_EQ(t.read("MisCodes.DAT"), before);

    // An append that creates the file and fails leaves no file behind.
    {
        FailStep fail("write");
        EXPECT_TRUE(RecordFile<MiscRecord>(t.file("new.dat")).append(misc("A")));
    }
    EXPECT_FALSE(QFile::exists(t.file("new.dat")));
}
