#include "shell/LogoWindow.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/ui/PortfolioWindows.h"
#include "print/ui/PrintWindows.h"
#include "shell/MainWindow.h"
#include "shell/ShellWindows.h"
#include "support/GridTyping.h"
#include "support/Keyboard.h"
#include "support/RecordFixtures.h"
#include "widgets/QtPrompter.h"
#include "widgets/SheetView.h"
#include "widgets/WindowRegistry.h"
#include <QMessageBox>
#include <QTest>
#include <memory>
#include "core/CommitJournal.h"
#include "core/CommitRecovery.h"
#include "core/WindowNames.h"
#include "portfolio/PortfolioRegister.h"
#include "shell/SingleInstance.h"
#include "shell/StartRecovery.h"
#include "core/FileIO.h"
#include "support/SettingsEnv.h"
#include "support/ShownWhole.h"
#include "support/Stops.h"
#include "support/StoppedShareSave.h"
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <QApplication>
#include <QTimer>
#include <QCoreApplication>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

using namespace vemo;

TEST(SingleInstanceTest, SecondCopyIsRefusedUntilTheFirstEnds)
{
    TestFolder data;
    using Lock = SingleInstance::Lock;
    {
        SingleInstance first;
        ASSERT_EQ(first.tryLock(data.path()), Lock::Held);
        EXPECT_EQ(first.tryLock(data.path()), Lock::Held);  // holding it already
        EXPECT_EQ(first.lockPath(), data.file("vemo.lock"));
        SingleInstance second;
        EXPECT_EQ(second.tryLock(data.path()), Lock::Running);
    }
    SingleInstance later;
    EXPECT_EQ(later.tryLock(data.path()), Lock::Held);
}

TEST(SingleInstanceTest, TheLockBelongsToTheDataFolderNotToTheRuntimeFolder)
{
    // Two copies with runtime folders of their own once both ran on the same data.
    using Lock = SingleInstance::Lock;
    TestFolder data, other, runA, runB;
    const QByteArray oldRun = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runA.path().toLocal8Bit());
    SingleInstance first;
    ASSERT_EQ(first.tryLock(data.path()), Lock::Held);
    qputenv("XDG_RUNTIME_DIR", runB.path().toLocal8Bit());
    SingleInstance second, elsewhere;
    EXPECT_EQ(second.tryLock(data.path()), Lock::Running);
    EXPECT_EQ(elsewhere.tryLock(other.path()), Lock::Held);  // its own data: no conflict
    qputenv("XDG_RUNTIME_DIR", oldRun);
}

TEST(SingleInstanceTest, AStaleLockOfAnEndedCopyIsTakenOver)
{
    TestFolder data;
    QProcess gone;
    gone.start("/bin/true");
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    QByteArray contents;
    {
        QLockFile mine(data.file("vemo.lock"));
        ASSERT_TRUE(mine.tryLock(0));
        contents = data.read("vemo.lock");
    }
    // The same lock, as a copy that has ended would have left it.
    contents = QByteArray::number(deadPid) + contents.mid(contents.indexOf('\n'));
    data.write("vemo.lock", contents);
    SingleInstance next;
    EXPECT_EQ(next.tryLock(data.path()), SingleInstance::Lock::Held);
}

TEST(SingleInstanceTest, SecondStartShowsTheMessageAndEnds)
{
    SettingsEnv env;
    const QString dataFolder = env.home() + "/vemowin/pfdata/";
    QDir().mkpath(dataFolder);
    SingleInstance first;
    ASSERT_EQ(first.tryLock(dataFolder), SingleInstance::Lock::Held);
    SingleInstance second;
    bool started = false;
    EXPECT_FALSE(RunStartup(env.app, second, {}, [&](bool) { started = true; }));
    EXPECT_EQ(env.prompter.messages(), QStringList({"You already have this application running."}));
    EXPECT_EQ(env.prompter.lastMessage()->title, "Vemo Portfolio Manager");
    EXPECT_FALSE(started);
}

TEST(SingleInstanceTest, ALockThatCannotBeMadeIsReportedWithItsFolderNotAsASecondCopy)
{
    // A full or unwritable folder once refused every start as a second copy.
    SettingsEnv env;
    const QString root = env.dir.path() + "/prog/";
    QDir().mkpath(root);
    env.dir.write("prog/pfdata", "a file where the data folder should be");
    env.writeIni(QStringLiteral("[VemoDisk]\nVemoDrv=/\n[VemoPaths]\nSystem=%1\nJUVData=%1pfdata/\n").arg(root));
    SingleInstance single;
    bool started = false;
    EXPECT_FALSE(RunStartup(env.app, single, {}, [&](bool) { started = true; }));
    ASSERT_EQ(env.prompter.messages().size(), 1);
    const QString text = env.prompter.messages().first();
    EXPECT_EQ(text, LockFailedText(root + "pfdata/"));
    EXPECT_TRUE(text.contains(root + "pfdata/"));
    EXPECT_FALSE(text.contains("already"));
    EXPECT_FALSE(started);
}

TEST(SingleInstanceTest, StartShowsTheSplashAndItsTimerHandsOverToTheMainWindow)
{
    SettingsEnv env;
    SingleInstance single;
    int withList = -1;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(RunStartup(env.app, single, {}, [&](bool list) { withList = list ? 1 : 0; }));
    LogoWindow* logo = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<LogoWindow*>(w); l && l->isVisible())
            logo = l;
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->objectName(), Win::Logo);
    EXPECT_TRUE(logo->Timer2->isActive());
    EXPECT_EQ(logo->Timer2->interval(), 3000);
    EXPECT_EQ(QFileInfo(QDir::currentPath() + "/").absoluteFilePath(),
              QFileInfo(env.app.settings.SysPath).absoluteFilePath());
    logo->Timer2_Timer();  // what the timer does when it fires
    EXPECT_EQ(withList, 1);
    EXPECT_FALSE(logo->isVisible());
    QDir::setCurrent(before);
}

namespace {

LogoWindow* shownLogo()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<LogoWindow*>(w); l && l->isVisible())
            return l;
    return nullptr;
}

} // namespace

// Two copies started from two folders once both ran on one data folder stored as a relative
// path: the lock was made relative to the starting folder, the data read relative to the
// program folder.
TEST(SingleInstanceTest, ARelativeDataFolderIsLockedWhereItsDataIsRead)
{
    SettingsEnv env;
    const QString root = env.dir.path() + "/prog/";
    env.settleFolders(root);
    env.writeIni(env.iniText().replace("JUVData=" + root + "pfdata/", "JUVData=pfdata"));
    TestFolder elsewhere;
    const QString before = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    SingleInstance single;
    EXPECT_TRUE(RunStartup(env.app, single, {}, [](bool) {}));
    QDir::setCurrent(before);
    EXPECT_EQ(env.app.settings.DataPath, root + "pfdata/");
    EXPECT_EQ(single.lockPath(), root + "pfdata/vemo.lock");
    SingleInstance second;
    EXPECT_EQ(second.tryLock(root + "pfdata/"), SingleInstance::Lock::Running);
    if (LogoWindow* logo = shownLogo())
        logo->Timer2_Timer();
    QDir::setCurrent(before);
}

// A crash between two renames of a change of several files: the next start completes it
// before the main window reads anything, says so once, and leaves no work file.
TEST(SingleInstanceTest, AStartAfterACrashInAChangeCompletesItFirstAndSaysSo)
{
    SettingsEnv env;
    const QString root = env.dir.path() + "/prog/";
    env.settleFolders(root);
    const QString data = root + "pfdata/";
    env.dir.write("prog/pfdata/DORI1.EQY", "old eqy");
    env.dir.write("prog/pfdata/DORI1.DIV", "old div");  // no file the change finds missing
    env.dir.write("prog/pfvals/05Jan04.mv", "old mv");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        files::faultHook = [](const char* step) {
            if (std::strcmp(step, "rename") == 0)
                _exit(0);  // killed before the first rename
            return 0;
        };
        files::StagedFiles set(data);
        (void)set.stage(data + "DORI1.EQY", "new eqy");
        (void)set.stage(data + "DORI1.DIV", "new div");
        (void)set.stage(root + "pfvals/05Jan04.mv", "new mv");
        (void)set.commit();
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(data + files::CommitJournalName));

    SingleInstance single;
    bool started = false;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(RunStartup(env.app, single, {}, [&](bool) {
        started = true;
        EXPECT_EQ(env.dir.read("prog/pfdata/DORI1.EQY"), "new eqy");
    }));
    QDir::setCurrent(before);
    ASSERT_EQ(env.prompter.messages().size(), 1);
    const PromptRecord& told = *env.prompter.lastMessage();
    EXPECT_TRUE(told.text.contains("has now been completed: 3 files changed")) << told.text.toStdString();
    EXPECT_TRUE(told.detail.contains("\n" + data + "DORI1.DIV")) << told.detail.toStdString();  // named with its folder
    EXPECT_EQ(env.dir.read("prog/pfdata/DORI1.DIV"), "new div");
    EXPECT_EQ(env.dir.read("prog/pfvals/05Jan04.mv"), "new mv");
    EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden),
              QStringList({files::FolderMarkName, "DORI1.DIV", "DORI1.EQY", "vemo.lock"}));
    EXPECT_EQ(QDir(root + "pfvals/").entryList(QDir::Files | QDir::Hidden), QStringList({"05Jan04.mv"}));
    EXPECT_EQ(shownLogo(), nullptr);  // after its message the main window comes at once
    EXPECT_TRUE(started);
}

namespace {

// On the first Retry-or-Cancel question, plugs the folder back in and answers Retry.
class PlugInAndRetry : public ScriptedPrompter {
public:
    QString away, folder;
    MsgAnswer message(const QString& text, const QString& title, MsgButtons buttons, MsgIcon icon) override
    {
        const MsgAnswer a = ScriptedPrompter::message(text, title, buttons, icon);
        if (buttons == MsgButtons::RetrySetAsideCancel && !away.isEmpty()) {
            QDir().rename(std::exchange(away, QString()), folder);
            return MsgAnswer::Retry;
        }
        return a;
    }
};

} // namespace

// A backup interrupted by a crash, and at the next start the backup disk is not plugged in:
// the start says which files are old and what it cannot reach and, on Cancel, stops before
// any data is read, the journal kept; a later start that reaches the folder finishes it.
TEST(SingleInstanceTest, AStartWhoseRecoveryCannotFinishStopsUntilItCan)
{
    SettingsEnv env;
    const QString root = env.dir.path() + "/prog/";
    env.settleFolders(root);
    const QString data = root + "pfdata/";
    const QString bak = root + "pfbak/";
    env.dir.write("prog/pfdata/DORI1.EQY", "eqy");
    env.dir.write("prog/pfbak/DORI1.EQY", "old backup");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        files::faultHook = [](const char* step) { return std::strcmp(step, "rename") == 0 ? (_exit(0), 0) : 0; };
        files::StagedFiles set(data);
        set.describe("the copy of the files of " + data + " to " + bak);
        (void)set.stage(bak + "DORI1.EQY", "eqy");
        (void)set.stage(bak + "DORI1.DIV", "div");
        (void)set.commit();
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const QString away = root + "pfbak-unplugged";
    ASSERT_TRUE(QDir().rename(bak, away));

    bool started = false;
    const QString before = QDir::currentPath();
    {
        env.prompter.answers = {MsgAnswer::Cancel};
        SingleInstance single;
        EXPECT_FALSE(RunStartup(env.app, single, {}, [&](bool) { started = true; }));
        QDir::setCurrent(before);
    }
    EXPECT_FALSE(started);
    ASSERT_EQ(env.prompter.shown.size(), 1);
    const PromptRecord& asked = env.prompter.shown.first();
    EXPECT_EQ(asked.buttons, MsgButtons::RetrySetAsideCancel);
    EXPECT_TRUE(asked.text.contains("(the copy of the files of " + data + " to " + bak + ")")) << asked.text.toStdString();
    EXPECT_TRUE(vemo::testing::WholeText(asked).contains("This folder cannot be reached: " + QDir::cleanPath(bak))) << asked.text.toStdString();
    EXPECT_TRUE(asked.detail.contains("These folders cannot be reached:\n" + QDir::cleanPath(bak)))
        << asked.detail.toStdString();
    EXPECT_TRUE(QFileInfo::exists(data + files::CommitJournalName));

    PlugInAndRetry prompter;
    prompter.away = away;
    prompter.folder = bak;
    env.app.prompter = &prompter;
    SingleInstance single;
    ASSERT_TRUE(RunStartup(env.app, single, {}, [&](bool) {
        started = true;
        EXPECT_EQ(env.dir.read("prog/pfbak/DORI1.DIV"), "div");
    }));
    QDir::setCurrent(before);
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_TRUE(prompter.messages()[1].contains("has now been completed")) << prompter.messages()[1].toStdString();
    EXPECT_EQ(env.dir.read("prog/pfbak/DORI1.EQY"), "eqy");
    EXPECT_FALSE(QFileInfo::exists(data + files::CommitJournalName));
    if (LogoWindow* logo = shownLogo())
        logo->Timer2_Timer();
    EXPECT_TRUE(started);
    env.app.prompter = &env.prompter;
}

namespace {

// One start of the program on `env`'s folders, on to the main window: whether it went on.
// `started` is told when the main window opens.
bool startOnce(SettingsEnv& env, const StartMain& started = [](bool) {})
{
    const QString before = QDir::currentPath();
    SingleInstance single;
    const bool ok = RunStartup(env.app, single, {}, started);
    QDir::setCurrent(before);
    if (LogoWindow* logo = shownLogo())
        logo->Timer2_Timer();
    QDir::setCurrent(before);
    return ok;
}

// Runs `work` in a child that is killed just before its rename number `at`.
void killedAtRename(int at, const std::function<void()>& work)
{
    ASSERT_TRUE(diesAt("rename", at, work)) << "not killed at rename " << at;
}

} // namespace

// A backup disk lost for good (the folder made again by the user, empty) once locked the user
// out for good, or was taken as "undone". Every start says the folder cannot be reached and
// stops on Cancel; Retry cannot help; Set Aside sets the change aside, says what stays mixed
// and goes on, and later starts say nothing more.
TEST(SingleInstanceTest, AStartWhoseBackupFolderIsGoneForGoodGoesOnOnlyWhenTheChangeIsSetAside)
{
    SettingsEnv env;
    const QString root = env.dir.path() + "/prog/";
    env.settleFolders(root);
    const QString data = root + "pfdata/";
    const QString bak = root + "pfbak/";
    env.dir.write("prog/pfdata/DORI1.EQY", "eqy");
    env.dir.write("prog/pfbak/DORI1.EQY", "old backup");
    killedAtRename(2, [&] {
        files::StagedFiles set(data);
        set.describe("the copy of the files of " + data + " to " + bak);
        (void)set.stage(bak + "DORI1.EQY", "eqy");
        (void)set.stage(bak + "DORI1.DIV", "div");
        (void)set.commit();
    });
    ASSERT_TRUE(env.dir.removeMade(bak));
    ASSERT_TRUE(QDir().mkpath(bak));
    bool started = false;
    auto start = [&] { return startOnce(env, [&](bool) { started = true; }); };

    env.prompter.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(start());
    EXPECT_FALSE(started);
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_EQ(env.prompter.shown[0].buttons, MsgButtons::RetrySetAsideCancel);
    // The folder is there, empty: said so, as the user sees it, not only as one out of reach.
    EXPECT_TRUE(vemo::testing::WholeText(env.prompter.shown[0])
                    .contains("This folder cannot be reached or holds nothing (a disk or share not mounted): " + QDir::cleanPath(bak)))
        << env.prompter.shown[0].text.toStdString();
    EXPECT_TRUE(env.prompter.shown[0].detail.contains("These folders cannot be reached or hold nothing:\n" + QDir::cleanPath(bak)))
        << env.prompter.shown[0].detail.toStdString();
    EXPECT_TRUE(QFileInfo::exists(data + files::CommitJournalName));

    env.prompter.clear();
    env.prompter.answers = {MsgAnswer::Retry, MsgAnswer::SetAside, MsgAnswer::Ok};
    EXPECT_TRUE(start());
    EXPECT_TRUE(started);
    ASSERT_EQ(env.prompter.shown.size(), 3);
    EXPECT_EQ(env.prompter.shown[1].buttons, MsgButtons::RetrySetAsideCancel);
    const PromptRecord& told = env.prompter.shown[2];
    EXPECT_EQ(told.buttons, MsgButtons::Ok);
    EXPECT_TRUE(told.text.contains("has been set aside")) << told.text.toStdString();
    EXPECT_TRUE(vemo::testing::WholeText(told).contains("What stays mixed: this folder cannot be reached or holds nothing (a disk or share not mounted): "
                                                                   + QDir::cleanPath(bak)))
        << told.text.toStdString();
    EXPECT_TRUE(told.detail.contains("left where they are, in folders that cannot be reached:\n" + bak + ".DORI1.EQY.vemo-"))
        << told.detail.toStdString();
    EXPECT_FALSE(QFileInfo::exists(data + files::CommitJournalName));
    const QStringList kept = QDir(data).entryList({"vemo-kept-*"}, QDir::Dirs);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(data + kept[0] + "/commit.journal"));

    env.prompter.clear();
    started = false;
    EXPECT_TRUE(start());
    EXPECT_TRUE(started);
    EXPECT_TRUE(env.prompter.shown.isEmpty());
}

// A backup of three files stopped after two were replaced, and the backup disk unplugged: the
// user sets the change aside. The disk comes back mounted elsewhere and the backup folder is set
// to the new place; once, the next start removed every copy there without a word, and the
// previous backup of those files existed nowhere. Later the disk is remounted read-only: the box
// says the folder could not be written, and Set Aside lets the user go on.
TEST(SingleInstanceTest, ABackupFolderThatComesBackElsewhereOrReadOnlyKeepsItsCopiesAndLocksNoOneOut)
{
    SettingsEnv env;
    const QString root = env.dir.path() + "/prog/";
    env.settleFolders(root);
    const QString data = root + "pfdata/";
    const QString bak = root + "pfbak/";
    const char* names[] = {"DORI1.EQY", "DORI1.DIV", "DORI1.OPT"};
    for (const char* n : names) {
        env.dir.write(QStringLiteral("prog/pfdata/%1").arg(n), QByteArray("new ") + n);
        env.dir.write(QStringLiteral("prog/pfbak/%1").arg(n), QByteArray("previous ") + n);
    }
    auto backUp = [&] {
        files::StagedFiles set(data);
        set.describe("the copy of the files of " + data + " to " + bak);
        for (const char* n : names)
            (void)set.stage(bak + n, QByteArray("new ") + n);
        (void)set.commit();
    };
    killedAtRename(3, backUp);
    const QString media = root + "media/";
    ASSERT_TRUE(QDir().rename(bak, media));
    auto start = [&] { return startOnce(env); };
    env.prompter.answers = {MsgAnswer::SetAside, MsgAnswer::Ok};
    ASSERT_TRUE(start());
    ASSERT_EQ(env.prompter.shown.size(), 2);
    const QString told = env.prompter.shown[1].text;
    EXPECT_TRUE(told.contains("its record is kept in a folder of its own in the data folder, vemo-kept-"))
        << told.toStdString();
    EXPECT_TRUE(told.contains("and the copies it had made are left where they are.")) << told.toStdString();
    EXPECT_FALSE(told.contains("are kept in a folder of their own beside them")) << told.toStdString();

    // Mounted elsewhere, the backup folder set to the new place: nothing said, nothing removed.
    env.writeIni(QStringLiteral("[VemoDisk]\nVemoDrv=/\n[VemoPaths]\nSystem=%1\nJUVData=%1pfdata/\n"
                                "JUVValues=%1pfvals/\nJUVBackUp=%1media/\nChtData=%1data/\n")
                     .arg(root));
    env.prompter.clear();
    ASSERT_TRUE(start());
    EXPECT_TRUE(env.prompter.shown.isEmpty());
    for (const char* n : names) {
        const QStringList old = QDir(media).entryList({QStringLiteral(".%1.vemo-*.old").arg(n)}, QDir::Files | QDir::Hidden);
        ASSERT_EQ(old.size(), 1) << n;
        EXPECT_EQ(env.dir.read("prog/media/" + old[0]), QByteArray("previous ") + n);
    }

    // A second backup stopped the same way, and the disk remounted read-only after errors.
    killedAtRename(3, [&] {
        files::StagedFiles set(data);
        for (const char* n : names)
            (void)set.stage(media + n, QByteArray("newer ") + n);
        (void)set.commit();
    });
    static int makeFolder;
    makeFolder = 0;
    files::faultHook = [](const char* step) {
        if (std::strcmp(step, "check folder") == 0)
            return EROFS;
        return std::strcmp(step, "make folder") == 0 && ++makeFolder == 1 ? EROFS : 0;  // the backup folder's
    };
    env.prompter.clear();
    env.prompter.answers = {MsgAnswer::Retry, MsgAnswer::SetAside, MsgAnswer::Ok};
    const bool started = start();
    files::faultHook = nullptr;
    ASSERT_TRUE(started);
    ASSERT_EQ(env.prompter.shown.size(), 3) << env.prompter.messages().join("\n---\n").toStdString();
    for (int i : {0, 1}) {
        EXPECT_EQ(env.prompter.shown[i].buttons, MsgButtons::RetrySetAsideCancel);
        EXPECT_TRUE(vemo::testing::WholeText(env.prompter.shown[i]).contains("this folder could not be written: " + QDir::cleanPath(media)))
            << env.prompter.shown[i].text.toStdString();
    }
    const PromptRecord& aside = env.prompter.shown[2];
    EXPECT_TRUE(aside.text.contains("has been set aside")) << aside.text.toStdString();
    EXPECT_TRUE(vemo::testing::WholeText(aside).contains("this folder could not be written: " + QDir::cleanPath(media))) << aside.text.toStdString();
    EXPECT_TRUE(aside.detail.contains("Copies left where they are, in folders that could not be written:"))
        << aside.detail.toStdString();
    EXPECT_FALSE(QFileInfo::exists(data + files::CommitJournalName));
    // Written again: a start offers to make the second backup whole (the first names a folder
    // that is no longer the backup folder, and is left alone); Later removes neither backup's copies.
    env.prompter.clear();
    ASSERT_TRUE(start());
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_EQ(env.prompter.shown[0].buttons, MsgButtons::FinishUndoLater);
    EXPECT_TRUE(env.prompter.shown[0].text.contains("2 files hold the new content; 1 file holds the old content"))
        << env.prompter.shown[0].text.toStdString();
    EXPECT_EQ(QDir(media).entryList({".*.old"}, QDir::Files | QDir::Hidden).size(), 6);
}

// A second installation whose backup folder is this one's once removed this one's pending
// copies at its start, locking this one out.
TEST(SingleInstanceTest, AStartLeavesTheChangeOfAnotherDataFolderSharingItsBackupFolderAlone)
{
    SettingsEnv env;
    const QString root = env.dir.path() + "/prog/";
    env.settleFolders(root);
    const QString bak = root + "pfbak/";
    env.dir.write("prog/pfbak/DORI1.EQY", "old backup");
    TestFolder otherData;
    killedAtRename(1, [&] {
        files::StagedFiles set(otherData.path());
        (void)set.stage(bak + "DORI1.EQY", "their backup");
        (void)set.commit();
    });
    const QStringList theirs = QDir(bak).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(theirs.size(), 4);  // the file, its staged and its kept copy, and its change's mark
    EXPECT_TRUE(startOnce(env));
    EXPECT_TRUE(env.prompter.shown.isEmpty());
    EXPECT_EQ(QDir(bak).entryList(QDir::Files | QDir::Hidden), theirs);
    EXPECT_EQ(files::recoverCommit(otherData.path(), {bak}).outcome, files::CommitRecovery::Outcome::Completed);
    EXPECT_EQ(env.dir.read("prog/pfbak/DORI1.EQY"), "their backup");
}

// A register save stopped after it had written PFHead.TMP, before that took the register's name,
// left the file for good. The start removes it: the register stays as it was.
TEST(SingleInstanceTest, AStartRemovesTheNewRegisterOfASaveStoppedBeforeItTookTheRegistersName)
{
    SettingsEnv env;
    const QString root = env.dir.path() + "/prog/";
    env.settleFolders(root);
    const QString data = root + "pfdata/";
    RegisterData reg = ReadRegister(data);
    reg.names[3] = "Growth";
    ASSERT_FALSE(WriteRegister(data, reg));
    const QByteArray before = env.dir.read("prog/pfdata/" + PFHeadFile);
    reg.names[3] = "Income";
    killedAtRename(3, [&] { (void)WriteRegister(data, reg); });  // PFHead.TMP, then PFHead.BAK, then the register
    ASSERT_TRUE(QFileInfo::exists(data + "PFHead.TMP"));
    EXPECT_TRUE(startOnce(env));
    EXPECT_TRUE(env.prompter.shown.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(data + "PFHead.TMP"));
    EXPECT_EQ(env.dir.read("prog/pfdata/" + PFHeadFile), before);
}

// Two data folders sharing one backup folder, each stopped in its backup: the start of the first
// said its backup had been undone while a file held the other's backup, and removed the kept
// copies of the backup before. It names the file in the three-way box, and Set Aside keeps them.
TEST(SingleInstanceTest, AStartMeetingABackupFileThatAnotherDataFolderWroteNamesItAndKeepsEveryCopy)
{
    SettingsEnv env;
    const QString root = env.dir.path() + "/prog/";
    env.settleFolders(root);
    const QString data = root + "pfdata/";
    const QString bak = root + "pfbak/";
    env.dir.write("prog/pfbak/DORI1.EQY", "backup before");
    env.dir.write("prog/pfbak/DORI1.DIV", "backup before");
    TestFolder otherData;
    auto backUp = [&](const QString& from, const QByteArray& whose) {
        files::StagedFiles set(from);
        for (const char* n : {"DORI1.EQY", "DORI1.DIV"})
            (void)set.stage(bak + n, whose);
        (void)set.commit();
    };
    killedAtRename(2, [&] { backUp(data, "ours"); });  // DORI1.EQY replaced
    killedAtRename(2, [&] { backUp(otherData.path(), "theirs"); });  // DORI1.EQY replaced again
    env.prompter.answers = {MsgAnswer::SetAside, MsgAnswer::Ok};
    EXPECT_TRUE(startOnce(env));
    ASSERT_EQ(env.prompter.shown.size(), 2);
    const PromptRecord& asked = env.prompter.shown[0];
    EXPECT_EQ(asked.buttons, MsgButtons::RetrySetAsideCancel);
    EXPECT_TRUE(vemo::testing::WholeText(asked).contains("this file holds neither its old content nor its new, having been changed since by "
                                    "something else, and is left as it is: " + bak + "DORI1.EQY"))
        << asked.text.toStdString();
    EXPECT_FALSE(asked.text.contains("has been undone")) << asked.text.toStdString();
    EXPECT_TRUE(env.prompter.shown[1].text.contains("has been set aside")) << env.prompter.shown[1].text.toStdString();
    EXPECT_EQ(env.dir.read("prog/pfbak/DORI1.EQY"), "theirs");
    const QStringList kept = QDir(bak).entryList({"vemo-kept-*"}, QDir::Dirs);
    ASSERT_EQ(kept.size(), 1);
    for (const char* n : {"DORI1.EQY", "DORI1.DIV"}) {
        const QStringList copy = QDir(bak + kept[0]).entryList({QStringLiteral("%1.before-*").arg(n)}, QDir::Files);
        ASSERT_EQ(copy.size(), 1) << n;
        EXPECT_EQ(env.dir.read("prog/pfbak/" + kept[0] + "/" + copy[0]), "backup before");
    }
}

// What a start tells is only what is true: a change whose undo failed was not stopped, a
// change found complete was neither stopped nor finished now, the counts agree with their
// words, and a box with only a folder to tell has no empty line.
TEST(StartRecoveryText, SaysOnlyWhatIsTrue)
{
    using Outcome = files::CommitRecovery::Outcome;
    auto recovery = [](Outcome o, bool undoFailed, QStringList newFiles, QStringList oldFiles, QStringList away) {
        files::CommitRecovery r;
        r.outcome = o;
        r.change = "the entry B ABC of 15/03/2024, 1000 units at 1.25 saved";
        r.undoFailed = undoFailed;
        r.files = {"/d/DORI1.EQY", "/d/Bank1.b2", "/d/DORI1.DIV"};
        r.newFiles = newFiles;
        r.oldFiles = oldFiles;
        r.unreachable = away;
        return r;
    };
    const struct {
        const char* what;
        files::CommitRecovery r;
        QStringList said, notSaid;
    } cases[] = {
        {"undone after a failed undo", recovery(Outcome::Undone, true, {}, {}, {}),
         {"(the entry B ABC of 15/03/2024, 1000 units at 1.25 saved) failed, and its files could not all be put back",
          "has been undone"},
         {"stopped"}},
        {"found complete", recovery(Outcome::AlreadyComplete, false, {}, {}, {}),
         {"was complete: every file holds its new content", "3 files changed"},
         {"stopped", "has now been completed"}},
        {"a folder only", recovery(Outcome::Failed, false, {}, {}, {"/media/bak"}),
         {"The program was stopped", "This folder cannot be reached: /media/bak."},
         {"\n\n", "hold the"}},
        {"a mix", recovery(Outcome::Failed, true, {"/d/DORI1.EQY"}, {"/d/Bank1.b2", "/d/DORI1.DIV"}, {}),
         {"1 file holds the new content; 2 files hold the old content.", "Set Aside",
          "Set Aside to go on with the files as they are, the change's record and copies kept in a folder of their "
          "own; or Cancel"},
         {"stopped", "\n\n", "left where they are"}},
        {"many failures", [&] {
             files::CommitRecovery r = recovery(Outcome::Failed, false, {"/d/DORI1.EQY"}, {}, {});
             r.problems = {"Permission denied: /d/Bank1.b2", "Permission denied: /d/DORI1.DIV", "Permission denied: /d/x"};
             return r;
         }(),
         {"\nPermission denied: /d/Bank1.b2\nand 2 more (3 in all, listed in the details)\n"},
         {"/d/DORI1.DIV", "/d/x"}},
        // A folder of 234 characters and a failure naming it are cut in the middle in the text,
        // so that the box keeps its buttons on the screen; the detail has them whole.
        {"long paths", [&] {
             const QString deep = "/media/backup/" + QString(200, 'x') + "/portfolio folder/vemo";
             files::CommitRecovery r = recovery(Outcome::Failed, false, {}, {}, {deep});
             r.problems = {"Permission denied: " + deep + "/DORI1.EQY"};
             return r;
         }(),
         {"This folder cannot be reached: /media/backup/xx", "vemo.", "/DORI1.EQY\n(in full in the details)"},
         {QString(200, 'x')}},
        // Every portfolio's files kept in a share by links: the first few links in the text, all
        // in the detail.
        {"many links into a folder away", [&] {
             files::CommitRecovery r = recovery(Outcome::Failed, false, {}, {"/d/Bank1.b2"}, {"/mnt/share"});
             for (int n = 1; n <= 200; ++n)
                 r.awayLinks << QStringLiteral("/d/DORI%1.EQY").arg(n);
             return r;
         }(),
         {"this folder cannot be reached: /mnt/share (where the links /d/DORI1.EQY, ",
          "and 195 more (200 in all, listed in the details) lead).\n"},
         {"/d/DORI6.EQY"}},
        // A change settled whose record could not be removed: nothing said cleared that is not.
        {"complete, its record left", [&] {
             files::CommitRecovery r = recovery(Outcome::AlreadyComplete, false, {}, {}, {});
             r.journalLeft = true;
             r.problems = {"Device I/O error (delete): /d/.vemo-commit.journal"};
             return r;
         }(),
         {"was complete", "Its record could not be cleared now", "\nDevice I/O error (delete): /d/.vemo-commit.journal"},
         {"has now been cleared", "stopped"}},
        {"undone, its record left", [&] {
             files::CommitRecovery r = recovery(Outcome::Undone, false, {}, {}, {});
             r.journalLeft = true;
             r.problems = {"Device I/O error (delete): /d/.vemo-commit.journal"};
             return r;
         }(),
         {"has been undone", "Its record could not be cleared now", "may tell of this change again"},
         {"has now been cleared"}},
        // A set-aside is told as one, with its folder, whether it ends or stops part-way.
        {"set aside", [&] {
             files::CommitRecovery r = recovery(Outcome::SetAside, false, {"/d/DORI1.EQY"}, {}, {});
             r.keptFolder = "vemo-kept-20240315-101500";
             return r;
         }(),
         {"has been set aside", "beside them, vemo-kept-20240315-101500."},
         {"stopped"}},
        // One file: not "a change of several files".
        {"one file found complete", [&] {
             files::CommitRecovery r = recovery(Outcome::AlreadyComplete, false, {}, {}, {});
             r.files = {"/d/DORI1.EQY"};
             r.journalLeft = true;
             r.problems = {"Device I/O error (delete): /d/.vemo-commit.journal"};
             return r;
         }(),
         {"A change of one file (the entry", "was complete: the file holds its new content", "1 file changed"},
         {"several files", "every file"}},
        // Every copy left where it was: not said to be kept beside the files.
        {"set aside, every copy left in place", [&] {
             files::CommitRecovery r = recovery(Outcome::SetAside, false, {"/d/DORI1.EQY"}, {}, {"/media/bak"});
             r.keptFolder = "vemo-kept-20240315-101500";
             r.leftInPlace = {"/media/bak/.DORI1.EQY.vemo-0123456789abcdef.old"};
             return r;
         }(),
         {"its record is kept in a folder of its own in the data folder, vemo-kept-20240315-101500, and the copies "
          "it had made are left where they are."},
         {"are kept in a folder of their own beside them"}},
        {"a folder that cannot be written", [&] {
             files::CommitRecovery r = recovery(Outcome::Failed, false, {"/d/DORI1.EQY"}, {}, {});
             r.unwritable = {"/media/bak"};
             return r;
         }(),
         {"1 file holds the new content; this folder could not be written: /media/bak.", "Set Aside",
          "kept in a folder of their own (those in folders that could not be written are left where they are); or "
          "Cancel"},
         {"cannot be reached"}},
        // Set Aside is offered as what it does: the copies of a folder not reached stay where they are.
        {"a folder not reached, offered Set Aside", recovery(Outcome::Failed, false, {"/d/DORI1.EQY"}, {}, {"/media/bak"}),
         {"kept in a folder of their own (those in folders that cannot be reached are left where they are); or "
          "Cancel"},
         {"could not be written"}},
        // A file changed since by someone else is named, and said to be left as it is.
        {"a file changed since", [&] {
             files::CommitRecovery r = recovery(Outcome::Failed, false, {"/d/DORI1.EQY"}, {"/d/Bank1.b2"}, {});
             r.changed = {"/d/DORI1.DIV"};
             return r;
         }(),
         {"neither finished nor undone",
          "1 file holds the new content; 1 file holds the old content; this file holds neither its old content nor its "
          "new, having been changed since by something else, and is left as it is: /d/DORI1.DIV.",
          "Set Aside"},
         {"has been undone", "has now been completed"}},
        // A file the change removes, gone, is told as gone, not as holding anything.
        {"a file removed", [&] {
             files::CommitRecovery r = recovery(Outcome::Failed, false, {"/d/DORI1.EQY"}, {}, {"/media/bak"});
             r.removedFiles = {"/d/DORI1.ADJ"};
             return r;
         }(),
         {"1 file holds the new content; 1 file that the change removes is gone; this folder cannot be reached"},
         {"2 files"}},
        {"many files changed since, set aside", [&] {
             files::CommitRecovery r = recovery(Outcome::SetAside, false, {}, {}, {});
             r.keptFolder = "vemo-kept-20240315-101500";
             for (int n = 1; n <= 9; ++n)
                 r.changed << QStringLiteral("/bak/DORI%1.EQY").arg(n);
             return r;
         }(),
         {"has been set aside", "What stays mixed: these files hold neither their old content nor their new",
          "/bak/DORI5.EQY and 4 more (9 in all, listed in the details)."},
         {"/bak/DORI6.EQY", "has been undone", "has now been completed"}},
        // A file to go whose kept name is gone: the undo that cannot put it back is no undo, and
        // a set-aside says its old content could not be kept; one gone before its turn is told.
        {"a removed file's old content lost", [&] {
             files::CommitRecovery r = recovery(Outcome::Failed, false, {"/d/DORI1.EQY"}, {}, {});
             r.removedFiles = r.lostOld = {"/d/DORI7.OPT"};
             r.problems = {"The old content of /d/DORI7.OPT is lost"};
             return r;
         }(),
         {"neither finished nor undone", "\nThe old content of /d/DORI7.OPT is lost\n",
          "1 file that the change removes is gone"},
         {"has been undone"}},
        {"set aside, a removed file's old content lost", [&] {
             files::CommitRecovery r = recovery(Outcome::SetAside, false, {"/d/DORI1.EQY"}, {}, {});
             r.keptFolder = "vemo-kept-20240315-101500";
             r.removedFiles = r.lostOld = {"/d/DORI7.OPT"};
             return r;
         }(),
         {"has been set aside", "\nThe old content of this file, which the change had kept, is gone, its copy removed "
                                "since, and could not be kept: /d/DORI7.OPT."},
         {"has been undone"}},
        {"undone, a file to go gone before its turn", [&] {
             files::CommitRecovery r = recovery(Outcome::Undone, false, {}, {}, {});
             r.problems = {"/d/DORI7.OPT, which the change removes, was gone before the change reached it, so it could "
                           "not be put back"};
             return r;
         }(),
         {"has been undone", "\n/d/DORI7.OPT, which the change removes, was gone before the change reached it"},
         {"lost"}},
        {"a set-aside stopped part-way", [&] {
             files::CommitRecovery r = recovery(Outcome::Failed, false, {"/d/DORI1.EQY"}, {}, {});
             r.keptFolder = "vemo-kept-20240315-101500";
             r.problems = {"Device I/O error (set aside): /d/.DORI1.DIV.vemo-0123456789abcdef.tmp"};
             return r;
         }(),
         {"is being set aside, as chosen", "could be moved into vemo-kept-20240315-101500 beside them"},
         {"stopped", "neither finished nor undone"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RecoveryMessage m = StartRecoveryText(c.r);
        for (const QString& said : c.said)
            EXPECT_TRUE(m.text.contains(said)) << said.toStdString() << "\n" << m.text.toStdString();
        for (const QString& notSaid : c.notSaid)
            EXPECT_FALSE(m.text.contains(notSaid)) << notSaid.toStdString() << "\n" << m.text.toStdString();
        for (const QString& away : c.r.unreachable + c.r.changed + c.r.removedFiles + c.r.lostOld + c.r.awayLinks)
            EXPECT_TRUE(m.detail.contains(away)) << away.toStdString();
        if (c.r.problems.size() > 1 || m.text.size() < c.r.problems.value(0).size())
            EXPECT_TRUE(m.detail.contains(c.r.problems.last()));
        // The detail lists what could not be done only where the text does not hold it whole.
        const bool allInText = c.r.problems.size() == 1 && m.text.contains(c.r.problems[0]);
        EXPECT_EQ(m.detail.contains("What could not be done:"), !c.r.problems.isEmpty() && !allInText);
    }
}

// A file-size limit once killed the program in the middle of an append, leaving a torn record.
TEST(SingleInstanceTest, AWritePastTheFileSizeLimitIsAnErrorAndLeavesTheFileWhole)
{
    TestFolder t;
    t.write("DORI1.EQY", QByteArray(192, 'a'));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        IgnoreFileSizeSignal();
        rlimit l{};
        getrlimit(RLIMIT_FSIZE, &l);
        l.rlim_cur = 300;
        setrlimit(RLIMIT_FSIZE, &l);
        const FileError e = files::append(t.file("DORI1.EQY"), QByteArray(192, 'b'));
        _exit(e.number == FileErr::DiskFull && files::size(t.file("DORI1.EQY")) == 192 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(t.read("DORI1.EQY"), QByteArray(192, 'a'));
}

namespace {

// Program folders whose register holds the portfolio "Growth", started as the program starts:
// the main window serving the windows, the portfolio list open when the program folder is known.
struct StartWithList {
    SettingsEnv env;
    const QString root = env.dir.path() + "/prog/";
    const QString data = root + "pfdata/";
    const QString before = QDir::currentPath();
    WindowRegistry registry;
    SingleInstance single;
    std::unique_ptr<Main> main;

    StartWithList()
    {
        env.settleFolders(root);
        std::vector<PFHeadRecord> reg(99);
        reg[0].PortName = QStringLiteral("Growth");
        reg[0].EqyFileName = portfolioFileName(1, "EQY");
        reg[0].DivFileName = portfolioFileName(1, "DIV");
        vemo::testing::writeRecords(data + "PFHEAD.JUV", reg);
        env.app.shell = nullptr;
        registerShellWindows(registry);
        registerPrintWindows(registry);
        registerPortfolioWindows(registry);
    }
    // A change of DORI1.EQY stopped before its first rename, for the start to finish.
    void leaveUnfinishedChange() const
    {
        killedAtRename(1, [&] {
            files::StagedFiles set(data);
            (void)set.stage(data + "DORI1.EQY", "");
            (void)set.commit();
        });
    }
    // The start; `prompter`, when given, goes with the main window as the program's does.
    bool start(QtPrompter* prompter = nullptr)
    {
        const bool ok = RunStartup(env.app, single, {}, [this, prompter](bool withList) {
            main = std::make_unique<Main>(env.app, registry);
            if (prompter)
                prompter->setParent(main.get());
            main->show();
            if (withList)
                main->openWindow(Win::PFSel);
        });
        QDir::setCurrent(before);
        return ok;
    }
};

} // namespace

// A message at the start before the portfolio list (a change the previous run left unfinished,
// completed now; a damaged register found as the list loads) is answered by Enter, and the
// next Enter at the list selects the highlighted portfolio. The register's message stood over
// the splash, which took the keyboard away with it as it closed: the Enter went to no window.
TEST(SingleInstanceTest, TheFirstEnterAtTheListSelectsAfterAMessageAtTheStart)
{
    enum class Told { Recovery, DamagedRegister };
    for (const Told told : {Told::Recovery, Told::DamagedRegister}) {
        SCOPED_TRACE(int(told));
        StartWithList s;
        if (told == Told::DamagedRegister)
            s.env.dir.write("prog/pfdata/PFHEAD.JUV", s.env.dir.read("prog/pfdata/PFHEAD.JUV") + "x");
        else
            s.leaveUnfinishedChange();

        QtPrompter prompter;
        s.env.app.prompter = &prompter;
        int boxes = 0;
        vemo::test::onNextDialog<QMessageBox>([&boxes](QMessageBox& b) {
            ++boxes;
            QTest::keyClick(&b, Qt::Key_Return);
        });
        ASSERT_TRUE(s.start(&prompter));
        // The register's message comes as the list loads, after the splash.
        if (LogoWindow* logo = shownLogo()) {
            EXPECT_EQ(told, Told::DamagedRegister);
            logo->Timer2_Timer();
        }
        QDir::setCurrent(s.before);
        vemo::test::settle();
        EXPECT_EQ(boxes, 1);
        ASSERT_NE(s.main, nullptr);
        QWidget* list = s.main->findChild<QWidget*>(Win::PFSel);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), list->findChild<SheetView*>("SS4"));
        ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("\n")));
        EXPECT_EQ(s.env.app.pf.PFName.trimmed(), "Growth");
        s.main.reset();
        s.env.app.prompter = &s.env.prompter;
    }
}

// The message of a change finished at the start was answered, and then the splash stood for
// three seconds with no window holding the keyboard: an Enter pressed at once after the answer
// went nowhere, and the list opened with nothing selected. A message of the settings loader (a
// folder that could not be made) did the same. After any message of the start the list comes
// at once, and the next Enter selects its highlighted portfolio.
TEST(SingleInstanceTest, AnEnterAtOnceAfterAMessageOfTheStartWasLost)
{
    enum class Told { Recovery, FolderNotMade };
    for (const Told told : {Told::Recovery, Told::FolderNotMade}) {
        SCOPED_TRACE(int(told));
        StartWithList s;
        if (told == Told::Recovery)
            s.leaveUnfinishedChange();
        else
            s.env.dir.write("prog/download", "a file where the download folder goes");
        ASSERT_TRUE(s.start());
        ASSERT_EQ(s.env.prompter.messages().size(), 1);
        EXPECT_TRUE(s.env.prompter.messages()[0].contains(told == Told::Recovery ? "has now been completed"
                                                                                 : "could not be created"))
            << s.env.prompter.messages()[0].toStdString();
        vemo::test::settle();  // the events that follow the answer at once, far less than the splash's time
        ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("\n")));
        EXPECT_EQ(s.env.app.pf.PFName.trimmed(), "Growth");
        if (LogoWindow* logo = shownLogo())
            logo->Timer2_Timer();
        s.main.reset();
    }
}

// A trade saved through the user's link into a share, stopped after the equity file was replaced,
// and a start before the share is back: once, the start called the change's record unusable
// with only OK, and the next deleted the equity file's kept old content there. The start waits
// for the share, naming it and the link: Cancel stops before any data is read, losing nothing;
// plugged in, Retry finishes the change.
TEST(SingleInstanceTest, AStartWaitsForAFolderTheUsersLinkLeadsIntoAndCancelLosesNothing)
{
    SettingsEnv env;
    const StoppedShareSave stopped(env);
    ASSERT_TRUE(stopped.made);
    const QString& data = stopped.data;
    const QString& share = stopped.share;
    const QString& away = stopped.away;
    auto everything = [&] {
        QStringList out;
        for (const QString& folder : {data, away})
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
                if (name != "vemo.lock")
                    out << name + "=" + QString::fromUtf8(env.dir.read(QDir(env.dir.path()).relativeFilePath(folder + "/" + name)));
        return out;
    };
    const QStringList before = everything();

    bool started = false;
    for (int start = 0; start < 2; ++start) {
        env.prompter.clear();
        env.prompter.answers = {MsgAnswer::Cancel};
        EXPECT_FALSE(startOnce(env, [&](bool) { started = true; }));
        EXPECT_FALSE(started);
        ASSERT_EQ(env.prompter.shown.size(), 1);
        const PromptRecord& asked = env.prompter.shown[0];
        EXPECT_EQ(asked.buttons, MsgButtons::RetrySetAsideCancel);
        EXPECT_TRUE(asked.text.contains("(the purchase of 1000 DORI saved)")) << asked.text.toStdString();
        EXPECT_TRUE(vemo::testing::WholeText(asked).contains("this folder cannot be reached: " + share + " (where the link " + data + "DORI3.EQY leads)"))
            << asked.text.toStdString();
        EXPECT_TRUE(asked.text.contains("1 file holds the old content")) << asked.text.toStdString();
        EXPECT_TRUE(asked.detail.contains("These links lead into them:\n" + data + "DORI3.EQY")) << asked.detail.toStdString();
        EXPECT_EQ(everything(), before);  // the journal and every copy, here and in the share
    }

    PlugInAndRetry prompter;
    prompter.away = away;
    prompter.folder = share;
    env.app.prompter = &prompter;
    EXPECT_TRUE(startOnce(env, [&](bool) { started = true; }));
    env.app.prompter = &env.prompter;
    EXPECT_TRUE(started);
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_TRUE(prompter.messages()[1].contains("has now been completed: 2 files changed")) << prompter.messages()[1].toStdString();
    EXPECT_EQ(env.dir.read("share/DORI3.EQY"), "new eqy");
    EXPECT_EQ(env.dir.read("prog/pfdata/Bank3.b1"), "new bank");
    EXPECT_EQ(QDir(share).entryList(QDir::Files | QDir::Hidden), QStringList{"DORI3.EQY"});
    EXPECT_TRUE(QFileInfo(data + "DORI3.EQY").isSymLink());
}
