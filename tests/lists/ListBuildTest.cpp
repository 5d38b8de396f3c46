// The trading and dividend lists as the window first shows them: rows, totals per code and
// overall, the closing rows, periods and one-code lists, colours and hidden columns.
#include "lists/DividendList.h"
#include "lists/TradingList.h"
#include "support/GoldenCsv.h"
#include "support/TransListFixture.h"

using namespace vemo;
using namespace vemo::testing;

namespace {

class ListBuild : public TransListFixture {
protected:
    // Code A: a buy, its part sale and a memo; code B: a buy and a first instalment.
    void writeTwoCodes()
    {
        EqyRecord sale = trade("A", "20040115", "S", 400, 2.50, 20, 2, 978.00);
        sale.BuyDate = QStringLiteral("20030801");
        sale.IndexedGain = money(-12.50);
        sale.Gain = money(164.82);
        EqyRecord memo = trade("A", "20040301", "M", 0, 0, 5, 0, 0);
        memo.Details = QStringLiteral("Bonus 1 for 10");
        EqyRecord inst = trade("B", "20031001", "1", 100, 1.00, 0.1275, 0, 100.1275, 100);
        inst.IndClass = 12;
        writeTrades({trade("A", "20030801", "B", 1000, 2.00, 29.95, 2.99, 2032.94, 600), sale, memo,
                     trade("B", "20030901", "B", 500, 4.00, 30, 3, 2033.00, 500), inst});
    }
    QStringList labels() const
    {
        QStringList out;
        for (int r = 2; r <= trading.maxRow(); ++r)
            out << trading.textRC(r, TradeCol::Item) + QLatin1Char('|') + trading.textRC(r, TradeCol::Date);
        return out;
    }
};

} // namespace

TEST_F(ListBuild, TwoCodesGetCodeTotalsOverallTotalsAndTheBoughtAndSoldRows)
{
    writeTwoCodes();
    open();
    EXPECT_EQ(labels(), (QStringList{"1|1/8/03", "2|15/1/04", "3|1/3/04", "| Total:", "4|1/9/03", "5|1/10/03",
                                     "| Total:", "|TOTALS", "|Total BUYS", "|Total SELLS"}));
    using namespace TradeCol;
    // A: held 600; net 2032.94 - 978.00 = 1054.94; 1054.94 / 600 = 1.7582; charges
    // 29.95 + 20 + 5 (the memo's own) = 54.95; GST 2.99 + 2.
    EXPECT_EQ(rowTexts(trading, 5, {Holding, UnitPrice, Charges, GST, Total, IndexedGL, Gain}),
              (QStringList{"600", "1.7582", "54.95", "4.99", "1054.94", "(12.50)", "164.82"}));
    // B: the instalment's total 100.1275 shows and adds as 100.13: 2033.00 + 100.13 = 2133.13.
    EXPECT_EQ(trading.textRC(7, Total), QString("100.13"));
    EXPECT_EQ(rowTexts(trading, 8, {Holding, UnitPrice, Total}), (QStringList{"600", "3.5552", "2133.13"}));
    // Overall: no units and no average; bought adds the stored totals and rounds once:
    // 2032.94 + 2033.00 + 100.1275 = 4166.0675 -> 4166.07.
    EXPECT_EQ(rowTexts(trading, 9, {Holding, UnitPrice, Total, Charges}), (QStringList{"0", "", "3188.07", "85.08"}));
    EXPECT_EQ(trading.textRC(10, Total), QString("4166.07"));
    EXPECT_EQ(trading.textRC(11, Total), QString("978.00"));
    // The memo row shows only its code, date, type and the columns from Memo on.
    EXPECT_EQ(rowTexts(trading, 4, {Units, Total, Bkr, Memo, Industry}),
              (QStringList{"", "", "", "Bonus 1 for 10                ", "000"}));
    EXPECT_EQ(trading.textRC(7, Industry), QString("012"));
    EXPECT_GT(trading.rowHeight(5), trading.rowHeight(4));  // total rows stand taller
    EXPECT_EQ(trading.rowHeight(10), trading.rowHeight(4));
    EXPECT_TRUE(MatchesGoldenCsv(trading, "trading-list.csv", false));
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(ListBuild, PeriodAndOneCodeListsShowTheirRecordsUnderTheirOwnNumbers)
{
    writeTwoCodes();
    // Both bounds count; the Item numbers keep their places in the file.
    open(ListScope{false, "20030901", "20040115", false, {}});
    EXPECT_EQ(labels(), (QStringList{"2|15/1/04", "| Total:", "4|1/9/03", "5|1/10/03", "| Total:", "|TOTALS",
                                     "|Total BUYS", "|Total SELLS"}));
    EXPECT_FALSE(lists->editable());

    open(ListScope{true, {}, {}, true, "B"});
    EXPECT_EQ(labels(), (QStringList{"4|1/9/03", "5|1/10/03", "| Total:", "|Total BUYS", "|Total SELLS"}));
    EXPECT_FALSE(lists->editable());
}

TEST_F(ListBuild, CodeAverageIsTheNetTotalOverTheUnitsHeld)
{
    // 1000 held of 1500 bought for 3700; 500 sold for 1200: net 2500.00 / 1000 = 2.5000.
    writeTrades({trade("XYZ", "20040101", "B", 1500, 2.4, 100, 0, 3700, 1000),
                 trade("XYZ", "20040201", "S", 500, 2.4, 0, 0, 1200)});
    open(ListScope{true, {}, {}, true, "XYZ"});
    EXPECT_EQ(trading.textRC(4, TradeCol::Date), QString(" Total:"));
    EXPECT_EQ(trading.textRC(4, TradeCol::UnitPrice), QString("2.5000"));
}

TEST_F(ListBuild, EmptyShareFileSaysSoOnceAndListsZeroTotals)
{
    writeTrades({});
    open();
    ASSERT_EQ(prompter.messages(), QStringList{"No trading data for Growth Fund"});
    EXPECT_EQ(prompter.lastMessage()->title, QString("Portfolio Update"));
    using namespace TradeCol;
    EXPECT_EQ(rowTexts(trading, 2, {Date, Holding, UnitPrice, Charges, Total}),
              (QStringList{" Total:", "0", "", ".00", ".00"}));  // once "0."
    EXPECT_EQ(trading.textRC(3, Date), QString("TOTALS"));
    EXPECT_EQ(rowTexts(trading, 4, {Date, Total}), (QStringList{"Total BUYS", ".00"}));
    EXPECT_EQ(rowTexts(trading, 5, {Date, Total}), (QStringList{"Total SELLS", ".00"}));
    lists->refreshTrading();
    EXPECT_EQ(prompter.messages().size(), 1);
}

TEST_F(ListBuild, SalesAndLossesAreMarkedInColour)
{
    EqyRecord sale = trade("A", "20040115", "S", 400, 2.50, 20, 2, 978.00);
    sale.InstFlag = QStringLiteral("I");
    sale.BuyCPI = 123.4f;
    sale.Gain = money(-40);
    writeTrades({trade("A", "20030801", "B", 1000, 2.00, 29.95, 2.99, 2032.94, 600), sale});
    open();
    using namespace TradeCol;
    for (int c : {Item, Code, Date, Type, Total, BuyDate})
        EXPECT_EQ(trading.fontRC(3, c).colour, ListRed) << c;
    for (int c : {Holding, Units, Charges})
        EXPECT_EQ(trading.fontRC(3, c).colour, ListBlack) << c;
    EXPECT_EQ(trading.fontRC(3, BuyCPI).colour, ListNavy);
    EXPECT_EQ(trading.fontRC(3, Gain).colour, ListRed);
    EXPECT_EQ(trading.fontRC(2, Total).colour, ListBlack);
    EXPECT_EQ(trading.textRC(3, Gain), QString("-40.00"));  // a transaction row keeps its sign
    EXPECT_EQ(trading.textRC(4, Gain), QString("(40.00)"));
    EXPECT_TRUE(trading.fontRC(4, Gain).bold);
    EXPECT_EQ(trading.fontRC(4, Gain).colour, ListNavy);
}

TEST_F(ListBuild, HiddenIndexColumnsLeaveBuyDateAndSequenceAsTheyAre)
{
    writeTrades({trade("A", "20030801", "B", 1000, 2.00, 29.95, 2.99, 2032.94, 600)});
    open();
    trading.setColHidden(TradeCol::BuyDate, false);
    ApplyIndexColumns(trading, true);
    for (int c = 1; c <= TradeCol::Count; ++c) {
        const bool hidden = c == TradeCol::CPI || (c >= TradeCol::BuyCosts && c <= TradeCol::Gain) || c == TradeCol::Inst;
        EXPECT_EQ(trading.colHidden(c), hidden) << c;
    }
    ApplyIndexColumns(trading, false);
    for (int c = 1; c <= TradeCol::Count; ++c)
        EXPECT_FALSE(trading.colHidden(c)) << c;
}

TEST_F(ListBuild, DividendRowsShowTheAmountReceivedAndTotalsPerCode)
{
    // Extended amount 2 does not count in the amount received.
    app.pf.ExtDivHeads[1].flag = 0;
    DivRecord a = dividend("AAA", "20040301", 70, 30, 5, 30);
    a.ExtDiv1 = money(10);
    a.ExtDiv2 = money(4);
    writeDivs({a, dividend("AAA", "20040901", 0, 0), dividend("BBB", "20040315", 70, 30, 120)});
    open();
    using namespace DivCol;
    // 70 + 30 - 5 + 10 = 105.00; a dividend of nothing shows ".00" and empty amounts.
    EXPECT_EQ(rowTexts(divs, 2, {Item, Code, Date, Received, Unfranked, Franked, Imputed, WithTax, Ext1, Ext1 + 1}),
              (QStringList{"1", "AAA", "1/3/04", "105.00", "30.00", "70.00", "30.00", "5.00", "10.00", "4.00"}));
    EXPECT_EQ(rowTexts(divs, 3, {Received, Unfranked, Ext1}), (QStringList{".00", "", ""}));
    EXPECT_EQ(rowTexts(divs, 4, {Item, Date, Received, Ext1 + 1}), (QStringList{"", " Total:", "105.00", "4.00"}));
    // 70 + 30 - 120: a minus sign in the row, brackets in the totals.
    EXPECT_EQ(divs.textRC(5, Received), QString("-20.00"));
    EXPECT_EQ(rowTexts(divs, 6, {Date, Received}), (QStringList{" Total:", "(20.00)"}));
    EXPECT_EQ(rowTexts(divs, 7, {Date, Received}), (QStringList{"TOTALS", "85.00"}));
    EXPECT_EQ(divs.maxRow(), 8);  // one spare row
    EXPECT_EQ(divs.textRC(1, Ext1), QString("Ext1"));
    EXPECT_TRUE(MatchesGoldenCsv(divs, "dividend-list.csv", false));
}

TEST_F(ListBuild, OneCodeWithoutDividendsSaysSoOnce)
{
    writeDivs({dividend("AAA", "20040301", 70, 30)});
    open(ListScope{true, {}, {}, true, "ZZZ"});
    ASSERT_EQ(prompter.messages().filter("Dividend"), QStringList{"No Dividend data in file for ZZZ"});
    EXPECT_EQ(prompter.lastMessage()->title, QString("Transactions"));
    EXPECT_EQ(divs.textRC(2, DivCol::Date), QString(" Total:"));
    EXPECT_EQ(divs.maxRow(), 4);  // two spare rows, no TOTALS
    lists->refreshDivs();
    EXPECT_EQ(prompter.messages().filter("Dividend").size(), 1);
    // An empty dividend file says nothing at all.
    writeDivs({});
    prompter.clear();
    open(ListScope{true, {}, {}, true, "ZZZ"});
    EXPECT_TRUE(prompter.messages().filter("Dividend").isEmpty());
}

// Records marked "X" were listed like live ones and counted in every total, and the first
// save dropped them with no sign on screen: they show struck through in grey, count in no
// total and take no edit, since the save drops them.
TEST_F(ListBuild, RecordsMarkedDeletedShowAsDeletedAndCountInNoTotal)
{
    EqyRecord gone = trade("A", "20040115", "B", 300, 2.00, 10, 1, 611.00, 300);
    gone.RecStatus = QString::fromLatin1(RecDeleted);
    writeTrades({trade("A", "20030801", "B", 1000, 2.00, 29.95, 2.99, 2032.94, 600), gone});
    DivRecord goneDiv = dividend("A", "20040315", 50, 0);
    goneDiv.RecStatus = QString::fromLatin1(RecDeleted);
    writeDivs({dividend("A", "20040301", 70, 30), goneDiv});
    open();
    using namespace TradeCol;
    // The row stays, with its record number and figures, marked deleted.
    EXPECT_EQ(rowTexts(trading, 3, {Item, Holding, Total}), (QStringList{"2", "300", "611.00"}));
    for (int c : {int(Item), int(Code), int(Total), int(Memo)}) {
        EXPECT_TRUE(trading.fontRC(3, c).strikeout) << c;
        EXPECT_EQ(trading.fontRC(3, c).colour, ListDeletedGrey) << c;
    }
    EXPECT_FALSE(trading.fontRC(2, Total).strikeout);
    // Totals of the live buy alone: held 600, net 2032.94, charges 29.95; bought 2032.94.
    EXPECT_EQ(rowTexts(trading, 4, {Date, Holding, Charges, GST, Total}),
              (QStringList{" Total:", "600", "29.95", "2.99", "2032.94"}));
    EXPECT_EQ(rowTexts(trading, 6, {Date, Total}), (QStringList{"Total BUYS", "2032.94"}));
    EXPECT_FALSE(lists->startEdit(ListGrid::Trading, 3, Units));
    EXPECT_TRUE(lists->startEdit(ListGrid::Trading, 2, Units));

    using namespace DivCol;
    EXPECT_EQ(rowTexts(divs, 3, {DivCol::Item, Received}), (QStringList{"2", "50.00"}));
    EXPECT_TRUE(divs.fontRC(3, Received).strikeout);
    EXPECT_EQ(divs.fontRC(3, Received).colour, ListDeletedGrey);
    // 70 + 30 = 100.00, without the 50.00 marked deleted.
    EXPECT_EQ(rowTexts(divs, 4, {DivCol::Date, Received}), (QStringList{" Total:", "100.00"}));
    EXPECT_EQ(rowTexts(divs, 5, {DivCol::Date, Received}), (QStringList{"TOTALS", "100.00"}));
    EXPECT_FALSE(lists->startEdit(ListGrid::Dividends, 3, Franked));

    // After a refresh the rows are still marked and still out of the totals.
    lists->refreshTrading();
    EXPECT_TRUE(trading.fontRC(3, Total).strikeout);
    EXPECT_EQ(trading.textRC(4, Total), QString("2032.94"));
}
