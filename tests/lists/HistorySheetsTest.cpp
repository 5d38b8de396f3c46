// The history list's trading and dividend sheets: rows, subtotals per code or broker, the
// closing totals, a period, the records marked "X", the "no data" notices and a sum that
// goes beyond the range of money.
#include "lists/HistoryOrders.h"
#include "lists/HistorySheets.h"
#include "support/TransListFixture.h"
#include "core/Numbers.h"

using namespace vemo;
using namespace vemo::testing;

namespace {

// Lays out trade and dividend records as history sheets and compares the cells, fonts and row
// heights with expected values. Trades are written to the share file and read back through
// SortTrades in an order chosen from the history key; dividends go to their loader straight from
// memory, in the order given. Both paths fill the same sheet `s` and take key, period, brokers,
// look and prompter from the same `ctx`, so a test sets these before it loads, and a second load
// in a test meets what the first left there. Row 1 holds the headings and records start at row 2.
class HistorySheets : public TransListFixture {
protected:
    Sheet s;
    HistoryContext ctx;

    // The total row height is set to a fixed 383 so that tests can compare it exactly, and the
    // recording prompter lets them count the notices.
    HistorySheets()
    {
        ctx.PFName = QStringLiteral("Growth Fund");
        ctx.prompter = &prompter;
        ctx.look = look();
        ctx.look.totalRowHeight = 383;
    }

    // Sets up the headings before loading, as the tests expect both in one sheet. The ASSERT
    // leaves only this helper when sorting fails: the calling test runs on, with a sheet that was
    // not loaded.
    void loadTrades(HistoryKey key, const std::vector<EqyRecord>& records)
    {
        ctx.key = key;
        writeTrades(records);
        std::vector<EqyRecord> sorted;
        // Only ByBroker and DateSeq have an order of their own; another key, such as History,
        // sorts by code.
        const TradeOrder order = key == HistoryKey::ByBroker ? TradeOrder::ByBroker
            : key == HistoryKey::DateSeq                     ? TradeOrder::ByDate
                                                             : TradeOrder::ByCode;
        ASSERT_FALSE(SortTrades(eqyPath(), order, sorted));
        SetUpHistoryTradingSheet(s, ctx.look);
        LoadTradingSheet(s, sorted, ctx);
    }
    // Nothing is sorted or written to disk here, so the caller must pass the records already in
    // the order the sheet should show, with those of one code side by side for a subtotal per
    // code.
    void loadDivs(HistoryKey key, const std::vector<DivRecord>& records)
    {
        ctx.key = key;
        // The headings are copied at each load, so a test can change app.pf.ExtDivHeads first.
        // Entry k becomes the heading of column 11 + k.
        QString ext[6];
        for (int k = 0; k < 6; ++k)
            ext[k] = app.pf.ExtDivHeads[size_t(k)].heading;
        SetUpHistoryDividendSheet(s, ctx.look, ext);
        LoadDividendSheet(s, records, ctx);
    }
    // Column 3 of every row from 2 on: dates and labels.
    QStringList labels() const
    {
        QStringList out;
        for (int r = 2; r <= s.maxRow(); ++r)
            out << s.textRC(r, 3);
        return out;
    }
    // Entry k is row k + 2. Empty cells keep their place, so comparing the whole list also checks
    // the number of rows.
    QStringList col(int c) const
    {
        QStringList out;
        for (int r = 2; r <= s.maxRow(); ++r)
            out << s.textRC(r, c);
        return out;
    }
    // Opened without text mode, so "\r\n" reaches the disk as given. Writing a name again replaces
    // the old content, and the file is closed when `f` goes out of scope, before the code under
    // test reads it.
    void writeFile(const QString& name, const QString& text)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toLatin1());
    }
};

// The unit price is derived, cost / units, so `units` must not be 0: 2000 for 1000 units gives
// 2.00. Charges and GST are 0, which leaves the cost as the record's total.
EqyRecord buyOf(const char* code, const char* date, double units, double holding, double cost,
                const char* broker = "", int seq = 0)
{
    EqyRecord r = trade(code, date, "B", units, cost / units, 0, 0, cost, holding);
    r.Broker = QString::fromLatin1(broker);
    r.SeqNo = std::int16_t(seq);
    return r;
}

// Like buyOf, but with type "S", no holding passed, and the date of the parcel sold, by which a
// sale can be placed beside its buy.
EqyRecord saleOf(const char* code, const char* date, double units, double proceeds, const char* buyDate,
                 const char* broker = "", int seq = 0)
{
    EqyRecord r = trade(code, date, "S", units, proceeds / units, 0, 0, proceeds);
    r.BuyDate = QString::fromLatin1(buyDate);
    r.Broker = QString::fromLatin1(broker);
    r.SeqNo = std::int16_t(seq);
    return r;
}

} // namespace

TEST_F(HistorySheets, HeadingsOfBothSheets)
{
    SetUpHistoryTradingSheet(s, ctx.look);
    EXPECT_EQ(s.maxCol(), 26);
    EXPECT_EQ(s.maxRow(), 1);
    EXPECT_EQ(s.textRC(1, 12), QString("CPI "));
    EXPECT_EQ(s.textRC(1, 13), QString("Buy Date "));
    EXPECT_EQ(s.textRC(1, 26), QString("Industry"));
    EXPECT_EQ(s.style(1, 7).fillColour, ListSilver);
    EXPECT_FALSE(s.fontRC(1, 7).bold);

    // Entry 1 is the heading of column 12, checked below; its neighbour in column 11 keeps its
    // text.
    app.pf.ExtDivHeads[1].heading = QString();
    QString ext[6];
    for (int k = 0; k < 6; ++k)
        ext[k] = app.pf.ExtDivHeads[size_t(k)].heading;
    SetUpHistoryDividendSheet(s, ctx.look, ext);
    EXPECT_EQ(s.maxCol(), 16);
    EXPECT_EQ(s.textRC(1, 10), QString("W/H Tax"));
    EXPECT_EQ(s.textRC(1, 11), QString("Ext1"));
    EXPECT_EQ(s.textRC(1, 12), QString());  // an empty heading stays empty
    // The height grows by half: 255 * 1.5 = 382.5 and 257 * 1.5 = 385.5. One rounds down and the
    // other up, so neither plain truncation nor rounding halves up would pass both checks.
    EXPECT_EQ(EmphasisedRowHeight(255), 382);  // 382.5: a half to the even neighbour
    EXPECT_EQ(EmphasisedRowHeight(257), 386);  // 385.5
}

// Rows 2 to 4 are the records, row 5 the subtotal of the code and row 6 the closing totals.
TEST_F(HistorySheets, OneSecurityTwoBuysAndASale)
{
    loadTrades(HistoryKey::History, {
        buyOf("ABC", "20030101", 1000, 600, 2000),
        buyOf("ABC", "20030601", 500, 500, 1100),
        saleOf("ABC", "20040101", 400, 1000, "20030101"),
    });
    EXPECT_EQ(labels(), (QStringList{"1/1/03", "1/6/03", "1/1/04", " Total:", "TOTALS"}));
    EXPECT_EQ(col(1), (QStringList{"1", "2", "3", "", ""}));
    // The sale: dark red in columns 1 to 4, 6 and 10, its holding empty.
    for (int c : {1, 2, 3, 4, 6, 10})
        EXPECT_EQ(s.fontRC(4, c).colour, ListRed) << c;
    for (int c : {5, 7, 8, 9, 11, 22})
        EXPECT_EQ(s.fontRC(4, c).colour, ListBlack) << c;
    EXPECT_EQ(s.textRC(4, 5), QString());
    EXPECT_EQ(s.textRC(2, 5), QString("600"));
    EXPECT_EQ(s.textRC(4, 10), QString("1000.00"));
    EXPECT_EQ(s.textRC(4, 13), QString("1/1/03"));
    // Holding 600 + 500; cost 2000 + 1100 - 1000 = 2100; 2100 / 1100 = 1.90909...
    EXPECT_EQ(s.textRC(5, 5), QString("1100"));
    EXPECT_EQ(s.textRC(5, 7), QString("1.9091"));
    EXPECT_EQ(s.textRC(5, 10), QString("2100.00"));
    EXPECT_EQ(s.textRC(5, 8), QString(".00"));  // sums are written even when 0
    EXPECT_TRUE(s.fontRC(5, 1).bold);
    EXPECT_EQ(s.fontRC(5, 3).colour, ListNavy);
    EXPECT_EQ(s.rowHeight(5), 383);
    EXPECT_EQ(s.textRC(6, 10), QString("2100.00"));
    // The closing row has no average price, even when the list holds a single code.
    EXPECT_EQ(s.textRC(6, 7), QString());
    EXPECT_TRUE(s.fontRC(6, 3).bold);
    EXPECT_EQ(s.fontRC(6, 3).colour, ListBlack);
    EXPECT_EQ(s.rowHeight(6), 383);
    // The Item column marked, the cursor on the first holding.
    EXPECT_EQ(s.style(6, 1).fillColour, ListSilver);
    EXPECT_EQ(s.style(3, 5).hAlign, HAlign::Right);
    EXPECT_EQ(s.style(3, 22).hAlign, HAlign::Left);
    EXPECT_EQ(s.activeRow(), 2);
    EXPECT_EQ(s.activeCol(), 5);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(HistorySheets, CostsSumAsTheyAreShownAndALossInBrackets)
{
    // Each cost shows as 10.00, and the totals add those rounded amounts to 20.00. Adding the
    // stored values would give 20.008, shown as 20.01.
    EqyRecord a = buyOf("ABC", "20030101", 1, 1, 10.004);
    EqyRecord b = buyOf("ABC", "20030102", 1, 1, 10.004);
    b.Gain = money(-12.5);
    loadTrades(HistoryKey::History, {a, b});
    EXPECT_EQ(col(10), (QStringList{"10.00", "10.00", "20.00", "20.00"}));
    // A record keeps the minus sign; the same loss in a total row stands in brackets.
    EXPECT_EQ(s.textRC(3, 19), QString("-12.50"));
    EXPECT_EQ(s.textRC(4, 19), QString("(12.50)"));
    EXPECT_EQ(s.textRC(2, 19), QString());  // a zero gain stays empty
}

TEST_F(HistorySheets, SubtotalPerCodeAndTheKeysOrder)
{
    // Counted, this record would head the list with a subtotal of its own and raise the closing
    // total from 60.00 to 61.00.
    EqyRecord gone = buyOf("AAA", "20030101", 1, 1, 1);
    gone.RecStatus = QStringLiteral("X");
    loadTrades(HistoryKey::History, {buyOf("AB", "20030601", 10, 10, 10), buyOf("AB1", "20030601", 20, 20, 20),
                                     gone, buyOf("abc", "20020101", 30, 30, 30)});
    // AB1 before AB on the same 2003 date, the lower-case code last and in capitals; the
    // record marked "X" is not there.
    EXPECT_EQ(col(2), (QStringList{"AB1   ", "", "AB    ", "", "ABC   ", "", ""}));
    EXPECT_EQ(col(10), (QStringList{"20.00", "20.00", "10.00", "10.00", "30.00", "30.00", "60.00"}));
}

TEST_F(HistorySheets, ByBrokerHeadingsAndSubtotals)
{
    // A trade's broker number picks a line of HIN3.dat: "1" gives X111 with code ABC, "2" gives
    // X222 with zzz. That code is then looked up in the last field of brokers.dat, where "abc "
    // matches despite its case and trailing space, while zzz finds nothing.
    writeFile("HIN3.dat", "X111,ABC\r\nX222,zzz\r\n");
    writeFile("brokers.dat", "Ann,1,Acme Broking,St,City,abc \r\n");
    ASSERT_FALSE(ReadHistoryBrokers(path("HIN3.dat"), app.settings.DataPath, ctx.brokers));
    loadTrades(HistoryKey::ByBroker, {
        buyOf("BHP", "20030101", 100, 100, 100, "1", 2),
        buyOf("BHP", "20030101", 100, 100, 100, "1", 10),
        saleOf("BHP", "20040101", 50, 60, "20030101", "1", 3),
        buyOf("BHP", "20030601", 10, 10, 10, "1"),
        buyOf("AMP", "20030101", 10, 10, 10, "2"),
        buyOf("CBA", "20030101", 10, 10, 10, ""),
    });
    // Each broker takes a heading row, its trades and a subtotal. The trade without a broker still
    // gets its own group, with an empty account and "No Broker Details". Row 14 closes the list.
    EXPECT_EQ(col(2), (QStringList{"X111", "BHP   ", "BHP   ", "BHP   ", "BHP   ", "", "X222", "AMP   ", "", "",
                                   "CBA   ", "", ""}));
    EXPECT_EQ(col(4), (QStringList{"Acme Broking", "B", "B", "S", "B", "", "No Broker Details", "B", "",
                                   "No Broker Details", "B", "", ""}));
    // Sequence 10 before 2, the sale right after its parcel's buys.
    EXPECT_EQ(col(23), (QStringList{"", "10", "2", "3", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(labels().mid(4, 3), (QStringList{"1/6/03", " Total:", ""}));
    EXPECT_EQ(labels().last(), QString("TOTALS"));
    EXPECT_TRUE(s.fontRC(2, 4).bold);
    EXPECT_EQ(s.fontRC(2, 4).colour, ListBlack);
    EXPECT_EQ(s.rowHeight(2), 383);
    // No holding and no average in a broker's subtotal; 100 + 100 - 60 + 10 = 150.
    EXPECT_EQ(s.textRC(7, 5), QString());
    EXPECT_EQ(s.textRC(7, 7), QString());
    EXPECT_EQ(s.textRC(7, 10), QString("150.00"));
    EXPECT_EQ(s.textRC(14, 5), QString());
    // The three subtotals together: 150 + 10 + 10 = 170.
    EXPECT_EQ(s.textRC(14, 10), QString("170.00"));
}

TEST_F(HistorySheets, BrokerFilesOfTooFewFieldsAreNamed)
{
    writeFile("HIN3.dat", "X111\r\n");
    const FileError e = ReadHistoryBrokers(path("HIN3.dat"), app.settings.DataPath, ctx.brokers);
    ASSERT_TRUE(e);
    EXPECT_TRUE(FileErrorNamingFile(e).contains("HIN3.dat")) << FileErrorNamingFile(e).toStdString();
    // A failed read still leaves a table that can be asked: an unknown number gives an empty
    // account and the standard text.
    EXPECT_EQ(ctx.brokers.headingOf("1"), (std::pair<QString, QString>{"", "No Broker Details"}));
    writeFile("HIN3.dat", "X111,ABC\r\n");
    writeFile("brokers.dat", "Ann,1,Acme\r\n");
    EXPECT_TRUE(FileErrorNamingFile(ReadHistoryBrokers(path("HIN3.dat"), app.settings.DataPath, ctx.brokers))
                    .contains("brokers.dat"));
    // The accounts from HIN3.dat stay loaded when brokers.dat fails, so only the name is missing
    // from the heading.
    EXPECT_EQ(ctx.brokers.headingOf("1"), (std::pair<QString, QString>{"X111", "No Broker Details"}));
}

TEST_F(HistorySheets, DateOrderForAPeriod)
{
    ctx.AllTrans = false;
    ctx.RangeFrom = "20030701";
    ctx.RangeTo = "20040630";
    // The costs are different powers of two, so a total tells exactly which records were counted:
    // 6.00 can only be 2 + 4.
    loadTrades(HistoryKey::DateSeq, {buyOf("BHP", "20030630", 1, 1, 1), buyOf("BHP", "20030701", 2, 2, 2),
                                     buyOf("AMP", "20040630", 4, 4, 4), buyOf("CBA", "20040701", 8, 8, 8),
                                     buyOf("NAB", "", 16, 16, 16)});
    // Both end dates in, a day outside out, the blank date out; items keep their places.
    EXPECT_EQ(labels(), (QStringList{"1/7/03", "30/6/04", "TOTALS"}));
    // Items are numbered over the whole sorted list before the period is applied, so the first row
    // shown is 2, not 1.
    EXPECT_EQ(col(1), (QStringList{"2", "3", ""}));
    EXPECT_EQ(s.textRC(4, 10), QString("6.00"));
    EXPECT_EQ(s.textRC(4, 5), QString("0"));  // a units total, once "0."

    // With AllTrans set the period left in ctx no longer counts: the earlier day and the blank
    // date are both listed, the blank one last.
    ctx.AllTrans = true;
    s = Sheet();
    loadTrades(HistoryKey::DateSeq, {buyOf("BHP", "20030630", 1, 1, 1), buyOf("NAB", "", 16, 16, 16)});
    EXPECT_EQ(labels(), (QStringList{"30/6/03", "", "TOTALS"}));
}

TEST_F(HistorySheets, NoTradesSaysSoOncePerWindow)
{
    loadTrades(HistoryKey::History, {});
    EXPECT_EQ(labels(), (QStringList{" Total:", "TOTALS"}));
    ASSERT_EQ(prompter.messages(), QStringList{"No trading data for Growth Fund"});
    EXPECT_EQ(prompter.lastMessage()->title, QString("Portfolio Update"));
    // The second load uses the same ctx and prompter and adds no notice. Date order has no
    // subtotals, so only the closing row is left.
    loadTrades(HistoryKey::DateSeq, {});
    EXPECT_EQ(labels(), (QStringList{"TOTALS"}));
    EXPECT_EQ(prompter.messages().size(), 1);
}

TEST_F(HistorySheets, DividendAmountsAndTotalsPerCode)
{
    app.pf.ExtDivHeads[0].flag = 1;
    app.pf.ExtDivHeads[1].flag = 0;
    // The look made in the constructor predates these flags, so it is taken again. That replaces
    // the whole look, and the fixed row height has to be set once more.
    ctx.look = look();
    ctx.look.totalRowHeight = 383;
    DivRecord full = dividend("A", "20030105", 100, 50, 10);
    full.ExtDiv1 = money(5);
    full.ExtDiv2 = money(7);
    DivRecord gone = dividend("A", "20030301", 1000, 0);
    gone.RecStatus = QStringLiteral("X");
    DivRecord negative = dividend("B", "20030105", 0, -12.3);
    loadDivs(HistoryKey::History, {full, dividend("A", "20030201", 0, 0), gone, dividend("A", "20030401", 1, 0),
                                   negative, dividend("B", "20030201", 2, 0)});
    EXPECT_EQ(labels(), (QStringList{"5/1/03", "1/2/03", "1/4/03", " Total:", "5/1/03", "1/2/03", " Total:", "TOTALS"}));
    // The record marked "X" is third: it gets no row, but its number is used up, so 4 follows 2.
    EXPECT_EQ(col(1), (QStringList{"1", "2", "4", "", "5", "6", "", ""}));
    EXPECT_EQ(col(2).first(), QString("A     "));
    // 100 + 50 - 10 + 5 (box 1 counts, box 2 not) = 145; the extended amounts shown as stored.
    EXPECT_EQ(s.textRC(2, 6), QString("145.00"));
    EXPECT_EQ(s.textRC(2, 11), QString("5.00"));
    EXPECT_EQ(s.textRC(2, 12), QString("7.00"));
    // All zero: .00 received, nothing else.
    EXPECT_EQ(s.textRC(3, 6), QString(".00"));
    EXPECT_EQ(s.textRC(3, 7), QString());
    // Subtotal of A: 145 + 0 + 1 = 146; the 1000 of the record marked "X" is not in it.
    EXPECT_EQ(s.textRC(5, 6), QString("146.00"));
    EXPECT_EQ(s.textRC(6, 7), QString("-12.30"));
    EXPECT_EQ(s.textRC(8, 7), QString("(12.30)"));
    EXPECT_EQ(s.textRC(8, 9), QString());  // a zero total stays empty
    EXPECT_EQ(s.textRC(9, 6), QString("135.70"));  // 146 - 12.30 + 2
    EXPECT_EQ(s.fontRC(5, 3).colour, ListNavy);
    EXPECT_TRUE(s.fontRC(9, 3).bold);
    EXPECT_EQ(s.fontRC(9, 3).colour, ListBlack);
    EXPECT_EQ(s.textRC(9, 2), QString());
    EXPECT_EQ(s.style(4, 5).hAlign, HAlign::Left);
    EXPECT_EQ(s.style(4, 16).hAlign, HAlign::Right);
}

TEST_F(HistorySheets, DividendsByBrokerAndForAPeriod)
{
    const std::vector<DivRecord> divs{dividend("A", "20030630", 1, 0), dividend("B", "20030701", 2, 0),
                                      dividend("A", "20040630", 4, 0), dividend("C", "20040701", 8, 0)};
    // For dividends this key gives neither broker headings nor subtotals: the rows stay in the
    // order passed in, with one closing row.
    loadDivs(HistoryKey::ByBroker, divs);
    EXPECT_EQ(labels(), (QStringList{"30/6/03", "1/7/03", "30/6/04", "1/7/04", "TOTALS"}));
    ctx.AllTrans = false;
    ctx.RangeFrom = "20030701";
    ctx.RangeTo = "20040630";
    loadDivs(HistoryKey::DateSeq, divs);
    EXPECT_EQ(labels(), (QStringList{"1/7/03", "30/6/04", "TOTALS"}));
    EXPECT_EQ(col(1), (QStringList{"2", "3", ""}));
    EXPECT_EQ(s.textRC(4, 6), QString("6.00"));
}

TEST_F(HistorySheets, NoDividendsGiveTheirTotalRowsAndOneNotice)
{
    loadDivs(HistoryKey::History, {});
    EXPECT_EQ(labels(), (QStringList{" Total:", "TOTALS"}));
    EXPECT_EQ(s.fontRC(2, 3).colour, ListNavy);
    EXPECT_EQ(prompter.messages(), QStringList{"No Dividend data for Growth Fund"});
    EXPECT_EQ(prompter.lastMessage()->title, QString("Portfolio Update"));
    // As with the trades, a second empty load on the same ctx does not repeat the notice.
    loadDivs(HistoryKey::ByBroker, {});
    EXPECT_EQ(labels(), (QStringList{"TOTALS"}));
    EXPECT_EQ(prompter.messages().size(), 1);
}

TEST_F(HistorySheets, ASumBeyondTheRangeOfMoneyIsReportedNotShown)
{
    // One such amount still fits in 64 bits, so each record is valid by itself; adding two of them
    // exceeds the range.
    const Money huge = Money::fromRaw(std::numeric_limits<std::int64_t>::max() - 5);
    EqyRecord a = buyOf("ABC", "20030101", 1, 1, 1);
    a.Charges = huge;
    EqyRecord b = a;
    b.TranDate = QStringLiteral("20030102");
    loadTrades(HistoryKey::History, {a, b});
    EXPECT_EQ(s.textRC(4, 8), QString("Overflow"));
    // An overflowed subtotal carries over into the closing total, while other columns, such as the
    // cost of 1 + 1, still add up. Two cells report it, yet only one message is shown.
    EXPECT_EQ(s.textRC(5, 8), QString("Overflow"));
    EXPECT_EQ(s.textRC(5, 10), QString("2.00"));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].contains("Overflow")) << prompter.messages()[0].toStdString();
    EXPECT_EQ(prompter.lastMessage()->title, QString("Error"));

    // Cleared so that the count at the end covers the dividend sheet alone.
    prompter.shown.clear();
    DivRecord d = dividend("A", "20030101", 0, 0);
    d.ImputedCredit = huge;
    loadDivs(HistoryKey::History, {d, d});
    EXPECT_EQ(s.textRC(4, 9), QString("Overflow"));
    EXPECT_EQ(s.textRC(5, 9), QString("Overflow"));
    EXPECT_EQ(prompter.messages().size(), 1);
}
