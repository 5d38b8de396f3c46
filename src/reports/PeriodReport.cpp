#include "reports/PeriodReport.h"
#include "core/LeftOutRows.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "print/PrinterFonts.h"
#include "print/ReportLayouts.h"
#include "print/ReportStyles.h"
#include "core/SettingsUnread.h"
#include <algorithm>
#include <cmath>

namespace vemo {

namespace {

const PeriodReportDef Defs[] = {
    {QStringLiteral("Reval"), QStringLiteral(" PORTFOLIO REVALUATION REPORT "), false, 740,
     QStringLiteral("Portfolio Revaluation"), Win::ShowCurrHold, HeadingBar::Unchanged, 0},
    {QStringLiteral("Perform"), QStringLiteral(" PORTFOLIO PERFORMANCE REPORT "), true, 725,
     QStringLiteral("Portfolio Performance"), Win::ShowPerform, HeadingBar::Unchanged, 0},
    {QStringLiteral("Holdings"), QStringLiteral(" PORTFOLIO HOLDINGS REPORT "), false, 720,
     QStringLiteral("Portfolio Holdings"), Win::ShowCurrHold, HeadingBar::Unchanged, 0},
    {QStringLiteral("PStatusClsc"), QStringLiteral(" PORTFOLIO STATUS "), true, 715,
     QStringLiteral("Portfolio Status"), Win::ShowClassicStatus, HeadingBar::OffThenBlank, 0},
    {QStringLiteral("RealCG"), QStringLiteral(" REALISED CAPITAL GAINS / LOSS REPORT "), true, 716,
     QStringLiteral("Realised Capital Gains / Loss Report"), Win::ShowRealCapGain, HeadingBar::OnThenBlank, 2},
    {QStringLiteral("PFIncome"), QStringLiteral(" PORTFOLIO INCOME "), true, 727,
     QStringLiteral("Portfolio Income"), Win::ShowPFIncome, HeadingBar::OffThenBlank, 3},
};

const QString LoadingWait = QStringLiteral("Loading -  WAIT");

// Aligns a block clipped to the grid's used rows and columns.
struct Aligner {
    Sheet& s;
    void operator()(int r1, int r2, int c1, int c2, HAlign h) const
    {
        r2 = std::min(r2, s.maxRow());
        c2 = std::min(c2, s.maxCol());
        const CellRange range{r1, c1, r2, c2};
        if (range.isValid())
            s.setAlignment(range, h, VAlign::Top, false);
    }
};

} // namespace

const PeriodReportDef* PeriodReportDefOf(const QString& key)
{
    for (const PeriodReportDef& d : Defs)
        if (d.key == key)
            return &d;
    return nullptr;
}

QStringList PeriodReportKeysOf(const QString& builderName)
{
    QStringList keys;
    for (const PeriodReportDef& d : Defs)
        if (d.builder == builderName)
            keys << d.key;
    return keys;
}

const PeriodReportBuilder* PeriodReportBuilders::find(const QString& key) const
{
    auto it = table_.find(key);
    return it == table_.end() || !it->second ? nullptr : &it->second;
}

bool SingleGraphReport(const ReportContext& rc)
{
    return rc.RepHoldings || rc.RepReval || rc.RepPerform;
}

QString PeriodText(const ReportContext& rc)
{
    if (rc.AllTrans)
        return QStringLiteral(" - All Transactions");
    return QStringLiteral("- ") + YmdToShortDisplay(rc.RangeFrom) + QStringLiteral(" to ")
         + YmdToShortDisplay(rc.RangeTo);
}

QString PeriodReportCaption(const PeriodReportDef& def, const ReportContext& rc)
{
    if (!def.periodText)
        return def.caption;
    QString period = PeriodText(rc);
    if (period.startsWith(QLatin1Char(' ')))
        period.remove(0, 1);
    return def.caption + period;
}

PeriodSetUp SSetUpReport(App& app, Sheet& SS1, PeriodReport& report, const PeriodReportBuilder* builder)
{
    ReportContext& rc = app.report;
    PeriodSetUp out;
    if (!rc.AllTrans && SingleGraphReport(rc))
        rc.AllTrans = true;
    app.hand.ModeCode = 0;
    report.build = PeriodBuildState{};
    report.GraphShown = 0;

    out.def = PeriodReportDefOf(rc.RepKey);
    QString reportName;
    if (out.def) {
        out.caption = PeriodReportCaption(*out.def, rc);
        reportName = out.def->reportName;
        app.hand.HelpID = QString::number(out.def->help);
        if (out.def->bar == HeadingBar::OffThenBlank)
            SS1.setShowColHeading(false);
        else if (out.def->bar == HeadingBar::OnThenBlank)
            SS1.setShowColHeading(true);
    }

    BusyPointer busy(app.shell);
    ProgressBox* box = app.shell ? &app.shell->taskBox() : nullptr;
    if (box)
        box->start(reportName, LoadingWait);

    PrintState& ps = app.print;
    if (fontUnset(ps.Font2Name)) {
        if (box)
            box->close();
        app.prompter->message(QStringLiteral("Fonts have not been selected"), QStringLiteral("Fonts"));
        if (app.shell)
            app.shell->openWindow(Win::PFonts);
        out.fontsMissing = true;
        return out;
    }
    if (fontSizeValue(ps.Font2Size).value_or(0) == 0)
        ps.Font1Size = QStringLiteral("9");
    SheetFont grid = SS1.defaultFont();
    if (!fontUnset(ps.Font1Name))
        grid.name = ps.Font1Name.trimmed();
    const double size = std::round(fontSizeValue(ps.Font1Size).value_or(0));
    grid.size = size > 0 ? size : 9;
    SS1.setDefaultFont(grid);

    qint16 orient = ps.RepOrient;
    FileError unread;
    out.layoutFound = LoadReportLayout(rc.RepKey, app.repStyle, orient, nullptr, &unread);
    TellLookSettingsUnread(app, unread);
    ps.RepOrient = orient;
    LoadReportFonts(app.repStyle, ps, &unread);
    TellLookSettingsUnread(app, unread);

    GridBuildReads reads;
    if (out.def && builder && *builder) {
        PeriodReportBuild b{app, SS1, report};
        (*builder)(b);
        if (!report.build.Caption.isEmpty())
            out.caption = report.build.Caption;
    }
    if (out.def) {
        if (out.def->bar != HeadingBar::Unchanged) {
            SS1.setShowColHeading(true);
            for (int c = 1; c <= SS1.maxCol(); ++c)
                SS1.setColText(c, QString());
        }
        AlignPeriodReport(SS1, rc.RepKey, rc.RepHoldings, report.IncomeTotalRow);
        if (out.def->frozenRows > 0)
            SS1.setFrozenRows(out.def->frozenRows);
    }
    // The stored widths go to the columns the builder made, not to those of an empty grid.
    if (out.layoutFound) {
        ReportStyleState look = app.repStyle;
        qint16 o = orient;
        out.layoutFound = LoadReportLayout(rc.RepKey, look, o, &SS1, &unread);
        TellLookSettingsUnread(app, unread);
    }

    SS1.setSelection(1, 2, 1, 2);
    SS1.setActiveCell(1, 2);
    if (box)
        box->close();
    // What the build could not read behind a link into a folder away, said in the report itself.
    std::vector<int> marks;
    out.leftOutToTell = reads.finish(SS1, report.LeftOut, &marks);
    // Rows the report keeps by number, where the marks moved them.
    if (report.RealCGEndRow > 0)
        report.RealCGEndRow = RowAfterMarks(report.RealCGEndRow, marks);
    if (report.IncomeTotalRow > 0)
        report.IncomeTotalRow = RowAfterMarks(report.IncomeTotalRow, marks);
    app.hand.ModeCode = 0;
    return out;
}

void AlignPeriodReport(Sheet& SS1, const QString& key, bool holdingsRows, int IncomeTotalRow)
{
    const Aligner al{SS1};
    const int maxRow = SS1.maxRow(), maxCol = SS1.maxCol();
    if (key == QLatin1String("Perform")) {
        al(1, maxRow, 1, 1, HAlign::Center);
        al(1, maxRow, 2, 2, HAlign::Left);
        al(1, maxRow, 3, 12, HAlign::Right);
    } else if (key == QLatin1String("RealCG")) {
        al(1, 2, 1, maxCol, HAlign::Center);
        al(3, maxRow, 1, 1, HAlign::Center);
        al(3, maxRow, 2, maxCol, HAlign::Right);
        al(3, maxRow, 16, 16, HAlign::Center);
    } else if (key == QLatin1String("PFIncome")) {
        al(1, 3, 2, maxCol, HAlign::Center);
        al(1, 3, 1, 1, HAlign::Center);
        if (maxRow >= 4) {
            al(4, maxRow, 1, 1, HAlign::Center);
            al(4, maxRow, 2, 2, HAlign::Left);
            al(4, maxRow, 3, maxCol, HAlign::Right);
        }
        if (IncomeTotalRow != 0)
            al(IncomeTotalRow, IncomeTotalRow + 1, 1, maxCol, HAlign::Center);
    } else if (key == QLatin1String("Holdings") || key == QLatin1String("Reval")
               || key == QLatin1String("PStatusClsc")) {
        al(1, maxRow, 1, 1, HAlign::Center);
        al(1, maxRow, 2, 2, holdingsRows ? HAlign::Left : HAlign::Right);
        al(1, maxRow, 3, 4, HAlign::Center);
        al(1, maxRow, 5, maxCol, HAlign::Right);
    }
}

void AdjFnt(PeriodReportBuild& b, int element, quint32 bgr)
{
    if (element < 0 || element >= ReportElement::Count)
        return;
    SheetFont f = b.app.repStyle.RepFonts[size_t(element)];
    f.colour = Sheet::fromBgr(bgr);
    b.SS1.setFont(b.SS1.selection(), f);
}

void SValHeadings(PeriodReportBuild& b)
{
    if (b.app.report.RepKey == QLatin1String("PFIncome"))
        b.report.IncomeTotalRow = b.SS1.maxRow();
}

void SortGraphItems(PeriodReportBuild& b)
{
    PeriodBuildState& g = b.report.build;
    SortGraphItems(g.Items, SingleGraphReport(b.app.report) ? g.GraphCount : g.SalesGraphCount);
}

bool SortsByHeading(const QString& key, int col)
{
    return key == QLatin1String("RealCG") && col == 16;
}

bool SortRealisedGains(Sheet& SS1, PeriodReport& report, const QString& key, int row, int col)
{
    if (row != 0 || !SortsByHeading(key, col))
        return false;
    std::vector<SortKey> keys;
    switch (report.RealCGSortState) {
    case 0: keys = {{16, true}}; break;
    case 1: keys = {{16, false}}; break;
    default: keys = {{1, true}, {2, true}}; break;
    }
    SS1.sortRows(4, report.RealCGEndRow - 1, keys);
    report.RealCGSortState = (report.RealCGSortState + 1) % 3;
    return true;
}

QString PeriodExportName(const ReportContext& rc, const QString& PFNum)
{
    const char* stem = rc.RepReval ? "REVL" : rc.RepPerform ? "PERF" : rc.RepHoldings ? "HOLD" : "PFST";
    return QString::fromLatin1(stem) + PFNum.trimmed();
}

FileError SavePeriodReportLayout(App& app, const Sheet& SS1, const PeriodReport& report)
{
    if (report.ReportBuilt == 0)
        return {};
    return SaveReportLayout(app.report.RepKey, app.repStyle, app.print.RepOrient, SS1);
}

} // namespace vemo
