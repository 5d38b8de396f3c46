// The printed price list on a PDF device, read back word by word.
#include "marketvalues/PriceListPrint.h"
#include "marketvalues/PriceListSheet.h"
#include "core/Sheet.h"
#include "print/PrintDevice.h"
#include "support/PdfWords.h"
#include "support/PortfolioFixture.h"
#include <algorithm>

using namespace vemo;

// Checks the price list printout from the page-full rule up to finished PDF pages. The fixture
// fills a sheet with predictable codes and prices, prints a row range through PrintMV to one PDF
// path, and the tests read that file back as words with positions. Sheet contents must be set
// before printing, and printing must come before reading. The last test sends the output to a
// folder path meant not to exist and checks the reported error.
TEST(PriceListPages, ThePageTestTakesTheMarginLinesOnce)
{
    // H \ L = 60 and 8 margin lines: rows go on until the line number reaches 52.
    EXPECT_FALSE(PriceListPageFull(51, 60 * 300, 300, 8));
    EXPECT_TRUE(PriceListPageFull(52, 60 * 300, 300, 8));
    // The extra 299 units are less than one line, so the division still gives 60; with no margin
    // lines the limit stays 60.
    EXPECT_TRUE(PriceListPageFull(60, 60 * 300 + 299, 300, 0));
}

namespace {

class PriceListPrintTest : public PortfolioFixture {
protected:
    Sheet grid;
    QString pdf = path("prices.pdf");

    PriceListPrintTest()
    {
        SetUpPriceSheet(grid, SheetFont{});
        app.print.Font1Name = app.print.Font2Name = "DejaVu Sans";
        app.print.Font1Size = "10";
        app.print.Font2Size = "10";
        app.print.RepOrient = 1;
        app.print.PrnMarginLines = 8;
    }
    // Row r gets a zero-padded code and a price of r.50, so row 7 reads C007 and 7.50 and every
    // printed word can be traced to its row.
    void codes(int n)
    {
        grid.setMaxRow(n);
        for (int r = 1; r <= n; ++r) {
            grid.setText(r, 1, QStringLiteral("C%1").arg(r, 3, 10, QLatin1Char('0')));
            grid.setText(r, 2, QStringLiteral("%1.50").arg(r));
        }
    }
    PriceListPrintResult print(int first, int last, int copies = 1)
    {
        // The device is local to this call, so it is destroyed before the caller opens the PDF.
        auto dev = PrintDevice::pdf(pdf);
        return PrintMV(app, *dev, grid, "Market Prices 05JAN04", first, last, copies);
    }
    static QStringList lineAt(const PdfPage& page, const QString& word) { return page.lineOf(word); }
};

} // namespace

TEST_F(PriceListPrintTest, TwoRowsShareALineUnderTheHeadings)
{
    codes(5);
    app.print.PPTop = 720;
    app.print.PPLft = 720;
    app.print.PPBot = 0.95f;
    app.print.PPRht = 0.95f;
    const PriceListPrintResult res = print(1, 5);
    ASSERT_TRUE(res.printed);
    EXPECT_EQ(res.pages, 1);
    EXPECT_EQ(res.rows, 5);
    const PdfDoc doc = readPdfWords(pdf);
    ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
    ASSERT_EQ(doc.pages.size(), 1u);
    const PdfPage& p = doc.pages[0];
    EXPECT_EQ(lineAt(p, "Vemo"), QStringList({"Vemo", "Portfolio", "Manager", "Page", "1"}));
    EXPECT_EQ(lineAt(p, "05JAN04"), QStringList({"Market", "Prices", "05JAN04"}));
    EXPECT_EQ(lineAt(p, "Code"), QStringList({"Code", "Price", "Code", "Price"}));
    EXPECT_EQ(lineAt(p, "C001"), QStringList({"C001", "1.50", "C002", "2.50"}));
    EXPECT_EQ(lineAt(p, "C003"), QStringList({"C003", "3.50", "C004", "4.50"}));
    // Five rows make three lines, and the odd last row stands alone on the left.
    EXPECT_EQ(lineAt(p, "C005"), QStringList({"C005", "5.50"}));
    // The left pair and the right pair start at the same places on every line.
    EXPECT_NEAR(p.find("C001")[0].xMin, p.find("C005")[0].xMin, 0.5);
    EXPECT_NEAR(p.find("C002")[0].xMin, p.find("C004")[0].xMin, 0.5);
    // Index 1 is the second "Code" heading, the one above the right pair.
    EXPECT_NEAR(p.find("Code")[1].xMin, p.find("C002")[0].xMin, 0.5);
    EXPECT_LT(p.find("C001")[0].yMax, p.find("C003")[0].yMin);
    EXPECT_TRUE(shell.box.log.contains("start:Market Values|PRINTING  -  WAIT"));
    EXPECT_FALSE(shell.box.open);
}

TEST_F(PriceListPrintTest, SelectedRowsStartOnTheLeft)
{
    codes(10);
    ASSERT_TRUE(print(3, 7).printed);
    const PdfDoc doc = readPdfWords(pdf);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(lineAt(doc.pages[0], "C003"), QStringList({"C003", "3.50", "C004", "4.50"}));
    EXPECT_EQ(lineAt(doc.pages[0], "C007"), QStringList({"C007", "7.50"}));
    // The prefix ends in a zero, so the "Code" headings are not counted, just C003 to C007.
    EXPECT_EQ(doc.pages[0].countPrefix("C0"), 5);
}

TEST_F(PriceListPrintTest, PagesWithoutAPageSetUpAndCopiesFromPageOne)
{
    // No page set-up was ever saved: the page is used, not one row per page.
    codes(300);
    const PriceListPrintResult res = print(1, 300, 2);
    ASSERT_TRUE(res.printed);
    EXPECT_EQ(res.rows, 300);
    ASSERT_GE(res.pages, 2);
    ASSERT_LE(res.pages, 6);
    const PdfDoc doc = readPdfWords(pdf);
    // The result counts the pages of one copy, while the file holds both.
    ASSERT_EQ(int(doc.pages.size()), 2 * res.pages);
    int rows = 0;
    for (int i = 0; i < res.pages; ++i)
        rows += doc.pages[size_t(i)].countPrefix("C");
    EXPECT_EQ(rows - 2 * res.pages, 300);  // less the two "Code" headings of each page
    // Indexes start at 0, so this is the page right after the first copy, and its number starts
    // again at 1.
    EXPECT_EQ(lineAt(doc.pages[size_t(res.pages)], "Vemo").last(), "1");  // the second copy
    EXPECT_EQ(doc.pages.back().countPrefix("C300"), 1);
    // No page is left with headings alone.
    for (const PdfPage& p : doc.pages)
        EXPECT_GE(p.countPrefix("C0") + p.countPrefix("C1") + p.countPrefix("C2") + p.countPrefix("C3"), 1);
}

TEST_F(PriceListPrintTest, PrinterFailureIsReported)
{
    codes(2);
    auto dev = PrintDevice::pdf(path("no/such/folder/prices.pdf"));
    EXPECT_FALSE(PrintMV(app, *dev, grid, "Market Prices", 1, 2, 1).printed);
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    // The wait box must be closed after a failure too.
    EXPECT_FALSE(shell.box.open);
}
