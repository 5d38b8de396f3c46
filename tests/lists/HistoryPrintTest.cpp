// The printed transaction history and the page headings of its grid print, on a recording
// printer, from sheets laid out as the history list fills them.
#include "lists/HistoryPrint.h"
#include "lists/TransListRows.h"
#include "print/PageSetup.h"
#include "support/QStringPrint.h"
#include "support/RecordingPrinter.h"
#include "support/TransListFixture.h"
#include <cmath>

using namespace vemo;
using namespace vemo::testing;

namespace {

class HistoryPrint : public TransListFixture {
protected:
    test::RecordingPrinter printer;
    int jobsOpened = 0;
    NewPrintJob jobs = [this] {
        ++jobsOpened;
        return printer.device();
    };
    Sheet tradingSheet{1, 26}, divSheet{1, 16};
    HistoryListBuilt history{QStringLiteral("History")};

    HistoryPrint()
    {
        app.pf.PFName = QStringLiteral("Family");
        app.print.PrnMarginLines = 2;
        app.print.RepOrient = 2;
        AsxRecord a;
        a.Code = QStringLiteral("ABC");
        a.SecName = QStringLiteral("ABACUS LIMITED");
        AsxRecord again = a;
        again.SecName = QStringLiteral("NOT THIS ONE");
        writeRecords(path(QStringLiteral("ASXCodes.lst")), std::vector<AsxRecord>{a, again});
        const char* const trading[26] = {"Item", "Code", "Date", "T", "Holding", "Buy/Sell", "U/Cost", "B&S/D",
                                         "GST", "Total $", "Ave $", "CPI ", "Buy Date ", "Buy Costs",
                                         "Buy CPI", "Buy Unit $", "Buy Cost", "Indexed GL", "Gain(Loss)",
                                         "Bkr", "SRN/Cert No", "Memo", "tn", "Bank", "Inst", "Industry"};
        for (int c = 1; c <= 26; ++c)
            tradingSheet.setText(1, c, QString::fromLatin1(trading[c - 1]));
        const char* const divs[16] = {"Item", "Code", "Date", "T", "Details", "Div Rcd", "Unfranked",
                                      "F/Franked", "Imputed Cr", "W/H Tax", "Ext1", "", "", "", "", ""};
        for (int c = 1; c <= 16; ++c)
            divSheet.setText(1, c, QString::fromLatin1(divs[c - 1]));
    }
    // A row of the trading sheet: cells by column.
    void tradeRow(const std::map<int, QString>& cells) { row(tradingSheet, cells); }
    void divRow(const std::map<int, QString>& cells) { row(divSheet, cells); }
    static void row(Sheet& s, const std::map<int, QString>& cells)
    {
        const int r = s.maxRow() + 1;
        s.setMaxRow(r);
        for (const auto [c, t] : cells)
            s.setText(r, c, t);
    }
    // The ABC trades of a code and date history: a buy, a second buy, a sale, the code's
    // total and TOTALS; dividends of ABC and XYZ with their totals.
    void fill()
    {
        tradeRow({{1, "1"}, {2, "ABC"}, {3, "1/1/03"}, {4, "B"}, {5, "1000"}, {6, "1000"}, {10, "2000.00"},
                  {20, "1"}, {21, "X0012"}, {22, "first parcel"}});
        tradeRow({{1, "2"}, {2, "ABC"}, {3, "1/6/03"}, {4, "B"}, {5, "1500"}, {6, "500"}, {10, "1100.00"}});
        tradeRow({{1, "3"}, {2, "ABC"}, {3, "1/1/04"}, {4, "S"}, {6, "-400"}, {10, "(1000.00)"}});
        tradeRow({{4, " Total:"}, {5, "1100"}, {10, "2100.00"}, {11, "1.9091"}});
        tradeRow({{4, "TOTALS"}, {10, "2100.00"}});
        divRow({{1, "1"}, {2, "ABC"}, {3, "1/3/04"}, {4, "D"}, {5, "Interim"}, {6, "145.00"}});
        divRow({{3, " Total:"}, {6, "145.00"}});
        divRow({{1, "2"}, {2, "XYZ"}, {3, "2/3/04"}, {4, "D"}, {6, "-12.30"}});
        divRow({{3, " Total:"}, {6, "(12.30)"}});
        divRow({{3, "TOTALS"}, {6, "132.70"}});
    }
    ListingResult print(bool trades = true, bool dividends = true)
    {
        return PrintTransactionReport(app, tradingSheet, divSheet, history, trades, dividends, jobs);
    }
    test::PrintedText at(const QString& text, int nth = 0)
    {
        const auto found = printer.record.find(text);
        EXPECT_GT(int(found.size()), nth) << text.toStdString();
        return int(found.size()) > nth ? found[size_t(nth)] : test::PrintedText{};
    }
};

} // namespace

TEST_F(HistoryPrint, TradesThenDividendsFromANewPageWithHeadingsTotalsAndTheMakersLine)
{
    fill();
    const ListingResult r = print();
    EXPECT_TRUE(r.printed);
    EXPECT_EQ(jobsOpened, 1);
    EXPECT_EQ(printer.record.jobs, 1);
    ASSERT_EQ(printer.record.pages, 2);
    EXPECT_EQ(r.pages, 2);

    // Page 1: the title centred with the page number, the name, the title again as the label.
    const QString title = QStringLiteral("TRANSACTION HISTORY - Code/Date ");
    EXPECT_EQ(printer.record.pageTexts(1).count(title), 2);
    EXPECT_EQ(at(title).page, 1);
    EXPECT_EQ(printer.record.lineOf(at(title)), (QStringList{title, "Page   1"}));
    EXPECT_EQ(at("Family").page, 1);
    EXPECT_LT(at(title).baseline, at("Family").baseline);
    EXPECT_LT(at("Family").baseline, at(title, 1).baseline);
    EXPECT_EQ(at("Gain(Loss)").font.bold(), true);

    // The code heading with the name of the code list's first ABC, once for three trades.
    EXPECT_EQ(printer.record.pageTexts(1).count("ABC  ABACUS LIMITED"), 1);
    EXPECT_TRUE(at("ABC  ABACUS LIMITED").font.bold());
    EXPECT_EQ(printer.record.count("Broker 1  Cert No X0012  first parcel  "), 1);
    // Total $ again in the price format: the bracketed sale reads as a negative.
    EXPECT_EQ(printer.record.count("-1000.00"), 1);
    EXPECT_EQ(printer.record.count("(1000.00)"), 0);
    const auto total = at(" Total:");
    EXPECT_TRUE(total.font.bold());
    EXPECT_TRUE(total.font.italic());
    EXPECT_EQ(printer.record.lineOf(total), (QStringList{" Total:", "1100", "2100.00", "1.9091"}));
    const auto totals = at("TOTALS");
    EXPECT_TRUE(totals.font.bold() && totals.font.italic());
    EXPECT_EQ(totals.page, 1);
    // A row after a total row leaves an empty line: TOTALS is two lines below " Total:".
    const double lh = totals.baseline - total.baseline;
    EXPECT_GT(lh, 0);
    const auto sale = at("1/1/04");
    EXPECT_FALSE(sale.font.bold() || sale.font.italic());
    EXPECT_NEAR(total.baseline - sale.baseline, lh / 2, 2);
    const auto maker = at("Vemo Investor Software");
    EXPECT_EQ(maker.page, 1);
    EXPECT_TRUE(maker.font.bold() && maker.font.italic());
    EXPECT_EQ(maker.font.pointSizeF(), 7);
    EXPECT_GT(maker.baseline, totals.baseline);

    // Page 2: the dividends, page numbers going on.
    EXPECT_EQ(printer.record.pageTexts(2).count(title), 1);
    EXPECT_EQ(printer.record.lineOf(at(title, 2)), (QStringList{title, "Page   2"}));
    EXPECT_EQ(at(title, 2).page, 2);
    EXPECT_EQ(at("DIVIDENDS RECEIVED").page, 2);
    // The bold italic TOTALS before them does not carry into the next page's headings.
    for (const char* heading : {"TRANSACTION HISTORY - Code/Date ", "Family", "DIVIDENDS RECEIVED", "Div Rcd"}) {
        const auto onPage2 = at(QString::fromLatin1(heading), printer.record.pageTexts(1).count(heading));
        EXPECT_EQ(onPage2.page, 2) << heading;
        EXPECT_FALSE(onPage2.font.italic()) << heading;
    }
    EXPECT_FALSE(at(title, 2).font.bold());
    // The last traded code is headed again over its dividends.
    EXPECT_EQ(at("ABC  ABACUS LIMITED", 1).page, 2);
    EXPECT_EQ(printer.record.count("XYZ  "), 1);  // not in the code list: no name
    EXPECT_EQ(printer.record.count("Interim"), 1);
    EXPECT_EQ(printer.record.count("(12.30)"), 1);  // dividends print as the sheet shows them
    EXPECT_EQ(printer.record.count("-12.30"), 1);
    EXPECT_EQ(printer.record.count(" Total:"), 3);
    EXPECT_EQ(at("Vemo Investor Software", 1).page, 2);
    for (const auto& t : printer.record.texts)
        EXPECT_EQ(t.colour, QColor(Qt::black)) << t.text.toStdString();
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(HistoryPrint, TheTitleGoesByTheOrderTheListWasBuiltIn)
{
    const std::pair<const char*, const char*> cases[] = {
        {"History", "TRANSACTION HISTORY - Code/Date "},
        {"ByBroker", "TRANSACTIONS - By Broker"},
        {"DateSeq", "TRANSACTIONS - Date Sequence"},
        {"OptCodeSeq", ""},
    };
    for (const auto [key, title] : cases)
        EXPECT_EQ(HistoryPrintTitle(QString::fromLatin1(key)), QString::fromLatin1(title)) << key;
}

TEST_F(HistoryPrint, ABrokerHeadingPrintsLikeATotalRowWithoutItsHolderNumber)
{
    history.listKey = QStringLiteral("ByBroker");
    tradeRow({{2, "X0012345678"}, {4, "CommSec"}});
    tradeRow({{1, "1"}, {2, "ABC"}, {3, "1/1/03"}, {4, "B"}, {10, "2000.00"}});
    tradeRow({{1, "2"}, {2, "ABC"}, {3, "1/6/03"}, {4, "B"}, {10, "1100.00"}});
    tradeRow({{4, " Total:"}, {10, "3100.00"}});
    print(true, false);
    EXPECT_EQ(printer.record.lineOf(at("TRANSACTIONS - By Broker")), (QStringList{"TRANSACTIONS - By Broker", "Page   1"}));
    const auto broker = at("CommSec");
    EXPECT_TRUE(broker.font.bold() && broker.font.italic());
    EXPECT_EQ(printer.record.count("X0012345678"), 0);
    EXPECT_EQ(printer.record.count("ABC  ABACUS LIMITED"), 1);
    EXPECT_LT(broker.baseline, at("ABC  ABACUS LIMITED").baseline);
    EXPECT_EQ(printer.record.pages, 1);
}

TEST_F(HistoryPrint, SectionsLeftOutStartNoPageAndPagesBreakWithTheirHeadings)
{
    fill();
    // Only the dividends: page 1, no page before it.
    print(false, true);
    EXPECT_EQ(printer.record.pages, 1);
    EXPECT_EQ(printer.record.count("Page   1"), 1);
    EXPECT_EQ(printer.record.count("DIVIDENDS RECEIVED"), 1);
    EXPECT_EQ(printer.record.count("Gain(Loss)"), 0);

    // Neither: the job is ended with nothing on it.
    printer.record.clear();
    EXPECT_TRUE(print(false, false).printed);
    EXPECT_TRUE(printer.record.texts.empty());

    // Many trades: each page is headed again and numbered on.
    printer.record.clear();
    for (int i = 0; i < 150; ++i)
        tradeRow({{1, QString::number(10 + i)}, {2, "ABC"}, {3, "1/1/05"}, {4, "B"}, {10, "1.00"}});
    print(true, false);
    ASSERT_GE(printer.record.pages, 3);
    EXPECT_EQ(printer.record.count("Gain(Loss)"), printer.record.pages);
    EXPECT_EQ(at("Page   3").page, 3);
    EXPECT_EQ(printer.record.count("Vemo Investor Software"), 1);
}

TEST_F(HistoryPrint, NoFontTwoNoPrint)
{
    fill();
    app.print.Font2Name.clear();
    EXPECT_FALSE(print().printed);
    EXPECT_EQ(jobsOpened, 0);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, "Font2 has to be set before the report can be printed.\r\n"
                                      "Select Fonts for both Font1 and Font2 then retry.");
    EXPECT_EQ(prompter.shown[0].title, "Font2");
}

TEST_F(HistoryPrint, PrintSpecialHeadsEachSheetByTheOrderAndThePeriodOfTheList)
{
    struct Case {
        HistoryListBuilt list;
        const char *trading, *dividends;
    };
    const Case cases[] = {
        {{"DateSeq", false, "20030701", "20040630"}, "Family  EQUITIES - Date Sequence (1/7/03 to 30/6/04)",
         "Family  DIVIDENDS - Date Sequence (1/7/03 to 30/6/04)"},
        {{"DateSeq", true, "20030701", "20040630"}, "Family  EQUITIES - Date Sequence",
         "Family  DIVIDENDS - Date Sequence"},
        // A period left from another list does not head a list that was not limited to it.
        {{"History", false, "20030701", "20040630"}, "Family  EQUITIES - Code/Date", "Family  DIVIDENDS - Code/Date"},
        {{"ByBroker", true}, "Family  EQUITIES - By Broker", "Family  DIVIDENDS - By Broker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.listKey.toStdString());
        EXPECT_EQ(HistorySpecialHeader(c.list, app.pf.PFName, false), c.trading);
        EXPECT_EQ(HistorySpecialHeader(c.list, app.pf.PFName, true), c.dividends);
    }
}

TEST_F(HistoryPrint, PrintSpecialPrintsBothSheetsInOneDocumentWithTheirHeadings)
{
    fill();
    app.pf.PFName = QStringLiteral("Smith & Co");
    history = {QStringLiteral("DateSeq"), false, QStringLiteral("20030701"), QStringLiteral("20040630")};
    auto dev = printer.device();
    const SheetPrintResult r = PrintSheets(*dev, HistorySpecialParts(app, tradingSheet, divSheet, history), app.print);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(printer.record.jobs, 1);
    EXPECT_EQ(printer.record.pages, 2);
    const auto trading = at("Smith & Co  EQUITIES - Date Sequence (1/7/03 to 30/6/04)");
    const auto dividends = at("Smith & Co  DIVIDENDS - Date Sequence (1/7/03 to 30/6/04)");
    EXPECT_EQ(trading.page, 1);
    EXPECT_EQ(dividends.page, 2);
    EXPECT_TRUE(dividends.font.bold());
    EXPECT_TRUE(dividends.font.underline());
    EXPECT_FALSE(dividends.font.italic());
    // Centred on the landscape page.
    EXPECT_GT(dev->pageWidth(), dev->pageHeight());
    const PrintArea area = applyPageMargins(*dev, app.print);
    const QFontMetricsF m(dividends.font, &printer.paintDevice());
    const double width = m.horizontalAdvance(dividends.text) * PrintDevice::TwipsPerInch / 1200;
    const double centre = dividends.x + width / 2 - dev->originLeft();
    EXPECT_NEAR(centre, area.right / 2.0, 60);
    // Each sheet's pages are numbered from 1.
    EXPECT_EQ(at("   Page   1").page, 1);
    EXPECT_EQ(at("   Page   1", 1).page, 2);
    EXPECT_EQ(printer.record.count("Interim"), 1);
}

TEST_F(HistoryPrint, PrintSpecialKeepsEachTextInItsColumnAndTheTotalsBold)
{
    fill();
    tradingSheet.setFont(CellRange{5, 1, 6, 26}, SheetFont{app.print.Font2Name, 9, true});
    FitColumnWidths(tradingSheet);  // the 26 columns at their widths are wider than the page
    auto dev = printer.device();
    ASSERT_TRUE(PrintSheets(*dev, HistorySpecialParts(app, tradingSheet, divSheet, history), app.print).ok);
    // On a headings' line and the total's, each text ends before the next one starts.
    for (const char* onLine : {"Costs", " Total:"}) {
        SCOPED_TRACE(onLine);
        const auto at0 = at(QString::fromLatin1(onLine));
        std::vector<test::PrintedText> line;
        for (const auto& t : printer.record.texts)
            if (t.page == at0.page && std::abs(t.baseline - at0.baseline) < 1)
                line.push_back(t);
        std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
        ASSERT_GE(line.size(), 4u);
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            const QFontMetricsF m(line[i].font, &printer.paintDevice());
            const double end = line[i].x + m.horizontalAdvance(line[i].text) * PrintDevice::TwipsPerInch / 1200;
            EXPECT_LE(end, line[i + 1].x + 1) << line[i].text.toStdString() << " | " << line[i + 1].text.toStdString();
        }
    }
    EXPECT_TRUE(at(" Total:").font.bold());
    EXPECT_TRUE(at("TOTALS").font.bold());
    EXPECT_FALSE(at("first").font.bold());  // "first parcel", over two lines in its column
}

TEST_F(HistoryPrint, PrintSpecialIsPortraitWhenTheReportOrientationSaysSo)
{
    for (int orient : {1, 2, 0}) {
        SCOPED_TRACE(orient);
        app.print.RepOrient = orient;
        const auto parts = HistorySpecialParts(app, tradingSheet, divSheet, history);
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(parts[0].sheet, &tradingSheet);
        EXPECT_EQ(parts[1].sheet, &divSheet);
        for (const auto& p : parts)
            EXPECT_EQ(p.options.orientation, orient == 1 ? 1 : 2);
    }
}

// Wherever the dividends' TOTALS fall, the maker's line stands under them on their page: when
// they filled a page's last line the page turned after them, and the maker's line printed over
// the next page's dividend headings, on a page of its own. The same for the trades' TOTALS.
// And the TOTALS never stand on a page of their own: the code's total goes with them.
TEST_F(HistoryPrint, TheMakersLineStandsUnderTheLastTotalsWhereverTheyFall)
{
    for (const bool dividends : {true, false})
        for (int k = 1; k <= 45; ++k) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(k).arg(dividends ? "dividends" : "trades").toStdString());
            Sheet& s = dividends ? divSheet : tradingSheet;
            s.setMaxRow(1);
            for (int i = 0; i < k; ++i)
                dividends ? divRow({{1, "1"}, {2, "ABC"}, {3, "1/3/04"}, {4, "D"}, {6, "145.00"}})
                          : tradeRow({{1, "1"}, {2, "ABC"}, {3, "1/1/03"}, {4, "B"}, {5, "1000"}, {10, "2000.00"}});
            dividends ? divRow({{3, " Total:"}, {6, "145.00"}}) : tradeRow({{4, " Total:"}, {10, "2000.00"}});
            dividends ? divRow({{3, "TOTALS"}, {6, "145.00"}}) : tradeRow({{4, "TOTALS"}, {10, "2000.00"}});
            printer.record.clear();
            const ListingResult r = print(!dividends, dividends);
            ASSERT_TRUE(r.printed);
            const auto totals = at("TOTALS");
            const auto maker = at("Vemo Investor Software");
            EXPECT_EQ(maker.page, totals.page);
            EXPECT_EQ(at(" Total:").page, totals.page);  // never the last row on a page of its own
            EXPECT_EQ(printer.record.pages, totals.page);
            EXPECT_GT(maker.baseline, totals.baseline);
            for (const auto& t : printer.record.texts)
                if (t.page == maker.page && t.text != maker.text)
                    EXPECT_LT(t.baseline, maker.baseline) << t.text.toStdString();
        }
}

// Wherever a code's total falls on the page, the mark of what it leaves out prints under it on
// its page, not at the top of the next; and the total itself stands on the page of the last
// row it adds up, under its code, never opening a page alone.
TEST_F(HistoryPrint, AMarkStaysUnderItsTotalWhereverItFalls)
{
    for (int k = 1; k <= 40; ++k) {
        SCOPED_TRACE(k);
        tradingSheet.setMaxRow(1);
        for (int i = 0; i < k; ++i)
            tradeRow({{1, "1"}, {2, "ABC"}, {3, "1/1/03"}, {4, "B"}, {5, "1000"}, {10, "2000.00"}});
        tradeRow({{4, " Total:"}, {10, "2000.00"}});
        tradeRow({{1, "1 file left out of the total above"}});
        tradingSheet.setMarkRow(tradingSheet.maxRow());
        for (int i = 0; i < 3; ++i)
            tradeRow({{1, "1"}, {2, "XYZ"}, {3, "1/1/03"}, {4, "B"}, {5, "1000"}, {10, "2000.00"}});
        tradeRow({{4, "TOTALS"}, {10, "8000.00"}});
        printer.record.clear();
        ASSERT_TRUE(print(true, false).printed);
        const auto total = at(" Total:");
        const auto mark = at("1 file left out of the total above");
        EXPECT_EQ(mark.page, total.page);
        EXPECT_GT(mark.baseline, total.baseline);
        int lastRowPage = 0;
        for (const auto& t : printer.record.texts) {
            if (t.text == " Total:")
                break;
            if (t.text == "1/1/03")
                lastRowPage = t.page;
        }
        EXPECT_EQ(lastRowPage, total.page);
    }
}

// A large type fills its sheets: the margin reduction (8 lines) was counted in lines of the type
// chosen, at 20 points 240 of a landscape sheet's 595 points, and with the headings a sheet held
// a code's title and a dividend or two. It takes no more of a sheet than at the default type, so
// the rows a sheet holds fall only as the type grows.
TEST_F(HistoryPrint, ALargeTypeFillsItsSheets)
{
    app.print.PrnMarginLines = 8;
    for (int k = 0; k < 60; ++k) {
        const QString code = QStringLiteral("C%1").arg(k / 3, 2, 10, QLatin1Char('0'));
        tradeRow({{1, QString::number(k + 1)}, {2, code}, {3, "1/1/03"}, {4, "B"}, {5, "1000"}, {10, "2000.00"}});
        divRow({{1, QString::number(k + 1)}, {2, code}, {3, "1/3/04"}, {4, "D"}, {6, "145.00"}});
        if (k % 3 == 2) {
            tradeRow({{4, " Total:"}, {5, "3000"}, {10, "6000.00"}});
            divRow({{3, " Total:"}, {6, "435.00"}});
        }
    }
    tradeRow({{4, "TOTALS"}, {10, "120000.00"}});
    divRow({{3, "TOTALS"}, {6, "8700.00"}});
    for (const bool dividends : {false, true}) {
        std::map<int, int> sheets;
        for (const int points : {9, 12, 16, 20}) {
            SCOPED_TRACE(QStringLiteral("%1 points, %2").arg(points).arg(dividends ? "dividends" : "trades").toStdString());
            app.print.Font2Size = QString::number(points);
            printer.record.clear();
            ASSERT_TRUE(print(!dividends, dividends).printed);
            sheets[points] = printer.record.pages;
            // A row that opens a page prints in its own type, not in the headings' bold.
            for (const auto& t : printer.record.texts)
                if (t.text == "1/1/03" || t.text == "1/3/04")
                    EXPECT_FALSE(t.font.bold()) << "page " << t.page;

        }
        // The sheets grow as the lines do, not as one row a sheet.
        for (const auto& [points, count] : sheets)
            EXPECT_LE(count, std::ceil(sheets[9] * 1.5 * points / 9)) << points << " points: " << count << " sheets";
    }
}

// A note's label never ends a page: wherever the page turns, "Folder that cannot be reached:"
// stands on the page of the folder it names, and the note's first line on the page of the file.
TEST_F(HistoryPrint, ANotesLabelStandsWithWhatItLabels)
{
    for (int k = 1; k <= 40; ++k) {
        SCOPED_TRACE(k);
        divSheet.setMaxRow(1);
        for (int i = 0; i < k; ++i)
            divRow({{1, "1"}, {2, "ABC"}, {3, "1/3/04"}, {4, "D"}, {6, "145.00"}});
        divRow({{3, " Total:"}, {6, "145.00"}});
        divRow({{3, "TOTALS"}, {6, "145.00"}});
        const QStringList notes = {"Left out, as it cannot be read now (neither shown nor counted in any total):",
                                   "/home/user/Sync/vemo/DORI3.DIV", "Folder that cannot be reached:", "/home/user/Sync"};
        for (const QString& n : notes) {
            divRow({{1, n}});
            divSheet.setNoteRow(divSheet.maxRow());
        }
        printer.record.clear();
        ASSERT_TRUE(print(false, true).printed);
        EXPECT_EQ(at(notes[0]).page, at(notes[1]).page);
        EXPECT_EQ(at(notes[2]).page, at(notes[3]).page);
    }
}
