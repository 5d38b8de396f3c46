#pragma once
// A folder's files compared across runs: the record of the code changes made keeps the time of
// each change, which no two runs share; and the time a copy was taken, which tells the changes
// it is older than.
#include "portfolio/PendingCodeChanges.h"
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>

// The bytes of the file `name` (a path, or a name alone), the times taken out of that record.
inline QByteArray timeless(const QString& name, const QByteArray& bytes)
{
    if (!name.endsWith(vemo::CodeChangesMadeFile))
        return bytes;
    return QString::fromLatin1(bytes).remove(QRegularExpression(QStringLiteral(",[0-9T:-]+(?=\\r\\n)"))).toLatin1();
}

// The files of `folder` (a backup) as taken an hour ago: a code change made now is later than each.
inline bool takenAnHourAgo(const QString& folder)
{
    const QDateTime then = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        QFile f(QDir(folder).filePath(name));
        if (!f.open(QIODevice::ReadWrite) || !f.setFileTime(then, QFileDevice::FileModificationTime))
            return false;
    }
    return true;
}
