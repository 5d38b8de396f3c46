// The index numbers list, the index update, the adjustments window and the adjustments list,
// offscreen, driven through their controls and menus with the scripted prompter.
#include "adjust/ui/AdjListWindow.h"
#include "adjust/ui/AdjustWindow.h"
#include "adjust/ui/IndexNosWindow.h"
#include "adjust/ui/IndexUpWindow.h"
#include "adjust/IndexNumbers.h"
#include "core/Format.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/SheetView.h"
#include "support/FolderReadings.h"
#include "support/GridTyping.h"
#include "support/IoFaults.h"
#include "support/Keyboard.h"
#include "support/PortfolioFixture.h"
#include "support/QStringPrint.h"
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace vemo;
using vemo::testing::readRecords;
using vemo::testing::writeRecords;

namespace {

Money money(const char* text) { return ValMoney(QString::fromLatin1(text)); }

class AdjustWindowsTest : public PortfolioFixture {
protected:
    AdjustWindowsTest()
    {
        selectState(1, "Growth");
        app.settings.SysPath = dir.path() + QStringLiteral("/");
        app.today = [] { return QDate(2004, 7, 15); };
    }
    static void type(SheetView* g, int row, int col, const QString& text)
    {
        g->setFocus();
        g->setActiveCell(row, col);
        g->edit(g->currentIndex());
        vemo::test::typeIntoEditor(g, text);
    }
    void writeIndex(const std::vector<std::pair<const char*, float>>& quarters)
    {
        std::vector<IndexRecord> recs;
        for (const auto& [end, index] : quarters) {
            IndexRecord r;
            r.QtrEnding = end;
            r.IndexValue = index;
            recs.push_back(r);
        }
        writeRecords(path("Indexnos.dat"), recs);
    }
    static EqyRecord buy(const char* date, const char* units, const char* held, float price, const char* charges)
    {
        EqyRecord r;
        r.Code = "ABC";
        r.TranDate = date;
        r.TranType = "B";
        r.SeqNo = 1;
        r.Units = money(units);
        r.Holding = money(held);
        r.UnitPrice = price;
        r.Charges = money(charges);
        r.TotalCost = r.Units.times(double(price), Rounding::HalfEven).value() + r.Charges;
        return r;
    }
    static EqyRecord soldOn(const char* date, const char* bought, const char* proceeds)
    {
        EqyRecord r = vemo::testing::eqy("ABC", date, "S", 1, bought);
        r.Units = money("1000");
        r.TotalCost = money(proceeds);
        r.BuyCost = money("1000");
        return r;
    }
    // Types a code into the adjustment window and leaves the box.
    static void listCode(Adjust& w, const char* code)
    {
        w.Text5->setText(QString::fromLatin1(code));
        w.Text5_LostFocus();
    }
};

} // namespace

TEST_F(AdjustWindowsTest, IndexNumbersShowTheirFormsAndClosingOffersTheUpdate)
{
    writeIndex({{"31/3/99", 121.8f}});
    IndexNos w(app);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), "C.P.I. Index Numbers");
    SheetView* g = w.grid();
    EXPECT_EQ(g->sheet().textRC(1, 1), "31/3/99");
    EXPECT_EQ(g->sheet().colText(1), "Qtr.Ending");

    vemo::test::triggerAction(w, "mnAdd");
    EXPECT_FALSE(w.changed());  // adding a row is no change
    type(g, 2, 1, "01/07/1985");
    type(g, 2, 2, "123.45");  // kept as it shows, to one decimal
    EXPECT_EQ(g->sheet().textRC(2, 1), "1/7/85");
    EXPECT_EQ(g->sheet().textRC(2, 2), "123.5");
    EXPECT_TRUE(w.changed());

    prompter.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
    EXPECT_TRUE(w.close());
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown[0].text, "File has changed. SAVE Changes?");
    EXPECT_EQ(prompter.shown[0].title, "Index Numbers List");
    EXPECT_EQ(prompter.shown[1].text, "Add index numbers to transactions and update Capital Gains?");
    EXPECT_EQ(prompter.shown[1].title, "Index Numbers");
    EXPECT_EQ(shell.opened, QStringList{Win::IndexUp});
    const auto recs = readRecords<IndexRecord>(path("Indexnos.dat"));
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[1].QtrEnding, "1/7/85  ");
    EXPECT_FLOAT_EQ(recs[1].IndexValue, 123.5f);
    EXPECT_EQ(readRecords<IndexRecord>(path("Indexnos.bak")).size(), 1u);
}

TEST_F(AdjustWindowsTest, IndexNumbersRefuseLettersAndAFailedSaveOffersNoUpdate)
{
    IndexNos w(app);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    SheetView* g = w.grid();
    prompter.answers = {MsgAnswer::Cancel};  // Cancel abandons the edit: the cell stays as it was
    type(g, 1, 1, "someday");
    EXPECT_EQ(g->sheet().textRC(1, 1), "");
    prompter.answers = {MsgAnswer::Cancel};
    type(g, 1, 2, "abc");
    EXPECT_EQ(g->sheet().textRC(1, 2), "");
    EXPECT_EQ(prompter.shown[1].text, "Data must be numeric.");
    EXPECT_EQ(prompter.shown[1].title, "Index No.");
    EXPECT_TRUE(w.changed());  // a refused edit counts as a change

    // A quarter end without its number cannot be saved, nor an index without a quarter end:
    // the window stays, with its edits.
    type(g, 1, 1, "15/7/04");
    vemo::test::triggerAction(w, "mnAdd");
    type(g, 2, 2, "7");
    prompter.clear();
    prompter.answers = {MsgAnswer::Yes};
    EXPECT_FALSE(w.close());
    EXPECT_EQ(prompter.messages(),
              (QStringList{"File has changed. SAVE Changes?", "The quarter ending 15/7/04 has no index number."}));
    EXPECT_TRUE(w.changed());
    type(g, 1, 2, "116.2");
    prompter.clear();
    prompter.answers = {MsgAnswer::Yes};
    EXPECT_FALSE(w.close());
    EXPECT_EQ(prompter.messages(), (QStringList{"File has changed. SAVE Changes?",
                                                "The quarter ending in row 2 is not a date."}));
    EXPECT_TRUE(w.changed());
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_FALSE(files::exists(path("Indexnos.dat")));
}

TEST_F(AdjustWindowsTest, IndexNumbersThatAreSlipsAreRefusedOrConfirmed)
{
    // A file saved with a slip opens to be mended, the quarter named.
    writeIndex({{"31/3/95", 114.7f}, {"30/6/95", -116.2f}, {"30/9/95", 117.6f}});
    IndexNos w(app);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(prompter.messages(),
              QStringList{"The index number -116.2 of the quarter ending 30/6/95 is not a positive number below 1,000."});
    SheetView* g = w.grid();

    // 0, a negative number and one of 1,000 or more are refused where typed, the quarter named.
    bool open = false;  // a refused edit stays open, to be typed over
    for (const char* typed : {"0", "-116.2", "1162", "999.99"}) {
        SCOPED_TRACE(typed);
        prompter.clear();
        prompter.answers = {MsgAnswer::Ok};
        if (open)
            vemo::test::typeIntoEditor(g, QString::fromLatin1(typed));
        else
            type(g, 2, 2, QString::fromLatin1(typed));
        open = true;
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_TRUE(prompter.shown[0].text.startsWith(QLatin1String("The index number ")));
        EXPECT_TRUE(prompter.shown[0].text.endsWith(
            QLatin1String(" of the quarter ending 30/6/95 is not a positive number below 1,000.")));
        EXPECT_EQ(prompter.shown[0].title, "Index No.");
        EXPECT_EQ(g->sheet().textRC(2, 2), "-116.2");
    }

    // Far from its neighbours is asked about before saving, naming both, each pair it makes in
    // one question; No saves nothing.
    vemo::test::typeIntoEditor(g, QStringLiteral("999"));
    EXPECT_EQ(g->sheet().textRC(2, 2), "999.0");
    prompter.clear();
    prompter.answers = {MsgAnswer::No};
    EXPECT_FALSE(w.mnSave_Click());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "The index number 999.0 of the quarter ending 30/6/95 differs from 114.7 of the "
                                      "quarter ending 31/3/95 by more than a third.\n"
                                      "The index number 117.6 of the quarter ending 30/9/95 differs from 999.0 of the "
                                      "quarter ending 30/6/95 by more than a third.\nSave them as they are?");
    EXPECT_EQ(readRecords<IndexRecord>(path("Indexnos.dat"))[1].IndexValue, -116.2f);
    type(g, 2, 2, "116.2");
    prompter.clear();
    EXPECT_TRUE(w.mnSave_Click());
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_FLOAT_EQ(readRecords<IndexRecord>(path("Indexnos.dat"))[1].IndexValue, 116.2f);
}

TEST_F(AdjustWindowsTest, IndexNumbersRefuseTwoDifferentNumbersForOneQuarter)
{
    // The list as an earlier version saved it, December 1987 typed below a later quarter (ATO).
    writeIndex({{"30/9/88", 90.2f}, {"31/12/87", 85.5f}});
    IndexNos w(app);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    SheetView* g = w.grid();
    vemo::test::triggerAction(w, "mnAdd");
    EXPECT_TRUE(vemo::test::typeAtFocus(QStringLiteral("31/12/87\t58.5\r")));
    EXPECT_EQ(g->sheet().textRC(3, 1), "31/12/87");
    EXPECT_EQ(g->sheet().textRC(3, 2), "58.5");

    // Refused, the quarter and its rows named; closing keeps the window and the rows.
    const QByteArray before = dir.read("Indexnos.dat");
    const QString twice = QStringLiteral("The quarter ending 31/12/87 has different index numbers in rows 2 and 3: "
                                         "58.5 and 85.5.");
    EXPECT_FALSE(w.mnSave_Click());
    EXPECT_EQ(prompter.messages(), QStringList{twice});
    EXPECT_EQ(prompter.lastMessage()->title, "Index Numbers List");
    prompter.clear();
    prompter.answers = {MsgAnswer::Yes};
    EXPECT_FALSE(w.close());
    EXPECT_EQ(prompter.messages(), (QStringList{"File has changed. SAVE Changes?", twice}));
    EXPECT_EQ(dir.read("Indexnos.dat"), before);
    EXPECT_TRUE(shell.opened.isEmpty());

    // The same number twice is one reading: saved as typed.
    g->setActiveCell(3, 2);
    EXPECT_TRUE(vemo::test::typeAtFocus(QStringLiteral("85.5\r")));
    prompter.clear();
    EXPECT_TRUE(w.mnSave_Click());
    EXPECT_TRUE(prompter.messages().isEmpty());
    ASSERT_EQ(readRecords<IndexRecord>(path("Indexnos.dat")).size(), 3u);
    EXPECT_FLOAT_EQ(readRecords<IndexRecord>(path("Indexnos.dat"))[2].IndexValue, 85.5f);

    // Such a file from an earlier version opens with the quarter named, to be mended.
    writeIndex({{"30/9/88", 90.2f}, {"31/12/87", 85.5f}, {"31/12/87", 58.5f}});
    prompter.clear();
    IndexNos old(app);
    EXPECT_EQ(prompter.messages(), QStringList{twice});
}

// The update said "All Files Updated" though sales it could not index were left without their
// indexed gain: the realised report went on naming the quarter the run had said nothing about.
// The update of every portfolio rewrote their files one by one: a failure or a refusal at the
// second left the first updated while the message said only the error. The files of the run
// are put in place together, whatever step fails, and the failure says no file has been changed.
TEST_F(AdjustWindowsTest, TheUpdateOfEveryPortfolioChangesEveryFileOrNone)
{
    writeRegister({{1, "Growth"}, {5, "Income"}});
    writeIndex({{"30/9/88", 90.2f}, {"31/12/87", 85.5f}, {"30/9/99", 123.4f}});
    const auto files = [this] {
        writeRecords(path("DORI1.EQY"), std::vector{soldOn("20010315", "19871110", "2000")});
        writeRecords(path("DORI5.EQY"), std::vector{soldOn("20010315", "19880815", "2000")});
    };
    files();
    IndexUp all(app);
    const QStringList steps = IoSteps::recorded([&] { all.Command1_Click(); });
    ASSERT_EQ(prompter.lastMessage()->text, "All Files Updated");
    ASSERT_EQ(steps.count("rename"), 2);
    for (int n = 1; n <= steps.size(); ++n) {
        if (IoSteps::changeStands(steps[n - 1]))
            continue;
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        files();
        const QByteArray one = dir.read("DORI1.EQY"), five = dir.read("DORI5.EQY");
        prompter.clear();
        {
            IndexUp w(app);
            IoSteps fail(n, EIO);
            w.Command1_Click();
        }
        EXPECT_EQ(dir.read("DORI1.EQY"), one);
        EXPECT_EQ(dir.read("DORI5.EQY"), five);
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_TRUE(prompter.messages()[0].startsWith("There is an unexpected error - ")) << prompter.messages()[0].toStdString();
        EXPECT_TRUE(prompter.messages()[0].endsWith("\nNo file has been changed.")) << prompter.messages()[0].toStdString();
    }
}

TEST_F(AdjustWindowsTest, TheUpdateSaidAllFilesUpdatedWhileSalesStillLackedAQuarter)
{
    writeRegister({{1, "Growth"}, {5, "Income"}});
    writeIndex({{"30/9/88", 90.2f}, {"30/9/99", 123.4f}});  // no December 1987 (ATO: 85.5)
    writeRecords(path("DORI1.EQY"), std::vector{soldOn("20010315", "19871110", "2000"),
                                                soldOn("20010316", "19871201", "2000")});
    writeRecords(path("DORI5.EQY"), std::vector{soldOn("20010315", "19880815", "2000"),
                                                soldOn("20010315", "19871110", "2000")});
    IndexUp w(app);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Command1_Click();
    EXPECT_EQ(prompter.lastMessage()->text,
              "3 sales still lack their indexed gain:\nGrowth (portfolio 1): 2 sales\nIncome (portfolio 5): 1 sale\n"
              "No index number for the quarter ending 31/12/87.\nAdd the index numbers to the Index Numbers List, "
              "then run Add Index Numbers To Transactions again.");
    EXPECT_EQ(prompter.lastMessage()->title, "Index Update");
    EXPECT_TRUE(readRecords<EqyRecord>(path("DORI1.EQY"))[0].IndexedGain.isZero());
    // 123.4 / 90.2 = 1.368: 2,000 - 1,368.00
    EXPECT_EQ(readRecords<EqyRecord>(path("DORI5.EQY"))[0].IndexedGain, money("632"));

    // December 1987 typed at the end of the list: all done, and said so.
    writeIndex({{"30/9/88", 90.2f}, {"30/9/99", 123.4f}, {"31/12/87", 85.5f}});
    IndexUp again(app);
    again.Command1_Click();
    EXPECT_EQ(prompter.lastMessage()->text, "All Files Updated");
    // 123.4 / 85.5 = 1.443: 2,000 - 1,443.00
    EXPECT_EQ(readRecords<EqyRecord>(path("DORI1.EQY"))[0].IndexedGain, money("557"));

    // One portfolio: its name and what it lacks.
    writeIndex({{"30/9/88", 90.2f}, {"30/9/99", 123.4f}});
    again.Option1->setChecked(true);
    again.List1->setCurrentRow(0);
    again.List1_Click();
    again.Command1_Click();
    EXPECT_EQ(prompter.lastMessage()->text,
              "Growth: 2 sales still lack their indexed gain.\nNo index number for the quarter ending 31/12/87.\n"
              "Add the index numbers to the Index Numbers List, then run Add Index Numbers To Transactions again.");
}

TEST_F(AdjustWindowsTest, TheIndexUpdateRunsOverOneOrEveryPortfolio)
{
    writeRegister({{1, "Growth"}, {5, "Income"}});
    writeIndex({{"31/3/95", 116.0f}, {"30/6/95", 117.6f}});
    EqyRecord parcel = buy("19950510", "1000", "1000", 1.0f, "0");
    writeRecords(path("DORI5.EQY"), std::vector{parcel});
    IndexUp w(app);
    ASSERT_EQ(w.List1->count(), 2);
    EXPECT_EQ(w.List1->item(1)->text(), "05\tIncome");
    EXPECT_TRUE(w.Option2->isChecked());

    w.Option1->setChecked(true);
    w.Command1_Click();
    EXPECT_EQ(prompter.lastMessage()->text, "Not a valid portfolio");
    EXPECT_EQ(prompter.lastMessage()->title, "Add Index Numbers");

    w.List1->setCurrentRow(1);
    w.List1_Click();
    EXPECT_EQ(w.Label5->text(), " 5     Income");
    w.Command1_Click();
    EXPECT_EQ(prompter.lastMessage()->text, "Income Updated");
    EXPECT_EQ(prompter.lastMessage()->title, "Index Update");
    EXPECT_FLOAT_EQ(readRecords<EqyRecord>(path("DORI5.EQY"))[0].CPI, 117.6f);

    // Every portfolio; portfolio 1 has no equity file and is passed over.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Option2->setChecked(true);
    w.Command1_Click();
    EXPECT_EQ(prompter.lastMessage()->text, "All Files Updated");
    EXPECT_FALSE(files::exists(path("DORI1.EQY")));
    EXPECT_FALSE(w.isVisible());  // it closes itself
}

// Every portfolio without a share file read the data folder again: the update of every
// portfolio reads it once, however many there are.
TEST_F(AdjustWindowsTest, TheUpdateOfEveryPortfolioReadsTheDataFolderOnce)
{
    writeIndex({{"31/3/95", 116.0f}, {"30/6/95", 117.6f}});
    for (const int named : {6, 90}) {
        SCOPED_TRACE(named);
        std::map<int, QString> names;
        for (int n = 1; n <= named; ++n) {
            names[n] = QStringLiteral("P%1").arg(n);
            if (n % 3 == 0)  // the rest have none
                writeRecords(path(QStringLiteral("dori%1.eqy").arg(n)), std::vector{buy("19950510", "1000", "1000", 1.0f, "0")});
        }
        writeRegister(names);
        IndexUp w(app);
        w.Option2->setChecked(true);
        vemo::testing::FolderReadings readings;
        w.Command1_Click();
        EXPECT_EQ(prompter.lastMessage()->text, "All Files Updated");
        EXPECT_EQ(readings.of(dir.path()), 1);
        EXPECT_FLOAT_EQ(readRecords<EqyRecord>(path(QStringLiteral("dori%1.eqy").arg(named))).at(0).CPI, 117.6f);
    }
}

// The portfolio list took only the mouse: chosen from the keyboard (arrows, its number typed,
// Enter), neither "Portfolio Selected" nor the update followed the highlight.
TEST_F(AdjustWindowsTest, ThePortfolioListChoseOnlyByMouse)
{
    writeRegister({{1, "Growth"}, {5, "Income"}, {12, "Shares"}});
    writeIndex({{"31/3/95", 116.0f}, {"30/6/95", 117.6f}});
    writeRecords(path("DORI5.EQY"), std::vector{buy("19950510", "1000", "1000", 1.0f, "0")});
    writeRecords(path("DORI12.EQY"), std::vector{buy("19950210", "1000", "1000", 1.0f, "0")});
    IndexUp w(app);
    installWindowKeys(&w);  // as the main window opens it
    ASSERT_TRUE(vemo::test::showActive(&w));
    focusFirstControl(&w);
    EXPECT_EQ(QApplication::focusWidget(), w.Option2);
    // The options are one stop (the arrows move between them), then left to right.
    EXPECT_EQ(vemo::test::tabOrder(&w), QStringList({"Option2", "List1", "Command2", "Command1"}));

    vemo::test::pressAtFocus(Qt::Key_Down);  // Single Portfolio
    EXPECT_TRUE(w.Option1->isChecked());
    vemo::test::pressAtFocus(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w.List1);
    EXPECT_EQ(w.Label5->text(), " 1     Growth");  // where the keyboard lands, highlighted
    EXPECT_TRUE(w.List1->item(0)->isSelected());
    vemo::test::pressAtFocus(Qt::Key_Down);
    EXPECT_EQ(w.Label5->text(), " 5     Income");
    EXPECT_TRUE(vemo::test::typeAtFocus("12"));
    EXPECT_EQ(w.Label5->text(), " 12     Shares");
    vemo::test::pressAtFocus(Qt::Key_Up);
    EXPECT_EQ(w.Label5->text(), " 5     Income");
    EXPECT_TRUE(vemo::test::typeAtFocus("\r"));  // Enter chooses as a click does, and closes nothing
    EXPECT_EQ(w.Label5->text(), " 5     Income");
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(prompter.shown.isEmpty());

    EXPECT_TRUE(vemo::test::typeAtFocus("\t\t\r"));  // Update
    EXPECT_EQ(prompter.lastMessage()->text, "Income Updated");
    EXPECT_FLOAT_EQ(readRecords<EqyRecord>(path("DORI5.EQY"))[0].CPI, 117.6f);
    EXPECT_FLOAT_EQ(readRecords<EqyRecord>(path("DORI12.EQY"))[0].CPI, 0.0f);
    vemo::test::pressAtFocus(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(AdjustWindowsTest, AnEmptyIndexTableStopsTheUpdate)
{
    writeRegister({{1, "Growth"}});
    writeRecords(path("DORI1.EQY"), std::vector{buy("19950510", "1000", "1000", 1.0f, "0")});
    const QByteArray before = dir.read("DORI1.EQY");
    IndexUp w(app);
    w.Command1_Click();
    EXPECT_EQ(prompter.lastMessage()->text, "There are no index numbers in the Index Numbers List.\r\n"
                                            "Index Numbers could not be added to transactions.");
    EXPECT_EQ(prompter.lastMessage()->title, "Index Numbers");
    EXPECT_EQ(dir.read("DORI1.EQY"), before);
}

TEST_F(AdjustWindowsTest, NewUnitsFollowTheRatioByClickAndSelectAll)
{
    writeRecords(path("DORI1.EQY"), std::vector{buy("20030101", "1000", "1000", 2.50f, "29.95")});
    Adjust w(app);
    EXPECT_EQ(w.Label6->text(), "An audit trail of adjustments is maintained in Adjustments List file DORI1.ADJ");
    EXPECT_FALSE(w.Command1->isEnabled());
    listCode(w, "abc");
    EXPECT_EQ(w.Text5->text(), "ABC");
    EXPECT_EQ(w.Label8->text(), "No name in ASX list");
    EXPECT_EQ(w.Label9->text(), "Current HOLDINGS for  ABC");
    EXPECT_EQ(w.Text4->text(), "15/7/04");
    EXPECT_TRUE(w.Command1->isEnabled());
    const Sheet& s = w.SS1->sheet();
    EXPECT_EQ(s.textRC(2, HoldCol::Holding), "1000");
    EXPECT_EQ(s.textRC(3, HoldCol::Date), "TOTAL");

    // Bonus issue 1 for 3: a click marks the row and fills NEW.
    w.Text1->setText("1");
    w.Text1_LostFocus();
    w.Text2->setText("3");
    w.Text2_LostFocus();  // both sides there: every parcel is marked
    EXPECT_EQ(s.textRC(2, HoldCol::Select), "YES");
    EXPECT_EQ(s.textRC(2, HoldCol::New), "1333");
    EXPECT_EQ(w.Label11->text(), " 1000");
    w.SS1_Click(2, HoldCol::Select);
    EXPECT_EQ(s.textRC(2, HoldCol::Select), "");
    EXPECT_EQ(s.textRC(2, HoldCol::New), "");

    // Split 2 for 3: 666.6667 on a click, 667 by Select All.
    w.Option1_Click(AdjKinds::ShareSplit);
    EXPECT_EQ(w.windowTitle(), "Equity Adjustment - SHARE SPLIT");
    w.Text1->setText("2");
    w.Text1_LostFocus();
    w.Text2->setText("3");
    w.SS1_Click(2, HoldCol::Select);  // the right side is not taken yet: NEW stays empty
    EXPECT_EQ(s.textRC(2, HoldCol::New), "");
    w.SS1_Click(2, HoldCol::Select);
    w.Text2_LostFocus();
    w.SS1_Click(2, HoldCol::Select);
    w.SS1_Click(2, HoldCol::Select);
    EXPECT_EQ(s.textRC(2, HoldCol::New), "666.6667");
    w.Command3_Click();
    EXPECT_EQ(s.textRC(2, HoldCol::New), "667");
}

// The SELECT column took only the mouse: no parcel could be marked or unmarked from the
// keyboard, and Enter on a marked parcel's NEW cell did not open it for typing.
TEST_F(AdjustWindowsTest, TheSelectColumnTookOnlyTheMouse)
{
    writeRecords(path("DORI1.EQY"), std::vector{buy("20030101", "1000", "1000", 2.50f, "0"),
                                                buy("20030601", "300", "300", 3.0f, "0")});
    Adjust w(app);
    ASSERT_TRUE(vemo::test::showActive(&w));
    listCode(w, "ABC");
    w.Text1->setText("1");
    w.Text1_LostFocus();
    w.Text2->setText("3");
    w.Text2_LostFocus();  // both sides there: every parcel is marked
    const Sheet& s = w.SS1->sheet();
    ASSERT_EQ(s.textRC(2, HoldCol::Select), "YES");
    ASSERT_EQ(s.textRC(3, HoldCol::Select), "YES");
    w.SS1->setFocus();
    w.SS1->setActiveCell(2, HoldCol::Select);

    vemo::test::pressAtFocus(Qt::Key_Return);  // unmarks the parcel, as a click does
    EXPECT_EQ(s.textRC(2, HoldCol::Select), "");
    EXPECT_EQ(s.textRC(2, HoldCol::New), "");
    EXPECT_EQ(w.Label11->text(), " 300");
    vemo::test::pressAtFocus(Qt::Key_Return);  // and marks it again: 1000 + 1000 / 3 = 1333
    EXPECT_EQ(s.textRC(2, HoldCol::Select), "YES");
    EXPECT_EQ(s.textRC(2, HoldCol::New), "1333");
    vemo::test::pressAtFocus(Qt::Key_Down);
    vemo::test::pressAtFocus(Qt::Key_Return);
    EXPECT_EQ(s.textRC(3, HoldCol::Select), "");
    EXPECT_EQ(w.Label11->text(), " 1000");

    vemo::test::pressAtFocus(Qt::Key_Up);
    vemo::test::pressAtFocus(Qt::Key_Right);
    vemo::test::pressAtFocus(Qt::Key_Right);  // NEW of the marked parcel
    ASSERT_EQ(w.SS1->currentIndex().column() + 1, HoldCol::New);
    vemo::test::pressAtFocus(Qt::Key_Return);  // opens it, as a click does
    EXPECT_TRUE(w.SS1->isEditing());
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("1400\n")));
    EXPECT_FALSE(w.SS1->isEditing());
    EXPECT_EQ(s.textRC(2, HoldCol::New), "1400");
    EXPECT_EQ(s.textRC(4, HoldCol::New), " 1400");  // TOTAL of the NEW cells marked
}

// Tab in the holdings moved from cell to cell and never left them: the buttons under the grid
// were out of the keyboard's reach. Tab goes on to them in the order they stand, and back.
TEST_F(AdjustWindowsTest, TabInTheHoldingsNeverReachedTheButtons)
{
    writeRecords(path("DORI1.EQY"), std::vector{buy("20030101", "1000", "1000", 2.50f, "0")});
    Adjust w(app);
    ASSERT_TRUE(vemo::test::showActive(&w));
    listCode(w, "ABC");
    w.SS1->setFocus();
    w.SS1->setActiveCell(2, HoldCol::Select);
    vemo::test::settle();
    QStringList visited;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_Tab));
        visited << QApplication::focusWidget()->objectName();
    }
    // Select All, Refresh, Show Adjustments List, Make Adjustments (Close after it).
    EXPECT_EQ(visited, (QStringList{"Command3", "Command5", "Command4", "Command1"}));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_Backtab, Qt::ShiftModifier));
    EXPECT_EQ(QApplication::focusWidget(), w.SS1);
    EXPECT_EQ(w.SS1->currentIndex().row() + 1, 2);  // the highlight where it was
}

TEST_F(AdjustWindowsTest, MakeAdjustmentsChecksItsEntriesThenAdjusts)
{
    writeRecords(path("DORI1.EQY"), std::vector{buy("20030101", "1000", "1000", 2.50f, "29.95")});
    Adjust w(app);
    w.Command1_Click();
    EXPECT_EQ(prompter.lastMessage()->text, "Code must be entered");
    EXPECT_EQ(prompter.lastMessage()->title, "Adjustment");
    listCode(w, "ABC");
    w.Text4->setText("31/2/04");
    w.Command1_Click();
    EXPECT_EQ(prompter.lastMessage()->title, "Incorrect Date Format ");
    w.Text4->setText("1-7-2004");
    w.Text4_LostFocus();
    EXPECT_EQ(w.Text4->text(), "1/7/04");
    w.Command1_Click();
    EXPECT_EQ(prompter.lastMessage()->text, "Ratio must be entered");
    w.Text1->setText("1");
    w.Text2->setText("0.5");
    w.Command1_Click();
    EXPECT_EQ(prompter.lastMessage()->text, "The right side of the ratio must be 1 or more");
    w.Text2->setText("10");
    w.Command1_Click();
    EXPECT_EQ(prompter.lastMessage()->text, "There are no transactions selected.\r\n"
                                            "Click the first column of the transactions to be adjusted or click "
                                            "Select All");
    EXPECT_EQ(prompter.lastMessage()->title, "Adjustments");
    EXPECT_EQ(readRecords<EqyRecord>(path("DORI1.EQY")).size(), 1u);

    w.Text1_LostFocus();
    w.Text2_LostFocus();
    EXPECT_EQ(w.SS1->sheet().textRC(2, HoldCol::New), "1100");
    w.Command1_Click();
    EXPECT_EQ(prompter.lastMessage()->text, "Adjustments made");
    const auto recs = readRecords<EqyRecord>(path("DORI1.EQY"));
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].Holding, money("1100"));
    EXPECT_EQ(recs[0].TotalCost, money("2529.95"));
    EXPECT_TRUE(recs[0].Details.trimmed().endsWith("(BI 1:10)"));
    EXPECT_EQ(recs[1].TranType, "M");  // dated 1/7/04, after the parcel
    EXPECT_EQ(recs[1].Details.trimmed(), "Bonus Issue 1:10");
    EXPECT_TRUE(dir.read("DORI1.ADJ").startsWith("ABC  No name in ASX list\r\n1/7/04  BONUS ISSUE  1:10\r\n"));
    // Listed again: the adjusted parcel, unmarked.
    EXPECT_EQ(w.SS1->sheet().textRC(2, HoldCol::Holding), "1100");
    EXPECT_EQ(w.SS1->sheet().textRC(2, HoldCol::Select), "");
}

TEST_F(AdjustWindowsTest, AParcelChangedBehindTheWindowIsListedAgainAndNotAdjusted)
{
    writeRecords(path("DORI1.EQY"), std::vector{buy("20030101", "1000", "1000", 2.50f, "0")});
    Adjust w(app);
    listCode(w, "ABC");
    w.Option1_Click(AdjKinds::Call);
    w.Text3->setText("0.5");
    w.SS1_Click(2, HoldCol::Select);
    writeRecords(path("DORI1.EQY"), std::vector{buy("20030101", "1000", "700", 2.50f, "0")});
    const QByteArray changed = dir.read("DORI1.EQY");
    w.Command1_Click();
    EXPECT_TRUE(prompter.lastMessage()->text.startsWith("The holdings of ABC have changed since they were listed"));
    EXPECT_EQ(dir.read("DORI1.EQY"), changed);
    EXPECT_FALSE(files::exists(path("DORI1.ADJ")));
    EXPECT_EQ(w.SS1->sheet().textRC(2, HoldCol::Holding), "700");
}

TEST_F(AdjustWindowsTest, ACodePickedFromTheListGoesIntoTheCodeBox)
{
    Adjust w(app);
    w.Text5_DblClick();
    EXPECT_EQ(shell.opened, QStringList{Win::ASXList + " (modal)"});
    EXPECT_EQ(app.report.RepKey, "ASXList");
    EXPECT_FALSE(app.hand.FromEntry);
    EXPECT_EQ(app.hand.ModeCode, 0);
    EXPECT_EQ(w.receiveCodePick({CodeListKind::Asx, "BHP", "BHP BILLITON", "000"}), AfterPick::CloseList);
    EXPECT_EQ(w.Text5->text(), "BHP");
}

// A double click on the code box opened the code list; the keyboard could not.
TEST_F(AdjustWindowsTest, TheCodeListTookOnlyADoubleClick)
{
    Adjust w(app);
    ASSERT_TRUE(vemo::test::showActive(&w));
    w.Text5->setFocus();
    vemo::test::settle();
    ASSERT_EQ(QApplication::focusWidget(), w.Text5);
    vemo::test::pressAtFocus(Qt::Key_F4);
    EXPECT_EQ(shell.opened, QStringList{Win::ASXList + " (modal)"});
    vemo::test::pressAtFocus(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(shell.opened.size(), 2);
    EXPECT_EQ(app.hand.ModeCode, 0);
    EXPECT_EQ(QApplication::focusWidget(), w.Text5);
}

TEST_F(AdjustWindowsTest, TheAdjustmentsListNeverSavesItsPlaceholder)
{
    AdjList empty(app);
    EXPECT_EQ(empty.windowTitle(), "Growth - Equity Adjustments");
    ASSERT_EQ(empty.List1->count(), 1);
    EXPECT_EQ(empty.List1->item(0)->text(), "There are no adjustments for this portfolio");
    EXPECT_TRUE(empty.alsv_Click());
    EXPECT_EQ(dir.read("DORI1.ADJ"), "");

    dir.write("DORI1.ADJ", "ABC  NAME\r\nline two\r\n\r\nline four\r\n");
    AdjList w(app);
    ASSERT_EQ(w.List1->count(), 4);
    w.List1->item(1)->setSelected(true);
    w.List1->item(3)->setSelected(true);
    w.mnDel_Click();
    EXPECT_TRUE(w.changed());
    prompter.answers = {MsgAnswer::No};
    EXPECT_TRUE(w.close());
    EXPECT_EQ(prompter.lastMessage()->text, "Adjustments List has changes. Save Changes?");
    EXPECT_EQ(prompter.lastMessage()->title, "Adjustment List");
    EXPECT_EQ(dir.read("DORI1.ADJ"), "ABC  NAME\r\nline two\r\n\r\nline four\r\n");

    AdjList again(app);
    again.List1->item(0)->setSelected(true);
    again.mnDel_Click();
    EXPECT_TRUE(again.alsv_Click());
    EXPECT_EQ(dir.read("DORI1.ADJ"), "line two\r\n\r\nline four\r\n");
}

// At "Not a valid date" and "Data must be numeric." Cancel (Esc) put today's date or 0 in
// place of what was typed, and the made-up quarter or number could be saved. Typed key by key
// where the keyboard is.
TEST_F(AdjustWindowsTest, CancelAtAnIndexListMessageMadeUpADateOrANumber)
{
    writeIndex({{"31/3/99", 121.8f}, {"30/6/99", 122.3f}});
    const QByteArray before = dir.read("Indexnos.dat");
    IndexNos w(app);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    SheetView* g = w.grid();
    ASSERT_EQ(QApplication::focusWidget(), g);  // on the last index number as the window opens
    vemo::test::pressAtFocus(Qt::Key_F2);  // the number read is edited as it shows, not as 122.300003051758
    ASSERT_NE(vemo::test::cellEditor(g), nullptr);
    EXPECT_EQ(vemo::test::cellEditor(g)->text(), "122.3");
    vemo::test::pressAtFocus(Qt::Key_Escape);
    const QString badYear = QStringLiteral("30/6/2030 cannot be a quarter ending of the list: it keeps two "
                                           "digits of the year, read as 1930 to 2029.");
    const QString zero = QStringLiteral("The index number 0.0 of the quarter ending 30/6/99 is not a positive "
                                        "number below 1,000.");
    const struct {
        int col;
        const char* keys;  // ending with Enter or Tab
        MsgAnswer answer;  // to the message
        QString message;
        const char* title;
        bool open;  // the typed text stays in the cell's editor, to be put right
    } cases[] = {
        {1, "31/2/99\r", MsgAnswer::Cancel, "Not a valid date", "Index Date", false},
        {1, "31/2/99\t", MsgAnswer::Cancel, "Not a valid date", "Index Date", false},
        {1, "31/2/99\r", MsgAnswer::Ok, "Not a valid date", "Index Date", true},
        {1, "30/6/2030\r", MsgAnswer::Ok, badYear, "Index Date", true},
        {2, "12a\r", MsgAnswer::Cancel, "Data must be numeric.", "Index No.", false},
        {2, "12a\t", MsgAnswer::Ok, "Data must be numeric.", "Index No.", true},
        {2, "0\r", MsgAnswer::Ok, zero, "Index No.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        g->setActiveCell(2, c.col);
        prompter.clear();
        prompter.answers = {c.answer};
        EXPECT_TRUE(vemo::test::typeAtFocus(QString::fromLatin1(c.keys)));
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_EQ(prompter.shown[0].text, c.message);
        EXPECT_EQ(prompter.shown[0].title, c.title);
        const QString typed = QString::fromLatin1(c.keys).chopped(1);
        EXPECT_EQ(g->isEditing() && g->currentIndex().column() + 1 == c.col
                      && vemo::test::cellEditor(g)->text() == typed,
                  c.open);
        if (g->isEditing())
            vemo::test::pressAtFocus(Qt::Key_Escape);  // leaves the cell as it was
        EXPECT_FALSE(g->isEditing());
        EXPECT_EQ(g->sheet().textRC(2, 1), "30/6/99");
        EXPECT_EQ(g->sheet().textRC(2, 2), "122.3");
    }

    // Closing from an open refused cell keeps the window and the text typed.
    g->setActiveCell(2, 1);
    EXPECT_TRUE(vemo::test::typeAtFocus(QStringLiteral("31/2/99")));
    prompter.clear();
    prompter.answers = {MsgAnswer::Ok};
    EXPECT_FALSE(w.close());
    EXPECT_EQ(prompter.messages(), QStringList{"Not a valid date"});
    ASSERT_TRUE(g->isEditing());
    EXPECT_EQ(vemo::test::cellEditor(g)->text(), "31/2/99");
    vemo::test::pressAtFocus(Qt::Key_Escape);

    // Nothing made up reaches the file: saving writes the list as it was.
    prompter.clear();
    EXPECT_TRUE(w.mnSave_Click());
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(dir.read("Indexnos.dat"), before);

    // Add Row from a cell being typed keeps what was typed there first.
    vemo::test::triggerAction(w, "mnAdd");
    EXPECT_TRUE(vemo::test::typeAtFocus(QStringLiteral("30/9/99\t122.8")));
    ASSERT_TRUE(g->isEditing());
    ASSERT_TRUE(vemo::test::pressMenuCommand(Qt::Key_E, Qt::Key_A));  // Edit, AddRow
    EXPECT_EQ(g->sheet().maxRow(), 4);
    EXPECT_EQ(g->sheet().textRC(3, 2), "122.8");
    EXPECT_EQ(g->currentIndex().row() + 1, 4);
    EXPECT_TRUE(w.mnSave_Click());
    const auto recs = readRecords<IndexRecord>(path("Indexnos.dat"));
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[2].QtrEnding, "30/9/99 ");
    EXPECT_FLOAT_EQ(recs[2].IndexValue, 122.8f);
}

// After Cancel at "Not a valid date" the keyboard was in the row's number cell (the Tab that
// ended the edit had moved on), so the date typed again landed there ("Data must be
// numeric.") and the keys after it were lost. After a refused cell the keyboard is back on it,
// whichever key ended the edit, in either column.
TEST_F(AdjustWindowsTest, AfterCancelAtARefusedCellTheDateTypedAgainLandedInTheNextCell)
{
    const struct {
        int col;
        const char* bad;     // typed and refused, Cancel answering the message
        const char* again;   // typed next, where the keyboard is, then the rest of the row
        const char* message;
    } cases[] = {
        {1, "31/2/99\t", "30/9/99\t122.8\t", "Not a valid date"},
        {1, "31/2/99\r", "30/9/99\t122.8\t", "Not a valid date"},
        {2, "12a\t", "122.8\t", "Data must be numeric."},
        {2, "12a\r", "122.8\t", "Data must be numeric."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bad);
        writeIndex({{"31/3/99", 121.8f}, {"30/6/99", 122.3f}});
        IndexNos w(app);
        ASSERT_TRUE(vemo::test::showActive(&w));
        SheetView* g = w.grid();
        vemo::test::triggerAction(w, "mnAdd");  // row 3, its date cell
        if (c.col == 2)
            ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("30/9/99\t")));
        prompter.clear();
        prompter.answers = {MsgAnswer::Cancel};
        ASSERT_TRUE(vemo::test::typeAtFocus(QString::fromLatin1(c.bad)));
        ASSERT_EQ(prompter.messages(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_FALSE(g->isEditing());
        EXPECT_EQ(g->currentIndex().row() + 1, 3);
        EXPECT_EQ(g->currentIndex().column() + 1, c.col);
        EXPECT_EQ(QApplication::focusWidget(), g);
        ASSERT_TRUE(vemo::test::typeAtFocus(QString::fromLatin1(c.again)));
        EXPECT_EQ(prompter.messages().size(), 1);  // nothing refused this time
        EXPECT_EQ(g->sheet().textRC(3, 1), "30/9/99");
        EXPECT_EQ(g->sheet().textRC(3, 2), "122.8");
        prompter.answers = {MsgAnswer::No, MsgAnswer::No};
        w.close();
    }
}

// Escape at "File has changed. SAVE Changes?" or "Adjustments List has changes. Save
// Changes?" answered No: the index numbers typed, or the deletions, were gone with the window.
// Escape keeps the window and its changes; the file is as it was.
TEST_F(AdjustWindowsTest, EscapeAtTheSaveQuestionThrewTheChangesAway)
{
    writeIndex({{"31/3/99", 121.8f}});
    const QByteArray index = dir.read("Indexnos.dat");
    {
        IndexNos w(app);
        installWindowKeys(&w);  // as the main window gives them
        ASSERT_TRUE(vemo::test::showActive(&w));
        vemo::test::triggerAction(w, "mnAdd");
        ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("30/6/99\t122.3")));  // the number still open
        prompter.answers = {MsgAnswer::Cancel};  // what Escape answers
        ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_F4, Qt::ControlModifier));
        ASSERT_EQ(prompter.messages(), QStringList{"File has changed. SAVE Changes?"});
        EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNoEscapeKeeps);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.grid()->sheet().textRC(2, 2), "122.3");
        EXPECT_EQ(dir.read("Indexnos.dat"), index);
        prompter.answers = {MsgAnswer::No};
        EXPECT_TRUE(w.close());
        EXPECT_EQ(dir.read("Indexnos.dat"), index);
    }

    dir.write("DORI1.ADJ", "ABC  NAME\r\nline two\r\n");
    AdjList w(app);
    installWindowKeys(&w);
    ASSERT_TRUE(vemo::test::showActive(&w));
    w.List1->item(1)->setSelected(true);
    w.mnDel_Click();
    prompter.clear();
    prompter.answers = {MsgAnswer::Cancel};
    ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_Escape));
    ASSERT_EQ(prompter.messages(), QStringList{"Adjustments List has changes. Save Changes?"});
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.changed());
    EXPECT_EQ(w.List1->count(), 1);
    EXPECT_EQ(dir.read("DORI1.ADJ"), "ABC  NAME\r\nline two\r\n");
}

// Close took the adjustments list down even when that list's own question was answered to keep
// its unsaved deletions (Escape).
TEST_F(AdjustWindowsTest, AnAdjustmentsListKeptOpenWithItsDeletionsWasTakenDownByClose)
{
    struct KeptList : QWidget {
        void closeEvent(QCloseEvent* e) override { e->ignore(); }  // its deletions kept
    } adjustments;
    shell.windows[Win::AdjList] = &adjustments;
    shell.loaded.insert(Win::AdjList);
    Adjust w(app);
    w.Command2_Click();
    EXPECT_TRUE(shell.loaded.contains(Win::AdjList));
    EXPECT_TRUE(shell.unloaded.isEmpty());
}

// The index list's messages at the end of an edit, shown as the real boxes (which take the
// keyboard from the cell's editor) and answered by their keys: Esc (Cancel) leaves the cell as
// it was, Enter (OK) keeps it open with what was typed and the keyboard in it; no editor is
// closed twice.
TEST_F(AdjustWindowsTest, TheIndexListsMessagesShownForRealLeaveNoEditorBehind)
{
    writeIndex({{"31/3/99", 121.8f}, {"30/6/99", 122.3f}});
    IndexNos w(app);
    ASSERT_TRUE(vemo::test::showActive(&w));
    vemo::test::RealBoxes real(app, &w);
    SheetView* g = w.grid();
    EXPECT_EQ(vemo::test::typeAnswered(g, 2, 1, "31/2/99", {QMessageBox::Cancel}), QStringList{"Not a valid date"});
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(g->sheet().textRC(2, 1), "30/6/99");
    EXPECT_EQ(QApplication::focusWidget(), g);
    EXPECT_EQ(vemo::test::typeAnswered(g, 2, 2, "12a", {QMessageBox::Ok}), QStringList{"Data must be numeric."});
    vemo::test::expectRefusedCellOpen(g, "12a");
    EXPECT_EQ(g->sheet().textRC(2, 2), "122.3");
}
