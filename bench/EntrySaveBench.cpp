// SAVE of a share purchase into a sorted file of 100,000 share records: the sequence-number
// scan, one append, one sort; and SAVE of a sale marked off parcels of that file: one read,
// one rewrite with the sort. The sort alone is the yardstick: SAVE should cost little more.
#include "BenchCheck.h"
#include "IoCounts.h"
#include "entry/EntrySave.h"
#include "entry/EntryWriters.h"
#include "entry/SaleMarkOff.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "portfolio/Sorts.h"
#include "core/App.h"
#include "support/FakeShell.h"
#include "support/ScriptedPrompter.h"
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>

using namespace vemo;

namespace {

constexpr int Records = 100000;

struct SortedFile {
    QTemporaryDir dir;
    QByteArray content;
    ScriptedPrompter prompter;
    FakeShell shell;
    App app;

    SortedFile()
    {
        std::vector<EqyRecord> recs;
        recs.reserve(Records);
        for (int i = 0; i < Records; ++i) {
            EqyRecord r;
            r.Code = QStringLiteral("C%1").arg(i % 2000, 4, 10, QLatin1Char('0'));
            r.TranDate = QStringLiteral("%1%2%3").arg(1990 + i % 30).arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                             .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
            r.TranType = QStringLiteral("B");
            r.SeqNo = 1;
            r.Units = r.Holding = Money::fromInt(100 + i % 900);
            recs.push_back(r);
        }
        std::stable_sort(recs.begin(), recs.end(),
                         [](const EqyRecord& a, const EqyRecord& b) { return EquityKey(a) < EquityKey(b); });
        for (const EqyRecord& r : recs)
            content += r.encode();
        app.settings.DataPath = dir.path() + QStringLiteral("/");
        app.pf.PFNum = QStringLiteral(" 1");
        app.pf.PFName = QStringLiteral("Bench");
        app.pf.EqyFile = QStringLiteral("DORI1.EQY");
        app.prompter = &prompter;
        app.shell = &shell;
        app.hand.EntryOpen = true;
    }
    void reset() const
    {
        QFile f(dir.filePath(QStringLiteral("DORI1.EQY")));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
    }
};

SortedFile& file()
{
    static SortedFile f;
    return f;
}

void buyInMiddle(App& app)
{
    app.tran.TrType = QStringLiteral("B");
    app.tran.TrUnits = Money::fromInt(1000);
    app.tran.TrPrice = 1.25;
    app.tran.TrTotal = Money::fromInt(1250);
}

// The bytes written and the flushes made in each timed part, reported per run (MB_written,
// flushes).
void reportIo(benchmark::State& state, const vemo::bench::IoCounts& done)
{
    const double runs = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["MB_written"] = double(done.written) / runs / 1e6;
    state.counters["flushes"] = double(done.flushes) / runs;
}

// The whole SAVE of a buy of the code in the middle of the file.
void BM_SaveBuyInto100k(benchmark::State& state)
{
    SortedFile& f = file();
    vemo::bench::IoCounts io;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        buyInMiddle(f.app);
        EntryForm form;
        form.codeBox = QStringLiteral("C1000");
        form.dateBox = QStringLiteral("15/3/24");
        const vemo::bench::IoCounts start = vemo::bench::ioCounts();
        state.ResumeTiming();
        if (SaveEntry(f.app, form).outcome != SaveOutcome::Saved)
            vemo::CheckFailed(state, "save failed");
        state.PauseTiming();
        io += vemo::bench::ioCounts() - start;
        state.ResumeTiming();
    }
    reportIo(state, io);
}
CHECKED_BENCHMARK(BM_SaveBuyInto100k)->Unit(benchmark::kMillisecond);

// The SAVE of a sale of 1,000 units of the code in the middle of the file, marked off its
// oldest parcels.
void BM_SaveSaleFrom100k(benchmark::State& state)
{
    SortedFile& f = file();
    const SaleRequest sale{Money::fromInt(1000), QStringLiteral("20240315"), 0};
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        f.app.tran = TranBuffer{};
        f.app.tran.TrCode = QStringLiteral("C1000");
        f.app.tran.TrPrice = 2.0;
        f.app.tran.TrTotal = Money::fromInt(2000);
        std::vector<SaleParcel> parcels;
        ListBuys(f.app, f.app.tran.TrCode, sale.saleYmd, parcels);
        std::vector<Money> held;
        for (const SaleParcel& p : parcels)
            held.push_back(p.buy.Holding);
        const std::vector<Money> marks = AutoMarkOff(held, sale.unitsSold);
        state.ResumeTiming();
        if (SaveSale(f.app, sale, parcels, marks) != SaleSave::Saved)
            vemo::CheckFailed(state, "sale failed");
    }
}
CHECKED_BENCHMARK(BM_SaveSaleFrom100k)->Unit(benchmark::kMillisecond);

// Listing the parcels of one code: one pass that keeps only that code's records.
void BM_ListBuys100k(benchmark::State& state)
{
    SortedFile& f = file();
    f.reset();
    for (auto _ : state) {
        std::vector<SaleParcel> parcels;
        ListBuys(f.app, QStringLiteral("C1000"), QStringLiteral("20240315"), parcels);
        benchmark::DoNotOptimize(parcels.data());
    }
}
BENCHMARK(BM_ListBuys100k)->Unit(benchmark::kMillisecond);

// The sequence-number scan alone: it stops after the code.
void BM_SequenceScan100k(benchmark::State& state)
{
    SortedFile& f = file();
    f.reset();
    for (auto _ : state) {
        std::int16_t seq = 0;
        NextSequenceNo(f.app, QStringLiteral("C1000"), QStringLiteral("B"), QStringLiteral("20240315"), seq);
        benchmark::DoNotOptimize(seq);
    }
}
BENCHMARK(BM_SequenceScan100k)->Unit(benchmark::kMillisecond);

// The yardstick: one sort of the same file.
void BM_SortEquities100k(benchmark::State& state)
{
    SortedFile& f = file();
    vemo::bench::IoCounts io;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        const vemo::bench::IoCounts start = vemo::bench::ioCounts();
        state.ResumeTiming();
        SortEquities(f.app);
        state.PauseTiming();
        io += vemo::bench::ioCounts() - start;
        state.ResumeTiming();
    }
    reportIo(state, io);
}
BENCHMARK(BM_SortEquities100k)->Unit(benchmark::kMillisecond);

} // namespace
