#include "marketvalues/ui/OpenVemoDialog.h"
#include "marketvalues/PriceLists.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/CenterFormWidget.h"
#include "widgets/FolderTree.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace vemo {

namespace {
const QString OpenTitle = QStringLiteral("Open File");
} // namespace

OpenVemo::OpenVemo(App& app, QWidget* parent) : VemoFileDialog(app, OpenTitle, QStringLiteral("Open File"), parent)
{
    setObjectName(Win::OpenVemo);
    auto* filesLabel = new QLabel(QStringLiteral("Files"), this);
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setMinimumSize(180, 200);
    filesLabel->setBuddy(File1);
    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { File1_Click(File1->row(i)); });
    connect(File1, &QListWidget::currentRowChanged, this, &OpenVemo::File1_Click);
    connect(File1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* i) { File1_DblClick(File1->row(i)); });
    connect(Dir1, &FolderTree::folderChanged, this, &OpenVemo::Dir1_Change);

    auto* grid = new QGridLayout;
    grid->addWidget(nameLabel_, 0, 0);
    grid->addWidget(Text1, 1, 0);
    grid->addWidget(filesLabel, 2, 0);
    grid->addWidget(File1, 3, 0);
    grid->addWidget(folderLabel_, 2, 1);
    grid->addWidget(Dir1, 3, 1);
    setTabOrder(Text1, File1);
    setTabOrder(File1, Dir1);
    layOut(grid, Dir1);

    QString start = app_.settings.ValuesPath;
    setFolder(start);
    // The name box holds the file highlighted (the only one of a new user), so that Enter
    // opens the file shown chosen; its text is selected, so that a name typed replaces it.
    adjustSize();
    resize(std::min(width(), 580), height());  // no wider than the main window
    CenterForm(this);
    Text1->setFocus();
    Text1->selectAll();
}

void OpenVemo::Dir1_Change()
{
    File1->clear();
    const QString folder = dialogFolder();
    if (!folder.isEmpty())
        File1->addItems(FolderFileNames(folder));
    if (File1->count() > 0)
        File1->setCurrentRow(0);
    Text1->setText(File1->currentItem() ? File1->currentItem()->text() : QString());
}

void OpenVemo::File1_Click(int row)
{
    if (QListWidgetItem* i = File1->item(row))
        Text1->setText(i->text());
}

void OpenVemo::File1_DblClick(int row)
{
    File1_Click(row);
    if (!Text1->text().trimmed().isEmpty())
        Command1_Click();
}

void OpenVemo::Command1_Click()
{
    const QString name = Text1->text().trimmed();
    const QString path = typedPath();
    app_.hand.FileRet = path;
    if (!path.endsWith(ListExtension, Qt::CaseInsensitive) || !IsPlainFileName(name)) {
        refuse(QStringLiteral("Market Value filename invalid"), OpenTitle);
        return;
    }
    if (name.size() < 4) {
        refuse();
        return;
    }
    const QStringList found = MatchFiles(path);
    if (found.isEmpty()) {
        app_.prompter->message(QStringLiteral("Unable to open file"), OpenTitle);
        return;
    }
    choose(found.first());
}

std::optional<QString> AskOpenMarketValueFile(App& app, QWidget* parent)
{
    OpenVemo dlg(app, parent);
    if (app.shell)
        app.shell->adoptWindow(Win::OpenVemo, &dlg);
    dlg.exec();
    return dlg.chosen();
}

} // namespace vemo
