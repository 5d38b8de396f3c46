#include "core/FileIO.h"
#include "core/FileIOInternal.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vemo::files {

using namespace detail;

namespace {

// The second name of the file at `path` as `kept`; an error number where none was given.
int secondName(const QString& path, const QString& kept, FileError* refused)
{
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0) {
        *refused = errorForErrno(errno, path, QStringLiteral("read"));
        return -1;
    }
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        *refused = notAFileRefusal(path);
        return -1;
    }
    if (const int e = injected("set aside"))
        return e;
    if (S_ISLNK(st.st_mode)) {
        // A link is kept as one, naming what it named from its own folder.
        int why = 0;
        const std::optional<QByteArray> text = linkText(path, &why);
        const QString named = text ? QDir(folderOf(path)).absoluteFilePath(QFile::decodeName(*text)) : QString();
        return !text ? why : ::symlink(native(named).constData(), native(kept).constData()) != 0 ? errno : 0;
    }
    if (::link(native(path).constData(), native(kept).constData()) == 0)
        return 0;
    const int e = errno;
    // A file system that gives a file no second name: a copy of its own, flushed.
    if (e == EPERM || e == EXDEV || e == EMLINK || e == ENOTSUP || e == ENOSYS) {
        QByteArray crc;
        qint64 size = 0;
        return copyFlushed(path, kept, &crc, &size);
    }
    return e;
}

} // namespace

FileError keepApart(const QStringList& paths, const QString& folder)
{
    if (paths.isEmpty())
        return {};
    if (const int e = injected("make folder"))
        return errorForErrno(e, folder, QStringLiteral("make"));
    if (::mkdir(native(folder).constData(), 0777) == 0) {
        if (const FileError f = syncFolder(folderOf(folder), folder))
            return f;
    } else if (errno != EEXIST) {
        return errorForErrno(errno, folder, QStringLiteral("make"));
    }
    QStringList made;
    auto dropMade = [&made] {
        for (const QString& kept : std::as_const(made))
            ::unlink(native(kept).constData());
    };
    for (const QString& path : paths) {
        const QString kept = dataFile(folder, QFileInfo(path).fileName());
        FileError refused;
        if (const int e = secondName(path, kept, &refused)) {
            dropMade();
            return refused ? refused : errorForErrno(e, kept, QStringLiteral("write"));
        }
        made << kept;
    }
    if (const FileError f = syncFolder(folder, made.constLast())) {
        dropMade();
        return f;
    }
    return {};
}

} // namespace vemo::files
