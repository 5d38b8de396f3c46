#pragma once
// What one build of a report or list left out because a file it reads is the user's link into a
// folder that is away (a synced folder not mounted, a stick, a share): marked on the grid that
// build filled, so that the grid, and with it its printout and its export, never shows a total
// as complete that counts such a file as nothing. A figure wholly from such a file is its
// builder's to show as missing (NotReadText); the rest is done here, once for every report.
#include "core/FileIO.h"
#include <QString>
#include <vector>

namespace vemo {

class Sheet;

// A figure that comes wholly from a file left out: missing, in place of an amount (never .00).
inline const QString NotReadText = QStringLiteral("not read");

// "1 file left out", "3 files left out"; empty for none.
QString FilesLeftOutText(int files);

// A totals row: in column 1, 2 or 3 a label that speaks of a total ("Total", "TOTALS:", "Grand
// Total - All Portfolios", "Current Holdings Totals :", a list's " Total:"); a heading of two
// lines ("Total\nCost") is none.
bool IsTotalsRow(const Sheet& s, int row);

// Marks `s` with what its build left out (nothing for none): every totals row says how many
// files it leaves out, in the cell that tells the codes left out for want of a price where it
// does, else in the first empty cell from column 3 on (beside its code and label, never in
// their place); and note rows at the end of the grid (a blank row before them) name each file
// and the folders they lead into, whole.
void MarkLeftOut(Sheet& s, const std::vector<files::LinkAway>& left);

// One build of a report or list grid, from before its builder reads anything to the marking
// of its grid: what the build's reads left out, noted by the file layer.
class GridBuildReads {
public:
    GridBuildReads() = default;
    GridBuildReads(const GridBuildReads&) = delete;
    GridBuildReads& operator=(const GridBuildReads&) = delete;

    // Marks `s` with what the build left out, and keeps it in `last` (what the window's last
    // build left out). Returns what is the window's to tell once it shows the grid
    // (TellLeftOut): within a command that tells what its reads left out (a window as it
    // opens) nothing, the files being left for it; on a rebuild within the window only the
    // files its last build did not leave out, so that no rebuild repeats a notice.
    std::vector<files::LinkAway> finish(Sheet& s, std::vector<files::LinkAway>& last);

private:
    files::AwayReads reads_;
};

} // namespace vemo
