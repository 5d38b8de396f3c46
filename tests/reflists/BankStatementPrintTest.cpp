// The printed bank statement on a PDF device, read back word by word.
#include "reflists/BankStatementPrint.h"
#include "reflists/BankLedgerSheet.h"
#include "core/Dates.h"
#include "print/PageSetup.h"
#include "print/PrintDevice.h"
#include "support/PdfWords.h"
#include "support/PortfolioFixture.h"
#include "support/RecordFixtures.h"
#include <algorithm>

using namespace vemo;

TEST(BankStatementPages, PageBreakOnTheMarginLines)
{
    // B = 14,400, LH = 300, 8 margin lines: full when line reaches 40, rows on lines 5..39.
    EXPECT_FALSE(StatementPageFull(39, 300, 14400, 8));
    EXPECT_TRUE(StatementPageFull(40, 300, 14400, 8));
    EXPECT_EQ(StatementRowsPerPage(14400, 300, 8), 35);
    EXPECT_EQ(StatementRowsPerPage(14400, 300, 0), 43);
}

namespace {

class StatementTest : public PortfolioFixture {
protected:
    // Must stand before ledger, which is constructed with it: members are built in the order they
    // are declared.
    Sheet grid;
    BankLedgerSheet ledger{app, grid};
    QString pdf = path("statement.pdf");

    StatementTest()
    {
        selectState(12, "Growth");
        app.hand.LastBank = 3;
        // The blanks around the number cannot show in the expected titles, because lineAt joins
        // the printed words with single blanks.
        app.hand.BankNames = {" 062-000 123 ", "Everyday", "Cheque", ""};
        // A fixed day, so that the title reads 03-Apr-05 whenever the tests run.
        app.today = [] { return QDate(2005, 4, 3); };
        app.print.Font1Name = "DejaVu Sans";
        app.print.Font1Size = "10";
        app.print.PPTop = 720;
        app.print.PPLft = 720;
        app.print.PPBot = 0.95f;
        app.print.PPRht = 0.95f;
        app.print.RepOrient = 1;
        app.print.PrnMarginLines = 8;
        app.print.SavedPanel = "Growth";
        // The panel starts with the waiting text, so a test that finds Growth in it afterwards
        // knows that PrintBankAC put SavedPanel back, after a failure as well as after a success.
        shell.panel = "PRINTING  -  WAIT";
    }
    // Writes n credits of 1.00, 2.00 up to n to the file of portfolio 12 and bank 3, then loads
    // them into the grid. Row i therefore shows the credit i and the balance i * (i + 1) / 2,
    // which the tests use to tell the amounts apart.
    void postings(int n)
    {
        std::vector<BankTxRecord> p;
        for (int i = 1; i <= n; ++i) {
            BankTxRecord r;
            r.TranDate = "20050401";
            r.Particulars = QString("Item%1").arg(i, 3, 10, QChar('0'));
            r.Credit = Money::fromInt(i);
            p.push_back(r);
        }
        vemo::testing::writeRecords(path("Bank12.b3"), p);
        ledger.load();
    }
    // Counts the rows on a page: each posting prints one word that starts with Item, and no
    // heading or title does.
    static int items(const PdfPage& page) { return page.countPrefix("Item"); }
    static QString lineAt(const PdfPage& page, const QString& word) { return page.lineOf(word).join(' '); }
};

} // namespace

TEST_F(StatementTest, PagesOfRowsWithHeadingsAndClosingLine)
{
    postings(60);
    auto dev = PrintDevice::pdf(pdf);
    const BankStatementResult res = PrintBankAC(app, *dev, grid);
    ASSERT_TRUE(res.printed);
    EXPECT_EQ(res.rows, 60);
    // The number of rows on a page depends on the font and the device, so the test takes it from
    // the result and only bounds it: 60 rows must not fit on one page.
    ASSERT_GT(res.rowsPerPage, 10);
    ASSERT_LT(res.rowsPerPage, 60);
    // dev is still open here, so PrintBankAC must have finished the PDF before it returned.
    const PdfDoc doc = readPdfWords(pdf);
    ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
    ASSERT_EQ(int(doc.pages.size()), res.pages);
    ASSERT_EQ(res.pages, 2);
    EXPECT_EQ(items(doc.pages[0]), res.rowsPerPage);
    EXPECT_EQ(items(doc.pages[1]), 60 - res.rowsPerPage);

    EXPECT_EQ(lineAt(doc.pages[0], "Bank"), "Bank Account 062-000 123 Everyday Cheque 03-Apr-05 Page 1");
    EXPECT_EQ(lineAt(doc.pages[0], "Particulars"), "Date Particulars Debit Credit Balance Dr / Cr");
    // The empty debit leaves no word on the line, so the two amounts are the credit and the
    // balance.
    EXPECT_EQ(lineAt(doc.pages[0], "Item001"), "1/4/05 Item001 1.00 1.00 Cr");
    EXPECT_EQ(lineAt(doc.pages[1], "Bank"), "Bank Account 062-000 123 Everyday Cheque 03-Apr-05 Page 2");
    EXPECT_EQ(doc.pages[0].count("Vemo"), 0);
    // The closing line follows the last row.
    ASSERT_EQ(doc.pages[1].count("Vemo"), 1);
    EXPECT_EQ(lineAt(doc.pages[1], "Vemo"), "Vemo Investor Software");
    // y grows down the page: the top of the closing line has to be below the bottom of the last
    // row.
    EXPECT_GT(doc.pages[1].find("Vemo")[0].yMin, doc.pages[1].find("Item060")[0].yMax);
    // Amounts end at their column's right edge whatever their width.
    const PdfPage& p1 = doc.pages[0];
    // 7 and 12 are not running totals (1, 3, 6, 10, 15), so each stands on the page once, as the
    // credit of its own row.
    ASSERT_EQ(p1.count("7.00"), 1);
    ASSERT_EQ(p1.count("12.00"), 1);
    EXPECT_NEAR(p1.find("7.00")[0].xMax, p1.find("12.00")[0].xMax, 0.5);
    // These are balances: 45.00 after row 9 and 105.00 after row 14.
    EXPECT_NEAR(p1.find("45.00")[0].xMax, p1.find("105.00")[0].xMax, 0.5);
    EXPECT_EQ(shell.panel, QString("Growth"));
}

// An account's number, name and type as long as the bank list keeps them ran the title past
// the page's edge: it now goes over more lines, every word whole, the page number under it on
// every page, and the rows start lower on each page by as much.
TEST_F(StatementTest, LongestAccountTitleGoesOverMoreLinesAndThePagesHoldFewerRows)
{
    postings(60);
    int oneLine = 0;  // the rows a page holds under a title of one line
    {
        // The same 60 postings under the short title give the row count to compare with; the block
        // closes this device before the names change.
        auto dev = PrintDevice::pdf(path("short.pdf"));
        oneLine = PrintBankAC(app, *dev, grid).rowsPerPage;
    }
    app.hand.BankNames = {"062-000-123456789012", "COMMONWEALTH BANK OF AUSTRALIA DIVERSIFIED HOLDINGS ACCOUNTS",
                          "SUPERANNUATION CASH MANAGEMENT", ""};
    auto dev = PrintDevice::pdf(pdf);
    const BankStatementResult res = PrintBankAC(app, *dev, grid);
    ASSERT_TRUE(res.printed);
    const PdfDoc doc = readPdfWords(pdf);
    ASSERT_EQ(int(doc.pages.size()), res.pages);
    ASSERT_EQ(res.pages, 2);
    EXPECT_EQ(items(doc.pages[0]), res.rowsPerPage);
    EXPECT_EQ(items(doc.pages[1]), 60 - res.rowsPerPage);
    // Guards the comparison below: a page that held few rows even under the short title would
    // prove little.
    EXPECT_GT(oneLine, 30);
    EXPECT_LT(res.rowsPerPage, oneLine);
    EXPECT_EQ(PdfWordsPrintedOver(doc), QStringList()) << PdfLines(doc).join("\n").toStdString();
    for (const PdfPage& page : doc.pages) {
        const QString text = page.text();
        // The fourth entry is empty and left out. The words of the three names all differ, so a
        // count of one on each page shows that none was cut, split between lines or printed twice.
        for (const QString& w : app.hand.BankNames.mid(0, 3).join(' ').split(' ', Qt::SkipEmptyParts))
            EXPECT_EQ(page.count(w), 1) << w.toStdString();
        EXPECT_TRUE(text.contains("03-Apr-05")) << text.toStdString();
        // The column headings stand clear below the title's last line.
        ASSERT_EQ(page.count("Particulars"), 1);
        EXPECT_GT(page.find("Particulars")[0].yMin, page.find("03-Apr-05")[0].yMax);
        EXPECT_GT(page.find("Particulars")[0].yMin, page.find("Page")[0].yMax);
    }
}

TEST_F(StatementTest, SelectedRowsOnly)
{
    postings(10);
    // Rows 2 to 4 over columns 1 to 6. The selection counts only together with PrnSelected, and
    // both its end rows are printed: Item002, Item003 and Item004.
    grid.setSelection(2, 1, 4, 6);
    app.print.PrnSelected = true;
    auto dev = PrintDevice::pdf(pdf);
    const BankStatementResult res = PrintBankAC(app, *dev, grid);
    ASSERT_TRUE(res.printed);
    EXPECT_EQ(res.rows, 3);
    const PdfDoc doc = readPdfWords(pdf);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(items(doc.pages[0]), 3);
    EXPECT_EQ(doc.pages[0].count("Item002"), 1);
    EXPECT_EQ(doc.pages[0].count("Item005"), 0);
}

TEST_F(StatementTest, FontOneMustBeChosen)
{
    postings(3);
    app.print.Font1Name = "";
    auto dev = PrintDevice::pdf(pdf);
    const BankStatementResult res = PrintBankAC(app, *dev, grid);
    EXPECT_FALSE(res.printed);
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->title, QString("Font1"));
    EXPECT_EQ(prompter.lastMessage()->text, QString("Font1 has to be set before the report can be printed.\r\n"
                                                   "Select Fonts for both Font1 and Font2 then retry."));
    // Closes the device first, so that a file written only on closing would be seen too.
    dev.reset();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(shell.panel, QString("Growth"));
}

TEST_F(StatementTest, UnsetSizePrintsAtNineAndStaysNine)
{
    postings(2);
    // A size of 0 counts as not set. The 9 used instead is also written back to the settings, so
    // later prints find it there.
    app.print.Font1Size = "0";
    auto dev = PrintDevice::pdf(pdf);
    EXPECT_TRUE(PrintBankAC(app, *dev, grid).printed);
    EXPECT_EQ(app.print.Font1Size, QString("9"));
}

TEST_F(StatementTest, EmptyGridPrintsHeadingAndClosingLine)
{
    ledger.load();
    // Takes away whatever rows the load without postings left, so the grid has none at all.
    grid.setMaxRow(0);
    auto dev = PrintDevice::pdf(pdf);
    ASSERT_TRUE(PrintBankAC(app, *dev, grid).printed);
    const PdfDoc doc = readPdfWords(pdf);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(lineAt(doc.pages[0], "Bank"), "Bank Account 062-000 123 Everyday Cheque 03-Apr-05 Page 1");
    EXPECT_EQ(lineAt(doc.pages[0], "Vemo"), "Vemo Investor Software");
}

TEST_F(StatementTest, PrinterFailureIsReported)
{
    postings(2);
    // The folder does not exist, so the PDF cannot be created. The device object is still handed
    // out, and the failure comes up in PrintBankAC, which shows it as a message.
    auto dev = PrintDevice::pdf(path("no/such/folder/statement.pdf"));
    const BankStatementResult res = PrintBankAC(app, *dev, grid);
    EXPECT_FALSE(res.printed);
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->title, QString("Error"));
    EXPECT_EQ(shell.panel, QString("Growth"));
}
