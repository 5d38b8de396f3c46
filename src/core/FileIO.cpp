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
#include <dirent.h>
#include <mutex>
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
// The work files of a change of several files begin their digits with a mark of the journal's
// folder, so that the start of another data folder that shares a folder knows them for not
// its own. Older ones are all random.
constexpr qsizetype WorkTagDigits = 8;

QString cleanFolder(const QString& folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// CRC-32 in eight hex digits: the checksum of journals and staged content, and a folder's mark.
QByteArray crcText(QByteArrayView data)
{
    const uLong crc = crc32_z(crc32_z(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data()), size_t(data.size()));
    return QByteArray::number(quint32(crc), 16).rightJustified(8, '0');
}

// The mark of a journal folder, the same however the folder is reached (links, letter case).
QString folderTag(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return QString::fromLatin1(crcText((canonical.isEmpty() ? cleanFolder(folder) : canonical).toUtf8()));
}

// A fresh name of that form beside `target`; `ext` is ".tmp" (a staged or temporary file) or
// ".old" (a kept old file); `tag` the mark of its journal folder, or none.
QString workFileName(const QString& target, QLatin1StringView ext, const QString& tag = {})
{
    const QFileInfo fi(target);
    QString random = QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), WorkRandomDigits, 16,
                                              QLatin1Char('0'));
    if (tag.size() == WorkTagDigits)
        random.replace(0, WorkTagDigits, tag);
    return dataFile(fi.absolutePath(), QLatin1Char('.') + fi.fileName() + WorkMark + random + ext);
}

// A new, empty, hidden file beside `target`, open for writing; -1 and `err` on failure.
int openTemp(const QString& target, QString* name, FileError* err, const QString& tag = {})
{
    if (const int e = injected("open")) {
        *err = errorForErrno(e, target, QStringLiteral("create"));
        return -1;
    }
    for (int tries = 0; tries < 100; ++tries) {
        *name = workFileName(target, QLatin1StringView(".tmp"), tag);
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

// ---- changes of several files that this process left unfinished ----

// The writers have no application object to ask, and such a change lasts as long as the
// process that left it: a list of the file layer's own, guarded for writers on other threads.
struct PendingChange {
    QString journal;
    QStringList targets;    // each as written and, where it exists, with its links followed
    bool complete = false;  // the change stands; only the removal of its journal failed
};
std::mutex pendingMutex;
std::vector<PendingChange> pendingChanges;

QStringList fileForms(const QString& path)
{
    const QString p = finalTarget(resolve(path));
    QStringList forms{QDir::cleanPath(QFileInfo(p).absoluteFilePath())};
    const QString canonical = QFileInfo(p).canonicalFilePath();
    if (!canonical.isEmpty() && canonical != forms.front())
        forms << canonical;
    return forms;
}

void notePending(const QString& journal, const QStringList& targets, bool complete)
{
    PendingChange c{journal, {}, complete};
    for (const QString& t : targets)
        c.targets << fileForms(t);
    const std::lock_guard lock(pendingMutex);
    std::erase_if(pendingChanges, [&journal](const PendingChange& p) { return p.journal == journal; });
    pendingChanges.push_back(std::move(c));
}

bool standing(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}

// The refusal of a change, or of a write of `file`, while an earlier change is not finished.
FileError unfinishedChange(const QString& journal, const QString& file)
{
    if (file.isEmpty())
        return FileError{FileErr::UnfinishedChange,
                         QStringLiteral("Unfinished change: ") + QDir::toNativeSeparators(journal), journal};
    return FileError{FileErr::UnfinishedChange,
                     QStringLiteral("File of an unfinished change: ") + QDir::toNativeSeparators(file), file};
}

// Removes the journal of a change that is complete; a journal already gone is no error.
FileError removeJournal(const QString& journal)
{
    int e = injected("remove journal");
    if (!e && ::unlink(native(journal).constData()) != 0 && errno != ENOENT)
        e = errno;
    if (e)
        return errorForErrno(e, journal, QStringLiteral("delete"));
    (void)flushFolder(folderOf(journal));
    return {};
}

// Removes the journal of a change that stands, finished or undone. One that cannot be removed
// is removed by the next write of one of its files or the next commit (or the next start),
// and refuses neither meanwhile.
FileError clearJournal(const QString& journal, const QStringList& targets)
{
    FileError e = removeJournal(journal);
    if (e)
        notePending(journal, targets, true);
    return e;
}

// Why `path` may not be written now: a change this process left unfinished names it. The
// journal of one that is complete is removed first, and the write goes on.
FileError pendingRefusal(const QString& path)
{
    const std::lock_guard lock(pendingMutex);
    if (pendingChanges.empty())
        return {};
    const QStringList forms = fileForms(path);
    for (auto it = pendingChanges.begin(); it != pendingChanges.end();) {
        if (!standing(it->journal)) {  // settled meanwhile
            it = pendingChanges.erase(it);
            continue;
        }
        const QStringList& named = it->targets;
        if (std::none_of(forms.begin(), forms.end(), [&named](const QString& f) { return named.contains(f); })) {
            ++it;
            continue;
        }
        if (!it->complete)
            return unfinishedChange(it->journal, path);
        if (FileError e = removeJournal(it->journal))
            return e;
        it = pendingChanges.erase(it);
    }
    return {};
}

// Whether a commit may write its journal where `journal` stands: only when that is the
// journal of a complete change of this process, which is removed first.
FileError settleStandingJournal(const QString& journal)
{
    const std::lock_guard lock(pendingMutex);
    const auto it = std::find_if(pendingChanges.begin(), pendingChanges.end(),
                                 [&journal](const PendingChange& p) { return p.journal == journal; });
    if (it == pendingChanges.end() || !it->complete)
        return unfinishedChange(journal, {});
    if (FileError e = removeJournal(journal))
        return e;
    pendingChanges.erase(it);
    return {};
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
    if ((error_ = pendingRefusal(target_)))
        return error_;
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
    FileError e = pendingRefusal(path);
    const int fd = e ? -1 : openTemp(finalTarget(resolve(path)), &tmp, &e);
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
    if (FileError refused = pendingRefusal(target)) {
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
FileError keepOld(const QString& target, QString* keep, const QString& tag)
{
    if (const int e = injected("keep"))
        return errorForErrno(e, target, QStringLiteral("keep"));
    int err = 0;
    for (int tries = 0; tries < 100; ++tries) {
        *keep = workFileName(target, QLatin1StringView(".old"), tag);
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
        *keep = workFileName(target, QLatin1StringView(".old"), tag);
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

// Writes `data` whole under a temporary name beside `path`, flushes it and renames it into
// place; an errno or 0. The caller flushes the folder.
int writeFlushed(const QString& path, const QByteArray& data)
{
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

// The journal, written as writeFlushed does. No fault steps of its own but "journal": it is
// one step of the commit.
int writeJournalFile(const QString& path, const QByteArray& data)
{
    if (const int e = injected("journal"))
        return e;
    return writeFlushed(path, data);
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
    bool undoFailed = false;  // left by a commit whose undo failed, not by a stop
    QString keptFolder;       // being set aside, by the user's choice, into folders of this name
};

// The lines a journal gains before its end: once the undo of its commit has failed, and once
// the user chose to set it aside (with the name of the set-aside's folders), so that whoever
// meets it next, a retry or a start after a stop part-way, carries the set-aside on.
constexpr char UndoFailedLine[] = "STATE undo-failed";
constexpr char SetAsideLine[] = "STATE set-aside ";

// In a set-aside's folder: the journal, and the list of the copies (or, for a journal that
// could not be read, the folders) that could not be reached and were left where they are.
const QString KeptPrefix = QStringLiteral("vemo-kept-");
const QString KeptJournalName = QStringLiteral("commit.journal");
const QString LeftInPlaceName = QStringLiteral("left-in-place.txt");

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
    if (j.undoFailed)
        body += QByteArray(UndoFailedLine) + '\n';
    return body + "END " + crcText(body) + '\n';
}

// The same journal with the state `line` added.
QByteArray marked(const QByteArray& text, const QByteArray& line)
{
    const QByteArray body = text.left(text.lastIndexOf("END ")) + line + '\n';
    return body + "END " + crcText(body) + '\n';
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
    if (text.mid(endAt) != "END " + crcText(body) + '\n')
        return bad(QStringLiteral("it is incomplete or altered"));
    QList<QByteArray> lines = body.split('\n');
    lines.removeLast();  // after the last line break
    Journal j;
    while (!lines.isEmpty() && lines.last().startsWith("STATE ")) {
        const QByteArray state = lines.takeLast();
        const QString kept = QString::fromUtf8(state.mid(qsizetype(sizeof(SetAsideLine)) - 1));
        if (state == UndoFailedLine)
            j.undoFailed = true;
        else if (state.startsWith(SetAsideLine) && plainFileName(kept) && kept.startsWith(KeptPrefix))
            j.keptFolder = kept;
        else
            return bad(QStringLiteral("a line is not as written"));
    }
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
    return !err && crcText(data) == e.hash;
}

// The digits of a work file's name, which begin with the mark of its journal folder.
QStringView workDigits(const QString& name)
{
    return QStringView(name).mid(name.size() - WorkTail + 6, WorkRandomDigits);
}

bool sameFolder(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

bool emptyFolder(const QString& folder)
{
    return QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The places of one data folder's recovery.
struct Places {
    QString home;  // the journal's folder
    QString journal;
    QStringList folders;  // where its work files may be, as the writers reach them, home first
    QString tag;          // the mark of its work files
    AllowedPlaces allowed;
    // What earlier set-asides left where it was: no start removes it.
    QStringList leftFiles, leftFolders;

    Places(const QString& journalFolder, const QStringList& otherFolders)
        : home(cleanFolder(resolve(journalFolder))), journal(dataFile(home, CommitJournalName)), folders{home},
          tag(folderTag(home)), allowed(given(journalFolder, otherFolders))
    {
        for (const QString& f : otherFolders)
            if (!f.trimmed().isEmpty() && !folders.contains(cleanFolder(resolve(f))))
                folders << cleanFolder(resolve(f));
        for (const QString& kept : QDir(home).entryList({KeptPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot)) {
            FileError err;
            const QByteArray list = readAll(dataFile(dataFile(home, kept), LeftInPlaceName), &err);
            for (const QByteArray& line : list.split('\n'))
                if (!line.isEmpty())
                    (line.endsWith('/') ? leftFolders : leftFiles) << QDir::cleanPath(QFile::decodeName(line));
        }
    }

    static QStringList given(const QString& journalFolder, const QStringList& otherFolders)
    {
        QStringList out{journalFolder};
        for (const QString& f : otherFolders)
            if (!f.trimmed().isEmpty())
                out << f;
        return out;
    }

    // A work file of this data folder in `folder`: any in its own folder, those of its mark in
    // the others (another data folder may share them), none that a set-aside left in place.
    bool ours(const QFileInfo& fi, const QString& folder) const
    {
        if (fi.isSymLink() || workFileTarget(fi.fileName()).isEmpty())
            return false;
        if (leftFiles.contains(QDir::cleanPath(fi.absoluteFilePath()))
            || std::any_of(leftFolders.begin(), leftFolders.end(), [&folder](const QString& f) { return sameFolder(f, folder); }))
            return false;
        return folder == home || workDigits(fi.fileName()).startsWith(tag);
    }
};

int removeWorkFiles(const Places& p)
{
    int removed = 0;
    for (const QString& folder : p.folders) {
        const QFileInfoList list = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& fi : list)
            if (p.ours(fi, folder) && ::unlink(native(fi.absoluteFilePath()).constData()) == 0)
                ++removed;
    }
    return removed;
}

// The staged and kept copies a finished change names, wherever they are (beside a linked
// file too), removed once its journal is gone.
void removeCopies(const Journal& j)
{
    QStringList folders;
    for (const JournalEntry& e : j.entries)
        for (const QString& copy : {e.tmpPath(), e.keepPath()})
            if (!copy.isEmpty() && isPlainFile(copy) && ::unlink(native(copy).constData()) == 0
                && !folders.contains(e.folder))
                folders << e.folder;
    for (const QString& f : folders)
        (void)flushFolder(f);
}

// A name for a set-aside's folders ("vemo-kept-<time>") that none of `folders` holds yet.
QString freshKeptName(const QStringList& folders)
{
    const QString stamp = KeptPrefix + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stamp;
    auto taken = [&folders](const QString& n) {
        return std::any_of(folders.begin(), folders.end(), [&n](const QString& f) { return standing(dataFile(f, n)); });
    };
    for (int n = 2; taken(name); ++n)
        name = QStringLiteral("%1-%2").arg(stamp).arg(n);
    return name;
}

// Moves copies into a folder of their own beside them, named `name` in every folder (one that
// an earlier part of the same set-aside made is used again), each under the name of its file,
// and lists where each went. After a failure it moves nothing more.
class Aside {
public:
    Aside(CommitRecovery& r, QString name) : r_(r), name_(std::move(name)) {}
    bool ok() const { return ok_; }

    void move(const QString& from, const QString& folder, const QString& name, const QString& of)
    {
        const QString dir = dirIn(folder);
        if (dir.isEmpty())
            return;
        const QString to = dataFile(dir, name);
        int e = injected("set aside");
        if (!e && ::rename(native(from).constData(), native(to).constData()) != 0)
            e = errno;
        if (e)
            return fail(errorForErrno(e, from, QStringLiteral("set aside")).description);
        touched_ << folder << dir;
        if (!of.isEmpty())
            r_.setAside << QDir::toNativeSeparators(to) + QStringLiteral(": ") + of;
    }

    // Whether an earlier part of this set-aside moved the copy `name` from `folder`; it is
    // listed as one set aside now.
    bool moved(const QString& folder, const QString& name, const QString& of)
    {
        const QString at = dataFile(dataFile(folder, name_), name);
        if (!isPlainFile(at))
            return false;
        r_.setAside << QDir::toNativeSeparators(at) + QStringLiteral(": ") + of;
        return true;
    }

    void write(const QString& folder, const QString& name, const QByteArray& data)
    {
        const QString dir = dirIn(folder);
        if (dir.isEmpty())
            return;
        const QString to = dataFile(dir, name);
        int e = injected("set aside");
        if (!e)
            e = writeFlushed(to, data);
        if (e)
            return fail(errorForErrno(e, to, QStringLiteral("write")).description);
        touched_ << dir;
    }

    ~Aside()
    {
        touched_.removeDuplicates();
        for (const QString& f : touched_)
            (void)flushFolder(f);
    }

private:
    void fail(const QString& why)
    {
        r_.problems << why;
        ok_ = false;
    }
    // The set-aside's folder beside `folder`, made when first needed.
    QString dirIn(const QString& folder)
    {
        if (!ok_)
            return {};
        const QString dir = dataFile(folder, name_);
        if (dirs_.contains(dir))
            return dir;
        errno = 0;
        if (!QDir().mkpath(dir)) {
            fail(errorForErrno(errno ? errno : EACCES, dir, QStringLiteral("create")).description);
            return {};
        }
        dirs_ << dir;
        return dir;
    }

    CommitRecovery& r_;
    QString name_;
    QStringList dirs_;
    QStringList touched_;
    bool ok_ = true;
};

// A copy's name in a set-aside's folder: its file's name, whether it holds the old content or
// the new, and the digits that tell two copies of one file apart.
QString keptName(const QString& target, const QString& copy)
{
    const bool old = copy.endsWith(QLatin1String(".old"));
    return target + (old ? QStringLiteral(".before-") : QStringLiteral(".after-")) + workDigits(copy).toString();
}

QString keptOf(const QString& copy, const QString& file)
{
    return (copy.endsWith(QLatin1String(".old")) ? QStringLiteral("the old content of ") : QStringLiteral("the new content of "))
        + QDir::toNativeSeparators(file);
}

// The folders of `entries` that cannot be seen as they are: not there, or standing in for the
// real one (a mount point without its disk, a folder made again): a file that existed is not
// there, nor its copies, or the folder is empty while the journal names files in it.
QStringList unreachableFolders(const Places& p, const std::vector<JournalEntry>& entries)
{
    QStringList out;
    for (const JournalEntry& e : entries)
        if (!out.contains(e.folder)
            && (!QFileInfo(e.folder).isDir()
                || (e.existed && !standing(e.targetPath()) && !standing(e.tmpPath()) && !standing(e.keepPath()))))
            out << e.folder;
    for (const JournalEntry& e : entries)
        if (!out.contains(e.folder) && !sameFolder(e.folder, p.home) && emptyFolder(e.folder))
            out << e.folder;
    return out;
}

// Which files of the reachable folders hold the new content and which the old; a file the
// change was making that does not hold the new content is in neither.
void sortOut(CommitRecovery& r, const std::vector<JournalEntry>& entries)
{
    for (const JournalEntry& e : entries) {
        if (r.unreachable.contains(e.folder))
            continue;
        if (holdsNewContent(e.targetPath(), e))
            r.newFiles << e.targetPath();
        else if (e.existed)
            r.oldFiles << e.targetPath();
    }
}

CommitRecovery described(const Journal& j)
{
    CommitRecovery r;
    r.change = j.what;
    r.undoFailed = j.undoFailed;
    for (const JournalEntry& e : j.entries)
        r.files << e.targetPath();
    return r;
}

// A usable journal: the change finished, where every staged copy is there whole, else undone.
CommitRecovery finishJournal(const Places& p, const Journal& j)
{
    CommitRecovery r = described(j);
    const std::vector<JournalEntry>& entries = j.entries;
    // A folder not there now (a disk not plugged in, a share not mounted) may hold a mix:
    // nothing is touched and the journal waits for a start that reaches every folder.
    r.unreachable = unreachableFolders(p, entries);
    if (!r.unreachable.isEmpty()) {
        sortOut(r, entries);
        r.outcome = CommitRecovery::Outcome::Failed;
        return r;
    }
    bool forward = true;
    bool staged = false;
    for (const JournalEntry& e : entries) {
        const bool copy = isPlainFile(e.tmpPath());
        staged = staged || copy;
        if (!(copy ? holdsNewContent(e.tmpPath(), e) : holdsNewContent(e.targetPath(), e)))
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
        sortOut(r, entries);
        r.outcome = CommitRecovery::Outcome::Failed;
        return r;
    }
    using Outcome = CommitRecovery::Outcome;
    r.outcome = !forward ? Outcome::Undone : staged ? Outcome::Completed : Outcome::AlreadyComplete;
    // The change is finished or undone: the journal goes, then the copies it named, which stay
    // with a journal that stays.
    if (const FileError e = clearJournal(p.journal, r.files)) {
        r.journalLeft = true;
        r.problems << e.description;
        return r;
    }
    removeCopies(j);
    return r;
}

// A usable journal set aside by the user's choice: first marked so, then its copies that can
// be reached, then the list of those that cannot, then the journal itself, so that it stays
// while any copy is left, and whoever meets it next carries the set-aside on, into the same
// folders, instead of finishing or undoing a change whose copies are partly aside.
CommitRecovery setAsideJournal(const Places& p, const Journal& j, const QByteArray& text)
{
    CommitRecovery r = described(j);
    r.unreachable = unreachableFolders(p, j.entries);
    sortOut(r, j.entries);
    r.keptFolder = j.keptFolder;
    if (r.keptFolder.isEmpty()) {
        QStringList folders{p.home};
        for (const JournalEntry& e : j.entries)
            folders << e.folder;
        const QString name = freshKeptName(folders);
        if (const int e = writeJournalFile(p.journal, marked(text, SetAsideLine + name.toUtf8()))) {
            r.problems << errorForErrno(e, p.journal, QStringLiteral("write")).description;
            r.outcome = CommitRecovery::Outcome::Failed;
            return r;
        }
        (void)flushFolder(p.home);
        r.keptFolder = name;
    }
    Aside aside(r, r.keptFolder);
    QByteArray left;
    for (const JournalEntry& e : j.entries)
        for (const QString& copy : {e.keep, e.tmp}) {
            if (copy.isEmpty())
                continue;
            const QString path = dataFile(e.folder, copy);
            if (r.unreachable.contains(e.folder)) {
                r.leftInPlace << QDir::toNativeSeparators(path);
                left += QFile::encodeName(path) + '\n';
            } else if (isPlainFile(path)) {
                aside.move(path, e.folder, keptName(e.target, copy), keptOf(copy, e.targetPath()));
            } else {
                (void)aside.moved(e.folder, keptName(e.target, copy), keptOf(copy, e.targetPath()));
            }
        }
    if (!left.isEmpty())
        aside.write(p.home, LeftInPlaceName, left);
    aside.move(p.journal, p.home, KeptJournalName, {});
    r.outcome = aside.ok() ? CommitRecovery::Outcome::SetAside : CommitRecovery::Outcome::Failed;
    return r;
}

// The folders a journal that cannot be used seems to name, read from its lines as far as
// they go.
QStringList foldersNamedIn(const QByteArray& text)
{
    QStringList out;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() != 7)
            continue;
        const QString folder = QFile::decodeName(QByteArray::fromPercentEncoding(f[3]));
        if (!folder.isEmpty() && !out.contains(cleanFolder(folder)))
            out << cleanFolder(folder);
    }
    return out;
}

// A journal that cannot be used: no file is replaced; the work files of the folders it may
// name, which may be all that is left of a file (the old content of one already replaced, the
// new content of one not yet), are moved, each under the name of its file, into a folder of
// their own beside them, and the journal last. While a folder it may name cannot be reached
// the journal stays, unless the user chose to set it aside.
CommitRecovery settleUnusable(const Places& p, const QByteArray& text, const QString& why, bool chosen)
{
    CommitRecovery r;
    r.problems << QStringLiteral("The record of an interrupted change cannot be used: ") + why;
    const QStringList named = foldersNamedIn(text);
    for (const QString& f : p.folders) {
        const bool isNamed = std::any_of(named.begin(), named.end(), [&f](const QString& n) { return sameFolder(n, f); });
        if (!QFileInfo(f).isDir() ? (isNamed || named.isEmpty()) : (isNamed && f != p.home && emptyFolder(f)))
            r.unreachable << f;
    }
    if (!r.unreachable.isEmpty() && !chosen) {
        r.outcome = CommitRecovery::Outcome::Failed;
        return r;
    }
    const QString name = freshKeptName(p.folders);
    if (chosen)
        r.keptFolder = name;
    Aside aside(r, name);
    for (const QString& folder : p.folders) {
        if (r.unreachable.contains(folder) || !QFileInfo(folder).isDir())
            continue;
        const QFileInfoList list = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo& fi : list)
            if (p.ours(fi, folder) && aside.ok())
                aside.move(fi.absoluteFilePath(), folder, keptName(workFileTarget(fi.fileName()), fi.fileName()),
                           keptOf(fi.fileName(), dataFile(folder, workFileTarget(fi.fileName()))));
    }
    if (!r.unreachable.isEmpty()) {
        QByteArray left;
        for (const QString& f : r.unreachable)
            left += QFile::encodeName(f) + "/\n";
        aside.write(p.home, LeftInPlaceName, left);
    }
    aside.move(p.journal, p.home, KeptJournalName, {});
    using Outcome = CommitRecovery::Outcome;
    r.outcome = !aside.ok() ? Outcome::Failed : chosen ? Outcome::SetAside : Outcome::Damaged;
    return r;
}

CommitRecovery settle(const QString& journalFolder, const QStringList& otherFolders, bool setAside)
{
    if (journalFolder.trimmed().isEmpty())
        return {};
    const Places p(journalFolder, otherFolders);
    const QFileInfo jfi(p.journal);
    CommitRecovery r;
    if (jfi.exists() || jfi.isSymLink()) {
        QString why;
        QByteArray text;
        std::optional<Journal> j;
        if (jfi.isSymLink() || !jfi.isFile() || jfi.size() > 16 * 1024 * 1024) {
            why = QStringLiteral("it is not a file the program wrote");
        } else {
            FileError err;
            text = readAll(p.journal, &err);
            if (err)
                why = err.description;
            else
                j = parseJournal(text, p.allowed, &why);
        }
        if (!j)
            return settleUnusable(p, text, why, setAside);
        r = setAside || !j->keptFolder.isEmpty() ? setAsideJournal(p, *j, text) : finishJournal(p, *j);
        // No work file goes while a journal stands.
        if (r.outcome == CommitRecovery::Outcome::Failed || r.outcome == CommitRecovery::Outcome::SetAside
            || r.journalLeft)
            return r;
    }
    r.workFilesRemoved = removeWorkFiles(p);
    return r;
}

} // namespace

CommitRecovery recoverCommit(const QString& journalFolder, const QStringList& otherFolders)
{
    return settle(journalFolder, otherFolders, false);
}

CommitRecovery setAsideCommit(const QString& journalFolder, const QStringList& otherFolders)
{
    return settle(journalFolder, otherFolders, true);
}

StagedFiles::StagedFiles(QString journalFolder) : journalFolder_(std::move(journalFolder)) {}

StagedFiles::~StagedFiles() { discard(); }

FileError StagedFiles::stage(const QString& path, const QByteArray& data)
{
    Entry e;
    e.target = finalTarget(resolve(path));
    e.existed = QFileInfo::exists(e.target);
    e.hash = crcText(data);
    e.size = data.size();
    if (tag_.isEmpty())
        tag_ = folderTag(journalFolder_.isEmpty() ? folderOf(e.target) : resolve(journalFolder_));
    FileError err;
    const int fd = openTemp(e.target, &e.tmp, &err, tag_);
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
        // The journal and the kept files stay, so that the next start puts the rest back; the
        // journal says so, and no writer of this process touches its files meanwhile.
        for (Entry& e : entries_)
            if (!e.tmp.isEmpty())
                ::unlink(native(e.tmp).constData());
        if (!journal_.isEmpty()) {
            if (writeJournalFile(journal_, marked(journalText_, UndoFailedLine)) == 0)
                (void)flushFolder(folderOf(journal_));
            notePending(journal_, targets(), false);
        }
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
    // can finish or undo it, so nothing may write over them. Only the journal of a change that
    // stands, whose removal failed, is removed now.
    if (standing(path))
        if (FileError err = settleStandingJournal(path)) {
            discard();
            return err;
        }
    for (Entry& e : entries_)
        if (e.existed)
            if (FileError err = keepOld(e.target, &e.keep, tag_)) {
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
        journalText_ = journalText(j);
        int err = writeJournalFile(path, journalText_);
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
    (void)clearJournal(journal_, targets());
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
    if (FileError refused = pendingRefusal(p))
        return refused;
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
    if (FileError refused = pendingRefusal(p))
        return refused;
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
    if (FileError refused = pendingRefusal(p))
        return refused;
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
    for (const QString& end : {src, dst})
        if (FileError refused = pendingRefusal(end))
            return refused;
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

FolderListing listFolder(const QString& folder)
{
    FolderListing out;
    int err = injected("list folder");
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
    if (!err) {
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

} // namespace vemo::files
