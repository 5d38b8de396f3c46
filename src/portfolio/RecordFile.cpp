#include "portfolio/RecordFile.h"
#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <algorithm>

namespace vemo {

namespace {
FileError folderMissing(const QString& path)
{
    FileError e;
    e.number = FileErr::PathNotFound;
    e.path = path;
    e.description = QStringLiteral("Path not found: %1").arg(QDir::toNativeSeparators(path));
    return e;
}

bool folderExists(const QString& resolved)
{
    return QFileInfo(QFileInfo(resolved).absolutePath()).isDir();
}
} // namespace

RawRecordFile::RawRecordFile(QString path, int length) : path_(std::move(path)), length_(length) {}

QString RawRecordFile::resolvedPath() const { return files::resolve(path_); }

FileError RawRecordFile::badLength(qint64 size) const
{
    FileError e;
    e.number = FileErr::BadFileFormat;
    e.path = resolvedPath();
    // Cut short or damaged outside the program (a sync stopped part-way): the way back is a whole copy.
    e.description = QStringLiteral("%1 is %2 bytes long, which is not a whole number of %3-byte records. It was cut "
                                   "short or damaged outside the program: put back a whole copy of it (Restore Data "
                                   "From Backup brings back the backup's copy with Restore Selected File), then try again.")
                        .arg(QDir::toNativeSeparators(e.path), QString::number(size), QString::number(length_));
    return e;
}

FileError RawRecordFile::badRecord(qint64 r) const
{
    FileError e;
    e.number = FileErr::BadRecordNumber;
    e.path = resolvedPath();
    e.description = QStringLiteral("Bad record number %1: %2").arg(r).arg(QDir::toNativeSeparators(e.path));
    return e;
}

FileError RawRecordFile::count(qint64& n) const
{
    n = 0;
    const QString p = resolvedPath();
    // Only a file that is not there reads as no records (unless its link leads into a folder
    // that is away: then noted, for the command to name it as left out); one that cannot be
    // looked at, or something else in its place, is named by the system's reason.
    FileError looked;
    qint64 size = 0;
    if (!files::fileToRead(p, &looked, &size)) {
        if (looked)
            return looked;
        return folderExists(p) ? FileError{} : folderMissing(p);
    }
    if (size % length_ != 0)
        return badLength(size);
    n = size / length_;
    return {};
}

FileError RawRecordFile::ensureExists(files::WrittenAs as) const
{
    const QString p = resolvedPath();
    if (QFileInfo(p).isFile())
        return {};
    if (!folderExists(p))
        return folderMissing(p);
    // Made as every writer makes a file: refused while a change of several files that names it
    // is not finished, and flushed.
    return files::append(p, QByteArray(), as);
}

FileError RawRecordFile::readRaw(qint64 r, QByteArray& out) const
{
    out.clear();
    files::ReadFile f;
    qint64 n = 0;
    if (FileError e = openForReading(f, n))
        return e;
    if (r < 1 || r > n)
        return badRecord(r);
    return f.readAt((r - 1) * length_, length_, out);
}

FileError RawRecordFile::writeRaw(qint64 r, const QByteArray& rec) const
{
    if (rec.size() != length_)
        return badLength(rec.size());
    qint64 n = 0;
    if (FileError e = count(n))
        return e;
    if (r < 1 || r > n + 1)
        return badRecord(r);
    if (r == n + 1)
        return files::append(resolvedPath(), rec);
    return files::writeAt(resolvedPath(), (r - 1) * length_, rec);
}

FileError RawRecordFile::appendRaw(const QByteArray& rec) const
{
    if (rec.size() != length_)
        return badLength(rec.size());
    qint64 n = 0;
    if (FileError e = count(n))  // never append to a file that is not whole records
        return e;
    return files::append(resolvedPath(), rec);
}

FileError RawRecordFile::openForReading(files::ReadFile& f, qint64& n) const
{
    if (FileError e = count(n))
        return e;
    if (n == 0)
        return {};
    // By the system's own reason: a failing disk is no lack of permission.
    if (FileError e = f.open(resolvedPath()))
        return e;
    // Counted again as it opened: what is read is held against that.
    if (f.size() % length_ != 0)
        return badLength(f.size());
    n = f.size() / length_;
    return {};
}

FileError RawRecordFile::readAllRaw(QByteArray& out) const { return readAllRaw(out, 0); }

FileError RawRecordFile::readAllRaw(QByteArray& out, qsizetype spareRecords) const
{
    out.clear();
    files::ReadFile f;
    qint64 n = 0;
    if (FileError e = openForReading(f, n); e || n == 0)
        return e;
    QByteArray bytes;
    bytes.reserve((n + std::max<qsizetype>(spareRecords, 0)) * length_);
    bytes.resize(n * length_);
    qint64 got = 0;
    if (FileError e = f.read(bytes.data(), bytes.size(), &got))
        return e;
    out = std::move(bytes);
    return {};
}

// Big enough to make system calls rare, small enough to stay in the cache.
qsizetype RawRecordFile::recordsPerBlock() const { return std::max<qsizetype>(1, (256 * 1024) / length_); }

FileError RawRecordFile::readBlocks(const BlockFn& block) const
{
    files::ReadFile f;
    qint64 n = 0;
    if (FileError e = openForReading(f, n); e || n == 0)
        return e;
    QByteArray buf(std::min<qint64>(n, recordsPerBlock()) * length_, Qt::Uninitialized);
    for (qint64 first = 1; first <= n;) {
        qint64 got = 0;
        if (FileError e = f.read(buf.data(), buf.size(), &got))
            return e;
        const qsizetype whole = qsizetype(got / length_);
        if (whole == 0 || !block(buf.constData(), first, whole))
            return {};
        first += whole;
    }
    return {};
}

FileError RawRecordFile::rewriteRaw(const QByteArray& records) const
{
    if (records.size() % length_ != 0)
        return badLength(records.size());
    const QString p = resolvedPath();
    if (!folderExists(p))
        return folderMissing(p);
    return files::writeAtomic(p, records);
}

FileError RawRecordFile::rewriteBlocks(qint64 count, const FillFn& fill, files::AtLink atLink) const
{
    const QString p = resolvedPath();
    if (!folderExists(p))
        return folderMissing(p);
    files::AtomicFile out(p, atLink);
    if (FileError e = out.open())
        return e;
    QByteArray buf(std::min<qint64>(count, recordsPerBlock()) * length_, Qt::Uninitialized);
    for (qint64 first = 1; first <= count;) {
        const qsizetype n = qsizetype(std::min<qint64>(count - first + 1, recordsPerBlock()));
        fill(buf.data(), first, n);
        if (!out.write(buf.constData(), n * length_))
            break;
        first += n;
    }
    return out.commit();
}

} // namespace vemo
