// The printed page's routines and the page set-up's picture, without windows.
#include "print/PageSetup.h"
#include "print/PrintColumns.h"
#include "print/PrintDevice.h"
#include "core/App.h"
#include "support/PdfWords.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedPrompter.h"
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

// The maker's line keeps its seven points in a printout whose type was made smaller to fit.
TEST(PrintPage, FooterKeepsItsSizeInAPrintoutOfSmallerType)
{
    test::RecordingPrinter printer;
    auto dev = printer.device();
    dev->setFont({"DejaVu Sans", 10});
    dev->setFontScale(0.5);
    PrintPageFooter(*dev);
    EXPECT_DOUBLE_EQ(dev->fontScale(), 0.5);
    ASSERT_NE(printer.record.first("Vemo Investor Software"), nullptr);
    EXPECT_DOUBLE_EQ(printer.record.first("Vemo Investor Software")->font.pointSizeF(), 7);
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

// The margins stand where the page set-up's picture of the sheet shows them, each counted once:
// the printable area's own edges were counted again (the origin 600 twips inside them, the
// bottom limit a share of the printable height, not of the sheet, less the top margin again).
TEST(PrintPage, UnsetMarginsTakeThePlacesThePageSetUpFirstShows)
{
    const PageGeometry g = a4WithEdges();
    PrintState ps;  // nothing set
    const PrintArea a = printAreaFor(g, ps);
    EXPECT_EQ(a.top, 0);  // at the edge of the printable area
    EXPECT_EQ(a.left, 0);
    // 1000 picture units (3000 twips) inside the printable area's bottom and right edges.
    EXPECT_EQ(a.bottom, 15638 - 3000);
    EXPECT_EQ(a.right, 10706 - 3000);
    PagePicture pic;
    pic.showPage(g, ps);
    EXPECT_DOUBLE_EQ(pic.bottom, (600 + 15638) / 3.0 - 1000);
    EXPECT_DOUBLE_EQ(pic.right, (600 + 10706) / 3.0 - 1000);
    EXPECT_DOUBLE_EQ(pic.top, 200);
    EXPECT_DOUBLE_EQ(pic.left, 200);

    // Set: from the sheet's edges; the bottom and right as shares of the sheet.
    ps.PPTop = 1000;
    ps.PPLft = 700;
    ps.PPBot = 0.9f;
    ps.PPRht = 0.94f;
    const PrintArea set = printAreaFor(g, ps);
    EXPECT_EQ(set.top, 400);
    EXPECT_EQ(set.left, 100);
    EXPECT_EQ(set.bottom, qint32(std::nearbyint(16838 * double(0.9f) - 1000)));
    EXPECT_EQ(set.right, qint32(std::nearbyint(11906 * double(0.94f) - 700)));
    // A margin nearer the sheet's edge than the printer prints stands at the printer's edge.
    ps.PPTop = 100;
    ps.PPBot = 0.99f;
    const PrintArea near = printAreaFor(g, ps);
    EXPECT_EQ(near.top, 0);
    EXPECT_EQ(near.bottom, 15638);
    // A printable area that is not centred on the sheet.
    PageGeometry offCentre = g;
    offCentre.printableTop = 200;
    ps.PPTop = ps.PPLft = 0;
    ps.PPBot = ps.PPRht = 0;
    EXPECT_EQ(printAreaFor(offCentre, ps).top, 0);
    EXPECT_EQ(printAreaFor(offCentre, ps).bottom, 15638 - 3000);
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

namespace {

// A page `right` twips wide of a name column and figure columns (ending at their places),
// told one line of a long name and large figures and the headings given.
struct NameAndFigures {
    test::RecordingPrinter printer;
    std::unique_ptr<PrintDevice> dev = printer.device();
    PrintColumns cols;
    QString name = "DIVERSIFIED INDUSTRIAL LIMITED";
    QStringList figures;

    NameAndFigures(double right, int count, const QString& figure, const QStringList& headings = {},
                   const QString& security = {})
    {
        if (!security.isEmpty())
            name = security;
        dev->setFont({"DejaVu Sans", 10});
        std::vector<double> at{0};
        for (int k = 1; k <= count; ++k)
            at.push_back(std::nearbyint(right * (0.3 + 0.7 * k / count)));
        cols = PrintColumns(at, right, 0);
        std::vector<std::pair<int, QString>> line{{1, name}};
        for (int k = 0; k < count; ++k) {
            figures << figure;
            line.emplace_back(k + 2, figure);
        }
        cols.addLine(*dev, line, place, [](int c) { return c == 1; });
        dev->setFontBold(true);
        for (int k = 0; k < headings.size() && k < count; ++k)
            cols.addHeading(k + 2, {headings[k]}, place(k + 2), *dev);
        dev->setFontBold(false);
    }
    static TextPlace place(int c) { return {c == 1 ? TextPlace::Start : TextPlace::End, 0}; }
    // The line as printed: the name's lines and the figures at the fitted places.
    std::vector<LineText> printed(int* lines = nullptr)
    {
        std::vector<LineText> texts;
        LineText n{name, cols.x(1, dev->textWidth(name), place(1)), true, false};
        n.wrap = true;
        texts.push_back(n);
        for (int k = 0; k < figures.size(); ++k)
            texts.push_back({figures[k], cols.x(k + 2, dev->textWidth(figures[k]), place(k + 2)), false, true});
        const int n2 = FitLineTexts(*dev, texts, cols.at(cols.count()));
        if (lines)
            *lines = n2;
        return texts;
    }
};

} // namespace

// Where a page is too narrow for a report's texts, its headings wrap at their blanks, then its
// names take more lines, each down to its longest word; only where the figures alone do not
// fit does the type get smaller, and not below six points unless the figures need less still;
// whenever it is smaller the device keeps a note of the size and of the size the page turned
// would give (once only below six points, so that 8.7 points printed of 16 chosen went untold). Before,
// a long name or a heading set the size of the whole report (down to 3.8 points) and a name
// too long even then was cut.
TEST(PrintPage, HeadingsAndNamesTakeMoreLinesBeforeTheTypeGetsSmaller)
{
    const QStringList heads = {"Market Value Today", "Foreign Income 1", "Foreign Income 2"};
    struct Case {
        const char* what;
        double right;
        int figures;
        const char* figure;
        double least, most;  // the scale
        bool noted;
    } const cases[] = {
        {"all whole", 12000, 3, "123.45", 1, 1, false},
        {"headings and name wrapped", 6000, 3, "123456789.01", 1, 1, false},
        {"figures alone too wide: smaller, still readable", 7000, 6, "123456789.01", 0.6, 0.99, false},
        {"figures too wide even at six points", 5000, 10, "123456789.01", 0.25, 0.6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NameAndFigures t(c.right, c.figures, c.figure, heads);
        t.dev->setTurnedWidth(c.right * 16838 / 11906);  // the same margins on an A4 page turned
        t.cols.fitTo(*t.dev);
        EXPECT_GE(t.dev->fontScale(), c.least);
        EXPECT_LE(t.dev->fontScale(), c.most);
        EXPECT_EQ(t.cols.belowReadable(), c.noted);
        // Any type smaller than the font is noted for the user, readable or not.
        const PrintDevice::SmallType note = t.dev->takeSmallType();
        EXPECT_EQ(note.points > 0, t.dev->fontScale() < 1);
        if (c.noted)
            EXPECT_LT(note.points, PrintColumns::ReadablePoints);
        if (note.points > 0) {
            EXPECT_NEAR(note.points, 10 * t.dev->fontScale(), 0.01);
            EXPECT_EQ(note.orientation, 1);
            EXPECT_GT(note.turnedPoints, note.points);  // the landscape page holds it larger
        }
        // Every figure whole at its place, the name whole over its lines, nothing over another.
        int lines = 0;
        const std::vector<LineText> texts = t.printed(&lines);
        EXPECT_EQ((QStringList{texts[0].text} + texts[0].more).join(' '), t.name);
        EXPECT_EQ(lines > 1, c.right < 12000) << lines;
        for (size_t k = 1; k < texts.size(); ++k) {
            EXPECT_EQ(texts[k].text, c.figure);
            EXPECT_LE(texts[k - 1].x + t.dev->textWidth(texts[k - 1].text), texts[k].x + 0.5);
        }
        EXPECT_GE(t.cols.headingLines(), c.right < 12000 ? 2 : 1);
        for (int k = 2; k <= c.figures && k <= 4; ++k) {
            QStringList heading;
            for (int l = 0; l < t.cols.headingLines(); ++l)
                if (const QString h = t.cols.headingLine(k, l); !h.isEmpty())
                    heading << h;
            EXPECT_EQ(heading.join(' '), heads[k - 2]);
        }
    }
}

// Where the page holds the figures in readable type only with the name wrapped, and the sheets
// are counted, the one type that keeps the name on its line is taken, under six points as far
// as that asks, where it takes no more sheets; where it takes more, the readable type with the
// name wrapped. The name once took more lines than in that one type, which printed before.
TEST(PrintPage, ANameStandsOnItsLineInASmallerTypeWhereThatTakesNoMoreSheets)
{
    const QStringList heads = {"Market Value Today", "Foreign Income 1", "Foreign Income 2"};
    for (bool sheetMore : {false, true}) {
        SCOPED_TRACE(sheetMore ? "a sheet more in it" : "no more sheets");
        NameAndFigures t(7000, 6, "123456789.01", heads);
        const double readable = PrintColumns::ReadablePoints / 10;
        t.cols.fitTo(*t.dev, [&] { return sheetMore && t.dev->fontScale() < readable - 0.01 ? 3 : 2; });
        int lines = 0;
        const std::vector<LineText> texts = t.printed(&lines);
        EXPECT_EQ(lines == 1, !sheetMore) << lines;
        EXPECT_EQ(t.dev->fontScale() < readable - 0.01, !sheetMore) << t.dev->fontScale();
        EXPECT_GE(t.dev->fontScale(), PrintColumns::LeastPoints / 10);
        for (size_t k = 1; k < texts.size(); ++k)
            EXPECT_LE(texts[k - 1].x + t.dev->textWidth(texts[k - 1].text), texts[k].x + 0.5);
        const PrintDevice::SmallType note = t.dev->takeSmallType();
        EXPECT_NEAR(note.points, 10 * t.dev->fontScale(), 0.01);
        if (!sheetMore)
            EXPECT_EQ(note.cause, SmallTypeCause::Names);
    }
}

// The note of type smaller than chosen says what was too wide for the page: the figures, the
// column headings (the figures fit without them), or the names kept on their lines (the figures
// and headings alone would print larger). Every note said the figures.
TEST(PrintPage, SmallerTypeIsToldWithWhatWasTooWide)
{
    const QStringList shortHeads = {"Units", "Cost", "Value"};
    const QStringList wideHeads(6, "Imputationcreditsfranked");
    struct Case {
        const char* what;
        double right;
        int figures;
        const char* figure;
        QStringList heads;
        const char* name;
        SmallTypeCause cause;
    } const cases[] = {
        {"figures", 7000, 6, "123456789.01", shortHeads, "BHP", SmallTypeCause::Figures},
        {"headings", 7000, 6, "1.00", wideHeads, "BHP", SmallTypeCause::Headings},
        {"names", 8000, 6, "123456789.01", shortHeads, "DIVERSIFIED INDUSTRIAL LIMITED", SmallTypeCause::Names},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NameAndFigures t(c.right, c.figures, c.figure, c.heads, c.name);
        t.cols.fitTo(*t.dev);
        const PrintDevice::SmallType note = t.dev->takeSmallType();
        ASSERT_GT(note.points, 0);
        EXPECT_EQ(int(note.cause), int(c.cause));
    }
    const auto text = [](SmallTypeCause cause) { return SmallTypeText(7.1, 0, false, 0, true, cause); };
    EXPECT_EQ(text(SmallTypeCause::Figures), "The figures of this printout are too wide for the page at the printer "
                                             "fonts chosen: it is printed in 7.1 point type.");
    EXPECT_EQ(text(SmallTypeCause::Headings), "The column headings of this printout are too wide for the page at the "
                                              "printer fonts chosen: it is printed in 7.1 point type.");
    EXPECT_EQ(text(SmallTypeCause::Names), "The names of this printout are too wide for the page at the printer "
                                           "fonts chosen to stand each on one line: it is printed in 7.1 point type.");
    EXPECT_TRUE(SmallTypeText(6.3, 0, true, 0, true, SmallTypeCause::Headings)
                    .startsWith("The column headings of this printout are too wide for the page at the printer fonts "
                                "chosen, and a little smaller type keeps its last rows"));
}

// A heading centred on a band before its column (the valuation's "Profit/Loss") stands as far
// from it as the type it prints in asks: a larger type chosen never prints the report smaller.
// The band stayed as wide as at the size chosen, so 20 points printed smaller than 9.
TEST(PrintPage, ALargerTypeChosenNeverPrintsABandedReportSmaller)
{
    const auto printed = [](double points) {
        test::RecordingPrinter printer;
        auto dev = printer.device();
        dev->setFont({"DejaVu Sans", points});
        PrintColumns cols({1000, 2000, 3000, 4000, 5000}, 5000, 0);
        const auto end = [](int) { return TextPlace{TextPlace::End, 0}; };
        cols.addLine(*dev, {{1, "1234567.89"}, {2, "-1234567.89"}, {3, "(12.34%)"}, {4, "-1234567.89"}, {5, "(84.06%)"}},
                     end);
        const TextPlace band{TextPlace::Centre, -dev->textWidth("Profit/Loss") / 2};
        for (int c = 1; c <= 5; ++c)
            cols.addHeading(c, {"Profit/Loss"}, band, *dev);
        cols.fitTo(*dev);
        return cols.leastPrinted();
    };
    const double atNine = printed(9);
    EXPECT_LT(atNine, 9);  // the case: too wide at 9 points
    for (double points : {12.0, 16.0, 20.0})
        EXPECT_GE(printed(points), atNine - 0.05) << points;
}

// Headings whose words alone are too wide for their columns: the printout takes one type a
// little smaller for its figures, headings and names together, and its figures print no larger
// than that, whatever the printer's count of sheets: larger figures would need the headings
// smaller than that type prints them (the figures printed at the size chosen under headings of
// 5.9 points; then larger under headings of 6).
TEST(PrintPage, HeadingsTooWideInTheirWordsKeepTheFiguresInTheOneTypeWhateverTheSheets)
{
    const QStringList heads(6, "Imputation");
    // `sheets`: the sheets at the device's type, none where the printer does not count them.
    const auto fitted = [&](const std::function<int(const PrintDevice&)>& sheets) {
        auto t = std::make_unique<NameAndFigures>(6000, 6, "1.2", heads, "BHP");
        const PrintDevice& dev = *t->dev;
        t->cols.fitTo(*t->dev, sheets ? std::function<int()>([&] { return sheets(dev); }) : std::function<int()>());
        return t;
    };
    const auto one = fitted({});
    const double uniform = one->dev->fontScale();
    const double uniformHeadings = one->cols.leastPrinted();
    ASSERT_LT(uniform, 0.9);
    ASSERT_GT(uniform * 10, PrintColumns::ReadablePoints);
    for (const bool moreSheets : {false, true}) {
        SCOPED_TRACE(moreSheets ? "a sheet more" : "as many sheets");
        const auto t = fitted([&](const PrintDevice& dev) { return dev.fontScale() > uniform + 1e-9 && moreSheets ? 2 : 1; });
        EXPECT_DOUBLE_EQ(t->dev->fontScale(), uniform);
        EXPECT_GE(t->cols.leastPrinted(), uniformHeadings - 0.01);
        EXPECT_EQ(t->dev->takeSmallType().headingPoints, 0);
    }
}

// A name narrows to its longest word and no further: on pages narrower and narrower, every line
// of the name, its longest word whole among them, ends before the first figure begins; where
// the page cannot hold the word beside the figures the type gets smaller rather than the word
// running into them. The words are of 11 letters and of 33 (a word is what stands between
// blanks): a column as wide as only the start of a long word lets it run into the figures.
TEST(PrintPage, ANameColumnIsAtLeastAsWideAsItsLongestWord)
{
    const struct {
        const char* name;
        const char* word;
    } names[] = {{"DIVERSIFIED INDUSTRIAL LIMITED", "DIVERSIFIED"},
                 {"TELECOMMUNICATIONS-INFRASTRUCTURE HOLDINGS LIMITED", "TELECOMMUNICATIONS-INFRASTRUCTURE"}};
    for (const auto& n : names)
        for (double right = 3000; right <= 12000; right += 250) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(n.name).arg(right).toStdString());
            NameAndFigures t(right, 3, "123456789.01", {}, QString::fromLatin1(n.name));
            t.cols.fitTo(*t.dev);
            const std::vector<LineText> texts = t.printed();
            const QStringList lines = QStringList{texts[0].text} + texts[0].more;
            EXPECT_EQ(lines.join(' '), t.name);
            EXPECT_EQ(lines.filter(QString::fromLatin1(n.word)).size(), 1);
            for (const QString& line : lines)
                EXPECT_LE(texts[0].x + t.dev->textWidth(line), texts[1].x + 0.5) << line.toStdString();
        }
}

// Figures of neighbouring columns on different lines (a debit on one, a credit on the next)
// keep clear of each other, so that each column reads as one: the bank statement's debits
// once ended under its credits.
TEST(PrintPage, TheFiguresOfAColumnKeepClearOfTheNextColumnsOnEveryLine)
{
    test::RecordingPrinter printer;
    auto dev = printer.device();
    dev->setFont({"DejaVu Sans", 9});
    PrintColumns cols({0, 4000, 4800, 6000}, 9000, 0);
    const auto place = [](int c) { return TextPlace{c == 1 ? TextPlace::Start : TextPlace::End, 0}; };
    const QString debit = "987654321.00", credit = "123456789.00", balance = "1111111110.00";
    cols.addLine(*dev, {{1, "Purchase of shares"}, {2, debit}, {4, balance}}, place);
    cols.addLine(*dev, {{1, "Deposit"}, {3, credit}, {4, balance}}, place);
    cols.fitTo(*dev);
    const double gap = dev->textWidth(" ");
    EXPECT_GE(cols.x(3, dev->textWidth(credit), place(3)), cols.at(2) + gap);
    EXPECT_GE(cols.x(4, dev->textWidth(balance), place(4)), cols.at(3) + gap);
    EXPECT_DOUBLE_EQ(dev->fontScale(), 1);
}

// The user is told of type below the readable size after the printout, with the size the
// landscape page would give where the page was portrait, once for the copies of a print
// command; nothing is said otherwise.
TEST(PrintPage, SmallTypeIsToldWithTheSizeTheLandscapePageGives)
{
    App app;
    ScriptedPrompter prompter;
    app.prompter = &prompter;
    test::RecordingPrinter printer;
    auto dev = printer.device();
    TellSmallType(app, *dev);
    EXPECT_TRUE(prompter.shown.isEmpty());

    dev->noteSmallType({4.6, 6.9, 1});
    dev->noteSmallType({5.2, 7.5, 1});  // a larger size later in the same printout
    TellSmallType(app, *dev);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].title, "Print");
    EXPECT_EQ(prompter.shown[0].text, SmallTypeText(4.6, 6.9));
    EXPECT_TRUE(prompter.shown[0].text.contains("4.6 point type")) << prompter.shown[0].text.toStdString();
    EXPECT_TRUE(prompter.shown[0].text.contains("landscape page holds it in 6.9 point type"));

    dev->noteSmallType({4.6, 6.9, 1});  // the next copy of the same command
    TellSmallType(app, *dev);
    EXPECT_EQ(prompter.shown.size(), 1);

    dev->noteSmallType({4.6, 3.1, 2});  // printed landscape already
    TellSmallType(app, *dev);
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown[1].text, SmallTypeText(4.6, 0));
    EXPECT_FALSE(prompter.shown[1].text.contains("landscape"));
    TellSmallType(app, *dev);  // taken
    EXPECT_EQ(prompter.shown.size(), 2);

    // Column headings printed smaller than the figures are told as what they are: a note of the
    // headings alone, and one of the figures, make one message.
    dev->noteSmallType({0, 0, 2, false, 6.4});
    dev->noteSmallType({9.8, 0, 2});
    TellSmallType(app, *dev);
    ASSERT_EQ(prompter.shown.size(), 3);
    EXPECT_EQ(prompter.shown[2].text, SmallTypeText(9.8, 0, false, 6.4));
    EXPECT_TRUE(prompter.shown[2].text.endsWith("it is printed in 9.8 point type. Its column headings are printed in "
                                                "6.4 point type."))
        << prompter.shown[2].text.toStdString();
    EXPECT_EQ(SmallTypeText(0, 0, false, 6.4), "The column headings of this printout are too wide for the page at the "
                                               "printer fonts chosen: they are printed in 6.4 point type.");

    // Type made smaller for the figures and then for the page gives both reasons.
    const QString both = SmallTypeText(6.3, 0, true, 0, true);
    EXPECT_TRUE(both.contains("too wide for the page") && both.contains("last rows")) << both.toStdString();
    EXPECT_FALSE(SmallTypeText(6.3, 0, true, 0, false).contains("too wide"));
    EXPECT_EQ(SmallTypeText(9.9, 0, false, 0, true, SmallTypeCause::Figures, true),
              "The figures of this printout are too wide for the page at the printer fonts chosen, and a little "
              "smaller type takes fewer sheets: it is printed in 9.9 point type.");

    // A landscape page that holds it in what reads as the same size is not offered.
    EXPECT_FALSE(SmallTypeText(5.98, 6.02).contains("landscape"));
    EXPECT_TRUE(SmallTypeText(5.9, 6.02).contains("landscape page holds it in 6.0 point type"));
}
