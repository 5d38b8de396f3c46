#include "reflists/ui/ASXListWindow.h"
#include "reflists/CodeLists.h"
#include "core/Dates.h"
#include "widgets/ChildWindow.h"
#include "widgets/SheetView.h"
#include "print/PrintDevice.h"
#include "support/CodeListFixture.h"
#include "support/Keyboard.h"
#include "support/PrintDialogPress.h"
#include "support/ReadCuts.h"
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "support/GridTyping.h"
#include <QMessageBox>

using namespace vemo;

namespace {

// The share entry window as far as the pick-list is concerned: code box, name, class and
// date box; the list is hidden after a pick.
class EntryStandIn : public QWidget, public CodePickReceiver {
public:
    explicit EntryStandIn(App& app) : app_(app) {}
    QLineEdit Text1, Text2;
    QLabel Label3, Label4;
    AfterPick answer = AfterPick::HideList;
    int picks = 0;
    AfterPick receiveCodePick(const CodePick& p) override
    {
        ++picks;
        if (answer == AfterPick::Failed)
            return answer;
        Text1.setText(p.code);
        Label4.setText(p.name);
        if (p.list == CodeListKind::Asx)
            Label3.setText(p.indClass);
        if (Text2.text().trimmed().isEmpty()) {
            Text2.setText(FormatShortDmy(app_.today()));
            Text2.selectAll();
        }
        return answer;
    }
    bool pickListOffersTools() const override { return false; }
    bool pickHidesList() const override { return true; }  // as the entry windows

private:
    App& app_;
};

// The property list: the code goes into its active cell, and the list closes.
class PropertyStandIn : public QWidget, public CodePickReceiver {
public:
    QString cell;
    AfterPick receiveCodePick(const CodePick& p) override
    {
        cell = p.code;
        return AfterPick::CloseList;
    }
};

} // namespace

class ASXListWindow : public CodeListFixture {
protected:
    ASXListWindow() { app.today = [] { return QDate(2004, 6, 3); }; }

    std::unique_ptr<ASXList> open(const QString& key = AsxListKey)
    {
        app.report.RepKey = key;
        auto w = std::make_unique<ASXList>(app);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    // Types `text` into a cell as the user does: the edit ends with Enter.
    static void type(ASXList& w, int row, int col, const QString& text)
    {
        SheetView* g = w.grid();
        g->setActiveCell(row, col);
        g->edit(g->currentIndex());
        auto* ed = g->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(ed, nullptr);
        ed->setText(text);
        QTest::keyClick(ed, Qt::Key_Return);
        QCoreApplication::processEvents();  // the delegate commits on its next turn
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QStringList codes(const ASXList& w)
    {
        QStringList out;
        for (int r = 1; r <= w.grid()->sheet().maxRow(); ++r)
            out << w.grid()->sheet().textRC(r, 1);
        return out;
    }
};

TEST_F(ASXListWindow, EditsAreSavedFromTheCloseQuestion)
{
    writeAsx({asx("AAA", "Alpha", "abc"), asx("OLD", "Old", "001")});
    const QByteArray before = dir.read(AsxCodesFile);
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "ASX Codes List");
    EXPECT_EQ(app.hand.HelpID, "810");
    type(*w, 2, 1, "bhp");
    EXPECT_EQ(w->grid()->sheet().textRC(2, 1), "BHP");
    type(*w, 2, 2, "BHP LTD");
    type(*w, 2, 3, "60");
    EXPECT_EQ(w->grid()->sheet().textRC(2, 3), "060");
    w->axAdd_Click();  // a row without a code is never written
    type(*w, 3, 2, "No code");
    EXPECT_TRUE(w->changed());

    w->close();
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->text, "ASX Codes List has changed\r\nSave Changes ?");
    EXPECT_EQ(prompter.lastMessage()->title, "ASX Codes");
    EXPECT_EQ(dir.read("ASXCodes.bak"), before);
    const QByteArray bytes = dir.read(AsxCodesFile);
    ASSERT_EQ(bytes.size(), 208);
    EXPECT_EQ(bytes.mid(0, 6), "AAA   ");
    EXPECT_EQ(bytes.mid(6, 5), "Alpha");
    EXPECT_EQ(bytes.mid(37, 3), "000");
    EXPECT_EQ(bytes.mid(104, 6), "BHP   ");
    EXPECT_EQ(bytes.mid(110, 7), "BHP LTD");
    EXPECT_EQ(bytes.mid(141, 3), "060");
    EXPECT_EQ(app.hand.HelpID, "99");
}

TEST_F(ASXListWindow, AClassThatIsNotANumberKeepsTheEditOpen)
{
    writeAsx({asx("AAA", "Alpha", "010")});
    auto w = open();
    type(*w, 1, 3, "6a");
    EXPECT_TRUE(w->grid()->isEditing());
    ASSERT_GE(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown[prompter.shown.size() - 2].kind, PromptRecord::Beep);
    EXPECT_EQ(prompter.lastMessage()->text, "Invalid Industry Class - Must be numerals eg 060");
    EXPECT_EQ(w->grid()->sheet().textRC(1, 3), "010");
    EXPECT_TRUE(w->changed());  // a refused edit marks the list too
}

// A name of more than 30 characters was saved cut, without a word; a code typed with Enter
// took nine characters where the file keeps six. Each cell takes what its field keeps, as it
// is typed.
TEST_F(ASXListWindow, ACellTakesNoMoreThanTheFileKeeps)
{
    writeAsx({asx("AAA", "Alpha", "010")});
    auto w = open();
    ASSERT_TRUE(vemo::test::showActive(w.get()));
    struct Case {
        int col;
        const char* typed;
        const char* kept;
    };
    for (const Case& c : {Case{1, "abcdefghi", "ABCDEF"}, Case{2, "Australian Foundation Investment Co",
                                                              "Australian Foundation Investme"},
                          Case{3, "12345", "123"}}) {
        SCOPED_TRACE(c.col);
        w->grid()->setActiveCell(1, c.col);
        ASSERT_TRUE(vemo::test::typeAtFocus(QString::fromLatin1(c.typed) + QLatin1Char('\n')));
        EXPECT_FALSE(w->grid()->isEditing());
        EXPECT_EQ(w->grid()->sheet().textRC(1, c.col), QString::fromLatin1(c.kept));
    }
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// Tab from the last cell opened row 1's code, and Add Row (Ctrl+A) then selected its text:
// of six codes typed one was kept, without a word. Typed key by key as the window opens.
TEST_F(ASXListWindow, SixCodesTypedWithAddRowBetweenAreAllKept)
{
    writeAsx({asx("OLD", "Old Ltd", "010")});
    auto w = open();
    ASSERT_TRUE(vemo::test::showActive(w.get()));
    const QStringList codes{"AAA", "BBB", "CCC", "DDD", "EEE", "FFF"};
    for (const QString& code : codes) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);  // Add Row
        vemo::test::settle();
        // Code, Tab, name, Tab, class, Tab (the last cell), then the next Add Row at once.
        for (const QString& cell : {code, code + QStringLiteral(" Ltd"), QStringLiteral("60")}) {
            ASSERT_TRUE(vemo::test::typeAtFocus(cell));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            vemo::test::settle();
        }
        EXPECT_FALSE(w->grid()->isEditing()) << code.toStdString();
    }
    EXPECT_EQ(w->grid()->sheet().textRC(1, 1), "OLD");
    QStringList typed;
    for (int r = 2; r <= w->grid()->sheet().maxRow(); ++r)
        typed << w->grid()->sheet().textRC(r, 1);
    EXPECT_EQ(typed, codes);
    w->axSave_Click();
    const auto saved = readAsx();
    ASSERT_EQ(saved.size(), 7u);
    EXPECT_EQ(saved[2].Code.trimmed(), "CCC");  // sorted by code, OLD last
    EXPECT_EQ(saved[2].SecName.trimmed(), "CCC Ltd");
    EXPECT_EQ(saved[2].IndClass.toString(), "060");
}

// The save re-laid the columns to equal widths and cut the headings.
TEST_F(ASXListWindow, SaveKeepsTheColumnWidths)
{
    writeAsx({asx("ZZZ", "Zed"), asx("AAA", "Alpha")});
    auto w = open();
    Sheet& s = w->grid()->sheet();
    s.setColWidth(2, Sheet::charsToWidth(40));
    const QList<int> before{s.colWidth(1), s.colWidth(2), s.colWidth(3)};
    type(*w, 1, 2, "Zed Ltd");
    w->axSave_Click();
    EXPECT_EQ((QList<int>{s.colWidth(1), s.colWidth(2), s.colWidth(3)}), before);
}

TEST_F(ASXListWindow, ClosingWithoutChangesAsksNothingAndAnEmptyListIsTold)
{
    auto w = open();
    EXPECT_EQ(prompter.messages(), QStringList{"There are no codes in ASX List"});
    EXPECT_EQ(prompter.lastMessage()->title, "ASX List");
    w->axAdd_Click();  // only an empty row: no question
    prompter.clear();
    w->close();
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_FALSE(has(AsxCodesFile));
}

TEST_F(ASXListWindow, SaveCommandSavesAndShowsTheListInFileOrder)
{
    writeAsx({asx("ZZZ", "Zed"), asx("AAA", "Alpha")});
    auto w = open();
    type(*w, 1, 2, "Zed Ltd");
    w->axSave_Click();
    EXPECT_FALSE(w->changed());
    EXPECT_EQ(shell.savedCount, 1);
    EXPECT_EQ(codes(*w), (QStringList{"AAA", "ZZZ"}));
    EXPECT_EQ(readAsx()[1].SecName.trimmed(), "Zed Ltd");
    prompter.clear();
    w->close();
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(ASXListWindow, AFailedSaveKeepsTheWindowAndItsEdits)
{
    writeAsx({asx("AAA", "Alpha")});
    const QByteArray before = dir.read(AsxCodesFile);
    QDir(dir.path()).mkdir("ASXCodes.bak");
    auto w = open();
    type(*w, 1, 2, "Changed");
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->changed());
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    EXPECT_EQ(dir.read(AsxCodesFile), before);
    EXPECT_EQ(shell.savedCount, 0);
}

// The list read again after a save (so that row n is record n again) was taken whole when its
// read failed part-way: the grid showed part of the list, and the next save wrote that part back.
TEST_F(ASXListWindow, AListReadAgainAfterASaveThatFailsPartWayIsNeverSavedOver)
{
    writeAsx({asx("AAA", "Alpha")});
    const qint64 oldSize = dir.read(AsxCodesFile).size();
    auto w = open();
    w->axAdd_Click();
    type(*w, 2, 1, "BBB");
    type(*w, 2, 2, "Beta");
    prompter.clear();
    {
        const vemo::testing::ReadCut cut("ASXCodes.lst", oldSize);  // the new list's second record
        w->axSave_Click();
    }
    EXPECT_EQ(readAsx().size(), 2u);
    EXPECT_FALSE(w->canSave());
    EXPECT_FALSE(w->action("axSave")->isEnabled());
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.lastMessage()->text.contains(QDir::toNativeSeparators(path(AsxCodesFile))));
}

TEST_F(ASXListWindow, AListThatCouldNotBeReadIsNeverSaved)
{
    dir.write(AsxCodesFile, QByteArray(105, 'x'));
    auto w = open();
    EXPECT_FALSE(w->canSave());
    EXPECT_FALSE(w->action("axSave")->isEnabled());
    EXPECT_TRUE(prompter.lastMessage()->text.contains("ASXCodes.lst"));
    w->axAdd_Click();
    type(*w, 1, 1, "NEW");
    prompter.clear();
    EXPECT_FALSE(w->close());  // Yes: refused, with a message
    EXPECT_EQ(prompter.messages().size(), 2);
    prompter.answers = {MsgAnswer::No};
    EXPECT_TRUE(w->close());
    EXPECT_EQ(dir.read(AsxCodesFile), QByteArray(105, 'x'));
}

TEST_F(ASXListWindow, DeleteAsksForTheRowsSelected)
{
    std::vector<AsxRecord> recs;
    for (const char* c : {"A1", "A2", "A3", "A4", "A5", "A6"})
        recs.push_back(asx(c, "x"));
    writeAsx(recs);
    auto w = open();
    SheetView* g = w->grid();
    g->setActiveCell(3, 1);
    g->selectionModel()->select(QItemSelection(g->model()->index(2, 0), g->model()->index(4, 0)),
                                QItemSelectionModel::Select);
    prompter.answers = {MsgAnswer::Cancel};
    w->axDel_Click();
    EXPECT_EQ(prompter.lastMessage()->text, "Delete items 3 to 5");
    EXPECT_EQ(prompter.lastMessage()->title, "Delete Rows");
    EXPECT_EQ(w->grid()->sheet().maxRow(), 6);
    EXPECT_FALSE(w->changed());

    g->setActiveCell(4, 2);
    w->axDel_Click();
    EXPECT_EQ(prompter.lastMessage()->text, "Delete row 4");
    EXPECT_EQ(codes(*w), (QStringList{"A1", "A2", "A3", "A5", "A6"}));
    EXPECT_TRUE(w->changed());
}

TEST_F(ASXListWindow, TitleCaseAndTheMiscellaneousList)
{
    writeMisc({misc("TD1", "WEST-END HOLDINGS")});
    auto w = open(MiscListKey);
    EXPECT_EQ(w->windowTitle(), "Miscellaneous Codes List");
    EXPECT_EQ(app.hand.HelpID, "820");
    EXPECT_EQ(w->grid()->sheet().maxCol(), 2);
    for (const char* hidden : {"axMaster", "axRemoveCodes", "axAddMissing"})
        EXPECT_FALSE(w->action(hidden)->isVisible()) << hidden;
    EXPECT_TRUE(w->action("axConvert")->isVisible());
    EXPECT_TRUE(prompter.shown.isEmpty());  // an empty or full miscellaneous list says nothing
    w->axConvert_Click();
    EXPECT_EQ(w->grid()->sheet().textRC(1, 2), "West-end Holdings");
    w->close();
    EXPECT_EQ(prompter.lastMessage()->text, "Miscellaneous Codes List has changed\r\nSave Changes ?");
    EXPECT_EQ(readMisc()[0].SecName.trimmed(), "West-end Holdings");
    EXPECT_TRUE(has("Miscodes.bak"));
}

TEST_F(ASXListWindow, OpensOnTheCodePickedLast)
{
    std::vector<AsxRecord> recs;
    for (int i = 1; i <= 40; ++i)
        recs.push_back(asx(QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Name %1").arg(i)));
    writeAsx(recs);
    app.hand.PickCode = "c10";
    auto w = open();
    EXPECT_EQ(w->grid()->rowAt(0), 9);  // row 10 on top
    EXPECT_EQ(w->grid()->sheet().activeRow(), 10);
    w.reset();

    app.hand.PickCode = "C30";
    w = open();
    EXPECT_EQ(w->grid()->rowAt(0), 24);  // the last 16 rows show
    EXPECT_EQ(w->grid()->sheet().activeRow(), 1);
    w.reset();

    app.hand.PickCode.clear();
    w = open();
    EXPECT_EQ(app.hand.PickCode, "C01");
    EXPECT_EQ(app.hand.PickName, "Name 1");
    w->grid()->setActiveCell(5, 1);
    emit w->grid()->cellClicked(5, 1);
    EXPECT_EQ(app.hand.PickCode, "C05");
    EXPECT_EQ(app.hand.PickClass, "000");
}

TEST_F(ASXListWindow, PickForTheEntryWindowHidesTheListAndHandsNothingOnUnload)
{
    writeAsx({asx("AAA", "Alpha", "010"), asx("abc", "Abc Ltd", "7"), asx("CCC", "Cee", "020")});
    EntryStandIn entry(app);
    app.hand.PickTarget = CodePickTarget::of(&entry);
    app.hand.FromEntry = true;
    app.hand.CodeListRow = 3;
    auto w = open();
    EXPECT_FALSE(app.hand.PickTarget.isSet());  // taken over by the list
    EXPECT_TRUE(w->isPicking());
    EXPECT_FALSE(w->action("axDel")->isEnabled());
    EXPECT_FALSE(w->action("axTools")->isEnabled());
    EXPECT_EQ(w->grid()->sheet().activeRow(), 3);  // the code's row, name cell
    EXPECT_EQ(w->grid()->sheet().activeCol(), 2);

    w->SS1_DblClick(2, 1);
    EXPECT_EQ(entry.Text1.text(), "ABC");
    EXPECT_EQ(entry.Label4.text(), "ABC LTD");
    EXPECT_EQ(entry.Label3.text(), "007");
    EXPECT_EQ(entry.Text2.text(), "3/6/04");
    EXPECT_EQ(entry.Text2.selectedText(), "3/6/04");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(app.hand.PickCode, "abc");
    EXPECT_EQ(app.hand.PickClass, "007");

    entry.Text1.clear();
    w->close();  // unloading the hidden list writes nothing
    EXPECT_EQ(entry.picks, 1);
    EXPECT_EQ(entry.Text1.text(), "");
    EXPECT_FALSE(app.hand.FromEntry);
}

// A click chose a code and a double click picked it; the keyboard's highlight did neither.
TEST_F(ASXListWindow, ThePickTookOnlyTheMouse)
{
    using vemo::test::pressAtFocus;
    writeAsx({asx("AAA", "Alpha", "010"), asx("abc", "Abc Ltd", "7"), asx("CCC", "Cee", "020")});
    {
        auto w = open();
        ASSERT_TRUE(vemo::test::showActive(w.get()));
        ASSERT_EQ(QApplication::focusWidget(), w->grid());
        pressAtFocus(Qt::Key_Down);
        pressAtFocus(Qt::Key_Down);
        EXPECT_EQ(app.hand.PickCode, "CCC");
        EXPECT_EQ(app.hand.PickClass, "020");
        pressAtFocus(Qt::Key_Up);
        pressAtFocus(Qt::Key_Return);  // no window to pick for: the move down as before
        EXPECT_EQ(w->grid()->sheet().activeRow(), 3);
        EXPECT_TRUE(w->isVisible());
    }

    EntryStandIn entry(app);
    app.hand.PickTarget = CodePickTarget::of(&entry);
    app.hand.FromEntry = true;
    app.hand.CodeListRow = 3;
    auto w = open();
    ASSERT_TRUE(vemo::test::showActive(w.get()));
    ASSERT_EQ(QApplication::focusWidget(), w->grid());
    pressAtFocus(Qt::Key_Up);
    pressAtFocus(Qt::Key_Return);
    EXPECT_EQ(entry.picks, 1);
    EXPECT_EQ(entry.Text1.text(), "ABC");
    EXPECT_EQ(entry.Label3.text(), "007");
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ASXListWindow, PickForThePropertyListClosesTheList)
{
    writeMisc({misc("flat", "Flat 1"), misc("HSE", "House")});
    PropertyStandIn property;
    app.hand.PickTarget = CodePickTarget::of(&property);
    app.hand.FromLedger = true;
    app.hand.PickCode = "KEEP";
    auto w = open(MiscListKey);
    w->grid()->setActiveCell(1, 2);
    w->axClose_Click();  // Close hands the active row back
    EXPECT_EQ(property.cell, "FLAT");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(app.hand.PickCode, "KEEP");  // the miscellaneous list leaves it alone
    EXPECT_FALSE(app.hand.FromLedger);
}

// A pick for a list window that closes the code list (the property list) handed the code
// back before "Miscellaneous ... has changed Save Changes ?": Escape kept the list open with
// its edit, yet the cell had the code already. The question comes first; the code goes back
// only when the list may close.
TEST_F(ASXListWindow, EscapeAtTheSaveQuestionOfAPickStillHandedTheCodeBack)
{
    writeMisc({misc("flat", "Flat 1"), misc("HSE", "House")});
    PropertyStandIn property;
    app.hand.PickTarget = CodePickTarget::of(&property);
    app.hand.FromLedger = true;
    auto w = open(MiscListKey);
    type(*w, 2, 2, "House and land");
    ASSERT_TRUE(w->changed());
    prompter.answers = {MsgAnswer::Cancel};  // what Escape answers
    w->SS1_DblClick(1, 1);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNoEscapeKeeps);
    EXPECT_TRUE(property.cell.isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->changed());

    prompter.answers = {MsgAnswer::No};
    w->SS1_DblClick(1, 1);
    EXPECT_EQ(prompter.messages().size(), 2);  // asked once for the pick, not again at the close
    EXPECT_EQ(property.cell, "FLAT");
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ASXListWindow, AGoneOrFailedReceiverGetsNothing)
{
    writeAsx({asx("AAA", "Alpha", "010")});
    auto entry = std::make_unique<EntryStandIn>(app);
    entry->answer = AfterPick::Failed;
    app.hand.PickTarget = CodePickTarget::of(entry.get());
    app.hand.FromEntry = true;
    auto w = open();
    type(*w, 1, 2, "Edited");
    w->SS1_DblClick(1, 1);
    EXPECT_EQ(entry->picks, 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->changed());  // a failed hand-back leaves the change mark

    entry.reset();
    EXPECT_FALSE(w->isPicking());
    w->SS1_DblClick(1, 1);  // nothing to hand to
    EXPECT_TRUE(w->isVisible());
    prompter.answers = {MsgAnswer::No};
    w->axClose_Click();  // an ordinary close
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ASXListWindow, AStaleModeCodeOrReceiverDoesNotMakeAPicker)
{
    writeAsx({asx("AAA", "Alpha", "010")});
    app.hand.ModeCode = 6;
    app.hand.FromEntry = true;
    auto w = open();
    EXPECT_FALSE(w->isPicking());
    w.reset();

    EntryStandIn entry(app);  // left waiting by a caller that never opened the list
    app.hand.PickTarget = CodePickTarget::of(&entry);
    app.hand.FromEntry = false;
    w = open();
    EXPECT_FALSE(w->isPicking());
    EXPECT_FALSE(app.hand.PickTarget.isSet());
    EXPECT_TRUE(w->action("axDel")->isEnabled());
    w->axClose_Click();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ASXListWindow, APrinterThatCannotBeOpenedIsTold)
{
    auto w = open();
    app.print.Font1Name = "Liberation Sans";
    app.print.OpenDevice = [] { return std::unique_ptr<PrintDevice>(); };
    vemo::test::pressPrintOnNextDialog();
    w->axPrint_Click();
    ASSERT_TRUE(prompter.lastMessage());
    EXPECT_EQ(prompter.lastMessage()->text, "Printing cancelled - make sure fonts are selected");
    EXPECT_EQ(prompter.lastMessage()->title, "Print");
}

// The close box pressed while a code was still being typed closed the list without a question:
// the code typed was never saved.
TEST_F(ASXListWindow, ACodeStillBeingTypedIsAskedAboutAtTheClose)
{
    writeAsx({asx("OLD", "Old Ltd", "010")});
    auto w = open();
    ASSERT_TRUE(vemo::test::showActive(w.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);  // Add Row
    vemo::test::settle();
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("NEW")));
    ASSERT_TRUE(w->grid()->isEditing());
    prompter.answers = {MsgAnswer::Yes};
    EXPECT_TRUE(w->close());
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->text, "ASX Codes List has changed\r\nSave Changes ?");
    const auto saved = readAsx();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].Code.trimmed(), "NEW");
}

// In the code list, Ctrl+F4 then Escape at "... has changed Save Changes ?" answered No and lost
// the code just typed. Escape (or the box's close button) keeps the window, the code typed and
// the file as they were; Enter saves.
TEST_F(ASXListWindow, EscapeAtTheSaveQuestionLostTheCodeJustTyped)
{
    const struct {
        QString key;
        QString question;
    } lists[] = {{AsxListKey, "ASX Codes List has changed\r\nSave Changes ?"},
                 {MiscListKey, "Miscellaneous Codes List has changed\r\nSave Changes ?"}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.key.toStdString());
        writeAsx({asx("OLD", "Old Ltd", "010")});
        writeMisc({misc("OLD", "Old deposit")});
        const QByteArray asxBefore = dir.read(AsxCodesFile), miscBefore = dir.read(MiscCodesFile);
        prompter.clear();
        auto w = open(l.key);
        installWindowKeys(w.get());  // as the main window gives them
        ASSERT_TRUE(vemo::test::showActive(w.get()));
        ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_A, Qt::ControlModifier));  // Add Row
        ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("NEW")));
        ASSERT_TRUE(w->grid()->isEditing());
        prompter.answers = {MsgAnswer::Cancel};  // what Escape answers
        ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_F4, Qt::ControlModifier));
        ASSERT_EQ(prompter.messages(), QStringList{l.question});
        EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNoEscapeKeeps);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(codes(*w).contains("NEW"));
        EXPECT_TRUE(w->changed());
        EXPECT_EQ(dir.read(AsxCodesFile), asxBefore);
        EXPECT_EQ(dir.read(MiscCodesFile), miscBefore);

        ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_F4, Qt::ControlModifier));  // Enter: Yes saves
        EXPECT_FALSE(w->isVisible());
        const QStringList saved = l.key == AsxListKey ? QStringList{readAsx()[0].Code.trimmed(), readAsx()[1].Code.trimmed()}
                                                      : QStringList{readMisc()[0].Code.trimmed(), readMisc()[1].Code.trimmed()};
        EXPECT_EQ(saved, (QStringList{"NEW", "OLD"}));
    }
}

// The list destroyed with a class refused and still open (the program ending, say) ran its own
// check once more on what was left of the window as the cell lost the keyboard: undefined, and
// a second refusal told from a window half gone.
TEST_F(ASXListWindow, AListDestroyedWithARefusedCellOpenChecksAndTellsNothingMore)
{
    writeAsx({asx("AAA", "Alpha", "010")});
    auto w = open();
    ASSERT_TRUE(vemo::test::showActive(w.get()));
    w->grid()->setActiveCell(1, 3);
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("MAT\r")));
    ASSERT_TRUE(w->grid()->isEditing());
    const auto told = prompter.shown.size();
    ASSERT_GT(told, 0);
    w.reset();
    EXPECT_EQ(prompter.shown.size(), told);
}

// The refusal shown as the real box (which takes the keyboard from the cell's editor) and
// answered with Enter: the cell stays open with what was typed and has the keyboard again, and
// no editor is closed twice.
TEST_F(ASXListWindow, ARefusalShownForRealKeepsTheCellOpenWithTheKeyboard)
{
    writeAsx({asx("AAA", "Alpha", "010")});
    auto w = open();
    ASSERT_TRUE(vemo::test::showActive(w.get()));
    vemo::test::RealBoxes real(app, w.get());
    EXPECT_EQ(vemo::test::typeAnswered(w->grid(), 1, 3, "6a", {QMessageBox::Ok}),
              QStringList{"Invalid Industry Class - Must be numerals eg 060"});
    vemo::test::expectRefusedCellOpen(w->grid(), "6a");
    EXPECT_EQ(w->grid()->sheet().textRC(1, 3), "010");
}
