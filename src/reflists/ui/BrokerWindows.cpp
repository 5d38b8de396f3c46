#include "reflists/ui/BrokerWindows.h"
#include "core/Prompter.h"
#include "reflists/ui/GridRows.h"
#include "reflists/ListFiles.h"
#include "reflists/ListPrints.h"
#include "core/App.h"
#include "core/LinksAwayQuestion.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "print/PrinterFonts.h"
#include "print/ReportLayouts.h"
#include "print/ui/PrintServicesDialog.h"
#include "print/ui/Printer.h"
#include "widgets/ChildWindow.h"
#include "widgets/ListKeys.h"
#include "widgets/SheetView.h"
#include "core/SettingsUnread.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <utility>
#include <algorithm>

namespace vemo {

namespace {

const QString HinTitle = QStringLiteral("H.I.N / Broker");
// The brokers list keeps its layout (style, orientation, grid lines, widths) under this key.
const QString BrokersKey = QStringLiteral("Brokers");

// A box whose text goes into a comma-separated file: commas and double quotes are kept
// out, typed or pasted.
QLineEdit* listBox(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^,\"\\r\\n]*")), e));
    return e;
}

} // namespace

// ---- BrokerH

BrokerH::BrokerH(App& app, QWidget* parent) : QWidget(parent), app_(app)
{
    setObjectName(Win::BrokerH);
    setWindowTitle(app_.pf.PFName.trimmed());
    target_ = app_.hand.HinTarget;
    app_.hand.HinTarget.reset();
    hinText_ = app_.hand.BrokerHINText.trimmed();

    auto* Label3 = new QLabel(QStringLiteral("Holder Identification Numbers and associated Broker details for this Portfolio.")
                                  + QLatin1Char('\n') + QStringLiteral("Double click broker code to see broker details."),
                              this);
    Label3->setObjectName(QStringLiteral("Label3"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("H.I.N "), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Broker PIN or Code"), this), 0, 2);
    for (int i = 0; i < HinRowCount; ++i) {
        grid->addWidget(new QLabel(QString::number(i + 1), this), i + 1, 0);
        hin_[size_t(i)] = listBox(this, QStringLiteral("Text1_%1").arg(i));
        broker_[size_t(i)] = listBox(this, QStringLiteral("Text2_%1").arg(i));
        grid->addWidget(hin_[size_t(i)], i + 1, 1);
        grid->addWidget(broker_[size_t(i)], i + 1, 2);
        for (QLineEdit* e : {hin_[size_t(i)], broker_[size_t(i)]}) {
            e->installEventFilter(this);
            connect(e, &QLineEdit::textChanged, this, [this, i] {
                changed_ = true;
                cur_ = i;
            });
        }
    }
    hin_[0]->setToolTip(QStringLiteral("Your Holder Identification Number for this broker"));
    broker_[0]->setToolTip(QStringLiteral("A code to identify your broker"));
    auto* Command1 = new QPushButton(QStringLiteral("Save/Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    auto* Command3 = new QPushButton(QStringLiteral("Show Details"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    connect(Command1, &QPushButton::clicked, this, &BrokerH::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &BrokerH::Command3_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command3);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Label3);
    lay->addLayout(grid);
    lay->addLayout(buttons);

    HinRows rows;
    int lines = 0;
    if (FileError e = ReadHinFile(app_.pf.HINFile, rows, lines)) {
        loadFailed_ = true;
        ShowFileError(*app_.prompter, e);
    } else if (lines == 0 && !NoDataIsTrue(app_.prompter, app_.pf.HINFile, HinTitle)) {
        loadFailed_ = true;  // behind a link into a folder that is away: not known, never saved over
    } else if (lines == 0) {
        app_.prompter->message(QStringLiteral("There are no H.I.N. entries for this portfolio"), HinTitle);
    }
    for (int i = 0; i < HinRowCount; ++i) {
        hin_[size_t(i)]->setText(rows[size_t(i)].hin);
        broker_[size_t(i)]->setText(rows[size_t(i)].broker);
    }
    changed_ = false;
    cur_ = 0;
    installWindowKeys(this);
}

void BrokerH::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (shown_)
        return;
    shown_ = true;
    // A picker starts on the row its caller holds now.
    const int held = int(Val(hinText_));
    cur_ = isPicker() && held >= 1 && held <= HinRowCount ? held - 1 : 0;
    hin_[size_t(cur_)]->setFocus();
    hin_[size_t(cur_)]->selectAll();
    // Back in front (after the broker windows), the cursor is on the current row again.
    WatchActivation(this, [this](bool active) {
        if (active)
            hin_[size_t(cur_)]->setFocus();
    });
}

bool BrokerH::eventFilter(QObject* o, QEvent* e)
{
    for (int i = 0; i < HinRowCount; ++i) {
        const bool isHin = o == hin_[size_t(i)];
        if (!isHin && o != broker_[size_t(i)])
            continue;
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress)
            cur_ = i;
        if (isHin && e->type() == QEvent::FocusIn)
            hin_[size_t(i)]->selectAll();
        if (!isHin && e->type() == QEvent::MouseButtonDblClick) {
            cur_ = i;
            Command3_Click();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void BrokerH::receiveBrokerCode(int rowIndex, const QString& code)
{
    if (rowIndex >= 0 && rowIndex < HinRowCount)
        broker_[size_t(rowIndex)]->setText(code.trimmed());
}

void BrokerH::Command3_Click()
{
    const QString code = broker_[size_t(cur_)]->text().trimmed();
    app_.hand.BrokerRow = cur_;
    app_.hand.BrokerTarget = BrokerCodeTarget::of(this);
    if (!code.isEmpty()) {
        app_.hand.BrokerCode = code.toUpper();
        app_.hand.BrokerLine = hin_[size_t(cur_)]->text().trimmed().toUpper();
        if (app_.shell)
            app_.shell->openWindow(Win::Broker1);
    } else if (app_.shell) {
        app_.shell->openWindow(Win::Broker3);
    }
}

void BrokerH::Command1_Click()
{
    if (changed_) {
        if (loadFailed_) {
            app_.prompter->message(QStringLiteral("The H.I.N. list could not be read, so it is not saved over the file."),
                                   HinTitle);
            return;
        }
        HinRows rows;
        for (int i = 0; i < HinRowCount; ++i)
            rows[size_t(i)] = {hin_[size_t(i)]->text(), broker_[size_t(i)]->text()};
        if (FileError e = WriteHinFile(app_.pf.HINFile, rows)) {
            ShowFileError(*app_.prompter, e);
            return;
        }
        changed_ = false;
        if (app_.shell)
            app_.shell->showSaved();
    }
    if (HinPickReceiver* r = target_.get()) {
        const int chosen = cur_ + 1;
        const int held = int(Val(hinText_));
        if (held == 0) {
            r->receiveHinRow(chosen);
        } else if (held != chosen) {
            const QString q = QStringLiteral("You are changing the HIN selection from ") + hinText_
                + QStringLiteral(" to ") + QString::number(chosen) + NL + QStringLiteral("Is this correct ?");
            if (app_.prompter->message(q, r->hinPickTitle(), MsgButtons::YesNo) == MsgAnswer::Yes)
                if (HinPickReceiver* still = target_.get())
                    still->receiveHinRow(chosen);
        }
    }
    const bool editor = !isPicker();
    if (app_.shell && app_.shell->isWindowLoaded(Win::Broker1))
        app_.shell->unloadWindow(Win::Broker1);
    closeWindow(this);
    if (editor && app_.shell)
        app_.shell->enableMainMenus();
}

// ---- Broker3

namespace {
enum BrokerCol { ColCode = 1, ColAdvisor, ColPhone, ColCompany, ColAddress, ColCity };
}

Broker3::Broker3(App& app, QWidget* parent) : QWidget(parent), app_(app), SS1(new SheetView(this))
{
    setObjectName(Win::Broker3);
    setWindowTitle(QStringLiteral("BROKERS LIST"));
    // Pick mode is given at opening, by the holder-number list's receiver, never by ModeCode.
    target_ = app_.hand.BrokerTarget;
    app_.hand.BrokerTarget.reset();
    row_ = app_.hand.BrokerRow;

    SS1->setObjectName(QStringLiteral("SS1"));
    setFocusProxy(SS1);
    SS1->setEditable(true);
    SS1->setHeadingSelection(false);
    SS1->setEndEditCheck([this](int, int, QString& text) {
        changed_ = true;
        const QString refusal = ListFieldRefusal(text);
        if (refusal.isEmpty())
            return SheetView::EditCheck::Accept;
        app_.prompter->message(refusal, QStringLiteral("Brokers"));
        return SheetView::EditCheck::Refuse;
    });
    connect(SS1, &SheetView::cellDoubleClicked, this, &Broker3::SS1_DblClick);
    // Picking for a holder number, Enter on a broker hands it back as a double click does;
    // else (and on a row without a code) Enter moves down as before.
    DoubleClickOnEnter(SS1, [this](int row, int) { return isPicker() && !pickableCode(row).isEmpty(); });

    bar_ = new QMenuBar(this);
    QMenu* file = bar_->addMenu(QStringLiteral("&File"));
    AddListCommand(bar_, file, this, "blSave", QStringLiteral("&Save"), [this] { blSave_Click(); });
    AddListCommand(bar_, file, this, "blPrint", QStringLiteral("&Print"), [this] { blPrint_Click(); });
    file->addSeparator();
    AddListCommand(bar_, file, this, "blClose", QStringLiteral("&Close"), [this] { blClose_Click(); });
    QMenu* edit = bar_->addMenu(QStringLiteral("&Edit"));
    AddListCommand(bar_, edit, this, "blAdd", QStringLiteral("&AddRow"), [this] { blAdd_Click(); });
    AddListCommand(bar_, edit, this, "blDel", QStringLiteral("&Delete Row"), [this] { blDel_Click(); });
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 0, 6, 6);
    lay->setMenuBar(bar_);
    lay->addWidget(SS1, 1);

    Sheet& s = SS1->sheet();
    s.setMaxCol(6);
    const QStringList heads = {QStringLiteral("Code"), QStringLiteral("Advisor"), QStringLiteral("Phone No."),
                               QStringLiteral("Company"), QStringLiteral("Address"), QStringLiteral("City/Postcode")};
    for (int c = 1; c <= 6; ++c)
        s.setColText(c, heads[c - 1]);
    // Every cell in printer font 2, rows added later too.
    if (auto font = PrinterFont2ForGrid(app_))
        s.setDefaultFont(*font);
    std::vector<BrokerDetails> brokers;
    if (FileError e = ReadBrokers(app_.settings.SysPath, brokers)) {
        loadFailed_ = true;
        ShowFileError(*app_.prompter, e);
    }
    s.setMaxRow(std::max<int>(1, int(brokers.size())));
    if (brokers.empty())
        s.setText(1, ColCode, NoBrokersOnFile);
    for (int r = 1; r <= int(brokers.size()); ++r) {
        const BrokerDetails& b = brokers[size_t(r - 1)];
        const QStringList cells = {b.code, b.advisor, b.phone, b.company, b.address, b.city};
        for (int c = 1; c <= 6; ++c)
            s.setText(r, c, cells[c - 1]);
    }
    alignRows(1);
    qint16 orient = app_.print.RepOrient;
    FileError unread;
    const bool layoutFound = LoadReportLayout(BrokersKey, app_.repStyle, orient, &s, &unread);
    TellLookSettingsUnread(app_, unread);
    app_.print.RepOrient = orient;
    SS1->refresh();
    if (!layoutFound)
        SS1->fitColumnWidths();
    else
        SS1->widenNarrowColumns();
    SS1->setActiveCell(1, 1);
    installWindowKeys(this);
    resize(603, 300);
}

void Broker3::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (placed_)
        return;
    // Wide enough for every column where the child area has the room, in its middle.
    const int columns = SS1->widthForAllColumns() + 12;
    QWidget* frame = windowFrame(this);
    frame->resize(frame->size() - size() + QSize(std::max(width(), columns), 300));
    placed_ = true;
    CentreInChildArea(this, true);
}

void Broker3::alignRows(int from)
{
    Sheet& s = SS1->sheet();
    s.setAlignment(CellRange{from, 1, s.maxRow(), s.maxCol()}, HAlign::Left, VAlign::Center);
}

bool Broker3::SaveBrokers()
{
    if (loadFailed_) {
        app_.prompter->message(QStringLiteral("brokers.dat could not be read whole, so the list is not saved over it."),
                               QStringLiteral("Brokers"));
        return false;
    }
    BusyPointer busy(app_.shell);
    const Sheet& s = SS1->sheet();
    std::vector<BrokerDetails> rows;
    for (int r = 1; r <= s.maxRow(); ++r)
        rows.push_back({s.textRC(r, ColAdvisor), s.textRC(r, ColPhone), s.textRC(r, ColCompany),
                        s.textRC(r, ColAddress), s.textRC(r, ColCity), s.textRC(r, ColCode)});
    if (FileError e = SaveBrokersList(app_.settings.SysPath, rows)) {
        ShowFileError(*app_.prompter, e);
        return false;
    }
    changed_ = false;
    if (app_.shell)
        app_.shell->showSaved();
    return true;
}

void Broker3::blSave_Click() { SaveBrokers(); }

void Broker3::blPrint_Click()
{
    PrintState& ps = app_.print;
    SelectPrinterFonts(app_, this, false);
    if (ps.PrnCancel) {
        if (app_.shell)
            app_.shell->enableMainMenus();
        return;
    }
    for (int copy = 0; copy < copiesToPrint(ps); ++copy) {
        auto dev = openPrintDevice(ps);
        if (!dev) {
            ShowPrintingCancelled(app_);
            break;
        }
        if (!BrokerPrint(app_, *dev, SS1->sheet()).printed)
            break;
    }
}

void Broker3::blClose_Click() { closeWindow(this); }

void Broker3::blAdd_Click()
{
    Sheet& s = SS1->sheet();
    s.setMaxRow(s.maxRow() + 1);
    alignRows(s.maxRow());
    SS1->refresh();
    SS1->setActiveCell(s.maxRow(), 1);
    changed_ = true;
}

void Broker3::blDel_Click()
{
    const RowRange rows = SelectedRowRange(SS1);
    const int first = rows.first, last = rows.last;
    const QString ask = last == first ? QStringLiteral("Delete row ") + QString::number(first)
                                      : QStringLiteral("Delete items ") + QString::number(first) + QStringLiteral(" to ")
            + QString::number(last);
    if (app_.prompter->message(ask, QStringLiteral("Delete Rows"), MsgButtons::OkCancel) != MsgAnswer::Ok) {
        SS1->setActiveCell(first, 1);
        SS1->setFocus();
        return;
    }
    DeleteGridRows(SS1, rows);
    changed_ = true;
}

QString Broker3::pickableCode(int row) const
{
    const QString code = SS1->sheet().textRC(row, ColCode).trimmed();
    return code.toUpper() == NoBrokersOnFile ? QString() : code;
}

void Broker3::SS1_DblClick(int row, int col)
{
    Q_UNUSED(col);
    if (!isPicker() || row < 1)
        return;
    const QString code = pickableCode(row);
    if (code.isEmpty())
        return;
    // Handed back as the list really closes: an answer at its save question that keeps it
    // open hands nothing back.
    handBack_ = code;
    closeWindowLater(this);
}

void Broker3::closeEvent(QCloseEvent* e)
{
    if (changed_) {
        const QString q = QStringLiteral("Brokers List has changed") + NL + QStringLiteral("Save Changes ?");
        const SaveAnswer a = app_.prompter->askSaveOnClose(q, QStringLiteral("Brokers"));
        if (a == SaveAnswer::Keep || (a == SaveAnswer::Save && !SaveBrokers())) {
            handBack_.clear();
            e->ignore();
            return;
        }
        changed_ = false;
    }
    // The layout is a convenience: a store that cannot be written is told, the window closes.
    if (FileError err = SaveReportLayout(BrokersKey, app_.repStyle, app_.print.RepOrient, SS1->sheet(), true))
        ShowFileError(*app_.prompter, err);
    if (const QString code = std::exchange(handBack_, QString()); !code.isEmpty())
        if (BrokerCodeReceiver* r = target_.get())
            r->receiveBrokerCode(row_, code);
    e->accept();
}

// ---- Broker1

Broker1::Broker1(App& app, QWidget* parent) : QWidget(parent), app_(app)
{
    setObjectName(Win::Broker1);
    setWindowTitle(QStringLiteral("Broker Details"));
    target_ = app_.hand.BrokerTarget;
    app_.hand.BrokerTarget.reset();
    row_ = app_.hand.BrokerRow;

    auto* form = new QGridLayout(this);
    form->addWidget(new QLabel(QStringLiteral("Holder Identification No ( HIN )"), this), 0, 0);
    auto* Label10 = new QLabel(app_.hand.BrokerLine.trimmed(), this);
    Label10->setObjectName(QStringLiteral("Label10"));
    form->addWidget(Label10, 0, 1);
    auto* Label9 = new QLabel(app_.pf.PFName.trimmed(), this);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setAlignment(Qt::AlignCenter);
    form->addWidget(Label9, 1, 0, 1, 2);
    const QStringList labels = {QStringLiteral("Advisor"), QStringLiteral("Phone Number"), QStringLiteral("Company"),
                                QStringLiteral("Street"), QStringLiteral("City State Postcode"),
                                QStringLiteral("BROKER Participant Identification No  /  Code")};
    // The street box stands under the caption "Address".
    form->addWidget(new QLabel(QStringLiteral("Address"), this), 5, 1);
    for (int i = 0; i < 6; ++i) {
        const int row = i < 3 ? i + 2 : i + 3;
        boxes_[size_t(i)] = listBox(this, QStringLiteral("Text%1").arg(i + 2));
        boxes_[size_t(i)]->installEventFilter(this);
        form->addWidget(new QLabel(labels[i], this), row, 0);
        form->addWidget(boxes_[size_t(i)], row, 1);
    }
    Command1 = new QPushButton(QStringLiteral("Save/Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    form->addWidget(Command1, 9, 1, Qt::AlignRight);
    // The boxes take the room the captions leave, wide enough for an address.
    form->setColumnStretch(1, 1);
    for (QLineEdit* box : boxes_)
        box->setMinimumWidth(box->fontMetrics().averageCharWidth() * 36);
    connect(Command1, &QPushButton::clicked, this, &Broker1::Command1_Click);
    for (int i = 0; i < 5; ++i)
        setTabOrder(boxes_[size_t(i)], boxes_[size_t(i + 1)]);
    setTabOrder(boxes_[5], Command1);
    // A changed code goes to the holder-number row as soon as the box is left.
    connect(boxes_[5], &QLineEdit::editingFinished, this, [this] {
        const QString code = boxes_[5]->text().trimmed();
        if (!code.isEmpty())
            if (BrokerCodeReceiver* r = target_.get())
                r->receiveBrokerCode(row_, code);
    });

    std::vector<BrokerDetails> brokers;
    if (FileError e = ReadBrokers(app_.settings.SysPath, brokers)) {
        loadFailed_ = true;
        ShowFileError(*app_.prompter, e);
    }
    if (auto b = FindBroker(brokers, app_.hand.BrokerCode)) {
        const QStringList f = {b->advisor, b->phone, b->company, b->address, b->city, b->code};
        for (int i = 0; i < 6; ++i)
            boxes_[size_t(i)]->setText(f[i]);
    } else {
        boxes_[5]->setText(app_.hand.BrokerCode);
        if (!loadFailed_)
            app_.prompter->message(QStringLiteral("No details for this broker"), QStringLiteral("Broker Details"));
    }
    app_.hand.ModeCode = 0;
    installWindowKeys(this);
}

bool Broker1::eventFilter(QObject* o, QEvent* e)
{
    // Enter moves on to the next box, as Tab does; a comma is refused with a beep.
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Comma) {
            // The details are kept between commas: told as well as heard.
            app_.prompter->beep();
            app_.prompter->message(CommasRefused, QStringLiteral("Broker Details"));
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const auto at = std::find(boxes_.begin(), boxes_.end(), o);
            if (at != boxes_.end()) {
                QWidget* next = at + 1 == boxes_.end() ? static_cast<QWidget*>(Command1) : *(at + 1);
                next->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

void Broker1::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (watching_)
        return;
    watching_ = true;
    // Another window made active presses Save/Close.
    WatchActivation(this, [this](bool active) {
        if (!active)
            Command1_Click();
    });
}

void Broker1::Command1_Click()
{
    // A message shown here takes the activation away: that is no second press.
    if (saving_)
        return;
    saving_ = true;
    save();
    saving_ = false;
}

void Broker1::save()
{
    BrokerDetails d{boxes_[0]->text(), boxes_[1]->text(), boxes_[2]->text(),
                    boxes_[3]->text(), boxes_[4]->text(), boxes_[5]->text()};
    if (d.code.trimmed().isEmpty()) {
        app_.prompter->message(QStringLiteral("BROKER P.I.N or Code must be entered"), QStringLiteral("Save Broker Details"));
        boxes_[5]->setFocus();
        return;
    }
    if (loadFailed_) {
        app_.prompter->message(QStringLiteral("brokers.dat could not be read whole, so the details are not saved into it."),
                               QStringLiteral("Save Broker Details"));
        return;
    }
    if (FileError e = SaveBrokerDetails(app_.settings.SysPath, d)) {
        ShowFileError(*app_.prompter, e);
        return;
    }
    closeWindow(this);
}

} // namespace vemo
