// The printed deposit and property reports on a PDF device, read back word by word.
#include "ledgers/LedgerPrint.h"
#include "ledgers/Ledgers.h"
#include "print/PrintDevice.h"
#include "support/LedgerFixtures.h"
#include "support/PdfWords.h"

using namespace vemo;
using vemo::testing::dep;
using vemo::testing::misc;
using vemo::testing::pro;

namespace {

// Each test writes its records, sets the mode with show, loads a ledger into the grid, prints that
// grid to a PDF and reads the words back. The order matters: load works from the records, names
// and mode already in place, and the print is handed the filled grid, not the records.
class LedgerPrint : public LedgerFixture {
protected:
    Sheet grid;
    // The base class is built before this initialiser runs, so path() can be used here. Tests that
    // print more than once write the same file again.
    QString pdf = path("report.pdf");

    LedgerPrint()
    {
        // A fixed clock keeps the printed date at 05-Jan-04 whatever day the tests run.
        app.today = [] { return QDate(2004, 1, 5); };
        app.print.RepOrient = 2;
        app.print.PrnMarginLines = 4;
        app.print.SavedPanel = "Growth";
        // The panel starts with a text other than SavedPanel, so a test that finds "Growth" in it
        // afterwards knows it was put back.
        shell.panel = "PRINTING  -  WAIT";
    }
    // Has to be called before the print. The tests that leave it out print with the page set-up
    // the fixture starts with.
    void margins()
    {
        app.print.PPTop = 720;
        app.print.PPLft = 720;
        app.print.PPBot = 0.95f;
        app.print.PPRht = 0.95f;
    }
    // Record i carries interest of i and the details Item plus i in three digits, so
    // manyDeposits(80) gives Item001 with 1.00 up to Item080 with 80.00. The numbering makes every
    // row findable, and the growing interest gives amounts of different widths to compare for
    // alignment.
    void manyDeposits(int n)
    {
        std::vector<DepRecord> recs;
        // The Latin-1 bytes are a temporary that lives to the end of the push_back statement, so
        // the pointer given to dep is valid during that call.
        for (int i = 1; i <= n; ++i)
            recs.push_back(dep("TD1", "20030701", "I", QString("Item%1").arg(i, 3, 10, QChar('0')).toLatin1().constData(), 0, i));
        deposits(recs);
    }
    // Joining the words with single spaces takes the column gaps out of the comparison, so a test
    // can compare a whole printed line and notice a missing or extra cell.
    static QString line(const PdfPage& p, const char* word) { return p.lineOf(word).join(' '); }
};

} // namespace

TEST_F(LedgerPrint, DepositReportPagesWithTitleBlockAndCompanyLine)
{
    margins();
    names({misc("TD1", "Term deposit")});
    manyDeposits(80);
    show("T");
    DepositLedger ledger(app, grid);
    ASSERT_TRUE(ledger.load());
    auto dev = PrintDevice::pdf(pdf);
    const LedgerPrintResult res = PrintDepositReport(app, *dev, grid, ledger.caption(), ledger.mode());
    ASSERT_TRUE(res.printed);
    const PdfDoc doc = readPdfWords(pdf);
    ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
    ASSERT_EQ(int(doc.pages.size()), res.pages);
    // Must stop the test when it fails, because pages[1] is read below.
    ASSERT_GE(res.pages, 2);
    const PdfPage& first = doc.pages[0];
    EXPECT_EQ(line(first, "INTEREST"), QString("INTEREST BEARING DEPOSIT TRANSACTIONS"));
    EXPECT_EQ(line(first, "Growth"), QString("Growth 05-Jan-04 Page 1"));
    EXPECT_EQ(line(first, "Details"), QString("Code Date T Details Deposit Interest Expenses GST Paid Total Income Int.Rate Period"));
    // The interest of 1.00 appears again as total income, there being no costs to take off. The
    // zero deposit, expenses, GST, rate and period print as blanks.
    EXPECT_EQ(line(first, "Item001"), QString("TD1 1/7/03 I Item001 1.00 1.00"));
    EXPECT_EQ(line(first, "Term"), QString("TD1 Term deposit"));
    EXPECT_EQ(first.count("Vemo"), 0);
    EXPECT_EQ(line(doc.pages[1], "Growth"), QString("Growth 05-Jan-04 Page 2"));
    // Every row once, then the company line under the last of them.
    int items = 0;
    for (const PdfPage& p : doc.pages)
        items += p.countPrefix("Item");
    EXPECT_EQ(items, 80);
    const PdfPage& last = doc.pages.back();
    ASSERT_EQ(last.count("Vemo"), 1);
    EXPECT_EQ(line(last, "Vemo"), QString("Vemo Investor Software"));
    // yMin grows down the page, so the larger value is the lower line.
    EXPECT_GT(last.find("Vemo")[0].yMin, last.find("OVERALL")[0].yMin + 5);  // the line under it
    // Amounts end at their column's anchor whatever their width.
    EXPECT_NEAR(first.find("1.00")[0].xMax, first.find("10.00")[0].xMax, 0.5);
    EXPECT_EQ(shell.panel, QString("Growth"));
}

TEST_F(LedgerPrint, DepositReportLeavesOutTheHiddenColumns)
{
    margins();
    // The record has a rate of 5.5 and a period of 6, so either would show up in the row compared
    // below if its column were printed.
    deposits({dep("TD1", "20030701", "C", "Open", 1000, 0, 0, 0, 5.5f, 6)});
    show("R");
    DepositLedger ledger(app, grid);
    ASSERT_TRUE(ledger.load());
    auto dev = PrintDevice::pdf(pdf);
    ASSERT_TRUE(PrintDepositReport(app, *dev, grid, ledger.caption(), ledger.mode()).printed);
    const PdfDoc doc = readPdfWords(pdf);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(line(doc.pages[0], "Details"), QString("Code Date Details Deposit Interest Expenses GST Paid Total Income"));
    EXPECT_EQ(line(doc.pages[0], "Open"), QString("TD1 1/7/03 Open 1000.00"));
}

TEST_F(LedgerPrint, WithoutAPageSetUpTheWholePrintableAreaIsUsed)
{
    // margins() is not called here. The 20 rows, with their headings and totals, have to fit on
    // one page.
    manyDeposits(20);
    show("T");
    DepositLedger ledger(app, grid);
    ASSERT_TRUE(ledger.load());
    auto dev = PrintDevice::pdf(pdf);
    const LedgerPrintResult res = PrintDepositReport(app, *dev, grid, ledger.caption(), ledger.mode());
    ASSERT_TRUE(res.printed);
    EXPECT_EQ(res.pages, 1);  // not one row per page
}

TEST_F(LedgerPrint, PrinterFontMustHaveBeenChosen)
{
    manyDeposits(2);
    show("T");
    DepositLedger ledger(app, grid);
    ASSERT_TRUE(ledger.load());
    // Changed after the load, so the refusal can only come from the print.
    app.print.Font1Name = "";
    auto dev = PrintDevice::pdf(pdf);
    EXPECT_FALSE(PrintDepositReport(app, *dev, grid, ledger.caption(), ledger.mode()).printed);
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->text,
              QString("Font2 has to be set before the report can be printed.\r\nSelect Fonts for both Font1 and Font2 then retry."));
    EXPECT_EQ(prompter.lastMessage()->title, QString("Font2"));
    // Making the device must not leave a file behind when the report is refused.
    EXPECT_FALSE(has("report.pdf"));
    // The panel is put back on a refusal as well as after a finished print.
    EXPECT_EQ(shell.panel, QString("Growth"));
}

TEST_F(LedgerPrint, PropertyReportAsksForANewPagePerProperty)
{
    margins();
    names({misc("P1", "Unit 5"), misc("P2", "Farm")});
    property({pro("P1", "20030801", "E", "Rates", 500, 50), pro("P1", "20031001", "R", "Rent", 1500),
              pro("P2", "20030801", "A", "Purchase", 90000)});
    show("R");
    PropertyLedger ledger(app, grid);
    ASSERT_TRUE(ledger.load());

    prompter.answers = {MsgAnswer::Cancel};
    {
        // The device is gone at the end of this block, so the check for the file below also covers
        // what closing it might write.
        auto dev = PrintDevice::pdf(pdf);
        const LedgerPrintResult res = PrintPropReport(app, *dev, grid, ledger.mode());
        EXPECT_FALSE(res.printed);
        // printed is false for a refusal too; cancelled is what tells the user's Cancel apart.
        EXPECT_TRUE(res.cancelled);
    }
    EXPECT_FALSE(has("report.pdf"));
    EXPECT_EQ(prompter.lastMessage()->text, QString("Start new page for each Property ?"));
    EXPECT_EQ(prompter.lastMessage()->title, QString("Property Listing"));
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNoCancel);

    // Both answers print the grid from the one load, so the first printout must leave it fit for
    // the second.
    for (MsgAnswer a : {MsgAnswer::No, MsgAnswer::Yes}) {
        prompter.answers = {a};
        auto dev = PrintDevice::pdf(pdf);
        const LedgerPrintResult res = PrintPropReport(app, *dev, grid, ledger.mode());
        ASSERT_TRUE(res.printed);
        dev.reset();
        const PdfDoc doc = readPdfWords(pdf);
        ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
        // Two properties make two pages on Yes and share one on No.
        ASSERT_EQ(doc.pages.size(), a == MsgAnswer::Yes ? 2u : 1u);
        const PdfPage& first = doc.pages[0];
        EXPECT_EQ(line(first, "Property"), QString("Property Report Growth 05-Jan-04 Page 1"));
        // The report has no Date column; the net income is printed.
        EXPECT_EQ(line(first, "Details"), QString("Code Details Purchase Sale Loan Amt Expenses GST Income Net Income"));
        EXPECT_EQ(line(first, "P1"), QString("P1 Unit 5"));
        EXPECT_EQ(line(first, "Rates"), QString("Rates 500.00"));
        // With one page this is the first page again, so the checks on P2 hold for both answers.
        const PdfPage& farm = doc.pages.back();
        EXPECT_EQ(line(farm, "Farm"), QString("P2 Farm"));
        EXPECT_EQ(line(doc.pages.back(), "Vemo"), QString("Vemo Investor Software"));
    }
}

TEST_F(LedgerPrint, PropertyListNeedsPrinterFontTwo)
{
    property({pro("P1", "20030801", "E", "Rates", 500, 50)});
    show("T");
    PropertyLedger ledger(app, grid);
    ASSERT_TRUE(ledger.load());
    app.print.Font2Name = "";
    // An answer is ready in case the new page question is asked; the last message must be the one
    // about the font either way.
    prompter.answers = {MsgAnswer::No};
    auto dev = PrintDevice::pdf(pdf);
    EXPECT_FALSE(PrintPropReport(app, *dev, grid, ledger.mode()).printed);
    EXPECT_EQ(prompter.lastMessage()->title, QString("Font2"));
}

// A code's heading printed as the last line of a page, its rows on the next, and a code's
// totals opening a page under the headings alone. With the page breaking at every place (the
// margin reduction moves it a line at a time), in both printouts: a heading stands with its
// first row, a total with the row above it.
TEST_F(LedgerPrint, AHeadingNeverEndsAPageNorATotalOpensOne)
{
    margins();
    std::vector<MiscRecord> names;
    std::vector<DepRecord> deps;
    std::vector<ProRecord> props;
    // Codes C00 to C23 have one, two or three records in turn, 48 in all, so page breaks fall at
    // different places within a group.
    for (int k = 0; k < 24; ++k) {
        const QByteArray code = QString("C%1").arg(k, 2, 10, QChar('0')).toLatin1();
        // "Name" occurs in the code headings and not in the item rows, which is how a heading is
        // recognised below.
        names.push_back(misc(code.constData(), QString("Name%1").arg(k).toLatin1().constData()));
        for (int d = 0; d <= k % 3; ++d) {
            const QByteArray item = QString("Item%1x%2").arg(k).arg(d).toLatin1();
            deps.push_back(dep(code.constData(), "20030701", "I", item.constData(), 0, 1));
            props.push_back(pro(code.constData(), "20030801", "E", item.constData(), 10));
        }
    }
    // The local vector hides the fixture's function of the same name, hence this->.
    this->names(names);
    deposits(deps);
    property(props);
    for (const bool deposit : {true, false})
        for (int margin = 0; margin <= 5; ++margin) {
            SCOPED_TRACE(QStringLiteral("%1, margin %2").arg(deposit ? "deposits" : "property").arg(margin).toStdString());
            app.print.PrnMarginLines = qint16(margin);
            show("R");
            {
                auto dev = PrintDevice::pdf(pdf);
                if (deposit) {
                    DepositLedger ledger(app, grid);
                    ASSERT_TRUE(ledger.load());
                    ASSERT_TRUE(PrintDepositReport(app, *dev, grid, ledger.caption(), ledger.mode()).printed);
                } else {
                    PropertyLedger ledger(app, grid);
                    ASSERT_TRUE(ledger.load());
                    prompter.answers = {MsgAnswer::No};  // no page of its own for each property
                    ASSERT_TRUE(PrintPropReport(app, *dev, grid, ledger.mode()).printed);
                }
            }
            const PdfDoc doc = readPdfWords(pdf);
            ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
            // With a single page there would be no break to check.
            ASSERT_GE(doc.pages.size(), 2u);
            int totals = 0;
            for (size_t p = 0; p < doc.pages.size(); ++p) {
                // PdfLines takes a document, so each page is wrapped in one of its own to get its
                // lines apart from the rest.
                PdfDoc one;
                one.pages = {doc.pages[p]};
                QStringList rows = PdfLines(one);
                // The expression has to match the whole line, which finds the column headings; the
                // codes here, such as C00, cannot match it.
                const qsizetype headings = rows.indexOf(QRegularExpression("Code .*"));
                ASSERT_GE(headings, 0) << rows.join("\n").toStdString();
                rows = rows.mid(headings + 1);
                // The company line is no row of the report. Once it is removed, a page holding
                // nothing else fails the next check.
                rows.removeAll("Vemo Investor Software");
                ASSERT_FALSE(rows.isEmpty());
                EXPECT_FALSE(rows.first().startsWith("Totals")) << "page " << p + 1 << ": " << rows.first().toStdString();
                // The last page is left out because no rows follow it. On any other, a last line
                // such as "C04 Name4" is a heading cut off from its rows.
                if (p + 1 < doc.pages.size())
                    EXPECT_FALSE(rows.last().contains("Name")) << "page " << p + 1 << ": " << rows.last().toStdString();
                for (const QString& row : rows)
                    totals += row.startsWith("Totals C") ? 1 : 0;
            }
            // One total for each of the 24 codes: keeping rows together across a break must
            // neither drop a total nor print it twice.
            EXPECT_EQ(totals, 24);
        }
}
