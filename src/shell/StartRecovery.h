#pragma once
// Start-up safety of the data files: a write past the file-size limit is an ordinary write
// error, and a change of several files that a crash interrupted is completed or undone (once
// the data folder is locked and before any data is read), the user told once.
#include <QString>

namespace vemo {

struct App;

// A write past the file-size limit fails with an error (reported and rolled back like a full
// disk) instead of ending the program in the middle of a record. Called first thing.
void IgnoreFileSizeSignal();

// Runs the recovery over the data folder (where the journal is) and the market-value and
// backup folders; shows what was done, titled with the program's name. False when the change
// could be neither completed nor undone (the journal stays for the next start).
bool FinishInterruptedChange(App& app);

} // namespace vemo
