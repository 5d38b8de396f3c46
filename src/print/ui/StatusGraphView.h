#pragma once
// Report bar graphs in a window's chart view `Graph1`: the current-status graph, and the
// bars of any report graph, flat or shaded, on the screen or on a printed page.
#include "print/StatusGraph.h"
#include <QStringList>
#include <initializer_list>

class QChart;
class QChartView;
class QPainter;
class QRectF;
class QWidget;

namespace vemo {

class Prompter;

// Draws the first `n` items as bars in `Graph1`, flat or shaded. With fewer than 2 items it
// tells the user there is not enough data and leaves the chart as it was.
void DrawStatusGraph(QChartView* Graph1, const GraphItems& items, int n, Prompter& prompter, bool shaded = false);

// The same for a window that holds a chart view named "Graph1"; nothing without one.
void DrawStatusGraph(QWidget* window, const GraphItems& items, int n, Prompter& prompter);

// A graph's title with the lines of what it leaves out or marks under it, as a chart shows a
// title of more lines (each text taken as it is, never as markup).
QString GraphTitle(const QString& caption, const QStringList& notes);

// A chart of bars with a title: shaded bars (the raised look) or flat ones, in colour or in
// greys on white (a monochrome printout).
QChart* MakeBarChart(const QList<StatusBar>& bars, const QString& title, bool shaded, bool colour = true);

// Shows `bars` in `view`, replacing its chart.
void DrawGraphBars(QChartView* view, const QList<StatusBar>& bars, const QString& title, bool shaded);

// The grid under graphs laid over it is hidden while one of them shows, and shows again once
// none does, however they come and go; the keyboard, when it is in the grid or a graph, goes
// to what shows. So Tab never takes the keyboard into a grid covered from sight, and always
// finds the graph shown.
void HideGridUnderGraphs(QWidget* grid, std::initializer_list<QWidget*> graphs);

// Paints a chart of `bars` into `box` of `painter`, a printed page say.
void PaintBarChart(QPainter& painter, const QRectF& box, const QList<StatusBar>& bars, const QString& title,
                   bool shaded, bool colour);

} // namespace vemo
