// The period-report window with stand-in builders: its opening for each kind of report (the
// two price lists, refusals and cancels), its graphs, the realised-gains heading sort, the
// print options, printing, Print Special, the graph print, export, report format and the
// layout it keeps when it closes.
#include "reports/ui/StatusWindow.h"
#include "reports/ui/PFStPntDialog.h"
#include "reports/ReportFixture.h"
#include "reports/ui/PriceListChoosers.h"
#include "marketvalues/ui/MVSelDialog.h"
#include "print/PrintDevice.h"
#include "print/ui/PrintVemoDialog.h"
#include "print/ui/ReportFormDialog.h"
#include "print/ui/SaveExlDialog.h"
#include "core/MainCaption.h"
#include "core/SettingsStore.h"
#include "core/WindowNames.h"
#include "widgets/SheetView.h"
#include "support/ChartBars.h"
#include "support/GridTyping.h"
#include "support/Keyboard.h"
#include "support/PdfWords.h"
#include "support/QStringPrint.h"
#include "support/StoredSettings.h"
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::test;

namespace {


// Drives the period-report window from opening to closing with small builders in place of the real
// reports. A test names the report, sets the period, price lists and answers it needs, and then
// calls open(), because the choosers and questions come up while the window opens. After that it
// calls the window's click handlers directly and reads the sheet, the graphs, the logged messages
// or the printed PDF files. A handler for a dialog has to be queued before the click that brings
// the dialog up. The fixture counts builder runs and opened print devices, so a test can also show
// that nothing was built or printed. Stored layouts outlive a test, so those that expect none
// delete the key first.
struct StatusTest : ::testing::Test, ReportApp {
    PeriodReportBuilders builders;
    int builds = 0;
    int devices = 0;

    StatusTest()
    {
        // Wraps a builder so that each run is counted before it is passed on. The builder is
        // captured by value because the parameter is gone by the time the window calls the
        // wrapper.
        auto count = [this](PeriodReportBuilder b) {
            return PeriodReportBuilder([this, b](PeriodReportBuild& x) {
                ++builds;
                b(x);
            });
        };
        builders.add("PStatusClsc", count(ClassicStatusBuilder));
        builders.add("RealCG", count(RealisedGainsBuilder));
        for (const char* key : {"Reval", "Holdings", "Perform"})
            builders.add(key, count(RevaluationBuilder));
        // The counter is raised before the name is made, so the first device writes print1.pdf and
        // the second print2.pdf. That is the number pdf() takes, and no print overwrites an
        // earlier one in the same test.
        app.print.OpenDevice = [this] {
            ++devices;
            return PrintDevice::pdf(dir.file(QStringLiteral("print%1.pdf").arg(devices)));
        };
    }
    std::unique_ptr<Status> open()
    {
        auto w = std::make_unique<Status>(app, builders);
        w->show();
        settle();
        return w;
    }
    QString pdf(int n) const { return dir.file(QStringLiteral("print%1.pdf").arg(n)); }
};

} // namespace

TEST_F(StatusTest, ClassicStatusForAPeriodOpensWithoutPriceLists)
{
    report("PStatusClsc");
    // Dates go in as year, month, day and come out in the title without leading zeros: 20030701 is
    // shown as 1/7/03.
    period("20030701", "20040630");
    auto w = open();
    EXPECT_EQ(w->windowTitle(), " PORTFOLIO STATUS - 1/7/03 to 30/6/04");
    EXPECT_EQ(w->report().ReportCaption, w->windowTitle());
    EXPECT_EQ(app.hand.HelpID, "715");
    // The whole log is compared, so the progress box was started once and closed once, with
    // nothing between.
    EXPECT_EQ(shell.box.log, QStringList({"start:Portfolio Status|Loading -  WAIT", "close"}));
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(w->report().ReportBuilt, 1);
    EXPECT_FALSE(w->report().Opening);
    EXPECT_FALSE(w->closePending());
    EXPECT_TRUE(shell.adopted.isEmpty());  // no price-list chooser
    EXPECT_TRUE(w->report().BeginPriceDate.isEmpty());
    EXPECT_EQ(w->grid()->sheet().textRC(8, 1), "DIVIDENDS");
    // Fitted to the contents when no layout was kept.
    EXPECT_GT(w->grid()->sheet().colWidth(2), Sheet::charsToWidth(5));
    EXPECT_TRUE(w->isVisible());

    w->psExit_Click();
    settle();
    EXPECT_FALSE(w->isVisible());
    // Closing stores the layout under the report's key, which is how the next window of the same
    // report finds its widths.
    EXPECT_FALSE(GetSetting("PStatusClsc").isEmpty());
    EXPECT_EQ(app.hand.HelpID, "99");
}

// The period reports' Close had no Ctrl+X, and widths laid for another printer font were kept.
TEST_F(StatusTest, CtrlXClosesAndWidthsOfAnotherFontAreLaidAfresh)
{
    report("PStatusClsc");
    period("20030701", "20040630");
    // Three windows use size 8 and the last uses 12. They pass the layout on through the settings,
    // so each has to be closed with psExit_Click() before the next one opens.
    app.print.Font1Size = "8";
    {
        auto w = open();
        QAction* close = w->findChild<QAction*>("psExit");
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
        // A width set by hand, so that finding 8000 in the next window shows it came from the
        // stored layout and was not fitted to the contents.
        w->grid()->sheet().setColWidth(2, 8000);
        w->psExit_Click();
        settle();
    }
    {
        auto w = open();
        EXPECT_EQ(w->grid()->sheet().colWidth(2), 8000);
        w->grid()->sheet().setColWidth(2, 300);
        w->psExit_Click();
        settle();
    }
    {
        // A stored width too narrow for the column's amounts is laid afresh, not cut to "...".
        auto w = open();
        EXPECT_GT(w->grid()->sheet().colWidth(2), 300);
        // Puts back a width the size 8 window was seen to keep, so that only the change of font
        // can be the reason for dropping it in the last window.
        w->grid()->sheet().setColWidth(2, 8000);
        w->psExit_Click();
        settle();
    }
    app.print.Font1Size = "12";
    auto w = open();
    EXPECT_NE(w->grid()->sheet().colWidth(2), 8000);
}

TEST_F(StatusTest, RevaluationTakesItsDatesFromTheTwoLists)
{
    writeList("05JAN04.mv");
    writeList("30JUN04.mv");
    report("Reval", true);
    app.hand.ModeCode = 5;
    Choosers choosers;
    // The answers are taken in the order the choosers appear, the beginning first and the end
    // second, and must be ready before open().
    choosers.answer({"05JAN04", "30JUN04"});
    auto w = open();
    const PeriodReport& r = w->report();
    EXPECT_EQ(r.BeginPriceFile, "05JAN04.mv");
    // The dates come from the file name: 05JAN04.mv gives 5/1/04 for display and 20040105 in year,
    // month, day order.
    EXPECT_EQ(r.BeginPriceDate, "5/1/04");
    EXPECT_EQ(r.BeginPriceYmd, "20040105");
    EXPECT_EQ(r.EndPriceFile, "30JUN04.mv");
    EXPECT_EQ(r.EndPriceDate, "30/6/04");
    // The report is dated by the end list, not by the beginning one.
    EXPECT_EQ(app.report.RepDate, "30/6/04");
    EXPECT_EQ(choosers.prompts, QStringList({"\nSelect market value date at BEGINNING",
                                             "\nSelect market value date at END"}));
    EXPECT_EQ(choosers.colours.value(1), QColor(0, 0, 0x80));  // the end in dark blue
    EXPECT_EQ(w->windowTitle(), " PORTFOLIO REVALUATION REPORT ");
    EXPECT_EQ(app.hand.HelpID, "740");
    EXPECT_TRUE(app.report.AllTrans);

    // The one graph: 40 items give 35 bars and "Other" holding items 36 to 40.
    w->psGraph_Click();
    EXPECT_EQ(w->action("psGraph")->text(), "&Show Report");
    EXPECT_EQ(w->report().GraphShown, 1);
    QChartView* g = w->graph(0);
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(g->chart()->title(), " Portfolio Revaluation 5/1/04 - 30/6/04");
    QBarSet* set = barsOf(g);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->count(), 36);
    // The first bar holds 40. Items 36 to 40 hold 5, 4, 3, 2 and 1, so "Other", the 36th bar at
    // index 35, holds their sum of 15.
    EXPECT_DOUBLE_EQ(set->at(0), 40);
    EXPECT_DOUBLE_EQ(set->at(35), 5 + 4 + 3 + 2 + 1);
    EXPECT_EQ(labelsOf(g).last(), "Other");
    EXPECT_TRUE(w->graphShaded(0));
    // Any button on the one graph turns its look, and back.
    w->Graph1_MouseDown(0, Qt::RightButton);
    EXPECT_FALSE(w->graphShaded(0));
    w->Graph1_MouseDown(0, Qt::LeftButton);
    EXPECT_TRUE(w->graphShaded(0));
    w->psGraph_Click();
    EXPECT_EQ(w->action("psGraph")->text(), "&Show Graph");
    EXPECT_FALSE(w->graph(0)->isVisible());
    EXPECT_FALSE(w->graph(1)->isVisible());
}

TEST_F(StatusTest, PerformanceIsOverAllTransactions)
{
    writeList("05JAN04.mv");
    writeList("30JUN04.mv");
    report("Perform", false, true);
    // A period is set, yet the title must name all transactions and not these dates, unlike the
    // title of the status report.
    period("20030701", "20040630");
    Choosers choosers;
    choosers.answer({"05JAN04", "30JUN04"});
    auto w = open();
    EXPECT_EQ(w->windowTitle(), " PORTFOLIO PERFORMANCE REPORT - All Transactions");
    EXPECT_EQ(app.hand.HelpID, "725");
}

TEST_F(StatusTest, ClosingTheBeginningChooserClosesTheWindow)
{
    writeList("05JAN04.mv");
    report("Reval", true);
    DeleteSetting("Reval");  // the settings live as long as the test program
    Choosers choosers;
    // One answer is enough, since closing the first chooser ends the opening before a second one
    // could ask.
    choosers.answer({"Close"});
    auto w = open();
    EXPECT_TRUE(w->closePending());
    EXPECT_EQ(choosers.prompts.size(), 1);  // the end chooser is not shown
    // Closing a chooser is not the same as choosing no list: the question whether to try again is
    // not asked.
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(builds, 0);
    EXPECT_FALSE(w->isVisible());  // gone as soon as it was shown
    EXPECT_TRUE(GetSetting("Reval").isEmpty());  // nothing built, no layout written
}

TEST_F(StatusTest, AListNotChosenAsksToTryAgain)
{
    // The name is not a date as 30JUN04 is, and picking it counts as a list not selected.
    writeList("BADNAME.mv");
    writeList("30JUN04.mv");
    report("Reval", true);
    // The beginning not chosen, the end chosen: the question names the beginning; Yes asks
    // for both again; then neither: it names the end; No closes the window.
    Choosers choosers;
    // The first two answers serve the first round, and Yes starts a second round that takes the
    // other two. With both lists missing only the end is named, so two rounds bring two questions
    // and not three.
    choosers.answer({"BADNAME", "30JUN04", "BADNAME", "BADNAME"});
    prompter.answers = {MsgAnswer::Yes, MsgAnswer::No};
    auto w = open();
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages()[0], "Market value date at BEGINNING was not selected\r\nDo you want to try again ?");
    EXPECT_EQ(prompter.messages()[1], "Market value date at END was not selected\r\nDo you want to try again ?");
    EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(prompter.shown[0].title, ProgramName);
    EXPECT_EQ(choosers.prompts.size(), 4);
    EXPECT_EQ(builds, 0);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(StatusTest, NoPriceListsAtAllIsAListNotChosen)
{
    report("Perform", false, true);
    // With no lists, the beginning and the end are each refused with a message answered by Ok.
    // Then comes the question, which names the end because both are missing, and No closes the
    // window.
    prompter.answers = {MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::No};
    auto w = open();
    EXPECT_EQ(prompter.messages(),
              QStringList({"There are no Market Prices to use for this report. Update market prices and retry.",
                           "There are no Market Prices to use for this report. Update market prices and retry.",
                           "Market value date at END was not selected\r\nDo you want to try again ?"}));
    EXPECT_TRUE(w->closePending());
}

TEST_F(StatusTest, WithoutPrinterFont2TheWindowCloses)
{
    report("PFIncome");
    DeleteSetting("PFIncome");  // the settings live as long as the test program
    app.print.Font2Name.clear();
    auto w = open();
    EXPECT_TRUE(w->closePending());
    EXPECT_EQ(prompter.lastMessage()->text, "Fonts have not been selected");
    EXPECT_TRUE(shell.opened.contains(Win::PFonts));
    // An opening that is broken off must still leave the progress box closed.
    EXPECT_FALSE(shell.box.open);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(GetSetting("PFIncome").isEmpty());
}

TEST_F(StatusTest, TwoGraphsShowTheSecondFirst)
{
    report("PStatusClsc");
    auto w = open();
    w->psGraph_Click();
    EXPECT_FALSE(w->graph(0)->isVisible());
    EXPECT_TRUE(w->graph(1)->isVisible());
    EXPECT_EQ(w->graph(1)->chart()->title(), "Portfolio Status - DIVIDENDS");
    EXPECT_EQ(labelsOf(w->graph(1)), QStringList({"BHP", "CBA"}));
    EXPECT_EQ(w->graph(0)->chart()->title(), "Portfolio Status - SALES");
    EXPECT_EQ(labelsOf(w->graph(0)), QStringList({"XYZKC", "AAA"}));  // largest first
    // A left click shows the other graph; a right click turns only the clicked one's look.
    w->Graph1_MouseDown(1, Qt::LeftButton);
    EXPECT_TRUE(w->graph(0)->isVisible());
    EXPECT_FALSE(w->graph(1)->isVisible());
    w->Graph1_MouseDown(0, Qt::RightButton);
    EXPECT_FALSE(w->graphShaded(0));
    EXPECT_TRUE(w->graphShaded(1));
    EXPECT_TRUE(w->graph(0)->isVisible());
}

TEST_F(StatusTest, RealisedGainsHeadingClicksSortTheSales)
{
    report("RealCG");
    auto w = open();
    Sheet& s = w->grid()->sheet();
    EXPECT_EQ(s.frozenRows(), 2);
    EXPECT_TRUE(s.showColHeading());
    // Reads column 16 of the four sales on rows 4 to 7 from top to bottom, so their order can be
    // compared as one list.
    auto wgt = [&] {
        QStringList out;
        for (int r = 4; r <= 7; ++r)
            out << s.textRC(r, 16);
        return out;
    };
    // Row 0 is the column heading. Column 3 is not the one that sorts, so the sales stay in the
    // order they were built: 30, 10, 20, 40.
    w->SS1_Click(0, 3);
    EXPECT_EQ(wgt(), QStringList({"30", "10", "20", "40"}));
    w->SS1_Click(0, 16);
    EXPECT_EQ(wgt(), QStringList({"10", "20", "30", "40"}));
    // A second click on the same heading turns the order round, from smallest first to largest
    // first.
    w->SS1_Click(0, 16);
    EXPECT_EQ(wgt(), QStringList({"40", "30", "20", "10"}));
    w->SS1_Click(0, 16);
    EXPECT_EQ(s.textRC(4, 1), "AAA");
    EXPECT_EQ(s.textRC(7, 1), "CCC");
    // The sort takes in the sales rows alone; the heading on row 1 and the totals on row 9 must
    // stay where they are through all the clicks.
    EXPECT_EQ(s.textRC(1, 1), "GridHeadA");
    EXPECT_EQ(s.textRC(9, 2), "TOTALS");
    EXPECT_EQ(s.selection().row1, s.selection().row2);  // one active cell, not a column
}

// A click on the "Wgt" heading sorted the sales; the keyboard had no way to.
// A left click on the graph shown brought up the other of two; shown, the graphs never had
// the keyboard, which could not reach the sales graph.
TEST_F(StatusTest, TheSecondGraphTookOnlyTheMouse)
{
    using vemo::test::pressAtFocus;
    report("PStatusClsc");
    auto w = open();
    // Keys go to whichever widget has the focus, so the window has to be active first. The
    // assertions stop the test where the presses would otherwise land elsewhere.
    ASSERT_TRUE(vemo::test::showActive(w.get()));
    w->psGraph_Click();
    ASSERT_TRUE(w->graph(1)->isVisible());
    // Showing the graph must also give it the keyboard, or Return would never reach it.
    ASSERT_EQ(QApplication::focusWidget(), w->graph(1));
    pressAtFocus(Qt::Key_Return);
    EXPECT_TRUE(w->graph(0)->isVisible());
    EXPECT_FALSE(w->graph(1)->isVisible());
    EXPECT_EQ(w->graph(0)->chart()->title(), "Portfolio Status - SALES");
    // This second Return can bring graph 1 back only if the keyboard moved on to graph 0 with the
    // switch.
    pressAtFocus(Qt::Key_Return);
    EXPECT_TRUE(w->graph(1)->isVisible());
    EXPECT_TRUE(w->graphShaded(0));  // only switched, as by a left click
    w->psGraph_Click();  // the report again, and the keyboard in it
    EXPECT_EQ(QApplication::focusWidget(), w->grid());
}

TEST_F(StatusTest, TheRealisedGainsSortTookOnlyTheMouse)
{
    using vemo::test::pressAtFocus;
    report("RealCG");
    auto w = open();
    ASSERT_TRUE(vemo::test::showActive(w.get()));
    SheetView* g = w->grid();
    ASSERT_EQ(QApplication::focusWidget(), g);
    const Sheet& s = g->sheet();
    auto wgt = [&] {
        QStringList out;
        for (int r = 4; r <= 7; ++r)
            out << s.textRC(r, 16);
        return out;
    };
    // Starts one column to the left of the one that sorts, so that a single press of Right makes
    // the difference between Return doing nothing and Return sorting.
    g->setActiveCell(5, 15);
    pressAtFocus(Qt::Key_Return);  // another column: nothing
    EXPECT_EQ(wgt(), QStringList({"30", "10", "20", "40"}));
    pressAtFocus(Qt::Key_Right);
    pressAtFocus(Qt::Key_Return);
    EXPECT_EQ(wgt(), QStringList({"10", "20", "30", "40"}));
    pressAtFocus(Qt::Key_Return);
    EXPECT_EQ(wgt(), QStringList({"40", "30", "20", "10"}));
    // The active cell stays in the sorted column, which lets the next Return turn the order again.
    // The view counts columns from 0 and the sheet from 1, hence the added one.
    EXPECT_EQ(g->currentIndex().column() + 1, 16);
}

TEST_F(StatusTest, GraphAskedBeforeItWasShown)
{
    writeList("05JAN04.mv");
    writeList("30JUN04.mv");
    report("Reval", true);
    Choosers choosers;
    choosers.answer({"05JAN04", "30JUN04"});
    auto w = open();
    QString title;
    QStringList shownBoxes;
    onNextDialog<PFStPnt>([&](PFStPnt& d) {
        title = d.windowTitle();
        // The boxes have to be read while the dialog is up, because a child of a hidden window
        // does not count as visible. The references captured stay good, as the handler runs inside
        // psPrnt_Click().
        for (QCheckBox* c : {d.Check1, d.Check2, d.Check3, d.Check4})
            if (c->isVisible())
                shownBoxes << c->text();
        // Asks for the graph, which this window has not shown yet; that is what gets the print
        // refused.
        d.Check4->setChecked(true);
        d.Command1->click();
    });
    w->psPrnt_Click();
    EXPECT_EQ(title, "Portfolio Revaluation Print Options");
    EXPECT_EQ(shownBoxes, QStringList({"CURRENT HOLDINGS", "PRINT GRAPH"}));
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->text, "The Graph has to be displayed at least once before it can be printed");
    EXPECT_EQ(prompter.lastMessage()->title, "Print Report");
    // The refusal itself brings the graph up and records it as shown, so the condition named in
    // the message is met from then on.
    EXPECT_TRUE(w->graph(0)->isVisible());
    EXPECT_EQ(w->report().GraphShown, 1);
    EXPECT_EQ(devices, 0);  // nothing printed

    // Cancelled options print nothing either.
    onNextDialog<PFStPnt>([](PFStPnt& d) { d.Command2->click(); });
    w->psPrnt_Click();
    EXPECT_EQ(devices, 0);
}

TEST_F(StatusTest, EveryCopyIsTheSameFromPage1)
{
    report("PStatusClsc");
    auto w = open();
    w->psGraph_Click();  // the graph was shown once
    onNextDialog<PFStPnt>([](PFStPnt& d) {
        d.Text1->setText("For the trustees");
        d.Check4->setChecked(true);
        // Queued inside the options handler, just before the click that leads on to the print
        // dialog, so that it meets that dialog and not the options.
        onNextDialog<PrintVemoDialog>([](PrintVemoDialog& p) {
            // Two copies mean two devices, each with a file of its own, which is what lets the
            // copies be compared.
            p.findChild<QLineEdit*>("Text1")->setText("2");
            p.findChild<QPushButton*>("Command1")->click();
        });
        d.Command1->click();
    });
    w->psPrnt_Click();
    ASSERT_EQ(devices, 2);
    const PdfDoc one = readPdfWords(pdf(1));
    const PdfDoc two = readPdfWords(pdf(2));
    ASSERT_TRUE(one.error.isEmpty()) << one.error.toStdString();
    ASSERT_EQ(one.pages.size(), 3u);  // the report, the sales graph, the dividends graph
    // Equal page counts are asserted first because the loop uses one index for the pages of both
    // files.
    ASSERT_EQ(two.pages.size(), one.pages.size());
    for (size_t p = 0; p < one.pages.size(); ++p) {
        EXPECT_EQ(two.pages[p].text(), one.pages[p].text());
        // The text typed in the options belongs on the first page of a copy only, not on its graph
        // pages.
        EXPECT_EQ(one.pages[p].count("trustees"), p == 0 ? 1 : 0);
    }
    // The second copy has the same text page for page, so it starts again at page 1 and does not
    // run on from the first.
    EXPECT_EQ(one.pages[0].lineOf("Page").last(), "1");
    EXPECT_EQ(one.pages[1].count("GRAPH"), 1);
    EXPECT_EQ(one.pages[1].count("SALES"), 1);  // the graphs' titles
    EXPECT_EQ(one.pages[2].count("DIVIDENDS"), 1);
}

TEST_F(StatusTest, RealisedGainsPrintsItsSalesWithoutOptions)
{
    report("RealCG");
    auto w = open();
    onNextDialog<PrintVemoDialog>([](PrintVemoDialog& p) { p.findChild<QPushButton*>("Command1")->click(); });
    w->psPrnt_Click();
    EXPECT_FALSE(shell.adopted.contains(Win::PFStPnt));  // no print options asked
    ASSERT_EQ(devices, 1);
    const PdfDoc doc = readPdfWords(pdf(1));
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].count("Proceeds"), 1);
    // This heading stands on row 1 of the sheet on the screen but must not reach the paper.
    EXPECT_EQ(doc.pages[0].count("GridHeadA"), 0);
}

TEST_F(StatusTest, PrintSpecialAndGraphPrint)
{
    report("PStatusClsc");
    auto w = open();
    onNextDialog<PrintVemoDialog>([](PrintVemoDialog& p) { p.findChild<QPushButton*>("Command1")->click(); });
    w->mnPSpec_Click();
    ASSERT_EQ(devices, 1);
    PdfDoc doc = readPdfWords(pdf(1));
    ASSERT_FALSE(doc.pages.empty());
    EXPECT_EQ(doc.pages[0].count("STATUS"), 1);
    EXPECT_EQ(doc.pages[0].count("Growth"), 1);
    EXPECT_EQ(doc.pages[0].count("DIVIDENDS"), 1);

    onNextDialog<PrintVemoDialog>([](PrintVemoDialog& p) { p.findChild<QPushButton*>("Command1")->click(); });
    // Prints both graphs, the sales first, though neither was shown in this window before. The
    // print options would refuse that. Afterwards the second graph is left in view, as after a
    // first psGraph_Click().
    w->smGph_Click();
    ASSERT_EQ(devices, 2);
    doc = readPdfWords(pdf(2));
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(doc.pages[0].count("GRAPH"), 1);
    EXPECT_EQ(doc.pages[0].count("SALES"), 1);
    EXPECT_EQ(doc.pages[1].count("DIVIDENDS"), 1);
    EXPECT_TRUE(w->graph(1)->isVisible());
    EXPECT_FALSE(w->graph(0)->isVisible());
}

TEST_F(StatusTest, ExportProposesTheReportsName)
{
    report("Reval", true);
    writeList("05JAN04.mv");
    writeList("30JUN04.mv");
    Choosers choosers;
    choosers.answer({"05JAN04", "30JUN04"});
    auto w = open();
    QString proposed;
    onNextDialog<SaveExl>([&](SaveExl& d) {
        proposed = d.Text1->text();
        d.Command2->click();
    });
    w->psExc_Click();
    // Only the start of the name is compared; what follows the dot is left open.
    EXPECT_TRUE(proposed.startsWith("REVL12.")) << proposed.toStdString();
}

TEST_F(StatusTest, ReportFormatRebuildsFromScratch)
{
    report("PStatusClsc");
    auto w = open();
    // Draws the graphs first, so that there is something for the rebuild to throw away.
    w->psGraph_Click();
    ASSERT_TRUE(w->report().build.GraphsDrawn);
    onNextDialog<ReportFormDialog>([](ReportFormDialog& d) {
        d.Combo1->setCurrentIndex(2);
        d.close();
    });
    w->psRepFmt_Click();
    // One build for the opening and one for the new format.
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(w->report().build.GraphsDrawn);
    EXPECT_EQ(w->report().build.Items.size(), 2);  // built again, not added to
    // Back at 0, so the graph has to be shown again before the print options will print it.
    EXPECT_EQ(w->report().GraphShown, 0);
    EXPECT_EQ(app.repStyle.RepStyle, 2);
    EXPECT_EQ(w->grid()->sheet().maxRow(), 12);
    // The layout kept under the key is applied when the report is built again.
    EXPECT_EQ(GetSetting("PStatusClsc").left(2), "2,");
}
