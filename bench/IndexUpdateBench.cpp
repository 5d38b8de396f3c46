// The index update (AddIndexToRecords, both passes) over 10,000 and 100,000 sales with their
// purchases, from an index list of the quarters of 1985 to 1999 in the order they were typed
// (a few added below later ones): the list whole, so that nothing is left wanting, and the
// list without every other year, so that about half the sales are left without their indexed
// gain and are counted with the quarters they want ("sales_wanting", "quarters_wanting"). The
// second against the first is the cost of telling what the run left undone.
#include "adjust/IndexUpdate.h"
#include "portfolio/Records.h"
#include "support/RecordFixtures.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <random>

using namespace vemo;

namespace {

enum ListShape { Whole, EveryOtherYearMissing };

// A made-up index number of a quarter, rising as the CPI did, to one decimal.
float typedQuarterIndex(int year, int quarter)
{
    return float(700 + ((year - 1985) * 4 + quarter) * 9) / 10.0f;
}

IndexTable typedList(ListShape shape)
{
    IndexTable t;
    for (int year = 1985; year <= 1999; ++year)
        for (int quarter = 1; quarter <= 4; ++quarter) {
            if (shape == EveryOtherYearMissing && year % 2 == 0)
                continue;
            const int month = quarter * 3;
            const int day = month == 3 || month == 12 ? 31 : 30;
            t.push_back({QStringLiteral("%1%2%3").arg(year).arg(month, 2, 10, QLatin1Char('0')).arg(day),
                         typedQuarterIndex(year, quarter)});
        }
    // Five quarters typed last, below later ones.
    std::mt19937 rng(7);
    for (int i = 0; i < 5 && t.size() > 1; ++i) {
        const auto k = t.begin() + long(rng() % (t.size() - 1));
        std::rotate(k, k + 1, t.end());
    }
    return t;
}

std::vector<EqyRecord> salesWithPurchases(int n)
{
    std::mt19937 rng{unsigned(n)};
    std::vector<EqyRecord> recs;
    recs.reserve(size_t(n) * 2);
    for (int i = 0; i < n; ++i) {
        const QString code = QStringLiteral("C%1").arg(i % 2000, 4, 10, QLatin1Char('0'));
        const QString bought = QStringLiteral("%1%2%3")
                                   .arg(1986 + int(rng() % 13))
                                   .arg(1 + int(rng() % 12), 2, 10, QLatin1Char('0'))
                                   .arg(1 + int(rng() % 28), 2, 10, QLatin1Char('0'));
        EqyRecord buy = vemo::testing::eqyRow("", "", "B", 1000, 0, 1000);
        buy.Code = code;
        buy.TranDate = bought;
        buy.SeqNo = std::int16_t(i % 30000);
        EqyRecord sale = vemo::testing::eqyRow("", "20010315", "S", 1000, 0, 1500 + double(rng() % 1000));
        sale.Code = code;
        sale.BuyDate = bought;
        sale.BuyCost = Money::fromInt(1000);
        sale.SeqNo = buy.SeqNo;
        recs.push_back(buy);
        recs.push_back(sale);
    }
    return recs;
}

void BM_IndexUpdate(benchmark::State& state)
{
    const std::vector<EqyRecord> file = salesWithPurchases(int(state.range(0)));
    const IndexTable table = typedList(ListShape(state.range(1)));
    IndexGaps gaps;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<EqyRecord> recs = file;
        state.ResumeTiming();
        gaps = AddIndexToRecords(recs, table);
        benchmark::DoNotOptimize(recs.data());
    }
    state.counters["sales_wanting"] = gaps.sales;
    state.counters["quarters_wanting"] = double(gaps.quarters.size());
    state.SetLabel(state.range(1) == Whole ? "list whole" : "every other year missing");
}

} // namespace

BENCHMARK(BM_IndexUpdate)
    ->ArgsProduct({{10000, 100000}, {Whole, EveryOtherYearMissing}})
    ->ArgNames({"sales", "list"})
    ->Unit(benchmark::kMillisecond);
