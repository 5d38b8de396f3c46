// The printed code lists, S.R.N list and brokers list on a PDF device, read back word by word.
#include "reflists/ListPrints.h"
#include "core/Sheet.h"
#include "print/PageSetup.h"
#include "print/PrintDevice.h"
#include "print/PrinterFonts.h"
#include "support/PdfWords.h"
#include "support/PortfolioFixture.h"

using namespace vemo;

TEST(ListPrintPages, LinesOfAPage)
{
    // B = 14,400, LH = 300, 8 margin lines: L = 40, full when the line reaches 40 (the margin
    // reduction taken once, as the bank statement and the brokers list take it).
    EXPECT_EQ(ListLinesPerPage(14400, 300, 8), 40);
    EXPECT_FALSE(ListPageFull(39, 40));
    EXPECT_TRUE(ListPageFull(40, 40));
    EXPECT_EQ(CodesEntriesPerPage(14400, 300, 8), 72);  // lines 4..39, two a line
    EXPECT_EQ(SrnRowsPerPage(14400, 300, 8), 70);       // lines 5..39
    EXPECT_EQ(BrokerRowsPerPage(14400, 300, 8), 33);    // lines 7..39
}

namespace {

class ListPrintTest : public PortfolioFixture {
protected:
    Sheet grid;
    QString pdf = path("list.pdf");

    ListPrintTest()
    {
        selectState(7, " Growth ");
        app.print.Font1Name = "DejaVu Sans";
        app.print.Font1Size = "10";
        app.print.Font2Name = "DejaVu Sans";
        app.print.Font2Size = "9";
        app.print.PPTop = 720;
        app.print.PPLft = 720;
        app.print.PPBot = 0.95f;
        app.print.PPRht = 0.95f;
        app.print.RepOrient = 1;
        app.print.PrnMarginLines = 8;
    }
    void rows(int n, int cols, const QString& prefix)
    {
        grid.clearContents();
        grid.setMaxCol(cols);
        grid.setMaxRow(n);
        for (int r = 1; r <= n; ++r)
            for (int c = 1; c <= cols; ++c)
                grid.setText(r, c, QStringLiteral("%1%2c%3").arg(prefix).arg(r, 3, 10, QChar('0')).arg(c));
    }
    PdfDoc read() const
    {
        PdfDoc doc = readPdfWords(pdf);
        EXPECT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
        return doc;
    }
    static int entries(const PdfPage& page) { return page.countPrefix("K") ; }
};

} // namespace

TEST_F(ListPrintTest, CodesListTwoEntriesALineUnderItsTitle)
{
    rows(130, 2, "K");
    auto dev = PrintDevice::pdf(pdf);
    const ListPrintResult res = PrintCodesList(app, *dev, grid, CodeListKind::Asx);
    ASSERT_TRUE(res.printed);
    EXPECT_EQ(res.entries, 130);
    const PdfDoc doc = read();
    ASSERT_EQ(int(doc.pages.size()), res.pages);
    ASSERT_GE(res.pages, 2);
    // The page holds what the rule gives for this page's bottom limit and line height, the margin
    // reduction's eight lines counted at the default printer font size.
    auto probe = PrintDevice::pdf(path("probe.pdf"));
    probe->setFont(printerFont(app.print, false));
    const PrintArea area = applyPageMargins(*probe, app.print);
    const int perPage = CodesEntriesPerPage(area.bottom, printerLineStep(*probe), MarginLines(*probe, app.print));
    EXPECT_EQ(entries(doc.pages[0]) / 2, perPage);  // code and name of each entry
    EXPECT_EQ(doc.pages[0].count("ASX"), 1);
    EXPECT_EQ(doc.pages[0].count("Code"), 2);
    EXPECT_EQ(doc.pages[0].count("Security"), 2);
    EXPECT_EQ(doc.pages[1].count("2"), 1);  // "Page  2"
    // Left and right entries share a line.
    const auto k1 = doc.pages[0].find("K001c1");
    const auto k2 = doc.pages[0].find("K002c1");
    ASSERT_EQ(k1.size(), 1u);
    ASSERT_EQ(k2.size(), 1u);
    EXPECT_NEAR(k1[0].yMin, k2[0].yMin, 0.5);
    EXPECT_GT(k2[0].xMin, k1[0].xMin);
    int total = 0;
    for (const PdfPage& p : doc.pages)
        total += entries(p) / 2;
    EXPECT_EQ(total, 130);
    EXPECT_TRUE(shell.box.log.contains("start:ASX Codes List|PRINTING  -  WAIT"));

    rows(3, 2, "K");
    auto dev2 = PrintDevice::pdf(pdf);
    ASSERT_TRUE(PrintCodesList(app, *dev2, grid, CodeListKind::Misc).printed);
    EXPECT_EQ(read().pages[0].count("MISCELLANEOUS"), 1);
}

TEST_F(ListPrintTest, SrnListPairsRowsAndTitlesThePortfolio)
{
    rows(5, 2, "K");
    auto dev = PrintDevice::pdf(pdf);
    const ListPrintResult res = PrintSRNList(app, *dev, grid);
    ASSERT_TRUE(res.printed);
    EXPECT_EQ(res.entries, 5);
    const PdfDoc doc = read();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].count("Growth"), 1);
    EXPECT_EQ(doc.pages[0].count("S.R.N"), 1);
    const auto k3 = doc.pages[0].find("K003c2");
    const auto k4 = doc.pages[0].find("K004c1");
    ASSERT_EQ(k3.size(), 1u);
    ASSERT_EQ(k4.size(), 1u);
    EXPECT_NEAR(k3[0].yMin, k4[0].yMin, 0.5);
    EXPECT_EQ(entries(doc.pages[0]), 10);
}

TEST_F(ListPrintTest, BrokersListBreaksItsOwnPages)
{
    rows(80, 6, "K");
    auto dev = PrintDevice::pdf(pdf);
    const ListPrintResult res = BrokerPrint(app, *dev, grid);
    ASSERT_TRUE(res.printed);
    EXPECT_EQ(res.entries, 80);
    const PdfDoc doc = read();
    ASSERT_EQ(int(doc.pages.size()), res.pages);
    ASSERT_GE(res.pages, 2);
    int total = 0;
    for (const PdfPage& p : doc.pages) {
        EXPECT_EQ(p.count("BROKER"), 1);   // title and headings on every page
        EXPECT_EQ(p.count("City/Postcode"), 1);
        total += entries(p) / 6;
    }
    EXPECT_EQ(total, 80);
    // Every row stays inside its page: the pages but the last are full to the same count.
    EXPECT_EQ(entries(doc.pages[0]), entries(doc.pages[1]));
}

TEST_F(ListPrintTest, BrokersListNeedsFontOne)
{
    rows(2, 6, "K");
    app.print.Font1Name = "";
    auto dev = PrintDevice::pdf(pdf);
    EXPECT_FALSE(BrokerPrint(app, *dev, grid).printed);
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->title, "Font1");
    EXPECT_FALSE(QFile::exists(pdf));
}
