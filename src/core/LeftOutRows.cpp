#include "core/LeftOutRows.h"
#include "core/Sheet.h"
#include <QDir>
#include <QRegularExpression>
#include <algorithm>

namespace vemo {

namespace {

// The note rows in dark red, as the reports mark what is short.
constexpr QRgb NoteColour = 0xFFC00000;
// The tail of the count of codes a totals row leaves out for want of a price ("2 left out").
const QString LeftOutTail = QStringLiteral(" left out");

// The column of a totals row's label, else 0.
int totalsLabelColumn(const Sheet& s, int row)
{
    static const QRegularExpression total(QStringLiteral("\\btotals?\\b"), QRegularExpression::CaseInsensitiveOption);
    // Reports label their totals in column 1 or 2, the lists after a date in column 3.
    for (int c = 1; c <= std::min(3, s.maxCol()); ++c) {
        if (s.kind(row, c) != Sheet::Kind::Text)
            continue;
        const QString text = s.textRC(row, c);
        // A heading of two lines ("Total\nCost") heads a column; it totals nothing.
        if (!text.contains(QLatin1Char('\n')) && total.match(text).hasMatch())
            return c;
    }
    return 0;
}

bool blank(const Sheet& s, int row, int col)
{
    return !s.isNumber(row, col) && s.textRC(row, col).trimmed().isEmpty();
}

void markTotals(Sheet& s, int row, int files)
{
    const int label = totalsLabelColumn(s, row);
    const QString mark = FilesLeftOutText(files);
    // Beside the codes the row leaves out for want of a price, where it tells them.
    for (int c = label + 1; c <= s.maxCol(); ++c)
        if (!s.isNumber(row, c) && s.textRC(row, c).endsWith(LeftOutTail)) {
            s.setText(row, c, s.textRC(row, c) + QStringLiteral("; ") + mark);
            return;
        }
    // Codes, names and labels stand in columns 1 and 2: the mark goes beside them, never as one.
    for (int c = std::max(label + 1, 3); c <= s.maxCol(); ++c)
        if (!s.colHidden(c) && blank(s, row, c)) {
            s.setText(row, c, mark);
            return;
        }
    // No room beside the label: the label says it.
    s.setText(row, label, s.textRC(row, label) + QStringLiteral(" (") + mark + QLatin1Char(')'));
}

} // namespace

QString FilesLeftOutText(int files)
{
    if (files <= 0)
        return {};
    return files == 1 ? QStringLiteral("1 file left out") : QStringLiteral("%1 files left out").arg(files);
}

bool IsTotalsRow(const Sheet& s, int row)
{
    // A total of nothing (an empty list's, its figures blank) leaves the files out as well.
    return totalsLabelColumn(s, row) > 0;
}

void MarkLeftOut(Sheet& s, const std::vector<files::LinkAway>& left)
{
    if (left.empty())
        return;
    const int files = int(left.size());
    const int last = s.maxRow();
    for (int r = 1; r <= last; ++r)
        if (IsTotalsRow(s, r))
            markTotals(s, r, files);

    // The first column shown takes the notes; each runs across the grid.
    int col = 1;
    while (col < s.maxCol() && s.colHidden(col))
        ++col;
    const QStringList folders = files::awayFolders(left);
    const bool empty = std::any_of(left.begin(), left.end(), [](const files::LinkAway& l) { return l.empty; });
    QStringList lines;
    lines << (files == 1 ? QStringLiteral("Left out, as it cannot be read now (neither shown nor counted in any total):")
                         : QStringLiteral("Left out, as they cannot be read now (neither shown nor counted in any total):"));
    for (const files::LinkAway& l : left)
        lines << QDir::toNativeSeparators(l.link);
    const bool one = folders.size() == 1;
    lines << (empty ? (one ? QStringLiteral("Folder that cannot be reached or holds nothing (a disk or share not mounted):")
                           : QStringLiteral("Folders that cannot be reached or hold nothing (a disk or share not mounted):"))
                    : (one ? QStringLiteral("Folder that cannot be reached:") : QStringLiteral("Folders that cannot be reached:")));
    for (const QString& f : folders)
        lines << QDir::toNativeSeparators(f);

    int row = last == 0 ? 1 : last + 2;
    SheetFont font = s.defaultFont();
    font.colour = NoteColour;
    if (last > 0)
        s.setMaxRow(last + 1);
    for (const QString& line : lines) {
        s.setText(row, col, line);
        s.setNoteRow(row);
        ++row;
    }
    s.setFont(CellRange{row - int(lines.size()), col, row - 1, col}, font);
}

std::vector<files::LinkAway> GridBuildReads::finish(Sheet& s, std::vector<files::LinkAway>& last)
{
    const bool told = reads_.nested();  // the command around tells, as a window opens
    std::vector<files::LinkAway> left = told ? reads_.noted() : reads_.take();
    MarkLeftOut(s, left);
    std::vector<files::LinkAway> fresh;
    if (!told)
        for (const files::LinkAway& l : left)
            if (std::none_of(last.begin(), last.end(), [&l](const files::LinkAway& k) { return k.link == l.link; }))
                fresh.push_back(l);
    last = std::move(left);
    return fresh;
}

} // namespace vemo
