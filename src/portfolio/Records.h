#pragma once
// The record types of the data files. Each struct holds the fields of one record, in file
// order, under their stored names; `layout` lists them once for the codec, and the length is
// checked against the file's record length at compile time.
//
// A default-constructed record is a cleared one: status blank, texts blank, numbers 0 and the
// version mark "7". Writers start every new record from this, never from the record read
// before it. Decoding keeps texts at their full width with trailing blanks; callers trim.
#include "portfolio/RecordCodec.h"
#include "core/Money.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace vemo {

// Marks a transaction record for deletion; the next sort of its file drops it.
inline const QString RecDeleted = QStringLiteral("X");
// The version mark every transaction record carries.
inline const QString CurrentVerMark = QStringLiteral("7");

// True when a status byte marks the record for deletion; a blank or a zero byte is live.
inline bool isMarkedDeleted(const QString& RecStatus) { return RecStatus == RecDeleted; }

// One share transaction (DORI<n>.EQY).
struct EqyRecord {
    static constexpr int Length = 192;

    QString RecStatus;
    QString Code;
    QString TranDate;      // yyyymmdd
    QString TranType;      // B, S, 1..9, M
    QString Details;
    Money Holding;         // units still held in the parcel (B, 1)
    Money Units;
    float UnitPrice = 0;
    Money Charges;
    Money TotalCost;
    QString BuyDate;       // parcel date on S and 2..9
    Money BuyCharges;
    float BuyCPI = 0;
    float AvePrice = 0;
    float BuyUnitPrice = 0;
    Money BuyCost;
    float CPI = 0;
    Money IndexedGain;
    Money Gain;
    std::int16_t SeqNo = 0;
    QString Broker;
    QString SrnNo;
    QString BankAcct;
    QString InstFlag;      // "I" on instalment records
    Money GSTPaid;
    std::int16_t IndClass = 0;
    QString VerMark = CurrentVerMark;
    QString Spare;

    static EqyRecord cleared() { return {}; }
    QByteArray encode() const;
    static EqyRecord decode(QByteArrayView bytes);

    template <class V> static constexpr void layout(V& v)
    {
        using R = EqyRecord;
        v.text(&R::RecStatus, 1);
        v.text(&R::Code, 6);
        v.text(&R::TranDate, 8);
        v.text(&R::TranType, 1);
        v.text(&R::Details, 30);
        v.field(&R::Holding);
        v.field(&R::Units);
        v.field(&R::UnitPrice);
        v.field(&R::Charges);
        v.field(&R::TotalCost);
        v.text(&R::BuyDate, 8);
        v.field(&R::BuyCharges);
        v.field(&R::BuyCPI);
        v.field(&R::AvePrice);
        v.field(&R::BuyUnitPrice);
        v.field(&R::BuyCost);
        v.field(&R::CPI);
        v.field(&R::IndexedGain);
        v.field(&R::Gain);
        v.field(&R::SeqNo);
        v.text(&R::Broker, 6);
        v.text(&R::SrnNo, 12);
        v.text(&R::BankAcct, 3);
        v.text(&R::InstFlag, 1);
        v.field(&R::GSTPaid);
        v.field(&R::IndClass);
        v.text(&R::VerMark, 1);
        v.text(&R::Spare, 19);
    }
};

// One dividend received (DORI<n>.DIV).
struct DivRecord {
    static constexpr int Length = 160;

    QString RecStatus;
    QString Code;
    QString TranDate;      // payment date, yyyymmdd
    QString TranType;      // D
    QString Details;
    Money Franked;
    Money Unfranked;
    Money WithTax;
    Money ImputedCredit;
    Money ExtDiv1, ExtDiv2, ExtDiv3, ExtDiv4, ExtDiv5, ExtDiv6;
    Money SpareCy;
    QString BankAcct;
    Money GSTPaid;
    QString VerMark = CurrentVerMark;
    QString Spare;

    static DivRecord cleared() { return {}; }
    QByteArray encode() const;
    static DivRecord decode(QByteArrayView bytes);

    template <class V> static constexpr void layout(V& v)
    {
        using R = DivRecord;
        v.text(&R::RecStatus, 1);
        v.text(&R::Code, 6);
        v.text(&R::TranDate, 8);
        v.text(&R::TranType, 1);
        v.text(&R::Details, 30);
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
        v.text(&R::BankAcct, 3);
        v.field(&R::GSTPaid);
        v.text(&R::VerMark, 1);
        v.text(&R::Spare, 14);
    }
};

// One option transaction (DORI<n>.OPT).
struct OptRecord {
    static constexpr int Length = 212;

    QString RecStatus;
    QString Code;
    QString TranDate;          // yyyymmdd
    QString OptKind;           // two characters, compared with case
    QString ExpiryDate;        // d/m/yy, left-aligned
    Money Strike;
    QString ContractNo;
    Money OpenContracts;
    Money Contracts;
    Money ContractPrice;
    Money Charges;
    Money TotalCost;
    float AveContract = 0;
    Money UnitsPerContract;
    Money TotalUnits;
    float AveUnitCost = 0;
    QString OrigContractNo;
    Money BuyCost;
    Money ProfitLoss;
    QString Broker;
    QString Details;
    std::int16_t SeqNo = 0;
    QString BuyDate;
    QString Spare3;
    QString CancelsCode;
    Money GSTPaid;
    QString VerMark = CurrentVerMark;
    QString Spare;

    static OptRecord cleared() { return {}; }
    QByteArray encode() const;
    static OptRecord decode(QByteArrayView bytes);

    template <class V> static constexpr void layout(V& v)
    {
        using R = OptRecord;
        v.text(&R::RecStatus, 1);
        v.text(&R::Code, 6);
        v.text(&R::TranDate, 8);
        v.text(&R::OptKind, 2);
        v.text(&R::ExpiryDate, 8);
        v.field(&R::Strike);
        v.text(&R::ContractNo, 12);
        v.field(&R::OpenContracts);
        v.field(&R::Contracts);
        v.field(&R::ContractPrice);
        v.field(&R::Charges);
        v.field(&R::TotalCost);
        v.field(&R::AveContract);
        v.field(&R::UnitsPerContract);
        v.field(&R::TotalUnits);
        v.field(&R::AveUnitCost);
        v.text(&R::OrigContractNo, 12);
        v.field(&R::BuyCost);
        v.field(&R::ProfitLoss);
        v.text(&R::Broker, 6);
        v.text(&R::Details, 30);
        v.field(&R::SeqNo);
        v.text(&R::BuyDate, 8);
        v.text(&R::Spare3, 3);
        v.text(&R::CancelsCode, 6);
        v.field(&R::GSTPaid);
        v.text(&R::VerMark, 1);
        v.text(&R::Spare, 11);
    }
};

// One interest-bearing deposit transaction (DORI<n>.DEP).
struct DepRecord {
    static constexpr int Length = 96;

    QString RecStatus;
    QString Code;
    QString TranDate;      // yyyymmdd
    QString TranType;      // C, I
    QString Details;
    Money DepAmount;       // below 0 for a withdrawal
    float IntRate = 0;     // per cent
    std::int16_t PeriodMths = 0;
    Money IntReceived;
    Money DepCosts;
    Money GSTPaid;
    QString VerMark = CurrentVerMark;
    QString Spare;

    static DepRecord cleared() { return {}; }
    QByteArray encode() const;
    static DepRecord decode(QByteArrayView bytes);

    template <class V> static constexpr void layout(V& v)
    {
        using R = DepRecord;
        v.text(&R::RecStatus, 1);
        v.text(&R::Code, 6);
        v.text(&R::TranDate, 8);
        v.text(&R::TranType, 1);
        v.text(&R::Details, 30);
        v.field(&R::DepAmount);
        v.field(&R::IntRate);
        v.field(&R::PeriodMths);
        v.field(&R::IntReceived);
        v.field(&R::DepCosts);
        v.field(&R::GSTPaid);
        v.text(&R::VerMark, 1);
        v.text(&R::Spare, 11);
    }
};

// One property transaction (DORI<n>.PRO).
struct ProRecord {
    static constexpr int Length = 128;

    QString RecStatus;
    QString Code;
    QString TranDate;      // yyyymmdd
    QString TranType;      // A, X, E, R
    QString Details;       // for expenses the category
    Money PurchasePrice;
    Money SalePrice;
    Money LoanAmount;
    Money SpareCy;
    Money Expense;
    Money RentReceived;
    Money GSTPaid;
    QString VerMark = CurrentVerMark;
    QString Spare;

    static ProRecord cleared() { return {}; }
    QByteArray encode() const;
    static ProRecord decode(QByteArrayView bytes);

    template <class V> static constexpr void layout(V& v)
    {
        using R = ProRecord;
        v.text(&R::RecStatus, 1);
        v.text(&R::Code, 6);
        v.text(&R::TranDate, 8);
        v.text(&R::TranType, 1);
        v.text(&R::Details, 30);
        v.field(&R::PurchasePrice);
        v.field(&R::SalePrice);
        v.field(&R::LoanAmount);
        v.field(&R::SpareCy);
        v.field(&R::Expense);
        v.field(&R::RentReceived);
        v.field(&R::GSTPaid);
        v.text(&R::VerMark, 1);
        v.text(&R::Spare, 25);
    }
};

// One slot of the portfolio register PFHEAD.JUV; record n is portfolio n.
struct PFHeadRecord {
    static constexpr int Length = 62;

    QString PortName;      // blank marks a free slot
    QString Spare1;
    QString EqyFileName;   // "DORI<n>.EQY", blank for a free slot
    QString DivFileName;   // "DORI<n>.DIV", blank for a free slot
    std::int16_t StopPct = 0;  // whole per cent: below 0 a loss, above 0 a gain, 0 none

    static PFHeadRecord cleared() { return {}; }
    QByteArray encode() const;
    static PFHeadRecord decode(QByteArrayView bytes);

    template <class V> static constexpr void layout(V& v)
    {
        using R = PFHeadRecord;
        v.text(&R::PortName, 39);
        v.text(&R::Spare1, 1);
        v.text(&R::EqyFileName, 10);
        v.text(&R::DivFileName, 10);
        v.field(&R::StopPct);
    }
};

// One entry of the security code list ASXCodes.lst.
struct AsxRecord {
    static constexpr int Length = 104;

    QString Code;          // upper case
    QString SecName;
    QString Spare1;
    QString IndClass;      // three digits, "000" for none
    QString Spare;

    static AsxRecord cleared() { return {}; }
    QByteArray encode() const;
    static AsxRecord decode(QByteArrayView bytes);

    template <class V> static constexpr void layout(V& v)
    {
        using R = AsxRecord;
        v.text(&R::Code, 6);
        v.text(&R::SecName, 30);
        v.text(&R::Spare1, 1);
        v.text(&R::IndClass, 3);
        v.text(&R::Spare, 64);
    }
};

// One entry of the miscellaneous codes list MisCodes.DAT (deposit and property codes).
struct MiscRecord {
    static constexpr int Length = 64;

    QString Code;          // upper case
    QString SecName;
    QString Spare1;
    QString Spare;

    static MiscRecord cleared() { return {}; }
    QByteArray encode() const;
    static MiscRecord decode(QByteArrayView bytes);

    template <class V> static constexpr void layout(V& v)
    {
        using R = MiscRecord;
        v.text(&R::Code, 6);
        v.text(&R::SecName, 30);
        v.text(&R::Spare1, 1);
        v.text(&R::Spare, 27);
    }
};

// One entry of the list of codes held PFCodes.tmp: the code followed by the letter of the
// file it was found in ("E", "D", "O"), as one text of 8.
struct CodeHeldRecord {
    static constexpr int Length = 8;

    QString Entry;

    static CodeHeldRecord cleared() { return {}; }
    QByteArray encode() const;
    static CodeHeldRecord decode(QByteArrayView bytes);

    template <class V> static constexpr void layout(V& v) { v.text(&CodeHeldRecord::Entry, 8); }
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

// A file name of portfolio n: n in decimal digits, no leading zeros ("EQY" -> "DORI7.EQY").
QString portfolioFileName(int n, const QString& extension);

} // namespace vemo
