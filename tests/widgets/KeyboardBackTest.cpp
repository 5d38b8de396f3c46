// A window that closes itself once its message is answered gives the keyboard back to the
// window under it: the real message box, answered with Enter as a user answers it.
#include "widgets/ChildWindow.h"
#include "widgets/QtPrompter.h"
#include "support/ShownWindow.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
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

// A child window the program hides rather than closes (the portfolio list after SELECT), or a
// control it hides or disables, kept the keyboard when its window was not the active one, or
// when nothing else of its child window could take it: the keys typed next changed it unseen.
// Whatever is hidden or disabled inside a shown window gives up the keyboard, to the next
// control of its child window, else to the child window on top, else to no control; and a key
// that would still reach one changes nothing there.
TEST_F(KeyboardBack, AHiddenOrDisabledPartOfAShownWindowGivesUpTheKeyboard)
{
    KeyboardBackAfterEveryWindow(qApp);
    ASSERT_TRUE(vemo::test::showActive(&main));
    auto* under = new QWidget;
    auto* below = new QPushButton(QStringLiteral("Below"), under);
    QMdiSubWindow* underFrame = area->addSubWindow(under);
    underFrame->show();
    auto* list = new QWidget;
    auto* name = new QLineEdit(list);
    auto* next = new QLineEdit(list);
    next->move(0, 40);
    QMdiSubWindow* listFrame = area->addSubWindow(list);
    listFrame->show();
    const auto focusIn = [&](QWidget* w) {
        listFrame->show();
        w->show();
        list->setEnabled(true);
        area->setActiveSubWindow(listFrame);
        w->setFocus();
        settle();
        ASSERT_EQ(QApplication::focusWidget(), w);
    };

    // A control hidden: the next one of its child window.
    focusIn(name);
    name->hide();
    settle();
    EXPECT_EQ(QApplication::focusWidget(), next);

    // The child window hidden: the one under it, and never the hidden one again.
    focusIn(name);
    listFrame->hide();
    settle();
    EXPECT_EQ(QApplication::focusWidget(), below);
    EXPECT_EQ(area->activeSubWindow(), underFrame);

    // Hidden while a dialog had the keyboard: not given back to it when the dialog goes.
    focusIn(name);
    {
        QDialog dialog(&main);
        QTimer::singleShot(0, &dialog, [&] {
            listFrame->hide();
            dialog.reject();
        });
        dialog.exec();
    }
    settle();
    EXPECT_NE(main.focusWidget(), name);
    EXPECT_TRUE(!QApplication::focusWidget() || QApplication::focusWidget()->isVisible());

    // Nothing else to take it: no control has it, and the main window's keys still work.
    focusIn(name);
    underFrame->hide();
    listFrame->hide();
    settle();
    EXPECT_EQ(main.focusWidget(), nullptr);
    EXPECT_EQ(QApplication::activeWindow(), &main);

    // A hidden control given the focus by the program gives it up once the focus has settled,
    // and a key sent to it all the same changes nothing.
    listFrame->show();
    area->setActiveSubWindow(listFrame);
    name->hide();
    name->setFocus();
    settle();
    EXPECT_NE(QApplication::focusWidget(), name);
    QTest::keyClick(name, Qt::Key_X);
    EXPECT_EQ(name->text(), "");

    // A child window disabled: its control gives the keyboard up, and takes no key.
    focusIn(next);
    list->setEnabled(false);
    settle();
    EXPECT_NE(QApplication::focusWidget(), next);
    QTest::keyClick(next, Qt::Key_X);
    EXPECT_EQ(next->text(), "");

    delete qApp->findChild<QObject*>(QStringLiteral("vemo_keyboardBackAfterWindows"), Qt::FindDirectChildrenOnly);
}

// Alt and a letter that no control of the window answered reached the box with the keyboard as
// the letter: a main menu's Alt+T pressed in a dialog typed "t" into the name being typed, or
// chose a drop-down's item beginning with it. It types and chooses nothing; the window's own Alt
// letters and plain typing work as before.
TEST_F(KeyboardBack, AnAltLetterNothingAnswersTypesNothingIntoABox)
{
    KeyboardBackAfterEveryWindow(qApp);
    QDialog d;
    auto* name = new QLineEdit(&d);
    auto* number = new QSpinBox(&d);
    number->move(0, 40);
    auto* choice = new QComboBox(&d);
    choice->addItems({QStringLiteral("Apple"), QStringLiteral("Tea"), QStringLiteral("57"), QStringLiteral("7")});
    choice->move(0, 120);
    auto* ok = new QPushButton(QStringLiteral("&OK"), &d);
    ok->move(0, 80);
    int pressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&pressed] { ++pressed; });
    ASSERT_TRUE(vemo::test::showActive(&d));
    for (QWidget* box : {static_cast<QWidget*>(name), static_cast<QWidget*>(number), static_cast<QWidget*>(choice)}) {
        box->setFocus();
        number->selectAll();
        settle();
        for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::AltModifier), Qt::AltModifier | Qt::ShiftModifier}) {
            QTest::keyClick(d.windowHandle(), Qt::Key_T, mods);
            QTest::keyClick(d.windowHandle(), Qt::Key_5, mods);
        }
        QTest::keyClick(d.windowHandle(), Qt::Key_O, Qt::AltModifier);
        QTest::qWait(250);  // a button's key presses it after a moment
        QTest::keyClick(d.windowHandle(), Qt::Key_7);
        settle();
    }
    EXPECT_EQ(name->text(), "7");
    EXPECT_EQ(number->text(), "7");
    EXPECT_EQ(choice->currentText(), "7");  // not "Tea", nor "57"
    EXPECT_EQ(pressed, 3);

    // The watcher goes with the test: the other cases see the program without it.
    delete qApp->findChild<QObject*>(QStringLiteral("vemo_keyboardBackAfterWindows"), Qt::FindDirectChildrenOnly);
}

// A question with a list to show, No its default: the watcher took the No button, hidden for a
// moment while the box laid its buttons out again to add "Show Details...", for a control gone,
// and the keyboard went to Yes, so that Enter answered Yes (the user's link made a new, empty
// file in a synced folder still filling). The default button keeps the keyboard, and Enter, sent
// where the keyboard is, answers it.
TEST_F(KeyboardBack, AQuestionWithADetailKeepsTheKeyboardOnItsDefaultButton)
{
    KeyboardBackAfterEveryWindow(qApp);
    ASSERT_TRUE(vemo::test::showActive(&main));
    for (const MsgButtons buttons : {MsgButtons::YesNoDefaultNo, MsgButtons::OkCancelDefaultCancel}) {
        QTimer::singleShot(0, [] {
            settle();
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QAbstractButton* keeps = box->button(QMessageBox::No) ? box->button(QMessageBox::No) : box->button(QMessageBox::Cancel);
            EXPECT_EQ(box->focusWidget(), keeps);
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
        });
        QtPrompter real(&main);
        Prompter& prompter = real;
        const MsgAnswer a = prompter.detailedMessage(QStringLiteral("Are these files new, never made?"),
                                                     QStringLiteral("Files not there yet:\n/sync/Bank1.b1"),
                                                     QStringLiteral("Vemo"), buttons, MsgIcon::Question);
        EXPECT_TRUE(a == MsgAnswer::No || a == MsgAnswer::Cancel) << int(a);
    }
    delete qApp->findChild<QObject*>(QStringLiteral("vemo_keyboardBackAfterWindows"), Qt::FindDirectChildrenOnly);
}
