#include "BenchCheck.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <memory>
#include <mutex>
#include <vector>

namespace vemo {

namespace {

const std::string FailedMark = "CHECK FAILED: ";

struct Failures {
    std::mutex lock;
    std::vector<std::string> told;  // said at once, each text once
    std::vector<std::string> runs;  // each run that failed, named as its row is
};

Failures& failures()
{
    static Failures f;
    return f;
}

struct FloorBenchmark {
    const char* name;
    void (*fn)(benchmark::State&);
    int small;
};

std::vector<FloorBenchmark>& floorBenchmarks()
{
    static std::vector<FloorBenchmark> all;
    return all;
}

struct SelfCheckedBenchmark {
    std::string name;
    std::function<void(benchmark::State&)> fn;
    std::vector<std::int64_t> small;
};

std::vector<SelfCheckedBenchmark>& selfChecked()
{
    static std::vector<SelfCheckedBenchmark> all;
    return all;
}

bool floorCheckOnly = false;

// The rows as the command line asks for them (console, JSON or CSV), each run whose check
// failed noted by the name of its row: a benchmark registered without an argument has none to
// read, and reading one ended the program.
class FailedRuns : public benchmark::BenchmarkReporter {
public:
    explicit FailedRuns(benchmark::BenchmarkReporter* shown) : shown_(shown) {}

    bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }

    void ReportRuns(const std::vector<Run>& report) override
    {
        for (const Run& run : report) {
            if (run.run_type != Run::RT_Iteration)
                continue;  // a mean, a spread or a complexity of runs already noted
            std::string what;
            if (run.report_label.rfind(FailedMark, 0) == 0)
                what = run.report_label.substr(FailedMark.size());
            else if (run.counters.count("check_failed"))
                what = run.report_label;
            else if (run.error_occurred)
                what = run.error_message;
            else
                continue;
            const std::string line = run.benchmark_name() + ": " + what;
            Failures& f = failures();
            const std::lock_guard<std::mutex> hold(f.lock);
            bool known = false;
            for (const std::string& r : f.runs)
                known = known || r == line;
            if (!known)
                f.runs.push_back(line);
        }
        shown_->ReportRuns(report);
    }

    void Finalize() override { shown_->Finalize(); }

private:
    benchmark::BenchmarkReporter* shown_;
};

} // namespace

void CheckFailed(benchmark::State& state, const std::string& what)
{
    state.SetLabel(FailedMark + what);
    state.counters["check_failed"] = 1;
    Failures& f = failures();
    const std::lock_guard<std::mutex> hold(f.lock);
    for (const std::string& t : f.told)
        if (t == what)
            return;  // once, however often the loop meets it
    f.told.push_back(what);
    std::fprintf(stderr, "%s%s\n", FailedMark.c_str(), what.c_str());
}

void StopWithError(benchmark::State& state, const std::string& what)
{
    CheckFailed(state, what);
    state.SkipWithError(what.c_str());
}

benchmark::internal::Benchmark* FloorChecked(const char* name, void (*fn)(benchmark::State&), int small)
{
    floorBenchmarks().push_back({name, fn, small});
    return benchmark::RegisterBenchmark(name, fn);
}

bool FloorCheckOnly() { return floorCheckOnly; }

benchmark::internal::Benchmark* SelfChecked(const std::string& name, std::function<void(benchmark::State&)> fn,
                                            std::vector<std::int64_t> small)
{
    selfChecked().push_back({name, fn, std::move(small)});
    return benchmark::RegisterBenchmark(name.c_str(), std::move(fn));
}

int RunBenchmarks(int argc, char** argv)
{
    // --floor_check: the floor checks alone, each once at its small size; --check: the
    // benchmarks' own checks so.
    bool ownChecks = false;
    for (int i = 1; i < argc; ++i)
        if (const std::string a = argv[i]; a == "--floor_check" || a == "--check") {
            floorCheckOnly = true;
            ownChecks = a == "--check";
            std::copy(argv + i + 1, argv + argc + 1, argv + i);
            --argc;
            break;
        }
    // A folder of its own for the home and settings folders, so that a check never reads or
    // writes the user's own settings.
    std::string home;
    if (floorCheckOnly) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vemo-floor-check-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            home = pattern;
        if (!home.empty()) {
            setenv("HOME", home.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
            setenv("VEMO_WINDIR", (home + "/").c_str(), 1);
        }
        benchmark::ClearRegisteredBenchmarks();
        if (ownChecks) {
            for (const SelfCheckedBenchmark& b : selfChecked()) {
                benchmark::internal::Benchmark* r = benchmark::RegisterBenchmark(b.name.c_str(), b.fn);
                if (!b.small.empty())
                    r->Args(b.small);
                r->Iterations(1)->Unit(benchmark::kMillisecond);
            }
        } else {
            for (const FloorBenchmark& b : floorBenchmarks())
                benchmark::RegisterBenchmark(b.name, b.fn)->Arg(b.small)->Iterations(1)->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    size_t ran = 0;
    {
        // The library keeps its display reporter; this one only passes the rows on.
        FailedRuns rows(benchmark::CreateDefaultDisplayReporter());
        ran = benchmark::RunSpecifiedBenchmarks(&rows);
    }
    benchmark::Shutdown();
    if (!home.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    // A check asked for that matches no checked benchmark checks nothing: it fails.
    if (floorCheckOnly && ran == 0) {
        std::fprintf(stderr, "no %s matched: nothing was checked\n", ownChecks ? "checked benchmark" : "floor check");
        return 1;
    }
    Failures& f = failures();
    const std::lock_guard<std::mutex> hold(f.lock);
    const std::vector<std::string>& named = f.runs.empty() ? f.told : f.runs;
    if (named.empty())
        return 0;
    std::fprintf(stderr, "%zu check(s) failed:\n", named.size());
    for (const std::string& t : named)
        std::fprintf(stderr, "  %s\n", t.c_str());
    return 1;
}

} // namespace vemo
