#include "marketvalues/ui/MVUpdat1Window.h"
#include "marketvalues/ui/GridCommands.h"
#include "marketvalues/ui/MVMsgWindow.h"
#include "marketvalues/ui/GetDateDialog.h"
#include "marketvalues/ui/MPriceWindow.h"
#include "marketvalues/ui/PriceSourceUpdates.h"
#include "marketvalues/PriceListSheet.h"
#include "marketvalues/PriceUpdate.h"
#include "marketvalues/StaticValues.h"
#include "portfolio/CodesHeld.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/ListMessage.h"
#include "core/SettingsStore.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/WindowRegistry.h"
#include "core/SettingsUnread.h"
#include <QButtonGroup>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemo {

namespace {
const QString DateTip = QStringLiteral("Optional - Via VEMO Charting or Metastock data only");
} // namespace

MVUpdat1::MVUpdat1(App& app, const WindowRegistry* registry, QWidget* parent)
    : QWidget(parent), app_(app), registry_(registry)
{
    setObjectName(Win::MVUpdat1);
    setWindowTitle(QStringLiteral("Market Values Update"));

    Label1 = new QLabel(QStringLiteral("Methods Available to update Market Values"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto option = [this](const char* name, const char* text) {
        auto* o = new QRadioButton(QString::fromLatin1(text), this);
        o->setObjectName(QString::fromLatin1(name));
        return o;
    };
    Option1 = option("Option1", "Via  Miscellaneous Text Data");
    Option2 = option("Option2", "Via KEYBOARD");
    Option3 = option("Option3", "Via VEMO Charting (if installed) ");
    Option4 = option("Option4", "Via VEMO/Orvix Data (if available) ");
    Option5 = option("Option5", "Via Tervane Adv or Exec (if installed)");
    Option8 = option("Option8", "Via  METASTOCK Data (If available)");
    options_ = {{{1, Option1}, {2, Option2}, {3, Option3}, {4, Option4}, {5, Option5}, {8, Option8}}};
    // Two groups of their own: the date options lie inside this window too, and a click on
    // the chosen source must not clear it.
    auto* sourceGroup = new QButtonGroup(this);
    for (const auto& [number, o] : options_)
        sourceGroup->addButton(o);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Option6 = new QRadioButton(QStringLiteral("Latest Date"), Frame1);
    Option6->setObjectName(QStringLiteral("Option6"));
    Option7 = new QRadioButton(QStringLiteral("Particular Date"), Frame1);
    Option7->setObjectName(QStringLiteral("Option7"));
    Option6->setToolTip(DateTip);
    Option7->setToolTip(DateTip);
    Option6->setChecked(true);
    auto* dateGroup = new QButtonGroup(this);
    dateGroup->addButton(Option6);
    dateGroup->addButton(Option7);
    auto* frameLay = new QVBoxLayout(Frame1);
    frameLay->addWidget(Option6);
    frameLay->addWidget(Option7);
    Label2 = new QLabel(QStringLiteral("Enter Date d/m/yy"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Label2->setBuddy(Text1);

    Command1 = new QPushButton(QStringLiteral("Update"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Close"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    connect(Command1, &QPushButton::clicked, this, &MVUpdat1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &MVUpdat1::Command2_Click);
    for (const auto& [number, o] : options_)
        connect(o, &QRadioButton::clicked, this, [this, n = number] { sourceClicked(n); });
    connect(Option6, &QRadioButton::clicked, this, &MVUpdat1::Option7_Click);
    connect(Option7, &QRadioButton::clicked, this, &MVUpdat1::Option7_Click);

    auto* sources = new QVBoxLayout;
    sources->addWidget(Label1);
    for (const auto& [number, o] : options_)
        sources->addWidget(o);
    auto* date = new QHBoxLayout;
    date->addWidget(Label2);
    date->addWidget(Text1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(sources);
    lay->addWidget(Frame1);
    lay->addLayout(date);
    lay->addStretch();
    lay->addLayout(buttons);
    // The date controls keep their room while hidden: choosing a dated source shows them
    // without crowding the options.
    KeepRoomWhenHidden({Frame1, Label2, Text1});
    setTabOrder(Option1, Option2);
    setTabOrder(Option2, Option3);
    setTabOrder(Option3, Option4);
    setTabOrder(Option4, Option5);
    setTabOrder(Option5, Option8);
    setTabOrder(Option8, Option6);
    setTabOrder(Option6, Option7);
    setTabOrder(Option7, Text1);
    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Command2);

    // A source is offered once its reader is there; the charting sources also need their
    // programs.
    for (const auto& [number, o] : options_)
        o->setEnabled(hasReader(number));
    // A settings file that cannot be read is told: the sources it names, and the one chosen
    // last, are then not known.
    FileError unread[3];
    Option3->setEnabled(Option3->isEnabled() && ChartingProgramInstalled(app_.settings.SysPath, &unread[0]));
    Option5->setEnabled(Option5->isEnabled() && TervaneFolderSet(app_.settings.WinDir, &unread[1]));

    const int chosen = PreselectedSource(GetSetting(MarketValuesKey, QStringLiteral("0"), &unread[2]), Option3->isEnabled(),
                                         Option5->isEnabled(), [this](int n) { return hasReader(n); });
    for (const FileError& e : unread)
        if (e) {
            TellSettingsUnread(app_, e, QStringLiteral(": a price source it names may not be offered, and the one chosen last is not known."),
                               windowTitle());
            break;
        }
    if (QRadioButton* o = sourceOption(chosen))
        o->setChecked(true);
    const bool dated = chosen == 3 || chosen == 5;
    Frame1->setVisible(dated);
    Option6->setVisible(dated);
    Option7->setVisible(dated);
    Label2->setVisible(false);
    Text1->clear();
    Text1->setVisible(false);
    adjustSize();
}

bool MVUpdat1::hasReader(int number) const
{
    if (number == KeyboardSource)
        return true;
    if (!registry_)
        return false;
    if (number == 8)
        return registry_->hasProcedure(Win::UpdateMvFromMetastock);
    const bool files = registry_->hasProcedure(Win::UpdatePricesFromFiles);
    return number == 1 ? files && registry_->hasWindow(Win::MVText) : files;
}

QRadioButton* MVUpdat1::sourceOption(int number) const
{
    for (const auto& [n, o] : options_)
        if (n == number)
            return o;
    return nullptr;
}

int MVUpdat1::selectedSource() const
{
    for (const auto& [n, o] : options_)
        if (o->isChecked())
            return n;
    return 0;
}

void MVUpdat1::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (placed_)
        return;
    placed_ = true;
    FitAtTopLeft(this);
    if (QRadioButton* o = sourceOption(selectedSource()))
        o->setFocus();
}

void MVUpdat1::EnableDateOptions()
{
    const int n = selectedSource();
    if (n == 8)
        return;  // the MetaStock option hides the date controls itself
    const bool dated = n == 3 || n == 5;
    Frame1->setVisible(dated);
    Option6->setVisible(dated);
    Option7->setVisible(dated);
    Label2->setVisible(false);
    Text1->clear();
    Text1->setVisible(false);
}

void MVUpdat1::sourceClicked(int number)
{
    if (number == 8) {
        Frame1->setVisible(false);
        Option6->setVisible(false);
        Option7->setVisible(false);
        Label2->setVisible(false);
        Text1->clear();
        Text1->setVisible(false);
        return;
    }
    EnableDateOptions();
    // The set-up window opens once the key or click that chose the source has run its
    // course: an arrow key gives the option the keyboard after its click, which took the
    // keyboard back from a window opened in the click and left that window behind this one.
    if (number == 1)
        QMetaObject::invokeMethod(this, [this] {
            if (app_.shell)
                app_.shell->openWindow(Win::MVText);
        }, Qt::QueuedConnection);
}

void MVUpdat1::Option7_Click()
{
    const bool particular = Option7->isChecked();
    Label2->setVisible(particular);
    Text1->setVisible(particular);
    if (particular) {
        Text1->setFocus();
        Text1->selectAll();
    }
}

void MVUpdat1::Command2_Click()
{
    closeWindow(this);
}

// The date choice of the dated sources; false when the update must stop here.
bool MVUpdat1::checkDate(int number)
{
    PriceUpdateState& pu = app_.hand.PriceUpdate;
    pu.ParticularDate = false;
    const PriceSourceDef* def = PriceSourceOf(number);
    if (!def || (!def->dates && number != 8))
        return true;
    // A particular date asked for where its box is not shown counts as the latest date.
    if (!Option7->isChecked() || !Text1->isVisible()) {
        pu.DateFrom.clear();
        return true;
    }
    const ParticularDate d = CheckParticularDate(Text1->text());
    if (d.verdict == ParticularDate::Verdict::Empty) {
        app_.prompter->beep();
        app_.prompter->message(DateRequiredText, DateRequiredTitle);
        Text1->setFocus();
        return false;
    }
    if (d.verdict == ParticularDate::Verdict::BadFormat) {
        app_.prompter->message(DateFormatText, DateFormatTitle);
        return false;
    }
    pu.DateFrom = d.ymd;
    pu.ParticularDate = true;
    return true;
}

void MVUpdat1::Command1_Click()
{
    const int number = selectedSource();
    const PriceSourceDef* def = PriceSourceOf(number);
    if (!def || !hasReader(number) || !app_.shell)
        return;
    if (!checkDate(number))
        return;
    // The text source reads the file its set-up window handed over; without one, the set-up
    // comes first and its UPDATE presses Update again.
    if (number == 1 && app_.hand.PriceUpdate.TextLayout.isEmpty()) {
        app_.shell->openWindow(Win::MVText);
        return;
    }
    app_.hand.PriceUpdate.MVSource = QString::fromLatin1(def->code);
    SaveSetting(MarketValuesKey, QString::number(number));

    app_.hand.ModeCode = 64;
    app_.hand.SubMode = 999;
    auto* editor = qobject_cast<MPrice*>(app_.shell->loadWindow(Win::MPrice));
    app_.hand.ModeCode = 0;
    if (!editor)
        return;
    MarketValues(editor, number);
}

void MVUpdat1::MarketValues(MPrice* editor, int number)
{
    App& app = app_;
    ShellServices* shell = app.shell;
    const QString savedPanel = shell->statusPanel();
    PriceUpdateState& pu = app.hand.PriceUpdate;
    pu.HasOptionCodes = false;

    shell->setStatusPanel(QStringLiteral("Loading Codes - wait"));
    shell->openWindow(Win::MPrice);
    shell->processEvents();

    const bool keyboard = number == KeyboardSource;
    bool currentOnly = false;
    if (keyboard) {
        currentOnly = app.prompter->askYesNo(CurrentOnlyQuestion, CurrentOnlyTitle);
        if (currentOnly && app.pf.EqyFile.trimmed().isEmpty()) {
            app.prompter->message(QStringLiteral("No portfolio selected"), UpdateTitle);
            shell->setStatusPanel(savedPanel);
            shell->unloadWindow(Win::MPrice);
            closeWindow(this);
            return;
        }
    }

    auto endEarly = [&] {
        pu.ParticularDate = false;
        shell->setStatusPanel(savedPanel);
        editor->refreshGrid();
    };
    CodeListResult codes;
    {
        BusyPointer busy(shell);
        codes = BuildPortfolioCodeList(app, keyboard ? 0 : -1, 0, currentOnly ? -1 : 0);
    }
    if (codes.error) {
        // The update cannot run: its list goes, unsaved.
        ShowFileError(*app.prompter, codes.error);
        shell->enableMainMenus();
        endEarly();
        CloseUpdateListUnsaved(app);
        return;
    }
    // The codes of a file behind a link into a folder that is away are not in the list: told.
    if (!codes.leftOut.empty() || !codes.writtenSince.empty())
        ShowListMessage(*app.prompter, CodesLeftOutNote(codes.leftOut, codes.writtenSince), QString(), MsgButtons::Ok, MsgIcon::Exclamation);
    Sheet& s = editor->sheet();
    pu.HasOptionCodes = FillUpdateRows(s, codes.codes);
    if (codes.codes.isEmpty()) {
        endEarly();
        return;
    }
    {
        // Fixed values that cannot be used are told where they are read (a missing file holds
        // none, and something in its place that is not a file is refused); the update goes on.
        QStringList unusable;
        PutFixedValues(s, ReadStaticValues(app.settings.DataPath, &unusable));
        if (!unusable.isEmpty())
            ShowListMessage(*app.prompter, MakeListMessage({}, unusable, {}, ListLayout::Lines), UpdateTitle, MsgButtons::Ok,
                            MsgIcon::Exclamation);
    }
    editor->refreshGrid();

    app.hand.ModeCode = 0;
    if (keyboard) {
        ShowKeyboardEntry(app, *editor, this, savedPanel);
    } else if (registry_) {
        registry_->run(number == 8 ? Win::UpdateMvFromMetastock : Win::UpdatePricesFromFiles, app);
        shell->setStatusPanel(savedPanel);
    }
    pu.ParticularDate = false;
}

void ShowKeyboardEntry(App& app, MPrice& editor, QWidget* updateDialog, const QString& savedPanel)
{
    QPointer<MPrice> list(&editor);
    if (ShellServices* shell = app.shell) {
        shell->setStatusPanel(savedPanel);
        if (shell->taskBox().isOpen())
            shell->taskBox().close();
    }
    if (updateDialog)
        closeWindow(updateDialog);
    if (app.shell) {
        app.shell->processEvents();
        if (auto* msg = qobject_cast<MVMsg*>(app.shell->openWindow(Win::MVMsg)))
            msg->setGuidance(KeyboardGuidance);
    }
    const QDate proposed = app.today().addDays(-1);
    const std::optional<QDate> date = AskPriceDate(app, proposed, list ? list->window() : nullptr);
    if (!list)
        return;
    // The date box closed unanswered keeps the day it proposed; a save over that day's list asks
    // before it takes a price away.
    list->setPriceDate(date.value_or(proposed));
    if (app.shell)
        app.shell->openWindow(Win::MPrice);  // the price list is the active window again
    list->grid()->setActiveCell(1, PriceCol::Price);
    list->grid()->setFocus();
}

} // namespace vemo
