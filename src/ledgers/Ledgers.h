#pragma once
// The deposits ledger (DORI<n>.DEP) and the property ledger (DORI<n>.PRO).
#include "ledgers/DepositSheet.h"
#include "ledgers/Ledger.h"
#include "ledgers/PropertySheet.h"
#include "entry/EarlierDeposits.h"
#include <map>
#include <optional>

namespace vemo {

// Editable whenever it shows every transaction, as a list or as a report; a period that
// ended more than 30 days ago is read from the as-at copy.
class DepositLedger : public LedgerBook<DepRecord> {
public:
    using LedgerBook::LedgerBook;
    QString repKey() const override { return QStringLiteral("Deposits"); }
    QString saveTitle() const override { return QStringLiteral("I.B.Deposit Transactions"); }

protected:
    QString liveFile() const override { return app_.pf.DepFile.trimmed(); }
    int asAtDays() const override { return 30; }
    QString asAtName() const override { return app_.report.AsAt.TempDepFile; }
    bool editableFor(LedgerMode, bool allTrans) const override { return allTrans; }
    void setColumns() override { SetDepositColumns(grid_, mode()); }
    QString captionText() const override { return DepositCaption(mode(), period()); }
    QString emptyText() const override { return QStringLiteral(" No Deposit data in file "); }
    QString emptyTitle() const override { return QStringLiteral("DEPOSITS"); }
    QString deleteNote() const override { return QStringLiteral("(After deleting click REFRESH to recalculate totals)"); }
    QString spreadsheetPrefix() const override { return QStringLiteral("Dep"); }
    LedgerField fieldOf(int col) const override;
    void build() override;
    void setField(qsizetype index, int col, const LedgerValue& v) override;
    void showField(int row, int col, qsizetype index, const LedgerValue& typed) override;
    FileError readEntries(const QString& path) override;
    void keepEntries(const std::vector<qsizetype>& order, bool renumber) override;
    // Rows of earlier version's entries not yet turned: their postings are named, and turned
    // with the save.
    std::optional<DeleteWarning> deleteWarning(const std::vector<qsizetype>& entries) override;
    // An earlier version's entry edited here no longer matches the ledger posting it made:
    // before the edit is saved, the entry takes the account that posting is in, so that it can
    // still be turned. An entry marked so whose money is edited keeps what its posting moved,
    // and the difference is saved apart, once the user has seen both. An entry posted the
    // earlier way whose row is deleted has its posting turned in the same change as the save
    // (the account asked first where the files cannot tell), so that no posting outlives its
    // entry.
    bool beforeSave(const std::vector<qsizetype>& order) override;
    FileError writeEntries(const QString& path, const std::vector<qsizetype>& order) const override;
    bool afterSave(const std::vector<qsizetype>& order) override;

private:
    // The records as `order` writes them, each split one followed by its difference.
    std::vector<LedgerEntry<DepRecord>> written(const std::vector<qsizetype>& order) const;
    // The numbers of the records the file holds that `order` no longer writes, and that an
    // earlier version may have posted and no one has turned: live, money in their Deposit column.
    std::vector<qint64> deletedEarlier(const std::vector<qsizetype>& order) const;
    // Refused when the file at `path` no longer holds the records as last read or written.
    FileError unchangedSinceRead(const QString& path) const;

    // Each record as the file holds it, and its number there, beside the entries.
    std::vector<LedgerEntry<DepRecord>> read_;
    // Every record of the file as last read or written, by its number there (from 1).
    std::vector<DepRecord> filed_;
    // Of the save under way: by entry, the record as written and the difference kept apart;
    // the postings of deleted entries turned with it; whether it leaves a question for the
    // next selection.
    struct Split {
        DepRecord posted;
        std::optional<DepRecord> rest;
    };
    std::map<qsizetype, Split> splits_;
    std::vector<EarlierDepositPosting> turned_;
    bool asksLater_ = false;
};

// Editable only as the list of every transaction; a report is read only whatever its period.
// A period that ended more than 3 days ago is read from the as-at copy.
class PropertyLedger : public LedgerBook<ProRecord> {
public:
    using LedgerBook::LedgerBook;
    QString repKey() const override { return QStringLiteral("Property"); }
    QString saveTitle() const override { return QStringLiteral("Property Transactions"); }

protected:
    QString liveFile() const override { return app_.pf.ProFile.trimmed(); }
    int asAtDays() const override { return 3; }
    QString asAtName() const override { return app_.report.AsAt.TempProFile; }
    bool editableFor(LedgerMode mode, bool allTrans) const override { return mode == LedgerMode::List && allTrans; }
    void setColumns() override { SetPropertyColumns(grid_, mode()); }
    QString captionText() const override { return PropertyCaption(mode(), period()); }
    QString emptyText() const override { return QStringLiteral(" No Property data in file ") + gridFile(); }
    QString emptyTitle() const override { return QStringLiteral("PROPERTY"); }
    QString spreadsheetPrefix() const override { return QStringLiteral("PR"); }
    LedgerField fieldOf(int col) const override;
    void build() override;
    void setField(qsizetype index, int col, const LedgerValue& v) override;
    void showField(int row, int col, qsizetype index, const LedgerValue& typed) override;
};

} // namespace vemo
