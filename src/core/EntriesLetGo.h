#pragma once
// The entries the program itself took out of a data file (an entry deleted, the clearance, a
// Combine, a code change, a portfolio deleted), kept beside the file till a backup or a restore
// copies it: a backup lets an entry of its copy go only where it is among them. Any other way an
// entry leaves (a folder lost whole, a file lost or put back older, a copy cut short) leaves it
// out of them, so that the backup's copy holding it is kept.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <optional>

namespace vemo::files {

// The folder of the stores beside the files, each store under its file's name in small letters.
// Hidden, never a data file to copy, nor a file a look at the folder's files meets.
inline const QString LetGoFolder = QStringLiteral(".vemo-let-go");
// The store of the data file at `path` (the name given, the user's link too).
QString letGoPath(const QString& path);
// What the store of the file at `path` holds; empty where nothing was taken out.
QByteArray letGoHeld(const QString& path);

// What the file at `path` holds (empty where it is not there), read by its descriptor alone: a
// comparison of entries costs no look at the name. nullopt where it cannot be read whole or is no
// ordinary file (a pipe, a folder).
std::optional<QByteArray> readByDescriptor(const QString& path);

// How what a write takes out of a file joins its store: (name, store, before, after) gives the
// store anew, nullopt where the write takes nothing out (or the file's kind is not known). Set by
// the program for its run; without one nothing is kept, and a backup keeps every copy whose entries
// the data folder lacks.
using LetGoGather = std::function<std::optional<QByteArray>(const QString& name, const QByteArray& store,
                                                            const QByteArray& before, const QByteArray& after)>;
LetGoGather setLetGoGather(LetGoGather gather);

// The store anew once `after` (nullopt: the file removed) takes the place of what the data file at
// `path` holds now; nullopt where nothing changes. Not of a copy put in (`copy`).
std::optional<QByteArray> letGoAfter(const QString& path, const std::optional<QByteArray>& after, bool copy);

// The stores anew (by their paths, letGoPath) of a change of several files that stands, each written
// whole in its place. One that cannot be written keeps nothing: the backup then keeps its copy.
void keepLetGo(const QHash<QString, QByteArray>& stores);

// A write of one file in place: what it holds looked at before, and once the write stands, what it
// took out kept (done). A store that cannot be written keeps nothing: the backup then keeps its copy.
// Not of a copy put in (`copy`).
class LetGoWatch {
public:
    // `path` the name given, `target` the file written (what a link names), where it differs.
    explicit LetGoWatch(const QString& path, const QString& target = {}, bool copy = false);
    void done(bool removed = false);

private:
    QString path_, target_;
    std::optional<QByteArray> before_;
};

} // namespace vemo::files
