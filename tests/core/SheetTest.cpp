#include "core/Format.h"
#include "core/HeapReuse.h"
#include "core/Cp1252.h"
#include "core/Sheet.h"
#include <gtest/gtest.h>

using namespace vemo;

namespace {
QStringList column(const Sheet& s, int c, int from = 1, int to = -1)
{
    QStringList out;
    for (int r = from; r <= (to < 0 ? s.maxRow() : to); ++r)
        out << s.textRC(r, c);
    return out;
}
} // namespace

TEST(Sheet, NumbersAreKeptBesideTheirText)
{
    Sheet s;
    s.setNumber(2, 3, -1234.5, "(1,234.50)", "#,##0.00;(#,##0.00)");
    s.setMoney(3, 3, Money::fromRaw(123456789), "12,345.68");
    s.setText(4, 3, "12");

    EXPECT_EQ(s.maxRow(), 4);  // writing extends the sheet
    EXPECT_EQ(s.maxCol(), 3);
    EXPECT_EQ(s.textRC(2, 3), "(1,234.50)");
    EXPECT_TRUE(s.isNumber(2, 3));
    EXPECT_DOUBLE_EQ(s.number(2, 3), -1234.5);
    EXPECT_EQ(s.cell(2, 3).format, "#,##0.00;(#,##0.00)");
    EXPECT_EQ(s.money(3, 3)->raw(), 123456789);  // exact, not the rounded display
    EXPECT_FALSE(s.isNumber(4, 3));               // digits typed as text stay text
    EXPECT_FALSE(s.money(4, 3).has_value());

    s.setText(2, 3, "n/a");  // text over a number drops the number
    EXPECT_FALSE(s.isNumber(2, 3));
    EXPECT_EQ(s.cell(2, 3).format, "");

    // Reads outside the sheet are empty, not errors.
    EXPECT_EQ(s.textRC(99, 99), "");
    EXPECT_EQ(s.textRC(0, 1), "");
}

TEST(Sheet, StylesApplyToTheirRangeOnly)
{
    Sheet s(5, 4);
    SheetFont bold;
    bold.name = "Times New Roman";
    bold.size = 12;
    bold.bold = true;
    bold.colour = Sheet::fromBgr(0x0000FF);  // red in blue-green-red order

    // As the report-font routine does: select a whole row and set its font.
    s.setSelection(3, 1, 3, s.maxCol());
    s.setFont(bold);
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(s.fontRC(3, c), bold) << c;
    EXPECT_EQ(s.fontRC(2, 1), s.defaultFont());
    EXPECT_EQ(s.fontRC(4, 4), s.defaultFont());
    EXPECT_EQ(qRed(s.fontRC(3, 1).colour), 255);
    EXPECT_EQ(Sheet::toBgr(s.fontRC(3, 1).colour), 0x0000FFu);

    // Later settings merge: the font stays when alignment and fill are added.
    s.setAlignment({3, 2, 3, 2}, HAlign::Center, VAlign::Center);
    s.setFill({3, 2, 4, 2}, 1, Sheet::fromBgr(0x80FFFF));
    EXPECT_EQ(s.fontRC(3, 2), bold);
    EXPECT_EQ(s.style(3, 2).hAlign, HAlign::Center);
    EXPECT_EQ(s.style(4, 2).hAlign, HAlign::General);
    EXPECT_EQ(s.style(4, 2).fillColour, qRgb(255, 255, 128));
    EXPECT_EQ(s.style(4, 3).fillPattern, 0);

    // The outline goes round the range; own edges go on every cell.
    s.setBorder({1, 1, 2, 2}, true, false, false, false, false);
    EXPECT_EQ(s.style(1, 1).borderEdges, Edge::Left | Edge::Top);
    EXPECT_EQ(s.style(2, 2).borderEdges, Edge::Right | Edge::Bottom);
    s.setBorder({5, 4, 5, 4}, true, true, true, true, true);
    EXPECT_EQ(s.style(5, 4).borderEdges, Edge::All);
    // A double line is kept as such; other styles beyond thick are taken as thick.
    s.setBorder({6, 1, 6, 2}, false, false, false, false, true, BorderLine::Double);
    EXPECT_EQ(s.style(6, 2).borderStyle, BorderLine::Double);
    s.setBorder({7, 1, 7, 1}, false, false, false, false, true, 5);
    EXPECT_EQ(s.style(7, 1).borderStyle, BorderLine::Thick);

    // Clearing contents keeps the look of the cells.
    s.setText(3, 1, "x");
    s.clearRange({3, 1, 3, 4});
    EXPECT_EQ(s.textRC(3, 1), "");
    EXPECT_EQ(s.fontRC(3, 1), bold);
}

TEST(Sheet, ColumnsKeepWidthsHeadingsAndHiddenFlags)
{
    Sheet s(2, 3);
    EXPECT_EQ(s.colWidth(2), Sheet::DefaultColWidth);
    s.setColWidth(2, 2560);
    s.setColHidden(3, true);
    s.setColText(1, "Total\r\nCost");
    EXPECT_EQ(s.colWidth(2), 2560);
    EXPECT_DOUBLE_EQ(Sheet::widthToChars(2560), 10.0);
    EXPECT_EQ(Sheet::charsToWidth(15), 3840);
    EXPECT_TRUE(s.colHidden(3));
    EXPECT_FALSE(s.colHidden(2));
    EXPECT_EQ(s.colText(1), "Total\r\nCost");

    // Narrowing the sheet drops the settings of the columns cut off.
    s.setMaxCol(2);
    EXPECT_FALSE(s.colHidden(3));
    s.setMaxCol(3);
    EXPECT_FALSE(s.colHidden(3));
}

TEST(Sheet, SortOrdersABlockByKeys)
{
    // Rows 1 and 6 are a heading and a total line that the sort must leave in place.
    Sheet s;
    s.setText(1, 1, "Code");
    struct Row { const char* code; double amount; } rows[] = {
        {"bhp", 10}, {"ANZ", 9}, {"Bhp", 2}, {"", 1}, {"anz", 9},
    };
    for (int i = 0; i < 5; ++i) {
        s.setText(2 + i, 1, rows[i].code);
        s.setNumber(2 + i, 2, rows[i].amount, QString::number(rows[i].amount));
        s.setRowTag(2 + i, 100 + i);
    }
    s.setText(7, 1, "Total");
    SheetFont red;
    red.colour = qRgb(255, 0, 0);
    s.setFont({2, 1, 2, 2}, red);  // the first "bhp" row

    // Codes without regard to case (stable: "ANZ" before "anz"), blanks last, then
    // amounts by value where "9" < "10" (as text "10" would come first).
    s.sortRows(2, 6, {{1, true, false}, {2, true, false}});
    EXPECT_EQ(column(s, 1), (QStringList{"Code", "ANZ", "anz", "Bhp", "bhp", "", "Total"}));
    EXPECT_EQ(s.rowTag(2), 101);
    EXPECT_EQ(s.rowTag(3), 104);
    EXPECT_EQ(s.rowTag(5), 100);
    EXPECT_EQ(s.fontRC(5, 1), red);  // the look moves with its row
    EXPECT_EQ(s.fontRC(2, 1), s.defaultFont());

    // Descending amounts; a blank code does not matter when the key is another column.
    s.sortRows(2, 6, {{2, false, false}});
    EXPECT_EQ(column(s, 2, 2, 6), (QStringList{"10", "9", "9", "2", "1"}));
    EXPECT_EQ(column(s, 1, 2, 3), (QStringList{"bhp", "ANZ"}));  // stable among the 9s

    // Case-sensitive when asked: capitals first in Unicode order.
    s.sortRows(2, 6, {{1, true, true}});
    EXPECT_EQ(column(s, 1, 2, 6), (QStringList{"ANZ", "Bhp", "anz", "bhp", ""}));

    // Texts rank above numbers, so descending puts them first; blanks stay last.
    Sheet m;
    m.setText(1, 1, "x");
    m.setNumber(2, 1, 5, "5");
    m.setText(3, 1, "");
    m.setNumber(4, 1, 7, "7");
    m.sortRows(1, 4, {{1, false, false}});
    EXPECT_EQ(column(m, 1), (QStringList{"x", "7", "5", ""}));
}

TEST(Sheet, InsertAndDeleteRowsMoveTheirData)
{
    Sheet s;
    for (int r = 1; r <= 4; ++r) {
        s.setText(r, 1, QString::number(r));
        s.setRowTag(r, r);
    }
    // What a row is (a builder's totals row and the files it totals, a note, a mark) moves with it.
    s.setTotalsRow(2, {"/data/DORI1.EQY"});
    s.setTotalsRow(3);
    s.setMarkRow(4);
    s.insertRows(2, 2);
    EXPECT_EQ(column(s, 1), (QStringList{"1", "", "", "2", "3", "4"}));
    EXPECT_EQ(s.rowTag(4), 2);
    EXPECT_EQ(s.totalsSources(4), QStringList{"/data/DORI1.EQY"});
    EXPECT_TRUE(s.isTotalsRow(5));
    EXPECT_TRUE(s.totalsSources(5).isEmpty());
    EXPECT_TRUE(s.isMarkRow(6) && s.isNoteRow(6) && !s.isTotalsRow(6));
    EXPECT_FALSE(s.isTotalsRow(2) || s.isNoteRow(2) || s.isTotalsRow(1));
    const Sheet copy = s;
    EXPECT_EQ(copy.totalsSources(4), QStringList{"/data/DORI1.EQY"});
    s.deleteRows(2, 3);
    EXPECT_EQ(column(s, 1), (QStringList{"1", "3", "4"}));
    s.deleteRows(3, 10);  // past the end: up to the last row
    EXPECT_EQ(s.maxRow(), 2);
}

TEST(Sheet, EditedTextKeepsANumberCellANumber)
{
    Sheet s;
    s.setMoney(1, 1, Money::fromRaw(12345000), "1,234.50", "#,##0.00;(#,##0.00)");
    s.setNumber(1, 2, 3, "3");
    s.setTag(1, 1, "20240131");

    storeEditedText(s, 1, 1, " -2,000.125 ");
    EXPECT_EQ(s.cell(1, 1).kind, Sheet::Kind::Money);
    EXPECT_EQ(s.money(1, 1)->raw(), -20001250);  // exact, from the typed digits
    EXPECT_EQ(s.textRC(1, 1), FormatMoney(Money::fromRaw(-20001250), "#,##0.00;(#,##0.00)"));
    EXPECT_EQ(s.tag(1, 1), "20240131");  // the kept value survives an edit

    storeEditedText(s, 1, 2, "2.5");  // no pattern: the typed text is shown
    EXPECT_DOUBLE_EQ(s.number(1, 2), 2.5);
    EXPECT_EQ(s.textRC(1, 2), "2.5");

    storeEditedText(s, 1, 2, "abc");  // not a number: text, for the window to refuse
    EXPECT_FALSE(s.isNumber(1, 2));
    EXPECT_EQ(s.textRC(1, 2), "abc");
}

TEST(Sheet, AnEditedNumberTooLargeForItsCellIsRefusedNotStoredAsZero)
{
    Sheet s;
    s.setMoney(1, 1, Money::fromRaw(12345000), "1,234.50", "#,##0.00");
    s.setNumber(1, 2, 3, "3");
    EXPECT_FALSE(storeEditedText(s, 1, 1, "1e15"));  // beyond the money range
    EXPECT_FALSE(storeEditedText(s, 1, 2, "1e999"));
    EXPECT_EQ(s.money(1, 1)->raw(), 12345000);
    EXPECT_EQ(s.textRC(1, 1), "1,234.50");
    EXPECT_DOUBLE_EQ(s.number(1, 2), 3);
    EXPECT_TRUE(storeEditedText(s, 1, 1, "922337203685477.5807"));
    EXPECT_EQ(s.money(1, 1)->raw(), INT64_MAX);
}

TEST(Sheet, ManyRowsShareFewStyles)
{
    // A long report: styling row by row stays fast and cheap.
    Sheet s(40000, 12);
    SheetFont f;
    f.bold = true;
    for (int r = 1; r <= 40000; ++r) {
        s.setNumber(r, 1, 40000 - r, QString::number(40000 - r));
        if (r % 10 == 0) {
            s.setSelection(r, 1, r, 12);
            s.setFont(f);
        }
    }
    s.sortRows(1, 40000, {{1, true, false}});
    EXPECT_EQ(s.textRC(1, 1), "0");
    EXPECT_EQ(s.textRC(40000, 1), "39999");
    EXPECT_TRUE(s.fontRC(40000 - 10 + 1, 5).bold);  // 39990 was in row 10, a bold row
}

// Texts are kept in two forms (short Latin-1 texts inside the cell, the others apart): every
// kind of text must come back as it went in, sort as text and move with its row.
TEST(Sheet, EveryTextComesBackAsItWentInAndSortsAsText)
{
    const QString longText = QStringLiteral("A security name longer than the cell itself");
    const QString wide = QStringLiteral("Ünïcødé € ok");  // not Latin-1 (the euro sign)
    const QString texts[] = {QStringLiteral("b"), longText, wide, QStringLiteral("é latin-1"),
                             QStringLiteral("exactly twenty-four char"), QStringLiteral("  "),
                             QStringLiteral("A")};
    Sheet s;
    int r = 1;
    for (const QString& t : texts) {
        s.setText(r, 1, t);
        s.setTag(r, 2, QStringLiteral("tag%1").arg(r));
        s.setRowTag(r, r);
        ++r;
    }
    for (int i = 0; i < int(std::size(texts)); ++i)
        EXPECT_EQ(s.textRC(i + 1, 1), texts[i]) << i;

    s.sortRows(1, s.maxRow(), {{1, true, false}});
    // Case-insensitive text order, the blank text last; each row keeps its tags.
    EXPECT_EQ(column(s, 1), QStringList({"A", longText, "b", "exactly twenty-four char", "é latin-1", wide, "  "}));
    for (int row = 1; row <= s.maxRow(); ++row)
        EXPECT_EQ(s.tag(row, 2), QStringLiteral("tag%1").arg(s.rowTag(row))) << row;

    // A copy owns its texts; overwriting or clearing the original leaves the copy alone.
    Sheet copy = s;
    s.setText(2, 1, "short");
    s.clearCell(1, 2);
    EXPECT_EQ(copy.textRC(2, 1), longText);
    EXPECT_EQ(s.tag(1, 2), "");
    EXPECT_EQ(copy.tag(1, 2), QStringLiteral("tag%1").arg(copy.rowTag(1)));

    s.insertRows(1, 2);
    s.deleteRows(4, 1);
    EXPECT_EQ(s.textRC(3, 1), "A");
    EXPECT_EQ(s.textRC(4, 1), "b");
    EXPECT_EQ(s.tag(4, 2), QStringLiteral("tag%1").arg(s.rowTag(4)));
}

// putMoney and putNumber write what setMoney(FormatMoney) and setNumber(FormatNumber) write,
// whether the text fits the cell or not.
TEST(Sheet, ValuesPutInTheirPatternEqualTheirFormattedText)
{
    const struct {
        qint64 raw;
        const char* pattern;
    } cases[] = {
        {123456789, "########.00 ;(########.00)"},
        {-123456789, "########.00 ;(########.00)"},
        {0, "########.00 ;(########.00)"},
        {-49, "#,##0.00"},
        {12345678901234567, "#,##0.00 \"dollars and no cents at all\""},  // too long for the cell
        {25000, "0.0 \"€\""},                                              // not Latin-1
        {5, "0.00%;-0.00%;\"nil\""},
        {0, "0.00%;-0.00%;\"nil\""},
    };
    Sheet s;
    int r = 1;
    for (const auto& c : cases) {
        const Money m = Money::fromRaw(c.raw);
        const QString pattern = QString::fromUtf8(c.pattern);
        s.putMoney(r, 1, m, pattern);
        s.setMoney(r, 2, m, FormatMoney(m, pattern), pattern);
        EXPECT_EQ(s.textRC(r, 1), s.textRC(r, 2)) << c.pattern;
        EXPECT_EQ(s.cell(r, 1).format, pattern);
        EXPECT_EQ(s.money(r, 1)->raw(), c.raw);
        // The same value as a number.
        const double v = m.toDouble();
        s.putNumber(r, 3, v, pattern);
        s.setNumber(r, 4, v, FormatNumber(v, pattern), pattern);
        EXPECT_EQ(s.textRC(r, 3), s.textRC(r, 4)) << c.pattern;
        EXPECT_EQ(s.number(r, 3), v);
        ++r;
    }
}

// A grid freed and built again must find its memory in the heap, not fault it in afresh: the
// setting has to reach the C library (it once compiled to nothing).
TEST(Sheet, LargeBlocksStayInTheHeap)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator takes no settings of the C library's";
#elif defined(__GLIBC__)
    EXPECT_TRUE(KeepLargeBlocksInHeap());
#else
    GTEST_SKIP() << "only the GNU C library takes these settings";
#endif
}

TEST(Sheet, KeptRowsComeInTheirNewOrderWithAllTheyHeld)
{
    Sheet s;
    for (int r = 1; r <= 5; ++r) {
        s.setText(r, 1, QStringLiteral("  row %1  ").arg(r));
        s.setTag(r, 1, QStringLiteral("t%1").arg(r));
        s.setRowTag(r, r * 10);
        s.setRowHeight(r, r * 20);
    }
    s.setMoney(4, 2, Money::fromRaw(-123400), " (12.34) ", "#0.00;(#0.00)");
    s.setText(4, 3, QStringLiteral("   "));
    s.setText(4, 4, QStringLiteral("  A name with € that is far too long to sit inside a cell  "));
    s.keepRows({4, 2});

    ASSERT_EQ(s.maxRow(), 2);
    EXPECT_EQ(column(s, 1), QStringList({"  row 4  ", "  row 2  "}));
    EXPECT_EQ(s.tag(1, 1), "t4");
    EXPECT_EQ(s.rowTag(2), 20);
    EXPECT_EQ(s.rowHeight(1), 80);

    for (int c = 1; c <= 4; ++c)
        s.trimText(1, c);
    EXPECT_EQ(s.textRC(1, 1), "row 4");
    EXPECT_EQ(s.textRC(1, 2), "(12.34)");  // a number keeps its value and pattern
    EXPECT_EQ(s.kind(1, 2), Sheet::Kind::Money);
    EXPECT_EQ(s.money(1, 2)->raw(), -123400);
    EXPECT_EQ(s.cell(1, 2).format, "#0.00;(#0.00)");
    EXPECT_EQ(s.kind(1, 3), Sheet::Kind::Empty);  // nothing but blanks: no text left
    EXPECT_EQ(s.textRC(1, 4), "A name with € that is far too long to sit inside a cell");
    EXPECT_EQ(s.tag(1, 1), "t4");
}

// A sheet's rows live in an arena that is rewound when they all go: rows built again after a
// clear, copies, moved sheets and sheets assigned over must each read what was put in them.
TEST(Sheet, RowsReadRightAcrossRebuildsCopiesAndMoves)
{
    const QString longText = QStringLiteral("A name far too long to sit inside the cell, with €");
    const auto fill = [&](Sheet& s, int rows, int salt) {
        for (int r = 1; r <= rows; ++r) {
            s.setText(r, 1, QStringLiteral("r%1-%2").arg(r).arg(salt));
            s.setText(r, 3, longText + QString::number(r + salt));
            s.putMoney(r, 4, Money::fromInt(r + salt), QStringLiteral("#0.00"));
            s.setTag(r, 5, QStringLiteral("t%1").arg(r + salt));
        }
    };
    const auto reads = [&](const Sheet& s, int rows, int salt) {
        if (s.maxRow() != rows)
            return false;
        for (int r = 1; r <= rows; r += 97)
            if (s.textRC(r, 1) != QStringLiteral("r%1-%2").arg(r).arg(salt)
                || s.textRC(r, 3) != longText + QString::number(r + salt)
                || s.money(r, 4)->raw() != Money::fromInt(r + salt).raw() || s.tag(r, 5) != QStringLiteral("t%1").arg(r + salt))
                return false;
        return true;
    };
    Sheet s;
    fill(s, 30000, 1);
    Sheet copy = s;
    for (const auto& [rows, salt] : {std::pair{10, 2}, {40000, 3}, {500, 4}}) {
        s.clearContents();
        fill(s, rows, salt);
        EXPECT_TRUE(reads(s, rows, salt)) << rows;
    }
    EXPECT_TRUE(reads(copy, 30000, 1));

    Sheet moved = std::move(copy);
    EXPECT_TRUE(reads(moved, 30000, 1));
    moved = s;  // assigned over while it holds rows of its own
    EXPECT_TRUE(reads(moved, 500, 4));
    s = Sheet();
    EXPECT_EQ(s.maxRow(), 0);
    fill(s, 200, 5);
    EXPECT_TRUE(reads(s, 200, 5));
    EXPECT_TRUE(reads(moved, 500, 4));

    // Cut to its first rows, as a list is before it is listed again: they keep all they held
    // (the sheet starts its memory afresh under them), and the sheet fills again as before.
    fill(s, 3000, 6);
    s.setRowHeight(2, 300);
    s.setRowTag(2, 77);
    s.setMaxRow(2);
    EXPECT_TRUE(reads(s, 2, 6));
    EXPECT_EQ(s.rowHeight(2), 300);
    EXPECT_EQ(s.rowTag(2), 77);
    EXPECT_EQ(s.textRC(3, 1), QString());
    fill(s, 2500, 7);
    EXPECT_TRUE(reads(s, 2500, 7));
}

// A stored text goes into its cell as the code page reads it, whether the cell keeps it
// itself or not.
TEST(Sheet, StoredTextsReadAsTheirCodePageCharacters)
{
    const QByteArray texts[] = {"", "BHP", "  padded  ", "\x80 euro \x9f", "caf\xe9 \xff", QByteArray(40, 'x'),
                                "exactly twenty-four char"};
    Sheet s;
    for (int i = 0; i < int(std::size(texts)); ++i) {
        s.setText(i + 1, 1, QStringLiteral("old"));
        s.setStoredText(i + 1, 1, texts[i]);
        EXPECT_EQ(s.textRC(i + 1, 1), cp1252::decode(texts[i])) << i;
        EXPECT_EQ(s.kind(i + 1, 1), texts[i].isEmpty() ? Sheet::Kind::Empty : Sheet::Kind::Text) << i;
    }
}

TEST(Sheet, TagsGoWithTheirCellsAndColumns)
{
    Sheet s(2, 6);
    s.setTag(1, 2, "two");
    s.setTag(1, 5, "five");
    s.setTag(1, 2, "deux");
    EXPECT_EQ(s.tag(1, 2), "deux");
    EXPECT_EQ(s.tag(1, 3), "");
    s.setTag(1, 2, "");
    EXPECT_EQ(s.tag(1, 2), "");
    EXPECT_EQ(s.tag(1, 5), "five");
    s.setTag(2, 4, "four");
    s.clearCell(2, 4);
    EXPECT_EQ(s.tag(2, 4), "");
    s.setMaxCol(4);  // a narrower sheet drops the tags past its last column
    s.setMaxCol(6);
    EXPECT_EQ(s.tag(1, 5), "");
}

// Restyling by look and column, and fonts set row after row in turns: each cell ends as if
// styled on its own.
TEST(Sheet, RestylingByLookAndFontsInTurnsGiveEachCellItsOwnStyle)
{
    Sheet s(12, 3);
    SheetFont fonts[6];
    for (int i = 0; i < 6; ++i)
        fonts[i].size = 8 + i;
    for (int r = 1; r <= 12; ++r)
        s.setFont({r, 1, r, 3}, fonts[r % 6]);  // more fonts than are remembered
    for (int r = 1; r <= 12; ++r)
        EXPECT_EQ(s.fontRC(r, 2).size, 8 + r % 6) << r;

    s.restyleByColumn({1, 1, 12, 3}, 3,
                      [](CellStyle& st, int col, int look) {
                          if (look == 2)
                              return;
                          st.hAlign = col == 1 ? HAlign::Left : HAlign::Right;
                          st.fillPattern = quint8(look + 1);
                      },
                      [](int r) { return r % 3; });
    for (int r = 1; r <= 12; ++r)
        for (int c = 1; c <= 3; ++c) {
            const CellStyle& st = s.style(r, c);
            EXPECT_EQ(st.font->size, 8 + r % 6) << r;
            EXPECT_EQ(st.fillPattern, r % 3 == 2 ? 0 : r % 3 + 1) << r;
            EXPECT_EQ(st.hAlign, r % 3 == 2 ? HAlign::General : c == 1 ? HAlign::Left : HAlign::Right) << r << c;
        }
    EXPECT_EQ(s.styleIndex(3, 2), s.styleIndex(9, 3));  // one style, made once
}
