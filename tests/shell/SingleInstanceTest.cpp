#include "shell/LogoWindow.h"
#include "core/WindowNames.h"
#include "shell/SingleInstance.h"
#include "support/SettingsEnv.h"
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vemo;

TEST(SingleInstanceTest, SecondCopyIsRefusedUntilTheFirstEnds)
{
    const QString name = QStringLiteral("vemo-test-%1").arg(QCoreApplication::applicationPid());
    {
        SingleInstance first(name);
        ASSERT_TRUE(first.tryLock());
        EXPECT_TRUE(first.tryLock());  // holding it already
        SingleInstance second(name);
        EXPECT_FALSE(second.tryLock());
    }
    SingleInstance later(name);
    EXPECT_TRUE(later.tryLock());
}

TEST(SingleInstanceTest, SecondStartShowsTheMessageAndEnds)
{
    SettingsEnv env;
    const QString name = QStringLiteral("vemo-start-%1").arg(QCoreApplication::applicationPid());
    SingleInstance first(name);
    ASSERT_TRUE(first.tryLock());
    SingleInstance second(name);
    bool started = false;
    EXPECT_FALSE(RunStartup(env.app, second, {}, [&](bool) { started = true; }));
    EXPECT_EQ(env.prompter.messages(), QStringList({"You already have this application running."}));
    EXPECT_EQ(env.prompter.lastMessage()->title, "Vemo Portfolio Manager");
    EXPECT_TRUE(env.app.settings.SysPath.isEmpty());  // the loader did not run
    EXPECT_FALSE(started);
}

TEST(SingleInstanceTest, StartShowsTheSplashAndItsTimerHandsOverToTheMainWindow)
{
    SettingsEnv env;
    SingleInstance single(QStringLiteral("vemo-splash-%1").arg(QCoreApplication::applicationPid()));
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
