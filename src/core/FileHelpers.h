#pragma once
// Paths, small file tests and the message box of the file-error handlers.
#include "core/FileIO.h"
#include "core/Prompter.h"
#include <QString>
#include <QStringList>

namespace vemo {

// A folder as the settings hold it: ending in "/" (an empty one stays empty).
QString WithSlash(QString folder);

// The error number for which the file-error handler shows nothing (a silent reset).
constexpr int SilentResetError = 30009;

// The ordinary files (not folders, not hidden) that match `pattern`, a path whose last
// component may hold the wildcards * and ?; names match without regard to letter case.
// Sorted by name (a name without wildcards: as written first); full paths.
QStringList MatchFiles(const QString& pattern);

// A name without wildcards is looked at as written first; only where no ordinary file stands so
// is its folder read (or found in the reading of a FolderIndex held for it) for the name in any
// letter case. A command that asks about many files of one folder holds a FolderIndex of it.
bool FileExists(const QString& path);   // an ordinary file matches
bool FileHasData(const QString& path);  // a matching file is at least one byte long
// The ordinary file that `path` names in any letter case (as written first); empty when none.
QString FindFile(const QString& path);
// The number of files that match; a missing folder gives 0 and, when `err` is given,
// PathNotFound in it.
int CountFiles(const QString& pattern, FileError* err = nullptr);

// From one listing of `folder` (files::listFolder): the names of its ordinary files (or links to
// ones), not hidden, by name without regard to case; of its folders, not hidden and not links, by
// name. None for a folder that cannot be listed.
QStringList FolderFileNames(const QString& folder);
QStringList FolderSubfolderNames(const QString& folder);

// The message of a change or write refused while an earlier change of several files is not
// finished (UnfinishedChange).
inline const QString UnfinishedChangeText =
    QStringLiteral("An earlier change of several files is not finished. Start the program again to finish or undo it.");

// The message the file-error handler shows for an error number and its description;
// empty for SilentResetError.
QString FileErrorMessage(int number, const QString& description);
// FileErrorMessage with the description, which names the file, on a line of its own where
// the message does not hold it already.
QString FileErrorNamingFile(const FileError& err);
// What follows the error of a change of several files that failed and was undone:
// `NothingChangedNote`, or, when the change could not be put back whole, which files hold the
// new content and which it removes are gone (the first few and the count of the rest in the
// text, every one in the detail) and that the next start will finish or undo it.
inline const QString NothingChangedNote = QStringLiteral("\nNo file has been changed.");
struct ListMessage;
ListMessage ChangeFailedList(const FileError& err);
// Shows FileErrorMessage titled "Error" with an OK button and no icon; nothing for
// SilentResetError. (Restoring the mouse pointer on a silent reset is the caller's job.) An
// error of a file names it, in its folder, on the line below (its description); a device
// input/output error that the system gave a reason for (a read that failed part-way), that reason.
void ShowFileError(Prompter& prompter, const FileError& err);
void ShowFileError(Prompter& prompter, int number, const QString& description);
// Shows `head` with ChangeFailedList of `err` after it, for a failed commit of several files.
void ShowChangeFailed(Prompter& prompter, const QString& head, const FileError& err, const QString& title,
                      MsgIcon icon = MsgIcon::None);
// Shows the error naming its file and ChangeFailedList the same way, for a failed commit of
// several files.
void ShowNothingChanged(Prompter& prompter, const FileError& err);
// The failure of a step that wrote nothing (a sort, a single save): a refusal while an earlier
// change is not finished names its file and ends with NothingChangedNote, as ShowNothingChanged
// shows it; any other failure as ShowFileError shows it.
void ShowStepRefusedOrFailed(Prompter& prompter, const FileError& err);

// Of `places` that a command fills from other files (a duplicate's target, a backup's or a
// restore's destination), those where a symbolic link stands, which the command replaces by name
// (AtLink::Replace), each as "NAME (a link to WHAT IT NAMES)", the name without its folder.
QStringList LinksInPlaces(const QStringList& places);
// What a question about filling those places adds to its text to name them (`done`: what the
// message of a command that filled them adds): empty when `links` (from LinksInPlaces) is; else
// "\n\n" and the list, in the form that fits the screen.
ListMessage LinksReplacedNote(const QStringList& links, bool done = false);

// What the closing message of a command that saved files adds for the links in the places of
// files it wrote that it replaced by name, each naming a file the program keeps under another
// name (files::takeLinksReplaced, which this clears): empty when there were none; else "\n\n"
// and the list, in the form that fits the screen.
ListMessage LinksReplacedByCommand();
// `text` shown as a command's closing message, with LinksReplacedByCommand after it.
MsgAnswer ShowClosingMessage(Prompter& prompter, const QString& text, const QString& title,
                             MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None);
// LinksReplacedByCommand alone, as a notice titled `title`, for a command that ends without a
// closing message of its own (a write of a list in passing, a run stopped after some of its
// changes stood); nothing when there were none.
void ShowLinksReplaced(Prompter& prompter, const QString& title);

} // namespace vemo
