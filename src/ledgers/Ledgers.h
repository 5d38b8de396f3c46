#pragma once
// The deposits ledger (DORI<n>.DEP) and the property ledger (DORI<n>.PRO).
#include "ledgers/DepositSheet.h"
#include "ledgers/Ledger.h"
#include "ledgers/PropertySheet.h"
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
    // An earlier version's entry edited here no longer matches the ledger posting it made:
    // before the edit is saved, the entry takes the account that posting is in, so that it can
    // still be turned. An entry marked so whose money is edited keeps what its posting moved,
    // and the difference is saved apart, once the user has seen both.
    bool beforeSave() override;
    FileError writeEntries(const QString& path, const std::vector<qsizetype>& order) const override;
    bool afterSave(const std::vector<qsizetype>& order) override;

private:
    // The records as `order` writes them, each split one followed by its difference.
    std::vector<LedgerEntry<DepRecord>> written(const std::vector<qsizetype>& order) const;

    // Each record as the file holds it, and its number there, beside the entries.
    std::vector<LedgerEntry<DepRecord>> read_;
    // Of the save under way: by entry, the record as written and the difference kept apart.
    struct Split {
        DepRecord posted;
        std::optional<DepRecord> rest;
    };
    std::map<qsizetype, Split> splits_;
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
