/*
 * Checks the folder settings from the text rules up to the window that edits them. The rules end a
 * folder with a separator, expand the home folder and find entries that are blank or relative.
 * Saving then makes the folders current, writes them to the ini and deselects the portfolio. Each
 * test that needs an App calls Settle first, so that the settings and the ini start out agreeing,
 * and a scripted prompter supplies picked folders and records messages.
 */
#include "shell/FolderLocations.h"
#include "shell/PFPathWindow.h"
#include "shell/SettingsLoader.h"
#include "core/Ini.h"
#include "core/WindowNames.h"
#include "support/SettingsEnv.h"
#include "support/StoredSettings.h"
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace vemo;

namespace {

// Folders of a settled machine under the test folder, loaded into the app.
QString Settle(SettingsEnv& env)
{
    const QString root = env.dir.path() + "/prog/";
    // The folders must be settled before ReadFolderPaths, which loads them into the app's
    // settings.
    env.settleFolders(root);
    ReadFolderPaths(env.app);
    return root;
}

} // namespace

TEST(FolderLocationsTest, BoxTextAndMissingFolders)
{
    EXPECT_EQ(FolderBoxText("/a/b"), "/a/b/");
    EXPECT_EQ(FolderBoxText("/a/b/  "), "/a/b/");
    // A blank box turns into a lone separator, which FirstMissingFolder below counts as missing,
    // so tidying a box cannot hide that it was empty.
    EXPECT_EQ(FolderBoxText(""), "/");
    EXPECT_EQ(FolderBoxText("   "), "/");
    EXPECT_EQ(FirstMissingFolder({"/a/", "/b/", "/c/", "/d/", "/e/"}), -1);
    // The result is the position of the first missing entry: " / " at 2 is found before the empty
    // text at 3.
    EXPECT_EQ(FirstMissingFolder({"/a/", "/b/", " / ", "", "/e/"}), 2);
    EXPECT_EQ(FirstMissingFolder({"  ", "/b/"}), 0);
}

TEST(FolderLocationsTest, SaveMakesFoldersCurrentCreatesMarketValuesAndDeselects)
{
    SettingsEnv env;
    const QString root = Settle(env);
    env.app.pf.PFNum = " 3";
    env.app.pf.PFName = "Growth";
    env.app.pf.PFSelected = true;
    // The folder does not exist yet, so the isDir check below shows that saving created it. The
    // space inside the name must survive, while the leading one before the data folder is trimmed.
    const QString values = env.dir.path() + "/new values/";
    // The position in the list decides the meaning: 0 is the program folder, 1 the portfolio data
    // and 2 the market values, in the same order as the window's boxes.
    SaveFolderLocations(env.app, {root, " " + root + "other ", values, root + "pfbak/", root + "data/"});
    EXPECT_EQ(env.app.settings.DataPath, root + "other/");
    EXPECT_EQ(env.app.settings.ValuesPath, values);
    EXPECT_TRUE(QFileInfo(values).isDir());
    EXPECT_EQ(ReadVemoIni("VemoPaths", "JUVData"), root + "other/");
    EXPECT_EQ(ReadVemoIni("VemoPaths", "JUVValues"), values);
    EXPECT_FALSE(env.app.pf.PFSelected);
    EXPECT_TRUE(env.app.pf.PFName.isEmpty());
}

TEST(FolderLocationsTest, PickerStartsAtTheFolderOfItsModeAndEndsTheChoiceWithASeparator)
{
    SettingsEnv env;
    const QString root = Settle(env);
    EXPECT_EQ(LocateTitle(0), "Portfolio Data File Folder");
    // The mode is one less than the box it fills: mode 0 belongs to box 1, the portfolio data, and
    // mode 1 to box 2, the market values.
    EXPECT_EQ(LocateStartFolder(env.app, 0), root + "pfdata/");
    EXPECT_EQ(LocateStartFolder(env.app, 3), root + "data/");
    // The MetaStock folder: its box when that folder exists, else the program folder.
    EXPECT_EQ(LocateStartFolder(env.app, 5, root + "pfbak/"), root + "pfbak/");
    EXPECT_EQ(LocateStartFolder(env.app, 5, root + "missing/"), root);
    EXPECT_EQ(LocateStartFolder(env.app, 5, "/"), root);
    EXPECT_EQ(LocateStartFolder(env.app, 5, ""), root);

    // Each pick uses up one queued path, so the second call with mode 1 finds none and counts as
    // cancelled.
    env.prompter.paths.push_back("/some/where");
    EXPECT_EQ(LocateFolder(env.app, 1), std::optional<QString>("/some/where/"));
    EXPECT_EQ(env.prompter.shown.last().title, "Portfolio Market Values");
    EXPECT_EQ(LocateFolder(env.app, 1), std::nullopt);  // cancelled
    // A path is queued here, so the empty result comes from the mode and not from a cancelled
    // pick.
    env.prompter.paths.push_back("/x");
    EXPECT_EQ(LocateFolder(env.app, 4), std::nullopt);  // a mode that writes nothing
}

TEST(FolderLocationsTest, WindowRefusesAnEmptyBoxAndSavesOtherwise)
{
    SettingsEnv env;
    const QString root = Settle(env);
    env.app.pf.PFSelected = true;
    // Built after Settle, because the boxes are filled from the settings.
    auto w = std::make_unique<PFPathWindow>(env.app);
    w->show();
    EXPECT_EQ(w->objectName(), Win::PFPath);
    EXPECT_EQ(w->Text1[1]->text(), root + "pfdata/");

    w->Text1[2]->setText("");
    // Setting the text does not move the focus, so the handler that tidies box 2 is called
    // directly.
    w->Text1_LostFocus(2);
    EXPECT_EQ(w->Text1[2]->text(), "/");
    w->Command1->click();
    EXPECT_EQ(env.prompter.messages(), QStringList({"Directory paths must be entered"}));
    // The ini still holds the settled folder, so the refusal came before any write.
    EXPECT_EQ(ReadVemoIni("VemoPaths", "JUVValues"), root + "pfvals/");  // nothing saved

    // Arrow 0 picks the data folder into box 1 only.
    env.prompter.paths.push_back(root + "picked");
    w->Picture1[0]->click();
    EXPECT_EQ(w->Text1[1]->text(), root + "picked/");
    EXPECT_EQ(w->Text1[2]->text(), "/");

    // Typed without a final separator and without leaving the box: the save itself has to add it,
    // as the checks below expect.
    w->Text1[2]->setText(root + "vals2");
    w->Command1->click();
    EXPECT_EQ(env.app.settings.DataPath, root + "picked/");
    EXPECT_TRUE(QFileInfo(root + "vals2/").isDir());
    EXPECT_EQ(ReadVemoIni("VemoPaths", "JUVData"), root + "picked/");
    EXPECT_EQ(env.shell.caption, "VEMO PORTFOLIO MANAGER  " + root + "picked/");
    EXPECT_FALSE(env.app.pf.PFSelected);
    EXPECT_FALSE(w->isVisible());
}

TEST(FolderLocationsTest, CloseAndCloseBoxDiscardEdits)
{
    SettingsEnv env;
    const QString root = Settle(env);
    // Pass 0 uses the window's own button and pass 1 the close box. Each pass builds a new window,
    // so an edit cannot carry over.
    for (int how = 0; how < 2; ++how) {
        auto w = std::make_unique<PFPathWindow>(env.app);
        w->Text1[1]->setText("/elsewhere/");
        w->show();
        if (how == 0)
            w->Command2->click();
        else
            w->close();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(ReadVemoIni("VemoPaths", "JUVData"), root + "pfdata/");
    }
}

TEST(FolderLocationsTest, ARelativeFolderIsRefusedAndATildeIsTheHomeFolder)
{
    // "~/vemowin/" was once stored as typed; the next start then found no drive and reset
    // every folder to its default.
    EXPECT_EQ(FolderBoxText("~/vemowin"), QDir::homePath() + "/vemowin/");
    EXPECT_EQ(FolderBoxText("~"), QDir::homePath() + "/");
    // Entries are trimmed and the home folder expanded before the test, so "~/b/" and " /c/ " both
    // count as absolute.
    EXPECT_EQ(FirstRelativeFolder({"/a/", "~/b/", " /c/ "}), -1);
    EXPECT_EQ(FirstRelativeFolder({"/a/", "vemowin/", "/c/"}), 1);
    EXPECT_EQ(FirstRelativeFolder({"~user/x/"}), 0);  // only the own home folder is known
    EXPECT_EQ(FirstRelativeFolder({"./pfdata/"}), 0);

    SettingsEnv env;
    const QString root = Settle(env);
    // The whole ini text is kept, so a write to any entry would show, not just one to the data
    // folder.
    const QString before = env.iniText();
    auto* w = new PFPathWindow(env.app);
    w->Text1[1]->setText("pfdata/");
    w->Command1->click();
    EXPECT_EQ(env.prompter.messages(), QStringList{FoldersRelativeText});
    EXPECT_TRUE(env.prompter.messages().first().startsWith("Directory paths must be entered"));
    EXPECT_EQ(env.iniText(), before);  // nothing saved

    // Both boxes are replaced, since a relative folder left in box 1 would be refused again.
    w->Text1[0]->setText("~/vemowin");
    w->Text1[1]->setText("~/vemowin/pfdata");
    w->Command1->click();
    EXPECT_EQ(env.app.settings.SysPath, env.home() + "/vemowin/");
    EXPECT_EQ(ReadVemoIni("VemoPaths", "System"), env.home() + "/vemowin/");
    EXPECT_EQ(ReadVemoIni("VemoPaths", "JUVData"), env.home() + "/vemowin/pfdata/");
    // The save also writes the drive entry, here the root that the expanded path begins with.
    EXPECT_EQ(ReadVemoIni("VemoDisk", "VemoDrv"), "/");
    // A box that was not edited is stored with the folder it was loaded with.
    EXPECT_EQ(ReadVemoIni("VemoPaths", "JUVValues"), root + "pfvals/");
}
