// The period dialog "Trans History" offscreen: the period it hands over, its refusals, the
// list it opens by list key, and its keys.
#include "lists/ui/ListWindows.h"
#include "lists/ui/THTypeDialog.h"
#include "core/App.h"
#include "core/WindowNames.h"
#include "widgets/WindowRegistry.h"
#include "support/FakeShell.h"
#include "support/QStringPrint.h"
#include "support/ScriptedPrompter.h"
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace vemo;

namespace {

// Drives the period dialog through its own widgets and reads the outcome from three places: the
// period in app.report, the window names in shell.opened and the messages in prompter.shown. The
// path under test runs from the check box, which switches between all transactions and a range,
// through the two date boxes to OK, which either refuses with a message or fills in the report and
// opens the list chosen by app.hand.TranListKey. The fixture lives for a whole test, so tests that
// open several dialogs clear or reset this shared state between them.
class THTypeTest : public ::testing::Test {
protected:
    // Declared before app, which is given the addresses of both, so they are destroyed after it.
    ScriptedPrompter prompter;
    FakeShell shell;
    App app;

    THTypeTest()
    {
        app.prompter = &prompter;
        app.shell = &shell;
        // A fixed day whose day and month differ, so a swapped order would show: 5 July gives
        // 5/7/04, not 7/5/04.
        app.today = [] { return QDate(2004, 7, 5); };
        app.hand.TranListKey = QStringLiteral("DateSeq");
        // A period left by an earlier dialog.
        app.report.DateFrom = QStringLiteral("01/01/1999");
        // Marker values: finding 19990101 after a dialog has run shows that it wrote no range.
        app.report.RangeFrom = QStringLiteral("19990101");
        app.report.RangeTo = QStringLiteral("19991231");
        // Starts false so that a test can tell a dialog that gave the menus back (true) from one
        // that did not.
        shell.menusEnabled = false;  // the dialog holds the menus
    }
    // QApplication::focusWidget() is null while no window of the application is active, so the
    // focus checks need this wait.
    static void show(QWidget& w)
    {
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

} // namespace

TEST_F(THTypeTest, OpensOnAllTransactionsAndOkOpensTheHistoryListWithThem)
{
    // The opposite of what is expected, so the true read below must have come from opening the
    // dialog.
    app.report.AllTrans = false;
    THType d(app);
    show(d);
    EXPECT_EQ(d.windowTitle(), "Trans History");
    EXPECT_TRUE(d.Check1->isChecked());
    EXPECT_EQ(d.Check1->text(), "All Transactions");
    EXPECT_TRUE(app.report.AllTrans);
    // isVisible() is true only once the parent window is shown too, so these checks count only
    // after show().
    EXPECT_FALSE(d.Label2->isVisible());
    EXPECT_FALSE(d.Label3->isVisible());
    EXPECT_TRUE(d.Text1->isVisible());
    EXPECT_FALSE(d.Text1->isEnabled());
    EXPECT_FALSE(d.Text2->isEnabled());
    EXPECT_EQ(d.Text1->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), d.Check1);

    d.Command1->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(shell.opened, QStringList{Win::DataLstX});
    EXPECT_TRUE(app.report.AllTrans);
    // All transactions leave the period values as they were.
    EXPECT_EQ(app.report.DateFrom, "01/01/1999");
    EXPECT_EQ(app.report.RangeFrom, "19990101");
    EXPECT_EQ(app.report.RangeTo, "19991231");
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(THTypeTest, ARangeShowsTheBoxesWithTodayAsTheFinishAndTickingAgainKeepsTheirText)
{
    THType d(app);
    show(d);
    // Put in while the box is still disabled, to show that choosing a range replaces it: 1/1/01
    // becomes 5/7/04.
    d.Text2->setText(QStringLiteral("1/1/01"));
    QTest::keyClick(d.Check1, Qt::Key_Space);
    EXPECT_FALSE(d.Check1->isChecked());
    EXPECT_FALSE(app.report.AllTrans);
    EXPECT_EQ(d.Check1->text(), "By Date Range");
    EXPECT_TRUE(d.Label2->isVisible());
    EXPECT_TRUE(d.Label3->isVisible());
    EXPECT_TRUE(d.Text1->isEnabled());
    EXPECT_TRUE(d.Text2->isEnabled());
    EXPECT_EQ(d.Text2->text(), "5/7/04");  // today, d/m/yy
    EXPECT_EQ(QApplication::focusWidget(), d.Text1);

    // Enter moves on as Tab does.
    QTest::keyClicks(d.Text1, QStringLiteral("1/7/03"));
    QTest::keyClick(d.Text1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.Text2);
    EXPECT_EQ(d.result(), 0);
    EXPECT_TRUE(shell.opened.isEmpty());

    // Back to all transactions: the boxes are disabled, the dates stay, OK takes all.
    d.Check1->click();
    EXPECT_TRUE(app.report.AllTrans);
    EXPECT_EQ(d.Check1->text(), "All Transactions");
    EXPECT_FALSE(d.Label2->isVisible());
    EXPECT_FALSE(d.Text1->isEnabled());
    EXPECT_EQ(d.Text1->text(), "1/7/03");
    EXPECT_EQ(QApplication::focusWidget(), d.Command1);
    QTest::keyClick(d.Command1, Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The 1/7/03 still standing in the start box is not handed over; that would have given
    // 20030701.
    EXPECT_EQ(app.report.RangeFrom, "19990101");
    EXPECT_EQ(shell.opened, QStringList{Win::DataLstX});
}

TEST_F(THTypeTest, HandsOverATypedRangeAndRefusesAnEmptyOrUnreadableBox)
{
    // Refused rows leave out the last four members, which are then null; the refused branch must
    // leave the round before they are compared.
    struct Case {
        const char *start, *finish;
        bool refused;
        bool focusOnFinish;
        const char *dateFrom, *dateTo, *rangeFrom, *rangeTo;
    };
    // Dates are read day first: 1/7/03 is 1 July, giving 20030701, while 1/13/03 has no month 13
    // and 31/2/04 no such day. Spaces around a date are dropped, and years may have two or four
    // digits. When both boxes are bad, the focus goes to the start.
    const Case cases[] = {
        {"1/7/03", "30/6/04", false, false, "01/07/2003", "30/06/2004", "20030701", "20040630"},
        {" 5/7/04 ", "5/7/2004", false, false, "05/07/2004", "05/07/2004", "20040705", "20040705"},
        // A start after the finish is taken.
        {"1/7/04", "30/6/03", false, false, "01/07/2004", "30/06/2003", "20040701", "20030630"},
        {"", "30/6/04", true, false},
        {"  ", "", true, false},  // the start is told first
        {"1/7/03", "", true, true},
        {"abc", "30/6/04", true, false},
        {"1/7/03", "31/2/04", true, true},
        {"1/13/03", "xyz", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " - " + c.finish);
        prompter.shown.clear();
        shell.opened.clear();
        // An accepted row overwrites the range, so the markers are set again for the refused rows
        // that follow.
        app.report.RangeFrom = QStringLiteral("19990101");
        app.report.RangeTo = QStringLiteral("19991231");
        THType d(app);
        show(d);
        // Unticking fills the finish box with today, so it has to come before the texts are set,
        // or it would replace the row's finish.
        d.Check1->click();
        d.Text1->setText(QString::fromLatin1(c.start));
        d.Text2->setText(QString::fromLatin1(c.finish));
        d.Command1->click();
        // Holds for refused rows too: the flag follows the check box and does not wait for OK.
        EXPECT_FALSE(app.report.AllTrans);
        if (c.refused) {
            // An ASSERT, because the next lines index the first message.
            ASSERT_EQ(prompter.shown.size(), 1);
            EXPECT_EQ(prompter.shown[0].text, "Date range invalid");
            EXPECT_EQ(prompter.shown[0].title, "Date Range");
            EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::Ok);
            EXPECT_EQ(d.focusWidget(), c.focusOnFinish ? d.Text2 : d.Text1);
            // Zero is also the value of QDialog::Rejected, so the visibility check below is what
            // shows the dialog still open.
            EXPECT_EQ(d.result(), 0);
            EXPECT_TRUE(d.isVisible());
            EXPECT_TRUE(shell.opened.isEmpty());
            EXPECT_EQ(app.report.RangeFrom, "19990101");
            EXPECT_EQ(app.report.RangeTo, "19991231");
            continue;
        }
        EXPECT_TRUE(prompter.shown.isEmpty());
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(app.report.DateFrom, c.dateFrom);
        EXPECT_EQ(app.report.DateTo, c.dateTo);
        EXPECT_EQ(app.report.RangeFrom, c.rangeFrom);
        EXPECT_EQ(app.report.RangeTo, c.rangeTo);
        EXPECT_EQ(shell.opened, QStringList{Win::DataLstX});
    }
}

TEST_F(THTypeTest, OpensTheListItsKeyNames)
{
    const std::pair<const char*, QString> cases[] = {
        {"DateSeq", Win::DataLstX}, {"OptCodeSeq", Win::OptTrans}, {"OptDateSeq", Win::OptTrans}};
    for (const auto& [key, window] : cases) {
        SCOPED_TRACE(key);
        shell.opened.clear();
        app.hand.TranListKey = QString::fromLatin1(key);
        // Never shown: the check box, the texts and the direct handler call work without a visible
        // window.
        THType d(app);
        d.Check1->click();
        d.Text1->setText(QStringLiteral("1/7/03"));
        d.Text2->setText(QStringLiteral("30/6/04"));
        d.Command1_Click();
        EXPECT_EQ(shell.opened, QStringList{window});
        EXPECT_EQ(app.report.RangeFrom, "20030701");
        EXPECT_EQ(app.report.RangeTo, "20040630");
        // The list took the menus over; the dialog gave none back.
        EXPECT_FALSE(shell.menusEnabled);
    }
}

TEST_F(THTypeTest, CancelEscapeAndTheCloseBoxOpenNothingAndGiveTheMenusBack)
{
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        // The round before gave the menus back, so they are taken again here.
        shell.menusEnabled = false;
        THType d(app);
        show(d);
        if (way == 0)
            d.Command2->click();
        else if (way == 1)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            d.close();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(shell.menusEnabled);
        EXPECT_TRUE(shell.opened.isEmpty());
    }
}

TEST_F(THTypeTest, IsRegisteredHoldingTheMainMenus)
{
    WindowRegistry registry;
    registerListWindows(registry);
    ASSERT_TRUE(registry.hasWindow(Win::THType));
    EXPECT_EQ(registry.traits(Win::THType).menus, WindowTraits::Menus::Blocked);
    std::unique_ptr<QWidget> w(registry.create(Win::THType, app, nullptr));
    // qobject_cast gives null for another class, so this checks the type really created, not just
    // that something was.
    EXPECT_NE(qobject_cast<THType*>(w.get()), nullptr);
}

// Enter did not press OK: not on the check box the dialog opens on, nor in the finish box.
TEST_F(THTypeTest, EnterPressesOk)
{
    {
        // The inner scope destroys this dialog before the second one is shown and takes the focus.
        THType d(app);
        show(d);
        QTest::keyClick(d.Check1, Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(shell.opened, QStringList{Win::DataLstX});
    }
    shell.opened.clear();
    THType d(app);
    show(d);
    d.Check1->click();
    QTest::keyClicks(d.Text1, QStringLiteral("1/7/03"));
    QTest::keyClick(d.Text1, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), d.Text2);
    QTest::keyClick(d.Text2, Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(app.report.RangeFrom, "20030701");
    // No finish was typed: this is the 5/7/04 filled in from today.
    EXPECT_EQ(app.report.RangeTo, "20040705");
    EXPECT_EQ(shell.opened, QStringList{Win::DataLstX});
}
