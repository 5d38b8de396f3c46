#include "shell/LogoWindow.h"
#include "core/WindowNames.h"
#include "shell/SingleInstance.h"
#include "shell/StartRecovery.h"
#include "core/FileIO.h"
#include "support/SettingsEnv.h"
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
    const QString text = env.prompter.messages().first();
    EXPECT_TRUE(text.contains("has now been completed")) << text.toStdString();
    EXPECT_TRUE(text.contains("\n" + data + "DORI1.DIV")) << text.toStdString();  // named with its folder
    EXPECT_EQ(env.dir.read("prog/pfdata/DORI1.DIV"), "new div");
    EXPECT_EQ(env.dir.read("prog/pfvals/05Jan04.mv"), "new mv");
    EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden),
              QStringList({"DORI1.DIV", "DORI1.EQY", "vemo.lock"}));
    EXPECT_EQ(QDir(root + "pfvals/").entryList(QDir::Files | QDir::Hidden), QStringList({"05Jan04.mv"}));
    LogoWindow* logo = shownLogo();
    ASSERT_NE(logo, nullptr);
    logo->Timer2_Timer();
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
        if (buttons == MsgButtons::RetryCancel && !away.isEmpty()) {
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
    EXPECT_EQ(asked.buttons, MsgButtons::RetryCancel);
    EXPECT_TRUE(asked.text.contains("(the copy of the files of " + data + " to " + bak + ")")) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains("cannot be reached:\n" + QDir::cleanPath(bak))) << asked.text.toStdString();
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
