#include "marketvalues/ui/OrxPathDialog.h"
#include "marketvalues/ServiceFiles.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/WindowNames.h"
#include "widgets/CenterFormWidget.h"
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QTimer>
#include <QVBoxLayout>

namespace vemo {

OrxPath::OrxPath(App& app, QWidget* parent) : QDialog(parent), app_(app)
{
    setObjectName(Win::OrxPath);
    setWindowTitle(QStringLiteral("ORVIX Path Details"));
    const QStringList defaults = DefaultOrxFolders();
    Folder = new QLabel(QStringLiteral("Folder Locations"), this);
    Label3 = new QLabel(QStringLiteral("VEMO/Orvix Folder"), this);
    Label4 = new QLabel(QStringLiteral("Download IN directory"), this);
    Label5 = new QLabel(QStringLiteral("Download OUT directory"), this);
    Label6 = new QLabel(QStringLiteral("Only change these paths if you are NOT using VEMO CHARTING SYSTEM"), this);
    Text1 = new QLineEdit(this);
    Text2 = new QLineEdit(this);
    Text3 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2->setObjectName(QStringLiteral("Text2"));
    Text3->setObjectName(QStringLiteral("Text3"));
    Text1->setToolTip(QStringLiteral("ORVIX directory - usually  ") + defaults[0]);
    Text2->setToolTip(QStringLiteral("usually  ") + defaults[1]);
    Text3->setToolTip(QStringLiteral("usually  ") + defaults[2]);
    Label3->setBuddy(Text1);
    Label4->setBuddy(Text2);
    Label5->setBuddy(Text3);
    Command1 = new QPushButton(QStringLiteral("SAVE"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &OrxPath::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &OrxPath::Command2_Click);

    auto* grid = new QGridLayout;
    grid->addWidget(Folder, 0, 0, 1, 2);
    int row = 1;
    for (auto [label, box] : {std::pair{Label3, Text1}, std::pair{Label4, Text2}, std::pair{Label5, Text3}}) {
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        box->setMinimumWidth(300);
        box->installEventFilter(this);
        ++row;
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addWidget(Label6);
    lay->addLayout(buttons);

    FileError unread;
    const QStringList saved = ReadOrxPathFile(app_.settings.WinDir, &unread);
    // Its folders are asked for again, as missing ones are, once the user knows why.
    if (unread)
        app_.prompter->message(QStringLiteral("The list of the service's folders %1 could not be read (%2).")
                                   .arg(QDir::toNativeSeparators(unread.path), unread.reason.isEmpty() ? unread.description
                                                                                                     : unread.reason),
                               QStringLiteral("Error"));
    Text1->setText(saved.value(0));
    Text2->setText(saved.value(1));
    Text3->setText(saved.value(2));
    adjustSize();
    CenterForm(this);
}

bool OrxPath::anyBlank() const
{
    return Text1->text().trimmed().isEmpty() || Text2->text().trimmed().isEmpty() || Text3->text().trimmed().isEmpty();
}

void OrxPath::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (asked_ || !anyBlank())
        return;
    asked_ = true;
    QTimer::singleShot(0, this, [this] { askForMissing(); });
}

MsgAnswer OrxPath::askForMissing()
{
    const QString text = QStringLiteral("Directory Paths are missing and must be re-entered. ") + QChar(10)
        + QStringLiteral("...Select YES to enter paths ") + QChar(10) + QStringLiteral("...Select NO  to use default paths ")
        + QChar(10) + QStringLiteral("...Select CANCEL to exit VEMO ");
    const MsgAnswer a = app_.prompter->message(text, QStringLiteral("No Paths selected"), MsgButtons::YesNoCancel);
    if (a == MsgAnswer::No) {
        const QStringList d = DefaultOrxFolders();
        Text1->setText(d[0]);
        Text2->setText(d[1]);
        Text3->setText(d[2]);
    } else if (a == MsgAnswer::Cancel) {
        reject();
    }
    return a;
}

bool OrxPath::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut)
        if (auto* box = qobject_cast<QLineEdit*>(o))
            Text_LostFocus(box);
    if (e->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(o))
            box->selectAll();
    return QDialog::eventFilter(o, e);
}

void OrxPath::Text_LostFocus(QLineEdit* box)
{
    QString t = box->text();
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    if (!t.trimmed().isEmpty() && !t.endsWith(QLatin1Char('/')))
        box->setText(t + QLatin1Char('/'));
}

void OrxPath::Command1_Click()
{
    if (anyBlank() && askForMissing() != MsgAnswer::No)
        return;
    QStringList folders;
    for (QLineEdit* box : {Text1, Text2, Text3}) {
        const QString f = box->text().trimmed();
        if (f.isEmpty()) {
            app_.prompter->beep();
            app_.prompter->message(QStringLiteral("All Paths must be completed"), QStringLiteral("ORVIX Paths"));
            return;
        }
        folders << WithSlash(f);
    }
    // The folders keep their letter case: upper-casing a path would name another folder here.
    if (const FileError err = WriteOrxPathFile(app_.settings.WinDir, folders)) {
        ShowFileError(*app_.prompter, err);
        return;
    }
    app_.settings.OrxDLPath = folders[0];
    app_.settings.OrxInPath = folders[1];
    app_.settings.OrxOutPath = folders[2];
    accept();
}

void OrxPath::Command2_Click()
{
    reject();
}

} // namespace vemo
