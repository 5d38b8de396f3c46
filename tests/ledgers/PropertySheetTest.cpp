// The property grid: per property its heading, in the report its purchases, the subtotals of
// its expenses and rent and its net income, in the list its numbered transactions.
#include "ledgers/Ledgers.h"
#include "support/GoldenCsv.h"
#include "support/LedgerFixtures.h"

using namespace vemo;
using vemo::testing::misc;
using vemo::testing::MatchesGoldenCsv;
using vemo::testing::pro;

namespace {

class PropertySheet : public LedgerFixture {
protected:
    Sheet grid;
    PropertyLedger ledger{app, grid};

    QString at(int r, int c) const { return grid.textRC(r, c); }
    // Column 5 and the amounts of columns 6 to 12.
    QStringList row(int r) const
    {
        QStringList out;
        for (int c = ProCol::Details; c <= ProCol::Net; ++c)
            out << at(r, c);
        return out;
    }
    void unit5()
    {
        names({misc("P1", "Unit 5")});
        property({pro("P1", "20030801", "E", "Rates", 500, 50), pro("P1", "20030901", "E", "Water", 200, 20),
                  pro("P1", "20031001", "R", "Rent", 1500)});
    }
};

} // namespace

TEST_F(PropertySheet, ReportSubtotalsExpensesAndRentAndNetsTheIncome)
{
    unit5();
    show("R");
    ASSERT_TRUE(ledger.load());
    EXPECT_EQ(ledger.caption(), QString(" PROPERTY REPORT"));
    EXPECT_FALSE(ledger.editable());
    ASSERT_EQ(grid.maxRow(), 13);
    EXPECT_EQ(at(3, ProCol::Code), QString("P1"));
    EXPECT_EQ(at(3, ProCol::Details), QString("Unit 5"));
    // No purchase, sale or loan: no detail rows; one subtotal per expense group, then the rent.
    EXPECT_EQ(row(5), QStringList({"Rates", "", "", "", "500.00", "", "", ""}));
    EXPECT_EQ(row(7), QStringList({"Water", "", "", "", "200.00", "", "", ""}));
    EXPECT_EQ(row(9), QStringList({"Total Rent", "", "", "", "", "", "1500.00", ""}));
    // Net income 1500 - 700 - 70 = 730.
    EXPECT_EQ(row(11), QStringList({"Totals P1", ".00 ", ".00 ", ".00 ", "700.00 ", "70.00 ", "1500.00 ", "730.00 "}));
    EXPECT_EQ(row(13), QStringList({"OVERALL TOTALS", ".00 ", ".00 ", ".00 ", "700.00 ", "70.00 ", "1500.00 ", "730.00 "}));
    for (int r : {2, 4, 6, 8, 10, 12})
        EXPECT_TRUE(row(r).join("").isEmpty()) << r;
    EXPECT_TRUE(grid.colHidden(ProCol::Date));
    EXPECT_TRUE(grid.colHidden(ProCol::Type));
    EXPECT_FALSE(grid.colHidden(ProCol::Net));
    EXPECT_EQ(grid.colText(ProCol::Purchase), QString(" Purchase "));
    EXPECT_EQ(grid.colText(ProCol::Date), QString());
    for (int r = 1; r <= grid.maxRow(); ++r)
        EXPECT_EQ(grid.rowTag(r), 0) << r;  // no report row stands for a record
}

TEST_F(PropertySheet, ListNumbersEveryTransaction)
{
    unit5();
    show("T");
    ASSERT_TRUE(ledger.load());
    EXPECT_EQ(ledger.caption(), QString(" PROPERTY TRANSACTIONS"));
    EXPECT_TRUE(ledger.editable());
    ASSERT_EQ(grid.maxRow(), 10);
    EXPECT_EQ(at(3, ProCol::Details), QString("Unit 5"));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(at(3 + n, ProCol::Item), QString::number(n));
        EXPECT_TRUE(ledger.isTransactionRow(3 + n));
    }
    EXPECT_EQ(at(4, ProCol::Date), QString("1/8/03"));
    EXPECT_EQ(at(4, ProCol::Type), QString("E"));
    EXPECT_EQ(row(4).mid(0, 7), QStringList({"Rates", "", "", "", "500.00 ", "50.00 ", ""}));
    EXPECT_TRUE(row(7).join("").isEmpty());
    EXPECT_EQ(row(8).mid(0, 7), QStringList({"Totals P1", ".00 ", ".00 ", ".00 ", "700.00 ", "70.00 ", "1500.00 "}));
    EXPECT_TRUE(grid.colHidden(ProCol::Net));
    EXPECT_EQ(grid.style(4, ProCol::Item).fillColour, LedgerEditedShade);
    EXPECT_EQ(grid.activeRow(), 4);
}

TEST_F(PropertySheet, ReportOfTwoPropertiesAgainstItsGoldenFile)
{
    // P1 bought on a loan, let and partly sold; P2 with blank expense details and a
    // negative rent adjustment; P3 is not in the code list; a deleted record is left out.
    names({misc("P1", "Unit 5, 12 Smith St"), misc("P2", "Farm")});
    std::vector<ProRecord> recs{pro("P1", "20020101", "A", "Purchase", 250000, 0, 200000),
                                pro("P1", "20030801", "E", "Agent", 100, 10),
                                pro("P1", "20030901", "E", "Agent", 120, 12),
                                pro("P1", "20030915", "E", "Rates", 300),
                                pro("P1", "20031001", "R", "Rent", 1200),
                                pro("P1", "20031101", "R", "Rent", 1200),
                                pro("P1", "20040301", "X", "Part sale", 50000),
                                pro("P2", "20030801", "E", "", 40, 4),
                                pro("P2", "20031001", "R", "Rent", -25),
                                pro("P3", "20031001", "E", "Repairs", 75),
                                pro("P3", "20031101", "E", "Gone", 999)};
    recs.back().RecStatus = "X";
    property(recs);
    show("R");
    ASSERT_TRUE(ledger.load());
    EXPECT_TRUE(MatchesGoldenCsv(grid, "property-report.csv"));
    // (1200+1200-25) - (100+120+300+40+75) - (10+12+4) = 1714
    EXPECT_EQ(at(grid.maxRow(), ProCol::Net), QString("1714.00 "));
    int p2 = 0;
    for (int r = 1; r <= grid.maxRow(); ++r)
        if (at(r, ProCol::Details) == "Totals P2")
            p2 = r;
    ASSERT_GT(p2, 0);
    EXPECT_EQ(at(p2, ProCol::Income), QString("(25.00)"));
    EXPECT_EQ(grid.fontRC(p2, ProCol::Income).colour, LedgerNegativeColour);
}

TEST_F(PropertySheet, ExpenseSubtotalNeverStandsBetweenTwoProperties)
{
    names({misc("P1", "Unit 5"), misc("P2", "Farm")});
    property({pro("P1", "20030801", "A", "Buy", 1000), pro("P2", "20030801", "E", "Rates", 50)});
    show("R");
    ASSERT_TRUE(ledger.load());
    QStringList details;
    for (int r = 1; r <= grid.maxRow(); ++r)
        if (!at(r, ProCol::Details).isEmpty())
            details << at(r, ProCol::Details);
    EXPECT_EQ(details, QStringList({"Unit 5", "Buy", "Totals P1", "Farm", "Rates", "Totals P2", "OVERALL TOTALS"}));
}

// A property with nothing in the period closed the one before it, and the end of the listing
// closed that one a second time with a Totals row of nothing.
TEST_F(PropertySheet, APropertyWithNothingInThePeriodAddsNoSecondTotalsRow)
{
    property({pro("P1", "20030801", "A", "Buy", 1000), pro("P2", "20040801", "E", "Rates", 50)});
    app.today = [] { return QDate(2004, 7, 20); };
    for (const char* mode : {"R", "T"}) {
        SCOPED_TRACE(mode);
        show(mode, "20030701", "20040630");
        ASSERT_TRUE(ledger.load());
        EXPECT_EQ(textsHolding(grid, ProCol::Details, "Totals"), QStringList({"Totals P1", "OVERALL TOTALS"}));
    }
}

TEST_F(PropertySheet, PeriodAndTheAsAtCopy)
{
    unit5();
    int copies = 0;
    ledger.setAsAtCopy([&](App&, const QString& asAt) -> std::optional<QString> {
        ++copies;
        EXPECT_EQ(asAt, QString("20031001"));
        return QStringLiteral("TempPRO.tmp");
    });
    vemo::testing::writeRecords(path("TempPRO.tmp"), std::vector<ProRecord>{pro("P9", "20030901", "E", "Copy", 1)});
    app.today = [] { return QDate(2003, 10, 4); };  // 3 days after the end: the file itself
    show("R", "20030901", "20031001");
    ASSERT_TRUE(ledger.load());
    EXPECT_EQ(ledger.gridFile(), QString("DORI3.PRO"));
    EXPECT_EQ(ledger.caption(), QString(" PROPERTY REPORT   1/9/03 to 1/10/03"));
    // Rates lies before the period: only Water and the rent.
    EXPECT_EQ(at(5, ProCol::Details), QString("Water"));
    EXPECT_EQ(at(9, ProCol::Details), QString("Totals P1"));
    EXPECT_EQ(at(9, ProCol::Expenses), QString("200.00 "));
    app.today = [] { return QDate(2003, 10, 5); };  // 4 days: the copy
    ASSERT_TRUE(ledger.load());
    EXPECT_EQ(ledger.gridFile(), QString("TempPRO.tmp"));
    EXPECT_EQ(at(3, ProCol::Code), QString("P9"));
    EXPECT_EQ(copies, 1);
}

TEST_F(PropertySheet, EmptyFileIsToldWithItsName)
{
    property({});
    show("T");
    EXPECT_FALSE(ledger.load());
    EXPECT_EQ(prompter.lastMessage()->text, QString(" No Property data in file DORI3.PRO"));
    EXPECT_EQ(prompter.lastMessage()->title, QString("PROPERTY"));
    EXPECT_EQ(grid.maxRow(), 1);
}
