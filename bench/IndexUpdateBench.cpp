// The index update (AddIndexToRecords, both passes) over 10,000 and 100,000 sales with their
// purchases, from three index lists:
// - the quarters of 1985 to 1999 in the order they were typed (a few added below later ones),
//   whole, so that nothing is left wanting;
// - the same without every other year, so that about half the sales are left without their
//   indexed gain and are counted with the quarters they want ("sales_wanting",
//   "quarters_wanting"); against the first, the cost of telling what the run left undone;
// - a list at the file's record limit (32,767 records): every quarter a stored two-digit year
//   can name (1930 to 2029) typed again and again, some typed below later ones, and one quarter
//   typed once more with another number (it answers nothing, so its sales are left wanting).
//   Each look-up of a sale then meets a list 500 times longer than the whole one; a look-up
//   that walks the list shows it at once.
// BM_IndexListRead reads that list from its file (the damage checks and the quarter index
// built once per read, as the update, a sale and each gains report read it).
#include "BenchCheck.h"
#include "adjust/IndexUpdate.h"
#include "portfolio/Records.h"
#include "support/RecordFixtures.h"
#include <benchmark/benchmark.h>
#include <QTemporaryDir>
#include <algorithm>
#include <random>

using namespace vemo;

namespace {

enum ListShape { Whole, EveryOtherYearMissing, AtRecordLimit };

constexpr int RecordLimit = 32767;

// A made-up index number of a quarter, rising as the CPI did, to one decimal (1.0 before the
// mid-1960s, where the rise would leave nothing).
float typedQuarterIndex(int year, int quarter)
{
    return std::max(1.0f, float(700 + ((year - 1985) * 4 + quarter) * 9) / 10.0f);
}

IndexEntry quarterEntry(int year, int quarter)
{
    const int month = quarter * 3;
    const int day = month == 3 || month == 12 ? 31 : 30;
    return {QStringLiteral("%1%2%3").arg(year).arg(month, 2, 10, QLatin1Char('0')).arg(day),
            typedQuarterIndex(year, quarter)};
}

// `count` entries moved, one at a time, from where they stand to the end: typed below later
// quarters.
void typedLast(std::vector<IndexEntry>& t, int count, unsigned seed)
{
    std::mt19937 rng(seed);
    for (int i = 0; i < count && t.size() > 1; ++i) {
        const auto k = t.begin() + long(rng() % (t.size() - 1));
        std::rotate(k, k + 1, t.end());
    }
}

std::vector<IndexEntry> typedEntries(ListShape shape)
{
    std::vector<IndexEntry> t;
    if (shape == AtRecordLimit) {
        // 1930 to 2029 over and over; every pass ascending, as a list pasted below itself.
        t.reserve(RecordLimit);
        for (int year = 1930; t.size() + 1 < size_t(RecordLimit); year = year == 2029 ? 1930 : year + 1)
            for (int quarter = 1; quarter <= 4 && t.size() + 1 < size_t(RecordLimit); ++quarter)
                t.push_back(quarterEntry(year, quarter));
        typedLast(t, 500, 11);
        // December 1990 once more, with another number: two readings, neither taken.
        IndexEntry twice = quarterEntry(1990, 4);
        twice.index += 1.0f;
        t.push_back(twice);
        return t;
    }
    for (int year = 1985; year <= 1999; ++year)
        for (int quarter = 1; quarter <= 4; ++quarter)
            if (shape != EveryOtherYearMissing || year % 2 != 0)
                t.push_back(quarterEntry(year, quarter));
    typedLast(t, 5, 7);
    return t;
}

IndexTable typedList(ListShape shape)
{
    IndexTable t;
    for (IndexEntry& e : typedEntries(shape))
        t.push_back(std::move(e));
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

const char* shapeLabel(ListShape shape)
{
    switch (shape) {
    case Whole:
        return "list whole";
    case EveryOtherYearMissing:
        return "every other year missing";
    case AtRecordLimit:
        break;
    }
    return "32,767 records, 1930-2029 again and again";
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
    state.counters["index_records"] = double(table.size());
    state.counters["sales_wanting"] = gaps.sales;
    state.counters["quarters_wanting"] = double(gaps.quarters.size());
    state.SetLabel(shapeLabel(ListShape(state.range(1))));
}

void BM_IndexListRead(benchmark::State& state)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        vemo::StopWithError(state, "no temporary folder");
        return;
    }
    std::vector<IndexRecord> recs;
    for (const IndexEntry& e : typedEntries(AtRecordLimit)) {
        IndexRecord r;
        r.QtrEnding = QuarterEndingOf(e.ymd);
        r.IndexValue = e.index;
        recs.push_back(r);
    }
    const QString path = indexFilePath(dir.path());
    vemo::testing::writeRecords(path, recs);
    IndexTable table;
    for (auto _ : state) {
        const FileError e = ReadIndexTable(path, table);  // names December 1990's two numbers
        benchmark::DoNotOptimize(e.number);
    }
    state.counters["index_records"] = double(table.size());
}

} // namespace

BENCHMARK(BM_IndexUpdate)
    ->ArgsProduct({{10000, 100000}, {Whole, EveryOtherYearMissing, AtRecordLimit}})
    ->ArgNames({"sales", "list"})
    ->Unit(benchmark::kMillisecond);
CHECKED_BENCHMARK(BM_IndexListRead)->Unit(benchmark::kMillisecond);
