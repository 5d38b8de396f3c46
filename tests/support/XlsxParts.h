#pragma once
// One part of a .xlsx package as text ("xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"),
// read with unzip; empty when it cannot be read.
#include <QProcess>
#include <QString>

namespace vemo::test {

inline QString XlsxPart(const QString& zip, const QString& entry)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/unzip"), {QStringLiteral("-p"), zip, entry});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace vemo::test
