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
#include <QTest>
#include <QTimer>
#include <functional>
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
