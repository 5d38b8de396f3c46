#pragma once
// The readings of folders that the process makes while one of these lives, by folder, by any
// means: the file layer's own listing, QDir, QDirIterator, std::filesystem or opendir itself
// (FolderListings.cpp takes the place of the C library's opendir, fdopendir and scandir in
// the executable). What tells a command that reads its folder once from one that reads it
// again for every file it asks about, whatever way a loop lists it.
#include <QMap>
#include <QString>

namespace vemo::testing {

// The counts, by folder (its absolute, clean path), while counting is on; defined in
// FolderListings.cpp, which every executable that counts links in.
struct ListingCounts {
    static void start();
    static void stop();
    static QMap<QString, int> now();
};

class FolderReadings {
public:
    FolderReadings() { ListingCounts::start(); }
    ~FolderReadings() { ListingCounts::stop(); }
    FolderReadings(const FolderReadings&) = delete;
    FolderReadings& operator=(const FolderReadings&) = delete;

    // The readings of `folder` (as any path to it is written: made absolute and clean).
    int of(const QString& folder) const { return ListingCounts::now().value(key(folder)); }
    long count() const
    {
        long n = 0;
        for (int c : ListingCounts::now())
            n += c;
        return n;
    }
    QMap<QString, int> all() const { return ListingCounts::now(); }

    static QString key(const QString& folder);
};

} // namespace vemo::testing
