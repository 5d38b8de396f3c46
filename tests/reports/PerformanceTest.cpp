// The performance report on small portfolios: the holdings at both price dates (from the
// portfolio as at each date), the change, gain and percentage of each code, the parcels bought
// and sold within the period, the totals, and a file that cannot be read.
#include "reports/Performance.h"
#include "reports/PeriodReport.h"
#include "reports/PeriodBuilderFixture.h"
#include "adjust/Recalc.h"
#include "core/Dates.h"
#include "portfolio/Records.h"
#include "support/QStringPrint.h"
#include "support/RecordFixtures.h"
#include <QFile>
#include <gtest/gtest.h>

using namespace vemo;
using vemo::testing::eqyRow;

namespace {

// A sale of units from the parcel bought on `buyDate`, for `proceeds`, that cost `buyCost`.
EqyRecord perfSale(const char* code, const char* date, double units, double proceeds, double buyCost,
               const char* buyDate)
{
    EqyRecord r = eqyRow(code, date, "S", units, 0, proceeds, 0, 0, 1, buyDate);
    r.BuyCost = Money::fromDoubleOrZero(buyCost);
    return r;
}

struct Perform : PeriodBuilderTest {
    Perform()
    {
        app.pf.EqyFile = QStringLiteral("DORI12.EQY");
        app.pf.DivFile = QStringLiteral("DORI12.DIV");
        report(QStringLiteral("Perform"), false, true);
        writeData("ASXCodes.lst", vemo::testing::recordBytes(std::vector<AsxRecord>{
                                      vemo::testing::asx("A", "Alpha Ltd"), vemo::testing::asx("C", "Gamma Ltd")}));
    }
    // The two price lists: their names give the dates.
    void lists(const char* begin, const QByteArray& beginPrices, const char* end, const QByteArray& endPrices)
    {
        rep.BeginPriceFile = QString::fromLatin1(begin) + ".mv";
        rep.EndPriceFile = QString::fromLatin1(end) + ".mv";
        rep.BeginPriceDate = FormatShortDmy(*ParseDdMmmYy(QString::fromLatin1(begin)));
        rep.EndPriceDate = FormatShortDmy(*ParseDdMmmYy(QString::fromLatin1(end)));
        writeValues(rep.BeginPriceFile, beginPrices);
        writeValues(rep.EndPriceFile, endPrices);
    }
    void trades(const std::vector<EqyRecord>& recs)
    {
        writeData("DORI12.EQY", vemo::testing::recordBytes(recs));
    }
    void build() { run(ShowPerform); }
};

} // namespace

TEST_F(Perform, HoldingsAtBothDatesTheirChangeGainAndTotals)
{
    // Both dates more than 30 days back (today is 30/6/04).
    lists("01JUL03", "A,5\r\nC,5\r\n", "31MAR04", "A,6\r\nB,12\r\nC,7\r\n");
    trades({
        eqyRow("A", "20020101", "B", 1000, 1000, 4000),
        eqyRow("B", "20031101", "B", 500, 500, 5000),              // bought in the period
        eqyRow("C", "20020101", "B", 1000, 0, 4500),               // held, then sold
        perfSale("C", "20031001", 1000, 6000, 4500, "20020101"),
    });
    build();

    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(SS1.textRC(1, 1), "Holdings");
    EXPECT_EQ(SS1.colText(3), "Units\n1/7/03");
    EXPECT_EQ(SS1.colText(7), "Cost  \n-Proceeds");
    EXPECT_EQ(SS1.colText(10), "Value\n31/3/04");
    // A held at both dates with the same units: G = 6000 - 5000, P = 1000 / 5000.
    EXPECT_EQ(row(2), QStringList({"A", "Alpha Ltd", "1000", "5.000 ", "5000.00 ", "", "", "1000", "6.000 ",
                                   "6000.00 ", "1000.00", "20.0%"}));
    // C sold: dU = -1000, C = -6000 (the proceeds); G = 6000 - 1000 x 5, P = G / Vb.
    EXPECT_EQ(row(3), QStringList({"C", "Gamma Ltd", "1000", "5.000 ", "5000.00 ", "-1000.", "-6000.00", "", "",
                                   "", "1000.00", "20.0%"}));
    EXPECT_TRUE(red(3, 6));
    EXPECT_TRUE(red(3, 7));
    EXPECT_FALSE(red(3, 11));
    // B bought in the period, after the beginning pass's rows: G = 500 x 12 - 5000, P = G / C.
    EXPECT_EQ(row(4), QStringList({"B", "", "", "", "", "500", "5000.00", "500", "12.000 ", "6000.00 ",
                                   "1000.00", "20.0%"}));
    EXPECT_EQ(SS1.maxRow(), 7);
    EXPECT_EQ(row(5), QStringList(12, QString()));
    // 3000 / (10000 - 1000) = 33.3 %
    EXPECT_EQ(row(6), QStringList({"", "Totals", "", "", "10000.00", "", "-1000.00", "", "", "12000.00", "3000.00",
                                   "33.3%"}));
    EXPECT_TRUE(red(6, 7));
    EXPECT_EQ(SS1.fontRC(6, 7).name, app.repStyle.RepFonts[ReportElement::OverallTotals].name);

    // One graph item a holding row, largest gain first.
    EXPECT_EQ(rep.build.GraphCount, 3);
    EXPECT_EQ(rep.build.Items.size(), 3);
    EXPECT_FLOAT_EQ(rep.build.Items[0].Value, 1000.0f);
    // The beginning was read from the portfolio as at 1/7/03, the end from the current file.
    EXPECT_TRUE(QFile::exists(app.settings.DataPath + TempEqyName));
    EXPECT_TRUE(app.report.UseCurrent);
}

TEST_F(Perform, AParcelBoughtAndSoldWithinThePeriodCountsOnceInTheTotals)
{
    lists("01JUL03", "D,10\r\n", "31MAR04", "");
    trades({
        eqyRow("D", "20030701", "B", 100, 0, 1000),  // bought on the beginning date
        perfSale("D", "20040331", 100, 1200, 1000, "20030701"),  // sold on the end date, 200 profit
    });
    build();

    // Held at the beginning only; the sale takes off its units and proceeds: G = 1200 - 100 x 10.
    EXPECT_EQ(row(2), QStringList({"D", "", "100", "10.000 ", "1000.00 ", "-100.", "-1200.00", "", "", "",
                                   "200.00", "20.0%"}));
    EXPECT_EQ(SS1.textRC(3, 2), "Gain/Loss from buy & sells within period");
    EXPECT_EQ(SS1.fontRC(3, 2).name, app.repStyle.RepFonts[ReportElement::SubHeadings].name);
    EXPECT_EQ(row(4), QStringList({"D", "", "", "", "", "", "-200.00", "", "", "", "200.00", ""}));
    EXPECT_TRUE(red(4, 7));
    EXPECT_FALSE(red(4, 11));
    // The gain of 200 once, not 400; the section's row is no graph item.
    EXPECT_EQ(SS1.textRC(6, 2), "Totals");
    EXPECT_EQ(SS1.textRC(6, 7), "-1200.00");
    EXPECT_EQ(SS1.textRC(6, 11), "200.00");
    EXPECT_EQ(rep.build.GraphCount, 1);
}

TEST_F(Perform, WithinPeriodSalesOfACodeWithoutAScanEnterTheTotals)
{
    // E keeps its units (no period scan): its parcel bought and sold in the period counts
    // through the section's row, a loss of 50.
    lists("01JUL03", "E,2\r\n", "31MAR04", "E,2\r\n");
    trades({
        eqyRow("E", "20020101", "B", 110, 100, 150),
        eqyRow("E", "20030801", "B", 100, 0, 300),
        perfSale("E", "20030901", 60, 140, 180, "20030801"),
        eqyRow("E", "20030805", "M", 0, 0, 0),  // a memo between the sales does not part them
        perfSale("E", "20031001", 40, 110, 120, "20030801"),
        perfSale("E", "20030601", 10, 99, 99, "20020101"),  // before the period: not listed
    });
    build();
    EXPECT_EQ(row(2, 3, 12), QStringList({"100", "2.000 ", "200.00 ", "", "", "100", "2.000 ", "200.00 ", ".00", ""}));
    EXPECT_EQ(row(4), QStringList({"E", "", "", "", "", "", "50.00", "", "", "", "-50.00", ""}));
    EXPECT_TRUE(red(4, 11));
    EXPECT_FALSE(red(4, 7));
    EXPECT_EQ(row(6, 5, 12), QStringList({"200.00", "", "50.00", "", "", "200.00", "-50.00", "-20.0%"}));
    EXPECT_TRUE(red(6, 11));
    EXPECT_TRUE(red(6, 12));
}

TEST_F(Perform, ABuyOnTheBeginningDateAndTradesAfterARecentEndDate)
{
    // The end date is 15 days back; a buy after it is not in the end holdings.
    lists("01JUL03", "E,5\r\n", "15JUN04", "E,6\r\n");
    trades({
        eqyRow("E", "20020101", "B", 100, 100, 500),
        eqyRow("E", "20030701", "B", 50, 50, 300),   // on the beginning date: in the beginning units
        eqyRow("E", "20040101", "B", 20, 20, 100),   // within the period
        eqyRow("E", "20040620", "B", 30, 30, 200),   // after the end date
    });
    build();
    // Ub 150, Ue 170, dU 20, C 100: G = 170 x 6 - 170 x 5 + 20 x 5 - 100 = 170, P = 170 / (750 + 100).
    EXPECT_EQ(row(2, 3, 12), QStringList({"150", "5.000 ", "750.00 ", "20", "100.00", "170", "6.000 ", "1020.00 ",
                                          "170.00", "20.0%"}));
    EXPECT_FALSE(app.report.UseCurrent);
}

TEST_F(Perform, MissingPricesInstalmentsAndANegativeValueReadAsShown)
{
    lists("01JUL03", "F,-0.5\r\n", "31MAR04", "");
    const EqyRecord inst = eqyRow("F", "20020101", "2", 100, 0, 250, 0, 0, 1, "20020101");
    EqyRecord deleted = eqyRow("G", "20020102", "B", 10, 10, 10);
    deleted.RecStatus = QStringLiteral("X");
    trades({eqyRow("F", "20020101", "1", 100, 100, 250), inst, eqyRow("G", "20020101", "B", 10, 10, 10), deleted});
    build();
    // F: the instalment record adds nothing; a bracketed value is the negative amount it shows.
    // The end list holds no price for it: no end value, gain or percent.
    EXPECT_EQ(row(2, 3, 12), QStringList({"100", "(.500)", "(50.00)", "", "", "100", "no price", "no price",
                                          "no price", "no price"}));
    // G is in no list: unpriced at both dates; its deleted parcel counts nowhere.
    EXPECT_EQ(row(3, 1, 5), QStringList({"G", "", "10", "no price", "no price"}));
    EXPECT_EQ(row(3, 11, 12), QStringList({"no price", "no price"}));
    // Both are left out of the totals, which say so.
    EXPECT_EQ(row(5, 2, 12), QStringList({"Totals", "2 left out", "", ".00", "", ".00", "", "", ".00", ".00",
                                          ""}));
    EXPECT_TRUE(rep.build.Items.isEmpty());
}

// A code the beginning list had no price for once counted its whole end value as the period's
// gain (13,900.00 in a total of 14,900.00).
TEST_F(Perform, ACodeUnpricedAtTheBeginningHasNoGainAndStaysOutOfTheTotals)
{
    lists("01JUL03", "A,5\r\n", "31MAR04", "A,6\r\nB,13.90\r\n");
    trades({eqyRow("A", "20020101", "B", 1000, 1000, 4000), eqyRow("B", "20020101", "B", 1000, 1000, 10000)});
    build();
    // A: 1000 x 6 - 1000 x 5 = 1000.00, over 5000.00: 20.0 %
    EXPECT_EQ(row(2, 1, 12), QStringList({"A", "Alpha Ltd", "1000", "5.000 ", "5000.00 ", "", "", "1000", "6.000 ",
                                          "6000.00 ", "1000.00", "20.0%"}));
    EXPECT_EQ(row(3, 3, 12), QStringList({"1000", "no price", "no price", "", "", "1000", "13.900 ", "13900.00 ",
                                          "no price", "no price"}));
    EXPECT_EQ(row(5, 2, 12), QStringList({"Totals", "1 left out", "", "5000.00", "", ".00", "", "", "6000.00",
                                          "1000.00", "20.0%"}));
    ASSERT_EQ(rep.build.Items.size(), 1);
    EXPECT_EQ(rep.build.Items[0].Code.trimmed(), "A");
}

TEST_F(Perform, AMissingEquityFileIsToldOncePerWindow)
{
    lists("01JUL03", "", "31MAR04", "");
    build();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0], "No trading data in file " + app.settings.DataPath + "DORI12.EQY");
    EXPECT_EQ(prompter.lastMessage()->title, "Portfolio Update");
    EXPECT_EQ(SS1.textRC(3, 2), "Totals");
    EXPECT_EQ(SS1.textRC(3, 12), "");
    EXPECT_TRUE(rep.NoDataMsgShown);
    build();
    EXPECT_EQ(prompter.messages().size(), 1);
    EXPECT_FALSE(QFile::exists(app.settings.DataPath + "DORI12.EQY"));  // reading creates nothing
}

TEST_F(Perform, AFileOfPartRecordsEndsTheBuildWithItsMessage)
{
    lists("01JUL03", "", "31MAR04", "");
    writeData("DORI12.EQY", QByteArray(200, ' '));
    build();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    EXPECT_EQ(SS1.maxRow(), 1);
    EXPECT_EQ(SS1.textRC(1, 1), "Holdings");
}

TEST_F(Perform, AnUnreadableListNameReadsTheCurrentFile)
{
    lists("01JUL03", "A,5\r\n", "31MAR04", "A,6\r\n");
    rep.BeginPriceFile = "BADNAME.mv";
    trades({eqyRow("A", "20040101", "B", 10, 10, 40)});
    build();
    // No date, no recalculation: the current file stands for the beginning.
    EXPECT_EQ(row(2, 3, 5), QStringList({"10", "no price", "no price"}));  // the unreadable list prices nothing
    EXPECT_FALSE(QFile::exists(app.settings.DataPath + TempEqyName));
}

TEST(PeriodChanges, ScansEveryCodeOnceAndSalesOnlyOfTheirOwnParcel)
{
    // begin 20030701, end 20040331
    const std::vector<EqyRecord> recs{
        eqyRow("H", "20030701", "B", 100, 40, 1000, 0, 0, 1),           // on the beginning date
        eqyRow("H", "20030701", "B", 10, 10, 90, 0, 0, 2),              // same date, other parcel
        perfSale("H", "20030701", 5, 60, 50, "20030701"),                   // on the beginning date: not after it
        perfSale("H", "20031001", 55, 700, 550, "20030701"),
        eqyRow("H", "20031101", "B", 30, 10, 330, 0, 0, 1),             // partly sold in the period
        perfSale("H", "20040601", 20, 260, 220, "20031101"),                // after the end: still taken off
        eqyRow("J", "20031201", "B", 7, 7, 70),
    };
    const auto ch = PeriodChanges(recs, 20030701, 20040331);
    // H: -55 (the first parcel's sale) + 30 - 20 = -45; cost -700 + 330 - 260 = -630.
    EXPECT_EQ(ch.value("H").units, Money::fromInt(-45));
    EXPECT_EQ(ch.value("H").cost, Money::fromInt(-630));
    EXPECT_EQ(ch.value("J").units, Money::fromInt(7));
    EXPECT_EQ(ch.value("J").cost, Money::fromInt(70));
}
