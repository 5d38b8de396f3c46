#pragma once
// The start-up recovery of a change of several files that a stop or a failed undo left
// unfinished, and the user's way forward from one that cannot finish.
#include <QString>
#include <QStringList>
#include <vector>

namespace vemo::files {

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
    // The links of the program's folders that lead into a folder that cannot be reached (the
    // user's files kept in a share, on a stick): what the user is to connect.
    QStringList awayLinks;
    // After one of those: the targets the change removes that are gone (in none of the above).
    QStringList removedFiles;
    // The targets whose old content the change had kept and that is gone, its kept name removed
    // since by another hand after the file's turn (a file to go that was gone before its turn
    // left nothing to keep): an undo cannot put it back (Failed, told in `problems` too), and a
    // set-aside cannot keep it.
    QStringList lostOld;
    // The targets that hold neither the change's old content nor its new (changed since by
    // someone else: another data folder's change, a copy made by hand). Such a change is neither
    // finished nor undone (Failed): no file is touched and no copy removed.
    QStringList changed;
    // The folders that can be read but not written (a disk mounted read-only): nothing there is
    // finished or undone, and a set-aside leaves the copies there where they are.
    QStringList unwritable;
    // After a Damaged or SetAside one: where each work file went, "kept copy: the file it was
    // of"; and the copies in folders that could not be reached or written, left where they are.
    QStringList setAside, leftInPlace;
    // Once the user chose to set the change aside: the name of the folders beside the copies
    // that they go into.
    QString keptFolder;
    int workFilesRemoved = 0;
};

// Run at start-up before any data file is read, with the one-copy lock held. An interrupted
// commit's journal in `journalFolder` is rolled forward or back, unless a file it names holds
// neither its old content nor its new (`changed`: nothing is touched), or the journal cannot be
// read now (Failed, nothing touched, kept for a later try); a journal may name files of
// `journalFolder` (its stores of what the program took out too, EntriesLetGo.h) and of
// `otherFolders` only (as the writers reach them: letter case resolved, a
// file's link followed, through a folder not there now too). A journal that names a folder not
// there now, or one that shows no trace of its files (an empty mount point, a folder made again),
// or one that cannot be written, is kept, untouched, for the next start; so is one whose file no
// link names now where its folder is not there or holds the change's mark (a link named elsewhere
// since), never taken for one that cannot be used. The staged and kept copies of a journal that
// cannot be used are moved into a folder of their own beside them, never deleted, the journal last
// (it stays while a folder it may name cannot be reached). A finished change's copies are removed,
// and then the leftover work files of this data folder: any in the journal's folder, and in the
// others those carrying the mark kept in the data folder (made at random, not from its path), of a
// change that finished or never began, for no journal stands; except the copies of a change that a
// set-aside's list or kept journal keeps, by whatever path their folder is reached. Any other work
// file is kept without a word: another data folder's, or one an earlier version marked with the
// path of its data folder, which another data folder reached by the same path could have made.
// While a set-aside's list stands that cannot be read as it was written (not an ordinary file, too
// long, unreadable, empty, lines not as written), no work file goes: it may name any. A journal
// whose set-aside was chosen and stopped part-way is set aside (see below), into the folders it was
// going to.
CommitRecovery recoverCommit(const QString& journalFolder, const QStringList& otherFolders);

// The user's way forward from a recovery that cannot finish: the files are left as they are,
// the journal is marked so, the copies it names are moved into a folder of their own beside
// them, each with a copy of the journal, except in folders that cannot be reached or written,
// where they stay with the change's mark (listed, in the set-aside's folder and in a hidden
// record of the journal folder, and never removed by a later start, by whatever path the folder
// is reached), and the journal goes last into the journal folder's own. Outcome SetAside, or Failed when a step failed (the journal then stays, and a retry or
// the next start carries the set-aside on).
CommitRecovery setAsideCommit(const QString& journalFolder, const QStringList& otherFolders);

// A change set aside while a folder of it could not be reached or written (its copies there left
// where they were), whose every folder a start can reach and write again: what each file holds
// now (`state`: the change, its files, which hold the new content, the old, or neither, changed
// since by someone else), and whether the kept copies can make every file hold the new content,
// or every file the old.
struct SetAsideReview {
    QString kept;  // the name of the set-aside's folders
    CommitRecovery state;
    bool canFinish = false, canUndo = false;
    // Every file holds its new content already: the change is complete, and Finish only removes
    // its copies, as a start does for a journal it finds complete.
    bool whole = false;
    // The files and copies of it that cannot be read now ("path cannot be read now (reason)"):
    // while any is, nothing is judged (neither way offered) and nothing settled; a later start
    // looks again.
    QStringList unread;
};

// The set-asides of `journalFolder` (with the folders a change may reach, as recoverCommit) that
// a start can look at whole again and that no start told cannot be made whole: each to be
// finished or undone by the user's choice (settleSetAside). Changes nothing, but that a kept copy
// still a second name of its file (a stop part-way through settleSetAside) is made a copy of its
// own, and what a set-aside made whole left (its copies, its journal) goes. None while a journal
// stands.
std::vector<SetAsideReview> reviewSetAsides(const QString& journalFolder, const QStringList& otherFolders);

enum class SettleWay {
    Finish,  // every file to hold its new content
    Undo,    // every file to hold its old content
    Leave,   // one that cannot be made whole: told once, it stays set aside and is reviewed no more
};
// Finish or Undo: each file not yet as asked is made so from its kept copy, its content as it
// stands kept first where no copy of it is (a second name given just before the rename over
// it), so that a stop at any step loses nothing and leaves both ways open; then the journal is
// marked settled, and its copies, marks, lists and folders go, the journal last (a stop there
// leaves them for the next start's review to remove). Outcome Completed or Undone (journalLeft
// where something could not be removed yet), or Failed (nothing more done, `problems` says why,
// which files hold what; so for any way while a file or copy of it cannot be read); Nothing when
// the set-aside is not one reviewSetAsides gives.
CommitRecovery settleSetAside(const QString& journalFolder, const QStringList& otherFolders, const QString& kept,
                              SettleWay way);

} // namespace vemo::files
