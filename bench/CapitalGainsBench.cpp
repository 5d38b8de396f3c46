// The unrealised and realised capital gains reports at 10,000 to 100,000 trades in 500 codes:
// buys, first instalments with their second instalments and sales in turn, each with its own
// dates, units, price, charges, index numbers and holder number, a price list of
// every code. Prices come from a map read once and each code's instalments from one index,
// so both should fit linear. Each is checked against its floor (CapitalGainsFloor.cpp: the same
// cells written directly) and beside them the same records are only read and summed.
#include "BenchPortfolio.h"
#include "CapitalGainsFloor.h"
#include "VariedTrades.h"
#include "EquityReadFloor.h"
#include "FloorCheck.h"
#include "reports/CapitalGains.h"
#include "reports/PeriodReport.h"
#include "core/App.h"
#include "core/Format.h"
#include "print/PrintDevice.h"
#include "print/SheetPrinter.h"
#include "support/FakeShell.h"
#include "support/RecordFixtures.h"
#include "support/ScriptedPrompter.h"
#include "support/SelectedPortfolio.h"
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vemo;

namespace {

constexpr int Codes = 500;

struct Portfolio : BenchPortfolio {
    Sheet grid;
    PositionReport rep{app, grid};
    PeriodReport report;

    explicit Portfolio(int trades)
    {
        app.settings.PriceFmt3 = SetPriceFormats(false).PriceFmt3;

        std::vector<EqyRecord> eqy;
        QByteArray prices;
        const int perCode = std::max(4, trades / Codes);
        bench::VariedTrades v;
        for (int i = 0; i < trades; ++i) {
            const QByteArray code = QStringLiteral("C%1").arg(i / perCode, 4, 10, QLatin1Char('0')).toLatin1();
            const int k = i % perCode;
            // A buy, a first instalment, its second instalment and a sale from the buy, in turn.
            static const char* const types[] = {"B", "1", "2", "S"};
            const char* type = types[k % 4];
            const auto seq = std::int16_t(k / 4);
            EqyRecord r = vemo::testing::eqyRow(code, "", type, 0, 0, 0, v.price(), 0, seq);
            v.trade(r);
            r.GSTPaid = v.gstOf(r.Charges);
            r.CPI = v.indexNumber();
            r.SrnNo = v.holder();
            if (*type == 'B' || *type == '1') {
                r.TranDate = v.date(1985, 2004);
                r.Holding = v.pick(4) == 0 ? Money::fromRaw(r.Units.raw() / 2) : r.Units;
            } else {
                // A second instalment of the first one before it, a sale from the buy before
                // that: each names its parcel by date and number.
                const EqyRecord& parcel = eqy[eqy.size() - (*type == '2' ? 1 : 3)];
                r.BuyDate = parcel.TranDate;
                r.TranDate = v.date(parcel.TranDate.toString().left(4).toInt(), 2005);
                if (*type == '2' && v.pick(4) != 0)
                    r.Units = parcel.Units;
            }
            if (*type == 'S') {
                r.BuyCost = v.amount(100000);
                r.BuyCharges = v.charges();
                r.BuyCPI = v.indexNumber();
                r.BuyUnitPrice = v.price();
                r.Gain = v.gain(20000);
                r.IndexedGain = v.gain(20000);
            }
            eqy.push_back(r);
            if (k == 0)
                prices += code + "," + QByteArray::number(v.price(), 'f', 3) + "\r\n";
        }
        vemo::testing::writeRecords(data + QStringLiteral("DORI1.EQY"), eqy);
        QFile f(data + QStringLiteral("01JUL05.mv"));
        f.open(QIODevice::WriteOnly);
        f.write(prices);

        rep.RepKey = QStringLiteral("HowMuch");
        rep.RepDate = QStringLiteral("1/7/05");
        rep.PriceDateYmd = QStringLiteral("20050701");
        rep.MVFile = QStringLiteral("01JUL05.mv");
        rep.gains = {.IndexNo = 123.4f, .BrokeragePct = 2, .TaxDednPct = Money::fromInt(50), .WithLosses = true};
        app.report.RepKey = QStringLiteral("RealCG");
    }

    void unrealised()
    {
        grid.clearContents();
        grid.setMaxCol(13);
        grid.setMaxRow(1);
        ShowHowMuch(rep);
    }

    void realised()
    {
        grid.clearContents();
        report.build = PeriodBuildState{};
        PeriodReportBuild b{app, grid, report};
        ShowRealCapGain(b);
    }
};

// The floors: the same equity file and price list read and the same cells written directly.
void unrealisedFloor(Portfolio& p, floors::Grid& grid)
{
    floors::UnrealisedGainsSettings s;
    s.priceDateYmd = p.rep.PriceDateYmd.toStdString();
    s.indexNo = p.rep.gains.IndexNo;
    s.brokeragePct = p.rep.gains.BrokeragePct;
    s.taxDednPct = p.app.settings.TaxDednPct.raw();
    s.withLosses = p.rep.gains.WithLosses;
    s.priceFormat = p.app.settings.PriceFmt3.toStdString();
    floors::unrealisedGains((p.data + p.app.pf.EqyFile.trimmed()).toStdString(), (p.data + p.rep.MVFile).toStdString(),
                            s, grid);
}

void realisedFloor(Portfolio& p, floors::Grid& grid)
{
    floors::realisedGains((p.data + p.app.pf.EqyFile.trimmed()).toStdString(), p.app.settings.TaxDednPct.raw(), grid);
}

void BM_Unrealised(benchmark::State& state)
{
    Portfolio p(int(state.range(0)));
    for (auto _ : state)
        p.unrealised();
    state.SetComplexityN(state.range(0));
    CompareWithFloor(state, p.grid, [&] { p.unrealised(); }, [&](floors::Grid& g) { unrealisedFloor(p, g); });
}

void BM_UnrealisedFloor(benchmark::State& state)
{
    Portfolio p(int(state.range(0)));
    floors::Grid grid;
    for (auto _ : state)
        unrealisedFloor(p, grid);
    state.SetComplexityN(state.range(0));
}

void BM_Realised(benchmark::State& state)
{
    Portfolio p(int(state.range(0)));
    for (auto _ : state)
        p.realised();
    state.SetComplexityN(state.range(0));
    CompareWithFloor(state, p.grid, [&] { p.realised(); }, [&](floors::Grid& g) { realisedFloor(p, g); });
}

void BM_RealisedFloor(benchmark::State& state)
{
    Portfolio p(int(state.range(0)));
    floors::Grid grid;
    for (auto _ : state)
        realisedFloor(p, grid);
    state.SetComplexityN(state.range(0));
}

// Print Special of the realised gains, portrait, at the default printer font (one sheet across at
// full size), on a device that lays out without printing; `x_unlooked` is its time over the same
// print without the maker's line, which looks for no last page to save: the look costs at most
// one more layout of the rows.
void BM_RealisedPrintSpecial(benchmark::State& state)
{
    Portfolio p(int(state.range(0)));
    p.realised();
    p.app.print.Font1Name = QStringLiteral("Liberation Sans");
    p.app.print.Font1Size = QStringLiteral("10");
    p.app.print.RepOrient = 1;
    p.app.print.PrnMarginLines = 8;
    SheetPrintOptions o;
    o.title = QStringLiteral("PORTFOLIO REPORT");
    o.orientation = 1;
    const auto print = [&](bool footer) {
        const auto dev = PrintDevice::measuring(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Point));
        SheetPrintOptions opt = o;
        opt.footer = footer;
        return PrintSheet(*dev, p.grid, p.app.print, opt).pages;
    };
    int pages = 0;
    for (auto _ : state)
        pages = print(true);
    state.SetComplexityN(state.range(0));
    const auto times = BestFloorTimes([&] { print(true); }, [&] { print(false); });
    state.counters["pages"] = pages;
    state.counters["x_unlooked"] = times.first / times.second;
}

} // namespace

FLOOR_BENCHMARK(BM_Unrealised, 500)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_UnrealisedFloor)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
FLOOR_BENCHMARK(BM_Realised, 500)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_RealisedFloor)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_RealisedPrintSpecial)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndSum<Portfolio>)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
