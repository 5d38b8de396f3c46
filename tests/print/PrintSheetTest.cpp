// A Sheet printed to PDF through the page set-up's margins, orientation and margin
// reduction, read back word by word.
#include "print/PrintDevice.h"
#include "core/PrintState.h"
#include "print/SheetPrinter.h"
#include "print/PrintColumns.h"
#include "core/LeftOutRows.h"
#include "core/Sheet.h"
#include "support/PdfWords.h"
#include "support/RecordingPrinter.h"
#include "support/TempDir.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <QRegularExpression>

using namespace vemo;

namespace {

constexpr double PtPerTwip = 1.0 / 20;

Sheet codesSheet(int rows)
{
    Sheet s(rows, 3);
    s.setColText(1, "Code");
    s.setColText(2, "Name");
    s.setColText(3, "Amount");
    for (int r = 1; r <= rows; ++r) {
        s.setText(r, 1, QString("R%1").arg(r, 3, 10, QChar('0')));
        s.setText(r, 2, "Item");
        s.setNumber(r, 3, r * 100.5, QString::number(r * 100.5, 'f', 2));
    }
    return s;
}

PrintState pageState()
{
    PrintState ps;
    ps.Font1Name = "DejaVu Sans";
    ps.Font1Size = "10";
    ps.PPTop = 1440;  // one inch
    ps.PPLft = 1440;
    ps.PPBot = 0.9f;
    ps.PPRht = 0.94f;
    ps.RepOrient = 1;
    ps.PrnMarginLines = 8;
    return ps;
}

struct Printed {
    SheetPrintResult result;
    PdfDoc doc;
    PrintDevice::SmallType small;  // what the device noted for the user
    // Row words ("R001") of every page, in order.
    std::vector<QStringList> rowsByPage() const
    {
        std::vector<QStringList> out;
        for (const auto& p : doc.pages) {
            QStringList rows;
            for (const auto& w : p.words)
                if (w.text.size() == 4 && w.text.startsWith('R') && w.text[1].isDigit())
                    rows << w.text;
            out.push_back(rows);
        }
        return out;
    }
};

Printed printToPdf(const Sheet& sheet, const PrintState& ps, const SheetPrintOptions& opt = {},
                   int copies = 1)
{
    TestFolder dir;
    const QString path = dir.file("out.pdf");
    Printed p;
    {
        auto dev = PrintDevice::pdf(path);
        p.result = PrintSheet(*dev, sheet, ps, opt, copies);
        p.small = dev->takeSmallType();
    }
    p.doc = readPdfWords(path);
    return p;
}

QStringList expectedRows(int first, int last)
{
    QStringList out;
    for (int r = first; r <= last; ++r)
        out << QString("R%1").arg(r, 3, 10, QChar('0'));
    return out;
}

} // namespace

TEST(PrintSheet, PagesKeepInsideTheMarginsNumberEachPageAndEndWithTheFooter)
{
    SheetPrintOptions opt;
    opt.title = "Codes";
    const Printed p = printToPdf(codesSheet(120), pageState(), opt);
    ASSERT_TRUE(p.doc.error.isEmpty()) << p.doc.error.toStdString();
    ASSERT_TRUE(p.result.ok) << p.result.errorText.toStdString();
    ASSERT_GT(p.doc.pages.size(), 1u);
    EXPECT_EQ(int(p.doc.pages.size()), p.result.pages);

    // Every row once, in order, and each page but the last as full as the first.
    const auto byPage = p.rowsByPage();
    QStringList all;
    for (const auto& rows : byPage)
        all += rows;
    EXPECT_EQ(all, expectedRows(1, 120));
    for (size_t i = 0; i + 1 < byPage.size(); ++i)
        EXPECT_EQ(byPage[i].size(), p.result.rowsPerPage) << "page " << i + 1;

    for (size_t i = 0; i < p.doc.pages.size(); ++i) {
        const PdfPage& page = p.doc.pages[i];
        EXPECT_TRUE(page.text().contains(QString("Page %1 Codes").arg(i + 1))) << page.text().toStdString();
        EXPECT_EQ(page.count("Code"), 1);  // the column headings repeat on every page
        for (const auto& w : page.words) {
            EXPECT_GE(w.xMin, 1440 * PtPerTwip - 0.5) << w.text.toStdString();  // left margin
            EXPECT_GE(w.yMin, 1440 * PtPerTwip - 0.5) << w.text.toStdString();  // top margin
            EXPECT_LE(w.xMax, page.width * 0.94 + 0.5) << w.text.toStdString();   // right margin
            EXPECT_LE(w.yMax, page.height * 0.9 + 0.5) << w.text.toStdString();   // bottom margin
        }
    }

    // The footer once, below the last row of the last page.
    int footers = 0;
    for (const auto& page : p.doc.pages)
        footers += page.count("Vemo");
    EXPECT_EQ(footers, 1);
    const PdfPage& last = p.doc.pages.back();
    ASSERT_EQ(last.count("Vemo"), 1);
    EXPECT_TRUE(last.text().endsWith("Vemo Investor Software"));
    EXPECT_GT(last.find("Vemo")[0].yMin, last.find("R120")[0].yMax);
}

// A title or sub-title wider than the page (a report's caption with the longest portfolio name,
// in a large title font) ran past both edges: it goes over more lines, every word whole and
// within the margins, centred or from the left as asked, and the rows still fill the pages.
TEST(PrintSheet, TitleWiderThanThePageGoesOverMoreLines)
{
    const QString title = "WWW Capital Gains Tax Calculation Report as at 30/06/2004 for the WWWWWWWW "
                          "Superannuation Fund of the Smith Family";
    const QString sub = "Superannuation Fund of the Smith and Wesson-Worthington Family Trust Portfolio Number Two";
    for (bool atLeft : {false, true}) {
        SCOPED_TRACE(atLeft);
        SheetPrintOptions opt;
        opt.title = title;
        opt.titleAtLeft = atLeft;
        opt.titleFont = PrintFont{"DejaVu Sans", 16, true};
        opt.subTitles = {sub};
        const Printed p = printToPdf(codesSheet(120), pageState(), opt);
        ASSERT_TRUE(p.result.ok) << p.result.errorText.toStdString();
        QStringList all;
        for (const auto& rows : p.rowsByPage())
            all += rows;
        EXPECT_EQ(all, expectedRows(1, 120));
        for (const PdfPage& page : p.doc.pages) {
            for (const QString& w : (title + ' ' + sub).split(' '))
                EXPECT_GE(page.count(w), 1) << w.toStdString();
            for (const auto& w : page.words) {
                EXPECT_GE(w.xMin, 1440 * PtPerTwip - 0.5) << w.text.toStdString();
                EXPECT_LE(w.xMax, page.width * 0.94 + 0.5) << w.text.toStdString();
            }
        }
        EXPECT_EQ(PdfWordsPrintedOver(p.doc), QStringList()) << PdfLines(p.doc).join("\n").toStdString();
    }
}

// The margin reduction takes its lines off every page, counted at the default printer font
// size (9 points): a type of 20 points loses no more of its page to it (three or four of its
// lines), where it lost eight, a third of the page.
TEST(PrintSheet, MarginReductionTakesItsLinesOffEveryPage)
{
    for (const auto& [size, lines] : {std::pair{"9", 8}, std::pair{"20", 3}}) {
        SCOPED_TRACE(size);
        PrintState ps = pageState();
        ps.Font1Size = size;
        ps.PrnMarginLines = 0;
        const Printed none = printToPdf(codesSheet(300), ps);
        ps.PrnMarginLines = 8;
        const Printed eight = printToPdf(codesSheet(300), ps);
        ASSERT_TRUE(none.doc.error.isEmpty()) << none.doc.error.toStdString();
        ASSERT_TRUE(none.result.ok && eight.result.ok);
        EXPECT_EQ(none.rowsByPage()[0].size(), none.result.rowsPerPage);
        EXPECT_EQ(eight.rowsByPage()[0].size(), eight.result.rowsPerPage);
        EXPECT_GE(none.result.rowsPerPage - eight.result.rowsPerPage, lines);
        EXPECT_LE(none.result.rowsPerPage - eight.result.rowsPerPage, lines == 8 ? 8 : 4);
        EXPECT_GT(eight.doc.pages.size(), none.doc.pages.size());
    }
}

TEST(PrintSheet, LandscapeTurnsThePageAndHoldsFewerRows)
{
    PrintState ps = pageState();
    const Printed portrait = printToPdf(codesSheet(80), ps);
    ps.RepOrient = 2;
    const Printed landscape = printToPdf(codesSheet(80), ps);
    ASSERT_TRUE(landscape.doc.error.isEmpty()) << landscape.doc.error.toStdString();
    ASSERT_FALSE(landscape.doc.pages.empty());
    EXPECT_GT(landscape.doc.pages[0].width, landscape.doc.pages[0].height);
    EXPECT_LT(portrait.doc.pages[0].width, portrait.doc.pages[0].height);
    EXPECT_LT(landscape.result.rowsPerPage, portrait.result.rowsPerPage);
}

TEST(PrintSheet, SelectedRowsOnlyWhenTheSelectionIsChosen)
{
    Sheet s = codesSheet(30);
    s.setSelection(5, 1, 9, 3);
    PrintState ps = pageState();
    ps.PrnSelected = true;
    const Printed p = printToPdf(s, ps);
    ASSERT_TRUE(p.doc.error.isEmpty()) << p.doc.error.toStdString();
    EXPECT_EQ(p.rowsByPage()[0], expectedRows(5, 9));
    EXPECT_EQ(p.result.rowsPrinted, 5);

    ps.PrnSelected = false;
    EXPECT_EQ(printToPdf(s, ps).result.rowsPrinted, 30);
}

// A grid that left a file out prints its notes as lines of their own, whole across the page,
// over as many lines as a long one takes, and the page turns between them as between rows; a
// selection of it prints the mark under its total and the notes too.
TEST(PrintSheet, NotesOfWhatTheGridLeftOutPrintWholeWithAnyPartOfIt)
{
    Sheet s = codesSheet(60);
    s.setTotalsRow(20);
    MarkLeftOut(s, {{"/data/DORI1.EQY", "/sync/" + QString(90, 'x') + "/DORI1.EQY", "/sync/" + QString(90, 'x'), false}});
    const QString mark = "1 file left out of the total above";
    ASSERT_EQ(s.textRC(21, 1), mark);
    PrintState ps = pageState();
    ps.PrnMarginLines = 0;
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "rows 15 to 20 selected" : "the whole grid");
        s.setSelection(15, 1, 20, 3);
        ps.PrnSelected = selected;
        const Printed p = printToPdf(s, ps);
        ASSERT_TRUE(p.doc.error.isEmpty()) << p.doc.error.toStdString();
        const QStringList lines = PdfLines(p.doc);
        EXPECT_EQ(lines.count(mark), 1);
        EXPECT_EQ(lines.count("Left out, as it cannot be read now (neither shown nor counted in any total):"), 1);
        EXPECT_EQ(lines.count("/data/DORI1.EQY"), 1);
        // The folder's long name, too wide for the page, over the lines up to the maker's, whole.
        const qsizetype folder = lines.indexOf("Folder that cannot be reached:");
        ASSERT_GE(folder, 0);
        ASSERT_EQ(lines.last(), "Vemo Investor Software");
        EXPECT_GT(lines.size() - folder - 2, 1);
        EXPECT_EQ(lines.mid(folder + 1, lines.size() - folder - 2).join(""), "/sync/" + QString(90, 'x'))
            << lines.mid(folder).join("\n").toStdString();
        EXPECT_EQ(PdfOverprinted(p.doc), QStringList());
        EXPECT_EQ(p.result.rowsPrinted, selected ? 6 + 1 + 4 : s.maxRow());
    }
}

// A grid of more figure columns than a quarter of the type can hold (the bank report of many
// accounts a portfolio): its "not read", ending at or centred on its column, once started past
// the page's left edge, and the last figures ran past the right. Now the columns go on more
// sheets across, each opening with the key column, a text wider than its column breaks at its
// blanks within it, and no word leaves the margins.
TEST(PrintSheet, TextsWiderThanTheirColumnsAtTheSmallestTypeKeepInsideTheMargins)
{
    constexpr int Figures = 200;
    Sheet s(2, 3 + Figures);
    s.setColText(1, "Portfolio");
    s.setColText(2, "Total $");
    s.setColText(3, "Bank 1");
    s.setText(1, 1, "Family");
    s.setText(1, 2, NotReadText);
    s.setAlignment({1, 2, 1, 2}, HAlign::Right, VAlign::Center, false);
    s.setText(1, 3, NotReadText);
    s.setAlignment({1, 3, 1, 3}, HAlign::Center, VAlign::Center, false);
    for (int c = 4; c <= s.maxCol(); ++c) {
        s.setText(2, c, QString("75.00"));
        s.setAlignment({2, c, 2, c}, HAlign::Right, VAlign::Center, false);
    }
    for (const int orient : {1, 2}) {
        SCOPED_TRACE(orient);
        PrintState ps = pageState();
        ps.RepOrient = qint16(orient);
        const Printed p = printToPdf(s, ps);
        ASSERT_TRUE(p.result.ok) << p.result.errorText.toStdString();
        ASSERT_GT(p.doc.pages.size(), 1u);
        for (const PdfPage& page : p.doc.pages) {
            EXPECT_EQ(page.count("Portfolio"), 1);
            for (const auto& w : page.words) {
                EXPECT_GE(w.xMin, 1440 * PtPerTwip - 0.5) << w.text.toStdString();
                EXPECT_LE(w.xMax, page.width * 0.94 + 0.5) << w.text.toStdString();
            }
        }
    }
}

TEST(PrintSheet, EachCopyStartsAtPageOne)
{
    const Printed one = printToPdf(codesSheet(70), pageState());
    const Printed two = printToPdf(codesSheet(70), pageState(), {}, 2);
    ASSERT_TRUE(two.doc.error.isEmpty()) << two.doc.error.toStdString();
    ASSERT_EQ(two.doc.pages.size(), 2 * one.doc.pages.size());
    const size_t n = one.doc.pages.size();
    EXPECT_TRUE(two.doc.pages[n].text().startsWith("Page 1"));
    int footers = 0;
    for (const auto& page : two.doc.pages)
        footers += page.count("Vemo");
    EXPECT_EQ(footers, 2);
}

TEST(PrintSheet, HiddenColumnsAreLeftOut)
{
    Sheet s = codesSheet(3);
    s.setColHidden(2, true);
    const Printed p = printToPdf(s, pageState());
    ASSERT_TRUE(p.doc.error.isEmpty()) << p.doc.error.toStdString();
    EXPECT_EQ(p.doc.pages[0].count("Item"), 0);
    EXPECT_EQ(p.doc.pages[0].count("Name"), 0);
    EXPECT_EQ(p.doc.pages[0].count("R002"), 1);
}

// Margins never set in the page set-up used to give a page with no room at all.
TEST(PrintSheet, UnsetMarginsStillPrintEveryRow)
{
    PrintState ps = pageState();
    ps.PPTop = ps.PPLft = 0;
    ps.PPBot = ps.PPRht = 0;
    const Printed p = printToPdf(codesSheet(40), ps);
    ASSERT_TRUE(p.result.ok) << p.result.errorText.toStdString();
    QStringList all;
    for (const auto& rows : p.rowsByPage())
        all += rows;
    EXPECT_EQ(all, expectedRows(1, 40));
}

// A margin reduction larger than the page must not stop the printing.
TEST(PrintSheet, OversizedMarginReductionPrintsOneRowAPage)
{
    PrintState ps = pageState();
    ps.PrnMarginLines = 500;
    const Printed p = printToPdf(codesSheet(4), ps);
    ASSERT_TRUE(p.result.ok);
    EXPECT_EQ(p.doc.pages.size(), 4u);
    EXPECT_EQ(p.result.rowsPerPage, 1);
}

TEST(PrintSheet, UnwritableFileIsReportedAsAFailure)
{
    TestFolder dir;
    auto dev = PrintDevice::pdf(dir.file("missing/folder/out.pdf"));
    const SheetPrintResult r = PrintSheet(*dev, codesSheet(3), pageState(), {});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorNumber, PrintDevice::PrinterError);
}

TEST(PrintSheet, CellBordersPrintAlongTheirRowsAndADoubleOneTwice)
{
    vemo::test::RecordingPrinter printer;
    auto dev = printer.device();
    Sheet s = codesSheet(3);
    s.setBorder({2, 1, 2, 3}, false, false, false, false, true, BorderLine::Thin);
    s.setBorder({3, 1, 3, 3}, false, false, false, false, true, BorderLine::Double);
    const SheetPrintResult r = PrintSheet(*dev, s, pageState(), {});
    ASSERT_TRUE(r.ok) << r.errorText.toStdString();
    const auto& rec = printer.record;
    const auto* r2 = rec.first("R002");
    const auto* r3 = rec.first("R003");
    ASSERT_TRUE(r2 && r3);
    // Each column's edge: one line under row 2, two under row 3, all level.
    std::vector<double> under2, under3;
    for (const auto& l : rec.lines) {
        ASSERT_EQ(l.y1, l.y2);
        (l.y1 < r3->baseline ? under2 : under3).push_back(l.y1);
    }
    ASSERT_EQ(under2.size(), 3u);
    ASSERT_EQ(under3.size(), 6u);
    for (double y : under2)
        EXPECT_GT(y, r2->baseline);
    std::sort(under3.begin(), under3.end());
    EXPECT_GT(under3.front(), r3->baseline);
    EXPECT_GT(under3.back() - under3.front(), 10);  // two lines apart
}

// Wherever a total falls on the page, the mark of what it leaves out prints under it on its
// page (it once began the next page, away from its total), and the maker's line follows the
// last row or note on its page, never on a page of its own.
// Wherever the last row falls: the mark under it on its page, the maker's line under it, and
// the row before it (over the empty row between them, on odd counts) on its page, never the
// last row on a page of its own.
TEST(PrintSheet, AMarkStaysUnderItsTotalAndTheMakersLineUnderTheLastRow)
{
    PrintState ps = pageState();
    ps.PrnMarginLines = 0;
    const QString mark = "1 file left out of the total above";
    for (int rows = 30; rows <= 70; ++rows) {
        SCOPED_TRACE(rows);
        Sheet s = codesSheet(rows);
        const int before = rows % 2 ? rows - 2 : rows - 1;
        if (rows % 2)
            for (int c = 1; c <= 3; ++c)
                s.setText(rows - 1, c, QString());
        s.setTotalsRow(rows);
        MarkLeftOut(s, {{"/data/DORI1.EQY", "/sync/DORI1.EQY", "/sync", false}});
        test::RecordingPrinter printer;
        auto dev = printer.device();
        ASSERT_TRUE(PrintSheet(*dev, s, ps, {}).ok);
        const auto total = printer.record.find(QString("R%1").arg(rows, 3, 10, QChar('0')));
        const auto marked = printer.record.find(mark);
        const auto maker = printer.record.find("Vemo Investor Software");
        ASSERT_EQ(total.size(), 1u);
        ASSERT_EQ(marked.size(), 1u);
        ASSERT_EQ(maker.size(), 1u);
        EXPECT_EQ(marked[0].page, total[0].page);
        EXPECT_GT(marked[0].baseline, total[0].baseline);
        EXPECT_EQ(maker[0].page, printer.record.pages);
        const auto previous = printer.record.find(QString("R%1").arg(before, 3, 10, QChar('0')));
        ASSERT_EQ(previous.size(), 1u);
        EXPECT_EQ(previous[0].page, total[0].page);
        int others = 0;
        const QStringList page = {"Vemo Investor Software", "Code", "Name", "Amount"};
        for (const auto& t : printer.record.texts)
            others += t.page == maker[0].page && !page.contains(t.text) && !t.text.contains("Page") ? 1 : 0;
        EXPECT_GT(others, 0) << "a page of the headings and the maker's line alone";
    }
}

// A total (as its builder flags it) wherever the page breaks: on the page of the row above it,
// the last it adds up, over the empty row between them; a total under a total goes as it comes.
// And rows kept together with the notes under the last row, more than a page holds: the rows
// stay together and the notes run on, with no page turned in vain.
TEST(PrintSheet, ATotalPrintsOnThePageOfTheRowAboveIt)
{
    PrintState ps = pageState();
    ps.PrnMarginLines = 0;
    for (int groups = 14; groups <= 24; ++groups)
        for (const int files : {0, 120}) {
            SCOPED_TRACE(QStringLiteral("%1 groups, %2 files left out").arg(groups).arg(files).toStdString());
            // Each group: one to three rows, its total, an empty row; then the overall total.
            Sheet s(0, 3);
            s.setColText(1, "Code");
            s.setColText(2, "Name");
            std::vector<int> totals;
            for (int g = 0; g < groups; ++g) {
                for (int k = 0; k <= g % 3; ++k) {
                    const int r = s.maxRow() + 1;
                    s.setText(r, 1, QString("R%1").arg(r, 3, 10, QChar('0')));
                    s.setText(r, 2, "Item");
                }
                const int t = s.maxRow() + 1;
                s.setText(t, 1, QString("T%1").arg(t, 3, 10, QChar('0')));
                s.setNumber(t, 3, t, QString::number(t));
                s.setTotalsRow(t);
                totals.push_back(t);
                s.setMaxRow(t + 1);
            }
            const int overall = s.maxRow() + 1;
            s.setText(overall, 1, "TOTALS");
            s.setTotalsRow(overall);
            std::vector<files::LinkAway> left;
            for (int f = 0; f < files; ++f)
                left.push_back({QString("/data/F%1.EQY").arg(f), QString("/sync/F%1.EQY").arg(f), "/sync", false});
            MarkLeftOut(s, left);
            test::RecordingPrinter printer;
            auto dev = printer.device();
            ASSERT_TRUE(PrintSheet(*dev, s, ps, {}).ok);
            const auto pageOf = [&](const QString& text) {
                const auto found = printer.record.find(text);
                return found.size() == 1 ? found[0].page : -1;
            };
            for (int t : totals)
                EXPECT_EQ(pageOf(QString("T%1").arg(t, 3, 10, QChar('0'))),
                          pageOf(QString("R%1").arg(t - 1, 3, 10, QChar('0'))))
                    << t;
            // The last group, its total and the overall total on one page.
            const int lastTotal = totals.back();
            EXPECT_EQ(pageOf("TOTALS"), pageOf(QString("T%1").arg(lastTotal, 3, 10, QChar('0'))));
            // Every page but the last holds rows or notes to its foot.
            std::vector<int> texts(size_t(printer.record.pages) + 1, 0);
            for (const auto& p : printer.record.texts)
                ++texts[size_t(p.page)];
            for (int p = 1; p < printer.record.pages; ++p)
                EXPECT_GT(texts[size_t(p)], 30) << "page " << p;
        }
}

// A heading (as its builder flags it: a section's title, its column headings) wherever the page
// breaks, portrait and landscape: never the last line of a page, always on the page of the row
// under it, over the empty rows between; a title over a note (what was not read) stays with
// the note. Pages read back from the PDF.
TEST(PrintSheet, AHeadingPrintsOnThePageOfTheRowUnderIt)
{
    PrintState ps = pageState();
    ps.PrnMarginLines = 0;
    const auto word = [](char kind, int n) { return QString("%1%2").arg(kind).arg(n, 3, 10, QChar('0')); };
    for (const int orient : {1, 2})
        for (int lead = 0; lead <= 8; ++lead) {
            SCOPED_TRACE(QStringLiteral("orientation %1, %2 rows first").arg(orient).arg(lead).toStdString());
            ps.RepOrient = qint16(orient);
            Sheet s(0, 3);
            s.setColText(1, "Code");
            s.setColText(2, "Name");
            s.setColText(3, "Amount");
            for (int k = 0; k < lead; ++k)
                s.setText(s.maxRow() + 1, 1, word('L', k));
            // Sections of one to four rows, each: its title, its column headings, an empty row,
            // its rows (every fifth a note of a file not read), its total, an empty row.
            std::vector<std::pair<QString, QString>> heads;  // a heading and the first word under it
            for (int sec = 0; sec < 24; ++sec) {
                const int title = s.maxRow() + 1;
                s.setText(title, 1, word('S', sec));
                s.setHeadingRow(title);
                s.setText(title + 1, 1, word('C', sec));
                s.setText(title + 1, 3, "Amount");
                s.setHeadingRow(title + 1);
                s.setMaxRow(title + 2);
                const int first = title + 3;
                if (sec % 5 == 4) {
                    s.setText(first, 1, word('N', sec) + " not read");
                    s.setNoteRow(first);
                } else {
                    for (int k = 0; k <= sec % 4; ++k) {
                        const int r = s.maxRow() + 1;
                        s.setText(r, 1, k == 0 ? word('F', sec) : QString("x%1").arg(r));
                        s.setNumber(r, 3, r, QString::number(r));
                    }
                }
                const int total = s.maxRow() + 1;
                s.setText(total, 1, "Total");
                s.setTotalsRow(total);
                s.setMaxRow(total + 1);
                heads.push_back({word('S', sec), word('C', sec)});
                heads.push_back({word('C', sec), word(sec % 5 == 4 ? 'N' : 'F', sec)});
            }
            const Printed p = printToPdf(s, ps);
            ASSERT_TRUE(p.result.ok) << p.result.errorText.toStdString();
            ASSERT_TRUE(p.doc.error.isEmpty()) << p.doc.error.toStdString();
            ASSERT_GE(p.doc.pages.size(), 3u);
            const auto pageOf = [&](const QString& text) {
                for (size_t k = 0; k < p.doc.pages.size(); ++k)
                    if (p.doc.pages[k].count(text) > 0)
                        return int(k);
                return -1;
            };
            for (const auto& [head, under] : heads) {
                ASSERT_GE(pageOf(head), 0) << head.toStdString();
                EXPECT_EQ(pageOf(head), pageOf(under)) << head.toStdString() << " over " << under.toStdString();
            }
            // Every page but the last is full to a line or two of its foot less what it kept
            // together (at most a title, its headings, an empty row, four rows and a total).
            for (size_t k = 0; k + 1 < p.doc.pages.size(); ++k) {
                PdfDoc one;
                one.pages = {p.doc.pages[k]};
                EXPECT_GT(PdfLines(one).size(), orient == 1 ? 25 : 15) << "page " << k + 1;
            }
        }
}

namespace {

// A grid of a code column and `figures` columns of wide figures, `rows` rows, and a total row
// whose label stands in its second column.
Sheet wideSheet(int figures, int rows)
{
    Sheet s(rows + 1, 2 + figures);
    s.setColText(1, "Code");
    s.setColText(2, "Name");
    for (int c = 3; c <= s.maxCol(); ++c)
        s.setColText(c, QString("F%1").arg(c - 2));
    for (int r = 1; r <= rows; ++r) {
        s.setText(r, 1, QString("R%1").arg(r, 3, 10, QChar('0')));
        s.setText(r, 2, "Item");
        for (int c = 3; c <= s.maxCol(); ++c)
            s.setNumber(r, c, 12345678.9 + c, QString::number(12345678.9 + c, 'f', 2));
    }
    s.setText(rows + 1, 2, "TOTALS:");
    for (int c = 3; c <= s.maxCol(); ++c)
        s.setNumber(rows + 1, c, 98765432.1, "98765432.10");
    s.setTotalsRow(rows + 1);
    return s;
}

// The words of a page that say which sheet across it is on ("Sheet 2 of 3, page 1").
QString sheetWords(const PdfPage& page)
{
    const QString text = page.text();
    const qsizetype at = text.indexOf("Sheet ");
    return at < 0 ? QString() : text.mid(at, text.indexOf(QRegularExpression("page \\d+"), at) + 6 - at).trimmed();
}

} // namespace

// A grid a little too wide for the page at the readable size took a second sheet across for a
// column or two (the realised gains, the classic status). It stands on one sheet in the smaller
// type that holds it, and the user is told that size and what a landscape page would give;
// only where that type would be too small to read does it go on more sheets across.
TEST(PrintSheet, AGridALittleTooWideTakesOneSheetInTheTypeThatHoldsItAndSaysIt)
{
    struct Case {
        int figures;
        bool oneSheet;
    };
    // At 10 points the page holds about 9 of these figure columns; 13 need type of about 5.5
    // points, 22 about 3.5.
    for (const Case& c : {Case{13, true}, Case{22, false}}) {
        SCOPED_TRACE(c.figures);
        const Printed p = printToPdf(wideSheet(c.figures, 5), pageState());
        ASSERT_TRUE(p.result.ok) << p.result.errorText.toStdString();
        ASSERT_TRUE(p.doc.error.isEmpty()) << p.doc.error.toStdString();
        // The type told is the type printed, and under the readable size here.
        ASSERT_GT(p.small.points, 0);
        EXPECT_LT(p.small.points, PrintColumns::ReadablePoints + 0.01);
        EXPECT_FALSE(p.small.toKeepPage);
        EXPECT_EQ(p.small.orientation, 1);
        if (c.oneSheet) {
            EXPECT_GE(p.small.points, PrintColumns::OneSheetPoints);
            EXPECT_GT(p.small.turnedPoints, p.small.points);  // landscape holds it larger
            EXPECT_EQ(p.doc.pages.size(), 1u);
            EXPECT_EQ(sheetWords(p.doc.pages[0]), QString());
            EXPECT_EQ(p.doc.pages[0].count(QString("F%1").arg(c.figures)), 1);
        } else {
            EXPECT_GT(p.doc.pages.size(), 1u);
            EXPECT_EQ(sheetWords(p.doc.pages[0]), QString("Sheet 1 of %1, page 1").arg(p.doc.pages.size()));
        }
    }
}

// Where the columns do take more sheets across, and the pages of a sheet run on: every page of
// every sheet heads its columns and opens with the key column, says which sheet and which page
// of it it is, and a total's label stands with its figures on every sheet.
TEST(PrintSheet, EveryPageOfEverySheetAcrossHeadsItsColumnsAndSaysWhichSheetAndPage)
{
    const Printed p = printToPdf(wideSheet(30, 90), pageState());
    ASSERT_TRUE(p.result.ok) << p.result.errorText.toStdString();
    ASSERT_TRUE(p.doc.error.isEmpty()) << p.doc.error.toStdString();
    const QString first = sheetWords(p.doc.pages[0]);
    const int sheets = first.section(' ', 3, 3).chopped(1).toInt();
    ASSERT_GE(sheets, 2) << first.toStdString();
    ASSERT_EQ(p.doc.pages.size() % size_t(sheets), 0u);
    const int perSheet = int(p.doc.pages.size()) / sheets;
    ASSERT_GE(perSheet, 2);
    for (size_t k = 0; k < p.doc.pages.size(); ++k) {
        SCOPED_TRACE(k + 1);
        const PdfPage& page = p.doc.pages[k];
        const int sheet = int(k) / perSheet + 1, onSheet = int(k) % perSheet + 1;
        EXPECT_TRUE(page.text().startsWith(QString("Page %1 Sheet %2 of %3, page %4").arg(k + 1).arg(sheet).arg(sheets).arg(onSheet)))
            << page.text().left(80).toStdString();
        EXPECT_EQ(page.count("Code"), 1);
        EXPECT_GE(std::count_if(page.words.begin(), page.words.end(),
                                [](const PdfWord& w) { return QRegularExpression("^F\\d+$").match(w.text).hasMatch(); }),
                  1);
        if (onSheet == perSheet)
            EXPECT_EQ(page.count("TOTALS:"), 1) << page.text().right(200).toStdString();
    }
}

// The last row or two with the maker's line took a page of their own under a full heading. A
// type a little smaller keeps them on the page before, and the user is told the size; where a
// page's worth of rows is left over, the type stays as chosen.
TEST(PrintSheet, TheLastRowsTakeNoPageOfTheirOwnWhereALittleSmallerTypeHoldsThem)
{
    const PrintState ps = pageState();
    const int perPage = printToPdf(codesSheet(200), ps).result.rowsPerPage;
    ASSERT_GT(perPage, 20);
    struct Case {
        int rows;
        size_t pages;
        bool smaller;
    };
    for (const Case& c : {Case{perPage - 1, 1, false}, Case{perPage + 1, 1, true}, Case{perPage + 2, 1, true},
                          Case{perPage + 12, 2, false}}) {
        SCOPED_TRACE(c.rows);
        const Printed p = printToPdf(codesSheet(c.rows), ps);
        ASSERT_TRUE(p.doc.error.isEmpty()) << p.doc.error.toStdString();
        EXPECT_EQ(p.doc.pages.size(), c.pages);
        QStringList all;
        for (const auto& rows : p.rowsByPage())
            all += rows;
        EXPECT_EQ(all, expectedRows(1, c.rows));
        EXPECT_EQ(p.small.toKeepPage, c.smaller);
        if (c.smaller)
            EXPECT_GE(p.small.points, 9.0 - 0.01);  // nine tenths of the 10 points chosen at least
        else
            EXPECT_EQ(p.small.points, 0);
    }
}

// A grid whose column headings are its first row (the history), and whose sections head
// themselves with rows of their own (the valuation): a page that continues the grid or a
// section repeats those rows under its heading; a page that opens with a section's own
// heading rows repeats only the grid's.
TEST(PrintSheet, APageThatContinuesASectionRepeatsItsHeadingRows)
{
    Sheet s(1, 3);
    s.setText(1, 1, "Item");
    s.setText(1, 2, "Detail");
    s.setText(1, 3, "Amount");
    int r = 1;
    for (int sec = 1; sec <= 3; ++sec) {
        s.setText(++r, 1, QString("Section%1").arg(sec));
        s.setHeadingRow(r);
        s.setText(++r, 2, QString("Heads%1").arg(sec));
        s.setHeadingRow(r);
        for (int k = 0; k < 70; ++k) {
            s.setText(++r, 1, QString("R%1").arg(r, 3, 10, QChar('0')));
            s.setNumber(r, 3, r, QString::number(r));
        }
    }
    s.setMaxRow(r);
    SheetPrintOptions opt;
    opt.headingRows = 1;
    const Printed p = printToPdf(s, pageState(), opt);
    ASSERT_TRUE(p.doc.error.isEmpty()) << p.doc.error.toStdString();
    ASSERT_GE(p.doc.pages.size(), 4u);
    int section = 0;  // of the last row of the page before
    for (size_t k = 0; k < p.doc.pages.size(); ++k) {
        SCOPED_TRACE(k + 1);
        const PdfPage& page = p.doc.pages[k];
        EXPECT_EQ(page.count("Item"), 1);
        EXPECT_EQ(page.count("Detail"), 1);
        const QStringList rows = p.rowsByPage()[k];
        ASSERT_FALSE(rows.isEmpty());
        const double top = page.find(rows.first())[0].yMin;
        const auto next = page.find(QString("Section%1").arg(section + 1));
        if (!next.empty() && next[0].yMax <= top) {
            // It opens with the next section's own heading rows.
            EXPECT_EQ(page.count(QString("Heads%1").arg(section)), 0);
        } else {
            const auto heads = page.find(QString("Heads%1").arg(section));
            ASSERT_EQ(heads.size(), 1u);
            EXPECT_LE(heads[0].yMax, top);
        }
        for (int sec = section + 1; sec <= 3; ++sec)
            if (page.count(QString("Section%1").arg(sec)) > 0)
                section = sec;
    }
}
