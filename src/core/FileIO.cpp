#include "core/FileIO.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vemo::files {

QString resolve(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QString clean = QDir::cleanPath(path);
    const bool absolute = clean.startsWith(QLatin1Char('/'));
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString cur = absolute ? QStringLiteral("/") : QString();
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const QString base = cur.isEmpty() ? QStringLiteral(".") : cur;
        QString next = cur.isEmpty() ? part : (cur.endsWith(QLatin1Char('/')) ? cur + part : cur + QLatin1Char('/') + part);
        if (!QFileInfo::exists(next) && part != QLatin1String(".") && part != QLatin1String("..")) {
            const QStringList entries = QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            QString found;
            for (const QString& e : entries)
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    found = e;
                    break;
                }
            if (found.isEmpty()) {
                // Nothing matches from here on: keep the rest as given.
                QStringList rest = parts.mid(i);
                return cur.isEmpty() ? rest.join(QLatin1Char('/'))
                                     : (cur.endsWith(QLatin1Char('/')) ? cur : cur + QLatin1Char('/')) + rest.join(QLatin1Char('/'));
            }
            next = cur.isEmpty() ? found : (cur.endsWith(QLatin1Char('/')) ? cur + found : cur + QLatin1Char('/') + found);
        }
        cur = next;
    }
    return cur;
}

bool exists(const QString& path)
{
    QFileInfo fi(resolve(path));
    return fi.exists() && fi.isFile();
}

qint64 size(const QString& path)
{
    QFileInfo fi(resolve(path));
    return fi.exists() && fi.isFile() ? fi.size() : -1;
}

FileError errorFor(int qtFileError, const QString& path, const QString& what)
{
    FileError e;
    e.path = path;
    const QString name = QDir::toNativeSeparators(path);
    switch (qtFileError) {
    case QFileDevice::NoError: return e;
    case QFileDevice::OpenError: {
        QFileInfo fi(path);
        if (!QFileInfo::exists(fi.absolutePath())) {
            e.number = FileErr::PathNotFound;
            e.description = QStringLiteral("Path not found: %1").arg(name);
        } else if (!fi.exists()) {
            e.number = FileErr::FileNotFound;
            e.description = QStringLiteral("File not found: %1").arg(name);
        } else {
            e.number = FileErr::PermissionDenied;
            e.description = QStringLiteral("Permission denied: %1").arg(name);
        }
        return e;
    }
    case QFileDevice::PermissionsError:
        e.number = FileErr::PermissionDenied;
        e.description = QStringLiteral("Permission denied: %1").arg(name);
        return e;
    case QFileDevice::ResourceError:
        e.number = FileErr::DiskFull;
        e.description = QStringLiteral("Disk full: %1").arg(name);
        return e;
    case QFileDevice::RenameError:
    case QFileDevice::CopyError:
    case QFileDevice::RemoveError:
        e.number = FileErr::PathFileAccess;
        e.description = QStringLiteral("Path/File access error (%1): %2").arg(what, name);
        return e;
    default:
        e.number = FileErr::DeviceIO;
        e.description = QStringLiteral("Device I/O error (%1): %2").arg(what, name);
        return e;
    }
}

FileError errorForErrno(int err, const QString& path, const QString& what)
{
    switch (err) {
    case 0: return errorFor(QFileDevice::NoError, path, what);
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return errorFor(QFileDevice::ResourceError, path, what);
    case EACCES:
    case EPERM:
    case EROFS: return errorFor(QFileDevice::PermissionsError, path, what);
    case ENOENT: return errorFor(QFileDevice::OpenError, path, what);
    default: return errorFor(QFileDevice::FatalError, path, what);
    }
}

QByteArray readAll(const QString& path, FileError* err)
{
    const QString p = resolve(path);
    QFile f(p);
    if (!f.open(QIODevice::ReadOnly)) {
        if (err)
            *err = errorFor(QFileDevice::OpenError, p, QStringLiteral("open"));
        return {};
    }
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (err)
            *err = errorFor(f.error(), p, QStringLiteral("read"));
        return {};
    }
    if (err)
        *err = {};
    return data;
}

AtomicFile::AtomicFile(const QString& path) : path_(resolve(path)), file_(std::make_unique<QSaveFile>(path_)) {}

AtomicFile::~AtomicFile() = default;  // an uncommitted temporary file is removed

FileError AtomicFile::open()
{
    if (!file_->open(QIODevice::WriteOnly))
        error_ = errorFor(QFileDevice::OpenError, path_, QStringLiteral("open"));
    return error_;
}

bool AtomicFile::write(const char* data, qsizetype size)
{
    if (error_)
        return false;
    if (file_->write(data, size) != size) {
        error_ = errorFor(file_->error() == QFileDevice::NoError ? QFileDevice::WriteError : file_->error(), path_,
                          QStringLiteral("write"));
        file_->cancelWriting();
    }
    return !error_;
}

FileError AtomicFile::commit()
{
    if (error_)
        return error_;
    // QSaveFile buffers; a write that fails only when flushed (disk full) would otherwise
    // still be committed, replacing the live file with a cut one.
    if (!file_->flush()) {
        error_ = errorFor(file_->error() == QFileDevice::NoError ? QFileDevice::WriteError : file_->error(), path_,
                          QStringLiteral("write"));
        file_->cancelWriting();
        return error_;
    }
    if (!file_->commit())
        error_ = errorFor(file_->error() == QFileDevice::NoError ? QFileDevice::RenameError : file_->error(), path_,
                          QStringLiteral("replace"));
    return error_;
}

FileError writeAtomic(const QString& path, const QByteArray& data)
{
    AtomicFile f(path);
    if (FileError e = f.open())
        return e;
    f.write(data.constData(), data.size());
    return f.commit();
}

FaultHook faultHook = nullptr;

namespace {

// One file opened for a record write, by its descriptor, undoing a failed write.
class RecordWrite {
public:
    explicit RecordWrite(QString path) : path_(std::move(path)) {}
    ~RecordWrite()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    bool open(int flags)
    {
        if (failed("open"))
            return fail(errno, "open");
        fd_ = ::open(QFile::encodeName(path_).constData(), flags | O_CLOEXEC, 0666);
        if (fd_ < 0)
            return fail(errno, "open");
        struct stat st;
        if (failed("size") || ::fstat(fd_, &st) != 0)
            return fail(errno, "open");
        oldSize_ = st.st_size;
        return true;
    }
    qint64 oldSize() const { return oldSize_; }

    // Keeps the bytes about to be overwritten so that a failure can put them back.
    bool save(qint64 pos, qsizetype n)
    {
        saved_.resize(std::max<qsizetype>(0, std::min<qint64>(n, oldSize_ - pos)));
        savedAt_ = pos;
        if (failed("save"))
            return fail(errno, "read");
        return readFully(pos, saved_) || fail(errno, "read");
    }

    bool write(qint64 pos, const QByteArray& data)
    {
        const char* p = data.constData();
        qsizetype left = data.size();
        if (const int injected = hook("write")) {
            ::pwrite(fd_, p, size_t(left / 2), pos);  // a disk that fills up part-way
            return fail(injected, "write");
        }
        while (left > 0) {
            const ssize_t n = ::pwrite(fd_, p, size_t(left), pos);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)  // a short write that makes no progress: the disk is full
                return fail(n == 0 ? ENOSPC : errno, "write");
            p += n;
            pos += n;
            left -= n;
        }
        return true;
    }

    bool sync() { return (!failed("sync") && ::fdatasync(fd_) == 0) || fail(errno, "write"); }

    bool close()
    {
        const int fd = std::exchange(fd_, -1);
        if (failed("close")) {
            ::close(fd);
            return fail(errno, "close");
        }
        return ::close(fd) == 0 || fail(errno, "close");
    }

    // Puts the file back as it was after a failed write; the error stays the first one met.
    void undo()
    {
        if (oldSize_ < 0)
            return;  // nothing was touched
        if (fd_ < 0) {
            fd_ = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_CLOEXEC);
            if (fd_ < 0)
                return;
        }
        bool ok = true;
        if (!saved_.isEmpty())
            ok = !failed("restore")
                 && ::pwrite(fd_, saved_.constData(), size_t(saved_.size()), savedAt_) == saved_.size();
        ok = !failed("cut") && ::ftruncate(fd_, oldSize_) == 0 && ok;
        if (ok)
            ::fdatasync(fd_);
    }

    FileError error() const { return error_; }

private:
    int hook(const char* step) const { return faultHook ? faultHook(step) : 0; }
    bool failed(const char* step)
    {
        if (const int injected = hook(step)) {
            errno = injected;
            return true;
        }
        return false;
    }
    bool fail(int err, const char* what)
    {
        if (!error_)
            error_ = errorForErrno(err, path_, QString::fromLatin1(what));
        return false;
    }
    bool readFully(qint64 pos, QByteArray& out) const
    {
        qsizetype got = 0;
        while (got < out.size()) {
            const ssize_t n = ::pread(fd_, out.data() + got, size_t(out.size() - got), pos + got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            got += n;
        }
        return true;
    }

    QString path_;
    int fd_ = -1;
    qint64 oldSize_ = -1;
    QByteArray saved_;
    qint64 savedAt_ = 0;
    FileError error_;
};

} // namespace

FileError append(const QString& path, const QByteArray& data)
{
    const QString p = resolve(path);
    const bool existed = QFileInfo::exists(p);
    RecordWrite w(p);
    if (!w.open(O_WRONLY | O_CREAT) || !w.write(w.oldSize(), data) || !w.sync() || !w.close()) {
        w.undo();
        if (!existed)
            ::unlink(QFile::encodeName(p).constData());
    }
    return w.error();
}

FileError writeAt(const QString& path, qint64 pos, const QByteArray& data)
{
    const QString p = resolve(path);
    if (!QFileInfo(p).isFile())
        return errorFor(QFileDevice::OpenError, p, QStringLiteral("open"));
    RecordWrite w(p);
    if (!w.open(O_RDWR))
        return w.error();
    if (pos < 0 || pos > w.oldSize()) {
        FileError e;
        e.number = FileErr::BadRecordNumber;
        e.path = p;
        e.description = QStringLiteral("Bad record number: %1").arg(QDir::toNativeSeparators(p));
        return e;
    }
    if (!w.save(pos, data.size()))
        return w.error();
    if (!w.write(pos, data) || !w.sync() || !w.close())
        w.undo();
    return w.error();
}

FileError copy(const QString& from, const QString& to)
{
    FileError err;
    const QByteArray data = readAll(from, &err);
    if (err)
        return err;
    return writeAtomic(to, data);
}

FileError remove(const QString& path)
{
    const QString p = resolve(path);
    if (!QFileInfo::exists(p))
        return {};
    QFile f(p);
    if (!f.remove())
        return errorFor(QFileDevice::RemoveError, p, QStringLiteral("delete"));
    return {};
}

FileError rename(const QString& from, const QString& to)
{
    const QString src = resolve(from);
    const QString dst = resolve(to);
    if (!QFileInfo::exists(src))
        return errorFor(QFileDevice::OpenError, src, QStringLiteral("rename"));
    // rename(2) replaces the target atomically.
    if (::rename(QFile::encodeName(src).constData(), QFile::encodeName(dst).constData()) != 0)
        return errorFor(QFileDevice::RenameError, src, QStringLiteral("rename"));
    return {};
}

} // namespace vemo::files
