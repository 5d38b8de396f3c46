// The period report's set-up by key, its alignment, graph items, the realised-gains sort, the
// export names and the layout kept at close.
#include "reports/PeriodReport.h"
#include "reports/ReportFixture.h"
#include "core/SettingsStore.h"
#include "core/WindowNames.h"
#include "print/ReportLayouts.h"
#include "support/QStringPrint.h"
#include "support/StoredSettings.h"
#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::test;

namespace {

// Hands the test's own builder to SSetUpReport, so a lambda can look at the grid and the report in
// the middle of the set-up. The grid and the report are members, so what one run leaves in them is
// there for the next run of the same test.
struct SetUp : ::testing::Test, ReportApp {
    Sheet grid;
    PeriodReport rep;
    PeriodSetUp run(const PeriodReportBuilder& builder)
    {
        return SSetUpReport(app, grid, rep, &builder);
    }
};

// Keeps only the codes, so that one comparison checks both the order and the number of items.
QStringList codes(const GraphItems& items)
{
    QStringList out;
    for (const auto& i : items)
        out << i.Code;
    return out;
}

} // namespace

TEST(GraphItemsTest, SortIsDescendingAndMovesEqualValues)
{
    GraphItems items{{"A", 5}, {"B", 9}, {"C", 9}, {"D", 2}};
    // The two nines come out as C, B, the reverse of how they went in. A stable sort would leave B
    // first and fail here.
    SortGraphItems(items, 4);
    EXPECT_EQ(codes(items), QStringList({"C", "B", "A", "D"}));

    GraphItems equal{{"A", 1}, {"B", 1}, {"C", 1}};
    SortGraphItems(equal, 3);
    EXPECT_EQ(codes(equal), QStringList({"C", "B", "A"}));

    // Only the first n are sorted and kept.
    GraphItems more{{"A", 1}, {"B", 2}, {"C", 3}, {"Z", 99}};
    // Z has the largest value, so sorting all four and then cutting to three would give Z, C, B.
    // The list is cut to its first three items before the order is decided.
    SortGraphItems(more, 3);
    EXPECT_EQ(codes(more), QStringList({"C", "B", "A"}));

    // Values that round alike at four decimals count as equal, so they are exchanged.
    GraphItems close{{"A", 1.00001f}, {"B", 1.00002f}};
    SortGraphItems(close, 2);
    EXPECT_EQ(codes(close), QStringList({"B", "A"}));
}

TEST_F(SetUp, ClassicStatusForAPeriod)
{
    report("PStatusClsc");
    period("20030701", "20040630");
    int built = 0;
    // The real builder is called from within the lambda, so that its calls can be counted and the
    // state of the headings checked before it fills the grid.
    const PeriodSetUp r = run([&](PeriodReportBuild& b) {
        ++built;
        EXPECT_FALSE(b.SS1.showColHeading());  // off while the builder runs
        ClassicStatusBuilder(b);
    });
    // A key that is not in the table gives a null def, and the checks below would then say nothing
    // about this report.
    ASSERT_NE(r.def, nullptr);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(r.caption, " PORTFOLIO STATUS - 1/7/03 to 30/6/04");
    EXPECT_EQ(app.hand.HelpID, "715");
    EXPECT_EQ(shell.box.log, QStringList({"start:Portfolio Status|Loading -  WAIT", "close"}));
    EXPECT_TRUE(grid.showColHeading());
    for (int c = 1; c <= grid.maxCol(); ++c)
        EXPECT_TRUE(grid.colText(c).isEmpty());
    EXPECT_EQ(grid.activeRow(), 1);
    EXPECT_EQ(grid.activeCol(), 2);
    EXPECT_EQ(codes(rep.build.Items), QStringList({"XYZKC", "AAA"}));
    EXPECT_FALSE(app.report.AllTrans);
}

TEST_F(SetUp, CaptionHelpAndFrozenRowsByKey)
{
    // One row for each report key: the flags that go in, then what the set-up must give for them.
    // The captions begin with a blank, and those without a period or "All Transactions" end with
    // one too.
    struct Case {
        const char* key;
        bool reval, perform, holdings, allTrans;
        const char* caption;
        const char* help;
        const char* box;  // the progress box's caption while the report is built
        // 0 means that the report sets no frozen rows of its own, so the single frozen row the
        // grid is given beforehand must still be there.
        int frozen;
    };
    // The end of the caption does not follow AllTrans alone. Perform has it false and still reads
    // "All Transactions", Holdings has it true and reads neither, and PFIncome has it false and
    // shows the period, 20030701 becoming 1/7/03.
    const Case cases[] = {
        {"Perform", false, true, false, false, " PORTFOLIO PERFORMANCE REPORT - All Transactions", "725",
         "Portfolio Performance", 0},
        {"Reval", true, false, false, false, " PORTFOLIO REVALUATION REPORT ", "740", "Portfolio Revaluation", 0},
        {"Holdings", false, false, true, true, " PORTFOLIO HOLDINGS REPORT ", "720", "Portfolio Holdings", 0},
        {"PStatusClsc", false, false, false, true, " PORTFOLIO STATUS - All Transactions", "715", "Portfolio Status", 0},
        {"RealCG", false, false, false, true, " REALISED CAPITAL GAINS / LOSS REPORT - All Transactions", "716",
         "Realised Capital Gains / Loss Report", 2},
        {"PFIncome", false, false, false, false, " PORTFOLIO INCOME - 1/7/03 to 30/6/04", "727", "Portfolio Income", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        report(c.key, c.reval, c.perform, c.holdings);
        period("20030701", "20040630");
        // Set after period(), so that the value of the table row stands whatever period() does to
        // the flag.
        app.report.AllTrans = c.allTrans;
        grid = Sheet();
        grid.setFrozenRows(1);
        // The log is compared as a whole list, so the entries of the case before must go first.
        shell.box.log.clear();
        // This builder writes one cell and nothing else, so the caption, help number and frozen
        // rows checked below come from the set-up itself.
        const PeriodSetUp r = run([](PeriodReportBuild& b) { b.SS1.setText(5, 4, "x"); });
        EXPECT_EQ(r.caption, c.caption);
        EXPECT_EQ(app.hand.HelpID, c.help);
        EXPECT_EQ(shell.box.log, QStringList({QStringLiteral("start:%1|Loading -  WAIT").arg(c.box), "close"}));
        EXPECT_EQ(grid.frozenRows(), c.frozen ? c.frozen : 1);
    }
}

TEST_F(SetUp, ResetsTheReportAndRebuildsItsGraphFromScratch)
{
    report("PStatusClsc");
    // Leftovers as from an earlier report. They are checked inside the builder because they must
    // be gone before it adds its own items; a check after the run could not tell when they were
    // cleared.
    rep.build.GraphsDrawn = true;
    rep.build.Items = {{"OLD", 1}};
    rep.build.SalesGraphCount = 1;
    rep.GraphShown = 3;
    run([](PeriodReportBuild& b) {
        EXPECT_TRUE(b.report.build.Items.isEmpty());
        EXPECT_EQ(b.report.build.SalesGraphCount, 0);
        EXPECT_FALSE(b.report.build.GraphsDrawn);
        EXPECT_EQ(b.report.GraphShown, 0);
    });
    EXPECT_TRUE(rep.build.Items.isEmpty());
}

TEST_F(SetUp, WithoutPrinterFont2NothingIsBuilt)
{
    report("PFIncome");
    // The missing name of the second font is enough to stop the build. fontsMissing reports this
    // case, and the builder is not called at all.
    app.print.Font2Name.clear();
    bool built = false;
    const PeriodSetUp r = run([&](PeriodReportBuild&) { built = true; });
    EXPECT_TRUE(r.fontsMissing);
    EXPECT_FALSE(built);
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->text, "Fonts have not been selected");
    EXPECT_EQ(prompter.lastMessage()->title, "Fonts");
    EXPECT_TRUE(shell.opened.contains(Win::PFonts));
    EXPECT_FALSE(shell.box.open);  // the progress box does not stay behind
}

TEST_F(SetUp, GridFontIsPrinterFont1AtNinePointsWhenFont2HasNoSize)
{
    report("RealCG");
    app.print.Font1Name = "Liberation Serif";
    app.print.Font1Size = "11";
    app.print.Font2Size = "0";
    run([](PeriodReportBuild&) {});
    EXPECT_EQ(grid.defaultFont().name, "Liberation Serif");
    EXPECT_EQ(grid.defaultFont().size, 9);
    // The nine points are also written back to the print settings, in place of the "11" set above.
    EXPECT_EQ(app.print.Font1Size, "9");

    // Once Font2 has a size, the size of Font1 counts again. It has to be set anew because the
    // first run changed it, and 10.6 gives 11, so it is rounded and not cut off.
    app.print.Font2Size = "9";
    app.print.Font1Size = "10.6";
    run([](PeriodReportBuild&) {});
    EXPECT_EQ(grid.defaultFont().size, 11);  // whole points
}

TEST_F(SetUp, StoredWidthsReachTheColumnsTheBuilderMade)
{
    report("RealCG");
    EXPECT_FALSE(run(RealisedGainsBuilder).layoutFound);

    // The stored text holds the style, the orientation and the grid lines, then the widths from
    // column 1 on. A false result from SaveSetting means that it was stored.
    ASSERT_FALSE(SaveSetting("RealCG", "1,1,False,1000,2000,3000"));
    // A new grid, so that the widths can only come from the stored text. It holds three, so column
    // 4 keeps the default.
    grid = Sheet();
    const PeriodSetUp r = run(RealisedGainsBuilder);
    EXPECT_TRUE(r.layoutFound);
    EXPECT_EQ(grid.colWidth(1), 1000);
    EXPECT_EQ(grid.colWidth(3), 3000);
    EXPECT_EQ(grid.colWidth(4), Sheet::DefaultColWidth);
    EXPECT_EQ(app.repStyle.RepStyle, 1);
    EXPECT_EQ(app.print.RepOrient, 1);
    EXPECT_FALSE(app.repStyle.RepGridLines);
}

TEST_F(SetUp, AKeyOutsideTheTableRunsNoBuilder)
{
    report("CStatus");
    bool built = false;
    // Passing a builder does not get round the table: the key is looked up first, and without an
    // entry the builder is left alone.
    const PeriodSetUp r = run([&](PeriodReportBuild&) { built = true; });
    EXPECT_EQ(r.def, nullptr);
    EXPECT_TRUE(r.caption.isEmpty());
    EXPECT_FALSE(built);
}

TEST(AlignmentTest, ColumnsByReport)
{
    // Writing one cell in the last row and column gives the sheet its size, which the alignment
    // goes by.
    auto grid = [](int rows, int cols) {
        Sheet s;
        s.setText(rows, cols, "x");
        return s;
    };
    Sheet perform = grid(3, 14);
    AlignPeriodReport(perform, "Perform", false, 0);
    EXPECT_EQ(perform.style(2, 1).hAlign, HAlign::Center);
    EXPECT_EQ(perform.style(2, 2).hAlign, HAlign::Left);
    EXPECT_EQ(perform.style(2, 12).hAlign, HAlign::Right);
    EXPECT_EQ(perform.style(2, 12).vAlign, VAlign::Top);
    EXPECT_EQ(perform.style(2, 13).hAlign, HAlign::General);  // beyond 12: the grid's own

    // The holdings rows or the revaluation rows by the flag, not by the key.
    Sheet reval = grid(2, 6);
    AlignPeriodReport(reval, "Reval", false, 0);
    EXPECT_EQ(reval.style(1, 2).hAlign, HAlign::Right);
    Sheet asHoldings = grid(2, 6);
    AlignPeriodReport(asHoldings, "Reval", true, 0);
    EXPECT_EQ(asHoldings.style(1, 2).hAlign, HAlign::Left);
    EXPECT_EQ(asHoldings.style(1, 4).hAlign, HAlign::Center);

    Sheet income = grid(9, 5);
    // The last argument is the row of the income total, which SValHeadings keeps in
    // IncomeTotalRow. With 6, rows 6 and 7 are centred between the right-aligned rows 5 and 8.
    AlignPeriodReport(income, "PFIncome", false, 6);
    EXPECT_EQ(income.style(2, 4).hAlign, HAlign::Center);
    EXPECT_EQ(income.style(5, 4).hAlign, HAlign::Right);
    EXPECT_EQ(income.style(6, 4).hAlign, HAlign::Center);  // the "Total" row and the next
    EXPECT_EQ(income.style(7, 4).hAlign, HAlign::Center);
    EXPECT_EQ(income.style(8, 4).hAlign, HAlign::Right);

    Sheet shortIncome = grid(3, 5);
    AlignPeriodReport(shortIncome, "PFIncome", false, 0);
    EXPECT_EQ(shortIncome.maxRow(), 3);  // nothing below the headings is made
    EXPECT_EQ(shortIncome.style(3, 2).hAlign, HAlign::Center);

    Sheet gains = grid(6, 16);
    // The first three rows are headings, so row 2 is centred and row 4 is right-aligned, except in
    // column 16, which stays centred.
    AlignPeriodReport(gains, "RealCG", false, 0);
    EXPECT_EQ(gains.style(2, 5).hAlign, HAlign::Center);
    EXPECT_EQ(gains.style(4, 5).hAlign, HAlign::Right);
    EXPECT_EQ(gains.style(4, 16).hAlign, HAlign::Center);
}

TEST(BuilderCallsTest, IncomeTotalRowAndStyleFont)
{
    ReportApp env;
    Sheet grid;
    PeriodReport rep;
    PeriodReportBuild b{env.app, grid, rep};
    grid.setText(7, 10, "Total");
    env.report("Holdings");
    SValHeadings(b);
    EXPECT_EQ(rep.IncomeTotalRow, 0);
    // The grid is the same in both calls and only the key differs, so the row is recorded for the
    // income report alone.
    env.report("PFIncome");
    SValHeadings(b);
    EXPECT_EQ(rep.IncomeTotalRow, 7);

    env.app.repStyle.RepFonts[6].name = "Liberation Mono";
    env.app.repStyle.RepFonts[6].bold = true;
    // AdjFnt works on the selection, so this must come first. Row 6 lies outside it and keeps its
    // own font.
    grid.setSelection(7, 1, 7, 10);
    // The first number picks the entry of RepFonts. The second is a colour with red in its lowest
    // byte, which is why the cell's colour goes through toBgr before it is compared.
    AdjFnt(b, 6, 192);
    EXPECT_EQ(grid.fontRC(7, 10).name, "Liberation Mono");
    EXPECT_TRUE(grid.fontRC(7, 10).bold);
    EXPECT_EQ(Sheet::toBgr(grid.fontRC(7, 10).colour), 192u);  // dark red
    EXPECT_NE(grid.fontRC(6, 10).name, "Liberation Mono");
}

TEST(RealisedGainsSortTest, ThreeClicksOnHeading16)
{
    ReportApp env;
    env.report("RealCG");
    Sheet grid;
    PeriodReport rep;
    PeriodReportBuild b{env.app, grid, rep};
    // The sort needs the rows and the RealCGEndRow that the builder leaves, so the report is built
    // first.
    RealisedGainsBuilder(b);
    auto column = [&](int col) {
        QStringList out;
        for (int r = 1; r <= grid.maxRow(); ++r)
            out << grid.textRC(r, col);
        return out;
    };
    const QStringList fixedTop = {"GridHeadA", "GridHeadB", ""};
    // Rows 4 to RealCGEndRow - 1 move; the headings and the totals row never do.
    EXPECT_FALSE(SortRealisedGains(grid, rep, "RealCG", 0, 15));
    // Row 0 is the heading. A click on a cell of column 16 does not sort, nor does one on another
    // heading or in another report.
    EXPECT_FALSE(SortRealisedGains(grid, rep, "RealCG", 3, 16));
    EXPECT_FALSE(SortRealisedGains(grid, rep, "PFIncome", 0, 16));

    ASSERT_TRUE(SortRealisedGains(grid, rep, "RealCG", 0, 16));
    // The list starts with row 1 at index 0, so mid(3, 4) is rows 4 to 7.
    EXPECT_EQ(column(16).mid(3, 4), QStringList({"10", "20", "30", "40"}));
    EXPECT_EQ(rep.RealCGSortState, 1);
    ASSERT_TRUE(SortRealisedGains(grid, rep, "RealCG", 0, 16));
    EXPECT_EQ(column(16).mid(3, 4), QStringList({"40", "30", "20", "10"}));
    // RealCGSortState carries the order from click to click: ascending, descending, then by code,
    // after which it is back at 0 and the round starts again.
    ASSERT_TRUE(SortRealisedGains(grid, rep, "RealCG", 0, 16));
    EXPECT_EQ(column(1).mid(3, 4), QStringList({"AAA", "AAA", "BBB", "CCC"}));
    // Within the code AAA the earlier date comes first.
    EXPECT_EQ(column(2).mid(3, 2), QStringList({"1/2/03", "1/4/03"}));
    EXPECT_EQ(rep.RealCGSortState, 0);
    EXPECT_EQ(column(1).mid(0, 3), fixedTop);
    EXPECT_EQ(grid.textRC(9, 2), "TOTALS");
}

TEST(ExportNameTest, StemByReport)
{
    ReportApp env;
    struct Case {
        bool reval, perform, holdings;
        const char* name;
    };
    // The key is "x" throughout, so the flags alone choose the stem, and PFST is used when none is
    // set. The blank in " 12" is dropped.
    const Case cases[] = {{true, false, false, "REVL12"}, {false, true, false, "PERF12"},
                          {false, false, true, "HOLD12"}, {false, false, false, "PFST12"}};
    for (const Case& c : cases) {
        env.report("x", c.reval, c.perform, c.holdings);
        EXPECT_EQ(PeriodExportName(env.app.report, " 12"), c.name);
    }
}

TEST(LayoutAtCloseTest, WrittenOnlyForABuiltReport)
{
    ReportApp env;
    env.report("Holdings", false, false, true);
    Sheet grid;
    // Text in column 3 makes the grid three columns wide, so three widths are stored.
    grid.setText(1, 3, "x");
    grid.setColWidth(1, 2048);
    grid.setColWidth(2, 4352);
    grid.setColWidth(3, 2560);
    PeriodReport rep;
    EXPECT_FALSE(SavePeriodReportLayout(env.app, grid, rep));
    EXPECT_EQ(GetSetting("Holdings", "none"), "none");

    rep.ReportBuilt = 1;
    env.app.repStyle.RepStyle = 4;
    env.app.print.RepOrient = 2;
    env.app.repStyle.RepGridLines = true;
    // The result is false here as well, although the layout is now written, so only the stored
    // text tells the two cases apart.
    EXPECT_FALSE(SavePeriodReportLayout(env.app, grid, rep));
    EXPECT_EQ(GetSetting("Holdings"), "0,2,True,2048,4352,2560");
    // Style 4 is stored as 0, and the setting in memory is put back to 0 with it.
    EXPECT_EQ(env.app.repStyle.RepStyle, 0);

    // A key of blanks must leave no entry behind. The stored names are trimmed for the check, so
    // one made of blanks would be found too.
    env.report("  ");
    EXPECT_FALSE(SavePeriodReportLayout(env.app, grid, rep));
    for (const auto& [key, value] : GetAllSettings(RegApp, RegSection))
        EXPECT_FALSE(key.trimmed().isEmpty());
}
