#pragma once
// What a folder's own record knows of its data files: which the program last knew holding
// entries, and which of those it then met missing or emptied where it did not remove or empty
// them itself (lost). One rule answers for every reader, writer and copier:
//
// - A file is held once the program writes entries into it, copies it in holding data, or finds
//   it holding data at a start or a selection (an earlier version's files among them). The
//   program's own emptying or removal (a clearance, every entry deleted, a portfolio deleted)
//   makes it no longer held. A file the program never knew holding entries (a new user's first
//   files, an earlier version's cleared files) is never lost.
// - A held file met missing or empty, however it is met (a start, a selection, a report's read,
//   an entry written into it, the program open or not), is lost from then on: noted, not yet
//   told. The hook set by setLossMet hears of it, so that it is told once.
// - A file the folder's record does not know (a folder this version has not met yet, or a file gone
//   before it met it) is met as the backup's own record knows it (findLosses): one the backup holds
//   entries of, gone or empty here, is lost, but for one the program took out itself.
// - A backup folder's record carries the losses that stand for the copies it holds (a folder a
//   backup set copies aside in, those its copies end), so that a data folder restored whole from
//   it keeps them till their entries are back; but for one the user let go after that backup.
// - A loss lasts till its entries are back (a restore of the copy that holds them, wherever that
//   copy now stands; the user's own copy put back, or the program's writes, once the file holds
//   every entry that copy holds) or the user lets them go (settleLosses). No routine step ends
//   it: neither a backup nor a start. While it lasts the record says where its entries are (the
//   backup's copy of the same name, or an earlier copy a backup set aside), and what the program
//   wrote into it since is kept beside it too, whole however often the file is lost again (the
//   next write puts it back into the file), so that every way back brings each entry once.
//
// Each write says what it puts in place (files::WrittenAs): the program's own entries, a copy of
// another folder's file, or a file the program makes itself; the caller that knows says it.
//
// It is kept in the folder itself, by name, so that it goes wherever the folder is copied or
// moved. A data file that is the user's link into a folder elsewhere (a synced folder, a stick)
// is kept in the record of the folder the link stands in, under the link's own name, as the file
// it reaches stands; nothing is written beside the file the link leads to.
#include "core/DataFileKinds.h"
#include "core/FileIO.h"
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace vemo::files {

// The record's name in its folder: hidden, never a data file to copy.
inline const QString LeftEmptyRecordName = QStringLiteral(".vemo-left-empty");
// The program's own copy of what was entered into a lost file since its loss: this, then the
// file's name in small letters, beside the file. Hidden, never a data file to copy.
inline const QString LostSincePrefix = QStringLiteral(".vemo-since-");

// The folders a backup or a restore sets what it takes out aside in: this, then the date and time
// it was made ("vemo-set-aside-20261217-103105").
inline const QString SetAsideFolderPrefix = QStringLiteral("vemo-set-aside-");

// The length and checksum copyStamp gives a file that holds nothing.
inline constexpr char HeldNothingStamp[] = "0 00000000";

// A loss whose entries no copy holds (the backup held none of the file when a backup took it in).
inline const QString NoLossCopy = QStringLiteral("none");

// Whether `name` (any letter case) is one the program gives a data file of its own
// (DataFileKindOf). Only such names are kept in the record.
bool ownDataFileName(const QString& name);

// A file lost outside the program, as the record keeps it and the file stands now.
struct LostFile {
    QString name;                // as the record keeps it
    QString path;                // in its folder
    bool foundMissing = false;   // first met missing (else emptied)
    bool holdsNothing = false;   // missing or empty now
    bool writtenSince = false;   // holding what the program wrote into it since
    bool told = false;
    // Where the entries it lacks are: empty for the backup's copy of the same name; else the path
    // of the earlier copy a backup set aside for it, or NoLossCopy where no copy holds them.
    QString copy;
    // That copy's length and checksum when the loss was pointed at it (empty: not known): a file
    // with the same is that copy, wherever its folder now stands.
    QByteArray copyStamp;
    // The program's own copy of what was entered into it since (LostSincePrefix); empty where
    // nothing was.
    QString since;
    // Of a list whose rows other files' entries name (RowsNamedBy): each such file's length and
    // checksum as it stood when the loss was first met (HeldNothingStamp where it held nothing), so
    // that a restore knows which of its entries were made since. Empty where the record does not
    // keep them (of the form before); a file it does not name was not known then.
    QMap<QString, QByteArray> namingAtLoss;
};

// Whether the file at `path` is lost now, and what it lacks: the one answer every reader, writer
// and copier asks. A held file met missing or empty is noted lost now (untold); a lost file found
// holding the user's own copy (not what the program last wrote into it) takes what was entered
// since (setSinceMerge), and is back where it holds every entry of the copy holding what it
// lacked (setLossLacking), else lost still, told again. A file behind the user's link that cannot
// reach it is away, never lost.
std::optional<LostFile> lossOf(const QString& path);
// lossOf of each of `paths` (any letter case), in their order, each once: the record of each folder
// read once, and only a file it knows looked at.
std::vector<LostFile> lossesAmong(const QStringList& paths);
// The losses the record of `folder` keeps, each looked at as lossOf looks (one put back is
// back), in the order of their names. No file that is not lost yet is looked at.
std::vector<LostFile> lossesIn(const QString& folder);
// A start's or a selection's look at `folder`, listed once: every data file of the kinds read from
// `which` folder (both where the two folders are one, `both`) found holding data is held from now
// on; every held file found missing or empty is lost; every lost one is looked at as lossOf looks.
// With `portfolio`, only that portfolio's own files and the files every portfolio shares are looked
// at (a selection after the start's look at all). Where the folder's record is not of this version
// (a folder it has not met yet), a file that `backup`'s own record knows holding entries, that the
// backup holds and the folder does not, is lost as the backup knows it (so is such a file of a
// folder it has met, that its record does not know and the program did not take out itself), the
// copy a loss the backup carries points at named as holding what it lacks. The losses of the files
// looked at, as lossesIn gives them.
std::vector<LostFile> findLosses(const QString& folder, DataFolder which, bool both = false, int portfolio = 0,
                                 const QString& backup = {});
// A command's own look at the files of `folder` it works through (a backup's), the kinds read
// from `which` (both folders' kinds with `both`): `holds(name)` says what the file of that name
// holds as the command found it (nullopt: not there; false: empty; true: data, or not to be told).
// Every file the record knew holding entries that is found missing or empty is lost from now on
// (the hook told), as a start would find it; no file is looked at again.
void meetLosses(const QString& folder, DataFolder which, bool both,
                const std::function<std::optional<bool>(const QString& name)>& holds);
// A loss of a data folder that stands for a copy a backup folder holds, carried in that folder's own
// record: the file's name and where the entries its copy lacks are (the path of an earlier copy a
// backup set aside, or NoLossCopy), wherever the backup folder has been moved or copied since.
struct CarriedLoss {
    QString name;
    QString copy;
    qint64 at = 0;  // when the backup that carried it was made (milliseconds since the epoch); 0 not known
    QByteArray stamp;  // the copy's length and checksum when it was carried (copyStamp); empty: not known
    // Of a list whose rows other files' entries name, how those files stood when the loss was first
    // met (LostFile::namingAtLoss), so that the loss taken back knows it; empty where not known.
    QMap<QString, QByteArray> naming;
};
// The losses the record of the backup folder `folder` carries, in the order of their names.
std::vector<CarriedLoss> carriedLosses(const QString& folder);
// The names of the folders the record of `folder` places a loss's copy in (its own losses' and
// those it carries), wherever they stand now: a folder made later takes none of them, so that no
// record comes to point at a copy it was not written for.
QStringList lossCopyFolders(const QString& folder);
// Whether `folder` has a record of its own (one that cannot be read too).
bool hasRecord(const QString& folder);
// When the copy at `path` (a backup's, or one a backup set aside) was taken: as the record of its
// folder keeps it, so that it holds wherever the folder is copied, its file times kept or not,
// where the copy is the one the record's time is for (the same length and checksum); else (a
// backup of an earlier version, a copy put there since by hand) the file's own time. `bytes`: the
// copy's content where the caller has it, else it is read, only where the record keeps a time.
QDateTime copyTakenAt(const QString& path, const QByteArray* bytes = nullptr);
// The length and checksum of the file at `path` as a record keeps them with a copy's time (read
// once while the file stands unchanged; HeldNothingStamp for an empty one); empty where it cannot be read.
QByteArray copyStamp(const QString& path);
// Whether the record of `folder` accounts for `name` standing empty or missing: the program does
// not know it holding entries, and it is no loss (left so by the program, or never known to hold any).
bool leftByProgram(const QString& folder, const QString& name);
// The losses of `names` in `folder` are told: not told again while they stand as they were.
void markTold(const QString& folder, const QStringList& names);
// The losses of `names` (any letter case) in `folder` are over: their entries are back, or the user
// let them go. Each file is taken as it stands; the program's copy of what was entered since goes.
// A record that cannot be written keeps them.
void settleLosses(const QString& folder, const QStringList& names);
// The same where the user lets their entries go: the record keeps when, so that a restore from a
// backup made before then does not take the loss it carried again (letGoSince).
void letLossesGo(const QString& folder, const QStringList& names);
// Whether the record of the data folder `folder` says the user let a loss of `name` go after `at`
// (milliseconds since the epoch; 0 not known: no), or in the same millisecond.
bool letGoSince(const QString& folder, const QString& name, qint64 at);

// Told that a loss was met and noted (not yet told): set by the program for its run, so that every
// loss is told once, whatever met it. The previous hook is returned.
using LossMet = std::function<void()>;
LossMet setLossMet(LossMet hook);
// How the entries of a lost file's content and of the program's copy of what was entered since
// come together, each once (by the file's kind): set by the program for its run. Without one, a
// copy of the user's put back is taken as it is and the program's copy of what was entered since
// stays beside it.
using SinceMerge = std::function<std::optional<QByteArray>(const QString& name, const QByteArray& copy, const QByteArray& since)>;
SinceMerge setSinceMerge(SinceMerge merge);
// Of the lost file `path` holding `now`, the entries of the copy that holds what it lacks (`copy`,
// as LostFile::copy gives it) that it does not hold; empty where it holds every one, nullopt where
// that copy is not known or cannot be read. Set by the program for its run: a copy of the user's
// put back that lacks some is taken for what it holds, and stays lost for the rest. Without one,
// a copy put back is taken as holding every entry. Where that copy's folder is not there now (a
// backup on a stick away), a copy put back stays lost, told (PutBack::copyAway). `putBack`: `now` is
// a copy of the user's put back, not what the program wrote (entries typed again).
using LossLacking =
    std::function<std::optional<QByteArray>(const QString& path, const QString& copy, const QByteArray& now, bool putBack)>;
LossLacking setLossLacking(LossLacking lacking);
// The backup folder the settings name now (none where there is none): set by the program for its
// run. A loss's copy a backup set aside is found at its place there, wherever the backup folder
// has been moved or copied; without one, where it was set aside.
using BackupFolderOf = std::function<QString()>;
BackupFolderOf setBackupFolderOf(BackupFolderOf of);
// What a copy of the user's put back in the lost file `path` (`copy` as LostFile::copy gives it)
// holds: its whole records where it was cut short, with the code changes made since it was made,
// that the program does not owe the file, made in them. Set by the program for its run; without
// one it is taken as it is.
using PutBackCodes = std::function<QByteArray(const QString& path, const QString& copy, const QByteArray& put)>;
PutBackCodes setPutBackCodes(PutBackCodes codes);
// The lost files found holding the user's own copy since this was last asked, and what of the
// program's copy of what was entered since was brought into each (its bytes: none where nothing
// was), to be told; with the entries it still lacks where it stays lost for them.
struct PutBack {
    QString path;
    QByteArray added;
    QByteArray lacking;
    // The folder of the copy that holds what it lacked, where that folder is not there now (a
    // backup on a stick away): what it lacks is not known, and it stays lost.
    QString copyAway;
};
std::vector<PutBack> takePutBack();

} // namespace vemo::files
