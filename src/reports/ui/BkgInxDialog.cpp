#include "reports/ui/BkgInxDialog.h"
#include "core/App.h"
#include "core/Prompter.h"
#include "core/WindowNames.h"
#include "widgets/CenterFormWidget.h"
#include "core/SettingsUnread.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vemo {

namespace {
const QString BkgInxTitle = QStringLiteral("Brokerage Rate and Index Number to use on report");
} // namespace

BkgInx::BkgInx(App& app, const BkgInxProposal& proposal, GainsChoice& choice, QWidget* parent)
    : QDialog(parent), app_(app), choice_(choice), proposal_(proposal)
{
    setObjectName(Win::BkgInx);
    setModal(true);
    setWindowTitle(BkgInxTitle);

    auto* grid = new QGridLayout;
    const std::array<QString, 3> labels{proposal.indexLabel(), BkgInxProposal::brokerageLabel(),
                                        BkgInxProposal::deductionLabel()};
    const std::array<QString, 3> texts{proposal.indexText, proposal.brokerageText, proposal.deductionText};
    for (int i = 0; i < 3; ++i) {
        Label1[size_t(i)] = new QLabel(labels[size_t(i)], this);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[size_t(i)]->setWordWrap(true);
        Text1[size_t(i)] = new QLineEdit(texts[size_t(i)], this);
        Text1[size_t(i)]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[size_t(i)]->setMaximumWidth(110);
        grid->addWidget(Label1[size_t(i)], i, 0);
        grid->addWidget(Text1[size_t(i)], i, 1, Qt::AlignTop);
    }
    grid->setColumnStretch(0, 1);
    Check1 = new QCheckBox(QStringLiteral("Include losses in report"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setChecked(proposal.losses);
    choice_.WithLosses = proposal.losses;
    choice_.IndexNo = proposal.IndexNo;
    connect(Check1, &QCheckBox::clicked, this, &BkgInx::Check1_Click);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    connect(Command1, &QPushButton::clicked, this, &BkgInx::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &BkgInx::Command2_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addWidget(Check1);
    lay->addLayout(buttons);
    setMinimumWidth(640);
    adjustSize();
    // The keyboard starts in the index box, a number typed replacing the one proposed.
    Text1[0]->setFocus();
    Text1[0]->selectAll();
    CenterForm(this);
}

void BkgInx::Check1_Click() { choice_.WithLosses = Check1->isChecked(); }

void BkgInx::Command1_Click()
{
    // A number other than the law's, for a valuation after the freeze, is used only when meant.
    GainsChoice typed = choice_;
    if (BkgInxAnswer(Text1[0]->text(), Text1[1]->text(), Text1[2]->text(), Check1->isChecked(), typed)
            == BkgInxResult::Ok
        && proposal_.asksAbout(typed.IndexNo)
        && !app_.prompter->askYesNo(proposal_.frozenQuestion(typed.IndexNo), QStringLiteral("Value if Sold"))) {
        Text1[0]->setText(proposal_.indexText);
        Text1[0]->setFocus();
        Text1[0]->selectAll();
        return;
    }
    switch (BkgInxAnswer(Text1[0]->text(), Text1[1]->text(), Text1[2]->text(), Check1->isChecked(), choice_)) {
    case BkgInxResult::BadIndex:
        app_.prompter->message(QStringLiteral("Invalid Index Number "), QStringLiteral("Value if Sold"));
        return;
    case BkgInxResult::BadDeduction:
        // Told as well as heard; the box keeps the text to be put right.
        app_.prompter->beep();
        app_.prompter->message(QStringLiteral("The tax deduction must be a number above 0 and not above 100."),
                               QStringLiteral("Value if Sold"));
        Text1[2]->setFocus();
        Text1[2]->selectAll();
        return;
    case BkgInxResult::Ok:
        accepted_ = true;
        accept();
        return;
    }
}

void BkgInx::Command2_Click() { reject(); }

void BkgInx::done(int r)
{
    // The close box counts as Cancel.
    if (!accepted_)
        app_.hand.ModeCode = 9;
    SaveBkgInxSettings(choice_);
    QDialog::done(r);
}

bool FindIndexAndAsk(App& app, GainsChoice& choice, const QString& priceDateYmd, QWidget* parent)
{
    const BkgInxProposal p = FindIndex(app.settings.SysPath, app.settings.TaxDednPct, priceDateYmd);
    if (p.indexUnread && app.prompter)
        app.prompter->message(UnreadText(QStringLiteral("The index number list"), p.indexUnread)
                                  + QStringLiteral(": no index number is proposed from it."),
                              BkgInxTitle, MsgButtons::Ok, MsgIcon::Exclamation);
    if (p.settingsUnread)
        TellSettingsUnread(app, p.settingsUnread,
                           QStringLiteral(": the brokerage and losses chosen last are not known, and the usual ones are proposed."),
                           BkgInxTitle);
    choice.TaxDednPct = app.settings.TaxDednPct;
    BkgInx dialog(app, p, choice, parent);
    dialog.exec();
    if (!dialog.accepted())
        return false;
    app.settings.TaxDednPct = choice.TaxDednPct;
    return true;
}

} // namespace vemo
