#include "marketvalues/ui/StaticMVWindow.h"
#include "marketvalues/ui/GridCommands.h"
#include "reflists/ui/GridRows.h"
#include "marketvalues/PriceListSheet.h"
#include "marketvalues/StaticValues.h"
#include "portfolio/Records.h"
#include "portfolio/Sorts.h"
#include "print/PrinterFonts.h"
#include "print/SheetPrinter.h"
#include "print/ui/PrintServicesDialog.h"
#include "reflists/ListFiles.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/Format.h"
#include "core/FileHelpers.h"
#include "core/ListMessage.h"
#include "core/MainCaption.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace vemo {

namespace {
const QString Caption = QStringLiteral("Static Market Values List");
const QSize DesignedSize(380, 320);
} // namespace

StaticMV::StaticMV(App& app, QWidget* parent) : QWidget(parent), app_(app), SS1(new SheetView(this))
{
    setObjectName(Win::StaticMV);
    setWindowTitle(Caption);
    app_.hand.HelpID.clear();

    Label1 = new QLabel(QStringLiteral("Market values that dont change often can be entered in this list - the "
                                       "system will use these values when creating a market value list"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    SS1->setObjectName(QStringLiteral("SS1"));
    setFocusProxy(SS1);
    SS1->setEditable(true);
    SS1->setHeadingSelection(false);
    SS1->setEndEditCheck([this](int r, int c, QString& t) { return SS1_EndEdit(r, c, t); });
    // A code cell takes a security code's characters and no more.
    SS1->setColMaxLength(1, decltype(AsxRecord::Code)::Width);
    SS1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SS1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex ix = SS1->indexAt(pos);
        if (ix.isValid())
            SS1_RClick(ix.row() + 1, SS1->viewport()->mapToGlobal(pos));
    });

    buildMenus();
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 0, 4, 4);
    lay->setMenuBar(bar_);
    lay->addWidget(Label1);
    lay->addWidget(SS1, 1);

    Sheet& s = SS1->sheet();
    SetUpStaticSheet(s);
    s.setZoom(app_.settings.Zoom);
    {
        BusyPointer busy(app_.shell);
        if (const FileError err = LoadStaticValues(app_.settings.DataPath, s, &unshown_)) {
            loaded_ = false;
            ShowFileError(*app_.prompter, err);
        }
    }
    // What the grid cannot show is told, and kept in the file by every save.
    if (!unshown_.isEmpty())
        ShowListMessage(*app_.prompter,
                        MakeListMessage(QStringLiteral("These lines of %1 are not a code and an amount that this list "
                                                       "can show:\n")
                                            .arg(QDir::toNativeSeparators(dataFile(app_.settings.DataPath, StaticValuesFile))),
                                        unshown_, QStringLiteral("\n\nThey stay in the file as they are when the list is saved."),
                                        ListLayout::Lines),
                        QStringLiteral("Static Market Values"), MsgButtons::Ok, MsgIcon::Exclamation);
    changed_ = false;
    formatRows();
    SS1->refresh();
    SS1->setActiveCell(1, 1, false);
    resize(DesignedSize);
}

QAction* StaticMV::action(const QString& name) const
{
    return bar_->findChild<QAction*>(name);
}

void StaticMV::buildMenus()
{
    bar_ = new QMenuBar(this);
    QMenu* file = bar_->addMenu(QStringLiteral("&File"));
    file->menuAction()->setObjectName(QStringLiteral("smvFile"));
    AddListCommand(bar_, file, this, "smvSave", QStringLiteral("&Save"), [this] { SaveList(); });
    AddListCommand(bar_, file, this, "smvPrint", QStringLiteral("&Print"), [this] { smvPrint_Click(); });
    edit_ = bar_->addMenu(QStringLiteral("&Edit"));
    edit_->menuAction()->setObjectName(QStringLiteral("smvEdit"));
    AddListCommand(bar_, edit_, this, "smvAdd", QStringLiteral("&Add Row"), [this] { smvAdd_Click(); });
    AddListCommand(bar_, edit_, this, "smvDel", QStringLiteral("&Delete Row"), [this] { DelSMV(); });
    AddListCommand(bar_, edit_, this, "smvSort", QStringLiteral("&Sort List"), [this] { smvSort_Click(); });
}

void StaticMV::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (placed_)
        return;
    placed_ = true;
    PlaceAtTopLeft(this, app_);
    SS1->setFocus();
}

void StaticMV::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Each column takes 0.38 of the grid's width.
    const int w = SS1->pixelsToWidth(std::max(40, int(0.38 * SS1->width())));
    for (int c = 1; c <= 2; ++c) {
        SS1->sheet().setColWidth(c, w);
        SS1->setColumnWidth(c - 1, SS1->widthToPixels(w));
    }
}

void StaticMV::formatRows()
{
    AlignStaticRows(SS1->sheet(), 1, SS1->sheet().maxRow());
}

SheetView::EditCheck StaticMV::SS1_EndEdit(int row, int col, QString& text)
{
    changed_ = true;  // every ended edit, refused or not
    if (col == 1) {
        if (const QString refused = ListFieldRefusal(text); !refused.isEmpty()) {
            app_.prompter->message(refused, ProgramName);
            return SheetView::EditCheck::Refuse;
        }
        text = UpperCode(text);
        return SheetView::EditCheck::Accept;
    }
    if (col != 2 || text.trimmed().isEmpty())
        return SheetView::EditCheck::Accept;
    const auto amount = TypedStaticAmount(text);
    if (!amount) {
        app_.prompter->message(PriceNotNumeric, ProgramName);
        return SheetView::EditCheck::Refuse;
    }
    // The cell holds the amount itself; the text stored is its plain form.
    SetStaticAmount(SS1->sheet(), row, *amount);
    text = FormatMoney(*amount, StaticFileFormat);
    return SheetView::EditCheck::Accept;
}

void StaticMV::smvAdd_Click()
{
    Sheet& s = SS1->sheet();
    s.setMaxRow(s.maxRow() + 1);
    formatRows();
    SS1->refresh();
    SS1->setActiveCell(s.maxRow(), 1);
    SS1->setFocus();
}

void StaticMV::DelSMV()
{
    if (DeleteSelectedRows(app_, *SS1))
        changed_ = true;
}

void StaticMV::smvSort_Click()
{
    Sheet& s = SS1->sheet();
    s.sortRows(1, s.maxRow(), {SortKey{1, true, false}});
    SS1->refresh();
}

QMenu* StaticMV::SS1_RClick(int row, const QPoint& globalPos)
{
    if (row < 1)
        return nullptr;
    const std::vector<int> rows = SS1->selectedRows();
    const int first = rows.empty() ? row : rows.front();
    const int last = rows.empty() ? row : rows.back();
    SS1->sheet().setSelection(first, 1, last, 2);
    SS1->refresh();
    SS1->selectionModel()->select(QItemSelection(SS1->model()->index(first - 1, 0), SS1->model()->index(last - 1, 1)),
                                  QItemSelectionModel::ClearAndSelect);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("smvPopup"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(action(QStringLiteral("smvDel")));
    menu->popup(globalPos);
    return menu;
}

bool StaticMV::SaveList()
{
    if (!loaded_) {
        app_.prompter->message(StaticValuesFile + QStringLiteral(" could not be read in full, so it is not saved over."),
                               QStringLiteral("Static Market Values"));
        return false;
    }
    FileError err;
    {
        BusyPointer busy(app_.shell);
        err = SaveStaticValues(app_.settings.DataPath, SS1->sheet(), unshown_);
    }
    if (err) {
        ShowFileError(*app_.prompter, err);
        return false;
    }
    changed_ = false;
    return true;
}

void StaticMV::smvPrint_Click()
{
    // One header line: the title, bold and underlined at the left, then the date.
    SheetPrintOptions opt;
    opt.title = Caption + QString(17, QLatin1Char(' ')) + FormatDmy(app_.today());
    opt.titleAtLeft = true;
    PrintFont head = printerFont(app_.print, false);
    head.bold = true;
    head.underline = true;
    opt.titleFont = head;
    PrintGridCommand(app_, this, SS1->sheet(), opt);
}

void StaticMV::closeEvent(QCloseEvent* e)
{
    if (changed_) {
        const SaveAnswer a = app_.prompter->askSaveOnClose(QStringLiteral("List has changed. Save changes?"),
                                                           QStringLiteral("Static Market Values"));
        if (a == SaveAnswer::Keep || (a == SaveAnswer::Save && !SaveList())) {
            e->ignore();  // the edits stay, and so does the window
            return;
        }
    }
    changed_ = false;
    e->accept();
    QWidget::closeEvent(e);
}

} // namespace vemo
