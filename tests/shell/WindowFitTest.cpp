// Every child window fits the main window at its default size (603 x 443): its frame lies in
// the child area, every button can be reached, and folder boxes show whole paths. The
// portfolio list fills the child area's height and shows its preselected row.
#include "portfolio/ui/PortfolioWindows.h"
#include "reflists/ui/RefListWindows.h"
#include "shell/ChildPlacement.h"
#include "shell/MainWindow.h"
#include "shell/SettingsLoader.h"
#include "shell/ShellWindows.h"
#include "core/Ini.h"
#include "core/SettingsStore.h"
#include "core/WindowNames.h"
#include "widgets/SheetView.h"
#include "widgets/WindowRegistry.h"
#include "support/PortfolioFixture.h"
#include "support/SettingsEnv.h"
#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>
#include <memory>

using namespace vemo;

namespace {

struct WindowFit : ::testing::Test {
    SettingsEnv env;
    WindowRegistry registry;
    std::unique_ptr<Main> main;
    QString root;

    WindowFit()
    {
        for (const char* key : {"AAHeight", "AAWidth", "AAMaximized"})
            DeleteSetting(QString::fromLatin1(key));
        // Folders with names as long as a user's may be (the test folder comes first).
        root = env.dir.path() + "/home/jo.fitzgerald/vemowin/";
        env.settleFolders(root);
        ReadFolderPaths(env.app);
        WriteJuvIni(env.app.settings.DataPath, "Portfolio", "LastPF", "35");
        env.app.shell = nullptr;  // the main window serves the windows
        registerShellWindows(registry);
        registerPortfolioWindows(registry);
        registerRefListWindows(registry);
        main = std::make_unique<Main>(env.app, registry);
        main->show();
        main->MDIForm_Activate();
        QCoreApplication::processEvents();
    }
    ~WindowFit() override
    {
        main.reset();
        for (const char* key : {"AAHeight", "AAWidth", "AAMaximized"})
            DeleteSetting(QString::fromLatin1(key));
    }
    QRect childArea() const { return main->mdiArea()->viewport()->rect(); }
    QRect inChildArea(const QWidget* w) const
    {
        return QRect(w->mapTo(main->mdiArea()->viewport(), QPoint(0, 0)), w->size());
    }
};

} // namespace

TEST_F(WindowFit, EveryChildWindowFitsTheDefaultMainWindow)
{
    ASSERT_EQ(main->size(), QSize(twipsToPixels(DefaultMainWidth), twipsToPixels(DefaultMainHeight)));
    int children = 0;
    for (const QString& name : registry.windowNames()) {
        SCOPED_TRACE(name.toStdString());
        QWidget* w = main->openWindow(name);
        ASSERT_NE(w, nullptr);
        QCoreApplication::processEvents();
        auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        if (qobject_cast<QDialog*>(w) || !frame) {  // dialogs stand over the main window
            main->unloadWindow(name);
            continue;
        }
        ++children;
        EXPECT_TRUE(childArea().contains(frame->geometry()))
            << frame->geometry().x() << "," << frame->geometry().y() << " " << frame->width() << "x"
            << frame->height() << " in " << childArea().width() << "x" << childArea().height();
        for (auto* b : w->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(w))
                EXPECT_TRUE(childArea().contains(inChildArea(b))) << b->objectName().toStdString();
        // Boxes show their whole text (folder paths of the length above). The test folder's
        // name, random and as long as the temporary folder's path, stands in as a fixed one.
        for (auto* box : w->findChildren<QLineEdit*>()) {
            if (!box->isVisibleTo(w))
                continue;
            const QString text = QString(box->text()).replace(env.dir.path(), "/tmp/test_shell-AbCdEf");
            EXPECT_LE(box->fontMetrics().horizontalAdvance(text), box->contentsRect().width() - 4)
                << box->objectName().toStdString() << " " << text.toStdString();
        }
        main->unloadWindow(name);
        QCoreApplication::processEvents();
    }
    EXPECT_GE(children, 4);  // preferences, folders, portfolio list, file names, duplicate
}

TEST_F(WindowFit, AFolderTooLongForItsBoxShowsItsStart)
{
    const QString deep = root + QString("quarterly-statements-and-contract-notes/").repeated(3);
    QDir().mkpath(deep);
    WriteVemoIni("VemoPaths", "JUVData", deep);
    QWidget* w = main->openWindow(Win::PFPath);
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(childArea().contains(w->parentWidget()->geometry()));
    auto* box = w->findChild<QLineEdit*>("Text1_1");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), deep);
    EXPECT_EQ(box->cursorPosition(), 0);
    box->setFocus();
    box->setCursorPosition(box->text().size());
    w->findChild<QLineEdit*>("Text1_2")->setFocus();  // leaving the box shows the start again
    EXPECT_EQ(box->cursorPosition(), 0);
}

// The file names window took the data folder's width on one line: a folder of a long name (a
// synced folder's, a share's) widened it past the main window, its CLOSE button out of sight. The
// folder is shown whole on as many lines as it needs.
TEST_F(WindowFit, AWindowThatShowsALongFolderFitsAndShowsItWhole)
{
    const QString deep = root + "statements-and-contract-notes-of-the-family-superannuation-fund-kept-since-2003/"
        + QString("quarterly/").repeated(3);
    QDir().mkpath(deep);
    env.app.settings.DataPath = deep;
    QWidget* w = main->openWindow(Win::PFFiles);
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(childArea().contains(w->parentWidget()->geometry()))
        << w->parentWidget()->width() << " in " << childArea().width();
    for (auto* b : w->findChildren<QAbstractButton*>())
        EXPECT_TRUE(childArea().contains(inChildArea(b))) << b->objectName().toStdString();
    auto* folder = w->findChild<QLabel*>("Label1");
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->text(), deep);
    EXPECT_GE(folder->height(), folder->heightForWidth(folder->width()));  // every line of it shows
}

TEST_F(WindowFit, ThePortfolioListFillsTheChildAreaAndShowsItsPreselectedRow)
{
    const struct {
        const char* lastPF;
        int mainHeight;
    } cases[] = {{"35", 443}, {"12", 300}, {"9", 900}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastPF);
        WriteJuvIni(env.app.settings.DataPath, "Portfolio", "LastPF", c.lastPF);
        main->resize(603, c.mainHeight);
        QCoreApplication::processEvents();
        QWidget* w = main->openWindow(Win::PFSel);
        ASSERT_NE(w, nullptr);
        QCoreApplication::processEvents();
        QWidget* frame = w->parentWidget();
        EXPECT_EQ(frame->pos(), QPoint(0, 0));
        EXPECT_EQ(frame->height(), childArea().height());
        auto* grid = w->findChild<SheetView*>("SS4");
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->currentIndex().row() + 1, QString::fromLatin1(c.lastPF).toInt());
        const QRect cell = grid->visualRect(grid->currentIndex());
        EXPECT_GE(cell.top(), 0);
        EXPECT_LE(cell.bottom(), grid->viewport()->height());
        main->unloadWindow(Win::PFSel);
        QCoreApplication::processEvents();
    }
}

TEST_F(WindowFit, AWindowOpenedWhileTheMainWindowLoadsFollowsItsFinalSize)
{
    // As a start maximised by the window manager: the list opens, then the main window grows,
    // both before the main window is first activated.
    main.reset();
    struct HoldActivation : QObject {
        bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::WindowActivate; }
    } hold;
    main = std::make_unique<Main>(env.app, registry);
    main->installEventFilter(&hold);  // activated below, when the test says
    main->show();
    QWidget* w = main->openWindow(Win::PFSel);
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    const int before = w->parentWidget()->height();
    main->resize(780, 580);
    QCoreApplication::processEvents();
    ASSERT_TRUE(main->isMainLoading());
    ASSERT_EQ(main->width(), 780);
    EXPECT_EQ(w->parentWidget()->height(), before);  // no refit while loading
    main->removeEventFilter(&hold);
    main->MDIForm_Activate();
    EXPECT_EQ(w->parentWidget()->height(), childArea().height());
}
