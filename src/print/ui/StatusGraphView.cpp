#include "print/ui/StatusGraphView.h"
#include "core/Prompter.h"
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QValueAxis>
#include <QWidget>
#include <algorithm>

namespace vemo {

void DrawStatusGraph(QChartView* Graph1, const GraphItems& items, int n, Prompter& prompter)
{
    const QList<StatusBar> bars = StatusGraphBars(items, n);
    if (bars.isEmpty()) {
        prompter.message(QStringLiteral("There is not enough data to display a meaningful graph"),
                         QStringLiteral("Current Status Graph"), MsgButtons::Ok);
        return;
    }
    if (!Graph1)
        return;

    Graph1->setVisible(false);
    auto* chart = new QChart;
    chart->legend()->hide();

    auto* set = new QBarSet(QString());
    QStringList labels;
    double lo = 0.0, hi = 0.0;
    for (const StatusBar& b : bars) {
        *set << b.value;
        labels << b.label;
        lo = std::min(lo, b.value);
        hi = std::max(hi, b.value);
    }
    auto* series = new QBarSeries;
    series->append(set);
    chart->addSeries(series);

    auto* axisX = new QBarCategoryAxis;
    axisX->append(labels);
    axisX->setLabelsAngle(-90);
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);

    auto* axisY = new QValueAxis;
    axisY->setRange(lo, hi > lo ? hi : lo + 1.0);
    axisY->applyNiceNumbers();
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);

    // The view owns its chart; replacing it clears the previous graph.
    QChart* old = Graph1->chart();
    Graph1->setChart(chart);
    delete old;
    Graph1->setVisible(true);
}

void DrawStatusGraph(QWidget* window, const GraphItems& items, int n, Prompter& prompter)
{
    QChartView* view = window ? window->findChild<QChartView*>(QStringLiteral("Graph1")) : nullptr;
    DrawStatusGraph(view, items, n, prompter);
}

} // namespace vemo
