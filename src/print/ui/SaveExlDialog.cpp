/*
 * Asks for a file name, folder and format, then writes a grid to that file as .xlsx or .csv. The
 * window overload of SaveGridAsSpreadsheet finds the grid and passes it to the Sheet overload,
 * which gets a SaveChoice from AskSaveAsSpreadsheet and calls the writer for its format. In the
 * dialog, answered_ marks that the user has decided and choice_ holds the result, which is empty
 * unless Command1_Click accepted a name. The folder chosen is remembered before the file is
 * written, so it is kept even when the write fails.
 */
#include "print/ui/SaveExlDialog.h"
#include "core/App.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/CenterFormWidget.h"
#include "core/FileHelpers.h"
#include "core/Ini.h"
#include "core/SheetExport.h"
#include "widgets/FolderTree.h"
#include "widgets/SheetView.h"
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemo {

namespace {
const QString SavedAsXL = QStringLiteral("SavedAsXL");
const QString XLFiles = QStringLiteral("XLFiles");
} // namespace

// The dot is part of the result, so callers can append it to a bare name or chop its length off a
// full one.
QString SaveExtension(SheetFormat format)
{
    return format == SheetFormat::Csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
}

SaveExl::SaveExl(App& app, QWidget* parent) : QDialog(parent), app_(app)
{
    setObjectName(Win::SaveExl);
    setWindowTitle(QStringLiteral("Save as Excel File"));
    setModal(true);

    Label1[0] = new QLabel(QStringLiteral("File Name"), this);
    Label1[0]->setObjectName(QStringLiteral("Label1_0"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Label1[0]->setBuddy(Text1);
    Label1[1] = new QLabel(QStringLiteral("Folder"), this);
    Label1[1]->setObjectName(QStringLiteral("Label1_1"));

    Dir1 = new FolderTree(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setMinimumSize(300, 220);
    Label1[1]->setBuddy(Dir1);

    Option1[0] = new QRadioButton(QStringLiteral("Save as Excel file"), this);
    Option1[0]->setObjectName(QStringLiteral("Option1_0"));
    Option1[1] = new QRadioButton(QStringLiteral("Save as comma seperated file"), this);
    Option1[1]->setObjectName(QStringLiteral("Option1_1"));
    // clicked comes from the user and not from setChecked(), so the setChecked() in Option1_Click
    // does not call the handler again.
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
}

void SaveExl::setFolder(const QString& folder)
{
    Dir1->setFolder(folder);
}

QString SaveExl::folder() const
{
    return Dir1->folder();
}

SheetFormat SaveExl::format() const
{
    // Only the second button is asked; with neither checked the format is Spreadsheet.
    return Option1[1]->isChecked() ? SheetFormat::Csv : SheetFormat::Spreadsheet;
}

void SaveExl::Option1_Click(int index)
{
    const SheetFormat to = index == 1 ? SheetFormat::Csv : SheetFormat::Spreadsheet;
    // The extension of the format being left. Choosing comma-separated with "List.xlsx" chops the
    // five characters of ".xlsx" and gives "List.csv"; a name with another ending, such as
    // "List.txt", is left as typed and Command1_Click refuses it.
    const QString from = SaveExtension(to == SheetFormat::Csv ? SheetFormat::Spreadsheet : SheetFormat::Csv);
    // Needed when the method is called from code, where no click has checked the button.
    Option1[index]->setChecked(true);
    // The proposed name follows the format.
    QString name = Text1->text().trimmed();
    if (name.endsWith(from, Qt::CaseInsensitive)) {
        name.chop(from.size());
        Text1->setText(name + SaveExtension(to));
    }
}

void SaveExl::Command1_Click()
{
    const SheetFormat f = format();
    const QString ext = SaveExtension(f);
    const QString dir = folder();
    const QString name = Text1->text().trimmed();

    // The name must already end in the extension of the chosen format, in upper or lower case; it
    // is never added here.
    if (!name.endsWith(ext, Qt::CaseInsensitive)) {
        app_.prompter->message(QStringLiteral("File extension must be ") + ext,
                               QStringLiteral("Save as Excel file"));
        return;
    }
    // A name typed with a folder, whole or below the folder shown, names its own folder.
    const QString path = QDir::cleanPath(QDir(dir).absoluteFilePath(name));
    const QFileInfo file(path);
    // Refuses a name that is nothing but the extension: "sub/.xlsx" passes the test above, but its
    // file name has 5 characters and so has ".xlsx". "a.xlsx" has 6 and goes on.
    if (file.fileName().size() <= ext.size() || dir.isEmpty()) {
        app_.prompter->message(QStringLiteral("Invalid file name"), QStringLiteral("Save as Excel File"));
        return;
    }
    // absolutePath() ends in a slash only for a root folder, so adding one there would double it.
    const QString folder = file.absolutePath().endsWith(QLatin1Char('/')) ? file.absolutePath()
                                                                           : file.absolutePath() + QLatin1Char('/');
    // Asked here, so that No leaves the dialog open for another name.
    if (FileExists(path)
        && !app_.prompter->askToDiscard(path + QStringLiteral(" already exists.") + QStringLiteral("\r\n")
                                            + QStringLiteral("Overwrite this file ?"),
                                        QStringLiteral("File Already Exists"), MsgIcon::None)) {
        Text1->setFocus();
        Text1->selectAll();
        return;
    }
    // Both are set before accept(), so a later reject() or closeEvent() finds an answer and leaves
    // the choice alone.
    choice_ = SaveChoice{path, folder, f};
    answered_ = true;
    accept();
}

void SaveExl::Command2_Click()
{
    choice_.reset();
    answered_ = true;
    QDialog::reject();
}

// The first call without an answer goes through Command2_Click, which clears the choice, sets
// answered_ and ends in QDialog::reject(). Once there is an answer the base class is called
// directly.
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
        choice_.reset();
        answered_ = true;
    }
    // On a visible dialog the base class calls reject(), which now finds answered_ set and only
    // closes.
    QDialog::closeEvent(e);
}

// ---- the save routine

namespace {
// Finds the window's first or second grid, or null when there is no window or no such grid. The
// layout is picked by app.hand.ActForm and not by the window passed in, so the two must belong
// together.
SheetView* gridOf(App& app, QWidget* window, bool second)
{
    if (!window)
        return nullptr;
    if (app.hand.ActForm == Win::DatalstXActForm) {
        // One array of two grids, both named SS1; the element number is their "index".
        const auto grids = window->findChildren<SheetView*>(QStringLiteral("SS1"));
        // A grid without an "index" property reads as 0 and so counts as the first. If no index
        // matches, the position in the list decides, and a second grid that is not there gives
        // null.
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
    // The match is on the first four characters and on case: "Divs 2" takes the second grid, "divs
    // 2" the first.
    const bool second = defaultName.left(4) == QLatin1String("Divs");
    SheetView* grid = gridOf(app, window, second);
    SheetView* first = gridOf(app, window, false);
    if (!grid)
        return false;
    // The heading setting comes from the first grid even when the second is saved; without a first
    // grid headings are written.
    return SaveGridAsSpreadsheet(app, grid->sheet(), first ? first->sheet().showColHeading() : true,
                                 defaultName, window, run);
}

std::optional<SaveChoice> AskSaveAsSpreadsheet(App& app, const QString& defaultName,
                                               QWidget* parent, const SaveExlRunner& run)
{
    // Declared outside the block so that the choice outlives the dialog, which is destroyed before
    // the settings file is written.
    std::optional<SaveChoice> choice;
    {
        SaveExl dlg(app, parent);
        if (app.shell)
            app.shell->adoptWindow(Win::SaveExl, &dlg);
        QString start = app.settings.XLPath;
        if (start.endsWith(QLatin1Char('/')))
            start.chop(1);
        dlg.setFolder(start);
        dlg.Text1->setText(defaultName.trimmed() + SaveExtension(SheetFormat::Spreadsheet));
        if (run) {
            dlg.show();
            run(dlg);
        } else {
            dlg.exec();
        }
        // A runner may return without pressing a button; this makes sure the dialog ends with an
        // answer.
        if (!dlg.answered())
            dlg.Command2_Click();  // closed without an answer: as Cancel
        choice = dlg.choice();
    }
    // Case and outer blanks are ignored, so "C:/Lists/" after "c:/lists/" is no change and nothing
    // is written to the settings file.
    if (choice && app.settings.XLPath.trimmed().toUpper() != choice->folder.trimmed().toUpper()) {
        app.settings.XLPath = choice->folder;
        // Failing to remember the folder does not stop the save; it is reported.
        FileError err;
        if (!ini::write(VemoIniFile(), SavedAsXL, XLFiles,
                        app.settings.XLPath.trimmed(), &err))
            ShowFileError(*app.prompter, err);
    }
    return choice;
}

bool SaveGridAsSpreadsheet(App& app, const Sheet& grid, bool headingLine,
                           const QString& defaultName, QWidget* parent, const SaveExlRunner& run)
{
    const std::optional<SaveChoice> choice = AskSaveAsSpreadsheet(app, defaultName, parent, run);
    if (!choice)
        return false;
    const QString& path = choice->path;
    const FileError err = choice->format == SheetFormat::Csv ? writeSheetCsv(grid, path, headingLine)
                                                              : writeSheetXlsx(grid, path, headingLine);
    // The error is reported here, so a caller given false has nothing more to show; cancelling
    // also gives false, without a message.
    if (err) {
        ShowFileError(*app.prompter, err);
        return false;
    }
    if (app.shell)
        app.shell->showSaved();
    return true;
}

} // namespace vemo
