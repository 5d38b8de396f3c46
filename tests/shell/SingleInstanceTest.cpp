#include "shell/LogoWindow.h"
#include "core/WindowNames.h"
#include "shell/SingleInstance.h"
#include "support/SettingsEnv.h"
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <QApplication>
#include <QTimer>
#include <QCoreApplication>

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
