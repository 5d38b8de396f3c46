/*
 * Checks how InitSystem() starts the program: it reads vemo.ini into an App, fills in and creates
 * folders, asks for the login when a password is stored, and then reads settings such as the banks
 * and the financial year. The cases prepare an ini through SettingsEnv, run InitSystem() with a
 * login callback, and compare the App, the prompter's messages and the ini text left behind. A
 * stored password has to be added after WriteSettledIni(), which writes the file anew. Smaller
 * tests call the command line and default font functions directly.
 */
#include "shell/Password.h"
#include "shell/SettingsLoader.h"
#include "print/PrinterFonts.h"
#include "print/ui/Printer.h"
#include "core/Ini.h"
#include "support/ReadCuts.h"
#include "support/SettingsEnv.h"
#include "support/StoredSettings.h"
#include <cstring>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vemo;

namespace {

// A vemo.ini whose folders all exist, with extra lines as given.
void WriteSettledIni(SettingsEnv& env, const QString& extra = {})
{
    const QString root = env.dir.path() + "/prog/";
    for (const char* sub : {"", "pfdata", "pfvals", "pfbak", "data", "out"})
        QDir().mkpath(root + sub);
    // arg() puts root in place of each %1. The extra lines are appended afterwards, so a percent
    // sign in them, as in "TaxDedn%", is not taken for a place marker.
    env.writeIni(QStringLiteral("[VemoDisk]\nVemoDrv=/\n[VemoPaths]\nSystem=%1\nJUVData=%1pfdata/\n"
                                "JUVValues=%1pfvals/\nJUVBackUp=%1pfbak/\nChtData=%1data/\n"
                                "ChtBackUp=%1chtbak/\n[Download]\nDLPath=%1out/\n")
                     .arg(root)
                 + extra);
}

// Login callback for starts without a stored password: being called is itself the failure.
bool NoLogin(App&)
{
    ADD_FAILURE() << "login asked";
    return false;
}

} // namespace

TEST(SettingsLoaderTest, FirstStartOnAnEmptyMachineMakesTheDefaultFoldersWithoutAQuestion)
{
    SettingsEnv env;
    ASSERT_TRUE(InitSystem(env.app, {}, NoLogin));
    const QString root = env.home() + "/vemowin/";
    const SettingsState& s = env.app.settings;
    EXPECT_EQ(s.SysPath, root);
    EXPECT_EQ(s.DataPath, root + "pfdata/");
    EXPECT_EQ(s.ValuesPath, root + "pfvals/");
    EXPECT_EQ(s.PFBakPath, root + "pfbak/");
    EXPECT_EQ(s.ChtDataPath, root + "data/");
    EXPECT_EQ(s.ChtBakPath, root + "chtbak/");
    EXPECT_EQ(s.DLPath, root + "download/out/");
    for (const QString& f : {s.SysPath, s.DataPath, s.ValuesPath, s.PFBakPath, s.ChtDataPath, s.DLPath})
        EXPECT_TRUE(QFileInfo(f).isDir()) << f.toStdString();
    EXPECT_TRUE(env.prompter.shown.isEmpty()) << env.prompter.messages().join("|").toStdString();
    // ExtDivOn is 1 after a start that had to search for its folders and 0 after one that found
    // them stored, so it serves as the sign that the search ran.
    EXPECT_EQ(env.app.pf.ExtDivOn, 1);
    EXPECT_EQ(s.XLPath, env.home() + "/");  // no documents folder: the home folder, never the data
    EXPECT_EQ(ReadVemoIni("VemoPaths", "JUVData"), root + "pfdata/");
    EXPECT_EQ(ReadVemoIni("VemoDisk", "VemoDrv"), "/");

    // The next start finds the folders and does not search again.
    App again;
    // A second App stands for the next start. It takes over nothing from the first App's memory,
    // so its folders must come from what was saved.
    again.prompter = &env.prompter;
    ASSERT_TRUE(InitSystem(again, {}, NoLogin));
    EXPECT_EQ(again.settings.DataPath, root + "pfdata/");
    EXPECT_EQ(again.pf.ExtDivOn, 0);
}

// A settings file whose read failed part-way was taken as the lines before the failure: the
// folders after it took their defaults (another, empty data folder) and a password kept after
// it was no password. The start names the file and the system's reason and ends, before the
// login, with the file as it was; so does a margin file cut the same way, told, at its value.
TEST(SettingsLoaderTest, ASettingsFileWhoseReadFailsPartWayEndsTheStartNamingIt)
{
    SettingsEnv env;
    WriteSettledIni(env);
    const QString before = env.iniText();
    {
        // The ini text as composed reaches the end of "System=" at character 40 (11 + 10 + 12 +
        // 7), so the folder values lie behind the cut. The cut ends with the block, which lets the
        // file be read in full for the comparison below.
        const vemo::testing::ReadCut cut("vemo.ini", 40, EIO);  // inside [VemoPaths]
        EXPECT_FALSE(InitSystem(env.app, {}, NoLogin));
    }
    EXPECT_EQ(env.prompter.messages(),
              QStringList{"The settings file " + env.vemoIni() + " could not be read (" + QString::fromLocal8Bit(std::strerror(EIO))
                          + ").\nThe program cannot start without it: check the disk it is on, and start again."});
    EXPECT_EQ(env.prompter.lastMessage()->title, "Vemo Portfolio Manager");
    EXPECT_EQ(env.iniText(), before);
    EXPECT_TRUE(env.app.settings.DataPath.isEmpty());

    env.prompter.clear();
    const QString margins = env.dir.path() + "/prog/VemoPt.dat";
    QFile f(margins);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("12\r\n");
    f.close();
    {
        const vemo::testing::ReadCut cut("VemoPt.dat", 1, EIO);  // after "1" of "12"
        ASSERT_TRUE(InitSystem(env.app, {}, [](App&) { return true; }));
    }
    EXPECT_EQ(env.prompter.messages(), QStringList{"The print margin file " + margins + " could not be read ("
                                                   + QString::fromLocal8Bit(std::strerror(EIO)) + "): the margins stay as they are."});
    // The byte delivered before the error reads as a valid "1"; taking it would turn a margin of
    // 12 lines into 1.
    EXPECT_NE(env.app.print.PrnMarginLines, 1);
}

TEST(SettingsLoaderTest, AStartNeverRewritesStoredFoldersItCanRead)
{
    // A drive key the search would once have answered ("OK", blank, missing: a relative
    // program folder saved as "~/..." left it blank) with every folder reset to its default,
    // even when the login then failed.
    for (const char* drive : {"VemoDrv=ok", "VemoDrv=OK", "VemoDrv=", ""}) {
        SettingsEnv env;
        WriteSettledIni(env);
        // With "" the key disappears and an empty line stays, which gives the missing-key case.
        env.writeIni(env.iniText().replace("VemoDrv=/", drive));
        WriteVemoIni("JUVDefault", "JUVTop", EncodeCharCodes("Tiger"));
        const QString before = env.iniText();
        // The stored password brings the callback into play. The folders are read before it, so
        // SysPath and DataPath are filled although the start fails.
        EXPECT_FALSE(InitSystem(env.app, {}, [](App&) { return false; }));  // the login fails
        EXPECT_EQ(env.app.settings.SysPath, env.dir.path() + "/prog/") << drive;
        EXPECT_EQ(env.app.settings.DataPath, env.dir.path() + "/prog/pfdata/") << drive;
        EXPECT_EQ(env.iniText(), before) << drive;
    }
}

TEST(SettingsLoaderTest, AProgramFolderStoredWithATildeIsReadInTheHomeFolder)
{
    SettingsEnv env;
    QDir().mkpath(env.home() + "/vemowin/mine");
    // A blank drive key must not set off the search while System is stored. The "~" is resolved to
    // the home folder in memory, and the ini keeps it as written.
    env.writeIni("[VemoDisk]\nVemoDrv=\n[VemoPaths]\nSystem=~/vemowin/\nJUVData=~/vemowin/mine/\n");
    const QString before = env.iniText();
    ASSERT_TRUE(InitSystem(env.app, {}, NoLogin));
    EXPECT_EQ(env.app.settings.SysPath, env.home() + "/vemowin/");
    EXPECT_EQ(env.app.settings.DataPath, env.home() + "/vemowin/mine/");
    EXPECT_EQ(env.iniText(), before);
}

TEST(SettingsLoaderTest, TheDriveSearchKeepsTheFoldersThatAreStored)
{
    SettingsEnv env;
    const QString mine = env.dir.path() + "/mine/";
    QDir().mkpath(mine);
    // The drive and the program folder are missing, which sets off the search; the stored JUVData
    // has to win over the default root + "pfdata/".
    env.writeIni(QStringLiteral("[VemoPaths]\nJUVData=%1\n").arg(mine));
    ASSERT_TRUE(InitSystem(env.app, {}, NoLogin));
    const QString root = env.home() + "/vemowin/";
    EXPECT_EQ(env.app.settings.SysPath, root);
    EXPECT_EQ(env.app.settings.DataPath, mine);
    EXPECT_EQ(env.app.settings.ValuesPath, root + "pfvals/");
    EXPECT_EQ(env.app.pf.ExtDivOn, 1);
    EXPECT_EQ(ReadVemoIni("VemoPaths", "JUVData"), mine);
    EXPECT_EQ(ReadVemoIni("VemoPaths", "System"), root);  // what was missing is saved
    EXPECT_EQ(ReadVemoIni("VemoPaths", "JUVValues"), root + "pfvals/");
    EXPECT_EQ(ReadVemoIni("VemoDisk", "VemoDrv"), "/");
}

TEST(SettingsLoaderTest, MissingFolderKeysTakeTheirDefaultUnderTheProgramFolder)
{
    SettingsEnv env;
    const QString root = env.dir.path() + "/prog/";
    QDir().mkpath(root);
    // Of the folder keys just System and JUVData are given. The others are built from System, so
    // ValuesPath becomes root + "pfvals/", and that folder is created too.
    env.writeIni(QStringLiteral("[VemoDisk]\nVemoDrv=/\n[VemoPaths]\nSystem=%1\nJUVData=%1mydata\n").arg(root));
    ASSERT_TRUE(InitSystem(env.app, {}, NoLogin));
    const SettingsState& s = env.app.settings;
    EXPECT_EQ(s.DataPath, root + "mydata/");  // a separator is added
    EXPECT_EQ(s.ValuesPath, root + "pfvals/");
    EXPECT_EQ(s.PFBakPath, root + "pfbak/");
    EXPECT_EQ(s.DLPath, root + "download/out/");
    EXPECT_TRUE(QFileInfo(s.ValuesPath).isDir());
    EXPECT_EQ(s.MetPath, "unknown");
}

TEST(SettingsLoaderTest, AFolderThatCannotBeCreatedIsReportedByName)
{
    SettingsEnv env;
    const QString root = env.dir.path() + "/prog/";
    QDir().mkpath(root);
    // A plain file of the same name makes it impossible to create this one folder. The start still
    // succeeds, with a single message that gives the full path.
    env.dir.write("prog/pfvals", "a file in the way");
    env.writeIni(QStringLiteral("[VemoDisk]\nVemoDrv=/\n[VemoPaths]\nSystem=%1\n").arg(root));
    ASSERT_TRUE(InitSystem(env.app, {}, NoLogin));
    const QStringList msgs = env.prompter.messages();
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_TRUE(msgs.first().contains(root + "pfvals/"));
}

// The line is trimmed and then compared as a whole, with case counting: "  C " becomes "C" and
// sets FiveDecimals, while "c" and "C PW" match no switch and set nothing.
TEST(SettingsLoaderTest, SwitchesCompareTheWholeTrimmedCommandLine)
{
    struct Case {
        const char* line;
        bool five, quiet, pw;
    } cases[] = {
        {"C", true, false, false},   {"  C ", true, false, false}, {"CA", false, true, false},
        {"PW", false, false, true},  {"c", false, false, false},   {"ca", false, false, false},
        {"C PW", false, false, false}, {"", false, false, false},  {"CAX", false, false, false},
    };
    for (const auto& c : cases) {
        SettingsState s;
        ApplyCommandLine(s, c.line);
        EXPECT_EQ(s.FiveDecimals, c.five) << c.line;
        EXPECT_EQ(s.ConvertQuiet, c.quiet) << c.line;
        EXPECT_EQ(s.PasswordSwitch, c.pw) << c.line;
    }
    // The program name is dropped and the rest joined with blanks, so two valid switches given
    // together arrive as one line that matches neither.
    EXPECT_EQ(CommandLineOf({"vemo", "C", "PW"}), "C PW");
}

TEST(SettingsLoaderTest, FiveDecimalSwitchSetsThePriceFormats)
{
    SettingsEnv env;
    WriteSettledIni(env);
    ASSERT_TRUE(InitSystem(env.app, " C ", NoLogin));
    EXPECT_EQ(env.app.settings.PriceFmt1, "########.00000");
    EXPECT_EQ(env.app.settings.PriceFmtNeg, "########.00000 ;(########.00000)");
    App plain;
    plain.prompter = &env.prompter;
    // The same ini without the switch gives four decimals again: the switch holds for one run and
    // is not stored.
    ASSERT_TRUE(InitSystem(plain, {}, NoLogin));
    EXPECT_EQ(plain.settings.PriceFmt1, "########.0000");
}

TEST(SettingsLoaderTest, DamagedValuesTakeTheirDefaults)
{
    struct Case {
        const char *section, *key, *value;
        std::function<void(const App&)> check;
    };
    // Limits are tried on both sides: Zoom takes 50 and 200, while 40 and 201 fall back to 100;
    // Banks takes 200, while 0 and 201 give 10. BankON refuses "true", whereas LimitBanks takes
    // "TRUE" and "-1". A tax of 0 is a real value and stays 0, but text gives 50. Money counts in
    // ten-thousandths, so 33.5 is raw 335000.
    const Case cases[] = {
        {"JUVSForms", "Zoom", "40", [](const App& a) { EXPECT_EQ(a.settings.Zoom, 100); }},
        {"JUVSForms", "Zoom", "50", [](const App& a) { EXPECT_EQ(a.settings.Zoom, 50); }},
        {"JUVSForms", "Zoom", "200", [](const App& a) { EXPECT_EQ(a.settings.Zoom, 200); }},
        {"JUVSForms", "Zoom", "201", [](const App& a) { EXPECT_EQ(a.settings.Zoom, 100); }},
        {"JUVSForms", "Zoom", "big", [](const App& a) { EXPECT_EQ(a.settings.Zoom, 100); }},
        {"JUVBank", "Banks", "0", [](const App& a) { EXPECT_EQ(a.settings.Banks, 10); }},
        {"JUVBank", "Banks", "201", [](const App& a) { EXPECT_EQ(a.settings.Banks, 10); }},
        {"JUVBank", "Banks", "200", [](const App& a) { EXPECT_EQ(a.settings.Banks, 200); }},
        {"JUVBank", "BankON", "true", [](const App& a) { EXPECT_FALSE(a.settings.BankON); }},
        {"JUVBank", "BankON", "True", [](const App& a) { EXPECT_TRUE(a.settings.BankON); }},
        {"JUVBank", "LimitBanks", "TRUE", [](const App& a) { EXPECT_TRUE(a.settings.LimitBanks); }},
        {"JUVBank", "LimitBanks", "-1", [](const App& a) { EXPECT_TRUE(a.settings.LimitBanks); }},
        {"JUVBank", "LimitBanks", "yes", [](const App& a) { EXPECT_FALSE(a.settings.LimitBanks); }},
        {"MetastockData", "MetDivideBy", "1", [](const App& a) { EXPECT_EQ(a.settings.MetDivideBy, 1); }},
        {"MetastockData", "MetDivideBy", "10", [](const App& a) { EXPECT_EQ(a.settings.MetDivideBy, 100); }},
        {"JUVDefault", "TaxDedn%", "0", [](const App& a) { EXPECT_EQ(a.settings.TaxDednPct, Money{}); }},
        {"JUVDefault", "TaxDedn%", "33.5", [](const App& a) { EXPECT_EQ(a.settings.TaxDednPct.raw(), 335000); }},
        {"JUVDefault", "TaxDedn%", "half", [](const App& a) { EXPECT_EQ(a.settings.TaxDednPct, Money::fromInt(50)); }},
        {"JUVDefault", "FinYear", "8", [](const App& a) { EXPECT_EQ(a.settings.FYStartMonth, 8); }},
        {"JUVDefault", "FinYear", "12", [](const App& a) { EXPECT_EQ(a.settings.FYStartMonth, 0); }},
        {"JUVDefault", "FinYear", "March", [](const App& a) { EXPECT_EQ(a.settings.FYStartMonth, 0); }},
        {"JUVPage", "PPTop", "720.5", [](const App& a) { EXPECT_EQ(a.print.PPTop, 720); }},
        {"JUVPage", "PPTop", "-50", [](const App& a) { EXPECT_EQ(a.print.PPTop, 0); }},
        {"JUVPage", "PPBot", ".95", [](const App& a) { EXPECT_FLOAT_EQ(a.print.PPBot, 0.95f); }},
        {"JUVPage", "PPRht", "7", [](const App& a) { EXPECT_FLOAT_EQ(a.print.PPRht, 0.0f); }},
        {"JUVFonts", "PFont1", " Arial ", [](const App& a) { EXPECT_EQ(a.print.Font1Name, "Arial"); }},
        {"JUVFonts", "ReportGraphs", "True", [](const App& a) { EXPECT_TRUE(a.print.GraphsColour); }},
    };
    for (const auto& c : cases) {
        // A fresh environment per case keeps one damaged key from influencing the next. The start
        // must succeed each time: a damaged value is no reason to refuse it.
        SettingsEnv env;
        WriteSettledIni(env, QStringLiteral("[%1]\n%2=%3\n").arg(c.section, c.key, c.value));
        ASSERT_TRUE(InitSystem(env.app, {}, NoLogin));
        SCOPED_TRACE(QStringLiteral("%1 %2=%3").arg(c.section, c.key, c.value).toStdString());
        c.check(env.app);
    }
}

TEST(SettingsLoaderTest, MissingKeysGiveTheDefaults)
{
    SettingsEnv env;
    WriteSettledIni(env);
    ASSERT_TRUE(InitSystem(env.app, {}, NoLogin));
    const App& a = env.app;
    EXPECT_EQ(a.settings.Zoom, 100);
    EXPECT_EQ(a.settings.Banks, 10);
    EXPECT_EQ(a.settings.MetDivideBy, 100);
    EXPECT_EQ(a.settings.TaxDednPct, Money::fromInt(50));
    EXPECT_EQ(a.settings.FYStartMonth, 0);
    // The clock stands on the last day of a year that starts in July, so that year began on 1 July
    // of the year before.
    EXPECT_EQ(a.settings.FYFrom, "01/07/2003");  // the test clock: 30/06/2004
    EXPECT_EQ(a.settings.FYTo, "30/06/2004");
    EXPECT_TRUE(a.print.Font1Name.isEmpty());
    EXPECT_EQ(a.print.RepOrient, 2);
    EXPECT_EQ(a.print.PrnMarginLines, 0);
    // Without a print queue the program prints into PDF files; printing stays on.
    EXPECT_EQ(a.print.PrintToPdf, !printerInstalled());
    EXPECT_FALSE(a.print.NoPrinter);
}

TEST(SettingsLoaderTest, PrintMarginFile)
{
    struct Case {
        QByteArray content;
        // Expected PrnMarginLines: 12 and 0 are taken despite the blanks and the line end, 99 is
        // replaced by 8, and text without a number gives 0.
        int lines;
    } cases[] = {{" 12 \r\n", 12}, {" 0 \r\n", 0}, {" 99 \r\n", 8}, {"junk", 0}};
    for (const auto& c : cases) {
        SettingsEnv env;
        WriteSettledIni(env);
        env.dir.write("prog/VemoPt.dat", c.content);
        ASSERT_TRUE(InitSystem(env.app, {}, NoLogin));
        EXPECT_EQ(env.app.print.PrnMarginLines, c.lines) << c.content.constData();
    }
}

TEST(SettingsLoaderTest, LoginComesAfterTheFoldersFontsAndBeforeTheFinancialYear)
{
    SettingsEnv env;
    // Banks and FinYear differ from their defaults of 10 and 0, so the callback can tell "not read
    // yet" from "read". The font is read before the login, these two after it.
    WriteSettledIni(env, "[JUVFonts]\nPFont1=Arial\n[JUVBank]\nBanks=44\n[JUVDefault]\nFinYear=6\n");
    QString hash;
    ASSERT_TRUE(HashPassword("Tiger", hash, HashCost::Minimum()));
    WriteVemoIni("JUVDefault", "JUVTop", hash);
    int calls = 0;
    auto login = [&](App& a) {
        ++calls;
        EXPECT_EQ(a.settings.DataPath, env.dir.path() + "/prog/pfdata/");
        EXPECT_EQ(a.print.Font1Name, "Arial");
        EXPECT_NE(a.settings.XLPath, a.settings.DataPath);
        EXPECT_EQ(a.settings.Banks, 10);       // not read yet
        EXPECT_EQ(a.settings.FYStartMonth, 0); // not read yet
        return true;
    };
    ASSERT_TRUE(InitSystem(env.app, {}, login));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(env.app.settings.Banks, 44);
    EXPECT_EQ(env.app.settings.FYStartMonth, 6);
}

TEST(SettingsLoaderTest, StoredPasswordIsAskedForEvenWithThePWSwitch)
{
    SettingsEnv env;
    WriteSettledIni(env);
    WriteVemoIni("JUVDefault", "JUVTop", EncodeCharCodes("Tiger"));
    int calls = 0;
    // The switch does not spare the user the stored password, and the callback's false becomes the
    // result of InitSystem().
    EXPECT_FALSE(InitSystem(env.app, "PW", [&](App&) { ++calls; return false; }));
    EXPECT_EQ(calls, 1);
    // Without a login window to ask, the start is refused.
    App other;
    other.prompter = &env.prompter;
    // The {} is an empty callback. A stored password that nobody can be asked for ends the start
    // instead of being passed over.
    EXPECT_FALSE(InitSystem(other, "PW", {}));
}

TEST(SettingsLoaderTest, DefaultFontsPreferArialThenTimesCourierVerdana)
{
    // Names are compared without regard to case or outer blanks, and the result has the standard
    // spelling, so "ARIAL" gives "Arial". Preference decides, not list order: Arial wins although
    // Times New Roman stands before it.
    EXPECT_EQ(ChooseDefaultFont({"Symbol", "Times New Roman", "ARIAL"}, {}), "Arial");
    // A find in the first list ends the search: Courier New ranks below Arial, but Arial is in the
    // second list alone.
    EXPECT_EQ(ChooseDefaultFont({"Verdana", "Courier New"}, {"Arial"}), "Courier New");
    EXPECT_EQ(ChooseDefaultFont({"Symbol"}, {" verdana "}), "Verdana");
    EXPECT_EQ(ChooseDefaultFont({"Symbol"}, {"Wingdings"}), "");
    // Where the classic faces are missing, their free metric twins stand in, in the same
    // order of preference, the printer's fonts first.
    EXPECT_EQ(ChooseDefaultFont({"Liberation Serif", "Liberation Sans"}, {}), "Liberation Sans");
    // A twin in the first list wins even over Arial in the second. Within one list the classic
    // face goes first, as the next case shows with Courier New.
    EXPECT_EQ(ChooseDefaultFont({"Liberation Mono"}, {"Arial"}), "Liberation Mono");
    EXPECT_EQ(ChooseDefaultFont({"DejaVu Sans", "Courier New"}, {}), "Courier New");
    EXPECT_EQ(ChooseDefaultFont({}, {"DejaVu Sans"}), "DejaVu Sans");

    SettingsEnv env;
    // One call sets both fonts, in the App and in the ini, with size 10 for font 1 and 9 for font
    // 2. When neither list offers a usable face it returns false.
    ASSERT_TRUE(SetDefaultFonts(env.app, {"Times New Roman"}, {}));
    EXPECT_EQ(env.app.print.Font1Name, "Times New Roman");
    EXPECT_EQ(env.app.print.Font2Size, "9");
    EXPECT_EQ(ReadVemoIni("JUVFonts", "PFont1Sz"), "10");
    EXPECT_EQ(ReadVemoIni("JUVFonts", "PFont2"), "Times New Roman");
    EXPECT_FALSE(SetDefaultFonts(env.app, {}, {}));
}

// The first export proposed the data folder, among the data files that backup copies.
TEST(SettingsLoaderTest, TheFirstExportIsProposedInTheDocumentsFolder)
{
    SettingsEnv env;
    // Made before the start, because XLPath falls back to the home folder where Documents is
    // missing.
    QDir().mkpath(env.home() + "/Documents");
    WriteSettledIni(env);
    ASSERT_TRUE(InitSystem(env.app, {}, NoLogin));
    EXPECT_EQ(env.app.settings.XLPath, env.home() + "/Documents/");

    // A folder saved into before is proposed again.
    SettingsEnv again;
    // The test creates no exports folder, so the stored path is taken without having to exist
    // beforehand.
    WriteSettledIni(again, QStringLiteral("[SavedAsXL]\nXLFiles=%1/exports/\n").arg(again.dir.path()));
    ASSERT_TRUE(InitSystem(again.app, {}, NoLogin));
    EXPECT_EQ(again.app.settings.XLPath, again.dir.path() + "/exports/");
}
