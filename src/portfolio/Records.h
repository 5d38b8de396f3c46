#pragma once
// The record types of the data files. Each struct holds the fields of one record, in file
// order, under their stored names; `layout` lists them once for the codec, and the length is
// checked against the file's record length at compile time.
//
// A default-constructed record is a cleared one: status blank, texts blank, numbers 0 and the
// version mark "7". Writers start every new record from this, never from the record read
// before it. Text fields hold their stored bytes (FixedText), so a record in memory is about
// its size on disk and reading one allocates nothing; callers trim.
#include "portfolio/FixedText.h"
#include "portfolio/RecordCodec.h"
#include "core/Money.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

namespace vemo {

// Marks a transaction record for deletion; the next sort of its file drops it.
inline constexpr char RecDeleted[] = "X";
// The version mark every transaction record carries.
inline constexpr char CurrentVerMark[] = "7";

// True when a status byte marks the record for deletion; a blank or a zero byte is live.
inline bool isMarkedDeleted(const FixedText<1>& RecStatus) { return RecStatus.data()[0] == RecDeleted[0]; }

// One share transaction (DORI<n>.EQY).
struct EqyRecord {
    static constexpr int Length = 192;

    FixedText<1> RecStatus;
    FixedText<6> Code;
    FixedText<8> TranDate;     // yyyymmdd
    FixedText<1> TranType;     // B, S, 1..9, M
    FixedText<30> Details;
    Money Holding;             // units still held in the parcel (B, 1)
    Money Units;
    float UnitPrice = 0;
    Money Charges;
    Money TotalCost;
    FixedText<8> BuyDate;      // parcel date on S and 2..9
    Money BuyCharges;
    float BuyCPI = 0;
    float AvePrice = 0;
    float BuyUnitPrice = 0;
    Money BuyCost;
    float CPI = 0;
    Money IndexedGain;
    Money Gain;
    std::int16_t SeqNo = 0;
    FixedText<6> Broker;
    FixedText<12> SrnNo;
    FixedText<3> BankAcct;
    FixedText<1> InstFlag;     // "I" on instalment records
    Money GSTPaid;
    std::int16_t IndClass = 0;
    FixedText<1> VerMark = CurrentVerMark;
    FixedText<19> Spare;

    static EqyRecord cleared() { return {}; }
    QByteArray encode() const;
    static EqyRecord decode(QByteArrayView bytes);

    template <class V> static constexpr void layout(V& v)
    {
        using R = EqyRecord;
        v.text(&R::RecStatus);
        v.text(&R::Code);
        v.text(&R::TranDate);
        v.text(&R::TranType);
        v.text(&R::Details);
        v.field(&R::Holding);
        v.field(&R::Units);
        v.field(&R::UnitPrice);
        v.field(&R::Charges);
        v.field(&R::TotalCost);
        v.text(&R::BuyDate);
        v.field(&R::BuyCharges);
        v.field(&R::BuyCPI);
        v.field(&R::AvePrice);
        v.field(&R::BuyUnitPrice);
        v.field(&R::BuyCost);
        v.field(&R::CPI);
        v.field(&R::IndexedGain);
        v.field(&R::Gain);
        v.field(&R::SeqNo);
        v.text(&R::Broker);
        v.text(&R::SrnNo);
        v.text(&R::BankAcct);
        v.text(&R::InstFlag);
        v.field(&R::GSTPaid);
        v.field(&R::IndClass);
        v.text(&R::VerMark);
        v.text(&R::Spare);
    }
};

// A share record's type letter (B, S, 1..9, M), blank when none.
inline char typeOf(const EqyRecord& r) { return r.TranType.data()[0]; }

// One dividend received (DORI<n>.DIV).
struct DivRecord {
    static constexpr int Length = 160;

    FixedText<1> RecStatus;
    FixedText<6> Code;
    FixedText<8> TranDate;     // payment date, yyyymmdd
    FixedText<1> TranType;     // D
    FixedText<30> Details;
    Money Franked;
    Money Unfranked;
    Money WithTax;
    Money ImputedCredit;
    Money ExtDiv1, ExtDiv2, ExtDiv3, ExtDiv4, ExtDiv5, ExtDiv6;
    Money SpareCy;
    FixedText<3> BankAcct;
    Money GSTPaid;
    FixedText<1> VerMark = CurrentVerMark;
    FixedText<14> Spare;

    static DivRecord cleared() { return {}; }
    QByteArray encode() const;
    static DivRecord decode(QByteArrayView bytes);

    template <class V> static constexpr void layout(V& v)
    {
        using R = DivRecord;
        v.text(&R::RecStatus);
        v.text(&R::Code);
        v.text(&R::TranDate);
        v.text(&R::TranType);
        v.text(&R::Details);
        v.field(&R::Franked);
        v.field(&R::Unfranked);
        v.field(&R::WithTax);
        v.field(&R::ImputedCredit);
        v.field(&R::ExtDiv1);
        v.field(&R::ExtDiv2);
        v.field(&R::ExtDiv3);
        v.field(&R::ExtDiv4);
        v.field(&R::ExtDiv5);
        v.field(&R::ExtDiv6);
        v.field(&R::SpareCy);
        v.text(&R::BankAcct);
        v.field(&R::GSTPaid);
        v.text(&R::VerMark);
        v.text(&R::Spare);
    }
};

// One option transaction (DORI<n>.OPT).
struct OptRecord {
    static constexpr int Length = 212;

    FixedText<1> RecStatus;
    FixedText<6> Code;
    FixedText<8> TranDate;     // yyyymmdd
    FixedText<2> OptKind;      // two characters, compared with case
    FixedText<8> ExpiryDate;   // d/m/yy, left-aligned
    Money Strike;
    FixedText<12> ContractNo;
    Money OpenContracts;
    Money Contracts;
    Money ContractPrice;
    Money Charges;
    Money TotalCost;
    float AveContract = 0;
    Money UnitsPerContract;
    Money TotalUnits;
    float AveUnitCost = 0;
    FixedText<12> OrigContractNo;
    Money BuyCost;
    Money ProfitLoss;
    FixedText<6> Broker;
    FixedText<30> Details;
    std::int16_t SeqNo = 0;
    FixedText<8> BuyDate;
    FixedText<3> Spare3;
    FixedText<6> CancelsCode;
    Money GSTPaid;
    FixedText<1> VerMark = CurrentVerMark;
    FixedText<11> Spare;

    static OptRecord cleared() { return {}; }
    QByteArray encode() const;
    static OptRecord decode(QByteArrayView bytes);

    template <class V> static constexpr void layout(V& v)
    {
        using R = OptRecord;
        v.text(&R::RecStatus);
        v.text(&R::Code);
        v.text(&R::TranDate);
        v.text(&R::OptKind);
        v.text(&R::ExpiryDate);
        v.field(&R::Strike);
        v.text(&R::ContractNo);
        v.field(&R::OpenContracts);
        v.field(&R::Contracts);
        v.field(&R::ContractPrice);
        v.field(&R::Charges);
        v.field(&R::TotalCost);
        v.field(&R::AveContract);
        v.field(&R::UnitsPerContract);
        v.field(&R::TotalUnits);
        v.field(&R::AveUnitCost);
        v.text(&R::OrigContractNo);
        v.field(&R::BuyCost);
        v.field(&R::ProfitLoss);
        v.text(&R::Broker);
        v.text(&R::Details);
        v.field(&R::SeqNo);
        v.text(&R::BuyDate);
        v.text(&R::Spare3);
        v.text(&R::CancelsCode);
        v.field(&R::GSTPaid);
        v.text(&R::VerMark);
        v.text(&R::Spare);
    }
};

// One interest-bearing deposit transaction (DORI<n>.DEP).
struct DepRecord {
    static constexpr int Length = 96;

    FixedText<1> RecStatus;
    FixedText<6> Code;
    FixedText<8> TranDate;     // yyyymmdd
    FixedText<1> TranType;     // C, I
    FixedText<30> Details;
    Money DepAmount;           // below 0 for a withdrawal
    float IntRate = 0;         // per cent
    std::int16_t PeriodMths = 0;
    Money IntReceived;
    Money DepCosts;
    Money GSTPaid;
    FixedText<1> VerMark = CurrentVerMark;
    // How the entry's amounts reached a bank, in what earlier versions left spare (and blank):
    // the account posted to, and the rule it was posted by (see DepositPostingOf); where the
    // type no longer says it, how its Deposit column (DepositAmountPostedByRule) and its
    // interest and costs (DepositIncomePosted) went. Every writer keeps all four; only Spare is
    // blanked by the sorts.
    FixedText<3> BankAcct;
    FixedText<1> PostMark;
    FixedText<1> AmountMark;
    FixedText<1> IncomeMark;
    FixedText<5> Spare;

    static DepRecord cleared() { return {}; }
    QByteArray encode() const;
    static DepRecord decode(QByteArrayView bytes);

    template <class V> static constexpr void layout(V& v)
    {
        using R = DepRecord;
        v.text(&R::RecStatus);
        v.text(&R::Code);
        v.text(&R::TranDate);
        v.text(&R::TranType);
        v.text(&R::Details);
        v.field(&R::DepAmount);
        v.field(&R::IntRate);
        v.field(&R::PeriodMths);
        v.field(&R::IntReceived);
        v.field(&R::DepCosts);
        v.field(&R::GSTPaid);
        v.text(&R::VerMark);
        v.text(&R::BankAcct);
        v.text(&R::PostMark);
        v.text(&R::AmountMark);
        v.text(&R::IncomeMark);
        v.text(&R::Spare);
    }
};

// The details of a record a year-end clearance carries a code's balance forward in.
inline const QString BalanceForwardDetails = QStringLiteral("B/Fwd");

// How a deposit record's amounts reached a bank account. Every record this version writes
// says it; an earlier version's says nothing (PostMark and BankAcct blank).
enum class DepositPosting {
    Unknown,     // an earlier version's record: posted by its rule, or not at all
    NotPosted,   // "N": to no bank account
    ThisWay,     // "P" (or an account without a mark, as the first version to keep the account
                 // wrote it): money placed came out of BankAcct, interest went into it
    EarlierWay,  // "E": posted to BankAcct by an earlier version's rule, money placed as money
                 // into the bank and interest kept in the deposit as well; not turned yet
};
struct DepositPosted {
    DepositPosting how = DepositPosting::Unknown;
    int account = 0;  // 1.., for ThisWay and EarlierWay
    // "A", of an Unknown record: once answered or marked, its type changed in the deposits
    // window, so that what its posting moved no longer shows in it; the account is asked again.
    bool askAgain = false;
};
DepositPosted DepositPostingOf(const DepRecord& r);
// Writes the mark and the account (cleared for Unknown and NotPosted).
void SetDepositPosting(DepRecord& r, DepositPosting how, int account = 0);
// Writes the mark of an Unknown record whose account is to be asked again (askAgain).
void SetDepositAskAgain(DepRecord& r);
// True when the money in the Deposit column of an earlier version's record (Unknown or
// EarlierWay) was posted with it: by the earlier rule, for every type but interest and costs
// ("I"), whose entry posts its interest and costs alone, an amount in the Deposit column being
// what the entry typed before it left there; for a record marked askAgain, whose type this
// version changed; and for a record whose AmountMark says how it went (SetDepositAmountPosted),
// whatever its type since: an "I" record whose Deposit line the search found (its type changed
// in an earlier version), or one the upgrade read as never placed.
bool DepositAmountPostedByRule(const DepRecord& r);
// Writes, of a record with an amount in its Deposit column, whether that amount went through
// the bank with its posting, so that it stays so whatever its type and posting mark become; of
// one without, clears the mark.
void SetDepositAmountPosted(DepRecord& r, bool posted);
// Clears that mark: of a record of money typed since a posting (a part through no bank
// account), its type and posting mark say how its Deposit column counts.
void SetDepositAmountAsTyped(DepRecord& r);
// True when the upgrade reads the Deposit column as money never placed: neither taken from a
// bank nor held in the deposit. An "I" record answered or turned with its Deposit column not
// posted (its AmountMark, or EarlierWay without it); an earlier version's record not yet read
// by the upgrade (Unknown) counts as that version counted it, and this version's as typed.
bool DepositAmountNeverPlaced(const DepRecord& r);
// The Deposit column as money placed in the deposit (below 0 withdrawn): 0 where it was never
// placed (DepositAmountNeverPlaced).
Money DepositPlaced(const DepRecord& r);

// The premium of `n` contracts closed (sold, bought back, exercised) out of an opening option
// record, as an amount: the share of its total cost that the contracts closed so far, these
// included, carry, less the share of those closed before, each to the cent. The parts of a
// contract closed in steps add up to its whole cost, as a per-contract or per-unit premium
// stored to four or five decimals would not. Nullopt for a record without contracts.
std::optional<Money> ClosedContractsCost(const OptRecord& o, Money n);
// The premium still held in the open contracts of an opening record: its total cost less
// what the contracts closed took, by the same rule. Nullopt for a record without contracts or
// whose open count lies outside 0 to its contracts.
std::optional<Money> OpenContractsCost(const OptRecord& o);

// The share code of an option code: its first three characters, upper case.
QString ShareCodeOf(const QString& optionCode);
// True when an option code is its share's own code (three characters or fewer): a price
// listed under it is the share's, never the option's.
bool IsShareOwnCode(const QString& optionCode);

// The type of a deposit record as every reader takes it: its one character, blanks trimmed,
// in upper case ("c" is "C", as the entry window reads a type); 0 when blank. Whatever the
// type, each amount counts by its column: the Deposit column is money placed (withdrawn below
// 0), Interest is interest, Expenses and GST Paid are costs.
char DepositType(const DepRecord& r);
// True when a bank posting of the record, by either rule, moved its interest and costs: every
// type but a placement or withdrawal ("C"), whose entry posts its amount alone. Interest typed
// on a "C" record went through no bank. A record of this version whose type changed in the
// deposits window after its posting was made says how its posting went, whatever its type now
// (SetDepositIncomePosted).
bool DepositIncomePosted(const DepRecord& r);
void SetDepositIncomePosted(DepRecord& r, bool posted);
// True when the interest and costs of a deposit record went through a bank account by this
// version's rule: a record posted this way (DepositPostingOf) whose posting moved them
// (DepositIncomePosted), or one turned as posted to no bank account because its bank's ledger
// is gone or holds nothing of it, whose IncomeMark says they went through that bank
// (MarkPostedToGoneBank). That money is the bank's, not the deposit's; interest without a
// posting stays in the deposit, and an earlier version's counts where its rule counted it until
// it is turned.
bool DepositIncomeInBank(const DepRecord& r);
// Marks a record posted by an earlier version's rule to a bank whose ledger is gone, or holds
// nothing of it, as posted to no bank account, its interest and costs (where that rule posted
// them) still counted as gone through that bank.
void MarkPostedToGoneBank(DepRecord& r);

// The one rule for a deposit's figures, which every report, the year-end clearance and the
// bank posting take. Each sum saturates as Money does; where `fits` is given, it is cleared
// when a sum did not fit (a writer then refuses the record).
//
// Costs count as they were paid: with their GST.
Money DepositCostsPaid(Money costs, Money gst, bool* fits = nullptr);
Money DepositCostsPaid(const DepRecord& r, bool* fits = nullptr);
// Interest received less the costs as paid: the record's income, wherever it was paid.
Money DepositIncome(const DepRecord& r, bool* fits = nullptr);
// What the record changes of the money in the deposit: the amount placed (less a withdrawal,
// DepositPlaced) and, unless it was paid into a bank (DepositIncomeInBank), its income. A
// deposit's balance is the sum of these over its records.
Money DepositHeldChange(const DepRecord& r, bool* fits = nullptr);

// One property transaction (DORI<n>.PRO).
struct ProRecord {
    static constexpr int Length = 128;

    FixedText<1> RecStatus;
    FixedText<6> Code;
    FixedText<8> TranDate;     // yyyymmdd
    FixedText<1> TranType;     // A, X, E, R
    FixedText<30> Details;     // for expenses the category
    Money PurchasePrice;
    Money SalePrice;
    Money LoanAmount;
    Money SpareCy;
    Money Expense;
    Money RentReceived;
    Money GSTPaid;
    FixedText<1> VerMark = CurrentVerMark;
    FixedText<25> Spare;

    static ProRecord cleared() { return {}; }
    QByteArray encode() const;
    static ProRecord decode(QByteArrayView bytes);

    template <class V> static constexpr void layout(V& v)
    {
        using R = ProRecord;
        v.text(&R::RecStatus);
        v.text(&R::Code);
        v.text(&R::TranDate);
        v.text(&R::TranType);
        v.text(&R::Details);
        v.field(&R::PurchasePrice);
        v.field(&R::SalePrice);
        v.field(&R::LoanAmount);
        v.field(&R::SpareCy);
        v.field(&R::Expense);
        v.field(&R::RentReceived);
        v.field(&R::GSTPaid);
        v.text(&R::VerMark);
        v.text(&R::Spare);
    }
};

// One slot of the portfolio register PFHEAD.JUV; record n is portfolio n.
struct PFHeadRecord {
    static constexpr int Length = 62;

    FixedText<39> PortName;    // blank marks a free slot
    FixedText<1> Spare1;
    FixedText<10> EqyFileName; // "DORI<n>.EQY", blank for a free slot
    FixedText<10> DivFileName; // "DORI<n>.DIV", blank for a free slot
    std::int16_t StopPct = 0;  // whole per cent: below 0 a loss, above 0 a gain, 0 none

    static PFHeadRecord cleared() { return {}; }
    QByteArray encode() const;
    static PFHeadRecord decode(QByteArrayView bytes);

    template <class V> static constexpr void layout(V& v)
    {
        using R = PFHeadRecord;
        v.text(&R::PortName);
        v.text(&R::Spare1);
        v.text(&R::EqyFileName);
        v.text(&R::DivFileName);
        v.field(&R::StopPct);
    }
};

// One entry of the security code list ASXCodes.lst.
struct AsxRecord {
    static constexpr int Length = 104;

    FixedText<6> Code;         // upper case
    FixedText<30> SecName;
    FixedText<1> Spare1;
    FixedText<3> IndClass;     // three digits, "000" for none
    FixedText<64> Spare;

    static AsxRecord cleared() { return {}; }
    QByteArray encode() const;
    static AsxRecord decode(QByteArrayView bytes);

    template <class V> static constexpr void layout(V& v)
    {
        using R = AsxRecord;
        v.text(&R::Code);
        v.text(&R::SecName);
        v.text(&R::Spare1);
        v.text(&R::IndClass);
        v.text(&R::Spare);
    }
};

// One entry of the miscellaneous codes list MisCodes.DAT (deposit and property codes).
struct MiscRecord {
    static constexpr int Length = 64;

    FixedText<6> Code;         // upper case
    FixedText<30> SecName;
    FixedText<1> Spare1;
    FixedText<27> Spare;

    static MiscRecord cleared() { return {}; }
    QByteArray encode() const;
    static MiscRecord decode(QByteArrayView bytes);

    template <class V> static constexpr void layout(V& v)
    {
        using R = MiscRecord;
        v.text(&R::Code);
        v.text(&R::SecName);
        v.text(&R::Spare1);
        v.text(&R::Spare);
    }
};

// One entry of the list of codes held PFCodes.tmp: the code followed by the letter of the
// file it was found in ("E", "D", "O"), as one text of 8.
struct CodeHeldRecord {
    static constexpr int Length = 8;

    FixedText<8> Entry;

    static CodeHeldRecord cleared() { return {}; }
    QByteArray encode() const;
    static CodeHeldRecord decode(QByteArrayView bytes);

    template <class V> static constexpr void layout(V& v) { v.text(&CodeHeldRecord::Entry); }
};

static_assert(reccodec::layoutLength<EqyRecord>() == EqyRecord::Length);
static_assert(reccodec::layoutLength<DivRecord>() == DivRecord::Length);
static_assert(reccodec::layoutLength<OptRecord>() == OptRecord::Length);
static_assert(reccodec::layoutLength<DepRecord>() == DepRecord::Length);
static_assert(reccodec::layoutLength<ProRecord>() == ProRecord::Length);
static_assert(reccodec::layoutLength<PFHeadRecord>() == PFHeadRecord::Length);
static_assert(reccodec::layoutLength<AsxRecord>() == AsxRecord::Length);
static_assert(reccodec::layoutLength<MiscRecord>() == MiscRecord::Length);
static_assert(reccodec::layoutLength<CodeHeldRecord>() == CodeHeldRecord::Length);

} // namespace vemo
