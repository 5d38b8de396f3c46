// The price list window's grid: loading, typed prices, sorting, the lines a save writes and
// the rows the update fills.
#include "marketvalues/PriceListSheet.h"
#include "core/Sheet.h"
#include "support/TempDir.h"
#include "support/QStringPrint.h"
#include <gtest/gtest.h>

using namespace vemo;

namespace {

// Exercises the price grid through its three text columns (code, price, kind), with rows counted
// from 1. The grid tests set up a sheet, fill it from a file, from setRows or from FillUpdateRows,
// run one operation and compare the result, mostly through rows(), which flattens each row to one
// string. Within a test the sheet carries over from step to step, so later checks depend on what
// the earlier ones left in it. TypedPrice and NoPriceQuestion are checked without a sheet.
Sheet priceSheet()
{
    Sheet s;
    SetUpPriceSheet(s, SheetFont{});
    return s;
}

// "code|price|kind" of every row.
QStringList rows(const Sheet& s)
{
    QStringList out;
    for (int r = 1; r <= s.maxRow(); ++r)
        out << QStringLiteral("%1|%2|%3").arg(s.textRC(r, 1), s.textRC(r, 2), s.textRC(r, 3));
    return out;
}

// Replaces the whole content. The clear has to come first: empty strings are skipped below, so a
// cell left from an earlier call would otherwise show through.
void setRows(Sheet& s, const QList<QStringList>& cells)
{
    s.clearContents();
    s.setMaxRow(int(cells.size()));
    for (int r = 1; r <= int(cells.size()); ++r)
        for (int c = 1; c <= int(cells[r - 1].size()); ++c)
            if (!cells[r - 1][c - 1].isEmpty())
                s.setText(r, c, cells[r - 1][c - 1]);
}

} // namespace

TEST(PriceListSheet, ALoadedListShowsCodesInCapitalsAndOnlyPricesNotZero)
{
    TestFolder t;
    // Each line is one shape. A price is read from its leading number, so "1.5x" loads as 1.5
    // while "abc" and 0 leave the cell empty. "JKL,1,2" keeps its code but gets no price, and
    // ",2.25" is a price without a code.
    t.write("05Jan04.mv", "abc,1.5\r\nABD,0\r\nXYZ\r\nDEF,1.5x\r\nGHI,abc\r\nJKL,1,2\r\n,2.25\r\n");
    Sheet s = priceSheet();
    ASSERT_FALSE(LoadPriceList(t.file("05JAN04.mv"), s));
    EXPECT_EQ(rows(s), QStringList({"ABC|1.5|", "ABD||", "XYZ||", "DEF|1.5|", "GHI||", "JKL||", "|2.25|"}));
    EXPECT_EQ(s.colText(1), "ASXCode");
    EXPECT_EQ(s.colText(2), "Market Price");
    EXPECT_TRUE(s.colHidden(3));
    EXPECT_EQ(s.style(7, 2).hAlign, HAlign::Center);
    EXPECT_EQ(s.style(7, 2).vAlign, VAlign::Top);

    t.write("empty.mv", "");
    ASSERT_FALSE(LoadPriceList(t.file("empty.mv"), s));
    EXPECT_EQ(rows(s), QStringList({"||"}));  // one empty row

    // A marker: a load that fails must leave the grid as it was, so this text has to survive the
    // missing file.
    s.setText(1, 1, "KEPT");
    EXPECT_EQ(LoadPriceList(t.file("missing.mv"), s).number, FileErr::FileNotFound);
    EXPECT_EQ(s.textRC(1, 1), "KEPT");
}

TEST(PriceListSheet, TypedPrices)
{
    // Three outcomes: a formatted price, an empty text for a blank entry (accepted), and nullopt
    // for text that is refused. Prices show two to five decimals and no leading zero, so 3 gives
    // 3.00 and 12.345678 gives 12.34568. The whole text must be a number: "1.5x" is refused here,
    // though a file load takes 1.5 from it.
    const struct { const char* typed; std::optional<QString> shown; } cases[] = {
        {"1.5", QStringLiteral("1.50")},   {".5", QStringLiteral(".50")},
        {"12.345678", QStringLiteral("12.34568")}, {" 3 ", QStringLiteral("3.00")},
        {"0", QStringLiteral(".00")},      {"-2", QStringLiteral("-2.00")},
        {"", QString()},                   {"  ", QString()},
        {"x", std::nullopt},               {"1,000", std::nullopt}, {"1.5x", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypedPrice(c.typed), c.shown) << c.typed;
}

TEST(PriceListSheet, SortByKindThenCodeDropsBlankRows)
{
    Sheet s = priceSheet();
    setRows(s, {{"ZZZ", "1.00", "O"}, {"", "", ""}, {"BHP", "2.00", "E"}, {" ", " ", ""},
                {"AAA", "", "O"}, {"WOW", "3.00", "D"}, {" CBA", "4.00", "E"}});
    // Seven rows become five: the empty row and the one holding only blanks go, while AAA stays
    // because it has a code. Kinds order as D, E, O before codes are compared.
    SortPriceSheet(s);
    // The code text as it stands: " CBA" comes before "BHP", then loses its blank.
    EXPECT_EQ(rows(s), QStringList({"WOW|3.00|D", "CBA|4.00|E", "BHP|2.00|E", "AAA||O", "ZZZ|1.00|O"}));
    EXPECT_EQ(s.activeRow(), 1);
    EXPECT_EQ(s.activeCol(), 2);

    // A list from a file has no kinds: by code.
    setRows(s, {{"TLS", "1", ""}, {"", ".5", ""}, {"ANZ", "", ""}});
    // The row without a code stays because it has a price, and its empty code sorts first.
    SortPriceSheet(s);
    EXPECT_EQ(rows(s), QStringList({"|.5|", "ANZ||", "TLS|1|"}));

    setRows(s, {{"", "", ""}, {"", "", ""}});
    // Both rows are blank and would be dropped, yet the grid keeps one empty row.
    SortPriceSheet(s);
    EXPECT_EQ(rows(s), QStringList({"||"}));
}

TEST(PriceListSheet, SortOfTenThousandRowsKeepsEveryPrice)
{
    Sheet s = priceSheet();
    s.setMaxRow(10000);
    for (int r = 1; r <= 10000; ++r) {
        // 7919 shares no factor with 10000, so each remainder comes up exactly once: r = 1 gives
        // 7919, r = 2 gives 5838.
        const int k = (r * 7919) % 10000;  // a permutation of 0..9999
        // Padding to four digits makes text order equal number order (C0009 before C0010), which
        // is what lets row r be expected to hold r - 1.
        s.setText(r, 1, QStringLiteral("C%1").arg(k, 4, 10, QLatin1Char('0')));
        // The price repeats the number in the code, so a price that parted from its row in the
        // sort would show.
        s.setText(r, 2, QString::number(k));
    }
    SortPriceSheet(s);
    ASSERT_EQ(s.maxRow(), 10000);
    for (int r = 1; r <= 10000; ++r) {
        ASSERT_EQ(s.textRC(r, 1), QStringLiteral("C%1").arg(r - 1, 4, 10, QLatin1Char('0')));
        ASSERT_EQ(s.textRC(r, 2), QString::number(r - 1));
    }
}

TEST(PriceListSheet, SaveLinesAreTheRowsWithACodeOrAPriceAsShown)
{
    Sheet s = priceSheet();
    setRows(s, {{"ABC", "1.50"}, {"", ""}, {"ABC", ""}, {"", ".50"}, {" ", "  "}, {"DEF ", " 2"}});
    // Rows 2 and 5 hold nothing but blanks and give no line. The second ABC stays, as duplicates
    // are not merged, and "DEF " and " 2" keep their blanks.
    PriceSheetLines out = PriceLinesOfSheet(s);
    EXPECT_EQ(out.badCodeRow, 0);
    const std::vector<std::pair<QString, QString>> want = {{"ABC", "1.50"}, {"ABC", ""}, {"", ".50"}, {"DEF ", " 2"}};
    EXPECT_EQ(out.lines, want);
    EXPECT_FALSE(PriceSheetIsBlank(s));

    // A comma separates code from price in the file, so a code holding one cannot be written. The
    // row reported is the sheet's: this is row 3, though only the second row that gives a line.
    s.setText(3, 1, "A,B");
    EXPECT_EQ(PriceLinesOfSheet(s).badCodeRow, 3);

    Sheet blank = priceSheet();
    EXPECT_TRUE(PriceSheetIsBlank(blank));
    EXPECT_TRUE(PriceLinesOfSheet(blank).lines.empty());
}

TEST(PriceListSheet, UpdateRowsComeInCodeAndKindOrderWithTheirFixedValues)
{
    Sheet s = priceSheet();
    const QList<CodeHeld> codes = {{"TLS", 'E'}, {"bhp", 'D'}, {"BHPA", 'O'}, {"AMP", 'E'}, {"BHP", 'E'}};
    EXPECT_TRUE(FillUpdateRows(s, codes));
    // Code and kind letter as one text: "BHPAO" < "bhpD" < "BHPE".
    EXPECT_EQ(rows(s), QStringList({"AMP||E", "BHPA||O", "bhp||D", "BHP||E", "TLS||E"}));
    EXPECT_FALSE(FillUpdateRows(s, {{"TLS", 'E'}}));

    // The one-code call above replaced the rows, so the full list has to be filled again before
    // the fixed values go in.
    FillUpdateRows(s, codes);
    // Values are matched by code whatever its letter case and kind, so BHP's 1.23456 reaches both
    // the D and the E row, as 1.235. A fixed value of 0 leaves AMP's cell empty.
    PutFixedValues(s, CodeValues::fromLines({{"tls", "2.5", true}, {"AMP", "0", true}, {"BHP", "1.23456", true}}));
    EXPECT_EQ(rows(s), QStringList({"AMP||E", "BHPA||O", "bhp|1.235|D", "BHP|1.235|E", "TLS|2.50|E"}));
}

// With thousands of codes the question was once taller than the screen, Yes and No far below
// it: the first few codes and the count of the rest, every code in the detail.
TEST(PriceListSheet, NoPriceQuestionNamesTheCodesSavedWithoutAPrice)
{
    using Lines = std::vector<std::pair<QString, QString>>;
    EXPECT_EQ(NoPriceQuestion({{"BHP", "30.00"}, {"", "1.50"}, {"", ""}}).text, "");
    // A price of blanks counts as missing, and "NAB " is named without its blank. Two codes fit in
    // the question, so the detail stays empty.
    const ListMessage two = NoPriceQuestion({{"CBA", ""}, {"BHP", "30.00"}, {"NAB ", "  "}});
    EXPECT_EQ(two.text, "No price for CBA, NAB. Save anyway?");
    EXPECT_EQ(two.detail, "");
    Lines many;
    QStringList codes;
    for (int i = 1; i <= 5215; ++i) {
        codes << QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'));
        many.push_back({codes.last(), QString()});
    }
    const ListMessage all = NoPriceQuestion(many);
    // Five codes are named, leaving 5215 - 5 = 5210 for the count of the rest.
    EXPECT_EQ(all.text, "No price for C0001, C0002, C0003, C0004, C0005 and 5,210 more (5,215 in all, listed in the "
                        "details). Save anyway?");
    EXPECT_EQ(all.detail, codes.join('\n'));
}
