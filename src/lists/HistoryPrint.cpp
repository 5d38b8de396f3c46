#include "lists/HistoryPrint.h"
#include "lists/TransListRows.h"
#include "print/PrinterFonts.h"
#include "core/App.h"
#include "core/Dates.h"

namespace vemo {

namespace {

// The order a list key stands for, as the page titles name it.
QString orderOf(const QString& listKey)
{
    if (listKey == QLatin1String("History"))
        return QStringLiteral("Code/Date");
    if (listKey == QLatin1String("ByBroker"))
        return QStringLiteral("By Broker");
    if (listKey == QLatin1String("DateSeq"))
        return QStringLiteral("Date Sequence");
    return {};
}

} // namespace

QString HistoryPrintTitle(const QString& listKey)
{
    if (listKey == QLatin1String("History"))
        return QStringLiteral("TRANSACTION HISTORY - Code/Date ");
    const QString order = orderOf(listKey);
    return order.isEmpty() ? QString() : QStringLiteral("TRANSACTIONS - ") + order;
}

GridListingLayout HistoryListingLayout(const HistoryListBuilt& list)
{
    GridListingLayout layout;
    layout.title = HistoryPrintTitle(list.listKey);
    layout.tradingLabel = layout.title;
    layout.tradingPositions = {{2, 0}, {3, 0.0001}, {4, 0.05}, {5, 0.12}, {6, 0.18}, {7, 0.24},
                               {8, 0.30}, {9, 0.35}, {10, 0.43}, {11, 0.485}, {12, 0.535}, {13, 0.595},
                               {14, 0.655}, {15, 0.70}, {16, 0.77}, {17, 0.855}, {18, 0.91}, {19, 1}};
    // A row without an Item is a total row, the broker heading of the broker order included.
    layout.totalColumn = TradeCol::Item;
    layout.reformatColumn = TradeCol::Total;
    layout.totalsStraightToFigures = true;
    layout.industryInHeading = false;
    layout.bankInDetails = false;
    layout.sheetColours = false;
    layout.dividendsOwnJob = false;
    layout.headerInFont1Style = true;
    return layout;
}

ListingResult PrintTransactionReport(App& app, const Sheet& trading, const Sheet& dividends,
                                     const HistoryListBuilt& list, bool PrnTrades, bool PrnDivs,
                                     const NewPrintJob& newJob)
{
    const GridListingLayout layout = HistoryListingLayout(list);
    ListingRequest request;
    request.PrnTrades = PrnTrades;
    request.PrnDivs = PrnDivs;
    request.PrnAdjs = false;
    return PrintGridListing(app, trading, dividends, request, layout, newJob);
}

QString HistoryPeriodText(const HistoryListBuilt& list)
{
    if (list.listKey != QLatin1String("DateSeq") || list.AllTrans)
        return {};
    const auto from = DateFromYmd(list.RangeFrom.trimmed());
    const auto to = DateFromYmd(list.RangeTo.trimmed());
    if (!from || !to)
        return {};
    return QStringLiteral("(") + FormatShortDmy(*from) + QStringLiteral(" to ") + FormatShortDmy(*to)
        + QStringLiteral(")");
}

QString HistorySpecialHeader(const HistoryListBuilt& list, const QString& PFName, bool dividends)
{
    QString header = PFName + (dividends ? QStringLiteral("  DIVIDENDS") : QStringLiteral("  EQUITIES"));
    const QString order = orderOf(list.listKey);
    if (!order.isEmpty())
        header += QStringLiteral(" - ") + order;
    const QString period = HistoryPeriodText(list);
    if (!period.isEmpty())
        header += QLatin1Char(' ') + period;
    return header;
}

std::vector<SheetPrintPart> HistorySpecialParts(const App& app, const Sheet& trading, const Sheet& dividends,
                                                const HistoryListBuilt& list)
{
    SheetPrintOptions o;
    o.secondFont = true;
    PrintFont heading = printerFont(app.print, true);
    heading.bold = true;
    heading.italic = false;
    heading.underline = true;
    o.titleFont = heading;
    o.orientation = app.print.RepOrient == 1 ? 1 : 2;
    o.keyColumns = 3;  // the item, the code and the date
    o.headingRows = 1;  // the grids' column headings are their first row
    std::vector<SheetPrintPart> parts{{&trading, o}, {&dividends, o}};
    parts[0].options.title = HistorySpecialHeader(list, app.pf.PFName, false);
    parts[1].options.title = HistorySpecialHeader(list, app.pf.PFName, true);
    return parts;
}

} // namespace vemo
