// The option transaction list window through the scripted prompter: the modes and their
// menus, typing into a cell with its recalculation, the close question, deletion, the code
// pick and the history views.
#include "options/ui/OptTransWindow.h"
#include "options/OptionHistory.h"
#include "widgets/ChildWindow.h"
#include "widgets/SheetView.h"
#include "core/WindowNames.h"
#include "support/GridTyping.h"
#include "support/Keyboard.h"
#include "support/OptionListFixture.h"
#include "support/PdfWords.h"
#include "options/OptionListPrint.h"
#include "print/PrintDevice.h"
#include "print/ui/PrintVemoDialog.h"
#include <QPushButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include "widgets/RecalcDialog.h"

using namespace vemo;

namespace {

class OptTransWindow : public OptionListFixture {
protected:
    std::unique_ptr<OptTrans> w;

    OptTransWindow()
    {
        OptRecord cb = opt("CB", "ABCXYZ", "20040105", 10, "1.20", "30.00", "3.00", "45.00");
        OptRecord cs = closing(opt("CS", "ABCXYZ", "20040210", 4, "150.00", "20.00", "2.00", "578.00"), "18.00");
        writeOptions({cb, cs});
        writeAsx({{"ABCXYZ", "ABC CALL OPTIONS"}, {"ABCAAA", "ABC OTHER"}});
    }
    void open()
    {
        w = std::make_unique<OptTrans>(app, nullptr);
        w->askRecalc = [this] { return recalcAnswer; };
        w->show();
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    const Sheet& sheet() const { return w->grid()->sheet(); }
    bool shown(const char* name) const { return w->action(name)->isVisible(); }
    int recalcAnswer = 2;
};

} // namespace

TEST_F(OptTransWindow, WholeListOffersSaveAndEditing)
{
    open();
    EXPECT_EQ(w->findChild<QLabel*>("Label7")->text(), "OPTION TRANSACTIONS");
    EXPECT_EQ(app.report.RepKey, Win::OptTrans);
    EXPECT_TRUE(shown("dlSave") && shown("mnRecPL") && shown("dldelete"));
    EXPECT_FALSE(shown("dlPntSpecial"));
    EXPECT_TRUE(w->grid()->isEditable());
    EXPECT_EQ(sheet().textRC(3, 2), "ABCXYZ");
}

TEST_F(OptTransWindow, PeriodListHasNoSaveAndClosesWithoutAsking)
{
    app.report.AllTrans = false;
    app.report.RangeFrom = "20040101";
    app.report.RangeTo = "20040131";
    open();
    EXPECT_FALSE(shown("dlSave"));
    EXPECT_FALSE(w->action("dlSave")->isEnabled());
    EXPECT_FALSE(shown("mnRecPL"));
    EXPECT_FALSE(w->grid()->isEditable());
    w->list().setChanged(true);
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(OptTransWindow, TypedPriceRecalculatesAndCloseAsksToSave)
{
    open();
    SheetView* g = w->grid();
    g->setActiveCell(3, 10);
    g->edit(g->currentIndex());
    test::typeIntoEditor(g, "1.50");  // 10 x 1.50 + 30.00 + 3.00
    EXPECT_EQ(sheet().textRC(3, 13), "48.00");
    g->setActiveCell(3, 9);
    g->edit(g->currentIndex());
    test::typeIntoEditor(g, "20");  // TOTAL COST: 20 x 1.50 + 33.00
    EXPECT_EQ(sheet().textRC(3, 13), "63.00");
    g->setActiveCell(3, 3);
    g->edit(g->currentIndex());
    test::typeIntoEditor(g, "");
    EXPECT_EQ(prompter.shown.back().text, "Not a valid date");
    // Exit with the refused cell still open is refused the same way: the window stays with it.
    prompter.shown.clear();
    test::triggerAction(*w, "dlExit");
    settle();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, "Not a valid date");
    EXPECT_TRUE(g->isEditing());
    // Esc abandons the cell; Exit then asks about the rest.
    QTest::keyClick(test::cellEditor(g), Qt::Key_Escape);
    settle();
    ASSERT_FALSE(g->isEditing());
    prompter.shown.clear();
    prompter.answers = {MsgAnswer::Yes};
    test::triggerAction(*w, "dlExit");
    settle();
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_EQ(prompter.shown[0].text, "File has changed. SAVE Changes?");
    EXPECT_EQ(prompter.shown[0].title, "Transaction List");
    EXPECT_EQ(options()[0].TotalCost, M("63.00"));
    EXPECT_EQ(options()[0].Contracts, Money::fromInt(20));
}

TEST_F(OptTransWindow, DeleteTotalsRowIsRefusedAndExportName)
{
    app.pf.PFNum = " 7";
    open();
    w->grid()->setActiveCell(5, 3);
    test::triggerAction(*w, "dldelete");
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, "Only transactions can be deleted");
    EXPECT_EQ(w->list().spreadsheetName(), "OPTR7");
    test::triggerAction(*w, "mnRecPL");
    EXPECT_EQ(sheet().textRC(4, 23), "560.00");  // 578.00 - 18.00
}

TEST_F(OptTransWindow, CodePickWritesIntoThisGrid)
{
    open();
    shell.whileModal = [this](const QString&) {
        EXPECT_EQ(app.hand.ModeCode, 4);
        EXPECT_EQ(app.hand.CodeListRow, 1);
        CodePickReceiver* to = app.hand.PickTarget.get();
        ASSERT_EQ(to, static_cast<CodePickReceiver*>(w.get()));
        EXPECT_EQ(to->receiveCodePick({CodeListKind::Asx, "ABCAAA", "ABC OTHER", "000"}), AfterPick::CloseList);
    };
    w->SS1_DblClick(3, 2);
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened[0], Win::ASXList + " (modal)");
    EXPECT_EQ(app.hand.ModeCode, 0);
    EXPECT_EQ(sheet().textRC(3, 2), "ABCAAA");
    // Once the list has closed, nothing more is taken.
    EXPECT_EQ(w->receiveCodePick({CodeListKind::Asx, "ABCXYZ", "", "000"}), AfterPick::Failed);
    w->SS1_DblClick(3, 24);
    EXPECT_EQ(shell.opened.back(), Win::BrokerH);
    w->receiveHinRow(3);
    EXPECT_EQ(sheet().textRC(3, 24), "3");
    EXPECT_TRUE(w->list().changed());
}

// A double click on a contract's Code or Broker opened its list; the keyboard could not.
TEST_F(OptTransWindow, ThePickListsTookOnlyADoubleClick)
{
    using vemo::test::pressAtFocus;
    open();
    ASSERT_TRUE(vemo::test::showActive(w.get()));
    SheetView* g = w->grid();
    ASSERT_EQ(QApplication::focusWidget(), g);
    shell.whileModal = [this](const QString&) {
        w->receiveCodePick({CodeListKind::Asx, "ABCAAA", "ABC OTHER", "000"});
    };
    g->setActiveCell(3, OptCol::Date);
    pressAtFocus(Qt::Key_Return);  // a Date: the move down as before
    EXPECT_TRUE(shell.opened.isEmpty());
    pressAtFocus(Qt::Key_Up);
    pressAtFocus(Qt::Key_Left);
    pressAtFocus(Qt::Key_Return);
    ASSERT_EQ(shell.opened, QStringList({Win::ASXList + " (modal)"}));
    EXPECT_EQ(sheet().textRC(3, OptCol::Code), "ABCAAA");

    for (int i = 0; i < OptCol::Count && g->currentIndex().column() + 1 < OptCol::Broker; ++i)
        pressAtFocus(Qt::Key_Right);
    pressAtFocus(Qt::Key_Return);
    EXPECT_EQ(shell.opened.back(), Win::BrokerH);
    EXPECT_EQ(app.hand.HinTarget.get(), static_cast<HinPickReceiver*>(w.get()));
    w->list().setChanged(false);
}

TEST_F(OptTransWindow, HistoryViewIsReadOnlyWithPrintList)
{
    app.hand.TranListKey = OptDateSeqKey;
    open();
    EXPECT_TRUE(w->history());
    EXPECT_FALSE(shown("dlSave") || shown("mnRecPL") || shown("dlShw") || shown("dlRefresh"));
    EXPECT_TRUE(shown("dlPntSpecial"));
    EXPECT_TRUE(shown("dlPrint"));  // the date-order listing
    EXPECT_FALSE(w->grid()->isEditable());
    EXPECT_EQ(sheet().textRC(2, 6), "-45.00");
    EXPECT_EQ(sheet().textRC(3, 6), "533.00");  // -45.00 + 578.00
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(app.hand.TranListKey, "");
}

TEST_F(OptTransWindow, HistoryInCodeOrderOffersOnlyPrintList)
{
    app.hand.TranListKey = OptCodeSeqKey;
    open();
    EXPECT_FALSE(shown("dlPrint"));
    EXPECT_TRUE(shown("dlPntSpecial"));
}

// The history's grid print once had no title, only the portfolio's name.
TEST_F(OptTransWindow, PrintListHeadsTheHistoryWithItsTitleAndThePortfolio)
{
    for (const QString& key : {OptDateSeqKey, OptCodeSeqKey}) {
        SCOPED_TRACE(key.toStdString());
        app.hand.TranListKey = key;
        open();
        const QString pdf = path(QStringLiteral("list.pdf"));
        QFile::remove(pdf);
        app.print.OpenDevice = [pdf] { return PrintDevice::pdf(pdf); };
        vemo::test::onNextDialog<PrintVemoDialog>(
            [](PrintVemoDialog& d) { d.findChild<QPushButton*>("Command1")->click(); });
        w->dlPntSpecial_Click();
        const PdfDoc doc = readPdfWords(pdf);
        ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
        ASSERT_EQ(doc.pages.size(), 1u);
        const QString text = doc.pages[0].text();
        const QString title = key == OptDateSeqKey ? OptDateSeqListingTitle : OptCodeSeqListingTitle;
        EXPECT_TRUE(text.contains(title)) << text.toStdString();
        EXPECT_TRUE(text.contains(app.pf.PFName.trimmed())) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("533.00")));
        w.reset();
    }
}

TEST_F(OptTransWindow, NoFont2LeavesTheWindowEmpty)
{
    app.print.Font2Name.clear();
    open();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, "Fonts have not been selected");
    EXPECT_EQ(app.hand.ModeCode, 9);
    EXPECT_TRUE(shell.opened.contains(Win::PFonts));
}

// Escape at "File has changed. SAVE Changes?" answered No and the price typed was gone with
// the window. It keeps the window, the price typed and the file as it was.
TEST_F(OptTransWindow, EscapeAtTheSaveQuestionThrewThePriceTypedAway)
{
    open();
    installWindowKeys(w.get());  // as the main window gives them
    ASSERT_TRUE(test::showActive(w.get()));
    const QByteArray before = dir.read("DORI3.OPT");
    SheetView* g = w->grid();
    g->setFocus();
    g->setActiveCell(3, 10);
    ASSERT_TRUE(test::typeAtFocus(QStringLiteral("1.50")));  // the cell still open
    prompter.answers = {MsgAnswer::Cancel};                 // what Escape answers
    ASSERT_TRUE(test::pressAtFocus(Qt::Key_F4, Qt::ControlModifier));
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_EQ(prompter.lastMessage()->text, "File has changed. SAVE Changes?");
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNoEscapeKeeps);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(sheet().textRC(3, 13), "48.00");  // 10 x 1.50 + 30.00 + 3.00, still shown
    EXPECT_EQ(dir.read("DORI3.OPT"), before);
    prompter.answers = {MsgAnswer::No};
    EXPECT_TRUE(w->close());
    EXPECT_EQ(dir.read("DORI3.OPT"), before);
}

// A key typed over a cell that takes none (a period's list, the history, a totals row) moved
// the highlight to some row beginning with it, without a sign. It is heard and told; the
// highlight stays.
TEST_F(OptTransWindow, AKeyTypedWhereNoCellTakesItWentNowhereWithoutASign)
{
    const struct {
        const char* name;
        bool allTrans;
        QString historyKey;
        int row;  // 0: the cell the window opens on
        QString told;
    } cases[] = {
        {"period", false, {}, 0, "This window shows only part of the file, so it cannot be changed."},
        {"history", true, OptDateSeqKey, 0, "A report cannot be changed: open the transaction list to change the transactions."},
        {"totals", true, {}, -1, "Only transactions can be changed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        app.report.AllTrans = c.allTrans;
        app.report.RangeFrom = c.allTrans ? QString() : QStringLiteral("20040101");
        app.report.RangeTo = c.allTrans ? QString() : QStringLiteral("20040131");
        app.hand.TranListKey = c.historyKey;
        open();
        ASSERT_TRUE(vemo::test::showActive(w.get()));
        SheetView* g = w->grid();
        if (c.row < 0) {  // the first row without a record below the first contract
            int r = 3;
            while (r <= sheet().maxRow() && w->list().recordOf(r) >= 0)
                ++r;
            g->setActiveCell(r, 5);
        }
        vemo::test::expectTypingTold(g, prompter, c.told, QStringLiteral("Transaction List"));
        w->list().setChanged(false);
        EXPECT_TRUE(w->close());
    }
}

// The Recalculation question, asked once the cell's editor has closed, as its real window
// answered from the keyboard (Tab to TOTAL COST, Enter), and a refusal shown as the real box:
// the total follows, the refused cell stays open with the keyboard in it, and no editor is
// closed twice.
TEST_F(OptTransWindow, TheRecalculationAskedForRealMeetsNoEditorStillClosing)
{
    KeyboardBackAfterEveryWindow(qApp);  // as the program has it
    open();
    w->askRecalc = nullptr;  // the real question
    ASSERT_TRUE(vemo::test::showActive(w.get()));
    test::RealBoxes real(app, w.get());
    SheetView* g = w->grid();
    bool asked = false;
    test::onNextDialog<Recalc>([&asked](Recalc&) {
        asked = true;
        test::pressAtFocus(Qt::Key_Tab);
        test::pressAtFocus(Qt::Key_Return);
    });
    EXPECT_EQ(test::typeAnswered(g, 3, 9, "20", {}), QStringList{});
    EXPECT_TRUE(asked);
    EXPECT_EQ(sheet().textRC(3, 13), "57.00");  // TOTAL COST: 20 x 1.20 + 30.00 + 3.00
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(test::typeAnswered(g, 3, 3, "31/2/04", {QMessageBox::Ok}), QStringList{"Not a valid date"});
    test::expectRefusedCellOpen(g, "31/2/04");
}
