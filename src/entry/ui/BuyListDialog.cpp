#include "entry/ui/BuyListDialog.h"
#include "core/Prompter.h"
#include "entry/EntryAmounts.h"
#include "print/PrinterFonts.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/Numbers.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/CenterFormWidget.h"
#include "widgets/SheetView.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vemo {

namespace {

constexpr int MarkCol = 4;
const QRgb DarkRed = Sheet::fromBgr(192);
const QRgb Navy = Sheet::fromBgr(8388608);

// A mark as the grid shows it: "0" for none.
QString markText(Money m) { return m.isZero() ? QStringLiteral("0") : FormatUnits(m); }

QString instructions(const QString& code)
{
    return QStringLiteral("The list details ") + code + QStringLiteral(" transactions available to be sold") + NL
         + QStringLiteral("Enter the number of shares being sold from the required transactions in the Mark Off column")
         + NL + NL + QStringLiteral("The total Marked Off must equal the total number of units being sold");
}

} // namespace

BuyList::BuyList(App& app, const SaleRequest& request, QWidget* parent)
    : QDialog(parent), SS1(new SheetView(this)), app_(app), request_(request)
{
    setObjectName(Win::BuyList);
    const QString code = app_.tran.TrCode.trimmed();
    setWindowTitle(QStringLiteral("Current Holdings for ") + code);

    Label1 = new QLabel(QStringLiteral("Current Holdings for ") + code, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont big = Label1->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.2);
    Label1->setFont(big);
    Label2 = new QLabel(instructions(code), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label3 = new QLabel(QStringLiteral("Selling :  "), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setToolTip(QStringLiteral("The number of shares being sold"));
    Label6 = new QLabel(QStringLiteral("Remaining to mark off"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));

    SS1->setObjectName(QStringLiteral("SS1"));
    SS1->setToolTip(QStringLiteral("List of unsold buy transactions for ") + code);
    SS1->setEditable(true);
    SS1->setHeadingSelection(false);
    SS1->setTabKeyNavigation(false);  // Tab goes on to the buttons; the arrows move in the grid
    SS1->setCornerText(QStringLiteral("Item"));
    SS1->setBeginEditCheck([this](int row, int col) { return col == MarkCol && row >= 1 && row < totalsRow(); });
    SS1->setEndEditCheck([this](int row, int col, QString& text) {
        if (col != MarkCol || row < 1 || row >= totalsRow())
            return SheetView::EditCheck::Accept;
        if (!app_.prompter || !IsValidNumber(*app_.prompter, text)) {
            backToGrid();
            return SheetView::EditCheck::Restore;  // the cell stays as it was
        }
        const MarkCheck c = CheckMark(parcels_, marks_, size_t(row - 1), ValMoney(text), request_.unitsSold);
        if (c.totalWorked)
            setTotal(c.total, false);
        if (!c.accepted) {
            app_.prompter->message(c.message, MarkOffTitle, MsgButtons::Ok);
            backToGrid();
            return SheetView::EditCheck::Restore;
        }
        marks_[size_t(row - 1)] = ValMoney(text);
        text = text.trimmed().isEmpty() ? QString() : markText(marks_[size_t(row - 1)]);
        showRemainder(c.total);
        return SheetView::EditCheck::Accept;
    });
    // The typed mark is kept as a number of units.
    connect(SS1, &SheetView::cellEdited, this, [this](int row, int col) {
        if (col == MarkCol && row >= 1 && row < totalsRow()) {
            setMarkCell(row, marks_[size_t(row - 1)], SS1->sheet().textRC(row, col).trimmed().isEmpty());
            SS1->sheetModel()->refreshCells();
        }
    });
    // The mark that completes the sale hands the keyboard to SAVE, which Enter then presses.
    connect(SS1, &SheetView::editClosed, this, [this] {
        if (saleComplete())
            Command1->setFocus(Qt::OtherFocusReason);
    });
    // A click left of "Mark Off" moves one cell towards it.
    connect(SS1, &SheetView::cellClicked, this, [this](int row, int col) {
        if (row >= 1 && col >= 1 && col < MarkCol)
            SS1->setActiveCell(row, col + 1);
    });

    auto button = [this](const char* name, const QString& text, const QString& tip) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        return b;
    };
    Command1 = button("Command1", QStringLiteral("SAVE"), QStringLiteral("Update sale transaction"));
    Command2 = button("Command2", QStringLiteral("Cancel"), QStringLiteral("Cancels sale transaction"));
    // Reached by Tab, a click or Alt+A; the keyboard starts in the grid.
    Command3 = button("Command3", QStringLiteral("&Auto Mark Off"), QStringLiteral("Auto mark of from oldest first"));
    Command4 = button("Command4", QStringLiteral("Reset"), QStringLiteral("Restores settings to those originally displayed"));
    connect(Command1, &QPushButton::clicked, this, &BuyList::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &BuyList::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &BuyList::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &BuyList::Command4_Click);

    auto* counts = new QGridLayout;
    counts->addWidget(Label3, 0, 0);
    counts->addWidget(Label4, 0, 1);
    counts->addWidget(Label6, 1, 0);
    counts->addWidget(Label5, 1, 1);
    counts->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command1, Command3, Command4, Command2})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    lay->addWidget(Label2);
    lay->addWidget(SS1, 1);
    lay->addLayout(counts);
    lay->addLayout(buttons);
    setTabOrder(SS1, Command1);
    setTabOrder(Command1, Command3);
    setTabOrder(Command3, Command4);
    setTabOrder(Command4, Command2);

    SS1->installEventFilter(this);

    refused_ = !ListBuys();
    resize(520, 380);
    CenterForm(this);
}

// Fills the grid and decides how the window opens; false when the sale is refused.
bool BuyList::ListBuys()
{
    Command1->setEnabled(false);
    std::vector<SaleParcel> parcels;
    if (const FileError e = vemo::ListBuys(app_, app_.tran.TrCode, request_.saleYmd, parcels)) {
        if (app_.prompter)
            ShowFileError(*app_.prompter, e);
        return false;
    }
    const MarkOffOpening opening = OpenMarkOff(parcels, request_.unitsSold);
    Label4->setText(MarkOffUnitsText(request_.unitsSold));
    Label5->setText(MarkOffUnitsText(request_.unitsSold));
    if (opening.refused) {
        if (app_.prompter) {
            app_.prompter->beep();
            app_.prompter->message(SellingMoreText(opening.held), SellTitle, MsgButtons::Ok);
        }
        return false;
    }
    parcels_ = std::move(parcels);
    marks_ = opening.marks;

    const QString fmt2 = PriceFmt2Of(app_.settings);
    const PrintFont f2 = printerFont(app_.print, true);
    SheetFont font;
    if (!fontUnset(f2.name))
        font.name = f2.name;
    font.size = f2.size;

    Sheet s(totalsRow(), 6);
    s.setDefaultFont(font);
    const QStringList headings{QStringLiteral("Date"), QStringLiteral("Units"), QStringLiteral("Unit Price"),
                               QStringLiteral("Mark Off")};
    for (int c = 1; c <= 4; ++c)
        s.setColText(c, headings[c - 1]);
    s.setColHidden(5, true);
    s.setColHidden(6, true);
    for (int c : {1, 2, 3, 5, 6})
        s.setColLocked(c, true);
    for (size_t i = 0; i < parcels_.size(); ++i) {
        const SaleParcel& p = parcels_[i];
        const int r = int(i) + 1;
        s.setText(r, 1, YmdToShortDisplay(p.buy.TranDate.trimmed()));
        s.setMoney(r, 2, p.buy.Holding, FormatUnits(p.buy.Holding));
        s.putNumber(r, 3, p.unitCost, fmt2);
        s.setNumber(r, 5, double(p.recNo), QString::number(p.recNo));
        s.setText(r, 6, p.instalment ? QStringLiteral("True") : QStringLiteral("False"));
    }
    const int t = totalsRow();
    s.setText(t, 1, QStringLiteral("Totals:"));
    s.setMoney(t, 2, opening.held, FormatUnits(opening.held));
    if (!parcels_.empty()) {
        SheetFont red = font;
        red.colour = DarkRed;
        s.setFont({1, MarkCol, t - 1, MarkCol}, red);
    }
    SheetFont totals = font;
    totals.bold = true;
    totals.colour = Navy;
    s.setFont({t, 1, t, 6}, totals);
    s.setBorder({t, 1, t, 4}, false, false, false, true, true, 1, Navy);
    SS1->setSheet(std::move(s));

    const bool marked = !opening.offerAuto;
    Money total;
    for (size_t i = 0; i < marks_.size(); ++i) {
        total += marks_[i];
        setMarkCell(int(i) + 1, marks_[i], marks_[i].isZero());
    }
    setTotal(total, !marked);
    if (marked)
        showRemainder(total);
    fitColumns();
    SS1->refresh();
    SS1->setActiveCell(1, MarkCol);
    return true;
}

// After a message about a mark the grid takes the focus again: the editor that had it is
// gone, and Enter must not fall through to SAVE.
void BuyList::backToGrid()
{
    QTimer::singleShot(0, SS1, [this] {
        activateWindow();
        SS1->setFocus(Qt::OtherFocusReason);
    });
}

void BuyList::setMarkCell(int row, Money mark, bool blank)
{
    Sheet& s = SS1->sheet();
    if (blank)
        s.setText(row, MarkCol, QString());
    else
        s.setMoney(row, MarkCol, mark, markText(mark));
}

void BuyList::setTotal(Money total, bool blank)
{
    setMarkCell(totalsRow(), total, blank);
    SS1->sheetModel()->refreshCells();
}

// The units still to mark off; SAVE only while none remain.
void BuyList::showRemainder(Money marked)
{
    const Money left = request_.unitsSold - marked;
    Label5->setText(MarkOffUnitsText(left));
    Command1->setEnabled(left.isZero());
}

void BuyList::fitColumns()
{
    Sheet& s = SS1->sheet();
    for (int c = 1; c <= 4; ++c) {
        qsizetype chars = s.colText(c).size();
        for (int r = 1; r <= s.maxRow(); ++r)
            chars = std::max(chars, s.textRC(r, c).size());
        s.setColWidth(c, Sheet::charsToWidth(double(chars) + 2));
    }
}

// The keyboard opens where the highlight is, on row 1's "Mark Off": what is typed starts a
// mark there, however the window opens (marked or not). SAVE and "Auto Mark Off" are reached
// from the grid by Tab, a click or their keys, so that what is saved is what the grid shows.
void BuyList::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (activated_)
        return;
    activated_ = true;
    app_.tran.KeepEntry = true;
    SS1->setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(0, SS1, [this] {
        if (!SS1->isEditing())
            SS1->setFocus(Qt::OtherFocusReason);
    });
}

// Enter in the grid while the marks shown make up the sale (and no cell is being edited)
// hands the keyboard to SAVE, which the next Enter presses; otherwise it moves down a row.
bool BuyList::eventFilter(QObject* o, QEvent* e)
{
    if (o == SS1 && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && !(k->modifiers() & ~Qt::KeypadModifier) && !SS1->isEditing() && saleComplete()) {
            Command1->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

bool BuyList::saleComplete() const
{
    return Command1->isEnabled() && Label5->text() == QLatin1String("0");
}

// A mark still being typed is ended (checked and stored, or refused with its message) before
// a button acts, so that the buttons work on the marks the grid shows; false when it was
// refused, and the button then does nothing.
bool BuyList::endOpenMark()
{
    return SS1->endEdit();
}

void BuyList::Command3_Click()
{
    if (!endOpenMark())
        return;
    std::vector<Money> held;
    for (const SaleParcel& p : parcels_)
        held.push_back(p.buy.Holding);
    marks_ = AutoMarkOff(held, request_.unitsSold);
    Money total;
    for (size_t i = 0; i < marks_.size(); ++i) {
        total += marks_[i];
        setMarkCell(int(i) + 1, marks_[i], false);
    }
    setTotal(total, false);
    showRemainder(total);
    if (Command1->isEnabled())
        Command1->setFocus(Qt::OtherFocusReason);
}

void BuyList::Command4_Click()
{
    if (!endOpenMark())
        return;
    std::fill(marks_.begin(), marks_.end(), Money{});
    for (size_t i = 0; i < marks_.size(); ++i)
        setMarkCell(int(i) + 1, Money{}, false);
    setTotal(Money{}, false);
    Label5->setText(Label4->text());
    Command1->setEnabled(false);
}

void BuyList::Command1_Click()
{
    if (!endOpenMark() || !Command1->isEnabled())
        return;
    switch (SaveSale(app_, request_, parcels_, marks_)) {
    case SaleSave::Refused:
    case SaleSave::NotWritten:
        return;  // nothing written; the marks stay for another try
    case SaleSave::Changed:
        if (!ListBuys()) {
            outcome_ = SaleOutcome::Refused;
            done(QDialog::Rejected);
            return;
        }
        SS1->setFocus(Qt::OtherFocusReason);
        return;
    case SaleSave::Saved:
        outcome_ = SaleOutcome::Saved;
        accept();
        return;
    }
}

void BuyList::Command2_Click()
{
    outcome_ = SaleOutcome::Cancelled;
    QDialog::reject();
}

void BuyList::reject()
{
    Command2_Click();
}

SaleOutcome MarkOffSale(App& app, const SaleRequest& request, QWidget* parent,
                        const std::function<int(QDialog&)>& exec)
{
    app.tran.KeepEntry = true;
    SaleOutcome outcome = SaleOutcome::Refused;
    {
        BuyList dlg(app, request, parent);
        if (!dlg.refused()) {
            if (app.shell)
                app.shell->adoptWindow(Win::BuyList, &dlg);
            if (exec)
                exec(dlg);
            else
                dlg.exec();
            outcome = dlg.outcome();
        }
    }
    app.tran.KeepEntry = false;
    return outcome;
}

} // namespace vemo
