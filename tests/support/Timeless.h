#pragma once
// A folder's files compared across runs: the record of the code changes made keeps the time of
// each change, which no two runs share; and the time a copy was taken, which tells the changes
// it is older than.
#include "portfolio/PendingCodeChanges.h"
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <utime.h>

// The bytes of the file `name` (a path, or a name alone), the times taken out of that record, and
// out of a folder's own record the times its backup's copies were taken.
inline QByteArray timeless(const QString& name, const QByteArray& bytes)
{
    if (name.endsWith(QStringLiteral(".vemo-left-empty")))
        return QString::fromUtf8(bytes)
            .replace(QRegularExpression(QStringLiteral("(\\ncopied-at \\S+) [0-9]+(?=\\n)")), QStringLiteral("\\1"))
            .toUtf8();
    if (!name.endsWith(vemo::CodeChangesMadeFile))
        return bytes;
    return QString::fromLatin1(bytes).remove(QRegularExpression(QStringLiteral(",[0-9T:-]+(?=\\r\\n)"))).toLatin1();
}

// The files of `folder` (a backup; with `flags` Subdirectories, those it set aside too) as taken
// at `then`, by their times and by the times the folder's record keeps of its copies.
inline bool takenAt(const QString& folder, const QDateTime& then,
                    QDirIterator::IteratorFlags flags = QDirIterator::NoIteratorFlags)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden, flags);
    while (it.hasNext()) {
        QFile f(it.next());
        if (it.fileName() == QStringLiteral(".vemo-left-empty")) {
            if (!f.open(QIODevice::ReadOnly))
                return false;
            QList<QByteArray> lines = f.readAll().split('\n');
            f.close();
            for (QByteArray& line : lines)
                if (line.startsWith("copied-at "))
                    line = line.left(line.lastIndexOf(' ') + 1) + QByteArray::number(then.toMSecsSinceEpoch());
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(lines.join('\n')) < 0)
                return false;
            f.close();
        }
        if (!f.open(QIODevice::ReadWrite) || !f.setFileTime(then, QFileDevice::FileModificationTime))
            return false;
    }
    return true;
}

// The files of `folder` (a backup) as taken an hour ago: a code change made now is later than each.
inline bool takenAnHourAgo(const QString& folder) { return takenAt(folder, QDateTime::currentDateTime().addSecs(-3600)); }

// The files of `from`, hidden ones and those of its subfolders too, copied into `to` as a copy that
// keeps no file times leaves them, each file's time now: a backup folder copied to a stick.
inline bool copiedWithTimesNow(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString copy = QDir(to).filePath(QDir(from).relativeFilePath(file));
        if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(file, copy)
            || ::utime(QFile::encodeName(copy).constData(), nullptr) != 0)
            return false;
    }
    return true;
}
