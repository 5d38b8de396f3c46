#include "options/ui/OptTransWindow.h"
#include "reflists/CodeLookups.h"
#include "options/OptionHistory.h"
#include "options/OptionListPrint.h"
#include "reflists/CodeLists.h"
#include "reflists/ui/GridRows.h"
#include "print/PrinterFonts.h"
#include "print/ReportLayouts.h"
#include "print/ReportStyles.h"
#include "print/SheetPrinter.h"
#include "print/ui/F1SizeDialog.h"
#include "print/ui/PrintServicesDialog.h"
#include "print/ui/Printer.h"
#include "print/ui/SaveExlDialog.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/ListRows.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/ListKeys.h"
#include "widgets/RecalcDialog.h"
#include "widgets/SheetView.h"
#include "core/SettingsUnread.h"
#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <climits>

namespace vemo {

OptTrans::OptTrans(App& app, QWidget* parent)
    : QWidget(parent), app_(app), Label7(new QLabel(QStringLiteral("OPTION TRANSACTIONS"), this)),
      SS1(new SheetView(this)), list_(std::make_unique<OptionList>(app, SS1->sheet()))
{
    setObjectName(Win::OptTrans);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setAlignment(Qt::AlignCenter);
    QFont f = Label7->font();
    f.setBold(true);
    Label7->setFont(f);
    SS1->setObjectName(QStringLiteral("SS1"));
    setFocusProxy(SS1);
    SS1->setHeadingSelection(false);
    SS1->setBeginEditCheck([this](int row, int col) { return !history_ && list_->startEdit(row, col); });
    // A key typed where no cell takes it is heard and told, not lost without a sign.
    SS1->setTypingRefused([this](int row, int col) {
        TellTypingRefused(*app_.prompter, history_ ? TypingRefused::Report : list_->typingRefusal(row, col),
                          QStringLiteral("Transaction List"));
    });
    SS1->setEndEditCheck([this](int row, int col, QString& text) {
        return list_->checkEdit(row, col, text) ? SheetView::EditCheck::Accept : SheetView::EditCheck::Refuse;
    });
    connect(SS1, &SheetView::cellEdited, this, [this](int row, int col) {
        list_->editEnded(row, col, [this] { return recalcQuestion(); });
        SS1->viewport()->update();
    });
    connect(SS1, &SheetView::cellDoubleClicked, this, &OptTrans::SS1_DblClick);
    // Enter on a contract's Code or Broker opens its list as a double click does; elsewhere it
    // moves down as before.
    DoubleClickOnEnter(SS1, [this](int row, int col) { return opensPickList(row, col); });
    // A text cell takes no more than its field in the record.
    SS1->setColMaxLengths({{OptCol::Code, decltype(OptRecord::Code)::Width},
                           {OptCol::Type, decltype(OptRecord::OptKind)::Width},
                           {OptCol::Contract, decltype(OptRecord::ContractNo)::Width},
                           {OptCol::BuyContract, decltype(OptRecord::OrigContractNo)::Width},
                           {OptCol::Memo, decltype(OptRecord::Details)::Width},
                           {OptCol::Cancels, decltype(OptRecord::CancelsCode)::Width}});

    buildMenus();
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    lay->setMenuBar(bar_);
    lay->addWidget(Label7);
    lay->addWidget(SS1, 1);
    resize(900, 520);
    Form_Load();
}

OptTrans::~OptTrans() = default;

QAction* OptTrans::action(const char* name) const
{
    return bar_->findChild<QAction*>(QString::fromLatin1(name));
}

void OptTrans::buildMenus()
{
    bar_ = new QMenuBar(this);
    auto add = [this](QMenu* menu, const char* name, const char* caption, void (OptTrans::*run)(),
                      QKeySequence key = {}) {
        AddListCommand(bar_, menu, this, name, QString::fromUtf8(caption), [this, run] { (this->*run)(); }, key);
    };
    auto sep = [](QMenu* menu, const char* name) { menu->addSeparator()->setObjectName(QString::fromLatin1(name)); };
    QMenu* file = bar_->addMenu(QStringLiteral("&File"));
    add(file, "dlSave", "&Save", &OptTrans::dlSave_Click, QKeySequence(Qt::CTRL | Qt::Key_S));
    add(file, "dlExcel", "Save as &EXCEL file", &OptTrans::dlExcel_Click);
    sep(file, "dlsep");
    add(file, "dlPageSU", "Pa&ge Setup", &OptTrans::dlPageSU_Click);
    add(file, "dlPrint", "&Print", &OptTrans::dlPrint_Click);
    add(file, "dlPntSpecial", "&Print List", &OptTrans::dlPntSpecial_Click);
    sep(file, "dlsep1");
    add(file, "dlExit", "&Close", &OptTrans::dlExit_Click);
    QMenu* edit = bar_->addMenu(QStringLiteral("&Edit"));
    edit->menuAction()->setObjectName(QStringLiteral("dlEdit"));
    add(edit, "mnRecPL", "&Recalculate Profit/Loss", &OptTrans::mnRecPL_Click);
    add(edit, "dldelete", "&Delete Row", &OptTrans::dldelete_Click, QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    QMenu* disp = bar_->addMenu(QStringLiteral("&Display"));
    disp->menuAction()->setObjectName(QStringLiteral("dlDisp"));
    add(disp, "dlShw", "Brief Columns", &OptTrans::dlShw_Click);
    sep(disp, "dlsep6");
    add(disp, "omZoom", "Display Size", &OptTrans::omZoom_Click);
    add(disp, "dlRefresh", "&Refresh", &OptTrans::dlRefresh_Click);
}

void OptTrans::Form_Load()
{
    app_.report.RepKey = Win::OptTrans;
    history_ = IsOptionHistoryKey(app_.hand.TranListKey);
    dateSeq_ = app_.hand.TranListKey == OptDateSeqKey;
    app_.print.ListsOpen = true;
    Sheet& s = SS1->sheet();
    qint16 orient = app_.print.RepOrient;
    FileError unread;
    LoadReportLayout(Win::OptTrans, app_.repStyle, orient, nullptr, &unread);
    TellLookSettingsUnread(app_, unread);
    app_.print.RepOrient = orient;
    LoadReportFonts(app_.repStyle, app_.print, &unread);
    TellLookSettingsUnread(app_, unread);
    setMenusForMode();
    s.setZoom(app_.settings.Zoom);
    if (fontUnset(app_.print.Font2Name)) {
        // Nothing is shown until printer fonts have been chosen.
        SS1->refresh();
        app_.prompter->message(QStringLiteral("Fonts have not been selected"), QStringLiteral("Fonts"));
        if (app_.shell)
            app_.shell->openWindow(Win::PFonts);
        app_.hand.ModeCode = 9;
        return;
    }
    if (fontSizeValue(app_.print.Font2Size).value_or(0) == 0)
        app_.print.Font1Size = QStringLiteral("9");
    if (auto font = PrinterFont1ForGrid(app_))
        s.setDefaultFont(*font);
    if (history_) {
        if (!ShowDateSeq(app_, s, noDataShown_))
            app_.hand.ModeCode = 9;
        SS1->horizontalHeader()->setFont(toQFont(app_.repStyle.RepFonts[ReportElement::ColumnHeadings], s.zoom()));
    } else {
        list_->load();
        SS1->setEditable(list_->editable());
    }
    SS1->refresh();
    SS1->fitColumnWidths();
    if (app_.shell)
        app_.shell->hideMainProgress();
    showGrid();
}

void OptTrans::setMenusForMode()
{
    auto set = [this](const char* name, bool enabled, bool visible) {
        if (QAction* a = action(name)) {
            a->setEnabled(enabled);
            a->setVisible(visible);
        }
    };
    const bool whole = !history_ && app_.report.AllTrans && !app_.report.ByCode;
    set("dlSave", whole, whole);
    set("dlEdit", whole, whole);
    set("mnRecPL", whole, whole);
    set("dldelete", whole, whole);
    set("dlPntSpecial", history_, history_);
    set("dlShw", !history_, !history_);
    set("dlsep6", true, !history_);
    set("dlRefresh", !history_, !history_);
    const bool printable = !history_ || dateSeq_;
    set("dlPrint", printable, printable);
    SS1->setEditable(whole);
    SS1->setSelectionMode(whole || history_ ? QAbstractItemView::ExtendedSelection : QAbstractItemView::NoSelection);
}

void OptTrans::showGrid()
{
    SS1->refresh();
    const Sheet& s = SS1->sheet();
    if (s.activeRow() >= 1 && s.activeRow() <= s.maxRow())
        SS1->setActiveCell(s.activeRow(), std::max(1, s.activeCol()), false);
}

void OptTrans::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!placed_) {
        placed_ = true;
        PlaceAtTopLeftWhenOpened(this, app_.shell, [this] { SS1->setFocus(); });
    }
    SS1->setFocus();
}

int OptTrans::recalcQuestion()
{
    if (askRecalc)
        return askRecalc();
    const RecalcChoice c = AskRecalc(this);
    return c == RecalcChoice::UnitPrice ? 1 : c == RecalcChoice::TotalCost ? 2 : 0;
}

// ---- pick-lists

bool OptTrans::opensPickList(int row, int col) const
{
    return !history_ && list_->editable() && list_->recordOf(row) >= 0
        && (col == OptCol::Code || col == OptCol::Broker);
}

void OptTrans::SS1_DblClick(int row, int col)
{
    if (!opensPickList(row, col))
        return;
    HandOver& h = app_.hand;
    if (col == OptCol::Code) {
        h.CodeSought = SS1->sheet().textRC(row, col).trimmed().toUpper();
        if (!SeekCodeListRow(app_, CodeListKind::Asx))
            return;
        SS1->setActiveCell(row, col, false);
        pickRow_ = row;
        h.FromEntry = true;
        h.ModeCode = 4;
        app_.report.RepKey = AsxListKey;
        h.PickTarget = CodePickTarget::of(this);
        if (app_.shell)
            app_.shell->openWindowModal(Win::ASXList);
        h.PickTarget.reset();
        pickRow_ = 0;
        h.FromEntry = false;
        h.ModeCode = 0;
        app_.report.RepKey = Win::OptTrans;
        list_->setChanged(true);
        SS1->refresh();
    } else if (col == OptCol::Broker) {
        SS1->setActiveCell(row, col, false);
        pickRow_ = row;
        h.BrokerHINText = SS1->sheet().textRC(row, col).trimmed();
        h.CallerTag = QStringLiteral("TransList");
        h.HinTarget = HinPickTarget::of(this);
        if (app_.shell)
            app_.shell->openWindow(Win::BrokerH);
    }
}

AfterPick OptTrans::receiveCodePick(const CodePick& pick)
{
    if (pickRow_ < 1 || !list_->putCode(pickRow_, pick.code))
        return AfterPick::Failed;
    SS1->viewport()->update();
    return AfterPick::CloseList;
}

void OptTrans::receiveHinRow(int row)
{
    if (pickRow_ >= 1 && list_->putBroker(pickRow_, row))
        SS1->viewport()->update();
}

// ---- the menu commands

void OptTrans::dlSave_Click()
{
    if (history_)
        return;
    list_->save();
    showGrid();
}

void OptTrans::dlExcel_Click()
{
    SaveGridAsSpreadsheet(app_, this, list_->spreadsheetName());
}

void OptTrans::dlPageSU_Click()
{
    if (app_.shell)
        app_.shell->openWindow(Win::JUVPage);
}

void OptTrans::dlPrint_Click()
{
    PrintState& ps = app_.print;
    const RowRange rows = SelectedRowRange(SS1);
    OptListPrintRange range{rows.first != rows.last && !dateSeq_, rows.first, rows.last, dateSeq_};
    ps.PrnSelected = range.selectedOnly;
    if (ps.NoPrinter)
        return;
    app_.repStyle.RepStyle = 0;
    SelectPrinterFonts(app_, this, true);
    if (ps.PrnCancel)
        return;
    range.selectedOnly = ps.PrnSelected && !dateSeq_;
    // The size proposed is the one the list prints in.
    AdviseFont2Size(app_, [&](double points) {
        const auto dev = measuringDevice(app_.print);
        return std::vector<PrintedPart>{{QString(), OptionListPoints(app_, *dev, SS1->sheet(), range, points)}};
    });
    if (app_.shell)
        app_.shell->processEvents();
    for (int copy = 0; copy < copiesToPrint(ps); ++copy) {
        auto dev = openPrintDevice(ps);
        if (!dev || !PrintOptionList(app_, *dev, SS1->sheet(), range).printed)
            break;
    }
}

// The history views: the grid prints itself under the view's title and the portfolio's name.
void OptTrans::dlPntSpecial_Click()
{
    SheetPrintOptions opt;
    opt.titleFont = app_.repStyle.RepFonts[ReportElement::Title];
    opt.title = dateSeq_ ? OptDateSeqListingTitle : OptCodeSeqListingTitle;
    opt.subTitles = {app_.pf.PFName};
    opt.orientation = app_.print.RepOrient == 1 ? 1 : 2;
    PrintGridCommand(app_, this, SS1->sheet(), opt);
}

void OptTrans::dlExit_Click() { closeWindow(this); }

void OptTrans::mnRecPL_Click()
{
    if (!list_->editable())
        return;
    list_->CheckPL();
    SS1->viewport()->update();
}

void OptTrans::dldelete_Click()
{
    const RowRange rows = SelectedRowRange(SS1);
    if (list_->deleteRows(rows.first, rows.last)) {
        SS1->refresh();
        SS1->fitColumnWidths();
        showGrid();
        SS1->setFocus();
    }
}

void OptTrans::dlShw_Click()
{
    list_->toggleColumns();
    if (QAction* a = action("dlShw"))
        a->setText(list_->allColumns() ? QStringLiteral("Brief Columns") : QStringLiteral("Show all columns"));
    SS1->refresh();
}

void OptTrans::omZoom_Click()
{
    if (ShowDisplayScale(app_, this))
        ApplyZoom(*SS1, app_.settings.Zoom);
}

void OptTrans::dlRefresh_Click()
{
    if (history_)
        return;
    list_->refresh();
    SS1->refresh();
    SS1->fitColumnWidths();
    showGrid();
}

void OptTrans::closeEvent(QCloseEvent* e)
{
    if (!history_ && !list_->queryClose()) {
        showGrid();
        e->ignore();
        return;
    }
    app_.hand.TranListKey.clear();
    app_.report.ByCode = false;
    app_.hand.FromEntry = false;
    app_.print.ListsOpen = false;
    e->accept();
    QWidget::closeEvent(e);
}

} // namespace vemo
