// The portfolio valuation of 10,000 to 100,000 trades in 1,000 codes (each trade with its own
// date, units, price and cost; buys, first instalments with their second, and sales), with its price list,
// code list, bank accounts and deposits: each code's name and price come from maps read
// once, so the build should fit linear. The valuation is checked against its floor
// (ValuationFloor.cpp: the same files read and the same cells written directly) and beside
// it the same records are only read and summed.
#include "BenchPortfolio.h"
#include "EquityReadFloor.h"
#include "FloorCheck.h"
#include "ValuationFloor.h"
#include "VariedTrades.h"
#include "portfolio/RecordFile.h"
#include "reports/PositionReportKeys.h"
#include "reports/Valuation.h"
#include "support/BankFixtures.h"
#include "support/SelectedPortfolio.h"
#include "support/LedgerFixtures.h"
#include "support/RecordFixtures.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vemo;

namespace {

struct Portfolio : BenchPortfolio {
    Sheet grid;
    PositionReport rep{app, grid};

    explicit Portfolio(int trades)
    {
        app.report.UseCurrent = true;
        std::vector<EqyRecord> eqy;
        std::vector<AsxRecord> names;
        QByteArray prices;
        const int perCode = std::max(1, trades / 1000);
        bench::VariedTrades v;
        for (int i = 0; i < trades; ++i) {
            const QByteArray code = QStringLiteral("C%1").arg(i / perCode, 4, 10, QLatin1Char('0')).toLatin1();
            const int k = i % perCode;
            // Buys (some partly sold), first instalments each with its second, and sales.
            static const char* const types[] = {"B", "1", "2", "S", "B", "B"};
            const char* type = types[k % 6];
            EqyRecord r = vemo::testing::eqyRow(code, "", type, 0, 0, 0, v.price(), std::int16_t(i % 120),
                                                std::int16_t(k));
            r.TranDate = v.date();
            v.trade(r);
            if (*type == 'B' || *type == '1')
                r.Holding = k % 6 == 5 ? Money::fromRaw(r.Units.raw() / 2) : r.Units;
            if (*type == '2' && !eqy.empty() && k > 0) {
                // The second instalment of the parcel before it, mostly on the units it holds.
                const EqyRecord& parcel = eqy.back();
                r.BuyDate = parcel.TranDate;
                r.SeqNo = parcel.SeqNo;
                if (v.pick(4) != 0)
                    r.Units = parcel.Units;
            }
            eqy.push_back(r);
            if (k == 0) {
                names.push_back(vemo::testing::asx(code, "A security"));
                prices += code + "," + QByteArray::number(v.price(), 'f', 3) + "\r\n";
            }
        }
        vemo::testing::writeRecords(data + QStringLiteral("DORI1.EQY"), eqy);
        vemo::testing::writeRecords(data + QStringLiteral("ASXCodes.lst"), names);
        QFile f(data + QStringLiteral("05JUL04.mv"));
        f.open(QIODevice::WriteOnly);
        f.write(prices);
        f.close();
        std::vector<BankListRecord> list;
        for (int k = 1; k <= 10; ++k) {
            list.push_back(vemo::testing::slot("1", "Account", "Cheque"));
            std::vector<BankTxRecord> postings(size_t(trades / 100), vemo::testing::posting("20040101", "x", 1, 2));
            vemo::testing::writeRecords(data + QStringLiteral("Bank1.b%1").arg(k), postings);
        }
        vemo::testing::writeRecords(data + QStringLiteral("DORI1.BNK"), list);
        std::vector<DepRecord> dep;
        for (int i = 0; i < trades / 10; ++i) {
            const QByteArray code = QStringLiteral("TD%1").arg(i / 10).toLatin1();
            // Interest records among the placements: left in the deposit, or paid into a bank.
            if (i % 3 == 1) {
                dep.push_back(vemo::testing::dep(code.constData(), "20040101", "I", "x", 0, 5, 1, 0.1));
                if (i % 2 == 0)
                    dep.back().BankAcct = QStringLiteral("1");
            } else {
                dep.push_back(vemo::testing::dep(code.constData(), "20040101", "C", "x", 100));
            }
        }
        vemo::testing::writeRecords(data + QStringLiteral("DORI1.DEP"), dep);
        rep.MVFile = QStringLiteral("05JUL04.mv");
        rep.RepDate = QStringLiteral("5/7/04");
    }

    void build(const char* key)
    {
        const PositionReportKey* k = FindPositionReportKey(QString::fromLatin1(key));
        rep.RepKey = k->key;
        SetUpPositionGrid(rep, *k, HeadingsFor(*k, rep.RepDate, Money{}, false));
        ShowValue(rep);
    }
};

// The valuation's floor: the same files read and the same cells written directly.
void valuationFloor(Portfolio& p, floors::Grid& grid)
{
    floors::ValuationFloorFiles files;
    files.dir = p.data.toStdString();
    files.eqyFile = p.app.pf.EqyFile.trimmed().toStdString();
    files.depFile = p.app.pf.DepFile.trimmed().toStdString();
    files.mvFile = p.rep.MVFile.toStdString();
    files.portfolio = p.app.pf.number();
    files.bankSlots = p.app.settings.Banks;
    floors::valuationReport(files, grid);
}

void BM_Valuation(benchmark::State& state)
{
    Portfolio p(int(state.range(0)));
    for (auto _ : state)
        p.build("Value");
    state.SetComplexityN(state.range(0));
    CompareWithFloor(state, p.grid, [&] { p.build("Value"); }, [&](floors::Grid& g) { valuationFloor(p, g); });
}

void BM_ValuationFloor(benchmark::State& state)
{
    Portfolio p(int(state.range(0)));
    floors::Grid grid;
    for (auto _ : state)
        valuationFloor(p, grid);
    state.SetComplexityN(state.range(0));
}

void BM_ValuationByIndustry(benchmark::State& state)
{
    Portfolio p(int(state.range(0)));
    QFile f(p.dir.filePath(QStringLiteral("RepGroup.dat")));
    f.open(QIODevice::WriteOnly);
    for (int g = 0; g < 12; ++g)
        f.write(QStringLiteral("Group %1,%2\r\n").arg(g).arg(g * 10, 3, 10, QLatin1Char('0')).toLatin1());
    f.close();
    for (auto _ : state)
        p.build("ValueInd");
    state.SetComplexityN(state.range(0));
}

} // namespace

FLOOR_BENCHMARK(BM_Valuation, 500)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ValuationFloor)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ValuationByIndustry)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
// The floor: the equity records read and their costs summed, nothing shown.
BENCHMARK(BM_ReadAndSum<Portfolio>)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
