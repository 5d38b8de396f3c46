#pragma once
// What the position-report window does differently by report key: caption, help number,
// price-list question, columns, screen and printed headings, legends and menus offered,
// export name, the alignment after the builder and the starting cell. The window reads this
// table and nothing else about a key.
#include "reports/PositionReport.h"
#include "core/Money.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace vemo {

struct PositionReportKey {
    QString key{};
    QString builderName{}; // the builder's registered name (core/WindowNames.h)
    int help = 0;
    QString caption{};     // the window caption; the price date follows when `dated`
    bool dated = false;
    // The price-list question: the chooser's title (none: no price list is asked for) and
    // whether a list more than five days old brings the recalculation offer.
    QString chooserTitle{};
    bool staleCheck = false;
    int columns = 0;
    bool twoLineHeadings = false;
    bool stopLossLegend = false;  // Label6 to Label8
    bool exceptionNote = false;   // Label5, the unrealised gains note
    bool graphMenus = true;       // "P&rint Graph" and "&Show Graph"
    bool printSpecial = true;     // "Print &Special"
    bool optionsMenu = false;     // "&Options"
    QString exportStem{};
    int startRow = 1, startCol = 1;
};

// The eight keys; nullptr for any other.
const PositionReportKey* FindPositionReportKey(const QString& key);
QStringList PositionReportKeyNames();

// The caption of the window for a key and price date.
QString PositionCaption(const PositionReportKey& k, const QString& repDate);

// The chooser's prompt: the title, a line break and "Select market value date to use on report".
QString PriceListPrompt(const PositionReportKey& k);
// The date of a price list named ddMMMyy.mv; nothing for any other name.
std::optional<QDate> PriceListDate(const QString& fileName);
// True when a list of `listDate` brings the recalculation offer on `today`: more than five
// days old.
bool OffersRecalculation(const QDate& listDate, const QDate& today);

// The headings of a key: the screen heading of each column (two lines joined by "\n") and
// the printed pair of lines.
struct PositionHeadings {
    QStringList screen;       // columns 1.. (index 0 is column 1)
    PrintHeadingTable print;
};
PositionHeadings HeadingsFor(const PositionReportKey& k, const QString& repDate, Money taxDednPct,
                             bool limitBanks);

// The name "Save as &EXCEL file" proposes: the key's stem and the portfolio number; the key
// itself when both are empty (a file name may not start with the extension's dot).
QString PositionExportName(const PositionReportKey& k, const QString& PFNum);

// Steps of the set-up on the grid, before the builder: the grid's font and scale, its
// columns and one empty row, the key's saved layout and report style, the grid lines on, no
// frozen rows, the screen headings and the hidden columns of the key; the printed headings
// go to the report. True when a saved layout was applied.
bool SetUpPositionGrid(PositionReport& rep, const PositionReportKey& k, const PositionHeadings& h);
// Steps after the builder: the key's alignment, the hidden empty bank columns, the graph
// items sorted when there are more than two, the starting cell.
void FinishPositionGrid(PositionReport& rep, const PositionReportKey& k);

// The header line of the grid's own print ("Print &Special"): the caption and the portfolio
// name; for the bank report ("&Print Report"), the caption and the portfolio name with
// today's date when the accounts are shared, else the caption and " All Portfolios".
QString PrintSpecialHeader(const QString& caption, const QString& PFName);
QString BankPrintHeader(const QString& caption, const QString& PFName, bool limitBanks, const QDate& today);
// The leading columns that tell what a row of the key's grid is (the bank report's portfolio
// name and number, any other report's code): each sheet across of the grid's own print opens
// with them.
int GridKeyColumns(const QString& key);

} // namespace vemo
