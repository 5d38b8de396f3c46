#include "core/FileIO.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCryptographicHash>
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

// A new, empty, hidden file beside `target`, open for writing; -1 and `err` on failure.
int openTemp(const QString& target, QString* name, FileError* err)
{
    if (const int e = injected("open")) {
        *err = errorForErrno(e, target, QStringLiteral("create"));
        return -1;
    }
    const QFileInfo fi(target);
    const QString base = dataFile(fi.absolutePath(), QLatin1Char('.') + fi.fileName() + QLatin1Char('.'));
    for (int tries = 0; tries < 100; ++tries) {
        *name = base + QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp");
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
    const QFileInfo fi(target);
    const QString base = dataFile(fi.absolutePath(), QLatin1Char('.') + fi.fileName() + QLatin1Char('.'));
    int err = 0;
    for (int tries = 0; tries < 100; ++tries) {
        *keep = base + QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".old");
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
    const int fd = openTemp(target, keep, &e);
    if (fd < 0)
        return e;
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

constexpr char JournalHead[] = "VEMO-COMMIT 1";

QByteArray contentHash(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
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

// The names the file layer gives its work files beside `target`: ".<name>.<random>.tmp" or ".old".
bool workFileOf(const QString& name, const QString& target, bool oldToo)
{
    const QString head = QLatin1Char('.') + target + QLatin1Char('.');
    if (!name.startsWith(head))
        return false;
    QString rest = name.mid(head.size());
    if (rest.endsWith(QLatin1String(".tmp")) || (oldToo && rest.endsWith(QLatin1String(".old"))))
        rest.chop(4);
    else
        return false;
    if (rest.isEmpty())
        return false;
    for (const QChar c : rest)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))))
            return false;
    return true;
}

// Writes the journal whole under a temporary name, flushes it, renames it into place and
// flushes the folder. No fault steps of its own but "journal": it is one step of the commit.
int writeJournalFile(const QString& path, const QByteArray& data)
{
    if (const int e = injected("journal"))
        return e;
    const QString tmp = path + QLatin1Char('.') + QString::number(QRandomGenerator::global()->generate(), 36)
        + QStringLiteral(".tmp");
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

QByteArray journalLine(const JournalEntry& e)
{
    return QByteArray(e.existed ? "1" : "0") + '\t' + QByteArray::number(e.size) + '\t' + e.hash + '\t'
        + QFile::encodeName(e.folder).toPercentEncoding() + '\t' + e.target.toUtf8().toPercentEncoding() + '\t'
        + e.tmp.toUtf8().toPercentEncoding() + '\t' + e.keep.toUtf8().toPercentEncoding() + '\n';
}

QByteArray journalText(const std::vector<JournalEntry>& entries)
{
    QByteArray body = QByteArray(JournalHead) + '\n' + QByteArray::number(qsizetype(entries.size())) + '\n';
    for (const JournalEntry& e : entries)
        body += journalLine(e);
    return body + "END " + contentHash(body) + '\n';
}

// The journal's entries, each checked: a journal that is torn, altered or names a file outside
// `allowed` (or a work file not of the program's naming) gives nothing and `why`.
std::optional<std::vector<JournalEntry>> parseJournal(const QByteArray& text, const QStringList& allowed, QString* why)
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
    bool ok = false;
    const qsizetype count = lines.value(1).toLongLong(&ok);
    if (!ok || count < 1 || count != lines.size() - 2)
        return bad(QStringLiteral("its count of files is wrong"));
    std::vector<JournalEntry> out;
    for (qsizetype i = 2; i < lines.size(); ++i) {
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
        if (!ok || e.size < 0 || (f[0] != "0" && f[0] != "1") || e.hash.size() != 64)
            return bad(QStringLiteral("a line is not as written"));
        if (!allowed.contains(e.folder))
            return bad(QStringLiteral("it names a file outside the program's folders: ") + e.targetPath());
        if (!plainFileName(e.target) || !workFileOf(e.tmp, e.target, false)
            || (e.existed ? !workFileOf(e.keep, e.target, true) : !e.keep.isEmpty()))
            return bad(QStringLiteral("it names a file the program does not write: ") + e.targetPath());
        out.push_back(e);
    }
    return out;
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

bool isPlainFile(const QString& path)
{
    const QFileInfo fi(path);
    return !fi.isSymLink() && fi.isFile();
}

int removeWorkFiles(const QString& folder)
{
    int removed = 0;
    const QFileInfoList list = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& fi : list) {
        const QString name = fi.fileName();
        if (!name.startsWith(QLatin1Char('.')) || name == CommitJournalName)
            continue;
        // ".<target>.<random>.tmp|old": the target is what lies between.
        const qsizetype last = name.lastIndexOf(QLatin1Char('.'), name.size() - 5);
        if (last <= 1)
            continue;
        const QString target = name.mid(1, last - 1);
        if (plainFileName(target) && workFileOf(name, target, true)
            && ::unlink(native(fi.absoluteFilePath()).constData()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace

CommitRecovery recoverCommit(const QString& journalFolder, const QStringList& otherFolders)
{
    CommitRecovery r;
    if (journalFolder.trimmed().isEmpty())
        return r;
    const QString home = cleanFolder(journalFolder);
    QStringList allowed{home};
    for (const QString& f : otherFolders)
        if (!f.trimmed().isEmpty() && !allowed.contains(cleanFolder(f)))
            allowed << cleanFolder(f);
    const QString journal = dataFile(home, CommitJournalName);
    const QFileInfo jfi(journal);
    if (jfi.exists() || jfi.isSymLink()) {
        QString why;
        std::optional<std::vector<JournalEntry>> entries;
        if (jfi.isSymLink() || !jfi.isFile() || jfi.size() > 16 * 1024 * 1024) {
            why = QStringLiteral("it is not a file the program wrote");
        } else {
            FileError err;
            const QByteArray text = readAll(journal, &err);
            if (err)
                why = err.description;
            else
                entries = parseJournal(text, allowed, &why);
        }
        if (!entries) {
            r.outcome = CommitRecovery::Outcome::Damaged;
            r.problems << QStringLiteral("The record of an interrupted change cannot be used: ") + why;
            // Left as it is, the same message would stand at every start.
            ::unlink(native(journal).constData());
            (void)flushFolder(home);
            return r;  // this time the work files stay: they may be all that is left of a file
        }
        bool forward = true;
        for (const JournalEntry& e : *entries) {
            const bool staged = isPlainFile(e.tmpPath());
            if (!(staged ? holdsNewContent(e.tmpPath(), e) : holdsNewContent(e.targetPath(), e)))
                forward = false;
        }
        QStringList folders;
        for (const JournalEntry& e : *entries) {
            if (!folders.contains(e.folder))
                folders << e.folder;
            r.files << e.targetPath();
            const QString tmp = e.tmpPath();
            const QString keep = e.keepPath();
            if (forward) {
                if (isPlainFile(tmp) && ::rename(native(tmp).constData(), native(e.targetPath()).constData()) != 0)
                    r.problems << errorForErrno(errno, e.targetPath(), QStringLiteral("replace")).description;
                continue;
            }
            // Back: a target already replaced takes its kept old file again (or goes, when new).
            if (!isPlainFile(tmp) && holdsNewContent(e.targetPath(), e)) {
                if (!e.existed) {
                    ::unlink(native(e.targetPath()).constData());
                } else if (isPlainFile(keep)) {
                    if (::rename(native(keep).constData(), native(e.targetPath()).constData()) != 0)
                        r.problems << errorForErrno(errno, e.targetPath(), QStringLiteral("put back")).description;
                } else {
                    r.problems << QStringLiteral("The old content of %1 is lost").arg(e.targetPath());
                }
            }
        }
        for (const QString& f : folders)
            (void)flushFolder(f);
        if (!r.problems.isEmpty()) {
            r.outcome = CommitRecovery::Outcome::Failed;
            return r;
        }
        r.outcome = forward ? CommitRecovery::Outcome::Completed : CommitRecovery::Outcome::Undone;
        ::unlink(native(journal).constData());
        (void)flushFolder(home);
    }
    for (const QString& f : allowed)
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

void StagedFiles::rollBack()
{
    QStringList folders;
    bool allBack = true;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        Entry& e = *it;
        if (!e.replaced)
            continue;
        if (e.existed) {
            if (::rename(native(e.keep).constData(), native(e.target).constData()) == 0)
                e.keep.clear();
            else
                allBack = false;
        } else {
            ::unlink(native(e.target).constData());
        }
        e.replaced = false;
        if (!folders.contains(folderOf(e.target)))
            folders << folderOf(e.target);
    }
    for (const QString& f : folders)
        (void)syncFolder(f, f);
    if (!allBack) {
        // The journal and the kept files stay, so that the next start puts the rest back.
        for (Entry& e : entries_)
            if (!e.tmp.isEmpty())
                ::unlink(native(e.tmp).constData());
        entries_.clear();
        journal_.clear();
        return;
    }
    if (!journal_.isEmpty()) {
        ::unlink(native(journal_).constData());
        (void)flushFolder(folderOf(journal_));
        journal_.clear();
    }
    discard();
}

FileError StagedFiles::commit()
{
    if (entries_.empty())
        return {};
    for (Entry& e : entries_)
        if (e.existed)
            if (FileError err = keepOld(e.target, &e.keep)) {
                discard();
                return err;
            }
    // The journal names every file of the set; it is flushed before the first rename.
    {
        const QString folder = cleanFolder(journalFolder_.isEmpty() ? folderOf(entries_.front().target) : journalFolder_);
        std::vector<JournalEntry> lines;
        for (const Entry& e : entries_) {
            const QFileInfo t(e.target);
            lines.push_back({cleanFolder(t.absolutePath()), t.fileName(), QFileInfo(e.tmp).fileName(),
                             QFileInfo(e.keep).fileName(), e.hash, e.size, e.existed});
        }
        const QString path = dataFile(folder, CommitJournalName);
        int err = writeJournalFile(path, journalText(lines));
        if (!err) {
            journal_ = path;
            if (FileError f = syncFolder(folder, path)) {
                rollBack();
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
            const FileError fail = errorForErrno(err, e.target, QStringLiteral("replace"));
            rollBack();
            return fail;
        }
        e.tmp.clear();
        e.replaced = true;
        if (!folders.contains(folderOf(e.target)))
            folders << folderOf(e.target);
    }
    for (const QString& f : folders)
        if (FileError err = syncFolder(f, f)) {
            rollBack();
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
