#include "adjust/ui/AdjustWindow.h"
#include "core/LinksAwayQuestion.h"
#include "portfolio/AsxCodeList.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Sorts.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/Numbers.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "print/PrinterFonts.h"
#include "reflists/CodeLists.h"
#include "widgets/ChildWindow.h"
#include "widgets/ListKeys.h"
#include "widgets/SheetView.h"
#include <QButtonGroup>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemo {

namespace {

const QString Adjustments = QStringLiteral("Adjustments");
const QString HoldingsFor = QStringLiteral("Current HOLDINGS for  ");
constexpr QRgb Grey = 0xFFC0C0C0;
constexpr QRgb DarkRed = 0xFFC00000;

} // namespace

Adjust::Adjust(App& app, QWidget* parent) : QWidget(parent), app_(app)
{
    setObjectName(Win::Adjust);
    setWindowTitle(QStringLiteral("Equity Adjustments"));
    app_.hand.ModeCode = 0;
    buildControls();

    AdjFile = AdjustmentLogName(app_.pf);
    Label6->setText(QStringLiteral("An audit trail of adjustments is maintained in Adjustments List file ") + AdjFile);
    Label9->setText(HoldingsFor + QStringLiteral("selected stock"));
    Option1[0]->setChecked(true);
    Option1_Click(AdjKinds::BonusIssue);

    Sheet& s = SS1->sheet();
    s.setZoom(app_.settings.Zoom);
    s.setShowColHeading(false);
    s.setShowRowHeading(false);
    s.setFrozenRows(1);
    if (!app_.print.Font2Name.trimmed().isEmpty())
        if (auto font = PrinterFont1ForGrid(app_))
            s.setDefaultFont(*font);
    s.setMaxRow(2);
    SetUpHoldingsGrid(s);
    formatGrid();
    SS1->refresh();
    resize(760, 560);
}

void Adjust::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!placed_)
        placed_ = CentreInChildArea(this);
}

Adjust::~Adjust()
{
    app_.hand.HelpID = QStringLiteral("99");
}

void Adjust::buildControls()
{
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto box = [this](const char* name, const QString& tip = {}) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setToolTip(tip);
        t->installEventFilter(this);
        return t;
    };
    auto button = [this](const char* name, const QString& text, const QString& tip = {}) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        return b;
    };

    Label7 = label("Label7", QStringLiteral("Equity Code"));
    Text5 = box("Text5", QStringLiteral("Code of the equity to adjust"));
    OpenListOnKeys(Text5, [this] { Text5_DblClick(); });  // as a double click on it
    Text5->setMaxLength(6);
    Text5->setMaximumWidth(90);
    Label8 = label("Label8", QString());
    auto* dateLabel = label("Label4", QStringLiteral("Date of issue/adjustment"));
    Text4 = box("Text4");
    Text4->setMaxLength(10);
    Text4->setMaximumWidth(90);

    auto* kinds = new QGroupBox(this);
    auto* kindLay = new QHBoxLayout(kinds);
    auto* group = new QButtonGroup(this);
    const std::array<std::pair<int, const char*>, 4> captions{
        {{AdjKinds::BonusIssue, "Bonus Issue"}, {AdjKinds::ShareSplit, "Split"}, {AdjKinds::Call, "Call"},
         {AdjKinds::CapitalReturn, "Capital Return"}}};
    for (const auto& [index, caption] : captions) {
        auto* o = new QRadioButton(QString::fromLatin1(caption), kinds);
        o->setObjectName(QStringLiteral("Option1_%1").arg(index));
        Option1[size_t(index)] = o;
        group->addButton(o, index);
        kindLay->addWidget(o);
    }
    connect(group, &QButtonGroup::idClicked, this, &Adjust::Option1_Click);

    Label1 = label("Label1", QStringLiteral("RATIO"));
    Text1 = box("Text1", QStringLiteral("Left side of adjustment ratio"));
    Label2 = label("Label2", QString());
    Text2 = box("Text2", QStringLiteral("Right side of adjustment ratio"));
    Label3 = label("Label3", QStringLiteral("held"));
    Label5 = label("Label5", QStringLiteral("Additional cost per new share"));
    Text3 = box("Text3");
    for (QLineEdit* t : {Text1, Text2, Text3})
        t->setMaximumWidth(90);
    Label6 = label("Label6", QString());
    Label9 = label("Label9", QString());
    Label10 = label("Label10", QStringLiteral("Click item in SELECT column to select/deselect item"));

    SS1 = new SheetView(this);
    SS1->setObjectName(QStringLiteral("SS1"));
    SS1->setToolTip(QStringLiteral("List of current holdings for chosen equity code"));
    SS1->setEditable(true);
    SS1->setHeadingSelection(false);
    SS1->setTabKeyNavigation(false);  // Tab goes on to the buttons; the arrows move in the grid
    SS1->setBeginEditCheck([this](int row, int col) { return col == HoldCol::New && isMarked(row); });
    SS1->setEndEditCheck([](int, int, QString&) { return SheetView::EditCheck::Accept; });
    connect(SS1, &SheetView::cellClicked, this, &Adjust::SS1_Click);
    // Enter does what a click does in the SELECT column (marks or unmarks the parcel) and on a
    // marked parcel's NEW cell (starts its edit); elsewhere it moves down as before.
    ActOnEnter(SS1, [this](const QModelIndex& at) {
        const int row = at.row() + 1;
        const int col = at.column() + 1;
        if (col != HoldCol::Select && !(col == HoldCol::New && isMarked(row)))
            return false;
        SS1_Click(row, col);
        return true;
    });
    connect(SS1, &SheetView::cellEdited, this, [this](int, int col) {
        if (col == HoldCol::New)
            UpdateSelectionTotals();
    });

    Label13 = label("Label13", QStringLiteral("Units Selected"));
    Label11 = label("Label11", QString());
    Label14 = label("Label14", QStringLiteral("New Unit Total"));
    Label12 = label("Label12", QString());
    Label15 = label("Label15", QStringLiteral("Total $"));
    Label16 = label("Label16", QString());
    for (QLabel* l : {Label11, Label12, Label16}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(90);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    Command1 = button("Command1", QStringLiteral("Make Adjustments"), QStringLiteral("Adjusts selected transactions"));
    Command1->setEnabled(false);
    Command2 = button("Command2", QStringLiteral("Close"));
    Command3 = button("Command3", QStringLiteral("Select All"),
                      QStringLiteral("Selects all transactions in list for adjustment"));
    Command4 = button("Command4", QStringLiteral("Show Adjustments List"),
                      QStringLiteral("Displays list of adjustments made to portfolio"));
    Command5 = button("Command5", QStringLiteral("Refresh"));
    connect(Command1, &QPushButton::clicked, this, &Adjust::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Adjust::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Adjust::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Adjust::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Adjust::Command5_Click);

    auto* top = new QGridLayout;
    top->addWidget(Label7, 0, 0);
    top->addWidget(Text5, 0, 1);
    top->addWidget(Label8, 0, 2, 1, 3);
    top->addWidget(dateLabel, 1, 0);
    top->addWidget(Text4, 1, 1);
    top->addWidget(kinds, 2, 0, 1, 5);
    auto* ratio = new QHBoxLayout;
    ratio->addWidget(Label1);
    ratio->addWidget(Text1);
    ratio->addWidget(Label2);
    ratio->addWidget(Text2);
    ratio->addWidget(Label3);
    ratio->addSpacing(20);
    ratio->addWidget(Label5);
    ratio->addWidget(Text3);
    ratio->addStretch(1);
    auto* totals = new QHBoxLayout;
    totals->addWidget(Label13);
    totals->addWidget(Label11);
    totals->addSpacing(12);
    totals->addWidget(Label14);
    totals->addWidget(Label12);
    totals->addSpacing(12);
    totals->addWidget(Label15);
    totals->addWidget(Label16);
    totals->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command3);
    buttons->addWidget(Command5);
    buttons->addWidget(Command4);
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(ratio);
    lay->addWidget(Label6);
    lay->addWidget(Label9);
    lay->addWidget(Label10);
    lay->addWidget(SS1, 1);
    lay->addLayout(totals);
    lay->addLayout(buttons);
    setTabOrder(Text5, Text4);
    // The buttons in the order they stand, after the grid.
    setTabOrder(SS1, Command3);
    setTabOrder(Command3, Command5);
    setTabOrder(Command5, Command4);
    setTabOrder(Command4, Command1);
    setTabOrder(Command1, Command2);
}

QString Adjust::logPath() const { return dataFile(app_.settings.DataPath, AdjFile); }

bool Adjust::eventFilter(QObject* o, QEvent* e)
{
    auto* box = qobject_cast<QLineEdit*>(o);
    if (!box)
        return QWidget::eventFilter(o, e);
    if (e->type() == QEvent::FocusOut) {
        // Only a move to another control of the window counts, not a message box or
        // another window taking the activation.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) {
            if (box == Text5)
                Text5_LostFocus();
            else if (box == Text4)
                Text4_LostFocus();
            else if (box == Text1)
                Text1_LostFocus();
            else if (box == Text2)
                Text2_LostFocus(why == Qt::BacktabFocusReason);
        }
    } else if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    } else if (e->type() == QEvent::MouseButtonDblClick && box == Text5) {
        Text5_DblClick();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void Adjust::Option1_Click(int index)
{
    KindIndex = index;
    AdjKind = AdjKindName(index);
    const bool ratio = IsRatioKind(index);
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Text2, Label1, Label2, Label3, Label14, Label12})
        w->setVisible(ratio);
    Text3->setVisible(!ratio);
    Label5->setVisible(!ratio);
    if (index == AdjKinds::BonusIssue)
        Label2->setText(QStringLiteral("New share(s) for every"));
    else if (index == AdjKinds::ShareSplit)
        Label2->setText(QStringLiteral("Share(s) for each"));
    else if (index == AdjKinds::Call)
        Label5->setText(QStringLiteral("Amount of call per share"));
    else
        Label5->setText(QStringLiteral("Amount of capital returned (total)"));
    Text1->clear();
    Text2->clear();
    Text3->clear();
    RatioNew = RatioHeld = AdjAmount = Money{};
    setWindowTitle(QStringLiteral("Equity Adjustment - ") + AdjKind);
}

void Adjust::Text5_LostFocus()
{
    const QString typed = UpperCode(Text5->text().trimmed());
    if (typed != AdjCode.trimmed()) {
        Text5->setText(typed);
        if (typed.isEmpty())
            return;
        AdjCode = typed;
        {
            BusyPointer busy(app_.shell);
            Label8->clear();
            const FileError unread = ScanAsxCodeList(app_.settings.DataPath, [&](const AsxRecord& r) {
                if (UpperCode(r.Code.trimmed()) != AdjCode)
                    return true;
                app_.hand.PickName = r.SecName.toString();
                Label8->setText(r.SecName.trimmed().toUpper());
                return false;
            });
            // A list that cannot be read is told, never taken for one without the code.
            if (unread && app_.prompter) {
                Label8->clear();
                ShowFileError(*app_.prompter, unread);
            } else if (Label8->text().isEmpty()) {
                Label8->setText(QStringLiteral("No name in ASX list"));
            }
        }
        LoadHoldingsForCode();
        if (Text4->text().trimmed().isEmpty()) {
            Text4->setText(FormatShortDmy(app_.today()));
            Text4->selectAll();
            Text4->setFocus();
        }
    }
    Label16->clear();
    CostSelected = Money{};
}

void Adjust::Text5_DblClick()
{
    app_.hand.FromEntry = true;
    app_.hand.ModeCode = 1;
    app_.report.RepKey = AsxListKey;
    app_.hand.PickTarget = CodePickTarget::of(this);
    if (app_.shell)
        app_.shell->openWindowModal(Win::ASXList);
    app_.hand.PickTarget.reset();
    ActivateWindowFrame(this);
    app_.hand.FromEntry = false;
    app_.hand.ModeCode = 0;
}

AfterPick Adjust::receiveCodePick(const CodePick& pick)
{
    Text5->setText(pick.code.trimmed());
    Text5->repaint();
    return AfterPick::CloseList;
}

void Adjust::Text4_LostFocus()
{
    const QString text = Text4->text().trimmed();
    if (text.isEmpty())
        return;
    const auto separators = text.count(QLatin1Char('/')) + text.count(QLatin1Char('-'));
    const auto date = separators == 2 ? ParseTypedDate(text) : std::nullopt;
    if (!date) {
        app_.prompter->message(QStringLiteral(" Use  /   or  -  to separate day/month/year\n eg.  2/10/95"),
                               QStringLiteral("Incorrect Date Format "));
        Text4->setFocus();
        return;
    }
    Text4->setText(FormatShortDmy(*date));
}

void Adjust::Text1_LostFocus()
{
    RatioNew = ValMoney(Text1->text());
    if (ValMoney(Text2->text()) > Money{})
        Command3_Click();
}

void Adjust::Text2_LostFocus(bool back)
{
    RatioHeld = ValMoney(Text2->text());
    if (ValMoney(Text1->text()) > Money{})
        Command3_Click();
    if (!back)
        SS1->setFocus();
    UpdateSelectionTotals();
}

bool Adjust::isMarked(int row) const
{
    return row >= 2 && SS1->sheet().textRC(row, HoldCol::Select).trimmed() == QLatin1String("YES");
}

void Adjust::setNew(int row, const std::optional<Money>& units)
{
    Sheet& s = SS1->sheet();
    if (units)
        s.setMoney(row, HoldCol::New, *units, FormatUnits(*units));
    else
        s.setText(row, HoldCol::New, QString());
}

void Adjust::SS1_Click(int row, int col)
{
    Sheet& s = SS1->sheet();
    if (col == HoldCol::Select) {
        const bool parcel = row >= 2 && row != listing_.totalRow
            && s.money(row, HoldCol::Holding).value_or(Money{}) > Money{};
        if (parcel) {
            const QString mark = s.textRC(row, HoldCol::Select).trimmed();
            if (mark.isEmpty())
                s.setText(row, HoldCol::Select, QStringLiteral("YES"));
            else if (mark == QLatin1String("YES"))
                s.setText(row, HoldCol::Select, QString());
            if (!isMarked(row))
                setNew(row, std::nullopt);
            else if (IsRatioKind(KindIndex))
                setNew(row, NewUnitsOnClick(KindIndex, s.money(row, HoldCol::Holding).value_or(Money{}), RatioNew,
                                            RatioHeld));
            SS1->refresh();
            SS1->setActiveCell(row, HoldCol::Select, false);
        }
        UpdateSelectionTotals();
    } else if (col == HoldCol::New && isMarked(row)) {
        SS1->setActiveCell(row, col, false);
        SS1->edit(SS1->model()->index(row - 1, col - 1));
    }
}

void Adjust::Command3_Click()
{
    Sheet& s = SS1->sheet();
    if (s.maxRow() < 2)
        return;
    for (int r = 2; r <= s.maxRow(); ++r) {
        const QString date = s.textRC(r, HoldCol::Date).trimmed();
        if (date.isEmpty() || date == QLatin1String("TOTAL"))
            continue;
        s.setText(r, HoldCol::Select, QStringLiteral("YES"));
        if (IsRatioKind(KindIndex))
            setNew(r, NewUnitsSelectAll(KindIndex, s.money(r, HoldCol::Holding).value_or(Money{}), RatioNew, RatioHeld));
    }
    SS1->refresh();
    UpdateSelectionTotals();
}

void Adjust::Command5_Click() { UpdateSelectionTotals(); }

void Adjust::UpdateSelectionTotals()
{
    const auto t = ComputeSelectionTotals(SS1->sheet(), KindIndex, RatioNew, RatioHeld);
    if (!t)
        return;
    UnitsSelected = t->unitsSelected;
    CostSelected = t->costSelected;
    Sheet& s = SS1->sheet();
    if (listing_.totalRow > 0) {
        if (!t->totalSelect.isEmpty())
            s.setText(listing_.totalRow, HoldCol::Select, t->totalSelect);
        if (!t->totalNew.isEmpty())
            s.setText(listing_.totalRow, HoldCol::New, t->totalNew);
        SS1->sheetModel()->refreshCells();
    }
    Label11->setText(t->unitsLabel);
    Label12->setText(t->newLabel);
    Label16->setText(t->costLabel);
}

void Adjust::LoadHoldingsForCode()
{
    BusyPointer busy(app_.shell);
    std::vector<EqyRecord> records;
    const RecordFile<EqyRecord> file(dataFile(app_.settings.DataPath, app_.pf.EqyFile.trimmed()));
    if (const FileError e = file.readAll(records)) {
        ShowFileError(*app_.prompter, e);
        return;
    }
    Sheet& s = SS1->sheet();
    if (records.empty()) {
        s.setMaxRow(2);
        for (int c = 1; c <= HoldCol::Count; ++c)
            s.clearCell(2, c);
        listing_ = {};
        SS1->refresh();
        if (NoDataIsTrue(app_.prompter, file.path(), Adjustments))
            app_.prompter->message(QStringLiteral(" No Trading data for ") + app_.pf.PFName, Adjustments);
        return;
    }
    listing_ = ListHoldings(s, records, AdjCode, app_.settings.PriceFmt2.isEmpty()
                                                     ? SetPriceFormats(app_.settings.FiveDecimals).PriceFmt2
                                                     : app_.settings.PriceFmt2);
    if (!listing_.parcels.empty())
        Command1->setEnabled(true);
    Label9->setText(HoldingsFor + AdjCode.trimmed());
    // Marks went with the old rows, and so do their totals.
    Label11->clear();
    Label12->clear();
    Label16->clear();
    UnitsSelected = CostSelected = Money{};
    formatGrid();
    SS1->refresh();
    SS1->setActiveCell(std::min(3, s.maxRow()), HoldCol::Select, false);
    if (app_.shell)
        app_.shell->processEvents();
}

void Adjust::formatGrid()
{
    Sheet& s = SS1->sheet();
    const int last = s.maxRow();
    const CellRange all{1, 1, last, HoldCol::Count};
    s.setFill(all, 0, 0xFFFFFFFF);
    s.setBorder(all, false, false, false, false, false);
    SheetFont rows = s.defaultFont();
    if (!app_.print.Font2Name.trimmed().isEmpty())
        rows = printerFont(app_.print, true);
    rows.bold = false;
    rows.italic = false;
    s.setFont(all, rows);
    const CellRange head{1, 1, 1, HoldCol::Count};
    s.setFill(head, 1, Grey);
    s.setBorder(head, false, true, true, true, true);
    if (last >= 2) {
        SheetFont mark = rows;
        mark.colour = DarkRed;
        s.setFont(CellRange{2, HoldCol::Select, last, HoldCol::Select}, mark);
        const CellRange shaded{2, HoldCol::New, last, HoldCol::Holding};
        s.setFill(shaded, 1, Grey);
        s.setBorder(shaded, false, true, true, true, true);
    }
    if (listing_.totalRow > 0 && listing_.totalRow <= last) {
        SheetFont bold = rows;
        bold.bold = true;
        s.setFont(CellRange{listing_.totalRow, 1, listing_.totalRow, HoldCol::Count}, bold);
    }
    for (int c : {HoldCol::Select, HoldCol::Date, HoldCol::RecNo})
        s.setAlignment(CellRange{1, c, last, c}, HAlign::Center);
    s.setAlignment(CellRange{1, HoldCol::New, last, HoldCol::Index}, HAlign::Right);
    for (int c = 1; c <= HoldCol::Index; ++c) {
        int widest = 6;
        for (int r = 1; r <= last; ++r)
            widest = std::max(widest, int(s.textRC(r, c).size()));
        s.setColWidth(c, Sheet::charsToWidth(widest + 2));
    }
}

bool Adjust::refuse(const QString& text, QWidget* focus, const QString& title)
{
    app_.prompter->message(text, title);
    if (focus)
        focus->setFocus();
    return false;
}

std::vector<MarkedHolding> Adjust::CollectMarkedRows() const
{
    std::vector<MarkedHolding> out;
    const Sheet& s = SS1->sheet();
    if (s.maxRow() <= 1)
        return out;
    for (int r = 2; r <= s.maxRow(); ++r) {
        if (!isMarked(r))
            continue;
        const qint64 recNo = qint64(s.number(r, HoldCol::RecNo));
        auto listed = std::find_if(listing_.parcels.begin(), listing_.parcels.end(),
                                   [&](const ListedParcel& p) { return p.recNo == recNo; });
        if (listed == listing_.parcels.end())
            continue;
        out.push_back({*listed, s.money(r, HoldCol::New).value_or(ValMoney(s.textRC(r, HoldCol::New)))});
    }
    return out;
}

void Adjust::Command1_Click()
{
    AdjCode = UpperCode(Text5->text().trimmed());
    if (AdjCode.isEmpty()) {
        refuse(QStringLiteral("Code must be entered"), Text5);
        return;
    }
    AdjDate = Text4->text().trimmed();
    if (AdjDate.isEmpty()) {
        refuse(QStringLiteral("Date must be entered"), Text4);
        return;
    }
    if (!ParseTypedDate(AdjDate)) {
        refuse(QStringLiteral(" Use  /   or  -  to separate day/month/year\n eg.  2/10/95"), Text4,
               QStringLiteral("Incorrect Date Format "));
        return;
    }
    if (KindIndex == AdjKinds::Call || KindIndex == AdjKinds::CapitalReturn) {
        AdjAmount = ValMoney(Text3->text());
        if (AdjAmount.isZero()) {
            refuse(KindIndex == AdjKinds::Call ? QStringLiteral("Call amount per share must be entered")
                                               : QStringLiteral("Total amount of Capital Return must be entered"),
                   Text3);
            return;
        }
    } else {
        RatioNew = ValMoney(Text1->text());
        if (RatioNew <= Money{}) {
            refuse(QStringLiteral("Ratio must be entered"), Text1);
            return;
        }
        RatioHeld = ValMoney(Text2->text());
        if (RatioHeld.isZero()) {
            refuse(QStringLiteral("Ratio must be entered"), Text2);
            return;
        }
        // The right side takes part in whole-unit arithmetic: less than one is no ratio.
        if (RatioHeld.toWhole(Rounding::HalfEven) < 1) {
            refuse(QStringLiteral("The right side of the ratio must be 1 or more"), Text2);
            return;
        }
    }
    const std::vector<MarkedHolding> marked = CollectMarkedRows();
    if (marked.empty()) {
        refuse(QStringLiteral("There are no transactions selected.\r\n"
                              "Click the first column of the transactions to be adjusted or click Select All"),
               nullptr, Adjustments);
        return;
    }
    Money units;
    for (const MarkedHolding& m : marked) {
        units += m.parcel.holding;
        if (IsRatioKind(KindIndex) && m.newUnits <= Money{}) {
            const auto at = std::find_if(listing_.parcels.begin(), listing_.parcels.end(),
                                         [&](const ListedParcel& p) { return p.recNo == m.parcel.recNo; });
            const int row = int(at - listing_.parcels.begin()) + 2;
            refuse(QStringLiteral("NEW must be more than 0 for every selected transaction"), SS1);
            SS1->setActiveCell(row, HoldCol::New);
            return;
        }
    }

    AdjustmentTerms t;
    t.code = AdjCode;
    t.date = AdjDate;
    t.name = Label8->text();
    t.kindIndex = KindIndex;
    t.ratioNew = RatioNew;
    t.ratioHeld = RatioHeld;
    t.amount = AdjAmount;
    t.unitsSelected = units;
    const PriceFormats defaults = SetPriceFormats(app_.settings.FiveDecimals);
    t.priceFmt2 = app_.settings.PriceFmt2.isEmpty() ? defaults.PriceFmt2 : app_.settings.PriceFmt2;
    t.priceFmt4 = app_.settings.PriceFmt4.isEmpty() ? defaults.PriceFmt4 : app_.settings.PriceFmt4;

    AdjustOutcome outcome = AdjustOutcome::Empty;
    FileError e;
    {
        BusyPointer busy(app_.shell);
        e = ApplyAdjustment(dataFile(app_.settings.DataPath, app_.pf.EqyFile.trimmed()), logPath(), t, marked,
                            outcome);
    }
    if (e) {
        ShowFileError(*app_.prompter, e);
        if (outcome == AdjustOutcome::NoTrail) {
            LoadHoldingsForCode();
            app_.prompter->message(AdjustmentWithoutTrailMessage(logPath()), Adjustments);
        }
        return;
    }
    if (outcome == AdjustOutcome::Empty)
        return;
    LoadHoldingsForCode();
    if (outcome == AdjustOutcome::Changed) {
        app_.prompter->message(QStringLiteral("The holdings of ") + AdjCode
                                   + QStringLiteral(" have changed since they were listed, so nothing was adjusted.\r\n"
                                                    "They are listed again: mark the transactions to adjust once more."),
                               Adjustments);
        return;
    }
    ShowClosingMessage(*app_.prompter, QStringLiteral("Adjustments made"), Adjustments);
}

void Adjust::Command2_Click()
{
    unloadUnlessKept(app_.shell, Win::AdjList);  // one kept open with its deletions stays
    closeWindow(this);
}

void Adjust::Command4_Click()
{
    if (app_.shell)
        app_.shell->openWindow(Win::AdjList);
}

} // namespace vemo
