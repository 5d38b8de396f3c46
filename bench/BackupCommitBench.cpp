// A backup of the data folder of 99 portfolios over the previous backup, through the program's
// own command (CopyBackupFiles, as "Backup all files" runs it on the window's list: each file
// checked, its copy staged, and all put in place as one change under the commit journal, each
// old file kept by a second name of its own storage until the change stands), against a direct
// version of the same writes: each file read, written beside its old one, flushed and renamed
// over it, the folder flushed once, with no check, journal or kept name. The folder holds 597
// files (57 MB), or 1,290 with a bank list and 6 ledgers a portfolio (BenchDataFolder.h), on
// the disk (/tmp), where flushing costs what it costs. The two are timed in turn, each turn a whole
// backup; the command's time is reported, with the direct version's best (direct_ms), the ratio
// of the two bests (x_direct, the goal: 1.5 at most), the bytes written and flushes of one
// backup (MB_written, flushes) and the readings of a folder it made (readings).
#include "BenchCheck.h"
#include "CommandBench.h"
#include "IoCounts.h"
#include "utilities/BackupCopy.h"
#include "core/LeftEmpty.h"
#include "portfolio/PendingCodeChanges.h"
#include "support/FolderReadings.h"

namespace {

using namespace vemo;

void BM_BackupCommandOverThePrevious(benchmark::State& state)
{
    const bench::DataFolderShape shape{99, int(state.range(0))};
    bench::BenchFolders f(shape, 11);
    f.previousBackup(shape);
    const QStringList names = ListCopyFiles(f.data);
    bench::IoCounts io;
    bench::Turns turns;
    long readings = 0;
    for (auto _ : state) {
        f.prompter.shown.clear();
        const double took = turns.turn(
            [&] {
                const bench::IoCounts start = bench::ioCounts();
                vemo::testing::FolderReadings counted;
                const CopyAllResult r = CopyBackupFiles(f.app, f.data, f.bak, names);
                readings = counted.count();
                io += bench::ioCounts() - start;
                if (r.error || r.copied.size() != names.size())
                    vemo::CheckFailed(state, "not copied");
            },
            [&] { bench::copyDirect(f.copies(names, f.data, f.direct), f.direct); });
        state.SetIterationTime(took);
    }
    const double runs = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["files"] = double(names.size());
    state.counters["MB_written"] = double(io.written) / runs / 1e6;
    state.counters["flushes"] = double(io.flushes) / runs;
    state.counters["readings"] = double(readings);
    turns.report(state);
    // What the backup folder holds besides the copies is a work file left behind, save the
    // records a backup keeps there by design: the losses, and the code changes owed and made.
    QStringList left = QDir(f.bak).entryList(QDir::Files | QDir::Hidden);
    for (const QString& record : {files::LeftEmptyRecordName, PendingCodeChangesFile, CodeChangesMadeFile})
        left.removeAll(record);
    for (const QString& n : names)
        left.removeAll(n);
    if (!left.isEmpty())
        vemo::CheckFailed(state, "work files left behind: " + left.join(QStringLiteral(", ")).toStdString());
}
CHECKED_BENCHMARK(BM_BackupCommandOverThePrevious, 0)
    ->ArgName("ledgers")
    ->Arg(0)
    ->Arg(6)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
