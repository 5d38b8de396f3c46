// Every report with its trades or its dividends behind a link into a folder that is away (the
// user's synced folder not mounted, after Go On at the start): built as its window builds it,
// then exported and printed, and the export and the printed page read back. Each total wholly
// from the file left out shows "not read", never .00 or "no data"; each total that leaves the
// file out says so in a row of its own under it; the notes at the end name the file and the
// folder; and on paper no label is cut, no figure overprinted, no note lost, no name taken for
// a total.
#include "reports/BankReport.h"
#include "reports/CapitalGains.h"
#include "reports/ClassicStatus.h"
#include "reports/EquityStatus.h"
#include "reports/GstReport.h"
#include "reports/Holdings.h"
#include "reports/Income.h"
#include "reports/OptionsStatus.h"
#include "reports/Performance.h"
#include "reports/PeriodReport.h"
#include "reports/PositionReportKeys.h"
#include "reports/PositionReportPrint.h"
#include "reports/StatusPrint.h"
#include "reports/TransReport.h"
#include "reports/Valuation.h"
#include "portfolio/AsxCodeList.h"
#include "print/PrintDevice.h"
#include "print/ReportStyles.h"
#include "print/SheetPrinter.h"
#include "core/LeftOutRows.h"
#include "core/SheetExport.h"
#include "reports/PositionBuilderFixture.h"
#include "reports/ReportsAsWindowsBuild.h"
#include "reports/StatusRecords.h"
#include "support/BankFixtures.h"
#include "support/LedgerFixtures.h"
#include "support/PdfWords.h"
#include "support/XlsxParts.h"
#include <functional>

using namespace vemo;
using namespace vemo::testing;

namespace {

// What a report shows of the file left out: the labels (columns 1 and 2) of its rows whose
// figures are not read, the marks under its totals in order, and a text it shows in place of
// the file's data.
struct Expected {
    QStringList notRead;
    QStringList marks;
    QString says = {};
};

struct Case {
    const char* key;
    const char* leftOut;  // the file behind the link
    Expected expected;
};

const QString One = QStringLiteral("1 file left out of the total above");
const QStringList DividendSummary = {"Fully Franked", "Unfranked", "Imputed Credits", "Withholding Tax", "unnamed",
                                     "unnamed",       "unnamed",   "unnamed",         "unnamed",         "unnamed"};

const Case Cases[] = {
    {"CStatus", "DORI3.EQY", {{"Current Holdings Totals :", "Actual Profit(Loss) :"}, {One}}},
    {"CStatus", "DORI3.DIV", {DividendSummary, {}}},
    {"OptStat", "DORI3.OPT", {{}, {}, " Option data in file DORI3.OPT not read"}},
    {"Value", "DORI3.EQY", {{"Total Equities"}, {One, One}}},
    {"Value", "Bank3.b1", {{"1 Cheque", "Total Bank Accounts"}, {One, One}}},
    {"Value", "DORI3.DIV", {{}, {}}},  // a file it does not read leaves it as it was
    {"ValueInd", "DORI3.EQY", {{"Total Equities"}, {One, One}}},
    {"HowMuch", "DORI3.EQY", {{"TOTALS:"}, {One}}},
    {"TransRep", "DORI3.EQY", {{}, {}, " Trading data in file DORI3.EQY not read"}},
    {"GSTRep", "DORI3.EQY", {{"Total GST Equities"}, {One, One}}},
    {"BankRep", "Bank4.b1", {{"Growth 4"}, {One, One}}},
    {"Holdings", "DORI3.EQY", {{"Total EQUITIES:"}, {One, One}}},
    {"Reval", "DORI3.EQY", {{"TOTALS:"}, {One}}},
    {"Perform", "DORI3.EQY", {{"Totals"}, {One}}},
    {"PFIncome", "DORI3.DIV", {{"Total Dividends"}, {One, One}}},
    {"PFIncome", "DORI3.EQY", {{}, {}}},
    {"RealCG", "DORI3.EQY", {{"TOTALS:"}, {One}}},
    {"PStatusClsc", "DORI3.EQY", {{"TOTALS:"}, {One}}},
    {"PStatusClsc", "DORI3.DIV", {{"TOTALS:"}, {One}}},
};

class LeftOutOnPaper : public PositionBuilderFixture {
protected:
    PeriodReport period;
    QString sync;

    LeftOutOnPaper()
    {
        sync = dir.path() + "/Sync/vemo";
        app.settings.SysPath = app.settings.DataPath;
        app.today = [] { return QDate(2004, 7, 6); };
        app.settings.PriceFmtNeg = SetPriceFormats(false).PriceFmtNeg;
        app.pf.OptFile = "DORI3.OPT";
        app.pf.DepFile = "DORI3.DEP";
        app.pf.ProFile = "DORI3.PRO";
        // A security and a portfolio whose names read as totals.
        write(AsxCodesFile, std::vector<AsxRecord>{asx("TCL", "Total Care Ltd"), asx("XYZ", "XYZ Ltd")});
        writeRegister({{3, "Total Return Fund"}, {4, "Growth"}});
        EqyRecord gst = eqyRow("XYZ", "20030801", "B", 500, 300, 1000, 2.0f);
        gst.GSTPaid = m("2.72");
        write("DORI3.EQY", std::vector<EqyRecord>{eqyRow("TCL", "20030701", "B", 1000, 1000, 2500, 2.5f), gst,
                                                   sale("XYZ", "20040201", "150")});
        write("DORI3.DIV", std::vector<DivRecord>{dividend("XYZ", "20031010", "70")});
        write("DORI3.OPT", std::vector<OptRecord>{});
        write("DORI3.DEP", std::vector<DepRecord>{dep("TD1", "20030901", "D", "Term deposit", 5000, 120)});
        write("DORI3.BNK", std::vector<BankListRecord>{slot("123", "Cheque", "Cheque")});
        write("Bank3.b1", std::vector<BankTxRecord>{posting("20040701", "Opening", 0, 150)});
        write("DORI4.BNK", std::vector<BankListRecord>{slot("456", "Savings", "Savings")});
        write("Bank4.b1", std::vector<BankTxRecord>{posting("20040701", "Opening", 0, 75)});
        writeValues("05JUL04.mv", "TCL,3.00\r\nXYZ,4.00\r\n");
        writeValues("01JUL03.mv", "TCL,2.00\r\nXYZ,2.00\r\n");
        // The report style as it first stands, on the default page (A4 landscape).
        for (int e = 0; e < ReportElement::Count; ++e) {
            SheetFont& f = app.repStyle.RepFonts[size_t(e)];
            f.name = app.print.Font1Name;
            f.size = ReportElementDefaultSize(e);
            f.bold = ReportElementDefaultBold(e);
        }
    }

    // `name` made the user's link into the synced folder, which is not there; `back` puts the
    // file in its place again.
    void leaveOut(const QString& name)
    {
        kept_ = dir.read(name);
        ASSERT_TRUE(QFile::remove(path(name)));
        ASSERT_TRUE(QFile::link(sync + "/" + name, path(name)));
    }
    void back(const QString& name)
    {
        ASSERT_TRUE(QFile::remove(path(name)));
        dir.write(name, kept_);
    }
    QByteArray kept_;

    bool rowHasNotRead(int r) const
    {
        for (int c = 1; c <= sheet.maxCol(); ++c)
            if (sheet.textRC(r, c) == NotReadText)
                return true;
        return false;
    }

    static bool periodKey(const QString& key) { return IsPeriodReportKey(key); }

    // The report built as its window builds it: its reads gathered, its grid marked.
    void buildReport(const QString& key)
    {
        sheet.clear();
        GridBuildReads reads;
        if (periodKey(key))
            BuildPeriodReport(app, sheet, period, key);
        else
            BuildPositionReport(app, rep, key);
        // What the window keeps of the build: the position report's own, for its commands.
        std::vector<files::LinkAway> last;
        reads.finish(sheet, periodKey(key) ? last : rep.LeftOut);
    }

    // The report on paper, as a PDF on the default page, read back.
    PdfDoc printReport(const QString& key)
    {
        const QString pdf = dir.file(key + ".pdf");
        QFile::remove(pdf);
        {
            auto dev = PrintDevice::pdf(pdf);
            if (key == "BankRep") {
                SheetPrintOptions o;
                o.title = "Bank Account Balances";
                EXPECT_TRUE(PrintSheet(*dev, sheet, app.print, o).ok);
            } else if (periodKey(key)) {
                StatusPrintChoice all;
                all.PrnSales = all.PrnDivs = all.PrnHoldings = true;
                EXPECT_TRUE(PrintStatusReport(app, *dev, sheet, period, " " + key + " ", all, nullptr).printed);
            } else {
                EXPECT_FALSE(PositionPrintRefusal(key, sheet));
                const PositionPrintJob job{sheet, app.repStyle, app.print, key, rep.caption, app.pf.PFName,
                                           rep.RepDate, rep.PrnColHeads};
                EXPECT_TRUE(PrintCOStatusReport(*dev, job).ok);
            }
        }
        return readPdfWords(pdf);
    }

    QString label(int r) const { return (sheet.textRC(r, 1).trimmed() + " " + sheet.textRC(r, 2).trimmed()).trimmed(); }
};

} // namespace

TEST_F(LeftOutOnPaper, EachReportSaysWhatItLeftOutInItsGridExportAndPrintout)
{
    // With every file there, nothing is marked and every figure stands.
    for (const Case& c : Cases) {
        SCOPED_TRACE(std::string(c.key) + " with every file there");
        buildReport(QString::fromLatin1(c.key));
        EXPECT_FALSE(sheet.hasNoteRows());
        for (int r = 1; r <= sheet.maxRow(); ++r)
            EXPECT_FALSE(rowHasNotRead(r)) << r;
    }
    const QMap<QString, QString> noData = {{"DORI3.EQY", "No Trading data"}, {"DORI3.DIV", "No Dividend data"},
                                           {"DORI3.OPT", "no option data"}};
    for (const Case& c : Cases) {
        SCOPED_TRACE(std::string(c.key) + " with " + c.leftOut + " left out");
        const QString key = QString::fromLatin1(c.key), file = QString::fromLatin1(c.leftOut);
        leaveOut(file);
        buildReport(key);
        back(file);

        // The grid: the file left out is never shown as one without data, nor a name as a total.
        QStringList notRead, marks, notes;
        bool says = c.expected.says.isEmpty();
        for (int r = 1; r <= sheet.maxRow(); ++r) {
            for (int col = 1; col <= sheet.maxCol(); ++col) {
                const QString t = sheet.textRC(r, col);
                if (noData.contains(file))
                    EXPECT_FALSE(t.contains(noData[file])) << t.toStdString();
                says = says || t == c.expected.says;
                // A security and a portfolio whose names read as totals are marked as nothing.
                if (t == "Total Care Ltd")
                    EXPECT_FALSE(sheet.isTotalsRow(r));
                if (t == "Total Care Ltd" || t == "Total Return Fund")
                    EXPECT_FALSE(sheet.isMarkRow(r + 1));
            }
            if (rowHasNotRead(r))
                notRead << label(r);
            if (sheet.isMarkRow(r)) {
                marks << sheet.textRC(r, 1);
                EXPECT_TRUE(sheet.isTotalsRow(r - 1));  // right under its total
            } else if (sheet.isNoteRow(r)) {
                notes << sheet.textRC(r, 1);
            }
        }
        EXPECT_TRUE(says) << c.expected.says.toStdString();
        EXPECT_EQ(notRead, c.expected.notRead);
        EXPECT_EQ(marks, c.expected.marks);
        if (c.expected.notRead.isEmpty() && c.expected.marks.isEmpty() && c.expected.says.isEmpty()) {
            EXPECT_TRUE(notes.isEmpty());
            continue;
        }
        ASSERT_EQ(notes, (QStringList{"Left out, as it cannot be read now (neither shown nor counted in any total):",
                                      QDir::toNativeSeparators(path(file)), "Folder that cannot be reached:",
                                      QDir::toNativeSeparators(sync)}));

        // The export: each mark, note and missing figure whole in its own cell.
        const QString csv = QString::fromUtf8(sheetToCsv(sheet, true));
        const QString xlsx = dir.file(key + ".xlsx");
        ASSERT_FALSE(writeSheetXlsx(sheet, xlsx, true));
        const QString strings = vemo::test::XlsxPart(xlsx, "xl/sharedStrings.xml");
        for (const QString& t : marks + notes + (notRead.isEmpty() ? QStringList() : QStringList{NotReadText})) {
            EXPECT_TRUE(csv.contains(csvField(t) + "," ) || csv.contains(csvField(t) + "\r\n")) << t.toStdString();
            EXPECT_TRUE(strings.contains(">" + t + "<")) << t.toStdString();
        }
        QFile::remove(xlsx);

        // The printout, read back: each mark and note a line of its own, whole; each figure not
        // read beside its whole label; no word printed over another.
        const PdfDoc doc = printReport(key);
        ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
        const QStringList lines = PdfLines(doc);
        for (const QString& t : marks + notes)
            EXPECT_EQ(lines.count(t), (marks + notes).count(t)) << t.toStdString() << "\n" << lines.join("\n").toStdString();
        for (const QString& l : c.expected.notRead)
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&l](const QString& line) {
                return line.startsWith(l + " ") && line.contains(NotReadText);
            })) << l.toStdString() << "\n" << lines.join("\n").toStdString();
        for (const QString& line : lines)
            if (line.contains("Total Care Ltd") || line.contains("Total Return Fund"))
                EXPECT_FALSE(line.contains("left out")) << line.toStdString();
        EXPECT_EQ(PdfOverprinted(doc), QStringList()) << key.toStdString();
    }
}

// "List Buys and Sells Separately" lists the transaction report's rows again. With the trades
// not read it has nothing to list: it names the file and leaves the report as it stands, never
// "Total BUYS .00". With only the names of the codes left out it lists the trades and says
// again what the report left out, at its end.
TEST_F(LeftOutOnPaper, BuysAndSellsListedSeparatelyKeepWhatTheReportLeftOut)
{
    leaveOut("DORI3.EQY");
    buildReport("TransRep");
    back("DORI3.EQY");
    const QByteArray before = sheetToCsv(sheet, false);
    prompter.clear();
    ListBuysAndSells(rep);
    EXPECT_EQ(sheetToCsv(sheet, false), before);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].startsWith("Left out, as it cannot be read now: ")) << prompter.messages()[0].toStdString();

    leaveOut(AsxCodesFile);
    buildReport("TransRep");
    back(AsxCodesFile);
    prompter.clear();
    ListBuysAndSells(rep);
    EXPECT_TRUE(prompter.messages().isEmpty());
    QStringList totals, notes;
    for (int r = 1; r <= sheet.maxRow(); ++r) {
        if (sheet.isTotalsRow(r))
            totals << sheet.textRC(r, 2) + " " + sheet.textRC(r, 10);
        if (sheet.isNoteRow(r))
            notes << sheet.textRC(r, 1);
    }
    EXPECT_EQ(totals, (QStringList{"Total BUYS 3500.00", "Total SELLS 1000.00"}));  // 2500 + 1000; the sale
    EXPECT_EQ(notes.value(1), QDir::toNativeSeparators(path(AsxCodesFile)));
    EXPECT_TRUE(sheet.isNoteRow(sheet.maxRow()));
}
