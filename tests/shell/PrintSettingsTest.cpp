// Printer settings as they are stored and read again by the start-up.
#include "print/PageSetup.h"
#include "print/PrinterFonts.h"
#include "shell/SettingsLoader.h"
#include "core/Ini.h"
#include "support/SettingsEnv.h"
#include "support/StoredSettings.h"
#include <gtest/gtest.h>

using namespace vemo;

// Saves printer settings, then starts a second App on the same storage to see which of them come
// back. Margins, font names and sizes, and the graph colour return; orientation and bold do not.
TEST(PrintSettings, SettingsRoundTripThroughVemoIniAndVemoPtDat)
{
    SettingsEnv env;
    App& app = env.app;
    ASSERT_TRUE(InitSystem(app, QString(), nullptr));
    // Defaults of a first start.
    EXPECT_EQ(app.print.PPTop, 0);
    EXPECT_EQ(app.print.PPBot, 0.f);
    EXPECT_EQ(app.print.RepOrient, 2);
    EXPECT_TRUE(app.print.Font1Name.isEmpty() || app.print.Font1Name == "unknown");
    EXPECT_FALSE(app.print.GraphsColour);

    // Filled apart from app.print, so the values can reach the second App through storage alone.
    PrintState ps;
    ps.PPTop = 842;
    ps.PPLft = 595;
    ps.PPBot = 0.9f;
    ps.PPRht = 0.94f;
    ps.RepOrient = 1;
    SavePageMargins(ps);
    ps.Font1Name = "Arial";
    ps.Font1Size = "10";
    ps.Font1Bold = true;
    ps.Font2Name = "Verdana";
    ps.Font2Size = "8";
    ps.GraphsColour = true;
    SavePrinterFontsAndGraphs(ps);
    // The margin line count has a file of its own beside the ini file.
    ASSERT_TRUE(WriteMarginLinesFile(app.settings.SysPath, 12).ok());

    EXPECT_EQ(ReadVemoIni("JUVPage", "PPBot"), ".9");  // no leading zero, no blank
    EXPECT_EQ(ReadVemoIni("JUVPage", "PPTop"), "842");
    EXPECT_EQ(ReadVemoIni("JUVPage", "Orient"), "1");
    EXPECT_EQ(ReadVemoIni("JUVFonts", "ReportGraphs"), "True");
    QFile f(app.settings.SysPath + "VemoPt.dat");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The number stands between two blanks and ends with a carriage return and line feed.
    EXPECT_EQ(f.readAll(), QByteArray(" 12 \r\n"));

    // A fresh App borrows just the prompter and shell, so whatever it holds after InitSystem was
    // read at start-up.
    App next;
    next.prompter = &env.prompter;
    next.shell = &env.shell;
    ASSERT_TRUE(InitSystem(next, QString(), nullptr));
    EXPECT_EQ(next.print.PPTop, 842);
    EXPECT_EQ(next.print.PPLft, 595);
    // The margins pass through decimal text, so they are compared as floats with a small
    // tolerance.
    EXPECT_FLOAT_EQ(next.print.PPBot, 0.9f);
    EXPECT_FLOAT_EQ(next.print.PPRht, 0.94f);
    EXPECT_EQ(next.print.RepOrient, 2);  // the stored orientation is not read back
    EXPECT_EQ(next.print.PrnMarginLines, 12);
    EXPECT_EQ(next.print.Font1Name, "Arial");
    EXPECT_EQ(next.print.Font1Size, "10");
    EXPECT_FALSE(next.print.Font1Bold);  // bold is never stored
    EXPECT_EQ(next.print.Font2Name, "Verdana");
    EXPECT_EQ(next.print.Font2Size, "8");
    EXPECT_TRUE(next.print.GraphsColour);
}
