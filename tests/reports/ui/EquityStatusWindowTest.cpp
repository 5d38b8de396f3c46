// The equity status, transaction, GST-paid and bank reports in the position-report window:
// the builders plugged in by key, the legend, the menus they change and what the window
// shows of their grids.
#include "reports/ui/COStatusWindow.h"
#include "reports/ui/EquityStatusWindows.h"
#include "marketvalues/ui/MVSelDialog.h"
#include "marketvalues/ui/MarketValueFixture.h"
#include "print/ui/PrintVemoDialog.h"
#include "support/SelectedPortfolio.h"
#include "portfolio/Records.h"
#include "reflists/BankLedger.h"
#include "core/Format.h"
#include "core/SettingsStore.h"
#include "core/WindowNames.h"
#include "widgets/WindowRegistry.h"
#include "support/BankFixtures.h"
#include "support/RecordFixtures.h"
#include "support/RecordingPrinter.h"
#include "support/PdfWords.h"
#include "print/PrintDevice.h"
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace vemo;
using namespace vemo::testing;

namespace {

Money eswMoney(const char* text) { return ValMoney(QString::fromLatin1(text)); }

EqyRecord eswTrade(const char* code, const char* date, const char* type, const char* units, const char* cost)
{
    EqyRecord r = eqy(code, date, type, 1);
    r.Units = eswMoney(units);
    r.TotalCost = eswMoney(cost);
    if (r.TranType == "B")
        r.Holding = r.Units;
    return r;
}

class EquityStatusWindowTest : public MarketValueFixture {
protected:
    PositionReportBuilders builders;
    WindowRegistry registry;

    EquityStatusWindowTest()
    {
        registerEquityStatusReports(registry, builders);
        app.today = [] { return QDate(2004, 7, 10); };
        vemo::testing::selectPortfolio(app, 3, QStringLiteral("Family"));
        const PriceFormats f = SetPriceFormats(false);
        app.settings.PriceFmt2 = f.PriceFmt2;
        app.settings.PriceFmt3 = f.PriceFmt3;
        app.report.AllTrans = true;
        writeValues("05JUL04.mv", "BHP,11.00\r\n");
    }
    ~EquityStatusWindowTest() override
    {
        for (const char* key : {"CStatus", "TransRep", "GSTRep", "BankRep"})
            DeleteSetting(QString::fromLatin1(key));
    }

    template <class R>
    void writeRecords(const char* name, const std::vector<R>& records)
    {
        writeData(QString::fromLatin1(name), recordBytes(records));
    }
    std::unique_ptr<COStatus> open(const char* key)
    {
        if (QString::fromLatin1(key) == QLatin1String("CStatus"))
            choosePriceList(QStringLiteral("05JUL04"));
        app.report.RepKey = QString::fromLatin1(key);
        auto w = std::make_unique<COStatus>(app, builders);
        settle();
        return w;
    }
    static QAction* act(const COStatus& w, const char* name) { return w.action(QString::fromLatin1(name)); }
    // Family (portfolio 3) with one account of 75.50 in slot 1.
    void familyAccounts()
    {
        PFHeadRecord family;
        family.PortName = QStringLiteral("Family");
        writeRecords<PFHeadRecord>("PFHEAD.JUV", {PFHeadRecord{}, PFHeadRecord{}, family});
        writeRecords<BankListRecord>("DORI3.BNK", {slot("1", "Cheque", "Cheque")});
        writeRecords<BankTxRecord>("Bank3.b1", {posting("20030701", "In", 0, 75.5)});
    }
};

} // namespace

TEST_F(EquityStatusWindowTest, TheBuildersAreRegisteredByTheirNames)
{
    for (const QString& name : {Win::ShowEQYStatus, Win::ShowTrans, Win::ShowGSTReport, Win::ShowBanks})
        EXPECT_TRUE(registry.has(name)) << name.toStdString();
    for (const char* key : {"CStatus", "TransRep", "GSTRep", "BankRep"})
        EXPECT_NE(builders.find(QString::fromLatin1(key)), nullptr) << key;
    EXPECT_EQ(builders.find(QStringLiteral("Value")), nullptr);
}

TEST_F(EquityStatusWindowTest, TheEquityStatusShowsItsLegendAndHoldings)
{
    app.pf.StopLossPct = 10;
    writeRecords<EqyRecord>("DORI3.EQY", {eswTrade("BHP", "20030701", "B", "1000", "10000")});
    auto w = open("CStatus");
    ASSERT_FALSE(w->cancelled());
    EXPECT_EQ(w->windowTitle(), "Current Equity Status Report @ 5/7/04");
    EXPECT_EQ(w->Label6->text(), "Stop Loss Active");
    EXPECT_EQ(w->Label7->text(), " 10%");
    EXPECT_EQ(w->Label8->text(), " 8%");
    EXPECT_TRUE(w->Label7->isVisibleTo(w.get()));
    const Sheet& s = w->grid()->sheet();
    // 1000 x 11.00 = 11000.00 against 10000.00: 10 %, at the stop: blue.
    EXPECT_EQ(s.textRC(2, 9), "10% ");
    EXPECT_EQ(s.fontRC(2, 9).colour, ReportColour::Blue);
    EXPECT_TRUE(act(*w, "csPnt")->isEnabled());
    EXPECT_EQ(w->report().GraphCount(), 1);
}

TEST_F(EquityStatusWindowTest, NoTradingAndNoDividendsLeaveNothingToPrint)
{
    app.pf.StopLossPct = 0;
    auto w = open("CStatus");
    ASSERT_FALSE(w->cancelled());
    EXPECT_EQ(w->Label6->text(), "Stop Loss Not Active");
    EXPECT_FALSE(act(*w, "csPnt")->isEnabled());
    EXPECT_EQ(w->grid()->sheet().textRC(4, 2), " No Dividend data ");
}

TEST_F(EquityStatusWindowTest, TheTransactionReportListsBuysAndSellsFromItsOptionsMenu)
{
    EqyRecord sale = eswTrade("BHP", "20040315", "S", "400", "4970.05");
    sale.BuyDate = QStringLiteral("20030701");
    sale.BuyCost = eswMoney("4013.07");
    writeRecords<EqyRecord>("DORI3.EQY", {eswTrade("BHP", "20030701", "B", "1000", "10032.67"), sale});
    app.report.UseCurrent = false;
    auto w = open("TransRep");
    ASSERT_FALSE(w->cancelled());
    EXPECT_EQ(w->windowTitle(), "Transaction Report  - All Transactions");
    EXPECT_TRUE(app.report.UseCurrent);
    EXPECT_TRUE(w->SS1->isColumnHidden(10));  // the buy date waits for the listing
    QAction* bs = act(*w, "csBS");
    ASSERT_TRUE(bs->isEnabled());
    bs->trigger();
    settle();
    const Sheet& s = w->grid()->sheet();
    EXPECT_EQ(s.textRC(2, 2), "Total BUYS");
    EXPECT_EQ(s.textRC(4, 3), "S");
    EXPECT_EQ(s.textRC(5, 2), "Total SELLS");
    EXPECT_FALSE(w->SS1->isColumnHidden(10));
    EXPECT_FALSE(w->SS1->isColumnHidden(11));
    EXPECT_EQ(w->SS1->model()->data(w->SS1->model()->index(3, 11)).toString(), "4013.07");
}

TEST_F(EquityStatusWindowTest, TheGstReportNeedsNoPriceList)
{
    EqyRecord buy = eswTrade("BHP", "20030701", "B", "1000", "10032.67");
    buy.GSTPaid = eswMoney("2.72");
    writeRecords<EqyRecord>("DORI3.EQY", {buy});
    auto w = open("GSTRep");
    ASSERT_FALSE(w->cancelled());
    EXPECT_EQ(w->windowTitle(), " GST Paid Report - All Transactions");
    EXPECT_EQ(app.hand.HelpID, "739");
    const Sheet& s = w->grid()->sheet();
    EXPECT_EQ(s.textRC(2, 2), "Bought 1000  BHP");
    EXPECT_EQ(s.textRC(6, 2), "Total GST Paid");
    EXPECT_EQ(s.textRC(6, 3), "2.72");
}

TEST_F(EquityStatusWindowTest, TheBankReportHidesTheSlotsWithoutAccounts)
{
    app.settings.Banks = 12;
    familyAccounts();
    auto w = open("BankRep");
    ASSERT_FALSE(w->cancelled());
    EXPECT_EQ(w->windowTitle(), "BANK REPORT");
    const Sheet& s = w->grid()->sheet();
    EXPECT_EQ(s.maxCol(), 15);
    EXPECT_EQ(s.textRC(1, 4), "75.50 ");
    EXPECT_FALSE(w->SS1->isColumnHidden(3));
    for (int c = 5; c <= 15; ++c)
        EXPECT_TRUE(w->SS1->isColumnHidden(c - 1)) << c;
    EXPECT_EQ(s.textRC(3, 1), "Grand Total - All Portfolios");
}

TEST_F(EquityStatusWindowTest, TheBankReportPrintsThroughTheGridUnderItsHeader)
{
    familyAccounts();
    vemo::test::RecordingPrinter printer;
    app.print.OpenDevice = [&printer] { return printer.device(); };
    auto w = open("BankRep");
    ASSERT_FALSE(w->cancelled());
    app.repStyle.RepFonts[ReportElement::Title].size = 15;
    onNextDialog<PrintVemoDialog>([](PrintVemoDialog& d) { d.findChild<QPushButton*>("Command1")->click(); });
    w->csPnt_Click();
    EXPECT_EQ(printer.record.jobs, 1);
    const auto* header = printer.record.first("BANK REPORT  All Portfolios");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->font.pointSizeF(), 15);
    EXPECT_EQ(printer.record.count("Family"), 1);
    EXPECT_EQ(printer.record.count("Grand Total - All Portfolios"), 1);
}

// Print Special of the equity status once ended with a page that held only the headings (the
// empty rows after the dividend summary, when they fell on a new page).
TEST_F(EquityStatusWindowTest, PrintSpecialPrintsNoPageOfHeadingsAlone)
{
    writeRecords<DivRecord>("DORI3.DIV", {dividend("C01", "20031001", 100, 0)});
    const QString pdf = dir.file(QStringLiteral("special.pdf"));
    app.print.OpenDevice = [pdf] { return PrintDevice::pdf(pdf); };
    std::vector<EqyRecord> trades;
    // Enough holdings for the report's end to fall on every line of the second page in turn.
    for (int n = 20; n <= 60; ++n) {
        SCOPED_TRACE(n);
        trades.push_back(eswTrade(QStringLiteral("C%1").arg(n, 2, 10, QChar('0')).toLatin1().constData(), "20030701",
                                  "B", "1000", "10000"));
        writeRecords<EqyRecord>("DORI3.EQY", trades);
        auto w = open("CStatus");
        ASSERT_FALSE(w->cancelled());
        onNextDialog<PrintVemoDialog>([](PrintVemoDialog& d) { d.findChild<QPushButton*>("Command1")->click(); });
        w->csPSpec_Click();
        const PdfDoc doc = readPdfWords(pdf);
        ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
        ASSERT_FALSE(doc.pages.empty());
        // The last page holds the end of the report, not the headings alone.
        EXPECT_EQ(doc.pages.back().count("Vemo"), 1);
        EXPECT_GT(doc.pages.back().count("Fully") + doc.pages.back().count("unnamed"), 0)
            << doc.pages.back().text().toStdString();
        QFile::remove(pdf);
    }
}
