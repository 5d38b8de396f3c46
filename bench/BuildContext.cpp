// Names in each benchmark's context header the build its figures come from. The "Library was
// built as DEBUG" line printed above it is about the installed Google Benchmark library (the
// distribution builds it without NDEBUG), not about the code it measures.
#include <benchmark/benchmark.h>

namespace {

const bool buildContextAdded = [] {
    benchmark::AddCustomContext("vemo_build_type", VEMO_BENCH_BUILD_TYPE);
    benchmark::AddCustomContext("vemo_bench_flags", "Release (-O2 -DNDEBUG)");
    return true;
}();

} // namespace
