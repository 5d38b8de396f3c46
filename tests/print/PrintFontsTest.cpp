// The first step of every print command (print dialog, printer font) with a scripted
// window side, and the printer settings as they are stored and loaded again.
#include "print/PageSetup.h"
#include "print/PrinterFonts.h"
#include "core/Ini.h"
#include "support/SettingsEnv.h"
#include "support/StoredSettings.h"
#include <QFontDatabase>
#include <gtest/gtest.h>

using namespace vemo;

namespace {

// Answers the print dialog and the font dialog as told and records what was asked.
struct ScriptedPrintUi : PrintUi {
    bool cancelPrint = false;
    int copies = 1;
    // The third value is bold, which lets the tests tell whether the dialog's style reached font
    // 1. An empty optional stands for a cancelled font dialog.
    std::optional<FontChoice> font = FontChoice{"DejaVu Sans", 9, true, false};
    int printDialogs = 0;
    std::vector<FontRequest> fontRequests;
    QString panel = "Portfolio 7";
    QStringList panelsShown;

    // Sets PrnCancel on a cancel but never clears it, so a flag that was true before the call and
    // false after it was cleared by SelectPrinterFonts, not here.
    void showPrintDialog(PrintState& ps) override
    {
        ++printDialogs;
        if (cancelPrint)
            ps.PrnCancel = true;
        else
            ps.PrnCopies = copies;
    }
    std::optional<FontChoice> chooseFont(const FontRequest& r) override
    {
        fontRequests.push_back(r);
        return font;
    }
    QString panelCaption() override { return panel; }
    // Keeps the last caption as the current one, so that panelCaption() hands back what was set,
    // and logs each in order, so that a test can check both the working caption and its
    // restoration.
    void setPanelCaption(const QString& c) override
    {
        panel = c;
        panelsShown << c;
    }
};

} // namespace

// PrnCancel starts out true so that the test can see it left alone: without a printer the call
// ends before the step that clears the flag for a new print.
TEST(PrintFonts, NoPrinterShowsNothingAndChangesNothing)
{
    SettingsEnv env;
    env.app.print.NoPrinter = true;
    env.app.print.PrnCancel = true;
    ScriptedPrintUi ui;
    SelectPrinterFonts(env.app.print, ui, false);
    EXPECT_EQ(ui.printDialogs, 0);
    EXPECT_TRUE(ui.fontRequests.empty());
    EXPECT_TRUE(env.app.print.PrnCancel);
    EXPECT_TRUE(ui.panelsShown.isEmpty());
}

// With the third argument false only font 1 has to be set; font 2 is still empty here and is not
// asked for.
TEST(PrintFonts, ChosenFontAsksNothingMoreAndWritesNothing)
{
    SettingsEnv env;
    PrintState& ps = env.app.print;
    ps.Font1Name = "Arial";
    ps.Font1Size = "10";
    ps.PrnCancel = true;  // left from an earlier print
    ScriptedPrintUi ui;
    ui.copies = 3;
    SelectPrinterFonts(ps, ui, false);
    EXPECT_EQ(ui.printDialogs, 1);
    EXPECT_TRUE(ui.fontRequests.empty());
    EXPECT_FALSE(ps.PrnCancel);
    EXPECT_EQ(copiesToPrint(ps), 3);
    EXPECT_FALSE(QFile::exists(env.vemoIni()));
    // "PRINTING  -  WAIT" while it works, then the caption as it was.
    EXPECT_EQ(ui.panelsShown, (QStringList{"PRINTING  -  WAIT", "Portfolio 7"}));
    // The caption to return to is held in the print state and stays there after the call.
    EXPECT_EQ(ps.SavedPanel, "Portfolio 7");
}

// The third argument true makes font 2 needed as well. Font 1 is already set, so the single
// request is for font 2, and the answer must leave font 1's name, size and style as they were.
TEST(PrintFonts, MissingSecondFontIsAskedOnceAndAllFourKeysStored)
{
    SettingsEnv env;
    PrintState& ps = env.app.print;
    ps.Font1Name = "Arial";
    ps.Font1Size = "10";
    ScriptedPrintUi ui;
    SelectPrinterFonts(ps, ui, true);
    ASSERT_EQ(ui.fontRequests.size(), 1u);
    const FontRequest& r = ui.fontRequests[0];
    EXPECT_TRUE(r.printerOnly);
    EXPECT_TRUE(r.limitSize);
    EXPECT_EQ(fontSizeMin(r), 5);
    EXPECT_EQ(fontSizeMax(r), 12);
    EXPECT_EQ(ps.Font2Name, "DejaVu Sans");
    EXPECT_EQ(ps.Font2Size, "9");
    EXPECT_FALSE(ps.Font1Bold);  // the style the dialog returns is not font 2's
    // Font 1 is written along with font 2, although only font 2 was asked for.
    EXPECT_EQ(ReadVemoIni("JUVFonts", "PFont1"), "Arial");
    EXPECT_EQ(ReadVemoIni("JUVFonts", "PFont1Sz"), "10");
    EXPECT_EQ(ReadVemoIni("JUVFonts", "PFont2"), "DejaVu Sans");
    EXPECT_EQ(ReadVemoIni("JUVFonts", "PFont2Sz"), "9");

    // Asked once: the next print goes straight through.
    SelectPrinterFonts(ps, ui, true);
    EXPECT_EQ(ui.fontRequests.size(), 1u);
}

// The two dialogs are independent: a cancelled print still leads to the font question, and the
// answer is stored for the next print. The later font choice must not clear the cancel.
TEST(PrintFonts, CancelInThePrintDialogStillAsksForTheMissingFont)
{
    SettingsEnv env;
    PrintState& ps = env.app.print;
    ScriptedPrintUi ui;
    ui.cancelPrint = true;
    SelectPrinterFonts(ps, ui, false);
    ASSERT_EQ(ui.fontRequests.size(), 1u);
    EXPECT_EQ(ps.Font1Name, "DejaVu Sans");
    EXPECT_TRUE(ps.Font1Bold);
    EXPECT_EQ(ReadVemoIni("JUVFonts", "PFont1"), "DejaVu Sans");
    EXPECT_TRUE(ps.PrnCancel);
    // A cancelled print counts as no copies, so a caller can loop on this number alone.
    EXPECT_EQ(copiesToPrint(ps), 0);
}

// A cancelled font dialog used to store an empty font and print with it.
TEST(PrintFonts, CancelledFontDialogCancelsThePrintAndStoresNothing)
{
    SettingsEnv env;
    PrintState& ps = env.app.print;
    ScriptedPrintUi ui;
    // The print dialog is accepted in this test, so the PrnCancel expected below can only come
    // from the font dialog.
    ui.font.reset();
    SelectPrinterFonts(ps, ui, false);
    EXPECT_TRUE(ps.PrnCancel);
    EXPECT_TRUE(ps.Font1Name.isEmpty());
    EXPECT_FALSE(QFile::exists(env.vemoIni()));
    // The caption is put back on the cancelled path too.
    EXPECT_EQ(ui.panel, "Portfolio 7");
}

// Blanks around the number are ignored, so " 12 " gives 12. A sign, a decimal point or an exponent
// makes the text invalid even where its value would be in range, as with "+3" and "1e1"; invalid
// text gives no value rather than a nearest number.
TEST(PrintFonts, CopiesAreWholeNumbersFromOneTo99)
{
    const struct {
        QString text;
        std::optional<int> copies;
    } cases[] = {
        {"1", 1}, {"3", 3}, {" 12 ", 12}, {"99", 99}, {"0", {}}, {"-2", {}}, {"letters", {}},
        {"", {}}, {"2.5", {}}, {"0.4", {}}, {"100", {}}, {"1e1", {}}, {"+3", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseCopies(c.text), c.copies) << c.text.toStdString();
}

// Both ends of the range are allowed: 5 and 12 pass, 4.5 and 12.5 do not. Clearing limitSize lifts
// the upper end, so 36 passes, but a size of 0 is still refused.
TEST(PrintFonts, SizeRangesOfTheFontDialog)
{
    FontRequest printerOnly;  // 5 to 12
    EXPECT_FALSE(fontSizeAllowed(printerOnly, 4.5));
    EXPECT_TRUE(fontSizeAllowed(printerOnly, 5));
    EXPECT_TRUE(fontSizeAllowed(printerOnly, 12));
    EXPECT_FALSE(fontSizeAllowed(printerOnly, 12.5));
    FontRequest any;
    any.limitSize = false;
    EXPECT_TRUE(fontSizeAllowed(any, 36));
    EXPECT_FALSE(fontSizeAllowed(any, 0));
}

// Font 2 has its own name and size but takes its bold from Font1Bold. A size that is no number,
// here "unknown", becomes 9.
TEST(PrintFonts, PrinterFontTakesFontOneStyleAndAFallbackSize)
{
    PrintState ps;
    ps.Font1Name = "Arial";
    ps.Font1Size = "unknown";
    ps.Font1Bold = true;
    ps.Font2Name = "Verdana";
    ps.Font2Size = "8";
    const PrintFont f1 = printerFont(ps, false);
    EXPECT_EQ(f1.name, "Arial");
    EXPECT_EQ(f1.size, 9);
    EXPECT_TRUE(f1.bold);
    const PrintFont f2 = printerFont(ps, true);
    EXPECT_EQ(f2.name, "Verdana");
    EXPECT_EQ(f2.size, 8);
    EXPECT_TRUE(f2.bold);
}

// What the page set-up, the font window and the margin command store is what the next
// start loads.
TEST(PrintFonts, GridFontIsFontOneWithNineAsTheFallbackSize)
{
    SettingsEnv env;
    App& app = env.app;
    app.print.Font1Name = QStringLiteral(" Courier ");
    app.print.Font1Size.clear();
    const auto font = PrinterFont1ForGrid(app);
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->name, QStringLiteral("Courier"));
    EXPECT_EQ(font->size, 9);
    // The fallback is also written back into the print state, not only returned.
    EXPECT_EQ(app.print.Font1Size, QStringLiteral("9"));
}

// The face itself wins over its twin wherever it stands in the list. Blanks around the name and
// letter case do not matter, and the result is spelled as a family name, so "LIBERATION MONO" is
// found as "Liberation Mono". Each face has its own twin: Verdana is met by DejaVu Sans but not by
// Liberation Sans. A face without one, or an empty name, gives an empty string.
TEST(PrintFonts, AMissingClassicFaceIsFoundAsItsMetricTwin)
{
    const struct {
        const char* face;
        QStringList families;
        const char* found;
    } cases[] = {
        {"Arial", {"Liberation Sans", "Arial"}, "Arial"},
        {"Arial", {"DejaVu Sans", "Liberation Sans"}, "Liberation Sans"},
        {" times new roman ", {"Liberation Serif"}, "Liberation Serif"},
        {"Courier New", {"LIBERATION MONO"}, "Liberation Mono"},
        {"Verdana", {"DejaVu Sans"}, "DejaVu Sans"},
        {"Verdana", {"Liberation Sans"}, ""},
        {"Garamond", {"Liberation Serif"}, ""},
        {"", {"Liberation Sans"}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindFontFace(QString::fromLatin1(c.face), c.families), QString::fromLatin1(c.found)) << c.face;
}

TEST(PrintFonts, AFirstStartHereFindsAllFourDefaultFaces)
{
    // The project's dependencies hold the faces or their twins, so that a first start prints
    // at once with the layout the classic faces give.
    const QStringList families = QFontDatabase::families();
    for (const char* face : {"Arial", "Times New Roman", "Courier New", "Verdana"})
        EXPECT_FALSE(FindFontFace(QString::fromLatin1(face), families).isEmpty()) << face;

    SettingsEnv env;
    ASSERT_TRUE(SetDefaultFonts(env.app));
    // The stored name has to be an installed family as spelled there, so a twin is stored under
    // its own name and not as "Arial".
    EXPECT_TRUE(families.contains(env.app.print.Font1Name)) << env.app.print.Font1Name.toStdString();
    EXPECT_EQ(env.app.print.Font1Name, FindFontFace("Arial", families));
    // Font 2 starts as the same face as font 1.
    EXPECT_EQ(ReadVemoIni("JUVFonts", "PFont2"), env.app.print.Font1Name);
}
