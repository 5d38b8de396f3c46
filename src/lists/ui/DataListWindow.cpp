/*
 * Puts a portfolio's trades and dividends in two grids and turns what the user does there into
 * calls on a TransLists object, which loads, checks, edits and saves the rows. The constructor
 * reads the period or code handed over in the App state, builds the widgets and menus, then loads
 * the lists. If printer font 2 is missing it stops before loading, and lists_ stays null. Pick
 * lists, printing and page setup talk to this window through shared App fields, so those fields
 * are set before another window opens. An edit passes through the grid's begin and end checks, is
 * noted when stored, and reaches TransLists once the cell editor has closed.
 */
#include "lists/ui/DataListWindow.h"
#include "reflists/CodeLookups.h"
#include "lists/ui/PTranDialog.h"
#include "lists/DividendList.h"
#include "lists/TradingList.h"
#include "reflists/CodeLists.h"
#include "reflists/ui/GridRows.h"
#include "print/PrinterFonts.h"
#include "print/ui/F1SizeDialog.h"
#include "print/ui/PrintServicesDialog.h"
#include "print/ui/Printer.h"
#include "print/ui/SaveExlDialog.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/ListRows.h"
#include "core/Format.h"
#include "core/SettingsStore.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/ListKeys.h"
#include "widgets/RecalcDialog.h"
#include "widgets/SheetView.h"
#include "core/SettingsUnread.h"
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <utility>
#include <climits>
#include <cmath>

namespace vemo {

namespace {

// Used as the window title and as the caption of the messages, whichever grid is on show.
const QString ListTitle = QStringLiteral("Transaction List");
// This heading and the dividend one below also serve as state: dlShowDivs_Click and
// dlHideCols_Click compare Label7's text with them to learn which grid is up.
const QString TradingTitle = QStringLiteral("TRADING TRANSACTIONS");
const QString DividendTitle = QStringLiteral("DIVIDEND TRANSACTIONS");
// The key of the hidden-index-columns setting.
const QString HideColsKey = QStringLiteral("DataList");

// Takes a copy of the chooser's period and code, so later changes to the shared report fields do
// not alter the scope this window was opened with.
ListScope scopeOf(const App& app)
{
    ListScope s;
    s.AllTrans = app.report.AllTrans;
    s.RangeFrom = app.report.RangeFrom;
    s.RangeTo = app.report.RangeTo;
    s.ByCode = app.report.ByCode;
    s.CodeSought = app.hand.CodeSought;
    return s;
}

// Printer font 2 as the rows show it; 9 points when no size was stored.
SheetFont rowFontOf(const PrintState& ps)
{
    SheetFont f;
    f.name = ps.Font2Name.trimmed();
    // Rounds to whole points before the test for zero, so 9.6 gives 10, while 0.4 rounds to 0 and
    // falls back to 9, as an unreadable size does.
    const double size = std::round(fontSizeValue(ps.Font2Size).value_or(0));
    f.size = size > 0 ? size : 9;
    return f;
}

// The rows take printer font 2, while the grid font, which may be printer font 1, gives just its
// size.
ListLook lookOf(const App& app, bool hideIndexCols, const SheetFont& gridFont)
{
    ListLook look = ListLookOf(app, rowFontOf(app.print), gridFont.size);
    look.HideIndexCols = hideIndexCols;
    return look;
}

} // namespace

// The widgets and menus are complete before the font test, because the early return leaves a
// window that can still be shown and closed. In that case lists_ is null, which is why the
// handlers test it before use.
DataList::DataList(App& app, QWidget* parent)
    : QWidget(parent), app_(app), SS1(new SheetView(this)), SS2(new SheetView(this))
{
    setObjectName(Win::DataList);
    setWindowTitle(ListTitle);
    app_.print.ListsOpen = true;
    app_.report.RepKey = QStringLiteral("Trans");
    hideIndexCols_ = LookSetting(app_, HideColsKey) == QLatin1String("True");
    // The orientation follows the index columns: 1 when they are hidden, 2 when they show.
    // dlPageSU_Click and dlHideCols_Click use the same rule, so change the three together.
    app_.print.RepOrient = hideIndexCols_ ? 1 : 2;
    app_.pf.PFAdjFile = AdjFileFor(app_.pf.EqyFile, app_.pf.PFAdjFile);

    Label7 = new QLabel(TradingTitle, this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->hide();
    SS1->setObjectName(QStringLiteral("SS1"));
    SS2->setObjectName(QStringLiteral("SS2"));
    SS2->hide();
    // Has to come before the layout takes bar_ and before the first action() call, since both need
    // what it creates.
    buildMenus();

    auto* top = new QHBoxLayout;
    top->addWidget(Label7);
    top->addStretch(1);
    top->addWidget(Combo1);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setMenuBar(bar_);
    lay->addLayout(top);
    lay->addWidget(SS1, 1);
    lay->addWidget(SS2, 1);
    setFocusProxy(SS1);

    const ListScope scope = scopeOf(app_);
    const bool full = scope.fullList();
    // Visibility depends on the scope: a period or single-code list does not offer Save or Edit.
    // Whether they are enabled is settled separately, after loading, by lists_->editable().
    action(QStringLiteral("dlSave"))->setVisible(full);
    action(QStringLiteral("dlEdit"))->setVisible(full);
    action(QStringLiteral("dlHideCols"))->setChecked(hideIndexCols_);
    action(QStringLiteral("dlShowAdjs"))->setEnabled(app_.shell && app_.shell->isWindowAvailable(Win::AdjList));

    // The rows print with printer font 2: without it the window stays empty.
    if (app_.print.Font2Name.trimmed().isEmpty()) {
        if (app_.prompter)
            app_.prompter->message(QStringLiteral("Fonts have not been selected"), QStringLiteral("Fonts"));
        if (app_.shell)
            app_.shell->openWindow(Win::PFonts);
        app_.hand.ModeCode = 9;
        action(QStringLiteral("dlSave"))->setEnabled(false);
        action(QStringLiteral("dlEdit"))->setEnabled(false);
        return;
    }

    BusyPointer busy(app_.shell);
    // Starts from printer font 2, which is known to be set here, and gives way to printer font 1
    // when one can be had for the grid.
    SheetFont gridFont = rowFontOf(app_.print);
    if (auto f = PrinterFont1ForGrid(app_))
        gridFont = *f;
    const ListLook look = lookOf(app_, hideIndexCols_, gridFont);
    for (SheetView* g : {SS1, SS2}) {
        g->sheet().setDefaultFont(gridFont);
        g->sheet().setZoom(app_.settings.Zoom);
    }
    SetUpTradingHeadings(SS1->sheet(), look);
    QString ext[6];
    for (int k = 0; k < 6; ++k)
        ext[k] = app_.pf.ExtDivHeads[size_t(k)].heading;
    SetUpDividendHeadings(SS2->sheet(), look, ext);

    // Works directly on the sheets of both grids. Those belong to child widgets, which the QWidget
    // base deletes after this class's members are gone, so lists_ is destroyed before the sheets
    // it uses.
    lists_ = std::make_unique<TransLists>(app_, SS1->sheet(), SS2->sheet(), scope, look);
    // The counts are 64-bit and the progress display takes int, so both are capped at INT_MAX. The
    // position is also raised to at least 1, the start of the scale: item 0 of 500 is shown as 1
    // of 500.
    lists_->load([this](qint64 i, qint64 n) {
        if (app_.shell)
            app_.shell->showMainProgress(1, int(std::min<qint64>(n, INT_MAX)), int(std::min<qint64>(std::max<qint64>(i, 1), INT_MAX)));
    });
    if (app_.shell)
        app_.shell->hideMainProgress();
    // setUpGrid calls lists_->editable() without a null test, so it must follow the creation of
    // lists_.
    setUpGrid(SS1, ListGrid::Trading);
    setUpGrid(SS2, ListGrid::Dividends);
    ShowIClass();
    const bool editable = lists_->editable();
    action(QStringLiteral("dlSave"))->setEnabled(editable);
    action(QStringLiteral("dlEdit"))->setEnabled(editable);
    SS1->refresh();
    SS2->refresh();
    // The cursor on the first holding, the grid from its first column.
    SS1->setActiveCell(2, TradeCol::Holding, false);
}

DataList::~DataList()
{
    // closeEvent clears this flag too; clearing it here covers a window destroyed without being
    // closed first.
    app_.print.ListsOpen = false;
}

// Searches the child objects by name, menus included, and gives null for an unknown name. Callers
// in this class use the result unchecked, so the names here and in buildMenus must match.
QAction* DataList::action(const QString& name) const { return findChild<QAction*>(name); }

QString DataList::title() const { return Label7->text(); }

void DataList::buildMenus()
{
    bar_ = new QMenuBar(this);
    auto add = [this](QMenu* menu, const char* name, const char* caption, void (DataList::*slot)(),
                      QKeySequence key = {}) {
        AddListCommand(bar_, menu, this, name, QString::fromLatin1(caption), [this, slot] { (this->*slot)(); }, key);
    };
    QMenu* file = bar_->addMenu(QStringLiteral("&File"));
    add(file, "dlSave", "&Save", &DataList::dlSave_Click, QKeySequence(Qt::CTRL | Qt::Key_S));
    add(file, "dlExcel", "Save as &EXCEL file", &DataList::dlExcel_Click, QKeySequence(Qt::CTRL | Qt::Key_E));
    file->addSeparator();
    add(file, "dlPntSU", "Printer Se&tup", &DataList::dlPntSU_Click, QKeySequence(Qt::CTRL | Qt::Key_P));
    add(file, "dlPageSU", "Pa&ge Setup", &DataList::dlPageSU_Click, QKeySequence(Qt::Key_F12));
    add(file, "dlPrint", "&Print", &DataList::dlPrint_Click, QKeySequence(Qt::CTRL | Qt::Key_F12));
    add(file, "mnuPntAdj", "Print &Adjustments", &DataList::mnuPntAdj_Click);
    file->addSeparator();
    add(file, "dlExit", "&Close", &DataList::dlExit_Click, QKeySequence(Qt::CTRL | Qt::Key_X));
    QMenu* edit = bar_->addMenu(QStringLiteral("&Edit"));
    // The name goes on the menu's own action, so action("dlEdit") hides or disables the whole Edit
    // menu, not one command in it.
    edit->menuAction()->setObjectName(QStringLiteral("dlEdit"));
    add(edit, "dldelete", "&Delete Row", &DataList::dldelete_Click, QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    add(nullptr, "dlFonts", "&Fonts", &DataList::dlFonts_Click);
    QMenu* disp = bar_->addMenu(QStringLiteral("&Display"));
    disp->menuAction()->setObjectName(QStringLiteral("mnDisp"));
    add(disp, "dlDispSz", "&Adjust Display Size", &DataList::dlDispSz_Click);
    add(disp, "dlHideCols", "&Hide Index Columns", &DataList::dlHideCols_Click);
    // Must be set for the tick that the constructor and dlHideCols_Click put on this command to
    // show.
    action(QStringLiteral("dlHideCols"))->setCheckable(true);
    add(nullptr, "dlShowDivs", "&SHOW DIVIDENDS", &DataList::dlShowDivs_Click);
    add(nullptr, "dlShowAdjs", "Show &Adjustments", &DataList::dlShowAdjs_Click);
    add(nullptr, "dlRefresh", "&Refresh", &DataList::dlRefresh_Click);
}

void DataList::setUpGrid(SheetView* grid, ListGrid g)
{
    const bool editable = lists_->editable();
    grid->setEditable(editable);
    grid->setHeadingSelection(false);
    // Tab goes on to the industry class box beside the trading grid (from a cell being typed
    // too); the arrows move in the grid.
    if (g == ListGrid::Trading)
        grid->setTabKeyNavigation(false);
    // A text cell takes no more than its field in the record.
    if (g == ListGrid::Trading)
        grid->setColMaxLengths({{TradeCol::Code, decltype(EqyRecord::Code)::Width},
                                {TradeCol::Type, decltype(EqyRecord::TranType)::Width},
                                {TradeCol::Bkr, decltype(EqyRecord::Broker)::Width},
                                {TradeCol::Srn, decltype(EqyRecord::SrnNo)::Width},
                                {TradeCol::Memo, decltype(EqyRecord::Details)::Width},
                                {TradeCol::Bank, decltype(EqyRecord::BankAcct)::Width},
                                {TradeCol::Inst, decltype(EqyRecord::InstFlag)::Width}});
    else
        grid->setColMaxLengths({{DivCol::Code, decltype(DivRecord::Code)::Width},
                                {DivCol::Type, decltype(DivRecord::TranType)::Width},
                                {DivCol::Details, decltype(DivRecord::Details)::Width},
                                {DivCol::Bank, decltype(DivRecord::BankAcct)::Width}});
    grid->setBeginEditCheck([this, g](int row, int col) {
        // Enter edits from column 2 on.
        return lists_ && col >= 2 && lists_->startEdit(g, row, col);
    });
    // A key typed where no cell takes it is heard and told, not lost without a sign.
    grid->setTypingRefused([this, g](int row, int col) {
        TellTypingRefused(*app_.prompter, lists_ ? lists_->typingRefusal(g, row, col) : std::nullopt, ListTitle);
    });
    // A refused text leaves the cell in edit, so the cursor is sent back to the editor for the
    // user to correct it.
    grid->setEndEditCheck([this, g, grid](int row, int col, QString& text) {
        if (lists_ && lists_->checkEdit(g, row, col, text))
            return SheetView::EditCheck::Accept;
        refocusEditor(grid);
        return SheetView::EditCheck::Refuse;
    });
    // Taken once the editor has closed (the Recalculation question is a window of its own),
    // and before anything else: a command that ended the edit acts on the edit taken.
    connect(grid, &SheetView::cellEdited, this, [this, g](int row, int col) { edited_ = EditedCell{g, row, col}; });
    // std::exchange empties edited_ before the edit is processed, so another editor closing while
    // the Recalculation question is up cannot take the same edit twice. An editor closed without
    // storing anything finds edited_ empty and does nothing.
    connect(grid, &SheetView::editClosed, this, [this] {
        if (const auto e = std::exchange(edited_, std::nullopt))
            editEnded(e->grid, e->row, e->col);
    });
    if (g == ListGrid::Trading) {
        connect(grid, &SheetView::cellDoubleClicked, this, &DataList::SS1_DblClick);
        connect(grid, &SheetView::cellClicked, this, [this](int row, int col) {
            if (row > 0 && col == TradeCol::Industry)
                ShowIc(row, col);
            else
                Combo1->hide();
        });
        // Clicks are handled above; this keeps the class box in step when the selection moves by
        // keyboard.
        connect(grid, &SheetView::selChange, this, &DataList::classBoxFollows);
    } else {
        connect(grid, &SheetView::cellDoubleClicked, this, &DataList::SS2_DblClick);
    }
    // Enter on a Code (or a trade's Bkr) cell opens its list as a double click does; elsewhere
    // it moves down as before.
    DoubleClickOnEnter(grid, [this, g](int row, int col) { return opensPickList(g, row, col); });
}

// The single test for whether a cell has a pick list, shared by the Enter key and both
// double-click handlers so that they agree. Rows below 2 are refused, as are lists that cannot be
// edited.
bool DataList::opensPickList(ListGrid g, int row, int col) const
{
    if (!lists_ || !lists_->editable() || row < 2 || lists_->serialAt(g, row) == 0)
        return false;  // a total's row has no transaction to pick for
    if (g == ListGrid::Dividends)
        return col == DivCol::Code;
    return col == TradeCol::Code || col == TradeCol::Bkr;
}

void DataList::refocusEditor(SheetView* grid)
{
    // Queued so that it runs after the current event is finished, when the focus change under way
    // is over. The editor may have closed by then, hence the second look at isEditing(). With this
    // window as context, the call is dropped if the window is destroyed first.
    QMetaObject::invokeMethod(this, [grid] {
        if (grid->isEditing())
            if (QWidget* ed = grid->viewport()->focusWidget())
                ed->setFocus();
    }, Qt::QueuedConnection);
}

void DataList::editEnded(ListGrid g, int row, int col)
{
    if (!lists_)
        return;
    // TransLists is handed the question as a callback and decides whether to ask it. The answer is
    // 1 for unit price, 2 for total cost and 0 for neither. A set askRecalc replaces the dialog;
    // otherwise the dialog is adopted by the shell when there is one.
    lists_->editEnded(g, row, col, [this] {
        if (askRecalc)
            return askRecalc();
        if (app_.shell) {
            int answer = 0;
            Recalc dlg(this);
            app_.shell->adoptWindow(Win::Recalc, &dlg);
            dlg.exec();
            answer = dlg.choice() == RecalcChoice::UnitPrice ? 1 : dlg.choice() == RecalcChoice::TotalCost ? 2 : 0;
            return answer;
        }
        const RecalcChoice c = AskRecalc(this);
        return c == RecalcChoice::UnitPrice ? 1 : c == RecalcChoice::TotalCost ? 2 : 0;
    });
    SheetView* grid = g == ListGrid::Trading ? SS1 : SS2;
    // Repaints the whole grid view, as an edit may change more cells than the one typed in.
    grid->viewport()->update();
}

void DataList::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (placed_)
        return;
    // Set on the first showing, so hiding and showing the window again does not move it back to
    // the top left.
    placed_ = true;
    PlaceAtTopLeftWhenOpened(this, app_.shell, [this] { shownGrid()->setFocus(); });
}

// A value other than "Dividends" counts as trading, including the empty string that closeEvent
// leaves. shownKind() follows the same rule, so grid and kind agree.
SheetView* DataList::shownGrid() const { return shownList_ == QLatin1String("Dividends") ? SS2 : SS1; }
ListGrid DataList::shownKind() const
{
    return shownList_ == QLatin1String("Dividends") ? ListGrid::Dividends : ListGrid::Trading;
}

void DataList::showGrids()
{
    SS1->refresh();
    SS2->refresh();
}

// ---- the industry class box

void DataList::ShowIClass()
{
    Combo1->clear();
    FileError unread;
    const QStringList entries = IndustryBoxEntries(app_.settings.SysPath, &unread);
    if (unread)  // told: the box is not offered, never as a list without classes
        ShowFileError(*app_.prompter, unread);
    Combo1->addItems(entries);
    if (!entries.isEmpty())
        Combo1->setCurrentIndex(0);
    // Filled but kept out of sight until the cursor stands on an industry cell, when ShowIc
    // decides whether to show it.
    Combo1->hide();
}

void DataList::ShowIc(int row, int col)
{
    if (Combo1->count() == 0 || row == 0)
        return;
    QStringList entries;
    for (int i = 0; i < Combo1->count(); ++i)
        entries << Combo1->itemText(i);
    // Finds the box entry for the cell's text. No match (below 0) leaves the current entry alone
    // and hides the box. Entry 0 is selected but the box still stays hidden; from entry 1 on it is
    // shown.
    const int ix = IndustryBoxEntry(entries, SS1->sheet().textRC(row, col));
    if (ix >= 0)
        Combo1->setCurrentIndex(ix);
    Combo1->setVisible(ix >= 1);
}

void DataList::classBoxFollows()
{
    const QModelIndex cur = SS1->currentIndex();
    // Qt's model counts rows and columns from 0 and the sheet from 1, so model column 4 is sheet
    // column 5; both are shifted by one here.
    if (cur.isValid() && cur.column() + 1 == TradeCol::Industry)
        ShowIc(cur.row() + 1, TradeCol::Industry);
    else
        Combo1->hide();
}

// ---- pick-lists

void DataList::SS1_DblClick(int row, int col)
{
    if (!opensPickList(ListGrid::Trading, row, col))
        return;
    app_.hand.CodeListRow = 0;
    if (col == TradeCol::Code) {
        openCodeList(ListGrid::Trading, row, col);
    } else {
        // Remembers the trade by serial, not by row, so the choice that comes back through
        // receiveHinRow still finds its trade if rows have moved meanwhile.
        brokerSerial_ = lists_->serialAt(ListGrid::Trading, row);
        SS1->setActiveCell(row, col, false);
        app_.hand.BrokerHINText = SS1->sheet().textRC(row, col).trimmed();
        app_.hand.CallerTag = QStringLiteral("TransList");
        app_.hand.HinTarget = HinPickTarget::of(this);
        if (app_.shell)
            app_.shell->openWindow(Win::BrokerH);
    }
}

void DataList::SS2_DblClick(int row, int col)
{
    if (!opensPickList(ListGrid::Dividends, row, col))
        return;
    app_.hand.CodeListRow = 0;
    openCodeList(ListGrid::Dividends, row, col);
}

void DataList::openCodeList(ListGrid g, int row, int col)
{
    const quint64 serial = lists_->serialAt(g, row);
    if (serial == 0)
        return;
    SheetView* grid = g == ListGrid::Trading ? SS1 : SS2;
    HandOver& h = app_.hand;
    // The search starts from the cell's text, trimmed and in capitals: " abc " is sought as "ABC".
    // If the list row cannot be found, nothing is opened and the pick fields stay as they were.
    h.CodeSought = grid->sheet().textRC(row, col).trimmed().toUpper();
    if (!SeekCodeListRow(app_, CodeListKind::Asx))
        return;
    grid->setActiveCell(row, col, false);
    // Grid and serial must be stored before the list opens, because receiveCodePick is called
    // while it is up and reads them to know which transaction gets the code.
    pickGrid_ = g;
    pickSerial_ = serial;
    h.FromEntry = true;
    h.ModeCode = g == ListGrid::Trading ? 2 : 3;
    app_.report.RepKey = AsxListKey;
    h.PickTarget = CodePickTarget::of(this);
    if (app_.shell)
        app_.shell->openWindowModal(Win::ASXList);
    // Withdraws the hand-over once the list is done, so that a code list opened later from
    // elsewhere does not send its pick to this window.
    h.PickTarget.reset();
    h.FromEntry = false;
    h.ModeCode = 0;
}

AfterPick DataList::receiveCodePick(const CodePick& pick)
{
    if (lists_ && lists_->putCode(pickGrid_, pickSerial_, pick.code))
        (pickGrid_ == ListGrid::Trading ? SS1 : SS2)->viewport()->update();
    // Serial 0 stands for no transaction, so the finished pick is forgotten. The list is told to
    // close whether or not the code was put in.
    pickSerial_ = 0;
    return AfterPick::CloseList;
}

void DataList::receiveHinRow(int row)
{
    // brokerSerial_ is kept after the hand-back, unlike pickSerial_, so a further choice from the
    // same holder list goes to the same trade.
    if (lists_ && lists_->putBroker(brokerSerial_, row))
        SS1->viewport()->update();
}

// ---- the menu commands

bool DataList::save()
{
    if (!lists_)
        return false;
    // False means nothing was saved, and closeEvent relies on that to keep the window open. The
    // grids are redrawn just after a successful save.
    if (!lists_->save())
        return false;
    showGrids();
    return true;
}

void DataList::dlSave_Click() { save(); }

void DataList::dlExcel_Click()
{
    // The portfolio number ends the proposed name: for number 12 the trades go out as "Trans12"
    // and the dividends as "Divs12".
    const QString pf = app_.pf.PFNum.trimmed();
    if (shownList_ == QLatin1String("Trading"))
        SaveGridAsSpreadsheet(app_, SS1->sheet(), false, QStringLiteral("Trans") + pf, this);
    else if (shownList_ == QLatin1String("Dividends"))
        SaveGridAsSpreadsheet(app_, SS2->sheet(), false, QStringLiteral("Divs") + pf, this);
}

void DataList::dlPntSU_Click() { ShowPrinterSetup(app_, this); }

void DataList::dlPageSU_Click()
{
    // Set again just before the page window opens, since RepOrient is shared state that other code
    // can change after this window sets it.
    app_.print.RepOrient = hideIndexCols_ ? 1 : 2;
    if (app_.shell)
        app_.shell->openWindow(Win::JUVPage);
}

void DataList::dlPrint_Click()
{
    if (!lists_)
        return;
    PrintState& ps = app_.print;
    const RowRange rows = SelectedRowRange(shownGrid());
    // A selection means more than one row: rows 5 to 9 print as a selection, while 5 to 5 is just
    // the cursor and leads to the options dialog instead.
    ps.PrnSelected = rows.first != rows.last;
    if (ps.NoPrinter)
        return;
    ListingRequest req;
    if (!ps.PrnSelected) {
        PTran dlg(app_, this);
        if (app_.shell)
            app_.shell->adoptWindow(Win::PTran, &dlg);
        if (runPTran)
            runPTran(dlg);
        else
            dlg.exec();
        const auto sections = dlg.sections();
        if (!sections)
            return;
        req.PrnTrades = sections->trading;
        req.PrnDivs = sections->dividends;
        req.PrnAdjs = sections->adjustments;
    } else {
        // A selection belongs to the grid on show, so that section alone is printed and the
        // adjustments are left out.
        req.PrnTrades = shownKind() == ListGrid::Trading;
        req.PrnDivs = !req.PrnTrades;
        req.PrnAdjs = false;
    }
    app_.repStyle.RepStyle = 0;
    req.firstRow = rows.first;
    req.lastRow = rows.last;
    req.HideIndexCols = hideIndexCols_;
    req.adjPath = dataFile(app_.settings.DataPath, app_.pf.PFAdjFile.trimmed());
    // The size proposed is told by what each section prints in.
    const auto printedAt = [this, &req](double points) {
        // Measures a copy of the request, because req.selectedOnly is not filled in until
        // readyToPrint has returned.
        ListingRequest measured = req;
        measured.selectedOnly = app_.print.PrnSelected;
        const auto dev = measuringDevice(app_.print);
        return ListingParts(
            GridListingPoints(app_, SS1->sheet(), SS2->sheet(), measured, TransListLayout(measured), *dev, points));
    };
    if (!readyToPrint(printedAt))
        return;
    req.selectedOnly = ps.PrnSelected;
    // Opens a device for each job asked for, with one exception. With a PDF printer and no
    // OpenDevice set, the first request finds jobsOpened_ at 0 and opens the file; the second
    // finds 1 and gets nullptr, which carries on in the open job.
    const NewPrintJob job = newPrintJob ? newPrintJob : NewPrintJob([this]() -> std::unique_ptr<PrintDevice> {
        // A PDF printer would write a second job over the file of the first.
        if (!app_.print.OpenDevice && printsToPdf(programPrinter(app_.print)) && jobsOpened_++ > 0)
            return nullptr;
        return openPrintDevice(app_.print);
    });
    for (int copy = 0; copy < copiesToPrint(ps); ++copy) {
        // Counts afresh for each copy, so the first job of every copy opens a device of its own.
        jobsOpened_ = 0;
        PrintTransList(app_, SS1->sheet(), SS2->sheet(), req, job);
    }
}

bool DataList::readyToPrint(const PrintedParts& printedAt)
{
    // Comes before the size advice because the advice measures with the printer and fonts chosen
    // here.
    SelectPrinterFonts(app_, this, true);
    // A cancel leaves the menus to the list that holds them.
    if (app_.print.PrnCancel)
        return false;
    AdviseFont2Size(app_, printedAt);
    if (app_.shell)
        app_.shell->processEvents();
    return true;
}

void DataList::mnuPntAdj_Click()
{
    PrintState& ps = app_.print;
    const QString trail = dataFile(app_.settings.DataPath, app_.pf.PFAdjFile.trimmed());
    const auto printedAt = [this, &trail](double points) {
        const auto dev = measuringDevice(app_.print);
        // The adjustments form a single part, so it carries an empty name.
        return std::vector<PrintedPart>{{QString(), AdjustmentsPoints(app_, *dev, trail, points)}};
    };
    if (ps.NoPrinter || !readyToPrint(printedAt))
        return;
    for (int copy = 0; copy < copiesToPrint(ps); ++copy) {
        auto dev = newPrintJob ? newPrintJob() : openPrintDevice(ps);
        // Without a device the remaining copies are given up as well, rather than trying again for
        // each.
        if (!dev)
            break;
        PrintAdjustments(app_, *dev, trail);
    }
}

void DataList::dlExit_Click() { closeWindow(this); }

void DataList::dldelete_Click()
{
    if (!lists_ || !lists_->editable())
        return;
    SheetView* grid = shownGrid();
    const RowRange rows = SelectedRowRange(grid);
    if (lists_->deleteRows(shownKind(), rows.first, rows.last)) {
        grid->refresh();
        // Keeps the cursor where the deleted rows began, or on the last row if the sheet is now
        // shorter. After deleting rows 8 to 10 of 10 it goes to row 7; if fewer than 2 rows remain
        // it is not placed.
        const int r = std::min(rows.first, grid->sheet().maxRow());
        if (r >= 2)
            grid->setActiveCell(r, TradeCol::Holding);
        grid->setFocus();
    }
}

void DataList::dlFonts_Click()
{
    if (app_.shell)
        app_.shell->openWindow(Win::PFonts);
}

void DataList::dlDispSz_Click()
{
    if (!ShowDisplayScale(app_, this))
        return;
    // The hidden grid is scaled too, so both have the same size when the user switches.
    ApplyZoom(*SS1, app_.settings.Zoom);
    ApplyZoom(*SS2, app_.settings.Zoom);
}

void DataList::dlHideCols_Click()
{
    if (Label7->text().trimmed() != TradingTitle)
        return;
    hideIndexCols_ = !hideIndexCols_;
    app_.print.RepOrient = hideIndexCols_ ? 1 : 2;
    action(QStringLiteral("dlHideCols"))->setChecked(hideIndexCols_);
    Sheet& s = SS1->sheet();
    // Relies on the columns from CPI to Gain having consecutive numbers. Tn is shown again after
    // the loop whatever the setting, and Inst is switched on its own.
    for (int c = TradeCol::CPI; c <= TradeCol::Gain; ++c)
        s.setColHidden(c, hideIndexCols_);
    s.setColHidden(TradeCol::Tn, false);
    s.setColHidden(TradeCol::Inst, hideIndexCols_);
    if (lists_)
        lists_->setHideIndexCols(hideIndexCols_);
    SS1->refresh();
    // Stored at each switch and read back by the constructor, where a value other than "True"
    // means the columns show. If storing fails the user is told, but the switch stays in force for
    // this window.
    if (FileError e = SaveSetting(HideColsKey, hideIndexCols_ ? QStringLiteral("True") : QStringLiteral("False"));
        e && app_.prompter)
        ShowFileError(*app_.prompter, e);
}

void DataList::dlShowDivs_Click()
{
    if (lists_ && lists_->changed() && lists_->editable()) {
        // A Yes saves and stays; a No switches and keeps the changes for the closing question.
        if (app_.prompter->message(QStringLiteral("File has changed. SAVE Changes?"), ListTitle, MsgButtons::YesNo)
            == MsgAnswer::Yes) {
            save();
            return;
        }
    }
    const QString now = Label7->text().trimmed();
    // Heading, menu caption, visible grid and shownList_ change together in both branches; the
    // other commands read one or another of them. The grid about to be shown is refreshed from
    // TransLists first, as dlRefresh_Click updates just the one on show.
    if (now == TradingTitle) {
        Label7->setText(DividendTitle);
        action(QStringLiteral("dlShowDivs"))->setText(QStringLiteral("&SHOW TRADING"));
        action(QStringLiteral("dlHideCols"))->setVisible(false);
        SS1->hide();
        SS2->show();
        shownList_ = QStringLiteral("Dividends");
        Combo1->hide();
        if (lists_)
            lists_->refreshDivs();
        SS2->refresh();
        SS2->setActiveCell(2, DivCol::Details, false);
    } else if (now == DividendTitle) {
        Label7->setText(TradingTitle);
        action(QStringLiteral("dlShowDivs"))->setText(QStringLiteral("&SHOW DIVIDENDS"));
        action(QStringLiteral("dlHideCols"))->setVisible(true);
        SS2->hide();
        SS1->show();
        shownList_ = QStringLiteral("Trading");
        if (lists_)
            lists_->refreshTrading();
        SS1->refresh();
        SS1->setActiveCell(2, TradeCol::Holding, false);
    }
    app_.hand.ActForm = Win::DataList;
    if (app_.shell)
        app_.shell->fitChildForms();
    shownGrid()->setFocus();
}

void DataList::dlShowAdjs_Click()
{
    if (!app_.shell)
        return;
    if (!adjListShown_) {
        adjListShown_ = true;
        app_.shell->openWindow(Win::AdjList);
    } else {
        // The flag goes down only if the adjustments window really closed. If it stays open to
        // keep its changes, the flag remains true and the next use of the command tries to close
        // it again.
        adjListShown_ = !unloadUnlessKept(app_.shell, Win::AdjList);
    }
}

void DataList::dlRefresh_Click()
{
    if (!lists_)
        return;
    if (shownKind() == ListGrid::Dividends)
        lists_->refreshDivs();
    else
        lists_->refreshTrading();
    shownGrid()->refresh();
}

void DataList::closeEvent(QCloseEvent* e)
{
    // Asks only when there are changes in a list that can be edited. The two paths that keep the
    // window return before the shared state below is touched, so a window left open goes on
    // working as before.
    if (lists_ && lists_->editable() && lists_->changed()) {
        switch (app_.prompter->askSaveOnClose(QStringLiteral("File has changed. SAVE Changes?"), ListTitle)) {
        case SaveAnswer::Save:
            // A failed save keeps the window and its changes.
            if (!save()) {
                e->ignore();
                return;
            }
            break;
        case SaveAnswer::Keep:
            e->ignore();
            return;
        case SaveAnswer::Discard:
            // Drops the changed mark, so a further close of the same window does not ask again
            // about changes already given up.
            lists_->setChanged(false);
            break;
        }
    }
    // Clears what this window left in the shared state, so the next list opened does not take over
    // its single-code choice or entry mode.
    shownList_.clear();
    app_.report.ByCode = false;
    app_.hand.FromEntry = false;
    app_.print.ListsOpen = false;
    // An adjustments list that keeps its unsaved deletions (its question answered so) stays open.
    unloadUnlessKept(app_.shell, Win::AdjList);
    e->accept();
}

} // namespace vemo
