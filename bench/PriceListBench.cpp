// A price list as its window handles it, at 10,000 to 100,000 codes: open, sort by kind and
// code, and save; and the prices of a whole report read once into a map against one look-up
// per code. Each reports its fitted complexity: open, save and the map linear, the sort
// n log n, the look-up per code quadratic.
#include "marketvalues/PriceListSheet.h"
#include "marketvalues/PriceLists.h"
#include "core/Sheet.h"
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

using namespace vemo;

namespace {

struct PriceList {
    QTemporaryDir dir;
    QStringList codes;
    QString name = QStringLiteral("05Jan04.mv");
    Sheet grid;

    explicit PriceList(int n)
    {
        std::mt19937 rng(17);
        std::vector<std::pair<QString, QString>> lines;
        for (int i = 0; i < n; ++i) {
            codes << QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0'));
            lines.emplace_back(codes.back(), QStringLiteral("%1.%2").arg(rng() % 100).arg(rng() % 100, 2, 10, QLatin1Char('0')));
        }
        std::shuffle(lines.begin(), lines.end(), rng);
        WriteMarketValueList(path(), lines);
        SetUpPriceSheet(grid, SheetFont{});
    }
    QString path() const { return QDir(dir.path()).filePath(name); }
};

void BM_PriceListOpen(benchmark::State& state)
{
    PriceList l(int(state.range(0)));
    for (auto _ : state)
        LoadPriceList(l.path(), l.grid);
    state.SetComplexityN(state.range(0));
}

void BM_PriceListSort(benchmark::State& state)
{
    PriceList l(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        LoadPriceList(l.path(), l.grid);
        state.ResumeTiming();
        SortPriceSheet(l.grid);
    }
    state.SetComplexityN(state.range(0));
}

void BM_PriceListSave(benchmark::State& state)
{
    PriceList l(int(state.range(0)));
    LoadPriceList(l.path(), l.grid);
    for (auto _ : state)
        WriteMarketValueList(l.path(), PriceLinesOfSheet(l.grid).lines);
    state.SetComplexityN(state.range(0));
}

// A report's prices: the list read once, then every code from the map.
void BM_ReportPricesFromMap(benchmark::State& state)
{
    PriceList l(int(state.range(0)));
    for (auto _ : state) {
        const CodeValues prices = ReadMarketValueList(l.dir.path(), l.name);
        Money total;
        for (const QString& c : l.codes)
            total += prices.value(c);
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(state.range(0));
}

// The same with one look-up (one read of the list) per code: what the map replaces.
void BM_ReportPricesPerCode(benchmark::State& state)
{
    PriceList l(int(state.range(0)));
    for (auto _ : state) {
        Money total;
        for (const QString& c : l.codes)
            total += LookupMarketValue(l.dir.path(), c, l.name);
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_PriceListOpen)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PriceListSort)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PriceListSave)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ReportPricesFromMap)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ReportPricesPerCode)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Complexity();
