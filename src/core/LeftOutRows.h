#pragma once
// What one build of a report or list left out because a file it reads is the user's link into a
// folder that is away (a synced folder not mounted, a stick, a share): marked on the grid that
// build filled, so that the grid, and with it its printout and its export, never shows a total
// as complete that counts such a file as nothing. A figure wholly from such a file is its
// builder's to show as missing (NotReadText); the builder also tells which rows are totals and
// of which files (Sheet::setTotalsRow). The rest is done here, once for every report and list.
#include "core/FileIO.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace vemo {

class Sheet;

// A figure that comes wholly from a file left out: missing, in place of an amount (never .00).
inline const QString NotReadText = QStringLiteral("not read");

// What a grid or page shows in place of the data of a file left out: " Option data in file
// DORI3.OPT not read" (`what` "Option", the file's name without its folder).
QString DataNotReadText(const QString& what, const QString& path);

// "1 file left out", "3 files left out"; empty for none.
QString FilesLeftOutText(int files);

// Whether the build in hand found `path` behind a link into a folder that is away, when it
// read it: what it holds is not known, never nothing.
bool IsLeftOut(const QString& path);
// Whether any of `paths` is left out so.
bool AnyLeftOut(const QStringList& paths);

// Whether the build in hand has left out any file so far: a total of every file it reads
// leaves that out.
bool AnyLeftOutSoFar();

// A share or ratio worked over a total that leaves a file out carries that total's mark: its
// figure is followed by ShareMark (put into each section of its pattern, so that the grid, the
// export and the printout all show it), and a note row says what the mark means.
inline const QString ShareMark = QStringLiteral("*");
QString MarkedShareFormat(const QString& format);
// Appends that note row, of the shares of the total labelled `total`, at the end of the grid
// as built (before MarkLeftOut's notes, which name what the total leaves out).
void AddShareMarkNote(Sheet& s, const QString& total);

// How many of `left` the totals row `row` leaves out: those among the files it names, or all
// of them where it names none. 0 for a row that is no totals row.
int LeftOutOfTotal(const Sheet& s, int row, const std::vector<files::LinkAway>& left);

// Marks `s` with what its build left out (nothing for none): under every totals row that leaves
// a file out, a mark row of its own ("1 file left out of the total above"; one under a run of
// totals rows that leave out as many); and note rows at the end of the grid (a blank row before
// them) that name each file and the folders they lead into, whole. Each runs across the grid
// from its first column shown. Returns the rows, as built, that a mark row was put under, in
// order.
std::vector<int> MarkLeftOut(Sheet& s, const std::vector<files::LinkAway>& left);

// Where row `row` of the grid as built stands once marked (`marks` as MarkLeftOut gave them).
int RowAfterMarks(int row, const std::vector<int>& marks);

// One build of a report or list grid, from before its builder reads anything to the marking
// of its grid: what the build's reads left out, noted by the file layer.
class GridBuildReads {
public:
    GridBuildReads() = default;
    GridBuildReads(const GridBuildReads&) = delete;
    GridBuildReads& operator=(const GridBuildReads&) = delete;

    // Marks `s` with what the build left out, and keeps it in `last` (what the window's last
    // build left out); `marks`, where given, takes the rows marked (MarkLeftOut). Returns what
    // is the window's to tell once it shows the grid (TellLeftOut): within a command that
    // tells what its reads left out (a window as it opens) nothing, the files being left for
    // it; on a rebuild within the window only the files its last build did not leave out, so
    // that no rebuild repeats a notice.
    std::vector<files::LinkAway> finish(Sheet& s, std::vector<files::LinkAway>& last,
                                        std::vector<int>* marks = nullptr);

private:
    files::AwayReads reads_;
    std::vector<files::LinkAway> since_;  // lost files written since, kept over nested finishes
};

} // namespace vemo
