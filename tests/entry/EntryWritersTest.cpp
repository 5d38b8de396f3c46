/*
 * Fills the shared entry buffer app.tran, has a writer turn it into a stored record, then reads
 * the data files back to compare them field by field. The writers take the entry's date and a bank
 * account number; with account 2 the purchase and the dividend also appear as a line in that
 * account's ledger, while 0 is passed where only the record matters. The buffer keeps its contents
 * between saves, so a test changes just the fields that differ, and a save can itself write the
 * sequence number back into it.
 */
#include "entry/EntryWriters.h"
#include "support/EntryFixture.h"
#include <algorithm>

using namespace vemo;

class EntryWriters : public EntryFixture {
protected:
    // The buy of the example: 1000 abc at 1.25, charges 35, GST 3, total 1288.
    void buyAbc()
    {
        TranBuffer& b = app.tran;
        b.TrCode = QStringLiteral("abc");
        b.TrType = QStringLiteral("B");
        b.TrUnits = M("1000");
        b.TrPrice = 1.25;
        b.TrCharges = M("35");
        b.TrGST = M("3");
        b.TrTotal = M("1288");
        // Average cost is the total over the units: 1288 / 1000 = 1.288, so charges and GST are
        // included, unlike in the price of 1.25.
        b.TrAvgCost = 1.288;
        b.TrClassNo = QStringLiteral("060");
        b.TrBankAc = QStringLiteral("2");
    }
};

TEST_F(EntryWriters, BuyToAnEmptyFileThenTheSecondOfTheDay)
{
    buyAbc();
    const EntryWrite w = SaveEquityTrans(app, QStringLiteral("20240315"), 0);
    EXPECT_TRUE(w.recordWritten());
    EXPECT_EQ(sizeOf(QStringLiteral("DORI3.EQY")), 192);
    auto recs = equities();
    ASSERT_EQ(recs.size(), 1u);
    const EqyRecord& r = recs[0];
    EXPECT_EQ(r.Code, QStringLiteral("ABC   "));
    EXPECT_EQ(r.TranDate, "20240315");
    EXPECT_EQ(r.TranType, "B");
    // raw() counts ten-thousandths, so 1000 units read as 10000000 and the charges of 35 as
    // 350000.
    EXPECT_EQ(r.Holding.raw(), 10000000);
    EXPECT_EQ(r.Units.raw(), 10000000);
    EXPECT_EQ(r.Charges.raw(), 350000);
    EXPECT_EQ(r.TotalCost.raw(), 12880000);
    EXPECT_EQ(r.GSTPaid, M("3"));
    EXPECT_FLOAT_EQ(r.UnitPrice, 1.25f);
    EXPECT_FLOAT_EQ(r.AvePrice, 1.288f);
    EXPECT_EQ(r.SeqNo, 1);
    // The class is typed as the text 060 and stored as the number 60.
    EXPECT_EQ(r.IndClass, 60);
    EXPECT_EQ(r.VerMark, "7");
    EXPECT_EQ(r.InstFlag.trimmed(), "");
    EXPECT_EQ(r.BankAcct.trimmed(), "2");
    // The number given to the record is also put back into the buffer, where code that runs after
    // the save can read it.
    EXPECT_EQ(app.tran.TrSeq, 1);

    SaveEquityTrans(app, QStringLiteral("20240315"), 0);
    recs = equities();
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[1].SeqNo, 2);
    // an initial purchase is numbered apart from the buys; another date starts at 1
    app.tran.TrType = QStringLiteral("1");
    SaveEquityTrans(app, QStringLiteral("20240315"), 0);
    app.tran.TrType = QStringLiteral("B");
    SaveEquityTrans(app, QStringLiteral("20240316"), 0);
    recs = equities();  // sorted as they are written
    ASSERT_EQ(recs.size(), 4u);
    // Looks a record up by type and date because sorting decides its position. It captures recs by
    // reference, so it searches the list as last read.
    auto found = [&](const char* type, const char* date) {
        return std::find_if(recs.begin(), recs.end(), [&](const EqyRecord& r) {
            return r.TranType.trimmed() == QLatin1String(type) && r.TranDate == QLatin1String(date);
        });
    };
    // Checked with ASSERT because the next lines dereference the iterator, which must not be
    // end().
    ASSERT_NE(found("1", "20240315"), recs.end());
    EXPECT_EQ(found("1", "20240315")->SeqNo, 1);
    EXPECT_EQ(found("1", "20240315")->InstFlag, "I");
    ASSERT_NE(found("B", "20240316"), recs.end());
    EXPECT_EQ(found("B", "20240316")->SeqNo, 1);
}

TEST_F(EntryWriters, SequenceScanStopsAfterTheCode)
{
    // sorted by code: the broken record after the code's records is never counted
    EqyRecord later = buy(QStringLiteral("ABD"), QStringLiteral("20240315"), 1);
    EqyRecord sameButAfter = buy(QStringLiteral("ABC"), QStringLiteral("20240315"), 1);
    // The last ABC record is deliberately out of order, behind ABD. One matching record precedes
    // ABD, so the next number is 2; a count that ran on past ABD would reach 3.
    vemo::testing::writeRecords(path(QStringLiteral("DORI3.EQY")),
                                std::vector<EqyRecord>{buy(QStringLiteral("AAA"), QStringLiteral("20240315"), 1),
                                                       buy(QStringLiteral("ABC"), QStringLiteral("20240315"), 1), later,
                                                       sameButAfter});
    std::int16_t seq = 0;
    // The number comes back through seq; the return value is false when the scan succeeds, as
    // here.
    ASSERT_FALSE(NextSequenceNo(app, QStringLiteral("ABC"), QStringLiteral("B"), QStringLiteral("20240315"), seq));
    EXPECT_EQ(seq, 2);
}

TEST_F(EntryWriters, LaterInstalmentPointsAtItsPurchase)
{
    TranBuffer& b = app.tran;
    b.TrCode = QStringLiteral("XYZ");
    b.TrType = QStringLiteral("3");
    b.TrUnits = M("1500");
    b.TrInstDate = QStringLiteral("20230701");
    // For this type the sequence number is taken from the buffer and not counted: the file is
    // empty, so counting would give 1, yet the record must carry 2.
    b.TrSeq = 2;
    b.TrDetails = QStringLiteral("3rd instalment");
    b.TrClassNo = QStringLiteral("abc");
    SaveEquityTrans(app, QStringLiteral("20240315"), 0);
    const EqyRecord r = equities().at(0);
    // A later instalment adds nothing to the holding, though its units are still recorded.
    EXPECT_TRUE(r.Holding.isZero());
    EXPECT_EQ(r.Units, M("1500"));
    EXPECT_EQ(r.InstFlag, "I");
    EXPECT_EQ(r.BuyDate, "20230701");
    EXPECT_EQ(r.SeqNo, 2);
    // A class that is not a number, here abc, is stored as 0.
    EXPECT_EQ(r.IndClass, 0);
    EXPECT_EQ(b.TrInstDate, "20230701");

    b.TrSeq = 0;  // saved with no sequence number: 1
    SaveEquityTrans(app, QStringLiteral("20240315"), 0);
    ASSERT_EQ(equities().size(), 2u);
    // The sum holds whichever of the two records sorts first.
    EXPECT_EQ(equities().at(0).SeqNo + equities().at(1).SeqNo, 3);  // 2 and the new 1
    // a sale is not written here
    b.TrType = QStringLiteral("S");
    // A sale still reports recordWritten() as true, although no equity record is added and no
    // ledger file appears even with account 2 given.
    EXPECT_TRUE(SaveEquityTrans(app, QStringLiteral("20240315"), 2).recordWritten());
    EXPECT_EQ(equities().size(), 2u);
    EXPECT_FALSE(has(QStringLiteral("Bank3.b2")));
}

TEST_F(EntryWriters, BuyPostsItsTotal)
{
    buyAbc();
    // The fourth decimal is there to show rounding: 5412.3456 becomes 5412.346 in both the ledger
    // and the equity record, so the two agree.
    app.tran.TrTotal = M("5412.3456");
    const EntryWrite w = SaveEquityTrans(app, QStringLiteral("20240315"), 2);
    EXPECT_EQ(w.account, 2);
    const auto l = ledger(QStringLiteral("Bank3.b2"));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].Particulars, QStringLiteral(" Bought   1000   ABC").leftJustified(30));
    EXPECT_EQ(l[0].Debit, M("5412.346"));
    EXPECT_EQ(equities().at(0).TotalCost, M("5412.346"));
}

TEST_F(EntryWriters, DividendDepositAndPropertyRecords)
{
    TranBuffer& b = app.tran;
    b.TrCode = QStringLiteral("abc");
    b.TrType = QStringLiteral("D");
    b.TrDetails = QStringLiteral("  final");
    b.DvFranked = M("100");
    b.DvImputed = M("42.8571");
    b.DvTotal = M("100");
    b.TrBankAc = QStringLiteral("2");
    SaveDividendTrans(app, QStringLiteral("20240315"), 2);
    const DivRecord d = dividends().at(0);
    EXPECT_EQ(d.Code.trimmed(), "ABC");
    // Seven characters, leading blanks included, plus 23 blanks fill the 30 character field.
    EXPECT_EQ(d.Details, QStringLiteral("  final") + QString(23, QLatin1Char(' ')));  // kept untrimmed
    EXPECT_EQ(d.ImputedCredit, M("42.8571"));
    EXPECT_TRUE(d.ExtDiv1.isZero());
    EXPECT_TRUE(d.GSTPaid.isZero());
    // The bank receives the 100 paid; the imputed credit of 42.8571 is kept in the record but not
    // banked.
    EXPECT_EQ(ledger(QStringLiteral("Bank3.b2")).at(0).Credit, M("100"));

    // A fresh buffer replaces the old one, so no dividend amounts carry over into the deposit. The
    // reference b now sees the new contents too.
    TranBuffer c;
    c.TrCode = QStringLiteral("dep1");
    c.TrType = QStringLiteral("C");
    c.DpAmount = M("-500");
    c.DpRate = 5.5f;
    c.DpMonths = 6;
    app.tran = c;
    SaveDepositTrans(app, QStringLiteral("20240315"), 0);
    const DepRecord p = deposits().at(0);
    // The minus sign is kept, as it is for the loan amount further down.
    EXPECT_EQ(p.DepAmount, M("-500"));
    EXPECT_FLOAT_EQ(p.IntRate, 5.5f);
    EXPECT_EQ(p.PeriodMths, 6);

    TranBuffer x;
    x.TrCode = QStringLiteral("house");
    x.TrType = QStringLiteral("X");
    x.PrSale = M("500000");
    x.PrLoan = M("-250000");
    x.TrGST = M("10");
    app.tran = x;
    SavePropertyTrans(app, QStringLiteral("20240315"), 0);
    const ProRecord pr = properties().at(0);
    EXPECT_EQ(pr.Code.trimmed(), "HOUSE");
    EXPECT_EQ(pr.SalePrice, M("500000"));
    EXPECT_EQ(pr.LoanAmount, M("-250000"));
    EXPECT_EQ(pr.GSTPaid, M("10"));
    EXPECT_EQ(pr.VerMark, "7");
}
