/*
 * Lets the user change the stop percentage in a modal dialog. The stored text comes in ready read,
 * so the dialog itself never reads the register. SAVE passes the entry on to SaveStopLoss and
 * CLOSE leaves without saving.
 */
#include "portfolio/ui/SpLossDialog.h"
#include "portfolio/StopLoss.h"
#include "core/App.h"
#include "core/WindowNames.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vemo {

SpLoss::SpLoss(App& app, const QString& stored, QWidget* parent) : QDialog(parent), app_(app)
{
    setObjectName(Win::SpLoss);
    setWindowTitle(QStringLiteral("Set Stop Loss/Gain Indicator"));
    setModal(true);

    Label1 = new QLabel(StopLossExplanation(), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* caption = new QLabel(QStringLiteral("Enter Stop Loss/Gain"), this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Command1 = new QPushButton(QStringLiteral("SAVE"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("CLOSE"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto* lay = new QGridLayout(this);
    lay->addWidget(Label1, 0, 0, 1, 2);
    lay->addWidget(caption, 1, 0);
    lay->addWidget(Text1, 1, 1);
    lay->addWidget(Command1, 2, 0);
    lay->addWidget(Command2, 2, 1);

    // A stored value is selected whole, so that typing replaces it instead of adding to it.
    Text1->setText(stored);
    if (!Text1->text().isEmpty())
        Text1->selectAll();

    connect(Command1, &QPushButton::clicked, this, &SpLoss::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &SpLoss::Command2_Click);
}

void SpLoss::Command1_Click()
{
    // The text goes over as typed, with no check here. When SaveStopLoss returns false the dialog
    // stays open and keeps the entry.
    if (SaveStopLoss(app_, Text1->text()))
        accept();
}

void SpLoss::Command2_Click()
{
    reject();
}

} // namespace vemo
