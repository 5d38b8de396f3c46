// Every report and list printed on the default page (A4, portrait and landscape, the default
// printer fonts and report style, and a wider face), from a portfolio of long names and large
// figures, and read back from the PDF. The layouts' column places left the two-line headings
// of the gains reports printed over each other ("%" over "Capital", "Sale" over "Quantity"),
// large figures shown as "#####" or cut to their first digits, and codes and headings cut at
// the edge of the page. Now no word of a page stands over another or runs into the next, none
// passes the page's edges, no name is cut, and no figure is left as "#". The type stays
// readable (long names, the six extra dividend headings and a user's heading wider than the
// page made whole reports print in 3.8 to 6 points): below about six points only where the
// figures alone need it; type smaller than the fonts chosen is told, in portrait with the
// landscape page's size; and no page after the first holds only its headings and the maker's
// line.
#include "core/LeftOutRows.h"
#include "reports/PeriodReport.h"
#include "reports/PositionReportKeys.h"
#include "reports/PositionReportPrint.h"
#include "reports/StatusPrint.h"
#include "adjust/Adjustments.h"
#include "adjust/IndexListPrint.h"
#include "ledgers/LedgerPrint.h"
#include "ledgers/Ledgers.h"
#include "lists/HistoryOrders.h"
#include "lists/HistoryPrint.h"
#include "lists/HistorySheets.h"
#include "lists/TransListPrint.h"
#include "lists/TransLists.h"
#include "marketvalues/PriceListPrint.h"
#include "marketvalues/PriceListSheet.h"
#include "marketvalues/StaticValues.h"
#include "options/OptionHistory.h"
#include "options/OptionList.h"
#include "options/OptionListPrint.h"
#include "portfolio/AsxCodeList.h"
#include "portfolio/Sorts.h"
#include "reflists/BankLedgerSheet.h"
#include "reflists/BankList.h"
#include "reflists/BankStatementPrint.h"
#include "reflists/ListPrints.h"
#include "utilities/PortfolioSearch.h"
#include "print/PageSetup.h"
#include "print/PrinterFonts.h"
#include "print/PrintColumns.h"
#include "print/PrintDevice.h"
#include "print/ReportStyles.h"
#include "print/SheetPrinter.h"
#include "reports/PositionBuilderFixture.h"
#include "reports/ReportsAsWindowsBuild.h"
#include "reports/StatusRecords.h"
#include "support/BankFixtures.h"
#include "support/LedgerFixtures.h"
#include "support/PdfWords.h"
#include "support/RecordingPrinter.h"
#include "core/Format.h"
#include "core/SettingsStore.h"
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRegularExpression>
#include <array>
#include <functional>
#include <map>
#include <set>

using namespace vemo;
using namespace vemo::testing;

namespace {

// The words of the portfolio's long names and headings: a word printed as only the start of
// one was cut to fit.
QStringList overprinted(const PdfDoc& doc)
{
    static const QStringList whole = {"COMMONWEALTH", "AUSTRALIA", "ZEALAND", "DIVERSIFIED", "INDUSTRIAL",
                                      "HOLDINGS", "DECEMBER", "Superannuation", "Family", "Foreign", "Income"};
    return PdfWordsPrintedOver(doc, whole);
}

constexpr int ManyHoldings = 60;

// A word's printed size in points, from the height of its box: the face's ascent and descent
// (Liberation Sans 0.905 + 0.212, DejaVu Sans 0.928 + 0.236 of the size).
double pointsOf(const PdfWord& w, bool dejaVu) { return (w.yMax - w.yMin) / (dejaVu ? 1.164 : 1.117); }

double smallestType(const PdfDoc& doc, bool dejaVu)
{
    double least = 1e9;
    for (const PdfPage& page : doc.pages)
        for (const PdfWord& w : page.words)
            least = std::min(least, pointsOf(w, dejaVu));
    return least;
}

// Pages after the first whose every word (but the maker's line and the page number) stands
// where page 1 has the same word: a page of headings alone.
QStringList headingsAlone(const PdfDoc& doc)
{
    QStringList out;
    static const QStringList maker = {"Vemo", "Investor", "Software"};
    for (size_t p = 1; p < doc.pages.size(); ++p) {
        const bool alone = std::all_of(doc.pages[p].words.begin(), doc.pages[p].words.end(), [&](const PdfWord& w) {
            if (maker.contains(w.text) || w.text.toInt() > 0)
                return true;
            return std::any_of(doc.pages[0].words.begin(), doc.pages[0].words.end(), [&](const PdfWord& v) {
                return v.text == w.text && std::abs(v.yMin - w.yMin) < 1;
            });
        });
        if (alone)
            out << QStringLiteral("page %1: ").arg(p + 1) + doc.pages[p].text();
    }
    return out;
}

struct Face {
    const char* name;
    const char* font1Size;
    const char* font2Size;
};
// The default printer fonts (Arial's metric twin at 10 and 9 points), and a wider face.
const Face Faces[] = {{"Liberation Sans", "10", "9"}, {"DejaVu Sans", "9", "9"}};

class Printouts : public PositionBuilderFixture, public ::testing::WithParamInterface<const char*> {
protected:
    PeriodReport period;
    QStringList files;  // the PDF files of one printout
    // Where set, every printout prints on it in place of a PDF file.
    vemo::test::RecordingPrinter* recording = nullptr;
    NewPrintJob jobs = [this] {
        if (recording)
            return recording->device();
        files << path(QStringLiteral("job%1.pdf").arg(files.size() + 1));
        return PrintDevice::pdf(files.last());
    };
    std::unique_ptr<PrintDevice> newDevice() { return recording ? recording->device() : PrintDevice::pdf(pdf()); }
    // `name` made the user's link into a synced folder that is not there: its file away.
    void leaveOut(const QString& name)
    {
        ASSERT_TRUE(QFile::remove(path(name)));
        ASSERT_TRUE(QFile::link(dir.path() + "/Sync/vemo/" + name, path(name)));
    }
    Sheet listDivs;  // the dividends of the transaction listing printed last
    QStringList titles;  // the title lines a grid print was given, printed at their own size

    Printouts()
    {
        app.settings.SysPath = app.settings.DataPath;
        app.today = [] { return QDate(2004, 7, 6); };
        const PriceFormats f = SetPriceFormats(false);
        app.settings.PriceFmtNeg = f.PriceFmtNeg;
        app.settings.PriceFmt4 = f.PriceFmt4;
        app.pf.OptFile = "DORI3.OPT";
        app.pf.DepFile = "DORI3.DEP";
        app.pf.ProFile = "DORI3.PRO";
        app.pf.PFName = "Superannuation Fund of the Smith Family";
        for (int k = 0; k < 6; ++k)
            app.pf.ExtDivHeads[size_t(k)] = {QStringLiteral("Foreign Income %1").arg(k + 1), 1};
        writeRegister({{3, app.pf.PFName}, {4, "Growth and Income Portfolio of the Trust"}});
        AsxRecord cba = asx("CBA", "COMMONWEALTH BANK OF AUSTRALIA"), anz = asx("ANZ", "AUSTRALIA AND NEW ZEALAND BANK");
        cba.IndClass = anz.IndClass = QStringLiteral("011");
        std::vector<AsxRecord> codes{cba, anz, asx("ANZKC", "ANZ CALL OPTIONS DECEMBER 2004")};
        // A portfolio of many holdings, enough for several pages of each printout.
        std::vector<EqyRecord> trades;
        for (int k = 0; k < ManyHoldings; ++k) {
            const QByteArray code = QStringLiteral("X%1").arg(k, 2, 10, QLatin1Char('0')).toLatin1();
            codes.push_back(asx(code.constData(), "DIVERSIFIED INDUSTRIAL LIMITED"));
            trades.push_back(eqyRow(code.constData(), "20030905", "B", 1000 + k, 1000 + k, 12345.67 * (k + 1), 12.3456f, 11));
        }
        write(AsxCodesFile, codes);
        // Trades of hundreds of millions, a sale at a gain and one at a loss (in brackets),
        // dividends and an option.
        EqyRecord first = eqyRow("CBA", "20030701", "B", 12500000, 12500000, 123456789.01, 9.8765f, 11);
        first.UnitPrice = 9.8f;
        first.Charges = m("98765.43");
        first.GSTPaid = m("8978.68");
        first.Broker = "17";
        first.SrnNo = "X0012345678";
        first.Details = "Bought on the adviser's advice";
        EqyRecord second = eqyRow("ANZ", "20030801", "B", 250000, 150000, 6543210.55, 26.17f, 11);
        second.GSTPaid = m("2345.72");
        trades.insert(trades.begin(), {first, second, sale("ANZ", "20040201", "1234567.89", "3456789.12"),
                                       sale("CBA", "20040301", "-98765432.10", "234567890.12")});
        write("DORI3.EQY", trades);
        write("DORI4.EQY", std::vector<EqyRecord>{eqyRow("CBA", "20030701", "B", 987654, 987654, 9876543.21, 10.0f)});
        write("DORI3.DIV", std::vector<DivRecord>{dividend("CBA", "20031010", "1234567.80", "234567.89", "12345.67", "529101.91"),
                                                  dividend("ANZ", "20040310", "123456.70", "23456.78")});
        OptRecord call = optSale("CB", "ANZKC", "-123456.78", "250", "1234567.00");
        call.Strike = m("27.50");
        call.ExpiryDate = "31/12/04";
        call.Details = "Call options bought to hedge";
        write("DORI3.OPT", std::vector<OptRecord>{call});
        write("DORI3.DEP", std::vector<DepRecord>{
                               dep("TD1", "20030901", "D", "Term deposit at the bank 12345", 1500000, 0, 1234.56, 123.45, 5.25f, 12),
                               dep("TD1", "20040301", "I", "Interest for the half year", 0, 78123.45)});
        write("DORI3.PRO", std::vector<ProRecord>{pro("PR1", "20030801", "A", "Investment flat in the city", 1250000, 12345.67, 987654.32),
                                                  pro("PR1", "20040101", "R", "Rent for the half year", 23456.78)});
        write(MiscCodesFile, std::vector<MiscRecord>{misc("TD1", "TERM DEPOSIT WITH THE NATIONAL BK"),
                                                     misc("PR1", "RESIDENTIAL PROPERTY IN MELBOURNE")});
        write("DORI3.BNK", std::vector<BankListRecord>{slot("062-000 12345678", "Cash Management Account", "Cheque")});
        write("Bank3.b1", std::vector<BankTxRecord>{posting("20040701", "Opening balance brought forward", 0, 912345678.90),
                                                    posting("20040702", "Purchase of shares in the bank", 809876543.21, 0)});
        write("DORI4.BNK", std::vector<BankListRecord>{slot("456", "Savings", "Savings")});
        write("Bank4.b1", std::vector<BankTxRecord>{posting("20040701", "Opening", 0, 75)});
        writeValues("05JUL04.mv", "CBA,36.45\r\nANZ,41.20\r\nANZKC,1.25\r\n");
        writeValues("01JUL03.mv", "CBA,28.00\r\nANZ,22.00\r\nANZKC,0.50\r\n");
        // The trail as an adjustment writes it, its figures as large as the trades'.
        QStringList trail{"EQUITY ADJUSTMENT  CBA   Bonus issue 1 for 10 on 1,250,000 units"};
        trail += AdjustmentLine("OLD", "01/07/2003", "12,500,000", "12,500,000", "9.8765", "98,765.43", "123,456,789.01");
        trail += AdjustmentLine("NEW", "01/07/2003", "13,750,000", "13,750,000", "8.9786", "98,765.43", "123,456,789.01");
        dir.write("DORI3.ADJ", (trail.join("\r\n") + "\r\n").toLatin1());
    }

    void useFace(const Face& face, int orient)
    {
        app.print.Font1Name = app.print.Font2Name = QString::fromLatin1(face.name);
        app.print.Font1Size = QString::fromLatin1(face.font1Size);
        app.print.Font2Size = QString::fromLatin1(face.font2Size);
        app.print.RepOrient = qint16(orient);
        app.print.PPTop = app.print.PPLft = 0;
        app.print.PPBot = app.print.PPRht = 0;
        app.print.PrnMarginLines = 0;
        // The report style as it first stands.
        for (int e = 0; e < ReportElement::Count; ++e) {
            SheetFont& f = app.repStyle.RepFonts[size_t(e)];
            f.name = app.print.Font1Name;
            f.size = ReportElementDefaultSize(e);
            f.bold = ReportElementDefaultBold(e);
        }
    }

    QString pdf()
    {
        files << path(QStringLiteral("job%1.pdf").arg(files.size() + 1));
        return files.last();
    }

    // Every word a grid print puts on paper, as often as it stands in the grid: its column
    // headings and its cells, of the columns it shows.
    std::map<QString, int> gridWords;
    QStringList unflaggedTotals;  // rows that read as totals but that their builder did not flag
    // Rows written in a heading's font (the test underlines the title and column-headings
    // elements, which nothing else is) that their builder did not flag as headings.
    QStringList unflaggedHeadings;
    void countWords(const Sheet& grid)
    {
        for (int r = 1; r <= grid.maxRow(); ++r) {
            for (int c : {1, 2})
                if (grid.textRC(r, c).trimmed().startsWith("Total", Qt::CaseInsensitive) && !grid.isTotalsRow(r))
                    unflaggedTotals << QStringLiteral("row %1: %2").arg(r).arg(grid.textRC(r, c));
            if (grid.isTotalsRow(r) || grid.isNoteRow(r) || grid.isHeadingRow(r))
                continue;
            bool texts = false, headingFont = true;
            for (int c = 1; c <= grid.maxCol(); ++c)
                if (!grid.textRC(r, c).trimmed().isEmpty()) {
                    texts = true;
                    headingFont = headingFont && grid.fontRC(r, c).underline;
                }
            if (texts && headingFont)
                unflaggedHeadings << QStringLiteral("row %1: %2").arg(r).arg(grid.textRC(r, 1) + "|" + grid.textRC(r, 2));
        }
        const auto add = [this](const QString& text) {
            for (const QString& w : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                ++gridWords[w];
        };
        for (int c = 1; c <= grid.maxCol(); ++c) {
            if (grid.colHidden(c))
                continue;
            add(grid.colText(c));
            for (int r = 1; r <= grid.maxRow(); ++r)
                if (!grid.isNoteRow(r))
                    add(grid.textRC(r, c));
        }
    }

    // A position report built as its window builds it, printed as its window prints it.
    void positionReport(const QString& key, bool special = false)
    {
        sheet.clear();
        {
            // Its reads gathered and its grid marked, as its window builds it.
            GridBuildReads reads;
            BuildPositionReport(app, rep, key);
            reads.finish(sheet, rep.LeftOut);
        }
        if (HasFatalFailure())
            return;
        auto dev = newDevice();
        // The bank report, and any report's "Print Special": the grid as it stands under
        // its header, as the window prints them.
        if (key == "BankRep" || special) {
            SheetPrintOptions o;
            o.title = special ? PrintSpecialHeader(rep.caption, app.pf.PFName)
                              : BankPrintHeader(rep.caption, app.pf.PFName, app.settings.LimitBanks, app.today());
            o.titleFont = app.repStyle.RepFonts[ReportElement::Title];
            o.orientation = app.print.RepOrient == 1 ? 1 : 2;
            o.keyColumns = GridKeyColumns(key);
            titles = QStringList{o.title} + o.subTitles;
            countWords(sheet);
            EXPECT_TRUE(PrintSheet(*dev, sheet, app.print, o).ok);
            TellSmallType(app, *dev);  // as the window does
            return;
        }
        ASSERT_FALSE(PositionPrintRefusal(key, sheet));
        const PositionPrintJob job{sheet, app.repStyle, app.print, key, rep.caption, app.pf.PFName,
                                   rep.RepDate, rep.PrnColHeads};
        EXPECT_TRUE(PrintCOStatusReport(*dev, job).ok);
        TellSmallType(app, *dev);
    }

    // A period report built and printed as its window does it, every section asked for.
    void periodReport(const QString& key, bool special = false)
    {
        sheet.clear();
        {
            GridBuildReads reads;
            BuildPeriodReport(app, sheet, period, key);
            std::vector<files::LinkAway> left;
            reads.finish(sheet, left);
        }
        auto dev = newDevice();
        if (special) {
            SheetPrintOptions o;
            o.title = PrintSpecialHeader(" PORTFOLIO REPORT ", app.pf.PFName);
            o.titleFont = app.repStyle.RepFonts[ReportElement::Title];
            o.orientation = app.print.RepOrient == 1 ? 1 : 2;
            titles = QStringList{o.title} + o.subTitles;
            countWords(sheet);
            EXPECT_TRUE(PrintSheet(*dev, sheet, app.print, o).ok);
            TellSmallType(app, *dev);
            return;
        }
        StatusPrintChoice all;
        all.PrnSales = all.PrnDivs = all.PrnHoldings = true;
        // The user's extra heading, wider than the page.
        all.PrnHeading = QStringLiteral("Prepared for the annual meeting of the trustees of the fund ").repeated(3);
        EXPECT_TRUE(PrintStatusReport(app, *dev, sheet, period, " PORTFOLIO REPORT ", all, nullptr).printed);
    }

    ListLook look() const
    {
        ListLook l;
        l.rowFont.name = app.print.Font2Name;
        l.rowFont.size = Val(app.print.Font2Size);
        l.headingFont = l.rowFont;
        l.PriceFmt2 = app.settings.PriceFmt2;
        l.PriceFmt4 = app.settings.PriceFmt4;
        l.PriceFmtNeg = app.settings.PriceFmtNeg;
        return l;
    }
    QString extHeadings[6];

    // The transaction list window's two grids, loaded as it loads them.
    void listingSheets(Sheet& trading, Sheet& divs, bool hideIndexCols = false)
    {
        const ListLook l = look();
        SetUpTradingHeadings(trading, l);
        for (int k = 0; k < 6; ++k)
            extHeadings[k] = app.pf.ExtDivHeads[size_t(k)].heading;
        SetUpDividendHeadings(divs, l, extHeadings);
        TransLists lists(app, trading, divs, ListScope{}, l);
        lists.setHideIndexCols(hideIndexCols);
        lists.load();
    }

    // The history window's two sheets in code order, loaded as it loads them.
    void historySheets(Sheet& trading, Sheet& divs)
    {
        HistoryContext ctx;
        ctx.PFName = app.pf.PFName;
        ctx.eqyPath = path("DORI3.EQY");
        ctx.divPath = path("DORI3.DIV");
        ctx.look = look();
        ctx.prompter = &prompter;
        SetUpHistoryTradingSheet(trading, ctx.look);
        for (int k = 0; k < 6; ++k)
            extHeadings[k] = app.pf.ExtDivHeads[size_t(k)].heading;
        SetUpHistoryDividendSheet(divs, ctx.look, extHeadings);
        std::vector<EqyRecord> trades;
        ASSERT_FALSE(SortTradesByCode(ctx.eqyPath, trades));
        LoadTradingSheet(trading, trades, ctx);
        std::vector<DivRecord> divList;
        ASSERT_FALSE(RecordFile<DivRecord>(ctx.divPath).readAll(divList));
        LoadDividendSheet(divs, divList, ctx);
    }

    void transactionList(bool hideIndexCols)
    {
        Sheet trading, divs;
        listingSheets(trading, divs, hideIndexCols);
        ListingRequest req;
        req.PrnAdjs = true;
        req.HideIndexCols = hideIndexCols;
        req.adjPath = path("DORI3.ADJ");
        titles = {"TRANSACTION LISTING", app.pf.PFName};
        EXPECT_TRUE(PrintTransList(app, trading, divs, req, jobs).printed);
        listDivs = divs;
    }

    void history(bool special)
    {
        Sheet trading, divs;
        historySheets(trading, divs);
        if (HasFatalFailure())
            return;
        const HistoryListBuilt built{"History"};
        if (!special) {
            EXPECT_TRUE(PrintTransactionReport(app, trading, divs, built, true, true, jobs).printed);
            return;
        }
        auto dev = newDevice();
        countWords(trading);
        countWords(divs);
        EXPECT_TRUE(PrintSheets(*dev, HistorySpecialParts(app, trading, divs, built), app.print).ok);
        TellSmallType(app, *dev);
    }

    // A list window's grid as it shows it: rows of texts from column 1.
    static void fill(Sheet& grid, const std::vector<QStringList>& rows)
    {
        grid.setMaxCol(int(rows.front().size()));
        grid.setMaxRow(int(rows.size()));
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < rows[size_t(r)].size(); ++c)
                grid.setText(r + 1, c + 1, rows[size_t(r)][c]);
    }

    void print(const QString& name)
    {
        static const QStringList positionKeys = {"CStatus", "OptStat", "Value",  "ValueInd",
                                                 "HowMuch", "TransRep", "GSTRep", "BankRep"};
        if (positionKeys.contains(name))
            return positionReport(name);
        if (IsPeriodReportKey(name))
            return periodReport(name);
        if (name.endsWith("Special") && positionKeys.contains(name.chopped(7)))
            return positionReport(name.chopped(7), true);
        if (name.endsWith("Special") && IsPeriodReportKey(name.chopped(7)))
            return periodReport(name.chopped(7), true);
        Sheet grid;
        if (name == "TransList")
            return transactionList(false);
        if (name == "TransListNoIndex")
            return transactionList(true);
        if (name == "History")
            return history(false);
        if (name == "HistorySpecial")
            return history(true);
        if (name == "OptionList") {
            OptionList list(app, grid);
            list.load();
            auto dev = newDevice();
            EXPECT_TRUE(PrintOptionList(app, *dev, grid, {}).printed);
        } else if (name == "DepositList" || name == "DepositReport" || name == "PropertyList") {
            app.report.DepMode = name == "DepositList" || name == "PropertyList" ? "T" : "R";
            app.report.AllTrans = true;
            auto dev = newDevice();
            if (name == "PropertyList") {
                titles = {"Property Transactions", app.pf.PFName};
                PropertyLedger ledger(app, grid);
                ASSERT_TRUE(ledger.load());
                EXPECT_TRUE(PrintPropReport(app, *dev, grid, ledger.mode()).printed);
            } else {
                DepositLedger ledger(app, grid);
                ASSERT_TRUE(ledger.load());
                EXPECT_TRUE(PrintDepositReport(app, *dev, grid, ledger.caption(), ledger.mode()).printed);
            }
        } else if (name == "BankLedger" || name == "BankLedgerLongNames") {
            app.hand.LastBank = 1;
            app.hand.BankNames = {"062-000 12345678", "Cash Management Account", "Cheque", ""};
            // The account's number, name and type as long as the bank list takes them.
            if (name == "BankLedgerLongNames")
                app.hand.BankNames = {"062-000-123456789012", "COMMONWEALTH BANK OF AUSTRALIA DIVERSIFIED HOLDINGS ACCOUNTS",
                                      "DIVERSIFIED INDUSTRIAL ZEALAND", ""};
            titles = app.hand.BankNames;
            BankLedgerSheet ledger(app, grid);
            ledger.load();
            auto dev = newDevice();
            EXPECT_TRUE(PrintBankAC(app, *dev, grid).printed);
        } else if (name == "BankList") {
            write("DORI3.BNK", std::vector<BankListRecord>{slot("062-000-123456789012",
                "COMMONWEALTH BANK OF AUSTRALIA DIVERSIFIED HOLDINGS ACCOUNTS", "DIVERSIFIED INDUSTRIAL ZEALAND")});
            BankAccountList list(app, grid);
            list.load();
            const std::vector<int> widths = BankAccountList::defaultWidths();
            for (size_t j = 0; j < widths.size(); ++j)
                grid.setColWidth(int(j) + 1, widths[j]);
            SheetPrintOptions o;
            o.title = "Bank Accounts List";
            o.subTitles = {app.pf.PFName};
            titles = QStringList{o.title} + o.subTitles;
            auto dev = newDevice();
            countWords(grid);
            EXPECT_TRUE(PrintSheet(*dev, grid, app.print, o).ok);
            TellSmallType(app, *dev);
        } else if (name == "OptCodeSeqSpecial" || name == "OptDateSeqSpecial") {
            // The option history views, printed through the grid as their window does.
            app.hand.TranListKey = name.startsWith("OptDate") ? OptDateSeqKey : OptCodeSeqKey;
            app.report.AllTrans = true;
            bool noData = false;
            ASSERT_TRUE(ShowDateSeq(app, grid, noData));
            SheetPrintOptions o;
            o.title = name.startsWith("OptDate") ? "OPTIONS - Date Sequence" : "OPTIONS - Code Sequence";
            o.subTitles = {app.pf.PFName};
            o.orientation = app.print.RepOrient == 1 ? 1 : 2;
            titles = QStringList{o.title} + o.subTitles;
            auto dev = newDevice();
            countWords(grid);
            EXPECT_TRUE(PrintSheet(*dev, grid, app.print, o).ok);
            TellSmallType(app, *dev);
        } else if (name == "StaticValuesSpecial") {
            dir.write(StaticValuesFile, "CBA,36.45\r\nANZKC,1234.567\r\nX00,0.005\r\n");
            SetUpStaticSheet(grid);
            ASSERT_FALSE(LoadStaticValues(app.settings.DataPath, grid));
            SheetPrintOptions o;
            o.title = "Static Market Values                 6/07/2004";
            o.titleAtLeft = true;
            titles = QStringList{o.title} + o.subTitles;
            auto dev = newDevice();
            countWords(grid);
            EXPECT_TRUE(PrintSheet(*dev, grid, app.print, o).ok);
            TellSmallType(app, *dev);
        } else if (name == "Adjustments") {
            auto dev = newDevice();
            EXPECT_TRUE(PrintAdjustments(app, *dev, path("DORI3.ADJ")).printed);
        } else if (name == "AsxCodes" || name == "MiscCodes") {
            fill(grid, {{"CBA", "COMMONWEALTH BANK OF AUSTRALIA"}, {"ANZ", "AUSTRALIA AND NEW ZEALAND BANK"},
                        {"ANZKC", "ANZ CALL OPTIONS DECEMBER 2004"}});
            auto dev = newDevice();
            EXPECT_TRUE(PrintCodesList(app, *dev, grid, name == "AsxCodes" ? CodeListKind::Asx : CodeListKind::Misc).printed);
        } else if (name == "HolderNumbers") {
            fill(grid, {{"CBA", "X0012345678"}, {"ANZ", "I0098765432"}, {"BHP", "X0055555555"}});
            auto dev = newDevice();
            EXPECT_TRUE(PrintSRNList(app, *dev, grid).printed);
        } else if (name == "Brokers") {
            fill(grid, {{"17", "Alexandra Fitzgerald-Smythe", "(03) 9612 3456", "Commonwealth Securities Limited",
                         "Level 22, 101 Collins Street", "Melbourne VIC 3000"}});
            auto dev = newDevice();
            EXPECT_TRUE(BrokerPrint(app, *dev, grid).printed);
        } else if (name == "IndexNumbers") {
            fill(grid, {{"Jun 2004", "148.4"}, {"Sep 2004", "149.1"}, {"Dec 2004", "150.6"}});
            auto dev = newDevice();
            EXPECT_TRUE(PrintIndexNos(app, *dev, grid).printed);
        } else if (name == "PriceList") {
            SetUpPriceSheet(grid, SheetFont{});
            grid.setMaxRow(3);
            const QStringList rows[] = {{"CBA", "36.45"}, {"ANZKC", "1234.5678"}, {"XYZ", "0.005"}};
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 2; ++c)
                    grid.setText(r + 1, c + 1, rows[r][c]);
            auto dev = newDevice();
            EXPECT_TRUE(PrintMV(app, *dev, grid, "Market Prices 05JUL04", 1, 3, 1).printed);
        } else if (name == "Search") {
            SetUpSearchSheet(grid, 10000);
            RunSearch(app, "CBA", grid);
            auto dev = newDevice();
            EXPECT_TRUE(PrintSearchResults(app, *dev, grid, "CBA"));
        } else {
            FAIL() << "no printout " << name.toStdString();
        }
    }
};

} // namespace

// The pages of the printouts whose length the portfolio fixes, in each face portrait and
// landscape: a page more is one wasted (a page of headings and the maker's line, a page
// turned early, one turned for a blank line), a page less one lost. (The valuation in the
// wider face: its bank accounts, titled, headed and totalled, cannot stand under the last
// equities of page 8. In the wider face the history, the listing and the holdings print in one
// type for their figures, headings and names, a little under it where that takes a sheet
// fewer, on no more pages than their rows need in it.)
const std::map<QString, std::array<int, 4>> PagesOf = {
    {"History", {5, 10, 4, 9}},   {"TransList", {4, 10, 3, 8}},  {"Holdings", {4, 7, 3, 7}},
    {"Value", {7, 7, 6, 6}},        {"PStatusClsc", {1, 1, 1, 1}}, {"BankLedger", {1, 1, 1, 1}},
};

TEST_P(Printouts, NoWordPrintedOverAnotherOnTheDefaultPage)
{
    const QString name = QString::fromLatin1(GetParam());
    for (const Face& face : Faces)
        for (int orient : {1, 2}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(face.name, orient == 1 ? "portrait" : "landscape").toStdString());
            useFace(face, orient);
            files.clear();
            prompter.shown.clear();
            app.print.SmallTypeTold.clear();  // a print command of its own
            print(name);
            ASSERT_FALSE(files.isEmpty());
            QStringList told;
            for (const PromptRecord& p : prompter.shown)
                if (p.title == "Print" && p.text.contains("point type"))
                    told << p.text;
            const bool dejaVu = QString::fromLatin1(face.name).startsWith("DejaVu");
            double smallest = 1e9;
            for (const QString& file : files) {
                const PdfDoc doc = readPdfWords(file);
                ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
                ASSERT_FALSE(doc.pages.empty());
                if (const auto pages = PagesOf.find(name); pages != PagesOf.end() && file == files.first())
                    EXPECT_EQ(int(doc.pages.size()), pages->second[size_t((&face - Faces) * 2 + orient - 1)]);
                EXPECT_EQ(overprinted(doc), QStringList()) << PdfLines(doc).join("\n").toStdString();
                EXPECT_EQ(headingsAlone(doc), QStringList());
                smallest = std::min(smallest, smallestType(doc, dejaVu));
                if (qEnvironmentVariableIsSet("VEMO_KEEP_PDF"))
                    QFile::copy(file, QStringLiteral("%1/%2-%3-%4-%5").arg(qEnvironmentVariable("VEMO_KEEP_PDF"), name,
                        QString::fromLatin1(face.name).left(4), orient == 1 ? "portrait" : "landscape", QFileInfo(file).fileName()));
                QFile::remove(file);
            }
            // Readable type, or the user told how small and, in portrait, what the landscape page
            // holds; a size told is one under the printer fonts chosen.
            EXPECT_TRUE(smallest >= PrintColumns::ReadablePoints - 0.2 || !told.isEmpty()) << smallest;
            const double chosen = std::max(QString::fromLatin1(face.font1Size).toDouble(),
                                           QString::fromLatin1(face.font2Size).toDouble());
            static const QRegularExpression toldSize(QStringLiteral("printed in ([0-9.]+) point type"));
            for (const QString& t : told) {
                EXPECT_LT(toldSize.match(t).captured(1).toDouble(), chosen) << t.toStdString();
                if (orient == 2)
                    EXPECT_FALSE(t.contains("landscape page holds it")) << t.toStdString();
            }
        }
}

INSTANTIATE_TEST_SUITE_P(EveryReportAndList, Printouts,
                         ::testing::Values("CStatus", "OptStat", "Value", "ValueInd", "HowMuch", "TransRep", "GSTRep",
                                           "BankRep", "Holdings", "Reval", "Perform", "PFIncome", "RealCG",
                                           "PStatusClsc", "TransList", "TransListNoIndex", "History", "HistorySpecial",
                                           "OptionList", "DepositList", "DepositReport", "PropertyList", "BankLedger",
                                           "BankLedgerLongNames", "BankList", "Adjustments", "CStatusSpecial",
                                           "HowMuchSpecial", "HoldingsSpecial", "RealCGSpecial",
                                           "AsxCodes", "MiscCodes", "HolderNumbers", "Brokers", "IndexNumbers",
                                           "PriceList", "Search"));

// Print Special of every report and list, and the other grids printed as they stand (the bank
// report, the bank list, the option histories, the fixed values), in both orientations with
// the default fonts and a wider face: every word of every heading (the two-line headings
// among them) and of every name and label prints whole, as often as the grid holds it, never
// broken inside ("ASXCod" and "e", "Proceed" and "s") nor short of a letter ("Unit" for
// "Units"), and nothing prints over another.
class GridPrintouts : public Printouts {};

TEST_P(GridPrintouts, EveryWordOfTheGridPrintsWhole)
{
    const QString name = QString::fromLatin1(GetParam());
    for (const Face& face : Faces)
        for (int orient : {1, 2}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(face.name, orient == 1 ? "portrait" : "landscape").toStdString());
            useFace(face, orient);
            for (const int e : {ReportElement::SubHeadings, ReportElement::ColumnHeadings})
                app.repStyle.RepFonts[size_t(e)].underline = true;
            files.clear();
            gridWords.clear();
            unflaggedTotals.clear();
            unflaggedHeadings.clear();
            print(name);
            // Each total and each heading is flagged by its builder: the printout keeps a total
            // with what it adds up, a heading with what it heads.
            EXPECT_EQ(unflaggedTotals, QStringList());
            EXPECT_EQ(unflaggedHeadings, QStringList());
            ASSERT_FALSE(files.isEmpty());
            ASSERT_FALSE(gridWords.empty());
            std::map<QString, int> printed;
            PdfDoc whole;
            for (const QString& file : files) {
                const PdfDoc doc = readPdfWords(file);
                ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
                for (const PdfPage& page : doc.pages)
                    for (const PdfWord& w : page.words)
                        ++printed[w.text.normalized(QString::NormalizationForm_KC)];
                whole.pages.insert(whole.pages.end(), doc.pages.begin(), doc.pages.end());
                if (qEnvironmentVariableIsSet("VEMO_KEEP_PDF"))
                    QFile::copy(file, QStringLiteral("%1/%2-%3-%4-%5").arg(qEnvironmentVariable("VEMO_KEEP_PDF"), name,
                        QString::fromLatin1(face.name).left(4), orient == 1 ? "portrait" : "landscape", QFileInfo(file).fileName()));
                QFile::remove(file);
            }
            QStringList short_;
            for (const auto& [word, count] : gridWords)
                if (printed[word] < count)
                    short_ << QStringLiteral("%1 (%2 of %3)").arg(word).arg(printed[word]).arg(count);
            EXPECT_EQ(short_, QStringList()) << PdfLines(whole).join("\n").toStdString();
            EXPECT_EQ(overprinted(whole), QStringList());
        }
}

INSTANTIATE_TEST_SUITE_P(EveryGridPrint, GridPrintouts,
                         ::testing::Values("CStatusSpecial", "OptStatSpecial", "ValueSpecial", "ValueIndSpecial",
                                           "HowMuchSpecial", "TransRepSpecial", "GSTRepSpecial", "BankRep",
                                           "HoldingsSpecial", "RevalSpecial", "PerformSpecial", "PFIncomeSpecial",
                                           "RealCGSpecial", "PStatusClscSpecial", "HistorySpecial", "BankList",
                                           "OptCodeSeqSpecial", "OptDateSeqSpecial", "StaticValuesSpecial"));

// Every printout at every type size the font dialog offers (5 to 12 points, and 14 to 20 where
// it lists every size), as printer fonts 1 and 2 and as the report style (its title twelve
// points larger), on portrait and landscape pages; the bank report of 60 and 100 accounts, one
// column each. The history printed "Page 2" over "TRANSACTION HISTORY - Code/Date" at 11 points
// in portrait, the adjustments trail ran past the right edge from 10 points and printed its "W"s
// over the letters beside them, Print Special of the history broke "10/10/03" after its "/" at
// 20 points, the figures of the bank report ran into one another, the index numbers printed
// over their periods, a period report's title over the portfolio name, and a statement's title
// in 5.3 point type untold. Now no text stands over another or past the print area, every word
// of a grid prints whole, and type under the readable size is told. Each printout is swept in
// each face the page set-up offers first (Arial, Times New Roman, Courier New and Verdana, or
// their twins), a case a face ("PriceList|Liberation Mono"): in DejaVu Sans and Liberation Mono
// at 18 to 20 points the holder-number and index-number lists printed "Vemo Portfolio Manager"
// over "Page 1", the price list's "Page 1" ran past the right edge and the property list printed
// its page number in 5.2 point type untold. Column headings whose words were too wide for
// their columns printed smaller than the rows they head, untold (the holdings report's "Code" in
// 6.7 point type under 14 point rows, in Times New Roman's twin, landscape); a portrait page's note promised a landscape page's size
// the listing's dividends, on a landscape page of their own, never print in. The body of every
// printout (all but what stands at a size of its own: smallestBodyText) is at the size chosen or
// the size is told, and the landscape page a portrait note offers prints in the size it told.
class TypeSizes : public Printouts {
protected:
    QString face = QStringLiteral("Liberation Sans");

    TypeSizes()
    {
        // The large trades and a few holdings: pages enough at the largest type, the sweep quick.
        std::vector<EqyRecord> trades;
        EXPECT_FALSE(RecordFile<EqyRecord>(path("DORI3.EQY")).readAll(trades));
        trades.resize(std::min<size_t>(trades.size(), 16));
        write("DORI3.EQY", trades);
    }

    // A text of a page, in twips from its corner.
    struct Box {
        double left, right, top, bottom;
        const vemo::test::PrintedText* text;
    };

    QStringList faultsOf(const vemo::test::PrintRecord& rec, const PrintArea& portrait, const PrintArea& landscape,
                         QPaintDevice& device)
    {
        QStringList faults;
        static const QRegularExpression brokenDate(QStringLiteral("^\\d{1,2}/(\\d{1,2}/?)?$|^/\\d"));
        std::map<int, std::vector<Box>> pages;
        for (const auto& t : rec.texts) {
            const QString ink = t.text.trimmed();
            if (ink.isEmpty())
                continue;
            // Its ink from side to side, on the line its font takes; the room it takes on the
            // line (an italic letter's ink leans a little past it).
            const QFontMetricsF fm(t.font, &device);
            const double twips = PrintDevice::TwipsPerInch / device.logicalDpiX();
            const double lead = fm.horizontalAdvance(t.text.left(t.text.indexOf(ink)));
            const QRectF drawn = fm.tightBoundingRect(ink);
            const double left = t.x + (lead + drawn.left()) * twips, right = t.x + (lead + drawn.right()) * twips;
            pages[t.page].push_back({left, right, t.baseline - t.ascent, t.baseline + t.descent, &t});
            const PrintArea& a = t.landscape ? landscape : portrait;
            const QString at = QStringLiteral("page %1: \"%2\"").arg(t.page).arg(ink);
            const double from = t.x + lead * twips, to = from + fm.horizontalAdvance(ink) * twips;
            if (from < a.left - 2 || to > a.left + a.right + 2)
                faults << at + QStringLiteral(" past the edge");
            for (const QString& word : ink.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                if (brokenDate.match(word).hasMatch())
                    faults << at + QStringLiteral(" broken");
        }
        for (auto& [page, boxes] : pages) {
            std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.top < b.top; });
            for (size_t i = 0; i < boxes.size(); ++i)
                for (size_t j = i + 1; j < boxes.size() && boxes[j].top < boxes[i].bottom; ++j) {
                    const Box& a = boxes[i];
                    const Box& b = boxes[j];
                    const double dx = std::min(a.right, b.right) - std::max(a.left, b.left);
                    const double dy = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
                    const double h = std::min(a.bottom - a.top, b.bottom - b.top);
                    if (dx > 2 && dy > 0.3 * h)
                        faults << QStringLiteral("page %1: \"%2\" over \"%3\"").arg(page).arg(a.text->text.trimmed(),
                                                                                         b.text->text.trimmed());
                }
        }
        return faults;
    }

    // Printer fonts 1 and 2 and every element of the report style at `points`, the title twelve
    // points larger.
    void useSize(int points, int orient)
    {
        useFace(Faces[0], orient);
        app.print.Font1Name = app.print.Font2Name = face;
        for (SheetFont& f : app.repStyle.RepFonts)
            f.name = face;
        app.print.Font1Size = app.print.Font2Size = QString::number(points);
        for (SheetFont& f : app.repStyle.RepFonts)
            f.size = points;
        app.repStyle.RepFonts[ReportElement::Title].size = points + 12;
    }

    // The size the body of printout `name` was asked to print in: the printer fonts', or the
    // body text's of the report style a report loads for itself.
    double chosen(const QString& name, int points) const
    {
        static const QStringList styled = {"CStatus", "OptStat", "Value", "ValueInd", "HowMuch", "TransRep",
                                           "GSTRep", "DepositList", "DepositReport"};
        return styled.contains(name) ? app.repStyle.RepFonts[ReportElement::BodyText].size : double(points);
    }

    // The smallest type of a printout's body: all it prints but what stands at a size of its own
    // by design, each with the reason.
    double smallestBodyText(const vemo::test::PrintRecord& rec, double asked, QString* which = nullptr) const
    {
        struct Own {
            QRegularExpression text;
            const char* why;
        };
        static const Own own[] = {
            {QRegularExpression(QStringLiteral("^Page\\s+\\d+")), "the page number, in the page heading's size"},
            {QRegularExpression(QStringLiteral("^Vemo Investor Software$")), "the maker's line, at its own size"},
            {QRegularExpression(QStringLiteral("^Bank Account ")), "a statement's title, at its own ten points"},
            {QRegularExpression(QStringLiteral("\\d\\d-[A-Z][a-z]{2}-\\d\\d$")), "a ledger title's date, at the title's size"},
        };
        double least = 1e9;
        for (const auto& t : rec.texts) {
            const QString ink = t.text.trimmed();
            if (ink.isEmpty() || t.font.pointSizeF() >= asked - 0.2)
                continue;
            // A grid print's titles, in the report style's title font, fitted to the page.
            // (The parts of a title laid on one line stand apart by blanks.)
            const QStringList parts = ink.split(QRegularExpression(QStringLiteral("\\s{3,}")));
            if (std::all_of(parts.begin(), parts.end(), [&](const QString& part) {
                    return std::any_of(titles.begin(), titles.end(), [&](const QString& title) { return title.contains(part); });
                }))
                continue;
            if (std::any_of(std::begin(own), std::end(own), [&](const Own& o) { return o.text.match(ink).hasMatch(); }))
                continue;
            if (t.font.pointSizeF() < least && which)
                *which = ink;
            least = std::min(least, t.font.pointSizeF());
        }
        return least;
    }

    // The size the user was told the figures printed in: the size chosen where only the column
    // headings were told smaller.
    double toldFigures(double chosen) const
    {
        static const QRegularExpression size(QStringLiteral("(?:it is|This printout is) printed in ([0-9.]+) point type"));
        for (const PromptRecord& p : prompter.shown)
            if (const auto m = size.match(p.text); m.hasMatch())
                return m.captured(1).toDouble();
        return chosen;
    }

    // The size the user was told a landscape page holds the printout in, 0 for none.
    double toldLandscape() const
    {
        static const QRegularExpression size(QStringLiteral("landscape page holds it in ([0-9.]+) point type"));
        for (const PromptRecord& p : prompter.shown)
            if (const auto m = size.match(p.text); m.hasMatch())
                return m.captured(1).toDouble();
        return 0;
    }
    double landscapeTold = 0;
    double portraitBody = 0;  // the size a portrait page told it printed in, 0 for none

    // The bank report's portfolio with `count` accounts, each a column of the report.
    void accounts(int count)
    {
        app.settings.Banks = count;
        write("DORI3.BNK", std::vector<BankListRecord>(size_t(count), slot("062-000 12345678", "Cash Management Account", "Cheque")));
        for (int k = 1; k <= count; ++k)
            write(QStringLiteral("Bank3.b%1").arg(k), std::vector<BankTxRecord>{posting("20040701", "Opening", 0, 9876543.21 + k)});
    }
};

TEST_P(TypeSizes, NothingPrintsOverAnotherNoWordBreaksAtAnySizeOrOrientation)
{
    QString name = QString::fromLatin1(GetParam()).section(QLatin1Char('|'), 0, 0);
    const QString offered = QString::fromLatin1(GetParam()).section(QLatin1Char('|'), 1);
    face = FindFontFace(offered, QFontDatabase::families());
    ASSERT_FALSE(face.isEmpty()) << offered.toStdString();
    SCOPED_TRACE(face.toStdString());
    if (name.startsWith("BankRep") && name.size() > 7) {
        accounts(name.mid(7).toInt());
        name = "BankRep";
    }
    // Without the extra dividend headings the dividend columns stand at full size.
    if (name.endsWith("Plain")) {
        for (auto& head : app.pf.ExtDivHeads)
            head.heading.clear();
        name.chop(5);
    }
    vemo::test::RecordingPrinter printer;
    // The page the program's own printer gives (a PDF with no print queue): ten points of
    // printer margin round the page.
    printer.paintDevice().setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Point);
    PrintArea area[2];
    for (int orient : {1, 2}) {
        useFace(Faces[0], orient);
        auto dev = printer.device();
        dev->setOrientation(orient);
        area[orient - 1] = applyPageMargins(*dev, app.print);
    }
    recording = &printer;
    static const int sizes[] = {5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20};
    for (int points : sizes)
        for (int orient : {1, 2}) {
            SCOPED_TRACE(QStringLiteral("%1 points, %2").arg(points).arg(orient == 1 ? "portrait" : "landscape").toStdString());
            useSize(points, orient);
            printer.record.clear();
            gridWords.clear();
            titles.clear();
            if (orient == 1)
                landscapeTold = 0;
            prompter.shown.clear();
            app.print.SmallTypeTold.clear();
            print(name);
            if (HasFatalFailure())
                return;
            ASSERT_GT(printer.record.texts.size(), 0u);
            const QStringList faults = faultsOf(printer.record, area[0], area[1], printer.paintDevice());
            EXPECT_EQ(faults.mid(0, 12), QStringList()) << faults.size() << " faults";
            // Every word of a grid printed whole, as often as the grid holds it.
            std::map<QString, int> printed;
            double smallest = 1e9;
            QString smallestText;
            for (const auto& t : printer.record.texts) {
                for (const QString& w : t.text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                    ++printed[w];
                if (!t.text.trimmed().isEmpty() && t.font.pointSizeF() < smallest) {
                    smallest = t.font.pointSizeF();
                    smallestText = t.text;
                }
            }
            QStringList short_;
            for (const auto& [word, count] : gridWords)
                if (printed[word] < count)
                    short_ << QStringLiteral("%1 (%2 of %3)").arg(word).arg(printed[word]).arg(count);
            EXPECT_EQ(short_.mid(0, 12), QStringList());
            // Type under the readable size (or the size chosen, where that is smaller) only where
            // the user is told.
            const bool told = std::any_of(prompter.shown.begin(), prompter.shown.end(),
                                          [](const PromptRecord& p) { return p.text.contains("point type"); });
            EXPECT_TRUE(smallest >= std::min<double>(points, PrintColumns::ReadablePoints) - 0.2 || told)
                << smallest << " points: " << smallestText.toStdString();
            // Body text (rows, figures, names, the column headings they are read by) in type
            // under the size chosen only where the user is told; in a portrait page's note, the
            // size the landscape page holds it in is the size a landscape page prints.
            QString bodyText;
            const double body = smallestBodyText(printer.record, chosen(name, points), &bodyText);
            EXPECT_TRUE(body >= chosen(name, points) - 0.2 || told)
                << body << " points under " << chosen(name, points) << ": " << bodyText.toStdString();
            const double landscape = toldLandscape();
            // The figures' type: as told, where the note tells it (its column headings may print
            // smaller, and say so); the body's otherwise.
            const double figures = told ? toldFigures(chosen(name, points)) : std::min(body, chosen(name, points));
            if (orient == 1) {
                landscapeTold = landscape;
                portraitBody = told ? figures : 0;
            } else if (portraitBody > 0 && landscapeTold == 0) {
                // Where the landscape page prints it larger, the portrait page's note said so.
                EXPECT_LE(figures, portraitBody * 1.1 + 0.2) << "portrait's note offered no landscape page";
            } else if (landscapeTold > 0) {
                // The note gives a tenth of a point, and smaller type is not quite its share of
                // the width; a landscape page may take a little smaller type still (down to nine
                // tenths) where that saves it a page, and says so (each told to a tenth).
                EXPECT_GE(figures, landscapeTold * (told ? 0.9 : 0.97) - 0.1)
                    << "the landscape page told: " << bodyText.toStdString();
            }
            if (orient == 2)
                EXPECT_EQ(landscape, 0) << "a landscape page offered the landscape page";
            if (qEnvironmentVariableIsSet("VEMO_KEEP_PDF")) {
                recording = nullptr;
                files.clear();
                print(name);
                for (const QString& file : files)
                    QFile::copy(file, QStringLiteral("%1/%2-%3-%4-%5").arg(qEnvironmentVariable("VEMO_KEEP_PDF"), GetParam())
                                          .arg(points).arg(orient == 1 ? "portrait" : "landscape", QFileInfo(file).fileName()));
                recording = &printer;
            }
        }
}

// Each printout of the list in each face the page set-up offers first.
std::vector<const char*> InEveryFace(std::initializer_list<const char*> printouts)
{
    static std::vector<QByteArray> kept;
    std::vector<const char*> out;
    kept.reserve(printouts.size() * size_t(PreferredPrinterFaces().size()));
    for (const char* printout : printouts)
        for (const QString& offered : PreferredPrinterFaces()) {
            kept.push_back(QByteArray(printout) + '|' + offered.toLatin1());
            out.push_back(kept.back().constData());
        }
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryPrintout, TypeSizes,
                         ::testing::ValuesIn(InEveryFace({"CStatus", "OptStat", "Value", "ValueInd", "HowMuch", "TransRep", "GSTRep",
                                           "BankRep", "BankRep60", "BankRep100", "Holdings", "Reval", "Perform",
                                           "PFIncome", "RealCG", "PStatusClsc", "TransList", "TransListNoIndex",
                                           "TransListPlain", "History", "HistoryPlain", "HistorySpecial",
                                           "OptionList", "DepositList", "DepositReport",
                                           "PropertyList", "BankLedger", "BankLedgerLongNames", "BankList",
                                           "Adjustments", "CStatusSpecial", "OptStatSpecial", "ValueSpecial",
                                           "ValueIndSpecial", "HowMuchSpecial", "TransRepSpecial", "GSTRepSpecial",
                                           "HoldingsSpecial", "RevalSpecial", "PerformSpecial", "PFIncomeSpecial",
                                           "RealCGSpecial", "PStatusClscSpecial", "OptCodeSeqSpecial",
                                           "OptDateSeqSpecial", "StaticValuesSpecial", "AsxCodes", "MiscCodes",
                                           "HolderNumbers", "Brokers", "IndexNumbers", "PriceList", "Search"})));

// The paper the grid prints take, at the default printer fonts and at 10 to 20 points. A grid
// whose columns needed a type a little under the readable size went on a second sheet across
// for a column or two (the realised gains and the classic status of an ordinary portfolio in
// portrait, the bank report of 20 accounts in landscape), nothing told. It stands on one sheet
// in the type that holds it, and the user is told that size; where the columns truly cannot
// stand readable (the history in portrait, 100 bank accounts) every page of every sheet heads
// its columns, opens with the key columns and says which sheet and page it is.
class GridPaper : public TypeSizes {
protected:
    // The texts of each page of the last printout.
    std::map<int, QStringList> pageTexts(const vemo::test::PrintRecord& rec) const
    {
        std::map<int, QStringList> out;
        for (const auto& t : rec.texts)
            if (!t.text.trimmed().isEmpty())
                out[t.page] << t.text.trimmed();
        return out;
    }
    // The smallest size the user was told the printout printed in (its figures', or its column
    // headings' where smaller), 0 for none.
    double toldPoints() const
    {
        static const QRegularExpression size(QStringLiteral("printed in ([0-9.]+) point type"));
        double least = 0;
        for (const PromptRecord& p : prompter.shown)
            for (auto it = size.globalMatch(p.text); it.hasNext();) {
                const double told = it.next().captured(1).toDouble();
                least = least > 0 ? std::min(least, told) : told;
            }
        return least;
    }
    // The smallest type of the printout but its maker's line and page numbers (their own sizes).
    static double smallestBody(const vemo::test::PrintRecord& rec)
    {
        static const QRegularExpression pageNumber(QStringLiteral("^Page\\s+\\d+"));
        double least = 1e9;
        for (const auto& t : rec.texts) {
            const QString ink = t.text.trimmed();
            if (!ink.isEmpty() && ink != "Vemo Investor Software" && !pageNumber.match(ink).hasMatch())
                least = std::min(least, t.font.pointSizeF());
        }
        return least;
    }
    // Prints `name` at `points` (0: the default printer fonts) on a page of `orient`.
    void printAt(const QString& name, int points, int orient)
    {
        if (points > 0)
            useSize(points, orient);
        else
            useFace(Faces[0], orient);
        if (pageSetUpSaved) {
            // The page set-up opened on a portrait sheet and closed as it first showed it: its
            // bottom and right margins stored as shares of that sheet.
            recorder.paintDevice().setPageOrientation(QPageLayout::Portrait);
            PagePicture picture;
            picture.showPage(geometryOf(*recorder.device()), app.print);
            picture.storeInto(app.print);
        }
        recorder.record.clear();
        prompter.shown.clear();
        app.print.SmallTypeTold.clear();
        print(name);
    }
    vemo::test::RecordingPrinter recorder;
    bool pageSetUpSaved = false;
    GridPaper()
    {
        // As the program's own printer gives it: ten points of printer margin round the page.
        recorder.paintDevice().setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Point);
        recording = &recorder;
    }
};

TEST_F(GridPaper, AGridALittleTooWideStandsOnOneSheetInTheTypeThatHoldsItAndSaysTheSize)
{
    struct Case {
        const char* name;
        int orient;
        int accounts;  // of the bank report
        int pages;     // at most; 0: any number, on one sheet across
    };
    const Case cases[] = {{"RealCGSpecial", 1, 0, 1},      {"RealCGSpecial", 2, 0, 1},
                          {"PStatusClscSpecial", 1, 0, 1}, {"PStatusClscSpecial", 2, 0, 1},
                          {"ValueSpecial", 1, 0, 0},       {"ValueSpecial", 2, 0, 0},
                          {"ValueIndSpecial", 1, 0, 0},    {"ValueIndSpecial", 2, 0, 0},
                          {"BankRep", 2, 20, 1},           {"BankRep", 1, 20, 0}};
    for (const Case& c : cases) {
        if (c.accounts)
            accounts(c.accounts);
        for (int points : {0, 10, 12, 14, 16, 18, 20}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 points, %3").arg(c.name).arg(points).arg(c.orient == 1 ? "portrait" : "landscape").toStdString());
            printAt(c.name, points, c.orient);
            if (HasFatalFailure())
                return;
            const auto pages = pageTexts(recorder.record);
            ASSERT_FALSE(pages.empty());
            if (c.pages)
                EXPECT_LE(int(pages.size()), c.pages);
            for (const auto& [page, texts] : pages)
                EXPECT_FALSE(texts.join(' ').contains("Sheet ")) << page;
            // Type smaller than chosen is told, at the size it printed in.
            const double chosen = points > 0 ? points : 10;
            const double smallest = smallestBody(recorder.record);
            if (smallest < chosen - 0.2)
                EXPECT_NEAR(toldPoints(), smallest, 0.15) << smallest;
        }
    }
}

TEST_F(GridPaper, EveryPageOfASplitGridHeadsItsColumnsOpensWithItsKeysAndSaysWhichSheet)
{
    struct Case {
        const char* name;
        int accounts;
        QStringList heads;  // the key columns' headings, on every page
    };
    const Case cases[] = {{"HistorySpecial", 0, {"Item", "Code", "Date"}}, {"BankRep", 100, {"Portfolio"}}};
    for (const Case& c : cases) {
        if (c.accounts)
            accounts(c.accounts);
        for (int points : {0, 14, 20}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 points").arg(c.name).arg(points).toStdString());
            printAt(c.name, points, 1);
            if (HasFatalFailure())
                return;
            const auto pages = pageTexts(recorder.record);
            static const QRegularExpression sheetOf(QStringLiteral("Sheet (\\d+) of (\\d+), page (\\d+)"));
            int split = 0, lastSheet = 0, lastPage = 0;
            // By part (the history's dividends after its trades): whether its pages say which
            // sheet; a part the page holds on one sheet across says none.
            std::map<bool, std::set<bool>> labelled;
            for (const auto& [page, texts] : pages) {
                SCOPED_TRACE(page);
                for (const QString& h : c.heads)
                    EXPECT_TRUE(texts.contains(h)) << h.toStdString() << ": " << texts.join('|').left(300).toStdString();
                const auto m = sheetOf.match(texts.join(' '));
                labelled[texts.join(' ').contains("DIVIDENDS")].insert(m.hasMatch());
                if (!m.hasMatch())
                    continue;
                split = std::max(split, m.captured(2).toInt());
                const int sheet = m.captured(1).toInt(), onSheet = m.captured(3).toInt();
                // Sheet by sheet, each from its page 1 (a part of its own starts again at sheet 1).
                if (sheet == lastSheet)
                    EXPECT_EQ(onSheet, lastPage + 1);
                else
                    EXPECT_EQ(onSheet, 1);
                lastSheet = sheet;
                lastPage = onSheet;
            }
            EXPECT_GE(split, 2);
            for (const auto& [dividends, labels] : labelled)
                EXPECT_EQ(labels.size(), 1u) << (dividends ? "dividends" : "trades") << ": a page of a split part unlabelled";
        }
    }
}

// The printed lists on a printer with half-inch margins of its own, landscape, at 12 points and
// the default margin reduction: the index-number, holder-number, price and code lists of 150
// entries took 75 sheets each, one line of two entries under the heading, and the brokers list
// one broker a sheet: the printer's top margin counted twice and the margin reduction taken
// off twice. Every sheet but the last holds rows down to the margin reduction.
TEST_F(GridPaper, ThePrintedListsFillTheirSheetsWhateverThePrintersMargins)
{
    recorder.paintDevice().setPageMargins(QMarginsF(36, 36, 36, 36), QPageLayout::Point);
    const auto grid = [](int cols) {
        Sheet g;
        g.setMaxCol(cols);
        g.setMaxRow(150);
        for (int r = 1; r <= 150; ++r)
            for (int c = 1; c <= cols; ++c)
                g.setText(r, c, QStringLiteral("E%1c%2").arg(r, 3, 10, QLatin1Char('0')).arg(c));
        return g;
    };
    struct Case {
        const char* name;
        bool secondFont;
        std::function<bool(PrintDevice&)> print;
    };
    const Sheet pairs = grid(2), brokers = grid(6);
    Sheet prices;
    SetUpPriceSheet(prices, SheetFont{});
    prices.setMaxRow(150);
    for (int r = 1; r <= 150; ++r) {
        prices.setText(r, 1, QStringLiteral("E%1c1").arg(r, 3, 10, QLatin1Char('0')));
        prices.setText(r, 2, QStringLiteral("%1.25").arg(r));
    }
    const Case cases[] = {
        {"codes", false, [&](PrintDevice& d) { return PrintCodesList(app, d, pairs, CodeListKind::Asx).printed; }},
        {"holder numbers", true, [&](PrintDevice& d) { return PrintSRNList(app, d, pairs).printed; }},
        {"brokers", false, [&](PrintDevice& d) { return BrokerPrint(app, d, brokers).printed; }},
        {"index numbers", false, [&](PrintDevice& d) { return PrintIndexNos(app, d, pairs).printed; }},
        {"prices", true, [&](PrintDevice& d) { return PrintMV(app, d, prices, "Market Prices 05JUL04", 1, 150, 1).printed; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useSize(12, 2);
        app.print.PrnMarginLines = 8;
        recorder.record.clear();
        auto dev = recorder.device();
        ASSERT_TRUE(c.print(*dev));
        // The depth the margins leave, each counted once, and the lines the reduction takes.
        auto probe = recorder.device();
        probe->setOrientation(2);
        probe->setFont(printerFont(app.print, c.secondFont));
        const PrintArea area = applyPageMargins(*probe, app.print);
        EXPECT_EQ(area.top, 0);
        const double step = printerLineStep(*probe);
        const double reduced = area.top + area.bottom - step * MarginLines(*probe, app.print);
        std::map<int, double> lowest;  // the last entry's baseline on each page
        int entries = 0;
        for (const auto& t : recorder.record.texts)
            if (t.text.startsWith("E") && t.text.endsWith("c1")) {
                lowest[t.page] = std::max(lowest[t.page], t.baseline);
                ++entries;
            }
        EXPECT_EQ(entries, 150);
        ASSERT_GE(lowest.size(), 2u);
        for (auto it = lowest.begin(); std::next(it) != lowest.end(); ++it)
            EXPECT_GT(it->second, reduced - 2 * step) << "page " << it->first << " of " << lowest.size();
    }
}

// The valuation of sixty holdings in six industries, Print Special at the default printer
// fonts: it took 5 pages in portrait before the columns went on sheets across, and 10 after.
// On one sheet across it takes no more, by code and by industry; and every page but the last,
// in either orientation and at a large type too, is filled as far as its depth allows: the
// lines left under its last row could not hold the next page's first holding with its total.
TEST_F(GridPaper, ALargeValuationTakesThePagesItsRowsNeedAndFillsEachPage)
{
    std::vector<AsxRecord> codes;
    std::vector<EqyRecord> trades;
    QByteArray prices;
    for (int k = 0; k < ManyHoldings; ++k) {
        const QByteArray code = QStringLiteral("X%1").arg(k, 2, 10, QLatin1Char('0')).toLatin1();
        AsxRecord a = asx(code.constData(), "DIVERSIFIED INDUSTRIAL LIMITED");
        a.IndClass = QStringLiteral("%1").arg(11 + k % 6, 3, 10, QLatin1Char('0'));
        codes.push_back(a);
        trades.push_back(eqyRow(code.constData(), "20030905", "B", 1000 + k, 1000 + k, 12345.67 * (k + 1), 12.3456f,
                                std::int16_t(11 + k % 6)));
        prices += code + "," + QByteArray::number(10 + k % 7) + ".25\r\n";
    }
    write(AsxCodesFile, codes);
    write("DORI3.EQY", trades);
    writeValues("05JUL04.mv", prices);
    struct Case {
        const char* name;
        int orient;
        int points;  // 0: the default printer fonts
        int pages;   // at most
    };
    for (const Case& c : {Case{"ValueSpecial", 1, 0, 5}, Case{"ValueIndSpecial", 1, 0, 5}, Case{"ValueSpecial", 2, 0, 0},
                          Case{"ValueIndSpecial", 2, 0, 0}, Case{"ValueSpecial", 1, 20, 0}, Case{"ValueIndSpecial", 2, 20, 0}}) {
        SCOPED_TRACE(QStringLiteral("%1, %2 at %3").arg(c.name, c.orient == 1 ? "portrait" : "landscape").arg(c.points).toStdString());
        // The report's own layout keeps the orientation its page set-up chose.
        const QString key = QString::fromLatin1(c.name).chopped(7);
        SaveSetting(key, QStringLiteral("0,%1,True").arg(c.orient));
        printAt(c.name, c.points, c.orient);
        SaveSetting(key, QString());
        const auto pages = pageTexts(recorder.record);
        if (c.pages)
            EXPECT_LE(int(pages.size()), c.pages);
        // The lines of each page: their baselines, and the first text of each.
        std::map<int, std::map<double, QString>> lines;
        double step = 1e9;
        for (const auto& t : recorder.record.texts)
            if (!t.text.trimmed().isEmpty()) {
                QString& first = lines[t.page][std::round(t.baseline)];
                if (first.isEmpty())
                    first = t.text.trimmed();
            }
        for (const auto& [page, onPage] : lines)
            for (auto it = onPage.begin(); std::next(it) != onPage.end(); ++it)
                if (it->second.startsWith('X') && std::next(it)->first - it->first > 1)
                    step = std::min(step, std::next(it)->first - it->first);
        auto dev = recorder.device();
        dev->setOrientation(c.orient);
        const PrintArea area = applyPageMargins(*dev, app.print);
        static const QRegularExpression holding(QStringLiteral("^X\\d\\d$"));
        for (auto page = lines.begin(); std::next(page) != lines.end(); ++page) {
            SCOPED_TRACE(page->first);
            // The next page's first holding, with its total where that stands under it.
            const auto& next = std::next(page)->second;
            auto code = std::find_if(next.begin(), next.end(), [](const auto& l) { return holding.match(l.second).hasMatch(); });
            if (code == next.end())
                continue;
            auto after = std::find_if(std::next(code), next.end(), [](const auto& l) {
                return holding.match(l.second).hasMatch() || l.second.startsWith("Total");
            });
            ASSERT_NE(after, next.end());
            const double end = after->second.startsWith("Total") ? after->first : std::prev(after)->first;
            const int needs = int(std::lround((end - code->first) / step)) + 1;
            // The rows of this page end where the next line would not fit that.
            double last = 0;
            for (const auto& [y, first] : page->second)
                if (first != "Vemo Investor Software")
                    last = std::max(last, y);
            // (Lines from the last baseline; more may stand with the holding than the test sees.)
            const double left = (area.top + area.bottom - last) / step;
            EXPECT_LT(left, needs + 1) << left << " lines left, " << needs << " needed";
        }
    }
}

// A printer font of 16 points, the size question answered No: the listing and the history
// printed in about 8.7 point type, smaller than the 9 refused, with no word; Print Special at 20
// points in half the size chosen, untold. The size the printout prints in is told whenever it is
// under the size chosen.
TEST_F(GridPaper, TypeUnderTheSizeChosenIsTold)
{
    struct Case {
        const char* name;
        int points, orient;
    };
    accounts(20);
    for (const Case& c : {Case{"TransList", 16, 1}, Case{"History", 16, 1}, Case{"RealCGSpecial", 20, 1},
                          Case{"BankRep", 20, 2}}) {
        SCOPED_TRACE(QStringLiteral("%1 at %2 points").arg(c.name).arg(c.points).toStdString());
        printAt(c.name, c.points, c.orient);
        const double smallest = smallestBody(recorder.record);

        ASSERT_LT(smallest, c.points - 0.2);
        EXPECT_NEAR(toldPoints(), smallest, 0.15) << smallest;
    }
}

// The size question before the listing and the history, at 9 to 20 points in either
// orientation, with what each part prints in measured as the printout lays it out. Answered Yes
// it set a size at which the trades printed in 6.6 point type in portrait, and the dividends,
// which fitted at 9, then printed at 6.6 too; it asked again at every print, also where both
// answers printed alike; and a larger size kept printed the trades smaller than 9 did. Now a
// larger size never prints a part smaller, the size proposed is 9 where a part prints at 9,
// Yes prints each part as large as it prints at 9, the question names what keeping the size
// prints where that is not the size, and the next print asks nothing.
TEST_F(GridPaper, TheSizeQuestionProposesWhatEachPartPrintsLargestInAndAsksOnce)
{
    for (const bool history : {false, true})
        for (const int orient : {1, 2}) {
            useSize(9, orient);
            Sheet trading, divs;
            if (history)
                historySheets(trading, divs);
            else
                listingSheets(trading, divs);
            ASSERT_FALSE(HasFatalFailure());
            const ListingRequest req;
            const GridListingLayout layout = history ? HistoryListingLayout({"History"}) : TransListLayout(req);
            const auto printedAt = [&](double points) {
                const auto dev = recorder.device();
                dev->setOrientation(orient);
                return ListingParts(GridListingPoints(app, trading, divs, req, layout, *dev, points));
            };
            const std::vector<PrintedPart> at9 = printedAt(9);
            ASSERT_EQ(at9.size(), 2u);
            std::vector<PrintedPart> before = at9;
            for (int points = 10; points <= 20; ++points) {
                SCOPED_TRACE(QStringLiteral("%1, %2 at %3").arg(history ? "history" : "listing",
                                                             orient == 1 ? "portrait" : "landscape").arg(points).toStdString());
                const std::vector<PrintedPart> kept = printedAt(points);
                for (size_t k = 0; k < kept.size(); ++k) {
                    // A larger size prints no part smaller, and no part larger than the size.
                    EXPECT_GE(kept[k].points, before[k].points - 0.1) << kept[k].name.toStdString();
                    EXPECT_LE(kept[k].points, points + 0.01) << kept[k].name.toStdString();
                }
                before = kept;
                bool fitsAt9 = false;
                double largest = 0;
                for (const PrintedPart& p : at9) {
                    fitsAt9 = fitsAt9 || p.points > 8.95;
                    largest = std::max(largest, p.points);
                }
                const QString proposed = fitsAt9 ? QStringLiteral("9") : QString::number(std::floor(largest * 10) / 10);
                bool alike = true;
                for (size_t k = 0; k < kept.size(); ++k)
                    alike = alike && std::abs(kept[k].points - printedAt(Val(proposed))[k].points) < 0.2;
                for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
                    app.print.Font2Size = QString::number(points);
                    app.print.Font2SizeKept.clear();
                    prompter.shown.clear();
                    prompter.answers = {answer};
                    AdviseFont2Size(app, printedAt);
                    if (alike) {
                        EXPECT_TRUE(prompter.shown.empty());
                        EXPECT_EQ(app.print.Font2Size, QString::number(points));
                        break;
                    }
                    ASSERT_EQ(prompter.shown.size(), 1u);
                    const QString& text = prompter.shown[0].text;
                    EXPECT_TRUE(text.startsWith(QStringLiteral("You have selected a Font size of %1. This report is best "
                                                               "printed with a Font size of %2\r\n").arg(points).arg(proposed)))
                        << text.toStdString();
                    // What keeping the size prints, where that is not the size.
                    for (const PrintedPart& p : kept)
                        EXPECT_EQ(text.contains(p.name + " in " + QString::number(p.points, 'f', 1) + " point type"),
                                  p.points < points - 0.05)
                            << text.toStdString();
                    const std::vector<PrintedPart> printed = printedAt(Val(app.print.Font2Size));
                    for (size_t k = 0; k < printed.size(); ++k)
                        EXPECT_NEAR(printed[k].points, answer == MsgAnswer::Yes ? at9[k].points : kept[k].points, 0.15)
                            << printed[k].name.toStdString();
                    prompter.shown.clear();
                    AdviseFont2Size(app, printedAt);
                    EXPECT_TRUE(prompter.shown.empty()) << "asked again after " << (answer == MsgAnswer::Yes ? "Yes" : "No");
                }
            }
        }
}

// Print Special of the income report and of the history, with a page break falling at every
// place (the margin reduction moves it a line at a time), portrait and landscape: a code's
// total printed at the top of a page, under the headings alone, away from the dividends or
// trades it adds up. It prints on the page of the last row it adds up.
// A report too wide for its page at the size chosen reads at least as well as in one type a
// little smaller for all of it. The valuation of an ordinary portfolio in portrait at the default
// 9 points printed its figures in 8.0 under column headings of 5.9, its names over three lines
// ("Alpha / Resources / Ltd"); a large portfolio took more sheets than in that one type. Now the
// figures print larger only where their headings stay as large, the names take no more lines
// and the sheets are no more.
class ReadsAsWell : public GridPaper {
protected:
    // The portfolio's holdings: `count` of them, each named as a company names itself.
    void namedHoldings(int count)
    {
        static const char* const first[] = {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Theta", "Kappa",
                                            "Lambda", "Omega", "Sigma", "Orion", "Vega", "Atlas", "Titan"};
        static const char* const second[] = {"Resources", "Mining", "Holdings", "Energy", "Industries"};
        std::vector<AsxRecord> codes;
        std::vector<EqyRecord> trades;
        QByteArray prices;
        names.clear();
        for (int k = 0; k < count; ++k) {
            const QByteArray code = QStringLiteral("N%1").arg(k, 2, 10, QLatin1Char('0')).toLatin1();
            names << QStringLiteral("%1 %2 Ltd").arg(first[k % 15], second[k % 5]);
            if (k >= 15)
                names.back() += QStringLiteral(" %1").arg(k / 15 + 1);
            codes.push_back(asx(code.constData(), names.back().toLatin1().constData()));
            trades.push_back(eqyRow(code.constData(), "20030905", "B", 125000 + 3700 * k, 125000 + 3700 * k,
                                    1234567.89 * (k + 1), 12.3456f, 11));
            prices += code + "," + QByteArray::number(10 + k % 7) + ".25\r\n";
        }
        write(AsxCodesFile, codes);
        write("DORI3.EQY", trades);
        writeValues("05JUL04.mv", prices);
    }
    QStringList names;
    // Prints `name` with every element of its report style at `points` (the default's where 0).
    void printStyled(const QString& name, int points, int orient)
    {
        if (points > 0) {
            useSize(points, orient);
            ASSERT_FALSE(SaveReportFonts(app.repStyle));
        }
        // The report's own layout keeps the orientation its page set-up chose.
        SaveSetting(name, QStringLiteral("0,%1,True").arg(orient));
        printAt(name, points, orient);
        if (qEnvironmentVariableIsSet("VEMO_KEEP_PDF")) {
            recording = nullptr;
            files.clear();
            print(name);
            QFile::copy(files.first(), QStringLiteral("%1/%2-%3-%4.pdf").arg(qEnvironmentVariable("VEMO_KEEP_PDF"), name).arg(points).arg(orient));
            recording = &recorder;
        }
        SaveSetting(name, QString());
    }
    // The smallest type of the column headings the valuation and the status print.
    double smallestHeading() const
    {
        static const QStringList heads = {"Code", "Security", "Purchase", "Units", "Market", "Profit/Loss", "Assets"};
        double least = 1e9;
        for (const auto& t : recorder.record.texts)
            if (heads.contains(t.text.trimmed()))
                least = std::min(least, t.font.pointSizeF());
        return least;
    }
};

TEST_F(ReadsAsWell, AnOrdinaryValuationAtTheDefaultSizePrintsEachNameOnOneLineAndNothingUnderSix)
{
    namedHoldings(12);
    for (int orient : {1, 2}) {
        SCOPED_TRACE(orient == 1 ? "portrait" : "landscape");
        printStyled("Value", 0, orient);
        for (const QString& name : names)
            EXPECT_NE(recorder.record.first(name), nullptr) << name.toStdString();
        EXPECT_GE(smallestBody(recorder.record), PrintColumns::ReadablePoints - 0.01);
    }
}

// A large portfolio's classic status and valuation at 9, 12 and 20 points in either orientation:
// no more sheets than in the one type (the counts that type takes) and the column headings never
// under the readable size.
TEST_F(ReadsAsWell, ALargePortfolioTakesNoMoreSheetsThanInOneTypeAndItsHeadingsStayReadable)
{
    namedHoldings(60);
    struct Case {
        const char* name;
        int points, orient, sheets;
    };
    const Case cases[] = {
        {"CStatus", 9, 1, 3}, {"CStatus", 9, 2, 3}, {"CStatus", 12, 1, 2}, {"CStatus", 12, 2, 5},
        {"CStatus", 20, 1, 2}, {"CStatus", 20, 2, 5}, {"Value", 9, 1, 3},   {"Value", 9, 2, 7},
        {"Value", 12, 1, 3},   {"Value", 12, 2, 8},   {"Value", 20, 1, 3},  {"Value", 20, 2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at %2, %3").arg(c.name).arg(c.points).arg(c.orient == 1 ? "portrait" : "landscape").toStdString());
        printStyled(c.name, c.points, c.orient);
        const double heading = smallestHeading();
        EXPECT_LE(recorder.record.pages, c.sheets);
        EXPECT_GE(heading, PrintColumns::ReadablePoints - 0.01);
        EXPECT_GE(heading, smallestBody(recorder.record) - 0.01);
    }
}

// Where the figures print larger than the one type for all, their column headings print no
// smaller than that type would print them: the classic status at 20 points in landscape printed
// its figures in 14.3 under headings of 6.0. `heading`: the one type's size (of 12 holdings, a
// little under it, as that type takes a sheet fewer); `sheets`: the most it takes.
TEST_F(ReadsAsWell, ColumnHeadingsPrintNoSmallerThanTheOneType)
{
    struct Case {
        int holdings, sheets;
        double heading;
    };
    for (const Case& c : {Case{12, 2, 14.1}, Case{60, 5, 13.3}}) {
        SCOPED_TRACE(c.holdings);
        namedHoldings(c.holdings);
        printStyled("CStatus", 20, 2);
        EXPECT_LE(recorder.record.pages, c.sheets);
        EXPECT_GE(smallestHeading(), c.heading - 0.01);
    }
}

// A long printout too wide for its page at the size chosen takes no more sheets than it took in
// the smaller type printed before its columns were fitted anew (the figures here), in a type a
// little smaller than the one for all where that saves a sheet, never under the readable size,
// and says so: in that one type the listing and the history took a sheet more at 12 and 20
// points, the How Much report of a large portfolio in landscape 8 sheets for 7. So too on
// Letter paper with a page set-up saved, where a landscape page takes the portrait sheet's
// shares for its bottom and right margins. At wide printer margins the valuation printed its
// names over more lines than in the one type that keeps them whole, under the readable size as
// that type was before. There, with the one type already under the readable size, the How Much
// report and the valuation of a large portfolio took a sheet more than before: a type up to a
// quarter smaller takes it back.
TEST_F(ReadsAsWell, ALongPrintoutTakesNoMoreSheetsThanBeforeAndStaysReadable)
{
    // `smaller`: the one type takes more sheets, so the type is smaller still. `least`: the
    // smallest type it may print in, the readable size unless it printed smaller before (then
    // no smaller than before); `whole`: every holding's name on one line.
    struct Case {
        const char* name;
        int holdings, points, orient, sheets;
        bool smaller;
        bool letter = false, saved = false;
        int margin = 10;  // the printer's, in points
        double least = PrintColumns::ReadablePoints;
        bool whole = false;
    };
    const Case cases[] = {
        {"TransList", 60, 12, 1, 7, true}, {"TransList", 60, 20, 1, 6, true}, {"History", 60, 12, 1, 5, true},
        {"History", 60, 20, 1, 5, true},   {"TransList", 12, 20, 2, 5, true}, {"History", 12, 20, 2, 4, false},
        {"HowMuch", 60, 12, 2, 7, true},
        {"Value", 60, 12, 1, 3, false, false, true},      {"Value", 60, 12, 1, 3, false, true, true},
        {"Value", 60, 12, 2, 7, true, true, true},        {"CStatus", 60, 12, 1, 5, false, true, true},
        {"CStatus", 60, 12, 2, 7, true, true, true},      {"PStatusClsc", 60, 12, 2, 1, false, true, true},
        {"History", 60, 12, 1, 6, false, true, true},     {"History", 60, 20, 1, 6, false, true, true},
        {"TransList", 60, 12, 1, 7, true, true, true},
        // Fits at the size chosen only with the names wrapped: the one smaller type keeps
        // them whole on fewer sheets.
        {"Value", 60, 9, 2, 7, true, true, true, 36},
        // Every name whole only under the readable size: in it, no smaller than before (in 4.9
        // and 4.6 points), and a little smaller still where that takes a sheet fewer.
        {"Value", 12, 9, 1, 1, false, false, false, 36, 4.86, true},
        {"Value", 60, 9, 1, 2, true, false, false, 36, 4.6, true},
        // Under the readable size already in the one type: a type a little smaller takes the
        // sheets they took before (in 3.8 points, a sheet more in the one type).
        {"HowMuch", 60, 12, 1, 2, true, false, false, 36, 3.84},
        {"Value", 60, 20, 1, 2, true, true, false, 36, 3.79, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 of %2 at %3, %4%5%6, margin %7").arg(c.name).arg(c.holdings).arg(c.points).arg(c.orient == 1 ? "portrait" : "landscape",
            c.letter ? ", Letter" : "", c.saved ? ", page set-up saved" : "").arg(c.margin).toStdString());
        recorder.paintDevice().setPageSize(QPageSize(c.letter ? QPageSize::Letter : QPageSize::A4));
        recorder.paintDevice().setPageMargins(QMarginsF(c.margin, c.margin, c.margin, c.margin), QPageLayout::Point);
        pageSetUpSaved = c.saved;
        namedHoldings(c.holdings);
        printStyled(c.name, c.points, c.orient);
        EXPECT_LE(recorder.record.pages, c.sheets);
        EXPECT_GE(smallestBody(recorder.record), c.least - 0.01);
        if (c.whole)
            for (const QString& name : names)
                EXPECT_NE(recorder.record.first(name), nullptr) << name.toStdString();
        EXPECT_EQ(std::any_of(prompter.shown.begin(), prompter.shown.end(), [](const PromptRecord& p) {
                      return p.text.contains("a little smaller type takes fewer sheets: it is printed in");
                  }),
                  c.smaller);
    }
}

class KeptTogether : public Printouts {
protected:
    // `codes` codes named by `letter` and a number, of one to three dividends each.
    void dividendsOf(int codes, char letter)
    {
        std::vector<DivRecord> divs;
        for (int k = 0; k < codes; ++k)
            for (int d = 0; d <= k % 3; ++d)
                divs.push_back(dividend(QStringLiteral("%1%2").arg(letter).arg(k, 2, 10, QLatin1Char('0')).toLatin1().constData(),
                                        QStringLiteral("2003%1%2").arg(d + 8, 2, 10, QLatin1Char('0')).arg(10 + k % 18).toLatin1().constData(),
                                        "1234.50", "56.70"));
        write("DORI3.DIV", divs);
    }
};

TEST_F(KeptTogether, ACodesTotalPrintsOnThePageOfTheLastRowItAddsUp)
{
    dividendsOf(ManyHoldings, 'X');
    useFace(Faces[0], 1);
    static const QRegularExpression date(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{2}$"));
    // A code's total: "Total" and a figure in the income report, "Total:" in the history.
    static const QRegularExpression codeTotal(QStringLiteral("^(Total [\\d(.-]|Total: )"));
    for (const char* name : {"PFIncomeSpecial", "HistorySpecial"})
        for (int orient : {1, 2})
            for (int margin = 0; margin <= 3; ++margin) {
                SCOPED_TRACE(QStringLiteral("%1, %2, margin %3").arg(name).arg(orient).arg(margin).toStdString());
                app.print.RepOrient = qint16(orient);
                app.print.PrnMarginLines = qint16(margin);
                files.clear();
                print(QString::fromLatin1(name));
                ASSERT_EQ(files.size(), 1);
                const PdfDoc doc = readPdfWords(files.first());
                ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
                if (qEnvironmentVariableIsSet("VEMO_KEEP_PDF"))
                    QFile::copy(files.first(), QStringLiteral("%1/kept-%2-%3-%4.pdf").arg(qEnvironmentVariable("VEMO_KEEP_PDF"), name,
                        orient == 1 ? "portrait" : "landscape").arg(margin));
                QFile::remove(files.first());
                ASSERT_GT(doc.pages.size(), 2u);
                int totals = 0;
                for (size_t p = 0; p < doc.pages.size(); ++p) {
                    PdfDoc one;
                    one.pages = {doc.pages[p]};
                    const QStringList lines = PdfLines(one);
                    for (qsizetype i = 0; i < lines.size(); ++i) {
                        if (!lines[i].contains(codeTotal))
                            continue;
                        ++totals;
                        // Above it on its page, the last dividend or trade it adds up (its name
                        // may take more lines); the page's headings hold no date.
                        const QStringList above = lines.mid(0, i).join(' ').split(' ');
                        EXPECT_TRUE(std::any_of(above.begin(), above.end(), [](const QString& w) { return w.contains(date); }))
                            << "page " << p + 1 << ": " << lines.mid(0, i + 1).join("\n").toStdString();
                    }
                }
                EXPECT_GE(totals, ManyHoldings);
            }
}

// Print Special of the income report with its page breaking at every place (dividends one to
// three a code, the margin reduction moving the break a line at a time), portrait and
// landscape: the "Term Deposits" title and its column headings never end a page; they print
// on the page of the first deposit.
// The income report of a large portfolio, Print Special in portrait at small printer fonts:
// its term deposit, with the deposits' and the report's totals and the maker's line, took a page
// of its own, where type a tenth smaller holds them on the page before. (The look counted the
// totals among the last rows, and tried no smaller type near the readable size.) Each prints on
// two pages, saying the type it took. The look never takes type under the readable size for a
// page (it took 5.4 points for one at 6): at 6 points the last rows keep their page.
TEST_F(KeptTogether, TheLastRowsOfALargeIncomeReportTakeNoPageOfTheirOwn)
{
    vemo::test::RecordingPrinter printer;
    printer.paintDevice().setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Point);
    recording = &printer;
    std::vector<AsxRecord> names;
    for (int k = 0; k < 40; ++k)
        names.push_back(asx(QStringLiteral("Y%1").arg(k, 2, 10, QLatin1Char('0')).toLatin1().constData(), "BANK"));
    write(AsxCodesFile, names);
    const struct {
        int codes, points, pages;
    } cases[] = {{20, 8, 2}, {24, 7, 2}, {30, 6, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 codes at %2 points").arg(c.codes).arg(c.points).toStdString());
        dividendsOf(c.codes, 'Y');
        useFace(Faces[0], 1);
        app.print.Font1Size = app.print.Font2Size = QString::number(c.points);
        for (SheetFont& f : app.repStyle.RepFonts)
            f.size = c.points;
        app.print.PrnMarginLines = 8;
        printer.record.clear();
        prompter.shown.clear();
        app.print.SmallTypeTold.clear();
        print("PFIncomeSpecial");
        EXPECT_EQ(printer.record.pages, c.pages);
        for (const auto& t : printer.record.texts)
            if (!t.text.trimmed().isEmpty() && t.text.trimmed() != "Vemo Investor Software")
                ASSERT_GE(t.font.pointSizeF(), PrintColumns::ReadablePoints - 0.01) << t.text.toStdString();
        const auto deposit = printer.record.find("TD1");
        const auto lastDividend = printer.record.find(QStringLiteral("Y%1").arg(c.codes - 1, 2, 10, QLatin1Char('0')));
        ASSERT_FALSE(deposit.empty());
        ASSERT_FALSE(lastDividend.empty());
        if (c.pages > 2) {
            EXPECT_EQ(deposit.back().page, 3);
            EXPECT_EQ(prompter.shown.size(), 0u);
            continue;
        }
        EXPECT_EQ(deposit.back().page, lastDividend.back().page);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_TRUE(prompter.shown[0].text.contains("so that its last rows do not take a page of their own"))
            << prompter.shown[0].text.toStdString();
    }
}

TEST_F(KeptTogether, ASectionsTitlePrintsOnThePageOfItsFirstRow)
{
    useFace(Faces[0], 1);
    for (int extra = 0; extra <= 2; ++extra) {
        std::vector<DivRecord> divs;
        for (int k = 0; k < ManyHoldings / 2; ++k)
            for (int d = 0; d <= (k == ManyHoldings / 2 - 1 ? extra : k % 3); ++d)
                divs.push_back(dividend(QStringLiteral("X%1").arg(k, 2, 10, QLatin1Char('0')).toLatin1().constData(),
                                        QStringLiteral("2003%1%2").arg(d + 8, 2, 10, QLatin1Char('0')).arg(10 + k % 18).toLatin1().constData(),
                                        "1234.50", "56.70"));
        write("DORI3.DIV", divs);
        for (int orient : {1, 2})
            for (int margin = 0; margin <= 3; ++margin) {
                SCOPED_TRACE(QStringLiteral("%1 more, %2, margin %3").arg(extra).arg(orient).arg(margin).toStdString());
                app.print.RepOrient = qint16(orient);
                app.print.PrnMarginLines = qint16(margin);
                files.clear();
                print("PFIncomeSpecial");
                ASSERT_EQ(files.size(), 1);
                const PdfDoc doc = readPdfWords(files.first());
                QFile::remove(files.first());
                ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
                ASSERT_GT(doc.pages.size(), 1u);
                int titles = 0;
                for (const PdfPage& page : doc.pages) {
                    PdfDoc one;
                    one.pages = {page};
                    const QStringList lines = PdfLines(one);
                    // The title, whole or over two lines where its column is narrow.
                    qsizetype title = lines.indexOf("Term Deposits");
                    for (qsizetype i = 0; title < 0 && i + 1 < lines.size(); ++i)
                        if (lines[i] == "Term" && lines[i + 1].startsWith("Deposits"))
                            title = i + 1;
                    if (title < 0)
                        continue;
                    ++titles;
                    const QStringList under = lines.mid(title + 1);
                    EXPECT_TRUE(std::any_of(under.begin(), under.end(), [](const QString& l) { return l.startsWith("TD1 "); }))
                        << lines.join("\n").toStdString();
                }
                EXPECT_EQ(titles, 1) << PdfLines(doc).filter("Term").join("\n").toStdString();
            }
    }
}

// What each page holds, read back from the lines printed, for portfolios of 6 to 60 holdings of
// long names (printed over several lines where the column is narrow), in both orientations and
// both faces, with every file there and with the deposits file away: no page after the first
// opens with a total, no page ends with a title or a row of headings, and the income's term
// deposits stand under their own headings, never the dividends'.
class PagesHold : public Printouts {
protected:
    struct Line {
        int page = 0;
        double baseline = 0;
        QStringList texts;
    };
    // The lines printed, page by page and top to bottom.
    static std::vector<Line> linesOf(const vemo::test::PrintRecord& rec)
    {
        std::vector<Line> lines;
        for (const auto& t : rec.texts) {
            if (t.text.trimmed().isEmpty())
                continue;
            auto at = std::find_if(lines.begin(), lines.end(), [&](const Line& l) {
                return l.page == t.page && std::abs(l.baseline - t.baseline) < 1;
            });
            if (at == lines.end())
                lines.push_back({t.page, t.baseline, {t.text.trimmed()}});
            else
                at->texts << t.text.trimmed();
        }
        std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
            return a.page != b.page ? a.page < b.page : a.baseline < b.baseline;
        });
        return lines;
    }
    // The grid row a line prints, looked for from the row printed last on: one whose cells hold
    // every text of the line and half of whose cells the line shows (a long name's further lines
    // hold parts of the row printed last); -1 for a line of no row (the page header, a continued
    // note).
    static int rowOf(const Sheet& grid, const Line& line, int from)
    {
        const auto holds = [&](int r, int c) {
            return std::any_of(line.texts.begin(), line.texts.end(), [&](const QString& t) {
                return grid.textRC(r, c).contains(t);
            });
        };
        for (int r = std::max(1, from); r <= std::min(grid.maxRow(), from + 8); ++r) {
            if (grid.isNoteRow(r))
                continue;
            const bool all = std::all_of(line.texts.begin(), line.texts.end(), [&](const QString& t) {
                for (int c = 1; c <= grid.maxCol(); ++c)
                    if (grid.textRC(r, c).contains(t))
                        return true;
                return false;
            });
            int cells = 0, shown = 0;
            for (int c = 1; c <= grid.maxCol(); ++c)
                if (!grid.textRC(r, c).trimmed().isEmpty()) {
                    ++cells;
                    shown += holds(r, c) ? 1 : 0;
                }
            if (all && (r == from || 2 * shown >= cells))
                return r;
        }
        return -1;
    }

    void holdings(int count)
    {
        std::vector<EqyRecord> trades;
        std::vector<DivRecord> divs;
        for (int k = 0; k < count; ++k) {
            const QByteArray code = QStringLiteral("X%1").arg(k, 2, 10, QLatin1Char('0')).toLatin1();
            trades.push_back(eqyRow(code.constData(), "20030905", "B", 1000 + k, 1000 + k, 12345.67 * (k + 1), 12.3456f, 11));
            for (int d = 0; d <= k % 3; ++d)
                divs.push_back(dividend(code.constData(), QStringLiteral("2003%1%2").arg(d + 8, 2, 10, QLatin1Char('0')).arg(10 + k % 18).toLatin1().constData(),
                                        "1234.50", "56.70"));
        }
        write("DORI3.EQY", trades);
        write("DORI3.DIV", divs);
    }

    // The faults of the pages of the report printed last, from its grid.
    QStringList pageFaults(const vemo::test::PrintRecord& rec, const Sheet& grid, const QString& key)
    {
        QStringList faults;
        const std::vector<Line> lines = linesOf(rec);
        int termTitle = 0;
        for (int r = 1; r <= grid.maxRow() && key == "PFIncome"; ++r)
            if (grid.textRC(r, 1).trimmed() == "Term Deposits")
                termTitle = r;
        // Each page's rows, in order.
        std::map<int, std::vector<int>> rows;
        std::map<int, QStringList> words;
        int at = 1;
        for (const Line& l : lines) {
            words[l.page] += l.texts;
            const int r = rowOf(grid, l, at);
            if (r < 0)
                continue;
            at = r;
            if (rows[l.page].empty() || rows[l.page].back() != r)
                rows[l.page].push_back(r);
        }
        const auto show = [&](int r) { return QStringLiteral("row %1 (%2 %3)").arg(r).arg(grid.textRC(r, 1).trimmed(), grid.textRC(r, 2).trimmed()); };
        const int lastPage = rows.empty() ? 0 : rows.rbegin()->first;
        for (const auto& [page, list] : rows) {
            if (page > 1 && grid.isTotalsRow(list.front()))
                faults << QStringLiteral("page %1 opens with the total %2").arg(page).arg(show(list.front()));
            if (page < lastPage && grid.isHeadingRow(list.back()))
                faults << QStringLiteral("page %1 ends with the title %2").arg(page).arg(show(list.back()));
            if (termTitle > 0 && list.back() >= termTitle && std::none_of(list.begin(), list.end(), [&](int r) { return r < termTitle; })
                && words[page].contains("Unfranked"))
                faults << QStringLiteral("page %1: the term deposits under the dividends' headings").arg(page);
            if (termTitle > 0 && page > 1 && list.front() > termTitle + 3 && !words[page].contains("Expenses"))
                faults << QStringLiteral("page %1: the term deposits without their headings").arg(page);
        }
        return faults;
    }

    // A listing's totals (bold italic) each under a row of its own page (a dated one).
    static QStringList listingFaults(const vemo::test::PrintRecord& rec)
    {
        QStringList faults;
        static const QRegularExpression date(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{2,4}$"));
        bool dated = false;
        int page = 0;
        for (const Line& l : linesOf(rec)) {
            if (l.page != page) {
                page = l.page;
                dated = false;
            }
            if (std::any_of(l.texts.begin(), l.texts.end(), [](const QString& t) { return date.match(t).hasMatch(); }))
                dated = true;
            const auto total = std::find_if(rec.texts.begin(), rec.texts.end(), [&](const vemo::test::PrintedText& t) {
                return t.page == l.page && std::abs(t.baseline - l.baseline) < 1 && t.font.bold() && t.font.italic();
            });
            if (total != rec.texts.end() && !dated && l.texts.join(' ').contains(QRegularExpression("\\d")))
                faults << QStringLiteral("page %1 opens with the total %2").arg(page).arg(l.texts.join(' '));
        }
        return faults;
    }
};

TEST_P(PagesHold, EachTotalWithItsRowsEachTitleWithItsFirstRowEachPageUnderItsOwnHeadings)
{
    const QString name = QString::fromLatin1(GetParam());
    vemo::test::RecordingPrinter printer;
    recording = &printer;
    for (const bool away : {false, true}) {
        if (away)
            leaveOut("DORI3.DEP");
        for (int count = 6; count <= ManyHoldings; count += 6)
            for (const Face& face : Faces)
                for (int orient : {1, 2}) {
                    SCOPED_TRACE(QStringLiteral("%1 holdings, %2, %3%4").arg(count).arg(face.name, orient == 1 ? "portrait" : "landscape",
                                                                               away ? ", the deposits away" : "").toStdString());
                    useFace(face, orient);
                    holdings(count);
                    printer.record.clear();
                    print(name);
                    if (HasFatalFailure())
                        return;
                    ASSERT_GT(printer.record.pages, 0);
                    const QStringList faults = name == "TransList" || name == "History" ? listingFaults(printer.record)
                                                                            : pageFaults(printer.record, sheet, name);
                    EXPECT_EQ(faults, QStringList());
                    if (qEnvironmentVariableIsSet("VEMO_KEEP_PDF")) {
                        recording = nullptr;
                        files.clear();
                        print(name);
                        for (const QString& file : files)
                            QFile::copy(file, QStringLiteral("%1/%2-%3-%4-%5%6-%7").arg(qEnvironmentVariable("VEMO_KEEP_PDF"), name)
                                                  .arg(count).arg(QString::fromLatin1(face.name).left(4)).arg(orient)
                                                  .arg(away ? "-away" : "", QFileInfo(file).fileName()));
                        recording = &printer;
                    }
                }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryReportAndListing, PagesHold,
                         ::testing::Values("PFIncome", "Value", "ValueInd", "GSTRep", "HowMuch", "CStatus", "TransRep",
                                           "Holdings", "Reval", "RealCG", "PStatusClsc", "TransList", "History"));


// A sheet turned for a blank line: the blank line after a total counted as if the foot of a
// page needed it left the valuation three empty lines at the foot of every page, and the
// listing, the history, the unrealised gains, Print Special of the holdings and the Holdings
// report a page or more too many. Printed from 24 holdings of long names at printer fonts of
// 9 to 20 points, in both orientations, the foot of the page moved a line at a time: at every
// page's foot the room left, as the printer counts it, is less than what the next page opens
// with (its first row, the totals under it and, under the last, the maker's line); every page
// has its number, and none holds its heading alone.
class PageCounts : public PagesHold {
protected:
    struct Printed {
        int page = 0;
        double top = 0;      // of the line, from the print area's top
        double height = 0;   // the line's font's height
        QStringList texts;
        bool bold = false, italic = false;
    };
    vemo::test::RecordingPrinter printer;

    // Printer fonts 1 and 2 at `size` on pages of `orient`, the foot of the page raised by
    // `marginLines` lines of the margin reduction where the printout counts it (`listing`), else
    // by the bottom margin `bottom`; nothing recorded yet.
    void pageFoot(const char* size, int orient, bool listing, int marginLines, float bottom)
    {
        useFace(Faces[0], orient);
        app.print.Font1Size = app.print.Font2Size = QString::fromLatin1(size);
        app.print.PrnMarginLines = qint16(listing ? marginLines : 0);
        app.print.PPBot = listing ? 0.0f : bottom;
        printer.record.clear();
    }

    // The lines printed, page by page and top to bottom, placed in the print area.
    std::vector<Printed> printedLines(const vemo::test::PrintRecord& rec, const PrintArea& area) const
    {
        std::vector<Printed> out;
        for (const Line& l : linesOf(rec)) {
            const auto t = std::find_if(rec.texts.begin(), rec.texts.end(), [&](const vemo::test::PrintedText& x) {
                return x.page == l.page && std::abs(x.baseline - l.baseline) < 1 && !x.text.trimmed().isEmpty();
            });
            const QFontMetricsF m(t->font, &const_cast<vemo::test::RecordingPrinter&>(printer).paintDevice());
            const double twips = PrintDevice::TwipsPerInch / 1200;
            out.push_back({l.page, l.baseline - m.ascent() * twips - area.top, m.height() * twips, l.texts, t->font.bold(),
                           t->font.italic()});
        }
        return out;
    }

    PrintArea areaFor(int orientation)
    {
        auto probe = printer.device();
        probe->setOrientation(orientation);
        return applyPageMargins(*probe, app.print);
    }

    // The most common step between one line and the next: that of the body's rows.
    static double bodyStep(const std::vector<Printed>& lines)
    {
        std::map<int, int> steps;
        for (size_t i = 1; i < lines.size(); ++i)
            if (lines[i].page == lines[i - 1].page)
                ++steps[int(std::lround(lines[i].top - lines[i - 1].top))];
        return std::max_element(steps.begin(), steps.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    }

    static bool maker(const Printed& l) { return l.texts.join(' ') == "Vemo Investor Software"; }

    // A report printed from its grid: the room under each page's last line (in lines of the
    // body type, as the page plan counts it) against the lines of the row the next page opens
    // with, the totals under it and their marks, and under the last row (which stands with the
    // one before it) the maker's line.
    QStringList gridFaults(const Sheet& grid, bool sheetPrinter)
    {
        const int orientation = app.print.RepOrient == 1 ? 1 : 2;
        const PrintArea area = areaFor(orientation);
        auto probe = printer.device();
        probe->setOrientation(orientation);
        SetPrinterFont(*probe, app.repStyle, ReportElement::BodyText);
        const std::vector<Printed> lines = printedLines(printer.record, area);
        // The plan's line, and the height a line of the body takes on the page.
        const double step = sheetPrinter ? bodyStep(lines) : printerLineStep(*probe);
        const double height = sheetPrinter ? step : probe->textHeight();
        int lastText = 0;
        for (int r = 1; r <= grid.maxRow(); ++r)
            for (int c = 1; c <= grid.maxCol(); ++c)
                if (!grid.isNoteRow(r) && !grid.textRC(r, c).trimmed().isEmpty())
                    lastText = r;
        // Each line's grid row, -1 for none.
        std::vector<int> rows(lines.size(), -1);
        int at = 1;
        for (size_t i = 0; i < lines.size(); ++i) {
            Line l{lines[i].page, 0, lines[i].texts};
            rows[i] = rowOf(grid, l, at);
            if (rows[i] >= 0)
                at = rows[i];
        }
        QStringList faults;
        for (size_t i = 1; i < lines.size(); ++i) {
            if (lines[i].page == lines[i - 1].page)
                continue;
            const Printed& last = lines[i - 1];
            // The room as the printer measures it under the page's last line.
            const double next = last.top + (sheetPrinter ? step : last.height);
            const int room = int(std::trunc((area.bottom - next) / step)) - (sheetPrinter ? app.print.PrnMarginLines : 0);
            // The next page's first row, where it is no title and no total.
            size_t first = i;
            while (first < lines.size() && lines[first].page == lines[i].page && rows[first] < 0)
                ++first;
            if (first >= lines.size() || lines[first].page != lines[i].page)
                continue;
            const int r0 = rows[first];
            if (grid.isHeadingRow(r0) || grid.isTotalsRow(r0))
                continue;
            int end = r0;  // the last row that stands with it
            for (int r = r0 + 1; r <= grid.maxRow(); ++r) {
                bool empty = true;
                for (int c = 1; c <= grid.maxCol(); ++c)
                    empty = empty && grid.textRC(r, c).trimmed().isEmpty();
                if (grid.isNoteRow(r) || empty)
                    continue;
                if (!grid.isTotalsRow(r) && r != lastText)
                    break;  // the last row stands with the one before it
                end = r;
            }
            // Its lines (the rules and the lines between them too): up to the next row's first,
            // or to the maker's line under the last.
            size_t to = first;
            bool closed = false;
            for (size_t k = first; k < lines.size() && lines[k].page == lines[i].page; ++k) {
                if (rows[k] > end || (rows[k] >= 0 && rows[k] < r0))
                    break;
                to = k;
                if (maker(lines[k])) {
                    closed = true;
                    break;
                }
            }
            if (end >= lastText && !closed)
                continue;  // the notes under the last row may run on
            const int taken = int(std::lround((lines[to].top + (sheetPrinter ? step : lines[to].height) - lines[first].top) / height));
            if (room >= taken)
                faults << QStringLiteral("page %1 left %2 lines at its foot; page %3 opens with %4 lines: %5")
                              .arg(last.page).arg(room).arg(lines[i].page).arg(taken).arg(lines[first].texts.join(' '));
        }
        return faults;
    }

    // The listing and the history: at each page's foot the room left (less the line the
    // listing keeps free before a row) against the next page's first row with the totals under
    // it (bold italic) and, under the last, the maker's line; a page opening with a code's
    // heading keeps the listing's own room for it.
    QStringList listingFaults()
    {
        static const QRegularExpression date(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{2,4}$"));
        const auto dated = [](const Printed& l) {
            return std::any_of(l.texts.begin(), l.texts.end(), [](const QString& t) { return date.match(t).hasMatch(); });
        };
        QStringList faults;
        const auto all = printedLines(printer.record, PrintArea{});
        std::map<int, std::vector<Printed>> pages;
        for (const Printed& l : all)
            pages[l.page].push_back(l);
        for (const auto& [page, lines] : pages) {
            if (!pages.count(page + 1))
                continue;
            const auto& next = pages.at(page + 1);
            const auto dividendsPage = [](const std::vector<Printed>& ls) {
                return std::any_of(ls.begin(), ls.end(), [](const Printed& l) { return l.texts.join(' ').contains("DIVIDENDS"); });
            };
            const bool dividends = dividendsPage(lines), nextDividends = dividendsPage(next);
            if (dividends != nextDividends)
                continue;  // a section of its own
            const PrintArea area = areaFor(dividends ? 2 : app.print.RepOrient);
            // Body lines stand under the column headings (the line starting "Date").
            const auto body = [](const std::vector<Printed>& ls) {
                size_t k = 0;
                while (k < ls.size() && !(ls[k].texts.value(0) == "Date" && ls[k].bold))
                    ++k;
                return k + 1;
            };
            const size_t first = body(next);
            if (body(lines) > lines.size() || first >= next.size())
                continue;
            std::vector<Printed> both = lines;
            const double step = bodyStep(std::vector<Printed>(lines.begin() + long(body(lines)), lines.end()));
            const Printed& last = lines.back();
            const double top = last.top - area.top;  // the line n at n steps from the area's top
            const int room = int(std::ceil((area.bottom - step * app.print.PrnMarginLines - (top + step)) / step - 1e-6));
            // A code's heading and the row under it keep three lines free, a row two.
            const int least = next[first].bold && !next[first].italic ? 3 : 2;
            int taken = 0;
            bool totals = false;
            for (size_t k = first; k < next.size(); ++k) {
                const bool total = next[k].bold && next[k].italic;
                if (maker(next[k])) {
                    taken += totals ? 1 : 0;
                    break;
                }
                if (totals && !total)
                    break;
                if (!totals && !total && k > first && dated(next[k - 1]))
                    break;  // the next row: the first stands alone
                totals = totals || total;
                ++taken;
            }
            if (room > std::max(taken, least))
                faults << QStringLiteral("page %1 left %2 lines at its foot; page %3 opens with %4 lines: %5")
                              .arg(page).arg(room).arg(page + 1).arg(taken).arg(next[first].texts.join(' '));
        }
        return faults;
    }

    // Pages without their number, and pages after the first of their job holding only what
    // page 1 holds at the same place (the heading), a "continued" note and the maker's line.
    QStringList unnumberedOrEmpty() const
    {
        QStringList out;
        const auto& rec = printer.record;
        int jobFirst = 1;
        for (int p = 1; p <= rec.pages; ++p) {
            const QStringList texts = rec.pageTexts(p);
            if (!std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.contains("Page"); }))
                out << QStringLiteral("page %1 has no number: %2").arg(p).arg(texts.join(' '));
            if (texts.contains("TRANSACTION LISTING ") || texts.join(' ').contains(QRegularExpression("Page\\s+1$")))
                jobFirst = texts.join(' ').contains(QRegularExpression("Page\\s+1$")) ? p : jobFirst;
            if (p == jobFirst)
                continue;
            const bool alone = std::all_of(rec.texts.begin(), rec.texts.end(), [&](const vemo::test::PrintedText& t) {
                if (t.page != p || t.text.trimmed().isEmpty() || t.text == "Vemo Investor Software" || t.text.contains("Page")
                    || (t.text.startsWith('(') && t.text.contains("continued")))
                    return true;
                return std::any_of(rec.texts.begin(), rec.texts.end(), [&](const vemo::test::PrintedText& u) {
                    return u.page == jobFirst && u.text == t.text && std::abs(u.baseline - t.baseline) < 1;
                });
            });
            if (alone)
                out << QStringLiteral("page %1 holds only its heading: %2").arg(p).arg(texts.join(' '));
        }
        return out;
    }
};

TEST_P(PageCounts, NoMoreThanTheRowsNeed)
{
    // A printout, and the file of the portfolio away where one is named after it.
    const QStringList param = QString::fromLatin1(GetParam()).split(' ');
    const QString name = param.first();
    const bool listing = name == "TransList" || name == "History";
    holdings(24);
    if (param.size() > 1)
        leaveOut(param[1]);
    recording = &printer;
    int turns = 0;
    for (const char* size : {"9", "14", "20"})
        for (int orient : {1, 2})
            for (int foot = 0; foot < 4; ++foot) {
                SCOPED_TRACE(QStringLiteral("%1 points, %2, foot %3").arg(size, orient == 1 ? "portrait" : "landscape").arg(foot).toStdString());
                // The foot of the page a line at a time.
                pageFoot(size, orient, listing, foot, 0.9f - 0.012f * float(foot));
                print(name);
                if (HasFatalFailure())
                    return;
                turns += printer.record.pages - 1;
                const QStringList faults = listing ? listingFaults() : gridFaults(sheet, name.endsWith("Special"));
                EXPECT_EQ(faults, QStringList());
                EXPECT_EQ(unnumberedOrEmpty(), QStringList());
            }
    EXPECT_GT(turns, 0);
}

// The notes under the last row (what was left out, the deposits and dividends away), with the
// foot of the page moved through the last rows and the notes a fraction of a line at a time:
// they run on to a page of their own under its heading and number, the last of them with the
// maker's line; no page holds only its heading and the maker's line; and a report whose rows
// fit one page takes one.
TEST_F(PageCounts, TheNotesUnderTheLastRowRunOnUnderTheirPagesHeadingAndNumber)
{
    holdings(6);
    leaveOut("DORI3.DIV");
    leaveOut("DORI3.DEP");
    recording = &printer;
    for (const char* name : {"CStatus", "Value", "Holdings"}) {
        int runOn = 0;
        for (int foot = 0; foot <= 120; ++foot) {
            SCOPED_TRACE(QStringLiteral("%1, foot %2").arg(name).arg(foot).toStdString());
            useFace(Faces[0], 1);
            app.print.PPBot = 0.95f - 0.004f * float(foot);
            printer.record.clear();
            print(QString::fromLatin1(name));
            if (HasFatalFailure())
                return;
            EXPECT_EQ(unnumberedOrEmpty(), QStringList());
            EXPECT_EQ(gridFaults(sheet, false), QStringList());
            const auto maker = printer.record.first("Vemo Investor Software");
            ASSERT_NE(maker, nullptr);
            const QStringList last = printer.record.pageTexts(maker->page);
            runOn += std::none_of(last.begin(), last.end(), [](const QString& t) { return t.startsWith("X0"); }) ? 1 : 0;
        }
        EXPECT_GT(runOn, 0) << name;  // the range meets the case
    }
}

// Pages of a few lines (a large type with the margin reduction and a bottom margin taking most
// of the page), where what stands together is taller than a page and goes as it comes: the
// option listing printed the maker's line alone on a page where its last totals were taller
// than a page, and the listing turned a page that held no row yet before a code's heading,
// leaving it its heading alone. Now no page after the first holds only its heading (and the
// maker's line), wherever a page holds three lines of rows.
class ShortPages : public PageCounts {
protected:
    // The most lines any page after the first of its job prints under its heading (what page 1
    // prints at the same place).
    int mostLinesUnderTheHeading() const
    {
        const auto& rec = printer.record;
        int most = 0, jobFirst = 1;
        for (int p = 1; p <= rec.pages; ++p) {
            if (rec.pageTexts(p).join(' ').contains(QRegularExpression("Page\\s+1$")))
                jobFirst = p;
            if (p == jobFirst)
                continue;
            std::set<long> lines;
            for (const auto& t : rec.texts)
                if (t.page == p && !t.text.trimmed().isEmpty() && !t.text.contains("Page")
                    && std::none_of(rec.texts.begin(), rec.texts.end(), [&](const vemo::test::PrintedText& u) {
                           return u.page == jobFirst && u.text == t.text && std::abs(u.baseline - t.baseline) < 1;
                       }))
                    lines.insert(std::lround(t.baseline));
            most = std::max(most, int(lines.size()));
        }
        return most;
    }
};

TEST_P(ShortPages, NoPageHoldsOnlyItsHeading)
{
    const QString name = QString::fromLatin1(GetParam());
    const bool listing = name == "TransList" || name == "History" || name == "OptionList";
    holdings(6);
    // Options enough for the list's pages to hold rows under their headings in the type that
    // fits it.
    if (name == "OptionList") {
        std::vector<OptRecord> options;
        for (int k = 0; k < 6; ++k)
            options.push_back(optSale("CB", "ANZKC", QByteArray::number(-123456.78 - k, 'f', 2).constData(),
                                      QByteArray::number(250 + k).constData(), "1234567.00"));
        write("DORI3.OPT", options);
    }
    recording = &printer;
    int cases = 0;
    for (const char* size : {"14", "20"})
        for (int orient : {1, 2})
            for (int cut = 0; cut <= 20; ++cut) {
                SCOPED_TRACE(QStringLiteral("%1 points, %2, cut %3").arg(size, orient == 1 ? "portrait" : "landscape").arg(cut).toStdString());
                pageFoot(size, orient, listing, cut, 0.8f - 0.025f * float(cut));
                // The margin reduction takes no more of a large type's page than of the default
                // type's: the bottom margin makes a listing's pages short too.
                if (listing)
                    app.print.PPBot = 0.9f - 0.025f * float(cut);
                print(name);
                if (HasFatalFailure())
                    return;
                if (mostLinesUnderTheHeading() < 3)
                    continue;
                ++cases;
                EXPECT_EQ(unnumberedOrEmpty(), QStringList());
            }
    EXPECT_GT(cases, 0);
}

INSTANTIATE_TEST_SUITE_P(BlankLinesAndPageTurns, ShortPages,
                         ::testing::Values("OptionList", "TransList", "History", "Value", "CStatus", "HoldingsSpecial"));

INSTANTIATE_TEST_SUITE_P(BlankLinesAndPageTurns, PageCounts,
                         ::testing::Values("Value", "Holdings", "Reval", "HoldingsSpecial", "TransList", "History",
                                           "Value DORI3.DEP"));
