#pragma once
// A report benchmark beside its floor (ReportFloors.cpp): both checked to hold the same cell
// texts, and the ratio of their best processor times (the machine is shared) printed as the counter "x_floor" (the builder's
// time over the floor's; the goal is 3 or less), with the floor's own time as "floor_ms".
#include "BenchCheck.h"
#include "ReportFloors.h"
#include "core/Sheet.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <time.h>
#include <utility>

namespace vemo {

// The first cell where the sheet and the floor's grid differ, as "row r col c: 'a' / 'b'";
// empty when they hold the same texts in the same number of rows.
inline std::string FloorMismatch(const Sheet& s, const floors::Grid& g)
{
    if (s.maxRow() != g.rows)
        return "rows " + std::to_string(s.maxRow()) + " / " + std::to_string(g.rows);
    for (int r = 1; r <= g.rows; ++r)
        for (int c = 1; c <= g.cols; ++c) {
            const std::string a = s.textRC(r, c).toStdString();
            if (a != g.text(r, c))
                return "row " + std::to_string(r) + " col " + std::to_string(c) + ": '" + a + "' / '" + g.text(r, c) + "'";
        }
    return {};
}

// The best processor times of five runs of `build` and of `floor`, taken in turns, in ms.
template <class Build, class Floor>
std::pair<double, double> BestFloorTimes(Build build, Floor floor)
{
    const auto cpuMs = [] {
        timespec t;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    double best = 1e300, bestFloor = 1e300;
    for (int k = 0; k < (FloorCheckOnly() ? 1 : 5); ++k) {
        double t0 = cpuMs();
        build();
        best = std::min(best, cpuMs() - t0);
        t0 = cpuMs();
        floor();
        bestFloor = std::min(bestFloor, cpuMs() - t0);
    }
    return {best, bestFloor};
}

inline void SetFloorCounters(benchmark::State& state, std::pair<double, double> times)
{
    state.counters["floor_ms"] = times.second;
    state.counters["x_floor"] = times.first / times.second;
}

// After a benchmark's loop: checks the cells and sets the counters; `build` fills `sheet`
// and `floor` fills a grid, each from the files alone.
template <class Build, class Floor>
void CompareWithFloor(benchmark::State& state, const Sheet& sheet, Build build, Floor floor)
{
    floors::Grid grid;
    const auto times = BestFloorTimes(build, [&] { floor(grid); });
    if (const std::string diff = FloorMismatch(sheet, grid); !diff.empty()) {
        vemo::CheckFailed(state, "cells differ from the floor's at " + diff);
        return;
    }
    SetFloorCounters(state, times);
}

} // namespace vemo
