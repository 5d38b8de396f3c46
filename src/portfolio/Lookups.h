#pragma once
// Look-ups for the report builders and the indexation: a security's name and the instalments
// that belong to one buy parcel. (Prices come from marketvalues/PriceLists.)
#include "portfolio/Records.h"
#include "core/FileIO.h"
#include "core/Money.h"
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace vemo {

// The name (trimmed) of `code` in the security code list ASXCodes.lst of `dataPath`;
// codes compare exactly, letter case included. "" when the code is not listed or the list
// cannot be read. A missing list is created empty.
QString GetAsxCodeName(const QString& dataPath, const QString& code);

// Adds the instalments "2".."9" of the parcel `records[parcelRecNo - 1]` (a "B" or "1"
// record, numbered from 1 as in the file) to cost, charges and GST. The scan runs from the
// next record while the code equals `code` (the file is sorted by code). An instalment paid
// on other units than those still held is shared out over the holding; one paid on exactly
// the holding is added in full, its charges and GST with it.
void SumCodeParcels(const QString& code, const std::vector<EqyRecord>& records, qint64 parcelRecNo,
                    Money& cost, Money& charges, Money& gst);

// The later instalments of every parcel of `records`, found in one pass, so that a report
// adds them parcel by parcel in linear time. add() gives what SumCodeParcels gives for the
// parcel's own code: the instalments after the parcel within its run of the code.
class ParcelInstalments {
public:
    explicit ParcelInstalments(const std::vector<EqyRecord>& records);
    void add(qint64 parcelRecNo, Money& cost, Money& charges, Money& gst) const;
    // The cost the parcel's holding still carries of the same instalments, as a sale of it
    // takes them: each over the units it was paid on (RemainingCostBase).
    Money heldCost(qint64 parcelRecNo) const;

private:
    // An instalment's parcel: its code and parcel date (trimmed stored bytes) and number; a
    // plain value, so that the index is built and searched without an allocation per record.
    struct Key {
        std::uint64_t code = 0;  // the bytes, and the length in the top byte
        std::uint64_t date = 0;  // the bytes
        std::uint32_t rest = 0;  // the date's length and the parcel number
        auto operator<=>(const Key&) const = default;
    };
    static Key keyOf(QByteArrayView code, QByteArrayView date, std::int16_t seq);

    const std::vector<EqyRecord>& records_;
    std::vector<size_t> runEnd_;  // per record: the index after its run of one code
    std::vector<std::pair<Key, size_t>> later_;  // every later instalment, by key then file order
};

// The units of `code` (trimmed, any case) held in the equity file `path`: the Holding of its
// live records (not marked "X"), whatever their type, added exactly. `total` is nullopt when
// the sum does not fit. A missing file holds none; a file that cannot be read, or is not a
// whole number of records, is refused with its file error.
FileError SumHoldings(const QString& path, const QString& code, std::optional<Money>& total);

} // namespace vemo
