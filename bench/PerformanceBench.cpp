// The performance report of 10,000 to 100,000 trades in 1,000 codes, its beginning holdings
// recalculated as at a past date, and the income report of as many dividends and deposits:
// names and prices come from maps read once and the period scan indexes the file by code once,
// so both should fit linear. Beside them the same equity records only read and summed.
#include "BenchPortfolio.h"
#include "EquityReadFloor.h"
#include "FloorCheck.h"
#include "ReportFloors.h"
#include "VariedTrades.h"
#include "portfolio/RecordFile.h"
#include "reports/Income.h"
#include "reports/Performance.h"
#include "reports/PeriodReport.h"
#include "print/ReportStyles.h"
#include "support/FakeShell.h"
#include "support/RecordFixtures.h"
#include "support/ScriptedPrompter.h"
#include "support/SelectedPortfolio.h"
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vemo;

namespace {

// The files of one made-up portfolio and the report state built from them. The constructor writes
// them all, so the benchmarks make it before their loops and time only the builds.
struct Portfolio : BenchPortfolio {
    Sheet grid;
    PeriodReport rep;

    explicit Portfolio(int trades)
    {
        FileError unread;
        LoadReportFonts(app.repStyle, app.print, &unread);
        std::vector<EqyRecord> eqy;
        std::vector<AsxRecord> names;
        std::vector<DivRecord> divs;
        std::vector<DepRecord> deps;
        QByteArray prices, beginPrices;
        // 10,000 trades give 10 a code and 100,000 give 100, with 1,000 codes either way. At least
        // 1, since the loop divides by it.
        const int perCode = std::max(1, trades / 1000);
        bench::VariedTrades v;
        for (int i = 0; i < trades; ++i) {
            const QByteArray code = QStringLiteral("C%1").arg(i / perCode, 4, 10, QLatin1Char('0')).toLatin1();
            // A sale closes the trade just before it, so the first trade of a code is never one:
            // with 10 a code, trade 7 sells parcel 6, but trade 70 opens C0007 and is a buy. Sales
            // are at least seven trades apart, so the row before a sale is a buy.
            const bool sold = i % 7 == 0 && i % perCode != 0;
            // Parcels bought before and during the period, some of them sold in it; each trade
            // with its own dates, units and amounts.
            if (sold) {
                // A reference into the vector: everything needed from it is read before the
                // push_back below, which may move the rows.
                const EqyRecord& parcel = eqy.back();
                // The sale carries the number its parcel was given, i - 1.
                EqyRecord s = vemo::testing::eqyRow(code, "", "S", 0, 0, 0, 0, 0, std::int16_t(i - 1));
                // January 2004 falls between the two price dates and after every purchase, the
                // latest of which are in November 2003.
                s.TranDate = QStringLiteral("200401%1").arg(1 + v.pick(28), 2, 10, QLatin1Char('0'));
                s.BuyDate = parcel.TranDate;
                s.Units = parcel.Units;
                s.TotalCost = v.amount(50000);
                s.BuyCost = parcel.TotalCost;
                s.Gain = s.TotalCost - s.BuyCost;
                eqy.push_back(s);
            } else {
                const bool partSold = (i + 1) % 7 == 0;
                EqyRecord b = vemo::testing::eqyRow(code, "", "B", 0, 0, 0, v.price(), 0, std::int16_t(i));
                // Two buys in three date from before the period, the third from inside it.
                b.TranDate = i % 3 ? v.date(1990, 2002) : QStringLiteral("200311%1").arg(1 + v.pick(28), 2, 10, QLatin1Char('0'));
                v.trade(b);
                // Set after v.trade, as it copies the units. Parcel 6 holds nothing because trade
                // 7 sells all its units.
                b.Holding = partSold ? Money{} : b.Units;
                eqy.push_back(b);
            }
            // Once a code, at its first trade: one name and a separately drawn price for each
            // list, so the two prices of a code can differ.
            if (i % perCode == 0) {
                names.push_back(vemo::testing::asx(code, "A security"));
                beginPrices += code + "," + QByteArray::number(v.price(), 'f', 3) + "\r\n";
                prices += code + "," + QByteArray::number(v.price(), 'f', 3) + "\r\n";
            }
            DivRecord d;
            d.Code = QString::fromLatin1(code);
            d.TranDate = QStringLiteral("2003%1%2").arg(7 + v.pick(6), 2, 10, QLatin1Char('0')).arg(1 + v.pick(28), 2, 10, QLatin1Char('0'));
            d.TranType = QStringLiteral("D");
            d.Franked = v.amount(2000);
            d.Unfranked = v.pick(3) == 0 ? v.amount(500) : Money{};
            // The credit on a dividend franked at a 30% company tax rate, 30/70 of it: 70.00
            // franked carries 30.00. Multiplied before dividing, as 3 / 7 alone is 0 in integers.
            d.ImputedCredit = Money::fromRaw(d.Franked.raw() * 3 / 7);
            divs.push_back(d);
            // One deposit to ten trades, ten to a code: trades 0, 10 to 90 all go to TD0.
            if (i % 10 == 0) {
                DepRecord p;
                p.Code = QStringLiteral("TD%1").arg(i / 100);
                p.TranDate = QStringLiteral("20030901");
                p.IntReceived = v.amount(1000);
                deps.push_back(p);
            }
        }
        vemo::testing::writeRecords(data + QStringLiteral("DORI1.EQY"), eqy);
        vemo::testing::writeRecords(data + QStringLiteral("DORI1.DIV"), divs);
        vemo::testing::writeRecords(data + QStringLiteral("DORI1.DEP"), deps);
        vemo::testing::writeRecords(data + QStringLiteral("ASXCodes.lst"), names);
        // Each file closes at the end of its turn, which flushes it before a report can read it.
        // The names must match those given to rep below.
        for (const auto& [list, text] : {std::pair{"01JUL03.mv", &beginPrices}, std::pair{"31MAR04.mv", &prices}}) {
            QFile f(data + QString::fromLatin1(list));
            f.open(QIODevice::WriteOnly);
            f.write(*text);
        }
        rep.BeginPriceFile = QStringLiteral("01JUL03.mv");
        rep.EndPriceFile = QStringLiteral("31MAR04.mv");
        rep.BeginPriceDate = QStringLiteral("1/7/03");
        rep.EndPriceDate = QStringLiteral("31/3/04");
    }

    // Clears the grid and the build state first, so that every pass of a timed loop starts afresh
    // instead of on the last pass's result. RepPerform follows from the key, so one portfolio can
    // serve either report.
    void build(const char* key, void (*builder)(PeriodReportBuild&))
    {
        app.report.RepKey = QString::fromLatin1(key);
        app.report.RepPerform = app.report.RepKey == QLatin1String("Perform");
        grid.clear();
        rep.build = PeriodBuildState{};
        PeriodReportBuild b{app, grid, rep};
        builder(b);
    }
};

void BM_Performance(benchmark::State& state)
{
    Portfolio p(int(state.range(0)));
    for (auto _ : state)
        p.build("Perform", ShowPerform);
    state.SetComplexityN(state.range(0));
}

// The income report's floor: the same files read and the same cells written directly.
void incomeFloor(Portfolio& p, floors::Grid& grid)
{
    // The floor is told which of the six dividend columns are switched on (flag 1), so that it
    // writes the same ones as the report.
    std::array<bool, 6> included{};
    for (size_t k = 0; k < included.size(); ++k)
        included[k] = p.app.pf.ExtDivHeads[k].flag == 1;
    floors::incomeReport(p.data.toStdString(), p.app.pf.DivFile.trimmed().toStdString(),
                         p.app.pf.DepFile.trimmed().toStdString(), included, grid);
}

void BM_Income(benchmark::State& state)
{
    Portfolio p(int(state.range(0)));
    for (auto _ : state)
        p.build("PFIncome", ShowPFIncome);
    state.SetComplexityN(state.range(0));
    // After the timed loop, so neither the extra build nor the floor's run adds to the report's
    // time.
    CompareWithFloor(state, p.grid, [&] { p.build("PFIncome", ShowPFIncome); },
                     [&](floors::Grid& g) { incomeFloor(p, g); });
}

void BM_IncomeFloor(benchmark::State& state)
{
    // The same portfolio as BM_Income's at each size, so the two times can be set side by side.
    Portfolio p(int(state.range(0)));
    floors::Grid grid;
    for (auto _ : state)
        incomeFloor(p, grid);
    state.SetComplexityN(state.range(0));
}

} // namespace

// Three sizes, for the complexity fit to have a curve to work on.
BENCHMARK(BM_Performance)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
FLOOR_BENCHMARK(BM_Income, 500)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_IncomeFloor)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
// The floor: the equity records read and their costs summed, nothing shown.
BENCHMARK(BM_ReadAndSum<Portfolio>)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
