#pragma once
// Writes a Sheet as a spreadsheet file (.xlsx, numbers stay numbers in their display
// formats) or as comma-separated text. Both write a temporary file in the target folder,
// check it, flush it and rename it over the target, so a failure leaves any old file as it
// was; a failure is returned, never swallowed.
#include "core/FileIO.h"
#include "core/Sheet.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vemo {

// The column headings go first as a heading line/row when `headingLine` is true (the caller
// decides: the saving window's first grid shows its column headings).
FileError writeSheetXlsx(const Sheet& sheet, const QString& path, bool headingLine);
// The CSV file starts with the UTF-8 byte-order mark, so that names with accents or a euro
// sign open as written.
FileError writeSheetCsv(const Sheet& sheet, const QString& path, bool headingLine);
inline const QByteArray CsvByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// The comma-separated text, UTF-8, each line ended by CR LF. A heading's first line break
// becomes one blank; every text is trimmed; a field holding a comma, a double quote or a
// line break is enclosed in double quotes with its quotes doubled.
QByteArray sheetToCsv(const Sheet& sheet, bool headingLine);
QString csvField(const QString& text);
// The heading text of a column as one line ("Total" CR LF "Cost" -> "Total Cost").
QString headingLineText(const QString& colText);

// Our number pattern in the spreadsheet's number-format language: the same digits,
// separators, sections and percent; every other literal character escaped. Empty for none.
QString excelNumberFormat(const QString& pattern);

// True when `bytes` is a whole .xlsx package: the archive ends in its directory, every member
// unpacks to its recorded size and checksum, every part is well-formed XML, and the
// workbook's main parts are there.
bool xlsxPackageComplete(QByteArrayView bytes);

} // namespace vemo
