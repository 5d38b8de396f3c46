#pragma once
#include "core/LeftEmpty.h"
// Backup and restore: the data files copied one by one from one folder to another (the data
// folder to the backup folder, or back). Every copy is written beside its destination and
// renamed over it, so a failed copy leaves the destination file as it was.
#include "core/FileIO.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace vemo {

struct App;

inline const QString CopyFilesTitle = QStringLiteral("Copy Files");
inline const QString BackupRestoreTitle = QStringLiteral("Backup/Restore");
inline const QString BackupRestoreDone = QStringLiteral(" File Backup/Restore completed ");
// What "Copy all files" says, in place of BackupRestoreDone, when a file was refused: how many
// were copied ("File Backup/Restore not completed: no file was copied.").
QString BackupRestoreNotDone(qsizetype copied);

// The files of `folder` to copy: ordinary files and links (whatever they name: a link is copied
// as the file it names, or named as not copied), not hidden, not the program's own work files,
// by name without regard to case, listed once. A folder that cannot be read gives none and `err`.
QStringList ListCopyFiles(const QString& folder, FileError* err = nullptr);

// The program's own spelling of the data file `name` in any letter case ("dori7.eqy" ->
// "DORI7.EQY", "BANK3.B1" -> "Bank3.b1"); empty for a file the program does not name itself.
QString ProgramSpelling(const QString& name);
// Of names of one folder that differ only in letter case, the one the program reads: its own
// spelling where that is among them, else the one files::resolve finds for any other spelling.
QString NameTheProgramReads(const QStringList& sameButCase);

// A file the program makes for its own work, never a data file to back up or restore: the
// lock of a running copy, the commit journal, a staged or kept copy (hidden names) and the
// temporary files (".tmp").
bool IsProgramWorkFile(const QString& name);

// Why no copy can be made from one folder to the other (the same folder, or one inside the
// other, but for a set-aside folder of `to` itself, whose files come back into it); empty when it can.
QString FolderPairRefusal(const QString& from, const QString& to);

// The record length of a data file by its name (DORI7.EQY: 192, PFHEAD.JUV: 62, ...); 0 for a
// file that is not a record file.
int RecordLengthOfFile(const QString& name);

// The folders a copy sets files aside in, in its destination: this, then the date and time.
inline const QString SetAsideFolderPrefix = files::SetAsideFolderPrefix;

// A file a backup or restore set aside, which Restore Selected File brings back into the data
// folder.
struct SetAsideFile {
    QString folder;  // the set-aside folder, ending in "/"
    QString name;
    // "DORI3.EQY (set aside 16/12/2026 07:09:44, backup folder): 6 trades dated 01/03/2003 to
    // 01/06/2004, the entries the trades file DORI3.EQY lost outside the program lacks"
    QString shown;
};
// The files of the set-aside folders in `folder` (called `where` in the list: "backup folder"),
// the latest folder first, each folder's files by name: each with what it holds, and where it is
// the copy that holds what one of `losses` lacks, whose entries those are.
std::vector<SetAsideFile> ListSetAsideFiles(const QString& folder, const QString& where,
                                            const std::vector<files::LostFile>& losses = {});

// The message of a copy that failed, naming its file.
QString CopyFailureText(const FileError& err);

struct CopyAllResult {
    bool asked = false;        // the question was answered OK
    QStringList copied;        // names (none after a failure)
    QStringList kept;          // in a restore, the backup's empty files passed over beside data, as chosen
    QStringList lost;          // files lost outside the program left as they are, the other side's copy kept
    QStringList unheld;        // after a restore of a lost file: the postings whose entries no copy holds
    QStringList skipped;       // empty files, not copied, the destination's holding no data
    QStringList emptied;       // empty files copied over the destination's that held data (those set aside)
    QStringList replaced;      // in a restore, files copied over the data folder's that held other data (those set aside)
    QStringList refused;       // "path ... why": the files passed over, each with its reason
    QStringList heldBack;      // names left as they are with a file of their portfolio passed over
    QStringList leftAsIs;      // the destination's other names of a file in another letter case
    QStringList setAside;      // paths set aside: the backup's other names of a file copied, the
                               // destination's files of a portfolio the source does not hold, and
                               // the files holding data that an empty file took the place of
    QString keptFolder;        // the folder in the destination they were set aside in
    QStringList settled;       // in a backup, lost lists and settings files brought together with the
                               // backup's copy into both folders, their losses over
    FileError error;           // the failure that stopped the copying
};

// "Copy all files": the folders checked (the pair refused as FolderPairRefusal says, a missing
// source named, a missing destination created after saying so), then each file's copy worked out
// from one look at its source and at its destination, and every file to copy read through once.
// Of names the program gives its files that differ only in letter case, the one the program reads
// in the data folder is paired with the same name on the other side where it stands, else with
// the one the program would read there, and the others on either side are named, except that a
// backup sets aside the backup folder's other names of a file it copies that the data folder does
// not hold and no link of the data folder names; any other name is copied onto itself only.
// An empty file holds no records: beside nothing or an empty file it is passed over. Beside a
// file that holds data it goes in, that file set aside, in a backup always (the data folder's
// file empty or missing is the program's own doing, or one it never knew holding entries: its
// loss is below), in a restore where the backup folder's own record does not know the backup's
// file holding entries (files::leftByProgram); any other is the user's choice, asked once for all
// such files before the copy's question, each named with its portfolio and what each side holds:
// Yes (the default, and Esc) keeps the file holding data, passed over as below; No puts the empty
// file in its place, that file set aside. A file of the data folder lost outside the program (the
// backup meets each file as a start does, files::meetLosses) that holds nothing never goes over
// the backup's copy, which holds the entries the loss lacks: it stays in place, unasked, named,
// and the loss stands. One lost and written since beside a copy holding other data goes in, so
// that the backup holds every entry made since, the backup's earlier copy set aside and the loss
// pointed at it in the same committed change (a stop or a failing disk at any step leaves it
// marked and reachable), where Restore Selected File brings it back with those entries kept; the
// question and the message name both in entries and names. No backup ends a loss; the closing
// message names each that stands with the copy that holds its entries (LossesStanding); the backup
// folder's own record carries, in the same change, every loss that then stands with the copy that
// holds what it lacks (files::carriedLosses), and the folder it sets copies aside in those whose
// copies it holds, so that a restore from either, wherever it is moved, into a data folder that
// does not know the file, or places its entries in the backup's copy, takes that loss as its own:
// brought back with that copy, or lost still, told; not a loss the user let go after that backup
// (files::letGoSince). Whatever
// the record of losses says, a backup never writes over a copy that holds entries the data folder's
// file lacks unless the program itself took each of them out (EntriesLetGo.h): that copy is set
// aside first, named with those entries. Each portfolio is to stand in the destination as the
// source holds it: the destination's files of a portfolio (or of the shared bank list) that the
// source does not hold are set aside, not left to mix in, but in a backup one holding entries the
// program did not take out stays in place, named, and the copy is not completed, unless the user,
// asked once for all of them (keeping them the default), has them set aside. A file that cannot be copied
// (unreadable, of partial records, a link that names nothing) is passed over, named, and holds
// back the rest of its portfolio (where the portfolios share one bank list, every portfolio's with
// it) only where the destination holds any of it; so does, in a restore, a file of the data folder
// that cannot be reached, and in a restore a file kept beside an empty one. In a backup a copy kept
// in place beside a lost file holds back its portfolio only where the source's list
// names it otherwise or the source's JUV.ini holds its headings otherwise: else the portfolio's
// other files go in, so the backup never stays stale for it. The portfolio list goes with every
// portfolio it names: where a portfolio left as it is is named otherwise by the two lists, or the
// list itself is passed over, the list stays as it is and so does every portfolio the two lists
// name apart, so that no portfolio ever stands under another's name. In a restore, each file of
// the data folder that a copy replaces with other data is named with what it holds and set
// aside first; over a lost file the copy comes back with what was entered since, each entry once
// (and the files holding those entries' other halves, postings or entries, keep theirs too),
// the loss over where the copy is the one that holds its entries, and every posting whose entry no
// copy holds is named. Where the loss points at an earlier copy a backup set aside, that copy's
// entries come back with the backup's, as Restore Selected File of it brings them, named; the
// copies set aside earlier that no loss lacks are counted and named in the closing message. Everything set aside goes into one folder of its own in the destination, never
// deleted, which the restore window lists. In the data folder a link of the user's is written
// through, as a save writes it, unless it names a file the program holds under another name; in
// the backup folder a link is the program's copy, replaced by name. The question "From: ... To  :
// ..." names every file passed over or left with its portfolio and the ways on that work for
// them, then what is set aside and the links replaced; then the copies are staged and put in
// place together, the set-asides with them (a failure names its file and changes no file), and
// the completion message is shown only when the two folders then hold the same: else how many
// were copied and the files passed over, or left in another letter case, named. The destination
// is read once.
CopyAllResult CopyBackupFiles(App& app, const QString& fromFolder, const QString& toFolder,
                              const QStringList& names);

// "Copy selected file": the same checks and pairing, then the one file copied (an empty one too;
// over a file that holds data, in a restore over a file of the data folder that holds other data,
// and in a backup a file lost outside the program and written since over a copy holding other
// data, that file set aside, the last after asking with OK the default, the earlier copy marked as
// the loss's; so is, in a backup, a copy holding entries the file lacks that the program did not
// take out, after asking) and "File ... copied", naming a link it replaced, the backup's copy it set
// aside with its entries as Backup all names them, and the destination's names of it
// in another letter case; in a backup those the data folder does not hold are set aside with the
// copy, after asking. A lost file that holds nothing is not copied. From a set-aside folder of the
// destination (ListSetAsideFiles) the file comes back into the folder it was set aside from.
// Brought back over a file of the data folder lost outside the program, it comes back with what
// was entered since kept, each entry once (MergeEntries), however often, whichever copy it is; the
// question says so plainly and defaults to it, and the message names every posting whose entry
// no copy holds. This is the way back the program names for a lost file.
bool CopySelectedFile(App& app, const QString& fromFolder, const QString& toFolder, const QString& name);

// The message of a restore whose backup folder holds no files.
QString NothingToRestoreText(const QString& backupFolder);

// A backup folder that held a backup before and shows nothing now (a stick or share not
// mounted: a copy made now would not be on it) is named with Retry, Go On and Cancel before a
// copy into it: whether the copy may go on. Any other destination goes on unasked.
bool BackupFolderThere(App& app, const QString& to);
// Keeps that the backup folder `to` holds a backup, once a copy has put files into it.
void NoteBackupHeld(const App& app, const QString& to);

} // namespace vemo
