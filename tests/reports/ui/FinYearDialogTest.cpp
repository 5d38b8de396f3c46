// The report period chooser: all transactions or a range, the financial-year presets around
// the turn of the year, typed dates, the refusals in its caption, the captions by report and
// the window its OK opens.
#include "reports/ui/FinYearDialog.h"
#include "reports/ReportFixture.h"
#include "core/FinancialYear.h"
#include "core/WindowNames.h"
#include "support/Keyboard.h"
#include "support/QStringPrint.h"
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace vemo;

namespace {

struct FinYearTest : ::testing::Test, ReportApp {
    std::unique_ptr<FinYear> open(const QString& key, QDate today = QDate(2004, 6, 30))
    {
        app.today = [today] { return today; };
        SetFinancialYear(app, 0);  // July, as the start-up works it out
        app.report.RepKey = key;
        auto d = std::make_unique<FinYear>(app);
        d->show();
        QApplication::setActiveWindow(d.get());
        return d;
    }
    bool beeped() const
    {
        for (const auto& r : prompter.shown)
            if (r.kind == PromptRecord::Beep)
                return true;
        return false;
    }
};

} // namespace

TEST_F(FinYearTest, OkAtOnceHandsOverAllTransactions)
{
    app.report.RangeFrom = "19990101";
    app.report.AllTrans = false;
    auto d = open("PStatusClsc");
    EXPECT_EQ(d->windowTitle(), "Status Report - All Transactions");
    EXPECT_TRUE(app.report.AllTrans);
    EXPECT_TRUE(d->Check1[0]->isChecked());
    EXPECT_FALSE(d->Text1->isVisible());
    EXPECT_FALSE(d->Option1[1]->isVisible());
    app.report.ByCode = true;
    d->Command1->click();
    EXPECT_TRUE(app.report.AllTrans);
    EXPECT_EQ(app.report.RangeFrom, "19990101");  // untouched
    EXPECT_FALSE(app.report.ByCode);
    EXPECT_EQ(shell.opened, QStringList({Win::Status}));
    EXPECT_FALSE(d->isVisible());
}

TEST_F(FinYearTest, PresetsFollowTheFinancialYearOfToday)
{
    struct Case {
        QDate today;
        const char* current[2];
        const char* last[2];
    };
    const Case cases[] = {
        {QDate(2004, 6, 30), {"1/7/03", "30/6/04"}, {"1/7/02", "30/6/03"}},
        {QDate(2004, 7, 1), {"1/7/04", "30/6/05"}, {"1/7/03", "30/6/04"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString().toStdString());
        auto d = open("PStatusClsc", c.today);
        d->Check1[1]->click();
        EXPECT_FALSE(app.report.AllTrans);
        EXPECT_FALSE(d->Check1[0]->isChecked());
        EXPECT_EQ(d->windowTitle(), "Status Report - Date Range");
        EXPECT_TRUE(d->Text1->isVisible());
        EXPECT_TRUE(d->Label4->isVisible());
        EXPECT_EQ(d->Text1->text(), c.current[0]);
        EXPECT_EQ(d->Text2->text(), c.current[1]);
        EXPECT_TRUE(d->Text1->hasFocus());
        d->Option1[2]->click();
        EXPECT_EQ(d->Text1->text(), c.last[0]);
        EXPECT_EQ(d->Text2->text(), c.last[1]);
        d->Option1[0]->click();
        EXPECT_TRUE(d->Text1->text().isEmpty());
        EXPECT_TRUE(d->Text2->text().isEmpty());
    }
}

TEST_F(FinYearTest, SwitchingBackAndForthRestoresThePreset)
{
    auto d = open("RealCG");
    EXPECT_EQ(d->windowTitle(), "Realised Capital Gains - All Transactions");
    d->Check1[1]->click();
    EXPECT_EQ(d->windowTitle(), "Realised Capital Gains - By Date Range");
    d->Text1->setText("5/5/03");
    // A click on the ticked box turns the mode too.
    d->Check1[1]->click();
    EXPECT_TRUE(d->Check1[0]->isChecked());
    EXPECT_TRUE(app.report.AllTrans);
    EXPECT_FALSE(d->Text1->isVisible());
    EXPECT_EQ(d->Text1->text(), "5/5/03");  // hidden, kept
    EXPECT_EQ(d->windowTitle(), "Realised Capital Gains - All Transactions");
    d->Check1[0]->click();
    EXPECT_EQ(d->Text1->text(), "1/7/03");  // typed dates give way to the preset
}

TEST_F(FinYearTest, TypedPeriodIsHandedOver)
{
    auto d = open("PStatusClsc");
    d->Check1[1]->click();
    d->Text1->setText(" 1/7/03 ");
    d->Text2->setText("30/6/04");
    d->Command1->click();
    EXPECT_FALSE(app.report.AllTrans);
    EXPECT_EQ(app.report.DateFrom, "01/07/2003");
    EXPECT_EQ(app.report.DateTo, "30/06/2004");
    EXPECT_EQ(app.report.RangeFrom, "20030701");
    EXPECT_EQ(app.report.RangeTo, "20040630");
    EXPECT_EQ(shell.opened, QStringList({Win::Status}));

    // A start after the finish is taken as it is.
    auto later = open("PStatusClsc");
    later->Check1[1]->click();
    later->Text1->setText("1-8-2004");
    later->Text2->setText("1/7/04");
    later->Command1->click();
    EXPECT_EQ(app.report.RangeFrom, "20040801");
    EXPECT_EQ(app.report.RangeTo, "20040701");
}

TEST_F(FinYearTest, RefusalsInTheCaption)
{
    struct Case {
        const char* start;
        const char* finish;
        const char* caption;
        bool beep;
        bool focusStart;
    };
    const Case cases[] = {
        {"", "", "Date range invalid", true, true},             // "Other": both boxes empty
        {"1/7/03", " ", "Date range invalid", false, false},
        {"31/2/04", "30/6/04", "Invalid dates", true, true},
        {"1/7/03", "tomorrow", "Invalid dates", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        prompter.clear();
        auto d = open("PStatusClsc");
        d->Check1[1]->click();
        d->Option1[0]->click();
        d->Text1->setText(c.start);
        d->Text2->setText(c.finish);
        d->Command1->click();
        EXPECT_EQ(d->windowTitle(), c.caption);
        EXPECT_EQ(beeped(), c.beep);
        EXPECT_TRUE((c.focusStart ? d->Text1 : d->Text2)->hasFocus());
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(shell.opened.isEmpty());
        EXPECT_FALSE(app.report.AllTrans);
    }
}

TEST_F(FinYearTest, CaptionsOfOtherReportsAndTheirWindows)
{
    // a caption stayed "... - All Transactions" over a date range (income), or named another
    // report (GST)
    auto gst = open("GSTRep");
    EXPECT_EQ(gst->windowTitle(), "GST Paid Report - All Transactions");
    gst->Check1[1]->click();
    EXPECT_EQ(gst->windowTitle(), "GST Paid Report - By Date Range");
    gst->Command1->click();
    EXPECT_EQ(shell.opened, QStringList({Win::COStatus}));

    auto income = open("PFIncome");
    EXPECT_EQ(income->windowTitle(), "Income Report - All Transactions");
    income->Check1[1]->click();
    EXPECT_EQ(income->windowTitle(), "Income Report - By Date Range");
    income->Check1[0]->click();
    EXPECT_EQ(income->windowTitle(), "Income Report - All Transactions");

    shell.opened.clear();
    auto trans = open("TransRep");
    EXPECT_EQ(trans->windowTitle(), "Transaction Report - All Transactions");
    trans->Check1[1]->click();
    EXPECT_EQ(trans->windowTitle(), "Transaction Report - By Date Range");
    trans->Command1->click();
    EXPECT_EQ(shell.opened, QStringList({Win::COStatus}));

    shell.opened.clear();
    auto deposits = open("Deposits");
    EXPECT_EQ(deposits->windowTitle(), "Deposits Report - All Transactions");
    deposits->Command1->click();
    EXPECT_EQ(shell.opened, QStringList({Win::Deposits}));
}

TEST_F(FinYearTest, EnterMovesOnAndCancelOpensNothing)
{
    auto d = open("PStatusClsc");
    d->Check1[1]->click();
    ASSERT_TRUE(d->Text1->hasFocus());
    QTest::keyClick(d->Text1, Qt::Key_Return);
    EXPECT_TRUE(d->Text2->hasFocus());
    EXPECT_TRUE(d->isVisible());  // Enter is no OK
    EXPECT_EQ(vemo::test::tabOrder(d.get(), d->Command1),
              QStringList({"Command1", "Command2", "Check1", "Text1", "Text2", "Option1", "Option1", "Option1", "Check1"}));

    d->Command2->setFocus();
    QTest::keyClick(d->Command2, Qt::Key_Return);  // Enter on a button presses it
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(shell.opened.isEmpty());

    auto closed = open("PStatusClsc");
    closed->close();  // the close box is Cancel
    EXPECT_FALSE(closed->isVisible());
    EXPECT_TRUE(shell.opened.isEmpty());
}

// Enter in the realised gains' date boxes never reached OK.
TEST_F(FinYearTest, EnterInTheFinishBoxOrOnAPresetIsOk)
{
    auto d = open("RealCG");
    d->Check1[1]->click();
    d->Text2->setFocus();
    QTest::keyClick(d->Text2, Qt::Key_Return);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(app.report.RangeFrom, "20030701");  // the current year's preset
    EXPECT_EQ(shell.opened, QStringList({Win::Status}));

    shell.opened.clear();
    auto preset = open("RealCG");
    preset->Check1[1]->click();
    preset->Option1[0]->setFocus();
    QTest::keyClick(preset->Option1[0], Qt::Key_Return);
    EXPECT_FALSE(preset->isVisible());
    EXPECT_EQ(shell.opened, QStringList({Win::Status}));
}
