#include "core/Ini.h"
#include "core/FileHelpers.h"
#include "core/Cp1252.h"
#include "core/Format.h"
#include <QDir>
#include <cmath>

namespace vemo {

namespace {

// An INI file as lines, with what is needed to write it back the way it came.
struct IniText {
    QStringList lines;
    bool crlf = false;
    bool ansi = false;  // the file was not UTF-8; write it back in the Windows code page
};

// Read whole through the checked read; a file that stands but cannot be read is an error in
// `readErr` and gives no lines, a missing one gives none and no error.
IniText load(const QString& file, FileError* readErr)
{
    IniText t;
    const QByteArray bytes = files::readAllIfThere(files::resolve(file), readErr).value_or(QByteArray());
    if (bytes.isEmpty())
        return t;
    QString text = cp1252::decodeUtf8WhereValid(bytes, &t.ansi);
    t.crlf = bytes.contains("\r\n");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.lines = text.split(QLatin1Char('\n'));
    if (!t.lines.isEmpty() && t.lines.last().isEmpty())
        t.lines.removeLast();  // the final line break
    return t;
}

// The section name of a line "[name]", or nullopt when the line is not a section heading.
std::optional<QString> sectionOf(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const int end = t.indexOf(QLatin1Char(']'));
    return (end < 0 ? t.mid(1) : t.mid(1, end - 1)).trimmed();
}

// The key of a line "key=value" (trimmed), or nullopt.
std::optional<QString> keyOf(const QString& line)
{
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0 || sectionOf(line))
        return std::nullopt;
    return line.left(eq).trimmed();
}

QString valueOf(const QString& line)
{
    QString v = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    // A value in matching quotes reads without them.
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\''))
        && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

// Index of the first line of the section's body, or -1.
int findSection(const QStringList& lines, const QString& section)
{
    for (int i = 0; i < lines.size(); ++i)
        if (const auto s = sectionOf(lines[i]); s && s->compare(section.trimmed(), Qt::CaseInsensitive) == 0)
            return i + 1;
    return -1;
}

bool hasLineBreak(const QString& s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

} // namespace

namespace ini {

File::File(const QString& file) { lines_ = load(file, &error_).lines; }

QString File::value(const QString& section, const QString& key) const
{
    int i = findSection(lines_, section);
    if (i < 0)
        return IniUnknown;
    for (; i < lines_.size(); ++i) {
        if (sectionOf(lines_[i]))
            break;
        const auto k = keyOf(lines_[i]);
        if (k && k->compare(key.trimmed(), Qt::CaseInsensitive) == 0) {
            const QString v = valueOf(lines_[i]);
            return v.isEmpty() ? IniUnknown : v;
        }
    }
    return IniUnknown;
}

QString read(const QString& file, const QString& section, const QString& key, FileError* err)
{
    const File f(file);
    *err = f.error();
    return f.value(section, key);
}

std::optional<QByteArray> withValues(const QString& file, const QString& section, const std::vector<std::pair<QString, QString>>& entries,
                                     FileError* err)
{
    std::vector<Change> changes;
    for (const auto& [key, value] : entries)
        changes.push_back({Change::Kind::Set, section, key, value});
    return withChanges(file, changes, err);
}

std::optional<QByteArray> withChanges(const QString& file, const std::vector<Change>& changes, FileError* err, bool* unchanged)
{
    auto fail = [&](int number, const QString& what) {
        if (err) {
            err->number = number;
            err->description = what;
            err->path = file;
        }
        return std::nullopt;
    };
    // A line break would add lines of its own to the file; a "=" or "]", or a key that
    // starts like a section heading, would change what the line means. A removal is checked
    // alike: a name that no line can hold would remove nothing and say nothing.
    for (const Change& c : changes) {
        const bool keyed = c.kind != Change::Kind::RemoveSection;
        if (hasLineBreak(c.section) || c.section.contains(QLatin1Char(']')) || c.section.trimmed().isEmpty()
            || (keyed
                && (hasLineBreak(c.key) || hasLineBreak(c.value) || c.key.contains(QLatin1Char('='))
                    || c.key.trimmed().startsWith(QLatin1Char('[')) || c.key.trimmed().isEmpty())))
            return fail(FileErr::BadFileName, QStringLiteral("Invalid INI entry: [%1] %2").arg(c.section, c.key));
    }

    // A file that cannot be read whole is not written from what was read of it.
    FileError readErr;
    IniText t = load(file, &readErr);
    if (readErr) {
        if (err)
            *err = readErr;
        return std::nullopt;
    }
    bool changed = false;
    auto sameSection = [](const QString& line, const QString& section) {
        const auto s = sectionOf(line);
        return s && s->compare(section.trimmed(), Qt::CaseInsensitive) == 0;
    };
    for (const Change& c : changes) {
        if (c.kind != Change::Kind::Set) {
            bool inside = false;
            for (qsizetype i = 0; i < t.lines.size();) {
                if (sectionOf(t.lines[i]))
                    inside = sameSection(t.lines[i], c.section);
                const auto k = keyOf(t.lines[i]);
                const bool goes = inside
                    && (c.kind == Change::Kind::RemoveSection || (k && k->compare(c.key.trimmed(), Qt::CaseInsensitive) == 0));
                if (goes) {
                    t.lines.removeAt(i);
                    changed = true;
                } else {
                    ++i;
                }
            }
            continue;
        }
        changed = true;
        const QString entry = c.key.trimmed() + QLatin1Char('=') + c.value.trimmed();
        int i = findSection(t.lines, c.section);
        if (i < 0) {
            if (!t.lines.isEmpty() && !t.lines.last().trimmed().isEmpty())
                t.lines << QString();
            t.lines << QLatin1Char('[') + c.section.trimmed() + QLatin1Char(']') << entry;
            continue;
        }
        int lastEntry = i - 1;  // the heading, until an entry is found
        bool done = false;
        for (; i < t.lines.size(); ++i) {
            if (sectionOf(t.lines[i]))
                break;
            if (!t.lines[i].trimmed().isEmpty())
                lastEntry = i;
            const auto k = keyOf(t.lines[i]);
            if (k && k->compare(c.key.trimmed(), Qt::CaseInsensitive) == 0) {
                t.lines[i] = entry;
                done = true;
                break;
            }
        }
        if (!done)
            t.lines.insert(lastEntry + 1, entry);
    }
    if (unchanged)
        *unchanged = !changed;
    const QString eol = t.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const QString text = t.lines.isEmpty() ? QString() : t.lines.join(eol) + eol;
    // The reader takes a file that is valid UTF-8 as UTF-8, any other as the Windows code
    // page. A file kept in the code page whose bytes happened to become valid UTF-8 would
    // change how every other value reads, so it is written as UTF-8 instead: either way the
    // file reads back as exactly this text.
    return t.ansi ? cp1252::encodeReadingBack(text) : text.toUtf8();
}

bool write(const QString& file, const QString& section, const QString& key, const QString& value,
           FileError* err)
{
    const std::optional<QByteArray> bytes = withValues(file, section, {{key, value}}, err);
    if (!bytes)
        return false;
    const FileError e = files::writeAtomic(files::resolve(file), *bytes);
    if (e) {
        if (err)
            *err = e;
        return false;
    }
    return true;
}

} // namespace ini

QString GetWindowsFolder()
{
    QString dir = qEnvironmentVariable("VEMO_WINDIR");
    if (dir.isEmpty()) {
        QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (config.isEmpty())
            config = dataFile(QDir::homePath(), QStringLiteral(".config"));
        dir = dataFile(config, QStringLiteral("vemo"));
    }
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString VemoIniFile()
{
    return dataFile(GetWindowsFolder(), QStringLiteral("vemo.ini"));
}

QString JuvIniFile(const QString& dataPath)
{
    return dataFile(dataPath, QStringLiteral("JUV.ini"));
}

QString ReadVemoIni(const QString& section, const QString& key, FileError* err)
{
    return ini::read(VemoIniFile(), section, key, err);
}

bool WriteVemoIni(const QString& section, const QString& key, const QString& value)
{
    QDir().mkpath(GetWindowsFolder());
    return ini::write(VemoIniFile(), section, key, value);
}

QString ReadJuvIni(const QString& dataPath, const QString& section, const QString& key, FileError* err)
{
    return ini::read(JuvIniFile(dataPath), section, key, err);
}

bool WriteJuvIni(const QString& dataPath, const QString& section, const QString& key,
                 const QString& value)
{
    return ini::write(JuvIniFile(dataPath), section, key, value);
}

QString TervaneIniFile()
{
    return dataFile(GetWindowsFolder(), QStringLiteral("tervane.ini"));
}

QString ReadTervaneIni(const QString& section, const QString& key, FileError* err)
{
    return ini::read(TervaneIniFile(), section, key, err);
}

int IniInt(const QString& text, int def, int lo, int hi)
{
    if (!HasLeadingNumber(text))
        return def;
    bool overflow = false;
    const double v = Val(text, &overflow);
    if (overflow)
        return def;
    const auto n = CLng(v);
    if (!n || *n < lo || *n > hi)
        return def;
    return *n;
}

std::optional<bool> IniBool(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (IsNumericText(t))
        return Val(t) != 0;
    return std::nullopt;
}

QString IniBoolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

} // namespace vemo
