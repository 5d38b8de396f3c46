// The portfolio status of a period over 10,000 to 100,000 share sales, option closings and
// dividends in a code for every hundred, and the options status over as many option records:
// a sales graph item is found through a map and names and prices come from maps read once, so
// both should fit linear. Beside them the same equity records only read and summed.
#include "BenchPortfolio.h"
#include "EquityReadFloor.h"
#include "FloorCheck.h"
#include "StatusFloor.h"
#include "VariedTrades.h"
#include "reports/ClassicStatus.h"
#include "reports/OptionsStatus.h"
#include "reports/PositionReport.h"
#include "core/App.h"
#include "core/Format.h"
#include "support/FakeShell.h"
#include "support/RecordFixtures.h"
#include "support/ScriptedPrompter.h"
#include "support/SelectedPortfolio.h"
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <array>
#include <string>

using namespace vemo;

namespace {

// Writes a data folder whose share, option and dividend files each hold `trades` records over the
// same codes, with one name and one price per code. All of it is done in the constructor, which
// the benchmarks here run before their timed loops.
struct Portfolio : BenchPortfolio {

    explicit Portfolio(int trades)
    {
        const PriceFormats f = SetPriceFormats(false);
        app.settings.PriceFmt3 = f.PriceFmt3;
        app.settings.PriceFmtNeg = f.PriceFmtNeg;

        std::vector<EqyRecord> eqy;
        std::vector<OptRecord> opts;
        std::vector<DivRecord> divs;
        std::vector<AsxRecord> names;
        QByteArray prices;
        bench::VariedTrades v;
        static const char* const kinds[] = {"CB", "PB", "WC", "WP", "CS", "PX", "WX", "EC"};
        for (int i = 0; i < trades; ++i) {
            // A hundred trades in a row share a code: trades 0 to 99 are C0000, and 100,000 trades
            // end at C0999, so four digits are enough.
            const QByteArray code = QStringLiteral("C%1").arg(i / 100, 4, 10, QLatin1Char('0')).toLatin1();
            EqyRecord s = vemo::testing::eqyRow(code, "20040101", i % 2 ? "S" : "B", 0, 0, 0);
            v.trade(s);
            s.BuyCost = v.amount(100000);
            // Worked out after BuyCost is set, so that the gain agrees with the record's own
            // amounts.
            s.Gain = s.TotalCost - s.BuyCost;
            s.SrnNo = v.holder();
            eqy.push_back(s);

            OptRecord o;
            o.Code = QString::fromLatin1(code);
            o.TranDate = QStringLiteral("20040210");
            o.OptKind = QString::fromLatin1(kinds[i % 8]);
            o.Contracts = Money::fromInt(3);
            // Of every sixteen records the first four, one each of CB, PB, WC and WP, keep 2 of 3
            // contracts open; records 8 to 11 have the same kinds with none open, so both cases of
            // a kind occur.
            o.OpenContracts = Money::fromInt(i % 16 < 4 ? 2 : 0);
            o.UnitsPerContract = Money::fromInt(1000);
            o.TotalCost = v.amount(5000);
            o.AveContract = float(v.pick(100000)) / 100.0f;
            o.BuyCost = v.amount(5000);
            o.ProfitLoss = o.TotalCost - o.BuyCost;
            opts.push_back(o);

            divs.push_back(vemo::testing::dividend(code.constData(), "20030815", v.amount(2000).toDouble(),
                                                   v.amount(500).toDouble()));
            // True at the first trade of each code, so 10,000 trades give 100 names and 100
            // prices.
            if (i % 100 == 0) {
                names.push_back(vemo::testing::asx(code.constData(), "A security"));
                prices += code + "," + QByteArray::number(v.price(), 'f', 3) + "\r\n";
            }
        }
        vemo::testing::writeRecords(data + QStringLiteral("DORI1.EQY"), eqy);
        vemo::testing::writeRecords(data + QStringLiteral("DORI1.OPT"), opts);
        vemo::testing::writeRecords(data + QStringLiteral("DORI1.DIV"), divs);
        vemo::testing::writeRecords(data + QStringLiteral("ASXCodes.lst"), names);
        // BM_OptionsStatus asks for its prices by this name. The file closes when the constructor
        // returns, so its lines are written out before a report reads them.
        QFile list(data + QStringLiteral("05JUL04.mv"));
        list.open(QIODevice::WriteOnly);
        list.write(prices);
    }
};

// The classic status's floor: the same files read and the same cells written directly.
void classicStatusFloor(Portfolio& p, floors::Grid& grid)
{
    // The floor knows nothing of the program's types, so the headings and file names are handed
    // over as plain strings; an extended amount is included just when its flag is 1.
    std::array<std::string, 6> heads;
    std::array<bool, 6> included{};
    for (size_t k = 0; k < heads.size(); ++k) {
        heads[k] = p.app.pf.ExtDivHeads[k].heading.toStdString();
        included[k] = p.app.pf.ExtDivHeads[k].flag == 1;
    }
    floors::classicStatus(p.data.toStdString(), p.app.pf.EqyFile.trimmed().toStdString(),
                          p.app.pf.OptFile.trimmed().toStdString(), p.app.pf.DivFile.trimmed().toStdString(),
                          heads, included, grid);
}

void BM_ClassicStatus(benchmark::State& state)
{
    Portfolio p(int(state.range(0)));
    Sheet grid;
    GraphItems sales, dividends;
    bool noData = false;
    // Shared by the timed loop and the comparison after it, so that the cells checked come from
    // the same steps that are timed. Clearing the grid is part of the time.
    const auto build = [&] {
        grid.clear();
        StatusRun run{p.app, grid, sales, dividends, noData};
        ShowClassicStatus(run);
    };
    for (auto _ : state)
        build();
    state.SetComplexityN(state.range(0));
    CompareWithFloor(state, grid, build, [&](floors::Grid& g) { classicStatusFloor(p, g); });
}

// Times the floor alone over a portfolio built the same way; its cells are compared in
// BM_ClassicStatus.
void BM_ClassicStatusFloor(benchmark::State& state)
{
    Portfolio p(int(state.range(0)));
    floors::Grid grid;
    for (auto _ : state)
        classicStatusFloor(p, grid);
    state.SetComplexityN(state.range(0));
}

void BM_OptionsStatus(benchmark::State& state)
{
    Portfolio p(int(state.range(0)));
    Sheet grid;
    PositionReport rep(p.app, grid);
    rep.MVFile = QStringLiteral("05JUL04.mv");
    for (auto _ : state) {
        // Each round starts from an emptied sheet of ten columns and one row and an empty graph,
        // so that it does not add to what an earlier round left.
        grid.clear();
        grid.setMaxCol(10);
        grid.setMaxRow(1);
        rep.graph.clear();
        ShowOptStatus(rep);
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

FLOOR_BENCHMARK(BM_ClassicStatus, 500)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
// The same sizes as the report above, so that their times can be set side by side.
BENCHMARK(BM_ClassicStatusFloor)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_OptionsStatus)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
// The floor: the equity records read and their costs summed, nothing shown.
BENCHMARK(BM_ReadAndSum<Portfolio>)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
