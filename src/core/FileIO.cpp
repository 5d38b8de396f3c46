#include "core/FileIO.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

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

FileError writeAtomic(const QString& path, const QByteArray& data)
{
    const QString p = resolve(path);
    QSaveFile f(p);
    if (!f.open(QIODevice::WriteOnly))
        return errorFor(QFileDevice::OpenError, p, QStringLiteral("open"));
    if (f.write(data) != data.size()) {
        auto e = errorFor(f.error() == QFileDevice::NoError ? QFileDevice::WriteError : f.error(), p,
                          QStringLiteral("write"));
        f.cancelWriting();
        return e;
    }
    // QSaveFile buffers; a write that fails only when flushed (disk full) would otherwise
    // still be committed, replacing the live file with a cut one.
    if (!f.flush()) {
        auto e = errorFor(f.error() == QFileDevice::NoError ? QFileDevice::WriteError : f.error(), p,
                          QStringLiteral("write"));
        f.cancelWriting();
        return e;
    }
    if (!f.commit())
        return errorFor(f.error() == QFileDevice::NoError ? QFileDevice::RenameError : f.error(), p,
                        QStringLiteral("replace"));
    return {};
}

FileError append(const QString& path, const QByteArray& data)
{
    const QString p = resolve(path);
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return errorFor(QFileDevice::OpenError, p, QStringLiteral("open"));
    if (f.write(data) != data.size() || !f.flush())
        return errorFor(f.error() == QFileDevice::NoError ? QFileDevice::WriteError : f.error(), p,
                        QStringLiteral("write"));
    return {};
}

FileError writeAt(const QString& path, qint64 pos, const QByteArray& data)
{
    const QString p = resolve(path);
    QFile f(p);
    if (!f.exists())
        return errorFor(QFileDevice::OpenError, p, QStringLiteral("open"));
    if (!f.open(QIODevice::ReadWrite))
        return errorFor(QFileDevice::OpenError, p, QStringLiteral("open"));
    if (pos < 0 || pos > f.size()) {
        FileError e;
        e.number = FileErr::BadRecordNumber;
        e.path = p;
        e.description = QStringLiteral("Bad record number: %1").arg(QDir::toNativeSeparators(p));
        return e;
    }
    if (!f.seek(pos) || f.write(data) != data.size() || !f.flush())
        return errorFor(f.error() == QFileDevice::NoError ? QFileDevice::WriteError : f.error(), p,
                        QStringLiteral("write"));
    return {};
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
