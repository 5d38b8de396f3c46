/*
 * Turns the list of files a build could not read, or read only in part, into rows on the grid it
 * filled. GridBuildReads::finish takes that list from the reads noted during the build and passes
 * it to MarkLeftOut, which puts mark rows under the totals concerned and then appends the notes.
 * The builder must have filled its rows and named its totals by then, since the marks push later
 * rows down; RowAfterMarks turns a row as built into its place afterwards.
 */
#include "core/LeftOutRows.h"
#include "core/LinksAwayQuestion.h"
#include "core/Sheet.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace vemo {

namespace {

// The note rows in dark red, as the reports mark what is short.
constexpr QRgb NoteColour = 0xFFC00000;

// Compares the names alone, in any letter case and with "." and ".." parts tidied; links are not
// followed, so both sides must name the link itself.
bool samePath(const QString& a, const QString& b)
{
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

// The first column shown: notes start there and run across the grid.
int noteColumn(const Sheet& s)
{
    // Stops at the last column even if that one is hidden too, and gives 1 for a grid without
    // columns.
    int col = 1;
    while (col < s.maxCol() && s.colHidden(col))
        ++col;
    return col;
}

void noteFont(Sheet& s, int row1, int row2, int col)
{
    SheetFont font = s.defaultFont();
    font.colour = NoteColour;
    s.setFont(CellRange{row1, col, row2, col}, font);
}

} // namespace

QString DataNotReadText(const QString& what, const QString& path)
{
    return QStringLiteral(" %1 data in file %2 not read").arg(what, QFileInfo(path).fileName());
}

QString FilesLeftOutText(int files)
{
    if (files <= 0)
        return {};
    return files == 1 ? QStringLiteral("1 file left out") : QStringLiteral("%1 files left out").arg(files);
}

bool IsLeftOut(const QString& path) { return files::AwayReads::isNoted(path); }

bool AnyLeftOut(const QStringList& paths)
{
    return std::any_of(paths.begin(), paths.end(), [](const QString& p) { return IsLeftOut(p); });
}

// Also true for a lost file written since, for which IsLeftOut is false: it is read, but a total
// over it is still short. Ask while the build runs, as an outermost finish takes the notes away.
bool AnyLeftOutSoFar() { return files::AwayReads::anyNoted(); }

QString MarkedShareFormat(const QString& format)
{
    // The patterns of shares hold no quoted text: each section ends where a ';' stands.
    QStringList sections = format.split(QLatin1Char(';'));
    // The backslash makes the mark a literal character, as a bare * in a number pattern stands for
    // a fill: "0.0;-0.0" becomes "0.0\*;-0.0\*".
    for (QString& section : sections)
        section += QLatin1Char('\\') + ShareMark;
    return sections.join(QLatin1Char(';'));
}

void AddShareMarkNote(Sheet& s, const QString& total)
{
    const int row = s.maxRow() + 1;
    const int col = noteColumn(s);
    s.setText(row, col, ShareMark + QStringLiteral(" A share of the ") + total
                            + QStringLiteral(", which leaves out what is named below."));
    s.setNoteRow(row);
    noteFont(s, row, row, col);
}

int LeftOutOfTotal(const Sheet& s, int row, const std::vector<files::LinkAway>& left)
{
    if (!s.isTotalsRow(row))
        return 0;
    const QStringList sources = s.totalsSources(row);
    // Headings not read leave no file's data out of a total: marked in the notes alone.
    if (sources.isEmpty())
        return int(std::count_if(left.begin(), left.end(), [](const files::LinkAway& l) { return !l.divHeadings; }));
    // Counts files, not sources, so a file the total names twice still counts once.
    return int(std::count_if(left.begin(), left.end(), [&sources](const files::LinkAway& l) {
        return !l.divHeadings
            && std::any_of(sources.begin(), sources.end(), [&l](const QString& p) { return samePath(p, l.link); });
    }));
}

std::vector<int> MarkLeftOut(Sheet& s, const std::vector<files::LinkAway>& left)
{
    std::vector<int> marked;
    if (left.empty())
        return marked;
    const int col = noteColumn(s);
    const int built = s.maxRow();
    // Each run of totals rows one under the other that leave out as many files takes one
    // mark, under its last row.
    struct Run {
        int last, files, rows;
    };
    std::vector<Run> runs;
    for (int r = 1; r <= built; ++r) {
        const int n = LeftOutOfTotal(s, r, left);
        if (n == 0)
            continue;
        // Only the number of files is compared, not which they are. Totals in rows 5 and 6 leaving
        // out 2 files each, then one in row 7 leaving out 1, give the runs {6, 2, 2} and {7, 1,
        // 1}.
        if (!runs.empty() && runs.back().last == r - 1 && runs.back().files == n) {
            runs.back().last = r;
            ++runs.back().rows;
        } else {
            runs.push_back({r, n, 1});
        }
    }
    // From the last, so that the rows above keep their numbers while the marks go in.
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        const int under = it->last + 1;
        s.insertRows(under, 1);
        s.setText(under, col, FilesLeftOutText(it->files)
                                  + (it->rows == 1 ? QStringLiteral(" of the total above") : QStringLiteral(" of the totals above")));
        s.setMarkRow(under);
        noteFont(s, under, under, col);
    }
    // The runs still hold rows as built, in rising order, which the binary search in RowAfterMarks
    // relies on.
    for (const Run& run : runs)
        marked.push_back(run.last);

    // Each file lands in one group: headings come first, even if also marked lost, then lost, then
    // away.
    std::vector<files::LinkAway> away, lost, headings;
    for (const files::LinkAway& l : left)
        (l.divHeadings ? headings : l.lost ? lost : away).push_back(l);
    const QStringList folders = files::awayFolders(away);
    QStringList lines;
    if (!away.empty()) {
        lines << (away.size() == 1 ? QStringLiteral("Left out, as it cannot be read now (neither shown nor counted in any total):")
                                   : QStringLiteral("Left out, as they cannot be read now (neither shown nor counted in any total):"));
        for (const files::LinkAway& l : away)
            lines << QDir::toNativeSeparators(l.link);
        if (!folders.isEmpty())
            lines << LeftOutFoldersHeading(away);
        for (const QString& f : folders)
            lines << QDir::toNativeSeparators(f);
        if (const QStringList unwritable = UnwritableFolders(away); !unwritable.isEmpty())
            lines << UnwritableFoldersHeading(unwritable) << unwritable;
    }
    if (!lost.empty()) {
        std::vector<files::LinkAway> gone, since;
        for (const files::LinkAway& l : lost)
            (l.writtenSince ? since : gone).push_back(l);
        if (!gone.empty()) {
            lines << LostLeftOutHeading(gone);
            for (const files::LinkAway& l : gone)
                lines << QDir::toNativeSeparators(l.link);
        }
        if (!since.empty()) {
            lines << LostWrittenSinceHeading(since);
            for (const files::LinkAway& l : since)
                lines << QDir::toNativeSeparators(l.link);
        }
        lines << LostWayBack(lost);
    }
    for (const files::LinkAway& l : headings)
        lines << DivHeadingsNotReadText(l);

    // Read again here because the marks have made the grid longer. With 20 rows now, row 21 stays
    // blank and the notes start at 22; an empty grid takes them from row 1.
    const int last = s.maxRow();
    int row = last == 0 ? 1 : last + 2;
    if (last > 0)
        s.setMaxRow(last + 1);
    for (const QString& line : lines) {
        s.setText(row, col, line);
        s.setNoteRow(row);
        ++row;
    }
    noteFont(s, row - int(lines.size()), row - 1, col);
    return marked;
}

int RowAfterMarks(int row, const std::vector<int>& marks)
{
    // Counts the marks strictly above the row, as a mark goes under its own row: with marks {6,
    // 7}, row 6 stays 6, row 7 becomes 8 and row 8 becomes 10.
    return row + int(std::lower_bound(marks.begin(), marks.end(), row) - marks.begin());
}

std::vector<files::LinkAway> GridBuildReads::finish(Sheet& s, std::vector<files::LinkAway>& last, std::vector<int>* marks)
{
    const bool told = reads_.nested();  // the command around tells, as a window opens
    // Nested, the notes are only read, so that reads_ still hands them to the command around when
    // it ends; otherwise they are taken, and the next build starts with none.
    std::vector<files::LinkAway> left = told ? reads_.noted() : reads_.take();
    // Lost files written since are read, and marked with what their totals leave out.
    for (files::LinkAway& l : reads_.takeWrittenSince())
        since_.push_back(std::move(l));
    // The check by link keeps a file from being counted twice in a total, even where since_ holds
    // it more than once after several finishes.
    for (const files::LinkAway& l : since_)
        if (std::none_of(left.begin(), left.end(), [&l](const files::LinkAway& k) { return k.link == l.link; }))
            left.push_back(l);
    if (told)  // handed on to the command around as well, as what it left out is
        for (const files::LinkAway& l : since_)
            files::AwayReads::noteWrittenSince(l);
    std::vector<int> marked = MarkLeftOut(s, left);
    if (marks)
        *marks = std::move(marked);
    // Compared before last is replaced below: if the last build left out A and this one A and B,
    // only B is returned. A file that was readable in between counts as fresh again.
    std::vector<files::LinkAway> fresh;
    if (!told)
        for (const files::LinkAway& l : left)
            if (std::none_of(last.begin(), last.end(), [&l](const files::LinkAway& k) { return k.link == l.link; }))
                fresh.push_back(l);
    last = std::move(left);
    return fresh;
}

} // namespace vemo
