#pragma once
// The folders a start watches for the data they held: the data folder while it holds its list of
// portfolios, the price list folder while it holds anything. Each is kept beside the program's
// settings (not in the folder) as last seen holding its data, so that one seen without it at a
// later start (a share or stick not mounted, a synced folder not yet there) is asked about before
// anything reads it as a folder of nothing or makes a new file there. The program's own commands
// keep that record true: one that takes the last of that data out of such a folder (the last
// price list deleted) clears it, so that a folder emptied with the program's own command is never
// asked about as one away, while one emptied by another hand still is.
#include "core/FileIO.h"
#include <QString>

namespace vemo {

enum class WatchedData { Portfolios, PriceLists };

struct FolderLook {
    bool holds = false;  // shows its data now
    bool keep = false;   // shows enough of it to be kept as one that held data
};

// What `folder` (as the settings name it) shows now of the data `what` watches.
FolderLook LookAtWatchedFolder(WatchedData what, const QString& folder);

// The folder kept as last seen holding that data (a clean path); empty when none is, and empty
// with `err` when the settings file that keeps it cannot be read (never taken for no record).
QString FolderLastHolding(WatchedData what, FileError* err);
void NoteFolderHolding(WatchedData what, const QString& folder);
// Kept no more: the user chose to go on with it as it is, or the program emptied it.
void ForgetFolderHolding(WatchedData what);

// After a command of the program took `path` out of its folder: where that folder is kept as last
// seen holding data it no longer shows, it is kept so no more.
void NoteTakenOutByProgram(const QString& path);

} // namespace vemo
