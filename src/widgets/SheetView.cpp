#include "widgets/SheetView.h"
#include "core/Format.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTimer>
#include <cmath>
#include <utility>

namespace vemo {

QFont toQFont(const SheetFont& f, int zoom)
{
    QFont q(f.name);
    q.setPointSizeF(std::max(1.0, f.size * zoom / 100.0));
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setStrikeOut(f.strikeout);
    return q;
}

// ---- model

SheetModel::SheetModel(Sheet* sheet, QObject* parent) : QAbstractTableModel(parent), sheet_(sheet) {}

void SheetModel::setSheet(Sheet* sheet)
{
    beginResetModel();
    sheet_ = sheet;
    endResetModel();
}

void SheetModel::refresh()
{
    beginResetModel();
    endResetModel();
}

void SheetModel::refreshCells()
{
    const int rows = rowCount(), cols = columnCount();
    if (rows > 0 && cols > 0)
        emit dataChanged(index(0, 0), index(rows - 1, cols - 1));
    if (cols > 0)
        emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
    if (rows > 0)
        emit headerDataChanged(Qt::Vertical, 0, rows - 1);
}

int SheetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !sheet_ ? 0 : sheet_->maxRow();
}

int SheetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !sheet_ ? 0 : sheet_->maxCol();
}

QVariant SheetModel::data(const QModelIndex& index, int role) const
{
    if (!sheet_ || !index.isValid())
        return {};
    const int r = index.row() + 1, c = index.column() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return sheet_->textRC(r, c);
    case Qt::EditRole:
        // A number is edited as a plain number, not in its display pattern.
        if (sheet_->kind(r, c) == Sheet::Kind::Money)
            return GeneralNumber(*sheet_->money(r, c));
        if (sheet_->kind(r, c) == Sheet::Kind::Number)
            return GeneralNumber(sheet_->number(r, c));
        return sheet_->textRC(r, c);
    case Qt::FontRole: {
        // A struck-through row strikes its texts, not the blanks of an empty cell (drawn
        // as a dash).
        SheetFont f = sheet_->fontRC(r, c);
        if (f.strikeout && sheet_->textRC(r, c).trimmed().isEmpty())
            f.strikeout = false;
        return toQFont(f, sheet_->zoom());
    }
    case Qt::ForegroundRole:
        return QColor::fromRgb(sheet_->fontRC(r, c).colour);
    case Qt::BackgroundRole: {
        const CellStyle& s = sheet_->style(r, c);
        if (s.fillPattern)
            return QColor::fromRgb(s.fillColour);
        return {};
    }
    case Qt::TextAlignmentRole: {
        const CellStyle& s = sheet_->style(r, c);
        Qt::Alignment a;
        switch (s.hAlign) {
        case HAlign::General: a = sheet_->isNumber(r, c) ? Qt::AlignRight : Qt::AlignLeft; break;
        case HAlign::Left: a = Qt::AlignLeft; break;
        case HAlign::Center: a = Qt::AlignHCenter; break;
        case HAlign::Right: a = Qt::AlignRight; break;
        }
        switch (s.vAlign) {
        case VAlign::Bottom: a |= Qt::AlignBottom; break;
        case VAlign::Center: a |= Qt::AlignVCenter; break;
        case VAlign::Top: a |= Qt::AlignTop; break;
        }
        return QVariant::fromValue(int(a));
    }
    case StyleRole:
        return QVariant::fromValue(sheet_->styleIndex(r, c));
    case Qt::SizeHintRole:
        // A note runs across the grid: it widens no column it starts in.
        if (sheet_->isNoteRow(r))
            return QSize(0, 0);
        return {};
    default:
        return {};
    }
}

namespace {
QString columnLetters(int c)
{
    QString s;
    while (c > 0) {
        const int d = (c - 1) % 26;
        s.prepend(QChar('A' + d));
        c = (c - 1) / 26;
    }
    return s;
}
} // namespace

QVariant SheetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (!sheet_)
        return {};
    if (role == Qt::DisplayRole) {
        if (o == Qt::Vertical)
            return QString::number(section + 1);
        if (sheet_->colTextSet(section + 1))
            return sheet_->colText(section + 1);
        return columnLetters(section + 1);
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(int(Qt::AlignCenter));
    if (o == Qt::Horizontal && headingFont) {
        if (role == Qt::FontRole)
            return toQFont(*headingFont, sheet_->zoom());
        if (role == Qt::ForegroundRole)
            return QColor::fromRgb(headingFont->colour);
    }
    return {};
}

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable && sheet_ && !sheet_->colLocked(index.column() + 1))
        f |= Qt::ItemIsEditable;
    return f;
}

bool SheetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!sheet_ || !index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int r = index.row() + 1, c = index.column() + 1;
    const QString text = value.toString();
    if (acceptEdit && !acceptEdit(r, c, text))
        return false;
    if (!storeEditedText(*sheet_, r, c, text))
        return false;
    emit dataChanged(index, index);
    emit cellEdited(r, c);
    return true;
}

// ---- delegate: the base painting plus cell borders

namespace {
class SheetDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    Sheet* sheet = nullptr;
    const SheetView* view = nullptr;
    mutable QPointer<QWidget> lastEditor;
    // The editors made and not yet destroyed. A close or commit queued for an editor that has
    // gone since (the delegate queues both for Enter) finds it missing here and does nothing,
    // rather than reach a widget that is no more.
    mutable QSet<const QWidget*> live;

    bool isLive(const QWidget* editor) const { return editor && live.contains(editor); }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (w) {
            live.insert(w);
            connect(w, &QObject::destroyed, this, [this, w] { live.remove(w); });
        }
        // Set before the cell's text or the key that opened the edit reaches it; a longer text
        // the cell holds already (read from a file written elsewhere) is not cut by opening it.
        if (auto* le = qobject_cast<QLineEdit*>(w); le && view)
            if (const int n = view->colMaxLength(index.column() + 1); n > 0)
                le->setMaxLength(std::max(n, int(index.data(Qt::EditRole).toString().size())));
        lastEditor = w;
        return w;
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(p, option, index);
        if (!sheet)
            return;
        const CellStyle& s = sheet->style(index.row() + 1, index.column() + 1);
        if (!s.borderEdges)
            return;
        p->save();
        const bool twin = s.borderStyle == BorderLine::Double;
        QPen pen(QColor::fromRgb(s.borderColour));
        pen.setWidth(twin ? 1 : s.borderStyle);
        pen.setCapStyle(Qt::SquareCap);
        p->setPen(pen);
        const QRect r = option.rect.adjusted(0, 0, -1, -1);
        // A double line is two thin ones, the second two pixels inside the cell.
        auto edge = [&](quint8 e, QPoint a, QPoint b, QPoint inward) {
            if (!(s.borderEdges & e))
                return;
            p->drawLine(a, b);
            if (twin)
                p->drawLine(a + inward * 2, b + inward * 2);
        };
        edge(Edge::Left, r.topLeft(), r.bottomLeft(), {1, 0});
        edge(Edge::Right, r.topRight(), r.bottomRight(), {-1, 0});
        edge(Edge::Top, r.topLeft(), r.topRight(), {0, 1});
        edge(Edge::Bottom, r.bottomLeft(), r.bottomRight(), {0, -1});
        p->restore();
    }
};

// Reports clicks on a heading as (0, col) or (row, 0) whether or not headings select.
class HeadingClicks : public QObject {
public:
    HeadingClicks(QHeaderView* h, std::function<void(int, bool)> fire)
        : QObject(h), header_(h), fire_(std::move(fire)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
            const auto* me = static_cast<QMouseEvent*>(e);
            const int ix = header_->logicalIndexAt(me->position().toPoint());
            if (ix >= 0)
                fire_(ix + 1, e->type() == QEvent::MouseButtonDblClick);
        }
        return false;
    }
private:
    QHeaderView* header_;
    std::function<void(int, bool)> fire_;
};
} // namespace

// ---- view

SheetView::SheetView(QWidget* parent) : QTableView(parent)
{
    model_ = new SheetModel(&sheet_, this);
    auto* d = new SheetDelegate(this);
    d->sheet = &sheet_;
    d->view = this;
    delegate_ = d;
    setModel(model_);
    setItemDelegate(delegate_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);

    // An edit the user ended is told once its editor is closed (closeEditor): the window's
    // end-of-edit work (a question, a deletion, a rebuild of the sheet) then meets no editor
    // still on its way out. A cell stored by code is told at once.
    connect(model_, &SheetModel::cellEdited, this, [this](int row, int col) {
        if (committing_)
            pendingEdit_ = {row, col};
        else
            emit cellEdited(row, col);
    });
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { emit cellClicked(i.row() + 1, i.column() + 1); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit cellDoubleClicked(i.row() + 1, i.column() + 1); });
    horizontalHeader()->viewport()->installEventFilter(new HeadingClicks(horizontalHeader(), [this](int c, bool dbl) {
        dbl ? emit cellDoubleClicked(0, c) : emit cellClicked(0, c);
    }));
    verticalHeader()->viewport()->installEventFilter(new HeadingClicks(verticalHeader(), [this](int r, bool dbl) {
        dbl ? emit cellDoubleClicked(r, 0) : emit cellClicked(r, 0);
    }));
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { pushSelection(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { pushSelection(); });
    // A width dragged by the user is kept in the sheet, so layouts store what is shown.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int ix, int, int px) {
        if (px > 0 && !sheet_.colHidden(ix + 1))
            sheet_.setColWidth(ix + 1, pixelsToWidth(px));
        if (frozen_)
            frozen_->horizontalHeader()->resizeSection(ix, px);
    });
    refresh();
}

SheetView::~SheetView()
{
    // The sheet is a member and goes before the widgets that read it: cut them off first.
    delete frozen_;
    frozen_ = nullptr;
    static_cast<SheetDelegate*>(delegate_)->sheet = nullptr;
    static_cast<SheetDelegate*>(delegate_)->view = nullptr;
    unwatchEditor();
    const QSignalBlocker b(selectionModel());
    model_->setSheet(nullptr);
}

void SheetView::setSheet(Sheet sheet)
{
    sheet_ = std::move(sheet);
    refresh();
}

void SheetView::setEditable(bool on)
{
    model_->editable = on;
    setEditTriggers(on ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed)
                       : QAbstractItemView::NoEditTriggers);
}

bool SheetView::isEditable() const
{
    return model_->editable;
}

void SheetView::setHeadingFont(const SheetFont& font)
{
    model_->headingFont = font;
    model_->refreshCells();
}

void SheetView::setHeadingSelection(bool on)
{
    headingSelection_ = on;
    horizontalHeader()->setSectionsClickable(on);
    verticalHeader()->setSectionsClickable(on);
}

QFont SheetView::zoomedDefaultFont() const
{
    return toQFont(sheet_.defaultFont(), sheet_.zoom());
}

int SheetView::widthForAllColumns() const
{
    const QHeaderView* rows = verticalHeader();
    const int rowHeadings = rows->isHidden() ? 0 : std::max(rows->width(), rows->sizeHint().width());
    return horizontalHeader()->length() + rowHeadings + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
}

int SheetView::widthToPixels(int width) const
{
    if (width <= 0)
        return 0;
    const QFontMetricsF fm(zoomedDefaultFont());
    return int(std::lround(Sheet::widthToChars(width) * fm.horizontalAdvance(QLatin1Char('0'))
                           + 5.0 * sheet_.zoom() / 100.0));
}

int SheetView::pixelsToWidth(int pixels) const
{
    const QFontMetricsF fm(zoomedDefaultFont());
    const double chars = (pixels - 5.0 * sheet_.zoom() / 100.0) / fm.horizontalAdvance(QLatin1Char('0'));
    return std::max(1, Sheet::charsToWidth(chars));
}

void SheetView::refresh()
{
    // Block the selection echo while the model resets, then restore the sheet's selection.
    // A reset would delete an open cell editor under the delegate that still closes it (a
    // window refreshes from its edit handler): while editing a sheet of the same shape,
    // only the cells are repainted.
    {
        const QSignalBlocker b(selectionModel());
        if (isEditing() && model_->rowCount() == sheet_.maxRow() && model_->columnCount() == sheet_.maxCol())
            model_->refreshCells();
        else
            model_->refresh();
    }
    setFont(zoomedDefaultFont());
    setShowGrid(sheet_.showGridLines());
    horizontalHeader()->setVisible(sheet_.showColHeading());
    verticalHeader()->setVisible(sheet_.showRowHeading());
    applySizes();
    const CellRange sel = sheet_.selection();
    const int r = sheet_.activeRow(), c = sheet_.activeCol();
    {
        const QSignalBlocker b(selectionModel());
        if (r >= 1 && r <= sheet_.maxRow() && c >= 1 && c <= sheet_.maxCol())
            selectionModel()->setCurrentIndex(model_->index(r - 1, c - 1), QItemSelectionModel::NoUpdate);
        if (sel.isValid() && sel.row1 <= sheet_.maxRow() && sel.col1 <= sheet_.maxCol()) {
            const QModelIndex tl = model_->index(sel.row1 - 1, sel.col1 - 1);
            const QModelIndex br = model_->index(std::min(sel.row2, sheet_.maxRow()) - 1,
                                                 std::min(sel.col2, sheet_.maxCol()) - 1);
            selectionModel()->select(QItemSelection(tl, br), QItemSelectionModel::ClearAndSelect);
        }
    }
    spanNotes();
    updateFrozen();
    viewport()->update();
}

void SheetView::spanNotes()
{
    if (spanned_)
        clearSpans();
    spanned_ = false;
    if (!sheet_.hasNoteRows())
        return;
    for (int r = 1; r <= sheet_.maxRow(); ++r) {
        if (!sheet_.isNoteRow(r))
            continue;
        // Each text over the empty cells up to the next text, or to the last column.
        for (int c = 1; c <= sheet_.maxCol();) {
            if (sheet_.textRC(r, c).isEmpty()) {
                ++c;
                continue;
            }
            int end = c + 1;
            while (end <= sheet_.maxCol() && sheet_.textRC(r, end).isEmpty())
                ++end;
            if (end - c > 1) {
                setSpan(r - 1, c - 1, 1, end - c);
                spanned_ = true;
            }
            c = end;
        }
    }
}

void SheetView::applySizes()
{
    const QFontMetrics fm(zoomedDefaultFont());
    const int defaultRow = fm.height() + std::max(2, 4 * sheet_.zoom() / 100);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(defaultRow);
    const double dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    for (int r = 1; r <= sheet_.maxRow(); ++r) {
        const int tw = sheet_.rowHeight(r);
        if (tw > 0)
            verticalHeader()->resizeSection(r - 1, int(std::lround(tw * dpi / 1440.0 * sheet_.zoom() / 100.0)));
    }
    const QSignalBlocker b(horizontalHeader());
    for (int c = 1; c <= sheet_.maxCol(); ++c) {
        setColumnHidden(c - 1, sheet_.colHidden(c));
        if (!sheet_.colHidden(c))
            horizontalHeader()->resizeSection(c - 1, widthToPixels(sheet_.colWidth(c)));
    }
    if (frozen_)
        frozenColumnsAsShown();
}

QWidget* SheetView::openEditor() const
{
    if (!isEditing())
        return nullptr;
    for (QLineEdit* ed : viewport()->findChildren<QLineEdit*>())
        if (ed->isVisible())
            return ed;
    return nullptr;
}

void SheetView::fitColumnWidths(int margin)
{
    applySizes();
    resizeColumnsToContents();
    const QFontMetrics heading(model_->headingFont ? toQFont(*model_->headingFont, sheet_.zoom())
                                                   : horizontalHeader()->font());
    for (int c = 1; c <= sheet_.maxCol(); ++c) {
        if (sheet_.colHidden(c))
            continue;
        const int px = std::max(columnWidth(c - 1), heading.horizontalAdvance(sheet_.colText(c)) + 16);
        sheet_.setColWidth(c, pixelsToWidth(px + margin));
    }
    applySizes();
}

bool SheetView::widenNarrowColumns(int margin)
{
    applySizes();
    bool changed = false;
    for (int c = 1; c <= sheet_.maxCol(); ++c) {
        if (sheet_.colHidden(c))
            continue;
        const int need = sizeHintForColumn(c - 1);
        if (need > columnWidth(c - 1)) {
            sheet_.setColWidth(c, pixelsToWidth(need + margin));
            changed = true;
        }
    }
    if (changed)
        applySizes();
    return changed;
}

void SheetView::pushSelection()
{
    const QModelIndex cur = currentIndex();
    if (cur.isValid())
        sheet_.setActiveCell(cur.row() + 1, cur.column() + 1);
    const QItemSelection sel = selectionModel()->selection();
    // The range that holds the current cell, else the first one.
    const QItemSelectionRange* pick = nullptr;
    for (const auto& rg : sel)
        if (cur.isValid() && rg.contains(cur)) {
            pick = &rg;
            break;
        }
    if (!pick && !sel.isEmpty())
        pick = &sel.first();
    if (pick)
        sheet_.setSelection(pick->top() + 1, pick->left() + 1, pick->bottom() + 1, pick->right() + 1);
    else if (cur.isValid())
        sheet_.setSelection(cur.row() + 1, cur.column() + 1, cur.row() + 1, cur.column() + 1);
    emit selChange();
}

std::vector<int> SheetView::selectedRows() const
{
    std::vector<bool> on(size_t(sheet_.maxRow()) + 1, false);
    for (const auto& rg : selectionModel()->selection())
        for (int r = rg.top(); r <= rg.bottom(); ++r)
            on[size_t(r) + 1] = true;
    std::vector<int> out;
    for (int r = 1; r <= sheet_.maxRow(); ++r)
        if (on[size_t(r)])
            out.push_back(r);
    return out;
}

void SheetView::setActiveCell(int row, int col, bool scroll)
{
    if (row < 1 || col < 1 || row > sheet_.maxRow() || col > sheet_.maxCol())
        return;
    const QModelIndex ix = model_->index(row - 1, col - 1);
    selectionModel()->setCurrentIndex(ix, QItemSelectionModel::ClearAndSelect);
    if (scroll)
        scrollTo(ix);
}

// ---- editing checks

// While a cell is edited: the window's command keys pass the editor by, and any command that
// reaches the window (a shortcut, a press on a menu bar) first ends the edit as leaving the
// cell does; a refused edit stops the command.
class EditGuard : public QObject {
public:
    explicit EditGuard(SheetView* view) : QObject(view), view_(view) {}

    bool eventFilter(QObject* o, QEvent* e) override
    {
        QWidget* editor = view_->watched_;
        switch (e->type()) {
        case QEvent::ShortcutOverride:
            if (o == editor && view_->isWindowCommandKey(static_cast<QKeyEvent*>(e))) {
                e->ignore();  // the editor does not take it, so the shortcut runs
                return true;
            }
            return false;
        case QEvent::FocusOut:
        case QEvent::FocusIn:
            if (o == editor)
                left_ = e->type() == QEvent::FocusOut;
            return false;
        case QEvent::Shortcut:
            break;
        case QEvent::Close:
            // The close box, Ctrl+F4 or a command closing the window that holds the grid: the
            // text typed is taken first, so the window's own close sees it (its "SAVE
            // Changes?"); a refused text keeps the window open with its cell.
            if (auto* w = qobject_cast<QWidget*>(o); w && w->isAncestorOf(view_) && view_->isEditing()
                                                     && !view_->endEdit()) {
                e->ignore();
                return true;
            }
            return false;
        case QEvent::MouseButtonPress:
            if (!qobject_cast<QMenuBar*>(o))
                return false;
            break;
        default:
            return false;
        }
        if (!editor || !view_->isEditing())
            return false;
        if (auto* w = qobject_cast<QWidget*>(o); w && (w == editor || editor->isAncestorOf(w)))
            return false;
        // A click that took the focus first has ended the edit already, as leaving the cell
        // does; still open, it was refused and told then: the click goes no further.
        if (left_ && e->type() == QEvent::MouseButtonPress)
            return true;
        return !view_->endEdit();
    }

    void watching() { left_ = false; }

private:
    SheetView* view_;
    bool left_ = false;  // the editor lost the focus since it last had it
};

void SheetView::watchEditor(QWidget* editor)
{
    watched_ = editor;
    if (!guard_)
        guard_ = new EditGuard(this);
    static_cast<EditGuard*>(guard_)->watching();
    qApp->installEventFilter(guard_);
}

void SheetView::unwatchEditor()
{
    if (guard_ && qApp)
        qApp->removeEventFilter(guard_);
    watched_ = nullptr;
}

namespace {
// Whether `key` is a shortcut of an enabled command in `actions` or in their menus.
bool hasShortcut(const QList<QAction*>& actions, const QKeySequence& key)
{
    for (const QAction* a : actions) {
        if (!a->isEnabled())
            continue;
        if (a->shortcuts().contains(key))
            return true;
        if (const QMenu* m = a->menu<QMenu*>(); m && hasShortcut(m->actions(), key))
            return true;
    }
    return false;
}
} // namespace

// A shortcut of the window that holds the grid: its own commands, those of its menu bar, up
// to the window (or the child window of the main window).
bool SheetView::isWindowCommandKey(const QKeyEvent* k) const
{
    const QKeySequence key(QKeyCombination(k->modifiers() & ~Qt::KeypadModifier, Qt::Key(k->key())));
    for (const QWidget* w = this; w; w = w->parentWidget()) {
        if (hasShortcut(w->actions(), key))
            return true;
        for (const QMenuBar* bar : w->findChildren<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
            if (hasShortcut(bar->actions(), key))
                return true;
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            break;
    }
    return false;
}

namespace {
QString editorText(QWidget* editor)
{
    const QMetaProperty p = editor->metaObject()->userProperty();
    return p.isValid() ? p.read(editor).toString() : QString();
}
void setEditorText(QWidget* editor, const QString& text)
{
    const QMetaProperty p = editor->metaObject()->userProperty();
    if (p.isValid() && p.read(editor).toString() != text)
        p.write(editor, text);
}
} // namespace

bool SheetView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool opens = index.isValid() && state() != EditingState && trigger != NoEditTriggers
                    && (trigger == AllEditTriggers || (editTriggers() & trigger))
                    && (model_->flags(index) & Qt::ItemIsEditable);
    if (opens && beginEdit_ && !beginEdit_(index.row() + 1, index.column() + 1))
        return false;
    auto* d = static_cast<SheetDelegate*>(delegate_);
    d->lastEditor = nullptr;
    const bool started = QTableView::edit(index, trigger, event);
    if (started && opens) {
        editIndex_ = index;
        editAncestors_.clear();
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            editAncestors_.emplace_back(w, &typeid(*w));
        if (d->lastEditor)
            watchEditor(d->lastEditor);
    }
    return started;
}

// A window being destroyed is no longer of its own class while its QWidget part hides it and
// takes its children down: the editor losing the focus then must run no check of that window
// or of one inside it (a member of a part already gone, or a box shown from a frame half
// gone), and signal nothing to them. The edit is dropped.
bool SheetView::ancestorGoing() const
{
    for (const auto& [w, type] : editAncestors_)
        if (w && typeid(*w) != *type)
            return true;
    return false;
}

void SheetView::commitData(QWidget* editor)
{
    // A message shown by the check takes the focus from the editor, which asks to commit
    // again: the answer is the one being worked out.
    if (checking_ || ancestorGoing() || !static_cast<SheetDelegate*>(delegate_)->isLive(editor))
        return;
    if (!endEdit_ || !editIndex_.isValid()) {
        storeFrom(editor);
        return;
    }
    QString text = editorText(editor);
    checking_ = true;
    const EditCheck verdict = endEdit_(editIndex_.row() + 1, editIndex_.column() + 1, text);
    checking_ = false;
    if (verdict == EditCheck::Refuse) {
        refused_ = editor;
        return;
    }
    refused_ = nullptr;
    if (verdict == EditCheck::Restore) {
        restored_ = editor;  // nothing stored; the editor closes
        return;
    }
    setEditorText(editor, text);
    storeFrom(editor);
}

void SheetView::storeFrom(QWidget* editor)
{
    committing_ = editIndex_.isValid();
    QTableView::commitData(editor);
    committing_ = false;
}

void SheetView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (checking_ || !static_cast<SheetDelegate*>(delegate_)->isLive(editor))
        return;
    if (ancestorGoing()) {
        dropEditor(editor);
        return;
    }
    if (refused_ == editor && hint != QAbstractItemDelegate::RevertModelCache) {
        // The edit stays open on its own cell, with the text typed, and keeps the focus.
        refused_ = nullptr;
        const QPersistentModelIndex at = editIndex_;
        QPointer<QWidget> ed = editor;
        QTimer::singleShot(0, this, [this, at, ed] {
            if (!ed)
                return;
            if (at.isValid() && currentIndex() != at) {
                const QSignalBlocker b(this);
                selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
            }
            if (isActiveWindow())
                ed->setFocus();
        });
        return;
    }
    refused_ = nullptr;
    // An edit the check abandoned keeps the keyboard on its own cell: the Tab or Enter that
    // ended it does not move on, so what is typed again goes where it was refused.
    if (std::exchange(restored_, nullptr) == editor)
        hint = QAbstractItemDelegate::NoHint;
    const int editedRow = editIndex_.isValid() ? editIndex_.row() : -1;
    const int editedCol = editIndex_.column();
    editIndex_ = QPersistentModelIndex();
    editAncestors_.clear();
    unwatchEditor();
    // The editor goes first, and only then is the edit told: what the window does at the end
    // of an edit (a question, which takes the focus; files deleted; the sheet rebuilt, which
    // resets the view) can no longer reach an editor that is half closed, nor have it closed
    // a second time. The move the key asked for follows, from where the window left the cell.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    const QPointer<SheetView> alive(this);
    if (const auto told = std::exchange(pendingEdit_, std::nullopt)) {
        emit cellEdited(told->first, told->second);
        if (!alive)
            return;
    }
    // In a grid whose Tab goes on to the window's other controls, the Tab that ends an edit
    // goes there too (not to the next cell), the cell staying the current one.
    int leave = 0;
    if (!tabKeyNavigation()
        && (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)) {
        leave = hint == QAbstractItemDelegate::EditNextItem ? 1 : -1;
        hint = QAbstractItemDelegate::NoHint;
    }
    // Tab (Shift+Tab) goes on to the next (previous) cell, and opens its editor only where the
    // cell takes typing, asked as quietly as the highlight moving: a cell that takes none (a
    // balance, a row's item number, the next row's first cell) is only highlighted, nothing
    // told. From the last cell (the first) the edit ends there: no wrap round to the other end.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem) {
        const QModelIndex to =
            moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier);
        hint = QAbstractItemDelegate::NoHint;
        if (to.isValid() && to != currentIndex()) {
            selectionModel()->setCurrentIndex(to, QItemSelectionModel::ClearAndSelect);
            edit(to, AllEditTriggers, nullptr);
        }
    }
    QTableView::closeEditor(nullptr, hint);
    // Enter commits with SubmitModelCache: the next row of the same column becomes current,
    // so that prices typed one after another go down the column (unless the window moved it).
    const QModelIndex cur = currentIndex();
    if (hint == QAbstractItemDelegate::SubmitModelCache && enterMovesDown_ && editedRow >= 0
        && cur.row() == editedRow && cur.column() == editedCol && editedRow + 1 < model_->rowCount())
        setActiveCell(editedRow + 2, editedCol + 1);
    if (leave && hasFocus())
        focusNextPrevChild(leave > 0);
    if (editedRow >= 0)
        emit editClosed(editedRow + 1, editedCol + 1);
}

void SheetView::dropEditor(QWidget* editor)
{
    refused_ = restored_ = nullptr;
    pendingEdit_.reset();
    editIndex_ = QPersistentModelIndex();
    editAncestors_.clear();
    unwatchEditor();
    const QSignalBlocker quiet(this);
    QTableView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void SheetView::dropEdits(QWidget* within)
{
    if (!within)
        return;
    QList<SheetView*> grids = within->findChildren<SheetView*>();
    if (auto* self = qobject_cast<SheetView*>(within))
        grids.prepend(self);
    for (SheetView* g : grids) {
        QWidget* editor = g->watched_ ? g->watched_.data() : g->openEditor();
        if (g->isEditing() && editor)
            g->dropEditor(editor);
    }
}

bool SheetView::endEdit()
{
    QWidget* editor = openEditor();
    if (!editor)
        return true;
    restored_ = nullptr;
    commitData(editor);
    const bool restored = std::exchange(restored_, nullptr) == editor;
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return !isEditing() && !restored;
}

void SheetView::focusInEvent(QFocusEvent* e)
{
    QTableView::focusInEvent(e);
    if (checking_)
        return;
    if (QWidget* editor = openEditor(); editor && editor->isEnabled())
        editor->setFocus(e->reason());
}

void SheetView::keyPressEvent(QKeyEvent* e)
{
    const bool bare = !(e->modifiers() & ~Qt::KeypadModifier);
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && state() == EditingState) {
        // The editor's Enter, passed on by it: it ends the edit and does nothing else (the
        // window's default button is not pressed by it).
        e->accept();
        return;
    }
    if (bare && state() != EditingState && currentIndex().isValid() && model_->editable) {
        if (enter && enterMovesDown_) {
            // The same move as the Enter that ends an edit: a price skipped with Enter leaves
            // its cell blank, and the next price goes to the next code.
            const QModelIndex cur = currentIndex();
            if (cur.row() + 1 < model_->rowCount())
                setActiveCell(cur.row() + 2, cur.column() + 1);
            e->accept();
            return;
        }
        if (e->key() == Qt::Key_F2 && (editTriggers() & EditKeyPressed)) {
            auto* d = static_cast<SheetDelegate*>(delegate_);
            d->lastEditor = nullptr;
            if (edit(currentIndex(), EditKeyPressed, e)) {
                // In place: the text stays, the caret goes to its end.
                if (auto* le = qobject_cast<QLineEdit*>(d->lastEditor.data())) {
                    le->deselect();
                    le->end(false);
                }
            } else if (typingRefused_) {
                typingRefused_(currentIndex().row() + 1, currentIndex().column() + 1);
            }
            e->accept();
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

bool SheetView::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F2 && !(k->modifiers() & ~Qt::KeypadModifier) && model_->editable
            && (editTriggers() & EditKeyPressed) && state() != EditingState && currentIndex().isValid()) {
            e->accept();
            return true;
        }
    }
    return QTableView::event(e);
}

// The view searches for a typed key that opened no editor.
void SheetView::keyboardSearch(const QString& search)
{
    if (typingRefused_ && currentIndex().isValid() && state() != EditingState) {
        typingRefused_(currentIndex().row() + 1, currentIndex().column() + 1);
        return;
    }
    QTableView::keyboardSearch(search);
}

QModelIndex SheetView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex from = currentIndex();
    const QModelIndex to = QTableView::moveCursor(action, modifiers);
    if ((action == MoveNext || action == MovePrevious) && from.isValid() && to.isValid()) {
        const bool forward = to.row() > from.row() || (to.row() == from.row() && to.column() > from.column());
        if (to == from || forward != (action == MoveNext))
            return from;
    }
    return to;
}

bool SheetView::focusNextPrevChild(bool next)
{
    // At the last (first) cell Tab (Shift+Tab) stays, as Enter stays on the last row.
    if (tabKeyNavigation() && state() != EditingState && currentIndex().isValid()
        && moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier) == currentIndex())
        return true;
    return QTableView::focusNextPrevChild(next);
}

void SheetView::setColMaxLength(int col, int chars)
{
    if (col < 1)
        return;
    if (size_t(col) >= maxLength_.size())
        maxLength_.resize(size_t(col) + 1, 0);
    maxLength_[size_t(col)] = std::max(0, chars);
}

void SheetView::setColMaxLengths(std::initializer_list<std::pair<int, int>> colChars)
{
    for (const auto& [col, chars] : colChars)
        setColMaxLength(col, chars);
}

int SheetView::colMaxLength(int col) const
{
    return col >= 1 && size_t(col) < maxLength_.size() ? maxLength_[size_t(col)] : 0;
}

void SheetView::setCornerText(const QString& text)
{
    cornerText_ = text;
    // The row-number column is at least as wide as the heading over it.
    const QFontMetrics fm(verticalHeader()->font());
    verticalHeader()->setMinimumWidth(text.isEmpty() ? 0 : fm.horizontalAdvance(text) + 12);
    if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        corner->removeEventFilter(this);
        corner->installEventFilter(this);
        corner->update();
    }
}

bool SheetView::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Paint && !cornerText_.isEmpty() && o->parent() == this
        && qobject_cast<QAbstractButton*>(o)) {
        auto* corner = static_cast<QAbstractButton*>(o);
        QStyleOptionHeader opt;
        opt.initFrom(corner);
        opt.rect = corner->rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.text = cornerText_;
        opt.textAlignment = Qt::AlignCenter;
        QPainter p(corner);
        corner->style()->drawControl(QStyle::CE_Header, &opt, &p, corner);
        return true;
    }
    return QTableView::eventFilter(o, e);
}

// Frozen rows: a second view over the same model, laid over the top rows and the column
// headings, scrolling sideways with the main view.
void SheetView::updateFrozen()
{
    const int n = std::min(sheet_.frozenRows(), sheet_.maxRow());
    if (n <= 0) {
        if (frozen_)
            frozen_->hide();
        return;
    }
    if (!frozen_) {
        frozen_ = new QTableView(this);
        frozen_->setModel(model_);
        frozen_->setItemDelegate(delegate_);
        // The frozen rows edit nothing: the editors the delegate makes are the main view's, and
        // their commits and closes go to it alone (the frozen view warned of each as not its own).
        disconnect(delegate_, &QAbstractItemDelegate::commitData, frozen_, nullptr);
        disconnect(delegate_, &QAbstractItemDelegate::closeEditor, frozen_, nullptr);
        frozen_->setSelectionModel(selectionModel());
        frozen_->setFocusPolicy(Qt::NoFocus);
        frozen_->setAutoScroll(false);
        // Its rows never scroll: the current cell may lie below them.
        connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_,
                [f = frozen_](int v) { if (v != 0) f->verticalScrollBar()->setValue(0); });
        frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        frozen_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setFrameShape(QFrame::NoFrame);
        frozen_->setStyleSheet(QStringLiteral("QTableView { border-bottom: 1px solid gray; }"));
        frozen_->horizontalHeader()->setHighlightSections(false);
        frozen_->verticalHeader()->setHighlightSections(false);
        connect(horizontalScrollBar(), &QAbstractSlider::valueChanged,
                frozen_->horizontalScrollBar(), &QAbstractSlider::setValue);
        connect(frozen_, &QAbstractItemView::clicked, this,
                [this](const QModelIndex& i) { emit cellClicked(i.row() + 1, i.column() + 1); });
        connect(frozen_, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex& i) { emit cellDoubleClicked(i.row() + 1, i.column() + 1); });
        frozen_->horizontalHeader()->viewport()->installEventFilter(new HeadingClicks(
            frozen_->horizontalHeader(), [this](int c, bool dbl) {
                dbl ? emit cellDoubleClicked(0, c) : emit cellClicked(0, c);
            }));
    }
    frozen_->setFont(font());
    frozen_->setShowGrid(showGrid());
    // isHidden, not isVisible: the grid may not be on screen yet when it is set up.
    frozen_->horizontalHeader()->setVisible(!horizontalHeader()->isHidden());
    frozen_->verticalHeader()->setVisible(!verticalHeader()->isHidden());
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    frozen_->horizontalHeader()->setSectionsClickable(headingSelection_);
    frozenColumnsAsShown();
    frozen_->show();
    placeFrozen();
}

// The frozen rows stand over the same columns as the rows under them.
void SheetView::frozenColumnsAsShown()
{
    for (int c = 0; c < sheet_.maxCol(); ++c) {
        frozen_->setColumnHidden(c, isColumnHidden(c));
        frozen_->horizontalHeader()->resizeSection(c, columnWidth(c));
    }
}

void SheetView::placeFrozen()
{
    const int n = std::min(sheet_.frozenRows(), sheet_.maxRow());
    if (!frozen_ || n <= 0 || frozen_->isHidden())
        return;
    int h = !horizontalHeader()->isHidden() ? horizontalHeader()->height() : 0;
    for (int r = 0; r < n; ++r) {
        frozen_->verticalHeader()->resizeSection(r, rowHeight(r));
        h += rowHeight(r);
    }
    const int vw = !verticalHeader()->isHidden() ? verticalHeader()->width() : 0;
    frozen_->verticalHeader()->setFixedWidth(vw);
    if (!horizontalHeader()->isHidden())
        frozen_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    const int fw = frameWidth();
    frozen_->setGeometry(fw, fw, viewport()->width() + vw, h);
    frozen_->verticalScrollBar()->setValue(0);
    frozen_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    frozen_->raise();
}

void SheetView::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    placeFrozen();
}

void SheetView::updateGeometries()
{
    QTableView::updateGeometries();
    placeFrozen();
}

void SheetView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (frozen_ && frozen_->isVisible())
        frozen_->viewport()->update();
}

} // namespace vemo
