#pragma once
// Fault injection into the file layer: records the steps of a save by name ("open", "write",
// "sync", "close", "rename", "sync folder", ...), or fails the n-th of them as the system would
// (ENOSPC unless told otherwise). The hook is cleared afterwards.
#include "core/FileIO.h"
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <utility>

struct IoSteps {
    static inline QStringList steps;
    static inline int failAt = 0;  // 1-based index of the step to fail; 0 fails none
    static inline int err = ENOSPC;

    explicit IoSteps(int n = 0, int e = ENOSPC)
    {
        steps.clear();
        failAt = n;
        err = e;
        vemo::files::faultHook = [](const char* step) {
            steps << QString::fromLatin1(step);
            return steps.size() == failAt ? err : 0;
        };
    }
    ~IoSteps() { vemo::files::faultHook = nullptr; }
    IoSteps(const IoSteps&) = delete;
    IoSteps& operator=(const IoSteps&) = delete;

    // The steps `run` takes, recorded; nothing fails.
    template <class Run>
    static QStringList recorded(Run&& run)
    {
        const IoSteps record;
        run();
        return steps;
    }

    // The name of the n-th step (1-based) met so far.
    static std::string name(int n) { return steps.value(n - 1).toStdString(); }

    // The last step of a change of several files: its files are all in place, so a failure
    // there leaves the change standing, reported done, with its journal, which the next
    // commit, the next write of one of its files or the next start removes.
    static bool changeStands(const QString& step) { return step == QLatin1String("remove journal"); }
};

// A change of several files whose commit fails at its rename number `rename` (ENOSPC) and whose
// putting back fails too (EIO): its journal is left for the next start, and the writers refuse
// its files meanwhile. The hook is cleared afterwards.
struct UndoFails {
    static inline int renameAt = 0;
    static inline int renames = 0;

    explicit UndoFails(int rename)
    {
        renameAt = rename;
        renames = 0;
        vemo::files::faultHook = [](const char* step) {
            if (std::strcmp(step, "rename") == 0 && ++renames == renameAt)
                return ENOSPC;
            return std::strcmp(step, "put back") == 0 ? EIO : 0;
        };
    }
    ~UndoFails() { vemo::files::faultHook = nullptr; }
    UndoFails(const UndoFails&) = delete;
    UndoFails& operator=(const UndoFails&) = delete;
};

// Files that cannot be opened for reading, as the system fails them: EACCES for one that may not
// be read (which root reads anyway), EIO for one on a failing disk; each named by its file name
// in any letter case. The hook is cleared afterwards.
struct ReadFaults {
    static inline QHash<QString, int> byName;

    explicit ReadFaults(std::initializer_list<std::pair<const char*, int>> faults)
    {
        byName.clear();
        for (const auto& [name, err] : faults)
            byName.insert(QString::fromLatin1(name).toUpper(), err);
        vemo::files::readFaultHook = [](const QString& path) { return byName.value(QFileInfo(path).fileName().toUpper()); };
    }
    ~ReadFaults()
    {
        vemo::files::readFaultHook = nullptr;
        byName.clear();
    }
    ReadFaults(const ReadFaults&) = delete;
    ReadFaults& operator=(const ReadFaults&) = delete;
};

// Folders that may be read but not written while it lives, as a stick write-protected or a share
// or disk mounted read-only: every write of the file layer into one fails with EROFS, whoever runs
// the test (root too). The hook is cleared afterwards.
struct ReadOnlyFolders {
    static inline QStringList folders;

    explicit ReadOnlyFolders(const QStringList& paths)
    {
        folders.clear();
        for (const QString& p : paths)
            folders << QFileInfo(p).absoluteFilePath();
        vemo::files::writeFaultHook = [](const QString& path) {
            return folders.contains(QFileInfo(path).absolutePath()) ? EROFS : 0;
        };
    }
    ~ReadOnlyFolders()
    {
        vemo::files::writeFaultHook = nullptr;
        folders.clear();
    }
    ReadOnlyFolders(const ReadOnlyFolders&) = delete;
    ReadOnlyFolders& operator=(const ReadOnlyFolders&) = delete;
};
