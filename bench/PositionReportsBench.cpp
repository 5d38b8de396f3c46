// The current equity status, transaction and GST-paid reports and the buys-then-sells
// listing at 10,000 to 100,000 trades in 500 codes, each trade with its own date, price,
// units, charges, GST and holder number, with a code list and a price list of every code. Each reports its fitted complexity, which should be linear.
#include "BankReportFloor.h"
#include "BenchPortfolio.h"
#include "BuysAndSellsFloor.h"
#include "FloorCheck.h"
#include "TransFloor.h"
#include "VariedTrades.h"
#include "reports/BankReport.h"
#include "reports/EquityStatus.h"
#include "reports/PositionReportKeys.h"
#include "core/LeftOutRows.h"
#include "support/BankFixtures.h"
#include "support/FolderReadings.h"
#include "reports/GstReport.h"
#include "reports/TransReport.h"
#include "core/App.h"
#include "support/SelectedPortfolio.h"
#include "core/Format.h"
#include "support/FakeShell.h"
#include "support/RecordFixtures.h"
#include "support/ScriptedPrompter.h"
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <type_traits>

using namespace vemo;

namespace {

constexpr int Codes = 500;

struct Portfolio : BenchPortfolio {

    explicit Portfolio(int trades)
    {
        const PriceFormats f = SetPriceFormats(false);
        app.settings.PriceFmt2 = f.PriceFmt2;
        app.settings.PriceFmt3 = f.PriceFmt3;
        app.report.UseCurrent = true;

        std::vector<EqyRecord> eqy;
        std::vector<AsxRecord> names;
        QByteArray prices;
        const int perCode = std::max(1, trades / Codes);
        bench::VariedTrades v;
        for (int i = 0; i < trades; ++i) {
            const QString code = QStringLiteral("C%1").arg(i / perCode, 4, 10, QLatin1Char('0'));
            const bool sale = i % 3 == 2;
            EqyRecord r = vemo::testing::eqy("", "", sale ? "S" : "B", i % 1000);
            r.Code = code;
            r.TranDate = v.date();
            v.trade(r);
            r.Holding = sale ? Money{} : i % 2 ? r.Units : Money::fromRaw(r.Units.raw() / 2);
            r.GSTPaid = v.gstOf(r.Charges);
            r.AvePrice = v.price();
            r.SrnNo = v.holder();
            r.Gain = v.gain(5000);
            if (sale) {
                r.BuyDate = v.date();
                r.BuyCost = v.amount(100000);
            }
            eqy.push_back(r);
            if (i % perCode == 0) {
                AsxRecord a;
                a.Code = code;
                a.SecName = QStringLiteral("Name of ") + code;
                names.push_back(a);
                prices += code.toLatin1() + "," + QByteArray::number(v.price(), 'f', 3) + "\r\n";
            }
        }
        vemo::testing::writeRecords(dir.filePath(QStringLiteral("DORI1.EQY")), eqy);
        vemo::testing::writeRecords(dir.filePath(QStringLiteral("ASXCodes.lst")), names);
        QFile list(dir.filePath(QStringLiteral("05JUL04.mv")));
        list.open(QIODevice::WriteOnly);
        list.write(prices);
    }

    template <class F>
    void build(Sheet& sheet, PositionReport& rep, int columns, F builder)
    {
        sheet.clearContents();
        sheet.setMaxCol(columns);
        sheet.setMaxRow(1);
        rep.graph.clear();
        builder(rep);
    }
};

// A report built over and over; beside a floor, when one is given, that writes the same
// cells directly and is checked against it after the loop.
template <class F, class Floor = std::nullptr_t>
void run(benchmark::State& state, int columns, F builder, Floor floor = nullptr)
{
    Portfolio p(int(state.range(0)));
    Sheet sheet;
    PositionReport rep(p.app, sheet);
    rep.MVFile = QStringLiteral("05JUL04.mv");
    for (auto _ : state)
        p.build(sheet, rep, columns, builder);
    state.SetComplexityN(state.range(0));
    if constexpr (!std::is_same_v<Floor, std::nullptr_t>)
        CompareWithFloor(state, sheet, [&] { p.build(sheet, rep, columns, builder); },
                         [&](floors::Grid& g) { floor(p, g); });
}

// The floor alone.
template <class Floor>
void runFloor(benchmark::State& state, Floor floor)
{
    Portfolio p(int(state.range(0)));
    floors::Grid grid;
    for (auto _ : state)
        floor(p, grid);
    state.SetComplexityN(state.range(0));
}

void BM_EquityStatus(benchmark::State& state) { run(state, 9, ShowEQYStatus); }

// The transaction report's floor over the benchmark's portfolio, in its period and with its
// unit price pattern.
void transFloor(Portfolio& p, floors::Grid& grid)
{
    floors::TransFloorSettings settings;
    settings.allTrans = p.app.report.AllTrans;
    settings.rangeFrom = p.app.report.RangeFrom.trimmed().toStdString();
    settings.rangeTo = p.app.report.RangeTo.trimmed().toStdString();
    const QString fraction = p.app.settings.PriceFmt2.section(QLatin1Char('.'), 1);
    settings.priceMinDecimals = int(fraction.count(QLatin1Char('0')));
    settings.priceMaxDecimals = int(fraction.size());
    floors::transactionReport(p.data.toStdString(), p.app.pf.EqyFile.trimmed().toStdString(), settings, grid);
}

void BM_TransactionReport(benchmark::State& state) { run(state, 12, ShowTrans, transFloor); }
void BM_TransactionReportFloor(benchmark::State& state) { runFloor(state, transFloor); }
void BM_GstReport(benchmark::State& state) { run(state, 3, ShowGSTReport); }

void buysAndSellsBuild(PositionReport& rep)
{
    ShowTrans(rep);
    ListBuysAndSells(rep);
}

void buysAndSellsFloor(const Portfolio& p, floors::Grid& grid)
{
    floors::buysAndSells(p.data.toStdString(), p.app.pf.EqyFile.trimmed().toStdString(), grid);
}

void BM_BuysAndSells(benchmark::State& state) { run(state, 12, buysAndSellsBuild, buysAndSellsFloor); }

// The listing alone, as the command runs on a report already shown.
void BM_BuysAndSellsRelist(benchmark::State& state)
{
    Portfolio p(int(state.range(0)));
    Sheet sheet;
    PositionReport rep(p.app, sheet);
    rep.MVFile = QStringLiteral("05JUL04.mv");
    for (auto _ : state) {
        state.PauseTiming();
        p.build(sheet, rep, 12, ShowTrans);
        state.ResumeTiming();
        ListBuysAndSells(rep);
    }
    state.SetComplexityN(state.range(0));
}

void BM_BuysAndSellsFloor(benchmark::State& state) { runFloor(state, buysAndSellsFloor); }

// The bank report over 99 portfolios, two in three of them without a bank list (so without
// ledgers), each other one a list of 6 accounts, 5 of them with a ledger of state.range(0)
// postings, each posting of its own date and amounts.
struct BankFolder : BenchPortfolio {
    static constexpr int Slots = 10;

    explicit BankFolder(int postings)
    {
        app.settings.Banks = Slots;
        bench::VariedTrades v;
        std::vector<PFHeadRecord> reg(99);
        for (int n = 1; n <= 99; ++n) {
            reg[size_t(n - 1)].PortName = QStringLiteral("Portfolio %1").arg(n);
            if (n % 3 != 0)
                continue;
            std::vector<BankListRecord> accounts;
            for (int k = 1; k <= 6; ++k)
                accounts.push_back(vemo::testing::slot("1234", "Account", k % 2 ? "Savings" : "Cheque"));
            vemo::testing::writeRecords(dir.filePath(QStringLiteral("DORI%1.BNK").arg(n)), accounts);
            for (int k = 1; k <= 5; ++k) {
                std::vector<BankTxRecord> ledger(static_cast<size_t>(postings));
                for (BankTxRecord& r : ledger) {
                    r.TranDate = v.date();
                    r.Particulars = QStringLiteral("Posting");
                    (v.pick(2) ? r.Debit : r.Credit) = v.amount(5000);
                }
                vemo::testing::writeRecords(dir.filePath(QStringLiteral("Bank%1.b%2").arg(n).arg(k)), ledger);
            }
        }
        vemo::testing::writeRecords(dir.filePath(QStringLiteral("PFHEAD.JUV")), reg);
    }

    // As the report's window builds it: what the build's reads leave out gathered and marked.
    void build(Sheet& sheet, PositionReport& rep)
    {
        const PositionReportKey* k = FindPositionReportKey(QStringLiteral("BankRep"));
        SetUpPositionGrid(rep, *k, HeadingsFor(*k, rep.RepDate, app.settings.TaxDednPct, app.settings.LimitBanks));
        GridBuildReads reads;
        ShowBanks(rep);
        FinishPositionGrid(rep, *k);
        benchmark::DoNotOptimize(reads.finish(sheet, rep.LeftOut));
    }
};

// `readings`: the folders the report lists (by any means), counted on one more build outside the
// timed ones: the data folder once, however many of its files are missing.
void BM_BankReport(benchmark::State& state)
{
    BankFolder f(int(state.range(0)));
    Sheet sheet;
    PositionReport rep(f.app, sheet);
    for (auto _ : state)
        f.build(sheet, rep);
    {
        vemo::testing::FolderReadings readings;
        f.build(sheet, rep);
        state.counters["readings"] = double(readings.count());
    }
    CompareWithFloor(state, sheet, [&] { f.build(sheet, rep); },
                     [&](floors::Grid& g) { floors::bankReport(f.data.toStdString(), BankFolder::Slots, g); });
}

void BM_BankReportFloor(benchmark::State& state)
{
    BankFolder f(int(state.range(0)));
    floors::Grid grid;
    for (auto _ : state)
        floors::bankReport(f.data.toStdString(), BankFolder::Slots, grid);
}

} // namespace

BENCHMARK(BM_EquityStatus)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
FLOOR_BENCHMARK(BM_TransactionReport, 500)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TransactionReportFloor)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_GstReport)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
FLOOR_BENCHMARK(BM_BuysAndSells, 500)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_BuysAndSellsRelist)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
FLOOR_BENCHMARK(BM_BankReport, 10)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BankReportFloor)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuysAndSellsFloor)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
