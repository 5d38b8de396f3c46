#include "marketvalues/ui/VemoFileDialog.h"
#include "core/App.h"
#include "widgets/CenterFormWidget.h"
#include "widgets/FolderTree.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

VemoFileDialog::VemoFileDialog(App& app, const QString& caption, const QString& command, QWidget* parent)
    : QDialog(parent), app_(app)
{
    setWindowTitle(caption);
    setModal(true);
    folderLabel_ = new QLabel(QStringLiteral("Folder"), this);
    nameLabel_ = new QLabel(QStringLiteral("File Name"), this);
    Dir1 = new FolderTree(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setMinimumSize(220, 200);
    folderLabel_->setBuddy(Dir1);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    nameLabel_->setBuddy(Text1);
    Command1 = new QPushButton(command, this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, &VemoFileDialog::Command2_Click);
    app_.hand.FileRet.clear();
}

void VemoFileDialog::layOut(QGridLayout* fields, QWidget* lastField)
{
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addStretch();
    auto* lay = new QHBoxLayout(this);
    lay->addLayout(fields, 1);
    lay->addLayout(buttons);
    setTabOrder(lastField, Command1);
    setTabOrder(Command1, Command2);
}

QString VemoFileDialog::dialogFolder() const
{
    return Dir1->folder();
}

void VemoFileDialog::setFolder(const QString& folder)
{
    Dir1->setFolder(folder);
}

QString VemoFileDialog::typedPath() const
{
    return dialogFolder() + Text1->text().trimmed();
}

void VemoFileDialog::choose(const QString& path)
{
    chosen_ = path;
    answered_ = true;
    app_.hand.FileRet = path;
    accept();
}

void VemoFileDialog::refuse(const QString& message, const QString& title)
{
    app_.hand.FileRet = QStringLiteral("NOGOOD");
    if (!message.isEmpty() && app_.prompter)
        app_.prompter->message(message, title);
}

void VemoFileDialog::Command2_Click()
{
    chosen_.reset();
    answered_ = true;
    app_.hand.FileRet = QStringLiteral("NOGOOD");
    QDialog::reject();
}

void VemoFileDialog::reject()
{
    if (!answered_)
        Command2_Click();
    else
        QDialog::reject();
}

} // namespace vemo
