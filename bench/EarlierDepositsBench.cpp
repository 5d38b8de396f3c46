// Deposit entries an earlier version posted the other way round, looked for and turned in a
// large portfolio: 10,000 deposit records without an account (placements and withdrawals of
// 5,000 deposits) against 10 ledgers of 20,000 postings each, 10,000 of them the entries' own.
// Then a year of 20 portfolios on one bank list: 100,000 records (placements, interest, balances
// carried forward, entries answered) against 10 shared ledgers of 50,000 postings, half the
// placements folded into each ledger's Balance Forward; a worst shape for the ties of two of
// code, date and amount; and one for entries that tie nothing beside postings no entry claims
// (each asked about, the question's list built); and balances carried forward answered in the
// window of questions, with the change they make and the turning question built from them. The
// yardstick is one read of the same files: the search should cost little more.
#include "BenchCheck.h"
#include "DepositJoin.h"
#include "entry/EarlierDeposits.h"
#include "reflists/BankLedger.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "portfolio/PortfolioFiles.h"
#include "core/App.h"
#include "core/ListMessage.h"
#include "support/FakeShell.h"
#include "support/ScriptedPrompter.h"
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace vemo;

namespace {

constexpr int Deposits = 5000;  // each placed and withdrawn
constexpr int Accounts = 10;
constexpr int LinesPerLedger = 20000;

// Portfolio 1 selected in a folder of its own, with `accounts` bank accounts.
struct BenchFolder {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    FakeShell shell;
    App app;

    explicit BenchFolder(int accounts)
    {
        app.settings.DataPath = dir.path() + QStringLiteral("/");
        app.settings.Banks = accounts;
        app.pf.PFNum = QStringLiteral(" 1");
        app.pf.PFName = QStringLiteral("Bench");
        app.pf.EqyFile = QStringLiteral("DORI1.EQY");
        app.pf.DivFile = QStringLiteral("DORI1.DIV");
        app.pf.DepFile = QStringLiteral("DORI1.DEP");
        app.prompter = &prompter;
        app.shell = &shell;
    }
    // Portfolio 1's deposits and the ledger of account 1.
    void writeFiles(const std::vector<DepRecord>& deposits, const std::vector<BankTxRecord>& ledger) const
    {
        RecordFile<DepRecord>(app.settings.DataPath + QStringLiteral("DORI1.DEP")).rewrite(deposits);
        RecordFile<BankTxRecord>(app.settings.DataPath + QStringLiteral("Bank1.b1")).rewrite(ledger);
    }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }
};

// Turning every entry the search finds: the deposits files and the ledgers in one change.
template <class Folder>
void turnAllFound(benchmark::State& state, Folder& f)
{
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        const EarlierDepositSearch s = FindEarlierDepositPostings(f.app);
        state.ResumeTiming();
        if (TurnEarlierDepositPostings(f.app, s.found))
            vemo::CheckFailed(state, "turn failed");
    }
}

// The yardstick: one read of the deposits files and the ledgers, record by record.
void readRecords(benchmark::State& state, const QString& folder, const QStringList& deposits, const QStringList& ledgers)
{
    for (auto _ : state) {
        qint64 n = 0;
        for (const QString& name : deposits)
            RecordFile<DepRecord>(folder + name).forEach([&](const DepRecord& r, qint64) { n += r.DepAmount.raw() != 0; });
        for (const QString& name : ledgers)
            RecordFile<BankTxRecord>(folder + name).forEach([&](const BankTxRecord& l, qint64) { n += l.Credit.raw() != 0; });
        benchmark::DoNotOptimize(n);
    }
}

struct EarlierPortfolio : BenchFolder {
    QByteArray deposits;
    std::vector<QByteArray> ledgers;

    EarlierPortfolio() : BenchFolder(Accounts)
    {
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
            vemo::CheckFailed(state, "not all found");
        benchmark::DoNotOptimize(s.found.data());
    }
}
CHECKED_BENCHMARK(BM_FindEarlierDepositPostings)->Unit(benchmark::kMillisecond);

// The search at the SAVE of a withdrawal: one deposit's entries.
void BM_FindOneDepositsEarlierPostings(benchmark::State& state)
{
    EarlierPortfolio& p = portfolio();
    p.reset();
    for (auto _ : state) {
        const EarlierDepositSearch s = FindEarlierDepositPostings(p.app, QStringLiteral("T2500"));
        if (s.error || s.found.size() != 2)
            vemo::CheckFailed(state, "not found");
        benchmark::DoNotOptimize(s.found.data());
    }
}
CHECKED_BENCHMARK(BM_FindOneDepositsEarlierPostings)->Unit(benchmark::kMillisecond);

// Turning all 10,000: the deposits file and the 10 ledgers rewritten in one change.
void BM_TurnEarlierDepositPostings(benchmark::State& state) { turnAllFound(state, portfolio()); }
CHECKED_BENCHMARK(BM_TurnEarlierDepositPostings)->Unit(benchmark::kMillisecond);

// The yardstick: one read of the deposits file and the ledgers, record by record.
void BM_ReadDepositsAndLedgers(benchmark::State& state)
{
    EarlierPortfolio& p = portfolio();
    p.reset();
    QStringList ledgers;
    for (int k = 1; k <= Accounts; ++k)
        ledgers << QStringLiteral("Bank1.b%1").arg(k);
    readRecords(state, p.app.settings.DataPath, {QStringLiteral("DORI1.DEP")}, ledgers);
}
BENCHMARK(BM_ReadDepositsAndLedgers)->Unit(benchmark::kMillisecond);

// ---- one bank list for 20 portfolios

constexpr int SharedPortfolios = 20;
constexpr int SharedDeposits = 2500;  // per portfolio, each with its interest: 5,000 records
constexpr int SharedLinesPerLedger = 50000;

QString day(int year, int i, int d) { return QStringLiteral("%1%2%3").arg(year).arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(d, 2, 10, QLatin1Char('0')); }

struct SharedYear : BenchFolder {
    std::vector<QByteArray> deposits;  // portfolio n at n - 1
    std::vector<QByteArray> ledgers;
    size_t found = 0, undecided = 0;  // of portfolio 1, as built

    SharedYear() : BenchFolder(Accounts)
    {
        app.settings.LimitBanks = true;

        std::vector<std::vector<BankTxRecord>> lines(Accounts);
        Money folded[Accounts];
        for (int n = 1; n <= SharedPortfolios; ++n) {
            QByteArray file;
            for (int i = 0; i < SharedDeposits; ++i) {
                const int account = (n + i) % Accounts;
                const QString code = QStringLiteral("D%1").arg(i % 999, 3, 10, QLatin1Char('0'));
                // Placed before the Balance Forward (its posting folded into it) or after.
                const bool before = i % 2 == 0;
                DepRecord r = DepRecord::cleared();
                r.Code = code;
                r.TranDate = day(before ? 2003 : 2005, i, 1 + n % 28);
                r.TranType = QStringLiteral("C");
                r.DepAmount = Money::fromInt(1000 + n * 7 + i);
                if (i % 50 == 0)
                    r.Details = QStringLiteral("B/Fwd");  // carried forward by a clearance
                if (i % 50 == 1)
                    SetDepositPosting(r, DepositPosting::EarlierWay, account + 1);  // as answered
                DepRecord income = r;
                income.TranType = QStringLiteral("I");
                income.Details = QStringLiteral("Interest");
                income.DepAmount = Money{};
                income.IntReceived = Money::fromInt(10 + i % 90);
                SetDepositPosting(income, DepositPosting::Unknown);
                file += r.encode() + income.encode();
                for (const DepRecord& e : {r, income}) {
                    if (e.Details.trimmed() == QLatin1String("B/Fwd"))
                        continue;
                    BankTxRecord p;
                    p.TranDate = e.TranDate;
                    const std::vector<EntryPosting> made =
                        e.TranType == "C" ? std::vector<EntryPosting>{EarlierWayPosting(e)} : [&] {
                            TranBuffer b;
                            b.TrType = QStringLiteral("I");
                            b.TrCode = e.Code.trimmed();
                            b.DpInterest = e.IntReceived;
                            return EntryPostings(b);
                        }();
                    for (const EntryPosting& m : made) {
                        p.Particulars = m.particulars;
                        p.Debit = m.debit;
                        p.Credit = m.credit;
                        if (before)
                            folded[account] += p.Credit - p.Debit;
                        else
                            lines[size_t(account)].push_back(p);
                    }
                }
            }
            deposits.push_back(file);
        }
        for (int k = 0; k < Accounts; ++k) {
            std::vector<BankTxRecord>& l = lines[size_t(k)];
            BankTxRecord head;
            head.TranDate = QStringLiteral("20040630");
            head.Particulars = BalanceForwardParticulars;
            head.Credit = folded[k];
            l.insert(l.begin(), head);
            for (int m = int(l.size()); m < SharedLinesPerLedger; ++m) {
                BankTxRecord p = l[size_t(1 + m % 100)];
                p.Particulars = QStringLiteral("Pay %1").arg(m);
                l.push_back(p);
            }
            ledgers.push_back(EncodeRecords(l));
        }
        reset();
        const EarlierDepositSearch s = FindEarlierDepositPostings(app);
        found = s.found.size();
        undecided = s.undecided.size();
    }
    void reset() const
    {
        for (int n = 1; n <= SharedPortfolios; ++n)
            write(portfolioFileName(n, QStringLiteral("DEP")), deposits[size_t(n - 1)]);
        for (int k = 1; k <= Accounts; ++k)
            write(QStringLiteral("Bank%1.Dat").arg(k), ledgers[size_t(k - 1)]);
    }
    std::vector<std::string> depositFiles() const
    {
        std::vector<std::string> out;
        for (int n = 1; n <= SharedPortfolios; ++n)
            out.push_back(dir.filePath(portfolioFileName(n, QStringLiteral("DEP"))).toStdString());
        return out;
    }
    std::vector<std::string> ledgerFiles() const
    {
        std::vector<std::string> out;
        for (int k = 1; k <= Accounts; ++k)
            out.push_back(dir.filePath(QStringLiteral("Bank%1.Dat").arg(k)).toStdString());
        return out;
    }
};

SharedYear& sharedYear()
{
    static SharedYear y;
    return y;
}

// The search at the selection of portfolio 1: its 5,000 entries against every portfolio's
// for the shared postings.
void BM_FindEarlierDepositsOnASharedList(benchmark::State& state)
{
    SharedYear& y = sharedYear();
    y.reset();
    for (auto _ : state) {
        const EarlierDepositSearch s = FindEarlierDepositPostings(y.app);
        if (s.error || s.found.empty() || s.undecided.empty())
            vemo::CheckFailed(state, "nothing found");
        benchmark::DoNotOptimize(s.found.data());
    }
    state.counters["found"] = double(y.found);
    state.counters["undecided"] = double(y.undecided);
}
CHECKED_BENCHMARK(BM_FindEarlierDepositsOnASharedList)->Unit(benchmark::kMillisecond);

// The search at the selection of portfolio 1 beside the one-pass join of the same files
// (DepositJoin.cpp), each timed in turn: cold, every file dropped from the page cache before
// each (as at the first selection after the files changed), or warm. The time shown is the
// search's; `join_ms` the join's, `ratio` the search's to it (the goal: 2 at most).
void searchBesideJoin(benchmark::State& state, bool cold)
{
    using Clock = std::chrono::steady_clock;
    SharedYear& y = sharedYear();
    y.reset();
    const std::vector<std::string> deposits = y.depositFiles(), ledgers = y.ledgerFiles();
    std::vector<std::string> all = deposits;
    all.insert(all.end(), ledgers.begin(), ledgers.end());
    double join = 0, search = 0;
    long long ties = 0;
    for (auto _ : state) {
        if (cold)
            depositjoin::DropFromCache(all);
        const auto t0 = Clock::now();
        ties = depositjoin::CountTies(deposits, ledgers);
        const auto t1 = Clock::now();
        if (cold)
            depositjoin::DropFromCache(all);
        const auto t2 = Clock::now();
        const EarlierDepositSearch s = FindEarlierDepositPostings(y.app);
        const auto t3 = Clock::now();
        if (s.error || s.found.size() != y.found)
            vemo::CheckFailed(state, "not as built");
        const double took = std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(took);
        join += std::chrono::duration<double>(t1 - t0).count();
        search += took;
    }
    state.counters["join_ms"] = benchmark::Counter(join * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = join > 0 ? search / join : 0;
    state.counters["ties"] = double(ties);
}
[[maybe_unused]] auto* const searchAtASelection =
    vemo::SelfChecked("searchBesideJoin/AtASelection", [](benchmark::State& s) { searchBesideJoin(s, true); }, {})
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
[[maybe_unused]] auto* const searchWarm =
    vemo::SelfChecked("searchBesideJoin/Warm", [](benchmark::State& s) { searchBesideJoin(s, false); }, {})
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);

// A portfolio with nothing to ask or turn, on a list of 20 that share 10 ledgers of 50,000
// postings: its 2,500 placements of no bank posting and no Balance Forward that could hold
// one, the others' 5,000 entries each posted this version's way. Searched at its first
// selection (`First`), and not again at the next ones while no file changes (`Again`).
struct CleanList : BenchFolder {
    CleanList() : BenchFolder(Accounts)
    {
        app.settings.LimitBanks = true;
        std::vector<std::vector<BankTxRecord>> lines(Accounts);
        for (int n = 1; n <= SharedPortfolios; ++n) {
            std::vector<DepRecord> recs;
            for (int i = 0; i < (n == 1 ? SharedDeposits : 2 * SharedDeposits); ++i) {
                DepRecord r = DepRecord::cleared();
                r.Code = QStringLiteral("D%1").arg(i % 999, 3, 10, QLatin1Char('0'));
                r.TranDate = day(2005, i, 1 + n % 28);
                r.TranType = QStringLiteral("C");
                r.DepAmount = Money::fromInt(1000 + n * 7 + i);
                if (n > 1) {
                    const int account = 1 + (n + i) % Accounts;
                    SetDepositPosting(r, DepositPosting::ThisWay, account);
                    TranBuffer b;
                    b.TrType = QStringLiteral("C");
                    b.TrCode = r.Code.trimmed();
                    b.DpAmount = r.DepAmount;
                    const EntryPosting e = EntryPostings(b).front();
                    BankTxRecord p;
                    p.TranDate = r.TranDate;
                    p.Particulars = e.particulars;
                    p.Debit = e.debit;
                    p.Credit = e.credit;
                    lines[size_t(account - 1)].push_back(p);
                }
                recs.push_back(r);
            }
            RecordFile<DepRecord>(app.settings.DataPath + portfolioFileName(n, QStringLiteral("DEP"))).rewrite(recs);
        }
        for (int k = 0; k < Accounts; ++k) {
            std::vector<BankTxRecord>& l = lines[size_t(k)];
            for (int m = int(l.size()); m < SharedLinesPerLedger; ++m) {
                BankTxRecord p = l[size_t(m % 100)];
                p.Particulars = QStringLiteral("Pay %1").arg(m);
                l.push_back(p);
            }
            RecordFile<BankTxRecord>(app.settings.DataPath + QStringLiteral("Bank%1.Dat").arg(k + 1)).rewrite(l);
        }
    }
};

void BM_SelectACleanPortfolioFirst(benchmark::State& state)
{
    CleanList list;
    for (auto _ : state) {
        state.PauseTiming();
        list.app.hand.EarlierDepositsClean.clear();
        state.ResumeTiming();
        OfferToTurnEarlierDepositPostings(list.app);
    }
    if (!list.prompter.shown.isEmpty() || list.app.hand.EarlierDepositsClean.isEmpty())
        vemo::CheckFailed(state, "not clean");
}
CHECKED_BENCHMARK(BM_SelectACleanPortfolioFirst)->Unit(benchmark::kMillisecond);

void BM_SelectACleanPortfolioAgain(benchmark::State& state)
{
    CleanList list;
    OfferToTurnEarlierDepositPostings(list.app);
    if (list.app.hand.EarlierDepositsClean.isEmpty())
        vemo::CheckFailed(state, "not clean");
    for (auto _ : state)
        OfferToTurnEarlierDepositPostings(list.app);
}
CHECKED_BENCHMARK(BM_SelectACleanPortfolioAgain)->Unit(benchmark::kMillisecond);

// The bank window's To Balance Fwd on a shared ledger: every portfolio's entries searched
// once, those the ledger ties marked.
void BM_KeepEarlierDepositTiesOnASharedList(benchmark::State& state)
{
    SharedYear& y = sharedYear();
    for (auto _ : state) {
        state.PauseTiming();
        y.reset();
        state.ResumeTiming();
        if (KeepEarlierDepositTies(y.app, 1))
            vemo::CheckFailed(state, "failed");
    }
}
CHECKED_BENCHMARK(BM_KeepEarlierDepositTiesOnASharedList)->Unit(benchmark::kMillisecond);

// Turning portfolio 1's entries: postings swapped, the Balance Forwards changed for the
// entries answered, the deposits file and the ten ledgers in one change.
void BM_TurnEarlierDepositsOnASharedList(benchmark::State& state) { turnAllFound(state, sharedYear()); }
CHECKED_BENCHMARK(BM_TurnEarlierDepositsOnASharedList)->Unit(benchmark::kMillisecond);

// The one-pass join alone, repeated as the search alone is above (each run's memory freed
// before the next, as a selection's is).
void BM_JoinASharedListsFiles(benchmark::State& state)
{
    SharedYear& y = sharedYear();
    y.reset();
    const std::vector<std::string> deposits = y.depositFiles(), ledgers = y.ledgerFiles();
    long long ties = 0;
    for (auto _ : state)
        ties = depositjoin::CountTies(deposits, ledgers);
    state.counters["ties"] = double(ties);
}
BENCHMARK(BM_JoinASharedListsFiles)->Unit(benchmark::kMillisecond);

// The yardstick: one read of the 20 deposits files and the 10 ledgers.
void BM_ReadASharedListsFiles(benchmark::State& state)
{
    SharedYear& y = sharedYear();
    y.reset();
    QStringList deposits, ledgers;
    for (int p = 1; p <= SharedPortfolios; ++p)
        deposits << portfolioFileName(p, QStringLiteral("DEP"));
    for (int k = 1; k <= Accounts; ++k)
        ledgers << QStringLiteral("Bank%1.Dat").arg(k);
    readRecords(state, y.app.settings.DataPath, deposits, ledgers);
}
BENCHMARK(BM_ReadASharedListsFiles)->Unit(benchmark::kMillisecond);

// A cleared record of one of 10,000 codes, E0000 to E9999.
DepRecord entryOfCode(int i)
{
    DepRecord r = DepRecord::cleared();
    r.Code = QStringLiteral("E%1").arg(i % 10000, 4, 10, QLatin1Char('0'));
    return r;
}

// The worst shape for the ties of two of code, date and amount: `range` entries answered or
// unknown, all of one day and amount, no posting their own, beside 100,000 postings of other
// codes of that day and amount. Every entry and every posting is looked at a bounded number of
// times, so the time grows with the files, not with their product.
void BM_TiesOfOneDayAndAmount(benchmark::State& state)
{
    const int entries = int(state.range(0));
    BenchFolder folder(1);
    const App& app = folder.app;
    std::vector<DepRecord> recs;
    for (int i = 0; i < entries; ++i) {
        DepRecord r = entryOfCode(i);
        r.TranDate = QStringLiteral("20040115");
        r.TranType = QStringLiteral("C");
        r.DepAmount = Money::fromInt(1000);
        if (i % 2)
            SetDepositPosting(r, DepositPosting::EarlierWay, 1);
        recs.push_back(r);
    }
    std::vector<BankTxRecord> lines;
    for (int m = 0; m < 100000; ++m) {
        BankTxRecord p;
        p.TranDate = QStringLiteral("20040115");
        p.Particulars = QStringLiteral("L%1 Deposit  ").arg(m, 5, 10, QLatin1Char('0'));
        p.Credit = Money::fromInt(1000);
        lines.push_back(p);
    }
    folder.writeFiles(recs, lines);
    for (auto _ : state) {
        const EarlierDepositSearch s = FindEarlierDepositPostings(app);
        if (s.error || s.undecided.size() != size_t(entries / 2 + entries % 2))
            vemo::CheckFailed(state, "not as built");
        benchmark::DoNotOptimize(s.found.data());
    }
    state.SetComplexityN(entries);
}
CHECKED_BENCHMARK(BM_TiesOfOneDayAndAmount, 1000)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);

// The worst shape for entries that tie no posting: `range` entries of every kind (placements,
// withdrawals, interest with costs, balances carried forward) that share nothing with 100,000
// postings of every kind no entry claims, so that every entry could be edited from one of them
// and is asked about; then the question's list built from them all. Each entry and each posting
// is looked at a bounded number of times, and the list's text names a few whatever the count.
void BM_EntriesThatCouldBeAnyUnclaimedPosting(benchmark::State& state)
{
    const int entries = int(state.range(0));
    BenchFolder folder(1);
    const App& app = folder.app;
    std::vector<DepRecord> recs;
    for (int i = 0; i < entries; ++i) {
        DepRecord r = entryOfCode(i);
        r.TranDate = day(2004, i, 1 + i % 28);
        switch (i % 4) {
        case 0: r.TranType = QStringLiteral("C"); r.DepAmount = Money::fromInt(1000 + i); break;
        case 1: r.TranType = QStringLiteral("C"); r.DepAmount = Money::fromInt(-(1000 + i)); break;
        case 2:
            r.TranType = QStringLiteral("I");
            r.IntReceived = Money::fromInt(10 + i);
            r.DepCosts = Money::fromInt(2);
            break;
        default: r.TranType = QStringLiteral("C"); r.Details = QStringLiteral("B/Fwd"); r.DepAmount = Money::fromInt(500 + i);
        }
        recs.push_back(r);
    }
    std::vector<BankTxRecord> lines;
    const char* words[] = {" Deposit  ", " Withdrawal  ", " Interest  ", " Costs  "};
    for (int m = 0; m < 100000; ++m) {
        BankTxRecord p;
        p.TranDate = day(2003, m, 1 + m % 28);
        p.Particulars = QStringLiteral("L%1").arg(m, 5, 10, QLatin1Char('0')) + QLatin1String(words[m % 4]);
        (m % 4 == 0 || m % 4 == 2 ? p.Credit : p.Debit) = Money::fromInt(7 + m);
        lines.push_back(p);
    }
    folder.writeFiles(recs, lines);
    for (auto _ : state) {
        const EarlierDepositSearch s = FindEarlierDepositPostings(app);
        if (s.error || s.undecided.size() != size_t(entries))
            vemo::CheckFailed(state, "not as built");
        const ListMessage m = MakeListMessage(QStringLiteral("Asked:\n"), UndecidedDepositLines(s.undecided), {},
                                              ListLayout::Lines);
        if (m.text.count(QLatin1Char('\n')) > 8)
            vemo::CheckFailed(state, "a long text");
        benchmark::DoNotOptimize(m.detail.data());
    }
    state.SetComplexityN(entries);
}
CHECKED_BENCHMARK(BM_EntriesThatCouldBeAnyUnclaimedPosting, 1000)->Arg(1000)->Arg(10000)->Arg(30000)->Arg(60000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);

// The selection of a portfolio whose `range` balances an earlier version's clearance carried
// forward (10,250 each: 10,000 placed from account 1, 250 of interest kept in the deposit,
// account 1 folded into a Balance Forward) are each answered truly in the window of questions:
// the window's rows, its check of the answers, the change they make with the turning, and the
// turning question's text built from it. Each row is looked at a bounded number of times.
void BM_AnswerCarriedRowsAndShowTheTurning(benchmark::State& state)
{
    const int rows = int(state.range(0));
    BenchFolder folder(1);
    App& app = folder.app;
    std::vector<DepRecord> recs;
    for (int i = 0; i < rows; ++i) {
        DepRecord r = DepRecord::cleared();
        r.Code = QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0'));
        r.TranDate = QStringLiteral("20040630");
        r.TranType = QStringLiteral("C");
        r.Details = QStringLiteral("B/Fwd");
        r.DepAmount = Money::fromInt(10250);
        recs.push_back(r);
    }
    BankTxRecord head;
    head.TranDate = QStringLiteral("20040630");
    head.Particulars = QStringLiteral("BALANCE Fwd");
    head.Credit = Money::fromInt(20000 + 10000 * qint64(rows));
    folder.writeFiles(recs, {head});
    const EarlierDepositSearch search = FindEarlierDepositPostings(app);
    if (search.error || search.undecided.size() != size_t(rows))
        vemo::CheckFailed(state, "not as built");
    ScriptedPrompter::TableAnswers typed;
    for (int i = 0; i < rows; ++i)
        typed[i] = {QStringLiteral("1"), QStringLiteral("10000"), QStringLiteral("10250")};
    for (auto _ : state) {
        folder.prompter.clear();
        folder.prompter.tables = {typed};
        const auto answers = AskDepositAnswers(app, search.undecided, QStringLiteral("Bench\n\n"), QString());
        if (!answers || !folder.prompter.refusals.isEmpty()) {
            vemo::CheckFailed(state, "not taken");
            continue;
        }
        EarlierDepositChange change;
        if (PlanEarlierDepositChange(app, search, *answers, change) || change.apart.size() != size_t(rows)
            || change.found.size() != size_t(rows)) {
            vemo::CheckFailed(state, "not planned");
            continue;
        }
        const ListMessage m = EarlierDepositChangeMessage(change, QStringLiteral("Bench\n\n"), QStringLiteral("\n\nTurn?"));
        benchmark::DoNotOptimize(m.detail.data());
    }
    state.SetComplexityN(rows);
}
CHECKED_BENCHMARK(BM_AnswerCarriedRowsAndShowTheTurning, 70)->Arg(70)->Arg(700)->Arg(7000)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace
