#include "print/StatusGraph.h"
#include <algorithm>

namespace vemo {

QList<StatusBar> StatusGraphBars(const GraphItems& items, int n)
{
    n = std::min<qsizetype>(n, items.size());
    QList<StatusBar> bars;
    if (n < 2)
        return bars;
    const int shown = n < StatusGraphMaxBars ? n : StatusGraphMaxBars - 1;
    bars.reserve(shown + 1);
    for (int i = 0; i < shown; ++i)
        bars.append({items[i].Code, double(items[i].Value)});
    if (n >= StatusGraphMaxBars) {
        double other = 0.0;
        for (int i = shown; i < n; ++i)
            other += items[i].Value;
        bars.append({QStringLiteral("Other"), other});
    }
    return bars;
}

} // namespace vemo
