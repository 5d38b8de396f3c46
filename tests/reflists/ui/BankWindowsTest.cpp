// The ledger window and the bank accounts list, offscreen, driven through their grids and
// menus with the scripted prompter.
#include "reflists/ui/BankACWindow.h"
#include "reflists/ui/BankListWindow.h"
#include "reflists/ui/RefListWindows.h"
#include "core/WindowNames.h"
#include "widgets/WindowRegistry.h"
#include "core/Ini.h"
#include "core/SettingsStore.h"
#include "print/PrintDevice.h"
#include "widgets/ChildWindow.h"
#include "widgets/SheetView.h"
#include "support/PdfWords.h"
#include "support/BankFixtures.h"
#include "support/GridTyping.h"
#include "support/Keyboard.h"
#include "support/PortfolioFixture.h"
#include "support/RecordFixtures.h"
#include "support/PrintDialogPress.h"
#include "support/StoredSettings.h"
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include "support/QtMessages.h"
#include <QMessageBox>

using namespace vemo;
using vemo::testing::posting;
using vemo::testing::slot;

namespace {

// A stand-in for the entry window's bank account box.
class AccountBox : public QObject, public BankPickReceiver {
public:
    QStringList got;
    void receiveBankAccount(int account) override { got << QString::number(account); }
};

class BankWindows : public PortfolioFixture {
protected:
    BankWindows()
    {
        selectState(12, "Growth");
        app.settings.Banks = 10;
        app.print.Font1Name = "DejaVu Sans";
        app.print.Font1Size = "9";
        app.hand.LastBank = 3;
        app.hand.BankNames = {"062-000 123", "Everyday", "Cheque", ""};
    }

    static void show(QWidget& w)
    {
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    static QLineEdit* editor(SheetView* g) { return g->viewport()->findChild<QLineEdit*>(); }
    static void open(SheetView* g, int row, int col)
    {
        g->setFocus();
        g->setActiveCell(row, col);
        g->edit(g->currentIndex());
    }
    // Types into the open editor and presses Enter.
    static void type(SheetView* g, const QString& text) { vemo::test::typeIntoEditor(g, text); }
    static void trigger(QWidget& w, const char* action) { vemo::test::triggerAction(w, action); }
    static QString text(QWidget& w, const char* action)
    {
        QAction* a = w.findChild<QAction*>(QString::fromLatin1(action));
        return a ? a->text() : QString();
    }
};

} // namespace

TEST_F(BankWindows, LedgerOpensOnTheAccountAndGivesItsStateBack)
{
    vemo::testing::writeRecords(path("Bank12.b3"), std::vector<BankTxRecord>{
        posting("20050401", "Deposit", 0, 1000), posting("20050402", "Cheque", 250.5, 0)});
    {
        BankAC w(app);
        show(w);
        EXPECT_EQ(w.windowTitle(), w.ledger().caption());
        const Sheet& s = w.grid()->sheet();
        EXPECT_EQ(s.maxRow(), 2);
        EXPECT_EQ(s.textRC(2, 5), QString("749.50"));
        EXPECT_EQ(w.grid()->currentIndex().row(), 1);
        EXPECT_EQ(w.grid()->currentIndex().column(), 0);
        EXPECT_TRUE(w.grid()->hasFocus());
        const char* menus[][2] = {{"bmSave", "&Save"}, {"bmExcel", "Save as &EXCEL File"},
                                  {"bnPntSU", "Printer Se&tup"}, {"bmPSU", "Pa&ge Setup"},
                                  {"bmPrint", "&Print"}, {"bmExit", "&Close"}, {"bmAR", "&Add Row"},
                                  {"bmDR", "&Delete row"}, {"bmSort", "&Sort by date"},
                                  {"bnDisp", "&Display"}, {"bmBalFwd", "To &Balance Fwd"},
                                  {"bmHowTo", "&How to clear items"}};
        for (const auto& m : menus)
            EXPECT_EQ(text(w, m[0]), QString(m[1]));
        EXPECT_TRUE(w.close());
    }
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(BankWindows, RegisteredWithTheirTraits)
{
    WindowRegistry registry;
    registerRefListWindows(registry);
    const WindowTraits list = registry.traits(Win::BankList);
    EXPECT_EQ(list.help, 1200);
    EXPECT_EQ(list.menus, WindowTraits::Menus::Blocked);
    EXPECT_FALSE(list.actForm);  // an entry window picking stays the active one
    const WindowTraits ledger = registry.traits(Win::BankAC);
    EXPECT_EQ(ledger.help, 1200);
    EXPECT_EQ(ledger.menus, WindowTraits::Menus::Free);
    EXPECT_TRUE(ledger.actForm);
}

TEST_F(BankWindows, LedgerEditsGoThroughTheChecks)
{
    vemo::testing::writeRecords(path("Bank12.b3"), std::vector<BankTxRecord>{posting("20050401", "Deposit", 0, 1000)});
    BankAC w(app);
    show(w);
    SheetView* g = w.grid();

    g->setFocus();
    g->setActiveCell(1, 5);
    QTest::keyClick(g, Qt::Key_F2);
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(prompter.lastMessage()->text, QString("You cannot edit this column. Edit the Debit or Credit item"));

    open(g, 1, 3);
    ASSERT_TRUE(g->isEditing());
    type(g, "12abc");
    EXPECT_TRUE(g->isEditing());  // refused: the editor stays open with the text
    EXPECT_EQ(prompter.lastMessage()->text, QString(" Data must be numeric "));
    type(g, "250.5");
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(g->sheet().textRC(1, 3), QString("250.50"));
    EXPECT_EQ(g->sheet().textRC(1, 5), QString("749.50"));
    EXPECT_TRUE(w.ledger().changed());

    open(g, 1, 1);
    type(g, "31/2/05");
    EXPECT_TRUE(g->isEditing());
    EXPECT_EQ(prompter.lastMessage()->text, QString("Not a valid date"));
    type(g, "2-4-05");
    EXPECT_EQ(g->sheet().textRC(1, 1), QString("2/4/05"));

    // F2 starts an edit in place, keeping the text.
    g->setActiveCell(1, 2);
    QTest::keyClick(g, Qt::Key_F2);
    ASSERT_TRUE(g->isEditing());
    EXPECT_EQ(editor(g)->text(), QString("Deposit"));
    QTest::keyClick(editor(g), Qt::Key_Escape);
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(g->sheet().textRC(1, 2), QString("Deposit"));

    // Closing asks; No leaves the file as it was.
    const QByteArray before = dir.read("Bank12.b3");
    prompter.answers = {MsgAnswer::No};
    EXPECT_TRUE(w.close());
    EXPECT_EQ(prompter.lastMessage()->text, QString("Bank account has changed\r\nSave Changes ?"));
    EXPECT_EQ(dir.read("Bank12.b3"), before);
}

TEST_F(BankWindows, LedgerMenuCommands)
{
    std::vector<BankTxRecord> p;
    for (int i = 1; i <= 40; ++i)
        p.push_back(posting("20050401", "Item", 0, i));
    vemo::testing::writeRecords(path("Bank12.b3"), p);
    BankAC w(app);
    w.resize(620, 250);  // fewer than 16 rows in view
    show(w);
    SheetView* g = w.grid();

    trigger(w, "bmAR");
    EXPECT_EQ(g->sheet().maxRow(), 41);
    EXPECT_EQ(g->currentIndex().row(), 40);
    EXPECT_EQ(g->rowAt(0), 25);  // row 26 is the top visible row: the new one stands 16th
    EXPECT_TRUE(w.ledger().changed());

    g->setActiveCell(4, 2);
    trigger(w, "bmBalFwd");
    EXPECT_EQ(g->sheet().maxRow(), 38);
    EXPECT_EQ(g->sheet().textRC(1, 2), QString("BALANCE Fwd"));
    EXPECT_EQ(g->sheet().textRC(1, 4), QString("10.00"));  // 1 + 2 + 3 + 4
    EXPECT_EQ(g->currentIndex().row(), 0);
    EXPECT_EQ(g->currentIndex().column(), 1);

    g->setActiveCell(2, 1);
    prompter.answers = {MsgAnswer::Ok};
    trigger(w, "bmDR");
    EXPECT_EQ(prompter.lastMessage()->text, QString("Delete row 2"));
    EXPECT_EQ(g->sheet().maxRow(), 37);

    trigger(w, "bmHowTo");
    EXPECT_EQ(prompter.lastMessage()->title, QString("How to clear items and retain a balance"));

    trigger(w, "bmSave");
    EXPECT_EQ(sizeOf("Bank12.b3"), 36 * 64);  // the added row had nothing in it
    EXPECT_FALSE(w.ledger().changed());
    EXPECT_EQ(shell.savedCount, 1);
}

TEST_F(BankWindows, LedgerPrintsTheStatement)
{
    vemo::testing::writeRecords(path("Bank12.b3"), std::vector<BankTxRecord>{posting("20050401", "Deposit", 0, 1000)});
    const QString pdf = path("statement.pdf");
    app.print.OpenDevice = [pdf] { return PrintDevice::pdf(pdf); };
    BankAC w(app);
    show(w);
    vemo::test::pressPrintOnNextDialog();
    trigger(w, "bmPrint");
    const PdfDoc doc = readPdfWords(pdf);
    ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].count("Deposit"), 1);
    EXPECT_EQ(doc.pages[0].count("Software"), 1);
}

TEST_F(BankWindows, LedgerPrintTellsWhenThePrinterCannotBeOpened)
{
    vemo::testing::writeRecords(path("Bank12.b3"), std::vector<BankTxRecord>{posting("20050401", "Deposit", 0, 1000)});
    app.print.OpenDevice = [] { return std::unique_ptr<PrintDevice>(); };
    BankAC w(app);
    show(w);
    vemo::test::pressPrintOnNextDialog();
    trigger(w, "bmPrint");
    ASSERT_TRUE(prompter.lastMessage());
    EXPECT_EQ(prompter.lastMessage()->text, "Printing cancelled - make sure fonts are selected");
    EXPECT_EQ(prompter.lastMessage()->title, "Print");
}

TEST_F(BankWindows, ListOpensTheLedgerOfTheAccountChosen)
{
    vemo::testing::writeRecords(path("DORI12.BNK"), std::vector<BankListRecord>{
        slot("1", "One", "Cheque"), slot("062-000 123", "Everyday", "Savings")});
    WriteJuvIni(app.settings.DataPath, "JUVBank", "12LastBank", "2");
    BankList w(app);
    show(w);
    EXPECT_EQ(w.windowTitle(), QString("Growth"));
    EXPECT_FALSE(w.isPicker());
    EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), QString("2"));
    EXPECT_EQ(w.grid()->currentIndex().row(), 1);
    EXPECT_EQ(w.grid()->currentIndex().column(), 2);
    EXPECT_TRUE(w.grid()->hasFocus());
    const char* menus[][2] = {{"blClose", "&Close"}, {"blSave", "&Save"}, {"blOpen", "&Show Account "},
                              {"blEdit", "&Edit"}, {"blPrint", "&Print"}};
    for (const auto& m : menus)
        EXPECT_EQ(text(w, m[0]), QString(m[1]));

    w.SS1_DblClick(5, 2);  // a blank slot
    EXPECT_EQ(prompter.lastMessage()->title, QString("Bank List"));
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_TRUE(w.isVisible());

    w.SS1_DblClick(2, 3);
    EXPECT_EQ(ReadJuvIni(app.settings.DataPath, "JUVBank", "12LastBank"), QString("2"));
    EXPECT_EQ(app.hand.LastBank, 2);
    EXPECT_EQ(app.hand.BankNames.mid(0, 3), QStringList({"062-000 123", "Everyday", "Savings"}));
    EXPECT_EQ(shell.opened, QStringList({Win::BankAC}));
    EXPECT_FALSE(w.isVisible());
}

TEST_F(BankWindows, PickerHandsTheAccountToItsReceiverOnly)
{
    vemo::testing::writeRecords(path("DORI12.BNK"), std::vector<BankListRecord>{
        slot("1", "One", "Cheque"), slot("2", "Two", "Savings")});
    AccountBox box;
    app.hand.BankTarget = BankPickTarget::of(&box);
    {
        BankList w(app);
        show(w);
        EXPECT_TRUE(w.isPicker());
        EXPECT_FALSE(app.hand.BankTarget.isSet());  // taken: no later list finds it

        w.SS1_DblClick(4, 2);
        EXPECT_EQ(prompter.lastMessage()->text, QString("This line is blank and cannot be selected. \r\n"
                                                       "Enter details if you want this line to be selected"));
        EXPECT_TRUE(box.got.isEmpty());
        EXPECT_TRUE(w.isVisible());

        trigger(w, "blOpen");  // Show Account on the blank row is refused the same way
        EXPECT_TRUE(box.got.isEmpty());
        EXPECT_EQ(prompter.messages().size(), 2);

        w.SS1_DblClick(2, 2);
        EXPECT_EQ(box.got, QStringList({"2"}));
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(shell.opened.isEmpty());  // no ledger in picker mode
    }
    // Opened again from the menu: a list, not a picker.
    BankList again(app);
    EXPECT_FALSE(again.isPicker());

    // A receiver gone before the pick gets nothing, and nothing breaks.
    auto gone = std::make_unique<AccountBox>();
    app.hand.BankTarget = BankPickTarget::of(gone.get());
    BankList w(app);
    show(w);
    gone.reset();
    w.SS1_DblClick(1, 2);
    EXPECT_FALSE(w.isVisible());
}

// A double click showed an account's ledger, or handed it to the entry window; Enter on the
// highlighted account did neither.
TEST_F(BankWindows, TheAccountsTookOnlyADoubleClick)
{
    using vemo::test::pressAtFocus;
    vemo::testing::writeRecords(path("DORI12.BNK"), std::vector<BankListRecord>{
        slot("1", "One", "Cheque"), slot("062-000 123", "Everyday", "Savings")});
    AccountBox box;
    app.hand.BankTarget = BankPickTarget::of(&box);
    {
        BankList w(app);
        ASSERT_TRUE(vemo::test::showActive(&w));
        ASSERT_EQ(QApplication::focusWidget(), w.grid());
        ASSERT_EQ(w.grid()->currentIndex().row(), 0);
        // A blank slot is refused as a double click on it is.
        pressAtFocus(Qt::Key_Down);
        pressAtFocus(Qt::Key_Down);
        pressAtFocus(Qt::Key_Return);
        ASSERT_NE(prompter.lastMessage(), nullptr);
        EXPECT_EQ(prompter.lastMessage()->title, QString("Bank List"));
        EXPECT_TRUE(box.got.isEmpty());
        pressAtFocus(Qt::Key_Up);
        pressAtFocus(Qt::Key_Return);
        EXPECT_EQ(box.got, QStringList({"2"}));
        EXPECT_FALSE(w.isVisible());
    }

    // From the menu: Enter shows the ledger of the account highlighted; the Enter that ends a
    // typed name only moves down.
    BankList w(app);
    ASSERT_TRUE(vemo::test::showActive(&w));
    ASSERT_EQ(QApplication::focusWidget(), w.grid());
    EXPECT_TRUE(vemo::test::typeAtFocus("Main\n"));
    EXPECT_EQ(w.grid()->sheet().textRC(1, 3), QString("Main"));
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), QString("2"));
    prompter.answers = {MsgAnswer::No, MsgAnswer::No};  // asked before the ledger and at the close
    pressAtFocus(Qt::Key_Return);
    EXPECT_EQ(app.hand.LastBank, 2);
    EXPECT_EQ(shell.opened, QStringList({Win::BankAC}));
}

TEST_F(BankWindows, ListClosingAsksAndYesKeepsItOpenSaved)
{
    BankList w(app);
    show(w);
    SheetView* g = w.grid();
    open(g, 1, 3);
    type(g, "Everyday");
    EXPECT_TRUE(w.list().changed());

    prompter.answers = {MsgAnswer::Yes};
    EXPECT_FALSE(w.close());
    EXPECT_EQ(prompter.lastMessage()->text, QString("Bank List has changed \n Save changes? "));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(sizeOf("DORI12.BNK"), 10 * 160);
    EXPECT_TRUE(w.close());  // unchanged now

    BankList w2(app);
    show(w2);
    open(w2.grid(), 2, 3);
    type(w2.grid(), "Other");
    prompter.answers = {MsgAnswer::No};
    EXPECT_TRUE(w2.close());
    EXPECT_EQ(dir.read("DORI12.BNK").mid(160 + 20, 5), QByteArray(5, ' '));
}

TEST_F(BankWindows, ListClearingAnAccountDeletesItsLedger)
{
    vemo::testing::writeRecords(path("DORI12.BNK"), std::vector<BankListRecord>{slot("", "Only name", "")});
    dir.write("Bank12.b1", QByteArray(64, ' '));
    BankList w(app);
    show(w);
    prompter.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
    open(w.grid(), 1, 3);
    type(w.grid(), "");
    EXPECT_FALSE(has("Bank12.b1"));
    // Enter went on to the next row, which the label names now.
    EXPECT_EQ(w.grid()->currentIndex().row(), 1);
    EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), QString("2"));
}

TEST_F(BankWindows, ListColumnWidthsAreStored)
{
    SaveSetting("BankList", "1024,1280,3840,1536");
    {
        BankList w(app);
        show(w);
        EXPECT_EQ(w.grid()->sheet().colWidth(3), 3840);
        w.grid()->sheet().setColWidth(3, 4000);
        EXPECT_TRUE(w.close());
    }
    EXPECT_EQ(GetSetting("BankList"), QString("1024,1280,4000,1536"));
    SaveSetting("BankList", "1024,,3840");
    BankList w(app);
    EXPECT_EQ(w.grid()->sheet().colWidth(3), BankAccountList::defaultWidths()[2]);
}

// At its designed size the list hid "Account Type" behind the scroll bar, and it was left blank.
TEST_F(BankWindows, ListOpensWideEnoughForEveryColumn)
{
    QMdiArea area;
    area.resize(1100, 700);
    area.show();
    auto* w = new BankList(app);
    QMdiSubWindow* sub = area.addSubWindow(w);
    sub->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sub));
    QApplication::processEvents();
    SheetView* g = w->grid();
    EXPECT_GE(g->viewport()->width(), g->horizontalHeader()->length());
    EXPECT_FALSE(g->horizontalScrollBar()->isVisible());
    EXPECT_EQ(sub->pos(), QPoint(0, 0));
}

// Escape at "Bank account has changed Save Changes ?" or "Bank List has changed Save changes?"
// answered No and threw the typed cell away. It keeps the window with the cell; No alone
// throws it away.
TEST_F(BankWindows, EscapeAtTheSaveQuestionThrewTheTypedCellAway)
{
    vemo::testing::writeRecords(path("Bank12.b3"), std::vector<BankTxRecord>{posting("20050401", "Deposit", 0, 1000)});
    const QByteArray ledger = dir.read("Bank12.b3");
    const struct {
        const char* name;
        int col;
        const char* typed;
        QString question;
    } windows[] = {
        {"ledger", 2, "Rent", "Bank account has changed\r\nSave Changes ?"},
        {"list", 3, "Everyday", "Bank List has changed \n Save changes? "},
    };
    for (const auto& c : windows) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        std::unique_ptr<QWidget> w;
        if (QByteArray(c.name) == "ledger")
            w = std::make_unique<BankAC>(app);
        else
            w = std::make_unique<BankList>(app);
        installWindowKeys(w.get());  // as the main window gives them
        ASSERT_TRUE(vemo::test::showActive(w.get()));
        const QByteArray list = dir.read("DORI12.BNK");
        SheetView* g = w->findChild<SheetView*>();
        g->setFocus();
        g->setActiveCell(1, c.col);
        QTest::keyClick(g, Qt::Key_F2);
        ASSERT_TRUE(g->isEditing());
        editor(g)->selectAll();
        ASSERT_TRUE(vemo::test::typeAtFocus(QString::fromLatin1(c.typed)));  // the cell still open
        prompter.answers = {MsgAnswer::Cancel};  // what Escape answers
        ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_F4, Qt::ControlModifier));
        ASSERT_EQ(prompter.messages(), QStringList{c.question});
        EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNoEscapeKeeps);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(g->sheet().textRC(1, c.col), QString::fromLatin1(c.typed));
        EXPECT_EQ(dir.read("Bank12.b3"), ledger);
        EXPECT_EQ(dir.read("DORI12.BNK"), list);

        prompter.answers = {MsgAnswer::No};
        EXPECT_TRUE(w->close());
        EXPECT_EQ(dir.read("Bank12.b3"), ledger);
        EXPECT_EQ(dir.read("DORI12.BNK"), list);
    }
}

// Picking for an entry window with the list changed, Escape at "Bank List has changed Save
// changes?" kept the list open, yet the account had been handed back already. It goes back
// only as the list really closes: Escape (Keep) and Yes (saved, the list stays open) hand
// nothing back; No closes the list and hands the pick back.
TEST_F(BankWindows, KeepAtTheSaveQuestionStillHandedTheAccountBack)
{
    vemo::testing::writeRecords(path("DORI12.BNK"), std::vector<BankListRecord>{
        slot("1", "One", "Cheque"), slot("2", "Two", "Savings")});
    enum class Pick { DoubleClick, Enter, Close };
    for (const Pick how : {Pick::DoubleClick, Pick::Enter, Pick::Close}) {
        SCOPED_TRACE(int(how));
        prompter.clear();
        AccountBox box;
        app.hand.BankTarget = BankPickTarget::of(&box);
        BankList w(app);
        installWindowKeys(&w);
        ASSERT_TRUE(vemo::test::showActive(&w));
        SheetView* g = w.grid();
        open(g, 1, 4);
        type(g, "Everyday");  // a change; Enter moves on to row 2
        ASSERT_TRUE(w.list().changed());
        g->setActiveCell(2, 3);
        auto pick = [&] {
            switch (how) {
            case Pick::DoubleClick: w.SS1_DblClick(2, 3); break;
            case Pick::Enter: vemo::test::pressAtFocus(Qt::Key_Return); break;
            case Pick::Close: trigger(w, "blClose"); break;
            }
            vemo::test::settle();
        };
        for (const MsgAnswer a : {MsgAnswer::Cancel, MsgAnswer::Yes}) {  // Escape; Yes saves and stays
            prompter.answers = {a};
            pick();
            EXPECT_EQ(prompter.lastMessage()->text, QString("Bank List has changed \n Save changes? "));
            EXPECT_TRUE(box.got.isEmpty()) << int(a);
            EXPECT_TRUE(w.isVisible()) << int(a);
        }
        // Saved: unchanged now, the pick closes the list and hands the account back.
        ASSERT_FALSE(w.list().changed());
        pick();
        EXPECT_EQ(box.got, QStringList({"2"}));
        EXPECT_FALSE(w.isVisible());
    }

    // No: the list closes unsaved and the account goes back.
    const QByteArray saved = dir.read("DORI12.BNK");
    AccountBox box;
    app.hand.BankTarget = BankPickTarget::of(&box);
    BankList w(app);
    ASSERT_TRUE(vemo::test::showActive(&w));
    open(w.grid(), 1, 4);
    type(w.grid(), "Term");
    prompter.answers = {MsgAnswer::No};
    w.SS1_DblClick(1, 3);
    vemo::test::settle();
    EXPECT_EQ(box.got, QStringList({"1"}));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(dir.read("DORI12.BNK"), saved);
}

// The ledger's refusal shown as the real box (which takes the keyboard from the cell's editor)
// and answered with Enter: the cell stays open with what was typed and has the keyboard again,
// and no editor is closed twice.
TEST_F(BankWindows, ALedgerRefusalShownForRealKeepsTheCellOpenWithTheKeyboard)
{
    vemo::testing::writeRecords(path("Bank12.b3"), std::vector<BankTxRecord>{posting("20050401", "Deposit", 0, 1000)});
    BankAC w(app);
    ASSERT_TRUE(vemo::test::showActive(&w));
    vemo::test::RealBoxes real(app, &w);
    EXPECT_EQ(vemo::test::typeAnswered(w.grid(), 1, 1, "31/2/05", {QMessageBox::Ok}), QStringList{"Not a valid date"});
    vemo::test::expectRefusedCellOpen(w.grid(), "31/2/05");
    EXPECT_EQ(w.grid()->sheet().textRC(1, 1), "1/4/05");
}

// An account's last detail cleared from the keyboard (F2, Ctrl+A, Backspace, Enter) asked
// both questions while the cell's editor was still closing, as the portfolio list did; and its
// ledger went while the list still named the account, which came back at the next opening with
// its ledger gone. Both questions, answered Alt+Y in the real boxes: the ledger goes together
// with the list saved without the account, and the list opened again shows the row blank.
TEST_F(BankWindows, AnAccountClearedByKeysGoesWithItsLedgerAndStaysGone)
{
    using vemo::test::pressAtFocus;
    vemo::testing::writeRecords(path("DORI12.BNK"), std::vector<BankListRecord>{
        slot("062-000 1", "Everyday", "Cheque"), slot("062-000 2", "Savings", "Online")});
    dir.write("Bank12.b1", QByteArray(64, ' '));
    dir.write("Bank12.b2", QByteArray(64, ' '));
    app.hand.LastBank = 1;
    {
        BankList w(app);
        installWindowKeys(&w);
        ASSERT_TRUE(vemo::test::showActive(&w));
        vemo::test::RealBoxes real(app, &w);
        QtMessages qt;
        SheetView* g = w.grid();
        QStringList asked;
        for (const int col : {2, 3, 4}) {
            g->setActiveCell(1, col);
            if (col == 4)
                vemo::test::answerBoxes({QMessageBox::Yes, QMessageBox::Yes}, vemo::test::PressBy::AltKey, &asked);
            ASSERT_TRUE(pressAtFocus(Qt::Key_F2));
            ASSERT_TRUE(g->isEditing());
            ASSERT_TRUE(pressAtFocus(Qt::Key_A, Qt::ControlModifier));
            ASSERT_TRUE(pressAtFocus(Qt::Key_Backspace));
            ASSERT_TRUE(pressAtFocus(Qt::Key_Return));
        }
        ASSERT_EQ(asked.size(), 2);
        EXPECT_TRUE(asked[0].startsWith("You have removed the Bank details.")) << asked[0].toStdString();
        EXPECT_EQ(asked[1], QString("Delete ") + path("Bank12.b1"));
        EXPECT_FALSE(has("Bank12.b1"));
        EXPECT_TRUE(has("Bank12.b2"));
        const auto saved = vemo::testing::readRecords<BankListRecord>(path("DORI12.BNK"));
        ASSERT_GE(saved.size(), 2u);
        EXPECT_EQ(saved[0].AccountNo.trimmed(), "");
        EXPECT_EQ(saved[1].AccountNo.trimmed(), "062-000 2");
        EXPECT_FALSE(g->isEditing());
        EXPECT_EQ(qt.matching("editor"), QStringList{});
    }
    BankList again(app);
    EXPECT_EQ(again.grid()->sheet().textRC(1, 2), "");
    EXPECT_EQ(again.grid()->sheet().textRC(2, 2), "062-000 2");
    EXPECT_FALSE(has("Bank12.b1"));
}

// Tab from a Credit being typed went on to the Balance and told "You cannot edit this column"
// as if the user had asked to edit it (and marked the ledger changed). Tab and Shift+Tab pass
// over the Balance and Dr / Cr cells quietly and open an editor only where a cell takes typing;
// typing, F2 or a double click there still tells why.
TEST_F(BankWindows, TabPassesOverTheBalanceColumnsQuietly)
{
    vemo::testing::writeRecords(path("Bank12.b3"), std::vector<BankTxRecord>{posting("20050401", "Deposit", 0, 1000),
                                                                            posting("20050402", "Cheque", 50, 0)});
    BankAC w(app);
    show(w);
    SheetView* g = w.grid();
    const struct {
        int from;
        Qt::Key key;
        int row, col;  // where the keyboard is after the key
        bool editing;
    } steps[] = {
        {4, Qt::Key_Tab, 1, 5, false},      // Credit to Balance: no editor, nothing told
        {1, Qt::Key_Backtab, 1, 1, false},  // Shift+Tab from the first cell stays there
        {1, Qt::Key_Tab, 1, 2, true},       // Date to Particulars: its editor opens
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.from);
        g->setFocus();
        g->setActiveCell(1, s.from);
        QTest::keyClick(g, Qt::Key_F2);
        ASSERT_TRUE(g->isEditing());
        prompter.clear();
        QTest::keyClick(QApplication::focusWidget(), s.key, s.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        vemo::test::settle();
        EXPECT_EQ(prompter.lastMessage(), nullptr) << prompter.lastMessage()->text.toStdString();
        EXPECT_EQ(g->currentIndex().row() + 1, s.row);
        EXPECT_EQ(g->currentIndex().column() + 1, s.col);
        EXPECT_EQ(g->isEditing(), s.editing);
        SheetView::dropEdits(g);
    }
    // Asked for, the refusal is told: F2, a key typed, a double click.
    g->setActiveCell(2, 6);
    for (int way = 0; way < 3; ++way) {
        prompter.clear();
        if (way == 0)
            QTest::keyClick(g, Qt::Key_F2);
        else if (way == 1)
            QTest::keyClick(g, Qt::Key_5);
        else {
            const QPoint at = g->visualRect(g->currentIndex()).center();
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
        }
        ASSERT_NE(prompter.lastMessage(), nullptr) << way;
        EXPECT_EQ(prompter.lastMessage()->text, QString("You cannot edit this column. Edit the Debit or Credit item"));
        EXPECT_FALSE(g->isEditing());
    }
}
