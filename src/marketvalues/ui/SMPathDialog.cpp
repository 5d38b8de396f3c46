#include "marketvalues/ui/SMPathDialog.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/Ini.h"
#include "core/MainCaption.h"
#include "core/WindowNames.h"
#include "widgets/CenterFormWidget.h"
#include "core/SettingsUnread.h"
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

SMPath::SMPath(App& app, QWidget* parent) : QDialog(parent), app_(app)
{
    setObjectName(Win::SMPath);
    setWindowTitle(QStringLiteral("MsPath Details"));
    Check1 = new QCheckBox(QStringLiteral("Tick this box if your Metastock data is stored in dollars and cents "), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Label4 = new QLabel(QStringLiteral("METASTOCK Data File Folder"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMinimumWidth(320);
    Text2->installEventFilter(this);
    Label4->setBuddy(Text2);
    Picture1 = new QPushButton(QStringLiteral("..."), this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setToolTip(QStringLiteral("Browse for the folder"));
    Picture1->setAutoDefault(false);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &SMPath::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &SMPath::Command2_Click);
    connect(Picture1, &QPushButton::clicked, this, &SMPath::Picture1_Click);

    auto* folder = new QHBoxLayout;
    folder->addWidget(Text2, 1);
    folder->addWidget(Picture1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Check1);
    lay->addWidget(Label4);
    lay->addLayout(folder);
    lay->addLayout(buttons);
    setTabOrder(Check1, Text2);
    setTabOrder(Text2, Picture1);
    setTabOrder(Picture1, Command1);
    setTabOrder(Command1, Command2);

    // The folder as stored, "unknown" when none is; where the settings file cannot be read, the
    // folder in use, told.
    FileError unread;
    Text2->setText(ReadVemoIni(QStringLiteral("VemoPaths"), QStringLiteral("Metastock"), &unread).trimmed());
    if (unread) {
        Text2->setText(app_.settings.MetPath.trimmed());
        TellSettingsUnread(app_, unread, QStringLiteral(": the folder shown is the one in use."), windowTitle());
    }
    Check1->setChecked(app_.settings.MetDivideBy == 1);
    adjustSize();
    CenterForm(this);
}

bool SMPath::eventFilter(QObject* o, QEvent* e)
{
    if (o == Text2 && e->type() == QEvent::FocusIn)
        Text2->selectAll();
    else if (o == Text2 && e->type() == QEvent::FocusOut)
        Text2_LostFocus();
    return QDialog::eventFilter(o, e);
}

void SMPath::Text2_LostFocus()
{
    QString t = Text2->text();
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    if (!t.trimmed().isEmpty() && !t.endsWith(QLatin1Char('/')))
        Text2->setText(t + QLatin1Char('/'));
}

void SMPath::Picture1_Click()
{
    const QString chosen = app_.prompter->chooseFolder(Label4->text(), Text2->text().trimmed());
    if (!chosen.isEmpty())
        Text2->setText(WithSlash(chosen));
}

void SMPath::Command1_Click()
{
    Text2_LostFocus();
    const QString folder = Text2->text().trimmed();
    // The walk starts here: an empty box or the root of the file system is no data folder.
    if (folder.isEmpty() || QDir(folder).isRoot() || folder == QLatin1String("/")) {
        app_.prompter->message(QStringLiteral("Paths must be entered"), ProgramName);
        Text2->setFocus();
        return;
    }
    const QString sys = app_.settings.SysPath.trimmed();
    if (!sys.isEmpty() && !QDir(sys).exists()
        && app_.prompter->askYesNo(QStringLiteral("Folder ") + sys
                                       + QStringLiteral("  does not exist. Do you want to create this folder?"),
                                   ProgramName))
        QDir().mkpath(sys);
    // Kept once a list is built from it: the list in use must stay below MetPath.
    app_.hand.PriceUpdate.MetPathChosen = folder;
    app_.settings.MetDivideBy = Check1->isChecked() ? 1 : 100;
    WriteVemoIni(QStringLiteral("MetastockData"), QStringLiteral("MetDivideBy"),
                 QString::number(app_.settings.MetDivideBy));
    accept();
}

void SMPath::Command2_Click()
{
    app_.hand.PriceUpdate.MetPathChosen.clear();
    reject();
}

} // namespace vemo
