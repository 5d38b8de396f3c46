#pragma once
// Stand-in builders of the period reports and a settled App for them. Each builder fills the
// grid the way the real one lays its rows out (the row texts the printout tells rows by).
#include "reports/PeriodReport.h"
#include "core/App.h"
#include "print/PrinterFonts.h"
#include "print/ReportStyles.h"
#include "support/SettledApp.h"
#include <QStringList>

namespace vemo::test {

// Writes one row of texts from column 1.
inline void putRow(Sheet& s, int row, const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c)
        if (!cells[c].isEmpty())
            s.setText(row, c + 1, cells[c]);
}

inline void addItem(GraphItems& items, const QString& code, float value)
{
    items.append({code, value});
}

// The classic status report: equity sales, option sales, dividends with their yield.
inline void ClassicStatusBuilder(PeriodReportBuild& b)
{
    Sheet& s = b.SS1;
    s.setFrozenRows(0);
    putRow(s, 1, {"SALES", "EQUITIES"});
    putRow(s, 2, {"Code", "Date", "Units", "Price", "Costs", "Proceeds", "Cost", "Gain"});
    putRow(s, 3, {"AAA", "1/8/03", "100", "5.00", "20.00", "480.00", "400.00", "80.00"});
    putRow(s, 4, {"", "Total", "", "", "20.00", "480.00", "400.00", "80.00"});
    putRow(s, 5, {"SALES", "OPTIONS"});
    putRow(s, 6, {"Code", "Date", "Contracts"});
    putRow(s, 7, {"XYZKC", "2/9/03", "2", "", "", "300.00"});
    putRow(s, 8, {"DIVIDENDS"});
    putRow(s, 9, {"Code", "Date", "Franked", "Unfranked"});
    putRow(s, 10, {"BHP", "3/10/03", "70.00", "30.00"});
    putRow(s, 11, {"", "TOTALS:", "70.00", "30.00"});
    putRow(s, 12, {"Yield", "", "4.5%"});
    s.setMaxCol(13);
    PeriodBuildState& g = b.report.build;
    addItem(g.Items, "AAA", 80);
    addItem(g.Items, "XYZKC", 300);
    g.SalesGraphCount = 2;
    addItem(g.DivGraphItems, "BHP", 100);
    addItem(g.DivGraphItems, "CBA", 40);
    g.DivGraphCount = 2;
    SortGraphItems(b);
}

// The realised gains report: two heading rows, a blank row, sale rows from row 4, totals.
inline void RealisedGainsBuilder(PeriodReportBuild& b)
{
    Sheet& s = b.SS1;
    putRow(s, 1, {"GridHeadA", "Buy"});
    putRow(s, 2, {"GridHeadB", "Date"});
    const char* codes[] = {"CCC", "AAA", "BBB", "AAA"};
    const double wgt[] = {30, 10, 20, 40};
    for (int i = 0; i < 4; ++i) {
        s.setText(4 + i, 1, QString::fromLatin1(codes[i]));
        s.setText(4 + i, 2, QStringLiteral("1/%1/03").arg(i + 1));
        s.setNumber(4 + i, 16, wgt[i], QString::number(wgt[i]));
    }
    b.report.RealCGEndRow = 8;
    putRow(s, 9, {"", "TOTALS", "", "", "", "", "", "", "", "", "", "", "100.00"});
    s.setMaxCol(16);
    addItem(b.report.build.Items, "AAA", 50);
    addItem(b.report.build.Items, "BBB", 20);
    b.report.build.SalesGraphCount = 2;
}

// The revaluation report: headings in the grid's heading bar, a parcel bought after the
// beginning date, totals.
inline void RevaluationBuilder(PeriodReportBuild& b)
{
    Sheet& s = b.SS1;
    s.setColText(1, "Code");
    s.setColText(7, QStringLiteral("Unit $\n") + b.report.BeginPriceDate);
    s.setColText(8, "Value");
    putRow(s, 1, {"AAA", "Name of AAA", "", "", "", "", "4.500", "450.00", "", "Revaluation"});
    putRow(s, 2, {"BBB", "Name of BBB", "", "", "", "", "2.000", "200.00"});
    putRow(s, 3, {"Total", "", "", "", "", "", "", "650.00"});
    putRow(s, 4, {"", "TOTAL", "", "", "", "", "", "650.00"});
    s.setMaxCol(13);
    PeriodBuildState& g = b.report.build;
    for (int i = 1; i <= 40; ++i)
        addItem(g.Items, QStringLiteral("C%1").arg(i), float(i));
    g.GraphCount = 40;
    SortGraphItems(b);
}

} // namespace vemo::test

// A settled machine for the period reports: portfolio 12 selected, the report styles loaded.
struct ReportApp : SettledApp {
    ReportApp()
    {
        app.pf.PFNum = QStringLiteral("12");
        app.pf.PFName = QStringLiteral("Growth Portfolio");
        app.today = [] { return QDate(2004, 6, 30); };
        vemo::FileError unread;
        vemo::LoadReportFonts(app.repStyle, app.print, &unread);
    }
    // A report opened by its menu command or the period chooser.
    void report(const QString& key, bool reval = false, bool perform = false, bool holdings = false)
    {
        app.report.RepKey = key;
        app.report.RepReval = reval;
        app.report.RepPerform = perform;
        app.report.RepHoldings = holdings;
        app.report.RepValue = false;
        app.report.AllTrans = true;
    }
    void period(const QString& from, const QString& to)
    {
        app.report.AllTrans = false;
        app.report.RangeFrom = from;
        app.report.RangeTo = to;
    }
    void writeList(const QString& name) const { writeValues(name, "BHP,41.50\r\n"); }
};
