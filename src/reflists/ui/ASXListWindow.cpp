#include "core/Twips.h"
#include "reflists/ui/ASXListWindow.h"
#include "reflists/ui/MasterUpDialog.h"
#include "reflists/CodeLists.h"
#include "reflists/CodeUpkeep.h"
#include "reflists/IndClasses.h"
#include "reflists/ListPrints.h"
#include "print/PrinterFonts.h"
#include "print/ui/PrintServicesDialog.h"
#include "print/ui/Printer.h"
#include "print/ReportLayouts.h"
#include "portfolio/Records.h"
#include "portfolio/Sorts.h"
#include "core/App.h"
#include "portfolio/AsxCodeList.h"
#include "core/LinksAwayQuestion.h"
#include "core/FileHelpers.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/ListKeys.h"
#include "core/SettingsUnread.h"
#include <QCloseEvent>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScrollBar>
#include <utility>
#include <vector>
#include <QVBoxLayout>

namespace vemo {

namespace {
constexpr int VisibleRows = 16;  // the rows a list window shows at its usual height
} // namespace

ASXList::ASXList(App& app, QWidget* parent)
    : QWidget(parent), app_(app),
      kind_(CodeListKindOfKey(app.report.RepKey).value_or(CodeListKind::Asx))
{
    const CodeListDef& def = CodeListDefOf(kind_);
    setObjectName(Win::ASXList);
    setWindowTitle(def.caption);
    app_.hand.HelpID = def.helpId;

    SS1 = new SheetView(this);
    SS1->setObjectName(QStringLiteral("SS1"));
    SS1->setCornerText(QStringLiteral("Item"));
    SS1->setEditable(true);
    SS1->setEndEditCheck([this](int r, int c, QString& t) { return SS1_EndEdit(r, c, t); });
    // A cell takes no more than the file keeps of it.
    SS1->setColMaxLengths({{1, decltype(AsxRecord::Code)::Width},
                           {2, decltype(AsxRecord::SecName)::Width},
                           {3, decltype(AsxRecord::IndClass)::Width}});
    SS1->installEventFilter(this);
    connect(SS1, &SheetView::cellClicked, this, &ASXList::SS1_Click);
    connect(SS1, &SheetView::cellDoubleClicked, this, &ASXList::SS1_DblClick);
    // The row the highlight reaches by the keyboard is taken as a clicked one is; Enter on it
    // picks it as a double click does while the list picks for a window (else Enter moves down
    // as before).
    ChooseAtHighlight(SS1, [this](int row, int col) { SS1_Click(row, col); });
    DoubleClickOnEnter(SS1, [this](int, int) { return isPicking(); });

    buildMenus();
    takeReceiver();
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setMenuBar(bar_);
    lay->addWidget(SS1);

    {
        BusyPointer busy(app_.shell);
        ListCodes();
        qint16 orient = app_.print.RepOrient;
        FileError unread;
        layoutFound_ = LoadReportLayout(def.key, app_.repStyle, orient, &SS1->sheet(), &unread);
        TellLookSettingsUnread(app_, unread);
        app_.print.RepOrient = orient;
        SS1->refresh();
        if (!layoutFound_) {
            SS1->resizeColumnsToContents();
            for (int c = 1; c <= SS1->sheet().maxCol(); ++c)
                SS1->sheet().setColWidth(c, SS1->pixelsToWidth(SS1->columnWidth(c - 1) + 8));
            // A short or empty list still shows room for a whole code and a name.
            SS1->sheet().setColWidth(1, std::max(SS1->sheet().colWidth(1),
                                                 Sheet::charsToWidth(decltype(AsxRecord::Code)::Width + 2)));
            SS1->sheet().setColWidth(2, std::max(SS1->sheet().colWidth(2), Sheet::charsToWidth(24)));
            SS1->refresh();
        } else {
            SS1->widenNarrowColumns();
        }
    }
    resize(460, 300);
}

ASXList::~ASXList()
{
    // Both flags mark one use of the list; they never outlive it.
    app_.hand.FromEntry = false;
    app_.hand.FromLedger = false;
}

QAction* ASXList::action(const QString& name) const
{
    return bar_->findChild<QAction*>(name);
}

void ASXList::buildMenus()
{
    bar_ = new QMenuBar(this);
    auto add = [this](QMenu* menu, const char* name, const char* text, void (ASXList::*slot)(),
                      const QKeySequence& key = {}) {
        QAction* a = menu->addAction(QString::fromLatin1(text));
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        if (slot)
            connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu* file = bar_->addMenu(QStringLiteral("&File"));
    add(file, "axSave", "&Save", &ASXList::axSave_Click);
    add(file, "axPrint", "&Print", &ASXList::axPrint_Click);
    add(file, "axClose", "&Close", &ASXList::axClose_Click);
    QMenu* edit = bar_->addMenu(QStringLiteral("&Edit"));
    add(edit, "axAdd", "&Add Row", &ASXList::axAdd_Click, QKeySequence(Qt::CTRL | Qt::Key_A));
    add(edit, "axDel", "&Delete Row", &ASXList::axDel_Click, QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    QMenu* tools = bar_->addMenu(QStringLiteral("&Tools"));
    tools->menuAction()->setObjectName(QStringLiteral("axTools"));
    add(tools, "axMaster", "&Update Names from VEMO Master List", &ASXList::axMaster_Click);
    add(tools, "axConvert", "&Convert Names to Title Case", &ASXList::axConvert_Click);
    add(tools, "axRemoveCodes", "&Remove Codes NOT in Portfolios ", &ASXList::axRemoveCodes_Click);
    add(tools, "axAddMissing", "&Add Portfolio Codes not in ASX List", &ASXList::axAddMissing_Click);
    if (kind_ == CodeListKind::Misc)
        for (const char* n : {"axMaster", "axRemoveCodes", "axAddMissing"})
            action(QString::fromLatin1(n))->setVisible(false);
}

void ASXList::takeReceiver()
{
    if (!app_.hand.PickTarget.isSet())
        return;
    const CodePickTarget offered = app_.hand.PickTarget;
    app_.hand.PickTarget.reset();
    // Only a caller that opens the list as a pick-list right now gives it a receiver.
    if (!app_.hand.FromEntry && !app_.hand.FromLedger)
        return;
    receiver_ = offered;
    // While it picks, the list deletes no rows, and prints or tidies only as its receiver allows.
    if (const CodePickReceiver* r = receiver_.get(); r && bar_) {
        action(QStringLiteral("axDel"))->setEnabled(false);
        if (!r->pickListOffersPrint())
            action(QStringLiteral("axPrint"))->setEnabled(false);
        action(QStringLiteral("axTools"))->setEnabled(r->pickListOffersTools());
    }
}

// The list read into the grid; one that cannot be read whole is told, and never saved over the
// file.
bool ASXList::loadCodes()
{
    const FileError e = LoadCodeList(app_.settings.DataPath, kind_, SS1->sheet());
    if (!e)
        return true;
    loaded_ = false;
    action(QStringLiteral("axSave"))->setEnabled(false);
    if (app_.prompter)
        ShowFileError(*app_.prompter, e);
    return false;
}

// ListASX / ListMiscodes
void ASXList::ListCodes()
{
    Sheet& s = SS1->sheet();
    if (!loadCodes())
        return;
    if (s.maxRow() == 0 && !NoDataIsTrue(app_.prompter, dataFile(app_.settings.DataPath, kind_ == CodeListKind::Asx ? AsxCodesFile : MiscCodesFile),
                                          QStringLiteral("ASX List"))) {
        // Behind a link into a folder that is away the list is not known: never saved over.
        loaded_ = false;
        action(QStringLiteral("axSave"))->setEnabled(false);
    } else if (s.maxRow() == 0 && kind_ == CodeListKind::Asx && app_.prompter) {
        app_.prompter->message(QStringLiteral("There are no codes in ASX List"), QStringLiteral("ASX List"));
    }
}

// Opens on the code picked or clicked last (security code list), else on row 1, with the
// name cell active.
void ASXList::positionOnLastPick()
{
    Sheet& s = SS1->sheet();
    const int rows = s.maxRow();
    if (rows == 0)
        return;
    int active = 1, top = 1;
    if (kind_ == CodeListKind::Asx && !app_.hand.PickCode.isEmpty()) {
        app_.hand.CodeSought = UpperCode(app_.hand.PickCode);
        active = s.activeRow() >= 1 && s.activeRow() <= rows ? s.activeRow() : 1;
        if (const int found = FindCodeRow(s, app_.hand.CodeSought); found && rows >= VisibleRows) {
            if (found <= rows - VisibleRows)
                active = top = found;
            else
                top = rows - VisibleRows + 1;
        }
    } else if (kind_ == CodeListKind::Asx) {
        app_.hand.PickCode = s.textRC(1, 1);
        app_.hand.PickName = s.textRC(1, 2);
    }
    SS1->setActiveCell(active, std::min(2, s.maxCol()), false);
    SS1->scrollTo(SS1->model()->index(top - 1, 0), QAbstractItemView::PositionAtTop);
    showSoughtRow();
}

// A transaction window's code: its row on top, the name cell active.
void ASXList::showSoughtRow()
{
    const int row = app_.hand.CodeListRow;
    if (!app_.hand.FromEntry || row < 1 || row > SS1->sheet().maxRow())
        return;
    SS1->setActiveCell(row, 2, false);
    SS1->scrollTo(SS1->model()->index(row - 1, 1), QAbstractItemView::PositionAtTop);
}

// Wide enough for its columns, within the main window's child area; opened from the menu
// it stands at the top left with the child height.
void ASXList::placeInChildArea()
{
    QWidget* f = windowFrame(this);
    if (f == this)
        return;
    if (layout())
        layout()->activate();
    const int needed = SS1->widthForAllColumns();
    int wanted = f->width() + std::max(0, needed - SS1->width());
    QWidget* area = f->parentWidget();
    if (area)
        wanted = std::min(wanted, area->width());
    f->resize(wanted, f->height());
    // Widened where the child area placed it narrow, it is moved left to stay in sight.
    if (area && f->x() + f->width() > area->width())
        f->move(std::max(0, area->width() - f->width()), f->y());
    if (!app_.hand.NoSortBox || app_.hand.ChildHeight <= 0)
        return;
    f->move(0, 0);
    f->resize(f->width(), int(app_.hand.ChildHeight / TwipsPerPixel + 0.5));
}

void ASXList::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    takeReceiver();
    placeInChildArea();
    if (!frameHooked_) {
        frameHooked_ = true;
        // Scrolling needs the grid's size, known once it is shown.
        positionOnLastPick();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates was, Qt::WindowStates now) {
                if (now.testFlag(Qt::WindowActive) && !was.testFlag(Qt::WindowActive)) {
                    showSoughtRow();
                    SS1->setFocus();
                }
            });
    }
    showSoughtRow();
    SS1->setFocus();
}

bool ASXList::eventFilter(QObject* o, QEvent* e)
{
    // Leaving the grid: a code cell is trimmed and put in capitals.
    if (o == SS1 && e->type() == QEvent::FocusOut && !SS1->isEditing()) {
        Sheet& s = SS1->sheet();
        const int r = s.activeRow();
        if (s.activeCol() == 1 && r >= 1 && r <= s.maxRow()) {
            const QString code = UpperCode(s.textRC(r, 1).trimmed());
            if (code != s.textRC(r, 1)) {
                s.setText(r, 1, code);
                SS1->viewport()->update();
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

SheetView::EditCheck ASXList::SS1_EndEdit(int row, int col, QString& text)
{
    Q_UNUSED(row);
    setChanged();  // every ended edit, refused or not
    const auto checked = CheckCodeListEdit(kind_, col, text);
    if (!checked) {
        // Told as well as heard: the cell stays open with the text, the keyboard in it.
        if (app_.prompter) {
            app_.prompter->beep();
            app_.prompter->message(ClassNotNumeralsText, QStringLiteral("ASX Codes"));
        }
        return SheetView::EditCheck::Refuse;
    }
    text = *checked;
    return SheetView::EditCheck::Accept;
}

void ASXList::setChanged()
{
    changed_ = true;
}

void ASXList::SS1_Click(int row, int col)
{
    Q_UNUSED(col);
    Sheet& s = SS1->sheet();
    if (row < 1 || row > s.maxRow() || kind_ != CodeListKind::Asx)
        return;
    app_.hand.PickCode = s.textRC(row, 1);
    app_.hand.PickName = s.textRC(row, 2);
    const QString cls = s.textRC(row, 3).trimmed();
    app_.hand.PickClass = ClassNumberText(cls).value_or(cls);
}

void ASXList::SS1_DblClick(int row, int col)
{
    if (!isPicking() || row < 1 || row > SS1->sheet().maxRow())
        return;
    SS1->setActiveCell(row, col >= 1 ? col : 1, false);
    ASXCloseDown();
}

// The hand-back: the active row goes to the receiver captured when the list opened. False
// when there is no receiver (any more); the list is then an ordinary one.
bool ASXList::ASXCloseDown()
{
    CodePickReceiver* receiver = receiver_.get();
    if (!receiver)
        return false;
    const Sheet& s = SS1->sheet();
    const int row = s.activeRow();
    if (row < 1 || row > s.maxRow())
        return true;
    // A pick that closes the list asks about the list's edits first: an answer that keeps
    // the list open hands nothing back.
    if (!receiver->pickHidesList() && !settleChanges())
        return true;
    if (kind_ == CodeListKind::Asx) {
        app_.hand.PickCode = s.textRC(row, 1);
        app_.hand.PickName = s.textRC(row, 2);
        app_.hand.PickClass = s.textRC(row, 3).trimmed();
    }
    switch (receiver->receiveCodePick(CodePickOfRow(s, kind_, row))) {
    case AfterPick::Failed:
        break;  // the list stays as it is, its edits and change mark kept
    case AfterPick::HideList:
        windowFrame(this)->hide();
        break;
    case AfterPick::CloseList:
        closeWindow(this);
        break;
    }
    return true;
}

void ASXList::axClose_Click()
{
    if (!ASXCloseDown())
        closeWindow(this);
}

bool ASXList::save()
{
    const CodeListDef& def = CodeListDefOf(kind_);
    if (!loaded_) {
        if (app_.prompter)
            app_.prompter->message(QStringLiteral("%1 could not be read in full, so it is not saved over.")
                                       .arg(def.file),
                                   QStringLiteral("ASX Codes"));
        return false;
    }
    FileError e;
    {
        BusyPointer busy(app_.shell);
        e = SaveCodeList(app_.settings.DataPath, kind_, SS1->sheet());
    }
    if (e) {
        if (app_.prompter)
            ShowFileError(*app_.prompter, e);
        return false;
    }
    changed_ = false;
    if (app_.shell)
        app_.shell->showSaved();
    return true;
}

void ASXList::axSave_Click()
{
    if (!save())
        return;
    // The grid shows the file as saved, so that row n is record n again.
    const QString code = SS1->sheet().textRC(SS1->sheet().activeRow(), 1).trimmed();
    Sheet& s = SS1->sheet();
    // The reload lays the columns out anew; the widths the user sees stay.
    std::vector<int> widths;
    for (int c = 1; c <= s.maxCol(); ++c)
        widths.push_back(s.colWidth(c));
    loadCodes();
    for (int c = 1; c <= s.maxCol() && c <= int(widths.size()); ++c)
        s.setColWidth(c, widths[size_t(c - 1)]);
    SS1->refresh();
    const int row = FindCodeRow(s, UpperCode(code));
    if (row)
        SS1->setActiveCell(row, 1);
}

void ASXList::axAdd_Click()
{
    Sheet& s = SS1->sheet();
    const int r = s.maxRow() + 1;
    s.setMaxRow(r);
    StyleCodeRows(s, kind_, r, r);
    SS1->refresh();
    if (r > 17)
        SS1->scrollTo(SS1->model()->index(r - VisibleRows, 0), QAbstractItemView::PositionAtTop);
    SS1->setActiveCell(r, 1);
    SS1->setFocus();
}

void ASXList::axDel_Click()
{
    const std::vector<int> rows = SS1->selectedRows();
    const int active = SS1->sheet().activeRow();
    const int first = rows.empty() ? active : rows.front();
    const int last = rows.empty() ? active : rows.back();
    if (first < 1)
        return;
    const MsgAnswer a = app_.prompter ? app_.prompter->message(DeleteRowsQuestion(first, last),
                                                               QStringLiteral("Delete Rows"), MsgButtons::OkCancel)
                                      : MsgAnswer::Ok;
    if (a != MsgAnswer::Ok) {
        SS1->setActiveCell(first, 1);
        SS1->setFocus();
        return;
    }
    DeleteCodeRows(SS1->sheet(), first, last);
    setChanged();
    SS1->refresh();
    SS1->setActiveCell(std::min(first, SS1->sheet().maxRow()), 1);
}

void ASXList::axMaster_Click()
{
    MasterUp dlg(app_, SS1->sheet(), this);
    if (app_.shell)
        app_.shell->adoptWindow(Win::MasterUp, &dlg);
    dlg.exec();
    SS1->refresh();
    setChanged();
}

void ASXList::axConvert_Click()
{
    TitleCaseNames(SS1->sheet());
    SS1->refresh();
    setChanged();
}

void ASXList::axRemoveCodes_Click()
{
    if (RemoveCodesNotInPortfolios(app_, SS1->sheet()))
        setChanged();
    SS1->refresh();
}

void ASXList::axAddMissing_Click()
{
    const bool changed = AddPortfolioCodesNotInList(app_, SS1->sheet());
    SS1->refresh();
    if (changed) {
        setChanged();
        SS1->setActiveCell(SS1->sheet().maxRow(), 1);
    }
}

bool ASXList::settleChanges()
{
    if (!changed_ || !app_.prompter)
        return true;
    const SaveAnswer a = app_.prompter->askSaveOnClose(CodeListDefOf(kind_).changedText + QStringLiteral("\r\nSave Changes ?"),
                                                       QStringLiteral("ASX Codes"));
    if (a == SaveAnswer::Keep || (a == SaveAnswer::Save && !save()))
        return false;
    changed_ = false;
    return true;
}

void ASXList::closeEvent(QCloseEvent* e)
{
    const CodeListDef& def = CodeListDefOf(kind_);
    if (!settleChanges()) {
        e->ignore();  // the edits and the change mark stay, and so does the window
        return;
    }
    // The layout is a convenience: a store that cannot be written is told, the window closes.
    if (FileError err = SaveReportLayout(def.key, app_.repStyle, app_.print.RepOrient, SS1->sheet(), true);
        err && app_.prompter)
        ShowFileError(*app_.prompter, err);
    app_.hand.HelpID = QStringLiteral("99");
    app_.hand.NoSortBox = false;
    app_.hand.FromEntry = false;
    app_.hand.FromLedger = false;
    e->accept();
    QWidget::closeEvent(e);
}

void ASXList::axPrint_Click()
{
    PrintState& ps = app_.print;
    const CellRange sel = SS1->sheet().selection();
    ps.PrnSelected = sel.isValid() && sel.row2 >= sel.row1 && sel.row2 != sel.row1;
    if (!PrintCopiesCommand(app_, this, [this](PrintDevice& dev) {
            return PrintCodesList(app_, dev, SS1->sheet(), kind_).printed;
        }))
        ShowPrintingCancelled(app_);
}

} // namespace vemo
