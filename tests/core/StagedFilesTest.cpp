// Several files replaced together: nothing changes before the commit, and a failure at any
// step of staging or committing leaves every file as it was, with no work files behind.
#include "core/FileIO.h"
#include "support/IoFaults.h"
#include "support/TempDir.h"
#include <QDir>
#include <cstring>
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

TEST(CommitRecovery, WorkFilesOfACrashBeforeTheJournalAreRemovedAndTheOldFilesKept)
{
    TwoFolders f;
    // Staged and kept copies, as a crash before the journal leaves them.
    f.data.write(".a.dat.k2j9.tmp", "new a");
    f.data.write(".B.DAT.zz01.old", "old b");
    f.values.write(".c.mv.1a.tmp", "new c");
    f.data.write(".profile", "not ours");
    f.data.write("notes.tmp", "not ours");
    const files::CommitRecovery r = f.recover();
    EXPECT_EQ(r.outcome, files::CommitRecovery::Outcome::Nothing);
    EXPECT_EQ(r.workFilesRemoved, 3);
    auto expected = OldTwo;
    expected[".profile"] = "not ours";
    expected["notes.tmp"] = "not ours";
    EXPECT_EQ(f.both(), expected);
}

// A journal that is torn, altered or names a file outside the program's folders is not
// followed: no file is touched, the user is told, and the next start does not ask again.
TEST(CommitRecovery, ATornOrForeignJournalIsNotFollowed)
{
    TwoFolders model;
    crashAtRename(model, 2);
    const QByteArray real = model.data.read(files::CommitJournalName);
    ASSERT_TRUE(real.startsWith("VEMO-COMMIT 1\n"));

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
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        TwoFolders f;
        crashAtRename(f, 2);
        f.data.write(files::CommitJournalName, text);
        auto before = f.both();
        before.remove(files::CommitJournalName);
        const files::CommitRecovery r = f.recover();
        EXPECT_EQ(r.outcome, files::CommitRecovery::Outcome::Damaged);
        EXPECT_FALSE(r.problems.isEmpty());
        EXPECT_EQ(f.both(), before);
        EXPECT_EQ(outside.read("victim"), "keep me");
    }
}
