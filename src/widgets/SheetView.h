#pragma once
// The screen grid: a table model over a Sheet and the table view that shows it with its
// fonts, colours, alignment, fill, borders, widths, heights, hidden columns, headings,
// frozen rows and zoom. Windows name it "SS1" (a second grid "SS2").
#include "core/Sheet.h"
#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <initializer_list>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

class QKeyEvent;
class QStyledItemDelegate;

namespace vemo {

class EditGuard;

class SheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SheetModel(Sheet* sheet, QObject* parent = nullptr);

    Sheet* sheet() const { return sheet_; }
    void setSheet(Sheet* sheet);  // not owned
    void refresh();               // after the sheet was changed by code
    // Repaints every cell and heading without a reset, for a sheet of the same shape.
    void refreshCells();

    bool editable = false;
    // The font and colour of the column headings; none: the view's own.
    std::optional<SheetFont> headingFont;
    // Called before an edit is stored; false refuses it (the window shows its message).
    std::function<bool(int row, int col, const QString& text)> acceptEdit;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    static constexpr int StyleRole = Qt::UserRole + 1;  // the cell's CellStyle index (quint32)

signals:
    void cellEdited(int row, int col);

private:
    Sheet* sheet_;
};


class SheetView : public QTableView {
    Q_OBJECT
public:
    explicit SheetView(QWidget* parent = nullptr);
    ~SheetView() override;

    Sheet& sheet() { return sheet_; }
    const Sheet& sheet() const { return sheet_; }
    SheetModel* sheetModel() const { return model_; }
    // Shows the sheet again after code changed it: sizes, headings, zoom, selection.
    void refresh();
    void setSheet(Sheet sheet);  // replaces the sheet and refreshes

    void setEditable(bool on);
    bool isEditable() const;

    // Heading clicks select nothing when off (the default selects rows or columns).
    void setHeadingSelection(bool on);

    // Pixels of a width in the sheet's units at the current zoom, and back; windows use the
    // second to give a column a share of the grid's width.
    int widthToPixels(int width) const;
    int pixelsToWidth(int pixels) const;

    // Pixels the grid needs to show every column beside its row headings and scroll bar.
    int widthForAllColumns() const;

    // Gives each shown column the width of its contents and of its heading, `margin` pixels
    // to spare, in the sheet's units (hidden columns keep theirs).
    void fitColumnWidths(int margin = 8);
    // Widens each shown column too narrow for its contents (a stored width of an earlier
    // session, before larger amounts) to their width, `margin` pixels to spare; wide enough
    // columns keep their widths. True when a width changed.
    bool widenNarrowColumns(int margin = 8);

    // Rows (1-based) with a selected cell, in order.
    std::vector<int> selectedRows() const;
    // Makes (row, col) the current cell, selects it and scrolls it into view.
    void setActiveCell(int row, int col, bool scroll = true);

    // Editing checks of the window that owns the grid.
    // Asked before an edit of (row, col) starts; false vetoes it.
    using BeginEditCheck = std::function<bool(int row, int col)>;
    void setBeginEditCheck(BeginEditCheck check) { beginEdit_ = std::move(check); }
    // Asked when an edit ends, with the text typed: Accept stores the text (which the check
    // may have replaced), Refuse keeps the editor open with its text. Esc abandons an edit
    // without asking. An edit also ends so before any command reaches the window while the
    // cell is open (a shortcut, a menu bar, a button's key): the command then acts on the
    // stored text; a refused edit stays open and the command does not run. The window's
    // shortcuts reach it from an open editor too (Ctrl+A of Add Row is not the editor's
    // select-all).
    // Restore ends the edit as Esc does, the cell keeping what it held (the check has told
    // why) and staying the current one, whatever key ended the edit; a command that ended
    // the edit does not run, as after a refusal.
    enum class EditCheck { Accept, Refuse, Restore };
    using EndEditCheck = std::function<EditCheck(int row, int col, QString& text)>;
    void setEndEditCheck(EndEditCheck check) { endEdit_ = std::move(check); }
    // In an editable grid Enter moves to the next row, same column, whether it ends an
    // accepted edit or no cell is being edited, so that a cell skipped with Enter stays blank
    // (on by default; a window that takes Enter for a command of its own turns it off). A
    // window's end-edit handler that moves the current cell itself keeps its move. Typing
    // over a cell starts an edit with the key typed; F2 edits the cell in place, its text
    // kept and the caret at its end.
    void setEnterMovesDown(bool on) { enterMovesDown_ = on; }
    // A key typed over a cell that takes no typing (the begin-edit check refuses it, or the
    // grid is read only), or F2 on a cell the check refuses, calls `refused` with the cell, for
    // the window to tell why, rather than moving the highlight to a row whose text begins with
    // the key.
    using TypingRefused = std::function<void(int row, int col)>;
    void setTypingRefused(TypingRefused refused) { typingRefused_ = std::move(refused); }
    // Ends the edit in progress as leaving the cell does (checked, stored when accepted),
    // without moving; false when the check refused it (the editor stays open) or abandoned it.
    bool endEdit();
    bool isEditing() const { return state() == EditingState; }  // a cell editor is open
    // Closes the cell being edited in every grid in `within` (itself a grid, or a window) as Esc
    // does, without the end-edit check and without a signal: for a window about to be
    // destroyed whatever it answered to its close, which is not to be asked again as it goes.
    // (A grid notices by itself a window that is already being destroyed round it.)
    static void dropEdits(QWidget* within);
    // The cell editor that is open, or nullptr.
    QWidget* openEditor() const;
    using QTableView::edit;  // edit(index): starts an edit by code, through the checks

    // The most characters a cell of column `col` takes: the width of the field it is saved
    // to (0, the default: no limit). The cell's editor takes no more, whichever key ends it;
    // a cell that holds more already (read from a file written elsewhere) is not cut by an edit.
    void setColMaxLength(int col, int chars);
    void setColMaxLengths(std::initializer_list<std::pair<int, int>> colChars);
    int colMaxLength(int col) const;

    // The text of the heading over the row numbers.
    void setCornerText(const QString& text);

    // The column headings in `font` (its colour too), scaled with the sheet's zoom.
    void setHeadingFont(const SheetFont& font);

signals:
    // Row 0 is the heading row, column 0 the row-heading column.
    void cellClicked(int row, int col);
    void cellDoubleClicked(int row, int col);
    void selChange();  // the selection moved, by mouse, keyboard or code
    // A cell's text was stored: by an edit of the user's once its editor is closed (a handler
    // may ask, delete files or rebuild the sheet), before the move of the key that ended it;
    // by code at once.
    void cellEdited(int row, int col);
    // An edit has ended and its editor is closed (the text stored, or abandoned with Esc),
    // after Enter's move and before any further key is taken: the place for a message about
    // the edit, which an open editor would lose its focus to.
    void editClosed(int row, int col);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* e) override;
    // F2 on an editable grid is the grid's (it edits the cell, or tells why the cell takes no
    // typing), before any shortcut of the same key outside the window (the main menu's F2).
    bool event(QEvent* e) override;
    // The keyboard given to the grid while a cell is being edited (a message that refused the
    // edit has closed, and the child window hands the keyboard back to the grid) goes on to
    // the cell, which the grid's own keys cannot reach.
    void focusInEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // Tab and Shift+Tab stop at the last and the first cell: they never wrap round to the
    // other end of the grid (nor open an edit there). A grid whose Tab navigation is off
    // (setTabKeyNavigation) lets Tab go on to the window's other controls, from a cell being
    // edited too.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyboardSearch(const QString& search) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    void applySizes();
    // The note rows' texts over the empty cells beside them (Sheet::setNoteRow).
    void spanNotes();
    void pushSelection();
    void updateFrozen();
    void placeFrozen();
    void frozenColumnsAsShown();
    QFont zoomedDefaultFont() const;
    void watchEditor(QWidget* editor);
    void unwatchEditor();
    bool isWindowCommandKey(const QKeyEvent* k) const;
    bool ancestorGoing() const;
    void dropEditor(QWidget* editor);
    // Stores the editor's text in the model; an edit of the user's is told once it is closed.
    void storeFrom(QWidget* editor);
    friend class EditGuard;

    Sheet sheet_;
    SheetModel* model_;
    QStyledItemDelegate* delegate_;
    QTableView* frozen_ = nullptr;  // the frozen top rows, laid over the view
    bool headingSelection_ = true;
    bool spanned_ = false;  // spans of note rows are set

    BeginEditCheck beginEdit_;
    EndEditCheck endEdit_;
    TypingRefused typingRefused_;
    bool enterMovesDown_ = true;
    QPersistentModelIndex editIndex_;  // the cell being edited
    // The widgets round the grid when the edit began, each with its class then (the window
    // that holds the checks and takes the signals among them).
    std::vector<std::pair<QPointer<QWidget>, const std::type_info*>> editAncestors_;
    QWidget* refused_ = nullptr;       // the editor whose text the end-edit check refused
    QWidget* restored_ = nullptr;      // the editor whose edit the check abandoned
    bool checking_ = false;            // the end-edit check is running (it may show a message)
    bool committing_ = false;          // the text of the open editor is being stored
    std::optional<std::pair<int, int>> pendingEdit_;  // the cell stored, told once its editor is closed
    QString cornerText_;
    std::vector<int> maxLength_;          // by column from 1; 0: no limit
    QObject* guard_ = nullptr;            // while a cell is edited: commits it before any command
    QPointer<QWidget> watched_;           // the editor the guard watches
};

// A QFont for a SheetFont at a zoom in percent.
QFont toQFont(const SheetFont& f, int zoom = 100);

} // namespace vemo
