// The record a folder keeps of the data files the program itself left empty or removed: kept by
// every writer, carried whole by a change of several files (stopped at any step and settled by
// the next start), and going with the folder wherever it is copied.
#include "core/CommitJournal.h"
#include "core/CommitRecovery.h"
#include "core/FileIO.h"
#include "core/LeftEmpty.h"
#include "support/IoFaults.h"
#include "support/QStringPrint.h"
#include "support/Stops.h"
#include "support/TempDir.h"
#include <QDir>
#include <functional>
#include <gtest/gtest.h>

using namespace vemo;

namespace {

QStringList noted(const QString& folder)
{
    const QSet<QString> names = files::leftEmptyByProgram(folder);
    QStringList out(names.begin(), names.end());
    out.sort();
    return out;
}

// The losses the record of `folder` keeps.
QStringList lost(const QString& folder)
{
    const QHash<QString, files::Loss> losses = files::lossesIn(folder);
    QStringList out = losses.keys();
    out.sort();
    return out;
}

} // namespace

// A clearance, a new portfolio, Duplicate and the deletion of a portfolio each leave files empty
// or gone through one writer or another: each writer notes it, and a write that leaves data there
// takes the note away again. A file cut outside the program, or one of another program's names, is
// never noted; nor is one found missing and made again empty, or written empty where it was empty
// already, unless the program removed it itself or makes a portfolio's files in that step. One
// found missing or empty so and then written with data, alone or in a change of several files, is
// a loss: kept whatever the file holds after (emptied too), till it is answered for, brought in by
// a copy, or removed by the program.
TEST(LeftEmpty, EveryWriterNotesWhatItLeavesEmptyOrRemovesAndTakesTheNoteAwayWithData)
{
    TestFolder t;
    const QString f = t.path();
    const QString div = t.file("DORI3.DIV"), eqy = t.file("DORI3.EQY");
    const struct Step {
        const char* what;
        std::function<void()> run;
        QStringList after, lost;
    } steps[] = {
        {"made empty where it was missing", [&] { ASSERT_FALSE(files::append(div, {})); }, {}, {}},
        {"made empty where it was missing, for a portfolio named in this step", [&] {
             ASSERT_TRUE(QFile::remove(div));
             const files::MadeByProgram made;
             ASSERT_FALSE(files::append(div, {}));
         }, {"DORI3.DIV"}, {}},
        {"a record appended", [&] { ASSERT_FALSE(files::append(div, "d")); }, {}, {}},
        {"rewritten empty", [&] { ASSERT_FALSE(files::writeAtomic(div, {})); }, {"DORI3.DIV"}, {}},
        {"rewritten with data", [&] { ASSERT_FALSE(files::writeAtomic(div, "dd")); }, {}, {}},
        {"emptied in a change with the trades", [&] {
             files::StagedFiles staged(f);
             ASSERT_FALSE(staged.stage(div, {}));
             ASSERT_FALSE(staged.stage(eqy, "trades"));
             ASSERT_FALSE(staged.commit());
         }, {"DORI3.DIV"}, {}},
        {"cut outside, then written empty by a change that finds it empty already", [&] {
             ASSERT_FALSE(files::writeAtomic(div, "d"));
             ASSERT_TRUE(writeFileAt(div, ""));
             ASSERT_EQ(noted(f), QStringList());
             files::StagedFiles staged(f);
             ASSERT_FALSE(staged.stage(div, {}));
             ASSERT_FALSE(staged.commit());
             ASSERT_FALSE(files::writeAtomic(div, {}));
         }, {}, {}},
        {"then written with data: a loss, kept however the file is written after", [&] {
             ASSERT_FALSE(files::writeAtomic(div, "d"));
             ASSERT_FALSE(files::writeAtomic(div, {}));
             ASSERT_FALSE(files::append(div, "x"));
         }, {}, {"DORI3.DIV"}},
        {"the loss answered for (a backup copied it)", [&] { files::settleLosses(f, {"dori3.div"}); }, {}, {}},
        {"emptied, then deleted outside the program", [&] {
             ASSERT_FALSE(files::writeAtomic(div, "d"));
             ASSERT_FALSE(files::writeAtomic(div, {}));
             ASSERT_EQ(noted(f), QStringList{"DORI3.DIV"});
             ASSERT_TRUE(QFile::remove(div));
         }, {}, {}},
        {"then made again empty by the program", [&] { ASSERT_FALSE(files::append(div, {})); }, {}, {}},
        {"then written with data: found missing before, a loss", [&] { ASSERT_FALSE(files::writeAtomic(div, "dd")); },
         {}, {"DORI3.DIV"}},
        {"answered for, then emptied", [&] {
             files::settleLosses(f, {"DORI3.DIV"});
             ASSERT_FALSE(files::writeAtomic(div, {}));
         }, {"DORI3.DIV"}, {}},
        {"written in place", [&] {
             ASSERT_FALSE(files::writeAtomic(div, "dd"));
             ASSERT_FALSE(files::writeAtomic(div, {}));
             ASSERT_FALSE(files::append(div, "xy"));
             ASSERT_FALSE(files::writeAt(div, 0, "z"));
         }, {}, {}},
        {"removed", [&] { ASSERT_FALSE(files::remove(div)); }, {"DORI3.DIV"}, {}},
        {"made again empty where the program removed it", [&] {
             ASSERT_FALSE(files::copy(div + "x", div, files::AtLink::Replace));
         }, {"DORI3.DIV"}, {}},
        {"removed in a change, the trades too", [&] {
             files::StagedFiles staged(f);
             ASSERT_FALSE(staged.stageRemoval(div));
             ASSERT_FALSE(staged.stageRemoval(eqy));
             ASSERT_FALSE(staged.commit());
         }, {"DORI3.DIV", "DORI3.EQY"}, {}},
        {"made anew with data in a change", [&] {
             files::StagedFiles staged(f);
             ASSERT_FALSE(staged.stage(div, "d"));
             ASSERT_FALSE(staged.stage(eqy, "t"));
             ASSERT_FALSE(staged.commit());
         }, {}, {}},
        {"cut outside the program, and another program's file emptied", [&] {
             ASSERT_TRUE(writeFileAt(div, ""));
             ASSERT_FALSE(files::writeAtomic(t.file("notes.txt"), {}));
         }, {}, {}},
        {"deleted outside, then made again in a change, with data and empty", [&] {
             ASSERT_TRUE(QFile::remove(eqy));
             ASSERT_TRUE(QFile::remove(div));
             files::StagedFiles staged(f);
             ASSERT_FALSE(staged.stage(eqy, "t"));
             ASSERT_FALSE(staged.stage(div, {}));
             ASSERT_FALSE(staged.commit());
         }, {}, {"DORI3.EQY"}},
        {"brought in by a restore's copy: the loss answered for", [&] {
             const files::CopiedIn copy;
             ASSERT_FALSE(files::writeAtomic(eqy, "restored"));
         }, {}, {}},
        {"deleted outside again and an entry saved, then the portfolio deleted", [&] {
             ASSERT_TRUE(QFile::remove(eqy));
             ASSERT_FALSE(files::append(eqy, "t"));
             ASSERT_EQ(lost(f), QStringList{"DORI3.EQY"});
             ASSERT_FALSE(files::remove(eqy));
         }, {"DORI3.EQY"}, {}},
    };
    ASSERT_TRUE(writeFileAt(div + "x", ""));
    ASSERT_TRUE(writeFileAt(eqy, "trades before"));
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.run();
        EXPECT_EQ(noted(f), s.after);
        EXPECT_EQ(lost(f), s.lost);
    }
    // The record is hidden: no data file to copy.
    EXPECT_TRUE(files::LeftEmptyRecordName.startsWith('.'));
}

// The record names files by name in the folder itself: the folder copied to another disk (its
// files' numbers and times all new) keeps what it shows, the losses too. A record of the earliest
// form, which named files by their numbers on one disk, shows nothing; one that named them alone,
// without saying whether each was left empty or removed, shows each that stands so when it is
// first read; one that kept no losses shows what it kept.
TEST(LeftEmpty, TheRecordGoesWithTheFolderWhereverItIsCopied)
{
    TestFolder t, moved;
    {
        const files::MadeByProgram named;
        ASSERT_FALSE(files::append(t.file("DORI3.DIV"), {}));
    }
    ASSERT_FALSE(files::writeAtomic(t.file("DORI3.DIV"), "d"));
    ASSERT_FALSE(files::writeAtomic(t.file("DORI3.DIV"), {}));
    ASSERT_FALSE(files::writeAtomic(t.file("PFHEAD.JUV"), QByteArray(62, ' ')));  // found missing: a loss
    for (const QString& name : QDir(t.path()).entryList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QFile::copy(t.file(name), moved.file(name)));
    EXPECT_EQ(noted(moved.path()), QStringList{"DORI3.DIV"});
    EXPECT_EQ(lost(moved.path()), QStringList{"PFHEAD.JUV"});

    TestFolder withoutLosses;
    ASSERT_TRUE(writeFileAt(withoutLosses.file("DORI3.DIV"), ""));
    ASSERT_TRUE(writeFileAt(withoutLosses.file(files::LeftEmptyRecordName), "VEMO LEFT EMPTY 2\nempty DORI3.DIV\n"));
    EXPECT_EQ(noted(withoutLosses.path()), QStringList{"DORI3.DIV"});
    EXPECT_EQ(lost(withoutLosses.path()), QStringList());

    TestFolder earlier;
    ASSERT_TRUE(writeFileAt(earlier.file("DORI3.DIV"), ""));
    ASSERT_TRUE(writeFileAt(earlier.file(files::LeftEmptyRecordName), "VEMO-EMPTIED 1\n2049 1234567 1600000000 DORI3.DIV\n"));
    EXPECT_EQ(noted(earlier.path()), QStringList());

    TestFolder namesOnly;
    ASSERT_TRUE(writeFileAt(namesOnly.file("DORI3.DIV"), ""));
    ASSERT_TRUE(writeFileAt(namesOnly.file("DORI1.EQY"), "trades since"));
    ASSERT_TRUE(writeFileAt(namesOnly.file(files::LeftEmptyRecordName), "VEMO LEFT EMPTY 1\nDORI1.EQY\nDORI3.DIV\nDORI7.EQY\n"));
    EXPECT_EQ(noted(namesOnly.path()), (QStringList{"DORI3.DIV", "DORI7.EQY"}));
    // Made again where the earlier record shows it removed: still the program's own.
    ASSERT_FALSE(files::append(namesOnly.file("DORI7.EQY"), {}));
    EXPECT_EQ(noted(namesOnly.path()), (QStringList{"DORI3.DIV", "DORI7.EQY"}));

    // Such a record, once read, keeps what it found: a file it names that held data then, cut
    // outside since, is no emptying of the program's at the next start either (the folder read
    // afresh, copied elsewhere), where the earlier form would name it and stand for it.
    TestFolder seen, restarted;
    ASSERT_TRUE(writeFileAt(seen.file("DORI1.EQY"), "trades since"));
    ASSERT_TRUE(writeFileAt(seen.file("DORI3.DIV"), ""));
    ASSERT_TRUE(writeFileAt(seen.file(files::LeftEmptyRecordName), "VEMO LEFT EMPTY 1\nDORI1.EQY\nDORI3.DIV\n"));
    EXPECT_EQ(noted(seen.path()), QStringList{"DORI3.DIV"});
    ASSERT_TRUE(writeFileAt(seen.file("DORI1.EQY"), ""));  // cut outside the program
    for (const QString& name : QDir(seen.path()).entryList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QFile::copy(seen.file(name), restarted.file(name)));
    EXPECT_EQ(noted(restarted.path()), QStringList{"DORI3.DIV"});
}

// A change that empties the dividends file and rewrites the trades, stopped at each of its steps
// and settled by the next start, or failing at each: the record says the dividends were left
// empty exactly when they were.
TEST(LeftEmpty, AChangeStoppedOrFailingAtAnyStepLeavesTheRecordAsItsFiles)
{
    TestFolder t;
    const QString f = t.path();
    auto lay = [&] {
        ASSERT_TRUE(emptyFolderMade(f, f));
        ASSERT_TRUE(writeFileAt(t.file("DORI3.DIV"), "dividends"));
        ASSERT_TRUE(writeFileAt(t.file("DORI3.EQY"), "trades"));
        ASSERT_TRUE(writeFileAt(t.file("DORI3.DEP"), ""));  // cut outside: never noted
    };
    auto change = [&] {
        files::StagedFiles staged(f);
        if (!staged.stage(t.file("DORI3.DIV"), {}) && !staged.stage(t.file("DORI3.EQY"), "trades kept"))
            (void)staged.commit();
    };
    lay();
    const QStringList steps = IoSteps::recorded(change);
    ASSERT_EQ(noted(f), QStringList{"DORI3.DIV"});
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
            EXPECT_EQ(noted(f), emptied ? QStringList{"DORI3.DIV"} : QStringList());
        }
    }
}

// A loss goes into the record before any data goes into the file: where the record cannot be
// written (something that is no file in its place), the write that would leave the loss unnoted
// is refused, by every writer, and the file stays as it was found, to be asked about as such; a
// write that finds no loss goes on.
TEST(LeftEmpty, AWriteWhoseLossCannotBeNotedIsRefused)
{
    TestFolder t;
    const QString ledger = t.file("Bank3.b1");
    ASSERT_TRUE(writeFileAt(t.file("DORI3.EQY"), "trades"));
    ASSERT_TRUE(writeFileAt(ledger, ""));  // cut outside the program
    ASSERT_TRUE(QDir(t.path()).mkdir(files::LeftEmptyRecordName));
    const struct Writer {
        const char* what;
        std::function<FileError()> write;
    } writers[] = {
        {"appended", [&] { return files::append(ledger, "posting"); }},
        {"rewritten", [&] { return files::writeAtomic(ledger, "posting"); }},
        {"written in place", [&] { return files::writeAt(ledger, 0, "posting"); }},
        {"in a change", [&] {
             files::StagedFiles staged(t.path());
             if (FileError e = staged.stage(ledger, "posting"))
                 return e;
             return staged.commit();
         }},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.what);
        EXPECT_TRUE(w.write());
        EXPECT_EQ(t.read("Bank3.b1"), "");
    }
    EXPECT_FALSE(files::writeAtomic(t.file("DORI3.EQY"), "trades since"));
    EXPECT_EQ(t.read("DORI3.EQY"), "trades since");
}

namespace {

// How a writer of the file layer puts `data` at `path`, the work files it needs beside `path`.
struct LayerWriter {
    const char* what;
    std::function<FileError(const QString& path, const QByteArray& data)> write;
    bool empties;  // it can leave the file empty
};

FileError notWritten(const QString& path)
{
    return {FileErr::PathFileAccess, QStringLiteral("not written"), path};
}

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

// A data file kept as the user's link into a synced folder is what a sync tool cuts to nothing or
// removes; a write through the link noted no loss, so Backup all put what was written since over
// the backup's copy unasked, and the program's own emptying through a link was noted beside the
// file the link names, where no backup looks (and where a record would make an empty mount point
// look used). Each writer keeps it in the record of the link's own folder, under the link's name,
// as the file it reaches stood: cut and written, a loss found empty; removed, said new and
// written, a loss found missing; emptied by the program, its own. Nothing is written beside the
// file the link names.
TEST(LeftEmpty, AWriteThroughTheUsersLinkIsNotedUnderTheLinksNameInTheLinksFolder)
{
    for (const LayerWriter& w : LayerWriters) {
        SCOPED_TRACE(w.what);
        TestFolder t, synced;
        synced.write("notes.txt", "the synced folder's other files");
        const QString link = t.file("Bank3.b1"), file = synced.file("ledger.dat");
        ASSERT_TRUE(writeFileAt(file, "postings before"));
        ASSERT_TRUE(QFile::link(file, link));

        ASSERT_TRUE(writeFileAt(file, ""));  // cut by the sync tool
        ASSERT_FALSE(w.write(link, "posting"));
        EXPECT_EQ(synced.read("ledger.dat"), "posting");
        EXPECT_EQ(files::lossesIn(t.path()), (QHash<QString, files::Loss>{{"Bank3.b1", files::Loss::Empty}}));
        files::settleLosses(t.path(), {"Bank3.b1"});

        ASSERT_TRUE(QFile::remove(file));  // removed by the sync tool, and said new
        ASSERT_FALSE(files::makeNewBehindLink(link));
        ASSERT_FALSE(w.write(link, "posting"));
        EXPECT_EQ(files::lossesIn(t.path()), (QHash<QString, files::Loss>{{"Bank3.b1", files::Loss::Missing}}));
        files::settleLosses(t.path(), {"Bank3.b1"});

        if (w.empties) {  // every entry deleted
            ASSERT_FALSE(w.write(link, {}));
            EXPECT_EQ(noted(t.path()), QStringList{"Bank3.b1"});
        }
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(QDir(synced.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList({"ledger.dat", "notes.txt"}));
        EXPECT_TRUE(lost(t.path()).isEmpty());
    }
}

// A file found missing where the program did not remove it, and made again empty (the list opened
// at a start, the code list or the bank list opened, the files of a portfolio named in a lost
// list), was remembered as one found empty once written: Backup all and the start's notice said
// so. It is a loss found missing, by every writer.
TEST(LeftEmpty, AFileFoundMissingAndMadeAgainEmptyIsALossFoundMissingOnceWritten)
{
    const QStringList names{"PFHEAD.JUV", "ASXCODES.LST", "BANKLIST.DAT", "JUV.ini"};
    for (const LayerWriter& w : LayerWriters) {
        SCOPED_TRACE(w.what);
        TestFolder t;
        for (const QString& name : names)
            ASSERT_FALSE(files::append(t.file(name), {}));  // found missing, made again empty
        EXPECT_TRUE(files::lossesIn(t.path()).isEmpty());
        EXPECT_TRUE(noted(t.path()).isEmpty());
        for (const QString& name : names)
            ASSERT_FALSE(w.write(t.file(name), "names"));
        const QHash<QString, files::Loss> losses = files::lossesIn(t.path());
        EXPECT_EQ(losses.size(), names.size());
        for (auto it = losses.begin(); it != losses.end(); ++it)
            EXPECT_EQ(*it, files::Loss::Missing) << it.key().toStdString();
    }
    // Found so and told (a start's notice): found missing too, and told once.
    TestFolder t;
    ASSERT_FALSE(files::append(t.file("PFHEAD.JUV"), {}));
    EXPECT_EQ(files::noteFoundLost(t.file("PFHEAD.JUV")), files::Loss::Missing);
    EXPECT_EQ(files::noteFoundLost(t.file("PFHEAD.JUV")), std::nullopt);
}

// A lost file the user put back (their own copy, a sync finished) was still called lost: Backup
// all said it held only what was entered after, and held the portfolio back at every Backup all.
// What the program itself last wrote into a lost file is kept; a file found holding other data
// (of another length, or of the same length) is back, and stays so when the program then writes
// into it. The program's own writes, by every writer, never settle the loss.
TEST(LeftEmpty, ALostFilePutBackByTheUserIsBackAndTheProgramsOwnWritesAreNot)
{
    for (const LayerWriter& w : LayerWriters)
        for (const QByteArray& users : {QByteArray("five trades of the user's own"), QByteArray("a buy, a SALE")}) {
            SCOPED_TRACE(std::string(w.what) + ", put back: " + users.toStdString());
            TestFolder t;
            const QString trades = t.file("DORI3.EQY");
            EXPECT_EQ(files::noteFoundLost(trades), files::Loss::Missing);  // a selection told it
            ASSERT_FALSE(files::append(trades, {}));                        // and made it again, empty
            EXPECT_TRUE(files::foundLost(trades));
            ASSERT_FALSE(w.write(trades, "a buy"));
            EXPECT_EQ(lost(t.path()), QStringList{"DORI3.EQY"});
            ASSERT_FALSE(w.write(trades, "a buy, a sale"));
            EXPECT_TRUE(files::foundLost(trades));
            EXPECT_TRUE(t.read(files::LeftEmptyRecordName).startsWith("VEMO LEFT EMPTY 3\n"));

            ASSERT_TRUE(writeFileAt(trades, users));  // the user's own copy, outside the program
            EXPECT_FALSE(files::foundLost(trades));
            EXPECT_TRUE(lost(t.path()).isEmpty());
            ASSERT_FALSE(w.write(trades, users + " and a buy"));
            EXPECT_TRUE(lost(t.path()).isEmpty());
            EXPECT_FALSE(files::noteFoundLost(trades));
        }
}

// A record an earlier version wrote names a loss without what the program last wrote: a file
// holding data is not known to be the user's and stays lost; one holding nothing has nothing of
// the program's in it, so a copy put there later is back.
TEST(LeftEmpty, ALossOfAnEarlierRecordIsBackOnlyWhereItHeldNothing)
{
    TestFolder t;
    t.write(files::LeftEmptyRecordName, "VEMO LEFT EMPTY 3\nlost-missing DORI3.EQY\nlost-empty DORI3.DIV\n");
    t.write("DORI3.EQY", "a buy entered since");
    t.write("DORI3.DIV", "");
    EXPECT_EQ(lost(t.path()), QStringList({"DORI3.DIV", "DORI3.EQY"}));
    t.write("DORI3.EQY", "the user's copy");
    t.write("DORI3.DIV", "the user's copy");
    EXPECT_EQ(lost(t.path()), QStringList{"DORI3.EQY"});
}

// A lost file kept as the user's link into a synced folder stayed lost once the sync put the
// user's copy back: the look for a copy put back did not go through the link. The file the link
// reaches is looked at, as the program's writes through the link stamp it; a link that reaches
// nothing is not back.
TEST(LeftEmpty, ALostFileBehindTheUsersLinkIsBackOnceTheFileItReachesHoldsTheUsersCopy)
{
    for (const LayerWriter& w : LayerWriters) {
        SCOPED_TRACE(w.what);
        TestFolder t, synced;
        const QString link = t.file("DORI3.EQY"), file = synced.file("trades.dat");
        ASSERT_TRUE(writeFileAt(file, "five trades"));
        ASSERT_TRUE(QFile::link(file, link));

        ASSERT_TRUE(writeFileAt(file, ""));  // cut by the sync tool
        ASSERT_FALSE(w.write(link, "a buy"));
        ASSERT_FALSE(w.write(link, "a buy, a sale"));
        EXPECT_EQ(lost(t.path()), QStringList{"DORI3.EQY"});  // the program's own writes settle nothing

        ASSERT_TRUE(QFile::remove(file));  // away: nothing reached, not back
        EXPECT_EQ(lost(t.path()), QStringList{"DORI3.EQY"});

        ASSERT_TRUE(writeFileAt(file, "five trades, the user's"));  // the sync finished
        EXPECT_FALSE(files::foundLost(link));
        EXPECT_TRUE(lost(t.path()).isEmpty());
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(synced.read("trades.dat"), "five trades, the user's");
    }
}

// An empty or missing file whose backup copy the user kept at Backup all was asked about again at
// every Backup all. The answer stays with the file as it stood, in a record an earlier form of
// which (its other lines) is still read: while the file stands so; a write of the program's into
// it, by any writer, or the file standing otherwise (an empty file removed, a missing one made
// again) asks again.
TEST(LeftEmpty, TheBackupsCopyKeptStaysChosenWhileTheFileStandsAsItDid)
{
    const auto kept = [](const QString& folder) {
        const QSet<QString> names = files::keptBackupsCopies(folder);
        QStringList out(names.begin(), names.end());
        out.sort();
        return out;
    };
    for (const LayerWriter& w : LayerWriters) {
        SCOPED_TRACE(w.what);
        TestFolder t;
        t.write(files::LeftEmptyRecordName, "VEMO LEFT EMPTY 3\nlost-missing DORI1.EQY\nempty DORI2.DIV\n");
        t.write("DORI3.DIV", "");
        t.write("DORI2.DIV", "");
        files::keepBackupsCopies(t.path(), {"DORI3.DIV", "DORI3.EQY", "notes.txt"});
        EXPECT_EQ(kept(t.path()), QStringList({"DORI3.DIV", "DORI3.EQY"}));
        EXPECT_EQ(lost(t.path()), QStringList{"DORI1.EQY"});  // the record's other lines as they were
        EXPECT_EQ(noted(t.path()), QStringList{"DORI2.DIV"});

        ASSERT_FALSE(w.write(t.file("DORI3.DIV"), "a dividend"));
        EXPECT_EQ(kept(t.path()), QStringList{"DORI3.EQY"});
        t.write("DORI3.EQY", "");  // made again outside
        EXPECT_TRUE(kept(t.path()).isEmpty());

        t.write("DORI3.DIV", "");
        files::keepBackupsCopies(t.path(), {"DORI3.DIV"});
        ASSERT_TRUE(QFile::remove(t.file("DORI3.DIV")));  // removed outside: asked again
        EXPECT_TRUE(kept(t.path()).isEmpty());
    }
}
