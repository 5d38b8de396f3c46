#pragma once
// A folder's files compared across runs: the record of the code changes made keeps the time of
// each change, which no two runs share.
#include "portfolio/PendingCodeChanges.h"
#include <QByteArray>
#include <QRegularExpression>
#include <QString>

// The bytes of the file `name` (a path, or a name alone), the times taken out of that record.
inline QByteArray timeless(const QString& name, const QByteArray& bytes)
{
    if (!name.endsWith(vemo::CodeChangesMadeFile))
        return bytes;
    return QString::fromLatin1(bytes).remove(QRegularExpression(QStringLiteral(",[0-9T:-]+(?=\\r\\n)"))).toLatin1();
}
