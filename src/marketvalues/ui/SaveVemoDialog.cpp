#include "marketvalues/ui/SaveVemoDialog.h"
#include "marketvalues/PriceLists.h"
#include "core/App.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/CenterFormWidget.h"
#include "widgets/FolderTree.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vemo {

SaveVemo::SaveVemo(App& app, const QString& proposedName, QWidget* parent)
    : VemoFileDialog(app, QStringLiteral("Save File"), QStringLiteral("Save File"), parent)
{
    setObjectName(Win::SaveVemo);
    auto* grid = new QGridLayout;
    grid->addWidget(nameLabel_, 0, 0);
    grid->addWidget(Text1, 1, 0);
    grid->addWidget(folderLabel_, 2, 0);
    grid->addWidget(Dir1, 3, 0);
    setTabOrder(Text1, Dir1);
    layOut(grid, Dir1);

    setFolder(app_.settings.ValuesPath);
    Text1->setText(proposedName);
    adjustSize();
    CenterForm(this);
    Text1->setFocus();
}

void SaveVemo::Command1_Click()
{
    const QString name = Text1->text().trimmed();
    const QString path = typedPath();
    app_.hand.FileRet = path;
    // The extension in small letters exactly, as every list is written.
    if (!path.endsWith(ListExtension)) {
        refuse(QStringLiteral("Market Value filename must have an file extension of  .mv"),
               QStringLiteral("Save File"));
        return;
    }
    if (name.size() < 4 || !IsPlainFileName(name) || dialogFolder().isEmpty()) {
        refuse(QStringLiteral("Invalid file name. Should be in the format eg. 01Apr97.mv"),
               QStringLiteral("Save Market Value File"));
        return;
    }
    choose(path);
}

std::optional<QString> AskSaveMarketValueFile(App& app, const QString& proposedName, QWidget* parent)
{
    SaveVemo dlg(app, proposedName, parent);
    if (app.shell)
        app.shell->adoptWindow(Win::SaveVemo, &dlg);
    dlg.exec();
    return dlg.chosen();
}

} // namespace vemo
