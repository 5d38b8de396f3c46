// The date-range dialog StatDt for the reports and the clearance, and the report-date dialog
// RepDt, offscreen with a scripted prompter.
#include "reports/ui/DateRangeWindows.h"
#include "reports/ui/RepDtDialog.h"
#include "reports/ui/StatDtDialog.h"
#include "core/App.h"
#include "core/WindowNames.h"
#include "widgets/WindowRegistry.h"
#include "support/FakeShell.h"
#include "support/QStringPrint.h"
#include "support/ScriptedPrompter.h"
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace vemo;

namespace {

// Both dialogs take their report key, clearance code and dates from `app` and hand their result
// back the same way, with a window opened through the shell where the key calls for one. The tests
// therefore set `app` up first, work the controls directly, and then read the report fields, the
// mode code, the recorded prompts and the windows the fake shell was asked to open. No real window
// or message box is involved in that outcome.
class DateRangeDialogTest : public ::testing::Test {
protected:
    // Declared before `app`, which points at both: members are destroyed in reverse order, so the
    // prompter and the shell outlast it.
    ScriptedPrompter prompter;
    FakeShell shell;
    App app;

    DateRangeDialogTest()
    {
        app.prompter = &prompter;
        app.shell = &shell;
        // A fixed day, so that a date box filled with today can be expected to read 5/7/04.
        app.today = [] { return QDate(2004, 7, 5); };
        // A period from an earlier report. Running over all transactions must leave it as it is.
        app.report.RangeFrom = QStringLiteral("19990101");
        app.report.RangeTo = QStringLiteral("19991231");
        shell.menusEnabled = false;  // the caller holds the menus
    }
    // StatDt for a report key, or for a clearance code when `mode` is one.
    std::unique_ptr<StatDt> statDt(const char* repKey, int mode = 0)
    {
        // Key and mode go in before the dialog is made, because it chooses its caption and
        // controls from them on opening. The default mode of 0 also clears a code left by an
        // earlier dialog.
        app.report.RepKey = QString::fromLatin1(repKey);
        app.hand.ModeCode = mode;
        return std::make_unique<StatDt>(app);
    }
    // Counts over everything recorded since `shown` was last cleared; each comparison adds 1 or 0.
    int beeps() const
    {
        int n = 0;
        for (const auto& r : prompter.shown)
            n += r.kind == PromptRecord::Beep;
        return n;
    }
};

} // namespace

TEST_F(DateRangeDialogTest, StatDtOpensOnAllTransactionsAndTurnsToARange)
{
    auto d = statDt("Deposits");
    EXPECT_EQ(d->windowTitle(), "Deposits Report - All Transactions");
    EXPECT_TRUE(d->Check1->isChecked());
    EXPECT_TRUE(app.report.AllTrans);
    // The dialog is not shown yet, so isVisible() would be false for every control; isVisibleTo()
    // tells whether it would appear with the dialog.
    EXPECT_FALSE(d->Text1->isVisibleTo(d.get()));
    EXPECT_FALSE(d->Label4->isVisibleTo(d.get()));

    d->Check1->click();
    EXPECT_FALSE(app.report.AllTrans);
    EXPECT_EQ(d->Check1->text(), "By Date Range");
    EXPECT_EQ(d->windowTitle(), "Deposits Report - Date Range");
    EXPECT_TRUE(d->Text1->isVisibleTo(d.get()));
    EXPECT_TRUE(d->Label4->isVisibleTo(d.get()));
    EXPECT_EQ(d->Label4->text(), "Enter dates as d/m/yy   eg 30/6/96");
    EXPECT_EQ(d->focusWidget(), d->Text1);
    // Enter in the start box moves on to the finish box.
    d->show();
    d->activateWindow();
    d->Text1->setFocus();
    QTest::keyClick(d->Text1, Qt::Key_Return);
    EXPECT_EQ(d->focusWidget(), d->Text2);

    d->Check1->click();
    EXPECT_TRUE(app.report.AllTrans);
    EXPECT_EQ(d->windowTitle(), "Deposits Report - All Transactions");
}

TEST_F(DateRangeDialogTest, StatDtChecksTheTypedDatesInItsCaption)
{
    struct Case {
        int mode;  // 0: the property report
        const char *start, *finish;
        const char* caption;  // after OK; "" when the period is taken
        bool beep;
        bool focusOnFinish;
        // Left out for the refused cases, where they become null pointers; the loop must not reach
        // their comparisons then.
        const char *dateFrom, *rangeFrom, *rangeTo;
    };
    const Case cases[] = {
        {0, "", "30/6/96", "Date range invalid", true, false},
        {0, "1/7/95", " ", "Date invalid", false, true},
        {0, "31/2/96", "30/6/96", "Invalid dates", true, false},
        {0, "1/7/95", "30/6/96", "", false, false, "01/07/1995", "19950701", "19960630"},
        {0, "1/7/96", "30/6/96", "", false, false, "01/07/1996", "19960701", "19960630"},  // start after finish
        {168, "", "", "Date invalid", false, true},
        {168, "", "abc", "Invalid dates", true, true},
        {168, "7/7/07", "30/6/04", "", false, false, "01/01/1951", "19510101", "20040630"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.start + " - " + c.finish);
        // Both lists only grow, so they are emptied to make the beeps and opened windows those of
        // this case alone.
        prompter.shown.clear();
        shell.opened.clear();
        // A report opens with the box ticked and has to be turned to a range. A clearance opens on
        // a range already, and a click would turn it away from one.
        auto d = statDt("Property", c.mode);
        if (d->Check1->isChecked())
            d->Check1->click();
        d->Text1->setText(QString::fromLatin1(c.start));
        d->Text2->setText(QString::fromLatin1(c.finish));
        d->Command1_Click();
        const bool taken = *c.caption == '\0';
        // Rejected is also the result a dialog starts with, so a refused one that stays open
        // passes here too; the caption and focus below show that it was refused.
        EXPECT_EQ(d->result(), taken ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(beeps(), c.beep ? 1 : 0);
        if (!taken) {
            EXPECT_EQ(d->windowTitle(), c.caption);
            EXPECT_EQ(d->focusWidget(), c.focusOnFinish ? d->Text2 : d->Text1);
            EXPECT_TRUE(shell.opened.isEmpty());
            continue;
        }
        EXPECT_EQ(app.report.DateFrom, c.dateFrom);
        EXPECT_EQ(app.report.RangeFrom, c.rangeFrom);
        EXPECT_EQ(app.report.RangeTo, c.rangeTo);
        EXPECT_FALSE(app.report.AllTrans);
        // A clearance range opens nothing, whatever the report key says.
        EXPECT_EQ(shell.opened, c.mode ? QStringList() : QStringList{Win::Property});
    }
}

TEST_F(DateRangeDialogTest, TheBankClearanceAsksForItsFinishDateOnly)
{
    auto d = statDt("Deposits", 168);
    // The clearance code decides the caption, although the report key still says "Deposits".
    EXPECT_EQ(d->windowTitle(), "EOY Clearance - Bank Accounts");
    EXPECT_FALSE(d->Check1->isVisibleTo(d.get()));
    EXPECT_FALSE(app.report.AllTrans);
    // With no start box to fill in, a clearance takes its start as 1/1/1951, whatever text Text1
    // holds.
    EXPECT_FALSE(d->Text1->isVisibleTo(d.get()));
    EXPECT_FALSE(d->Label2->isVisibleTo(d.get()));
    EXPECT_TRUE(d->Text2->isVisibleTo(d.get()));
    EXPECT_EQ(d->focusWidget(), d->Text2);
}

TEST_F(DateRangeDialogTest, AllTransactionsKeepThePeriodAndOpenTheReportWindow)
{
    auto d = statDt("PStatusClsc");
    // Set after the dialog is open, so that it is OK that has to clear it.
    app.report.ByCode = true;
    d->Command1_Click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_TRUE(app.report.AllTrans);
    EXPECT_FALSE(app.report.ByCode);
    EXPECT_EQ(app.report.RangeFrom, "19990101");
    EXPECT_EQ(app.report.RangeTo, "19991231");
    EXPECT_EQ(shell.opened, QStringList{Win::Status});
    EXPECT_EQ(shell.menusBoundTo, Win::Status);  // the report window holds the menus
    EXPECT_FALSE(shell.menusEnabled);
}

TEST_F(DateRangeDialogTest, CancelEndsAClearanceAndGivesAReportsMenusBack)
{
    for (int mode : {166, 167, 168, 169}) {
        auto d = statDt("Property", mode);
        d->Command2_Click();
        EXPECT_EQ(app.hand.ModeCode, 999) << mode;
        EXPECT_FALSE(shell.menusEnabled) << mode;  // the clearance gives them back itself
    }
    // Mode 0 replaces the 999 left by the loop. The menus are still off at this point, so finding
    // them on below is the work of Escape alone.
    auto d = statDt("Property");
    d->Check1->click();
    // QDialog answers Escape with reject(), which must give the menus back just as the Cancel
    // button does.
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_EQ(app.hand.ModeCode, 0);
    EXPECT_TRUE(shell.menusEnabled);
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_EQ(d->result(), QDialog::Rejected);
}

TEST_F(DateRangeDialogTest, RepDtOpensWithTodayAndOpensTheStatusReport)
{
    app.report.RepKey = QStringLiteral("CStatus");
    RepDt d(app);
    EXPECT_EQ(d.Text1[0]->text(), "5/7/04");
    EXPECT_TRUE(d.Check1->isChecked());
    EXPECT_FALSE(d.Text1[1]->isVisibleTo(&d));
    EXPECT_TRUE(d.windowTitle().isEmpty());
    d.Command1_Click();
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(app.report.RepDate, "5/7/04");
    EXPECT_TRUE(app.report.AllTrans);
    EXPECT_EQ(shell.opened, QStringList{Win::COStatus});
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(DateRangeDialogTest, RepDtRefusesWrongDatesWithItsMessages)
{
    app.report.RepKey = QStringLiteral("TransRep");
    RepDt d(app);
    d.Check1->click();
    EXPECT_FALSE(app.report.AllTrans);
    EXPECT_EQ(d.Check1->text(), "By Date Range");
    EXPECT_EQ(d.Text1[2]->text(), "5/7/04");  // an empty end takes today
    EXPECT_EQ(d.focusWidget(), d.Text1[1]);

    // One day after the end date of 5/7/04, the smallest step that is refused.
    d.Text1[1]->setText(QStringLiteral("6/7/04"));
    d.Command1_Click();
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->text, "End date is earlier than Start date");
    EXPECT_EQ(prompter.lastMessage()->title, "Date Range");
    EXPECT_EQ(d.focusWidget(), d.Text1[1]);
    EXPECT_TRUE(shell.opened.isEmpty());

    // The start is still later than the end, yet the message is about the report date: that one is
    // checked first.
    d.Text1[0]->setText(QStringLiteral("abc"));
    d.Command1_Click();
    EXPECT_EQ(prompter.lastMessage()->text, "Report date invalid");
    EXPECT_EQ(prompter.lastMessage()->title, "Report Date");
    EXPECT_EQ(d.focusWidget(), d.Text1[0]);

    d.Text1[0]->setText(QStringLiteral("5/7/04"));
    d.Text1[1]->setText(QStringLiteral("5/7/04"));  // a start equal to the end is taken
    d.Command1_Click();
    // One entry in all, so neither of the two refused attempts opened a window.
    EXPECT_EQ(shell.opened, QStringList{Win::COStatus});
    EXPECT_EQ(app.report.RangeFrom, "20040705");
}

TEST_F(DateRangeDialogTest, RepDtForAnotherKeyStaysOpenWithTheDatesHandedOver)
{
    app.report.RepKey = QStringLiteral("Deposits");
    RepDt d(app);
    d.Check1->click();
    d.Text1[1]->setText(QStringLiteral("1/7/03"));
    d.Command1_Click();
    // The same typed date is handed over in two forms, dd/mm/yyyy for DateFrom and yyyymmdd for
    // the range. The end was not typed and is today's date, put in when the range was turned on.
    EXPECT_EQ(app.report.DateFrom, "01/07/2003");
    EXPECT_EQ(app.report.RangeTo, "20040705");
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_NE(d.result(), QDialog::Accepted);

    // OK left the dialog open for this key, so it is Cancel that gives the menus back.
    d.Command2_Click();
    EXPECT_TRUE(shell.menusEnabled);
}

TEST_F(DateRangeDialogTest, BothDialogsAreRegisteredByName)
{
    WindowRegistry registry;
    // Only the names are looked up; neither dialog is opened through the registry here.
    registerDateRangeDialogs(registry);
    EXPECT_TRUE(registry.hasWindow(Win::StatDt));
    EXPECT_TRUE(registry.hasWindow(Win::RepDt));
}

// The property period dialog showed an empty framed box over all transactions.
TEST_F(DateRangeDialogTest, StatDtFrameGoesWithTheDates)
{
    auto d = statDt("Property");
    d->show();
    EXPECT_FALSE(d->Shape2->isVisible());
    // Measured while the dates are hidden, to show that bringing them in does not resize the
    // dialog.
    const QSize size = d->size();
    d->Check1->click();
    EXPECT_TRUE(d->Shape2->isVisible());
    EXPECT_TRUE(d->Text1->isVisible());
    EXPECT_EQ(d->size(), size);  // the room was kept
    d->Check1->click();
    EXPECT_FALSE(d->Shape2->isVisible());
}
