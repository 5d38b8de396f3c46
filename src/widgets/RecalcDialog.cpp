#include "widgets/RecalcDialog.h"
#include "widgets/CenterFormWidget.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

Recalc::Recalc(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Recalc"));
    setWindowTitle(QStringLiteral("Recalculation"));
    setModal(true);
    Label1 = new QLabel(QStringLiteral("Units have changed.\nRecalculate UNIT PRICE or TOTAL COST?"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Command1 = new QPushButton(QStringLiteral("UNIT PRICE"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("TOTAL COST"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    lay->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &Recalc::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Recalc::Command2_Click);
    adjustSize();
    CenterForm(this);
}

void Recalc::Command1_Click()
{
    choice_ = RecalcChoice::UnitPrice;
    accept();
}

void Recalc::Command2_Click()
{
    choice_ = RecalcChoice::TotalCost;
    accept();
}

RecalcChoice AskRecalc(QWidget* parent, const std::function<void(Recalc&)>& run)
{
    Recalc dlg(parent);
    if (run) {
        run(dlg);
    } else {
        dlg.exec();
    }
    return dlg.choice();
}

} // namespace vemo
