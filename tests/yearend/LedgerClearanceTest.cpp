// Deposits and property of the year-end clearance, on records in memory.
#include "yearend/LedgerClearance.h"
#include "yearend/ClearanceBuilders.h"
#include "core/Format.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace vemo {
namespace {

using namespace vemo::testing;

const ClearancePeriod LedgerFY04 = ClearancePeriod::range(20030701, 20040630);

std::optional<qint64> clearFY04(std::vector<DepRecord>& rs) { return ClearDepositRecords(rs, LedgerFY04, "20040630"); }

TEST(DepositClearance, ThePeriodBecomesOneBalanceForwardOfItsNet)
{
    std::vector<DepRecord> rs{dep("TD1", "20030630", "C", "detail", 500),  // the day before: stays
                              dep("TD1", "20030701", "C", "detail", 10000, 0, 0, 0, 5, 6),
                              dep("TD1", "20031231", "I", "detail", 0, 250, 0, 0, 5.5f, 0),
                              dep("TD1", "20040301", "I", "detail", 0, 0, 10, 0, 0, 12),
                              dep("TD1", "20040630", "I", "detail", 0, 0, 0, 1),
                              dep("TD1", "20040701", "I", "detail", 0, 30)};  // after: stays
    ASSERT_EQ(clearFY04(rs), 4);  // the "B/Fwd" record is not counted
    ASSERT_EQ(rs.size(), 3u);
    EXPECT_EQ(rs[0].TranDate.trimmed(), "20030630");
    const DepRecord& b = rs[1];
    EXPECT_EQ(b.Code.trimmed(), "TD1");
    EXPECT_EQ(b.TranDate.trimmed(), "20040630");
    EXPECT_EQ(b.TranType.trimmed(), "C");
    EXPECT_EQ(b.Details.trimmed(), "B/Fwd");
    EXPECT_EQ(b.DepAmount, money(10239));  // 10,000 + 250 - 10 - 1
    EXPECT_TRUE(b.IntReceived.isZero());
    EXPECT_TRUE(b.DepCosts.isZero());
    EXPECT_TRUE(b.GSTPaid.isZero());
    EXPECT_EQ(b.IntRate, 5.5f);     // the last rate that is not 0
    EXPECT_EQ(b.PeriodMths, 12);    // the last term that is not 0
    EXPECT_EQ(b.RecStatus.toString(), " ");
    EXPECT_EQ(b.VerMark.toString(), "7");
    EXPECT_EQ(rs[2].TranDate.trimmed(), "20040701");
}

// Interest paid into a bank account (its record carries the account) is in the bank's
// ledger: carrying it into the deposit's balance made it count twice from then on.
TEST(DepositClearance, InterestPaidIntoABankIsNotCarriedInTheDeposit)
{
    DepRecord paid = dep("TD1", "20031231", "I", "detail", 0, 250, 10, 1);
    paid.BankAcct = QStringLiteral("2");
    std::vector<DepRecord> rs{dep("TD1", "20030701", "C", "detail", 10000), paid,
                              dep("TD1", "20040331", "I", "detail", 0, 40)};  // left in the deposit
    ASSERT_EQ(clearFY04(rs), 3);
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(rs[0].DepAmount, money(10040));  // 10,000 + 40; the 250 - 10 - 1 went through the bank
    EXPECT_TRUE(rs[0].BankAcct.isBlank());
}

// A clearance run on entries still posted by an earlier version's rule folded them into the
// code's one "B/Fwd" record, after which nothing told them apart. Each account's earlier-way
// entries are carried in a record of their own that says so; the rest in one not posted.
TEST(DepositClearance, EntriesPostedTheEarlierWayAreCarriedApartAndSaySo)
{
    auto posted = [](DepRecord r, DepositPosting how, int account = 0) {
        SetDepositPosting(r, how, account);
        return r;
    };
    std::vector<DepRecord> rs{posted(dep("TD1", "20030701", "C", "detail", 10000), DepositPosting::EarlierWay, 1),
                              posted(dep("TD1", "20030801", "C", "detail", 3000), DepositPosting::EarlierWay, 2),
                              posted(dep("TD1", "20031001", "C", "detail", -1000), DepositPosting::EarlierWay, 1),
                              posted(dep("TD1", "20031231", "I", "detail", 0, 250), DepositPosting::EarlierWay, 1),
                              posted(dep("TD1", "20040101", "C", "detail", 500), DepositPosting::ThisWay, 1),
                              dep("TD1", "20040331", "I", "detail", 0, 40)};  // kept in the deposit
    ASSERT_EQ(clearFY04(rs), 6);
    ASSERT_EQ(rs.size(), 3u);
    QStringList carried;
    for (const DepRecord& r : rs)
        carried << FormatMoney(r.DepAmount, QStringLiteral("0.00")) + QLatin1Char(' ') + r.PostMark.trimmed()
                + r.BankAcct.trimmed();
    std::sort(carried.begin(), carried.end());
    // 10,000 - 1,000 from account 1 and 3,000 from account 2, the earlier way; 500 + 40 held
    // and posted by no record of its own; the 250 paid into account 1 stays in its ledger.
    EXPECT_EQ(carried, QStringList({"3000.00 E2", "540.00 N", "9000.00 E1"}));
}

TEST(DepositClearance, BalancesOfEachCode)
{
    std::vector<DepRecord> rs{dep("GONE", "20030801", "C", "detail", 5000), dep("GONE", "20040201", "C", "detail", -5000),
                              dep("OWE", "20030801", "I", "detail", 0, 10, 40), dep("OLD", "20020101", "C", "detail", 2000),
                              dep("OLD", "20031231", "I", "detail", 0, 80)};
    ASSERT_EQ(clearFY04(rs), 4);  // OLD's deposit before the period stays
    ASSERT_EQ(rs.size(), 3u);
    // A withdrawn deposit leaves nothing; interest on a deposit made before the period is
    // carried on its own; costs above income carry a negative amount.
    EXPECT_EQ(rs[0].Code.trimmed(), "OLD");
    EXPECT_EQ(rs[0].DepAmount, money(2000));
    EXPECT_EQ(rs[1].Code.trimmed(), "OLD");
    EXPECT_EQ(rs[1].DepAmount, money(80));
    EXPECT_EQ(rs[2].Code.trimmed(), "OWE");
    EXPECT_EQ(rs[2].DepAmount, money(-30));
}

TEST(DepositClearance, AllTransactionsClearsEveryRecordDatedAtTheCodesLastDate)
{
    std::vector<DepRecord> rs{dep("TD1", "19990101", "C", "detail", 100), dep("TD1", "20050301", "I", "detail", 0, 7),
                              dep("TD2", "        ", "C", "detail", 50)};
    ASSERT_EQ(ClearDepositRecords(rs, ClearancePeriod::everything(), "20040630"), 3);
    ASSERT_EQ(rs.size(), 2u);
    EXPECT_EQ(rs[0].Code.trimmed(), "TD1");
    EXPECT_EQ(rs[0].TranDate.trimmed(), "20050301");
    EXPECT_EQ(rs[0].DepAmount, money(107));
    EXPECT_EQ(rs[1].Code.trimmed(), "TD2");
    EXPECT_EQ(rs[1].DepAmount, money(50));
}

TEST(DepositClearance, ClearingThePeriodAgainReplacesEachBalanceForwardByAnEqualOne)
{
    std::vector<DepRecord> rs{dep("TD1", "20030701", "C", "detail", 10000), dep("TD1", "20031231", "I", "detail", 0, 250)};
    ASSERT_EQ(clearFY04(rs), 2);
    const std::vector<DepRecord> once = rs;
    ASSERT_EQ(clearFY04(rs), 1);
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(rs[0].encode(), once[0].encode());
}

TEST(DepositClearance, AStartAfterTheFinishClearsNothing)
{
    std::vector<DepRecord> rs{dep("TD1", "20040101", "C", "detail", 10)};
    EXPECT_EQ(ClearDepositRecords(rs, ClearancePeriod::range(20040630, 20030701), "20030701"), 0);
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(rs[0].Details.trimmed(), "detail");
}

TEST(PropertyClearance, PropertyHeldIsCarriedAtItsCostWithoutTheRent)
{
    std::vector<ProRecord> rs{pro("HOUSE", "20010301", "A", "Purchase", 300000, 0, 200000),
                              pro("HOUSE", "20020101", "E", "Rates", 2000),
                              pro("HOUSE", "20030101", "E", "Repairs", 1500),
                              pro("HOUSE", "20030601", "R", "", 15600)};
    ASSERT_EQ(ClearPropertyRecords(rs), 4);
    ASSERT_EQ(rs.size(), 1u);
    const ProRecord& b = rs[0];
    EXPECT_EQ(b.TranType.trimmed(), "A");
    EXPECT_EQ(b.Details.trimmed(), "B/Fwd");
    EXPECT_EQ(b.TranDate.trimmed(), "20010301");
    EXPECT_EQ(b.PurchasePrice, money(303500));  // 300,000 + 2,000 + 1,500; rent is income
    EXPECT_EQ(b.LoanAmount, money(200000));
    EXPECT_TRUE(b.SalePrice.isZero());
    EXPECT_TRUE(b.Expense.isZero());
    EXPECT_TRUE(b.RentReceived.isZero());
    EXPECT_TRUE(b.GSTPaid.isZero());
    EXPECT_EQ(b.VerMark.toString(), "7");
}

TEST(PropertyClearance, SoldAndUnboughtPropertyLeaveNothingAndOtherTypesStay)
{
    std::vector<ProRecord> rs{pro("FLAT", "20000101", "A", "Purchase", 150000, 0, 100000),
                              pro("FLAT", "20020101", "E", "Rates", 900),
                              pro("FLAT", "20030101", "X", "Sale", 180000, 0, 100000),
                              pro("LAND", "20030101", "E", "Survey", 400),
                              pro("LAND", "20030201", "Q", "Memo", 0)};
    ASSERT_EQ(ClearPropertyRecords(rs), 4);
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(rs[0].TranType.trimmed(), "Q");
}

TEST(PropertyClearance, LastYearsBalanceForwardAndAnImprovementMakeOne)
{
    std::vector<ProRecord> rs{pro("HOUSE", "20010301", "A", "B/Fwd", 303500, 0, 200000),
                              pro("HOUSE", "20040101", "A", "Extension", 50000, 0, 20000)};
    ASSERT_EQ(ClearPropertyRecords(rs), 2);
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(rs[0].PurchasePrice, money(353500));
    EXPECT_EQ(rs[0].LoanAmount, money(220000));
    EXPECT_EQ(rs[0].TranDate.trimmed(), "20040101");
}

} // namespace
} // namespace vemo
