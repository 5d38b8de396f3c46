#pragma once
// One account's ledger as the ledger window shows it: a statement with a running balance in
// a Sheet of six columns (Date, Particulars, Debit, Credit, Balance, Dr / Cr), loaded from the
// ledger file, edited, sorted, cleared to a balance forward and saved back.
//
// Every cell keeps its value beside its text: the date cell its yyyymmdd date in the tag,
// the particulars cell the stored text in the tag, the amounts their exact Money. A save
// writes those values and never reads display text back, so a save without edits writes the
// same bytes. The row tag tells a posting read from the file (its status byte + 1) from a row
// added in the window (0).
#include "reflists/BankLedger.h"
#include "core/App.h"
#include "core/Sheet.h"
#include <QString>
#include <optional>

namespace vemo {

struct LedgerRow {
    QString date = QStringLiteral("        ");  // yyyymmdd, or as stored
    QString particulars;
    Money debit;
    Money credit;
    qint64 origin = 0;  // 0: added in the window; else the stored status byte + 1
};

class BankLedgerSheet {
public:
    enum Column { ColDate = 1, ColParticulars, ColDebit, ColCredit, ColBalance, ColDrCr, Columns = ColDrCr };
    static constexpr QRgb DebitColour = 0xFFC00000;  // dark red
    static constexpr QRgb CreditColour = 0xFF000000;
    inline static const QString EditTitle = QStringLiteral("Bank Account Edit");
    inline static const QString WindowTitle = QStringLiteral("Bank Account");

    // `grid` is the window's sheet; it must outlive this object.
    BankLedgerSheet(App& app, Sheet& grid);

    // Forms the file name and caption from LastBank and BankNames and fills the grid from the
    // ledger file. A file that cannot be read whole is reported; the postings before the
    // fault are shown and saving stays refused. A ledger behind a link into a folder that is
    // away is not known, never a new one: the grid names it as not read, with no balance, and
    // nothing in it can be changed.
    void load();
    QString fileName() const { return fileName_; }
    QString path() const { return path_; }
    QString caption() const { return caption_; }
    bool loadFailed() const { return loadFailed_; }
    bool notRead() const { return notRead_; }
    qint64 postingsAtLoad() const { return loadedCount_; }

    bool changed() const { return changed_; }
    void setChanged(bool on) { changed_ = on; }

    // The running balance of every row from the rows' amounts.
    void recalcBalance();
    // Rows by date, stable; rows without a date first.
    void sortByDate();
    // Writes the grid over the ledger file; true when saved. Postings other windows appended
    // since the load are kept after the grid's rows (and shown at the end of the grid).
    bool save();
    // The close check: with changes, asks whether to save them; false keeps the window open
    // (the save failed). A ledger that was not read in full is never saved.
    bool queryClose();

    // Editing. startEdit tells whether a cell takes typing: the Balance and Dr / Cr columns take
    // none. It is asked quietly (Tab moving on from an edit asks it of the next cell), and
    // refuseEdit tells why where the user asked to edit such a cell. checkEdit takes or refuses
    // what was typed (a refused text keeps the editor open); editEnded writes the value taken
    // into the cell, marks the ledger changed and brings the balance up to date.
    bool startEdit(int row, int col) const;
    void refuseEdit();
    bool checkEdit(int row, int col, const QString& text);
    void editEnded(int row, int col);

    // Row commands.
    int addRow();                             // the new row's number
    bool deleteRows(int first, int last);     // asks first; true when rows went
    bool balanceForward(int row, int col);    // clears rows above `row` into it
    void howToClear();
    // The name proposed for the spreadsheet export: "Bank3" or "Bank12_3".
    QString spreadsheetName() const;

    LedgerRow row(int r) const;
    void putRow(int r, const LedgerRow& row);
    // The balance after rows 1..r, from their amounts.
    Money balanceAt(int r) const;

private:
    Prompter& prompter() const { return *app_.prompter; }
    void setUpColumns();
    void styleRows(int first, int last);
    void showBalance(int r, Money balance);
    std::vector<BankTxRecord> recordsToSave() const;
    void appendPostings(const std::vector<BankTxRecord>& postings);
    // A change to a ledger not read is refused, naming it; true when refused.
    bool refusedNotRead() const;

    App& app_;
    Sheet& grid_;
    QString fileName_, path_, caption_;
    int account_ = 0;
    bool loadFailed_ = false;
    bool notRead_ = false;
    std::vector<files::LinkAway> leftOut_;  // what the load's reads left out
    bool changed_ = false;
    bool folded_ = false;  // rows were cleared into a balance forward since the load or save
    qint64 loadedCount_ = 0;

    // The value checkEdit took, for editEnded.
    struct Pending {
        int row = 0, col = 0;
        QString text;
        Money amount;
    };
    std::optional<Pending> pending_;
};

// The particulars field's width.
constexpr int ParticularsWidth = 30;

} // namespace vemo
