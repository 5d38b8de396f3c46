#pragma once
// What the file-names window shows: the data folder and the file names of the selected
// portfolio.
#include <QString>

namespace vemo {

struct App;

struct PFFileListContent {
    QString caption;
    QString folder;                                 // Label1
    QString eqy, div, pro, dep, opt, adj, banks;    // Label6, 3, 5, 8, 7, 4, 15
};
PFFileListContent PortfolioFileList(const App& app);

} // namespace vemo
