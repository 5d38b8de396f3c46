#include "print/ui/SaveExlDialog.h"
#include "core/App.h"
#include "core/ShellServices.h"
#include "widgets/CenterFormWidget.h"
#include "core/FileHelpers.h"
#include "core/Ini.h"
#include "core/SheetExport.h"
#include "widgets/SheetView.h"
#include <QCloseEvent>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace vemo {

namespace {
const QString SavedAsXL = QStringLiteral("SavedAsXL");
const QString XLFiles = QStringLiteral("XLFiles");

QString withSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}
} // namespace

QString SaveExtension(int modeCode)
{
    return modeCode == SaveMode::Csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
}

SaveExl::SaveExl(App& app, QWidget* parent) : QDialog(parent), app_(app)
{
    setObjectName(QStringLiteral("SaveExl"));
    setWindowTitle(QStringLiteral("Save as Excel File"));
    setModal(true);

    Label1[0] = new QLabel(QStringLiteral("File Name"), this);
    Label1[0]->setObjectName(QStringLiteral("Label1_0"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Label1[0]->setBuddy(Text1);
    Label1[1] = new QLabel(QStringLiteral("Folder"), this);
    Label1[1]->setObjectName(QStringLiteral("Label1_1"));

    dirs_ = new QFileSystemModel(this);
    dirs_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    dirs_->setRootPath(QDir::rootPath());
    Dir1 = new QTreeView(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setModel(dirs_);
    for (int c = 1; c < dirs_->columnCount(); ++c)
        Dir1->hideColumn(c);
    Dir1->header()->hide();
    Dir1->setMinimumSize(300, 220);
    Label1[1]->setBuddy(Dir1);
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& ix) {
                if (ix.isValid())
                    folder_ = withSlash(dirs_->filePath(ix));
            });

    Option1[0] = new QRadioButton(QStringLiteral("Save as Excel file"), this);
    Option1[0]->setObjectName(QStringLiteral("Option1_0"));
    Option1[1] = new QRadioButton(QStringLiteral("Save as comma seperated file"), this);
    Option1[1]->setObjectName(QStringLiteral("Option1_1"));
    for (int i = 0; i < 2; ++i)
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });

    Command1 = new QPushButton(QStringLiteral("Save File"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    connect(Command1, &QPushButton::clicked, this, &SaveExl::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &SaveExl::Command2_Click);

    auto* grid = new QGridLayout;
    grid->addWidget(Label1[0], 0, 0);
    grid->addWidget(Text1, 0, 1);
    grid->addWidget(Label1[1], 1, 0, Qt::AlignTop);
    grid->addWidget(Dir1, 1, 1);
    auto* options = new QVBoxLayout;
    options->addWidget(Option1[0]);
    options->addWidget(Option1[1]);
    grid->addLayout(options, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addLayout(buttons);
    setTabOrder(Text1, Dir1);
    setTabOrder(Dir1, Option1[0]);
    setTabOrder(Option1[0], Option1[1]);
    setTabOrder(Option1[1], Command1);
    setTabOrder(Command1, Command2);

    // The list starts in the home folder until the caller shows its own.
    setFolder(QDir::homePath());
    adjustSize();
    CenterForm(this);
    Option1[0]->setChecked(true);
    app_.hand.ModeCode = SaveMode::Spreadsheet;
    if (app_.shell)
        app_.shell->disableMainMenus();
}

void SaveExl::setFolder(const QString& folder)
{
    QString path = folder;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return;
    const QModelIndex ix = dirs_->index(QDir(path).absolutePath());
    if (!ix.isValid())
        return;
    Dir1->setCurrentIndex(ix);
    Dir1->scrollTo(ix);
    folder_ = withSlash(QDir(path).absolutePath());
}

QString SaveExl::folder() const
{
    return folder_;
}

void SaveExl::Option1_Click(int index)
{
    const int mode = index == 1 ? SaveMode::Csv : SaveMode::Spreadsheet;
    const QString from = SaveExtension(mode == SaveMode::Csv ? SaveMode::Spreadsheet : SaveMode::Csv);
    app_.hand.ModeCode = mode;
    Option1[index]->setChecked(true);
    // The proposed name follows the format.
    QString name = Text1->text().trimmed();
    if (name.endsWith(from, Qt::CaseInsensitive)) {
        name.chop(from.size());
        Text1->setText(name + SaveExtension(mode));
    }
}

void SaveExl::Command1_Click()
{
    const int mode = Option1[1]->isChecked() ? SaveMode::Csv : SaveMode::Spreadsheet;
    app_.hand.ModeCode = mode;
    const QString ext = SaveExtension(mode);
    const QString dir = folder();
    const QString name = Text1->text().trimmed();
    app_.hand.FileRet = dir + name;

    if (!name.endsWith(ext, Qt::CaseInsensitive)) {
        app_.prompter->message(QStringLiteral("File extension must be ") + ext,
                               QStringLiteral("Save as Excel file"));
        return;
    }
    if (name.size() <= ext.size() || dir.isEmpty()) {
        app_.hand.FileRet = FileRetNoGood;
        app_.prompter->message(QStringLiteral("Invalid file name"), QStringLiteral("Save as Excel File"));
        return;
    }
    answered_ = true;
    accept();
    if (app_.settings.XLPath.trimmed().toUpper() != dir.trimmed().toUpper()) {
        app_.settings.XLPath = dir;
        // Failing to remember the folder does not stop the save; it is reported.
        FileError err;
        if (!ini::write(GetWindowsFolder() + QStringLiteral("vemo.ini"), SavedAsXL, XLFiles,
                        app_.settings.XLPath.trimmed(), &err))
            ShowFileError(*app_.prompter, err);
    }
}

void SaveExl::Command2_Click()
{
    app_.hand.FileRet = FileRetNoGood;
    app_.hand.ModeCode = SaveMode::Cancelled;
    answered_ = true;
    QDialog::reject();
}

void SaveExl::reject()
{
    if (!answered_)
        Command2_Click();
    else
        QDialog::reject();
}

void SaveExl::closeEvent(QCloseEvent* e)
{
    // Closed any other way than "Save File": as Cancel.
    if (!answered_) {
        app_.hand.FileRet = FileRetNoGood;
        app_.hand.ModeCode = SaveMode::Cancelled;
        answered_ = true;
    }
    QDialog::closeEvent(e);
}

// ---- the save routine

namespace {
SheetView* gridOf(App& app, QWidget* window, bool second)
{
    if (!window)
        return nullptr;
    if (app.hand.ActForm == QLatin1String("DatalstX")) {
        // One array of two grids, both named SS1; the element number is their "index".
        const auto grids = window->findChildren<SheetView*>(QStringLiteral("SS1"));
        for (SheetView* g : grids)
            if (g->property("index").toInt() == (second ? 1 : 0))
                return g;
        return grids.size() > (second ? 1 : 0) ? grids.at(second ? 1 : 0) : nullptr;
    }
    return window->findChild<SheetView*>(second ? QStringLiteral("SS2") : QStringLiteral("SS1"));
}
} // namespace

bool SaveGridAsSpreadsheet(App& app, QWidget* window, const QString& defaultName,
                           const SaveExlRunner& run)
{
    const bool second = defaultName.left(4) == QLatin1String("Divs");
    SheetView* grid = gridOf(app, window, second);
    SheetView* first = gridOf(app, window, false);
    if (!grid)
        return false;
    return SaveGridAsSpreadsheet(app, grid->sheet(), first ? first->sheet().showColHeading() : true,
                                 defaultName, window, run);
}

bool SaveGridAsSpreadsheet(App& app, const Sheet& grid, bool headingLine,
                           const QString& defaultName, QWidget* parent, const SaveExlRunner& run)
{
    {
        SaveExl dlg(app, parent);
        QString start = app.settings.XLPath;
        if (start.endsWith(QLatin1Char('/')))
            start.chop(1);
        dlg.setFolder(start);
        dlg.Text1->setText(defaultName.trimmed() + SaveExtension(SaveMode::Spreadsheet));
        if (run)
            run(dlg);
        else
            dlg.exec();
        if (!dlg.answered())
            dlg.Command2_Click();  // closed without an answer: as Cancel
    }
    const QString path = app.hand.FileRet;
    if (path == FileRetNoGood)
        return false;
    if (FileExists(path)
        && app.prompter->message(path + QStringLiteral(" already exists.") + QStringLiteral("\r\n")
                                     + QStringLiteral("Overwrite this file ?"),
                                 QStringLiteral("File Already Exists"), MsgButtons::YesNo)
               != MsgAnswer::Yes)
        return false;

    const FileError err = app.hand.ModeCode == SaveMode::Csv ? writeSheetCsv(grid, path, headingLine)
                                                              : writeSheetXlsx(grid, path, headingLine);
    if (err) {
        ShowFileError(*app.prompter, err);
        return false;
    }
    if (app.shell)
        app.shell->showSaved();
    return true;
}

} // namespace vemo
