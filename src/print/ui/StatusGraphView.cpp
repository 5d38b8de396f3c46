/*
 * Builds bar charts with Qt Charts, for a chart view on screen or for a painter when printing, and
 * swaps a grid with the graphs that cover it. Both outputs go through MakeBarChart, which returns
 * a chart without an owner: DrawGraphBars hands it to the view and PaintBarChart to a temporary
 * scene. DrawStatusGraph gets its bars from StatusGraphBars and shows a message in place of a
 * graph when there are none.
 */
#include "print/ui/StatusGraphView.h"
#include "core/Prompter.h"
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QGraphicsScene>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QValueAxis>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace vemo {

namespace {
// The size a printed chart is laid out at before it is scaled into its box.
constexpr double PrintLayoutWidth = 1000;

// Hears the graphs over a grid shown and hidden, and shows the grid only while none shows.
class GridUnderGraphs : public QObject {
public:
    // The grid is the parent, so this object goes when the grid does. follow() runs at once to
    // match whatever is showing already.
    GridUnderGraphs(QWidget* grid, std::initializer_list<QWidget*> graphs) : QObject(grid), grid_(grid)
    {
        for (QWidget* g : graphs) {
            graphs_.emplace_back(g);
            g->installEventFilter(this);
        }
        follow();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // These two events tell of a graph being shown or hidden itself, even while its window is
        // not on screen. The event is passed on in every case.
        if (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent)
            follow();
        return false;
    }

private:
    // isAncestorOf() is false for the widget itself, so that case is tested separately.
    static bool holds(const QWidget* w, const QWidget* focus) { return w == focus || w->isAncestorOf(focus); }
    bool isGraph(const QWidget* w) const
    {
        return std::any_of(graphs_.begin(), graphs_.end(), [w](const QPointer<QWidget>& g) { return g == w; });
    }

    void follow()
    {
        if (!grid_)
            return;
        const QWidget* focus = QApplication::focusWidget();
        // Noted before any visibility changes, since hiding a widget can move the keyboard
        // elsewhere.
        bool held = focus && holds(grid_, focus);
        QWidget* shown = nullptr;
        for (const QPointer<QWidget>& g : graphs_) {
            if (!g)
                continue;
            held = held || (focus && holds(g, focus));
            // isHidden() and not isVisible(): a graph in a window not yet opened still counts as
            // showing. If several show, the last in the list gets the keyboard.
            if (!g->isHidden())
                shown = g;
        }
        // What passes the keyboard on to the grid (a window's focus proxy) passes it on to what
        // shows: Tab coming back into the window would find the grid hidden.
        for (QWidget* w = grid_->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
            if (QWidget* proxy = w->focusProxy(); proxy && (proxy == grid_ || isGraph(proxy)))
                w->setFocusProxy(shown ? shown : grid_.data());
        // The keyboard leaves the grid before it hides: a grid hidden with the keyboard would
        // hand it on as a Tab does, moving its current cell.
        if (held && shown)
            shown->setFocus();
        grid_->setVisible(!shown);
        // Comes after setVisible(), because the grid must be showing to take the keyboard back.
        if (held && !shown)
            grid_->setFocus();
    }

    QPointer<QWidget> grid_;
    std::vector<QPointer<QWidget>> graphs_;
};

} // namespace

// A null grid is ignored, but the graphs must not be null: the constructor installs its filter on
// them directly.
void HideGridUnderGraphs(QWidget* grid, std::initializer_list<QWidget*> graphs)
{
    if (grid)
        new GridUnderGraphs(grid, graphs);
}

// Without notes the caption is returned unchanged. With notes the lines are joined by an HTML
// break, so caption and notes are escaped to show characters such as "&" as typed.
QString GraphTitle(const QString& caption, const QStringList& notes)
{
    if (notes.isEmpty())
        return caption;
    QStringList lines{caption.toHtmlEscaped()};
    for (const QString& n : notes)
        lines << n.toHtmlEscaped();
    return lines.join(QStringLiteral("<br>"));
}

QChart* MakeBarChart(const QList<StatusBar>& bars, const QString& title, bool shaded, bool colour)
{
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setTitle(title);

    auto* set = new QBarSet(QString());
    QStringList labels;
    // Starting both at 0 keeps the zero line on the axis: values 3 and 7 give 0 to 7, values -4
    // and -1 give -4 to 0.
    double lo = 0.0, hi = 0.0;
    for (const StatusBar& b : bars) {
        *set << b.value;
        labels << b.label;
        lo = std::min(lo, b.value);
        hi = std::max(hi, b.value);
    }
    const QColor face = colour ? QColor(0x20, 0x4a, 0x87) : QColor(0x80, 0x80, 0x80);
    if (shaded) {
        // In ObjectMode the coordinates run from 0 to 1 across the shape painted, so the shading
        // goes from left to right whatever the bar's width.
        QLinearGradient g(0, 0, 1, 0);
        g.setCoordinateMode(QGradient::ObjectMode);
        g.setColorAt(0, face.lighter(170));
        g.setColorAt(1, face.darker(130));
        set->setBrush(g);
        set->setBorderColor(face.darker(160));
    } else {
        set->setBrush(face);
        set->setBorderColor(face);
    }
    if (!colour) {
        chart->setTheme(QChart::ChartThemeLight);
        // Set after the theme, which brings its own background.
        chart->setBackgroundBrush(Qt::white);
    }
    auto* series = new QBarSeries;
    series->append(set);
    chart->addSeries(series);

    auto* axisX = new QBarCategoryAxis;
    axisX->append(labels);
    axisX->setLabelsAngle(-90);
    chart->addAxis(axisX, Qt::AlignBottom);
    // An axis can be attached only once both it and the series are in the chart.
    series->attachAxis(axisX);

    auto* axisY = new QValueAxis;
    // When all values are 0, or there are none, lo and hi are equal and the range becomes 0 to 1
    // instead of having no height.
    axisY->setRange(lo, hi > lo ? hi : lo + 1.0);
    axisY->applyNiceNumbers();
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
    return chart;
}

void DrawGraphBars(QChartView* view, const QList<StatusBar>& bars, const QString& title, bool shaded)
{
    if (!view)
        return;
    // The view owns its chart; replacing it clears the previous graph.
    QChart* old = view->chart();
    view->setChart(MakeBarChart(bars, title, shaded));
    // setChart() gives up ownership of the previous chart, so it must be deleted here, once the
    // view has let go of it.
    delete old;
}

void PaintBarChart(QPainter& painter, const QRectF& box, const QList<StatusBar>& bars, const QString& title,
                   bool shaded, bool colour)
{
    if (box.width() <= 0 || box.height() <= 0)
        return;
    QGraphicsScene scene;
    QChart* chart = MakeBarChart(bars, title, shaded, colour);
    scene.addItem(chart);
    // Gives the layout the box's proportions, so it fills the box undistorted: a box of 500 by 250
    // is laid out at 1000 by 500 and drawn at half size. The size check above also keeps this
    // division from a zero width.
    const QRectF layout(0, 0, PrintLayoutWidth, PrintLayoutWidth * box.height() / box.width());
    chart->setGeometry(layout);
    scene.setSceneRect(layout);
    scene.render(&painter, box, layout);
}

void DrawStatusGraph(QChartView* Graph1, const GraphItems& items, int n, Prompter& prompter, bool shaded)
{
    const QList<StatusBar> bars = StatusGraphBars(items, n);
    // Tested before the view, so the message appears even without one, and a graph drawn earlier
    // stays as it was.
    if (bars.isEmpty()) {
        prompter.message(QStringLiteral("There is not enough data to display a meaningful graph"),
                         QStringLiteral("Current Status Graph"), MsgButtons::Ok);
        return;
    }
    if (!Graph1)
        return;
    Graph1->setVisible(false);
    DrawGraphBars(Graph1, bars, QString(), shaded);
    // The view ends up visible even if it was hidden before; for one watched by
    // HideGridUnderGraphs this also hides the grid.
    Graph1->setVisible(true);
}

void DrawStatusGraph(QWidget* window, const GraphItems& items, int n, Prompter& prompter)
{
    QChartView* view = window ? window->findChild<QChartView*>(QStringLiteral("Graph1")) : nullptr;
    DrawStatusGraph(view, items, n, prompter);
}

} // namespace vemo
