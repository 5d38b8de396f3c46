#pragma once
// Report layouts: each report and several lists keep their style, printer orientation,
// grid lines and column widths in the settings store under their report key, as
// "style,orient,gridlines,width1,width2,...", e.g. 0,2,True,2560,3840,1280.
#include "core/FileIO.h"
#include <QString>

namespace vemo {

class Sheet;
struct ReportStyleState;

// Most fields a stored layout is read for: style, orientation, grid lines and 28 widths.
constexpr int ReportLayoutFieldsHeld = 31;

// Reads the layout stored under `RepKey` and sets the style, orientation and grid lines and
// the widths of the grid's columns (only columns 1 to 28, only those the grid has; a width
// that is not a positive whole number in range ends the widths). Returns true only when a
// stored layout was applied.
// A blank key: style 0, landscape, nothing else changes. No stored layout: style 0,
// landscape, grid lines on. A damaged style or orientation takes its default (0, landscape).
// Widths laid for another grid font than the grid's default font are not applied, and the
// result is false, so that the caller lays the columns afresh. A store that cannot be read
// counts as holding no layout, its failure in `unread` for the caller to tell.
bool LoadReportLayout(const QString& RepKey, ReportStyleState& look, qint16& RepOrient, Sheet* SS1, FileError* unread);

// The layout text of a window: style (0 when outside 0..3), orientation, grid lines and
// the width of every column of the grid.
QString ReportLayoutValue(int RepStyle, int RepOrient, bool RepGridLines, const Sheet& SS1);

// The write of a window that closes: nothing for a blank key; a style outside 0..3 (or any
// style when `plainStyle`, as the code lists and the broker list do) becomes 0 first. The
// grid's default font is kept beside it, as the font the widths were laid for.
FileError SaveReportLayout(const QString& RepKey, ReportStyleState& look, qint16 RepOrient,
                           const Sheet& SS1, bool plainStyle = false);

// The stored layout with its first three fields replaced and its widths kept; a stored
// value shorter than 8 characters keeps no widths.
QString ReplaceLayoutHead(const QString& stored, int RepStyle, int RepOrient, bool RepGridLines);

// What the report-format dialog writes when it closes: a style outside 0..3 becomes 0;
// nothing is written for a blank key, nor where the stored layout, whose widths it keeps,
// cannot be read (that failure is returned).
FileError SaveReportFormatChoice(const QString& RepKey, ReportStyleState& look, qint16 RepOrient);

} // namespace vemo
