#include "reports/ui/COStatusWindow.h"
#include "reports/EquityStatus.h"
#include "reports/PositionReportPrint.h"
#include "adjust/Recalc.h"
#include "marketvalues/ui/GridCommands.h"
#include "marketvalues/ui/MVSelDialog.h"
#include "print/PageSetup.h"
#include "print/PrinterFonts.h"
#include "print/ReportLayouts.h"
#include "print/ReportStyles.h"
#include "print/SheetPrinter.h"
#include "print/ui/F1SizeDialog.h"
#include "print/ui/PrintServicesDialog.h"
#include "print/ui/Printer.h"
#include "print/ui/ReportFormDialog.h"
#include "print/ui/StatusGraphView.h"
#include "reflists/ui/GridRows.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/LeftOutRows.h"
#include "core/LinksAwayQuestion.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/ListKeys.h"
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <QVBoxLayout>
#include <cmath>

namespace vemo {

namespace {

const QString ShowGraphCaption = QStringLiteral("&Show Graph");
const QString ShowReportCaption = QStringLiteral("&Show Report");
// The help topic of the unrealised gains report's calculation formula.
constexpr int CalculationFormulaHelp = 480;

QLabel* legendLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(192, 192, 192));
    l->setPalette(p);
    l->setMargin(2);
    return l;
}

void showLabel(QLabel* l, const ReportLabel& r)
{
    l->setText(r.text);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(r.colour));
    l->setPalette(p);
    l->setVisible(r.visible);
}

void setOffered(QAction* a, bool on)
{
    a->setVisible(on);
    a->setEnabled(on);
}

} // namespace

COStatus::COStatus(App& app, const PositionReportBuilders& builders, QWidget* parent)
    : QWidget(parent), SS1(new SheetView(this)), app_(app), builders_(builders), report_(app, SS1->sheet())
{
    setObjectName(Win::COStatus);
    SS1->setObjectName(QStringLiteral("SS1"));
    SS1->setEditable(false);
    setFocusProxy(SS1);

    Graph1 = new QChartView(this);
    Graph1->setObjectName(QStringLiteral("Graph1"));
    Graph1->setRenderHint(QPainter::Antialiasing);
    Graph1->setVisible(false);
    HideGridUnderGraphs(SS1, {Graph1});

    Label5 = new QLabel(
        QStringLiteral("  *  Indicates exception to capital gains calculation. (Click here for calculation formula)"),
        this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setCursor(Qt::PointingHandCursor);
    Label5->installEventFilter(this);
    Graph1->viewport()->installEventFilter(this);
    // Shown, the graph has the keyboard; Enter on it turns its look as a click does.
    OnEnter(Graph1, [this] { Graph1_Click(); });
    Label5->setVisible(false);
    Label6 = legendLabel(this, "Label6");
    Label7 = legendLabel(this, "Label7");
    Label8 = legendLabel(this, "Label8");
    for (QLabel* l : {Label6, Label7, Label8})
        l->setVisible(false);

    buildMenus();
    auto* legends = new QHBoxLayout;
    legends->setContentsMargins(4, 2, 4, 2);
    legends->addWidget(Label6);
    legends->addWidget(Label7);
    legends->addWidget(Label8);
    legends->addStretch();
    // The graph stands over the grid while it is shown.
    auto* body = new QGridLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(SS1, 0, 0);
    body->addWidget(Graph1, 0, 0);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->setMenuBar(bar_);
    lay->addLayout(legends);
    lay->addWidget(Label5);
    lay->addLayout(body, 1);

    resize(640, 420);
    Form_Load();
}

COStatus::~COStatus() = default;

QAction* COStatus::action(const QString& name) const
{
    return bar_->findChild<QAction*>(name);
}

void COStatus::buildMenus()
{
    bar_ = new QMenuBar(this);
    QMenu* file = bar_->addMenu(QStringLiteral("&File"));
    file->menuAction()->setObjectName(QStringLiteral("csFile"));
    AddListCommand(bar_, file, this, "csExcel", QStringLiteral("Save as &EXCEL file"), [this] { csExcel_Click(); },
                   QKeySequence(Qt::CTRL | Qt::Key_E));
    file->addSeparator()->setObjectName(QStringLiteral("csSep"));
    AddListCommand(bar_, file, this, "csPage", QStringLiteral("Pa&ge setup"), [this] { csPage_Click(); },
                   QKeySequence(Qt::Key_F12));
    AddListCommand(bar_, file, this, "csPnt", QStringLiteral("&Print Report"), [this] { csPnt_Click(); },
                   QKeySequence(Qt::CTRL | Qt::Key_F12));
    AddListCommand(bar_, file, this, "csPSpec", QStringLiteral("Print &Special"), [this] { csPSpec_Click(); });
    AddListCommand(bar_, file, this, "csPGph", QStringLiteral("P&rint Graph"), [this] { csPGph_Click(); });
    file->addSeparator()->setObjectName(QStringLiteral("csSep1"));
    AddListCommand(bar_, file, this, "csExit", QStringLiteral("C&lose"), [this] { csExit_Click(); },
                   QKeySequence(Qt::CTRL | Qt::Key_X));
    AddListCommand(bar_, nullptr, this, "csDisp", QStringLiteral("&Display"), [this] { csDisp_Click(); });
    AddListCommand(bar_, nullptr, this, "csShowGr", ShowGraphCaption, [this] { csShowGr_Click(); });
    AddListCommand(bar_, nullptr, this, "csFmtRep", QStringLiteral("&Report Format"), [this] { csFmtRep_Click(); });
    AddListCommand(bar_, nullptr, this, "csDCW", QStringLiteral("&Default Column Widths"), [this] { csDCW_Click(); });
    csOpt_ = bar_->addMenu(QStringLiteral("&Options"));
    csOpt_->menuAction()->setObjectName(QStringLiteral("csOpt"));
    AddListCommand(bar_, csOpt_, this, "csBS", QStringLiteral("List Buys and &Sells Separately"), [this] { csBS_Click(); });
    setOffered(csOpt_->menuAction(), false);
}

// ---- load

void COStatus::Form_Load()
{
    report_.BuildDone = 0;
    report_.RepKey = app_.report.RepKey.trimmed();
    key_ = FindPositionReportKey(report_.RepKey);
    builder_ = builders_.find(report_.RepKey);
    if (!key_ || !builder_) {
        // A key without a builder has nothing to show (its command stays disabled).
        cancelled_ = true;
        return;
    }
    if (!key_->chooserTitle.isEmpty() && !MarketValueDate()) {
        cancelled_ = true;
        return;
    }
    Graph1->setVisible(false);
    report_.InLoad = true;
    const bool built = SetUpReport();
    report_.InLoad = false;
    if (!built) {
        cancelled_ = true;
        return;
    }
    report_.BuildDone = 1;
}

bool COStatus::MarketValueDate()
{
    const std::optional<QString> chosen = ChooseMarketValueList(app_, PriceListPrompt(*key_), this);
    // No list handed back is a cancelled choice: nothing is built under an earlier date.
    if (!chosen || chosen->trimmed().isEmpty())
        return false;
    report_.MVFile = chosen->trimmed();
    const std::optional<QDate> date = PriceListDate(report_.MVFile);
    report_.RepDate = date ? FormatShortDmy(*date) : QString();
    report_.PriceDateYmd = date ? YmdFromDate(*date) : QString();
    // The shared report date, d/m/yy as the recalculation question and the later reports
    // (the holdings caption, the period reports' page headers) show it.
    if (date)
        app_.report.RepDate = report_.RepDate;

    bool useCurrent = true;
    if (key_->staleCheck && date && OffersRecalculation(*date, app_.today())) {
        // The question sets UseCurrent from the option chosen; the first option is the default.
        app_.report.UseCurrent = true;
        if (app_.shell && app_.shell->openWindowModal(Win::OldPort) != ModalResult::NotShown)
            useCurrent = app_.report.UseCurrent;
    }
    app_.report.UseCurrent = useCurrent;
    if (!useCurrent && !recalculate(report_.PriceDateYmd))
        app_.report.UseCurrent = true;
    return true;
}

bool COStatus::recalculate(const QString& asAtYmd)
{
    // The copies follow the report key in force; a failure has been told already.
    app_.report.RepKey = report_.RepKey;
    return RecalcPortfolio(app_, asAtYmd);
}

bool COStatus::SetUpReport()
{
    const PositionReportKey& k = *key_;
    PositionReport& rep = report_;
    rep.TotalsOnly = false;
    if (k.key == QLatin1String("Value"))
        rep.TotalsOnly = app_.prompter->message(QStringLiteral("Show totals only for equity holdings on report ?"),
                                                QStringLiteral("Value Report"), MsgButtons::YesNo)
            == MsgAnswer::Yes;
    // The first build's own questions (the brokerage and index dialog); a rebuild keeps them.
    if (rep.BuildDone == 0 && builder_->prepare && !builder_->prepare(rep))
        return false;

    rep.caption = PositionCaption(k, rep.RepDate);
    setWindowTitle(rep.caption);
    app_.hand.HelpID = QString::number(k.help);
    if (app_.shell)
        app_.shell->disableMainMenusFor(Win::COStatus);
    app_.report.RepReval = app_.report.RepPerform = app_.report.RepHoldings = false;

    Label5->setVisible(k.exceptionNote);
    Label5->setEnabled(k.exceptionNote);
    rep.Label6 = {QStringLiteral("Stop Loss Active"), 0xFFFF0000, k.stopLossLegend};
    rep.Label7 = {QString(), 0xFF0000FF, k.stopLossLegend};
    rep.Label8 = {QString(), 0xFFFF00FF, k.stopLossLegend};
    if (k.stopLossLegend)
        SetStopLoss(rep);
    setOffered(action(QStringLiteral("csPGph")), k.graphMenus);
    setOffered(action(QStringLiteral("csShowGr")), k.graphMenus);
    setOffered(action(QStringLiteral("csPSpec")), k.printSpecial);
    setOffered(csOpt_->menuAction(), k.optionsMenu);
    if (!k.graphMenus)
        Graph1->setVisible(false);

    BusyPointer busy(app_.shell);
    const QString savedPanel = app_.shell ? app_.shell->statusPanel() : QString();
    if (app_.shell)
        app_.shell->setStatusPanel(QStringLiteral("Loading - WAIT"));
    if (app_.print.Font2Name.trimmed().isEmpty()) {
        app_.prompter->message(QStringLiteral("Fonts have not been selected"), QStringLiteral("Fonts"));
        if (app_.shell) {
            app_.shell->openWindow(Win::PFonts);
            app_.shell->setStatusPanel(savedPanel);
        }
        return false;
    }

    const bool layoutFound =
        SetUpPositionGrid(rep, k, HeadingsFor(k, rep.RepDate, app_.settings.TaxDednPct, app_.settings.LimitBanks));
    if (rep.StdRowHeight == 0) {
        SS1->refresh();
        rep.StdRowHeight = pixelsToTwips(SS1->verticalHeader()->defaultSectionSize());
    }
    if (k.key == QLatin1String("TransRep"))
        app_.report.UseCurrent = true;  // the transaction report always reads the current files
    rep.printEnabled = true;
    GridBuildReads reads;
    builder_->build(rep);
    FinishPositionGrid(rep, k);
    // What the build could not read behind a link into a folder away, said in the report itself.
    std::vector<int> marks;
    const std::vector<files::LinkAway> tell = reads.finish(rep.SS1, rep.LeftOut, &marks);
    for (int& row : rep.ValueHeadingRows)
        if (row > 0)
            row = RowAfterMarks(row, marks);
    showReport(layoutFound);
    if (app_.shell)
        app_.shell->setStatusPanel(savedPanel);
    TellLeftOut(app_, rep.caption, tell);
    return true;
}

void COStatus::showReport(bool layoutFound)
{
    const PositionReport& rep = report_;
    setWindowTitle(rep.caption);
    showLabel(Label6, rep.Label6);
    showLabel(Label7, rep.Label7);
    showLabel(Label8, rep.Label8);
    action(QStringLiteral("csPnt"))->setEnabled(rep.printEnabled);
    action(QStringLiteral("csBS"))->setEnabled(bool(builder_->csBS));

    // The column headings in the Column Headings element (the valuation reports head their
    // sections in rows of the sheet).
    QHeaderView* head = SS1->horizontalHeader();
    if (key_->key != QLatin1String("Value") && key_->key != QLatin1String("ValueInd")) {
        const SheetFont& f = app_.repStyle.RepFonts[ReportElement::ColumnHeadings];
        head->setFont(toQFont(f, rep.SS1.zoom()));
        QPalette p = head->palette();
        p.setColor(QPalette::ButtonText, QColor::fromRgba(f.colour));
        head->setPalette(p);
    } else {
        head->setFont(QFont());
        head->setPalette(QPalette());
    }
    SS1->refresh();
    if (!layoutFound)
        fitColumns();
    else
        SS1->widenNarrowColumns();  // stored widths that would cut a larger amount to "..."
    fitRows();
    SS1->scrollToTop();
}

int COStatus::pixelsToTwips(int pixels) const
{
    const double dpi = SS1->logicalDpiY() > 0 ? SS1->logicalDpiY() : 96;
    return int(std::lround(pixels * 1440.0 / dpi * 100.0 / std::max(SS1->sheet().zoom(), 1)));
}

// Rows of more than one line (the two-line headings some builders write into rows) take
// their height from their contents; the others keep the grid's own.
void COStatus::fitRows()
{
    Sheet& s = SS1->sheet();
    bool changed = false;
    for (int r = 1; r <= s.maxRow(); ++r) {
        if (s.rowHeight(r) > 0)
            continue;
        for (int c = 1; c <= s.maxCol(); ++c)
            if (s.textRC(r, c).contains(QLatin1Char('\n'))) {
                SS1->resizeRowToContents(r - 1);
                s.setRowHeight(r, pixelsToTwips(SS1->rowHeight(r - 1)));
                changed = true;
                break;
            }
    }
    if (changed)
        SS1->refresh();
}

void COStatus::fitColumns()
{
    Sheet& s = SS1->sheet();
    SS1->resizeColumnsToContents();
    for (int c = 1; c <= s.maxCol(); ++c)
        if (!s.colHidden(c))
            s.setColWidth(c, SS1->pixelsToWidth(SS1->columnWidth(c - 1) + 8));
    SS1->refresh();
}

// ---- the window's life

void COStatus::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (placed_)
        return;
    placed_ = true;
    if (cancelled_) {
        // Form_Activate after a cancelled load: the window goes at once, the keyboard back under it.
        QTimer::singleShot(0, this, [this] { closeWindowAfterTelling(this); });
        return;
    }
    PlaceAtTopLeft(this, app_, app_.hand.ChildWidth);
    SS1->setFocus();
}

void COStatus::closeEvent(QCloseEvent* e)
{
    if (!closed_) {
        closed_ = true;
        // The layout is kept only for a report that was built.
        if (report_.BuildDone == 1 && !report_.RepKey.isEmpty()) {
            if (FileError err = SaveReportLayout(report_.RepKey, app_.repStyle, app_.print.RepOrient, SS1->sheet()))
                ShowFileError(*app_.prompter, err);
        }
        if (app_.shell) {
            app_.shell->enableMainMenus();
            app_.shell->setBusy(false);
        }
        if (app_.report.RepKey.trimmed() == report_.RepKey)
            app_.report.RepKey.clear();
        if (app_.hand.ActForm == Win::COStatus)
            app_.hand.ActForm.clear();
        app_.hand.HelpID = QStringLiteral("99");
    }
    e->accept();
    QWidget::closeEvent(e);
}

bool COStatus::eventFilter(QObject* o, QEvent* e)
{
    if (o == Label5 && e->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        Label5_Click();
        return true;
    }
    if (o == Graph1->viewport() && e->type() == QEvent::MouseButtonPress) {
        Graph1_Click();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// ---- commands

void COStatus::csExcel_Click(const SaveExlRunner& run)
{
    if (!key_)
        return;
    SaveGridAsSpreadsheet(app_, this, PositionExportName(*key_, app_.pf.PFNum), run);
}

void COStatus::csPage_Click()
{
    if (app_.shell)
        app_.shell->openWindow(Win::JUVPage);
}

void COStatus::csPnt_Click()
{
    PrintState& ps = app_.print;
    if (ps.NoPrinter || !key_)
        return;
    if (key_->key == QLatin1String("BankRep")) {
        printThroughGrid(BankPrintHeader(report_.caption, app_.pf.PFName, app_.settings.LimitBanks, app_.today()));
        return;
    }
    if (const auto refusal = PositionPrintRefusal(report_.RepKey, SS1->sheet())) {
        app_.prompter->message(*refusal, QStringLiteral("Print Report"));
        return;
    }
    ps.PrnSelected = false;
    SelectPrinterFonts(app_, this, false);
    if (ps.PrnCancel)
        return;
    const PositionPrintJob job{SS1->sheet(), app_.repStyle, ps, report_.RepKey, report_.caption,
                               app_.pf.PFName, report_.RepDate, report_.PrnColHeads};
    ProgressBox* box = app_.shell ? &app_.shell->taskBox() : nullptr;
    if (box)
        box->start(QStringLiteral("Report Printing"), PrintingWait);
    PositionPrintResult res;
    std::unique_ptr<PrintDevice> dev;
    {
        BusyPointer busy(app_.shell);
        dev = openPrintDevice(ps);
        if (dev)
            res = PrintCOStatusReport(*dev, job, copiesToPrint(ps));
    }
    if (box)
        box->close();
    if (!res.ok)
        ShowFileError(*app_.prompter, res.errorNumber, res.errorText);
    else if (dev)
        TellSmallType(app_, *dev);
}

void COStatus::printThroughGrid(const QString& header)
{
    SheetPrintOptions o;
    o.title = header;
    o.titleFont = app_.repStyle.RepFonts[ReportElement::Title];
    o.orientation = app_.print.RepOrient == 1 ? 1 : 2;
    o.keyColumns = GridKeyColumns(report_.RepKey);
    PrintGridCommand(app_, this, SS1->sheet(), o);
}

void COStatus::csPSpec_Click()
{
    printThroughGrid(PrintSpecialHeader(report_.caption, app_.pf.PFName));
}

void COStatus::csPGph_Click()
{
    // The same print dialog as the report's: copies, the PDF file, or cancel.
    app_.print.PrnSelected = false;
    QImage picture;
    PrintCopiesCommand(app_, this, [this, &picture](PrintDevice& dev) {
        const PrintState& ps = app_.print;
        if (picture.isNull())
            picture = graphPicture();
        dev.setOrientation(ps.RepOrient);
        const PrintArea area = applyPageMargins(dev, ps);
        double w = area.right, h = area.right * picture.height() / double(picture.width());
        if (h > area.bottom) {
            h = area.bottom;
            w = h * picture.width() / double(picture.height());
        }
        dev.image(0, 0, w, h, picture);
        // The border.
        dev.setForeColor(Qt::black);
        dev.line(0, 0, w, 0);
        dev.line(w, 0, w, h);
        dev.line(w, h, 0, h);
        dev.line(0, h, 0, 0);
        if (dev.endDoc())
            return true;
        ShowFileError(*app_.prompter, dev.errorNumber(), dev.errorText());
        return false;
    });
}

QImage COStatus::graphPicture()
{
    // The graph at the size of the grid it stands over, shown or not.
    if (!Graph1->isVisibleTo(this) && SS1->size().isValid())
        Graph1->resize(SS1->size());
    const QSize size = Graph1->size().isEmpty() ? QSize(640, 400) : Graph1->size();
    QImage picture(size * 3, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        // Drawn from the report's items, so a graph never shown prints with its bars.
        const QList<StatusBar> bars = StatusGraphBars(report_.graph, report_.GraphCount());
        if (!bars.isEmpty())
            PaintBarChart(p, QRectF(picture.rect()), bars, GraphTitle(report_.caption, report_.graphNotes), false, true);
        else
            Graph1->render(&p, QRectF(picture.rect()), Graph1->viewport()->rect());
    }
    if (!app_.print.GraphsColour)
        picture = picture.convertToFormat(QImage::Format_Grayscale8);
    return picture;
}

void COStatus::csExit_Click()
{
    report_.graph.clear();
    if (app_.shell) {
        app_.shell->enableMainMenus();
        app_.shell->setBusy(false);
    }
    closeWindow(this);
}

void COStatus::csDisp_Click()
{
    if (ShowDisplayScale(app_, this))
        ApplyZoom(*SS1, app_.settings.Zoom);
}

void COStatus::csShowGr_Click()
{
    QAction* a = action(QStringLiteral("csShowGr"));
    if (a->text() != ShowReportCaption) {
        a->setText(ShowReportCaption);
        DrawStatusGraph(Graph1, report_.graph, report_.GraphCount(), *app_.prompter, graphShaded_);
        if (Graph1->isVisibleTo(this)) {
            Graph1->chart()->setTitle(GraphTitle(report_.caption, report_.graphNotes));
            Graph1->raise();
            Graph1->setFocus();
        }
    } else {
        a->setText(ShowGraphCaption);
        Graph1->setVisible(false);
        SS1->setFocus();
    }
}

void COStatus::Graph1_Click()
{
    graphShaded_ = !graphShaded_;
    const QList<StatusBar> bars = StatusGraphBars(report_.graph, report_.GraphCount());
    if (bars.isEmpty())
        return;
    DrawGraphBars(Graph1, bars, GraphTitle(report_.caption, report_.graphNotes), graphShaded_);
}

void COStatus::csFmtRep_Click()
{
    if (!key_ || !builder_)
        return;
    {
        // The format dialog stores its choice under the report key in force.
        const QString keyNow = app_.report.RepKey;
        app_.report.RepKey = report_.RepKey;
        ReportFormDialog dlg(app_, app_.repStyle, this);
        if (app_.shell)
            app_.shell->adoptWindow(Win::ReportForm, &dlg);
        dlg.exec();
        app_.report.RepKey = keyNow;
    }
    report_.InLoad = false;
    if (!SetUpReport()) {
        // As after a cancelled load: nothing stands in the grid, and the window goes.
        report_.BuildDone = 0;
        cancelled_ = true;
        QTimer::singleShot(0, this, [this] { closeWindowAfterTelling(this); });
    }
}

void COStatus::csDCW_Click()
{
    fitColumns();
}

void COStatus::csBS_Click()
{
    if (builder_ && builder_->csBS) {
        builder_->csBS(report_);
        SS1->refresh();
    }
}

void COStatus::Label5_Click()
{
    if (app_.shell)
        app_.shell->showHelp(CalculationFormulaHelp);
}

} // namespace vemo
