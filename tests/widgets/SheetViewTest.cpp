#include "widgets/SheetView.h"
#include "support/Keyboard.h"
#include "support/QStringPrint.h"
#include "support/GridTyping.h"
#include "support/QtMessages.h"
#include "widgets/QtPrompter.h"
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace vemo;

TEST(SheetView, ShowsTheSheetsLook)
{
    SheetView v;
    Sheet& s = v.sheet();
    s.setMaxCol(3);
    s.setColText(1, "No.");
    s.setText(1, 1, " 1");
    s.setNumber(1, 2, 5, "5.00", "0.00");
    s.setText(1, 3, "text");
    SheetFont f;
    f.size = 12;
    f.bold = true;
    f.colour = qRgb(0, 0, 255);
    s.setFont({1, 1, 1, 1}, f);
    s.setAlignment({1, 1, 1, 1}, HAlign::Center, VAlign::Center);
    s.setFill({1, 1, 1, 1}, 1, qRgb(255, 255, 128));
    s.setColHidden(3, true);
    s.setColWidth(2, 2560);
    v.refresh();

    auto* m = v.sheetModel();
    const QModelIndex a = m->index(0, 0), b = m->index(0, 1);
    EXPECT_EQ(m->data(a).toString(), " 1");
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "No.");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "B");  // no heading text set
    EXPECT_TRUE(m->data(a, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(m->data(a, Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
    EXPECT_EQ(m->data(a, Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 128));
    EXPECT_EQ(m->data(a, Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignVCenter));
    // General alignment: numbers right, text left.
    EXPECT_TRUE(m->data(b, Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    EXPECT_TRUE(v.isColumnHidden(2));
    EXPECT_EQ(v.columnWidth(1), v.widthToPixels(2560));

    // Zoom scales fonts and widths.
    const int w100 = v.columnWidth(1);
    const double pt100 = m->data(a, Qt::FontRole).value<QFont>().pointSizeF();
    s.setZoom(200);
    v.refresh();
    EXPECT_GT(v.columnWidth(1), w100 * 3 / 2);
    EXPECT_DOUBLE_EQ(m->data(a, Qt::FontRole).value<QFont>().pointSizeF(), pt100 * 2);
}

TEST(SheetView, EditsOnlyWhenEnabledAndAllowed)
{
    SheetView v;
    Sheet& s = v.sheet();
    s.setMoney(1, 1, Money::fromInt(10), "10.00", "0.00");
    s.setText(1, 2, "a");
    s.setColLocked(2, true);
    v.refresh();
    auto* m = v.sheetModel();
    QList<QPair<int, int>> edited;
    QObject::connect(&v, &SheetView::cellEdited, [&](int r, int c) { edited.append({r, c}); });

    EXPECT_FALSE(m->setData(m->index(0, 0), "12"));  // not editable yet
    v.setEditable(true);
    EXPECT_FALSE(m->setData(m->index(0, 1), "b"));  // locked column
    EXPECT_EQ(m->data(m->index(0, 0), Qt::EditRole).toString(), "10");  // edited as a plain number

    m->acceptEdit = [](int, int, const QString& t) { return t != "bad"; };
    EXPECT_FALSE(m->setData(m->index(0, 0), "bad"));
    EXPECT_TRUE(m->setData(m->index(0, 0), "12.345"));
    EXPECT_EQ(s.textRC(1, 1), "12.35");
    EXPECT_EQ(s.money(1, 1)->raw(), 123450);
    EXPECT_EQ(edited, (QList<QPair<int, int>>{{1, 1}}));
}

TEST(SheetView, TheEndsOfTheMoneyRangeAreEditedAsTheyAreAndATooLargeEditIsRefused)
{
    SheetView v;
    Sheet& s = v.sheet();
    // The edit text of the most negative amount negated it: undefined behaviour.
    s.setMoney(1, 1, Money::fromRaw(INT64_MIN), "x", "0.00");
    s.setMoney(1, 2, Money::fromRaw(INT64_MAX), "y", "0.00");
    v.setEditable(true);
    v.refresh();
    auto* m = v.sheetModel();
    EXPECT_EQ(m->data(m->index(0, 0), Qt::EditRole).toString(), "-922337203685477.5808");
    EXPECT_EQ(m->data(m->index(0, 1), Qt::EditRole).toString(), "922337203685477.5807");
    // One more than fits was stored as 0.
    EXPECT_FALSE(m->setData(m->index(0, 1), "922337203685477.5808"));
    EXPECT_EQ(s.money(1, 2)->raw(), INT64_MAX);
}

TEST(SheetView, SelectionIsSharedWithTheSheet)
{
    SheetView v;
    v.setSheet(Sheet(30, 2));
    int moved = 0;
    QObject::connect(&v, &SheetView::selChange, [&] { ++moved; });
    v.setActiveCell(25, 2);
    EXPECT_EQ(v.sheet().activeRow(), 25);
    EXPECT_EQ(v.sheet().activeCol(), 2);
    EXPECT_GE(moved, 1);
    EXPECT_EQ(v.selectedRows(), std::vector<int>{25});

    // A selection set by code shows after refresh.
    v.sheet().setSelection(3, 1, 4, 2);
    v.sheet().setActiveCell(3, 1);
    v.refresh();
    EXPECT_EQ(v.selectedRows(), (std::vector<int>{3, 4}));
    EXPECT_EQ(v.currentIndex().row(), 2);
}

namespace {
// The view of the frozen rows laid over the grid; nullptr when there is none.
QTableView* frozenRowsOf(SheetView& v)
{
    for (auto* t : v.findChildren<QTableView*>())
        if (t != &v)
            return t;
    return nullptr;
}
} // namespace

TEST(SheetView, FrozenRowsStayOverTheScrolledRows)
{
    SheetView v;
    Sheet s(200, 3);
    s.setColText(1, "Code");
    for (int r = 1; r <= 200; ++r)
        s.setText(r, 1, QString::number(r));
    s.setFrozenRows(2);
    v.setSheet(std::move(s));
    v.resize(400, 300);
    v.show();
    v.refresh();
    QTableView* frozen = frozenRowsOf(v);
    ASSERT_NE(frozen, nullptr);
    EXPECT_TRUE(frozen->isVisible());
    EXPECT_EQ(frozen->height(), v.horizontalHeader()->height() + v.rowHeight(0) + v.rowHeight(1));
    v.scrollToBottom();
    EXPECT_EQ(frozen->rowAt(1), 0);  // the top rows have not moved

    v.sheet().setFrozenRows(0);
    v.refresh();
    EXPECT_FALSE(frozen->isVisible());
}

TEST(SheetView, FrozenRowsSetUpBeforeTheGridIsShownKeepTheHeadings)
{
    // A report window fills and refreshes its grid before it is on screen: the frozen rows
    // then lacked both headings and covered the column headings, shifted by the row numbers.
    SheetView v;
    Sheet s(20, 3);
    s.setColText(1, "Code");
    s.setFrozenRows(1);
    v.setSheet(std::move(s));
    v.refresh();
    v.resize(400, 300);
    v.show();
    QTableView* frozen = frozenRowsOf(v);
    ASSERT_NE(frozen, nullptr);
    EXPECT_TRUE(frozen->horizontalHeader()->isVisible());
    EXPECT_TRUE(frozen->verticalHeader()->isVisible());
    EXPECT_EQ(frozen->height(), v.horizontalHeader()->height() + v.rowHeight(0));
}

TEST(SheetView, FrozenRowsFollowTheFittedColumnWidths)
{
    // A report fits its columns after the set-up: the frozen headings kept the old widths and
    // stood over the wrong columns.
    SheetView v;
    Sheet s(6, 3);
    s.setText(1, 1, "Code");
    s.setText(5, 2, "a much longer text than any heading");
    s.setFrozenRows(2);
    v.setSheet(std::move(s));
    v.resize(600, 300);
    v.show();
    v.refresh();
    v.fitColumnWidths();
    QTableView* frozen = frozenRowsOf(v);
    ASSERT_NE(frozen, nullptr);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(frozen->columnWidth(c), v.columnWidth(c)) << c;
    EXPECT_GT(v.columnWidth(1), v.columnWidth(0));
}

namespace {
// A shown grid of one row, editable, with the cell editor found by its class.
struct EditGrid {
    SheetView v;
    EditGrid()
    {
        v.sheet().setText(1, 1, "old");
        v.sheet().setText(1, 2, "name");
        v.setEditable(true);
        v.refresh();
        v.show();
        v.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&v));
    }
    QLineEdit* editor() const { return v.viewport()->findChild<QLineEdit*>(); }
    // `rows` rows, the end-edit check refusing the text "bad".
    void refusingBad(int rows)
    {
        v.sheet().setMaxRow(rows);
        v.refresh();
        v.setEndEditCheck([](int, int, QString& text) {
            return text == "bad" ? SheetView::EditCheck::Refuse : SheetView::EditCheck::Accept;
        });
    }
    void open(int row, int col) { v.setActiveCell(row, col); v.edit(v.currentIndex()); }
    void type(const QString& text, int key = Qt::Key_Return)
    {
        QLineEdit* e = editor();
        ASSERT_NE(e, nullptr);
        e->setText(text);
        QTest::keyClick(e, Qt::Key(key));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // closed editors go
    }
};
} // namespace

TEST(SheetViewEditing, BeginCheckVetoesAnEdit)
{
    EditGrid g;
    QList<QPair<int, int>> asked;
    g.v.setBeginEditCheck([&](int r, int c) { asked.append({r, c}); return c != 2; });
    g.open(1, 2);
    EXPECT_FALSE(g.v.isEditing());
    g.open(1, 1);
    EXPECT_TRUE(g.v.isEditing());
    EXPECT_EQ(asked, (QList<QPair<int, int>>{{1, 2}, {1, 1}}));
}

TEST(SheetViewEditing, EndCheckAcceptsReplacesOrRefusesKeepingTheEditorOpen)
{
    EditGrid g;
    int edited = 0;
    QObject::connect(&g.v, &SheetView::cellEdited, [&] { ++edited; });
    QStringList seen;
    g.v.setEndEditCheck([&](int, int, QString& text) {
        seen << text;
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok)
            return SheetView::EditCheck::Refuse;
        text = QString::number(n).rightJustified(3, '0');
        return SheetView::EditCheck::Accept;
    });

    g.open(1, 1);
    g.type("abc");
    EXPECT_TRUE(g.v.isEditing());            // refused: still editing, with its text
    ASSERT_NE(g.editor(), nullptr);
    EXPECT_EQ(g.editor()->text(), "abc");
    EXPECT_EQ(g.v.sheet().textRC(1, 1), "old");
    EXPECT_EQ(edited, 0);

    g.type("60");                            // accepted with the text replaced
    EXPECT_FALSE(g.v.isEditing());
    EXPECT_EQ(g.v.sheet().textRC(1, 1), "060");
    EXPECT_EQ(edited, 1);

    g.open(1, 1);
    g.type("x");
    g.type("y", Qt::Key_Escape);             // Esc abandons a refused edit, unasked
    EXPECT_FALSE(g.v.isEditing());
    EXPECT_EQ(g.v.sheet().textRC(1, 1), "060");
    EXPECT_EQ(seen, (QStringList{"abc", "60", "x"}));
}

// Enter on a cell not being edited opened its editor, so a price skipped with Enter went
// onto the skipped code; typing over a cell starts its edit in every grid.
TEST(SheetViewEditing, EnterMovesDownTypingEditsAndF2EditsInPlace)
{
    EditGrid g;
    g.v.sheet().setMaxRow(3);
    g.v.refresh();
    QList<QPair<int, int>> closed;
    QObject::connect(&g.v, &SheetView::editClosed, [&](int r, int c) {
        closed.append({r, c});
        EXPECT_FALSE(g.v.isEditing());  // told once the editor is gone
    });
    g.v.setActiveCell(1, 2);
    QTest::keyClick(&g.v, Qt::Key_Return);
    EXPECT_FALSE(g.v.isEditing());
    EXPECT_EQ(g.v.currentIndex(), g.v.model()->index(1, 1));  // row 2, same column
    QTest::keyClick(&g.v, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(g.v.currentIndex(), g.v.model()->index(2, 1));
    QTest::keyClick(&g.v, Qt::Key_Return);                    // the last row: stays
    EXPECT_EQ(g.v.currentIndex(), g.v.model()->index(2, 1));

    QTest::keyClick(&g.v, 'z');                                // typing over the cell
    ASSERT_TRUE(g.v.isEditing());
    ASSERT_NE(g.editor(), nullptr);
    EXPECT_EQ(g.editor()->text(), "z");
    g.type("zed");
    EXPECT_EQ(g.v.sheet().textRC(3, 2), "zed");
    EXPECT_EQ(closed, (QList<QPair<int, int>>{{3, 2}}));

    g.v.setActiveCell(1, 2);
    QTest::keyClick(&g.v, Qt::Key_F2);
    ASSERT_TRUE(g.v.isEditing());
    QLineEdit* e = g.editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text(), "name");
    EXPECT_FALSE(e->hasSelectedText());
    EXPECT_EQ(e->cursorPosition(), 4);
    g.type("name", Qt::Key_Escape);                            // abandoned: told as well
    EXPECT_EQ(closed.size(), 2);

    g.v.setEnterMovesDown(false);                              // a window that keeps Enter
    QTest::keyClick(&g.v, Qt::Key_Return);
    EXPECT_EQ(g.v.currentIndex(), g.v.model()->index(0, 1));
}

// The Enter that ends an edit went on to the window and pressed its default button.
TEST(SheetViewEditing, TheEnterThatEndsAnEditPressesNoDefaultButton)
{
    QDialog d;
    auto* v = new SheetView(&d);
    auto* ok = new QPushButton(QStringLiteral("SAVE"), &d);
    auto* lay = new QVBoxLayout(&d);
    lay->addWidget(v);
    lay->addWidget(ok);
    ok->setDefault(true);
    int pressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++pressed; });
    v->sheet().setMaxRow(2);
    v->sheet().setMaxCol(1);
    v->setEditable(true);
    v->refresh();
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    v->setFocus();
    v->setActiveCell(2, 1);
    v->edit(v->currentIndex());
    auto* e = v->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(e, nullptr);
    e->setText("7");
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(v->sheet().textRC(2, 1), "7");
    EXPECT_EQ(pressed, 0);
    QTest::keyClick(v, Qt::Key_Return);  // nor does Enter on the last row
    EXPECT_EQ(pressed, 0);
}

TEST(SheetViewEditing, EnterAfterAnEditGoesToTheNextRowOfTheColumn)
{
    EditGrid g;
    g.refusingBad(3);
    g.open(1, 2);
    g.type("40");
    EXPECT_EQ(g.v.sheet().textRC(1, 2), "40");
    EXPECT_EQ(g.v.currentIndex(), g.v.model()->index(1, 1));  // row 2, same column

    g.open(2, 2);
    g.type("bad");                                             // refused: stays on its row
    EXPECT_TRUE(g.v.isEditing());
    g.type("150");
    EXPECT_EQ(g.v.currentIndex(), g.v.model()->index(2, 1));

    g.open(3, 2);
    g.type("35");                                              // the last row: nowhere further
    EXPECT_EQ(g.v.currentIndex(), g.v.model()->index(2, 1));
    EXPECT_EQ(g.v.sheet().textRC(3, 2), "35");

    g.open(1, 1);
    g.type("x", Qt::Key_Escape);                               // abandoned: no move
    EXPECT_EQ(g.v.currentIndex(), g.v.model()->index(0, 0));

    g.v.setEnterMovesDown(false);                              // a window that keeps Enter
    g.open(1, 1);
    g.type("y");
    EXPECT_EQ(g.v.sheet().textRC(1, 1), "y");
    EXPECT_EQ(g.v.currentIndex(), g.v.model()->index(0, 0));
}

TEST(SheetViewEditing, EndEditStoresWithoutMovingOrKeepsARefusedEditOpen)
{
    EditGrid g;
    g.refusingBad(2);
    EXPECT_TRUE(g.v.endEdit());                                // nothing open
    g.open(1, 1);
    g.editor()->setText("bad");
    EXPECT_FALSE(g.v.endEdit());
    EXPECT_TRUE(g.v.isEditing());
    g.editor()->setText("ok");
    EXPECT_TRUE(g.v.endEdit());
    EXPECT_EQ(g.v.sheet().textRC(1, 1), "ok");
    EXPECT_EQ(g.v.currentIndex(), g.v.model()->index(0, 0));
}

// A report reopened with the widths of an earlier session cut larger amounts to "...".
TEST(SheetViewSizes, ColumnsTooNarrowForTheirTextAreWidenedOthersKeptAsStored)
{
    SheetView v;
    Sheet& s = v.sheet();
    s.setMaxRow(2);
    s.setMaxCol(3);
    s.setText(1, 1, "123,456,789.00");
    s.setText(2, 1, "1,234,567,890.00");
    s.setText(1, 2, "ok");
    s.setText(1, 3, "hidden and long text");
    s.setColWidth(1, Sheet::charsToWidth(4));   // stored when the amounts were small
    s.setColWidth(2, Sheet::charsToWidth(20));  // wide enough: kept
    s.setColWidth(3, Sheet::charsToWidth(2));
    s.setColHidden(3, true);
    v.refresh();
    const int text = QFontMetrics(v.font()).horizontalAdvance(QStringLiteral("1,234,567,890.00"));
    EXPECT_LT(v.columnWidth(0), text);
    EXPECT_TRUE(v.widenNarrowColumns());
    EXPECT_GT(v.columnWidth(0), text);
    EXPECT_EQ(s.colWidth(2), Sheet::charsToWidth(20));
    EXPECT_EQ(s.colWidth(3), Sheet::charsToWidth(2));
    EXPECT_FALSE(v.widenNarrowColumns());  // nothing left to widen
}

// A note across the grid (the files a report left out, named whole) stood cut to its first
// column, or made that column as wide as the note when the columns were fitted. It runs over the
// empty cells to its right, up to the next text, and no fit or widening takes its width.
TEST(SheetViewSizes, ANoteRowRunsAcrossTheGridAndWidensNoColumn)
{
    SheetView v;
    Sheet& s = v.sheet();
    s.setMaxCol(4);
    s.setText(1, 1, "XYZ");
    s.setText(1, 4, "3.00");
    const QString note = QStringLiteral("Left out, as it cannot be read now: /a/rather/long/folder/DORI1.EQY");
    s.setText(3, 1, note);
    s.setNoteRow(3);
    s.setText(4, 1, "first");
    s.setText(4, 3, "second");
    s.setNoteRow(4);
    v.refresh();
    EXPECT_EQ(v.columnSpan(2, 0), 4);
    EXPECT_EQ(v.columnSpan(3, 0), 2);  // up to the next text
    EXPECT_EQ(v.columnSpan(3, 2), 2);
    EXPECT_EQ(v.columnSpan(0, 0), 1);  // an ordinary row
    v.fitColumnWidths();
    EXPECT_LT(v.columnWidth(0), QFontMetrics(v.font()).horizontalAdvance(note) / 2);
    EXPECT_FALSE(v.widenNarrowColumns());
    // A refresh after the note went leaves no span behind.
    s.setNoteRow(3, false);
    s.setNoteRow(4, false);
    v.refresh();
    EXPECT_EQ(v.columnSpan(2, 0), 1);
}

// A struck-through row (a record marked deleted) drew a dash across each empty cell.
TEST(SheetViewModel, AStruckRowStrikesItsTextsNotItsEmptyCells)
{
    SheetView v;
    Sheet& s = v.sheet();
    s.setMaxRow(1);
    s.setMaxCol(3);
    s.setText(1, 1, "BHP");
    s.setText(1, 2, "   ");
    SheetFont f = s.defaultFont();
    f.strikeout = true;
    s.setFont(CellRange{1, 1, 1, 3}, f);
    v.refresh();
    auto struck = [&](int c) { return v.model()->index(0, c - 1).data(Qt::FontRole).value<QFont>().strikeOut(); };
    EXPECT_TRUE(struck(1));
    EXPECT_FALSE(struck(2));
    EXPECT_FALSE(struck(3));
}

namespace {
// A window of a grid (2 rows of 3 cells, editable) and an Edit menu whose "&Add Row" (Ctrl+A,
// as in the list windows) adds a row and notes what the grid held when it ran.
struct GridWindow {
    QWidget w;
    SheetView* v = new SheetView(&w);
    QMenuBar* bar = new QMenuBar(&w);
    QAction* add = nullptr;
    QStringList seen;  // column 1 of the last row, each time Add Row ran
    GridWindow()
    {
        QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
        add = edit->addAction(QStringLiteral("&Add Row"));
        add->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
        add->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        w.addAction(add);
        QObject::connect(add, &QAction::triggered, [this] {
            Sheet& s = v->sheet();
            seen << s.textRC(s.maxRow(), 1);
            s.setMaxRow(s.maxRow() + 1);
            v->refresh();
            v->setActiveCell(s.maxRow(), 1);
        });
        auto* lay = new QVBoxLayout(&w);
        lay->setMenuBar(bar);
        lay->addWidget(v);
        v->sheet().setMaxRow(2);
        v->sheet().setMaxCol(3);
        v->setEditable(true);
        v->refresh();
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        v->setFocus();
    }
    QLineEdit* editor() const { return v->viewport()->findChild<QLineEdit*>(); }
    // A key where the keyboard is, and the window's events after it.
    static void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr);
        QTest::keyClick(at, Qt::Key(key), mods);
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    static void typeKeys(const QString& keys) { ASSERT_TRUE(vemo::test::typeAtFocus(keys)); }
};
} // namespace

// Add Row (Ctrl+A) pressed in an open cell was the editor's select-all: the row was not added
// and the next code typed replaced the one selected.
TEST(SheetViewCommands, AShortcutEndsTheEditAndRunsTheCommand)
{
    GridWindow g;
    g.v->setActiveCell(2, 1);
    GridWindow::typeKeys("ABC");  // typing over the cell opens it
    ASSERT_TRUE(g.v->isEditing());
    GridWindow::press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(g.v->isEditing());
    EXPECT_EQ(g.v->sheet().textRC(2, 1), "ABC");
    EXPECT_EQ(g.seen, QStringList{"ABC"});   // the command saw the text stored
    EXPECT_EQ(g.v->sheet().maxRow(), 3);
    EXPECT_EQ(g.v->currentIndex(), g.v->model()->index(2, 0));
    EXPECT_EQ(g.editor(), nullptr);          // and no other cell was opened

    // A text the window's check refuses stays open, and the command waits.
    g.v->setEndEditCheck([](int, int, QString& t) {
        return t == "BAD" ? SheetView::EditCheck::Refuse : SheetView::EditCheck::Accept;
    });
    GridWindow::typeKeys("BAD");
    GridWindow::press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(g.v->isEditing());
    ASSERT_NE(g.editor(), nullptr);
    EXPECT_EQ(g.editor()->text(), "BAD");
    EXPECT_EQ(g.v->sheet().maxRow(), 3);
    EXPECT_EQ(g.seen.size(), 1);
}

TEST(SheetViewCommands, TheMenuBarEndsTheEditBeforeItsMenuOpens)
{
    GridWindow g;
    g.v->setActiveCell(1, 2);
    GridWindow::typeKeys("north");
    ASSERT_TRUE(g.v->isEditing());
    GridWindow::press(Qt::Key_E, Qt::AltModifier);  // the Edit menu
    EXPECT_FALSE(g.v->isEditing());
    EXPECT_EQ(g.v->sheet().textRC(1, 2), "north");
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_A);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.v->sheet().maxRow(), 3);

    // A press on the bar with the mouse does the same.
    g.v->setActiveCell(3, 3);
    GridWindow::typeKeys("7");
    ASSERT_TRUE(g.v->isEditing());
    const QRect edit = g.bar->actionGeometry(g.bar->actions().first());
    QTest::mouseClick(g.bar, Qt::LeftButton, {}, edit.center());
    EXPECT_FALSE(g.v->isEditing());
    EXPECT_EQ(g.v->sheet().textRC(3, 3), "7");
    if (QWidget* open = QApplication::activePopupWidget())
        open->close();
}

// Tab from the last cell opened row 1's first cell for editing.
TEST(SheetViewCommands, TabStopsAtTheLastCellAndShiftTabAtTheFirst)
{
    GridWindow g;
    g.v->setActiveCell(2, 3);
    GridWindow::typeKeys("x");
    GridWindow::press(Qt::Key_Tab);
    EXPECT_FALSE(g.v->isEditing());
    EXPECT_EQ(g.v->sheet().textRC(2, 3), "x");
    EXPECT_EQ(g.v->currentIndex(), g.v->model()->index(1, 2));
    GridWindow::press(Qt::Key_Tab);  // not editing: stays, the grid keeps the keyboard
    EXPECT_EQ(g.v->currentIndex(), g.v->model()->index(1, 2));
    EXPECT_EQ(QApplication::focusWidget(), g.v);
    EXPECT_EQ(g.v->sheet().textRC(1, 1), "");

    g.v->setActiveCell(1, 1);
    GridWindow::typeKeys("y");
    GridWindow::press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(g.v->isEditing());
    EXPECT_EQ(g.v->currentIndex(), g.v->model()->index(0, 0));
    EXPECT_EQ(g.v->sheet().textRC(1, 1), "y");

    // Inside the grid Tab still moves on, editing the next cell.
    g.v->setActiveCell(1, 2);
    GridWindow::typeKeys("z");
    GridWindow::press(Qt::Key_Tab);
    EXPECT_EQ(g.v->sheet().textRC(1, 2), "z");
    EXPECT_EQ(g.v->currentIndex(), g.v->model()->index(0, 2));
}

// Enter in a code cell let nine characters into a code of six.
TEST(SheetViewCommands, ACellTakesNoMoreThanItsFieldWhicheverKeyEndsTheEdit)
{
    const int ends[] = {Qt::Key_Return, Qt::Key_Tab, Qt::Key_A};  // Key_A: Ctrl+A, a command
    for (const int end : ends) {
        SCOPED_TRACE(end);
        GridWindow g;
        g.v->setColMaxLength(1, 6);
        g.v->setActiveCell(1, 1);
        GridWindow::typeKeys("ABCDEFGHI");
        ASSERT_NE(g.editor(), nullptr);
        EXPECT_EQ(g.editor()->text(), "ABCDEF");
        GridWindow::press(end, end == Qt::Key_A ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_EQ(g.v->sheet().textRC(1, 1), "ABCDEF");
    }
    GridWindow g;  // F2 on a cell edits it in place: the limit holds there too
    g.v->setColMaxLength(2, 3);
    g.v->sheet().setText(1, 2, "ab");
    g.v->refresh();
    g.v->setActiveCell(1, 2);
    GridWindow::press(Qt::Key_F2);
    GridWindow::typeKeys("cdef");
    ASSERT_NE(g.editor(), nullptr);
    EXPECT_EQ(g.editor()->text(), "abc");
    EXPECT_EQ(g.v->colMaxLength(2), 3);
    EXPECT_EQ(g.v->colMaxLength(3), 0);

    // A cell that holds more already (a list written elsewhere) is not cut by opening it.
    GridWindow::press(Qt::Key_Return);
    g.v->sheet().setText(2, 2, "ABCDEFGH");
    g.v->refresh();
    g.v->setActiveCell(2, 2);
    GridWindow::press(Qt::Key_F2);
    ASSERT_NE(g.editor(), nullptr);
    EXPECT_EQ(g.editor()->text(), "ABCDEFGH");
    GridWindow::press(Qt::Key_Return);
    EXPECT_EQ(g.v->sheet().textRC(2, 2), "ABCDEFGH");
}

// A click on the menu bar of a window that takes the focus on a click (a child window of the
// main window) ended the edit twice: the same refusal was told twice over.
TEST(SheetViewCommands, AClickOnTheMenuBarTellsARefusedEditOnceAndOpensNoMenu)
{
    for (const bool windowTakesClicks : {false, true}) {
        SCOPED_TRACE(windowTakesClicks);
        GridWindow g;
        if (windowTakesClicks)
            g.w.setFocusPolicy(Qt::ClickFocus);
        int checks = 0;
        g.v->setEndEditCheck([&](int, int, QString& t) {
            ++checks;
            return t == "BAD" ? SheetView::EditCheck::Refuse : SheetView::EditCheck::Accept;
        });
        g.v->setActiveCell(1, 1);
        GridWindow::typeKeys("BAD");
        const QRect edit = g.bar->actionGeometry(g.bar->actions().first());
        QTest::mouseClick(g.bar, Qt::LeftButton, {}, edit.center());
        for (int i = 0; i < 3; ++i)
            QTest::qWait(10);
        EXPECT_EQ(checks, 1);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(g.v->isEditing());
        ASSERT_NE(g.editor(), nullptr);
        EXPECT_EQ(g.editor()->text(), "BAD");
    }
}

// In a child window, a message that refused an edit handed the keyboard back to the grid, not
// to the cell still open with the text typed: every key typed after it was lost.
TEST(SheetViewEditing, ARefusedCellInAChildWindowGetsTheKeyboardBackAfterItsMessage)
{
    QMdiArea area;
    auto* child = new QWidget;
    auto* v = new SheetView(child);
    auto* lay = new QVBoxLayout(child);
    lay->addWidget(v);
    child->setFocusProxy(v);  // as the list windows do
    area.addSubWindow(child)->show();
    v->sheet().setMaxRow(2);
    v->sheet().setMaxCol(2);
    v->setEditable(true);
    v->refresh();
    QWidget message;  // the message box's window, shown while the check runs
    v->setEndEditCheck([&](int, int, QString& t) {
        if (t != "BAD")
            return SheetView::EditCheck::Accept;
        message.show();
        QApplication::setActiveWindow(&message);
        message.setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&message));
        message.hide();
        return SheetView::EditCheck::Refuse;
    });
    area.show();
    QApplication::setActiveWindow(&area);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    v->setFocus();
    v->setActiveCell(1, 1);
    const auto keys = [](const QString& text) {
        for (const QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    };
    keys("BAD");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(20);
    QApplication::setActiveWindow(&area);  // the message gone, the main window active again
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    QTest::qWait(20);
    ASSERT_TRUE(v->isEditing());
    auto* editor = v->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), editor);
    keys("!");
    EXPECT_EQ(editor->text(), "BAD!");
}

namespace {
// What the grid held as a window's close began, seen by a filter on that window (which runs
// after the application's own filters, before the window's close handler).
struct CloseWatch : QObject {
    SheetView* v;
    QStringList seen;  // "editing" or the text of cell (2,1), at each close
    explicit CloseWatch(SheetView* view) : v(view) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Close)
            seen << (v->isEditing() ? QStringLiteral("editing") : v->sheet().textRC(2, 1));
        return false;
    }
};
} // namespace

// The close box pressed from a cell being typed closed the window before the text reached
// the grid: the window's "SAVE Changes?" never saw it, and what was typed was gone.
TEST(SheetViewCommands, ClosingTheWindowTakesTheCellBeingTypedFirst)
{
    {
        GridWindow g;
        CloseWatch watch(g.v);
        g.w.installEventFilter(&watch);
        g.v->setActiveCell(2, 1);
        GridWindow::typeKeys("ABC");
        ASSERT_TRUE(g.v->isEditing());
        EXPECT_TRUE(g.w.close());
        EXPECT_EQ(watch.seen, QStringList{"ABC"});
    }
    {
        // A text the check refuses keeps the window open with its cell.
        GridWindow g;
        g.v->setEndEditCheck([](int, int, QString& t) {
            return t == "BAD" ? SheetView::EditCheck::Refuse : SheetView::EditCheck::Accept;
        });
        g.v->setActiveCell(2, 1);
        GridWindow::typeKeys("BAD");
        EXPECT_FALSE(g.w.close());
        EXPECT_TRUE(g.w.isVisible());
        EXPECT_TRUE(g.v->isEditing());
        ASSERT_NE(g.editor(), nullptr);
        EXPECT_EQ(g.editor()->text(), "BAD");
    }
    {
        // A child window of the main window, closed through its frame.
        QMdiArea area;
        auto* child = new QWidget;
        auto* v = new SheetView(child);
        (new QVBoxLayout(child))->addWidget(v);
        QMdiSubWindow* frame = area.addSubWindow(child);
        frame->show();
        v->sheet().setMaxRow(2);
        v->sheet().setMaxCol(2);
        v->setEditable(true);
        v->refresh();
        CloseWatch watch(v);
        child->installEventFilter(&watch);
        area.show();
        QApplication::setActiveWindow(&area);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
        v->setFocus();
        v->setActiveCell(2, 1);
        GridWindow::typeKeys("XYZ");
        ASSERT_TRUE(v->isEditing());
        EXPECT_TRUE(frame->close());
        EXPECT_EQ(watch.seen, QStringList{"XYZ"});
    }
}

namespace {
// Whether a window, or the main window round it, has begun to be destroyed, and what of its
// grid still reached it after that: its end-edit check ("check") or the grid's signals.
struct GoingLog {
    bool going = false;
    QStringList late;
};

// A window of one editable grid whose end-edit check refuses "BAD", as a list window's own
// check refuses a text; its destructor notes that it has begun to go.
class CheckedWindow : public QWidget {
public:
    explicit CheckedWindow(GoingLog& log) : log_(log)
    {
        v = new SheetView(this);
        (new QVBoxLayout(this))->addWidget(v);
        v->sheet().setMaxRow(2);
        v->sheet().setMaxCol(2);
        v->setEditable(true);
        v->refresh();
        v->setEndEditCheck([&log](int, int, QString& t) {
            if (log.going)
                log.late << QStringLiteral("check");
            return t == "BAD" ? SheetView::EditCheck::Refuse : SheetView::EditCheck::Accept;
        });
        for (auto signal : {&SheetView::cellEdited, &SheetView::editClosed})
            QObject::connect(v, signal, [&log] {
                if (log.going)
                    log.late << QStringLiteral("signal");
            });
        QObject::connect(v, &SheetView::selChange, [&log] {
            if (log.going)
                log.late << QStringLiteral("selChange");
        });
    }
    ~CheckedWindow() override { log_.going = true; }
    SheetView* v;

private:
    GoingLog& log_;
};

class GoingMainWindow : public QMainWindow {
public:
    explicit GoingMainWindow(GoingLog& log) : log_(log) {}
    ~GoingMainWindow() override { log_.going = true; }

private:
    GoingLog& log_;
};
} // namespace

// A window destroyed with a cell open (a text its check refused, or one typed and not yet
// ended) lost the keyboard on the way, and its grid then ran the window's own check on what
// was left of it (undefined: it may crash, or show a box from a half-destroyed window) and
// signalled to it. The same with the main window round a child window.
TEST(SheetViewEditing, AWindowBeingDestroyedGetsNoCheckAndNoSignalFromItsOpenCell)
{
    for (const bool child : {false, true})
        for (const char* typed : {"BAD\r", "ABC"}) {
            SCOPED_TRACE(std::string(child ? "child window, " : "window, ") + typed);
            GoingLog log;
            auto* window = new CheckedWindow(log);
            QWidget* top = window;
            if (child) {
                auto* main = new GoingMainWindow(log);
                auto* area = new QMdiArea;
                main->setCentralWidget(area);
                area->addSubWindow(window)->show();
                top = main;
            }
            top->show();
            QApplication::setActiveWindow(top);
            ASSERT_TRUE(QTest::qWaitForWindowActive(top));
            window->v->setFocus();
            window->v->setActiveCell(2, 1);
            ASSERT_TRUE(vemo::test::typeAtFocus(QString::fromLatin1(typed)));
            ASSERT_TRUE(window->v->isEditing());
            delete top;
            EXPECT_TRUE(log.going);
            EXPECT_EQ(log.late, QStringList{});
        }
}

namespace {
// A window of a grid (3 rows of 2 cells), a button beside it and a command of its own
// (Ctrl+S), whose end-of-edit work asks a real question and, on Yes, deletes a file and
// rebuilds the sheet a row longer (a model reset), as the portfolio list does.
struct AskingGridWindow {
    QWidget w;
    SheetView* v = new SheetView(&w);
    QPushButton* other = new QPushButton(QStringLiteral("Other"), &w);
    QAction* save = new QAction(QStringLiteral("Save"), &w);
    QtPrompter real;
    int edited = 0, saved = 0;
    QStringList closed;
    explicit AskingGridWindow(const QString& deleted)
    {
        save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        w.addAction(save);
        QObject::connect(save, &QAction::triggered, [this] { ++saved; });
        auto* lay = new QVBoxLayout(&w);
        lay->addWidget(v);
        lay->addWidget(other);
        v->sheet().setMaxRow(3);
        v->sheet().setMaxCol(2);
        v->setEditable(true);
        v->refresh();
        real.setParent(&w);
        QObject::connect(v, &SheetView::cellEdited, [this, deleted](int row, int col) {
            ++edited;
            if (real.askToDiscard(QStringLiteral("Delete the files?"), QStringLiteral("Delete data files"))) {
                QFile::remove(deleted);
                Sheet s = v->sheet();
                s.setMaxRow(s.maxRow() + 1);
                s.setActiveCell(row, col);
                v->setSheet(std::move(s));
            }
        });
        QObject::connect(v, &SheetView::editClosed, [this](int r, int c) { closed << QStringLiteral("%1,%2").arg(r).arg(c); });
    }
};
} // namespace

// The portfolio list asked its questions, deleted a portfolio's files and rebuilt its grid while
// the name's editor was still closing: the editor was then closed a second time, and the program
// ended. However the edit ends (Enter, Tab, a click elsewhere, a command's key) and however the
// question is answered, the editor is gone before the window's work begins, nothing of it is
// closed again, and the key's own move still follows.
TEST(SheetViewEditing, AQuestionAndARebuildAfterAnEditMeetNoEditorStillClosing)
{
    using vemo::test::PressBy;
    using vemo::test::pressAtFocus;
    const struct {
        const char* name;
        std::function<void(AskingGridWindow&)> end;
        int row, col;  // the current cell after
    } ends[] = {
        {"Enter", [](AskingGridWindow&) { pressAtFocus(Qt::Key_Return); }, 3, 1},
        {"Tab", [](AskingGridWindow&) { pressAtFocus(Qt::Key_Tab); }, 2, 2},
        {"click", [](AskingGridWindow& g) { QTest::mouseClick(g.other, Qt::LeftButton); vemo::test::settle(); }, 2, 1},
        {"click on a cell",
         [](AskingGridWindow& g) {
             const QRect at = g.v->visualRect(g.v->model()->index(0, 1));
             QTest::mouseClick(g.v->viewport(), Qt::LeftButton, {}, at.center());
             vemo::test::settle();
         },
         1, 2},
        {"command key", [](AskingGridWindow&) { pressAtFocus(Qt::Key_S, Qt::ControlModifier); }, 2, 1},
    };
    for (const auto& end : ends)
        for (const PressBy by : {PressBy::AltKey, PressBy::Click})
            for (const auto answer : {QMessageBox::Yes, QMessageBox::No}) {
                SCOPED_TRACE(std::string(end.name) + (by == PressBy::AltKey ? ", key " : ", click ")
                             + (answer == QMessageBox::Yes ? "Yes" : "No"));
                QTemporaryDir dir;
                const QString file = dir.filePath(QStringLiteral("DORI1.EQY"));
                QFile(file).open(QIODevice::WriteOnly);
                QtMessages qt;
                AskingGridWindow g(file);
                ASSERT_TRUE(vemo::test::showActive(&g.w));
                g.v->setFocus();
                g.v->setActiveCell(2, 1);
                ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("abc")));
                ASSERT_TRUE(g.v->isEditing());
                QStringList asked;
                vemo::test::answerBoxes({answer}, by, &asked);
                end.end(g);
                vemo::test::settle();
                EXPECT_EQ(asked, QStringList{"Delete the files?"});
                EXPECT_EQ(g.edited, 1);
                EXPECT_EQ(g.v->sheet().textRC(2, 1), "abc");
                EXPECT_EQ(g.v->sheet().maxRow(), answer == QMessageBox::Yes ? 4 : 3);
                EXPECT_EQ(QFile::exists(file), answer == QMessageBox::No);
                EXPECT_EQ(g.closed, QStringList{"2,1"});
                EXPECT_EQ(g.saved, QString(end.name) == "command key" ? 1 : 0);
                EXPECT_EQ(g.v->currentIndex().row() + 1, end.row);
                EXPECT_EQ(g.v->currentIndex().column() + 1, end.col);
                // Tab from the cell opens the next one, as ever; nothing else is left open.
                EXPECT_EQ(g.v->isEditing(), QString(end.name) == "Tab");
                EXPECT_EQ(qt.matching("editor"), QStringList{});
                SheetView::dropEdits(&g.w);
            }
}

// F2 on a ledger's cell opened the portfolio list (the main menu's F2, a shortcut of the window
// around it) rather than editing the cell: an editable grid takes F2 first; a grid that takes no
// typing leaves it to the shortcut.
TEST(SheetViewCommands, F2EditsTheCellBeforeAShortcutOfTheWindowAround)
{
    GridWindow g;
    int portfolio = 0;
    auto* f2 = new QAction(QStringLiteral("&Portfolio"), &g.w);
    f2->setShortcut(QKeySequence(Qt::Key_F2));
    g.w.addAction(f2);
    QObject::connect(f2, &QAction::triggered, [&portfolio] { ++portfolio; });
    g.v->sheet().setText(1, 2, QStringLiteral("Deposit"));
    g.v->refresh();
    g.v->setActiveCell(1, 2);
    GridWindow::press(Qt::Key_F2);
    EXPECT_TRUE(g.v->isEditing());
    EXPECT_EQ(portfolio, 0);
    GridWindow::press(Qt::Key_Escape);
    g.v->setEditable(false);
    GridWindow::press(Qt::Key_F2);
    EXPECT_FALSE(g.v->isEditing());
    EXPECT_EQ(portfolio, 1);
}
