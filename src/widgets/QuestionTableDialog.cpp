/*
 * Puts a table of rows on the screen, with some cells as boxes to type in and some worked out anew
 * as the user types. The constructor builds every widget and fixes the sizes, and showing the
 * window puts the keyboard in a box. OK gathers the typed texts into a copy of the rows, has the
 * table's check judge them, and either stays open with the reason shown or stores them in table_
 * and closes. Cancelling leaves table_ as it was. Box positions count columns from the first
 * answer column, live labels from the table's first.
 */
#include "widgets/QuestionTableDialog.h"
#include "widgets/CenterFormWidget.h"
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace vemo {

namespace {

// Wider than the 4 pixels cellLabel and the boxes hold back, so a column that was not narrowed
// shows its widest text whole.
constexpr int CellPadding = 16;

// The widths of the columns: each as wide as its heading and its texts, an answer column as
// wide as a large amount; the shown columns narrowed, widest first, until all fit `room`.
std::vector<int> columnWidths(const QuestionTable& t, const QFontMetrics& fm, const QFontMetrics& headings, int room)
{
    const int columns = int(t.headings.size());
    std::vector<int> w(size_t(columns), 0);
    for (int c = 0; c < columns; ++c) {
        int widest = headings.horizontalAdvance(t.headings[c]);
        for (const QuestionTable::Row& r : t.rows)
            widest = std::max(widest, fm.horizontalAdvance(r.cells.value(c)));
        if (c >= t.shown)
            widest = std::max(widest, fm.horizontalAdvance(QStringLiteral("000,000,000.00")));
        w[size_t(c)] = widest + CellPadding;
    }
    // Each pass takes the whole excess from the widest shown column, but never below this floor.
    // With room 300, floor 80, shown columns 400 and 200 and an answer column 100: the excess of
    // 400 brings the first to 80, then the remaining 80 brings the second to 120, and the sum is
    // 300.
    const int least = fm.horizontalAdvance(QStringLiteral("MMMMMMMM"));
    for (;;) {
        int sum = 0;
        for (const int x : w)
            sum += x;
        if (sum <= room)
            break;
        // Answer columns lie outside the search and keep their width. With no shown column, or all
        // of them at the floor, the loop ends although the sum is still over the room.
        const auto widest = std::max_element(w.begin(), w.begin() + std::min(t.shown, columns));
        if (widest == w.begin() + std::min(t.shown, columns) || *widest <= least)
            break;
        *widest = std::max(least, *widest - (sum - room));
    }
    return w;
}

QLabel* cellLabel(const QString& text, int width, QWidget* parent)
{
    auto* l = new QLabel(parent);
    const QFontMetrics fm(l->font());
    const QString shown = fm.horizontalAdvance(text) <= width - 4 ? text : fm.elidedText(text, Qt::ElideRight, width - 4);
    l->setText(shown);
    if (shown != text)
        l->setToolTip(text);
    l->setFixedWidth(width);
    // A text holding something like markup is shown as it was written.
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

QuestionTableDialog::QuestionTableDialog(QuestionTable& table, const QString& title, Prompter& prompter,
                                         QWidget* parent)
    : QDialog(parent), table_(table), prompter_(prompter)
{
    setWindowTitle(title);
    const QRect screen = availableArea(parent);
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int columns = int(table.headings.size());
    QFont bold = font();
    bold.setBold(true);
    const std::vector<int> widths = columnWidths(table, fontMetrics(), QFontMetrics(bold), screen.width() - 80 - scrollBar);

    auto* lead = new QLabel(table.text, this);
    lead->setTextFormat(Qt::PlainText);
    lead->setWordWrap(true);

    // The headings stay in view above the rows that scroll.
    auto* head = new QWidget(this);
    auto* headGrid = new QGridLayout(head);
    // The rows lose this much on the right to their scroll bar, which is always on; without the
    // same margin the headings would not stand over their columns.
    headGrid->setContentsMargins(0, 0, scrollBar, 0);
    headGrid->setHorizontalSpacing(0);
    for (int c = 0; c < columns; ++c) {
        auto* h = new QLabel(table.headings[c], head);
        h->setWordWrap(true);
        h->setFixedWidth(widths[size_t(c)]);
        h->setFont(bold);
        headGrid->addWidget(h, 0, c, Qt::AlignBottom);
    }
    // The empty column after the last takes up spare width, here and in the rows' grid, so both
    // keep the same column positions.
    headGrid->setColumnStretch(columns, 1);

    auto* body = new QWidget;
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(2);
    boxes_.resize(size_t(table.rows.size()));
    live_.resize(size_t(table.rows.size()));
    // The last liveColumns columns are worked out, not typed, and only where the table has a live
    // function. With 6 columns, 3 shown and 1 live, columns 3 and 4 may hold boxes and column 5 is
    // live.
    const int firstLive = table.live ? columns - table.liveColumns : columns;
    for (int r = 0; r < table.rows.size(); ++r) {
        const QuestionTable::Row& row = table.rows[r];
        // One place for each column after the shown ones; it stays null where the cell is a label,
        // so readers of boxes_ must test for null.
        boxes_[size_t(r)].assign(size_t(std::max(columns - table.shown, 0)), nullptr);
        for (int c = 0; c < columns; ++c) {
            const QString text = row.cells.value(c);
            const int a = c - table.shown;
            if (a >= 0 && c < firstLive && row.answers.value(a)) {
                auto* box = new QLineEdit(text, body);
                box->setFixedWidth(widths[size_t(c)] - 4);
                box->setAccessibleName(QStringLiteral("%1, %2").arg(row.cells.value(0), table.headings[c]));
                grid->addWidget(box, r, c);
                boxes_[size_t(r)][size_t(a)] = box;
                // Connected after the box has its text, so filling it triggers nothing: a live
                // cell shows the text its row came with until the first edit in that row.
                if (table.live)
                    connect(box, &QLineEdit::textChanged, this, [this, r] { updateLive(r); });
            } else {
                QLabel* label = cellLabel(text, widths[size_t(c)], body);
                grid->addWidget(label, r, c);
                if (c >= firstLive) {
                    label->setIndent(fontMetrics().horizontalAdvance(QLatin1Char(' ')));  // apart from the box
                    live_[size_t(r)].push_back({c, label});
                }
            }
        }
    }
    grid->setColumnStretch(columns, 1);
    grid->setRowStretch(int(table.rows.size()), 1);

    scroll_ = new QScrollArea(this);
    // The scroll area takes ownership of body, which was made without a parent.
    scroll_->setWidget(body);
    scroll_->setWidgetResizable(true);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    reason_ = new QLabel(this);
    reason_->setTextFormat(Qt::PlainText);
    reason_->setWordWrap(true);
    reason_->setStyleSheet(QStringLiteral("color: #a00000;"));
    reason_->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    // Both slots are virtual, so the buttons reach this class's accept and reject, with the check
    // and the question before closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lead);
    layout->addWidget(head);
    layout->addWidget(scroll_, 1);
    layout->addWidget(reason_);
    layout->addWidget(buttons);

    // As wide as the columns and as tall as the rows, within the screen.
    int width = scrollBar + 2 * scroll_->frameWidth();
    for (const int w : widths)
        width += w;
    const QMargins m = layout->contentsMargins();
    width = std::min(width + m.left() + m.right(), screen.width() - 40);
    // The width must be fixed before heightForWidth is asked below, or the wrapped text's height
    // would be measured for another width.
    lead->setFixedWidth(width - m.left() - m.right());
    const int rowsHeight = body->sizeHint().height() + 2 * scroll_->frameWidth();
    const int others = lead->heightForWidth(lead->width()) + head->sizeHint().height()
        + buttons->sizeHint().height() + 4 * layout->spacing() + m.top() + m.bottom()
        + 3 * fontMetrics().lineSpacing();  // room for a refusal's reason
    const int most = screen.height() - 80;  // the frame and title bar
    // The rows get their full height or what the other parts leave, but at least four lines. With
    // most 720, others 220 and rows 900, the minimum is 500 and the window opens 720 high.
    scroll_->setMinimumHeight(std::min(rowsHeight, std::max(most - others, 4 * fontMetrics().lineSpacing())));
    resize(width, std::min(others + rowsHeight, most));
    setMaximumHeight(std::max(most, minimumSizeHint().height()));
}

void QuestionTableDialog::updateLive(int row)
{
    if (!table_.live || row < 0 || size_t(row) >= live_.size() || live_[size_t(row)].empty())
        return;
    const QStringList cells = typedRows().value(row).cells;
    for (const auto& [column, label] : live_[size_t(row)]) {
        const QString text = table_.live(cells, row, column);
        const QFontMetrics fm(label->font());
        const int room = label->width() - 4;
        // Shortened as in cellLabel, but the label is used again for each new text, so a tooltip
        // left from a longer one has to be cleared.
        const QString shown = fm.horizontalAdvance(text) <= room ? text : fm.elidedText(text, Qt::ElideRight, room);
        label->setText(shown);
        label->setToolTip(shown != text ? text : QString());
    }
}

QLabel* QuestionTableDialog::liveLabel(int row, int column) const
{
    if (row < 0 || size_t(row) >= live_.size())
        return nullptr;
    for (const auto& [c, label] : live_[size_t(row)])
        if (c == column)
            return label;
    return nullptr;
}

void QuestionTableDialog::markCells(const QList<std::pair<int, int>>& cells)
{
    // The earlier marks go first, so an empty list simply clears them; a pair that names no box is
    // passed over.
    for (QLineEdit* box : std::as_const(marked_))
        if (box)
            box->setStyleSheet(QString());
    marked_.clear();
    for (const auto& [row, column] : cells)
        if (QLineEdit* box = answerBox(row, column)) {
            box->setStyleSheet(QStringLiteral("QLineEdit { background: #fff1b8; }"));
            marked_.append(box);
        }
}

QLineEdit* QuestionTableDialog::answerBox(int row, int column) const
{
    if (row < 0 || size_t(row) >= boxes_.size() || column < 0 || size_t(column) >= boxes_[size_t(row)].size())
        return nullptr;
    return boxes_[size_t(row)][size_t(column)];
}

void QuestionTableDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A show event from the window system, as when a minimised window is restored, leaves the
    // keyboard where the user had it.
    if (e->spontaneous())
        return;
    // The keyboard in the answer box asked for, else in the first, where typing goes.
    if (table_.start)
        if (QLineEdit* box = answerBox(table_.start->first, table_.start->second)) {
            keyboardTo(box);
            return;
        }
    for (const auto& row : boxes_)
        for (QLineEdit* box : row)
            if (box) {
                keyboardTo(box);
                return;
            }
}

void QuestionTableDialog::keyboardTo(QLineEdit* box)
{
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    scroll_->ensureWidgetVisible(box);
}

QList<QuestionTable::Row> QuestionTableDialog::typedRows() const
{
    // Starts from the stored rows, so cells without a box keep their stored text; what a live
    // label shows is not copied back.
    QList<QuestionTable::Row> rows = table_.rows;
    for (int r = 0; r < rows.size(); ++r)
        for (size_t a = 0; a < boxes_[size_t(r)].size(); ++a)
            if (QLineEdit* box = boxes_[size_t(r)][a]) {
                QStringList& cells = rows[r].cells;
                // A row may have fewer cells than headings. With 3 shown columns and the second
                // answer (a = 1), a row of 3 cells is padded to 5 before index 4 is written.
                while (cells.size() <= table_.shown + qsizetype(a))
                    cells.append(QString());
                cells[table_.shown + qsizetype(a)] = box->text();
            }
    return rows;
}

bool QuestionTableDialog::anyTyped() const
{
    for (int r = 0; r < table_.rows.size(); ++r)
        for (size_t a = 0; a < boxes_[size_t(r)].size(); ++a)
            if (const QLineEdit* box = boxes_[size_t(r)][a];
                box && box->text() != table_.rows[r].cells.value(table_.shown + qsizetype(a)))
                return true;
    return false;
}

void QuestionTableDialog::accept()
{
    QuestionTable typed = table_;
    typed.rows = typedRows();
    if (typed.check) {
        const auto refused = typed.check(typed);
        const auto cellsOf = [](const QList<QuestionTable::Row>& rows) {
            QList<QStringList> cells;
            for (const QuestionTable::Row& r : rows)
                cells << r.cells;
            return cells;
        };
        // A notice stops OK once: pressed again with the same cells, it lets the answers through.
        // Any changed cell brings the notice back.
        const bool seen = refused && refused->notice && noticed_ && cellsOf(*noticed_) == cellsOf(typed.rows);
        markCells(refused && !seen ? refused->marked : QList<std::pair<int, int>>{});
        if (refused && !seen) {
            reason_->setText(refused->reason);
            reason_->setStyleSheet(refused->notice ? QStringLiteral("color: #00008b;") : QStringLiteral("color: #a00000;"));
            reason_->show();
            if (!refused->notice)
                QApplication::beep();
            // A real refusal also forgets the notice shown before, so that one must be seen again.
            noticed_.reset();
            if (refused->notice)
                noticed_ = typed.rows;
            // Done before the keyboard moves, because the rows may shrink here and the box has to
            // be scrolled into view at the final size.
            fitReason();
            if (QLineEdit* box = answerBox(refused->row, refused->column))
                keyboardTo(box);
            return;
        }
    }
    table_.rows = typed.rows;
    QDialog::accept();
}

void QuestionTableDialog::fitReason()
{
    QLayout* l = layout();
    if (!l)
        return;
    // The reason has just been shown or changed, so the layout is worked out again before its
    // height is asked.
    l->activate();
    int need = l->totalHeightForWidth(width());
    // Within the screen the rows give way first, down to a few of them.
    if (need > maximumHeight()) {
        const int least = 4 * fontMetrics().lineSpacing();
        // With 760 needed, a maximum of 720 and a scroll minimum of 500, the minimum drops to 460.
        scroll_->setMinimumHeight(std::max(least, scroll_->minimumHeight() - (need - maximumHeight())));
        l->activate();
        need = l->totalHeightForWidth(width());
    }
    // The window only grows here; a shorter reason later does not shrink it.
    if (need > height())
        resize(width(), std::min(need, maximumHeight()));
}

// A reflex Escape, or the close box, never throws away answers typed without asking.
void QuestionTableDialog::reject()
{
    // With typedBefore set the question comes even if no box has changed; otherwise an untouched
    // table closes at once.
    if ((table_.typedBefore || anyTyped())
        && !prompter_.askToDiscard(QStringLiteral("The answers typed have not been kept.\nClose the window and lose them?"),
                                   windowTitle()))
        return;
    QDialog::reject();
}

} // namespace vemo
