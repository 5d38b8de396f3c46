// The orders of the history lists: their keys, the exchange sort's order among equal keys
// (against the element-by-element sort it stands for), the records marked "X", and files that
// cannot be read whole.
#include "lists/HistoryOrders.h"
#include "support/TransListFixture.h"
#include <algorithm>
#include <cstring>
#include <random>

using namespace vemo;
using namespace vemo::testing;

namespace {

// The exchange sort done one exchange at a time, places counted from 1.
std::vector<qsizetype> exchangeOneByOne(const std::vector<QByteArray>& keys)
{
    const qsizetype n = qsizetype(keys.size());
    std::vector<qsizetype> at(size_t(n) + 1);
    for (qsizetype i = 1; i <= n; ++i)
        at[size_t(i)] = i - 1;
    qsizetype p = 4;
    while (p < n)
        p *= 2;
    qsizetype gap = p - 1;
    for (;;) {
        gap /= 2;
        if (gap < 1)
            break;
        for (qsizetype j = 1; j <= n - gap; ++j)
            for (qsizetype i = j; i >= 1; i -= gap) {
                if (keys[size_t(at[size_t(i + gap)])] > keys[size_t(at[size_t(i)])])
                    break;
                std::swap(at[size_t(i)], at[size_t(i + gap)]);
            }
    }
    at.erase(at.begin());
    return at;
}

// The exchange sort a pass at a time, each chain of places one increment apart sorted on
// its own (the order the lists were opened in before, in n log^2 n).
std::vector<qsizetype> exchangeChainByChain(const std::vector<QByteArray>& keys)
{
    const qsizetype n = qsizetype(keys.size());
    std::vector<qsizetype> at(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        at[size_t(i)] = i;
    qsizetype p = 4;
    while (p < n)
        p *= 2;
    std::vector<std::pair<qsizetype, qsizetype>> chain;  // (key, place before the pass)
    for (qsizetype gap = (p - 1) / 2; gap >= 1; gap /= 2)
        for (qsizetype start = 0; start < gap && start + gap < n; ++start) {
            chain.clear();
            for (qsizetype i = start; i < n; i += gap)
                chain.emplace_back(at[size_t(i)], i);
            std::sort(chain.begin(), chain.end(), [&](const auto& a, const auto& b) {
                const int c = std::memcmp(keys[size_t(a.first)].constData(), keys[size_t(b.first)].constData(),
                                          HistoryKeyLength);
                return c != 0 ? c < 0 : a.second > b.second;
            });
            qsizetype i = start;
            for (const auto& e : chain) {
                at[size_t(i)] = e.first;
                i += gap;
            }
        }
    return at;
}

EqyRecord tradeOf(const char* code, const char* date, const char* type, int seq = 0,
                  const char* broker = "", const char* buyDate = "")
{
    EqyRecord r = trade(code, date, type, 100, 1, 0, 0, 100);
    r.SeqNo = std::int16_t(seq);
    r.Broker = QString::fromLatin1(broker);
    r.BuyDate = QString::fromLatin1(buyDate);
    return r;
}

QStringList codesAndDates(const std::vector<EqyRecord>& v)
{
    QStringList out;
    for (const EqyRecord& r : v)
        out << r.Code.trimmed() + QLatin1Char(' ') + r.TranDate.trimmed() + QLatin1Char(' ') + r.TranType.trimmed()
                + (r.SeqNo ? QStringLiteral(" #%1").arg(r.SeqNo) : QString());
    return out;
}

class HistoryOrders : public TransListFixture {};

} // namespace

TEST(HistoryKeys, PartsJoinedWithNothingBetweenAndFittedTo35Bytes)
{
    struct Case {
        EqyRecord rec;
        TradeOrder order;
        const char* key;
    };
    const Case cases[] = {
        {tradeOf("AB1", "20030105", "B"), TradeOrder::ByCode, "AB120030105"},
        {tradeOf("BHP", "20030105", "B"), TradeOrder::ByDate, "20030105BHP"},
        {tradeOf("BHP", "", "B"), TradeOrder::ByDate, "BHP"},
        // A buy: broker, code, date, type, sequence.
        {tradeOf("BHP", "20020101", "B", 10, "1"), TradeOrder::ByBroker, "1BHP20020101B10"},
        // A sale: the parcel's date, then its type and its own date.
        {tradeOf("BHP", "20040301", "S", 2, "1", "20020101"), TradeOrder::ByBroker, "1BHP20020101S200403012"},
        {tradeOf("BHP", "20040301", "S", -3, " ", "20020101"), TradeOrder::ByBroker, "BHP20020101S20040301-3"},
    };
    for (const Case& c : cases) {
        QByteArray want(c.key);
        want.resize(HistoryKeyLength, ' ');
        EXPECT_EQ(HistoryTradeKey(c.rec, c.order), want) << c.key;
    }
    DivRecord d = dividend("cba", "20040301", 1, 0);
    EXPECT_EQ(HistoryDividendKey(d), QByteArray("20040301cba").leftJustified(HistoryKeyLength, ' '));
    d.RecStatus = QStringLiteral("X");
    EXPECT_EQ(HistoryDividendKey(d), QByteArray(HistoryKeyLength, '\0'));
    // The longest key fills the 35 bytes.
    EqyRecord longest = tradeOf("ABCDEF", "20020101", "S", -32000, "123456", "20010101");
    EXPECT_EQ(HistoryTradeKey(longest, TradeOrder::ByBroker), QByteArray("123456ABCDEF20010101S20020101-32000"));
}

TEST(HistoryKeys, EqualKeysEndAsTheExchangeSortLeavesThem)
{
    // Few distinct keys, so most have equals; zero keys stand for records marked "X".
    std::mt19937 rng(31);
    for (int n : {0, 1, 2, 3, 4, 5, 9, 10, 16, 17, 100, 1000, 4097}) {
        std::vector<QByteArray> keys;
        for (int i = 0; i < n; ++i) {
            const int k = int(rng() % 7);
            keys.push_back(k == 0 ? QByteArray(HistoryKeyLength, '\0')
                                  : QByteArray(1, char('A' + k)).leftJustified(HistoryKeyLength, ' '));
        }
        EXPECT_EQ(HistoryExchangeOrder(keys), exchangeOneByOne(keys)) << n;
    }
    // Larger files against the pass-by-pass order: a handful of keys, many keys each held a
    // few times, all alike, and near the powers of two where the increments change.
    for (int n : {4095, 4096, 4097, 20000, 65537}) {
        for (int distinct : {1, 3, 50, n / 4 + 1}) {
            std::vector<QByteArray> keys;
            for (int i = 0; i < n; ++i) {
                const int k = int(rng() % unsigned(distinct));
                keys.push_back(k == 0 && distinct > 3 ? QByteArray(HistoryKeyLength, '\0')
                                                      : QByteArray::number(k).leftJustified(HistoryKeyLength, ' '));
            }
            EXPECT_EQ(HistoryExchangeOrder(keys), exchangeChainByChain(keys)) << n << " " << distinct;
        }
    }
    // Three equal keys: the order is not the file's.
    const QByteArray k = QByteArray("A").leftJustified(HistoryKeyLength, ' ');
    EXPECT_EQ(HistoryExchangeOrder({k, k, k}), (std::vector<qsizetype>{2, 1, 0}));
}

TEST_F(HistoryOrders, TradesInEachOrder)
{
    EqyRecord deleted = tradeOf("AAA", "20000101", "B");
    deleted.RecStatus = QStringLiteral("X");
    writeTrades({
        tradeOf("BBB", "20030105", "B", 0, "1"),
        tradeOf("AB", "20030601", "B", 0, "1"),
        tradeOf("AB1", "20030601", "B", 0, "1"),
        deleted,
        tradeOf("AAA", "20040101", "B", 0, "2"),
        tradeOf("abc", "20020101", "B", 0, "1"),
        tradeOf("BBB", "20040301", "S", 2, "1", "20030105"),
        tradeOf("BBB", "20030701", "B", 10, "1"),
        tradeOf("BBB", "20031201", "S", 1, "1", "20030105"),
        tradeOf("BBB", "", "B", 0, "1"),
    });
    std::vector<EqyRecord> v;
    ASSERT_FALSE(SortTradesByCode(eqyPath(), v));
    // AB1 before AB on one 2003 date ("1" meets the "2" of the year); AAA 2004 before BBB
    // 2003; the lower-case code after every capital one, and copied in capitals.
    EXPECT_EQ(codesAndDates(v), (QStringList{"AAA 20040101 B", "AB1 20030601 B", "AB 20030601 B", "BBB  B",
                                              "BBB 20030105 B", "BBB 20030701 B #10", "BBB 20031201 S #1",
                                              "BBB 20040301 S #2", "ABC 20020101 B"}));
    EXPECT_EQ(v.back().VerMark, CurrentVerMark);

    ASSERT_FALSE(SortTradesByDate(eqyPath(), v));
    // A blank date begins with the code, so it follows every dated trade.
    EXPECT_EQ(codesAndDates(v).first(), QString("ABC 20020101 B"));
    EXPECT_EQ(codesAndDates(v).mid(2, 3), (QStringList{"AB 20030601 B", "AB1 20030601 B", "BBB 20030701 B #10"}));
    EXPECT_EQ(codesAndDates(v).last(), QString("BBB  B"));

    ASSERT_FALSE(SortTradesByBroker(eqyPath(), v));
    // Broker 1: by code; BBB's 2003-01-05 parcel is followed by its two sales in sale-date
    // order, before the buy of July; the blank date (a letter follows the code) after the
    // dated ones. Broker 2 follows.
    EXPECT_EQ(codesAndDates(v), (QStringList{"AB1 20030601 B", "AB 20030601 B", "BBB 20030105 B",
                                              "BBB 20031201 S #1", "BBB 20040301 S #2", "BBB 20030701 B #10",
                                              "BBB  B", "ABC 20020101 B", "AAA 20040101 B"}));
}

TEST_F(HistoryOrders, SequenceNumbersCompareAsTextAndABlankBrokerComesLast)
{
    writeTrades({tradeOf("BHP", "20030101", "B", 2, "1"), tradeOf("BHP", "20030101", "B", 10, "1"),
                 tradeOf("AMP", "20030101", "B", 0, ""), tradeOf("ZZZ", "20030101", "B", 0, "2")});
    std::vector<EqyRecord> v;
    ASSERT_FALSE(SortTradesByBroker(eqyPath(), v));
    EXPECT_EQ(codesAndDates(v), (QStringList{"BHP 20030101 B #10", "BHP 20030101 B #2", "ZZZ 20030101 B",
                                              "AMP 20030101 B"}));
}

TEST_F(HistoryOrders, DividendsByDateKeepTheirCodeAsStored)
{
    DivRecord gone = dividend("AAA", "20010101", 1, 0);
    gone.RecStatus = QStringLiteral("X");
    writeDivs({dividend("cba", "20040301", 1, 0), gone, dividend("BHP", "20040301", 2, 0),
               dividend("AMP", "20030301", 3, 0)});
    std::vector<DivRecord> v;
    ASSERT_FALSE(SortDividendsByDate(divPath(), v));
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].Code.trimmed(), QString("AMP"));
    EXPECT_EQ(v[1].Code.trimmed(), QString("BHP"));
    EXPECT_EQ(v[2].Code.trimmed(), QString("cba"));
}

TEST_F(HistoryOrders, OneRecordNoneAndAFileOfPartialLength)
{
    std::vector<EqyRecord> v;
    EXPECT_FALSE(SortTradesByCode(eqyPath(), v));  // no file: nothing
    EXPECT_TRUE(v.empty());
    writeTrades({tradeOf("bhp", "20030101", "B")});
    ASSERT_FALSE(SortTradesByCode(eqyPath(), v));
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].Code.trimmed(), QString("BHP"));

    QFile f(eqyPath());
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(QByteArray(100, ' '));
    f.close();
    const FileError e = SortTradesByCode(eqyPath(), v);
    EXPECT_TRUE(e);
    EXPECT_TRUE(e.description.contains("DORI3.EQY")) << e.description.toStdString();
    EXPECT_TRUE(v.empty());
    // Nothing is written beside the data.
    EXPECT_FALSE(has("TEMP.WK3"));
    EXPECT_FALSE(has("TEMP.WK4"));
}
