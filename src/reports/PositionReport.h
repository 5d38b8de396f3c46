#pragma once
// The position reports ("CStatus", "OptStat", "Value", "ValueInd", "HowMuch", "TransRep",
// "GSTRep", "BankRep") share one window, COStatus. Each report key has one builder; the
// window sets the grid up for the key, hands the builder the report of this window
// (PositionReport) and then shows, prints, graphs and exports whatever the builder left in
// the grid.
//
// A builder plugs in by key:
//     builders.add(QStringLiteral("CStatus"), {.build = ShowEQYStatus});
// and fills the grid from its last row on (row 1 after the set-up), keeping to the row
// conventions the printout reads: codes, dates and "Total" in column 1; section headings,
// labels and messages in column 2 with column 1 empty; amounts from column 3 on.
#include "reports/BkgInx.h"
#include "core/App.h"
#include "core/FileIO.h"
#include "core/ReportStyleState.h"
#include "core/Sheet.h"
#include "print/StatusGraph.h"
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <vector>

namespace vemo {

// The printed column headings of a report: columns 1 to 13, lines 0 and 1.
struct PrintHeadingTable {
    static constexpr int Columns = 13;
    std::array<std::array<QString, 2>, Columns + 1> cells{};  // [column][line]; column 0 unused
    QString& at(int column, int line) { return cells[size_t(column)][size_t(line)]; }
    const QString& at(int column, int line) const { return cells[size_t(column)][size_t(line)]; }
};

// A legend label above the grid (the stop-loss legend Label6 to Label8).
struct ReportLabel {
    QString text;
    QRgb colour = 0xFF000000;
    bool visible = false;
};

// Colours the builders mark cells with.
namespace ReportColour {
constexpr QRgb DarkRed = 0xFFC00000;  // negative amounts and sales
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Magenta = 0xFFFF00FF;
}

// A grid row that the builder writes for the screen only (its own title and heading rows of
// the valuation reports): the printout leaves it out and prints its own headings instead.
constexpr qint64 ScreenOnlyRow = -1;

// The report of one position-report window: what the set-up settled before the builder runs,
// and what the builder hands back besides the grid.
struct PositionReport {
    PositionReport(App& app, Sheet& grid) : app(app), SS1(grid) {}

    App& app;     // settings, the current portfolio, UseCurrent, the prompter
    Sheet& SS1;   // the report grid

    QString RepKey;
    QString RepDate;       // the price list's date, d/m/yy; blank for the period reports
    QString MVFile;        // the chosen price list's file name (ddMMMyy.mv) in ValuesPath
    QString PriceDateYmd;  // that date as yyyymmdd
    bool TotalsOnly = false;  // "Value": totals only for equity holdings
    bool InLoad = false;      // the set-up runs from the window's load, not from "&Report Format"
    int BuildDone = 0;        // 0 during the first build, 1 on every rebuild
    GainsChoice gains;        // "HowMuch": the brokerage and index dialog's answers

    // What the builder may change.
    QString caption;              // the window's caption (the set-up's, by key)
    ReportLabel Label6, Label7, Label8;  // the stop-loss legend ("CStatus", "OptStat")
    bool printEnabled = true;     // "&Print Report" offered
    GraphItems graph;             // the graph items, in the order added
    // What the graph cannot show (a part whose file was not read, a code without a price) or
    // marks, a line each, said under its title.
    QStringList graphNotes;
    std::array<int, 3> ValueHeadingRows{};  // rows of the valuation section headings, 0 = none
    int StdRowHeight = 0;         // the height of an ordinary row in twips
    PrintHeadingTable PrnColHeads;
    // The files the last build left out, behind links into a folder that is away.
    std::vector<files::LinkAway> LeftOut;

    int GraphCount() const { return int(graph.size()); }
    void addGraphItem(const QString& code, float value);

    // The font of a style element in `colour`, on the cells selected in the grid.
    void AdjFnt(int element, QRgb colour);
    // Appends a row (after `gap` - 1 empty rows), styles it whole as `element`, makes it the
    // active cell and returns its number.
    int appendRow(int element, int gap = 1);
    // The style table in force.
    const ReportStyleState& look() const { return app.repStyle; }
};

// One report key's builder. `build` fills the grid; `prepare` (optional) runs before the
// first build only and may ask its questions (the brokerage and index dialog): false cancels
// the opening and the window closes. `csBS` (optional) is the "&Options" command
// "List Buys and &Sells Separately" of the transaction report.
struct PositionReportBuilder {
    std::function<void(PositionReport&)> build{};
    std::function<bool(PositionReport&)> prepare{};
    std::function<void(PositionReport&)> csBS{};
};

// The builders by report key.
class PositionReportBuilders {
public:
    void add(const QString& key, PositionReportBuilder builder) { table_[key] = std::move(builder); }
    // nullptr when the key has no builder.
    const PositionReportBuilder* find(const QString& key) const;

private:
    std::map<QString, PositionReportBuilder> table_;
};

} // namespace vemo
