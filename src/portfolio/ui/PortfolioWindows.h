#pragma once
// Registers the windows and procedures of the portfolio register with the main window.
namespace vemo {

class WindowRegistry;

// "PFSel", "PFCopy", "PFFiles", "SpLoss" and the procedure "CheckPortfolioFiles".
void registerPortfolioWindows(WindowRegistry& registry);

} // namespace vemo
