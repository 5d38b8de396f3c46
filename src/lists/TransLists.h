#pragma once
// The two lists of the transaction list window as one piece of logic: the trading grid and
// the dividend grid of a portfolio, loaded from its share and dividend files, edited in
// place with the checks and recalculations of each column, rows deleted, rebuilt with fresh
// totals, and saved back over both files.
//
// Each transaction row holds its whole record (see TransListRows.h). An accepted edit goes
// into the record of its row at once, read at full precision; so a refresh rebuilds the rows
// from their records, and a save writes the records in the grid's order, a save without edits
// writing the bytes it read. Only the full list of a portfolio (all transactions, every code)
// that was read whole is edited and saved.
#include "lists/TransListRows.h"
#include "core/App.h"
#include "core/FileIO.h"
#include "core/ListRows.h"
#include <functional>
#include <optional>
#include <vector>

namespace vemo {

enum class ListGrid { Trading, Dividends };

// The Recalculation question: 1 UNIT PRICE, 2 TOTAL COST, anything else no choice.
using AskRecalculation = std::function<int()>;

class TransLists {
public:
    // The sheets are the window's grids; they outlive this object.
    TransLists(App& app, Sheet& trading, Sheet& dividends, ListScope scope, ListLook look);

    const ListScope& scope() const { return scope_; }
    const ListLook& look() const { return look_; }
    void setHideIndexCols(bool hide);

    // Reads both files and fills both grids (the window's first listing). A file that cannot
    // be read whole is reported with the file-error message; its list then shows what was
    // read before the fault and the window is not edited or saved.
    void load(const std::function<void(qint64, qint64)>& progress = {});
    // Rebuilds one list from the records of its rows, in grid order, with fresh totals; the
    // Item numbers become 1, 2, 3 ... The files are not touched.
    void refreshTrading();
    void refreshDivs();

    // The lists may be edited and saved: the full list, read whole, with fonts chosen.
    bool editable() const { return scope_.fullList() && complete_ && fontsSet_; }
    void setFontsSet(bool on) { fontsSet_ = on; }
    bool changed() const { return changed_; }
    void setChanged(bool on) { changed_ = on; }

    // Writes both files from the grids (share file first, then dividends, each replaced
    // whole and atomically), sorts them and lists them again. True when saved; a failure is
    // reported with the file-error message and changes nothing else.
    bool save();

    // ---- editing
    bool startEdit(ListGrid g, int row, int col) const;
    // Why a key typed in (row, col) of grid g goes into no cell; nothing where an edit may start.
    std::optional<TypingRefused> typingRefusal(ListGrid g, int row, int col) const;
    // The check at the end of an edit: true takes `text` (which it may replace); false shows
    // the refusal, and the editor stays open. Either way the cell is shaded.
    bool checkEdit(ListGrid g, int row, int col, QString& text);
    // After the grid stored the text: the row's record takes the value and the cell and the
    // figures that follow from it are shown again.
    void editEnded(ListGrid g, int row, int col, const AskRecalculation& ask);

    // ---- pick-lists: the row a pick-list was opened for, found again by its serial
    quint64 serialAt(ListGrid g, int row) const;
    int rowOf(ListGrid g, quint64 serial) const;
    bool putCode(ListGrid g, quint64 serial, const QString& code);
    bool putBroker(quint64 serial, int hinRow);

    // ---- deleting: asks, removes the rows r1..r2 and rebuilds the list; true when removed
    bool deleteRows(ListGrid g, int r1, int r2);

    // The record shown in a row; nullptr on other rows.
    const EqyRecord* tradeAt(int row) const;
    const DivRecord* divAt(int row) const;

    // The records of the grids, in grid order, as a save writes them.
    std::vector<EqyRecord> tradeRecords() const;
    std::vector<DivRecord> divRecords() const;

private:
    Prompter& prompter() const { return *app_.prompter; }
    Sheet& sheet(ListGrid g) const { return g == ListGrid::Trading ? trading_ : divs_; }
    TradeItem* tradeItem(int row);
    DivItem* divItem(int row);
    void listTrading(const std::function<void(qint64)>& progress = {});
    void listDivs(const std::function<void(qint64)>& progress = {});
    void refresh(ListGrid g);
    struct Pending;
    bool checkDate(const QString& text, bool blankAllowed, Pending& p);
    bool checkAmount(const CellNumber& n);
    bool checkTradeEdit(int row, int col, QString& text, Pending& p);
    bool checkDivEdit(int col, QString& text, Pending& p);
    void tradeEditEnded(int row, int col, const AskRecalculation& ask);
    void divEditEnded(int row, int col);
    void recalcTradeRow(int row, int col, const AskRecalculation& ask);
    void shade(ListGrid g, int row, int col);
    bool refuse(const QString& text, const QString& title = QStringLiteral("Edit"));

    App& app_;
    Sheet& trading_;
    Sheet& divs_;
    ListScope scope_;
    ListLook look_;
    std::vector<TradeItem> trades_;
    std::vector<DivItem> dividends_;
    quint64 nextSerial_ = 1;
    bool complete_ = true;
    bool fontsSet_ = true;
    bool changed_ = false;
    bool noTradeDataShown_ = false;
    bool divNoDataShown_ = false;
    // The files of the two lists, and what the first listing of each left out behind links
    // into a folder away: every listing of the window marks it again.
    ListSource tradesSource_, divsSource_;
    std::vector<files::LinkAway> tradesLeftOut_, divsLeftOut_;

    // What the check at the end of an edit took, for editEnded.
    struct Pending {
        ListGrid grid = ListGrid::Trading;
        int row = 0, col = 0;
        CellNumber number;
        QString text;
        QString ymd;
        bool emptied = false;  // an emptied number cell: "0", nothing recalculated
    };
    std::optional<Pending> pending_;
};

// The edit messages.
inline const QString TypeChangeMessage = QStringLiteral(
    "You can only change B to 1 or 1 to B.\r\nFor other transaction type changes, the transaction "
    "should be deleted and re-entered.");
inline const QString NotADateMessage = QStringLiteral("Not a valid date");
inline const QString NotNumericMessage = QStringLiteral("Data must be numeric.");

} // namespace vemo
