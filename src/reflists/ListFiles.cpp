#include "reflists/ListFiles.h"
#include "core/Cp1252.h"
#include <QDir>

namespace vemo {

bool SplitListFields(const QString& line, QStringList& fields)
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

namespace {

enum class ListText { CodePage, Utf8WhereValid };

// A list not made yet holds no lines (or, with `mustExist`, is FileNotFound); one that stands
// but cannot be read is refused, by the system's reason.
FileError readLines(const QString& path, QStringList& lines, ListText as, bool mustExist = false)
{
    lines.clear();
    FileError err;
    const QString p = files::resolve(path);
    const QByteArray bytes = mustExist ? files::readAll(p, &err) : files::readAllIfThere(p, &err).value_or(QByteArray());
    if (err)
        return err;
    QString text;
    if (as == ListText::Utf8WhereValid)
        text = cp1252::decodeUtf8WhereValid(bytes);
    else
        text = cp1252::decode(bytes);
    lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // The line end of the last line leaves an empty piece behind it.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return {};
}

} // namespace

FileError ReadListLines(const QString& path, QStringList& lines) { return readLines(path, lines, ListText::CodePage); }

FileError ReadPathListLines(const QString& path, QStringList& lines)
{
    return readLines(path, lines, ListText::Utf8WhereValid);
}

FileError WritePathListLines(const QString& path, const QStringList& lines)
{
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    return files::writeAtomic(files::resolve(path), cp1252::encodeReadingBack(text));
}

FileError ReadListFileLines(const QString& path, QStringList& lines)
{
    return readLines(path, lines, ListText::CodePage, true);
}

FileError WriteListLines(const QString& path, const QStringList& lines, const QString& backupPath)
{
    const QString p = files::resolve(path);
    if (!backupPath.isEmpty())
        if (FileError e = files::copyBeforeRewrite(p, backupPath))
            return e;
    return files::writeAtomic(p, ListFileBytes(lines));
}

QByteArray ListFileBytes(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines)
        out += cp1252::encode(l) + "\r\n";
    return out;
}

FileError BadListLine(const QString& path, int lineNo, const QString& what)
{
    FileError e;
    e.number = FileErr::BadFileFormat;
    e.path = files::resolve(path);
    e.description = QStringLiteral("%1, line %2, is not %3")
                        .arg(QDir::toNativeSeparators(e.path), QString::number(lineNo), what);
    return e;
}

QString ListFieldRefusal(const QString& text)
{
    if (text.contains(QLatin1Char(',')))
        return CommasRefused;
    if (text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        return QuotesRefused;
    return {};
}

} // namespace vemo
