// A backup of many files over the previous backup, put in place as one change under the commit
// journal (each file's old content kept until the change stands), against a direct version of
// the same writes: each new file written beside its old one, flushed and renamed over it, the
// folder flushed once, with no journal and nothing kept. Files of a portfolio's sizes (1 KB to
// 200 KB), 6 a portfolio, in a folder on the disk (/tmp), where flushing costs what it costs.
// Each reports the bytes it writes and the flushes it makes for one backup (MB_written, flushes).
#include "IoCounts.h"
#include "core/CommitJournal.h"
#include <QDir>
#include <algorithm>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

struct Backup {
    QTemporaryDir data{QDir::tempPath() + QStringLiteral("/vemo-bench-XXXXXX")};
    QTemporaryDir bak{QDir::tempPath() + QStringLiteral("/vemo-bench-XXXXXX")};
    std::vector<std::pair<QString, QByteArray>> files;  // each backup file and its new content

    explicit Backup(int count)
    {
        std::mt19937 random{unsigned(count)};
        static const char* exts[] = {"EQY", "DIV", "PRO", "DEP", "OPT", "ADJ"};
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("DORI%1.%2").arg(i / 6 + 1).arg(exts[i % 6]);
            QByteArray bytes(std::uniform_int_distribution<int>(1024, 200 * 1024)(random), 'x');
            for (char& c : bytes)
                c = char(random());
            files.emplace_back(bak.filePath(name), bytes);
            QFile old(bak.filePath(name));  // the previous backup
            old.open(QIODevice::WriteOnly);
            old.write(bytes.left(bytes.size() - 100));
        }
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

// The bytes written and the flushes made by one backup of the run since `start`.
void reportIo(benchmark::State& state, const vemo::bench::IoCounts& start)
{
    const vemo::bench::IoCounts done = vemo::bench::ioCounts() - start;
    const double runs = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["MB_written"] = double(done.written) / runs / 1e6;
    state.counters["flushes"] = double(done.flushes) / runs;
}

void BM_BackupOverThePreviousAsOneChange(benchmark::State& state)
{
    Backup b(int(state.range(0)));
    const vemo::bench::IoCounts start = vemo::bench::ioCounts();
    for (auto _ : state) {
        vemo::files::StagedFiles staged(b.data.path());
        for (const auto& [path, bytes] : b.files)
            if (staged.stage(path, bytes))
                state.SkipWithError("not staged");
        if (staged.commit())
            state.SkipWithError("not committed");
    }
    reportIo(state, start);
    if (QDir(b.bak.path()).entryList(QDir::Files | QDir::Hidden).size() != qsizetype(b.files.size()))
        state.SkipWithError("work files left behind");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BackupOverThePreviousAsOneChange)->Arg(60)->Arg(240)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BackupOverThePreviousDirect(benchmark::State& state)
{
    Backup b(int(state.range(0)));
    const vemo::bench::IoCounts start = vemo::bench::ioCounts();
    for (auto _ : state) {
        for (const auto& [path, bytes] : b.files)
            writeFlushedDirect(path, bytes);
        const int dir = ::open(QFile::encodeName(b.bak.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(dir);
        ::close(dir);
    }
    reportIo(state, start);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BackupOverThePreviousDirect)->Arg(60)->Arg(240)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
