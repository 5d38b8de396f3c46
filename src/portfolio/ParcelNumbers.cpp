/*
 * Renumbers share parcels in two passes over the records: the first collects the distinct pairs of
 * group and old number under each code and date, the last writes the new numbers back. Between
 * them the sorted maps hand out the numbers, so the order of the records has no effect.
 */
#include "portfolio/ParcelNumbers.h"
#include "portfolio/Sorts.h"
#include <QString>
#include <cstdint>
#include <limits>
#include <map>

namespace vemo {

namespace {

// Where a record stands among the parcels: the parcel's own record, a record that refers to
// a parcel, or neither.
enum class Role { Parcel, RefersToParcel, Other };

Role roleOf(const EqyRecord& r)
{
    const QString t = r.TranType.trimmed();
    if (t == QLatin1String("B") || t == QLatin1String("1"))
        return Role::Parcel;
    if (t == QLatin1String("S") || (t.size() == 1 && t[0] >= QLatin1Char('2') && t[0] <= QLatin1Char('9')))
        return Role::RefersToParcel;
    return Role::Other;
}

using CodeDate = std::pair<QString, QString>;

} // namespace

bool RenumberParcels(std::vector<EqyRecord>& records, const std::vector<int>& groups)
{
    // Every (group, old number) met under each code and date, in order.
    std::map<CodeDate, std::map<std::pair<int, std::int16_t>, std::int16_t>> parcels;
    auto keyOf = [&](size_t i) {
        const EqyRecord& r = records[i];
        // A sale goes by its BuyDate, which puts it under the same key as its buy.
        const bool own = roleOf(r) == Role::Parcel;
        return CodeDate{UpperCode(r.Code.trimmed()), (own ? r.TranDate : r.BuyDate).trimmed()};
    };
    for (size_t i = 0; i < records.size(); ++i)
        if (roleOf(records[i]) != Role::Other)
            parcels[keyOf(i)][{groups[i], records[i].SeqNo}] = 0;
    for (auto& [key, numbers] : parcels) {
        // Checked before the last pass, so a refusal leaves the records untouched.
        if (numbers.size() > size_t(std::numeric_limits<std::int16_t>::max()))
            return false;
        std::int16_t next = 0;
        // Pairs (0,1), (0,3) and (1,1) become 1, 2 and 3.
        for (auto& [old, number] : numbers)
            number = ++next;
    }
    // keyOf reads no SeqNo, so overwriting it here cannot upset a later lookup.
    for (size_t i = 0; i < records.size(); ++i)
        if (roleOf(records[i]) != Role::Other)
            records[i].SeqNo = parcels[keyOf(i)][{groups[i], records[i].SeqNo}];
    return true;
}

FileError TooManyParcels(const QString& path)
{
    return {FileErr::Overflow, QStringLiteral("%1 would hold more parcels of one date than can be numbered").arg(path), path};
}

} // namespace vemo
