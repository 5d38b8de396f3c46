#pragma once
// The readings of folders that the file layer makes while one of these lives
// (files::listingHook), by folder: what tells a command that reads its folder once from one
// that reads it again for every file it asks about.
#include "core/FileIO.h"
#include <QDir>
#include <QMap>
#include <QString>

namespace vemo::testing {

class FolderReadings {
public:
    FolderReadings()
    {
        counts().clear();
        files::listingHook = [](const QString& folder) { ++counts()[QDir::cleanPath(folder)]; };
    }
    ~FolderReadings() { files::listingHook = nullptr; }
    FolderReadings(const FolderReadings&) = delete;
    FolderReadings& operator=(const FolderReadings&) = delete;

    // The readings of `folder` (as any path to it is written: cleaned).
    int of(const QString& folder) const { return counts().value(QDir::cleanPath(folder)); }
    long count() const
    {
        long n = 0;
        for (int c : counts())
            n += c;
        return n;
    }
    const QMap<QString, int>& all() const { return counts(); }

private:
    static QMap<QString, int>& counts()
    {
        static QMap<QString, int> c;
        return c;
    }
};

} // namespace vemo::testing
