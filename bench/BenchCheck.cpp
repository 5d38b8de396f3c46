#include "BenchCheck.h"
#include <cstdio>
#include <mutex>
#include <vector>

namespace vemo {

namespace {

struct Failures {
    std::mutex lock;
    std::vector<std::string> told;
};

Failures& failures()
{
    static Failures f;
    return f;
}

} // namespace

void CheckFailed(benchmark::State& state, const std::string& what)
{
    const std::string line = what + " (" + std::to_string(static_cast<long long>(state.range(0))) + ")";
    Failures& f = failures();
    const std::lock_guard<std::mutex> hold(f.lock);
    for (const std::string& t : f.told)
        if (t == line)
            return;  // once, however often the loop meets it
    f.told.push_back(line);
    std::fprintf(stderr, "CHECK FAILED: %s\n", line.c_str());
    state.SetLabel("CHECK FAILED: " + what);
    state.counters["check_failed"] = 1;
}

void StopWithError(benchmark::State& state, const std::string& what)
{
    CheckFailed(state, what);
    state.SkipWithError(what.c_str());
}

int RunBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Failures& f = failures();
    const std::lock_guard<std::mutex> hold(f.lock);
    if (f.told.empty())
        return 0;
    std::fprintf(stderr, "%zu check(s) failed:\n", f.told.size());
    for (const std::string& t : f.told)
        std::fprintf(stderr, "  %s\n", t.c_str());
    return 1;
}

} // namespace vemo
