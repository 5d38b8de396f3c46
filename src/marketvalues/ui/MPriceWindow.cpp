#include "core/Twips.h"
#include "marketvalues/ui/MPriceWindow.h"
#include "marketvalues/ui/GridCommands.h"
#include "reflists/ui/GridRows.h"
#include "marketvalues/ui/OpenVemoDialog.h"
#include "marketvalues/ui/SaveVemoDialog.h"
#include "marketvalues/PriceListPrint.h"
#include "marketvalues/PriceListSheet.h"
#include "marketvalues/PriceLists.h"
#include "reflists/CodeLookups.h"
#include "portfolio/Records.h"
#include "portfolio/Sorts.h"
#include "print/PrinterFonts.h"
#include "print/ui/F1SizeDialog.h"
#include "print/ui/PrintServicesDialog.h"
#include "print/ui/Printer.h"
#include "reflists/ListFiles.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/ListMessage.h"
#include "core/MainCaption.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSet>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolTip>
#include <QVBoxLayout>

namespace vemo {

namespace {
const QString Caption = QStringLiteral("Market Prices");
const QString Title = QStringLiteral("Market Prices");

void navyHeadings(SheetView* g)
{
    for (QHeaderView* h : {g->horizontalHeader(), g->verticalHeader()}) {
        QPalette p = h->palette();
        p.setColor(QPalette::ButtonText, QColor(0, 0, 128));
        h->setPalette(p);
    }
}
} // namespace

MPrice::MPrice(App& app, QWidget* parent) : QWidget(parent), app_(app), SS1(new SheetView(this))
{
    setObjectName(Win::MPrice);
    setWindowTitle(Caption);

    SS1->setObjectName(QStringLiteral("SS1"));
    setFocusProxy(SS1);
    SS1->setEditable(true);
    SS1->setHeadingSelection(false);
    SS1->setEndEditCheck([this](int r, int c, QString& t) { return SS1_EndEdit(r, c, t); });
    // A code cell takes a security code's characters and no more.
    SS1->setColMaxLength(PriceCol::Code, decltype(AsxRecord::Code)::Width);
    SS1->setContextMenuPolicy(Qt::CustomContextMenu);
    SS1->installEventFilter(this);
    navyHeadings(SS1);
    connect(SS1, &SheetView::cellClicked, this, [this](int, int) { SS1->setToolTip(QString()); });
    connect(SS1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex ix = SS1->indexAt(pos);
        if (!ix.isValid())
            return;
        SS1_RClick(ix.row() + 1, ix.column() + 1);
        if (!SS1->toolTip().isEmpty())
            QToolTip::showText(SS1->viewport()->mapToGlobal(pos), SS1->toolTip(), SS1);
    });
    // The cell editors, made in the grid's viewport, take Tab, Down and Up as the grid does.
    SS1->viewport()->installEventFilter(this);

    PrintFont f2 = printerFont(app_.print, true);
    SheetFont font;
    if (!fontUnset(f2.name))
        font.name = f2.name;
    font.size = f2.size;
    SetUpPriceSheet(SS1->sheet(), font);
    SS1->sheet().setZoom(app_.settings.Zoom);

    buildMenus();
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setMenuBar(bar_);
    lay->addWidget(SS1);
    SS1->refresh();

    const float w = app_.hand.ChildWidth > 0 ? app_.hand.ChildWidth / 2 : 4500;
    resize(std::max(200, twipsToPixels(w)), 300);

    // A list asked for as the window opens and not chosen: no empty window is left behind,
    // and the keyboard goes back under it.
    if (app_.hand.ModeCode != 64 && !OpnMVFile())
        closeWindowLaterAfterTelling(this);
    app_.hand.ModeCode = 0;
    if (app_.hand.SubMode == 999)
        gridChanged_ = true;
}

QAction* MPrice::action(const QString& name) const
{
    return bar_->findChild<QAction*>(name);
}

void MPrice::buildMenus()
{
    bar_ = new QMenuBar(this);
    QMenu* file = bar_->addMenu(QStringLiteral("&File"));
    file->menuAction()->setObjectName(QStringLiteral("mvfile"));
    AddListCommand(bar_, file, this, "mvLOMPrices", QStringLiteral("&Open Market Prices File"), [this] { OpnMVFile(); });
    file->addSeparator();
    AddListCommand(bar_, file, this, "mvSave", QStringLiteral("&Save File"), [this] { SaveMV(); });
    file->addSeparator();
    AddListCommand(bar_, file, this, "mvPrint", QStringLiteral("&Print"), [this] { mvPrint_Click(); });
    file->addSeparator();
    AddListCommand(bar_, file, this, "mvCMPrices", QStringLiteral("&Close Market Prices"), [this] { mvCMPrices_Click(); });
    QMenu* edit = bar_->addMenu(QStringLiteral("&Edit"));
    edit->menuAction()->setObjectName(QStringLiteral("mvEdit"));
    AddListCommand(bar_, edit, this, "mvadd", QStringLiteral("&Add Row"), [this] { mvadd_Click(); });
    AddListCommand(bar_, edit, this, "mvDel", QStringLiteral("&Delete row"), [this] { DelMV(); });
    AddListCommand(bar_, edit, this, "mvSort", QStringLiteral("&Sort List"), [this] { SortPriceList(); });
    AddListCommand(bar_, edit, this, "mvDisp", QStringLiteral("&Display"), [this] { mvDisp_Click(); });
}

void MPrice::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (placed_)
        return;
    placed_ = true;
    // As tall as the child area and half as wide.
    PlaceAtTopLeft(this, app_, app_.hand.ChildWidth / 2);
    SS1->setFocus();
}

void MPrice::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    setColumnWidths();
}

// Each of the two columns takes 0.4 of the grid's width less half the row headings.
void MPrice::setColumnWidths()
{
    const int px = int(0.4 * SS1->width() - SS1->verticalHeader()->width() / 2.0 + 0.5);
    const int w = SS1->pixelsToWidth(std::max(40, px));
    Sheet& s = SS1->sheet();
    if (s.colWidth(PriceCol::Code) == w && s.colWidth(PriceCol::Price) == w)
        return;
    s.setColWidth(PriceCol::Code, w);
    s.setColWidth(PriceCol::Price, w);
    SS1->setColumnWidth(0, SS1->widthToPixels(w));
    SS1->setColumnWidth(1, SS1->widthToPixels(w));
}

void MPrice::refreshGrid()
{
    SS1->refresh();
    setColumnWidths();
}

void MPrice::selectCell(int row, int col)
{
    Sheet& s = SS1->sheet();
    row = std::clamp(row, 1, std::max(1, s.maxRow()));
    SS1->setActiveCell(row, col);
}

void MPrice::setPriceDate(const QDate& date)
{
    if (!date.isValid())
        return;
    priceDate_ = date;
    setWindowTitle(Caption + QLatin1Char(' ') + FormatDdMmmYy(date));
}

// ---- open and show

bool MPrice::OpnMVFile()
{
    if (gridChanged_ && !PriceSheetIsBlank(SS1->sheet())) {
        const MsgAnswer a = app_.prompter->message(QStringLiteral("List has changed. Save changes?"), Title,
                                                   MsgButtons::YesNoCancelNoDiscards);
        if (a == MsgAnswer::Cancel || (a == MsgAnswer::Yes && !SaveMV()))
            return false;
    }
    const std::optional<QString> path = AskOpenMarketValueFile(app_, parentWidget() ? parentWidget() : this);
    if (!path)
        return false;
    return showList(*path);
}

// ShowValues
bool MPrice::showList(const QString& path)
{
    Sheet& s = SS1->sheet();
    FileError err;
    {
        BusyPointer busy(app_.shell);
        err = LoadPriceList(path, s);
    }
    if (err) {
        ShowFileError(*app_.prompter, err);
        return false;
    }
    listPath_ = path;
    const QString name = QFileInfo(path).fileName();
    priceDate_ = MarketValueListDate(name);
    // The caption carries the file's own name, as an update's caption does ("05Jan04").
    const QString stem = name.endsWith(ListExtension, Qt::CaseInsensitive) ? name.chopped(ListExtension.size()) : name;
    setWindowTitle(Caption + QLatin1Char(' ') + stem);
    gridChanged_ = false;
    refreshGrid();
    selectCell(1, 1);
    return true;
}

// ---- save

bool MPrice::SaveMV()
{
    QString path = listPath_;
    if (path.isEmpty()) {
        const QString name = priceDate_ ? MarketValueFileName(*priceDate_) : QString();
        if (name.isEmpty() && PriceSheetIsBlank(SS1->sheet()))
            return true;  // no list: nothing to write
        if (!name.isEmpty() && IsStandardValuesFolder(app_.settings.ValuesPath)) {
            path = dataFile(files::resolve(app_.settings.ValuesPath), name);
        } else {
            const auto chosen = AskSaveMarketValueFile(app_, name, this);
            if (!chosen)
                return false;
            path = *chosen;
        }
    }
    return MValSave(path);
}

bool MPrice::MValSave(const QString& path)
{
    const PriceSheetLines out = PriceLinesOfSheet(SS1->sheet());
    if (out.badCodeRow) {
        app_.prompter->message(ListFieldRefusal(SS1->sheet().textRC(out.badCodeRow, PriceCol::Code)), Title);
        selectCell(out.badCodeRow, PriceCol::Code);
        return false;
    }
    // A list of that name that this window did not open is the user's too: replaced only when
    // the user says so, where it holds a price the list saved leaves a code without.
    std::optional<QStringList> lost = replacedPrices(path, out.lines);
    if (!lost)
        return false;
    // A code saved without a price has no value in the reports: said before it is saved (the
    // codes the question above named are not asked about again).
    const QSet<QString> named(lost->cbegin(), lost->cend());
    std::vector<std::pair<QString, QString>> unnamed;
    for (const auto& line : out.lines)
        if (!named.contains(line.first.trimmed().toUpper()))
            unnamed.push_back(line);
    if (const ListMessage ask = NoPriceQuestion(unnamed); !ask.text.isEmpty()
        && ShowListMessage(*app_.prompter, ask, Title, MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return false;
    FileError err;
    {
        BusyPointer busy(app_.shell);
        err = WriteMarketValueList(path, out.lines);
    }
    if (err) {
        ShowFileError(*app_.prompter, err);
        return false;
    }
    listPath_ = files::resolve(path);
    gridChanged_ = false;
    return true;
}

// The codes whose price in the list at `path` the save of `lines` would lose, once the user
// agreed to replace that list; none when the window opened or saved that list itself, or
// there is none; nothing when the user keeps it.
std::optional<QStringList> MPrice::replacedPrices(const QString& path,
                                                  const std::vector<std::pair<QString, QString>>& lines)
{
    const QString target = files::resolve(path);
    // One that cannot be looked at is asked about as a list that cannot be read, below.
    if (FileError looked; (!files::fileToRead(target, &looked) && !looked) || isListShown(target))
        return QStringList();
    const QFileInfo info(target);
    const QString values = files::resolve(app_.settings.ValuesPath.trimmed());
    const QString name = !values.isEmpty() && QDir::cleanPath(QFileInfo(values).absoluteFilePath()) == info.absolutePath()
        ? info.fileName()
        : ElideMiddle(QDir::toNativeSeparators(target));
    std::vector<PriceLine> existing;
    if (const FileError err = ReadPriceLines(target, existing)) {
        // What it holds cannot be seen: asked as a list that may hold prices.
        const bool replace =
            app_.prompter->message(QStringLiteral("The price list %1 is there already and could not be read (%2). Replace it?")
                                       .arg(name, err.description),
                                   Title, MsgButtons::YesNoDefaultNo, MsgIcon::Exclamation)
            == MsgAnswer::Yes;
        return replace ? std::optional<QStringList>(QStringList()) : std::nullopt;
    }
    const QStringList lost = CodesLosingTheirPrice(existing, lines);
    if (lost.isEmpty())
        return lost;
    if (ShowListMessage(*app_.prompter, ReplaceListQuestion(name, lost), Title, MsgButtons::YesNoDefaultNo,
                        MsgIcon::Exclamation)
        != MsgAnswer::Yes)
        return std::nullopt;
    return lost;
}

// True when `path` is the list this window opened or last saved.
bool MPrice::isListShown(const QString& path) const
{
    if (listPath_.isEmpty())
        return false;
    const QString shown = files::resolve(listPath_);
    if (shown == path)
        return true;
    const QString a = QFileInfo(shown).canonicalFilePath();
    return !a.isEmpty() && a == QFileInfo(path).canonicalFilePath();
}

// ---- editing

SheetView::EditCheck MPrice::SS1_EndEdit(int row, int col, QString& text)
{
    Q_UNUSED(row);
    gridChanged_ = true;  // every ended edit, refused or not
    if (col == PriceCol::Code) {
        if (const QString refused = ListFieldRefusal(text); !refused.isEmpty()) {
            app_.prompter->message(refused, ProgramName);
            return SheetView::EditCheck::Refuse;
        }
        text = UpperCode(text);
    } else if (col == PriceCol::Price) {
        const auto price = TypedPrice(text);
        if (!price) {
            app_.prompter->message(PriceNotNumeric, ProgramName);
            return SheetView::EditCheck::Refuse;
        }
        text = *price;
    }
    return SheetView::EditCheck::Accept;
}

void MPrice::moveToPrice(int step)
{
    const Sheet& s = SS1->sheet();
    const int row = SS1->currentIndex().isValid() ? SS1->currentIndex().row() + 1 : s.activeRow();
    const int to = row + step;
    if (to >= 1 && to <= s.maxRow())
        SS1->setActiveCell(to, PriceCol::Price);
}

bool MPrice::eventFilter(QObject* o, QEvent* e)
{
    if (o == SS1->viewport() && e->type() == QEvent::ChildPolished) {
        if (auto* ed = qobject_cast<QLineEdit*>(static_cast<QChildEvent*>(e)->child());
            ed && !ed->property("mpriceKeys").toBool()) {
            ed->setProperty("mpriceKeys", true);
            ed->installEventFilter(this);
        }
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->modifiers() & ~Qt::KeypadModifier)
        return QWidget::eventFilter(o, e);
    const int step = k->key() == Qt::Key_Up ? -1 : (k->key() == Qt::Key_Down || k->key() == Qt::Key_Tab) ? 1 : 0;
    if (!step)
        return QWidget::eventFilter(o, e);
    // Tab from a code goes on to its own price, as Tab does in every grid (the next row's price
    // would leave a new last row's code highlighted, for the price typed next to replace).
    if (k->key() == Qt::Key_Tab && SS1->currentIndex().isValid() && SS1->currentIndex().column() + 1 != PriceCol::Price)
        return QWidget::eventFilter(o, e);
    if (o == SS1 && !SS1->isEditing()) {
        moveToPrice(step);
        return true;
    }
    if (auto* ed = qobject_cast<QLineEdit*>(o); ed && SS1->isEditing()) {
        // Ends the edit where it stands; the move follows once the edit was taken.
        if (SS1->endEdit())
            moveToPrice(step);
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void MPrice::SS1_RClick(int row, int col)
{
    if (col != PriceCol::Code || row < 1)
        return;
    const QString code = SS1->sheet().textRC(row, col).trimmed();
    if (code.isEmpty())
        return;
    QString name, indClass;
    if (FileError e = GetAsxCodeInfo(app_, code, name, indClass)) {
        ShowFileError(*app_.prompter, e);  // never as a code without a name
        return;
    }
    if (!name.trimmed().isEmpty())
        SS1->setToolTip(name.trimmed());
}

void MPrice::mvadd_Click()
{
    Sheet& s = SS1->sheet();
    const int r = s.maxRow() + 1;
    s.setMaxRow(r);
    AlignPriceRows(s, r, r);
    gridChanged_ = true;
    refreshGrid();
    selectCell(r, PriceCol::Code);
    SS1->setFocus();
}

void MPrice::DelMV()
{
    if (!DeleteSelectedRows(app_, *SS1, true))
        return;
    gridChanged_ = true;
    setColumnWidths();
}

void MPrice::SortPriceList()
{
    gridChanged_ = true;
    {
        BusyPointer busy(app_.shell);
        SortPriceSheet(SS1->sheet());
    }
    refreshGrid();
    selectCell(1, PriceCol::Price);
}

void MPrice::mvDisp_Click()
{
    if (ShowDisplayScale(app_, this))
        ApplyZoom(*SS1, app_.settings.Zoom);
}

void MPrice::mvPrint_Click()
{
    PrintState& ps = app_.print;
    if (ps.NoPrinter)
        return;
    const Sheet& s = SS1->sheet();
    const std::vector<int> rows = SS1->selectedRows();
    const int first = rows.empty() ? s.activeRow() : rows.front();
    const int last = rows.empty() ? first : rows.back();
    ps.PrnSelected = last != first;
    SelectPrinterFonts(app_, this, false);
    if (ps.PrnCancel)
        return;
    const int copies = copiesToPrint(ps);
    if (copies < 1)
        return;
    auto dev = openPrintDevice(ps);
    if (!dev)
        return;
    if (ps.PrnSelected)
        PrintMV(app_, *dev, s, windowTitle(), first, last, copies);
    else
        PrintMV(app_, *dev, s, windowTitle(), 1, s.maxRow(), copies);
}

// ---- closing

void MPrice::mvCMPrices_Click()
{
    closeWindow(this);
}

void MPrice::closeEvent(QCloseEvent* e)
{
    if (gridChanged_ && app_.hand.ModeCode != 666) {
        // A changed list is saved without a question; one that could not be saved is not
        // thrown away without one.
        const bool saved = SaveMV();
        if (app_.shell)
            app_.shell->processEvents();
        if (!saved && !PriceSheetIsBlank(SS1->sheet())
            && !app_.prompter->askToDiscard(QStringLiteral("The price list has not been saved. Close it without saving?"),
                                            Title)) {
            e->ignore();
            return;
        }
        gridChanged_ = false;
    }
    if (app_.shell)
        app_.shell->unloadWindow(Win::MVMsg);
    app_.hand.ModeCode = 0;
    app_.hand.SubMode = 0;
    e->accept();
    QWidget::closeEvent(e);
}

} // namespace vemo
