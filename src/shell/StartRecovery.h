#pragma once
// Start-up safety of the data files: a write past the file-size limit is an ordinary write
// error, and a change of several files that a crash interrupted is completed or undone (once
// the data folder is locked and before any data is read), the user told once.
#include "core/CommitRecovery.h"
#include <QString>

namespace vemo {

struct App;

// A write past the file-size limit fails with an error (reported and rolled back like a full
// disk) instead of ending the program in the middle of a record. Called first thing.
void IgnoreFileSizeSignal();

// What the start-up tells of a recovery: a short text (what the change was, what was done, how
// many files, the folders that cannot be reached, the first few files changed since by someone
// else) and the lists in the detail (each file with its folder; after a failure which files are
// old, which new, which changed since and what could not be reached; where the copies set aside
// went). An empty text when there was nothing to do.
struct RecoveryMessage {
    QString text;
    QString detail;
};
RecoveryMessage StartRecoveryText(const files::CommitRecovery& r);

// Runs the recovery over the data folder (where the journal is) and the market-value and
// backup folders and shows what was done, titled with the program's name. A recovery that
// cannot finish asks Retry, Set Aside or Cancel: Set Aside leaves the files as they are, sets
// the change's journal and copies aside and goes on, saying what stays mixed. False when the
// user chose not to go on (the program then stops before reading any data, every file and
// the journal kept as they are).
bool FinishInterruptedChange(App& app);

} // namespace vemo
