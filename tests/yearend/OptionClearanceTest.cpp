// Put and call options of the year-end clearance, on records in memory.
#include "yearend/OptionClearance.h"
#include "yearend/ClearanceBuilders.h"
#include <gtest/gtest.h>

namespace vemo {
namespace {

using namespace vemo::testing;

const ClearancePeriod OptionFY04 = ClearancePeriod::range(20030701, 20040630);

QStringList kinds(const std::vector<OptRecord>& rs)
{
    QStringList out;
    for (const OptRecord& r : rs)
        out << r.OptKind.trimmed() + QLatin1Char(' ') + r.TranDate.trimmed();
    return out;
}

// The clearance carried open contracts with half their charges but all their GST: the GST
// report then showed 2.00 where 1.00 was paid on them. A part carried takes its share of the
// GST as it takes its share of the charges; a written contract keeps its charges above 0.
TEST(OptionClearance, ACarriedPartTakesItsShareOfTheGstAsOfTheCharges)
{
    // 2 contracts at 100 with 20 of charges and 2 of GST: bought for 222, written for 178.
    auto opening = [](const char* kind, const char* no, double total) {
        OptRecord r = option("BHP", "20030801", kind, no, 2, 1);
        r.ContractPrice = money(100);
        r.Charges = money(20);
        r.GSTPaid = money(2);
        r.TotalCost = money(total);
        r.AveContract = float(total / 2);
        return r;
    };
    std::vector<OptRecord> rs{opening("CB", "C1", 222), option("BHP", "20031001", "CS", "", 1, 0, "C1"),
                              opening("WC", "W1", 178), option("BHP", "20031001", "BC", "", 1, 0, "W1")};
    ASSERT_EQ(ClearOptionRecords(rs, ClearancePeriod::everything()), 2);
    ASSERT_EQ(rs.size(), 2u);
    for (const OptRecord& r : rs) {
        SCOPED_TRACE(r.OptKind.trimmed().toStdString());
        EXPECT_EQ(r.Contracts, money(1));
        EXPECT_EQ(r.GSTPaid, money(1));   // half the GST, with half the contracts
        EXPECT_EQ(r.Charges, money(10));  // 111 - 100 - 1 bought; 100 - 89 - 1 written
        EXPECT_EQ(r.TotalCost, money(r.OptKind.trimmed() == "CB" ? 111 : 89));
    }
}

// Contracts and parcels carry their GST by one rule: its share to four decimals, as the
// charges are carried (a third of 1.00 is 0.3333, not 0.33), so price, charges and GST still
// make the total.
TEST(OptionClearance, AKeptShareOfTheGstIsWorkedAsAParcelsIs)
{
    OptRecord r = option("BHP", "20030801", "CB", "C1", 3, 1);
    r.ContractPrice = money(100);
    r.GSTPaid = money(1);
    r.TotalCost = money(331);
    r.AveContract = float(331.0 / 3);
    ASSERT_TRUE(RestateOpenContract(r, money(1)));
    EXPECT_EQ(r.GSTPaid.raw(), 3333);
    EXPECT_EQ(r.Charges + r.GSTPaid + money(100), r.TotalCost);
}

TEST(OptionClearance, AllTransactionsRestatesPartlyClosedContractsAndRemovesClosings)
{
    OptRecord cb = option("BHP", "20030801", "CB", "C1", 10, 6, "", 4);
    cb.AveContract = 250.25f;
    cb.ContractPrice = money(250);
    cb.TotalCost = money(2502.5);
    cb.BuyCost = money(7);
    cb.ProfitLoss = money(8);
    std::vector<OptRecord> rs{cb, option("BHP", "20031001", "CS", "", 4, 0, "C1"),
                              option("BHP", "20030801", "CB", "C2", 5, 0),   // nothing open: goes
                              option("BHP", "20030901", "PB", "P1", 3, 3),   // all open: stays
                              option("BHP", "20040101", "oX", "O1", 2), option("BHP", "20040101", "OX", "O2", 2)};
    ASSERT_EQ(ClearOptionRecords(rs, ClearancePeriod::everything()), 2);
    ASSERT_EQ(rs.size(), 4u);
    const auto it = std::find_if(rs.begin(), rs.end(), [](const OptRecord& r) { return r.ContractNo.trimmed() == "C1"; });
    ASSERT_NE(it, rs.end());
    EXPECT_EQ(it->Contracts, money(6));
    EXPECT_EQ(it->TotalCost.raw(), 15015000);   // 6 x 250.25 = 1501.50
    EXPECT_EQ(it->Charges.raw(), 15000);        // 1501.50 - 6 x 250.00 = 1.50
    EXPECT_EQ(it->TotalUnits, money(6000));     // 6 x 1000
    EXPECT_FLOAT_EQ(it->AveUnitCost, 0.25025f); // 1501.50 / 6000
    EXPECT_TRUE(it->BuyCost.isZero());
    EXPECT_TRUE(it->ProfitLoss.isZero());
    EXPECT_EQ(it->SeqNo, 1);
    EXPECT_EQ(it->OpenContracts, money(6));
    QStringList left = kinds(rs);
    left.sort();
    EXPECT_EQ(left, QStringList({"CB 20030801", "OX 20040101", "PB 20030901", "oX 20040101"}));
}

TEST(OptionClearance, APeriodsClosingTakesItsContractOnlyWhenNoOtherClosingStays)
{
    std::vector<OptRecord> rs{
        option("AAA", "20020101", "CB", "A1", 5, 0), option("AAA", "20030901", "CS", "", 5, 0, "a1 "),  // both go
        option("BBB", "20031001", "CB", "B1", 5, 0), option("BBB", "20040801", "CS", "", 5, 0, "B1"),   // both stay
        option("CCC", "20020101", "PB", "C1", 10, 4), option("CCC", "20031101", "PS", "", 3, 0, "C1"),
        option("CCC", "20040901", "PS", "", 3, 0, "C1"),  // C1 becomes 4 open + 3 sold later = 7
        option("DDD", "20030801", "CS", "", 2, 0, "NONE")};  // no contract: goes alone
    rs[4].AveContract = 2;
    ASSERT_EQ(ClearOptionRecords(rs, OptionFY04), 4);
    QStringList left = kinds(rs);
    left.sort();
    EXPECT_EQ(left, QStringList({"CB 20031001", "CS 20040801", "PB 20020101", "PS 20040901"}));
    const auto c1 = std::find_if(rs.begin(), rs.end(), [](const OptRecord& r) { return r.ContractNo.trimmed() == "C1"; });
    ASSERT_NE(c1, rs.end());
    EXPECT_EQ(c1->Contracts, money(7));
    EXPECT_EQ(c1->OpenContracts, money(4));
    EXPECT_EQ(c1->TotalCost, money(14));
    EXPECT_EQ(c1->TotalUnits, money(7000));
}

TEST(OptionClearance, WrittenContractGoesWithItsBuyBackOfThePeriod)
{
    std::vector<OptRecord> rs{option("WWW", "20030801", "WC", "W1", 5, 0), option("WWW", "20040101", "BC", "", 5, 0, "W1"),
                              option("YYY", "20030801", "WP", "Y1", 5, 0), option("YYY", "20040801", "BP", "", 5, 0, "Y1"),
                              option("ZZZ", "20030801", "WC", "Z1", 5, 0), option("ZZZ", "20040101", "EC", "", 5, 0, "Z1")};
    ASSERT_EQ(ClearOptionRecords(rs, OptionFY04), 4);
    QStringList left = kinds(rs);
    left.sort();
    EXPECT_EQ(left, QStringList({"BP 20040801", "WP 20030801"}));
}

TEST(OptionClearance, KeptContractsOfACodeAndDayAreNumberedFromOne)
{
    std::vector<OptRecord> rs{option("BHP", "20030801", "CB", "K1", 2, 2, "", 5),
                              option("BHP", "20030801", "CB", "K2", 2, 2, "", 9),
                              option("BHP", "20030802", "CB", "K3", 2, 2, "", 3)};
    ASSERT_EQ(ClearOptionRecords(rs, ClearancePeriod::everything()), 0);
    QStringList seqs;
    for (const OptRecord& r : rs)
        seqs << r.ContractNo.trimmed() + QLatin1Char('=') + QString::number(r.SeqNo);
    EXPECT_EQ(seqs, QStringList({"K1=1", "K2=2", "K3=1"}));
}

} // namespace
} // namespace vemo
