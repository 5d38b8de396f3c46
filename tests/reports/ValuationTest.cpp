// The portfolio valuation and the valuation by industry on small portfolios: parcels and
// code summaries, the report groups, bank accounts and deposits, the portfolio value and the
// shares of it, the files it refuses and the files it leaves alone.
#include "reports/Valuation.h"
#include "adjust/Recalc.h"
#include "reflists/ReportGroups.h"
#include "portfolio/AsxCodeList.h"
#include "portfolio/Sorts.h"
#include "reports/PositionReportPrint.h"
#include "print/PageSetup.h"
#include "support/GoldenCsv.h"
#include "support/RecordingPrinter.h"
#include "support/PdfWords.h"
#include "support/ReadCuts.h"
#include <cstring>
#include "print/PrintDevice.h"
#include "reports/PositionBuilderFixture.h"
#include "support/BankFixtures.h"
#include "support/LedgerFixtures.h"

using namespace vemo;
using vemo::testing::asx;
using vemo::testing::dep;
using vemo::testing::eqyRow;
using vemo::testing::MatchesGoldenCsv;
using vemo::testing::misc;
using vemo::testing::posting;
using vemo::testing::slot;

namespace {

// Portfolio 3 "Family" with its share trades, bank accounts, deposits and a price list of
// 5 July 2004, valued as the window values it.
class Valuation : public PositionBuilderFixture {
protected:
    Valuation() { app.settings.SysPath = app.settings.DataPath; }

    void equities(const std::vector<EqyRecord>& recs) { write(QStringLiteral("DORI3.EQY"), recs); }
    void codeList(const std::vector<AsxRecord>& recs) { write(AsxCodesFile, recs); }
    void prices(const QByteArray& lines) { writeValues(QStringLiteral("05JUL04.mv"), lines); }
    void depositFile(const std::vector<DepRecord>& recs) { write(QStringLiteral("DORI3.DEP"), recs); }
    void names(const std::vector<MiscRecord>& recs) { write(MiscCodesFile, recs); }
    void bankList(const std::vector<BankListRecord>& recs) { write(QStringLiteral("DORI3.BNK"), recs); }
    void ledger(int account, const std::vector<BankTxRecord>& recs) { write(QStringLiteral("Bank3.b%1").arg(account), recs); }
    void groups(const QByteArray& text) { dir.write(RepGroupFile, text); }

    // The report of `key` on the 5 July 2004 list.
    void build(const char* key, bool totalsOnly = false)
    {
        app.report.RepKey = QString::fromLatin1(key);
        rep.MVFile = QStringLiteral("05JUL04.mv");
        rep.RepDate = QStringLiteral("5/7/04");
        rep.PriceDateYmd = QStringLiteral("20040705");
        rep.TotalsOnly = totalsOnly;
        PositionBuilderFixture::build(key, ShowValue);
    }

    QString at(int r, int c) const { return sheet.textRC(r, c); }
    // The texts of columns 1 to 11 of a row.
    QStringList row(int r) const
    {
        QStringList out;
        for (int c = 1; c <= 11; ++c)
            out << sheet.textRC(r, c);
        return out;
    }
    // The first row whose columns 1 and 2 are these texts; 0 when none is.
    int find(const QString& c1, const QString& c2) const
    {
        for (int r = 1; r <= sheet.maxRow(); ++r)
            if (sheet.textRC(r, 1) == c1 && sheet.textRC(r, 2) == c2)
                return r;
        return 0;
    }
    bool isRed(int r, int c) const { return colourOf(r, c) == ReportColour::DarkRed; }
    bool rowEmpty(int r) const { return rowTexts(r).isEmpty(); }

    // XYZ: one buy of 1,000 units for 2,500.00, priced at 3.00.
    void oneBuy()
    {
        codeList({asx("XYZ", "XYZ Ltd")});
        equities({eqyRow("XYZ", "20030701", "B", 1000, 1000, 2500, 2.5f)});
        prices("XYZ,3.00\r\n");
    }
    // Account 1 "Cheque": 1,500 in, 500 out; deposit TD1 "ANZ Term": 1,000 in, 50 interest, 10 costs.
    void bankAndDeposit()
    {
        bankList({slot("06 123", "Everyday", "Cheque")});
        ledger(1, {posting("20040601", "Pay", 0, 1500), posting("20040630", "Rent", 500, 0)});
        depositFile({dep("TD1", "20040101", "C", "Open", 1000), dep("TD1", "20040630", "I", "Interest", 0, 50, 10)});
        names({misc("TD1", "ANZ Term")});
    }
    QStringList graph() const
    {
        QStringList out;
        for (const GraphItem& g : rep.graph)
            out << QStringLiteral("%1 %2").arg(g.Code).arg(double(g.Value));
        return out;
    }
};

} // namespace

TEST_F(Valuation, OneBuyGivesItsParcelItsCodeSummaryAndTheEquitiesTotal)
{
    oneBuy();
    build("Value");
    EXPECT_EQ(rep.caption, "Portfolio Valuation @ 5/7/04");
    EXPECT_EQ(at(1, 2), "Holdings");
    EXPECT_EQ(styleOf(1), ReportElement::SubHeadings);
    EXPECT_EQ(at(2, 1), "ASX\nCode");
    EXPECT_EQ(styleOf(2), ReportElement::ColumnHeadings);
    // 1000 x 3.00 = 3000.00; 3000 - 2500 = 500.00; 500 / 2500 = 20%
    EXPECT_EQ(row(3), QStringList({"XYZ", "XYZ Ltd", "1/7/03", "1000", "2.50", "2500.00", "3.00", "3000.00",
                                   "500.00", "20.00% ", ""}));
    EXPECT_EQ(styleOf(3), ReportElement::BodyText);
    EXPECT_EQ(row(4), QStringList({"Total", "", "", "1000", "2.5000 ", "2500.00", "3.00", "3000.00", "500.00",
                                   "20.00%", "100.00% "}));
    EXPECT_EQ(styleOf(4), ReportElement::SubTotals);
    EXPECT_TRUE(rowEmpty(5));
    EXPECT_EQ(row(6), QStringList({"Total", "Equities", "", "", "", "2500.00", "", "3000.00", "500.00", "20.00% ",
                                   "100.00% "}));
    EXPECT_EQ(styleOf(6), ReportElement::SubTotals);
    // No bank list, no deposits: the total stands three rows below the equities.
    EXPECT_EQ(find("Total", "Portfolio Value"), 9);
    EXPECT_EQ(row(9), QStringList({"Total", "Portfolio Value", "", "", "", "", "", "3000.00", "", "", "100.00% "}));
    EXPECT_EQ(styleOf(9), ReportElement::OverallTotals);
    EXPECT_EQ(graph(), QStringList({"XYZ 3000"}));
    // The amounts are kept as numbers beside their texts.
    EXPECT_EQ(sheet.money(3, 8), Money::fromInt(3000));
    EXPECT_EQ(sheet.money(9, 11), Money::fromInt(100));
    // The printout heads its own pages: the Holdings title and headings are for the screen.
    EXPECT_EQ(sheet.rowTag(1), ScreenOnlyRow);
    EXPECT_EQ(sheet.rowTag(2), ScreenOnlyRow);
    EXPECT_EQ(sheet.rowTag(3), 0);
    EXPECT_EQ(rep.ValueHeadingRows, (std::array<int, 3>{2, 0, 0}));
    // Nothing is created by reading.
    for (const char* name : {"DORI3.BNK", "DORI3.DEP", "MisCodes.DAT", "RepGroup.dat"})
        EXPECT_FALSE(has(name)) << name;
    EXPECT_FALSE(shell.box.open);
    EXPECT_EQ(shell.box.log.first(), "start:Portfolio Value|Loading - wait");
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(Valuation, ParcelsOfEachKindAndTheirCodeSummaries)
{
    codeList({asx("AAA", "Alpha"), asx("BBB", "Beta"), asx("CCC", "Gamma")});
    equities({
        eqyRow("AAA", "20030101", "B", 1000, 1000, 2500, 2.5f),
        // BBB: a whole parcel, a half-sold one, its sale, a parcel without cost.
        eqyRow("BBB", "20030101", "B", 1000, 1000, 1029.95, 1.02995f),
        eqyRow("BBB", "20030201", "B", 1000, 500, 2400, 2.4f),
        eqyRow("BBB", "20030301", "S", 500, 0, 1100, 0, 0, 1, "20030201"),
        eqyRow("BBB", "20030401", "B", 200, 200, 0, 0),
        // CCC: an instalment parcel and its two later instalments; not in the price list.
        eqyRow("CCC", "20030101", "1", 1000, 1000, 1500, 1.5f),
        eqyRow("CCC", "20030601", "2", 1000, 0, 1000, 0, 0, 1, "20030101"),
        eqyRow("CCC", "20031001", "3", 1000, 0, 500, 0, 0, 1, "20030101"),
        // DDD all sold; EEE marked for deletion.
        eqyRow("DDD", "20030101", "B", 100, 0, 100, 1.0f),
        eqyRow("DDD", "20030201", "S", 100, 0, 150, 0, 0, 1, "20030101"),
    });
    {
        EqyRecord gone = eqyRow("EEE", "20030101", "B", 100, 100, 100, 1.0f);
        gone.RecStatus = QStringLiteral("X");
        auto recs = vemo::testing::readRecords<EqyRecord>(path("DORI3.EQY"));
        recs.push_back(gone);
        equities(recs);
    }
    prices("AAA,2.1875\r\nBBB,.45\r\nEEE,9\r\n");
    build("Value");
    EXPECT_TRUE(MatchesGoldenCsv(sheet, "valuation-parcels.csv"));

    // 1000 x 2.1875 = 2187.50 against 2500: a loss of 12.5 %.
    const int aaa = find("AAA", "Alpha");
    ASSERT_GT(aaa, 0);
    EXPECT_EQ(at(aaa, 10), "(12.50%)");
    EXPECT_EQ(at(aaa + 1, 10), "-12.50%");
    for (int r : {aaa, aaa + 1}) {
        EXPECT_TRUE(isRed(r, 9)) << r;
        EXPECT_TRUE(isRed(r, 10)) << r;
        EXPECT_FALSE(isRed(r, 8)) << r;
    }
    // Half of 1,000 units sold: 500 x 2.40 = 1200.00, not the whole 2,400.
    EXPECT_EQ(row(aaa + 4).mid(3, 4), QStringList({"500", "2.40", "1200.00", ".45"}));
    // A parcel that cost nothing gains 100 %.
    EXPECT_EQ(at(aaa + 5, 6), ".00");
    EXPECT_EQ(at(aaa + 5, 10), "100.00% ");
    // The instalments add to their parcel: 1500 + 1000 + 500. Unpriced, it once showed a value
    // of .00 and a loss of 100 %, counted in the totals: no value, profit or percent now, and
    // the totals leave it out and say so.
    const int ccc = find("CCC", "Gamma");
    const QStringList unpriced{"3000.00", "no price", "no price", "no price", "no price"};
    EXPECT_EQ(row(ccc).mid(5, 5), unpriced);
    EXPECT_EQ(row(ccc + 1).mid(5, 5), unpriced);
    EXPECT_EQ(at(ccc + 1, 11), "");  // no share of the portfolio
    const int equities = find("Total", "Equities");
    // Cost 2500.00 + 2229.95 + 3000.00; value 2187.50 + 765.00; profit -312.50 - 1464.95 over
    // the priced cost 4729.95: -37.58 %
    EXPECT_EQ(row(equities).mid(5, 5), QStringList({"7729.95", "", "2952.50", "-1777.45", "(37.58%)"}));
    EXPECT_EQ(at(equities, 3), "1 left out");  // after the label
    EXPECT_EQ(find("DDD", ""), 0);
    EXPECT_EQ(find("EEE", ""), 0);
    // The equities total is never red.
    const int total = find("Total", "Equities");
    for (int c = 1; c <= 11; ++c)
        EXPECT_FALSE(isRed(total, c)) << c;
    // One graph item per code with a value, largest first.
    EXPECT_EQ(graph(), QStringList({"AAA 2187.5", "BBB 765"}));
}

TEST_F(Valuation, BankAccountsAndTermDepositsJoinThePortfolioValueAndItsShares)
{
    oneBuy();
    bankAndDeposit();
    build("Value");
    EXPECT_TRUE(MatchesGoldenCsv(sheet, "valuation-banks-deposits.csv"));
    const int bankHead = find("", "Bank Accounts");
    ASSERT_EQ(bankHead, 8);
    EXPECT_EQ(styleOf(bankHead), ReportElement::SubHeadings);
    EXPECT_EQ(row(9), QStringList({"Code", "Account Type", "Date", "", "", "", "", "Balance", "", "", "% Assets"}));
    EXPECT_EQ(row(10).mid(0, 3), QStringList({"1", "Cheque", "30/6/04"}));
    EXPECT_EQ(at(10, 8), "1000.00");
    EXPECT_EQ(row(12).mid(0, 2), QStringList({"Total", "Bank Accounts"}));
    // The deposits: an empty row under their headings; 1000 + 50 - 10 = 1040.00.
    EXPECT_EQ(at(14, 2), "Term Deposits");
    EXPECT_EQ(at(15, 2), "Deposit Type");
    EXPECT_TRUE(rowEmpty(16));
    EXPECT_EQ(row(17).mid(0, 3), QStringList({"TD1", "ANZ Term", "30/6/04"}));
    EXPECT_EQ(at(17, 8), "1040.00");
    EXPECT_EQ(row(19).mid(0, 2), QStringList({"Total", "Term Deposits"}));
    EXPECT_EQ(at(19, 8), "1040.00");
    // 3000 + 1000 + 1040 = 5040.00
    ASSERT_EQ(find("Total", "Portfolio Value"), 22);
    EXPECT_EQ(at(22, 8), "5040.00");
    // 3000 / 5040 = 59.52 %, 1000 / 5040 = 19.84 %, 1040 / 5040 = 20.63 %; the equities total
    // shows its share without being counted again.
    EXPECT_EQ(at(4, 11), "59.52% ");
    EXPECT_EQ(at(6, 11), "59.52% ");
    EXPECT_EQ(at(12, 11), "19.84% ");
    EXPECT_EQ(at(19, 11), "20.63% ");
    EXPECT_EQ(at(22, 11), "100.00% ");
    EXPECT_EQ(at(10, 11), "");  // an account row when the totals carry the shares
    EXPECT_EQ(rep.ValueHeadingRows, (std::array<int, 3>{2, 9, 15}));
    // A thin line two rows above the total, a double line below it.
    EXPECT_EQ(sheet.style(20, 1).borderEdges, Edge::Bottom);
    EXPECT_EQ(sheet.style(20, 11).borderStyle, BorderLine::Thin);
    EXPECT_EQ(sheet.style(23, 1).borderEdges, Edge::Bottom);
    EXPECT_EQ(sheet.style(23, 11).borderStyle, BorderLine::Double);
    EXPECT_EQ(sheet.style(22, 1).borderEdges, 0);
    EXPECT_EQ(sheet.maxRow(), 24);
    EXPECT_EQ(graph(), QStringList({"XYZ 3000", "TD1 1040", "Bank 1000"}));
}

TEST_F(Valuation, BankAccountsShownByTheirListAndLedgers)
{
    // Slots 1 and 2 blank before the first used one; 3 named but untyped; 4 blank after a
    // used one; 5 typed without a ledger; 6 overdrawn; 11 and 12 beyond the ten slots.
    std::vector<BankListRecord> list{slot("", "", ""), slot("", "", ""), slot("", "Savings", ""), slot("", "", ""),
                                     slot("9", "Spare", "Cheque"), slot("7", "Card", "Overdraft")};
    for (int k = 7; k <= 12; ++k)
        list.push_back(slot("", "", k >= 11 ? "Extra" : ""));
    bankList(list);
    ledger(1, {posting("20040101", "x", 0, 100)});
    ledger(2, {posting("20040101", "x", 0, 100)});
    BankTxRecord dropped = posting("20040801", "gone", 0, 999);
    dropped.RecStatus = QStringLiteral("X");
    // A posting after the price date still counts; one marked for deletion does not.
    ledger(3, {posting("20040601", "in", 0, 300), posting("20040710", "later", 50, 0), dropped});
    ledger(4, {});
    ledger(6, {posting("20040620", "out", 200, 0)});
    ledger(11, {posting("20040101", "x", 0, 100)});
    ledger(12, {posting("20040101", "x", 0, 100)});
    build("Value");

    const int head = find("", "Bank Accounts");
    ASSERT_EQ(head, 3);  // no equities: two rows below the first
    EXPECT_EQ(row(5).mid(0, 3), QStringList({"3", "a/c type unknown", "10/7/04"}));
    EXPECT_EQ(at(5, 8), "250.00");
    EXPECT_EQ(row(6).mid(0, 3), QStringList({"4", "a/c type unknown", ""}));
    EXPECT_EQ(at(6, 8), ".00");
    EXPECT_EQ(row(7).mid(0, 2), QStringList({"6", "Overdraft"}));
    EXPECT_EQ(at(7, 8), "-200.00");
    EXPECT_TRUE(isRed(7, 8));
    EXPECT_FALSE(isRed(5, 8));
    // 250 + 0 - 200 = 50.00
    EXPECT_EQ(row(9).mid(0, 2), QStringList({"Total", "Bank Accounts"}));
    EXPECT_EQ(at(9, 8), "50.00");
    EXPECT_EQ(graph(), QStringList({"Bank 50"}));
    EXPECT_EQ(at(find("Total", "Portfolio Value"), 8), "50.00");
}

TEST_F(Valuation, AListShorterThanItsSlotsReadsTheMissingOnesAsBlank)
{
    bankList({slot("1", "Main", "Cheque")});
    ledger(1, {posting("20040101", "x", 0, 100)});
    ledger(2, {posting("20040101", "x", 0, 40)});
    build("Value");
    EXPECT_EQ(row(5).mid(0, 2), QStringList({"1", "Cheque"}));
    EXPECT_EQ(row(6).mid(0, 2), QStringList({"2", "a/c type unknown"}));
    EXPECT_EQ(at(8, 8), "140.00");
}

TEST_F(Valuation, BankBalancesOnlyForTheCurrentFilesOfAPortfolioWithItsOwnList)
{
    struct Case {
        bool useCurrent, limitBanks, banksShown;
    };
    for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        oneBuy();
        bankAndDeposit();
        // The shared list has accounts too.
        write(QStringLiteral("BankList.Dat"), std::vector<BankListRecord>{slot("1", "Shared", "Cheque")});
        write(QStringLiteral("Bank1.Dat"), std::vector<BankTxRecord>{posting("20040101", "x", 0, 100)});
        app.report.UseCurrent = c.useCurrent;
        app.settings.LimitBanks = c.limitBanks;
        sheet.clear();
        build("Value");
        EXPECT_EQ(find("", "Bank Accounts") > 0, c.banksShown) << c.useCurrent << c.limitBanks;
        EXPECT_EQ(at(find("Total", "Portfolio Value"), 8), c.banksShown ? "5040.00" : "4040.00");
        EXPECT_EQ(rep.caption, c.useCurrent ? "Portfolio Valuation @ 5/7/04" : "Recalculated Portfolio Valuation @ 5/7/04");
    }
}

TEST_F(Valuation, DepositsByCodeRunsWithTheirNetInterest)
{
    DepRecord gone = dep("TD3", "20040101", "C", "Gone", 100);
    gone.RecStatus = QStringLiteral("X");
    depositFile({dep("TD1", "20040101", "C", "Open", 1000), dep("TD1", "20040301", "C", "Close", -1000),
                 dep("TD2", "20040101", "C", "Open", 500), dep("TD2", "20040301", "C", "Close", -500),
                 dep("TD2", "20040301", "I", "Interest", 0, 20), gone,
                 dep("TD4", "20040201", "C", "Loan", -300)});
    names({misc("TD1", "First"), misc("TD2", "Second")});
    build("Value");
    ASSERT_EQ(at(3, 2), "Term Deposits");
    EXPECT_TRUE(rowEmpty(5));
    // Drawn out without interest: an empty row in the Body Text style.
    EXPECT_TRUE(rowEmpty(6));
    EXPECT_EQ(styleOf(6), ReportElement::BodyText);
    // Drawn out after earning 20.00: the interest stays.
    EXPECT_EQ(row(7).mid(0, 3), QStringList({"TD2", "Second", "1/3/04"}));
    EXPECT_EQ(at(7, 8), "20.00");
    // A code without a name, below zero.
    EXPECT_EQ(row(8).mid(0, 3), QStringList({"TD4", "", "1/2/04"}));
    EXPECT_EQ(at(8, 8), "-300.00");
    EXPECT_TRUE(isRed(8, 8));
    EXPECT_EQ(find("TD3", ""), 0);
    // 20 - 300 = -280.00
    EXPECT_EQ(row(10).mid(0, 2), QStringList({"Total", "Term Deposits"}));
    EXPECT_EQ(at(10, 8), "-280.00");
    EXPECT_TRUE(isRed(10, 8));
    // A portfolio value below zero: in red, no shares and no double line.
    const int total = find("Total", "Portfolio Value");
    ASSERT_EQ(total, 13);
    EXPECT_TRUE(isRed(total, 8));
    EXPECT_EQ(sheet.maxRow(), 13);
    for (int r = 1; r <= sheet.maxRow(); ++r) {
        EXPECT_EQ(at(r, 11), r == 4 ? "% Assets" : "") << r;
        EXPECT_NE(sheet.style(r, 1).borderStyle, BorderLine::Double) << r;
    }
    EXPECT_EQ(graph(), QStringList({"TD2 20", "TD4 -300"}));
}

// A deposit's interest and costs saved with a posting (the record carries the account) are in
// the bank's balance, so the deposit leaves them out; a record without an account (interest
// kept in the deposit, or a file written before) counts them as before.
TEST_F(Valuation, InterestPaidIntoABankCountsInTheBankAlone)
{
    bankList({slot("06 123", "Everyday", "Cheque")});
    // Account 1: 5,000 in, 1,000 placed in TD1, 50 interest paid in, 10 + 1 costs paid out.
    ledger(1, {posting("20040101", "Pay", 0, 5000), posting("20040102", "TD1 Deposit  ", 1000, 0),
               posting("20040630", "TD1 Interest  ", 0, 50), posting("20040630", "TD1 Costs  ", 11, 0)});
    DepRecord placed = dep("TD1", "20040102", "C", "Open", 1000);
    placed.BankAcct = QStringLiteral("1");
    DepRecord paid = dep("TD1", "20040630", "I", "Interest", 0, 50, 10, 1);
    paid.BankAcct = QStringLiteral("1");
    depositFile({placed, paid, dep("TD1", "20040701", "I", "Interest", 0, 20)});
    names({misc("TD1", "ANZ Term")});
    build("Value");
    // Bank: 5,000 - 1,000 + 50 - 11 = 4,039.00; TD1: 1,000 + 20 = 1,020.00
    EXPECT_EQ(at(find("Total", "Bank Accounts"), 8), "4039.00");
    EXPECT_EQ(at(find("TD1", "ANZ Term"), 8), "1020.00");
    // 4,039 + 1,020 = 5,059.00: the 5,000 paid in, 50 + 20 of interest, 11 of costs, once each.
    EXPECT_EQ(at(find("Total", "Portfolio Value"), 8), "5059.00");
}

// The valuation took a deposit's costs without their GST, the year-end clearance with it: the
// portfolio value dropped by the GST at the clearance with no money moving.
TEST_F(Valuation, ADepositsCostsCountWithTheirGst)
{
    depositFile({dep("TD1", "20040102", "C", "Open", 10000), dep("TD1", "20040630", "I", "Interest", 0, 100, 10, 1)});
    build("Value");
    // 10,000 + 100 - (10 + 1) = 10,089.00, the balance the clearance carries forward
    EXPECT_EQ(at(find("TD1", ""), 8), "10089.00");
    EXPECT_EQ(at(find("Total", "Term Deposits"), 8), "10089.00");
}

TEST_F(Valuation, AnAsAtValuationReadsTheRecalculatedCopiesAndHasNoBankSection)
{
    oneBuy();
    bankAndDeposit();
    equities({eqyRow("XYZ", "20030701", "B", 1000, 1000, 2500, 2.5f), eqyRow("XYZ", "20040702", "B", 100, 100, 280, 2.8f)});
    app.report.RepKey = "Value";
    ASSERT_TRUE(RecalcPortfolio(app, "20040301"));
    app.report.UseCurrent = false;
    build("Value");
    EXPECT_EQ(rep.caption, "Recalculated Portfolio Valuation @ 5/7/04");
    EXPECT_EQ(find("", "Bank Accounts"), 0);
    // The parcel bought after the date and the interest paid after it are not there.
    EXPECT_EQ(at(find("Total", ""), 4), "1000");
    EXPECT_EQ(at(find("TD1", "ANZ Term"), 8), "1000.00");
    EXPECT_EQ(at(find("Total", "Portfolio Value"), 8), "4000.00");
}

TEST_F(Valuation, TotalsOnlyShowsOneRowPerCodeAndTheirSharesMakeTheSum)
{
    oneBuy();
    bankAndDeposit();
    build("Value", true);
    EXPECT_TRUE(MatchesGoldenCsv(sheet, "valuation-totals-only.csv"));
    EXPECT_EQ(row(3), QStringList({"XYZ", "XYZ Ltd", "", "1000", "2.5000 ", "2500.00", "3.00", "3000.00", "500.00",
                                   "20.00%", "59.52% "}));
    EXPECT_EQ(styleOf(3), ReportElement::BodyText);
    EXPECT_EQ(row(4).mid(0, 2), QStringList({"Total", "Equities"}));
    EXPECT_EQ(at(4, 11), "59.52% ");
    // The account and deposit rows carry the shares; their totals show theirs too.
    EXPECT_EQ(at(find("1", "Cheque"), 11), "19.84% ");
    EXPECT_EQ(at(find("TD1", "ANZ Term"), 11), "20.63% ");
    EXPECT_EQ(at(find("Total", "Bank Accounts"), 11), "19.84% ");
    EXPECT_EQ(at(find("Total", "Portfolio Value"), 11), "100.00% ");
    EXPECT_EQ(find("Total", ""), 0);
}

TEST_F(Valuation, SharesShownRoundedStillSumToAHundred)
{
    codeList({asx("AAA", "A"), asx("BBB", "B"), asx("CCC", "C")});
    equities({eqyRow("AAA", "20030101", "B", 100, 100, 100, 1.0f), eqyRow("BBB", "20030101", "B", 100, 100, 100, 1.0f),
              eqyRow("CCC", "20030101", "B", 100, 100, 100, 1.0f)});
    prices("AAA,10\r\nBBB,10\r\nCCC,10\r\n");
    for (const bool totalsOnly : {false, true}) {
        sheet.clear();
        build("Value", totalsOnly);
        int shares = 0;
        for (int r = 1; r < find("Total", "Portfolio Value"); ++r)
            if (at(r, 11) == "33.33% ")
                ++shares;
        // Three codes of 1000.00 each: 33.33 % shown three times, and 100.00 % as their sum.
        EXPECT_EQ(shares, 3) << totalsOnly;
        EXPECT_EQ(at(find("Total", "Portfolio Value"), 11), "100.00% ") << totalsOnly;
    }
}

TEST_F(Valuation, ByIndustryGroupsTheCodesUnderTheReportGroups)
{
    codeList({asx("AAA", "Alpha Mines"), asx("BBB", "Beta Gold"), asx("CCC", "Gamma Corp")});
    equities({eqyRow("AAA", "20030101", "B", 100, 100, 100, 1.0f, 61), eqyRow("BBB", "20030101", "B", 100, 100, 500, 5.0f, 65),
              eqyRow("CCC", "20030101", "B", 100, 100, 200, 2.0f, 0)});
    prices("AAA,2\r\nBBB,2\r\nCCC,3\r\n");
    groups("Mining,060\r\nBanks,061\r\n");
    build("ValueInd");
    EXPECT_EQ(rep.caption, "Portfolio Valuation by Industry @ 5/7/04");
    EXPECT_TRUE(MatchesGoldenCsv(sheet, "valuation-by-industry.csv"));
    EXPECT_EQ(at(2, 3), "");  // no purchase date heading
    EXPECT_TRUE(rowEmpty(3));
    EXPECT_EQ(row(4).mid(0, 2), QStringList({"", "Mining"}));
    EXPECT_EQ(styleOf(4), ReportElement::ColumnHeadings);
    EXPECT_EQ(row(5).mid(0, 3), QStringList({"AAA", "Alpha Mines", ""}));
    EXPECT_EQ(row(6).mid(0, 2), QStringList({"BBB", "Beta Gold"}));
    // 200 - 100 = 100, 200 - 500 = -300: Mining costs 600 and has lost 200.
    EXPECT_EQ(row(7).mid(0, 10), QStringList({"Total", "Mining", "", "", "", "600.00", "", "400.00", "-200.00", "-33.33%"}));
    EXPECT_EQ(styleOf(7), ReportElement::SubTotals);
    EXPECT_TRUE(isRed(6, 9) && isRed(6, 10) && !isRed(6, 8));
    EXPECT_TRUE(isRed(7, 9) && isRed(7, 10) && !isRed(7, 8));
    EXPECT_FALSE(isRed(5, 9));
    EXPECT_TRUE(rowEmpty(8));
    EXPECT_EQ(row(9).mid(0, 2), QStringList({"", "Miscellaneous"}));
    EXPECT_EQ(row(10).mid(0, 2), QStringList({"CCC", "Gamma Corp"}));
    EXPECT_EQ(row(11).mid(0, 2), QStringList({"Total", "Miscellaneous"}));
    EXPECT_TRUE(rowEmpty(12));
    EXPECT_EQ(row(13).mid(0, 10), QStringList({"", "Total Equities", "", "", "", "800.00", "", "700.00", "-100.00",
                                               "(12.50%)"}));
    EXPECT_EQ(styleOf(13), ReportElement::OverallTotals);
    for (int c = 1; c <= 11; ++c)
        EXPECT_FALSE(isRed(13, c)) << c;
    EXPECT_EQ(find("", "Banks"), 0);  // a group without codes leaves no trace
    // Only the group subtotals carry shares: 400 / 700 and 300 / 700.
    EXPECT_EQ(at(5, 11), "");
    EXPECT_EQ(at(7, 11), "57.14% ");
    EXPECT_EQ(at(11, 11), "42.86% ");
    EXPECT_EQ(at(13, 11), "");
    EXPECT_EQ(at(find("Total", "Portfolio Value"), 11), "100.00% ");
    // Rows 1 to 3 are for the screen; the groups are printed.
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(sheet.rowTag(r), r <= 3 ? ScreenOnlyRow : 0) << r;
    // The graph has an item per code, as for the plain valuation.
    EXPECT_EQ(graph(), QStringList({"CCC 300", "BBB 200", "AAA 200"}));
}

TEST_F(Valuation, ByIndustryAnUnpricedCodeStaysOutOfItsGroupsValueAndProfit)
{
    codeList({asx("AAA", "Alpha Mines"), asx("BBB", "Beta Gold"), asx("CCC", "Gamma Corp")});
    equities({eqyRow("AAA", "20030101", "B", 100, 100, 100, 1.0f, 61), eqyRow("BBB", "20030101", "B", 100, 100, 500, 5.0f, 65),
              eqyRow("CCC", "20030101", "B", 100, 100, 200, 2.0f, 0)});
    prices("AAA,2\r\nCCC,3\r\n");
    groups("Mining,060\r\n");
    build("ValueInd");
    EXPECT_EQ(row(6).mid(0, 10), QStringList({"BBB", "Beta Gold", "", "100", "5.0000 ", "500.00", "no price", "no price",
                                              "no price", "no price"}));
    // Mining: cost 100 + 500; AAA's value 200 and profit 100 alone, over its cost 100.
    EXPECT_EQ(row(7).mid(0, 10), QStringList({"Total", "Mining", "1 left out", "", "", "600.00", "", "200.00",
                                              "100.00", "100.00%"}));
    // Cost 800; value 200 + 300, profit 100 + 100 over the priced cost 300: 66.67 %.
    const int total = find("", "Total Equities");
    EXPECT_EQ(row(total).mid(5, 5), QStringList({"800.00", "", "500.00", "200.00", "66.67% "}));
    EXPECT_EQ(at(total, 3), "1 left out");
    EXPECT_EQ(graph(), QStringList({"AAA 200", "CCC 300"}));  // no item for BBB
}

TEST_F(Valuation, ByIndustryWithoutAGroupFileShowsEveryCodeUnderMiscellaneous)
{
    codeList({asx("AAA", "Alpha Mines"), asx("BBB", "Beta Gold")});
    equities({eqyRow("AAA", "20030101", "B", 100, 100, 100, 1.0f, 61), eqyRow("BBB", "20030101", "B", 100, 100, 500, 5.0f, 65)});
    prices("AAA,2\r\nBBB,2\r\n");
    app.report.UseCurrent = false;  // the caption of a recalculated portfolio, spelt as it always was
    build("ValueInd");
    EXPECT_EQ(rep.caption, "Recaluulated Portfolio Valuation by Industry @ 5/7/04");
    EXPECT_EQ(row(4).mid(0, 2), QStringList({"", "Miscellaneous"}));
    EXPECT_EQ(row(5).mid(0, 1), QStringList({"AAA"}));
    EXPECT_EQ(row(6).mid(0, 1), QStringList({"BBB"}));
    EXPECT_EQ(row(7).mid(0, 2), QStringList({"Total", "Miscellaneous"}));
    EXPECT_EQ(row(9).mid(0, 2), QStringList({"", "Total Equities"}));
    // The lines shown make up the portfolio value.
    EXPECT_EQ(at(find("Total", "Portfolio Value"), 8), "400.00");
    EXPECT_EQ(at(7, 11), "100.00% ");
    EXPECT_FALSE(has("RepGroup.dat"));
}

TEST_F(Valuation, GroupFileLinesAndClassIds)
{
    const std::vector<ReportGroupLine> g = ParseReportGroupLines(
        {"\"Mining, Oil\",060,100", "", "Banks,061,000", "Odd, 070,07x,080 ", "Many,1,2,3,4,5,6,7,8,9,11,12,13,14,15,16,17,18,19,21,22,23,24,25"});
    ASSERT_EQ(g.size(), 5u);
    // Quotes are dropped but a comma inside them still splits; nothing is trimmed.
    EXPECT_EQ(g[0].name, "Mining");
    EXPECT_EQ(g[0].ids, QStringList({" Oil", "060", "100"}));
    EXPECT_EQ(g[1].name, "");
    EXPECT_TRUE(g[1].ids.isEmpty());
    EXPECT_EQ(g[3].ids, QStringList({" 070", "07x", "080 "}));
    EXPECT_EQ(g[4].ids.size(), 23);

    struct Case {
        int indClass, group;
    };
    for (const Case c : {Case{60, 0}, Case{69, 0}, Case{600, -1}, Case{105, 0}, Case{61, 0}, Case{5, 2},
                         Case{0, -1}, Case{1000, -1}, Case{-5, -1}, Case{70, -1}, Case{80, -1}, Case{25, 4},
                         Case{20, -1}})
        EXPECT_EQ(ReportGroupOf(g, c.indClass), c.group) << c.indClass;
    // An id ending in 0 takes its ten classes; any other only its own.
    EXPECT_TRUE(ClassIdTakes("000", 9));
    EXPECT_FALSE(ClassIdTakes("000", 10));
    EXPECT_TRUE(ClassIdTakes("061", 61));
    EXPECT_FALSE(ClassIdTakes("061", 62));
    EXPECT_TRUE(ClassIdTakes("0000000060", 60));
    EXPECT_FALSE(ClassIdTakes("99999999999999999990", 990));
    EXPECT_FALSE(ClassIdTakes("", 0));
}

TEST_F(Valuation, ABrokenFileEndsTheBuildWithItsMessageAndTheProgressBoxCloses)
{
    oneBuy();
    dir.write("DORI3.EQY", QByteArray(100, ' '));  // not a whole record
    build("Value");
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    // Cut by a sync tool, say, with no loss known: the message names the file and the way back.
    const QString told = prompter.lastMessage()->text + prompter.lastMessage()->detail;
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(dir.file("DORI3.EQY")) + " is 100 bytes long")
                && told.contains("put back a whole copy of it")) << told.toStdString();
    EXPECT_EQ(sheet.maxRow(), 1);
    EXPECT_FALSE(shell.box.open);

    // A broken ledger: the holdings written so far stay, nothing follows them.
    prompter.shown.clear();
    oneBuy();
    bankAndDeposit();
    dir.write("Bank3.b1", QByteArray(70, '1'));
    sheet.clear();
    build("Value");
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.lastMessage()->text.contains("Bank3.b1 is 70 bytes long")
                && prompter.lastMessage()->text.contains("put back a whole copy of it")) << prompter.lastMessage()->text.toStdString();
    EXPECT_EQ(find("Total", "Equities"), 6);
    EXPECT_EQ(find("Total", "Portfolio Value"), 0);
    EXPECT_FALSE(shell.box.open);
    EXPECT_EQ(shell.box.log.count("close"), 2);
}

// A price list whose read failed just after "BHP,4" of "BHP,45.20" valued BHP at 4.00 and left
// the codes after it unpriced with no cause. The list is refused whole, named with the system's
// reason, and every code shows as unpriced; a ledger cut the same way ends the build, named.
TEST_F(Valuation, AFileWhoseReadFailsPartWayIsNamedWithItsReasonAndNothingIsTakenFromIt)
{
    codeList({asx("AAA", "Alpha"), asx("BHP", "BHP Billiton"), asx("CBA", "Commonwealth Bank")});
    equities({eqyRow("AAA", "20030701", "B", 100, 100, 100, 1.0f), eqyRow("BHP", "20030701", "B", 100, 100, 4000, 40.0f),
              eqyRow("CBA", "20030701", "B", 10, 10, 1500, 150.0f)});
    prices("AAA,1.00\r\nBHP,45.20\r\nCBA,160.00\r\n");
    const QString eio = QString::fromLocal8Bit(std::strerror(EIO));
    {
        const vemo::testing::ReadCut cut("05JUL04.mv", 15, EIO);  // after "BHP,4"
        build("Value");
    }
    EXPECT_EQ(prompter.messages(),
              QStringList{"The price list 05JUL04.mv could not be read (" + eio + "): every code is shown without a price."});
    // BHP not at 4.00, nor any code at a price read before the failure.
    for (const auto& [code, name] : {std::pair{"AAA", "Alpha"}, {"BHP", "BHP Billiton"}, {"CBA", "Commonwealth Bank"}}) {
        const int r = find(code, name);
        ASSERT_GT(r, 0) << code;
        EXPECT_EQ(row(r).mid(6, 4), QStringList({"no price", "no price", "no price", "no price"})) << code;
    }
    EXPECT_EQ(at(find("Total", "Equities"), 3), "3 left out");

    prompter.shown.clear();
    bankAndDeposit();
    sheet.clear();
    {
        const vemo::testing::ReadCut cut("Bank3.b1", 70, EIO);  // in the second posting
        build("Value");
    }
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0], "There is a device problem. Check and retry\nDevice I/O error (read): "
                                          + path("Bank3.b1") + ": " + eio);
    EXPECT_EQ(find("Total", "Portfolio Value"), 0);
}

TEST_F(Valuation, SectionHeadingsByName)
{
    app.report.RepKey = rep.RepKey = "Value";
    sheet.setMaxCol(11);
    sheet.setMaxRow(1);
    rep.StdRowHeight = 300;
    for (const char* name : {" Holdings ", "holdings"}) {
        sheet.setMaxRow(sheet.maxRow() + 1);
        ValHeadings(rep, QString::fromLatin1(name));
    }
    EXPECT_EQ(at(2, 3), "Purchase\nDate");
    EXPECT_EQ(at(2, 4), "Units\n");
    EXPECT_EQ(at(2, 9), "Profit/Loss\n+/- ");
    EXPECT_EQ(row(3), QStringList(11, QString()));  // an unknown name writes nothing
    EXPECT_EQ(styleOf(3), ReportElement::ColumnHeadings);
    EXPECT_EQ(sheet.rowHeight(3), 600);
    EXPECT_EQ(rep.ValueHeadingRows, (std::array<int, 3>{2, 0, 0}));
    // A rebuild starts from an emptied grid and raises its heading rows as the first build did.
    rep.BuildDone = 1;
    sheet.setMaxRow(4);
    ValHeadings(rep, "Term Deposits");
    EXPECT_EQ(sheet.rowHeight(4), 600);
    EXPECT_EQ(row(4), QStringList({"Code", "Deposit Type", "Date", "", "", "", "", "Amount", "", "", "% Assets"}));
    EXPECT_EQ(rep.ValueHeadingRows, (std::array<int, 3>{2, 0, 4}));
}

TEST_F(Valuation, ARebuildRecordsOnlyItsOwnSectionHeadings)
{
    oneBuy();
    bankAndDeposit();
    build("Value");
    EXPECT_EQ(rep.ValueHeadingRows, (std::array<int, 3>{2, 9, 15}));
    QFile::remove(path("DORI3.BNK"));
    QFile::remove(path("DORI3.DEP"));
    rep.BuildDone = 1;
    build("Value");
    EXPECT_EQ(rep.ValueHeadingRows, (std::array<int, 3>{2, 0, 0}));
}

TEST_F(Valuation, EveryCodeWithAValueIsAGraphItem)
{
    std::vector<EqyRecord> recs;
    QByteArray list;
    for (int i = 1; i <= 12; ++i) {
        const QString code = QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'));
        recs.push_back(eqyRow(qPrintable(code), "20030101", "B", 100, 100, 100, 1.0f));
        list += code.toLatin1() + "," + QByteArray::number(i) + "\r\n";
    }
    equities(recs);
    prices(list);
    build("Value");
    ASSERT_EQ(rep.GraphCount(), 12);
    EXPECT_EQ(rep.graph.first().Code, "C12");
    EXPECT_EQ(rep.graph.first().Value, 1200.0f);
}

TEST_F(Valuation, PrintedWithItsOwnHeadingSetsAndTheDoubleRuleUnderThePortfolioValue)
{
    oneBuy();
    bankAndDeposit();
    build("Value");
    PrintState& ps = app.print;
    ps.PPTop = ps.PPLft = 720;
    ps.PPBot = ps.PPRht = 0.9f;
    ps.RepOrient = 2;
    vemo::test::RecordingPrinter printer;
    auto dev = printer.device();
    const PositionPrintJob job{sheet, app.repStyle, ps, rep.RepKey, rep.caption, app.pf.PFName, rep.RepDate,
                               rep.PrnColHeads};
    const PositionPrintResult res = PrintCOStatusReport(*dev, job);
    ASSERT_TRUE(res.ok) << res.errorText.toStdString();
    const auto& rec = printer.record;
    auto printedStyle = [](const vemo::test::PrintedText* t) { return t ? int(std::lround(t->font.pointSizeF())) - 6 : -1; };

    EXPECT_EQ(rec.pageTexts(1).mid(1, 3), QStringList({"Portfolio Valuation ", "Family", "5/7/04"}));
    // The holdings headings of the page, not the grid's own heading row.
    EXPECT_EQ(rec.count("Holdings"), 1);
    EXPECT_EQ(rec.count("Security"), 1);
    EXPECT_EQ(rec.count("ASX\nCode"), 0);
    const auto* security = rec.first("Security");
    ASSERT_NE(security, nullptr);
    EXPECT_EQ(rec.lineOf(*security).mid(0, 4), QStringList({"Code", "Security", "Date", "Units"}));
    // The bank and deposit heading sets stand in place of their grid rows.
    const auto* account = rec.first("Account Type");
    const auto* deposit = rec.first("Deposit Type");
    ASSERT_TRUE(account && deposit);
    EXPECT_EQ(printedStyle(account), ReportElement::ColumnHeadings);
    EXPECT_EQ(rec.lineOf(*account), QStringList({"Code", "Account Type", "Date", "Balance", "% Assets"}));
    EXPECT_EQ(rec.lineOf(*deposit), QStringList({"Code", "Deposit Type", "Date", "Amount", "% Assets"}));
    EXPECT_EQ(printedStyle(rec.first("Cheque")), ReportElement::BodyText);

    // "Total" / "Portfolio Value" in the Overall Totals style, a rule above it and a double
    // rule below it.
    const auto* value = rec.first("Portfolio Value");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(printedStyle(value), ReportElement::OverallTotals);
    EXPECT_EQ(rec.lineOf(*value), QStringList({"Total", "Portfolio Value", "5040.00", "100.00% "}));
    const double depositTotal = rec.find("Term Deposits").back().baseline;
    int above = 0, below = 0;
    for (const auto& l : rec.lines) {
        if (l.y1 != l.y2 || l.page != value->page || l.x2 - l.x1 < 1000)
            continue;
        if (l.y1 < value->baseline && l.y1 > depositTotal)
            ++above;
        if (l.y1 > value->baseline)
            ++below;
    }
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 2);
}

// The rule every report follows: a first instalment with no units recorded costs its whole
// total.
TEST_F(Valuation, AFirstInstalmentOfNoUnitsCostsItsWholeTotal)
{
    codeList({asx("XYZ", "XYZ Ltd")});
    equities({eqyRow("XYZ", "20030701", "1", 0, 1000, 2500)});
    prices("XYZ,3.00\r\n");
    build("Value");
    const int r = find("XYZ", "XYZ Ltd");
    ASSERT_GT(r, 0);
    // 1000 x 3.00 = 3000.00 against the whole 2500.00.
    EXPECT_EQ(at(r, 6), "2500.00");
    EXPECT_EQ(at(r, 8), "3000.00");
}

// The printed valuation keeps "no price" and the count of codes left out in their own
// columns, clear of the figures beside them.
TEST_F(Valuation, PrintedUnpricedCellsStayInTheirColumns)
{
    codeList({asx("AAA", "Alpha"), asx("CCC", "Gamma")});
    equities({eqyRow("AAA", "20030101", "B", 1000, 1000, 2500, 2.5f), eqyRow("CCC", "20030101", "B", 1000, 1000, 3000, 3.0f)});
    prices("AAA,2.1875\r\n");
    build("Value");
    const QString pdf = path(QStringLiteral("value.pdf"));
    {
        auto dev = PrintDevice::pdf(pdf);
        const PositionPrintJob job{sheet, app.repStyle, app.print, rep.RepKey, rep.caption, app.pf.PFName,
                                   rep.RepDate, rep.PrnColHeads};
        ASSERT_TRUE(PrintCOStatusReport(*dev, job).ok);
    }
    const PdfDoc doc = readPdfWords(pdf);
    ASSERT_EQ(doc.pages.size(), 1u);
    const PdfPage& page = doc.pages[0];
    // Each line's words in order never overlap.
    for (const PdfWord& w : page.words) {
        for (const PdfWord& o : page.words) {
            if (&w == &o || std::abs(w.yMin - o.yMin) > 1 || o.xMin < w.xMin)
                continue;
            EXPECT_LE(w.xMax, o.xMin + 0.5) << w.text.toStdString() << " runs into " << o.text.toStdString();
        }
    }
    EXPECT_EQ(page.count("out"), 1);  // "1 left out", whole
    EXPECT_EQ(page.count("price"), 8);  // CCC's parcel and total rows, four cells each
}
