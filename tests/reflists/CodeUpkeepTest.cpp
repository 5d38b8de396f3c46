#include "reflists/CodeUpkeep.h"
#include "reflists/CodeLists.h"
#include "core/Sheet.h"
#include "support/Losses.h"
#include "support/CodeListFixture.h"
#include "core/FileIO.h"
#include "core/LeftEmpty.h"

using namespace vemo;

namespace {
QStringList column(const Sheet& s, int c)
{
    QStringList out;
    for (int r = 1; r <= s.maxRow(); ++r)
        out << s.textRC(r, c);
    return out;
}
} // namespace

class CodeUpkeep : public CodeListFixture {
protected:
    // Portfolio 1 holds BHP and sold CBA; portfolio 2 only has a dividend of NAB and an
    // option on WOW.
    void writePortfolios()
    {
        writeRegister({{1, "One"}, {2, "Two"}});
        EqyRecord sold = buy("CBA", "20200101", 10);
        sold.Holding = {};
        vemo::testing::writeRecords(path("DORI1.EQY"), std::vector<EqyRecord>{buy("BHP", "20200101", 100), sold});
        DivRecord d;
        d.Code = "NAB";
        vemo::testing::writeRecords(path("DORI2.DIV"), std::vector<DivRecord>{d});
        OptRecord o;
        o.Code = "WOW";
        o.OptKind = "CB";
        vemo::testing::writeRecords(path("DORI2.OPT"), std::vector<OptRecord>{o});
    }
    static Sheet listOf(const QList<QStringList>& rows) { return codeSheet(CodeListKind::Asx, rows); }
};

TEST_F(CodeUpkeep, AddAppendsTheCodesInUseTheListLacksWithTheirKnownNames)
{
    writePortfolios();
    vemo::testing::writeRecords(path(AsxDatFile), std::vector<AsxDatRecord>{{"NAB", "NATIONAL AUST BANK "}, {"NAB", "LATER"}});
    Sheet s = listOf({{"bhp", "BHP LTD", "060"}, {"", "", ""}});

    EXPECT_TRUE(AddPortfolioCodesNotInList(app, s));
    EXPECT_EQ(column(s, 1), (QStringList{"bhp", "", "CBA", "NAB", "WOW"}));
    EXPECT_EQ(column(s, 2), (QStringList{"BHP LTD", "", "", "NATIONAL AUST BANK", ""}));
    EXPECT_EQ(s.textRC(3, 3), "");
    EXPECT_EQ(prompter.shown.first().title, "Add Codes");
    EXPECT_EQ(prompter.shown.first().buttons, MsgButtons::YesNo);  // it only adds
    EXPECT_EQ(shell.panel, "");  // back to the portfolio name (none selected here)

    EXPECT_TRUE(AddPortfolioCodesNotInList(app, s));  // twice: nothing more
    EXPECT_EQ(s.maxRow(), 5);

    prompter.answers = {MsgAnswer::No};
    EXPECT_FALSE(AddPortfolioCodesNotInList(app, s));
}

TEST_F(CodeUpkeep, RemoveKeepsTheCodesInUseAndAppendsTheMissingOnes)
{
    writePortfolios();
    Sheet s = listOf({{"ZZZ", "Unused", "010"}, {"wow", "Woolworths", "020"}, {"", "No code", ""}, {"BHP", "BHP LTD", "060"}});
    EXPECT_TRUE(RemoveCodesNotInPortfolios(app, s));
    EXPECT_EQ(column(s, 1), (QStringList{"WOW", "BHP", "CBA", "NAB"}));
    EXPECT_EQ(column(s, 2), (QStringList{"Woolworths", "BHP LTD", "", ""}));
    EXPECT_EQ(column(s, 3), (QStringList{"020", "060", "", ""}));
    EXPECT_EQ(prompter.shown.first().title, "Remove Codes");
    EXPECT_EQ(prompter.shown.first().buttons, MsgButtons::YesNoDefaultNo);  // Enter keeps the codes

    Sheet empty = listOf({{"", "", ""}});
    EXPECT_TRUE(RemoveCodesNotInPortfolios(app, empty));
    EXPECT_EQ(column(empty, 1), (QStringList{"BHP", "CBA", "NAB", "WOW"}));
}

TEST_F(CodeUpkeep, NothingChangesWithoutCodesOrAfterAFailure)
{
    writeRegister({{1, "One"}});
    Sheet s = listOf({{"BHP", "BHP LTD", "060"}});
    EXPECT_FALSE(RemoveCodesNotInPortfolios(app, s));
    EXPECT_EQ(prompter.lastMessage()->text, "There are no stocks in your portfolios");
    EXPECT_EQ(s.maxRow(), 1);

    // A damaged file of one portfolio: a partial list must not remove the codes in use.
    vemo::testing::writeRecords(path("DORI1.EQY"), std::vector<EqyRecord>{buy("BHP", "20200101", 1)});
    dir.write("DORI1.DIV", QByteArray(10, ' '));
    prompter.clear();
    EXPECT_FALSE(RemoveCodesNotInPortfolios(app, s));
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    EXPECT_EQ(s.textRC(1, 1), "BHP");
}

TEST_F(CodeUpkeep, AddReportsADamagedNamesFileAndKeepsTheRowsAdded)
{
    writePortfolios();
    dir.write(AsxDatFile, QByteArray(150, ' '));
    Sheet s = listOf({{"BHP", "BHP LTD", "060"}});
    EXPECT_TRUE(AddPortfolioCodesNotInList(app, s));
    EXPECT_EQ(s.maxRow(), 4);
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    EXPECT_TRUE(prompter.lastMessage()->text.contains("ASXCodes.dat"));
}

// A trades file lost outside the program and written since holds only what was entered after: the
// codes its earlier entries held would be taken for codes no portfolio uses and removed. Nothing is
// removed, and the file is named with the way back.
TEST_F(CodeUpkeep, ATradesFileLostAndWrittenSinceRemovesNoCode)
{
    writeRegister({{1, "One"}});
    ASSERT_TRUE(lostOutside(path("DORI1.EQY")));  // told by a selection
    ASSERT_FALSE(files::writeAtomic(path("DORI1.EQY"), buy("BHP", "20200101", 1).encode()));  // a buy since
    Sheet s = listOf({{"BHP", "BHP LTD", "060"}, {"CBA", "COMMONWEALTH BANK", "060"}});
    EXPECT_FALSE(RemoveCodesNotInPortfolios(app, s));
    ASSERT_TRUE(prompter.lastMessage());
    const QString text = prompter.lastMessage()->text;
    EXPECT_TRUE(text.startsWith("The codes in use cannot all be known. Nothing has been changed.")) << text.toStdString();
    EXPECT_TRUE(text.contains("DORI1.EQY")) << text.toStdString();
    EXPECT_EQ(column(s, 1), (QStringList{"BHP", "CBA"}));
}
