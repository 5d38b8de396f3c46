#include "reflists/ui/IndClassWindows.h"
#include "reflists/ui/GridRows.h"
#include "reflists/IndClasses.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/SettingsStore.h"
#include "core/ShellServices.h"
#include "core/Twips.h"
#include "core/WindowNames.h"
#include "print/PrinterFonts.h"
#include "print/ReportStyles.h"
#include "print/ui/F1SizeDialog.h"
#include "widgets/ChildWindow.h"
#include "widgets/ListKeys.h"
#include "widgets/SheetView.h"
#include "core/SettingsUnread.h"
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace vemo {

namespace {

// The other window of the pair, wherever it lives (the main window's work area or on its own).
template <class W>
W* partner()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* found = qobject_cast<W*>(w))
            return found;
    return nullptr;
}

const QColor Red(192, 0, 0);
const QColor HeadingNavy(0, 0, 128);

const QString IndClassKey = QStringLiteral("IndClass");
const QString ReportGPSKey = QStringLiteral("ReportGPS");

// The layout the two windows store under their key: the window's width in twips, then the
// width of each column, joined by commas; "0" when none is stored.
struct WindowLayout {
    double widthTwips = 0;
    std::vector<int> colWidths;
};
constexpr int LayoutValuesHeld = 31;  // the window's width and 30 columns

// nullopt for "0", and for a value that is not all positive whole numbers (widths of at most
// 255 characters): the defaults apply.
std::optional<WindowLayout> readWindowLayout(App& app, const QString& key)
{
    const QString value = LookSetting(app, key, QStringLiteral("0"));
    if (value.trimmed() == QLatin1String("0"))
        return std::nullopt;
    WindowLayout l;
    const QStringList f = SplitStoredFields(value, LayoutValuesHeld);
    for (int k = 0; k < f.size(); ++k) {
        bool ok = false;
        const int n = f[k].trimmed().toInt(&ok);
        if (!ok || n < 1 || (k > 0 && n > Sheet::charsToWidth(255)))
            return std::nullopt;
        if (k == 0)
            l.widthTwips = n;
        else
            l.colWidths.push_back(n);
    }
    return l;
}

void applyColumnWidths(Sheet& s, const std::optional<WindowLayout>& l)
{
    if (l)
        for (int c = 1; c <= std::min<int>(s.maxCol(), int(l->colWidths.size())); ++c)
            s.setColWidth(c, l->colWidths[size_t(c - 1)]);
}

// The layout is a convenience: a store that cannot be written is told, the window closes.
void storeWindowLayout(App& app, const QString& key, QWidget* window, const Sheet& s)
{
    QStringList parts{QString::number(pixelsToTwips(windowFrame(window)->width()))};
    for (int c = 1; c <= s.maxCol(); ++c)
        parts << QString::number(s.colWidth(c));
    if (FileError e = SaveSetting(key, parts.join(QLatin1Char(','))))
        ShowFileError(*app.prompter, e);
}

// The classes window's width in twips: the stored one, but no more than half the child area;
// else half the child area (0 when there is none: the window keeps its size).
double indClassWidth(App& app)
{
    const double half = app.hand.ChildWidth / 2.0;
    if (const auto l = readWindowLayout(app, IndClassKey))
        return half > 0 && l->widthTwips > half ? half : l->widthTwips;
    return half;
}

// The headings in printer font 1's face at font 2's size, navy; the font rows added later
// take (font 1, plain, black).
SheetFont setListFonts(App& app, SheetView* grid)
{
    SheetFont rows = grid->sheet().defaultFont();
    if (auto f1 = PrinterFont1ForGrid(app)) {
        rows = *f1;
        SheetFont heading = *f1;
        if (auto f2 = PrinterFont2ForGrid(app))
            heading.size = f2->size;
        heading.colour = HeadingNavy.rgb();
        grid->setHeadingFont(heading);
    }
    return rows;
}

} // namespace

// ---- IndClassJUV

IndClassJUV::IndClassJUV(App& app, QWidget* parent) : QWidget(parent), app_(app), SS1(new SheetView(this))
{
    setObjectName(Win::IndClassJUV);
    setWindowTitle(QStringLiteral("Industry Classifications"));
    SS1->setObjectName(QStringLiteral("SS1"));
    setFocusProxy(SS1);
    SS1->setEditable(true);
    SS1->setEndEditCheck([this](int, int col, QString& text) {
        const ListEditCheck c = CheckIndClassEdit(col, text);
        if (!text.trimmed().isEmpty())
            changed_ = true;
        if (!c.message.isEmpty())
            app_.prompter->message(c.message, IndClassTitle);
        if (!c.accept)
            return SheetView::EditCheck::Refuse;
        text = c.text;
        return SheetView::EditCheck::Accept;
    });
    // Only colours change after an edit: the cells are repainted, the view is not reset.
    connect(SS1, &SheetView::cellEdited, this, [this] { markRows(false); });
    SS1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SS1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex at = SS1->indexAt(pos);
        if (at.isValid())
            SS1_RClick(at.row() + 1);
    });

    bar_ = new QMenuBar(this);
    AddListCommand(bar_, nullptr, this, "icSave", QStringLiteral("&Close"), [this] { closeWindow(this); });
    QMenu* edit = bar_->addMenu(QStringLiteral("&Edit"));
    edit->menuAction()->setObjectName(QStringLiteral("icEdit"));
    AddListCommand(bar_, edit, this, "icAddRow", QStringLiteral("&Add Row"), [this] { icAddRow_Click(); },
         QKeySequence(Qt::CTRL | Qt::Key_A));
    AddListCommand(bar_, edit, this, "icDelRw", QStringLiteral("&Delete Row"), [this] { icDelRw_Click(); },
         QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    edit->addSeparator();
    AddListCommand(bar_, edit, this, "icSrtIC", QStringLiteral("&Sort List"), [this] { icSrtIC_Click(); });
    AddListCommand(bar_, nullptr, this, "icDisp", QStringLiteral("&Display"), [this] { icDisp_Click(); });
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setMenuBar(bar_);
    lay->addWidget(SS1, 1);

    Sheet& s = SS1->sheet();
    s.setZoom(app_.settings.Zoom);
    s.setMaxCol(2);
    s.setColText(1, QStringLiteral("Class Id"));
    s.setColText(2, QStringLiteral("Industry Classification"));
    s.setColWidth(1, Sheet::charsToWidth(8));
    s.setColWidth(2, Sheet::charsToWidth(17));
    applyColumnWidths(s, readWindowLayout(app_, IndClassKey));
    rowFont_ = setListFonts(app_, SS1);
    std::vector<IndClassLine> classes;
    if (FileError e = ReadIndClasses(app_.settings.SysPath, classes)) {
        loadFailed_ = true;
        ShowFileError(*app_.prompter, e);
    }
    s.setMaxRow(int(classes.size()) + 1);
    for (int r = 1; r <= int(classes.size()); ++r) {
        s.setText(r, 1, FormatClassId(classes[size_t(r - 1)].id));
        s.setText(r, 2, classes[size_t(r - 1)].name);
    }
    markRows();
    SS1->setActiveCell(1, 1);
    installWindowKeys(this);
    resize(300, 443);
}

void IndClassJUV::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (placed_)
        return;
    placed_ = true;
    // At the top left of the child area, as tall as it; the groups stand to its right.
    PlaceAtTopWhenOpened(this, app_, 0, indClassWidth(app_));
}

// Ids ending in 0 stand out in red: only they join a report group.
void IndClassJUV::markRows(bool reset)
{
    Sheet& s = SS1->sheet();
    s.setAlignment(CellRange{1, 1, s.maxRow(), 1}, HAlign::Center);
    for (int r = 1; r <= s.maxRow(); ++r) {
        const QString id = s.textRC(r, 1).trimmed();
        SheetFont f = s.fontRC(r, 1);
        f.colour = !id.isEmpty() && id.endsWith(QLatin1Char('0')) ? Red.rgb() : QColor(Qt::black).rgb();
        s.setFont(CellRange{r, 1, r, 2}, f);
    }
    if (reset)
        SS1->refresh();
    else
        SS1->sheetModel()->refreshCells();
}

void IndClassJUV::icAddRow_Click()
{
    Sheet& s = SS1->sheet();
    s.setMaxRow(s.maxRow() + 1);
    s.setFont(CellRange{s.maxRow(), 1, s.maxRow(), 2}, rowFont_);
    markRows();
    SS1->setActiveCell(s.maxRow(), 1);
    changed_ = true;
}

void IndClassJUV::icDelRw_Click()
{
    DeleteGridRows(SS1, SelectedRowRange(SS1));
    changed_ = true;
    markRows();
}

void IndClassJUV::icSrtIC_Click()
{
    changed_ = true;
    Sheet& s = SS1->sheet();
    std::vector<IndClassLine> rows;
    for (int r = 1; r <= s.maxRow(); ++r)
        rows.push_back({s.textRC(r, 1), s.textRC(r, 2)});
    SortIndClasses(rows);
    for (int r = 1; r <= int(rows.size()); ++r) {
        s.setText(r, 1, FormatClassId(rows[size_t(r - 1)].id));
        s.setText(r, 2, rows[size_t(r - 1)].name);
    }
    markRows();
    SS1->setActiveCell(1, 1);
}

void IndClassJUV::icDisp_Click()
{
    ShowDisplayScale(app_, this);
    SS1->sheet().setZoom(app_.settings.Zoom);
    SS1->refresh();
}

void IndClassJUV::SS1_RClick(int row)
{
    app_.hand.ModeCode = 0;
    ReportGPS* groups = partner<ReportGPS>();
    if (row < 1 || !groups || !groups->isVisible())
        return;
    const QString id = SS1->sheet().textRC(row, 1).trimmed();
    if (id.size() != 3)
        return;
    if (!id.endsWith(QLatin1Char('0'))) {
        app_.prompter->beep();
        app_.prompter->message(NotAMainClassText, ReportGroupsTitle);
        return;
    }
    groups->addMember(id);
}

void IndClassJUV::closeEvent(QCloseEvent* e)
{
    // The groups close first and save themselves; a refusal there does not keep this open.
    if (QPointer<ReportGPS> groups = partner<ReportGPS>())
        closeWindow(groups);
    if (changed_) {
        if (loadFailed_) {
            app_.prompter->message(QStringLiteral("IndClass.dat could not be read whole, so the classes are not saved over it."),
                                   IndClassTitle);
        } else {
            const Sheet& s = SS1->sheet();
            std::vector<IndClassLine> rows;
            for (int r = 1; r <= s.maxRow(); ++r)
                rows.push_back({s.textRC(r, 1), s.textRC(r, 2)});
            if (FileError err = WriteIndClasses(app_.settings.SysPath, rows)) {
                ShowFileError(*app_.prompter, err);
                e->ignore();
                return;
            }
            changed_ = false;
            if (app_.shell)
                app_.shell->showSaved();
        }
    }
    app_.hand.ModeCode = 0;
    storeWindowLayout(app_, IndClassKey, this, SS1->sheet());
    e->accept();
}

// ---- ReportGPS

ReportGPS::ReportGPS(App& app, QWidget* parent) : QWidget(parent), app_(app), SS2(new SheetView(this))
{
    setObjectName(Win::ReportGPS);
    setWindowTitle(QStringLiteral("Industry Groupings for Reports"));
    SS2->setObjectName(QStringLiteral("SS2"));
    setFocusProxy(SS2);
    SS2->setEditable(true);
    SS2->setEndEditCheck([this](int row, int col, QString& text) {
        const GroupEditCheck c = CheckGroupEdit(rows(), row, col, text);
        if (!c.message.isEmpty())
            app_.prompter->message(c.message, c.title);
        if (!c.accept) {
            if (c.duplicate)
                QTimer::singleShot(0, this, [this] {
                    if (auto* ed = SS2->viewport()->findChild<QLineEdit*>())
                        ed->clear();
                });
            return SheetView::EditCheck::Refuse;
        }
        text = c.text;
        changed_ = true;
        return SheetView::EditCheck::Accept;
    });
    connect(SS2, &SheetView::cellClicked, this, &ReportGPS::SS2_Click);
    // The cell the highlight reaches by the keyboard is chosen as a clicked one is: its row
    // takes the classes the other window hands over, its member is found there.
    ChooseAtHighlight(SS2, [this](int row, int col) { SS2_Click(row, col); });

    auto* Label1 = new QLabel(QStringLiteral("Industry groups to included in classification "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    bar_ = new QMenuBar(this);
    AddListCommand(bar_, nullptr, this, "rgClose", QStringLiteral("&Close"), [this] { closeWindow(this); });
    QMenu* edit = bar_->addMenu(QStringLiteral("&Edit"));
    edit->menuAction()->setObjectName(QStringLiteral("rgEdit"));
    AddListCommand(bar_, edit, this, "rgAddRow", QStringLiteral("&Add Row"), [this] { rgAddRow_Click(); },
         QKeySequence(Qt::CTRL | Qt::Key_A));
    AddListCommand(bar_, edit, this, "rgDel", QStringLiteral("&Delete Row"), [this] { rgDel_Click(); },
         QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    AddListCommand(bar_, nullptr, this, "rgDisplay", QStringLiteral("&Display"), [this] { rgDisplay_Click(); });
    AddListCommand(bar_, nullptr, this, "rgReset", QStringLiteral("&ResetColumns"), [this] { rgReset_Click(); });
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setMenuBar(bar_);
    lay->addWidget(Label1);
    lay->addWidget(SS2, 1);

    Sheet& s = SS2->sheet();
    s.setMaxCol(RepGroupColumns);
    s.setColText(1, QStringLiteral("Report Group"));
    s.setColWidth(1, Sheet::charsToWidth(12));
    for (int c = 2; c <= RepGroupColumns; ++c) {
        s.setColText(c, QLatin1Char(' ') + QString::number(c - 1));
        s.setColWidth(c, Sheet::charsToWidth(4));
    }
    const auto layout = readWindowLayout(app_, ReportGPSKey);
    applyColumnWidths(s, layout);
    widthTwips_ = layout ? layout->widthTwips : app_.hand.ChildWidth / 2.0;
    rowFont_ = setListFonts(app_, SS2);
    std::vector<GroupRow> groups;
    if (FileError e = ReadReportGroups(app_.settings.SysPath, groups)) {
        loadFailed_ = true;
        ShowFileError(*app_.prompter, e);
    }
    s.setMaxRow(std::max<int>(1, int(groups.size())));
    for (int r = 1; r <= int(groups.size()); ++r)
        for (int c = 1; c <= groups[size_t(r - 1)].size(); ++c)
            s.setText(r, c, groups[size_t(r - 1)][c - 1]);
    SS2->refresh();
    SS2->setActiveCell(1, 1);
    SS2_Click(1, 1);  // the group the highlight opens on is the chosen one
    installWindowKeys(this);
    resize(303, 443);
}

void ReportGPS::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (placed_)
        return;
    placed_ = true;
    // To the right of the classes window, which opens after this one and ends up in front.
    PlaceAtTopWhenOpened(this, app_, indClassWidth(app_), widthTwips_);
}

std::vector<GroupRow> ReportGPS::rows() const
{
    const Sheet& s = SS2->sheet();
    std::vector<GroupRow> out;
    for (int r = 1; r <= s.maxRow(); ++r) {
        GroupRow row;
        for (int c = 1; c <= s.maxCol(); ++c)
            row << s.textRC(r, c);
        out.push_back(row);
    }
    return out;
}

void ReportGPS::addMember(const QString& id)
{
    Sheet& s = SS2->sheet();
    if (groupRow_ < 1 || groupRow_ > s.maxRow()) {
        SS2->refresh();
        return;
    }
    if (CheckForDups(rows(), id)) {
        app_.prompter->message(id + QStringLiteral(" is already contained in list"), QString());
        return;
    }
    for (int c = 2; c <= s.maxCol(); ++c)
        if (s.textRC(groupRow_, c).trimmed().isEmpty()) {
            s.setText(groupRow_, c, id.trimmed());
            changed_ = true;
            break;
        }
    SS2->refresh();
}

void ReportGPS::SS2_Click(int row, int col)
{
    if (row < 1)
        return;
    groupRow_ = row;
    app_.hand.CurRow = row;
    const QString t = SS2->sheet().textRC(row, col).trimmed();
    if (col == 1 || t.isEmpty())
        return;
    if (IndClassJUV* classes = partner<IndClassJUV>()) {
        const Sheet& s = classes->grid()->sheet();
        for (int r = 1; r <= s.maxRow(); ++r)
            if (s.textRC(r, 1).trimmed() == t) {
                classes->grid()->setActiveCell(r, 1);
                break;
            }
    }
}

void ReportGPS::rgAddRow_Click()
{
    Sheet& s = SS2->sheet();
    s.setMaxRow(s.maxRow() + 1);
    s.setFont(CellRange{s.maxRow(), 1, s.maxRow(), s.maxCol()}, rowFont_);
    s.setAlignment(CellRange{1, 1, s.maxRow(), 1}, HAlign::Center);
    s.setAlignment(CellRange{1, 2, s.maxRow(), 2}, HAlign::Left);
    SS2->refresh();
    SS2->setActiveCell(s.maxRow(), 1);
}

void ReportGPS::rgDel_Click()
{
    DeleteGridRows(SS2, SelectedRowRange(SS2));
    changed_ = true;
}

void ReportGPS::rgDisplay_Click()
{
    ShowDisplayScale(app_, this);
    SS2->sheet().setZoom(app_.settings.Zoom);
    SS2->refresh();
}

void ReportGPS::rgReset_Click()
{
    const int u = SS2->pixelsToWidth(int(SS2->width() * 0.95)) / 256;
    SS2->sheet().setColWidth(1, 10 * u);
    SS2->sheet().setColWidth(2, std::max(256, u * 4));
    SS2->refresh();
}

void ReportGPS::closeEvent(QCloseEvent* e)
{
    storeWindowLayout(app_, ReportGPSKey, this, SS2->sheet());
    if (changed_) {
        const std::vector<GroupRow> all = rows();
        if (loadFailed_) {
            app_.prompter->message(QStringLiteral("RepGroup.dat could not be read whole, so the groups are not saved over it."),
                                   ReportGroupsTitle);
        } else if (auto problem = GroupsSaveProblem(all)) {
            app_.prompter->message(*problem, ReportGroupsTitle);
            e->ignore();
            return;
        } else if (FileError err = WriteReportGroups(app_.settings.SysPath, all)) {
            ShowFileError(*app_.prompter, err);
            e->ignore();
            return;
        }
        changed_ = false;
    }
    e->accept();
    // Closing either window closes both.
    if (QPointer<IndClassJUV> classes = partner<IndClassJUV>(); classes && classes->isVisible())
        QTimer::singleShot(0, classes, [classes] {
            if (classes)
                closeWindow(classes);
        });
}

} // namespace vemo
