// Several files replaced together: nothing changes before the commit, and a failure at any
// step of staging or committing leaves every file as it was, with no work files behind.
#include "core/CommitJournal.h"
#include "core/CommitRecovery.h"
#include "core/FileHelpers.h"
#include "core/FileIO.h"
#include "core/LeftEmpty.h"
#include "core/ListMessage.h"
#include "support/FileSizeLimit.h"
#include "support/IoFaults.h"
#include "support/QStringPrint.h"
#include "support/LinkKinds.h"
#include "support/OwnFileSystems.h"
#include "support/ReadCuts.h"
#include "support/ShownWhole.h"
#include "support/Stops.h"
#include "support/TempDir.h"
#include <QDir>
#include <QDirIterator>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <functional>
#include <random>
#include <tuple>
#include <zlib.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vemo;

namespace {

using files::FolderMarkName;

// Every entry of the folder, hidden ones too, with its bytes (not a data folder's mark).
QMap<QString, QByteArray> contents(const TestFolder& t)
{
    QMap<QString, QByteArray> out;
    for (const QString& name : QDir(t.path()).entryList(QDir::Files | QDir::Hidden))
        if (name != FolderMarkName)
            out[name] = t.read(name);
    return out;
}

struct ThreeFiles {
    TestFolder t;
    ThreeFiles()
    {
        t.write("a.dat", "old a");
        t.write("B.DAT", "old b");
    }
    // a.dat and b.dat (found as B.DAT) replaced, c.dat made.
    FileError run()
    {
        files::StagedFiles set;
        for (auto [name, data] : {std::pair{"a.dat", "new a"}, {"b.dat", "new b"}, {"c.dat", "new c"}})
            if (FileError e = set.stage(t.file(name), data))
                return e;
        return set.commit();
    }
    files::CommitRecovery recover() const { return files::recoverCommit(t.path(), {}); }
    static QMap<QString, QByteArray> after() { return {{"a.dat", "new a"}, {"B.DAT", "new b"}, {"c.dat", "new c"}}; }
};

} // namespace

TEST(StagedFiles, CommitPutsEveryFileInPlaceAndLeavesNoWorkFiles)
{
    ThreeFiles f;
    ASSERT_FALSE(f.run());
    EXPECT_EQ(contents(f.t), ThreeFiles::after());
}

TEST(StagedFiles, NothingChangesUntilTheCommitAndADroppedSetLeavesNoTrace)
{
    ThreeFiles f;
    const auto before = contents(f.t);
    {
        files::StagedFiles set;
        ASSERT_FALSE(set.stage(f.t.file("a.dat"), "new a"));
        ASSERT_FALSE(set.stage(f.t.file("c.dat"), "new c"));
        EXPECT_EQ(f.t.read("a.dat"), "old a");
        EXPECT_FALSE(QFile::exists(f.t.file("c.dat")));
    }
    EXPECT_EQ(contents(f.t), before);
}

// A file staged with the content it holds already (a register or headings written back as they
// were) is no change: it is not written, kept, renamed or flushed, and an earlier staging of it in
// the same set is dropped; a change of nothing else but such files writes no journal.
TEST(StagedFiles, ContentAFileHoldsAlreadyIsNoChange)
{
    TestFolder t;
    t.write("same.dat", "same");
    t.write("b.dat", "old b");
    t.write("gone.dat", "gone");
    struct stat before {};
    ASSERT_EQ(::lstat(QFile::encodeName(t.file("same.dat")).constData(), &before), 0);
    {
        IoSteps record;
        files::StagedFiles set(t.path());
        ASSERT_FALSE(set.stage(t.file("same.dat"), "other"));
        ASSERT_FALSE(set.stageRemoval(t.file("gone.dat")));
        ASSERT_FALSE(set.stage(t.file("SAME.DAT"), "same"));  // in another case too
        ASSERT_FALSE(set.stage(t.file("gone.dat"), "gone"));   // kept as it is after all
        ASSERT_FALSE(set.stage(t.file("b.dat"), "new b"));
        ASSERT_FALSE(set.stage(t.file("empty.dat"), ""));  // a file made empty is a change
        EXPECT_EQ(set.targets(), (QStringList{t.file("b.dat"), t.file("empty.dat")}));
        ASSERT_FALSE(set.commit());
        EXPECT_EQ(IoSteps::steps.count("rename"), 2);
    }
    EXPECT_EQ(contents(t), (QMap<QString, QByteArray>{{"same.dat", "same"}, {"b.dat", "new b"}, {"gone.dat", "gone"},
                                                      {"empty.dat", ""}}));
    struct stat after {};
    ASSERT_EQ(::lstat(QFile::encodeName(t.file("same.dat")).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    const auto stood = contents(t);  // no work file among them
    {
        IoSteps record;
        files::StagedFiles set(t.path());
        ASSERT_FALSE(set.stage(t.file("b.dat"), "new b"));
        EXPECT_TRUE(set.isEmpty());
        ASSERT_FALSE(set.commit());
        EXPECT_FALSE(IoSteps::steps.contains("journal")) << IoSteps::steps.join(' ').toStdString();
    }
    EXPECT_EQ(contents(t), stood);
}

namespace {
int openDescriptors() { return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size()); }
} // namespace

// The copies are flushed together before the journal names them: a change of more files than
// are kept open flushes each copy once, all before the journal, holds few descriptors while
// staged and none after, whether it stands or fails at a flush; a file staged twice keeps the
// later content.
TEST(StagedFiles, EveryCopyOfALargeChangeIsFlushedBeforeTheJournalWithFewDescriptorsOpen)
{
    if (!QDir(QStringLiteral("/proc/self/fd")).exists())
        GTEST_SKIP() << "no /proc/self/fd here: the descriptors open cannot be counted";
    constexpr int Files = 150;
    for (const int failAtSync : {0, 1, 75, Files}) {
        SCOPED_TRACE(failAtSync);
        TestFolder t;
        for (int i = 0; i < Files; i += 2)
            t.write(QStringLiteral("f%1.dat").arg(i), "old");
        const auto before = contents(t);
        const int fds = openDescriptors();
        static int syncs, failing;
        syncs = 0;
        failing = failAtSync;
        IoSteps record;
        files::faultHook = [](const char* step) {
            IoSteps::steps << QString::fromLatin1(step);
            return std::strcmp(step, "sync") == 0 && ++syncs == failing ? EIO : 0;
        };
        FileError e;
        {
            // A flush that fails while later copies are staged is the commit's failure, named;
            // the staging of another file goes on.
            files::StagedFiles set(t.path());
            ASSERT_FALSE(set.stage(t.file("f4.dat"), "first"));
            for (int i = 0; i < Files; ++i)
                ASSERT_FALSE(set.stage(t.file(QStringLiteral("f%1.dat").arg(i)), QByteArray::number(i) + " new"));
            ASSERT_FALSE(set.stage(t.file("F4.DAT"), "second"));  // the same file again: this instead
            EXPECT_LE(openDescriptors(), fds + 40);
            e = set.commit();
        }
        EXPECT_EQ(openDescriptors(), fds);
        const QStringList steps = IoSteps::steps;
        if (failAtSync) {
            EXPECT_EQ(e.number, FileErr::DeviceIO);
            if (failAtSync == 1)
                EXPECT_EQ(e.path, t.file("f4.dat"));  // the oldest copy, flushed first
            EXPECT_FALSE(steps.contains("journal"));
            EXPECT_EQ(contents(t), before);
            continue;
        }
        ASSERT_FALSE(e) << e.description.toStdString();
        // f4.dat's twice: its copy staged first was flushed as one of the oldest open, and
        // the one staged again at the end is another.
        EXPECT_EQ(steps.count("sync"), Files + 1);
        EXPECT_LT(steps.lastIndexOf("sync"), steps.indexOf("journal"));
        const auto after = contents(t);
        EXPECT_EQ(after.size(), Files);  // no work file left
        for (int i = 0; i < Files; ++i)
            EXPECT_EQ(after.value(QStringLiteral("f%1.dat").arg(i)), i == 4 ? "second" : QByteArray::number(i) + " new");
    }
}

// Each step that can fail, at the first, a middle and the last file: staging ("open", "write",
// "sync", "close") or committing ("keep", "rename", "sync folder").
TEST(StagedFiles, AFailureAtAnyStepLeavesEveryFileAsItWas)
{
    IoSteps record;
    {
        ThreeFiles dry;
        ASSERT_FALSE(dry.run());
    }
    const QStringList steps = IoSteps::steps;
    ASSERT_GE(steps.count("rename"), 3);
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        ThreeFiles f;
        const auto before = contents(f.t);
        IoSteps fail(n);
        const FileError e = f.run();
        if (IoSteps::changeStands(steps[n - 1])) {
            EXPECT_FALSE(e);
            EXPECT_EQ(f.recover().outcome, files::CommitRecovery::Outcome::AlreadyComplete);
            EXPECT_EQ(contents(f.t), ThreeFiles::after());
            continue;
        }
        EXPECT_TRUE(e);
        EXPECT_EQ(contents(f.t), before);
    }
}

// ---- a crash between the renames, and the recovery at the next start ----

namespace {

// Two files of the data folder and one of a second folder, as a code change touches the data
// and the price lists.
struct TwoFolders {
    TestFolder data, values;
    TestFolder parked;  // where the values folder goes while it is away, removed with the rest
    TwoFolders()
    {
        data.write("a.dat", "old a");
        data.write("B.DAT", "old b");
        values.write("c.mv", "old c");
    }
    TwoFolders(const TwoFolders&) = delete;
    TwoFolders& operator=(const TwoFolders&) = delete;
    // The same change each time; a file that holds its new content already gets it again, told
    // apart, as content that a file holds already is no change.
    FileError run() const
    {
        files::StagedFiles set(data.path());
        for (auto [folder, staged, stands, bytes] : {std::tuple{&data, "a.dat", "a.dat", "new a"},
                                                     {&data, "b.dat", "B.DAT", "new b"},
                                                     {&values, "c.mv", "c.mv", "new c"}}) {
            const QByteArray content = folder->read(stands) == bytes ? QByteArray(bytes) + " again" : QByteArray(bytes);
            if (FileError e = set.stage(folder->file(staged), content))
                return e;
        }
        return set.commit();
    }
    QMap<QString, QByteArray> both() const
    {
        QMap<QString, QByteArray> out = contents(data);
        for (auto [name, bytes] : contents(values).asKeyValueRange())
            out[QStringLiteral("values/") + name] = bytes;
        return out;
    }
    files::CommitRecovery recover() const { return files::recoverCommit(data.path(), {values.path()}); }
    // The values folder's place while it is away (a disk not plugged in).
    QString away() const { return parked.file("values"); }
};

const QMap<QString, QByteArray> OldTwo{{"a.dat", "old a"}, {"B.DAT", "old b"}, {"values/c.mv", "old c"}};
const QMap<QString, QByteArray> NewTwo{{"a.dat", "new a"}, {"B.DAT", "new b"}, {"values/c.mv", "new c"}};

// The program dies, as by a kill, just before its step number `at` named `step` (any step
// when empty) while it runs `work`.
void crashAt(const char* step, int at, const std::function<void()>& work)
{
    ASSERT_TRUE(diesAt(step, at, work)) << "no crash at " << step << " " << at;
}

// The program dies just before the commit's rename number `at`.
void crashAtRename(const TwoFolders& f, int at)
{
    crashAt("rename", at, [&f] { (void)f.run(); });
}

// The staged copy of c.mv, renamed last, cut short after a stop before its rename: the change
// can only be undone.
void cutStagedCopy(const TwoFolders& f)
{
    const QStringList staged = QDir(f.values.path()).entryList({".c.mv.*.tmp"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(staged.size(), 1);
    f.values.write(staged[0], "new");
}

// The names the storage of the file at `path` has.
int linksOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_nlink) : 0;
}

// Hidden entries of a folder: the program's work files and journal (not a data folder's mark,
// nor its record of the files it left empty or removed).
QStringList hidden(const TestFolder& t)
{
    QStringList out = QDir(t.path()).entryList({".*"}, QDir::Files | QDir::Hidden);
    out.removeOne(FolderMarkName);
    out.removeOne(files::LeftEmptyRecordName);
    return out;
}

} // namespace

TEST(CommitRecovery, ACrashBetweenTheRenamesIsCompletedAtTheNextStartWithNoWorkFilesLeft)
{
    for (int at = 1; at <= 3; ++at) {
        SCOPED_TRACE(at);
        TwoFolders f;
        crashAtRename(f, at);
        const auto mixed = f.both();
        EXPECT_TRUE(mixed.contains(files::CommitJournalName));
        EXPECT_GT(mixed.size(), OldTwo.size() + 1);  // the staged and kept copies

        const files::CommitRecovery r = f.recover();
        EXPECT_EQ(r.outcome, files::CommitRecovery::Outcome::Completed);
        EXPECT_EQ(r.files.size(), 3);
        EXPECT_EQ(f.both(), NewTwo);
        // A second start finds nothing to do.
        EXPECT_EQ(f.recover().outcome, files::CommitRecovery::Outcome::Nothing);
    }
}

// A read of the journal that failed part-way (a failing disk) was taken for a damaged record: the
// change it could finish was left mixed, its copies set aside. It is named, nothing touched, and
// the start that can read it finishes the change.
TEST(CommitRecovery, AJournalWhoseReadFailsIsNotTakenForADamagedOne)
{
    TwoFolders f;
    crashAtRename(f, 2);
    const auto mixed = f.both();
    {
        const vemo::testing::ReadCut cut(".vemo-commit.journal", 20);
        const files::CommitRecovery r = f.recover();
        EXPECT_EQ(r.outcome, files::CommitRecovery::Outcome::Failed);
        ASSERT_EQ(r.problems.size(), 1);
        EXPECT_TRUE(r.problems[0].startsWith("Its record " + QDir::toNativeSeparators(f.data.file(files::CommitJournalName))
                                             + " cannot be read now ("))
            << r.problems[0].toStdString();
    }
    EXPECT_EQ(f.both(), mixed);  // the journal and every copy where they were
    EXPECT_EQ(f.recover().outcome, files::CommitRecovery::Outcome::Completed);
    EXPECT_EQ(f.both(), NewTwo);
}

TEST(CommitRecovery, AStagedCopyThatIsNotWholeUndoesTheChangeEvenWhereFilesWereReplaced)
{
    for (int at = 1; at <= 3; ++at) {
        SCOPED_TRACE(at);
        TwoFolders f;
        crashAtRename(f, at);
        cutStagedCopy(f);

        const files::CommitRecovery r = f.recover();
        EXPECT_EQ(r.outcome, files::CommitRecovery::Outcome::Undone);
        EXPECT_EQ(f.both(), OldTwo);
    }
}

TEST(CommitRecovery, WorkFilesOfACrashBeforeTheJournalAreRemovedAndTheUsersOwnFilesKept)
{
    TwoFolders f;
    // Staged copies of all three files, as a kill before the journal leaves them (no old file
    // has a kept name before its turn).
    crashAt("journal", 1, [&f] { (void)f.run(); });
    ASSERT_EQ(hidden(f.data).size() + hidden(f.values).size(), 3u);
    // Work files of the data folder of any naming, as an older version made them.
    f.data.write(".a.dat.vemo-0123456789abcdef.tmp", "new a");
    f.data.write(".B.DAT.vemo-fedcba9876543210.old", "old b");
    // Files of the user's that only look like work files.
    const char* theirs[] = {".profile", "notes.tmp", ".notes.old", ".a.dat.k2j9.tmp", ".B.DAT.zz01.old",
                            ".a.dat.vemo-12.tmp", ".a.dat.vemo-0123456789ABCDEF.old", ".vemo-0123456789abcdef.tmp"};
    for (const char* name : theirs)
        f.data.write(name, "not ours");
    const files::CommitRecovery r = f.recover();
    EXPECT_EQ(r.outcome, files::CommitRecovery::Outcome::Nothing);
    EXPECT_EQ(r.workFilesRemoved, 5);
    auto expected = OldTwo;
    for (const char* name : theirs)
        expected[name] = "not ours";
    EXPECT_EQ(f.both(), expected);
}

namespace {

// CRC-32 in eight hex digits, as the journal writes its checksums and a data folder's mark.
QByteArray crcOf(const QByteArray& bytes)
{
    const uLong v = crc32_z(crc32_z(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.constData()), size_t(bytes.size()));
    return QByteArray::number(quint32(v), 16).rightJustified(8, '0');
}

// The journal's text with its closing checksum made right again after an edit.
QByteArray resealed(QByteArray text)
{
    const QByteArray body = text.left(text.lastIndexOf("END "));
    return body + "END " + crcOf(body) + '\n';
}

// A file's line of a journal as an earlier version wrote it (no old content told): `name` in
// `folder` was there, to take `bytes` from the staged copy `tmp`, its old content kept as `keep`.
QByteArray earlierLine(const QString& folder, const char* name, const char* tmp, const char* keep, const QByteArray& bytes)
{
    return "1\t" + QByteArray::number(bytes.size()) + '\t' + crcOf(bytes) + '\t'
        + QFile::encodeName(QDir::cleanPath(folder)).toPercentEncoding() + '\t' + name + '\t' + tmp + '\t' + keep + '\n';
}

// Every file in the folders of the kept copies ("vemo-kept-...") of a folder, with its bytes.
QMap<QString, QByteArray> keptFiles(const TestFolder& t)
{
    QMap<QString, QByteArray> out;
    for (const QString& sub : QDir(t.path()).entryList({"vemo-kept-*"}, QDir::Dirs))
        for (const QString& name : QDir(t.file(sub)).entryList(QDir::Files | QDir::Hidden))
            out[name] = t.read(sub + "/" + name);
    return out;
}

} // namespace

// A journal that is torn, altered or names a file outside the program's folders is not
// followed: no file is touched, and the copies the change had made are kept where the user
// is told, never deleted at that start or the next.
TEST(CommitRecovery, ATornOrForeignJournalIsNotFollowedAndItsCopiesAreKept)
{
    TestFolder outside;
    outside.write("victim", "keep me");
    auto escaping = [&outside](const TwoFolders& f, const QByteArray& real) {
        return QByteArray(real).replace(QFile::encodeName(f.values.path()).toPercentEncoding(),
                                        QFile::encodeName(outside.path()).toPercentEncoding());
    };
    const std::pair<const char*, std::function<QByteArray(const TwoFolders&, const QByteArray&)>> cases[] = {
        {"torn", [](const TwoFolders&, const QByteArray& real) { return real.left(real.size() / 2); }},
        {"garbage", [](const TwoFolders&, const QByteArray&) { return QByteArray(300, '\xff'); }},
        {"altered", [](const TwoFolders&, const QByteArray& real) { return QByteArray(real).replace("a.dat", "x.dat"); }},
        {"outside", escaping},
        {"outside, its checksum right", [&](const TwoFolders& f, const QByteArray& real) { return resealed(escaping(f, real)); }},
        {"a name that climbs out, its checksum right", [](const TwoFolders&, const QByteArray& real) {
             return resealed(QByteArray(real).replace("\ta.dat\t", "\t..%2Fa.dat\t"));
         }},
    };
    for (const auto& [what, damage] : cases) {
        SCOPED_TRACE(what);
        TwoFolders f;
        crashAtRename(f, 2);
        const QByteArray own = f.data.read(files::CommitJournalName);
        ASSERT_TRUE(own.startsWith("VEMO-COMMIT 2\n"));
        const QByteArray text = damage(f, own);
        f.data.write(files::CommitJournalName, text);
        const auto before = f.both();
        const files::CommitRecovery r = f.recover();
        EXPECT_EQ(r.outcome, files::CommitRecovery::Outcome::Damaged);
        EXPECT_FALSE(r.problems.isEmpty());
        EXPECT_EQ(outside.read("victim"), "keep me");
        // a.dat was replaced, b.dat and c.mv not: each file as the crash left it; c.mv's turn had
        // not come, so its old content has no kept name.
        EXPECT_EQ(f.data.read("a.dat"), "new a");
        EXPECT_EQ(f.data.read("B.DAT"), "old b");
        EXPECT_EQ(f.values.read("c.mv"), "old c");
        // Every staged and kept copy is set aside under the name of its file, with the journal and
        // the change's mark in the other folder, a copy of the journal as written.
        QMap<QString, QByteArray> kept = keptFiles(f.data);
        for (auto [name, bytes] : keptFiles(f.values).asKeyValueRange())
            kept[name] = bytes;
        QMap<QString, QByteArray> shape;
        for (auto [name, bytes] : kept.asKeyValueRange()) {
            const qsizetype dash = name.lastIndexOf('-');
            shape[dash > 0 ? name.left(dash) : name] = bytes;
        }
        const QMap<QString, QByteArray> expected{{"a.dat.before", "old a"}, {"B.DAT.before", "old b"},
                                                 {"B.DAT.after", "new b"},  {"c.mv.after", "new c"},
                                                 {"commit.journal", text},  {"commit", own}};
        EXPECT_EQ(shape, expected);
        EXPECT_EQ(r.setAside.size(), 4);
        EXPECT_TRUE(r.setAside.join('\n').contains("the old content of " + f.data.file("a.dat"))) << r.setAside.join('\n').toStdString();
        EXPECT_EQ(before.size(), f.both().size() + 6);  // the journal, the four copies and the mark left the folders
        // The next start finds nothing to do and deletes none of them.
        EXPECT_EQ(f.recover().outcome, files::CommitRecovery::Outcome::Nothing);
        EXPECT_EQ(keptFiles(f.data).size() + keptFiles(f.values).size(), 6);
    }
}

// A copy that cannot be set aside keeps the journal where it is, for the next start.
TEST(CommitRecovery, AnUnusableJournalWhoseCopiesCannotBeSetAsideStays)
{
    TwoFolders f;
    crashAtRename(f, 2);
    f.data.write(files::CommitJournalName, "VEMO-COMMIT 2\ntorn");
    files::CommitRecovery r;
    {
        IoSteps fail(1, EACCES);
        r = f.recover();
    }
    EXPECT_EQ(r.outcome, files::CommitRecovery::Outcome::Failed);
    EXPECT_TRUE(f.both().contains(files::CommitJournalName));
    r = f.recover();
    EXPECT_EQ(r.outcome, files::CommitRecovery::Outcome::Damaged);
    EXPECT_EQ(keptFiles(f.data).size() + keptFiles(f.values).size(), 6);  // with the mark
}

// A journal may name a file of the program's folders as the writers reach it: a data file that
// is a link into another folder (the user's link kept, the file it names written), a folder whose
// stored name differs from the disk's in letter case.
TEST(CommitRecovery, AFileReachedThroughALinkOrAnotherLetterCaseIsRecovered)
{
    for (const bool undone : {false, true}) {
        SCOPED_TRACE(undone ? "link, undone" : "link, completed");
        TwoFolders f;
        TestFolder elsewhere;
        elsewhere.write("real.dat", "old a");
        QFile::remove(f.data.file("a.dat"));
        ASSERT_TRUE(QFile::link(elsewhere.file("real.dat"), f.data.file("a.dat")));
        crashAtRename(f, 3);
        if (undone)
            cutStagedCopy(f);
        EXPECT_EQ(f.recover().outcome,
                  undone ? files::CommitRecovery::Outcome::Undone : files::CommitRecovery::Outcome::Completed);
        EXPECT_EQ(elsewhere.read("real.dat"), undone ? "old a" : "new a");
        EXPECT_EQ(QFileInfo(f.data.file("a.dat")).symLinkTarget(), elsewhere.file("real.dat"));
        EXPECT_EQ(f.both(), undone ? OldTwo : NewTwo);
        EXPECT_TRUE(hidden(elsewhere).isEmpty()) << hidden(elsewhere).join(' ').toStdString();
    }
    {
        SCOPED_TRACE("a link an earlier version wrote through");
        TwoFolders f;
        TestFolder elsewhere;
        QFile::remove(f.data.file("a.dat"));
        ASSERT_TRUE(QFile::link(elsewhere.file("real.dat"), f.data.file("a.dat")));
        // real.dat was replaced through the link, B.DAT not yet, when the program stopped.
        elsewhere.write("real.dat", "new a");
        elsewhere.write(".real.dat.vemo-0123456789abcdef.old", "old a");
        f.data.write(".B.DAT.vemo-fedcba9876543210.tmp", "new b");
        f.data.write(".B.DAT.vemo-00112233445566ff.old", "old b");
        f.data.write(files::CommitJournalName,
                     resealed("VEMO-COMMIT 2\nWHAT older\n2\n"
                              + earlierLine(elsewhere.path(), "real.dat", ".real.dat.vemo-aaaaaaaaaaaaaaaa.tmp",
                                            ".real.dat.vemo-0123456789abcdef.old", "new a")
                              + earlierLine(f.data.path(), "B.DAT", ".B.DAT.vemo-fedcba9876543210.tmp",
                                            ".B.DAT.vemo-00112233445566ff.old", "new b")
                              + "END 0\n"));
        const files::CommitRecovery r = f.recover();
        EXPECT_EQ(r.outcome, files::CommitRecovery::Outcome::Completed) << r.problems.join('\n').toStdString();
        EXPECT_EQ(elsewhere.read("real.dat"), "new a");
        EXPECT_TRUE(QFileInfo(f.data.file("a.dat")).isSymLink());
        EXPECT_EQ(f.data.read("B.DAT"), "new b");
        EXPECT_TRUE(hidden(elsewhere).isEmpty()) << hidden(elsewhere).join(' ').toStdString();  // the kept copy went
        EXPECT_TRUE(hidden(f.data).isEmpty()) << hidden(f.data).join(' ').toStdString();
    }
    {
        SCOPED_TRACE("letter case");
        TestFolder root;
        ASSERT_TRUE(QDir(root.path()).mkdir("pfdata"));
        root.write("pfdata/a.dat", "old a");
        root.write("pfdata/b.dat", "old b");
        const QString stored = root.file("PFDATA/");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            files::faultHook = [](const char* step) {
                if (std::strcmp(step, "rename") == 0)
                    _exit(0);
                return 0;
            };
            files::StagedFiles set(stored);
            (void)set.stage(stored + "a.dat", "new a");
            (void)set.stage(stored + "B.DAT", "new b");
            (void)set.commit();
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const files::CommitRecovery r = files::recoverCommit(stored, {});
        EXPECT_EQ(r.outcome, files::CommitRecovery::Outcome::Completed) << r.problems.join('\n').toStdString();
        EXPECT_EQ(root.read("pfdata/a.dat"), "new a");
        EXPECT_EQ(root.read("pfdata/b.dat"), "new b");
    }
}

// A folder not there at the start (a backup disk not plugged in) may hold a mix: the journal
// is kept and nothing touched until a start that reaches it.
TEST(CommitRecovery, AFolderMissingAtTheStartKeepsTheJournalForALaterStart)
{
    TwoFolders f;
    crashAtRename(f, 2);
    const QString away = f.away();
    ASSERT_TRUE(QDir().rename(f.values.path(), away));
    const auto before = contents(f.data);
    files::CommitRecovery r = f.recover();
    EXPECT_EQ(r.outcome, files::CommitRecovery::Outcome::Failed);
    EXPECT_EQ(r.unreachable, QStringList{QDir::cleanPath(f.values.path())});
    EXPECT_EQ(r.newFiles, QStringList{f.data.file("a.dat")});
    EXPECT_EQ(r.oldFiles, QStringList{f.data.file("B.DAT")});
    EXPECT_EQ(contents(f.data), before);  // the journal and every copy too
    // Nor may a change start meanwhile: it would write over the journal.
    {
        files::StagedFiles set(f.data.path());
        ASSERT_FALSE(set.stage(f.data.file("a.dat"), "other a"));
        const FileError e = set.commit();
        EXPECT_EQ(e.number, FileErr::UnfinishedChange);
        EXPECT_TRUE(e.leftNew.isEmpty());
    }
    EXPECT_EQ(contents(f.data), before);
    ASSERT_TRUE(QDir().rename(away, f.values.path()));
    r = f.recover();
    EXPECT_EQ(r.outcome, files::CommitRecovery::Outcome::Completed);
    EXPECT_EQ(f.both(), NewTwo);
}

// A recovery that cannot write a folder (its check, or a rename refused) keeps the journal,
// touches nothing more, and says which file is old, which new and which folder could not be
// written; the next start that can, finishes. Once the journal is gone the change stands: a copy
// or mark that cannot be removed is left for a start's removal of leftovers.
TEST(CommitRecovery, ARecoveryThatFailsIsKeptAndFinishedAtTheNextStart)
{
    QStringList steps;
    {
        TwoFolders dry;
        crashAtRename(dry, 2);
        IoSteps record;
        ASSERT_EQ(dry.recover().outcome, files::CommitRecovery::Outcome::Completed);
        steps = IoSteps::steps;
    }
    // The two kept copies (c.mv's turn had not come), then the mark in the market-value folder.
    ASSERT_EQ(steps, (QStringList{"check folder", "rename", "rename", "remove journal", "remove copy", "remove copy",
                                  "remove mark"}));
    const qsizetype journalGoes = steps.indexOf("remove journal");  // its failure: a test of its own
    for (int failAt = 1; failAt <= steps.size(); ++failAt) {
        if (failAt - 1 == journalGoes)
            continue;
        SCOPED_TRACE(steps[failAt - 1].toStdString());
        TwoFolders f;
        crashAtRename(f, 2);
        const auto before = f.both();
        files::CommitRecovery r;
        {
            IoSteps fail(failAt, EACCES);
            r = f.recover();
        }
        if (failAt - 1 > journalGoes) {
            EXPECT_EQ(r.outcome, files::CommitRecovery::Outcome::Completed);
            EXPECT_EQ(f.recover().outcome, files::CommitRecovery::Outcome::Nothing);
            EXPECT_EQ(f.both(), NewTwo);
            continue;
        }
        EXPECT_EQ(r.outcome, files::CommitRecovery::Outcome::Failed);
        EXPECT_TRUE(r.unreachable.isEmpty());
        EXPECT_EQ(r.newFiles.size() + r.oldFiles.size(), 3);
        if (failAt == 1) {  // the folder cannot be written: nothing is touched
            EXPECT_EQ(r.unwritable, QStringList{QDir::cleanPath(f.values.path())});
            EXPECT_TRUE(r.problems.isEmpty());
            EXPECT_EQ(f.both(), before);
        } else {
            EXPECT_EQ(r.problems.size(), 1);
            EXPECT_EQ(r.unwritable.size(), 1);
        }
        EXPECT_TRUE(f.both().contains(files::CommitJournalName));
        r = f.recover();
        EXPECT_EQ(r.outcome, files::CommitRecovery::Outcome::Completed);
        EXPECT_EQ(f.both(), NewTwo);
    }
}

// A commit whose rename fails and whose putting back fails too: the error says which files
// hold the new content, the journal stays, and the next start undoes the change.
TEST(StagedFiles, ARollBackThatFailsNamesTheNewFilesAndTheNextStartUndoesIt)
{
    TwoFolders f;
    const FileError e = [&] {
        UndoFails undo(2);
        return f.run();
    }();
    ASSERT_TRUE(e);
    EXPECT_EQ(e.leftNew, QStringList{f.data.file("a.dat")});
    EXPECT_EQ(f.data.read("a.dat"), "new a");
    EXPECT_TRUE(f.both().contains(files::CommitJournalName));
    const files::CommitRecovery r = f.recover();
    EXPECT_EQ(r.outcome, files::CommitRecovery::Outcome::Undone);
    EXPECT_EQ(f.both(), OldTwo);
}

TEST(CommitRecovery, TheJournalCarriesWhatTheChangeWas)
{
    TwoFolders f;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        files::faultHook = [](const char* step) { return std::strcmp(step, "rename") == 0 ? (_exit(0), 0) : 0; };
        files::StagedFiles set(f.data.path());
        set.describe("the purchase of 1000 ABC saved");
        (void)set.stage(f.data.file("a.dat"), "new a");
        (void)set.commit();
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const files::CommitRecovery r = f.recover();
    EXPECT_EQ(r.outcome, files::CommitRecovery::Outcome::Completed);
    EXPECT_EQ(r.change, "the purchase of 1000 ABC saved");
}

// ---- the recovery's own edges ----

namespace {

using Outcome = files::CommitRecovery::Outcome;

// Every file under the set-aside folders ("vemo-kept-...") of both folders, and the copies and
// journal still in their places: together they must always hold every copy.
struct Copies {
    QMap<QString, QByteArray> kept;
    QStringList inPlace;
};
// Makes a folder one that may be read but not written while it lives, as a disk remounted
// read-only: immutable for root (whom permissions do not stop), without write permission
// for anyone else. ok() is false where neither can be had. An empty path does nothing.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(QString path) : path_(std::move(path))
    {
        if (path_.isEmpty())
            return;
        if (::geteuid() == 0)
            set_ = immutable(true);
        else
            set_ = QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        ok_ = set_ && !QFile(path_ + "/.probe").open(QIODevice::WriteOnly);
    }
    ~ReadOnlyFolder() { release(); }
    bool ok() const { return path_.isEmpty() || ok_; }
    void release()
    {
        if (!std::exchange(set_, false))
            return;
        if (::geteuid() == 0)
            immutable(false);
        else
            QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

private:
    bool immutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }
    QString path_;
    bool set_ = false, ok_ = false;
};

Copies copiesOf(const TwoFolders& f)
{
    Copies c{keptFiles(f.data), hidden(f.data) + hidden(f.values)};
    for (auto [name, bytes] : keptFiles(f.values).asKeyValueRange())
        c.kept[name] = bytes;
    return c;
}

} // namespace

// A backup disk lost for good once locked the user out: every start asked Retry or Cancel and
// Retry could never succeed. Set aside by the user's choice, the files stay as they are, the
// journal and the copies that can be reached are kept aside, and the copies in the lost
// folder are left where they are, never removed by a later start, should the folder return.
TEST(CommitRecovery, AFolderGoneForGoodIsSetAsideByChoiceAndWhatItHeldIsKept)
{
    TwoFolders f;
    crashAtRename(f, 2);  // a.dat replaced; B.DAT and c.mv not yet
    const QString away = f.values.path() + "-lost";
    ASSERT_TRUE(QDir().rename(f.values.path(), away));
    EXPECT_EQ(f.recover().outcome, Outcome::Failed);
    EXPECT_EQ(f.recover().outcome, Outcome::Failed);  // a retry cannot succeed

    const files::CommitRecovery r = files::setAsideCommit(f.data.path(), {f.values.path()});
    ASSERT_EQ(r.outcome, Outcome::SetAside) << r.problems.join('\n').toStdString();
    EXPECT_EQ(r.newFiles, QStringList{f.data.file("a.dat")});
    EXPECT_EQ(r.oldFiles, QStringList{f.data.file("B.DAT")});
    EXPECT_EQ(r.unreachable, QStringList{QDir::cleanPath(f.values.path())});
    // a.dat's old content, B.DAT's old (a copy of its own of the kept name the stop had left a
    // second name of B.DAT) and new
    EXPECT_EQ(r.setAside.size(), 3);
    // c.mv's staged copy, and the name its old content would have been kept by: the folder cannot
    // be seen to tell whether its turn had come
    EXPECT_EQ(r.leftInPlace.size(), 2);
    for (const QString& copy : r.leftInPlace)
        EXPECT_TRUE(copy.startsWith(f.values.path() + "/.c.mv.vemo-")) << copy.toStdString();
    EXPECT_EQ(hidden(f.data), QStringList{"." + r.keptFolder + ".left"});  // the list of those, hidden
    const QMap<QString, QByteArray> kept = keptFiles(f.data);
    EXPECT_EQ(kept.size(), 5);  // three copies, the journal and the list of copies left in place
    EXPECT_TRUE(kept.contains("commit.journal"));
    EXPECT_EQ(f.data.read("a.dat"), "new a");
    EXPECT_EQ(f.data.read("B.DAT"), "old b");

    // The next start goes on; when the disk comes back, its copies stay where they were.
    EXPECT_EQ(f.recover().outcome, Outcome::Nothing);
    ASSERT_TRUE(QDir().rename(away, f.values.path()));
    const files::CommitRecovery later = f.recover();
    EXPECT_EQ(later.outcome, Outcome::Nothing);
    EXPECT_EQ(later.workFilesRemoved, 0);
    EXPECT_EQ(hidden(f.values).size(), 2u);  // the copy and the change's mark
    // And a change may be made again.
    files::StagedFiles set(f.data.path());
    ASSERT_FALSE(set.stage(f.data.file("B.DAT"), "newer b"));
    EXPECT_FALSE(set.commit());
}

// A folder that stands in for the journal's (a mount point without its disk, a folder made
// again after "cannot be reached") was once taken as undone, and the next start with the
// disk back removed the only copies. It is a folder that cannot be reached.
TEST(CommitRecovery, AnEmptyFolderInTheFoldersPlaceIsNotTakenAsUndone)
{
    struct Case {
        const char* what;
        bool newFiles;  // the change only makes files there, as a first backup does
    };
    for (const Case& c : {Case{"a file that existed", false}, Case{"only files the change was making", true}}) {
        SCOPED_TRACE(c.what);
        TwoFolders f;
        if (c.newFiles)
            QFile::remove(f.values.file("c.mv"));
        auto run = [&f] {
            files::StagedFiles set(f.data.path());
            (void)set.stage(f.values.file("c.mv"), "new c");
            (void)set.stage(f.values.file("d.mv"), "new d");
            (void)set.stage(f.data.file("e.dat"), "new e");
            (void)set.commit();
        };
        crashAt("rename", 2, run);  // c.mv in place; d.mv and e.dat not yet
        const QString away = f.values.path() + "-unmounted";
        ASSERT_TRUE(QDir().rename(f.values.path(), away));
        ASSERT_TRUE(QDir().mkdir(f.values.path()));
        const auto before = contents(f.data);
        const files::CommitRecovery r = f.recover();
        EXPECT_EQ(r.outcome, Outcome::Failed);
        EXPECT_EQ(r.unreachable, QStringList{QDir::cleanPath(f.values.path())});
        // e.dat, which the change was making and which is not there, holds no old content.
        EXPECT_TRUE(r.newFiles.isEmpty() && r.oldFiles.isEmpty()) << r.oldFiles.join(' ').toStdString();
        EXPECT_EQ(contents(f.data), before);  // the journal stays
        ASSERT_TRUE(QDir().rmdir(f.values.path()));
        ASSERT_TRUE(QDir().rename(away, f.values.path()));
        EXPECT_EQ(f.recover().outcome, Outcome::Completed);
        EXPECT_EQ(f.values.read("c.mv"), "new c");
        EXPECT_EQ(f.values.read("d.mv"), "new d");
        EXPECT_EQ(f.data.read("e.dat"), "new e");
        EXPECT_TRUE(hidden(f.values).isEmpty());
    }
}

// Setting aside moves the copies first and the journal last, so that a fault or a stop at any
// step leaves the journal in place while a copy is not yet aside; the next start (or the
// user's choice again) finishes it, and no copy is ever lost: a damaged journal, one set aside
// by the user's choice, one whose market-value folder is gone, one whose folder is away and
// comes back elsewhere, and one whose folder can be read but not written (the copies there left
// in place and listed). A start after a chosen set-aside stopped part-way once finished or undid
// the change instead, calling the old content of a file lost while its copy was safe aside.
TEST(CommitRecovery, AFaultOrAStopAtAnyStepOfSettingAsideLosesNoCopyAndKeepsTheJournalTillLast)
{
    enum class Values { Here, Gone, Away, ReadOnly };
    struct Case {
        const char* what;
        bool chosen;
        Values values;
        int steps;             // copies moved, the lists of those left in place (hidden and in its folder), the journal
        qsizetype kept, left;  // kept aside (with the journal and a mark), and left in place (with a mark)
    };
    auto away = [](const TwoFolders& f) { return f.away(); };
    auto prepare = [&](const TwoFolders& f, const Case& c) {
        crashAtRename(f, 2);  // a.dat replaced; B.DAT and c.mv not yet
        if (!c.chosen)
            f.data.write(files::CommitJournalName, "VEMO-COMMIT 2\ntorn");
        if (c.values == Values::Gone)
            EXPECT_TRUE(f.values.removeWhole());
        if (c.values == Values::Away)
            QDir().rename(f.values.path(), away(f));
    };
    auto settle = [](const TwoFolders& f, const Case& c) {
        return c.chosen ? files::setAsideCommit(f.data.path(), {f.values.path()}) : f.recover();
    };
    // The copies, the journal and the marks, kept or still in place (not the list of those left).
    auto count = [](const TwoFolders& f) {
        Copies c = copiesOf(f);
        c.kept.remove("left-in-place.txt");
        c.inPlace.removeIf([](const QString& name) { return name.endsWith(".left"); });
        return std::pair{c.kept.size(), c.inPlace.size()};
    };
    auto keptFolders = [](const TwoFolders& f) {
        const QStringList kept{"vemo-kept-*"};
        return QDir(f.data.path()).entryList(kept, QDir::Dirs) + QDir(f.values.path()).entryList(kept, QDir::Dirs);
    };
    // c.mv's turn had not come: its old content has no kept name. The stop left B.DAT's a second
    // name of B.DAT, set aside as a copy of its own.
    for (const Case& c : {Case{"damaged", false, Values::Here, 6, 6, 0}, Case{"chosen", true, Values::Here, 6, 6, 0},
                          Case{"chosen, a folder gone", true, Values::Gone, 6, 4, 0},
                          Case{"chosen, a folder away", true, Values::Away, 6, 4, 0},
                          Case{"chosen, a folder that cannot be written", true, Values::ReadOnly, 6, 4, 2},
                          Case{"damaged, a folder that cannot be written", false, Values::ReadOnly, 6, 4, 2}}) {
        SCOPED_TRACE(c.what);
        if (!c.chosen && c.values == Values::ReadOnly) {
            // A damaged journal once moved the data folder's copies aside before it met the
            // folder it could not write, and stopped: the next set-aside put the journal in a
            // second folder and told the copies moved by the first as left where they were.
            TwoFolders f;
            prepare(f, c);
            ReadOnlyFolder ro(f.values.path());
            if (!ro.ok())
                GTEST_SKIP() << "no folder can be made read-only here";
            const auto before = f.both();
            const files::CommitRecovery waits = f.recover();
            EXPECT_EQ(waits.outcome, Outcome::Failed);
            EXPECT_EQ(waits.unwritable, QStringList{QDir::cleanPath(f.values.path())});
            EXPECT_EQ(f.both(), before);
            EXPECT_TRUE(keptFolders(f).isEmpty());
            // Set aside by the user's choice: that folder's copies stay, the rest go into one folder.
            const files::CommitRecovery r = files::setAsideCommit(f.data.path(), {f.values.path()});
            ASSERT_EQ(r.outcome, Outcome::SetAside) << r.problems.join('\n').toStdString();
            EXPECT_EQ(count(f), (std::pair<qsizetype, qsizetype>{c.kept, c.left}));
            EXPECT_EQ(QDir(f.data.path()).entryList({"vemo-kept-*"}, QDir::Dirs).size(), 1);
            EXPECT_EQ(keptFolders(f).size(), 1) << keptFolders(f).join(' ').toStdString();
            EXPECT_FALSE(hidden(f.data).contains(files::CommitJournalName));
            // What it tells is where each copy is.
            EXPECT_EQ(r.setAside.size(), 3);
            for (const QString& line : r.setAside)
                EXPECT_TRUE(QFileInfo(line.section(": ", 0, 0)).isFile()) << line.toStdString();
            EXPECT_EQ(r.leftInPlace.size(), 1);
            for (const QString& copy : r.leftInPlace)
                EXPECT_TRUE(copy.startsWith(f.values.path() + "/.c.mv.vemo-") && QFileInfo(copy).isFile()) << copy.toStdString();
            EXPECT_EQ(f.recover().outcome, Outcome::Nothing);
            ro.release();
            EXPECT_EQ(f.recover().outcome, Outcome::Nothing);
            EXPECT_EQ(hidden(f.values).size(), 2u);  // its copy beside its mark
            continue;
        }
        const Outcome done = c.chosen ? Outcome::SetAside : Outcome::Damaged;
        const qsizetype all = c.kept + c.left;
        const qsizetype moved = c.values == Values::Here ? 4 : 3;
        QStringList steps;
        {
            TwoFolders dry;
            prepare(dry, c);
            ReadOnlyFolder ro(c.values == Values::ReadOnly ? dry.values.path() : QString());
            if (!ro.ok())
                GTEST_SKIP() << "no folder can be made read-only here";
            IoSteps record;
            ASSERT_EQ(settle(dry, c).outcome, done);
            steps = IoSteps::steps;
        }
        ASSERT_EQ(steps.count("set aside"), c.steps);
        for (int n = 1; n <= steps.size(); ++n) {
            SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
            // Then the user's choice again, or a start (as Retry does); a damaged journal's is a start.
            for (const auto& [stop, restart] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
                if (restart && !c.chosen)
                    continue;
                SCOPED_TRACE(std::string(stop ? "stop" : "fault") + (restart ? ", start" : ", chosen again"));
                TwoFolders f;
                prepare(f, c);
                ReadOnlyFolder ro(c.values == Values::ReadOnly ? f.values.path() : QString());
                if (stop) {
                    crashAt("", n, [&] { (void)settle(f, c); });
                } else {
                    IoSteps fail(n, EIO);
                    EXPECT_EQ(settle(f, c).outcome, Outcome::Failed);
                }
                EXPECT_TRUE(hidden(f.data).contains(files::CommitJournalName));
                const auto [keptBetween, inPlace] = count(f);
                EXPECT_EQ(keptBetween + inPlace, all);
                if (restart) {
                    const files::CommitRecovery r = f.recover();
                    if (steps[n - 1] == "journal") {  // not begun: recovered as ever
                        EXPECT_EQ(r.outcome, c.values == Values::Here ? Outcome::Completed : Outcome::Failed);
                        continue;
                    }
                    EXPECT_EQ(r.outcome, done);
                    EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join('\n').toStdString();
                    EXPECT_EQ(r.setAside.size(), moved);  // every copy, moved now or before
                } else {
                    EXPECT_EQ(settle(f, c).outcome, done);
                }
                EXPECT_EQ(count(f), (std::pair<qsizetype, qsizetype>{c.kept, c.left}));
                if (c.chosen)  // one folder beside each folder's copies, however many goes it took
                    EXPECT_EQ(keptFolders(f).size(), c.values == Values::Here ? 2 : 1) << keptFolders(f).join(' ').toStdString();
                EXPECT_EQ(f.recover().outcome, Outcome::Nothing);
                EXPECT_EQ(count(f), (std::pair<qsizetype, qsizetype>{c.kept, c.left}));
                ro.release();
                if (c.values == Values::ReadOnly) {  // written again, its copies stay beside their mark
                    EXPECT_EQ(f.recover().outcome, Outcome::Nothing);
                    EXPECT_EQ(hidden(f.values).size(), 2u);
                }
                if (c.values == Values::Away) {  // back under another path: nothing there is removed
                    const QString elsewhere = f.parked.file("elsewhere");
                    ASSERT_TRUE(QDir().rename(away(f), elsewhere));
                    const files::CommitRecovery r = files::recoverCommit(f.data.path(), {elsewhere});
                    EXPECT_EQ(r.outcome, Outcome::Nothing);
                    EXPECT_EQ(r.workFilesRemoved, 0);
                    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden).size(), 3)  // c.mv, its copy, the mark
                        << QDir(elsewhere).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
                    EXPECT_TRUE(f.parked.removeMade(elsewhere));
                }
            }
        }
    }
}

// A journal that cannot be used once went with the first folder's copies while a folder not
// plugged in kept the others, which the next start then deleted.
TEST(CommitRecovery, AnUnusableJournalStaysWhileAFolderItNamesCannotBeReached)
{
    TwoFolders f;
    crashAtRename(f, 2);
    // Altered, yet its lines still tell the folders it names.
    f.data.write(files::CommitJournalName, f.data.read(files::CommitJournalName).replace("a.dat", "x.dat"));
    const QString away = f.values.path() + "-unplugged";
    ASSERT_TRUE(QDir().rename(f.values.path(), away));
    const auto before = contents(f.data);
    files::CommitRecovery r = f.recover();
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_EQ(r.unreachable, QStringList{QDir::cleanPath(f.values.path())});
    EXPECT_EQ(contents(f.data), before);
    ASSERT_TRUE(QDir().rename(away, f.values.path()));
    r = f.recover();
    EXPECT_EQ(r.outcome, Outcome::Damaged);
    EXPECT_EQ(copiesOf(f).kept.size(), 6);
}

// A second installation whose data folder is another but whose market-value folder is this
// one's once removed this one's pending copies at its start, and this one was locked out.
TEST(CommitRecovery, TheStartOfAnotherDataFolderSharingAFolderLeavesThisOnesCopiesAlone)
{
    TwoFolders f;
    crashAtRename(f, 2);
    const QStringList ours = hidden(f.values);
    ASSERT_EQ(ours.size(), 2);  // the staged copy and the change's mark
    TestFolder other;
    // The other one was killed too, before its journal, while writing into the shared folder.
    crashAt("journal", 1, [&] {
        files::StagedFiles set(other.path());
        (void)set.stage(f.values.file("d.mv"), "theirs");
        (void)set.commit();
    });
    ASSERT_EQ(hidden(f.values).size(), 3);
    const files::CommitRecovery theirs = files::recoverCommit(other.path(), {f.values.path()});
    EXPECT_EQ(theirs.outcome, Outcome::Nothing);
    EXPECT_EQ(theirs.workFilesRemoved, 1);  // its own staged copy only
    EXPECT_EQ(hidden(f.values), ours);
    EXPECT_EQ(f.recover().outcome, Outcome::Completed);
    EXPECT_EQ(f.both(), NewTwo);
}

// A journal of the earlier naming, whose copies carry no mark of their data folder, is still
// followed, and its copies in every folder are removed when it is done. It tells no old content:
// a file not reached yet that its kept copy says was changed since is told, and left alone.
TEST(CommitRecovery, AJournalOfTheEarlierNamingIsStillRecovered)
{
    for (const bool changedSince : {false, true}) {
        SCOPED_TRACE(changedSince ? "c.mv changed since" : "as it was left");
        TwoFolders f;
        if (changedSince)
            f.values.write("c.mv", "their c");
        auto line = [&](const TestFolder& t, const char* name, const char* tmp, const char* keep, const QByteArray& bytes) {
            return earlierLine(t.path(), name, tmp, keep, bytes);
        };
        // a.dat was replaced, c.mv not yet, when the program stopped.
        f.data.write("a.dat", "new a");
        f.data.write(".a.dat.vemo-0123456789abcdef.old", "old a");
        f.values.write(".c.mv.vemo-fedcba9876543210.tmp", "new c");
        f.values.write(".c.mv.vemo-00112233445566ff.old", "old c");
        f.data.write(files::CommitJournalName,
                     resealed("VEMO-COMMIT 2\nWHAT older\n2\n"
                              + line(f.data, "a.dat", ".a.dat.vemo-aaaaaaaaaaaaaaaa.tmp", ".a.dat.vemo-0123456789abcdef.old", "new a")
                              + line(f.values, "c.mv", ".c.mv.vemo-fedcba9876543210.tmp", ".c.mv.vemo-00112233445566ff.old", "new c")
                              + "END 0\n"));
        const files::CommitRecovery r = f.recover();
        EXPECT_EQ(r.change, "older");
        if (changedSince) {
            EXPECT_EQ(r.outcome, Outcome::Failed);
            EXPECT_EQ(r.changed, QStringList{f.values.file("c.mv")});
            EXPECT_EQ(f.values.read("c.mv"), "their c");
            continue;
        }
        EXPECT_EQ(r.outcome, Outcome::Completed) << r.problems.join('\n').toStdString();
        EXPECT_EQ(f.both(), (QMap<QString, QByteArray>{{"a.dat", "new a"}, {"B.DAT", "old b"}, {"values/c.mv", "new c"}}));
    }
}

// A commit whose undo failed once left its journal while every writer still changed its files:
// the next start put back, unseen, a write the user was told had been made. No writer
// changes a file it names until a start settles it; the others are written as ever.
TEST(StagedFiles, NoWriterChangesAFileOfAChangeWhoseUndoFailedUntilTheNextStart)
{
    TwoFolders f;
    const FileError failed = [&] {
        UndoFails undo(2);
        return f.run();
    }();
    ASSERT_EQ(failed.leftNew, QStringList{f.data.file("a.dat")});
    const auto left = f.both();

    const std::pair<const char*, std::function<FileError()>> writers[] = {
        {"whole file", [&] { return files::writeAtomic(f.data.file("a.dat"), "mine"); }},
        {"in parts", [&] { files::AtomicFile w(f.data.file("A.DAT")); return w.open(); }},
        {"append", [&] { return files::append(f.data.file("a.dat"), "mine"); }},
        {"in place", [&] { return files::writeAt(f.data.file("B.DAT"), 0, "mine"); }},
        {"copy", [&] { return files::copy(f.data.file("B.DAT"), f.values.file("c.mv"), files::AtLink::Replace); }},
        {"remove", [&] { return files::remove(f.values.file("c.mv")); }},
        {"rename onto", [&] { f.data.write("x.dat", "x"); return files::rename(f.data.file("x.dat"), f.data.file("a.dat")); }},
        {"for a library", [&] { FileError e; files::makeTemp(f.data.file("a.dat"), &e); return e; }},
        {"staged", [&] { files::StagedFiles s(f.values.path()); return s.stage(f.data.file("a.dat"), "mine"); }},
        {"staged removal", [&] { files::StagedFiles s(f.values.path()); return s.stageRemoval(f.values.file("c.mv")); }},
    };
    for (const auto& [what, write] : writers) {
        SCOPED_TRACE(what);
        EXPECT_EQ(write().number, FileErr::UnfinishedChange);
        QFile::remove(f.data.file("x.dat"));
        EXPECT_EQ(f.both(), left);
    }
    EXPECT_FALSE(files::writeAtomic(f.data.file("d.dat"), "not of the change"));
    QFile::remove(f.data.file("d.dat"));

    // The next start undoes it, and tells it was left by a failed undo, not by a stop.
    const files::CommitRecovery r = f.recover();
    EXPECT_EQ(r.outcome, Outcome::Undone);
    EXPECT_TRUE(r.undoFailed);
    EXPECT_EQ(f.both(), OldTwo);
    EXPECT_FALSE(files::writeAtomic(f.data.file("a.dat"), "mine"));
}

// The journal's removal after a commit whose files were all in place once failed quietly:
// every later change of the session was refused and the next start said the program had
// been stopped. The change stands; the next commit, the next write of one of its files or
// the next start removes the journal, and the start says only that the change was complete.
TEST(StagedFiles, AJournalThatCannotBeRemovedNeitherBlocksWhatFollowsNorTellsOfAStop)
{
    const std::pair<const char*, std::function<void(const TwoFolders&)>> next[] = {
        {"commit", [](const TwoFolders& f) {
             files::StagedFiles set(f.data.path());
             ASSERT_FALSE(set.stage(f.values.file("c.mv"), "newer c"));
             EXPECT_FALSE(set.commit());
             EXPECT_EQ(f.values.read("c.mv"), "newer c");
         }},
        {"write", [](const TwoFolders& f) {
             EXPECT_FALSE(files::writeAtomic(f.data.file("a.dat"), "newer a"));
             EXPECT_EQ(f.data.read("a.dat"), "newer a");
         }},
        {"start", [](const TwoFolders& f) {
             const files::CommitRecovery r = f.recover();
             EXPECT_EQ(r.outcome, Outcome::AlreadyComplete);
             EXPECT_EQ(r.files.size(), 3);
             EXPECT_EQ(f.both(), NewTwo);
         }},
    };
    for (const auto& [what, then] : next) {
        SCOPED_TRACE(what);
        TwoFolders f;
        files::faultHook = [](const char* s) { return std::strcmp(s, "remove journal") == 0 ? EIO : 0; };
        const FileError e = f.run();
        files::faultHook = nullptr;
        EXPECT_FALSE(e);
        EXPECT_EQ(hidden(f.data), QStringList{files::CommitJournalName});
        then(f);
        EXPECT_TRUE(hidden(f.data).isEmpty());
        EXPECT_TRUE(hidden(f.values).isEmpty());
    }
}

// A recovery whose removal of the journal failed once said the record had been cleared, left
// every later change of the session refused and removed the copies while the journal stood.
// The journal and the copies stay; the next commit (or the next start) removes the journal,
// and the start after that the copies.
namespace {

// Runs `work` with every removal of a journal failing.
void withJournalStuck(const std::function<void()>& work)
{
    files::faultHook = [](const char* s) { return std::strcmp(s, "remove journal") == 0 ? EIO : 0; };
    work();
    files::faultHook = nullptr;
}

} // namespace

TEST(CommitRecovery, AJournalThatCannotBeRemovedAfterARecoveryKeepsItsCopiesAndBlocksNoLaterChange)
{
    struct Case {
        const char* what;
        Outcome outcome;
        int used;  // copies the recovery renames into place
        std::function<void(const TwoFolders&)> leave;
    };
    const Case cases[] = {
        {"completed", Outcome::Completed, 2, [](const TwoFolders& f) { crashAtRename(f, 2); }},
        {"found complete", Outcome::AlreadyComplete, 0,
         [](const TwoFolders& f) { withJournalStuck([&f] { EXPECT_FALSE(f.run()); }); }},
        {"undone", Outcome::Undone, 1, [](const TwoFolders& f) {
             crashAtRename(f, 2);
             cutStagedCopy(f);
         }},
    };
    auto workFiles = [](const TwoFolders& f) { return hidden(f.data) + hidden(f.values); };
    for (const Case& c : cases)
        for (const bool commitFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (commitFirst ? ", a commit" : ", a start"));
            TwoFolders f;
            c.leave(f);
            const QStringList left = workFiles(f);
            files::CommitRecovery r;
            withJournalStuck([&] { r = f.recover(); });
            const QMap<QString, QByteArray>& settled = c.outcome == Outcome::Undone ? OldTwo : NewTwo;
            EXPECT_EQ(r.outcome, c.outcome);
            EXPECT_TRUE(r.journalLeft);
            EXPECT_EQ(r.problems.size(), 1);
            EXPECT_TRUE(hidden(f.data).contains(files::CommitJournalName));
            const QStringList now = workFiles(f);
            EXPECT_EQ(now.size(), left.size() - c.used);
            for (const QString& name : now)
                EXPECT_TRUE(left.contains(name)) << name.toStdString();
            for (auto [name, bytes] : settled.asKeyValueRange())
                EXPECT_EQ(f.both().value(name), bytes) << name.toStdString();

            if (commitFirst) {
                files::StagedFiles set(f.data.path());
                ASSERT_FALSE(set.stage(f.data.file("d.dat"), "new d"));
                EXPECT_FALSE(set.commit());
                EXPECT_EQ(f.data.read("d.dat"), "new d");
                EXPECT_EQ(f.recover().outcome, Outcome::Nothing);
            } else {
                const files::CommitRecovery again = f.recover();
                EXPECT_EQ(again.outcome, c.outcome == Outcome::Undone ? Outcome::Undone : Outcome::AlreadyComplete);
                EXPECT_FALSE(again.journalLeft);
                EXPECT_EQ(f.recover().outcome, Outcome::Nothing);
            }
            EXPECT_TRUE(hidden(f.data).isEmpty());
            EXPECT_TRUE(hidden(f.values).isEmpty());
        }
}

// A set-aside once listed the copies of a folder it could not reach by their paths, and a
// later start spared a copy only where its path was the same string: a backup disk mounted
// elsewhere (the backup folder then set to the new place), a folder reached through a link, or
// the data folder's kept folder removed by the user, and the next start removed every copy
// without a word, the previous backup of three files then existing nowhere. The copies carry
// their change's mark, and the mark stands beside them.
TEST(CommitRecovery, ASetAsidesCopiesStayWhereverTheirFolderComesBack)
{
    enum How { Elsewhere = 1, Link = 2, KeptRemoved = 4 };
    const std::pair<const char*, int> cases[] = {
        {"mounted elsewhere, the backup folder set to the new place", Elsewhere},
        {"reached through a link", Link},
        {"the kept folder removed by the user", KeptRemoved},
        {"mounted elsewhere, the kept folder removed", Elsewhere | KeptRemoved},
    };
    for (const auto& [what, how] : cases) {
        SCOPED_TRACE(what);
        TestFolder data, root;
        ASSERT_TRUE(QDir(root.path()).mkdir("bak"));
        const QString bak = root.file("bak");
        data.write("DORI1.EQY", "eqy");
        for (const char* n : {"1", "2", "3"})
            root.write(QStringLiteral("bak/DORI%1.EQY").arg(n), QByteArray("old ") + n);
        // The backup's three files replaced, the data file not yet, when the program stopped.
        crashAt("rename", 4, [&] {
            files::StagedFiles set(data.path());
            for (const char* n : {"1", "2", "3"})
                (void)set.stage(QStringLiteral("%1/DORI%2.EQY").arg(bak, n), QByteArray("new ") + n);
            (void)set.stage(data.file("DORI1.EQY"), "new eqy");
            (void)set.commit();
        });
        const QString unplugged = root.file("bak-unplugged");
        ASSERT_TRUE(QDir().rename(bak, unplugged));
        ASSERT_EQ(files::recoverCommit(data.path(), {bak}).outcome, Outcome::Failed);
        const files::CommitRecovery r = files::setAsideCommit(data.path(), {bak});
        ASSERT_EQ(r.outcome, Outcome::SetAside) << r.problems.join('\n').toStdString();
        EXPECT_EQ(r.leftInPlace.size(), 6);

        QString back = bak;
        if (how & KeptRemoved)
            for (const QString& kept : QDir(data.path()).entryList({"vemo-kept-*"}, QDir::Dirs))
                ASSERT_TRUE(data.removeMade(data.file(kept)));
        if (how & Elsewhere) {
            back = root.file("media-2");
            ASSERT_TRUE(QDir().rename(unplugged, back));
        } else if (how & Link) {
            back = root.file("bak-link");
            ASSERT_TRUE(QFile::link(unplugged, back));
        } else {
            ASSERT_TRUE(QDir().rename(unplugged, bak));
        }
        for (int start = 0; start < 2; ++start) {
            const files::CommitRecovery later = files::recoverCommit(data.path(), {back});
            EXPECT_EQ(later.outcome, Outcome::Nothing);
            EXPECT_EQ(later.workFilesRemoved, 0);
        }
        // Each file's old content is still beside it.
        for (const char* n : {"1", "2", "3"}) {
            const QString name = QStringLiteral("DORI%1.EQY").arg(n);
            const QStringList old = QDir(back).entryList({"." + name + ".vemo-*.old"}, QDir::Files | QDir::Hidden);
            ASSERT_EQ(old.size(), 1) << name.toStdString();
            QFile copy(back + "/" + old[0]);
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            EXPECT_EQ(copy.readAll(), QByteArray("old ") + n);
        }
        EXPECT_EQ(QDir(back).entryList({".vemo-*.change"}, QDir::Files | QDir::Hidden).size(), 1);
    }
}

// A backup disk remounted read-only after errors counts as reachable: Retry could not finish,
// Set Aside stopped where it could not make its folder, and the box came back at every start
// with the journal marked as being set aside. Such a folder is told as one that could not be
// written; nothing there is touched, and a set-aside leaves its copies in place and listed.
TEST(CommitRecovery, AFolderThatCannotBeWrittenNeverLocksTheUserOut)
{
    TwoFolders f;
    crashAtRename(f, 2);  // a.dat replaced; B.DAT and c.mv not yet
    const auto before = f.both();
    static int makeFolder;
    files::faultHook = [](const char* step) {
        if (std::strcmp(step, "check folder") == 0)
            return EROFS;
        // The second folder a set-aside makes is the market-value folder's.
        return std::strcmp(step, "make folder") == 0 && ++makeFolder == 2 ? EROFS : 0;
    };
    makeFolder = 0;
    const files::CommitRecovery retry = f.recover();
    EXPECT_EQ(retry.outcome, Outcome::Failed);
    EXPECT_EQ(retry.unwritable, QStringList{QDir::cleanPath(f.values.path())});
    EXPECT_TRUE(retry.unreachable.isEmpty());
    EXPECT_EQ(f.both(), before);
    const files::CommitRecovery r = files::setAsideCommit(f.data.path(), {f.values.path()});
    files::faultHook = nullptr;
    ASSERT_EQ(r.outcome, Outcome::SetAside) << r.problems.join('\n').toStdString();
    EXPECT_EQ(r.unwritable, QStringList{QDir::cleanPath(f.values.path())});
    EXPECT_EQ(r.setAside.size(), 3);
    EXPECT_EQ(r.leftInPlace.size(), 1);  // c.mv's staged copy (its turn had not come)
    EXPECT_FALSE(f.both().contains(files::CommitJournalName));
    EXPECT_EQ(hidden(f.values).size(), 2u);  // with the change's mark
    EXPECT_TRUE(QDir(f.values.path()).entryList({"vemo-kept-*"}, QDir::Dirs).isEmpty());
    // Written again, the next start neither sets aside nor removes anything.
    const files::CommitRecovery later = f.recover();
    EXPECT_EQ(later.outcome, Outcome::Nothing);
    EXPECT_EQ(hidden(f.values).size(), 2u);
    EXPECT_EQ(f.values.read("c.mv"), "old c");
}

namespace {

// Runs `run` over fresh folders of `Folders`, failed and then stopped at each of its steps (among
// them `count` named `step`): once a start has run, every file holds its old content or every one
// its new, and no copy or mark is left (the folders' listings show every hidden file).
template <class Folders>
void eachStepLeavesAllOldOrAllNew(const std::function<FileError(const Folders&)>& run,
                                  const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after,
                                  const char* step, qsizetype count)
{
    QStringList steps;
    {
        Folders dry;
        IoSteps record;
        ASSERT_FALSE(run(dry));
        steps = IoSteps::steps;
        EXPECT_EQ(dry.both(), after);
    }
    ASSERT_EQ(steps.count(step), count);
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        {
            SCOPED_TRACE("fault");
            Folders f;
            FileError e;
            {
                IoSteps fail(n);
                e = run(f);
            }
            EXPECT_EQ(bool(e), !IoSteps::changeStands(steps[n - 1]));
            (void)f.recover();
            EXPECT_EQ(f.both(), e ? before : after);
        }
        {
            SCOPED_TRACE("stop");
            Folders f;
            crashAt("", n, [&] { (void)run(f); });
            EXPECT_NE(f.recover().outcome, Outcome::Failed);
            const auto now = f.both();
            EXPECT_TRUE(now == before || now == after);
        }
    }
}

} // namespace

// A change over two folders, failed or stopped at any step (a second staging of a file among
// them): every file all old or all new once a start has run, and no copy or mark left behind.
TEST(StagedFiles, AFaultOrAStopAtAnyStepOfACommitOverTwoFoldersLeavesNoCopyOrMarkBehind)
{
    eachStepLeavesAllOldOrAllNew<TwoFolders>([](const TwoFolders& f) {
        files::StagedFiles set(f.data.path());
        for (auto [file, bytes] : {std::pair{f.values.file("c.mv"), "first c"}, {f.data.file("a.dat"), "new a"},
                                   {f.values.file("c.mv"), "new c"}, {f.data.file("b.dat"), "new b"}})
            if (FileError e = set.stage(file, bytes))
                return e;
        return set.commit();
    }, OldTwo, NewTwo, "mark", 1);
}

// ---- files changed behind a change's back, and copies a stop left behind ----

namespace {

// Replaces `name` in `t` by a new file of `bytes`, as another program's whole-file save does
// (the old file, and a second link to it, keep their content).
void replacedByAnother(const TestFolder& t, const QString& name, const QByteArray& bytes)
{
    t.write(name + ".theirs", bytes);
    ASSERT_EQ(std::rename(QFile::encodeName(t.file(name + ".theirs")).constData(), QFile::encodeName(t.file(name)).constData()), 0);
}

// The digits an earlier version gave a change of the data folder at `path`: the CRC-32 of its
// path, as the program reaches it, and 8 more.
QString changeDigits(const QString& path, const char* more)
{
    return QString::fromLatin1(crcOf(QFileInfo(path).canonicalFilePath().toUtf8())) + QLatin1String(more);
}
QString changeDigits(const TestFolder& data, const char* more) { return changeDigits(data.path(), more); }

} // namespace

// A file of an unfinished change that holds neither its old content nor its new, changed since
// by someone else, was once written over by a start that called the change completed (a file
// not reached yet), or left as it was by a start that called the change undone and removed its
// copies (a file already replaced). The start tells the file, touches neither it nor any copy;
// once the file is as the change left it, a start finishes; set aside, every copy is kept.
TEST(CommitRecovery, AFileChangedSinceIsToldAndNeitherItNorAnyCopyIsTouched)
{
    // a.dat replaced; B.DAT, c.mv and the new d.mv not yet, when the program stopped.
    auto stopped = [](const TwoFolders& f) {
        crashAt("rename", 2, [&f] {
            files::StagedFiles set(f.data.path());
            for (auto [file, bytes] : {std::pair{f.data.file("a.dat"), "new a"}, {f.data.file("b.dat"), "new b"},
                                       {f.values.file("c.mv"), "new c"}, {f.values.file("d.mv"), "new d"}})
                (void)set.stage(file, bytes);
            (void)set.commit();
        });
    };
    struct Case {
        const char* what;
        const char* file;  // as the test folders name it
        std::function<void(const TwoFolders&)> change;
        QByteArray changed;
    };
    const Case cases[] = {
        {"replaced, then written over", "a.dat", [](const TwoFolders& f) { f.data.write("a.dat", "mine a"); }, "mine a"},
        {"not reached, another's save put in its place", "B.DAT",
         [](const TwoFolders& f) { replacedByAnother(f.data, "B.DAT", "their b"); }, "their b"},
        {"not reached, copied over by hand", "values/c.mv", [](const TwoFolders& f) { f.values.write("c.mv", "by hand"); },
         "by hand"},
        {"a file the change was making, made meanwhile", "values/d.mv",
         [](const TwoFolders& f) { f.values.write("d.mv", "their d"); }, "their d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoFolders f;
        stopped(f);
        c.change(f);
        const auto before = f.both();
        const QString file = QString(c.file).startsWith("values/") ? f.values.file(QString(c.file).mid(7)) : f.data.file(c.file);
        const files::CommitRecovery r = f.recover();
        EXPECT_EQ(r.outcome, Outcome::Failed);
        EXPECT_EQ(r.changed, QStringList{file});
        EXPECT_EQ(f.both(), before);  // every file, the journal and every copy as they were
        EXPECT_EQ(f.recover().outcome, Outcome::Failed);  // a retry as well

        // Set aside: the files stay as they are, and every copy of the change is kept.
        const qsizetype copies = hidden(f.data).size() + hidden(f.values).size() - 1;  // not the journal
        const files::CommitRecovery aside = files::setAsideCommit(f.data.path(), {f.values.path()});
        ASSERT_EQ(aside.outcome, Outcome::SetAside) << aside.problems.join('\n').toStdString();
        EXPECT_EQ(aside.changed, QStringList{file});
        EXPECT_EQ(qsizetype(copiesOf(f).kept.size()), copies + 1);  // with the journal
        EXPECT_EQ(f.both().value(c.file), c.changed);
        EXPECT_EQ(f.recover().outcome, Outcome::Nothing);
        EXPECT_EQ(f.both().value(c.file), c.changed);
    }
    {
        SCOPED_TRACE("put back as the change left it");
        TwoFolders f;
        stopped(f);
        f.data.write("a.dat", "mine a");
        EXPECT_EQ(f.recover().outcome, Outcome::Failed);
        f.data.write("a.dat", "new a");
        EXPECT_EQ(f.recover().outcome, Outcome::Completed);
        EXPECT_EQ(f.data.read("B.DAT"), "new b");
        EXPECT_EQ(f.values.read("d.mv"), "new d");
        EXPECT_TRUE(hidden(f.data).isEmpty() && hidden(f.values).isEmpty());
    }
}

// The kept old content of a file the change had not reached was a second link of the live file,
// and a set-aside moved that link aside: the holder number list rewritten record by record, or
// the adjustments trail appended to, then changed the content the set-aside said it kept. A kept
// name is given at its file's turn, so a stop there (B.DAT) leaves one sharing the live file, as
// an earlier version's commit left one for every file it had not reached (c.mv): set aside, each
// is a copy of its own.
TEST(CommitRecovery, AKeptOldContentStaysAsItWasWhateverIsWrittenInPlaceAfterASetAside)
{
    const std::pair<const char*, std::function<FileError(const QString&)>> writers[] = {
        {"a record rewritten in place", [](const QString& file) { return files::writeAt(file, 0, "rec"); }},
        {"a line appended", [](const QString& file) { return files::append(file, " and more"); }},
    };
    for (const bool earlier : {false, true})
        for (const auto& [what, write] : writers) {
            SCOPED_TRACE(std::string(what) + (earlier ? ", kept as an earlier version kept it" : ""));
            TwoFolders f;
            crashAtRename(f, 2);  // a.dat replaced; B.DAT at its turn, its kept name given; c.mv not yet
            const QStringList keptB = QDir(f.data.path()).entryList({".B.DAT.vemo-*.old"}, QDir::Files | QDir::Hidden);
            ASSERT_EQ(keptB.size(), 1);
            ASSERT_EQ(linksOf(f.data.file(keptB[0])), 2);
            if (earlier) {
                const QString keptC = ".c.mv" + keptB[0].mid(6);  // the change's digits
                ASSERT_EQ(::link(QFile::encodeName(f.values.file("c.mv")).constData(),
                                 QFile::encodeName(f.values.file(keptC)).constData()), 0);
            }
            const files::CommitRecovery r = files::setAsideCommit(f.data.path(), {f.values.path()});
            ASSERT_EQ(r.outcome, Outcome::SetAside) << r.problems.join('\n').toStdString();
            for (const QString& file : {f.data.file("B.DAT"), f.values.file("c.mv")})
                ASSERT_FALSE(write(file));
            QMap<QString, QByteArray> kept;
            for (const TestFolder* t : {&f.data, &f.values})
                for (auto [name, bytes] : keptFiles(*t).asKeyValueRange())
                    kept[name.left(name.lastIndexOf('-'))] = bytes;
            EXPECT_EQ(kept.value("a.dat.before"), "old a");
            EXPECT_EQ(kept.value("B.DAT.before"), "old b");
            EXPECT_EQ(kept.value("c.mv.before", "none"), earlier ? "old c" : "none");
            EXPECT_NE(f.data.read("B.DAT"), "old b");
        }
}

// A start that cannot settle the change keeps its journal and copies for a later one, and the
// program goes on: a kept name that a stop at its file's turn left sharing the live file would
// then change with a record rewritten in place. The start makes it a copy of its own first.
TEST(CommitRecovery, AKeptNameAStopLeftSharingItsFileIsPartedBeforeAnythingWrites)
{
    TwoFolders f;
    crashAtRename(f, 2);  // B.DAT at its turn
    const QStringList keptB = QDir(f.data.path()).entryList({".B.DAT.vemo-*.old"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(keptB.size(), 1);
    ASSERT_EQ(linksOf(f.data.file(keptB[0])), 2);
    f.values.write("c.mv", "by hand");  // changed since: the change waits
    EXPECT_EQ(f.recover().outcome, Outcome::Failed);
    EXPECT_EQ(linksOf(f.data.file(keptB[0])), 1);
    EXPECT_EQ(linksOf(f.data.file("B.DAT")), 1);
    ASSERT_FALSE(files::writeAt(f.data.file("B.DAT"), 0, "rec"));
    EXPECT_EQ(f.data.read(keptB[0]), "old b");
    // Once c.mv is as the change left it, the change is undone from the copy (its staged copy
    // cut short), and B.DAT, written over since, is told.
    f.values.write("c.mv", "old c");
    cutStagedCopy(f);
    const files::CommitRecovery r = f.recover();
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_EQ(r.changed, QStringList{f.data.file("B.DAT")});
}

// Two data folders sharing one backup folder, each stopped in its backup: the first one's start
// said its backup was undone while its files held the other's content, and removed the kept
// copies, the only ones left of the backup before. Each start tells the files it did not write;
// the other's finishes its own; set aside, the first keeps the backup before whole.
TEST(CommitRecovery, TwoDataFoldersStoppedInBackupsToOneFolderTellTheFilesTheyDidNotWriteAndKeepEveryCopy)
{
    TestFolder one, two, bak;
    const QStringList names{"DORI1.EQY", "DORI2.EQY", "DORI3.EQY"};
    for (const QString& n : names)
        bak.write(n, "before " + n.toLatin1());
    auto backUp = [&](const TestFolder& data, const QByteArray& whose) {
        files::StagedFiles set(data.path());
        for (const QString& n : names)
            (void)set.stage(bak.file(n), whose + n.toLatin1());
        (void)set.commit();
    };
    crashAt("rename", 3, [&] { backUp(one, "one "); });  // DORI1 and DORI2 replaced
    crashAt("rename", 2, [&] { backUp(two, "two "); });  // DORI1 replaced again
    const auto bakNow = [&] { return contents(bak); };

    const auto before = bakNow();
    files::CommitRecovery r = files::recoverCommit(one.path(), {bak.path()});
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_EQ(r.changed, QStringList{bak.file("DORI1.EQY")});  // "two DORI1.EQY"
    EXPECT_EQ(r.newFiles, QStringList{bak.file("DORI2.EQY")});
    EXPECT_EQ(r.oldFiles, QStringList{bak.file("DORI3.EQY")});
    EXPECT_EQ(bakNow(), before);

    // The second one's backup is whole: DORI1 its new content, DORI2 and DORI3 its old.
    EXPECT_EQ(files::recoverCommit(two.path(), {bak.path()}).outcome, Outcome::Completed);
    for (const QString& n : names)
        EXPECT_EQ(bak.read(n), "two " + n.toLatin1());

    r = files::recoverCommit(one.path(), {bak.path()});
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_EQ(r.changed.size(), 3);
    r = files::setAsideCommit(one.path(), {bak.path()});
    ASSERT_EQ(r.outcome, Outcome::SetAside) << r.problems.join('\n').toStdString();
    QMap<QString, QByteArray> kept;
    for (auto [name, bytes] : keptFiles(bak).asKeyValueRange())
        kept[name.left(name.lastIndexOf('-'))] = bytes;
    for (const QString& n : names) {
        EXPECT_EQ(kept.value(n + ".before"), "before " + n.toLatin1()) << n.toStdString();
        EXPECT_EQ(bak.read(n), "two " + n.toLatin1());
    }
    EXPECT_EQ(kept.value("DORI3.EQY.after"), "one DORI3.EQY");
    EXPECT_EQ(files::recoverCommit(one.path(), {bak.path()}).outcome, Outcome::Nothing);
    EXPECT_EQ(files::recoverCommit(two.path(), {bak.path()}).outcome, Outcome::Nothing);
    EXPECT_TRUE(hidden(bak).isEmpty());
}

namespace {

// The mark `data`'s work files carry in other folders: made by its first change that reaches one
// (a file of the folder `other` written and removed again), and read where the data folder keeps it.
QString markOf(const TestFolder& data, const QString& other)
{
    if (!QFile::exists(data.file(FolderMarkName))) {
        files::StagedFiles set(data.path());
        EXPECT_FALSE(set.stage(other + "/first.txt", "first"));
        EXPECT_FALSE(set.commit());
        QFile::remove(other + "/first.txt");
    }
    return QString::fromLatin1(data.read(FolderMarkName).left(8));
}

// What a stop in a start's recovery leaves once the journal of the change it completed has gone:
// the change's two kept copies (c.mv's turn had not come), and its mark beside the market-value
// folder's.
void finishedLeavingCopies(const TwoFolders& f)
{
    crashAtRename(f, 2);
    crashAt("remove copy", 1, [&f] { (void)f.recover(); });
    ASSERT_FALSE(hidden(f.data).contains(files::CommitJournalName));
}

} // namespace

// A stop after a change's journal went and before its copies and mark did (in a recovery, or in
// an earlier version's commit) left them for good: a backup folder gained hidden files at every
// such stop. A start removes the copies and mark of a change of its data folder that finished,
// by whatever path it reaches their folder, and keeps those of a change that a set-aside left in
// place (its list kept hidden beside the journal too, also an earlier version's, so that it
// outlives the set-aside's folder), those of another data folder's, and those an earlier version
// marked with its data folder's path, which another data folder reached by that path could have
// made: they go without a word.
TEST(CommitRecovery, TheCopiesAndMarkOfAFinishedChangeGoAtTheNextStartWhereverTheFolderIsReached)
{
    enum Reached { Own, Link, Elsewhere };
    enum Named { Nobody, SetAsideList, SetAsideListFolderRemoved, SetAsideRecord, AnotherDataFolder, EarlierVersion };
    struct Case {
        const char* what;
        Reached reached;
        Named named;
        bool removed;
    };
    const Case cases[] = {
        {"by its own path", Own, Nobody, true},
        {"through a link", Link, Nobody, true},
        {"mounted elsewhere", Elsewhere, Nobody, true},
        {"listed by a set-aside as left in place", Own, SetAsideList, false},
        {"listed by an earlier version's set-aside, whose folder the user removes", Elsewhere, SetAsideListFolderRemoved, false},
        {"a set-aside's folder removed, its hidden record left", Elsewhere, SetAsideRecord, false},
        {"another data folder's", Own, AnotherDataFolder, false},
        {"an earlier version's, marked with its data folder's path", Own, EarlierVersion, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder data, root, other;
        ASSERT_TRUE(QDir(root.path()).mkdir("bak"));
        // A finished backup of one file: the file, its kept old content and the change's mark, a
        // copy of its journal; no journal in the data folder.
        const QString digits = c.named == AnotherDataFolder ? markOf(other, root.file("bak")) + "5a5a5a5a"
            : c.named == EarlierVersion                      ? changeDigits(data, "5a5a5a5a")
                                                             : markOf(data, root.file("bak")) + "5a5a5a5a";
        const QString copy = ".DORI1.EQY.vemo-" + digits + ".old";
        root.write("bak/DORI1.EQY", "new 1");
        root.write("bak/" + copy, "old 1");
        const QByteArray line = "1\t5\t" + crcOf("new 1") + '\t' + QFile::encodeName(root.file("bak")).toPercentEncoding()
            + "\tDORI1.EQY\t.DORI1.EQY.vemo-" + digits.toLatin1() + ".tmp\t" + copy.toLatin1() + '\n';
        root.write("bak/.vemo-" + digits + ".change", resealed("VEMO-COMMIT 2\nWHAT backup\n1\n" + line + "END 0\n"));
        const QByteArray listed = QFile::encodeName(root.file("bak/" + copy)) + '\n';
        if (c.named == SetAsideList || c.named == SetAsideListFolderRemoved) {
            ASSERT_TRUE(QDir(data.path()).mkdir("vemo-kept-20240105-101500"));
            data.write("vemo-kept-20240105-101500/left-in-place.txt", listed);
        } else if (c.named == SetAsideRecord) {
            data.write(".vemo-kept-20240105-101500.left", listed);
        }
        QString folder = root.file("bak");
        if (c.reached == Link) {
            folder = root.file("bak-link");
            ASSERT_TRUE(QFile::link(root.file("bak"), folder));
        } else if (c.reached == Elsewhere) {
            folder = root.file("media");
            ASSERT_TRUE(QDir().rename(root.file("bak"), folder));
        }
        const QDir shown(folder);
        for (int start = 0; start < 2; ++start) {
            if (start == 1 && c.named == SetAsideListFolderRemoved)
                ASSERT_TRUE(data.removeMade(data.file("vemo-kept-20240105-101500")));
            const files::CommitRecovery r = files::recoverCommit(data.path(), {folder});
            EXPECT_EQ(r.outcome, Outcome::Nothing);
            EXPECT_EQ(r.workFilesRemoved, c.removed && start == 0 ? 1 : 0);
        }
        EXPECT_EQ(shown.entryList(QDir::Files | QDir::Hidden).size(), c.removed ? 1 : 3);
        EXPECT_EQ(QFile(folder + "/DORI1.EQY").size(), 5);
    }
}

// The copies and mark a stop left of a finished change were counted by a later set-aside as its
// own ("29 copies", 12 not of it), and once an earlier version's set-aside had listed a whole
// folder, no copy there ever went again. A start removes the copies of a finished change of its
// data folder's there too, keeps an earlier version's, and a set-aside of a journal that cannot
// be used takes and counts only its own change's: the one its lines name, or, where none of them
// can be read, one of this data folder's.
TEST(CommitRecovery, ALaterSetAsideCountsOnlyItsOwnChangesCopies)
{
    for (const bool wholeFolder : {false, true})
        for (const bool garbled : {false, true}) {
            SCOPED_TRACE(std::string(wholeFolder ? "an earlier version listed the folder whole" : "no list")
                         + (garbled ? ", nothing of the journal readable" : ", the journal altered"));
            TwoFolders f;
            finishedLeavingCopies(f);
            const QString earlier = changeDigits(f.data, "0ddba11e");
            f.values.write(".c.mv.vemo-" + earlier + ".old", "older c");
            f.values.write(".vemo-" + earlier + ".change", "VEMO-COMMIT 2\nWHAT an earlier version's change\n");
            if (wholeFolder) {
                ASSERT_TRUE(QDir(f.data.path()).mkdir("vemo-kept-20240105-101500"));
                f.data.write("vemo-kept-20240105-101500/left-in-place.txt", QFile::encodeName(f.values.path()) + "/\n");
            }
            const files::CommitRecovery first = f.recover();
            EXPECT_EQ(first.outcome, Outcome::Nothing);
            EXPECT_EQ(first.workFilesRemoved, 2);  // the finished change's kept copies
            const QStringList earlierOnes{".c.mv.vemo-" + earlier + ".old", ".vemo-" + earlier + ".change"};
            EXPECT_EQ(hidden(f.values), earlierOnes);

            crashAtRename(f, 2);
            const QByteArray journal = f.data.read(files::CommitJournalName);
            f.data.write(files::CommitJournalName, garbled ? QByteArray(300, '\xff') : QByteArray(journal).replace("a.dat", "x.dat"));
            const files::CommitRecovery r = f.recover();
            ASSERT_EQ(r.outcome, Outcome::Damaged) << r.problems.join('\n').toStdString();
            EXPECT_EQ(r.setAside.size(), 4);  // a.dat's old content, B.DAT's old and new, c.mv's new
            for (const QString& line : r.setAside)
                EXPECT_FALSE(line.contains(earlier)) << line.toStdString();
            EXPECT_EQ(copiesOf(f).kept.size(), wholeFolder ? 7 : 6);  // with the journal, the change's mark (and the list)
            EXPECT_EQ(hidden(f.values), earlierOnes);
        }
}

// A set-aside of a journal that could not be used, chosen while the market-value folder could not
// be reached, listed that folder whole: a change stopped later, its copies there left by a stop
// after its journal went, kept them for good, and a later set-aside counted them as its own. The
// list keeps the set-aside's own change's copies, by its mark; where nothing of the journal can
// be read, the copies of the data folder's mark of then, which it changes.
TEST(CommitRecovery, AFolderASetAsideCouldNotReachKeepsOnlyItsOwnChangesCopies)
{
    for (const bool garbled : {false, true}) {
        SCOPED_TRACE(garbled ? "nothing of the journal readable" : "the journal altered");
        TwoFolders f;
        crashAtRename(f, 2);  // a.dat replaced; B.DAT and c.mv not yet
        const QByteArray journal = f.data.read(files::CommitJournalName);
        f.data.write(files::CommitJournalName, garbled ? QByteArray(300, '\xff') : QByteArray(journal).replace("a.dat", "x.dat"));
        const QString away = f.away();
        ASSERT_TRUE(QDir().rename(f.values.path(), away));
        const QByteArray mark = f.data.read(FolderMarkName);
        const files::CommitRecovery aside = files::setAsideCommit(f.data.path(), {f.values.path()});
        ASSERT_EQ(aside.outcome, Outcome::SetAside) << aside.problems.join('\n').toStdString();
        EXPECT_EQ(f.data.read(FolderMarkName) != mark, garbled);
        ASSERT_TRUE(QDir().rename(away, f.values.path()));
        const QStringList itsOwn = hidden(f.values);
        ASSERT_EQ(itsOwn.size(), 2);  // c.mv's staged copy and the change's mark

        // A later change, finished, whose copies a stop left; then one whose journal cannot be used.
        finishedLeavingCopies(f);
        for (int start = 0; start < 2; ++start)
            EXPECT_EQ(f.recover().workFilesRemoved, start == 0 ? 2 : 0);
        EXPECT_EQ(hidden(f.values), itsOwn);
        crashAtRename(f, 2);
        f.data.write(files::CommitJournalName, "VEMO-COMMIT 2\ntorn");
        const files::CommitRecovery r = f.recover();
        ASSERT_EQ(r.outcome, Outcome::Damaged) << r.problems.join('\n').toStdString();
        EXPECT_EQ(r.setAside.size(), 4);
        EXPECT_EQ(hidden(f.values), itsOwn);
        EXPECT_EQ(f.values.read("c.mv"), "new c");  // the first one's copies stayed beside it
    }
}

// A set-aside's list of the copies it left in place was read whatever it was: one that could
// not be read (a folder in its place) protected nothing and the start removed the only old
// content of a file; a pipe in its place held the start for ever; and one empty, garbled or cut
// short, or with its lines ended as another system ends them, named nothing, so that once the
// user removed the set-aside's folder the next start deleted the copies it guarded. A list that
// cannot be read as it was written keeps every copy, and is never waited on: the hidden one beside
// the journal, or an earlier version's, only in the set-aside's folder.
TEST(CommitRecovery, ALeftInPlaceListThatCannotBeReadAsWrittenKeepsEveryCopy)
{
    const std::pair<const char*, std::function<void(const TestFolder&, const QString&)>> cases[] = {
        {"empty", [](const TestFolder& t, const QString& list) { t.write(list, ""); }},
        {"garbled", [](const TestFolder& t, const QString& list) { t.write(list, QByteArray(200, '\x9c')); }},
        {"its lines ended CRLF", [](const TestFolder& t, const QString& list) { t.write(list, t.read(list).replace("\n", "\r\n")); }},
        {"cut short", [](const TestFolder& t, const QString& list) { t.write(list, t.read(list).chopped(5)); }},
        {"a line naming no copy", [](const TestFolder& t, const QString& list) { t.write(list, t.read(list) + "/home/notes.txt\n"); }},
        {"a folder in its place", [](const TestFolder& t, const QString& list) {
             ASSERT_TRUE(QFile::remove(t.file(list)));
             ASSERT_TRUE(QDir().mkpath(t.file(list)));
         }},
        {"a pipe in its place", [](const TestFolder& t, const QString& list) {
             ASSERT_TRUE(QFile::remove(t.file(list)));
             ASSERT_EQ(::mkfifo(QFile::encodeName(t.file(list)).constData(), 0600), 0);
         }},
        {"a link to a copy of it", [](const TestFolder& t, const QString& list) {
             ASSERT_TRUE(QFile::copy(t.file(list), t.file("elsewhere.txt")));
             ASSERT_TRUE(QFile::remove(t.file(list)));
             ASSERT_TRUE(QFile::link(t.file("elsewhere.txt"), t.file(list)));
         }},
    };
    for (const bool earlier : {false, true})
        for (const auto& [what, damage] : cases) {
            SCOPED_TRACE(std::string(what) + (earlier ? ", an earlier version's list in its folder" : ", the hidden list"));
            TwoFolders f;
            crashAtRename(f, 2);  // a.dat replaced; B.DAT and c.mv not yet
            const QString away = f.away();
            ASSERT_TRUE(QDir().rename(f.values.path(), away));
            const files::CommitRecovery r = files::setAsideCommit(f.data.path(), {f.values.path()});
            ASSERT_EQ(r.outcome, Outcome::SetAside) << r.problems.join('\n').toStdString();
            // c.mv's staged copy and the name its old content would have been kept by: the folder
            // cannot be seen to tell whether its turn had come
            ASSERT_EQ(r.leftInPlace.size(), 2);
            ASSERT_TRUE(QDir().rename(away, f.values.path()));
            const QStringList left = hidden(f.values);
            ASSERT_EQ(left.size(), 2);  // c.mv's staged copy and the change's mark
            const QString record = "." + r.keptFolder + ".left";
            const QString inFolder = r.keptFolder + "/left-in-place.txt";
            if (earlier) {
                ASSERT_TRUE(QFile::remove(f.data.file(record)));
                damage(f.data, inFolder);
            } else {
                ASSERT_TRUE(f.data.removeMade(f.data.file(r.keptFolder)));
                damage(f.data, record);
            }
            for (int start = 0; start < 2; ++start) {
                const files::CommitRecovery later = f.recover();
                EXPECT_EQ(later.outcome, Outcome::Nothing);
                EXPECT_EQ(later.workFilesRemoved, 0);
                EXPECT_EQ(hidden(f.values), left);
            }
        }
}

// The mark that tells a data folder's work files in its other folders is made at its first change
// that reaches one and kept: every later change's copies there carry it; what stands in its place
// and cannot be read as a mark made for this folder (garbled, empty, another folder's) is
// replaced; and a change whose mark cannot be kept is refused with nothing changed.
TEST(StagedFiles, TheDataFoldersMarkIsMadeOnceAndAChangeThatCannotKeepItChangesNothing)
{
    TestFolder another;
    const std::pair<const char*, std::function<void(const TwoFolders&)>> cases[] = {
        {"none yet", [](const TwoFolders&) {}},
        {"garbled", [](const TwoFolders& f) { f.data.write(FolderMarkName, "zz\n"); }},
        {"empty", [](const TwoFolders& f) { f.data.write(FolderMarkName, ""); }},
        {"another folder's", [&another](const TwoFolders& f) {
             (void)markOf(another, f.values.path());
             f.data.write(FolderMarkName, another.read(FolderMarkName));
         }},
    };
    for (const auto& [what, put] : cases) {
        SCOPED_TRACE(what);
        TwoFolders f;
        put(f);
        const QByteArray stood = f.data.read(FolderMarkName);
        ASSERT_FALSE(f.run());
        const QByteArray mark = f.data.read(FolderMarkName);
        EXPECT_NE(mark, stood);
        crashAtRename(f, 1);
        EXPECT_EQ(f.data.read(FolderMarkName), mark);
        for (const QString& name : hidden(f.values))
            EXPECT_TRUE(name.contains(".vemo-" + QString::fromLatin1(mark.left(8)))) << name.toStdString();
        EXPECT_EQ(f.recover().outcome, Outcome::Completed);
    }
    {
        SCOPED_TRACE("a folder in its place");
        TwoFolders f;
        ASSERT_TRUE(QDir(f.data.path()).mkdir(FolderMarkName));
        const FileError e = f.run();
        EXPECT_TRUE(e);
        EXPECT_TRUE(e.description.contains(FolderMarkName)) << e.description.toStdString();
        EXPECT_EQ(f.both(), OldTwo);
        EXPECT_TRUE(hidden(f.data).isEmpty() && hidden(f.values).isEmpty());
    }
}

// ---- two data folders reached by one path ----

namespace {

// Two installations whose data folders are reached by one path, one after the other (two
// computers with the same user name and the default folder, a data folder made again), backing
// up into one folder they share: A its portfolios 1 and 2, B its 3 and 4. The folder at the path
// is A's or B's; the other waits beside it.
struct SamePath {
    TestFolder root;
    char here = 'A';
    SamePath()
    {
        for (const char* d : {"pfdata", "parked-B", "bak"})
            EXPECT_TRUE(QDir(root.path()).mkdir(d));
        for (const char who : {'A', 'B'})
            for (const QString& n : names(who))
                root.write("bak/" + n, QByteArray("before ") + who);
    }
    QString path() const { return root.file("pfdata"); }
    QString bak() const { return root.file("bak"); }
    static QStringList names(char who)
    {
        return who == 'A' ? QStringList{"DORI1.EQY", "DORI2.EQY"} : QStringList{"DORI3.EQY", "DORI4.EQY"};
    }
    // The data folder of `who` moved to the path, the other's moved aside.
    void become(char who)
    {
        if (who == here)
            return;
        ASSERT_TRUE(QDir().rename(path(), root.file(QStringLiteral("parked-%1").arg(here))));
        ASSERT_TRUE(QDir().rename(root.file(QStringLiteral("parked-%1").arg(who)), path()));
        here = who;
    }
    // The backup of the data folder at the path: its files, "<who> <i>".
    void backUp(int i) const
    {
        files::StagedFiles set(path());
        for (const QString& n : names(here))
            (void)set.stage(root.file("bak/" + n), here + QByteArray(" ") + QByteArray::number(i));
        (void)set.commit();
    }
    files::CommitRecovery start() const { return files::recoverCommit(path(), {bak()}); }
    // Each of `who`'s backup files: one content, all of them.
    QByteArray held(char who) const
    {
        QSet<QByteArray> seen;
        for (const QString& n : names(who))
            seen << root.read("bak/" + n);
        return seen.size() == 1 ? *seen.begin() : QByteArray("mixed");
    }
    QStringList workFiles() const
    {
        QStringList out = QDir(bak()).entryList({".*"}, QDir::Files | QDir::Hidden);
        for (const char* d : {"pfdata", "parked-A", "parked-B"})
            for (const QString& n : QDir(root.file(d)).entryList({".*"}, QDir::Files | QDir::Hidden))
                if (n != FolderMarkName)
                    out << QStringLiteral("%1/%2").arg(d, n);
        return out;
    }
};

} // namespace

// Two installations whose data folders have the same path, sharing a backup folder: the second's
// start took the first's pending backup for a finished change of its own and deleted every copy
// of it, the only copies of the backup before; the first's start then found its old content
// lost and the backup folder mixed. Each stopped at any step of its backup, or not, and each
// started after, in either order: every backup is all its old content or all its new, and no copy
// or mark is left once both have started.
TEST(CommitRecovery, TwoDataFoldersOfOnePathStoppedInBackupsToOneFolderEachFinishOnlyTheirOwn)
{
    QStringList steps;
    {
        SamePath dry;
        dry.backUp(0);
        IoSteps record;
        dry.backUp(1);
        steps = IoSteps::steps;
    }
    ASSERT_GE(steps.count("rename"), 2);
    // One stopped at each step in turn, the other not stopped or stopped between its renames.
    const int none = int(steps.size()) + 1;
    const int between = int(steps.indexOf("rename")) + 2;
    std::vector<std::pair<int, int>> stops;
    for (int n = 1; n <= none; ++n)
        for (const int other : {none, between})
            for (const auto& stop : {std::pair{n, other}, std::pair{other, n}})
                if (std::find(stops.begin(), stops.end(), stop) == stops.end())
                    stops.push_back(stop);
    for (const auto& [a, b] : stops)
        for (const char first : {'A', 'B'}) {
            SCOPED_TRACE(QStringLiteral("A stopped at %1, B at %2, %3 started first")
                             .arg(a <= int(steps.size()) ? steps[a - 1] : QStringLiteral("none"))
                             .arg(b <= int(steps.size()) ? steps[b - 1] : QStringLiteral("none"))
                             .arg(first)
                             .toStdString());
            SamePath s;
            for (const char who : {'A', 'B'}) {  // a backup each before, which made their marks
                s.become(who);
                s.backUp(0);
            }
            s.become('A');
            (void)diesAt("", a, [&s] { s.backUp(1); });
            s.become('B');
            (void)diesAt("", b, [&s] { s.backUp(1); });
            for (const char who : {first, first == 'A' ? 'B' : 'A'}) {
                s.become(who);
                const files::CommitRecovery r = s.start();
                ASSERT_NE(r.outcome, Outcome::Failed) << who << ": " << r.problems.join('\n').toStdString();
            }
            for (const char who : {'A', 'B'}) {
                const QByteArray held = s.held(who);
                EXPECT_TRUE(held == who + QByteArray(" 0") || held == who + QByteArray(" 1")) << who << ": " << held.toStdString();
            }
            ASSERT_TRUE(s.workFiles().isEmpty()) << s.workFiles().join(' ').toStdString();
        }
}

// A, stopped in a backup, then B, a data folder reached by the same path: the earlier naming
// marked a data folder's work files with its path, and B's start deleted A's copies. B keeps every
// copy of A's without a word, and A's start then finishes its change: stopped by an earlier
// version (the copies marked with the path), by this one, with B a data folder made again at the
// path or a copy of A's put there (the mark it keeps is A's), or set aside by A while the backup
// folder could not be reached (its copies left there, listed by A alone).
TEST(CommitRecovery, ADataFolderReachedByThePathOfAnotherKeepsTheOthersCopies)
{
    enum How { EarlierVersion, MadeAgain, CopyOfIt, SetAsideByA };
    for (const How how : {EarlierVersion, MadeAgain, CopyOfIt, SetAsideByA}) {
        SCOPED_TRACE(how == EarlierVersion ? "an earlier version's stop"
                     : how == MadeAgain    ? "a folder made again"
                     : how == CopyOfIt     ? "a copy of A"
                                           : "set aside by A");
        SamePath s;
        if (how != EarlierVersion)
            s.backUp(0);  // A's first backup, which made its mark
        if (how == CopyOfIt) {  // B a copy of A, with its mark, parked
            ASSERT_TRUE(s.root.removeMade(s.root.file("parked-B")));
            ASSERT_EQ(std::system(("cp -a '" + s.path() + "' '" + s.root.file("parked-B") + "'").toLocal8Bit().constData()), 0);
            ASSERT_TRUE(QFile::exists(s.root.file("parked-B/" + FolderMarkName)));
        }
        if (how == EarlierVersion) {
            // As the earlier version left A's backup stopped between its two renames: DORI1.EQY
            // replaced, the journal in A's data folder, its copies and mark marked with the path.
            const QString digits = changeDigits(s.path(), "a1a1a1a1");
            QByteArray lines;
            for (const QString& n : SamePath::names('A')) {
                const QString tmp = "." + n + ".vemo-" + digits + ".tmp", keep = "." + n + ".vemo-" + digits + ".old";
                s.root.write("bak/" + keep, "before A");
                if (n == "DORI1.EQY")
                    s.root.write("bak/" + n, "A 1");
                else
                    s.root.write("bak/" + tmp, "A 1");
                lines += "1\t3\t" + crcOf("A 1") + '\t' + QFile::encodeName(s.bak()).toPercentEncoding() + '\t' + n.toLatin1() + '\t'
                    + tmp.toLatin1() + '\t' + keep.toLatin1() + "\t8\t" + crcOf("before A") + '\n';
            }
            const QByteArray journal = resealed("VEMO-COMMIT 2\nWHAT backup\n2\n" + lines + "END 0\n");
            s.root.write("pfdata/" + files::CommitJournalName, journal);
            s.root.write("bak/.vemo-" + digits + ".change", journal);
        } else {
            crashAt("rename", 2, [&s] { s.backUp(1); });
        }
        if (how == SetAsideByA) {
            const QString away = s.bak() + "-away";
            ASSERT_TRUE(QDir().rename(s.bak(), away));
            ASSERT_EQ(s.start().outcome, Outcome::Failed);
            const files::CommitRecovery aside = files::setAsideCommit(s.path(), {s.bak()});
            ASSERT_EQ(aside.outcome, Outcome::SetAside) << aside.problems.join('\n').toStdString();
            ASSERT_EQ(aside.leftInPlace.size(), 4);  // each copy the journal names, the folder not seen
            ASSERT_TRUE(QDir().rename(away, s.bak()));
        }
        const QStringList pending = QDir(s.bak()).entryList({".*"}, QDir::Files | QDir::Hidden);
        ASSERT_EQ(pending.size(), 4);  // DORI1's kept copy, DORI2's two and the mark
        s.become('B');
        for (int start = 0; start < 2; ++start) {
            const files::CommitRecovery r = s.start();
            EXPECT_EQ(r.outcome, Outcome::Nothing);
            EXPECT_EQ(r.workFilesRemoved, 0);
        }
        s.backUp(1);  // B's own backup, its first or not, after its start
        EXPECT_EQ(s.held('B'), "B 1");
        EXPECT_EQ(s.start().outcome, Outcome::Nothing);
        EXPECT_EQ(QDir(s.bak()).entryList({".*"}, QDir::Files | QDir::Hidden), pending);
        s.become('A');
        const files::CommitRecovery r = s.start();
        if (how == SetAsideByA) {  // kept where they are, as A's set-aside said
            EXPECT_EQ(r.outcome, Outcome::Nothing);
            EXPECT_EQ(QDir(s.bak()).entryList({".*"}, QDir::Files | QDir::Hidden), pending);
            continue;
        }
        EXPECT_EQ(r.outcome, Outcome::Completed) << r.problems.join('\n').toStdString();
        EXPECT_EQ(s.held('A'), "A 1");
        EXPECT_TRUE(s.workFiles().isEmpty()) << s.workFiles().join(' ').toStdString();
    }
}

// A stop at any file step of a start's recovery (a change completed, or undone): the next start
// leaves every file all old or all new and no copy or mark behind.
TEST(CommitRecovery, AStopAtAnyStepOfARecoveryLeavesNothingBehindOnceAStartHasRun)
{
    struct Case {
        const char* what;
        std::function<void(const TwoFolders&)> leave;
        const QMap<QString, QByteArray>& settled;
    };
    const Case cases[] = {
        {"completed", [](const TwoFolders& f) { crashAtRename(f, 2); }, NewTwo},
        {"undone", [](const TwoFolders& f) {
             crashAtRename(f, 2);
             cutStagedCopy(f);
         }, OldTwo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList steps;
        {
            TwoFolders dry;
            c.leave(dry);
            IoSteps record;
            (void)dry.recover();
            steps = IoSteps::steps;
        }
        ASSERT_TRUE(steps.contains("remove mark")) << steps.join(' ').toStdString();
        for (int n = 1; n <= steps.size(); ++n) {
            SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
            TwoFolders f;
            c.leave(f);
            ASSERT_TRUE(diesAt("", n, [&f] { (void)f.recover(); }));
            (void)f.recover();
            EXPECT_EQ(f.both(), c.settled);
            EXPECT_TRUE(hidden(f.values).isEmpty()) << hidden(f.values).join(' ').toStdString();
        }
    }
}

// Changes over two folders one after another, each stopped at a random file step or not, and
// each start after it stopped at a random step or not: after every start that ran whole, every
// file is all that change's old or all its new content, and no copy or mark is left anywhere.
TEST(StagedFiles, StopsAtRandomStepsOverManyChangesInARowLeaveNothingBehindAndLoseNothing)
{
    TwoFolders f;
    auto run = [&f](int i) {
        files::StagedFiles set(f.data.path());
        for (auto [file, name] : {std::pair{f.values.file("c.mv"), "c"}, {f.data.file("a.dat"), "a"}, {f.data.file("B.DAT"), "b"}})
            (void)set.stage(file, QStringLiteral("%1 %2").arg(name).arg(i).toLatin1());
        (void)set.commit();
    };
    auto state = [&f](int i) {
        return QMap<QString, QByteArray>{{"a.dat", QByteArray("a ") + QByteArray::number(i)},
                                         {"B.DAT", QByteArray("b ") + QByteArray::number(i)},
                                         {"values/c.mv", QByteArray("c ") + QByteArray::number(i)}};
    };
    f.data.write("a.dat", "a");
    f.data.write("B.DAT", "b");
    f.values.write("c.mv", "c");
    int commitSteps = 0;
    {
        IoSteps record;
        run(0);
        commitSteps = int(IoSteps::steps.size());
    }
    std::mt19937 random(68);
    int held = 0, stops = 0;
    for (int i = 1; i <= 200; ++i) {
        SCOPED_TRACE(i);
        const int commitAt = std::uniform_int_distribution<int>(1, commitSteps + 1)(random);
        const int startAt = std::uniform_int_distribution<int>(1, 16)(random);
        stops += diesAt("", commitAt, [&] { run(i); });
        stops += diesAt("", startAt, [&] { (void)f.recover(); });
        (void)f.recover();
        const auto now = f.both();
        ASSERT_TRUE(now == state(held) || now == state(i)) << "change " << i;
        if (now == state(i))
            held = i;
        ASSERT_TRUE(hidden(f.data).isEmpty() && hidden(f.values).isEmpty())
            << (hidden(f.data) + hidden(f.values)).join(' ').toStdString();
    }
    EXPECT_GT(stops, 200);
}

// ---- a file removed with its change ----

namespace {

// TwoFolders' change with gone.dat of the data folder removed between a.dat and B.DAT: a.dat
// replaced, gone.dat removed, B.DAT and c.mv replaced, in that order.
struct WithRemoval : TwoFolders {
    WithRemoval() { data.write("gone.dat", "old g"); }
    FileError run() const
    {
        files::StagedFiles set(data.path());
        FileError e = set.stage(data.file("a.dat"), "new a");
        if (!e)
            e = set.stageRemoval(data.file("gone.dat"));
        for (auto [file, bytes] : {std::pair{data.file("b.dat"), "new b"}, {values.file("c.mv"), "new c"}})
            if (!e)
                e = set.stage(file, bytes);
        return e ? e : set.commit();
    }
    static QMap<QString, QByteArray> before()
    {
        QMap<QString, QByteArray> out = OldTwo;
        out["gone.dat"] = "old g";
        return out;
    }
};

// The program dies just before the commit's removal of gone.dat, or its rename of B.DAT (a.dat
// replaced and gone.dat removed by then).
void crashBeforeRemoval(const WithRemoval& f) { crashAt("remove", 1, [&f] { (void)f.run(); }); }
void crashAfterRemoval(const WithRemoval& f) { crashAt("rename", 2, [&f] { (void)f.run(); }); }

// gone.dat's kept name, removed by another hand (a cleaner of old files).
void removeKeptName(const WithRemoval& f)
{
    const QStringList kept = QDir(f.data.path()).entryList({".gone.dat.vemo-*.old"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(kept.size(), 1);
    ASSERT_TRUE(QFile::remove(f.data.file(kept[0])));
}

// Another hand removes gone.dat while the commit is at its turn, which finds it gone; then the
// rename of B.DAT fails (`stop`: the program dies there; else it fails and so does every putting
// back, leaving the journal for the start).
void goneAtItsTurn(const WithRemoval& f, bool stop)
{
    static QString gone;
    static int renames = 0;
    gone = f.data.file("gone.dat");
    renames = 0;
    if (stop) {
        crashAt("rename", 2, [&f] {
            const files::FaultHook dies = files::faultHook;
            static files::FaultHook next;
            next = dies;
            files::faultHook = [](const char* step) {
                if (std::strcmp(step, "remove") == 0)
                    QFile::remove(gone);
                return next(step);
            };
            (void)f.run();
        });
        return;
    }
    files::faultHook = [](const char* step) {
        if (std::strcmp(step, "remove") == 0)
            QFile::remove(gone);
        if (std::strcmp(step, "rename") == 0 && ++renames == 2)
            return ENOSPC;
        return std::strcmp(step, "put back") == 0 ? EIO : 0;
    };
    const FileError e = f.run();
    files::faultHook = nullptr;
    EXPECT_EQ(e.leftNew, QStringList{f.data.file("a.dat")});
    EXPECT_TRUE(e.leftRemoved.isEmpty());
}

} // namespace

// The target's files that a duplicate's source lacked were removed after its change: a stop
// between them left the copy with a file of the portfolio it replaced. A removal is part of the
// change: failed or stopped at any step, once a start has run every file is all old (the file
// there as it was) or all new (the file gone), and no copy or mark is left.
TEST(StagedFiles, AFileRemovedWithItsChangeGoesOrStaysWithTheOthersWhateverFailsOrStops)
{
    eachStepLeavesAllOldOrAllNew<WithRemoval>([](const WithRemoval& f) { return f.run(); }, WithRemoval::before(), NewTwo,
                                              "remove", 1);
}

// A start after a stop in a change that removes a file: the removal finished with the change,
// or the file put back from its kept copy with the change undone, also where it was gone
// already; where it holds something else (changed since, or made again after the removal) it is
// told and neither it nor any copy is touched. An undo said "undone" while a file it removes,
// whose kept name another hand had removed after its turn, was neither back nor named: that is
// lost and told, and nothing is undone; one gone before its turn stays gone and is told, where
// the journal or the files before it show that its turn had not come.
TEST(CommitRecovery, AFileTheChangeRemovesIsRemovedOrPutBackAndLeftAloneWhereChangedSince)
{
    struct Case {
        const char* what;
        std::function<void(const WithRemoval&)> leave;
        Outcome outcome;
        QMap<QString, QByteArray> settled;  // for a change settled
        QStringList changed, removed;       // for one that is not, as the test folders name them
        QStringList lost;                   // those whose old content is gone with its kept name
        bool toldGone = false;              // settled, gone.dat told as gone before its turn
    };
    const auto theirs = [](const char* name) { return [name](const WithRemoval& f) { f.data.write(name, "theirs"); }; };
    const Case cases[] = {
        {"stopped before the removal: completed", crashBeforeRemoval, Outcome::Completed, NewTwo},
        {"stopped after it, a staged copy cut short: undone", [](const WithRemoval& f) {
             crashAfterRemoval(f);
             cutStagedCopy(f);
         }, Outcome::Undone, WithRemoval::before()},
        {"not reached and gone already: completed", [](const WithRemoval& f) {
             crashBeforeRemoval(f);
             ASSERT_TRUE(QFile::remove(f.data.file("gone.dat")));
         }, Outcome::Completed, NewTwo},
        {"gone by another hand at its turn, as the journal says, the change undone: told, it stays gone",
         [](const WithRemoval& f) {
             goneAtItsTurn(f, true);
             cutStagedCopy(f);
         }, Outcome::Undone, OldTwo, {}, {}, {}, true},
        {"gone by another hand at its turn, the undo failed: the next start tells it, it stays gone",
         [](const WithRemoval& f) { goneAtItsTurn(f, false); }, Outcome::Undone, OldTwo, {}, {}, {}, true},
        {"gone by another hand, a.dat's turn not come: told, it stays gone", [](const WithRemoval& f) {
             crashAt("rename", 1, [&f] { (void)f.run(); });
             ASSERT_TRUE(QFile::remove(f.data.file("gone.dat")));
             cutStagedCopy(f);
         }, Outcome::Undone, OldTwo, {}, {}, {}, true},
        {"its kept name removed by another hand after its turn, the change undone: lost, told, nothing undone",
         [](const WithRemoval& f) {
             crashAfterRemoval(f);
             removeKeptName(f);
             cutStagedCopy(f);
         }, Outcome::Failed, {}, {}, {"gone.dat"}, {"gone.dat"}},
        // A stop just before its turn or just after it leaves the same: without its kept name it
        // cannot be told which, and it is told as lost rather than passed over.
        {"gone by another hand, a stop just before its turn: told as lost",
         [](const WithRemoval& f) {
             crashBeforeRemoval(f);
             ASSERT_TRUE(QFile::remove(f.data.file("gone.dat")));
             cutStagedCopy(f);
         }, Outcome::Failed, {}, {}, {"gone.dat"}, {"gone.dat"}},
        {"removed at its turn, the change undone: put back from its kept name", [](const WithRemoval& f) {
             crashAfterRemoval(f);
             cutStagedCopy(f);
         }, Outcome::Undone, WithRemoval::before()},
        {"not reached, changed since", [&](const WithRemoval& f) {
             crashBeforeRemoval(f);
             theirs("gone.dat")(f);
         }, Outcome::Failed, {}, {"gone.dat"}, {}},
        {"removed, then made again", [&](const WithRemoval& f) {
             crashAfterRemoval(f);
             theirs("gone.dat")(f);
         }, Outcome::Failed, {}, {"gone.dat"}, {}},
        {"removed, another file changed since", [&](const WithRemoval& f) {
             crashAfterRemoval(f);
             theirs("B.DAT")(f);
         }, Outcome::Failed, {}, {"B.DAT"}, {"gone.dat"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WithRemoval f;
        c.leave(f);
        const auto left = f.both();
        const files::CommitRecovery r = f.recover();
        EXPECT_EQ(r.outcome, c.outcome) << r.problems.join('\n').toStdString();
        const QString goneTold = f.data.file("gone.dat") + ", which the change removes, was gone before the change reached "
                                                          "it, so it could not be put back";
        if (c.outcome != Outcome::Failed) {
            EXPECT_EQ(f.both(), c.settled);
            EXPECT_TRUE(hidden(f.data).isEmpty() && hidden(f.values).isEmpty());
            EXPECT_EQ(r.problems, c.toldGone ? QStringList{goneTold} : QStringList{});
            continue;
        }
        auto paths = [&f](const QStringList& names) {
            QStringList out;
            for (const QString& n : names)
                out << f.data.file(n);
            return out;
        };
        EXPECT_EQ(r.changed, paths(c.changed));
        EXPECT_EQ(r.removedFiles, paths(c.removed));
        EXPECT_EQ(r.lostOld, paths(c.lost));
        for (const QString& lost : paths(c.lost))
            EXPECT_TRUE(r.problems.contains("The old content of " + lost + " is lost")) << r.problems.join('\n').toStdString();
        EXPECT_FALSE(r.newFiles.contains(f.data.file("gone.dat")));
        EXPECT_EQ(f.both(), left);  // every file, the journal and every copy as they were

        // Set aside, the files stay as they are and the old content of the file kept, where the
        // change had reached it (before, the file itself holds it, or what replaced it since).
        const files::CommitRecovery aside = files::setAsideCommit(f.data.path(), {f.values.path()});
        ASSERT_EQ(aside.outcome, Outcome::SetAside) << aside.problems.join('\n').toStdString();
        EXPECT_EQ(aside.removedFiles, r.removedFiles);
        EXPECT_EQ(aside.lostOld, r.lostOld);
        const auto kept = keptFiles(f.data);
        EXPECT_EQ(std::any_of(kept.keyValueBegin(), kept.keyValueEnd(), [](const auto& k) {
            return k.first.startsWith("gone.dat.before-") && k.second == "old g";
        }), QByteArray(c.what).startsWith("removed"));
    }
}

// A commit whose rename fails after it removed a file, and whose putting back fails too: the
// error names the file removed apart from those that hold the new content, no writer touches it
// meanwhile, and the next start puts it back.
TEST(StagedFiles, ARollBackThatFailsNamesTheFileItRemovedAndTheNextStartPutsItBack)
{
    WithRemoval f;
    const FileError e = [&] {
        UndoFails undo(2);
        return f.run();
    }();
    ASSERT_TRUE(e);
    EXPECT_EQ(e.leftNew, QStringList{f.data.file("a.dat")});
    EXPECT_EQ(e.leftRemoved, QStringList{f.data.file("gone.dat")});
    // Whole as the user reads it (a long folder's paths are shortened in the text, whole in the detail).
    const ListMessage list = ChangeFailedList(e);
    const QString told = vemo::testing::WholeText(list.text, list.detail);
    EXPECT_TRUE(told.contains("These files hold the new content:\n" + f.data.file("a.dat") + "\n")) << told.toStdString();
    EXPECT_TRUE(told.contains("These files, which the change removes, are gone:\n" + f.data.file("gone.dat") + "\n"))
        << told.toStdString();
    EXPECT_FALSE(QFile::exists(f.data.file("gone.dat")));
    EXPECT_EQ(files::writeAtomic(f.data.file("gone.dat"), "mine").number, FileErr::UnfinishedChange);
    EXPECT_EQ(f.recover().outcome, Outcome::Undone);
    EXPECT_EQ(f.both(), WithRemoval::before());
}

// A later staging of a file takes the place of the earlier: written, then removed, it goes; a
// file the change was to make is then not made; removed, then written, it is written.
TEST(StagedFiles, ALaterStagingOfAFileTakesThePlaceOfTheEarlier)
{
    TestFolder t;
    t.write("a.dat", "old a");
    t.write("b.dat", "old b");
    files::StagedFiles set;
    ASSERT_FALSE(set.stage(t.file("a.dat"), "new a"));
    ASSERT_FALSE(set.stageRemoval(t.file("a.dat")));
    ASSERT_FALSE(set.stage(t.file("c.dat"), "new c"));
    ASSERT_FALSE(set.stageRemoval(t.file("c.dat")));
    ASSERT_FALSE(set.stageRemoval(t.file("b.dat")));
    ASSERT_FALSE(set.stage(t.file("b.dat"), "new b"));
    ASSERT_FALSE(set.stageRemoval(t.file("d.dat")));  // nothing there: nothing to do
    EXPECT_EQ(set.targets(), (QStringList{t.file("a.dat"), t.file("b.dat")}));
    ASSERT_FALSE(set.commit());
    EXPECT_EQ(contents(t), (QMap<QString, QByteArray>{{"b.dat", "new b"}}));
}

namespace {

// A data folder where portfolio 2's adjustments trail is a link to portfolio 1's and portfolio
// 7's options file a link to a file outside it (a dangling link too); a change makes a.dat new
// and removes the three links.
struct LinkedFiles {
    TestFolder data, outside;
    LinkedFiles()
    {
        data.write("DORI1.ADJ", "portfolio 1's trail");
        data.write("a.dat", "old a");
        outside.write("options.txt", "not the program's");
        EXPECT_TRUE(QFile::link(data.file("DORI1.ADJ"), data.file("DORI2.ADJ")));
        EXPECT_TRUE(QFile::link(outside.file("options.txt"), data.file("DORI7.OPT")));
        EXPECT_TRUE(QFile::link(data.file("gone.txt"), data.file("DORI8.OPT")));
    }
    FileError run() const
    {
        files::StagedFiles set(data.path());
        FileError e = set.stage(data.file("a.dat"), "new a");
        for (const char* name : {"DORI2.ADJ", "DORI7.OPT", "DORI8.OPT"})
            if (!e)
                e = set.stageRemoval(data.file(name));
        return e ? e : set.commit();
    }
    // Every entry, a link as "-> " and what it names, hidden ones too (not a data folder's mark).
    QMap<QString, QByteArray> both() const
    {
        QMap<QString, QByteArray> out;
        for (const TestFolder* t : {&data, &outside})
            for (const QFileInfo& fi : QDir(t->path()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
                if (fi.fileName() == FolderMarkName || fi.fileName() == files::LeftEmptyRecordName)
                    continue;
                const QString name = (t == &outside ? "outside/" : "") + fi.fileName();
                const QString named = QFile::symLinkTarget(fi.absoluteFilePath());
                const QString shown = (QFileInfo(named).dir() == QDir(data.path()) ? "" : "outside/") + QFileInfo(named).fileName();
                out[name] = fi.isSymLink() ? "-> " + QFile::encodeName(shown) : t->read(fi.fileName());
            }
        return out;
    }
    files::CommitRecovery recover() const { return files::recoverCommit(data.path(), {}); }
    static QMap<QString, QByteArray> before()
    {
        return {{"DORI1.ADJ", "portfolio 1's trail"}, {"a.dat", "old a"},
                {"outside/options.txt", "not the program's"}, {"DORI2.ADJ", "-> DORI1.ADJ"},
                {"DORI7.OPT", "-> outside/options.txt"}, {"DORI8.OPT", "-> gone.txt"}};
    }
    static QMap<QString, QByteArray> after()
    {
        return {{"DORI1.ADJ", "portfolio 1's trail"}, {"a.dat", "new a"}, {"outside/options.txt", "not the program's"}};
    }
};

} // namespace

// A removal staged the file a link named and the commit deleted it: portfolio 1's adjustments
// trail went with portfolio 2's files, and a file outside the data folder with portfolio 7's,
// each link left dangling. A removal takes the link itself (a dangling one too), keeps it under
// the change's name and puts it back as a link: failed or stopped at any step, once a start has
// run every link is there as it was or gone, and what each named is untouched.
TEST(StagedFiles, ARemovalTakesALinkItselfAndPutsItBackAsALink)
{
    eachStepLeavesAllOldOrAllNew<LinkedFiles>([](const LinkedFiles& f) { return f.run(); }, LinkedFiles::before(),
                                               LinkedFiles::after(), "remove", 3);
    // A link written and then removed goes; one removed and then written gives its place to a
    // plain file: what each named stays as it was.
    // A link written (through it, the link kept) and then removed goes, what it names untouched;
    // one removed and then filled from another file gives its place to a plain file; one removed
    // and then saved through it to a file not there yet is refused (that file may be still to
    // come), so that the link goes with its removal and nothing is made.
    LinkedFiles f;
    {
        files::StagedFiles set(f.data.path());
        ASSERT_FALSE(set.stage(f.data.file("DORI2.ADJ"), "in the link's place"));
        ASSERT_FALSE(set.stageRemoval(f.data.file("DORI2.ADJ")));
        ASSERT_FALSE(set.stageRemoval(f.data.file("DORI7.OPT")));
        ASSERT_FALSE(set.stage(f.data.file("DORI7.OPT"), "in the link's place", files::AtLink::Replace));
        ASSERT_FALSE(set.stageRemoval(f.data.file("DORI8.OPT")));
        ASSERT_EQ(set.stage(f.data.file("DORI8.OPT"), "saved through the link").number, FileErr::LeftOut);
        ASSERT_FALSE(set.commit());
    }
    EXPECT_EQ(f.data.read("DORI1.ADJ"), "portfolio 1's trail");
    EXPECT_FALSE(QFileInfo(f.data.file("DORI2.ADJ")).isSymLink() || QFileInfo::exists(f.data.file("DORI2.ADJ")));
    EXPECT_FALSE(QFileInfo(f.data.file("DORI7.OPT")).isSymLink());
    EXPECT_EQ(f.data.read("DORI7.OPT"), "in the link's place");
    EXPECT_EQ(f.outside.read("options.txt"), "not the program's");
    EXPECT_FALSE(QFileInfo(f.data.file("DORI8.OPT")).isSymLink() || QFileInfo::exists(f.data.file("DORI8.OPT")));
    EXPECT_FALSE(QFileInfo::exists(f.data.file("gone.txt")));
    EXPECT_TRUE(hidden(f.data).isEmpty()) << hidden(f.data).join(' ').toStdString();
}

namespace {

// A data folder where a change writes new content in the place of links: portfolio 2's
// adjustments trail linked to portfolio 1's, portfolio 7's options file linked to a file
// outside it, its dividends file a link that names nothing outside it, its deposits file a
// link to a folder outside it.
struct ReplacedLinks {
    TestFolder data, outside;
    ReplacedLinks()
    {
        data.write("DORI1.ADJ", "portfolio 1's trail");
        data.write("a.dat", "old a");
        linkEachKind(data, outside, "DORI1.ADJ", {"DORI2.ADJ", "DORI7.OPT", "DORI7.DIV", "DORI7.DEP"});
    }
    static QStringList names() { return {"a.dat", "DORI2.ADJ", "DORI7.OPT", "DORI7.DIV", "DORI7.DEP"}; }
    FileError run() const
    {
        files::StagedFiles set(data.path());
        for (const QString& name : names())
            if (FileError e = set.stage(data.file(name), "new " + name.toLatin1(), files::AtLink::Replace))
                return e;
        return set.commit();
    }
    // Every entry, hidden ones too (not a data folder's mark): a link as "-> " and what it
    // names, a folder as "<folder>".
    QMap<QString, QByteArray> both() const
    {
        QMap<QString, QByteArray> out;
        for (const TestFolder* t : {&data, &outside})
            for (const QFileInfo& fi : QDir(t->path()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                                      | QDir::NoDotAndDotDot)) {
                if (fi.fileName() == FolderMarkName)
                    continue;
                const QString name = (t == &outside ? "outside/" : "") + fi.fileName();
                const QString named = QFile::symLinkTarget(fi.absoluteFilePath());
                const QString shown = (QFileInfo(named).dir() == QDir(data.path()) ? "" : "outside/") + QFileInfo(named).fileName();
                out[name] = fi.isSymLink() ? "-> " + QFile::encodeName(shown)
                    : fi.isDir()           ? QByteArray("<folder>")
                                           : t->read(fi.fileName());
            }
        return out;
    }
    files::CommitRecovery recover() const { return files::recoverCommit(data.path(), {}); }
    static QMap<QString, QByteArray> before()
    {
        return {{"DORI1.ADJ", "portfolio 1's trail"}, {"a.dat", "old a"}, {"outside/options.txt", "not the program's"},
                {"outside/folder", "<folder>"}, {"DORI2.ADJ", "-> DORI1.ADJ"}, {"DORI7.OPT", "-> outside/options.txt"},
                {"DORI7.DIV", "-> outside/none.txt"}, {"DORI7.DEP", "-> outside/folder"}};
    }
    static QMap<QString, QByteArray> after()
    {
        QMap<QString, QByteArray> out{{"DORI1.ADJ", "portfolio 1's trail"}, {"outside/options.txt", "not the program's"},
                                      {"outside/folder", "<folder>"}};
        for (const QString& name : names())
            out[name] = "new " + name.toLatin1();
        return out;
    }
};

} // namespace

// A change that fills places from other files (a duplicate's target, a backup's destination)
// wrote its new content through a link in a file's place: portfolio 2's trail into portfolio 1's,
// a file outside the data folder overwritten, a file made outside by a link that named nothing,
// and a link to a folder failed as a device error. Such a place is replaced by name: the link is
// kept under the change's name till the change is done and put back as a link when it is undone,
// and what it names is never written; failed or stopped at any step, once a start has run every
// link is there as it was or replaced, and nothing outside is touched or made.
TEST(StagedFiles, AChangeReplacesALinkInAFilesPlaceAndPutsItBackAsALink)
{
    eachStepLeavesAllOldOrAllNew<ReplacedLinks>([](const ReplacedLinks& f) { return f.run(); }, ReplacedLinks::before(),
                                                ReplacedLinks::after(), "rename", 5);
    // Where the file system gives no second names, the link is kept as a link of its own.
    ReplacedLinks f;
    static int renames = 0;
    renames = 0;
    files::faultHook = [](const char* step) {
        if (std::strcmp(step, "keep") == 0)
            return EPERM;
        return std::strcmp(step, "rename") == 0 && ++renames == 5 ? ENOSPC : 0;
    };
    const FileError e = f.run();
    files::faultHook = nullptr;
    EXPECT_TRUE(e);
    EXPECT_EQ(f.both(), ReplacedLinks::before());
}

namespace {

// A data folder whose files the user keeps as links: JUV.ini linked to a file of a synced folder,
// the trades through a chain of two (a relative link to a link beside it, and that one to a file
// outside), the dividends by a link to a file the user said was new (made empty). A change saves
// all of them and a plain file beside them; the data folder's record, which noted the dividends'
// file found missing, keeps it lost once written, under the link's name.
struct KeptLinks {
    TestFolder data, outside;
    KeptLinks()
    {
        data.write("a.dat", "old a");
        outside.write("options.txt", "old options");
        outside.write("trades.dat", "old trades");
        EXPECT_TRUE(QFile::link(outside.file("options.txt"), data.file("JUV.ini")));
        EXPECT_EQ(::symlink("chain.lnk", QFile::encodeName(data.file("DORI3.EQY")).constData()), 0);
        EXPECT_TRUE(QFile::link(outside.file("trades.dat"), data.file("chain.lnk")));
        EXPECT_TRUE(QFile::link(outside.file("none.txt"), data.file("DORI7.DIV")));
        EXPECT_FALSE(files::makeNewBehindLink(data.file("DORI7.DIV")));
    }
    static QStringList names() { return {"a.dat", "juv.ini", "DORI3.EQY", "DORI7.DIV"}; }
    FileError run() const
    {
        files::StagedFiles set(data.path());
        for (const QString& name : names())
            if (FileError e = set.stage(data.file(name), "new " + name.toLatin1()))
                return e;
        return set.commit();
    }
    // Every entry, hidden ones too (not a data folder's mark): a link as "-> " and its text, the
    // folders' paths as <data> and <outside>.
    QMap<QString, QByteArray> both() const
    {
        QMap<QString, QByteArray> out;
        for (const TestFolder* t : {&data, &outside})
            for (const QString& name : QDir(t->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
                if (name == FolderMarkName)
                    continue;
                char text[4096];
                const ssize_t n = ::readlink(QFile::encodeName(t->file(name)).constData(), text, sizeof text);
                out[(t == &outside ? "outside/" : "") + name] = n >= 0
                    ? "-> " + QByteArray(text, n).replace(QFile::encodeName(outside.path()), "<outside>")
                    : t->read(name);
            }
        return out;
    }
    files::CommitRecovery recover() const { return files::recoverCommit(data.path(), {}); }
    static QMap<QString, QByteArray> before()
    {
        return {{"a.dat", "old a"}, {"JUV.ini", "-> <outside>/options.txt"}, {"DORI3.EQY", "-> chain.lnk"},
                {"chain.lnk", "-> <outside>/trades.dat"}, {"DORI7.DIV", "-> <outside>/none.txt"},
                {"outside/options.txt", "old options"}, {"outside/trades.dat", "old trades"}, {"outside/none.txt", ""}};
    }
    static QMap<QString, QByteArray> after()
    {
        QMap<QString, QByteArray> out = before();
        out["a.dat"] = "new a.dat";
        out["outside/options.txt"] = "new juv.ini";
        out["outside/trades.dat"] = "new DORI3.EQY";
        out["outside/none.txt"] = "new DORI7.DIV";
        // Its first entries: held from now on (made new behind the link on the user's word, it was
        // never known holding any).
        out[files::LeftEmptyRecordName] = "VEMO LEFT EMPTY 4\nheld DORI7.DIV\n";
        return out;
    }
};

} // namespace

// The user's own files kept as links became plain files at their next save, and the files the
// links named kept their old content, unseen. A change writes the files the links name, each
// kept old beside itself and put back there should the change be undone, and never touches a
// link: failed or stopped at any step, once
// a start has run every link is there as it was and every file it names all old or all new, with
// no copy left beside them.
TEST(StagedFiles, AChangeWritesWhatTheUsersLinksNameAndKeepsTheLinks)
{
    eachStepLeavesAllOldOrAllNew<KeptLinks>([](const KeptLinks& f) { return f.run(); }, KeptLinks::before(),
                                            KeptLinks::after(), "rename", 5);
}

namespace {

// A backup of three files of `data` into `bak` as one change.
FileError backUp(const QString& data, const TestFolder& bak, const QByteArray& whose)
{
    files::StagedFiles set(data);
    set.copiesIn();  // as a backup's are: nothing of the backup folder is lost
    for (const char* name : {"DORI1.EQY", "DORI2.EQY", "DORI3.EQY"})
        if (FileError e = set.stage(bak.file(name), whose + name))
            return e;
    return set.commit();
}

// A data folder copied with its hidden files from `first` into `copy` (each the root of a file
// system of its own, whose folder number every such root shares), both backing up into `bak`:
// the first's change stopped part-way is completed by its own start, and the copy's start (before
// or after it) removes none of its copies, nor later ones; the copy's changes get a mark of
// their own.
void copiedRootBacksUpBesideItsOriginal(const QString& first, const QString& copy, const TestFolder& bak, bool copyFirst)
{
    ASSERT_FALSE(backUp(first, bak, "first, the first time: "));  // the mark is made
    ASSERT_TRUE(QFile::exists(first + "/" + FolderMarkName));
    for (const QString& name : QDir(first).entryList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QFile::copy(first + "/" + name, copy + "/" + name)) << name.toStdString();

    crashAt("rename", 2, [&] { (void)backUp(first, bak, "first: "); });
    const QStringList pending = hidden(bak);
    ASSERT_EQ(pending.size(), 5);  // two staged copies, two kept old contents and the change's mark
    if (copyFirst) {
        const files::CommitRecovery r = files::recoverCommit(copy, {bak.path()});
        EXPECT_EQ(r.outcome, Outcome::Nothing);
        EXPECT_EQ(r.workFilesRemoved, 0);
        EXPECT_EQ(hidden(bak), pending);
    }
    const files::CommitRecovery r = files::recoverCommit(first, {bak.path()});
    EXPECT_EQ(r.outcome, Outcome::Completed) << r.problems.join('\n').toStdString();
    EXPECT_TRUE(r.problems.isEmpty());
    for (const char* name : {"DORI1.EQY", "DORI2.EQY", "DORI3.EQY"})
        EXPECT_EQ(bak.read(name), QByteArray("first: ") + name);
    EXPECT_TRUE(hidden(bak).isEmpty());
    // The copy's own changes get a mark of their own, and its start leaves the first's alone.
    ASSERT_FALSE(backUp(copy, bak, "copy: "));
    auto markIn = [](const QString& folder) {
        QFile f(folder + "/" + FolderMarkName);
        return f.open(QIODevice::ReadOnly) ? f.readAll().left(8) : QByteArray();
    };
    EXPECT_NE(markIn(copy), markIn(first));
    crashAt("rename", 2, [&] { (void)backUp(first, bak, "first again: "); });
    EXPECT_EQ(files::recoverCommit(copy, {bak.path()}).workFilesRemoved, 0);
    EXPECT_EQ(files::recoverCommit(first, {bak.path()}).outcome, Outcome::Completed);
}

// Folders the identity seam gives one folder number on two file systems, as the roots of two
// sticks have.
struct TwoRootsOfOneNumber {
    static inline QString one, two;
    TwoRootsOfOneNumber(const QString& a, const QString& b)
    {
        one = QDir::cleanPath(a);
        two = QDir::cleanPath(b);
        files::folderIdentityHook = [](const QString& folder, quint64* inode, quint64* system) {
            const QString f = QDir::cleanPath(folder);
            if (f != one && f != two)
                return false;
            *inode = 2;  // the root of a file system of the most common kinds
            *system = f == one ? 0x5eed0001 : 0x5eed0002;
            return true;
        };
    }
    ~TwoRootsOfOneNumber() { files::folderIdentityHook = nullptr; }
    TwoRootsOfOneNumber(const TwoRootsOfOneNumber&) = delete;
    TwoRootsOfOneNumber& operator=(const TwoRootsOfOneNumber&) = delete;
};

} // namespace

// Two data folders at the roots of two sticks, one copied from the other with its hidden files,
// held the same valid mark: every such root has one inode number. Both backing up into one
// folder, the first stopped part-way, the second's start deleted the first one's pending copies
// without a word, and the first one's start then called old contents lost, for good. A mark
// holds only on the file system it was made on: the copy's is none, and its start keeps every
// work file it cannot know for its own, started before the first one's or after. Here on two
// real file systems, each mounted in a namespace of the test's own.
TEST(CommitRecovery, ADataFolderCopiedToAnotherDisksRootKeepsNoneOfTheOriginalsCopies)
{
    for (const bool copyFirst : {true, false}) {
        SCOPED_TRACE(copyFirst ? "the copy started first" : "the first started first");
        TestFolder one, two, bak;
        std::string why;
        const bool ran = onOwnFileSystems({one.path(), two.path()}, "4m", [&] {
            struct stat a {}, b {};
            ASSERT_EQ(::stat(QFile::encodeName(one.path()).constData(), &a), 0);
            ASSERT_EQ(::stat(QFile::encodeName(two.path()).constData(), &b), 0);
            ASSERT_EQ(a.st_ino, b.st_ino);  // what the mark once held alone
            copiedRootBacksUpBesideItsOriginal(one.path(), two.path(), bak, copyFirst);
        }, &why);
        if (!ran)
            GTEST_SKIP() << "no file system of its own can be mounted here (" << why << ")";
    }
}

// The same wherever nothing can be mounted: the two folders are given one folder number on two
// file systems, as two sticks' roots have, by the seam the mark's identity is read through.
TEST(CommitRecovery, TwoFoldersOfOneNumberOnTwoFileSystemsAreToldApartWhereNothingCanBeMounted)
{
    for (const bool copyFirst : {true, false}) {
        SCOPED_TRACE(copyFirst ? "the copy started first" : "the first started first");
        TestFolder one, two, bak;
        const TwoRootsOfOneNumber roots(one.path(), two.path());
        copiedRootBacksUpBesideItsOriginal(one.path(), two.path(), bak, copyFirst);
    }
}

// A mark is taken as the data folder's own only on the file system it was made on: one that
// names another (as a copy of the folder carries it there) is none, and the work files that
// carry it in the backup folder are kept, not taken for the data folder's.
TEST(CommitRecovery, AMarkMadeOnAnotherFileSystemIsNotTakenAsTheDataFoldersOwn)
{
    TestFolder data, bak;
    ASSERT_FALSE(backUp(data.path(), bak, "first: "));
    const QByteArray mark = data.read(FolderMarkName);
    const QList<QByteArray> parts = mark.trimmed().split(' ');
    ASSERT_EQ(parts.size(), 2);
    ASSERT_TRUE(parts[1].contains('@')) << mark.toStdString();  // the folder and its file system
    const QString digits = QString::fromLatin1(parts[0]);
    // A stop before a journal leaves a staged copy that only the mark tells for this folder's.
    const QString staged = ".DORI1.EQY.vemo-" + digits + "0123abcd.tmp";
    for (const bool sameSystem : {true, false}) {
        SCOPED_TRACE(sameSystem ? "made here" : "made on another file system");
        const QByteArray system = parts[1].left(parts[1].indexOf('@') + 1);
        data.write(FolderMarkName, parts[0] + ' ' + (sameSystem ? parts[1] : system + "5eed") + '\n');
        bak.write(staged, "left by a stop");
        const files::CommitRecovery r = files::recoverCommit(data.path(), {bak.path()});
        EXPECT_EQ(r.workFilesRemoved, sameSystem ? 1 : 0);
        EXPECT_EQ(QFile::exists(bak.file(staged)), !sameSystem);
    }
}

// Deleting a portfolio's files on a full disk was refused for want of room for copies of them.
// A file that goes is kept by a rename: the deletion needs room for its journal only. Here on a
// nearly full file system of its own, mounted in a namespace of the test's own.
TEST(StagedFiles, ARemovalNeedsNoRoomForACopyOfWhatGoes)
{
    TestFolder disk;
    const QString data = disk.path();
    std::string why;
    const bool ran = onOwnFileSystems({data}, "4m", [&] {
        QFile big(data + "/DORI2.EQY");
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_EQ(big.write(QByteArray(2 << 20, 'x')), 2 << 20);
        big.close();
        struct statvfs fs {};
        ASSERT_EQ(::statvfs(QFile::encodeName(data).constData(), &fs), 0);
        QFile filler(data + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        filler.write(QByteArray(qsizetype(fs.f_bavail * fs.f_frsize) - 64 * 1024, 'f'));
        filler.close();
        files::StagedFiles set(data);
        ASSERT_FALSE(set.stageRemoval(data + "/DORI2.EQY"));
        EXPECT_FALSE(set.commit());
        EXPECT_FALSE(QFile::exists(data + "/DORI2.EQY"));
        // Beside the filler, nothing: the record knew nothing of the file to forget.
        EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden), QStringList({"filler"}));
    }, &why);
    if (!ran)
        GTEST_SKIP() << "no file system of its own can be mounted here (" << why << ")";
}

// The same wherever nothing can be mounted: no write of the change may pass a file-size limit
// far below the file that goes, so none of them can be a copy of it.
TEST(StagedFiles, ARemovalWritesNoCopyOfWhatGoes)
{
    TestFolder t;
    t.write("DORI2.EQY", QByteArray(2 << 20, 'x'));
    FileError e;
    {
        const FileSizeLimit limit(64 * 1024);
        files::StagedFiles set(t.path());
        e = set.stageRemoval(t.file("DORI2.EQY"));
        if (!e)
            e = set.commit();
    }
    EXPECT_FALSE(e) << e.description.toStdString();
    EXPECT_TRUE(QDir(t.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Where the file system cannot give a file a second name (some FAT mounts), the old content is
// kept by a flushed copy: the change stands, and one that fails part-way is undone from the
// copies.
TEST(StagedFiles, WithoutSecondNamesTheOldContentIsKeptByACopy)
{
    static int renames = 0;
    for (const int failRename : {0, 1, 2, 3}) {
        SCOPED_TRACE(failRename);
        renames = 0;
        static int failing = 0;
        failing = failRename;
        ThreeFiles f;
        files::faultHook = [](const char* step) {
            if (std::strcmp(step, "keep") == 0)
                return EPERM;
            return std::strcmp(step, "rename") == 0 && ++renames == failing ? ENOSPC : 0;
        };
        const FileError e = f.run();
        files::faultHook = nullptr;
        EXPECT_EQ(bool(e), failRename != 0);
        if (failRename)
            EXPECT_EQ(contents(f.t), (QMap<QString, QByteArray>{{"a.dat", "old a"}, {"B.DAT", "old b"}}));
        else
            EXPECT_EQ(contents(f.t), ThreeFiles::after());
    }
}


// ---- a change behind the user's link into a folder that is away at a start ----

namespace {

// A trade saved with its bank posting: the equity file a link of the data folder into a shared
// folder (a share, a stick, a synced folder), reached as `kind` says, the ledger a plain file.
struct LinkedShare {
    TestFolder data, root;
    QString share() const { return QDir::cleanPath(root.file("share")); }
    explicit LinkedShare(const QString& kind = "absolute")
    {
        EXPECT_TRUE(QDir(root.path()).mkpath("share"));
        root.write("share/DORI3.EQY", "old eqy");
        data.write("Bank3.b1", "old bank");
        QString to = root.file("share/DORI3.EQY");
        if (kind == "through a linked folder") {
            EXPECT_TRUE(QFile::link(share(), root.file("synced")));
            to = root.file("synced/DORI3.EQY");
        } else if (kind == "relative") {
            to = QDir(data.path()).relativeFilePath(to);
        }
        EXPECT_EQ(::symlink(QFile::encodeName(to).constData(), QFile::encodeName(data.file("DORI3.EQY")).constData()), 0);
    }
    FileError run() const
    {
        files::StagedFiles set(data.path());
        set.describe("the purchase of 1000 DORI saved");
        if (FileError e = set.stage(data.file("DORI3.EQY"), "new eqy"))
            return e;
        if (FileError e = set.stage(data.file("Bank3.b1"), "new bank"))
            return e;
        return set.commit();
    }
    files::CommitRecovery recover() const { return files::recoverCommit(data.path(), {}); }
    // Every entry of both folders, hidden ones too (a link as "-> " and its text), the share's
    // within its set-aside folders too.
    static QMap<QString, QByteArray> entries(const QString& folder)
    {
        QMap<QString, QByteArray> out;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo fi(path);
            if (fi.fileName() == FolderMarkName || (fi.isDir() && !fi.isSymLink()))
                continue;
            QFile file(path);
            out[QDir(folder).relativeFilePath(path)] =
                fi.isSymLink() ? "-> " + QFile::encodeName(fi.symLinkTarget()) : (file.open(QIODevice::ReadOnly), file.readAll());
        }
        return out;
    }
    QMap<QString, QByteArray> shareNow() const { return entries(share()); }
    QMap<QString, QByteArray> dataNow() const { return entries(data.path()); }
    // The equity file and the ledger: both old or both new.
    QByteArray state() const { return root.read("share/DORI3.EQY") + " | " + data.read("Bank3.b1"); }
};

const QByteArray AllOld = "old eqy | old bank";
const QByteArray AllNew = "new eqy | new bank";

// The share unplugged as `how` says, and plugged in again.
struct Away {
    const LinkedShare& f;
    QString how;
    QString away() const { return f.share() + "-unplugged"; }
    void unplug() const
    {
        ASSERT_TRUE(QDir().rename(f.share(), away()));
        if (how == "an empty mount point")
            ASSERT_TRUE(QDir().mkdir(f.share()));
    }
    void plugIn() const
    {
        if (how == "an empty mount point")
            ASSERT_TRUE(QDir().rmdir(f.share()));
        ASSERT_TRUE(QDir().rename(away(), f.share()));
    }
};

} // namespace

// A save through the user's link into a shared folder, stopped at any step, and starts while
// the share is away: once, the first called the journal unusable and set it aside with a plain
// OK, and the next, the share back, deleted the equity file's kept old content there, leaving
// the trade without its posting. Each start while it is away keeps the journal and every copy
// and waits for that folder; with it back the change is finished or undone whole.
TEST(CommitRecovery, AChangeBehindALinkIntoAFolderAwayAtAStartWaitsForItAndIsSettledWholeWhenItIsBack)
{
    for (const QString kind : {"absolute", "relative", "through a linked folder"})
        for (const QString how : {"not there", "an empty mount point"})
            for (int n = 1;; ++n) {
                SCOPED_TRACE((kind + ", " + how + QStringLiteral(", stopped before step %1").arg(n)).toStdString());
                LinkedShare f(kind);
                const Away share{f, how};
                if (!diesAt("", n, [&f] { (void)f.run(); })) {
                    EXPECT_EQ(f.state(), AllNew);
                    EXPECT_GT(n, 10);
                    break;
                }
                const auto data = f.dataNow();
                const auto shared = f.shareNow();
                const bool journal = data.contains(files::CommitJournalName);
                share.unplug();
                for (int start = 0; start < 2; ++start) {
                    const files::CommitRecovery r = f.recover();
                    if (!journal) {
                        EXPECT_EQ(r.outcome, Outcome::Nothing);
                        break;
                    }
                    EXPECT_EQ(r.outcome, Outcome::Failed) << r.problems.join('\n').toStdString();
                    EXPECT_EQ(r.unreachable, QStringList{f.share()});
                    EXPECT_EQ(r.change, "the purchase of 1000 DORI saved");
                    EXPECT_EQ(f.dataNow(), data);  // the journal, every copy and the link
                    EXPECT_EQ(LinkedShare::entries(share.away()), shared);
                }
                share.plugIn();
                const files::CommitRecovery r = f.recover();
                EXPECT_NE(r.outcome, Outcome::Failed) << r.problems.join('\n').toStdString();
                EXPECT_TRUE(f.state() == AllOld || f.state() == AllNew) << f.state().toStdString();
                EXPECT_EQ(f.shareNow(), (QMap<QString, QByteArray>{{"DORI3.EQY", f.root.read("share/DORI3.EQY")}}));
                EXPECT_EQ(f.dataNow().keys(), QStringList({"Bank3.b1", "DORI3.EQY"}));
                EXPECT_EQ(f.recover().outcome, Outcome::Nothing);
            }
}

// The link named elsewhere since the stop (the share moved, the link made again to a copy): the
// start cannot tell the file the change was writing for the user's, so it waits, naming it; the
// link put back, Retry finishes the change. Set aside instead, every copy of it is kept, in the
// share too, by this start and every later one.
TEST(CommitRecovery, AChangeWhoseLinkNamesElsewhereNowWaitsAndASetAsideKeepsEveryCopy)
{
    for (const bool setAside : {false, true}) {
        SCOPED_TRACE(setAside ? "set aside" : "the link put back");
        LinkedShare f;
        ASSERT_TRUE(diesAt("rename", 2, [&f] { (void)f.run(); }));  // the equity file replaced, the ledger not yet
        const QString link = f.data.file("DORI3.EQY");
        f.root.write("copy.eqy", "a copy of the user's");
        ASSERT_TRUE(QFile::remove(link));
        ASSERT_TRUE(QFile::link(f.root.file("copy.eqy"), link));
        const auto data = f.dataNow();
        const auto shared = f.shareNow();
        files::CommitRecovery r = f.recover();
        EXPECT_EQ(r.outcome, Outcome::Failed);
        EXPECT_TRUE(r.problems.join('\n').contains("No link in the program's folders names " + f.share() + "/DORI3.EQY now"))
            << r.problems.join('\n').toStdString();
        EXPECT_EQ(r.newFiles, QStringList{f.share() + "/DORI3.EQY"});
        EXPECT_EQ(r.oldFiles, QStringList{f.data.file("Bank3.b1")});
        EXPECT_EQ(f.dataNow(), data);
        EXPECT_EQ(f.shareNow(), shared);
        EXPECT_EQ(f.root.read("copy.eqy"), "a copy of the user's");
        if (!setAside) {
            ASSERT_TRUE(QFile::remove(link));
            ASSERT_TRUE(QFile::link(f.root.file("share/DORI3.EQY"), link));
            EXPECT_EQ(f.recover().outcome, Outcome::Completed);
            EXPECT_EQ(f.state(), AllNew);
            EXPECT_EQ(f.shareNow().keys(), QStringList{"DORI3.EQY"});
            continue;
        }
        r = files::setAsideCommit(f.data.path(), {});
        EXPECT_EQ(r.outcome, Outcome::SetAside) << r.problems.join('\n').toStdString();
        EXPECT_EQ(f.state(), "new eqy | old bank");  // as they are, told
        ASSERT_TRUE(QFile::remove(link));
        ASSERT_TRUE(QFile::link(f.root.file("share/DORI3.EQY"), link));
        for (int start = 0; start < 2; ++start) {
            EXPECT_EQ(f.recover().outcome, Outcome::Nothing);
            QMap<QString, QByteArray> kept;
            for (auto [name, bytes] : f.shareNow().asKeyValueRange())
                if (name.startsWith("vemo-kept-"))
                    kept[name.section('/', 1).section('-', 0, 0)] = bytes;
            EXPECT_EQ(kept.value("DORI3.EQY.before"), "old eqy");  // the old content, kept
        }
    }
}

// A start of an earlier version set the change aside as unusable while the share was away,
// knowing nothing of the copies there, and the next start, the share back, deleted the equity
// file's kept old content. A change set aside is neither finished nor undone: no start deletes
// a copy of it, wherever it is found.
TEST(CommitRecovery, NoStartDeletesACopyOfAChangeAnEarlierVersionSetAside)
{
    LinkedShare f;
    ASSERT_TRUE(diesAt("rename", 2, [&f] { (void)f.run(); }));
    const QString kept = f.data.file("vemo-kept-20260101-120000");
    ASSERT_TRUE(QDir().mkdir(kept));
    ASSERT_TRUE(QFile::rename(f.data.file(files::CommitJournalName), kept + "/commit.journal"));
    const auto shared = f.shareNow();
    ASSERT_EQ(shared.size(), 3);  // the file, its kept old content and the change's mark
    EXPECT_EQ(f.recover().outcome, Outcome::Nothing);
    EXPECT_EQ(f.shareNow(), shared);
}

// Set Aside chosen at the wait, the share away (its link as it was, or named elsewhere since):
// the files stay as they are, and the copies in the share, which the start could not reach, are
// kept by every later start once the share is back.
TEST(CommitRecovery, SetAsideWhileTheShareIsAwayKeepsItsCopiesForWhenItIsBack)
{
    for (const bool elsewhere : {false, true}) {
        SCOPED_TRACE(elsewhere ? "the link named elsewhere" : "the link as it was");
        LinkedShare f;
        ASSERT_TRUE(diesAt("rename", 2, [&f] { (void)f.run(); }));
        const Away share{f, "not there"};
        share.unplug();
        if (elsewhere) {
            f.root.write("copy.eqy", "a copy of the user's");
            ASSERT_TRUE(QFile::remove(f.data.file("DORI3.EQY")));
            ASSERT_TRUE(QFile::link(f.root.file("copy.eqy"), f.data.file("DORI3.EQY")));
        }
        files::CommitRecovery r = f.recover();
        EXPECT_EQ(r.outcome, Outcome::Failed);
        EXPECT_EQ(r.unreachable, QStringList{f.share()});
        r = files::setAsideCommit(f.data.path(), {});
        EXPECT_EQ(r.outcome, Outcome::SetAside) << r.problems.join('\n').toStdString();
        EXPECT_EQ(r.leftInPlace.size(), 2);  // the equity file's kept old content and staged copy, as the journal names them
        const auto shared = LinkedShare::entries(share.away());
        EXPECT_EQ(shared.size(), 3);  // the file, its kept old content and the change's mark
        share.plugIn();
        for (int start = 0; start < 2; ++start) {
            EXPECT_EQ(f.recover().outcome, Outcome::Nothing);
            EXPECT_EQ(f.shareNow(), shared);
        }
        EXPECT_EQ(f.state(), "new eqy | old bank");
    }
}

// ---- a change set aside while its linked share was away, the share back ----

namespace {

// The purchase of LinkedShare stopped before its step number `at` named `step` (any step when
// empty), the share away at the
// start, the change set aside there, and the share plugged in again: false when the stop left
// nothing for a start (no journal).
bool setAsideWhileAway(const LinkedShare& f, const char* step, int at, bool* stopped = nullptr)
{
    const bool died = diesAt(step, at, [&f] { (void)f.run(); });
    if (stopped)
        *stopped = died;
    if (!died || !QFileInfo::exists(f.data.file(files::CommitJournalName)))
        return false;
    const Away share{f, "not there"};
    share.unplug();
    EXPECT_EQ(f.recover().outcome, Outcome::Failed);
    const files::CommitRecovery r = files::setAsideCommit(f.data.path(), {});
    EXPECT_EQ(r.outcome, Outcome::SetAside) << r.problems.join('\n').toStdString();
    EXPECT_TRUE(files::reviewSetAsides(f.data.path(), {}).empty());  // nothing looked at while it is away
    share.plugIn();
    return true;
}

// What a start finds of the change: one review, its files as they stand.
files::SetAsideReview reviewed(const LinkedShare& f)
{
    const std::vector<files::SetAsideReview> reviews = files::reviewSetAsides(f.data.path(), {});
    EXPECT_EQ(reviews.size(), 1u);
    return reviews.empty() ? files::SetAsideReview{} : reviews.front();
}

// Nothing of the change is left: the two files, the link, and no copy, mark, list or folder of it.
void nothingLeftOf(const LinkedShare& f)
{
    EXPECT_EQ(f.shareNow().keys(), QStringList{"DORI3.EQY"});
    EXPECT_EQ(f.dataNow().keys(), QStringList({"Bank3.b1", "DORI3.EQY"}));
    EXPECT_TRUE(QDir(f.data.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QDir(f.share()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_TRUE(files::reviewSetAsides(f.data.path(), {}).empty());
    EXPECT_EQ(f.recover().outcome, Outcome::Nothing);
    EXPECT_TRUE(QFileInfo(f.data.file("DORI3.EQY")).isSymLink());
}

const files::SettleWay Ways[] = {files::SettleWay::Finish, files::SettleWay::Undo};
const char* wayName(files::SettleWay w) { return w == files::SettleWay::Finish ? "finish" : "undo"; }

} // namespace

// Set Aside at the wait for the share, chosen while it was away, left the trade without its
// posting for good: no start looked at the change again, and its copies were never offered. A
// start that reaches every file again says which hold the new content and which the old, and
// Finish or Undo makes them all new or all old from the kept copies, whatever step the save was
// stopped at; nothing of the change is left after.
TEST(CommitRecovery, AChangeSetAsideWhileItsShareWasAwayIsMadeWholeByChoiceOnceItIsBack)
{
    for (const files::SettleWay way : Ways)
        for (int n = 1;; ++n) {
            SCOPED_TRACE(QStringLiteral("%1, the save stopped before step %2").arg(wayName(way)).arg(n).toStdString());
            LinkedShare f;
            bool stopped = false;
            if (!setAsideWhileAway(f, "", n, &stopped)) {
                if (stopped)
                    continue;
                EXPECT_GT(n, 10);
                break;
            }
            const files::SetAsideReview rv = reviewed(f);
            EXPECT_EQ(rv.state.change, "the purchase of 1000 DORI saved");
            // Every file new: the change was complete (its old contents possibly gone already), and
            // Finish only clears what is left of it.
            EXPECT_EQ(rv.whole, f.state() == AllNew);
            EXPECT_TRUE(rv.canFinish) << rv.state.problems.join('\n').toStdString();
            EXPECT_TRUE(rv.canUndo || rv.whole) << rv.state.problems.join('\n').toStdString();
            EXPECT_TRUE(rv.state.changed.isEmpty());
            // Which hold the new content and which the old, as they do.
            const QString eqy = f.share() + "/DORI3.EQY";
            const QString bank = f.data.file("Bank3.b1");
            EXPECT_EQ(rv.state.newFiles.contains(eqy), f.root.read("share/DORI3.EQY") == "new eqy");
            EXPECT_EQ(rv.state.oldFiles.contains(eqy), f.root.read("share/DORI3.EQY") == "old eqy");
            EXPECT_EQ(rv.state.newFiles.contains(bank), f.data.read("Bank3.b1") == "new bank");
            EXPECT_EQ(rv.state.oldFiles.contains(bank), f.data.read("Bank3.b1") == "old bank");
            // Looked at again, nothing changes: the same review.
            EXPECT_EQ(reviewed(f).state.newFiles, rv.state.newFiles);
            const files::SettleWay taken = rv.whole ? files::SettleWay::Finish : way;
            const files::CommitRecovery r = files::settleSetAside(f.data.path(), {}, rv.kept, taken);
            EXPECT_EQ(r.outcome, taken == files::SettleWay::Finish ? Outcome::Completed : Outcome::Undone)
                << r.problems.join('\n').toStdString();
            EXPECT_FALSE(r.journalLeft);
            EXPECT_EQ(f.state(), taken == files::SettleWay::Finish ? AllNew : AllOld);
            nothingLeftOf(f);
        }
}

// The making whole stopped at every step where it writes, or failed there: every file's old and
// new content is kept till it is whole, so the next start offers both ways again (or, once it is
// whole, only clears what is left), and either way then leads to all new or all old.
TEST(CommitRecovery, AStopOrAFaultAtAnyStepOfMakingASetAsideWholeLosesNothing)
{
    for (const files::SettleWay way : Ways)
        for (const bool fault : {false, true})
            for (int m = 1;; ++m) {
                SCOPED_TRACE(QStringLiteral("%1, %2 at step %3").arg(wayName(way), fault ? "a fault" : "a stop").arg(m).toStdString());
                LinkedShare f;
                // The save stopped with the equity file new and the ledger old.
                ASSERT_TRUE(setAsideWhileAway(f, "rename", 2));
                const QString kept = reviewed(f).kept;
                bool hit = false;
                if (fault) {
                    const IoSteps failing(m, EIO);
                    (void)files::settleSetAside(f.data.path(), {}, kept, way);
                    hit = IoSteps::steps.size() >= m;
                } else {
                    hit = diesAt("", m, [&] { (void)files::settleSetAside(f.data.path(), {}, kept, way); });
                }
                if (!hit) {
                    EXPECT_GT(m, 6);
                    EXPECT_EQ(f.state(), way == files::SettleWay::Finish ? AllNew : AllOld);
                    nothingLeftOf(f);
                    break;
                }
                // The next start: both ways still open, or whole already and only cleared.
                const std::vector<files::SetAsideReview> reviews = files::reviewSetAsides(f.data.path(), {});
                if (reviews.empty()) {
                    EXPECT_EQ(f.state(), way == files::SettleWay::Finish ? AllNew : AllOld);
                    nothingLeftOf(f);
                    continue;
                }
                ASSERT_EQ(reviews.size(), 1u);
                EXPECT_TRUE(reviews[0].canFinish && reviews[0].canUndo) << reviews[0].state.problems.join('\n').toStdString();
                EXPECT_TRUE(reviews[0].state.changed.isEmpty());
                // Taken the other way now: nothing the first way did stands in its way.
                const files::SettleWay other = way == files::SettleWay::Finish ? files::SettleWay::Undo : files::SettleWay::Finish;
                const files::CommitRecovery r = files::settleSetAside(f.data.path(), {}, kept, other);
                EXPECT_NE(r.outcome, Outcome::Failed) << r.problems.join('\n').toStdString();
                EXPECT_EQ(f.state(), other == files::SettleWay::Finish ? AllNew : AllOld);
                nothingLeftOf(f);
            }
}

// A kept copy that could not be read was called "No whole copy ... is kept", and Undo then removed
// it with the rest. While a file or copy of the change cannot be read, neither way is offered or
// taken, every copy stays, and a later start that reads them all offers both again.
TEST(CommitRecovery, ASetAsideWhoseCopyCannotBeReadIsNeitherJudgedNorSettled)
{
    LinkedShare f;
    ASSERT_TRUE(setAsideWhileAway(f, "rename", 2));  // the equity file new, the ledger old
    const files::SetAsideReview whole = reviewed(f);
    ASSERT_TRUE(whole.canFinish && whole.canUndo);
    // The ledger's new content, kept in the set-aside's folder beside it.
    const QStringList copies = QDir(f.data.file(whole.kept)).entryList({"*Bank3.b1*"}, QDir::Files | QDir::Hidden);
    ASSERT_FALSE(copies.isEmpty());
    const auto data = f.dataNow();
    const auto shared = f.shareNow();
    for (const QString& copy : copies) {
        SCOPED_TRACE(copy.toStdString());
        {
            const vemo::testing::ReadCut cut(QFile::encodeName(copy).constData(), 3);
            const files::SetAsideReview rv = reviewed(f);
            EXPECT_FALSE(rv.canFinish || rv.canUndo);
            ASSERT_EQ(rv.unread.size(), 1);
            EXPECT_TRUE(rv.unread[0].contains(copy + " cannot be read now (")) << rv.unread[0].toStdString();
            EXPECT_TRUE(rv.state.changed.isEmpty());
            for (const files::SettleWay way : {files::SettleWay::Finish, files::SettleWay::Undo, files::SettleWay::Leave})
                EXPECT_EQ(files::settleSetAside(f.data.path(), {}, rv.kept, way).outcome, Outcome::Failed);
        }
        EXPECT_EQ(f.dataNow(), data);
        EXPECT_EQ(f.shareNow(), shared);
    }
    const files::SetAsideReview again = reviewed(f);
    EXPECT_TRUE(again.canFinish && again.canUndo);
    EXPECT_EQ(files::settleSetAside(f.data.path(), {}, again.kept, files::SettleWay::Undo).outcome, Outcome::Undone);
    EXPECT_EQ(f.state(), AllOld);
}

// After Set Aside the user went on: a posting saved to the ledger since. The change can be made
// whole from its copies neither way without losing it: the start says so, changes no file, keeps
// every copy, and does not tell it again.
TEST(CommitRecovery, ASetAsideWhoseFileWasChangedSinceIsToldOnceAndTouchesNothing)
{
    LinkedShare f;
    ASSERT_TRUE(setAsideWhileAway(f, "rename", 2));
    f.data.write("Bank3.b1", "old bank + a later posting");
    const auto data = f.dataNow();
    const auto shared = f.shareNow();
    const files::SetAsideReview rv = reviewed(f);
    EXPECT_FALSE(rv.canFinish || rv.canUndo);
    EXPECT_EQ(rv.state.changed, QStringList{f.data.file("Bank3.b1")});
    EXPECT_EQ(rv.state.newFiles, QStringList{f.share() + "/DORI3.EQY"});
    for (const files::SettleWay way : Ways)
        EXPECT_EQ(files::settleSetAside(f.data.path(), {}, rv.kept, way).outcome, Outcome::Failed);
    EXPECT_EQ(f.dataNow(), data);
    EXPECT_EQ(f.shareNow(), shared);
    EXPECT_EQ(files::settleSetAside(f.data.path(), {}, rv.kept, files::SettleWay::Leave).outcome, Outcome::SetAside);
    EXPECT_TRUE(files::reviewSetAsides(f.data.path(), {}).empty());
    EXPECT_EQ(f.shareNow(), shared);  // every copy kept, by every later start too
    EXPECT_EQ(f.recover().outcome, Outcome::Nothing);
    EXPECT_EQ(f.shareNow(), shared);
    EXPECT_EQ(f.state(), "new eqy | old bank + a later posting");
}

// Undo stopped between the equity file's new content kept by a second name and the rename of its
// old content over it: the next start makes the kept name a copy of its own, so a trade then
// written into the file in place (through the user's link) leaves the kept new content as it was.
TEST(CommitRecovery, AKeptContentLeftASecondNameByAStopStaysAsItWasWhateverIsWrittenInPlace)
{
    LinkedShare f;
    ASSERT_TRUE(setAsideWhileAway(f, "rename", 2));
    const QString kept = reviewed(f).kept;
    ASSERT_TRUE(diesAt("rename", 1, [&] { (void)files::settleSetAside(f.data.path(), {}, kept, files::SettleWay::Undo); }));
    const QStringList copies = QDir(f.share() + "/" + kept).entryList({"DORI3.EQY.after-*"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const QString after = f.share() + "/" + kept + "/" + copies[0];
    struct stat a {}, live {};
    ASSERT_EQ(::stat(QFile::encodeName(after).constData(), &a), 0);
    ASSERT_EQ(::stat(QFile::encodeName(f.share() + "/DORI3.EQY").constData(), &live), 0);
    EXPECT_EQ(a.st_ino, live.st_ino);  // one storage, two names
    (void)files::reviewSetAsides(f.data.path(), {});  // the next start
    ASSERT_FALSE(files::append(f.data.file("DORI3.EQY"), " + a later trade"));
    QFile copy(after);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "new eqy");
    EXPECT_EQ(f.root.read("share/DORI3.EQY"), "new eqy + a later trade");
}
