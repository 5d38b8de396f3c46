#pragma once
// What the trading and dividend lists share: which records a list shows, the columns of its
// two grids, the look of their rows, the records behind the rows and the one reader of a
// number typed into a cell.
//
// A transaction row of either grid keeps the whole record it shows (with the record number it
// came from) in the list's store; the row's tag in the sheet is its place in that store plus
// one, and its Item cell shows the record number. Every other row (totals, spare rows) has
// the tag 0 and an empty Item cell. Edits go into the row's record as they are accepted, so a
// save writes each record from its own fields and never reads display text back.
#include "portfolio/Records.h"
#include "core/FileIO.h"
#include "core/Money.h"
#include "core/Sheet.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace vemo {

// Which records a list shows, taken from the choosers when the window opens.
struct ListScope {
    bool AllTrans = true;
    QString RangeFrom, RangeTo;  // yyyymmdd, both inclusive, read when AllTrans is false
    bool ByCode = false;
    QString CodeSought;          // compared trimmed, letter case counting

    // Every record of both files: the only list that is edited and saved.
    bool fullList() const { return AllTrans && !ByCode; }
    bool admits(const QString& code, const QString& tranDate) const;
};

// The trading grid's columns.
namespace TradeCol {
enum : int {
    Item = 1, Code, Date, Type, Holding, Units, UnitPrice, Charges, GST, Total, Ave, CPI, BuyDate,
    BuyCosts, BuyCPI, BuyUnit, BuyCost, IndexedGL, Gain, Bkr, Srn, Memo, Tn, Bank, Inst, Industry,
    Count = Industry
};
}
// The dividend grid's columns; the six extended amounts stand in Ext1 .. Ext1 + 5.
namespace DivCol {
enum : int {
    Item = 1, Code, Date, Type, Details, Received, Unfranked, Franked, Imputed, WithTax, Ext1,
    Bank = 17, Count = Bank
};
}

// Colours of the list rows.
inline constexpr QRgb ListBlack = 0xFF000000;
inline constexpr QRgb ListRed = 0xFFC00000;
inline constexpr QRgb ListNavy = 0xFF000080;
inline constexpr QRgb ListSilver = 0xFFC0C0C0;
inline constexpr QRgb ListDeletedGrey = 0xFF808080;

// The patterns of the lists.
inline const QString AmountPattern = QStringLiteral("########.00");
inline const QString TotalPattern = QStringLiteral("########.00 ;(########.00)");
inline const QString ChargesPattern = QStringLiteral("#######.00#");
inline const QString IndexPattern = QStringLiteral("######.0#");
inline const QString ClassPattern = QStringLiteral("000");

// How the rows look and the price patterns in force.
struct ListLook {
    SheetFont rowFont;        // printer font 2, plain black
    SheetFont headingFont;    // the heading row's font
    int stdRowHeight = 255;   // twips
    int totalRowHeight = 383; // 1.5 x the standard height
    QString PriceFmt2 = QStringLiteral("#######.00##");
    QString PriceFmt4 = QStringLiteral("########.00###");
    QString PriceFmtNeg = QStringLiteral("########.0000 ;(########.0000)");
    bool HideIndexCols = false;
    // The six extended dividend amounts: whether each counts in the amount received.
    bool extCounts[6] = {true, true, true, true, true, true};
};

// The file a list shows: its totals are of that file. One left out (behind a link into a folder
// that is away) is not known: its totals show as not read, never as 0.
struct ListSource {
    QString path;
    bool notRead = false;
};

// `f` in another colour, bold or not: a list's coloured columns.
inline SheetFont withColour(SheetFont f, QRgb colour, bool bold = false)
{
    f.colour = colour;
    f.bold = bold;
    return f;
}

struct App;
// The look of the lists of the current portfolio: rows (and headings) in `rowFont`, row
// heights from the size of the grid's font, the price patterns in force and which extended
// dividend amounts count.
ListLook ListLookOf(const App& app, const SheetFont& rowFont, double gridFontSize);

// One record of each file with the record number it had in its file (after a refresh, its
// place in the rebuilt list). `serial` tells the row apart for as long as the list is open.
struct TradeItem {
    EqyRecord rec;
    qint64 recNo = 0;
    quint64 serial = 0;
};
struct DivItem {
    DivRecord rec;
    qint64 recNo = 0;
    quint64 serial = 0;
};

// A number typed into a list cell: blanks around it, thousands separators between the digits
// before the point ("1,000"), a sign or brackets for a negative ("(20.00)"). The check at the
// end of an edit and the value stored both come from here, so what the check takes is what is
// stored.
struct CellNumber {
    enum Kind { Empty, Number, NotNumber, TooLarge } kind = Empty;
    Money money;      // to four decimals, halves to even
    double value = 0; // the full value, for the single-precision fields
};
CellNumber ReadCellNumber(const QString& text);

// A record date shown "d/m/yy"; a blank date shows empty.
QString ListDate(const QString& ymd);

// The heading rows of both grids; the extended headings fill dividend columns 11 to 16.
// The history list's sheets take the same headings, without the dividend grid's "Bank".
QStringList TradingHeadings();
QStringList DividendHeadings(const QString (&extHeadings)[6]);
// Row 1 holds `headings` in the heading font on silver with thin black borders.
void StyleHeadingRow(Sheet& s, const QStringList& headings, const ListLook& look);
void SetUpTradingHeadings(Sheet& s, const ListLook& look);
void SetUpDividendHeadings(Sheet& s, const ListLook& look, const QString (&extHeadings)[6]);

// A row whose record is marked "X": its texts grey and struck through, so the user sees
// that it counts in no total and that the next save (which packs the file) drops it.
void MarkDeletedRow(Sheet& s, int row, int lastCol, const ListLook& look);

// The Item column of rows 1..lastRow in silver with thin black borders, as both lists show it.
void MarkItemColumn(Sheet& s, int lastRow);

// The width of each column fitted to the longest text it shows.
void FitColumnWidths(Sheet& s);

// The industry class box beside the trading grid: "Industry Classification Types", then one
// entry a class of IndClass.dat, "012   Name"; none when the file is missing, and none with
// `err` when it cannot be read.
QStringList IndustryBoxEntries(const QString& sysPath, FileError* err);
// The entry that shows the class of an Industry cell: 0 for an empty cell, else the first
// entry after the first whose first three characters are the cell's text; -1 when none is.
int IndustryBoxEntry(const QStringList& entries, const QString& cellText);

} // namespace vemo
