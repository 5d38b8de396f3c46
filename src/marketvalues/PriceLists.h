#pragma once
// Dated price lists: one text file per price date in the market-values folder, named by the
// date ("05Jan04.mv"), one line "CODE,price" per security. Their names and the order the
// chooser shows them in, reading a line, reading a whole list into a map (a report reads its
// list once), writing, deleting, and the rewrite of every list when a code changes.
#include "core/FileIO.h"
#include "core/Money.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace vemo {

struct App;

inline const QString ListExtension = QStringLiteral(".mv");

// ---- names

// "05Jan04.mv": the date as ddMMMyy with English months. Empty for a date that is not valid
// or whose two-digit year would read back as another century (outside 1930..2029).
QString MarketValueFileName(const QDate& date);
// "05JAN04": a list's date as the chooser and the price list window show it.
QString MarketValueDateCaption(const QDate& date);
// The price date of a list named exactly "ddMMMyy.mv" (any letter case) that is a real date;
// nothing for any other name ("Test.mv", "05JAN04b.mv", "35JAN04.mv").
std::optional<QDate> MarketValueListDate(const QString& fileName);

// One list of the folder.
struct MarketValueListEntry {
    QString fileName;  // as on disk
    QString key;       // "yyyymmdd" for a dated list, else the name without ".mv"
    QString caption;   // "05JAN04" for a dated list, else the key
    std::optional<QDate> date;
};
MarketValueListEntry MarketValueListEntryOf(const QString& fileName);

// Every file of the folder whose name ends in ".mv" (any letter case), ordered by key
// without regard to case: dated lists oldest first, then the other names. A folder that
// cannot be read gives no lists and sets `err`.
std::vector<MarketValueListEntry> EnumerateMarketValueLists(const QString& valuesPath,
                                                            FileError* err = nullptr);

// True when the folder is the standard market-values folder ".../vemowin/pfvals/" or lies
// inside it (any letter case): a list is saved there under its date without a question.
bool IsStandardValuesFolder(const QString& valuesPath);

// A plain file name: not empty, no folder in it, not "." or "..".
bool IsPlainFileName(const QString& name);

// ---- lines

struct PriceLine {
    QString code;             // the text before the first comma (the whole line without one), trimmed
    QString price;            // the text after the comma, trimmed; empty when none
    bool wellFormed = false;  // exactly one comma and no quote: only then is the price read
};
// Reads one line of a list; nothing for a blank line.
std::optional<PriceLine> ParsePriceLine(const QString& line);
// The lines of a list file as the list files of the program are read (CR LF or LF ends, the
// program's code page); blank lines left out. A missing file gives none and no error.
FileError ReadPriceLines(const QString& path, std::vector<PriceLine>& lines);

// ---- whole lists

// "code,value" lines read once into a map: codes trimmed and in capitals, the first line of
// a code wins, a value is the leading number of its text (0 for none); lines that are not
// well formed give nothing.
class CodeValues {
public:
    static CodeValues fromLines(const std::vector<PriceLine>& lines);
    // Reads the file; a missing file or one that cannot be read gives an empty map (and
    // `err` when given).
    static CodeValues read(const QString& path, FileError* err = nullptr);

    Money value(const QString& code) const;  // 0 when the code is not listed
    // The code's price; nothing when the list holds none for it (not listed, or listed with a
    // blank or 0 price, which the lists write for "not known"). A report marks such a code
    // as unpriced rather than showing it as worth nothing.
    std::optional<Money> price(const QString& code) const;
    bool contains(const QString& code) const;
    int size() const { return int(values_.size()); }

private:
    QHash<QString, Money> values_;
};

// The prices of the list `fileName`, a plain name in `valuesPath` (any letter case). A name
// with a folder in it or a missing file gives no prices (every price 0); so does one that
// cannot be read whole, with its error in `err`, for the reader to tell: a list whose read
// failed part-way gives none of the prices read before the failure. A report reads its list
// once this way.
CodeValues ReadMarketValueList(const QString& valuesPath, const QString& fileName, FileError* err = nullptr);
// The price of one code in the list, by the same rules.
Money LookupMarketValue(const QString& valuesPath, const QString& code, const QString& fileName);

// Writes a whole list, "code,price" a line, atomically (a temporary file renamed over the old
// one). The caller has refused codes that a line cannot hold (ListFieldRefusal).
FileError WriteMarketValueList(const QString& path, const std::vector<std::pair<QString, QString>>& lines);

// Deletes the list `fileName` (as on disk) of the folder; a missing file is an error.
FileError DeleteMarketValueList(const QString& valuesPath, const QString& fileName);

// The change of a security code in every list of the folder, planned without writing: each
// line whose text before its first comma is the old code (trimmed, any case) gets the new code
// in its place, the rest of the line unchanged; every other line stays as it was. `changes`
// receives the new content of each list that holds the old code (the others need no rewrite).
// A new code that a list line cannot hold is refused with BadFileName; a list that cannot be
// read ends the plan with its error.
struct PriceListChange {
    QString path;       // the list as on disk
    QByteArray content;
    int linesChanged = 0;
};
FileError PlanCodeChangeInMarketValueLists(const QString& valuesPath, const QString& oldCode,
                                           const QString& newCode, std::vector<PriceListChange>& changes);

} // namespace vemo
