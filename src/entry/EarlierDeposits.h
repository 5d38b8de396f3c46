#pragma once
// Deposit placements and withdrawals that an earlier version posted to a bank account the
// other way round: money placed in a deposit as money into the bank, a withdrawal as money out
// of it. Such a bank holds the deposit's money as well as the deposit; a withdrawal posted now
// (money into the bank) would leave the placement's money in it for good.
//
// They are told apart by what the entry left: a deposit record of type C without an account
// (the version that turned the postings writes the account into every record it posts) and,
// in a ledger of the portfolio's accounts, the posting that entry made: of its code, date and
// amount, a placement's credit or a withdrawal's debit. The user is told of them once when the
// portfolio is selected and may turn them, the postings and the records together; until then
// a withdrawal takes the money an earlier placement left in the banks back out the way it went
// in, so that a full withdrawal leaves the bank as it was before the placement.
#include "entry/BankPostings.h"
#include "portfolio/Records.h"
#include "core/FileIO.h"
#include <QByteArray>
#include <QString>
#include <map>
#include <vector>

namespace vemo {

struct App;

// One entry posted the earlier way.
struct EarlierDepositPosting {
    DepRecord record;
    qint64 recordNo = 0;   // in the deposits file, from 1
    QByteArray recordBytes;  // as stored, so that a change since the search is seen
    int account = 0;
    QString ledger;        // the ledger file, as found
    qint64 lineNo = 0;     // in the ledger, from 1
    QByteArray lineBytes;
};

struct EarlierDepositSearch {
    std::vector<EarlierDepositPosting> found;  // in the order of the deposits file
    FileError error;  // a deposits file or ledger that could not be read; nothing found then
};

// The posting the earlier version made of a deposit or withdrawal record: a placement as a
// credit of its amount, a withdrawal as a debit, rounded as postings are.
EntryPosting EarlierWayPosting(const DepRecord& r);

// The entries of the current portfolio posted the earlier way; with `code`, only that
// deposit's. Each ledger posting answers one record at most. Reads nothing but the deposits
// file when no record can be one.
EarlierDepositSearch FindEarlierDepositPostings(const App& app, const QString& code = {});

// The money the earlier way left in the banks: the placements found less the withdrawals.
Money EarlierPostedBalance(const std::vector<EarlierDepositPosting>& found);
// The same by the account each was posted to, in account order.
std::map<int, Money> EarlierPostedByAccount(const std::vector<EarlierDepositPosting>& found);

// Turns every one found: each posting's debit and credit change places and each record takes
// the account, the deposits file and every ledger put in place together, or none of them.
// Refuses, changing nothing, when a file no longer holds what was found.
FileError TurnEarlierDepositPostings(const App& app, const std::vector<EarlierDepositPosting>& found);

// At the selection of a portfolio: when it has entries posted the earlier way and the user
// has not been told of them in this run, names them and offers to turn them; says whether they
// were turned, or that nothing changed and why.
void OfferToTurnEarlierDepositPostings(App& app);

// The entries found, one a line, as the messages name them ("TD1 placed 1,000.00 on
// 15/01/2004, bank account 1").
QStringList EarlierDepositLines(const std::vector<EarlierDepositPosting>& found);

// The question's title.
inline const QString EarlierDepositsTitle = QStringLiteral("Deposits Posted The Earlier Way");

} // namespace vemo
