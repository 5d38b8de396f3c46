#pragma once
// The small comma-separated list files of the reference lists (IndClass.dat, RepGroup.dat,
// brokers.dat, HIN<n>.dat): lines ended by CR LF, fields joined by commas, nothing quoted.
// Reading takes a field in double quotes without them; writing refuses what would shift
// fields or lines, since nothing is quoted on write.
#include "core/FileIO.h"
#include <QString>
#include <QStringList>

namespace vemo {

// The fields of one line: blanks around a field dropped, a field in double quotes taken
// without them (it may hold commas). False for an unclosed quote or text after a closing one.
bool SplitListFields(const QString& line, QStringList& fields);

// The lines of the file without their line ends; a missing file gives none and no error. What
// stands in its place that is not a file (a folder, a pipe, a device) is refused (NotAFile)
// and never waited on.
FileError ReadListLines(const QString& path, QStringList& lines);
// The same for a file that must be there: a missing one is FileNotFound.
FileError ReadListFileLines(const QString& path, QStringList& lines);

// The bytes of a list file holding `lines`: the program's code page, each line ended by CR LF.
QByteArray ListFileBytes(const QStringList& lines);

// The whole file replaced by `lines`, each ended by CR LF, atomically; with `backupPath` the
// old file (when there is one) is copied there first.
FileError WriteListLines(const QString& path, const QStringList& lines, const QString& backupPath = {});

// A list of folders (Orxpath.dat, wmpaths.lst), whose paths may hold any letter, as the INI layer
// keeps them: read as UTF-8 where the file is valid UTF-8, else in the code page; written in the
// code page where every line has its bytes there and reads back so, else as UTF-8. A folder with
// a letter the code page lacks (a user's home named in Greek or Polish) is never saved with "?".
FileError ReadPathListLines(const QString& path, QStringList& lines);
FileError WritePathListLines(const QString& path, const QStringList& lines);

// The refusal of a file whose line `lineNo` does not hold what it should (`what`): the error
// names the file and the line.
FileError BadListLine(const QString& path, int lineNo, const QString& what);

// The message refusing a text that cannot stand in a list file (a comma, a double quote or a
// line break); empty when the text can be written.
QString ListFieldRefusal(const QString& text);
inline const QString CommasRefused = QStringLiteral("Commas cannot be used");
inline const QString QuotesRefused = QStringLiteral("Double quotes and line breaks cannot be used");

} // namespace vemo
