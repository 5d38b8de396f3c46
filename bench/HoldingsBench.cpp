// The holdings report and the revaluation report at 10,000 to 100,000 trades in 500 codes,
// each trade with its own date, units, price, charges and holder number, a third of the
// parcels bought by instalments, with a code list, two price lists, options
// and deposits. Names and prices come from maps read once and each parcel's instalments
// from one index of the file, so both should fit linear; beside them the same records only
// read and summed.
#include "BenchPortfolio.h"
#include "EquityReadFloor.h"
#include "FloorCheck.h"
#include "HoldingsFloor.h"
#include "VariedTrades.h"
#include "reports/Holdings.h"
#include "portfolio/RecordFile.h"
#include "core/App.h"
#include "core/Format.h"
#include "support/FakeShell.h"
#include "support/RecordFixtures.h"
#include "support/ScriptedPrompter.h"
#include "support/SelectedPortfolio.h"
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vemo;

namespace {

constexpr int Codes = 500;

struct Portfolio : BenchPortfolio {
    Sheet grid;
    PeriodReport report;

    explicit Portfolio(int trades)
    {
        app.settings.PriceFmtNeg = SetPriceFormats(false).PriceFmtNeg;
        app.report.RepDate = QStringLiteral("5/7/04");

        std::vector<EqyRecord> eqy;
        std::vector<AsxRecord> names;
        QByteArray prices, beginPrices;
        const int perCode = std::max(3, trades / Codes);
        bench::VariedTrades v;
        for (int i = 0; i < trades; ++i) {
            const QByteArray code = QStringLiteral("C%1").arg(i / perCode, 4, 10, QLatin1Char('0')).toLatin1();
            const int k = i % perCode;
            // Buy, first instalment, its second instalment, in turn.
            const char* type = k % 3 == 0 ? "B" : k % 3 == 1 ? "1" : "2";
            const int seq = k / 3;
            EqyRecord r = vemo::testing::eqyRow(code, "", type, 0, 0, 0, v.price(), 0, std::int16_t(seq));
            r.TranDate = v.date(1990, 2003);
            v.trade(r);
            r.GSTPaid = v.gstOf(r.Charges);
            r.SrnNo = v.holder();
            if (*type == '2') {
                // The second instalment of the first one before it, mostly on its units.
                r.BuyDate = eqy.back().TranDate;
                if (v.pick(4) != 0)
                    r.Units = eqy.back().Units;
            } else {
                r.Holding = v.pick(5) == 0 ? Money::fromRaw(r.Units.raw() / 2) : r.Units;
            }
            eqy.push_back(r);
            if (k == 0) {
                names.push_back(vemo::testing::asx(code, "A security"));
                beginPrices += code + "," + QByteArray::number(v.price(), 'f', 3) + "\r\n";
                prices += code + "," + QByteArray::number(v.price(), 'f', 3) + "\r\n";
            }
        }
        vemo::testing::writeRecords(data + QStringLiteral("DORI1.EQY"), eqy);
        vemo::testing::writeRecords(data + QStringLiteral("ASXCodes.lst"), names);
        for (const auto& [list, text] : {std::pair{"05JAN04.mv", &beginPrices}, std::pair{"05JUL04.mv", &prices}}) {
            QFile f(data + QString::fromLatin1(list));
            f.open(QIODevice::WriteOnly);
            f.write(*text);
        }
        std::vector<OptRecord> opt(size_t(trades / 10));
        for (size_t i = 0; i < opt.size(); ++i) {
            opt[i].Code = QStringLiteral("K%1").arg(i / 10, 4, 10, QLatin1Char('0'));
            opt[i].OptKind = QStringLiteral("CB");
            opt[i].Contracts = Money::fromInt(10);
            opt[i].OpenContracts = Money::fromInt(i % 2 ? 10 : 6);
            // A premium a contract and charges, their total and its average, as a purchase
            // saves them.
            opt[i].ContractPrice = Money::fromRaw(std::int64_t(1 + v.pick(100000)) * 100);
            opt[i].Charges = v.charges();
            opt[i].TotalCost = bench::VariedTrades::costOf(opt[i].Contracts, float(opt[i].ContractPrice.toDouble()),
                                                   opt[i].Charges);
            opt[i].AveContract = float(opt[i].TotalCost.toDouble() / opt[i].Contracts.toDouble());
        }
        vemo::testing::writeRecords(data + QStringLiteral("DORI1.OPT"), opt);
        std::vector<DepRecord> dep(size_t(trades / 10));
        for (size_t i = 0; i < dep.size(); ++i) {
            dep[i].Code = QStringLiteral("TD%1").arg(i / 10);
            dep[i].TranDate = QStringLiteral("20040101");
            dep[i].DepAmount = v.amount(100000);
            // Interest records among the placements: left in the deposit, or paid into a bank.
            if (i % 3 == 1) {
                dep[i].TranType = QStringLiteral("I");
                dep[i].DepAmount = Money{};
                dep[i].IntReceived = v.amount(500);
                dep[i].DepCosts = v.amount(20);
                dep[i].GSTPaid = v.amount(2);
                if (i % 2 == 0)
                    dep[i].BankAcct = QStringLiteral("1");
            }
        }
        vemo::testing::writeRecords(data + QStringLiteral("DORI1.DEP"), dep);
        report.BeginPriceFile = QStringLiteral("05JAN04.mv");
        report.BeginPriceYmd = QStringLiteral("20040105");
        report.EndPriceFile = QStringLiteral("05JUL04.mv");
    }

    void build(bool reval)
    {
        app.report.RepHoldings = !reval;
        app.report.RepReval = reval;
        grid.clearContents();
        grid.setMaxRow(1);
        report.build = PeriodBuildState{};
        PeriodReportBuild b{app, grid, report};
        ShowCurrHold(b);
    }
};

// The reports' floors: the same files read and the same cells written directly.
void holdingsFloor(Portfolio& p, floors::Grid& grid)
{
    floors::holdingsReport(p.data.toStdString(), p.app.pf.EqyFile.trimmed().toStdString(),
                           p.app.pf.OptFile.trimmed().toStdString(), p.app.pf.DepFile.trimmed().toStdString(), grid);
}

void revaluationFloor(Portfolio& p, floors::Grid& grid)
{
    floors::revaluationReport(p.data.toStdString(), p.app.pf.EqyFile.trimmed().toStdString(),
                              p.report.BeginPriceFile.toStdString(), p.report.EndPriceFile.toStdString(),
                              p.report.BeginPriceYmd.toStdString(), grid);
}

void BM_Holdings(benchmark::State& state)
{
    Portfolio p(int(state.range(0)));
    for (auto _ : state)
        p.build(false);
    state.SetComplexityN(state.range(0));
    CompareWithFloor(state, p.grid, [&] { p.build(false); }, [&](floors::Grid& g) { holdingsFloor(p, g); });
}

void BM_HoldingsFloor(benchmark::State& state)
{
    Portfolio p(int(state.range(0)));
    floors::Grid grid;
    for (auto _ : state)
        holdingsFloor(p, grid);
    state.SetComplexityN(state.range(0));
}

void BM_Revaluation(benchmark::State& state)
{
    Portfolio p(int(state.range(0)));
    for (auto _ : state)
        p.build(true);
    state.SetComplexityN(state.range(0));
    CompareWithFloor(state, p.grid, [&] { p.build(true); }, [&](floors::Grid& g) { revaluationFloor(p, g); });
}

void BM_RevaluationFloor(benchmark::State& state)
{
    Portfolio p(int(state.range(0)));
    floors::Grid grid;
    for (auto _ : state)
        revaluationFloor(p, grid);
    state.SetComplexityN(state.range(0));
}

} // namespace

FLOOR_BENCHMARK(BM_Holdings, 500)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_HoldingsFloor)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
FLOOR_BENCHMARK(BM_Revaluation, 500)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_RevaluationFloor)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
// The floor: the equity records read and their costs summed, nothing shown.
BENCHMARK(BM_ReadAndSum<Portfolio>)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
