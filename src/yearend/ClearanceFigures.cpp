#include "yearend/ClearanceFigures.h"
#include "core/Cp1252.h"
#include "core/Numbers.h"
#include <algorithm>
#include <limits>

namespace vemo::clearance {

// The code in capitals, so that records a sort puts together are numbered together.
QByteArray numberGroup(QByteArrayView trimmedCode, qint64 date)
{
    return cp1252::upperCopy(trimmedCode) + '\0' + QByteArray::number(date);
}

bool numberInGroups(std::vector<Numbered> items, const std::function<void(size_t, std::int16_t)>& number)
{
    std::stable_sort(items.begin(), items.end(), [](const Numbered& a, const Numbered& b) {
        if (a.group != b.group)
            return a.group < b.group;
        return a.seq < b.seq;
    });
    int counter = 0;
    for (size_t k = 0; k < items.size(); ++k) {
        counter = (k == 0 || items[k].group != items[k - 1].group) ? 1 : counter + 1;
        if (counter > std::numeric_limits<std::int16_t>::max())
            return false;
        number(items[k].index, std::int16_t(counter));
    }
    return true;
}

std::optional<Money> product(Money units, float price)
{
    return units.times(SingleValue(price), Rounding::HalfEven);
}

std::optional<Money> difference(Money a, Money b)
{
    if (b.raw() == std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return a.plus(-b);
}

std::optional<Money> keptGst(Money gst, Money whole, Money kept)
{
    if (whole.isZero() || kept == whole)
        return gst;
    return gst.mulDiv(kept, whole, Rounding::HalfEven);
}

} // namespace vemo::clearance
