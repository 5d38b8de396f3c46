#pragma once
// The option transaction list: the portfolio's option records as a 27-column grid grouped by
// code with a totals row per code and overall totals, for every record, a period or one code;
// its edits with their checks and the recalculation of the edited row, the profit and loss of
// the closing rows, row deletion, refresh and the save back to the option file.
//
// Every record read is kept whole; a transaction row carries the index of its record + 1 as
// its row tag (0 on every other row). An edit changes only the field of the edited cell in
// that record, so a save without edits writes the same bytes and no amount is ever read back
// from its display text. Only the list of the whole file is saved.
#include "portfolio/Records.h"
#include "core/App.h"
#include "core/ListRows.h"
#include "core/FileIO.h"
#include "core/Sheet.h"
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace vemo {

namespace OptCol {
constexpr int Item = 1, Code = 2, Date = 3, Type = 4, Expiry = 5, Strike = 6, Contract = 7, Open = 8,
              Contracts = 9, Price = 10, Costs = 11, GST = 12, Total = 13, AveContract = 14,
              UnitsPerContract = 15, TotalUnits = 16, AveUnitCost = 17, BuyContract = 18, BuyCost = 19,
              BuyDate = 20, Spare3 = 21, Spare22 = 22, ProfitLoss = 23, Broker = 24, Memo = 25, SeqNo = 26,
              Cancels = 27, Count = 27;
}

// Colours of the list (red, green, blue).
constexpr QRgb OptDarkRed = 0xFFC00000;
constexpr QRgb OptTeal = 0xFF008080;
constexpr QRgb OptShade = 0xFFC0C0C0;

inline const QString OptAmountFormat = QStringLiteral("########.00 ;(########.00)");
inline const QString OptTotalFormat = QStringLiteral("########.00");
inline const QString OptChargesFormat = QStringLiteral("#######.00#");

// The record file a list reads: every record, or those of a period (yyyymmdd, both ends in)
// or of one code.
struct OptListFilter {
    bool allTrans = true;
    QString from, to;
    bool byCode = false;
    QString code;
    // Dates compared as the numbers their leading digits give.
    bool shows(const OptRecord& r) const;
};
OptListFilter OptListFilterOf(const App& app);

// The group a record is listed and totalled under: the code of the contract a buy-back
// cancels, else its own code (trimmed).
QString OptGroupOf(const OptRecord& r);

class OptionList {
public:
    // `grid` is the window's sheet and must outlive this object.
    OptionList(App& app, Sheet& grid);
    OptionList(const OptionList&) = delete;
    OptionList& operator=(const OptionList&) = delete;

    // Reads the option file and builds the list. The empty-file message is shown once in the
    // life of the list; a file that cannot be read whole is told and leaves the list empty
    // and never saved. False when it could not be read.
    bool load();
    // Builds the grid from the records held (heading rows, rows, totals, formats).
    void build();

    // The list holds every record of the file: Save, the Edit menu and editing are offered.
    bool editable() const { return editable_; }
    bool changed() const { return changed_; }
    void setChanged(bool on) { changed_ = on; }
    bool allColumns() const { return allColumns_; }
    const std::vector<OptRecord>& records() const { return records_; }
    // The record shown on a row (its index), -1 for a heading, totals or spare row.
    qsizetype recordOf(int row) const;

    // The edit cycle. startEdit: transaction rows of an editable list, not column 1.
    // checkEdit: a real date in a date column, a number (or nothing) in a number column;
    // a refusal is told ("Not a valid date", "Data must be numeric.", title "Edit") and the
    // text stays in the editor. editEnded: the value goes into its record, the cell shows it
    // shaded, and the row is recalculated where the column asks for it; a change of the
    // contracts asks `askRecalc` (1 unit price, 2 total cost, 0 neither).
    bool startEdit(int row, int col) const;
    // Why a key typed in (row, col) goes into no cell; nothing where an edit may start.
    std::optional<TypingRefused> typingRefusal(int row, int col) const;
    bool checkEdit(int row, int col, const QString& text);
    void editEnded(int row, int col, const std::function<int()>& askRecalc);
    // A code picked from the code list, or a broker line from the holder-number list.
    bool putCode(int row, const QString& code);
    bool putBroker(int row, int hinRow);

    // The profit or loss of every closing row from its total and buy cost.
    void CheckPL();
    // Deletes rows first..last after the question, then refreshes; true when they went.
    bool deleteRows(int first, int last);
    // Rebuilds the groups and totals from the rows as they stand, numbered from 1 in grid
    // order; the file is not touched and the change mark stays.
    void refresh();
    // Writes the records of the transaction rows, in grid order, over the option file,
    // atomically. False (told) when it fails; nothing at all for a list of part of the file.
    bool save();
    // The close: when the whole list was changed, asks whether to save it; false keeps the
    // window open (the save failed).
    bool queryClose();
    // "Hide Columns": columns 15 to 20 hidden or shown; 26 and 27 hidden either way.
    void toggleColumns();
    QString spreadsheetName() const;  // "OPTR7"

private:
    struct Typed {
        QString text;   // a code, kind or text; a date as yyyymmdd (expiry: d/m/yy)
        Money amount;   // a number column
        bool empty = false;
    };
    std::optional<Typed> parse(int col, const QString& text);
    void setField(OptRecord& r, int col, const Typed& v);
    void writeRow(int row, const OptRecord& r, qsizetype index);
    void showRowFigures(int row, const OptRecord& r);
    void recalcRow(int row, int col, const std::function<int()>& askRecalc);
    void shade(int row, int c1, int c2);
    void applyColumns();
    std::vector<qsizetype> transactionOrder() const;

    App& app_;
    Sheet& grid_;
    std::vector<OptRecord> records_;
    std::vector<qint64> numbers_;  // the item shown for each record
    OptListFilter filter_;
    bool editable_ = false;
    bool changed_ = false;
    bool allColumns_ = true;
    bool noDataShown_ = false;
    bool readFailed_ = false;
    // The option file, and whether it is behind a link into a folder that is away: its totals
    // are not known then, never none.
    QString source_;
    bool notRead_ = false;
    std::vector<files::LinkAway> leftOut_;  // what the load's reads left out
    struct Pending {
        int row = 0, col = 0;
        Typed value;
    };
    std::optional<Pending> pending_;
};

} // namespace vemo
