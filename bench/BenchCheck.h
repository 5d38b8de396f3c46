#pragma once
// A benchmark whose check fails (its result differs from its floor's, a file is not as built)
// says so on the error stream at once and in its row ("CHECK FAILED: ..."), and the program
// ends with a failing status after the whole run, naming every run whose check failed by its
// row's name (a benchmark with no argument has none to read). Not
// SkipWithError: this Google Benchmark (1.7) ends with a segmentation fault where every run of
// a family that fits a complexity was skipped, and no later figure of the program exists.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vemo {

// The run goes on (its figures stand beside the mark).
void CheckFailed(benchmark::State& state, const std::string& what);
// CheckFailed, and the benchmark stops here with an error (SkipWithError): only in one that
// cannot go on and fits no complexity.
void StopWithError(benchmark::State& state, const std::string& what);

// Runs the benchmarks the command line asks for: 0 when every check held; else the failed
// checks are told after the run and it is 1 (as it is for an argument not understood).
// With --floor_check it runs only the benchmarks that check their result against their
// floor's (FLOOR_BENCHMARK), each once at its small size, its check taken in one turn: the
// suite's test of every floor (--benchmark_filter picks one). With --check it runs likewise
// every benchmark that checks its own result (CHECKED_BENCHMARK): the suite's test of those.
int RunBenchmarks(int argc, char** argv);

// A benchmark that checks its result against its floor's: registered as BENCHMARK registers
// it (the sizes it is timed at follow), and run at `small` by --floor_check.
benchmark::internal::Benchmark* FloorChecked(const char* name, void (*fn)(benchmark::State&), int small);
// True in a --floor_check or --check run: a check takes one turn of each side, not the best
// of five.
bool FloorCheckOnly();

// A benchmark that checks its own result: registered as BENCHMARK registers it, and run once
// by --check at the arguments `small` (none for one of a single size of its own).
benchmark::internal::Benchmark* SelfChecked(const std::string& name, std::function<void(benchmark::State&)> fn,
                                            std::vector<std::int64_t> small);

} // namespace vemo

#define VEMO_BENCH_JOIN2(a, b) a##b
#define VEMO_BENCH_JOIN(a, b) VEMO_BENCH_JOIN2(a, b)
// FLOOR_BENCHMARK(BM_Holdings, 300)->Arg(10000)->...: BENCHMARK with its floor check's size.
#define FLOOR_BENCHMARK(fn, small)                                                                              \
    [[maybe_unused]] static ::benchmark::internal::Benchmark* VEMO_BENCH_JOIN(floorBenchmark_, __LINE__) = \
        ::vemo::FloorChecked(#fn, fn, small)
// CHECKED_BENCHMARK(BM_Restore, 24, 0)->Apply(folderShapes)...: BENCHMARK with its check's arguments.
#define CHECKED_BENCHMARK(fn, ...)                                                                              \
    [[maybe_unused]] static ::benchmark::internal::Benchmark* VEMO_BENCH_JOIN(checkedBenchmark_, __LINE__) = \
        ::vemo::SelfChecked(#fn, fn, {__VA_ARGS__})
