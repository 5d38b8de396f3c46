// The portfolio list window, offscreen, and the other windows of the register.
#include "portfolio/ui/PFCopyWindow.h"
#include "portfolio/ui/PFSelWindow.h"
#include "portfolio/ui/PortfolioWindows.h"
#include "portfolio/ui/SpLossDialog.h"
#include "portfolio/StopLoss.h"
#include "widgets/WindowRegistry.h"
#include "core/Ini.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/SheetView.h"
#include "support/PortfolioFixture.h"
#include "support/QtMessages.h"
#include "support/Keyboard.h"
#include "support/GridTyping.h"
#include "widgets/QtPrompter.h"
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace vemo;

namespace {
class PortfolioListWindow : public PortfolioFixture {};
} // namespace

TEST_F(PortfolioListWindow, GridShowsTheRegisterAndTheFiles)
{
    writeRegister({{3, "Three"}, {12, "Twelve"}, {35, "Far"}});
    dir.write("DORI3.EQY", "");
    dir.write("DORI12.DIV", "");
    WriteJuvIni(app.settings.DataPath, "Portfolio", "LastPF", "35");
    PFSel w(app);
    w.show();
    const Sheet& s = w.grid()->sheet();
    EXPECT_EQ(w.grid()->objectName(), "SS4");
    EXPECT_EQ(s.maxRow(), 99);
    EXPECT_EQ(s.colText(1), "No.");
    EXPECT_EQ(s.colText(2), "Portfolio Name");
    EXPECT_EQ(s.textRC(7, 1), " 7");
    EXPECT_EQ(s.textRC(12, 2), "Twelve");
    const QRgb yellow = Sheet::fromBgr(0x80FFFF);
    EXPECT_EQ(s.style(3, 1).fillPattern, 1);
    EXPECT_EQ(s.style(3, 1).fillColour, yellow);
    EXPECT_EQ(s.style(3, 1).borderEdges, 0);
    EXPECT_EQ(s.style(12, 1).fillColour, yellow);
    EXPECT_EQ(s.style(12, 1).borderEdges, Edge::All);
    EXPECT_EQ(s.style(4, 1).fillPattern, 0);
    EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), "Far");
    EXPECT_EQ(w.grid()->currentIndex().row(), 34);
    EXPECT_FALSE(w.findChild<QPushButton*>("Command2")->isVisibleTo(&w));
}

TEST_F(PortfolioListWindow, EditClickAndSelect)
{
    writeRegister({{3, "Three"}});
    PFSel w(app);
    w.show();
    SheetView* grid = w.grid();

    // Typing a name into row 7.
    grid->setActiveCell(7, 2);
    EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), "");
    grid->sheetModel()->setData(grid->sheetModel()->index(6, 1), QStringLiteral("Growth"));
    EXPECT_TRUE(has("DORI7.EQY"));
    EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), "Growth");
    EXPECT_EQ(grid->sheet().style(7, 1).fillPattern, 1);

    // A click on a row number highlights the row's name.
    emit grid->cellClicked(3, 1);
    EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), "Three");
    EXPECT_EQ(app.pf.PFName, "");  // highlighting selects nothing

    // A double-click selects at once and hides the list; the changed list is saved (Yes).
    emit grid->cellDoubleClicked(7, 2);
    EXPECT_EQ(app.pf.PFNum, " 7");
    EXPECT_EQ(app.pf.PFName, "Growth");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(readRegister()[6].PortName.trimmed(), "Growth");
}

TEST_F(PortfolioListWindow, TypingANameLeavesNoEditorBehind)
{
    writeRegister({{3, "Three"}});
    PFSel w(app);
    w.show();
    SheetView* grid = w.grid();
    grid->setActiveCell(7, 2);
    QtMessages qt;
    QTest::keyClick(grid, Qt::Key_F2);  // the edit key, as a user starts editing
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "Growth");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    EXPECT_EQ(grid->sheet().textRC(7, 2), "Growth");
    EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), "Growth");
    EXPECT_FALSE(grid->isEditing());
    EXPECT_TRUE(qt.matching("edit").isEmpty()) << qt.all().join('\n').toStdString();
    EXPECT_TRUE(w.isVisible());  // the Enter that ends the edit selects nothing
    EXPECT_EQ(app.pf.PFName, "");
}

// Typing over a name started nothing in this list alone; a double click still selects.
TEST_F(PortfolioListWindow, TypingOverANameEditsIt)
{
    writeRegister({{3, "Three"}});
    PFSel w(app);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    SheetView* grid = w.grid();
    grid->setFocus();
    grid->setActiveCell(5, 2);
    QTest::keyClick(grid, 'G');
    ASSERT_TRUE(grid->isEditing());
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "rowth");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->sheet().textRC(5, 2), "Growth");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(grid->editTriggers() & QAbstractItemView::DoubleClicked, 0);
}

// The keyboard is on the highlighted name as the list opens: Up and Down move the highlight
// and Enter selects it (it never starts an edit of the name).
TEST_F(PortfolioListWindow, EnterSelectsTheHighlightedPortfolio)
{
    writeRegister({{3, "Three"}, {4, "Four"}});
    WriteJuvIni(app.settings.DataPath, "Portfolio", "LastPF", "3");
    PFSel w(app);
    ASSERT_TRUE(vemo::test::showActive(&w));
    EXPECT_EQ(QApplication::focusWidget(), w.grid());
    EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), "Three");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), "Four");
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("\n")));
    EXPECT_EQ(app.pf.PFName, "Four");
    EXPECT_FALSE(w.isVisible());
}

// A new user, the list just opened (no register yet: an empty row is highlighted), types the
// name where the highlight is and presses Enter twice: the portfolio is named and selected.
// With SELECT holding the keyboard the letters went nowhere.
TEST_F(PortfolioListWindow, NameTypedAsTheListOpensGoesIntoTheHighlightedRow)
{
    PFSel w(app);
    ASSERT_TRUE(vemo::test::showActive(&w));
    const int row = w.grid()->currentIndex().row() + 1;
    ASSERT_GE(row, 1);
    EXPECT_EQ(w.grid()->sheet().textRC(row, 2), "");
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("Growth\n")));
    EXPECT_EQ(w.grid()->sheet().textRC(row, 2), "Growth");
    EXPECT_TRUE(w.isVisible());  // the Enter that ends the edit selects nothing
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("\n")));
    EXPECT_EQ(app.pf.PFName, "Growth");
    EXPECT_FALSE(w.isVisible());
}

// The list of free slots threw the keyboard to Duplicate as soon as it took it (on opening,
// and at every arrow), so a slot could not be reached by the keyboard.
TEST_F(PortfolioListWindow, TheDuplicateSlotListThrewTheKeyboardAwayAtEveryMove)
{
    writeRegister({{3, "Growth"}}, 5, {{3, 4}});
    selectState(3, "Growth");
    dir.write("DORI3.EQY", "e");
    PFCopy copy(app);
    installWindowKeys(&copy);  // as the main window opens it
    ASSERT_TRUE(vemo::test::showActive(&copy));
    focusFirstControl(&copy);
    auto* list = copy.findChild<QListWidget*>("List1");
    auto* chosen = copy.findChild<QLabel*>("Label4");
    ASSERT_EQ(QApplication::focusWidget(), list);
    EXPECT_EQ(chosen->text(), "1");  // the slot highlighted
    for (const auto& [key, slot] : {std::pair{Qt::Key_Down, "2"}, {Qt::Key_End, "5"}, {Qt::Key_Up, "4"}}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        vemo::test::settle();
        EXPECT_EQ(QApplication::focusWidget(), list);
        EXPECT_EQ(chosen->text(), slot);
    }
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("\n")));  // Duplicate, the default button
    EXPECT_EQ(prompter.messages().last(), "Portfolio Duplicated");
    EXPECT_EQ(dir.read("DORI4.EQY"), "e");
}

TEST_F(PortfolioListWindow, CloseButtonDiscardsChanges)
{
    writeRegister({{3, "Three"}});
    const QByteArray before = dir.read("PFHEAD.JUV");
    PFSel w(app);
    w.show();
    w.list().nameEdited(8, "New");
    w.findChild<QPushButton*>("Command6_2")->click();
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(dir.read("PFHEAD.JUV"), before);
    EXPECT_FALSE(app.pf.PFSelected);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(PortfolioListWindow, OtherWindowsAreRegisteredAndWork)
{
    WindowRegistry reg;
    registerPortfolioWindows(reg);
    for (const QString& n : {Win::PFSel, Win::PFCopy, Win::PFFiles, Win::SpLoss})
        EXPECT_TRUE(reg.hasWindow(n)) << n.toStdString();
    EXPECT_TRUE(reg.hasProcedure(Win::CheckPortfolioFiles));

    writeRegister({{3, "Growth"}}, 5, {{3, 4}});
    selectState(3, "Growth");
    dir.write("DORI3.EQY", "e");

    {
        PFCopy copy(app);
        auto* list = copy.findChild<QListWidget*>("List1");
        ASSERT_EQ(list->count(), 4);
        EXPECT_EQ(list->item(0)->text(), " 1");
        list->setCurrentRow(3);  // " 5"
        EXPECT_EQ(copy.findChild<QLabel*>("Label4")->text(), "5");
        copy.show();
        copy.findChild<QPushButton*>("Command1")->click();
        EXPECT_EQ(prompter.messages().last(), "Portfolio Duplicated");
        EXPECT_EQ(dir.read("DORI5.EQY"), "e");
        EXPECT_FALSE(copy.isVisible());
    }

    FileError unread;
    SpLoss dlg(app, StopLossText(app, &unread));
    auto* text = dlg.findChild<QLineEdit*>("Text1");
    EXPECT_EQ(text->text(), " 4");
    text->setText("-7");
    dlg.findChild<QPushButton*>("Command1")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(readRegister()[2].StopPct, -7);
}

// Escape at "Portfolio List has changed Save changes?" (the close box, the program's end)
// answered No and the name typed was gone. Escape keeps the list and the name; the register is
// as it was.
TEST_F(PortfolioListWindow, EscapeAtTheSaveQuestionThrewTheNameTypedAway)
{
    writeRegister({{3, "Three"}});
    const QByteArray before = dir.read("PFHEAD.JUV");
    PFSel w(app);
    ASSERT_TRUE(vemo::test::showActive(&w));
    const int row = w.grid()->currentIndex().row() + 1;
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("Growth\t")));
    ASSERT_EQ(w.grid()->sheet().textRC(row, 2), "Growth");
    prompter.answers = {MsgAnswer::Cancel};  // what Escape answers
    EXPECT_FALSE(w.close());                 // the close box
    ASSERT_EQ(prompter.messages(), QStringList{"Portfolio List has changed \n Save changes? "});
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNoEscapeKeeps);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.grid()->sheet().textRC(row, 2), "Growth");
    EXPECT_EQ(dir.read("PFHEAD.JUV"), before);
}

// A new user typed a name into row 1 and could not reach the list's buttons: Tab moved from
// cell to cell only, and the buttons had no access keys. Tab leaves the grid for the buttons,
// from the name being typed too (stored, the row staying the one highlighted), and Enter on a
// button presses it.
TEST_F(PortfolioListWindow, TabFromANameTypedNeverReachedTheButtons)
{
    using vemo::test::pressAtFocus;
    PFSel w(app);
    installWindowKeys(&w);  // as the main window opens it
    ASSERT_TRUE(vemo::test::showActive(&w));
    while (w.grid()->currentIndex().row() > 0)
        ASSERT_TRUE(pressAtFocus(Qt::Key_Up));
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("Growth\t")));
    EXPECT_EQ(w.grid()->sheet().textRC(1, 2), "Growth");
    EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), "Growth");
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "Command1");
    QStringList visited;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(pressAtFocus(Qt::Key_Tab));
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, (QStringList{"Command6_0", "Command6_1", "Command6_2", "SS4"}));
    EXPECT_EQ(w.grid()->currentIndex().row() + 1, 1);
    ASSERT_TRUE(pressAtFocus(Qt::Key_Backtab, Qt::ShiftModifier));  // from the grid back to Close
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "Command6_2");
    ASSERT_TRUE(pressAtFocus(Qt::Key_Backtab, Qt::ShiftModifier));
    ASSERT_TRUE(pressAtFocus(Qt::Key_Backtab, Qt::ShiftModifier));
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "Command6_0");
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("\n")));  // Save
    EXPECT_EQ(readRegister()[0].PortName.trimmed(), "Growth");
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join('\n').toStdString();
}

// Each button of the list answers its own access key, the grid holding the keyboard (a name
// being typed too: it is stored first), and keeps the caption it had.
TEST_F(PortfolioListWindow, EachButtonAnswersItsAccessKey)
{
    writeRegister({{3, "Three"}});
    WriteJuvIni(app.settings.DataPath, "Portfolio", "LastPF", "3");
    const struct {
        Qt::Key key;
        const char* button;
        const char* caption;
    } buttons[] = {{Qt::Key_S, "Command1", "SELECT"},
                   {Qt::Key_A, "Command6_0", "Save"},
                   {Qt::Key_E, "Command6_1", "Edit"},
                   {Qt::Key_C, "Command6_2", "Close"},
                   {Qt::Key_V, "Command2", "Convert All Ver 4 files"}};
    app.settings.ConvertQuiet = true;  // the convert button shown
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        prompter.clear();
        PFSel w(app);
        installWindowKeys(&w);
        ASSERT_TRUE(vemo::test::showActive(&w));
        auto* button = w.findChild<QPushButton*>(b.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(QString(button->text()).remove('&'), b.caption);
        int pressed = 0;
        QObject::connect(button, &QPushButton::clicked, [&pressed] { ++pressed; });
        ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("Threes")));  // over the highlighted name
        ASSERT_TRUE(w.grid()->isEditing());
        ASSERT_TRUE(vemo::test::pressAtFocus(b.key, Qt::AltModifier));
        QTest::qWait(250);  // a button's key presses it after a moment, as a click shows
        vemo::test::settle();
        EXPECT_EQ(pressed, 1);
        EXPECT_EQ(w.grid()->sheet().textRC(3, 2), "Threes");
    }
}


// A portfolio deleted from the keyboard (its name cleared, Enter, Save, Alt+Y to each question)
// ended the program once its files were gone: the questions came while the name's editor was
// still closing, which it then did a second time. And the list was never saved: after a restart
// the portfolio was listed again with no files behind it. Now the files and the name go
// together, by keyboard or mouse, with no warning from the grid, and stay gone after a restart.
TEST_F(PortfolioListWindow, APortfolioDeletedFromTheKeyboardEndedTheProgramAndCameBack)
{
    using vemo::test::pressAtFocus;
    QtPrompter real;
    app.prompter = &real;
    const QStringList files = {"DORI1.EQY", "DORI1.DIV", "DORI1.PRO", "DORI1.DEP", "DORI1.OPT", "DORI1.BNK", "DORI1.ADJ"};
    using vemo::test::PressBy;
    for (const PressBy by : {PressBy::AltKey, PressBy::Click}) {
        SCOPED_TRACE(by == PressBy::AltKey ? "Alt+Y" : "clicks");
        writeRegister({{1, "First"}, {3, "Three"}, {5, "Five"}});
        for (const QString& f : files)
            dir.write(f, "data");
        dir.write("DORI3.EQY", "three");
        WriteJuvIni(app.settings.DataPath, "Portfolio", "LastPF", "3");
        QtMessages qt;
        QStringList asked;
        {
            PFSel w(app);
            installWindowKeys(&w);
            real.setParent(&w);  // as the main window is the boxes' own
            ASSERT_TRUE(vemo::test::showActive(&w));
            // A name typed into row 5 and not saved yet goes with the deletion's save.
            ASSERT_TRUE(pressAtFocus(Qt::Key_Down));
            ASSERT_TRUE(pressAtFocus(Qt::Key_Down));
            ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("Fifth\n")));
            while (w.grid()->currentIndex().row() > 0)
                ASSERT_TRUE(pressAtFocus(Qt::Key_Up));
            ASSERT_TRUE(pressAtFocus(Qt::Key_E, Qt::AltModifier));  // Edit
            QTest::qWait(250);                                       // a button's key presses it after a moment
            vemo::test::settle();
            ASSERT_TRUE(w.grid()->isEditing());
            ASSERT_TRUE(pressAtFocus(Qt::Key_A, Qt::ControlModifier));
            ASSERT_TRUE(pressAtFocus(Qt::Key_Backspace));
            vemo::test::answerBoxes({QMessageBox::Yes, QMessageBox::Yes}, by, &asked);
            ASSERT_TRUE(pressAtFocus(Qt::Key_Return));
            ASSERT_EQ(asked.size(), 2);
            EXPECT_TRUE(asked[0].startsWith("You have removed the Portfolio Name.")) << asked[0].toStdString();
            EXPECT_TRUE(asked[1].startsWith("Delete \n")) << asked[1].toStdString();
            for (const QString& f : files)
                EXPECT_FALSE(has(f)) << f.toStdString();
            EXPECT_EQ(readRegister()[0].PortName.trimmed(), "");  // saved with the deletion
            EXPECT_EQ(readRegister()[4].PortName.trimmed(), "Fifth");
            EXPECT_FALSE(w.list().listChanged());
            EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), "Three");  // the nearest named row below
            ASSERT_TRUE(pressAtFocus(Qt::Key_A, Qt::AltModifier));  // Save
            QTest::qWait(250);
            vemo::test::settle();
            EXPECT_FALSE(w.grid()->isEditing());
            EXPECT_TRUE(w.isVisible());
        }
        EXPECT_EQ(qt.matching("editor"), QStringList{});
        EXPECT_EQ(readRegister()[0].PortName.trimmed(), "");
        EXPECT_EQ(dir.read("DORI3.EQY"), "three");

        // The program started again: the portfolio is not listed, and nothing made its files anew.
        PFSel again(app);
        EXPECT_EQ(again.grid()->sheet().textRC(1, 2), "");
        EXPECT_EQ(again.grid()->sheet().textRC(5, 2), "Fifth");
        EXPECT_EQ(again.grid()->sheet().style(1, 1).fillPattern, 0);
        EXPECT_FALSE(has("DORI1.EQY"));
    }
}
