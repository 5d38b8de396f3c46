// The position-report window with a stand-in builder: the price list and the recalculation
// offer, the set-up by key, the saved layout, the graph, export, printing and closing.
#include "reports/ui/COStatusWindow.h"
#include "reports/ui/PositionReportWindows.h"
#include "adjust/ui/OldPortDialog.h"
#include "marketvalues/ui/MVSelDialog.h"
#include "marketvalues/ui/MarketValueFixture.h"
#include "print/ui/PrintVemoDialog.h"
#include "print/ui/ReportFormDialog.h"
#include "core/SettingsStore.h"
#include "core/WindowNames.h"
#include "widgets/WindowRegistry.h"
#include "support/Keyboard.h"
#include "support/RecordingPrinter.h"
#include "support/StoredSettings.h"
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QMouseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

using namespace vemo;

namespace {

// A shell whose recalculation question is the real one, answered as the test says.
class OldPortShell : public FakeShell {
public:
    // Null until the fixture's constructor sets it. openWindowModal dereferences it for OldPort,
    // so a shell used outside the fixture needs it set first.
    App* app = nullptr;
    bool recalculate = false;
    QStringList titles;  // of the questions shown
    // The base shell is asked first, and its answer stands for every window but OldPort, and for
    // OldPort too when it is NotShown. Otherwise a real OldPort is built, its title noted, its
    // option set and its button handler run without an event loop. The result is Accepted
    // whichever option was set, so a test learns the outcome from UseCurrent, not from this return
    // value.
    ModalResult openWindowModal(const QString& name) override
    {
        const ModalResult r = FakeShell::openWindowModal(name);
        if (name != Win::OldPort || r == ModalResult::NotShown)
            return r;
        OldPort q(*app);
        titles << q.windowTitle();
        q.Option1_1->setChecked(recalculate);
        q.Command1_Click();
        return ModalResult::Accepted;
    }
};

class COStatusTest : public MarketValueFixture {
protected:
    OldPortShell shell2;
    PositionReportBuilders builders;
    int builds = 0;
    int prepares = 0;
    // Read through the fixture when prepare runs, not when the builder is added, so a test can
    // change the answer between two openings.
    bool prepareAnswer = true;
    // What the stand-in builder writes: rows of texts from row 1 on, and graph items.
    std::vector<QStringList> rows;
    GraphItems graph;
    QString lastPrompt;
    QString lastFile;
    bool lastUseCurrent = false;
    bool lastTotalsOnly = false;
    // -1 means no build has run, which keeps that apart from the 0 a first build sees.
    int lastBuildDone = -1;

    COStatusTest()
    {
        shell2.app = &app;
        app.shell = &shell2;
        // The fixed day decides which lists count as old: on 10/7/04 the list of 05JUL04 is five
        // days old and that of 04JUL04 six, one on each side of the limit. Moving this date means
        // reworking the cases of the recalculation test.
        app.today = [] { return QDate(2004, 7, 10); };
        app.pf.PFNum = QStringLiteral(" 3");
        app.pf.PFName = QStringLiteral("Smith & Co");
        // Besides the two lists at the limit there is one dated after today, one from the previous
        // century and one whose name holds no date.
        for (const char* name : {"05JUL04.mv", "04JUL04.mv", "20JUL04.mv", "31DEC99.mv", "Test.mv"})
            writeValues(name, "BHP,1.50\r\n");
        // Each key gets a builder so that open() works for any report. A test that needs another
        // one adds it again under the same key, and the later one is used.
        for (const QString& key : PositionReportKeyNames())
            builders.add(key, standIn());
        // A heading, one holding and its totals, nine columns wide as the CStatus report is. The
        // figures agree with each other: 3200.00 - 2734.57 = 465.43, which is 17% of the cost.
        // They are fixed texts and do not follow the 1.50 in the price lists.
        rows = {{"", "HOLDINGS :"},
                {"XYZ", "XYZ Ltd", "1600", "1.7091", "2734.57", "2.00", "3200.00", "465.43 ", "17% "},
                {"", "Current Holdings Totals :", "", "", "2734.57", "", "3200.00", "465.43 ", "17% "}};
    }
    ~COStatusTest() override
    {
        // Closing a window saves its layout under the report's key in settings that outlast the
        // fixture. Without this clean-up the widths of one test would be applied in the next. In
        // the destructor it also runs after a failed ASSERT.
        for (const QString& key : PositionReportKeyNames())
            DeleteSetting(key);
    }

    // The builder's lambda holds the fixture's address, so the builder must not be run after the
    // fixture is gone.
    PositionReportBuilder standIn()
    {
        PositionReportBuilder b;
        b.build = [this](PositionReport& r) {
            ++builds;
            // These values are copied while the build runs because some change afterwards:
            // BuildDone is 0 here on a first build and 1 once the window is open.
            lastFile = r.MVFile;
            lastUseCurrent = app.report.UseCurrent;
            lastTotalsOnly = r.TotalsOnly;
            lastBuildDone = r.BuildDone;
            // Writing starts at the sheet's last row, which is row 1 on a fresh sheet, so rows[1]
            // is what the tests read back from row 2.
            int row = r.SS1.maxRow();
            for (const QStringList& texts : rows) {
                // Sheet columns count from 1 and the list from 0, hence c - 1.
                for (int c = 1; c <= texts.size(); ++c)
                    r.SS1.setText(row, c, texts[c - 1]);
                ++row;
            }
            for (const GraphItem& g : graph)
                r.addGraphItem(g.Code, g.Value);
        };
        return b;
    }

    void choose(const QString& caption) { choosePriceList(caption, &lastPrompt); }
    // The order matters: the window's constructor reads the key, asks for the price list and
    // builds, so both the answer to the list and RepKey must be in place before it runs. An empty
    // list arms no answer, which suits the reports that do not ask for one.
    std::unique_ptr<COStatus> open(const QString& key, const QString& list = {})
    {
        if (!list.isEmpty())
            choose(list);
        app.report.RepKey = key;
        auto w = std::make_unique<COStatus>(app, builders);
        settle();
        return w;
    }
    static QAction* act(const COStatus& w, const char* name) { return w.action(QString::fromLatin1(name)); }
};

} // namespace

TEST_F(COStatusTest, APriceListGivesTheReportDateAndTheReportIsSetUpForItsKey)
{
    auto w = open("CStatus", "05JUL04");
    ASSERT_FALSE(w->cancelled());
    EXPECT_EQ(lastPrompt, "Current Equity Status\nSelect market value date to use on report");
    EXPECT_EQ(w->report().RepDate, "5/7/04");
    EXPECT_EQ(w->report().PriceDateYmd, "20040705");
    EXPECT_EQ(app.report.RepDate, "5/7/04");  // as the next report's caption and printout show it
    EXPECT_EQ(lastFile, "05JUL04.mv");
    EXPECT_EQ(builds, 1);
    // The builder saw 0 and the window holds 1 afterwards: the flag is raised after the build,
    // which is how a later rebuild can tell that it is not the first.
    EXPECT_EQ(lastBuildDone, 0);
    EXPECT_EQ(w->report().BuildDone, 1);
    EXPECT_EQ(w->windowTitle(), "CURRENT EQUITY STATUS @ 5/7/04");
    EXPECT_EQ(app.hand.HelpID, "700");
    EXPECT_TRUE(shell2.titles.isEmpty());  // five days old: no question
    EXPECT_TRUE(lastUseCurrent);
    // The main menus are held until the window closes.
    EXPECT_FALSE(shell2.menusEnabled);
    EXPECT_EQ(shell2.menusBoundTo, Win::COStatus);

    const Sheet& s = w->grid()->sheet();
    EXPECT_EQ(s.maxCol(), 9);
    EXPECT_EQ(s.colText(6), "Price\n5/7/04");
    EXPECT_EQ(s.textRC(2, 1), "XYZ");
    EXPECT_EQ(w->report().PrnColHeads.at(5, 0), "Total  ");
    // The window itself has not been shown, so isVisible() would be false for every child.
    // isVisibleTo asks whether the child would appear if the window did.
    EXPECT_TRUE(w->Label6->isVisibleTo(w.get()));
    EXPECT_EQ(w->Label6->text(), "Stop Loss Not Active");  // the portfolio has no stop
    EXPECT_FALSE(w->Label5->isVisibleTo(w.get()));
    EXPECT_TRUE(act(*w, "csPSpec")->isVisible());
    EXPECT_TRUE(act(*w, "csShowGr")->isVisible());
    EXPECT_FALSE(act(*w, "csOpt")->isVisible());
    EXPECT_FALSE(w->Graph1->isVisibleTo(w.get()));
}

TEST_F(COStatusTest, ACancelledChoiceBuildsNothingAndTheWindowGoesWhenShown)
{
    app.report.UseCurrent = false;
    // No list has this caption, so the choice ends as a cancel would.
    auto w = open("Value", "no such list");
    EXPECT_TRUE(w->cancelled());
    EXPECT_EQ(builds, 0);
    EXPECT_TRUE(prompter.messages().isEmpty());  // not even the totals question
    // With WA_DeleteOnClose the window deletes itself, so the unique_ptr must let go of it first
    // or it would be deleted twice. The QPointer turns null when that happens.
    QPointer<COStatus> p = w.release();
    p->setAttribute(Qt::WA_DeleteOnClose);
    p->show();
    // Closing and deleting happen through the event loop, so the pointer can be checked only after
    // the events have run.
    settle();
    EXPECT_TRUE(p.isNull());
    EXPECT_TRUE(shell2.menusEnabled);
    // The default "none" comes back only when nothing is stored, which tells a missing setting
    // from an empty one.
    EXPECT_EQ(GetSetting("Value", "none"), "none");  // a cancelled opening saves no layout
    EXPECT_EQ(app.report.RepKey, "");
}

TEST_F(COStatusTest, AListMoreThanFiveDaysOldOffersTheRecalculation)
{
    struct Case {
        const char* key;
        const char* list;
        bool recalc;        // the answer to the question
        bool selected;      // a portfolio is selected (the recalculation can run)
        const char* asked;  // the question's title, "" when none is shown
        bool useCurrent;
        const char* repDate;
    };
    // Against 10/7/04: six days old asks, five does not, nor does a date still to come or a name
    // without a date. HowMuch does not ask even for 1999. Only a yes that could be carried out
    // turns UseCurrent off; the third case says yes with no portfolio selected and stays on the
    // current files.
    const Case cases[] = {
        {"CStatus", "04JUL04", false, true, "Portfolio Recalculation to 4/7/04", true, "4/7/04"},
        {"CStatus", "04JUL04", true, true, "Portfolio Recalculation to 4/7/04", false, "4/7/04"},
        {"ValueInd", "04JUL04", true, false, "Portfolio Recalculation to 4/7/04", true, "4/7/04"},
        {"OptStat", "05JUL04", true, true, "", true, "5/7/04"},
        {"Value", "20JUL04", true, true, "", true, "20/7/04"},
        {"CStatus", "31DEC99", false, true, "Portfolio Recalculation to 31/12/99", true, "31/12/99"},
        {"CStatus", "Test", true, true, "", true, ""},
        {"HowMuch", "31DEC99", true, true, "", true, "31/12/99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.key, c.list).toStdString());
        // All cases share one fixture, so the titles and messages of the case before must be
        // cleared or the counts below would include them.
        shell2.titles.clear();
        shell2.recalculate = c.recalc;
        prompter.clear();
        // Empty file names stand for no portfolio selected, which makes the recalculation fail.
        app.pf.EqyFile = c.selected ? QStringLiteral("DORI3.EQY") : QString();
        app.pf.DivFile = c.selected ? QStringLiteral("DORI3.DIV") : QString();
        // Starts as the opposite of what is expected, so the check passes only if opening the
        // window sets the flag.
        app.report.UseCurrent = !c.useCurrent;
        auto w = open(c.key, c.list);
        ASSERT_FALSE(w->cancelled());
        // An empty `asked` gives an empty list. Comparing whole lists also proves that the
        // question came once and not twice.
        EXPECT_EQ(shell2.titles, *c.asked ? QStringList{c.asked} : QStringList{});
        EXPECT_EQ(lastUseCurrent, c.useCurrent);
        EXPECT_EQ(w->report().RepDate, c.repDate);
        if (c.recalc && *c.asked && !c.selected)  // the recalculation said why it failed, once
            EXPECT_EQ(prompter.messages().size(), 1);
        // Only the second case gets here, and no case before it recalculates, so the file cannot
        // be left over from an earlier one.
        if (c.recalc && *c.asked && c.selected)
            EXPECT_TRUE(QFile::exists(app.settings.DataPath + "TempEQY.tmp"));
    }

    // The unrealised gains report never asks and keeps the price date for its builder.
    shell2.titles.clear();
    // The list of 5 July is now 27 days old, far past the limit at which the other reports would
    // ask.
    app.today = [] { return QDate(2004, 8, 1); };
    auto gains = open("HowMuch", "05JUL04");
    EXPECT_TRUE(shell2.titles.isEmpty());
    EXPECT_EQ(gains->report().PriceDateYmd, "20040705");
}

TEST_F(COStatusTest, TheTransactionReportAsksForNoListAndReadsTheCurrentFiles)
{
    app.report.UseCurrent = false;
    auto w = open("TransRep");
    ASSERT_FALSE(w->cancelled());
    EXPECT_TRUE(lastPrompt.isEmpty());
    EXPECT_TRUE(lastUseCurrent);
    EXPECT_EQ(app.hand.HelpID, "738");
    EXPECT_TRUE(w->grid()->sheet().colHidden(11));
    EXPECT_TRUE(w->grid()->sheet().colHidden(12));
    EXPECT_TRUE(act(*w, "csOpt")->isVisible());
    EXPECT_FALSE(act(*w, "csBS")->isEnabled());  // the stand-in has no buys-and-sells listing
    EXPECT_FALSE(act(*w, "csShowGr")->isVisible());
}

TEST_F(COStatusTest, CaptionsHelpAndMenusOfTheReportsWithoutAPriceList)
{
    rows = {{"Family", " 3", "600.00 "}};
    auto gst = open("GSTRep");
    EXPECT_EQ(gst->windowTitle(), "GST PAID REPORT");
    EXPECT_EQ(app.hand.HelpID, "739");
    EXPECT_EQ(gst->grid()->sheet().colText(2), "Particulars");
    gst.reset();

    auto bank = open("BankRep");
    EXPECT_EQ(bank->windowTitle(), "BANK REPORT");
    EXPECT_EQ(app.hand.HelpID, "850");
    EXPECT_FALSE(act(*bank, "csPSpec")->isVisible());
    EXPECT_FALSE(act(*bank, "csPGph")->isVisible());
    EXPECT_FALSE(act(*bank, "csShowGr")->isVisible());
    EXPECT_TRUE(act(*bank, "csPnt")->isVisible());
    EXPECT_TRUE(bank->grid()->sheet().colHidden(4));  // an empty bank column
    EXPECT_TRUE(lastPrompt.isEmpty());
}

TEST_F(COStatusTest, TheValuationAsksForTotalsAtEveryBuildAndAFirstBuildQuestionOnlyOnce)
{
    PositionReportBuilder howMuch = standIn();
    // prepare runs before the first build and may stop the opening by returning false. This one
    // also checks that no build has been done when it is called.
    howMuch.prepare = [this](PositionReport& r) {
        ++prepares;
        EXPECT_EQ(r.BuildDone, 0);
        return prepareAnswer;
    };
    builders.add("HowMuch", howMuch);

    prompter.answers = {MsgAnswer::Yes};
    auto value = open("Value", "05JUL04");
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->text, "Show totals only for equity holdings on report ?");
    EXPECT_EQ(prompter.lastMessage()->title, "Value Report");
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNo);
    EXPECT_TRUE(lastTotalsOnly);
    // "&Report Format" rebuilds: the question again, the new answer in force.
    prompter.answers = {MsgAnswer::No};
    // The handler is armed before the click because the dialog is modal: the click does not return
    // until the dialog has closed. Closing it without a change still rebuilds the report.
    onNextDialog<ReportFormDialog>([](ReportFormDialog& d) { d.close(); });
    value->csFmtRep_Click();
    settle();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(lastBuildDone, 1);
    EXPECT_FALSE(lastTotalsOnly);
    EXPECT_EQ(prompter.messages().count("Show totals only for equity holdings on report ?"), 2);
    value.reset();

    builds = 0;
    auto gains = open("HowMuch", "05JUL04");
    EXPECT_EQ(prepares, 1);
    EXPECT_EQ(gains->windowTitle(), "Unrealised Capital Gains / Loss Report  @  5/7/04");
    EXPECT_TRUE(gains->Label5->isVisibleTo(gains.get()));
    onNextDialog<ReportFormDialog>([](ReportFormDialog& d) { d.close(); });
    gains->csFmtRep_Click();
    settle();
    // Two builds but still one prepare: a rebuild finds BuildDone at 1 and skips the first-build
    // question, while the valuation's totals question above came again.
    EXPECT_EQ(prepares, 1);
    EXPECT_EQ(builds, 2);
    gains->Label5_Click();
    EXPECT_EQ(shell2.helpShown, QList<int>{480});
    gains.reset();

    // A first-build question answered with a cancel ends the opening.
    prepareAnswer = false;
    builds = 0;
    auto cancelled = open("HowMuch", "05JUL04");
    EXPECT_TRUE(cancelled->cancelled());
    EXPECT_EQ(builds, 0);
}

TEST_F(COStatusTest, WithoutPrinterFontsNothingIsBuilt)
{
    // Clearing one of the fonts is enough to stop the opening. The window reports it and opens the
    // font window through the shell, and as the name is still empty afterwards nothing is built.
    app.print.Font2Name.clear();
    auto w = open("GSTRep");
    EXPECT_TRUE(w->cancelled());
    EXPECT_EQ(builds, 0);
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->text, "Fonts have not been selected");
    EXPECT_EQ(prompter.lastMessage()->title, "Fonts");
    EXPECT_TRUE(shell2.opened.contains(Win::PFonts));
}

TEST_F(COStatusTest, TheLayoutIsSavedOnCloseAndAppliedAtTheNextOpening)
{
    rows = {{"1/7/03", "Bought 1000  BHP", "2.72"}};
    {
        auto w = open("GSTRep");
        app.repStyle.RepStyle = 1;
        app.print.RepOrient = 2;
        Sheet& s = w->grid()->sheet();
        s.setColWidth(1, 2048);
        s.setColWidth(2, 4352);
        s.setColWidth(3, 2560);
        w->close();
    }
    // The fields are the style, the orientation, a True field, then one width for each column in
    // order.
    EXPECT_EQ(GetSetting("GSTRep"), "1,2,True,2048,4352,2560");
    EXPECT_TRUE(shell2.menusEnabled);
    EXPECT_EQ(app.hand.HelpID, "99");
    {
        // Set back to 0 so that the 1 checked below can have come only from the saved layout.
        app.repStyle.RepStyle = 0;
        auto w = open("GSTRep");
        EXPECT_EQ(app.repStyle.RepStyle, 1);
        EXPECT_EQ(w->grid()->sheet().colWidth(2), 4352);
        app.repStyle.RepStyle = 4;  // not a style: saved as the default
        w->close();
        EXPECT_EQ(app.repStyle.RepStyle, 0);
    }
    EXPECT_EQ(GetSetting("GSTRep"), "0,2,True,2048,4352,2560");

    // A grid without columns keeps the first three fields only.
    PositionReportBuilder empty;
    // Without columns there are no widths to append. The 0 and 2 saved for this report are the
    // style and orientation still in force from the windows before it.
    empty.build = [](PositionReport& r) { r.SS1.setMaxCol(0); };
    builders.add("BankRep", empty);
    auto bank = open("BankRep");
    bank->close();
    EXPECT_EQ(GetSetting("BankRep"), "0,2,True");
}

// Widths laid for a smaller printer font showed the amounts cut once the font grew.
TEST_F(COStatusTest, WidthsLaidForAnotherPrinterFontAreLaidAfresh)
{
    rows = {{"1/7/03", "Bought 1000  BHP", "2.72"}};
    app.print.Font1Size = "8";
    app.print.Font2Size = "8";
    {
        auto w = open("GSTRep");
        // Far wider than the text needs, so a width fitted to the contents cannot be mistaken for
        // it later.
        w->grid()->sheet().setColWidth(2, 8000);
        w->close();
    }
    {
        auto w = open("GSTRep");
        EXPECT_EQ(w->grid()->sheet().colWidth(2), 8000);  // the same font: the widths stand
        w->grid()->sheet().setColWidth(2, 300);
        w->close();
    }
    {
        // A stored width too narrow for its text ("..." in place of figures) is laid afresh.
        auto w = open("GSTRep");
        EXPECT_GT(w->grid()->sheet().colWidth(2), 300);
        w->grid()->sheet().setColWidth(2, 8000);
        w->close();
    }
    // Only one of the two font sizes changes, and that is enough for the stored widths to be
    // dropped.
    app.print.Font1Size = "12";
    auto w = open("GSTRep");
    EXPECT_NE(w->grid()->sheet().colWidth(2), 8000);  // fitted to the contents in the new font
}

TEST_F(COStatusTest, DefaultColumnWidthsFitTheContentsAndAreKeptAtClose)
{
    rows = {{"", "A long security name to show in full, with room"}};
    auto w = open("GSTRep");
    Sheet& s = w->grid()->sheet();
    s.setColWidth(2, 500);
    w->csDCW_Click();
    const int fitted = s.colWidth(2);
    // Wider than the default column as well, which shows that the command measured the text and
    // did not merely put the default width back.
    EXPECT_GT(fitted, Sheet::DefaultColWidth);
    w->close();
    // section counts from 0, so field 4 is the fifth: style, orientation, the True field, column
    // 1, then column 2.
    EXPECT_EQ(GetSetting("GSTRep").section(',', 4, 4).toInt(), fitted);
}

// A click on the graph turned its look; shown, the graph never had the keyboard.
TEST_F(COStatusTest, TheGraphTookOnlyTheMouse)
{
    graph = {{"A", 5}, {"B", 9}, {"C", 9}};
    auto w = open("CStatus", "05JUL04");
    // Qt reports a focus widget only for the active window, so the window has to be really shown
    // and active before the keyboard can be tested.
    ASSERT_TRUE(vemo::test::showActive(w.get()));
    w->csShowGr_Click();
    ASSERT_TRUE(w->Graph1->isVisibleTo(w.get()));
    ASSERT_EQ(QApplication::focusWidget(), w->Graph1);
    EXPECT_FALSE(w->graphShaded());
    vemo::test::pressAtFocus(Qt::Key_Return);
    EXPECT_TRUE(w->graphShaded());
    w->csShowGr_Click();  // the report again, and the keyboard in it
    EXPECT_EQ(QApplication::focusWidget(), w->grid());
}

TEST_F(COStatusTest, TheGraphNeedsTwoItemsAndItsCommandSwitchesBetweenGraphAndReport)
{
    graph = {{"XYZ", 465.43f}};
    auto w = open("CStatus", "05JUL04");
    QAction* show = act(*w, "csShowGr");
    // The command changes its caption to "&Show Report" even when the graph is refused, so the
    // next click counts as a return to the report and gives no message.
    w->csShowGr_Click();
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->text, "There is not enough data to display a meaningful graph");
    EXPECT_EQ(prompter.lastMessage()->title, "Current Status Graph");
    EXPECT_EQ(show->text(), "&Show Report");
    EXPECT_FALSE(w->Graph1->isVisibleTo(w.get()));
    prompter.clear();
    w->csShowGr_Click();
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(show->text(), "&Show Graph");
    w.reset();

    graph = {{"A", 5}, {"B", 9}, {"C", 9}, {"D", 2}};
    auto g = open("CStatus", "05JUL04");

    // "P&rint Graph" goes through the print dialog, and a graph never shown prints its bars.
    vemo::test::RecordingPrinter printer;
    app.print.OpenDevice = [&printer] { return printer.device(); };
    app.print.GraphsColour = true;
    // Command2 cancels the print dialog and Command1 prints. Each handler serves one dialog, so it
    // is armed again before every print.
    onNextDialog<PrintVemoDialog>([](PrintVemoDialog& d) { d.findChild<QPushButton*>("Command2")->click(); });
    g->csPGph_Click();
    EXPECT_EQ(printer.record.jobs, 0);  // cancelled
    onNextDialog<PrintVemoDialog>([](PrintVemoDialog& d) { d.findChild<QPushButton*>("Command1")->click(); });
    g->csPGph_Click();
    EXPECT_FALSE(g->Graph1->isVisibleTo(g.get()));
    EXPECT_EQ(printer.record.images, 1);
    EXPECT_EQ(printer.record.lines.size(), 4u);  // the border
    // A reference into the record, so the pixels must be counted before the record is cleared
    // below.
    const QImage& printed = printer.record.lastImage;
    ASSERT_FALSE(printed.isNull());
    int barPixels = 0;
    // Every second pixel in both directions is sampled, a quarter of the image, hence the division
    // by 4 before the 1%. An image of 1000 by 600 gives 150,000 samples and needs more than 1,500
    // in the bar colour.
    for (int y = 0; y < printed.height(); y += 2)
        for (int x = 0; x < printed.width(); x += 2)
            if (printed.pixelColor(x, y) == QColor(0x20, 0x4a, 0x87))
                ++barPixels;
    EXPECT_GT(barPixels, printed.width() * printed.height() / 4 / 100) << "the bars fill over 1% of the graph";
    // Cleared so that the counts after the second print start from nothing.
    printer.record.clear();

    QStringList order;
    for (const GraphItem& i : g->report().graph)
        order << i.Code;
    // Largest value first, and of two equal values the one added later comes first: C and B both
    // have 9, and C was added after B.
    EXPECT_EQ(order, QStringList({"C", "B", "A", "D"}));
    g->csShowGr_Click();
    EXPECT_TRUE(g->Graph1->isVisibleTo(g.get()));
    EXPECT_EQ(g->Graph1->chart()->title(), "CURRENT EQUITY STATUS @ 5/7/04");
    // A click on the graph turns flat bars into shaded ones and back; the look stays when
    // the graph is shown again.
    auto barBrush = [&g] {
        // The series is fetched anew at each call rather than kept, so a graph rebuilt by a click
        // or by showing it again is read as it now stands. No series or no bars gives NoBrush,
        // which fails the comparison instead of crashing.
        auto* series = qobject_cast<QBarSeries*>(g->Graph1->chart()->series().value(0));
        return series && !series->barSets().isEmpty() ? series->barSets()[0]->brush().style() : Qt::NoBrush;
    };
    EXPECT_FALSE(g->graphShaded());
    EXPECT_EQ(barBrush(), Qt::SolidPattern);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // A chart view is a scroll area and gets its mouse events through its viewport, so the press
    // is sent there.
    QCoreApplication::sendEvent(g->Graph1->viewport(), &press);
    EXPECT_TRUE(g->graphShaded());
    EXPECT_EQ(barBrush(), Qt::LinearGradientPattern);
    EXPECT_EQ(g->Graph1->chart()->title(), "CURRENT EQUITY STATUS @ 5/7/04");
    g->csShowGr_Click();
    EXPECT_FALSE(g->Graph1->isVisibleTo(g.get()));
    g->csShowGr_Click();
    EXPECT_EQ(barBrush(), Qt::LinearGradientPattern);
    g->Graph1_Click();
    EXPECT_EQ(barBrush(), Qt::SolidPattern);
    g->csShowGr_Click();
    EXPECT_FALSE(g->Graph1->isVisibleTo(g.get()));

    onNextDialog<PrintVemoDialog>([](PrintVemoDialog& d) { d.findChild<QPushButton*>("Command1")->click(); });
    g->csPGph_Click();
    EXPECT_EQ(printer.record.images, 1);
    EXPECT_EQ(printer.record.lines.size(), 4u);  // the border

    // The window object is still owned by the test after this, so its report can be read to see
    // that closing emptied the graph items.
    g->csExit_Click();
    EXPECT_TRUE(g->report().graph.isEmpty());
    EXPECT_TRUE(shell2.menusEnabled);
}

TEST_F(COStatusTest, ExportProposesTheKeysStemAndThePortfolioNumber)
{
    // The portfolio number is " 3", so these names also show that its blank is dropped. ValueInd
    // has no stem and proposes the number alone.
    const std::pair<const char*, const char*> cases[] = {
        {"CStatus", "CSTAT3.xlsx"}, {"OptStat", "OPTS3.xlsx"}, {"Value", "PVAL3.xlsx"},
        {"HowMuch", "IfSold3.xlsx"}, {"ValueInd", "3.xlsx"}};
    for (auto [key, name] : cases) {
        SCOPED_TRACE(key);
        auto w = open(key, "05JUL04");
        QString proposed;
        // The handler plays the user's part in the export dialog; the proposed name has to be read
        // before its button is pressed.
        w->csExcel_Click([&proposed](SaveExl& d) {
            proposed = d.Text1->text();
            d.Command2_Click();
        });
        EXPECT_EQ(proposed, name);
    }
}

TEST_F(COStatusTest, PrintReportPrintsTheReportsOwnLayoutOnceTheDialogIsAnswered)
{
    vemo::test::RecordingPrinter printer;
    app.print.OpenDevice = [&printer] { return printer.device(); };
    auto w = open("CStatus", "05JUL04");

    // A cancelled print dialog prints nothing and the menus stay with the window.
    onNextDialog<PrintVemoDialog>([](PrintVemoDialog& d) { d.findChild<QPushButton*>("Command2")->click(); });
    w->csPnt_Click();
    EXPECT_EQ(printer.record.jobs, 0);
    EXPECT_FALSE(shell2.menusEnabled);

    onNextDialog<PrintVemoDialog>([](PrintVemoDialog& d) { d.findChild<QPushButton*>("Command1")->click(); });
    w->csPnt_Click();
    const auto& rec = printer.record;
    EXPECT_EQ(rec.jobs, 1);
    // This layout prints the title, the portfolio and the date as separate texts, unlike the
    // special print, which joins them in one header line.
    EXPECT_EQ(rec.pageTexts(1).mid(0, 4),
              QStringList({"   Page   1", "CURRENT EQUITY STATUS ", "Smith & Co", "5/7/04"}));
    EXPECT_EQ(rec.count("Current Holdings Totals :"), 1);
    EXPECT_EQ(rec.count("Vemo Investor Software"), 1);
    EXPECT_TRUE(shell2.box.log.contains("start:Report Printing|PRINTING  -  WAIT"));
    EXPECT_FALSE(shell2.box.open);
    EXPECT_FALSE(shell2.menusEnabled);

    // A grid wider than the key's layout is refused before the print dialog.
    w->grid()->sheet().setMaxCol(10);
    printer.record.clear();
    prompter.clear();
    w->csPnt_Click();
    EXPECT_EQ(printer.record.jobs, 0);
    ASSERT_EQ(prompter.messages().size(), 1);
}

TEST_F(COStatusTest, PrintSpecialPrintsTheGridUnderItsCaptionAndThePortfolioName)
{
    vemo::test::RecordingPrinter printer;
    app.print.OpenDevice = [&printer] { return printer.device(); };
    auto w = open("CStatus", "05JUL04");
    // Changed after the window opened, so the header has this size only if the styles are read at
    // the time of printing.
    app.repStyle.RepFonts[ReportElement::Title].size = 14;
    onNextDialog<PrintVemoDialog>([](PrintVemoDialog& d) { d.findChild<QPushButton*>("Command1")->click(); });
    w->csPSpec_Click();
    const auto* header = printer.record.first("CURRENT EQUITY STATUS @ 5/7/04 Smith & Co");
    // The search gives null when the text was not printed, so this must stop the test before the
    // font is read.
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->font.pointSizeF(), app.repStyle.RepFonts[ReportElement::Title].size);
    EXPECT_EQ(printer.record.count("Current Holdings Totals :"), 1);
}

TEST_F(COStatusTest, ACommandWithoutItsBuilderIsNotOffered)
{
    WindowRegistry registry;
    PositionReportBuilders table;
    registerPositionReportWindows(registry, table);
    EXPECT_TRUE(registry.has(Win::COStatus));
    EXPECT_FALSE(registry.has(Win::ShowEQYStatus));
    // Adding a builder also registers the window that opens its report: CStatus brings
    // ShowEQYStatus, while ShowValue stays absent because Value has no builder yet.
    registerPositionReportBuilder(registry, table, "CStatus", standIn());
    EXPECT_TRUE(registry.has(Win::ShowEQYStatus));
    EXPECT_NE(table.find("CStatus"), nullptr);
    EXPECT_FALSE(registry.has(Win::ShowValue));
    EXPECT_EQ(table.find("Value"), nullptr);

    // The window of a key without a builder builds nothing.
    app.report.RepKey = "Value";
    // Built directly, as open() would use the fixture's own table, where every key has a builder.
    COStatus w(app, table);
    EXPECT_TRUE(w.cancelled());
}

TEST_F(COStatusTest, RowsOfTwoLinesTakeTheirHeightFromTheirContents)
{
    rows = {{"", "Holdings"}, {"ASX\nCode", "Security", "Purchase\nDate"}, {"XYZ", "XYZ Ltd"}};
    auto w = open("Value", "05JUL04");
    const Sheet& s = w->grid()->sheet();
    const int std = w->report().StdRowHeight;
    EXPECT_GT(std, 0);
    // A height of 0 means that the row has none of its own and takes the standard one.
    EXPECT_EQ(s.rowHeight(1), 0);
    // Only row 2 has cells with a line break. Two lines need clearly more than one and a half
    // standard heights: with a standard of 300 the row must exceed 450.
    EXPECT_GT(s.rowHeight(2), std * 3 / 2);
    EXPECT_EQ(s.rowHeight(3), 0);
}
