// A price list as its window handles it, at 10,000 to 100,000 codes: open, sort by kind and
// code, and save; the prices of a whole report read once into a map against one look-up
// per code; a text price file read once for every code of an update against one reading of
// the file per code; one day's close found in a long MetaStock data file; and the closes of
// every security of a MetaStock folder of thousands (MASTER, EMASTER and XMASTER), against a
// direct reading of each data file for its day. Each reports its fitted complexity: open,
// save, the maps and the MetaStock reads linear, the sort n log n, the readings per code
// quadratic.
#include "BenchCheck.h"
#include "marketvalues/PriceListSheet.h"
#include "marketvalues/PriceLists.h"
#include "marketvalues/TextPriceFiles.h"
#include "marketvalues/metastock/MsFormat.h"
#include "core/Format.h"
#include "core/Sheet.h"
#include "marketvalues/MetaStockList.h"
#include "marketvalues/MetaStockFixture.h"
#include "support/ScriptedPrompter.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <random>

using namespace vemo;

namespace {

struct PriceList {
    QTemporaryDir dir;
    QStringList codes;
    QString name = QStringLiteral("05Jan04.mv");
    Sheet grid;

    explicit PriceList(int n)
    {
        std::mt19937 rng(17);
        std::vector<std::pair<QString, QString>> lines;
        for (int i = 0; i < n; ++i) {
            codes << QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0'));
            lines.emplace_back(codes.back(), QStringLiteral("%1.%2").arg(rng() % 100).arg(rng() % 100, 2, 10, QLatin1Char('0')));
        }
        std::shuffle(lines.begin(), lines.end(), rng);
        WriteMarketValueList(path(), lines);
        SetUpPriceSheet(grid, SheetFont{});
    }
    QString path() const { return QDir(dir.path()).filePath(name); }
};

void BM_PriceListOpen(benchmark::State& state)
{
    PriceList l(int(state.range(0)));
    for (auto _ : state)
        LoadPriceList(l.path(), l.grid);
    state.SetComplexityN(state.range(0));
}

void BM_PriceListSort(benchmark::State& state)
{
    PriceList l(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        LoadPriceList(l.path(), l.grid);
        state.ResumeTiming();
        SortPriceSheet(l.grid);
    }
    state.SetComplexityN(state.range(0));
}

void BM_PriceListSave(benchmark::State& state)
{
    PriceList l(int(state.range(0)));
    LoadPriceList(l.path(), l.grid);
    for (auto _ : state)
        WriteMarketValueList(l.path(), PriceLinesOfSheet(l.grid).lines);
    state.SetComplexityN(state.range(0));
}

// A report's prices: the list read once, then every code from the map.
void BM_ReportPricesFromMap(benchmark::State& state)
{
    PriceList l(int(state.range(0)));
    for (auto _ : state) {
        const CodeValues prices = ReadMarketValueList(l.dir.path(), l.name);
        Money total;
        for (const QString& c : l.codes)
            total += prices.value(c);
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(state.range(0));
}

// The same with one look-up (one read of the list) per code: what the map replaces.
void BM_ReportPricesPerCode(benchmark::State& state)
{
    PriceList l(int(state.range(0)));
    for (auto _ : state) {
        Money total;
        for (const QString& c : l.codes)
            total += LookupMarketValue(l.dir.path(), c, l.name);
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(state.range(0));
}

// A comma price file of n codes, and the codes of an update in another order.
struct TextPriceFile {
    QTemporaryDir dir;
    QStringList codes;
    explicit TextPriceFile(int n)
    {
        std::mt19937 rng(5);
        QByteArray text;
        for (int i = 0; i < n; ++i) {
            codes << QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0'));
            text += codes.back().toLatin1() + ",Name " + QByteArray::number(i) + "," + QByteArray::number(rng() % 10000) + "\r\n";
        }
        std::shuffle(codes.begin(), codes.end(), rng);
        QFile f(path());
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    QString path() const { return QDir(dir.path()).filePath(QStringLiteral("prices.csv")); }
};

// The file read once, then every code from the map.
void BM_TextPricesReadOnce(benchmark::State& state)
{
    TextPriceFile t(int(state.range(0)));
    for (auto _ : state) {
        const TextPrices p = ReadSeparatedPrices(t.path(), TextLayout::Comma, 3, 1, 3, 100);
        Money total;
        for (const QString& c : t.codes)
            total += p.of(c);
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(state.range(0));
}

// The direct way the map replaces: the file read from its start for each code until its line.
void BM_TextPricesPerCode(benchmark::State& state)
{
    TextPriceFile t(int(state.range(0)));
    for (auto _ : state) {
        Money total;
        for (const QString& c : t.codes) {
            QFile f(t.path());
            f.open(QIODevice::ReadOnly);
            QTextStream in(&f);
            while (!in.atEnd()) {
                const QStringList fields = in.readLine().split(QLatin1Char(','));
                if (fields.size() == 3 && fields[0].trimmed().toUpper() == c) {
                    total += ValMoney(fields[2]);
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(state.range(0));
}

// One day's close in a MetaStock data file of n days, the day asked for near the end.
void BM_MetaStockCloseOnDate(benchmark::State& state)
{
    QTemporaryDir dir;
    vemo::test::MsSecurity sec{"ABC", 1, 7, {}};
    QDate d(1990, 1, 1);
    for (int i = 0; i < state.range(0); ++i, d = d.addDays(1))
        sec.days.push_back({d.year() * 10000 + d.month() * 100 + d.day(), 1.0 + i % 100});
    const QString path = QDir(dir.path()).filePath(QStringLiteral("F1.DAT"));
    vemo::test::writeFile(path, vemo::test::dataBytes(sec));
    const int wanted = sec.days[sec.days.size() - 3].ymd;
    for (auto _ : state)
        benchmark::DoNotOptimize(ms::ReadCloseOnDate(path, 7, wanted, QDate(2200, 1, 1)).close);
    state.SetComplexityN(state.range(0));
}

// A MetaStock folder of n securities with a year of days each: the first 255 in MASTER and
// EMASTER (F1..F255.DAT), the rest in XMASTER (F256.. .MWD), every one listed for the update.
struct MsFolder {
    QTemporaryDir dir;
    QString folder;
    std::vector<vemo::test::MsSecurity> secs;
    std::vector<std::pair<QString, QStringList>> rows;
    static constexpr int Days = 260;
    static constexpr int Wanted = 20041228;

    explicit MsFolder(int n)
    {
        using namespace vemo::test;
        folder = QDir(dir.path()).filePath(QStringLiteral("P")) + QLatin1Char('/');
        QDate d(2004, 1, 1);
        std::vector<int> days;
        while (int(days.size()) < Days) {
            if (d.dayOfWeek() < 6)
                days.push_back(d.year() * 10000 + d.month() * 100 + d.day());
            d = d.addDays(1);
        }
        std::vector<MsSecurity> low, high;
        for (int i = 1; i <= n; ++i) {
            MsSecurity s{QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0')).toLatin1(), i, 7, {}};
            for (std::size_t k = 0; k < days.size(); ++k)
                s.days.push_back({days[k], 1.0 + double((i + int(k)) % 400) / 8});
            writeFile(folder + dataFileName(s, i > 255), dataBytes(s));
            (i <= 255 ? low : high).push_back(s);
            rows.emplace_back(QString::fromLatin1(s.symbol), QStringList{folder});
            s.days.clear();
            secs.push_back(s);
        }
        writeFile(folder + QStringLiteral("MASTER"), masterBytes(low));
        writeFile(folder + QStringLiteral("EMASTER"), emasterBytes(low));
        if (!high.empty())
            writeFile(folder + QStringLiteral("XMASTER"), xmasterBytes(high));
    }
};

// The update's reading of the folder: opened once, every security's close of the day, each
// rounded once to the price the list writes.
void BM_MetaStockFolderCloses(benchmark::State& state)
{
    MsFolder f(int(state.range(0)));
    ScriptedPrompter prompter;
    MetaStockState ms;
    InitMsfl(prompter, ms.library);
    ms.library.SetToday(QDate(2005, 1, 1));
    for (auto _ : state) {
        const auto closes = ReadMetaStockCloses(ms, prompter, f.rows, MsFolder::Wanted, f.dir.path());
        const auto priced = std::count_if(closes.begin(), closes.end(),
                                          [](const std::optional<double>& c) { return c && ShownPriceOf(*c); });
        if (priced != std::ptrdiff_t(closes.size()) || !ms.ReadProblems.isEmpty())
            vemo::CheckFailed(state, "a security was not priced");
    }
    state.SetComplexityN(state.range(0));
}

// The same work done directly: each data file read whole and its records searched from the
// newest for the day, with nothing checked.
void BM_MetaStockFolderClosesDirect(benchmark::State& state)
{
    MsFolder f(int(state.range(0)));
    const double wanted = MsFolder::Wanted - 19000000;
    for (auto _ : state) {
        int found = 0;
        for (const vemo::test::MsSecurity& s : f.secs) {
            QFile file(f.folder + vemo::test::dataFileName(s, s.fileNumber > 255));
            file.open(QIODevice::ReadOnly);
            const QByteArray d = file.readAll();
            const auto* b = reinterpret_cast<const unsigned char*>(d.constData());
            for (qsizetype at = d.size() - 28; at >= 28; at -= 28)
                if (ms::MbfToDouble(b + at) == wanted) {
                    found += ms::MbfToDouble(b + at + 16) > 0;
                    break;
                }
        }
        if (found != int(f.secs.size()))
            vemo::CheckFailed(state, "a security was not found");
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_PriceListOpen)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PriceListSort)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PriceListSave)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ReportPricesFromMap)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ReportPricesPerCode)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TextPricesReadOnce)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TextPricesPerCode)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_MetaStockCloseOnDate)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond)->Complexity();
CHECKED_BENCHMARK(BM_MetaStockFolderCloses, 2000)->Arg(2000)->Arg(6000)->Arg(20215)->Unit(benchmark::kMillisecond)->Complexity();
CHECKED_BENCHMARK(BM_MetaStockFolderClosesDirect, 2000)->Arg(2000)->Arg(6000)->Arg(20215)->Unit(benchmark::kMillisecond)->Complexity();
