// A start that meets what stops left behind in a backup folder shared with another data folder:
// N finished changes of this data folder, each its two kept copies and its mark (as a stop in a
// start's recovery leaves them, after the change's journal went), among N pending copies of the
// other data folder's, which stay. The yardstick is a direct version of the same removal: one
// listing of the folder and an unlink of each file that goes, by names known beforehand. The
// start should cost little more, and grow with N alone.
#include "BenchCheck.h"
#include "core/CommitJournal.h"
#include "core/CommitRecovery.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

struct SharedBackup {
    QTemporaryDir data, other, bak;
    QString ours, theirs;  // the marks of the two data folders' work files
    QStringList leaving;   // the files that go

    SharedBackup() : ours(markOf(data)), theirs(markOf(other)) {}

    // The mark a data folder's work files carry in the backup folder, made by its first change
    // there, and read where the data folder keeps it.
    QString markOf(const QTemporaryDir& home) const
    {
        vemo::files::StagedFiles set(home.path());
        if (set.stage(bak.filePath(QStringLiteral("first")), "first") || set.commit())
            std::abort();
        QFile::remove(bak.filePath(QStringLiteral("first")));
        QFile mark(home.filePath(QStringLiteral(".vemo-folder.mark")));
        if (!mark.open(QIODevice::ReadOnly))
            std::abort();
        return QString::fromLatin1(mark.readAll().left(8));
    }

    // Writes the leftovers of `n` finished changes of `data` and `n` pending copies of `other`.
    void fill(int n)
    {
        leaving.clear();
        auto put = [this](const QString& name, const QByteArray& bytes) {
            QFile f(bak.filePath(name));
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
        };
        for (int i = 0; i < n; ++i) {
            const QString digits = ours + QStringLiteral("%1").arg(i, 8, 16, QLatin1Char('0'));
            for (const QString& name : {QStringLiteral(".DORI%1.EQY.vemo-%2.old").arg(i).arg(digits),
                                        QStringLiteral(".DORI%1.DIV.vemo-%2.old").arg(i).arg(digits),
                                        QStringLiteral(".vemo-%1.change").arg(digits)}) {
                put(name, "a copy");
                leaving << name;
            }
            put(QStringLiteral(".DORI%1.EQY.vemo-%2%3.tmp").arg(i).arg(theirs).arg(i, 8, 16, QLatin1Char('0')), "theirs");
        }
    }
};

SharedBackup& folders()
{
    static SharedBackup f;
    return f;
}

// Times `remove` (given N) over a backup folder filled afresh before each run; then checks that
// every copy of the other data folder's stayed, and empties the folder.
template <class Remove>
void overLeftovers(benchmark::State& state, const Remove& remove)
{
    SharedBackup& f = folders();
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        f.fill(n);
        state.ResumeTiming();
        remove(f, n);
    }
    const QStringList left = QDir(f.bak.path()).entryList(QDir::Files | QDir::Hidden);
    if (left.size() != n)
        vemo::CheckFailed(state, "not what was to stay stayed");
    for (const QString& name : left)
        QFile::remove(f.bak.filePath(name));
    state.SetComplexityN(n);
}

void BM_StartRemovesWhatStopsLeftBehind(benchmark::State& state)
{
    overLeftovers(state, [&state](const SharedBackup& f, int n) {
        if (vemo::files::recoverCommit(f.data.path(), {f.bak.path()}).workFilesRemoved != 2 * n)
            vemo::CheckFailed(state, "not every copy removed");
    });
}
CHECKED_BENCHMARK(BM_StartRemovesWhatStopsLeftBehind, 1000)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_DirectRemoval(benchmark::State& state)
{
    overLeftovers(state, [](const SharedBackup& f, int) {
        benchmark::DoNotOptimize(QDir(f.bak.path()).entryList(QDir::Files | QDir::Hidden));
        for (const QString& name : f.leaving)
            ::unlink(QFile::encodeName(f.bak.filePath(name)).constData());
    });
}
CHECKED_BENCHMARK(BM_DirectRemoval, 1000)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
