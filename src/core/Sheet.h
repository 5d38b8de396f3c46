#pragma once
// The grid behind every list and report: what a builder fills, the view shows, the exporter
// writes and the print services page. Rows and columns count from 1. Each cell keeps its
// display text and, where it shows a number, the number itself (and the exact Money where
// there is one) with the pattern that made the text, so nobody reads a number back from
// display text.
//
// Column widths are in the grid's own units: 1/256 of the width of the digit "0" in the
// sheet's default font (2560 = ten characters; the unit stored layouts use). Row heights
// are in twips (1/1440 inch); 0 means the default height. Colours are QRgb values; the
// stored settings use the platform's blue-green-red integers, see fromBgr/toBgr.
#include "core/Money.h"
#include <QHash>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <array>
#include <functional>
#include <memory>
#include <memory_resource>
#include <new>
#include <optional>
#include <vector>

namespace vemo {

struct SheetFont {
    QString name = QStringLiteral("Arial");
    double size = 10;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    QRgb colour = 0xFF000000;  // opaque black
    bool operator==(const SheetFont&) const = default;
};

enum class HAlign : quint8 { General, Left, Center, Right };  // General: numbers right, text left
enum class VAlign : quint8 { Bottom, Center, Top };

// Edges of a cell's border.
namespace Edge {
constexpr quint8 Left = 1, Right = 2, Top = 4, Bottom = 8, All = 15;
}

// Line styles of a border, numbered as the grid component numbers them.
namespace BorderLine {
constexpr int Thin = 1, Medium = 2, Thick = 3, Double = 6;
}

struct CellStyle {
    std::optional<SheetFont> font;  // none: the sheet's default font
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Bottom;
    bool wrap = false;
    // Fill: pattern 0 none, 1 solid in fillColour; other patterns draw as solid too.
    quint8 fillPattern = 0;
    QRgb fillColour = 0xFFFFFFFF;
    quint8 borderEdges = 0;  // Edge:: bits
    quint8 borderStyle = BorderLine::Thin;  // a BorderLine
    QRgb borderColour = 0xFF000000;
    bool operator==(const CellStyle&) const = default;
};
size_t qHash(const CellStyle& s, size_t seed = 0);

struct CellRange {
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;  // inclusive; 0 = none
    bool isValid() const { return row1 >= 1 && col1 >= 1 && row2 >= row1 && col2 >= col1; }
    bool contains(int r, int c) const { return r >= row1 && r <= row2 && c >= col1 && c <= col2; }
};

struct SortKey {
    int col = 1;
    bool ascending = true;
    bool caseSensitive = false;
};

class Sheet {
public:
    enum class Kind : quint8 { Empty, Text, Number, Money };

    // A cell as a value: what cell() gives out. The sheet keeps its cells in a leaner form.
    struct Cell {
        QString text;      // what is shown
        QString format;    // number pattern that made the text (number cells)
        QString tag;       // a value kept beside the text, e.g. a yyyymmdd date or a code
        double number = 0;
        qint64 moneyRaw = 0;
        quint32 style = 0;  // index into the style table; 0 = plain
        Kind kind = Kind::Empty;
        bool isNumber() const { return kind == Kind::Number || kind == Kind::Money; }
    };

    Sheet();
    Sheet(int rows, int cols);

    // Size. Writing a cell beyond the last row or column extends the sheet.
    int maxRow() const { return int(rows_.list.size()); }
    int maxCol() const { return cols_; }
    void setMaxRow(int n);
    void setMaxCol(int n);
    void clear();          // every cell, style, row and column setting; keeps nothing
    void clearContents();  // every row goes; columns and display settings stay

    // Cells.
    void setText(int r, int c, const QString& text);
    // A text as the record files store it (the single-byte code page): what
    // setText(cp1252::decode(bytes)) does, without a QString on the way where the cell keeps
    // the text itself.
    void setStoredText(int r, int c, QByteArrayView bytes);
    void setNumber(int r, int c, double value, const QString& text, const QString& format = {});
    void setMoney(int r, int c, Money value, const QString& text, const QString& format = {});
    // setMoney and setNumber with the text the pattern makes of the value (FormatMoney's,
    // FormatNumber's).
    void putMoney(int r, int c, Money value, const QString& format);
    void putNumber(int r, int c, double value, const QString& format);
    void setTag(int r, int c, const QString& tag);
    void clearCell(int r, int c);
    // The cell's text without its leading and trailing blanks; a text cell left with none is
    // empty. Numbers, patterns, tags and styles stay.
    void trimText(int r, int c);
    void clearRange(const CellRange& range);  // contents only; styles stay
    QString textRC(int r, int c) const;
    // The text without a copy where the cell keeps it as Latin-1 (most short texts do); else
    // none, and textRC gives it.
    std::optional<QLatin1StringView> latin1Text(int r, int c) const { return slot(r, c).latin1(); }
    Cell cell(int r, int c) const;  // an empty cell outside the sheet
    Kind kind(int r, int c) const { return slot(r, c).kind; }
    bool isNumber(int r, int c) const { return slot(r, c).isNumber(); }
    double number(int r, int c) const { return slot(r, c).number(); }
    std::optional<Money> money(int r, int c) const;  // exact for money cells, rounded for numbers
    QString tag(int r, int c) const;

    // A value kept for each row that moves with it when rows are sorted, inserted or
    // deleted (a record number, say). 0 by default.
    void setRowTag(int r, qint64 tag);
    qint64 rowTag(int r) const;
    // A row that carries a note across the grid: the view runs each of its texts over the
    // empty cells to its right, and a fit of the columns to their contents passes it over; the
    // printouts print it as a line of its own, whole. It moves with its row as the row tag does.
    // A mark row is a note that tells of the row above it (a total's), printed with that row.
    void setNoteRow(int r, bool note = true);
    void setMarkRow(int r);
    bool isNoteRow(int r) const;  // mark rows too
    bool isMarkRow(int r) const;
    bool hasNoteRows() const;
    // A totals row, as the builder that wrote it knows it (never told by its text). `sources`
    // names the files its figures come from; none: every file its build reads. It moves with
    // its row.
    void setTotalsRow(int r, const QStringList& sources = {});
    bool isTotalsRow(int r) const;
    QStringList totalsSources(int r) const;
    // A section's or group's heading row, as the builder that wrote it knows it (never told by
    // its text): the printouts keep it on the page of the row under it. It moves with its row.
    void setHeadingRow(int r, bool heading = true);
    bool isHeadingRow(int r) const;

    void insertRows(int at, int count);   // before row `at`; at = maxRow()+1 appends
    // The sheet's rows become `rows` (numbers of its rows, each named once) in that order;
    // the others go. Each row keeps its cells, tags, styles, height and row tag.
    void keepRows(const std::vector<int>& rows);
    void deleteRows(int first, int count);

    // Styles. Each setter merges into the style of every cell of the range.
    const CellStyle& style(int r, int c) const;
    quint32 styleIndex(int r, int c) const { return slot(r, c).style; }  // the same index, the same style
    void setFont(const CellRange& range, const SheetFont& font);
    void setAlignment(const CellRange& range, HAlign h, VAlign v = VAlign::Bottom, bool wrap = false);
    void setFill(const CellRange& range, int pattern, QRgb colour);
    // outline draws the edges around the whole range; left..bottom each cell's own edges.
    // lineStyle is a BorderLine; any other number is taken as the nearest of thin to thick.
    void setBorder(const CellRange& range, bool outline, bool left, bool right, bool top,
                   bool bottom, int lineStyle = 1, QRgb colour = 0xFF000000);
    // Each cell of the range restyled by `change(style, column, look)`, where `look` (0 to
    // looks - 1) is what `beforeRow(r)` gave for the cell's row; `change` must depend on
    // nothing else: one pass, each style of a column changed once in each look. `beforeRow`
    // may work on the row's cells too, so that the work shares the pass.
    void restyleByColumn(const CellRange& range, int looks, const std::function<void(CellStyle&, int, int)>& change,
                         const std::function<int(int)>& beforeRow);
    SheetFont fontRC(int r, int c) const;  // the effective font of a cell

    // The selection and the active cell, as set by code or by the view.
    void setSelection(int row1, int col1, int row2, int col2);
    CellRange selection() const { return selection_; }
    void setActiveCell(int r, int c);
    int activeRow() const { return activeRow_; }
    int activeCol() const { return activeCol_; }
    // Style setters on the selection.
    void setFont(const SheetFont& font) { setFont(selection_, font); }
    void setAlignment(HAlign h, VAlign v = VAlign::Bottom, bool wrap = false) { setAlignment(selection_, h, v, wrap); }
    void setFill(int pattern, QRgb colour) { setFill(selection_, pattern, colour); }
    void setBorder(bool outline, bool left, bool right, bool top, bool bottom, int lineStyle = 1,
                   QRgb colour = 0xFF000000)
    {
        setBorder(selection_, outline, left, right, top, bottom, lineStyle, colour);
    }

    const SheetFont& defaultFont() const { return defaultFont_; }
    void setDefaultFont(const SheetFont& f) { defaultFont_ = f; }

    // Columns.
    static constexpr int DefaultColWidth = 2304;  // nine characters
    int colWidth(int c) const;
    void setColWidth(int c, int width);
    bool colHidden(int c) const;
    void setColHidden(int c, bool hidden);
    bool colLocked(int c) const;  // the view does not edit a locked column
    void setColLocked(int c, bool locked);
    QString colText(int c) const;  // heading text; may hold a line break
    bool colTextSet(int c) const;  // false: the heading bar shows the column's letters
    void setColText(int c, const QString& text);

    // Rows.
    int rowHeight(int r) const;  // twips; 0 = default
    void setRowHeight(int r, int twips);

    // Display.
    bool showColHeading() const { return showColHeading_; }
    void setShowColHeading(bool on) { showColHeading_ = on; }
    bool showRowHeading() const { return showRowHeading_; }
    void setShowRowHeading(bool on) { showRowHeading_ = on; }
    bool showGridLines() const { return showGridLines_; }
    void setShowGridLines(bool on) { showGridLines_ = on; }
    int frozenRows() const { return frozenRows_; }
    void setFrozenRows(int n) { frozenRows_ = n < 0 ? 0 : n; }
    int zoom() const { return zoom_; }  // percent
    void setZoom(int percent);

    // Sorts rows first..last (inclusive) by the keys, stable: numbers by value, texts
    // without regard to case unless a key asks for it, numbers before texts, empty cells
    // last whatever the direction. Styles, tags and row tags move with their rows.
    void sortRows(int first, int last, const std::vector<SortKey>& keys);

    // Unit conversions. Widths: 256 units per character.
    static constexpr int UnitsPerChar = 256;
    static double widthToChars(int width) { return double(width) / UnitsPerChar; }
    static int charsToWidth(double chars) { return int(chars * UnitsPerChar + 0.5); }
    static constexpr int TwipsPerPoint = 20;
    static QRgb fromBgr(quint32 bgr);  // the platform's 0x00BBGGRR to QRgb
    static quint32 toBgr(QRgb rgb);

private:
    enum class RowRole : quint8 { Plain, Totals, Note, Mark, Heading };
    // A cell as the sheet keeps it: a large report holds millions, so a short text of
    // Latin-1 characters (most amounts, dates and codes) lives in the cell itself rather than
    // in a heap block of its own, the pattern is an index into the sheet's few patterns and a
    // money cell keeps only its exact value. The tag lives with the row (few cells have one).
    class Slot {
    public:
        static constexpr int InlineChars = int(sizeof(QString));
        Slot() noexcept = default;
        Slot(const Slot& o) { copyFrom(o); }
        Slot(Slot&& o) noexcept { moveFrom(o); }
        Slot& operator=(const Slot& o);
        Slot& operator=(Slot&& o) noexcept;
        ~Slot() { dropText(); }

        void setText(const QString& text);
        void setLatin1(const char* text, int length);  // length <= InlineChars
        QString text() const;
        // The text as the cell keeps it when that is Latin-1 in the cell itself.
        std::optional<QLatin1StringView> latin1() const
        {
            if (textLength_ == InQString)
                return std::nullopt;
            return QLatin1StringView(text_, textLength_);
        }
        bool textIsBlank() const;  // empty or white space only
        bool trimText();           // false when nothing was cut
        int compareText(const Slot& o, Qt::CaseSensitivity cs) const;
        bool isNumber() const { return kind == Kind::Number || kind == Kind::Money; }
        double number() const;

        union {
            double numberValue = 0;  // number cells
            qint64 moneyRaw;         // money cells
        };
        quint32 style = 0;   // index into the style table; 0 = plain
        quint16 format = 0;  // index into the sheet's patterns; 0 = none
        Kind kind = Kind::Empty;

    private:
        static constexpr quint8 InQString = 0xFF;
        void dropText() noexcept;
        void copyFrom(const Slot& o);
        void moveFrom(Slot& o) noexcept;
        QString* str() { return std::launder(reinterpret_cast<QString*>(text_)); }
        const QString* str() const { return std::launder(reinterpret_cast<const QString*>(text_)); }
        alignas(QString) char text_[sizeof(QString)] = {};
        quint8 textLength_ = 0;  // Latin-1 characters in text_, or InQString
    };
    // A row's cells and tags come from its sheet's arena: a large report is built row by row
    // and dropped whole on every refresh, and a block per row freed one by one (after a sort,
    // in no order of memory) cost more than the rest of the refresh.
    struct RowData {
        explicit RowData(std::pmr::memory_resource* arena) : cells(arena), tags(arena) {}
        RowData(const RowData& o, std::pmr::memory_resource* arena)
            : cells(o.cells, arena), tags(o.tags, arena), tag(o.tag), height(o.height), role(o.role),
              sources(o.sources) {}
        RowData(RowData&&) noexcept = default;
        RowData& operator=(RowData&&) = default;
        std::pmr::vector<Slot> cells;  // may be shorter than cols_: the rest are empty
        struct Tag {
            int col;
            QString text;
        };
        std::pmr::vector<Tag> tags;  // the row's tagged cells, a few at most, none empty
        qint64 tag = 0;
        int height = 0;
        RowRole role = RowRole::Plain;
        quint16 sources = 0;  // a totals row's files: an index into totalsSources_, 0 = none named
    };
    // The rows with the arena their blocks come from; a copy gets an arena of its own.
    class RowStore {
    public:
        RowStore() = default;
        RowStore(const RowStore& o);
        RowStore& operator=(const RowStore& o);
        RowStore(RowStore&& o) noexcept;
        RowStore& operator=(RowStore&& o) noexcept;
        ~RowStore();  // the rows before their arena
        RowData make() { return RowData(arena()); }
        void resize(size_t n);
        void clear();  // every row, and the arena's memory with them
        std::vector<RowData> list;

    private:
        class Arena;
        std::pmr::memory_resource* arena();
        std::unique_ptr<Arena> arena_;
    };
    struct ColData {
        int width = DefaultColWidth;
        bool hidden = false;
        bool locked = false;
        QString heading;
        bool headingSet = false;  // an empty heading once set stays blank, not lettered
    };

    Slot& cellRef(int r, int c);  // extends the sheet as needed; r, c >= 1
    // The cell made a number or money cell of the value in the pattern; its text is the caller's.
    Slot& numberSlot(int r, int c, double value, const QString& format);
    Slot& moneySlot(int r, int c, Money value, const QString& format);
    const Slot& slot(int r, int c) const;  // an empty slot outside the sheet
    quint16 formatIndex(const QString& format);
    static const Slot& emptySlot();
    ColData& colRef(int c);
    quint32 intern(const CellStyle& s);
    static constexpr quint32 UnknownStyle = quint32(-1);
    // Restyles the range by change(style, column, look), each row in the look beforeRow(row)
    // gives (0 to looks - 1); `to` keeps what each style became ([style][look][column] when
    // by column, else [style][look]).
    template <typename F, typename B, typename Table>
    void restyle(const CellRange& range, bool byColumn, int looks, F change, B beforeRow, Table& to);
    template <typename F> void restyleCells(const CellRange& range, F change)  // by style alone
    {
        QVarLengthArray<quint32, 64> to;
        restyle(range, false, 1, [&](CellStyle& s, int, int) { change(s); }, [](int) { return 0; }, to);
    }

    RowStore rows_;
    std::vector<ColData> colData_;  // may be shorter than cols_
    int cols_ = 0;
    std::vector<CellStyle> styles_;     // [0] = plain
    std::vector<QString> formats_;      // [0] = none
    std::vector<QStringList> totalsSources_;  // the files totals rows name; [0] none, made with the first
    QHash<QString, quint16> formatIx_;
    quint16 lastFormat_ = 0;  // the pattern asked for last: a cell mostly takes its neighbour's
    QHash<CellStyle, quint32> styleIx_;
    size_t lastInterned_ = 0;
    struct FontMemo {
        std::optional<SheetFont> font;  // a font set lately
        std::vector<quint32> to;        // the style each style became with it
    };
    std::array<FontMemo, 4> fontMemos_;  // body, heading and marked fonts take turns
    size_t nextFontMemo_ = 0;
    SheetFont defaultFont_;
    CellRange selection_;
    int activeRow_ = 1, activeCol_ = 1;
    bool showColHeading_ = true;
    bool showRowHeading_ = true;
    bool showGridLines_ = true;
    int frozenRows_ = 0;
    int zoom_ = 100;
};

// Stores typed text into a cell: a number cell stays a number (money exactly) and is shown
// again in its pattern; an empty text empties it; other text becomes text. A number too large
// for its cell is refused: false, and the cell keeps its value. Shared by the view and by tests.
bool storeEditedText(Sheet& sheet, int row, int col, const QString& text);

} // namespace vemo
