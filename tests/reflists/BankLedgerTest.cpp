// The shared bank files: the posting and list records byte for byte, the file names, the
// balance rule and the amount format, and ledger files that are not whole postings.
#include "reflists/BankLedger.h"
#include "core/CurrentPortfolio.h"
#include "core/SettingsState.h"
#include "support/RecordFixtures.h"
#include "support/TempDir.h"
#include "support/BankFixtures.h"
#include <gtest/gtest.h>

using namespace vemo;
using vemo::testing::posting;
using vemo::testing::fixed;
using vemo::testing::txt;

// Both layouts are compared with bytes put together by hand, so a changed width or field order
// fails here. A posting takes 1 + 8 + 30 + 8 + 8 + 9 = 64 bytes, and an unwritten tail still has
// to come out as blanks.
TEST(BankRecords, PostingAndListSlotBytes)
{
    BankTxRecord p = posting("20050403", "OPENING BALANCE", 0, 1000);
    p.RecStatus = " ";
    // Amounts are stored as whole ten-thousandths: the credit of 1000 becomes 1000 * 10,000 =
    // 10,000,000. The debit of 0 comes first, so swapping the two amounts would break the match.
    const QByteArray want = txt(" ", 1) + txt("20050403", 8) + txt("OPENING BALANCE", 30) + fixed(0)
        + fixed(10'000'000) + txt("", 9);
    EXPECT_EQ(p.encode(), want);
    EXPECT_EQ(BankTxRecord::decode(want).Credit, Money::fromInt(1000));

    BankListRecord s;
    s.AccountNo = "062-000 1234";
    s.AccountName = "Cheque account";
    s.AccountType = "Cheque";
    const QByteArray b = s.encode();
    ASSERT_EQ(b.size(), 160);
    EXPECT_EQ(b.mid(0, 20), txt("062-000 1234", 20));
    EXPECT_EQ(b.mid(20, 60), txt("Cheque account", 60));
    EXPECT_EQ(b.mid(80, 30), txt("Cheque", 30));
    // The three texts end at 20 + 60 + 30 = 110, and the remaining 50 bytes of the 160 must be
    // blanks, not zero bytes.
    EXPECT_EQ(b.mid(110), QByteArray(50, ' '));
    EXPECT_FALSE(s.isEmptySlot());
    EXPECT_TRUE(BankListRecord{}.isEmptySlot());
}

TEST(BankRecords, FileNamesTakeOnlyNumbersInRange)
{
    EXPECT_EQ(BankLedgerFileName(false, 12, 3), QString("Bank12.b3"));
    EXPECT_EQ(BankLedgerFileName(true, 12, 3), QString("Bank3.Dat"));
    // With the shared flag set, the portfolio number plays no part, so 0 is accepted here though
    // line by line the unshared form refuses it. Account 200 is the highest that passes; 201 gives
    // no name.
    EXPECT_EQ(BankLedgerFileName(true, 0, 200), QString("Bank200.Dat"));
    EXPECT_FALSE(BankLedgerFileName(false, 12, 0));
    EXPECT_FALSE(BankLedgerFileName(false, 12, 201));
    EXPECT_FALSE(BankLedgerFileName(false, 0, 3));    // no portfolio selected
    EXPECT_FALSE(BankLedgerFileName(false, 100, 3));
    EXPECT_EQ(BankListFileName(false, 3), QString("DORI3.BNK"));
    EXPECT_EQ(BankListFileName(true, 0), QString("BankList.Dat"));
    EXPECT_FALSE(BankListFileName(false, 0));
    EXPECT_EQ(LastBankKey(false, 3), QString("3LastBank"));
    EXPECT_EQ(LastBankKey(true, 3), QString("LastBank"));

    SettingsState s;
    s.DataPath = "/data/";
    s.Banks = 5;
    CurrentPortfolio pf;
    // The number carries a leading blank, which must not reach the file name: " 12" has to give
    // Bank12.b5.
    pf.PFNum = " 12";
    EXPECT_EQ(BankLedgerPath(s, pf, 5), QString("/data/Bank12.b5"));
    EXPECT_FALSE(BankLedgerPath(s, pf, 6));  // beyond the slots in force
    s.Banks = 0;                             // out of range: 10 slots
    EXPECT_EQ(BankSlots(s), 10);
    EXPECT_EQ(BankListPath(s, pf), QString("/data/DORI12.BNK"));
}

TEST(BankRecords, AmountFormatAndMarker)
{
    // The cases fix the format: at least two decimals, at most three with rounding, and no zero
    // before the point. So 12.5 gains a digit to become 12.50, 1234.5678 rounds to 1234.568, and 0
    // shows as .00.
    const struct { double v; const char* text; } cases[] = {
        {0.5, ".50"}, {12.125, "12.125"}, {1234.5678, "1234.568"}, {-250, "-250.00"},
        {10'000'000, "10000000.00"}, {0, ".00"}, {12.5, "12.50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatBankAmount(Money::fromDoubleOrZero(c.v)), QString(c.text)) << c.v;
    EXPECT_EQ(BalanceMarker(Money::fromInt(-1)), QString("Dr"));
    EXPECT_EQ(BalanceMarker(Money::fromInt(1)), QString("Cr"));
    EXPECT_EQ(BalanceMarker(Money{}), QString());
}

TEST(BankRecords, BalanceTakesTheSignsAsStored)
{
    // 1000 in, 250.50 out, a credit stored negative (-5) lowers the balance: 744.50.
    const std::vector<BankTxRecord> p = {posting("20050401", "A", 0, 1000), posting("20050402", "B", 250.5, 0),
                                         posting("20050403", "C", 0, -5)};
    EXPECT_EQ(LedgerBalance(p), Money::fromDoubleOrZero(744.5));
}

TEST(BankRecords, LedgerThatIsNotWholePostings)
{
    TestFolder dir;
    const QString path = dir.file("Bank1.b1");
    QByteArray bytes = posting("20050401", "A", 0, 10).encode() + posting("20050402", "B", 3, 0).encode();
    // Two whole postings and 10 stray bytes make 2 * 64 + 10 = 138 bytes, a size no whole number
    // of postings can give.
    dir.write("Bank1.b1", bytes + QByteArray(10, 'x'));

    std::vector<BankTxRecord> got;
    const FileError e = ReadBankLedger(path, got);
    EXPECT_EQ(e.number, FileErr::BadFileFormat);
    EXPECT_TRUE(e.description.contains("Bank1.b1"));
    ASSERT_EQ(got.size(), 2u);  // the whole postings before the broken one
    EXPECT_EQ(got[1].Particulars.trimmed(), QString("B"));
    // Nothing is appended to such a file.
    EXPECT_TRUE(AppendBankPosting(path, posting("20050403", "C", 1, 0)));
    // The size is still 138, so the refused append left the file alone; a posting written after
    // the stray bytes would start off the 64-byte grid.
    EXPECT_EQ(dir.read("Bank1.b1").size(), 138);

    // A missing ledger is empty; an append creates it.
    EXPECT_FALSE(ReadBankLedger(dir.file("Bank1.b2"), got));
    // The vector still held two postings from the earlier read, so a read has to empty it first,
    // even when the file is missing.
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(AppendBankPosting(dir.file("Bank1.b2"), posting("20050403", "C", 1, 0)));
    EXPECT_FALSE(ReadBankLedger(dir.file("bank1.B2"), got));  // any letter case
    EXPECT_EQ(got.size(), 1u);
}
