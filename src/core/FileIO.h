#pragma once
// The file layer under every record file, list and settings file: names resolved without
// regard to letter case, whole-file rewrites that are atomic, and failures reported as the
// error numbers the file-error messages are keyed on.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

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
}

struct FileError {
    FileError() = default;
    FileError(int n, QString text, QString file = {})
        : number(n), description(std::move(text)), path(std::move(file)) {}
    int number = FileErr::None;
    QString description;  // a readable description, with the file name
    QString detail;       // when the description names the first few of a list, the whole list
    QString path;
    bool ok() const { return number == FileErr::None; }
    explicit operator bool() const { return !ok(); }  // true when there is an error
    // A change of several files that failed and could not be put back whole: the files that
    // hold its new content (the journal stays, and the next start finishes or undoes it).
    QStringList leftNew;
};

namespace files {

// The existing file or folder whose name matches `path` without regard to letter case
// (each component is matched); `path` unchanged when nothing matches.
QString resolve(const QString& path);
bool exists(const QString& path);  // an ordinary file, any case

// While a change of several files that this process could not undo whole waits for the next
// start (see StagedFiles), every writer below (whole-file, temporary, append, in place, copy,
// remove, rename) refuses a file it names with UnfinishedChange and changes nothing: the next
// start would otherwise put back, unseen, what the user was told was written.

// Reads a whole file. On failure `err` is set and an empty array returned.
QByteArray readAll(const QString& path, FileError* err);

// Writes `data` to a temporary file in the same folder, flushes it to the disk, renames it
// over `path` and flushes the folder. A failure before the rename leaves the old file as it
// was; a failure of the last flush leaves the new file in place; both are reported.
FileError writeAtomic(const QString& path, const QByteArray& data);

// The same, written in parts: open(), any number of write() calls, commit(). Without a
// successful commit() the old file stays and the temporary file is removed.
class AtomicFile {
public:
    explicit AtomicFile(const QString& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    FileError open();
    // False after a failure; nothing more is written and commit() returns the failure.
    bool write(const char* data, qsizetype size);
    FileError commit();

private:
    QString target_;
    QString tmp_;
    int fd_ = -1;
    FileError error_;
};

// Several whole-file rewrites that take effect together. stage() writes each new content to
// a flushed temporary file beside its target; nothing is changed until commit(), which keeps
// a link to (or a copy of) each old file, writes the commit journal (the targets, their
// staged copies and kept files, flushed), renames every new file over its target, flushes the
// folders and removes the journal. A failure anywhere in commit() puts every target back as it
// was (where that fails too, the error's `leftNew` names the files that hold new content, the
// journal stays, marked as a failed undo, and no writer of this process changes a file it
// names until a start settles it); a crash between the renames is completed or undone by
// recoverCommit() at the next start. No commit starts while an earlier journal stands, except
// one whose change is complete or was undone whole and whose removal failed: that one is
// removed first. A set
// dropped without a commit removes its temporary files. Its work files carry a mark of the
// journal's folder, so that a start of another data folder sharing a folder leaves them alone.
class StagedFiles {
public:
    // The journal is kept in `journalFolder` (the data folder); without one, in the folder of
    // the first file staged.
    explicit StagedFiles(QString journalFolder = {});
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // `path` is matched without regard to letter case; a missing file is created by commit().
    FileError stage(const QString& path, const QByteArray& data);
    // What the change is, in a few words for the user ("the purchase of 1000 ABC saved"); the
    // journal carries it, so that a recovery can say what it finished or undid.
    void describe(const QString& what) { what_ = what; }
    FileError commit();
    // The files staged, as they will be named, in staging order.
    QStringList targets() const;
    bool isEmpty() const { return entries_.empty(); }

private:
    struct Entry {
        QString target, tmp, keep;
        QByteArray hash;  // the checksum of the new content
        qint64 size = 0;
        bool existed = false;
        bool replaced = false;
    };
    void discard();
    QStringList rollBack();
    QString journalFolder_;
    QString what_;
    QString journal_;  // the journal written by commit(), while it stands
    QByteArray journalText_;
    QString tag_;  // the mark of the journal folder in the work files' names
    std::vector<Entry> entries_;
};

// The commit journal's name in its folder.
inline const QString CommitJournalName = QStringLiteral(".vemo-commit.journal");

// What the start-up recovery did.
struct CommitRecovery {
    enum class Outcome {
        Nothing,          // no journal
        Completed,        // every staged copy was there whole: the change was finished
        AlreadyComplete,  // every file held its new content already: only the journal was left
        Undone,           // the staged copies were not all there: every file was put back
        Damaged,          // the journal could not be used: no file replaced, its work files set aside
        SetAside,         // by the user's choice: the files left as they are, the journal and copies set aside
        Failed,           // a file could not be renamed or a folder reached; the journal stays
    };
    Outcome outcome = Outcome::Nothing;
    QString change;        // what the change was, as the journal tells it
    bool undoFailed = false;  // the journal was left by a failed undo, not by a stop
    QStringList files;     // the targets completed or put back
    QStringList problems;  // what could not be done
    // Completed, AlreadyComplete or Undone, but the journal could not be removed (`problems`
    // says why): it stays, with the copies, till the next commit, the next write of one of its
    // files or the next start removes it, and no writer refuses a file for it meanwhile.
    bool journalLeft = false;
    // After a Failed or SetAside recovery: the targets holding the new content, those holding
    // the old (a file the change was making and that is not there is in neither), and the
    // folders that cannot be reached.
    QStringList newFiles, oldFiles, unreachable;
    // After a Damaged or SetAside one: where each work file went, "kept copy: the file it was
    // of"; and the copies in folders that could not be reached, left where they are.
    QStringList setAside, leftInPlace;
    // Once the user chose to set the change aside: the name of the folders beside the copies
    // that they go into.
    QString keptFolder;
    int workFilesRemoved = 0;
};

// Run at start-up before any data file is read, with the one-copy lock held. An interrupted
// commit's journal in `journalFolder` is rolled forward or back; a journal may name files of
// `journalFolder` and of `otherFolders` only (as the writers reach them: letter case resolved,
// a file's link followed). A journal that names a folder not there now, or one that shows no
// trace of its files (an empty mount point, a folder made again), is kept, untouched, for the
// next start. The staged and kept copies of a journal that cannot be used are moved into a
// folder of their own beside them, never deleted, the journal last (it stays while a folder it
// may name cannot be reached). A finished change's copies are removed, and then the leftover
// work files of this data folder (all of the journal's folder, those of its mark in the
// others), except copies left in place by an earlier set-aside (not while a journal stands).
// A journal whose set-aside was chosen and stopped part-way is set aside (see below), into the
// folders it was going to.
CommitRecovery recoverCommit(const QString& journalFolder, const QStringList& otherFolders);

// The user's way forward from a recovery that cannot finish: the files are left as they are,
// the journal is marked so, the copies it names that can be reached are moved into a folder of
// their own beside them, those that cannot are listed (and never removed by a later start),
// and the journal goes last into the journal folder's own. Outcome SetAside, or Failed when a
// step failed (the journal then stays, and a retry or the next start carries the set-aside on).
CommitRecovery setAsideCommit(const QString& journalFolder, const QStringList& otherFolders);

// For a writer that must make its own file (a library, QSettings): an empty temporary file
// beside `path`, to be handed to commitTemp or removed. Empty name and `err` on failure.
QString makeTemp(const QString& path, FileError* err);
// Flushes the finished temporary file `tmp` to the disk, renames it over `path` (keeping the
// old file's permissions) and flushes the folder. On a failure before the rename `tmp` is
// removed and `path` is untouched.
FileError commitTemp(const QString& tmp, const QString& path);

// Appends bytes at the end of the file (created when missing) and flushes them to the disk.
// All or nothing: on any failure the file is cut back to its old length, and the failure is
// returned once (nothing is left buffered to be retried, or reported, later).
FileError append(const QString& path, const QByteArray& data);

// Writes `data` at byte offset `pos` (the file must exist and be long enough to reach pos) and
// flushes it. All or nothing: on any failure the old bytes are put back and the file cut back
// to its old length.
FileError writeAt(const QString& path, qint64 pos, const QByteArray& data);

// A test seam: when set, called before each step of append and writeAt ("open", "size",
// "save", "write", "sync", "close", and the undo steps "restore" and "cut"), and of the
// whole-file saves (writeAtomic, AtomicFile, commitTemp, rename: "open", "write", "sync",
// "close", "rename", "sync folder") and of a StagedFiles commit ("keep", "journal", one
// "rename" a file, "sync folder", "remove journal", and "put back" a file when a failure undoes
// the commit), and of the start-up recovery (one "rename" a file it finishes or puts back, the
// "journal" marked as being set aside, one "set aside" a copy, the list of copies left in place,
// or the journal it sets aside), and of listFolder ("list folder", "search folder"); a
// non-zero result fails that step with that errno, a failed record "write" after writing half
// of its bytes. A crash test may end the process from it.
using FaultHook = int (*)(const char* step);
extern FaultHook faultHook;

// Copy, remove, rename with case-insensitive lookup of the source.
FileError copy(const QString& from, const QString& to);  // atomic at the target
FileError remove(const QString& path);                   // missing file is not an error
FileError rename(const QString& from, const QString& to); // replaces `to`; flushes the folder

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
// folder" and at "search folder".
FolderListing listFolder(const QString& folder);

} // namespace files
} // namespace vemo
