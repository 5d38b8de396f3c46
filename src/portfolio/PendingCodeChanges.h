#pragma once
// Code changes still to be made. A security code change that cannot read a portfolio's file (one
// behind the user's link into a folder that is away) changes every file it can read, the code list
// and the price lists, and keeps what it still has to do to that file in a small record of the data
// folder. The change is made in the file as soon as the program finds it readable (at a start, at
// a selection, before a command of the menus and before a command over every portfolio), before
// anything else reads it, so that every file ends as one change made at once would have left it,
// and no holding is left under a code the lists no longer know. Until then the start and the
// selection say what is still to be made.
#include "core/FileIO.h"
#include "core/ListMessage.h"
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace vemo {

struct App;
namespace files {
class StagedFiles;
}

// The record: the program's own, hidden in the data folder beside the commit journal, a line
// "DORI1.DIV,WBC,WBCX" for each change still to be made in a file, in the order of the changes.
inline const QString PendingCodeChangesFile = QStringLiteral(".vemo-code-changes");

// One code taking the place of another.
struct CodeSwap {
    QString from, to;  // trimmed, upper case
    bool operator==(const CodeSwap&) const = default;
};

struct PendingCodeChange {
    QString file;  // the file's name in the data folder, as the program names it ("DORI1.DIV")
    CodeSwap codes;
    bool operator==(const PendingCodeChange&) const = default;
    int portfolio() const;  // the number in the file's name
};

// The record's changes, in order; none where there is no record. A record that cannot be read, or
// holds a line of another form, is refused naming it.
FileError ReadPendingCodeChanges(const QString& dataPath, std::vector<PendingCodeChange>& out);
// Stages the record holding `changes` (its removal when there are none) with the rest of a change.
FileError StagePendingCodeChanges(const QString& dataPath, const std::vector<PendingCodeChange>& changes,
                                  files::StagedFiles& staged);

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

struct PendingCodeChangesMade {
    FileError error;                        // what stopped it; then no file was changed
    std::vector<PendingCodeChange> made;    // made now (in files read, whatever they held)
    // Still to be made: each with the link of its file into a folder that is away.
    std::vector<std::pair<PendingCodeChange, files::LinkAway>> stillAway;
};
// Makes the changes of the record in every file it names that can be read now, and takes them,
// and those of files no longer there, out of the record: the files and the record are put in
// place together under one commit journal.
PendingCodeChangesMade MakePendingCodeChanges(const QString& dataPath);

// The same on the application's data folder, telling what was made (titled "Code Changed").
// A start (`remind`, no `portfolio`) also tells what is still to be made; a selection (`remind`
// and its `portfolio`) what is still to be made in that portfolio's files that this run has not
// told yet (App::codeChangesTold). Every change that can be made is made. A failure is told only
// with `remind`: a command of the menus goes on, and the next start or selection tells it.
void MakePendingCodeChanges(App& app, bool remind, int portfolio = 0);

// What a code change says of the files it could not read: each file, and that the program
// changes it once the folder is back.
ListMessage CodeChangeStillToBeMade(const QString& lead, const std::vector<files::LinkAway>& left);

} // namespace vemo
