// Combining portfolios: the list entries and the question, the destination built from the
// live records of the sources with parcels numbered apart, the confirmations, and a failure
// that leaves the destination as it was.
#include "utilities/Combine.h"
#include "core/LeftEmpty.h"
#include "portfolio/ParcelNumbers.h"
#include "support/IoFaults.h"
#include "support/QStringPrint.h"
#include "UtilityFixture.h"
#include "core/CommitRecovery.h"

using namespace vemo;
using vemo::testing::readRecords;
using vemo::testing::writeRecords;

namespace {

class Combine : public UtilityFixture {
protected:
    static DivRecord div(const char* code, const char* date)
    {
        DivRecord r;
        r.Code = QString::fromLatin1(code);
        r.TranDate = QString::fromLatin1(date);
        r.TranType = QStringLiteral("D");
        return r;
    }
    static EqyRecord marked(EqyRecord r)
    {
        r.RecStatus = QStringLiteral("X");
        return r;
    }

    // Portfolios 1 and 2 each bought ABC on one date as parcel 1 and sold part of it; 1 has a
    // record marked for deletion and 2 a dividend; destination 5 holds records of its own.
    void portfolios()
    {
        writeRegister({{1, "Growth"}, {2, "Income"}, {5, "Together"}});
        writeRecords<EqyRecord>(path("DORI1.EQY"), {parcel("ABC", "20040105", 1, 100),
                                                    sale("ABC", "20040301", "20040105", 1, 40),
                                                    marked(parcel("TLS", "20040105", 1, 7))});
        writeRecords<EqyRecord>(path("DORI2.EQY"), {parcel("ABC", "20040105", 1, 200),
                                                    sale("ABC", "20040201", "20040105", 1, 50)});
        writeRecords<DivRecord>(path("DORI2.DIV"), {div("ABC", "20040601")});
        writeRecords<EqyRecord>(path("DORI5.EQY"), {parcel("OLD", "20000101", 1, 1)});
        writeRecords<DivRecord>(path("DORI5.DIV"), {div("OLD", "20000101")});
    }
};

} // namespace

TEST(CombineText, EntriesNumbersAndTheQuestion)
{
    EXPECT_EQ(CombineListEntry(5, " Super fund "), "05\tSuper fund");
    EXPECT_EQ(CombineEntryNumber("05\tSuper fund"), 5);
    EXPECT_EQ(CombineEntryNumber("99\tLast"), 99);
    EXPECT_EQ(CombineEntryNumber("05 Super fund"), 0);
    EXPECT_EQ(CombineEntryName("05\tSuper fund"), "Super fund");
    EXPECT_EQ(CombineQuestion({3, 12}, 7), "Combine Portfolios :\n3, 12, \nInto : \n7");
}

TEST_F(Combine, TheListHoldsOnlyNamedPortfolios)
{
    writeRegister({{1, "Growth"}, {12, "Income"}});
    EXPECT_EQ(CombinePortfolioEntries(app.settings.DataPath), QStringList({"01\tGrowth", "12\tIncome"}));
}

// Buy 1 of one date in two sources becomes parcels 1 and 2; each sale follows its parcel.
TEST_F(Combine, ParcelsOfOneDateInTwoSourcesAreNumberedApart)
{
    portfolios();
    const CombineFilesResult r = CombineFiles(app.settings.DataPath, {1, 2}, 5);
    ASSERT_FALSE(r.error) << r.error.description.toStdString();
    const auto eqy = readRecords<EqyRecord>(path("DORI5.EQY"));
    ASSERT_EQ(eqy.size(), 4u);  // OLD is gone, and so is the record marked "X"
    struct Row {
        const char* type;
        int units, seq;
    };
    const Row expected[] = {{"B", 100, 1}, {"S", 40, 1}, {"B", 200, 2}, {"S", 50, 2}};
    for (size_t i = 0; i < eqy.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(eqy[i].Code.trimmed(), "ABC");
        EXPECT_EQ(eqy[i].TranType.trimmed(), expected[i].type);
        EXPECT_EQ(eqy[i].Units, Money::fromInt(expected[i].units));
        EXPECT_EQ(eqy[i].SeqNo, expected[i].seq);
    }
    const auto divs = readRecords<DivRecord>(path("DORI5.DIV"));
    ASSERT_EQ(divs.size(), 1u);
    EXPECT_EQ(divs[0].Code.trimmed(), "ABC");
    // Every kind is rebuilt, empty where no source has records of it.
    for (const char* ext : {"OPT", "PRO", "DEP"})
        EXPECT_EQ(sizeOf(QStringLiteral("DORI5.") + ext), 0) << ext;
    // The sources are only read.
    EXPECT_EQ(readRecords<EqyRecord>(path("DORI1.EQY")).size(), 3u);
}

// The destination's five files are put in place together: a failure at any file step leaves
// all five as they were, and no work file.
TEST_F(Combine, AFailureAtAnyFileStepLeavesTheDestinationAsItWas)
{
    // Two of the destination's files hold records, three are missing.
    auto destination = [&] {
        portfolios();
        for (const char* ext : {"OPT", "PRO", "DEP"})
            QFile::remove(path(QStringLiteral("DORI5.") + ext));
        QFile::remove(path(files::LeftEmptyRecordName));
    };
    destination();
    QStringList steps;
    {
        IoSteps record;
        ASSERT_FALSE(CombineFiles(app.settings.DataPath, {1, 2}, 5).error);
        steps = IoSteps::steps;
    }
    ASSERT_EQ(steps.count("rename"), 5);  // the record knew none of them holding entries: nothing of it changes
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        destination();
        const auto before = snapshot();
        IoSteps fail(n);
        const CombineFilesResult r = CombineFiles(app.settings.DataPath, {1, 2}, 5);
        if (IoSteps::changeStands(steps[n - 1])) {
            EXPECT_FALSE(r.error);
            EXPECT_EQ(files::recoverCommit(app.settings.DataPath, {}).outcome,
                      files::CommitRecovery::Outcome::AlreadyComplete);
            continue;
        }
        EXPECT_EQ(r.error.number, FileErr::DiskFull);
        EXPECT_TRUE(r.written.isEmpty());
        EXPECT_EQ(snapshot(), before);
    }
}

TEST(ParcelNumbering, InstalmentsAndSalesFollowTheirParcelAndMemosKeepTheirs)
{
    using vemo::testing::eqy;
    std::vector<EqyRecord> recs = {eqy("ABC", "20040105", "1", 1), eqy("ABC", "20040301", "2", 1, "20040105"),
                                   eqy("ABC", "20040105", "1", 1), eqy("ABC", "20040401", "S", 1, "20040105"),
                                   eqy("ABC", "20040105", "M", 7), eqy("XYZ", "20040105", "B", 3)};
    ASSERT_TRUE(RenumberParcels(recs, {0, 0, 1, 1, 1, 1}));
    std::vector<int> seqs;
    for (const EqyRecord& r : recs)
        seqs.push_back(r.SeqNo);
    EXPECT_EQ(seqs, (std::vector<int>{1, 1, 2, 2, 7, 1}));
}

TEST_F(Combine, ADestinationWithDataIsOverwrittenOnlyAfterItsQuestion)
{
    portfolios();
    selectState(1, "Growth");
    const auto before = snapshot();
    prompter.answers = {MsgAnswer::Ok, MsgAnswer::Cancel};  // the combine yes, the overwrite no
    EXPECT_FALSE(CombineAsSelected(app, {1, 2}, 5));
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages()[0], "Combine Portfolios :\n1, 2, \nInto : \n5");
    EXPECT_EQ(prompter.messages()[1], "Together  contains data\nTHIS DATA WILL BE OVERWRITTEN\nContinue ?");
    EXPECT_EQ(prompter.shown[1].buttons, MsgButtons::OkCancelDefaultCancel);  // Enter keeps the data
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(app.pf.PFName, "Growth");  // nothing changed, the selection neither

    prompter.clear();
    shell.menusEnabled = false;
    EXPECT_TRUE(CombineAsSelected(app, {1, 2}, 5));
    EXPECT_EQ(prompter.lastMessage()->text, "Files have been combined");
    EXPECT_EQ(prompter.lastMessage()->title, "Combine Files");
    EXPECT_EQ(readRecords<EqyRecord>(path("DORI5.EQY")).size(), 4u);
    // The destination is now the selected portfolio, whole.
    EXPECT_EQ(app.pf.PFNum, " 5");
    EXPECT_EQ(app.pf.PFName, "Together");
    EXPECT_EQ(app.pf.EqyFile, "DORI5.EQY");
    EXPECT_EQ(app.pf.OptFile, "DORI5.OPT");
    EXPECT_EQ(shell.panel, "Together");
    EXPECT_TRUE(shell.menusEnabled);
}

// The destination's trades a link to a source's: the combination would be written into the
// source's file. The destination is filled from the sources, so a link in its place is replaced
// by name, named in the question first, and what it names is left as it is.
TEST_F(Combine, ALinkInTheDestinationsPlaceIsNamedAndReplacedAndWhatItNamesStays)
{
    portfolios();
    selectState(1, "Growth");
    QFile::remove(path("DORI5.EQY"));
    QFile::remove(path("DORI5.DIV"));
    ASSERT_TRUE(QFile::link(path("DORI1.EQY"), path("DORI5.EQY")));
    const QByteArray source = dir.read("DORI1.EQY");
    EXPECT_TRUE(CombineAsSelected(app, {1, 2}, 5));
    ASSERT_EQ(prompter.messages().size(), 3);
    const QString asked = prompter.messages()[1];
    EXPECT_TRUE(asked.startsWith("Together  contains data\nTHIS DATA WILL BE OVERWRITTEN\nContinue ?\n\nA link stands in the "
                                 "place of DORI5.EQY (a link to "))
        << asked.toStdString();
    EXPECT_TRUE((asked + prompter.shown[1].detail).contains(path("DORI1.EQY")));
    EXPECT_EQ(prompter.lastMessage()->text, "Files have been combined");
    EXPECT_FALSE(QFileInfo(path("DORI5.EQY")).isSymLink());
    EXPECT_EQ(readRecords<EqyRecord>(path("DORI5.EQY")).size(), 4u);
    EXPECT_EQ(dir.read("DORI1.EQY"), source);
}

TEST_F(Combine, TheDestinationMayNotBeCombinedAndTwoPortfoliosAreNeeded)
{
    portfolios();
    const auto before = snapshot();
    EXPECT_FALSE(CombineAsSelected(app, {1, 5}, 5));
    EXPECT_EQ(prompter.lastMessage()->text, "A portfolio being combined cannot be the destination portfolio");
    EXPECT_FALSE(CombineAsSelected(app, {1}, 5));
    EXPECT_FALSE(CombineAsSelected(app, {1, 2}, 0));
    EXPECT_EQ(prompter.messages().size(), 3);  // refused before any question
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Combine, ASourceOfPartialLengthIsNamedAndTheDestinationStaysAsItWas)
{
    portfolios();
    dir.write("DORI2.DIV", dir.read("DORI2.DIV") + "xx");
    const auto before = snapshot();
    EXPECT_FALSE(CombineAsSelected(app, {1, 2}, 5));
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    EXPECT_TRUE(prompter.lastMessage()->text.contains("DORI2.DIV")) << prompter.lastMessage()->text.toStdString();
    EXPECT_EQ(snapshot(), before);
}
