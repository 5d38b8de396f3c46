#pragma once
// What the file layer's own sources share: the steps of a save (each with its fault-hook name),
// the naming of the program's work files, the commit journal's form and the writers' refusal
// of the files of a change that is not finished. Not for use outside src/core/FileIO*.cpp,
// CommitJournal.cpp and CommitRecovery.cpp.
#include "core/FileIO.h"
#include "core/LeftEmpty.h"
#include <QMap>
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace vemo::files {
class FolderNames;
}

namespace vemo::files::detail {

// The errno a test wants the step `step` to fail with; 0 to go on.
int injected(const char* step);
QByteArray native(const QString& path);
// The file at the end of the chain of symbolic links at `path` (`path` itself for anything but a
// link): what a read, a write in place, or a save that keeps the user's link reaches through it.
// Each relative link is taken from its own folder, and the file is named in its folder's real
// path (no link, no "..", whatever the chain went through). Empty, with `err` naming the link and
// what it names, for a chain that leads round in a circle (PathFileAccess), one that ends in a
// folder, a pipe or a device (NotAFile) or in nothing whose folder is not there or holds nothing
// at all (PathNotFound: a mount point with nothing mounted is no place for the user's file).
QString linkedFile(const QString& path, FileError* err = nullptr);
// Where the way of `path` leads when a folder on it is not there now, or cannot be looked into
// (a share not mounted, a stick not plugged in, a linked folder whose own folder is gone), or,
// behind a link in the file's own place, when its last folder is there but holds nothing
// (holdsNothing: a mount point with nothing mounted; the one case it is looked into) and the
// file is not in it: the file it names, each link on the way followed (a
// relative one from its own folder), in the real path of what is there and the rest as written,
// as a save that kept a link named it while the folder was there; `throughLink` says whether a
// link was followed before that folder, `empty` whether that folder stands and holds nothing,
// `notInFolder` whether it stands and holds other entries, the file not among them (behind a
// link in the file's own place: a sync not finished, a file kept on another computer; never a
// file not made yet, which only the user's word makes).
// Empty where the way can be followed to a file, or to its last folder which is reached by no
// link in the file's own place (a file simply missing), or leads round in a circle.
QString awayEnd(const QString& path, bool* throughLink = nullptr, bool* empty = nullptr, bool* notInFolder = nullptr);
// Where a whole-file save of `path` (letter case resolved) puts its new content, as `atLink`
// says: `path` itself, or through a link there, the file it names (linkedFile). Empty, with
// `err`, where nothing may be written: a folder, a pipe or a device in the place (NotAFile), a
// link whose chain cannot be followed to a file, or one whose file is not there in a folder that
// is (LeftOut: the file still to come would take the place of what is written now). Where a kept link is replaced by name
// instead (it names a file the program holds under another name), `path` itself, and the note
// that tells it ("<link> (a link to <file>)") goes to `told`, for the caller to keep with
// noteLinkReplaced once the save stands; without `told` it is kept at once.
QString savePlace(const QString& path, AtLink atLink, FileError* err, QString* told = nullptr);
// Whether `named`, the file the link at `path` leads to (its folder's real path), is one the
// program holds under another name (another portfolio's file beside the link, a file of one of
// its folders, setProgramFolders), made or not: a save replaces such a link by name, and never
// writes or makes what it names.
bool heldUnderAnotherName(const QString& path, const QString& named);
// Keeps a note of savePlace's to be told (takeLinksReplaced); an empty one is nothing.
void noteLinkReplaced(const QString& told);
// Why nothing may be written in place of `path`: a folder, a pipe or a device stands there
// (NotAFile, naming it); an ordinary file, a symbolic link (of whatever it names) or nothing may be.
FileError notAFileRefusal(const QString& path);
QString folderOf(const QString& path);
QString cleanFolder(const QString& folder);
// CRC-32 in eight hex digits: the checksum of journals and staged content, and a folder's mark.
QByteArray crcText(QByteArrayView data);
// The same checksum of an ordinary file's content, read a part at a time, with its length in
// `size`; empty (and `size` -1) for a link, a file that is not ordinary or one that cannot be read.
QByteArray contentCrc(const QString& path, qint64* size);
// `path` is an ordinary file, not a link, that holds exactly `data`: read only as far as the
// first difference, and not at all when the lengths differ.
bool holdsExactly(const QString& path, QByteArrayView data);
// The text of the symbolic link at `path`; none (the errno in `err`) for anything else.
std::optional<QByteArray> linkText(const QString& path, int* err = nullptr);
// The same checksum of a symbolic link's own text, not of what it names; empty and -1 for
// anything else.
QByteArray linkCrc(const QString& path, qint64* size);
bool standing(const QString& path);    // a file, folder or link (even a dangling one) is there
bool isPlainFile(const QString& path);  // an ordinary file, not a link
bool writeRefused(int err);             // an errno that says the place may be read but not written

// Keeps the content of `target` (of the link itself, for a `link`) under the new name `keep`, just
// before something else is renamed over it: a second name of its own storage, or, where the file
// system gives none, a flushed copy (a link of the same text); the fault step "keep". An errno
// or 0.
int keepAtTurn(const QString& target, const QString& keep, bool link);

// ---- work files ----
// The program's work files are named ".<name>" + WorkMark + 16 hex digits + ".tmp" (a staged or
// temporary file) or ".old" (a kept old file), a form no other program or user is likely to give
// a file. The digits of a change of several files are its folder's mark (8) and its own mark (8),
// the same in each of its files: what ties them to their change wherever they are reached. Older
// ones, and a plain temporary file's, are random after the folder's mark, or all random.
inline constexpr QLatin1StringView WorkMark(".vemo-");
inline constexpr qsizetype WorkDigits = 16;
inline constexpr qsizetype TagDigits = 8;
inline constexpr qsizetype WorkTail = 6 + WorkDigits + 4;  // ".vemo-" + digits + ".tmp"

// A name of that form beside `target`: `digits` first (up to 16), the rest random.
QString workFileName(const QString& target, QLatin1StringView ext, const QString& digits = {});
// A new, empty file of that name, open for writing; -1 and `err` on failure. With all 16
// digits given the name is tried once.
int openTemp(const QString& target, QString* name, FileError* err, const QString& digits = {});
// Gives the file open at `fd` the permissions of the file at `target` (or the one a link there
// names), where that is an ordinary file.
void keepMode(int fd, const QString& target);
FileError writeAll(int fd, QByteArrayView data, const QString& target);
FileError syncAndClose(int fd, const QString& target);
// Starts writing what `fd` holds to the disk without waiting for it, where the system can; the
// flush that follows (syncAndClose) then mostly waits for writes already under way.
void startWriting(int fd);
int flushFolder(const QString& folder);  // an errno or 0
FileError syncFolder(const QString& folder, const QString& target);
// Writes `data` whole under a temporary name beside `path` (of the digits given), flushes it
// and renames it into place; an errno or 0. The caller flushes the folder.
int writeFlushed(const QString& path, const QByteArray& data, const QString& digits = {});
// Copies the ordinary file `from` into a new file `to` (never over one that stands) a part at a
// time, with `from`'s permissions, and flushes it: a copy of its own, which no write in place of
// `from` reaches. The checksum and length of what was copied go to `crc` and `size`. An errno or
// 0; after a failure `to` is gone.
int copyFlushed(const QString& from, const QString& to, QByteArray* crc, qint64* size);

bool plainFileName(const QString& name);
// Whether `name` is a work file of `target`: staged or temporary, or with `oldToo` kept old.
bool workFileOf(const QString& name, const QString& target, bool oldToo);
// The file a work file name belongs to; empty when `name` is no work file of the program.
QString workFileTarget(const QString& name);
QStringView workDigits(const QString& name);  // of a work file's name

// The mark a change of several files leaves in each folder of its own but the journal's, from
// before its first file is replaced till its copies there are gone: a copy of its journal, named
// by the change's digits. No start removes the copies it stands beside.
QString changeMarkName(QStringView digits);
// The digits of a change mark's name; empty for any other name.
QString changeMarkDigits(const QString& name);

// ---- a data folder's mark ----
// What the work files of a data folder's changes carry in its other folders (a backup folder,
// which another data folder may share), before the change's own digits: made at random on its
// first change that reaches another folder and kept in the data folder, never worked out from its
// path, so that two data folders reached by one path (two computers with the same user name, a
// folder made again) are told apart. The file (FolderMarkName) says which folder it was made
// for, on which file system, so that a copy of a data folder, which carries it along, is told
// apart too, even one at the root of another disk (whose folder number every root shares); a
// mark that cannot be trusted is none, and every work file outside the data folder is kept.

// The mark kept in the data folder `home`; empty while it has none, or the one there cannot be
// read or was made for another folder.
QString folderMark(const QString& home);
// Keeps `mark` as the mark of `home`, in place of any; an errno or 0.
int keepFolderMark(const QString& home, const QString& mark);
// A new mark, made at random, other than `old` (also the random part of a change's digits).
QString freshFolderMark(const QString& old = {});

// ---- the commit journal ----
inline constexpr char JournalHead[] = "VEMO-COMMIT 2";
// The lines a journal gains before its end: once the undo of its commit has failed, and once the
// user chose to set it aside (with the name of the set-aside's folders).
inline constexpr char UndoFailedLine[] = "STATE undo-failed";
inline constexpr char SetAsideLine[] = "STATE set-aside ";
// And once a file the change removes was found gone at its turn (by another hand): the number
// of its line among the files, from 1. Without it, a file to go that is gone with its kept name
// is taken for one whose turn came, and whose old content is lost.
inline constexpr char GoneLine[] = "STATE gone ";
// And, in a set-aside's journal, once its change was made whole since (SetAsideReview).
inline constexpr char SettledLine[] = "STATE settled";
// In a set-aside's folder: the journal, and, in the data folder's, the list of the copies (or,
// for a journal that could not be read, the folders) left where they were.
inline const QString KeptPrefix = QStringLiteral("vemo-kept-");
inline const QString KeptJournalName = QStringLiteral("commit.journal");
inline const QString LeftInPlaceName = QStringLiteral("left-in-place.txt");
// The same list kept hidden in the journal folder itself, "." + the set-aside's folder's name +
// this: it still names the copies left in place should the user remove that folder.
inline const QString LeftRecordTail = QStringLiteral(".left");
// Beside it, once a start told the user that the change of a set-aside whose copies were left in
// place cannot be made whole from them: it is not reviewed again.
inline const QString ReviewedTail = QStringLiteral(".seen");

struct JournalEntry {
    QString folder, target, tmp, keep;
    QByteArray hash;
    qint64 size = 0;
    bool existed = false;
    // The checksum and length of the old content of a file that existed; empty and -1 in a
    // journal of an earlier version, which did not record them.
    QByteArray oldHash;
    qint64 oldSize = -1;
    // The file goes with the change: it has no staged copy, no new content (`hash` empty), and
    // its old content is kept.
    bool removal = false;
    // What goes, or what the new content replaces, is a symbolic link: its old content
    // (checksum and length) is the link's text, and it is kept and put back as a link.
    bool link = false;
    // A file to go that was gone at its turn (GoneLine): nothing of it was kept.
    bool goneBeforeTurn = false;
    QString targetPath() const;
    QString tmpPath() const;  // empty for a removal
    QString keepPath() const;
};

struct Journal {
    QString what;
    std::vector<JournalEntry> entries;
    bool undoFailed = false;  // left by a commit whose undo failed, not by a stop
    QString keptFolder;       // being set aside, by the user's choice, into folders of this name
    // Of a set-aside's journal: its change was made whole since (finished or undone by the
    // user's choice at a start), and only its copies are left to go.
    bool settled = false;
    // The change's digits, when every copy carries the same (no older journal does).
    QString digits() const;
};

QByteArray journalText(const Journal& j);
// The same journal with the state `line` added.
QByteArray marked(const QByteArray& text, const QByteArray& line);
// The journal, written as writeFlushed does, as the one fault step "journal".
int writeJournalFile(const QString& path, const QByteArray& data);

// The folders a journal may name, each as written and as the writers reach it (letter case
// resolved, links followed), and the files that links in them lead to elsewhere; and the record of
// a folder a backup sets copies aside in, inside one of them (LeftEmpty.h).
struct AllowedPlaces {
    QStringList folders;
    QStringList linkedFiles;
    // The files that links in them lead to through a folder that is not there now (a share not
    // mounted, a stick not plugged in), each named as the link's way leads, as far as it can be
    // followed; and the folders those files would be in.
    QStringList awayFiles, awayFolders;
    // Each link of them that leads elsewhere, with the file it leads to (followed, or as far as
    // its way goes): what a start names for a folder it waits for.
    std::vector<std::pair<QString, QString>> links;
    // The folders a backup set copies aside in, in them: a change that set copies aside wrote there.
    QStringList asides;
    // Any place at all: to read what a journal says whose files lie outside.
    bool anywhere = false;
    explicit AllowedPlaces(const QStringList& given);
    bool holds(const JournalEntry& e) const;
};

// The journal's entries, each checked: a journal that is torn, altered or names a file outside
// `allowed` (or a work file not of the program's naming) gives nothing and `why`.
std::optional<Journal> parseJournal(const QByteArray& text, const AllowedPlaces& allowed, QString* why);
// The folders a journal that cannot be used seems to name, read from its lines as far as they go.
QStringList foldersNamedIn(const QByteArray& text);
// The digits of the copies the file lines of a journal's text name, however much of it is
// whole: empty when they name none, or copies of more than one change.
QString digitsNamedIn(const QByteArray& text);

// ---- folders indexed for a command (FolderIndex) ----
// Every entry of `folder` but "." and "..", as spelt, read once (by listFolder's routine, but no
// step of the fault hook); none when it cannot be read.
QStringList folderEntries(const QString& folder);
// The same reading with the system's errno of a reading that failed.
FolderListing folderReading(const QString& folder);
// Whether `folder` holds no entry at all, or cannot be read: what a mount point with nothing
// mounted shows (a share, a stick, a synced folder not yet there). Read only to its first entry.
// The one rule by which a start's recovery and the look at the user's links take a folder that
// stands but shows no trace of its files for one that cannot be reached.
bool holdsNothing(const QString& folder);
// While one lives on this thread (a command that gathers what its reads leave out, a look over
// the links of a folder), holdsNothing lists each folder once, however many files it is asked
// for; the layer's own writes, renames and removals there drop the folder's answer.
class EmptyLooks {
public:
    EmptyLooks();
    ~EmptyLooks();
    EmptyLooks(const EmptyLooks&) = delete;
    EmptyLooks& operator=(const EmptyLooks&) = delete;
};
void forgetEmptyAnswer(const QString& folder);
// A name the program gives a file of one portfolio, one bank account or one day (DORI6.EQY,
// Bank6.b2, HIN6.dat, 14Dec26.mv), in any letter case.
bool programFileName(const QString& name);
// Whether `path`, not there and no link in its place, is a file a code change is still owed to
// (setOwedFilesLook): one away, never one not made yet. The look at a folder's record is made
// once while an EmptyLooks lives; never within an OwedChangesAside.
bool owedAway(const QString& path);
// Whether `path`, which stands, is a file still owed a code change that it cannot take now (its
// folder back read-only or full, or the file unreadable): left out as a file away is, by every
// look that a command gathering what its reads leave out makes (exists, size, fileToRead, a
// FolderIndex's file), never read as empty and never refused as a device problem. The guard,
// asked only of a file the owed look names, makes the change where it can, and notes a file it
// cannot change (LinkAway::cannotTake); a file noted so is not asked about again. With `err`
// (a reader that names the file itself) asked where no command gathers too, its refusal
// (LeftOut) given there, the note taken back.
bool owedUntaken(const QString& path, FileError* err = nullptr, qint64 size = -1);
// `path` as a file lost outside the program that holds nothing now (LinkAway::lost); nullopt for
// any other. `writtenSince` set where it is lost and holds what was entered since. `size`, where
// the reader looked already: a file the record knows held that holds data is looked at no more.
std::optional<LinkAway> lostLeftOut(const QString& path, bool* writtenSince = nullptr, qint64 size = -1);
// The names (case-folded) the record of `folder` knows, each with whether it is lost.
QHash<QString, bool> recordNames(const QString& folder);
// Whether the record of the folder of `path` notes it lost (nullopt where it does not know it): its
// record looked at once for a folder while an EmptyLooks lives.
std::optional<bool> lostNamedState(const QString& path);
// The reading of `folder` that a FolderIndex living on this thread holds (read now if it was not
// yet); null when none holds one.
const FolderNames* indexedNames(const QString& folder);
// The entry of `folder` that `name` names in any letter case (FolderNames::name), found in the
// reading an index holds, else in a reading of its own; empty when there is none.
QString entryNamed(const QString& folder, const QString& name);
// What the layer did to a name, so that the readings held of its folder stay true: `path` was
// given its name, or lost it; or `folder` changed in a way not told name by name (a change put
// back after a failure), so that its reading is made again when next needed.
void noteNamed(const QString& path);
void noteGone(const QString& path);
void noteChanged(const QString& folder);

// ---- the record of files the program left empty (LeftEmpty.h) ----
// What a write did to a name of the program's own data files, as its folder's record keeps it:
// who wrote (the program's own data, a copy of another folder's file, a removal, a loss answered
// for: its entries back, or let go by the user), how the write found the file, and whether it
// left it empty. Only what the program emptied or removed itself is its own; a held file the
// program's own write found missing or empty is a loss, kept whatever the file holds after, till
// it is answered for. A file the program makes itself (WrittenAs::Made) is taken as found
// holding data: nothing of it is met.
struct LeftBy {
    enum class Writer { Own, Copy, Removal, Settle, LetGo };
    enum class Found { Data, Empty, Missing };
    Writer by = Writer::Own;
    Found found = Found::Data;
    bool empty = false;  // left empty
    bool sinceBack = false;  // the record's own write (WrittenAs::SinceBack): it follows the write itself

    static constexpr LeftBy filled() { return {}; }
    static constexpr LeftBy removed() { return {Writer::Removal}; }
    static constexpr LeftBy settled(bool letGo) { return {letGo ? Writer::LetGo : Writer::Settle}; }
    bool writes() const { return by == Writer::Own || by == Writer::Copy; }
    // A loss answered for.
    bool settles() const { return by == Writer::Settle || by == Writer::LetGo; }
    // The program's own write that finds the file missing or empty: a held file is met lost by it.
    bool meets() const { return by == Writer::Own && found != Found::Data; }
    // The program's own entries into a file it found missing or empty: entered since its loss,
    // where it was held.
    bool refills() const { return meets() && !empty; }
    // A write whose entries make the file held: a copy's, or the program's first.
    bool learns() const { return refills() || (by == Writer::Copy && !empty); }
    // A write (a copy too) that took the data out of a file holding it.
    bool emptied() const { return writes() && empty && found == Found::Data; }
    bool operator==(const LeftBy&) const = default;
};
// Whether a write `as` puts a copy of another folder's file in place (Copy, MadeCopy, SinceBack).
bool copied(WrittenAs as);
// How a write `as` that leaves `path` (letter case resolved, the name the write was given) empty
// (`empty`) or holding data finds it, looked at before it. Where the write goes through the
// user's link at `path` to the file `reached`, that file is looked at; the record kept is still
// that of `path`'s folder, under `path`'s name (LeftEmpty.h): never one beside `reached`.
LeftBy writeOf(const QString& path, bool empty, const QString& reached = {}, WrittenAs as = WrittenAs::Own);
// Before a write or a removal of `path` (the name given, as for writeOf; found as `how`), the
// record follows: a loss it finds is kept before anything changes, and one that cannot be kept is
// the error (the write must not go on, or the loss would be forgotten); nothing that only the
// write's success ends goes yet. After a write that left `path` empty, or removed it, the record
// follows `how` whole. Otherwise a record that cannot be written is let go (a name left out of
// it only makes a later copy ask about the file).
FileError noteFilling(const QString& path, LeftBy how);
void noteLeftEmpty(const QString& path, LeftBy how);
// The record's path in `folder`.
QString leftEmptyRecord(const QString& folder);
// The record of `folder` once `changes` (by name in `folder`) are made, `written` giving what the
// change leaves in each file it writes (by name: writtenStamp), kept for those still lost, and
// `copies` where the entries each loss lacks are now (a copy set aside for it), and `data` what it
// writes into a lost file (a loss whose every entry is in it again is over); `taken` the losses a
// backup's copy carried that the change leaves standing (by name: the copy holding their entries and
// its length and checksum where the backup's record carries them),
// and `backup`, in a backup folder (or one a backup sets copies aside in), what it keeps of them.
struct RecordAfter {
    std::optional<QByteArray> text;  // nullopt where it stays as it is
    bool met = false;                // a loss met by the change
    bool keepsLoss = false;          // a file the change writes is lost: the record must go with it
    QStringList ended;               // the program's copies of what was entered since that go: of losses over, strays
    QHash<QString, QString> since;   // of files still lost and written: where their copy of it goes (with the
                                     // data the change writes), by name
};
// What a backup's change keeps in the record of a folder it writes copies into or sets them aside in.
struct BackupLines {
    // Every loss carried with its copies from now on (by name: the copy holding what each lacks),
    // as of the backup made at `carriedAt` (0: now); nullopt where that stays as it is.
    std::optional<QHash<QString, QString>> carried;
    qint64 carriedAt = 0;
    // By name: the length and checksum of a copy as its loss knows them, should it not stand at its
    // place now; any other is taken as it stands.
    QHash<QString, QByteArray> carriedStamps;
    // By name: of a lost list whose rows other files' entries name, how those files stood at the loss.
    QHash<QString, QMap<QString, QByteArray>> carriedNaming;
    // By name: when each copy it puts there was taken (milliseconds since the epoch), and the copy's
    // writtenStamp; one without a stamp is not kept.
    QHash<QString, std::pair<qint64, QByteArray>> copiedAt;
    QStringList takenOut;             // the copies it takes out of there
};
RecordAfter leftEmptyAfter(const QString& folder, const QHash<QString, LeftBy>& changes,
                           const QHash<QString, QByteArray>& written = {}, const QHash<QString, QString>& copies = {},
                           const QHash<QString, QByteArray>& data = {},
                           const QHash<QString, CarriedLoss>& taken = {},
                           const BackupLines& backup = {});
QByteArray writtenStamp(qint64 size, const QByteArray& crc);
// Tells the hook of losses met (files::setLossMet) that one was met: while a command gathers what
// its reads leave out (AwayReads), once it is done (AwayReads::noteLossMet).
void tellLossMet();
// After a write of the program's own that left data at `path` (the name given; `reached` the file
// written, where a link of the user's stands there) stands: where the file is lost, what it holds
// now is kept as the program's own.
void noteWrittenLost(const QString& path, const QString& reached = {}, LeftBy how = LeftBy::filled());
// What a write that finds the lost `path` missing or empty again (`found`, else looked at as
// writeOf looks, through `reached`) leaves in it: `data` with what the program kept of what was
// entered into it since its first loss, each entry once, so that no loss again takes those entries
// with it. `data` itself where nothing was kept.
QByteArray withSinceKept(const QString& path, const QByteArray& data, const QString& reached = {},
                         std::optional<LeftBy> found = std::nullopt);

// ---- changes that this process left unfinished ----
void notePending(const QString& journal, const QStringList& targets, bool complete, const QStringList& marks = {});
// Why `path` may not be written now: a change this process left unfinished names it. The journal
// of one that is complete is removed first, and the write goes on.
FileError pendingRefusal(const QString& path);
// Removes the journal of a change that stands, finished or undone. One that cannot be removed is
// removed by the next write of one of its files or the next commit (or the next start), with the
// change's `marks`, and refuses neither meanwhile.
FileError clearJournal(const QString& journal, const QStringList& targets, const QStringList& marks = {});

} // namespace vemo::files::detail
