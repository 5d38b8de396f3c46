// A window that closes itself once its message is answered gives the keyboard back to the
// window under it: the real message box, answered with Enter as a user answers it.
#include "widgets/ChildWindow.h"
#include "widgets/QtPrompter.h"
#include "support/ShownWindow.h"
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

using namespace vemo;
using vemo::test::settle;

namespace {

// Enter on the message box once it is up.
void answerNextBoxWithEnter()
{
    QTimer::singleShot(0, [] {
        if (QWidget* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            QTest::keyClick(box, Qt::Key_Return);
        else
            answerNextBoxWithEnter();
    });
}

// A dialog that, once shown, tells why it cannot stay and closes itself: `close` after the
// message is answered.
class TellingDialog : public QDialog {
public:
    TellingDialog(QWidget* parent, std::function<void(QDialog&)> close) : QDialog(parent), close_(std::move(close)) {}

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        QTimer::singleShot(0, this, [this] {
            answerNextBoxWithEnter();
            QtPrompter real(this);
            Prompter& prompter = real;
            prompter.message(QStringLiteral("There are no Market Prices to use for this report."), QStringLiteral("Vemo"));
            close_(*this);
        });
    }

private:
    std::function<void(QDialog&)> close_;
};

struct KeyboardBack : ::testing::Test {
    QMainWindow main;
    QMdiArea* area = new QMdiArea(&main);

    KeyboardBack()
    {
        main.setCentralWidget(area);
        main.resize(500, 400);
    }
    // A modal dialog over `over` that closes itself once its message is answered.
    static void runTelling(QWidget* over, bool keyboardBack)
    {
        TellingDialog d(over, [keyboardBack](QDialog& self) {
            if (keyboardBack)
                KeyboardBackWhenClosed(&self);
            self.reject();
        });
        d.exec();
        settle();
    }
};

} // namespace

// As the price-list chooser over the report window did: both went, and nothing was the active
// window. The main window is, its child area's window the one with the keyboard.
TEST_F(KeyboardBack, AfterAModalDialogClosesItselfTheWindowUnderItHasTheKeyboard)
{
    auto* child = new QWidget;
    child->setFocusPolicy(Qt::StrongFocus);
    QMdiSubWindow* sub = area->addSubWindow(child);
    sub->show();
    ASSERT_TRUE(vemo::test::showActive(&main));
    area->setActiveSubWindow(sub);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), child);

    runTelling(&main, false);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);  // the fault, as it was

    ASSERT_TRUE(vemo::test::showActive(&main));
    runTelling(&main, true);
    EXPECT_EQ(QApplication::activeWindow(), &main);
    EXPECT_EQ(QApplication::focusWidget(), child);

    // A child window that closes itself as it opens, over nothing else: the main window.
    auto* report = new QWidget;
    QMdiSubWindow* reportFrame = area->addSubWindow(report);
    reportFrame->setAttribute(Qt::WA_DeleteOnClose);
    reportFrame->show();
    settle();
    runTelling(report, true);
    EXPECT_EQ(QApplication::activeWindow(), &main);
    EXPECT_TRUE(closeWindowAfterTelling(report));
    settle();
    EXPECT_EQ(QApplication::activeWindow(), &main);
}

// The keyboard goes back to a dialog still open under the one that closed itself; a window
// opened in its place, and made the active one, keeps it; and a window that stays open after
// all loses nothing.
TEST_F(KeyboardBack, ADialogStillOpenOrAWindowOpenedInItsPlaceKeepsTheKeyboard)
{
    ASSERT_TRUE(vemo::test::showActive(&main));
    QDialog under(&main);
    QTimer::singleShot(0, &under, [&] {
        runTelling(&under, true);
        EXPECT_EQ(QApplication::activeModalWidget(), &under);
        EXPECT_EQ(QApplication::activeWindow(), &under);
        under.reject();
    });
    under.exec();
    settle();

    QPointer<QDialog> opened;
    TellingDialog d(&main, [&opened](QDialog& self) {
        KeyboardBackWhenClosed(&self);
        self.reject();
        opened = new QDialog(self.parentWidget());
        opened->setAttribute(Qt::WA_DeleteOnClose);
        opened->show();
        opened->activateWindow();
    });
    d.exec();
    settle();
    ASSERT_TRUE(opened);
    EXPECT_EQ(QApplication::activeWindow(), opened.data());
    opened->close();
    settle();

    // A close refused: the window that stays keeps the keyboard.
    QDialog stays(&main);
    stays.setModal(false);
    ASSERT_TRUE(vemo::test::showActive(&stays));
    KeyboardBackWhenClosed(&stays);
    settle();
    EXPECT_EQ(QApplication::activeWindow(), &stays);
}

// Every window of the program's own raised over a child window gives the keyboard back to it
// as it goes, however it goes, by the one watcher the program installs: a question closed with
// Esc, one closed by its own button, a dialog closed by its caller, and a progress box shown and
// hidden within one piece of work (the keyboard went nowhere after the holdings report's).
TEST_F(KeyboardBack, EveryWindowRaisedOverAChildWindowGivesItTheKeyboardBackAsItGoes)
{
    KeyboardBackAfterEveryWindow(qApp);
    auto* child = new QWidget;
    auto* first = new QPushButton(QStringLiteral("First"), child);
    auto* second = new QPushButton(QStringLiteral("Second"), child);
    second->move(0, 40);
    QMdiSubWindow* sub = area->addSubWindow(child);
    sub->show();
    ASSERT_TRUE(vemo::test::showActive(&main));
    area->setActiveSubWindow(sub);
    second->setFocus();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), second);
    (void)first;

    const std::vector<std::pair<const char*, std::function<void(QDialog&)>>> ways = {
        {"Esc", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"its own button", [](QDialog& d) { d.findChild<QPushButton*>()->click(); }},
        {"closed by its caller", [](QDialog& d) { d.close(); }},
    };
    for (const auto& [how, closeIt] : ways) {
        SCOPED_TRACE(how);
        QDialog question(child);
        auto* yes = new QPushButton(QStringLiteral("&Yes"), &question);
        QObject::connect(yes, &QPushButton::clicked, &question, &QDialog::accept);
        QTimer::singleShot(0, &question, [&question, closeIt] {
            QApplication::setActiveWindow(&question);
            settle();
            closeIt(question);
        });
        question.exec();
        settle();
        EXPECT_EQ(QApplication::activeWindow(), &main);
        EXPECT_EQ(QApplication::focusWidget(), second);
    }

    // Shown and gone before the window system has handed it the keyboard.
    {
        QDialog progress(child);
        progress.show();
        progress.hide();
    }
    settle();
    settle();
    EXPECT_EQ(QApplication::activeWindow(), &main);
    EXPECT_EQ(QApplication::focusWidget(), second);

    // The watcher goes with the test: the other cases see the program without it.
    delete qApp->findChild<QObject*>(QStringLiteral("vemo_keyboardBackAfterWindows"), Qt::FindDirectChildrenOnly);
}
