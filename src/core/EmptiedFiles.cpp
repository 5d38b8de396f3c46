#include "core/EmptiedFiles.h"
#include "core/FileIO.h"
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vemo::files {

namespace {

constexpr char Head[] = "VEMO-EMPTIED 1";
// A record is a line a file; more than this is no record of ours.
constexpr qint64 MostBytes = 1 << 20;

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

FileIdentity identityFrom(const struct stat& st)
{
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The record's lines, by name as written; none for a record that is missing or not as written.
QMap<QString, FileIdentity> readRecord(const QString& folder)
{
    QMap<QString, FileIdentity> out;
    // Read whole or not at all: a read that fails part-way knows no file.
    ReadFile file;
    QByteArray text;
    if (file.openLooked(dataFile(folder, EmptiedRecordName), false) || file.size() > MostBytes || file.readRest(text))
        return out;
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 2 || lines.front() != Head || !lines.back().isEmpty())
        return out;  // torn or not ours: it knows no file
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split(' ');
        if (f.size() < 4)
            return {};
        bool ok1 = false, ok2 = false, ok3 = false;
        FileIdentity id{f[0].toULongLong(&ok1), f[1].toULongLong(&ok2), f[2].toLongLong(&ok3)};
        const QString name = QString::fromUtf8(lines[i].mid(f[0].size() + f[1].size() + f[2].size() + 3));
        if (!ok1 || !ok2 || !ok3 || name.isEmpty() || name.contains(QLatin1Char('/')))
            return {};
        out.insert(name, id);
    }
    return out;
}

// The record written whole beside itself and renamed into place; an empty one removed.
bool writeRecord(const QString& folder, const QMap<QString, FileIdentity>& entries)
{
    const QByteArray record = encoded(dataFile(folder, EmptiedRecordName));
    if (entries.isEmpty())
        return ::unlink(record.constData()) == 0 || errno == ENOENT;
    QByteArray text = QByteArray(Head) + '\n';
    for (auto it = entries.begin(); it != entries.end(); ++it)
        text += QByteArray::number(it->device) + ' ' + QByteArray::number(it->inode) + ' '
            + QByteArray::number(it->changedNs) + ' ' + it.key().toUtf8() + '\n';
    const QByteArray part = record + ".new";
    const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, text.constData(), size_t(text.size())) == ssize_t(text.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(part.constData(), record.constData()) != 0) {
        ::unlink(part.constData());
        return false;
    }
    if (const int dir = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// The file `name` of `folder` is empty now with the identity `id`.
bool standsEmptyAs(const QString& folder, const QString& name, const FileIdentity& id)
{
    struct stat st {};
    return ::stat(encoded(dataFile(folder, name)).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0
        && identityFrom(st) == id;
}

} // namespace

std::optional<FileIdentity> IdentityOf(const QString& path)
{
    struct stat st {};
    if (::stat(encoded(path).constData(), &st) != 0)
        return std::nullopt;
    return identityFrom(st);
}

EmptiedFiles::EmptiedFiles(const QString& folder)
{
    const QMap<QString, FileIdentity> record = readRecord(folder);
    for (auto it = record.begin(); it != record.end(); ++it)
        entries_.insert(it.key().toCaseFolded(), *it);
}

bool EmptiedFiles::emptiedByProgram(const QString& name, const FileIdentity& id) const
{
    // Names that differ only in case are other files; their identities tell them apart.
    const QList<FileIdentity> noted = entries_.values(name.toCaseFolded());
    return noted.contains(id);
}

bool NoteEmptied(const QStringList& paths)
{
    QMap<QString, QStringList> byFolder;
    for (const QString& path : paths) {
        const QFileInfo fi(path);
        byFolder[fi.absolutePath()] << fi.fileName();
    }
    bool ok = true;
    for (auto it = byFolder.begin(); it != byFolder.end(); ++it) {
        const QString& folder = it.key();
        const QMap<QString, FileIdentity> before = readRecord(folder);
        // What no longer stands as noted goes: the record never outgrows the empty files there.
        QMap<QString, FileIdentity> after;
        for (auto e = before.begin(); e != before.end(); ++e)
            if (standsEmptyAs(folder, e.key(), *e))
                after.insert(e.key(), *e);
        for (const QString& name : std::as_const(*it)) {
            after.remove(name);
            struct stat st {};
            if (::stat(encoded(dataFile(folder, name)).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
                after.insert(name, identityFrom(st));
        }
        if (after != before)
            ok = writeRecord(folder, after) && ok;
    }
    return ok;
}

bool EmptiedByProgram(const QString& path)
{
    struct stat st {};
    if (::stat(encoded(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0)
        return false;
    const QFileInfo fi(path);
    return EmptiedFiles(fi.absolutePath()).emptiedByProgram(fi.fileName(), identityFrom(st));
}

EmptyNote EmptyNoteBefore(const QString& path, qint64 newSize, const QString& copyOf)
{
    if (newSize < 0)
        return EmptyNote::None;
    if (newSize == 0 && !copyOf.isEmpty())
        return EmptiedByProgram(resolve(copyOf)) ? EmptyNote::Note : EmptyNote::None;
    struct stat st {};
    if (::stat(encoded(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return EmptyNote::None;
    if (st.st_size > 0)
        return newSize == 0 ? EmptyNote::Note : EmptyNote::None;
    if (newSize > 0)
        return EmptyNote::Drop;
    return EmptiedByProgram(path) ? EmptyNote::Note : EmptyNote::None;
}

} // namespace vemo::files
