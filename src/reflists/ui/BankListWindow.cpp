#include "reflists/ui/BankListWindow.h"
#include "core/WindowNames.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/SettingsStore.h"
#include "core/ShellServices.h"
#include "print/PrinterFonts.h"
#include "print/SheetPrinter.h"
#include "print/ui/PrintServicesDialog.h"
#include "print/ui/Printer.h"
#include "widgets/ChildWindow.h"
#include "widgets/ListKeys.h"
#include "widgets/SheetView.h"
#include "core/SettingsUnread.h"
#include <QCloseEvent>
#include <algorithm>
#include <utility>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QVBoxLayout>

namespace vemo {

namespace {
// The client area, about 8,790 by 4,830 twips.
const QSize DesignedSize(586, 322);
} // namespace

BankList::BankList(App& app, QWidget* parent)
    : QWidget(parent), app_(app), SS1(new SheetView(this)), list_(app, SS1->sheet())
{
    setObjectName(Win::BankList);
    setWindowTitle(app_.pf.PFName.trimmed());
    // A receiver left by the window that opened the list makes it a picker for that window
    // alone; it is taken here so that no later opening finds it.
    target_ = app_.hand.BankTarget;
    app_.hand.BankTarget.reset();
    picker_ = target_.isSet();

    SS1->setObjectName(QStringLiteral("SS1"));
    setFocusProxy(SS1);  // the grid has the keyboard whenever the window is active
    SS1->setEditable(true);
    SS1->setHeadingSelection(false);
    SS1->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int c = 1; c <= BankAccountList::Columns; ++c)
        SS1->setColMaxLength(c, BankAccountList::FieldWidth(c));
    {
        QHeaderView* h = SS1->horizontalHeader();
        QPalette p = h->palette();
        p.setColor(QPalette::ButtonText, QColor(0, 0, 128));
        h->setPalette(p);
    }

    Label3 = new QLabel(QStringLiteral("Bank Accounts List"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont big = Label3->font();
    big.setBold(true);
    Label3->setFont(big);
    Label2 = new QLabel(QStringLiteral("Current Selection : "), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));

    menuBar_ = new QMenuBar(this);
    addCommand("blClose", QStringLiteral("&Close"), &BankList::blClose_Click);
    addCommand("blSave", QStringLiteral("&Save"), &BankList::blSave_Click);
    addCommand("blOpen", QStringLiteral("&Show Account "), &BankList::blOpen_Click);
    addCommand("blEdit", QStringLiteral("&Edit"), &BankList::blEdit_Click);
    addCommand("blPrint", QStringLiteral("&Print"), &BankList::blPrint_Click);

    auto* current = new QHBoxLayout;
    current->addWidget(Label3);
    current->addStretch(1);
    current->addWidget(Label2);
    current->addWidget(Label1);
    current->addSpacing(20);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 0, 4, 4);
    lay->setMenuBar(menuBar_);
    lay->addLayout(current);
    lay->addWidget(SS1, 1);

    connect(SS1, &SheetView::cellClicked, this, &BankList::SS1_Click);
    connect(SS1, &SheetView::cellDoubleClicked, this, &BankList::SS1_DblClick);
    // Enter on an account does what a double click does (shows its ledger, or hands it back to
    // the entry window), as Enter selects in the portfolio list; the Enter that ends an edit
    // only moves down.
    DoubleClickOnEnter(SS1);
    connect(SS1, &SheetView::selChange, this, &BankList::SS1_SelChange);
    connect(SS1, &SheetView::cellEdited, this, &BankList::SS1_EndEdit);

    {
        BusyPointer busy(app_.shell);
        if (auto font = PrinterFont1ForGrid(app_))
            SS1->sheet().setDefaultFont(*font);
        SS1->sheet().setZoom(app_.settings.Zoom);
        list_.load();
        applyWidths();
        syncing_ = true;
        SS1->refresh();
        syncing_ = false;
        Label1->setText(QString::number(list_.lastBank()));
    }
    resize(DesignedSize);
}

QAction* BankList::addCommand(const char* name, const QString& caption, void (BankList::*slot)())
{
    QAction* a = menuBar_->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, slot);
    return a;
}

void BankList::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (shown_)
        return;
    shown_ = true;
    // At the top left of the main window's work area, at its designed size or wide enough
    // for every column (a hidden "Account Type" was left blank), as far as the area allows.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->move(0, 0);
        if (layout())
            layout()->activate();
        const int columns = width() - SS1->width() + SS1->widthForAllColumns();
        QSize wanted = sub->size() - size() + QSize(std::max(DesignedSize.width(), columns), DesignedSize.height());
        if (QWidget* area = sub->parentWidget())
            wanted.setWidth(std::min(wanted.width(), area->width()));
        sub->resize(wanted);
    }
    showCurrent();
    // A far row stands seventh from the top.
    if (list_.lastBank() > 13)
        SS1->scrollTo(SS1->model()->index(list_.lastBank() - 7, 0), QAbstractItemView::PositionAtTop);
    SS1->setFocus();
}

void BankList::applyWidths()
{
    Sheet& s = SS1->sheet();
    const auto stored = BankAccountList::parseWidths(LookSetting(app_, BankAccountList::WidthsKey, QStringLiteral("0")));
    const std::vector<int> widths = stored ? *stored : BankAccountList::defaultWidths();
    for (size_t j = 0; j < widths.size() && int(j) < s.maxCol(); ++j)
        s.setColWidth(int(j) + 1, widths[j]);
}

void BankList::storeWidths()
{
    std::vector<int> widths;
    for (int c = 1; c <= SS1->sheet().maxCol(); ++c)
        widths.push_back(SS1->sheet().colWidth(c));
    if (FileError e = SaveSetting(BankAccountList::WidthsKey, BankAccountList::joinWidths(widths));
        e && app_.prompter)
        ShowFileError(*app_.prompter, e);
}

void BankList::showCurrent()
{
    syncing_ = true;
    SS1->setActiveCell(list_.lastBank(), BankAccountList::ColAccountName, false);
    syncing_ = false;
    Label1->setText(QString::number(list_.lastBank()));
}

void BankList::SS1_Click(int row, int col)
{
    Q_UNUSED(col);
    if (row == 0) {
        showCurrent();
        return;
    }
    list_.setLastBank(row);
    Label1->setText(QString::number(list_.lastBank()));
}

void BankList::SS1_SelChange()
{
    if (syncing_)
        return;
    const QModelIndex cur = SS1->currentIndex();
    if (!cur.isValid())
        return;
    list_.setLastBank(cur.row() + 1);
    Label1->setText(QString::number(list_.lastBank()));
}

void BankList::SS1_EndEdit(int row, int col)
{
    if (list_.editEnded(row, col))
        Label1->clear();
    // Only cell texts changed: a repaint shows them and leaves the editor to close in peace.
    SS1->viewport()->update();
}

void BankList::SS1_DblClick(int row, int col)
{
    Q_UNUSED(col);
    if (picker_) {
        if (row < 1)
            return;
        list_.setLastBank(row);
        if (list_.isBlankRow(row)) {
            list_.showBlankLineMessage();
            return;
        }
        pick(row);
        return;
    }
    if (row == 0) {
        showCurrent();
        return;
    }
    list_.setLastBank(row);
    Label1->setText(QString::number(list_.lastBank()));
    DispAccount();
}

void BankList::blOpen_Click()
{
    if (!picker_) {
        DispAccount();
        return;
    }
    const int row = list_.lastBank();
    if (list_.isBlankRow(row)) {
        list_.showBlankLineMessage();
        return;
    }
    pick(row);
}

// The account goes back only once the window has really closed: an answer at the save
// question that keeps the list open hands nothing back.
void BankList::pick(int row)
{
    handBack_ = row;
    if (!closeWindow(this))
        handBack_ = 0;
}

void BankList::DispAccount()
{
    if (!list_.prepareLedger(list_.lastBank()))
        return;
    if (list_.changed())
        list_.askSave();
    if (app_.shell) {
        app_.shell->enableMainMenus();
        app_.shell->openWindow(Win::BankAC);
    }
    closeWindow(this);
}

void BankList::blClose_Click()
{
    // An explicit Close of a picker hands back the account it stands on.
    if (picker_ && !list_.isBlankRow(list_.lastBank())) {
        pick(list_.lastBank());
        return;
    }
    closeWindow(this);
}

void BankList::blSave_Click()
{
    list_.save();
    showCurrent();
}

void BankList::blEdit_Click()
{
    const QModelIndex cur = SS1->currentIndex();
    if (!cur.isValid())
        return;
    SS1->setFocus();
    SS1->edit(cur);
}

void BankList::blPrint_Click()
{
    SheetPrintOptions opt;
    opt.title = QStringLiteral("Bank Accounts List");
    opt.subTitles = {app_.pf.PFName.trimmed()};
    PrintGridCommand(app_, this, SS1->sheet(), opt);
}

void BankList::closeEvent(QCloseEvent* e)
{
    if (list_.changed()) {
        switch (list_.askSave()) {
        case SaveAnswer::Save:
            // Yes saves and keeps the list open.
            showCurrent();
            e->ignore();
            return;
        case SaveAnswer::Keep:
            e->ignore();
            return;
        case SaveAnswer::Discard:
            break;
        }
    }
    storeWidths();
    if (const int account = std::exchange(handBack_, 0); account > 0)
        if (BankPickReceiver* r = target_.get())
            r->receiveBankAccount(account);
    e->accept();
}

} // namespace vemo
