#pragma once
// A benchmark whose check fails (its result differs from its floor's, a file is not as built)
// says so on the error stream at once and in its row ("CHECK FAILED: ..."), and the program
// ends with a failing status after the whole run, naming every run whose check failed by its
// row's name (a benchmark with no argument has none to read). Not
// SkipWithError: this Google Benchmark (1.7) ends with a segmentation fault where every run of
// a family that fits a complexity was skipped, and no later figure of the program exists.
#include <benchmark/benchmark.h>
#include <string>

namespace vemo {

// The run goes on (its figures stand beside the mark).
void CheckFailed(benchmark::State& state, const std::string& what);
// CheckFailed, and the benchmark stops here with an error (SkipWithError): only in one that
// cannot go on and fits no complexity.
void StopWithError(benchmark::State& state, const std::string& what);

// Runs the benchmarks the command line asks for: 0 when every check held; else the failed
// checks are told after the run and it is 1 (as it is for an argument not understood).
int RunBenchmarks(int argc, char** argv);

} // namespace vemo
