// The list of codes held, written to PFCodes.tmp.
#include "portfolio/CodesHeld.h"
#include "portfolio/Records.h"
#include "core/App.h"
#include "core/FileIO.h"
#include "core/LeftEmpty.h"
#include "support/Losses.h"
#include "support/RecordFixtures.h"
#include "support/TempDir.h"
#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::testing;

namespace {

// Runs BuildPortfolioCodeList against a temporary data folder and checks both the result it
// returns and the PFCodes.tmp it writes. Each test names portfolios in the register, lays trades,
// dividend and options files under their slot numbers, then builds the list. The second argument
// is -1 for every code or 0 for those still held, and the third is -1 or 0 for with or without
// dividend files. The last is 0 for every named portfolio or -1 for the files set in app.pf. The
// folder path must be in the settings before a build, which the constructor sees to.
struct CodesHeldFixture : ::testing::Test {
    TestFolder t;
    App app;
    CodesHeldFixture() { app.settings.DataPath = t.path(); }

    // Writes a register of five slots, leaving those not given with a default record. Numbers
    // count from 1 and must stay within 1 to 5, since the index n - 1 is not checked.
    void names(std::initializer_list<std::pair<int, const char*>> named)
    {
        std::vector<PFHeadRecord> reg(5);
        for (auto [n, name] : named)
            reg[size_t(n - 1)].PortName = name;
        writeRecords(t.file("PFHEAD.JUV"), reg);
    }
    static EqyRecord share(const char* code, int holding)
    {
        EqyRecord r = eqy(code, "20040101", "B", 1);
        // Replaces whatever holding eqy() set, so a test decides by this figure alone whether the
        // code counts as held.
        r.Holding = Money::fromInt(holding);
        return r;
    }
    static OptRecord option(const char* code, int open)
    {
        OptRecord r;
        r.Code = code;
        r.OpenContracts = Money::fromInt(open);
        return r;
    }
    static DivRecord dividend(const char* code)
    {
        DivRecord r;
        r.Code = code;
        return r;
    }
    // Reads the raw entries with their padding, so expected values are eight characters wide: the
    // code, its kind letter, then blanks.
    QStringList listed() const
    {
        QStringList out;
        for (const CodeHeldRecord& r : readRecords<CodeHeldRecord>(t.file("PFCodes.tmp")))
            out << r.Entry.toString();
        return out;
    }
};

} // namespace

TEST_F(CodesHeldFixture, EveryNamedPortfolioEachCodeOnceWithItsFirstFile)
{
    names({{3, "Three"}, {4, "   "}, {5, "Five"}});
    writeRecords<OptRecord>(t.file("DORI3.OPT"), {option("BHP", 0)});
    writeRecords<EqyRecord>(t.file("DORI4.EQY"), {share("SKIP", 1)});  // blank name: skipped
    writeRecords<EqyRecord>(t.file("dori5.eqy"), {share("anz", 1), share("ANZ", 1), share("BHP", 1)});
    writeRecords<DivRecord>(t.file("DORI5.DIV"), {dividend("WBC"), dividend("anz")});
    writeRecords<OptRecord>(t.file("DORI5.OPT"), {option("XYZKZ", 2)});
    // The build must replace this content, or the exact comparison of entries below fails.
    t.write("PFCodes.tmp", "stale contents!!");

    const CodeListResult r = BuildPortfolioCodeList(app, -1, -1, 0);
    EXPECT_FALSE(r.error);
    // Entries follow the order of finding: portfolio 3 before 5, then shares, dividends and
    // options within a portfolio. BHP keeps the O from DORI3.OPT although DORI5 also has it as a
    // share, and anz and ANZ merge into one upper-case entry.
    EXPECT_EQ(listed(), (QStringList{"BHPO    ", "ANZE    ", "WBCD    ", "XYZKZO  "}));
    EXPECT_TRUE(r.DivCodeAdded);
    QList<CodeHeld> back;
    // A false result means no error, here and for writeAtomic below.
    ASSERT_FALSE(ReadPortfolioCodeList(app.settings.DataPath, back));
    EXPECT_EQ(back, r.codes);
    EXPECT_EQ(back[3], (CodeHeld{"XYZKZ", QChar('O')}));

    // Without the dividend files.
    EXPECT_FALSE(BuildPortfolioCodeList(app, -1, 0, 0).DivCodeAdded);
    EXPECT_EQ(listed(), (QStringList{"BHPO    ", "ANZE    ", "XYZKZO  "}));
}

TEST_F(CodesHeldFixture, OnlyCodesStillHeldWhenAsked)
{
    names({{1, "One"}});
    // SOLD is held nowhere; HALF's first record has no holding but a later one does.
    writeRecords<EqyRecord>(t.file("DORI1.EQY"), {share("HALF", 0), share("HALF", 0), share("HALF", 100),
                                                  share("SOLD", 0)});
    writeRecords<OptRecord>(t.file("DORI1.OPT"), {option("OPTA", 0), option("OPTB", 3)});
    BuildPortfolioCodeList(app, 0, 0, 0);
    // HALF is listed once on the strength of its third record, with 100 held; SOLD and OPTA have
    // nothing but zeros and drop out.
    EXPECT_EQ(listed(), (QStringList{"HALFE   ", "OPTBO   "}));
}

TEST_F(CodesHeldFixture, CurrentPortfolioOrNone)
{
    names({{1, "One"}});
    writeRecords<EqyRecord>(t.file("DORI1.EQY"), {share("CBA", 1)});
    writeRecords<DivRecord>(t.file("DORI1.DIV"), {dividend("WBC")});
    writeRecords<OptRecord>(t.file("DORI1.OPT"), {option("CBAKZ", 1)});
    // The current portfolio is read through these names, so they must be set before a build with
    // -1.
    app.pf.EqyFile = "DORI1.EQY";
    app.pf.DivFile = "DORI1.DIV";
    app.pf.OptFile = "DORI1.OPT";

    // Dividends are asked for, yet WBC stays out: the current portfolio's list takes shares and
    // options only.
    const CodeListResult cur = BuildPortfolioCodeList(app, -1, -1, -1);  // no dividends here
    EXPECT_EQ(listed(), (QStringList{"CBAE    ", "CBAKZO  "}));
    EXPECT_FALSE(cur.DivCodeAdded);

    // With 5, neither the current portfolio nor all of them is chosen. The file is still written,
    // empty, so the two entries of the build before do not linger.
    BuildPortfolioCodeList(app, -1, -1, 5);
    EXPECT_TRUE(QFile::exists(t.file("PFCodes.tmp")));
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(CodesHeldFixture, DamagedFileEndsTheScanWithWhatWasFound)
{
    names({{1, "One"}, {2, "Two"}});
    writeRecords<EqyRecord>(t.file("DORI1.EQY"), {share("CBA", 1)});
    // One byte too many makes the length no whole number of records.
    t.write("DORI2.EQY", recordBytes<EqyRecord>({share("NAB", 1)}) + "x");
    const CodeListResult r = BuildPortfolioCodeList(app, -1, 0, 0);
    EXPECT_EQ(r.error.number, FileErr::BadFileFormat);
    // CBA was found before the damage and is kept, while NAB is not listed even though its own
    // record is complete.
    EXPECT_EQ(listed(), QStringList{"CBAE    "});
    // The damaged file keeps its extra byte: building the list does not trim it.
    EXPECT_EQ(t.read("DORI2.EQY").size(), EqyRecord::Length + 1);
}

// A trades file lost outside the program is never read as one that holds no codes: lost and
// holding nothing it is left out, lost and written since it is read but told, each by name.
TEST_F(CodesHeldFixture, LostTradesFilesAreToldNeverTakenForFilesWithoutCodes)
{
    names({{2, "Two"}, {3, "Three"}, {5, "Five"}});
    writeRecords<EqyRecord>(t.file("DORI2.EQY"), {share("ANZ", 1)});
    ASSERT_TRUE(lostOutside(t.file("DORI3.EQY")));  // told by a selection
    ASSERT_FALSE(files::writeAtomic(t.file("DORI3.EQY"), share("NEW", 1).encode()));  // a buy since
    ASSERT_TRUE(lostOutside(t.file("DORI5.EQY")));  // still missing

    // Both passes expect the same report on DORI3.EQY, so telling it once must not clear it for
    // the next build.
    for (int portfolios : {0, -1}) {
        SCOPED_TRACE(portfolios);
        app.pf.EqyFile = "DORI3.EQY";
        const CodeListResult r = BuildPortfolioCodeList(app, -1, 0, portfolios);
        EXPECT_FALSE(r.error);
        ASSERT_EQ(r.writtenSince.size(), 1u);
        EXPECT_TRUE(r.writtenSince[0].link.endsWith("DORI3.EQY"));
        const QString note = CodesLeftOutNote(r.leftOut, r.writtenSince).text;
        EXPECT_TRUE(note.contains("Lost outside the program and written since: ")) << note.toStdString();
        EXPECT_TRUE(note.contains("DORI3.EQY")) << note.toStdString();
        EXPECT_TRUE(note.contains("not in the list")) << note.toStdString();
        if (portfolios == 0) {
            EXPECT_EQ(listed(), (QStringList{"ANZE    ", "NEWE    "}));
            ASSERT_EQ(r.leftOut.size(), 1u);
            EXPECT_TRUE(r.leftOut[0].lost);
            EXPECT_TRUE(note.contains("DORI5.EQY")) << note.toStdString();
        } else {
            // Only DORI3.EQY is read in this pass, so the loss of DORI5.EQY is not reported.
            EXPECT_EQ(listed(), (QStringList{"NEWE    "}));
            EXPECT_TRUE(r.leftOut.empty());
        }
    }

    // Files that are whole say nothing.
    app.pf.EqyFile = "DORI2.EQY";
    // The losses of the other two files still stand, but they do not concern a build that reads
    // DORI2.EQY alone.
    const CodeListResult whole = BuildPortfolioCodeList(app, -1, 0, -1);
    EXPECT_TRUE(whole.leftOut.empty());
    EXPECT_TRUE(whole.writtenSince.empty());
    EXPECT_TRUE(CodesLeftOutNote(whole.leftOut, whole.writtenSince).text.isEmpty());
}
