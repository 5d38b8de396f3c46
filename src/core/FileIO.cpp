#include "core/FileIO.h"
#include "core/CommitJournal.h"
#include "core/FileIOInternal.h"
#include "core/EntriesLetGo.h"
#include "core/FolderIndex.h"
#include "core/LeftEmpty.h"
#include "core/LinksAwayQuestion.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>
#include <zlib.h>

namespace vemo {

QString dataFile(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace vemo

namespace vemo::files {

FaultHook faultHook = nullptr;
ReadFaultHook readFaultHook = nullptr;
WriteFaultHook writeFaultHook = nullptr;
FolderIdentityHook folderIdentityHook = nullptr;

namespace {
OwedChangeGuard& owedGuard()
{
    static OwedChangeGuard guard;
    return guard;
}
// Reads within an OwedChangesAside (what makes the owed changes) are not asked about.
thread_local int owedAside = 0;
} // namespace

OwedChangeGuard setOwedChangeGuard(OwedChangeGuard guard) { return std::exchange(owedGuard(), std::move(guard)); }

FileError owedChangeCheck(const QString& path, OwedAsk ask)
{
    const OwedChangeGuard& guard = owedGuard();
    if (!guard || owedAside > 0 || path.isEmpty())
        return {};
    return guard(path, ask);
}

namespace {
thread_local int owedCarried = 0;
} // namespace

FileError owedMakeCheck(const QString& path)
{
    if (owedCarried > 0)
        return {};
    return owedChangeCheck(path, OwedAsk::Make);
}

namespace {
OwedFilesLook& owedFilesLook()
{
    static OwedFilesLook look;
    return look;
}
} // namespace

OwedFilesLook setOwedFilesLook(OwedFilesLook look) { return std::exchange(owedFilesLook(), std::move(look)); }

OwedChangesAside::OwedChangesAside() { ++owedAside; }
OwedChangesAside::~OwedChangesAside() { --owedAside; }
OwedChangesCarried::OwedChangesCarried() { ++owedCarried; }
OwedChangesCarried::~OwedChangesCarried() { --owedCarried; }

QString resolve(const QString& path)
{
    if (path.isEmpty() || detail::standing(path))
        return path;
    const QString clean = QDir::cleanPath(path);
    // A name in a folder that stands, or that a FolderIndex on this thread holds: found in that
    // folder's one reading, without a look at each part of the path before it.
    if (const qsizetype slash = clean.lastIndexOf(QLatin1Char('/')); slash > 0) {
        const QString folder = clean.left(slash);
        const QString name = clean.mid(slash + 1);
        if (name != QLatin1String(".") && name != QLatin1String("..")) {
            if (const FolderNames* names = detail::indexedNames(folder)) {
                const QString found = names->name(name);
                return dataFile(QDir::cleanPath(names->folder()), found.isEmpty() ? name : found);
            }
            if (detail::standing(folder)) {
                const QString found = detail::entryNamed(folder, name);
                return dataFile(folder, found.isEmpty() ? name : found);
            }
        }
    }
    const bool absolute = clean.startsWith(QLatin1Char('/'));
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString cur = absolute ? QStringLiteral("/") : QString();
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const QString base = cur.isEmpty() ? QStringLiteral(".") : cur;
        QString next = dataFile(cur, part);
        if (!detail::standing(next) && part != QLatin1String(".") && part != QLatin1String("..")) {
            const QString found = detail::entryNamed(base, part);
            if (found.isEmpty()) {
                // Nothing matches from here on: keep the rest as given.
                return dataFile(cur, parts.mid(i).join(QLatin1Char('/')));
            }
            next = dataFile(cur, found);
        }
        cur = next;
    }
    return cur;
}

bool exists(const QString& path)
{
    const QString p = resolve(path);
    QFileInfo fi(p);
    if (!fi.exists())
        AwayReads::noteMissing(p);
    return fi.exists() && fi.isFile() && !detail::owedUntaken(p, nullptr, fi.size());
}

qint64 size(const QString& path)
{
    const QString p = resolve(path);
    QFileInfo fi(p);
    if (!fi.exists())
        AwayReads::noteMissing(p);
    return fi.exists() && fi.isFile() && !detail::owedUntaken(p, nullptr, fi.size()) ? fi.size() : -1;
}

namespace {
using detail::folderOf;
using detail::native;

// An error number with its description naming the file.
FileError fileError(int number, const QString& path, const QString& what)
{
    const QString name = QDir::toNativeSeparators(path);
    QString text;
    switch (number) {
    case FileErr::None: return {};
    case FileErr::DiskFull: text = QStringLiteral("Disk full: %1").arg(name); break;
    case FileErr::PermissionDenied: text = QStringLiteral("Permission denied: %1").arg(name); break;
    case FileErr::PathNotFound: text = QStringLiteral("Path not found: %1").arg(name); break;
    case FileErr::FileNotFound: text = QStringLiteral("File not found: %1").arg(name); break;
    case FileErr::TooManyFiles: text = QStringLiteral("Too many files: %1").arg(name); break;
    case FileErr::BadFileName: text = QStringLiteral("Bad file name: %1").arg(name); break;
    case FileErr::PathFileAccess: text = QStringLiteral("Path/File access error (%1): %2").arg(what, name); break;
    default: text = QStringLiteral("Device I/O error (%1): %2").arg(what, name); break;
    }
    return FileError{number, text, path};
}

// A file that cannot be opened: its folder or itself is missing, or it may not be opened.
int openErrorNumber(const QString& path, bool missing)
{
    if (!QFileInfo(folderOf(path)).isDir())
        return FileErr::PathNotFound;
    return missing ? FileErr::FileNotFound : FileErr::PermissionDenied;
}

} // namespace

FileError errorFor(int qtFileError, const QString& path, const QString& what)
{
    switch (qtFileError) {
    case QFileDevice::NoError: return {};
    case QFileDevice::OpenError: return fileError(openErrorNumber(path, !QFileInfo::exists(path)), path, what);
    case QFileDevice::PermissionsError: return fileError(FileErr::PermissionDenied, path, what);
    case QFileDevice::ResourceError: return fileError(FileErr::DiskFull, path, what);
    case QFileDevice::RenameError:
    case QFileDevice::CopyError:
    case QFileDevice::RemoveError: return fileError(FileErr::PathFileAccess, path, what);
    default: return fileError(FileErr::DeviceIO, path, what);
    }
}

namespace {
FileError errnoError(int err, const QString& path, const QString& what);
}

FileError errorForErrno(int err, const QString& path, const QString& what)
{
    FileError e = errnoError(err, path, what);
    if (err != 0)
        e.reason = QString::fromLocal8Bit(std::strerror(err));
    return e;
}

namespace {
FileError errnoError(int err, const QString& path, const QString& what)
{
    switch (err) {
    case 0: return {};
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return fileError(FileErr::DiskFull, path, what);
    case EACCES:
    case EPERM:
    case EROFS: return fileError(FileErr::PermissionDenied, path, what);
    case ENOENT:
    case ENOTDIR: return fileError(openErrorNumber(path, true), path, what);
    case EMFILE:
    case ENFILE: return fileError(FileErr::TooManyFiles, path, what);
    case ENAMETOOLONG: return fileError(FileErr::BadFileName, path, what);
    case EXDEV:
    case EISDIR:
    case ENOTEMPTY:
    case EBUSY:
    case ETXTBSY:
    case EEXIST: return fileError(FileErr::PathFileAccess, path, what);
    default: {
        FileError e = fileError(FileErr::DeviceIO, path, what);
        e.description += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
        return e;
    }
    }
}
} // namespace

FileError shortWrite(const QString& path) { return errorForErrno(ENOSPC, path, QStringLiteral("write")); }

namespace {
// An ordinary file (or a link to one) opened for reading without waiting, and checked again on
// the open file in case something else took its place: its descriptor, or -1 with `notAFile`
// or `failure` (an errno) set; `st` gets its state at the open.
int openRegularFd(const QString& path, struct stat& st, bool& notAFile, int& failure, bool lookFirst = true,
                  bool follow = true)
{
    notAFile = false;
    failure = 0;
    const QByteArray native = QFile::encodeName(path);
    if (!lookFirst) {
        // Already looked at by the caller: checked on the open file alone.
    } else if (::stat(native.constData(), &st) != 0) {
        failure = errno;
        if (failure == ENOENT)
            AwayReads::noteMissing(path);
        return -1;
    } else if (!S_ISREG(st.st_mode)) {
        notAFile = true;
        return -1;
    }
    if (const int e = readFaultHook ? readFaultHook(path) : 0) {
        failure = e;
        return -1;
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        failure = errno;
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = errno;
        notAFile = S_ISREG(st.st_mode) ? false : true;
        ::close(fd);
        if (!notAFile)
            failure = err;
        return -1;
    }
    return fd;
}

// The error of an open that failed, as openForReading gives it.
FileError openFailure(const QString& path, OpenedAs how, int err, const QString& why)
{
    if (how == OpenedAs::NotAFile)
        return FileError{FileErr::NotAFile, QStringLiteral("Not a file: %1").arg(QDir::toNativeSeparators(path)), path};
    // Told by the system's own reason: a failing disk is no lack of permission.
    if (err != 0)
        return errorForErrno(err, path, QStringLiteral("open"));
    FileError e{FileErr::DeviceIO,
                QStringLiteral("Device I/O error (open): %1: %2").arg(QDir::toNativeSeparators(path), why), path};
    e.reason = why;
    return e;
}
} // namespace

namespace {
// The guard's answer before an open: a file it leaves out is named by the reader that gets the
// refusal, not noted for the command too.
FileError askedBeforeOpen(const QString& path)
{
    const bool noted = AwayReads::isNoted(path);  // by a look of the command: kept for it
    FileError e = owedChangeCheck(path);
    if (e.number == FileErr::LeftOut && !noted)
        AwayReads::forget(path);
    return e;
}

// A refusal of the guard as the open's failure: its words, and no errno of the system's.
OpenedAs refusedOpen(const FileError& refusal, QString& why, int* errnum)
{
    why = refusal.description;
    if (errnum)
        *errnum = 0;
    return OpenedAs::Failed;
}

OpenedAs openRegularAsked(const QString& path, QFile& f, QString& why, int* errnum, bool unbuffered)
{
    int ignored = 0;
    int& failure = errnum ? *errnum : ignored;
    struct stat st;
    bool notAFile = false;
    const int fd = openRegularFd(path, st, notAFile, failure);
    if (notAFile)
        return OpenedAs::NotAFile;
    if (fd < 0) {
        why = QString::fromLocal8Bit(std::strerror(failure));
        return OpenedAs::Failed;
    }
    f.setFileName(path);
    const QIODevice::OpenMode mode = unbuffered ? QIODevice::ReadOnly | QIODevice::Unbuffered : QIODevice::ReadOnly;
    if (!f.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        why = f.errorString();
        ::close(fd);
        return OpenedAs::Failed;
    }
    return OpenedAs::File;
}
} // namespace

OpenedAs openRegular(const QString& path, QFile& f, QString& why, int* errnum, bool unbuffered)
{
    if (const FileError refused = askedBeforeOpen(path))
        return refusedOpen(refused, why, errnum);
    return openRegularAsked(path, f, why, errnum, unbuffered);
}

FileError openForReading(const QString& path, QFile& f, bool unbuffered)
{
    if (FileError refused = askedBeforeOpen(path))
        return refused;
    QString why;
    int err = 0;
    const OpenedAs how = openRegularAsked(path, f, why, &err, unbuffered);
    return how == OpenedAs::File ? FileError{} : openFailure(path, how, err, why);
}

QByteArray readAll(const QString& path, FileError* err)
{
    ReadFile f;
    QByteArray data;
    FileError e = f.open(resolve(path));
    if (!e)
        e = f.readRest(data);
    if (err)
        *err = e;
    return e ? QByteArray() : data;
}

bool fileToRead(const QString& path, FileError* err, qint64* size, AwayLink away)
{
    *err = {};
    const QString p = resolve(path);
    struct stat st;
    if (::stat(QFile::encodeName(p).constData(), &st) != 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR) {
            if (away == AwayLink::Unread)
                *err = unreadBehindLink(p);
            else
                AwayReads::noteMissing(p);
            return false;
        }
        *err = errorForErrno(e, p, QStringLiteral("open"));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        *err = openFailure(p, OpenedAs::NotAFile, 0, {});
        return false;
    }
    // Still owed a code change it cannot take now: left out as a file away is. An empty one is
    // never opened by a reader, so where no command gathers, its refusal is the reader's error.
    const bool refusedHere = away == AwayLink::Unread || (st.st_size == 0 && !AwayReads::gathering());
    if (detail::owedUntaken(p, refusedHere ? err : nullptr, qint64(st.st_size)))
        return false;
    if (size)
        *size = qint64(st.st_size);
    return true;
}

std::optional<QByteArray> readAllIfThere(const QString& path, FileError* err)
{
    ReadFile f;
    QByteArray data;
    *err = f.open(path);
    if (err->number == FileErr::FileNotFound || err->number == FileErr::PathNotFound) {
        *err = unreadBehindLink(path);
        return std::nullopt;
    }
    if (!*err)
        *err = f.readRest(data);
    if (*err)
        return std::nullopt;
    return data;
}

// ---- the checked read

OpenedAs ReadFile::open(const QString& path, QString& why, int* errnum)
{
    if (const FileError refused = askedBeforeOpen(path)) {
        close();
        path_ = path;
        return refusedOpen(refused, why, errnum);
    }
    return openAs(path, why, errnum, true, true);
}

FileError ReadFile::openLooked(const QString& path, bool followLink)
{
    if (FileError refused = askedBeforeOpen(path)) {
        close();
        path_ = path;
        return refused;
    }
    QString why;
    int err = 0;
    const OpenedAs how = openAs(path, why, &err, false, followLink);
    return how == OpenedAs::File ? FileError{} : openFailure(path, how, err, why);
}

OpenedAs ReadFile::openAs(const QString& path, QString& why, int* errnum, bool lookFirst, bool follow)
{
    close();
    path_ = path;
    int ignored = 0;
    int& failure = errnum ? *errnum : ignored;
    struct stat st;
    bool notAFile = false;
    fd_ = openRegularFd(path, st, notAFile, failure, lookFirst, follow);
    if (notAFile)
        return OpenedAs::NotAFile;
    if (fd_ < 0) {
        why = QString::fromLocal8Bit(std::strerror(failure));
        return OpenedAs::Failed;
    }
    size_ = qint64(st.st_size);
    return OpenedAs::File;
}

FileError ReadFile::open(const QString& path)
{
    if (FileError refused = askedBeforeOpen(path)) {
        close();
        path_ = path;
        return refused;
    }
    QString why;
    int err = 0;
    const OpenedAs how = openAs(path, why, &err, true, true);
    return how == OpenedAs::File ? FileError{} : openFailure(path, how, err, why);
}

void ReadFile::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    size_ = pos_ = 0;
}

FileError ReadFile::failed(int err)
{
    FileError e = errorForErrno(err, path_, QStringLiteral("read"));
    if (e.number != FileErr::DeviceIO)  // the reason is in the description of every other kind
        e.description += QStringLiteral(": ") + e.reason;
    return e;
}

FileError ReadFile::shorter()
{
    FileError e{FileErr::DeviceIO,
                QStringLiteral("Device I/O error (read): %1: %2").arg(QDir::toNativeSeparators(path_), ShorterAsRead), path_};
    e.reason = ShorterAsRead;
    return e;
}

FileError ReadFile::fill(char* data, qint64 n, qint64 at)
{
    for (qint64 got = 0; got < n;) {
        const ssize_t r = at < 0 ? ::read(fd_, data + got, size_t(n - got))
                                 : ::pread(fd_, data + got, size_t(n - got), off_t(at + got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return failed(errno);
        if (r == 0)
            return shorter();
        got += r;
        if (at < 0)
            pos_ += r;
    }
    return {};
}

FileError ReadFile::read(char* data, qint64 n, qint64* got)
{
    *got = 0;
    if (fd_ < 0)
        return failed(EBADF);
    const qint64 want = std::clamp<qint64>(size_ - pos_, 0, std::max<qint64>(n, 0));
    if (FileError e = fill(data, want, -1))
        return e;
    *got = want;
    return {};
}

FileError ReadFile::readAt(qint64 at, char* data, qint64 n)
{
    if (fd_ < 0)
        return failed(EBADF);
    if (at < 0 || n < 0 || at > size_ || n > size_ - at)
        return {FileErr::InputPastEnd,
                QStringLiteral("Input past end of file: %1").arg(QDir::toNativeSeparators(path_)), path_};
    return fill(data, n, at);
}

FileError ReadFile::readAt(qint64 at, qint64 n, QByteArray& out)
{
    out.clear();
    if (n < 0 || n > size_)
        return readAt(at, nullptr, n);
    QByteArray bytes(n, Qt::Uninitialized);
    if (FileError e = readAt(at, bytes.data(), n))
        return e;
    out = std::move(bytes);
    return {};
}

FileError ReadFile::readRest(QByteArray& out)
{
    out.clear();
    QByteArray bytes(std::max<qint64>(size_ - pos_, 0), Qt::Uninitialized);
    qint64 got = 0;
    if (FileError e = read(bytes.data(), bytes.size(), &got))
        return e;
    out = std::move(bytes);
    return {};
}

FileError ReadFile::forEachLine(qint64 longest, const std::function<bool(QByteArrayView line)>& each)
{
    // A block at a time; a line that runs on past the block is carried into the next.
    QByteArray buf(std::max<qint64>(longest + 1, 64 * 1024), Qt::Uninitialized);
    qsizetype held = 0;
    bool passing = false;  // within a line too long to be taken: up to its end is passed over
    for (;;) {
        qint64 got = 0;
        if (FileError e = read(buf.data() + held, buf.size() - held, &got))
            return e;
        const bool end = got == 0;
        held += qsizetype(got);
        qsizetype from = 0;
        for (;;) {
            const qsizetype nl = buf.indexOf('\n', from);
            if (nl < 0 || nl >= held)
                break;
            if (!passing) {
                QByteArrayView line(buf.constData() + from, nl - from);
                if (line.endsWith('\r'))
                    line.chop(1);
                if (line.size() <= longest && !each(line))
                    return {};
            }
            passing = false;
            from = nl + 1;
        }
        // What is left is a line not yet ended: kept for the next block, or passed over when it
        // is already longer than any line taken.
        const qsizetype rest = held - from;
        if (end) {
            QByteArrayView last(buf.constData() + from, rest);
            if (last.endsWith('\r'))
                last.chop(1);
            if (!last.isEmpty() && !passing && last.size() <= longest)
                each(last);
            return {};
        }
        if (passing || rest > longest) {
            passing = true;
            held = 0;
        } else {
            std::memmove(buf.data(), buf.constData() + from, size_t(rest));
            held = rest;
        }
    }
}

namespace detail {

int injected(const char* step)
{
    return faultHook ? faultHook(step) : 0;
}

QByteArray native(const QString& path) { return QFile::encodeName(path); }

namespace {
// The links a chain may pass through, as the system's own limit: a longer one is taken for a
// circle.
constexpr int MaxLinkHops = 40;

FileError linkRefusal(int number, const QString& what, const QString& named, const QString& link)
{
    return FileError{number,
                     QStringLiteral("%1: %2 (named by the link %3)")
                         .arg(what, QDir::toNativeSeparators(named), QDir::toNativeSeparators(link)),
                     named};
}
} // namespace

QString linkedFile(const QString& path, FileError* err)
{
    if (err)
        *err = {};
    QString at = path;
    for (int hops = 0;; ++hops) {
        const std::optional<QByteArray> text = linkText(at);  // none for anything but a link
        if (!text)
            break;
        if (hops == MaxLinkHops || text->isEmpty()) {
            if (err)
                *err = FileError{FileErr::PathFileAccess,
                                 QStringLiteral("Path/File access error (links that lead round in a circle): %1")
                                     .arg(QDir::toNativeSeparators(path)),
                                 path};
            return {};
        }
        // Joined, not cleaned: the system takes ".." after a linked folder from where it leads.
        const QString named = QFile::decodeName(*text);
        at = QDir::isAbsolutePath(named) ? named : dataFile(QFileInfo(at).path(), named);
    }
    if (at == path)
        return path;
    struct stat st {};
    const bool there = ::lstat(native(at).constData(), &st) == 0;
    if (there && !S_ISREG(st.st_mode)) {
        if (err)
            *err = linkRefusal(FileErr::NotAFile, QStringLiteral("Not a file"), at, path);
        return {};
    }
    const QFileInfo end(at);
    const QString folder = QFileInfo(end.path()).canonicalFilePath();
    const QString name = end.fileName();
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || name.isEmpty() || name == QLatin1String(".")
        || name == QLatin1String("..")) {
        if (err)
            *err = linkRefusal(FileErr::PathNotFound, QStringLiteral("Path not found"), at, path);
        return {};
    }
    // Not there, in a folder that holds nothing at all: a mount point with nothing mounted, taken
    // for a folder away (holdsNothing), never a place for the user's file, which the disk, once
    // mounted over it, would hide.
    if (!there && holdsNothing(folder)) {
        if (err)
            *err = FileError{FileErr::PathNotFound,
                             QStringLiteral("Path not found: %1 (named by the link %2): the folder %3 holds nothing (a "
                                            "disk or share not mounted), so nothing is written there; if it is a new "
                                            "folder, put any file in it first")
                                 .arg(QDir::toNativeSeparators(at), QDir::toNativeSeparators(path),
                                      QDir::toNativeSeparators(folder)),
                             at};
        return {};
    }
    return dataFile(folder, name);
}

namespace {
// The program's folders (data, backups, prices, charts), as the settings name them.
QStringList& heldFolders()
{
    static QStringList folders;
    return folders;
}
QStringList& linksReplaced()
{
    static QStringList links;
    return links;
}
} // namespace

// A name the program gives a file of one portfolio, one bank account or one day (DORI6.EQY,
// Bank6.b2, HIN6.dat, 14Dec26.mv), in any letter case: one a save may make later for another
// portfolio or day, which a file of that name, made now through a link, would be taken for.
bool programFileName(const QString& name)
{
    static const QRegularExpression form(
        QStringLiteral("^(DORI\\d+\\.[A-Z0-9]{1,3}|BANK\\d+\\.(B\\d+|DAT)|HIN\\d+\\.DAT|\\d{1,2}[A-Z]{3}\\d{2}\\.MV)$"),
        QRegularExpression::CaseInsensitiveOption);
    return form.match(name).hasMatch();
}

// True when `named`, the file a link at `path` names, is one the program holds under another
// name, whether it stands or not: in the link's own folder (another portfolio's file, another
// slot's) or in one of the program's folders (a backup's copy), each folder found in any letter
// case, a file that stands there in any letter case, or one of a name the program gives its
// files (a link DORI5.EQY naming DORI6.EQY, not made yet, would make portfolio 6's). Never one
// in a folder below them, which the program does not read, nor the link's own name in another
// case beside it, which the program reads through the link.
bool heldUnderAnotherName(const QString& path, const QString& named)
{
    const QString folder = folderOf(named);  // its real path, as linkedFile names it
    const QString name = QFileInfo(named).fileName();
    bool held = false;
    if (folder == QFileInfo(folderOf(path)).canonicalFilePath()) {
        if (name.compare(QFileInfo(path).fileName(), Qt::CaseInsensitive) == 0)
            return false;
        held = true;
    }
    for (const QString& program : std::as_const(heldFolders()))
        if (!held)
            if (const QString real = QFileInfo(resolve(program)).canonicalFilePath(); !real.isEmpty() && folder == real)
                held = true;
    return held && (programFileName(name) || standing(resolve(named)));
}

namespace {
// The refusal of a write through the user's link at `path` to `named`, which is not there in a
// folder that is.
FileError notThereRefusal(const QString& path, const QString& named)
{
    LinkAway l{path, named, folderOf(named), false, true};
    return NotWrittenThroughLink(l);
}

// The file a save that keeps the user's link at `path` writes: `named`, where the link leads;
// refused where it is not there (in a folder that is: linkedFile refused the rest), unless the
// program holds it under another name, whose place the link is no way to.
bool notThereBehindLink(const QString& path, const QString& named, FileError* err)
{
    if (named.isEmpty() || named == path || standing(named) || heldUnderAnotherName(path, named))
        return false;
    *err = notThereRefusal(path, named);
    return true;
}
} // namespace

void noteLinkReplaced(const QString& told)
{
    if (!told.isEmpty() && !linksReplaced().contains(told))
        linksReplaced() << told;
}

QString savePlace(const QString& path, AtLink atLink, FileError* err, QString* told)
{
    if (told)
        told->clear();
    *err = notAFileRefusal(path);
    // A place the program fills from another file (Replace) is never the user's save into a file
    // still owed a change: only a save of the user's own file may make one in its place.
    if (!*err && atLink == AtLink::Keep)
        *err = owedMakeCheck(path);
    if (*err)
        return {};
    if (atLink == AtLink::Replace)
        return path;
    const QString named = linkedFile(path, err);
    if (*err || named == path)
        return named;
    if (!heldUnderAnotherName(path, named)) {
        // The user's link leads to a file still to come (a sync not finished, a file kept on
        // another computer): what is written now would be lost when it arrives over it.
        if (!standing(named)) {
            *err = notThereRefusal(path, named);
            return {};
        }
        return named;
    }
    // Written through, the link would change or make that file: it is replaced by name, and
    // told once the save stands (at once where the caller keeps no note of its own).
    const QString note = QStringLiteral("%1 (a link to %2)")
                             .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(named));
    if (told)
        *told = note;
    else
        noteLinkReplaced(note);
    return path;
}

FileError notAFileRefusal(const QString& path)
{
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0 || S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))
        return {};
    return FileError{FileErr::NotAFile, QStringLiteral("Not a file: %1").arg(QDir::toNativeSeparators(path)), path};
}

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

QString cleanFolder(const QString& folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

namespace {
QByteArray crcHex(uLong crc) { return QByteArray::number(quint32(crc), 16).rightJustified(8, '0'); }
} // namespace

QByteArray crcText(QByteArrayView data)
{
    return crcHex(crc32_z(crc32_z(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data()), size_t(data.size())));
}

QByteArray contentCrc(const QString& path, qint64* size)
{
    *size = -1;
    const int fd = isPlainFile(path) ? ::open(native(path).constData(), O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0)
        return {};
    // A part at a time: a file of any length is checked in a fixed amount of memory, a small
    // one in no more than it needs.
    struct stat st {};
    const qint64 part = ::fstat(fd, &st) == 0 ? std::clamp<qint64>(qint64(st.st_size) + 1, 4096, 1 << 20) : 1 << 20;
    QByteArray buffer(part, Qt::Uninitialized);
    uLong crc = crc32_z(0L, Z_NULL, 0);
    qint64 total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return {};
        }
        if (n == 0)
            break;
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(buffer.constData()), size_t(n));
        total += n;
    }
    ::close(fd);
    *size = total;
    return crcHex(crc);
}

bool holdsExactly(const QString& path, QByteArrayView data)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && qint64(st.st_size) == data.size();
    QByteArray buffer(std::clamp<qint64>(data.size() + 1, 4096, 1 << 20), Qt::Uninitialized);
    for (qsizetype at = 0; same;) {
        const ssize_t n = ::read(fd, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            same = n == 0 && at == data.size();
            break;
        }
        same = at + n <= data.size() && std::memcmp(buffer.constData(), data.data() + at, size_t(n)) == 0;
        at += n;
    }
    ::close(fd);
    return same;
}

std::optional<QByteArray> linkText(const QString& path, int* err)
{
    QByteArray text(4096, Qt::Uninitialized);
    const ssize_t n = ::readlink(native(path).constData(), text.data(), size_t(text.size()));
    if (n < 0 || n >= text.size()) {
        if (err)
            *err = n < 0 ? errno : ENAMETOOLONG;
        return std::nullopt;
    }
    text.truncate(n);
    return text;
}

QByteArray linkCrc(const QString& path, qint64* size)
{
    *size = -1;
    const std::optional<QByteArray> text = linkText(path);
    if (!text)
        return {};
    *size = text->size();
    return crcText(*text);
}

namespace {
// The identity of the folder a mark is made for: one copied or made again is another. Its file
// system's identity is part of it: every root of one kind of file system has the same inode
// number, so a copy of a folder at the root of a stick onto another's would otherwise be the
// same. Empty, with the errno in `err`, when the folder cannot be reached.
QByteArray folderIdentity(const QString& folder, int* err = nullptr)
{
    quint64 inode = 0, system = 0;
    if (!folderIdentityHook || !folderIdentityHook(folder, &inode, &system)) {
        struct stat st {};
        struct statvfs fs {};
        if (::stat(native(folder).constData(), &st) != 0 || ::statvfs(native(folder).constData(), &fs) != 0) {
            if (err)
                *err = errno;
            return {};
        }
        inode = quint64(st.st_ino);
        // The file system's own id where it has one (kept across mounts on most), else its device.
        system = fs.f_fsid ? quint64(fs.f_fsid) : quint64(st.st_dev);
    }
    return QByteArray::number(inode) + '@' + QByteArray::number(system, 16);
}

bool hexDigitsOnly(QStringView s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
    });
}
} // namespace

QString folderMark(const QString& home)
{
    const QString path = dataFile(home, FolderMarkName);
    if (!isPlainFile(path) || QFileInfo(path).size() > 64)
        return {};
    FileError err;
    const QByteArray text = readAll(path, &err);
    const QList<QByteArray> parts = text.trimmed().split(' ');
    const QString mark = QString::fromLatin1(parts.value(0));
    if (err || !text.endsWith('\n') || parts.size() != 2 || mark.size() != TagDigits || !hexDigitsOnly(mark))
        return {};
    const QByteArray identity = folderIdentity(home);
    return !identity.isEmpty() && parts[1] == identity ? mark : QString();
}

int keepFolderMark(const QString& home, const QString& mark)
{
    int err = 0;
    const QByteArray identity = folderIdentity(home, &err);
    if (identity.isEmpty())
        return err;
    if (const int e = writeFlushed(dataFile(home, FolderMarkName), mark.toLatin1() + ' ' + identity + '\n'))
        return e;
    return flushFolder(home);
}

QString freshFolderMark(const QString& old)
{
    // From the system's source each time: a generator of the process's own would give a forked
    // child the digits its parent or a sibling draws.
    for (;;)
        if (const QString mark = QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), int(TagDigits), 16, QLatin1Char('0'));
            mark != old)
            return mark;
}

bool standing(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && ::lstat(native(path).constData(), &st) == 0;
}

bool isPlainFile(const QString& path)
{
    const QFileInfo fi(path);
    return !fi.isSymLink() && fi.isFile();
}

bool writeRefused(int err) { return err == EROFS || err == EACCES || err == EPERM; }

QString workFileName(const QString& target, QLatin1StringView ext, const QString& digits)
{
    const QFileInfo fi(target);
    QString random = QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), WorkDigits, 16, QLatin1Char('0'));
    random.replace(0, std::min(digits.size(), WorkDigits), digits.left(WorkDigits));
    return dataFile(fi.absolutePath(), QLatin1Char('.') + fi.fileName() + WorkMark + random + ext);
}

} // namespace detail

FileError mayWriteBeside(const QString& target)
{
    if (const int e = writeFaultHook ? writeFaultHook(target) : 0)
        return errorForErrno(e, target, QStringLiteral("create"));
    if (::access(native(QFileInfo(target).absolutePath()).constData(), W_OK) != 0)
        return errorForErrno(errno, target, QStringLiteral("create"));
    return {};
}

namespace detail {

int openTemp(const QString& target, QString* name, FileError* err, const QString& digits)
{
    if (const int e = writeFaultHook ? writeFaultHook(target) : 0) {
        *err = errorForErrno(e, target, QStringLiteral("create"));
        return -1;
    }
    if (const int e = injected("open")) {
        *err = errorForErrno(e, target, QStringLiteral("create"));
        return -1;
    }
    const int tries = digits.size() >= WorkDigits ? 1 : 100;
    for (int n = 0; n < tries; ++n) {
        *name = workFileName(target, QLatin1StringView(".tmp"), digits);
        const int fd = ::open(native(*name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            break;
    }
    *err = errorForErrno(errno, target, QStringLiteral("create"));
    return -1;
}

void keepMode(int fd, const QString& target)
{
    // Only a file's: a link in the file's place that names a folder (or nothing) gives the new
    // file no mode of a folder's.
    struct stat st {};
    if (::stat(native(target).constData(), &st) == 0 && S_ISREG(st.st_mode))
        (void)::fchmod(fd, st.st_mode & 07777);
}

namespace {
// Writes `size` bytes at `data` to `fd`; an errno or 0 (ENOSPC for a write that stores nothing).
int writeWhole(int fd, const char* data, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += n;
    }
    return 0;
}
} // namespace

FileError writeAll(int fd, QByteArrayView data, const QString& target)
{
    if (data.isEmpty())
        return {};
    int e = injected("write");
    if (!e)
        e = writeWhole(fd, data.constData(), data.size());
    return e ? errorForErrno(e, target, QStringLiteral("write")) : FileError{};
}

namespace {
int syncData(int fd)
{
#if defined(Q_OS_DARWIN)
    return ::fsync(fd);
#else
    return ::fdatasync(fd);
#endif
}
} // namespace

void startWriting(int fd)
{
#if defined(Q_OS_LINUX)
    (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);  // advisory: the flush tells any failure
#else
    (void)fd;
#endif
}

FileError syncAndClose(int fd, const QString& target)
{
    int syncErr = injected("sync");
    if (!syncErr && syncData(fd) != 0)
        syncErr = errno;
    int closeErr = injected("close");
    if (::close(fd) != 0 && !closeErr)
        closeErr = errno;
    if (syncErr)
        return errorForErrno(syncErr, target, QStringLiteral("flush"));
    if (closeErr)
        return errorForErrno(closeErr, target, QStringLiteral("close"));
    return {};
}

int flushFolder(const QString& folder)
{
    const int dfd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return errno == EACCES ? 0 : errno;  // a folder we may write but not read cannot be flushed by us
    int e = 0;
    // Some file systems cannot flush a folder and say so.
    if (::fsync(dfd) != 0 && errno != EINVAL && errno != ENOTSUP)
        e = errno;
    ::close(dfd);
    return e;
}

FileError syncFolder(const QString& folder, const QString& target)
{
    int e = injected("sync folder");
    if (!e)
        e = flushFolder(folder);
    return e ? errorForErrno(e, target, QStringLiteral("flush folder")) : FileError{};
}

int writeFlushed(const QString& path, const QByteArray& data, const QString& digits)
{
    const QString tmp = workFileName(path, QLatin1StringView(".tmp"), digits);
    const int fd = ::open(native(tmp).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    int e = writeWhole(fd, data.constData(), data.size());
    if (!e && ::fsync(fd) != 0)
        e = errno;
    if (::close(fd) != 0 && !e)
        e = errno;
    if (!e && ::rename(native(tmp).constData(), native(path).constData()) != 0)
        e = errno;
    if (e) {
        ::unlink(native(tmp).constData());
        return e;
    }
    return 0;
}

int copyFlushed(const QString& from, const QString& to, QByteArray* crc, qint64* size)
{
    const int in = ::open(native(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = errno ? errno : EINVAL;
        ::close(in);
        return e;
    }
    const int out = ::open(native(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        return e;
    }
    (void)::fchmod(out, st.st_mode & 07777);
    QByteArray buffer(std::clamp<qint64>(qint64(st.st_size) + 1, 4096, 1 << 20), Qt::Uninitialized);
    uLong sum = crc32_z(0L, Z_NULL, 0);
    qint64 total = 0;
    int e = 0;
    while (!e) {
        const ssize_t n = ::read(in, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            e = n < 0 ? errno : 0;
            break;
        }
        sum = crc32_z(sum, reinterpret_cast<const Bytef*>(buffer.constData()), size_t(n));
        total += n;
        e = writeWhole(out, buffer.constData(), n);
    }
    ::close(in);
    if (!e && syncData(out) != 0)
        e = errno;
    if (::close(out) != 0 && !e)
        e = errno;
    if (e) {
        ::unlink(native(to).constData());
        return e;
    }
    *crc = crcHex(sum);
    *size = total;
    return 0;
}

bool plainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}


bool workFileOf(const QString& name, const QString& target, bool oldToo)
{
    const QString head = QLatin1Char('.') + target + WorkMark;
    if (name.size() != head.size() + WorkDigits + 4 || !name.startsWith(head))
        return false;
    const QStringView ext = QStringView(name).right(4);
    if (ext != QLatin1String(".tmp") && !(oldToo && ext == QLatin1String(".old")))
        return false;
    return hexDigitsOnly(QStringView(name).mid(head.size(), WorkDigits));
}

QString workFileTarget(const QString& name)
{
    if (name.size() <= WorkTail + 1 || !name.startsWith(QLatin1Char('.')))
        return {};
    const QString target = name.mid(1, name.size() - 1 - WorkTail);
    return plainFileName(target) && workFileOf(name, target, true) ? target : QString();
}

QStringView workDigits(const QString& name)
{
    return QStringView(name).mid(name.size() - WorkTail + 6, WorkDigits);
}

namespace {
const QString ChangeMarkTail = QStringLiteral(".change");
}

QString changeMarkName(QStringView digits)
{
    return WorkMark + digits.toString() + ChangeMarkTail;
}

QString changeMarkDigits(const QString& name)
{
    if (name.size() != WorkMark.size() + WorkDigits + ChangeMarkTail.size() || !name.startsWith(WorkMark)
        || !name.endsWith(ChangeMarkTail))
        return {};
    const QStringView digits = QStringView(name).mid(WorkMark.size(), WorkDigits);
    return hexDigitsOnly(digits) ? digits.toString() : QString();
}

} // namespace detail

using namespace detail;

namespace {

// Renames the flushed `tmp` (of `size` bytes) over `target` and flushes the folder; `tmp` is
// removed when the rename fails. The record of files the program left empty of the folder of
// `via`, the name the save was given (the user's link, where `target` is the file it leads to),
// follows: a loss the write finds is kept before the rename, and one that cannot be kept refuses it.
FileError replace(const QString& tmp, const QString& target, qint64 size, const QString& via, WrittenAs as = WrittenAs::Own)
{
    const LeftBy how = writeOf(via, size == 0, target, as);
    if (FileError lost = noteFilling(via, how)) {
        ::unlink(native(tmp).constData());
        return lost;
    }
    LetGoWatch letGo(via, target, copied(as));
    int e = injected("rename");
    if (!e && ::rename(native(tmp).constData(), native(target).constData()) != 0)
        e = errno;
    if (e) {
        ::unlink(native(tmp).constData());
        return errorForErrno(e, target, QStringLiteral("replace"));
    }
    noteNamed(target);
    letGo.done();
    if (size != 0)
        noteWrittenLost(via, target, how);
    else
        noteLeftEmpty(via, how);
    return syncFolder(folderOf(target), target);
}

// The length of the file open at `fd`; -1 where it cannot be told (taken for one holding data).
qint64 openSize(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? qint64(st.st_size) : -1;
}

} // namespace

namespace {
// Where a save of `path` writes, with the refusals of every whole-file writer: a file of a change
// this process left unfinished (by the name given or by what a kept link names), and a place
// savePlace refuses. A kept link replaced by name instead gives its note to `told`.
QString placeToSave(const QString& path, AtLink atLink, FileError* err, QString* told)
{
    const QString given = resolve(path);
    if ((*err = pendingRefusal(given)))
        return {};
    const QString place = savePlace(given, atLink, err, told);
    if (!*err && place != given)
        *err = pendingRefusal(place);
    return *err ? QString() : place;
}
} // namespace

AtomicFile::AtomicFile(const QString& path, AtLink atLink, WrittenAs as) : target_(resolve(path)), atLink_(atLink), as_(as) {}

AtomicFile::~AtomicFile()
{
    // Without a commit the old file stays and the temporary file goes.
    if (fd_ >= 0)
        ::close(fd_);
    if (!tmp_.isEmpty())
        ::unlink(native(tmp_).constData());
}

FileError AtomicFile::open()
{
    const QString place = placeToSave(target_, atLink_, &error_, &told_);
    if (error_)
        return error_;
    via_ = target_;
    target_ = place;
    fd_ = openTemp(target_, &tmp_, &error_);
    if (fd_ < 0)
        tmp_.clear();
    else
        keepMode(fd_, target_);
    return error_;
}

bool AtomicFile::write(const char* data, qsizetype size)
{
    if (!error_ && fd_ < 0)
        error_ = errorForErrno(EBADF, target_, QStringLiteral("write"));
    if (!error_)
        error_ = writeAll(fd_, QByteArrayView(data, size), target_);
    return !error_;
}

FileError AtomicFile::commit()
{
    if (error_ || fd_ < 0)
        return error_ ? error_ : errorForErrno(EBADF, target_, QStringLiteral("write"));
    const qint64 size = openSize(fd_);
    error_ = syncAndClose(std::exchange(fd_, -1), target_);
    if (!error_)
        error_ = replace(std::exchange(tmp_, QString()), target_, size, via_, as_);  // removes tmp on failure
    if (!error_)
        noteLinkReplaced(told_);
    return error_;
}

FileError writeAtomic(const QString& path, const QByteArray& data, AtLink atLink, WrittenAs as)
{
    AtomicFile f(path, atLink, as);
    if (FileError e = f.open())
        return e;
    f.write(data.constData(), data.size());
    return f.commit();
}

QString makeTemp(const QString& path, FileError* err, AtLink atLink)
{
    QString tmp;
    FileError e;
    QString told;  // told by commitTemp, once the file stands
    const QString target = placeToSave(path, atLink, &e, &told);
    const int fd = e ? -1 : openTemp(target, &tmp, &e);
    if (err)
        *err = e;
    if (fd < 0)
        return {};
    ::close(fd);
    return tmp;
}

FileError commitTemp(const QString& tmp, const QString& path, AtLink atLink)
{
    FileError refused;
    QString told;
    const QString target = placeToSave(path, atLink, &refused, &told);
    if (refused) {
        ::unlink(native(tmp).constData());
        return refused;
    }
    int e = injected("open");
    const int fd = e ? -1 : ::open(native(tmp).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const FileError err = errorForErrno(e ? e : errno, target, QStringLiteral("open"));
        ::unlink(native(tmp).constData());
        return err;
    }
    keepMode(fd, target);
    const qint64 size = openSize(fd);
    if (const FileError err = syncAndClose(fd, target)) {
        ::unlink(native(tmp).constData());
        return err;
    }
    const FileError err = replace(tmp, target, size, resolve(path));
    if (!err)
        noteLinkReplaced(told);
    return err;
}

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
        if (const int e = writeFaultHook ? writeFaultHook(path_) : 0)
            return fail(e, "open");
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

namespace {
// A write in place at `path` (resolved) where a link stands that names a file the program holds
// under another name: written through, it would change or make that file, so the link is
// replaced by name with the file's content as the write leaves it, whole (`change` makes it
// from what the link names now, nothing where it names nothing), and told. False, with `err`
// untouched, where the write goes in place: no link there, or one kept; `*place` is then where.
bool linkReplacedInPlace(const QString& path, QString* place, FileError* err,
                         const std::function<FileError(QByteArray&)>& change, WrittenAs as = WrittenAs::Own)
{
    QString told;
    FileError refused;
    *place = placeToSave(path, AtLink::Keep, &refused, &told);
    if (refused) {
        *err = refused;
        return true;
    }
    if (told.isEmpty())
        return false;
    QByteArray content;
    if (standing(linkedFile(path))) {
        content = readAll(path, err);
        if (*err)
            return true;
    }
    if ((*err = change(content)))
        return true;
    if (!(*err = writeAtomic(path, content, AtLink::Replace, as)))
        noteLinkReplaced(told);
    return true;
}
} // namespace

FileError append(const QString& path, const QByteArray& data, WrittenAs as)
{
    const QString given = resolve(path);
    QString p;
    FileError replaced;
    if (linkReplacedInPlace(given, &p, &replaced, [&data](QByteArray& content) {
            content += data;
            return FileError{};
        }, as))
        return replaced;
    const bool existed = QFileInfo::exists(p);
    if (FileError refused = owedMakeCheck(p))
        return refused;
    const LeftBy made = writeOf(given, data.isEmpty(), p, as);
    // A file made empty (one of no entries yet) is noted as found: a held file found missing so is lost.
    if (!data.isEmpty() || !existed)
        if (FileError lost = noteFilling(given, made))
            return lost;
    RecordWrite w(p);
    if (!w.open(O_WRONLY | O_CREAT) || !w.write(w.oldSize(), data) || !w.sync() || !w.close()) {
        w.undo();
        if (!existed)
            ::unlink(QFile::encodeName(p).constData());
    } else {
        if (!existed)
            noteNamed(p);
        if (!data.isEmpty())
            noteWrittenLost(given, p, made);
    }
    return w.error();
}

namespace {
FileError badRecordNumber(const QString& p)
{
    return {FileErr::BadRecordNumber, QStringLiteral("Bad record number: %1").arg(QDir::toNativeSeparators(p)), p};
}
} // namespace

FileError writeAt(const QString& path, qint64 pos, const QByteArray& data)
{
    const QString given = resolve(path);
    if (!QFileInfo(given).isFile())
        return errorFor(QFileDevice::OpenError, given, QStringLiteral("open"));
    QString p;
    FileError replaced;
    if (linkReplacedInPlace(given, &p, &replaced, [&](QByteArray& content) {
            if (pos < 0 || pos > content.size())
                return badRecordNumber(given);
            content.replace(pos, std::min<qint64>(data.size(), content.size() - pos), data);
            return FileError{};
        }))
        return replaced;
    const LeftBy how = writeOf(given, false, p);
    if (!data.isEmpty())
        if (FileError lost = noteFilling(given, how))
            return lost;
    RecordWrite w(p);
    if (!w.open(O_RDWR))
        return w.error();
    if (pos < 0 || pos > w.oldSize())
        return badRecordNumber(p);
    if (!w.save(pos, data.size()))
        return w.error();
    LetGoWatch letGo(given, p);
    if (!w.write(pos, data) || !w.sync() || !w.close())
        w.undo();
    else if (!data.isEmpty()) {
        noteWrittenLost(given, p, how);
        letGo.done();
    }
    return w.error();
}

FileError copy(const QString& from, const QString& to, AtLink atLink, WrittenAs as)
{
    FileError err;
    const QByteArray data = readAll(from, &err);
    if (err)
        return err;
    return writeAtomic(to, data, atLink, as);
}

FileError copyBeforeRewrite(const QString& live, const QString& backup)
{
    if (FileError refused = pendingRefusal(live))
        return refused;
    // The copy is the program's, filled from the live file: a link in its place is no file of
    // the user's to write through. A live file that cannot be looked at is no file not made yet:
    // the rewrite after it must not go on.
    FileError err;
    if (!fileToRead(live, &err))
        return err;
    return copy(live, backup, AtLink::Replace);
}

FileError remove(const QString& path)
{
    const QString p = resolve(path);
    if (!QFileInfo::exists(p))
        return {};
    if (FileError refused = pendingRefusal(p))
        return refused;
    // Noted before it goes: a record that then misses the removal knows a file it need not. A
    // loss it ends ends once it is gone.
    (void)noteFilling(p, LeftBy::removed());
    LetGoWatch letGo(p);
    QFile f(p);
    if (!f.remove())
        return errorFor(QFileDevice::RemoveError, p, QStringLiteral("delete"));
    noteGone(p);
    letGo.done(true);
    noteLeftEmpty(p, LeftBy::removed());
    return {};
}

FileError rename(const QString& from, const QString& to, AtLink atLink)
{
    const QString src = resolve(from);
    const QString given = resolve(to);
    if (!QFileInfo::exists(src))
        return errorFor(QFileDevice::OpenError, src, QStringLiteral("rename"));
    if (FileError refused = pendingRefusal(src))
        return refused;
    FileError refused;
    QString told;
    const QString dst = placeToSave(given, atLink, &refused, &told);
    if (refused)
        return refused;
    if (dst != given) {
        // Through the user's link: the file it names is replaced in its own folder, by a copy made
        // there (it may lie on another file system), and the finished file's own name goes.
        const QString tmp = workFileName(dst, QLatin1StringView(".tmp"));
        QByteArray crc;
        qint64 size = 0;
        int e = injected("write");
        if (!e)
            e = copyFlushed(src, tmp, &crc, &size);
        if (e)
            return errorForErrno(e, dst, QStringLiteral("write"));
        if (const int fd = ::open(native(tmp).constData(), O_RDONLY | O_CLOEXEC); fd >= 0) {
            keepMode(fd, dst);
            ::close(fd);
        }
        if (FileError err = replace(tmp, dst, size, given))
            return err;
        if (::unlink(native(src).constData()) == 0) {
            noteGone(src);
            (void)flushFolder(folderOf(src));
        }
        return {};
    }
    // rename(2) replaces the target atomically.
    struct stat moved {};
    const bool holds = ::lstat(native(src).constData(), &moved) != 0 || moved.st_size != 0;
    const LeftBy how = writeOf(dst, !holds);  // no link kept there: `dst` is the name given
    if (FileError lost = noteFilling(dst, how))
        return lost;
    (void)noteFilling(src, LeftBy::removed());
    LetGoWatch letGoThere(dst), letGoHere(src);
    int e = injected("rename");
    if (!e && ::rename(native(src).constData(), native(dst).constData()) != 0)
        e = errno;
    if (e)
        return errorForErrno(e, src, QStringLiteral("rename"));
    noteGone(src);
    noteNamed(dst);
    letGoThere.done();
    letGoHere.done(true);
    noteLeftEmpty(src, LeftBy::removed());
    if (holds)
        noteWrittenLost(dst, {}, how);
    else
        noteLeftEmpty(dst, how);
    noteLinkReplaced(told);  // the file stands in the link's place, whatever the flush says
    if (folderOf(src) != folderOf(dst))
        if (FileError err = syncFolder(folderOf(src), dst))
            return err;
    return syncFolder(folderOf(dst), dst);
}

namespace {
// The one reading of a folder the program makes, whoever asks; the fault hook's steps only for
// listFolder's own readings.
FolderListing readFolder(const QString& folder, bool faultSteps)
{
    FolderListing out;
    int err = faultSteps ? injected("list folder") : 0;
    if (!err && readFaultHook)
        err = readFaultHook(folder);
    DIR* dir = err ? nullptr : ::opendir(native(folder).constData());
    if (!dir && !err)
        err = errno;
    while (dir) {
        errno = 0;
        const dirent* d = ::readdir(dir);
        if (!d) {
            err = errno;  // 0 at the end of the folder
            break;
        }
        const QString name = QFile::decodeName(d->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            out.names << name;
    }
    if (dir)
        ::closedir(dir);
    if (!err && faultSteps) {
        err = injected("search folder");
        if (!err && ::faccessat(AT_FDCWD, native(folder).constData(), X_OK, AT_EACCESS) != 0)
            err = errno;
        out.unsearchable = err != 0;
    }
    // Part of a listing would hide the files it did not reach.
    if (err) {
        out.names.clear();
        out.error = err;
    }
    return out;
}
} // namespace

FolderListing listFolder(const QString& folder) { return readFolder(folder, true); }

QStringList detail::folderEntries(const QString& folder) { return readFolder(folder, false).names; }

FolderListing detail::folderReading(const QString& folder) { return readFolder(folder, false); }

namespace {
// holdsNothing's answers while looks that ask it of many files last (EmptyLooks), by folder.
struct EmptyAnswers {
    int looks = 0;
    QHash<QString, bool> known;
    QHash<QString, QStringList> owed;  // owedAway's answers, by folder
    QHash<QString, QHash<QString, bool>> lost;  // whether each folder's record knows a name (held or lost)
};
thread_local EmptyAnswers emptyAnswers;

bool listsNothing(const QString& folder)
{
    // Only as far as the first entry: a synced folder of any size costs one look.
    DIR* dir = ::opendir(native(folder).constData());
    if (!dir)
        return true;
    bool none = true;
    while (const dirent* d = ::readdir(dir))
        if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0) {
            none = false;
            break;
        }
    ::closedir(dir);
    return none;
}
} // namespace

detail::EmptyLooks::EmptyLooks() { ++emptyAnswers.looks; }

detail::EmptyLooks::~EmptyLooks()
{
    if (--emptyAnswers.looks == 0) {
        emptyAnswers.known.clear();
        emptyAnswers.owed.clear();
        emptyAnswers.lost.clear();
    }
}

namespace {
// Whether the owed look names `path` among its folder's files: once for a folder while an
// EmptyLooks lives.
bool owedNamed(const QString& path)
{
    const OwedFilesLook& look = owedFilesLook();
    if (!look || owedAside > 0 || path.isEmpty())
        return false;
    const QString name = QFileInfo(path).fileName();
    if (!programFileName(name))
        return false;
    const QString folder = QDir::cleanPath(folderOf(path));
    QStringList owed;
    if (emptyAnswers.looks == 0) {
        owed = look(folder);
    } else if (const auto it = emptyAnswers.owed.constFind(folder); it != emptyAnswers.owed.constEnd()) {
        owed = *it;
    } else {
        owed = look(folder);
        emptyAnswers.owed.insert(folder, owed);
    }
    return owed.contains(name, Qt::CaseInsensitive);
}
} // namespace

bool detail::owedAway(const QString& path) { return owedNamed(path); }

std::optional<bool> detail::lostNamedState(const QString& path)
{
    const QString folder = QDir::cleanPath(folderOf(path));
    const QString name = QFileInfo(path).fileName();
    if (!ownDataFileName(name))
        return std::nullopt;
    const QString key = name.toCaseFolded();
    if (emptyAnswers.looks == 0) {
        const QHash<QString, bool> names = recordNames(folder);
        const auto it = names.constFind(key);
        return it == names.constEnd() ? std::nullopt : std::optional(*it);
    }
    // The record's names, by the folder, for the command's many looks.
    auto it = emptyAnswers.lost.constFind(folder);
    if (it == emptyAnswers.lost.constEnd())
        it = emptyAnswers.lost.insert(folder, recordNames(folder));
    const auto known = it->constFind(key);
    return known == it->constEnd() ? std::nullopt : std::optional(*known);
}


bool detail::owedUntaken(const QString& path, FileError* err, qint64 size)
{
    const bool gathering = AwayReads::gathering();
    if ((err || gathering) && owedGuard() && owedNamed(path)) {
        if (!err && AwayReads::isNoted(path))
            return true;
        FileError refused = owedGuard()(path, OwedAsk::Read);
        // Refused for another reason, which the open of it tells.
        if (refused && refused.number != FileErr::LeftOut)
            return false;
        if (refused) {
            if (err) {
                AwayReads::forget(path);
                *err = std::move(refused);
            }
            return true;
        }
        // Made now, or waiting for entries it lacks as a loss: what owes a change is no less lost.
    }
    // A lost file holding nothing is left out by a command's looks as one owed a change is; one
    // written since is read, and noted so that what it leaves out of the totals is marked.
    if (!err && gathering) {
        bool since = false;
        if (std::optional<LinkAway> lost = lostLeftOut(path, &since, size)) {
            AwayReads::noteLeftOut(*lost);
            return true;
        }
        if (since) {
            LinkAway l{path, path, QString()};
            l.lost = l.writtenSince = true;
            if (const std::optional<LostFile> loss = lossOf(path))
                l.copy = loss->copy;
            AwayReads::noteWrittenSince(l);
        }
    }
    return false;
}

void detail::forgetEmptyAnswer(const QString& folder)
{
    if (!emptyAnswers.known.isEmpty())
        emptyAnswers.known.remove(QDir::cleanPath(folder));
    if (!emptyAnswers.owed.isEmpty())  // the record of what its files owe may have changed with it
        emptyAnswers.owed.remove(QDir::cleanPath(folder));
    if (!emptyAnswers.lost.isEmpty())
        emptyAnswers.lost.remove(QDir::cleanPath(folder));
}

bool detail::holdsNothing(const QString& folder)
{
    if (emptyAnswers.looks == 0)
        return listsNothing(folder);
    const QString key = QDir::cleanPath(folder);
    if (const auto it = emptyAnswers.known.constFind(key); it != emptyAnswers.known.constEnd())
        return *it;
    const bool none = listsNothing(folder);
    emptyAnswers.known.insert(key, none);
    return none;
}

void setProgramFolders(const QStringList& folders) { detail::heldFolders() = folders; }

QStringList takeLinksReplaced() { return std::exchange(detail::linksReplaced(), {}); }

QString linkedFileOf(const QString& path, FileError* err)
{
    FileError e;
    QString named = detail::linkedFile(path, &e);
    if (!e && detail::notThereBehindLink(path, named, &e))
        named.clear();
    if (err)
        *err = e;
    return named;
}

FileError makeNewBehindLink(const QString& path)
{
    const QString p = resolve(path);
    FileError err;
    const QString named = detail::linkedFile(p, &err);
    if (err)
        return err;
    if (named == p || standing(named))
        return {};  // no link there, or its file came meanwhile: nothing to make
    if (heldUnderAnotherName(p, named))
        return FileError{FileErr::PathFileAccess,
                         QStringLiteral("%1 is a link to %2, a file the program keeps under another name: it is not made "
                                        "through the link")
                             .arg(QDir::toNativeSeparators(p), QDir::toNativeSeparators(named)),
                         p};
    if ((err = pendingRefusal(named)))
        return err;
    if ((err = owedChangeCheck(p, OwedAsk::MadeNew)))
        return err;
    // Made new on the user's word that it is one, never made: no loss of what it may have held,
    // kept under the link's name (LeftEmpty.h).
    const LeftBy how{.empty = true};
    int e = injected("open");
    const int fd = e ? -1 : ::open(native(named).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (!e && errno == EEXIST)
            return {};  // it came as it was made: nothing to make
        return errorForErrno(e ? e : errno, named, QStringLiteral("create"));
    }
    if ((err = syncAndClose(fd, named))) {
        ::unlink(native(named).constData());
        return err;
    }
    noteNamed(named);
    noteLeftEmpty(p, how);
    forgetEmptyAnswer(folderOf(named));
    return syncFolder(folderOf(named), named);
}

} // namespace vemo::files
