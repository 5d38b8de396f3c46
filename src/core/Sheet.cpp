/*
 * Holds a grid of cells with its styles, number patterns, row roles and column settings, rows and
 * columns being counted from 1. A write goes through cellRef, which grows the grid to reach the
 * cell; a read goes through slot, which answers a shared empty cell outside it. Cells keep small
 * indexes into the sheet's lists of styles and patterns, so those lists may only be added to while
 * cells refer to them. Rows take their memory from an arena owned by RowStore, and must be
 * destroyed before that arena is rewound or freed.
 */
#include "core/Sheet.h"
#include "core/Cp1252.h"
#include "core/Format.h"
#include "core/HeapReuse.h"
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace vemo {

// Must agree with the equality of CellStyle, since styleIx_ finds styles by both: two equal styles
// have to give the same hash. A style without a font of its own simply leaves the font out.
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
        // The flags are packed into separate bits, each being 0 or 1: bold with strikeout gives 8
        // | 1 = 9, italic with underline 4 | 2 = 6.
        seed = hash(seed, (int(s.font->bold) << 3) | (int(s.font->italic) << 2)
                              | (int(s.font->underline) << 1) | int(s.font->strikeout));
        seed = hash(seed, s.font->colour);
    }
    return seed;
}

// ---- cells as kept

Sheet::Slot& Sheet::Slot::operator=(const Slot& o)
{
    // Without this test dropText would destroy the very text about to be copied.
    if (this != &o) {
        dropText();
        copyFrom(o);
    }
    return *this;
}

Sheet::Slot& Sheet::Slot::operator=(Slot&& o) noexcept
{
    if (this != &o) {
        dropText();
        moveFrom(o);
    }
    return *this;
}

// Ends the life of a QString kept in text_ and leaves the slot with an empty text. Number, kind,
// style and format stay, so callers that change the meaning of the cell set those themselves.
void Sheet::Slot::dropText() noexcept
{
    if (textLength_ == InQString)
        str()->~QString();
    textLength_ = 0;
}

// Writes over text_ without looking at what it holds: the slot must have no live QString in it,
// which is why the assignments call dropText first.
void Sheet::Slot::copyFrom(const Slot& o)
{
    if (o.textLength_ == InQString)
        new (text_) QString(*o.str());
    else
        std::memcpy(text_, o.text_, sizeof text_);
    textLength_ = o.textLength_;
    moneyRaw = o.moneyRaw;  // the whole value, whichever member holds it
    style = o.style;
    format = o.format;
    kind = o.kind;
}

// Takes the source's text and leaves the source a valid slot. A QString is moved and then
// destroyed over there at once, with the length set to 0, so the source's destructor has nothing
// left to release; inline characters are merely copied.
void Sheet::Slot::moveFrom(Slot& o) noexcept
{
    if (o.textLength_ == InQString) {
        new (text_) QString(std::move(*o.str()));
        o.str()->~QString();
        o.textLength_ = 0;
        textLength_ = InQString;
    } else {
        std::memcpy(text_, o.text_, sizeof text_);
        textLength_ = o.textLength_;
    }
    moneyRaw = o.moneyRaw;
    style = o.style;
    format = o.format;
    kind = o.kind;
}

// Picks one of two forms: up to InlineChars Latin-1 characters lie in the slot itself as bytes,
// anything else becomes a QString built in the same space. Only the text changes; number, kind and
// format are the caller's business.
void Sheet::Slot::setText(const QString& text)
{
    const qsizetype n = text.size();
    if (n <= InlineChars) {
        // Copied and checked in one pass: kept here when every character is Latin-1.
        const char16_t* from = reinterpret_cast<const char16_t*>(text.constData());
        char bytes[InlineChars];
        // Gathers the bits of every character, so one comparison after the loop tells whether any
        // was above 0xFF. "é" (0xE9) stays below 0x100, while a single "€" (0x20AC) lifts the
        // result over it and sends the text to a QString.
        char16_t all = 0;
        for (qsizetype i = 0; i < n; ++i) {
            all |= from[i];
            bytes[i] = char(from[i]);
        }
        if (all < 0x100) {
            dropText();
            std::memcpy(text_, bytes, size_t(n));
            textLength_ = quint8(n);
            return;
        }
    }
    // A QString already there is assigned to; only over inline bytes, which need no destruction,
    // may a new one be constructed.
    if (textLength_ == InQString) {
        *str() = text;
    } else {
        new (text_) QString(text);
        textLength_ = InQString;
    }
}

// The length is not checked here: the caller guarantees 0 to InlineChars, as setStoredText does by
// its size test and putMoney by the limit it passes on.
void Sheet::Slot::setLatin1(const char* text, int length)
{
    dropText();
    std::memcpy(text_, text, size_t(length));
    textLength_ = quint8(length);
}

QString Sheet::Slot::text() const
{
    if (textLength_ == InQString)
        return *str();
    return textLength_ == 0 ? QString() : QString::fromLatin1(text_, textLength_);
}

// An empty text counts as blank too, as the loop then finds nothing to object to.
bool Sheet::Slot::textIsBlank() const
{
    if (textLength_ == InQString)
        return str()->trimmed().isEmpty();
    // The cast to uchar matters: where char is signed, a no-break space (0xA0) would otherwise be
    // negative and reach isSpace as quite another character.
    for (int i = 0; i < textLength_; ++i)
        if (!QChar::isSpace(uchar(text_[i])))
            return false;
    return true;
}

// Answers whether the text changed, which Sheet::trimText uses to decide if the cell may have
// become empty.
bool Sheet::Slot::trimText()
{
    if (textLength_ == InQString) {
        const QString t = str()->trimmed();
        if (t.size() == str()->size())
            return false;
        // Goes through setText, so a text that is short enough once trimmed moves from its QString
        // back into the slot.
        setText(t);
        return true;
    }
    int b = 0, e = textLength_;
    while (b < e && QChar::isSpace(uchar(text_[b])))
        ++b;
    while (e > b && QChar::isSpace(uchar(text_[e - 1])))
        --e;
    if (b == 0 && e == textLength_)
        return false;
    // Source and target overlap, hence memmove. For "  ab " b is 2 and e is 4: two bytes move to
    // the front and the length becomes 2. A text of spaces alone ends with b equal to e and length
    // 0.
    std::memmove(text_, text_ + b, size_t(e - b));
    textLength_ = quint8(e - b);
    return true;
}

// Compares without building a QString where it can: two inline texts as bytes, a mixed pair as
// QString against a Latin-1 view.
int Sheet::Slot::compareText(const Slot& o, Qt::CaseSensitivity cs) const
{
    const bool a = textLength_ == InQString, b = o.textLength_ == InQString;
    // For a text kept in a QString the view is made empty, as text_ then holds an object and
    // textLength_ the InQString mark, neither being characters.
    const QLatin1StringView la(text_, a ? 0 : textLength_), lb(o.text_, b ? 0 : o.textLength_);
    if (a && b)
        return QString::compare(*str(), *o.str(), cs);
    if (a)
        return QString::compare(*str(), lb, cs);
    // The operands are swapped to have the QString on the left, so the sign is turned back.
    if (b)
        return -QString::compare(*o.str(), la, cs);
    // Latin-1 folding differs from the full one for a few letters: those compare as texts.
    const auto ascii = [](QLatin1StringView v) {
        return std::all_of(v.begin(), v.end(), [](char ch) { return uchar(ch) < 0x80; });
    };
    if (cs == Qt::CaseInsensitive && !(ascii(la) && ascii(lb)))
        return QString::compare(text(), o.text(), cs);
    return la.compare(lb, cs);
}

// An amount and a plain number share the same storage, so the kind must be asked before either is
// read. Texts and empty cells give 0.
double Sheet::Slot::number() const
{
    if (kind == Kind::Money)
        return Money::fromRaw(moneyRaw).toDouble();
    return kind == Kind::Number ? numberValue : 0;
}

// One slot for the whole program stands for every cell that does not exist, so slot can return a
// reference without creating anything.
const Sheet::Slot& Sheet::emptySlot()
{
    static const Slot e;
    return e;
}

Sheet::Sheet()
{
    KeepLargeBlocksInHeap();  // a large grid is freed and built again on every refresh
    // Index 0 is taken up front by the plain style and the empty pattern. formatIndex and setText
    // rely on 0 meaning "no pattern", and new entries therefore start at 1.
    styles_.push_back(CellStyle{});
    styleIx_.insert(CellStyle{}, 0);
    formats_.push_back(QString());
}

Sheet::Sheet(int rows, int cols) : Sheet()
{
    setMaxRow(rows);
    setMaxCol(cols);
}

// Blocks handed out one after another from large chunks and never given back one by one:
// the whole arena is rewound when the sheet's rows all go, and its chunks serve the next
// build (the same report again, as a rule) without asking the system for memory again.
class Sheet::RowStore::Arena : public std::pmr::memory_resource {
public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena() override
    {
        for (Chunk& c : chunks_)
            std::free(c.base);
    }

    // Every block is free again. Chunks the last round did not reach go back to the system.
    void rewind()
    {
        // Chunks up to the one in use are kept, later ones freed: with five chunks and used_ at 1,
        // chunks 0 and 1 stay and 2 to 4 go. A sheet that was once large thus shrinks after a
        // smaller build.
        for (size_t i = used_ + 1; i < chunks_.size(); ++i)
            std::free(chunks_[i].base);
        chunks_.resize(std::min(chunks_.size(), used_ + 1));
        used_ = 0;
        at_ = 0;
    }

private:
    static constexpr size_t ChunkBytes = size_t(1) << 20;
    struct Chunk {
        char* base;
        size_t size;
    };

    void* do_allocate(size_t bytes, size_t align) override
    {
        for (;;) {
            if (used_ < chunks_.size()) {
                const Chunk& c = chunks_[used_];
                const auto base = reinterpret_cast<std::uintptr_t>(c.base);
                // The address is rounded up, not the offset, because malloc promises only its own
                // alignment. The mask works for powers of two: from an aligned base with at_ 5 and
                // align 8, the block starts at 8.
                const size_t start = size_t(((base + at_ + align - 1) & ~std::uintptr_t(align - 1)) - base);
                if (start + bytes <= c.size) {
                    at_ = start + bytes;
                    return c.base + start;
                }
                // Moves on to a chunk kept from an earlier round. What is left of the present one
                // stays unused until the next rewind.
                if (used_ + 1 < chunks_.size() && bytes <= chunks_[used_ + 1].size) {
                    ++used_;
                    at_ = 0;
                    continue;
                }
            }
            // A new chunk after the one in use (an outsized block gets one of its own size).
            const size_t size = std::max(ChunkBytes, bytes + align);
            // The size includes room for the alignment, so the next turn of the loop is bound to
            // succeed. Nothing in the arena has changed yet if malloc fails.
            char* base = static_cast<char*>(std::malloc(size));
            if (!base)
                throw std::bad_alloc();
            const size_t at = chunks_.empty() ? 0 : used_ + 1;
            // Inserted right behind the chunk in use, not at the end, so that spare chunks after
            // it can still be reached later in this round.
            chunks_.insert(chunks_.begin() + qsizetype(at), Chunk{base, size});
            used_ = at;
            at_ = 0;
        }
    }
    // Single blocks are not taken back: a cell array that grows leaves its old block behind until
    // rewind or the arena's end.
    void do_deallocate(void*, size_t, size_t) override {}
    // Two arenas are never interchangeable, so a container moving its contents between them has to
    // move element by element instead of taking over the block.
    bool do_is_equal(const std::pmr::memory_resource& o) const noexcept override { return this == &o; }

    std::vector<Chunk> chunks_;
    size_t used_ = 0;  // the chunk blocks come from
    size_t at_ = 0;    // the next free byte in it
};

// The arena object itself stays where it is on the heap and only its owner changes, so the moved
// rows still point to a living arena.
Sheet::RowStore::RowStore(RowStore&& o) noexcept : list(std::move(o.list)), arena_(std::move(o.arena_)) {}

// The rows go first, since their cells lie in the arena's chunks and a QString in a cell must
// still be destroyed there.
Sheet::RowStore::~RowStore()
{
    list.clear();
}

// Each row is copied into this store's own arena, so the copy does not depend on how long the
// original lives.
Sheet::RowStore::RowStore(const RowStore& o)
{
    list.reserve(o.list.size());
    for (const RowData& r : o.list)
        list.emplace_back(r, arena());
}

Sheet::RowStore& Sheet::RowStore::operator=(const RowStore& o)
{
    // The copy is made in full before anything here is given up: if memory runs out, this store
    // keeps its rows.
    if (this != &o)
        *this = RowStore(o);
    return *this;
}

Sheet::RowStore& Sheet::RowStore::operator=(RowStore&& o) noexcept
{
    if (this != &o) {
        list.clear();  // while their arena is still here
        list = std::move(o.list);
        arena_ = std::move(o.arena_);
    }
    return *this;
}

// Made at the first call, so a store that never held a row owns no arena.
std::pmr::memory_resource* Sheet::RowStore::arena()
{
    if (!arena_)
        arena_ = std::make_unique<Arena>();
    return arena_.get();
}

// Sets the number of rows, adding empty ones or dropping from the end. Shrinking to a quarter or
// less rebuilds the store: from 1000 rows, 250 are copied into a fresh arena, while 251 are just
// cut off and the memory waits.
void Sheet::RowStore::resize(size_t n)
{
    if (n < list.size()) {
        // Rows dropped leave their blocks in the arena. When few stay (a list emptied to be
        // listed again), they are copied out and the arena starts afresh: else every refresh
        // would add the whole grid's memory to what the sheet holds.
        if (arena_ && n <= list.size() / 4) {
            // The detour over the ordinary heap is needed because the arena cannot be rewound
            // while the kept rows still lie in it.
            std::vector<RowData> kept;
            kept.reserve(n);
            for (size_t i = 0; i < n; ++i)
                kept.emplace_back(list[i], std::pmr::new_delete_resource());
            clear();
            for (const RowData& r : kept)
                list.emplace_back(r, arena());
            return;
        }
        list.erase(list.begin() + qsizetype(n), list.end());
        return;
    }
    // Reserving only n would allow an exact fit, and a grid growing row by row would then move its
    // whole list each time. Doubling keeps that rare.
    if (n > list.capacity())
        list.reserve(std::max(n, list.capacity() * 2));  // rows come one at a time
    while (list.size() < n)
        list.push_back(make());
}

// The order matters: rewinding hands out the same bytes again, so no row may be alive by then.
void Sheet::RowStore::clear()
{
    list.clear();
    if (arena_)
        arena_->rewind();
}

void Sheet::setMaxRow(int n)
{
    rows_.resize(size_t(std::max(0, n)));
}

// Growing only notes the new width, as short rows read as empty to their right. Shrinking cuts
// cells, tags and column settings for good; widening again does not bring them back.
void Sheet::setMaxCol(int n)
{
    cols_ = std::max(0, n);
    for (auto& row : rows_.list) {
        if (int(row.cells.size()) > cols_)
            row.cells.resize(size_t(cols_));
        std::erase_if(row.tags, [this](const RowData::Tag& t) { return t.col > cols_; });
    }
    if (int(colData_.size()) > cols_)
        colData_.resize(size_t(cols_));
}

void Sheet::clear()
{
    *this = Sheet();
}

// Keeps the width, column settings, styles and patterns, so a refresh can refill the grid under
// the same layout. Sheet::clear, by contrast, starts again from a new sheet.
void Sheet::clearContents()
{
    rows_.clear();
    totalsSources_.clear();
    selection_ = {};
    activeRow_ = activeCol_ = 1;
}

// The way in for writes: row and column must be at least 1, which callers check, and the sheet
// grows to hold them. The reference is good only until the grid is next resized or rearranged.
Sheet::Slot& Sheet::cellRef(int r, int c)
{
    if (r > maxRow())
        setMaxRow(r);
    if (c > cols_)
        cols_ = c;
    auto& cells = rows_.list[size_t(r - 1)].cells;
    // A row is mostly filled cell by cell from the left: size it to the whole width at once
    // rather than growing it one column at a time.
    if (int(cells.size()) < c)
        cells.resize(size_t(std::max(c, cols_)));
    return cells[size_t(c - 1)];
}

// Never grows the sheet. A row may have fewer cells than the sheet has columns, so the column is
// checked against the row itself.
const Sheet::Slot& Sheet::slot(int r, int c) const
{
    if (r < 1 || c < 1 || r > maxRow())
        return emptySlot();
    const auto& cells = rows_.list[size_t(r - 1)].cells;
    if (c > int(cells.size()))
        return emptySlot();
    return cells[size_t(c - 1)];
}

Sheet::Cell Sheet::cell(int r, int c) const
{
    const Slot& x = slot(r, c);
    Cell out;
    out.text = x.text();
    out.format = formats_[x.format];
    out.tag = tag(r, c);
    out.number = x.number();
    // Read only for an amount: for a plain number the same storage holds the bits of a double.
    out.moneyRaw = x.kind == Kind::Money ? x.moneyRaw : 0;
    out.style = x.style;
    out.kind = x.kind;
    return out;
}

QString Sheet::tag(int r, int c) const
{
    if (r < 1 || c < 1 || r > maxRow())
        return {};
    for (const RowData::Tag& t : rows_.list[size_t(r - 1)].tags)
        if (t.col == c)
            return t.text;
    return {};
}

quint16 Sheet::formatIndex(const QString& format)
{
    if (format.isEmpty())
        return 0;
    // Builders pass the same few pattern strings over and over: one the sheet holds (and so
    // keeps alive) is known again by its address, without hashing its text.
    const QString& last = formats_[lastFormat_];
    // Address and length must both match, since two strings may share their start but not their
    // end. Index 0 is left out because it stands for the empty pattern, answered above.
    if (lastFormat_ != 0 && last.constData() == format.constData() && last.size() == format.size())
        return lastFormat_;
    // Only patterns 1 to 16 are tried by address; the hash lookup below finds the rest, as well as
    // equal text held elsewhere.
    const size_t known = std::min<size_t>(formats_.size(), 17);
    for (size_t i = 1; i < known; ++i)
        if (formats_[i].constData() == format.constData() && formats_[i].size() == format.size())
            return lastFormat_ = quint16(i);
    if (auto it = formatIx_.constFind(format); it != formatIx_.constEnd())
        return lastFormat_ = it.value();
    if (formats_.size() > 0xFFFF)
        return 0;  // never in practice: a sheet's patterns are a handful
    const quint16 ix = quint16(formats_.size());
    formats_.push_back(format);
    formatIx_.insert(format, ix);
    return lastFormat_ = ix;
}

// Turns the cell into a text or, for an empty string, an empty cell, dropping its number and
// pattern. Its style and tag remain.
void Sheet::setText(int r, int c, const QString& text)
{
    if (r < 1 || c < 1)
        return;
    Slot& x = cellRef(r, c);
    x.setText(text);
    x.format = 0;
    x.moneyRaw = 0;
    x.kind = text.isEmpty() ? Kind::Empty : Kind::Text;
}

// Takes bytes in code page 1252 and, where possible, puts them into the cell without making a
// QString. A byte 0xE9 is "é" in both sets and goes straight in; 0x80 is "€" only in the code page
// and needs decoding.
void Sheet::setStoredText(int r, int c, QByteArrayView bytes)
{
    if (r < 1 || c < 1)
        return;
    // Below 0x80 and from 0xA0 up the code page's characters are Latin-1's.
    bool latin1 = bytes.size() <= Slot::InlineChars;
    for (qsizetype i = 0; latin1 && i < bytes.size(); ++i)
        latin1 = uchar(bytes[i]) < 0x80 || uchar(bytes[i]) >= 0xA0;
    if (!latin1)
        return setText(r, c, cp1252::decode(bytes));
    Slot& x = cellRef(r, c);
    x.setLatin1(bytes.data(), int(bytes.size()));
    x.format = 0;
    x.moneyRaw = 0;
    x.kind = bytes.isEmpty() ? Kind::Empty : Kind::Text;
}

// Sets value, kind and pattern together, because the shared storage can only be read by the kind.
// The old text is still there on return: callers replace it at once through the slot they get
// back.
Sheet::Slot& Sheet::numberSlot(int r, int c, double value, const QString& format)
{
    const quint16 f = formatIndex(format);
    Slot& x = cellRef(r, c);
    x.format = f;
    x.numberValue = value;
    x.kind = Kind::Number;
    return x;
}

Sheet::Slot& Sheet::moneySlot(int r, int c, Money value, const QString& format)
{
    const quint16 f = formatIndex(format);
    Slot& x = cellRef(r, c);
    x.format = f;
    x.moneyRaw = value.raw();
    x.kind = Kind::Money;
    return x;
}

void Sheet::setNumber(int r, int c, double value, const QString& text, const QString& format)
{
    if (r >= 1 && c >= 1)
        numberSlot(r, c, value, format).setText(text);
}

void Sheet::setMoney(int r, int c, Money value, const QString& text, const QString& format)
{
    if (r >= 1 && c >= 1)
        moneySlot(r, c, value, format).setText(text);
}

// putMoney and putNumber write the text straight into the cell when it fits there.
void Sheet::putMoney(int r, int c, Money value, const QString& format)
{
    if (r < 1 || c < 1)
        return;
    char text[Slot::InlineChars];
    // A negative length means the buffer cannot be used, and the text is made as a QString
    // instead. The shown text and the stored value always come from the same amount.
    const int length = FormatMoneyLatin1(value, format, text, Slot::InlineChars);
    if (length < 0)
        moneySlot(r, c, value, format).setText(FormatMoney(value, format));
    else
        moneySlot(r, c, value, format).setLatin1(text, length);
}

void Sheet::putNumber(int r, int c, double value, const QString& format)
{
    if (r < 1 || c < 1)
        return;
    char text[Slot::InlineChars];
    const int length = FormatNumberLatin1(value, format, text, Slot::InlineChars);
    if (length < 0)
        numberSlot(r, c, value, format).setText(FormatNumber(value, format));
    else
        numberSlot(r, c, value, format).setLatin1(text, length);
}

void Sheet::setTag(int r, int c, const QString& tag)
{
    if (r < 1 || c < 1)
        return;
    // Called for its growth: the row must exist for the next line, and the tag's column must lie
    // within cols_. It also gives each tag a cell, which clearCell counts on when it returns early
    // for a short row.
    cellRef(r, c);
    auto& tags = rows_.list[size_t(r - 1)].tags;
    const auto it = std::find_if(tags.begin(), tags.end(), [c](const RowData::Tag& t) { return t.col == c; });
    if (tag.isEmpty()) {
        if (it != tags.end())
            tags.erase(it);
    } else if (it != tags.end()) {
        it->text = tag;
    } else {
        tags.push_back({c, tag});
    }
}

// Empties text, number, pattern and tag but keeps the style, so a cleared cell still has its fill
// and borders. Nothing is created for a cell that does not exist.
void Sheet::clearCell(int r, int c)
{
    if (r < 1 || c < 1 || r > maxRow() || c > int(rows_.list[size_t(r - 1)].cells.size()))
        return;
    RowData& row = rows_.list[size_t(r - 1)];
    Slot& x = row.cells[size_t(c - 1)];
    const quint32 st = x.style;
    x = Slot{};
    x.style = st;
    std::erase_if(row.tags, [c](const RowData::Tag& t) { return t.col == c; });
}

void Sheet::trimText(int r, int c)
{
    if (r < 1 || c < 1 || r > maxRow() || c > int(rows_.list[size_t(r - 1)].cells.size()))
        return;
    Slot& x = rows_.list[size_t(r - 1)].cells[size_t(c - 1)];
    // Only a text becomes empty when trimmed to nothing. A number keeps its kind and value even if
    // its shown text is blank.
    if (x.trimText() && x.kind == Kind::Text && x.textIsBlank())
        x.kind = Kind::Empty;
}

// Stops at the last row, so a range reaching far below the grid costs nothing more and adds no
// rows.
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
    return slot(r, c).text();
}

// Nothing is returned for texts and empty cells, which lets a caller tell them from an amount of
// zero. A text that looks like a number is not parsed.
std::optional<Money> Sheet::money(int r, int c) const
{
    const Slot& x = slot(r, c);
    if (x.kind == Kind::Money)
        return Money::fromRaw(x.moneyRaw);
    if (x.kind == Kind::Number)
        return Money::fromDouble(x.numberValue);
    return std::nullopt;
}

void Sheet::setRowTag(int r, qint64 tag)
{
    if (r < 1)
        return;
    if (r > maxRow())
        setMaxRow(r);
    rows_.list[size_t(r - 1)].tag = tag;
}

qint64 Sheet::rowTag(int r) const
{
    return (r >= 1 && r <= maxRow()) ? rows_.list[size_t(r - 1)].tag : 0;
}

// A row has one role at a time: this replaces a heading or totals role, and with `note` false
// makes the row plain whatever it was.
void Sheet::setNoteRow(int r, bool note)
{
    if (r < 1)
        return;
    if (r > maxRow())
        setMaxRow(r);
    RowData& row = rows_.list[size_t(r - 1)];
    row.role = note ? RowRole::Note : RowRole::Plain;
    row.sources = 0;
}

void Sheet::setMarkRow(int r)
{
    setNoteRow(r);
    rows_.list[size_t(r - 1)].role = RowRole::Mark;
}

// Mark rows count as notes as well; isMarkRow tells the two apart.
bool Sheet::isNoteRow(int r) const
{
    if (r < 1 || r > maxRow())
        return false;
    const RowRole role = rows_.list[size_t(r - 1)].role;
    return role == RowRole::Note || role == RowRole::Mark;
}

bool Sheet::isMarkRow(int r) const
{
    return r >= 1 && r <= maxRow() && rows_.list[size_t(r - 1)].role == RowRole::Mark;
}

bool Sheet::hasNoteRows() const
{
    return std::any_of(rows_.list.begin(), rows_.list.end(),
                       [](const RowData& d) { return d.role == RowRole::Note || d.role == RowRole::Mark; });
}

// Marks a totals row and records which sources it adds up. The row keeps an index into
// totalsSources_, where 0 means that no list was named.
void Sheet::setTotalsRow(int r, const QStringList& sources)
{
    if (r < 1)
        return;
    if (r > maxRow())
        setMaxRow(r);
    RowData& row = rows_.list[size_t(r - 1)];
    row.role = RowRole::Totals;
    row.sources = 0;
    if (sources.isEmpty())
        return;
    // Entry 0 is a placeholder that keeps index 0 free for "none".
    if (totalsSources_.empty())
        totalsSources_.emplace_back();
    // Totals rows of one section name the same files: the list is kept once.
    if (totalsSources_.back() != sources) {
        if (totalsSources_.size() > 0xFFFF)
            return;  // beyond the index: taken as a total of everything the build reads
        totalsSources_.push_back(sources);
    }
    // Only the latest list is compared, so lists A, A, B, A get the indexes 1, 1, 2, 3.
    row.sources = quint16(totalsSources_.size() - 1);
}

bool Sheet::isTotalsRow(int r) const
{
    return r >= 1 && r <= maxRow() && rows_.list[size_t(r - 1)].role == RowRole::Totals;
}

// An empty list comes back both for a row that is no total and for a total without named sources;
// isTotalsRow tells which.
QStringList Sheet::totalsSources(int r) const
{
    if (!isTotalsRow(r))
        return {};
    const quint16 ix = rows_.list[size_t(r - 1)].sources;
    return ix > 0 && ix < totalsSources_.size() ? totalsSources_[ix] : QStringList();
}

// Switching off touches headings alone: a note or totals row keeps its role, and a row beyond the
// end is not created.
void Sheet::setHeadingRow(int r, bool heading)
{
    if (r < 1 || (!heading && !isHeadingRow(r)))
        return;
    if (r > maxRow())
        setMaxRow(r);
    RowData& row = rows_.list[size_t(r - 1)];
    row.role = heading ? RowRole::Heading : RowRole::Plain;
    row.sources = 0;
}

bool Sheet::isHeadingRow(int r) const
{
    return r >= 1 && r <= maxRow() && rows_.list[size_t(r - 1)].role == RowRole::Heading;
}

void Sheet::insertRows(int at, int count)
{
    if (count <= 0 || at < 1)
        return;
    // A position past the end becomes an append: with 10 rows, inserting at 50 puts the new rows
    // at 11.
    at = std::min(at, maxRow() + 1);
    std::vector<RowData> added;
    added.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        added.push_back(rows_.make());
    rows_.list.insert(rows_.list.begin() + (at - 1), std::make_move_iterator(added.begin()),
                      std::make_move_iterator(added.end()));
}

// Rebuilds the grid from the listed rows in the listed order: {3, 1} makes row 3 the first and row
// 1 the second, and drops the others. A number outside the grid yields an empty row. Rows are
// moved out, so each may be listed only once.
void Sheet::keepRows(const std::vector<int>& rows)
{
    std::vector<RowData> kept;
    kept.reserve(rows.size());
    for (int r : rows)
        kept.push_back(r >= 1 && r <= maxRow() ? std::move(rows_.list[size_t(r - 1)]) : rows_.make());
    rows_.list = std::move(kept);
}

void Sheet::deleteRows(int first, int count)
{
    if (first < 1 || first > maxRow() || count <= 0)
        return;
    // Cut to the rows there are: with 10 rows, deleting 5 from row 9 removes 9 and 10.
    const int last = std::min(maxRow(), first + count - 1);
    rows_.list.erase(rows_.list.begin() + (first - 1), rows_.list.begin() + last);
}

// ---- styles

quint32 Sheet::intern(const CellStyle& s)
{
    // Row after row asks for the style it asked for last.
    if (lastInterned_ < styles_.size() && styles_[lastInterned_] == s)
        return quint32(lastInterned_);
    auto it = styleIx_.constFind(s);
    if (it != styleIx_.constEnd()) {
        lastInterned_ = it.value();
        return it.value();
    }
    // Entries are added and never altered or removed, so an index handed out stays true for the
    // cells, the font memos and the tables in restyle.
    const quint32 ix = quint32(styles_.size());
    styles_.push_back(s);
    styleIx_.insert(s, ix);
    lastInterned_ = ix;
    return ix;
}

const CellStyle& Sheet::style(int r, int c) const
{
    return styles_[slot(r, c).style];
}

// Applies `change` to every cell of the range by translating style indexes, and creates rows and
// cells the range reaches beyond the grid. The table `to` may be used again only with the same
// change and the same layout, as setFont does for one font.
template <typename F, typename B, typename Table>
void Sheet::restyle(const CellRange& range, bool byColumn, int looks, F change, B beforeRow, Table& to)
{
    if (!range.isValid() || looks < 1)
        return;
    // The change depends on the style (and, by column, the column, and the row's look) alone:
    // each is translated once (a range of report rows holds a handful of styles, often
    // alternating cell by cell).
    const qsizetype width = byColumn ? range.col2 - range.col1 + 1 : 1;
    for (int r = range.row1; r <= range.row2; ++r) {
        // The look must lie from 0 to looks - 1, or its table entries would fall among those of
        // another style.
        const int look = beforeRow(r);
        // Asking for the last column first makes the row wide enough for the whole loop. Stepping
        // back col2 - 1 cells gives column 1: from cell 5, four back. It is fetched anew for each
        // row, as growth may move the cells.
        Slot* cells = &cellRef(r, range.col2) - (range.col2 - 1);  // the row, wide enough
        for (int c = range.col1; c <= range.col2; ++c) {
            Slot& x = cells[c - 1];
            // [style][look][column]: a style made on the way only lengthens the table.
            const qsizetype at = (qsizetype(x.style) * looks + look) * width + (byColumn ? c - range.col1 : 0);
            // Style is the outermost part of the index: style 2, look 1 of 3, third of 4 columns
            // gives (2 * 3 + 1) * 4 + 2 = 30. The table is sized for all styles known so far, to
            // avoid growing with each one met.
            if (at >= qsizetype(to.size()))
                to.resize(std::max(at + 1, qsizetype(styles_.size()) * looks * width), UnknownStyle);
            quint32& mapped = to[at];
            if (mapped == UnknownStyle) {
                // Works on a copy, because the stored style is shared by every cell with that
                // index.
                CellStyle s = styles_[x.style];
                change(s, c, look);
                mapped = intern(s);
            }
            x.style = mapped;
        }
    }
}

void Sheet::restyleByColumn(const CellRange& range, int looks, const std::function<void(CellStyle&, int, int)>& change,
                            const std::function<int(int)>& beforeRow)
{
    // A new table for each call, since nothing is known about how `change` compares with the one
    // before.
    QVarLengthArray<quint32, 64> to;
    restyle(range, true, looks, change, beforeRow, to);
}

void Sheet::setFont(const CellRange& range, const SheetFont& font)
{
    // Builders give row after row one of a few fonts: what each of the last few fonts made of
    // each style is kept (styles are only ever added, so an index keeps its meaning).
    auto memo = std::find_if(fontMemos_.begin(), fontMemos_.end(),
                             [&](const FontMemo& m) { return m.font && *m.font == font; });
    if (memo == fontMemos_.end()) {
        // The memos are replaced in turn, the oldest entry giving way whether or not it was used
        // lately.
        memo = fontMemos_.begin() + qsizetype(nextFontMemo_);
        nextFontMemo_ = (nextFontMemo_ + 1) % fontMemos_.size();
        memo->font = font;
        // The old translations lead to styles with the previous font and must go along with it.
        memo->to.clear();
    }
    restyle(range, false, 1, [&](CellStyle& s, int, int) { s.font = font; }, [](int) { return 0; }, memo->to);
}

void Sheet::setAlignment(const CellRange& range, HAlign h, VAlign v, bool wrap)
{
    restyleCells(range, [&](CellStyle& s) {
        s.hAlign = h;
        s.vAlign = v;
        s.wrap = wrap;
    });
}

void Sheet::setFill(const CellRange& range, int pattern, QRgb colour)
{
    restyleCells(range, [&](CellStyle& s) {
        // Clamped before narrowing: 300 becomes 255, where the bare cast would wrap it to 44.
        s.fillPattern = quint8(std::clamp(pattern, 0, 255));
        s.fillColour = colour;
    });
}

void Sheet::setBorder(const CellRange& range, bool outline, bool left, bool right, bool top,
                      bool bottom, int lineStyle, QRgb colour)
{
    if (!range.isValid())
        return;
    // Double is let through as it is; any other value is brought between Thin and Thick.
    const int style = lineStyle == BorderLine::Double ? lineStyle
                                                      : std::clamp(lineStyle, BorderLine::Thin, BorderLine::Thick);
    quint8 own = 0;
    if (left) own |= Edge::Left;
    if (right) own |= Edge::Right;
    if (top) own |= Edge::Top;
    if (bottom) own |= Edge::Bottom;
    // The edge set differs by position, so restyle's translation by style cannot be used.
    for (int r = range.row1; r <= range.row2; ++r)
        for (int c = range.col1; c <= range.col2; ++c) {
            // Each cell starts from the edges asked for all cells, and the outline adds only the
            // sides on the rim. For rows 2 to 4 and columns 1 to 3, cell (2, 1) gains left and
            // top, the middle cell none; a single cell gains all four.
            quint8 edges = own;
            if (outline) {
                if (c == range.col1) edges |= Edge::Left;
                if (c == range.col2) edges |= Edge::Right;
                if (r == range.row1) edges |= Edge::Top;
                if (r == range.row2) edges |= Edge::Bottom;
            }
            Slot& x = cellRef(r, c);
            CellStyle s = styles_[x.style];
            // The edges are replaced, not added to: a border set earlier on the cell is gone, even
            // where the new set is empty.
            s.borderEdges = edges;
            s.borderStyle = quint8(style);
            s.borderColour = colour;
            x.style = intern(s);
        }
}

// A cell without its own font follows defaultFont_ as it is at the time of the call.
SheetFont Sheet::fontRC(int r, int c) const
{
    const CellStyle& s = style(r, c);
    return s.font ? *s.font : defaultFont_;
}

// The corners may come in any order, as from a drag upwards; they are stored with the smaller row
// and column first. They are not checked against the size of the grid.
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
    // Setting something on a column beyond the grid widens the sheet. colData_ itself reaches only
    // as far as the last column that was given a setting, and the readers answer defaults beyond
    // it.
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

// Tells a heading deliberately set to an empty text from one never set, as colText returns an
// empty string for both.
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
    return (r >= 1 && r <= maxRow()) ? rows_.list[size_t(r - 1)].height : 0;
}

void Sheet::setRowHeight(int r, int twips)
{
    if (r < 1)
        return;
    if (r > maxRow())
        setMaxRow(r);
    rows_.list[size_t(r - 1)].height = std::max(0, twips);
}

void Sheet::setZoom(int percent)
{
    zoom_ = std::clamp(percent, 10, 400);
}

// ---- sort

namespace {
// -1, 0, 1; empty cells are placed by the caller.
template <class Slot>
int compareSheetCells(const Slot& a, const Slot& b, bool caseSensitive)
{
    if (a.isNumber() && b.isNumber()) {
        // Two amounts are compared by their raw integers, so large ones that differ slightly are
        // not made equal by rounding to double. An amount against a plain number has to go through
        // double.
        if (a.kind == Sheet::Kind::Money && b.kind == Sheet::Kind::Money)
            return a.moneyRaw < b.moneyRaw ? -1 : (a.moneyRaw > b.moneyRaw ? 1 : 0);
        const double x = a.number(), y = b.number();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.isNumber() != b.isNumber())
        return a.isNumber() ? -1 : 1;  // numbers before texts
    const int r = a.compareText(b, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Text made only of spaces counts as blank for sorting, but a number does not, even when its shown
// text is empty.
template <class Slot>
bool isBlankSheetCell(const Slot& x)
{
    return x.kind == Sheet::Kind::Empty || (x.kind == Sheet::Kind::Text && x.textIsBlank());
}
} // namespace

// Sorts whole rows, each taking its height, tag and role along, so the caller picks a span without
// headings or totals that should stay put. Rows equal in all keys keep their order.
void Sheet::sortRows(int first, int last, const std::vector<SortKey>& keys)
{
    first = std::max(first, 1);
    last = std::min(last, maxRow());
    if (last <= first || keys.empty())
        return;
    auto begin = rows_.list.begin() + (first - 1);
    auto end = rows_.list.begin() + last;
    std::stable_sort(begin, end, [&](const RowData& ra, const RowData& rb) {
        for (const SortKey& k : keys) {
            const int c = k.col;
            const Slot& a = (c >= 1 && c <= int(ra.cells.size())) ? ra.cells[size_t(c - 1)] : emptySlot();
            const Slot& b = (c >= 1 && c <= int(rb.cells.size())) ? rb.cells[size_t(c - 1)] : emptySlot();
            const bool ea = isBlankSheetCell(a), eb = isBlankSheetCell(b);
            if (ea || eb) {
                // Both blank decides nothing under this key, so the next one is asked.
                if (ea == eb)
                    continue;
                // Settled before the direction is looked at: row a comes first when only b is
                // blank, ascending or descending.
                return eb;  // blanks last in either direction
            }
            const int cmp = compareSheetCells(a, b, k.caseSensitive);
            // Descending turns the whole order round, so texts then stand before numbers.
            if (cmp != 0)
                return k.ascending ? cmp < 0 : cmp > 0;
        }
        return false;
    });
}

// ---- colours

QRgb Sheet::fromBgr(quint32 bgr)
{
    // The lowest byte is red: 0xFF8000 gives red 0, green 128 and blue 255. The result is opaque.
    return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The alpha part is dropped, as the packed form has no place for it.
quint32 Sheet::toBgr(QRgb rgb)
{
    return quint32(qRed(rgb)) | (quint32(qGreen(rgb)) << 8) | (quint32(qBlue(rgb)) << 16);
}

// Takes what was typed into a cell and keeps a number cell a number where the entry allows.
// Returns false only when the value overflows, in which case the cell is left as it was.
bool storeEditedText(Sheet& sheet, int row, int col, const QString& text)
{
    // A copy, so the kind and pattern read here still hold while the cell is being overwritten.
    const Sheet::Cell x = sheet.cell(row, col);
    const QString t = text.trimmed();
    if (x.isNumber() && !t.isEmpty()) {
        QString plain = t;
        // Grouping commas are removed before the test: "1,234.50" is read as 1234.50. Without a
        // pattern the cell shows the entry as typed, commas included.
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
    // Reached by text cells, and by number cells given an empty or non-numeric entry. The latter
    // lose their kind and pattern, so a number typed there later is stored as text. A text cell
    // keeps its spaces as typed.
    sheet.setText(row, col, x.isNumber() ? t : text);
    return true;
}

} // namespace vemo
