// Capital gains as the tax law gives them, end to end: buys and sales entered through the
// entry's and the mark-off's own save, the official index numbers typed into the index list,
// then the realised and unrealised reports. Every expected figure is worked by hand beside
// its row from the public rules:
//  - index numbers: ABS CPI, all groups, weighted average of eight capital cities, as the ATO
//    lists them for the indexation method ("Guide to capital gains tax 2011", appendix 2);
//  - the factor: the later index over the earlier, to three decimals, up when the fourth
//    decimal is 5 or more, frozen at the September 1999 quarter (123.4);
//  - indexation for assets acquired from 20 September 1985, held at least 12 months;
//  - the 50% discount for a disposal after 21 September 1999 of an asset held at least 12
//    months (the sale dated after the first anniversary; 29 February -> 28 February);
//  - a loss is never changed by indexation.
#include "reports/CapitalGains.h"
#include "reports/BkgInx.h"
#include "reports/PositionBuilderFixture.h"
#include "adjust/IndexList.h"
#include "adjust/IndexNumbers.h"
#include "adjust/IndexUpdate.h"
#include "entry/EntryWriters.h"
#include "entry/SaleMarkOff.h"
#include "print/ReportStyles.h"
#include "core/Dates.h"
#include "core/Sheet.h"
#include "support/ScriptedPrompter.h"
#include <tuple>

using namespace vemo;
using namespace vemo::testing;

namespace {

// The message after a sale saved without its indexed gain, for one missing quarter.
QString savedWithout(const char* quarterEnding)
{
    return QStringLiteral("The sale has been saved without its indexed gain:\r\n"
                          "No index number for the quarter ending %1\r\n"
                          "Add the index numbers to the Index Numbers List, then run Add Index Numbers To "
                          "Transactions.")
        .arg(QString::fromLatin1(quarterEnding));
}

IndexRecord quarterOf(const char* end, float index)
{
    IndexRecord r;
    r.QtrEnding = QString::fromLatin1(end);
    r.IndexValue = index;
    return r;
}

// The ATO's figures for the quarters the cases need; March 1993 is left out on purpose.
std::vector<IndexRecord> atoIndexList()
{
    return {quarterOf("30/9/85", 71.3f),  quarterOf("31/12/85", 72.7f), quarterOf("30/9/88", 90.2f),
            quarterOf("30/9/90", 103.3f), quarterOf("31/3/94", 110.4f), quarterOf("30/6/95", 116.2f),
            quarterOf("30/6/96", 119.8f), quarterOf("30/9/96", 120.1f), quarterOf("30/9/97", 119.7f),
            quarterOf("31/12/97", 120.0f), quarterOf("30/6/98", 121.0f),
            quarterOf("30/9/98", 121.3f), quarterOf("30/9/99", 123.4f)};
}

class CapitalGainsTax : public PositionBuilderFixture {
protected:
    ScriptedPrompter prompter;
    bool noData = false;
    GraphItems items;
    int count = 0;

    CapitalGainsTax()
    {
        app.prompter = &prompter;
        app.settings.SysPath = dir.path() + QStringLiteral("/");
        app.settings.TaxDednPct = Money::fromInt(50);
        writeIndexList(atoIndexList());
    }
    void writeIndexList(const std::vector<IndexRecord>& list) { write(IndexFileName, list); }
    // The list with December 1987 (85.5) in its place.
    void writeIndexListWithDecember1987()
    {
        std::vector<IndexRecord> list = atoIndexList();
        list.insert(list.begin() + 2, quarterOf("31/12/87", 85.5f));
        writeIndexList(list);
    }

    // A buy typed into the entry window and saved: no index number yet.
    void buy(const char* code, const char* ymd, const char* units, double price, const char* charges = "0",
             const char* type = "B", const char* parcelDate = "")
    {
        TranBuffer& b = app.tran;
        b.TrCode = QString::fromLatin1(code);
        b.TrType = QString::fromLatin1(type);
        b.TrUnits = m(units);
        b.TrPrice = price;
        b.TrCharges = m(charges);
        b.TrGST = {};
        b.TrTotal = Money::fromDoubleOrZero(b.TrUnits.toDouble() * price) + b.TrCharges;
        b.TrAvgCost = b.TrTotal.toDouble() / b.TrUnits.toDouble();
        b.TrIndexNo = 0;
        b.TrInstDate = QString::fromLatin1(parcelDate);
        b.TrSeq = 1;
        ASSERT_TRUE(SaveEquityTrans(app, QString::fromLatin1(ymd), 0).recordWritten());
    }
    // A sale typed into the entry window and marked off its parcels oldest first.
    void sell(const char* code, const char* ymd, const char* units, double price)
    {
        ASSERT_EQ(trySell(code, ymd, units, price), SaleSave::Saved) << code << " " << ymd;
    }
    SaleSave trySell(const char* code, const char* ymd, const char* units, double price)
    {
        TranBuffer& b = app.tran;
        b.TrCode = QString::fromLatin1(code);
        b.TrType = QStringLiteral("S");
        b.TrUnits = m(units);
        b.TrPrice = price;
        b.TrCharges = {};
        b.TrGST = {};
        b.TrTotal = Money::fromDoubleOrZero(b.TrUnits.toDouble() * price);
        b.TrAvgCost = price;
        b.TrIndexNo = 0;
        const SaleRequest request{m(units), QString::fromLatin1(ymd), 0, {}};
        std::vector<SaleParcel> parcels;
        if (ListBuys(app, b.TrCode, request.saleYmd, parcels))
            return SaleSave::NotWritten;
        std::vector<Money> held;
        for (const SaleParcel& p : parcels)
            held.push_back(p.buy.Holding);
        return SaveSale(app, request, parcels, AutoMarkOff(held, request.unitsSold));
    }
    std::vector<EqyRecord> equities() const { return readRecords<EqyRecord>(path(app.pf.EqyFile.trimmed())); }

    void realised()
    {
        sheet.clear();
        items.clear();
        count = 0;
        RealisedGainsRun run{sheet, app.repStyle, app.report, app.settings.TaxDednPct,
                             path(app.pf.EqyFile.trimmed()), &prompter, noData, items, count};
        run.sysPath = app.settings.SysPath;
        ShowRealCapGain(run);
    }
    // The realised report's row of the sale of `code` on `saleDate` (d/m/yy).
    int saleRow(const char* code, const char* saleDate) const
    {
        for (int r = 4; r <= sheet.maxRow(); ++r)
            if (sheet.textRC(r, 1) == QLatin1String(code) && sheet.textRC(r, 7) == QLatin1String(saleDate))
                return r;
        return 0;
    }

    // The unrealised report valued at `ymd` (d/m/yy `dmy`) with the index FindIndex proposes.
    void unrealised(const char* ymd, const char* dmy, const QByteArray& prices)
    {
        const QString file = QString::fromLatin1(ymd) + QStringLiteral(".mv");
        writeValues(file, prices);
        rep.RepDate = QString::fromLatin1(dmy);
        rep.PriceDateYmd = QString::fromLatin1(ymd);
        rep.MVFile = file;
        const BkgInxProposal p = FindIndex(app.settings.SysPath, app.settings.TaxDednPct, rep.PriceDateYmd);
        rep.gains = {.IndexNo = p.IndexNo, .BrokeragePct = 0, .TaxDednPct = Money::fromInt(50), .WithLosses = true};
        sheet.clear();
        build("HowMuch", ShowHowMuch);
    }
    int parcelRow(const char* buyDate) const
    {
        for (int r = 2; r <= sheet.maxRow(); ++r)
            if (sheet.textRC(r, 2) == QLatin1String(buyDate))
                return r;
        return 0;
    }
};

} // namespace

TEST_F(CapitalGainsTax, RealisedSalesEnteredBeforeTheIndexUpdateGiveTheLawsFigures)
{
    // Each parcel 1,000 units for 1,000.00; sold whole at 2.00 (proceeds 2,000.00, gain 1,000.00)
    // unless said otherwise.
    const struct {
        const char* code;
        const char* bought;
        const char* sold;
        double price;
        // columns 5 buy index, 6 indexed cost, 12 sale index, 14 indexed gain, 15 taxable, 16 Wgt
        const char *buyIndex, *indexedCost, *saleIndex, *indexedGain, *taxable, *wgt;
    } cases[] = {
        // 10/5/95 (Jun 95, 116.2) to 10/5/98 (Jun 98, 121.0): 121.0 / 116.2 = 1.04131 -> 1.041,
        // indexed cost 1,041.00, indexed gain 959.00; a 1998 sale has no discount, so the
        // indexed gain is taxable (marked); Wgt 1.04131.
        {"AAA", "19950510", "19980510", 2.0, "116.2 ", "1041.00 ", "121.0 ", "959.00 ", "*  959.00 ", "1.04131"},
        // 15/3/94 (Mar 94, 110.4) to 21/9/99 (Sep 99, 123.4): 1.11775 -> 1.118, indexed cost
        // 1,118.00, indexed gain 882.00; sold on 21/9/99: no discount yet.
        {"BBB", "19940315", "19990921", 2.0, "110.4 ", "1118.00 ", "123.4 ", "882.00 ", "*  882.00 ", "1.11775"},
        // The same sold on 22/9/99: the discount, 1,000.00 x 50% = 500.00, is lower; Wgt 1.5
        // (the ratio 1.118 is below it).
        {"CCC", "19940315", "19990922", 2.0, "110.4 ", "1118.00 ", "123.4 ", "882.00 ", "500.00 ", "1.5"},
        // Bought 20/9/85, the first day of the tax, in the first quarter of the list (Sep 85,
        // 71.3), sold 20/9/88 (Sep 88, 90.2): 1.26508 -> 1.265, indexed cost 1,265.00, 735.00.
        {"DDD", "19850920", "19880920", 2.0, "71.3 ", "1265.00 ", "90.2 ", "735.00 ", "*  735.00 ", "1.26508"},
        // Bought 19/9/85, before the tax: not indexed; no discount in 1990: Wgt 1.
        {"EEE", "19850919", "19901001", 2.0, "", "", "", "", "", "1"},
        // A loss of 200.00 (sold at 0.80) is never changed by indexation; Wgt 0.
        {"GGG", "19950510", "19980510", 0.8, "116.2 ", "1041.00 ", "121.0 ", "(200.00)", "(200.00)", "0"},
        // Sold on the first anniversary (10/5/96): not held 12 months, so neither indexation
        // nor discount: the whole gain; Wgt 1.
        {"IA1", "19950510", "19960510", 2.0, "116.2 ", "1031.00 ", "119.8 ", "1000.00 ", "1000.00 ", "1"},
        // A day later: indexed, 119.8 / 116.2 = 1.03098 -> 1.031, 1,031.00, gain 969.00.
        {"IA2", "19950510", "19960511", 2.0, "116.2 ", "1031.00 ", "119.8 ", "969.00 ", "*  969.00 ", "1.03098"},
        // Bought after the freeze: no index; the discount after the first anniversary only.
        // 1/7/19 to 1/7/20 is 366 days (29/2/20 between) but on the anniversary: no discount.
        {"FA1", "20190701", "20200701", 2.0, "", "", "", "", "1000.00 ", "1"},
        {"FA2", "20190701", "20200702", 2.0, "", "", "", "", "500.00 ", "1.5"},
        // 365 days without a 29 February: on the anniversary, then a day after.
        {"FB1", "20180701", "20190701", 2.0, "", "", "", "", "1000.00 ", "1"},
        {"FB2", "20180701", "20190702", 2.0, "", "", "", "", "500.00 ", "1.5"},
        // The index fell: 20/9/96 (Sep 96, 120.1) to 22/9/97 (Sep 97, 119.7): 0.99667 counts as
        // 1.000, indexed cost 1,000.00, indexed gain 1,000.00 (never 1,003.00); Wgt the ratio.
        {"DWN", "19960920", "19970922", 2.0, "120.1 ", "1000.00 ", "119.7 ", "1000.00 ", "1000.00 ", "0.99667"},
        // Bought 25/9/99, after 21 September 1999: not indexed, no index columns; discounted.
        {"FD1", "19990925", "20001001", 2.0, "", "", "", "", "500.00 ", "1.5"},
        // Bought 29/2/2000: its anniversary is 28/2/2001.
        {"FC1", "20000229", "20010228", 2.0, "", "", "", "", "1000.00 ", "1"},
        {"FC2", "20000229", "20010301", 2.0, "", "", "", "", "500.00 ", "1.5"},
    };
    for (const auto& c : cases) {
        buy(c.code, c.bought, "1000", 1.0);
        sell(c.code, c.sold, "1000", c.price);
    }
    // No index number was missing at any SAVE.
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join(QLatin1Char('|')).toStdString();

    realised();
    EXPECT_TRUE(prompter.messages().isEmpty());
    for (const auto& c : cases) {
        const QString sold = YmdToShortDisplay(QString::fromLatin1(c.sold));
        SCOPED_TRACE(std::string(c.code) + " " + sold.toStdString());
        const int row = saleRow(c.code, sold.toLatin1().constData());
        ASSERT_NE(row, 0);
        EXPECT_EQ(sheet.textRC(row, 5), QString::fromLatin1(c.buyIndex));
        EXPECT_EQ(sheet.textRC(row, 6), QString::fromLatin1(c.indexedCost));
        EXPECT_EQ(sheet.textRC(row, 12), QString::fromLatin1(c.saleIndex));
        EXPECT_EQ(sheet.textRC(row, 13), c.price < 1 ? QStringLiteral("(200.00)") : QStringLiteral("1000.00 "));
        EXPECT_EQ(sheet.textRC(row, 14), QString::fromLatin1(c.indexedGain));
        EXPECT_EQ(sheet.textRC(row, 15), QString::fromLatin1(c.taxable));
        EXPECT_EQ(sheet.textRC(row, 16), QString::fromLatin1(c.wgt));
    }
}

TEST_F(CapitalGainsTax, AQuarterMissingFromTheListIsNamedNeverAZeroGain)
{
    // Bought 15/2/93: March 1993 is not in the list.
    buy("HHH", "19930215", "1000", 1.0);
    sell("HHH", "19980510", "1000", 2.0);
    EXPECT_EQ(prompter.messages(), QStringList{savedWithout("31/3/93")});
    const std::vector<EqyRecord> recs = equities();
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_FLOAT_EQ(recs[1].BuyCPI, 0);

    prompter.shown.clear();
    realised();
    EXPECT_EQ(prompter.messages(), QStringList{"No index number for the quarter ending 31/3/93"});
    EXPECT_EQ(sheet.textRC(4, 13), "1000.00 ");
    EXPECT_EQ(sheet.textRC(4, 14), "");
    EXPECT_EQ(sheet.textRC(4, 15), "");  // blank, not ".00"
    // The year's net gain and the indexed gains' total are not known: blank, not ".00".
    EXPECT_EQ(sheet.textRC(5, 14), "");
    EXPECT_EQ(sheet.textRC(5, 15), "");

    // With the quarter typed in (Mar 93, 108.9) the report works it out: 121.0 / 108.9 =
    // 1.11111 -> 1.111, indexed cost 1,111.00, indexed gain 889.00, taxable in 1998.
    std::vector<IndexRecord> list = atoIndexList();
    list.insert(list.begin() + 4, quarterOf("31/3/93", 108.9f));
    writeIndexList(list);
    prompter.shown.clear();
    realised();
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(sheet.textRC(4, 5), "108.9 ");
    EXPECT_EQ(sheet.textRC(4, 6), "1111.00 ");
    EXPECT_EQ(sheet.textRC(4, 14), "889.00 ");
    EXPECT_EQ(sheet.textRC(4, 15), "*  889.00 ");
    EXPECT_EQ(sheet.textRC(4, 16), "1.11111");
    EXPECT_EQ(sheet.textRC(5, 14), "889.00 ");
}

TEST_F(CapitalGainsTax, AParcelSoldInPartsUsesItsWholeCostBaseAndCharges)
{
    // 3,000 units at 3.33 with brokerage 10.00: 10,000.00. Sold 1,000 then 2,000 at 4.00.
    // First part: 10,000.00 x 1/3 = 3,333.33 (charges 10.00 x 1/3 = 3.33); the second takes
    // what is left: 6,666.67 and 6.67. Gains 4,000 - 3,333.33 = 666.67 and 8,000 - 6,666.67 =
    // 1,333.33.
    buy("PPP", "20050701", "3000", 3.33, "10");
    sell("PPP", "20060801", "1000", 4.0);
    sell("PPP", "20060901", "2000", 4.0);
    Money cost, charges;
    for (const EqyRecord& r : equities()) {
        cost += r.BuyCost;
        charges += r.BuyCharges;
    }
    EXPECT_EQ(cost, m("10000"));
    EXPECT_EQ(charges, m("10"));

    realised();
    const int first = saleRow("PPP", "1/8/06");
    const int second = saleRow("PPP", "1/9/06");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(sheet.textRC(first, 3), "3.33 ");
    EXPECT_EQ(sheet.textRC(first, 4), "3333.33 ");
    EXPECT_EQ(sheet.textRC(first, 13), "666.67 ");
    EXPECT_EQ(sheet.textRC(second, 3), "6.67 ");
    EXPECT_EQ(sheet.textRC(second, 4), "6666.67 ");
    EXPECT_EQ(sheet.textRC(second, 13), "1333.33 ");
}

TEST_F(CapitalGainsTax, AnInstalmentParcelIsIndexedInstalmentByInstalment)
{
    // First instalment 10/5/95, 1,000 units at 1.00 (Jun 95, 116.2); second 10/11/97 at 0.50
    // (Dec 97, 120.0), paid within 12 months of the sale; sold 10/5/98 at 2.50 (Jun 98, 121.0),
    // then the index numbers applied. Cost 1,000 + 500 = 1,500.00, gain 1,000.00; indexed cost
    // 1,000 x 1.041 (1.04131) + 500 (not indexed) = 1,541.00, indexed gain 959.00; no discount
    // in 1998. The effective buy index 1,500 x 121.0 / 1,541 = 117.781 is shown, and the
    // indexed cost the gain is worked from, 1,541.00 (1,500 x 1.027 would be 1,540.50).
    buy("INS", "19950510", "1000", 1.0, "0", "1");
    buy("INS", "19971110", "1000", 0.5, "0", "2", "19950510");
    sell("INS", "19980510", "1000", 2.5);
    IndexTable table;
    ASSERT_FALSE(ReadIndexTable(indexFilePath(app.settings.SysPath), table));
    ASSERT_FALSE(UpdateEquityFile(path(app.pf.EqyFile.trimmed()), table));

    realised();
    EXPECT_EQ(sheet.textRC(4, 4), "1500.00 ");
    EXPECT_EQ(sheet.textRC(4, 5), "117.78 ");  // the index shown to two decimals
    EXPECT_EQ(sheet.textRC(4, 6), "1541.00 ");  // the instalments' own, not 1,500 x 1.027
    EXPECT_EQ(sheet.textRC(4, 13), "1000.00 ");
    EXPECT_EQ(sheet.textRC(4, 14), "959.00 ");
    EXPECT_EQ(sheet.textRC(4, 15), "*  959.00 ");
}

TEST_F(CapitalGainsTax, AnInstalmentParcelSoldAfterTheFreezeHasOneIndexedCostOnEitherPath)
{
    // First instalment 10/5/95, 1,000 units at 1.00 (Jun 95, 116.2); second 10/11/97 at 0.50
    // (Dec 97, 120.0); sold 10/5/01 at 2.50, after the freeze (Sep 99, 123.4), before the
    // index update. Each instalment from its own quarter:
    //   1,000 x 1.062 (123.4 / 116.2 = 1.06196) = 1,062.00
    //     500 x 1.028 (123.4 / 120.0 = 1.02833) =   514.00
    // indexed cost 1,576.00, indexed gain 2,500 - 1,576 = 924.00 (the whole cost from the
    // first quarter, 1,500 x 1.062 = 1,593.00, would give 907.00). Gain 1,000.00; the effective
    // buy index 1,500 x 123.4 / 1,576 = 117.449.
    buy("INF", "19950510", "1000", 1.0, "0", "1");
    buy("INF", "19971110", "1000", 0.5, "0", "2", "19950510");
    sell("INF", "20010510", "1000", 2.5);
    EXPECT_TRUE(prompter.messages().isEmpty());
    auto saleOf = [this] {
        for (const EqyRecord& r : equities())
            if (r.TranType.trimmed() == QLatin1String("S"))
                return r;
        return EqyRecord{};
    };
    const EqyRecord saved = saleOf();
    EXPECT_EQ(saved.BuyCost, m("1500"));
    EXPECT_EQ(saved.Gain, m("1000"));
    EXPECT_EQ(saved.IndexedGain, m("924"));
    EXPECT_FLOAT_EQ(saved.CPI, 123.4f);
    EXPECT_FLOAT_EQ(saved.BuyCPI, 117.449f);

    // The index update works the same figures out.
    IndexTable table;
    ASSERT_FALSE(ReadIndexTable(indexFilePath(app.settings.SysPath), table));
    ASSERT_FALSE(UpdateEquityFile(path(app.pf.EqyFile.trimmed()), table));
    const EqyRecord updated = saleOf();
    EXPECT_EQ(updated.IndexedGain, saved.IndexedGain);
    EXPECT_FLOAT_EQ(updated.BuyCPI, saved.BuyCPI);
    EXPECT_EQ(updated.Gain, saved.Gain);

    realised();
    EXPECT_EQ(sheet.textRC(4, 4), "1500.00 ");
    EXPECT_EQ(sheet.textRC(4, 13), "1000.00 ");
    EXPECT_EQ(sheet.textRC(4, 14), "924.00 ");
}

TEST_F(CapitalGainsTax, UnrealisedGainsAtTheirDatesIndexAndDiscount)
{
    // Held at 2.00 a unit: value 2,000.00, profit 1,000.00, no brokerage.
    buy("AAA", "19950510", "1000", 1.0);   // Jun 95, 116.2
    buy("AAA", "19980922", "1000", 1.0);   // Sep 98, 121.3
    buy("AAA", "19930215", "1000", 1.0);   // Mar 93: not in the list
    const struct {
        const char* ymd;
        const char* dmy;
        const char* index;     // proposed: the price date's quarter before October 1999
        // the parcel of 10/5/95: indexed cost, taxable (col 11), indexed gain, weight
        const char *cost95, *taxable95, *indexed95, *weight95;
        // the parcel of 22/9/98
        const char *taxable98, *weight98;
    } cases[] = {
        // 15/6/98 (Jun 98, 121.0): 1.041, indexed cost 1,041.00, gain 959.00, no discount: the
        // indexed gain is taxable (marked); the 1998 parcel is under a year: its whole profit.
        {"19980615", "15/6/98", "Index  121.0", "1041.00 ", "*  959.00 ", "959.00 ", "1.0413", "*  1000.00 ", "1"},
        // 21/9/99 (Sep 99, 123.4): 1.062, 1,062.00, 938.00, still no discount; the 1998
        // parcel is a day short of its anniversary.
        {"19990921", "21/9/99", "Index  123.4", "1062.00 ", "*  938.00 ", "938.00 ", "1.062", "*  1000.00 ", "1"},
        // 22/9/99: the discount (500.00, unmarked); the 1998 parcel on its anniversary: none.
        {"19990922", "22/9/99", "Index  123.4", "1062.00 ", "500.00 ", "938.00 ", "1.062", "*  1000.00 ", "1"},
        // 23/9/99: the 1998 parcel held 12 months: 500.00; indexed by 123.4 / 121.3 = 1.01731
        // -> 1.017, weight 1.0173.
        {"19990923", "23/9/99", "Index  123.4", "1062.00 ", "500.00 ", "938.00 ", "1.062", "500.00 ", "1.0173"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dmy);
        prompter.shown.clear();
        unrealised(c.ymd, c.dmy, "AAA,2.00\r\n");
        EXPECT_EQ(sheet.textRC(1, 12), QString::fromLatin1(c.index));
        const int r95 = parcelRow("10/5/95");
        const int r98 = parcelRow("22/9/98");
        const int r93 = parcelRow("15/2/93");
        ASSERT_TRUE(r95 && r98 && r93);
        EXPECT_EQ(sheet.textRC(r95, 6), QString::fromLatin1(c.cost95));
        EXPECT_EQ(sheet.textRC(r95, 11), QString::fromLatin1(c.taxable95));
        EXPECT_EQ(sheet.textRC(r95, 12), QString::fromLatin1(c.indexed95));
        EXPECT_EQ(sheet.textRC(r95, 13), QString::fromLatin1(c.weight95));
        EXPECT_EQ(sheet.textRC(r98, 11), QString::fromLatin1(c.taxable98));
        EXPECT_EQ(sheet.textRC(r98, 13), QString::fromLatin1(c.weight98));
        // The 1993 parcel's quarter is missing: named, its indexed figures blank.
        EXPECT_EQ(sheet.textRC(r93, 6), "n/a");
        EXPECT_EQ(sheet.textRC(r93, 12), "");
        EXPECT_EQ(prompter.messages(), QStringList{"No index number for the quarter ending 31/3/93"});
    }
}

TEST_F(CapitalGainsTax, SlipsInTheIndexListAreRefusedOrNamedNeverAZeroGain)
{
    // The June 1995 quarter (116.2) as an older list could have saved it, and a damaged list.
    const struct {
        const char* what;
        float jun95;        // below -500: the file cut short instead
        float jun95Again;   // not 0: the quarter typed again at the end of the list
        const char* named;  // in the one message of the refused SAVE
    } cases[] = {
        {"a lost decimal point", 1162.0f, 0, "1162.0 of the quarter ending 30/6/95"},
        {"a sign", -116.2f, 0, "-116.2 of the quarter ending 30/6/95"},
        {"nothing typed", 0.0f, 0, "0.0 of the quarter ending 30/6/95"},
        {"a damaged file", -999.0f, 0, "12-byte records"},
        {"two numbers for the quarter", 116.2f, 117.2f,
         "30/6/95 has different index numbers in records 6 and 14: 116.2 and 117.2"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray k = QByteArray::number(++n);
        const QByteArray a = "A" + k, b = "B" + k, f = "F" + k;
        // Without the June 1995 quarter: B's sale is saved and its quarter named. Its parcel
        // holds 1198.0 (a slip of 119.8) as its index: the purchase's quarter is the one named,
        // not the sale's.
        std::vector<IndexRecord> list = atoIndexList();
        std::erase_if(list, [](const IndexRecord& q) { return q.QtrEnding.trimmed() == QLatin1String("30/6/95"); });
        writeIndexList(list);
        buy(a.constData(), "19950510", "1000", 1.0);
        buy(b.constData(), "19950510", "1000", 1.0);
        buy(f.constData(), "20190701", "1000", 1.0);
        std::vector<EqyRecord> recs = equities();
        for (EqyRecord& r : recs)
            if (r.Code.trimmed() == QLatin1String(b))
                r.CPI = 1198.0f;
        write(app.pf.EqyFile.trimmed(), recs);
        prompter.shown.clear();
        sell(b.constData(), "19980510", "1000", 2.0);
        EXPECT_EQ(prompter.messages(), QStringList{savedWithout("30/6/95")});

        // The slip in the list: a sale that needs it is refused with one message naming the
        // file and the quarter, and nothing is written; a parcel bought after the freeze sells.
        list = atoIndexList();
        for (IndexRecord& q : list)
            if (q.QtrEnding.trimmed() == QLatin1String("30/6/95"))
                q.IndexValue = c.jun95;
        if (c.jun95Again != 0)
            list.push_back(quarterOf("30/6/95", c.jun95Again));
        writeIndexList(list);
        if (c.jun95 < -500)
            dir.write(IndexFileName, dir.read(IndexFileName).left(30));
        prompter.shown.clear();
        const QByteArray before = dir.read(app.pf.EqyFile.trimmed());
        EXPECT_EQ(trySell(a.constData(), "19980510", "1000", 2.0), SaleSave::NotWritten);
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_TRUE(prompter.messages()[0].contains(IndexFileName)) << prompter.messages()[0].toStdString();
        EXPECT_TRUE(prompter.messages()[0].contains(QLatin1String(c.named))) << prompter.messages()[0].toStdString();
        EXPECT_EQ(dir.read(app.pf.EqyFile.trimmed()), before);
        prompter.shown.clear();
        sell(f.constData(), "20200702", "1000", 2.0);
        EXPECT_TRUE(prompter.messages().isEmpty());

        // The report says the list cannot be read and names the quarter B's gain lacks: its
        // index cells blank, its taxable figure blank rather than ".00".
        prompter.shown.clear();
        realised();
        ASSERT_EQ(prompter.messages().size(), 2);
        EXPECT_TRUE(prompter.messages()[0].contains(IndexFileName));
        EXPECT_EQ(prompter.messages()[1], "No index number for the quarter ending 30/6/95");
        const int rb = saleRow(b.constData(), "10/5/98");
        const int rf = saleRow(f.constData(), "2/7/20");
        ASSERT_TRUE(rb && rf);
        EXPECT_EQ(sheet.textRC(rb, 5), "");
        EXPECT_EQ(sheet.textRC(rb, 6), "");
        EXPECT_EQ(sheet.textRC(rb, 14), "");
        EXPECT_EQ(sheet.textRC(rb, 15), "");
        EXPECT_EQ(sheet.textRC(rf, 15), "500.00 ");
        // The unrealised report says so too, and A, held since 1995 and valued in 1998 (before
        // the discount), shows no taxable figure rather than its unindexed profit.
        prompter.shown.clear();
        unrealised("19980615", "15/6/98", "A" + k + ",2.00\r\n");
        ASSERT_FALSE(prompter.messages().isEmpty());
        EXPECT_TRUE(prompter.messages()[0].contains(IndexFileName));
        int ra = 0;
        for (int r = 2; r <= sheet.maxRow() && !ra; ++r)
            ra = sheet.textRC(r, 1) == QLatin1String(a) ? r : 0;
        ASSERT_NE(ra, 0);
        EXPECT_EQ(sheet.textRC(ra, 10), "1000.00 ");
        EXPECT_EQ(sheet.textRC(ra, 11), "");
        EXPECT_EQ(sheet.textRC(ra, 12), "");
        // The index update refuses the list, naming it.
        prompter.shown.clear();
        EXPECT_FALSE(IndexTableForUpdate(app));
        EXPECT_EQ(prompter.messages().size(), 1);
    }
}

TEST_F(CapitalGainsTax, TheTotalIsTheYearsNetCapitalGainLossesBeforeTheDiscount)
{
    // 2005-06: a discountable gain of 10,000.00, a loss of 4,000.00 and a gain of 520.00 held
    // under a year. The rows stay 5,000.00, (4,000.00) and 520.00; the total is
    // (10,000 - (4,000 - 520)) x 50% = 3,260.00, not 5,000 - 4,000 + 520 = 1,520.00.
    buy("DIS", "20040701", "1000", 1.0);
    buy("LOS", "20040701", "1000", 5.0);
    buy("SHT", "20050701", "1000", 1.0);
    sell("DIS", "20060101", "1000", 11.0);
    sell("LOS", "20060101", "1000", 1.0);
    sell("SHT", "20060102", "1000", 1.52);
    realised();
    const int total = sheet.maxRow() - 1;
    ASSERT_EQ(sheet.textRC(total, 2), "TOTALS:");
    EXPECT_EQ(sheet.textRC(saleRow("DIS", "1/1/06"), 15), "5000.00 ");
    EXPECT_EQ(sheet.textRC(saleRow("LOS", "1/1/06"), 15), "(4000.00)");
    EXPECT_EQ(sheet.textRC(saleRow("SHT", "2/1/06"), 15), "520.00 ");
    EXPECT_EQ(sheet.textRC(total, 13), "6520.00 ");
    EXPECT_EQ(sheet.textRC(total, 15), "3260.00 ");

    // A year of net loss: a further loss of 9,000.00 gives 520 + 10,000 - 13,000 =
    // (2,480.00), with no discount.
    buy("LS2", "20040701", "1000", 10.0);
    sell("LS2", "20060103", "1000", 1.0);
    realised();
    EXPECT_EQ(sheet.textRC(sheet.maxRow() - 1, 15), "(2480.00)");
    EXPECT_EQ(sheet.fontRC(sheet.maxRow() - 1, 15).colour, ReportColour::DarkRed);

    // An indexed gain taken in place of the discount counts as a gain without it: bought
    // 10/5/95 (116.2), sold 1/2/06 at 1.10 (frozen 123.4: 1.062, indexed cost 1,062.00, indexed
    // gain 38.00 against 100.00 x 50% = 50.00): (520 + 38 - 13,000 + 10,000) = (2,442.00).
    buy("IDX", "19950510", "1000", 1.0);
    sell("IDX", "20060201", "1000", 1.10);
    realised();
    EXPECT_EQ(sheet.textRC(saleRow("IDX", "1/2/06"), 15), "*  38.00 ");
    EXPECT_EQ(sheet.textRC(sheet.maxRow() - 1, 15), "(2442.00)");
}

TEST_F(CapitalGainsTax, UnrealisedGainsOnTheRealisedReportsRules)
{
    // An instalment parcel: 1,000 units, first instalment 10/5/95 at 1.00 (Jun 95, 116.2),
    // second 10/11/97 at 0.50 (Dec 97, 120.0, paid within the year). Valued 15/6/98 at 2.50
    // (Jun 98, 121.0): indexed cost 1,000 x 1.041 + 500 = 1,541.00, the indexed gain
    // 2,500 - 1,541 = 959.00 (not from 1,500 x 1.041 = 1,561.50), taxable before the discount.
    buy("INS", "19950510", "1000", 1.0, "0", "1");
    buy("INS", "19971110", "1000", 0.5, "0", "2", "19950510");
    // The index fell: 20/9/96 (Sep 96, 120.1) valued in Sep 97 (119.7): the factor counts as
    // 1, so the taxable figure is the profit 1,000.00, not 1,003.00.
    buy("DWN", "19960920", "1000", 1.0);
    // Partly sold: 3,000 units for 10,000.00 (3.33 and 10.00 brokerage), 1,000 sold: the rest
    // costs 10,000 - 3,333.33 = 6,666.67 (not 2,000 x 3.3333 = 6,666.60).
    buy("PRT", "19950510", "3000", 3.33, "10");
    sell("PRT", "19980101", "1000", 4.0);
    prompter.shown.clear();

    unrealised("19980615", "15/6/98", "INS,2.50\r\nDWN,2.00\r\nPRT,4.00\r\n");
    int r = parcelRow("10/5/95");
    ASSERT_NE(r, 0);
    EXPECT_EQ(sheet.textRC(r, 5), "1500.00 ");
    EXPECT_EQ(sheet.textRC(r, 6), "1541.00 ");
    EXPECT_EQ(sheet.textRC(r, 11), "*  959.00 ");
    EXPECT_EQ(sheet.textRC(r, 12), "959.00 ");
    EXPECT_EQ(sheet.textRC(r + 2, 5), "6666.67 ");

    unrealised("19970922", "22/9/97", "INS,2.50\r\nDWN,2.00\r\nPRT,4.00\r\n");
    EXPECT_EQ(sheet.textRC(1, 12), "Index  119.7");
    r = parcelRow("20/9/96");
    ASSERT_NE(r, 0);
    EXPECT_EQ(sheet.textRC(r, 6), "1000.00 ");
    EXPECT_EQ(sheet.textRC(r, 11), "*  1000.00 ");
    EXPECT_EQ(sheet.textRC(r, 12), "1000.00 ");

    // After the freeze the September 1999 quarter's index is proposed, however far the list
    // runs: 123.4 for the quarter ending 30/9/99, not the list's last (March 2005, 150.6).
    std::vector<IndexRecord> list = atoIndexList();
    list.push_back(quarterOf("31/3/05", 150.6f));
    writeIndexList(list);
    const BkgInxProposal p = FindIndex(app.settings.SysPath, app.settings.TaxDednPct, QStringLiteral("20050701"));
    EXPECT_FLOAT_EQ(p.IndexNo, 123.4f);
    EXPECT_TRUE(p.indexLabel().contains(QLatin1String("quarter ending 30/9/99")));
    // A purchase of 25/9/99 is not indexed: no indexed cost, no indexed gain.
    buy("NEW", "19990925", "1000", 1.0);
    unrealised("20050701", "1/7/05", "NEW,2.00\r\n");
    r = parcelRow("25/9/99");
    ASSERT_NE(r, 0);
    EXPECT_EQ(sheet.textRC(r, 6), "n/a");
    EXPECT_EQ(sheet.textRC(r, 11), "500.00 ");
    EXPECT_EQ(sheet.textRC(r, 12), "");
}

TEST_F(CapitalGainsTax, ASlipInTheIndexListStopsOnlyWhatNeedsItsQuarter)
{
    // The June 1995 quarter typed as 1162.0 (116.2 with the point lost); every other quarter
    // as the ATO lists it. Each parcel 1,000 units for 1,000.00.
    std::vector<IndexRecord> list = atoIndexList();
    for (IndexRecord& q : list)
        if (q.QtrEnding.trimmed() == QLatin1String("30/6/95"))
            q.IndexValue = 1162.0f;
    writeIndexList(list);
    buy("LOS", "19950510", "1000", 1.0);
    buy("SHT", "19950510", "1000", 1.0);
    buy("STO", "19950510", "1000", 1.0);
    buy("GOO", "19940315", "1000", 1.0);
    buy("BAD", "19950510", "1000", 1.0);
    buy("NEW", "19991020", "1000", 1.0);
    std::vector<EqyRecord> recs = equities();
    for (EqyRecord& r : recs)
        if (r.Code.trimmed() == QLatin1String("STO"))
            r.CPI = 116.2f;  // stored when the list was sound
    write(app.pf.EqyFile.trimmed(), recs);

    // None of these needs the June 1995 quarter from the list: each is saved without a word.
    prompter.shown.clear();
    sell("LOS", "19980510", "1000", 0.8);   // a loss: 800 - 1,000 = (200.00)
    sell("SHT", "19960310", "1000", 2.0);   // held under a year: 1,000.00
    sell("STO", "20010510", "1000", 2.0);   // its index stored: 123.4 / 116.2 = 1.062, 938.00
    sell("GOO", "19980510", "1000", 2.0);   // Mar 94 (110.4) to Jun 98 (121.0): 1.096, 904.00
    sell("NEW", "20010510", "1000", 2.0);   // bought after 21/9/1999: not indexed
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join(QLatin1Char('|')).toStdString();

    // The one that does is refused, the file and its slip named once with the quarter.
    const QByteArray before = dir.read(app.pf.EqyFile.trimmed());
    EXPECT_EQ(trySell("BAD", "19980510", "1000", 2.0), SaleSave::NotWritten);
    ASSERT_EQ(prompter.messages().size(), 1);
    const QString told = prompter.messages()[0];
    EXPECT_EQ(told.count(IndexFileName), 1);
    EXPECT_TRUE(told.contains(QLatin1String("1162.0 of the quarter ending 30/6/95"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QLatin1String("No index number for the quarter ending 30/6/95"))) << told.toStdString();
    EXPECT_EQ(dir.read(app.pf.EqyFile.trimmed()), before);

    // A quarter the list simply lacks (March 1993) is no damage: the sale is saved and the
    // quarter named, as with a sound list.
    buy("MIS", "19930215", "1000", 1.0);
    prompter.shown.clear();
    sell("MIS", "19980510", "1000", 2.0);
    EXPECT_EQ(prompter.messages(), QStringList{savedWithout("31/3/93")});

    // The realised report names the file once and shows every figure that needs no missing
    // quarter: none needs the slip.
    prompter.shown.clear();
    realised();
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_TRUE(prompter.messages()[0].contains(IndexFileName));
    EXPECT_EQ(prompter.messages()[1], "No index number for the quarter ending 31/3/93");
    EXPECT_EQ(sheet.textRC(saleRow("LOS", "10/5/98"), 15), "(200.00)");
    EXPECT_EQ(sheet.textRC(saleRow("SHT", "10/3/96"), 15), "1000.00 ");
    EXPECT_EQ(sheet.textRC(saleRow("STO", "10/5/01"), 14), "938.00 ");
    EXPECT_EQ(sheet.textRC(saleRow("GOO", "10/5/98"), 6), "1096.00 ");
    EXPECT_EQ(sheet.textRC(saleRow("GOO", "10/5/98"), 15), "*  904.00 ");
    EXPECT_EQ(sheet.textRC(saleRow("NEW", "10/5/01"), 15), "500.00 ");

    // The unrealised report: BAD, still held, lacks its quarter (blank and named); a parcel of
    // a sound quarter is indexed: Mar 94 (110.4) to Jun 98 (121.0), 1.096, 2,000 - 1,096.
    buy("HLD", "19940315", "1000", 1.0);
    prompter.shown.clear();
    unrealised("19980615", "15/6/98", "BAD,2.00\r\nHLD,2.00\r\n");
    ASSERT_EQ(prompter.messages().size(), 2) << prompter.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompter.messages()[0].contains(IndexFileName));
    EXPECT_EQ(prompter.messages()[1], "No index number for the quarter ending 30/6/95");
    const int bad = parcelRow("10/5/95"), held = parcelRow("15/3/94");
    ASSERT_TRUE(bad && held);
    EXPECT_EQ(sheet.textRC(bad, 6), "n/a");
    EXPECT_EQ(sheet.textRC(bad, 12), "");
    EXPECT_EQ(sheet.textRC(held, 6), "1096.00 ");
    EXPECT_EQ(sheet.textRC(held, 12), "904.00 ");
}

TEST_F(CapitalGainsTax, WithALossTheYearsTotalTakesIndexationWhereItGivesLessAndTheRowSaysSo)
{
    // ATO, "Capital gains tax guide 2019", choosing the indexation or discount method: losses
    // come off before the discount, so the choice may depend on them (example 11).
    // 10,000 units bought 10/11/87 for 10,000.00 (Dec 87, 85.5), sold 1/8/02 at 2.00: gain
    // 10,000.00; 123.4 / 85.5 = 1.44327 -> 1.443, indexed cost 14,430.00, indexed gain 5,570.00
    // against 10,000 x 50% = 5,000.00.
    writeIndexListWithDecember1987();
    buy("OLD", "19871110", "10000", 1.0);
    sell("OLD", "20020801", "10000", 2.0);
    realised();
    int total = sheet.maxRow() - 1;
    EXPECT_EQ(sheet.textRC(4, 14), "5570.00 ");
    EXPECT_EQ(sheet.textRC(4, 15), "5000.00 ");  // alone the discount is lower
    EXPECT_EQ(sheet.textRC(total, 15), "5000.00 ");

    // A loss of 4,000.00 in the same year: (10,000 - 4,000) x 50% = 3,000.00 by the discount,
    // 5,570 - 4,000 = 1,570.00 by indexation; the row's mark follows the total's choice.
    buy("LOS", "20010701", "1000", 5.0);
    sell("LOS", "20020801", "1000", 1.0);
    realised();
    total = sheet.maxRow() - 1;
    EXPECT_EQ(sheet.textRC(saleRow("OLD", "1/8/02"), 15), "*  5570.00 ");
    EXPECT_EQ(sheet.textRC(saleRow("LOS", "1/8/02"), 15), "(4000.00)");
    EXPECT_EQ(sheet.textRC(total, 13), "6000.00 ");
    EXPECT_EQ(sheet.textRC(total, 15), "1570.00 ");
}

TEST_F(CapitalGainsTax, APartlySoldInstalmentParcelCostsWhatItsNextSaleTakes)
{
    // First instalment 10/5/95, 10,000 units at 1.00 with 29.95 brokerage: 10,029.95; second
    // 10/11/97 at 0.60 with 29.95: 6,029.95. 4,000 sold on 10/5/98 take 4/10 of 16,059.90 =
    // 6,423.96 (4,011.98 + 2,411.98, each payment's share to the cent); the 6,000 left cost
    // 10,029.95 - 4,011.98 + 6,029.95 - 2,411.98 = 9,635.94. (A share of the second at its
    // per-unit price, 6,000 x 0.6030, made it 9,635.97: 3 cents off.)
    buy("INS", "19950510", "10000", 1.0, "29.95", "1");
    buy("INS", "19971110", "10000", 0.6, "29.95", "2", "19950510");
    sell("INS", "19980510", "4000", 2.0);
    unrealised("20050701", "1/7/05", "INS,2.00\r\n");
    const int row = parcelRow("10/5/95");
    ASSERT_NE(row, 0);
    EXPECT_EQ(sheet.textRC(row, 3), "6000");
    EXPECT_EQ(sheet.textRC(row, 5), "9635.94 ");
    // Each instalment's share of the 6,000 at its average price (stored to four decimals),
    // indexed from its own quarter to 123.4, the sum to cents, as a sale's are:
    //   6,000 x 1.0030 = 6,018.000 x 1.062 (123.4 / 116.2) = 6,391.116
    //   6,000 x 0.6030 = 3,618.000 x 1.028 (123.4 / 120.0) = 3,719.304
    // 10,110.42; the indexed gain 12,000 - 10,110.42 = 1,889.58.
    EXPECT_EQ(sheet.textRC(row, 6), "10110.42 ");
    EXPECT_EQ(sheet.money(row, 12), m("1889.58"));

    // The next sale of all 6,000 stores that cost base and that indexed gain.
    sell("INS", "20050701", "6000", 2.0);
    int sales = 0;
    for (const EqyRecord& r : equities())
        if (r.TranType.trimmed() == QLatin1String("S") && r.TranDate.trimmed() == QLatin1String("20050701")) {
            ++sales;
            EXPECT_EQ(r.BuyCost, m("9635.94"));
            EXPECT_EQ(r.IndexedGain, m("1889.58"));
        }
    EXPECT_EQ(sales, 1);
}

// A second instalment paid after a part sale, on the units still held, is carried whole by
// them: the next sale once shared it over the parcel's first units and lost 720.00 of cost.
TEST_F(CapitalGainsTax, AnInstalmentPaidAfterAPartSaleIsCarriedWholeByTheUnitsThatPaidIt)
{
    // 1,000 at 5.00 = 5,000.00; 400 sold take 2,000.00; the second instalment, 600 at 3.00 =
    // 1,800.00, is paid on the 600 left. They cost 5,000 - 2,000 + 1,800 = 4,800.00 (sharing
    // 6,800 over the first 1,000 gave 6,800 - 2,720 = 4,080.00).
    buy("TWO", "20000510", "1000", 5.0, "0", "1");
    sell("TWO", "20010510", "400", 6.0);
    buy("TWO", "20011110", "600", 3.0, "0", "2", "20000510");
    unrealised("20050701", "1/7/05", "TWO,9.00\r\n");
    const int row = parcelRow("10/5/00");
    ASSERT_NE(row, 0);
    EXPECT_EQ(sheet.textRC(row, 3), "600");
    EXPECT_EQ(sheet.textRC(row, 5), "4800.00 ");

    // The sale of the 600 takes that cost base: 5,400.00 - 4,800.00 = 600.00.
    sell("TWO", "20050701", "600", 9.0);
    int sales = 0;
    for (const EqyRecord& r : equities())
        if (r.TranType.trimmed() == QLatin1String("S") && r.TranDate.trimmed() == QLatin1String("20050701")) {
            ++sales;
            EXPECT_EQ(r.BuyCost, m("4800"));
            EXPECT_EQ(r.Gain, m("600"));
        }
    EXPECT_EQ(sales, 1);
}

TEST_F(CapitalGainsTax, EachFinancialYearsMethodsAreChosenAgainstItsOwnLosses)
{
    // The 1987 parcel of the case above (gain 10,000.00, indexed gain 5,570.00) sold 1/8/02, in
    // 2002-03, and the loss of 4,000.00 a year later, in 2003-04. A later year's loss never
    // lowers an earlier year's gain: 2002-03 takes the discount (5,000.00, unmarked), not
    // 5,570 - 4,000 = 1,570.00 by indexation; 2003-04 is a net loss of (4,000.00). Over both
    // years the total is the sum of the two: 1,000.00.
    writeIndexListWithDecember1987();
    buy("OLD", "19871110", "10000", 1.0);
    sell("OLD", "20020801", "10000", 2.0);
    buy("LOS", "20010701", "1000", 5.0);
    sell("LOS", "20030801", "1000", 1.0);
    realised();
    int total = sheet.maxRow() - 1;
    EXPECT_EQ(sheet.textRC(saleRow("OLD", "1/8/02"), 15), "5000.00 ");
    EXPECT_EQ(sheet.textRC(saleRow("LOS", "1/8/03"), 15), "(4000.00)");
    EXPECT_EQ(sheet.textRC(total, 15), "1000.00 ");

    // Each year alone: the same figures as its part of the whole.
    app.report.AllTrans = false;
    for (const auto& [from, to, net] : {std::tuple{"20020701", "20030630", "5000.00 "},
                                        std::tuple{"20030701", "20040630", "(4000.00)"}}) {
        app.report.RangeFrom = QString::fromLatin1(from);
        app.report.RangeTo = QString::fromLatin1(to);
        realised();
        EXPECT_EQ(sheet.textRC(sheet.maxRow() - 1, 15), QString::fromLatin1(net)) << from;
    }
}

TEST_F(CapitalGainsTax, TheIndexedGainsTotalCountsTheFiguresShown)
{
    // A bonus issue of 1,000 units at no cost on 10/5/95: its indexed cost is "n/a", so its
    // indexed gain is not shown, and the totals do not count it (they once showed 500.00 over
    // blank cells). Beside it 1,000 units bought 10/5/95 for 1,000.00; at 15/6/98 both are
    // worth 0.50 and 1.50: the second's indexed cost 1,041.00 (121.0 / 116.2 -> 1.041), its
    // indexed gain 459.00, which is the whole total.
    buy("BON", "19950510", "1000", 0.0);
    buy("PAY", "19950510", "1000", 1.0);
    unrealised("19980615", "15/6/98", "BON,0.50\r\nPAY,1.50\r\n");
    int bonus = 0;
    for (int r = 2; r <= sheet.maxRow() && !bonus; ++r)
        bonus = sheet.textRC(r, 1) == QLatin1String("BON") ? r : 0;
    ASSERT_NE(bonus, 0);
    EXPECT_EQ(sheet.textRC(bonus, 6), "n/a");
    EXPECT_EQ(sheet.textRC(bonus, 12), "");
    EXPECT_EQ(sheet.textRC(bonus + 1, 12), "");  // its "Total" row
    const int total = sheet.maxRow();
    ASSERT_EQ(sheet.textRC(total, 1), "TOTALS:");
    EXPECT_EQ(sheet.textRC(bonus + 2, 12), "459.00 ");
    EXPECT_EQ(sheet.textRC(total, 12), "459.00 ");
}

TEST_F(CapitalGainsTax, AQuarterTypedBelowLaterQuartersIsFoundWhereverItIsLookedUp)
{
    // The list is saved in the order its rows were typed, as every version saved it: December
    // 1987 (85.5) typed after the list's last quarter (30/9/99) stays below it in the file.
    // The 1987 parcel of the cases above: 10,000 units bought 10/11/87 for 10,000.00, sold
    // 1/8/02 at 2.00: 123.4 / 85.5 -> 1.443, indexed cost 14,430.00, indexed gain 5,570.00.
    buy("OLD", "19871110", "10000", 1.0);
    buy("NEW", "19871110", "10000", 1.0);
    prompter.shown.clear();
    sell("OLD", "20020801", "10000", 2.0);
    EXPECT_EQ(prompter.messages(), QStringList{savedWithout("31/12/87")});

    // Typed into the list window's last row and saved.
    Sheet list;
    ASSERT_FALSE(LoadIndexList(app.settings.SysPath, list));
    const int typed = list.maxRow() + 1;
    list.setMaxRow(typed);
    SetIndexDate(list, typed, IndexDateText(QStringLiteral("31/12/87")).value());
    SetIndexValue(list, typed, 85.5);
    QString refusal;
    ASSERT_FALSE(SaveIndexList(app.settings.SysPath, list, refusal));
    ASSERT_TRUE(refusal.isEmpty());
    const std::vector<IndexRecord> file = readRecords<IndexRecord>(path(IndexFileName));
    ASSERT_EQ(file.back().QtrEnding.trimmed(), "31/12/87");

    // The realised report works the stored sale out from it, naming nothing.
    prompter.shown.clear();
    realised();
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(sheet.textRC(saleRow("OLD", "1/8/02"), 5), "85.5 ");
    EXPECT_EQ(sheet.textRC(saleRow("OLD", "1/8/02"), 14), "5570.00 ");

    // The index update gives the stored sale its figures.
    const auto table = IndexTableForUpdate(app);
    ASSERT_TRUE(table);
    ASSERT_FALSE(UpdateEquityFile(path(app.pf.EqyFile.trimmed()), *table));
    for (const EqyRecord& r : equities())
        if (r.Code.trimmed() == QLatin1String("OLD") && r.TranType.trimmed() == QLatin1String("S")) {
            EXPECT_FLOAT_EQ(r.BuyCPI, 85.5f);
            EXPECT_EQ(r.IndexedGain, m("5570"));
        }

    // A sale entered now is saved with them, unasked.
    prompter.shown.clear();
    sell("NEW", "20020801", "10000", 2.0);
    EXPECT_TRUE(prompter.messages().isEmpty());
    for (const EqyRecord& r : equities())
        if (r.Code.trimmed() == QLatin1String("NEW") && r.TranType.trimmed() == QLatin1String("S")) {
            EXPECT_FLOAT_EQ(r.BuyCPI, 85.5f);
            EXPECT_EQ(r.IndexedGain, m("5570"));
        }

    // The unrealised report's proposal without a price date is the latest quarter (30/9/99),
    // not the one typed last.
    const BkgInxProposal p = FindIndex(app.settings.SysPath, app.settings.TaxDednPct);
    EXPECT_EQ(p.quarter, "30/9/99");
    EXPECT_FLOAT_EQ(p.IndexNo, 123.4f);
}
