#pragma once
// What a folder's own record shows of its data files that the program itself left empty or
// removed: a year-end clearance, a portfolio named, duplicated or deleted, every entry of a file
// deleted, an empty copy the user chose. Every writer of the file layer keeps it: a name goes in
// as a write empties a file that held data (or, in the data folder a change is journaled in,
// removes it) and comes out as a write leaves data there; a change of several files carries the
// record with it, so that a stop and the next start leave the two as one. A file found missing
// and made again empty (a list opened, the files of every named portfolio at a list save) is not
// the program's emptying: unless the program itself removed it before, it is noted as found
// missing, so that what is written into it later is a loss of a file found missing. It is kept
// in the folder itself, by name, so that it goes wherever the folder is copied or moved; an
// empty or missing file it does not name (cut outside the program, or left by an earlier version)
// is one the program cannot account for. The record says of each name whether the program left
// the file empty or removed it: one found otherwise now (emptied, then deleted outside) is not
// accounted for. A write from outside that leaves the same state (deleted and made again empty)
// is not seen.
//
// The same record keeps the losses the program did not cause: a file it found missing (not
// removed by it) or empty (not emptied by it) and then wrote data into (an entry saved, the list
// saved, a selection writing JUV.ini), or that a start or a selection found so and told. Such a
// name stays, whatever the file holds since, till the loss is answered for: a copy into the backup
// folder that asked about it and was told to go on, or that found nothing there it would replace;
// the file brought back from a backup; the file removed by the program (its portfolio deleted). So
// the backup's copy is never replaced unasked in between, however often the file is written.
//
// A data file that is the user's link into a folder elsewhere (a synced folder, a stick) is kept
// in the record of the folder the link stands in, under the link's own name, as the file it
// reaches stands: that is where a backup of the data folder looks, and nothing is written beside
// that file in the folder the link leads to (a record there would make an empty mount point look
// used).
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace vemo::files {

// The record's name in its folder: hidden, never a data file to copy.
inline const QString LeftEmptyRecordName = QStringLiteral(".vemo-left-empty");

// Whether `name` (any letter case) is one the program gives a data file of its own: a
// portfolio's files, its bank files, the register and the shared lists. Only such names are
// kept in the record.
bool ownDataFileName(const QString& name);

// The names (as they stand, letter case and all) that the record of `folder` shows the program
// left empty or removed; none where there is no record, or one that cannot be read (nothing is
// then accounted for).
QSet<QString> leftEmptyByProgram(const QString& folder);

// How a file was lost: found missing, or found empty.
enum class Loss { Missing, Empty };
// The names (as they stand) that the record of `folder` shows lost outside the program and not
// yet answered for, whatever the files hold now.
QHash<QString, Loss> lossesIn(const QString& folder);
// Whether the file at `path` is lost as far as the record tells: noted so, or standing missing or
// empty where the program did not remove or empty it.
bool foundLost(const QString& path);
// The file at `path`, found missing or empty where the program did not remove or empty it, is
// noted as lost (a start or a selection that tells the user so); how, where it was not told
// before (one a write noted lost and that holds nothing now is told once too). One found missing
// and made again empty since is noted as found missing. Only a loss told so is left out or marked
// by the readers (lostHoldingNothing, lostWrittenSince).
std::optional<Loss> noteFoundLost(const QString& path);
// Whether the file at `path` is one the record notes lost and it holds nothing now (missing, or
// empty): what it held is in no file a reader reads, so every reader that gathers what its reads
// leave out leaves it out, marked (LinkAway::lost), never read as a file of no data.
bool lostHoldingNothing(const QString& path);
// Whether it is one the record notes lost that holds only what the program wrote into it since
// (not the user's copy put back, which is back, settled as it is found): read, but what it held
// before is in no file a reader reads.
bool lostWrittenSince(const QString& path);
// The losses of `names` in `folder` are answered for (a Backup all copied them, asked or with
// nothing to lose in the backup). A record that cannot be written keeps them: asked again.
void settleLosses(const QString& folder, const QStringList& names);
// The user chose at Backup all to keep the backup's copy of each of `names` in `folder`, each empty
// or missing there: the answer is kept with the file as it stands, so that a later Backup all keeps
// the copy unasked. Any write of the program's into the file, or the file standing otherwise (made
// again, cut, filled from outside), asks again.
void keepBackupsCopies(const QString& folder, const QStringList& names);
// The names of `folder` whose backup copy the user chose to keep and that stand as they did then.
QSet<QString> keptBackupsCopies(const QString& folder);

// While one lives on this thread, every file the writers make or leave empty is the program's own
// emptying: the files of a portfolio named or duplicated in this step, made where they were
// missing.
class MadeByProgram {
public:
    MadeByProgram();
    ~MadeByProgram();
    MadeByProgram(const MadeByProgram&) = delete;
    MadeByProgram& operator=(const MadeByProgram&) = delete;
    static bool active();
};

// While one lives on this thread, what the writers put in place is a copy of another folder's
// file (a backup, a restore): nothing of the place it goes is lost, and a loss noted of it is
// answered for by the copy.
class CopiedIn {
public:
    CopiedIn();
    ~CopiedIn();
    CopiedIn(const CopiedIn&) = delete;
    CopiedIn& operator=(const CopiedIn&) = delete;
    static bool active();
};

} // namespace vemo::files
