#pragma once
// Many names of one folder found without regard to letter case, the folder read once.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

namespace vemo::files {

// The names one reading of a folder found, each found again in any letter case. Of names that
// differ only in case, a name sought takes itself when it is among them, else the first of them
// in the order of their characters' codes (capitals first), whatever order the reading gave.
class FolderNames {
public:
    FolderNames() = default;
    // The entries `names` of `folder`; `error`, the errno of a reading that failed (none listed).
    FolderNames(QString folder, const QStringList& names, int error = 0);
    const QString& folder() const { return folder_; }
    // Every entry, as listed.
    const QSet<QString>& all() const { return exact_; }
    // The errno of the reading when it failed: then no entry is known, not none there.
    int error() const { return error_; }
    // The entries that `name` names, in the order they are taken.
    QStringList matching(const QString& name) const;
    // The entry that `name` names; empty when there is none.
    QString name(const QString& name) const;
    // Its path; empty when there is none.
    QString find(const QString& name) const;
    void add(const QString& name);
    void remove(const QString& name);

private:
    QString folder_;
    int error_ = 0;
    QSet<QString> exact_;
    QHash<QString, QStringList> folded_;  // by the case-folded name, each list in code order
};

// A folder a command asks about many files of. A name that stands as written costs one look at
// that name; the folder is read at most once, the first time a name does not stand as written,
// and every such name is then found in that reading. While it lives, every look-up of the file
// layer in this folder on this thread (resolve and all that uses it: FileExists, FileHasData,
// MatchFiles, exists, size, the record files, the staging of a change) finds names in the same
// reading, and the layer's own writes, renames and removals here keep that reading true; a
// folder that links lead into, found empty or not, is looked into once. Held for one command:
// what other programs change meanwhile is seen only under the names as written.
class FolderIndex {
public:
    // `folder` as the settings hold it; it is found in any letter case.
    explicit FolderIndex(const QString& folder);
    ~FolderIndex();
    FolderIndex(const FolderIndex&) = delete;
    FolderIndex& operator=(const FolderIndex&) = delete;

    // The folder as found.
    const QString& folder() const;
    // The path `name` has in the folder, as resolve gives it: the entry as written when it
    // stands, else the entry that differs from it only in case, else `name` as written.
    QString path(const QString& name);
    // The ordinary file (or a link to one), not hidden, that `name` names in any letter case, the
    // name as written first; empty when there is none.
    QString file(const QString& name);
    // file(name) is there and at least one byte long.
    bool hasData(const QString& name);
    // The ordinary files, not hidden, whose names match `pattern` (which may hold the wildcards
    // * and ?) without regard to letter case: full paths, by name (a pattern without wildcards
    // gives the name as written first).
    QStringList match(const QString& pattern);
    // The folder's one reading (made now if not yet), for a command that takes many names of it
    // in any letter case and looks at only those that stand.
    const FolderNames& names();

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace vemo::files
