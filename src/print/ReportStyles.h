#pragma once
// Report styles: four named sets of eight fonts, one for each kind of report line, kept in
// the settings store under "<style>.<element>" (0.0 to 3.7). Report and list windows load
// the style their layout names, format each grid row with it and print with it.
#include "core/FileIO.h"
#include "core/ReportStyleState.h"
#include "core/Sheet.h"
#include <QString>
#include <QStringList>
#include <array>

namespace vemo {

class PrintDevice;
struct PrintState;

constexpr int ReportStyleCount = 4;  // "Default", "Style 1", "Style 2", "Style 3"

// Caption of an element as the style editor shows it; empty outside 0..7.
QString ReportElementCaption(int element);
// Size and bold of an element when its stored value says nothing.
double ReportElementDefaultSize(int element);
bool ReportElementDefaultBold(int element);
// The editor's list entries: "Default", "Style 1", "Style 2", "Style 3".
QStringList ReportStyleNames();

// Settings-store key of one element of a style: "2.5".
QString ReportStyleKey(int style, int element);

// Splits a stored value into fields: double quotes are dropped, each comma ends a field.
// At most `maxFields` are kept; a value that is blank gives no fields.
QStringList SplitStoredFields(const QString& value, int maxFields);

// One element read from its stored text; every field that is missing, blank or damaged
// (a size that is not a positive number, a truth value that is neither True, False nor a
// number, a colour that is not a colour) takes its value from `defaults`.
SheetFont ParseReportStyleValue(const QString& value, const SheetFont& defaults);
// The stored text of one element: Arial,12,True,False,False,False,0.
QString ReportStyleValue(const SheetFont& font);

// Fills the eight elements of look.RepFonts for the style look.RepStyle from the store,
// with each element's own size and bold as defaults and printer font 1's name. A blank
// printer font 1 becomes "Times New Roman" at 9 points (the shared values change). A store
// that cannot be read gives every element its default, the failure in `unread` for the
// caller to tell.
void LoadReportFonts(ReportStyleState& look, PrintState& print, FileError* unread);
// The same with one plain default for every element: printer font 1's name and size, not
// bold. A blank printer font 1 becomes "Arial" at 9 points. The style editor uses it when
// another style is chosen.
void LoadReportFontsPlain(ReportStyleState& look, PrintState& print, FileError* unread);
// Writes the eight elements of look.RepStyle to the store; stops at the first failure.
FileError SaveReportFonts(const ReportStyleState& look);

// Formats row `row` of the grid, columns 1 to its last, in the element's font, and leaves
// that row selected; a row of the title or column-headings element becomes a heading row
// (Sheet::setHeadingRow), a row of another element ceases to be one. An element outside 0..7
// or a row below 1 changes nothing.
void ApplyReportFonts(Sheet& SS1, const ReportStyleState& look, int row, int element);
// Switches the printer to the element's font and colour.
void SetPrinterFont(PrintDevice& printer, const ReportStyleState& look, int element);
// Makes (row, col) the grid's active cell and returns its font colour as the platform's
// blue-green-red integer; 0 for a cell outside the grid.
qint32 GetCellFont(Sheet& SS1, int row, int col);

} // namespace vemo
