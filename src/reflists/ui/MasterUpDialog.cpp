#include "reflists/ui/MasterUpDialog.h"
#include "reflists/MasterList.h"
#include "core/App.h"
#include "core/Sheet.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/CenterFormWidget.h"
#include <QDir>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemo {

MasterUp::MasterUp(App& app, Sheet& grid, QWidget* parent) : QDialog(parent), app_(app), grid_(grid)
{
    setObjectName(Win::MasterUp);
    setWindowTitle(QStringLiteral("Update Ex Master List"));
    setModal(true);

    Option1[1] = new QRadioButton(QStringLiteral("Update only missing names and ind. classifications"), this);
    Option1[0] = new QRadioButton(QStringLiteral("Update all names and industry classifications"), this);
    Option1[1]->setObjectName(QStringLiteral("Option1_1"));
    Option1[0]->setObjectName(QStringLiteral("Option1_0"));
    Option1[1]->setChecked(true);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setVisible(false);
    Command1 = new QPushButton(QStringLiteral("Proceed"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    connect(Command1, &QPushButton::clicked, this, &MasterUp::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &MasterUp::Command2_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Option1[1]);
    lay->addWidget(Option1[0]);
    lay->addWidget(ProgressBar1);
    lay->addLayout(buttons);
    setTabOrder(Option1[1], Option1[0]);
    setTabOrder(Option1[0], Command1);
    setTabOrder(Command1, Command2);
    adjustSize();
    CenterForm(this);
}

void MasterUp::Command1_Click()
{
    UpdateFromMasterList(Option1[1]->isChecked());
}

void MasterUp::Command2_Click()
{
    reject();
}

void MasterUp::problem(const QString& detail)
{
    if (app_.prompter)
        app_.prompter->message(QStringLiteral("There is a problem with the Master list") + QStringLiteral("\r\n") + detail,
                               QStringLiteral("Master List"));
}

void MasterUp::UpdateFromMasterList(bool missingOnly)
{
    const int rows = grid_.maxRow();
    ProgressBar1->setRange(1, rows > 1 ? rows : 100);
    ProgressBar1->setVisible(true);
    ProgressBar1->setValue(1);
    BusyPointer busy(app_.shell);

    const QString sysPath = app_.settings.SysPath;
    FileError looked;
    // One that stands but cannot be looked at is told as a list that cannot be read, not as none.
    if (!MasterList::exists(sysPath, &looked) && !looked) {
        if (app_.prompter)
            app_.prompter->message(QStringLiteral("There is no master list (VemoName.Mas) in ")
                                       + QDir::toNativeSeparators(sysPath) + QStringLiteral("folder ")
                                       + QStringLiteral("\r\n")
                                       + QStringLiteral("Either download a current file from the Vemo web page or ring Vemo "),
                                   QStringLiteral("VEMO Master List"));
        reject();
        return;
    }
    MasterList master;
    FileError e = looked ? looked : master.load(sysPath);
    if (!e)
        e = vemo::UpdateFromMasterList(grid_, master, missingOnly, [this](int r) { ProgressBar1->setValue(r); });
    if (e) {
        reject();
        problem(e.description);
        return;
    }
    if (app_.prompter)
        app_.prompter->message(QStringLiteral("A current Master List can be downloaded from ") + MasterListPage,
                               QStringLiteral("Vemo Web Site"));
    accept();
}

} // namespace vemo
