/*
 * Folds a bank ledger's early postings into one opening posting, in memory. The shortened ledger
 * is then encoded into the caller's staged set. The ledger file changes only when the caller
 * commits that set.
 */
#include "yearend/BankClearance.h"
#include "yearend/ClearancePeriod.h"
#include "portfolio/RecordFile.h"
#include "core/App.h"
#include "core/CommitJournal.h"
#include "core/FileHelpers.h"

namespace vemo {

qint64 ClearBankPostings(std::vector<BankTxRecord>& postings, const QString& finish)
{
    const qint64 end = DateNumber(finish);
    Money net;
    std::vector<BankTxRecord> kept;
    kept.reserve(postings.size() + 1);
    // Holds the first place for the forward posting, whose net is known only after the loop.
    kept.emplace_back();
    qint64 cleared = 0;
    for (const BankTxRecord& p : postings) {
        if (end >= DateNumber(p.TranDate)) {
            net = NextBalance(net, p.Debit, p.Credit);
            ++cleared;
        } else {
            kept.push_back(p);
        }
    }
    BankTxRecord& head = kept.front();
    head.TranDate = finish;
    head.Particulars = BalanceForwardParticulars;
    // The sign picks the column: a net of -250 becomes Debit 250 and Credit zero.
    head.Debit = net.raw() < 0 ? -net : Money{};
    head.Credit = net.raw() < 0 ? Money{} : net;
    postings = std::move(kept);
    return cleared;
}

FileError StageBankLedgerClearance(App& app, int account, files::StagedFiles& staged, qint64& removed)
{
    const auto path = BankLedgerPath(app.settings, app.pf, account);
    if (!path || !FileExists(*path))
        return {};
    std::vector<BankTxRecord> postings;
    if (FileError e = ReadBankLedger(*path, postings))
        return e;
    // Without this, an empty ledger would gain a zero forward posting.
    if (postings.empty())
        return {};
    const qint64 cleared = ClearBankPostings(postings, app.report.RangeTo.trimmed());
    if (FileError e = staged.stage(RecordFile<BankTxRecord>(*path).resolvedPath(), EncodeRecords(postings)))
        return e;
    removed += cleared;
    return {};
}

} // namespace vemo
