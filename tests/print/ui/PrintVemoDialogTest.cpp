// The print dialog and the font dialog, driven through their controls.
#include "print/ui/PrintVemoDialog.h"
#include "print/ui/PrinterFontDialog.h"
#include "support/SettingsEnv.h"
#include <QApplication>
#include <QFontDatabase>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include "support/NamedChild.h"
#include <gtest/gtest.h>
#include <QLabel>

using namespace vemo;

TEST(PrintVemo, CopiesAreAcceptedFromOneTo99AndAnythingElseRefused)
{
    // Fractions are refused and not rounded: "2.5" does not become 2, nor "0.4" become 0 copies.
    // "99" and "100" sit on either side of the upper limit.
    const struct {
        const char* text;
        int copies;  // 0: refused
    } cases[] = {{"1", 1}, {"3", 3}, {"99", 99}, {"0", 0}, {"-2", 0}, {"letters", 0}, {"", 0},
                 {"2.5", 0}, {"0.4", 0}, {"100", 0}};
    for (const auto& c : cases) {
        // A new environment for each row keeps the message list empty at the start, so the exact
        // comparisons below see one row's messages.
        SettingsEnv env;
        // 7 is the result of no row, so finding it afterwards proves that a refused entry was not
        // written.
        env.app.print.PrnCopies = 7;
        PrintVemoDialog d(env.app);
        d.show();
        child<QLineEdit>(d, "Text1")->setText(c.text);
        child<QPushButton>(d, "Command1")->click();
        if (c.copies) {
            EXPECT_EQ(env.app.print.PrnCopies, c.copies) << c.text;
            EXPECT_EQ(d.result(), QDialog::Accepted) << c.text;
            EXPECT_FALSE(d.isVisible()) << c.text;
            EXPECT_TRUE(env.prompter.messages().isEmpty()) << c.text;
        } else {
            EXPECT_EQ(env.app.print.PrnCopies, 7) << c.text;
            EXPECT_TRUE(d.isVisible()) << c.text;  // stays open for a new number
            EXPECT_EQ(env.prompter.messages(),
                      QStringList{"The number of copies must be a whole number from 1 to 99."}) << c.text;
            EXPECT_EQ(env.prompter.lastMessage()->title, "Print");
        }
        // Holds for both outcomes: a refused number is not a cancel, and the caller must not take
        // it for one.
        EXPECT_FALSE(env.app.print.PrnCancel);
    }
}

TEST(PrintVemo, OpensWithOneCopySelectedInTheBox)
{
    SettingsEnv env;
    PrintVemoDialog d(env.app);
    EXPECT_EQ(d.windowTitle(), "Print");
    d.show();
    // Runs the events of showing the window before the selection in the box is read.
    QApplication::processEvents();
    auto* text1 = child<QLineEdit>(d, "Text1");
    EXPECT_EQ(text1->text(), "1");
    // With the text selected, typing a number replaces the 1 instead of being added to it.
    EXPECT_EQ(text1->selectedText(), "1");
    EXPECT_EQ(child<QLabel>(d, "Label3")->text(), "Copies");
}

TEST(PrintVemo, SelectedOnlyIsOfferedWhenTheCallerProposesIt)
{
    SettingsEnv env;
    // The flag works in both directions: the constructor reads it to decide whether the second
    // option is enabled and ticked, and a click on either option writes it back at once, before
    // Print is pressed.
    env.app.print.PrnSelected = false;
    {
        PrintVemoDialog d(env.app);
        EXPECT_TRUE(child<QRadioButton>(d, "Option1")->isChecked());
        EXPECT_FALSE(child<QRadioButton>(d, "Option2")->isEnabled());
    }
    env.app.print.PrnSelected = true;
    // A second window is needed because the proposal is taken up when the dialog is built.
    PrintVemoDialog d(env.app);
    d.show();
    auto* all = child<QRadioButton>(d, "Option1");
    auto* sel = child<QRadioButton>(d, "Option2");
    EXPECT_TRUE(sel->isEnabled());
    EXPECT_TRUE(sel->isChecked());
    all->click();
    EXPECT_FALSE(env.app.print.PrnSelected);
    sel->click();
    EXPECT_TRUE(env.app.print.PrnSelected);
}

TEST(PrintVemo, CancelSetsPrnCancelAndTheCloseBoxPrints)
{
    SettingsEnv env;
    {
        PrintVemoDialog d(env.app);
        d.show();
        child<QLineEdit>(d, "Text1")->setText("5");
        child<QPushButton>(d, "Command2")->click();
        EXPECT_TRUE(env.app.print.PrnCancel);
        // The typed 5 is dropped on cancel, so the count keeps its earlier value.
        EXPECT_EQ(env.app.print.PrnCopies, 1);
        EXPECT_FALSE(d.isVisible());
    }
    // Both halves share one app, so the flag left by the cancel is cleared; otherwise the check
    // below could not tell what closing did.
    env.app.print.PrnCancel = false;
    PrintVemoDialog d(env.app);
    d.show();
    child<QLineEdit>(d, "Text1")->setText("4");
    // Closing by the window frame takes the typed number just as the Print button does. Callers
    // therefore learn of a refusal to print from PrnCancel, not from how the window went away.
    d.close();
    EXPECT_FALSE(env.app.print.PrnCancel);
    EXPECT_EQ(env.app.print.PrnCopies, 4);
    EXPECT_FALSE(d.isVisible());
}

TEST(PrintVemo, FontDialogRefusesASizeOutsideItsRange)
{
    SettingsEnv env;
    FontRequest req;  // printer fonts, 5 to 12
    req.title = "Printer Fonts 1";
    req.preset = FontChoice{"DejaVu Sans", 10, true, false};
    PrinterFontDialog d(env.prompter, req);
    d.show();
    auto* size = child<QComboBox>(d, "FontSize");
    EXPECT_EQ(size->currentText(), "10");
    EXPECT_TRUE(child<QCheckBox>(d, "FontBold")->isChecked());
    // The offered sizes must lie within the range too, so that picking from the list cannot lead
    // to the refusal tested next.
    for (int i = 0; i < size->count(); ++i) {
        const double s = size->itemText(i).toDouble();
        EXPECT_TRUE(s >= 5 && s <= 12) << s;
    }
    // 13 is not in the list, as the loop has just shown, so this relies on the box taking typed
    // text.
    size->setCurrentText("13");
    child<QPushButton>(d, "OK")->click();
    // The choice stays empty after a refusal, and the same window can then be used to try again.
    EXPECT_FALSE(d.choice());
    EXPECT_EQ(env.prompter.messages(), QStringList{"The size must be from 5 to 12 points."});
    EXPECT_TRUE(d.isVisible());

    // Sizes need not be whole: 11.5 passes the range check and comes back without rounding.
    size->setCurrentText("11.5");
    child<QPushButton>(d, "OK")->click();
    ASSERT_TRUE(d.choice());
    EXPECT_EQ(d.choice()->size, 11.5);
    EXPECT_TRUE(d.choice()->bold);

    FontRequest any;
    // Lifts the upper limit, so that 36, three times the printer-font maximum, is accepted.
    any.limitSize = false;
    PrinterFontDialog big(env.prompter, any);
    big.show();
    child<QComboBox>(big, "FontSize")->setCurrentText("36");
    child<QPushButton>(big, "OK")->click();
    ASSERT_TRUE(big.choice());
    EXPECT_EQ(big.choice()->size, 36);
}

TEST(PrintVemo, FontDialogChoosesTheFaceItShows)
{
    SettingsEnv env;
    const QStringList families = QFontDatabase::families();
    // Nothing preset: whatever face the box shows first is the one chosen.
    PrinterFontDialog plain(env.prompter, FontRequest{});
    plain.show();
    const QString shown = child<QComboBox>(plain, "FontName")->currentText();
    // An empty box would make the comparison of shown and chosen names meaningless.
    ASSERT_FALSE(shown.isEmpty());
    child<QPushButton>(plain, "OK")->click();
    ASSERT_TRUE(plain.choice());
    EXPECT_EQ(plain.choice()->name, shown);

    // A preset classic face missing here shows, and is chosen as, its metric twin.
    FontRequest req;
    req.preset = FontChoice{"Times New Roman", 10, false, false};
    PrinterFontDialog twin(env.prompter, req);
    twin.show();
    // The expected face is worked out from the families installed on the machine, so the test does
    // not depend on one particular set of fonts.
    EXPECT_EQ(child<QComboBox>(twin, "FontName")->currentText(), FindFontFace("Times New Roman", families));
    child<QPushButton>(twin, "OK")->click();
    ASSERT_TRUE(twin.choice());
    EXPECT_EQ(twin.choice()->name, child<QComboBox>(twin, "FontName")->currentText());
}
