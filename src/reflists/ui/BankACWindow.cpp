#include "reflists/ui/BankACWindow.h"
#include "core/WindowNames.h"
#include "reflists/BankStatementPrint.h"
#include "core/App.h"
#include "core/ShellServices.h"
#include "print/PrinterFonts.h"
#include "print/ui/F1SizeDialog.h"
#include "print/ui/PrintServicesDialog.h"
#include "print/ui/Printer.h"
#include "print/ui/SaveExlDialog.h"
#include "widgets/ChildWindow.h"
#include "widgets/SheetView.h"
#include <QCloseEvent>
#include <QLineEdit>
#include <QHeaderView>
#include <QMenuBar>
#include <QVBoxLayout>

namespace vemo {

namespace {
const QColor Navy(0, 0, 128);

void navyHeadings(SheetView* grid)
{
    for (QHeaderView* h : {grid->horizontalHeader(), grid->verticalHeader()}) {
        QPalette p = h->palette();
        p.setColor(QPalette::ButtonText, Navy);
        p.setColor(QPalette::WindowText, Navy);
        h->setPalette(p);
    }
}
} // namespace

BankAC::BankAC(App& app, QWidget* parent)
    : QWidget(parent), app_(app), SS1(new SheetView(this)), ledger_(app, SS1->sheet())
{
    setObjectName(Win::BankAC);
    loading_ = true;

    SS1->setObjectName(QStringLiteral("SS1"));
    setFocusProxy(SS1);  // the grid has the keyboard whenever the window is active
    SS1->setEditable(true);
    SS1->setHeadingSelection(false);
    SS1->setCornerText(QStringLiteral("Item"));
    SS1->setColMaxLength(BankLedgerSheet::ColParticulars, ParticularsWidth);
    SS1->setBeginEditCheck([this](int row, int col) { return loading_ || ledger_.startEdit(row, col); });
    // Typing, F2 or a double click on a Balance or Dr / Cr cell is told why it takes nothing;
    // Tab passing over one is not.
    SS1->setTypingRefused([this](int, int) { ledger_.refuseEdit(); });
    connect(SS1, &SheetView::cellDoubleClicked, this, [this](int row, int col) {
        if (row >= 1 && col >= 1 && !ledger_.startEdit(row, col))
            ledger_.refuseEdit();
    });
    SS1->setEndEditCheck([this](int row, int col, QString& text) {
        if (loading_)
            return SheetView::EditCheck::Accept;
        if (ledger_.checkEdit(row, col, text))
            return SheetView::EditCheck::Accept;
        // The message took the keyboard: give it back to the editor that stays open.
        QMetaObject::invokeMethod(this, [this] {
            if (QWidget* ed = SS1->openEditor())
                ed->setFocus();
        }, Qt::QueuedConnection);
        return SheetView::EditCheck::Refuse;
    });
    navyHeadings(SS1);
    // Room for the corner heading over the row numbers.
    SS1->verticalHeader()->setMinimumWidth(SS1->verticalHeader()->fontMetrics().horizontalAdvance(
                                               QStringLiteral("Item")) + 12);

    menuBar_ = new QMenuBar(this);
    QMenu* file = menuBar_->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("bmFile"));
    addCommand(file, "bmSave", QStringLiteral("&Save"), &BankAC::bmSave_Click);
    addCommand(file, "bmExcel", QStringLiteral("Save as &EXCEL File"), &BankAC::bmExcel_Click);
    file->addSeparator();
    addCommand(file, "bnPntSU", QStringLiteral("Printer Se&tup"), &BankAC::bnPntSU_Click);
    addCommand(file, "bmPSU", QStringLiteral("Pa&ge Setup"), &BankAC::bmPSU_Click);
    addCommand(file, "bmPrint", QStringLiteral("&Print"), &BankAC::bmPrint_Click);
    file->addSeparator();
    addCommand(file, "bmExit", QStringLiteral("&Close"), &BankAC::bmExit_Click);
    QMenu* edit = menuBar_->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("bmEdit"));
    addCommand(edit, "bmAR", QStringLiteral("&Add Row"), &BankAC::bmAR_Click);
    addCommand(edit, "bmDR", QStringLiteral("&Delete row"), &BankAC::bmDR_Click);
    edit->addSeparator();
    addCommand(edit, "bmSort", QStringLiteral("&Sort by date"), &BankAC::bmSort_Click);
    addCommand(edit, "bnDisp", QStringLiteral("&Display"), &BankAC::bnDisp_Click);
    QMenu* clear = menuBar_->addMenu(QStringLiteral("&Clear Items"));
    clear->setObjectName(QStringLiteral("bmClearIt"));
    addCommand(clear, "bmBalFwd", QStringLiteral("To &Balance Fwd"), &BankAC::bmBalFwd_Click);
    addCommand(clear, "bmHowTo", QStringLiteral("&How to clear items"), &BankAC::bmHowTo_Click);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setMenuBar(menuBar_);
    lay->addWidget(SS1);

    connect(SS1, &SheetView::cellClicked, this, &BankAC::SS1_Click);
    connect(SS1, &SheetView::cellEdited, this, &BankAC::SS1_EndEdit);

    {
        BusyPointer busy(app_.shell);
        if (auto font = PrinterFont1ForGrid(app_))
            SS1->sheet().setDefaultFont(*font);
        SS1->sheet().setZoom(app_.settings.Zoom);
        ledger_.load();
        setWindowTitle(ledger_.caption());
        SS1->refresh();
        ledger_.setChanged(false);
        loading_ = false;
    }
    resize(620, 380);
}

QAction* BankAC::addCommand(QMenu* menu, const char* name, const QString& caption, void (BankAC::*slot)())
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, slot);
    return a;
}

void BankAC::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!widthsSet_) {
        widthsSet_ = true;
        // Placed, fitted and given the keyboard once the opening has run to its end: the
        // main window makes this the active window after it is shown, and the window that
        // opened it may close in the same event.
        PlaceAtTopLeftWhenOpened(this, app_.shell, [this] {
            setColumnWidths();
            showGrid();
            SS1->setFocus();
        });
    }
    SS1->setFocus();
}

void BankAC::setColumnWidths()
{
    Sheet& s = SS1->sheet();
    if (app_.settings.ScreenScaled) {
        // Shares of the grid's width, never narrower than the heading.
        static const double share[BankLedgerSheet::Columns] = {0.12, 0.28, 0.15, 0.15, 0.15, 0.05};
        const int w = SS1->viewport()->width();
        const QFontMetrics heading(SS1->horizontalHeader()->font());
        for (int c = 1; c <= BankLedgerSheet::Columns; ++c)
            s.setColWidth(c, SS1->pixelsToWidth(std::max(int(w * share[c - 1] + 0.5),
                                                         heading.horizontalAdvance(s.colText(c)) + 16)));
    } else {
        // Each column fitted to its heading and its contents.
        SS1->fitColumnWidths();
    }
}

void BankAC::showGrid()
{
    SS1->refresh();
    const Sheet& s = SS1->sheet();
    if (s.activeRow() >= 1 && s.activeRow() <= s.maxRow())
        SS1->setActiveCell(s.activeRow(), s.activeCol());
}

void BankAC::SS1_Click(int row, int col)
{
    Q_UNUSED(col);
    if (row == 0) {  // the heading row: a single data cell is current again
        const Sheet& s = SS1->sheet();
        SS1->setActiveCell(std::clamp(s.activeRow(), 1, std::max(1, s.maxRow())), std::max(1, s.activeCol()));
    }
}

void BankAC::SS1_EndEdit(int row, int col)
{
    if (loading_)
        return;
    ledger_.editEnded(row, col);
    // Only cell texts changed: a repaint shows them and leaves the editor to close in peace.
    SS1->viewport()->update();
}

void BankAC::bmSave_Click()
{
    ledger_.save();
    showGrid();
}

void BankAC::bmExcel_Click()
{
    SaveGridAsSpreadsheet(app_, this, ledger_.spreadsheetName());
}

void BankAC::bnPntSU_Click() { ShowPrinterSetup(app_, this); }

void BankAC::bmPSU_Click()
{
    if (app_.shell)
        app_.shell->openWindow(Win::JUVPage);
}

void BankAC::bmPrint_Click()
{
    PrintState& ps = app_.print;
    const CellRange sel = SS1->sheet().selection();
    ps.PrnSelected = sel.isValid() && sel.row2 != sel.row1;
    if (!PrintCopiesCommand(app_, this,
                            [this](PrintDevice& dev) { return PrintBankAC(app_, dev, SS1->sheet()).printed; }))
        ShowPrintingCancelled(app_);
}

void BankAC::bmExit_Click() { closeWindow(this); }

void BankAC::bmAR_Click()
{
    const int n = ledger_.addRow();
    if (n < 1)
        return;
    SS1->refresh();
    SS1->setActiveCell(n, BankLedgerSheet::ColDate, false);
    // The new row stands 16th from the top once the grid is longer than 17 rows.
    if (n > 17)
        SS1->scrollTo(SS1->model()->index(n - 16, 0), QAbstractItemView::PositionAtTop);
    else
        SS1->scrollTo(SS1->model()->index(n - 1, 0));
    SS1->setFocus();
}

void BankAC::bmDR_Click()
{
    const CellRange sel = SS1->sheet().selection();
    const int first = sel.isValid() ? sel.row1 : SS1->sheet().activeRow();
    const int last = sel.isValid() ? sel.row2 : first;
    if (first < 1 || first > SS1->sheet().maxRow())
        return;
    ledger_.deleteRows(first, last);
    showGrid();
    SS1->setFocus();
}

void BankAC::bmSort_Click()
{
    BusyPointer busy(app_.shell);
    ledger_.sortByDate();
    showGrid();
}

void BankAC::bnDisp_Click()
{
    ShowDisplayScale(app_, this);
    ApplyZoom(*SS1, app_.settings.Zoom);
}

void BankAC::bmBalFwd_Click()
{
    const QModelIndex cur = SS1->currentIndex();
    const int row = cur.isValid() ? cur.row() + 1 : 0;
    const int col = cur.isValid() ? cur.column() + 1 : 1;
    if (ledger_.balanceForward(row, col))
        showGrid();
}

void BankAC::bmHowTo_Click() { ledger_.howToClear(); }

void BankAC::closeEvent(QCloseEvent* e)
{
    if (!ledger_.queryClose()) {
        showGrid();
        e->ignore();
        return;
    }
    e->accept();
}

} // namespace vemo
