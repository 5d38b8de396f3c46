#pragma once
// A builder's Sheet against a golden file in tests/data/: the sheet is written by the
// program's own CSV exporter and compared line by line, so a changed column, rounding or
// total shows as the lines that differ. Golden files keep LF line ends for readable diffs
// (the exporter's CR LF is checked by its own tests).
//
// To accept a deliberate change, run the test with VEMO_UPDATE_GOLDEN=1: the file is written
// from the sheet instead of compared; review its diff before committing it.
#include "core/Sheet.h"
#include "core/SheetExport.h"
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>

namespace vemo::testing {

inline QString goldenPath(const QString& name)
{
    return QStringLiteral(VEMO_TEST_DATA "/") + name;
}

// The first `maxShown` lines that differ, numbered from 1, and the line counts.
inline QString goldenDiff(const QStringList& expected, const QStringList& actual, int maxShown = 12)
{
    QString out;
    int differing = 0;
    const qsizetype n = std::max(expected.size(), actual.size());
    for (qsizetype i = 0; i < n; ++i) {
        const auto line = [i](const QStringList& lines) {
            return i < lines.size() ? QLatin1Char('"') + lines[i] + QLatin1Char('"')
                                    : QStringLiteral("(no line)");
        };
        if (line(expected) == line(actual) || ++differing > maxShown)
            continue;
        out += QStringLiteral("  line %1:\n    expected %2\n    actual   %3\n")
                   .arg(i + 1)
                   .arg(line(expected), line(actual));
    }
    if (differing > maxShown)
        out += QStringLiteral("  ... and %1 more\n").arg(differing - maxShown);
    out += QStringLiteral("  %1 line(s) differ; expected %2 lines, got %3\n")
               .arg(differing)
               .arg(expected.size())
               .arg(actual.size());
    return out;
}

inline QStringList csvLines(QByteArray bytes)
{
    bytes.replace("\r\n", "\n");
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // the end of the last line
    return lines;
}

// EXPECT_TRUE(MatchesGoldenCsv(sheet, "portfolio-list.csv"));
inline ::testing::AssertionResult MatchesGoldenCsv(const Sheet& sheet, const QString& name,
                                                   bool headingLine = true)
{
    const QStringList actual = csvLines(sheetToCsv(sheet, headingLine));
    const QString path = goldenPath(name);
    const QString how = QStringLiteral("To accept the sheet as it is now, run the test with "
                                       "VEMO_UPDATE_GOLDEN=1 and review the change to ") + path;
    if (qEnvironmentVariableIntValue("VEMO_UPDATE_GOLDEN") == 1) {
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write((actual.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0
            || !f.commit())
            return ::testing::AssertionFailure() << "cannot write the golden file " << path.toStdString();
        std::fprintf(stderr, "golden file written: %s\n", qPrintable(path));
        return ::testing::AssertionSuccess();
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "no golden file " << path.toStdString() << ".\n"
                                             << how.toStdString();
    const QStringList expected = csvLines(f.readAll());
    if (expected == actual)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name.toStdString() << " differs from its golden file:\n"
                                         << goldenDiff(expected, actual).toStdString() << how.toStdString();
}

} // namespace vemo::testing
