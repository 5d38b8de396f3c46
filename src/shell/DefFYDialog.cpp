/*
 * Lets the user choose the month that starts the financial year and shows the current and last
 * year it gives. A choice takes effect in the app's settings at once, and the labels are read back
 * from there. Save records the month index and accepts; accepting, like closing in another way,
 * ends in done, which writes the settings once.
 */
#include "shell/DefFYDialog.h"
#include "core/App.h"
#include "core/FinancialYear.h"
#include "core/WindowNames.h"
#include "widgets/CenterFormWidget.h"
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace vemo {

DefFYDialog::DefFYDialog(App& app, QWidget* parent) : QDialog(parent), app_(app)
{
    setObjectName(Win::DefFY);
    setWindowTitle(QStringLiteral("Define Financial Year"));

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems(FinancialYearChoices());
    auto* current = new QLabel(QStringLiteral("Current Year"), this);
    current->setObjectName(QStringLiteral("Label3"));
    auto* last = new QLabel(QStringLiteral("LastYear"), this);
    last->setObjectName(QStringLiteral("Label4"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Command1 = new QPushButton(QStringLiteral("Save"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Combo1, 0, 0, 1, 2);
    grid->addWidget(current, 1, 0);
    grid->addWidget(Label1, 1, 1);
    grid->addWidget(last, 2, 0);
    grid->addWidget(Label2, 2, 1);
    grid->addWidget(Command1, 3, 1, Qt::AlignRight);

    connect(Combo1, &QComboBox::currentIndexChanged, this, &DefFYDialog::Combo1_Click);
    connect(Command1, &QPushButton::clicked, this, &DefFYDialog::Command1_Click);

    // A month index outside the list (a hand-edited file) shows, and is saved as, July to June.
    const int m = app_.settings.FYStartMonth;
    const int index = (m >= 0 && m < Combo1->count()) ? m : 0;
    // Signals are blocked so that Combo1_Click runs once, by the direct call below. That call is
    // needed: index 0 is already current after the list is filled, so setting it would emit
    // nothing and leave the labels empty.
    Combo1->blockSignals(true);
    Combo1->setCurrentIndex(index);
    Combo1->blockSignals(false);
    Combo1_Click(index);
    adjustSize();
    CenterForm(this);
}

void DefFYDialog::Combo1_Click(int index)
{
    // A combo with nothing selected reports -1, which is no month.
    if (index < 0)
        return;
    // This must come before the labels are set, since they show the years it leaves in the
    // settings.
    SetFinancialYear(app_, index);
    const SettingsState& s = app_.settings;
    Label1->setText(FinancialYearLabel(s.FYFrom, s.FYTo));
    Label2->setText(FinancialYearLabel(s.LastFYFrom, s.LastFYTo));
    Label1->repaint();
    Label2->repaint();
}

void DefFYDialog::Command1_Click()
{
    // Set before accept, because accept runs done, which saves.
    app_.settings.FYStartMonth = Combo1->currentIndex();
    accept();
}

void DefFYDialog::done(int r)
{
    // The flag goes up before the save, so a second call of done, even during the save, does not
    // write again.
    if (!saved_) {
        saved_ = true;
        SaveFinancialYear(app_);
    }
    QDialog::done(r);
}

} // namespace vemo
