#pragma once
// What the benchmarks of the commands over a data folder share: the folders, on the disk
// (/tmp, where flushing costs what it costs), with the App the commands run on; the direct
// version of a command's copies; and the turns in which the two are timed.
#include "BenchDataFolder.h"
#include "core/App.h"
#include "support/FakeShell.h"
#include "support/ScriptedPrompter.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vemo::bench {

// A temporary folder's pattern on the disk.
inline QString tempRoot() { return QDir::tempPath() + QStringLiteral("/vemo-bench-XXXXXX"); }

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void removeFiles(const QString& folder)
{
    QDir dir(folder);
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(f);
}

using Copies = std::vector<std::pair<QString, QString>>;

// The same copies made directly, with nothing of the program: each file read, written beside
// its destination, flushed and renamed over it; the destination's folder flushed once.
inline void copyDirect(const Copies& copies, const QString& folder)
{
    for (const auto& [from, to] : copies) {
        const QByteArray bytes = readFile(from);
        const QByteArray tmp = QFile::encodeName(to + QStringLiteral(".tmp"));
        const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fdatasync(fd) != 0)
            std::abort();
        ::close(fd);
        if (::rename(tmp.constData(), QFile::encodeName(to).constData()) != 0)
            std::abort();
    }
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dir);
    ::close(dir);
}

// A data folder of `shape` in a temporary folder, with a backup folder and the direct version's
// folder beside it, and the App of the commands run on it (a scripted prompter answering OK
// and Yes, a shell that shows nothing).
struct BenchFolders {
    QTemporaryDir root{tempRoot()};
    QString data = root.filePath(QStringLiteral("pfdata/")), bak = root.filePath(QStringLiteral("pfbak/")),
            direct = root.filePath(QStringLiteral("direct/"));
    ScriptedPrompter prompter;
    FakeShell shell;
    App app;
    QStringList names;  // of the data folder's files

    BenchFolders(const DataFolderShape& shape, unsigned seed)
    {
        for (const QString& f : {data, bak, direct})
            QDir().mkpath(f);
        names = DataFolderWriter(seed).write(data, shape);
        app.prompter = &prompter;
        app.shell = &shell;
        app.settings.DataPath = data;
        app.settings.PFBakPath = bak;
    }
    // The backup folder and the direct version's holding the backup made a while ago.
    void previousBackup(const DataFolderShape& shape)
    {
        DataFolderWriter(3).write(bak, shape);
        DataFolderWriter(3).write(direct, shape);
    }
    Copies copies(const QStringList& files, const QString& from, const QString& to) const
    {
        Copies out;
        for (const QString& n : files)
            out.emplace_back(from + n, to + n);
        return out;
    }
};

inline double secondsOf(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

// A command and its direct version timed in turn: the best turn of each, and their ratio.
struct Turns {
    double best = 1e300, bestDirect = 1e300;
    // Runs one turn of each; the command's time.
    template <class Command, class Direct>
    double turn(Command&& command, Direct&& direct)
    {
        QElapsedTimer t;
        t.start();
        command();
        const double took = secondsOf(t);
        t.restart();
        direct();
        bestDirect = std::min(bestDirect, secondsOf(t));
        best = std::min(best, took);
        return took;
    }
    void report(benchmark::State& state) const
    {
        state.counters["direct_ms"] = bestDirect * 1e3;
        state.counters["x_direct"] = best / bestDirect;
    }
};

} // namespace vemo::bench
