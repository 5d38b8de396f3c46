#include "reflists/IndClasses.h"
#include "reflists/ListFiles.h"
#include "core/Format.h"
#include <algorithm>
#include <QDir>

namespace vemo {

namespace {

QString classFilePath(const QString& sysPath)
{
    return files::resolve(dataFile(sysPath, IndClassFile));
}

// The lines of the file; false with `err` set when it cannot be read. A missing file gives
// no lines.
bool fileLines(const QString& sysPath, QStringList& lines, FileError& err)
{
    err = ReadListLines(classFilePath(sysPath), lines);
    return !err;
}

FileError damagedLine(const QString& sysPath, int lineNo)
{
    return BadListLine(classFilePath(sysPath), lineNo, QStringLiteral("a class id and a name separated by a comma"));
}

// Reads the classes in order until `take` returns false.
template <class Fn>
FileError eachClass(const QString& sysPath, Fn take)
{
    QStringList lines;
    FileError err;
    if (!fileLines(sysPath, lines, err))
        return err;
    QStringList fields;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        if (!SplitListFields(lines[i], fields) || fields.size() != 2)
            return damagedLine(sysPath, i + 1);
        if (!take(IndClassLine{fields[0], fields[1]}))
            break;
    }
    return {};
}

} // namespace

FileError ReadIndClasses(const QString& sysPath, std::vector<IndClassLine>& out)
{
    out.clear();
    std::vector<IndClassLine> read;
    FileError e = eachClass(sysPath, [&](IndClassLine l) {
        read.push_back(std::move(l));
        return true;
    });
    if (!e)
        out = std::move(read);
    return e;
}

FileError ReadIndClassLines(const QString& sysPath, QStringList& out)
{
    out.clear();
    QStringList lines;
    FileError err;
    if (!fileLines(sysPath, lines, err))
        return err;
    for (const QString& l : lines)
        if (!l.trimmed().isEmpty())
            out << l;
    return {};
}

QString ClassIdKey(const QString& id)
{
    QString t = id.trimmed().toUpper();
    if (!t.isEmpty() && t.size() < 3) {
        bool digits = true;
        for (QChar c : t)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (digits)
            t = t.rightJustified(3, QLatin1Char('0'));
    }
    return t;
}

QString GetIndustryClassName(const QString& sysPath, const QString& classId, FileError* err)
{
    const QString wanted = ClassIdKey(classId);
    QString result = UnknownClass;
    const FileError e = eachClass(sysPath, [&](const IndClassLine& l) {
        if (ClassIdKey(l.id) != wanted)
            return true;
        if (!l.name.trimmed().isEmpty())
            result = l.name;
        return false;
    });
    if (err)
        *err = e;
    return e ? UnknownClass : result;
}

QString FormatClassId(const QString& text)
{
    return FormatText(text.trimmed(), QStringLiteral("000"));
}

ListEditCheck CheckIndClassEdit(int col, const QString& text)
{
    ListEditCheck r;
    r.text = text;
    if (text.trimmed().isEmpty())
        return r;
    if (col == 1) {
        if (IsNumericText(text)) {
            r.text = FormatClassId(text);
            return r;
        }
        r.accept = false;
        r.message = QStringLiteral("Id must be numeric");
        return r;
    }
    if (col == 2) {
        r.message = ListFieldRefusal(text);
        r.accept = r.message.isEmpty();
        return r;
    }
    r.accept = false;
    return r;
}

void SortIndClasses(std::vector<IndClassLine>& rows)
{
    // Keyed on the id as shown; blank ids come first.
    std::stable_sort(rows.begin(), rows.end(), [](const IndClassLine& a, const IndClassLine& b) {
        return FormatClassId(a.id) < FormatClassId(b.id);
    });
}

FileError WriteIndClasses(const QString& sysPath, const std::vector<IndClassLine>& rows)
{
    QStringList lines;
    for (const IndClassLine& row : rows) {
        const QString id = row.id.trimmed();
        const QString name = row.name.trimmed();
        if (id.isEmpty() && name.isEmpty())
            continue;
        if (!ListFieldRefusal(id).isEmpty() || !ListFieldRefusal(name).isEmpty())
            return BadListLine(classFilePath(sysPath), int(lines.size()) + 1,
                               QStringLiteral("writable: a text holds a comma, a double quote or a line break"));
        lines << id + QLatin1Char(',') + name;
    }
    return WriteListLines(classFilePath(sysPath), lines);
}

} // namespace vemo
