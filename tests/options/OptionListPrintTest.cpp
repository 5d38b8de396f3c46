// The printed option listing on a recording printer.
#include "options/OptionListPrint.h"
#include "options/OptionHistory.h"
#include "core/Dates.h"
#include "core/LeftOutRows.h"
#include <QFileInfo>
#include "support/OptionListFixture.h"
#include "support/RecordingPrinter.h"
#include "support/PdfWords.h"
#include "print/PrintDevice.h"
#include <map>
#include <set>

using namespace vemo;

namespace {

class OptionListPrintTest : public OptionListFixture {
protected:
    test::RecordingPrinter printer;
    std::optional<OptionList> list;

    void build()
    {
        OptRecord cb = opt("CB", "ABCXYZ", "20040105", 5, "100.00", "30.00", "3.00", "533.00");
        cb.ContractNo = QStringLiteral("C1");
        cb.Broker = QStringLiteral("2");
        OptRecord wc = opt("WC", "ABCAAA", "20040301", 4, "50.00", "10.00", "1.00", "189.00");
        OptRecord bc = closing(opt("BC", "XYZ", "20040401", 1, "30.00", "10.00", "1.00", "41.00"), "47.25", "ABCAAA");
        bc.Details = QStringLiteral("bought back");
        writeOptions({cb, wc, bc});
        writeAsx({{"ABCXYZ", "ABC CALL OPTIONS"}});
        list.emplace(app, grid);
        list->load();
    }
    OptListPrintResult print(OptListPrintRange range = {})
    {
        auto dev = printer.device();
        return PrintOptionList(app, *dev, grid, range);
    }
    // Codes C000 on, bought on one day or (every other) two, so that page breaks fall after codes of
    // one row and of two.
    void writeCodesOfOneOrTwoRows(int codes)
    {
        std::vector<OptRecord> many;
        for (int k = 0; k < codes; ++k)
            for (int d = 0; d <= k % 2; ++d)
                many.push_back(opt("CB", QString("C%1").arg(k, 3, 10, QChar('0')).toLatin1().constData(),
                                   QString("200401%1").arg(d + 10).toLatin1().constData(), 1, "1.00", "0", "0", "1.00"));
        writeOptions(many);
    }
    // The list loaded; where marked, its totals as of a file left out.
    void loadMarkingTotals(bool marked)
    {
        list.emplace(app, grid);
        list->load();
        if (marked) {
            const int total = rowOf(OptCol::Date, " Total:");
            ASSERT_GT(total, 0);
            const QString source = grid.totalsSources(total).value(0);
            MarkLeftOut(grid, {{source, "/sync/" + QFileInfo(source).fileName(), "/sync", false}});
        }
    }
};

} // namespace

TEST_F(OptionListPrintTest, CodeHeadingsDetailLinesAndTotals)
{
    build();
    const OptListPrintResult r = print();
    ASSERT_TRUE(r.printed);
    const auto& rec = printer.record;
    EXPECT_EQ(rec.count(OptListingTitle + "    " + FormatDmy(app.today())), 1);
    EXPECT_EQ(rec.count("Growth"), 1);
    EXPECT_EQ(rec.count("ABCXYZ  ABC CALL OPTIONS   STRIKE $ 4.50   EXPIRES 31/12/04"), 1);
    // A code not in the list: an empty name.
    EXPECT_EQ(rec.count("ABCAAA     STRIKE $ 4.50   EXPIRES 31/12/04"), 1);
    EXPECT_EQ(rec.count("Broker 2   Contract No: C1  "), 1);
    EXPECT_EQ(rec.count("bought back Cancels out ABCAAA"), 1);
    EXPECT_EQ(rec.count("TOTALS"), 1);
    EXPECT_EQ(rec.count("Total:"), 0);  // printed as the grid holds it
    EXPECT_EQ(rec.count(" Total:"), 2);
    EXPECT_TRUE(rec.first("TOTALS")->font.bold() && rec.first("TOTALS")->font.italic());
    EXPECT_EQ(rec.count("Vemo Investor Software"), 1);
    EXPECT_EQ(rec.count("Page   1"), 1);
}

TEST_F(OptionListPrintTest, SelectedRowsOnly)
{
    build();
    const int wc = rowOf(4, "WC");
    ASSERT_TRUE(print({true, wc, wc}).printed);
    EXPECT_EQ(printer.record.count("ABCXYZ  ABC CALL OPTIONS   STRIKE $ 4.50   EXPIRES 31/12/04"), 0);
    EXPECT_EQ(printer.record.count("ABCAAA     STRIKE $ 4.50   EXPIRES 31/12/04"), 1);
    EXPECT_EQ(printer.record.count("TOTALS"), 0);
}

TEST_F(OptionListPrintTest, WithoutFont2NothingPrints)
{
    build();
    app.print.Font2Name.clear();
    EXPECT_FALSE(print().printed);
    EXPECT_EQ(printer.record.jobs, 0);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text,
              "Font2 has to be set before the report can be printed.\r\nSelect Fonts for both Font1 and Font2 then retry.");
    EXPECT_EQ(prompter.shown[0].title, "Font2");
}

TEST_F(OptionListPrintTest, DateSequenceListingPrintsTheSevenColumnsInTheirColours)
{
    writeOptions({opt("CB", "ABCXYZ", "20040105", 5, "100.00", "30.00", "3.00", "533.00"),
                  opt("CS", "ABCXYZ", "20040301", 2, "300.00", "20.00", "2.00", "578.00")});
    app.hand.TranListKey = OptDateSeqKey;
    bool noData = false;
    ASSERT_TRUE(ShowDateSeq(app, grid, noData));
    ASSERT_EQ(grid.maxRow(), 3);
    // The selection is not looked at: every row prints.
    const OptListPrintResult r = print({true, 3, 3, true});
    ASSERT_TRUE(r.printed);
    const auto& rec = printer.record;
    EXPECT_EQ(rec.count(OptDateSeqListingTitle + "    " + FormatDmy(app.today())), 1);
    EXPECT_EQ(rec.count(OptListingTitle + "    " + FormatDmy(app.today())), 0);
    // The headings stand for the empty first row, in the column headings' style.
    const auto* head = rec.first("Particulars");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(rec.lineOf(*head),
              QStringList({"Date", "Contract", "Open", "Particulars", "Total $", "Balance", "Memo"}));
    EXPECT_EQ(head->font.bold(), app.repStyle.RepFonts[ReportElement::ColumnHeadings].bold);
    // The buy is money out, in the grid's red; the sale brings the balance to 45.00.
    const auto* buy = rec.first("-533.00");
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->colour.rgb(), QColor::fromRgba(grid.fontRC(2, 5).colour).rgb());
    EXPECT_NE(buy->colour.rgb(), QColor(Qt::black).rgb());
    const auto* sale = rec.first("578.00");
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(sale->colour.rgb(), QColor(Qt::black).rgb());
    EXPECT_EQ(rec.lineOf(*sale).last(), "45.00");  // -533.00 + 578.00
    // A blank line after the headings: the first body row lies two lines below them.
    EXPECT_GT(buy->baseline - head->baseline, 1.5 * (sale->baseline - buy->baseline));
    EXPECT_EQ(rec.count("Vemo Investor Software"), 1);
    EXPECT_EQ(r.pages, 1);
}

// The date-order listing once printed "Contract" and "Open" over each other: the contract
// numbers start where the open counts end.
TEST_F(OptionListPrintTest, DateSequenceListingKeepsContractAndOpenApart)
{
    OptRecord cb = opt("CB", "ABCXYZ", "20040105", 5, "100.00", "30.00", "3.00", "533.00");
    cb.ContractNo = QStringLiteral("12345678");
    OptRecord many = opt("CB", "ABCXYZ", "20040106", 12345, "1.00", "0", "0", "12345.00");
    many.ContractNo = QStringLiteral("C2");
    writeOptions({cb, many});
    app.hand.TranListKey = OptDateSeqKey;
    bool noData = false;
    ASSERT_TRUE(ShowDateSeq(app, grid, noData));
    const QString pdf = path(QStringLiteral("history.pdf"));
    {
        auto dev = PrintDevice::pdf(pdf);
        ASSERT_TRUE(PrintOptionList(app, *dev, grid, {false, 0, 0, true}).printed);
    }
    const PdfDoc doc = readPdfWords(pdf);
    ASSERT_EQ(doc.pages.size(), 1u);
    const PdfPage& page = doc.pages[0];
    auto only = [&page](const char* word) {
        const auto found = page.find(QString::fromLatin1(word));
        EXPECT_EQ(found.size(), 1u) << word;
        return found.empty() ? PdfWord{} : found[0];
    };
    // The widest of each column: the heading "Contract" and the number 12345678, the count 12345.
    const PdfWord contract = only("Contract"), open = only("Open"), number = only("12345678");
    // The count in its column is the first "12345" of its line (the particulars name it too).
    const auto counts = page.find(QStringLiteral("12345"));
    ASSERT_FALSE(counts.empty());
    const PdfWord count = *std::min_element(counts.begin(), counts.end(),
                                            [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
    EXPECT_LT(contract.xMax, open.xMin);
    EXPECT_LT(number.xMax, count.xMin);
    EXPECT_LT(std::max(open.xMax, count.xMax), only("Particulars").xMin);
}

TEST_F(OptionListPrintTest, DateSequenceListingRepeatsItsHeadingOnEveryPage)
{
    std::vector<OptRecord> many;
    for (int i = 1; i <= 120; ++i)
        many.push_back(opt("CB", "ABCXYZ", QString("2004%1%2").arg((i - 1) / 28 + 1, 2, 10, QChar('0'))
                                                 .arg((i - 1) % 28 + 1, 2, 10, QChar('0'))
                                                 .toLatin1()
                                                 .constData(),
                           1, "1.00", "0", "0", "1.00"));
    writeOptions(many);
    app.hand.TranListKey = OptDateSeqKey;
    bool noData = false;
    ASSERT_TRUE(ShowDateSeq(app, grid, noData));
    const OptListPrintResult r = print({false, 0, 0, true});
    ASSERT_TRUE(r.printed);
    ASSERT_GE(r.pages, 2);
    for (int page = 1; page <= r.pages; ++page)
        EXPECT_TRUE(printer.record.pageTexts(page).contains("Page   " + QString::number(page))) << page;
    EXPECT_EQ(printer.record.count("Particulars"), 1);  // the first row prints on the first page only
    EXPECT_EQ(printer.record.count("-120.00"), 1);      // the last balance
}

// A code's bold line (code, name, strike, expiry) runs across the columns under it: at a large type
// with a long name it ran past the right margin. The columns are fitted with it, so at every size
// in either orientation it ends where the columns do, and no word prints over another.
TEST_F(OptionListPrintTest, ACodesLineEndsWhereTheColumnsDoAtEverySize)
{
    OptRecord cb = opt("CB", "ABCXYZ", "20040105", 5, "100.00", "30.00", "3.00", "533.00");
    cb.ContractNo = QStringLiteral("C1");
    writeOptions({cb, opt("WC", "ABCAAA", "20040301", 4, "50.00", "10.00", "1.00", "189.00")});
    writeAsx({{"ABCXYZ", "WOMBAT MW WARRANTS MMW WWM MWW"}, {"ABCAAA", "ABC AMALGAMATED RESOURCES"}});
    list.emplace(app, grid);
    list->load();
    for (const qint16 orient : {1, 2})
        for (const char* size : {"9", "14", "20"}) {
            SCOPED_TRACE(std::string(orient == 1 ? "portrait " : "landscape ") + size);
            app.print.RepOrient = orient;
            app.print.Font2Size = QString::fromLatin1(size);
            const QString pdf = path(QStringLiteral("options.pdf"));
            {
                auto dev = PrintDevice::pdf(pdf);
                ASSERT_TRUE(PrintOptionList(app, *dev, grid, {}).printed);
            }
            const PdfDoc doc = readPdfWords(pdf);
            ASSERT_FALSE(doc.pages.empty());
            EXPECT_FALSE(doc.pages[0].find(QStringLiteral("WOMBAT")).empty());
            EXPECT_EQ(PdfWordsPrintedOver(doc), QStringList());
            // Within the right margin, where the figures' columns end: each code's line ends in
            // its expiry date.
            double lineEnd = 0, columnsEnd = 0;
            for (const PdfWord& w : doc.pages[0].words) {
                double& end = w.text == "31/12/04" ? lineEnd : columnsEnd;
                end = std::max(end, w.xMax);
            }
            EXPECT_GT(lineEnd, 0);
            EXPECT_LE(lineEnd, columnsEnd + 0.5);
        }
}

TEST_F(OptionListPrintTest, Font2SizeAdvice)
{
    struct Case {
        const char* size;
        MsgAnswer answer;
        const char* after;
        bool asked;
    } cases[] = {{"9", MsgAnswer::Yes, "9", false}, {"8", MsgAnswer::Yes, "8", false}, {"0", MsgAnswer::Yes, "8", false},
                 {"12", MsgAnswer::Yes, "9", true}, {"12", MsgAnswer::No, "12", true}};
    for (const Case& c : cases) {
        prompter.shown.clear();
        prompter.answers = {c.answer};
        app.print.Font2Size = QString::fromLatin1(c.size);
        AdviseFont2Size(app);
        EXPECT_EQ(app.print.Font2Size, QString::fromLatin1(c.after)) << c.size;
        EXPECT_EQ(!prompter.shown.isEmpty(), c.asked) << c.size;
        prompter.answers.clear();
    }
    // Kept once: not asked again for the same size.
    prompter.shown.clear();
    app.print.Font2Size = "12";
    AdviseFont2Size(app);
    EXPECT_TRUE(prompter.shown.isEmpty());
    app.print.Font2SizeKept.clear();
    AdviseFont2Size(app);
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_EQ(prompter.shown.back().text, "You have selected a Font size of 12. This report is best printed with a Font "
                                          "size of 9\r\nDo you wish to change the fontsize to 9 ?");
    EXPECT_EQ(prompter.shown.back().title, "Font 2");
}

// A code's total opened a page under the headings alone, its rows on the page before, where it
// had a mark under it (what the total leaves out) to keep. With the page breaking at every place
// (the margin reduction moves it a line at a time), each total prints on the page of the last row
// it adds up, and its mark with it.
TEST_F(OptionListPrintTest, ACodesTotalPrintsOnThePageOfItsLastRow)
{
    writeCodesOfOneOrTwoRows(40);
    static const QRegularExpression date(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{2,4}$"));
    for (const bool marked : {false, true})
        for (int margin = 0; margin <= 4; ++margin) {
            SCOPED_TRACE(QStringLiteral("marked %1, margin %2").arg(marked).arg(margin).toStdString());
            ASSERT_NO_FATAL_FAILURE(loadMarkingTotals(marked));
            app.print.PrnMarginLines = qint16(margin);
            printer.record = {};
            const OptListPrintResult r = print();
            ASSERT_TRUE(r.printed);
            ASSERT_GE(r.pages, 2);
            const auto& texts = printer.record.texts;
            int totals = 0;
            for (size_t i = 0; i < texts.size(); ++i) {
                if (texts[i].text != " Total:")
                    continue;
                ++totals;
                bool rowAbove = false;  // a row's date on the total's page, before it
                for (size_t k = i; k-- > 0 && texts[k].page == texts[i].page;)
                    rowAbove = rowAbove || texts[k].text.contains(date);
                EXPECT_TRUE(rowAbove) << "page " << texts[i].page;
            }
            EXPECT_EQ(totals, 40);
            // Each mark on the page of the total above it.
            int marks = 0;
            for (size_t i = 0; i < texts.size(); ++i) {
                if (!texts[i].text.contains("left out of the total"))
                    continue;
                ++marks;
                size_t k = i;
                while (k-- > 0 && texts[k].text != " Total:" && texts[k].text != "TOTALS") {
                }
                EXPECT_EQ(texts[k].page, texts[i].page) << texts[k].text.toStdString();
            }
            EXPECT_EQ(marks, marked ? 40 : 0);
        }
}

// With the notes of a file left out under the list, the grand TOTALS opened a page of its own
// after the last code's total. With the page breaking at every place (codes of one or two rows,
// the margin reduction moving the break a line at a time), the TOTALS print on the page of the
// last code's total.
TEST_F(OptionListPrintTest, TheTotalsPrintOnThePageOfTheLastCodesTotal)
{
    for (int codes = 36; codes <= 39; ++codes) {
        writeCodesOfOneOrTwoRows(codes);
        for (const bool marked : {false, true})
            for (int margin = 0; margin <= 5; ++margin) {
                SCOPED_TRACE(QStringLiteral("%1 codes, marked %2, margin %3").arg(codes).arg(marked).arg(margin).toStdString());
                ASSERT_NO_FATAL_FAILURE(loadMarkingTotals(marked));
                app.print.PrnMarginLines = qint16(margin);
                printer.record = {};
                ASSERT_TRUE(print().printed);
                const auto& texts = printer.record.texts;
                int totals = -1, lastTotal = -1;  // the pages of the TOTALS and of the last code's total
                for (const auto& t : texts) {
                    if (t.text == "TOTALS")
                        totals = t.page;
                    else if (t.text == " Total:" && totals < 0)
                        lastTotal = t.page;
                }
                ASSERT_GT(totals, 0);
                EXPECT_EQ(totals, lastTotal);
            }
    }
}

// Where the last code's row, its total, the TOTALS and the maker's line are taller than a page
// (a large type with the margin reduction), they go as they come: the maker's line printed
// alone under a page's heading where the TOTALS took the last line of a page (and a page was
// turned before a code's line that had no room for what stood with it, though no row stood on
// it yet). It prints under a line of the listing (the TOTALS, or the last line of the notes of
// a file left out) wherever a page holds three.
TEST_F(OptionListPrintTest, TheMakersLineNeverPrintsAloneUnderThePagesHeading)
{
    writeCodesOfOneOrTwoRows(3);
    app.print.RepOrient = 2;
    int cases = 0;
    for (const bool marked : {false, true})
        for (const char* size : {"14", "20"})
            for (int margin = 0; margin <= 25; ++margin) {
                SCOPED_TRACE(QStringLiteral("marked %1, %2 points, margin %3").arg(marked).arg(size).arg(margin).toStdString());
                ASSERT_NO_FATAL_FAILURE(loadMarkingTotals(marked));
                app.print.Font2Size = QString::fromLatin1(size);
                app.print.PrnMarginLines = qint16(margin);
                printer.record = {};
                ASSERT_TRUE(print().printed);
                const auto& rec = printer.record;
                const auto* maker = rec.first("Vemo Investor Software");
                const auto first = std::find_if(rec.texts.begin(), rec.texts.end(), [](const auto& t) { return t.text.startsWith("C000"); });
                ASSERT_TRUE(maker && first != rec.texts.end());
                // The lines of each page from the first code's line down, and the fullest page's.
                std::map<int, std::set<long>> lines;
                for (const auto& t : rec.texts)
                    if (t.baseline >= first->baseline - 1 && t.text != maker->text && !t.text.trimmed().isEmpty())
                        lines[t.page].insert(std::lround(t.baseline));
                int most = 0;
                for (const auto& [page, on] : lines)
                    most = std::max(most, int(on.size()));
                if (most < 3)
                    continue;
                ++cases;
                EXPECT_FALSE(lines[maker->page].empty()) << "page " << maker->page << " of " << rec.pages;
            }
    EXPECT_GT(cases, 40);
}
