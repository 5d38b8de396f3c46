#pragma once
// The postings of an entry to a bank account ledger. Every writer of an entry posts the
// money it moves through StageBankPostings: one ledger record per amount, appended after the
// ledger's last posting.
#include "core/CommitJournal.h"
#include "core/FileIO.h"
#include "core/Money.h"
#include "core/TranBuffer.h"
#include <QString>
#include <vector>

namespace vemo {

struct App;

struct EntryPosting {
    QString particulars;  // cut to the ledger's 30 characters when written
    Money debit;          // money out
    Money credit;         // money in
};

// The words after a deposit entry's code in its postings' particulars: the lines an entry made
// are known by them, by this version's postings and by the search for an earlier version's.
inline constexpr char DepositPlacedWords[] = " Deposit  ";
inline constexpr char DepositDrawnWords[] = " Withdrawal  ";
inline constexpr char DepositInterestWords[] = " Interest  ";
inline constexpr char DepositCostsWords[] = " Costs  ";

// The units as the particulars show them: a blank before a number that is not negative,
// only the decimals needed (" 1000", " 250.5").
QString PostingUnits(Money units);

// The postings of the entry in the buffer, by its type: a buy or instalment debits its total,
// a dividend credits its total unrounded, a deposit, interest, expense, property purchase,
// disposal or rent one or two postings. Every amount but the dividend total is rounded to
// three decimals; a negative amount is posted as its absolute value on the opposite side.
std::vector<EntryPosting> EntryPostings(const TranBuffer& b);

// The sides of a posting of a signed amount, rounded as EntryPostings rounds them: money in
// (a credit) when above 0 and its absolute value out below; money out the other way round.
// A deposit's interest is money in, its costs as paid money out.
struct PostingSides {
    Money debit, credit;
};
PostingSides MoneyInSides(Money m);
PostingSides MoneyOutSides(Money m);

// The postings, in order, added to the ledger of `account` (1..Banks) of the current
// portfolio, dated `ymd`, and staged in `staged`, to be put in place together with the entry
// they belong to. Nothing is reported here; the caller reports a failure.
FileError StageBankPostings(const App& app, int account, const QString& ymd,
                            const std::vector<EntryPosting>& postings, files::StagedFiles& staged);

} // namespace vemo
