// The printer-font window, with a scripted font dialog.
#include "print/ui/PFontsDialog.h"
#include "core/Ini.h"
#include "support/SettingsEnv.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include "support/NamedChild.h"
#include "support/StoredSettings.h"
#include <gtest/gtest.h>

using namespace vemo;

namespace {

QString caption(QWidget& w, const char* name) { return child<QLabel>(w, name)->text(); }

// Plays the font dialog's part: each call keeps the request it was given and returns the next
// queued answer, so a test can check both what was asked and what the window did with the answer.
struct FontScript {
    std::vector<FontRequest> asked;
    std::deque<std::optional<FontChoice>> answers;
    PFontsDialog::FontChooser chooser()
    {
        // The chooser holds a pointer to this script, so the script has to outlive the dialog that
        // uses it. The tests get that by declaring the script before the dialog.
        return [this](const FontRequest& r) {
            asked.push_back(r);
            // front() on an empty deque is undefined, so a test must queue one answer for each
            // click that opens the font dialog.
            auto a = answers.front();
            answers.pop_front();
            return a;
        };
    }
};

// Sizes are kept as text, which is why a test can store a size that is no number.
struct PFontsEnv : SettingsEnv {
    PFontsEnv()
    {
        app.print.Font1Name = "DejaVu Sans";
        app.print.Font1Size = "10";
        app.print.Font2Name = "DejaVu Serif";
        app.print.Font2Size = "8";
    }
};

} // namespace

TEST(PFonts, OpensWithTheCurrentFontsAndBlocksTheMenus)
{
    PFontsEnv env;
    env.app.print.GraphsColour = true;
    PFontsDialog d(env.app, nullptr, [](const FontRequest&) { return std::nullopt; });
    EXPECT_EQ(caption(d, "Label8"), "DejaVu Sans");
    EXPECT_EQ(caption(d, "Label9"), "10");
    EXPECT_EQ(caption(d, "Label10"), "DejaVu Serif");
    EXPECT_EQ(caption(d, "Label11"), "8");
    EXPECT_EQ(child<QLabel>(d, "Label8")->font().pointSizeF(), 10);
    EXPECT_TRUE(child<QCheckBox>(d, "Check1")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(d, "Option2")->isChecked());
    EXPECT_FALSE(d.listAllFonts());
    EXPECT_EQ(caption(d, "Label2"), "For Portrait Reports.\r\n(eg Arial 9 or 10)");

    d.show();
    child<QPushButton>(d, "Command4")->click();  // CLOSE
    EXPECT_FALSE(d.isVisible());
    // Opening and closing with CLOSE must leave no ini file behind; SAVE is the button that
    // writes.
    EXPECT_FALSE(QFile::exists(env.vemoIni()));
}

TEST(PFonts, StoredSizeThatIsNoNumberLeavesTheBoxesEmpty)
{
    PFontsEnv env;
    // Font 2's size alone is bad, yet the captions of font 1 are expected to be empty as well: the
    // four are filled together or not at all.
    env.app.print.Font2Size = "unknown";
    env.app.print.GraphsColour = true;
    PFontsDialog d(env.app, nullptr, [](const FontRequest&) { return std::nullopt; });
    for (const char* l : {"Label8", "Label9", "Label10", "Label11"})
        EXPECT_EQ(caption(d, l), "") << l;
    d.show();
    child<QPushButton>(d, "Command3")->click();  // SAVE refuses
    EXPECT_EQ(env.prompter.messages(), QStringList{"Fonts and sizes must be selected for both"});
    EXPECT_EQ(env.prompter.lastMessage()->title, "Font Selection");
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(QFile::exists(env.vemoIni()));
}

TEST(PFonts, SelectFontAsksWithTheRangeOfTheListChosen)
{
    PFontsEnv env;
    FontScript script;
    // The fields are name, size, bold and italic. The second answer has size 20, which lies above
    // the printer-font limit of 12 and so fits the full list alone.
    script.answers = {FontChoice{"DejaVu Sans Mono", 12, true, true},
                      FontChoice{"DejaVu Serif", 20, false, false}};
    PFontsDialog d(env.app, nullptr, script.chooser());
    d.show();
    child<QPushButton>(d, "Command1")->click();
    // Stops the test here if nothing was asked, because the lines below index the first request.
    ASSERT_EQ(script.asked.size(), 1u);
    EXPECT_EQ(script.asked[0].title, "Printer Fonts 1");
    EXPECT_TRUE(script.asked[0].printerOnly);
    EXPECT_EQ(fontSizeMax(script.asked[0]), 12);
    // The preset is optional and is empty when no font name is stored, so it is checked before it
    // is dereferenced.
    ASSERT_TRUE(script.asked[0].preset);
    EXPECT_EQ(script.asked[0].preset->name, "DejaVu Sans");
    EXPECT_EQ(script.asked[0].preset->size, 10);
    EXPECT_EQ(caption(d, "Label8"), "DejaVu Sans Mono");
    EXPECT_EQ(caption(d, "Label9"), "12");
    EXPECT_TRUE(env.app.print.Font1Bold);

    // "List all fonts available": any font, any size.
    child<QRadioButton>(d, "Option1")->click();
    EXPECT_TRUE(d.listAllFonts());
    child<QPushButton>(d, "Command1")->click();
    // This second request must carry the new radio choice: the list is read at each click and not
    // fixed when the window opens.
    EXPECT_FALSE(script.asked[1].printerOnly);
    EXPECT_FALSE(script.asked[1].limitSize);
    EXPECT_EQ(caption(d, "Label9"), "20");
}

TEST(PFonts, SecondFontShowsFontOneStyleButDoesNotKeepIt)
{
    PFontsEnv env;
    FontScript script;
    // The two answers differ in both style flags, so the checks at the end can tell whose bold and
    // italic were kept.
    script.answers = {FontChoice{"DejaVu Sans", 10, true, false},
                      FontChoice{"DejaVu Serif", 7, false, true}};
    PFontsDialog d(env.app, nullptr, script.chooser());
    d.show();
    child<QPushButton>(d, "Command1")->click();
    child<QPushButton>(d, "Command2")->click();
    ASSERT_EQ(script.asked.size(), 2u);
    EXPECT_EQ(script.asked[1].title, "Printer Fonts 2");
    ASSERT_TRUE(script.asked[1].preset);
    // Font 2 has no style of its own here: its request pairs font 2's name with the bold just
    // chosen for font 1.
    EXPECT_TRUE(script.asked[1].preset->bold);
    EXPECT_EQ(script.asked[1].preset->name, "DejaVu Serif");
    EXPECT_EQ(env.app.print.Font2Name, "DejaVu Serif");
    EXPECT_EQ(env.app.print.Font2Size, "7");
    // Had the second answer (not bold, italic) been written back, both of these flags would be
    // reversed.
    EXPECT_TRUE(env.app.print.Font1Bold);     // font 1 keeps its bold
    EXPECT_FALSE(env.app.print.Font1Italic);  // the italic answer belongs to no font
}

TEST(PFonts, CancelledFontDialogChangesNothing)
{
    PFontsEnv env;
    // An empty answer is how the chooser reports a cancelled dialog.
    PFontsDialog d(env.app, nullptr, [](const FontRequest&) { return std::nullopt; });
    d.show();
    child<QPushButton>(d, "Command1")->click();
    EXPECT_EQ(env.app.print.Font1Name, "DejaVu Sans");
    EXPECT_EQ(caption(d, "Label8"), "DejaVu Sans");
}

TEST(PFonts, SaveStoresBothFontsAndTheGraphColour)
{
    // Each colour gets a new environment and window, and the box is set explicitly, so neither
    // pass relies on the state left by the other.
    for (bool colour : {true, false}) {
        PFontsEnv env;
        PFontsDialog d(env.app, nullptr, [](const FontRequest&) { return std::nullopt; });
        d.show();
        child<QCheckBox>(d, "Check1")->setChecked(colour);
        child<QPushButton>(d, "Command3")->click();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(env.app.print.GraphsColour, colour);
        EXPECT_EQ(ReadVemoIni("JUVFonts", "PFont1"), "DejaVu Sans");
        EXPECT_EQ(ReadVemoIni("JUVFonts", "PFont1Sz"), "10");
        EXPECT_EQ(ReadVemoIni("JUVFonts", "PFont2"), "DejaVu Serif");
        EXPECT_EQ(ReadVemoIni("JUVFonts", "PFont2Sz"), "8");
        // The flag is stored as the word True or False, not as 1 or 0.
        EXPECT_EQ(ReadVemoIni("JUVFonts", "ReportGraphs"), colour ? "True" : "False");
    }
}

TEST(PFonts, TheFontSavedIsTheFontTheDialogShowed)
{
    PFontsEnv env;
    env.app.print.Font1Name.clear();  // never chosen: the font dialog presets nothing
    PFontsDialog d(env.app);          // with the real font dialog
    EXPECT_EQ(d.windowTitle(), "Printer Fonts");
    d.show();
    QString shown, title;
    // Queued before the click because the click does not return while the modal dialog is open;
    // the timer fires inside that dialog's own event loop. A failed assertion in here leaves the
    // lambda, not the test.
    QTimer::singleShot(0, [&] {
        QWidget* dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        title = dlg->windowTitle();
        shown = dlg->findChild<QComboBox*>("FontName")->currentText();
        dlg->findChild<QPushButton*>("OK")->click();
    });
    child<QPushButton>(d, "Command1")->click();
    EXPECT_EQ(title, "Printer Fonts 1");
    // Without this guard an empty face name would match an empty caption and the comparison below
    // would prove nothing.
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(caption(d, "Label8"), shown);
    child<QPushButton>(d, "Command3")->click();  // SAVE
    EXPECT_EQ(ReadVemoIni("JUVFonts", "PFont1"), shown);
}
