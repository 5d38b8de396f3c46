// A backup of the data folder of 99 portfolios over the previous backup, through the program's
// own command (CopyBackupFiles, as "Backup all files" runs it on the window's list: each file
// checked, its copy staged, and all put in place as one change under the commit journal, each
// old file kept by a second name of its own storage until the change stands), against a direct
// version of the same writes: each file read, written beside its old one, flushed and renamed
// over it, the folder flushed once, with no check, journal or kept name. The folder holds 597
// files (65 MB), or 1,191 with 6 bank ledgers a portfolio (BenchDataFolder.h), on the disk
// (/tmp), where flushing costs what it costs. The two are timed in turn, each turn a whole
// backup; the command's time is reported, with the direct version's best (direct_ms), the ratio
// of the two bests (x_direct, the goal: 1.5 at most), the bytes written and flushes of one
// backup (MB_written, flushes) and the readings of a folder it made (readings).
#include "BenchDataFolder.h"
#include "support/FolderReadings.h"
#include "IoCounts.h"
#include "utilities/BackupCopy.h"
#include "core/App.h"
#include "support/ScriptedPrompter.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace vemo;

struct BackupFolders {
    QTemporaryDir root{QDir::tempPath() + QStringLiteral("/vemo-bench-XXXXXX")};
    QString data = root.filePath(QStringLiteral("pfdata/")), bak = root.filePath(QStringLiteral("pfbak/")),
            direct = root.filePath(QStringLiteral("direct/"));
    QStringList names;
    ScriptedPrompter prompter;  // OK to the question and to the closing message
    App app;

    explicit BackupFolders(const bench::DataFolderShape& shape)
    {
        for (const QString& f : {data, bak, direct})
            QDir().mkpath(f);
        // The previous backup, in both destinations: the same folder as it stood a while ago.
        bench::DataFolderWriter(3).write(bak, shape);
        bench::DataFolderWriter(3).write(direct, shape);
        bench::DataFolderWriter(11).write(data, shape);
        names = ListCopyFiles(data);
        app.prompter = &prompter;
        app.settings.DataPath = data;
        app.settings.PFBakPath = bak;
    }
};

void writeFlushedDirect(const QString& path, const QByteArray& bytes)
{
    const QByteArray tmp = QFile::encodeName(path + QStringLiteral(".tmp"));
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fdatasync(fd) != 0)
        std::abort();
    ::close(fd);
    if (::rename(tmp.constData(), QFile::encodeName(path).constData()) != 0)
        std::abort();
}

// The same files copied directly: read, written beside, flushed, renamed; the folder flushed.
void copyDirect(const QString& from, const QString& to, const QStringList& names)
{
    for (const QString& name : names) {
        QFile in(from + name);
        if (!in.open(QIODevice::ReadOnly))
            std::abort();
        writeFlushedDirect(to + name, in.readAll());
    }
    const int dir = ::open(QFile::encodeName(to).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dir);
    ::close(dir);
}

void BM_BackupCommandOverThePrevious(benchmark::State& state)
{
    BackupFolders b({99, int(state.range(0))});
    bench::IoCounts io;
    double best = 1e300, bestDirect = 1e300;
    long readings = 0;
    for (auto _ : state) {
        b.prompter.shown.clear();
        const bench::IoCounts start = bench::ioCounts();
        QElapsedTimer t;
        t.start();
        {
            testing::FolderReadings counted;
            const CopyAllResult r = CopyBackupFiles(b.app, b.data, b.bak, b.names);
            readings = counted.count();
            if (r.error || r.copied.size() != b.names.size())
                state.SkipWithError("not copied");
        }
        const double took = double(t.nsecsElapsed()) / 1e9;
        io += bench::ioCounts() - start;
        t.restart();
        copyDirect(b.data, b.direct, b.names);
        const double direct = double(t.nsecsElapsed()) / 1e9;
        state.SetIterationTime(took);
        best = std::min(best, took);
        bestDirect = std::min(bestDirect, direct);
    }
    const double runs = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["files"] = double(b.names.size());
    state.counters["MB_written"] = double(io.written) / runs / 1e6;
    state.counters["flushes"] = double(io.flushes) / runs;
    state.counters["readings"] = double(readings);
    state.counters["direct_ms"] = bestDirect * 1e3;
    state.counters["x_direct"] = best / bestDirect;
    if (QDir(b.bak).entryList(QDir::Files | QDir::Hidden).size() != b.names.size())
        state.SkipWithError("work files left behind");
}
BENCHMARK(BM_BackupCommandOverThePrevious)
    ->ArgName("ledgers")
    ->Arg(0)
    ->Arg(6)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
