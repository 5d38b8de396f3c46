#include "portfolio/Lookups.h"
#include "portfolio/AsxCodeList.h"
#include "core/FileHelpers.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Sorts.h"
#include "core/Cp1252.h"
#include "core/FileIO.h"
#include "core/Format.h"
#include <QDir>
#include <algorithm>
#include <cstring>

namespace vemo {

namespace {

// holding x round4(amount / units), each step to four decimals with halves to even; a share
// that would not fit is left out like any other error of the scan.
void addShare(Money& total, Money holding, Money amount, Money units)
{
    const auto quotient = amount.dividedBy(units, Rounding::HalfEven);
    if (!quotient)
        return;
    if (const auto share = holding.times(*quotient, Rounding::HalfEven))
        total += *share;
}

bool isLaterInstalment(const FixedText<1>& type)
{
    return type.data()[0] >= '2' && type.data()[0] <= '9';
}

// One later instalment `i` of the parcel `p`: paid on exactly the units held, its cost,
// charges and GST in full; otherwise the holding's share of each.
void addInstalment(const EqyRecord& p, const EqyRecord& i, Money& cost, Money& charges, Money& gst)
{
    if (p.Holding == i.Units) {
        if (p.Holding != p.Units && i.Units.isZero())
            return;
        cost += i.TotalCost;
        charges += i.Charges;
        gst += i.GSTPaid;
    } else {
        if (i.Units.isZero())
            return;
        addShare(cost, p.Holding, i.TotalCost, i.Units);
        if (!i.Charges.isZero())
            addShare(charges, p.Holding, i.Charges, i.Units);
        if (!i.GSTPaid.isZero())
            addShare(gst, p.Holding, i.GSTPaid, i.Units);
    }
}

} // namespace

QString GetAsxCodeName(const QString& dataPath, const QString& code)
{
    bool lossy = false;
    const QByteArray wanted = cp1252::encode(code.trimmed(), &lossy);
    if (lossy)
        return {};  // no stored code can hold it
    QString name;
    ScanAsxCodeList(dataPath, [&](const AsxRecord& r) {
        if (r.Code.trimmedBytes() != wanted)
            return true;
        name = r.SecName.trimmed();
        return false;
    }, true);
    return name;
}

void SumCodeParcels(const QString& code, const std::vector<EqyRecord>& records, qint64 parcelRecNo,
                    Money& cost, Money& charges, Money& gst)
{
    if (parcelRecNo < 1 || parcelRecNo > qint64(records.size()))
        return;
    const EqyRecord& p = records[size_t(parcelRecNo - 1)];
    bool lossy = false;
    const QByteArray wanted = cp1252::encode(code.trimmed(), &lossy);
    for (size_t k = size_t(parcelRecNo); k < records.size(); ++k) {
        const EqyRecord& i = records[k];
        if (lossy || i.Code.trimmedBytes() != wanted)
            break;  // the code's records have ended
        if (!isLaterInstalment(i.TranType) || isMarkedDeleted(i.RecStatus))
            continue;
        if (i.BuyDate.trimmedBytes() != p.TranDate.trimmedBytes() || i.SeqNo != p.SeqNo)
            continue;  // another parcel's instalment
        addInstalment(p, i, cost, charges, gst);
    }
}

ParcelInstalments::Key ParcelInstalments::keyOf(QByteArrayView code, QByteArrayView date, std::int16_t seq)
{
    // Trimmed fields are never longer than their stored width (6 and 8).
    Key k;
    const auto codeLength = std::min<qsizetype>(code.size(), 6), dateLength = std::min<qsizetype>(date.size(), 8);
    std::memcpy(&k.code, code.data(), size_t(codeLength));
    k.code |= std::uint64_t(codeLength) << 56;
    std::memcpy(&k.date, date.data(), size_t(dateLength));
    k.rest = std::uint32_t(dateLength) << 16 | std::uint16_t(seq);
    return k;
}

ParcelInstalments::ParcelInstalments(const std::vector<EqyRecord>& records)
    : records_(records), runEnd_(records.size())
{
    for (size_t k = records.size(); k-- > 0;) {
        // The same stored bytes are the same code; only differing ones need trimming.
        const bool sameAsNext = k + 1 < records.size()
                             && (records[k + 1].Code == records[k].Code
                                 || records[k + 1].Code.trimmedBytes() == records[k].Code.trimmedBytes());
        runEnd_[k] = sameAsNext ? runEnd_[k + 1] : k + 1;
    }
    for (size_t k = 0; k < records.size(); ++k) {
        const EqyRecord& i = records[k];
        if (isLaterInstalment(i.TranType) && !isMarkedDeleted(i.RecStatus))
            later_.emplace_back(keyOf(i.Code.trimmedBytes(), i.BuyDate.trimmedBytes(), i.SeqNo), k);
    }
    std::sort(later_.begin(), later_.end());
}

void ParcelInstalments::add(qint64 parcelRecNo, Money& cost, Money& charges, Money& gst) const
{
    if (parcelRecNo < 1 || parcelRecNo > qint64(records_.size()))
        return;
    const size_t at = size_t(parcelRecNo - 1);
    const EqyRecord& p = records_[at];
    const Key key = keyOf(p.Code.trimmedBytes(), p.TranDate.trimmedBytes(), p.SeqNo);
    // The parcel's instalments are in file order: those after the parcel and inside its run.
    for (auto k = std::upper_bound(later_.begin(), later_.end(), std::pair(key, at));
         k != later_.end() && k->first == key && k->second < runEnd_[at]; ++k)
        addInstalment(p, records_[k->second], cost, charges, gst);
}

Money ParcelInstalments::heldCost(qint64 parcelRecNo) const
{
    Money total;
    if (parcelRecNo < 1 || parcelRecNo > qint64(records_.size()))
        return total;
    const size_t at = size_t(parcelRecNo - 1);
    const EqyRecord& p = records_[at];
    const Key key = keyOf(p.Code.trimmedBytes(), p.TranDate.trimmedBytes(), p.SeqNo);
    for (auto k = std::upper_bound(later_.begin(), later_.end(), std::pair(key, at));
         k != later_.end() && k->first == key && k->second < runEnd_[at]; ++k)
        total += RemainingCostBase(records_[k->second].TotalCost, records_[k->second].Units, p.Holding);
    return total;
}

FileError SumHoldings(const QString& path, const QString& code, std::optional<Money>& total)
{
    total = Money{};
    const QString wanted = UpperCode(code.trimmed());
    if (wanted.isEmpty())
        return {};
    return RecordFile<EqyRecord>(path).forEach([&](const EqyRecord& r, qint64) {
        if (total && !isMarkedDeleted(r.RecStatus) && UpperCode(r.Code.trimmed()) == wanted)
            total = total->plus(r.Holding);
    });
}

} // namespace vemo
