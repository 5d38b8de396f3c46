// The transaction lists and the history lists with the trades or the dividends behind a link
// into a folder that is away: the transaction list marked nothing and listed totals of .00; the
// history list's printout dropped its notes (its column 1 never prints) and drew the mark over
// a figure. Each list now shows the totals of the file left out as not read, marks them in a row
// of its own, names the file and the folder, keeps it so through a refresh, and its printouts
// and exports carry all of it whole.
#include "lists/HistoryOrders.h"
#include "lists/HistoryPrint.h"
#include "lists/HistorySheets.h"
#include "lists/TransListPrint.h"
#include "print/PrintDevice.h"
#include "print/SheetPrinter.h"
#include "core/LeftOutRows.h"
#include "core/Ini.h"
#include "core/LeftEmpty.h"
#include "core/LinksAwayQuestion.h"
#include "core/SheetExport.h"
#include "support/Losses.h"
#include "support/PdfWords.h"
#include "support/TransListFixture.h"
#include "support/XlsxParts.h"

using namespace vemo;
using namespace vemo::testing;

namespace {

const QString Mark = QStringLiteral("1 file left out of the total above");
const QString MarkOfRun = QStringLiteral("1 file left out of the totals above");

class LeftOutLists : public TransListFixture {
protected:
    QString sync;
    QStringList jobFiles;
    NewPrintJob jobs = [this] {
        jobFiles << path(QStringLiteral("job%1.pdf").arg(jobFiles.size() + 1));
        return PrintDevice::pdf(jobFiles.last());
    };

    LeftOutLists()
    {
        sync = dir.path() + "/Sync/vemo";
        app.pf.PFName = "Growth Fund";
        writeTrades({trade("ABC", "20030801", "B", 1000, 2.00, 29.95, 2.99, 2032.94, 1000)});
        writeDivs({dividend("ABC", "20040301", 70, 30)});
    }
    void leaveOut(const QString& name)
    {
        ASSERT_TRUE(QFile::remove(path(name)));
        ASSERT_TRUE(QFile::link(sync + "/" + name, path(name)));
    }
    // The notes a sheet ends with, naming `file`.
    QStringList notesNaming(const QString& file) const
    {
        return {"Left out, as it cannot be read now (neither shown nor counted in any total):",
                QDir::toNativeSeparators(path(file)), "Folder that cannot be reached:", QDir::toNativeSeparators(sync)};
    }
    // What a sheet tells of files left out: its marks and notes, and the labels (in `labelCol`)
    // of its rows with figures not read.
    struct Told {
        QStringList marks, notes, notRead;
        QList<int> cells;  // of each row not read, how many of its figures say so
    };
    static Told told(const Sheet& s, int labelCol)
    {
        Told t;
        for (int r = 1; r <= s.maxRow(); ++r) {
            int cells = 0;
            for (int c = 1; c <= s.maxCol(); ++c)
                cells += s.textRC(r, c) == NotReadText ? 1 : 0;
            if (cells > 0) {
                t.notRead << s.textRC(r, labelCol).trimmed();
                t.cells << cells;
            }
            if (s.isMarkRow(r))
                t.marks << s.textRC(r, 1);
            else if (s.isNoteRow(r))
                t.notes << s.textRC(r, 1);
        }
        return t;
    }
    // The export of `s` carries each text whole in a cell of its own, the CSV and the .xlsx.
    void expectExported(const Sheet& s, const QStringList& texts)
    {
        const QString csv = QString::fromUtf8(sheetToCsv(s, false));
        const QString xlsx = path("list.xlsx");
        ASSERT_FALSE(writeSheetXlsx(s, xlsx, false));
        const QString strings = vemo::test::XlsxPart(xlsx, "xl/sharedStrings.xml");
        for (const QString& t : texts) {
            EXPECT_TRUE(csv.contains(csvField(t) + ",") || csv.contains(csvField(t) + "\r\n")) << t.toStdString();
            EXPECT_TRUE(strings.contains(">" + t + "<")) << t.toStdString();
        }
        QFile::remove(xlsx);
    }
    // The printed lines of every job, read back: the marks and notes each a line of its own,
    // each label of figures not read whole on its line with as many "not read" as its grid
    // row shows (a blank would read as nothing, which in a listing is zero), nothing printed
    // over it.
    void expectPrinted(const Told& t)
    {
        QStringList lines;
        for (const QString& f : jobFiles) {
            if (!QFile::exists(f))
                continue;  // a job that printed nothing (the trades not asked for)
            const PdfDoc doc = readPdfWords(f);
            ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
            lines << PdfLines(doc);
            EXPECT_EQ(PdfOverprinted(doc), QStringList());
        }
        for (const QString& text : t.marks + t.notes)
            EXPECT_EQ(lines.count(text), (t.marks + t.notes).count(text)) << text.toStdString() << "\n"
                                                                          << lines.join("\n").toStdString();
        for (qsizetype k = 0; k < t.notRead.size(); ++k) {
            const QString& label = t.notRead[k];
            const int cells = t.cells[k];
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) {
                return l.startsWith(label + " ") && l.count(NotReadText) == cells;
            })) << label.toStdString() << " with " << cells << " not read\n"
                << lines.join("\n").toStdString();
        }
        for (const QString& f : jobFiles)
            QFile::remove(f);
        jobFiles.clear();
    }
};

} // namespace

TEST_F(LeftOutLists, TheTransactionListShowsItsFileLeftOutInItsGridPrintoutAndExport)
{
    struct Case {
        const char* file;
        bool trades;  // the trading list reads it, else the dividend list
        QStringList notRead;
        QStringList marks;
    } const cases[] = {
        // "TOTALS", "Total BUYS" and "Total SELLS" one under the other share one mark.
        {"DORI3.EQY", true, {"TOTALS", "Total BUYS", "Total SELLS"}, {MarkOfRun}},
        {"DORI3.DIV", false, {"TOTALS"}, {Mark}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray kept = dir.read(c.file);
        leaveOut(c.file);
        prompter.clear();
        open();
        // Told once as the list opens, and not to be edited or saved over the file.
        EXPECT_EQ(prompter.messages().size(), 1);
        EXPECT_FALSE(lists->editable());
        const Sheet& shown = c.trades ? trading : divs;
        const Sheet& other = c.trades ? divs : trading;
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "listed" : "refreshed");
            const Told t = told(shown, 3);
            EXPECT_EQ(t.notRead, c.notRead);
            EXPECT_EQ(t.marks, c.marks);
            EXPECT_EQ(t.notes, notesNaming(c.file));
            EXPECT_FALSE(other.hasNoteRows());  // the other list read its file whole
            // A refresh lists again from the records: the file left out is still not known.
            c.trades ? lists->refreshTrading() : lists->refreshDivs();
        }
        const Told t = told(shown, 3);
        expectExported(shown, t.marks + t.notes + QStringList{NotReadText});
        ListingRequest req;
        req.PrnTrades = c.trades;
        req.PrnDivs = !c.trades;
        ASSERT_TRUE(PrintTransList(app, trading, divs, req, jobs).printed);
        expectPrinted(t);
        ASSERT_TRUE(QFile::remove(path(c.file)));
        dir.write(c.file, kept);
    }
}

TEST_F(LeftOutLists, TheHistoryListShowsItsFileLeftOutInItsGridPrintoutsAndExport)
{
    for (const char* file : {"DORI3.EQY", "DORI3.DIV"}) {
        SCOPED_TRACE(file);
        const QByteArray kept = dir.read(file);
        leaveOut(file);
        // The sheets loaded as the window loads them, each through its own build.
        HistoryContext ctx;
        ctx.PFName = app.pf.PFName;
        ctx.eqyPath = eqyPath();
        ctx.divPath = divPath();
        ctx.look = look();
        ctx.look.totalRowHeight = 383;
        Sheet tradingSheet, divSheet;
        SetUpHistoryTradingSheet(tradingSheet, ctx.look);
        QString ext[6];
        SetUpHistoryDividendSheet(divSheet, ctx.look, ext);
        std::vector<files::LinkAway> last;
        {
            GridBuildReads reads;
            std::vector<EqyRecord> trades;
            ASSERT_FALSE(SortTrades(eqyPath(), TradeOrder::ByCode, trades));
            LoadTradingSheet(tradingSheet, trades, ctx);
            reads.finish(tradingSheet, last);
        }
        {
            GridBuildReads reads;
            std::vector<DivRecord> divList;
            ASSERT_FALSE(RecordFile<DivRecord>(divPath()).readAll(divList));
            LoadDividendSheet(divSheet, divList, ctx);
            reads.finish(divSheet, last);
        }
        const bool trades = QString(file) == "DORI3.EQY";
        const Sheet& shown = trades ? tradingSheet : divSheet;
        const Told t = told(shown, 3);
        EXPECT_EQ(t.notRead, QStringList{"TOTALS"});
        EXPECT_EQ(t.marks, QStringList{Mark});
        EXPECT_EQ(t.notes, notesNaming(file));
        EXPECT_FALSE((trades ? divSheet : tradingSheet).hasNoteRows());
        expectExported(shown, t.marks + t.notes + QStringList{NotReadText});

        // Printed as the history, and as both sheets' grids ("Print Special").
        const HistoryListBuilt built{"History"};
        ASSERT_TRUE(PrintTransactionReport(app, tradingSheet, divSheet, built, trades, !trades, jobs).printed);
        expectPrinted(t);
        {
            auto dev = jobs();
            ASSERT_TRUE(PrintSheets(*dev, HistorySpecialParts(app, tradingSheet, divSheet, built), app.print).ok);
        }
        expectPrinted(t);
        ASSERT_TRUE(QFile::remove(path(file)));
        dir.write(file, kept);
    }
}

// JUV.ini lost outside the program and made again: the dividend list's headings and which of its
// columns count are not the ones it held, so that list says so, naming the file; nothing is
// left out of a total, the trading list says nothing, and the lists are edited as before.
TEST_F(LeftOutLists, TheTransactionListMarksDividendHeadingsOfALostSettingsFileNotRead)
{
    const QString juv = JuvIniFile(app.settings.DataPath);
    QFile::remove(juv);
    ASSERT_TRUE(lostOutside(juv));
    ASSERT_FALSE(files::writeAtomic(juv, QByteArray("[Portfolio]\r\nLastPF=3\r\n")));  // a selection since
    open();
    const Told t = told(divs, 3);
    EXPECT_TRUE(t.marks.isEmpty());
    EXPECT_TRUE(t.notRead.isEmpty());
    EXPECT_EQ(t.notes, QStringList{DivHeadingsNotReadText(files::LinkAway{juv, juv, QString()})});
    EXPECT_FALSE(trading.hasNoteRows());
    EXPECT_TRUE(lists->editable());
    EXPECT_EQ(prompter.messages().size(), 1);  // told once as the list opens
    EXPECT_TRUE(prompter.messages().value(0).contains("Dividend headings not read")) << prompter.messages().value(0).toStdString();
}
