#pragma once
// The floor that the report benchmarks are measured against: the equity records of `path`
// read and their costs summed, nothing shown.
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include <benchmark/benchmark.h>

namespace vemo {

inline void ReadAndSumEquities(benchmark::State& state, const QString& path)
{
    const RecordFile<EqyRecord> file(path);
    for (auto _ : state) {
        Money cost;
        file.forEach([&](const EqyRecord& r, qint64) { cost += r.TotalCost; });
        benchmark::DoNotOptimize(cost);
    }
    state.SetComplexityN(state.range(0));
}

// The floor over the equity file of a benchmark's own portfolio of state.range(0) trades.
template <class Portfolio>
void BM_ReadAndSum(benchmark::State& state)
{
    Portfolio p(int(state.range(0)));
    ReadAndSumEquities(state, p.dir.filePath(QStringLiteral("DORI1.EQY")));
}

} // namespace vemo
