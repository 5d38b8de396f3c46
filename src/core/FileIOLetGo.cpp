/*
 * Passes an installed gather function the contents of one of the program's own data files before
 * and after a write, and keeps the bytes it answers with in a separate store for that file.
 * letGoAfter only returns the new store, so it must run while the old contents still stand.
 * LetGoWatch reads them when built, and its done(), called after the write, saves through
 * keepLetGo. The gather function is shared by all threads behind a mutex.
 */
#include "core/EntriesLetGo.h"
#include "core/FileIO.h"
#include "core/FileIOInternal.h"
#include "core/LeftEmpty.h"
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vemo::files {

namespace {

QMutex& gatherLock()
{
    static QMutex m;
    return m;
}
LetGoGather& gatherHook()
{
    static LetGoGather g;
    return g;
}

// Returns a copy, so the lock is free again before the function is called; QMutex is not
// recursive, and a gather that reached setLetGoGather under it would deadlock.
LetGoGather gatherNow()
{
    QMutexLocker lock(&gatherLock());
    return gatherHook();
}

// Whether a write of `path` is watched: a data file of the program's own, written by the program
// itself (a copy put in, `copy`, is another folder's file, taken whole).
bool watched(const QString& path, bool copy)
{
    return !copy && ownDataFileName(QFileInfo(path).fileName()) && gatherNow();
}

} // namespace

std::optional<QByteArray> readByDescriptor(const QString& path)
{
    // Opened without waiting, so that a pipe or a device in a file's place is refused, never read.
    const int fd = ::open(detail::native(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A missing file reads as empty bytes and other failures as nullopt, which lets callers tell
    // "no store yet" from "store unreadable".
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray out;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        out.append(buffer, qsizetype(n));
    }
    ::close(fd);
    return out;
}

QString letGoPath(const QString& path)
{
    const QFileInfo fi(path);
    // Lower-casing the name gives Names.dat and NAMES.DAT in one folder the same store.
    return dataFile(dataFile(fi.absolutePath(), LetGoFolder), fi.fileName().toLower());
}

QByteArray letGoHeld(const QString& path)
{
    return readByDescriptor(letGoPath(path)).value_or(QByteArray());
}

LetGoGather setLetGoGather(LetGoGather gather)
{
    QMutexLocker lock(&gatherLock());
    return std::exchange(gatherHook(), std::move(gather));
}

std::optional<QByteArray> letGoAfter(const QString& path, const std::optional<QByteArray>& after, bool copy)
{
    if (!watched(path, copy))
        return std::nullopt;
    const std::optional<QByteArray> before = readByDescriptor(path);
    if (!before || before->isEmpty())
        return std::nullopt;  // nothing there to take out, or not known what
    const std::optional<QByteArray> store = readByDescriptor(letGoPath(path));
    // Taking an unreadable store as empty, as letGoHeld does, would lose what it holds once the
    // answer is written.
    if (!store)
        return std::nullopt;
    return gatherNow()(QFileInfo(path).fileName(), *store, *before, after.value_or(QByteArray()));
}

LetGoWatch::LetGoWatch(const QString& path, const QString& target, bool copy)
    : path_(path), target_(target.isEmpty() ? path : target)
{
    if (!watched(path_, copy))
        return;
    before_ = readByDescriptor(target_);
    // Empty contents have nothing to lose, so they are treated like an unwatched path and done()
    // returns at once.
    if (before_ && before_->isEmpty())
        before_.reset();
}

void LetGoWatch::done(bool removed)
{
    if (!before_)
        return;
    const LetGoGather gather = gatherNow();
    if (!gather)
        return;
    // A removal needs no read: the contents afterwards are empty by definition.
    const std::optional<QByteArray> after = removed ? std::optional<QByteArray>(QByteArray()) : readByDescriptor(target_);
    const QString at = letGoPath(path_);
    const std::optional<QByteArray> store = readByDescriptor(at);
    if (!after || !store)
        return;
    // An unchanged store is not rewritten.
    if (const std::optional<QByteArray> now = gather(QFileInfo(path_).fileName(), *store, *before_, *after); now && *now != *store)
        keepLetGo({{at, *now}});
}

void keepLetGo(const QHash<QString, QByteArray>& stores)
{
    // The folder is flushed after the file so that a new store's entry reaches the disk too; a
    // store that fails is passed over without a report.
    for (auto it = stores.begin(); it != stores.end(); ++it)
        if (QDir().mkpath(QFileInfo(it.key()).absolutePath()) && detail::writeFlushed(it.key(), *it) == 0)
            (void)detail::flushFolder(QFileInfo(it.key()).absolutePath());
}

} // namespace vemo::files
