/*
 * Builds the preferences form, fills it from app_.settings and gives the values back to the
 * settings when the window goes away. The rules for the numbers and captions are free functions
 * from Preferences; the methods here read the controls, call those functions and show the result.
 * Choosing an option or leaving the number box can change settings.Banks at once, while the user's
 * changes to the check boxes, the chosen option and the percentage reach the settings only in
 * SavePrefs. closeEvent and the destructor both go through Unload, which saves once.
 */
#include "shell/PrefWindow.h"
#include "core/App.h"
#include "shell/DefFYDialog.h"
#include "shell/PasswordDialog.h"
#include "shell/Preferences.h"
#include "core/MainCaption.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vemo {

namespace {

// Returns the pointer with its own type, so that a control can be created, named and stored in one
// expression.
template <class W>
W* Named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

} // namespace

PrefWindow::PrefWindow(App& app, QWidget* parent) : QWidget(parent), app_(app)
{
    setObjectName(Win::Pref);
    setWindowTitle(QStringLiteral("Preferences"));

    // The index is the one in the object name, not the place on the form: 1 is the bank accounts
    // box, whose caption SetBankControls replaces during the load.
    const char* checkCaptions[3] = {"Update market values on start up", "Bank accounts ON / OFF",
                                    "Update capital gains on start up"};
    for (int i = 0; i < 3; ++i)
        Check1[i] = Named(new QCheckBox(QString::fromLatin1(checkCaptions[i]), this),
                          QStringLiteral("Check1_%1").arg(i));
    for (int i = 0; i < 2; ++i)
        Option1[i] = Named(new QRadioButton(this), QStringLiteral("Option1_%1").arg(i));
    // The group is exclusive, so Option1[0]->isChecked() alone tells which of the two options is
    // chosen.
    auto* group = new QButtonGroup(this);
    group->addButton(Option1[0], 0);
    group->addButton(Option1[1], 1);
    Option1[1]->setChecked(true);

    Text2 = Named(new QLineEdit(QStringLiteral("20"), this), QStringLiteral("Text2"));
    Label2 = Named(new QLabel(QStringLiteral("Number of bank accounts required"), this),
                   QStringLiteral("Label2"));
    Text1 = Named(new QLineEdit(QStringLiteral("50"), this), QStringLiteral("Text1"));
    auto* label5 = Named(new QLabel(QStringLiteral(" % allowable deduction on taxable gains"), this),
                         QStringLiteral("Label1_5"));

    const char* links[5] = {" Edit extended dividend headings", " Change Password",
                            " Change Stop Loss on current status report", " Fonts",
                            " Set Financial Year"};
    auto* linkGrid = new QGridLayout;
    QLabel* linkLabels[5] = {};
    linkGrid->setVerticalSpacing(2);  // the window fits the child area of the default main window
    for (int i = 0; i < 5; ++i) {
        Picture1[i] = Named(new QToolButton(this), QStringLiteral("Picture1_%1").arg(i));
        Picture1[i]->setArrowType(Qt::RightArrow);
        auto* label = Named(new QLabel(QString::fromLatin1(links[i]), this),
                            QStringLiteral("Label1_%1").arg(i));
        linkLabels[i] = label;
        linkGrid->addWidget(Picture1[i], i, 0);
        linkGrid->addWidget(label, i, 1);
        // i is captured by value: the loop variable is gone by the time an arrow is clicked.
        connect(Picture1[i], &QToolButton::clicked, this, [this, i] { Picture1_Click(i); });
    }
    Command1 = Named(new QPushButton(QStringLiteral("Close"), this), QStringLiteral("Command1"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Check1[0]);
    layout->addWidget(Check1[2]);
    auto* bankBox = new QGroupBox(this);
    auto* bankLayout = new QGridLayout(bankBox);
    bankLayout->addWidget(Check1[1], 0, 0, 1, 2);
    bankLayout->addWidget(Option1[0], 1, 0, 1, 2);
    bankLayout->addWidget(Option1[1], 2, 0, 1, 2);
    bankLayout->addWidget(Text2, 3, 0);
    bankLayout->addWidget(Label2, 3, 1);
    layout->addWidget(bankBox);
    auto* taxRow = new QHBoxLayout;
    taxRow->addWidget(Text1);
    taxRow->addWidget(label5, 1);
    layout->addLayout(taxRow);
    // Close beside the last link, so that the window fits the default child area.
    linkGrid->setColumnStretch(2, 1);
    // Column 2 holds nothing and takes the spare width, which pushes the button in column 3 to the
    // right edge. Row 4 is the row of the last link.
    linkGrid->addWidget(Command1, 4, 3, Qt::AlignRight | Qt::AlignBottom);
    layout->addLayout(linkGrid);
    // Tab goes as the controls stand on the screen: the bank accounts box under the two start-up
    // boxes, not between them (where Tab from the last start-up box passed it by).
    QList<QWidget*> order{Check1[0], Check1[2], Check1[1], Option1[0], Option1[1], Text2, Text1};
    for (QToolButton* link : Picture1)
        order << link;
    order << Command1;
    // setTabOrder joins two neighbours at a time, so the 13 controls need 12 calls, starting at k
    // = 1.
    for (qsizetype k = 1; k < order.size(); ++k)
        setTabOrder(order[k - 1], order[k]);

    // Load.
    const SettingsState& s = app_.settings;
    Check1[0]->setChecked(s.AutoMV);
    Check1[2]->setChecked(s.AutoCGT);
    Check1[1]->setChecked(s.BankON);
    // setChecked does not emit clicked, and the handlers are connected further down, so the bank
    // controls have to be set by hand here.
    SetBankControls(s.BankON);
    if (s.LimitBanks)
        Option1[0]->setChecked(true);
    else
        Option1[1]->setChecked(true);
    Text1->setText(PrefsLoadTaxText(app_));
    Text2->setText(PrefsLoadBanksText(app_));
    // Must follow PrefsLoadBanksText, which may replace settings.Banks: a stored 0 becomes 10, and
    // the captions then show 10.
    CaptionOptions();
    // A link whose window is not built yet stays disabled, as a menu command does.
    const bool divHeads = app_.shell && app_.shell->isWindowAvailable(Win::DivHeads);
    Picture1[0]->setEnabled(divHeads);
    linkLabels[0]->setEnabled(divHeads);

    connect(Check1[1], &QCheckBox::clicked, this, [this] { Check1_Click(1); });
    connect(Option1[0], &QRadioButton::clicked, this, [this] { Option1_Click(0); });
    connect(Option1[1], &QRadioButton::clicked, this, [this] { Option1_Click(1); });
    connect(Text2, &QLineEdit::editingFinished, this, &PrefWindow::Text2_LostFocus);
    connect(Command1, &QPushButton::clicked, this, &PrefWindow::Command1_Click);
}

// Covers a window that is destroyed without a close event. The controls can still be read here,
// because child widgets are deleted later, in the QWidget destructor; app_ must outlive the
// window.
PrefWindow::~PrefWindow()
{
    Unload();
}

void PrefWindow::SetBankControls(bool on)
{
    Check1[1]->setText(on ? QStringLiteral("Bank accounts ON") : QStringLiteral("Bank accounts OFF"));
    Option1[0]->setEnabled(on);
    Option1[1]->setEnabled(on);
    Text2->setEnabled(on);
    Label2->setEnabled(on);
}

// Reads settings.Banks and not the number box, so it has to be called after the setting has
// changed.
void PrefWindow::CaptionOptions()
{
    Option1[0]->setText(OneListCaption(app_.settings.Banks));
    Option1[1]->setText(EachPortfolioCaption(app_.settings.Banks));
}

void PrefWindow::Check1_Click(int index)
{
    if (index == 1)
        SetBankControls(Check1[1]->isChecked());
}

void PrefWindow::Option1_Click(int)
{
    // With 50 accounts, a switch to a list for each portfolio gives 20, and the box is rewritten;
    // when the count stands, Text2 is left alone.
    const int banks = BankCountAfterOption(*app_.prompter, app_.settings.Banks,
                                           Check1[1]->isChecked(), Option1[0]->isChecked());
    if (banks != app_.settings.Banks) {
        app_.settings.Banks = banks;
        Text2->setText(QString::number(banks));
    }
    CaptionOptions();
}

void PrefWindow::Text2_LostFocus()
{
    // The count depends on the options as well as on the text: "50" stays 50 with bank accounts on
    // and one list, and becomes 20 otherwise. The box is rewritten because the typed number may
    // have been replaced.
    app_.settings.Banks = BankCountAfterEdit(*app_.prompter, Text2->text(), Check1[1]->isChecked(),
                                             Option1[0]->isChecked());
    Text2->setText(QString::number(app_.settings.Banks));
    CaptionOptions();
}

void PrefWindow::Picture1_Click(int index)
{
    // The shell may be null, and then the links that need it open nothing; the prompter is used
    // without such a test and must be set.
    ShellServices* shell = app_.shell;
    switch (index) {
    case 0:
        if (shell)
            shell->openWindowModal(Win::DivHeads);
        break;
    case 1:
        if (app_.prompter->askYesNo(
                QStringLiteral("If a password is entered or changed, that password will be required "
                               "to be entered each time you run ")
                    + ProgramName + QStringLiteral("\n\nProceed with change ?"),
                QStringLiteral("Change Password")))
            RunChangePasswordDialog(app_, this);
        break;
    case 2:
        // A name of blanks counts as no portfolio.
        if (!app_.pf.PFName.trimmed().isEmpty()) {
            if (shell)
                shell->openWindowModal(Win::SpLoss);
        } else {
            app_.prompter->beep();
            app_.prompter->message(QStringLiteral("A Portfolio must be selected"),
                                   QStringLiteral("Stop Loss/Gain"));
            if (shell)
                shell->enableMainMenus();
        }
        break;
    case 3:
        if (shell)
            shell->openWindowModal(Win::PFonts);
        break;
    case 4: {
        DefFYDialog dlg(app_, this);
        dlg.exec();
        break;
    }
    default: break;
    }
}

void PrefWindow::Command1_Click()
{
    closeWindow(this);
}

void PrefWindow::SavePrefs()
{
    PrefsControls c;
    c.autoMV = Check1[0]->isChecked();
    c.bankOn = Check1[1]->isChecked();
    c.autoCGT = Check1[2]->isChecked();
    c.oneList = Option1[0]->isChecked();
    c.banksText = Text2->text();
    c.taxText = Text1->text();
    // The vemo:: is needed, since the member of the same name hides the free function. The box
    // takes the returned text, so an entry of 500 shows as 10.
    Text2->setText(vemo::SavePrefs(app_, c));
}

void PrefWindow::Unload()
{
    if (unloaded_)
        return;
    // Set before the save, which can show a message: a second close arriving meanwhile finds the
    // flag and does not save again.
    unloaded_ = true;
    SavePrefs();
}

// The close is accepted even when SavePrefs refuses the percentage; the old one then stays in
// force.
void PrefWindow::closeEvent(QCloseEvent* e)
{
    Unload();
    e->accept();
}

} // namespace vemo
