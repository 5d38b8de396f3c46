// The proposals of the brokerage and index dialog and the checks of its OK button.
#include "reports/BkgInx.h"
#include "adjust/IndexNumbers.h"
#include "core/Format.h"
#include "core/SettingsStore.h"
#include "support/RecordFixtures.h"
#include "support/TempDir.h"
#include "support/StoredSettings.h"
#include <QFile>
#include <gtest/gtest.h>

using namespace vemo;

namespace {

// Checks how the brokerage and index dialog fills its boxes and what its OK button takes from
// them. FindIndex reads the index list in a folder and the stored settings into a proposal;
// BkgInxAnswer turns the typed texts into a GainsChoice, and SaveBkgInxSettings stores the
// brokerage and losses that a later FindIndex reads back. Each test has its own folder, so a list
// must be written there before FindIndex is called. The settings are not kept in that folder but
// reached by name alone, so tests share them.
class BkgInxTest : public ::testing::Test {
protected:
    TestFolder dir;
    // The two settings outlive the folder, so they are deleted here, which also happens when an
    // assertion ends a test early. Left behind, a saved brokerage would replace the default of 1
    // in the next proposal. A test that saves another setting has to add it here.
    ~BkgInxTest() override
    {
        DeleteSetting(QStringLiteral("Brokerage"));
        DeleteSetting(QStringLiteral("Losses"));
    }
    // Writes n records whose order in the file is not their order in time, so a reader that takes
    // the last record gets 31/3/95 and not the latest quarter. The last record replaces the one
    // the cycle would have put there.
    void writeIndex(int n)
    {
        std::vector<IndexRecord> recs;
        for (int i = 1; i <= n; ++i) {
            IndexRecord r;
            // Quarters as they were typed, the latest among the first: a quarter added later
            // (31/3/95) stands last.
            r.QtrEnding = i == n ? QStringLiteral("31/3/95")
                                 : QStringLiteral("%1/%2/98").arg(i % 4 == 1 || i % 4 == 2 ? 30 : 31).arg(i % 4 * 3 + 3);
            // The number follows the quarter: record 3 is 31/12/98 with 103, record 4 is 31/3/98
            // with 100, and record 7 repeats record 3 exactly. The odd record at the end has the
            // highest number, 112.5, so picking by size would fail too.
            r.IndexValue = i == n ? 112.5f : 100.0f + float(i % 4);
            recs.push_back(r);
        }
        vemo::testing::writeRecords(dir.file(IndexFileName), recs);
    }
};

TEST_F(BkgInxTest, ProposalsComeFromTheLatestQuarterOnFileAndTheSettingsStore)
{
    // Records 1 to 24 are the quarters of 1998 over and over, from June, each with its own
    // number; the latest, 31/12/98 (103.0), first in record 3; record 25 is 31/3/95, typed last.
    writeIndex(25);
    // The leading blank and the trailing zero are there to be dropped: the box shows the number
    // formatted afresh, as 2.5.
    SaveSetting(QStringLiteral("Brokerage"), QStringLiteral(" 2.50"));
    SaveSetting(QStringLiteral("Losses"), QStringLiteral("true"));
    const BkgInxProposal p = FindIndex(dir.path(), Money{});
    EXPECT_FLOAT_EQ(p.IndexNo, 103.0f);
    EXPECT_EQ(p.indexText, "103");
    EXPECT_EQ(p.quarter, "31/12/98");
    EXPECT_EQ(p.indexLabel(), "The latest CPI Index Factor on file is for quarter ending 31/12/98\n"
                              "Enter the index number to use");
    EXPECT_EQ(p.brokerageText, "2.5");
    EXPECT_EQ(p.deductionText, "50");  // TaxDednPct 0
    EXPECT_FALSE(p.losses);            // only "True" ticks the box

    // December 1998 typed again with another number answers for nothing: the quarter before.
    auto recs = vemo::testing::readRecords<IndexRecord>(dir.file(IndexFileName));
    // Index 2 is record 3. The repeats of December already in the list agree on 103 and do no
    // harm; it is the differing 104 that rules the quarter out.
    recs.push_back(recs[2]);
    recs.back().IndexValue = 104.0f;
    vemo::testing::writeRecords(dir.file(IndexFileName), recs);
    EXPECT_EQ(FindIndex(dir.path(), Money{}).quarter, "30/9/98");

    // Text that is no number falls back to a brokerage of 1, not 0.
    SaveSetting(QStringLiteral("Brokerage"), QStringLiteral("abc"));
    SaveSetting(QStringLiteral("Losses"), QStringLiteral("True"));
    const BkgInxProposal q = FindIndex(dir.path(), Money::fromInt(40));
    EXPECT_EQ(q.brokerageText, "1");
    EXPECT_EQ(q.deductionText, "40");
    EXPECT_TRUE(q.losses);
}

TEST_F(BkgInxTest, TheProposalIsThePriceDatesQuarterOrTheLawsAndTheLabelSaysWhich)
{
    using Source = BkgInxProposal::Source;
    std::vector<IndexRecord> recs;
    // The list runs past September 1999 on purpose: a lookup that took the latest quarter would
    // propose 124.1 for the later price dates instead of 123.4.
    for (const auto& [end, index] : {std::pair{"30/6/98", 121.0f}, {"30/9/99", 123.4f}, {"31/12/99", 124.1f}}) {
        IndexRecord r;
        r.QtrEnding = QString::fromLatin1(end);
        r.IndexValue = index;
        recs.push_back(r);
    }
    vemo::testing::writeRecords(dir.file(IndexFileName), recs);
    // The dates sit on both sides of the limit: 30 September 1999 still counts as found on file,
    // and the next day gives the same number but a different label. A date inside a quarter, such
    // as 15 June 1998, belongs to the quarter's last day, 30/6/98.
    const struct {
        const char* priceDate;
        float index;
        const char* text;
        const char* label;
    } cases[] = {
        {"19980615", 121.0f, "121", "The CPI Index Factor on file for the price date is for quarter ending 30/6/98"},
        {"19990930", 123.4f, "123.4", "The CPI Index Factor on file for the price date is for quarter ending 30/9/99"},
        // Later dates: the September 1999 quarter's, where indexation stops, however far the
        // list runs.
        {"19991001", 123.4f, "123.4", "The CPI Index Factor is fixed by law after 30/9/99: that of quarter ending 30/9/99"},
        {"20050701", 123.4f, "123.4", "The CPI Index Factor is fixed by law after 30/9/99: that of quarter ending 30/9/99"},
        // March 1998 is not in the list: none proposed, the quarter named.
        {"19980315", 0, "", "No CPI Index Factor on file for quarter ending 31/3/98 - indexed figures left blank"},
    };
    for (const auto& c : cases) {
        const BkgInxProposal p = FindIndex(dir.path(), Money{}, QString::fromLatin1(c.priceDate));
        EXPECT_FLOAT_EQ(p.IndexNo, c.index) << c.priceDate;
        EXPECT_EQ(p.indexText, QString::fromLatin1(c.text)) << c.priceDate;
        EXPECT_EQ(p.indexLabel(), QString::fromLatin1(c.label) + QStringLiteral("\nEnter the index number to use"))
            << c.priceDate;
    }

    // Only the law's number for a valuation after the freeze is used unasked.
    const BkgInxProposal after = FindIndex(dir.path(), Money{}, QStringLiteral("20050701"));
    EXPECT_EQ(after.source, Source::FixedByLaw);
    // The law's own number raises no question, while 0, which is what a blank box gives, does.
    EXPECT_FALSE(after.asksAbout(123.4f));
    EXPECT_TRUE(after.asksAbout(130.0f));
    EXPECT_TRUE(after.asksAbout(0));
    EXPECT_EQ(after.frozenQuestion(130.0f), "For a valuation after 30/9/99 the law fixes the index number at 123.4, "
                                            "that of the quarter ending 30/9/99.\r\nValue with the index number 130 instead?");
    // The same 130 passes without a question here, because the number for a 1998 price date comes
    // from the list and the user may replace it freely.
    EXPECT_FALSE(FindIndex(dir.path(), Money{}, QStringLiteral("19980615")).asksAbout(130.0f));
}

TEST_F(BkgInxTest, AListThatCannotGiveTheNumberProposesNoneAndTheLawsNumberStands)
{
    // Two unusable lists: seventeen spaces hold no date, and the second begins with a day and
    // month no calendar has, followed by four zero bytes. Both must read as having no number, with
    // no quarter named.
    for (const QByteArray& bytes : {QByteArray(17, ' '), QByteArray("99/99/99") + QByteArray(4, '\0')}) {
        QFile f(dir.file(IndexFileName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        // Closing flushes the buffered bytes, so that FindIndex, which opens the file by its name,
        // sees them.
        f.close();
        const BkgInxProposal p = FindIndex(dir.path(), Money::fromInt(50));
        EXPECT_EQ(p.IndexNo, 0.0f);
        EXPECT_EQ(p.indexText, "");
        EXPECT_TRUE(p.quarter.isEmpty());
        EXPECT_EQ(p.indexLabel(), "No CPI Index Factor on file - indexed figures left blank\n"
                                  "Enter the index number to use");
        EXPECT_EQ(FindIndex(dir.path(), Money::fromInt(50), QStringLiteral("19980615")).indexText, "");
        // The law's number is the program's own: proposed whatever the list.
        EXPECT_EQ(FindIndex(dir.path(), Money::fromInt(50), QStringLiteral("20050701")).indexText, "123.4");
    }
    // A new user: no list at all.
    QFile::remove(dir.file(IndexFileName));
    EXPECT_EQ(FindIndex(dir.path(), Money::fromInt(50)).IndexNo, 0.0f);
    const BkgInxProposal fresh = FindIndex(dir.path(), Money::fromInt(50), QStringLiteral("20240628"));
    EXPECT_FLOAT_EQ(fresh.IndexNo, 123.4f);
    EXPECT_EQ(fresh.indexText, "123.4");
    EXPECT_EQ(fresh.quarter, "30/9/99");
    // Looking for the number must not leave an empty list behind in a new user's folder.
    EXPECT_FALSE(QFile::exists(dir.file(IndexFileName)));
}

// The order decides what a refusal leaves changed. A bad index stops before anything is stored; a
// bad deduction comes after the index and brokerage were stored, so those two keep their new
// values while the deduction and losses stay as they were.
TEST_F(BkgInxTest, OkChecksTheIndexThenTakesBrokerageThenChecksTheDeduction)
{
    // The last three columns are what the choice holds afterwards, with 9 meaning untouched. The
    // deduction must be above 0 and at most 100: 0, -5 and 100.01 are refused, 0.5 and 100 pass.
    const struct {
        const char* index;
        const char* brokerage;
        const char* deduction;
        BkgInxResult result;
        float indexNo;
        float brokeragePct;
        const char* taxDednPct;
    } cases[] = {
        {"abc", "2", "50", BkgInxResult::BadIndex, 9, 9, "9"},
        // A blank box is no index number: the report goes on with its indexed figures blank.
        {"  ", "2", "50", BkgInxResult::Ok, 0, 2, "50"},
        {"123.4", "2.5%", "0", BkgInxResult::BadDeduction, 123.4f, 2.5f, "9"},
        {"123.4", "", "-5", BkgInxResult::BadDeduction, 123.4f, 1, "9"},
        {"123.4", "%", "100.01", BkgInxResult::BadDeduction, 123.4f, 0, "9"},
        {"123.4", "abc", "x", BkgInxResult::BadDeduction, 123.4f, 1, "9"},
        {"123.4", "1.5", "100", BkgInxResult::Ok, 123.4f, 1.5f, "100"},
        {"125", "2%", "0.5", BkgInxResult::Ok, 125, 2, "0.5"},
        // No usable index number: refused as text is, nothing taken.
        {"0", "2%", "0.5", BkgInxResult::BadIndex, 9, 9, "9"},
        {"-123.4", "2%", "0.5", BkgInxResult::BadIndex, 9, 9, "9"},
        {"1234", "2%", "0.5", BkgInxResult::BadIndex, 9, 9, "9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.index) + "|" + c.brokerage + "|" + c.deduction);
        // No row types a 9, so a 9 found afterwards proves the field was not written. The losses
        // start false and the call passes true, so a change shows there as well.
        GainsChoice g{.IndexNo = 9, .BrokeragePct = 9, .TaxDednPct = Money::fromInt(9), .WithLosses = false};
        EXPECT_EQ(BkgInxAnswer(QString::fromLatin1(c.index), QString::fromLatin1(c.brokerage),
                               QString::fromLatin1(c.deduction), true, g),
                  c.result);
        EXPECT_FLOAT_EQ(g.IndexNo, c.indexNo);
        EXPECT_FLOAT_EQ(g.BrokeragePct, c.brokeragePct);
        EXPECT_EQ(g.TaxDednPct, ValMoney(QString::fromLatin1(c.taxDednPct)));
        EXPECT_EQ(g.WithLosses, c.result == BkgInxResult::Ok);
    }
}

TEST_F(BkgInxTest, TheBrokerageBoxReadsTheNumberBeforeItsFirstPercentSign)
{
    // An empty box gives 1, but a sign with nothing before it gives 0. What follows the first sign
    // is ignored, so 2%abc is 2, whereas 2a% is 1 because the part before the sign is not a
    // number.
    const struct {
        const char* text;
        float pct;
    } cases[] = {{"", 1},     {"1.5", 1.5f}, {"-2", -2},  {"%", 0},     {"2%", 2},     {"2.5%", 2.5f},
                 {"2%abc", 2}, {"%x", 0},     {"12%%", 12}, {"abc", 1},   {"abc%", 1},   {"2a%", 1}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(BrokerageFromText(QString::fromLatin1(c.text)), c.pct) << c.text;
}

TEST_F(BkgInxTest, TheSettingsKeepBrokerageWithASignPlace)
{
    // The stored text has a blank where a minus would stand, the form FindIndex is given in the
    // first test. Losses are stored as a capitalised word, which matters because the reading side
    // does not accept "true".
    SaveBkgInxSettings({.IndexNo = 1, .BrokeragePct = 2.5f, .TaxDednPct = Money::fromInt(50), .WithLosses = false});
    EXPECT_EQ(GetSetting(QStringLiteral("Brokerage")), " 2.5");
    EXPECT_EQ(GetSetting(QStringLiteral("Losses")), "False");
}

} // namespace
