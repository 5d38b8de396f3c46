// The bank-balance report: every portfolio's accounts, or the accounts of the shared list,
// with their balances from the ledgers and the grand total.
#include "reports/BankReport.h"
#include "reports/PositionBuilderFixture.h"
#include "core/LeftOutRows.h"
#include "support/BankFixtures.h"
#include "support/FolderReadings.h"
#include "support/GoldenCsv.h"
#include "support/PdfWords.h"
#include "print/PrintDevice.h"
#include "print/SheetPrinter.h"
#include <QFile>
#include <map>

using namespace vemo;
using namespace vemo::testing;

namespace {

constexpr QRgb Black = 0xFF000000;

class BankReportTest : public PositionBuilderFixture {
protected:
    BankReportTest() { app.settings.Banks = 10; }
    void buildBanks() { build("BankRep", ShowBanks); }
};

} // namespace

TEST_F(BankReportTest, EachPortfolioShowsItsAccountsAndTotal)
{
    writeRegister({{1, "Smith Super"}, {3, "Family"}, {7, "Trading"}});
    // Family: Cheque 700 in, 50 out = 650.00; a card with no type (taken as Default) at -50.00.
    write<BankListRecord>("DORI3.BNK", {slot("111", "Cheque account", "Cheque"), slot("222", "Visa", "")});
    write<BankTxRecord>("Bank3.b1", {posting("20030701", "Opening", 0, 700), posting("20030801", "Fees", 50, 0)});
    write<BankTxRecord>("Bank3.b2", {posting("20030701", "Card", 50, 0)});
    // Trading: balances that cancel, a slot without a ledger and one whose ledger is empty.
    write<BankListRecord>("DORI7.BNK", {slot("1", "A", "Savings"), slot("2", "B", "Savings"), slot("3", "C", "Loan"),
                                        slot("4", "D", "Savings")});
    write<BankTxRecord>("Bank7.b1", {posting("20030701", "In", 0, 100)});
    write<BankTxRecord>("Bank7.b2", {posting("20030701", "Out", 100, 0)});
    write<BankTxRecord>("Bank7.b4", {});
    buildBanks();

    EXPECT_EQ(sheet.maxCol(), 13);  // 3 + Banks
    EXPECT_EQ(sheet.colText(4), "Bank  1");
    EXPECT_EQ(rowTexts(1), QStringList({"Smith Super", " 1"}));
    EXPECT_EQ(rowTexts(2), QStringList({"Family", " 3", "600.00 ", "650.00 ", "(50.00)"}));
    EXPECT_EQ(colourOf(2, 5), ReportColour::DarkRed);
    EXPECT_EQ(colourOf(2, 4), Black);
    EXPECT_EQ(styleOf(2, 5), ReportElement::BodyText);
    EXPECT_EQ(rowTexts(3), QStringList({"Trading", " 7", "", "100.00 ", "(100.00)", "", ".00 "}));
    EXPECT_TRUE(rowTexts(4).isEmpty());
    EXPECT_EQ(rowTexts(5), QStringList({"Grand Total - All Portfolios", "", "600.00 "}));
    EXPECT_EQ(styleOf(5, 1), ReportElement::OverallTotals);
    EXPECT_EQ(sheet.maxRow(), 5);
    // Bank columns with nothing in them are hidden.
    EXPECT_FALSE(sheet.colHidden(7));
    EXPECT_TRUE(sheet.colHidden(8));
    // Reading made no list for the portfolio without one.
    EXPECT_FALSE(has("DORI1.BNK"));
    EXPECT_TRUE(MatchesGoldenCsv(sheet, "bank-report.csv"));
}

// Each account of each portfolio read the data folder again to look for its ledger: the report
// reads it once, however many portfolios and accounts it shows.
TEST_F(BankReportTest, TheDataFolderIsReadOnceWhateverTheAccounts)
{
    app.settings.Banks = 200;
    for (const int named : {4, 60}) {
        SCOPED_TRACE(named);
        std::map<int, QString> names;
        for (int n = 1; n <= named; ++n) {
            names[n] = QStringLiteral("P%1").arg(n);
            std::vector<BankListRecord> accounts(20, slot("1", "A", "Savings"));  // one ledger of 20
            write<BankListRecord>(QStringLiteral("dori%1.bnk").arg(n), accounts);
            write<BankTxRecord>(QStringLiteral("bank%1.b3").arg(n), {posting("20030701", "In", 0, 100)});
        }
        writeRegister(names);
        vemo::testing::FolderReadings readings;
        buildBanks();
        EXPECT_EQ(readings.of(dir.path()), 1);
        EXPECT_EQ(rowTexts(named).value(0), QStringLiteral("P%1").arg(named));
        EXPECT_EQ(rowTexts(named).value(2), "100.00 ");  // its ledger of account 3, in lower case
    }
}

// The check for files left out listed the data folder again for every file the report found
// missing, link or not: 99 portfolios, 66 of them without a bank list, read it hundreds of times
// (on a share, each a listing over the network). A file simply missing costs no listing, and a
// folder the user's links lead into is listed once, however many of its files they miss.
TEST_F(BankReportTest, FilesLeftOutAreFoundWithOneListingOfEachFolder)
{
    const QString cloud = dir.path() + "/cloud";  // a synced folder not mounted: it shows nothing
    ASSERT_TRUE(QDir().mkpath(cloud));
    std::map<int, QString> names;
    for (int n = 1; n <= 99; ++n) {
        names[n] = QStringLiteral("P%1").arg(n);
        if (n % 3 != 0)
            continue;  // no bank list
        write<BankListRecord>(QStringLiteral("DORI%1.BNK").arg(n), {slot("1", "A", "Savings"), slot("2", "B", "Cheque")});
        write<BankTxRecord>(QStringLiteral("Bank%1.b1").arg(n), {posting("20030701", "In", 0, 100)});
        ASSERT_TRUE(QFile::link(cloud + QStringLiteral("/Bank%1.b2").arg(n), path(QStringLiteral("Bank%1.b2").arg(n))));
    }
    writeRegister(names);
    std::vector<files::LinkAway> left;
    {
        vemo::testing::FolderReadings readings;
        GridBuildReads reads;
        buildBanks();
        left = reads.finish(sheet, rep.LeftOut);
        EXPECT_EQ(readings.of(dir.path()), 1);
        EXPECT_EQ(readings.of(cloud), 1);
        EXPECT_EQ(readings.count(), 2) << QStringList(readings.all().keys()).join(", ").toStdString();
    }
    EXPECT_EQ(left.size(), 33u);  // each link named
    EXPECT_EQ(rowTexts(1), QStringList({"P1", " 1"}));
    EXPECT_EQ(rowTexts(3), QStringList({"P3", " 3", "100.00 ", "100.00 ", NotReadText}));
}

TEST_F(BankReportTest, TheSharedListShowsOneRowPerAccountFromRowTwo)
{
    app.settings.LimitBanks = true;
    std::vector<BankListRecord> list(12, slot("", "", ""));
    list[0] = slot("06 1234", "ANZ", "Cheque");
    list[2] = slot("", "NAB", "Savings");
    list[10] = slot("", "Beyond", "Banks");  // slot 11: Banks is 10
    write<BankListRecord>("BankList.Dat", list);
    write<BankTxRecord>("Bank1.Dat", {posting("20030701", "In", 0, 100), posting("20030702", "Out", 24.5, 0)});
    write<BankTxRecord>("Bank3.Dat", {posting("20030701", "Out", 200, 0)});
    write<BankTxRecord>("Bank11.Dat", {posting("20030701", "In", 0, 1000)});
    buildBanks();

    EXPECT_EQ(sheet.colText(1), "Bank Account");
    EXPECT_TRUE(rowTexts(1).isEmpty());
    EXPECT_EQ(rowTexts(2), QStringList({"ANZ   Cheque", " 1", "75.50 "}));
    EXPECT_EQ(rowTexts(3), QStringList({"NAB   Savings", " 3", "(200.00)"}));
    EXPECT_EQ(colourOf(3, 3), ReportColour::DarkRed);
    // A negative grand total is dark red in the body text's font.
    EXPECT_EQ(rowTexts(5), QStringList({"Grand Total - All Portfolios", "", "(124.50)"}));
    EXPECT_EQ(colourOf(5, 3), ReportColour::DarkRed);
    EXPECT_EQ(styleOf(5, 3), ReportElement::BodyText);
    EXPECT_EQ(sheet.maxRow(), 5);
}

TEST_F(BankReportTest, NothingToShowLeavesTheEmptyRowAndNoTotal)
{
    buildBanks();  // no register at all
    EXPECT_EQ(sheet.maxRow(), 1);
    EXPECT_FALSE(has("PFHEAD.JUV"));

    writeRegister({{2, "Balanced"}}, 2);  // a register shorter than 99 records
    write<BankListRecord>("DORI2.BNK", {slot("1", "A", "Cheque"), slot("2", "B", "Cheque")});
    write<BankTxRecord>("Bank2.b1", {posting("20030701", "In", 0, 100)});
    write<BankTxRecord>("Bank2.b2", {posting("20030701", "Out", 100, 0)});
    buildBanks();
    EXPECT_EQ(rowTexts(1), QStringList({"Balanced", " 2", "", "100.00 ", "(100.00)"}));
    EXPECT_EQ(sheet.maxRow(), 1);  // a total of exactly 0 writes no total row
}

TEST_F(BankReportTest, MoreSlotsThanTwentyGetColumnsOfTheirOwn)
{
    app.settings.Banks = 25;
    writeRegister({{3, "Family"}});
    std::vector<BankListRecord> list(25, slot("", "", ""));
    list[24] = slot("", "Last", "Cheque");
    write<BankListRecord>("DORI3.BNK", list);
    write<BankTxRecord>("Bank3.b25", {posting("20030701", "In", 0, 5)});
    buildBanks();
    EXPECT_EQ(sheet.maxCol(), 28);
    EXPECT_EQ(sheet.colText(28), "Bank  25");
    EXPECT_EQ(sheet.textRC(1, 28), "5.00 ");
    EXPECT_FALSE(sheet.colHidden(28));
}

// The report printed as its window prints it, of a portfolio with as many accounts as a list
// holds beside one whose list is away: more figure columns than a quarter of the type fits on
// the page. Its "not read" started past the page's left edge and the last balances ran past
// the right; now every word stays within the margins.
TEST_F(BankReportTest, ManyAccountsBesideAListAwayPrintWithinTheMargins)
{
    app.settings.Banks = MaxBanks;
    writeRegister({{3, "Family"}, {4, "Growth"}});
    write<BankListRecord>("DORI4.BNK", std::vector<BankListRecord>(size_t(MaxBanks), slot("1", "Cash", "Cheque")));
    for (int k = 1; k <= MaxBanks; ++k)
        write<BankTxRecord>(QStringLiteral("Bank4.b%1").arg(k), {posting("20030701", "In", 0, 75)});
    ASSERT_TRUE(QFile::link(dir.path() + "/cloud/DORI3.BNK", path("DORI3.BNK")));
    {
        GridBuildReads reads;
        buildBanks();
        reads.finish(sheet, rep.LeftOut);
    }
    ASSERT_EQ(sheet.textRC(1, 3), NotReadText);
    app.print.PPLft = 1440;  // an inch
    app.print.PPRht = 0.94f;
    for (const qint16 orient : {1, 2}) {
        SCOPED_TRACE(orient);
        app.print.RepOrient = orient;
        const QString pdf = dir.file(QStringLiteral("bank%1.pdf").arg(orient));
        {
            auto dev = PrintDevice::pdf(pdf);
            SheetPrintOptions o;
            o.title = BankPrintHeader("BANK REPORT", app.pf.PFName, false, QDate(2004, 7, 5));
            o.orientation = orient;
            ASSERT_TRUE(PrintSheet(*dev, sheet, app.print, o).ok);
        }
        const PdfDoc doc = readPdfWords(pdf);
        ASSERT_FALSE(doc.pages.empty());
        for (const PdfPage& page : doc.pages)
            for (const PdfWord& w : page.words) {
                EXPECT_GE(w.xMin, 72 - 0.5) << w.text.toStdString();
                EXPECT_LE(w.xMax, page.width * 0.94 + 0.5) << w.text.toStdString();
            }
    }
}

TEST_F(BankReportTest, AShortListAndDeletedPostings)
{
    writeRegister({{3, "Family"}});
    write<BankListRecord>("DORI3.BNK", {slot("1", "Only", "Cheque")});  // slots 2..10 read as blank
    BankTxRecord gone = posting("20030702", "Gone", 0, 1000);
    gone.RecStatus = QStringLiteral("X");
    write<BankTxRecord>("Bank3.b1", {posting("20030701", "In", 0, 10), gone});
    write<BankTxRecord>("Bank3.b2", {posting("20030701", "In", 0, 99)});  // no account in slot 2
    buildBanks();
    EXPECT_EQ(rowTexts(1), QStringList({"Family", " 3", "10.00 ", "10.00 "}));
}

TEST_F(BankReportTest, ALedgerOfPartialLengthEndsTheReportWithItsMessage)
{
    writeRegister({{3, "Family"}, {4, "Other"}});
    write<BankListRecord>("DORI3.BNK", {slot("1", "Cheque", "Cheque")});
    dir.write(QStringLiteral("Bank3.b1"), QByteArray(BankTxRecord::Length + 3, ' '));
    buildBanks();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    EXPECT_EQ(rowTexts(2), QStringList({"Other", " 4"}));  // the rows written so far stay
    EXPECT_EQ(sheet.textRC(1, 3), "");
}
