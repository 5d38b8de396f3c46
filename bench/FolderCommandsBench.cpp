// The commands that ask about many files of one folder, each through its own path, over folders
// of about 150 to 2,400 files (and the chart update over 3,000 and 20,000): backup (over the
// previous backup and into an empty folder) and restore, Duplicate Portfolio, the update of a
// price list from charting files (latest and a particular date, the files named in lower case
// or as the codes, a tenth of the codes held with no file), the automatic price list, Add Index
// Numbers To Transactions over every portfolio and the year-end clearance of a portfolio with
// 200 bank accounts. Each reports the readings of a folder it made (readings), which stay one
// a folder whatever the count, and its time per file (files_per_second, which stays level when
// the command grows linearly); the commands that copy report the same copies made directly
// beside them (direct_ms, x_direct: the ratio of the best turns), and Duplicate the looks at files
// by name it made (stat_calls). Data folders as
// BenchDataFolder.h makes them, on the disk (/tmp).
#include "BenchCheck.h"
#include "CommandBench.h"
#include "adjust/IndexNumbers.h"
#include "adjust/ui/IndexUpWindow.h"
#include "marketvalues/AutoPriceList.h"
#include "marketvalues/FilePriceUpdate.h"
#include "marketvalues/PriceListSheet.h"
#include "marketvalues/PriceUpdate.h"
#include "portfolio/Duplicate.h"
#include "portfolio/LostFiles.h"
#include "portfolio/PendingCodeChanges.h"
#include "portfolio/PortfolioList.h"
#include "core/CommitJournal.h"
#include "core/LeftEmpty.h"
#include "utilities/BackupCopy.h"
#include "yearend/ClearEndOfYear.h"
#include "core/Sheet.h"
#include "core/SettingsStore.h"
#include "support/FolderReadings.h"
#include "support/FileLooks.h"
#include "support/SelectedPortfolio.h"
#include "support/Timeless.h"
#include <QDirIterator>
#include <QRadioButton>
#include <cstring>
#include <time.h>
#include <unistd.h>

namespace {

using namespace vemo;
using bench::readFile;
using bench::removeFiles;
using bench::tempRoot;
using bench::writeFile;

// The folders' shapes: about 150, 600, 1,200 and 2,400 files (3 + 6 a portfolio, and with
// ledgers a bank list and each ledger).
void folderShapes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"portfolios", "ledgers"});
    for (const auto& [portfolios, ledgers] : std::vector<std::pair<int, int>>{{24, 0}, {99, 0}, {99, 6}, {99, 17}})
        b->Args({portfolios, ledgers});
    b->Unit(benchmark::kMillisecond);
}

bench::DataFolderShape shapeOf(const benchmark::State& state) { return {int(state.range(0)), int(state.range(1))}; }

void perFile(benchmark::State& state, double files, long readings)
{
    state.counters["files"] = files;
    state.counters["files_per_second"] = benchmark::Counter(files * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["readings"] = double(readings);
}

// ---- backup and restore

// A backup of a data folder of 150 to 2,400 files over the previous backup (1) or into an empty
// folder (0), and a restore of it over the data folder (BM_Restore).
void backupOrRestore(benchmark::State& state, bool restore)
{
    const bool previous = restore || state.range(2) != 0;
    bench::BenchFolders f(shapeOf(state), 11);
    if (previous)
        f.previousBackup(shapeOf(state));
    const QStringList names = ListCopyFiles(f.data);
    const QString from = restore ? f.bak : f.data, to = restore ? f.data : f.bak;
    if (restore)
        CopyBackupFiles(f.app, f.data, f.bak, names);
    bench::Turns turns;
    long readings = 0;
    for (auto _ : state) {
        if (!previous) {
            state.PauseTiming();
            removeFiles(f.bak);
            removeFiles(f.direct);
            state.ResumeTiming();
        }
        f.prompter.shown.clear();
        state.SetIterationTime(turns.turn(
            [&] {
                vemo::testing::FolderReadings counted;
                const CopyAllResult r = CopyBackupFiles(f.app, from, to, names);
                readings = counted.count();
                if (r.error || r.copied.size() != names.size())
                    vemo::CheckFailed(state, "not copied");
            },
            [&] { bench::copyDirect(f.copies(names, from, f.direct), f.direct); }));
    }
    perFile(state, double(names.size()), readings);
    turns.report(state);
}

void BM_Backup(benchmark::State& state) { backupOrRestore(state, false); }
void BM_Restore(benchmark::State& state) { backupOrRestore(state, true); }

void backupArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"portfolios", "ledgers", "over_previous"});
    for (const auto& [portfolios, ledgers] : std::vector<std::pair<int, int>>{{24, 0}, {99, 0}, {99, 6}, {99, 17}})
        for (int previous : {1, 0})
            b->Args({portfolios, ledgers, previous});
    b->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
}
CHECKED_BENCHMARK(BM_Backup, 24, 0, 1)->Apply(backupArgs);
CHECKED_BENCHMARK(BM_Restore, 24, 0)->Apply(folderShapes)->Iterations(3)->UseManualTime();

// ---- Duplicate Portfolio

// Portfolio 1 (its six files, its bank list and ledgers, with 10 accounts in use) duplicated
// into the free slot 99 of a data folder of 150 to 2,400 files: 98 portfolios named.
void BM_Duplicate(benchmark::State& state)
{
    bench::DataFolderShape shape = shapeOf(state);
    shape.portfolios = std::min(shape.portfolios, 98);
    bench::BenchFolders f(shape, 5);
    const QByteArray reg = readFile(f.data + QStringLiteral("PFHEAD.JUV"));
    f.app.settings.BankON = true;
    f.app.settings.Banks = 10;
    testing::selectPortfolio(f.app, 1, QStringLiteral("Portfolio 1"));
    // What Duplicate copies: the portfolio's files and every ledger of it (the copy is valued as
    // its source is, whatever the number of accounts in use).
    bench::Copies copies;
    for (const char* ext : {"EQY", "DIV", "PRO", "DEP", "OPT", "ADJ", "BNK"})
        if (f.names.contains(QStringLiteral("DORI1.") + QLatin1String(ext)))
            copies.emplace_back(f.data + QStringLiteral("DORI1.") + QLatin1String(ext), f.direct + QStringLiteral("DORI99.") + QLatin1String(ext));
    for (int k = 1; k <= shape.ledgers; ++k)
        copies.emplace_back(f.data + QStringLiteral("Bank1.b%1").arg(k), f.direct + QStringLiteral("Bank99.b%1").arg(k));
    // Slot 99 free again, its files of the last turn gone: each turn makes the copy afresh, as
    // the direct copy writes each file afresh (content a file holds already is not written).
    auto freeSlot = [&] {
        writeFile(f.data + QStringLiteral("PFHEAD.JUV"), reg);
        for (const QString& name : QDir(f.data).entryList({QStringLiteral("DORI99.*"), QStringLiteral("Bank99.*")}, QDir::Files))
            QFile::remove(f.data + name);
    };
    bench::Turns turns;
    long readings = 0, looks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freeSlot();
        f.prompter.shown.clear();
        state.ResumeTiming();
        state.SetIterationTime(turns.turn(
            [&] {
                vemo::testing::FolderReadings counted;
                if (!DuplicatePortfolio(f.app, QStringLiteral("99")) || f.prompter.shown.isEmpty()
                    || f.prompter.shown.last().text != QLatin1String("Portfolio Duplicated"))
                    vemo::CheckFailed(state, "not duplicated");
                readings = counted.count();
            },
            [&] { bench::copyDirect(copies, f.direct); }));
    }
    // The looks at files, counted on one more run outside the timed turns: counting them costs
    // more than the looks themselves.
    freeSlot();
    {
        vemo::testing::FileLooks looked;
        DuplicatePortfolio(f.app, QStringLiteral("99"));
        looks = looked.count();
    }
    perFile(state, double(QDir(f.data).entryList(QDir::Files).size()), readings);
    state.counters["stat_calls"] = double(looks);
    turns.report(state);
}
CHECKED_BENCHMARK(BM_Duplicate, 24, 0)->Apply(folderShapes)->Iterations(10)->UseManualTime();

// ---- the start's look for files lost outside the program

// The start's look (the data folder's files looked at once, every loss not yet told told), the
// portfolio list's load and the selection of portfolio 1, over 99 portfolios with 6 ledgers each
// beside a backup made a while ago, with 0, 1, 10 or 99 ledgers lost outside the program (deleted
// after a start knew them, told, and still missing). Timed in turn with the same start over the same
// folder with none lost (`none_ms`; `x_none` the ratio of the best turns, the goal 1.5 or less);
// the readings of folders by one start (`readings`: of the data folder by the start's look and by
// the list's marks, and one of the backup folder, whatever the count lost) and its looks at files (`stat_calls`), counted on one more
// run outside the timed turns.
void BM_StartWithLosses(benchmark::State& state)
{
    const int lost = int(state.range(0));
    const bench::DataFolderShape shape{99, 6};
    bench::BenchFolders f(shape, 7), none(shape, 7);
    f.previousBackup(shape);
    none.previousBackup(shape);
    auto start = [](App& app) {
        const StartLook look(app);
        PortfolioList list(app);
        list.load();
        return MakePortfolioCurrent(app, 1, list.name(1), 0);
    };
    // A start knew every file; then the ledgers went, and the next start told them.
    for (bench::BenchFolders* folders : {&f, &none})
        start(folders->app);
    for (int n = 1; n <= lost; ++n)
        QFile::remove(f.data + QStringLiteral("Bank%1.b1").arg(n));
    start(f.app);
    if (int(files::lossesIn(f.data).size()) != lost)
        vemo::CheckFailed(state, "the losses are not as made");
    bench::Turns turns;
    for (auto _ : state) {
        f.prompter.shown.clear();
        none.prompter.shown.clear();
        state.SetIterationTime(turns.turn(
            [&] {
                if (!start(f.app) || !f.prompter.shown.isEmpty())
                    vemo::CheckFailed(state, "a start told again, or did not select");
            },
            [&] { start(none.app); }));
    }
    long readings = 0, looks = 0;
    {
        vemo::testing::FolderReadings counted;
        vemo::testing::FileLooks looked;
        start(f.app);
        readings = counted.count();
        looks = looked.count();
    }
    state.counters["lost"] = double(lost);
    state.counters["readings"] = double(readings);
    state.counters["stat_calls"] = double(looks);
    state.counters["none_ms"] = turns.bestDirect * 1e3;
    state.counters["x_none"] = turns.best / turns.bestDirect;
}
CHECKED_BENCHMARK(BM_StartWithLosses, 10)->ArgName("lost")->Arg(0)->Arg(1)->Arg(10)->Arg(99)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- the records a restore reads, at a hundred times their ordinary size

// Every file (hidden ones too) of the folder `from`, its subfolders with theirs, copied into `to`
// made anew.
void copyTree(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo& fi : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString dst = QDir(to).filePath(fi.fileName());
        if (fi.isDir())
            copyTree(fi.filePath(), dst);
        else if (QFile copy(dst); !QFile::copy(fi.filePath(), dst) || !copy.open(QIODevice::ReadWrite)
                 || !copy.setFileTime(fi.lastModified(), QFileDevice::FileModificationTime))
            std::abort();
    }
}

// A data folder of `portfolios` and its backup folder as years of use leave them (`records`), or the
// same with none of the records a restore reads beside the files (0): each portfolio's trades file
// lost outside the program once a backup had it and a buy saved into it since, Backup all then run
// (twelve times, a twelfth of the losses each: twelve folders of copies set aside, the losses
// standing and carried); each property file lost and let go; `changes` code changes made after
// the backup's copies were taken, ten of codes every file holds, the others of codes of
// securities none of them holds (sold before these files began). Without the records the same
// buys are saved into files never lost. With `codesHeld` every share, dividend and option file
// holds a record of each of the first `codesHeld` codes (up to 300), made before the copies, the
// changes change those codes, and the backup is taken once, no buy saved since. Both folders are kept, to be laid again before each turn.
struct RecordsAtScale {
    bench::BenchFolders f;
    QString keptData, keptBak;
    int portfolios;

    RecordsAtScale(int portfolios, int changes, bool records, int codesHeld = 0)
        : f({portfolios, 0}, 13), keptData(f.root.filePath(QStringLiteral("kept-data"))),
          keptBak(f.root.filePath(QStringLiteral("kept-bak"))), portfolios(portfolios)
    {
        f.prompter.standing[MsgButtons::YesNoEscapeKeeps] = MsgAnswer::Yes;
        holdEveryCode(std::min(codesHeld, 300));
        CopyBackupFiles(f.app, f.data, f.bak, ListCopyFiles(f.data));
        (void)files::findLosses(f.data, DataFolder::Data, true);
        if (records) {
            QStringList letGo;
            for (int p = 1; p <= portfolios; ++p) {
                letGo << portfolioFileName(p, QStringLiteral("PRO"));
                QFile::remove(dataFile(f.data, letGo.last()));
            }
            (void)files::findLosses(f.data, DataFolder::Data, true);
            files::letLossesGo(f.data, letGo);
        }
        for (int round = 0; round < (codesHeld > 0 ? 0 : 12); ++round) {
            for (int p = 1 + round; p <= portfolios; p += 12) {
                const QString trades = dataFile(f.data, portfolioFileName(p, QStringLiteral("EQY")));
                QByteArray held = readFile(trades);
                if (records) {
                    QFile::remove(trades);
                    (void)files::findLosses(f.data, DataFolder::Data, true);
                    held.clear();
                }
                EqyRecord buy;
                buy.Code = bench::DataFolderWriter::code(p);
                buy.TranDate = QStringLiteral("20050301");
                buy.TranType = QStringLiteral("B");
                buy.Units = buy.Holding = Money::fromRaw(std::int64_t(1000) * 10000);
                files::StagedFiles staged(f.data);
                if (staged.stage(trades, held + buy.encode()) || staged.commit())
                    std::abort();
            }
            f.prompter.shown.clear();
            CopyBackupFiles(f.app, f.data, f.bak, ListCopyFiles(f.data));
        }
        // The backup's copies taken two days ago; the changes made since, a minute apart.
        const QDateTime taken = QDateTime::currentDateTime().addDays(-2);
        if (!takenAt(f.bak, taken, QDirIterator::Subdirectories))
            std::abort();
        if (changes > 0) {
            QByteArray made;
            for (int c = 0; c < changes; ++c)
                made += QStringLiteral("%1,Q%2,%3\r\n")
                            .arg(bench::DataFolderWriter::code(codesHeld > 0 || c < 10 ? c : 300 + c))
                            .arg(c, 3, 10, QLatin1Char('0'))
                            .arg(taken.addDays(1).addSecs(60 * c).toString(Qt::ISODate))
                            .toLatin1();
            writeFile(dataFile(f.data, CodeChangesMadeFile), made);
        }
        copyTree(f.data, keptData);
        copyTree(f.bak, keptBak);
    }
    // A record of each of the first `codes` codes added to every share, dividend and option file.
    void holdEveryCode(int codes)
    {
        QByteArray eqy, div, opt;
        for (int c = 0; c < codes; ++c) {
            const QString code = bench::DataFolderWriter::code(c);
            EqyRecord buy;
            buy.Code = code;
            buy.TranDate = QStringLiteral("20040301");
            buy.TranType = QStringLiteral("B");
            buy.SeqNo = 1;
            buy.Units = buy.Holding = Money::fromRaw(std::int64_t(100) * 10000);
            eqy += buy.encode();
            DivRecord d;
            d.Code = code;
            d.TranDate = QStringLiteral("20040601");
            d.TranType = QStringLiteral("D");
            div += d.encode();
            OptRecord o;
            o.Code = code;
            o.TranDate = QStringLiteral("20040301");
            o.OptKind = QStringLiteral("CS");
            o.ContractNo = QString::number(c);
            opt += o.encode();
        }
        for (int p = 1; p <= portfolios; ++p)
            for (const auto& [ext, added] : {std::pair{"EQY", eqy}, {"DIV", div}, {"OPT", opt}}) {
                const QString path = dataFile(f.data, portfolioFileName(p, QString::fromLatin1(ext)));
                writeFile(path, readFile(path) + added);
            }
    }
    // Both folders as they were made.
    void layAgain()
    {
        copyTree(keptData, f.data);
        copyTree(keptBak, f.bak);
        f.prompter.shown.clear();
    }
};

enum class FolderCommand { RestoreAll, RestoreSelected, BackupAll, Start };

bool run(FolderCommand command, bench::BenchFolders& f)
{
    switch (command) {
    case FolderCommand::RestoreAll: {
        const QStringList names = ListCopyFiles(f.bak);
        return !CopyBackupFiles(f.app, f.bak, f.data, names).error;
    }
    case FolderCommand::RestoreSelected: return CopySelectedFile(f.app, f.bak, f.data, QStringLiteral("DORI1.EQY"));
    case FolderCommand::BackupAll: {
        const QStringList names = ListCopyFiles(f.data);
        return !CopyBackupFiles(f.app, f.data, f.bak, names).error;
    }
    case FolderCommand::Start: {
        const StartLook look(f.app);
        PortfolioList list(f.app);
        list.load();
        return MakePortfolioCurrent(f.app, 1, list.name(1), 0);
    }
    }
    return false;
}

// Restore all (0), Restore Selected File of portfolio 1's trades (1), Backup all (2) and a start
// (3: its look, the list's load and the selection of portfolio 1) over the folders of 24 or 99
// portfolios with the records (RecordsAtScale, three code changes a portfolio), timed in turn with
// the same command over the same folders without them (`none_ms`; `x_none` the ratio of the best
// turns). Each record grows with the portfolios, so a command that goes over one again for each
// file grows as their square: `x_none` stays level from 24 to 99 portfolios where it does not.
// The check takes Restore all over 24 portfolios with 990 changes: where each file of a restore
// went over every change again, `x_none` would pass 400; it is to stay under 100.
void BM_RecordsAtScale(benchmark::State& state)
{
    const auto command = FolderCommand(state.range(0));
    const int portfolios = int(state.range(1));
    const int changes = state.range(2) > 0 ? int(state.range(2)) : 3 * portfolios;
    RecordsAtScale with(portfolios, changes, true), none(portfolios, 0, false);
    if (files::lossesIn(with.f.data).size() != size_t(portfolios))
        vemo::CheckFailed(state, "the losses are not as made");
    bench::Turns turns;
    for (auto _ : state) {
        state.PauseTiming();
        with.layAgain();
        none.layAgain();
        state.ResumeTiming();
        state.SetIterationTime(turns.turn(
            [&] {
                if (!run(command, with.f))
                    vemo::CheckFailed(state, "not done");
            },
            [&] { run(command, none.f); }));
    }
    state.counters["none_ms"] = turns.bestDirect * 1e3;
    state.counters["x_none"] = turns.best / turns.bestDirect;
    if (command == FolderCommand::RestoreAll && turns.best / turns.bestDirect > 100)
        vemo::CheckFailed(state, "a restore goes over the code changes made once for each file");
}
void recordsArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"command", "portfolios", "changes"});
    for (int command = 0; command < 4; ++command)
        for (int portfolios : {24, 99})
            b->Args({command, portfolios, 0});
    b->Args({0, 24, 990});
    b->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
}
CHECKED_BENCHMARK(BM_RecordsAtScale, 0, 24, 990)->Apply(recordsArgs);

// Restore all over `portfolios` whose every share, dividend and option file holds each of the
// `changes` codes changed since the backup's copies were taken (RecordsAtScale, every code held),
// timed in turn with the same restore of the same files with one of those changes made since
// (`one_ms`, `x_one`; `x_one_cpu` the ratio of their best processor times): both change and write
// every file, so that the ratio is the cost of the changes beyond the first. The changes of one
// file are made in it together; the check takes 24 portfolios with 150 changes, where a restore
// that decoded, sorted and encoded a file again for each change it holds takes over 20 times the
// processor time of the restore with one, and holds it under 5 (processor times: the machine is
// shared, and its disk most of all).
void BM_RestoreEveryCodeChanged(benchmark::State& state)
{
    const int portfolios = int(state.range(0)), changes = int(state.range(1));
    RecordsAtScale with(portfolios, changes, false, changes), one(portfolios, 1, false, changes);
    const auto cpuMs = [] {
        timespec t;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    double cpuWith = 1e300, cpuOne = 1e300;
    const auto restore = [&](RecordsAtScale& folders, double& bestCpu) {
        const double t0 = cpuMs();
        if (!run(FolderCommand::RestoreAll, folders.f))
            vemo::CheckFailed(state, "not done");
        bestCpu = std::min(bestCpu, cpuMs() - t0);
    };
    bench::Turns turns;
    for (auto _ : state) {
        state.PauseTiming();
        with.layAgain();
        one.layAgain();
        ::sync();  // what laying them wrote is not left to the first restore's syncs to write
        state.ResumeTiming();
        state.SetIterationTime(turns.turn([&] { restore(with, cpuWith); }, [&] { restore(one, cpuOne); }));
        // Every file restored holds the last code changed under its new code alone.
        const QString last = bench::DataFolderWriter::code(changes - 1);
        for (const char* ext : {"EQY", "DIV", "OPT"}) {
            const QString name = portfolioFileName(portfolios, QString::fromLatin1(ext));
            const QSet<QString> held = CodesHeld(name, readFile(dataFile(with.f.data, name)));
            if (held.contains(last) || !held.contains(QStringLiteral("Q%1").arg(changes - 1, 3, 10, QLatin1Char('0'))))
                vemo::CheckFailed(state, "a change is not made in " + name.toStdString());
        }
    }
    state.counters["one_ms"] = turns.bestDirect * 1e3;
    state.counters["x_one"] = turns.best / turns.bestDirect;
    state.counters["x_one_cpu"] = cpuWith / cpuOne;
    if (cpuWith / cpuOne > 5)
        vemo::CheckFailed(state, "a restore decodes and sorts a file again for each change it holds");
}
CHECKED_BENCHMARK(BM_RestoreEveryCodeChanged, 24, 150)
    ->ArgNames({"portfolios", "changes"})
    ->Args({24, 150})
    ->Args({99, 300})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- the charting files: the update of a price list and the automatic list

// A folder of `files` charting files, each of 10 to 120 days (closes varied) up to 05/01/2004,
// named in lower case or as the codes; the codes sought are every tenth file's, and a tenth as
// many more that have no file.
struct ChartFolder {
    QTemporaryDir root{tempRoot()};
    QString folder = root.filePath(QStringLiteral("data/"));
    QStringList codes;

    static QString codeOf(int i) { return QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')); }

    ChartFolder(int files, int sought, bool lowerCase)
    {
        QDir().mkpath(folder);
        bench::VariedTrades v(17);
        const int every = std::max(1, files / std::max(1, sought));
        for (int i = 0; i < files; ++i) {
            const int days = 10 + int(v.pick(111));
            QByteArray bytes;
            float close = v.price();
            for (int d = days; d >= 1; --d) {
                QByteArray r(50, ' ');
                const QByteArray date = QDate(2004, 1, 5).addDays(-d + 1).toString(QStringLiteral("yyyyMMdd")).toLatin1();
                r.replace(0, 8, date);
                close = std::max(0.01f, close * (0.97f + float(v.pick(61)) / 1000.0f));
                std::memcpy(r.data() + 20, &close, 4);
                bytes += r;
            }
            const QString name = codeOf(i) + QStringLiteral(".wdt");
            writeFile(folder + (lowerCase ? name.toLower() : name), bytes);
            if (i % every == 0 && codes.size() < sought)
                codes << codeOf(i);
        }
        for (int i = 0; i < std::max(1, sought / 10); ++i)
            codes << QStringLiteral("NF%1").arg(i, 4, 10, QLatin1Char('0'));  // held, with no file
    }
};

// The update from the charting program's files: the latest close (0) or that of 05/01/2004 (1).
void BM_ChartUpdate(benchmark::State& state)
{
    const int files = int(state.range(0)), sought = int(state.range(1));
    const bool lower = state.range(2) != 0, particular = state.range(3) != 0;
    ChartFolder charts(files, sought, lower);
    ScriptedPrompter prompter;
    App app;
    app.prompter = &prompter;
    app.settings.ChtDataPath = charts.folder;
    PriceUpdateState& pu = app.hand.PriceUpdate;
    pu.MVSource = QStringLiteral("VM3");
    pu.ParticularDate = particular;
    pu.DateFrom = particular ? QStringLiteral("20040105") : QString();
    long readings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Sheet s;
        for (int r = 0; r < charts.codes.size(); ++r)
            s.setText(r + 1, PriceCol::Code, charts.codes[r]);
        state.ResumeTiming();
        testing::FolderReadings counted;
        const FilePricesOutcome out = PriceRowsFromFiles(app, s);
        readings = counted.count();
        if (!out.written)
            vemo::CheckFailed(state, "no price");
    }
    perFile(state, double(files), readings);
    state.counters["codes"] = double(charts.codes.size());
}
void chartArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"files", "codes", "lower_case", "particular"});
    for (int lower : {1, 0})
        for (const auto& [files, codes] : std::vector<std::pair<int, int>>{{150, 15}, {600, 60}, {2400, 240}, {3000, 299}, {20000, 299}, {20000, 2000}})
            for (int particular : {0, 1})
                b->Args({files, codes, lower, particular});
    b->Unit(benchmark::kMillisecond);
}
CHECKED_BENCHMARK(BM_ChartUpdate, 150, 15, 1, 1)->Apply(chartArgs);

// The automatic list of the previous trading day from the charting files in lower case: the
// codes held by 99 portfolios (a tenth of the files' codes, and a tenth more with no file).
void BM_AutoList(benchmark::State& state)
{
    const int files = int(state.range(0));
    ChartFolder charts(files, files / 10, true);
    QTemporaryDir home{tempRoot()};
    const QByteArray oldHome = qgetenv("HOME"), oldWin = qgetenv("VEMO_WINDIR");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("VEMO_WINDIR", home.path().toLocal8Bit());
    const QString sys = home.filePath(QStringLiteral("vemowin/")), data = sys + QStringLiteral("pfdata/"),
                  values = sys + QStringLiteral("pfvals/");
    QDir().mkpath(data);
    QDir().mkpath(values);
    writeFile(sys + QStringLiteral("vemochart"), {});
    QByteArray reg;
    for (int p = 1; p <= 99; ++p) {
        PFHeadRecord r;
        r.PortName = QStringLiteral("Portfolio %1").arg(p);
        reg += r.encode();
        QByteArray trades;
        for (int c = p - 1; c < charts.codes.size(); c += 99) {
            EqyRecord e;
            e.Code = charts.codes[c];
            e.TranDate = QStringLiteral("20031201");
            e.TranType = QStringLiteral("B");
            e.Units = e.Holding = Money::fromRaw(std::int64_t(100 + c) * 10000);
            trades += e.encode();
        }
        writeFile(data + QStringLiteral("DORI%1.EQY").arg(p), trades);
    }
    writeFile(data + QStringLiteral("PFHEAD.JUV"), reg);
    ScriptedPrompter prompter;
    App app;
    app.prompter = &prompter;
    app.settings.SysPath = sys;
    app.settings.DataPath = data;
    app.settings.ValuesPath = values;
    app.settings.ChtDataPath = charts.folder;
    app.today = [] { return QDate(2004, 1, 6); };
    SaveSetting(MarketValuesKey, QStringLiteral("3"));
    long readings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DeleteSetting(MVDateKey);
        removeFiles(values);
        state.ResumeTiming();
        testing::FolderReadings counted;
        if (CreateMarketValueList(app) != AutoListOutcome::Built)
            vemo::CheckFailed(state, "no list built");
        readings = counted.count();
    }
    DeleteSetting(MVDateKey);
    DeleteSetting(MarketValuesKey);
    qputenv("HOME", oldHome);
    qputenv("VEMO_WINDIR", oldWin);
    perFile(state, double(files), readings);
}
CHECKED_BENCHMARK(BM_AutoList, 150)->ArgName("files")->Arg(150)->Arg(600)->Arg(2400)->Arg(20000)->Unit(benchmark::kMillisecond);

// ---- Add Index Numbers To Transactions over every portfolio

// The update of every portfolio of a data folder of 150 to 2,400 files, a fifth of the
// portfolios with no share file, from an index list of 1985 to 2009.
void BM_IndexUpdateEveryPortfolio(benchmark::State& state)
{
    const bench::DataFolderShape shape = shapeOf(state);
    bench::BenchFolders f(shape, 7);
    for (int p = 5; p <= shape.portfolios; p += 5)
        QFile::remove(f.data + QStringLiteral("DORI%1.EQY").arg(p));
    QByteArray index;
    for (int year = 1985; year <= 2009; ++year)
        for (int q = 1; q <= 4; ++q) {
            IndexRecord r;
            r.QtrEnding = QDate(year, q * 3, 1).addMonths(1).addDays(-1).toString(QStringLiteral("d/M/yy"));
            r.IndexValue = float(700 + ((year - 1985) * 4 + q) * 9) / 10.0f;
            index += r.encode();
        }
    f.app.settings.SysPath = f.data;
    writeFile(indexFilePath(f.data), index);
    long readings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.prompter.shown.clear();
        IndexUp w(f.app);
        w.Option2->setChecked(true);
        state.ResumeTiming();
        vemo::testing::FolderReadings counted;
        w.Command1_Click();
        readings = counted.count();
        if (f.prompter.shown.isEmpty() || !f.prompter.shown.last().text.startsWith(QLatin1String("All Files Updated")))
            vemo::CheckFailed(state, "not updated");
    }
    perFile(state, double(QDir(f.data).entryList(QDir::Files).size()), readings);
}
CHECKED_BENCHMARK(BM_IndexUpdateEveryPortfolio, 24, 0)->Apply(folderShapes)->Iterations(3);

// ---- the year-end clearance

// The clearance of portfolio 1, every section, over all its transactions, in a data folder of
// 150 to 2,400 files; its bank list holds 200 accounts, of which those of its ledgers have one.
void BM_YearEndClearance(benchmark::State& state)
{
    bench::DataFolderShape shape = shapeOf(state);
    shape.ledgers = std::max(shape.ledgers, 1);
    bench::BenchFolders f(shape, 9);
    QByteArray accounts;
    for (int k = 1; k <= 200; ++k) {
        BankListRecord a;
        a.AccountNo = QStringLiteral("062-%1").arg(k);
        a.AccountName = QStringLiteral("Account %1").arg(k);
        a.AccountType = QStringLiteral("Cheque");
        accounts += a.encode();
    }
    writeFile(f.data + QStringLiteral("DORI1.BNK"), accounts);
    // Portfolio 1's files as they stand before each clearance, kept in the direct folder.
    const QStringList own = QDir(f.data).entryList({QStringLiteral("DORI1.*"), QStringLiteral("Bank1.b*")}, QDir::Files);
    for (const QString& n : own)
        QFile::copy(f.data + n, f.direct + n);
    f.app.settings.BankON = true;
    f.app.settings.Banks = 200;
    testing::selectPortfolio(f.app, 1, QStringLiteral("Portfolio 1"));
    const ClearancePeriodDialog everyDate = [](App& a, const std::optional<OfferedPeriod>&) {
        a.report.AllTrans = false;
        a.report.RangeFrom = QStringLiteral("19500101");
        a.report.RangeTo = QStringLiteral("20091231");
    };
    long readings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString& n : own)
            writeFile(f.data + n, readFile(f.direct + n));
        f.prompter.shown.clear();
        state.ResumeTiming();
        vemo::testing::FolderReadings counted;
        if (!ClearEndOfYear(f.app, everyDate))
            vemo::CheckFailed(state, "not cleared");
        readings = counted.count();
    }
    perFile(state, double(QDir(f.data).entryList(QDir::Files).size()), readings);
}
CHECKED_BENCHMARK(BM_YearEndClearance, 24, 0)->Apply(folderShapes)->Iterations(5);

} // namespace
