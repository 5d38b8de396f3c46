#pragma once
// The portfolio performance between the two price lists of the period-report window: one row
// per code held at either date with its units, price and value at both, the units bought less
// sold and the money put in less taken out in between, the gain and its percentage; then the
// gains on parcels bought and sold within the period, and the totals.
#include "core/Money.h"
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <vector>

namespace vemo {

struct EqyRecord;
struct PeriodReportBuild;

// "Perform": fills the grid, the graph items (one gain a row) and their count. Each date's
// holdings come from the portfolio as at that date: the current equity file when it holds no
// trade dated after it, else the copy RecalcPortfolio makes as at the date.
void ShowPerform(PeriodReportBuild& b);

// The units bought less sold (dU) and the cost less proceeds (C) of one code within the
// period begin < date <= end, from the equity records as at the end date: a buy parcel dated
// in the period adds its units and cost; each sale dated after `begin` of a parcel that is
// partly or wholly sold takes off its units and proceeds. Records marked "X" count nowhere.
struct PeriodChange {
    Money units;
    Money cost;
};
// Every code's change in one pass over the records (trimmed code -> change).
QHash<QString, PeriodChange> PeriodChanges(const std::vector<EqyRecord>& records, long long begin, long long end);

} // namespace vemo
