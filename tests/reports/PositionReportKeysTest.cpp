// The position reports by key: captions, help numbers, columns, headings, export names, the
// price date of a list and its age, the grid's set-up around the builder, and the graph sort.
#include "reports/PositionReportKeys.h"
#include "core/Dates.h"
#include "core/SettingsStore.h"
#include "core/WindowNames.h"
#include "support/QStringPrint.h"
#include <gtest/gtest.h>

using namespace vemo;

namespace {

const PositionReportKey& keyOf(const char* key)
{
    const PositionReportKey* k = FindPositionReportKey(QString::fromLatin1(key));
    EXPECT_NE(k, nullptr) << key;
    static const PositionReportKey none;
    return k ? *k : none;
}

QStringList keyCodes(const GraphItems& items)
{
    QStringList out;
    for (const GraphItem& g : items)
        out << g.Code;
    return out;
}

} // namespace

TEST(PositionReportKeysTest, EachKeyHasItsCaptionHelpColumnsQuestionAndExportName)
{
    struct Case {
        const char* key;
        const char* caption;  // at the price date 5/7/04
        int help, columns;
        QString builder;
        const char* chooser;
        bool stale;
        const char* export3;  // for portfolio 3
    };
    const Case cases[] = {
        {"CStatus", "CURRENT EQUITY STATUS @ 5/7/04", 700, 9, Win::ShowEQYStatus, "Current Equity Status", true, "CSTAT3"},
        {"OptStat", "CURRENT OPEN PUT and CALL OPTIONS @ 5/7/04", 705, 10, Win::ShowOptStatus,
         "Current Option Status", true, "OPTS3"},
        {"Value", "PORTFOLIO VALUATION @ 5/7/04", 730, 11, Win::ShowValue, "Portfolio Valuation", true, "PVAL3"},
        {"ValueInd", "PORTFOLIO VALUE BY INDUSTRY @ 5/7/04", 732, 11, Win::ShowValueInd, "Portfolio Valuation", true, "3"},
        {"HowMuch", "Unrealised Capital Gains / Loss Report  @  5/7/04", 735, 13, Win::ShowHowMuch,
         "Unrealised Capital Gains", false, "IfSold3"},
        {"TransRep", "TRANSACTION REPORT  @   5/7/04", 738, 12, Win::ShowTrans, "", false, "3"},
        {"GSTRep", "GST PAID REPORT", 739, 3, Win::ShowGSTReport, "", false, "3"},
        {"BankRep", "BANK REPORT", 850, 23, Win::ShowBanks, "", false, "3"},
    };
    ASSERT_EQ(PositionReportKeyNames().size(), int(std::size(cases)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const PositionReportKey& k = keyOf(c.key);
        EXPECT_EQ(PositionCaption(k, "5/7/04"), c.caption);
        EXPECT_EQ(k.help, c.help);
        EXPECT_EQ(k.columns, c.columns);
        EXPECT_EQ(k.builderName, c.builder);
        EXPECT_EQ(k.chooserTitle, c.chooser);
        EXPECT_EQ(k.staleCheck, c.stale);
        EXPECT_EQ(PositionExportName(k, " 3"), c.export3);
    }
    EXPECT_EQ(PriceListPrompt(keyOf("OptStat")), "Current Option Status\nSelect market value date to use on report");
    // A bank report with no portfolio selected proposes a name that is not hidden.
    EXPECT_EQ(PositionExportName(keyOf("BankRep"), ""), "BankRep");
    EXPECT_EQ(FindPositionReportKey("Holdings"), nullptr);
    EXPECT_EQ(FindPositionReportKey("cstatus"), nullptr);
}

TEST(PositionReportKeysTest, MenusAndLegendsOfferedByKey)
{
    // key, stop-loss legend, exception note, graph menus, print special, options menu
    struct Case {
        const char* key;
        bool legend, note, graph, special, options;
    };
    const Case cases[] = {
        {"CStatus", true, false, true, true, false}, {"OptStat", true, false, true, true, false},
        {"Value", false, false, true, true, false},  {"ValueInd", false, false, true, true, false},
        {"HowMuch", false, true, false, true, false}, {"TransRep", false, false, false, true, true},
        {"GSTRep", false, false, false, true, false},  {"BankRep", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const PositionReportKey& k = keyOf(c.key);
        EXPECT_EQ(k.stopLossLegend, c.legend);
        EXPECT_EQ(k.exceptionNote, c.note);
        EXPECT_EQ(k.graphMenus, c.graph);
        EXPECT_EQ(k.printSpecial, c.special);
        EXPECT_EQ(k.optionsMenu, c.options);
    }
}

TEST(PositionReportKeysTest, ScreenAndPrintedHeadingsDifferWhereTheReportSaysSo)
{
    const Money fifty = Money::fromInt(50);
    const PositionHeadings cs = HeadingsFor(keyOf("CStatus"), "5/7/04", fifty, false);
    ASSERT_EQ(cs.screen.size(), 9);
    EXPECT_EQ(cs.screen[0], "ASX\nCode");
    EXPECT_EQ(cs.screen[1], "Name");
    EXPECT_EQ(cs.screen[5], "Price\n5/7/04");
    EXPECT_EQ(cs.print.at(5, 0), "Total  ");
    EXPECT_EQ(cs.print.at(5, 1), "Cost  ");
    EXPECT_EQ(cs.print.at(2, 0), "");
    EXPECT_EQ(cs.print.at(7, 1), "5/7/04");

    const PositionHeadings hm = HeadingsFor(keyOf("HowMuch"), "5/7/04", fifty, false);
    EXPECT_EQ(hm.screen[9], "Profit\n(Loss)");
    EXPECT_EQ(hm.print.at(10, 1), "Loss");
    EXPECT_EQ(hm.screen[10], "Gain/Loss\nLess  50 %");  // Str(50) has its sign blank
    EXPECT_EQ(hm.print.at(11, 0), "Taxable");
    EXPECT_EQ(hm.screen[11], "Indexed\nGain/Loss");
    EXPECT_EQ(hm.print.at(12, 0), "Taxable");
    EXPECT_EQ(hm.print.at(12, 1), "Capital Gain");
    EXPECT_EQ(hm.print.at(13, 0), "Wgt");

    const PositionHeadings tr = HeadingsFor(keyOf("TransRep"), "", fifty, false);
    EXPECT_EQ(tr.screen[11], "Buy\nCost");
    EXPECT_EQ(tr.print.at(3, 0), "Buy /");

    const PositionHeadings gst = HeadingsFor(keyOf("GSTRep"), "", fifty, false);
    EXPECT_EQ(gst.screen, QStringList({"Date", "Particulars", "GST Paid"}));
    EXPECT_EQ(gst.print.at(1, 0), "ASX");
    EXPECT_EQ(gst.print.at(1, 1), "Code");

    const PositionHeadings val = HeadingsFor(keyOf("Value"), "5/7/04", fifty, false);
    EXPECT_EQ(val.screen, QStringList(11, QString()));
    EXPECT_EQ(val.print.at(1, 1), "Code");

    const PositionHeadings banks = HeadingsFor(keyOf("BankRep"), "", fifty, false);
    EXPECT_EQ(banks.screen.mid(0, 4), QStringList({"Portfolio", "PF No", "Total $", "Bank  1"}));
    EXPECT_EQ(banks.screen[22], "Bank  20");
    const PositionHeadings shared = HeadingsFor(keyOf("BankRep"), "", fifty, true);
    EXPECT_EQ(shared.screen.mid(0, 4), QStringList({"Bank Account", "Bank No", "Total $", ""}));
}

TEST(PositionReportKeysTest, PriceListNamesGiveTheReportDateAndItsAge)
{
    struct Case {
        const char* name;
        const char* shortDate;  // "" for no date
    };
    const Case cases[] = {
        {"05JUL04.mv", "5/7/04"}, {"31DEC99.mv", "31/12/99"}, {"05Jan04.mv", "5/1/04"},
        {"Test.mv", ""},         {"30FEB04.mv", ""},          {"05JUL04.txt", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto d = PriceListDate(c.name);
        EXPECT_EQ(d ? FormatShortDmy(*d) : QString(), c.shortDate);
    }
    EXPECT_EQ(PriceListDate("31DEC99.mv")->year(), 1999);

    const QDate today(2004, 7, 10);
    EXPECT_FALSE(OffersRecalculation(QDate(2004, 7, 5), today));   // five days old
    EXPECT_TRUE(OffersRecalculation(QDate(2004, 7, 4), today));    // six
    EXPECT_FALSE(OffersRecalculation(QDate(2004, 7, 20), today));  // in the future
    EXPECT_FALSE(OffersRecalculation(QDate(), today));
}

TEST(PositionReportKeysTest, GraphItemsSortLargestFirstWithEqualValuesSwappedAsCompared)
{
    GraphItems items{{"A", 5}, {"B", 9}, {"C", 9}, {"D", 2}};
    SortGraphItems(items);
    EXPECT_EQ(keyCodes(items), QStringList({"C", "B", "A", "D"}));

    // Values that differ beyond the fourth decimal are equal, and come back rounded.
    GraphItems close{{"X", 1.00001f}, {"Y", 1.00004f}, {"Z", -3.5f}};
    SortGraphItems(close);
    EXPECT_EQ(keyCodes(close), QStringList({"Y", "X", "Z"}));
    EXPECT_FLOAT_EQ(close[0].Value, 1.0f);
    EXPECT_FLOAT_EQ(close[1].Value, 1.0f);

    GraphItems many;
    for (int i = 1; i <= 40; ++i)
        many.append({QString::number(i), float((i * 7) % 40)});
    SortGraphItems(many);
    for (int i = 1; i < many.size(); ++i)
        EXPECT_GE(many[i - 1].Value, many[i].Value);
}

class PositionGridTest : public ::testing::Test {
protected:
    App app;
    Sheet sheet;
    PositionReport rep{app, sheet};

    void SetUp() override
    {
        for (const QString& k : PositionReportKeyNames())
            DeleteSetting(k);
        app.print.Font1Name = app.print.Font2Name = QStringLiteral("DejaVu Sans");
        app.print.Font1Size = QStringLiteral("10");
        app.print.Font2Size = QStringLiteral("9");
    }
    void TearDown() override
    {
        for (const QString& k : PositionReportKeyNames())
            DeleteSetting(k);
    }
    bool setUp(const char* key)
    {
        const PositionReportKey& k = keyOf(key);
        rep.RepKey = k.key;
        return SetUpPositionGrid(rep, k, HeadingsFor(k, "5/7/04", Money::fromInt(50), false));
    }
};

TEST_F(PositionGridTest, SetUpLeavesOneEmptyRowUnderTheKeysHeadingsAndItsSavedLayout)
{
    sheet.setMaxRow(30);
    sheet.setText(12, 4, "left over");
    app.repStyle.RepGridLines = false;
    ASSERT_TRUE(SaveSetting("TransRep", "2,1,False,1000,1100,1200").ok());
    EXPECT_TRUE(setUp("TransRep"));
    EXPECT_EQ(sheet.maxRow(), 1);
    EXPECT_EQ(sheet.maxCol(), 12);
    EXPECT_EQ(sheet.textRC(12, 4), "");
    EXPECT_EQ(sheet.colText(3), "Buy /\nSell");
    EXPECT_EQ(rep.PrnColHeads.at(11, 0), "Buy");
    EXPECT_TRUE(sheet.colHidden(11));
    EXPECT_TRUE(sheet.colHidden(12));
    EXPECT_FALSE(sheet.colHidden(10));
    EXPECT_EQ(sheet.colWidth(2), 1100);
    EXPECT_EQ(app.repStyle.RepStyle, 2);
    EXPECT_EQ(app.print.RepOrient, 1);
    // The grid always shows its lines, whatever the layout said.
    EXPECT_TRUE(app.repStyle.RepGridLines);
    EXPECT_TRUE(sheet.showGridLines());
    EXPECT_EQ(sheet.defaultFont().name, "DejaVu Sans");
    EXPECT_EQ(sheet.defaultFont().size, 10);

    // No layout: the defaults; a second printer font of size 0 shows the grid at 8 points.
    app.print.Font2Size = QStringLiteral("0");
    EXPECT_FALSE(setUp("CStatus"));
    EXPECT_EQ(app.repStyle.RepStyle, 0);
    EXPECT_EQ(app.print.RepOrient, 2);
    EXPECT_EQ(app.print.Font1Size, "8");
    EXPECT_EQ(sheet.defaultFont().size, 8);
    EXPECT_FALSE(sheet.colHidden(11));
}

TEST_F(PositionGridTest, AfterTheBuilderColumnsAlignByKeyAndTheStartingCellIsSelected)
{
    setUp("CStatus");
    sheet.setText(1, 2, "HOLDINGS :");
    sheet.setText(2, 1, "XYZ");
    sheet.setText(2, 9, "17% ");
    for (auto [code, v] : {std::pair{"A", 5.f}, {"B", 9.f}, {"C", 9.f}, {"D", 2.f}})
        rep.addGraphItem(code, v);
    FinishPositionGrid(rep, keyOf("CStatus"));
    EXPECT_EQ(sheet.style(2, 1).hAlign, HAlign::Center);
    EXPECT_EQ(sheet.style(2, 2).hAlign, HAlign::Left);
    EXPECT_EQ(sheet.style(2, 5).hAlign, HAlign::Right);
    EXPECT_EQ(sheet.style(2, 9).hAlign, HAlign::Center);
    EXPECT_EQ(keyCodes(rep.graph), QStringList({"C", "B", "A", "D"}));
    EXPECT_EQ(sheet.activeRow(), 1);
    EXPECT_EQ(sheet.activeCol(), 3);

    // Two graph items stay in the builder's order.
    setUp("OptStat");
    rep.addGraphItem("A", 1);
    rep.addGraphItem("B", 2);
    FinishPositionGrid(rep, keyOf("OptStat"));
    EXPECT_EQ(keyCodes(rep.graph), QStringList({"A", "B"}));
    EXPECT_EQ(sheet.activeCol(), 4);

    // The valuation aligns the section heading rows the builder recorded.
    setUp("Value");
    sheet.setMaxRow(4);
    rep.ValueHeadingRows = {3, 0, 0};
    FinishPositionGrid(rep, keyOf("Value"));
    EXPECT_EQ(sheet.style(3, 2).hAlign, HAlign::Left);
    EXPECT_EQ(sheet.style(3, 7).hAlign, HAlign::Center);
    EXPECT_EQ(sheet.style(4, 7).hAlign, HAlign::Right);
    // The code and name sat at the bottom of a taller row, the figures at its top.
    for (int c : {1, 2, 7})
        EXPECT_EQ(sheet.style(4, c).vAlign, VAlign::Top) << c;

    setUp("HowMuch");
    sheet.setMaxRow(3);
    FinishPositionGrid(rep, keyOf("HowMuch"));
    EXPECT_EQ(sheet.frozenRows(), 1);
    EXPECT_EQ(sheet.style(1, 2).hAlign, HAlign::Center);
    EXPECT_EQ(sheet.style(3, 2).hAlign, HAlign::Right);
    EXPECT_EQ(sheet.activeRow(), 2);
    EXPECT_EQ(sheet.activeCol(), 11);
}

TEST_F(PositionGridTest, BankColumnsWithNothingInThemAreHidden)
{
    setUp("BankRep");
    sheet.setMaxRow(3);
    sheet.setText(1, 1, "Family");
    sheet.setText(2, 5, "650.00 ");
    sheet.setText(3, 6, "   ");  // blanks only
    FinishPositionGrid(rep, keyOf("BankRep"));
    for (int c = 1; c <= 3; ++c)
        EXPECT_FALSE(sheet.colHidden(c)) << c;
    EXPECT_TRUE(sheet.colHidden(4));
    EXPECT_FALSE(sheet.colHidden(5));
    EXPECT_TRUE(sheet.colHidden(6));
    EXPECT_TRUE(sheet.colHidden(23));
    // A rebuild shows the columns again before its builder runs.
    setUp("BankRep");
    EXPECT_FALSE(sheet.colHidden(4));
}

TEST_F(PositionGridTest, BuildersAppendStyledRowsAndMarkCells)
{
    setUp("CStatus");
    app.repStyle.RepFonts[ReportElement::OverallTotals].size = 14;
    app.repStyle.RepFonts[ReportElement::BodyText].size = 9;
    sheet.setText(1, 2, "HOLDINGS :");
    const int row = rep.appendRow(ReportElement::OverallTotals, 2);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(sheet.maxRow(), 3);
    EXPECT_EQ(sheet.fontRC(3, 9).size, 14);
    sheet.setSelection(3, 8, 3, 9);
    rep.AdjFnt(ReportElement::BodyText, ReportColour::DarkRed);
    EXPECT_EQ(sheet.fontRC(3, 8).colour, ReportColour::DarkRed);
    EXPECT_EQ(sheet.fontRC(3, 8).size, 9);
    EXPECT_EQ(sheet.fontRC(3, 7).size, 14);
}

TEST(PositionReportKeysTest, GridPrintHeaders)
{
    EXPECT_EQ(PrintSpecialHeader("CURRENT EQUITY STATUS @ 5/7/04", "Smith & Co"),
              "CURRENT EQUITY STATUS @ 5/7/04 Smith & Co");
    EXPECT_EQ(BankPrintHeader("BANK REPORT", "Family", true, QDate(2004, 7, 5)), "BANK REPORT Family    5/7/04");
    EXPECT_EQ(BankPrintHeader("BANK REPORT", "Family", false, QDate(2004, 7, 5)), "BANK REPORT  All Portfolios");
}
