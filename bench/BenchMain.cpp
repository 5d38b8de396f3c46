// The main of the benchmarks that need no application: Google Benchmark's own, ending with a
// failing status where a check failed (BenchCheck.h).
#include "BenchCheck.h"
#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return vemo::BenchExitStatus();
}
