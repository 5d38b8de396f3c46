#pragma once
// The bank accounts of the year-end clearance: each ledger of the portfolio's own accounts
// list loses its postings up to the finish date, which become one "Balance Forward" posting
// at its head carrying their net.
#include "reflists/BankLedger.h"
#include "core/FileIO.h"
#include <QString>
#include <vector>

namespace vemo {

struct App;
namespace files {
class StagedFiles;
}

// The postings dated on or before `finish` (yyyymmdd; a blank or unreadable date counts as 0,
// so it is always cleared) replaced by one "Balance Forward" posting dated `finish`, first,
// followed by the later postings as they were. Returns the number of postings cleared.
qint64 ClearBankPostings(std::vector<BankTxRecord>& postings, const QString& finish);

// Stages in `staged` the ledger of account `account` of the current portfolio cleared up to
// RangeTo, and adds its cleared postings to `removed`; the caller puts the ledgers of the
// section in place together. A missing or empty ledger is left alone. A failure is returned
// unreported, and nothing is counted.
FileError StageBankLedgerClearance(App& app, int account, files::StagedFiles& staged, qint64& removed);

} // namespace vemo
