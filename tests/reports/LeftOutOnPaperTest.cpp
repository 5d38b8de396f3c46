// Every report, and every list and ledger window, with a file it reads behind a link into a
// folder that is away (the user's synced folder not mounted, after Go On at the start): built
// as its window builds it, then exported and printed, and the export and the printed page read
// back. Each total wholly from the file left out shows "not read", never .00, a balance, a new
// ledger or "no data"; each total that leaves the file out says so in a row of its own under
// it, and each share worked over it carries its mark; the notes at the end name the file and
// the folder; and on paper no label is cut, no figure overprinted, no note lost, no name taken
// for a total.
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
#include "ledgers/LedgerPrint.h"
#include "ledgers/Ledgers.h"
#include "options/OptionHistory.h"
#include "options/OptionList.h"
#include "options/OptionListPrint.h"
#include "reflists/BankLedgerSheet.h"
#include "reflists/BankStatementPrint.h"
#include "portfolio/AsxCodeList.h"
#include "print/PrintDevice.h"
#include "print/ReportStyles.h"
#include "print/SheetPrinter.h"
#include "core/LeftOutRows.h"
#include "core/SheetExport.h"
#include "reports/PositionBuilderFixture.h"
#include "utilities/CodeChange.h"
#include "reports/ReportsAsWindowsBuild.h"
#include "reports/StatusRecords.h"
#include "support/Losses.h"
#include "support/BankFixtures.h"
#include "support/LedgerFixtures.h"
#include "support/PdfWords.h"
#include "support/XlsxParts.h"
#include "support/IoFaults.h"
#include "portfolio/PendingCodeChanges.h"
#include "portfolio/RecordFile.h"
#include "core/FileHelpers.h"
#include "core/LinksAwayQuestion.h"
#include "core/LeftEmpty.h"
#include "core/Ini.h"
#include "support/ShownWhole.h"
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <memory>

using namespace vemo;
using namespace vemo::testing;
using vemo::testing::WholeMessages;

namespace {

// What a report shows of the file left out: the labels (columns 1 and 2, else the first text)
// of its rows whose figures are not read, the marks under its totals in order, a text it shows
// in place of the file's data, how many figures show "not read" (where counted), and whether
// its shares of a total carry that total's mark.
struct Expected {
    QStringList notRead;
    QStringList marks;
    QString says = {};
    int cells = 0;
    bool shares = false;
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
    {"Value", "DORI3.EQY", {{"Total Equities"}, {One, One}, {}, 0, true}},
    {"Value", "Bank3.b1", {{"1 Cheque", "Total Bank Accounts"}, {One, One}, {}, 0, true}},
    {"Value", "DORI3.DIV", {{}, {}}},  // a file it does not read leaves it as it was
    {"ValueInd", "DORI3.EQY", {{"Total Equities"}, {One, One}, {}, 0, true}},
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
    // Received and four more; the six extended amounts, unnamed, have no heading and show none.
    {"PStatusClsc", "DORI3.DIV", {{"TOTALS:"}, {One}, {}, 5}},
    // The windows' own grids, as they print them.
    {"Deposits", "DORI3.DEP", {{"OVERALL"}, {One}, {}, 5}},
    {"DepositList", "DORI3.DEP", {{"OVERALL"}, {One}, {}, 5}},
    {"Property", "DORI3.PRO", {{"OVERALL TOTALS"}, {One}}},
    {"PropertyList", "DORI3.PRO", {{"OVERALL TOTALS"}, {One}}},
    {"OptList", "DORI3.OPT", {{"TOTALS"}, {One}, {}, 5}},
    {"OptDateSeq", "DORI3.OPT", {{}, {}, " Option data in file DORI3.OPT not read"}},
    {"BankAC", "Bank3.b1", {{"Bank data in file Bank3.b1 not read"}, {}, " Bank data in file Bank3.b1 not read", 1}},
};

const QString ShareNote = QStringLiteral("* A share of the Portfolio Value, which leaves out what is named below.");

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
        write("DORI3.PRO", std::vector<ProRecord>{pro("HSE", "20030801", "A", "Purchase", 250000),
                                                   pro("HSE", "20031001", "R", "Rent", 1200)});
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
    // A list or ledger window's grid: its load gathers and marks what it left out itself.
    static bool windowKey(const QString& key)
    {
        static const QStringList keys{"Deposits", "DepositList", "Property", "PropertyList", "OptList", "OptDateSeq", "BankAC"};
        return keys.contains(key);
    }
    LedgerMode ledgerMode(const QString& key) const
    {
        return key.endsWith("List") ? LedgerMode::List : LedgerMode::Report;
    }

    void buildWindowGrid(const QString& key)
    {
        if (key.startsWith("Deposit") || key.startsWith("Property")) {
            app.report.DepMode = ledgerMode(key) == LedgerMode::List ? QStringLiteral("T") : QStringLiteral("R");
            std::unique_ptr<Ledger> ledger;
            if (key.startsWith("Deposit"))
                ledger = std::make_unique<DepositLedger>(app, sheet);
            else
                ledger = std::make_unique<PropertyLedger>(app, sheet);
            ledger->load();
            caption = ledger->caption();
        } else if (key == "OptList") {
            app.hand.TranListKey = QStringLiteral("OptCodeSeq");
            OptionList list(app, sheet);
            list.load();
        } else if (key == "OptDateSeq") {
            app.hand.TranListKey = OptDateSeqKey;
            bool noData = false;
            ShowDateSeq(app, sheet, noData);
        } else {
            app.hand.LastBank = 1;
            app.hand.BankNames = {"123", "Cheque", "Cheque"};
            BankLedgerSheet ledger(app, sheet);
            ledger.load();
        }
    }
    QString caption;

    // The report built as its window builds it: its reads gathered, its grid marked.
    void buildReport(const QString& key)
    {
        sheet.clear();
        if (windowKey(key))
            return buildWindowGrid(key);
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
            if (key.startsWith("Deposit")) {
                EXPECT_TRUE(PrintDepositReport(app, *dev, sheet, caption, ledgerMode(key)).printed);
            } else if (key.startsWith("Property")) {
                EXPECT_TRUE(PrintPropReport(app, *dev, sheet, ledgerMode(key)).printed);
            } else if (key.startsWith("Opt")) {
                OptListPrintRange range;
                range.dateSeq = key == "OptDateSeq";
                EXPECT_TRUE(PrintOptionList(app, *dev, sheet, range).printed);
            } else if (key == "BankAC") {
                EXPECT_TRUE(PrintBankAC(app, *dev, sheet).printed);
            } else if (key == "BankRep") {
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

    QString label(int r) const
    {
        const QString l = (sheet.textRC(r, 1).trimmed() + " " + sheet.textRC(r, 2).trimmed()).trimmed();
        for (int c = 3; l.isEmpty() && c <= sheet.maxCol(); ++c)
            if (!sheet.textRC(r, c).trimmed().isEmpty())
                return sheet.textRC(r, c).trimmed();
        return l;
    }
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
                                           {"DORI3.OPT", "no option data"}, {"DORI3.DEP", "No Deposit data"},
                                           {"DORI3.PRO", "No Property data"}, {"Bank3.b1", "OPENING BALANCE"}};
    // The synced folder away, then there without the file (a sync not finished): the same file
    // still to come, left out the same way; the second shape is read on the grid alone, as its
    // export and printout are made from it.
    for (const bool folderThere : {false, true})
    for (const Case& c : Cases) {
        if (folderThere && !QFileInfo::exists(sync)) {
            ASSERT_TRUE(QDir().mkpath(sync));
            ASSERT_TRUE(QFile(sync + "/desktop.ini").open(QIODevice::WriteOnly));  // the folder holds other files
        }
        SCOPED_TRACE(std::string(c.key) + " with " + c.leftOut + " left out" + (folderThere ? ", the folder there" : ""));
        const QString key = QString::fromLatin1(c.key), file = QString::fromLatin1(c.leftOut);
        leaveOut(file);
        buildReport(key);
        back(file);

        // The grid: the file left out is never shown as one without data, nor a name as a total.
        QStringList notRead, marks, notes;
        int cells = 0;
        bool says = c.expected.says.isEmpty();
        for (int r = 1; r <= sheet.maxRow(); ++r) {
            for (int col = 1; col <= sheet.maxCol(); ++col) {
                const QString t = sheet.textRC(r, col);
                if (noData.contains(file))
                    EXPECT_FALSE(t.contains(noData[file])) << t.toStdString();
                says = says || t == c.expected.says;
                cells += t == NotReadText ? 1 : 0;
                // A share of the Portfolio Value that leaves a file out carries its mark.
                if (QString::fromLatin1(c.key).startsWith("Value") && col == 11 && sheet.isNumber(r, col))
                    EXPECT_EQ(t.endsWith("*"), c.expected.shares) << r << " " << t.toStdString();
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
        if (c.expected.cells > 0)
            EXPECT_EQ(cells, c.expected.cells);
        if (c.expected.notRead.isEmpty() && c.expected.marks.isEmpty() && c.expected.says.isEmpty()) {
            EXPECT_TRUE(notes.isEmpty());
            continue;
        }
        const QStringList named{"Left out, as it cannot be read now (neither shown nor counted in any total):",
                                QDir::toNativeSeparators(path(file)),
                                folderThere ? "Folder that is there but does not hold the file yet:" : "Folder that cannot be reached:",
                                QDir::toNativeSeparators(sync)};
        ASSERT_EQ(notes, (c.expected.shares ? QStringList{ShareNote} : QStringList()) + named);
        if (folderThere)
            continue;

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

// A report window opened while a file was away, rebuilt ("Report Format") once the file was back,
// read it on the old code where a code change was still to be made in it: its holdings under a
// code the lists no longer knew, and "List Buys and Sells Separately" listed them so, until the
// next command of the menus. The rebuild's read makes the change first, and says so.
TEST_F(LeftOutOnPaper, AReportRebuiltOnceTheFileIsBackShowsTheCodeChangeMadeInIt)
{
    const std::pair<const char*, const char*> changes[] = {{"XYZ", "XYZA"}, {"XYZA", "XYZB"}};
    const char* keys[] = {"TransRep", "Value"};
    for (int i = 0; i < 2; ++i) {
        const QString key = QString::fromLatin1(keys[i]);
        const QString from = QString::fromLatin1(changes[i].first), to = QString::fromLatin1(changes[i].second);
        SCOPED_TRACE(key.toStdString());
        leaveOut("DORI3.EQY");
        ASSERT_FALSE(ChangeSecurityCode(app.settings.DataPath, values, from, to).error);
        buildReport(key);  // the window opened with the file away
        back("DORI3.EQY");
        prompter.clear();
        buildReport(key);  // its rebuild
        EXPECT_EQ(prompter.messages().value(0), QStringLiteral("The change of the code %1 to %2 has now been made in DORI3.EQY "
                                                               "too: the file can be read again.")
                                                    .arg(from, to));
        if (key == "TransRep")
            ListBuysAndSells(rep);
        int named = 0;
        for (int r = 1; r <= sheet.maxRow(); ++r) {
            EXPECT_NE(sheet.textRC(r, 1), from) << r;
            if (sheet.textRC(r, 1) == to && sheet.textRC(r, 2) == "XYZ Ltd")
                ++named;
        }
        EXPECT_GT(named, 0) << sheetToCsv(sheet, false).toStdString();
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

// The classic status with the dividends not read says so under every dividend column that has
// a heading, the extended amounts the user named among them, on screen and on paper; under an
// extended amount left unnamed (its column without a heading) it shows nothing.
TEST_F(LeftOutOnPaper, TheClassicStatusSaysNotReadUnderEachDividendColumnWithAHeading)
{
    app.pf.ExtDivHeads[0] = {QStringLiteral("Foreign Income"), 1};
    app.pf.ExtDivHeads[3] = {QStringLiteral("Trust Distribution"), 0};
    leaveOut("DORI3.DIV");
    buildReport("PStatusClsc");
    back("DORI3.DIV");
    int totals = 0;
    for (int r = 1; r <= sheet.maxRow(); ++r)
        if (sheet.textRC(r, 1) == "DIVIDENDS")
            for (totals = r + 1; totals <= sheet.maxRow() && sheet.textRC(totals, 2) != "TOTALS:"; ++totals) {
            }
    ASSERT_GT(totals, 0);
    ASSERT_LE(totals, sheet.maxRow());
    QStringList cells;
    for (int c = 3; c <= 13; ++c)
        cells << sheet.textRC(totals, c);
    // Div.Rcd, Unfranked, Franked, Imp. Cr., W/H Tax, then the six extended amounts.
    EXPECT_EQ(cells, (QStringList{NotReadText, NotReadText, NotReadText, NotReadText, NotReadText, NotReadText, "", "",
                                  NotReadText, "", ""}));
    const PdfDoc doc = printReport("PStatusClsc");
    ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
    const QStringList lines = PdfLines(doc);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const QString& l) { return l.startsWith("TOTALS:") && l.count(NotReadText) == 7; }),
              1)
        << lines.join("\n").toStdString();
    EXPECT_EQ(PdfOverprinted(doc), QStringList());
}

// The valuation's graph with a ledger or the deposits not read: the bank bar that leaves a
// ledger out carries the mark its total does, and what has no bar (the accounts or deposits
// whose file was not read) is named under the graph's title, never passed over.
TEST_F(LeftOutOnPaper, TheValuationGraphNamesWhatItCannotShowAndMarksAPartialBankTotal)
{
    write("DORI3.BNK", std::vector<BankListRecord>{slot("123", "Cheque", "Cheque"), slot("789", "Savings", "Savings")});
    write("Bank3.b2", std::vector<BankTxRecord>{posting("20040701", "Opening", 0, 100)});
    const auto items = [this] {
        QStringList out;
        for (const GraphItem& g : rep.graph)
            out << QStringLiteral("%1 %2").arg(g.Code.trimmed()).arg(double(g.Value));
        return out;
    };
    buildReport("Value");
    EXPECT_TRUE(items().contains("Bank 250")) << items().join(", ").toStdString();  // 150 + 100
    EXPECT_TRUE(std::any_of(rep.graph.begin(), rep.graph.end(), [](const GraphItem& g) { return g.Code.startsWith("TD1"); }));
    EXPECT_EQ(rep.graphNotes, QStringList());

    leaveOut("Bank3.b1");
    buildReport("Value");
    back("Bank3.b1");
    EXPECT_TRUE(items().contains("Bank * 100")) << items().join(", ").toStdString();
    EXPECT_EQ(rep.graphNotes, QStringList{"* Bank leaves out Bank3.b1, not read"});

    leaveOut("DORI3.DEP");
    buildReport("Value");
    back("DORI3.DEP");
    EXPECT_TRUE(items().contains("Bank 250")) << items().join(", ").toStdString();
    EXPECT_FALSE(std::any_of(rep.graph.begin(), rep.graph.end(), [](const GraphItem& g) { return g.Code.startsWith("TD1"); }));
    EXPECT_EQ(rep.graphNotes, QStringList{"Term Deposits not shown: DORI3.DEP not read"});

    // Every ledger away: no bank bar, and the graph says why.
    write("DORI3.BNK", std::vector<BankListRecord>{slot("123", "Cheque", "Cheque")});
    ASSERT_TRUE(QFile::remove(path("Bank3.b2")));
    leaveOut("Bank3.b1");
    buildReport("Value");
    back("Bank3.b1");
    EXPECT_FALSE(std::any_of(rep.graph.begin(), rep.graph.end(), [](const GraphItem& g) { return g.Code.startsWith("Bank"); }));
    EXPECT_EQ(rep.graphNotes, QStringList{"Bank Accounts not shown: Bank3.b1 not read"});
}

// DORI3.DIV and DORI4.DIV behind links into two sticks, both away while XYZ became XYZA; both
// back, DORI3's stick write-protected: each read of DORI3.DIV was refused as "a device problem"
// naming it twice, and its income report opened on an empty grid. It is left out as a file away
// is: the report says "not read" in its dividend totals and names the file and the folder that
// cannot be written; a read of it names the file, the folder and the way on. Portfolio 4 is
// changed and whole; the stick writable again, the next command makes the change and the report
// is whole.
TEST_F(LeftOutOnPaper, AFileThatCannotTakeItsCodeChangeIsLeftOutNeverEmpty)
{
    write("DORI4.DIV", std::vector<DivRecord>{dividend("XYZ", "20031015", "30")});
    auto stick = [&](int n) { return dir.path() + QStringLiteral("/Stick%1").arg(n); };
    for (const int n : {3, 4}) {
        const QString name = QStringLiteral("DORI%1.DIV").arg(n);
        ASSERT_TRUE(QDir().mkpath(stick(n)));
        ASSERT_TRUE(QFile::rename(path(name), stick(n) + "/" + name));
        ASSERT_TRUE(QFile::link(stick(n) + "/" + name, path(name)));
        ASSERT_TRUE(QDir().rename(stick(n), stick(n) + "-away"));
    }
    ASSERT_FALSE(ChangeSecurityCode(app.settings.DataPath, values, "XYZ", "XYZA").error);
    for (const int n : {3, 4})
        ASSERT_TRUE(QDir().rename(stick(n) + "-away", stick(n)));
    const QString owed = QDir::toNativeSeparators(path("DORI3.DIV"));
    auto codesShown = [&](const QString& code) {
        int n = 0;
        for (int r = 1; r <= sheet.maxRow(); ++r)
            for (int c = 1; c <= sheet.maxCol(); ++c)
                n += sheet.textRC(r, c).trimmed() == code ? 1 : 0;
        return n;
    };
    auto notes = [&](bool marks) {
        QStringList out;
        for (int r = 1; r <= sheet.maxRow(); ++r)
            if (sheet.isMarkRow(r) == marks && sheet.isNoteRow(r))
                out << sheet.textRC(r, 1);
        return out;
    };
    auto income = [&](int portfolio) {
        selectState(portfolio, portfolio == 3 ? "Total Return Fund" : "Growth");
        prompter.clear();
        buildReport("PFIncome");
    };
    {
        ReadOnlyFolders readOnly({stick(3)});
        income(3);
        QStringList notRead;
        for (int r = 1; r <= sheet.maxRow(); ++r)
            if (rowHasNotRead(r))
                notRead << label(r);
        EXPECT_EQ(notRead, QStringList{"Total Dividends"}) << sheetToCsv(sheet, false).toStdString();
        EXPECT_EQ(notes(true), (QStringList{One, One}));
        EXPECT_EQ(notes(false), (QStringList{"Left out, as it cannot be read now (neither shown nor counted in any total):", owed,
                                             "Folder that cannot be written now, where a file still owes a code change:",
                                             QDir::toNativeSeparators(stick(3))}));
        EXPECT_EQ(codesShown("XYZ"), 0);
        for (const QString& m : prompter.messages())
            EXPECT_FALSE(m.contains("device problem")) << m.toStdString();

        // A read of it names the file once, its folder, and the way on.
        std::vector<DivRecord> divs;
        const FileError e = RecordFile<DivRecord>(path("DORI3.DIV")).readAll(divs);
        EXPECT_EQ(e.number, FileErr::LeftOut);
        EXPECT_TRUE(divs.empty());
        const QString told = FileErrorNamingFile(e);
        EXPECT_EQ(told.count(owed), 1) << told.toStdString();
        EXPECT_TRUE(told.startsWith(owed + " cannot be read now: it is there, but still owes a code change that it cannot "
                                           "take now: its folder " + QDir::toNativeSeparators(stick(3)) + " cannot be written"))
            << told.toStdString();
        EXPECT_TRUE(told.endsWith("Once its folder can be written again (its write protection taken off, the share or disk "
                                  "mounted for writing, or room made on it), do this again: the change is made in it first, "
                                  "and then it is read."))
            << told.toStdString();
        EXPECT_FALSE(told.contains("device problem")) << told.toStdString();

        // Portfolio 4's file was changed, and its report is whole.
        income(4);
        EXPECT_FALSE(sheet.hasNoteRows()) << notes(false).join("\n").toStdString();
        EXPECT_GT(codesShown("XYZA"), 0);
        EXPECT_EQ(codesShown("XYZ"), 0);
    }
    // Writable again: the next command makes the change, and the report is whole.
    MakePendingCodeChanges(app, false);
    income(3);
    EXPECT_FALSE(sheet.hasNoteRows()) << notes(false).join("\n").toStdString();
    EXPECT_GT(codesShown("XYZA"), 0);
    EXPECT_EQ(codesShown("XYZ"), 0);
    for (int r = 1; r <= sheet.maxRow(); ++r)
        EXPECT_FALSE(rowHasNotRead(r)) << r;
}

// A file left out for the code change it still owes (its folder back read-only, its link taken
// away, or, known holding entries, back empty: lost) was called empty in a message box ("No trading data
// in file ...DORI3.EQY", "No options data for ...") beside the grid's "not read". Each report and
// window leaves it out as it leaves out a file away: the same figures "not read", the same marks,
// and no word of a file without data, in the grid or in a message.
TEST_F(LeftOutOnPaper, AFileLeftOutForTheCodeChangeItOwesIsLeftOutAsAFileAwayNeverCalledEmpty)
{
    static const QRegularExpression noData(QStringLiteral("\\bno\\b[^.\\n]*\\bdata\\b|\\bempty file\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString stick = dir.path() + "/Stick";
    const char* shapes[] = {"its folder read-only", "its link taken away", "back empty"};
    for (const char* shape : shapes)
    for (const Case& c : Cases) {
        const QString key = QString::fromLatin1(c.key), file = QString::fromLatin1(c.leftOut);
        if (!CodeChangeFile(file))
            continue;
        SCOPED_TRACE(std::string(c.key) + " with " + c.leftOut + " owed a change, " + shape);
        OptRecord option = OptRecord::cleared();
        option.Code = QStringLiteral("XYZ");
        option.TranDate = QStringLiteral("20040105");
        option.OptKind = QStringLiteral("CB");
        if (file.endsWith("OPT"))
            write(file, std::vector<OptRecord>{option});  // a record of the old code, to take the change
        const QByteArray kept = dir.read(file);
        dir.write(PendingCodeChangesFile, file.toLatin1() + ",XYZ,XYZQ\r\n");
        std::unique_ptr<ReadOnlyFolders> readOnly;
        if (shape == shapes[0]) {
            ASSERT_TRUE(QDir().mkpath(stick));
            ASSERT_TRUE(QFile::rename(path(file), stick + "/" + file));
            ASSERT_TRUE(QFile::link(stick + "/" + file, path(file)));
            readOnly = std::make_unique<ReadOnlyFolders>(QStringList{stick});
        } else if (shape == shapes[1]) {
            ASSERT_TRUE(QFile::remove(path(file)));
        } else {
            startLooksAt(dir.path());  // known holding entries: cut to nothing, it is lost
            ASSERT_TRUE(QFile::resize(path(file), 0));
        }
        prompter.clear();
        buildReport(key);
        readOnly.reset();
        QFile::remove(path(file));
        QFile::remove(stick + "/" + file);
        dir.write(file, kept);
        EXPECT_FALSE(files::lossOf(path(file)));  // back
        ASSERT_EQ(dir.read(PendingCodeChangesFile), file.toLatin1() + ",XYZ,XYZQ\r\n");  // still owed
        QFile::remove(path(PendingCodeChangesFile));
        if (file.endsWith("OPT"))
            ASSERT_FALSE(files::writeAtomic(path(file), {}));  // every entry deleted by the program

        QStringList notRead, marks;
        bool says = c.expected.says.isEmpty();
        for (int r = 1; r <= sheet.maxRow(); ++r) {
            for (int col = 1; col <= sheet.maxCol(); ++col) {
                EXPECT_FALSE(noData.match(sheet.textRC(r, col)).hasMatch()) << sheet.textRC(r, col).toStdString();
                says = says || sheet.textRC(r, col) == c.expected.says;
            }
            if (rowHasNotRead(r))
                notRead << label(r);
            if (sheet.isMarkRow(r))
                marks << sheet.textRC(r, 1);
        }
        EXPECT_TRUE(says) << c.expected.says.toStdString();
        EXPECT_EQ(notRead, c.expected.notRead);
        EXPECT_EQ(marks, c.expected.marks);
        for (const QString& m : WholeMessages(prompter))
            EXPECT_FALSE(noData.match(m).hasMatch()) << m.toStdString();
    }
}

// A file lost outside the program (deleted, or cut to 0 bytes by a sync tool), which the program's
// own record knows, was read as a file of no data: Portfolio Value without a bank account, a
// Grand Total short, " No Deposit data in file ", "No trading data in file", nothing marked.
// Every report and window leaves it out and marks it as a file away, names it as lost with the
// way back, and never calls it empty; the user's own copy put back is read again, unmarked.
TEST_F(LeftOutOnPaper, AFileLostOutsideTheProgramIsLeftOutAndMarkedInEveryReportTillItIsBack)
{
    static const QRegularExpression noData(QStringLiteral("\\bno\\b[^.\\n]*\\bdata\\b|\\bempty file\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    OptRecord option = OptRecord::cleared();
    option.Code = QStringLiteral("XYZ");
    option.TranDate = QStringLiteral("20040105");
    option.OptKind = QStringLiteral("CB");
    for (const bool cut : {false, true})
    for (const Case& c : Cases) {
        const QString key = QString::fromLatin1(c.key), file = QString::fromLatin1(c.leftOut);
        SCOPED_TRACE(std::string(c.key) + " with " + c.leftOut + (cut ? " cut to 0 bytes" : " deleted"));
        if (file.endsWith("OPT"))
            write(file, std::vector<OptRecord>{option});  // a file that held data
        const QByteArray kept = dir.read(file);
        if (cut)
            ASSERT_TRUE(QFile::resize(path(file), 0));
        else
            ASSERT_TRUE(QFile::remove(path(file)));
        ASSERT_TRUE(lostOutside(path(file)));  // as the selection tells it
        prompter.clear();
        buildReport(key);

        QStringList notRead, marks, notes;
        bool says = c.expected.says.isEmpty();
        for (int r = 1; r <= sheet.maxRow(); ++r) {
            for (int col = 1; col <= sheet.maxCol(); ++col) {
                EXPECT_FALSE(noData.match(sheet.textRC(r, col)).hasMatch()) << sheet.textRC(r, col).toStdString();
                says = says || sheet.textRC(r, col) == c.expected.says;
            }
            if (rowHasNotRead(r))
                notRead << label(r);
            if (sheet.isMarkRow(r))
                marks << sheet.textRC(r, 1);
            else if (sheet.isNoteRow(r))
                notes << sheet.textRC(r, 1);
        }
        EXPECT_TRUE(says) << c.expected.says.toStdString();
        EXPECT_EQ(notRead, c.expected.notRead);
        EXPECT_EQ(marks, c.expected.marks);
        for (const QString& m : WholeMessages(prompter))
            EXPECT_FALSE(noData.match(m).hasMatch()) << m.toStdString();
        if (!c.expected.notRead.isEmpty() || !c.expected.marks.isEmpty() || !c.expected.says.isEmpty())
            EXPECT_EQ(notes, ((c.expected.shares ? QStringList{ShareNote} : QStringList())
                              + QStringList{"Left out, as it was lost outside the program (not there, or emptied, though "
                                            "the program did not remove or empty it; neither shown nor counted in any "
                                            "total):",
                                            QDir::toNativeSeparators(path(file)),
                                            "Restore Data From Backup brings it back with Restore Selected File of "
                                            "the backup's copy."}));

        // The user's own copy put back: read as it is, nothing marked.
        dir.write(file, kept);
        buildReport(key);
        EXPECT_FALSE(sheet.hasNoteRows()) << sheetToCsv(sheet, false).toStdString();
        EXPECT_FALSE(files::lossOf(path(file)).has_value());
        if (file.endsWith("OPT"))
            ASSERT_FALSE(files::writeAtomic(path(file), {}));  // every entry deleted by the program
    }
}

// A lost file the program wrote into since (a deposit placed from a ledger deleted outside) holds
// only what was entered since: read, its totals marked as leaving out what it held before, till
// the user's own copy is put back.
TEST_F(LeftOutOnPaper, ALostFileWrittenSinceIsReadAndItsTotalsMarkedTillItIsBack)
{
    const struct {
        const char* key;
        const char* file;
        QByteArray entered;
    } cases[] = {
        {"Value", "Bank3.b1", recordBytes<BankTxRecord>({posting("20040702", "Deposit", 0, 50)})},
        {"Deposits", "DORI3.DEP", recordBytes<DepRecord>({dep("TD2", "20040301", "D", "Term deposit", 2000, 40)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromLatin1(c.key), file = QString::fromLatin1(c.file);
        const QByteArray kept = dir.read(file);
        ASSERT_TRUE(QFile::remove(path(file)));
        ASSERT_TRUE(lostOutside(path(file)));
        ASSERT_FALSE(files::append(path(file), c.entered));
        buildReport(key);
        QStringList marks, notes;
        for (int r = 1; r <= sheet.maxRow(); ++r) {
            EXPECT_FALSE(rowHasNotRead(r)) << label(r).toStdString();
            if (sheet.isMarkRow(r))
                marks << sheet.textRC(r, 1);
            else if (sheet.isNoteRow(r))
                notes << sheet.textRC(r, 1);
        }
        EXPECT_FALSE(marks.isEmpty());
        EXPECT_TRUE(notes.contains("Lost outside the program and written since (what was entered since is counted; what "
                                   "it held before is neither shown nor counted in any total):"))
            << notes.join("\n").toStdString();
        EXPECT_TRUE(notes.contains(QDir::toNativeSeparators(path(file))));

        dir.write(file, kept);  // the user's own copy put back
        buildReport(key);
        EXPECT_FALSE(sheet.hasNoteRows()) << sheetToCsv(sheet, false).toStdString();
    }
}

// JUV.ini lost outside the program and made again (a selection writing the last portfolio) holds
// no dividend headings: every report that shows or counts by them says they are not read, naming
// the file; one that does not read them says nothing; the user's own copy put back is read as it is.
TEST_F(LeftOutOnPaper, DividendHeadingsOfALostSettingsFileAreMarkedNotReadTillItIsBack)
{
    const QString juv = JuvIniFile(app.settings.DataPath);
    const QByteArray kept = QFile::exists(juv) ? dir.read("JUV.ini") : QByteArray("[DORI3]\r\nDiv0=Bonus,1\r\n");
    QFile::remove(juv);
    ASSERT_TRUE(lostOutside(juv));
    ASSERT_FALSE(files::writeAtomic(juv, QByteArray("[Portfolio]\r\nLastPF=3\r\n")));  // a selection since
    const QString notRead = DivHeadingsNotReadText(files::LinkAway{juv, juv, QString()});

    const struct {
        const char* key;
        bool reads;
    } cases[] = {{"CStatus", true}, {"PFIncome", true}, {"PStatusClsc", true}, {"Value", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        buildReport(QString::fromLatin1(c.key));
        QStringList marks, notes;
        for (int r = 1; r <= sheet.maxRow(); ++r) {
            if (sheet.isMarkRow(r))
                marks << sheet.textRC(r, 1);
            else if (sheet.isNoteRow(r))
                notes << sheet.textRC(r, 1);
        }
        EXPECT_TRUE(marks.isEmpty()) << marks.join("\n").toStdString();  // no file's data left out of a total
        if (c.reads)
            EXPECT_EQ(notes, QStringList{notRead});
        else
            EXPECT_TRUE(notes.isEmpty()) << notes.join("\n").toStdString();
    }
    EXPECT_EQ(notRead, "Dividend headings not read: " + QDir::toNativeSeparators(juv)
                           + " was lost outside the program, and the headings and the extended amounts switch it held are "
                             "not read from it. Restore Data From Backup brings it back with Restore Selected File of the "
                             "backup's copy.");

    dir.write("JUV.ini", kept);  // the user's own copy put back
    buildReport("PFIncome");
    EXPECT_FALSE(sheet.hasNoteRows()) << sheetToCsv(sheet, false).toStdString();
}
