// The year's choice between the indexation and the discount method: a financial year of 1,000,
// 5,000 and 100,000 sales with a loss, of one ratio (one purchase sold in many trades, every
// indexed gain the same part of its gain) and of varied ratios (each parcel its own purchase
// date, cost and price). The choice alone (ChooseIndexation, as the report feeds it) and the
// realised report over an equity file of that year, each with its peak memory beyond what the
// process held before ("peak_MiB"); the choice also says whether it proved its set the best
// ("proven"), how far below each row's own lower figure its year's net is ("below_rows",
// in dollars) and how far above a floor under every choice ("above_floor", in dollars: the
// rows packed into the losses fractionally); both say how many rows were indexed
// ("indexed_rows"). The goal: within a second and 100 MB for a year of 5,000 sales of any
// shape.
#include "BenchPortfolio.h"
#include "Measure.h"
#include "adjust/IndexedGain.h"
#include "reports/CapitalGains.h"
#include "reports/PeriodReport.h"
#include "portfolio/Records.h"
#include "support/RecordFixtures.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <random>

using namespace vemo;

namespace {

enum Shape { OneRatio, VariedRatios };

// A made-up index number of a quarter from 1986 to 1999, rising as the CPI did (about 75 to
// 123), to one decimal.
float quarterIndex(int year, int quarter)
{
    const int q = (year - 1986) * 4 + quarter;
    return float(750 + q * 48 / 5) / 10.0f;
}

// sale / buy to three decimals, halves up, never below 1, as raw money (the indexation factor).
std::int64_t factorOf(float sale, float buy)
{
    const auto raw = [](float v) { return std::int64_t(double(v) * 10000.0 + 0.5); };
    const std::int64_t s = raw(sale), b = raw(buy);
    return std::max<std::int64_t>(1000, (s * 2000 + b) / (b * 2)) * 10;
}

// The sales of the year 2005-06: `n` sales at a gain that may take either method, and sales
// at a loss of about two fifths of their indexed gains together.
std::vector<EqyRecord> yearOfSales(int n, Shape shape)
{
    std::mt19937 random(unsigned(n) * 2 + unsigned(shape));
    const auto pick = [&random](unsigned m) { return unsigned(random() % m); };
    std::vector<EqyRecord> recs;
    recs.reserve(size_t(n) + 8);
    std::int64_t indexedGains = 0;
    for (int i = 0; i < n; ++i) {
        EqyRecord r = vemo::testing::eqyRow("ONE", "", "S", 0, 0, 0);
        const std::int64_t units = 100 + pick(5000);
        std::int64_t unitCost, unitPrice;  // raw
        int year = 1995, quarter = 2;
        if (shape == OneRatio) {
            // One purchase of 10/5/95 at 1.00 (Jun 95), sold in many trades at 1.50.
            r.BuyDate = QStringLiteral("19950510");
            unitCost = 10000;
            unitPrice = 15000;
        } else {
            r.Code = QStringLiteral("V%1").arg(i % 500, 3, 10, QLatin1Char('0'));
            year = 1986 + int(pick(13));
            quarter = 1 + int(pick(4));
            r.BuyDate = QStringLiteral("%1%2%3").arg(year).arg(quarter * 3, 2, 10, QLatin1Char('0')).arg(15);
            unitCost = 5000 + pick(45000);
            unitPrice = unitCost * (110 + pick(150)) / 100;
        }
        r.TranDate = QStringLiteral("2006%1%2").arg(1 + pick(6), 2, 10, QLatin1Char('0')).arg(1 + pick(28), 2, 10, QLatin1Char('0'));
        r.BuyCPI = quarterIndex(year, quarter);
        r.CPI = 123.4f;
        r.Units = Money::fromRaw(units * 10000);
        r.UnitPrice = float(double(unitPrice) / 10000.0);
        r.BuyCost = Money::fromRaw(units * unitCost);
        r.TotalCost = Money::fromRaw(units * unitPrice);
        r.Gain = r.TotalCost - r.BuyCost;
        const std::int64_t indexedCost = (__int128(r.BuyCost.raw()) * factorOf(r.CPI, r.BuyCPI) + 5000) / 10000;
        r.IndexedGain = Money::fromRaw(std::max<std::int64_t>(0, r.TotalCost.raw() - indexedCost));
        indexedGains += r.IndexedGain.raw();
        recs.push_back(r);
    }
    // The losses: parcels bought in 2004, sold at a fifth of their cost.
    std::int64_t lost = 0;
    for (int i = 0; lost < indexedGains * 2 / 5; ++i) {
        EqyRecord r = vemo::testing::eqyRow("LOS", "20060601", "S", 0, 0, 0);
        r.BuyDate = QStringLiteral("20040601");
        const std::int64_t cost = std::min<std::int64_t>(indexedGains * 2 / 5 - lost, std::int64_t(5000000) * 10000) * 5 / 4;
        r.Units = Money::fromInt(1000);
        r.BuyCost = Money::fromRaw(cost);
        r.TotalCost = Money::fromRaw(cost / 5);
        r.Gain = r.IndexedGain = r.TotalCost - r.BuyCost;
        lost -= r.Gain.raw();
        recs.push_back(r);
    }
    return recs;
}

// The choice as the realised report makes it for those sales: every gain held a year after
// the discount began may take either method, the losses go to their pool.
struct Year {
    CapitalGainsPools pools;
    std::vector<EitherMethodGain> open;

    explicit Year(const std::vector<EqyRecord>& recs)
    {
        for (const EqyRecord& r : recs) {
            if (r.Gain.raw() < 0)
                pools.losses += -r.Gain;
            else
                open.push_back({r.IndexedGain, r.Gain});
        }
    }
    // A floor under every choice's net, in dollars: the gains below half indexed, the rest
    // packed into the losses they leave at best fractionally (fifty cents saved a dollar).
    double netFloor() const
    {
        std::vector<bool> alone(open.size());
        double room = pools.losses.toDouble() - pools.nonDiscountable.toDouble();
        std::vector<std::pair<double, double>> rest;  // indexed gain, saving
        for (size_t i = 0; i < open.size(); ++i) {
            const double a = open[i].indexed.toDouble(), g = open[i].gain.toDouble();
            alone[i] = a < g / 2;
            if (alone[i])
                room -= a;
            else if (a < g)
                rest.emplace_back(a, g - a);
        }
        std::sort(rest.begin(), rest.end(), [](auto& x, auto& y) { return x.second * y.first > y.second * x.first; });
        double saved = 0;
        for (const auto& [a, s] : rest) {
            if (room <= 0)
                break;
            saved += 0.5 * s * std::min(1.0, room / a);
            room -= a;
        }
        return net(alone, Money::fromInt(50)).toDouble() - saved;
    }
    Money net(const std::vector<bool>& indexed, Money pct) const
    {
        CapitalGainsPools p = pools;
        for (size_t i = 0; i < open.size(); ++i)
            (indexed[i] ? p.nonDiscountable : p.discountable) += indexed[i] ? open[i].indexed : open[i].gain;
        return NetCapitalGain(p, pct).value_or(Money{});
    }
};

void BM_MethodChoice(benchmark::State& state)
{
    const Year year(yearOfSales(int(state.range(0)), Shape(state.range(1))));
    const Money pct = Money::fromInt(50);
    bool proven = false;
    std::vector<bool> chosen;
    for (auto _ : state) {
        chosen = ChooseIndexation(year.pools, year.open, pct, &proven);
        benchmark::DoNotOptimize(chosen);
    }
    state.counters["peak_MiB"] = measure::peakMiB([&] { chosen = ChooseIndexation(year.pools, year.open, pct); });
    state.counters["proven"] = proven ? 1 : 0;
    state.counters["indexed_rows"] = double(std::count(chosen.begin(), chosen.end(), true));
    std::vector<bool> byRow(year.open.size());
    for (size_t i = 0; i < byRow.size(); ++i)
        byRow[i] = year.open[i].indexed.raw() < year.open[i].gain.raw() / 2;
    state.counters["below_rows"] = (year.net(byRow, pct) - year.net(chosen, pct)).toDouble();
    state.counters["above_floor"] = year.net(chosen, pct).toDouble() - year.netFloor();
    state.SetLabel(state.range(1) == OneRatio ? "one ratio" : "varied ratios");
}

// The realised report over all transactions of a portfolio holding that year.
struct YearPortfolio : BenchPortfolio {
    Sheet grid;
    PeriodReport report;

    explicit YearPortfolio(const std::vector<EqyRecord>& recs)
    {
        vemo::testing::writeRecords(data + QStringLiteral("DORI1.EQY"), recs);
        app.settings.TaxDednPct = Money::fromInt(50);
        app.report.RepKey = QStringLiteral("RealCG");
    }
    void realised()
    {
        grid.clearContents();
        report.build = PeriodBuildState{};
        PeriodReportBuild b{app, grid, report};
        ShowRealCapGain(b);
    }
};

void BM_RealisedYear(benchmark::State& state)
{
    YearPortfolio p(yearOfSales(int(state.range(0)), Shape(state.range(1))));
    for (auto _ : state)
        p.realised();
    state.counters["peak_MiB"] = measure::peakMiB([&] { p.realised(); });
    int indexed = 0;
    for (int r = 4; r < p.grid.maxRow(); ++r)
        indexed += p.grid.textRC(r, 15).startsWith(QLatin1Char('*')) ? 1 : 0;
    state.counters["indexed_rows"] = indexed;
    state.SetLabel(state.range(1) == OneRatio ? "one ratio" : "varied ratios");
}

} // namespace

BENCHMARK(BM_MethodChoice)
    ->ArgsProduct({{1000, 5000, 100000}, {OneRatio, VariedRatios}})
    ->ArgNames({"sales", "shape"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealisedYear)
    ->ArgsProduct({{1000, 5000}, {OneRatio, VariedRatios}})
    ->ArgNames({"sales", "shape"})
    ->Unit(benchmark::kMillisecond);
