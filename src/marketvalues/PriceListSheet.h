#pragma once
// The grid of the price list window: one row per list line (code, price as shown) and a
// hidden column with the kind of each code the update found ("E", "D", "O"). Loading a list,
// the edit checks, sorting, the lines a save writes, and the rows the update fills.
#include "marketvalues/PriceLists.h"
#include "portfolio/CodesHeld.h"
#include "core/FileIO.h"
#include "core/Money.h"
#include "core/ListMessage.h"
#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace vemo {

class Sheet;
struct SheetFont;

namespace PriceCol {
constexpr int Code = 1, Price = 2, Kind = 3;
}

// Three columns headed "ASXCode" and "Market Price", the third hidden, and one empty row,
// in `font` (printer font 2, neither bold nor italic).
void SetUpPriceSheet(Sheet& s, const SheetFont& font);
// Rows first..last centred, at the top of their cells, without wrapping.
void AlignPriceRows(Sheet& s, int first, int last);

// The rows of a list's lines: the code in capitals, the price where its value is not 0 (a
// price that is not a plain number shows its leading number). Kinds are cleared; an empty
// list leaves one empty row.
void FillPriceSheet(Sheet& s, const std::vector<PriceLine>& lines);
// Reads the list file at `path` into the grid. On a failure the grid is left as it was.
FileError LoadPriceList(const QString& path, Sheet& s);

// A price typed into the grid: "" for a blank text, the number formatted "########.00###"
// (".50", "1.50", "12.34568"), nothing when it is not a number.
std::optional<QString> TypedPrice(const QString& text);
inline const QString PriceFormat = QStringLiteral("########.00###");
inline const QString PriceNotNumeric = QStringLiteral("Price must be numeric.");

// Sorts the rows by kind, then by code (characters by their codes); rows with neither code
// nor price go. At least one row stays.
void SortPriceSheet(Sheet& s);

// The lines a save writes, in grid order: each row with a code or a price, both texts as
// shown. The first row (1..) whose code a list line cannot hold (ListFieldRefusal), when
// there is one.
struct PriceSheetLines {
    std::vector<std::pair<QString, QString>> lines;
    int badCodeRow = 0;
};
PriceSheetLines PriceLinesOfSheet(const Sheet& s);
// True when no row holds a code or a price.
bool PriceSheetIsBlank(const Sheet& s);
// The question before a list is saved with codes whose price is blank: "No price for CBA,
// NAB. Save anyway?", as a list message (the first few codes and the count of the rest, every
// code in its detail); an empty text when every code has one.
ListMessage NoPriceQuestion(const std::vector<std::pair<QString, QString>>& lines);
// The codes that the list of `existing` lines prices and `lines` (as a save writes them)
// leave without a price, not listing them or listing them without one, in the order of the
// list; each code once, in capitals. A changed price is no price lost.
QStringList CodesLosingTheirPrice(const std::vector<PriceLine>& existing,
                                  const std::vector<std::pair<QString, QString>>& lines);
// The question before a save replaces the list `listName` that the window did not open, where
// it holds a price for `codes` that the list saved leaves without one: "The price list
// 14Dec26.mv already holds a price for BHP, CBA, which this list leaves without one. Replace
// it?", as a list message. No is its answer by default.
ListMessage ReplaceListQuestion(const QString& listName, const QStringList& codes);

// The codes of the portfolios as the update lists them: ordered by code and kind letter
// without regard to case, one row each (code in column 1, kind in column 3). True when one
// of them is an option code.
bool FillUpdateRows(Sheet& s, QList<CodeHeld> codes);
// The decimals a price list shows ("0.00#"): a price that rounds to 0 at them is no price.
inline constexpr int PriceListDecimals = 3;
// `price` rounded to the price list's decimals; nothing when it shows there as 0 (or cannot be
// shown at all): such a price is no price, never written as 0.00.
std::optional<Money> ShownPrice(Money price);
// A price read from outside (a close, a price in a text or service file) divided by its unit
// `divisor` (1 for none): rounded once, from the value as the file holds it, to the price
// list's decimals, halves away from zero, never to four decimals first; nothing when it shows
// there as 0 (or cannot be shown at all). A double is taken at its shortest digits, so a close
// stored as a single is passed as SingleValue gives it.
std::optional<Money> ShownPriceOf(double value, double divisor = 1);
// A price a file gives a code that the list cannot take: the price as written, and whether it
// is a number (one that rounds to nothing at the list's decimals, is below zero or too large)
// or none.
struct UnusablePrice {
    QString text;
    bool number = false;
    bool negative = false;  // a number below zero, which is no price
    bool tooLarge = false;  // a number beyond what the list can hold
};
// A price a source found, into the price cell of `row`, formatted "0.00#".
void SetUpdatePrice(Sheet& s, int row, Money price);
// Fixed values of `fixed` into the price cells of the rows with a code, formatted "0.00#";
// a value of 0 is no value.
void PutFixedValues(Sheet& s, const CodeValues& fixed);

} // namespace vemo
