#pragma once
// The looks at files (stat, lstat, fstatat, statx and their 64-bit names) that the process makes
// while one of these lives, by the path looked at, by any means: our own calls, QFileInfo, QDir,
// std::filesystem (FolderListings.cpp takes the place of the C library's functions in the
// executable). What tells a command that looks at each file once, using what its listing holds,
// from one that asks again for every check it makes.
#include <QMap>
#include <QString>

namespace vemo::testing {

// The counts, by the path as the call named it (made absolute), while counting is on; defined in
// FolderListings.cpp.
struct LookCounts {
    static void start();
    static void stop();
    static QMap<QString, int> now();
};

class FileLooks {
public:
    FileLooks() { LookCounts::start(); }
    ~FileLooks() { LookCounts::stop(); }
    FileLooks(const FileLooks&) = delete;
    FileLooks& operator=(const FileLooks&) = delete;

    // The looks at the entries of `folder` (not at the folder itself, nor deeper).
    long in(const QString& folder) const;
    // The looks at the one path.
    int at(const QString& path) const;
    long count() const;
    QMap<QString, int> all() const { return LookCounts::now(); }
};

} // namespace vemo::testing
