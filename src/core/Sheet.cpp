#include "core/Sheet.h"
#include "core/Format.h"
#include "core/HeapReuse.h"
#include <algorithm>
#include <cmath>
#include <numeric>

namespace vemo {

size_t qHash(const CellStyle& s, size_t seed)
{
    QtPrivate::QHashCombine hash;
    seed = hash(seed, int(s.hAlign));
    seed = hash(seed, int(s.vAlign));
    seed = hash(seed, s.wrap);
    seed = hash(seed, s.fillPattern);
    seed = hash(seed, s.fillColour);
    seed = hash(seed, s.borderEdges);
    seed = hash(seed, s.borderStyle);
    seed = hash(seed, s.borderColour);
    if (s.font) {
        seed = hash(seed, s.font->name);
        seed = hash(seed, s.font->size);
        seed = hash(seed, (int(s.font->bold) << 3) | (int(s.font->italic) << 2)
                              | (int(s.font->underline) << 1) | int(s.font->strikeout));
        seed = hash(seed, s.font->colour);
    }
    return seed;
}

namespace {
const Sheet::Cell& emptyCell()
{
    static const Sheet::Cell e;
    return e;
}
} // namespace

Sheet::Sheet()
{
    KeepLargeBlocksInHeap();  // a large grid is freed and built again on every refresh
    styles_.push_back(CellStyle{});
    styleIx_.insert(CellStyle{}, 0);
}

Sheet::Sheet(int rows, int cols) : Sheet()
{
    setMaxRow(rows);
    setMaxCol(cols);
}

void Sheet::setMaxRow(int n)
{
    rows_.resize(size_t(std::max(0, n)));
}

void Sheet::setMaxCol(int n)
{
    cols_ = std::max(0, n);
    for (auto& row : rows_)
        if (int(row.cells.size()) > cols_)
            row.cells.resize(size_t(cols_));
    if (int(colData_.size()) > cols_)
        colData_.resize(size_t(cols_));
}

void Sheet::clear()
{
    *this = Sheet();
}

void Sheet::clearContents()
{
    rows_.clear();
    selection_ = {};
    activeRow_ = activeCol_ = 1;
}

Sheet::Cell& Sheet::cellRef(int r, int c)
{
    if (r > maxRow())
        setMaxRow(r);
    if (c > cols_)
        cols_ = c;
    auto& cells = rows_[size_t(r - 1)].cells;
    // A row is mostly filled cell by cell from the left: size it to the whole width at once
    // rather than growing it one column at a time.
    if (int(cells.size()) < c)
        cells.resize(size_t(std::max(c, cols_)));
    return cells[size_t(c - 1)];
}

const Sheet::Cell& Sheet::cell(int r, int c) const
{
    if (r < 1 || c < 1 || r > maxRow())
        return emptyCell();
    const auto& cells = rows_[size_t(r - 1)].cells;
    if (c > int(cells.size()))
        return emptyCell();
    return cells[size_t(c - 1)];
}

void Sheet::setText(int r, int c, const QString& text)
{
    if (r < 1 || c < 1)
        return;
    Cell& x = cellRef(r, c);
    x.text = text;
    x.format.clear();
    x.number = 0;
    x.moneyRaw = 0;
    x.kind = text.isEmpty() ? Kind::Empty : Kind::Text;
}

void Sheet::setNumber(int r, int c, double value, const QString& text, const QString& format)
{
    if (r < 1 || c < 1)
        return;
    Cell& x = cellRef(r, c);
    x.text = text;
    x.format = format;
    x.number = value;
    x.moneyRaw = 0;
    x.kind = Kind::Number;
}

void Sheet::setMoney(int r, int c, Money value, const QString& text, const QString& format)
{
    if (r < 1 || c < 1)
        return;
    Cell& x = cellRef(r, c);
    x.text = text;
    x.format = format;
    x.number = value.toDouble();
    x.moneyRaw = value.raw();
    x.kind = Kind::Money;
}

void Sheet::setTag(int r, int c, const QString& tag)
{
    if (r < 1 || c < 1)
        return;
    cellRef(r, c).tag = tag;
}

void Sheet::clearCell(int r, int c)
{
    if (r < 1 || c < 1 || r > maxRow() || c > int(rows_[size_t(r - 1)].cells.size()))
        return;
    Cell& x = rows_[size_t(r - 1)].cells[size_t(c - 1)];
    const quint32 st = x.style;
    x = Cell{};
    x.style = st;
}

void Sheet::clearRange(const CellRange& range)
{
    if (!range.isValid())
        return;
    for (int r = range.row1; r <= std::min(range.row2, maxRow()); ++r)
        for (int c = range.col1; c <= range.col2; ++c)
            clearCell(r, c);
}

QString Sheet::textRC(int r, int c) const
{
    return cell(r, c).text;
}

std::optional<Money> Sheet::money(int r, int c) const
{
    const Cell& x = cell(r, c);
    if (x.kind == Kind::Money)
        return Money::fromRaw(x.moneyRaw);
    if (x.kind == Kind::Number)
        return Money::fromDouble(x.number);
    return std::nullopt;
}

void Sheet::setRowTag(int r, qint64 tag)
{
    if (r < 1)
        return;
    if (r > maxRow())
        setMaxRow(r);
    rows_[size_t(r - 1)].tag = tag;
}

qint64 Sheet::rowTag(int r) const
{
    return (r >= 1 && r <= maxRow()) ? rows_[size_t(r - 1)].tag : 0;
}

void Sheet::insertRows(int at, int count)
{
    if (count <= 0 || at < 1)
        return;
    at = std::min(at, maxRow() + 1);
    rows_.insert(rows_.begin() + (at - 1), size_t(count), RowData{});
}

void Sheet::deleteRows(int first, int count)
{
    if (first < 1 || first > maxRow() || count <= 0)
        return;
    const int last = std::min(maxRow(), first + count - 1);
    rows_.erase(rows_.begin() + (first - 1), rows_.begin() + last);
}

// ---- styles

quint32 Sheet::intern(const CellStyle& s)
{
    auto it = styleIx_.constFind(s);
    if (it != styleIx_.constEnd())
        return it.value();
    const quint32 ix = quint32(styles_.size());
    styles_.push_back(s);
    styleIx_.insert(s, ix);
    return ix;
}

const CellStyle& Sheet::style(int r, int c) const
{
    return styles_[cell(r, c).style];
}

template <typename F> void Sheet::restyle(const CellRange& range, F change)
{
    if (!range.isValid())
        return;
    // Cells of one style in a row mostly share it; remember the last translation.
    quint32 lastFrom = quint32(-1), lastTo = 0;
    for (int r = range.row1; r <= range.row2; ++r)
        for (int c = range.col1; c <= range.col2; ++c) {
            Cell& x = cellRef(r, c);
            if (x.style != lastFrom) {
                CellStyle s = styles_[x.style];
                change(s, r, c);
                lastFrom = x.style;
                lastTo = intern(s);
            }
            x.style = lastTo;
        }
}

void Sheet::setFont(const CellRange& range, const SheetFont& font)
{
    restyle(range, [&](CellStyle& s, int, int) { s.font = font; });
}

void Sheet::setAlignment(const CellRange& range, HAlign h, VAlign v, bool wrap)
{
    restyle(range, [&](CellStyle& s, int, int) {
        s.hAlign = h;
        s.vAlign = v;
        s.wrap = wrap;
    });
}

void Sheet::setFill(const CellRange& range, int pattern, QRgb colour)
{
    restyle(range, [&](CellStyle& s, int, int) {
        s.fillPattern = quint8(std::clamp(pattern, 0, 255));
        s.fillColour = colour;
    });
}

void Sheet::setBorder(const CellRange& range, bool outline, bool left, bool right, bool top,
                      bool bottom, int lineStyle, QRgb colour)
{
    if (!range.isValid())
        return;
    const int style = lineStyle == BorderLine::Double ? lineStyle
                                                      : std::clamp(lineStyle, BorderLine::Thin, BorderLine::Thick);
    quint8 own = 0;
    if (left) own |= Edge::Left;
    if (right) own |= Edge::Right;
    if (top) own |= Edge::Top;
    if (bottom) own |= Edge::Bottom;
    // The edge set differs by position, so the one-entry cache of restyle cannot be used.
    for (int r = range.row1; r <= range.row2; ++r)
        for (int c = range.col1; c <= range.col2; ++c) {
            quint8 edges = own;
            if (outline) {
                if (c == range.col1) edges |= Edge::Left;
                if (c == range.col2) edges |= Edge::Right;
                if (r == range.row1) edges |= Edge::Top;
                if (r == range.row2) edges |= Edge::Bottom;
            }
            Cell& x = cellRef(r, c);
            CellStyle s = styles_[x.style];
            s.borderEdges = edges;
            s.borderStyle = quint8(style);
            s.borderColour = colour;
            x.style = intern(s);
        }
}

SheetFont Sheet::fontRC(int r, int c) const
{
    const CellStyle& s = style(r, c);
    return s.font ? *s.font : defaultFont_;
}

void Sheet::setSelection(int row1, int col1, int row2, int col2)
{
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    selection_ = {row1, col1, row2, col2};
}

void Sheet::setActiveCell(int r, int c)
{
    activeRow_ = r;
    activeCol_ = c;
}

// ---- columns and rows

Sheet::ColData& Sheet::colRef(int c)
{
    if (c > cols_)
        cols_ = c;
    if (int(colData_.size()) < c)
        colData_.resize(size_t(c));
    return colData_[size_t(c - 1)];
}

int Sheet::colWidth(int c) const
{
    return (c >= 1 && c <= int(colData_.size())) ? colData_[size_t(c - 1)].width : DefaultColWidth;
}

void Sheet::setColWidth(int c, int width)
{
    if (c >= 1)
        colRef(c).width = std::max(0, width);
}

bool Sheet::colHidden(int c) const
{
    return c >= 1 && c <= int(colData_.size()) && colData_[size_t(c - 1)].hidden;
}

void Sheet::setColHidden(int c, bool hidden)
{
    if (c >= 1)
        colRef(c).hidden = hidden;
}

bool Sheet::colLocked(int c) const
{
    return c >= 1 && c <= int(colData_.size()) && colData_[size_t(c - 1)].locked;
}

void Sheet::setColLocked(int c, bool locked)
{
    if (c >= 1)
        colRef(c).locked = locked;
}

QString Sheet::colText(int c) const
{
    return (c >= 1 && c <= int(colData_.size())) ? colData_[size_t(c - 1)].heading : QString();
}

bool Sheet::colTextSet(int c) const
{
    return c >= 1 && c <= int(colData_.size()) && colData_[size_t(c - 1)].headingSet;
}

void Sheet::setColText(int c, const QString& text)
{
    if (c >= 1) {
        ColData& d = colRef(c);
        d.heading = text;
        d.headingSet = true;
    }
}

int Sheet::rowHeight(int r) const
{
    return (r >= 1 && r <= maxRow()) ? rows_[size_t(r - 1)].height : 0;
}

void Sheet::setRowHeight(int r, int twips)
{
    if (r < 1)
        return;
    if (r > maxRow())
        setMaxRow(r);
    rows_[size_t(r - 1)].height = std::max(0, twips);
}

void Sheet::setZoom(int percent)
{
    zoom_ = std::clamp(percent, 10, 400);
}

// ---- sort

namespace {
// -1, 0, 1; empty cells are placed by the caller.
int compareCells(const Sheet::Cell& a, const Sheet::Cell& b, bool caseSensitive)
{
    if (a.isNumber() && b.isNumber()) {
        if (a.kind == Sheet::Kind::Money && b.kind == Sheet::Kind::Money)
            return a.moneyRaw < b.moneyRaw ? -1 : (a.moneyRaw > b.moneyRaw ? 1 : 0);
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    }
    if (a.isNumber() != b.isNumber())
        return a.isNumber() ? -1 : 1;  // numbers before texts
    const int r = QString::compare(a.text, b.text,
                                   caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool isBlank(const Sheet::Cell& x)
{
    return x.kind == Sheet::Kind::Empty || (x.kind == Sheet::Kind::Text && x.text.trimmed().isEmpty());
}
} // namespace

void Sheet::sortRows(int first, int last, const std::vector<SortKey>& keys)
{
    first = std::max(first, 1);
    last = std::min(last, maxRow());
    if (last <= first || keys.empty())
        return;
    auto begin = rows_.begin() + (first - 1);
    auto end = rows_.begin() + last;
    std::stable_sort(begin, end, [&](const RowData& ra, const RowData& rb) {
        for (const SortKey& k : keys) {
            const int c = k.col;
            const Cell& a = (c >= 1 && c <= int(ra.cells.size())) ? ra.cells[size_t(c - 1)] : emptyCell();
            const Cell& b = (c >= 1 && c <= int(rb.cells.size())) ? rb.cells[size_t(c - 1)] : emptyCell();
            const bool ea = isBlank(a), eb = isBlank(b);
            if (ea || eb) {
                if (ea == eb)
                    continue;
                return eb;  // blanks last in either direction
            }
            const int cmp = compareCells(a, b, k.caseSensitive);
            if (cmp != 0)
                return k.ascending ? cmp < 0 : cmp > 0;
        }
        return false;
    });
}

// ---- colours

QRgb Sheet::fromBgr(quint32 bgr)
{
    return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

quint32 Sheet::toBgr(QRgb rgb)
{
    return quint32(qRed(rgb)) | (quint32(qGreen(rgb)) << 8) | (quint32(qBlue(rgb)) << 16);
}

bool storeEditedText(Sheet& sheet, int row, int col, const QString& text)
{
    const Sheet::Cell x = sheet.cell(row, col);
    const QString t = text.trimmed();
    if (x.isNumber() && !t.isEmpty()) {
        QString plain = t;
        plain.remove(QLatin1Char(','));
        if (IsNumericText(plain)) {
            bool overflow = false;
            if (x.kind == Sheet::Kind::Money) {
                const Money m = ValMoney(plain, &overflow);
                if (!overflow)
                    sheet.setMoney(row, col, m, x.format.isEmpty() ? t : FormatMoney(m, x.format), x.format);
            } else {
                const double v = Val(plain, &overflow);
                if (!overflow)
                    sheet.setNumber(row, col, v, x.format.isEmpty() ? t : FormatNumber(v, x.format), x.format);
            }
            return !overflow;
        }
    }
    sheet.setText(row, col, x.isNumber() ? t : text);
    return true;
}

} // namespace vemo
