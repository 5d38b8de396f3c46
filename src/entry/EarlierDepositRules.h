#pragma once
// What the search, the questions and the turning of deposit entries an earlier version posted
// share: the postings each rule made of an entry, and how the messages name an entry.
#include "portfolio/Records.h"
#include "core/FileIO.h"
#include <QByteArrayView>
#include <QString>
#include <vector>

namespace vemo {

struct App;
struct EarlierDepositSearch;

namespace earlier {

// The kinds of posting a deposit entry makes; the words that follow the code in its
// particulars say which.
enum Kind : char { Placed = 'D', Drawn = 'W', Interest = 'I', Costs = 'C' };
QByteArrayView wordsOf(char kind);
// The kind of a posting's particulars (30 bytes), and the length of the code before the
// words; kind 0 for a posting of no deposit entry.
struct Head {
    char kind = 0;
    int codeLength = 0;
};
Head headOf(QByteArrayView particulars);

// Its type as every reader takes it (DepositType): "c" is "C".
bool isType(const DepRecord& r, char type);
// A record a year-end clearance wrote: the balance of entries it removed, whose postings it
// does not name.
bool isCarried(const DepRecord& r);
bool isPlacement(const DepRecord& r);
// Money in its Deposit column, whatever its type: what a placement's or withdrawal's posting
// moves, and what turning it changes in a ledger, where its entry posted it.
bool movesDeposit(const DepRecord& r);
// Money in the Deposit column of an interest and costs record, which its entry did not post by
// the earlier rule (DepositAmountPostedByRule): posted only where the search finds its line, its
// type having changed since.
bool mayMoveDeposit(const DepRecord& r);

// True when a Balance Forward dated `date` may hold the posting of `r`: one dated on or after
// it, or undated; of a balance carried forward, any (the entries it carries are older).
bool foldMayHold(const DepRecord& r, const FixedText<8>& date);

// The most postings one record makes: its deposit, its interest and its costs.
constexpr int MaxPostings = 3;

// One posting an entry made: its kind and sides, rounded as postings are.
struct Posting {
    char kind = 0;
    Money debit, credit;
    Money amount() const;  // |debit| + |credit|
};
// The posting of a record's Deposit column by the earlier rule: a placement as a credit, a
// withdrawal as a debit.
Posting depositPosting(const DepRecord& r);
// The postings the earlier rule made of a record, read by its columns as the reports count
// them: its Deposit column where the rule posted it (DepositAmountPostedByRule), a placement as
// a credit and a withdrawal as a debit (this version's rule posts them the other way round);
// unless it is a "C" record (DepositIncomePosted), its
// interest on the side its sign names and its costs with their GST when above 0 and as they
// are when below. None for a balance carried forward or an amount of 0. Returns how many of
// `out` it filled.
int earlierPostings(const DepRecord& r, Posting out[MaxPostings]);
// The postings this version's rule made of an interest and costs record.
int thisWayIncomePostings(const DepRecord& r, Posting out[MaxPostings]);
// True when a posting of `kind` with these sides is on the side the earlier rule posted it.
bool onEarlierSide(char kind, Money debit, Money credit);

QString amountText(Money m);
// What an entry moves, column by column, as the reports count it: each part's word ("placed",
// "withdrawn", "interest", "costs", "B/Fwd") and amount. Where `depositMoved` is false, a
// Deposit column its posting never moved is named "never placed" ("never withdrawn").
struct MovedPart {
    QString what;
    Money amount;
};
std::vector<MovedPart> movedParts(const DepRecord& r, bool depositMoved = true);
// As the messages name it ("placed 1,000.00", "interest 250.00 and costs 11.00", "B/Fwd
// 10,250.00", "never placed 10,000.00 and interest 250.00").
QString movedText(const DepRecord& r, bool depositMoved = true);
// Money booked through no bank account, by its sign ("9,000.00 placed from no bank account",
// "withdrawn to" below 0).
QString noBankText(Money m);
// An entry as the messages name it ("TD1 placed 1,000.00 on 15/01/2004").
QString entryLine(const DepRecord& r, bool depositMoved = true);
// An entry found, with the account it was posted to ("..., bank account 1").
QString foundLine(const DepRecord& r, int account, bool depositMoved = true);

QString depositsPath(const App& app);
FileError changedSince(const QString& path);
// True when record `no` (from 1) of `bytes` is `expected` as encoded.
template <class R>
bool holds(const QByteArray& bytes, qint64 no, const R& expected)
{
    const qsizetype pos = (no - 1) * R::Length;
    return no >= 1 && pos + R::Length <= bytes.size()
        && QByteArrayView(bytes).sliced(pos, R::Length) == QByteArrayView(expected.encode());
}

// The search over the entries of `portfolios` (each its own deposits file, as stored) and the
// ledgers they share.
EarlierDepositSearch FindInPortfolios(const App& app, const std::vector<int>& portfolios);
// The search over the entries of one portfolio, its records taken from `records` where given (as
// a change is to leave them), else from its deposits file.
EarlierDepositSearch FindInPortfolio(const App& app, int portfolio, const QByteArray* records = nullptr);
QString depositsPathOf(const App& app, int portfolio);

} // namespace earlier
} // namespace vemo
