#include "core/FileIO.h"
#include "core/FileIOInternal.h"
#include "core/LeftEmpty.h"
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vemo::files {

using namespace detail;

namespace {

const QByteArray LeftEmptyHead = QByteArrayLiteral("VEMO LEFT EMPTY 1");

// The record of one folder as last read, by the look that found it: each write asks for it, and
// it changes seldom.
struct RecordRead {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    struct timespec modified {};
    QSet<QString> names;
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

// The names the record of `folder` holds; none where it is not there, is no file of ours (a link
// or the like in its place), or cannot be read.
QSet<QString> readRecord(const QString& folder)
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
    QSet<QString> names;
    if (lines.isEmpty() || lines.front() != LeftEmptyHead)
        return {};  // of a form this version does not write: it accounts for nothing
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (const QString name = QString::fromUtf8(lines[i]); ownDataFileName(name))
            names << name;
    QMutexLocker lock(&readsLock());
    reads().insert(folder, {st.st_dev, st.st_ino, st.st_size, st.st_mtim, names});
    return names;
}

QByteArray recordText(const QSet<QString>& names)
{
    QStringList sorted(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end());
    QByteArray text = LeftEmptyHead + '\n';
    for (const QString& name : std::as_const(sorted))
        text += name.toUtf8() + '\n';
    return text;
}

// The record of `folder` written anew, flushed; a failure is let go (see noteFilling).
void writeRecord(const QString& folder, const QSet<QString>& names)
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

// The change to one name of the record of the folder `path` lies in.
void noteName(const QString& path, bool leftEmpty)
{
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    if (!ownDataFileName(name))
        return;
    const QString folder = cleanFolder(fi.absolutePath());
    QSet<QString> names = readRecord(folder);
    if (names.contains(name) == leftEmpty)
        return;
    if (leftEmpty)
        names << name;
    else
        names.remove(name);
    writeRecord(folder, names);
}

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
    return readRecord(cleanFolder(folder));
}

namespace detail {

QString leftEmptyRecord(const QString& folder) { return dataFile(folder, LeftEmptyRecordName); }

void noteFilling(const QString& path) { noteName(path, false); }

void noteLeftEmpty(const QString& path) { noteName(path, true); }

std::optional<QByteArray> leftEmptyAfter(const QString& folder, const QHash<QString, bool>& changes)
{
    const QSet<QString> before = readRecord(cleanFolder(folder));
    QSet<QString> after = before;
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (!ownDataFileName(it.key()))
            continue;
        if (it.value())
            after << it.key();
        else
            after.remove(it.key());
    }
    if (after == before)
        return std::nullopt;
    return recordText(after);
}

} // namespace detail

} // namespace vemo::files
