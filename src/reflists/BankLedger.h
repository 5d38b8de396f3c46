#pragma once
// The bank files every part of the program shares: the ledger record of one posting, the
// account list record, the file names that follow from the account number, and the one
// balance rule. Entry windows append postings with AppendBankPosting; the year-end clearance
// rewrites ledgers with WriteBankLedger; the bank-balance report reads them with
// ReadBankLedger and sums them with LedgerBalance.
#include "core/FileIO.h"
#include "core/Money.h"
#include "portfolio/RecordCodec.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace vemo {

struct SettingsState;
struct CurrentPortfolio;

// One posting of an account's ledger file.
struct BankTxRecord {
    static constexpr int Length = 64;

    FixedText<1> RecStatus;    // read by no one; kept as found
    FixedText<8> TranDate;     // yyyymmdd, eight blanks for a row without a date
    FixedText<30> Particulars;
    Money Debit;               // money out
    Money Credit;              // money in
    FixedText<9> Spare;

    QByteArray encode() const;
    static BankTxRecord decode(QByteArrayView bytes);

    template <class V> static constexpr void layout(V& v)
    {
        using R = BankTxRecord;
        v.text(&R::RecStatus);
        v.text(&R::TranDate);
        v.text(&R::Particulars);
        v.field(&R::Debit);
        v.field(&R::Credit);
        v.text(&R::Spare);
    }
};

// One slot of the bank accounts list; record k is account k. Three blank texts: an empty slot.
struct BankListRecord {
    static constexpr int Length = 160;
    static constexpr int AccountNoWidth = 20;
    static constexpr int AccountNameWidth = 60;
    static constexpr int AccountTypeWidth = 30;

    FixedText<AccountNoWidth> AccountNo;
    FixedText<AccountNameWidth> AccountName;
    FixedText<AccountTypeWidth> AccountType;
    FixedText<50> Spare;

    QByteArray encode() const;
    static BankListRecord decode(QByteArrayView bytes);
    bool isEmptySlot() const;

    template <class V> static constexpr void layout(V& v)
    {
        using R = BankListRecord;
        v.text(&R::AccountNo);
        v.text(&R::AccountName);
        v.text(&R::AccountType);
        v.text(&R::Spare);
    }
};

static_assert(reccodec::layoutLength<BankTxRecord>() == BankTxRecord::Length);
static_assert(reccodec::layoutLength<BankListRecord>() == BankListRecord::Length);

// ---- File names. An account number or portfolio number out of range gives no name, so no
// stray number can name a file.

constexpr int MaxBanks = 200;
constexpr int DefaultBanks = 10;
// The number of account slots in force: Banks when it lies in 1..200, else 10.
int BankSlots(const SettingsState& s);

// "Bank12.b3" (a list per portfolio) or "Bank3.Dat" (one list for every portfolio).
std::optional<QString> BankLedgerFileName(bool limitBanks, int pfNum, int account);
// The ledger of `account` in the data folder, for the current portfolio.
std::optional<QString> BankLedgerPath(const SettingsState& s, const CurrentPortfolio& pf,
                                      int account);
// "BankList.Dat" or "DORI3.BNK".
std::optional<QString> BankListFileName(bool limitBanks, int pfNum);
std::optional<QString> BankListPath(const SettingsState& s, const CurrentPortfolio& pf);
// The JUV.ini key of the last account: "LastBank" or "3LastBank"; section BankIniSection.
QString LastBankKey(bool limitBanks, int pfNum);
inline const QString BankIniSection = QStringLiteral("JUVBank");

// ---- The balance rule: the balance after a posting is the balance before it, less its
// debit, plus its credit, with the signs as stored; it starts from 0 at the first posting.
// Below zero it is a debit balance ("Dr"), above zero a credit balance ("Cr").

inline Money NextBalance(Money balance, Money debit, Money credit) { return balance - debit + credit; }
Money LedgerBalance(const std::vector<BankTxRecord>& postings);
// "Dr", "Cr" or "" for a zero balance.
QString BalanceMarker(Money balance);

// Amounts as the ledger shows them: no separators, two or three decimals, no leading zero
// (".50", "1234.568", "-250.00").
inline const QString BankAmountFormat = QStringLiteral("#######.00#");
QString FormatBankAmount(Money m);

// The particulars of a balance forward: the year-end clearance's, which carries the net of
// the postings it cleared, and the ledger window's To Balance Fwd, which carries the balance
// of the row chosen. Either may hold the postings of entries cleared into it.
inline const QString BalanceForwardParticulars = QStringLiteral("Balance Forward");
inline const QString WindowBalanceForwardParticulars = QStringLiteral("BALANCE Fwd");
bool IsBalanceForward(const BankTxRecord& posting);

// ---- File access.

// Every whole posting of the file; a missing file is an empty ledger. A file that is not a
// whole number of postings gives an error and, in `postings`, the whole postings before the
// broken one.
FileError ReadBankLedger(const QString& path, std::vector<BankTxRecord>& postings);
// Adds one posting after the last (the way entry windows post to an account).
FileError AppendBankPosting(const QString& path, const BankTxRecord& posting);
// Replaces the whole ledger at once (temporary file, renamed over the old one).
FileError WriteBankLedger(const QString& path, const std::vector<BankTxRecord>& postings);

} // namespace vemo
