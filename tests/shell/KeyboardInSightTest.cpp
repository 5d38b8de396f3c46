// The keyboard is always in a window the user can see and work in: keys typed after SELECT
// (which hides the portfolio list), after a backup or a restore and after each of their
// messages reach no hidden window and change nothing there. The keys go as the window system
// hands them to the program: to the active window, its shortcuts first, then its focus.
#include "shell/MainWindow.h"
#include "shell/ProgramWindows.h"
#include "shell/SettingsLoader.h"
#include "portfolio/PortfolioRegister.h"
#include "core/FileIO.h"
#include "core/Ini.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/QtPrompter.h"
#include "support/HeldAnswers.h"
#include "support/Keyboard.h"
#include "support/ProgramSetUp.h"
#include "support/QStringPrint.h"
#include "support/SettingsEnv.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

using namespace vemo;
using vemo::test::keyboardOutOfSight;
using vemo::test::nameOf;
using vemo::test::settle;

namespace {

// The bytes of a data file, whatever the case of its name.
QByteArray bytesOf(const QString& path)
{
    QFile f(files::resolve(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A key as the window system hands it over: to the window that has the keyboard. False when
// no window has it.
bool press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWindow* w = QGuiApplication::focusWindow();
    if (!w || !w->isVisible())  // a menu gone leaves the window it was opened from
        w = QApplication::activeWindow() ? QApplication::activeWindow()->windowHandle() : nullptr;
    if (!w)
        return false;
    QTest::keyClick(w, key, mods);
    settle();
    return true;
}

// A menu command from the keyboard: Alt and the menu's letter, then the command's letter.
bool pressMenu(Qt::Key menu, Qt::Key command)
{
    if (!press(menu, Qt::AltModifier) || !QApplication::activePopupWidget())
        return false;
    QTest::keyClick(QApplication::activePopupWidget(), command);
    settle();
    return true;
}

struct KeyboardInSight : ::testing::Test {
    SettingsEnv env;
    ProgramWindows windows;
    std::unique_ptr<Main> main;
    QString data, bak;
    QByteArray registerBefore;

    KeyboardInSight()
    {
        vemo::test::SetUpProgram(env);  // the keys of every window as the program has them
        data = env.app.settings.DataPath;
        bak = env.app.settings.PFBakPath;
        RegisterData reg;
        reg.names[1] = QStringLiteral("Growth");
        EXPECT_FALSE(WriteRegister(data, reg));
        for (const char* ext : {"EQY", "DIV"}) {
            QFile f(data + QStringLiteral("DORI1.") + QLatin1String(ext));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        }
        WriteJuvIni(data, QStringLiteral("Portfolio"), QStringLiteral("LastPF"), QStringLiteral("1"));
        registerBefore = bytesOf(data + QStringLiteral("PFHEAD.JUV"));
        EXPECT_EQ(registerBefore.size(), 99 * 62);
        env.app.shell = nullptr;  // the main window serves the windows
        main = std::make_unique<Main>(env.app, windows.registry);
        EXPECT_TRUE(vemo::test::showActive(main.get()));
        main->MDIForm_Activate();
        settle();
    }
    ~KeyboardInSight() override { main.reset(); }

    QWidget* listFrame() const { return main->isWindowLoaded(Win::PFSel) ? windowFrame(main->loadWindow(Win::PFSel)) : nullptr; }

    // F2, then SELECT by its key, as a user selects the highlighted portfolio.
    void selectByKeys()
    {
        ASSERT_TRUE(press(Qt::Key_F2));
        ASSERT_TRUE(listFrame() && listFrame()->isVisible());
        ASSERT_TRUE(press(Qt::Key_S, Qt::AltModifier));
        // A button's key presses it after a moment.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !(listFrame() && listFrame()->isVisible()); }, 2000));
        settle();
        ASSERT_EQ(env.app.pf.PFName.trimmed(), "Growth");
    }

    // The keys that reached the hidden list: a name removed (its files offered for deletion)
    // and a name typed over. They change nothing now.
    void strayKeysChangeNothing()
    {
        const qsizetype told = env.prompter.shown.size();
        for (const Qt::Key k : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Space, Qt::Key_Return, Qt::Key_Left, Qt::Key_X,
                                Qt::Key_Return})
            EXPECT_TRUE(press(k));
        EXPECT_EQ(env.prompter.shown.size(), told) << env.prompter.shown.last().text.toStdString();
        EXPECT_EQ(keyboardOutOfSight(), "");
        EXPECT_EQ(bytesOf(data + QStringLiteral("PFHEAD.JUV")), registerBefore);
        EXPECT_TRUE(QFile::exists(data + QStringLiteral("DORI1.EQY")));
        EXPECT_TRUE(QFile::exists(data + QStringLiteral("DORI1.DIV")));
    }

    // The list shown and selected again: it has nothing changed to ask about, and the register
    // is as it was, byte for byte.
    void listUnchanged()
    {
        const qsizetype told = env.prompter.shown.size();
        selectByKeys();
        EXPECT_EQ(env.prompter.shown.size(), told) << env.prompter.shown.last().text.toStdString();
        EXPECT_EQ(bytesOf(data + QStringLiteral("PFHEAD.JUV")), registerBefore);
    }
};

} // namespace

// After SELECT the hidden list's grid stayed the main window's focus: Left, Left, Space and Enter
// asked to delete the portfolio's files out of nowhere, and Left, a letter and Enter renamed it
// unseen, the next SELECT offering to save the list so changed.
TEST_F(KeyboardInSight, AfterSelectTheHiddenListTakesNoKey)
{
    selectByKeys();
    EXPECT_EQ(keyboardOutOfSight(), "");
    EXPECT_EQ(QApplication::activeWindow(), main.get());
    strayKeysChangeNothing();
    // The main window's menus are the keyboard's: Alt+F opens File.
    ASSERT_TRUE(press(Qt::Key_F, Qt::AltModifier));
    EXPECT_NE(QApplication::activePopupWidget(), nullptr);
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    listUnchanged();
}

// The same after a backup and a restore, each made and closed from the keyboard.
TEST_F(KeyboardInSight, AfterABackupAndARestoreTheHiddenListTakesNoKey)
{
    selectByKeys();
    for (const Qt::Key command : {Qt::Key_B, Qt::Key_R}) {
        SCOPED_TRACE(command == Qt::Key_B ? "backup" : "restore");
        ASSERT_TRUE(pressMenu(Qt::Key_F, command));
        QPointer<QWidget> copy = main->isWindowLoaded(Win::PFBak) ? main->loadWindow(Win::PFBak) : nullptr;
        ASSERT_TRUE(copy && copy->isVisible());
        ASSERT_EQ(QApplication::activeWindow(), copy.data());
        // Tab to "... all files", Enter; the scripted prompter answers OK to each question.
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        ASSERT_EQ(nameOf(QApplication::focusWidget()), "Command3");
        press(Qt::Key_Return);
        ASSERT_FALSE(env.prompter.shown.isEmpty());
        EXPECT_EQ(env.prompter.shown.last().title, "Backup/Restore");
        EXPECT_EQ(keyboardOutOfSight(), "");
        EXPECT_EQ(QApplication::activeWindow(), copy.data());
        press(Qt::Key_Escape);
        EXPECT_FALSE(copy && copy->isVisible());
        EXPECT_EQ(keyboardOutOfSight(), "");
        strayKeysChangeNothing();
    }
    listUnchanged();
}

namespace {

enum class Outcome { Completed, Refused, Cancelled };

struct CopyCase {
    const char* name;
    Qt::Key command;  // the File menu's letter: Backup or Restore
    Outcome outcome;
};

const CopyCase CopyCases[] = {
    {"backup completed", Qt::Key_B, Outcome::Completed},
    {"backup refused", Qt::Key_B, Outcome::Refused},
    {"backup cancelled", Qt::Key_B, Outcome::Cancelled},
    {"restore completed", Qt::Key_R, Outcome::Completed},
    {"restore refused", Qt::Key_R, Outcome::Refused},
    {"restore cancelled", Qt::Key_R, Outcome::Cancelled},
};

// A message box the real prompter showed: its title and the window it stood over.
struct BoxShown {
    QString title;
    QPointer<QWidget> over;
};

} // namespace

// After "File Backup/Restore completed" the keyboard went to the main window, whose menus the
// backup window holds: the next question of the command had stood over the main window (the
// window system had not yet handed the keyboard back after the first), and answering it gave the
// main window the keyboard. Every message of Backup all and Restore all stands over the backup
// window, completed, refused or cancelled, and gives the keyboard back to it.
TEST_F(KeyboardInSight, EveryMessageOfACopyGivesTheKeyboardBackToTheCopyWindow)
{
    QtPrompter real(main.get());
    env.app.prompter = &real;
    selectByKeys();
    // A backup to restore from.
    for (const char* name : {"PFHead.JUV", "JUV.ini"})
        ASSERT_TRUE(QFile::copy(files::resolve(data + QLatin1String(name)), bak + QLatin1String(name))) << name;
    for (const CopyCase& c : CopyCases) {
        SCOPED_TRACE(c.name);
        // Refused: a backup folder inside the data folder.
        env.app.settings.PFBakPath = c.outcome == Outcome::Refused ? data + QStringLiteral("inside/") : bak;
        if (c.outcome == Outcome::Refused && QDir().mkpath(data + QStringLiteral("inside")))
            QFile(data + QStringLiteral("inside/JUV.ini")).open(QIODevice::WriteOnly);
        ASSERT_TRUE(pressMenu(Qt::Key_F, c.command));
        QPointer<QWidget> copy = main->isWindowLoaded(Win::PFBak) ? main->loadWindow(Win::PFBak) : nullptr;
        ASSERT_TRUE(copy && copy->isVisible());
        // Each box answered as a user answers it: OK at the question (Cancel is its default),
        // or Escape; Enter at any other.
        QList<BoxShown> boxes;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            boxes.append({box->windowTitle(), box->parentWidget() ? box->parentWidget()->window() : nullptr});
            if (box->windowTitle() == QLatin1String("Copy all Files") && c.outcome == Outcome::Cancelled) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else if (box->windowTitle() == QLatin1String("Copy all Files")) {
                QAbstractButton* ok = box->button(QMessageBox::Ok);
                EXPECT_TRUE(vemo::test::answerable(ok));  // held back a moment as the box shows
                ok->setFocus(Qt::BacktabFocusReason);
                QTest::keyClick(ok, Qt::Key_Return);
            } else {
                QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
            }
        });
        answer.start(5);
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        ASSERT_EQ(nameOf(QApplication::focusWidget()), "Command3");
        press(Qt::Key_Return);
        settle();
        answer.stop();
        ASSERT_FALSE(boxes.isEmpty());
        if (c.outcome == Outcome::Cancelled)
            EXPECT_EQ(boxes.size(), 1);
        else
            EXPECT_EQ(boxes.last().title, "Backup/Restore");
        for (const BoxShown& b : boxes)
            EXPECT_EQ(b.over, copy.data()) << b.title.toStdString() << " stood over " << nameOf(b.over).toStdString();
        EXPECT_EQ(keyboardOutOfSight(), "");
        EXPECT_EQ(QApplication::activeWindow(), copy.data());
        // Escape there closes it, and the main window has the keyboard again.
        press(Qt::Key_Escape);
        EXPECT_FALSE(copy && copy->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), main.get());
        EXPECT_EQ(keyboardOutOfSight(), "");
    }
    env.app.prompter = &env.prompter;
    env.app.settings.PFBakPath = bak;
    strayKeysChangeNothing();
    listUnchanged();
}
