#include "core/EntriesLetGo.h"
#include "core/FileIO.h"
#include "core/FileIOInternal.h"
#include "core/LeftEmpty.h"
#include <QDir>
#include <QFileInfo>
#include <QMutex>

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

LetGoGather gatherNow()
{
    QMutexLocker lock(&gatherLock());
    return gatherHook();
}

// Whether a write of `path` is watched: a data file of the program's own, written by the program
// itself (a copy put in is another folder's file, taken whole).
bool watched(const QString& path)
{
    return !CopiedIn::active() && ownDataFileName(QFileInfo(path).fileName()) && gatherNow();
}

} // namespace

QString letGoPath(const QString& path)
{
    const QFileInfo fi(path);
    return dataFile(dataFile(fi.absolutePath(), LetGoFolder), fi.fileName().toLower());
}

QByteArray letGoHeld(const QString& path)
{
    FileError err;
    return readAllIfThere(letGoPath(path), &err).value_or(QByteArray());
}

LetGoGather setLetGoGather(LetGoGather gather)
{
    QMutexLocker lock(&gatherLock());
    return std::exchange(gatherHook(), std::move(gather));
}

std::optional<QByteArray> letGoAfter(const QString& path, const std::optional<QByteArray>& after)
{
    if (!watched(path))
        return std::nullopt;
    FileError err;
    const std::optional<QByteArray> before = readAllIfThere(path, &err);
    if (err || !before || before->isEmpty())
        return std::nullopt;  // nothing there to take out, or not known what
    const QByteArray store = readAllIfThere(letGoPath(path), &err).value_or(QByteArray());
    if (err)
        return std::nullopt;
    return gatherNow()(QFileInfo(path).fileName(), store, *before, after.value_or(QByteArray()));
}

LetGoWatch::LetGoWatch(const QString& path, const QString& target) : path_(path), target_(target.isEmpty() ? path : target)
{
    if (!watched(path_))
        return;
    FileError err;
    before_ = readAllIfThere(target_, &err);
    if (err || (before_ && before_->isEmpty()))
        before_.reset();
}

void LetGoWatch::done(bool removed)
{
    if (!before_)
        return;
    const LetGoGather gather = gatherNow();
    if (!gather)
        return;
    FileError err;
    const QByteArray after = removed ? QByteArray() : readAll(target_, &err);
    if (err)
        return;
    const QString at = letGoPath(path_);
    const QByteArray store = readAllIfThere(at, &err).value_or(QByteArray());
    if (err)
        return;
    if (const std::optional<QByteArray> now = gather(QFileInfo(path_).fileName(), store, *before_, after); now && *now != store)
        keepLetGo({{at, *now}});
}

void keepLetGo(const QHash<QString, QByteArray>& stores)
{
    for (auto it = stores.begin(); it != stores.end(); ++it)
        if (QDir().mkpath(QFileInfo(it.key()).absolutePath()) && detail::writeFlushed(it.key(), *it) == 0)
            (void)detail::flushFolder(QFileInfo(it.key()).absolutePath());
}

} // namespace vemo::files
