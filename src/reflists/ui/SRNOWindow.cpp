#include "reflists/ui/SRNOWindow.h"
#include "reflists/ui/GridRows.h"
#include "reflists/ListPrints.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "print/PrinterFonts.h"
#include "print/ui/F1SizeDialog.h"
#include "print/ui/PrintServicesDialog.h"
#include "print/ui/Printer.h"
#include "widgets/ChildWindow.h"
#include "widgets/ListKeys.h"
#include "widgets/SheetView.h"
#include <QCloseEvent>
#include <QHeaderView>
#include <QMenuBar>
#include <QVBoxLayout>

namespace vemo {

namespace {
const QString Title = QStringLiteral("S.R.N List");
} // namespace

SRNO::SRNO(App& app, QWidget* parent) : QWidget(parent), app_(app), SS1(new SheetView(this))
{
    setObjectName(Win::SRNO);
    setWindowTitle(QStringLiteral("( S.R.N)  Security Holder Reference Numbers"));
    // Only a window that opens the list to pick right now leaves a receiver; it is taken here.
    target_ = app_.hand.SrnTarget;
    app_.hand.SrnTarget.reset();
    if (const SrnPickReceiver* r = target_.get())
        codeSought_ = r->srnCodeSought().trimmed().toUpper();

    SS1->setObjectName(QStringLiteral("SS1"));
    setFocusProxy(SS1);
    SS1->setEditable(true);
    SS1->setHeadingSelection(false);
    SS1->setEndEditCheck([this](int, int, QString& text) {
        text = text.toUpper();
        changed_ = true;
        return SheetView::EditCheck::Accept;
    });
    SS1->setColMaxLengths({{1, decltype(SrnRecord::Code)::Width}, {2, decltype(SrnRecord::SrnNo)::Width}});
    connect(SS1, &SheetView::cellDoubleClicked, this, &SRNO::SS1_DblClick);
    // Picking for the entry window, Enter on a row hands its S.R.N back as a double click
    // does; else Enter moves down as before.
    DoubleClickOnEnter(SS1, [this](int, int) { return isPicker(); });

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
    s.setColText(1, QStringLiteral("ASX Code"));
    s.setColText(2, QStringLiteral("S.R.N"));
    // Every cell in printer font 2, rows added later too.
    if (auto font = PrinterFont2ForGrid(app_))
        s.setDefaultFont(*font);
    path_ = SrnListPath(app_);
    ListSRN();
    resize(420, 360);
}

void SRNO::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (placed_)
        return;
    QWidget* frame = windowFrame(this);
    frame->resize(frame->size() - size() + QSize(420, 360));
    placed_ = true;
    CentreInChildArea(this, true);
    // Each column 0.46 of the grid's width.
    if (QLayout* l = layout())
        l->activate();
    const int w = SS1->pixelsToWidth(int(0.46 * SS1->width() + 0.5));
    SS1->sheet().setColWidth(1, w);
    SS1->sheet().setColWidth(2, w);
    SS1->refresh();
}

void SRNO::ListSRN()
{
    std::vector<SrnRow> read;
    changed_ = false;
    if (FileError e = LoadSrnList(path_, read, loaded_)) {
        loadFailed_ = true;
        ShowFileError(*app_.prompter, e);
    }
    showRows(read);
    int row = SS1->sheet().maxRow();
    if (!codeSought_.isEmpty())
        for (int i = 1; i <= int(read.size()); ++i)
            if (read[size_t(i - 1)].code == codeSought_) {
                row = i;
                break;
            }
    SS1->setActiveCell(row, 2);
}

void SRNO::showRows(const std::vector<SrnRow>& rows)
{
    Sheet& s = SS1->sheet();
    s.clearContents();
    s.setMaxRow(std::max<int>(1, int(rows.size())));
    for (int i = 0; i < int(rows.size()); ++i) {
        s.setText(i + 1, 1, rows[size_t(i)].code);
        s.setText(i + 1, 2, rows[size_t(i)].srn);
    }
    s.setAlignment(CellRange{1, 1, s.maxRow(), 2}, HAlign::Center, VAlign::Top);
    SS1->refresh();
}

std::vector<SrnRow> SRNO::rows() const
{
    std::vector<SrnRow> out;
    const Sheet& s = SS1->sheet();
    for (int r = 1; r <= s.maxRow(); ++r)
        out.push_back({s.textRC(r, 1).trimmed().toUpper(), s.textRC(r, 2).trimmed()});
    return out;
}

bool SRNO::SaveSRN()
{
    if (loadFailed_) {
        app_.prompter->message(QStringLiteral("The S.R.N list could not be read whole, so it is not saved over the file."),
                               Title);
        return false;
    }
    BusyPointer busy(app_.shell);
    std::vector<SrnRow> all = rows();
    if (FileError e = SaveSrnList(path_, all, loaded_)) {
        ShowFileError(*app_.prompter, e);
        return false;
    }
    // Records the entry window added meanwhile now show in the list too.
    const int active = std::max(1, SS1->sheet().activeRow());
    const int before = SS1->sheet().maxRow();
    if (int(all.size()) > before) {
        Sheet& s = SS1->sheet();
        for (int i = before; i < int(all.size()); ++i) {
            s.setText(i + 1, 1, all[size_t(i)].code);
            s.setText(i + 1, 2, all[size_t(i)].srn);
        }
        SS1->refresh();
        SS1->setActiveCell(active, 2);
    }
    changed_ = false;
    if (app_.shell)
        app_.shell->showSaved(true);
    return true;
}

void SRNO::mnSave_Click() { SaveSRN(); }

void SRNO::mnPrint_Click()
{
    if (app_.print.NoPrinter)
        return;
    if (auto dev = openPrintDevice(app_.print))
        PrintSRNList(app_, *dev, SS1->sheet());
    else
        ShowPrintingCancelled(app_);
}

void SRNO::mnExit_Click()
{
    if (closeWindow(this) && !isPicker() && app_.shell)
        app_.shell->enableMainMenus();
}

void SRNO::mnAdd_Click()
{
    Sheet& s = SS1->sheet();
    s.setMaxRow(s.maxRow() + 1);
    s.setAlignment(CellRange{s.maxRow(), 1, s.maxRow(), 2}, HAlign::Center, VAlign::Top);
    SS1->refresh();
    SS1->setActiveCell(s.maxRow(), 1);
}

void SRNO::mnDel_Click()
{
    if (AskDeleteGridRows(*app_.prompter, SS1))
        changed_ = true;
}

void SRNO::imSort_Click()
{
    changed_ = true;
    std::vector<SrnRow> all = rows();
    if (all.size() < 2)
        return;
    SortSrnRows(all);
    showRows(all);
    SS1->setActiveCell(1, 1);
}

void SRNO::mnDisp_Click()
{
    ShowDisplayScale(app_, this);
    SS1->sheet().setZoom(app_.settings.Zoom);
    SS1->refresh();
}

void SRNO::handBack(int row)
{
    handedBack_ = true;
    if (SrnPickReceiver* r = target_.get())
        r->receiveSrn(SS1->sheet().textRC(row, 2).trimmed());
}

void SRNO::SS1_DblClick(int row, int col)
{
    Q_UNUSED(col);
    if (!isPicker() || row < 1)
        return;
    handBack(row);
    closeWindowLater(this);
}

void SRNO::closeEvent(QCloseEvent* e)
{
    if (changed_) {
        switch (app_.prompter->askSaveOnClose(QStringLiteral("File has changed. SAVE Changes?"), Title)) {
        case SaveAnswer::Save:
            if (!SaveSRN()) {
                e->ignore();  // the edits stay for another try
                return;
            }
            break;
        case SaveAnswer::Keep:
            e->ignore();  // nothing handed back: the list stays open
            return;
        case SaveAnswer::Discard:
            changed_ = false;
            break;
        }
    }
    // The number of the row the cursor is on goes back only when that row is the code sought.
    const int row = SS1->sheet().activeRow();
    if (isPicker() && !handedBack_ && row >= 1 && !codeSought_.isEmpty()
        && SS1->sheet().textRC(row, 1).trimmed().toUpper() == codeSought_)
        handBack(row);
    e->accept();
}

} // namespace vemo
