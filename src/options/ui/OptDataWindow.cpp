#include "options/ui/OptDataWindow.h"
#include "reflists/CodeLookups.h"
#include "options/OptionAmounts.h"
#include "options/OptionKinds.h"
#include "options/OptionSave.h"
#include "entry/EntryAmounts.h"
#include "entry/EntryChecks.h"
#include "entry/EntryCodes.h"
#include "entry/ui/BuyListDialog.h"
#include "entry/ui/EntryBoxes.h"
#include "reflists/CodeLists.h"
#include "reflists/NewCode.h"
#include "reflists/ui/NewASXDialog.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/Numbers.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace vemo {

namespace {

const QColor OptNavy(0, 0, 128);
const QColor OptDarkRed(192, 0, 0);
// The window's own size: 8220 by 5415 twips.
constexpr int DesignWidth = 548;
constexpr int DesignHeight = 361;
constexpr int ShareSaleWaiting = 9999;

// The boxes whose Enter is a numeric check followed by Tab.
bool isNumberBox(int n) { return n == 3 || n == 8 || (n >= 9 && n <= 13) || n == 15; }
constexpr int Boxes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20};

QString optionsSignText()
{
    return QStringLiteral("All entries in the OPTIONS section should be entered as a positive figure. The system "
                          "handles the rest.Do you wish to change the data ?");
}
QString gstSignText()
{
    return QStringLiteral("All entries in the Options section of the system should be entered as a positive "
                          "figure. The system handles the rest.Do you wish to change the data ?");
}

} // namespace

OptData::OptData(App& app, QWidget* parent) : QWidget(parent), app_(app)
{
    setObjectName(Win::OptData);
    setWindowTitle(QStringLiteral("PUT & CALL OPTIONS - TRANSACTION ENTRY"));
    execDialog = [](QDialog& d) { return d.exec(); };
    buildControls();

    // The load.
    app_.hand.EntryOpen = true;
    Loading = true;
    Option1_Click(0);  // "CALL - Buy"; the first choice resets the entry
    Loading = false;
    Text(8)->setText(QStringLiteral("1000"));
    Text(4)->setText(FormatShortDmy(app_.today()));
    // The account of the last entry posted, as in the share entry.
    if (app_.settings.BankON)
        Text(20)->setText(RememberedBankAccountTold(app_, windowTitle()));
    CodeUnchanged = true;
    CodeFound = false;
    Picture1->setToolTip(QStringLiteral("Displays ASX list"));
    Picture3->setToolTip(QStringLiteral("Displays bought contracts "));
    Picture2->setToolTip(QStringLiteral("Displays Broker/HIN details"));
    installWindowKeys(this);
}

OptData::~OptData()
{
    // QWidget's own destructor still moves the focus: this window is no longer there to hear it.
    disconnect(focusWatch_);
    app_.hand.EntryOpen = false;
    app_.hand.FromEntry = false;
}

void OptData::buildControls()
{
    // The window keeps its designed size inside the main window's child area: small type.
    QFont small = font();
    if (QFontInfo(small).pointSizeF() > 8)
        small.setPointSizeF(8);
    setFont(small);

    auto lineEdit = [this](int n, int maxLength, int chars) {
        return text_[size_t(n)] = MakeEntryBox(this, n, maxLength, chars, this);
    };
    auto label = [this](int n, const QString& caption) { return label_[size_t(n)] = MakeEntryLabel(this, n, caption); };
    auto pictureButton = [this](const char* name) { return MakeListButton(this, name); };
    // A box with its list button on the left.
    auto withButton = [this](QToolButton* button, QLineEdit* box) { return BoxWithButton(this, box, button, true); };

    // The top row: the code with its list button and name, the kind in large type.
    label(1, QStringLiteral("Option Code"));
    lineEdit(1, 6, 7);
    Picture1 = pictureButton("Picture1");
    label(16, QStringLiteral("List"));
    label(4, QString())->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 14);
    label(29, QStringLiteral("Transaction Type"));
    label(30, QString());
    QFont big = Label(30)->font();
    big.setPointSize(18);
    big.setBold(true);
    Label(30)->setFont(big);
    SetForeColour(Label(30), OptDarkRed);
    Label(30)->setAlignment(Qt::AlignCenter);

    // Option Series.
    label(20, QStringLiteral("Original Contract No"));
    lineEdit(14, 12, 9);
    Picture3 = pictureButton("Picture3");
    label(5, QStringLiteral(" Expiry Date  ( d/m/yy )"));
    lineEdit(2, 0, 8);
    label(6, QStringLiteral("Strike Price"));
    lineEdit(3, 0, 8);
    auto* dateCaption = new QLabel(QStringLiteral("Contract Date  ( d/m/yy )"), this);
    dateCaption->setObjectName(QStringLiteral("Label2_8"));
    lineEdit(4, 15, 8);
    label(8, QStringLiteral("Broker"));
    lineEdit(5, 6, 7);
    Picture2 = pictureButton("Picture2");
    label(41, QStringLiteral("Bank a/c"));
    lineEdit(20, 15, 4);
    Picture4 = pictureButton("Picture4");
    label(33, QStringLiteral("Contract No"));
    lineEdit(6, 12, 9);
    label(14, QStringLiteral("Memo        30 chrs max."));
    lineEdit(7, 30, 12);

    // Transaction Details.
    label(9, QStringLiteral("CALL Contracts Sold"));
    lineEdit(9, 15, 8);
    label(10, QStringLiteral("Contract Price"));
    lineEdit(10, 0, 8);
    label(11, QStringLiteral("Commission / Fees"));
    lineEdit(11, 15, 8);
    label(21, QStringLiteral("GST Paid"));
    lineEdit(15, 0, 8);
    label(12, QStringLiteral("Total Cost"));
    lineEdit(12, 0, 8);
    label(13, QStringLiteral("Ave Contract Cost"));
    lineEdit(13, 0, 8);
    label(7, QStringLiteral("Units per contract"));
    lineEdit(8, 0, 8);
    label(15, QStringLiteral("Total Option Units"));
    label(18, QString());
    label(17, QStringLiteral("Ave Opt. Unit Cost"));
    label(19, QString());
    for (int n : {18, 19}) {
        Label(n)->setFrameShape(QFrame::Panel);
        Label(n)->setFrameShadow(QFrame::Sunken);
        Label(n)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label(n)->setFixedWidth(Text(9)->width());
    }

    // The choices, top to bottom as the window shows them.
    frames_[0] = new QGroupBox(QStringLiteral("Transaction Types"), this);
    frames_[1] = new QGroupBox(QStringLiteral("Option Series"), this);
    frames_[2] = new QGroupBox(QStringLiteral("Transaction Details"), this);
    for (int i = 0; i < 3; ++i)
        frames_[size_t(i)]->setObjectName(QStringLiteral("Frame%1").arg(i + 1));
    auto* types = new QGridLayout(frames_[0]);
    types->setVerticalSpacing(0);
    types->setContentsMargins(4, 2, 4, 2);
    int row = 0;
    for (const OptionChoice& c : OptionChoices()) {
        auto* b = new QRadioButton(c.caption, frames_[0]);
        b->setObjectName(QStringLiteral("Option1_%1").arg(c.index));
        b->setToolTip(c.toolTip);
        option_[size_t(c.index)] = b;
        auto* code = new QLabel(c.code, frames_[0]);
        code->setObjectName(QStringLiteral("Label2_%1").arg(c.index == ExpiredChoice ? 13 : c.index));
        codeLabel_[size_t(c.index)] = code;
        types->addWidget(b, row, 0);
        types->addWidget(code, row, 1);
        ++row;
        const int index = c.index;
        connect(b, &QRadioButton::clicked, this, [this, index] { Option1_Click(index); });
        b->installEventFilter(this);  // a click's press, which gives the button the keyboard
    }

    auto* series = new QGridLayout(frames_[1]);
    series->setVerticalSpacing(2);
    series->setContentsMargins(4, 2, 4, 2);
    const std::pair<QWidget*, QWidget*> seriesRows[] = {
        {Label(20), withButton(Picture3, Text(14))}, {Label(5), Text(2)}, {Label(6), Text(3)},
        {dateCaption, Text(4)}, {Label(8), withButton(Picture2, Text(5))}, {Label(41), withButton(Picture4, Text(20))},
        {Label(33), Text(6)}, {Label(14), Text(7)}};
    // Long captions take two lines rather than push the boxes out of the window.
    for (auto [caption, box] : seriesRows)
        static_cast<QLabel*>(caption)->setWordWrap(true);
    row = 0;
    for (auto [caption, box] : seriesRows) {
        if (caption == Label(20)) {
            // The contract number's caption ("Original Buy Contract No" for an exercise) is the
            // longest: it stands over its box, as wrapped beside it in a small window it was cut.
            series->addWidget(caption, row, 0, 1, 2);
            ++row;
            series->addWidget(box, row, 1, Qt::AlignLeft);
        } else {
            series->addWidget(caption, row, 0);
            series->addWidget(box, row, 1, Qt::AlignLeft);
        }
        ++row;
    }
    series->setRowStretch(row, 1);

    auto* details = new QGridLayout(frames_[2]);
    details->setVerticalSpacing(2);
    details->setContentsMargins(4, 2, 4, 2);
    const std::pair<int, QWidget*> detailRows[] = {{9, Text(9)},   {10, Text(10)}, {11, Text(11)},
                                                   {21, Text(15)}, {12, Text(12)}, {13, Text(13)},
                                                   {7, Text(8)},   {15, Label(18)}, {17, Label(19)}};
    row = 0;
    for (auto [caption, box] : detailRows) {
        Label(caption)->setWordWrap(true);
        details->addWidget(Label(caption), row, 0);
        details->addWidget(box, row, 1, Qt::AlignLeft);
        ++row;
    }
    details->setRowStretch(row, 1);

    Command1 = new QPushButton(QStringLiteral("SAVE"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("CLOSE"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(QStringLiteral("RESET"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    for (QPushButton* b : {Command1, Command2, Command3})
        b->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &OptData::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &OptData::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &OptData::Command3_Click);
    connect(Picture1, &QToolButton::clicked, this, &OptData::Picture1_Click);
    OpenListByKeys(Text(1), Picture1);
    connect(Picture2, &QToolButton::clicked, this, &OptData::Picture2_Click);
    connect(Picture3, &QToolButton::clicked, this, &OptData::GetOptBuys);
    connect(Picture4, &QToolButton::clicked, this, &OptData::Picture4_Click);

    // What the boxes copy into the entry buffer as they change.
    TranBuffer& b = app_.tran;
    connect(Text(1), &QLineEdit::textChanged, this, [this, &b](const QString& t) {
        CodeUnchanged = false;
        b.TrCode = t.trimmed().toUpper();
    });
    connect(Text(2), &QLineEdit::textChanged, this, [&b](const QString& t) { b.OpExpiry = t.trimmed(); });
    connect(Text(3), &QLineEdit::textChanged, this, [&b](const QString& t) { b.OpStrike = ValMoney(t); });
    connect(Text(4), &QLineEdit::textChanged, this, [&b](const QString& t) { b.TrDate = t; });
    connect(Text(5), &QLineEdit::textChanged, this, [&b](const QString& t) { b.TrBroker = t.trimmed(); });
    connect(Text(14), &QLineEdit::textChanged, this, [&b](const QString& t) { b.OpContract = t.trimmed(); });
    connect(Text(20), &QLineEdit::textChanged, this, [&b](const QString& t) { b.TrBankAc = t.trimmed(); });
    // A code or contract number typed by hand is no longer the contract picked.
    connect(Text(1), &QLineEdit::textEdited, this, [this] { OrigRecNo = 0; });
    connect(Text(14), &QLineEdit::textEdited, this, [this] { OrigRecNo = 0; });
    // Where the keyboard was before a kind's button took it.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (isKindButton(now))
            beforeKind_ = old && isAncestorOf(old) ? old : nullptr;
    });
    // What is typed into the boxes is the entry a close would throw away.
    for (int n : Boxes)
        if (n != 20)  // the bank account stays from entry to entry
            connect(Text(n), &QLineEdit::textEdited, this, [this, n] {
                typed_ = true;
                typedBoxes_.set(size_t(n));
            });

    // The code across the top, the three groups, the buttons at the foot.
    auto* codeRow = new QHBoxLayout;
    codeRow->setSpacing(4);
    codeRow->addWidget(Label(1));
    codeRow->addWidget(Text(1));
    codeRow->addWidget(Picture1);
    codeRow->addWidget(Label(16));
    codeRow->addStretch();
    auto* codeColumn = new QVBoxLayout;
    codeColumn->setSpacing(1);
    codeColumn->addLayout(codeRow);
    codeColumn->addWidget(Label(4));
    auto* kindColumn = new QVBoxLayout;
    kindColumn->setSpacing(0);
    kindColumn->addWidget(Label(29), 0, Qt::AlignHCenter);
    kindColumn->addWidget(Label(30), 0, Qt::AlignHCenter);
    auto* top = new QHBoxLayout;
    top->addSpacing(frames_[0]->sizeHint().width() / 2);
    top->addLayout(codeColumn, 1);
    top->addLayout(kindColumn);
    auto* groups = new QHBoxLayout;
    groups->setSpacing(4);
    groups->addWidget(frames_[0]);
    groups->addWidget(frames_[1]);
    groups->addWidget(frames_[2]);
    auto* foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(Command1);
    foot->addWidget(Command2);
    foot->addWidget(Command3);
    foot->addStretch();
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 2, 4, 4);
    lay->setSpacing(2);
    lay->addLayout(top);
    lay->addLayout(groups, 1);
    lay->addLayout(foot);

    // Enter moves on in this order; hidden boxes are passed over.
    const std::vector<QWidget*> order{Text(1),  Text(14), Text(2),  Text(3),  Text(4),  Text(5),  Text(20),
                                      Text(6),  Text(7),  Text(9),  Text(10), Text(11), Text(15), Text(12),
                                      Text(13), Text(8),  Command1, Command2, Command3};
    for (size_t k = 1; k < order.size(); ++k)
        setTabOrder(order[k - 1], order[k]);
    QWidget* previous = Command3;
    for (const OptionChoice& c : OptionChoices()) {
        setTabOrder(previous, option_[size_t(c.index)]);
        previous = option_[size_t(c.index)];
    }
}

// ---- window events ----

void OptData::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    const bool shell = app_.shell != nullptr;
    Picture1->setEnabled(shell && app_.shell->isWindowAvailable(Win::ASXList));
    Picture2->setEnabled(shell && app_.shell->isWindowAvailable(Win::BrokerH));
    Picture4->setEnabled(shell && app_.shell->isWindowAvailable(Win::BankList));
    if (!firstShow_)
        return;
    firstShow_ = false;
    QWidget* frame = windowFrame(this);
    layout()->activate();
    const QSize need = frame == this ? minimumSizeHint() : frame->minimumSizeHint();
    QSize size = QSize(DesignWidth, DesignHeight) + (frame->size() - this->size());
    size = size.expandedTo(need);
    if (QWidget* area = frame->parentWidget(); area && frame != this)
        size = size.boundedTo(area->size());
    frame->resize(size);
    if (frame != this)
        frame->move(0, 0);  // the top left of the main window's child area
    focusLater(Text(1));
}

void OptData::closeEvent(QCloseEvent* e)
{
    closing_ = true;  // no box's check while the window goes
    if (holdsTypedEntry() && !MayDropTypedEntry(app_, OptionsEntryTitle)) {
        closing_ = false;
        e->ignore();
        return;
    }
    // A code list that keeps its unsaved edits (its question answered so) stays open.
    unloadUnlessKept(app_.shell, Win::ASXList);
    if (pickList_)
        pickList_->close();
    app_.hand.FromEntry = false;
    app_.hand.FromLedger = false;
    app_.hand.EntryOpen = false;
    app_.report.RepKey.clear();
    QWidget::closeEvent(e);
}

bool OptData::eventFilter(QObject* o, QEvent* e)
{
    if (isKindButton(o)) {
        // A click chooses on the release; the press has moved the keyboard to the button.
        if (e->type() == QEvent::MouseButtonPress)
            clicking_ = true;
        else if (e->type() == QEvent::MouseButtonRelease)
            QTimer::singleShot(0, this, [this] { clicking_ = false; });
        return QWidget::eventFilter(o, e);
    }
    int box = 0;
    for (int n : Boxes)
        if (text_[size_t(n)] == o)
            box = n;
    if (!box)
        return QWidget::eventFilter(o, e);
    if (box == 1 && e->type() == QEvent::KeyPress) {
        // A key typed into the code box (not the Tab that leaves it) turns its lookup on.
        const auto* k = static_cast<QKeyEvent*>(e);
        if (!k->text().isEmpty() && k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab)
            CodeUnchanged = false;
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

void OptData::sendTab() { focusNextChild(); }

void OptData::focusLater(QWidget* w, bool selectAll) { FocusLater(this, w, selectAll); }

int OptData::runDialog(const QString& name, QDialog& dlg)
{
    if (app_.shell)
        app_.shell->adoptWindow(name, &dlg);
    return execDialog(dlg);
}

// ---- the kinds ----

bool OptData::isKindButton(const QObject* w) const
{
    return w && std::find(option_.begin(), option_.end(), w) != option_.end();
}

void OptData::Option1_Click(int index)
{
    // Where the keyboard is as the kind is chosen, and was before a click gave it to the kind's
    // button, taken before any question moves it.
    QWidget* keyboard = QApplication::focusWidget();
    const QPointer<QWidget> beforeClick = std::exchange(clicking_, false) ? beforeKind_ : QPointer<QWidget>();
    if (!Loading && OptionChoiceOf(index).code != ResetKind && resetLosesTypedWork()
        && !MayDropTypedEntry(app_, OptionsEntryTitle, ChangeTypeAndLoseIt)) {
        // Kept: the kind shown stays chosen, and the keyboard goes back where it was: in the
        // box a click came from, on the kind's button an arrow left (it moves on once the
        // choice is made), where Space was pressed.
        QRadioButton* kept = option_[size_t(KindIndex)];
        kept->setChecked(true);
        if (beforeClick)
            focusLater(beforeClick);
        else if (keyboard == kept)
            focusLater(kept);
        return;
    }
    KindIndex = index;
    if (!option_[size_t(index)]->isChecked())
        option_[size_t(index)]->setChecked(true);
    ChangeOptCol();
    SetOptionCaptions();
    app_.tran.TrType = Label(30)->text().trimmed();
    const bool expired = index == ExpiredChoice;
    Command1->setEnabled(!expired);
    Command3->setEnabled(!expired);
    if (!expired) {
        if (!Loading)
            focusLater(Text(1));
        return;
    }
    runExpiry();
}

void OptData::ChangeOptCol()
{
    for (int i = 0; i < 13; ++i)
        SetForeColour(option_[size_t(i)], i == KindIndex ? OptDarkRed : OptNavy);
}

void OptData::SetOptionCaptions()
{
    const QString code = OptionChoiceOf(KindIndex).code;
    Label(30)->setText(code);
    KindCode = code;
    const OptionCaptions c = CaptionsOf(code);
    Label(9)->setText(c.label9);
    auto captioned = [this](int label, QWidget* box, const QString& caption) {
        if (!caption.isEmpty())
            Label(label)->setText(caption);
        Label(label)->setVisible(!caption.isEmpty());
        box->setVisible(!caption.isEmpty());
    };
    captioned(10, Text(10), c.label10);
    captioned(12, Text(12), c.label12);
    captioned(13, Text(13), c.label13);
    captioned(15, Label(18), c.label15);
    captioned(17, Label(19), c.label17);
    captioned(20, Text(14), c.label20);
    Picture3->setVisible(!c.label20.isEmpty());
    for (auto [label, box] : {std::pair{7, Text(8)}, std::pair{11, Text(11)}, std::pair{21, Text(15)},
                              std::pair{33, Text(6)}}) {
        Label(label)->setVisible(c.amounts);
        box->setVisible(c.amounts);
    }
    if (c.amounts)
        CheckBank();
    else
        BankOFF();
    if (ResetKind != KindCode)
        Command3_Click();
}

void OptData::CheckBank()
{
    const bool on = app_.settings.BankON;
    Label(41)->setVisible(on);
    Text(20)->setVisible(on);
    Picture4->setVisible(on);
}

void OptData::BankOFF()
{
    Label(41)->hide();
    Text(20)->hide();
    Picture4->hide();
}

void OptData::runExpiry()
{
    OptBuys dlg(app_, OptBuys::Mode::Expiry, this);
    dlg.ShowAllOpen(Text(1)->text());
    runDialog(Win::OptBuys, dlg);
}

// ---- RESET and CLOSE ----

void OptData::Command3_Click()
{
    app_.hand.FromEntry = false;
    for (int n : {2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15})
        Text(n)->clear();
    Label(18)->clear();
    Label(19)->clear();
    ResetTranTotals(app_.tran);
    ResetKind = KindCode;
    CodeFound = false;
    OrigRecNo = 0;
    typed_ = false;
    typedBoxes_.reset();
}

bool OptData::resetLosesTypedWork() const
{
    for (int n : {2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15})
        if (typedBoxes_.test(size_t(n)) && Text(n)->isVisibleTo(this) && !Text(n)->text().trimmed().isEmpty())
            return true;
    return false;
}

bool OptData::holdsTypedEntry() const
{
    if (!typed_)
        return false;
    for (int n : Boxes)
        if (n != 20 && Text(n)->isVisibleTo(this) && !Text(n)->text().trimmed().isEmpty())
            return true;
    return false;
}

void OptData::Command2_Click() { closeWindow(this); }

// ---- Enter ----

void OptData::enterPressed(int box)
{
    if (isNumberBox(box)) {
        if (!app_.prompter || IsValidNumber(*app_.prompter, Text(box)->text()))
            sendTab();
        return;
    }
    sendTab();
    if (box != 1)
        return;
    const QString k = NormKind(app_.tran.TrType);
    if (k == QLatin1String("CS") || k == QLatin1String("PS") || k == QLatin1String("CE") || k == QLatin1String("PE"))
        GetOptBuys();
}

// ---- leaving a box ----

void OptData::lostFocus(int box)
{
    TranBuffer& b = app_.tran;
    switch (box) {
    case 1: Text1_LostFocus(); break;
    case 2:
        if (CodeFound)
            dateCheck(2);
        break;
    case 3: TakeMoney(app_, Text(3), PriceFmt2Of(app_.settings), b.OpStrike); break;
    case 4: dateCheck(4); break;
    case 5: b.TrBroker = Text(5)->text().trimmed(); break;
    case 6: b.TrSRN = Text(6)->text().trimmed(); break;
    case 7:
        b.TrDetails = Text(7)->text().trimmed();
        Text(7)->setText(b.TrDetails);
        break;
    case 8: unitsPerContractLeft(); break;
    case 9: case 10: case 11: case 12: case 15: amountLeft(box); break;
    case 14: b.OpContract = Text(14)->text().trimmed(); break;
    case 20: b.TrBankAc = Text(20)->text().trimmed(); break;
    default: break;
    }
}

void OptData::dateCheck(int box)
{
    TranBuffer& b = app_.tran;
    QLineEdit* e = Text(box);
    if (const auto rewritten = DateOnEnter(e->text())) {
        e->setText(*rewritten);
        if (box == 2)
            b.OpExpiry = e->text().trimmed();
        else
            b.TrDate = e->text();
        return;
    }
    const QString message = DateFormatMessage(e->text());
    if (box == 2)
        b.OpExpiry.clear();
    else
        b.TrDate.clear();
    if (app_.prompter)
        app_.prompter->message(message, DateFormatTitle);
}

bool OptData::refuseNumber(int box) { return RefuseNumber(app_, Text(box)); }
bool OptData::askSign(const QString& text, const QString& title) { return AskSign(app_, text, title); }

void OptData::amountLeft(int box)
{
    TranBuffer& b = app_.tran;
    const QString fmt2 = PriceFmt2Of(app_.settings);
    QLineEdit* e = Text(box);
    if (box == 10) {
        if (!TakePrice(app_, e, fmt2, b.TrPrice))
            return;
        if (b.TrPrice < 0 && askSign(EquitiesSignText(), QStringLiteral("Units"))) {
            b.TrPrice = -b.TrPrice;
            e->setText(PlainForm(b.TrPrice));
        }
    } else {
        Money* field = box == 9 ? &b.TrUnits : box == 11 ? &b.TrCharges : box == 15 ? &b.TrGST : &b.TrTotal;
        if (!(box == 9 ? TakeUnits(app_, e, *field) : TakeMoney(app_, e, fmt2, *field)))
            return;
        if (*field < Money{}) {
            const QString text = box == 9 ? optionsSignText() : box == 15 ? gstSignText() : EquitiesSignText();
            if (askSign(text, box == 15 ? QStringLiteral("GST") : QStringLiteral("Units"))) {
                *field = -*field;
                e->setText(PlainForm(*field));
                if (box == 9) {
                    focusLater(Text(10));
                    return;
                }
            }
        }
    }
    if (box == 11 || box == 15) {
        bool overflow = false;
        b.OpUnitsPerContract = ValMoney(Text(8)->text(), &overflow);
        if (overflow) {
            refuseNumber(8);
            return;
        }
        recompute(box);
    } else if (!Text(12)->text().isEmpty()) {
        recompute(box);
    }
}

bool OptData::recompute(int box)
{
    const auto totals = RecalcOptionTotals(app_.tran, app_.settings);
    if (!totals)
        return refuseNumber(box);
    Text(12)->setText(totals->totalText);
    if (totals->averageText)
        Text(13)->setText(*totals->averageText);
    Label(18)->setText(totals->units.totalUnitsText);
    if (totals->units.unitAvgText)
        Label(19)->setText(*totals->units.unitAvgText);
    return true;
}

void OptData::unitsPerContractLeft()
{
    TranBuffer& b = app_.tran;
    bool overflow = false;
    b.OpUnitsPerContract = ValMoney(Text(8)->text(), &overflow);
    if (overflow) {
        refuseNumber(8);
        return;
    }
    const auto units = RecalcOptionUnits(b, app_.settings);
    if (!units) {
        refuseNumber(8);
        return;
    }
    Label(18)->setText(units->totalUnitsText);
    if (units->unitAvgText)
        Label(19)->setText(*units->unitAvgText);
}

// ---- the code ----

void OptData::Text1_LostFocus()
{
    TranBuffer& b = app_.tran;
    HandOver& h = app_.hand;
    QLineEdit* box = Text(1);
    if (CodeUnchanged) {
        b.TrCode = box->text().trimmed().toUpper();
        return;
    }
    box->setText(box->text().toUpper().trimmed());
    h.CodeSought = box->text();
    if (box->text().isEmpty()) {
        b.TrCode.clear();
        return;
    }
    std::optional<EntryCode> found;
    FileError err;
    {
        BusyPointer busy(app_.shell);
        err = FindEntryCode(app_, CodeListKind::Asx, h.CodeSought, found);
    }
    if (err) {
        if (app_.prompter)
            ShowFileError(*app_.prompter, err);
        return;
    }
    if (found) {
        h.PickCode = found->code.trimmed();
        h.PickName = found->name;
        box->setText(h.PickCode);
        Label(4)->setText(h.PickName.trimmed().toUpper());
        CodeFound = true;
        b.TrCode = box->text().trimmed().toUpper();
        return;
    }

    // Not in the list: offered to the add-a-code dialog.
    NewASX dlg(app_, this);
    dlg.prepare(NewCodeMode::Option, box->text().toUpper());
    const bool saved = runDialog(Win::NewASX, dlg) == QDialog::Accepted;
    h.SubMode = 0;
    if (saved) {
        box->setText(h.PickCode);
        Label(4)->setText(h.PickName);
    } else {
        box->clear();
        Label(4)->clear();
    }
    if (Text(4)->text().trimmed().isEmpty())
        Text(4)->setText(FormatShortDmy(app_.today()));
    b.TrCode = box->text().trimmed().toUpper();
    focusLater(Text(2));
}

// ---- the pick-lists ----

void OptData::Picture1_Click()
{
    HandOver& h = app_.hand;
    // A list that keeps its unsaved edits is shown as it is, in place of a new pick.
    if (!unloadUnlessKept(app_.shell, Win::ASXList)) {
        app_.shell->openWindow(Win::ASXList);
        return;
    }
    h.CodeListRow = 0;
    CodeUnchanged = true;
    h.FromEntry = true;
    h.CodeSought = Text(1)->text().trimmed().toUpper();
    if (!SeekCodeListRow(app_, CodeListKind::Asx))
        return;
    app_.report.RepKey = AsxListKey;
    h.PickTarget = CodePickTarget::of(this);
    if (app_.shell)
        app_.shell->openWindow(Win::ASXList);
}

AfterPick OptData::receiveCodePick(const CodePick& pick)
{
    typed_ = true;
    Text(1)->setText(pick.code);
    Label(4)->setText(pick.name);
    if (Text(4)->text().trimmed().isEmpty())
        Text(4)->setText(FormatShortDmy(app_.today()));
    ActivateWindowFrame(this);  // the keyboard here, not in the list about to be hidden
    focusLater(Text(2), true);
    return AfterPick::HideList;
}

void OptData::Picture2_Click()
{
    app_.hand.CallerTag = QStringLiteral("OptEntry");
    app_.hand.BrokerHINText = Text(5)->text().trimmed();
    app_.hand.HinTarget = HinPickTarget::of(this);
    if (app_.shell)
        app_.shell->openWindow(Win::BrokerH);
}

void OptData::receiveHinRow(int row)
{
    typed_ = true;
    typedBoxes_.set(5);
    Text(5)->setText(QString::number(row));
}
QString OptData::hinPickTitle() const { return OptionsEntryTitle; }

void OptData::Picture4_Click()
{
    app_.hand.ActForm = Win::OptDataActForm;
    app_.hand.BankTarget = BankPickTarget::of(this);
    if (app_.shell)
        app_.shell->openWindow(Win::BankList);
}

void OptData::receiveBankAccount(int account) { Text(20)->setText(QString::number(account)); }

// ---- the open contracts ----

void OptData::GetOptBuys()
{
    TranBuffer& b = app_.tran;
    b.TrCode = Text(1)->text().trimmed().toUpper();
    if (b.TrCode.isEmpty()) {
        focusLater(Text(1));
        return;
    }
    if (pickList_)
        pickList_->close();
    std::vector<OpenContract> rows;
    FileError e;
    {
        BusyPointer busy(app_.shell);
        e = ListClosableContracts(app_, b.TrType, b.TrCode, rows);
    }
    if (e) {
        if (app_.prompter)
            ShowFileError(*app_.prompter, e);
        return;
    }
    if (rows.empty()) {
        if (app_.prompter)
            app_.prompter->message(NoOpenContractsText(b.TrType, b.TrCode), OptionHoldingsTitle);
        return;
    }
    auto* list = new OptBuys(app_, OptBuys::Mode::Pick, this);
    list->setWindowFlag(Qt::Dialog);
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->ShowContracts(OpenContractsCaption(b.TrType), rows, ContractPickTarget::of(this));
    pickList_ = list;
    if (app_.shell)
        app_.shell->adoptWindow(Win::OptBuys, list);
    list->show();
}

void OptData::receiveContract(qint64 recNo, const QString& contractNo)
{
    TranBuffer& b = app_.tran;
    OrigRecNo = 0;
    if (contractNo.trimmed().isEmpty())
        return;
    Text(14)->setText(contractNo.trimmed());
    typedBoxes_.set(14);  // a contract picked is the user's choice, as typed
    ContractDetails d;
    if (FileError e = GetOldContractDetails(app_, recNo, b.TrType, d)) {
        if (app_.prompter)
            ShowFileError(*app_.prompter, e);
        return;
    }
    if (!d.found)
        return;
    Text(2)->setText(d.expiry);
    Text(3)->setText(d.strikeText);
    Text(5)->setText(d.broker);
    Text(8)->setText(d.unitsPerContractText);
    b.TrInstDate = d.instDate;
    if (d.exercise) {
        b.TrUnits = d.contracts;
        Text(9)->setText(d.contractsText);
        b.OpUnitsPerContract = d.unitsPerContract;
        b.OpTotalUnits = d.totalUnits;
        Label(18)->setText(d.totalUnitsText);
        Text(7)->setText(d.memo);
        if (d.unitAvg) {
            b.OpUnitAvg = *d.unitAvg;
            Label(19)->setText(d.unitAvgText);
        }
        b.TrPrice = d.price;
        Text(10)->setText(d.priceText);
        b.TrTotal = d.total;
        Text(12)->setText(d.totalText);
    }
    OrigRecNo = recNo;
}

void OptData::contractPickDone()
{
    ActivateWindowFrame(this);
    focusLater(Text(4));
}

// ---- SAVE ----

void OptData::Command1_Click()
{
    if (saving_ || !Command1->isEnabled())
        return;
    saving_ = true;
    OptionForm form;
    form.codeBox = Text(1)->text();
    form.contractClosedBox = Text(14)->text();
    form.expiryBox = Text(2)->text();
    form.strikeBox = Text(3)->text();
    form.kindLabel = Label(30)->text();
    form.contractNoBox = Text(6)->text();
    form.dateBox = Text(4)->text();
    form.contractsBox = Text(9)->text();
    form.priceBox = Text(10)->text();
    form.chargesBox = Text(11)->text();
    form.gstBox = Text(15)->text();
    form.totalBox = Text(12)->text();
    form.unitsPerContractBox = Text(8)->text();
    form.totalUnitsLabel = Label(18)->text();
    form.unitAvgLabel = Label(19)->text();
    form.bankBox = Text(20)->text();
    form.bankBoxShown = Text(20)->isVisibleTo(this);
    form.memoBox = Text(7)->text();
    form.brokerBox = Text(5)->text();
    form.origRecNo = OrigRecNo;
    const OptionSaveResult r = SaveOptionEntry(app_, form);
    afterSave(r);
    saving_ = false;
}

void OptData::afterSave(const OptionSaveResult& r)
{
    auto boxOf = [this](OptionBox box) -> QWidget* {
        switch (box) {
        case OptionBox::Code: return Text(1);
        case OptionBox::ContractClosed: return Text(14);
        case OptionBox::Expiry: return Text(2);
        case OptionBox::Strike: return Text(3);
        case OptionBox::ContractNo: return Text(6);
        case OptionBox::Date: return Text(4);
        case OptionBox::Contracts: return Text(9);
        case OptionBox::Price: return Text(10);
        case OptionBox::Charges: return Text(11);
        case OptionBox::GST: return Text(15);
        case OptionBox::Total: return Text(12);
        case OptionBox::UnitsPerContract: return Text(8);
        case OptionBox::Bank: return Text(20);
        case OptionBox::None: break;
        }
        return nullptr;
    };
    switch (r.outcome) {
    case OptionSaveOutcome::Incomplete:
        focusLater(boxOf(r.focus), true);
        return;
    case OptionSaveOutcome::ShareSale:
        RememberBankAccount(r.account);
        exerciseSale(r);
        return;
    case OptionSaveOutcome::Saved:
        RememberBankAccount(r.account);
        finish(true);
        return;
    case OptionSaveOutcome::NotSaved:
    case OptionSaveOutcome::NotWritten:
    case OptionSaveOutcome::NothingToDo:
        endOfSave(r.focus == OptionBox::None ? Text(1) : boxOf(r.focus));
        return;
    }
}

// A put or written-call exercise: the shares are sold in the mark-off window, whose SAVE
// writes the option side together with the sale records.
void OptData::exerciseSale(const OptionSaveResult& r)
{
    TranBuffer& b = app_.tran;
    app_.hand.SubMode = ShareSaleWaiting;
    const QString optionCode = b.TrCode;
    const Money charges = b.TrCharges;
    const Money gst = b.TrGST;
    const double average = b.TrAvgCost;
    b.TrCode = ShareCodeOf(optionCode);
    b.TrAvgCost = b.OpUnitAvg;  // the sale records' average is a price per share
    const SaleRequest request = ExerciseSaleRequest(app_, r);
    const SaleOutcome outcome = MarkOffSale(app_, request, this, execDialog);
    app_.hand.SubMode = 0;
    b.TrCode = optionCode;
    b.TrCharges = charges;
    b.TrGST = gst;
    b.TrAvgCost = average;
    switch (outcome) {
    case SaleOutcome::Refused:
        focusLater(Text(9), true);
        break;
    case SaleOutcome::Cancelled:
        break;
    case SaleOutcome::Saved:
        finish(false);
        break;
    }
}

// Written: the entry is cleared, never saved twice, and "SAVED" shown.
void OptData::finish(bool modalNotice)
{
    ResetTranTotals(app_.tran);
    Command3_Click();
    if (app_.shell)
        app_.shell->showSaved(modalNotice);
    if (app_.shell)
        app_.shell->processEvents();
    endOfSave(Text(1));
}

void OptData::endOfSave(QWidget* focus)
{
    CodeUnchanged = true;
    CodeFound = false;
    focusLater(focus, true);
}

} // namespace vemo
