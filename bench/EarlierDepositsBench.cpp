// Deposit entries an earlier version posted the other way round, looked for and turned in a
// large portfolio: 10,000 deposit records without an account (placements and withdrawals of
// 5,000 deposits) against 10 ledgers of 20,000 postings each, 10,000 of them the entries' own.
// The yardstick is one read of the same files: the search should cost little more.
#include "entry/EarlierDeposits.h"
#include "reflists/BankLedger.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "core/App.h"
#include "support/FakeShell.h"
#include "support/ScriptedPrompter.h"
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vemo;

namespace {

constexpr int Deposits = 5000;  // each placed and withdrawn
constexpr int Accounts = 10;
constexpr int LinesPerLedger = 20000;

struct EarlierPortfolio {
    QTemporaryDir dir;
    QByteArray deposits;
    std::vector<QByteArray> ledgers;
    ScriptedPrompter prompter;
    FakeShell shell;
    App app;

    EarlierPortfolio()
    {
        app.settings.DataPath = dir.path() + QStringLiteral("/");
        app.settings.Banks = Accounts;
        app.pf.PFNum = QStringLiteral(" 1");
        app.pf.PFName = QStringLiteral("Bench");
        app.pf.EqyFile = QStringLiteral("DORI1.EQY");
        app.pf.DivFile = QStringLiteral("DORI1.DIV");
        app.pf.DepFile = QStringLiteral("DORI1.DEP");
        app.prompter = &prompter;
        app.shell = &shell;

        std::vector<std::vector<BankTxRecord>> lines(Accounts);
        for (int i = 0; i < Deposits; ++i) {
            const QString code = QStringLiteral("T%1").arg(i, 4, 10, QLatin1Char('0'));
            for (int leg = 0; leg < 2; ++leg) {
                DepRecord r = DepRecord::cleared();
                r.Code = code;
                r.TranDate = QStringLiteral("%1%2%3").arg(1995 + i % 25).arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                 .arg(leg == 0 ? 1 : 28, 2, 10, QLatin1Char('0'));
                r.TranType = QStringLiteral("C");
                r.DepAmount = Money::fromInt(leg == 0 ? 1000 + i : -(1000 + i));
                deposits += r.encode();
                BankTxRecord p;
                p.TranDate = r.TranDate;
                const EntryPosting e = EarlierWayPosting(r);
                p.Particulars = e.particulars;
                p.Debit = e.debit;
                p.Credit = e.credit;
                lines[size_t(i % Accounts)].push_back(p);
            }
        }
        for (auto& l : lines) {
            // The rest of each ledger: other postings of the same days and amounts.
            for (int k = int(l.size()); k < LinesPerLedger; ++k) {
                BankTxRecord p = l[size_t(k % 100)];
                p.Particulars = QStringLiteral("Pay %1").arg(k);
                l.push_back(p);
            }
            ledgers.push_back(EncodeRecords(l));
        }
    }
    void reset() const
    {
        write(QStringLiteral("DORI1.DEP"), deposits);
        for (int k = 1; k <= Accounts; ++k)
            write(QStringLiteral("Bank1.b%1").arg(k), ledgers[size_t(k - 1)]);
    }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }
};

EarlierPortfolio& portfolio()
{
    static EarlierPortfolio p;
    return p;
}

// The search at the selection of the portfolio: every deposit's entries.
void BM_FindEarlierDepositPostings(benchmark::State& state)
{
    EarlierPortfolio& p = portfolio();
    p.reset();
    for (auto _ : state) {
        const EarlierDepositSearch s = FindEarlierDepositPostings(p.app);
        if (s.error || s.found.size() != size_t(2 * Deposits))
            state.SkipWithError("not all found");
        benchmark::DoNotOptimize(s.found.data());
    }
}
BENCHMARK(BM_FindEarlierDepositPostings)->Unit(benchmark::kMillisecond);

// The search at the SAVE of a withdrawal: one deposit's entries.
void BM_FindOneDepositsEarlierPostings(benchmark::State& state)
{
    EarlierPortfolio& p = portfolio();
    p.reset();
    for (auto _ : state) {
        const EarlierDepositSearch s = FindEarlierDepositPostings(p.app, QStringLiteral("T2500"));
        if (s.error || s.found.size() != 2)
            state.SkipWithError("not found");
        benchmark::DoNotOptimize(s.found.data());
    }
}
BENCHMARK(BM_FindOneDepositsEarlierPostings)->Unit(benchmark::kMillisecond);

// Turning all 10,000: the deposits file and the 10 ledgers rewritten in one change.
void BM_TurnEarlierDepositPostings(benchmark::State& state)
{
    EarlierPortfolio& p = portfolio();
    for (auto _ : state) {
        state.PauseTiming();
        p.reset();
        const EarlierDepositSearch s = FindEarlierDepositPostings(p.app);
        state.ResumeTiming();
        if (TurnEarlierDepositPostings(p.app, s.found))
            state.SkipWithError("turn failed");
    }
}
BENCHMARK(BM_TurnEarlierDepositPostings)->Unit(benchmark::kMillisecond);

// The yardstick: one read of the deposits file and the ledgers, record by record.
void BM_ReadDepositsAndLedgers(benchmark::State& state)
{
    EarlierPortfolio& p = portfolio();
    p.reset();
    for (auto _ : state) {
        qint64 n = 0;
        RecordFile<DepRecord>(p.app.settings.DataPath + QStringLiteral("DORI1.DEP")).forEach([&](const DepRecord& r, qint64) {
            n += r.DepAmount.raw() != 0;
        });
        for (int k = 1; k <= Accounts; ++k)
            RecordFile<BankTxRecord>(p.app.settings.DataPath + QStringLiteral("Bank1.b%1").arg(k))
                .forEach([&](const BankTxRecord& l, qint64) { n += l.Credit.raw() != 0; });
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ReadDepositsAndLedgers)->Unit(benchmark::kMillisecond);

} // namespace
