/*
 * Turns the groups file into rows of text and back, and checks the rows while they are edited and
 * before they are written. The rows belong to the caller; nothing is kept between calls. Ids are
 * put through FormatClassId before they are compared, so 60 and 060 count as the same member.
 * CheckGroupEdit judges one cell through CheckForDups, while WriteReportGroups puts the whole set
 * through GroupsSaveProblem first.
 */
#include "reflists/ReportGroups.h"
#include "reflists/IndClasses.h"
#include "reflists/ListFiles.h"
#include "core/Format.h"
#include <QDir>

namespace vemo {

namespace {

// Columns count from 1, so column 1 reads row[0]. A column past the end of a short row reads as
// empty, so rows may differ in length.
QString cell(const GroupRow& row, int col)
{
    return col >= 1 && col <= row.size() ? row[col - 1].trimmed() : QString();
}

// The members of the rows that hold text, row by row, left to right.
QStringList members(const std::vector<GroupRow>& rows)
{
    QStringList out;
    for (const GroupRow& r : rows)
        for (int c = 2; c <= r.size(); ++c)
            if (!cell(r, c).isEmpty())
                out << FormatClassId(cell(r, c));
    return out;
}

} // namespace

QString RepGroupPath(const QString& sysPath)
{
    return files::resolve(dataFile(sysPath, RepGroupFile));
}

FileError ReadReportGroups(const QString& sysPath, std::vector<GroupRow>& out)
{
    out.clear();
    const QString path = RepGroupPath(sysPath);
    QStringList lines;
    if (FileError e = ReadListLines(path, lines))
        return e;
    // Filled aside, so a line refused halfway leaves `out` empty rather than holding the groups
    // before it.
    std::vector<GroupRow> read;
    QStringList fields;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        if (!SplitListFields(lines[i], fields) || fields.size() > RepGroupColumns)
            return BadListLine(path, i + 1, QStringLiteral("a group heading and at most 19 class ids"));
        GroupRow row;
        for (const QString& f : fields)
            row << FormatClassId(f);
        read.push_back(row);
    }
    out = std::move(read);
    return {};
}

bool CheckForDups(const std::vector<GroupRow>& rows, const QString& id, int skipRow, int skipCol)
{
    if (id.trimmed().isEmpty())
        return false;
    const QString key = FormatClassId(id);
    for (int r = 1; r <= int(rows.size()); ++r)
        for (int c = 2; c <= rows[size_t(r - 1)].size(); ++c) {
            // Without this skip, an id left unchanged in its cell would be found as its own
            // duplicate. The default 0, 0 skips nothing, as rows and columns start at 1.
            if (r == skipRow && c == skipCol)
                continue;
            const QString t = cell(rows[size_t(r - 1)], c);
            if (!t.isEmpty() && FormatClassId(t) == key)
                return true;
        }
    return false;
}

GroupEditCheck CheckGroupEdit(const std::vector<GroupRow>& rows, int row, int col, const QString& text)
{
    GroupEditCheck r;
    r.text = text;
    // Emptying a cell is accepted in every column; a heading missing above members is caught only
    // by GroupsSaveProblem.
    if (text.trimmed().isEmpty())
        return r;
    if (col == 1) {
        r.message = ListFieldRefusal(text);
        r.title = IndClassTitle;
        r.accept = r.message.isEmpty();
        return r;
    }
    if (!IsNumericText(text)) {
        r.accept = false;
        r.message = ClassNotNumeralsText;
        r.title = IndClassTitle;
        return r;
    }
    r.text = FormatClassId(text);
    if (CheckForDups(rows, r.text, row, col)) {
        r.accept = false;
        r.duplicate = true;
        r.message = r.text + QStringLiteral(" is already contained in list");
    }
    return r;
}

std::optional<QString> GroupsSaveProblem(const std::vector<GroupRow>& rows)
{
    const QStringList m = members(rows);
    // Each id is sought only among those after it, so a hit has index 1 or more and -1 means none.
    for (int i = 0; i + 1 < m.size(); ++i)
        if (m.indexOf(m[i], i + 1) > 0)
            return m[i] + QStringLiteral(" has been entered more than once");
    for (const GroupRow& r : rows) {
        bool hasMembers = false;
        for (int c = 2; c <= r.size(); ++c)
            hasMembers = hasMembers || !cell(r, c).isEmpty();
        if (hasMembers && cell(r, 1).isEmpty())
            return QStringLiteral("Every report group needs a heading in the Report Group column");
    }
    return std::nullopt;
}

FileError WriteReportGroups(const QString& sysPath, const std::vector<GroupRow>& rows)
{
    const QString path = RepGroupPath(sysPath);
    if (auto problem = GroupsSaveProblem(rows))
        return BadListLine(path, 0, *problem);
    QStringList lines;
    for (const GroupRow& r : rows) {
        QStringList values;
        for (int c = 1; c <= r.size(); ++c) {
            const QString t = cell(r, c);
            // Closing gaps cannot move a member into the heading's place: rows with members but no
            // heading were refused above.
            if (t.isEmpty())
                continue;
            if (!ListFieldRefusal(t).isEmpty())
                return BadListLine(path, int(lines.size()) + 1,
                                   QStringLiteral("writable: a text holds a comma, a double quote or a line break"));
            values << (c == 1 ? t : FormatClassId(t));
        }
        if (!values.isEmpty())
            lines << values.join(QLatin1Char(','));
    }
    return WriteListLines(path, lines);
}

} // namespace vemo
