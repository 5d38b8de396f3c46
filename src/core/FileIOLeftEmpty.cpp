#include "core/FileIO.h"
#include "core/FileIOInternal.h"
#include "core/EntriesLetGo.h"
#include "core/FolderIndex.h"
#include "core/LeftEmpty.h"
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QMutex>
#include <algorithm>
#include <functional>
#include <cerrno>
#include <optional>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace vemo::files {

using namespace detail;

namespace {

// The record's form: a line a name. "held" the program last knew the file holding entries;
// "lost-missing" or "lost-empty" a held file met so where the program did not remove or empty it,
// with "written" (what the program itself last left in it: length and checksum, 0 00000000 for
// nothing), "told" (told to the user) and "copy" (the path of the earlier copy holding its
// entries, where that is not the backup's copy of the same name; one a backup set aside is found
// at its place in the backup folder the settings name); in a backup folder's record (and a
// set-aside folder's, for the copies it holds), "carried" a loss of the data folder that stands for
// the copy the backup holds (its name, then the path of the copy holding its entries, by its place
// in the backup folder where it is there, or NoLossCopy), and "carried-at" when the backup that
// carried them was made (milliseconds since the epoch); "copied-at" when a backup took the copy
// of the name the folder holds (of one it set aside, when that copy was taken; milliseconds since
// the epoch), then that copy's length and checksum, so that a restore knows it wherever the folder
// is copied, file times kept or not, and takes it for no other copy put there since (a line
// without them, of the form before, is passed over: it cannot tell which copy it was for);
// "copy-stamp" and "carried-stamp" the length and checksum of a loss's copy (as "copy" or "carried"
// names it) when it was pointed at, so that the copy is known by its content wherever its folder
// is moved or renamed (a line without one, of the form before, knows it by its place alone);
// "naming-stamp", of a lost list whose rows other files' entries name (RowsNamedBy), each such
// file's name and its length and checksum as it stood when the loss was first met, so that a
// restore knows whether what that file holds now beyond a copy was made since (a loss without them,
// of the form before, is taken as before); "carried-naming-stamp" the same of a loss a backup
// folder's record carries, so that the loss taken back from it knows them too;
// "gone" a file it knew holding entries that the program emptied or removed itself, or whose
// entries the user let go, never met as a backup knows it; "let-go" when the user last let a loss
// of the file go (milliseconds since the epoch).
// An earlier version reading this form takes it for one it does not know, and so accounts for
// nothing; a version of this form that does not know a word passes its line over.
const QByteArray Head = QByteArrayLiteral("VEMO LEFT EMPTY 4");
// The earlier form 3 kept what the program left empty or removed and the losses (told or not).
// Only a loss told is taken from it: one noted and never told may have been none (a new user's
// settings file). Forms 2 and 1 knew no losses, and are read as knowing nothing. What each file
// holds is learnt again at the next start.
const QByteArray Head3 = QByteArrayLiteral("VEMO LEFT EMPTY 3");
const QByteArray HeldWord = QByteArrayLiteral("held ");
const QByteArray LostMissingWord = QByteArrayLiteral("lost-missing ");
const QByteArray LostEmptyWord = QByteArrayLiteral("lost-empty ");
const QByteArray WrittenWord = QByteArrayLiteral("written ");
const QByteArray ToldWord = QByteArrayLiteral("told ");
const QByteArray CopyWord = QByteArrayLiteral("copy ");
const QByteArray CopyStampWord = QByteArrayLiteral("copy-stamp ");
const QByteArray CarriedStampWord = QByteArrayLiteral("carried-stamp ");
const QByteArray CarriedWord = QByteArrayLiteral("carried ");
const QByteArray GoneWord = QByteArrayLiteral("gone ");
const QByteArray CarriedAtWord = QByteArrayLiteral("carried-at ");
const QByteArray CopiedAtWord = QByteArrayLiteral("copied-at ");
const QByteArray LetGoWord = QByteArrayLiteral("let-go ");
const QByteArray NamingStampWord = QByteArrayLiteral("naming-stamp ");
const QByteArray CarriedNamingStampWord = QByteArrayLiteral("carried-naming-stamp ");
const QByteArray NothingWritten(HeldNothingStamp);

struct Lost {
    QString name;
    bool missing = false;
    QByteArray written;  // empty: not known (a write of the program's own not finished)
    bool told = false;
    QString copy;
    QByteArray copyStamp;  // of `copy` when it was pointed at (writtenStamp); empty: not known
    QMap<QString, QByteArray> naming;  // by the name of each file naming its rows: as it stood at the loss
    bool operator==(const Lost&) const = default;
};

struct Carried {
    QString name;
    QString copy;  // as kept: within the record's folder where it is there
    QByteArray stamp;  // of the copy when it was carried (writtenStamp); empty: not known
    QMap<QString, QByteArray> naming;  // as the loss's own record kept them (Lost::naming)
    bool operator==(const Carried&) const = default;
};

// A name and a time (milliseconds since the epoch): the user's last let-go of a loss, or when the
// copy of the name was taken, with that copy's length and checksum (writtenStamp).
struct LetGo {
    QString name;
    qint64 at = 0;
    QByteArray stamp;  // of a copy only
    bool operator==(const LetGo&) const = default;
};

struct Record {
    QHash<QString, QString> held;  // by the name case-folded: the name as kept
    QHash<QString, Lost> lost;     // by the name case-folded
    QHash<QString, Carried> carried;  // by the name case-folded
    qint64 carriedAt = 0;             // 0: not known (an earlier backup's record)
    QHash<QString, QString> gone;     // by the name case-folded: let go by the program or the user
    QHash<QString, LetGo> letGo;      // by the name case-folded: the user's last let-go of a loss
    QHash<QString, LetGo> copiedAt;   // by the name case-folded: when the copy of a backup's file was taken
    bool unread = false;           // there, but it could not be read: never written over
    bool own = false;              // of this version's form: the folder was met by it
    // Of losses new to it, by the name case-folded: those a look kept a copy of what was entered
    // since for, written before the record that names them. Never kept in the record.
    QSet<QString> sinceKept;
    bool operator==(const Record&) const = default;
};

QString keyOf(const QString& name) { return name.toCaseFolded(); }

// How a name stands now: holding data, empty, missing, or away (the user's link that reaches
// nothing, something that is no file: neither held data nor lost).
enum class Stands { Data, Empty, Missing, Away };

// What was worked out from a file or a folder, by its path, kept while it stands as it was looked
// at (the same storage, length and time of its last change: a folder's time changes with every
// name made, removed or renamed in it). At most `Most` are kept.
template <class T, int Most>
class KeptWhileUnchanged {
public:
    std::optional<T> find(const QString& path, const struct stat& st)
    {
        QMutexLocker l(&lock_);
        const auto it = kept_.constFind(path);
        if (it == kept_.constEnd() || it->dev != st.st_dev || it->ino != st.st_ino || it->size != st.st_size
            || it->modified.tv_sec != st.st_mtim.tv_sec || it->modified.tv_nsec != st.st_mtim.tv_nsec)
            return std::nullopt;
        return it->value;
    }
    void keep(const QString& path, const struct stat& st, T value)
    {
        QMutexLocker l(&lock_);
        if (kept_.size() >= Most)
            kept_.clear();
        kept_.insert(path, {st.st_dev, st.st_ino, st.st_size, st.st_mtim, std::move(value)});
    }

private:
    struct Entry {
        dev_t dev;
        ino_t ino;
        off_t size;
        struct timespec modified;
        T value;
    };
    QMutex lock_;
    QHash<QString, Entry> kept_;
};

// The entries of folders looked into for a name not there as written.
KeptWhileUnchanged<FolderNames, 64>& seen()
{
    static KeptWhileUnchanged<FolderNames, 64> s;
    return s;
}

// The entry of `folder` that `name` names in any letter case: from a FolderIndex living on this
// thread, else from a reading kept while the folder is unchanged, so that a lost file looked at
// again and again costs the folder one reading. nullopt where the folder cannot be listed: then
// nothing is known of the name.
std::optional<QString> caseEntry(const QString& folder, const QString& name)
{
    if (const FolderNames* names = indexedNames(folder))
        return names->name(name);
    struct stat st {};
    if (::stat(native(folder).constData(), &st) != 0)
        return QString();
    if (const std::optional<FolderNames> known = seen().find(folder, st))
        return known->name(name);
    FolderListing listed = folderReading(folder);
    if (listed.error)
        return std::nullopt;
    FolderNames names(folder, std::move(listed.names));
    const QString found = names.name(name);
    seen().keep(folder, st, std::move(names));
    return found;
}

// The path of `name` in `folder` as it stands (letter case found), and how it stands. Through the
// user's link, as the file it reaches.
Stands standsAt(const QString& folder, const QString& name, QString* at = nullptr)
{
    QString path = dataFile(folder, name);
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            return Stands::Away;
        const std::optional<QString> entry = caseEntry(folder, name);
        if (!entry)
            return Stands::Away;  // a folder that cannot be listed is no file gone
        if (entry->isEmpty() || *entry == name)
            return Stands::Missing;
        path = dataFile(folder, *entry);
        if (::lstat(native(path).constData(), &st) != 0)
            return errno == ENOENT ? Stands::Missing : Stands::Away;
    }
    if (at)
        *at = path;
    if (S_ISLNK(st.st_mode) && ::stat(native(path).constData(), &st) != 0)
        return Stands::Away;
    if (!S_ISREG(st.st_mode))
        return Stands::Away;
    return st.st_size == 0 ? Stands::Empty : Stands::Data;
}

bool holdsNothing(Stands s) { return s == Stands::Missing || s == Stands::Empty; }

// ---- reading and writing the record ----

// The record of each folder as last read: every write asks for it, and it changes seldom.
KeptWhileUnchanged<Record, 256>& reads()
{
    static KeptWhileUnchanged<Record, 256> r;
    return r;
}

Record parse(const QByteArray& text)
{
    const QList<QByteArray> lines = text.split('\n');
    Record out;
    if (lines.isEmpty())
        return out;
    const QByteArray head = lines.front();
    if (head != Head && head != Head3)
        return out;  // of a form that knew no loss, or one this version does not write: nothing known
    const bool earlier = head == Head3;
    out.own = !earlier;
    auto nameAt = [](const QByteArray& line, const QByteArray& word) {
        const QString name = QString::fromUtf8(line.mid(word.size()));
        return ownDataFileName(name) ? name : QString();
    };
    QSet<QString> told;
    QHash<QString, QByteArray> copyStamps, carriedStamps;
    QHash<QString, QMap<QString, QByteArray>> carriedNaming;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (!earlier && line.startsWith(HeldWord)) {
            if (const QString name = nameAt(line, HeldWord); !name.isEmpty())
                out.held.insert(keyOf(name), name);
        } else if (line.startsWith(LostMissingWord) || line.startsWith(LostEmptyWord)) {
            const bool missing = line.startsWith(LostMissingWord);
            if (const QString name = nameAt(line, missing ? LostMissingWord : LostEmptyWord); !name.isEmpty())
                out.lost.insert(keyOf(name), Lost{name, missing, {}, false, {}, {}, {}});
        } else if (line.startsWith(ToldWord)) {
            if (const QString name = nameAt(line, ToldWord); !name.isEmpty())
                told << keyOf(name);
        }
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (line.startsWith(WrittenWord)) {
            const QList<QByteArray> parts = line.mid(WrittenWord.size()).split(' ');
            if (parts.size() == 3)
                if (const auto it = out.lost.find(keyOf(QString::fromUtf8(parts[0]))); it != out.lost.end())
                    it->written = parts[1] + ' ' + parts[2];
        } else if (!earlier && (line.startsWith(LetGoWord) || line.startsWith(CopiedAtWord))) {
            const bool let = line.startsWith(LetGoWord);
            const QList<QByteArray> parts = line.mid((let ? LetGoWord : CopiedAtWord).size()).split(' ');
            bool ok = false;
            const qint64 at = parts.size() == (let ? 2 : 4) ? parts[1].toLongLong(&ok) : 0;
            if (const QString name = QString::fromUtf8(parts[0]); ok && ownDataFileName(name))
                (let ? out.letGo : out.copiedAt)
                    .insert(keyOf(name), LetGo{name, at, let ? QByteArray() : parts[2] + ' ' + parts[3]});
        } else if (!earlier && line.startsWith(CarriedAtWord)) {
            out.carriedAt = line.mid(CarriedAtWord.size()).toLongLong();
        } else if (!earlier && line.startsWith(GoneWord)) {
            if (const QString name = nameAt(line, GoneWord); !name.isEmpty())
                out.gone.insert(keyOf(name), name);
        } else if (!earlier && line.startsWith(CarriedWord)) {
            const QByteArray rest = line.mid(CarriedWord.size());
            const qsizetype space = rest.indexOf(' ');
            const QString name = space > 0 ? QString::fromUtf8(rest.left(space)) : QString();
            if (ownDataFileName(name) && space + 1 < rest.size())
                out.carried.insert(keyOf(name), Carried{name, QString::fromUtf8(rest.mid(space + 1)), {}, {}});
        } else if (!earlier && (line.startsWith(CopyStampWord) || line.startsWith(CarriedStampWord))) {
            const bool carried = line.startsWith(CarriedStampWord);
            const QList<QByteArray> parts = line.mid((carried ? CarriedStampWord : CopyStampWord).size()).split(' ');
            if (parts.size() == 3)
                (carried ? carriedStamps : copyStamps).insert(keyOf(QString::fromUtf8(parts[0])), parts[1] + ' ' + parts[2]);
        } else if (!earlier && (line.startsWith(NamingStampWord) || line.startsWith(CarriedNamingStampWord))) {
            const bool carried = line.startsWith(CarriedNamingStampWord);
            const QList<QByteArray> parts = line.mid((carried ? CarriedNamingStampWord : NamingStampWord).size()).split(' ');
            if (parts.size() == 4 && ownDataFileName(QString::fromUtf8(parts[1]))) {
                const QString key = keyOf(QString::fromUtf8(parts[0]));
                if (carried)
                    carriedNaming[key].insert(QString::fromUtf8(parts[1]), parts[2] + ' ' + parts[3]);
                else if (const auto it = out.lost.find(key); it != out.lost.end())
                    it->naming.insert(QString::fromUtf8(parts[1]), parts[2] + ' ' + parts[3]);
            }
        } else if (!earlier && line.startsWith(CopyWord)) {
            const QByteArray rest = line.mid(CopyWord.size());
            const qsizetype space = rest.indexOf(' ');
            if (space > 0)
                if (const auto it = out.lost.find(keyOf(QString::fromUtf8(rest.left(space)))); it != out.lost.end())
                    it->copy = QString::fromUtf8(rest.mid(space + 1));
        }
    }
    for (auto it = out.lost.begin(); it != out.lost.end(); ++it) {
        it->told = told.contains(it.key());
        if (!it->copy.isEmpty())
            it->copyStamp = copyStamps.value(it.key());
    }
    for (auto it = out.carried.begin(); it != out.carried.end(); ++it) {
        it->stamp = carriedStamps.value(it.key());
        it->naming = carriedNaming.value(it.key());
    }
    // Of the earlier form, a loss never told may have been none: nothing is claimed of it.
    if (earlier)
        for (auto it = out.lost.begin(); it != out.lost.end();)
            it = it->told ? std::next(it) : out.lost.erase(it);
    for (auto it = out.lost.cbegin(); it != out.lost.cend(); ++it)
        out.held.remove(it.key());
    for (auto it = out.gone.begin(); it != out.gone.end();)
        it = out.held.contains(it.key()) || out.lost.contains(it.key()) ? out.gone.erase(it) : std::next(it);
    return out;
}

// The record of `folder`; none where it is not there or is no file of ours. One that is there but
// cannot be read knows nothing and is marked so: what it keeps is never written over.
Record readRecord(const QString& folder)
{
    const QString path = leftEmptyRecord(folder);
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    if (std::optional<Record> known = reads().find(folder, st))
        return std::move(*known);
    ReadFile f;
    QByteArray text;
    if (f.openLooked(path, false) || f.readRest(text)) {
        Record unread;
        unread.unread = true;
        return unread;
    }
    Record names = parse(text);
    reads().keep(folder, st, names);
    return names;
}

QByteArray recordText(const Record& r)
{
    QStringList held(r.held.begin(), r.held.end());
    std::sort(held.begin(), held.end());
    QList<Lost> lost(r.lost.begin(), r.lost.end());
    std::sort(lost.begin(), lost.end(), [](const Lost& a, const Lost& b) { return a.name < b.name; });
    QByteArray text = Head + '\n';
    for (const QString& name : std::as_const(held))
        text += HeldWord + name.toUtf8() + '\n';
    for (const Lost& l : std::as_const(lost)) {
        text += (l.missing ? LostMissingWord : LostEmptyWord) + l.name.toUtf8() + '\n';
        if (!l.written.isEmpty())
            text += WrittenWord + l.name.toUtf8() + ' ' + l.written + '\n';
        if (l.told)
            text += ToldWord + l.name.toUtf8() + '\n';
        if (!l.copy.isEmpty())
            text += CopyWord + l.name.toUtf8() + ' ' + l.copy.toUtf8() + '\n';
        if (!l.copy.isEmpty() && !l.copyStamp.isEmpty())
            text += CopyStampWord + l.name.toUtf8() + ' ' + l.copyStamp + '\n';
        for (auto n = l.naming.cbegin(); n != l.naming.cend(); ++n)
            text += NamingStampWord + l.name.toUtf8() + ' ' + n.key().toUtf8() + ' ' + *n + '\n';
    }
    QStringList gone;
    for (auto it = r.gone.cbegin(); it != r.gone.cend(); ++it)
        if (!r.held.contains(it.key()) && !r.lost.contains(it.key()))
            gone << *it;
    std::sort(gone.begin(), gone.end());
    for (const QString& name : std::as_const(gone))
        text += GoneWord + name.toUtf8() + '\n';
    for (const auto& [word, times] : {std::pair{LetGoWord, &r.letGo}, std::pair{CopiedAtWord, &r.copiedAt}}) {
        QList<LetGo> sorted(times->begin(), times->end());
        std::sort(sorted.begin(), sorted.end(), [](const LetGo& a, const LetGo& b) { return a.name < b.name; });
        for (const LetGo& l : std::as_const(sorted))
            text += word + l.name.toUtf8() + ' ' + QByteArray::number(l.at) + (l.stamp.isEmpty() ? "" : " " + l.stamp)
                + '\n';
    }
    QList<Carried> carried(r.carried.begin(), r.carried.end());
    std::sort(carried.begin(), carried.end(), [](const Carried& a, const Carried& b) { return a.name < b.name; });
    for (const Carried& c : std::as_const(carried)) {
        text += CarriedWord + c.name.toUtf8() + ' ' + c.copy.toUtf8() + '\n';
        if (!c.stamp.isEmpty())
            text += CarriedStampWord + c.name.toUtf8() + ' ' + c.stamp + '\n';
        for (auto n = c.naming.cbegin(); n != c.naming.cend(); ++n)
            text += CarriedNamingStampWord + c.name.toUtf8() + ' ' + n.key().toUtf8() + ' ' + *n + '\n';
    }
    if (!carried.isEmpty() && r.carriedAt > 0)
        text += CarriedAtWord + QByteArray::number(r.carriedAt) + '\n';
    return text;
}

// A carried loss's copy as the record of `folder` keeps it: by its place within the folder where it
// is there, so that the record keeps pointing at it wherever the folder is moved or copied.
QString keptCopy(const QString& folder, const QString& copy)
{
    if (copy == NoLossCopy || !QDir::isAbsolutePath(copy))
        return copy;
    const QString own = QDir::cleanPath(copy);
    for (const QString& base : {folder, QFileInfo(folder).canonicalFilePath()}) {
        if (base.isEmpty())
            continue;
        const QString in = QDir::cleanPath(base) + QLatin1Char('/');
        if (own.startsWith(in))
            return own.mid(in.size());
        if (const QString real = QFileInfo(QFileInfo(own).absolutePath()).canonicalFilePath(); real.startsWith(in))
            return real.mid(in.size()) + QLatin1Char('/') + QFileInfo(own).fileName();
    }
    return own;
}

// The path of a carried loss's copy that the record of `folder` keeps.
QString copyAt(const QString& folder, const QString& kept)
{
    return kept == NoLossCopy || QDir::isAbsolutePath(kept) ? kept : dataFile(folder, kept);
}

QString sincePath(const QString& folder, const QString& name) { return dataFile(folder, LostSincePrefix + name.toLower()); }

// The length and checksum of a loss's copy at `path` as it stands; empty where there is none.
QByteArray stampOf(const QString& path)
{
    return path.isEmpty() || path == NoLossCopy ? QByteArray() : copyStamp(path);
}

// The record `r` of `folder` carries `losses` (by name: the copy holding what each lacks), and no
// other, as of the backup made at `at` (0: now), each copy known by its content as `stamps` or,
// where they do not say, as it stands; with how the files naming a lost list's rows stood at its
// loss as `naming` says, or, where it does not, as the record carried them for the same copy.
void carry(Record& r, const QString& folder, const QHash<QString, QString>& losses, qint64 at,
           const QHash<QString, QByteArray>& stamps, const QHash<QString, QMap<QString, QByteArray>>& naming)
{
    const QHash<QString, Carried> before = r.carried;
    r.carried.clear();
    for (auto it = losses.begin(); it != losses.end(); ++it)
        if (ownDataFileName(it.key())) {
            Carried c{it.key(), keptCopy(folder, *it), {}, {}};
            // Known by its content as when it was first carried, or as its loss knows it, should it
            // have moved since.
            const auto was = before.constFind(keyOf(it.key()));
            const QByteArray known = stamps.value(it.key());
            c.stamp = was != before.constEnd() && was->copy == c.copy && !was->stamp.isEmpty() ? was->stamp
                : !known.isEmpty()                                                              ? known
                                                                                                : stampOf(*it);
            c.naming = naming.value(it.key());
            if (c.naming.isEmpty() && was != before.constEnd() && was->copy == c.copy)
                c.naming = was->naming;
            r.carried.insert(keyOf(it.key()), c);
        }
    r.carriedAt = r.carried.isEmpty() ? 0 : at > 0 ? at : QDateTime::currentMSecsSinceEpoch();
}

// The record of `folder` written anew, flushed; the failure.
FileError writeRecord(const QString& folder, const Record& names)
{
    const QString path = leftEmptyRecord(folder);
    // A record that a change left unfinished names waits for the start that settles it.
    if (FileError refused = pendingRefusal(path))
        return refused;
    if (names.unread)
        return errorForErrno(EIO, path, QStringLiteral("read"));
    // A copy of what was entered since is its loss's only: one found beside a loss new to the
    // record (left by a loss over, or by a look stopped before its record) goes before the record
    // names the loss, so that it is never taken for this loss's.
    if (const Record was = readRecord(folder); !was.unread)
        for (auto it = names.lost.cbegin(); it != names.lost.cend(); ++it)
            if (!was.lost.contains(it.key()) && !names.sinceKept.contains(it.key()))
                if (const QString stray = sincePath(folder, it->name); QFileInfo::exists(stray))
                    if (const int e = injected("remove"); e || (::unlink(native(stray).constData()) != 0 && errno != ENOENT))
                        return errorForErrno(e ? e : errno, stray, QStringLiteral("remove"));
    if (const int e = writeFlushed(path, recordText(names)))
        return errorForErrno(e, path, QStringLiteral("write"));
    noteNamed(path);
    forgetEmptyAnswer(folder);  // a command's looks take the record as it now stands
    if (const int e = flushFolder(folder))
        return errorForErrno(e, path, QStringLiteral("write"));
    return {};
}

// ---- the losses met, told to the hook ----

QMutex& hooksLock()
{
    static QMutex m;
    return m;
}
LossMet& lossMetHook()
{
    static LossMet h;
    return h;
}
SinceMerge& sinceMergeHook()
{
    static SinceMerge h;
    return h;
}
LossLacking& lossLackingHook()
{
    static LossLacking h;
    return h;
}
// The entries of `copy` and `since` of the file `name` together, each once, by the program's
// merge; nullopt where none is set or they cannot be brought together.
std::optional<QByteArray> mergedSince(const QString& name, const QByteArray& copy, const QByteArray& since)
{
    SinceMerge merge;
    {
        QMutexLocker lock(&hooksLock());
        merge = sinceMergeHook();
    }
    return merge ? merge(name, copy, since) : std::nullopt;
}
BackupFolderOf& backupFolderHook()
{
    static BackupFolderOf h;
    return h;
}

// The backup folder the settings name now, where the program set one for its run.
QString backupFolderNow()
{
    BackupFolderOf of;
    {
        QMutexLocker lock(&hooksLock());
        of = backupFolderHook();
    }
    const QString b = of ? of() : QString();
    return b.isEmpty() ? b : cleanFolder(b);
}

// The path of a data folder's loss's copy its record keeps: a copy a backup set aside is found at
// its place in the backup folder the settings name where it stands there (that folder moved or
// copied there, the settings with it), else where it was set aside.
QString lossCopyAt(const QString& kept)
{
    if (kept.isEmpty() || kept == NoLossCopy)
        return kept;
    const QString b = backupFolderNow();
    if (!QDir::isAbsolutePath(kept))
        return b.isEmpty() ? kept : dataFile(b, kept);
    const QFileInfo at(kept);
    if (b.isEmpty() || !at.dir().dirName().startsWith(SetAsideFolderPrefix))
        return kept;
    const QString there = dataFile(dataFile(b, at.dir().dirName()), at.fileName());
    return QFileInfo::exists(there) ? there : kept;
}

// The record of `folder`, a backup folder or one a backup set copies aside in: a loss it carries
// without its copy's length and checksum (a record written before them) takes them where the copy
// stands at its place, kept in the record from then on (read once), so that the copy is known by
// its content once its folder is moved or renamed.
Record carryingRecord(const QString& folder)
{
    Record r = readRecord(folder);
    bool gained = false;
    for (Carried& c : r.carried)
        if (c.stamp.isEmpty())
            if (QByteArray stamp = stampOf(copyAt(folder, c.copy)); !stamp.isEmpty()) {
                c.stamp = std::move(stamp);
                gained = true;
            }
    if (!gained)
        return r;
    // An earlier backup's record says when it was made by its last write alone: kept as that.
    if (r.carriedAt <= 0)
        r.carriedAt = QFileInfo(leftEmptyRecord(folder)).lastModified().toMSecsSinceEpoch();
    (void)writeRecord(folder, r);  // not kept: taken again at the next read
    return r;
}

// The backup folder a look is given (`given`), else the one the settings name now.
QString backupOr(const QString& given) { return given.isEmpty() ? backupFolderNow() : cleanFolder(given); }

// The loss `l` points at `copy`, known by its content: `stamp` where the caller knows it, else the
// copy's as it stands now, else as the backup folder `backup` (else the one the settings name)
// carries it (the copy's folder moved away since); kept where it points there already.
void pointAt(Lost& l, const QString& copy, const QByteArray& stamp = {}, const QString& backup = {})
{
    if (l.copy == copy && stamp.isEmpty() && !l.copyStamp.isEmpty())
        return;
    l.copy = copy;
    l.copyStamp = stamp.isEmpty() ? stampOf(lossCopyAt(copy)) : stamp;
    if (const QString b = backupOr(backup); l.copyStamp.isEmpty() && !b.isEmpty() && !copy.isEmpty() && copy != NoLossCopy)
        for (const Carried& c : readRecord(b).carried)
            if (QDir::cleanPath(copyAt(b, c.copy)) == QDir::cleanPath(copy))
                l.copyStamp = c.stamp;
}

PutBackCodes& putBackCodesHook()
{
    static PutBackCodes h;
    return h;
}
std::vector<PutBack>& putBackNoted()
{
    static std::vector<PutBack> v;
    return v;
}

} // namespace

void detail::tellLossMet()
{
    // A command still gathering what its reads leave out tells it once it is done, after its own
    // messages.
    if (AwayReads::gathering()) {
        AwayReads::noteLossMet();
        return;
    }
    LossMet hook;
    {
        QMutexLocker lock(&hooksLock());
        hook = lossMetHook();
    }
    if (hook)
        hook();
}

namespace {

// ---- what a write does to a name ----

// Of a list whose rows other files' entries name, lost now in `folder`: each such file as it stands
// (HeldNothingStamp where it holds nothing; one that cannot be looked at is not named).
QMap<QString, QByteArray> namingNow(const QString& folder, const QString& name)
{
    QMap<QString, QByteArray> out;
    for (const QString& naming : RowsNamedBy(name)) {
        QString at;
        const Stands s = standsAt(folder, naming, &at);
        const QByteArray stamp = holdsNothing(s) ? NothingWritten : s == Stands::Data ? copyStamp(at) : QByteArray();
        if (!stamp.isEmpty())
            out.insert(naming, stamp);
    }
    return out;
}

// The name's loss in `folder`, met now as the file `now` stands (missing or empty), where the record
// knew it holding entries; or, of a loss whose file held what was entered since, the same met again.
// Whether it is news to tell.
bool meet(const QString& folder, Record& r, const QString& key, const QString& name, Stands now)
{
    if (!holdsNothing(now))
        return false;
    if (const auto it = r.lost.find(key); it != r.lost.end()) {
        // What was entered since is gone with it too: the program's copy of it stays, and the
        // loss is told again.
        if (it->written.isEmpty() || it->written == NothingWritten)
            return false;
        it->written = NothingWritten;
        it->told = false;
        return true;
    }
    if (!r.held.contains(key))
        return false;
    r.held.remove(key);
    r.lost.insert(key, Lost{name, now == Stands::Missing, NothingWritten, false, {}, {}, namingNow(folder, name)});
    return true;
}

// What the record says of a name once the program's write `how` is done. `met` is set where a
// loss is met by it (a held file the write finds missing or empty).
// A write's first entries make the file held: `learn` for a change whose record goes with it; a
// single write learns them once its data stands (noteWrittenLost), so that a write that fails
// leaves no file held that holds nothing.
// Before the write stands (`done` false), nothing of a loss that only its success ends goes: a
// write that fails leaves the loss, its stamp unknown (never taken for the user's copy put back).
void applyWrite(const QString& folder, Record& r, const QString& name, LeftBy how, bool holdsData, bool* met, bool learn = true,
                bool done = true)
{
    const QString key = keyOf(name);
    const bool lost = r.lost.contains(key);
    if (how.settles()) {
        // When, so that a backup made before then that carries the loss does not bring it back.
        if (how.by == LeftBy::Writer::LetGo && lost)
            r.letGo.insert(key, LetGo{name, QDateTime::currentMSecsSinceEpoch(), {}});
        r.lost.remove(key);
        if (holdsData) {
            r.held.insert(key, name);
        } else {
            r.held.remove(key);
            r.gone.insert(key, name);
        }
        return;
    }
    if (how.by == LeftBy::Writer::Removal) {
        // One it knew holding entries is the program's to remove: never met as a backup knows it.
        if (done && (lost || r.held.contains(key)))
            r.gone.insert(key, name);
        r.held.remove(key);
        if (done) {
            r.lost.remove(key);
            r.copiedAt.remove(key);
        } else if (const auto it = r.lost.find(key); it != r.lost.end())
            it->written = QByteArray();  // not known till the removal stands
        return;
    }
    if (how.meets() && meet(folder, r, key, name, how.found == LeftBy::Found::Missing ? Stands::Missing : Stands::Empty))
        *met = true;
    if (how.learns()) {
        // A copy's entries (a backup's, a restore's) too, so that the folder it went into knows it
        // holding them when it is found empty (a backup's file cut by a sync tool). Over data the
        // program's own write costs the record nothing: a file it does not know is learnt at the
        // next start's look.
        if (learn && !r.lost.contains(key))
            r.held.insert(key, name);
    } else if (how.empty && !how.meets() && !lost) {
        // Emptied by the program itself (a copy too): never met as a backup knows it.
        if (how.found == LeftBy::Found::Data && r.held.contains(key))
            r.gone.insert(key, name);
        r.held.remove(key);
    }
    // Of a loss that stays, what the program leaves in it: nothing where the write leaves it
    // empty; not known where it leaves data, till the write stands (noteWrittenLost).
    if (const auto it = r.lost.find(key); it != r.lost.end())
        it->written = how.empty && (how.meets() || done) ? NothingWritten : QByteArray();
}

// The checksum of a file as last looked at, by its state then: a report's many looks at a lost
// file the program wrote read it once.
QByteArray crcOf(const QString& path, const struct stat& st, qint64* size)
{
    static KeptWhileUnchanged<QByteArray, 256> known;
    if (std::optional<QByteArray> crc = known.find(path, st)) {
        *size = qint64(st.st_size);
        return *crc;
    }
    const QByteArray crc = contentCrc(path, size);
    if (!crc.isEmpty() && *size == qint64(st.st_size))
        known.keep(path, st, crc);
    return crc;
}

// Whether the lost `l` of `folder` holds data now that the program did not leave in it: the
// user's own copy put back, a sync finished. Only where the record knows what the program last
// left there. Through the user's link, the file it reaches is looked at.
bool putBack(const QString& folder, const Lost& l)
{
    if (l.written.isEmpty())
        return false;
    QString path = resolve(dataFile(folder, l.name));
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0)
        return false;
    if (S_ISLNK(st.st_mode)) {
        path = QFileInfo(path).canonicalFilePath();
        if (path.isEmpty() || ::lstat(native(path).constData(), &st) != 0)
            return false;
    }
    if (!S_ISREG(st.st_mode) || st.st_size == 0)
        return false;
    const QList<QByteArray> parts = l.written.split(' ');
    if (parts.size() != 2)
        return false;
    if (parts[0].toLongLong() != qint64(st.st_size))
        return true;
    qint64 size = -1;
    const QByteArray crc = crcOf(path, st, &size);
    return !crc.isEmpty() && (size != qint64(st.st_size) || crc != parts[1]);
}

// Whether the lost `l` of `folder`, holding `now` as the program left it, holds every entry the
// copy that holds what it lacks holds: its entries typed again, it is back.
bool everyEntryBack(const QString& folder, const Lost& l, const QByteArray& now)
{
    LossLacking lacking;
    {
        QMutexLocker lock(&hooksLock());
        lacking = lossLackingHook();
    }
    if (!lacking || now.isEmpty())
        return false;
    const std::optional<QByteArray> still = lacking(dataFile(folder, l.name), lossCopyAt(l.copy), now, false);
    return still && still->isEmpty();
}

// The user's own copy of the lost `l` put back: what the program's copy of what was entered since
// holds is brought into it (each entry once), and the loss is over. Where that cannot be written,
// the loss stays, to be taken up again.
bool takePutBack(const QString& folder, Record& r, const QString& key)
{
    const Lost l = r.lost.value(key);
    const QString path = resolve(dataFile(folder, l.name));
    const QString since = sincePath(folder, l.name);
    FileError err;
    const std::optional<QByteArray> sinceBytes = readAllIfThere(since, &err);
    if (err)
        return false;  // what was entered since is not known: the loss stays, its copy with it
    SinceMerge merge;
    LossLacking lacking;
    PutBackCodes codes;
    {
        QMutexLocker lock(&hooksLock());
        merge = sinceMergeHook();
        lacking = lossLackingHook();
        codes = putBackCodesHook();
    }
    const QByteArray entered = sinceBytes.value_or(QByteArray());
    QByteArray now;
    {
        // Read as the user put it back: a code change it owes is made by the reader that reads it
        // once the loss is settled, never by this look (which would take it up again, from within).
        const OwedChangesAside looked;
        now = readAll(path, &err);
    }
    if (err)
        return false;
    const QByteArray put = now;
    // Its whole records first, where it was cut short; a copy older than a code change made
    // before the loss takes it.
    if (codes)
        now = codes(path, lossCopyAt(l.copy), now);
    if (merge && !entered.isEmpty()) {
        // Taken for the whole entries it holds, what was entered since with them.
        const std::optional<QByteArray> merged = merge(l.name, now, entered);
        if (!merged)
            return false;  // what was entered since cannot be brought into it: the loss stays
        now = *merged;
    }
    // Looked at before it is written: the code changes the file owes are known till then.
    const std::optional<QByteArray> still = lacking ? lacking(path, lossCopyAt(l.copy), now, true) : std::nullopt;
    const bool added = now != put;
    if (added) {
        err = writeAtomic(path, now, AtLink::Keep, WrittenAs::SinceBack);
        if (err)
            return false;
    }
    // A copy older than the one holding the lost entries, or cut short, is taken for what it holds:
    // the loss stands for the rest, told again, and the program's copy of what was entered since
    // is what the file now holds.
    PutBack told{path, added ? entered : QByteArray(), {}, {}};
    // Where the copy holding what it lacked stands in a folder that is not there now, what it lacks
    // is not known: never taken for back.
    if (!still && lacking && l.copy != NoLossCopy) {
        const QString copy = l.copy.isEmpty() ? (backupFolderNow().isEmpty() ? QString() : dataFile(backupFolderNow(), l.name))
                                              : lossCopyAt(l.copy);
        if (const QString folder = QFileInfo(copy).absolutePath(); !copy.isEmpty() && !QFileInfo(folder).isDir())
            told.copyAway = folder;
    }
    if ((still && !still->isEmpty()) || !told.copyAway.isEmpty()) {
        Lost& stays = r.lost[key];
        stays.written = writtenStamp(now.size(), crcText(now));
        stays.told = false;
        if ((!entered.isEmpty() && writeFlushed(since, now)) || writeRecord(folder, r))
            return false;
        told.lacking = still.value_or(QByteArray());
        {
            QMutexLocker lock(&hooksLock());
            putBackNoted().push_back(told);
        }
        tellLossMet();
        return false;
    }
    r.lost.remove(key);
    r.held.insert(key, l.name);
    if (writeRecord(folder, r))
        return false;
    if (merge || entered.isEmpty())
        ::unlink(native(since).constData());
    QMutexLocker lock(&hooksLock());
    putBackNoted().push_back(told);
    return true;
}

// A loss pointing at the backup's copy of the same name, where the backup's own record carries a
// loss of that copy (an earlier loss ended by a restore, no backup since): that copy lacks what the
// carried one holds. The loss points at the carried copy, and the backup's copy is kept as what was
// entered since, so that every way back brings the entries of both. The backup: `backup` where the
// look is given one, else the one the settings name.
void takeCarriedCopy(const QString& folder, Record& r, const QString& key, const QString& backup)
{
    const auto it = r.lost.find(key);
    const QString b = backupOr(backup);
    if (it == r.lost.end() || !it->copy.isEmpty() || b.isEmpty() || b == folder)
        return;
    const Record kept = readRecord(b);
    const auto c = kept.carried.constFind(key);
    if (c == kept.carried.constEnd() || c->copy == NoLossCopy || !QFileInfo(copyAt(b, c->copy)).isFile())
        return;
    if (const auto let = r.letGo.constFind(key); let != r.letGo.constEnd() && let->at >= kept.carriedAt)
        return;  // let go since that backup: its entries are not lacked
    FileError err;
    const std::optional<QByteArray> backups = readAllIfThere(dataFile(b, it->name), &err);
    if (err || !backups || backups->isEmpty())
        return;
    std::optional<QByteArray> since = readAllIfThere(sincePath(folder, it->name), &err);
    if (err)
        return;
    since = since && !since->isEmpty() ? mergedSince(it->name, *backups, *since) : backups;
    if (!since)
        return;
    if (writeFlushed(sincePath(folder, it->name), *since) != 0)
        return;
    pointAt(*it, copyAt(b, c->copy), c->stamp, b);
    r.sinceKept << key;
}

// The loss `key` of `folder` as it stands: one met again or put back looked at first (the record
// written so, `r` with it), the carried losses of `backup` (else of the one the settings name) taken.
// Null where it is no loss (or put back).
std::optional<LostFile> lossNow(const QString& folder, Record& r, const QString& key, bool* met, const QString& backup = {})
{
    auto it = r.lost.find(key);
    if (it == r.lost.end())
        return std::nullopt;
    QString at;
    const Stands now = standsAt(folder, it->name, &at);
    if (now == Stands::Data && putBack(folder, *it)) {
        if (takePutBack(folder, r, key))
            return std::nullopt;
        it = r.lost.find(key);
        if (it == r.lost.end())
            return std::nullopt;
    }
    if (meet(folder, r, key, it->name, now)) {
        *met = true;
        it = r.lost.find(key);
    }
    takeCarriedCopy(folder, r, key, backup);
    it = r.lost.find(key);
    // A loss of a record written before stamps knows its copy by content from the first look that
    // finds it where it points, so that it is known once its folder is moved or renamed.
    if (it->copyStamp.isEmpty() && !it->copy.isEmpty() && it->copy != NoLossCopy)
        pointAt(*it, it->copy, {}, backup);
    LostFile out;
    out.name = it->name;
    out.path = at.isEmpty() ? dataFile(folder, it->name) : at;
    out.foundMissing = it->missing;
    out.holdsNothing = holdsNothing(now);
    out.writtenSince = now == Stands::Data;
    out.told = it->told;
    out.copy = lossCopyAt(it->copy);
    out.copyStamp = it->copyStamp;
    out.namingAtLoss = it->naming;
    if (const QString since = sincePath(folder, it->name); QFileInfo(since).isFile())
        out.since = since;
    return out;
}

// The change to one name of the record of the folder `path` lies in. Where it notes a loss, a
// record that cannot be written is the error.
FileError noteName(const QString& path, LeftBy how, bool done)
{
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    if (!ownDataFileName(name))
        return {};
    const QString folder = cleanFolder(fi.absolutePath());
    const QString key = keyOf(name);
    Record names = readRecord(folder);
    // A lost file the user put back is back before the program writes into it: what is written
    // now is written into the user's copy, no loss. The record's own write of it is that taking.
    if (!how.sinceBack)
        if (const auto it = names.lost.constFind(key); it != names.lost.constEnd() && putBack(folder, *it))
            if (takePutBack(folder, names, key))
                names = readRecord(folder);
    const Record before = names;
    bool met = false;
    applyWrite(folder, names, name, how, how.settles() && standsAt(folder, name) == Stands::Data, &met, false, done);
    if (names == before)
        return {};
    const FileError err = writeRecord(folder, names);
    if (!err && met)
        tellLossMet();
    // A loss noted now, or the stamp of a lost file about to be written over, that cannot be kept:
    // the write would forget the loss, or take the program's own data for the user's copy.
    const bool lostNow = names.lost.contains(key);
    const bool stampDropped = before.lost.contains(key) && !before.lost.value(key).written.isEmpty()
        && names.lost.value(key).written.isEmpty();
    if (lostNow && (!before.lost.contains(key) || stampDropped))
        return err;
    // A loss that ended takes the program's copy of what was entered since with it; so does the
    // program's own emptying of what was entered since (every entry deleted), once it stands.
    if (done && !err && before.lost.contains(key) && (!lostNow || how.emptied()))
        ::unlink(native(sincePath(folder, name)).constData());
    return {};
}

} // namespace

bool ownDataFileName(const QString& name) { return DataFileKindOf(name) != nullptr; }

std::optional<LostFile> lossOf(const QString& path)
{
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    if (!ownDataFileName(name))
        return std::nullopt;
    const QString folder = cleanFolder(fi.absolutePath());
    Record r = readRecord(folder);
    const QString key = keyOf(name);
    const Record before = r;
    bool met = false;
    if (!r.lost.contains(key)) {
        // A file held that stands holding data (the common case) costs one look and no write.
        if (!r.held.contains(key))
            return std::nullopt;
        const QString kept = r.held.value(key);
        if (!meet(folder, r, key, kept, standsAt(folder, kept)))
            return std::nullopt;
        met = true;
    }
    std::optional<LostFile> out = lossNow(folder, r, key, &met);
    if (!(r == before) && !writeRecord(folder, r) && met)
        tellLossMet();
    return out;
}

std::vector<LostFile> lossesAmong(const QStringList& paths)
{
    // By folder, in the order first given.
    QStringList folders;
    QHash<QString, QStringList> names;
    for (const QString& p : paths) {
        const QFileInfo fi(p);
        if (!ownDataFileName(fi.fileName()))
            continue;
        const QString folder = cleanFolder(fi.absolutePath());
        if (!names.contains(folder))
            folders << folder;
        QStringList& of = names[folder];
        if (!of.contains(fi.fileName(), Qt::CaseInsensitive))
            of << fi.fileName();
    }
    std::vector<LostFile> out;
    for (const QString& folder : std::as_const(folders)) {
        Record r = readRecord(folder);
        const Record before = r;
        bool met = false;
        for (const QString& name : names.value(folder)) {
            const QString key = keyOf(name);
            if (!r.lost.contains(key)) {
                if (!r.held.contains(key))
                    continue;
                const QString kept = r.held.value(key);
                if (!meet(folder, r, key, kept, standsAt(folder, kept)))
                    continue;
                met = true;
            }
            if (std::optional<LostFile> l = lossNow(folder, r, key, &met))
                out.push_back(std::move(*l));
        }
        if (!(r == before) && !writeRecord(folder, r) && met)
            tellLossMet();
    }
    return out;
}

namespace {
// The losses of `r` (the record of `f`, as `before` was read) among the names `which` takes, each
// looked at as lossOf looks (as of `backup` where given); the record written where the looks changed
// it, the hook told where a loss was met (`met` already, or by them). In the order of their names.
std::vector<LostFile> lossesLooked(const QString& f, Record& r, const Record& before, bool met,
                                   const std::function<bool(const QString&)>& which, const QString& backup = {})
{
    std::vector<LostFile> out;
    const QStringList keys = r.lost.keys();
    for (const QString& key : keys)
        if (which(r.lost.value(key).name))
            if (std::optional<LostFile> l = lossNow(f, r, key, &met, backup))
                out.push_back(std::move(*l));
    if (!(r == before) && !writeRecord(f, r) && met)
        tellLossMet();
    std::sort(out.begin(), out.end(), [](const LostFile& a, const LostFile& b) { return a.name < b.name; });
    return out;
}
} // namespace

std::vector<LostFile> lossesIn(const QString& folder)
{
    const QString f = cleanFolder(folder);
    Record r = readRecord(f);
    const Record before = r;
    return lossesLooked(f, r, before, false, [](const QString&) { return true; });
}

std::vector<LostFile> findLosses(const QString& folder, DataFolder which, bool both, int portfolio, const QString& backup)
{
    const QString f = cleanFolder(resolve(folder));
    const auto ours = [which, both, portfolio](const QString& name) {
        const DataFileKind* k = DataFileKindOf(name);
        return k && (both || k->folder == which) && (portfolio <= 0 || k->shared || DataFilePortfolio(name) == portfolio);
    };
    FolderIndex index(f);
    const FolderNames& listed = index.names();
    if (listed.error())
        return {};
    Record r = readRecord(f);
    const Record before = r;
    bool met = false;
    // A file the record does not know is looked at once: one holding data is held from now on. Of
    // those it knows held, the listing tells the missing; what each holds is looked at only for
    // the lists every portfolio reads and, at a selection, its portfolio's own: the start's look
    // costs a look at a file it knows no more than its listing does, and a file cut to nothing
    // is met as its portfolio is selected, or as anything reads it.
    QSet<QString> there;
    for (const QString& name : listed.all()) {
        if (!ours(name) || listed.name(name) != name)
            continue;
        const QString key = keyOf(name);
        there << key;
        if (r.held.contains(key) || r.lost.contains(key))
            continue;
        if (standsAt(f, name) == Stands::Data)
            r.held.insert(key, name);
    }
    // A file this folder's record does not know (a folder this version has not met yet: an earlier
    // version's, one lost whole; or a file gone before it first met it): one the backup's own record
    // knows holding entries, that the backup holds and this folder does not, is met as the backup
    // knows it, lacking what a loss carried with the backup's copy lacks too. An earlier version's
    // cleared files, that no record knows holding entries, are not; nor is a file the program took
    // out of a folder it met (its entries kept beside it till a backup copies it).
    QHash<QString, QString> carriedCopy, backupCopy;
    QHash<QString, QByteArray> carriedStamp;
    QHash<QString, QMap<QString, QByteArray>> carriedNaming;
    QHash<QString, Stands> asBackupKnows;
    const QString b = backup.isEmpty() ? QString() : cleanFolder(resolve(backup));
    if (!b.isEmpty() && b != f && !r.unread) {
        const Record kept = carryingRecord(b);
        for (auto it = kept.held.cbegin(); it != kept.held.cend(); ++it) {
            if (!ours(*it) || r.held.contains(it.key()) || r.lost.contains(it.key()) || r.gone.contains(it.key()))
                continue;
            const Stands here = there.contains(it.key()) ? standsAt(f, *it) : Stands::Missing;
            if (holdsNothing(here) && (!r.own || !QFileInfo::exists(letGoPath(dataFile(f, *it))))
                && standsAt(b, *it) == Stands::Data) {
                r.held.insert(it.key(), *it);
                asBackupKnows.insert(it.key(), here);
                if (const auto c = kept.carried.constFind(it.key()); c != kept.carried.constEnd()) {
                    carriedCopy.insert(it.key(), copyAt(b, c->copy));
                    carriedStamp.insert(it.key(), c->stamp);
                    carriedNaming.insert(it.key(), c->naming);
                    backupCopy.insert(it.key(), dataFile(b, *it));
                }
            }
        }
    }
    // Every file held that is not there, or is empty, is met lost now.
    const QStringList held = r.held.keys();
    for (const QString& key : held) {
        const QString name = r.held.value(key);
        if (!ours(name))
            continue;
        const DataFileKind* k = DataFileKindOf(name);
        const Stands s = asBackupKnows.value(key, Stands::Data) != Stands::Data ? asBackupKnows.value(key)
            : !there.contains(key)                                             ? Stands::Missing
            : portfolio > 0 || (k && k->shared)                                ? standsAt(f, name)
                                                                               : Stands::Data;
        if (meet(f, r, key, name, s))
            met = true;
    }
    for (auto it = carriedCopy.cbegin(); it != carriedCopy.cend(); ++it)
        if (const auto l = r.lost.find(it.key()); l != r.lost.end() && l->copy.isEmpty()) {
            pointAt(*l, *it, carriedStamp.value(it.key()), b);
            // Met now, its loss was met before: the files naming its rows as they stood then.
            if (const QMap<QString, QByteArray> naming = carriedNaming.value(it.key()); !naming.isEmpty())
                l->naming = naming;
            // The backup's copy holds what was entered since the loss (the backup took the file in
            // as it then stood): kept beside it as what was entered since, so that every way back,
            // the earlier copy brought back alone too, brings those entries with it. Written before
            // the record names the loss; one left by a look stopped between is a stray, which the
            // record's next write of a loss of the file removes.
            FileError err;
            if (const std::optional<QByteArray> bytes = readAllIfThere(backupCopy.value(it.key()), &err); !err && bytes)
                if (writeFlushed(sincePath(f, l->name), *bytes) == 0)  // not kept: the backup's copy still holds them
                    r.sinceKept << it.key();
        }
    return lossesLooked(f, r, before, met, ours, b == f ? QString() : b);
}

void meetLosses(const QString& folder, DataFolder which, bool both,
                const std::function<std::optional<bool>(const QString& name)>& holds)
{
    const QString f = cleanFolder(resolve(folder));
    Record r = readRecord(f);
    const Record before = r;
    bool met = false;
    const QStringList held = r.held.keys();
    for (const QString& key : held) {
        const QString name = r.held.value(key);
        const DataFileKind* k = DataFileKindOf(name);
        if (!k || (!both && k->folder != which))
            continue;
        const std::optional<bool> found = holds(name);
        if (found && *found)
            continue;
        if (meet(f, r, key, name, found ? Stands::Empty : Stands::Missing))
            met = true;
    }
    if (!(r == before) && !writeRecord(f, r) && met)
        tellLossMet();
}

std::vector<CarriedLoss> carriedLosses(const QString& folder)
{
    const QString f = cleanFolder(resolve(folder));
    const Record r = carryingRecord(f);
    // An earlier backup's record says not when it was made: its last write tells.
    const qint64 at = r.carriedAt > 0 || r.carried.isEmpty()
        ? r.carriedAt
        : QFileInfo(leftEmptyRecord(f)).lastModified().toMSecsSinceEpoch();
    std::vector<CarriedLoss> out;
    for (const Carried& c : r.carried)
        out.push_back({c.name, copyAt(f, c.copy), at, c.stamp, c.naming});
    std::sort(out.begin(), out.end(), [](const CarriedLoss& a, const CarriedLoss& b) { return a.name < b.name; });
    return out;
}

QStringList lossCopyFolders(const QString& folder)
{
    const Record r = readRecord(cleanFolder(resolve(folder)));
    QStringList out;
    const auto note = [&out](const QString& copy) {
        if (!copy.isEmpty() && copy != NoLossCopy)
            out << QFileInfo(copy).dir().dirName();
    };
    for (const Lost& l : r.lost)
        note(l.copy);
    for (const Carried& c : r.carried)
        note(c.copy);
    out.removeDuplicates();
    return out;
}

bool hasRecord(const QString& folder)
{
    struct stat st {};
    return ::lstat(native(leftEmptyRecord(cleanFolder(resolve(folder)))).constData(), &st) == 0;
}

QByteArray copyStamp(const QString& path)
{
    struct stat st {};
    qint64 size = -1;
    if (::stat(native(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    const QByteArray crc = crcOf(path, st, &size);
    return crc.isEmpty() ? QByteArray() : writtenStamp(size, crc);
}

QDateTime copyTakenAt(const QString& path, const QByteArray* bytes)
{
    const QFileInfo fi(path);
    const Record r = readRecord(cleanFolder(resolve(fi.absolutePath())));
    // The line holds only for the copy it was written for: another put there since (by hand, or by
    // a backup of an earlier version) is as old as its file says.
    if (const auto it = r.copiedAt.constFind(keyOf(fi.fileName())); it != r.copiedAt.constEnd()) {
        const QByteArray stamp = bytes ? writtenStamp(bytes->size(), crcText(*bytes)) : copyStamp(path);
        if (!stamp.isEmpty() && stamp == it->stamp)
            return QDateTime::fromMSecsSinceEpoch(it->at);
    }
    return fi.lastModified();
}

bool leftByProgram(const QString& folder, const QString& name)
{
    const Record r = readRecord(cleanFolder(folder));
    return !r.unread && !r.held.contains(keyOf(name)) && !r.lost.contains(keyOf(name));
}

void markTold(const QString& folder, const QStringList& names)
{
    const QString f = cleanFolder(folder);
    Record r = readRecord(f);
    bool changed = false;
    for (const QString& name : names)
        if (const auto it = r.lost.find(keyOf(name)); it != r.lost.end() && !it->told) {
            it->told = true;
            changed = true;
        }
    if (changed)
        (void)writeRecord(f, r);  // not kept: told again
}

namespace {
void endLosses(const QString& folder, const QStringList& names, bool letGo)
{
    const QString f = cleanFolder(folder);
    Record r = readRecord(f);
    QStringList ended;
    for (const QString& name : names)
        if (const auto it = r.lost.constFind(keyOf(name)); it != r.lost.constEnd()) {
            const QString kept = it->name;
            bool met = false;
            applyWrite(f, r, kept, LeftBy::settled(letGo), standsAt(f, kept) == Stands::Data, &met);
            ended << kept;
        }
    if (ended.isEmpty() || writeRecord(f, r))
        return;  // kept: asked again
    for (const QString& name : std::as_const(ended))
        ::unlink(native(sincePath(f, name)).constData());
}
} // namespace

void settleLosses(const QString& folder, const QStringList& names) { endLosses(folder, names, false); }

void letLossesGo(const QString& folder, const QStringList& names) { endLosses(folder, names, true); }

bool letGoSince(const QString& folder, const QString& name, qint64 at)
{
    const Record r = readRecord(cleanFolder(resolve(folder)));
    const auto it = r.letGo.constFind(keyOf(name));
    return at > 0 && it != r.letGo.constEnd() && it->at >= at;
}

LossMet setLossMet(LossMet hook)
{
    QMutexLocker lock(&hooksLock());
    return std::exchange(lossMetHook(), std::move(hook));
}

SinceMerge setSinceMerge(SinceMerge merge)
{
    QMutexLocker lock(&hooksLock());
    return std::exchange(sinceMergeHook(), std::move(merge));
}

LossLacking setLossLacking(LossLacking lacking)
{
    QMutexLocker lock(&hooksLock());
    return std::exchange(lossLackingHook(), std::move(lacking));
}

BackupFolderOf setBackupFolderOf(BackupFolderOf of)
{
    QMutexLocker lock(&hooksLock());
    return std::exchange(backupFolderHook(), std::move(of));
}

PutBackCodes setPutBackCodes(PutBackCodes codes)
{
    QMutexLocker lock(&hooksLock());
    return std::exchange(putBackCodesHook(), std::move(codes));
}

std::vector<PutBack> takePutBack()
{
    QMutexLocker lock(&hooksLock());
    return std::exchange(putBackNoted(), {});
}

namespace detail {

QString leftEmptyRecord(const QString& folder) { return dataFile(folder, LeftEmptyRecordName); }

bool copied(WrittenAs as) { return as == WrittenAs::Copy || as == WrittenAs::MadeCopy || as == WrittenAs::SinceBack; }

LeftBy writeOf(const QString& path, bool empty, const QString& reached, WrittenAs as)
{
    LeftBy how{copied(as) ? LeftBy::Writer::Copy : LeftBy::Writer::Own, LeftBy::Found::Data, empty, as == WrittenAs::SinceBack};
    // Only the program's own data files are recorded: no other is looked at.
    if (!ownDataFileName(QFileInfo(path).fileName()) || as == WrittenAs::Made || as == WrittenAs::MadeCopy)
        return how;
    // Through the user's link, the file it reaches is what the write finds; a link in the place
    // itself (replaced by name) holds data as far as the record goes.
    struct stat st {};
    if (::lstat(native(reached.isEmpty() ? path : reached).constData(), &st) != 0)
        how.found = errno == ENOENT ? LeftBy::Found::Missing : LeftBy::Found::Data;
    else if (S_ISREG(st.st_mode) && st.st_size == 0)
        how.found = LeftBy::Found::Empty;
    return how;
}

FileError noteFilling(const QString& path, LeftBy how) { return noteName(path, how, false); }

void noteLeftEmpty(const QString& path, LeftBy how) { (void)noteName(path, how, true); }

RecordAfter leftEmptyAfter(const QString& folder, const QHash<QString, LeftBy>& changes,
                           const QHash<QString, QByteArray>& written, const QHash<QString, QString>& copies,
                           const QHash<QString, QByteArray>& data,
                           const QHash<QString, CarriedLoss>& taken,
                           const BackupLines& backup)
{
    const QString f = cleanFolder(folder);
    Record r = readRecord(f);
    if (r.unread)
        return {};  // what it keeps is not known: it stays as it is
    // A lost file the user put back is back before the change writes it.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        if (const auto l = r.lost.constFind(keyOf(it.key())); l != r.lost.constEnd() && putBack(f, *l))
            if (takePutBack(f, r, keyOf(it.key())))
                r = readRecord(f);
    const Record before = r;
    RecordAfter out;
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (!ownDataFileName(it.key()))
            continue;
        const bool wasLost = r.lost.contains(keyOf(it.key()));
        bool met = false;
        // A loss settled by the change holds what the change leaves in it (a restore's copy), else
        // what stands there now.
        const auto w = written.constFind(it.key());
        const bool holdsData = w != written.constEnd() ? *w != NothingWritten : standsAt(f, it.key()) == Stands::Data;
        applyWrite(f, r, it.key(), it.value(), it.value().settles() && holdsData, &met);
        out.met = out.met || met;
        if (wasLost && (!r.lost.contains(keyOf(it.key())) || it.value().emptied()))
            out.ended << sincePath(f, it.key());
        out.keepsLoss = out.keepsLoss || r.lost.contains(keyOf(it.key()));
    }
    // A loss the backup's copy carried, that the change leaves standing here: lost from now on, as
    // the change leaves the file (one it does not write as it stands, what it holds the program's
    // own), pointing at the copy holding what it lacks.
    for (auto it = taken.begin(); it != taken.end(); ++it) {
        const QString key = keyOf(it.key());
        if (!ownDataFileName(it.key()) || r.lost.contains(key))
            continue;
        r.held.remove(key);
        const auto w = written.constFind(it.key());
        QString at;
        const Stands s = w == written.constEnd() ? standsAt(f, it.key(), &at) : Stands::Data;
        const QByteArray stands = holdsNothing(s) ? NothingWritten : s == Stands::Data && !at.isEmpty() ? copyStamp(at) : QByteArray();
        r.lost.insert(key, Lost{it.key(), w == written.constEnd() ? s == Stands::Missing : *w == NothingWritten, stands, false,
                                {}, {}, it->naming});
        out.met = out.keepsLoss = true;
    }
    // What the change leaves in a file still lost is the program's own, stamped with it; one that
    // holds every entry it lacked again is back.
    for (auto it = written.begin(); it != written.end(); ++it)
        if (const auto l = r.lost.find(keyOf(it.key())); l != r.lost.end()) {
            if (const auto d = data.constFind(it.key()); d != data.constEnd() && everyEntryBack(f, *l, *d)) {
                r.held.insert(l.key(), l->name);
                r.lost.erase(l);
                out.ended << sincePath(f, it.key());
                continue;
            }
            l->written = *it;
            if (*it != NothingWritten && data.contains(it.key()))
                out.since.insert(it.key(), sincePath(f, it.key()));
        }
    // A loss new to the record takes no copy of what was entered since but the one the change
    // keeps for it: a stray one beside it goes with the change (as writeRecord removes it).
    const QStringList keeps = out.since.values();
    for (auto l = r.lost.cbegin(); l != r.lost.cend(); ++l)
        if (const QString since = sincePath(f, l->name); !before.lost.contains(l.key()) && !keeps.contains(since))
            out.ended << since;
    // Where the entries a loss lacks are now: a copy set aside for it, known by its content as the
    // backup folder it came from carries it.
    for (auto it = copies.begin(); it != copies.end(); ++it)
        if (const auto l = r.lost.find(keyOf(it.key())); l != r.lost.end())
            pointAt(*l, *it);
    for (auto it = taken.begin(); it != taken.end(); ++it)
        if (const auto l = r.lost.find(keyOf(it.key())); l != r.lost.end())
            pointAt(*l, it->copy, it->stamp);
    // In a backup folder: the losses that stand for the copies it holds, as they stand now, and when
    // each copy it takes was taken.
    if (backup.carried)
        carry(r, f, *backup.carried, backup.carriedAt, backup.carriedStamps, backup.carriedNaming);
    for (const QString& name : backup.takenOut)
        r.copiedAt.remove(keyOf(name));
    for (auto it = backup.copiedAt.begin(); it != backup.copiedAt.end(); ++it)
        if (ownDataFileName(it.key()) && it->first > 0 && !it->second.isEmpty())
            r.copiedAt.insert(keyOf(it.key()), LetGo{it.key(), it->first, it->second});
    if (!(r == before))
        out.text = recordText(r);
    return out;
}

QByteArray withSinceKept(const QString& path, const QByteArray& data, const QString& reached, std::optional<LeftBy> found)
{
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    if (data.isEmpty() || !ownDataFileName(name))
        return data;
    const QString folder = cleanFolder(fi.absolutePath());
    if (!readRecord(folder).lost.contains(keyOf(name)))
        return data;
    const LeftBy how = found ? *found : writeOf(path, false, reached);
    if (!how.refills())
        return data;
    FileError err;
    const std::optional<QByteArray> since = readAllIfThere(sincePath(folder, name), &err);
    if (err || !since || since->isEmpty())
        return data;
    return mergedSince(name, *since, data).value_or(data);
}

QHash<QString, bool> recordNames(const QString& folder)
{
    const Record r = readRecord(cleanFolder(folder));
    QHash<QString, bool> out;
    for (auto it = r.held.cbegin(); it != r.held.cend(); ++it)
        out.insert(it.key(), false);
    for (auto it = r.lost.cbegin(); it != r.lost.cend(); ++it)
        out.insert(it.key(), true);
    return out;
}

QByteArray writtenStamp(qint64 size, const QByteArray& crc)
{
    return size == 0 ? NothingWritten : QByteArray::number(size) + ' ' + crc;
}

void noteWrittenLost(const QString& path, const QString& reached, LeftBy how)
{
    if (how.sinceBack)
        return;  // the record's own: it follows the write itself
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    if (!ownDataFileName(name))
        return;
    const QString folder = cleanFolder(fi.absolutePath());
    Record names = readRecord(folder);
    const auto it = names.lost.find(keyOf(name));
    if (it == names.lost.end()) {
        // Its first entries, standing: held from now on.
        if (how.learns() && !names.held.contains(keyOf(name))) {
            names.held.insert(keyOf(name), name);
            (void)writeRecord(folder, names);  // not kept: learnt again at the next start's look
        }
        return;
    }
    if (!it->written.isEmpty())
        return;
    FileError err;
    QByteArray bytes = readAll(reached.isEmpty() ? resolve(path) : reached, &err);
    if (err)
        return;  // not known: never taken as put back
    // Lost again with what was entered since: that goes back into it with what is entered now.
    if (const QByteArray kept = withSinceKept(path, bytes, reached, how); kept != bytes) {
        err = writeAtomic(path, kept, AtLink::Keep, WrittenAs::SinceBack);
        if (!err)
            bytes = kept;
        names = readRecord(folder);
        if (names.lost.constFind(keyOf(name)) == names.lost.constEnd() || err)
            return;  // not written: the program's copy of what was entered before stays as it was
        return noteWrittenLost(path, reached, LeftBy::filled());
    }
    it->written = writtenStamp(bytes.size(), crcText(bytes));
    // Every entry it lacked typed again: back, as a copy put back would be.
    const bool back = everyEntryBack(folder, *it, bytes);
    if (back) {
        names.lost.erase(it);
        names.held.insert(keyOf(name), name);
    }
    // What was entered since is kept beside it, so that every way back brings it again: before the
    // record takes the file's stamp, so that a stop between leaves the copy holding all of it.
    else if (!bytes.isEmpty())
        (void)writeFlushed(sincePath(folder, name), bytes);
    if (writeRecord(folder, names))
        return;  // not known, the loss stays
    if (back)
        ::unlink(native(sincePath(folder, name)).constData());
}

} // namespace detail

} // namespace vemo::files
