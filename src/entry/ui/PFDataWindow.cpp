#include "entry/ui/PFDataWindow.h"
#include "entry/ui/BuyListDialog.h"
#include "entry/ui/EntryBoxes.h"
#include "entry/ui/InstDialogs.h"
#include "portfolio/DivHeadings.h"
#include "entry/EntryAmounts.h"
#include "entry/EntryChecks.h"
#include "entry/EntryCodes.h"
#include "entry/EntrySave.h"
#include "entry/EntryTypes.h"
#include "entry/HolderNumbers.h"
#include "entry/Instalments.h"
#include "reflists/CodeLists.h"
#include "reflists/CodeLookups.h"
#include "reflists/IndClasses.h"
#include "reflists/NewCode.h"
#include "reflists/ui/NewASXDialog.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "portfolio/Sorts.h"
#include "core/App.h"
#include "core/LinksAwayQuestion.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/Numbers.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/ListKeys.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace vemo {

namespace {

const QColor EntryNavy(0, 0, 128);
const QColor Teal(0, 128, 128);
const QColor Red(255, 0, 0);

// The boxes whose Enter is a numeric check followed by Tab.
bool isAmountBox(int n) { return (n >= 4 && n <= 14) || (n >= 17 && n <= 19) || (n >= 21 && n <= 23); }

void setFore(QWidget* w, const QColor& c) { SetForeColour(w, c); }

// A section tab's picture: its name in capitals, red, bold and underlined when selected,
// grey when not, on 96 x 16 pixels.
QPixmap sectionPicture(const QString& name, bool selected)
{
    QPixmap pm(96, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f = QApplication::font();
    f.setBold(selected);
    f.setUnderline(selected);
    f.setPixelSize(11);
    while (f.pixelSize() > 6 && QFontMetrics(f).horizontalAdvance(name) > 94)
        f.setPixelSize(f.pixelSize() - 1);
    p.setFont(f);
    p.setPen(selected ? Red : QColor(128, 128, 128));
    p.drawText(pm.rect(), Qt::AlignCenter, name);
    return pm;
}

const QStringList InterestCategories = {QStringLiteral(" "), QStringLiteral("Bank Charges"), QStringLiteral("Other")};
const QStringList PropertyCategories = {
    QStringLiteral(" "), QStringLiteral("Adjustments"), QStringLiteral("Advertising"), QStringLiteral("Agents Fees"),
    QStringLiteral("Bank Charges"), QStringLiteral("Body Corporate Levies"), QStringLiteral("Borrowing Exp"),
    QStringLiteral("Council Rates"), QStringLiteral("Disbursement Petties"), QStringLiteral("Electrical"),
    QStringLiteral("Garden/Clean"), QStringLiteral("Insurance"), QStringLiteral("Interest"), QStringLiteral("Land Tax"),
    QStringLiteral("Leasing Exp"), QStringLiteral("Legal Fees"), QStringLiteral("Loan Fees"),
    QStringLiteral("Loan Payments"), QStringLiteral("General Repairs"), QStringLiteral("Management Fees"),
    QStringLiteral("Municipal Rates"), QStringLiteral("Operating Expenses"), QStringLiteral("Painting"),
    QStringLiteral("Postage & Stat."), QStringLiteral("Plumbing"), QStringLiteral("Principal"), QStringLiteral("Rental"),
    QStringLiteral("Sinking Fund"), QStringLiteral("Stamp Duty"), QStringLiteral("Statutory Charges"),
    QStringLiteral("Telephone/FAX"), QStringLiteral("Water Rates"), QStringLiteral("Other")};

const QString DetailsHeading = QStringLiteral("Transaction Details");
// Shown in its place while the instalment tab waits for its number.
const QString InstalmentWaitingHint = QStringLiteral("Instalment: press Enter to give its number");

// The six extended amounts: their labels and boxes.
constexpr int ExtLabels[6] = {14, 15, 26, 27, 28, 34};
constexpr int ExtBoxes[6] = {9, 10, 11, 12, 13, 14};

// The boxes whose use depends on the type: the broker and the amounts.
constexpr int TypeBoxes[] = {16, 4, 5, 22, 23, 21, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17, 18, 19};

// What box `box` holds in the layout of type `index` (empty: the layout has no use for it). A
// change of type within a section keeps a box only where both types hold the same thing in
// it: a trade's brokerage is no dividend's fully franked amount, a deposit no costs.
const char* boxHolds(int index, int box)
{
    using namespace EntryType;
    switch (index) {
    case Buy:
    case Instalment:
    case Sell:
        switch (box) {
        case 16: return "broker";
        case 4: return "units";
        case 5: return "unit price";
        case 22: return "brokerage";
        case 23: return "stamp duty";
        case 21: return "GST";
        case 6: return "charges";
        case 7: return "total";
        case 8: return "average";
        default: return "";
        }
    case Dividend:
    case DividendReinvest:
        switch (box) {
        case 22: return "fully franked";
        case 5: return "unfranked";
        case 23: return "imputed credits";
        case 6: return "withholding tax";
        case 9: return "extended 1";
        case 10: return "extended 2";
        case 11: return "extended 3";
        case 12: return "extended 4";
        case 13: return "extended 5";
        case 14: return "extended 6";
        case 17: return index == DividendReinvest ? "units reinvested" : "";
        case 18: return index == DividendReinvest ? "reinvested price" : "";
        case 19: return index == DividendReinvest ? "total reinvested" : "";
        default: return "";
        }
    case DepositWithdrawal:
        return box == 5 ? "deposit" : box == 6 ? "interest rate" : box == 7 ? "period" : "";
    case InterestExpenses:
        return box == 4 ? "interest" : box == 5 ? "costs" : box == 21 ? "GST" : "";
    case Purchase:
    case Disposal:
        // The property's price and its loan, bought or sold.
        return box == 4 ? "property price" : box == 5 ? "loan" : box == 21 ? "GST" : "";
    case Expenses:
        return box == 5 ? "expense" : box == 21 ? "GST" : "";
    case Rent:
        return box == 4 ? "rent" : box == 21 ? "GST" : "";
    default:
        return "";
    }
}

bool holdsAlike(int from, int to, int box) { return qstrcmp(boxHolds(from, box), boxHolds(to, box)) == 0; }

// The label beside a type's box.
int labelOfBox(int box)
{
    switch (box) {
    case 16: return 35;
    case 4: return 9;
    case 5: return 10;
    case 22: return 44;
    case 23: return 45;
    case 21: return 43;
    case 6: return 11;
    case 7: return 12;
    case 8: return 13;
    case 17: return 37;
    case 18: return 38;
    case 19: return 39;
    default: return ExtLabels[std::clamp(box - 9, 0, 5)];
    }
}

// A key pressed with no modifier but Shift (or the keypad's).
bool plainKey(const QKeyEvent* k)
{
    return (k->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
}

// A plain key that types a visible character.
bool typesCharacter(const QKeyEvent* k) { return plainKey(k) && !k->text().isEmpty() && k->text().at(0).isPrint(); }

} // namespace

PFData::PFData(App& app, QWidget* parent) : QWidget(parent), app_(app)
{
    setObjectName(Win::PFData);
    setWindowTitle(QStringLiteral("VEMO Portfolio Transaction Data Entry"));
    execDialog = [](QDialog& d) { return d.exec(); };
    buildControls();
    placeControls();  // the buy layout, so that the window is sized for it from the start

    // The load.
    ResetTranTotals(app_.tran);
    // The account of the last entry posted, so that a SAVE after a restart still posts.
    if (app_.settings.BankON)
        Text(20)->setText(RememberedBankAccountTold(app_, windowTitle()));
    app_.hand.ModeCode = 0;
    for (int k = 0; k < 6; ++k)
        Label(ExtLabels[k])->setText(app_.pf.ExtDivHeads[size_t(k)].heading);
    SkipCodeCheck = true;
    app_.hand.EntryOpen = true;
    Picture1->setToolTip(QStringLiteral("Displays ASX list"));
    Picture2->setToolTip(QStringLiteral("Displays Broker/HIN details"));
    FirstActivation = true;
    installWindowKeys(this);
    // The keys of a tabbed window move over every type tab, section after section.
    const struct {
        QList<QKeySequence> keys;
        int by;
    } steps[] = {{{QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, 1},
                 // One form of Shift+Tab (Backtab is matched to it): two would make it ambiguous.
                 {{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)}, -1}};
    for (const auto& step : steps) {
        auto* a = new QAction(this);
        a->setShortcuts(step.keys);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, [this, by = step.by] { stepType(by); });
        addAction(a);
    }
}

PFData::~PFData()
{
    app_.hand.EntryOpen = false;
    app_.hand.FromEntry = false;
}

void PFData::buildControls()
{
    auto lineEdit = [this](int n, int maxLength, int chars) {
        return text_[size_t(n)] = MakeEntryBox(this, n, maxLength, chars, this);
    };
    auto label = [this](int n, const QString& caption) { return label_[size_t(n)] = MakeEntryLabel(this, n, caption); };
    auto pictureButton = [this](const char* name) { return MakeListButton(this, name); };

    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->setIconSize(QSize(96, 16));
    TabStrip1->setExpanding(false);
    for (const EntrySectionDef& s : EntrySections()) {
        const int i = TabStrip1->addTab(QString());
        TabStrip1->setTabData(i, s.key);
        TabStrip1->setTabToolTip(i, s.caption);
        TabStrip1->setTabIcon(i, sectionPicture(s.caption, false));
    }
    // A section chosen by the arrows on the strip leaves the keyboard there, to go on.
    connect(TabStrip1, &QTabBar::currentChanged, this, [this] {
        if (!switching_)
            TabStrip1_Click(!TabStrip1->hasFocus());
    });
    connect(TabStrip1, &QTabBar::tabBarClicked, this, [this](int i) {
        if (i == TabStrip1->currentIndex())
            TabStrip1_Click();
    });
    TabStrip1->installEventFilter(this);
    for (int s = 0; s < 3; ++s) {
        auto* bar = new QTabBar(this);
        bar->setObjectName(QStringLiteral("TabStrip2_%1").arg(s));
        bar->setExpanding(false);
        for (const EntryTypeDef& t : EntryTypeTabs(s)) {
            const int i = bar->addTab(t.caption);
            bar->setTabData(i, t.key);
        }
        connect(bar, &QTabBar::currentChanged, this, [this, s] {
            if (!switching_)
                typeTabChanged(s);
        });
        connect(bar, &QTabBar::tabBarClicked, this, [this, s, bar](int i) {
            if (i == bar->currentIndex()) {
                TabStrip2_Click(s);
                return;
            }
            // The change this press makes is a click's; none may follow (no tab there).
            tabClicked_ = true;
            QTimer::singleShot(0, this, [this] { tabClicked_ = false; });
        });
        bar->installEventFilter(this);
        bar->setVisible(s == 0);
        TabStrip2[size_t(s)] = bar;
    }

    label(1, QStringLiteral("ASX Code"));
    lineEdit(1, 6, 7);
    Picture1 = pictureButton("Picture1");
    label(4, QString())->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 14);
    label(3, QString());
    label(2, QStringLiteral("Date  (d/m/yy)"));
    lineEdit(2, 0, 10);
    label(8, QStringLiteral("Details/Memo"));
    lineEdit(3, 30, 14);
    label(33, QStringLiteral("S.R.N or Cert No"));
    lineEdit(15, 12, 12);
    Picture4 = pictureButton("Picture4");
    label(35, QStringLiteral("BROKER"));
    lineEdit(16, 1, 3);
    Picture2 = pictureButton("Picture2");
    label(41, QStringLiteral("BANK A/C"));
    lineEdit(20, 3, 4);
    Picture3 = pictureButton("Picture3");
    // The amount boxes with their design captions.
    const struct {
        int label;
        const char* caption;
        int box;
    } amounts[] = {{9, "Units Bought", 4},       {10, "Unit Price", 5},        {44, "Brokerage", 22},
                   {45, "Stamp Duty", 23},       {43, "GST Paid", 21},         {11, "Brokerage/S.Duty", 6},
                   {12, "Total Cost", 7},        {13, "Average Unit Cost", 8}, {37, "Units reinvested", 17},
                   {38, "Unit Price", 18},       {39, "Total reinvested", 19}};
    for (const auto& a : amounts) {
        label(a.label, QString::fromLatin1(a.caption));
        lineEdit(a.box, 0, 11);
    }
    for (int k = 0; k < 6; ++k) {
        label(ExtLabels[k], QString());
        lineEdit(ExtBoxes[k], 0, 9);
    }
    label(31, QStringLiteral("TOTAL DIVIDEND"));
    QLabel* total = label(32, QString());
    total->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 11);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->setFrameShape(QFrame::Panel);
    total->setFrameShadow(QFrame::Sunken);
    Check1 = new QCheckBox(QStringLiteral("Extended Div ON"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    connect(Check1, &QCheckBox::clicked, this, &PFData::Check1_Click);
    // Enter on the switch goes on as in the boxes beside it (Space turns it), so that the
    // dividend layouts' Enters end on SAVE as every other layout's do.
    OnEnter(Check1, [this] { sendTab(); }, HeldEnter::Repeats);
    HeadingsNotRead = new QLabel(this);
    HeadingsNotRead->setObjectName(QStringLiteral("HeadingsNotRead"));
    HeadingsNotRead->setWordWrap(true);
    HeadingsNotRead->hide();
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The category is typed as its neighbours are: a category of the list is found as it is
    // typed, other words stand as typed; it becomes the details, which keep 30 characters.
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->lineEdit()->setMaxLength(decltype(DepRecord::Details)::Width);
    Combo1->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    Combo1->completer()->setCompletionMode(QCompleter::InlineCompletion);
    // Enter in the category goes on to the next box, as in its neighbours (its list, when
    // dropped down, takes Enter first).
    OnEnter(Combo1, [this] {
        takeCategory();
        sendTab();
    }, HeldEnter::Repeats);
    connect(Combo1->lineEdit(), &QLineEdit::editingFinished, this, &PFData::takeCategory);
    label(40, QStringLiteral("List"));
    // Wraps into its column rather than widening it: the window cannot grow past the child
    // area, and a wider last column would push the sale boxes under the details box.
    label(5, QString())->setWordWrap(true);
    label(29, QStringLiteral("Transaction Type"));
    label(30, QString());
    setFore(Label(30), Red);
    QFont bold = Label(30)->font();
    bold.setBold(true);
    Label(30)->setFont(bold);
    label(16, DetailsHeading)->setFont(bold);

    for (auto [box, button] : {std::pair{Text(15), Picture4}, std::pair{Text(16), Picture2}, std::pair{Text(20), Picture3}})
        holders_.push_back(BoxWithButton(this, box, button, false));

    Command1 = new QPushButton(QStringLiteral("SAVE"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("CLOSE"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(QStringLiteral("Reset Form"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    for (QPushButton* b : {Command1, Command2, Command3})
        b->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &PFData::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &PFData::Command2_Click);
    // The form emptied, the next entry starts in the code box.
    connect(Command3, &QPushButton::clicked, this, [this] {
        Command3_Click();
        focusLater(Text(1));
    });
    connect(Picture1, &QToolButton::clicked, this, &PFData::Picture1_Click);
    OpenListByKeys(Text(1), Picture1);
    connect(Picture2, &QToolButton::clicked, this, &PFData::Picture2_Click);
    connect(Picture3, &QToolButton::clicked, this, &PFData::Picture3_Click);
    connect(Picture4, &QToolButton::clicked, this, &PFData::Picture4_Click);

    // A key typed into the code box turns the code check on and drops the class of the code
    // that was there; one typed into the holder-number box makes its number the user's own.
    connect(Text(1), &QLineEdit::textEdited, this, [this] {
        SkipCodeCheck = false;
        app_.tran.TrClassNo.clear();
    });
    connect(Text(15), &QLineEdit::textEdited, this, [this] { SrnFromList = false; });
    // What is typed into the boxes is the entry a close would throw away.
    for (int n = 1; n <= 23; ++n)
        if (n != 20)  // the bank account stays from entry to entry
            connect(Text(n), &QLineEdit::textEdited, this, [this] { typed_ = true; });
    connect(Combo1->lineEdit(), &QLineEdit::textEdited, this, [this] { typed_ = true; });
    connect(Text(3), &QLineEdit::textEdited, this, [this] { detailsTyped_ = true; });
    connect(Text(16), &QLineEdit::textChanged, this, [this](const QString& t) { app_.tran.TrBroker = t.trimmed(); });
    connect(Text(20), &QLineEdit::textChanged, this, [this](const QString& t) { app_.tran.TrBankAc = t.trimmed(); });

    // Code and name across the top; the boxes of the type in three columns; the type and the
    // buttons at the foot.
    auto* top = new QHBoxLayout;
    top->addWidget(Label(1));
    top->addWidget(Text(1));
    top->addWidget(Picture1);
    top->addSpacing(8);
    top->addWidget(Label(4), 1);
    top->addWidget(Label(3));
    grid_ = new QGridLayout;
    grid_->setHorizontalSpacing(4);
    grid_->setVerticalSpacing(3);
    grid_->setColumnMinimumWidth(3, 10);
    grid_->setColumnMinimumWidth(6, 10);
    grid_->setColumnStretch(9, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(Label(29));
    foot->addWidget(Label(30));
    foot->addStretch();
    foot->addWidget(Command1);
    foot->addWidget(Command2);
    foot->addWidget(Command3);
    auto* tabs = new QVBoxLayout;
    tabs->setSpacing(0);
    tabs->addWidget(TabStrip1);
    for (QTabBar* bar : TabStrip2)
        tabs->addWidget(bar);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 4, 6, 6);
    lay->setSpacing(4);
    lay->addLayout(tabs);
    lay->addWidget(Label(16));
    lay->addLayout(top);
    lay->addLayout(grid_);
    lay->addStretch();
    lay->addLayout(foot);
}

// ---- window events ----

void PFData::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The lists of brokers and holder numbers open from here once they are there.
    const bool shell = app_.shell != nullptr;
    Picture1->setEnabled(shell && app_.shell->isWindowAvailable(Win::ASXList));
    Picture2->setEnabled(shell && app_.shell->isWindowAvailable(Win::BrokerH));
    Picture3->setEnabled(shell && app_.shell->isWindowAvailable(Win::BankList));
    Picture4->setEnabled(shell && app_.shell->isWindowAvailable(Win::SRNO));
    if (FirstActivation) {
        FirstActivation = false;
        if (QWidget* frame = windowFrame(this); frame != this)
            frame->move(0, 0);  // the top left of the main window's child area
        chooseSection(0);
    }
}

void PFData::keyPressEvent(QKeyEvent* e)
{
    // A character typed where no control takes it (a button, the check box) is not lost
    // without a sign.
    if (typesCharacter(e)) {
        if (app_.prompter)
            app_.prompter->beep();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool PFData::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        app_.hand.HelpID = QString::number(help_);
    return QWidget::event(e);
}

void PFData::closeEvent(QCloseEvent* e)
{
    closing_ = true;  // no box's check while the window goes
    if (holdsTypedEntry() && !MayDropTypedEntry(app_, DataEntryTitle)) {
        closing_ = false;
        e->ignore();
        return;
    }
    // A code list that keeps its unsaved edits (its question answered so) stays open.
    unloadUnlessKept(app_.shell, Win::ASXList);
    app_.hand.EntryOpen = false;
    app_.hand.FromEntry = false;
    InstPicked = false;
    app_.report.RepKey.clear();
    QWidget::closeEvent(e);
}

bool PFData::eventFilter(QObject* o, QEvent* e)
{
    if (o == TabStrip1 || std::find(TabStrip2.begin(), TabStrip2.end(), o) != TabStrip2.end())
        return stripKey(e) || QWidget::eventFilter(o, e);
    int box = 0;
    for (int n = 1; n <= 23; ++n)
        if (text_[size_t(n)] == o)
            box = n;
    if (!box)
        return QWidget::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::MouseButtonRelease:
        if (box == 1)  // a click in the code box selects its whole text
            QTimer::singleShot(0, Text(1), &QLineEdit::selectAll);
        break;
    case QEvent::FocusIn:
        if (instalmentWaiting_) {
            // The keyboard goes on into the form: the instalment it stands for is chosen.
            QTimer::singleShot(0, this, &PFData::chooseWaitingInstalment);
            break;
        }
        if (box == 4)
            Text4_GotFocus();
        break;
    default:
        break;
    }
    const bool used = HandleBoxEvent(
        this, o, e,
        [this, box] {
            if (!closing_)
                lostFocus(box);
        },
        [this, box] { enterPressed(box); });
    return used || QWidget::eventFilter(o, e);
}

void PFData::sendTab() { focusNextChild(); }

// A category typed in other letters (or found as it was typed) is the list's own.
void PFData::takeCategory()
{
    const int at = Combo1->findText(Combo1->currentText().trimmed(), Qt::MatchFixedString);
    if (at >= 0 && Combo1->itemText(at) != Combo1->currentText())
        Combo1->setCurrentIndex(at);
}

void PFData::focusLater(QWidget* w, bool selectAll) { FocusLater(this, w, selectAll); }

// ---- tabs and layout ----

void PFData::chooseSection(int section)
{
    switching_ = true;
    TabStrip1->setCurrentIndex(section);
    switching_ = false;
    TabStrip1_Click();
}

void PFData::chooseType(int tab)
{
    const int s = TabStrip1->currentIndex();
    switching_ = true;
    TabStrip2[size_t(s)]->setCurrentIndex(tab);
    switching_ = false;
    TabStrip2_Click(s);
}

void PFData::showSection(int section)
{
    if (TabStrip1->currentIndex() != section) {
        switching_ = true;
        TabStrip1->setCurrentIndex(section);
        switching_ = false;
    }
    for (int i = 0; i < 3; ++i)
        TabStrip1->setTabIcon(i, sectionPicture(EntrySections()[size_t(i)].caption, i == section));
    for (int i = 0; i < 3; ++i)
        TabStrip2[size_t(i)]->setVisible(i == section);
}

void PFData::TabStrip1_Click(bool toCodeBox)
{
    const int s = std::max(0, TabStrip1->currentIndex());
    // Asked before the section's strips are shown, so that the question stands over the
    // entry it is about.
    if (!mayLayOut(EntryTypeTabs(s).front().index)) {
        showChosenType();
        return;
    }
    showSection(s);
    switching_ = true;
    TabStrip2[size_t(s)]->setCurrentIndex(0);
    switching_ = false;
    TabStrip2_Click(s, toCodeBox, true);
}

// A type tab changed by a click, or by the arrows, Home, End or the wheel on its strip.
void PFData::typeTabChanged(int strip)
{
    const bool clicked = std::exchange(tabClicked_, false);
    QTabBar* bar = TabStrip2[size_t(strip)];
    const int index = EntryTypeTabs(strip).at(size_t(std::max(0, bar->currentIndex()))).index;
    if (!clicked && index == EntryType::Instalment) {
        // Passed on the way to another type: its number is asked only once it is chosen.
        instalmentWaiting_ = true;
        Label(16)->setText(InstalmentWaitingHint);
        return;
    }
    TabStrip2_Click(strip, !bar->hasFocus());
}

void PFData::stepType(int by)
{
    std::vector<std::pair<int, int>> tabs;  // (section, tab), in the order shown
    for (int s = 0; s < 3; ++s)
        for (int t = 0; t < int(EntryTypeTabs(s).size()); ++t)
            tabs.emplace_back(s, t);
    const int section = std::max(0, TabStrip1->currentIndex());
    const std::pair<int, int> at{section, std::max(0, TabStrip2[size_t(section)]->currentIndex())};
    const int n = int(tabs.size());
    const int here = int(std::find(tabs.begin(), tabs.end(), at) - tabs.begin());
    const auto [s, t] = tabs[size_t(((here + by) % n + n) % n)];
    const int index = EntryTypeTabs(s)[size_t(t)].index;
    if (index != EntryType::Instalment && !mayLayOut(index)) {
        showChosenType();
        return;
    }
    showSection(s);
    QTabBar* bar = TabStrip2[size_t(s)];
    switching_ = true;
    bar->setCurrentIndex(t);
    switching_ = false;
    if (index == EntryType::Instalment) {
        // The keyboard waits on the tab: Enter gives the number, the same keys go past.
        instalmentWaiting_ = true;
        Label(16)->setText(InstalmentWaitingHint);
        bar->setFocus(Qt::TabFocusReason);
        return;
    }
    TabStrip2_Click(s, true, true);
}

void PFData::chooseWaitingInstalment()
{
    if (!instalmentWaiting_)
        return;
    TabStrip2_Click(0);
}

// The keys of the tab strips: Enter (Space) on the instalment passed by the keys chooses it;
// elsewhere Enter, and any character typed, goes on into the code box, where the entry
// starts, so that nothing typed on the strip is lost.
bool PFData::stripKey(QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (!plainKey(k))
        return false;
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    const bool typed = typesCharacter(k);
    if (!enter && !typed)
        return false;
    if (instalmentWaiting_) {
        chooseWaitingInstalment();
        return true;
    }
    Text(1)->setFocus(Qt::TabFocusReason);
    if (typed) {
        QKeyEvent again(QEvent::KeyPress, k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), ushort(k->count()));
        QCoreApplication::sendEvent(Text(1), &again);
    }
    return true;
}

void PFData::TabStrip2_Click(int strip, bool toCodeBox, bool asked)
{
    instalmentWaiting_ = false;
    Label(16)->setText(DetailsHeading);
    QTabBar* bar = TabStrip2[size_t(strip)];
    const int previous = EntryTypeIndex;
    const int index = EntryTypeTabs(strip).at(size_t(std::max(0, bar->currentIndex()))).index;
    if (!asked && !mayLayOut(index)) {
        // Kept: the type shown stays, and the keyboard where it was.
        showChosenType();
        return;
    }
    if (index == EntryType::Instalment) {
        InstType dlg(app_, this);
        runDialog(Win::InstType, dlg);
        if (app_.tran.TrType.trimmed().isEmpty()) {
            // Cancelled: the type and the tab of the layout shown stay as they were.
            app_.tran.TrType = Label(30)->text().trimmed();
            const auto& tabs = EntryTypeTabs(EntrySectionOf(previous));
            for (int i = 0; i < int(tabs.size()); ++i)
                if (tabs[size_t(i)].index == previous && EntrySectionOf(previous) == strip) {
                    switching_ = true;
                    bar->setCurrentIndex(i);
                    switching_ = false;
                }
            focusLater(Text(1));
            return;
        }
    }
    // Within the section the boxes keep what was typed (no Reset Form).
    const bool keepsBoxes = previous != index && EntrySections()[size_t(EntrySectionOf(index))].letter == ResetSection;
    EntryTypeIndex = index;
    SetEntryLayout();
    app_.tran.TrType = Label(30)->text().trimmed();
    if (keepsBoxes)
        takeKeptBoxes(previous);
    const bool trade = IsShareTradeType(NormType(app_.tran.TrType));
    Text(7)->setFocusPolicy(Qt::StrongFocus);
    Text(8)->setFocusPolicy(trade ? Qt::ClickFocus : Qt::StrongFocus);
    // A trade's average only shows what the total and the units give: what is saved is what
    // it shows, so it takes no typing.
    Text(8)->setReadOnly(trade);
    setFore(Text(7), trade ? EntryNavy : Qt::black);
    setFore(Text(8), trade ? EntryNavy : Qt::black);
    focusLater(toCodeBox ? static_cast<QWidget*>(Text(1)) : bar);
}

bool PFData::mayLayOut(int index)
{
    if (EntrySections()[size_t(EntrySectionOf(index))].letter != ResetSection)
        return !holdsTypedEntry() || MayDropTypedEntry(app_, DataEntryTitle, ChangeSectionAndLoseIt);
    // What the new layout writes over or empties, named under the captions it was typed under.
    QStringList lost;
    if (detailsTyped_ && Text(3)->isVisibleTo(this) && !Text(3)->text().trimmed().isEmpty())
        lost << QStringLiteral("its details");
    for (QWidget* f = Text(1)->nextInFocusChain(); f && f != Text(1); f = f->nextInFocusChain())
        for (int n : TypeBoxes)
            if (Text(n) == f && f->isVisibleTo(this) && !Text(n)->text().trimmed().isEmpty()
                && !holdsAlike(EntryTypeIndex, index, n))
                lost << Label(labelOfBox(n))->text().trimmed();
    if (lost.isEmpty())
        return true;
    return MayDropTypedEntry(app_, DataEntryTitle, ChangeTypeAndLose(lost));
}

// The boxes a type change keeps are taken for the new type as leaving them does, so that what
// is shown is what is saved: a purchase's loan stood as a positive payout, a total shown was
// the old type's. A box the new type holds something else in (a trade's brokerage under a
// dividend's "Fully Franked", a deposit under "Costs"), or has no use for, is emptied, as a
// change of section empties the form.
void PFData::takeKeptBoxes(int previous)
{
    TranBuffer& b = app_.tran;
    const bool trade = IsShareTradeType(NormType(b.TrType));
    for (int n : TypeBoxes)
        if (!holdsAlike(previous, EntryTypeIndex, n))
            Text(n)->clear();
    const bool keep = std::exchange(b.KeepEntry, true);
    ResetTranTotals(b);
    b.KeepEntry = keep;
    Label(32)->clear();
    for (int n : {4, 5, 22, 23, 21, 6, 9, 10, 11, 12, 13, 14, 17, 18, 19, 7}) {
        if ((trade && n == 7) || !Text(n)->isVisibleTo(this) || Text(n)->text().trimmed().isEmpty())
            continue;
        lostFocus(n);
    }
    if (trade && !Text(7)->text().isEmpty())
        recalTCost(4);
    else if (NormType(b.TrType) == QLatin1String("D"))
        totalDividend();
}

void PFData::showChosenType()
{
    instalmentWaiting_ = false;
    Label(16)->setText(DetailsHeading);
    const int section = EntrySectionOf(EntryTypeIndex);
    showSection(section);
    const auto& tabs = EntryTypeTabs(section);
    for (int i = 0; i < int(tabs.size()); ++i)
        if (tabs[size_t(i)].index == EntryTypeIndex) {
            switching_ = true;
            TabStrip2[size_t(section)]->setCurrentIndex(i);
            switching_ = false;
        }
}

void PFData::SetEntryLayout()
{
    TranBuffer& b = app_.tran;
    const int i = EntryTypeIndex;
    const EntryTypeDef& def = EntryTypeOf(i);
    QString code = def.code;
    help_ = def.help;
    if (i == EntryType::Instalment)
        code = b.TrType.trimmed();
    Label(30)->setText(code);
    b.TrType = code;
    app_.hand.HelpID = QString::number(help_);

    const QString section = i <= 2 || i >= 9 ? QStringLiteral("ASX Code")
                          : (i <= 4 ? QStringLiteral("Deposit ID") : QStringLiteral("Property ID"));
    Label(1)->setText(section);
    auto caption = [this](int label, const char* text) { Label(label)->setText(QString::fromLatin1(text)); };
    const bool trade = i == EntryType::Buy || i == EntryType::Instalment || i == EntryType::Sell;
    const bool dividend = i == EntryType::Dividend || i == EntryType::DividendReinvest;
    if (trade) {
        caption(9, i == EntryType::Sell ? "Units Sold"
                   : (code == QLatin1String("B") || code == QLatin1String("1") ? "Units Bought" : "Units Held"));
        caption(10, "Unit Price");
        caption(44, "Brokerage");
        caption(45, "Stamp Duty");
        caption(11, "Brokerage/S.Duty");
        caption(12, i == EntryType::Sell ? "Total Proceeds" : "Total Cost");
        caption(13, i == EntryType::Sell ? "Ave.Unit Price" : "Ave.Unit Cost");
        setFore(Label(11), EntryNavy);
        setFore(Text(6), EntryNavy);
    } else if (dividend) {
        caption(10, "Unfranked");
        caption(44, "Fully Franked");
        caption(45, "Imputed Credits");
        caption(11, "Withholding Tax");
        setFore(Label(11), Qt::black);
        setFore(Text(6), Qt::black);
    } else if (i == EntryType::DepositWithdrawal) {
        caption(10, "Deposit/W'drawal");
        caption(11, "Interest Rate");
        caption(12, "Period (mths)");
        setFore(Label(11), Qt::black);
        setFore(Text(6), Qt::black);
    } else if (i == EntryType::InterestExpenses) {
        caption(9, "Interest Received");
        caption(10, "Costs");
    } else if (i == EntryType::Purchase) {
        caption(9, "Purchase Price");
        caption(10, "Loan Amount");
    } else if (i == EntryType::Disposal) {
        caption(9, "Sale Price");
        caption(10, "Loan PayOut");
    } else if (i == EntryType::Expenses) {
        caption(10, "Expense Amount");
    } else if (i == EntryType::Rent) {
        caption(9, "Rent Received");
    }
    caption(8, "Details");

    b.DivReinvest = i == EntryType::DividendReinvest;
    EntrySection = EntrySections()[size_t(EntrySectionOf(i))].letter;
    placeControls();
    Text(3)->setText(b.DivReinvest ? QStringLiteral("Div Reinvest") : QString());
    detailsTyped_ = false;
    if (dividend) {
        Check1->setChecked(app_.pf.ExtDivOn != 0);
        showExtendedState();
    }
    if (Combo1->isVisibleTo(this))
        LoadExpenseList();
    InstPicked = false;
    // An instalment belongs to the initial purchase chosen for this entry only.
    b.TrInstDate.clear();
    b.TrSeq = 0;
    if (ResetSection != EntrySection)
        Command3_Click();
}

// The rows of the three columns for the layout now chosen; every other box is hidden.
void PFData::placeControls()
{
    struct Row {
        QWidget* label;
        QWidget* box;
        QWidget* extra = nullptr;
    };
    const int i = EntryTypeIndex;
    const Row date{Label(2), Text(2)}, details{Label(8), Text(3)}, srn{Label(33), Text(15), Picture4},
        broker{Label(35), Text(16), Picture2}, bank{Label(41), Text(20), Picture3}, list{Label(40), Combo1},
        t4{Label(9), Text(4)}, t5{Label(10), Text(5)}, t22{Label(44), Text(22)}, t23{Label(45), Text(23)},
        t21{Label(43), Text(21)}, t6{Label(11), Text(6)}, t7{Label(12), Text(7)}, t8{Label(13), Text(8)},
        total{Label(31), Label(32)};
    const bool bankShown = app_.settings.BankON && i != EntryType::DividendReinvest;
    std::vector<Row> left, middle, right;
    using namespace EntryType;
    switch (i) {
    case Buy:
    case Instalment:
    case Sell:
        left = {date, details};
        if (i != Sell)
            left.push_back(srn);
        left.push_back(broker);
        middle = {t4, t5, t22, t23, t21, t6, t7, t8};
        if (i == Sell)
            right = {{Label(5), nullptr}};
        break;
    case Dividend:
    case DividendReinvest:
        left = {date, details};
        if (i == DividendReinvest)
            left.insert(left.end(), {srn, {Label(37), Text(17)}, {Label(38), Text(18)}, {Label(39), Text(19)}});
        middle = {t22, t5, t23, t6, total};
        right = {{Check1, nullptr}};
        for (int k = 0; k < 6; ++k)
            right.push_back({Label(ExtLabels[k]), Text(ExtBoxes[k])});
        break;
    case DepositWithdrawal:
        left = {date, details};
        middle = {t5, t6, t7};
        break;
    case InterestExpenses:
        left = {date, list};
        middle = {t4, t5, t21};
        break;
    case Purchase:
    case Disposal:
        left = {date, details};
        middle = {t4, t5, t21};
        break;
    case Expenses:
        left = {date, list};
        middle = {t5, t21};
        break;
    case Rent:
        left = {date, details};
        middle = {t4, t21};
        break;
    default:
        break;
    }
    if (bankShown)
        left.push_back(bank);

    // Everything out of the grid and hidden; then the rows of this layout in, shown.
    while (QLayoutItem* item = grid_->takeAt(0))
        delete item;
    for (const Row& row : {date, details, srn, broker, bank, list, t4, t5, t22, t23, t21, t6, t7, t8, total})
        for (QWidget* wd : {row.label, row.box, row.extra})
            if (wd)
                wd->hide();
    for (QWidget* holder : holders_)
        holder->hide();
    for (QWidget* wd : {static_cast<QWidget*>(Label(5)), static_cast<QWidget*>(Check1), static_cast<QWidget*>(HeadingsNotRead),
                        static_cast<QWidget*>(Label(37)),
                        static_cast<QWidget*>(Label(38)), static_cast<QWidget*>(Label(39)),
                        static_cast<QWidget*>(Text(17)), static_cast<QWidget*>(Text(18)), static_cast<QWidget*>(Text(19))})
        wd->hide();
    for (int k = 0; k < 6; ++k) {
        Label(ExtLabels[k])->hide();
        Text(ExtBoxes[k])->hide();
    }
    std::vector<QWidget*> order{TabStrip1, TabStrip2[size_t(EntrySectionOf(i))], Text(1)};
    auto put = [&](const std::vector<Row>& rows, int col) {
        for (int r = 0; r < int(rows.size()); ++r) {
            const Row& row = rows[size_t(r)];
            if (!row.box) {
                grid_->addWidget(row.label, r, col, 1, 2);
                row.label->show();
                if (row.label->focusPolicy() != Qt::NoFocus)
                    order.push_back(row.label);
                continue;
            }
            grid_->addWidget(row.label, r, col);
            row.label->show();
            row.box->show();
            if (row.extra) {
                // the list button stands right beside its box
                QWidget* holder = row.box->parentWidget();
                grid_->addWidget(holder, r, col + 1, 1, 2, Qt::AlignLeft);
                holder->show();
                row.extra->show();
            } else {
                grid_->addWidget(row.box, r, col + 1, Qt::AlignLeft);
            }
            if (row.box->focusPolicy() != Qt::NoFocus)
                order.push_back(row.box);
        }
    };
    put(left, 0);
    put(middle, 4);
    put(right, 7);
    if (i == Dividend || i == DividendReinvest)
        if (std::optional<files::LinkAway> lost = DivHeadingsLost(app_)) {
            // Across the window under the amounts, as the lists' note under their rows; the
            // file by its name, as the window has room for a few lines only.
            lost->link = QFileInfo(lost->link).fileName();
            HeadingsNotRead->setText(DivHeadingsNotReadText(*lost));
            // Its lines at the width the window has, so that the window grows to show them whole.
            const int across = std::max(width() - 2 * layout()->contentsMargins().left(), fontMetrics().averageCharWidth() * 60);
            HeadingsNotRead->setMinimumHeight(HeadingsNotRead->heightForWidth(across));
            grid_->addWidget(HeadingsNotRead, int(std::max({left.size(), middle.size(), right.size()})), 0, 1, -1);
            HeadingsNotRead->show();
        }
    if (i == Sell) {
        // Three rows of room for the units available, wrapped into a narrow column.
        grid_->removeWidget(Label(5));
        grid_->addWidget(Label(5), 0, 7, 3, 2, Qt::AlignLeft | Qt::AlignTop);
    }
    order.insert(order.end(), {Command1, Command2, Command3});
    for (size_t k = 1; k < order.size(); ++k)
        setTabOrder(order[k - 1], order[k]);
    fitToLayout();
}

// A layout with more rows or columns than the window has room for makes the window larger,
// as far as the main window's child area allows.
void PFData::fitToLayout()
{
    layout()->activate();
    QWidget* frame = windowFrame(this);
    const QSize need = frame == this ? minimumSizeHint() : frame->minimumSizeHint();
    QSize size = frame->size().expandedTo(need);
    if (QWidget* area = frame->parentWidget(); area && frame != this)
        size = size.boundedTo(area->size());
    if (size != frame->size())
        frame->resize(size);
}

void PFData::CheckBank()
{
    const bool on = app_.settings.BankON;
    Label(41)->setVisible(on);
    Text(20)->setVisible(on);
    Picture3->setVisible(on);
}

void PFData::BankOFF()
{
    Label(41)->hide();
    Text(20)->hide();
    Picture3->hide();
}

void PFData::LoadExpenseList()
{
    const QString t = NormType(app_.tran.TrType);
    if (t != QLatin1String("I") && t != QLatin1String("E"))
        return;
    Combo1->clear();
    Combo1->addItems(t == QLatin1String("I") ? InterestCategories : PropertyCategories);
    Combo1->setCurrentIndex(0);
}

// ---- Reset Form and CLOSE ----

void PFData::Command3_Click()
{
    app_.hand.FromEntry = false;
    for (int n = 1; n <= 23; ++n)
        if (n != 20)
            Text(n)->clear();
    for (int n : {4, 3, 32, 5})
        Label(n)->clear();
    Label(5)->hide();
    ResetTranTotals(app_.tran);
    app_.tran.TrInstDate.clear();
    app_.tran.TrSeq = 0;
    ResetSection = EntrySection;
    typed_ = false;
    detailsTyped_ = false;
}

bool PFData::holdsTypedEntry() const
{
    if (!typed_)
        return false;
    for (int n = 1; n <= 23; ++n)
        if (n != 20 && Text(n)->isVisibleTo(this) && !Text(n)->text().trimmed().isEmpty())
            return true;
    return Combo1->isVisibleTo(this) && !Combo1->currentText().trimmed().isEmpty();
}

void PFData::Command2_Click() { closeWindow(this); }

void PFData::ClearEquityEntry()
{
    for (int n = 3; n <= 23; ++n)
        if (n != 20)
            Text(n)->clear();
    Label(32)->clear();
    if (app_.tran.DivReinvest)
        Text(3)->setText(QStringLiteral("Div Reinvest"));
    detailsTyped_ = false;
}

// ---- the extended dividend switch ----

void PFData::showExtendedState()
{
    const bool on = Check1->isChecked();
    Check1->setText(on ? QStringLiteral("Extended Divs ON") : QStringLiteral("Extended Divs OFF"));
    TranBuffer& b = app_.tran;
    if (!on) {
        Money* ext[6] = {&b.DvExt1, &b.DvExt2, &b.DvExt3, &b.DvExt4, &b.DvExt5, &b.DvExt6};
        for (int k = 0; k < 6; ++k) {
            Text(ExtBoxes[k])->clear();
            *ext[k] = Money{};
        }
    }
    app_.pf.ExtDivOn = on ? 1 : 0;
    if (!on)
        totalDividend();
    for (int k = 0; k < 6; ++k) {
        Text(ExtBoxes[k])->setEnabled(on);
        setFore(Label(ExtLabels[k]), on ? QColor(Qt::black) : Teal);
    }
}

void PFData::Check1_Click()
{
    showExtendedState();
    SetExtendedDivs(app_, Check1->isChecked());
}

// ---- Enter ----

bool PFData::numericEnter(int box)
{
    if (app_.prompter && !IsValidNumber(*app_.prompter, Text(box)->text()))
        return false;
    sendTab();
    return true;
}

void PFData::enterPressed(int box)
{
    const QString t = NormType(app_.tran.TrType);
    const bool trade = IsShareTradeType(t);
    switch (box) {
    case 1:
        SkipCodeCheck = false;
        sendTab();
        return;
    case 2:
        Text2_KeyPress();
        return;
    case 3:
    case 15:
    case 16:
    case 20:
        sendTab();
        return;
    case 7:
        if (trade)
            numericEnter(box);
        else if (t == QLatin1String("C"))
            sendTab();
        return;
    case 8:
        return;
    case 10:
    case 11:
    case 12:
    case 13:
    case 17:
    case 18:
    case 19:
        if (t == QLatin1String("D"))
            numericEnter(box);
        return;
    default:
        if (isAmountBox(box))
            numericEnter(box);
    }
}

void PFData::Text2_KeyPress()
{
    const QString text = Text(2)->text();
    if (const auto rewritten = DateOnEnter(text)) {
        Text(2)->setText(*rewritten);
        sendTab();
        return;
    }
    if (app_.prompter)
        app_.prompter->message(DateFormatMessage(text), DateFormatTitle);
}

// ---- leaving a box ----

void PFData::lostFocus(int box)
{
    TranBuffer& b = app_.tran;
    switch (box) {
    case 1: Text1_LostFocus(); break;
    case 2: b.TrDate = Text(2)->text(); break;
    case 3: b.TrDetails = Text(3)->text().trimmed(); break;
    case 4: Text4_LostFocus(); break;
    case 5: Text5_LostFocus(); break;
    case 6: Text6_LostFocus(); break;
    case 7: Text7_LostFocus(); break;
    case 9: case 10: case 11: case 12: case 13: case 14: extendedLostFocus(box); break;
    case 15: Text15_LostFocus(); break;
    case 16: b.TrBroker = Text(16)->text().trimmed(); break;
    case 17: Text17_LostFocus(); break;
    case 18: Text18_LostFocus(); break;
    case 19: Text19_LostFocus(); break;
    case 20: b.TrBankAc = Text(20)->text().trimmed(); break;
    case 21: Text21_LostFocus(); break;
    case 22: case 23: chargeLostFocus(box); break;
    default: break;
    }
}

// A value beyond the money range is refused where it is typed: the box keeps its text and
// the focus, the value counts as 0.
bool PFData::refuseNumber(int box) { return RefuseNumber(app_, Text(box)); }

bool PFData::takeMoney(int box, const QString& pattern, Money& field)
{
    return TakeMoney(app_, Text(box), pattern, field);
}

bool PFData::takeUnits(int box, Money& field) { return TakeUnits(app_, Text(box), field); }

bool PFData::takePrice(int box, double& field)
{
    return TakePrice(app_, Text(box), PriceFmt2Of(app_.settings), field);
}

bool PFData::askSign(const QString& text, const QString& title) { return AskSign(app_, text, title); }

QString PFData::equitySignText() const { return EquitiesSignText(); }

// The totals of a trade; a total beyond the money range refuses the value of the box left.
void PFData::recalTCost(int box)
{
    TranBuffer& b = app_.tran;
    const auto totals = RecalTCost(b, app_.settings);
    if (!totals) {
        Text(7)->clear();
        b.TrTotal = Money{};
        refuseNumber(box);
        return;
    }
    Text(7)->setText(totals->totalText);
    if (totals->averageText)
        Text(8)->setText(*totals->averageText);
}

void PFData::totalDividend() { Label(32)->setText(TotalDividend(app_.tran, app_.pf)); }

void PFData::Text4_GotFocus()
{
    TranBuffer& b = app_.tran;
    const QString t = NormType(b.TrType);
    if (b.TrCode.trimmed().isEmpty() || InstPicked)
        return;
    // The instalment's own details, unless details were typed: a Tab on to the units never
    // writes over them.
    const bool typedDetails = detailsTyped_ && !Text(3)->text().trimmed().isEmpty();
    if (t == QLatin1String("1")) {
        if (!typedDetails)
            Text(3)->setText(InstalmentDetails(t));
    } else if (IsLaterInstalmentType(t)) {
        FindFirstInst();
        if (!Text(1)->text().trimmed().isEmpty() && !typedDetails) {
            Text(3)->setText(InstalmentDetails(t));
            b.TrDetails = Text(3)->text().trimmed();
        }
    }
}

void PFData::Text4_LostFocus()
{
    TranBuffer& b = app_.tran;
    const QString t = NormType(b.TrType);
    if (IsShareTradeType(t)) {
        if (!takeUnits(4, b.TrUnits))
            return;
        if (b.TrUnits < Money{} && askSign(equitySignText(), QStringLiteral("Units"))) {
            b.TrUnits = -b.TrUnits;
            Text(4)->setText(PlainForm(b.TrUnits));
            focusLater(Text(5));
            return;
        }
        if (!Text(7)->text().isEmpty())
            recalTCost(4);
        if (t == QLatin1String("S") && !b.TrCode.trimmed().isEmpty()) {
            qint32 held = 0;
            if (FileError e = GetUnitsHeld(app_, b.TrCode, held)) {
                if (app_.prompter)
                    ShowFileError(*app_.prompter, e);
                return;
            }
            if (held >= 0) {
                Label(5)->setText(StrNumber(double(held)) + QStringLiteral(" units available to sell"));
                Label(5)->show();
                fitToLayout();
            }
            if ((held == 0 || Money::fromInt(held) < b.TrUnits) && app_.prompter)
                app_.prompter->beep();
        }
        return;
    }
    struct Sign {
        Money* field;
        const char* text;
        const char* title;
        bool moveFocus;
    };
    std::optional<Sign> s;
    if (t == QLatin1String("I"))
        s = Sign{&b.DpInterest, "Interest received should be entered as positive. Do you wish to change the data ?",
                 "Interest", true};
    else if (t == QLatin1String("A"))
        s = Sign{&b.PrPurchase, "Purchase amount should be positive. Do you wish to change the data ?", "Purchase",
                 true};
    else if (t == QLatin1String("X"))
        s = Sign{&b.PrSale, "Sale amount should entered as positive. Do you wish to change the data ?", "Sale", true};
    else if (t == QLatin1String("R"))
        s = Sign{&b.PrRent, "Rent received should be entered as positive. Do you wish to change the data ?", "Rent",
                 false};
    Money ignored;
    if (!takeMoney(4, MoneyBoxFormat, s ? *s->field : ignored) || !s)
        return;
    if (*s->field < Money{} && askSign(QString::fromLatin1(s->text), QString::fromLatin1(s->title))) {
        *s->field = -*s->field;
        Text(4)->setText(PlainForm(*s->field));
        if (s->moveFocus)
            focusLater(Text(5));
    }
}

void PFData::Text5_LostFocus()
{
    TranBuffer& b = app_.tran;
    const QString t = NormType(b.TrType);
    Text(5)->setText(FormatText(Text(5)->text(), PriceFmt2Of(app_.settings)));
    if (IsShareTradeType(t)) {
        if (!takePrice(5, b.TrPrice))
            return;
        if (b.TrPrice < 0 && askSign(equitySignText(), QStringLiteral("Units"))) {
            b.TrPrice = -b.TrPrice;
            Text(5)->setText(PlainForm(b.TrPrice));
        }
        if (!Text(7)->text().isEmpty())
            recalTCost(5);
        return;
    }
    if (t == QLatin1String("D")) {
        if (!takeMoney(5, MoneyBoxFormat, b.DvUnfranked))
            return;
        if (b.DvUnfranked < Money{} && askSign(equitySignText(), QStringLiteral("Dividends"))) {
            b.DvUnfranked = -b.DvUnfranked;
            Text(5)->setText(FormatMoney(b.DvUnfranked, MoneyBoxFormat));
        }
        totalDividend();
        return;
    }
    Money ignored;
    Money* field = &ignored;
    const char* question = nullptr;
    const char* title = nullptr;
    if (t == QLatin1String("C")) {
        field = &b.DpAmount;
    } else if (t == QLatin1String("I")) {
        field = &b.DpExpense;
        question = "Costs/Bank Charges should be positive. Do you wish to change the data ?";
        title = "Costs ";
    } else if (t == QLatin1String("A")) {
        field = &b.PrLoan;
        question = "Loan Amount should be entered as positive. Do you wish to change the data ?";
        title = "Loan Amount";
    } else if (t == QLatin1String("X")) {
        field = &b.PrLoan;
    } else if (t == QLatin1String("E")) {
        field = &b.DpExpense;
        question = "Costs/expenses should be positive. Do you wish to change the data ?";
        title = "Expenses";
    }
    if (!takeMoney(5, MoneyBoxFormat, *field))
        return;
    if (t == QLatin1String("X")) {
        // A loan payout is money out, however often the box is left.
        if (*field > Money{})
            *field = -*field;
        if (!field->isZero())
            Text(5)->setText(PlainForm(*field));
        return;
    }
    if (question && *field < Money{} && askSign(QString::fromLatin1(question), QString::fromLatin1(title))) {
        *field = -*field;
        Text(5)->setText(PlainForm(*field));
    }
}

void PFData::Text6_LostFocus()
{
    TranBuffer& b = app_.tran;
    const QString t = NormType(b.TrType);
    if (IsShareTradeType(t)) {
        b.TrCharges = b.TrBrokerage + b.TrStampDuty;
        Text(6)->setText(FormatMoney(b.TrCharges, PriceFmt2Of(app_.settings)));
        if (!Text(7)->text().isEmpty())
            recalTCost(6);
    } else if (t == QLatin1String("D")) {
        if (!takeMoney(6, MoneyBoxFormat, b.DvWithTax))
            return;
        if (b.DvWithTax < Money{} && askSign(equitySignText(), QStringLiteral("Dividends"))) {
            b.DvWithTax = -b.DvWithTax;
            Text(6)->setText(FormatMoney(b.DvWithTax, MoneyBoxFormat));
        }
        totalDividend();
    } else if (t == QLatin1String("C")) {
        Money rate;
        if (takeMoney(6, MoneyBoxFormat, rate))
            b.DpRate = float(rate.toDouble());
    }
}

void PFData::Text7_LostFocus()
{
    TranBuffer& b = app_.tran;
    const QString t = NormType(b.TrType);
    if (IsShareTradeType(t)) {
        Money total;
        if (!takeMoney(7, MoneyBoxFormat, total))
            return;
        if (Text(7)->text().isEmpty())
            return;
        b.TrTotal = total;
        if (!b.TrUnits.isZero()) {
            const double costs = (b.TrCharges + b.TrGST).toDouble();
            const double net = t == QLatin1String("S") ? b.TrTotal.toDouble() + costs : b.TrTotal.toDouble() - costs;
            b.TrPrice = net / b.TrUnits.toDouble();
        }
        Text(5)->setText(FormatNumber(b.TrPrice, PriceFmt2Of(app_.settings)));
        if (!b.TrUnits.isZero()) {
            b.TrAvgCost = b.TrTotal.toDouble() / b.TrUnits.toDouble();
            Text(8)->setText(FormatNumber(b.TrAvgCost, PriceFmt4Of(app_.settings)));
        }
    } else if (t == QLatin1String("C")) {
        Money months;
        if (!takeMoney(7, MonthsFormat, months))
            return;
        const auto m = CInt(months.toDouble());
        if (!m)
            refuseNumber(7);
        b.DpMonths = m.value_or(0);
    }
}

void PFData::extendedLostFocus(int box)
{
    TranBuffer& b = app_.tran;
    if (NormType(b.TrType) != QLatin1String("D"))
        return;
    Money* fields[6] = {&b.DvExt1, &b.DvExt2, &b.DvExt3, &b.DvExt4, &b.DvExt5, &b.DvExt6};
    if (takeMoney(box, MoneyBoxFormat, *fields[box - 9]))
        totalDividend();
}

void PFData::Text17_LostFocus()
{
    TranBuffer& b = app_.tran;
    if (!takeUnits(17, b.TrUnits))
        return;
    if (b.TrUnits < Money{} && askSign(equitySignText(), QStringLiteral("Units"))) {
        b.TrUnits = -b.TrUnits;
        Text(17)->setText(PlainForm(b.TrUnits));
        focusLater(Text(18));
        return;
    }
    if (b.TrUnits.isZero())
        return;
    const QString fmt = PriceFmt2Of(app_.settings);
    if (!Text(19)->text().isEmpty()) {
        b.TrPrice = b.TrTotal.toDouble() / b.TrUnits.toDouble();
        Text(18)->setText(FormatNumber(b.TrPrice, fmt));
        b.TrAvgCost = Val(Text(18)->text());
    } else {
        // No total yet: the dividend is what is reinvested.
        const Money dividend = ValMoney(Label(32)->text());
        b.TrPrice = Val(FormatNumber(dividend.toDouble() / b.TrUnits.toDouble(), fmt));
        Text(18)->setText(FormatNumber(b.TrPrice, fmt));
        b.TrAvgCost = b.TrPrice;
        Text(19)->setText(Label(32)->text());
        b.TrTotal = ValMoney(Text(19)->text());
    }
}

void PFData::Text18_LostFocus()
{
    TranBuffer& b = app_.tran;
    if (!takePrice(18, b.TrPrice))
        return;
    if (b.TrPrice < 0 && askSign(equitySignText(), QStringLiteral("Units"))) {
        b.TrPrice = -b.TrPrice;
        Text(18)->setText(PlainForm(b.TrPrice));
    }
    if (Text(19)->text().isEmpty() && b.TrUnits.isZero())
        return;
    // Units x price in fixed point, shown to three decimals.
    const auto total = UnitsTimesPrice(b.TrUnits, b.TrPrice);
    if (!total) {
        refuseNumber(18);
        return;
    }
    Text(19)->setText(FormatMoney(*total, TotalFormat));
    b.TrTotal = ValMoney(Text(19)->text());
    if (!b.TrUnits.isZero())
        b.TrAvgCost = b.TrPrice;
}

void PFData::Text19_LostFocus()
{
    TranBuffer& b = app_.tran;
    Money total;
    if (!takeMoney(19, MoneyBoxFormat, total) || Text(19)->text().isEmpty())
        return;
    b.TrTotal = total;
    if (!b.TrUnits.isZero())
        b.TrPrice = b.TrTotal.toDouble() / b.TrUnits.toDouble();
    Text(18)->setText(FormatNumber(b.TrPrice, PriceFmt2Of(app_.settings)));
    if (!b.TrUnits.isZero())
        b.TrAvgCost = Val(Text(18)->text());
}

void PFData::Text21_LostFocus()
{
    TranBuffer& b = app_.tran;
    const QString t = NormType(b.TrType);
    const QString fmt = PriceFmt2Of(app_.settings);
    if (t == QLatin1String("D")) {
        Text(21)->setText(FormatText(Text(21)->text(), fmt));
        return;
    }
    if (!takeMoney(21, fmt, b.TrGST))
        return;
    if (b.TrGST < Money{}
        && askSign(QStringLiteral("All entries should be entered as a positive figure. Do you wish to change the data ?"),
                   QStringLiteral("GST"))) {
        b.TrGST = -b.TrGST;
        Text(21)->setText(PlainForm(b.TrGST));
    }
    if (IsShareTradeType(t))
        recalTCost(21);
}

void PFData::chargeLostFocus(int box)
{
    TranBuffer& b = app_.tran;
    const QString t = NormType(b.TrType);
    const QString fmt = PriceFmt2Of(app_.settings);
    if (IsShareTradeType(t)) {
        Money& charge = box == 22 ? b.TrBrokerage : b.TrStampDuty;
        if (!takeMoney(box, fmt, charge))
            return;
        if (charge < Money{} && askSign(equitySignText(), QStringLiteral("Units"))) {
            charge = -charge;
            Text(box)->setText(PlainForm(charge));
        }
        b.TrCharges = b.TrBrokerage + b.TrStampDuty;
        if (box == 23 || !Text(6)->text().isEmpty())
            Text(6)->setText(FormatMoney(b.TrCharges, fmt));
        if (box == 22 || !Text(7)->text().isEmpty())
            recalTCost(box);
    } else if (t == QLatin1String("D")) {
        Money& amount = box == 22 ? b.DvFranked : b.DvImputed;
        if (!takeMoney(box, MoneyBoxFormat, amount))
            return;
        if (amount < Money{} && askSign(equitySignText(), QStringLiteral("Dividends"))) {
            amount = -amount;
            Text(box)->setText(FormatMoney(amount, MoneyBoxFormat));
        }
        totalDividend();
    } else {
        Text(box)->setText(FormatText(Text(box)->text(), fmt));
    }
}

// ---- the code, holder number and instalment ----

void PFData::Text1_LostFocus()
{
    if (SkipCodeCheck)
        return;
    TranBuffer& b = app_.tran;
    HandOver& h = app_.hand;
    const bool security = UsesSecurityCodeList(NormType(b.TrType));
    QLineEdit* box = Text(1);
    if (box->text().trimmed().isEmpty()) {
        if (security)
            FindSRN(box->text());
        b.TrCode = box->text();
        b.TrClassNo.clear();
        return;
    }
    const CodeListKind kind = security ? CodeListKind::Asx : CodeListKind::Misc;
    if (security)
        box->setText(box->text().toUpper().trimmed());
    h.CodeSought = box->text().toUpper();
    std::optional<EntryCode> found;
    FileError err;
    {
        BusyPointer busy(app_.shell);
        err = FindEntryCode(app_, kind, h.CodeSought, found);
    }
    if (err) {
        if (app_.prompter)
            ShowFileError(*app_.prompter, err);
        return;
    }
    if (found) {
        // Shown trimmed, as a pick or a new code is: padded to its field, the box refused a key
        // typed at its end.
        box->setText(found->code.trimmed());
        Label(4)->setText(found->name.trimmed().toUpper());
        if (security) {
            h.PickCode = found->code;
            h.PickName = found->name;
            h.PickClass = found->indClass;
            FileError classUnread;
            h.PickClassName = h.PickClass.trimmed().isEmpty()
                                ? QString()
                                : GetIndustryClassName(app_.settings.SysPath, h.PickClass.trimmed(), &classUnread);
            if (classUnread)  // told, never taken for a class without a name
                ShowFileError(*app_.prompter, classUnread);
            const bool named = !h.PickClassName.isEmpty() && h.PickClassName != UnknownClass;
            Label(3)->setText(named ? h.PickClass + QLatin1Char(' ') + h.PickClassName : QString());
            b.TrClassNo = h.PickClass;
            SrnFromList = false;
            FindSRN(box->text());
        } else {
            b.TrClassNo.clear();
            if (Text(2)->text().trimmed().isEmpty()) {
                Text(2)->setText(FormatShortDmy(app_.today()));
                Text(2)->selectAll();
            }
        }
        b.TrCode = box->text();
        if (!Text(2)->text().trimmed().isEmpty())
            Text(2)->selectAll();
        return;
    }

    // Not in the list: offered to the add-a-code dialog.
    NewASX dlg(app_, this);
    dlg.prepare(security ? NewCodeMode::Share : NewCodeMode::Misc, box->text().toUpper());
    const bool saved = runDialog(Win::NewASX, dlg) == QDialog::Accepted;
    h.SubMode = 0;
    if (saved) {
        box->setText(h.PickCode);
        Label(4)->setText(h.PickName);
        if (security) {
            const bool named = !h.PickClassName.isEmpty() && h.PickClassName != UnknownClass;
            Label(3)->setText(named ? h.PickClassName : QString());
        }
    } else if (security) {
        box->clear();
        Label(4)->clear();
    }
    // The class of the code now in the box: the one just added, else none.
    b.TrClassNo = saved && security ? NewCodeClassId(dlg.Combo1->currentText()) : QString();
    if (Text(2)->text().trimmed().isEmpty())
        Text(2)->setText(FormatShortDmy(app_.today()));
    b.TrCode = box->text().trimmed().toUpper();
    // The date proposed is selected, so that a date typed replaces it rather than joining it.
    focusLater(Text(2), true);
}

void PFData::FindSRN(const QString& code)
{
    if (code.trimmed().isEmpty())
        return;
    bool failed = false;
    const auto srn = vemo::FindSRN(app_, code, &failed);
    if (failed)
        return;
    if (srn) {
        app_.tran.TrSRN = *srn;
        SrnFromList = true;
        Text(15)->setText(*srn);
    } else {
        Text(15)->clear();
    }
}

void PFData::Text15_LostFocus()
{
    TranBuffer& b = app_.tran;
    b.TrSRN = Text(15)->text().trimmed();
    if (SrnFromList)
        return;
    KeepSrnList(app_, b.TrCode, b.TrSRN);
}

int PFData::runDialog(const QString& name, QDialog& dlg)
{
    if (app_.shell)
        app_.shell->adoptWindow(name, &dlg);
    return execDialog(dlg);
}

void PFData::FindFirstInst()
{
    TranBuffer& b = app_.tran;
    std::vector<InstCandidate> candidates;
    if (FileError e = FindInstCandidates(app_, b.TrCode, b.TrType, candidates)) {
        if (app_.prompter)
            ShowFileError(*app_.prompter, e);
        return;
    }
    if (candidates.empty()) {
        // Behind a link into a folder that is away the trades are not known to hold none.
        if (app_.prompter
            && NoDataIsTrue(app_.prompter, dataFile(app_.settings.DataPath, app_.pf.EqyFile.trimmed()), NoInitialInstalmentTitle))
            app_.prompter->message(NoInitialInstalmentText(b.TrCode), NoInitialInstalmentTitle);
        return;
    }
    if (candidates.size() == 1) {
        takeOverInstalment(candidates.front().recNo);
        return;
    }
    app_.hand.PickNo = 0;
    InstList dlg(app_, InstListLines(candidates), this);
    connect(&dlg, &InstList::cancelled, this, &PFData::instalmentListCancelled);
    runDialog(Win::InstList, dlg);
    for (const InstCandidate& c : candidates)
        if (c.recNo == app_.hand.PickNo)
            takeOverInstalment(c.recNo);
}

// Cancel (Escape) in the list of initial purchases empties the form: asked first when an entry
// was typed, No (the default) keeping it.
void PFData::instalmentListCancelled()
{
    if (!holdsTypedEntry() || MayDropTypedEntry(app_, DataEntryTitle, EmptyFormAndLoseIt))
        Command3_Click();
}

void PFData::takeOverInstalment(qint64 recNo)
{
    TranBuffer& b = app_.tran;
    EqyRecord r;
    const RecordFile<EqyRecord> file(dataFile(app_.settings.DataPath, app_.pf.EqyFile.trimmed()));
    if (FileError e = file.read(recNo, r)) {
        if (app_.prompter)
            ShowFileError(*app_.prompter, e);
        return;
    }
    if (r.TranType.trimmed() != QLatin1String("1"))
        return;
    Text(16)->setText(r.Broker.trimmed());
    b.TrBroker = Text(16)->text().trimmed();
    Text(15)->setText(r.SrnNo.trimmed());
    b.TrSRN = Text(15)->text().trimmed();
    if (app_.settings.BankON) {
        Text(20)->setText(r.BankAcct.trimmed());
        b.TrBankAc = Text(20)->text().trimmed();
    } else {
        b.TrBankAc.clear();
    }
    Text(4)->setText(FormatUnits(r.Holding));
    b.TrUnits = ValMoney(Text(4)->text());
    b.TrInstDate = r.TranDate.trimmed();
    b.TrSeq = r.SeqNo;
    QWidget* next = Text(4);
    if (!b.TrBroker.isEmpty())
        next = Text(16);
    else if (!b.TrSRN.isEmpty())
        next = Text(15);
    else if (app_.settings.BankON && !b.TrBankAc.isEmpty())
        next = Text(20);
    focusLater(next);
    InstPicked = true;
}

// ---- the pick-lists ----

void PFData::Picture1_Click()
{
    HandOver& h = app_.hand;
    // A list that keeps its unsaved edits is shown as it is, in place of a new pick.
    if (!unloadUnlessKept(app_.shell, Win::ASXList)) {
        app_.shell->openWindow(Win::ASXList);
        return;
    }
    h.CodeListRow = 0;
    SkipCodeCheck = true;
    h.FromEntry = true;
    h.ModeCode = 0;
    h.CodeSought = Text(1)->text().trimmed().toUpper();
    const bool security = UsesSecurityCodeList(NormType(app_.tran.TrType));
    const CodeListKind kind = security ? CodeListKind::Asx : CodeListKind::Misc;
    if (!SeekCodeListRow(app_, kind)) {
        SkipCodeCheck = false;
        return;
    }
    app_.report.RepKey = security ? AsxListKey : MiscListKey;
    h.PickTarget = CodePickTarget::of(this);
    if (app_.shell)
        app_.shell->openWindow(Win::ASXList);
    SkipCodeCheck = false;
}

AfterPick PFData::receiveCodePick(const CodePick& pick)
{
    typed_ = true;
    Text(1)->setText(pick.code.toUpper());
    Label(4)->setText(pick.name.trimmed().toUpper());
    if (pick.list == CodeListKind::Asx)
        Label(3)->setText(pick.indClass);
    app_.tran.TrClassNo = pick.list == CodeListKind::Asx ? pick.indClass : QString();
    if (Text(2)->text().trimmed().isEmpty())
        Text(2)->setText(FormatShortDmy(app_.today()));
    // The keyboard comes back here, not to the list about to be hidden.
    ActivateWindowFrame(this);
    return AfterPick::HideList;
}

void PFData::Picture2_Click()
{
    app_.hand.CallerTag = QStringLiteral("DataEntry");
    app_.hand.BrokerHINText = Text(16)->text().trimmed();
    app_.hand.HinTarget = HinPickTarget::of(this);
    if (app_.shell)
        app_.shell->openWindow(Win::BrokerH);
}

void PFData::Picture3_Click()
{
    app_.hand.ActForm = Win::PFData;
    app_.hand.BankTarget = BankPickTarget::of(this);
    if (app_.shell)
        app_.shell->openWindow(Win::BankList);
}

void PFData::receiveBankAccount(int account) { Text(20)->setText(QString::number(account)); }

void PFData::receiveHinRow(int row)
{
    typed_ = true;
    Text(16)->setText(QString::number(row));
}
QString PFData::hinPickTitle() const { return QStringLiteral("Portfolio Data Entry"); }
void PFData::receiveSrn(const QString& srn)
{
    typed_ = true;
    Text(15)->setText(srn);
}
QString PFData::srnCodeSought() const { return Text(1)->text().trimmed().toUpper(); }

void PFData::Picture4_Click()
{
    app_.hand.CallerTag = QStringLiteral("DataEntry");
    app_.hand.SrnTarget = SrnPickTarget::of(this);
    if (app_.shell && app_.shell->openWindowModal(Win::SRNO) != ModalResult::NotShown)
        Text(15)->setFocus();
}

// ---- SAVE ----

void PFData::Command1_Click()
{
    if (saving_)
        return;
    if (instalmentWaiting_) {
        // The type is not chosen yet: its number first, the entry is saved by the next SAVE.
        chooseWaitingInstalment();
        return;
    }
    saving_ = true;
    // SAVE is disabled while it runs, which moves the keyboard on; a save that writes nothing
    // gives it back, so that the next Enter is not taken by CLOSE.
    const QPointer<QWidget> keyboard = isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : nullptr;
    Command1->setEnabled(false);
    if (!boxesTaken()) {
        saveFinished();
        return;
    }
    // The details saved are those shown: the box is also filled without being left (an initial
    // instalment's on the way to its units, a reinvestment's by its layout).
    app_.tran.TrDetails = Text(3)->text().trimmed();
    const EntryForm form{Text(1)->text(),
                         Text(2)->text(),
                         Text(3)->text().trimmed().isEmpty(),
                         Text(15)->text().trimmed().isEmpty(),
                         Text(16)->text().trimmed().isEmpty(),
                         Text(20)->text(),
                         Text(20)->isVisibleTo(this),
                         Combo1->isVisibleTo(this) ? Combo1->currentText() : QString()};
    const bool instalment = IsInstalmentType(NormType(app_.tran.TrType));
    const SaveResult r = SaveEntry(app_, form);
    switch (r.outcome) {
    case SaveOutcome::Incomplete:
    case SaveOutcome::Refused: {
        QWidget* target = r.bankBoxFocus ? Text(20) : nullptr;
        switch (r.focus) {
        case EntryBox::Code: target = Text(1); break;
        case EntryBox::Date: target = Text(2); break;
        case EntryBox::Units: target = Text(4); break;
        case EntryBox::Amount: target = Text(5); break;
        case EntryBox::None: break;
        }
        if (target)
            focusLater(target, true);
        saveFinished();
        return;
    }
    case SaveOutcome::NotWritten:
        saveFinished();
        if (keyboard)
            focusLater(keyboard);
        return;
    case SaveOutcome::SaleHandOver:
        RememberBankAccount(r.account);
        handOverSale(r);
        break;
    case SaveOutcome::Saved:
        RememberBankAccount(r.account);
        afterSave(true, instalment);
        break;
    case SaveOutcome::NothingToDo:
        break;
    }
    SkipCodeCheck = false;
    InstPicked = false;
    Label(5)->clear();
    saveFinished();
}

// SAVE checks every box shown as if it had been left with Enter: a text that is no number (a
// date typed into the units box would otherwise save as 1 unit) is refused with the box's
// own message, the first in the tab order; a trade's units or price below zero gets the
// box's question again, and No keeps the entry in the window.
bool PFData::boxesTaken()
{
    for (QWidget* f = Text(1)->nextInFocusChain(); f && f != Text(1); f = f->nextInFocusChain()) {
        int box = 0;
        for (int n = 1; n <= 23 && !box; ++n)
            if (text_[size_t(n)] == f)
                box = n;
        if (!isAmountBox(box) || box == 8 || !f->isVisibleTo(this) || !f->isEnabled())
            continue;
        if (app_.prompter && !IsValidNumber(*app_.prompter, Text(box)->text())) {
            focusLater(Text(box), true);
            return false;
        }
    }
    TranBuffer& b = app_.tran;
    if (!IsShareTradeType(NormType(b.TrType)))
        return true;
    if (b.TrUnits < Money{}) {
        if (!askSign(equitySignText(), QStringLiteral("Units"))) {
            focusLater(Text(4), true);
            return false;
        }
        b.TrUnits = -b.TrUnits;
        Text(4)->setText(PlainForm(b.TrUnits));
    }
    if (b.TrPrice < 0) {
        if (!askSign(equitySignText(), QStringLiteral("Units"))) {
            focusLater(Text(5), true);
            return false;
        }
        b.TrPrice = -b.TrPrice;
        Text(5)->setText(PlainForm(b.TrPrice));
    }
    // The total as leaving the units box gives it (a Yes to its sign question there leaves
    // the total of the negative units standing).
    if (!Text(7)->text().isEmpty())
        recalTCost(4);
    return true;
}

void PFData::saveFinished()
{
    saving_ = false;
    Command1->setEnabled(true);
}

// Written: the entry is cleared (it is never written twice); "SAVED" only when everything
// was written.
void PFData::afterSave(bool saved, bool instalment)
{
    ResetTranTotals(app_.tran);
    app_.tran.TrInstDate.clear();
    app_.tran.TrSeq = 0;
    ClearEquityEntry();
    typed_ = false;
    if (saved && app_.shell)
        app_.shell->showSaved(true);
    if (app_.shell)
        app_.shell->processEvents();
    if (instalment) {
        chooseType(0);  // back to "Buy"
        return;
    }
    focusLater(Text(1), true);
}

// The sale is written by the mark-off window; "SAVED" once it has written everything.
void PFData::handOverSale(const SaveResult& r)
{
    switch (MarkOffSale(app_, {app_.tran.TrUnits, r.ymd, r.account, {}, {}}, this, execDialog)) {
    case SaleOutcome::Refused:
        focusLater(Text(4), true);
        break;
    case SaleOutcome::Cancelled:
        break;
    case SaleOutcome::Saved:
        afterSave(true, false);
        break;
    }
}

} // namespace vemo
