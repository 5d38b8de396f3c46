// The options status report: open bought calls and puts grouped by code and valued, the
// stop-level marks, the totals rows, the written options and the realised results.
#include "reports/OptionsStatus.h"
#include "reports/PositionBuilderFixture.h"
#include "support/GoldenCsv.h"

using namespace vemo;
using namespace vemo::testing;

namespace {

OptRecord option(const char* kind, const char* code, const char* open, const char* contracts,
                 const char* totalCost, float aveContract = 0, const char* perContract = "1000")
{
    OptRecord r;
    r.Code = QString::fromLatin1(code);
    r.TranDate = QStringLiteral("20040301");
    r.OptKind = QString::fromLatin1(kind);
    r.OpenContracts = m(open);
    r.Contracts = m(contracts);
    r.TotalCost = m(totalCost);
    r.AveContract = aveContract;
    r.UnitsPerContract = m(perContract);
    return r;
}

OptRecord closed(const char* kind, const char* code, const char* profitLoss)
{
    OptRecord r = option(kind, code, "0", "1", "0");
    r.ProfitLoss = m(profitLoss);
    return r;
}

class OptionsStatusTest : public PositionBuilderFixture {
protected:
    OptionsStatusTest()
    {
        rep.RepDate = QStringLiteral("5/7/04");
        rep.MVFile = QStringLiteral("05JUL04.mv");
        write<AsxRecord>("ASXCodes.lst", {asx("XYZKO", "XYZ Mining"), asx("ABCKL", "ABC Learning")});
    }
    void buildOptStat() { build("OptStat", ShowOptStatus); }
    int rowOf(const QString& label) const
    {
        for (int r = 1; r <= sheet.maxRow(); ++r)
            if (sheet.textRC(r, 2) == label)
                return r;
        return 0;
    }
};

TEST_F(OptionsStatusTest, EmptyOrMissingFileShowsOnlyTheMessageAndCreatesNothing)
{
    buildOptStat();
    EXPECT_EQ(sheet.maxRow(), 1);
    EXPECT_EQ(sheet.textRC(1, 2), QStringLiteral(" There is no option data"));
    EXPECT_EQ(styleOf(1), ReportElement::SubHeadings);
    EXPECT_EQ(rep.GraphCount(), 0);
    EXPECT_FALSE(has(QStringLiteral("DORI3.OPT")));
}

TEST_F(OptionsStatusTest, OpenCallsOfOneCodeMakeOneRowValuedAtThePriceList)
{
    app.pf.StopLossPct = 20;
    // 5 open at 1050.00 whole; 2 of 4 open at 210.00 a contract = 420.00.
    write<OptRecord>("DORI3.OPT", {option("CB", "XYZKO", "5", "5", "1050"), option("CB", "XYZKO", "2", "4", "840", 210.0f)});
    writeValues(QStringLiteral("05JUL04.mv"), "XYZKO,0.25\n");
    buildOptStat();

    const int row = 3;
    // 7000 units x 0.25 = 1750.00; 1750 - 1470 = 280; 280 / 1470 = 19.05 %.
    EXPECT_EQ(rowTexts(row), (QStringList{"XYZKO", "XYZ Mining", "7000", "7", "0.21", "1470.00", ".25", "1750.00",
                                          "280.00 ", "19% "}));
    EXPECT_EQ(colourOf(row, 10), ReportColour::Magenta);  // 19 is within two points of 20
    EXPECT_NE(colourOf(row, 9), ReportColour::Magenta);
    const int calls = rowOf(QStringLiteral("OPEN CALL Totals :"));
    const int overall = rowOf(QStringLiteral("Overall OPEN Totals :"));
    ASSERT_EQ(calls, row + 1);
    EXPECT_EQ(rowTexts(calls).mid(5), (QStringList{"1470.00", "", "1750.00", "280.00 ", "19% "}));
    EXPECT_EQ(rowTexts(overall).mid(5), (QStringList{"1470.00", "", "1750.00", "280.00 ", "19% "}));
    EXPECT_EQ(sheet.style(calls, 1).fillColour, 0xFFC0FFFFu);
    EXPECT_EQ(sheet.style(overall, 10).fillColour, 0xFFFFFFC0u);
    ASSERT_EQ(rep.GraphCount(), 1);
    EXPECT_EQ(rep.graph[0].Code, QStringLiteral("XYZKO   "));
    EXPECT_FLOAT_EQ(rep.graph[0].Value, 280.0f);
}

TEST_F(OptionsStatusTest, StopLevelColoursTheRowPercentage)
{
    // 10 units each at cost 100.00; the price sets the percentage.
    struct Case {
        int stop;
        const char* price;  // percentage = price x 10 - 100
        QRgb colour;        // of column 10; 0 = plain black
    };
    const Case cases[] = {
        {-10, "9.00", ReportColour::Blue},    {-10, "9.10", ReportColour::Magenta},
        {-10, "9.20", ReportColour::Magenta}, {-10, "9.30", 0xFF000000},
        {20, "12.00", ReportColour::Blue},    {20, "11.80", ReportColour::Magenta},
        {20, "11.70", 0xFF000000},
    };
    write<OptRecord>("DORI3.OPT", {option("CB", "XYZKO", "1", "1", "100", 0, "10")});
    for (const Case& c : cases) {
        app.pf.StopLossPct = std::int16_t(c.stop);
        writeValues(QStringLiteral("05JUL04.mv"), QByteArray("XYZKO,") + c.price + "\n");
        sheet = Sheet();
        rep.graph.clear();
        buildOptStat();
        EXPECT_EQ(colourOf(3, 10), c.colour) << c.stop << " at " << c.price << ": " << sheet.textRC(3, 10).toStdString();
        EXPECT_EQ(colourOf(3, 9), 0xFF000000u) << "no loss colour with a stop level";
    }
}

TEST_F(OptionsStatusTest, WithoutStopLevelALossTurnsDarkRedOnlyWhenItRoundsBelowZero)
{
    // 1 unit at cost 10.40; price 10.00 loses 0.40 (rounds to 0), price 9.80 loses 0.60 (-1).
    write<OptRecord>("DORI3.OPT", {option("CB", "XYZKO", "1", "1", "10.40", 0, "1"),
                                   option("CB", "ABCKL", "1", "1", "10.60", 0, "1")});
    writeValues(QStringLiteral("05JUL04.mv"), "XYZKO,10\nABCKL,10\n");
    buildOptStat();
    EXPECT_EQ(sheet.textRC(3, 9), QStringLiteral(".00 "));
    EXPECT_EQ(colourOf(3, 9), 0xFF000000u);
    EXPECT_EQ(sheet.textRC(4, 9), QStringLiteral("(1.00)"));
    EXPECT_EQ(colourOf(4, 9), ReportColour::DarkRed);
    EXPECT_EQ(colourOf(4, 10), ReportColour::DarkRed);
    EXPECT_EQ(sheet.fontRC(4, 9).name, app.print.Font2Name);
}

// An unpriced code once showed a loss of 100 % in its row and its section's totals. It shows
// "no price" for its value, profit and percent, and the totals leave it out and say so.
TEST_F(OptionsStatusTest, AnUnpricedCodeIsLeftOutOfTheValueAndProfitTotals)
{
    struct Case {
        const char* kind;
        const char* section;  // the totals row of its section
    };
    for (const Case& c : {Case{"CB", "OPEN CALL Totals :"}, Case{"PB", "OPEN PUT Totals :"}}) {
        SCOPED_TRACE(c.kind);
        // XYZ unpriced (cost 100.00); ABC 10 units at cost 10.00, priced 1.50: value 15.00.
        write<OptRecord>("DORI3.OPT", {option(c.kind, "ABCKL", "1", "1", "10", 0, "10"), option(c.kind, "XYZKO", "1", "1", "100")});
        writeValues(QStringLiteral("05JUL04.mv"), "ABCKL,1.50\n");
        sheet = Sheet();
        rep.graph.clear();
        buildOptStat();
        const int xyz = rowOf(QStringLiteral("XYZ Mining"));
        ASSERT_GT(xyz, 0);
        EXPECT_EQ(rowTexts(xyz).mid(5), (QStringList{"100.00", "no price", "no price", "no price", "no price"}));
        EXPECT_NE(colourOf(xyz, 9), ReportColour::DarkRed);
        // Cost 10.00 + 100.00; value and profit of ABC alone: 15.00 - 10.00 = 5.00, 50 %.
        // The count of codes left out stands in the price column, not among the units.
        const QStringList totals{"", "", "", "110.00", "1 left out", "15.00", "5.00 ", "50% "};
        EXPECT_EQ(rowTexts(rowOf(QString::fromLatin1(c.section))).mid(2), totals);
        EXPECT_EQ(rowTexts(rowOf(QStringLiteral("Overall OPEN Totals :"))).mid(2), totals);
        ASSERT_EQ(rep.GraphCount(), 1);
        EXPECT_EQ(rep.graph[0].Code.trimmed(), QStringLiteral("ABCKL"));
    }
}

// "WES" typed as an option's code (as an earlier version saved it without a question): the
// price list's WES is the share's price, and two calls that cost 1,011.00 showed a profit of
// 110,989.00 (10978 %). An option under its share's own code has no price of its own.
TEST_F(OptionsStatusTest, AnOptionUnderItsSharesOwnCodeIsNeverValuedAtTheSharesPrice)
{
    write<AsxRecord>("ASXCodes.lst", {asx("WES", "WESFARMERS LIMITED"), asx("WESKO", "WESFARMERS CALL")});
    write<OptRecord>("DORI3.OPT", {option("CB", "WES", "2", "2", "1011"), option("CB", "WESKO", "1", "1", "100"),
                                   option("WC", "wes", "1", "1", "80")});
    writeValues(QStringLiteral("05JUL04.mv"), "WES,56.00\nWESKO,0.15\n");
    buildOptStat();
    const int wes = rowOf(QStringLiteral("WESFARMERS LIMITED"));
    ASSERT_GT(wes, 0);
    EXPECT_EQ(rowTexts(wes).mid(5), (QStringList{"1011.00", "no price", "no price", "no price", "no price"}));
    // WESKO alone is valued: 1000 x 0.15 = 150.00 against 100.00, 50 %.
    const QStringList totals{"", "", "", "1111.00", "1 left out", "150.00", "50.00 ", "50% "};
    EXPECT_EQ(rowTexts(rowOf(QStringLiteral("OPEN CALL Totals :"))).mid(2), totals);
    EXPECT_EQ(rowTexts(rowOf(QStringLiteral("Overall OPEN Totals :"))).mid(2), totals);
    ASSERT_EQ(rep.GraphCount(), 1);
    EXPECT_EQ(rep.graph[0].Code.trimmed(), QStringLiteral("WESKO"));
    // The written call under the share's code shows no price either.
    const int written = rowOf(QStringLiteral("Written Calls")) + 1;
    EXPECT_EQ(sheet.textRC(written, 1), QStringLiteral("wes"));
    EXPECT_EQ(sheet.textRC(written, 7), QStringLiteral("no price"));
}

TEST_F(OptionsStatusTest, AverageWithMoreThanFourDecimalsIsMarked)
{
    write<OptRecord>("DORI3.OPT", {option("CB", "XYZKO", "3", "3", "100"), option("CB", "ABCKL", "1", "1", "2000")});
    buildOptStat();
    EXPECT_EQ(sheet.textRC(3, 5), QStringLiteral("0.0333*"));  // 100.00 / 3000
    EXPECT_EQ(sheet.textRC(4, 5), QStringLiteral("2.00"));      // 2000.00 / 1000
}

TEST_F(OptionsStatusTest, ResultsSumTheStoredProfitAndLossByKind)
{
    write<OptRecord>("DORI3.OPT", {closed("CS", "XYZKO", "300"), closed("px", "XYZKO", "-120"), closed("WX", "XYZKO", "50"),
                                   closed("BC", "XYZKO", "999"), closed("EC", "XYZKO", "999")});
    buildOptStat();
    const auto figure = [&](const char* label) { return sheet.textRC(rowOf(QString::fromLatin1(label)), 6); };
    EXPECT_EQ(figure("Profit (Loss) on Sales"), QStringLiteral("300.00 "));
    EXPECT_EQ(figure("(Loss) on Call/Put (expired)"), QStringLiteral("(120.00)"));
    EXPECT_EQ(figure("Proceeds on Written (expired)"), QStringLiteral("50.00 "));
    EXPECT_EQ(figure("Total Profit (Loss)"), QStringLiteral("230.00 "));
    EXPECT_EQ(figure("Taxable Capital Gain (Loss)"), QStringLiteral("230.00 "));  // the net above, not a constant
    EXPECT_EQ(rowOf(QStringLiteral("Taxable Capital Gain (Loss)")), sheet.maxRow() - 2);
}

TEST_F(OptionsStatusTest, DeletedRecordsCountNowhere)
{
    OptRecord gone = closed("CS", "XYZKO", "300");
    gone.RecStatus = QStringLiteral("X");
    OptRecord openGone = option("CB", "XYZKO", "1", "1", "100");
    openGone.RecStatus = QStringLiteral("X");
    write<OptRecord>("DORI3.OPT", {gone, openGone, closed("CS", "ABCKL", "10")});
    buildOptStat();
    EXPECT_EQ(rep.GraphCount(), 0);
    EXPECT_EQ(sheet.textRC(rowOf(QStringLiteral("Profit (Loss) on Sales")), 6), QStringLiteral("10.00 "));
}

TEST_F(OptionsStatusTest, PartialFileEndsTheBuildWithTheFileMessage)
{
    QFile f(path(QStringLiteral("DORI3.OPT")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(300, ' '));
    f.close();
    buildOptStat();
    EXPECT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(rowOf(QStringLiteral("OPTION HOLDINGS:")), 0);
}

// Every section at once: bought calls and puts, partly closed and negative counts, written
// options with and without a row, a code in two runs, the totals and the results.
TEST_F(OptionsStatusTest, WholeReportMatchesGoldenFile)
{
    app.pf.StopLossPct = -10;
    write<OptRecord>("DORI3.OPT", {
        option("CB", "ABCKL", "2", "2", "310.50"),
        option("CS", "ABCKL", "0", "1", "0"),
        option("CB", "ABCKL", "1", "3", "450", 150.25f),  // 1 open: 450.00 less the 300.00 two closed took
        option("PB", "ABCKL", "-1", "1", "80"),
        option("WC", "ABCKL", "2", "2", "240"),
        option("CB", "XYZKO", "3", "3", "375", 0, "100"),
        option("WC", "XYZKO", "1", "1", "60"),
        option("wc", "XYZKO", "1", "1", "60"),
        option("WP", "XYZKO", "0", "2", "90"),
        option("WP", "QQQKZ", "1", "1", "0"),
        closed("CS", "ABCKL", "-123.456"),
        closed("WX", "XYZKO", "75.10"),
    });
    writeValues(QStringLiteral("05JUL04.mv"), "ABCKL,0.19\nXYZKO,1.125\n");
    buildOptStat();
    EXPECT_TRUE(MatchesGoldenCsv(sheet, QStringLiteral("options-status.csv")));
}

} // namespace

// A percentage of 0 showed as a bare "%", and so did one over no cost, where none can be
// worked out. A true 0 shows "0%"; over no cost the cell is blank, in the rows and the totals.
TEST_F(OptionsStatusTest, APercentOfNothingOrOverNoCostWasABarePercentSign)
{
    // Calls: XYZKO 1000 units x 0.25 = 250.00 against 250.00, 0 %.
    // Puts: ABCKL 1000 units x 0.19 = 190.00 against no cost: no percentage.
    write<OptRecord>("DORI3.OPT", {option("CB", "XYZKO", "1", "1", "250"), option("PB", "ABCKL", "1", "1", "0")});
    writeValues(QStringLiteral("05JUL04.mv"), "XYZKO,0.25\nABCKL,0.19\n");
    buildOptStat();
    const int xyz = rowOf(QStringLiteral("XYZ Mining")), abc = rowOf(QStringLiteral("ABC Learning"));
    ASSERT_GT(xyz, 0);
    ASSERT_GT(abc, 0);
    EXPECT_EQ(sheet.textRC(xyz, 10), "0% ");
    EXPECT_EQ(sheet.textRC(rowOf(QStringLiteral("OPEN CALL Totals :")), 10), "0% ");
    EXPECT_EQ(sheet.textRC(abc, 9), "190.00 ");
    EXPECT_EQ(sheet.textRC(abc, 10), "");
    EXPECT_EQ(sheet.textRC(rowOf(QStringLiteral("OPEN PUT Totals :")), 10), "");
    // Overall: 440.00 against 250.00 = 76 %.
    EXPECT_EQ(sheet.textRC(rowOf(QStringLiteral("Overall OPEN Totals :")), 10), "76% ");
}
