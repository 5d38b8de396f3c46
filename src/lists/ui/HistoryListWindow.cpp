#include "lists/ui/HistoryListWindow.h"
#include "portfolio/DivHeadings.h"
#include "core/LeftOutRows.h"
#include "core/LinksAwayQuestion.h"
#include <memory>
#include "lists/HistoryOrders.h"
#include "lists/HistoryPrint.h"
#include "lists/ui/PTranDialog.h"
#include "reflists/ui/GridRows.h"
#include "portfolio/RecordFile.h"
#include "print/PrinterFonts.h"
#include "print/ui/F1SizeDialog.h"
#include "print/ui/PrintServicesDialog.h"
#include "print/ui/Printer.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/SheetView.h"
#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <climits>
#include <cmath>

namespace vemo {

namespace {

const QString TradingPrefix = QStringLiteral("TRADING ");
const QString DividendPrefix = QStringLiteral("DIVIDEND");
const QString Notice = QStringLiteral("This report is for reconcilliation only. Items cannot be edited.\r\n"
                                      "To edit items display the TRANSACTION LIST.");

int clampToInt(qint64 v) { return int(std::clamp<qint64>(v, 0, INT_MAX)); }

} // namespace

DataLstX::DataLstX(App& app, QWidget* parent)
    : QWidget(parent), app_(app), listKey_(app.hand.TranListKey), allTrans_(app.report.AllTrans),
      rangeFrom_(app.report.RangeFrom), rangeTo_(app.report.RangeTo)
{
    setObjectName(Win::DataLstX);
    loading_ = true;
    app_.print.ListsOpen = true;

    Label7 = new QLabel(QStringLiteral("TRADING TRANSACTIONS"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    if (HistoryKeyOf(listKey_) != HistoryKey::Other)
        Label7->setText(tradingHeading());
    // The frame's caption names the list as the heading does (it was empty).
    setWindowTitle(Label7->text());
    Label6 = new QLabel(Notice, this);
    Label6->setObjectName(QStringLiteral("Label6"));
    // Both grids answer to SS1, told apart by their index, as the shell's helpers find them.
    for (int i = 0; i < 2; ++i) {
        SS1[i] = new SheetView(this);
        SS1[i]->setObjectName(QStringLiteral("SS1"));
        SS1[i]->setProperty("index", i);
        SS1[i]->setEditable(false);
        // Texts keep their stored blanks; a blank memo is not shown as "...".
        SS1[i]->setTextElideMode(Qt::ElideNone);
    }
    SS1[1]->hide();
    buildMenus();

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setMenuBar(bar_);
    lay->addWidget(Label7);
    lay->addWidget(Label6);
    lay->addWidget(SS1[0], 1);
    lay->addWidget(SS1[1], 1);
    setFocusProxy(SS1[0]);

    BusyPointer busy(app_.shell);
    // The rows show printer font 2: without it nothing is loaded.
    if (app_.print.Font2Name.trimmed().isEmpty()) {
        if (app_.prompter)
            app_.prompter->message(QStringLiteral("Fonts have not been selected"), QStringLiteral("Fonts"));
        if (app_.shell)
            app_.shell->openWindow(Win::PFonts);
        app_.hand.ModeCode = 9;
        loading_ = false;
        return;
    }
    load();
    for (SheetView* g : SS1)
        g->refresh();
    SS1[0]->setActiveCell(2, 5, false);
    if (app_.shell)
        app_.shell->hideMainProgress();
    loading_ = false;
}

DataLstX::~DataLstX()
{
    app_.print.ListsOpen = false;
}

QAction* DataLstX::action(const QString& name) const { return findChild<QAction*>(name); }
QString DataLstX::heading() const { return Label7->text(); }
QString DataLstX::notice() const { return Label6->text(); }

QString DataLstX::tradingHeading() const
{
    switch (HistoryKeyOf(listKey_)) {
    case HistoryKey::History: return QStringLiteral("TRADING TRANSACTIONS - Code/Date order");
    case HistoryKey::ByBroker: return QStringLiteral("TRADING TRANSACTIONS - by Broker");
    case HistoryKey::DateSeq: return QStringLiteral("TRADING TRANSACTIONS - Date sequence");
    case HistoryKey::Other: break;
    }
    return Label7->text();
}

QString DataLstX::dividendHeading() const
{
    switch (HistoryKeyOf(listKey_)) {
    case HistoryKey::History:
    case HistoryKey::ByBroker: return QStringLiteral("DIVIDEND TRANSACTIONS");
    case HistoryKey::DateSeq: return QStringLiteral("DIVIDEND TRANSACTIONS - Date sequence");
    case HistoryKey::Other: break;
    }
    return Label7->text();
}

void DataLstX::buildMenus()
{
    bar_ = new QMenuBar(this);
    auto add = [this](QMenu* menu, const char* name, const char* caption, void (DataLstX::*slot)(),
                      QKeySequence key = {}) {
        AddListCommand(bar_, menu, this, name, QString::fromLatin1(caption), [this, slot] { (this->*slot)(); }, key);
    };
    QMenu* file = bar_->addMenu(QStringLiteral("&File"));
    file->menuAction()->setObjectName(QStringLiteral("dlFile"));
    add(file, "dlExcel", "Save as &EXCEL file", &DataLstX::dlExcel_Click, QKeySequence(Qt::CTRL | Qt::Key_E));
    file->addSeparator();
    add(file, "dlFonts", "&Fonts", &DataLstX::dlFonts_Click);
    add(file, "dlPntSU", "Print &Setup", &DataLstX::dlPntSU_Click, QKeySequence(Qt::CTRL | Qt::Key_P));
    add(file, "dlPageSU", "Pa&ge Setup", &DataLstX::dlPageSU_Click, QKeySequence(Qt::Key_F12));
    add(file, "dlPrint", "&Print", &DataLstX::dlPrint_Click, QKeySequence(Qt::CTRL | Qt::Key_F12));
    add(file, "dtPSpec", "P&rint Special", &DataLstX::dtPSpec_Click);
    file->addSeparator();
    add(file, "dlExit", "&Close", &DataLstX::dlExit_Click, QKeySequence(Qt::CTRL | Qt::Key_X));
    add(nullptr, "dlDisp", "&Display", &DataLstX::dlDisp_Click);
    add(nullptr, "dlShowDivs", "&Show Dividends", &DataLstX::dlShowDivs_Click);
}

void DataLstX::load()
{
    const HistoryKey key = HistoryKeyOf(listKey_);
    SheetFont font;
    if (auto f = PrinterFont2ForGrid(app_))
        font = *f;
    ctx_.look = ListLookOf(app_, font, font.size);
    ListLook& look = ctx_.look;
    look.totalRowHeight = EmphasisedRowHeight(look.stdRowHeight);
    QString ext[6];
    for (int k = 0; k < 6; ++k)
        ext[k] = app_.pf.ExtDivHeads[size_t(k)].heading;
    for (SheetView* g : SS1) {
        g->sheet().setDefaultFont(font);
        g->sheet().setZoom(app_.settings.Zoom);
    }
    SetUpHistoryTradingSheet(SS1[0]->sheet(), look);
    SetUpHistoryDividendSheet(SS1[1]->sheet(), look, ext);
    if (key == HistoryKey::Other)
        return;

    ctx_.key = key;
    ctx_.AllTrans = allTrans_;
    ctx_.RangeFrom = rangeFrom_;
    ctx_.RangeTo = rangeTo_;
    ctx_.PFName = app_.pf.PFName;
    ctx_.eqyPath = dataFile(app_.settings.DataPath, app_.pf.EqyFile.trimmed());
    ctx_.divPath = dataFile(app_.settings.DataPath, app_.pf.DivFile.trimmed());
    ctx_.prompter = app_.prompter;
    ctx_.progress = [this](qint64 done, qint64 count) {
        if (loading_ && app_.shell)
            app_.shell->showMainProgress(1, clampToInt(count), clampToInt(done));
    };
    auto tell = [this](const FileError& e) {
        if (app_.prompter)
            ShowFileError(*app_.prompter, e);
    };
    const QString data = app_.settings.DataPath;
    // What each sheet's reads could not read behind a link into a folder away, said in the
    // sheet itself (and told here unless the window's opening tells it).
    std::vector<files::LinkAway> leftOutToTell;
    auto marked = [this, &leftOutToTell](GridBuildReads& reads, int sheet) {
        for (files::LinkAway& l : reads.finish(SS1[sheet]->sheet(), leftOut_[sheet]))
            leftOutToTell.push_back(std::move(l));
    };
    auto tradeReads = std::make_unique<GridBuildReads>();
    if (key == HistoryKey::ByBroker) {
        QString hin = app_.pf.HINFile;
        if (hin.trimmed().isEmpty())
            hin = dataFile(data, QStringLiteral("HIN%1.dat").arg(app_.pf.number()));
        if (FileError e = ReadHistoryBrokers(hin, app_.settings.SysPath, ctx_.brokers))
            tell(e);
    }

    // A file that cannot be read is told, and its sheet keeps only its headings: no totals
    // of a list that was not read.
    const QString eqyName = app_.pf.EqyFile.trimmed();
    std::vector<EqyRecord> trades;
    const TradeOrder order = key == HistoryKey::ByBroker ? TradeOrder::ByBroker
        : key == HistoryKey::DateSeq                     ? TradeOrder::ByDate
                                                         : TradeOrder::ByCode;
    FileError e;
    if (!eqyName.isEmpty())
        e = SortTrades(dataFile(data, eqyName), order, trades);
    if (e)
        tell(e);
    else
        LoadTradingSheet(SS1[0]->sheet(), trades, ctx_);
    trades = {};
    marked(*tradeReads, 0);
    tradeReads.reset();

    const QString divName = app_.pf.DivFile.trimmed();
    std::vector<DivRecord> divs;
    e = {};
    GridBuildReads divReads;
    // The dividend sheet's headings are marked with its build where they were not read.
    DivHeadingsToRead(app_);
    if (!divName.isEmpty()) {
        const QString divPath = dataFile(data, divName);
        e = key == HistoryKey::DateSeq ? SortDividendsByDate(divPath, divs) : RecordFile<DivRecord>(divPath).readAll(divs);
    }
    if (e)
        tell(e);
    else
        LoadDividendSheet(SS1[1]->sheet(), divs, ctx_);
    marked(divReads, 1);
    TellLeftOut(app_, windowTitle().trimmed(), leftOutToTell);
}

void DataLstX::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (placed_)
        return;
    placed_ = true;
    PlaceAtTopLeftWhenOpened(this, app_.shell, [this] { SS1[shownSheet_ == QLatin1String("Dividends") ? 1 : 0]->setFocus(); });
}

void DataLstX::showSheet(int index)
{
    SS1[1 - index]->hide();
    SS1[index]->show();
    shownSheet_ = index == 0 ? QStringLiteral("Trading") : QStringLiteral("Dividends");
    SS1[index]->setActiveCell(2, 5, false);
    SS1[index]->setFocus();
}

void DataLstX::dlShowDivs_Click()
{
    const QString now = Label7->text().left(8);
    if (now == TradingPrefix) {
        Label7->setText(dividendHeading());
        action(QStringLiteral("dlShowDivs"))->setText(QStringLiteral("&Show Trading"));
        showSheet(1);
    } else if (now == DividendPrefix) {
        Label7->setText(tradingHeading());
        action(QStringLiteral("dlShowDivs"))->setText(QStringLiteral("&Show Dividends"));
        showSheet(0);
    }
    setWindowTitle(Label7->text());
}

void DataLstX::dlExcel_Click()
{
    // The sheet shown, under its own name.
    const QString pf = app_.pf.PFNum.trimmed();
    if (shownSheet_ == QLatin1String("Trading"))
        SaveGridAsSpreadsheet(app_, SS1[0]->sheet(), false, QStringLiteral("HTrsn") + pf, this, runSaveExl);
    else if (shownSheet_ == QLatin1String("Dividends"))
        SaveGridAsSpreadsheet(app_, SS1[1]->sheet(), false, QStringLiteral("HDiv") + pf, this, runSaveExl);
}

void DataLstX::dlFonts_Click()
{
    if (app_.shell)
        app_.shell->openWindow(Win::PFonts);
}

void DataLstX::dlPntSU_Click() { ShowPrinterSetup(app_, this); }

void DataLstX::dlPageSU_Click()
{
    if (app_.shell)
        app_.shell->openWindow(Win::JUVPage);
}

void DataLstX::dlPrint_Click()
{
    PrintState& ps = app_.print;
    if (ps.NoPrinter)
        return;
    PrintSections sections;
    {
        PTran dlg(app_, this);
        if (app_.shell)
            app_.shell->adoptWindow(Win::PTran, &dlg);
        if (runPTran)
            runPTran(dlg);
        else
            dlg.exec();
        if (!dlg.sections())
            return;
        sections = *dlg.sections();
    }
    app_.repStyle.RepStyle = 0;
    SelectPrinterFonts(app_, this, true);
    // A cancel prints nothing; the menus stay with the list, which is still open.
    if (ps.PrnCancel)
        return;
    // The size proposed is the one the history prints in.
    AdviseFont2Size(app_, [&](double points) {
        ListingRequest req;
        req.PrnTrades = sections.trading;
        req.PrnDivs = sections.dividends;
        const auto dev = measuringDevice(app_.print);
        return ListingParts(GridListingPoints(app_, SS1[0]->sheet(), SS1[1]->sheet(), req,
                                              HistoryListingLayout(built()), *dev, points));
    });
    if (app_.shell)
        app_.shell->processEvents();
    const NewPrintJob job = newPrintJob ? newPrintJob : NewPrintJob([this] { return openPrintDevice(app_.print); });
    for (int copy = 0; copy < copiesToPrint(ps); ++copy) {
        // A refusal or a failure is told once, not once a copy.
        if (!PrintTransactionReport(app_, SS1[0]->sheet(), SS1[1]->sheet(), built(), sections.trading,
                                    sections.dividends, job)
                 .printed)
            break;
    }
}

void DataLstX::dtPSpec_Click()
{
    PrintGridCommand(app_, this, HistorySpecialParts(app_, SS1[0]->sheet(), SS1[1]->sheet(), built()));
}

HistoryListBuilt DataLstX::built() const { return {listKey_, allTrans_, rangeFrom_, rangeTo_}; }

void DataLstX::dlExit_Click() { closeWindow(this); }

void DataLstX::dlDisp_Click()
{
    if (!ShowDisplayScale(app_, this))
        return;
    for (SheetView* g : SS1)
        ApplyZoom(*g, app_.settings.Zoom);
}

void DataLstX::closeEvent(QCloseEvent* e)
{
    shownSheet_.clear();
    app_.report.ByCode = false;
    app_.hand.FromEntry = false;
    app_.print.ListsOpen = false;
    e->accept();
    // The main window takes the focus back.
    if (QWidget* top = window(); top != this)
        top->setFocus();
}

} // namespace vemo
