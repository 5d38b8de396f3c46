// The holdings report at cost and the revaluation report: parcel rows with instalments,
// part sales and sold-out parcels, security totals, the options and deposits sections, the
// overall row, the revaluation values with the acquired-since mark, the empty and damaged
// files, and the graph items.
#include "reports/Holdings.h"
#include "reports/PositionCells.h"
#include "reports/PositionBuilderFixture.h"
#include "yearend/OptionClearance.h"
#include "core/Format.h"
#include "support/LedgerFixtures.h"

using namespace vemo;
using namespace vemo::testing;

namespace {

constexpr QRgb DarkRed = 0xFFC00000;

EqyRecord parcel(const char* code, const char* date, const char* type, const char* units, const char* cost,
                 const char* charges = "0", const char* gst = "0", float unitPrice = 0, int seq = 1)
{
    EqyRecord r = trade(code, date, type, units, cost, seq);
    r.Charges = m(charges);
    r.GSTPaid = m(gst);
    r.UnitPrice = unitPrice;
    return r;
}

// A later instalment of the parcel bought on `parcelDate`.
EqyRecord instalment(const char* code, const char* date, const char* type, const char* units, const char* cost,
                     const char* parcelDate, int seq = 1)
{
    EqyRecord r = parcel(code, date, type, units, cost, "0", "0", 0, seq);
    r.BuyDate = QString::fromLatin1(parcelDate);
    return r;
}

OptRecord option(const char* code, const char* kind, const char* contracts, const char* open, const char* cost,
                 const char* charges, const char* price, float ave)
{
    OptRecord r;
    r.Code = QString::fromLatin1(code);
    r.TranDate = QStringLiteral("20040210");
    r.OptKind = QString::fromLatin1(kind);
    r.Contracts = m(contracts);
    r.OpenContracts = m(open);
    r.TotalCost = m(cost);
    r.Charges = m(charges);
    r.ContractPrice = m(price);
    r.AveContract = ave;
    return r;
}

DepRecord deposit(const char* code, const char* date, const char* amount)
{
    DepRecord r;
    r.Code = QString::fromLatin1(code);
    r.TranDate = QString::fromLatin1(date);
    r.TranType = QStringLiteral("C");
    r.DepAmount = m(amount);
    return r;
}

class HoldingsTest : public PositionBuilderFixture {
protected:
    PeriodReport report;

    HoldingsTest()
    {
        app.today = [] { return QDate(2004, 6, 30); };
        app.settings.PriceFmtNeg = SetPriceFormats(false).PriceFmtNeg;
        for (int e = 0; e < ReportElement::Count; ++e)
            app.repStyle.RepFonts[size_t(e)].size = 6 + e;
        app.report.RepHoldings = true;
        write<AsxRecord>("ASXCodes.lst", {asx("XYZ", "XYZ Limited"), asx("ABC", "ABC Holdings")});
    }
    void revaluation(const char* beginFile, const char* beginDmy, const char* beginYmd, const char* endFile,
                     const char* endDmy)
    {
        app.report.RepHoldings = false;
        app.report.RepReval = true;
        report.BeginPriceFile = QString::fromLatin1(beginFile);
        report.BeginPriceDate = QString::fromLatin1(beginDmy);
        report.BeginPriceYmd = QString::fromLatin1(beginYmd);
        report.EndPriceFile = QString::fromLatin1(endFile);
        report.EndPriceDate = QString::fromLatin1(endDmy);
        app.report.RepDate = report.EndPriceDate;
    }
    // One build as the window runs it: the first while it opens, later ones on Report Format.
    void build(bool first = true)
    {
        sheet.clearContents();
        sheet.setMaxRow(1);
        report.ReportBuilt = first ? 0 : 1;
        report.build = PeriodBuildState{};
        PeriodReportBuild b{app, sheet, report};
        ShowCurrHold(b);
    }
    QStringList graph() const
    {
        QStringList out;
        const PeriodBuildState& g = report.build;
        for (int i = 0; i < g.GraphCount; ++i)
            out << g.Items[i].Code + QLatin1Char('=') + QString::number(double(g.Items[i].Value));
        return out;
    }
    static QStringList none() { return {}; }
};

} // namespace

TEST_F(HoldingsTest, AnInstalmentParcelShowsItsWholeCostWithTheSecurityAndOverallTotals)
{
    write<EqyRecord>("DORI3.EQY", {
        parcel("XYZ", "20030101", "1", "1000", "5022", "20", "2", 5.0f),
        instalment("XYZ", "20030601", "2", "1000", "3000", "20030101"),
    });
    build();
    EXPECT_EQ(sheet.maxCol(), 8);
    EXPECT_EQ(sheet.colText(6), "Unit\nPrice");
    EXPECT_EQ(sheet.colText(8), "Total\nCost");
    EXPECT_EQ(rowTexts(1), QStringList{"Equities"});
    EXPECT_EQ(styleOf(1, 1), ReportElement::SubHeadings);
    // 5022 + 3000 = 8022 over 1000 units; costs 20 + 2.
    EXPECT_EQ(rowTexts(2), (QStringList{"XYZ", "XYZ Limited", "1/1/03", "1", "1000", "8.0220 ", "22.00 ", "8022.00 "}));
    EXPECT_EQ(styleOf(2), ReportElement::BodyText);
    EXPECT_EQ(rowTexts(3), (QStringList{"Total", "XYZ Limited", "XYZ", "", "1000", "8.0220 ", "22.00 ", "8022.00 "}));
    EXPECT_EQ(styleOf(3), ReportElement::SubTotals);
    EXPECT_EQ(rowTexts(4), none());
    EXPECT_EQ(rowTexts(5), (QStringList{"Total", "EQUITIES:", "", "", "", "", "22.00 ", "8022.00 "}));
    EXPECT_EQ(styleOf(5), ReportElement::OverallTotals);
    for (int r = 6; r <= 8; ++r)
        EXPECT_EQ(rowTexts(r), none()) << r;
    EXPECT_EQ(rowTexts(9), (QStringList{"Total", "Overall", "", "", "", "", "", "8022.00 "}));
    EXPECT_EQ(styleOf(9), ReportElement::OverallTotals);
    EXPECT_EQ(sheet.maxRow(), 9);
    EXPECT_EQ(sheet.rowHeight(9), 2 * DefaultReportRowHeight);
    EXPECT_EQ(report.build.Caption, "Current Holdings Report @ 30/6/04");
    EXPECT_EQ(app.report.RepDate, "30/6/04");
    ASSERT_TRUE(report.build.HeadingFont.has_value());
    EXPECT_EQ(report.build.HeadingFont->size, 6 + ReportElement::ColumnHeadings);
    EXPECT_EQ(graph(), QStringList{"XYZ     =8022"});
    EXPECT_TRUE(prompter.shown.isEmpty());

    // Report Format: the same rows, the overall row raised as the first build raised it; a
    // date set earlier stays.
    app.report.RepDate = "5/1/04";
    build(false);
    EXPECT_EQ(sheet.textRC(9, 8), "8022.00 ");
    EXPECT_EQ(sheet.rowHeight(9), 2 * DefaultReportRowHeight);
    EXPECT_EQ(report.build.Caption, "Current Holdings Report @ 5/1/04");
}

TEST_F(HoldingsTest, PartSalesSoldOutParcelsAndOtherRecordsKeepTheirOwnRules)
{
    // 300 x 9.90 + 29.95 + 3.00 = 3002.95; 100 sold.
    EqyRecord part = parcel("ABC", "20020301", "B", "300", "3002.95", "29.95", "3", 9.9f);
    part.Holding = m("200");
    part.AvePrice = 10.00983f;
    EqyRecord firstPart = parcel("XYZ", "20020101", "1", "1000", "5000", "30", "3", 5.0f);
    firstPart.Holding = m("600");
    EqyRecord gone = parcel("ZZZ", "20020101", "B", "50", "500");
    gone.Holding = Money{};
    EqyRecord deleted = parcel("ABC", "20020401", "B", "999", "999");
    deleted.RecStatus = QStringLiteral("X");
    write<EqyRecord>("DORI3.EQY", {
        part,
        deleted,
        instalment("ABC", "20020501", "S", "100", "1100", "20020301"),
        firstPart,
        // Paid on the 600 still held: in full. A second parcel's instalment is not this one's.
        instalment("XYZ", "20020601", "2", "600", "1800", "20020101"),
        instalment("XYZ", "20020601", "2", "400", "1200", "20020101", 2),
        parcel("XYZ", "20030101", "B", "10", "100", "1", "0.1", 9.89f),
        gone,
        parcel("QQQ", "20030101", "M", "0", "0"),
    });
    build();
    // What a sale of the 200 left would take: 3002.95 less the 100 sold's 1000.98 (1000.983)
    // = 2001.97; less 200 x 9.9 = 1980 gives 21.97.
    EXPECT_EQ(rowTexts(2), (QStringList{"ABC", "ABC Holdings", "1/3/02", "B", "200", "9.9000 ", "21.97 ", "2001.97 "}));
    EXPECT_EQ(sheet.textRC(3, 1), "Total");
    EXPECT_EQ(sheet.textRC(3, 6), "10.0099 ");  // 2001.97 / 200 = 10.00985
    // 5000 / 1000 x 600 = 3000, with the instalment 1800: 4800 over 600 units; its own charges whole.
    EXPECT_EQ(rowTexts(5), (QStringList{"XYZ", "XYZ Limited", "1/1/02", "1", "600", "8.0000 ", "33.00 ", "4800.00 "}));
    EXPECT_EQ(rowTexts(6), (QStringList{"XYZ", "XYZ Limited", "1/1/03", "B", "10", "9.8900 ", "1.10 ", "100.00 "}));
    // (4800 + 100) / 610 = 8.0328
    EXPECT_EQ(rowTexts(7), (QStringList{"Total", "XYZ Limited", "XYZ", "", "610", "8.0328 ", "34.10 ", "4900.00 "}));
    EXPECT_EQ(rowTexts(8), none());
    // Sold out and memo securities make no rows, and no bars (their items of 0 left empty
    // slots in the graph).
    EXPECT_EQ(rowTexts(9), (QStringList{"Total", "EQUITIES:", "", "", "", "", "56.07 ", "6901.97 "}));
    EXPECT_EQ(graph(), (QStringList{"XYZ     =4900", "ABC     =2001.97"}));
}

TEST_F(HoldingsTest, FiveDecimalPricesShowTheNetCostOfTheSecurity)
{
    app.settings.FiveDecimals = true;
    app.settings.PriceFmtNeg = SetPriceFormats(true).PriceFmtNeg;
    EqyRecord part = parcel("ABC", "20020301", "B", "300", "3000", "0", "0", 10.0f);
    part.Holding = m("200");
    part.AvePrice = 10.0f;
    write<EqyRecord>("DORI3.EQY", {part, instalment("ABC", "20020501", "S", "100", "1500", "20020301")});
    build();
    // Net cost 3000 - 1500 over 200 units.
    EXPECT_EQ(rowTexts(3), (QStringList{"Total", "ABC Holdings", "ABC", "7.50000 ", "200", "10.00000 ", ".00 ", "2000.00 "}));
}

TEST_F(HoldingsTest, OpenOptionsAndTermDepositsCountInTheOverallTotal)
{
    write<EqyRecord>("DORI3.EQY", {parcel("ABC", "20030101", "B", "100", "1000", "10", "1", 9.89f)});
    OptRecord closed = option("XYZKC", "CS", "4", "0", "2200", "20", "550", 0);
    OptRecord deletedOpt = option("XYZKC", "CB", "5", "5", "999", "9", "99", 0);
    deletedOpt.RecStatus = QStringLiteral("X");
    write<OptRecord>("DORI3.OPT", {
        option("ABCKP", "PB", "2", "2", "200", "20", "90", 100),
        option("XYZKC", "CB", "10", "6", "5200", "200", "500", 520),
        closed,
        deletedOpt,
        option("XYZKC", "WC", "1", "0", "100", "10", "90", 100),  // nothing open
    });
    DepRecord deletedDep = deposit("TD1", "20040101", "100000");
    deletedDep.RecStatus = QStringLiteral("X");
    write<DepRecord>("DORI3.DEP", {
        deposit("TD1", "20030101", "5000"),
        deletedDep,
        deposit("TD1", "20040315", "-5012.34"),
        deposit("TD2", "20030101", "1000"),
        deposit("TD2", "20040101", "-1000"),
        deposit("TD3", "20030101", "250"),
    });
    write<MiscRecord>("MisCodes.DAT", {misc("TD1", "First deposit"), misc("TD1", "Not this one")});
    build();

    EXPECT_EQ(sheet.textRC(5, 2), "EQUITIES:");
    EXPECT_EQ(rowTexts(6), none());
    EXPECT_EQ(rowTexts(7), none());
    EXPECT_EQ(rowTexts(8), QStringList{"Options"});
    EXPECT_EQ(styleOf(8, 1), ReportElement::SubHeadings);
    EXPECT_EQ(sheet.rowHeight(8), 2 * DefaultReportRowHeight);
    EXPECT_EQ(rowTexts(9), (QStringList{"ABCKP", "", "10/2/04", "PB", "2", "90.00 ", "20.00 ", "200.00 "}));
    EXPECT_EQ(rowTexts(10), (QStringList{"Total", "", "ABCKP", "", "2", "", "20.00 ", "200.00 "}));
    EXPECT_EQ(rowTexts(11), none());
    // 6 x 520 = 3120; less 6 x 500 leaves 120 of charges.
    EXPECT_EQ(rowTexts(12), (QStringList{"XYZKC", "", "10/2/04", "CB", "6", "500.00 ", "120.00 ", "3120.00 "}));
    EXPECT_EQ(rowTexts(13), (QStringList{"Total", "", "XYZKC", "", "6", "", "120.00 ", "3120.00 "}));
    EXPECT_EQ(styleOf(13), ReportElement::SubTotals);
    EXPECT_EQ(rowTexts(14), (QStringList{"Total", "OPTIONS:", "", "", "", "", "140.00 ", "3320.00 "}));
    EXPECT_EQ(styleOf(14), ReportElement::OverallTotals);
    EXPECT_EQ(rowTexts(15), none());
    EXPECT_EQ(rowTexts(16), none());

    EXPECT_EQ(rowTexts(17), QStringList{"Deposits"});
    // TD1 withdrew 12.34 more than it deposited; TD2 came to nothing and has no row.
    EXPECT_EQ(rowTexts(18), (QStringList{"TD1", "First deposit", "15/3/04", "", "", "", "", "-12.34"}));
    EXPECT_EQ(colourOf(18, 8), DarkRed);
    EXPECT_EQ(styleOf(18, 8), ReportElement::BodyText);
    EXPECT_EQ(rowTexts(19), (QStringList{"TD3", "", "1/1/03", "", "", "", "", "250.00"}));
    EXPECT_EQ(rowTexts(20), none());
    EXPECT_EQ(rowTexts(21), (QStringList{"Total", "Term Deposits", "", "", "", "", "", "237.66 "}));
    EXPECT_NE(colourOf(21, 8), DarkRed);
    EXPECT_EQ(rowTexts(22), none());
    // 1000 + 3320 + 237.66
    EXPECT_EQ(rowTexts(23), (QStringList{"Total", "Overall", "", "", "", "", "", "4557.66 "}));
    EXPECT_EQ(sheet.maxRow(), 23);
    EXPECT_EQ(graph(), (QStringList{"XYZKC   =3120", "ABC     =1000", "TD3     =250", "ABCKP   =200",
                                    "TD1     =-12.34"}));
}

// The year-end clearance restates a partly closed contract with its charges and its GST
// apart: the charges cell took the charges alone from a contract all open and the costs with
// their GST from one part closed, so it fell by the GST with no money moving; a written
// contract part closed showed its charges below 0.
TEST_F(HoldingsTest, OptionChargesCountTheirGstAndStayAsTheyWereThroughTheClearance)
{
    write<EqyRecord>("DORI3.EQY", {parcel("ABC", "20030101", "B", "100", "1000")});
    // 2 contracts at 100 with 20 of charges and 2 of GST, 1 of each closed: bought for 222,
    // written for 178; each open contract carries 10 of charges and 1 of GST.
    auto opening = [](const char* kind, const char* no, const char* total) {
        OptRecord r = option("XYZKC", kind, "2", "1", total, "20", "100", float(m(total).toDouble() / 2));
        r.ContractNo = QString::fromLatin1(no);
        r.GSTPaid = m("2");
        return r;
    };
    auto closing = [](const char* kind, const char* no) {
        OptRecord r = option("XYZKC", kind, "1", "0", "0", "0", "0", 0);
        r.TranDate = QStringLiteral("20040301");
        r.OrigContractNo = QString::fromLatin1(no);
        return r;
    };
    std::vector<OptRecord> recs{opening("CB", "C1", "222"), closing("CS", "C1"), opening("WC", "W1", "178"),
                                closing("BC", "W1")};
    const QStringList expected{"XYZKC", "", "10/2/04", "CB", "1", "100.00 ", "11.00 ", "111.00 ",
                               "XYZKC", "", "10/2/04", "WC", "1", "100.00 ", "11.00 ", "89.00 ",
                               "Total", "OPTIONS:", "", "", "", "", "22.00 ", "200.00 "};
    auto optionRows = [&] {
        QStringList out;
        for (int row = 1; row <= sheet.maxRow(); ++row)
            if (const QStringList t = rowTexts(row); !t.isEmpty() && (t.value(3) == "CB" || t.value(3) == "WC"
                                                                      || t.value(1) == "OPTIONS:"))
                out << t;
        return out;
    };

    write<OptRecord>("DORI3.OPT", recs);
    build();
    EXPECT_EQ(optionRows(), expected) << "before the clearance";

    ASSERT_EQ(ClearOptionRecords(recs, ClearancePeriod::everything()), 2);
    ASSERT_EQ(recs.size(), 2u);
    ASSERT_EQ(recs[0].Contracts, m("1"));  // restated: charges and GST apart
    ASSERT_EQ(recs[0].GSTPaid, m("1"));
    write<OptRecord>("DORI3.OPT", recs);
    build();
    EXPECT_EQ(optionRows(), expected) << "after the clearance";
}

// A deposit's balance is the money in it, as the valuation and the deposits report take it:
// interest left in it counts, interest paid into a bank does not, costs with their GST. A
// deposit drawn out whole with the interest it kept once showed minus that interest.
TEST_F(HoldingsTest, ADepositHoldsWhatItsRecordsLeftInIt)
{
    auto income = [](const char* code, const char* date, const char* interest, const char* costs,
                     const char* gst, const char* bank) {
        DepRecord r = deposit(code, date, "0");
        r.TranType = QStringLiteral("I");
        r.IntReceived = m(interest);
        r.DepCosts = m(costs);
        r.GSTPaid = m(gst);
        r.BankAcct = QString::fromLatin1(bank);
        return r;
    };
    write<DepRecord>("DORI3.DEP", {
        deposit("TD1", "20030101", "6000"), income("TD1", "20030630", "250", "0", "0", "1"),  // paid into account 1
        deposit("TD2", "20030101", "1000"), income("TD2", "20030630", "50", "0", "0", ""),   // kept
        deposit("TD2", "20030701", "-1050"),
        deposit("TD3", "20030101", "2000"), income("TD3", "20030630", "100", "10", "1", ""),
    });
    build();
    ASSERT_EQ(rowTexts(5), QStringList{"Deposits"});
    EXPECT_EQ(rowTexts(6), (QStringList{"TD1", "", "30/6/03", "", "", "", "", "6000.00"}));
    // TD2 drawn out whole: no row. TD3: 2,000 + 100 - (10 + 1) = 2,089.00
    EXPECT_EQ(rowTexts(7), (QStringList{"TD3", "", "30/6/03", "", "", "", "", "2089.00"}));
    EXPECT_EQ(rowTexts(9), (QStringList{"Total", "Term Deposits", "", "", "", "", "", "8089.00 "}));
}

// The holdings read a record's columns as the bank does: an interest record's Deposit column
// that the upgrade read as never placed (turned, or answered and not yet turned) is held
// nowhere; interest paid into a bank closed since stays out of the deposit; an earlier
// version's record not yet read by the upgrade counts as that version counted it.
TEST_F(HoldingsTest, ADepositColumnNeverPlacedIsNotHeldAndAClosedBanksInterestIsNot)
{
    const auto interest = [](const char* code, const char* amount, const char* received) {
        DepRecord r = deposit(code, "20030630", amount);
        r.TranType = QStringLiteral("I");
        r.IntReceived = m(received);
        return r;
    };
    const auto marked = [](DepRecord r, DepositPosting how, bool placed) {
        SetDepositAmountPosted(r, placed);
        SetDepositPosting(r, how, 1);
        return r;
    };
    DepRecord closed = interest("TD3", "0", "100");
    SetDepositPosting(closed, DepositPosting::EarlierWay, 2);
    MarkPostedToGoneBank(closed);
    DepRecord answered = interest("TD2", "5000", "50");
    SetDepositPosting(answered, DepositPosting::EarlierWay, 1);  // by the build before: no mark
    write<DepRecord>("DORI3.DEP", {
        marked(deposit("TD1", "20030101", "10000"), DepositPosting::ThisWay, true),
        marked(interest("TD1", "10000", "250"), DepositPosting::ThisWay, false),
        marked(deposit("TD2", "20030101", "5000"), DepositPosting::EarlierWay, true), answered,
        marked(deposit("TD3", "20030101", "2000"), DepositPosting::NotPosted, true), closed,
        deposit("TD4", "20030101", "1000"), interest("TD4", "1000", "20"),
    });
    build();
    ASSERT_EQ(rowTexts(5), QStringList{"Deposits"});
    // 10,000 placed; the interest record's 10,000 never placed, its 250 in account 1.
    EXPECT_EQ(rowTexts(6), (QStringList{"TD1", "", "30/6/03", "", "", "", "", "10000.00"}));
    // Not turned yet: 5,000 placed and the 50 of interest, as the earlier rule counts it.
    EXPECT_EQ(rowTexts(7), (QStringList{"TD2", "", "30/6/03", "", "", "", "", "5050.00"}));
    // The 100 of interest went through account 2, closed since.
    EXPECT_EQ(rowTexts(8), (QStringList{"TD3", "", "30/6/03", "", "", "", "", "2000.00"}));
    // Never read by the upgrade: every column, 1,000 + 1,000 + 20.
    EXPECT_EQ(rowTexts(9), (QStringList{"TD4", "", "30/6/03", "", "", "", "", "2020.00"}));
    // 10,000 + 5,050 + 2,000 + 2,020
    EXPECT_EQ(rowTexts(11), (QStringList{"Total", "Term Deposits", "", "", "", "", "", "19070.00 "}));
}

TEST_F(HoldingsTest, ANegativeDepositTotalShowsInRedAndClosedOptionsLeaveAnEmptySubtotal)
{
    write<OptRecord>("DORI3.OPT", {option("XYZKC", "CX", "4", "0", "0", "0", "0", 0)});
    write<DepRecord>("DORI3.DEP", {deposit("TD1", "20030101", "5000"), deposit("TD1", "20040315", "-5012.34")});
    build();
    // Equities: heading, totals, two empty rows; then the options that hold nothing open.
    EXPECT_EQ(rowTexts(5), QStringList{"Options"});
    // The units total once read "0.". No open contract draws no bar (it left an empty slot).
    EXPECT_EQ(rowTexts(6), (QStringList{"Total", "", "", "", "0", "", ".00 ", ".00 "}));
    EXPECT_EQ(graph(), QStringList{"TD1     =-12.34"});
    EXPECT_EQ(rowTexts(7), (QStringList{"Total", "OPTIONS:", "", "", "", "", ".00 ", ".00 "}));
    EXPECT_EQ(rowTexts(10), QStringList{"Deposits"});
    EXPECT_EQ(sheet.textRC(11, 8), "-12.34");
    EXPECT_EQ(rowTexts(13), (QStringList{"Total", "Term Deposits", "", "", "", "", "", "(12.34)"}));
    EXPECT_EQ(colourOf(13, 8), DarkRed);
    EXPECT_EQ(styleOf(13, 8), ReportElement::SubTotals);
    EXPECT_EQ(rowTexts(15), (QStringList{"Total", "Overall", "", "", "", "", "", "(12.34)"}));
    EXPECT_NE(colourOf(15, 8), DarkRed);
}

TEST_F(HoldingsTest, AnEmptyEquityFileIsToldOnceAndCreatesNoFile)
{
    build();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, "No trading data in file " + app.settings.DataPath + "DORI3.EQY");
    EXPECT_EQ(prompter.shown[0].title, "Portfolio Update");
    EXPECT_EQ(rowTexts(1), QStringList{"Equities"});
    EXPECT_EQ(rowTexts(2), (QStringList{"Total", "EQUITIES:", "", "", "", "", ".00 ", ".00 "}));
    EXPECT_EQ(rowTexts(6), (QStringList{"Total", "Overall", "", "", "", "", "", ".00 "}));
    EXPECT_EQ(sheet.maxRow(), 6);
    EXPECT_EQ(graph(), QStringList{});
    EXPECT_FALSE(has("DORI3.EQY"));
    EXPECT_FALSE(has("DORI3.OPT"));
    EXPECT_FALSE(has("DORI3.DEP"));

    build(false);
    EXPECT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(sheet.textRC(6, 2), "Overall");
}

TEST_F(HoldingsTest, AFileOfPartRecordsIsToldAndEndsTheBuild)
{
    write<EqyRecord>("DORI3.EQY", {parcel("ABC", "20030101", "B", "100", "1000")});
    write<OptRecord>("DORI3.OPT", {option("XYZKC", "CB", "1", "1", "100", "10", "90", 100)});
    // A stray byte after the last whole record, then a build: the record layer's message.
    auto spoilAndBuild = [&](const char* name) {
        QFile f(path(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("x");
        f.close();
        const auto told = prompter.shown.size();
        build();
        ASSERT_EQ(prompter.shown.size(), told + 1);
        EXPECT_EQ(prompter.shown.back().title, "Error");
    };
    spoilAndBuild("DORI3.OPT");
    // The equities stay; no options, deposits or overall row.
    EXPECT_EQ(sheet.textRC(5, 2), "EQUITIES:");
    EXPECT_EQ(sheet.maxRow(), 7);

    // The security code list: the build ends before any parcel row.
    spoilAndBuild("ASXCodes.lst");
    EXPECT_EQ(sheet.maxRow(), 1);
    write<AsxRecord>("ASXCodes.lst", {asx("ABC", "ABC Holdings")});

    spoilAndBuild("DORI3.EQY");
    EXPECT_EQ(sheet.maxRow(), 1);
    EXPECT_EQ(rowTexts(1), QStringList{"Equities"});
}

TEST_F(HoldingsTest, RevaluationValuesEachParcelAtBothListsAndMarksThoseBoughtSince)
{
    writeValues("05JAN04.mv", "AAA,4.00\r\n bbb ,3.00\r\nBBB,9.99\r\nCCC,2.00\r\n");
    writeValues("30JUN04.mv", " AAA,5.00\r\nbbb,3.50\r\n");
    revaluation("05JAN04.mv", "5/1/04", "20040105", "30JUN04.mv", "30/6/04");
    EqyRecord since = parcel("AAA", "20040106", "B", "100", "450", "0", "0", 4.4f);
    since.AvePrice = 4.5f;
    since.CPI = 148.4f;
    EqyRecord onTheDay = parcel("BBB", "20040105", "B", "100", "310", "0", "0", 3.1f);
    onTheDay.AvePrice = 3.1f;
    write<EqyRecord>("DORI3.EQY", {since, onTheDay, parcel("CCC", "20030101", "B", "100", "150", "0", "0", 1.5f)});
    build();

    EXPECT_EQ(sheet.maxCol(), 13);
    EXPECT_EQ(sheet.colText(9), "Unit  $\n5/1/04");
    EXPECT_EQ(sheet.colText(12), "Market $\n30/6/04");
    EXPECT_EQ(report.build.Caption,
              " PORTFOLIO REVALUATION REPORT      ** Denotes holding aquired since 5/1/04");
    EXPECT_EQ(rowTexts(1), none());
    EXPECT_EQ(rowTexts(2), (QStringList{"AAA", "6/1/04", "B", "100", "4.4000 ", ".00 ", "450.00 ", "148.4 ",
                                        "** 4.500 ", "450.00 ", "5.000 ", "500.00 ", "50.00 "}));
    EXPECT_EQ(rowTexts(3), (QStringList{"", "Total AAA   ", "", "100", "4.5000 ", ".00 ", "450.00 ", "", "",
                                        "450.00 ", "", "500.00 ", "50.00 "}));
    EXPECT_EQ(styleOf(3), ReportElement::SubTotals);
    EXPECT_EQ(rowTexts(4), none());
    // Bought on the beginning date: the beginning price, no mark; the first line of a code counts.
    EXPECT_EQ(rowTexts(5), (QStringList{"BBB", "5/1/04", "B", "100", "3.1000 ", ".00 ", "310.00 ", ".0 ", "3.000 ",
                                        "300.00 ", "3.500 ", "350.00 ", "50.00 "}));
    // Missing from the end list: it once showed .000 and .00 at the end and lost its whole
    // beginning value. No price: no end value and no revaluation, out of the totals.
    EXPECT_EQ(rowTexts(8), (QStringList{"CCC", "1/1/03", "B", "100", "1.5000 ", ".00 ", "150.00 ", ".0 ", "2.000 ",
                                        "200.00 ", "no price", "no price", "no price"}));
    EXPECT_NE(colourOf(8, 13), DarkRed);
    EXPECT_EQ(rowTexts(9).mid(9), (QStringList{"200.00 ", "", "no price", "no price"}));
    EXPECT_NE(colourOf(9, 13), DarkRed);
    // 450 + 300 = 750 at the beginning, 500 + 350 at the end; CCC left out.
    EXPECT_EQ(rowTexts(11), (QStringList{"", "TOTALS:", "1 left out", "", "", ".00 ", "910.00 ", "", "", "750.00 ",
                                         "", "850.00 ", "100.00 "}));
    EXPECT_EQ(styleOf(11), ReportElement::OverallTotals);
    EXPECT_NE(colourOf(11, 13), DarkRed);
    EXPECT_EQ(sheet.maxRow(), 11);
    EXPECT_EQ(graph(), (QStringList{"BBB     =50", "AAA     =50"}));
    EXPECT_EQ(app.report.RepDate, "30/6/04");
}

// Rows that repeat a date, a unit count or a stored value share their texts: each value keeps
// the text of its own column, and every security its own prices.
TEST_F(HoldingsTest, RevaluationRowsThatRepeatValuesShowEachInItsOwnColumnsForm)
{
    writeValues("05JAN04.mv", "AAA,4.00\r\nBBB,3.00\r\n");
    writeValues("30JUN04.mv", "AAA,5.00\r\nBBB,3.50\r\n");
    revaluation("05JAN04.mv", "5/1/04", "20040105", "30JUN04.mv", "30/6/04");
    EqyRecord a = parcel("AAA", "20030101", "B", "100", "250", "0", "0", 2.5f);
    a.CPI = 2.5f;
    EqyRecord b = parcel("BBB", "20030101", "B", "100", "250", "0", "0", 2.5f, 2);
    b.CPI = 148.4f;
    write<EqyRecord>("DORI3.EQY", {a, a, b});
    build();

    const QStringList aaa{"AAA", "1/1/03", "B", "100", "2.5000 ", ".00 ", "250.00 ", "2.5 ",
                          "4.000 ", "400.00 ", "5.000 ", "500.00 ", "100.00 "};
    EXPECT_EQ(rowTexts(2), aaa);
    EXPECT_EQ(rowTexts(3), aaa);
    EXPECT_EQ(rowTexts(4), (QStringList{"", "Total AAA   ", "", "200", "2.5000 ", ".00 ", "500.00 ", "", "",
                                        "800.00 ", "", "1000.00 ", "200.00 "}));
    EXPECT_EQ(rowTexts(6), (QStringList{"BBB", "1/1/03", "B", "100", "2.5000 ", ".00 ", "250.00 ", "148.4 ",
                                        "3.000 ", "300.00 ", "3.500 ", "350.00 ", "50.00 "}));
    EXPECT_EQ(styleOf(6), ReportElement::BodyText);
    EXPECT_EQ(styleOf(7), ReportElement::SubTotals);
}

TEST_F(HoldingsTest, RevaluationOfAnEmptyFileGivesItsTotalsRowOnly)
{
    revaluation("05JAN04.mv", "5/1/04", "20040105", "30JUN04.mv", "30/6/04");
    build();
    EXPECT_EQ(rowTexts(1), none());
    EXPECT_EQ(rowTexts(2), (QStringList{"", "TOTALS:", "", "", "", ".00 ", ".00 ", "", "", ".00 ", "", ".00 ", ".00 "}));
    EXPECT_EQ(sheet.maxRow(), 2);
    EXPECT_EQ(prompter.shown.size(), 1);
}
