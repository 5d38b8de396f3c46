// The current equity status report: holdings with cost, value and profit at a price list,
// the stop-loss marks and legend, the totals, the sales to date and the dividend summary.
#include "reports/EquityStatus.h"
#include "reports/Valuation.h"
#include "reports/PositionBuilderFixture.h"
#include "support/GoldenCsv.h"

using namespace vemo;
using namespace vemo::testing;

namespace {

constexpr QRgb BlackText = 0xFF000000;

class EquityStatusTest : public PositionBuilderFixture {
protected:
    EquityStatusTest()
    {
        rep.RepDate = QStringLiteral("5/7/04");
        rep.MVFile = QStringLiteral("05JUL04.mv");
    }
    void buildStatus() { build("CStatus", ShowEQYStatus); }

    static EqyRecord parcel(const char* code, const char* units, const char* holding, const char* totalCost,
                            float avePrice = 0, int seq = 1)
    {
        EqyRecord r = trade(code, "20030701", "B", units, totalCost, seq);
        r.Holding = m(holding);
        r.AvePrice = avePrice;
        return r;
    }
    static EqyRecord sale(const char* code, const char* units, const char* gain)
    {
        EqyRecord r = trade(code, "20040301", "S", units, "0");
        r.Gain = m(gain);
        return r;
    }
    static DivRecord dividend(const char* type, const char* franked, const char* unfranked = "0",
                              const char* imputed = "0", const char* withheld = "0")
    {
        DivRecord d;
        d.Code = QStringLiteral("XYZ");
        d.TranDate = QStringLiteral("20040315");
        d.TranType = QString::fromLatin1(type);
        d.Franked = m(franked);
        d.Unfranked = m(unfranked);
        d.ImputedCredit = m(imputed);
        d.WithTax = m(withheld);
        return d;
    }
    // One code of 100 units bought for 100.00, valued at a price that gives `percent`.
    void oneHolding(const char* price)
    {
        write<EqyRecord>("DORI3.EQY", {parcel("ABC", "100", "100", "100")});
        writeValues("05JUL04.mv", QByteArray("ABC,") + price + "\r\n");
    }
};

} // namespace

TEST_F(EquityStatusTest, TwoParcelsOfACodeMakeOneHoldingLineAndTheTotals)
{
    // 600 left of 1000 bought for 2500.00: 2500.00 less the 1000.00 the 400 sold took =
    // 1500.00; 1000 whole at 1234.567: cost 2734.567 -> 2734.57.
    write<EqyRecord>("DORI3.EQY", {parcel("XYZ", "1000", "600", "2500", 2.5f, 1),
                                   parcel("XYZ", "1000", "1000", "1234.567", 0, 2)});
    write<AsxRecord>("ASXCodes.lst", {asx("XYZ", "XYZ Mining")});
    writeValues("05JUL04.mv", "XYZ,2.00\r\n");
    buildStatus();

    EXPECT_EQ(rep.caption, "Current Equity Status Report @ 5/7/04");
    EXPECT_EQ(rowTexts(1), QStringList({"", "HOLDINGS :"}));
    EXPECT_EQ(styleOf(1), ReportElement::SubHeadings);
    // 2734.57 / 1600 = 1.70910625; 1600 x 2.00 = 3200.00; 3200 - 2734.57 = 465.43 (17.02 %).
    EXPECT_EQ(rowTexts(2), QStringList({"XYZ", "XYZ Mining", "1600", "1.7091", "2734.57", "2.00", "3200.00",
                                        "465.43 ", "17% "}));
    EXPECT_EQ(styleOf(2), ReportElement::BodyText);
    EXPECT_EQ(rowTexts(3), QStringList({"", "Current Holdings Totals :", "", "", "2734.57", "", "3200.00",
                                        "465.43 ", "17% "}));
    EXPECT_EQ(styleOf(3), ReportElement::OverallTotals);
    ASSERT_EQ(rep.GraphCount(), 1);
    EXPECT_EQ(rep.graph[0].Code, "XYZ     ");
    EXPECT_FLOAT_EQ(rep.graph[0].Value, 465.43f);
    // No stop loss and a profit: nothing marked.
    EXPECT_EQ(colourOf(2, 8), BlackText);
    EXPECT_EQ(rowTexts(5), QStringList({"", "SALES TO DATE :-"}));
    EXPECT_EQ(styleOf(5), ReportElement::SubHeadings);
    EXPECT_EQ(rowTexts(6), QStringList({"", "Actual Profit(Loss) : ", "", ".00"}));
    EXPECT_EQ(rowTexts(8), QStringList({"", "DIVIDEND SUMMARY :"}));
    EXPECT_EQ(rowTexts(9), QStringList({"", " No Dividend data "}));
    EXPECT_EQ(sheet.maxRow(), 9);
    EXPECT_TRUE(rep.printEnabled);
    // Reading created nothing.
    EXPECT_FALSE(has("DORI3.DIV"));
}

TEST_F(EquityStatusTest, ACodeWithoutAPriceInTheListIsMarkedUnpricedNotWorthless)
{
    // ABC listed with a blank price, DEF not listed at all, XYZ priced.
    write<EqyRecord>("DORI3.EQY", {parcel("ABC", "100", "100", "100"), parcel("DEF", "50", "50", "500"),
                                   parcel("XYZ", "10", "10", "10")});
    writeValues("05JUL04.mv", "ABC,\r\nXYZ,2.00\r\n");
    buildStatus();
    EXPECT_EQ(rowTexts(2).value(0), "ABC");
    EXPECT_EQ(rowTexts(2).value(5), "no price");
    EXPECT_FALSE(sheet.isNumber(2, 6));
    EXPECT_EQ(rowTexts(3).value(0), "DEF");
    EXPECT_EQ(rowTexts(3).value(5), "no price");
    EXPECT_EQ(rowTexts(4).value(0), "XYZ");
    EXPECT_EQ(rowTexts(4).value(5), "2.00");
    // An unpriced code once counted as a 100% loss in its row, the totals and the graph. Its
    // value, profit and percent read "no price"; the totals leave it out and say so.
    for (int row : {2, 3})
        EXPECT_EQ(rowTexts(row).mid(5, 4), QStringList({"no price", "no price", "no price", "no price"})) << row;
    EXPECT_EQ(rowTexts(2).value(4), "100.00");  // its cost stands
    const QStringList totals = rowTexts(5);
    EXPECT_EQ(totals.value(1), "Current Holdings Totals :");
    EXPECT_EQ(totals.value(4), "610.00");            // 100 + 500 + 10: every cost
    EXPECT_EQ(totals.value(2), "");            // not among the units
    EXPECT_EQ(totals.value(5), "2 left out");  // in the price column
    EXPECT_EQ(totals.value(6), "20.00");             // XYZ alone: 10 x 2.00
    EXPECT_EQ(totals.value(7).trimmed(), "10.00");   // 20.00 - 10.00
    EXPECT_EQ(totals.value(8).trimmed(), "100%");    // 10.00 over XYZ's cost 10.00
    ASSERT_EQ(rep.graph.size(), 1);
    EXPECT_EQ(rep.graph[0].Code.trimmed(), "XYZ");
}

TEST_F(EquityStatusTest, AWholePortfolioMatchesItsGoldenReport)
{
    // ABC: an instalment parcel, 1000 at 1500.00 plus the second payment 500.00 = 2000.00,
    //      at 1.80: 1800.00, loss 200.00 (-10 %).
    // BHP: 500 bought for 5000.00, 200 of them sold (AvePrice 10): 300 x 10 = 3000.00 at
    //      12.345: 3703.50, gain 703.50 (23 %); the sale gained 450.25.
    // NEW: received free: cost 0, not in the price list: 0.00 and 100 %.
    // ZZZ: marked for deletion, left out.
    EqyRecord first = trade("ABC", "20030101", "1", "1000", "1500", 4);
    EqyRecord second = trade("ABC", "20030601", "2", "1000", "500", 4);
    second.BuyDate = QStringLiteral("20030101");
    second.Holding = Money{};
    EqyRecord deleted = parcel("ZZZ", "10", "10", "10");
    deleted.RecStatus = QStringLiteral("X");
    write<EqyRecord>("DORI3.EQY", {first, second, parcel("BHP", "500", "300", "5000", 10.0f),
                                   sale("BHP", "200", "450.25"), parcel("NEW", "50", "50", "0"), deleted});
    write<AsxRecord>("ASXCodes.lst", {asx("ABC", "ABC Learning"), asx("BHP", "BHP Billiton")});
    writeValues("05JUL04.mv", "ABC,1.80\r\nBHP,12.345\r\nZZZ,5\r\n");
    DivRecord ignored = dividend("D", "1000");
    ignored.RecStatus = QStringLiteral("X");
    write<DivRecord>("DORI3.DIV", {dividend("D", "100", "50.5", "42.86", "10"), dividend("R", "999"), ignored});
    app.pf.ExtDivHeads[0].heading = QStringLiteral("Capital Return");
    buildStatus();

    EXPECT_TRUE(MatchesGoldenCsv(sheet, "equity-status.csv"));
    EXPECT_EQ(colourOf(2, 8), ReportColour::DarkRed);  // ABC's loss, no stop set
    EXPECT_EQ(colourOf(2, 9), ReportColour::DarkRed);
    EXPECT_EQ(colourOf(3, 8), BlackText);
    EXPECT_EQ(rep.GraphCount(), 2);  // NEW has no price: no bar
}

TEST_F(EquityStatusTest, TheStopLossMarksThePercentageAgainstItsLimit)
{
    struct Case {
        std::int16_t stop;
        const char* price;  // of 100 units that cost 100.00: the percentage is price x 100 - 100
        QRgb percentColour;
    };
    const Case cases[] = {
        {-10, "0.915", ReportColour::Magenta},  // -8.5 %
        {-10, "0.92", ReportColour::Magenta},   // -8.0 %
        {-10, "0.9201", BlackText},                 // -7.99 %
        {-10, "0.90", ReportColour::Blue},      // -10 %
        {-10, "0.75", ReportColour::Blue},      // -25 %
        {-10, "1.50", BlackText},
        {15, "1.13", ReportColour::Magenta},
        {15, "1.1499", ReportColour::Magenta},
        {15, "1.15", ReportColour::Blue},
        {15, "1.40", ReportColour::Blue},
        {15, "1.1299", BlackText},                  // 12.99 %
        {15, "0.50", BlackText},                    // with a stop set a loss is not marked red
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stop) + " at " + c.price);
        app.pf.StopLossPct = c.stop;
        oneHolding(c.price);
        build("CStatus", ShowEQYStatus);
        EXPECT_EQ(colourOf(2, 9), c.percentColour);
        EXPECT_EQ(colourOf(2, 8), BlackText);
    }
}

TEST_F(EquityStatusTest, WithoutAStopALossIsDarkRedOnTheLineAndTheTotals)
{
    app.pf.StopLossPct = 0;
    oneHolding("0.95");
    buildStatus();
    EXPECT_EQ(sheet.textRC(2, 8), "(5.00)");
    EXPECT_EQ(sheet.textRC(2, 9), "(5%)");
    for (int row : {2, 3})
        for (int col : {8, 9}) {
            EXPECT_EQ(colourOf(row, col), ReportColour::DarkRed) << row << "," << col;
            EXPECT_EQ(styleOf(row, col), ReportElement::BodyText) << row << "," << col;  // element 5's font
        }
    EXPECT_EQ(styleOf(3, 5), ReportElement::OverallTotals);
}

TEST_F(EquityStatusTest, TheLegendShowsTheStopAndItsNeighbour)
{
    struct Case {
        std::int16_t stop;
        const char *label6, *label7, *label8;
        QRgb label6Colour;
    };
    const Case cases[] = {
        {10, "Stop Loss Active", " 10%", " 8%", 0xFFFF0000},
        {-10, "Stop Loss Active", "-10%", "-8%", 0xFFFF0000},
        {1, "Stop Loss Active", " 1%", "-1%", 0xFFFF0000},
        {-1, "Stop Loss Active", "-1%", " 1%", 0xFFFF0000},
        {0, "Stop Loss Not Active", "", "", BlackText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop);
        app.pf.StopLossPct = c.stop;
        rep.Label6 = {QStringLiteral("Stop Loss Active"), 0xFFFF0000, true};
        rep.Label7 = rep.Label8 = {};
        SetStopLoss(rep);
        EXPECT_EQ(rep.Label6.text, c.label6);
        EXPECT_EQ(rep.Label6.colour, c.label6Colour);
        EXPECT_EQ(rep.Label7.text, c.label7);
        EXPECT_EQ(rep.Label8.text, c.label8);
        EXPECT_EQ(rep.Label7.visible, c.stop != 0);
    }
}

TEST_F(EquityStatusTest, EverythingSoldShowsTheSalesToDateAndTheDividendSummary)
{
    write<EqyRecord>("DORI3.EQY", {parcel("BHP", "100", "0", "1000", 10.0f), sale("BHP", "100", "150.25"),
                                   parcel("CBA", "50", "0", "2000", 40.0f), sale("CBA", "50", "-350.00")});
    write<DivRecord>("DORI3.DIV", {dividend("D", "100", "50.5", "42.86", "10"), dividend("R", "500", "500")});
    buildStatus();

    EXPECT_EQ(rowTexts(1), QStringList({"", "HOLDINGS :"}));
    // Over no cost no percentage can be worked out: blank, never a bare "%".
    EXPECT_EQ(rowTexts(2), QStringList({"", "Current Holdings Totals :", "", "", ".00", "", ".00", ".00 "}));
    EXPECT_EQ(rowTexts(4), QStringList({"", "SALES TO DATE :-"}));
    EXPECT_EQ(rowTexts(5), QStringList({"", "Actual Profit(Loss) : ", "", "-199.75"}));  // 150.25 - 350.00
    EXPECT_EQ(rowTexts(7), QStringList({"", "DIVIDEND SUMMARY :"}));
    const QStringList lines[] = {{"", "Fully Franked ", "", "100.00"}, {"", "Unfranked", "", "50.50"},
                                 {"", "Imputed Credits", "", "42.86"}, {"", "Withholding Tax", "", "10.00"}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rowTexts(8 + i), lines[i]);
    for (int row = 12; row <= 17; ++row)
        EXPECT_EQ(rowTexts(row), QStringList({"", "unnamed", "", ".00"}));
    EXPECT_EQ(sheet.maxRow(), 19);  // two empty rows close the summary
    for (int row = 8; row <= 19; ++row)
        EXPECT_EQ(styleOf(row, 1), ReportElement::BodyText) << row;
    EXPECT_EQ(rep.GraphCount(), 0);
}

TEST_F(EquityStatusTest, NoTradingAndNoDividendsDisablePrinting)
{
    buildStatus();
    EXPECT_EQ(rowTexts(1), QStringList({"", " No Trading data in file DORI3.EQY"}));
    EXPECT_EQ(styleOf(1), ReportElement::SubHeadings);
    EXPECT_EQ(rowTexts(3), QStringList({"", "DIVIDEND SUMMARY :"}));
    EXPECT_EQ(rowTexts(4), QStringList({"", " No Dividend data "}));
    EXPECT_EQ(sheet.maxRow(), 4);
    EXPECT_FALSE(rep.printEnabled);
    EXPECT_FALSE(has("DORI3.EQY"));  // a missing file is not created by the report
    EXPECT_FALSE(has("DORI3.DIV"));
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(EquityStatusTest, TheRecalculatedCopiesAreReadWhileUseCurrentIsOff)
{
    write<EqyRecord>("DORI3.EQY", {parcel("BHP", "100", "100", "1000")});
    write<EqyRecord>("TempEQY.tmp", {parcel("BHP", "300", "300", "3000")});
    write<DivRecord>("TempDIV.tmp", {dividend("D", "12.5")});
    writeValues("05JUL04.mv", "BHP,10\r\n");
    app.report.UseCurrent = false;
    app.report.AsAt = {QStringLiteral("TempEQY.tmp"), QStringLiteral("TempDIV.tmp"), {}, {}, 3,
                       QStringLiteral("20040705")};
    buildStatus();
    EXPECT_EQ(rep.caption, "Recalculated Equity Status Report @ 5/7/04");
    EXPECT_EQ(sheet.textRC(2, 3), "300");
    EXPECT_EQ(sheet.textRC(9, 4), "12.50");  // Fully Franked, from the copy
}

TEST_F(EquityStatusTest, AFileOfPartialLengthEndsTheReportWithItsMessage)
{
    dir.write(QStringLiteral("DORI3.EQY"), QByteArray(EqyRecord::Length + 10, ' '));
    buildStatus();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    EXPECT_EQ(sheet.maxRow(), 1);
    EXPECT_EQ(sizeOf("DORI3.EQY"), EqyRecord::Length + 10);  // left as it was

    // A broken dividend file ends it after the sales, before the summary.
    prompter.shown.clear();
    write<EqyRecord>("DORI3.EQY", {parcel("BHP", "100", "100", "1000")});
    dir.write(QStringLiteral("DORI3.DIV"), QByteArray(DivRecord::Length - 1, ' '));
    buildStatus();
    EXPECT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(rowTexts(sheet.maxRow()), QStringList({"", "Actual Profit(Loss) : ", "", ".00"}));
}

// A first instalment with no units recorded cannot share its cost out over units: it costs
// its whole total, as in the valuation and the unrealised gains (it showed a cost of nothing).
TEST_F(EquityStatusTest, AFirstInstalmentOfNoUnitsCostsItsWholeTotal)
{
    EqyRecord first = trade("ABC", "20030701", "1", "0", "250");
    first.Holding = m("100");
    write<EqyRecord>("DORI3.EQY", {first});
    writeValues("05JUL04.mv", "ABC,3.00\r\n");
    buildStatus();
    // 100 x 3.00 = 300.00; 300.00 - 250.00 = 50.00.
    EXPECT_EQ(sheet.textRC(2, 5), "250.00");
    EXPECT_EQ(sheet.textRC(2, 8), "50.00 ");
}

// A part sale that leaves half a cent of cost: the status rounded each parcel's cost as it
// added it and the valuation rounded the sum, a cent apart, and neither was what the next
// sale takes. Every report now shows the cost a sale of the units left would take.
TEST_F(EquityStatusTest, APartSoldParcelsCostIsWhatItsNextSaleTakesInEveryReport)
{
    // Two parcels of 2 units bought for 100.01 each, one unit of each sold: each sale took
    // 100.01 / 2 = 50.005 -> 50.01, so each parcel holds 100.01 - 50.01 = 50.00 (not 50.005).
    write<EqyRecord>("DORI3.EQY", {parcel("XYZ", "2", "1", "100.01", 50.005f, 1),
                                   parcel("XYZ", "2", "1", "100.01", 50.005f, 2)});
    write<AsxRecord>("ASXCodes.lst", {asx("XYZ", "XYZ Mining")});
    writeValues("05JUL04.mv", "XYZ,60.00\r\n");
    buildStatus();
    // 50.00 + 50.00 = 100.00 (the status once showed 100.02, the valuation 100.01)
    EXPECT_EQ(rowTexts(2).value(4), "100.00");
    EXPECT_EQ(rowTexts(3).value(4), "100.00");

    sheet.clear();
    build("Value", ShowValue);
    int total = 0;
    for (int r = 1; r <= sheet.maxRow(); ++r)
        if (sheet.textRC(r, 1) == QLatin1String("Total") && sheet.textRC(r, 2).isEmpty())
            total = r;  // the code's summary
    ASSERT_GT(total, 2);
    EXPECT_EQ(sheet.textRC(total, 6), "100.00");
    EXPECT_EQ(sheet.textRC(total - 1, 6), "50.00");  // each parcel's own row
    EXPECT_EQ(sheet.textRC(total - 2, 6), "50.00");
}
