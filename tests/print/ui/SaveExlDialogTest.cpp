/*
 * Drives the save-as dialog and the save function around it without a user, then checks the
 * dialog's answer, the messages shown and the files left on disk. SaveFixture supplies the
 * settings, a folder to save in, a small grid and scripted runners. SaveGridAsSpreadsheet hands
 * the SaveExl dialog to its runner, which sets the folder, format and name and presses Save; its
 * result is then compared with the prompter, the shell's saved count and the folder. Tests of the
 * name checks build SaveExl directly and read choice(), so no file is written. Answers to message
 * boxes have to be queued in the prompter before the call that asks.
 */
#include "print/ui/SaveExlDialog.h"
#include "core/Ini.h"
#include "core/WindowNames.h"
#include "widgets/SheetView.h"
#include "support/FileSizeLimit.h"
#include "support/SettingsEnv.h"
#include "support/StoredSettings.h"
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <QPushButton>

using namespace vemo;

namespace {

struct SaveFixture : SettingsEnv {
    QString xl;  // the last folder used, ending in "/"
    SaveFixture()
    {
        QDir(dir.path()).mkpath("xl");
        xl = dir.path() + "/xl/";
        app.settings.XLPath = xl;
        app.hand.FileRet = "stale.xlsx";  // hand-over values are neither read nor written
        app.hand.ModeCode = 3;
    }
    Sheet grid() const
    {
        // Each cell tests something in the CSV: a heading with a line break, a number whose shown
        // text holds a comma, and cell (2, 2) left empty.
        Sheet s(2, 2);
        s.setColText(1, "Code");
        s.setColText(2, "Total\r\nCost");
        s.setText(1, 1, "BHP");
        s.setNumber(1, 2, 1234.5, "1,234.50", "#,##0.00");
        s.setText(2, 1, "Total");
        return s;
    }
    // A runner that types a name, picks the format and presses "Save File".
    SaveExlRunner saveAs(const QString& name, bool csv = false, QString folder = {})
    {
        // Captures by value, because the runner is called after saveAs has returned and its
        // arguments are gone.
        return [=](SaveExl& d) {
            // An empty folder keeps the one the dialog opened with.
            if (!folder.isEmpty())
                d.setFolder(folder);
            // The format is clicked before the name is typed, as a click on it changes the
            // extension in the name box.
            if (csv)
                d.Option1[1]->click();
            // Tests for null, not empty: QString() keeps the proposed name, while "" would be
            // typed as an empty name.
            if (!name.isNull())
                d.Text1->setText(name);
            d.Command1->click();
        };
    }
};

} // namespace

TEST(SaveExlDialog, ProposesTheNameInTheLastFolder)
{
    SaveFixture f;
    QString proposed, folder;
    bool excel = false;
    // The runner returns without pressing Save, so the result must be false. The values are copied
    // out and compared once the call is over.
    const bool saved = SaveGridAsSpreadsheet(f.app, f.grid(), true, " OPTR7 ", nullptr, [&](SaveExl& d) {
        proposed = d.Text1->text();
        folder = d.folder();
        excel = d.Option1[0]->isChecked();
        EXPECT_EQ(d.windowTitle(), "Save as Excel File");
        // Switching the format switches the proposed extension.
        d.Option1[1]->click();
        EXPECT_EQ(d.Text1->text(), "OPTR7.csv");
        EXPECT_EQ(d.format(), SheetFormat::Csv);
        d.Option1[0]->click();
        EXPECT_EQ(d.Text1->text(), "OPTR7.xlsx");
        EXPECT_EQ(d.format(), SheetFormat::Spreadsheet);
    });
    // The spaces around " OPTR7 " are gone from the proposal.
    EXPECT_EQ(proposed, "OPTR7.xlsx");
    EXPECT_EQ(folder, f.xl);
    EXPECT_TRUE(excel);
    // The shell keeps the books of the dialog (its traits hold the main menus).
    EXPECT_EQ(f.shell.adopted, QStringList{Win::SaveExl});
    // Leaving without "Save File" counts as Cancel.
    EXPECT_FALSE(saved);
    EXPECT_EQ(f.app.hand.FileRet, "stale.xlsx");
    EXPECT_EQ(f.app.hand.ModeCode, 3);
    EXPECT_EQ(f.shell.savedCount, 0);
    EXPECT_TRUE(f.prompter.shown.isEmpty()) << f.prompter.messages().join("|").toStdString();
}

TEST(SaveExlDialog, ChecksTheNameBeforeClosing)
{
    struct Case {
        const char* name;
        bool csv;
        const char* message;  // nullptr: accepted
        const char* title;
    } cases[] = {
        {"OPTR7.XLS", false, "File extension must be .xlsx", "Save as Excel file"},
        {"OPTR7.csv", false, "File extension must be .xlsx", "Save as Excel file"},
        {"OPTR7.xlsx", true, "File extension must be .csv", "Save as Excel file"},
        {".xlsx", false, "Invalid file name", "Save as Excel File"},
        {" .CSV ", true, "Invalid file name", "Save as Excel File"},
        {"optr7.XLSX", false, nullptr, nullptr},  // the extension test ignores case
        {"a.csv", true, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // A new fixture for each case, so that messages and settings files of an earlier case
        // cannot reach this one.
        SaveFixture f;
        SaveExl d(f.app);
        d.setFolder(f.xl);
        if (c.csv)
            d.Option1[1]->click();
        d.Text1->setText(c.name);
        d.Command1->click();
        if (c.message) {
            ASSERT_EQ(f.prompter.messages(), QStringList{c.message}) << c.name;
            // The titles differ in one letter, "file" for a wrong extension and "File" for a
            // missing name, so a case-blind comparison would miss a mix-up. " .CSV " gets the
            // second: trimmed, its extension fits, but nothing stands before it.
            EXPECT_EQ(f.prompter.lastMessage()->title, c.title) << c.name;
            EXPECT_FALSE(d.answered()) << c.name;  // stays open for a correction
            EXPECT_FALSE(d.choice()) << c.name;
        } else {
            EXPECT_TRUE(f.prompter.shown.isEmpty()) << c.name;
            EXPECT_TRUE(d.answered()) << c.name;
            // Must stop the test here when there is no choice, since the lines below dereference
            // it.
            ASSERT_TRUE(d.choice()) << c.name;
            // The letter case stays as typed: "optr7.XLSX" is accepted and not turned into
            // ".xlsx".
            EXPECT_EQ(d.choice()->path, f.xl + QString(c.name).trimmed()) << c.name;
            EXPECT_EQ(d.choice()->format, c.csv ? SheetFormat::Csv : SheetFormat::Spreadsheet) << c.name;
            // The dialog only answers; the folder is remembered by its caller.
            EXPECT_FALSE(QFile::exists(f.vemoIni())) << c.name;
        }
    }
}

TEST(SaveExlDialog, ANameTypedWithAFolderIsSavedThere)
{
    SaveFixture f;
    // Both folders exist beforehand, so the cases test how a typed path is resolved and not how a
    // folder is created.
    QDir(f.dir.path()).mkpath("xl/sub");
    QDir(f.dir.path()).mkpath("other");
    const QString other = f.dir.path() + "/other/";
    const struct {
        QString typed, path, folder;
    } cases[] = {
        {other + "a.xlsx", other + "a.xlsx", other},          // a whole path
        {"sub/b.xlsx", f.xl + "sub/b.xlsx", f.xl + "sub/"},    // below the folder shown
        {"sub/../c.xlsx", f.xl + "c.xlsx", f.xl},
    };
    for (const auto& c : cases) {
        SaveExl d(f.app);
        d.setFolder(f.xl);
        d.Text1->setText(c.typed);
        d.Command1->click();
        ASSERT_TRUE(d.choice()) << c.typed.toStdString();
        EXPECT_EQ(d.choice()->path, c.path);
        // The folder comes back ending in "/", the same form XLPath has. For "sub/../c.xlsx" the
        // ".." is resolved first, which leaves the folder shown.
        EXPECT_EQ(d.choice()->folder, c.folder);
    }
    SaveExl d(f.app);
    d.setFolder(f.xl);
    // The name check has to look at the last part of the path only: the whole text before ".xlsx"
    // is "sub/", which is not empty.
    d.Text1->setText("sub/.xlsx");  // a folder and no name
    d.Command1->click();
    EXPECT_EQ(f.prompter.messages(), QStringList{"Invalid file name"});
    EXPECT_FALSE(d.choice());

    // Saved for real into the folder typed.
    EXPECT_TRUE(SaveGridAsSpreadsheet(f.app, f.grid(), true, "x", nullptr, f.saveAs(other + "d.csv", true)));
    EXPECT_TRUE(QFile::exists(other + "d.csv"));
}

TEST(SaveExlDialog, SavesCsvAndSpreadsheet)
{
    SaveFixture f;
    ASSERT_TRUE(SaveGridAsSpreadsheet(f.app, f.grid(), true, "OPTR7", nullptr, f.saveAs("OPTR7.csv", true)));
    EXPECT_EQ(f.shell.savedCount, 1);
    QFile csv(f.xl + "OPTR7.csv");
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The line break in the heading becomes one space, 1234.5 is written as shown and quoted for
    // its comma, and the empty last cell leaves "Total,". The literal is split after \xBF because
    // the C of "Code" is a hex digit and would be read as part of the escape.
    EXPECT_EQ(csv.readAll(), "\xEF\xBB\xBF" "Code,Total Cost\r\nBHP,\"1,234.50\"\r\nTotal,\r\n");

    // The null name accepts the proposal, "OPTR7.xlsx", in the format the dialog starts with.
    ASSERT_TRUE(SaveGridAsSpreadsheet(f.app, f.grid(), false, "OPTR7", nullptr, f.saveAs(QString())));
    EXPECT_EQ(f.shell.savedCount, 2);
    QFile xlsx(f.xl + "OPTR7.xlsx");
    ASSERT_TRUE(xlsx.open(QIODevice::ReadOnly));
    EXPECT_TRUE(xlsx.read(2) == "PK");  // a zip package
    EXPECT_TRUE(f.prompter.shown.isEmpty());
}

TEST(SaveExlDialog, AsksBeforeOverwriting)
{
    SaveFixture f;
    const QString path = f.xl + "OPTR7.csv";
    f.dir.write("xl/optr7.CSV", "old");  // the same file in other letter case

    f.prompter.answers = {MsgAnswer::No};
    // The runner presses Save once. After No the dialog has no answer when the runner returns, so
    // the call ends as a cancel.
    EXPECT_FALSE(SaveGridAsSpreadsheet(f.app, f.grid(), true, "OPTR7", nullptr, f.saveAs("OPTR7.csv", true)));
    // The question names the file as typed, not as it is spelled on disk.
    ASSERT_EQ(f.prompter.messages(), QStringList{path + " already exists.\r\nOverwrite this file ?"});
    EXPECT_EQ(f.prompter.lastMessage()->title, "File Already Exists");
    EXPECT_EQ(f.prompter.lastMessage()->buttons, MsgButtons::YesNoDefaultNo);  // Enter keeps the file
    EXPECT_EQ(f.dir.read("xl/optr7.CSV"), "old");
    EXPECT_EQ(f.shell.savedCount, 0);

    f.prompter.answers = {MsgAnswer::Yes};
    EXPECT_TRUE(SaveGridAsSpreadsheet(f.app, f.grid(), true, "OPTR7", nullptr, f.saveAs("OPTR7.csv", true)));
    // Read under the old spelling: the new content must land in the existing file.
    EXPECT_TRUE(f.dir.read("xl/optr7.CSV").startsWith("\xEF\xBB\xBF" "Code,"));
    EXPECT_EQ(QDir(f.xl).entryList(QDir::Files).size(), 1);  // no second file in other case
}

TEST(SaveExlDialog, AFailedWriteIsReportedNotSaved)
{
    SaveFixture f;
    QDir(f.xl).mkpath("taken.csv");  // a folder where the file would go
    EXPECT_FALSE(SaveGridAsSpreadsheet(f.app, f.grid(), true, "X", nullptr, f.saveAs("taken.csv", true)));
    // One message only: a folder with that name brings the error, without the overwrite question
    // first.
    ASSERT_EQ(f.prompter.shown.size(), 1);
    EXPECT_EQ(f.prompter.lastMessage()->title, "Error");
    EXPECT_EQ(f.shell.savedCount, 0);
}

TEST(SaveExlDialog, ASpreadsheetCutShortByAFullDiskIsReportedAndTheOldFileKept)
{
    // With writes capped mid-file the save once showed "SAVED" over a damaged workbook.
    SaveFixture f;
    // 3000 similar rows pack into a small file, but their sheet part is large before packing,
    // which the limit below relies on.
    Sheet big(3000, 2);
    for (int r = 1; r <= 3000; ++r) {
        big.setText(r, 1, "BHP");
        big.setNumber(r, 2, r, QString::number(r), "#,##0");
    }
    f.dir.write("xl/OPTR7.xlsx", "old");
    f.prompter.answers = {MsgAnswer::Yes};  // overwrite
    // Starts as true, so that the false checked below can only come from the call.
    bool saved = true;
    {
        FileSizeLimit limit(16 * 1024);  // more than the packed file, less than its sheet part
        saved = SaveGridAsSpreadsheet(f.app, big, true, "OPTR7", nullptr, f.saveAs("OPTR7.xlsx"));
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(f.shell.savedCount, 0);
    EXPECT_EQ(f.dir.read("xl/OPTR7.xlsx"), "old");
    // The overwrite question comes first, then the error.
    ASSERT_EQ(f.prompter.messages().size(), 2);
    EXPECT_EQ(f.prompter.messages().last(), "There is a device problem. Check and retry\nDisk full: " + f.xl + "OPTR7.xlsx");
    EXPECT_EQ(f.prompter.lastMessage()->title, "Error");
    // Hidden files are listed too, so a partly written temporary file left behind would fail the
    // test.
    EXPECT_EQ(QDir(f.xl).entryList(QDir::Files | QDir::Hidden), QStringList{"OPTR7.xlsx"});
}

TEST(SaveExlDialog, ANewFolderIsRememberedForTheNextSave)
{
    SaveFixture f;
    QDir(f.dir.path()).mkpath("other");
    const QString other = f.dir.path() + "/other/";
    ASSERT_TRUE(SaveGridAsSpreadsheet(f.app, f.grid(), true, "OPTR7", nullptr, f.saveAs("OPTR7.xlsx", false, other)));
    EXPECT_TRUE(QFile::exists(other + "OPTR7.xlsx"));
    EXPECT_EQ(f.app.settings.XLPath, other);
    // The folder is kept in two places, the settings in memory and the ini file, and both must
    // change.
    EXPECT_EQ(ReadVemoIni("SavedAsXL", "XLFiles"), other);

    QString proposed;
    // Only reads the folder and leaves, so nothing is saved here.
    SaveGridAsSpreadsheet(f.app, f.grid(), true, "OPTR7", nullptr, [&](SaveExl& d) { proposed = d.folder(); });
    EXPECT_EQ(proposed, other);

    // Saving again into the same folder writes nothing to the settings.
    QFile::remove(f.vemoIni());
    // A new name in the remembered folder: there is no overwrite question, and the ini file
    // removed above would reappear if the settings were written.
    ASSERT_TRUE(SaveGridAsSpreadsheet(f.app, f.grid(), true, "OPTR8", nullptr, f.saveAs("OPTR8.xlsx")));
    EXPECT_FALSE(QFile::exists(f.vemoIni()));
}

TEST(SaveExlDialog, PicksTheWindowsGrid)
{
    SaveFixture f;
    QWidget window;
    auto* ss1 = new SheetView(&window);
    ss1->setObjectName("SS1");
    auto* ss2 = new SheetView(&window);
    ss2->setObjectName("SS2");
    ss1->sheet().setText(1, 1, "trades");
    ss2->sheet().setText(1, 1, "dividends");
    ss1->sheet().setShowColHeading(false);  // the first grid's flag rules the heading line
    ss2->sheet().setColText(1, "Div");

    // The name passed in picks the grid: "Divs7" takes SS2 and "DATA7" takes SS1. SS2's heading
    // "Div" is missing from the file because SS1's flag is off.
    ASSERT_TRUE(SaveGridAsSpreadsheet(f.app, &window, "Divs7", f.saveAs("Divs7.csv", true)));
    EXPECT_EQ(f.dir.read("xl/Divs7.csv"), "\xEF\xBB\xBF" "dividends\r\n");
    ASSERT_TRUE(SaveGridAsSpreadsheet(f.app, &window, "DATA7", f.saveAs("DATA7.csv", true)));
    EXPECT_EQ(f.dir.read("xl/DATA7.csv"), "\xEF\xBB\xBF" "trades\r\n");

    // The history list: two grids named SS1, told apart by their index.
    QWidget hist;
    // Index 1 is created before index 0, so taking the grids in order of creation would give the
    // wrong one.
    auto* e1 = new SheetView(&hist);
    e1->setObjectName("SS1");
    e1->setProperty("index", 1);
    e1->sheet().setText(1, 1, "element 1");
    auto* e0 = new SheetView(&hist);
    e0->setObjectName("SS1");
    e0->setProperty("index", 0);
    e0->sheet().setText(1, 1, "element 0");
    e0->sheet().setShowColHeading(false);
    f.app.hand.ActForm = Win::DatalstXActForm;
    // The file typed is "HDiv7.csv" while the name passed is "Divs": the grid follows the name
    // passed.
    ASSERT_TRUE(SaveGridAsSpreadsheet(f.app, &hist, "Divs", f.saveAs("HDiv7.csv", true)));
    EXPECT_EQ(f.dir.read("xl/HDiv7.csv"), "\xEF\xBB\xBF" "element 1\r\n");
    ASSERT_TRUE(SaveGridAsSpreadsheet(f.app, &hist, "HTrsn", f.saveAs("HTrsn.csv", true)));
    EXPECT_EQ(f.dir.read("xl/HTrsn.csv"), "\xEF\xBB\xBF" "element 0\r\n");
}

// No at "Overwrite this file ?" closed the whole dialog where the user wanted another name.
// It goes back to the dialog, the name selected; the next name is saved and the old file kept.
TEST(SaveExlDialog, NoAtOverwriteClosedTheDialogInsteadOfAskingAnotherName)
{
    SaveFixture f;
    f.dir.write("xl/OPTR7.csv", "old");
    // One answer is enough, as the second name is not on disk and raises no question.
    f.prompter.answers = {MsgAnswer::No};
    bool stayed = false;
    QString selected;
    const bool saved = SaveGridAsSpreadsheet(f.app, f.grid(), true, "OPTR7", nullptr, [&](SaveExl& d) {
        d.Option1[1]->click();
        d.Text1->setText("OPTR7.csv");
        d.Command1->click();
        // Read between the two presses, while the dialog is still waiting for another name.
        stayed = d.isVisible() && !d.answered();
        selected = d.Text1->selectedText();
        d.Text1->setText("OPTR7b.csv");
        d.Command1->click();
    });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(stayed);
    // The whole name is selected, so typing replaces it.
    EXPECT_EQ(selected, "OPTR7.csv");
    EXPECT_EQ(f.prompter.messages(), QStringList{f.xl + "OPTR7.csv already exists.\r\nOverwrite this file ?"});
    EXPECT_EQ(f.dir.read("xl/OPTR7.csv"), "old");
    EXPECT_TRUE(f.dir.read("xl/OPTR7b.csv").startsWith("\xEF\xBB\xBF" "Code,"));
}
