#pragma once
// The extended dividend headings of a portfolio: six headings, each with the flag that says
// whether its amounts count in the dividend total, and the switch that turns them on; kept in
// JUV.ini of the data folder, section DORI<n>.
#include "core/CurrentPortfolio.h"
#include <QString>

namespace vemo {

struct App;

// The headings of the current portfolio from JUV.ini, failures ignored.
void LoadDivHeadings(App& app);

// Writes headings 1 to 6 of `heads` as those of portfolio n; false when JUV.ini could not be
// written.
bool WriteDivHeadings(const QString& dataPath, int n, const std::array<ExtDivHead, 7>& heads);

} // namespace vemo
