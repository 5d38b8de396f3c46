// The record a folder keeps of the data files the program last knew holding entries, and of those
// it met missing or emptied where it did not remove or empty them itself (lost): kept by every
// writer and by every look, carried whole by a change of several files, and going with the folder
// wherever it is copied. A loss lasts till its entries are back or the user lets them go.
#include "core/CommitJournal.h"
#include "core/CommitRecovery.h"
#include "core/EntriesLetGo.h"
#include "core/FileIO.h"
#include "core/LeftEmpty.h"
#include "support/Timeless.h"
#include "support/IoFaults.h"
#include "support/QStringPrint.h"
#include "support/ReadCuts.h"
#include "support/Stops.h"
#include "support/TempDir.h"
#include <QDateTime>
#include <QDir>
#include <QThread>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <functional>
#include <gtest/gtest.h>

using namespace vemo;

namespace {

// Entries a comma apart, each once, as the merge of a copy and what was entered since, while one lives.
struct CommaApartMerge {
    files::SinceMerge previous = files::setSinceMerge([](const QString&, const QByteArray& copy, const QByteArray& since) {
        QByteArray out = copy;
        for (const QByteArray& line : since.split(','))
            if (!copy.split(',').contains(line))
                out += ',' + line;
        return std::optional<QByteArray>(out);
    });
    ~CommaApartMerge() { files::setSinceMerge(std::move(previous)); }
};

// The names the record of `folder` keeps as held, as it stands.
QStringList held(const QString& folder)
{
    QStringList out;
    for (const QByteArray& line : fileAt(QDir(folder).filePath(files::LeftEmptyRecordName)).split('\n'))
        if (line.startsWith("held "))
            out << QString::fromUtf8(line.mid(5));
    out.sort();
    return out;
}

// The losses of `folder`, each looked at as every reader looks.
QStringList lost(const QString& folder)
{
    QStringList out;
    for (const files::LostFile& l : files::lossesIn(folder))
        out << l.name;
    return out;
}

// How many times the program was told that a loss was met, while one lives.
struct LossesMet {
    int count = 0;
    files::LossMet previous;
    LossesMet() { previous = files::setLossMet([this] { ++count; }); }
    ~LossesMet() { files::setLossMet(std::move(previous)); }
};

// How writers of the file layer put `data` at `path`.
struct LayerWriter {
    const char* what;
    std::function<FileError(const QString& path, const QByteArray& data)> write;
    bool empties;  // it can leave the file empty
};

FileError notWritten(const QString& path) { return {FileErr::PathFileAccess, QStringLiteral("not written"), path}; }

const LayerWriter LayerWriters[] = {
    {"appended", [](const QString& p, const QByteArray& d) { return files::append(p, d); }, false},
    {"written in place", [](const QString& p, const QByteArray& d) { return files::writeAt(p, 0, d); }, false},
    {"rewritten", [](const QString& p, const QByteArray& d) { return files::writeAtomic(p, d); }, true},
    {"rewritten by a temporary file",
     [](const QString& p, const QByteArray& d) {
         FileError e;
         const QString tmp = files::makeTemp(p, &e);
         if (e)
             return e;
         return writeFileAt(tmp, d) ? files::commitTemp(tmp, p) : notWritten(tmp);
     },
     true},
    {"renamed over",
     [](const QString& p, const QByteArray& d) {
         const QString from = QFileInfo(p).absolutePath() + QStringLiteral("/sorted.tmp");
         return writeFileAt(from, d) ? files::rename(from, p) : notWritten(from);
     },
     true},
    {"in a change",
     [](const QString& p, const QByteArray& d) {
         files::StagedFiles staged(QFileInfo(p).absolutePath());
         if (FileError e = staged.stage(p, d))
             return e;
         return staged.commit();
     },
     true},
};

} // namespace

// What the program knows a file holding follows every writer: data written makes it held, the
// program's own emptying or removal makes it no longer so, and a file it never knew holding entries
// (made empty, cut outside before it was ever met holding any) is never lost. A held file met
// missing or empty, by a write or by a look, is lost, told to the hook once; it stays lost
// whatever is written into it after, what is written kept beside it, till its loss is settled.
TEST(LeftEmpty, AFileIsLostOnlyWhereTheProgramKnewItHoldingEntriesAndStaysLostTillSettled)
{
    TestFolder t;
    const QString f = t.path();
    const QString div = t.file("DORI3.DIV"), eqy = t.file("DORI3.EQY");
    LossesMet met;
    const struct Step {
        const char* what;
        std::function<void()> run;
        QStringList held, lost;
        int met;
    } steps[] = {
        {"made empty where it was missing: a file of no entries yet", [&] { ASSERT_FALSE(files::append(div, {})); }, {}, {}, 0},
        {"cut outside before it held anything: nothing lost", [&] {
             ASSERT_TRUE(QFile::remove(div));
             EXPECT_FALSE(files::lossOf(div));
         }, {}, {}, 0},
        {"a record appended", [&] { ASSERT_FALSE(files::append(div, "d")); }, {"DORI3.DIV"}, {}, 0},
        {"rewritten empty by the program", [&] { ASSERT_FALSE(files::writeAtomic(div, {})); }, {}, {}, 0},
        {"rewritten with data", [&] { ASSERT_FALSE(files::writeAtomic(div, "dd")); }, {"DORI3.DIV"}, {}, 0},
        {"emptied in a change with the trades", [&] {
             files::StagedFiles staged(f);
             ASSERT_FALSE(staged.stage(div, {}));
             ASSERT_FALSE(staged.stage(eqy, "trades"));
             ASSERT_FALSE(staged.commit());
         }, {"DORI3.EQY"}, {}, 0},
        {"the trades cut outside and looked at: lost, met once", [&] {
             ASSERT_TRUE(writeFileAt(eqy, ""));
             const std::optional<files::LostFile> l = files::lossOf(eqy);
             ASSERT_TRUE(l);
             EXPECT_TRUE(l->holdsNothing);
             EXPECT_FALSE(l->foundMissing);
             EXPECT_FALSE(l->told);
             EXPECT_TRUE(l->copy.isEmpty());  // the backup's copy holds what it lacks
             ASSERT_TRUE(files::lossOf(eqy));  // looked at again: no news
         }, {}, {"DORI3.EQY"}, 1},
        {"written since, emptied, written again: lost still", [&] {
             ASSERT_FALSE(files::append(eqy, "a buy"));
             ASSERT_FALSE(files::writeAtomic(eqy, {}));
             ASSERT_FALSE(files::append(eqy, "a sale"));
             const std::optional<files::LostFile> l = files::lossOf(eqy);
             ASSERT_TRUE(l);
             EXPECT_TRUE(l->writtenSince);
             EXPECT_EQ(fileAt(l->since), "a sale");  // what was entered since, kept beside it
         }, {}, {"DORI3.EQY"}, 1},
        {"told, then deleted outside again: lost again, told again", [&] {
             files::markTold(f, {"dori3.eqy"});
             ASSERT_TRUE(QFile::remove(eqy));
             const std::optional<files::LostFile> l = files::lossOf(eqy);
             ASSERT_TRUE(l);
             EXPECT_TRUE(l->holdsNothing);
             EXPECT_FALSE(l->told);
             EXPECT_EQ(fileAt(l->since), "a sale");
         }, {}, {"DORI3.EQY"}, 2},
        {"a start makes it again empty: no news", [&] { ASSERT_FALSE(files::append(eqy, {})); }, {}, {"DORI3.EQY"}, 2},
        {"its entries back: settled, the copy of what was entered since gone", [&] {
             ASSERT_FALSE(files::writeAtomic(eqy, "five trades and a sale"));
             files::settleLosses(f, {"DORI3.EQY"});
             EXPECT_FALSE(QFileInfo::exists(t.file(files::LostSincePrefix + "dori3.eqy")));
         }, {"DORI3.EQY"}, {}, 2},
        {"removed by the program: neither held nor lost", [&] { ASSERT_FALSE(files::remove(eqy)); }, {}, {}, 2},
        {"made anew with data in a change: held", [&] {
             files::StagedFiles staged(f);
             ASSERT_FALSE(staged.stage(div, "d"));
             ASSERT_FALSE(staged.stage(eqy, "t"));
             ASSERT_FALSE(staged.commit());
         }, {"DORI3.DIV", "DORI3.EQY"}, {}, 2},
        {"deleted outside, then made again in a change, with data and empty: both lost, met once", [&] {
             ASSERT_TRUE(QFile::remove(eqy));
             ASSERT_TRUE(QFile::remove(div));
             files::StagedFiles staged(f);
             ASSERT_FALSE(staged.stage(eqy, "t"));
             ASSERT_FALSE(staged.stage(div, {}));
             ASSERT_FALSE(staged.commit());
         }, {}, {"DORI3.DIV", "DORI3.EQY"}, 3},
        {"brought in by a restore's copy: lost still, till the restore settles it", [&] {
             ASSERT_FALSE(files::writeAtomic(eqy, "restored", files::AtLink::Keep, files::WrittenAs::Copy));
         }, {}, {"DORI3.DIV", "DORI3.EQY"}, 3},
        {"the portfolio deleted: no loss outlives it", [&] {
             ASSERT_FALSE(files::remove(eqy));
             ASSERT_FALSE(files::remove(div));
         }, {}, {}, 3},
        {"another program's file emptied", [&] { ASSERT_FALSE(files::writeAtomic(t.file("notes.txt"), {})); }, {}, {}, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.run();
        EXPECT_EQ(held(f), s.held);
        EXPECT_EQ(lost(f), s.lost);
        EXPECT_EQ(met.count, s.met);
    }
    // The record is hidden: no data file to copy.
    EXPECT_TRUE(files::LeftEmptyRecordName.startsWith('.'));
}

// A start or a selection looks at the folder once: a new user's first files, and an earlier
// version's files with their cleared (empty) ones, are learnt as they stand, none called lost; a
// held file found missing or cut to nothing since is lost, and told once. Another program's file,
// and a list of the program folder kept in the data folder, are no files of its.
TEST(LeftEmpty, AStartLearnsWhatEachFileHoldsAndCallsNoneLostThatItNeverKnewHoldingEntries)
{
    TestFolder t;
    const QString f = t.path();
    t.write("DORI1.EQY", "trades");
    t.write("DORI1.DIV", "");  // an earlier version's clearance
    t.write("DORI1.OPT", "");
    t.write("JUV.ini", "[Portfolio]\r\nLastPF=1\r\n");
    t.write("brokers.dat", "a broker");  // read from the program folder
    t.write("notes.txt", "the user's");
    LossesMet met;
    EXPECT_TRUE(files::findLosses(f, DataFolder::Data).empty());
    EXPECT_EQ(held(f), QStringList({"DORI1.EQY", "JUV.ini"}));
    EXPECT_EQ(met.count, 0);

    // The start's look lists the folder and looks into the lists every portfolio reads; a
    // portfolio's file cut to nothing is met at its selection's look.
    ASSERT_TRUE(QFile::remove(t.file("DORI1.OPT")));  // never held: nothing
    ASSERT_TRUE(QFile::remove(t.file("JUV.ini")));
    t.write("DORI1.EQY", "");
    std::vector<files::LostFile> found = files::findLosses(f, DataFolder::Data);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "JUV.ini");
    EXPECT_TRUE(found[0].foundMissing);
    EXPECT_EQ(met.count, 1);
    EXPECT_TRUE(files::findLosses(f, DataFolder::Data, false, 2).size() == 1u);  // another portfolio's selection
    found = files::findLosses(f, DataFolder::Data, false, 1);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].name, "DORI1.EQY");
    EXPECT_FALSE(found[0].foundMissing);
    EXPECT_EQ(met.count, 2);
    EXPECT_EQ(files::findLosses(f, DataFolder::Data).size(), 2u);
    EXPECT_EQ(met.count, 2);

    // The program folder's lists where it reads them.
    EXPECT_TRUE(files::findLosses(f, DataFolder::Program).empty());
    EXPECT_EQ(held(f), QStringList({"brokers.dat"}));
    ASSERT_TRUE(QFile::remove(t.file("brokers.dat")));
    EXPECT_EQ(files::findLosses(f, DataFolder::Program).size(), 1u);
}

// A loss met while a command gathers what its reads leave out, in a gathering within another
// too, is told once, after the outermost is done (after the command's own messages).
TEST(LeftEmpty, ALossMetWhileACommandGathersIsToldOnceTheOutermostGatheringIsDone)
{
    TestFolder t;
    const QString eqy = t.file("DORI3.EQY");
    ASSERT_FALSE(files::writeAtomic(eqy, "t"));
    ASSERT_TRUE(QFile::remove(eqy));
    LossesMet met;
    {
        const files::AwayReads command;
        {
            const files::AwayReads within;
            EXPECT_TRUE(files::lossOf(eqy));
        }
        EXPECT_EQ(met.count, 0);
    }
    EXPECT_EQ(met.count, 1);
}

// A folder this version has not met (an upgrading user's, or one lost whole and made again) meets
// its files as the backup's own record knows them: a file the backup holds entries of, gone or
// cut here before the first start, is lost; an earlier version's cleared file, that no record
// knows holding entries, is not; nor is a file the program removed once it knew the folder.
TEST(LeftEmpty, AFolderNotMetYetMeetsItsFilesAsTheBackupsRecordKnowsThem)
{
    for (const char* record : {"", "VEMO LEFT EMPTY 3\nempty DORI1.DIV\n"}) {
        SCOPED_TRACE(*record ? "an earlier version's record" : "no record");
        TestFolder data, backup;
        ASSERT_FALSE(files::writeAtomic(backup.file("DORI1.EQY"), "six trades"));  // a backup's copies
        ASSERT_FALSE(files::writeAtomic(backup.file("DORI1.DEP"), "a deposit"));
        ASSERT_FALSE(files::writeAtomic(backup.file("JUV.ini"), "[Dividends1]\r\nHead1=Franked\r\n"));
        backup.write("DORI1.DIV", "");  // an earlier version's clearance, as the backup holds it
        backup.write("DORI1.PRO", "a property");  // held by no record
        if (*record)
            data.write(files::LeftEmptyRecordName, record);
        data.write("DORI1.DEP", "");  // cut before the first start
        data.write("DORI1.DIV", "");
        data.write("JUV.ini", "[Portfolio]\r\nLastPF=1\r\n");
        LossesMet met;
        const std::vector<files::LostFile> found = files::findLosses(data.path(), DataFolder::Data, false, 1, backup.path());
        QStringList names;
        for (const files::LostFile& l : found)
            names << l.name;
        EXPECT_EQ(names, QStringList({"DORI1.DEP", "DORI1.EQY"}));
        EXPECT_EQ(met.count, 1);
        EXPECT_EQ(lost(data.path()), names);
        EXPECT_EQ(held(data.path()), QStringList{"JUV.ini"});
        // Met once: the folder is the program's from now on, and its own removals are its own.
        files::settleLosses(data.path(), names);
        EXPECT_TRUE(files::findLosses(data.path(), DataFolder::Data, false, 1, backup.path()).empty());
    }
}

// A backup folder's record carries the losses that stand for its copies, each pointing at the copy
// holding what it lacks by its place in the folder, so that the folder moved or copied keeps them;
// they are carried as the last backup left them, and a line a later version writes is passed over.
TEST(LeftEmpty, ABackupFolderCarriesItsLossesWhereverItIsMoved)
{
    TestFolder backup, moved;
    const auto carried = [](const QString& folder) {
        QStringList out;
        for (const files::CarriedLoss& c : files::carriedLosses(folder))
            out << c.name + " " + c.copy;
        return out;
    };
    const QString aside = QStringLiteral("vemo-set-aside-20261217-103105/DORI1.EQY");
    {
        files::StagedFiles staged(backup.path());
        ASSERT_FALSE(staged.stage(backup.file("DORI1.EQY"), "a buy"));
        staged.carryLosses(backup.path(), {{"DORI1.EQY", backup.file(aside)}, {"DORI2.EQY", files::NoLossCopy}});
        ASSERT_FALSE(staged.commit());
    }
    EXPECT_EQ(carried(backup.path()), QStringList({"DORI1.EQY " + backup.file(aside), "DORI2.EQY none"}));
    EXPECT_TRUE(fileAt(backup.file(files::LeftEmptyRecordName)).contains("\ncarried DORI1.EQY " + aside.toUtf8() + "\n"));
    for (const QString& name : QDir(backup.path()).entryList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QFile::copy(backup.file(name), moved.file(name)));
    ASSERT_TRUE(writeFileAt(moved.file(files::LeftEmptyRecordName),
                            fileAt(moved.file(files::LeftEmptyRecordName)) + "someday DORI1.EQY a word not known\n"));
    EXPECT_EQ(carried(moved.path()), QStringList({"DORI1.EQY " + moved.file(aside), "DORI2.EQY none"}));
    EXPECT_EQ(held(moved.path()), QStringList{"DORI1.EQY"});
    {
        files::StagedFiles staged(backup.path());
        staged.carryLosses(backup.path(), {});
        ASSERT_FALSE(staged.commit());
    }
    EXPECT_TRUE(carried(backup.path()).isEmpty());
    EXPECT_EQ(held(backup.path()), QStringList{"DORI1.EQY"});
}

// A look given a backup folder the settings do not name (none here) takes what that folder's record
// carries: a loss pointing at the backup's copy of the same name, which a loss the backup carries
// lacks what a copy set aside holds, points at that copy, known by its content, and keeps the
// backup's copy as what was entered since.
TEST(LeftEmpty, ALookGivenABackupFolderTakesTheLossItCarries)
{
    TestFolder data, backup;
    const QString aside = QStringLiteral("vemo-set-aside-20261217-103105/DORI1.EQY");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(backup.file(aside)).path()));
    ASSERT_TRUE(writeFileAt(backup.file(aside), "an earlier buy"));
    {
        files::StagedFiles staged(backup.path());
        ASSERT_FALSE(staged.stage(backup.file("DORI1.EQY"), "a buy since"));
        staged.carryLosses(backup.path(), {{"DORI1.EQY", backup.file(aside)}});
        ASSERT_FALSE(staged.commit());
    }
    ASSERT_FALSE(files::writeAtomic(data.file("DORI1.EQY"), "an earlier buy,a buy since"));
    (void)files::findLosses(data.path(), DataFolder::Data);
    ASSERT_TRUE(QFile::remove(data.file("DORI1.EQY")));  // lost, its entries in the backup's copy
    ASSERT_TRUE(files::lossOf(data.file("DORI1.EQY")));
    const std::vector<files::LostFile> found = files::findLosses(data.path(), DataFolder::Data, false, 0, backup.path());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].copy, backup.file(aside));
    EXPECT_EQ(found[0].copyStamp, files::copyStamp(backup.file(aside)));
    EXPECT_EQ(fileAt(found[0].since), "a buy since");
}

// When a backup took each copy is kept in its folder's record, with the copy's length and checksum:
// the folder copied without its file times still tells it, and a later write of the record keeps
// it; a copy the backup takes out goes from it. The time holds for that copy only: of another put
// there since (by hand, or by an earlier version's backup), of a copy the record has no time for,
// or a line it cannot read or that names no copy (of the form before), the file's own time tells.
TEST(LeftEmpty, WhenABackupTookEachCopyGoesWithItsFolder)
{
    TestFolder data, backup, moved;
    const qint64 taken = QDateTime::currentMSecsSinceEpoch() - 3600 * 1000;
    {
        files::StagedFiles staged(data.path());
        for (const char* name : {"DORI1.EQY", "DORI2.EQY"}) {
            ASSERT_FALSE(staged.stage(backup.file(name), "a buy"));
            staged.copiedAt(backup.file(name), taken);
        }
        ASSERT_FALSE(staged.commit());
    }
    EXPECT_TRUE(fileAt(backup.file(files::LeftEmptyRecordName))
                    .contains("\ncopied-at DORI1.EQY " + QByteArray::number(taken) + " " + files::copyStamp(backup.file("DORI1.EQY")) + "\n"));
    EXPECT_TRUE(files::copyStamp(backup.file("DORI1.EQY")).startsWith("5 "));
    ASSERT_FALSE(files::writeAtomic(backup.file("DORI3.EQY"), "a buy"));  // the record written again
    {
        files::StagedFiles staged(data.path());
        ASSERT_FALSE(staged.stageRemoval(backup.file("DORI2.EQY")));
        staged.copiedAt(backup.file("DORI1.EQY"), taken + 1, files::copyStamp(backup.file("DORI1.EQY")));
        ASSERT_FALSE(staged.commit());
    }
    EXPECT_FALSE(fileAt(backup.file(files::LeftEmptyRecordName)).contains("copied-at DORI2.EQY"));
    ASSERT_TRUE(copiedWithTimesNow(backup.path(), moved.path()));
    EXPECT_EQ(files::copyTakenAt(moved.file("DORI1.EQY")).toMSecsSinceEpoch(), taken + 1);
    const QByteArray copied = fileAt(moved.file("DORI1.EQY"));
    EXPECT_EQ(files::copyTakenAt(moved.file("DORI1.EQY"), &copied).toMSecsSinceEpoch(), taken + 1);  // the bytes read already
    EXPECT_EQ(files::copyTakenAt(moved.file("DORI3.EQY")), QFileInfo(moved.file("DORI3.EQY")).lastModified());
    const QByteArray record = fileAt(moved.file(files::LeftEmptyRecordName));
    const struct {
        const char* what;
        QByteArray copy;   // what DORI1.EQY holds then
        QByteArray line;   // its record's line then (empty: as the backup wrote it)
    } cases[] = {
        {"another copy of the same length put in by hand", "a bux", {}},
        {"another copy put in by hand", "a buy and a sale", {}},
        {"a line of the form before", "a buy", "copied-at DORI1.EQY " + QByteArray::number(taken)},
        {"a line that cannot be read", "a buy", "copied-at DORI1.EQY soon 5 00000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        moved.write("DORI1.EQY", c.copy);
        QByteArray text = record;
        if (!c.line.isEmpty())
            text = "VEMO LEFT EMPTY 4\nheld DORI1.EQY\n" + c.line + "\n";
        moved.write(files::LeftEmptyRecordName, text);
        EXPECT_EQ(files::copyTakenAt(moved.file("DORI1.EQY")), QFileInfo(moved.file("DORI1.EQY")).lastModified());
        EXPECT_EQ(files::copyTakenAt(moved.file("DORI1.EQY"), &c.copy), QFileInfo(moved.file("DORI1.EQY")).lastModified());
    }
}

// A loss pointed at a copy set aside keeps that copy's length and checksum, in the data folder's
// record and in the backup folder's that carries it, kept as the copy's folder is renamed and the
// record written again; a record of the form before, without them, reads as it did, its lines as
// they were, while its copy is not where it points, and takes them at the first look that finds
// it there, so that the copy is known by them once its folder is renamed again.
TEST(LeftEmpty, ALossKnowsTheCopySetAsideForItByItsContent)
{
    TestFolder data, backup;
    const QString aside = backup.file("vemo-set-aside-20261217-103105/DORI1.EQY");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(aside).path()));
    ASSERT_TRUE(writeFileAt(aside, "a buy"));
    const QByteArray stamp = files::copyStamp(aside);
    ASSERT_FALSE(files::writeAtomic(data.file("DORI1.EQY"), "trades"));
    ASSERT_TRUE(QFile::remove(data.file("DORI1.EQY")));
    ASSERT_TRUE(files::lossOf(data.file("DORI1.EQY")));
    {
        files::StagedFiles staged(data.path());
        staged.moveLossCopy(data.file("DORI1.EQY"), aside);
        staged.carryLosses(backup.path(), {{"DORI1.EQY", aside}});
        ASSERT_FALSE(staged.commit());
    }
    EXPECT_TRUE(fileAt(data.file(files::LeftEmptyRecordName)).contains("\ncopy-stamp DORI1.EQY " + stamp + "\n"));
    EXPECT_TRUE(fileAt(backup.file(files::LeftEmptyRecordName)).contains("\ncarried-stamp DORI1.EQY " + stamp + "\n"));
    ASSERT_TRUE(QDir().rename(QFileInfo(aside).path(), backup.file("Old copies")));
    {
        files::StagedFiles staged(data.path());
        staged.carryLosses(backup.path(), {{"DORI1.EQY", aside}});  // the copy not there now
        ASSERT_FALSE(files::writeAtomic(data.file("DORI1.EQY"), "a sale"));  // the data folder's record written again
        ASSERT_FALSE(staged.commit());
    }
    std::optional<files::LostFile> l = files::lossOf(data.file("DORI1.EQY"));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->copyStamp, stamp);
    EXPECT_EQ(files::carriedLosses(backup.path()).at(0).stamp, stamp);
    // The form before, in both records.
    const auto formBefore = [](const QString& record, const QByteArray& word) {
        QByteArray before;
        for (const QByteArray& line : fileAt(record).split('\n'))
            if (!line.startsWith(word))
                before += line + '\n';
        before.chop(1);
        return writeFileAt(record, before);
    };
    ASSERT_TRUE(formBefore(data.file(files::LeftEmptyRecordName), "copy-stamp "));
    ASSERT_TRUE(formBefore(backup.file(files::LeftEmptyRecordName), "carried-stamp "));
    // Made by an earlier backup, which tells when by the record's last write alone.
    ASSERT_TRUE(formBefore(backup.file(files::LeftEmptyRecordName), "carried-at "));
    QFile backupRecord(backup.file(files::LeftEmptyRecordName));
    ASSERT_TRUE(backupRecord.open(QIODevice::ReadWrite)
                && backupRecord.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    backupRecord.close();
    const qint64 backedUpAt = files::carriedLosses(backup.path()).at(0).at;
    l = files::lossOf(data.file("DORI1.EQY"));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->copy, aside);
    EXPECT_TRUE(l->copyStamp.isEmpty());
    EXPECT_TRUE(files::carriedLosses(backup.path()).at(0).stamp.isEmpty());
    files::markTold(data.path(), {"DORI1.EQY"});  // written again: nothing made up for a copy not there now
    const QByteArray again = fileAt(data.file(files::LeftEmptyRecordName));
    EXPECT_TRUE(again.contains("\ncopy DORI1.EQY " + aside.toUtf8() + "\n")) << again.toStdString();
    EXPECT_FALSE(again.contains("copy-stamp")) << again.toStdString();
    EXPECT_FALSE(fileAt(backup.file(files::LeftEmptyRecordName)).contains("carried-stamp"));
    // Its folder named back: the first look takes the copy's, kept through a rename again.
    ASSERT_TRUE(QDir().rename(backup.file("Old copies"), QFileInfo(aside).path()));
    EXPECT_EQ(files::lossOf(data.file("DORI1.EQY")).value().copyStamp, stamp);
    EXPECT_EQ(files::carriedLosses(backup.path()).at(0).stamp, stamp);
    EXPECT_EQ(files::carriedLosses(backup.path()).at(0).at, backedUpAt);
    EXPECT_TRUE(fileAt(data.file(files::LeftEmptyRecordName)).contains("\ncopy-stamp DORI1.EQY " + stamp + "\n"));
    EXPECT_TRUE(fileAt(backup.file(files::LeftEmptyRecordName)).contains("\ncarried-stamp DORI1.EQY " + stamp + "\n"));
    ASSERT_TRUE(QDir().rename(QFileInfo(aside).path(), backup.file("Old copies")));
    EXPECT_EQ(files::lossOf(data.file("DORI1.EQY")).value().copyStamp, stamp);
    EXPECT_EQ(files::carriedLosses(backup.path()).at(0).stamp, stamp);
}

// The user's let-go of a loss is kept with when it was, beside when a backup that carried losses
// was made (an earlier backup's record by its last write), so that a restore from a backup made
// before the let-go does not take the loss again, while one begun after it still travels. Entries
// back are no let-go; a command's change lets go with it.
TEST(LeftEmpty, ALossLetGoIsKeptWithWhenItWasLetGo)
{
    TestFolder data, backup;
    for (const char* name : {"DORI1.EQY", "DORI2.EQY", "DORI3.EQY"}) {
        ASSERT_FALSE(files::writeAtomic(data.file(name), "trades"));
        ASSERT_TRUE(QFile::remove(data.file(name)));
        ASSERT_TRUE(files::lossOf(data.file(name)));
    }
    const auto carry = [&backup] {
        files::StagedFiles staged(backup.path());
        staged.carryLosses(backup.path(), {{"DORI1.EQY", files::NoLossCopy}, {"DORI2.EQY", files::NoLossCopy},
                                           {"DORI3.EQY", files::NoLossCopy}});
        EXPECT_FALSE(staged.commit());
        return files::carriedLosses(backup.path()).at(0).at;
    };
    const qint64 before = carry();
    ASSERT_GT(before, 0);
    QThread::msleep(2);
    files::letLossesGo(data.path(), {"DORI1.EQY"});
    files::settleLosses(data.path(), {"DORI2.EQY"});  // its entries back
    {
        files::StagedFiles staged(data.path());
        staged.letLossGo(data.file("DORI3.EQY"));
        ASSERT_FALSE(staged.stage(data.file("DORI3.EQY"), "a sale"));
        ASSERT_FALSE(staged.commit());
    }
    EXPECT_TRUE(lost(data.path()).isEmpty());
    EXPECT_TRUE(files::letGoSince(data.path(), "dori1.eqy", before));
    EXPECT_FALSE(files::letGoSince(data.path(), "DORI2.EQY", before));
    EXPECT_TRUE(files::letGoSince(data.path(), "DORI3.EQY", before));
    EXPECT_FALSE(files::letGoSince(data.path(), "DORI1.EQY", 0));  // not known when: taken
    QThread::msleep(2);
    EXPECT_FALSE(files::letGoSince(data.path(), "DORI1.EQY", carry()));  // a loss begun since
    // An earlier backup's record, which said not when it was made.
    TestFolder earlier;
    earlier.write(files::LeftEmptyRecordName, "VEMO LEFT EMPTY 4\ncarried DORI1.EQY none\n");
    QFile record(earlier.file(files::LeftEmptyRecordName));
    ASSERT_TRUE(record.open(QIODevice::ReadWrite));
    ASSERT_TRUE(record.setFileTime(QDateTime::fromMSecsSinceEpoch(before), QFileDevice::FileModificationTime));
    record.close();
    ASSERT_EQ(files::carriedLosses(earlier.path()).size(), 1u);
    EXPECT_EQ(files::carriedLosses(earlier.path()).at(0).at, before);
}

// The record names files by name in the folder itself: the folder copied to another disk keeps
// what it shows, the losses too. Of the earlier forms, only a loss that was told is taken (one
// noted and never told may have been none: a new user's settings file written at the first
// selection), with what the program last wrote into it; what else they kept (files the program
// left empty or removed, choices of the backup's copies) is learnt again as the files stand.
TEST(LeftEmpty, TheRecordGoesWithTheFolderAndItsEarlierFormsAreRead)
{
    TestFolder t, moved;
    ASSERT_FALSE(files::writeAtomic(t.file("DORI3.DIV"), "d"));
    ASSERT_FALSE(files::writeAtomic(t.file("PFHEAD.JUV"), QByteArray(62, 'x')));
    ASSERT_TRUE(writeFileAt(t.file("PFHEAD.JUV"), ""));
    ASSERT_TRUE(files::lossOf(t.file("PFHEAD.JUV")));
    for (const QString& name : QDir(t.path()).entryList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QFile::copy(t.file(name), moved.file(name)));
    EXPECT_EQ(held(moved.path()), QStringList{"DORI3.DIV"});
    EXPECT_EQ(lost(moved.path()), QStringList{"PFHEAD.JUV"});

    TestFolder earlier;
    earlier.write(files::LeftEmptyRecordName, "VEMO LEFT EMPTY 3\nempty DORI2.DIV\nlost-missing DORI3.EQY\nlost-empty DORI3.DIV\n"
                                              "lost-missing JUV.ini\nfound-missing DORI4.EQY\n"
                                              "told DORI3.EQY\ntold DORI3.DIV\nkept-empty DORI5.DIV\n");
    earlier.write("DORI3.EQY", "a buy");
    earlier.write("DORI3.DIV", "");
    earlier.write("JUV.ini", "[Portfolio]\r\nLastPF=1\r\n");
    earlier.write("DORI2.DIV", "");
    EXPECT_EQ(lost(earlier.path()), QStringList({"DORI3.DIV", "DORI3.EQY"}));
    const std::optional<files::LostFile> eqy = files::lossOf(earlier.file("DORI3.EQY"));
    ASSERT_TRUE(eqy);
    EXPECT_TRUE(eqy->told);
    EXPECT_TRUE(eqy->writtenSince);
    EXPECT_TRUE(files::findLosses(earlier.path(), DataFolder::Data).size() == 2u);
    EXPECT_EQ(held(earlier.path()), QStringList{"JUV.ini"});
    EXPECT_TRUE(fileAt(earlier.file(files::LeftEmptyRecordName)).startsWith("VEMO LEFT EMPTY 4\n"));

    for (const QByteArray& form : {QByteArray("VEMO LEFT EMPTY 2\nempty DORI3.DIV\n"), QByteArray("VEMO LEFT EMPTY 1\nDORI3.DIV\n"),
                                   QByteArray("VEMO-EMPTIED 1\n2049 1234567 1600000000 DORI3.DIV\n")}) {
        TestFolder older;
        older.write(files::LeftEmptyRecordName, form);
        older.write("DORI3.DIV", "");
        EXPECT_TRUE(files::findLosses(older.path(), DataFolder::Data).empty()) << form.toStdString();
    }
}

// A change that empties the dividends file and rewrites the trades, stopped at each of its steps
// and settled by the next start, or failing at each: the record says the dividends are no longer
// held exactly when they were emptied.
TEST(LeftEmpty, AChangeStoppedOrFailingAtAnyStepLeavesTheRecordAsItsFiles)
{
    TestFolder t;
    const QString f = t.path();
    auto lay = [&] {
        ASSERT_TRUE(emptyFolderMade(f, f));
        ASSERT_FALSE(files::writeAtomic(t.file("DORI3.DIV"), "dividends"));
        ASSERT_FALSE(files::writeAtomic(t.file("DORI3.EQY"), "trades"));
        ASSERT_TRUE(writeFileAt(t.file("DORI3.DEP"), ""));  // never held
    };
    auto change = [&] {
        files::StagedFiles staged(f);
        if (!staged.stage(t.file("DORI3.DIV"), {}) && !staged.stage(t.file("DORI3.EQY"), "trades kept"))
            (void)staged.commit();
    };
    lay();
    const QStringList steps = IoSteps::recorded(change);
    ASSERT_EQ(held(f), QStringList{"DORI3.EQY"});
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        for (const bool stop : {true, false}) {
            lay();
            if (stop) {
                ASSERT_TRUE(diesAt("", n, change));
                EXPECT_NE(files::recoverCommit(f, {}).outcome, files::CommitRecovery::Outcome::Failed);
            } else {
                IoSteps fail(n);
                change();
            }
            (void)files::recoverCommit(f, {});
            const bool emptied = t.read("DORI3.DIV").isEmpty();
            EXPECT_EQ(emptied, t.read("DORI3.EQY") == "trades kept");
            EXPECT_EQ(held(f), emptied ? QStringList{"DORI3.EQY"} : QStringList({"DORI3.DIV", "DORI3.EQY"}));
            EXPECT_TRUE(lost(f).isEmpty());
        }
    }
}

// A lost file written since, emptied or removed by the program, with the step that would do it
// failing: the loss ended or its copy of what was entered since went before the file changed, so
// that the file still holding those entries was taken for the user's copy put back and the loss
// was over without a word. Whatever step fails, the loss stands while the entries stand, its copy
// of them kept; what the program's own emptying or removal ends, it ends once it stands.
TEST(LeftEmpty, AnEmptyingOrARemovalThatFailsLeavesTheLossAndWhatWasEnteredSince)
{
    struct Ending {
        const char* what;
        std::function<FileError(const QString& path)> run;
    };
    std::vector<Ending> endings;
    for (const LayerWriter& w : LayerWriters)
        if (w.empties)
            endings.push_back({w.what, [&w](const QString& p) { return w.write(p, {}); }});
    endings.push_back({"removed", [](const QString& p) { return files::remove(p); }});
    for (const Ending& e : endings) {
        TestFolder t;
        const QString trades = t.file("DORI3.EQY");
        auto lay = [&] {
            ASSERT_TRUE(emptyFolderMade(t.path(), t.path()));
            ASSERT_FALSE(files::writeAtomic(trades, "five trades"));
            ASSERT_TRUE(QFile::remove(trades));  // deleted by a sync tool
            ASSERT_FALSE(files::append(trades, "a buy"));
            ASSERT_TRUE(files::lossOf(trades));
            ASSERT_EQ(t.read(files::LostSincePrefix + "dori3.eqy"), "a buy");
        };
        lay();
        const QStringList steps = IoSteps::recorded([&] { (void)e.run(trades); });
        for (int n = 1; n <= steps.size(); ++n) {
            SCOPED_TRACE(QStringLiteral("%1, step %2 (%3) failing").arg(e.what).arg(n).arg(steps[n - 1]).toStdString());
            lay();
            {
                IoSteps fail(n);
                (void)e.run(trades);
            }
            (void)files::recoverCommit(t.path(), {});
            if (QFileInfo::exists(trades) && t.read("DORI3.EQY") == "a buy") {
                EXPECT_TRUE(files::lossOf(trades));
                EXPECT_EQ(t.read(files::LostSincePrefix + "dori3.eqy"), "a buy");
            } else if (!QFileInfo::exists(trades) && QString(e.what) == "removed") {
                EXPECT_FALSE(files::lossOf(trades));
            } else {
                EXPECT_TRUE(files::lossOf(trades));  // the program's own emptying of what was entered since
            }
        }
    }
}

// A record there that cannot be read (a failing disk) knows nothing: no write, look or settling
// writes over it, so every loss it keeps is still there once it can be read again; a lost file's
// copy of what was entered since that cannot be read stays with its loss.
TEST(LeftEmpty, ARecordOrACopyThatCannotBeReadIsNeverWrittenOverOrLetGo)
{
    TestFolder t;
    const QString trades = t.file("DORI3.EQY"), ledger = t.file("Bank3.b1");
    ASSERT_FALSE(files::writeAtomic(trades, "five trades"));
    ASSERT_TRUE(QFile::remove(trades));
    ASSERT_FALSE(files::append(trades, "a buy"));
    ASSERT_TRUE(files::lossOf(trades));
    const QByteArray record = t.read(files::LeftEmptyRecordName);
    ASSERT_TRUE(writeFileAt(t.file(files::LeftEmptyRecordName), record));  // as another run wrote it: not known yet
    {
        ReadFaults faults{{".vemo-left-empty", EIO}};
        EXPECT_FALSE(files::writeAtomic(ledger, "postings"));
        (void)files::findLosses(t.path(), DataFolder::Data, true);
        files::settleLosses(t.path(), {"DORI3.EQY"});
        EXPECT_FALSE(files::leftByProgram(t.path(), "DORI3.EQY"));
    }
    EXPECT_EQ(t.read(files::LeftEmptyRecordName), record);
    EXPECT_TRUE(files::lossOf(trades));

    ASSERT_TRUE(writeFileAt(trades, "the user's copy"));
    ASSERT_TRUE(writeFileAt(t.file(files::LostSincePrefix + "dori3.eqy"), "a buy"));  // not known yet
    {
        ReadFaults faults{{".vemo-since-dori3.eqy", EIO}};
        EXPECT_TRUE(files::lossOf(trades));
    }
    EXPECT_EQ(t.read(files::LostSincePrefix + "dori3.eqy"), "a buy");
    EXPECT_FALSE(files::lossOf(trades));  // readable again: the user's copy is back
}

// A held file standing under another letter case in a folder that cannot be listed now (a failing
// disk) was met as missing, and claimed lost. Nothing is known of it then: no loss.
TEST(LeftEmpty, AFolderThatCannotBeListedLosesNoFile)
{
    TestFolder t;
    ASSERT_TRUE(QDir(t.path()).mkdir("Data"));
    const QString trades = t.path() + "/Data/DORI3.EQY";
    ASSERT_FALSE(files::writeAtomic(trades, "five trades"));
    ASSERT_TRUE(QFile::rename(trades, t.path() + "/Data/dori3.eqy"));  // renamed by a sync tool
    {
        ReadFaults faults{{"Data", EIO}};
        EXPECT_FALSE(files::lossOf(trades));
    }
    EXPECT_FALSE(files::lossOf(trades));
    EXPECT_TRUE(lost(t.path() + "/Data").isEmpty());
}

// A record that cannot be read (something that is no file in its place) knows no file holding
// entries: nothing is claimed lost from it, and every writer goes on.
TEST(LeftEmpty, ARecordThatCannotBeReadClaimsNoLoss)
{
    TestFolder t;
    const QString ledger = t.file("Bank3.b1");
    ASSERT_TRUE(writeFileAt(ledger, ""));
    ASSERT_TRUE(QDir(t.path()).mkdir(files::LeftEmptyRecordName));
    for (const LayerWriter& w : LayerWriters) {
        SCOPED_TRACE(w.what);
        ASSERT_TRUE(writeFileAt(ledger, ""));
        EXPECT_FALSE(w.write(ledger, "posting"));
        EXPECT_EQ(t.read("Bank3.b1"), "posting");
        EXPECT_FALSE(files::lossOf(ledger));
    }
}

// A data file kept as the user's link into a synced folder is what a sync tool cuts to nothing or
// removes. Each writer keeps it in the record of the link's own folder, under the link's name, as
// the file it reaches stood: held once written through the link; cut and written, a loss found
// empty; removed and new by the user's word, no loss; emptied by the program, its own.
// Nothing is written beside the file the link names.
TEST(LeftEmpty, AWriteThroughTheUsersLinkIsNotedUnderTheLinksNameInTheLinksFolder)
{
    for (const LayerWriter& w : LayerWriters) {
        SCOPED_TRACE(w.what);
        TestFolder t, synced;
        synced.write("notes.txt", "the synced folder's other files");
        const QString link = t.file("Bank3.b1"), file = synced.file("ledger.dat");
        ASSERT_TRUE(writeFileAt(file, ""));
        ASSERT_TRUE(QFile::link(file, link));
        ASSERT_FALSE(w.write(link, "postings before"));
        EXPECT_EQ(held(t.path()), QStringList{"Bank3.b1"});

        ASSERT_TRUE(writeFileAt(file, ""));  // cut by the sync tool
        ASSERT_FALSE(w.write(link, "posting"));
        EXPECT_EQ(synced.read("ledger.dat"), "posting");
        std::optional<files::LostFile> l = files::lossOf(link);
        ASSERT_TRUE(l);
        EXPECT_FALSE(l->foundMissing);
        files::settleLosses(t.path(), {"Bank3.b1"});

        ASSERT_TRUE(QFile::remove(file));  // removed by the sync tool, and new by the user's word
        ASSERT_FALSE(files::makeNewBehindLink(link));
        EXPECT_TRUE(held(t.path()).isEmpty());
        ASSERT_FALSE(w.write(link, "posting"));
        EXPECT_FALSE(files::lossOf(link));
        EXPECT_EQ(held(t.path()), QStringList{"Bank3.b1"});

        if (w.empties) {  // every entry deleted
            ASSERT_FALSE(w.write(link, {}));
            EXPECT_TRUE(held(t.path()).isEmpty());
        }
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(QDir(synced.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList({"ledger.dat", "notes.txt"}));
        EXPECT_TRUE(lost(t.path()).isEmpty());
    }
}

// A lost file the user put back (their own copy, a sync finished) is back: what the program itself
// last wrote into it is kept, so a file found holding other data (of another length, or of the same
// length) is the user's, and what was entered since the loss is brought into it, each entry once,
// and told; the program's own writes, by every writer, never settle the loss. Without a way to
// bring the entries together, the copy is taken as it is and what was entered since stays kept.
TEST(LeftEmpty, ALostFilePutBackByTheUserIsBackWithWhatWasEnteredSince)
{
    // Entries a comma apart, each once.
    const auto together = [](const QByteArray& copy, const QByteArray& since) {
        QByteArray out = copy;
        for (const QByteArray& line : since.split(','))
            if (!copy.split(',').contains(line))
                out += ',' + line;
        return out;
    };
    const files::SinceMerge previous = files::setSinceMerge([&together](const QString&, const QByteArray& copy, const QByteArray& since) {
        return std::optional<QByteArray>(together(copy, since));
    });
    for (const LayerWriter& w : LayerWriters)
        for (const QByteArray& users : {QByteArray("five trades of the user's"), QByteArray("a buy,a SALE")}) {
            SCOPED_TRACE(std::string(w.what) + ", put back: " + users.toStdString());
            TestFolder t;
            const QString trades = t.file("DORI3.EQY");
            ASSERT_FALSE(files::writeAtomic(trades, "five trades"));
            ASSERT_TRUE(QFile::remove(trades));  // deleted by a sync tool
            ASSERT_FALSE(files::append(trades, {}));  // a selection made it again, empty
            ASSERT_FALSE(w.write(trades, "a buy"));
            ASSERT_FALSE(w.write(trades, "a buy,a sale"));
            EXPECT_TRUE(files::lossOf(trades));
            EXPECT_TRUE(t.read(files::LeftEmptyRecordName).startsWith("VEMO LEFT EMPTY 4\n"));

            const QByteArray since = t.read("DORI3.EQY");
            ASSERT_TRUE(writeFileAt(trades, users));  // the user's own copy, outside the program
            (void)files::takePutBack();
            EXPECT_FALSE(files::lossOf(trades));
            EXPECT_EQ(t.read("DORI3.EQY"), together(users, since));
            const std::vector<files::PutBack> told = files::takePutBack();
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told.front().added, since);
            EXPECT_FALSE(QFileInfo::exists(t.file(files::LostSincePrefix + "dori3.eqy")));
            ASSERT_FALSE(w.write(trades, t.read("DORI3.EQY") + ",a buy"));
            EXPECT_TRUE(lost(t.path()).isEmpty());
        }
    files::setSinceMerge(previous);

    TestFolder t;
    const QString trades = t.file("DORI3.EQY");
    ASSERT_FALSE(files::writeAtomic(trades, "five trades"));
    ASSERT_TRUE(writeFileAt(trades, ""));
    ASSERT_FALSE(files::append(trades, "a buy"));
    ASSERT_TRUE(writeFileAt(trades, "the user's"));
    EXPECT_FALSE(files::lossOf(trades));
    EXPECT_EQ(t.read("DORI3.EQY"), "the user's");
    EXPECT_EQ(t.read(files::LostSincePrefix + "dori3.eqy"), "a buy");
}

// A file lost again with what was entered into it since keeps those entries: the next write into
// it puts them back beside what it writes, each once, and the program's copy of them keeps both,
// however often the file is lost; the user's copy put back then takes every one.
TEST(LeftEmpty, WhatWasEnteredSinceIsKeptWholeHoweverOftenTheFileIsLostAgain)
{
    const CommaApartMerge merge;
    for (const LayerWriter& w : LayerWriters)
        for (const bool cut : {false, true}) {
            SCOPED_TRACE(std::string(w.what) + (cut ? ", cut to nothing" : ", deleted"));
            TestFolder t;
            const QString trades = t.file("DORI3.EQY");
            const auto loseIt = [&] { return cut ? writeFileAt(trades, "") : QFile::remove(trades); };
            ASSERT_FALSE(files::writeAtomic(trades, "five trades"));
            ASSERT_TRUE(loseIt());
            ASSERT_FALSE(files::append(trades, {}));  // a selection made it again, empty
            ASSERT_FALSE(w.write(trades, "a buy"));
            for (const char* next : {"a sale", "a deposit"}) {
                ASSERT_TRUE(loseIt());  // lost again, what was entered since with it
                ASSERT_TRUE(files::lossOf(trades));
                ASSERT_FALSE(files::append(trades, {}));
                ASSERT_FALSE(w.write(trades, next));
            }
            EXPECT_EQ(t.read("DORI3.EQY"), "a buy,a sale,a deposit");
            EXPECT_EQ(t.read(files::LostSincePrefix + "dori3.eqy"), "a buy,a sale,a deposit");
            // A later write in the same loss is what the file holds: an entry deleted stays deleted.
            const QByteArray since = w.empties ? "a buy,a deposit" : "a buy,a sale,a deposit";
            if (w.empties) {
                ASSERT_FALSE(w.write(trades, since));
                EXPECT_EQ(t.read(files::LostSincePrefix + "dori3.eqy"), since);
            }
            EXPECT_EQ(lost(t.path()), QStringList{"DORI3.EQY"});

            ASSERT_TRUE(writeFileAt(trades, "five trades"));  // the user's own copy put back
            EXPECT_FALSE(files::lossOf(trades));
            EXPECT_EQ(t.read("DORI3.EQY"), "five trades," + since);
            (void)files::takePutBack();
        }
}

// A copy of what was entered since is its own loss's: one left beside a file by a loss that ended
// (its removal stopped) or by a start stopped before its record is never taken by a later loss of
// the file, however that loss is first met.
TEST(LeftEmpty, AStrayCopyOfWhatWasEnteredSinceIsNeverTakenByALaterLoss)
{
    const CommaApartMerge merge;
    // Met by a look, or by each writer, leaving it empty or with an entry.
    std::vector<std::pair<std::string, std::function<void(const QString& trades)>>> ways{
        {"a look", [](const QString& p) { ASSERT_TRUE(files::lossOf(p)); }}};
    for (const LayerWriter& w : LayerWriters)
        for (const QByteArray& d : {QByteArray(), QByteArray("a buy")})
            ways.push_back({std::string(w.what) + (d.isEmpty() ? ", empty" : ", an entry"),
                            [&w, d](const QString& p) { ASSERT_FALSE(w.write(p, d)); }});
    for (const auto& [what, meet] : ways) {
        SCOPED_TRACE(what);
        TestFolder t;
        const QString trades = t.file("DORI3.EQY");
        ASSERT_FALSE(files::writeAtomic(trades, "five trades"));
        ASSERT_TRUE(writeFileAt(t.file(files::LostSincePrefix + "dori3.eqy"), "a stray"));
        ASSERT_TRUE(writeFileAt(trades, ""));  // cut by a sync tool
        meet(trades);
        if (t.read("DORI3.EQY") != "a buy")
            ASSERT_FALSE(files::append(trades, "a buy"));
        EXPECT_EQ(t.read("DORI3.EQY"), "a buy");
        const std::optional<files::LostFile> l = files::lossOf(trades);
        ASSERT_TRUE(l);
        EXPECT_EQ(t.read(files::LostSincePrefix + "dori3.eqy"), "a buy");
        ASSERT_TRUE(writeFileAt(trades, "five trades"));  // the user's own copy put back
        EXPECT_FALSE(files::lossOf(trades));
        EXPECT_EQ(t.read("DORI3.EQY"), "five trades,a buy");
        (void)files::takePutBack();
    }
}

// A lost file the program writes every entry it lacked into again (typed again) is back, as the
// user's copy put back would be: the program's copy of what was entered since goes with the loss.
// One that still lacks some stays lost.
TEST(LeftEmpty, ALostFileHoldingEveryEntryItLackedAgainIsBack)
{
    // The copy holding what it lacks holds "a" and "b", entries a comma apart.
    const files::LossLacking previous = files::setLossLacking([](const QString&, const QString&, const QByteArray& now, bool) {
        QByteArray out;
        for (const QByteArray& entry : {QByteArray("a"), QByteArray("b")})
            if (!now.split(',').contains(entry))
                out += entry;
        return std::optional<QByteArray>(out);
    });
    for (const LayerWriter& w : LayerWriters) {
        SCOPED_TRACE(w.what);
        TestFolder t;
        const QString trades = t.file("DORI3.EQY");
        ASSERT_FALSE(files::writeAtomic(trades, "a,b"));
        ASSERT_TRUE(QFile::remove(trades));
        ASSERT_FALSE(files::append(trades, {}));
        ASSERT_FALSE(w.write(trades, "a"));
        EXPECT_EQ(lost(t.path()), QStringList{"DORI3.EQY"});
        ASSERT_FALSE(w.write(trades, std::string(w.what) == "appended" ? ",b" : "a,b"));
        EXPECT_EQ(t.read("DORI3.EQY"), "a,b");
        EXPECT_TRUE(lost(t.path()).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(t.file(files::LostSincePrefix + "dori3.eqy")));
        EXPECT_EQ(held(t.path()), QStringList{"DORI3.EQY"});
    }
    files::setLossLacking(previous);
}

// A lost file kept as the user's link into a synced folder is back once the sync put the user's
// copy back: the file the link reaches is looked at, as the program's writes through the link stamp
// it; a link that reaches nothing is away, neither back nor lost anew.
TEST(LeftEmpty, ALostFileBehindTheUsersLinkIsBackOnceTheFileItReachesHoldsTheUsersCopy)
{
    for (const LayerWriter& w : LayerWriters) {
        SCOPED_TRACE(w.what);
        TestFolder t, synced;
        const QString link = t.file("DORI3.EQY"), file = synced.file("trades.dat");
        ASSERT_TRUE(writeFileAt(file, ""));
        ASSERT_TRUE(QFile::link(file, link));
        ASSERT_FALSE(files::writeAtomic(link, "five trades"));

        ASSERT_TRUE(writeFileAt(file, ""));  // cut by the sync tool
        ASSERT_FALSE(w.write(link, "a buy"));
        ASSERT_FALSE(w.write(link, "a buy, a sale"));
        EXPECT_EQ(lost(t.path()), QStringList{"DORI3.EQY"});  // the program's own writes settle nothing

        ASSERT_TRUE(QFile::remove(file));  // away: nothing reached, not back
        EXPECT_EQ(lost(t.path()), QStringList{"DORI3.EQY"});

        ASSERT_TRUE(writeFileAt(file, "five trades, the user's"));  // the sync finished
        EXPECT_FALSE(files::lossOf(link));
        EXPECT_TRUE(lost(t.path()).isEmpty());
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
}

// The quiet read a backup compares entries by never waits on a pipe nor takes a folder, or a read
// that fails part-way, for a file holding nothing.
TEST(LeftEmpty, TheQuietReadRefusesWhatIsNoOrdinaryFileAndAReadCutShort)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath("DORI1.EQY"), folder = dir.filePath("DORI1.DIV"), cut = dir.filePath("DORI1.OPT");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(writeFileAt(cut, QByteArray(212 * 3, 'x')));
    EXPECT_FALSE(vemo::files::readByDescriptor(pipe));
    EXPECT_FALSE(vemo::files::readByDescriptor(folder));
    {
        vemo::testing::ReadCut failing("DORI1.OPT", 212);
        EXPECT_FALSE(vemo::files::readByDescriptor(cut));
    }
    EXPECT_EQ(vemo::files::readByDescriptor(dir.filePath("DORI1.DEP")), QByteArray());  // not there: nothing
    EXPECT_EQ(vemo::files::readByDescriptor(cut)->size(), 212 * 3);
}
