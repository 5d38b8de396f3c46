// The security code list as its window handles it, at 5,000 to 20,000 codes (the goal: a list
// of 20,000 opens, sorts and saves in under a second), the units held of a code over 10,000 to
// 100,000 share records (one pass), and the upkeep of 20,000 rows against the codes in use
// (set look-ups). Each reports its fitted complexity, which should be linear (the save's sort
// n log n).
#include "reflists/CodeLists.h"
#include "reflists/CodeLookups.h"
#include "reflists/CodeUpkeep.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Sorts.h"
#include "core/App.h"
#include "core/Sheet.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

using namespace vemo;

namespace {

QString codeOf(std::mt19937& rng)
{
    return QStringLiteral("C%1").arg(rng() % 60000000, 5, 36, QLatin1Char('0')).toUpper().left(6);
}

struct Folder {
    QTemporaryDir dir;
    App app;
    Folder() { app.settings.DataPath = dir.path() + QStringLiteral("/"); }

    void writeCodes(int n)
    {
        std::mt19937 rng(5);
        std::vector<AsxRecord> recs{size_t(n)};
        for (int i = 0; i < n; ++i) {
            recs[size_t(i)].Code = codeOf(rng);
            recs[size_t(i)].SecName = QStringLiteral("Security number %1 Ltd").arg(i);
            recs[size_t(i)].IndClass = QString::number(rng() % 999).rightJustified(3, QLatin1Char('0'));
        }
        RecordFile<AsxRecord>(dataFile(app.settings.DataPath, AsxCodesFile)).rewrite(recs);
    }
};

void BM_CodeListOpen(benchmark::State& state)
{
    Folder f;
    f.writeCodes(int(state.range(0)));
    Sheet s;
    for (auto _ : state)
        LoadCodeList(f.app.settings.DataPath, CodeListKind::Asx, s);
    state.SetComplexityN(state.range(0));
}

void BM_CodeListSave(benchmark::State& state)
{
    Folder f;
    f.writeCodes(int(state.range(0)));
    Sheet s;
    LoadCodeList(f.app.settings.DataPath, CodeListKind::Asx, s);
    for (auto _ : state)
        SaveCodeList(f.app.settings.DataPath, CodeListKind::Asx, s);  // backup, sort, atomic rewrite
    state.SetComplexityN(state.range(0));
}

void BM_UnitsHeld(benchmark::State& state)
{
    Folder f;
    f.app.pf.EqyFile = QStringLiteral("DORI1.EQY");
    std::mt19937 rng(7);
    std::vector<EqyRecord> recs(size_t(state.range(0)));
    for (EqyRecord& r : recs) {
        r.Code = QStringLiteral("C%1").arg(rng() % 2000);
        r.TranType = QStringLiteral("B");
        r.Holding = Money::fromInt(rng() % 10000);
    }
    RecordFile<EqyRecord>(dataFile(f.app.settings.DataPath, f.app.pf.EqyFile)).rewrite(recs);
    qint32 units = 0;
    for (auto _ : state) {
        GetUnitsHeld(f.app, QStringLiteral("C7"), units);
        benchmark::DoNotOptimize(units);
    }
    state.SetComplexityN(state.range(0));
}

// 20,000 rows against `range` codes in use, half of them in the list.
struct Upkeep {
    Sheet grid;
    QStringList used;
    explicit Upkeep(int usedCount)
    {
        std::mt19937 rng(9);
        SetUpCodeSheet(grid, CodeListKind::Asx);
        grid.setMaxRow(20000);
        for (int r = 1; r <= 20000; ++r)
            grid.setText(r, 1, codeOf(rng));
        for (int i = 0; i < usedCount; ++i)
            used << (i % 2 ? grid.textRC(1 + int(rng() % 20000), 1) : codeOf(rng));
    }
};

void BM_AddUsedCodes(benchmark::State& state)
{
    Upkeep u(int(state.range(0)));
    for (auto _ : state) {
        Sheet s = u.grid;
        AddUsedCodes(s, u.used, {});
    }
    state.SetComplexityN(state.range(0));
}

void BM_KeepUsedCodes(benchmark::State& state)
{
    Upkeep u(int(state.range(0)));
    for (auto _ : state) {
        Sheet s = u.grid;
        KeepUsedCodes(s, u.used);
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_CodeListOpen)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_CodeListSave)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_UnitsHeld)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_AddUsedCodes)->Arg(2000)->Arg(6000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_KeepUsedCodes)->Arg(2000)->Arg(6000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();
