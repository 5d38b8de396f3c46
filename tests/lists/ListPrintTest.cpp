// The printed transaction listing and adjustments list, printed into PDF files and read back.
#include "lists/TransListPrint.h"
#include "core/Format.h"
#include "print/PrintDevice.h"
#include "print/PrinterFonts.h"
#include "support/PdfWords.h"
#include "support/RecordingPrinter.h"
#include "support/TransListFixture.h"
#include <QFontDatabase>
#include <QFontMetricsF>
#include <cmath>
#include <map>

using namespace vemo;
using namespace vemo::testing;

namespace {

class ListPrint : public TransListFixture {
protected:
    QStringList jobFiles;
    NewPrintJob jobs = [this] {
        jobFiles << path(QStringLiteral("job%1.pdf").arg(jobFiles.size() + 1));
        return PrintDevice::pdf(jobFiles.last());
    };

    ListPrint()
    {
        app.print.PrnMarginLines = 2;
        app.print.RepOrient = 1;
        AsxRecord a;
        a.Code = QStringLiteral("A");
        a.SecName = QStringLiteral("ALPHA MINING");
        writeRecords(path(QStringLiteral("ASXCodes.lst")), std::vector<AsxRecord>{a});
        writeTrades({trade("A", "20030801", "B", 1000, 2.00, 29.95, 2.99, 2032.94, 1000)});
        writeDivs({dividend("A", "20040301", 70, 30), dividend("B", "20040301", 11, 0)});
    }
    void writeTrail(const QByteArray& text) { dir.write(QStringLiteral("DORI3.ADJ"), text); }
    ListingRequest request(bool trades, bool dividends, bool adjustments) const
    {
        ListingRequest r;
        r.PrnTrades = trades;
        r.PrnDivs = dividends;
        r.PrnAdjs = adjustments;
        r.adjPath = path(QStringLiteral("DORI3.ADJ"));
        return r;
    }
    // The words of a page run together: a line printed a character at a time may come back
    // as words of any length.
    static QString packed(const PdfPage& p) { return p.text().remove(QLatin1Char(' ')); }
    static PdfDoc read(const QString& file)
    {
        PdfDoc d = readPdfWords(file);
        EXPECT_TRUE(d.error.isEmpty()) << d.error.toStdString();
        return d;
    }
};

} // namespace

TEST_F(ListPrint, ThreeSectionsTheDividendsInALandscapeJobOfTheirOwn)
{
    writeTrail("EQUITY ADJUSTMENT  A   Bonus issue 1 for 10\r\n\r\n   Units before     1000\r\n");
    open();
    shell.panel = app.print.SavedPanel = QStringLiteral("Growth Fund");  // as the print dialog keeps it
    const ListingResult r = PrintTransList(app, trading, divs, request(true, true, true), jobs);
    EXPECT_TRUE(r.printed);
    ASSERT_EQ(jobFiles.size(), 2);
    const PdfDoc first = read(jobFiles[0]);
    ASSERT_EQ(first.pages.size(), 1u);
    const PdfPage& p1 = first.pages[0];
    EXPECT_LT(p1.width, p1.height);  // RepOrient portrait
    EXPECT_EQ(p1.lineOf("LISTING"), (QStringList{"TRANSACTION", "LISTING", "Page", "1"}));
    EXPECT_EQ(p1.count("TRADING"), 1);
    EXPECT_GE(p1.lineOf("ALPHA").size(), 2);
    EXPECT_EQ(p1.lineOf("ALPHA").mid(0, 3), (QStringList{"A", "ALPHA", "MINING"}));
    EXPECT_EQ(p1.count("2032.94"), 4);  // the trade, its code total, TOTALS and Total BUYS
    EXPECT_EQ(p1.lineOf("Investor"), (QStringList{"Vemo", "Investor", "Software"}));

    const PdfDoc second = read(jobFiles[1]);
    ASSERT_EQ(second.pages.size(), 2u);
    const PdfPage& p2 = second.pages[0];
    EXPECT_GT(p2.width, p2.height);
    EXPECT_EQ(p2.lineOf("LISTING"), (QStringList{"TRANSACTION", "LISTING", "Page", "2"}));
    EXPECT_EQ(p2.lineOf("RECEIVED"), (QStringList{"DIVIDENDS", "RECEIVED"}));
    EXPECT_EQ(p2.count("100.00"), 2);  // A's dividend and its total; TOTALS is 111.00
    EXPECT_EQ(p2.count("111.00"), 1);
    const PdfPage& p3 = second.pages[1];
    EXPECT_EQ(p3.lineOf("LISTING"), (QStringList{"TRANSACTION", "LISTING", "Page", "3"}));
    EXPECT_EQ(p3.count("ADJUSTMENTS"), 1);
    EXPECT_EQ(p3.count("Bonus"), 1);
    EXPECT_EQ(p3.count("1000"), 1);
    EXPECT_EQ(p3.count("Software"), 1);
    EXPECT_EQ(shell.panel, QString("Growth Fund"));  // given back after "PRINTING  -  WAIT"
}

TEST_F(ListPrint, OnlyTheSelectedDividendRowsPrint)
{
    open();
    ListingRequest req = request(false, true, false);
    req.selectedOnly = true;
    req.firstRow = 4;  // B's dividend and its total
    req.lastRow = 5;
    PrintTransList(app, trading, divs, req, jobs);
    ASSERT_EQ(jobFiles.size(), 2);  // the first job prints nothing
    EXPECT_FALSE(QFile::exists(jobFiles[0]));
    const PdfDoc d = read(jobFiles[1]);
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_EQ(d.pages[0].lineOf("LISTING").mid(2), (QStringList{"Page", "1"}));
    EXPECT_EQ(d.pages[0].count("11.00"), 4);  // B's amount received and franked, and its total
    EXPECT_EQ(d.pages[0].count("100.00"), 0);
    EXPECT_EQ(d.pages[0].count("Software"), 1);
}

// Rows marked deleted were printed like live ones while the printed totals left them out:
// they print as the lists show them, struck through in grey, and the totals stay without them.
TEST_F(ListPrint, RowsMarkedDeletedPrintStruckThroughAndOutOfTheTotals)
{
    EqyRecord gone = trade("A", "20040115", "B", 300, 2.00, 10, 1, 611.00, 300);
    gone.RecStatus = QString::fromLatin1(RecDeleted);
    gone.Details = QStringLiteral("KEYED TWICE");
    writeTrades({trade("A", "20030801", "B", 1000, 2.00, 29.95, 2.99, 2032.94, 1000), gone});
    DivRecord goneDiv = dividend("A", "20040315", 50, 0);
    goneDiv.RecStatus = QString::fromLatin1(RecDeleted);
    writeDivs({dividend("A", "20040301", 70, 30), goneDiv});
    open();
    test::RecordingPrinter printer;
    const NewPrintJob recorded = [&printer] { return printer.device(); };
    ASSERT_TRUE(PrintTransList(app, trading, divs, request(true, true, false), recorded).printed);
    const test::PrintRecord& rec = printer.record;
    const QColor grey = QColor::fromRgba(ListDeletedGrey);
    auto containing = [&rec](const QString& t) -> const test::PrintedText* {
        for (const test::PrintedText& p : rec.texts)
            if (p.text.contains(t))
                return &p;
        return nullptr;
    };
    auto struckGrey = [&](const QString& t) {
        const test::PrintedText* p = containing(t);
        return p && p->font.strikeOut() && p->colour == grey;
    };
    EXPECT_TRUE(struckGrey("611.00"));       // the deleted trade's figures
    EXPECT_TRUE(struckGrey("KEYED TWICE"));  // and its detail line
    EXPECT_TRUE(struckGrey("50.00"));        // the deleted dividend
    // The live rows, the code heading and the totals (the live figures alone) are plain.
    for (const QString& t : {QStringLiteral("2032.94"), QStringLiteral("100.00"), QStringLiteral("TOTALS")}) {
        ASSERT_GE(rec.count(t), 2) << t.toStdString();
        for (const test::PrintedText& p : rec.find(t))
            EXPECT_FALSE(p.font.strikeOut()) << t.toStdString();
    }
    EXPECT_EQ(rec.count("611.00"), 1);  // in no total
    EXPECT_EQ(rec.count("50.00"), 2);   // received and franked, in no total
    for (const test::PrintedText& p : rec.find("50.00"))
        EXPECT_TRUE(p.font.strikeOut() && p.colour == grey);
    const test::PrintedText* heading = containing("ALPHA MINING");
    ASSERT_TRUE(heading);
    EXPECT_FALSE(heading->font.strikeOut());
}

TEST_F(ListPrint, AdjustmentsWithoutATrailSayThereAreNone)
{
    open();
    PrintTransList(app, trading, divs, request(false, false, true), jobs);
    ASSERT_EQ(jobFiles.size(), 1);
    const PdfDoc d = read(jobFiles[0]);
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_EQ(d.pages[0].lineOf("adjustments"),
              (QStringList{"There", "are", "no", "adjustments", "for", "this", "portfolio"}));
    EXPECT_EQ(d.pages[0].count("Software"), 0);
}

TEST_F(ListPrint, NoFontTwoNoListing)
{
    open();
    app.print.Font2Name.clear();
    const ListingResult r = PrintTransList(app, trading, divs, request(true, true, true), jobs);
    EXPECT_FALSE(r.printed);
    EXPECT_TRUE(jobFiles.isEmpty());
    EXPECT_EQ(prompter.messages(), QStringList{"Font2 has to be set before the report can be printed.\r\n"
                                                "Select Fonts for both Font1 and Font2 then retry."});
    EXPECT_EQ(prompter.lastMessage()->title, QString("Font2"));
}

TEST_F(ListPrint, TheAdjustmentsListRunsOnToNewPagesUnderItsHeading)
{
    QByteArray trail;
    for (int i = 1; i <= 120; ++i)
        trail += QByteArray("Line ") + QByteArray::number(i) + "   WWW   iii\r\n";
    writeTrail(trail);
    const QString file = path(QStringLiteral("adj.pdf"));
    auto dev = PrintDevice::pdf(file);
    const ListingResult r = PrintAdjustments(app, *dev, path(QStringLiteral("DORI3.ADJ")));
    EXPECT_TRUE(r.printed);
    const PdfDoc d = read(file);
    ASSERT_GE(d.pages.size(), 2u);
    EXPECT_EQ(r.pages, int(d.pages.size()));
    for (const PdfPage& p : d.pages) {
        EXPECT_EQ(p.count("ADJUSTMENTS"), 1);
        EXPECT_EQ(p.count("Growth"), 1);
    }
    EXPECT_EQ(d.pages[1].lineOf("Page").mid(0, 2), (QStringList{"Page", "2"}));
    int lines = 0;
    for (const PdfPage& p : d.pages)
        lines += int(packed(p).count(QStringLiteral("WWWiii")));
    EXPECT_EQ(lines, 120);
    EXPECT_TRUE(packed(d.pages[0]).contains("Line1WWWiiiLine2WWWiii"));
}

// The trail lines its columns up with blanks, a character to a cell of the width of "E". Each
// word prints whole, as one text (placed a letter to a cell, "EQUITY" read "EQUI TY" in a
// proportional face): a word from where its first letter's cell puts it, a figure or date
// ending where its last letter's cell ends it, so that a column's figures end together; a word
// after a wide one ("WWWWW:") moves on as far as it needs, and none prints over another.
TEST_F(ListPrint, TrailWordsPrintWholeInTheirColumns)
{
    app.print.Font2Name = QStringLiteral("Liberation Sans");
    writeTrail("EQUITY ADJUSTMENT  A   Bonus issue\r\n"
               "OLD   1/07/2003   12,500,000\r\n"
               "NEW   1/07/2003      111,000\r\n"
               "WWWWW: iiiii:\r\n");
    test::RecordingPrinter printer;
    auto dev = printer.device();
    PrintAdjustments(app, *dev, path(QStringLiteral("DORI3.ADJ")));
    const auto one = [&](const QString& text) {
        const auto found = printer.record.find(text);
        EXPECT_EQ(found.size(), 1u) << text.toStdString();
        return found.empty() ? test::PrintedText{} : found.front();
    };
    for (const char* word : {"EQUITY", "ADJUSTMENT", "Bonus", "issue", "OLD", "NEW", "WWWWW:", "iiiii:"})
        one(QString::fromLatin1(word));
    const QFontMetricsF fm(one("OLD").font, &printer.paintDevice());
    const double e = fm.horizontalAdvance(QStringLiteral("E")) * PrintDevice::TwipsPerInch / 1200;
    const auto end = [](const test::PrintedText& t) { return t.x + t.width; };
    // Texts start in their cells; figures and dates end at their column's end.
    EXPECT_NEAR(one("ADJUSTMENT").x - one("EQUITY").x, 7 * e, e / 2);
    EXPECT_NEAR(end(one("12,500,000")), end(one("111,000")), 2);
    const auto dates = printer.record.find(QStringLiteral("1/07/2003"));
    ASSERT_EQ(dates.size(), 2u);
    EXPECT_NEAR(end(dates[0]), end(dates[1]), 2);
    EXPECT_GE(one("iiiii:").x, end(one("WWWWW:")) + fm.horizontalAdvance(' ') * PrintDevice::TwipsPerInch / 1200 - 1);
}

// In each face the page set-up offers first, a reader of the paper reads every word of the trail
// as the one word it is: "EQUI TY", "un i t s" and "B o n u s  i s s u e" read as two and more
// in Liberation Sans and Serif.
TEST_F(ListPrint, EveryWordOfTheTrailReadsAsOneWordInEachFace)
{
    // As an adjustment writes it, its columns lined up with blanks.
    const QStringList trail{"EQUITY ADJUSTMENT  CBA   Bonus issue 1 for 10 on 1,250,000 units",
                            "Trans   Date    Holding      Bought UnitPrice     Costs      Tot.Cost",
                            "OLD",
                            "  01/07/2003 12,500,000  12,500,000    9.8765 98,765.43",
                            "                                                       123,456,789.01",
                            "NEW",
                            "  01/07/2003 13,750,000  13,750,000    8.9786 98,765.43",
                            "                                                       123,456,789.01"};
    writeTrail((trail.join("\r\n") + "\r\n").toLatin1());
    QStringList words;
    for (const QString& line : trail)
        words += line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    words.sort();
    for (const QString& offered : PreferredPrinterFaces()) {
        const QString face = FindFontFace(offered, QFontDatabase::families());
        ASSERT_FALSE(face.isEmpty()) << offered.toStdString();
        SCOPED_TRACE(face.toStdString());
        app.print.Font2Name = face;
        const QString file = path(QStringLiteral("adj.pdf"));
        {
            auto dev = PrintDevice::pdf(file);
            ASSERT_TRUE(PrintAdjustments(app, *dev, path(QStringLiteral("DORI3.ADJ"))).printed);
        }
        const PdfDoc d = read(file);
        ASSERT_EQ(d.pages.size(), 1u);
        QStringList read;
        for (const PdfWord& w : d.pages[0].words)
            read << w.text;
        // The heading's words aside: the page number, the portfolio's name, the list's title.
        for (const char* heading : {"Page", "1", "Growth", "Fund", "EQUITY", "ADJUSTMENTS", "Vemo", "Investor", "Software"})
            read.removeOne(QString::fromLatin1(heading));
        read.sort();
        EXPECT_EQ(read, words);
    }
}

// A large type fills its sheets: the margin reduction (8 lines) counted in lines of the type
// chosen took 240 of a landscape sheet's 595 points at 20 points, and the listing's dividends
// took a sheet for a code's title and a dividend. At every size the sheets grow only as the
// lines do.
TEST_F(ListPrint, ALargeTypeFillsItsSheets)
{
    std::vector<DivRecord> many;
    for (int k = 0; k < 60; ++k)
        many.push_back(dividend(QStringLiteral("C%1").arg(k / 3, 2, 10, QLatin1Char('0')).toLatin1().constData(),
                                QStringLiteral("200403%1").arg(k % 3 + 10).toLatin1().constData(), 70 + k, 30));
    writeDivs(many);
    open();
    app.print.PrnMarginLines = 8;
    app.print.RepOrient = 2;
    std::map<int, int> sheets;
    for (const int points : {9, 12, 16, 20}) {
        SCOPED_TRACE(points);
        app.print.Font2Size = QString::number(points);
        jobFiles.clear();
        ASSERT_TRUE(PrintTransList(app, trading, divs, request(false, true, false), jobs).printed);
        sheets[points] = int(read(jobFiles.last()).pages.size());
    }
    for (const auto& [points, count] : sheets)
        EXPECT_LE(count, std::ceil(sheets[9] * 1.5 * points / 9)) << points << " points: " << count << " sheets";
}

TEST_F(ListPrint, FontSizeAdvice)
{
    struct Case {
        const char* size;
        bool asked;
        MsgAnswer answer;
        const char* after;
    } cases[] = {{"0", false, MsgAnswer::Yes, "8"},  {"8", false, MsgAnswer::Yes, "8"},
                 {"9", false, MsgAnswer::Yes, "9"},  {"10", true, MsgAnswer::Yes, "9"},
                 {"7", true, MsgAnswer::No, "7"},    {"7.5", false, MsgAnswer::Yes, "7.5"},
                 {"12", true, MsgAnswer::No, "12"}};
    for (const Case& c : cases) {
        prompter.clear();
        prompter.answers = {c.answer};
        app.print.Font2Size = QString::fromLatin1(c.size);
        AdviseFont2Size(app);
        EXPECT_EQ(prompter.messages().size(), c.asked ? 1 : 0) << c.size;
        EXPECT_EQ(app.print.Font2Size, QString::fromLatin1(c.after)) << c.size;
        prompter.answers.clear();
    }
    prompter.clear();
    app.print.Font2Size = QStringLiteral("12");
    // Kept once: not asked again.
    AdviseFont2Size(app);
    EXPECT_TRUE(prompter.messages().isEmpty());
    app.print.Font2SizeKept.clear();
    AdviseFont2Size(app);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastMessage()->text, QString("You have selected a Font size of 12. This report is best printed "
                                                    "with a Font size of 9\r\nDo you wish to change the fontsize to 9 ?"));
    EXPECT_EQ(prompter.lastMessage()->title, QString("Font 2"));
}

// The size question with what each part of a printout prints in at a size (each part as large
// as its page holds it, `fits`, and never larger than the size): it proposes 9 where a part prints
// at 9 and otherwise the largest type a part prints in at 9, says what keeping the size chosen
// prints where that is not the size, and is asked only where the answers print differently, and
// not again for a choice made.
TEST_F(ListPrint, FontSizeAdviceProposesWhatEachPartPrintsLargestInAndAsksOnce)
{
    struct Case {
        const char* size;
        std::vector<double> fits;  // the largest type each part's page holds
        const char* proposed;      // nullptr: nothing asked
        const char* keeps;         // what the question says keeping the size prints
    } cases[] = {
        // The listing in portrait: its trades' columns need small type, its dividends fit.
        {"16", {6.6, 99}, "9", "A Font size of 16 prints its trading transactions in 6.6 point type."},
        // In landscape: the trades hold a little more than 9, the dividends more still.
        {"20", {9.4, 16.4}, "9",
         "A Font size of 20 prints its trading transactions in 9.4 point type and its dividends in 16.4 point type."},
        {"12", {9.4, 99}, "9", "A Font size of 12 prints its trading transactions in 9.4 point type."},
        {"12", {99, 99}, "9", ""},
        // One part in small type at any size: a larger size prints it as 9 does.
        {"16", {6.6}, nullptr, ""},
        {"5", {6.6}, "6.6", ""},
        {"5", {4.5}, nullptr, ""},
    };
    for (const Case& c : cases) {
        for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
            SCOPED_TRACE(QStringLiteral("%1 points, %2").arg(c.size).arg(answer == MsgAnswer::Yes ? "Yes" : "No").toStdString());
            const auto printedAt = [&](double points) {
                const char* names[] = {"its trading transactions", "its dividends"};
                std::vector<PrintedPart> parts;
                for (size_t k = 0; k < c.fits.size(); ++k)
                    parts.push_back({c.fits.size() > 1 ? names[k] : "", std::min(points, c.fits[k])});
                return parts;
            };
            prompter.clear();
            prompter.answers = {answer};
            app.print.Font2SizeKept.clear();
            app.print.Font2Size = QString::fromLatin1(c.size);
            AdviseFont2Size(app, printedAt);
            if (!c.proposed) {
                EXPECT_TRUE(prompter.messages().empty());
                EXPECT_EQ(app.print.Font2Size, QString::fromLatin1(c.size));
                continue;
            }
            ASSERT_EQ(prompter.messages().size(), 1u);
            QString text = QStringLiteral("You have selected a Font size of %1. This report is best printed with a Font "
                                          "size of %2\r\n")
                               .arg(c.size, c.proposed);
            if (*c.keeps)
                text += QString::fromLatin1(c.keeps) + QStringLiteral("\r\n");
            EXPECT_EQ(prompter.lastMessage()->text,
                      text + QStringLiteral("Do you wish to change the fontsize to %1 ?").arg(c.proposed));
            EXPECT_EQ(app.print.Font2Size, QString::fromLatin1(answer == MsgAnswer::Yes ? c.proposed : c.size));
            // Yes prints each part as large as its page holds it up to the size proposed.
            if (answer == MsgAnswer::Yes)
                for (size_t k = 0; k < c.fits.size(); ++k)
                    EXPECT_NEAR(printedAt(Val(app.print.Font2Size))[k].points, std::min(9.0, c.fits[k]), 0.1);
            // The next print asks nothing: either answer is the choice made.
            prompter.clear();
            AdviseFont2Size(app, printedAt);
            EXPECT_TRUE(prompter.messages().empty());
        }
    }
}

TEST(AdjFile, FollowsTheShareFilesName)
{
    EXPECT_EQ(AdjFileFor("DORI7.EQY", "x"), QString("DORI7.ADJ"));
    EXPECT_EQ(AdjFileFor("DORI42.EQY", "x"), QString("DORI42.ADJ"));
    EXPECT_EQ(AdjFileFor("D.EQY", "kept"), QString("kept"));
}
