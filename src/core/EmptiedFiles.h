#pragma once
// The program's own record of the data files it empties (a list saved with every row deleted, a
// sort that drops the last record, a clearance that removes every dividend), kept hidden in each
// file's folder and kept by the file layer's writers as they put each file in place. For each file it holds the identity of the
// empty file the program left there: its device, its inode and the time of its last change, so
// that an empty file the record names with the identity it still has is the program's, and any
// other empty file (cut short by another hand, copied in from elsewhere, written again since) is
// not known for one. A record that is missing, torn or unreadable knows no file: the files it
// would have named are then taken for what they may be, possibly damaged, never the other way.
#include <QMultiHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace vemo::files {

// The record's name in its folder (hidden: never a data file to back up or list).
inline const QString EmptiedRecordName = QStringLiteral(".vemo-emptied");

struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 changedNs = 0;  // the time of the content's last change, in nanoseconds
    bool operator==(const FileIdentity&) const = default;
};

// The identity of what `path` names (a link followed); none when nothing is there.
std::optional<FileIdentity> IdentityOf(const QString& path);

// One reading of a folder's record.
class EmptiedFiles {
public:
    EmptiedFiles() = default;
    explicit EmptiedFiles(const QString& folder);
    // Whether the program emptied the file now named `name` in the folder (any letter case),
    // the empty file there having the identity `id`.
    bool emptiedByProgram(const QString& name, const FileIdentity& id) const;

private:
    QMultiHash<QString, FileIdentity> entries_;  // by the case-folded name
};

// Notes each of `paths` that stands empty now as a file the program emptied, in its folder's
// record; a path that holds data now loses its note. Called once the empty files the program
// wrote are in place. A record that cannot be written is left as it was (its files are then not
// known for the program's): false.
bool NoteEmptied(const QStringList& paths);

// What a whole-file write of the program must tell the record once its new content stands, as
// the file layer looks before the write (every writer goes through it, so each is covered once):
// an empty file put in place of one that held data, or of an empty one the program emptied, is
// the program's emptying (Note); a file that holds data again, in place of an empty one, loses
// any note (Drop). Anything else is None: an empty file made where none stood, or written over
// one that another hand emptied, stays "possibly damaged".
enum class EmptyNote : quint8 { None, Note, Drop };
// `path` is the name the write is given (a user's link itself, where the write goes through it)
// and `newSize` the length of the new content. A copy of another file (a backup's, a restore's, a
// duplicate's) names its source in `copyOf`: an empty copy is the program's emptying only where its
// source is, whatever it replaces. Costs one look at the old file; a record is read only where the
// new content is empty and so is the old file, or where an empty copy's source is.
EmptyNote EmptyNoteBefore(const QString& path, qint64 newSize, const QString& copyOf = {});
// Whether the file at `path` is empty as the program emptied it, as its folder's record says.
bool EmptiedByProgram(const QString& path);

} // namespace vemo::files
