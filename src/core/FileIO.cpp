#include "core/FileIO.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QRandomGenerator>
#include <algorithm>
#include <optional>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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
        QString next = dataFile(cur, part);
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
    QFileInfo fi(resolve(path));
    return fi.exists() && fi.isFile();
}

qint64 size(const QString& path)
{
    QFileInfo fi(resolve(path));
    return fi.exists() && fi.isFile() ? fi.size() : -1;
}

namespace {

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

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

FileError errorForErrno(int err, const QString& path, const QString& what)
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

FileError shortWrite(const QString& path) { return errorForErrno(ENOSPC, path, QStringLiteral("write")); }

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

namespace {

// The errno a test wants this step to fail with; 0 to go on.
int injected(const char* step)
{
    return faultHook ? faultHook(step) : 0;
}

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// A symbolic link is followed, so that the file it names is replaced and the link stays.
QString finalTarget(const QString& path)
{
    const QFileInfo fi(path);
    return fi.isSymLink() ? fi.symLinkTarget() : path;
}

int syncData(int fd)
{
#if defined(Q_OS_DARWIN)
    return ::fsync(fd);
#else
    return ::fdatasync(fd);
#endif
}

// The mark of the program's work files: ".<name>" + WorkMark + 16 hex digits + ".tmp" or
// ".old", a form no other program or user is likely to give a file.
constexpr QLatin1StringView WorkMark(".vemo-");
constexpr qsizetype WorkRandomDigits = 16;

// A fresh name of that form beside `target`; `ext` is ".tmp" (a staged or temporary file) or
// ".old" (a kept old file).
QString workFileName(const QString& target, QLatin1StringView ext)
{
    const QFileInfo fi(target);
    const QString random = QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), WorkRandomDigits, 16,
                                                    QLatin1Char('0'));
    return dataFile(fi.absolutePath(), QLatin1Char('.') + fi.fileName() + WorkMark + random + ext);
}

// A new, empty, hidden file beside `target`, open for writing; -1 and `err` on failure.
int openTemp(const QString& target, QString* name, FileError* err)
{
    if (const int e = injected("open")) {
        *err = errorForErrno(e, target, QStringLiteral("create"));
        return -1;
    }
    for (int tries = 0; tries < 100; ++tries) {
        *name = workFileName(target, QLatin1StringView(".tmp"));
        const int fd = ::open(native(*name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            break;
    }
    *err = errorForErrno(errno, target, QStringLiteral("create"));
    return -1;
}

// The replacement keeps the permissions of the file it replaces.
void keepMode(int fd, const QString& target)
{
    struct stat st {};
    if (::stat(native(target).constData(), &st) == 0)
        (void)::fchmod(fd, st.st_mode & 07777);
}

FileError writeAll(int fd, QByteArrayView data, const QString& target)
{
    qint64 done = 0;
    while (done < data.size()) {
        if (const int e = injected("write"))
            return errorForErrno(e, target, QStringLiteral("write"));
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errorForErrno(errno, target, QStringLiteral("write"));
        if (n == 0)
            return shortWrite(target);
        done += n;
    }
    return {};
}

// Flushes the file's data to the disk and closes it; a failure of either is the save's.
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

// Flushes the folder's entries, so that a rename survives a power loss; an errno or 0.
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

// Renames the flushed `tmp` over `target` and flushes the folder; `tmp` is removed when the
// rename fails.
FileError replace(const QString& tmp, const QString& target)
{
    int e = injected("rename");
    if (!e && ::rename(native(tmp).constData(), native(target).constData()) != 0)
        e = errno;
    if (e) {
        ::unlink(native(tmp).constData());
        return errorForErrno(e, target, QStringLiteral("replace"));
    }
    return syncFolder(folderOf(target), target);
}

} // namespace

AtomicFile::AtomicFile(const QString& path) : target_(finalTarget(resolve(path))) {}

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
    error_ = syncAndClose(std::exchange(fd_, -1), target_);
    if (!error_)
        error_ = replace(std::exchange(tmp_, QString()), target_);  // removes tmp on failure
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

QString makeTemp(const QString& path, FileError* err)
{
    QString tmp;
    FileError e;
    const int fd = openTemp(finalTarget(resolve(path)), &tmp, &e);
    if (err)
        *err = e;
    if (fd < 0)
        return {};
    ::close(fd);
    return tmp;
}

FileError commitTemp(const QString& tmp, const QString& path)
{
    const QString target = finalTarget(resolve(path));
    int e = injected("open");
    const int fd = e ? -1 : ::open(native(tmp).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const FileError err = errorForErrno(e ? e : errno, target, QStringLiteral("open"));
        ::unlink(native(tmp).constData());
        return err;
    }
    keepMode(fd, target);
    if (const FileError err = syncAndClose(fd, target)) {
        ::unlink(native(tmp).constData());
        return err;
    }
    return replace(tmp, target);
}

// ---- several files replaced together ----

namespace {

// Keeps the file `target` under a new hidden name beside it, as a second link to the same data
// where the file system allows it, else as a flushed copy; the name goes to `keep`.
FileError keepOld(const QString& target, QString* keep)
{
    if (const int e = injected("keep"))
        return errorForErrno(e, target, QStringLiteral("keep"));
    int err = 0;
    for (int tries = 0; tries < 100; ++tries) {
        *keep = workFileName(target, QLatin1StringView(".old"));
        if (::link(native(target).constData(), native(*keep).constData()) == 0)
            return {};
        err = errno;
        if (err != EEXIST)
            break;
    }
    keep->clear();
    if (err == EEXIST)
        return errorForErrno(err, target, QStringLiteral("keep"));
    // No second links here: a copy of the old file does instead.
    FileError e;
    const QByteArray old = readAll(target, &e);
    if (e)
        return e;
    int fd = -1;
    for (int tries = 0; tries < 100 && fd < 0; ++tries) {
        *keep = workFileName(target, QLatin1StringView(".old"));
        fd = ::open(native(*keep).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        e = errorForErrno(errno, target, QStringLiteral("keep"));
        keep->clear();
        return e;
    }
    e = writeAll(fd, old, target);
    if (e) {
        ::close(fd);
    } else {
        e = syncAndClose(fd, target);
    }
    if (e) {
        ::unlink(native(*keep).constData());
        keep->clear();
    }
    return e;
}

} // namespace

// ---- the commit journal ----

namespace {

// The journal tells torn or altered files (a staged copy cut short by a power loss, a journal
// half written or edited) from whole ones; it is no defence against someone who may write the
// data folder anyway, so a checksum does, and a cheap one: CRC-32 with the length beside it.
constexpr char JournalHead[] = "VEMO-COMMIT 2";

QByteArray contentHash(QByteArrayView data)
{
    const uLong crc = crc32_z(crc32_z(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data()), size_t(data.size()));
    return QByteArray::number(quint32(crc), 16).rightJustified(8, '0');
}

QString cleanFolder(const QString& folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// A bare file name: no folder part, nothing that climbs out of its folder.
bool plainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

constexpr qsizetype WorkTail = 6 + WorkRandomDigits + 4;  // ".vemo-" + digits + ".tmp"

// Whether `name` is a work file the program makes beside `target`: staged or temporary
// (".tmp"), or, with `oldToo`, a kept old file (".old").
bool workFileOf(const QString& name, const QString& target, bool oldToo)
{
    const QString head = QLatin1Char('.') + target + WorkMark;
    if (name.size() != head.size() + WorkRandomDigits + 4 || !name.startsWith(head))
        return false;
    const QStringView ext = QStringView(name).right(4);
    if (ext != QLatin1String(".tmp") && !(oldToo && ext == QLatin1String(".old")))
        return false;
    for (const QChar c : QStringView(name).mid(head.size(), WorkRandomDigits))
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

// The file a work file name belongs to; empty when `name` is no work file of the program.
QString workFileTarget(const QString& name)
{
    if (name.size() <= WorkTail + 1 || !name.startsWith(QLatin1Char('.')))
        return {};
    const QString target = name.mid(1, name.size() - 1 - WorkTail);
    return plainFileName(target) && workFileOf(name, target, true) ? target : QString();
}

// Writes the journal whole under a temporary name, flushes it, renames it into place and
// flushes the folder. No fault steps of its own but "journal": it is one step of the commit.
int writeJournalFile(const QString& path, const QByteArray& data)
{
    if (const int e = injected("journal"))
        return e;
    const QString tmp = workFileName(path, QLatin1StringView(".tmp"));
    const int fd = ::open(native(tmp).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    int e = 0;
    qint64 done = 0;
    while (!e && done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            e = n < 0 ? errno : ENOSPC;
        else
            done += n;
    }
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

struct JournalEntry {
    QString folder, target, tmp, keep;
    QByteArray hash;
    qint64 size = 0;
    bool existed = false;
    QString targetPath() const { return dataFile(folder, target); }
    QString tmpPath() const { return dataFile(folder, tmp); }
    QString keepPath() const { return keep.isEmpty() ? QString() : dataFile(folder, keep); }
};

struct Journal {
    QString what;
    std::vector<JournalEntry> entries;
};

QByteArray journalLine(const JournalEntry& e)
{
    return QByteArray(e.existed ? "1" : "0") + '\t' + QByteArray::number(e.size) + '\t' + e.hash + '\t'
        + QFile::encodeName(e.folder).toPercentEncoding() + '\t' + e.target.toUtf8().toPercentEncoding() + '\t'
        + e.tmp.toUtf8().toPercentEncoding() + '\t' + e.keep.toUtf8().toPercentEncoding() + '\n';
}

QByteArray journalText(const Journal& j)
{
    QByteArray body = QByteArray(JournalHead) + '\n' + "WHAT " + j.what.toUtf8().toPercentEncoding() + '\n'
        + QByteArray::number(qsizetype(j.entries.size())) + '\n';
    for (const JournalEntry& e : j.entries)
        body += journalLine(e);
    return body + "END " + contentHash(body) + '\n';
}

// The folders a journal may name, each as written and as the writers reach it (letter case
// resolved, links followed), and the files that links in them lead to elsewhere.
struct AllowedPlaces {
    QStringList folders;
    QStringList linkedFiles;

    explicit AllowedPlaces(const QStringList& given)
    {
        for (const QString& f : given) {
            const QString resolved = resolve(f);
            for (const QString& form : {cleanFolder(f), cleanFolder(resolved), QFileInfo(resolved).canonicalFilePath()})
                if (!form.isEmpty() && !folders.contains(form))
                    folders << form;
            const QFileInfoList links = QDir(resolved).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
            for (const QFileInfo& fi : links)
                if (fi.isSymLink())
                    linkedFiles << QDir::cleanPath(QFileInfo(finalTarget(fi.absoluteFilePath())).absoluteFilePath());
        }
    }
    bool holds(const JournalEntry& e) const
    {
        if (folders.contains(e.folder) || linkedFiles.contains(e.targetPath()))
            return true;
        const QString canonical = QFileInfo(e.folder).canonicalFilePath();
        return !canonical.isEmpty() && folders.contains(canonical);
    }
};

// The journal's entries, each checked: a journal that is torn, altered or names a file outside
// `allowed` (or a work file not of the program's naming) gives nothing and `why`.
std::optional<Journal> parseJournal(const QByteArray& text, const AllowedPlaces& allowed, QString* why)
{
    auto bad = [why](const QString& what) {
        *why = what;
        return std::nullopt;
    };
    const qsizetype endAt = text.lastIndexOf("END ");
    if (endAt < 0 || !text.startsWith(QByteArray(JournalHead) + '\n'))
        return bad(QStringLiteral("it is incomplete"));
    const QByteArray body = text.left(endAt);
    if (text.mid(endAt) != "END " + contentHash(body) + '\n')
        return bad(QStringLiteral("it is incomplete or altered"));
    QList<QByteArray> lines = body.split('\n');
    lines.removeLast();  // after the last line break
    Journal j;
    if (lines.size() < 3 || !lines[1].startsWith("WHAT "))
        return bad(QStringLiteral("a line is not as written"));
    j.what = QString::fromUtf8(QByteArray::fromPercentEncoding(lines[1].mid(5)));
    bool ok = false;
    const qsizetype count = lines.value(2).toLongLong(&ok);
    if (!ok || count < 1 || count != lines.size() - 3)
        return bad(QStringLiteral("its count of files is wrong"));
    for (qsizetype i = 3; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split('\t');
        if (f.size() != 7)
            return bad(QStringLiteral("a line is not as written"));
        JournalEntry e;
        e.existed = f[0] == "1";
        e.size = f[1].toLongLong(&ok);
        e.hash = f[2];
        e.folder = cleanFolder(QFile::decodeName(QByteArray::fromPercentEncoding(f[3])));
        e.target = QString::fromUtf8(QByteArray::fromPercentEncoding(f[4]));
        e.tmp = QString::fromUtf8(QByteArray::fromPercentEncoding(f[5]));
        e.keep = QString::fromUtf8(QByteArray::fromPercentEncoding(f[6]));
        if (!ok || e.size < 0 || (f[0] != "0" && f[0] != "1") || e.hash.size() != 8)
            return bad(QStringLiteral("a line is not as written"));
        if (!plainFileName(e.target) || !workFileOf(e.tmp, e.target, false)
            || (e.existed ? !workFileOf(e.keep, e.target, true) : !e.keep.isEmpty()))
            return bad(QStringLiteral("it names a file the program does not write: ") + e.targetPath());
        if (!allowed.holds(e))
            return bad(QStringLiteral("it names a file outside the program's folders: ") + e.targetPath());
        j.entries.push_back(e);
    }
    return j;
}

bool isPlainFile(const QString& path)
{
    const QFileInfo fi(path);
    return !fi.isSymLink() && fi.isFile();
}

// An ordinary file (not a link) at `path` holding exactly the content of `e`.
bool holdsNewContent(const QString& path, const JournalEntry& e)
{
    const QFileInfo fi(path);
    if (fi.isSymLink() || !fi.isFile() || fi.size() != e.size)
        return false;
    FileError err;
    const QByteArray data = readAll(path, &err);
    return !err && contentHash(data) == e.hash;
}

int removeWorkFiles(const QString& folder)
{
    int removed = 0;
    const QFileInfoList list = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& fi : list)
        if (!fi.isSymLink() && !workFileTarget(fi.fileName()).isEmpty()
            && ::unlink(native(fi.absoluteFilePath()).constData()) == 0)
            ++removed;
    return removed;
}

// The work files of a journal that cannot be used may be all that is left of a file (the old
// content of one already replaced, the new content of one not yet): each is moved, with the
// journal, into a folder of its own beside it, under the name of its file. False and `problems`
// when one could not be moved: the journal then stays where it is.
bool setAsideWorkFiles(const QString& journal, const QStringList& folders, CommitRecovery& r)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    auto asideIn = [&](const QString& folder) {
        QString dir = dataFile(folder, QStringLiteral("vemo-kept-") + stamp);
        for (int n = 2; QFileInfo::exists(dir); ++n)
            dir = dataFile(folder, QStringLiteral("vemo-kept-%1-%2").arg(stamp).arg(n));
        return dir;
    };
    bool ok = true;
    auto move = [&](const QString& from, const QString& dir, const QString& name, const QString& of) {
        if (!QFileInfo::exists(dir) && !QDir().mkpath(dir)) {
            r.problems << errorForErrno(errno ? errno : EACCES, dir, QStringLiteral("create")).description;
            ok = false;
            return;
        }
        const QString to = dataFile(dir, name);
        int e = injected("set aside");
        if (!e && ::rename(native(from).constData(), native(to).constData()) != 0)
            e = errno;
        if (e) {
            r.problems << errorForErrno(e, from, QStringLiteral("set aside")).description;
            ok = false;
            return;
        }
        if (!of.isEmpty())
            r.setAside << QDir::toNativeSeparators(to) + QStringLiteral(": ") + of;
    };
    for (const QString& folder : folders) {
        const QString dir = asideIn(folder);
        const QFileInfoList list = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo& fi : list) {
            const QString target = workFileTarget(fi.fileName());
            if (target.isEmpty() || fi.isSymLink())
                continue;
            const bool old = fi.fileName().endsWith(QLatin1String(".old"));
            const QString random = fi.fileName().mid(fi.fileName().size() - WorkTail + 6, WorkRandomDigits);
            const QString file = QDir::toNativeSeparators(dataFile(folder, target));
            move(fi.absoluteFilePath(), dir,
                 target + (old ? QStringLiteral(".before-") : QStringLiteral(".after-")) + random,
                 old ? QStringLiteral("the old content of ") + file : QStringLiteral("the new content of ") + file);
        }
        if (ok && folder == folders.front())
            move(journal, dir, QStringLiteral("commit.journal"), {});
        (void)flushFolder(folder);
        if (!ok)
            return false;
    }
    return ok;
}

} // namespace

CommitRecovery recoverCommit(const QString& journalFolder, const QStringList& otherFolders)
{
    CommitRecovery r;
    if (journalFolder.trimmed().isEmpty())
        return r;
    const QString home = cleanFolder(resolve(journalFolder));
    QStringList given{journalFolder};
    QStringList folders{home};  // where work files may be, as the writers reach them
    for (const QString& f : otherFolders)
        if (!f.trimmed().isEmpty()) {
            given << f;
            if (!folders.contains(cleanFolder(resolve(f))))
                folders << cleanFolder(resolve(f));
        }
    const AllowedPlaces allowed(given);
    const QString journal = dataFile(home, CommitJournalName);
    const QFileInfo jfi(journal);
    if (jfi.exists() || jfi.isSymLink()) {
        QString why;
        std::optional<Journal> j;
        if (jfi.isSymLink() || !jfi.isFile() || jfi.size() > 16 * 1024 * 1024) {
            why = QStringLiteral("it is not a file the program wrote");
        } else {
            FileError err;
            const QByteArray text = readAll(journal, &err);
            if (err)
                why = err.description;
            else
                j = parseJournal(text, allowed, &why);
        }
        if (!j) {
            r.problems << QStringLiteral("The record of an interrupted change cannot be used: ") + why;
            QStringList asideFolders;
            for (const QString& f : folders)
                if (QFileInfo(f).isDir())
                    asideFolders << f;
            // Nothing is deleted: the work files may be all that is left of a file.
            r.outcome = setAsideWorkFiles(journal, asideFolders, r) ? CommitRecovery::Outcome::Damaged
                                                                    : CommitRecovery::Outcome::Failed;
            return r;
        }
        r.change = j->what;
        const std::vector<JournalEntry>& entries = j->entries;
        // A folder not there now (a disk not plugged in, a share not mounted) may hold a mix:
        // nothing is touched and the journal waits for a start that reaches every folder.
        for (const JournalEntry& e : entries) {
            r.files << e.targetPath();
            if (!QFileInfo(e.folder).isDir() && !r.unreachable.contains(e.folder))
                r.unreachable << e.folder;
        }
        auto sortOut = [&r, &entries] {
            for (const JournalEntry& e : entries)
                if (!r.unreachable.contains(e.folder))
                    (holdsNewContent(e.targetPath(), e) ? r.newFiles : r.oldFiles) << e.targetPath();
        };
        if (!r.unreachable.isEmpty()) {
            sortOut();
            r.outcome = CommitRecovery::Outcome::Failed;
            return r;
        }
        bool forward = true;
        for (const JournalEntry& e : entries) {
            const bool staged = isPlainFile(e.tmpPath());
            if (!(staged ? holdsNewContent(e.tmpPath(), e) : holdsNewContent(e.targetPath(), e)))
                forward = false;
        }
        QStringList touched;
        for (const JournalEntry& e : entries) {
            if (!touched.contains(e.folder))
                touched << e.folder;
            const QString tmp = e.tmpPath();
            const QString keep = e.keepPath();
            if (forward) {
                if (isPlainFile(tmp)) {
                    int err = injected("rename");
                    if (!err && ::rename(native(tmp).constData(), native(e.targetPath()).constData()) != 0)
                        err = errno;
                    if (err)
                        r.problems << errorForErrno(err, e.targetPath(), QStringLiteral("replace")).description;
                }
                continue;
            }
            // Back: a target already replaced takes its kept old file again (or goes, when new).
            if (!isPlainFile(tmp) && holdsNewContent(e.targetPath(), e)) {
                int err = injected("rename");
                if (!e.existed) {
                    if (!err && ::unlink(native(e.targetPath()).constData()) != 0)
                        err = errno;
                    if (err)
                        r.problems << errorForErrno(err, e.targetPath(), QStringLiteral("delete")).description;
                } else if (isPlainFile(keep)) {
                    if (!err && ::rename(native(keep).constData(), native(e.targetPath()).constData()) != 0)
                        err = errno;
                    if (err)
                        r.problems << errorForErrno(err, e.targetPath(), QStringLiteral("put back")).description;
                } else {
                    r.problems << QStringLiteral("The old content of %1 is lost").arg(QDir::toNativeSeparators(e.targetPath()));
                }
            }
        }
        for (const QString& f : touched)
            (void)flushFolder(f);
        if (!r.problems.isEmpty()) {
            sortOut();
            r.outcome = CommitRecovery::Outcome::Failed;
            return r;
        }
        r.outcome = forward ? CommitRecovery::Outcome::Completed : CommitRecovery::Outcome::Undone;
        ::unlink(native(journal).constData());
        (void)flushFolder(home);
    }
    for (const QString& f : folders)
        r.workFilesRemoved += removeWorkFiles(f);
    return r;
}

StagedFiles::StagedFiles(QString journalFolder) : journalFolder_(std::move(journalFolder)) {}

StagedFiles::~StagedFiles() { discard(); }

FileError StagedFiles::stage(const QString& path, const QByteArray& data)
{
    Entry e;
    e.target = finalTarget(resolve(path));
    e.existed = QFileInfo::exists(e.target);
    e.hash = contentHash(data);
    e.size = data.size();
    FileError err;
    const int fd = openTemp(e.target, &e.tmp, &err);
    if (fd < 0)
        return err;
    keepMode(fd, e.target);
    err = writeAll(fd, data, e.target);
    if (err)
        ::close(fd);
    else
        err = syncAndClose(fd, e.target);
    if (err) {
        ::unlink(native(e.tmp).constData());
        return err;
    }
    // A second staging of one file replaces the first.
    for (Entry& old : entries_)
        if (old.target == e.target) {
            ::unlink(native(old.tmp).constData());
            old.tmp = e.tmp;
            old.hash = e.hash;
            old.size = e.size;
            return {};
        }
    entries_.push_back(e);
    return {};
}

QStringList StagedFiles::targets() const
{
    QStringList out;
    for (const Entry& e : entries_)
        out << e.target;
    return out;
}

void StagedFiles::discard()
{
    for (Entry& e : entries_) {
        if (!e.tmp.isEmpty())
            ::unlink(native(e.tmp).constData());
        if (!e.keep.isEmpty())
            ::unlink(native(e.keep).constData());
    }
    entries_.clear();
}

QStringList StagedFiles::rollBack()
{
    QStringList folders;
    QStringList leftNew;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        Entry& e = *it;
        if (!e.replaced)
            continue;
        int err = injected("put back");
        if (e.existed) {
            if (!err && ::rename(native(e.keep).constData(), native(e.target).constData()) != 0)
                err = errno;
            if (!err)
                e.keep.clear();
        } else if (!err && ::unlink(native(e.target).constData()) != 0) {
            err = errno;
        }
        if (err)
            leftNew.prepend(e.target);
        e.replaced = false;
        if (!folders.contains(folderOf(e.target)))
            folders << folderOf(e.target);
    }
    for (const QString& f : folders)
        (void)syncFolder(f, f);
    if (!leftNew.isEmpty()) {
        // The journal and the kept files stay, so that the next start puts the rest back.
        for (Entry& e : entries_)
            if (!e.tmp.isEmpty())
                ::unlink(native(e.tmp).constData());
        entries_.clear();
        journal_.clear();
        return leftNew;
    }
    if (!journal_.isEmpty()) {
        ::unlink(native(journal_).constData());
        (void)flushFolder(folderOf(journal_));
        journal_.clear();
    }
    discard();
    return {};
}

FileError StagedFiles::commit()
{
    if (entries_.empty())
        return {};
    const QString folder = cleanFolder(journalFolder_.isEmpty() ? folderOf(entries_.front().target) : resolve(journalFolder_));
    const QString path = dataFile(folder, CommitJournalName);
    // An earlier change still waits for its recovery: its journal and kept files are all that
    // can finish or undo it, so nothing may write over them.
    if (const QFileInfo earlier(path); earlier.exists() || earlier.isSymLink()) {
        discard();
        return FileError{FileErr::UnfinishedChange,
                         QStringLiteral("An earlier change of several files is not finished (%1). Start the program "
                                        "again to finish or undo it.")
                             .arg(QDir::toNativeSeparators(path)),
                         path};
    }
    for (Entry& e : entries_)
        if (e.existed)
            if (FileError err = keepOld(e.target, &e.keep)) {
                discard();
                return err;
            }
    // The journal names every file of the set; it is flushed before the first rename.
    {
        Journal j;
        j.what = what_;
        for (const Entry& e : entries_) {
            const QFileInfo t(e.target);
            j.entries.push_back({cleanFolder(t.absolutePath()), t.fileName(), QFileInfo(e.tmp).fileName(),
                                 QFileInfo(e.keep).fileName(), e.hash, e.size, e.existed});
        }
        int err = writeJournalFile(path, journalText(j));
        if (!err) {
            journal_ = path;
            if (FileError f = syncFolder(folder, path)) {
                f.leftNew = rollBack();
                return f;
            }
        } else {
            discard();
            return errorForErrno(err, path, QStringLiteral("write"));
        }
    }
    QStringList folders;
    for (Entry& e : entries_) {
        int err = injected("rename");
        if (!err && ::rename(native(e.tmp).constData(), native(e.target).constData()) != 0)
            err = errno;
        if (err) {
            FileError fail = errorForErrno(err, e.target, QStringLiteral("replace"));
            fail.leftNew = rollBack();
            return fail;
        }
        e.tmp.clear();
        e.replaced = true;
        if (!folders.contains(folderOf(e.target)))
            folders << folderOf(e.target);
    }
    for (const QString& f : folders)
        if (FileError err = syncFolder(f, f)) {
            err.leftNew = rollBack();
            return err;
        }
    for (Entry& e : entries_)
        e.replaced = false;
    // Every file is in place: from here on the change stands, whatever fails.
    if (::unlink(native(journal_).constData()) == 0)
        (void)flushFolder(folderOf(journal_));
    journal_.clear();
    discard();  // the kept old files go
    return {};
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
    int e = injected("rename");
    if (!e && ::rename(native(src).constData(), native(dst).constData()) != 0)
        e = errno;
    if (e)
        return errorForErrno(e, src, QStringLiteral("rename"));
    if (folderOf(src) != folderOf(dst))
        if (FileError err = syncFolder(folderOf(src), dst))
            return err;
    return syncFolder(folderOf(dst), dst);
}

} // namespace vemo::files
