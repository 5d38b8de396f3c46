// The printed page's routines and the page set-up's picture, without windows.
#include "print/PageSetup.h"
#include "print/PrintDevice.h"
#include "support/PdfWords.h"
#include "support/TempDir.h"
#include <gtest/gtest.h>
#include <cmath>

using namespace vemo;

namespace {
// A4 portrait in twips, with a printable area 600 twips in from each edge.
PageGeometry a4WithEdges()
{
    return {11906, 16838, 11906 - 1200, 16838 - 1200};
}
} // namespace

TEST(PrintPage, LinesPerPageCountWholeLineStepsDownToTheBottom)
{
    TestFolder dir;
    auto dev = PrintDevice::pdf(dir.file("x.pdf"));
    dev->setFont({"DejaVu Sans", 10});
    const int step = printerLineStep(*dev);
    // Line step = height of "R" rounded, times 1.3, rounded.
    EXPECT_EQ(step, int(std::nearbyint(std::nearbyint(dev->textHeight("R")) * 1.3)));
    ASSERT_GT(step, 100);

    dev->setCurrentY(0);
    EXPECT_EQ(GetPrinterLinesPerPage(*dev, 40 * step), 40);
    EXPECT_EQ(GetPrinterLinesPerPage(*dev, 40 * step + step - 1), 40);  // a part line does not count
    dev->setCurrentY(10 * step);
    EXPECT_EQ(GetPrinterLinesPerPage(*dev, 40 * step), 30);
    dev->setCurrentY(40 * step);
    EXPECT_EQ(GetPrinterLinesPerPage(*dev, 40 * step), 0);
    dev->setCurrentY(43 * step);
    EXPECT_EQ(GetPrinterLinesPerPage(*dev, 40 * step), -3);  // already below the bottom
}

TEST(PrintPage, FooterPrintsSmallBoldItalicAndRestoresTheFont)
{
    TestFolder dir;
    const QString path = dir.file("f.pdf");
    {
        auto dev = PrintDevice::pdf(path);
        dev->setFont({"DejaVu Sans", 11, false, false});
        dev->setCurrentY(1000);
        const double y = dev->currentY();
        PrintPageFooter(*dev);
        EXPECT_EQ(dev->font().size, 11);
        EXPECT_FALSE(dev->font().bold);
        EXPECT_FALSE(dev->font().italic);
        EXPECT_GT(dev->currentY(), y);  // on to the next line
        EXPECT_EQ(dev->currentX(), 0);
        EXPECT_TRUE(dev->endDoc());
    }
    const PdfDoc doc = readPdfWords(path);
    ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].text(), "Vemo Investor Software");
    const PdfWord w = doc.pages[0].words[0];
    EXPECT_LT(w.yMax - w.yMin, 10);  // 7 point
    EXPECT_LT(w.xMin, 1);            // at the left edge
}

TEST(PrintPage, DeviceRunsOnToANewPageAtTheBottomOfThePrintableArea)
{
    TestFolder dir;
    const QString path = dir.file("o.pdf");
    {
        auto dev = PrintDevice::pdf(path);
        dev->setFont({"DejaVu Sans", 10});
        const int lines = int(dev->scaleHeight() / dev->textHeight()) + 5;
        for (int i = 0; i < lines; ++i)
            dev->print(QString("L%1").arg(i));
        EXPECT_EQ(dev->page(), 2);
        EXPECT_TRUE(dev->endDoc());
    }
    EXPECT_EQ(readPdfWords(path).pages.size(), 2u);
}

TEST(PrintPage, UnsetMarginsTakeThePlacesThePageSetUpFirstShows)
{
    const PageGeometry g = a4WithEdges();
    PrintState ps;  // nothing set
    const PrintArea a = printAreaFor(g, ps);
    EXPECT_EQ(a.top, 600);   // the edge of the printable area
    EXPECT_EQ(a.left, 600);
    // 1000 picture units (3000 twips) inside the printable height and width.
    PagePicture pic;
    pic.showPage(g, ps);
    EXPECT_DOUBLE_EQ(pic.bottom, (16838 - 1200) / 3.0 - 1000);
    EXPECT_DOUBLE_EQ(pic.right, (11906 - 1200) / 3.0 - 1000);
    EXPECT_DOUBLE_EQ(pic.top, 200);
    EXPECT_DOUBLE_EQ(pic.left, 200);

    ps.PPTop = 1000;
    ps.PPLft = 700;
    ps.PPBot = 0.9f;
    ps.PPRht = 0.94f;
    const PrintArea set = printAreaFor(g, ps);
    EXPECT_EQ(set.top, 1000);
    EXPECT_EQ(set.left, 700);
    EXPECT_EQ(set.bottom, qint32(std::nearbyint(15638 * double(0.9f) - 1000)));  // B = height x PPBot - PPTop
    EXPECT_EQ(set.right, qint32(std::nearbyint(10706 * double(0.94f) - 700)));   // R = width x PPRht - PPLft
}

TEST(PrintPage, PictureDragRules)
{
    PagePicture pic;
    PrintState ps;
    ps.PPTop = 600;   // top at 200
    ps.PPLft = 600;   // left at 200
    pic.showPage(a4WithEdges(), ps);
    EXPECT_EQ(pic.title(), "Printer Page (Portrait)");

    // Within 15 units of both the top and the left line: the left line moves.
    pic.mouseDown(215, 185);
    EXPECT_EQ(pic.lineTaken(), 'L');
    EXPECT_TRUE(pic.dragging());
    EXPECT_TRUE(pic.mouseMove(400, 500));
    EXPECT_TRUE(pic.changed());
    // Beyond the edge the line stays at its last place inside.
    EXPECT_FALSE(pic.mouseMove(pic.width() + 10, 500));
    pic.mouseUp();
    EXPECT_DOUBLE_EQ(pic.left, 400);
    EXPECT_DOUBLE_EQ(pic.top, 200);
    EXPECT_FALSE(pic.dragging());

    // The top line alone.
    pic.mouseDown(1000, 190);
    EXPECT_EQ(pic.lineTaken(), 'T');
    pic.mouseMove(1000, 300);
    pic.mouseUp();
    EXPECT_DOUBLE_EQ(pic.top, 300);

    // 16 units away from every line: no drag, changed flag as it was.
    pic.setChanged(false);
    pic.mouseDown(1000, 316);
    EXPECT_EQ(pic.lineTaken(), 0);
    EXPECT_FALSE(pic.mouseMove(1000, 600));
    EXPECT_FALSE(pic.changed());
}

TEST(PrintPage, DefaultMarginsAreStoredAsThePageSetUpWritesThem)
{
    PagePicture pic;
    pic.showPage(a4WithEdges(), PrintState{});
    pic.defaultMargins();
    EXPECT_TRUE(pic.changed());
    PrintState ps;
    pic.storeInto(ps);
    EXPECT_EQ(ps.PPTop, qint32(std::nearbyint(3 * 0.05 * 16838 / 3)));  // 842
    EXPECT_EQ(ps.PPLft, qint32(std::nearbyint(3 * 0.05 * 11906 / 3)));  // 595
    EXPECT_FLOAT_EQ(ps.PPBot, 0.9f);
    EXPECT_FLOAT_EQ(ps.PPRht, 0.94f);
}

TEST(PrintPage, MarginReductionAnswers)
{
    const struct {
        std::optional<QString> answer;
        qint16 lines;
    } cases[] = {
        {"12", 12}, {"1", 1}, {"25", 25}, {"0", 8}, {"26", 8}, {"letters", 8}, {"", 8},
        {std::nullopt, 8}, {"3.5", 4}, {"2.5", 2}, {" 7 ", 7}, {"99999", 8}, {"-3", 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMarginLines(c.answer), c.lines) << c.answer.value_or("<cancel>").toStdString();
}

TEST(PrintPage, NumbersAreWrittenInTheStandardForm)
{
    EXPECT_EQ(SingleStr(0.9f), " .9");
    EXPECT_EQ(SingleStr(0.94f), " .94");
    EXPECT_EQ(SingleStr(0), " 0");
    EXPECT_EQ(SingleStr(1), " 1");
}

TEST(PrintPage, LineTextsAreFittedToTheirColumnsWithoutOverprinting)
{
    TestFolder dir;
    auto dev = PrintDevice::pdf(dir.file("x.pdf"));
    dev->setFont({"DejaVu Sans", 10});
    const double gap = dev->textWidth(" ");
    const double units = 3000, value = 4000;  // right edges of two amount columns
    auto amount = [&](const QString& t, double edge) { return LineText{t, edge - dev->textWidth(t), false, true}; };

    // A long name runs into the units: cut a blank before them; the units keep their place.
    std::vector<LineText> row{{"AUSTRALIAN FOUNDATION INVESTMENT CO", 0, true, false}, amount("200", units),
                              amount("1234.00", value)};
    FitLineTexts(*dev, row, 9000);
    EXPECT_TRUE(QString("AUSTRALIAN FOUNDATION INVESTMENT CO").startsWith(row[0].text));
    EXPECT_FALSE(row[0].text.isEmpty());
    EXPECT_LE(row[0].x + dev->textWidth(row[0].text), row[1].x - gap);
    EXPECT_EQ(row[1].text, "200");
    EXPECT_DOUBLE_EQ(row[1].x, units - dev->textWidth("200"));
    EXPECT_EQ(row[2].text, "1234.00");

    // A label runs on over empty columns up to the next text, and at the end of the line up
    // to the right edge.
    std::vector<LineText> totals{{"Current Holdings Totals :", 0, true, false}, amount("2734.57", value)};
    FitLineTexts(*dev, totals, 9000);
    EXPECT_EQ(totals[0].text, "Current Holdings Totals :");
    std::vector<LineText> last{{"A NAME TOO LONG FOR THE PAGE", 0, true, false}};
    FitLineTexts(*dev, last, 1500);
    EXPECT_LE(dev->textWidth(last[0].text), 1500);
    EXPECT_TRUE(QString("A NAME TOO LONG FOR THE PAGE").startsWith(last[0].text));

    // An amount wider than its room shows "#" rather than figures over the one before it.
    std::vector<LineText> wide{amount("200", units), amount("123456789012.00", units + 500)};
    FitLineTexts(*dev, wide, 9000);
    EXPECT_EQ(wide[0].text, "200");
    EXPECT_FALSE(wide[1].text.isEmpty());
    EXPECT_EQ(wide[1].text, QString(wide[1].text.size(), '#'));
    EXPECT_GE(wide[1].x, units + gap);
    EXPECT_DOUBLE_EQ(wide[1].x + dev->textWidth(wide[1].text), units + 500);
}

// A note of what a report left out is printed whole, over as many lines as it takes: its words
// as they stand, a path too long for a line broken after a folder, a word without one where the
// line ends; never cut short, and never wider than the line.
TEST(PrintPage, ANoteRowIsBrokenIntoLinesAndNeverCut)
{
    TestFolder dir;
    auto dev = PrintDevice::pdf(dir.file("x.pdf"));
    dev->setFont({"DejaVu Sans", 10});
    const QString path = "/media/user/Synced Drive/Investments/Portfolios/Family Trust/DORI3.EQY";
    const QString word = QString(60, 'W');
    struct Case {
        const char* name;
        QString text;
        double width;
    } const cases[] = {
        {"one line", "1 file left out of the total above", 9000},
        {"words over two lines", "Left out, as it cannot be read now (neither shown nor counted in any total):", 3000},
        {"a path", path, 2500},
        {"a word without a folder in it", word, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet s;
        s.setText(1, 2, c.text);  // from whatever column it stands in
        s.setNoteRow(1);
        const QStringList lines = NoteLines(*dev, s, 1, c.width);
        ASSERT_FALSE(lines.isEmpty());
        for (const QString& l : lines) {
            EXPECT_LE(dev->textWidth(l), c.width) << l.toStdString();
            EXPECT_FALSE(l.startsWith(' ') || l.endsWith(' ')) << l.toStdString();
        }
        // Nothing lost: the lines are the text, broken at its blanks or inside a long word.
        QString joined;
        for (const QString& l : lines)
            joined += (joined.isEmpty() || c.text[joined.size()] != ' ' ? QString() : QStringLiteral(" ")) + l;
        EXPECT_EQ(joined, c.text);
        EXPECT_EQ(lines.size() > 1, dev->textWidth(c.text) > c.width);
    }
    // A path of no blanks breaks after a folder separator.
    Sheet s;
    s.setText(1, 1, QString(path).remove(' '));
    for (const QString& l : NoteLines(*dev, s, 1, 2500).mid(0, 1))
        EXPECT_TRUE(l.endsWith('/')) << l.toStdString();
}
