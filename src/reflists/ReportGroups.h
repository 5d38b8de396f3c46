#pragma once
// The report groups of RepGroup.dat (program folder): one group a line, its heading and then
// up to 19 member industry class ids, joined by commas. The position reports read the file.
#include "core/FileIO.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vemo {

inline const QString RepGroupFile = QStringLiteral("RepGroup.dat");
inline const QString ReportGroupsTitle = QStringLiteral("Report Groups");
constexpr int RepGroupColumns = 20;  // the heading and 19 members

// One row of the groups grid: column 1 the heading, columns 2.. the members.
using GroupRow = QStringList;

QString RepGroupPath(const QString& sysPath);

// The groups of the file, in order, each value in the "000" form where it is a number. A
// missing file gives none. A line of more than 20 values, or one that cannot be split,
// refuses the file with a message naming it and the line.
FileError ReadReportGroups(const QString& sysPath, std::vector<GroupRow>& out);

// The member (columns 2..20 of any row) that equals `id` in "000" form, skipping the cell
// (`skipRow`, `skipCol`) being edited; true when found. A blank id is never found.
bool CheckForDups(const std::vector<GroupRow>& rows, const QString& id, int skipRow = 0, int skipCol = 0);

// The check of an edited member cell (column 2 or further): a number, in "000" form, not a
// member elsewhere; and of a heading (column 1): free text without a comma, quote or line
// break. `message` is what to show (with `title`, empty for the application's own).
struct GroupEditCheck {
    bool accept = true;
    QString text;
    QString message;
    QString title;
    bool duplicate = false;  // refused as a member already listed: the edit is emptied
};
GroupEditCheck CheckGroupEdit(const std::vector<GroupRow>& rows, int row, int col, const QString& text);

// What stops the groups being written, checked in this order: a member id that stands twice
// ("060 has been entered more than once"), a group with members but no heading. nullopt when
// they can be written.
std::optional<QString> GroupsSaveProblem(const std::vector<GroupRow>& rows);

// Replaces RepGroup.dat: one line a row that holds anything, the heading and its members
// without gaps; an empty file when no group is left. Refuses (writing nothing) what
// GroupsSaveProblem refuses, and a text holding a comma, quote or line break.
FileError WriteReportGroups(const QString& sysPath, const std::vector<GroupRow>& rows);

} // namespace vemo
