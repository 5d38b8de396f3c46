#pragma once
// The report of the period-report window: the window's own values, what its set-up resets
// before every build, the table of the six reports by key, the builders that plug in by
// name, and the steps of the set-up and of the window's commands that need no window.
#include "core/FileIO.h"
#include "core/Sheet.h"
#include "print/StatusGraph.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace vemo {

struct App;
struct ReportContext;

// What the set-up empties before every build. The builders add their own running totals,
// flags and tables here; value-initialising the struct resets them with the rest.
struct PeriodBuildState {
    GraphItems Items;         // GraphItems: the only graph, or the first of two
    int GraphCount = 0;       // items of the single-graph reports
    int SalesGraphCount = 0;  // items of the first graph of the two-graph reports
    GraphItems DivGraphItems; // the second graph (dividends or income)
    int DivGraphCount = 0;
    bool GraphsDrawn = false;
    QString Caption;                     // the caption the builder gave; empty keeps the set-up's
    std::optional<SheetFont> HeadingFont; // the column headings' font the builder chose
};

// The window's values, kept for its lifetime.
struct PeriodReport {
    QString BeginPriceFile;   // "05JAN04.mv"; empty unless the report asks for price lists
    QString EndPriceFile;
    QString BeginPriceDate;   // d/m/yy
    QString BeginPriceYmd;    // yyyymmdd
    QString EndPriceDate;     // d/m/yy
    bool Opening = false;     // the first set-up has not run yet
    int ReportBuilt = 0;      // 1 once the first set-up has finished
    QString ReportCaption;
    int GraphShown = 0;       // times "&Show Graph" was used since the last set-up
    int RealCGSortState = 0;  // 0 as built, 1 by column 16 ascending, 2 descending
    int RealCGEndRow = 0;     // the row after the realised-gains sale rows
    int IncomeTotalRow = 0;   // the income report's "Total" heading row; 0 when none
    bool NoDataMsgShown = false;  // an empty equity file has been told once in this window
    // The files the last build left out, behind links into a folder that is away.
    std::vector<files::LinkAway> LeftOut;
    PeriodBuildState build;
};

// What a builder works on: the program's state, the window's grid and its report.
struct PeriodReportBuild {
    App& app;
    Sheet& SS1;
    PeriodReport& report;
};
// The builder of a report key. It fills the grid from row 1, the graph items and counts,
// and keeps to the row texts the printout tells rows by (see PrintStatusReport).
using PeriodReportBuilder = std::function<void(PeriodReportBuild&)>;

// The builders by report key.
class PeriodReportBuilders {
public:
    void add(const QString& key, PeriodReportBuilder builder) { table_[key] = std::move(builder); }
    // nullptr when the key has no builder.
    const PeriodReportBuilder* find(const QString& key) const;

private:
    std::map<QString, PeriodReportBuilder> table_;
};

// ---- the six reports ----

enum class HeadingBar {
    Unchanged,    // as the builder leaves it
    OffThenBlank, // hidden while the builder runs, then shown with empty texts
    OnThenBlank,  // shown before the build, empty texts after it
};

struct PeriodReportDef {
    QString key;
    QString caption;      // the window caption before any period text
    bool periodText;      // the period is added to the caption
    int help;
    QString reportName;   // the progress box's caption while it is built
    QString builder;      // the builder's name; its Reports command waits for it
    HeadingBar bar;
    int frozenRows;       // heading rows that stay in view; 0 leaves the builder's setting
};

// nullptr for a key that is none of the six.
const PeriodReportDef* PeriodReportDefOf(const QString& key);
// The keys whose report a builder name builds ("Holdings" and "Reval" for ShowCurrHold).
QStringList PeriodReportKeysOf(const QString& builderName);
// The reports whose window draws one graph (holdings, revaluation, performance).
bool SingleGraphReport(const ReportContext& rc);

// " - All Transactions", or "- 1/7/03 to 30/6/04" for a range.
QString PeriodText(const ReportContext& rc);
// The window caption of a report: " PORTFOLIO STATUS - All Transactions".
QString PeriodReportCaption(const PeriodReportDef& def, const ReportContext& rc);

// ---- the set-up ----

struct PeriodSetUp {
    const PeriodReportDef* def = nullptr;  // nullptr: a key outside the table
    QString caption;          // for the window; empty when the key changes none
    bool fontsMissing = false; // printer font 2 was never chosen: nothing was built
    bool layoutFound = false;  // a layout was stored for the key (otherwise fit the columns)
    // Files a rebuild newly left out behind links into a folder away, for the window to tell
    // once it shows the grid (marked in the grid already).
    std::vector<files::LinkAway> leftOutToTell;
};

// Runs the set-up of the grid for app.report.RepKey: resets the report, titles it, shows the
// progress box, checks printer font 2, loads the stored layout and the report style, calls
// `builder` (none: no build), aligns the columns, freezes the heading rows and applies the
// stored column widths to the columns the builder made. The progress box is closed again
// on every path. Fitting columns to their contents is the window's, when no layout was found.
PeriodSetUp SSetUpReport(App& app, Sheet& SS1, PeriodReport& report, const PeriodReportBuilder* builder);

// The column alignment after a build; `holdingsRows` chooses the holdings table over the
// revaluation and status one.
void AlignPeriodReport(Sheet& SS1, const QString& key, bool holdingsRows, int IncomeTotalRow);

// ---- what the builders call ----

// Sets the font of the grid's selection to the style element's, in colour `bgr` (the
// platform's blue-green-red value, 192 a dark red). An element outside the style changes
// nothing.
void AdjFnt(PeriodReportBuild& b, int element, quint32 bgr);
// The income builder calls it after writing "Total": records the row for the alignment.
void SValHeadings(PeriodReportBuild& b);
// Sorts the first graph's items: GraphCount of them for a single-graph report,
// SalesGraphCount for the others.
void SortGraphItems(PeriodReportBuild& b);

// ---- the window's commands ----

// The realised-gains report's heading click on column 16: sorts rows 4 to RealCGEndRow - 1
// by column 16 ascending, then descending, then by columns 1 and 2, and moves the state on.
// False (nothing moved) for any other click or report.
bool SortRealisedGains(Sheet& SS1, PeriodReport& report, const QString& key, int row, int col);
// Whether a click on column `col`'s heading sorts the report of `key`.
bool SortsByHeading(const QString& key, int col);

// The name proposed for the spreadsheet: "REVL", "PERF", "HOLD" or "PFST" and the portfolio
// number.
QString PeriodExportName(const ReportContext& rc, const QString& PFNum);

// The layout written when the window closes: nothing for a blank key or before a report was
// built.
FileError SavePeriodReportLayout(App& app, const Sheet& SS1, const PeriodReport& report);

} // namespace vemo
