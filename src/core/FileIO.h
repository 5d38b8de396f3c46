#pragma once
// The file layer under every record file, list and settings file: names resolved without
// regard to letter case, whole-file rewrites that are atomic, and failures reported as the
// error numbers the file-error messages are keyed on.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QFile;

namespace vemo {

// The one way a path is joined: `name` inside `folder`, which may or may not end in "/";
// `name` alone when `folder` is empty.
QString dataFile(const QString& folder, const QString& name);

// Error numbers of file operations, in the numbering the file-error messages use.
namespace FileErr {
constexpr int None = 0;
constexpr int BadFileNameOrNumber = 52;
constexpr int FileNotFound = 53;
constexpr int FileAlreadyOpen = 55;
constexpr int DeviceIO = 57;
constexpr int FileAlreadyExists = 58;
constexpr int BadRecordLength = 59;
constexpr int DiskFull = 61;
constexpr int InputPastEnd = 62;
constexpr int BadRecordNumber = 63;
constexpr int BadFileName = 64;
constexpr int TooManyFiles = 67;
constexpr int DeviceUnavailable = 68;
constexpr int PermissionDenied = 70;
constexpr int DiskNotReady = 71;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int Overflow = 6;
constexpr int BadFileFormat = 321;  // a file whose content or length cannot be what it claims
constexpr int UnfinishedChange = 322;  // an earlier change of several files is not finished
constexpr int NotAFile = 323;  // a folder, a pipe or a device where a file is to be read
constexpr int LeftOut = 324;  // a write refused: a file read for it is behind a link into a folder away
}

struct FileError {
    FileError() = default;
    FileError(int n, QString text, QString file = {})
        : number(n), description(std::move(text)), path(std::move(file)) {}
    int number = FileErr::None;
    QString description;  // a readable description, with the file name
    QString detail;       // when the description names the first few of a list, the whole list
    QString path;
    QString reason;       // the system's own words for the failure, where it gave them
    bool ok() const { return number == FileErr::None; }
    explicit operator bool() const { return !ok(); }  // true when there is an error
    // A change of several files that failed and could not be put back whole: the files that
    // hold its new content, and those it removes that are gone (the journal stays, and the next
    // start finishes or undoes it).
    QStringList leftNew, leftRemoved;
    bool leftChanged() const { return !leftNew.isEmpty() || !leftRemoved.isEmpty(); }
};

namespace files {

// The existing file or folder whose name matches `path` without regard to letter case
// (each component is matched: as written when it stands, else as FolderNames chooses among the
// entries of its folder); `path` unchanged when nothing matches. A folder reached through a
// FolderIndex living on this thread is not read again.
QString resolve(const QString& path);
bool exists(const QString& path);  // an ordinary file, any case

// While a change of several files that this process could not undo whole waits for the next
// start (see StagedFiles), every writer below (whole-file, temporary, append, in place, copy,
// remove, rename) refuses a file it names with UnfinishedChange and changes nothing: the next
// start would otherwise put back, unseen, what the user was told was written.

// How a file was opened for reading.
enum class OpenedAs { File, NotAFile, Failed };
// Opens `path` for reading in `f` when it is an ordinary file (or a link to one); anything else
// (a folder, a FIFO, a device) is not opened, and the open never waits. `why` gets the
// system's reason when it fails, and `errnum`, when given, its errno (0 where Qt failed it).
// `unbuffered` opens it for reads of single records.
OpenedAs openRegular(const QString& path, QFile& f, QString& why, int* errnum = nullptr, bool unbuffered = false);
// openRegular with its failure as a file error: one that is not an ordinary file refused with
// NotAFile ("Not a file: <path>"), or the error of the open that failed, by the system's own
// reason (a file that may not be read is PermissionDenied, an input/output error DeviceIO), the
// reason kept in `reason`.
FileError openForReading(const QString& path, QFile& f, bool unbuffered = false);

// Reads a whole file through a ReadFile; one that is not an ordinary file is refused (NotAFile)
// and never waited on. On failure `err` is set and an empty array returned: a read that fails
// part-way is never taken as the file.
QByteArray readAll(const QString& path, FileError* err);
// Whether an ordinary file (or a link to one) stands at `path` (any letter case) for a reader to
// which a file not made yet is no error: false with `err` clear where nothing stands at the name
// (a link there into a folder away noted, as exists notes it); false with `err` naming it where
// something else stands there (a folder, a pipe: NotAFile) or the name cannot be looked at (the
// system's reason), so that it is never passed over as a file not made yet. `size`, when given,
// gets the file's length as it was looked at.
// With AwayLink::Unread (a reader of settings or of a list, to which a missing file means the
// defaults or an empty list), a file behind the user's link that cannot reach it is no file not
// made yet: false with `err` as unreadBehindLink gives it, nothing noted. An empty file still owed
// a code change, which no reader opens, is refused so too (`err` the guard's LeftOut) where no
// command gathers what its reads leave out; where one does, it is noted as left out.
enum class AwayLink { Noted, Unread };
bool fileToRead(const QString& path, FileError* err, qint64* size = nullptr, AwayLink away = AwayLink::Noted);
// Where `path` (letter case resolved), missing, is behind the user's link that cannot reach it
// (linkAway: its folder away, or there without the file yet), the error of a read of it: LeftOut,
// naming the link, the file, its folder and when it is read; none for anything else. A note of it
// in an AwayReads is taken back: the reader that gets this error names the file itself.
FileError unreadBehindLink(const QString& path);
// The whole of `path` (its letter case already resolved) as readAll reads it, for a reader to
// which a file not made yet is no error (a first start, a list not made yet): nullopt with `err`
// clear where neither the file nor its folder is there. A file behind the user's link that cannot
// reach it is no such file: nullopt with `err` as unreadBehindLink gives it. Whatever stands there but cannot be read
// whole (a folder or a pipe in its place, a failing disk, one that may not be read) is nullopt
// with `err` set: never taken for a missing or an empty file.
std::optional<QByteArray> readAllIfThere(const QString& path, FileError* err);

// The one checked way of reading a file's bytes: every read goes to the system, retried only
// where a signal interrupted it, and every result is held against the size the file had at the
// open. A read that fails part-way (a failing disk, stick or share: the bytes before the bad
// block, then the error) is an error with the system's own reason, DeviceIO ("Device I/O error
// (read): <file>: Input/output error"), never a shorter file; a file that gives fewer bytes
// than it had at the open is told as having become shorter as it was read (DeviceIO, reason
// ShorterAsRead). Nothing past the size at the open is read, so no loop over it waits on a
// file that stopped giving bytes.
inline const QString ShorterAsRead = QStringLiteral("the file became shorter as it was read");
class ReadFile {
public:
    ReadFile() = default;
    ~ReadFile() { close(); }
    ReadFile(const ReadFile&) = delete;
    ReadFile& operator=(const ReadFile&) = delete;

    // Opens `path` (letter case already resolved) as openRegular does: an ordinary file only,
    // never waited on; `why` gets the system's reason, `errnum` its errno.
    OpenedAs open(const QString& path, QString& why, int* errnum = nullptr);
    // The same, its failure as openForReading gives it.
    FileError open(const QString& path);
    // A file the caller has just looked at as an ordinary file: opened without looking it up
    // by its name again, and checked on the open file; without `followLink` a symbolic link in
    // its place is refused (a file of the program's own, never one it names).
    FileError openLooked(const QString& path, bool followLink = true);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const QString& path() const { return path_; }
    qint64 size() const { return size_; }  // at the open
    qint64 pos() const { return pos_; }

    // The next bytes from where the last read ended, up to `n`, into `data`: `*got` is fewer
    // than `n` only where the file as it was at the open ends (0 there).
    FileError read(char* data, qint64 n, qint64* got);
    // Exactly `n` bytes from byte `at`; InputPastEnd where the file as it was at the open does
    // not reach that far. The place of the next read() is not moved.
    FileError readAt(qint64 at, char* data, qint64 n);
    FileError readAt(qint64 at, qint64 n, QByteArray& out);
    // The rest of the file as it was at the open, from where the last read ended.
    FileError readRest(QByteArray& out);
    // Each line from where the last read ended to the end, without its line end ("\n", and a
    // "\r" before it), in order, a block at a time: a line longer than `longest` bytes is
    // passed over whole. `each` returns false to stop.
    FileError forEachLine(qint64 longest, const std::function<bool(QByteArrayView line)>& each);

private:
    OpenedAs openAs(const QString& path, QString& why, int* errnum, bool lookFirst, bool follow);
    // `n` bytes into `data`, from byte `at`, or from where the last read ended at -1: all of
    // them, or the error that stopped them.
    FileError fill(char* data, qint64 n, qint64 at);
    FileError failed(int err);
    FileError shorter();
    int fd_ = -1;
    QString path_;
    qint64 size_ = 0;
    qint64 pos_ = 0;
};

// What a whole-file write does where a symbolic link stands in the file's place.
enum class AtLink {
    // The user's own file saved as its next version: the file the link names is written (at the
    // end of a chain of links, each relative one taken from its own folder), atomically, beside
    // itself, and the link stays as it is, as Qt's own save and the common editors do. A link
    // that names nothing is refused: where its folder stands, the file is one still to come (a
    // sync not finished), which would arrive over what is written now (LeftOut; the user's word
    // makes it new, makeNewBehindLink), else its folder is away (PathNotFound); one that ends in
    // a folder, a pipe or a device is refused
    // (NotAFile), and a chain that leads round in a circle too (PathFileAccess); each refusal
    // names the link and what it names, and changes nothing. A link that names a file the
    // program holds under another name (setProgramFolders) is replaced by name instead, and told.
    Keep,
    // A place the program fills from another file (a duplicate's target, a backup's or a
    // restore's destination, the copy a save keeps of the file it rewrites): the link is
    // replaced by name, and what it names is neither written nor made: it may be a file the
    // program holds under another name (another portfolio's, a backup's copy).
    Replace,
};

// The program's folders (the data folder, backups, price lists, chart data), found in any letter
// case: a save that keeps the user's link (AtLink::Keep) replaces it by name instead where the
// file it names lies in one of them, or beside the link in its own folder (but for the link's
// own name in another case), and stands there in any letter case or, not made yet, has a name
// the program gives its files (DORI6.EQY, Bank6.b2, HIN6.dat, 14Dec26.mv): a file the program
// holds under another name (another portfolio's, one a save would make for another portfolio,
// a backup's copy) is never written or made through a link. So does a write in place (append, writeAt): the link
// is replaced by the whole file as the write leaves it. Each link so replaced is kept to be told
// once its save stands (takeLinksReplaced: "<link> (a link to <file>)", and cleared), by the
// command that did it.
void setProgramFolders(const QStringList& folders);
QStringList takeLinksReplaced();
// What a save that keeps the user's link at `path` reaches through it: the file at the end of its
// chain of links (`path` itself for anything but a link), or where it would be made; empty, with
// `err` naming the link, where nothing may be written through it (as AtLink::Keep refuses).
// A link whose file is not there in a folder that is (LinkAway::notInFolder) is refused so too
// (LeftOut, naming the link, the file and its folder): written through now, the file would be
// lost when the one still to come arrives over it.
QString linkedFileOf(const QString& path, FileError* err = nullptr);
// The user's word that the file the link at `path` leads to, not there in a folder that is, is
// a new file, never made: it is made there, empty, the link kept, so that readers and writers
// take it as a file from now on. Nothing is made (and nothing is an error) where the link now
// reaches a file (it came meanwhile) or no link stands there; a link whose folder is not there
// or holds nothing, or one that names a file the program holds under another name, is refused
// as a save that keeps the link refuses it.
FileError makeNewBehindLink(const QString& path);

// ---- links into folders that are away ----

// A symbolic link in a file's place that cannot reach its file: its way leads through a folder
// that is not there now, or cannot be looked into (a synced folder not yet mounted, a stick not
// plugged in, a share not connected), or into a folder that is there but holds nothing at all (a
// mount point with nothing mounted shows as an empty folder), or into a folder that is there but
// does not hold the file (yet: a sync not finished, a file kept on another computer): the link,
// the file it leads to (each link on the way followed, the rest as written, as a save that kept
// the link named it while the folder was there), and that file's folder, which is what the user
// is to bring back or fill; `empty` for the folder that is there but holds nothing,
// `notInFolder` for the one that holds other entries but not the file. Such a file is never
// taken for one not made yet: only the user's word makes it new (makeNewBehindLink).
struct LinkAway {
    QString link, file, folder;
    bool empty = false;
    bool notInFolder = false;
    // No link in its place either: a file not there (set aside by a restore, its link taken away)
    // that a code change is still owed to (`link` and `file` both its path, `folder` none). Read
    // once it is back.
    bool owed = false;
    // There, but still owed a code change that it cannot take now (`owed` too): its folder cannot
    // be written (a stick write-protected, a share or disk mounted read-only, or full: `folder`
    // that folder), or the file cannot be read (`folder` none); `why` the system's words. Read
    // once it has taken the change.
    bool cannotTake = false;
    QString why = {};
    // There, empty (0 bytes: a download just begun, a placeholder of a file kept online), and
    // still owed a code change (`owed` and `cannotTake` too): nothing in it took the change, so it
    // is left out till it holds its records, or till the user says it is empty for good.
    bool emptyFile = false;
    // Lost outside the program (LeftEmpty.h: found missing or emptied where the program did not
    // remove or empty it, and not brought back): not there, or there and empty (`emptyFile`);
    // `link` and `file` its path, `folder` none. Read once it is back.
    bool lost = false;
    // Lost so, and written by the program since (`lost` too): read, what was entered since
    // counted; what it held before is left out, so every total of it is marked.
    bool writtenSince = false;
    // Of a lost file: where the entries it lacks are (LostFile::copy): empty for the backup's copy
    // of the same name, else the earlier copy set aside for it.
    QString copy = {};
    // The settings file that keeps a portfolio's dividend headings (JUV.ini), lost so (`lost` and
    // `writtenSince` too): what it holds since was made again, so the headings read from it are
    // not the ones it held (read "unnamed", the extended amounts off). Nothing is left out of a
    // total's files, but the headings are marked.
    bool divHeadings = false;
};
// `path` (letter case resolved) as such a link; nullopt for anything else: a file, a link whose
// way can be followed to a file, a file simply missing where no link stands in its own place,
// a circle.
std::optional<LinkAway> linkAway(const QString& path);
// linkAway of `path` where a symbolic link stands at its name itself (one look at the name, its
// letter case resolved); nullopt at once for anything else.
std::optional<LinkAway> linkAwayAtName(const QString& path);
// Whether a reader that finds no data in `path` would be wrong to say so: the file left out, as
// linkAway finds one behind a link, or as a file still owed a code change that is not there, or
// that stands but cannot take it now (empty, its folder read-only, itself unreadable), asked of
// the owed changes' guard. What it is, nullopt for a file read as it is.
std::optional<LinkAway> leftOutFile(const QString& path);
// The links of that kind among the entries of `folders` (each folder listed once, a folder
// given twice taken once), by folder and name.
std::vector<LinkAway> linksAway(const QStringList& folders);
// Whether `folder` stands but shows no entry at all (or cannot be read): what a mount point with
// nothing mounted shows, by the one rule the recovery and the look at links go by.
bool folderShowsNothing(const QString& folder);
// The folders `links` lead into, each once, in the order first met (a file owed a change that is
// not there leads into none).
QStringList awayFolders(const std::vector<LinkAway>& links);

namespace detail {
class EmptyLooks;
}

// What a command's reads left out. A reader of this layer (exists, size, readAll, openRegular,
// a FolderIndex's file, a record file's count) that finds a file missing because the link in
// its place leads into a folder that is away notes it in the innermost of these living on this
// thread, each link once; what one has not taken goes to the one around it as it ends. The
// command that tells (a window as it opens, the sort) names them, so that a file behind such
// a link is never read as empty in silence.
class AwayReads {
public:
    // What a command that changes files asks of the writers while it gathers: with RefuseWrites,
    // from the first file this (or one inside it) notes, every writer of this layer refuses
    // (LeftOut, naming what was left out) and changes nothing, so that nothing is written from
    // reads that took such a file for empty or missing. RefuseOwnWrites does the same from what
    // this (or one inside it) notes alone: a change made in the midst of another command, from
    // reads of its own, whatever that command's reads left out.
    enum Mode { Gather, RefuseWrites, RefuseOwnWrites };
    explicit AwayReads(Mode mode = Gather);
    ~AwayReads();
    AwayReads(const AwayReads&) = delete;
    AwayReads& operator=(const AwayReads&) = delete;
    // What was noted since this began or was last taken, in the order met.
    std::vector<LinkAway> take();
    // The same, left in place for the one around this (or for a later take).
    const std::vector<LinkAway>& noted() const { return noted_; }
    // Whether another lives around this one: the outermost tells what the inner ones left.
    bool nested() const { return outer_ != nullptr; }
    // Whether one lives on this thread: a command gathers what its reads leave out, to name it.
    static bool gathering();
    // A reader's note: `path` is missing; kept where one of these lives and `path` is a link away.
    static void noteMissing(const QString& path);
    // A reader's note of a file left out that stands (LinkAway::cannotTake), as the guard of what
    // the files owe finds it.
    static void noteLeftOut(const LinkAway& l);
    // Whether the innermost of these living on this thread has noted `path` (letter case aside):
    // a reader's own look at the file it found missing, without looking at the disk again.
    static bool isNoted(const QString& path);
    // Takes back the innermost one's note of the link `link` (letter case aside): a reader that
    // refuses the file names it itself.
    static void forget(const QString& link);
    // Whether the innermost of these living on this thread has noted any file: what a build
    // read so far left out (a total of every file it reads leaves that out), a lost file written
    // since among them.
    static bool anyNoted();
    // A reader's note of a lost file it reads, written since (LinkAway::writtenSince): kept apart
    // from what was left out, as nothing of it is missing to the reader; only a build that marks
    // its totals takes them.
    static void noteWrittenSince(const LinkAway& l);
    std::vector<LinkAway> takeWrittenSince();
    // Why no file may be written now: what the reads of a command that refuses writes (and of
    // those inside it) left out; none where nothing was.
    static FileError writeRefusal();
    // A loss met and noted (files::setLossMet) while one lives on this thread: told once the
    // outermost is done, after the command's own messages.
    static void noteLossMet();

private:
    void note(const LinkAway& l);
    AwayReads* outer_;
    bool lossMet_ = false;
    std::vector<LinkAway> noted_;
    std::vector<LinkAway> since_;
    // A folder the links end in is listed once for the command, however many files it misses.
    std::unique_ptr<detail::EmptyLooks> looks_;
    Mode mode_;
};

// While one lives on this thread, the lost files it is given are read as they stand, never left
// out as lost: the user let their entries go at a command's question, and the command settles
// them (settleLosses) only with its own confirmation, so that one cancelled settles nothing.
class LettingGo {
public:
    LettingGo() = default;
    ~LettingGo();
    LettingGo(const LettingGo&) = delete;
    LettingGo& operator=(const LettingGo&) = delete;
    void add(const QStringList& paths);
    // Whether one living on this thread was given `path` (letter case aside).
    static bool holds(const QString& path);

private:
    QStringList paths_;
};

// Looks at each of `paths` as a reader would (exists): a file missing behind a link into a
// folder that is away is noted where an AwayReads lives. For a command that changes one file
// before it reads the next: what it is to read is looked at before it changes anything.
void lookAtReads(const QStringList& paths);

// What a write puts in place, as the record of losses (LeftEmpty.h) and the stores of what the
// program took out (EntriesLetGo.h) take it: said by the caller that knows, never by a scope.
enum class WrittenAs {
    // The program's own entries: a file the record knew holding entries that the write finds
    // missing or empty is lost, and what the write takes out is the program's.
    Own,
    // A copy of another folder's file (a backup's, a restore's): nothing of its place is met
    // missing or empty by it, and nothing it takes out is kept as let go. A loss it writes into
    // stays till the command that brings the entries back settles it.
    Copy,
    // A file the program makes itself (a portfolio's files, named or duplicated): taken as found
    // holding data, so that nothing of it is met.
    Made,
    // A copy of a file the program itself left empty: both.
    MadeCopy,
    // The record's own copy of what was entered into a lost file since, brought into it (the
    // user's copy put back, or the file lost again): the record follows it itself. Never a
    // caller's.
    SinceBack,
};

// Writes `data` to a temporary file in the same folder, flushes it to the disk, renames it
// over `path` and flushes the folder. A failure before the rename leaves the old file as it
// was; a failure of the last flush leaves the new file in place; both are reported. A symbolic
// link at `path` is kept or replaced as `atLink` says. A folder, a pipe or a device at `path`
// is refused (NotAFile), untouched; so it is by AtomicFile, makeTemp and commitTemp.
FileError writeAtomic(const QString& path, const QByteArray& data, AtLink atLink = AtLink::Keep,
                      WrittenAs as = WrittenAs::Own);

// The same, written in parts: open(), any number of write() calls, commit(). Without a
// successful commit() the old file stays and the temporary file is removed.
class AtomicFile {
public:
    explicit AtomicFile(const QString& path, AtLink atLink = AtLink::Keep, WrittenAs as = WrittenAs::Own);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    FileError open();
    // False after a failure; nothing more is written and commit() returns the failure.
    bool write(const char* data, qsizetype size);
    FileError commit();

private:
    QString target_;
    QString via_;  // the name given, where target_ is the file the user's link there leads to
    AtLink atLink_;
    WrittenAs as_;
    QString tmp_;
    QString told_;  // a kept link replaced by name, told once the commit stands
    int fd_ = -1;
    FileError error_;
};

// For a writer that must make its own file (a library, QSettings): an empty temporary file
// beside the file a save of `path` writes (see AtLink), to be handed to commitTemp with the
// same `path` and `atLink`, or removed. Empty name and `err` on failure.
QString makeTemp(const QString& path, FileError* err, AtLink atLink = AtLink::Keep);
// Flushes the finished temporary file `tmp` to the disk, renames it over the file a save of
// `path` writes (keeping the old file's permissions) and flushes the folder. On a failure
// before the rename `tmp` is removed and `path` is untouched.
FileError commitTemp(const QString& tmp, const QString& path, AtLink atLink = AtLink::Keep);

// Appends bytes at the end of the file (created when missing) and flushes them to the disk; a
// link there is written through or replaced as setProgramFolders says.
// All or nothing: on any failure the file is cut back to its old length, and the failure is
// returned once (nothing is left buffered to be retried, or reported, later).
FileError append(const QString& path, const QByteArray& data, WrittenAs as = WrittenAs::Own);

// Writes `data` at byte offset `pos` (the file must exist and be long enough to reach pos) and
// flushes it. All or nothing: on any failure the old bytes are put back and the file cut back
// to its old length.
FileError writeAt(const QString& path, qint64 pos, const QByteArray& data);

// A test seam: when set, called before each step of append and writeAt ("open", "size",
// "save", "write", "sync", "close", and the undo steps "restore" and "cut"), and of the
// whole-file saves (writeAtomic, AtomicFile, commitTemp, rename: "open", "write", "sync",
// "close", "rename", "sync folder") and of a StagedFiles commit ("keep", "journal", "mark" a
// folder of the change, one "rename" a file, "sync folder", "remove journal", and "put back" a
// file when a failure undoes the commit), and of the start-up recovery ("check folder" that it
// can write, one "rename" a file it finishes or puts back, the "journal" marked as being set
// aside, "make folder" a set-aside's folder, one "set aside" a copy, each list of copies left in
// place, or the journal it sets aside, the data folder's new "folder mark", one "remove copy" and
// one "remove mark" of a finished change), and of listFolder ("list folder", "search folder"); a
// non-zero result fails that step with that errno, a failed record "write" after writing half of
// its bytes. A crash test may end the process from it.
using FaultHook = int (*)(const char* step);
extern FaultHook faultHook;

// A test seam: when set, called with the path of each ordinary file as openRegular (and all that
// reads through it) is about to open it; a non-zero result fails that open with that errno, as
// the system fails a file that may not be read, or one on a failing disk.
using ReadFaultHook = int (*)(const QString& path);
extern ReadFaultHook readFaultHook;

// A test seam: when set, called with the path of each file a writer of this layer is about to
// write (a whole-file save or a staged change, through its temporary copy beside the file; an
// append or a write in place); a non-zero result fails that write with that errno, as the
// system fails one in a folder mounted read-only (EROFS) or without write permission.
using WriteFaultHook = int (*)(const QString& path);
extern WriteFaultHook writeFaultHook;

// A seam for the layer that keeps what a data folder's files still owe (a code change that could
// not reach a file at the time), set by the program while it runs: asked with the path (letter
// case resolved) of each file this layer is about to open for reading (every read, the copies
// and the backup's among them), before anything of it is read. It makes what the file owes
// first, or gives why it cannot, which the open then fails with: a file that cannot take it now
// (its folder read-only or full, or itself unreadable) as left out (LeftOut, LinkAway::cannotTake,
// noted where a command gathers), which the looks of such a command (exists, size, fileToRead, a
// FolderIndex's file) take as a file away, never as one without data. Writes are not asked: what they
// write is still owed the change, which the next read makes. Nothing is asked while an
// OwedChangesAside lives on this thread (what makes the owed changes keeps one).
// It is asked too before a writer makes a file where nothing stands at its name (no file, no
// link): a file still owed a change that is not there is never replaced by a new one in silence;
// and before the user's word makes the file behind a link new (makeNewBehindLink), so that the
// file made anew is never taken for the one the change is owed to.
enum class OwedAsk { Read, Make, MadeNew };
using OwedChangeGuard = std::function<FileError(const QString& path, OwedAsk ask)>;
// Sets the guard (an empty one asks nothing); returns the one it replaces.
OwedChangeGuard setOwedChangeGuard(OwedChangeGuard guard);
// The guard's answer for `path`: none where no guard is set or it is not to be asked now.
FileError owedChangeCheck(const QString& path, OwedAsk ask = OwedAsk::Read);
// The guard's answer before a writer writes `path`, which it may make (the guard looks whether
// anything stands there, only for a file it keeps a record of).
FileError owedMakeCheck(const QString& path);
// The names of the files of `folder` a code change is still owed to (none where no record of them
// stands there), set beside the guard. A reader that finds one of them not there, no link in its
// place (set aside by a restore, its link taken away), leaves it out as it leaves out a file behind
// a link into a folder that is away (LinkAway::owed): never read as empty. Asked only of the
// program's own file names, once for a folder while a command gathers what its reads leave out.
using OwedFilesLook = std::function<QStringList(const QString& folder)>;
// Sets the look (an empty one finds none); returns the one it replaces.
OwedFilesLook setOwedFilesLook(OwedFilesLook look);
// While one lives on this thread no make is asked about: a copy that carries the record of what
// its files owe with them (a restore brings back a file still owed a change, and its record).
class OwedChangesCarried {
public:
    OwedChangesCarried();
    ~OwedChangesCarried();
    OwedChangesCarried(const OwedChangesCarried&) = delete;
    OwedChangesCarried& operator=(const OwedChangesCarried&) = delete;
};
// While one lives on this thread the guard is not asked: the reads of what makes the owed
// changes itself, and of the commands that keep the record of them.
class OwedChangesAside {
public:
    OwedChangesAside();
    ~OwedChangesAside();
    OwedChangesAside(const OwedChangesAside&) = delete;
    OwedChangesAside& operator=(const OwedChangesAside&) = delete;
};

// A test seam: when set and it returns true, it gives the inode of `folder` and the id of its
// file system in place of the system's, which a data folder's mark is made of (two folders at
// the roots of two disks, where no disk can be mounted).
using FolderIdentityHook = bool (*)(const QString& folder, quint64* inode, quint64* fileSystem);
extern FolderIdentityHook folderIdentityHook;

// Copy, remove, rename with case-insensitive lookup of the source.
// The content of `from` written at `to` as writeAtomic writes it; a copy fills a place from
// another file, so `atLink` is said each time.
FileError copy(const QString& from, const QString& to, AtLink atLink, WrittenAs as = WrittenAs::Own);
FileError remove(const QString& path);  // missing file is not an error; a link goes itself
// The finished file `from` takes the place of `to` and flushes the folder: renamed over it, or,
// where a link at `to` is kept (AtLink), over the file the link names (copied beside that file
// first where it lies on another file system), `from` going.
FileError rename(const QString& from, const QString& to, AtLink atLink = AtLink::Keep);

// A second name for each file of `paths` inside `folder` (made when missing), under the file's
// own name, never over a name that stands there: the same storage (nothing written again), or,
// where the file system gives a file no second name, a flushed copy of its own; a symbolic link is
// kept as a link to what it names. What the program takes out of a folder of its own is so set
// aside before the change that takes it out (a removal), so that nothing it cannot give back goes.
// The folder is made and flushed once for all of them. The fault hook's steps: "make folder",
// "set aside" (each file), "sync folder". A failure leaves no second name (the folder, made, may
// stay empty).
FileError keepApart(const QStringList& paths, const QString& folder);

// The copy a save keeps of `live` as it was (a ".bak" file) before it rewrites it, at `backup`
// (a link there replaced by name): refused, with nothing written, while `live` itself may not be
// written, so that a refused save leaves no copy behind either; nothing is copied when `live`
// does not exist.
FileError copyBeforeRewrite(const QString& live, const QString& backup);

// Whether a file can be written beside `target` now, as far as the system tells without writing
// one: its folder mounted read-only, or one that may not be written, is refused as the write
// would be (the write seam asked for `target` as a writer asks it); a full disk is found only by
// the write itself. Nothing is made.
FileError mayWriteBeside(const QString& target);

// Size in bytes of an existing file, -1 when it does not exist.
qint64 size(const QString& path);

// Maps a Qt file error on `path` to an error number.
FileError errorFor(int qtFileError, const QString& path, const QString& what);
// Maps an errno value on `path` to an error number; a full disk, a disk quota and the
// file-size limit are all DiskFull.
FileError errorForErrno(int err, const QString& path, const QString& what);
// DiskFull for a write that stored fewer bytes than it was given.
FileError shortWrite(const QString& path);

// One reading of a folder's entries.
struct FolderListing {
    QStringList names;  // every entry but "." and "..", as spelt; none after a failure
    int error = 0;      // the system's errno when the folder could not be listed or searched
    bool unsearchable = false;  // the failure: the folder lists, but none of its entries can be reached
};
// Lists `folder` once, for a reader that then finds many names in it (a lookup per name would
// read the folder again each time). A folder that may be read but not searched gives names
// that cannot be opened, so that is a failure too. The fault hook can fail it at "list
// folder" and at "search folder". Every listing of a folder the program makes, by any command,
// goes through the one routine under this (the layer's own look-ups and indexes too, without
// the fault steps): the tests count the listings a command makes at the system's door, and a
// guard keeps every other way of listing out of the program's sources.
FolderListing listFolder(const QString& folder);

} // namespace files
} // namespace vemo
