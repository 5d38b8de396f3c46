#pragma once
// What the builders of the equity status, transaction, GST-paid and bank reports share: the
// amount patterns, amount cells that keep their value beside the text, the colour marks, the
// period test, the names of the code list read once, and the end of a build that failed.
#include "reports/PositionReport.h"
#include "core/FileIO.h"
#include "marketvalues/PriceLists.h"
#include "portfolio/Lookups.h"
#include "portfolio/Records.h"
#include "core/Money.h"
#include <QByteArray>
#include <QHash>
#include <QString>
#include <initializer_list>

namespace vemo {

struct ReportContext;

// 1234.5 -> "1234.50", 0 -> ".00", -12.5 -> "-12.50".
inline const QString AmountFormat = QStringLiteral("########.00");
// 1234.5 -> "1234.50 ", 0 -> ".00 ", -12.5 -> "(12.50)".
inline const QString SignedAmountFormat = QStringLiteral("########.00 ;(########.00)");

// Index numbers: 123.4 -> "123.40 ", a negative in brackets.
inline const QString IndexFormat = QStringLiteral("######.0# ;(######.0#)");
// Whole percentages: 12 -> "12% ", -12 -> "(12%)", 0 -> "0% " (never a bare "%").
inline const QString PercentFormat = QStringLiteral("###0\\% ;(###0\\%)");
inline const Money Hundred = Money::fromInt(100);
// Dark red as the report styles store colours (blue, green, red bytes).
constexpr quint32 DarkRedBgr = 192;

// The height in twips of an ordinary grid row when the window has not measured one.
constexpr int DefaultReportRowHeight = 255;

// An amount rounded to cents as the amount pattern shows it (halves away from zero).
Money ToCents(Money m);

// The cost still held in a parcel (a buy, or an initial instalment with the later instalments
// `later` finds for record `recNo`), one rule for every report that shows it: what a sale of
// the units left would take, as the sale mark-off takes it. Each payment (the parcel's own,
// each later instalment) counts whole while none of the units it was paid on is sold, else
// less the cent-rounded shares the earlier sales took. A buy without units: the holding at
// its average price; an instalment without units: its whole cost.
Money ParcelCostHeld(const EqyRecord& parcel, const ParcelInstalments* later = nullptr, qint64 recNo = 0);

// A money cell: the text in `format`, the exact value kept beside it.
void PutAmount(Sheet& s, int row, int col, Money m, const QString& format = AmountFormat);

// A real date, by its yyyymmdd number, as YmdToShortDisplay writes it (d/m/yy), straight
// into its cell.
void PutShortDate(Sheet& s, int row, int col, long long ymdNumber);

// The value last made for a key. A report's columns run with the same code, date, price or
// amount row after row: equal neighbours share what was made once instead of each making
// its own (formatting a value costs more than comparing it).
template <class Key, class Value = QString>
class RepeatedText {
public:
    template <class Make> const Value& get(const Key& key, Make make)
    {
        if (!held_ || !(key == key_)) {
            value_ = make();
            key_ = key;
            held_ = true;
        }
        return value_;
    }

private:
    Key key_{};
    Value value_{};
    bool held_ = false;
};

// What was made for each key met (the texts of stored unit prices, index numbers, unit
// counts, ...), made once a build. Bounded, for files of ever new values.
template <class Key, class Value>
class TextsByValue {
public:
    template <class Make> const Value& get(const Key& key, Make make)
    {
        auto it = made_.constFind(key);
        if (it == made_.constEnd()) {
            if (made_.size() >= 4096)
                made_.clear();
            it = made_.insert(key, make());
        }
        return *it;
    }

private:
    QHash<Key, Value> made_;
};

// The price cell of a code that the chosen price list holds no price for: "no price" in
// place of an amount, so that the row reads as unpriced rather than worthless.
inline const QString NoPriceText = QStringLiteral("no price");
void PutNoPrice(Sheet& s, int row, int col);
// Such a code has no value, profit or percent either: each of `cols` reads "no price", the
// totals leave the code out, and the totals row says how many codes it left out.
void PutNoPriceCells(Sheet& s, int row, std::initializer_list<int> cols);
// "1 left out", "3 left out"; empty for none.
QString UnpricedCodesText(int codes);
// The count in a cell of a totals row, the one after its label (empty in a totals row, and
// a printout gives it room up to its right edge); nothing for none.
void PutUnpricedCount(Sheet& s, int row, int col, int codes);

// Cells col1..col2 of a row in the font of style element `element` in `colour`.
void MarkCells(PositionReport& rep, int row, int col1, int col2, QRgb colour, int element = 5);

// A record date ("yyyymmdd") inside the report period: always when AllTrans; otherwise
// RangeFrom <= date <= RangeTo, the texts read as the numbers they spell.
bool InReportPeriod(const ReportContext& rc, QByteArrayView tranDate);

// The names of the security code list ASXCodes.lst, read once: trimmed code -> trimmed name,
// the first record of a code winning. A missing list names nothing and is not created.
class CodeNameMap {
public:
    FileError read(const QString& dataPath);
    QString name(QByteArrayView trimmedCode) const;  // "" when not listed

private:
    QHash<QByteArray, QString> names_;
};

// The prices of the report's list `fileName` (ReadMarketValueList): a list that cannot be read
// whole, a read that failed part-way too, gives no price, told once by its name and the
// system's reason, so that every code shows as unpriced rather than at a figure read from
// part of the list.
CodeValues ReadReportPrices(App& app, const QString& fileName);

// The end of a build that met a file error: its message, the rows written so far stay and
// the main menus stay held until the window closes.
void BuildFailed(PositionReport& rep, const FileError& err);
// An amount beyond the money range while a report was built.
FileError ReportOverflow(const QString& path);

} // namespace vemo
