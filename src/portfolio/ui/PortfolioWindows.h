#pragma once
// Registers the windows and procedures of the portfolio register with the main window.
namespace vemo {

class WindowRegistry;

// The portfolio list, the duplicate, file-names and stop-loss windows, the check of every
// portfolio's files and the sorts.
void registerPortfolioWindows(WindowRegistry& registry);

} // namespace vemo
