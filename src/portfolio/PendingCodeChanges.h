#pragma once
// Code changes still to be made. A security code change that cannot read a portfolio's file (one
// behind the user's link into a folder that is away, or one lost outside the program, whose
// entries are in a copy) changes every file it can read, the code list
// and the price lists, and keeps what it still has to do to that file in a small record of the data
// folder. The change is made in the file as soon as the program finds it readable (at a start, at
// a selection, before a command of the menus and before a command over every portfolio), before
// anything else reads it, so that every file ends as one change made at once would have left it,
// and no holding is left under a code the lists no longer know. Until then the start and the
// selection say what is still to be made.
#include "core/FileIO.h"
#include "core/ListMessage.h"
#include "portfolio/DataFileEntries.h"
#include "core/LeftEmpty.h"
#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace vemo {

struct App;
namespace files {
class StagedFiles;
}

// The record: the program's own, hidden in the data folder beside the commit journal, a line
// "DORI1.DIV,WBC,WBCX" for each change still to be made in a file, in the order of the changes,
// each ended by a carriage return and line feed, in the code page of the record files. A backup
// keeps one beside its copies for what they still owe.
inline const QString PendingCodeChangesFile = QStringLiteral(".vemo-code-changes");
// What the record as it was is kept as, beside it, when it was found damaged: this, then the
// date and time, then ".txt".
inline const QString DamagedCodeChangesPrefix = QStringLiteral("vemo-code-changes-damaged-");

// One code taking the place of another.
struct CodeSwap {
    QString from, to;  // trimmed, upper case
    bool operator==(const CodeSwap&) const = default;
};

struct PendingCodeChange {
    QString file;  // the file's name in the data folder, as the program names it ("DORI1.DIV")
    CodeSwap codes;
    // A file was made anew in its place on the user's word (new, never made) after the change:
    // that file does not settle it; only a file that holds the old code (the one it is owed to,
    // arrived over it) takes it. Kept as a fourth field, "new".
    bool madeAnew = false;
    // Owed to a file a whole restore set aside, as the backup did not hold it (it was away when the
    // backup was made), which holds the change already: kept so that the file is waited for and
    // read once back, never made in it again. Kept as a fourth field, "held".
    bool held = false;
    bool operator==(const PendingCodeChange&) const = default;
    int portfolio() const;  // the number in the file's name
};

// The record of `folder` as it stands: its whole lines as changes, in order, and each line that
// cannot be read as one (of another form, or cut short: a last line without its line end), as it
// stands. Nothing where there is no record; a record that cannot be read is refused, naming it.
struct PendingCodeChangesRecord {
    std::vector<PendingCodeChange> changes;
    QStringList damaged;     // the lines that are no change, as they stand
    int firstDamaged = 0;    // the number of the first of them, from 1
    QByteArray bytes;        // the record as read
    bool there = false;
};
FileError ReadPendingCodeChangesRecord(const QString& folder, PendingCodeChangesRecord& out);

// The record's changes, in order; none where there is no record. A record that cannot be read, or
// holds a line that is no change, is refused naming it, and how the program goes on from it.
FileError ReadPendingCodeChanges(const QString& dataPath, std::vector<PendingCodeChange>& out);
// Stages the record holding `changes` (its removal when there are none) with the rest of a change.
// `damaged` lines (of a record found damaged, which a copy carries to where it is told) follow
// them in a form no reader takes for a change.
FileError StagePendingCodeChanges(const QString& dataPath, const std::vector<PendingCodeChange>& changes,
                                  files::StagedFiles& staged, const QStringList& damaged = {});

// The code changes made, oldest first: the program's own record, hidden beside the record of those
// still to be made, a line "WBC,WBCX,2026-12-17T10:31:05" (old code, new code, when) for each
// change the user makes, written with it, so that a copy of a file older than a change can be
// known by the codes it has not taken.
inline const QString CodeChangesMadeFile = QStringLiteral(".vemo-codes-changed");
struct CodeChangeMade {
    CodeSwap codes;
    QDateTime when;
};
// The record of `dataPath`, its readable lines in order; none where there is none (a folder of an
// earlier version) or it cannot be read.
std::vector<CodeChangeMade> CodeChangesMade(const QString& dataPath);
// Stages the record with `codes`, made now, after the changes it holds, with the rest of that change.
FileError StageCodeChangeMade(const QString& dataPath, const CodeSwap& codes, files::StagedFiles& staged);

// Of `put`, a copy of the user's own put back in the place of the code change file `name` lost
// outside the program, which owes `owed` (the changes made since the loss began, made once its
// entries are back): the changes `made` before those that it is older than, made in it in order.
// A change is taken only where the copy holds its old code in entries that, under the new code,
// are entries of `copy` (the copy holding what the loss lacks, its codes as `copyOwes` give them),
// and none that `copy` holds under the old code: a code reused for another security after the
// change keeps its entries, and a copy the changes cannot be told of stays as it is.
struct CodeChangesTaken {
    QByteArray bytes;
    CodeSwaps made;
};
CodeChangesTaken CodeChangesTakenByCopy(const QString& name, const QByteArray& put, const QByteArray& copy,
                                        const CodeSwaps& copyOwes, const CodeSwaps& owed,
                                        const std::vector<CodeChangeMade>& made);

// Of `bytes`, a copy of the code change file or of the code list `name` taken at `taken` (a
// backup's, or one a copy set aside), brought back: the changes of `made` (the record of the
// changes made, of either folder) made after that time, in order, each where the copy holds its
// old code, but for those of `owed`, which the record of the changes still to be made makes. A
// code reused for another security after a change keeps its entries: those are not in a copy
// older than the change. Nothing where the time is not known.
CodeChangesTaken CodeChangesSinceCopy(const QString& name, const QByteArray& bytes, const QDateTime& taken,
                                      const std::vector<CodeChangeMade>& made, const CodeSwaps& owed);
// The records of changes made of both folders as one, in time order, each change once.
std::vector<CodeChangeMade> CodeChangesMadeIn(const QString& oneFolder, const QString& otherFolder);

// The codes the code list in `folder` holds; none where it holds none or cannot be read.
QSet<QString> CodesListed(const QString& folder);
// The codes the records of `bytes`, of the code change file `name`, hold; none where it is not
// whole records.
QSet<QString> CodesHeld(const QString& name, const QByteArray& bytes);

// The codes the code change file `name` of the data folder holds that its code list does not
// hold, of those `among` takes, told with how to finish a change: `how` the file came back
// ("brought back"), `why` what says the list held them.
void TellCodesNotListed(App& app, const QString& name, const std::function<bool(const QString&)>& among,
                        const QString& how, const QString& why = {});

// The share, dividend or option file among the files a code change changes (DORI<n>.EQY, .DIV,
// .OPT, and an earlier version's share file .EQT, any letter case).
bool CodeChangeFile(const QString& name);

// The code changes `swaps`, made in order, planned in the share, dividend or option file `path`
// (its kind by its name; .EQT an earlier version's share file, which its conversion makes the
// share file) as each change makes them: every record whose code (trimmed, any case) is the old
// one takes the new one (an option buy-back's cancelled code too); share parcels changed to a code
// the file holds already are numbered after its own; the file is sorted as its sort sorts it
// after each change that changed a record (an earlier version's file keeps its order). `bytes` gets the new content, nothing where no
// record changes or no file is there; `resolved` the file's name as it stands. A file behind a link
// into a folder that is away is noted (files::AwayReads) and gives nothing; one that cannot be
// read is refused with its error.
FileError PlanCodeChanges(const QString& path, const std::vector<CodeSwap>& swaps, std::optional<QByteArray>& bytes,
                          QString* resolved = nullptr);

// The code changes (old code, new code, in order) still owed to the data file `name` of
// `dataPath`: what a copy of it brought back has not taken, so that an entry typed again since a
// change is known as the copy's own (MergeEntries).
CodeSwaps OwedCodeSwaps(const QString& dataPath, const QString& name);

struct PendingCodeChangesMade {
    FileError error;                        // what stopped it; then no file was changed
    std::vector<PendingCodeChange> made;    // made now: each changed its file
    std::vector<PendingCodeChange> settled; // taken out of the record: the file held nothing to change
    // Still to be made: each with the link of its file into a folder that is away.
    std::vector<std::pair<PendingCodeChange, files::LinkAway>> stillAway;
    // Still to be made in a file that is not there now (the user's link to it taken away): made
    // once a file stands at its name again.
    std::vector<PendingCodeChange> missing;
    // Still to be made in a file lost outside the program (files::lossOf): owed to the entries it
    // lacks, whatever stands in its place (nothing, an empty file, what was entered since), and
    // made once they are back (its loss over), with what was entered since.
    std::vector<std::pair<PendingCodeChange, files::LostFile>> lost;
    // Still to be made in a file that cannot be read now, with why.
    std::vector<std::pair<PendingCodeChange, FileError>> unread;
    // Still to be made in a file that can be read but not written now (its folder back read-only,
    // or full), with why and the folder it lies in: the others are made all the same.
    struct Unwritten {
        PendingCodeChange change;
        FileError error;
        QString folder;
    };
    std::vector<Unwritten> unwritten;
    // A damaged record: kept as it was under this name beside it, its whole lines kept, and the
    // lines that are no change.
    QString damagedKeptAs;
    QStringList damaged;
    int firstDamaged = 0;
};
// Makes the changes of the record in every file it names that can be read now and is not lost,
// and takes them out of the record; a file lost, away, not there, or that cannot be read or written
// keeps its changes, and the others are made all the same. An empty file that is no loss (the
// program's own, or one it never knew holding entries) holds nothing to change: settled. A damaged record is kept as it was beside it, and its whole lines go
// on. The files and the record are put in place together under one commit journal.
PendingCodeChangesMade MakePendingCodeChanges(const QString& dataPath);

// The same on the application's data folder, telling what was made (titled "Code Changed"), and
// a damaged record, with what it held that is no change and how to make that again. A start
// (`remind`, no `portfolio`) also tells what is still to be made; a selection (`remind` and its
// `portfolio`) what is still to be made in that portfolio's files that this run has not told yet
// (App::codeChangesTold). Both ask whether a file not there is gone for good, but the selection
// right after a start (its own) asks nothing the start's No kept (App::codeChangesKeptAtStart); a
// lost file is told by the notice of losses, its change made once its entries are back; a command (no `remind`) a file that cannot be read, once a run, unless
// `tellUnread` is false (the read that asked tells it). Every change that can be made is made.
// A failure is told only with `remind`: a command of the menus goes on, and the next start or
// selection tells it.
PendingCodeChangesMade MakePendingCodeChanges(App& app, bool remind, int portfolio = 0, bool tellUnread = true);

// The user let the entries of the lost files `paths` go (the notice's No, or a command's question):
// what was owed to them goes with them, so that no file is waited for that nothing will bring.
void LetOwedChangesGo(const QString& dataPath, const QStringList& paths);

// While one lives, every read of a share, dividend or option file of `app`'s data folder (its
// folder as the settings give it at the time) that still owes a code change makes the change
// first (the one telling, as a command's catch-up tells), or is refused naming the change and why
// it cannot be made; a file away, or not there, is read as such. Set by the program for its run.
class PendingCodeChangeGuard {
public:
    explicit PendingCodeChangeGuard(App& app);
    ~PendingCodeChangeGuard();
    PendingCodeChangeGuard(const PendingCodeChangeGuard&) = delete;
    PendingCodeChangeGuard& operator=(const PendingCodeChangeGuard&) = delete;

private:
    files::OwedChangeGuard previous_;
    files::OwedFilesLook previousLook_;
};

// A copy of files from one folder to another (a backup, a restore): the record of the code
// changes still to be made goes with the files it speaks of, and the record of those made with
// the copies (a backup, a whole restore).
struct CodeChangesCopied {
    QString from, to;        // the two folders
    bool intoData = false;   // a restore, into the data folder
    bool whole = false;      // Copy all files (else one file)
    QStringList replaced;    // the destination's files (names or paths) the copy gives the source's content
    QStringList removed;     // the destination's files (names or paths) it takes out
};
// The destination's record as the copy leaves it: a file replaced takes the source's changes
// (a file restored alone keeps, after them, what the data folder owed it: it is the same file
// of an earlier time, beside the code list that changed since); a file taken out, or of a
// portfolio a whole restore takes from the backup, loses the destination's; in a backup that
// takes the code list, the copies a portfolio held back keep theirs and take what the data folder
// owes any file of that portfolio, which they are older than. `changed` false where the record
// stays as it is. A
// record that cannot be read is refused, naming it; the lines of a damaged one go where its
// files go, to be told by the data folder.
FileError CodeChangesAfterCopy(const CodeChangesCopied& copy, std::vector<PendingCodeChange>& after,
                               QStringList& damaged, bool& changed);
// Whether the copy changes the destination's record (or cannot tell: a record that cannot be read).
bool CodeChangesChangedBy(const CodeChangesCopied& copy);
// A file brought back alone into the data folder from `fromFolder` (a backup, a folder a copy set
// aside): what it still owes made now, and the codes it then holds that the data folder's code
// list no longer holds while the list beside it in `fromFolder` did (a code changed, or dropped,
// since it was copied) told, with how to finish the change.
void AfterFileRestored(App& app, const QString& fromFolder, const QString& name);
// Stages it with the copy's files, and the destination's record of the changes made with the
// source's lines it lacks (a backup, a whole restore); nothing where they stay as they are.
FileError StageCodeChangesOfCopy(const CodeChangesCopied& copy, files::StagedFiles& staged);

// What a code change says of the files it could not read: each file, and that the program
// changes it once the folder is back.
ListMessage CodeChangeStillToBeMade(const QString& lead, const std::vector<files::LinkAway>& left);

} // namespace vemo
