#include "core/FileIO.h"
#include "core/FileIOInternal.h"
#include "core/LeftEmpty.h"
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vemo::files {

using namespace detail;

namespace {

// The record's form: a line of each name, saying whether the program left the file empty or
// removed it. The earlier form named the files alone.
const QByteArray LeftEmptyHead = QByteArrayLiteral("VEMO LEFT EMPTY 2");
const QByteArray LeftEmptyHeadNamesOnly = QByteArrayLiteral("VEMO LEFT EMPTY 1");
const QByteArray EmptyWord = QByteArrayLiteral("empty ");
const QByteArray RemovedWord = QByteArrayLiteral("removed ");

enum class Left { Empty, Removed };
using Record = QHash<QString, Left>;

// The state a name of `folder` stands in now: missing, an empty file, or neither (holding data, a
// link, something else).
std::optional<Left> standsNow(const QString& folder, const QString& name)
{
    const QByteArray path = native(resolve(dataFile(folder, name)));
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT ? std::optional(Left::Removed) : std::nullopt;
    // Through a link of the user's, as the file it names.
    if (S_ISLNK(st.st_mode) && ::stat(path.constData(), &st) != 0)
        return std::nullopt;
    return S_ISREG(st.st_mode) && st.st_size == 0 ? std::optional(Left::Empty) : std::nullopt;
}

// The record of one folder as last read, by the look that found it: each write asks for it, and
// it changes seldom.
struct RecordRead {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    struct timespec modified {};
    Record names;
};

QMutex& readsLock()
{
    static QMutex m;
    return m;
}
QHash<QString, RecordRead>& reads()
{
    static QHash<QString, RecordRead> r;
    return r;
}

void writeRecord(const QString& folder, const Record& names);

// The names the record of `folder` holds; none where it is not there, is no file of ours (a link
// or the like in its place), or cannot be read. A name of the earlier form, which did not say
// which, is taken as the file stands when it is first read: removed where it is missing, left
// empty where it is empty, and no more where it holds data. The record is written anew in this
// form at once, so that a file it named holding data, cut outside later, is not taken for the
// program's emptying at a later start.
Record readRecord(const QString& folder)
{
    const QString path = leftEmptyRecord(folder);
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    {
        QMutexLocker lock(&readsLock());
        const auto it = reads().constFind(folder);
        if (it != reads().constEnd() && it->dev == st.st_dev && it->ino == st.st_ino && it->size == st.st_size
            && it->modified.tv_sec == st.st_mtim.tv_sec && it->modified.tv_nsec == st.st_mtim.tv_nsec)
            return it->names;
    }
    ReadFile f;
    QByteArray text;
    if (f.openLooked(path, false) || f.readRest(text))
        return {};
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || (lines.front() != LeftEmptyHead && lines.front() != LeftEmptyHeadNamesOnly))
        return {};  // of a form this version does not write: it accounts for nothing
    const bool namesOnly = lines.front() == LeftEmptyHeadNamesOnly;
    Record names;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (namesOnly) {
            if (const QString name = QString::fromUtf8(line); ownDataFileName(name))
                if (const std::optional<Left> now = standsNow(folder, name))
                    names.insert(name, *now);
            continue;
        }
        for (const auto& [word, left] : {std::pair{EmptyWord, Left::Empty}, std::pair{RemovedWord, Left::Removed}})
            if (line.startsWith(word))
                if (const QString name = QString::fromUtf8(line.mid(word.size())); ownDataFileName(name))
                    names.insert(name, left);
    }
    if (namesOnly)
        writeRecord(folder, names);  // a failure leaves the earlier form, read so again
    QMutexLocker lock(&readsLock());
    reads().insert(folder, {st.st_dev, st.st_ino, st.st_size, st.st_mtim, names});
    return names;
}

QByteArray recordText(const Record& names)
{
    QStringList sorted(names.keyBegin(), names.keyEnd());
    std::sort(sorted.begin(), sorted.end());
    QByteArray text = LeftEmptyHead + '\n';
    for (const QString& name : std::as_const(sorted))
        text += (names.value(name) == Left::Empty ? EmptyWord : RemovedWord) + name.toUtf8() + '\n';
    return text;
}

// The record of `folder` written anew, flushed; a failure is let go (see noteFilling).
void writeRecord(const QString& folder, const Record& names)
{
    const QString path = leftEmptyRecord(folder);
    // A record that a change left unfinished names waits for the start that settles it.
    if (pendingRefusal(path))
        return;
    if (writeFlushed(path, recordText(names)) == 0) {
        (void)flushFolder(folder);
        noteNamed(path);
    }
}

// What the record says of a name once the program's write `how` is done: only what the program
// emptied or removed itself is its own. A file made again where it was missing stays its own
// only where the program removed it; one written empty over an empty one stays as it was.
std::optional<Left> leftAfter(std::optional<Left> before, LeftBy how)
{
    switch (how) {
    case LeftBy::Filled: return std::nullopt;
    case LeftBy::Emptied: return Left::Empty;
    case LeftBy::Removed: return Left::Removed;
    case LeftBy::MadeAnew: return before == Left::Removed ? std::optional(Left::Empty) : std::nullopt;
    case LeftBy::AlreadyEmpty: return before == Left::Empty ? before : std::nullopt;
    }
    return std::nullopt;
}

// `changes` applied to `names`: whether any changed.
bool apply(Record& names, const QHash<QString, LeftBy>& changes)
{
    bool changed = false;
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (!ownDataFileName(it.key()))
            continue;
        const auto at = names.constFind(it.key());
        const std::optional<Left> before = at == names.constEnd() ? std::nullopt : std::optional(*at);
        const std::optional<Left> after = leftAfter(before, it.value());
        if (after == before)
            continue;
        changed = true;
        if (after)
            names.insert(it.key(), *after);
        else
            names.remove(it.key());
    }
    return changed;
}

// The change to one name of the record of the folder `path` lies in.
void noteName(const QString& path, LeftBy how)
{
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    if (!ownDataFileName(name))
        return;
    const QString folder = cleanFolder(fi.absolutePath());
    Record names = readRecord(folder);
    if (apply(names, {{name, how}}))
        writeRecord(folder, names);
}

thread_local int madeByProgram = 0;

} // namespace

bool ownDataFileName(const QString& name)
{
    static const QRegularExpression form(
        QStringLiteral("^(DORI\\d+\\.(EQY|DIV|OPT|DEP|PRO|BNK|SRN|ADJ)|BANK\\d+\\.(B\\d+|DAT)|HIN\\d+\\.DAT|PFHEAD\\.JUV|"
                       "JUV\\.INI|BANKLIST\\.DAT|ASXCODES\\.(LST|DAT)|MISCODES\\.DAT|INDCLASS\\.DAT|REPGROUP\\.DAT|"
                       "BROKERS\\.DAT|INDEXNOS\\.DAT|VEMONAME\\.(MAS|IDX)|STATICMV\\.DAT)$"),
        QRegularExpression::CaseInsensitiveOption);
    return form.match(name).hasMatch();
}

QSet<QString> leftEmptyByProgram(const QString& folder)
{
    // Only a name that stands as the program left it: one emptied and since deleted outside, or
    // removed and since made again outside, is not accounted for.
    const QString f = cleanFolder(folder);
    const Record names = readRecord(f);
    QSet<QString> out;
    for (auto it = names.begin(); it != names.end(); ++it)
        if (standsNow(f, it.key()) == it.value())
            out << it.key();
    return out;
}

MadeByProgram::MadeByProgram() { ++madeByProgram; }
MadeByProgram::~MadeByProgram() { --madeByProgram; }
bool MadeByProgram::active() { return madeByProgram > 0; }

namespace detail {

QString leftEmptyRecord(const QString& folder) { return dataFile(folder, LeftEmptyRecordName); }

LeftBy emptyingOf(const QString& path)
{
    // Only the program's own data files are recorded: no other is looked at.
    if (MadeByProgram::active() || !ownDataFileName(QFileInfo(path).fileName()))
        return LeftBy::Emptied;
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0)
        return errno == ENOENT ? LeftBy::MadeAnew : LeftBy::Emptied;
    return S_ISREG(st.st_mode) && st.st_size == 0 ? LeftBy::AlreadyEmpty : LeftBy::Emptied;
}

void noteFilling(const QString& path) { noteName(path, LeftBy::Filled); }

void noteLeftEmpty(const QString& path, LeftBy how) { noteName(path, how); }

std::optional<QByteArray> leftEmptyAfter(const QString& folder, const QHash<QString, LeftBy>& changes)
{
    Record names = readRecord(cleanFolder(folder));
    if (!apply(names, changes))
        return std::nullopt;
    return recordText(names);
}

} // namespace detail

} // namespace vemo::files
