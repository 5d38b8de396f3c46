// A bank ledger as its window handles it, at 10,000 to 100,000 postings: load with the running
// balance, recalculation, sort by date and save. Each reports its fitted complexity, which
// should be linear (the sort n log n).
#include "reflists/BankLedgerSheet.h"
#include "core/App.h"
#include "support/FakeShell.h"
#include "support/ScriptedPrompter.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

using namespace vemo;

namespace {

// Members are destroyed in reverse order, so the sheet goes before the app and grid it was built
// on, and the temporary folder is removed last.
struct Ledger {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    FakeShell shell;
    App app;
    Sheet grid;
    BankLedgerSheet sheet{app, grid};

    // The settings and portfolio number come first because the ledger's path is worked out from
    // them. The fixed seed gives each run of one size the same postings.
    explicit Ledger(int postings)
    {
        app.settings.DataPath = dir.path() + QStringLiteral("/");
        app.pf.PFNum = QStringLiteral("1");
        app.hand.LastBank = 1;
        app.prompter = &prompter;
        app.shell = &shell;
        std::mt19937 rng(11);
        std::vector<BankTxRecord> p;
        p.reserve(size_t(postings));
        for (int i = 0; i < postings; ++i) {
            BankTxRecord r;
            // An eight-digit date with month and day padded, such as 20020305. Days stop at 28, so
            // the date exists in every month.
            r.TranDate = QStringLiteral("%1%2%3").arg(1995 + rng() % 20).arg(1 + rng() % 12, 2, 10, QLatin1Char('0'))
                             .arg(1 + rng() % 28, 2, 10, QLatin1Char('0'));
            r.Particulars = QStringLiteral("Posting %1").arg(i);
            (rng() % 2 ? r.Debit : r.Credit) = Money::fromRaw(std::int64_t(rng() % 100000000));
            p.push_back(r);
        }
        WriteBankLedger(*BankLedgerPath(app.settings, app.pf, 1), p);
    }
};

void BM_LedgerLoad(benchmark::State& state)
{
    Ledger l(int(state.range(0)));
    for (auto _ : state)
        l.sheet.load();
    state.SetComplexityN(state.range(0));
}

// One load before the loop keeps file reading out of the time.
void BM_LedgerRecalc(benchmark::State& state)
{
    Ledger l(int(state.range(0)));
    l.sheet.load();
    for (auto _ : state)
        l.sheet.recalcBalance();
    state.SetComplexityN(state.range(0));
}

void BM_LedgerSort(benchmark::State& state)
{
    Ledger l(int(state.range(0)));
    for (auto _ : state) {
        // Each pass reloads the postings in their random file order, untimed. Without this, every
        // sort after the first would be given rows already in order.
        state.PauseTiming();
        l.sheet.load();
        state.ResumeTiming();
        l.sheet.sortByDate();
    }
    state.SetComplexityN(state.range(0));
}

// Loaded once, so each pass saves the same postings.
void BM_LedgerSave(benchmark::State& state)
{
    Ledger l(int(state.range(0)));
    l.sheet.load();
    for (auto _ : state)
        l.sheet.save();
    state.SetComplexityN(state.range(0));
}

} // namespace

// Complexity() with no argument picks the best-fitting curve from the N each benchmark sets, over
// a tenfold range of sizes.
BENCHMARK(BM_LedgerLoad)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LedgerRecalc)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LedgerSort)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LedgerSave)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
