#pragma once
// Record layouts of earlier versions, read only to convert old files to the current
// layouts. Nothing in the program writes them; the encoders exist for building test files.
// Bytes no reader uses are skipped on decoding and written as zero bytes.
#include "portfolio/FixedText.h"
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

    FixedText<1> RecStatus;
    FixedText<6> Code;
    FixedText<8> TranDate;
    FixedText<2> OptKind;
    FixedText<8> ExpiryDate;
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

    QByteArray encode() const;
    static OldOptRecord decode(QByteArrayView bytes);

    template <class V> static constexpr void layout(V& v)
    {
        using R = OldOptRecord;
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
        v.skip(4);
        v.text(&R::OrigContractNo);
        v.field(&R::BuyCost);
        v.skip(4);
        v.skip(8);
        v.field(&R::ProfitLoss);
        v.text(&R::Broker);
        v.text(&R::Details);
        v.field(&R::SeqNo);
        v.text(&R::BuyDate);
        v.text(&R::Spare3);
        v.text(&R::CancelsCode);
        v.skip(4);
    }
};

// A share transaction of the version-4 equity file DORI<n>.EQT; Holding and Units are whole
// units here, and SrnNo has 9 characters.
struct OldEqtRecord {
    static constexpr int Length = 160;

    FixedText<1> RecStatus;
    FixedText<6> Code;
    FixedText<8> TranDate;
    FixedText<1> TranType;
    FixedText<30> Details;
    std::int32_t Holding = 0;
    std::int32_t Units = 0;
    float UnitPrice = 0;
    Money Charges;
    Money TotalCost;
    FixedText<8> BuyDate;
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
    FixedText<9> SrnNo;

    QByteArray encode() const;
    static OldEqtRecord decode(QByteArrayView bytes);

    template <class V> static constexpr void layout(V& v)
    {
        using R = OldEqtRecord;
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
        v.skip(13);
    }
};

static_assert(reccodec::layoutLength<OldOptRecord>() == OldOptRecord::Length);
static_assert(reccodec::layoutLength<OldEqtRecord>() == OldEqtRecord::Length);

} // namespace vemo
