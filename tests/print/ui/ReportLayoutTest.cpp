/*
 * Checks how a report's layout (style, orientation, grid lines and column widths) is kept as one
 * comma-separated value under the report's key. Loading fills a style state, an orientation and a
 * sheet, with a default for each field it cannot use, and saving writes the same fields back. A
 * second entry, named by the key plus "Font", holds the font the widths were laid for and decides
 * whether they still apply. The dialog cases go through the same store, where closing the dialog
 * replaces the first three fields and keeps the widths behind them.
 */
#include "core/App.h"
#include "print/ui/ReportFormDialog.h"
#include "print/ReportLayouts.h"
#include "print/ReportStyles.h"
#include "core/SettingsStore.h"
#include "core/Sheet.h"
#include "support/StoredSettings.h"
#include <QComboBox>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace vemo;

namespace {
// The store is whole in these cases: its reads fail nothing.
FileError layoutUnread;
} // namespace

namespace {

const QString Key = QStringLiteral("LayoutTestKey");

// The cases share one key in the settings store, so it is cleared on both sides of each of them.
class ReportLayoutTest : public ::testing::Test {
protected:
    // Clearing first as well protects a case from entries left by a run that ended before its
    // TearDown.
    void SetUp() override { TearDown(); }
    void TearDown() override
    {
        // A layout takes two entries. Leaving the font entry behind could make a later case
        // discard its widths.
        DeleteSetting(Key);
        DeleteSetting(Key + "Font");
    }
};

// Columns count from 1, so the list's index 0 is column 1.
QList<int> widths(const Sheet& s)
{
    QList<int> w;
    for (int c = 1; c <= s.maxCol(); ++c)
        w << s.colWidth(c);
    return w;
}

} // namespace

TEST_F(ReportLayoutTest, StoredValuesAreAppliedWithDefaultsForWhatIsMissingOrDamaged)
{
    constexpr int D = Sheet::DefaultColWidth;
    struct Case {
        const char* stored;  // nullptr: nothing stored
        // What the load returns. An empty first field counts as nothing stored, even when the
        // other fields are good.
        bool found;
        int style, orient;
        bool grid;
        QList<int> widths;   // of a 3-column grid
    };
    // Widths are read from the left until the first bad one: "2000,0,3000" gives 2000 and then
    // defaults, and the 3000 is not used. Fractions are rounded, so 1500.6 becomes 1501, but a
    // style of 1.5 falls back to 0. An orientation of 3 becomes 2.
    const Case cases[] = {
        {nullptr, false, 0, 2, true, {D, D, D}},
        {",1,False,2000", false, 0, 2, true, {D, D, D}},
        {"0,2,True,2560,3840,1280", true, 0, 2, true, {2560, 3840, 1280}},
        {"2,1,False,2000,0,3000", true, 2, 1, false, {2000, D, D}},
        {"1,3,True,2000", true, 1, 2, true, {2000, D, D}},
        {"\"3\",\"1\",\"False\",\"1000\",\"1100\"", true, 3, 1, false, {1000, 1100, D}},
        {"2,1,0,abc,3000", true, 2, 1, false, {D, D, D}},
        {"2,1,5", true, 2, 1, true, {D, D, D}},
        // Damaged values: a style that is not 0..3, an orientation or grid lines field that
        // says nothing, a width out of range.
        {"7,x,Maybe,1500,99999999,1500", true, 0, 2, true, {1500, D, D}},
        {"Style,2,False,-5,1500", true, 0, 2, false, {D, D, D}},
        {"1.5,1,true,1500.6", true, 0, 1, true, {1501, D, D}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        DeleteSetting(Key);
        if (c.stored)
            SaveSetting(Key, QString::fromLatin1(c.stored));
        ReportStyleState look;
        look.RepStyle = 3;
        // The grid-lines flag starts as the opposite of the expected value and the orientation as
        // 0, which no row expects, so a load that left either one alone would fail.
        look.RepGridLines = !c.grid;
        qint16 orient = 0;
        Sheet sheet(2, 3);
        // The blanks around the key must be trimmed, or the stored entry would not be found.
        EXPECT_EQ(LoadReportLayout(" " + Key + " ", look, orient, &sheet, &layoutUnread), c.found);
        EXPECT_EQ(look.RepStyle, c.style);
        EXPECT_EQ(orient, c.orient);
        EXPECT_EQ(look.RepGridLines, c.grid);
        EXPECT_EQ(widths(sheet), c.widths);
    }
}

TEST_F(ReportLayoutTest, BlankKeyResetsStyleAndOrientationOnly)
{
    // A good layout is stored under the real key, so picking it up by mistake would show in the
    // checks.
    SaveSetting(Key, "2,1,False,2000");
    ReportStyleState look;
    look.RepStyle = 3;
    look.RepGridLines = false;
    qint16 orient = 1;
    Sheet sheet(1, 2);
    sheet.setColWidth(1, 999);
    EXPECT_FALSE(LoadReportLayout("   ", look, orient, &sheet, &layoutUnread));
    EXPECT_EQ(look.RepStyle, 0);
    EXPECT_EQ(orient, 2);
    // Unlike the style and orientation, the grid lines and the widths keep the caller's values
    // when the key is blank.
    EXPECT_FALSE(look.RepGridLines);
    EXPECT_EQ(sheet.colWidth(1), 999);
}

TEST_F(ReportLayoutTest, OnlyTheGridsColumnsAndAtMost28Widths)
{
    QStringList value{"1", "1", "True"};
    // Column c is given width 1000 + c, so a width that lands in the wrong column is noticed.
    for (int c = 1; c <= 40; ++c)
        value << QString::number(1000 + c);
    SaveSetting(Key, value.join(','));

    ReportStyleState look;
    qint16 orient = 2;
    // The sheet has fewer columns than there are stored widths; the 28 widths left over must do no
    // harm.
    Sheet small(1, 12);
    ASSERT_TRUE(LoadReportLayout(Key, look, orient, &small, &layoutUnread));
    for (int c = 1; c <= 12; ++c)
        EXPECT_EQ(small.colWidth(c), 1000 + c);

    Sheet wide(1, 40);
    ASSERT_TRUE(LoadReportLayout(Key, look, orient, &wide, &layoutUnread));
    // Column 28 takes the last width that is read. Column 29 keeps the default although a width of
    // 1029 is stored for it.
    EXPECT_EQ(wide.colWidth(28), 1028);
    EXPECT_EQ(wide.colWidth(29), Sheet::DefaultColWidth);
}

TEST_F(ReportLayoutTest, WriteOnCloseRoundTrips)
{
    Sheet sheet(3, 3);
    sheet.setColWidth(1, 2560);
    sheet.setColWidth(2, 3840);
    sheet.setColWidth(3, 1280);
    ReportStyleState look;
    look.RepStyle = 2;
    look.RepGridLines = false;
    SaveReportLayout(Key, look, 1, sheet);
    // The order is style, orientation, grid lines, then one width per column.
    EXPECT_EQ(GetSetting(Key), "2,1,False,2560,3840,1280");

    ReportStyleState back;
    // Starts at 2, which is also the default, so the 1 checked below can have come from the store
    // alone.
    qint16 orient = 2;
    Sheet fresh(3, 3);
    ASSERT_TRUE(LoadReportLayout(Key, back, orient, &fresh, &layoutUnread));
    EXPECT_EQ(back.RepStyle, 2);
    EXPECT_EQ(orient, 1);
    EXPECT_FALSE(back.RepGridLines);
    EXPECT_EQ(widths(fresh), widths(sheet));

    look.RepStyle = 7;  // out of range: written as the default style
    look.RepGridLines = true;
    SaveReportLayout(Key, look, 2, sheet);
    EXPECT_EQ(GetSetting(Key), "0,2,True,2560,3840,1280");
    // Saving also corrects the caller's own state, not just the stored text, so the style must be
    // set again before the next save.
    EXPECT_EQ(look.RepStyle, 0);

    look.RepStyle = 3;  // the code lists always keep the default style
    // The last argument makes the save write style 0 whatever the state holds, here 3.
    SaveReportLayout(Key, look, 2, sheet, true);
    EXPECT_EQ(GetSetting(Key), "0,2,True,2560,3840,1280");

    SaveReportLayout("  ", look, 2, sheet);  // no key, nothing written
    EXPECT_EQ(GetSetting(Key), "0,2,True,2560,3840,1280");
}

// Widths laid for an 8-point font cut the amounts ("(2113...") once the printer font grew.
TEST_F(ReportLayoutTest, WidthsLaidForAnotherFontAreLaidAfresh)
{
    SheetFont small;
    small.name = QStringLiteral("Arial");
    small.size = 8;
    Sheet sheet(3, 3);
    sheet.setDefaultFont(small);
    // One column gets a width of its own, which is enough to tell stored widths from default ones.
    sheet.setColWidth(2, 900);
    ReportStyleState look;
    look.RepStyle = 1;
    SaveReportLayout(Key, look, 1, sheet);
    // Name and size are kept beside the layout and compared with the sheet's default font on
    // loading.
    EXPECT_EQ(GetSetting(Key + "Font"), "Arial,8");

    ReportStyleState back;
    qint16 orient = 2;
    Sheet same(3, 3);
    same.setDefaultFont(small);
    EXPECT_TRUE(LoadReportLayout(Key, back, orient, &same, &layoutUnread));
    EXPECT_EQ(same.colWidth(2), 900);

    SheetFont larger = small;
    larger.size = 12;
    Sheet other(3, 3);
    other.setDefaultFont(larger);
    // Clears what the earlier load filled in, so the checks below see the work of this load.
    back = {};
    orient = 2;
    EXPECT_FALSE(LoadReportLayout(Key, back, orient, &other, &layoutUnread));  // the window fits its columns
    EXPECT_EQ(other.colWidth(2), Sheet::DefaultColWidth);
    EXPECT_EQ(back.RepStyle, 1);  // the rest of the layout still holds
    EXPECT_EQ(orient, 1);

    // a layout stored before the font was kept: its widths stand
    DeleteSetting(Key + "Font");
    // With no font entry there is nothing to compare, so the 900 is applied even to the sheet with
    // the larger font.
    EXPECT_TRUE(LoadReportLayout(Key, back, orient, &other, &layoutUnread));
    EXPECT_EQ(other.colWidth(2), 900);
}

TEST(ReportLayoutHeadTest, DialogReplacesTheFirstThreeFieldsAndKeepsWidths)
{
    struct Case {
        const char* stored;
        int style, orient;
        bool grid;
        const char* expected;
    };
    // The text after the third comma is carried over as it stands, so a quoted width keeps its
    // quotes while the new head is written without them. "0,2,T,2" has 7 characters and loses its
    // width; "0,2,T,256" has 9 and keeps it.
    const Case cases[] = {
        {"0,2,True,2560,1280", 1, 1, false, "1,1,False,2560,1280"},
        {"0,2,False,2560", 0, 2, true, "0,2,True,2560"},
        {"0,2", 3, 1, true, "3,1,True"},
        {"", 0, 2, true, "0,2,True"},
        {"0,2,T,2", 1, 2, true, "1,2,True"},            // under 8 characters: no widths
        {"0,2,T,256", 1, 2, true, "1,2,True,256"},      // hand-edited grid-lines field
        {"0,2,True", 2, 2, false, "2,2,False"},
        {"12,2,True,2560,1280", 1, 2, true, "1,2,True,2560,1280"},  // hand-edited head
        {"\"0\",\"2\",\"True\",\"2560\"", 2, 1, true, "2,1,True,\"2560\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(ReplaceLayoutHead(QString::fromLatin1(c.stored), c.style, c.orient, c.grid),
                  QString::fromLatin1(c.expected));
    }
}

// ---- the "Select Report Format" dialog

TEST_F(ReportLayoutTest, DialogStoresTheChoiceAndKeepsWidths)
{
    SaveSetting(Key, "0,2,True,2560,1280");
    App app;
    app.report.RepKey = Key;
    app.print.RepOrient = 2;
    ReportStyleState look;
    look.RepStyle = 0;
    look.RepGridLines = true;
    {
        ReportFormDialog dlg(app, look);
        EXPECT_EQ(dlg.windowTitle(), "Select Report Format");
        // The second button of this group stands for orientation 2, and the first button of the
        // other group for grid lines on.
        EXPECT_TRUE(dlg.Option1[1]->isChecked());
        EXPECT_TRUE(dlg.Option2[0]->isChecked());
        dlg.Combo1->setCurrentIndex(1);
        dlg.Option1[0]->setChecked(true);
        dlg.Option2[1]->setChecked(true);
        EXPECT_EQ(dlg.Option2[1]->text(), "Screen (NO)    Printer (NO)");
        // There is no separate save step: closing the dialog updates the look and the orientation
        // and writes the store.
        dlg.close();
    }
    EXPECT_EQ(look.RepStyle, 1);
    EXPECT_EQ(app.print.RepOrient, 1);
    EXPECT_FALSE(look.RepGridLines);
    EXPECT_EQ(GetSetting(Key), "1,1,False,2560,1280");
}

TEST_F(ReportLayoutTest, DialogWithAnOddStyleOrNoKey)
{
    App app;
    app.report.RepKey = Key;
    ReportStyleState look;
    look.RepStyle = 7;
    {
        ReportFormDialog dlg(app, look);
        EXPECT_EQ(dlg.Combo1->currentIndex(), 0);
        EXPECT_EQ(dlg.Combo1->currentText(), "Default");
        dlg.close();
    }
    EXPECT_EQ(look.RepStyle, 0);
    // No layout was stored before, so the head is written alone, without widths.
    EXPECT_EQ(GetSetting(Key), "0,2,True");

    // The entry is removed so that the final check can show that a blank key wrote nothing.
    DeleteSetting(Key);
    app.report.RepKey = "  ";
    {
        ReportFormDialog dlg(app, look);
        dlg.Combo1->setCurrentIndex(2);
        dlg.close();
    }
    // The choice still reaches the running program; without a key it is just not stored.
    EXPECT_EQ(look.RepStyle, 2);
    EXPECT_TRUE(GetSetting(Key).isEmpty());
}
