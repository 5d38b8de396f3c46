/*
 * Checks the fonts of the report styles, from the store through to the sheet and the printer. Each
 * style has one font per report element, stored under a "style.element" key as name, size, four
 * flags and colour. Loading fills the fonts of the style selected in RepStyle, taking gaps from
 * defaults based on printer font 1, and those fonts are then applied to a sheet row or a print
 * device. The editor cases drive the same state through a dialog that stores the shown style on
 * closing, and the last case covers the font chooser itself.
 */
#include "core/App.h"
#include "print/PrintDevice.h"
#include "print/ui/RFormatDialog.h"
#include "print/ReportStyles.h"
#include "core/SettingsStore.h"
#include "core/Sheet.h"
#include "support/TempDir.h"
#include "support/StoredSettings.h"
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontDialog>
#include <QKeyEvent>
#include <QTimer>
#include <functional>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace vemo;

namespace {
// The store is whole in these cases: its reads fail nothing.
FileError styleUnread;
} // namespace

namespace {

// Every test starts with no stored styles and printer font 1 set to Courier at 10.
class ReportStyleTest : public ::testing::Test {
protected:
    // Removes the entry of every style and element, since one left over would replace a default
    // that a case expects.
    void SetUp() override
    {
        for (int s = 0; s < ReportStyleCount; ++s)
            for (int e = 0; e < ReportElement::Count; ++e)
                DeleteSetting(ReportStyleKey(s, e));
        print.Font1Name = "Courier";
        print.Font1Size = "10";
    }
    // Clears the store again, so nothing written here reaches later tests. The call is virtual, so
    // a derived fixture's SetUp runs at this point too.
    void TearDown() override { SetUp(); }

    PrintState print;
    ReportStyleState look;
};

// Builds an expected font. The colour is given with blue in the high byte and red in the low one,
// so 0x0000FF is red.
SheetFont font(const QString& name, double size, bool bold, bool italic = false,
               bool underline = false, bool strike = false, quint32 bgr = 0)
{
    SheetFont f;
    f.name = name;
    f.size = size;
    f.bold = bold;
    f.italic = italic;
    f.underline = underline;
    f.strikeout = strike;
    f.colour = Sheet::fromBgr(bgr);
    return f;
}

} // namespace

TEST_F(ReportStyleTest, NothingStoredGivesEachElementsDefaults)
{
    LoadReportFonts(look, print, &styleUnread);
    // One default size per element, in element order. These apply whatever the size of printer
    // font 1, which is 10 here.
    const double sizes[] = {12, 12, 12, 10, 9, 9, 9, 9};
    for (int e = 0; e < ReportElement::Count; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(look.RepFonts[e], font("Courier", sizes[e], e != ReportElement::BodyText));
    }
}

TEST_F(ReportStyleTest, BlankPrinterFontTakesTheLoadersDefaultName)
{
    // Blanks count as unset. The loader fills the gap in the print state itself and not only in
    // the report fonts, and each of the two loaders has its own default name.
    print.Font1Name = "  ";
    print.Font1Size = "";
    LoadReportFonts(look, print, &styleUnread);
    EXPECT_EQ(print.Font1Name, "Times New Roman");
    EXPECT_EQ(print.Font1Size, "9");
    EXPECT_EQ(look.RepFonts[0].name, "Times New Roman");
    EXPECT_EQ(look.RepFonts[0].size, 12);

    print.Font1Name = "";
    print.Font1Size = " ";
    LoadReportFontsPlain(look, print, &styleUnread);
    EXPECT_EQ(print.Font1Name, "Arial");
    EXPECT_EQ(print.Font1Size, "9");
    // The plain loader gives all elements the printer font's size without bold, where the other
    // one has sizes and bold per element.
    for (const SheetFont& f : look.RepFonts)
        EXPECT_EQ(f, font("Arial", 9, false));
}

TEST_F(ReportStyleTest, StoredValuesAreReadFieldByFieldWithDefaultsForGaps)
{
    // Size 12 and bold are chosen so that a field which falls back to the default can be seen in
    // the result.
    const SheetFont def = font("Courier", 12, true);
    struct Case {
        const char* stored;
        SheetFont expected;
    };
    // Each field falls back by itself: in "Arial,big,Maybe,yes,,,blue" the name is taken and the
    // other six keep their defaults, since "yes" is not read as true. 0 and 1 are read as flags,
    // and fields after the seventh are ignored. A colour of 99999999 is above 0xFFFFFF and is
    // refused.
    const Case cases[] = {
        {"Arial,12,True,False,False,False,0", font("Arial", 12, true)},
        {"\"Times New Roman\",10.5,False,True,True,True,255", font("Times New Roman", 10.5, false, true, true, true, 255)},
        {"Arial,8", font("Arial", 8, true)},                              // fewer fields
        {",,False,,,,", font("Courier", 12, false)},                      // empty fields
        {"Arial,9,False,False,False,False,0,x,y,z,w", font("Arial", 9, false)},  // 11 fields
        {"Arial,9,False,False,False,False,0,x,y,z,w,v,u", font("Arial", 9, false)},
        {"Arial,9,0,1,False,False,65280", font("Arial", 9, false, true, false, false, 65280)},
        // Damaged fields keep the defaults.
        {"Arial,big,Maybe,yes,,,blue", font("Arial", 12, true)},
        {"Arial,-3,True,False,False,False,-1", font("Arial", 12, true)},
        {"Arial,0,True,False,False,False,99999999", font("Arial", 12, true)},
        {"   ", def},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(ParseReportStyleValue(QString::fromLatin1(c.stored), def), c.expected);
    }
}

TEST_F(ReportStyleTest, StyleRoundTripsThroughTheStore)
{
    // Set before loading, because the style number picks which entries are read and written.
    look.RepStyle = 2;
    LoadReportFonts(look, print, &styleUnread);
    look.RepFonts[3] = font("Verdana", 10.5, false, true, true, false, 0x0000FF);
    look.RepFonts[7] = font("Arial", 14, true, false, false, true, 0x123456);
    SaveReportFonts(look);
    // The key is style 2, element 3. The colour is written in decimal, so 0x0000FF becomes 255.
    EXPECT_EQ(GetSetting("2.3"), "Verdana,10.5,False,True,True,False,255");

    ReportStyleState again;
    again.RepStyle = 2;
    LoadReportFonts(again, print, &styleUnread);
    // Compares the whole set, so the elements that were not edited have to survive the trip as
    // well.
    EXPECT_EQ(again.RepFonts, look.RepFonts);

    // Another style is untouched.
    EXPECT_TRUE(GetSetting("1.3").isEmpty());
}

TEST_F(ReportStyleTest, ApplyReportFontsFormatsTheWholeRowAndSelectsIt)
{
    Sheet sheet(5, 12);
    LoadReportFonts(look, print, &styleUnread);
    // This font differs from the loaded one in name, size, italic and colour, so the row cannot
    // match by chance.
    look.RepFonts[ReportElement::SubTotals] = font("Verdana", 11, true, true, false, false, 0xFF0000);
    ApplyReportFonts(sheet, look, 3, ReportElement::SubTotals);

    for (int c = 1; c <= 12; ++c)
        EXPECT_EQ(sheet.fontRC(3, c), look.RepFonts[ReportElement::SubTotals]) << c;
    // The rows directly above and below must keep the sheet's own font.
    EXPECT_EQ(sheet.fontRC(2, 1), sheet.defaultFont());
    EXPECT_EQ(sheet.fontRC(4, 12), sheet.defaultFont());
    const CellRange sel = sheet.selection();
    EXPECT_EQ(sel.row1, 3);
    EXPECT_EQ(sel.row2, 3);
    EXPECT_EQ(sel.col1, 1);
    EXPECT_EQ(sel.col2, 12);
    // The colour comes back in the same byte order it was given in.
    EXPECT_EQ(GetCellFont(sheet, 3, 12), 0xFF0000);
    EXPECT_EQ(sheet.activeRow(), 3);
    EXPECT_EQ(sheet.activeCol(), 12);
    // Row 9 does not exist in a sheet of 5 rows. The answer is then 0, which is also the number
    // for black, so a caller cannot tell the two apart.
    EXPECT_EQ(GetCellFont(sheet, 9, 1), 0);  // outside the grid

    // An element outside the style changes nothing.
    ApplyReportFonts(sheet, look, 4, 8);
    EXPECT_EQ(sheet.fontRC(4, 1), sheet.defaultFont());
}

TEST_F(ReportStyleTest, SetPrinterFontSwitchesThePrinter)
{
    // Declared before the device, so the folder is removed after the device has finished with its
    // file.
    TestFolder dir;
    auto dev = PrintDevice::pdf(dir.file("style.pdf"));
    look.RepFonts[ReportElement::Title] = font("Verdana", 14, true, false, true, false, 0x0000FF);
    SetPrinterFont(*dev, look, ReportElement::Title);
    EXPECT_EQ(dev->font().name, "Verdana");
    EXPECT_EQ(dev->font().size, 14);
    EXPECT_TRUE(dev->font().bold);
    EXPECT_FALSE(dev->font().italic);
    EXPECT_TRUE(dev->font().underline);
    // The stored 0x0000FF has its 255 in the red byte, so the printer must get red and not blue.
    EXPECT_EQ(dev->foreColor(), QColor(255, 0, 0));
}

// ---- the style editor

namespace {

// The editor takes its printer font from the app and not from the fixture's own print state, so
// the font is set there as well.
struct ReportStyleEditorTest : ReportStyleTest {
    App app;
    void SetUp() override
    {
        // Overriding hides the base version, so it must be called here or the store would not be
        // cleared.
        ReportStyleTest::SetUp();
        app.print.Font1Name = "Courier";
        app.print.Font1Size = "10";
    }
};

} // namespace

TEST_F(ReportStyleEditorTest, OpenAndCloseStoresTheDefaultStyle)
{
    RFormatDialog dlg(app, look);
    EXPECT_EQ(dlg.windowTitle(), "Report Format - Default");
    EXPECT_EQ(dlg.Label1[0]->text(), "REPORT");
    EXPECT_EQ(dlg.Label2[0]->text(), "Courier");
    EXPECT_EQ(dlg.Label3[3]->text(), "10");
    // Closing writes the fonts of the style shown, even when nothing was changed.
    dlg.close();
    EXPECT_EQ(GetSetting("0.0"), "Courier,12,True,False,False,False,0");
    EXPECT_EQ(GetSetting("0.5"), "Courier,9,False,False,False,False,0");
    for (int e = 0; e < ReportElement::Count; ++e)
        EXPECT_FALSE(GetSetting(ReportStyleKey(0, e)).isEmpty()) << e;
    // Merely opening the editor must not create entries for the other styles.
    EXPECT_TRUE(GetSetting("1.0").isEmpty());
}

TEST_F(ReportStyleEditorTest, AnotherStyleShowsPlainDefaultsAndOnlyTheShownStyleIsStored)
{
    RFormatDialog dlg(app, look);
    int asked = 0;
    // Takes the place of the modal font dialog, and gets the element's present font and the title
    // the dialog would show.
    dlg.setFontChooser([&](const SheetFont& cur, const QString& title, QWidget*) {
        ++asked;
        EXPECT_EQ(title, "Report Format - Default - Report Date");
        SheetFont f = cur;
        f.name = "Verdana";
        f.size = 20;
        return std::optional<SheetFont>(f);
    });
    // Element 2 is the report date, as the title checked in the chooser shows. The new font must
    // reach both the state and the captions.
    dlg.AdjustFont(2);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(look.RepFonts[2].name, "Verdana");
    EXPECT_EQ(dlg.Label2[2]->text(), "Verdana");
    EXPECT_EQ(dlg.Label3[2]->text(), "20");

    // Switching loads the fonts of the other style over the ones just edited. With nothing stored
    // it starts plain, at the printer font's size of 10 and without bold.
    dlg.Combo1->setCurrentIndex(1);
    EXPECT_EQ(look.RepStyle, 1);
    EXPECT_EQ(dlg.windowTitle(), "Report Format - Style 1");
    for (const SheetFont& f : look.RepFonts)
        EXPECT_EQ(f, font("Courier", 10, false));
    dlg.close();

    EXPECT_TRUE(GetSetting("0.2").isEmpty());  // the edit of the default style is lost
    EXPECT_EQ(GetSetting("1.2"), "Courier,10,False,False,False,False,0");
    EXPECT_EQ(look.RepStyle, 1);  // left as the editor had it
}

TEST_F(ReportStyleEditorTest, CancelledOrOddFontChoiceKeepsTheElement)
{
    RFormatDialog dlg(app, look);
    const SheetFont before = look.RepFonts[4];
    dlg.setFontChooser([](const SheetFont&, const QString&, QWidget*) { return std::optional<SheetFont>(); });
    dlg.AdjustFont(4);
    EXPECT_EQ(look.RepFonts[4], before);

    // The answer is taken field by field: a size of 0 is dropped and the old one kept, while the
    // italic flag of the same answer is accepted.
    dlg.setFontChooser([](const SheetFont& cur, const QString&, QWidget*) {
        SheetFont f = cur;
        f.size = 0;  // a size the dialog does not offer
        f.italic = true;
        return std::optional<SheetFont>(f);
    });
    dlg.AdjustFont(4);
    EXPECT_EQ(look.RepFonts[4].size, before.size);
    EXPECT_TRUE(look.RepFonts[4].italic);
    dlg.close();
}

TEST_F(ReportStyleEditorTest, UnsetPrinterFontSizeStillGivesAReadableSize)
{
    // "unknown" is what a missing vemo.ini key reads as: it is no size.
    app.print.Font1Size = "unknown";
    RFormatDialog dlg(app, look);
    // Style 3 has nothing stored, so its size would come from the printer font. As that is no
    // number, 9 is used.
    dlg.Combo1->setCurrentIndex(3);
    EXPECT_EQ(look.RepFonts[0].size, 9);
    dlg.close();
}

TEST(ReportStyleFontChoice, EscAndEnterInTheFontListAnswerForTheWholeBox)
{
    const SheetFont current{QStringLiteral("Liberation Sans"), 9};
    // Esc as typed in the font name box; Enter as the font dialog takes it on screen, by
    // accepting itself.
    const struct {
        const char* what;
        std::function<void(QFontDialog*)> act;
        bool chosen;
    } cases[] = {
        {"Esc",
         [](QFontDialog* fonts) {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             // Sent to the line edit and not to the dialog, as real typing would be, so the key
             // has to find its way from the inner font dialog to the box around it.
             QApplication::sendEvent(fonts->findChild<QLineEdit*>(), &esc);
         },
         false},
        {"Enter", [](QFontDialog* fonts) { fonts->accept(); }, true},
    };
    for (const auto& c : cases) {
        bool leftOpen = false;
        // Queued first because chooseFont blocks in its own event loop, where this runs. The
        // captured locals are still alive then.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            auto* fonts = box->findChild<QFontDialog*>();
            ASSERT_NE(fonts, nullptr);
            c.act(fonts);
            // Read straight after the key, while the box can still be seen to have stayed open.
            leftOpen = box->isVisible();
            // Closes a box that stayed open; otherwise chooseFont would not return and the test
            // would hang instead of failing.
            if (leftOpen)
                box->reject();
        });
        const auto chosen = RFormatDialog::chooseFont(current, QStringLiteral("Body Text"), nullptr);
        EXPECT_FALSE(leftOpen) << c.what;  // not an empty box without its font lists
        // Esc must give no font at all, not the current font handed back.
        EXPECT_EQ(chosen.has_value(), c.chosen) << c.what;
    }
}
