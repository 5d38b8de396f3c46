// The search of every portfolio for one code: the rows and the overall total as the grid shows
// them, the holding texts, the files that cannot be read, and the printed list.
#include "utilities/PortfolioSearch.h"
#include "print/PrintDevice.h"
#include "core/FileIO.h"
#include "core/Format.h"
#include "core/LeftEmpty.h"
#include "core/Sheet.h"
#include "support/Losses.h"
#include "support/PdfWords.h"
#include "support/QStringPrint.h"
#include "UtilityFixture.h"
#include <QFile>

using namespace vemo;
using vemo::testing::writeRecords;

namespace {

class Search : public UtilityFixture {
protected:
    static EqyRecord held(const char* code, const QString& units)
    {
        EqyRecord r = buy(QString::fromLatin1(code), "20040105", 0);
        r.Units = r.Holding = ValMoney(units);
        return r;
    }

    // The grid's rows as "col1|col2|col3|col4".
    QStringList rows(const QString& code)
    {
        Sheet sheet;
        SetUpSearchSheet(sheet, 10000);
        RunSearch(app, code, sheet);
        QStringList out;
        for (int r = 1; r <= sheet.maxRow(); ++r)
            out << QStringList{sheet.textRC(r, 1), sheet.textRC(r, 2), sheet.textRC(r, 3), sheet.textRC(r, 4)}.join('|');
        return out;
    }

    // The search for ABC printed on one page.
    PdfPage printedPage()
    {
        app.today = [] { return QDate(2004, 6, 30); };
        Sheet sheet;
        SetUpSearchSheet(sheet, 10000);
        RunSearch(app, "ABC", sheet);
        const QString pdf = path("search.pdf");
        auto dev = PrintDevice::pdf(pdf);
        EXPECT_TRUE(PrintSearchResults(app, *dev, sheet, "ABC"));
        dev.reset();
        const PdfDoc doc = readPdfWords(pdf);
        EXPECT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
        EXPECT_EQ(doc.pages.size(), 1u);
        return doc.pages.empty() ? PdfPage{} : doc.pages[0];
    }
};

} // namespace

TEST(SearchText, HoldingsShowThreeDecimalsAtMostAndNoZeroBeforeThePoint)
{
    const std::pair<qint64, const char*> cases[] = {
        {15000000, " 1500"}, {25000, " 2.5"}, {2500, " .25"}, {15025000, " 1502.5"},
        {12345, " 1.235"},   // rounded to three decimals, a half away from zero
        {4, " .0004"},       // too small for three decimals: its four
        {10000000000000, " 1000000000"},
    };
    for (const auto& [raw, text] : cases)
        EXPECT_EQ(HoldingText(Money::fromRaw(raw)), text) << raw;
}

// 1500 units in portfolio 3 (bought in two parcels, one partly sold) and 2.5 in portfolio 7.
TEST_F(Search, TwoPortfoliosGiveTheirRowsAnEmptyRowAndTheOverallTotal)
{
    writeRegister({{3, "Growth"}, {7, "Income"}});
    EqyRecord sold = held("ABC", "0");
    sold.TranType = QStringLiteral("S");
    writeRecords<EqyRecord>(path("DORI3.EQY"), {held("ABC", "1000"), held("abc", "500"), sold, held("ABCD", "9")});
    writeRecords<EqyRecord>(path("DORI7.EQY"), {held("ABC", "2.5")});
    writeRecords<EqyRecord>(path("DORI8.EQY"), {held("ABC", "0")});  // all sold: not listed

    EXPECT_EQ(rows(" abc "), QStringList({"3|Growth|ABC| 1500", "7|Income|ABC| 2.5", "|||", "|Overall Total|| 1502.5"}));
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(Search, OneHoldingHasNoTotalAndNoHoldingSaysSo)
{
    writeRegister({{3, "Growth"}});
    writeRecords<EqyRecord>(path("DORI3.EQY"), {held("ABC", "0.25")});
    EXPECT_EQ(rows("ABC"), QStringList({"3|Growth|ABC| .25"}));
    EXPECT_EQ(rows("XYZ"), QStringList({"|All Portfolios checked. No holdings for XYZ||"}));
    EXPECT_EQ(rows("ABCDEFG"), QStringList({"|All Portfolios checked. No holdings for ABCDEFG||"}));
}

TEST_F(Search, AnUnnamedPortfolioIsListedByItsNumber)
{
    writeRegister({{3, "Growth"}});
    writeRecords<EqyRecord>(path("DORI5.EQY"), {held("ABC", "10")});
    EXPECT_EQ(rows("ABC"), QStringList({"5|No Name for Portfolio No.5|ABC| 10"}));
}

TEST_F(Search, RecordsMarkedForDeletionDoNotCount)
{
    writeRegister({{3, "Growth"}});
    EqyRecord gone = held("ABC", "100");
    gone.RecStatus = QStringLiteral("X");
    writeRecords<EqyRecord>(path("DORI3.EQY"), {held("ABC", "10"), gone});
    EXPECT_EQ(rows("ABC"), QStringList({"3|Growth|ABC| 10"}));
}

TEST_F(Search, AFileThatCannotBeReadIsNamedAndTheSearchGoesOn)
{
    writeRegister({{3, "Growth"}, {7, "Income"}});
    dir.write("DORI3.EQY", vemo::testing::recordBytes<EqyRecord>({held("ABC", "10")}) + "part");
    writeRecords<EqyRecord>(path("DORI7.EQY"), {held("ABC", "2")});
    EXPECT_EQ(rows("ABC"), QStringList({"7|Income|ABC| 2"}));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].contains("DORI3.EQY"));
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
}

// A folder in an equity file's place was a portfolio without the code, in silence.
TEST_F(Search, AFolderInAnEquityFilesPlaceIsNamedAndTheSearchGoesOn)
{
    writeRegister({{3, "Growth"}, {7, "Income"}});
    ASSERT_TRUE(QDir(dir.path()).mkdir("DORI3.EQY"));
    writeRecords<EqyRecord>(path("DORI7.EQY"), {held("ABC", "2")});
    EXPECT_EQ(rows("ABC"), QStringList({"7|Income|ABC| 2"}));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].contains("Not a file: " + QDir::toNativeSeparators(path("DORI3.EQY"))))
        << prompter.messages()[0].toStdString();
}

TEST_F(Search, ASearchReadsOnlyAndCreatesNoRegister)
{
    writeRecords<EqyRecord>(path("DORI3.EQY"), {held("ABC", "10")});
    const auto before = snapshot();
    EXPECT_EQ(rows("ABC"), QStringList({"3|No Name for Portfolio No.3|ABC| 10"}));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Search, ThePrintedListHasTheTitleTheDateTheHeadingsAndEveryRow)
{
    writeRegister({{3, "Growth"}, {7, "Income"}});
    writeRecords<EqyRecord>(path("DORI3.EQY"), {held("ABC", "1500")});
    writeRecords<EqyRecord>(path("DORI7.EQY"), {held("ABC", "2.5")});
    app.print.Font1Name = QStringLiteral("DejaVu Sans");
    app.print.Font1Size = QStringLiteral("10");
    const PdfPage page = printedPage();
    EXPECT_EQ(page.lineOf("Results"), QStringList({"Results", "of", "Search", "for", "ABC"}));
    EXPECT_EQ(page.count("30/6/04"), 1);
    EXPECT_EQ(page.lineOf("Security"), QStringList({"Portfolio", "No.", "Portfolio", "Security", "Holding"}));
    EXPECT_EQ(page.lineOf("Growth"), QStringList({"3", "Growth", "ABC", "1500"}));
    EXPECT_EQ(page.lineOf("Total"), QStringList({"Overall", "Total", "1502.5"}));
}

// A portfolio's trades behind a link into a folder that is away: the printout said its total as
// complete, and the mark and the notes printed in the narrow first column, under the others.
TEST_F(Search, ThePrintedListSaysWhatWasLeftOutOnLinesOfItsOwn)
{
    writeRegister({{3, "Growth"}, {5, "Spare"}, {7, "Income"}});
    writeRecords<EqyRecord>(path("DORI3.EQY"), {held("ABC", "1500")});
    writeRecords<EqyRecord>(path("DORI7.EQY"), {held("ABC", "2.5")});
    ASSERT_TRUE(QFile::link(path("synced-away/DORI5.EQY"), path("DORI5.EQY")));  // its folder is not there
    const PdfPage page = printedPage();
    EXPECT_EQ(page.lineOf("Total"), QStringList({"Overall", "Total", "1502.5"}));
    EXPECT_EQ(page.lineOf("above"), QStringList({"1", "file", "left", "out", "of", "the", "total", "above"}));
    EXPECT_TRUE(page.text().contains("/DORI5.EQY")) << page.text().toStdString();
}

// Every file that could not be read was once a box of its own: dozens of boxes in a row.
TEST_F(Search, ManyFilesThatCannotBeReadAreOneBox)
{
    for (int n = 1; n <= 40; ++n)
        dir.write(QString("DORI%1.EQY").arg(n), vemo::testing::recordBytes<EqyRecord>({held("ABC", "10")}) + "part");
    writeRecords<EqyRecord>(path("DORI41.EQY"), {held("ABC", "2")});
    EXPECT_EQ(rows("ABC"), QStringList({"41|No Name for Portfolio No.41|ABC| 2"}));
    ASSERT_EQ(prompter.shown.size(), 1);
    const PromptRecord& m = prompter.shown[0];
    EXPECT_EQ(m.title, "Error");
    EXPECT_TRUE(m.text.startsWith("40 files could not be read; the search went on without them:\n"));
    EXPECT_TRUE(m.text.endsWith("and 35 more (40 in all, listed in the details)"));
    EXPECT_EQ(m.detail.count('\n'), 39);
    EXPECT_TRUE(m.detail.contains("DORI40.EQY"));
}

// One file was told in a box of its own form, and a list of several lost each file's error
// text: any count is one list, a line for each file with its error's text.
TEST_F(Search, UnreadableFilesAreListedAlikeEachWithItsErrorText)
{
    for (int damaged : {1, 3}) {
        prompter.clear();
        for (int n = 1; n <= damaged; ++n)
            dir.write(QString("DORI%1.EQY").arg(n), vemo::testing::recordBytes<EqyRecord>({held("ABC", "10")}) + "part");
        rows("ABC");
        ASSERT_EQ(prompter.shown.size(), 1) << damaged;
        QStringList lines = prompter.shown[0].text.split('\n');
        const QString heading = lines.takeFirst();
        // Each line whole: in the text, or (a long folder's path shortened there) in the detail.
        if (!prompter.shown[0].detail.isEmpty())
            lines = prompter.shown[0].detail.split('\n');
        EXPECT_EQ(heading, damaged == 1 ? "1 file could not be read; the search went on without it:"
                                                  : QString("%1 files could not be read; the search went on without them:").arg(damaged));
        ASSERT_EQ(lines.size(), damaged) << prompter.shown[0].text.toStdString();
        for (int n = 1; n <= damaged; ++n) {
            EXPECT_TRUE(lines[n - 1].startsWith("There is an unexpected error - ")) << lines[n - 1].toStdString();
            EXPECT_TRUE(lines[n - 1].contains(path(QString("DORI%1.EQY").arg(n)))) << lines[n - 1].toStdString();
        }
    }
}

// A trades file lost outside the program, told at the selection, and written since (one buy) was
// read as if it held all the portfolio's holding: the overall total fell short unmarked and the
// box said nothing. It is marked under the grid and told, as lost and written since, and a search
// that finds nothing says what was not read.
TEST_F(Search, ATradesFileLostAndWrittenSinceIsMarkedAndToldWithTheTotal)
{
    writeRegister({{3, "Growth"}, {7, "Income"}});
    writeRecords<EqyRecord>(path("DORI7.EQY"), {held("ABC", "2.5")});
    ASSERT_TRUE(lostOutside(path("DORI3.EQY")));  // told by a selection
    ASSERT_FALSE(files::writeAtomic(path("DORI3.EQY"), held("ABC", "1000").encode()));  // a buy since

    const QStringList found = rows("ABC");
    EXPECT_EQ(found.mid(0, 4), QStringList({"3|Growth|ABC| 1000", "7|Income|ABC| 2.5", "|||", "|Overall Total|| 1002.5"}));
    EXPECT_TRUE(found.join('\n').contains("Lost outside the program and written since")) << found.join('\n').toStdString();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].text.startsWith("Lost outside the program and written since: ")) << prompter.shown[0].text.toStdString();
    EXPECT_TRUE(prompter.shown[0].text.contains("DORI3.EQY")) << prompter.shown[0].text.toStdString();

    EXPECT_EQ(rows("XYZ").value(0),
              "|No holdings for XYZ in the portfolios read; 1 file lost and written since, what it held before not read||");
}
