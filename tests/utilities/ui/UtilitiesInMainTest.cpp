// The utility windows inside the real main window: the menu commands that open them, the
// menus they hold, and how each fits the main window at its default size.
#include "utilities/ui/CombineWindow.h"
#include "utilities/ui/PFBakWindow.h"
#include "utilities/ui/UtilityWindows.h"
#include "portfolio/ui/PortfolioWindows.h"
#include "portfolio/Records.h"
#include "shell/MainWindow.h"
#include "shell/MenuCommands.h"
#include "shell/SettingsLoader.h"
#include "shell/ShellWindows.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/WindowRegistry.h"
#include "support/RecordFixtures.h"
#include "support/SettingsEnv.h"
#include "support/QStringPrint.h"
#include <QAbstractButton>
#include <QListWidget>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace vemo;

namespace {

struct UtilitiesInMain : ::testing::Test {
    SettingsEnv env;
    WindowRegistry registry;
    std::unique_ptr<Main> main;
    QString root;

    UtilitiesInMain()
    {
        root = env.dir.path() + "/home/vemowin/";
        env.settleFolders(root);
        ReadFolderPaths(env.app);
        vemo::testing::writeRecords(env.app.settings.DataPath + "PFHEAD.JUV",
                                    std::vector<PFHeadRecord>(3));
        env.app.shell = nullptr;  // the main window serves the windows
        registerShellWindows(registry);
        registerPortfolioWindows(registry);
        registerUtilityWindows(registry);
        main = std::make_unique<Main>(env.app, registry);
        main->show();
        main->MDIForm_Activate();
        settle();
    }
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    App& app() { return env.app; }
    QRect childArea() const { return main->mdiArea()->viewport()->rect(); }
};

} // namespace

TEST_F(UtilitiesInMain, TheMenuCommandsAreThereOnceTheWindowsAre)
{
    MenuCommands commands(app(), registry, *main);
    for (const char* item : {"mnuBU", "mnuRd", "mnFindInv", "mnuCombine", "mnuASXChgd"})
        EXPECT_TRUE(commands.isAvailable(item)) << item;
}

TEST_F(UtilitiesInMain, EachChildWindowFitsTheDefaultMainWindow)
{
    ASSERT_EQ(main->size(), QSize(603, 443));
    MenuCommands commands(app(), registry, *main);
    const struct {
        const char* item;
        QString window;
        QString helpId;
        bool blocksMenus;
    } cases[] = {
        {"mnuASXChgd", Win::CodeChg, "1008", true},
        {"mnFindInv", Win::FindInv, "910", true},
        {"mnuCombine", Win::Combine, "230", true},  // answered Yes: the combined portfolio exists
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        commands.run(c.item);
        settle();
        QWidget* w = main->loadWindow(c.window);
        ASSERT_NE(w, nullptr);
        QWidget* frame = w->parentWidget();
        ASSERT_TRUE(qobject_cast<QMdiSubWindow*>(frame));
        EXPECT_EQ(frame->pos(), QPoint(0, 0));
        EXPECT_TRUE(childArea().contains(frame->geometry()))
            << frame->width() << "x" << frame->height() << " in " << childArea().width() << "x" << childArea().height();
        for (auto* b : w->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(w))
                EXPECT_TRUE(childArea().contains(QRect(b->mapTo(main->mdiArea()->viewport(), QPoint(0, 0)), b->size())))
                    << b->objectName().toStdString();
        EXPECT_EQ(app().hand.HelpID, c.helpId);
        EXPECT_EQ(main->mainMenusEnabled(), !c.blocksMenus);
        closeWindow(w);
        settle();
        EXPECT_FALSE(main->isWindowLoaded(c.window));
        EXPECT_TRUE(main->mainMenusEnabled());
        EXPECT_EQ(app().hand.ActForm, "");
        EXPECT_EQ(app().hand.HelpID, "99");
    }
}

// The search left the main menus usable, though their commands do nothing while it is open;
// its print gave them back too.
TEST_F(UtilitiesInMain, TheSearchHoldsTheMenusUntilItCloses)
{
    MenuCommands commands(app(), registry, *main);
    commands.run("mnFindInv");
    settle();
    QWidget* w = main->loadWindow(Win::FindInv);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(main->mainMenusEnabled());
    main->enableMainMenus();  // as a print from the window ends
    EXPECT_FALSE(main->mainMenusEnabled());
    closeWindow(w);
    settle();
    EXPECT_TRUE(main->mainMenusEnabled());
}

TEST_F(UtilitiesInMain, BackupAndRestoreOpenTheirDirectionOfTheOneWindow)
{
    MenuCommands commands(app(), registry, *main);
    commands.run("mnuBU");
    settle();
    auto* w = qobject_cast<PFBak*>(main->loadWindow(Win::PFBak));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "BACKUP Portfolio Data Files");
    EXPECT_EQ(w->File1->count(), 1);  // PFHEAD.JUV
    EXPECT_FALSE(main->mainMenusEnabled());
    EXPECT_EQ(app().hand.ActForm, Win::PFBak);
    EXPECT_LE(w->width(), main->width());
    EXPECT_LE(w->height(), main->height());
    w->Command3->click();
    EXPECT_TRUE(QFile::exists(root + "pfbak/PFHEAD.JUV"));
    w->Command1->click();
    settle();
    EXPECT_FALSE(main->isWindowLoaded(Win::PFBak));
    EXPECT_TRUE(main->mainMenusEnabled());

    commands.run("mnuRd");
    settle();
    w = qobject_cast<PFBak*>(main->loadWindow(Win::PFBak));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "RESTORE Portfolio Data Files");
    EXPECT_EQ(w->Command2->text(), "Restore Selected File");
    w->Command1->click();
    settle();
    EXPECT_TRUE(main->mainMenusEnabled());
}

// The backup window's boxes wrapped a path only between its folders' words: a folder of a long
// name without a blank or a hyphen (a synced folder's, a share's) widened the window past the main
// window, its buttons out of sight.
// Each path is shown whole, broken within a name where it must be.
TEST_F(UtilitiesInMain, TheBackupWindowShowsALongFolderWholeWithinTheMainWindow)
{
    const QString longName = "backups_of_the_family_superannuation_fund_kept_on_the_shared_drive_since_2003";
    app().settings.PFBakPath = root + longName + "/";
    QDir().mkpath(app().settings.PFBakPath);
    MenuCommands commands(app(), registry, *main);
    commands.run("mnuBU");
    settle();
    auto* w = qobject_cast<PFBak*>(main->loadWindow(Win::PFBak));
    ASSERT_NE(w, nullptr);
    EXPECT_LE(w->width(), main->width());
    for (auto* b : w->findChildren<QAbstractButton*>())
        EXPECT_TRUE(w->rect().contains(QRect(b->mapTo(w, QPoint(0, 0)), b->size()))) << b->objectName().toStdString();
    EXPECT_EQ(w->Label2->text(), app().settings.PFBakPath + "PFHEAD.JUV");
    EXPECT_GE(w->Label2->height(), w->Label2->heightForWidth(w->Label2->width()));  // every line of it shows
    w->Command1->click();
    settle();

    // A file a copy set aside in the data folder, selected in the restore window, has a longer
    // path than the window opened with: its last line was cut and the buttons squeezed. Every
    // line shows.
    app().settings.PFBakPath = root + "b/";
    QDir().mkpath(app().settings.PFBakPath);
    QFile::copy(app().settings.DataPath + "PFHEAD.JUV", app().settings.PFBakPath + "PFHEAD.JUV");
    const QString aside = app().settings.DataPath + "vemo-set-aside-20261216-070944/";
    QDir().mkpath(aside);
    QFile file(aside + "DORI1.EQY");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(EqyRecord::Length, 't'));
    file.close();
    commands.run("mnuRd");
    settle();
    auto* r = qobject_cast<PFBak*>(main->loadWindow(Win::PFBak));
    ASSERT_NE(r, nullptr);
    r->File1->setFocus();
    QTest::keyClick(r->File1, Qt::Key_End);
    settle();
    EXPECT_EQ(r->Label1->text(), aside + "DORI1.EQY");
    EXPECT_GE(r->Label1->height(), r->Label1->heightForWidth(r->Label1->width()));
    for (auto* b : r->findChildren<QAbstractButton*>()) {
        EXPECT_TRUE(r->rect().contains(QRect(b->mapTo(r, QPoint(0, 0)), b->size()))) << b->objectName().toStdString();
        EXPECT_GE(b->height(), b->minimumSizeHint().height()) << b->objectName().toStdString();
    }
    r->Command1->click();
    settle();
}

TEST_F(UtilitiesInMain, ARestoreWithNothingToRestoreGivesWayToTheFolderLocations)
{
    MenuCommands commands(app(), registry, *main);
    commands.run("mnuRd");
    settle();
    settle();
    EXPECT_FALSE(main->isWindowLoaded(Win::PFBak));
    EXPECT_TRUE(main->isWindowLoaded(Win::PFPath));
}
