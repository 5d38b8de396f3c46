#pragma once
// The figures of a share sale taken from its buy parcels: which parcels give how many units
// (oldest first), and for each part the sale charges, net proceeds, cost, purchase charges,
// gain and indexed gain that its sale record carries. No file and no window here.
#include "adjust/IndexNumbers.h"
#include "portfolio/Records.h"
#include "core/Money.h"
#include <QString>
#include <vector>

namespace vemo {

// Units taken from each parcel, in order, until `unitsSold` is covered (0 for the rest).
std::vector<Money> AutoMarkOff(const std::vector<Money>& holdings, Money unitsSold);

// The later instalments of an instalment parcel that are paid by the sale date.
struct LaterInstalments {
    double unitPrice = 0;  // their unit prices added up
    Money totalCost;
    Money charges;
    Money gst;
    int count = 0;
    std::vector<EqyRecord> records;  // the instalment records themselves, in file order
};
// From the records that follow `parcel` in the sorted file: those of the parcel's code of
// type 2..9 dated on or before `saleDate` that name the parcel (BuyDate, SeqNo). The scan
// stops at the first record of another code.
LaterInstalments FindLaterInstalments(const EqyRecord& parcel, const std::vector<EqyRecord>& following,
                                      const QString& saleDate);

// The sale being entered.
struct SaleTerms {
    QString saleDate;     // yyyymmdd
    QString details;      // the sale's Details text
    Money units;          // units sold in the entry
    double price = 0;     // sale price per unit
    Money charges;        // brokerage and stamp duty of the whole sale
    Money gst;
    float saleIndex = 0;  // index of the sale quarter as entered (0 = look it up)
    Money premium;        // a put exercised: the premium paid for its contracts, off the proceeds
};

// One parcel with the units marked off it.
struct MarkedParcel {
    EqyRecord buy;
    Money mark;
    LaterInstalments later;  // none for a plain buy
};

// The figures of one sale record.
struct SalePart {
    Money units;
    Money charges;
    Money gst;
    Money proceeds;      // TotalCost of the sale record
    Money cost;          // BuyCost
    Money buyCharges;
    Money gain;
    Money indexedGain;
    float buyIndex = 0;  // BuyCPI
    float saleIndex = 0; // CPI
    double buyUnitPrice = 0;
    QString missingIndex;  // yyyymmdd of a quarter whose index the indexed gain lacks
};

// The parts of a sale for the parcels with a positive mark, in order.
std::vector<SalePart> CostSaleParts(const SaleTerms& sale, const std::vector<MarkedParcel>& parcels,
                                    const IndexTable& table);

} // namespace vemo
