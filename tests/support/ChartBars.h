#pragma once
// What a drawn bar graph shows: its bars' values and their labels.
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QStringList>

namespace vemo::test {

inline QBarSet* barsOf(QChartView* view)
{
    auto* series = qobject_cast<QBarSeries*>(view->chart()->series().value(0));
    return series && !series->barSets().isEmpty() ? series->barSets()[0] : nullptr;
}

inline QStringList labelsOf(QChartView* view)
{
    const auto axes = view->chart()->axes(Qt::Horizontal);
    auto* cats = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis*>(axes[0]);
    return cats ? cats->categories() : QStringList();
}

} // namespace vemo::test
