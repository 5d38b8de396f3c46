// The GST-paid report: its four sections, the lines and their particulars, the totals and
// the period.
#include "reports/GstReport.h"
#include "reports/PositionBuilderFixture.h"
#include "support/GoldenCsv.h"

using namespace vemo;
using namespace vemo::testing;

namespace {

EqyRecord equity(const char* type, const char* units, const char* code, const char* gst, const char* date = "20030801")
{
    EqyRecord r = trade(code, date, type, units, "0");
    r.GSTPaid = m(gst);
    return r;
}

OptRecord option(const char* kind, const char* contracts, const char* gst)
{
    OptRecord r;
    r.Code = QStringLiteral("XYZ");
    r.TranDate = QStringLiteral("20030901");
    r.OptKind = QString::fromLatin1(kind);
    r.Contracts = m(contracts);
    r.GSTPaid = m(gst);
    return r;
}

DepRecord deposit(const char* type, const char* amount, const char* costs, const char* gst, const char* details = "")
{
    DepRecord r;
    r.Code = QStringLiteral("TD1");
    r.TranDate = QStringLiteral("20031001");
    r.TranType = QString::fromLatin1(type);
    r.DepAmount = m(amount);
    r.DepCosts = m(costs);
    r.Details = QString::fromLatin1(details);
    r.GSTPaid = m(gst);
    return r;
}

ProRecord property(const char* type, const char* gst, const char* details = "")
{
    ProRecord r;
    r.Code = QStringLiteral("HOUSE1");
    r.TranDate = QStringLiteral("20031101");
    r.TranType = QString::fromLatin1(type);
    r.Details = QString::fromLatin1(details);
    r.GSTPaid = m(gst);
    return r;
}

class GstReportTest : public PositionBuilderFixture {
protected:
    void buildGst() { build("GSTRep", ShowGSTReport); }
    QStringList column2() const
    {
        QStringList out;
        for (int r = 1; r <= sheet.maxRow(); ++r)
            out << sheet.textRC(r, 2);
        return out;
    }
};

} // namespace

TEST_F(GstReportTest, OneLineInEachFileGivesTheFourSectionsAndTheTotal)
{
    write<EqyRecord>("DORI3.EQY", {equity("B", "1000", "BHP", "2.72"), equity("S", "400", "BHP", "1.09")});
    write<OptRecord>("DORI3.OPT", {option("WC", "5", "0.55")});
    write<DepRecord>("DORI3.DEP", {deposit("C", "5000", "0", "1.10")});
    ProRecord rent = property("R", "0.5", "Rent Jan");
    rent.RentReceived = m("1200");
    write<ProRecord>("DORI3.PRO", {rent});
    buildGst();

    EXPECT_EQ(rep.caption, " GST Paid Report - All Transactions");
    EXPECT_EQ(column2(), QStringList({"Equities", "Bought 1000  BHP", "Sold 400  BHP", "Total GST Equities", "",
                                      "Put & Call Options", "Call Written 5  XYZ", "Total GST Options", "",
                                      "I.B. Deposits", "Deposit TD1", "Total GST I.B. Deposits", "", "Property",
                                      "Rent Jan HOUSE1", "Total GST Property", "", "Total GST Paid", ""}));
    EXPECT_EQ(sheet.maxRow(), 19);
    EXPECT_EQ(rowTexts(2), QStringList({"1/8/03", "Bought 1000  BHP", "2.72"}));
    EXPECT_EQ(rowTexts(4), QStringList({"", "Total GST Equities", "3.81"}));
    EXPECT_EQ(rowTexts(15), QStringList({"1/11/03", "Rent Jan HOUSE1", ".50"}));
    EXPECT_EQ(rowTexts(18), QStringList({"", "Total GST Paid", "5.96"}));  // 3.81 + .55 + 1.10 + .50
    const std::pair<int, int> styles[] = {{1, ReportElement::SubHeadings}, {2, ReportElement::BodyText},
                                          {4, ReportElement::SubTotals}, {18, ReportElement::OverallTotals}};
    for (const auto& [row, element] : styles)
        EXPECT_EQ(styleOf(row), element) << row;
    // The window's alignment for the key.
    EXPECT_EQ(sheet.style(2, 1).hAlign, HAlign::Center);
    EXPECT_EQ(sheet.style(2, 3).hAlign, HAlign::Right);
}

TEST_F(GstReportTest, EveryFileEmptyLeavesOnlyTheTotal)
{
    buildGst();
    EXPECT_TRUE(rowTexts(1).isEmpty());
    EXPECT_EQ(rowTexts(2), QStringList({"", "Total GST Paid", ".00"}));
    EXPECT_EQ(sheet.maxRow(), 3);
    for (const char* name : {"DORI3.EQY", "DORI3.OPT", "DORI3.DEP", "DORI3.PRO"})
        EXPECT_FALSE(has(name)) << name;
}

TEST_F(GstReportTest, ThePeriodTheRulesOfEachKindAndTheTotalsMatchTheGoldenReport)
{
    // In the period 1/7/03 to 30/6/04, both ends included. Records that pay GST without a
    // line of their own still count in the totals: a memo, the exercise of a written call,
    // an expiry, a deposit entry of no amount, interest without costs, a purchase without a
    // price. A record without GST, one outside the period and one marked for deletion
    // neither show nor count.
    EqyRecord deleted = equity("B", "5", "DEL", "99");
    deleted.RecStatus = QStringLiteral("X");
    write<EqyRecord>("DORI3.EQY", {equity("1", "2.5", "ABC", "0.05", "20030701"), equity("M", "0", "ABC", "0.30"),
                                   equity("B", "100", "CBA", "0", "20031001"), equity("S", "0", "CBA", "-1.25", "20040630"),
                                   equity("B", "100", "CBA", "7", "20040701"), deleted});
    write<OptRecord>("DORI3.OPT", {option("EC", "2", "0.20"), option("CX", "2", "0.20"), option("BP", "3", "0.33")});
    write<DepRecord>("DORI3.DEP", {deposit("C", "-200", "0", "0.10"), deposit("C", "0", "0", "0.40"),
                                   deposit("I", "0", "0", "0.70", "Interest"),
                                   deposit("I", "0", "5.50", "0.50", "Account fee")});
    ProRecord noPrice = property("A", "9.00");
    ProRecord bought = property("A", "10.00");
    bought.PurchasePrice = m("250000");
    ProRecord sold = property("X", "12.345");
    sold.SalePrice = m("300000");
    ProRecord expense = property("E", "3.333", "Rates");
    expense.Expense = m("36.66");
    write<ProRecord>("DORI3.PRO", {noPrice, bought, sold, expense});
    app.report.AllTrans = false;
    app.report.RangeFrom = QStringLiteral("20030701");
    app.report.RangeTo = QStringLiteral("20040630");
    buildGst();

    EXPECT_EQ(rep.caption, " GST Paid Report  1/7/03 - 30/6/04");
    EXPECT_TRUE(MatchesGoldenCsv(sheet, "gst-report.csv"));
}

// A deposit typed "c" or "i" in the deposits window got no line where the valuation and the
// bank postings took it for a "C" or an "I": the type is read one way everywhere.
TEST_F(GstReportTest, ADepositTypedInSmallLettersGotNoLine)
{
    EXPECT_EQ(GstParticulars(deposit("c", "500", "0", "0.10")), "Deposit TD1");
    EXPECT_EQ(GstParticulars(deposit("c", "-500", "0", "0.10")), "Withdrawal TD1");
    EXPECT_EQ(GstParticulars(deposit("i", "0", "5.50", "0.50", "Account fee")), "Account fee TD1");
    EXPECT_EQ(GstParticulars(deposit("W", "500", "0", "0.10")), "");  // any other type: no line
}

TEST_F(GstReportTest, AFileOfPartialLengthEndsTheReportWithItsMessage)
{
    write<EqyRecord>("DORI3.EQY", {equity("B", "1000", "BHP", "2.72")});
    dir.write(QStringLiteral("DORI3.OPT"), QByteArray(OptRecord::Length + 1, ' '));
    buildGst();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    EXPECT_EQ(sheet.textRC(3, 2), "Total GST Equities");  // the equities section stays
    EXPECT_EQ(sheet.maxRow(), 5);                          // and nothing follows it
}
