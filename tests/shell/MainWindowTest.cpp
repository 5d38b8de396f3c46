// The main window: its menu tree, the blocking of the menu bar, windows opened by name
// (and what their closing gives back), closing the program, help and its stored size.
#include "support/TempDir.h"
#include "core/WindowNames.h"
#include "core/App.h"
#include "shell/ChildPlacement.h"
#include "widgets/ChildWindow.h"
#include "shell/MainWindow.h"
#include "shell/MenuTree.h"
#include "widgets/WindowRegistry.h"
#include "support/ScriptedPrompter.h"
#include "core/SettingsStore.h"
#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <QMenuBar>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include "support/ShownWindow.h"
#include "support/StoredSettings.h"

using namespace vemo;

namespace {

// A child window that names itself in ActForm when it loads, as list windows do.
class ListWindow : public QWidget {
public:
    // The constructor writes ActForm itself, so a test sees the name as soon as the factory has
    // run, without any traits in the registration. The log pointer may be null, and then the
    // destruction goes unrecorded.
    ListWindow(App& app, const QString& name, QStringList* log) : log_(log)
    {
        setObjectName(name);
        app.hand.ActForm = name;
    }
    ~ListWindow() override
    {
        // The object name is read at destruction, so the log shows the order in which windows were
        // really deleted, not the order in which they were asked to close.
        if (log_)
            *log_ << objectName();
    }

private:
    // Not owned. The list has to outlive the window, because the destructor writes to it.
    QStringList* log_;
};

// A report-like window with a menu bar of its own whose access keys clash with the main
// menus' (File, Report) and one that does not (Display).
class MenuBarWindow : public QWidget {
public:
    MenuBarWindow()
    {
        auto* bar = new QMenuBar(this);
        file = bar->addMenu(QStringLiteral("&File"));
        // Closing from the window's own menu goes through closeWindow, so the window goes away
        // while one of its own actions is being handled. The access key test ends each of its
        // cases this way.
        connect(file->addAction(QStringLiteral("&Close")), &QAction::triggered, this, [this] { closeWindow(this); });
        // Display and Report Format are plain actions on the bar, not menus. Their access key
        // triggers them at once, so tests watch triggered for these two and aboutToShow for File.
        display = bar->addAction(QStringLiteral("&Display"));
        format = bar->addAction(QStringLiteral("&Report Format"));
        edit = new QLineEdit(this);
        auto* lay = new QVBoxLayout(this);
        // The layout places the bar above its contents, so the bar takes no cell of its own and
        // the line edit fills the rest.
        lay->setMenuBar(bar);
        lay->addWidget(edit);
    }
    QMenu* file;
    QAction* display;
    QAction* format;
    QLineEdit* edit;
};

// Holds what a main window needs and builds the window itself late, in make(), so a test can first
// change settings, store a size or register windows. App and registry are declared before main
// because Main is built from them, and so they also outlive it.
struct MainWindowTest : ::testing::Test {
    TestFolder folder;
    App app;
    ScriptedPrompter prompter;
    WindowRegistry registry;
    std::unique_ptr<Main> main;
    // Declared after main, so on its own it would be destroyed before main. The destructor
    // therefore resets main first, while windows can still write here.
    QStringList destroyedLog;

    MainWindowTest()
    {
        // The stored size outlives a single test, so it is removed both before and after each one.
        // Without this, a size stored by one test would decide the starting size of the next.
        DeleteSetting(QStringLiteral("AAHeight"));
        DeleteSetting(QStringLiteral("AAWidth"));
        DeleteSetting(QStringLiteral("AAMaximized"));
        app.prompter = &prompter;
        app.settings.ScreenScaled = true;
        // Both paths end in a slash, and the help test finds its pages in the help folder directly
        // below this one.
        app.settings.SysPath = folder.path() + QStringLiteral("/");
        app.settings.DataPath = folder.path() + QStringLiteral("/pfdata/");
    }
    ~MainWindowTest() override
    {
        // The window goes first: deleting it deletes the windows still loaded, and those append to
        // destroyedLog. It also goes before the settings are deleted, so nothing it stores on the
        // way out is left behind.
        main.reset();
        DeleteSetting(QStringLiteral("AAHeight"));
        DeleteSetting(QStringLiteral("AAWidth"));
        DeleteSetting(QStringLiteral("AAMaximized"));
    }
    Main& make()
    {
        // make_unique builds the new window before the old one is released. A test that wants a
        // second start has to call main.reset() first, or two main windows exist for a moment over
        // the same App.
        main = std::make_unique<Main>(app, registry);
        return *main;
    }
    void registerList(const QString& name)
    {
        // The name is captured by value because the factory runs long after this call has
        // returned. The list window is created without the parent it is offered, so the shell has
        // to take it in.
        registry.registerWindow(name, [this, name](App& a, QWidget*) -> QWidget* {
            return new ListWindow(a, name, &destroyedLog);
        });
    }
};

TEST_F(MainWindowTest, TopMenusInOrderWithTheirCaptions)
{
    Main& m = make();
    QStringList titles;
    // Name and caption are joined in one string, so a single comparison covers order, names,
    // captions and the number of menus.
    for (QAction* a : m.menuBar()->actions())
        titles << a->objectName() + "=" + a->text();
    EXPECT_EQ(titles, (QStringList{"mnuFile=&File", "mnuEd=&Transactions", "mnuTools=&Tools",
                                   "mnuMkVal=&Market Values", "mnuCapGn=&Capital Gains",
                                   "mnuReports=&Reports", "mnuComms=&Communications", "mnuHlp=&Help"}));
}

TEST_F(MainWindowTest, EveryMenuItemIsPresentWithItsCaptionAndShortcut)
{
    Main& m = make();
    // Captions whose odd spacing or keys are easy to lose.
    struct Item {
        const char* name;
        const char* caption;
        const char* key;
    };
    // These captions are written out by hand, trailing and double spaces included. The loop over
    // allMenuCommands() further down compares with the table itself, so a caption changed in the
    // table would pass there and fail only here.
    const Item spot[] = {
        {"mnuSelPort", "&Portfolio", "F2"},
        {"mnuASX", "&ASX Codes List", "F3"},
        {"mnuBanklist", "&Bank Accounts List", "F4"},
        {"mnuUpdate", "&Enter Data (Equity, Deposit, Property) ", "F5"},
        {"mnuTransList", "&Transaction Lists", "F6"},
        {"mnuNewMV", "&New Market Value File", "F7"},
        {"mnFindInv", "&Search Portfolios for a stock", "Ctrl+F"},
        {"mnuHplCon", "Help Contents", "F1"},
        {"mnPCOp", "Enter Data (Put and Call &Options) ", ""},
        {"mnuSTPCO", "&Put-Call Options Transactions (Brief) ", ""},
        {"mnuSTODO", "Options in Date  Order", ""},
        {"mnuIndNos", "Edit &Index Numbers ", ""},
        {"mnuSRNLst", "&S.R.N List (current portfolio)", ""},
        {"mnuPFPeform", "Per&formance", ""},
        {"mnuProp", "Proper&ty", ""},
        {"mnSMML", "Update VEMO/Metastock master list", ""},
        {"mnuAVemo", "About VEMO", ""},
        {"mnuBrok", "Bro&ker Details", ""},
        {"mnuPage", "Pa&ge Setup", ""},
        {"mnuTransSort", "So&rt Transactions", ""},
    };
    for (const auto& s : spot) {
        QAction* a = m.menuAction(QString::fromLatin1(s.name));
        ASSERT_NE(a, nullptr) << s.name;
        EXPECT_EQ(a->text(), QString::fromLatin1(s.caption)) << s.name;
        // An empty key string gives an empty QKeySequence, so for those rows this checks that the
        // command has no shortcut at all.
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(s.key))) << s.name;
    }

    // The whole tree is built: 61 commands, each with its caption, key and help number.
    const auto commands = allMenuCommands();
    EXPECT_EQ(commands.size(), 61);
    for (const MenuItemDef* def : commands) {
        // Looked up through the object tree by object name, a different way from menuAction()
        // above, so the names are checked as well.
        QAction* a = m.findChild<QAction*>(def->name);
        ASSERT_NE(a, nullptr) << def->name.toStdString();
        EXPECT_EQ(a->text(), def->caption);
        EXPECT_EQ(a->shortcut(), QKeySequence(def->shortcut));
        EXPECT_EQ(a->property("helpId").toInt(), def->help);
    }
    // Fixed numbers for three commands, since the loop above would accept whatever help number the
    // table holds.
    EXPECT_EQ(findMenuItem("mnuSelPort")->help, 210);
    EXPECT_EQ(findMenuItem("mnuBanklist")->help, 1200);
    EXPECT_EQ(findMenuItem("msSnap")->help, 710);

    // Order and separators of one menu.
    QStringList tools;
    for (QAction* a : m.topMenu("mnuTools")->actions())
        tools << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(tools, (QStringList{"mnuCPF", "mnuCombine", "pmDupPF", "-", "mnuASXChgd", "-",
                                  "mnuEOY", "-", "mnuFiles", "-", "mnuPref"}));
    EXPECT_EQ(m.findChild<QLabel*>("SSPanel1")->text(), QStringLiteral("No Portfolios Selected"));
    EXPECT_EQ(m.SSPanel1()->toolTip(), QStringLiteral("The active selected portfolio"));

    // The run of spaces inside the caption is expected back unchanged; the title is taken as
    // given.
    m.setPortfolioCaption(QStringLiteral("VEMO PORTFOLIO MANAGER     /data/"), QStringLiteral("Growth"));
    EXPECT_EQ(m.windowTitle(), QStringLiteral("VEMO PORTFOLIO MANAGER     /data/"));
    EXPECT_EQ(m.SSPanel1()->text(), QStringLiteral("Growth"));
    // 0x80 is 128, so the portfolio name is drawn in a dark blue.
    EXPECT_EQ(m.SSPanel1()->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
}

TEST_F(MainWindowTest, MenuBlockingDisablesSevenMenusAsABlockAndKeepsHelp)
{
    registry.registerProcedure("unused", [](App&) {});
    Main& m = make();
    // Blocked twice on purpose: the single enableMainMenus() below has to undo both, which shows
    // that blocking is a state and not a counter.
    m.disableMainMenus();
    m.disableMainMenus();
    for (const QString& top : blockedTopMenus())
        EXPECT_FALSE(m.menuAction(top)->isEnabled()) << top.toStdString();
    EXPECT_TRUE(m.menuAction("mnuHlp")->isEnabled());
    EXPECT_TRUE(m.menuAction("mnuHplCon")->isEnabled());
    // The items go with their menu, so their shortcuts cannot run a command either.
    EXPECT_FALSE(m.menuAction("mnuExit")->isEnabled());

    // No count: the first enable gives everything back.
    m.enableMainMenus();
    for (const auto& top : mainMenuTree())
        EXPECT_TRUE(m.menuAction(top.name)->isEnabled());
    EXPECT_TRUE(m.menuAction("mnuExit")->isEnabled());

    // Once closing has begun nothing is re-enabled.
    m.disableMainMenus();
    // Only the flag is set here; no close is under way. enableMainMenus() has to look at it by
    // itself and leave the menus blocked.
    app.hand.Closing = true;
    m.enableMainMenus();
    EXPECT_FALSE(m.mainMenusEnabled());
    EXPECT_FALSE(m.menuAction("mnuFile")->isEnabled());
}

TEST_F(MainWindowTest, CommandsStayDisabledUntilTheirWindowIsRegistered)
{
    // Nothing is registered yet. Commands that open a window are disabled, while Exit and the two
    // others checked below work without one.
    Main& m = make();
    EXPECT_FALSE(m.menuAction("mnuSelPort")->isEnabled());
    EXPECT_FALSE(m.menuAction("mnuCurrStat")->isEnabled());
    EXPECT_FALSE(m.menuAction("mnuTransSort")->isEnabled());
    EXPECT_TRUE(m.menuAction("mnuExit")->isEnabled());
    EXPECT_TRUE(m.menuAction("mnuOrx")->isEnabled());
    EXPECT_TRUE(m.menuAction("mnuAVemo")->isEnabled());

    // The main window already exists, so the command has to become enabled through the
    // registration itself, without the menus being built again.
    registerList(Win::PFSel);
    EXPECT_TRUE(m.menuAction("mnuSelPort")->isEnabled());

    // A registration while the menus are blocked waits for them.
    m.disableMainMenus();
    // Two conditions meet here: the window is now known, but its menu is blocked. The command
    // becomes enabled once both are settled, whichever comes last.
    registerList(Win::Pref);
    EXPECT_FALSE(m.menuAction("mnuPref")->isEnabled());
    m.enableMainMenus();
    EXPECT_TRUE(m.menuAction("mnuPref")->isEnabled());

    // Triggering a disabled command's handler directly opens nothing.
    m.commands().run("mnuCurrStat");
    EXPECT_TRUE(m.loadedWindowNames().isEmpty());
}

TEST_F(MainWindowTest, CaptionHoldsTheTrimmedDataFolder)
{
    // Set before make(), because the title is checked straight after construction. The outer
    // blanks are dropped, and the two spaces before the folder in the expected title belong to the
    // caption.
    app.settings.DataPath = QStringLiteral("  /data/pf/  ");
    Main& m = make();
    EXPECT_EQ(m.windowTitle(), QStringLiteral("VEMO PORTFOLIO MANAGER  /data/pf/"));
    // 99 is the help number in force when no window has set its own, and also the page that
    // showHelp() falls back to.
    EXPECT_EQ(app.hand.HelpID, QStringLiteral("99"));
    // Construction alone does not end the loading state; MDIForm_Activate() does, and until then
    // sizes are not stored.
    EXPECT_TRUE(m.isMainLoading());
}

TEST_F(MainWindowTest, StoredSizeIsRestored)
{
    // Sizes are stored in twips, 15 to a pixel: 7500 / 15 = 500 high and 12000 / 15 = 800 wide.
    SaveSetting(QStringLiteral("AAHeight"), QStringLiteral("7500"));
    SaveSetting(QStringLiteral("AAWidth"), QStringLiteral("12000"));
    Main& m = make();
    EXPECT_EQ(m.height(), 500);
    EXPECT_EQ(m.width(), 800);
    main.reset();

    // One value is too small and the other is not a number. Each falls back to its default, 6645
    // and 9045 twips, which at 15 to a pixel is 443 high and 603 wide.
    SaveSetting(QStringLiteral("AAHeight"), QStringLiteral("2999"));
    SaveSetting(QStringLiteral("AAWidth"), QStringLiteral("abc"));
    Main& d = make();
    EXPECT_EQ(d.height(), twipsToPixels(6645));
    EXPECT_EQ(d.width(), twipsToPixels(9045));
}

TEST_F(MainWindowTest, AStoredSizeLargerThanTheScreenIsClampedToItsAvailableArea)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // At 15 twips to a pixel these are about 66 million and 133 thousand pixels. The first is
    // beyond the largest size Qt allows a widget (16777215), the second is below it but still far
    // larger than a screen.
    for (const char* stored : {"999999999", "2000000"}) {
        SaveSetting(QStringLiteral("AAHeight"), QString::fromLatin1(stored));
        SaveSetting(QStringLiteral("AAWidth"), QString::fromLatin1(stored));
        Main& m = make();
        // The frame is known only once the window is shown and its events are handled, and the
        // check on frameGeometry() below depends on it.
        m.show();
        QCoreApplication::processEvents();
        EXPECT_LE(m.width(), area.width()) << stored;
        EXPECT_LE(m.height(), area.height()) << stored;
        // Checks the position too: a window of the right size placed partly off the screen would
        // pass the two checks above.
        EXPECT_TRUE(area.contains(m.frameGeometry())) << stored;
        main.reset();
    }
    // A size that fits is centred on the available area.
    SaveSetting(QStringLiteral("AAHeight"), QString::number(300 * 15));
    SaveSetting(QStringLiteral("AAWidth"), QString::number(400 * 15));
    Main& m = make();
    EXPECT_EQ(m.size(), QSize(400, 300));
    // One pixel of play, because the centre of a rectangle is rounded to whole pixels when a side
    // has an even length.
    EXPECT_NEAR(m.frameGeometry().center().x(), area.center().x(), 1);
    EXPECT_NEAR(m.frameGeometry().center().y(), area.center().y(), 1);
}

TEST_F(MainWindowTest, AMaximisedWindowStoresItsStateAndItsNormalSize)
{
    Main& m = make();
    m.show();
    // Called directly so that the test does not depend on when the platform activates the window.
    // Without it the resize below might not be stored.
    m.MDIForm_Activate();
    m.resize(500, 350);
    QCoreApplication::processEvents();
    m.showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(m.isMaximized());
    EXPECT_EQ(GetSetting("AAMaximized"), "True");
    // The normal size survives maximising: 500 * 15 = 7500 and 350 * 15 = 5250, not the size of
    // the screen.
    EXPECT_EQ(GetSetting("AAWidth"), QString::number(500 * 15));
    EXPECT_EQ(GetSetting("AAHeight"), QString::number(350 * 15));
    main.reset();

    // The next start comes back maximised, over the normal size.
    Main& again = make();
    // Read before show(), so the state comes from the constructor and the stored setting.
    EXPECT_TRUE(again.windowState() & Qt::WindowMaximized);
    again.show();
    again.MDIForm_Activate();
    again.showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(again.size(), QSize(500, 350));
    EXPECT_EQ(GetSetting("AAMaximized"), "False");
}

TEST_F(MainWindowTest, ResizingStoresTheSizeOnlyAfterActivation)
{
    Main& m = make();
    m.resize(700, 450);
    m.show();  // the resize is delivered now; the activation waits for the event loop
    ASSERT_TRUE(m.isMainLoading());
    // The fixture deleted this setting, so getting the default back proves that nothing has been
    // written yet.
    EXPECT_EQ(GetSetting("AAWidth", "none"), QStringLiteral("none"));
    m.MDIForm_Activate();
    m.resize(640, 420);
    QCoreApplication::processEvents();
    // 640 * 15 = 9600 and 420 * 15 = 6300 twips.
    EXPECT_EQ(GetSetting("AAWidth"), QString::number(640 * 15));
    EXPECT_EQ(GetSetting("AAHeight"), QString::number(420 * 15));
    EXPECT_EQ(app.hand.ChildWidth, 640 * 15);  // the child area is the whole width
}

TEST_F(MainWindowTest, AWindowClosedAnyWayGivesBackActFormAndTheMenus)
{
    registerList(Win::DataList);
    Main& m = make();
    m.show();
    // The block is made in the name of the window before it is opened, as a command would do it.
    // When that window closes, the menus come back without a call from the window.
    m.disableMainMenusFor(Win::DataList);
    QWidget* w = m.openWindow(Win::DataList);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(m.isWindowLoaded(Win::DataList));
    EXPECT_EQ(app.hand.ActForm, Win::DataList);
    EXPECT_FALSE(m.mainMenusEnabled());
    // Opening a loaded window again does not load it again.
    EXPECT_EQ(m.openWindow(Win::DataList), w);

    // The close box of its frame.
    auto* sub = m.mdiArea()->subWindowList().value(0);
    ASSERT_NE(sub, nullptr);
    sub->close();
    // Closing only schedules the deletion. processEvents() does not by itself carry out deferred
    // deletes, so they are sent explicitly before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m.isWindowLoaded(Win::DataList));
    EXPECT_TRUE(app.hand.ActForm.isEmpty());
    EXPECT_TRUE(m.mainMenusEnabled());
}

TEST_F(MainWindowTest, ADialogThatNamedItselfIsForgottenWhenItCloses)
{
    registry.registerWindow(Win::FinYear, [](App& a, QWidget* p) -> QWidget* {
        auto* d = new QDialog(p);
        // The dialog sets ActForm itself and is registered without traits, so the shell has to
        // clear a name it did not put there.
        a.hand.ActForm = Win::FinYear;
        return d;
    });
    Main& m = make();
    m.disableMainMenusFor(Win::FinYear);
    auto* d = qobject_cast<QDialog*>(m.openWindow(Win::FinYear));
    ASSERT_NE(d, nullptr);
    // The factory gave the dialog no name; opening it did, under the name it was registered with.
    EXPECT_EQ(d->objectName(), Win::FinYear);
    d->reject();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m.isWindowLoaded(Win::FinYear));
    EXPECT_TRUE(app.hand.ActForm.isEmpty());
    EXPECT_TRUE(m.mainMenusEnabled());
}

TEST_F(MainWindowTest, AModalDialogSaysHowItEnded)
{
    for (const bool accept : {true, false}) {
        const QString name = accept ? Win::SMPath : Win::FinYear;
        registry.registerWindow(name, [accept](App&, QWidget* p) -> QWidget* {
            auto* d = new QDialog(p);
            // The timer fires once the dialog's modal loop is running, so openWindowModal()
            // returns without user input. The dialog is the timer's context object, so nothing
            // fires if it is deleted first.
            QTimer::singleShot(0, d, [d, accept] { accept ? d->accept() : d->reject(); });
            return d;
        });
    }
    Main& m = make();
    EXPECT_EQ(m.openWindowModal(Win::SMPath), ModalResult::Accepted);
    EXPECT_EQ(m.openWindowModal(Win::FinYear), ModalResult::Closed);
    // StatDt has no registration here, so there is nothing to show, and the result differs from
    // that of a dialog the user closed.
    EXPECT_EQ(m.openWindowModal(Win::StatDt), ModalResult::NotShown);
}

TEST_F(MainWindowTest, ALoadedWindowHoldsItsTraitsOnlyOnceShown)
{
    registry.registerWindow(Win::PFBak, [](App&, QWidget*) -> QWidget* { return new QWidget; },
                            {.help = 900, .menus = WindowTraits::Menus::Blocked, .actForm = true});
    Main& m = make();
    m.show();
    // Loading creates the window without showing it. Menus, help number and ActForm must stay as
    // they were, since the user is still working elsewhere.
    QWidget* w = m.loadWindow(Win::PFBak);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(m.mainMenusEnabled());
    EXPECT_EQ(app.hand.HelpID, QStringLiteral("99"));
    EXPECT_TRUE(app.hand.ActForm.isEmpty());

    // Shows the instance loaded above, and at this moment its traits take effect: help 900, menus
    // blocked, ActForm set.
    EXPECT_EQ(m.openWindow(Win::PFBak), w);
    EXPECT_FALSE(m.mainMenusEnabled());
    EXPECT_EQ(app.hand.HelpID, QStringLiteral("900"));
    EXPECT_EQ(app.hand.ActForm, Win::PFBak);

    // Unloading takes back all three traits, with the help number returning to 99.
    m.unloadWindow(Win::PFBak);
    EXPECT_FALSE(m.isWindowLoaded(Win::PFBak));
    EXPECT_TRUE(m.mainMenusEnabled());
    EXPECT_EQ(app.hand.HelpID, QStringLiteral("99"));
    EXPECT_TRUE(app.hand.ActForm.isEmpty());
}

TEST_F(MainWindowTest, ClosingUnloadsEveryWindowLastLoadedFirstAndEndsTheProgram)
{
    for (const QString& n : {Win::PFSel, Win::ASXList, Win::DataList})
        registerList(n);
    // A window whose own close gives the menus back, as many do.
    registry.registerWindow(Win::BankList, [this](App& a, QWidget*) -> QWidget* {
        auto* w = new ListWindow(a, Win::BankList, &destroyedLog);
        // Runs while the program is closing, when Closing must already be set. Otherwise this call
        // would enable the menus halfway through the shutdown, which the check on
        // mainMenusEnabled() at the end would show.
        QObject::connect(w, &QObject::destroyed, [&a] { a.shell->enableMainMenus(); });
        return w;
    });
    Main& m = make();
    m.show();
    m.openWindow(Win::PFSel);
    m.loadedWindow(Win::PFSel)->parentWidget()->hide();  // selected: hidden but loaded
    m.openWindow(Win::ASXList);
    m.openWindow(Win::BankList);
    m.openWindow(Win::DataList);
    m.disableMainMenus();
    int ended = 0;
    QObject::connect(&m, &Main::programEnded, [&ended] { ++ended; });

    // Run by name, because the menus were just blocked and the Exit action is disabled with them.
    // The command itself still has to work.
    m.commands().run("mnuExit");
    EXPECT_TRUE(app.hand.Closing);
    // The exact reverse of the order of opening, the hidden PFSel included.
    EXPECT_EQ(destroyedLog, (QStringList{Win::DataList, Win::BankList, Win::ASXList, Win::PFSel}));
    EXPECT_TRUE(m.loadedWindowNames().isEmpty());
    EXPECT_FALSE(m.mainMenusEnabled());
    EXPECT_EQ(ended, 1);
}

// Cancel at a window's "SAVE Changes?" as the program ended: the window was deleted anyway
// and its changes were lost, with the program gone.
TEST_F(MainWindowTest, AWindowThatKeepsItsChangesKeepsTheProgramOpen)
{
    // Answers the close request according to a flag owned by the test. It is held by pointer so
    // the test can change the answer between two attempts at closing.
    struct Keeping : ListWindow {
        bool* keep;
        Keeping(App& a, QStringList* log, bool* k) : ListWindow(a, Win::ASXList, log), keep(k) {}
        void closeEvent(QCloseEvent* e) override { *keep ? e->ignore() : e->accept(); }
    };
    bool keep = true;
    registerList(Win::DataList);
    registerList(Win::PFSel);
    registry.registerWindow(Win::ASXList, [this, &keep](App& a, QWidget*) -> QWidget* {
        return new Keeping(a, &destroyedLog, &keep);
    });
    Main& m = make();
    m.show();
    m.openWindow(Win::PFSel);
    m.openWindow(Win::ASXList);
    m.openWindow(Win::DataList);
    int ended = 0;
    QObject::connect(&m, &Main::programEnded, [&ended] { ++ended; });

    // Windows are asked from the last loaded back: DataList agrees and goes, ASXList refuses, and
    // the closing stops there with PFSel still loaded. Closing has to be false again, or
    // enableMainMenus() would do nothing from then on.
    EXPECT_FALSE(m.close());
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(app.hand.Closing);
    EXPECT_EQ(destroyedLog, QStringList{Win::DataList});  // those after it went, as they agreed
    EXPECT_EQ(m.loadedWindowNames(), (QStringList{Win::PFSel, Win::ASXList}));
    EXPECT_TRUE(m.isVisible());

    keep = false;
    EXPECT_TRUE(m.close());
    EXPECT_EQ(ended, 1);
    // The log runs on over both attempts, so DataList, gone in the first, stands before the two
    // that went in the second.
    EXPECT_EQ(destroyedLog, (QStringList{Win::DataList, Win::ASXList, Win::PFSel}));
}

TEST_F(MainWindowTest, HelpOpensTheNumberedPageOrSaysNoneIsInstalled)
{
    Main& m = make();
    QList<QUrl> opened;
    // Stands in for the desktop's URL handler, so no browser starts. Returning true reports the
    // page as opened.
    m.setUrlOpener([&](const QUrl& u) { opened << u; return true; });
    m.showHelp(810);
    EXPECT_EQ(prompter.messages(), QStringList{"No help is installed."});
    EXPECT_EQ(prompter.lastMessage()->title, QStringLiteral("Help"));
    EXPECT_TRUE(opened.isEmpty());

    prompter.clear();
    // Created after the main window, so the help folder has to be looked for at each call and not
    // once at the start.
    QDir(folder.path()).mkpath("help");
    folder.write("help/810.html", "<p>codes</p>");
    folder.write("help/99.html", "<p>main</p>");
    m.showHelp(810);
    m.showHelp(12345);  // no page of its own: the main page
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].toLocalFile(), folder.file("help/810.html"));
    EXPECT_EQ(opened[1].toLocalFile(), folder.file("help/99.html"));
    EXPECT_TRUE(prompter.shown.isEmpty());

    // Help Contents takes the active window's help number.
    app.hand.HelpID = QStringLiteral("abc");
    m.commands().run("mnuHplCon");
    EXPECT_EQ(opened.last().toLocalFile(), folder.file("help/99.html"));
}

TEST_F(MainWindowTest, ClickOnTheEmptyAreaRaisesOnlyAnOpenCodeList)
{
    registerList(Win::ASXList);
    registerList(Win::BankAC);
    Main& m = make();
    m.show();
    m.openWindow(Win::ASXList);
    m.openWindow(Win::BankAC);
    EXPECT_EQ(m.mdiArea()->activeSubWindow()->widget()->objectName(), Win::BankAC);
    auto click = [&] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // Sent straight to the viewport, the widget that receives presses on the empty area, so
        // the outcome does not depend on which child window covers that point.
        QCoreApplication::sendEvent(m.mdiArea()->viewport(), &press);
    };
    app.report.RepKey = QStringLiteral("CStatus");
    click();
    EXPECT_EQ(m.mdiArea()->activeSubWindow()->widget()->objectName(), Win::BankAC);
    app.report.RepKey = QStringLiteral("Miscodes");
    click();
    EXPECT_EQ(m.mdiArea()->activeSubWindow()->widget()->objectName(), Win::ASXList);

    // The key now asks for a list that is not loaded. A click may raise an open window but must
    // not load one.
    m.unloadWindow(Win::ASXList);
    app.report.RepKey = QStringLiteral("ASXList");
    click();
    EXPECT_FALSE(m.isWindowLoaded(Win::ASXList));
}

TEST_F(MainWindowTest, AClosedWindowGivesTheActivationBackToTheOneBefore)
{
    for (const QString& name : {Win::ASXList, Win::BankAC, Win::Broker3, Win::Broker1})
        registerList(name);
    Main& m = make();
    m.show();
    auto open = [&](const QString& name) { return qobject_cast<QMdiSubWindow*>(windowFrame(m.openWindow(name))); };
    open(Win::ASXList);
    QMdiSubWindow* before = open(Win::BankAC);
    // Opened after `before` and then hidden, so it is the more recently opened of the two. Closing
    // the last window must pass over it and return to the one that was active.
    open(Win::Broker3)->hide();
    m.mdiArea()->setActiveSubWindow(before);
    QMdiSubWindow* last = open(Win::Broker1);
    last->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(m.mdiArea()->activeSubWindow(), before);
}

// Alt plus a letter, typed in the focused control as the keyboard does; any menu it opened is
// closed again and the keyboard goes back to `focus`.
void altKey(QWidget* focus, Qt::Key key)
{
    // The key goes to the widget that has the focus, because access keys are matched from there.
    // `focus` is used when no widget has it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : focus, key, Qt::AltModifier);
    test::settle();
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    // After its popup closes, the menu bar can still hold the keyboard. Escape makes it let go, or
    // the next key would go to the bar instead of the control.
    if (auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget()))
        QTest::keyClick(bar, Qt::Key_Escape);
    focus->setFocus();
    test::settle();
}

// Alt+T never reached Tools (Transactions shares its letter), and pressing it again did not
// move on: each press now goes on to the next menu of that letter, the captions as they were.
TEST_F(MainWindowTest, EveryTopMenuIsReachedByItsLetterPressedAgain)
{
    Main& m = make();
    // Access keys reach only the active window, so the test cannot go on without activation.
    ASSERT_TRUE(test::showActive(&m));
    m.setFocus();
    const auto press = [](Qt::Key key) {
        QWidget* at = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
        // ASSERT_NE leaves just this lambda. After a failure here the test carries on with the
        // next press.
        ASSERT_NE(at, nullptr);
        QTest::keyClick(at, key, Qt::AltModifier);
        test::settle();
    };
    const auto open = [] { return QApplication::activePopupWidget(); };
    press(Qt::Key_T);
    EXPECT_EQ(open(), m.topMenu("mnuEd"));
    press(Qt::Key_T);
    EXPECT_EQ(open(), m.topMenu("mnuTools"));
    press(Qt::Key_C);
    EXPECT_EQ(open(), m.topMenu("mnuCapGn"));
    press(Qt::Key_C);
    EXPECT_EQ(open(), m.topMenu("mnuComms"));
    // The third press starts again at the first menu of the letter, so the search goes round.
    press(Qt::Key_C);
    EXPECT_EQ(open(), m.topMenu("mnuCapGn"));
    while (QWidget* p = QApplication::activePopupWidget())
        p->close();
    for (const auto& top : mainMenuTree())
        EXPECT_EQ(m.menuAction(top.name)->text(), top.caption);
}

TEST_F(MainWindowTest, TheActiveChildWindowsMenuBarTakesTheAccessKeysItShares)
{
    // The window leaves the main menus as they are, or holds them (as the report windows do),
    // or opens while a chooser before it holds them already.
    using Menus = WindowTraits::Menus;
    const struct {
        const char* name;
        Menus menus;
        bool blockedBefore;
    } cases[] = {{"free", Menus::Free, false}, {"blocked", Menus::Blocked, false},
                 {"blocked before", Menus::Blocked, true}};
    // Each case gets a registry and a main window of its own, and the fixture's are left unused.
    // The App is shared, so a case has to give back what it changed before the next begins.
    for (const auto& [name, menus, blockedBefore] : cases) {
        SCOPED_TRACE(name);
        WindowRegistry reg;
        MenuBarWindow* child = nullptr;
        reg.registerWindow(Win::Status, [&child](App&, QWidget*) -> QWidget* {
            return child = new MenuBarWindow;
        }, {.menus = menus});
        reg.registerWindow(Win::PFSel, [](App&, QWidget*) -> QWidget* { return new QLineEdit; });
        Main m(app, reg);
        ASSERT_TRUE(test::showActive(&m));
        // aboutToShow counts real openings of a main menu, so a key taken by the wrong bar shows
        // up even after the popup is closed again.
        QSignalSpy mainFile(m.topMenu("mnuFile"), &QMenu::aboutToShow);
        QSignalSpy mainReports(m.topMenu("mnuReports"), &QMenu::aboutToShow);
        QSignalSpy mainHelp(m.topMenu("mnuHlp"), &QMenu::aboutToShow);
        // A window without a menu bar, hidden again as the portfolio list is after a selection.
        auto* other = qobject_cast<QLineEdit*>(m.openWindow(Win::PFSel));
        windowFrame(other)->hide();

        if (blockedBefore)
            m.disableMainMenus();
        m.openWindow(Win::Status);
        ASSERT_NE(child, nullptr);
        // These spies can be made only now, since the child and its actions exist once its factory
        // has run.
        QSignalSpy childFile(child->file, &QMenu::aboutToShow);
        QSignalSpy format(child->format, &QAction::triggered);
        QSignalSpy display(child->display, &QAction::triggered);
        child->edit->setFocus();
        test::settle();

        // R and F are on both bars, D only on the child's. Each must reach the child once and
        // leave the main Reports and File unopened, whether the main menus are blocked or not.
        altKey(child->edit, Qt::Key_R);
        altKey(child->edit, Qt::Key_F);
        altKey(child->edit, Qt::Key_D);
        EXPECT_EQ(format.count(), 1);
        EXPECT_EQ(childFile.count(), 1);
        EXPECT_EQ(display.count(), 1);
        EXPECT_EQ(mainReports.count() + mainFile.count(), 0);
        // A main menu the window has no key of stays at hand.
        altKey(child->edit, Qt::Key_H);
        EXPECT_EQ(mainHelp.count(), 1);
        EXPECT_EQ(m.menuAction("mnuHlp")->text(), QStringLiteral("&Help"));

        // Another window active: the main menus have their keys back.
        m.openWindow(Win::PFSel);
        other->setFocus();
        test::settle();
        altKey(other, Qt::Key_F);
        // A blocking window keeps the main menus disabled for as long as it is loaded, even with
        // another window active, so File opens only in the free case.
        EXPECT_EQ(mainFile.count(), menus == Menus::Blocked ? 0 : 1);
        EXPECT_EQ(childFile.count(), 1);
        // Back to the window: it has them again.
        windowFrame(other)->hide();
        child->edit->setFocus();
        test::settle();
        // This is how a key is given up: the ampersand is taken out of the main caption while the
        // child is active, "&File" becoming "File". Help shares no letter with the child and kept
        // its own above.
        EXPECT_EQ(m.menuAction("mnuFile")->text(), QStringLiteral("File"));

        // The window closed from its own menu: none is active, the main menus are as they were.
        child->edit->setFocus();
        QTest::keyClick(child->edit, Qt::Key_F, Qt::AltModifier);
        ASSERT_EQ(QApplication::activePopupWidget(), child->file);
        // With the popup open the plain letter is enough. C picks Close, which calls closeWindow()
        // on the window that owns this menu.
        QTest::keyClick(child->file, Qt::Key_C);
        test::settle();
        EXPECT_FALSE(m.isWindowLoaded(Win::Status));
        for (const auto& top : mainMenuTree())
            EXPECT_EQ(m.menuAction(top.name)->text(), top.caption);
        m.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
        // Expected to open in all three cases, so closing the window also ended the block made
        // before it was opened.
        altKey(&m, Qt::Key_R);
        EXPECT_EQ(mainReports.count(), 1);
    }
}

} // namespace
