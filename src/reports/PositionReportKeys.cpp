#include "reports/PositionReportKeys.h"
#include "core/Dates.h"
#include "core/Format.h"
#include "core/WindowNames.h"
#include "print/ReportLayouts.h"
#include "print/ReportStyles.h"
#include "core/SettingsUnread.h"
#include <algorithm>
#include <array>
#include <cmath>

namespace vemo {

namespace {

const std::array<PositionReportKey, 8>& keyTable()
{
    static const std::array<PositionReportKey, 8> keys{{
        {.key = QStringLiteral("CStatus"), .builderName = Win::ShowEQYStatus, .help = 700,
         .caption = QStringLiteral("CURRENT EQUITY STATUS @ "), .dated = true,
         .chooserTitle = QStringLiteral("Current Equity Status"), .staleCheck = true, .columns = 9,
         .twoLineHeadings = true, .stopLossLegend = true, .exportStem = QStringLiteral("CSTAT"),
         .startRow = 1, .startCol = 3},
        {.key = QStringLiteral("OptStat"), .builderName = Win::ShowOptStatus, .help = 705,
         .caption = QStringLiteral("CURRENT OPEN PUT and CALL OPTIONS @ "), .dated = true,
         .chooserTitle = QStringLiteral("Current Option Status"), .staleCheck = true, .columns = 10,
         .twoLineHeadings = true, .stopLossLegend = true, .exportStem = QStringLiteral("OPTS"),
         .startRow = 1, .startCol = 4},
        {.key = QStringLiteral("Value"), .builderName = Win::ShowValue, .help = 730,
         .caption = QStringLiteral("PORTFOLIO VALUATION @ "), .dated = true,
         .chooserTitle = QStringLiteral("Portfolio Valuation"), .staleCheck = true, .columns = 11,
         .exportStem = QStringLiteral("PVAL"), .startRow = 1, .startCol = 5},
        {.key = QStringLiteral("ValueInd"), .builderName = Win::ShowValueInd, .help = 732,
         .caption = QStringLiteral("PORTFOLIO VALUE BY INDUSTRY @ "), .dated = true,
         .chooserTitle = QStringLiteral("Portfolio Valuation"), .staleCheck = true, .columns = 11,
         .startRow = 1, .startCol = 5},
        {.key = QStringLiteral("HowMuch"), .builderName = Win::ShowHowMuch, .help = 735,
         .caption = QStringLiteral("Unrealised Capital Gains / Loss Report  @  "), .dated = true,
         .chooserTitle = QStringLiteral("Unrealised Capital Gains"), .columns = 13,
         .twoLineHeadings = true, .exceptionNote = true, .graphMenus = false,
         .exportStem = QStringLiteral("IfSold"), .startRow = 2, .startCol = 11},
        {.key = QStringLiteral("TransRep"), .builderName = Win::ShowTrans, .help = 738,
         .caption = QStringLiteral("TRANSACTION REPORT  @   "), .dated = true, .columns = 12,
         .twoLineHeadings = true, .graphMenus = false, .optionsMenu = true, .startRow = 1,
         .startCol = 2},
        {.key = QStringLiteral("GSTRep"), .builderName = Win::ShowGSTReport, .help = 739,
         .caption = QStringLiteral("GST PAID REPORT"), .columns = 3, .graphMenus = false,
         .startRow = 1, .startCol = 3},
        {.key = QStringLiteral("BankRep"), .builderName = Win::ShowBanks, .help = 850,
         .caption = QStringLiteral("BANK REPORT"), .columns = 23, .graphMenus = false,
         .printSpecial = false, .startRow = 1, .startCol = 1},
    }};
    return keys;
}

// Bank columns 4 to 23 hold one bank account each.
constexpr int FirstBankColumn = 4;

void setHeading(PositionHeadings& h, int col, const QString& screen, const QString& line0,
                const QString& line1)
{
    h.screen[col - 1] = screen;
    h.print.at(col, 0) = line0;
    h.print.at(col, 1) = line1;
}

QString twoLines(const QString& a, const QString& b) { return a + QLatin1Char('\n') + b; }

// Aligns the part of a range that lies in the grid; the grid does not grow by it.
void align(Sheet& s, int row1, int col1, int row2, int col2, HAlign h)
{
    row2 = std::min(row2, s.maxRow());
    col2 = std::min(col2, s.maxCol());
    if (row2 < row1 || col2 < col1)
        return;
    s.setAlignment({row1, col1, row2, col2}, h, VAlign::Top, false);
}

} // namespace

const PositionReportKey* FindPositionReportKey(const QString& key)
{
    for (const PositionReportKey& k : keyTable())
        if (k.key == key)
            return &k;
    return nullptr;
}

QStringList PositionReportKeyNames()
{
    QStringList out;
    for (const PositionReportKey& k : keyTable())
        out << k.key;
    return out;
}

QString PositionCaption(const PositionReportKey& k, const QString& repDate)
{
    return k.dated ? k.caption + repDate : k.caption;
}

QString PriceListPrompt(const PositionReportKey& k)
{
    return k.chooserTitle + QLatin1Char('\n') + QStringLiteral("Select market value date to use on report");
}

std::optional<QDate> PriceListDate(const QString& fileName)
{
    // ddMMMyy and the list extension: anything else names no date.
    const QString name = fileName.trimmed();
    if (name.size() != 10 || !name.endsWith(QStringLiteral(".mv"), Qt::CaseInsensitive))
        return std::nullopt;
    return ParseDdMmmYy(name.left(7));
}

bool OffersRecalculation(const QDate& listDate, const QDate& today)
{
    return listDate.isValid() && today.isValid() && listDate.daysTo(today) > 5;
}

PositionHeadings HeadingsFor(const PositionReportKey& k, const QString& repDate, Money taxDednPct,
                             bool limitBanks)
{
    PositionHeadings h;
    for (int c = 0; c < k.columns; ++c)
        h.screen << QString();
    const QString& key = k.key;
    if (key == QLatin1String("BankRep")) {
        const QStringList first = limitBanks
            ? QStringList{QStringLiteral("Bank Account"), QStringLiteral("Bank No"), QStringLiteral("Total $")}
            : QStringList{QStringLiteral("Portfolio"), QStringLiteral("PF No"), QStringLiteral("Total $")};
        for (int c = 1; c <= 3; ++c)
            h.screen[c - 1] = first[c - 1];
        if (!limitBanks)
            for (int c = FirstBankColumn; c <= k.columns; ++c)
                h.screen[c - 1] = QStringLiteral("Bank ") + StrNumber(double(c - 3));
        return h;  // the printed headings are not used
    }
    setHeading(h, 1, twoLines(QStringLiteral("ASX"), QStringLiteral("Code")), QStringLiteral("ASX"),
               QStringLiteral("Code"));
    if (key == QLatin1String("CStatus")) {
        setHeading(h, 2, QStringLiteral("Name"), QString(), QStringLiteral("Name"));
        setHeading(h, 3, twoLines("Total", "Units"), "Total", "Units");
        setHeading(h, 4, twoLines("Average", "Unit Cost"), "Average", "Unit Cost");
        setHeading(h, 5, twoLines("Total", "Cost"), "Total  ", "Cost  ");
        setHeading(h, 6, twoLines("Price", repDate), "Price ", repDate);
        setHeading(h, 7, twoLines("Value", repDate), "Value ", repDate);
        setHeading(h, 8, twoLines("Profit", "Loss"), "Profit ", "Loss ");
        setHeading(h, 9, twoLines("%", "+/-"), "%  ", "+/-  ");
    } else if (key == QLatin1String("OptStat")) {
        setHeading(h, 2, QStringLiteral("Name"), QString(), QStringLiteral("Name"));
        setHeading(h, 3, twoLines("Total", "Units"), "Total", "Units");
        setHeading(h, 4, twoLines("OPEN", "C'tracts"), "OPEN ", "C'tracts");
        setHeading(h, 5, twoLines("Average", "U/Cost"), "Ave  ", "U/Cost ");
        setHeading(h, 6, twoLines("Total", "$"), "Total  ", "Cost  ");
        setHeading(h, 7, twoLines("Price", repDate), "Price ", repDate);
        setHeading(h, 8, twoLines("Value", repDate), "Value ", repDate);
        setHeading(h, 9, twoLines("Profit", "Loss"), "Profit", "Loss");
        setHeading(h, 10, twoLines("%", "+/-"), "%  ", "+/-  ");
    } else if (key == QLatin1String("HowMuch")) {
        const QString less = QStringLiteral("Less ") + StrNumber(taxDednPct) + QStringLiteral(" %");
        setHeading(h, 2, twoLines("Purchase", "Date"), "Purchase", "Date");
        setHeading(h, 3, QStringLiteral("Units"), QString(), QStringLiteral("Units"));
        setHeading(h, 4, twoLines("Average", "Unit Cost"), "Average", "Unit Cost");
        setHeading(h, 5, twoLines("Total", "Cost"), "Total", "Cost");
        setHeading(h, 6, twoLines("Indexed", "Cost"), "Indexed", "Cost");
        setHeading(h, 7, twoLines("Unit Price", repDate), "Unit Price", repDate);
        setHeading(h, 8, QStringLiteral("Costs"), QString(), QStringLiteral("Costs"));
        setHeading(h, 9, twoLines("Value", repDate), "Value", repDate);
        setHeading(h, 10, twoLines("Profit", "(Loss)"), "Profit", "Loss");
        setHeading(h, 11, twoLines("Gain/Loss", less), "Taxable", less);
        setHeading(h, 12, twoLines("Indexed", "Gain/Loss"), "Taxable", "Capital Gain");
        setHeading(h, 13, QStringLiteral("Wgt"), QStringLiteral("Wgt"), QString());
    } else if (key == QLatin1String("TransRep")) {
        setHeading(h, 2, QStringLiteral("Security"), QString(), QStringLiteral("Security"));
        setHeading(h, 3, twoLines("Buy /", "Sell"), "Buy /", "Sell");
        setHeading(h, 4, QStringLiteral("Date"), QString(), QStringLiteral("Date"));
        setHeading(h, 5, QStringLiteral("Cert.No"), QString(), QStringLiteral("Cert.No"));
        setHeading(h, 6, twoLines("Unit", "Price"), "Unit", "Price");
        setHeading(h, 7, QStringLiteral("Units"), QString(), QStringLiteral("Units"));
        setHeading(h, 8, QStringLiteral("Costs"), QString(), QStringLiteral("Costs"));
        setHeading(h, 9, QStringLiteral("GST"), QString(), QStringLiteral("GST"));
        setHeading(h, 10, QStringLiteral("Total"), QString(), QStringLiteral("Total"));
        setHeading(h, 11, twoLines("Buy", "Date"), "Buy", "Date");
        setHeading(h, 12, twoLines("Buy", "Cost"), "Buy", "Cost");
    } else if (key == QLatin1String("GSTRep")) {
        h.screen = {QStringLiteral("Date"), QStringLiteral("Particulars"), QStringLiteral("GST Paid")};
    } else {
        // The valuation reports write their headings into rows of the sheet.
        for (QString& s : h.screen)
            s.clear();
    }
    return h;
}

QString PositionExportName(const PositionReportKey& k, const QString& PFNum)
{
    const QString name = k.exportStem + PFNum.trimmed();
    return name.isEmpty() ? k.key : name;
}

bool SetUpPositionGrid(PositionReport& rep, const PositionReportKey& k, const PositionHeadings& h)
{
    App& app = rep.app;
    Sheet& s = rep.SS1;
    // A second printer font of size 0 shows the grid at 8 points.
    if (Val(app.print.Font2Size) == 0)
        app.print.Font1Size = QStringLiteral("8");
    SheetFont font;
    font.name = app.print.Font1Name.trimmed();
    const double size = std::trunc(Val(app.print.Font1Size));
    font.size = size > 0 ? size : 8;
    s.setDefaultFont(font);
    s.setZoom(app.settings.Zoom);

    s.clearContents();
    s.setMaxCol(k.columns);
    s.setMaxRow(1);
    FileError unread;
    const bool layoutFound = LoadReportLayout(k.key, app.repStyle, app.print.RepOrient, &s, &unread);
    TellLookSettingsUnread(app, unread);
    LoadReportFonts(app.repStyle, app.print, &unread);
    TellLookSettingsUnread(app, unread);
    // The grid always shows its lines.
    app.repStyle.RepGridLines = true;
    s.setShowGridLines(true);
    s.setShowColHeading(true);
    s.setFrozenRows(0);
    for (int c = 1; c <= k.columns; ++c) {
        s.setColHidden(c, false);
        s.setColText(c, h.screen.value(c - 1));
    }
    rep.PrnColHeads = h.print;
    if (k.key == QLatin1String("TransRep")) {
        s.setColHidden(11, true);
        s.setColHidden(12, true);
    }
    if (k.key == QLatin1String("Value") || k.key == QLatin1String("ValueInd"))
        rep.StdRowHeight = s.rowHeight(1);
    rep.ValueHeadingRows = {};
    rep.graph.clear();
    rep.graphNotes.clear();
    return layoutFound;
}

void FinishPositionGrid(PositionReport& rep, const PositionReportKey& k)
{
    Sheet& s = rep.SS1;
    const int rows = s.maxRow();
    const int last = k.columns;
    const QString& key = k.key;
    if (key == QLatin1String("CStatus")) {
        align(s, 1, 3, rows, 8, HAlign::Right);
        align(s, 1, 9, rows, 9, HAlign::Center);
    } else if (key == QLatin1String("OptStat")) {
        align(s, 1, 3, rows, 9, HAlign::Right);
        align(s, 1, 10, rows, 10, HAlign::Center);
    } else if (key == QLatin1String("Value") || key == QLatin1String("ValueInd")) {
        // The code and name sit at the top of a taller row, level with the figures.
        align(s, 1, 1, rows, 2, HAlign::General);
        align(s, 1, 3, rows, last, HAlign::Right);
        for (int row : rep.ValueHeadingRows) {
            if (row < 1 || row > rows)
                continue;
            align(s, row, 1, row, 2, HAlign::Left);
            align(s, row, 3, row, last, HAlign::Center);
        }
    } else if (key == QLatin1String("HowMuch")) {
        align(s, 1, 1, 1, last, HAlign::Center);
        align(s, 2, 1, rows, 1, HAlign::Center);
        align(s, 2, 2, rows, 2, HAlign::Right);
        s.setFrozenRows(1);
    } else if (key == QLatin1String("TransRep")) {
        align(s, 1, 1, rows, 1, HAlign::Center);
        align(s, 1, 3, rows, 3, HAlign::Center);
        align(s, 1, 2, rows, 2, HAlign::Left);
        align(s, 1, 4, rows, last, HAlign::Right);
    } else if (key == QLatin1String("BankRep")) {
        align(s, 1, 1, rows, 1, HAlign::Left);
        align(s, 1, 2, rows, last, HAlign::Right);
    } else if (key == QLatin1String("GSTRep")) {
        align(s, 1, 1, rows, 1, HAlign::Center);
        align(s, 1, 2, rows, 2, HAlign::Left);
        align(s, 1, 3, rows, 3, HAlign::Right);
    }
    if (key == QLatin1String("CStatus") || key == QLatin1String("OptStat")) {
        align(s, 1, 1, rows, 1, HAlign::Center);
        align(s, 1, 2, rows, 2, HAlign::Left);
    }

    if (rep.GraphCount() > 2)
        SortGraphItems(rep.graph);

    if (key == QLatin1String("BankRep")) {
        // A bank column with nothing in it is hidden; the first three always show.
        for (int c = FirstBankColumn; c <= s.maxCol(); ++c) {
            bool empty = true;
            for (int r = 1; r <= rows && empty; ++r)
                empty = s.textRC(r, c).trimmed().isEmpty();
            if (empty)
                s.setColHidden(c, true);
        }
    }
    s.setSelection(k.startRow, k.startCol, k.startRow, k.startCol);
    s.setActiveCell(k.startRow, k.startCol);
}

QString PrintSpecialHeader(const QString& caption, const QString& PFName)
{
    return caption + QLatin1Char(' ') + PFName;
}

QString BankPrintHeader(const QString& caption, const QString& PFName, bool limitBanks, const QDate& today)
{
    if (limitBanks)
        return caption + QLatin1Char(' ') + PFName + QStringLiteral("    ") + FormatShortDmy(today);
    return caption + QStringLiteral("  All Portfolios");
}

int GridKeyColumns(const QString& key) { return key == QLatin1String("BankRep") ? 2 : 1; }

} // namespace vemo
