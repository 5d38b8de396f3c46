// The progress box, the "SAVED" notice and the about box.
#include "shell/AbtVemoWindow.h"
#include "core/WindowNames.h"
#include "core/App.h"
#include "shell/MainWindow.h"
#include "shell/RecSavWindow.h"
#include "widgets/TaskBox.h"
#include "widgets/WindowRegistry.h"
#include "support/ScriptedPrompter.h"
#include "support/ShownWhole.h"
#include "support/TempDir.h"
#include "core/FileIO.h"
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <QEvent>
#include <QCoreApplication>
#include <QEventLoop>

using namespace vemo;

namespace {

// Drives the short-lived windows that tell the user how work is going: the progress box through
// its controller, the saved notice and the about box through the main window. The progress box
// tests need only a bare parent widget, while the others share a fixture whose prompter records
// messages instead of showing them. No event loop runs in the tests, so they pump timers and
// deferred deletions by hand before checking that a window has gone.
TEST(TaskBoxTest, NextUseAfterUnloadStartsFromTheDesignState)
{
    QWidget parent;
    TaskBoxController box(&parent);
    box.start(QStringLiteral("Market Values"), QStringLiteral("Loading -  WAIT"));
    box.setItem(QStringLiteral("BHP"));
    box.finishWithOk();
    TaskBox* w = box.window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Market Values"));
    // isVisibleTo(w) asks whether the label would show if the box were shown, so the result
    // doesn't depend on the box being on screen.
    EXPECT_TRUE(w->label3()->isVisibleTo(w));
    EXPECT_EQ(w->label3()->text(), QStringLiteral("BHP"));
    EXPECT_TRUE(w->command1()->isVisibleTo(w));
    EXPECT_EQ(w->label1()->font().pointSize(), 12);

    // isOpen() must turn false without any events being processed. The pointer w is not used after
    // this, since load() provides the window for the next use.
    box.close();
    EXPECT_FALSE(box.isOpen());
    TaskBox* fresh = box.load();
    EXPECT_EQ(fresh->windowTitle(), QStringLiteral("Task Box"));
    EXPECT_EQ(fresh->label1()->text(), QStringLiteral("Label1"));
    EXPECT_EQ(fresh->label2()->text(), QStringLiteral("Checking:"));
    EXPECT_FALSE(fresh->label2()->isVisibleTo(fresh));
    EXPECT_FALSE(fresh->label3()->isVisibleTo(fresh));
    EXPECT_TRUE(fresh->label3()->text().isEmpty());
    EXPECT_FALSE(fresh->command1()->isVisibleTo(fresh));
}

TEST(TaskBoxTest, OkButtonClosesTheBoxAndASecondStartReusesIt)
{
    QWidget parent;
    TaskBoxController box(&parent);
    box.start(QStringLiteral("Deposits"), QStringLiteral("Sorting DEPOSITS  -  WAIT"));
    TaskBox* first = box.window();
    // Started again with no close() between: the window stays the same and only its texts change.
    box.start(QStringLiteral("Version Check"), QStringLiteral("Checking"));
    EXPECT_EQ(box.window(), first);
    EXPECT_EQ(first->label1()->text(), QStringLiteral("Checking"));
    box.finishWithOk();
    first->command1()->click();
    // Delivers the deletion that the click may have queued; without a running loop it would stay
    // pending. The pointer first is not used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(box.isOpen());
}

// main is declared last, so it is destroyed first, while the app, prompter and registry it was
// built with still exist.
struct SavedNoticeTest : ::testing::Test {
    App app;
    ScriptedPrompter prompter;
    WindowRegistry registry;
    std::unique_ptr<Main> main;
    SavedNoticeTest()
    {
        app.prompter = &prompter;
        main = std::make_unique<Main>(app, registry);
    }
};

TEST_F(SavedNoticeTest, ModalNoticeIsAPauseOfAbout600Milliseconds)
{
    QElapsedTimer t;
    t.start();
    main->showSaved(true);
    const qint64 ms = t.elapsed();
    // The lower bound leaves 50 ms for an imprecise timer, and the wide upper one allows for a
    // slow machine.
    EXPECT_GE(ms, 550);
    EXPECT_LT(ms, 3000);
    EXPECT_EQ(main->savedNotice(), nullptr);
}

TEST_F(SavedNoticeTest, ModelessNoticeReturnsAtOnceAndGoesByItself)
{
    main->setSavedNoticeInterval(20);
    main->showSaved(false);
    // Still up: had the call waited, the notice would have closed itself by now.
    RecSav* notice = main->savedNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->findChild<QLabel*>("Label1")->text(), QStringLiteral("SAVED"));
    // Shown again while visible: the same notice, its timer running from the first load.
    main->showSaved(false);
    EXPECT_EQ(main->savedNotice(), notice);
    QElapsedTimer t2;
    t2.start();
    // The notice's timer fires only while events are processed. The loop also ends after 3000 ms,
    // and the check below tells the two exits apart.
    while (main->savedNotice() && t2.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(main->savedNotice(), nullptr);
}

// A save that replaced a link by name, because it named another of the program's files, is told
// once the save stands, naming the link and what it names.
TEST_F(SavedNoticeTest, ALinkASaveReplacedByNameIsToldWithTheNotice)
{
    TestFolder data;
    data.write("DORI1.ADJ", "portfolio 1's trail");
    // DORI2.ADJ becomes a link to DORI1.ADJ, so writing through it would overwrite portfolio 1's
    // trail.
    ASSERT_TRUE(QFile::link(data.file("DORI1.ADJ"), data.file("DORI2.ADJ")));
    // A false result means the write succeeded.
    ASSERT_FALSE(files::writeAtomic(data.file("DORI2.ADJ"), "portfolio 2's trail"));
    main->setSavedNoticeInterval(20);
    main->showSaved(false);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(vemo::testing::WholeText(prompter.shown[0]),
              "A link stood in the place of a file saved: " + QDir::toNativeSeparators(data.file("DORI2.ADJ"))
                  + " (a link to " + QDir::toNativeSeparators(data.file("DORI1.ADJ"))
                  + "). It named a file the program keeps under another name, which is left as it was; the file "
                    "saved took the link's place.");
    // The save replaced the link itself, so the file it pointed to keeps its contents.
    EXPECT_EQ(data.read("DORI1.ADJ"), "portfolio 1's trail");
    main->showSaved(false);  // told once
    EXPECT_EQ(prompter.messages().size(), 1);
}

TEST_F(SavedNoticeTest, ClosingTheAboutBoxGivesHelpBackToTheMainWindow)
{
    QWidget* about = main->openWindow(Win::AbtVemo);
    ASSERT_NE(about, nullptr);
    // Set after the box opens, so the 99 expected below can only come from closing it.
    app.hand.HelpID = QStringLiteral("810");
    about->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app.hand.HelpID, QStringLiteral("99"));
    EXPECT_FALSE(main->isWindowLoaded(Win::AbtVemo));
}

} // namespace
