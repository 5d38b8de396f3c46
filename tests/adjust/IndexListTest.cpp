// The index numbers list: loading, the typed forms, sorting, saving with its backup, and the
// printed list two entries to a line.
#include "adjust/IndexList.h"
#include "adjust/IndexListPrint.h"
#include "adjust/IndexNumbers.h"
#include "core/Format.h"
#include "core/Sheet.h"
#include "print/PageSetup.h"
#include "print/PrintDevice.h"
#include "print/PrinterFonts.h"
#include "support/PdfWords.h"
#include "support/PortfolioFixture.h"
#include "support/QStringPrint.h"
#include <QFile>

using namespace vemo;
using vemo::testing::readRecords;
using vemo::testing::writeRecords;

namespace {

IndexRecord quarter(const char* end, float index)
{
    IndexRecord r;
    r.QtrEnding = end;
    r.IndexValue = index;
    return r;
}

class IndexListTest : public PortfolioFixture {
protected:
    Sheet grid{0, 2};
    IndexListTest() { app.settings.SysPath = dir.path() + "/"; }
    QStringList row(int r) const { return {grid.textRC(r, 1), grid.textRC(r, 2)}; }
    void typeRow(int r, const char* date, double index)
    {
        if (grid.maxRow() < r)
            grid.setMaxRow(r);
        if (*date)
            SetIndexDate(grid, r, *IndexDateText(date));
        SetIndexValue(grid, r, index);
    }
};

} // namespace

TEST_F(IndexListTest, LoadsInFileOrderAndSavesTheSameBytes)
{
    writeRecords(path("Indexnos.dat"), std::vector{quarter("31/03/99", 121.8f), quarter("30/6/29", 140.25f),
                                                   quarter("31/12/98", 121.3f)});
    const QByteArray before = dir.read("Indexnos.dat");
    ASSERT_FALSE(LoadIndexList(app.settings.SysPath, grid));
    ASSERT_EQ(grid.maxRow(), 3);
    EXPECT_EQ(row(1), QStringList({"31/3/99", "121.8"}));
    EXPECT_EQ(row(2), QStringList({"30/6/29", "140.3"}));  // 2029; one decimal shown
    EXPECT_EQ(row(3), QStringList({"31/12/98", "121.3"}));
    EXPECT_EQ(GeneralNumber(grid.number(1, 2)), "121.8");  // edited as typed, not as 121.800003051758
    EXPECT_EQ(GeneralNumber(grid.number(2, 2)), "140.25");

    QString refusal;
    ASSERT_FALSE(SaveIndexList(app.settings.SysPath, grid, refusal));
    EXPECT_TRUE(refusal.isEmpty());
    EXPECT_EQ(dir.read("Indexnos.dat"), before);
    EXPECT_EQ(dir.read("Indexnos.bak"), before);
}

TEST_F(IndexListTest, TypedFormsAreShownTheListsWay)
{
    EXPECT_EQ(IndexDateText("01/07/1985"), "1/7/85");
    EXPECT_EQ(IndexDateText("1/7/85"), "1/7/85");
    EXPECT_EQ(IndexDateText("31/2/99"), std::nullopt);
    EXPECT_EQ(IndexDateText("June"), std::nullopt);
    // The file keeps two digits of the year: a year it would read back as another is no
    // quarter end of the list, and says why.
    EXPECT_EQ(IndexDateText("31/3/1930"), "31/3/30");
    EXPECT_EQ(IndexDateText("31/12/2029"), "31/12/29");
    EXPECT_EQ(IndexDateText("31/3/2030"), std::nullopt);
    EXPECT_EQ(IndexDateText("31/12/1929"), std::nullopt);
    EXPECT_EQ(IndexYearRefusal("31/3/2030"),
              "31/3/2030 cannot be a quarter ending of the list: it keeps two digits of the year, read as 1930 to 2029.");
    EXPECT_EQ(IndexYearRefusal("31/3/30"), "");
    EXPECT_EQ(IndexYearRefusal("31/2/99"), "");
    typeRow(1, "1/7/85", 5);
    typeRow(2, "1/10/85", 123.45);
    EXPECT_EQ(row(1), QStringList({"1/7/85", "5.0"}));
    EXPECT_EQ(grid.textRC(2, 2), "123.5");
    // The number typed is what is stored, not the figure shown.
    QString refusal;
    ASSERT_FALSE(SaveIndexList(app.settings.SysPath, grid, refusal));
    const auto recs = readRecords<IndexRecord>(path("Indexnos.dat"));
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_FLOAT_EQ(recs[1].IndexValue, 123.45f);
    EXPECT_FALSE(files::exists(path("Indexnos.bak")));  // there was nothing to keep
}

TEST_F(IndexListTest, BlankRowsAreNotWrittenAndAHalfRowIsRefused)
{
    typeRow(1, "31/3/99", 121.8);
    grid.setMaxRow(3);
    typeRow(3, "30/6/99", 122.3);
    QString refusal;
    ASSERT_FALSE(SaveIndexList(app.settings.SysPath, grid, refusal));
    auto recs = readRecords<IndexRecord>(path("Indexnos.dat"));
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[1].QtrEnding, "30/6/99 ");

    const QByteArray saved = dir.read("Indexnos.dat");
    SetIndexValue(grid, 2, 99);  // an index without its quarter end
    ASSERT_FALSE(SaveIndexList(app.settings.SysPath, grid, refusal));
    EXPECT_EQ(refusal, "The quarter ending in row 2 is not a date.");
    EXPECT_EQ(dir.read("Indexnos.dat"), saved);

    // A quarter end without its number is refused as that, never as a number 0.0 nobody typed.
    grid.setMaxRow(1);
    grid.setMaxRow(2);
    SetIndexDate(grid, 2, "30/6/99");
    ASSERT_FALSE(SaveIndexList(app.settings.SysPath, grid, refusal));
    EXPECT_EQ(refusal, "The quarter ending 30/6/99 has no index number.");
    EXPECT_EQ(dir.read("Indexnos.dat"), saved);
}

TEST_F(IndexListTest, SortingDropsBlankRowsAndOrdersByDate)
{
    typeRow(1, "30/6/99", 122.3);
    grid.setMaxRow(2);
    typeRow(3, "31/12/98", 121.3);
    typeRow(4, "", 50);
    typeRow(5, "31/3/30", 10.0);  // 1930
    SortIndexRows(grid);
    ASSERT_EQ(grid.maxRow(), 4);
    EXPECT_EQ(row(1), QStringList({"31/3/30", "10.0"}));
    EXPECT_EQ(row(2), QStringList({"31/12/98", "121.3"}));
    EXPECT_EQ(row(3), QStringList({"30/6/99", "122.3"}));
    EXPECT_EQ(row(4), QStringList({"", "50.0"}));
}

TEST_F(IndexListTest, AFileOfPartRecordsIsNotShown)
{
    dir.write("Indexnos.dat", QByteArray(18, ' '));
    const FileError e = LoadIndexList(app.settings.SysPath, grid);
    EXPECT_EQ(e.number, FileErr::BadFileFormat);
    EXPECT_EQ(grid.maxRow(), 0);
}

namespace {

class IndexListPrintTest : public IndexListTest {
protected:
    QString pdf = path("index.pdf");
    IndexListPrintTest()
    {
        app.print.Font1Name = "DejaVu Sans";
        app.print.Font1Size = "10";
        app.print.RepOrient = 1;
        app.print.PrnMarginLines = 8;
    }
    void rows(int n)
    {
        grid.setMaxRow(n);
        for (int r = 1; r <= n; ++r) {
            grid.setText(r, 1, QStringLiteral("D%1").arg(r, 3, 10, QLatin1Char('0')));
            grid.setText(r, 2, QStringLiteral("%1.5").arg(r));
        }
    }
};

} // namespace

TEST_F(IndexListPrintTest, EntriesGoTwoToALineUnderTheHeading)
{
    rows(5);
    auto dev = PrintDevice::pdf(pdf);
    const ListPrintResult res = PrintIndexNos(app, *dev, grid);
    ASSERT_TRUE(res.printed);
    EXPECT_EQ(res.pages, 1);
    const PdfDoc doc = readPdfWords(pdf);
    ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
    ASSERT_EQ(doc.pages.size(), 1u);
    const PdfPage& p = doc.pages[0];
    EXPECT_EQ(p.lineOf("Vemo"), QStringList({"Vemo", "Portfolio", "Manager", "Page", "1"}));
    EXPECT_EQ(p.lineOf("INDEX"), QStringList({"INDEX", "NUMBERS", "LIST"}));
    EXPECT_EQ(p.lineOf("D001"), QStringList({"D001", "1.5", "D002", "2.5"}));
    EXPECT_EQ(p.lineOf("D003"), QStringList({"D003", "3.5", "D004", "4.5"}));
    EXPECT_EQ(p.lineOf("D005"), QStringList({"D005", "5.5"}));
    EXPECT_NEAR(p.find("D002")[0].xMin, p.find("D004")[0].xMin, 0.5);
    EXPECT_TRUE(shell.box.log.contains("start:Index Numbers List|PRINTING  -  WAIT"));
    EXPECT_FALSE(shell.box.open);
}

TEST_F(IndexListPrintTest, APageOfSixtyLinesHoldsNinetyFourEntries)
{
    // Make the printable depth 60 line heights: 52 lines a page above the margin reduction, a
    // new page at line 52, so body lines 5 to 51 hold 47 x 2 = 94 entries. At the default
    // printer font size the margin reduction takes its eight lines, once.
    app.print.Font1Size = "9";
    int pitch = 0;
    double printable = 0;
    {
        auto probe = PrintDevice::pdf(path("probe.pdf"));
        probe->setOrientation(1);
        probe->setFont(printerFont(app.print, false));
        pitch = printerLineStep(*probe);
        printable = geometryOf(*probe).printableHeight;
        probe->abortDoc();
    }
    ASSERT_GT(pitch, 0);
    app.print.PPTop = 0;
    app.print.PPLft = 0;
    app.print.PPRht = 1.0f;
    app.print.PPBot = float((60.0 * pitch + pitch / 2.0) / printable);
    rows(100);
    auto dev = PrintDevice::pdf(pdf);
    const ListPrintResult res = PrintIndexNos(app, *dev, grid);
    ASSERT_TRUE(res.printed);
    EXPECT_EQ(res.pages, 2);
    const PdfDoc doc = readPdfWords(pdf);
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(doc.pages[0].countPrefix("D"), 94);
    EXPECT_EQ(doc.pages[1].countPrefix("D"), 6);
    EXPECT_EQ(doc.pages[1].lineOf("Vemo"), QStringList({"Vemo", "Portfolio", "Manager", "Page", "2"}));
    EXPECT_EQ(doc.pages[1].lineOf("D095"), QStringList({"D095", "95.5", "D096", "96.5"}));
}

TEST_F(IndexListTest, AnIndexNumberThatIsASlipIsRefusedNamingItsQuarter)
{
    const struct {
        double index;
        const char* refusal;  // "" when it is kept
    } cases[] = {
        {116.2, ""},
        {999.9, ""},
        {0, "The index number 0.0 of the quarter ending 30/6/95 is not a positive number below 1,000."},
        {-116.2, "The index number -116.2 of the quarter ending 30/6/95 is not a positive number below 1,000."},
        {1162, "The index number 1162.0 of the quarter ending 30/6/95 is not a positive number below 1,000."},
        {999.96, "The index number 1000.0 of the quarter ending 30/6/95 is not a positive number below 1,000."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        grid.setMaxRow(0);
        typeRow(1, "31/3/95", 114.7);
        typeRow(2, "30/6/95", c.index);
        EXPECT_EQ(IndexValueRefusal(grid, 2), QString::fromLatin1(c.refusal));
        QString refusal;
        ASSERT_FALSE(SaveIndexList(app.settings.SysPath, grid, refusal));
        EXPECT_EQ(refusal, QString::fromLatin1(c.refusal));
        EXPECT_EQ(files::exists(path("Indexnos.dat")), !*c.refusal);
        QFile::remove(path("Indexnos.dat"));
    }
    // A row without a date is named by its row, both of its slips told.
    grid.setMaxRow(0);
    typeRow(1, "", -1);
    EXPECT_EQ(IndexListSlips(grid),
              (QStringList{"The quarter ending in row 1 is not a date.",
                           "The index number -1.0 of the quarter ending in row 1 is not a positive number below 1,000."}));
}

TEST_F(IndexListTest, ANumberFarFromItsNeighboursIsNamedWithThem)
{
    // Rows out of order: neighbours are taken by date. 116.2 typed 11.62 differs from both of
    // its neighbours by more than a third; 72.7 -> 90.2 (a gap of years) by less.
    typeRow(1, "30/9/95", 117.6);
    typeRow(2, "31/3/95", 114.7);
    typeRow(3, "30/6/95", 11.62);
    typeRow(4, "31/12/85", 72.7);
    typeRow(5, "30/9/88", 90.2);
    EXPECT_EQ(IndexJumps(grid),
              QStringList({"The index number 11.6 of the quarter ending 30/6/95 differs from 114.7 of the "
                           "quarter ending 31/3/95 by more than a third.",
                           "The index number 117.6 of the quarter ending 30/9/95 differs from 11.6 of the "
                           "quarter ending 30/6/95 by more than a third."}));
    typeRow(3, "30/6/95", 116.2);
    EXPECT_TRUE(IndexJumps(grid).isEmpty());
}
