// Equity adjustments: the NEW values a ratio gives, each kind on whole and part-sold parcels,
// instalment parcels record by record, the memo record, the audit trail block, the refusal
// of parcels that changed since they were listed, and the files left whole on a failure.
#include "adjust/Adjustments.h"
#include "core/Format.h"
#include "core/Numbers.h"
#include "core/Sheet.h"
#include "support/IoFaults.h"
#include "support/PortfolioFixture.h"
#include "support/QStringPrint.h"

using namespace vemo;
using vemo::testing::readRecords;
using vemo::testing::writeRecords;

namespace {

Money money(const char* text) { return ValMoney(QString::fromLatin1(text)); }

EqyRecord parcel(const char* date, int seq, const char* units, const char* held, float price, const char* charges,
                 const char* gst = "0", const char* type = "B")
{
    EqyRecord r;
    r.Code = "ABC";
    r.TranDate = date;
    r.TranType = type;
    r.SeqNo = std::int16_t(seq);
    r.Units = money(units);
    r.Holding = money(held);
    r.UnitPrice = price;
    r.Charges = money(charges);
    r.GSTPaid = money(gst);
    r.TotalCost = r.Units.times(double(price), Rounding::HalfEven).value() + r.Charges + r.GSTPaid;
    r.Details = "Bought";
    return r;
}

EqyRecord saleOf(const char* date, const char* buyDate, int seq, const char* units)
{
    EqyRecord r;
    r.Code = "ABC";
    r.TranDate = date;
    r.TranType = "S";
    r.BuyDate = buyDate;
    r.SeqNo = std::int16_t(seq);
    r.Units = money(units);
    return r;
}

AdjustmentTerms terms(int kind, const char* left = "0", const char* right = "0", const char* amount = "0")
{
    AdjustmentTerms t;
    t.code = "ABC";
    t.date = "1/7/04";
    t.name = "ABC LEARNING CENTRES";
    t.kindIndex = kind;
    t.ratioNew = money(left);
    t.ratioHeld = money(right);
    t.amount = money(amount);
    return t;
}

MarkedHolding mark(const std::vector<EqyRecord>& recs, int recNo, const char* newUnits = "0")
{
    const EqyRecord& r = recs[size_t(recNo - 1)];
    return {{recNo, r.Code.trimmed(), r.TranDate.toString(), r.SeqNo, r.Holding}, money(newUnits)};
}

// The records of a type, in file order.
std::vector<EqyRecord> ofType(const std::vector<EqyRecord>& recs, const char* type)
{
    std::vector<EqyRecord> out;
    for (const EqyRecord& r : recs)
        if (r.TranType == type)
            out.push_back(r);
    return out;
}

} // namespace

TEST(AdjustmentNew, RatiosGiveTheNewUnitsByClickAndBySelectAll)
{
    using K = int;
    struct Case {
        K kind;
        const char *left, *right;
        const char *click, *all;
    };
    for (const Case& c : {Case{AdjKinds::BonusIssue, "1", "3", "1333", "1333"},
                          Case{AdjKinds::ShareSplit, "1", "3", "333.3333", "333"},
                          Case{AdjKinds::ShareSplit, "2", "3", "666.6667", "667"},
                          Case{AdjKinds::BonusIssue, "1", "10", "1100", "1100"}}) {
        const Money h = money("1000");
        EXPECT_EQ(NewUnitsOnClick(c.kind, h, money(c.left), money(c.right)), money(c.click)) << c.left << ":" << c.right;
        EXPECT_EQ(NewUnitsSelectAll(c.kind, h, money(c.left), money(c.right)), money(c.all)) << c.left << ":" << c.right;
    }
    EXPECT_EQ(FormatUnits(*NewUnitsOnClick(AdjKinds::ShareSplit, money("1000"), money("2"), money("3"))), "666.6667");
    EXPECT_EQ(NewUnitsOnClick(AdjKinds::BonusIssue, money("1000"), money("0"), money("3")), std::nullopt);
    EXPECT_EQ(NewUnitsOnClick(AdjKinds::Call, money("1000"), money("1"), money("3")), std::nullopt);

    EXPECT_EQ(EntitlementRoundsUp(money("1001"), money("2")), 1);  // remainder 1 of 2
    EXPECT_EQ(EntitlementRoundsUp(money("1000"), money("3")), 0);  // remainder 1 of 3
    EXPECT_EQ(EntitlementRoundsUp(money("1000"), money("0.5")), 0);  // no division by a side of 0
}

TEST(AdjustmentApply, BonusIssueOnAWholeParcel)
{
    // 1,000 at 2.50 with 29.95 charges; 1 new for every 10 held, NEW 1,100.
    std::vector<EqyRecord> recs{parcel("20030101", 1, "1000", "1000", 2.50f, "29.95")};
    const AdjustmentTerms t = terms(AdjKinds::BonusIssue, "1", "10");
    QStringList block;
    ASSERT_EQ(AdjustRecords(recs, t, {mark(recs, 1, "1100")}, block), AdjustOutcome::Done);
    ASSERT_EQ(recs.size(), 2u);
    const EqyRecord& b = recs[0];
    EXPECT_EQ(b.Holding, money("1100"));
    EXPECT_EQ(b.Units, money("1100"));
    EXPECT_EQ(b.TotalCost, money("2529.95"));
    EXPECT_FLOAT_EQ(b.UnitPrice, float(2500.0 / 1100));
    EXPECT_FLOAT_EQ(b.AvePrice, 2.29995f);  // 2,529.95 / 1,100 to five decimals
    EXPECT_EQ(b.Details.trimmed(), "Bought (BI 1:10)");
    const EqyRecord& m = recs[1];
    EXPECT_EQ(m.TranType, "M");
    EXPECT_EQ(m.TranDate, "20040701");
    EXPECT_EQ(m.Details.trimmed(), "Bonus Issue 1:10");
    EXPECT_TRUE(m.Units.isZero());
    EXPECT_EQ(m.VerMark, "7");

    EXPECT_EQ(block, (QStringList{
                         "ABC  ABC LEARNING CENTRES",
                         "1/7/04  BONUS ISSUE  1:10",
                         "Transactions Adjusted",
                         "Trans   Date    Holding      Bought UnitPrice     Costs      Tot.Cost",
                         "OLD   1/1/03      1000.       1000.      2.50     29.95       2529.95",
                         "NEW   1/1/03      1100.       1100.    2.2727     29.95       2529.95",
                         "",
                     }));
}

TEST(AdjustmentApply, APartSoldParcelSplitsIntoItsSoldAndItsHeldPart)
{
    // 1,000 at 2.00, 600 still held, charges 30.00 and GST 3.00: total 2,033.00; bonus 1 for
    // 2 with NEW 900. The sold part keeps the SeqNo its sale names.
    std::vector<EqyRecord> recs{parcel("20030101", 1, "1000", "600", 2.00f, "30", "3"),
                                saleOf("20030601", "20030101", 1, "400")};
    QStringList block;
    ASSERT_EQ(AdjustRecords(recs, terms(AdjKinds::BonusIssue, "1", "2"), {mark(recs, 1, "900")}, block),
              AdjustOutcome::Done);
    const auto buys = ofType(recs, "B");
    ASSERT_EQ(buys.size(), 2u);
    const EqyRecord& sold = buys[0];
    EXPECT_EQ(sold.Units, money("400"));
    EXPECT_TRUE(sold.Holding.isZero());
    EXPECT_EQ(sold.Charges, money("12"));
    EXPECT_EQ(sold.GSTPaid, money("1.2"));
    EXPECT_EQ(sold.TotalCost, money("813.20"));  // 800 + 12 + 1.20
    EXPECT_EQ(sold.SeqNo, 1);
    const EqyRecord& held = buys[1];
    EXPECT_EQ(held.Units, money("900"));
    EXPECT_EQ(held.Holding, money("900"));
    EXPECT_EQ(held.Charges, money("18"));
    EXPECT_EQ(held.TotalCost, money("1219.80"));  // 1,200 + 18 + 1.80
    EXPECT_EQ(held.SeqNo, 2);
    EXPECT_EQ(ofType(recs, "S")[0].SeqNo, 1);
    // OLD, NEW of the sold part, NEW of the part held, then the empty line.
    ASSERT_EQ(block.size(), 8);
    EXPECT_TRUE(block[4].startsWith("OLD   1/1/03       600.       1000."));
    EXPECT_TRUE(block[5].startsWith("NEW   1/1/03          .        400."));
    EXPECT_TRUE(block[6].startsWith("NEW   1/1/03       900.        900."));
    EXPECT_EQ(block[7], "");
}

TEST(AdjustmentApply, TheHeldPartTakesASeqNoNoOtherParcelOfThatDayHas)
{
    std::vector<EqyRecord> recs{parcel("20030101", 1, "1000", "600", 2.00f, "0"),
                                parcel("20030101", 2, "500", "500", 2.00f, "0"),
                                saleOf("20030601", "20030101", 1, "400")};
    QStringList block;
    ASSERT_EQ(AdjustRecords(recs, terms(AdjKinds::ShareSplit, "2", "1"), {mark(recs, 1, "1200")}, block),
              AdjustOutcome::Done);
    std::vector<std::int16_t> seqs;
    for (const EqyRecord& r : ofType(recs, "B"))
        seqs.push_back(r.SeqNo);
    EXPECT_EQ(seqs, (std::vector<std::int16_t>{1, 2, 3}));
}

TEST(AdjustmentApply, CapitalReturnIsSharedByTheUnitsOfTheMarkedParcels)
{
    std::vector<EqyRecord> recs{parcel("20030101", 1, "600", "600", 2.00f, "0"),
                                parcel("20030201", 1, "400", "400", 2.00f, "0")};
    AdjustmentTerms t = terms(AdjKinds::CapitalReturn, "0", "0", "1000");
    t.unitsSelected = money("1000");
    QStringList block;
    ASSERT_EQ(AdjustRecords(recs, t, {mark(recs, 1), mark(recs, 2)}, block), AdjustOutcome::Done);
    EXPECT_EQ(recs[0].TotalCost, money("600"));  // 1,200 - 600.00
    EXPECT_EQ(recs[0].Details.trimmed(), "Bought CR $600.00");
    EXPECT_FLOAT_EQ(recs[0].UnitPrice, 1.0f);
    EXPECT_EQ(recs[1].TotalCost, money("400"));  // 800 - 400.00
    EXPECT_EQ(recs[1].Details.trimmed(), "Bought CR $400.00");
    EXPECT_EQ(recs[2].Details.trimmed(), "Cap.Return $1000.00");
    EXPECT_EQ(block[1], "1/7/04  CAPITAL RETURN $1000.00 total");
}

TEST(AdjustmentApply, CallAndSplitAndBonusWithoutNew)
{
    std::vector<EqyRecord> recs{parcel("20030101", 1, "1000", "1000", 1.00f, "20", "2")};
    QStringList block;
    ASSERT_EQ(AdjustRecords(recs, terms(AdjKinds::Call, "0", "0", "0.5"), {mark(recs, 1)}, block),
              AdjustOutcome::Done);
    EXPECT_FLOAT_EQ(recs[0].UnitPrice, 1.5f);
    EXPECT_EQ(recs[0].TotalCost, money("1522"));  // 1,500.00 + 20 + 2
    EXPECT_EQ(recs[0].Details.trimmed(), "Bought Call $0.50");
    EXPECT_EQ(recs[1].Details.trimmed(), "Call $0.50");
    EXPECT_EQ(block[1], "1/7/04  CALL $0.50 per share");

    std::vector<EqyRecord> split{parcel("20030101", 1, "1000", "1000", 1.00f, "0")};
    ASSERT_EQ(AdjustRecords(split, terms(AdjKinds::ShareSplit, "0.5", "1"), {mark(split, 1, "0")}, block),
              AdjustOutcome::Done);
    EXPECT_EQ(split[0].Units, money("1"));  // a split without NEW leaves one unit
    EXPECT_EQ(split[0].TotalCost, money("1000"));
    EXPECT_EQ(split[1].Details.trimmed(), "Share Split .5:1");
}

TEST(AdjustmentApply, InstalmentParcelsAreAdjustedRecordByRecord)
{
    // First instalment of 1,000 with instalments 2 and 3 paid on them.
    auto file = [](const char* held) {
        EqyRecord first = parcel("20030101", 1, "1000", held, 1.00f, "10", "0", "1");
        first.InstFlag = "I";
        EqyRecord second = parcel("20030601", 1, "1000", "0", 0.50f, "5", "0", "2");
        second.BuyDate = "20030101";
        EqyRecord third = parcel("20031201", 1, "1000", "0", 0.25f, "5", "0", "3");
        third.BuyDate = "20030101";
        return std::vector<EqyRecord>{first, second, third};
    };
    std::vector<EqyRecord> recs = file("1000");
    QStringList block;
    ASSERT_EQ(AdjustRecords(recs, terms(AdjKinds::BonusIssue, "1", "10"), {mark(recs, 1, "1100")}, block),
              AdjustOutcome::Done);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(recs[size_t(i)].Units, money("1100")) << i;
    EXPECT_EQ(recs[0].Holding, money("1100"));
    EXPECT_TRUE(recs[1].Holding.isZero());
    EXPECT_FLOAT_EQ(recs[1].UnitPrice, float(500.0 / 1100));  // its own cost net of charges
    EXPECT_EQ(block.count("") , 3);
    EXPECT_EQ(block.size(), 4 + 3 * 3);

    // 400 of them sold: each record splits, and a call raises only the first one's price.
    recs = file("600");
    ASSERT_EQ(AdjustRecords(recs, terms(AdjKinds::Call, "0", "0", "0.2"), {mark(recs, 1)}, block),
              AdjustOutcome::Done);
    ASSERT_EQ(recs.size(), 7u);
    int soldParts = 0, heldParts = 0;
    for (const EqyRecord& r : recs) {
        if (r.TranType == "M")
            continue;
        if (r.SeqNo == 1) {
            ++soldParts;
            EXPECT_EQ(r.Units, money("400"));
            EXPECT_TRUE(r.Holding.isZero());
        } else {
            ++heldParts;
            EXPECT_EQ(r.SeqNo, 2);
            EXPECT_EQ(r.Units, money("600"));
            EXPECT_TRUE(r.Details.trimmed().endsWith("Call $0.20"));
            if (r.TranType == "1") {
                EXPECT_FLOAT_EQ(r.UnitPrice, 1.2f);
                EXPECT_EQ(r.Holding, money("600"));
            } else {
                EXPECT_TRUE(r.UnitPrice == 0.5f || r.UnitPrice == 0.25f);
                EXPECT_TRUE(r.Holding.isZero());
                EXPECT_EQ(r.BuyDate, "20030101");
            }
        }
    }
    EXPECT_EQ(soldParts, 3);
    EXPECT_EQ(heldParts, 3);

    // Instalment 2 missing: instalment 3 is adjusted all the same.
    recs = file("1000");
    recs.erase(recs.begin() + 1);
    ASSERT_EQ(AdjustRecords(recs, terms(AdjKinds::BonusIssue, "1", "10"), {mark(recs, 1, "1100")}, block),
              AdjustOutcome::Done);
    EXPECT_EQ(ofType(recs, "3")[0].Units, money("1100"));
}

TEST(AdjustmentApply, AParcelThatChangedSinceItWasListedStopsTheRun)
{
    std::vector<EqyRecord> recs{parcel("20030101", 1, "1000", "1000", 2.00f, "0")};
    MarkedHolding m = mark(recs, 1, "1100");
    const std::vector<EqyRecord> before = recs;
    recs[0].Holding = money("700");  // a sale was entered meanwhile
    QStringList block;
    EXPECT_EQ(AdjustRecords(recs, terms(AdjKinds::BonusIssue, "1", "10"), {m}, block), AdjustOutcome::Changed);
    EXPECT_EQ(recs[0].Holding, money("700"));
    EXPECT_TRUE(block.isEmpty());
    m.parcel.recNo = 2;
    EXPECT_EQ(AdjustRecords(recs, terms(AdjKinds::BonusIssue, "1", "10"), {m}, block), AdjustOutcome::Changed);
}

TEST(AdjustmentLines, AValueTooWideStartsANewLineAtItsColumn)
{
    const QStringList one = AdjustmentLine("OLD", "1/1/03", "1000.", "1000.", "2.50", "29.95", "2529.95");
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].size(), 69);
    const QStringList two = AdjustmentLine("OLD", "1/1/03", "123456789012.", "1000.", "2.50", "0", "1");
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0], "OLD   1/1/03");
    EXPECT_EQ(two[1].left(23), "          123456789012.");
    // A value that would end right against the one before it ("1234.56781234567.89") goes on
    // a new line too.
    const QStringList touching = AdjustmentLine("OLD", "1/1/03", "1000.", "1000.", "1234.5678", "1234567.89", "1");
    ASSERT_EQ(touching.size(), 2);
    EXPECT_TRUE(touching[0].endsWith(" 1234.5678"));
    EXPECT_EQ(touching[1].indexOf("1234567.89"), 45);
    EXPECT_EQ(touching[1].size(), 69);
}

namespace {
class AdjustmentFilesTest : public PortfolioFixture {
protected:
    AdjustmentFilesTest() { selectState(1, "Growth"); }
};
} // namespace

TEST_F(AdjustmentFilesTest, TheFileIsSortedAndTheTrailGrowsByOneBlockEachRun)
{
    const std::vector<EqyRecord> recs{parcel("20030101", 1, "1000", "1000", 2.50f, "29.95")};
    writeRecords(path("DORI1.EQY"), recs);
    AdjustOutcome outcome;
    ASSERT_FALSE(ApplyAdjustment(path("DORI1.EQY"), path("DORI1.ADJ"), terms(AdjKinds::BonusIssue, "1", "10"),
                                 {mark(recs, 1, "1100")}, outcome));
    EXPECT_EQ(outcome, AdjustOutcome::Done);
    auto after = readRecords<EqyRecord>(path("DORI1.EQY"));
    ASSERT_EQ(after.size(), 2u);
    QStringList trail;
    ASSERT_FALSE(ReadAdjustmentLog(path("DORI1.ADJ"), trail));
    EXPECT_EQ(trail.size(), 7);
    EXPECT_TRUE(dir.read("DORI1.ADJ").endsWith("2529.95\r\n\r\n"));

    ASSERT_FALSE(ApplyAdjustment(path("DORI1.EQY"), path("DORI1.ADJ"), terms(AdjKinds::BonusIssue, "1", "10"),
                                 {mark(after, 1, "1210")}, outcome));
    ASSERT_FALSE(ReadAdjustmentLog(path("DORI1.ADJ"), trail));
    EXPECT_EQ(trail.size(), 14);
    EXPECT_EQ(readRecords<EqyRecord>(path("DORI1.EQY")).size(), 3u);
}

TEST_F(AdjustmentFilesTest, ATrailThatCannotBeWrittenLeavesTheEquityFileAsItWas)
{
    const std::vector<EqyRecord> recs{parcel("20030101", 1, "1000", "1000", 2.50f, "29.95")};
    writeRecords(path("DORI1.EQY"), recs);
    const QByteArray before = dir.read("DORI1.EQY");
    AdjustOutcome outcome;
    const FileError e = ApplyAdjustment(path("DORI1.EQY"), path("missing/DORI1.ADJ"),
                                        terms(AdjKinds::BonusIssue, "1", "10"), {mark(recs, 1, "1100")}, outcome);
    EXPECT_TRUE(e);
    EXPECT_EQ(dir.read("DORI1.EQY"), before);
}

// When the trail cannot take the block and the old equity file cannot be put back either,
// the second failure was dropped: the adjustment stood while the user was told it had failed.
TEST_F(AdjustmentFilesTest, AnAdjustmentThatCannotBeUndoneIsReportedAsStandingWithoutItsTrail)
{
    const std::vector<EqyRecord> recs{parcel("20030101", 1, "1000", "1000", 2.50f, "29.95")};
    writeRecords(path("DORI1.EQY"), recs);
    const QByteArray before = dir.read("DORI1.EQY");
    auto apply = [&](AdjustOutcome& outcome) {
        return ApplyAdjustment(path("DORI1.EQY"), path("missing/DORI1.ADJ"), terms(AdjKinds::BonusIssue, "1", "10"),
                               {mark(recs, 1, "1100")}, outcome);
    };
    int putBack = 0;  // the rename that puts the old file back: the last one of a run
    {
        IoSteps steps;
        AdjustOutcome outcome;
        EXPECT_TRUE(apply(outcome));
        EXPECT_EQ(outcome, AdjustOutcome::Done);  // undone: the files are as they were
        putBack = int(steps.steps.lastIndexOf("rename")) + 1;
    }
    ASSERT_GT(putBack, 1);
    ASSERT_EQ(dir.read("DORI1.EQY"), before);
    IoSteps failing(putBack);
    AdjustOutcome outcome;
    EXPECT_TRUE(apply(outcome));
    EXPECT_EQ(outcome, AdjustOutcome::NoTrail);
    EXPECT_NE(dir.read("DORI1.EQY"), before);  // the adjustment stands
    EXPECT_EQ(AdjustmentWithoutTrailMessage(path("DORI1.ADJ")),
              "The adjustment has been made, but it could not be written to the audit trail DORI1.ADJ, and the "
              "share file could not be put back as it was.\r\nThe adjustment stands without its record in the trail.");
}

TEST_F(AdjustmentFilesTest, TheTrailReadsAndSavesLineByLine)
{
    dir.write("DORI1.ADJ", "ABC  NAME\r\n\r\nOLD x\r\nlast without end");
    QStringList lines;
    ASSERT_FALSE(ReadAdjustmentLog(path("DORI1.ADJ"), lines));
    EXPECT_EQ(lines, (QStringList{"ABC  NAME", "", "OLD x", "last without end"}));
    ASSERT_FALSE(SaveAdjustmentLog(path("DORI1.ADJ"), lines));
    EXPECT_EQ(dir.read("DORI1.ADJ"), "ABC  NAME\r\n\r\nOLD x\r\nlast without end\r\n");
    ASSERT_FALSE(ReadAdjustmentLog(path("NONE.ADJ"), lines));
    EXPECT_TRUE(lines.isEmpty());
    // A folder in the trail's place was a trail without lines; it is named.
    ASSERT_TRUE(QDir(dir.path()).mkdir("DORI2.ADJ"));
    EXPECT_EQ(ReadAdjustmentLog(path("DORI2.ADJ"), lines).number, FileErr::NotAFile);
}

TEST(AdjustmentHoldings, ListsParcelsStillHeldWithATotalRow)
{
    EqyRecord first = parcel("20030301", 1, "1000", "600", 1.00f, "10", "1", "1");
    first.AvePrice = 1.00f;
    EqyRecord later = parcel("20030601", 1, "1000", "0", 0.50f, "5", "0.5", "2");
    later.BuyDate = "20030301";
    const std::vector<EqyRecord> recs{
        parcel("20030101", 1, "1000", "600", 2.00f, "30", "3"),
        parcel("20030201", 1, "500", "0", 2.00f, "0"),  // sold out: not listed
        first, later,
        parcel("20030101", 1, "50", "50", 9.00f, "0"),
    };
    const_cast<EqyRecord&>(recs[4]).Code = "XYZ";
    Sheet grid;
    SetUpHoldingsGrid(grid);
    const HoldingsListing l = ListHoldings(grid, recs, "ABC", "#######.00##");
    ASSERT_EQ(l.parcels.size(), 2u);
    EXPECT_TRUE(l.hasInstalments);
    EXPECT_EQ(l.totalRow, 4);
    EXPECT_EQ(grid.textRC(1, HoldCol::Select), "SELECT");
    EXPECT_EQ(grid.textRC(2, HoldCol::Date), "1/1/03");
    EXPECT_EQ(grid.textRC(2, HoldCol::Holding), "600");
    EXPECT_EQ(grid.textRC(2, HoldCol::OrigBuy), "1000");
    EXPECT_EQ(grid.textRC(2, HoldCol::TotalCost), "2033.00");  // the whole purchase
    EXPECT_EQ(grid.textRC(2, HoldCol::RecNo), "1");
    // The first instalment: 600 x 1.00 + 600/1,000 of the second's 505.50 = 903.30 (1.5055 a
    // unit); charges 600 x 11 / 1,000 = 6.60, 3.00 of the second's, and its GST 0.30.
    EXPECT_EQ(grid.textRC(3, HoldCol::TotalCost), "903.30");
    EXPECT_EQ(grid.textRC(3, HoldCol::UnitPrice), "1.51");
    EXPECT_EQ(grid.textRC(3, HoldCol::Costs), "9.90");
    EXPECT_EQ(grid.textRC(3, HoldCol::Instalment), "True");
    EXPECT_EQ(grid.textRC(4, HoldCol::Date), "TOTAL");
    EXPECT_EQ(grid.textRC(4, HoldCol::Holding), "1200");
    EXPECT_EQ(grid.textRC(4, HoldCol::TotalCost), "2936.3");  // 2,033.00 + 903.30

    const HoldingsListing none = ListHoldings(grid, recs, "NIL", "#######.00##");
    EXPECT_TRUE(none.parcels.empty());
    EXPECT_EQ(none.totalRow, 3);
    EXPECT_EQ(grid.textRC(2, HoldCol::Date), "");
    EXPECT_EQ(grid.textRC(3, HoldCol::Holding), "0.");
}

TEST(AdjustmentHoldings, TotalsOfTheMarkedRowsAndThePreview)
{
    const std::vector<EqyRecord> recs{parcel("20030101", 1, "1001", "1001", 1.00f, "0"),
                                      parcel("20030201", 1, "500", "500", 2.00f, "0")};
    Sheet grid;
    SetUpHoldingsGrid(grid);
    ListHoldings(grid, recs, "ABC", "#######.00##");
    grid.setText(2, HoldCol::Select, "YES");
    grid.setMoney(2, HoldCol::New, money("1501"), "1501");
    const auto s = ComputeSelectionTotals(grid, AdjKinds::BonusIssue, money("1"), money("2"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->unitsLabel, " 1001");
    EXPECT_EQ(s->totalSelect, " 1001");
    EXPECT_EQ(s->costLabel, "1001.00");
    EXPECT_EQ(s->totalNew, " 1501");
    // 1,001 / 2 x 1 = 500.5, plus 1 for the odd unit, then whole: 1,502.
    EXPECT_EQ(s->newLabel, " 1502");
    EXPECT_TRUE(ComputeSelectionTotals(grid, AdjKinds::Call, money("1"), money("2"))->newLabel.isEmpty());
}
