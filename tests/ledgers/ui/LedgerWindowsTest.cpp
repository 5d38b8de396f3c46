// The Deposits and Property windows, offscreen, driven through their grids and menus with the
// scripted prompter.
#include "ledgers/ui/LedgerWindows.h"
#include "ledgers/Ledgers.h"
#include "print/PrintDevice.h"
#include "print/ui/ReportFormDialog.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/SheetView.h"
#include "widgets/WindowRegistry.h"
#include "support/GridTyping.h"
#include "support/Keyboard.h"
#include "support/LedgerFixtures.h"
#include "support/PdfWords.h"
#include "support/PrintDialogPress.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace vemo;
using vemo::testing::dep;
using vemo::testing::misc;
using vemo::testing::pro;

namespace {

// A shell whose code list, opened modally, picks `code` for the receiver it was given.
class PickingShell : public FakeShell {
public:
    // Set by the fixture's constructor; openWindowModal reads through it without a check, so it
    // has to be in place before a test opens the code list.
    App* app = nullptr;
    QString code;
    QStringList seen;  // ModeCode, FromLedger and RepKey while the list was open
    // Stands in for the user at the list. The state is noted before the pick is sent, because the
    // window that asked puts it back once this call returns. The result is Closed whether or not a
    // code was picked, so the caller learns of a pick only through its receiver.
    ModalResult openWindowModal(const QString& name) override
    {
        FakeShell::openWindowModal(name);
        seen << QStringLiteral("%1 %2 %3").arg(app->hand.ModeCode).arg(app->hand.FromLedger).arg(app->report.RepKey);
        // An empty code plays the user who closes the list without choosing, and with no receiver
        // set there is nobody to tell; in both cases only the snapshot is left behind.
        if (CodePickReceiver* r = app->hand.PickTarget.get(); r && !code.isEmpty())
            r->receiveCodePick({CodeListKind::Misc, code, QStringLiteral("NAME"), {}});
        return ModalResult::Closed;
    }
};

// Gives every window test the same two small files and a shell that answers the code list. In the
// deposits list TD1's heading is sheet row 2, its transactions rows 3 and 4 and its totals row 5.
// In the property list P1's heading is row 3 and its first transaction row 4. Many tests address
// cells by these numbers, so a change to the records here moves them.
class LedgerWindows : public LedgerFixture {
protected:
    PickingShell picking;

    LedgerWindows()
    {
        picking.app = &app;
        // Replaces the shell in the app, so that openings, saves and adopted dialogs are recorded
        // in picking, where the tests look for them.
        app.shell = &picking;
        names({misc("TD1", "Term deposit"), misc("TD2", "Credit union")});
        // TD1 totals 1000 + 30 - 4 - 0.5 = 1025.50, the figure the delete and report format tests
        // start from.
        deposits({dep("TD1", "20030701", "C", "Open", 1000), dep("TD1", "20031231", "I", "Interest", 0, 30, 4, 0.5),
                  dep("TD2", "20030801", "C", "Open", 250)});
        property({pro("P1", "20030801", "E", "Rates", 500, 50), pro("P1", "20031001", "R", "Rent", 1500)});
    }
    static void showWindow(QWidget& w)
    {
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    // A name with no action behind it counts as not offered, just like a hidden or disabled one.
    // Tests that want a command present therefore assert the action itself first or expect true
    // here.
    static bool offered(LedgerWindow& w, const char* name)
    {
        QAction* a = w.action(name);
        return a && a->isVisible() && a->isEnabled();
    }
    static void trigger(QWidget& w, const char* name) { vemo::test::triggerAction(w, name); }
    // Whatever is not "deposits" gives the property window. QByteArray makes the comparison one of
    // text rather than of pointers. The window loads its grid while it is constructed, so the mode
    // must be set with show before this is called.
    std::unique_ptr<LedgerWindow> ledgerWindow(const char* name)
    {
        if (QByteArray(name) == "deposits")
            return std::make_unique<Deposits>(app);
        return std::make_unique<Property>(app);
    }
    // Opens the cell's editor as F2 does, types and presses Enter.
    static void typeInto(SheetView* g, int row, int col, const QString& text)
    {
        // Focus and active cell come first, since F2 opens the editor of the cell that is active
        // at that moment.
        g->setFocus();
        g->setActiveCell(row, col);
        QTest::keyClick(g, Qt::Key_F2);
        vemo::test::typeIntoEditor(g, text);
    }
};

} // namespace

TEST_F(LedgerWindows, RegisteredByTheirNamesWithTheirTraits)
{
    WindowRegistry registry;
    registerLedgerWindows(registry);
    for (const auto& [name, help] : {std::pair{Win::Deposits, 770}, std::pair{Win::Property, 775}}) {
        ASSERT_TRUE(registry.hasWindow(name));
        const WindowTraits t = registry.traits(name);
        EXPECT_EQ(t.help, help);
        EXPECT_EQ(t.menus, WindowTraits::Menus::Blocked);
        EXPECT_TRUE(t.actForm);
    }
    // The mode is set before the window is created because the constructor already loads the
    // ledger.
    show("T");
    std::unique_ptr<QWidget> w(registry.create(Win::Deposits, app, nullptr));
    // Proves that the registry's factory builds the Deposits type and not merely some widget; it
    // is an assertion because the next line reads through the pointer.
    ASSERT_NE(dynamic_cast<Deposits*>(w.get()), nullptr);
    EXPECT_EQ(w->objectName(), Win::Deposits);
}

TEST_F(LedgerWindows, DepositListIsEditedTypedAndSavedOnClose)
{
    show("T");
    Deposits w(app);
    showWindow(w);
    EXPECT_EQ(w.windowTitle(), QString(" INTEREST BEARING DEPOSIT TRANSACTIONS"));
    // Pairs each action's object name, by which action() finds it, with its exact text; the
    // ampersand marks the mnemonic letter and is part of what is compared.
    const char* menus[][2] = {{"dtSave", "&Save"}, {"dtExcel", "Save as &EXCEL file"}, {"dtPntr", "Printer setup"},
                              {"dtPage", "Pa&ge setup"}, {"dtPnt", "&Print"}, {"dtExit", "&Close"},
                              {"dtDel", "&Delete Row"}, {"dtDisp", "&Display"}, {"dtRefresh", "&Refresh"},
                              {"dpRepFmt", "&Report Format"}};
    for (const auto& m : menus) {
        ASSERT_NE(w.action(m[0]), nullptr) << m[0];
        EXPECT_EQ(w.action(m[0])->text(), QString(m[1]));
        EXPECT_TRUE(offered(w, m[0])) << m[0];
    }
    EXPECT_EQ(w.action("dtSave")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(w.action("dtDel")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    SheetView* g = w.grid();
    // The model counts from 0 and the sheet from 1: section 0 is sheet column 1, and the index (2,
    // 4) below is sheet row 3, column 5, which is Details.
    EXPECT_EQ(g->model()->headerData(0, Qt::Horizontal).toString(), QString("Item"));
    EXPECT_EQ(g->currentIndex().row(), 2);  // row 3, the first transaction's Details
    EXPECT_EQ(g->currentIndex().column(), 4);

    // F2 in the item column opens nothing; in Interest it edits the cell in place.
    g->setActiveCell(3, 1);
    QTest::keyClick(g, Qt::Key_F2);
    EXPECT_FALSE(g->isEditing());
    typeInto(g, 4, DepCol::Interest, "31.5");
    // The cell does not keep the text as typed: the amount is rewritten with two decimals and a
    // trailing space, so 31.5 reads "31.50 ".
    EXPECT_EQ(g->sheet().textRC(4, DepCol::Interest), QString("31.50 "));
    typeInto(g, 4, DepCol::Date, "30/2/04");  // refused: the editor stays open with the text
    EXPECT_EQ(prompter.lastMessage()->text, QString("Not a valid date"));
    // Must hold before going on, as the next line types into this same editor without pressing F2
    // again.
    ASSERT_TRUE(g->isEditing());
    vemo::test::typeIntoEditor(g, "2/1/04");
    EXPECT_EQ(g->sheet().textRC(4, DepCol::Date), QString("2/1/04"));
    EXPECT_TRUE(w.ledger().changed());

    // The answer is queued before close, because the question is asked and answered inside that
    // call.
    prompter.answers = {MsgAnswer::Yes};
    EXPECT_TRUE(w.close());
    EXPECT_EQ(prompter.lastMessage()->text, QString("File has changed. SAVE Changes?"));
    const auto recs = vemo::testing::readRecords<DepRecord>(path("DORI3.DEP"));
    ASSERT_EQ(recs.size(), 3u);
    // Sheet row 4 is the second record, hence index 1. Its date was typed day first, so 2/1/04 is
    // stored as 20040102, the second of January.
    EXPECT_EQ(recs[1].IntReceived, Money::fromDouble(31.5).value());
    EXPECT_EQ(recs[1].TranDate, "20040102");
    EXPECT_EQ(picking.savedCount, 1);
}

TEST_F(LedgerWindows, ReportOfAPeriodIsReadOnly)
{
    show("R", "20030701", "20040630");
    // The bytes are taken before the window exists, so the comparison at the end covers loading
    // and closing as well as the refused double click.
    const QByteArray before = dir.read("DORI3.DEP");
    Deposits w(app);
    showWindow(w);
    EXPECT_EQ(w.windowTitle(), QString(" Interest Bearing Deposit Report  1/7/03 to 30/6/04"));
    for (const char* name : {"dtSave", "dtDel", "dtRefresh"})
        EXPECT_FALSE(offered(w, name)) << name;
    for (const char* name : {"dtExcel", "dtPnt", "dtDisp", "dpRepFmt"})
        EXPECT_TRUE(offered(w, name)) << name;
    EXPECT_FALSE(w.grid()->isEditable());
    // The view's signal is emitted directly, which runs the window's double-click handler without
    // depending on where the cell lies on the screen.
    emit w.grid()->cellDoubleClicked(4, DepCol::Code);
    EXPECT_TRUE(picking.opened.isEmpty());
    EXPECT_FALSE(w.ledger().changed());
    EXPECT_TRUE(w.close());
    // Nothing has cleared the prompter since the test began, so this covers loading, the double
    // click and closing: an unchanged report closes without the save question.
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(dir.read("DORI3.DEP"), before);
}

TEST_F(LedgerWindows, CodePickedFromTheMiscellaneousCodes)
{
    show("T");
    Deposits w(app);
    showWindow(w);
    picking.code = "TD2";
    emit w.grid()->cellDoubleClicked(2, DepCol::Code);  // a heading: no pick
    EXPECT_TRUE(picking.opened.isEmpty());
    emit w.grid()->cellDoubleClicked(3, DepCol::Code);
    EXPECT_EQ(picking.opened, QStringList({Win::ASXList + " (modal)"}));
    // While the list is open the app carries ModeCode 5, FromLedger set and the key Miscodes; the
    // checks below show that all three, and the pick target, are put back afterwards.
    EXPECT_EQ(picking.seen, QStringList({"5 1 Miscodes"}));
    EXPECT_EQ(w.grid()->sheet().textRC(3, DepCol::Code), QString("TD2"));
    EXPECT_EQ(app.report.RepKey, QString("Deposits"));
    EXPECT_EQ(app.hand.ModeCode, 0);
    EXPECT_FALSE(app.hand.FromLedger);
    EXPECT_FALSE(app.hand.PickTarget.isSet());
    // The index counts from 0 and DepCol from 1, so an index equal to Code, 2, means sheet column
    // 3.
    EXPECT_EQ(w.grid()->currentIndex().column(), DepCol::Code);  // one column on: Date
    EXPECT_TRUE(w.ledger().changed());
    // Closing the list without a choice still marks the cell, as the list was opened on it.
    picking.code.clear();
    emit w.grid()->cellDoubleClicked(4, DepCol::Code);
    EXPECT_EQ(w.grid()->sheet().style(4, DepCol::Code).fillColour, LedgerEditedShade);
    // Clears the mark left by the picks; otherwise close would ask whether to save, and no answer
    // is queued here.
    w.ledger().setChanged(false);
    EXPECT_TRUE(w.close());
}

// A double click on a transaction's Code opened the code list; the keyboard could not.
TEST_F(LedgerWindows, TheCodeListTookOnlyADoubleClick)
{
    using vemo::test::pressAtFocus;
    show("T");
    Deposits w(app);
    // The keys below go to whichever widget has the focus, so the window has to be active and not
    // just exposed; the grid's focus is asserted before the first key.
    ASSERT_TRUE(vemo::test::showActive(&w));
    SheetView* g = w.grid();
    ASSERT_EQ(QApplication::focusWidget(), g);
    picking.code = "TD2";
    // The window opens on row 3, column 5. One Up leads to row 2, the heading of TD1, and three
    // Lefts lead from column 5 to column 2, the Code column.
    pressAtFocus(Qt::Key_Up);
    for (int i = 0; i < 3; ++i)
        pressAtFocus(Qt::Key_Left);  // row 2, a code's heading: Enter only moves down
    ASSERT_EQ(g->currentIndex().column() + 1, DepCol::Code);
    pressAtFocus(Qt::Key_Return);
    EXPECT_TRUE(picking.opened.isEmpty());
    EXPECT_EQ(g->currentIndex().row() + 1, 3);

    pressAtFocus(Qt::Key_Return);  // a transaction's Code: the list, as a double click
    EXPECT_EQ(picking.opened, QStringList({Win::ASXList + " (modal)"}));
    EXPECT_EQ(g->sheet().textRC(3, DepCol::Code), QString("TD2"));
    EXPECT_EQ(g->currentIndex().column() + 1, DepCol::Date);
    EXPECT_EQ(QApplication::focusWidget(), g);

    // The Enter that ends a code typed over the cell opens nothing.
    pressAtFocus(Qt::Key_Left);
    EXPECT_TRUE(vemo::test::typeAtFocus("TD1\n"));
    EXPECT_EQ(g->sheet().textRC(3, DepCol::Code), QString("TD1"));
    // Still the one opening from the earlier Enter. The Enter that ends the typing only commits
    // TD1 and moves down to row 4.
    EXPECT_EQ(picking.opened.size(), 1);
    EXPECT_EQ(g->currentIndex().row() + 1, 4);
    w.ledger().setChanged(false);
    EXPECT_TRUE(w.close());
}

TEST_F(LedgerWindows, DeleteThenRefreshThenSave)
{
    show("T");
    Deposits w(app);
    showWindow(w);
    SheetView* g = w.grid();
    g->setActiveCell(4, DepCol::Details);  // record 2
    trigger(w, "dtDel");
    // The question gives the transaction's item number, 2, and not its sheet row, 4.
    EXPECT_TRUE(prompter.lastMessage()->text.startsWith("Delete row 2 ?"));
    // The totals row has moved up from row 5 to row 4 but still shows 1025.50, with the deleted
    // interest in it. Refresh recalculates it to 1000.00 and renumbers TD2's transaction from 3 to
    // 2.
    EXPECT_EQ(g->sheet().textRC(4, DepCol::Details), QString("Totals TD1       1025.50"));  // totals wait
    trigger(w, "dtRefresh");
    EXPECT_EQ(g->sheet().textRC(4, DepCol::Details), QString("Totals TD1       1000.00"));
    EXPECT_EQ(g->sheet().textRC(7, DepCol::Item), QString("2"));
    trigger(w, "dtSave");
    // Saving clears the changed mark, which is why the close below needs no answer queued.
    EXPECT_FALSE(w.ledger().changed());
    EXPECT_EQ(vemo::testing::readRecords<DepRecord>(path("DORI3.DEP")).size(), 2u);
    EXPECT_TRUE(w.close());
}

TEST_F(LedgerWindows, ReportFormatRebuildsInTheStyleChosenAndKeepsEdits)
{
    show("T");
    Deposits w(app);
    showWindow(w);
    typeInto(w.grid(), 3, DepCol::Deposit, "1200");
    // Takes the place of running the dialog for the user: it chooses the third style, index 2, and
    // closes. It has to be set before the command is triggered, since the command runs it.
    w.reportFormRunner = [](ReportFormDialog& d) {
        d.Combo1->setCurrentIndex(2);
        d.close();
    };
    trigger(w, "dpRepFmt");
    EXPECT_EQ(app.repStyle.RepStyle, 2);
    EXPECT_EQ(picking.adopted, QStringList({Win::ReportForm}));
    EXPECT_EQ(w.grid()->sheet().textRC(3, DepCol::Deposit), QString("1200.00 "));
    // The rebuild works from the edited records and not from the file, which still holds 1000:
    // 1200 + 30 - 4 - 0.5 = 1225.50. The changed mark survives too, so the edit can still be
    // saved.
    EXPECT_EQ(w.grid()->sheet().textRC(5, DepCol::Details), QString("Totals TD1       1225.50"));
    EXPECT_TRUE(w.ledger().changed());
    w.ledger().setChanged(false);
    EXPECT_TRUE(w.close());
}

TEST_F(LedgerWindows, PropertyReportIsReadOnlyAndItsListIsNot)
{
    show("R");
    {
        Property w(app);
        showWindow(w);
        EXPECT_EQ(w.windowTitle(), QString(" PROPERTY REPORT"));
        for (const char* name : {"ptSave", "ptDelete", "ptRef"})
            EXPECT_FALSE(offered(w, name)) << name;
        EXPECT_FALSE(w.grid()->isEditable());
        EXPECT_TRUE(w.close());
    }
    show("T");
    Property w(app);
    showWindow(w);
    const char* menus[][2] = {{"ptSave", "&Save"}, {"ptExc", "Save as &EXCEL file"}, {"pgPSU", "Prin&ter setup"},
                              {"pgPgSu", "Pa&ge setup"}, {"ptprint", "&Print"}, {"ptExit", "&Close "},
                              {"ptDelete", "&Delete"}, {"ptDisp", "&Display"}, {"ptRef", "&Refresh"},
                              {"pfRepFmt", "&Report Format"}};
    for (const auto& m : menus) {
        ASSERT_NE(w.action(m[0]), nullptr) << m[0];
        EXPECT_EQ(w.action(m[0])->text(), QString(m[1]));
        EXPECT_TRUE(offered(w, m[0])) << m[0];
    }
    EXPECT_EQ(w.ledger().spreadsheetName(), QString("PRTR3"));
    picking.code = "P2";
    // Row 4 is the first transaction here, one row lower than in the deposits list, because P1's
    // heading stands in row 3.
    emit w.grid()->cellDoubleClicked(4, ProCol::Code);
    EXPECT_EQ(picking.seen, QStringList({"4 1 Miscodes"}));
    EXPECT_EQ(app.report.RepKey, QString("Property"));
    prompter.answers = {MsgAnswer::No};
    EXPECT_TRUE(w.close());
    // Answering No drops the picked P2, so the first record still has P1, padded with blanks to
    // the six characters of its field.
    EXPECT_EQ(vemo::testing::readRecords<ProRecord>(path("DORI3.PRO"))[0].Code, "P1    ");
}

TEST_F(LedgerWindows, FontsNeverChosenShowNothing)
{
    app.print.Font2Name = "";
    show("T");
    Deposits w(app);
    // The window has not been shown yet: the message comes out of the constructor, which then
    // leaves the grid unloaded at a single row and the save command not offered.
    EXPECT_EQ(prompter.lastMessage()->text, QString("Fonts have not been selected"));
    EXPECT_EQ(prompter.lastMessage()->title, QString("Fonts"));
    EXPECT_EQ(picking.opened, QStringList({Win::PFonts}));
    EXPECT_EQ(app.hand.ModeCode, 9);
    EXPECT_EQ(w.grid()->sheet().maxRow(), 1);
    EXPECT_FALSE(offered(w, "dtSave"));
    EXPECT_TRUE(w.close());
}

TEST_F(LedgerWindows, PrintCommandsPrintTheGrid)
{
    const QString pdf = path("window.pdf");
    // Printing asks this function for its device, so returning a PDF device lets the test read
    // back the words that were printed.
    app.print.OpenDevice = [pdf] { return PrintDevice::pdf(pdf); };
    app.print.PPTop = app.print.PPLft = 720;  // the title clear of the page's edge
    show("T");
    {
        Deposits w(app);
        showWindow(w);
        // Armed before the trigger, because the print dialog opens and has to be answered inside
        // the command. It serves one dialog only, so each print below arms it again.
        vemo::test::pressPrintOnNextDialog();
        trigger(w, "dtPnt");
        const PdfDoc doc = readPdfWords(pdf);
        ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
        ASSERT_EQ(doc.pages.size(), 1u);
        EXPECT_EQ(doc.pages[0].lineOf("INTEREST").join(' '), QString("INTEREST BEARING DEPOSIT TRANSACTIONS"));
        EXPECT_EQ(doc.pages[0].lineOf("Term").join(' '), QString("TD1 Term deposit"));
        EXPECT_EQ(doc.pages[0].count("Software"), 1);
        EXPECT_TRUE(w.close());
    }
    // The deposits print left its file under the same name; with that gone, a missing file after
    // Cancel proves that the property print wrote nothing.
    QFile::remove(pdf);
    Property w(app);
    showWindow(w);
    prompter.answers = {MsgAnswer::Cancel};
    vemo::test::pressPrintOnNextDialog();
    trigger(w, "ptprint");
    EXPECT_EQ(prompter.lastMessage()->text, QString("Start new page for each Property ?"));
    EXPECT_FALSE(QFile::exists(pdf));
    prompter.answers = {MsgAnswer::No};
    vemo::test::pressPrintOnNextDialog();
    trigger(w, "ptprint");
    const PdfDoc doc = readPdfWords(pdf);
    ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].lineOf("Transactions").join(' '), QString("Property Transactions Growth 30-Jun-04 Page 1"));
    EXPECT_TRUE(w.close());
}

// A printer that cannot be opened ends either ledger's print with the message, never in
// silence.
TEST_F(LedgerWindows, APrinterThatCannotBeOpenedIsToldByEitherLedger)
{
    // A null device is how the opener reports failure. Both windows share this app, so both meet
    // it.
    app.print.OpenDevice = [] { return std::unique_ptr<PrintDevice>(); };
    show("T");
    Deposits deposits(app);
    Property property(app);
    // The first pair spells out its type with the base class pointer, and the second pair's bare
    // braces take that type from it.
    for (auto [w, command] : {std::pair<LedgerWindow*, const char*>{&deposits, "dtPnt"}, {&property, "ptprint"}}) {
        SCOPED_TRACE(command);
        // Both windows use one prompter, so it is emptied for each; the count of 1 below then
        // belongs to this window's print alone.
        prompter.clear();
        showWindow(*w);
        vemo::test::pressPrintOnNextDialog();
        trigger(*w, command);
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.lastMessage()->text, "Printing cancelled - make sure fonts are selected");
        EXPECT_EQ(prompter.lastMessage()->title, "Print");
        EXPECT_TRUE(w->close());
    }
}

// The close box with a deposits cell typed, then Escape at "File has changed. SAVE Changes?":
// Escape answered No, the window went and the text typed with it. Escape keeps the window
// with the cell typed and the file as it was; No alone throws them away.
TEST_F(LedgerWindows, EscapeAtTheSaveQuestionThrewTheTypedCellAway)
{
    show("T");
    for (const char* name : {"deposits", "property"}) {
        SCOPED_TRACE(name);
        const bool deposits = QByteArray(name) == "deposits";
        const QString file = deposits ? "DORI3.DEP" : "DORI3.PRO";
        const QByteArray before = dir.read(file);
        prompter.clear();
        std::unique_ptr<LedgerWindow> w;
        if (deposits)
            w = std::make_unique<Deposits>(app);
        else
            w = std::make_unique<Property>(app);
        installWindowKeys(w.get());  // as the main window gives them
        ASSERT_TRUE(vemo::test::showActive(w.get()));
        SheetView* g = w->grid();
        const int col = DepCol::Details;  // the first entry's details (ProCol::Details too)
        static_assert(DepCol::Details == ProCol::Details);
        int row = 1;
        // Looks for the first row whose Details the ledger agrees to edit, since the two lists
        // start their transactions on different rows: 3 for deposits, 4 for property. The limit on
        // maxRow ends the search even if no row agrees.
        while (row < g->sheet().maxRow() && !w->ledger().startEdit(row, col))
            ++row;
        g->setActiveCell(row, col);
        ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("Typed here")));  // the cell still open
        ASSERT_TRUE(g->isEditing());
        prompter.answers = {MsgAnswer::Cancel};  // what Escape and the box's close button answer
        w->close();                              // the close box
        vemo::test::settle();
        // Exactly one question, although the editor was still open when the window was told to
        // close. The typed text counts as a change without Enter having been pressed.
        ASSERT_EQ(prompter.messages(), QStringList{"File has changed. SAVE Changes?"});
        EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNoEscapeKeeps);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(g->sheet().textRC(row, col), "Typed here");
        EXPECT_TRUE(w->ledger().changed());
        EXPECT_EQ(dir.read(file), before);

        prompter.answers = {MsgAnswer::No};
        // The second attempt closes from the keyboard, through the keys installed above. The
        // unique_ptr still owns the window after it closes, so its visibility can be read.
        ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_F4, Qt::ControlModifier));
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(dir.read(file), before);
    }
}

// The deposits and property lists opened with the highlight on a code's heading, which takes
// no typing: details typed there went nowhere without a sign (the highlight jumped to a row
// beginning with the key). They open on the first transaction's Details, so that what is
// typed is kept; a key typed where no cell takes it is heard and told, the highlight staying.
TEST_F(LedgerWindows, TheListsOpenedOnAHeadingThatTookNoTyping)
{
    using vemo::test::pressAtFocus;
    using vemo::test::typeAtFocus;
    show("T");
    const struct {
        const char* name;
        int details;
    } windows[] = {{"deposits", DepCol::Details}, {"property", ProCol::Details}};
    for (const auto& c : windows) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        const std::unique_ptr<LedgerWindow> w = ledgerWindow(c.name);
        ASSERT_TRUE(vemo::test::showActive(w.get()));
        SheetView* g = w->grid();
        ASSERT_EQ(QApplication::focusWidget(), g);
        const int row = g->currentIndex().row() + 1;
        EXPECT_TRUE(w->ledger().isTransactionRow(row));
        for (int r = 1; r < row; ++r)
            EXPECT_FALSE(w->ledger().isTransactionRow(r)) << r;  // the first transaction
        EXPECT_EQ(g->currentIndex().column() + 1, c.details);

        // Typed straight onto the highlighted cell, with no F2 and no move first; the newline is
        // the Enter that commits it.
        ASSERT_TRUE(typeAtFocus("Rolled over\n"));
        EXPECT_EQ(g->sheet().textRC(row, c.details), QString("Rolled over"));
        EXPECT_TRUE(prompter.shown.isEmpty());

        // A heading: the key is heard and told; nothing moves, nothing is typed.
        g->setActiveCell(row - 1, c.details);
        const QString heading = g->sheet().textRC(row - 1, c.details);
        vemo::test::expectTypingTold(g, prompter, QStringLiteral("Only transactions can be changed"),
                                     w->ledger().saveTitle(), QStringLiteral("x"));
        EXPECT_EQ(g->sheet().textRC(row - 1, c.details), heading);
        // The item number is no typing either.
        prompter.clear();
        g->setActiveCell(row, 1);
        vemo::test::expectTypingTold(g, prompter, QStringLiteral("This column cannot be changed"));

        prompter.answers = {MsgAnswer::Yes};
        EXPECT_TRUE(w->close());
    }
    // Read only after both windows have closed with Yes. Index 0 is the transaction each list
    // opened on, and trimmed drops the padding of the stored field.
    EXPECT_EQ(vemo::testing::readRecords<DepRecord>(path("DORI3.DEP"))[0].Details.trimmed(), "Rolled over");
    EXPECT_EQ(vemo::testing::readRecords<ProRecord>(path("DORI3.PRO"))[0].Details.trimmed(), "Rolled over");

    // A report of a period, and the property report, take no typing anywhere: told so.
    const struct {
        const char* name;
        const char* from;
        const char* to;
        QString told;
    } reports[] = {
        {"deposits", "20030701", "20040630", "This window shows only part of the file, so it cannot be changed."},
        {"property", nullptr, nullptr, "A report cannot be changed: open the transaction list to change the transactions."},
    };
    for (const auto& c : reports) {
        SCOPED_TRACE(c.name);
        // The deposits report is given a period and is refused as showing part of the file; the
        // property report has no dates and is refused for being a report. Each window is built
        // after its mode is set.
        show("R", c.from, c.to);
        prompter.clear();
        const std::unique_ptr<LedgerWindow> w = ledgerWindow(c.name);
        ASSERT_TRUE(vemo::test::showActive(w.get()));
        vemo::test::expectTypingTold(w->grid(), prompter, c.told, {}, QStringLiteral("R"));
        EXPECT_TRUE(w->close());
    }
}
