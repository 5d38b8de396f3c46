// The real windows inside the main window: what each holds while it is shown (menus,
// ActForm, help number) and gives back however it closes, no empty frame left behind, and
// the keys of every window (focus on the first control, Enter, Escape, Ctrl+F4).
#include "core/WindowNames.h"
#include "portfolio/ui/PortfolioWindows.h"
#include "print/PrintDevice.h"
#include "print/ui/PrintWindows.h"
#include "print/ui/SaveExlDialog.h"
#include "shell/MainWindow.h"
#include "shell/ShellWindows.h"
#include "support/Keyboard.h"
#include "support/SettingsEnv.h"
#include "widgets/ChildWindow.h"
#include "widgets/SheetView.h"
#include "widgets/WindowRegistry.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace vemo;

namespace {

struct WindowFrameTest : ::testing::Test {
    SettingsEnv env;
    TestFolder out;
    WindowRegistry registry;
    std::unique_ptr<Main> main;

    WindowFrameTest()
    {
        App& app = env.app;
        app.shell = nullptr;  // the main window serves the windows
        const QString root = env.dir.path() + "/";
        for (const char* sub : {"pfdata", "pfvals", "pfbak", "data"})
            QDir(root).mkpath(sub);
        app.settings.SysPath = root;
        app.settings.DataPath = root + "pfdata/";
        app.settings.ValuesPath = root + "pfvals/";
        app.settings.PFBakPath = root + "pfbak/";
        app.settings.ChtDataPath = root + "data/";
        app.print.Font1Name = app.print.Font2Name = "DejaVu Sans";
        app.print.Font1Size = app.print.Font2Size = "9";
        app.print.OpenDevice = [this] { return PrintDevice::pdf(out.file("page.pdf")); };
        registerShellWindows(registry);
        registerPrintWindows(registry);
        registerPortfolioWindows(registry);
        main = std::make_unique<Main>(app, registry);
        main->show();
    }
    ~WindowFrameTest() override { main.reset(); }

    App& app() { return env.app; }
    QList<QMdiSubWindow*> frames() const { return main->mdiArea()->subWindowList(); }
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QWidget* open(const QString& name)
    {
        QWidget* w = main->openWindow(name);
        settle();
        return w;
    }
    template <class T>
    static T* child(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // The key goes where the keyboard is: the control that has the window's focus.
    static void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* target = w->focusWidget() ? w->focusWidget() : w;
        QTest::keyClick(target, k, mods);
        settle();
    }
};

// How each window closes: its own button, the close box of its frame, or a key.
enum class Closing { Button, CloseBox, Escape, CtrlF4 };

struct WindowCase {
    QString name;
    bool blocksMenus;
    QString actForm;    // "" when the window does not become ActForm
    QString help;       // HelpID while shown; "" when the window leaves it alone
    const char* button; // its Close (or CLOSE) button
    bool mdi;           // a child window inside the main window (not a dialog)
};

const WindowCase Windows[] = {
    {Win::PFSel, true, "", "210", "Command6_2", true},
    {Win::PFCopy, true, Win::PFCopy, "250", "Command2", true},
    {Win::PFFiles, false, Win::PFFiles, "", "Command1", true},
    {Win::Pref, true, "", "145", "Command1", true},
    {Win::PFPath, true, Win::PFPath, "110", "Command2", true},
    {Win::PFonts, true, Win::PFonts, "99", "Command4", false},
    {Win::RFormat, false, "", "703", nullptr, false},
    {Win::JUVPage, false, "", "140", nullptr, false},
    {Win::SpLoss, false, Win::SpLoss, "99", "Command2", false},
    {Win::AbtVemo, false, "", "99", nullptr, false},
};

} // namespace

TEST_F(WindowFrameTest, EachWindowHoldsItsTraitsWhileShownAndGivesThemBackHoweverItCloses)
{
    for (const WindowCase& c : Windows) {
        for (Closing how : {Closing::Button, Closing::CloseBox, Closing::Escape, Closing::CtrlF4}) {
            if ((how == Closing::Button && !c.button) || (how == Closing::CtrlF4 && !c.mdi))
                continue;
            const std::string what = c.name.toStdString() + " closed by " + std::to_string(int(how));
            app().hand.HelpID = "1";
            QWidget* w = open(c.name);
            ASSERT_NE(w, nullptr) << what;
            EXPECT_EQ(!main->mainMenusEnabled(), c.blocksMenus) << what;
            EXPECT_EQ(app().hand.ActForm, c.actForm) << what;
            EXPECT_EQ(app().hand.HelpID, c.help.isEmpty() ? "1" : c.help) << what;
            EXPECT_EQ(frames().size(), c.mdi ? 1 : 0) << what;

            switch (how) {
            case Closing::Button: child<QPushButton>(w, c.button)->click(); break;
            case Closing::CloseBox: windowFrame(w)->close(); break;
            case Closing::Escape: key(w, Qt::Key_Escape); break;
            case Closing::CtrlF4: key(w, Qt::Key_F4, Qt::ControlModifier); break;
            }
            settle();
            EXPECT_TRUE(main->mainMenusEnabled()) << what;
            EXPECT_EQ(app().hand.ActForm, "") << what;
            EXPECT_EQ(app().hand.HelpID, c.help.isEmpty() ? "1" : "99") << what;
            // No empty frame stays behind.
            EXPECT_TRUE(frames().isEmpty()) << what;
            main->unloadWindow(c.name);
        }
    }
}

TEST_F(WindowFrameTest, ReopeningAfterCloseShowsOneWindowNotTwo)
{
    // The buttons that used to close only the inner window: Preferences' Close, Folder
    // Locations' CLOSE and SAVE.
    struct Case {
        QString window;
        const char* button;
    } cases[] = {{Win::Pref, "Command1"}, {Win::PFPath, "Command2"}, {Win::PFPath, "Command1"}};
    for (const Case& c : cases) {
        QWidget* w = open(c.window);
        ASSERT_NE(w, nullptr);
        child<QPushButton>(w, c.button)->click();
        settle();
        EXPECT_TRUE(frames().isEmpty()) << c.window.toStdString() << " " << c.button;
        EXPECT_FALSE(main->isWindowLoaded(c.window));
        open(c.window);
        EXPECT_EQ(frames().size(), 1) << c.window.toStdString();
        main->unloadWindow(c.window);
        settle();
    }
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(WindowFrameTest, AWindowThatDeletesItselfTakesItsFrameWithIt)
{
    QWidget* w = open(Win::Pref);
    ASSERT_NE(w, nullptr);
    w->deleteLater();
    settle();
    settle();
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_TRUE(main->mainMenusEnabled());
}

TEST_F(WindowFrameTest, ANewWindowHasTheFocusOnItsFirstControl)
{
    // The duplicate window opens on its list of free slots, the first one highlighted and
    // chosen (the arrows choose another, Enter duplicates); the portfolio list opens on its
    // highlighted name (where typing names the portfolio, and Enter selects it).
    const std::pair<QString, const char*> cases[] = {
        {Win::PFSel, "SS4"},     {Win::PFCopy, "List1"},  {Win::PFPath, "Text1_0"},
        {Win::Pref, "Check1_0"}, {Win::PFFiles, "Command1"},
    };
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    for (const auto& [name, first] : cases) {
        QWidget* w = open(name);
        ASSERT_NE(w, nullptr);
        // The keyboard is there: the application's focus, not only the window's own record.
        ASSERT_NE(QApplication::focusWidget(), nullptr) << name.toStdString();
        EXPECT_EQ(QApplication::focusWidget()->objectName(), first) << name.toStdString();
        EXPECT_TRUE(w->isAncestorOf(QApplication::focusWidget())) << name.toStdString();
        main->unloadWindow(name);
        settle();
    }
}

TEST_F(WindowFrameTest, EnterPressesTheDefaultButton)
{
    // Duplicate is the default button of the duplicate window; no portfolio is selected, so
    // it refuses with its message.
    QWidget* w = open(Win::PFCopy);
    ASSERT_NE(w, nullptr);
    auto* list = child<QListWidget>(w, "List1");
    EXPECT_TRUE(child<QPushButton>(w, "Command1")->isDefault());
    list->setCurrentRow(0);
    list->setFocus();
    env.prompter.clear();
    key(w, Qt::Key_Return);
    EXPECT_EQ(env.prompter.messages(), QStringList{"Cannot duplicate. Make sure a portfolio is selected"});
    EXPECT_EQ(frames().size(), 1);  // refused: the window stays

    // Enter on a button presses that button: Close.
    child<QPushButton>(w, "Command2")->setFocus();
    key(w, Qt::Key_Return);
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(WindowFrameTest, EnterInAFolderBoxPressesNothing)
{
    QWidget* w = open(Win::PFPath);
    ASSERT_NE(w, nullptr);
    child<QLineEdit>(w, "Text1_1")->setFocus();
    key(w, Qt::Key_Return);
    EXPECT_EQ(frames().size(), 1);  // no default button: SAVE and CLOSE wait for a click
    EXPECT_TRUE(env.prompter.shown.isEmpty());
}

TEST_F(WindowFrameTest, PrinterFontsGiveTheMenusBackUnlessAListHeldThem)
{
    // SAVE closes the window too.
    QWidget* w = open(Win::PFonts);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(main->mainMenusEnabled());
    child<QPushButton>(w, "Command3")->click();
    settle();
    EXPECT_TRUE(main->mainMenusEnabled());

    // With a list open the menus are the list's: the fonts window leaves them alone.
    app().print.ListsOpen = true;
    main->disableMainMenusFor(Win::DataList);
    w = open(Win::PFonts);
    ASSERT_NE(w, nullptr);
    child<QPushButton>(w, "Command4")->click();
    settle();
    EXPECT_FALSE(main->mainMenusEnabled());
}

TEST_F(WindowFrameTest, TheSpreadsheetDialogGivesTheMenusBackHoweverItCloses)
{
    Sheet grid(1, 1);
    grid.setText(1, 1, "BHP");
    const QString xl = env.dir.path() + "/";
    const std::function<void(SaveExl&)> ways[] = {
        [](SaveExl& d) { d.Command2->click(); },                    // Cancel
        [](SaveExl& d) { QTest::keyClick(&d, Qt::Key_Escape); },    // Escape
        [](SaveExl& d) { d.close(); },                              // the close box
        [](SaveExl& d) { d.Text1->setText("a.xlsx"); d.Command1->click(); },  // Save File
    };
    int saved = 0;
    for (const auto& way : ways) {
        bool blocked = false;
        const bool ok = SaveGridAsSpreadsheet(app(), grid, true, "X", main.get(), [&](SaveExl& d) {
            d.setFolder(xl);
            blocked = !main->mainMenusEnabled();
            way(d);
        });
        saved += ok;
        EXPECT_TRUE(blocked);
        EXPECT_TRUE(main->mainMenusEnabled());
        EXPECT_FALSE(main->isWindowLoaded(Win::SaveExl));
    }
    EXPECT_EQ(saved, 1);
    EXPECT_TRUE(QFile::exists(xl + "a.xlsx"));
}

TEST_F(WindowFrameTest, TheMenusComeBackWhenTheLastWindowHoldingThemGoes)
{
    open(Win::Pref);
    open(Win::PFPath);
    EXPECT_FALSE(main->mainMenusEnabled());
    main->unloadWindow(Win::Pref);
    settle();
    EXPECT_FALSE(main->mainMenusEnabled());  // Folder Locations still holds them
    main->unloadWindow(Win::PFPath);
    settle();
    EXPECT_TRUE(main->mainMenusEnabled());
}

TEST_F(WindowFrameTest, SelectHidesTheListAndGivesTheMenusBack)
{
    QWidget* w = open(Win::PFSel);
    ASSERT_NE(w, nullptr);
    env.prompter.answers = {MsgAnswer::No};  // the changed list is not saved
    auto* grid = w->findChild<QAbstractItemView*>("SS4");
    ASSERT_NE(grid, nullptr);
    grid->model()->setData(grid->model()->index(6, 1), QStringLiteral("Growth"));
    grid->setCurrentIndex(grid->model()->index(6, 1));
    child<QPushButton>(w, "Command1")->click();  // SELECT
    settle();
    EXPECT_EQ(app().pf.PFName, "Growth");
    EXPECT_TRUE(main->isWindowLoaded(Win::PFSel));  // hidden, still loaded
    EXPECT_FALSE(windowFrame(w)->isVisible());
    EXPECT_TRUE(main->mainMenusEnabled());
    EXPECT_EQ(app().hand.HelpID, "99");

    // Shown again it holds them again.
    main->openWindow(Win::PFSel);
    settle();
    EXPECT_FALSE(main->mainMenusEnabled());
    EXPECT_EQ(app().hand.HelpID, "210");
}

// A window holding a cell its check refused was checked again while the main window took it
// down (an unload, which no answer stops, or the program's end): the refusal told a second
// time from a window on its way out.
TEST_F(WindowFrameTest, AWindowTakenDownWithARefusedCellIsNotCheckedAgainAsItGoes)
{
    const QString name = QStringLiteral("GridCheck");
    int checks = 0;
    registry.registerWindow(name, [&checks](App&, QWidget* parent) -> QWidget* {
        auto* w = new QWidget(parent);
        auto* grid = new SheetView(w);
        (new QVBoxLayout(w))->addWidget(grid);
        grid->sheet().setMaxRow(2);
        grid->sheet().setMaxCol(2);
        grid->setEditable(true);
        grid->refresh();
        grid->setEndEditCheck([&checks](int, int, QString& t) {
            ++checks;
            return t == "BAD" ? SheetView::EditCheck::Refuse : SheetView::EditCheck::Accept;
        });
        w->setFocusProxy(grid);
        return w;
    });
    ASSERT_TRUE(vemo::test::showActive(main.get()));
    for (const bool programEnds : {false, true}) {
        SCOPED_TRACE(programEnds ? "the program's end" : "an unload");
        QWidget* w = open(name);
        ASSERT_NE(w, nullptr);
        w->setFocus();
        checks = 0;
        ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("BAD\r")));
        ASSERT_EQ(checks, 1);
        ASSERT_TRUE(w->findChild<SheetView*>()->isEditing());
        if (programEnds) {
            main.reset();
            EXPECT_EQ(checks, 1);
        } else {
            main->unloadWindow(name);  // asked once, at the close it refuses
            EXPECT_EQ(checks, 2);
            EXPECT_FALSE(main->isWindowLoaded(name));
        }
    }
}
