// Several files replaced together: nothing changes before the commit, and a failure at any
// step of staging or committing leaves every file as it was, with no work files behind.
#include "core/FileIO.h"
#include "support/IoFaults.h"
#include "support/TempDir.h"
#include <QDir>
#include <cstring>
#include <zlib.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vemo;

namespace {

// Every entry of the folder, hidden ones too, with its bytes.
QMap<QString, QByteArray> contents(const TestFolder& t)
{
    QMap<QString, QByteArray> out;
    for (const QString& name : QDir(t.path()).entryList(QDir::Files | QDir::Hidden))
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
};

} // namespace

TEST(StagedFiles, CommitPutsEveryFileInPlaceAndLeavesNoWorkFiles)
{
    ThreeFiles f;
    ASSERT_FALSE(f.run());
    const QMap<QString, QByteArray> expected{{"a.dat", "new a"}, {"B.DAT", "new b"}, {"c.dat", "new c"}};
    EXPECT_EQ(contents(f.t), expected);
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
    TwoFolders()
    {
        data.write("a.dat", "old a");
        data.write("B.DAT", "old b");
        values.write("c.mv", "old c");
    }
    FileError run() const
    {
        files::StagedFiles set(data.path());
        for (auto [file, bytes] : {std::pair{data.file("a.dat"), "new a"}, {data.file("b.dat"), "new b"},
                                   {values.file("c.mv"), "new c"}})
            if (FileError e = set.stage(file, bytes))
                return e;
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
};

const QMap<QString, QByteArray> OldTwo{{"a.dat", "old a"}, {"B.DAT", "old b"}, {"values/c.mv", "old c"}};
const QMap<QString, QByteArray> NewTwo{{"a.dat", "new a"}, {"B.DAT", "new b"}, {"values/c.mv", "new c"}};

// The program dies, as by a kill, just before the commit's rename number `at`.
void crashAtRename(const TwoFolders& f, int at)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        static int left;
        left = at;
        files::faultHook = [](const char* step) {
            if (std::strcmp(step, "rename") == 0 && --left == 0)
                _exit(0);
            return 0;
        };
        (void)f.run();
        _exit(3);  // the crash never came
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "no crash at rename " << at;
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

TEST(CommitRecovery, AStagedCopyThatIsNotWholeUndoesTheChangeEvenWhereFilesWereReplaced)
{
    for (int at = 1; at <= 3; ++at) {
        SCOPED_TRACE(at);
        TwoFolders f;
        crashAtRename(f, at);
        // The copy of c.mv, renamed last, is still staged: cut it short.
        const QStringList staged = QDir(f.values.path()).entryList({".c.mv.*.tmp"}, QDir::Files | QDir::Hidden);
        ASSERT_EQ(staged.size(), 1);
        f.values.write(staged[0], "new");

        const files::CommitRecovery r = f.recover();
        EXPECT_EQ(r.outcome, files::CommitRecovery::Outcome::Undone);
        EXPECT_EQ(f.both(), OldTwo);
    }
}

TEST(CommitRecovery, WorkFilesOfACrashBeforeTheJournalAreRemovedAndTheUsersOwnFilesKept)
{
    TwoFolders f;
    // Staged and kept copies, as a crash before the journal leaves them.
    f.data.write(".a.dat.vemo-0123456789abcdef.tmp", "new a");
    f.data.write(".B.DAT.vemo-fedcba9876543210.old", "old b");
    f.values.write(".c.mv.vemo-00000000000000a1.tmp", "new c");
    // Files of the user's that only look like work files.
    const char* theirs[] = {".profile", "notes.tmp", ".notes.old", ".a.dat.k2j9.tmp", ".B.DAT.zz01.old",
                            ".a.dat.vemo-12.tmp", ".a.dat.vemo-0123456789ABCDEF.old", ".vemo-0123456789abcdef.tmp"};
    for (const char* name : theirs)
        f.data.write(name, "not ours");
    const files::CommitRecovery r = f.recover();
    EXPECT_EQ(r.outcome, files::CommitRecovery::Outcome::Nothing);
    EXPECT_EQ(r.workFilesRemoved, 3);
    auto expected = OldTwo;
    for (const char* name : theirs)
        expected[name] = "not ours";
    EXPECT_EQ(f.both(), expected);
}

namespace {

// The journal's text with its closing checksum made right again after an edit.
QByteArray resealed(QByteArray text)
{
    const qsizetype end = text.lastIndexOf("END ");
    QByteArray body = text.left(end);
    const uLong crc = crc32_z(crc32_z(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(body.constData()), size_t(body.size()));
    return body + "END " + QByteArray::number(quint32(crc), 16).rightJustified(8, '0') + '\n';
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
    TwoFolders model;
    crashAtRename(model, 2);
    const QByteArray real = model.data.read(files::CommitJournalName);
    ASSERT_TRUE(real.startsWith("VEMO-COMMIT 2\n"));

    TestFolder outside;
    outside.write("victim", "keep me");
    QByteArray escaping = real;
    escaping.replace(QFile::encodeName(model.values.path()).toPercentEncoding(),
                     QFile::encodeName(outside.path()).toPercentEncoding());
    const std::pair<const char*, QByteArray> cases[] = {
        {"torn", real.left(real.size() / 2)},
        {"garbage", QByteArray(300, '\xff')},
        {"altered", QByteArray(real).replace("a.dat", "x.dat")},
        {"outside", escaping},
        {"outside, its checksum right", resealed(escaping)},
        {"a name that climbs out, its checksum right", resealed(QByteArray(real).replace("\ta.dat\t", "\t..%2Fa.dat\t"))},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        TwoFolders f;
        crashAtRename(f, 2);
        f.data.write(files::CommitJournalName, text);
        const auto before = f.both();
        const files::CommitRecovery r = f.recover();
        EXPECT_EQ(r.outcome, files::CommitRecovery::Outcome::Damaged);
        EXPECT_FALSE(r.problems.isEmpty());
        EXPECT_EQ(outside.read("victim"), "keep me");
        // a.dat was replaced, b.dat and c.mv not: each file as the crash left it.
        EXPECT_EQ(f.data.read("a.dat"), "new a");
        EXPECT_EQ(f.data.read("B.DAT"), "old b");
        EXPECT_EQ(f.values.read("c.mv"), "old c");
        // Every staged and kept copy is set aside under the name of its file, with the journal.
        QMap<QString, QByteArray> kept = keptFiles(f.data);
        for (auto [name, bytes] : keptFiles(f.values).asKeyValueRange())
            kept[name] = bytes;
        QMap<QString, QByteArray> shape;
        for (auto [name, bytes] : kept.asKeyValueRange()) {
            const qsizetype dash = name.lastIndexOf('-');
            shape[dash > 0 ? name.left(dash) : name] = bytes;
        }
        const QMap<QString, QByteArray> expected{{"a.dat.before", "old a"}, {"B.DAT.before", "old b"},
                                                 {"B.DAT.after", "new b"},  {"c.mv.before", "old c"},
                                                 {"c.mv.after", "new c"},   {"commit.journal", text}};
        EXPECT_EQ(shape, expected);
        EXPECT_EQ(r.setAside.size(), 5);
        EXPECT_TRUE(r.setAside.join('\n').contains("the old content of " + f.data.file("a.dat"))) << r.setAside.join('\n').toStdString();
        EXPECT_EQ(before.size(), f.both().size() + 6);  // the journal and the five copies left the folders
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
    EXPECT_EQ(keptFiles(f.data).size() + keptFiles(f.values).size(), 6);
}

// A journal may name a file of the program's folders as the writers reach it: a data file
// that is a link into another folder, a folder whose stored name differs from the disk's in
// letter case.
TEST(CommitRecovery, AFileReachedThroughALinkOrAnotherLetterCaseIsRecovered)
{
    {
        SCOPED_TRACE("link");
        TwoFolders f;
        TestFolder elsewhere;
        elsewhere.write("real.dat", "old a");
        QFile::remove(f.data.file("a.dat"));
        ASSERT_TRUE(QFile::link(elsewhere.file("real.dat"), f.data.file("a.dat")));
        crashAtRename(f, 3);
        EXPECT_EQ(f.recover().outcome, files::CommitRecovery::Outcome::Completed);
        EXPECT_EQ(elsewhere.read("real.dat"), "new a");
        EXPECT_TRUE(QFileInfo(f.data.file("a.dat")).isSymLink());
        EXPECT_EQ(f.both(), NewTwo);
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
    const QString away = f.values.path() + "-away";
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

// A recovery whose renames fail (a read-only folder) keeps the journal and says which file is
// old and which new; the next start that can, finishes.
TEST(CommitRecovery, ARecoveryThatFailsIsKeptAndFinishedAtTheNextStart)
{
    for (const int failAt : {1, 2}) {
        SCOPED_TRACE(failAt);
        TwoFolders f;
        crashAtRename(f, 2);
        files::CommitRecovery r;
        {
            IoSteps fail(failAt, EACCES);
            r = f.recover();
        }
        EXPECT_EQ(r.outcome, files::CommitRecovery::Outcome::Failed);
        EXPECT_EQ(r.problems.size(), 1);
        EXPECT_TRUE(r.unreachable.isEmpty());
        EXPECT_EQ(r.newFiles.size() + r.oldFiles.size(), 3);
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
    int step = 0;
    {
        IoSteps record;
        ASSERT_FALSE(TwoFolders().run());
        const QStringList steps = IoSteps::steps;
        step = int(steps.indexOf("rename", steps.indexOf("rename") + 1)) + 1;  // the second rename
    }
    static int failRename;
    failRename = step;
    static int seen;
    seen = 0;
    files::faultHook = [](const char* s) {
        ++seen;
        if (seen == failRename)
            return ENOSPC;
        return std::strcmp(s, "put back") == 0 ? EIO : 0;
    };
    const FileError e = f.run();
    files::faultHook = nullptr;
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
