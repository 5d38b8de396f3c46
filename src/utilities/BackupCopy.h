#pragma once
// Backup and restore: the data files copied one by one from one folder to another (the data
// folder to the backup folder, or back). Every copy is written beside its destination and
// renamed over it, so a failed copy leaves the destination file as it was.
#include "core/FileIO.h"
#include <QString>
#include <QStringList>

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
// other); empty when it can.
QString FolderPairRefusal(const QString& from, const QString& to);

// The record length of a data file by its name (DORI7.EQY: 192, PFHEAD.JUV: 62, ...); 0 for a
// file that is not a record file.
int RecordLengthOfFile(const QString& name);

// One file copied from `fromFolder` to `toFolder` under its name. `refusal` receives why the
// file was not copied, nothing written: it is not an ordinary file, it is a record file that
// is not a whole number of records, or it is empty and the destination is not. The error is
// that of a copy that failed (the destination file is as it was).
FileError CopyDataFile(const QString& fromFolder, const QString& toFolder, const QString& name,
                       QString* refusal);

// The message of a copy that failed, naming its file.
QString CopyFailureText(const FileError& err);

struct CopyAllResult {
    bool asked = false;        // the question was answered OK
    QStringList copied;        // names (none after a failure)
    QStringList skipped;       // empty files, not copied, the destination's holding no data
    QStringList refused;       // "name: why"
    FileError error;           // the failure that stopped the copying
};

// "Copy all files": the folders checked (the pair refused as FolderPairRefusal says, a missing
// source named, a missing destination created after saying so), the question "From: ... To  :
// ...", naming the links in the destination's places that the copies replace by name, then
// every file of the list that is not empty copied in list order, and the completion message, or,
// when a file was passed over, how many were copied and the files passed over named: another
// name of a file in another letter case (only the one the program reads is copied), a link that
// names no file, an empty file where the destination's holds data, a file refused. The copies
// are staged and put in place together: a failure names its file and changes no file. Each
// folder is read at most once.
CopyAllResult CopyBackupFiles(App& app, const QString& fromFolder, const QString& toFolder,
                              const QStringList& names);

// "Copy selected file": the same checks, then the one file copied (an empty one too, unless
// the destination holds data; not another name of a file in another letter case than the one the
// program reads) and "File ... copied", naming a link it replaced. True when it was copied.
bool CopySelectedFile(App& app, const QString& fromFolder, const QString& toFolder, const QString& name);

// The message of a restore whose backup folder holds no files.
QString NothingToRestoreText(const QString& backupFolder);

} // namespace vemo
