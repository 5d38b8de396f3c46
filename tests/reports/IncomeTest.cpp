// The income report on small portfolios: dividends by code with their totals, the term
// deposits' interest less costs by code, the income in all, the period, and the files it reads.
#include "reports/Income.h"
#include "reports/PeriodReport.h"
#include "reports/PositionCells.h"
#include "reports/PeriodBuilderFixture.h"
#include "portfolio/Records.h"
#include "support/QStringPrint.h"
#include "support/LedgerFixtures.h"
#include "support/RecordFixtures.h"
#include <QFile>
#include <gtest/gtest.h>

using namespace vemo;
using vemo::testing::dividend;
using vemo::testing::misc;

namespace {

Money incomeMoney(double v) { return Money::fromDoubleOrZero(v); }

// An interest, costs or GST record of a deposit code.
DepRecord deposit(const char* code, const char* date, double interest, double costs = 0, double gst = 0,
                  double amount = 0)
{
    return vemo::testing::dep(code, date, "I", "", amount, interest, costs, gst);
}

struct Income : PeriodBuilderTest {
    Income()
    {
        app.pf.DivFile = QStringLiteral("DORI12.DIV");
        app.pf.DepFile = QStringLiteral("DORI12.DEP");
        report(QStringLiteral("PFIncome"));
        writeData("ASXCodes.lst",
                  vemo::testing::recordBytes(std::vector<AsxRecord>{vemo::testing::asx("XYZ", "XYZ Holdings")}));
        writeData("MisCodes.DAT", vemo::testing::recordBytes(std::vector<MiscRecord>{
                                      misc("TD1", "Bank Term Deposit"), misc("TD1", "Second name")}));
    }
    void dividends(const std::vector<DivRecord>& recs) { writeData("DORI12.DIV", vemo::testing::recordBytes(recs)); }
    void deposits(const std::vector<DepRecord>& recs) { writeData("DORI12.DEP", vemo::testing::recordBytes(recs)); }
    void build() { run(ShowPFIncome); }
};

} // namespace

TEST_F(Income, DividendsDepositsAndTheIncomeInAll)
{
    DivRecord d = dividend("XYZ", "20030815", 70, 30, 10);
    d.ExtDiv2 = incomeMoney(5);
    app.pf.ExtDivHeads[1].flag = 1;
    dividends({d});
    deposits({deposit("TD1", "20030901", 250, 10, 1)});
    app.tran.DvTotal = incomeMoney(12);
    build();

    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(row(1), QStringList({"Dividends", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(row(2), QStringList({"Code", "Security", "Date", "Dividend", "Unfranked", "Franked", "Imputed",
                                   "Withholding", "Other", "Net Cash"}));
    EXPECT_EQ(row(3), QStringList({"", "", "", "Received", "", "", "Credit.", "Tax", "", "Total"}));
    EXPECT_EQ(row(4), QStringList(10, QString()));
    // 70 + 30 + 5 received, 10 withheld: 95 net.
    EXPECT_EQ(row(5), QStringList({"XYZ", "XYZ Holdings", "15/8/03", "105.00 ", "30.00 ", "70.00 ", "", "10.00 ",
                                   "5.00 ", "95.00 "}));
    EXPECT_EQ(row(6), QStringList({"Total", "", "", "95.00 ", "30.00 ", "70.00 ", "", "10.00 ", "5.00 ", "95.00 "}));
    EXPECT_EQ(SS1.fontRC(6, 1).name, app.repStyle.RepFonts[ReportElement::SubTotals].name);
    EXPECT_EQ(row(7), QStringList(10, QString()));
    EXPECT_EQ(row(8), QStringList({"Total", "Dividends", "", "95.00 ", "30.00 ", "70.00 ", ".00 ", "10.00 ", "5.00 ",
                                   "95.00 "}));
    EXPECT_EQ(row(9), QStringList(10, QString()));
    EXPECT_EQ(SS1.textRC(10, 1), "Term Deposits");
    EXPECT_EQ(row(11), QStringList({"Code", "Security", "Date", "", "Expenses", "Income", "", "", "", "Net Cash"}));
    EXPECT_EQ(SS1.textRC(12, 10), "Total");
    EXPECT_EQ(rep.IncomeTotalRow, 11);
    // 250 interest less 10 costs and 1 GST; the first name of the code in the list.
    EXPECT_EQ(row(14), QStringList({"TD1", "Bank Term Deposit", "1/9/03", "", "11.00 ", "250.00 ", "", "", "",
                                    "239.00 "}));
    EXPECT_EQ(row(16), QStringList({"Total", "Term Deposits", "", "", "11.00 ", "250.00 ", "", "", "", "239.00 "}));
    // 95 + 239
    EXPECT_EQ(row(18), QStringList({"Total", "Income", "", "", "", "", "", "", "", "334.00 "}));
    EXPECT_EQ(SS1.maxRow(), 18);
    // Totals twice as high in the first build.
    EXPECT_EQ(SS1.rowHeight(8), 2 * DefaultReportRowHeight);
    EXPECT_EQ(SS1.rowHeight(18), 2 * DefaultReportRowHeight);
    EXPECT_EQ(SS1.rowHeight(16), 0);

    // One item a dividend code, then one a deposit code.
    ASSERT_EQ(rep.build.DivGraphCount, 2);
    EXPECT_EQ(rep.build.DivGraphItems[0].Code, "XYZ     ");
    EXPECT_FLOAT_EQ(rep.build.DivGraphItems[0].Value, 95.0f);
    EXPECT_EQ(rep.build.DivGraphItems[1].Code, "TD1     ");
    EXPECT_FLOAT_EQ(rep.build.DivGraphItems[1].Value, 239.0f);
    // The amounts of a dividend being entered are left alone.
    EXPECT_EQ(app.tran.DvTotal, incomeMoney(12));
}

TEST_F(Income, APeriodLeavesOutWhatLiesOutsideIt)
{
    period("20030701", "20040630");
    DivRecord notIncluded = dividend("AAA", "20030701", 0.0, 0.0);  // on the first day
    notIncluded.ExtDiv1 = incomeMoney(8);
    app.pf.ExtDivHeads[0].flag = 0;
    DivRecord deleted = dividend("AAA", "20030801", 50, 0);
    deleted.RecStatus = QStringLiteral("X");
    DivRecord other = dividend("AAA", "20030901", 1, 0);
    other.TranType = QStringLiteral("R");  // not a dividend: listed nowhere, parts no group
    dividends({
        notIncluded, deleted, other,
        dividend("AAA", "20040630", 20, 0),  // on the last day
        dividend("BBB", "20030630", 40, 0),  // a day before: BBB gets no rows at all
        dividend("CCC", "20040701", 40, 0),
    });
    deposits({
        deposit("TD1", "20030601", 99),                // before the period
        deposit("TD1", "20030801", 0, 12.34, 0, 500),  // costs only
        deposit("TD1", "20030901", 0, 0, 0, -500),     // a withdrawal: nothing to show
        deposit("TD9", "20040101", 0, 0, 0, 1000),     // deposits only: no row
    });
    build();

    // The extended amount not included is out of the dividend's net and column 9 but in the totals.
    EXPECT_EQ(row(5), QStringList({"AAA", "", "1/7/03", ".00 ", "", "", "", "", "", ".00 "}));
    EXPECT_EQ(row(6), QStringList({"AAA", "", "30/6/04", "20.00 ", "", "20.00 ", "", "", "", "20.00 "}));
    EXPECT_EQ(row(7), QStringList({"Total", "", "", "20.00 ", "", "20.00 ", "", "", "8.00 ", "20.00 "}));
    EXPECT_EQ(row(9), QStringList({"Total", "Dividends", "", "20.00 ", ".00 ", "20.00 ", ".00 ", ".00 ", "8.00 ",
                                   "20.00 "}));
    EXPECT_EQ(rep.build.DivGraphCount, 2);
    EXPECT_EQ(SS1.textRC(11, 1), "Term Deposits");
    EXPECT_EQ(row(15), QStringList({"TD1", "Bank Term Deposit", "1/9/03", "", "12.34 ", ".00 ", "", "", "",
                                    "(12.34)"}));
    EXPECT_TRUE(red(15, 10));
    EXPECT_EQ(row(17), QStringList({"Total", "Term Deposits", "", "", "12.34 ", ".00 ", "", "", "", "(12.34)"}));
    EXPECT_TRUE(red(17, 10));
    // 20 - 12.34; the income in all is never red.
    EXPECT_EQ(SS1.textRC(19, 10), "7.66 ");
    EXPECT_EQ(SS1.maxRow(), 19);
}

TEST_F(Income, WithoutDepositsTheIncomeFollowsTheDividends)
{
    dividends({dividend("XYZ", "20030815", 10, 0, 0, 4.29)});
    build();
    EXPECT_EQ(row(5), QStringList({"XYZ", "XYZ Holdings", "15/8/03", "10.00 ", "", "10.00 ", "4.29 ", "", "", "10.00 "}));
    EXPECT_EQ(SS1.textRC(8, 2), "Dividends");
    EXPECT_EQ(SS1.textRC(12, 2), "Income");
    EXPECT_EQ(SS1.textRC(12, 10), "10.00 ");
    EXPECT_EQ(SS1.maxRow(), 12);
    EXPECT_FALSE(QFile::exists(app.settings.DataPath + "DORI12.DEP"));  // reading creates nothing
    EXPECT_EQ(rep.IncomeTotalRow, 0);
}

// After every year-end clearance the dividend file is empty until the first dividend, and the
// report then said "No Dividend data in file ...DORI12.DIV" over an empty grid: the interest a
// deposit received since was missing. The deposits and the income in all are shown whatever
// the dividend file holds, the dividends a total of nothing, without a message; only where the
// deposits show nothing either is there the message and no report.
TEST_F(Income, AfterAClearanceTheDepositInterestWasHiddenByTheEmptyDividendFile)
{
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "no dividend file" : "a dividend file emptied");
        prompter.clear();
        SS1.clearContents();
        QFile::remove(app.settings.DataPath + "DORI12.DIV");
        if (!missing)
            dividends({});
        period("20040701", "20050630");
        // The clearance's balance carried forward, then the year's interest.
        deposits({vemo::testing::dep("TD1", "20040630", "C", "B/Fwd", 10239),
                  deposit("TD1", "20040930", 150)});
        build();
        EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join('\n').toStdString();
        EXPECT_EQ(row(1), QStringList({"Dividends", "", "", "", "", "", "", "", "", ""}));
        EXPECT_EQ(SS1.textRC(2, 10), "Net Cash");
        // No group of an empty file: the headings, an empty row and the total of nothing.
        EXPECT_EQ(row(5), QStringList({"Total", "Dividends", "", ".00 ", ".00 ", ".00 ", ".00 ", ".00 ", ".00 ", ".00 "}));
        EXPECT_EQ(SS1.textRC(7, 1), "Term Deposits");
        EXPECT_EQ(row(11), QStringList({"TD1", "Bank Term Deposit", "30/9/04", "", ".00 ", "150.00 ", "", "", "",
                                        "150.00 "}));
        EXPECT_EQ(row(13), QStringList({"Total", "Term Deposits", "", "", ".00 ", "150.00 ", "", "", "", "150.00 "}));
        EXPECT_EQ(row(15), QStringList({"Total", "Income", "", "", "", "", "", "", "", "150.00 "}));
        EXPECT_EQ(SS1.maxRow(), 15);
        ASSERT_EQ(rep.build.DivGraphCount, 1);
        EXPECT_EQ(rep.build.DivGraphItems[0].Code, "TD1     ");
        EXPECT_FALSE(missing && QFile::exists(app.settings.DataPath + "DORI12.DIV"));  // reading creates nothing
    }
}

// Where the dividend file is empty and no deposit has interest or costs in the period (none at
// all, one outside it, deposits and withdrawals alone), there is nothing to report: the message
// names the file, and the grid stays empty.
TEST_F(Income, NoDividendsAndNoDepositIncomeShowTheMessageAndNothingElse)
{
    const struct {
        const char* what;
        std::vector<DepRecord> deposits;
    } cases[] = {
        {"no deposits", {}},
        {"interest before the period", {deposit("TD1", "20040630", 250)}},
        {"deposits and withdrawals only",
         {vemo::testing::dep("TD1", "20040701", "C", "", 500), vemo::testing::dep("TD1", "20040801", "W", "", -500)}},
    };
    period("20040701", "20050630");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.clear();
        dividends({});
        deposits(c.deposits);
        build();
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages()[0], "No Dividend data in file " + app.settings.DataPath + "DORI12.DIV");
        EXPECT_EQ(prompter.lastMessage()->title, "Dividends");
        EXPECT_EQ(SS1.maxRow(), 1);
        EXPECT_EQ(SS1.maxCol(), 10);
        EXPECT_EQ(row(1), QStringList(10, QString()));
        EXPECT_EQ(rep.build.DivGraphCount, 0);
    }
}

TEST_F(Income, ARebuildGivesTheSameTotalsAtTheFirstBuildsHeight)
{
    dividends({dividend("XYZ", "20030815", 10, 0)});
    deposits({deposit("TD1", "20030901", 5)});
    build();
    const int firstHeight = SS1.rowHeight(18);
    const int firstTitle = SS1.rowHeight(8);
    rep.ReportBuilt = 1;
    SS1.clearContents();
    SS1.setMaxRow(1);
    build();
    EXPECT_EQ(SS1.textRC(18, 10), "15.00 ");
    EXPECT_EQ(SS1.textRC(8, 10), "10.00 ");
    EXPECT_EQ(SS1.rowHeight(18), firstHeight);
    EXPECT_EQ(firstHeight, 2 * DefaultReportRowHeight);
    EXPECT_EQ(SS1.rowHeight(8), firstTitle);
    EXPECT_EQ(rep.build.DivGraphCount, 2);
}

TEST_F(Income, APartRecordFileEndsTheBuildWithItsMessage)
{
    dividends({dividend("XYZ", "20030815", 10, 0)});
    writeData("DORI12.DEP", QByteArray(50, ' '));
    build();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    // The dividends stay; no deposit section and no income row.
    EXPECT_EQ(SS1.textRC(8, 2), "Dividends");
    EXPECT_EQ(SS1.maxRow(), 10);
}
