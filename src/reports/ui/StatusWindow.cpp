#include "reports/ui/StatusWindow.h"
#include "core/LinksAwayQuestion.h"
#include "reports/ui/PFStPntDialog.h"
#include "reports/PositionReportKeys.h"
#include "marketvalues/ui/GridCommands.h"
#include "marketvalues/ui/MVSelDialog.h"
#include "print/PrintDevice.h"
#include "print/PrinterFonts.h"
#include "print/SheetPrinter.h"
#include "print/ui/F1SizeDialog.h"
#include "print/ui/PrintServicesDialog.h"
#include "print/ui/Printer.h"
#include "print/ui/ReportFormDialog.h"
#include "print/ui/SaveExlDialog.h"
#include "print/ui/StatusGraphView.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/MainCaption.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/ListKeys.h"
#include "widgets/SheetView.h"
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace vemo {

namespace {
const QString ShowGraph = QStringLiteral("&Show Graph");
const QString ShowReport = QStringLiteral("&Show Report");
const QColor LightGrey(0xC0, 0xC0, 0xC0);
} // namespace

Status::Status(App& app, const PeriodReportBuilders& builders, QWidget* parent)
    : QWidget(parent), app_(app), builders_(builders)
{
    setObjectName(Win::Status);
    setWindowTitle(QStringLiteral("PORTFOLIO STATUS"));

    buildMenus();
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("Body"));
    SS1 = new SheetView(body_);
    SS1->setObjectName(QStringLiteral("SS1"));
    SS1->setHeadingSelection(false);
    connect(SS1, &SheetView::cellClicked, this, &Status::SS1_Click);
    // Enter in a column does what a click on its heading does: in the realised gains, Enter
    // in the "Wgt" column sorts the sales as that heading does.
    ActOnEnter(SS1, [this](int, int col) {
        if (!SortsByHeading(app_.report.RepKey, col))
            return false;
        SS1_Click(0, col);
        return true;
    });
    auto* inner = new QVBoxLayout(body_);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(SS1);
    for (int i = 0; i < 2; ++i) {
        // Laid over the grid, so that a graph shown covers it and the grid shows again when
        // the graphs are hidden.
        Graph1[i] = new QChartView(body_);
        Graph1[i]->setObjectName(QStringLiteral("Graph1"));
        Graph1[i]->setProperty("index", i);
        Graph1[i]->setRenderHint(QPainter::Antialiasing);
        Graph1[i]->hide();
        Graph1[i]->viewport()->installEventFilter(this);
        // The graph shown has the keyboard; Enter on it does what a left click does (shows
        // the other graph of two, or turns the look of one).
        OnEnter(Graph1[i], [this, i] { Graph1_MouseDown(i, Qt::LeftButton); });
    }
    Graph1[1]->setBackgroundBrush(LightGrey);
    HideGridUnderGraphs(SS1, {Graph1[0], Graph1[1]});
    body_->installEventFilter(this);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setMenuBar(bar_);
    lay->addWidget(body_);
    resize(720, 480);

    Form_Load();
}

Status::~Status() = default;

QAction* Status::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

void Status::buildMenus()
{
    bar_ = new QMenuBar(this);
    auto add = [this](auto* menu, const char* name, const char* text, void (Status::*slot)()) {
        QAction* a = menu->addAction(QString::fromLatin1(text));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu* file = bar_->addMenu(QStringLiteral("&File"));
    file->menuAction()->setObjectName(QStringLiteral("psFile"));
    add(file, "psExc", "Save as &EXCEL file", &Status::psExc_Click);
    file->addSeparator()->setObjectName(QStringLiteral("pssep"));
    add(file, "psPSU", "Prin&ter setup", &Status::psPSU_Click);
    add(file, "psPagesu", "Pa&ge setup", &Status::psPagesu_Click);
    add(file, "psPrnt", "&Print Reports", &Status::psPrnt_Click);
    add(file, "mnPSpec", "Print Specia&l", &Status::mnPSpec_Click);
    add(file, "smGph", "P&rint Graph", &Status::smGph_Click);
    file->addSeparator()->setObjectName(QStringLiteral("stSep1"));
    // Ctrl+X closes, as in the position reports.
    QAction* close = add(file, "psExit", "&Close", &Status::psExit_Click);
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    close->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(close);
    add(bar_, "psDisp", "&Display", &Status::psDisp_Click);
    add(bar_, "psGraph", "&Show Graph", &Status::psGraph_Click);
    add(bar_, "psRepFmt", "&Report Format", &Status::psRepFmt_Click);
}

// ---- opening ----

void Status::Form_Load()
{
    report_.ReportBuilt = 0;
    SS1->sheet().setZoom(app_.settings.Zoom);
    report_.Opening = true;
    if ((app_.report.RepReval || app_.report.RepPerform) && !askPriceLists()) {
        closePending_ = true;
        keyboardBack_ = true;  // nothing opens in its place
        report_.Opening = false;
        return;
    }
    SSetUpReport();
    if (!closePending_)
        report_.ReportBuilt = 1;
    report_.Opening = false;
}

Status::PriceListAnswer Status::choosePriceList(const QString& when, bool end)
{
    app_.hand.ModeCode = 0;
    app_.report.RepDate.clear();
    MVSel dlg(app_, this);
    if (app_.shell)
        app_.shell->adoptWindow(Win::MVSel, &dlg);
    dlg.setPrompt(QStringLiteral("\nSelect market value date at ") + when);
    if (end) {
        QPalette pal = dlg.Label1->palette();
        pal.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));  // dark blue
        dlg.Label1->setPalette(pal);
    }
    PriceListAnswer answer;
    if (dlg.exec() == QDialog::Accepted) {
        answer.file = dlg.chosenFile().value_or(QString());
    } else if (!dlg.lists().empty()) {
        answer.closed = true;
        return answer;
    }
    // With no price list at all the chooser has said so itself: a list not chosen.
    if (const std::optional<QDate> date = PriceListDate(answer.file)) {
        answer.dmy = FormatShortDmy(*date);
        answer.ymd = YmdFromDate(*date);
    } else {
        answer.notChosen = QStringLiteral("Market value date at ") + when + QStringLiteral(" was not selected");
    }
    return answer;
}

bool Status::askPriceLists()
{
    for (;;) {
        const PriceListAnswer begin = choosePriceList(QStringLiteral("BEGINNING"), false);
        if (begin.closed)
            return false;
        report_.BeginPriceFile = begin.file;
        report_.BeginPriceDate = begin.dmy;
        report_.BeginPriceYmd = begin.ymd;

        const PriceListAnswer end = choosePriceList(QStringLiteral("END"), true);
        if (end.closed)
            return false;
        report_.EndPriceFile = end.file;
        report_.EndPriceDate = end.dmy;
        app_.report.RepDate = report_.EndPriceDate;

        // The end's message takes the place of the beginning's.
        const QString message = !end.notChosen.isEmpty() ? end.notChosen : begin.notChosen;
        if (message.isEmpty())
            return true;
        if (app_.prompter->message(message + QStringLiteral("\r\n") + QStringLiteral("Do you want to try again ?"),
                                   ProgramName, MsgButtons::YesNo)
            != MsgAnswer::Yes)
            return false;
    }
}

void Status::SSetUpReport()
{
    SizeGraphs();
    const PeriodSetUp r = vemo::SSetUpReport(app_, SS1->sheet(), report_, builders_.find(app_.report.RepKey));
    if (!r.caption.isEmpty())
        setWindowTitle(r.caption);
    report_.ReportCaption = windowTitle();
    if (r.fontsMissing) {
        closePending_ = true;  // the fonts window opened in its place keeps the keyboard
        return;
    }
    if (report_.build.HeadingFont)
        SS1->setHeadingFont(*report_.build.HeadingFont);
    SS1->refresh();
    if (!r.layoutFound)
        SS1->fitColumnWidths();
    else
        SS1->widenNarrowColumns();  // stored widths that would cut a larger amount to "..."
    SS1->setActiveCell(1, 2, false);
    TellLeftOut(app_, windowTitle().trimmed(), r.leftOutToTell);
}

void Status::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    PlaceAtTopLeft(this, app_, app_.hand.ChildWidth);
    if (closePending_)
        QTimer::singleShot(0, this, [this] { keyboardBack_ ? closeWindowAfterTelling(this) : closeWindow(this); });
}

// ---- closing ----

void Status::psExit_Click()
{
    closeWindow(this);
}

void Status::closeEvent(QCloseEvent* e)
{
    if (FileError err = SavePeriodReportLayout(app_, SS1->sheet(), report_); err && app_.prompter)
        ShowFileError(*app_.prompter, err);
    app_.report.RepReval = false;
    app_.report.RepPerform = false;
    report_.GraphShown = 0;
    app_.hand.HelpID = QStringLiteral("99");
    e->accept();
    QWidget::closeEvent(e);
}

// ---- commands ----

void Status::psExc_Click()
{
    SaveGridAsSpreadsheet(app_, this, PeriodExportName(app_.report, app_.pf.PFNum));
}

void Status::psPSU_Click()
{
    ShowPrinterSetup(app_, this);
}

void Status::psPagesu_Click()
{
    if (app_.shell)
        app_.shell->openWindow(Win::JUVPage);
}

void Status::showGraphNow()
{
    QAction* toggle = action(QStringLiteral("psGraph"));
    if (toggle->text() == ShowReport) {
        toggle->setText(ShowGraph);
        Graph1[0]->hide();
        Graph1[1]->hide();
    }
    psGraph_Click();
}

void Status::psPrnt_Click()
{
    PrintState& ps = app_.print;
    if (ps.NoPrinter)
        return;
    StatusPrintChoice choice;
    if (app_.report.RepKey == QLatin1String("RealCG")) {
        choice.PrnSales = true;
    } else {
        const std::optional<StatusPrintChoice> asked = AskStatusPrintOptions(app_, this);
        if (!asked || !asked->any())
            return;
        if (asked->PrnGraph && report_.GraphShown == 0) {
            app_.prompter->message(QStringLiteral("The Graph has to be displayed at least once before it can be printed"),
                                   QStringLiteral("Print Report"));
            showGraphNow();
            return;
        }
        choice = *asked;
    }
    SelectPrinterFonts(app_, this, !app_.report.RepPerform);
    if (ps.PrnCancel)
        return;
    if (app_.shell)
        app_.shell->processEvents();
    const QString caption = windowTitle();
    for (int copy = 0; copy < copiesToPrint(ps); ++copy) {
        auto dev = openPrintDevice(ps);
        if (!dev || !PrintStatusReport(app_, *dev, SS1->sheet(), report_, caption, choice, this).printed)
            break;
    }
}

void Status::mnPSpec_Click()
{
    // The grid as it stands, headed by the caption and the portfolio name.
    SheetPrintOptions o;
    o.title = PrintSpecialHeader(windowTitle(), app_.pf.PFName);
    o.titleFont = app_.repStyle.RepFonts[ReportElement::Title];
    o.orientation = app_.print.RepOrient == 1 ? 1 : 2;
    PrintGridCommand(app_, this, SS1->sheet(), o);
}

void Status::psDisp_Click()
{
    if (ShowDisplayScale(app_, this))
        ApplyZoom(*SS1, app_.settings.Zoom);
}

void Status::psGraph_Click()
{
    QAction* toggle = action(QStringLiteral("psGraph"));
    if (toggle->text() == ShowGraph) {
        toggle->setText(ShowReport);
        ++report_.GraphShown;
        StatusGraphs();
        for (QChartView* g : Graph1)
            if (g->isVisible())
                g->setFocus();
    } else {
        toggle->setText(ShowGraph);
        Graph1[0]->hide();
        Graph1[1]->hide();
        SS1->setFocus();
    }
}

void Status::psRepFmt_Click()
{
    {
        ReportFormDialog dlg(app_, app_.repStyle, this);
        if (app_.shell)
            app_.shell->adoptWindow(Win::ReportForm, &dlg);
        dlg.exec();
    }
    Sheet& s = SS1->sheet();
    s.clearContents();
    s.setMaxRow(1);
    report_.Opening = false;
    SSetUpReport();
}

void Status::SS1_Click(int row, int col)
{
    if (row != 0)
        return;
    if (SortRealisedGains(SS1->sheet(), report_, app_.report.RepKey, row, col))
        SS1->refresh();
    // One active cell, not a selected column.
    SS1->setActiveCell(std::max(1, SS1->sheet().activeRow()), std::max(1, col), false);
}

// ---- graphs ----

bool Status::twoGraphs() const
{
    return !SingleGraphReport(app_.report);
}

void Status::placeGraphs()
{
    for (QChartView* g : Graph1)
        g->setGeometry(body_->rect());
}

void Status::SizeGraphs()
{
    const ReportContext& rc = app_.report;
    Graph1[1]->hide();
    if (!twoGraphs()) {
        const QString dates = report_.BeginPriceDate + QStringLiteral(" - ") + report_.EndPriceDate;
        if (rc.RepReval)
            graphs_[0].title = QStringLiteral(" Portfolio Revaluation ") + dates;
        else if (rc.RepPerform)
            graphs_[0].title = QStringLiteral(" Portfolio Performance ") + dates;
        else if (rc.RepHoldings)
            graphs_[0].title = QStringLiteral("Portfolio Holdings @ Cost");
    } else {
        graphs_[0].title = rc.RepKey == QLatin1String("RealCG") ? QStringLiteral(" Realised Capital Gains / Loss")
                                                                 : QStringLiteral("Portfolio Status - SALES");
        graphs_[1].title = QStringLiteral("Portfolio Status - DIVIDENDS");
    }
    for (int i = 0; i < 2; ++i)
        Graph1[i]->chart()->setTitle(graphs_[i].title);
    placeGraphs();
}

void Status::drawGraph(int index)
{
    DrawGraphBars(Graph1[index], graphs_[index].bars, graphs_[index].title, graphs_[index].shaded);
    if (index == 1)
        Graph1[1]->chart()->setBackgroundBrush(LightGrey);
}

void Status::StatusGraphs()
{
    SizeGraphs();
    PeriodBuildState& b = report_.build;
    b.GraphsDrawn = true;
    const ReportContext& rc = app_.report;
    const QList<StatusBar> first = StatusGraphBars(b.Items, twoGraphs() ? b.SalesGraphCount : b.GraphCount);
    if (!first.isEmpty()) {
        graphs_[0].bars = first;
        graphs_[0].shaded = true;
        drawGraph(0);
        Graph1[0]->show();
        Graph1[0]->raise();
    }
    if (rc.RepKey != QLatin1String("RealCG") && !rc.RepReval && !rc.RepPerform && b.DivGraphCount >= 2) {
        graphs_[1].bars = StatusGraphBars(b.DivGraphItems, b.DivGraphCount);
        graphs_[1].shaded = true;
        drawGraph(1);
        Graph1[0]->hide();
        Graph1[1]->show();
        Graph1[1]->raise();
    }
}

void Status::toggleGraphType(int index)
{
    graphs_[index].shaded = !graphs_[index].shaded;
    if (!graphs_[index].bars.isEmpty())
        drawGraph(index);
}

void Status::Graph1_MouseDown(int index, Qt::MouseButton button)
{
    if (index < 0 || index > 1)
        return;
    if (!twoGraphs()) {
        toggleGraphType(0);
        return;
    }
    if (button == Qt::LeftButton) {
        Graph1[index]->hide();
        Graph1[1 - index]->show();
        Graph1[1 - index]->raise();
        Graph1[1 - index]->setFocus();
    } else if (button == Qt::RightButton) {
        toggleGraphType(index);
    }
}

void Status::smGph_Click()
{
    PrintState& ps = app_.print;
    if (ps.NoPrinter)
        return;
    // The same print dialog as the report's: copies, the PDF file, or cancel.
    ps.PrnSelected = false;
    SelectPrinterFonts(app_, this, !app_.report.RepPerform);
    if (ps.PrnCancel)
        return;
    BusyPointer busy(app_.shell);
    const ReportContext& rc = app_.report;
    std::vector<int> which;
    if (!twoGraphs()) {
        if (!report_.build.GraphsDrawn)
            StatusGraphs();
        which = {0};
    } else if (rc.RepKey == QLatin1String("PFIncome")) {
        if (!report_.build.GraphsDrawn)
            StatusGraphs();
        which = {1};
    } else if (rc.RepKey == QLatin1String("RealCG")) {
        StatusGraphs();
        Graph1[0]->show();
        Graph1[0]->raise();
        which = {0};
    } else {
        StatusGraphs();
        Graph1[0]->hide();
        Graph1[1]->show();
        Graph1[1]->raise();
        which = {0, 1};
    }
    for (int copy = 0; copy < copiesToPrint(ps); ++copy) {
        auto dev = openPrintDevice(ps);
        if (!dev || !PrintStatusGraphs(app_, *dev, SS1->sheet(), report_, windowTitle(), which, *this).printed)
            break;
    }
}

void Status::paintGraph(int index, QPainter& painter, const QRectF& box, bool colour)
{
    if (index < 0 || index > 1 || graphs_[index].bars.isEmpty())
        return;
    // Printed on white, whatever the screen's background.
    PaintBarChart(painter, box, graphs_[index].bars, graphs_[index].title, graphs_[index].shaded, colour);
}

bool Status::eventFilter(QObject* o, QEvent* e)
{
    if (o == body_ && e->type() == QEvent::Resize)
        placeGraphs();
    if (e->type() == QEvent::MouseButtonPress)
        for (int i = 0; i < 2; ++i)
            if (o == Graph1[i]->viewport())
                Graph1_MouseDown(i, static_cast<QMouseEvent*>(e)->button());
    return QWidget::eventFilter(o, e);
}

} // namespace vemo
