#include "adjust/ui/IndexNosWindow.h"
#include "adjust/IndexList.h"
#include "adjust/IndexListPrint.h"
#include "adjust/IndexNumbers.h"
#include "reflists/ui/GridRows.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/ListMessage.h"
#include "core/Format.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "print/PrinterFonts.h"
#include "print/ui/F1SizeDialog.h"
#include "print/ui/Printer.h"
#include "widgets/ChildWindow.h"
#include <QCloseEvent>
#include <QMenuBar>
#include <QVBoxLayout>

namespace vemo {

namespace {
const QString ListTitle = QStringLiteral("Index Numbers List");
const QString IndexDateTitle = QStringLiteral("Index Date");
const QString IndexNoTitle = QStringLiteral("Index No.");
} // namespace

IndexNos::IndexNos(App& app, QWidget* parent) : QWidget(parent), app_(app), SS1(new SheetView(this))
{
    setObjectName(Win::IndexNos);
    setWindowTitle(QStringLiteral("C.P.I. Index Numbers"));
    app_.hand.HelpID.clear();

    SS1->setObjectName(QStringLiteral("SS1"));
    setFocusProxy(SS1);
    SS1->setEditable(true);
    SS1->setHeadingSelection(false);
    SS1->setEndEditCheck([this](int r, int c, QString& t) { return SS1_EndEdit(r, c, t); });

    bar_ = AddSmallListMenus(this, {[this] { mnSave_Click(); }, [this] { mnPrint_Click(); },
                                    [this] { mnExit_Click(); }, [this] { mnAdd_Click(); },
                                    [this] { mnDel_Click(); }, [this] { imSort_Click(); },
                                    [this] { mnDisp_Click(); }});

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 0, 4, 4);
    lay->setMenuBar(bar_);
    lay->addWidget(SS1, 1);

    Sheet& s = SS1->sheet();
    s.setZoom(app_.settings.Zoom);
    s.setMaxCol(2);
    s.setColText(1, QStringLiteral("Qtr.Ending"));
    s.setColText(2, QStringLiteral("Index No."));
    if (auto font = PrinterFont1ForGrid(app_))
        s.setDefaultFont(*font);
    ListIndexNos();
    resize(300, 420);
}

IndexNos::~IndexNos()
{
    app_.hand.HelpID = QStringLiteral("99");
}

QAction* IndexNos::action(const QString& name) const { return bar_->findChild<QAction*>(name); }

void IndexNos::ListIndexNos()
{
    changed_ = false;
    Sheet& s = SS1->sheet();
    {
        BusyPointer busy(app_.shell);
        if (const FileError e = LoadIndexList(app_.settings.SysPath, s)) {
            loaded_ = false;
            ShowFileError(*app_.prompter, e);
        }
    }
    // A slip in the file is shown to be mended; it cannot be saved as it is.
    if (const QStringList slips = IndexListSlips(s); loaded_ && !slips.isEmpty())
        ShowListMessage(*app_.prompter, MakeListMessage({}, slips, {}, ListLayout::Lines), ListTitle);
    // An empty table shows one empty row to type into.
    if (s.maxRow() < 1)
        s.setMaxRow(1);
    formatRows();
    SS1->refresh();
    SS1->setActiveCell(s.maxRow(), 2);
}

void IndexNos::formatRows()
{
    Sheet& s = SS1->sheet();
    s.setAlignment(CellRange{1, 1, std::max(1, s.maxRow()), 2}, HAlign::Center, VAlign::Top);
}

void IndexNos::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (placed_)
        return;
    placed_ = PlaceAtChildAreaCorner(this);
    SS1->setFocus();
}

void IndexNos::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Each column takes 46% of the grid's width.
    const int w = SS1->pixelsToWidth(std::max(40, int(0.46 * SS1->width())));
    for (int c = 1; c <= 2; ++c) {
        SS1->sheet().setColWidth(c, w);
        SS1->setColumnWidth(c - 1, SS1->widthToPixels(w));
    }
}

SheetView::EditCheck IndexNos::SS1_EndEdit(int row, int col, QString& text)
{
    app_.hand.CurRow = row;
    if (col != 1 && col != 2)
        return SheetView::EditCheck::Accept;
    changed_ = true;  // a refused edit counts as a change too
    Sheet& s = SS1->sheet();
    if (col == 1) {
        if (const auto shown = IndexDateText(text)) {
            text = *shown;
            SetIndexDate(s, row, text);
            return SheetView::EditCheck::Accept;
        }
        if (const QString why = IndexYearRefusal(text); !why.isEmpty()) {
            app_.prompter->message(why, IndexDateTitle);
            return SheetView::EditCheck::Refuse;
        }
        return typedAgainOrAbandoned(QStringLiteral("Not a valid date"), IndexDateTitle);
    }
    if (!IsNumericText(text.trimmed()))
        return typedAgainOrAbandoned(QStringLiteral("Data must be numeric."), IndexNoTitle);
    // 0, a negative number or one past any real index (a lost decimal point) is refused.
    const double typed = Val(text);
    if (const QString why = IndexValueRefusal(s, row, typed); !why.isEmpty()) {
        app_.prompter->message(why, IndexNoTitle);
        return SheetView::EditCheck::Refuse;
    }
    // The cell keeps the number as it shows it, to one decimal.
    SetIndexValue(s, row, IndexNumberAsShown(typed));
    text = GeneralNumber(s.number(row, col));
    return SheetView::EditCheck::Accept;
}

// OK goes back to the text typed, to be put right; Cancel (Esc) abandons the edit and the
// cell keeps what it held. Neither puts a value in that nobody typed.
SheetView::EditCheck IndexNos::typedAgainOrAbandoned(const QString& message, const QString& title)
{
    return app_.prompter->message(message, title, MsgButtons::OkCancel) == MsgAnswer::Ok
               ? SheetView::EditCheck::Refuse
               : SheetView::EditCheck::Restore;
}

bool IndexNos::takeOpenEdit()
{
    return SS1->endEdit();
}

bool IndexNos::mnSave_Click()
{
    if (!takeOpenEdit())
        return false;
    if (!loaded_) {
        app_.prompter->message(IndexFileName + QStringLiteral(" could not be read whole, so it is not saved over."),
                               ListTitle);
        return false;
    }
    if (const QString refusal = IndexListRefusal(SS1->sheet()); !refusal.isEmpty()) {
        app_.prompter->message(refusal, ListTitle);
        return false;
    }
    // A number far from its neighbour's is saved only when confirmed: every such pair in one
    // question.
    if (const QStringList jumps = IndexJumps(SS1->sheet()); !jumps.isEmpty()) {
        const QString ask = jumps.size() == 1 ? QStringLiteral("Save it as it is?") : QStringLiteral("Save them as they are?");
        if (ShowListMessage(*app_.prompter, MakeListMessage({}, jumps, QLatin1Char('\n') + ask, ListLayout::Lines), ListTitle,
                            MsgButtons::YesNo)
            != MsgAnswer::Yes)
            return false;
    }
    QString refusal;
    FileError e;
    {
        BusyPointer busy(app_.shell);
        e = SaveIndexList(app_.settings.SysPath, SS1->sheet(), refusal);
    }
    if (!refusal.isEmpty()) {
        app_.prompter->message(refusal, ListTitle);
        return false;
    }
    if (e) {
        ShowFileError(*app_.prompter, e);
        return false;
    }
    if (app_.shell)
        app_.shell->showSaved();
    changed_ = false;
    return true;
}

void IndexNos::mnPrint_Click()
{
    if (!takeOpenEdit())
        return;
    if (app_.print.NoPrinter)
        return;
    if (auto dev = openPrintDevice(app_.print))
        PrintIndexNos(app_, *dev, SS1->sheet());
}

void IndexNos::mnExit_Click() { closeWindow(this); }

void IndexNos::mnAdd_Click()
{
    if (!takeOpenEdit())
        return;
    Sheet& s = SS1->sheet();
    s.setMaxRow(s.maxRow() + 1);
    formatRows();
    SS1->refresh();
    SS1->setActiveCell(s.maxRow(), 1);
}

void IndexNos::mnDel_Click()
{
    if (!takeOpenEdit())
        return;
    if (AskDeleteGridRows(*app_.prompter, SS1))
        changed_ = true;
}

void IndexNos::imSort_Click()
{
    if (!takeOpenEdit())
        return;
    changed_ = true;
    Sheet& s = SS1->sheet();
    if (s.maxRow() < 2)
        return;
    BusyPointer busy(app_.shell);
    SortIndexRows(s);
    if (s.maxRow() < 1)
        s.setMaxRow(1);
    formatRows();
    SS1->refresh();
    SS1->setActiveCell(1, 1);
}

void IndexNos::mnDisp_Click()
{
    if (!takeOpenEdit())
        return;
    if (ShowDisplayScale(app_, this))
        ApplyZoom(*SS1, app_.settings.Zoom);
}

void IndexNos::closeEvent(QCloseEvent* e)
{
    bool offerUpdate = false;
    if (changed_) {
        switch (app_.prompter->askSaveOnClose(QStringLiteral("File has changed. SAVE Changes?"), ListTitle)) {
        case SaveAnswer::Save:
            if (!mnSave_Click()) {
                e->ignore();  // the edits stay for another try, and no update is offered
                return;
            }
            offerUpdate = true;
            break;
        case SaveAnswer::Keep:
            e->ignore();
            return;
        case SaveAnswer::Discard:
            break;
        }
        changed_ = false;
    }
    e->accept();
    if (offerUpdate
        && app_.prompter->message(QStringLiteral("Add index numbers to transactions and update Capital Gains?"),
                                  QStringLiteral("Index Numbers"), MsgButtons::YesNo)
               == MsgAnswer::Yes
        && app_.shell)
        app_.shell->openWindow(Win::IndexUp);
}

} // namespace vemo
