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

} // namespace vemo
