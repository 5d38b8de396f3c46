#pragma once
// Draws the current-status bar graph into a window's chart view `Graph1`.
#include "print/StatusGraph.h"

class QChartView;
class QWidget;

namespace vemo {

class Prompter;

// Draws the first `n` items as bars in `Graph1`. With fewer than 2 items it tells the user
// there is not enough data and leaves the chart as it was.
void DrawStatusGraph(QChartView* Graph1, const GraphItems& items, int n, Prompter& prompter);

// The same for a window that holds a chart view named "Graph1"; nothing without one.
void DrawStatusGraph(QWidget* window, const GraphItems& items, int n, Prompter& prompter);

} // namespace vemo
