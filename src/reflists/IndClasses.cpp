#include "reflists/IndClasses.h"
#include "core/Cp1252.h"
#include <QDir>

namespace vemo {

namespace {

QString classFilePath(const QString& sysPath)
{
    return files::resolve(QDir(sysPath).filePath(IndClassFile));
}

// The lines of the file; false with `err` set when it cannot be read. A missing file gives
// no lines.
bool fileLines(const QString& sysPath, QStringList& lines, FileError& err)
{
    lines.clear();
    const QString path = classFilePath(sysPath);
    if (!files::exists(path))
        return true;
    const QByteArray bytes = files::readAll(path, &err);
    if (err)
        return false;
    lines = cp1252::decode(bytes).split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return true;
}

// The comma-separated fields of one line: blanks around a field dropped, a field in double
// quotes taken without them (it may hold commas). False for an unclosed quote or text after
// a closing quote.
bool splitFields(const QString& line, QStringList& fields)
{
    fields.clear();
    const int n = int(line.size());
    int i = 0;
    while (true) {
        while (i < n && line[i] == QLatin1Char(' '))
            ++i;
        if (i < n && line[i] == QLatin1Char('"')) {
            const int close = int(line.indexOf(QLatin1Char('"'), i + 1));
            if (close < 0)
                return false;
            fields << line.mid(i + 1, close - i - 1);
            i = close + 1;
            while (i < n && line[i] == QLatin1Char(' '))
                ++i;
            if (i < n && line[i] != QLatin1Char(','))
                return false;
        } else {
            const int comma = int(line.indexOf(QLatin1Char(','), i));
            fields << (comma < 0 ? line.mid(i) : line.mid(i, comma - i)).trimmed();
            i = comma < 0 ? n : comma;
        }
        if (i >= n)
            return true;
        ++i;  // past the comma
    }
}

FileError damagedLine(const QString& sysPath, int lineNo)
{
    FileError e;
    e.number = FileErr::BadFileFormat;
    e.path = classFilePath(sysPath);
    e.description = QStringLiteral("%1, line %2, is not a class id and a name separated by a comma")
                        .arg(QDir::toNativeSeparators(e.path))
                        .arg(lineNo);
    return e;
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
        if (!splitFields(lines[i], fields) || fields.size() != 2)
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

} // namespace vemo
