#pragma once
// Several whole-file rewrites that take effect together, under a commit journal.
#include "core/FileIO.h"
#include "core/LeftEmpty.h"
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace vemo::files {

// stage() writes each new content to a temporary file beside its target (its writing to the
// disk started at once, so that the copies of a change reach it side by side), and
// stageRemoval() names a file that goes; nothing is changed until commit(), which waits till
// every staged copy is flushed (a failure there fails the commit, naming the copy), writes the
// commit journal (the targets, their staged copies, the names their old contents are to be kept
// by and the old contents' checksums, flushed), leaves a copy of it as the change's mark in each
// other folder of the change, then takes each file in turn: an old file is kept by a second name
// of its own storage given just before its new content is renamed over it (nothing is written
// again), a file that goes is renamed to its kept name (one gone already by another hand is
// written into the journal as such); then it flushes the folders and removes
// the journal, the kept names and the marks. A failure anywhere in commit() puts every
// target back as it was (where that fails too, the error's `leftNew` names the files that hold
// new content and `leftRemoved` those removed, the journal stays, marked as a failed undo, and
// no writer of this process changes a file it names until a start settles it); a crash between
// the renames is completed or undone by recoverCommit() at the next start. No commit starts
// while an earlier journal stands, except one whose change is complete or was undone whole and
// whose removal failed: that one is removed first. A set dropped without a commit removes its
// temporary files. Its work files carry the mark kept in the journal's folder (made on its first
// change that reaches another folder), so that a start of another data folder sharing a folder
// leaves them alone whatever its path, and a mark of the change, so that a start that reaches
// them under another path (a disk mounted elsewhere, a link) still knows them for its copies.
namespace detail {
struct LeftBy;  // FileIOInternal.h
}

class StagedFiles {
public:
    // The journal is kept in `journalFolder` (the data folder); without one, in the folder of
    // the first file staged.
    explicit StagedFiles(QString journalFolder = {});
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // `path` is matched without regard to letter case; a missing file is created by commit().
    // A symbolic link at `path` is kept or replaced as `atLink` says: kept, the file it names is
    // the file of the change (its old content kept beside it and put back there should the change
    // be undone; a link that names nothing is refused, as AtLink::Keep says), the link untouched throughout;
    // replaced, the link itself goes with the old content (kept as a link till the change is
    // finished, put back as one should it be undone), and what it names is never written, nor
    // made. A folder, a pipe or a device at `path` (or at the end of a kept link) is refused
    // (NotAFile), as is a file of a change this process left unfinished, as every writer refuses
    // it. Content that the file holds already is no change: nothing is staged for it, and an
    // earlier staging of it is dropped. A later staging of a file (by the same name, or of the
    // file a kept link names) takes the place of an earlier one.
    FileError stage(const QString& path, const QByteArray& data, AtLink atLink = AtLink::Keep);
    // A file of a portfolio the change makes (named, combined into, duplicated), staged as stage()
    // stages it: the program's own making, an empty one too, so that no loss of it is met
    // (LeftEmpty.h).
    FileError stageMade(const QString& path, const QByteArray& data, AtLink atLink = AtLink::Keep);
    // Every file staged or removed from now on is a copy of another folder's file (a backup, a
    // restore), as WrittenAs::Copy writes it: nothing of the place it goes is met missing or empty
    // by it, and nothing it takes out is kept as let go.
    void copiesIn() { copies_ = true; }
    // The file at `path` is removed by commit(), its old content kept till the change is
    // finished, and put back should the change be undone. A file that is not there is nothing.
    // A symbolic link is removed itself, never the file it names, and put back as a link. A
    // folder, a pipe or a device is refused (NotAFile).
    FileError stageRemoval(const QString& path);
    // The loss of the data file at `path` (LeftEmpty.h) is over once the change stands: its entries
    // are brought back by it. The file is taken as the change leaves it.
    void settleLoss(const QString& path) { settled_.insert(path, false); }
    // The same where the user lets its entries go (files::letLossesGo).
    void letLossGo(const QString& path) { settled_.insert(path, true); }
    // The entries the loss of `path` lacks are in `copy` once the change stands (the earlier copy
    // it sets aside), no longer in the backup's copy of the same name.
    void moveLossCopy(const QString& path, const QString& copy) { lossCopies_.insert(path, copy); }
    // The data file at `path` is lost once the change stands, its entries in `copy`: a loss a
    // backup's copy carried that the change brings in without those entries. `stamp`: that copy's
    // length and checksum as the backup's record carries them, so that it stays known by its content
    // whichever backup folder it came from (files::copyStamp; empty: as the copy stands); `naming`, as
    // that record carries it, how the files naming the rows of such a list stood at the loss.
    void takeLoss(const QString& path, const QString& copy, const QByteArray& stamp = {},
                  const QMap<QString, QByteArray>& naming = {})
    {
        taken_.insert(path, CarriedLoss{{}, copy, 0, stamp, naming});
    }
    // The record of the backup folder `folder` (or of a folder a backup sets copies aside in) carries
    // `losses` (by name: the copy holding what each lacks) once the change stands, and no other, as
    // of the backup made at `at` (milliseconds since the epoch; 0: now). `stamps`: by name, the
    // length and checksum of each copy as its loss knows them (files::copyStamp), for a copy that may
    // not stand at its place now; any other is taken as it stands. `naming`: by name, of a lost list
    // whose rows other files' entries name, how those files stood at the loss (LostFile::namingAtLoss).
    void carryLosses(const QString& folder, const QHash<QString, QString>& losses, qint64 at = 0,
                     const QHash<QString, QByteArray>& stamps = {}, const QHash<QString, QMap<QString, QByteArray>>& naming = {})
    {
        carried_.insert(folder, {losses, at, stamps, naming});
    }
    // The record of the folder of `path` keeps that the copy there was taken at `at` (milliseconds
    // since the epoch) once the change stands, for that copy only: its length and checksum `stamp`
    // (files::copyStamp), or, where none is given, those of what the change writes there.
    void copiedAt(const QString& path, qint64 at, const QByteArray& stamp = {}) { copiedAt_.insert(path, {at, stamp}); }
    // What the change is, in a few words for the user ("the purchase of 1000 ABC saved"); the
    // journal carries it, so that a recovery can say what it finished or undid.
    void describe(const QString& what) { what_ = what; }
    FileError commit();
    // The files staged (removals too), as they will be named, in staging order.
    QStringList targets() const;
    bool isEmpty() const { return entries_.empty(); }

private:
    struct Entry {
        QString via;  // the name staged, letter case resolved
        QString target, tmp, keep;
        QByteArray hash;  // the checksum of the new content
        qint64 size = 0;
        QByteArray oldHash;  // the checksum of the old content, once it is kept
        qint64 oldSize = -1;
        bool existed = false;
        bool removal = false;  // the file goes: no staged copy
        bool link = false;     // what goes, or what is replaced, is a symbolic link, kept as one
        bool replaced = false;
        QString told;  // a kept link replaced by name, told once the change stands
        int fd = -1;   // the staged copy, still open: written, its flush not yet waited for
    };
    // Where a staging of `target` goes: the change's marks made on its first file, the data
    // folder's kept from its first file outside it, and a file of an unfinished change refused.
    FileError begin(const QString& target);
    FileError stageAs(const QString& path, const QByteArray& data, AtLink atLink, bool made);
    // How a staging writes its file: a copy (copiesIn), the program's own making (`made`), or both.
    WrittenAs writtenAs(bool made) const
    {
        return copies_ ? (made ? WrittenAs::MadeCopy : WrittenAs::Copy) : (made ? WrittenAs::Made : WrittenAs::Own);
    }
    void discard();
    // Waits for the flush of the oldest staged copies still open till no more than `mostOpen`
    // are; the first failure goes to flushFailed_.
    void flushStaged(int mostOpen);
    // The staged copy's descriptor closed without a flush; with dropCopy, the copy removed too.
    static void dropOpen(Entry& e);
    static void dropCopy(Entry& e);
    // The file to go of entry `i`, gone at its turn by another hand, written into the journal.
    void noteGoneAtTurn(size_t i);
    // Puts back every file replaced or removed; what cannot be goes to `fail`'s lists.
    void rollBack(FileError& fail);
    // The record of each folder of the change of the files it leaves empty (LeftEmpty.h), staged
    // with the change where the change alters it.
    FileError stageLeftEmpty();
    QString journalFolder_;
    QString what_;
    QString journal_;  // the journal written by commit(), while it stands
    QByteArray journalText_;
    QString home_;    // the journal's folder
    QString digits_;  // the marks of the journal folder and of this change in the work files' names
    bool markKept_ = false;  // the journal folder keeps the mark the work files carry
    bool copies_ = false;    // copiesIn
    QStringList marks_;  // the change's marks written in its other folders
    std::vector<Entry> entries_;
    // What the change leaves at each path staged (a file that holds it already too), by the name
    // given: a link of the user's by its own name, as the file it leads to is left.
    QHash<QString, detail::LeftBy> leftEmpty_;
    // What the change leaves in each of them (detail::writtenStamp), by the same name.
    QHash<QString, QByteArray> written_;
    // Of files lost outside the program: what the change writes into them, kept beside each as
    // the program's copy of what was entered since.
    QHash<QString, QByteArray> lostData_;
    QHash<QString, QByteArray> letGo_;  // the stores of what the change takes out of its files, anew
    QHash<QString, bool> settled_;  // by path: let go by the user
    QHash<QString, QString> lossCopies_;
    QHash<QString, CarriedLoss> taken_;  // by path: the copy, its stamp and the naming stamps
    struct Carrying {
        QHash<QString, QString> losses;
        qint64 at = 0;
        QHash<QString, QByteArray> stamps;
        QHash<QString, QMap<QString, QByteArray>> naming;
    };
    QHash<QString, Carrying> carried_;  // by folder
    QHash<QString, std::pair<qint64, QByteArray>> copiedAt_;  // by path
    bool metLoss_ = false;  // the change met a loss, told once it stands
    // Whether the record of its folder notes `path` lost, or held where the write `how` meets it
    // missing or empty (each folder's record read once).
    bool lostAtStage(const QString& path, detail::LeftBy how);
    QHash<QString, QHash<QString, bool>> recordNames_;
    FileError flushFailed_;  // the first flush of a staged copy that failed
};

// The commit journal's name in its folder.
inline const QString CommitJournalName = QStringLiteral(".vemo-commit.journal");
// The data folder's mark, kept beside the journal from its first change that reaches another
// folder on: what tells its work files there from those of any other data folder.
inline const QString FolderMarkName = QStringLiteral(".vemo-folder.mark");

} // namespace vemo::files
