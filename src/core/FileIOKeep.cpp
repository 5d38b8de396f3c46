#include "core/FileIO.h"
#include "core/FileIOInternal.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vemo::files {

using namespace detail;

FileError keepApart(const QString& path, const QString& folder)
{
    const QString kept = dataFile(folder, QFileInfo(path).fileName());
    if (const int e = injected("make folder"))
        return errorForErrno(e, folder, QStringLiteral("make"));
    if (::mkdir(native(folder).constData(), 0777) == 0) {
        if (const FileError f = syncFolder(folderOf(folder), folder))
            return f;
    } else if (errno != EEXIST) {
        return errorForErrno(errno, folder, QStringLiteral("make"));
    }
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0)
        return errorForErrno(errno, path, QStringLiteral("read"));
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        return notAFileRefusal(path);
    if (const int e = injected("set aside"))
        return errorForErrno(e, kept, QStringLiteral("write"));
    int e = 0;
    if (S_ISLNK(st.st_mode)) {
        // A link is kept as one, naming what it named from its own folder.
        int why = 0;
        const std::optional<QByteArray> text = linkText(path, &why);
        const QString named = text ? QDir(folderOf(path)).absoluteFilePath(QFile::decodeName(*text)) : QString();
        e = !text ? why : ::symlink(native(named).constData(), native(kept).constData()) != 0 ? errno : 0;
    } else if (::link(native(path).constData(), native(kept).constData()) != 0) {
        e = errno;
        // A file system that gives a file no second name: a copy of its own, flushed.
        if (e == EPERM || e == EXDEV || e == EMLINK || e == ENOTSUP || e == ENOSYS) {
            QByteArray crc;
            qint64 size = 0;
            e = copyFlushed(path, kept, &crc, &size);
        }
    }
    if (e)
        return errorForErrno(e, kept, QStringLiteral("write"));
    if (const FileError f = syncFolder(folder, kept)) {
        ::unlink(native(kept).constData());
        return f;
    }
    return {};
}

} // namespace vemo::files
