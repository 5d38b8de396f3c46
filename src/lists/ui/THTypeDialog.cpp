#include "lists/ui/THTypeDialog.h"
#include "options/OptionHistory.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/CenterFormWidget.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

THType::THType(App& app, QWidget* parent) : PeriodDialog(app, parent)
{
    setObjectName(Win::THType);
    setWindowTitle(QStringLiteral("Trans History"));

    Check1 = new QCheckBox(QStringLiteral("All Transactions"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Label2->setText(QStringLiteral("Start"));
    Label3->setText(QStringLiteral("Finish"));

    auto* dates = new QGridLayout;
    dates->addWidget(Label2, 0, 0);
    dates->addWidget(Text1, 0, 1);
    dates->addWidget(Label3, 1, 0);
    dates->addWidget(Text2, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Check1);
    lay->addLayout(dates);
    lay->addLayout(buttons);
    setTabOrder(Check1, Text1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command1);
    setTabOrder(Command1, Command2);
    // The boxes keep their place while their labels are hidden.
    for (QLabel* l : {Label2, Label3}) {
        QSizePolicy p = l->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        l->setSizePolicy(p);
    }
    const int dateWidth = Text1->fontMetrics().horizontalAdvance(QStringLiteral("30/06/2004")) + 16;
    Text1->setMinimumWidth(dateWidth);
    Text2->setMinimumWidth(dateWidth);
    adjustSize();
    setMinimumSize(size());

    // Form_Load: all transactions, the boxes empty and disabled.
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    Check1->setChecked(true);
    applyMode();
    Check1->setFocus();
    CenterForm(this);
}

void THType::applyMode()
{
    const bool all = Check1->isChecked();
    app_.report.AllTrans = all;
    Check1->setText(all ? QStringLiteral("All Transactions") : QStringLiteral("By Date Range"));
    Label2->setVisible(!all);
    Label3->setVisible(!all);
    // The boxes keep what was typed in them while they are disabled.
    Text1->setEnabled(!all);
    Text2->setEnabled(!all);
}

void THType::Check1_Click()
{
    applyMode();
    // The focus moves on from the check box: past the disabled boxes to OK, or into the start.
    if (Check1->isChecked()) {
        Command1->setFocus();
        return;
    }
    Text2->setText(FormatShortDmy(app_.today()));
    Text1->setFocus();
}

void THType::refuse(QWidget* focus)
{
    app_.prompter->message(QStringLiteral("Date range invalid"), QStringLiteral("Date Range"));
    focus->setFocus();
}

void THType::Command1_Click()
{
    if (!app_.report.AllTrans) {
        switch (readPeriod()) {
        case PeriodRead::StartEmpty:
            return refuse(Text1);
        case PeriodRead::FinishEmpty:
            return refuse(Text2);
        case PeriodRead::Invalid:
            // A box that holds no date is refused as an empty one is, the start first.
            return refuse(ParseTypedDate(Text1->text().trimmed()) ? Text2 : Text1);
        case PeriodRead::Ok:
            break;
        }
    }
    // The list opens, fills itself and takes the menus over before the dialog goes.
    const QString window = IsOptionHistoryKey(app_.hand.TranListKey) ? Win::OptTrans : Win::DataLstX;
    if (app_.shell)
        app_.shell->openWindow(window);
    accept();
}

void THType::Command2_Click()
{
    if (app_.shell)
        app_.shell->enableMainMenus();
    PeriodDialog::Command2_Click();
}

} // namespace vemo
