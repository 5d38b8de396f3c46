/*
 * Shows one ledger in a window: a grid, SS1, with a menu bar, and a ledger object that works on
 * the grid's sheet. The window passes edits and menu commands on to ledger_ and then brings the
 * grid up to date. The constructor sets the edit checks and builds the menus before open() loads
 * the ledger, because open() switches commands on or off by what the ledger allows. While a code
 * is being picked, the window and the code list share app_.hand, which has to be put back
 * afterwards. The ledger is asked before the window closes and can refuse.
 */
#include "ledgers/ui/LedgerWindow.h"
#include "reflists/ui/GridRows.h"
#include "print/PrinterFonts.h"
#include "print/ui/F1SizeDialog.h"
#include "print/ui/PrintServicesDialog.h"
#include "print/ui/Printer.h"
#include "print/ui/ReportFormDialog.h"
#include "print/ui/SaveExlDialog.h"
#include "core/App.h"
#include "core/ListRows.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/ListKeys.h"
#include "widgets/SheetView.h"
#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace vemo {

// The ledger is built on the sheet of SS1, so the grid has to exist first. What sets one ledger's
// window apart from another's comes in through makeLedger and menus.
LedgerWindow::LedgerWindow(App& app, LedgerFactory makeLedger, const LedgerMenus& menus, QWidget* parent)
    : QWidget(parent), app_(app), menus_(menus), SS1(new SheetView(this)), ledger_(makeLedger(app, SS1->sheet()))
{
    app_.hand.ModeCode = 0;
    SS1->setObjectName(QStringLiteral("SS1"));
    setFocusProxy(SS1);
    SS1->setHeadingSelection(false);
    SS1->setBeginEditCheck([this](int row, int col) { return ledger_->startEdit(row, col); });
    // A refused text stays in its editor, which the grid gives the keyboard back.
    SS1->setEndEditCheck([this](int row, int col, QString& text) {
        return ledger_->checkEdit(row, col, text) ? SheetView::EditCheck::Accept : SheetView::EditCheck::Refuse;
    });
    // A key typed where no cell takes it is heard and told, not lost without a sign.
    SS1->setTypingRefused([this](int row, int col) {
        TellTypingRefused(*app_.prompter, ledger_->typingRefusal(row, col), ledger_->saveTitle());
    });
    connect(SS1, &SheetView::cellEdited, this, [this](int row, int col) {
        ledger_->editEnded(row, col);
        SS1->viewport()->update();
    });
    connect(SS1, &SheetView::cellClicked, this, &LedgerWindow::SS1_Click);
    connect(SS1, &SheetView::cellDoubleClicked, this, &LedgerWindow::SS1_DblClick);
    // Enter on a transaction's Code opens the code list as a double click does; elsewhere it
    // moves down as before.
    DoubleClickOnEnter(SS1, [this](int row, int col) { return canPickCode(row, col); });

    buildMenus();
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setMenuBar(bar_);
    lay->addWidget(SS1);
    resize(900, 520);
    open();
    // Done after open(), so that the loop runs over the columns the sheet has by then.
    for (int c = 1; c <= SS1->sheet().maxCol(); ++c)
        SS1->setColMaxLength(c, ledger_->fieldWidth(c));
}

LedgerWindow::~LedgerWindow()
{
    // closeEvent() clears this too, but a window can be destroyed without a close event, for
    // instance along with its parent.
    app_.hand.FromLedger = false;
}

// Gives null when no command has that name; offerEditing() counts on its three names being among
// those buildMenus() gave out.
QAction* LedgerWindow::action(const char* name) const
{
    return bar_->findChild<QAction*>(QString::fromLatin1(name));
}

// The names, and the captions that differ between ledgers, come from menus_. The names are also
// how offerEditing() finds the commands again.
void LedgerWindow::buildMenus()
{
    bar_ = new QMenuBar(this);
    const LedgerMenus& m = menus_;
    // The member function pointer is copied into the callback, since add and its arguments are
    // gone by the time a command is chosen.
    auto add = [this](QMenu* menu, const char* name, const char* caption, void (LedgerWindow::*run)(),
                      QKeySequence key = {}) {
        AddListCommand(bar_, menu, this, name, QString::fromUtf8(caption), [this, run] { (this->*run)(); }, key);
    };
    QMenu* file = bar_->addMenu(QStringLiteral("&File"));
    file->menuAction()->setObjectName(QString::fromLatin1(m.file));
    add(file, m.save, "&Save", &LedgerWindow::saveCommand, QKeySequence(Qt::CTRL | Qt::Key_S));
    add(file, m.excel, "Save as &EXCEL file", &LedgerWindow::exportCommand, QKeySequence(Qt::CTRL | Qt::Key_E));
    file->addSeparator();
    add(file, m.printerSetup, m.printerSetupCaption, &LedgerWindow::printerSetupCommand,
        QKeySequence(Qt::CTRL | Qt::Key_P));
    add(file, m.pageSetup, "Pa&ge setup", &LedgerWindow::pageSetupCommand, QKeySequence(Qt::Key_F12));
    add(file, m.print, "&Print", &LedgerWindow::printCommand, QKeySequence(Qt::CTRL | Qt::Key_F12));
    file->addSeparator();
    add(file, m.close, m.closeCaption, &LedgerWindow::closeCommand, QKeySequence(Qt::CTRL | Qt::Key_X));
    QMenu* edit = bar_->addMenu(QStringLiteral("&Edit"));
    edit->menuAction()->setObjectName(QString::fromLatin1(m.edit));
    add(edit, m.del, m.delCaption, &LedgerWindow::deleteCommand, QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    add(nullptr, m.display, "&Display", &LedgerWindow::displayCommand);
    add(nullptr, m.refresh, "&Refresh", &LedgerWindow::refreshCommand);
    add(nullptr, m.reportFormat, "&Report Format", &LedgerWindow::reportFormatCommand);
}

// Ends in one of two states: set up but without data when no printer font has been chosen, or
// loaded, fitted and shown.
void LedgerWindow::open()
{
    Sheet& s = SS1->sheet();
    if (fontUnset(app_.print.Font2Name)) {
        // Nothing is shown until printer fonts have been chosen.
        ledger_->setUp();
        setWindowTitle(ledger_->caption());
        offerEditing();
        SS1->refresh();
        app_.prompter->message(QStringLiteral("Fonts have not been selected"), QStringLiteral("Fonts"));
        if (app_.shell)
            app_.shell->openWindow(Win::PFonts);
        app_.hand.ModeCode = 9;
        return;
    }
    if (auto font = PrinterFont1ForGrid(app_))
        s.setDefaultFont(*font);
    // The zoom goes in before the heading font is set below, which is scaled by s.zoom().
    s.setZoom(app_.settings.Zoom);
    ledger_->load();
    setWindowTitle(ledger_->caption());
    SS1->horizontalHeader()->setFont(toQFont(app_.repStyle.RepFonts[ReportElement::ColumnHeadings], s.zoom()));
    // Comes after load(), as whether editing is allowed depends on the mode and period the ledger
    // shows.
    offerEditing();
    SS1->refresh();
    fitColumns();
    showGrid();
}

// Save, Delete and Refresh only where the grid holds every record of its file.
void LedgerWindow::offerEditing()
{
    const bool on = ledger_->editable();
    for (const char* name : {menus_.save, menus_.del, menus_.refresh}) {
        QAction* a = action(name);
        a->setEnabled(on);
        a->setVisible(on);
    }
    if (QAction* edit = bar_->findChild<QAction*>(QString::fromLatin1(menus_.edit))) {
        edit->setEnabled(on);
        edit->setVisible(on);
    }
    SS1->setEditable(on);
}

void LedgerWindow::showGrid()
{
    SS1->refresh();
    const Sheet& s = SS1->sheet();
    // A rebuilt grid can have fewer rows than before, so the old active row may be gone; then no
    // cell is made current here.
    if (s.activeRow() >= 1 && s.activeRow() <= s.maxRow())
        SS1->setActiveCell(s.activeRow(), std::max(1, s.activeCol()), false);
}

void LedgerWindow::fitColumns()
{
    // Without a stored layout the widths are worked out afresh; with one they are kept and at most
    // widened.
    if (!ledger_->layoutLoaded())
        SS1->fitColumnWidths();
    else
        SS1->widenNarrowColumns();  // stored widths too narrow for the amounts now held
}

void LedgerWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A show event comes again whenever the window is shown after being hidden. Placing it is for
    // the first time alone, so that a window the user has moved stays where it is.
    if (!placed_) {
        placed_ = true;
        // With the child size, as the main window gives it to the active list.
        PlaceAtTopLeftWhenOpened(this, app_.shell, [this] { SS1->setFocus(); });
    }
    SS1->setFocus();
}

void LedgerWindow::SS1_Click(int row, int col)
{
    Q_UNUSED(col);
    if (row == 0) {  // the heading bar: a cell of the sheet is current again
        const Sheet& s = SS1->sheet();
        // The inner max keeps the upper bound at 1 for an empty sheet, because std::clamp needs a
        // lower bound no greater than the upper. An active row of 0 becomes 1, and one of 12 in a
        // sheet of 8 rows becomes 8.
        SS1->setActiveCell(std::clamp(s.activeRow(), 1, std::max(1, s.maxRow())), std::max(1, s.activeCol()));
    }
}

// A double click on the Code of a transaction picks a code from the miscellaneous codes.
bool LedgerWindow::canPickCode(int row, int col) const
{
    return col == 2 && ledger_->editable() && ledger_->isTransactionRow(row);
}

void LedgerWindow::SS1_DblClick(int row, int col)
{
    if (!canPickCode(row, col))
        return;
    SS1->setActiveCell(row, col, false);
    // receiveCodePick() gets no row with the pick and takes it from here. The 0 set at the end
    // makes a pick that comes later fail.
    pickRow_ = row;
    HandOver& h = app_.hand;
    h.FromEntry = false;
    h.FromLedger = true;
    h.ModeCode = menus_.pickMode;
    app_.report.RepKey = QStringLiteral("Miscodes");
    h.PickTarget = CodePickTarget::of(this);
    // The list is modal, so the lines below run once it has closed. Were it opened without
    // waiting, the target and the shared fields would be reset while the list still needs them.
    if (app_.shell)
        app_.shell->openWindowModal(Win::ASXList);
    h.PickTarget.reset();
    ledger_->markEdited(row, col);
    h.ModeCode = 0;
    h.FromLedger = false;
    // RepKey is shared through app_, so the list's key must not stay behind when the ledger is
    // current again.
    app_.report.RepKey = ledger_->repKey();
    pickRow_ = 0;
    SS1->refresh();
    // Moves on to the cell to the right of the code, which in the property grid is Date.
    SS1->setActiveCell(row, col + 1);
}

AfterPick LedgerWindow::receiveCodePick(const CodePick& pick)
{
    // The row is tested first, so putCode() is not called unless a pick is under way. Where the
    // ledger does not take the code, the answer is Failed as well.
    if (pickRow_ < 1 || !ledger_->putCode(pickRow_, pick.code))
        return AfterPick::Failed;
    SS1->viewport()->update();
    return AfterPick::CloseList;
}

void LedgerWindow::saveCommand()
{
    ledger_->save();
    showGrid();
}

void LedgerWindow::exportCommand()
{
    SaveGridAsSpreadsheet(app_, this, ledger_->spreadsheetName());
}

void LedgerWindow::printerSetupCommand() { ShowPrinterSetup(app_, this); }

void LedgerWindow::pageSetupCommand()
{
    if (app_.shell)
        app_.shell->openWindow(Win::JUVPage);
}

void LedgerWindow::printCommand()
{
    // The callback prints one copy to the device it is given; a false result of the whole command
    // is told to the user as cancelled.
    if (!PrintCopiesCommand(app_, this, [this](PrintDevice& dev) { return printCopy(dev); }))
        ShowPrintingCancelled(app_);
}

void LedgerWindow::closeCommand() { closeWindow(this); }

void LedgerWindow::deleteCommand()
{
    const RowRange rows = SelectedRowRange(SS1);
    // When nothing was deleted, the grid and the focus are left as they are.
    if (ledger_->deleteRows(rows.first, rows.last)) {
        showGrid();
        SS1->setFocus();
    }
}

void LedgerWindow::displayCommand()
{
    // The scale is read from the settings, where open() takes it too, so a ledger window opened
    // later starts at the same zoom.
    if (ShowDisplayScale(app_, this))
        ApplyZoom(*SS1, app_.settings.Zoom);
}

void LedgerWindow::refreshCommand()
{
    ledger_->refresh();
    SS1->refresh();
    // Recalculated amounts can be wider than the ones they replace, so the widths are looked at
    // again.
    fitColumns();
    showGrid();
}

void LedgerWindow::reportFormatCommand()
{
    // Set again here because the key is shared and may have been changed since this window was
    // opened.
    app_.report.RepKey = ledger_->repKey();
    {
        // The inner block destroys the dialog before the ledger is laid out anew.
        ReportFormDialog dlg(app_, app_.repStyle, this);
        if (app_.shell)
            app_.shell->adoptWindow(Win::ReportForm, &dlg);
        // A reportFormRunner, when set, takes the place of exec() and decides how the dialog is
        // run.
        if (reportFormRunner)
            reportFormRunner(dlg);
        else
            dlg.exec();
    }
    ledger_->reformat();
    // The ledger was given the sheet and not the view, so the font of the view's heading bar is
    // set here, as in open().
    SS1->horizontalHeader()->setFont(toQFont(app_.repStyle.RepFonts[ReportElement::ColumnHeadings],
                                             SS1->sheet().zoom()));
    showGrid();
}

void LedgerWindow::closeEvent(QCloseEvent* e)
{
    // Asked before anything is cleared: after a refusal the window stays open, and the shared
    // flags must still be as they were.
    if (!ledger_->queryClose()) {
        showGrid();
        e->ignore();
        return;
    }
    app_.hand.FromLedger = false;
    app_.hand.FromEntry = false;
    app_.print.ListsOpen = false;
    e->accept();
    QWidget::closeEvent(e);
}

} // namespace vemo
