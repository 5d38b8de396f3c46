#pragma once
// Record layouts of earlier versions, read only to convert old files to the current
// layouts. Nothing in the program writes them; the encoders exist for building test files.
// Bytes no reader uses are skipped on decoding and written as zero bytes.
#include "portfolio/RecordCodec.h"
#include "core/Money.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace vemo {

// An option transaction before the version mark; same length as OptRecord. Byte 200, where
// OptRecord keeps VerMark, lies inside Spare3 here.
struct OldOptRecord {
    static constexpr int Length = 212;

    QString RecStatus;
    QString Code;
    QString TranDate;
    QString OptKind;
    QString ExpiryDate;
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

    QByteArray encode() const;
    static OldOptRecord decode(QByteArrayView bytes);

    template <class V> static constexpr void layout(V& v)
    {
        using R = OldOptRecord;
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
        v.skip(4);
        v.text(&R::OrigContractNo, 12);
        v.field(&R::BuyCost);
        v.skip(4);
        v.skip(8);
        v.field(&R::ProfitLoss);
        v.text(&R::Broker, 6);
        v.text(&R::Details, 30);
        v.field(&R::SeqNo);
        v.text(&R::BuyDate, 8);
        v.text(&R::Spare3, 3);
        v.text(&R::CancelsCode, 6);
        v.skip(4);
    }
};

// A share transaction of the version-4 equity file DORI<n>.EQT; Holding and Units are whole
// units here, and SrnNo has 9 characters.
struct OldEqtRecord {
    static constexpr int Length = 160;

    QString RecStatus;
    QString Code;
    QString TranDate;
    QString TranType;
    QString Details;
    std::int32_t Holding = 0;
    std::int32_t Units = 0;
    float UnitPrice = 0;
    Money Charges;
    Money TotalCost;
    QString BuyDate;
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

    QByteArray encode() const;
    static OldEqtRecord decode(QByteArrayView bytes);

    template <class V> static constexpr void layout(V& v)
    {
        using R = OldEqtRecord;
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
        v.text(&R::SrnNo, 9);
        v.skip(13);
    }
};

static_assert(reccodec::layoutLength<OldOptRecord>() == OldOptRecord::Length);
static_assert(reccodec::layoutLength<OldEqtRecord>() == OldEqtRecord::Length);

} // namespace vemo
