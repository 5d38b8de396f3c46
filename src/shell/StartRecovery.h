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
// backup folders and shows what was done, titled with the program's name; asks nothing. A
// recovery that cannot finish (Outcome::Failed) is told by AskAboutInterruptedChange, once the
// user may choose: every file and the journal are left as they are till then.
files::CommitRecovery RecoverInterruptedChange(App& app);
// The way on from `r`, a recovery that cannot finish: Retry, Set Aside or Cancel. Set Aside leaves
// the files as they are, sets the change's journal and copies aside and goes on, saying what
// stays mixed. True at once for a recovery that did not fail (told already). False when the user
// chose not to go on (the program then stops before reading any data, every file and the journal
// kept as they are).
bool AskAboutInterruptedChange(App& app, files::CommitRecovery r);

// What a start tells of a change set aside while a folder of it was away, its folders back: which
// files hold the new content, which the old (and which neither), and what Finish, Undo and Later
// do; or, where the kept copies can make it whole neither way, that it stays set aside, told once.
RecoveryMessage SetAsideReviewText(const files::SetAsideReview& rv);
// And once the user's Finish or Undo made it whole, or (`wasWhole`) once the copies of one whose
// every file held its new content already were cleared.
RecoveryMessage SetAsideSettledText(const files::CommitRecovery& r, bool wasWhole);
// Asks about each such change (files::reviewSetAsides) in turn, titled with the program's name, and
// does what the user chooses; one answered Later (added to `later`) is not asked about again by
// this start.
void ReviewSetAsideChanges(App& app, QStringList& later);

// The start's questions about the data before anything reads it, the data folder locked and the
// interrupted change `recovered` (RecoverInterruptedChange) done where it asked nothing: asked
// only once the login has passed, as each lets the user choose what happens to the data. The way
// on from a recovery that cannot finish (AskAboutInterruptedChange), the changes set aside whose
// folders are back offered to be made whole, and the user's links into folders that are away
// named (Retry looks at both again, Go On goes on without them). False when the user chose not to
// go on.
bool AskAboutDataAtStart(App& app, const files::CommitRecovery& recovered);

} // namespace vemo
