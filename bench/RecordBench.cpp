// Reading and sorting a share-transaction file of 100,000 records.
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "portfolio/Sorts.h"
#include "core/App.h"
#include "support/FakeShell.h"
#include "support/ScriptedPrompter.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

using namespace vemo;

namespace {

// Also the count a complete read must return, and the items per round from which the throughput is
// worked out.
constexpr int Records = 100000;

// A realistic mix: 2,000 codes, purchases and sales over 20 years, in random order.
QByteArray shareFile()
{
    // A fixed seed, so that each run gets the same records in the same order and its times can be
    // compared with another's.
    std::mt19937 rng(7);
    QByteArray bytes;
    bytes.reserve(qsizetype(Records) * EqyRecord::Length);
    for (int i = 0; i < Records; ++i) {
        EqyRecord r;
        r.Code = QStringLiteral("C%1").arg(rng() % 2000, 4, 10, QLatin1Char('0'));
        // Years 1990 to 2009 and days 1 to 28, so that the date exists in whichever month is
        // drawn.
        const QString date = QStringLiteral("%1%2%3").arg(1990 + rng() % 20).arg(1 + rng() % 12, 2, 10, QLatin1Char('0'))
                                 .arg(1 + rng() % 28, 2, 10, QLatin1Char('0'));
        // About one record in three is a sale; a purchase leaves BuyDate empty.
        const bool sale = rng() % 3 == 0;
        r.TranType = sale ? QStringLiteral("S") : QStringLiteral("B");
        r.TranDate = date;
        r.BuyDate = sale ? date : QString();
        r.SeqNo = std::int16_t(1 + rng() % 12);
        r.Details = QStringLiteral("Transaction %1").arg(i);
        r.Units = Money::fromInt(rng() % 10000);
        r.Holding = r.Units;
        r.UnitPrice = float(rng() % 10000) / 100.0f;
        // Widened before the multiplication: rng() goes up to 4,294,967,295, and a hundred times
        // that needs more than 32 bits.
        r.TotalCost = Money::fromRaw(std::int64_t(rng()) * 100);
        r.Broker = QStringLiteral("BRK");
        bytes += r.encode();
    }
    return bytes;
}

struct Files {
    QTemporaryDir dir;
    QByteArray content = shareFile();
    QString path() const { return dir.filePath(QStringLiteral("DORI1.EQY")); }
    // Puts the shuffled content back whatever a benchmark did to the file; f closes on return, so
    // the bytes are written out before the path is opened again.
    void reset() const
    {
        QFile f(path());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
    }
};

Files& files()
{
    // Made at first use and shared by the benchmarks, so the records are generated once; the
    // folder goes at program exit.
    static Files f;
    return f;
}

void BM_ReadAllShareRecords(benchmark::State& state)
{
    files().reset();
    const RecordFile<EqyRecord> file(files().path());
    for (auto _ : state) {
        std::vector<EqyRecord> all;
        if (file.readAll(all) || all.size() != size_t(Records))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(all.data());
    }
    state.SetItemsProcessed(state.iterations() * Records);
}
BENCHMARK(BM_ReadAllShareRecords)->Unit(benchmark::kMillisecond);

// Reading the file and writing it back once: the yardstick for the sort.
void BM_ReadAndRewriteShareRecords(benchmark::State& state)
{
    // One reset is enough here: each round writes back the records it has just read.
    files().reset();
    const RecordFile<EqyRecord> file(files().path());
    for (auto _ : state) {
        std::vector<EqyRecord> all;
        if (file.readAll(all) || file.rewrite(all))
            state.SkipWithError("read or write failed");
    }
    state.SetItemsProcessed(state.iterations() * Records);
}
BENCHMARK(BM_ReadAndRewriteShareRecords)->Unit(benchmark::kMillisecond);

void BM_SortEquities(benchmark::State& state)
{
    FakeShell shell;
    ScriptedPrompter prompter;
    App app;
    app.shell = &shell;
    app.prompter = &prompter;
    app.settings.DataPath = files().dir.path();
    // Must stay the name used in Files::path(), or the sort would not work on the file that
    // reset() writes.
    app.pf.EqyFile = QStringLiteral("DORI1.EQY");
    for (auto _ : state) {
        state.PauseTiming();
        files().reset();  // each round sorts the shuffled file
        state.ResumeTiming();
        if (SortEquities(app))
            state.SkipWithError("sort failed");
    }
    state.SetItemsProcessed(state.iterations() * Records);
}
BENCHMARK(BM_SortEquities)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
