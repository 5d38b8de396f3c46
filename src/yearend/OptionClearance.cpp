#include "yearend/OptionClearance.h"
#include "yearend/ClearanceFigures.h"
#include "portfolio/Sorts.h"
#include "core/Cp1252.h"
#include <QHash>
#include <algorithm>
#include <limits>

namespace vemo {

using namespace clearance;

namespace {

bool oneOf(QByteArrayView kind, std::initializer_list<const char*> kinds)
{
    return std::any_of(kinds.begin(), kinds.end(), [&](const char* k) { return kind == QByteArrayView(k); });
}

// An opening contract as a closing names it: code (trimmed, case significant) and contract
// number (trimmed, any case).
QByteArray contractKey(QByteArrayView code, QByteArrayView contractNo)
{
    return QByteArray(code.data(), code.size()) + '\0' + cp1252::upperCopy(contractNo);
}

} // namespace

bool IsOpeningKind(QByteArrayView kind) { return oneOf(kind, {"CB", "PB", "WC", "WP"}); }

bool IsClosingKind(QByteArrayView kind)
{
    return oneOf(kind, {"CS", "CE", "CX", "PS", "PE", "PX", "BC", "EC", "BP", "EP", "WX"});
}

bool Closes(QByteArrayView closing, QByteArrayView opening)
{
    if (oneOf(closing, {"CS", "CE", "CX"}))
        return opening == QByteArrayView("CB");
    if (oneOf(closing, {"PS", "PE", "PX"}))
        return opening == QByteArrayView("PB");
    if (oneOf(closing, {"BC", "EC"}))
        return opening == QByteArrayView("WC");
    if (oneOf(closing, {"BP", "EP"}))
        return opening == QByteArrayView("WP");
    if (closing == QByteArrayView("WX"))
        return opening == QByteArrayView("WC") || opening == QByteArrayView("WP");
    return false;
}

bool RestateOpenContract(OptRecord& r, Money contracts)
{
    const auto total = product(contracts, r.AveContract);
    const auto atPrice = contracts.times(r.ContractPrice, Rounding::HalfEven);
    const auto units = contracts.times(r.UnitsPerContract, Rounding::HalfEven);
    if (!total || !atPrice || !units)
        return false;
    // The contracts carried take their share of the GST as they take their share of the
    // charges; the rest of the total beyond the contracts' price is the charges. A contract
    // bought cost its price with the charges and GST; one written brought its price less them.
    const std::optional<Money> gst = keptGst(r.GSTPaid, r.Contracts, contracts);
    if (!gst)
        return false;
    const QByteArrayView kind = r.OptKind.trimmedBytes();
    const bool written = kind == QByteArrayView("WC") || kind == QByteArrayView("WP");
    const auto costs = written ? difference(*atPrice, *total) : difference(*total, *atPrice);
    const auto charges = costs ? difference(*costs, *gst) : std::nullopt;
    if (!charges)
        return false;
    markKept(r);
    r.Contracts = contracts;
    r.TotalCost = *total;
    r.Charges = *charges;
    r.GSTPaid = *gst;
    r.TotalUnits = *units;
    r.AveUnitCost = units->isZero() ? 0.0f : float(total->toDouble() / units->toDouble());
    r.BuyCost = Money{};
    r.ProfitLoss = Money{};
    r.SeqNo = 1;
    return true;
}

std::optional<qint64> ClearOptionRecords(std::vector<OptRecord>& records, const ClearancePeriod& period)
{
    const size_t n = records.size();
    constexpr size_t None = std::numeric_limits<size_t>::max();

    // Each closing meets the first opening contract of its code and contract number, in file
    // order, whose kind it closes, through one map.
    QHash<QByteArray, std::vector<size_t>> openings;
    for (size_t i = 0; i < n; ++i) {
        const OptRecord& r = records[i];
        if (isLive(r) && IsOpeningKind(r.OptKind.trimmedBytes()))
            openings[contractKey(r.Code.trimmedBytes(), r.ContractNo.trimmedBytes())].push_back(i);
    }
    std::vector<char> closingRemoved(n, 0), closingKept(n, 0);
    std::vector<Money> keptContracts(n);
    for (size_t i = 0; i < n; ++i) {
        OptRecord& r = records[i];
        const QByteArrayView kind = r.OptKind.trimmedBytes();
        if (!isLive(r) || !IsClosingKind(kind))
            continue;
        size_t open = None;
        const auto it = openings.constFind(contractKey(r.Code.trimmedBytes(), r.OrigContractNo.trimmedBytes()));
        if (it != openings.cend())
            for (size_t j : *it)
                if (Closes(kind, records[j].OptKind.trimmedBytes())) {
                    open = j;
                    break;
                }
        if (period.contains(r.TranDate)) {
            markRemoved(r);
            if (open != None)
                closingRemoved[open] = 1;
        } else if (open != None) {
            closingKept[open] = 1;
            const auto sum = keptContracts[open].plus(r.Contracts);
            if (!sum)
                return std::nullopt;
            keptContracts[open] = *sum;
        }
    }

    for (size_t i = 0; i < n; ++i) {
        OptRecord& r = records[i];
        const QByteArrayView kind = r.OptKind.trimmedBytes();
        if (!isLive(r) || !IsOpeningKind(kind))
            continue;
        const bool nothingOpen = r.OpenContracts.isZero();
        if (period.all) {
            if (nothingOpen)
                markRemoved(r);
            else if (r.OpenContracts != r.Contracts && !RestateOpenContract(r, r.OpenContracts))
                return std::nullopt;
        } else if (closingRemoved[i]) {
            if (nothingOpen && !closingKept[i]) {
                markRemoved(r);
            } else {
                const auto contracts = r.OpenContracts.plus(keptContracts[i]);
                if (!contracts || !RestateOpenContract(r, *contracts))
                    return std::nullopt;
            }
        } else if (nothingOpen && !closingKept[i] && (kind == QByteArrayView("CB") || kind == QByteArrayView("PB"))
                   && period.contains(r.TranDate)) {
            markRemoved(r);
        }
    }

    // Kept opening contracts of one code and date: 1, 2, ... by their old numbers, then file
    // order. Closings are linked by contract number and keep theirs.
    std::vector<Numbered> opened;
    for (size_t i = 0; i < n; ++i) {
        const OptRecord& r = records[i];
        if (isLive(r) && IsOpeningKind(r.OptKind.trimmedBytes()))
            opened.push_back({numberGroup(r.Code.trimmedBytes(), DateNumber(r.TranDate)), r.SeqNo, i});
    }
    if (!numberInGroups(std::move(opened), [&](size_t i, std::int16_t seq) { records[i].SeqNo = seq; }))
        return std::nullopt;

    SortOptionRecords(records);
    return qint64(n) - qint64(records.size());
}

} // namespace vemo
