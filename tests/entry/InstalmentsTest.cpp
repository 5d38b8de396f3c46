/*
 * Checks the search for purchases that still lack a given instalment, the text list that offers
 * them, and the helpers for instalment numbers and wording. The search tests write an equity file
 * first and then query it, so file() has to run before candidates(). The list and wording tests
 * work on values in memory.
 */
#include "entry/Instalments.h"
#include "support/EntryFixture.h"

using namespace vemo;

class Instalments : public EntryFixture {
protected:
    void file(const std::vector<EqyRecord>& recs) { vemo::testing::writeRecords(path(QStringLiteral("DORI3.EQY")), recs); }
    // Reduces the result to record numbers, which count from 1 in the order passed to file(). A
    // search error fails the test without stopping it, so the caller's comparison still runs.
    std::vector<qint64> candidates(const char* code, const char* type)
    {
        std::vector<InstCandidate> c;
        EXPECT_FALSE(FindInstCandidates(app, QString::fromLatin1(code), QString::fromLatin1(type), c));
        std::vector<qint64> out;
        for (const auto& x : c)
            out.push_back(x.recNo);
        return out;
    }
};

TEST_F(Instalments, HeldPurchasesNotYetPaidForThisNumber)
{
    EqyRecord sold = initial(QStringLiteral("XYZ"), QStringLiteral("20230101"), 0);
    // The XYZ records are 2 (nothing held), 3, 4 and 5. Purchases 3 and 4 share a date, so only
    // the sequence number ties instalment 5 to purchase 3.
    file({buy(QStringLiteral("ABC"), QStringLiteral("20230701"), 10), sold,
          initial(QStringLiteral("XYZ"), QStringLiteral("20230701"), 1500, 1),
          initial(QStringLiteral("XYZ"), QStringLiteral("20230701"), 200, 2),
          instalment(QStringLiteral("XYZ"), QStringLiteral("2"), QStringLiteral("20230701"), 1),
          initial(QStringLiteral("ZZZ"), QStringLiteral("20230701"), 5)});
    EXPECT_EQ(candidates("XYZ", "2"), (std::vector<qint64>{4}));     // seq 1 has its 2nd
    EXPECT_EQ(candidates("XYZ", "3"), (std::vector<qint64>{3, 4}));  // both, sold one never
    EXPECT_TRUE(candidates("QQQ", "2").empty());
    // A blank code must match nothing, not every purchase.
    EXPECT_TRUE(candidates("", "2").empty());
}

TEST_F(Instalments, EveryCandidateIsListed)
{
    std::vector<EqyRecord> recs;
    // Same code and date throughout; only the sequence number tells the 35 purchases apart.
    for (int i = 1; i <= 35; ++i)
        recs.push_back(initial(QStringLiteral("XYZ"), QStringLiteral("20230701"), 10, std::int16_t(i)));
    file(recs);
    EXPECT_EQ(candidates("XYZ", "2").size(), 35u);
}

TEST_F(Instalments, ListLinesAndTheirRecordNumbers)
{
    EqyRecord a = initial(QStringLiteral("XYZ"), QStringLiteral("20230701"), 1500);
    EqyRecord b = initial(QStringLiteral("XYZ"), QStringLiteral("20231005"), 0);
    // The Qty column comes from Holding: this record is built with 0 yet lists as 1250.5.
    b.Holding = M("1250.5");
    const QStringList lines = InstListLines({{3, a}, {12, b}});
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "Date        Qty         Rec");
    EXPECT_EQ(lines[1], "1/7/23      1500        3");
    EXPECT_EQ(lines[2], "5/10/23     1250.5      12");
    // The number is read back from the line's own text, so the second entry gives 12, not 2; the
    // heading gives 0.
    EXPECT_EQ(InstListRecNo(lines[2]), 12);
    EXPECT_EQ(InstListRecNo(lines[0]), 0);
}

TEST_F(Instalments, NumberAndTexts)
{
    for (const char* ok : {"5", "9", " 7 "})
        EXPECT_TRUE(OtherInstalmentNumber(QString::fromLatin1(ok))) << ok;
    // 4 and 10 lie just outside the accepted 5 to 9.
    for (const char* bad : {"4", "10", "", "x"})
        EXPECT_FALSE(OtherInstalmentNumber(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(InstalmentDetails(QStringLiteral("1")), "Initial purchase");
    EXPECT_EQ(InstalmentDetails(QStringLiteral("2")), "2nd instalment");
    EXPECT_EQ(InstalmentDetails(QStringLiteral("3")), "3rd instalment");
    EXPECT_EQ(InstalmentDetails(QStringLiteral("7")), "7th instalment");
    // The code's padding must be trimmed, or blanks would precede the line break.
    EXPECT_TRUE(NoInitialInstalmentText(QStringLiteral("XYZ   "))
                    .startsWith(QStringLiteral("There are no current instalment transactions, with a holding balance, for XYZ\r\n")));
}
