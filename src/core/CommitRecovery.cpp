// The start-up recovery of a change of several files: finished or undone where its journal can
// be followed and every folder reached and written, else kept for a later start, or set aside by
// the user's choice (or, for a journal that cannot be used, at once) with every copy kept.
#include "core/CommitRecovery.h"
#include "core/CommitJournal.h"
#include "core/EntriesLetGo.h"
#include "core/FileIOInternal.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vemo::files {

using namespace detail;

namespace {

// An ordinary file (not a link) at `path` holding exactly `size` bytes of the checksum `hash`.
bool holdsContent(const QString& path, qint64 size, const QByteArray& hash)
{
    const QFileInfo fi(path);
    if (fi.isSymLink() || !fi.isFile() || fi.size() != size)
        return false;
    qint64 read = -1;
    return contentCrc(path, &read) == hash && read == size;
}

bool holdsNewContent(const QString& path, const JournalEntry& e) { return holdsContent(path, e.size, e.hash); }

// A symbolic link at `path` whose text is of the length and checksum of the old content of `e`.
bool holdsOldLink(const QString& path, const JournalEntry& e)
{
    qint64 size = -1;
    const QByteArray crc = linkCrc(path, &size);
    return !crc.isEmpty() && size == e.oldSize && crc == e.oldHash;
}

// A kept old content at `path`: an ordinary file, or the link a change removes kept as a link.
bool keptThere(const QString& path)
{
    return isPlainFile(path) || QFileInfo(path).isSymLink();
}

// What the file of `e` holds now: its new content, its old (both where the two are alike), or
// neither, when someone else changed it since (another data folder's change sharing the folder,
// a copy made by hand).
struct Holding {
    bool news = false, old = false;
    bool neither() const { return !news && !old; }
};

Holding holding(const JournalEntry& e)
{
    const QString target = e.targetPath();
    const QFileInfo fi(target);
    QByteArray crc;  // the file's checksum, read once, and only when a length matches
    qint64 read = -2;
    auto holds = [&](qint64 size, const QByteArray& hash) {
        if (fi.isSymLink() || !fi.isFile() || fi.size() != size)
            return false;
        if (read == -2)
            crc = contentCrc(target, &read);
        return read == size && crc == hash;
    };
    Holding h;
    h.news = e.removal ? !standing(target) : holds(e.size, e.hash);
    if (e.link) {
        h.old = holdsOldLink(target, e);
    } else if (!e.existed) {
        h.old = !standing(target);
    } else if (!e.oldHash.isEmpty()) {
        h.old = holds(e.oldSize, e.oldHash);
    } else if (isPlainFile(e.keepPath())) {
        // A journal of an earlier version tells no old content: its kept copy does.
        qint64 size = -1;
        const QByteArray hash = contentCrc(e.keepPath(), &size);
        h.old = !hash.isEmpty() && holds(size, hash);
    } else {
        h.old = !h.news;  // nor, without the copy, anything else: taken as it was
    }
    return h;
}

// Whether the turn of the file `i` of `j` had not come when the change was left, as far as the
// journal and the files tell: the journal says it was gone at its turn, or a file before it shows
// that its own turn had not come (the turns come in the journal's order): its staged copy is still
// there, or, in a change a stop left (a failed undo puts files back), a file to go is still
// there with no kept name.
bool turnNotCome(const Journal& j, const std::vector<Holding>& now, size_t i)
{
    if (j.entries[i].goneBeforeTurn)
        return true;
    for (size_t k = 0; k < i; ++k) {
        const JournalEntry& e = j.entries[k];
        if (!e.removal && standing(e.tmpPath()))
            return true;
        if (!j.undoFailed && e.removal && now[k].old && !keptThere(e.keepPath()))
            return true;
    }
    return false;
}

// Whether the old content of the file `i` of `j`, which the change had kept, is gone with its
// kept name while the file no longer holds it: its turn came (it holds the new content, or it is
// a file to go that is gone) and its kept name was removed since by another hand. A file to go
// that was gone before its turn left nothing to keep.
bool oldContentLost(const Journal& j, const std::vector<Holding>& now, size_t i)
{
    const JournalEntry& e = j.entries[i];
    if (!e.existed || keptThere(e.keepPath()) || !now[i].news || now[i].old)
        return false;
    return !e.removal || !turnNotCome(j, now, i);
}

bool sameFolder(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The entries of `folder` named as the program's work files or a change's marks, not folders, by
// name: all a start removes or sets aside there.
QStringList workEntries(const QString& folder)
{
    QStringList out;
    for (const QString& name : folderEntries(folder)) {
        if (workFileTarget(name).isEmpty() && changeMarkDigits(name).isEmpty())
            continue;
        struct stat st {};
        if (::lstat(native(dataFile(folder, name)).constData(), &st) == 0 && !S_ISDIR(st.st_mode))
            out << name;
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The most a journal or a list of copies left in place holds: a larger one is no file this
// program wrote.
constexpr qint64 MaxRecordBytes = 16 * 1024 * 1024;

// The content of a list of copies left in place: an ordinary file, not a link, of at most
// MaxRecordBytes (never a pipe, a device or a link that a start would wait on or read without
// end); nullopt for anything else and for one that cannot be read.
std::optional<QByteArray> readLeftList(const QString& path)
{
    const QFileInfo fi(path);
    if (fi.isSymLink() || !fi.isFile() || fi.size() > MaxRecordBytes)
        return std::nullopt;
    FileError err;
    QByteArray list = readAll(path, &err);
    if (err)
        return std::nullopt;
    return list;
}

// The name of the hidden record, beside the journal, of the list of the set-aside whose folders
// are named `kept`.
QString leftRecordName(const QString& kept) { return QLatin1Char('.') + kept + LeftRecordTail; }

// What one list of copies left in place keeps: the changes of the copies it names, each by its
// digits, and of the marks it names (a folder of a journal that could not be used, which could
// not be reached); an earlier version's list may name a folder whole.
struct LeftList {
    QSet<QString> changes;
    QStringList folders;
};

// A list as a set-aside writes it: lines, each ended, each the whole path of a copy or of a
// change's mark, or of a folder ending in "/". Anything else (empty, cut short, lines ended
// otherwise, a line that names none of those) cannot be read as written: nullopt.
std::optional<LeftList> parseLeftList(const QByteArray& list)
{
    if (list.isEmpty() || !list.endsWith('\n'))
        return std::nullopt;
    LeftList out;
    QList<QByteArray> lines = list.split('\n');
    lines.removeLast();  // after the last line break
    for (const QByteArray& line : std::as_const(lines)) {
        const QString path = QFile::decodeName(line);
        if (line.isEmpty() || line.contains('\r') || line.contains('\0') || !QDir::isAbsolutePath(path))
            return std::nullopt;
        if (line.endsWith('/')) {
            out.folders << QDir::cleanPath(path);
            continue;
        }
        const QString name = QFileInfo(path).fileName();
        if (const QString digits = changeMarkDigits(name); !digits.isEmpty())
            out.changes << digits;
        else if (!workFileTarget(name).isEmpty())
            out.changes << workDigits(name).toString();
        else
            return std::nullopt;
    }
    return out;
}

QStringList foldersOf(const std::vector<JournalEntry>& entries)
{
    QStringList out;
    for (const JournalEntry& e : entries)
        if (!out.contains(e.folder))
            out << e.folder;
    return out;
}

// The places of one data folder's recovery.
struct Places {
    QString home;  // the journal's folder
    QString journal;
    QStringList folders;  // where its work files may be, as the writers reach them, home first
    QString mark;         // the mark its work files carry in the other folders; empty while it has none
    AllowedPlaces allowed;
    // What the set-asides' lists keep: the copies of the changes they name, wherever their folder
    // is reached; in a folder an earlier version's list named whole, the copies that do not carry
    // this data folder's mark (those it could mean); every copy while a list stands that cannot
    // be read as written.
    QSet<QString> leftChanges;
    QStringList leftFolders;
    bool leftUnread = false;
    // The set-asides' folders whose list has no hidden record beside the journal yet (an earlier
    // version's), with the list: the record is written, so that the list outlives the folder.
    std::vector<std::pair<QString, QByteArray>> unrecorded;

    Places(const QString& journalFolder, const QStringList& otherFolders)
        : home(cleanFolder(resolve(journalFolder))), journal(dataFile(home, CommitJournalName)), folders{home},
          mark(folderMark(home)), allowed(given(journalFolder, otherFolders))
    {
        for (const QString& f : otherFolders)
            if (!f.trimmed().isEmpty() && !folders.contains(cleanFolder(resolve(f))))
                folders << cleanFolder(resolve(f));
        // The folders of the files that links in these lead to, which a save that keeps the link
        // writes beside: its copies there carry this data folder's mark.
        for (const QString& linked : std::as_const(allowed.linkedFiles))
            if (const QString f = folderOf(linked); !folders.contains(f))
                folders << f;
        // And those they lead to that are not there now, which a journal naming them waits for.
        for (const QString& f : std::as_const(allowed.awayFolders))
            if (!folders.contains(f))
                folders << f;
        // Each set-aside's list is kept hidden beside the journal (whatever stands in its place is
        // read as one), and in the set-aside's folder, where the user finds it: that one is read
        // only for a set-aside of an earlier version, which has no hidden record.
        QStringList entries = folderEntries(home);
        std::sort(entries.begin(), entries.end());
        for (const QString& record : std::as_const(entries))
            if (record.startsWith(QLatin1Char('.') + KeptPrefix) && record.endsWith(LeftRecordTail))
                readList(dataFile(home, record), {});
        for (const QString& kept : std::as_const(entries)) {
            if (!kept.startsWith(KeptPrefix) || !QFileInfo(dataFile(home, kept)).isDir())
                continue;
            // A change set aside is neither finished nor undone: no copy of it goes, wherever it
            // is found (one an earlier version left unlisted, in a folder it did not know).
            const QString keptJournal = dataFile(dataFile(home, kept), KeptJournalName);
            if (const std::optional<QByteArray> journal = readLeftList(keptJournal)) {
                if (const QString digits = digitsNamedIn(*journal); !digits.isEmpty())
                    leftChanges << digits;
            } else if (QFileInfo(keptJournal).isFile()) {
                leftUnread = true;  // a journal that stands but cannot be read: which copies it keeps is not known
            }
            if (const QString list = dataFile(dataFile(home, kept), LeftInPlaceName); !standing(leftRecord(kept)) && standing(list))
                readList(list, kept);
        }
    }

    QString leftRecord(const QString& kept) const { return dataFile(home, leftRecordName(kept)); }

    static QStringList given(const QString& journalFolder, const QStringList& otherFolders)
    {
        // The stores of what the program took out go with the copy that takes them in.
        QStringList out{journalFolder, dataFile(journalFolder, LetGoFolder)};
        for (const QString& f : otherFolders)
            if (!f.trimmed().isEmpty())
                out << f;
        return out;
    }

    // Whether `digits` carry this data folder's mark.
    bool ofMark(QStringView digits) const { return !mark.isEmpty() && digits.startsWith(mark); }
    // A work file of this data folder in `folder`: any in its own folder, those of its mark in
    // the others (another data folder's there carry another mark, an earlier version's one that
    // any data folder reached by the same path could have made: neither is known for its own).
    bool ours(const QString& name, const QString& folder) const
    {
        return isWorkFile(name, folder) && (folder == home || ofMark(workDigits(name)));
    }
    bool ourMark(const QString& digits, const QString& folder) const { return folder == home || ofMark(digits); }
    // Whether a set-aside's list keeps the copies and mark of the change of `digits` in `folder`.
    bool listed(const QString& digits, const QString& folder) const
    {
        return leftChanges.contains(digits)
            || (!ofMark(digits)
                && std::any_of(leftFolders.begin(), leftFolders.end(), [&folder](const QString& f) { return sameFolder(f, folder); }));
    }
    bool kept(const QString& digits, const QString& folder) const { return leftUnread || listed(digits, folder); }

    static bool isWorkFile(const QString& name, const QString& folder)
    {
        return !workFileTarget(name).isEmpty() && !QFileInfo(dataFile(folder, name)).isSymLink();
    }

private:
    void readList(const QString& path, const QString& kept)
    {
        const std::optional<QByteArray> text = readLeftList(path);
        const std::optional<LeftList> list = text ? parseLeftList(*text) : std::nullopt;
        if (!list) {
            leftUnread = true;
            return;
        }
        if (!kept.isEmpty())
            unrecorded.emplace_back(kept, *text);
        leftChanges.unite(list->changes);
        leftFolders << list->folders;
    }
};

// Removes a copy or a mark of a change that no longer needs it, as the fault step `step`; one
// that cannot be removed is left for the next start. True when it went.
bool removeWorkFile(const QString& path, const char* step)
{
    return injected(step) == 0 && ::unlink(native(path).constData()) == 0;
}

// The leftover work files of this data folder go, those of a change that finished (a stop after
// its journal went and before they did left them) or never began (a stop before its journal was
// written), except the copies a set-aside's list keeps: in its own folder any, in the others (the
// folders a backup set copies aside in too) those that carry its mark. A mark of its own goes once
// no copy of its change is left beside it.
int removeWorkFiles(const Places& p)
{
    int removed = 0;
    for (const QString& folder : p.folders + p.allowed.asides) {
        const QStringList names = workEntries(folder);
        QSet<QString> staying;  // the digits of the copies left here
        for (const QString& name : names) {
            if (workFileTarget(name).isEmpty())
                continue;
            const QString digits = workDigits(name).toString();
            if (p.ours(name, folder) && !p.kept(digits, folder) && removeWorkFile(dataFile(folder, name), "remove copy"))
                ++removed;
            else
                staying << digits;
        }
        for (const QString& name : names)
            if (const QString d = changeMarkDigits(name);
                !d.isEmpty() && p.ourMark(d, folder) && !staying.contains(d) && !p.kept(d, folder))
                (void)removeWorkFile(dataFile(folder, name), "remove mark");
    }
    return removed;
}

// A stop between a file's kept name and the rename of its new content leaves the kept name a
// second name of the live file, which a write in place (a record rewritten, a line appended)
// would change as well. Where the journal stays (a change that cannot be settled now, a set-aside
// stopped part-way), each such kept name is made a copy of its own before anything writes: the
// copy is flushed under another name and takes the kept name, which holds the old content
// throughout. A finished change needs no such copy, and a set-aside copies a shared one as it
// moves it.
void partShared(const Journal& j)
{
    QStringList folders;
    for (const JournalEntry& e : j.entries) {
        if (!e.existed || e.removal || e.keep.isEmpty())
            continue;
        const QByteArray keep = native(e.keepPath());
        struct stat kept {}, live {};
        if (::lstat(keep.constData(), &kept) != 0 || !S_ISREG(kept.st_mode)
            || ::lstat(native(e.targetPath()).constData(), &live) != 0 || kept.st_dev != live.st_dev
            || kept.st_ino != live.st_ino || injected("part"))
            continue;
        // Named as a work file of this data folder, not of the change: what a stop leaves of it
        // goes with the leftovers once no journal stands.
        const QString apart = workFileName(e.targetPath(), QLatin1StringView(".old"), workDigits(e.keep).left(TagDigits).toString());
        QByteArray crc;
        qint64 size = 0;
        if (copyFlushed(e.keepPath(), apart, &crc, &size) != 0)
            continue;
        if (::rename(native(apart).constData(), keep.constData()) != 0) {
            ::unlink(native(apart).constData());
            continue;
        }
        if (!folders.contains(e.folder))
            folders << e.folder;
    }
    for (const QString& f : folders)
        (void)flushFolder(f);
}

// The staged and kept copies a finished change names, wherever they are (beside a linked file
// too), removed once its journal is gone, and then its marks (what a stop leaves of them, the
// next start removes).
void removeCopies(const Journal& j)
{
    QStringList folders;
    auto removed = [&folders](const QString& path, const char* step, const QString& folder) {
        if (removeWorkFile(path, step) && !folders.contains(folder))
            folders << folder;
    };
    for (const JournalEntry& e : j.entries)
        for (const QString& copy : {e.tmpPath(), e.keepPath()})
            if (!copy.isEmpty() && keptThere(copy))
                removed(copy, "remove copy", e.folder);
    if (const QString digits = j.digits(); !digits.isEmpty())
        for (const QString& folder : foldersOf(j.entries))
            if (const QString mark = dataFile(folder, changeMarkName(digits)); isPlainFile(mark))
                removed(mark, "remove mark", folder);
    for (const QString& f : folders)
        (void)flushFolder(f);
}

// The folders of `entries` that cannot be seen as they are: not there, or standing in for the
// real one (a mount point without its disk, a folder made again): a file that existed is not
// there, nor its copies, or the folder is empty while the journal names files in it. A file the
// change removes tells nothing: once gone, with its copy, it leaves no trace. The journal folder's
// stores of what the program took out stand with it, and may all have gone.
QStringList unreachableFolders(const Places& p, const std::vector<JournalEntry>& entries)
{
    const EmptyLooks looks;  // each folder listed once, however many of its files the change has
    QStringList out;
    for (const JournalEntry& e : entries)
        if (!out.contains(e.folder)
            && (!QFileInfo(e.folder).isDir()
                || (e.existed && !e.removal && !standing(e.targetPath()) && !standing(e.tmpPath())
                    && !standing(e.keepPath()))))
            out << e.folder;
    for (const JournalEntry& e : entries)
        if (!out.contains(e.folder) && !sameFolder(e.folder, p.home) && !sameFolder(e.folder, dataFile(p.home, LetGoFolder))
            && holdsNothing(e.folder))
            out << e.folder;
    return out;
}

// Whether a file can be made in `folder` (a disk remounted read-only after errors can still be
// read): an errno that refuses writing, or 0.
int writeCheck(const QString& folder, const QString& mark)
{
    if (const int e = injected("check folder"))
        return e;
    const QString probe = workFileName(dataFile(folder, CommitJournalName), QLatin1StringView(".tmp"), mark);
    const int fd = ::open(native(probe).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return writeRefused(errno) ? errno : 0;
    ::close(fd);
    ::unlink(native(probe).constData());
    return 0;
}

// The folders of `folders` besides the journal's and those that cannot be reached that can be
// read but not written.
QStringList unwritableFolders(const Places& p, const QStringList& folders, const QStringList& unreachable)
{
    QStringList out, seen;
    for (const QString& f : folders) {
        if (seen.contains(f) || unreachable.contains(f) || sameFolder(f, p.home))
            continue;
        seen << f;
        if (writeCheck(f, p.mark))
            out << f;
    }
    return out;
}

// Which files of the folders that can be read hold the new content, which the old and which
// neither; a file the change was making that is not there is in none.
void sortOut(CommitRecovery& r, const std::vector<JournalEntry>& entries)
{
    for (const JournalEntry& e : entries) {
        if (r.unreachable.contains(e.folder))
            continue;
        const Holding h = holding(e);
        if (h.news)
            (e.removal ? r.removedFiles : r.newFiles) << e.targetPath();
        else if (h.neither())
            r.changed << e.targetPath();
        else if (e.existed)
            r.oldFiles << e.targetPath();
    }
}

// A change that cannot be finished or undone now: what each file holds is told, and the journal
// and every copy stay.
CommitRecovery& notSettled(CommitRecovery& r, const std::vector<JournalEntry>& entries)
{
    sortOut(r, entries);
    r.outcome = CommitRecovery::Outcome::Failed;
    return r;
}

CommitRecovery described(const Journal& j)
{
    CommitRecovery r;
    r.change = j.what;
    r.undoFailed = j.undoFailed;
    for (const JournalEntry& e : j.entries)
        r.files << e.targetPath();
    return r;
}

// A failed rename in `folder`: told, and the folder named as one that cannot be written where
// that is why.
void renameFailed(CommitRecovery& r, int err, const JournalEntry& e, const QString& what)
{
    r.problems << errorForErrno(err, e.targetPath(), what).description;
    if (writeRefused(err) && !r.unwritable.contains(e.folder))
        r.unwritable << e.folder;
}

// A usable journal: the change finished, where every staged copy is there whole, else undone. A
// file that goes is removed going forward, put back from its kept copy going back, and counts
// as finished where it is gone already (by whatever hand).
CommitRecovery finishJournal(const Places& p, const Journal& j)
{
    CommitRecovery r = described(j);
    const std::vector<JournalEntry>& entries = j.entries;
    // A folder not there now (a disk not plugged in, a share not mounted) may hold a mix, and one
    // that cannot be written cannot be settled: nothing is touched and the journal waits for a
    // start that reaches and may write every folder.
    r.unreachable = unreachableFolders(p, entries);
    r.unwritable = unwritableFolders(p, foldersOf(entries), r.unreachable);
    if (!r.unreachable.isEmpty() || !r.unwritable.isEmpty())
        return notSettled(r, entries);
    // What each file holds, before anything is touched. One that holds neither its old content
    // nor its new was changed since by someone else: finishing would write over it, going back
    // would leave it mixed and take its copies, so neither is done.
    std::vector<Holding> now;
    bool forward = true;
    bool staged = false;
    bool changed = false;
    for (const JournalEntry& e : entries) {
        now.push_back(holding(e));
        changed = changed || now.back().neither();
        // A file that goes needs no copy: it can always be removed, and it still stands only
        // where the change had not reached it.
        const bool copy = e.removal ? !now.back().news : isPlainFile(e.tmpPath());
        staged = staged || copy;
        if (!e.removal && !(copy ? holdsNewContent(e.tmpPath(), e) : now.back().news))
            forward = false;
    }
    if (changed)
        return notSettled(r, entries);
    // Back: a target already replaced or removed takes its kept old file again (or goes, when
    // new), so each such kept file must be there and whole first.
    // A file that goes takes its kept name at its turn: gone without it before its turn, it went
    // by another hand before the change reached it, and nothing of the change is there to put
    // back (told, as the undo leaves it gone). One whose kept name is gone while its turn may
    // have come is lost, as a replaced file whose kept name is gone: told, and nothing is undone.
    auto goneBeforeTurn = [&](size_t i) {
        const JournalEntry& e = entries[i];
        return !forward && e.removal && now[i].news && !keptThere(e.keepPath()) && turnNotCome(j, now, i);
    };
    auto goesBack = [&](size_t i) {
        return !forward && !isPlainFile(entries[i].tmpPath()) && now[i].news && !now[i].old && !goneBeforeTurn(i);
    };
    QStringList stayGone;
    for (size_t i = 0; i < entries.size(); ++i) {
        const JournalEntry& e = entries[i];
        const QString file = QDir::toNativeSeparators(e.targetPath());
        if (goneBeforeTurn(i))
            stayGone << QStringLiteral("%1, which the change removes, was gone before the change reached it, so it could "
                                       "not be put back")
                            .arg(file);
        if (!goesBack(i) || !e.existed)
            continue;
        if (oldContentLost(j, now, i)) {
            r.problems << QStringLiteral("The old content of %1 is lost").arg(file);
            r.lostOld << e.targetPath();
        } else if (e.link ? !holdsOldLink(e.keepPath(), e)
                        : !e.oldHash.isEmpty() && !holdsContent(e.keepPath(), e.oldSize, e.oldHash))
            r.problems << QStringLiteral("The kept copy of the old content of %1 has been changed since").arg(file);
    }
    if (!r.problems.isEmpty())
        return notSettled(r, entries);
    QStringList touched;
    for (size_t i = 0; i < entries.size(); ++i) {
        const JournalEntry& e = entries[i];
        if (!touched.contains(e.folder))
            touched << e.folder;
        const QString tmp = e.tmpPath();
        if (forward && e.removal) {
            if (!now[i].news) {
                int err = injected("remove");
                if (!err && ::unlink(native(e.targetPath()).constData()) != 0 && errno != ENOENT)
                    err = errno;
                if (err)
                    renameFailed(r, err, e, QStringLiteral("delete"));
            }
            continue;
        }
        if (forward) {
            if (isPlainFile(tmp)) {
                int err = injected("rename");
                if (!err && ::rename(native(tmp).constData(), native(e.targetPath()).constData()) != 0)
                    err = errno;
                if (err)
                    renameFailed(r, err, e, QStringLiteral("replace"));
            }
            continue;
        }
        if (!goesBack(i))
            continue;
        int err = injected("rename");
        if (!e.existed) {
            if (!err && ::unlink(native(e.targetPath()).constData()) != 0)
                err = errno;
            if (err)
                renameFailed(r, err, e, QStringLiteral("delete"));
        } else {
            if (!err && ::rename(native(e.keepPath()).constData(), native(e.targetPath()).constData()) != 0)
                err = errno;
            if (err)
                renameFailed(r, err, e, QStringLiteral("put back"));
        }
    }
    for (const QString& f : touched)
        (void)flushFolder(f);
    if (!r.problems.isEmpty())
        return notSettled(r, entries);
    r.problems << stayGone;
    using Outcome = CommitRecovery::Outcome;
    r.outcome = !forward ? Outcome::Undone : staged ? Outcome::Completed : Outcome::AlreadyComplete;
    // The change is finished or undone: the journal goes, then the copies it named and the
    // change's marks, which stay with a journal that stays.
    QStringList marks;
    if (const QString digits = j.digits(); !digits.isEmpty())
        for (const JournalEntry& e : entries)
            if (!sameFolder(e.folder, p.home) && !marks.contains(dataFile(e.folder, changeMarkName(digits))))
                marks << dataFile(e.folder, changeMarkName(digits));
    if (const FileError e = clearJournal(p.journal, r.files, marks)) {
        r.journalLeft = true;
        r.problems << e.description;
        return r;
    }
    removeCopies(j);
    return r;
}

// ---- setting a change aside ----

// A name for a set-aside's folders ("vemo-kept-<time>") that none of `folders` holds yet.
QString freshKeptName(const QStringList& folders)
{
    const QString stamp = KeptPrefix + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stamp;
    auto taken = [&folders](const QString& n) {
        return std::any_of(folders.begin(), folders.end(), [&n](const QString& f) { return standing(dataFile(f, n)); });
    };
    for (int n = 2; taken(name); ++n)
        name = QStringLiteral("%1-%2").arg(stamp).arg(n);
    return name;
}

// One file a set-aside moves: where it is, the name it takes in the set-aside's folder, and
// what it is a copy of ("the old content of ..."); a change's mark (a copy of its journal) has
// none, and is moved after the copies of its folder, which it guards while they are there.
struct AsideCopy {
    QString folder, name, keptAs, of;
    QString path() const { return dataFile(folder, name); }
};

// A copy's name in a set-aside's folder: its file's name, whether it holds the old content or
// the new, and the digits that tell the copies of two changes apart.
QString keptName(const QString& target, const QString& copy)
{
    const bool old = copy.endsWith(QLatin1String(".old"));
    return target + (old ? QStringLiteral(".before-") : QStringLiteral(".after-")) + workDigits(copy).toString();
}

AsideCopy copyOf(const QString& folder, const QString& copy, const QString& target)
{
    const QString file = QDir::toNativeSeparators(dataFile(folder, target));
    return {folder, copy, keptName(target, copy),
            (copy.endsWith(QLatin1String(".old")) ? QStringLiteral("the old content of ") : QStringLiteral("the new content of "))
                + file};
}

AsideCopy markOf(const QString& folder, const QString& digits)
{
    return {folder, changeMarkName(digits), QStringLiteral("commit-%1.journal").arg(digits), {}};
}

// Moves the copy `from` to `to`; an errno or 0. A kept name that still shares its file's data (a
// stop at that file's turn, or an earlier version's second link of a file the change had not
// reached), which a write in place (a record rewritten, a line appended) would change: a copy of
// its own goes instead.
int moveApart(const QString& from, const QString& to)
{
    struct stat st {};
    if (::lstat(native(from).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1) {
        QByteArray crc;
        qint64 size = 0;
        ::unlink(native(to).constData());  // what a stop part-way through an earlier copy left
        if (const int e = copyFlushed(from, to, &crc, &size))
            return e;
        ::unlink(native(from).constData());
        return 0;
    }
    return ::rename(native(from).constData(), native(to).constData()) == 0 ? 0 : errno;
}

// Moves copies into a folder of their own beside them, named alike in every folder (one that an
// earlier part of the same set-aside made is used again), and lists where each went. A folder
// other than the journal's where that folder cannot be made or a copy cannot be moved, because
// it may not be written, is noted as such and its copies stay where they are. After any other
// failure it moves nothing more.
class Aside {
public:
    Aside(CommitRecovery& r, QString name, QString home) : r_(r), name_(std::move(name)), home_(std::move(home)) {}
    bool ok() const { return ok_; }
    bool refused(const QString& folder) const { return r_.unwritable.contains(folder); }

    // False when the copy stays where it is.
    bool move(const AsideCopy& c)
    {
        const QString dir = dirIn(c.folder);
        if (dir.isEmpty())
            return false;
        const QString to = dataFile(dir, c.keptAs);
        int e = injected("set aside");
        if (!e)
            e = moveApart(c.path(), to);
        if (e) {
            refuse(c.folder, e, c.path(), QStringLiteral("set aside"));
            return false;
        }
        touched_ << c.folder << dir;
        if (!c.of.isEmpty())
            r_.setAside << QDir::toNativeSeparators(to) + QStringLiteral(": ") + c.of;
        return true;
    }

    // Whether an earlier part of this set-aside moved the copy; it is listed as one set aside now.
    bool moved(const AsideCopy& c)
    {
        const QString at = dataFile(dataFile(c.folder, name_), c.keptAs);
        if (!keptThere(at))
            return false;
        if (!c.of.isEmpty())
            r_.setAside << QDir::toNativeSeparators(at) + QStringLiteral(": ") + c.of;
        return true;
    }

    // Writes `data` as `name` into the set-aside's folder in the journal folder, or, without
    // `name`, into the journal folder itself as the set-aside's hidden record.
    void write(const QString& name, const QByteArray& data)
    {
        const QString dir = name.isEmpty() ? (ok_ ? home_ : QString()) : dirIn(home_);
        if (dir.isEmpty())
            return;
        const QString to = dataFile(dir, name.isEmpty() ? leftRecordName(name_) : name);
        int e = injected("set aside");
        if (!e)
            e = writeFlushed(to, data);
        if (e)
            return fail(errorForErrno(e, to, QStringLiteral("write")).description);
        touched_ << dir;
    }

    // A new mark for the data folder in place of `old`, which the copies it lists by their folder
    // alone carry.
    void newMark(const QString& old)
    {
        if (!ok_)
            return;
        const QString path = dataFile(home_, FolderMarkName);
        int e = injected("folder mark");
        if (!e)
            e = keepFolderMark(home_, freshFolderMark(old));
        if (e)
            fail(errorForErrno(e, path, QStringLiteral("write")).description);
    }

    ~Aside()
    {
        touched_.removeDuplicates();
        for (const QString& f : touched_)
            (void)flushFolder(f);
    }

private:
    void fail(const QString& why)
    {
        r_.problems << why;
        ok_ = false;
    }
    void refuse(const QString& folder, int err, const QString& path, const QString& what)
    {
        if (folder != home_ && writeRefused(err)) {
            if (!r_.unwritable.contains(folder))
                r_.unwritable << folder;
            ::rmdir(native(dataFile(folder, name_)).constData());  // only when it was made now, empty
        } else {
            fail(errorForErrno(err, path, what).description);
        }
    }
    // The set-aside's folder beside `folder`, made when first needed.
    QString dirIn(const QString& folder)
    {
        if (!ok_ || refused(folder))
            return {};
        const QString dir = dataFile(folder, name_);
        if (dirs_.contains(dir))
            return dir;
        int e = injected("make folder");
        if (!e && ::mkdir(native(dir).constData(), 0777) != 0 && !(errno == EEXIST && QFileInfo(dir).isDir()))
            e = errno;
        if (e) {
            refuse(folder, e, dir, QStringLiteral("create"));
            return {};
        }
        dirs_ << dir;
        return dir;
    }

    CommitRecovery& r_;
    QString name_, home_;
    QStringList dirs_;
    QStringList touched_;
    bool ok_ = true;
};

// The one set-aside, of a journal chosen to be set aside or of one that cannot be used: each
// copy is moved into the folder `name` beside it, except in the folders that cannot be reached
// or written, where it stays and is listed (with `listed`, the marks of a change, or the
// folders, whose copies in a folder not reached are not known) in the journal folder's; the
// journal goes last. With `newMark` the data folder takes a new mark before the list is written:
// the copies listed by folder alone are those of its old one. A journal that cannot be used and
// was not chosen to be set aside stays where a folder cannot be written. False after a failure.
bool setAsideCopies(const Places& p, CommitRecovery& r, const QString& name, const std::vector<AsideCopy>& copies,
                    const QStringList& listed, bool newMark, bool chosen)
{
    Aside aside(r, name, p.home);
    QByteArray left;
    auto leave = [&](const AsideCopy& c) {
        if (c.of.isEmpty())
            return;
        r.leftInPlace << QDir::toNativeSeparators(c.path());
        left += QFile::encodeName(c.path()) + '\n';
    };
    for (const AsideCopy& c : copies) {
        if (!aside.ok())
            return false;
        if (r.unreachable.contains(c.folder)) {
            leave(c);
        } else if (keptThere(c.path())) {
            if (!aside.move(c) && aside.ok())
                leave(c);
        } else {
            (void)aside.moved(c);
        }
    }
    if (!aside.ok() || (!chosen && !r.unwritable.isEmpty()))
        return false;
    for (const QString& path : listed)
        left += QFile::encodeName(path) + '\n';
    if (newMark)
        aside.newMark(p.mark);
    // The list of what stays goes where the user finds it and, hidden, beside the journal: no
    // start removes what it names, even should the user remove the set-aside's folder.
    if (!left.isEmpty()) {
        aside.write({}, left);
        aside.write(LeftInPlaceName, left);
    }
    if (aside.ok())
        (void)aside.move({p.home, CommitJournalName, KeptJournalName, {}});
    return aside.ok();
}

// A usable journal set aside by the user's choice: first marked so, then its copies, then the
// list of those left where they are, then the journal itself, so that it stays while any copy
// is left, and whoever meets it next carries the set-aside on, into the same folders, instead
// of finishing or undoing a change whose copies are partly aside.
CommitRecovery setAsideJournal(const Places& p, const Journal& j, const QByteArray& text)
{
    CommitRecovery r = described(j);
    r.unreachable = unreachableFolders(p, j.entries);
    sortOut(r, j.entries);
    // The old contents the change had kept that are gone: no set-aside can keep them, and the
    // user is told so rather than left to look for them.
    std::vector<Holding> now;
    for (const JournalEntry& e : j.entries)
        now.push_back(holding(e));
    for (size_t i = 0; i < j.entries.size(); ++i)
        if (!r.unreachable.contains(j.entries[i].folder) && oldContentLost(j, now, i))
            r.lostOld << j.entries[i].targetPath();
    r.keptFolder = j.keptFolder;
    if (r.keptFolder.isEmpty()) {
        QStringList folders{p.home};
        for (const JournalEntry& e : j.entries)
            folders << e.folder;
        const QString name = freshKeptName(folders);
        if (const int e = writeJournalFile(p.journal, marked(text, SetAsideLine + name.toUtf8()))) {
            r.problems << errorForErrno(e, p.journal, QStringLiteral("write")).description;
            r.outcome = CommitRecovery::Outcome::Failed;
            return r;
        }
        (void)flushFolder(p.home);
        r.keptFolder = name;
    }
    std::vector<AsideCopy> copies;
    QStringList others;
    for (const JournalEntry& e : j.entries) {
        for (const QString& copy : {e.keep, e.tmp})
            if (!copy.isEmpty())
                copies.push_back(copyOf(e.folder, copy, e.target));
        if (e.folder != p.home && !others.contains(e.folder))
            others << e.folder;
    }
    if (const QString digits = j.digits(); !digits.isEmpty())
        for (const QString& f : others)
            copies.push_back(markOf(f, digits));
    const bool done = setAsideCopies(p, r, r.keptFolder, copies, {}, false, true);
    r.outcome = done ? CommitRecovery::Outcome::SetAside : CommitRecovery::Outcome::Failed;
    return r;
}

// A journal that cannot be used: no file is replaced; the copies of its change in the folders it
// may name, which may be all that is left of a file (the old content of one already replaced, the
// new content of one not yet), are set aside, each under the name of its file, with the marks
// of the change, and the journal last. Its change is the one its lines name, where they name
// one; where nothing of it can be read, any copy of this data folder's may be of it, and any that
// no other set-aside keeps is set aside. While a folder it may name cannot be reached or written
// the journal stays, unless the user chose to set it aside: then the copies left there are
// listed by the change's mark, or, where the change is not known, by the folder, and the data
// folder takes a new mark, so that no later change's copies are taken for them.
CommitRecovery setAsideUnusable(const Places& p, const QByteArray& text, const QString& why, bool chosen)
{
    CommitRecovery r;
    r.problems << QStringLiteral("The record of an interrupted change cannot be used: ") + why;
    const QStringList named = foldersNamedIn(text);
    // The folders it names that none of the program's is (where a link led before it was named
    // elsewhere): its copies there are its own too, and such a folder not there is waited for.
    QStringList folders = p.folders;
    for (const QString& n : named)
        if (std::none_of(folders.begin(), folders.end(), [&n](const QString& f) { return sameFolder(n, f); }))
            folders << n;
    for (const QString& f : std::as_const(folders)) {
        const bool isNamed = std::any_of(named.begin(), named.end(), [&f](const QString& n) { return sameFolder(n, f); });
        if (!QFileInfo(f).isDir() ? (isNamed || named.isEmpty()) : (isNamed && f != p.home && holdsNothing(f)))
            r.unreachable << f;
    }
    if (!r.unreachable.isEmpty() && !chosen) {
        r.outcome = CommitRecovery::Outcome::Failed;
        return r;
    }
    const QString own = digitsNamedIn(text);
    auto itsOwn = [&](const QString& digits, bool ofThisFolder, const QString& folder) {
        return own.isEmpty() ? ofThisFolder && !p.listed(digits, folder) : digits == own;
    };
    std::vector<AsideCopy> copies;
    for (const QString& folder : std::as_const(folders)) {
        if (r.unreachable.contains(folder) || !QFileInfo(folder).isDir())
            continue;
        const QStringList names = workEntries(folder);
        QSet<QString> staying;  // the digits of the copies left here
        for (const QString& n : names) {
            if (!Places::isWorkFile(n, folder))
                continue;
            const QString digits = workDigits(n).toString();
            if (itsOwn(digits, p.ours(n, folder), folder))
                copies.push_back(copyOf(folder, n, workFileTarget(n)));
            else
                staying << digits;
        }
        // A mark goes with its copies, and stays beside any that stay.
        for (const QString& n : names)
            if (const QString d = changeMarkDigits(n); !d.isEmpty() && itsOwn(d, p.ourMark(d, folder), folder) && !staying.contains(d))
                copies.push_back(markOf(folder, d));
    }
    // A folder where its copies cannot be moved is found before any is: not chosen, the journal
    // waits with every copy where it is; chosen, that folder's copies stay and are listed.
    QStringList holdingCopies;
    for (const AsideCopy& c : copies)
        holdingCopies << c.folder;
    r.unwritable = unwritableFolders(p, holdingCopies, r.unreachable);
    if (!r.unwritable.isEmpty() && !chosen) {
        r.outcome = CommitRecovery::Outcome::Failed;
        return r;
    }
    QStringList listed;
    for (const QString& f : std::as_const(r.unreachable))
        listed << (own.isEmpty() ? f + QLatin1Char('/') : dataFile(f, changeMarkName(own)));
    const QString name = freshKeptName(folders);
    if (chosen)
        r.keptFolder = name;
    const bool newMark = own.isEmpty() && !listed.isEmpty() && !p.mark.isEmpty();
    const bool done = setAsideCopies(p, r, name, copies, listed, newMark, chosen);
    using Outcome = CommitRecovery::Outcome;
    r.outcome = !done ? Outcome::Failed : chosen ? Outcome::SetAside : Outcome::Damaged;
    return r;
}

// The links that lead into the folders `r` cannot reach.
void noteAwayLinks(const Places& p, CommitRecovery& r)
{
    for (const auto& [link, file] : p.allowed.links)
        if (r.unreachable.contains(folderOf(file)) && !r.awayLinks.contains(link))
            r.awayLinks << link;
}

// A journal, whole, that names a file where no link of the program's folders leads now, read as
// this data folder's own change all the same where each such file's folder is not there (a
// share not mounted under the path the link named) or holds the change's mark, the copy of its
// journal that its commit left there before it replaced anything: a link named elsewhere since.
// Nothing there is finished or undone by a start that cannot tell it for the user's file.
std::optional<Journal> ownChangeElsewhere(const Places& p, const QByteArray& text)
{
    AllowedPlaces anywhere = p.allowed;
    anywhere.anywhere = true;
    QString why;
    std::optional<Journal> j = parseJournal(text, anywhere, &why);
    if (!j)
        return std::nullopt;
    const QString digits = j->digits();
    if (digits.isEmpty())
        return std::nullopt;
    const QByteArray body = text.left(text.lastIndexOf("END "));
    for (const JournalEntry& e : j->entries) {
        if (p.allowed.holds(e) || !QFileInfo(e.folder).isDir())
            continue;
        const std::optional<QByteArray> mark = readLeftList(dataFile(e.folder, changeMarkName(digits)));
        const qsizetype end = mark ? mark->lastIndexOf("END ") : -1;
        if (end <= 0 || !body.startsWith(mark->left(end)))
            return std::nullopt;
    }
    return j;
}

// That change waits: its folders not there are waited for, as any folder of a change, and a file
// no link names now is told; nothing is touched, and Retry finishes it once the link names it
// again or its folder is back.
CommitRecovery waitElsewhere(const Places& p, const Journal& j)
{
    CommitRecovery r = described(j);
    r.unreachable = unreachableFolders(p, j.entries);
    for (const JournalEntry& e : j.entries)
        if (!p.allowed.holds(e) && !r.unreachable.contains(e.folder))
            r.problems << QStringLiteral("No link in the program's folders names %1 now, the file the change was writing")
                              .arg(QDir::toNativeSeparators(e.targetPath()));
    return notSettled(r, j.entries);
}

CommitRecovery settle(const QString& journalFolder, const QStringList& otherFolders, bool setAside)
{
    if (journalFolder.trimmed().isEmpty())
        return {};
    const Places p(journalFolder, otherFolders);
    const QFileInfo jfi(p.journal);
    CommitRecovery r;
    if (jfi.exists() || jfi.isSymLink()) {
        QString why;
        QByteArray text;
        std::optional<Journal> j;
        if (jfi.isSymLink() || !jfi.isFile() || jfi.size() > MaxRecordBytes) {
            why = QStringLiteral("it is not a file the program wrote");
        } else {
            FileError err;
            text = readAll(p.journal, &err);
            if (err && !setAside) {
                // A read that fails (a failing disk) tells nothing of the record: never taken for a
                // damaged one. The change waits, every file as it is, for a later try.
                r.outcome = CommitRecovery::Outcome::Failed;
                r.problems << QStringLiteral("Its record %1 cannot be read now (%2)")
                                  .arg(QDir::toNativeSeparators(p.journal), err.reason.isEmpty() ? err.description : err.reason);
                return r;
            }
            if (err)
                why = err.description;
            else
                j = parseJournal(text, p.allowed, &why);
        }
        bool elsewhere = false;
        if (!j && !text.isEmpty() && (j = ownChangeElsewhere(p, text)))
            elsewhere = true;
        if (!j) {
            r = setAsideUnusable(p, text, why, setAside);
            noteAwayLinks(p, r);
            return r;
        }
        const bool aside = setAside || !j->keptFolder.isEmpty();
        r = aside ? setAsideJournal(p, *j, text) : elsewhere ? waitElsewhere(p, *j) : finishJournal(p, *j);
        noteAwayLinks(p, r);
        if (r.outcome == CommitRecovery::Outcome::Failed || r.journalLeft)
            partShared(*j);
        // No work file goes while a journal stands.
        if (r.outcome == CommitRecovery::Outcome::Failed || r.outcome == CommitRecovery::Outcome::SetAside
            || r.journalLeft)
            return r;
    }
    for (const auto& [kept, list] : p.unrecorded)
        if (writeFlushed(p.leftRecord(kept), list) == 0)  // else the folder's own list still names them
            (void)flushFolder(p.home);
    r.workFilesRemoved = removeWorkFiles(p);
    return r;
}

// ---- a change set aside while a folder of it was away, its folders back ----

// A set-aside of the journal folder whose copies were left where they were, in folders that
// could not be reached or written: its folders' name and its journal.
struct LeftAside {
    QString kept, journalPath;
    QByteArray text;
};

QString reviewedRecord(const Places& p, const QString& kept)
{
    return dataFile(p.home, QLatin1Char('.') + kept + ReviewedTail);
}

// Those not told yet that they cannot be made whole, and those made whole whose copies are
// still to go, by name.
std::vector<LeftAside> leftAsides(const Places& p)
{
    std::vector<LeftAside> out;
    QStringList entries = folderEntries(p.home);
    std::sort(entries.begin(), entries.end());
    for (const QString& kept : std::as_const(entries)) {
        const QString dir = dataFile(p.home, kept);
        if (!kept.startsWith(KeptPrefix) || QFileInfo(dir).isSymLink() || !QFileInfo(dir).isDir())
            continue;
        const QString journal = dataFile(dir, KeptJournalName);
        const std::optional<QByteArray> text = readLeftList(journal);
        if (!text)
            continue;
        const bool settledAlready = text->contains(QByteArray("\n") + SettledLine + '\n');
        const bool left = standing(p.leftRecord(kept)) || standing(dataFile(dir, LeftInPlaceName));
        if (settledAlready || (left && !standing(reviewedRecord(p, kept))))
            out.push_back({kept, journal, *text});
    }
    return out;
}

// Where a set-aside named `kept` keeps `copy` of the file of `e` once it could move it.
QString movedCopy(const JournalEntry& e, const QString& copy, const QString& kept)
{
    return dataFile(dataFile(e.folder, kept), keptName(e.target, copy));
}

// Where `copy` (a staged or kept name of `e`) is now: where the change made it, or moved into the
// set-aside's folder beside it; empty when it is in neither.
QString copyNow(const JournalEntry& e, const QString& copy, const QString& kept)
{
    if (copy.isEmpty())
        return {};
    if (const QString at = dataFile(e.folder, copy); keptThere(at))
        return at;
    if (const QString moved = movedCopy(e, copy, kept); keptThere(moved))
        return moved;
    return {};
}

bool holdsOldContent(const QString& path, const JournalEntry& e)
{
    if (path.isEmpty())
        return false;
    if (e.link)
        return holdsOldLink(path, e);
    return e.oldHash.isEmpty() ? isPlainFile(path) : holdsContent(path, e.oldSize, e.oldHash);
}

// What the file of `e` holds now, its old content told by its kept copy wherever that is where
// the journal (of an earlier version) tells none.
Holding holdingAside(const JournalEntry& e, const QString& kept)
{
    if (!e.existed || e.removal || e.link || !e.oldHash.isEmpty())
        return holding(e);
    JournalEntry told = e;
    if (const QString old = copyNow(e, e.keep, kept); isPlainFile(old))
        told.oldHash = contentCrc(old, &told.oldSize);
    return holding(told);
}

// A copy that is a second name of its file's own storage (a stop between a kept name and the
// rename over it), which a write in place would change as well: made a copy of its own.
void partFromFile(const QString& copy, const QString& file)
{
    struct stat c {}, f {};
    if (copy.isEmpty() || ::lstat(native(copy).constData(), &c) != 0 || !S_ISREG(c.st_mode)
        || ::lstat(native(file).constData(), &f) != 0 || c.st_dev != f.st_dev || c.st_ino != f.st_ino || injected("part"))
        return;
    const QString apart = workFileName(copy, QLatin1StringView(".tmp"));
    QByteArray crc;
    qint64 size = 0;
    if (copyFlushed(copy, apart, &crc, &size) != 0)
        return;
    if (::rename(native(apart).constData(), native(copy).constData()) != 0)
        ::unlink(native(apart).constData());
    else
        (void)flushFolder(folderOf(copy));
}

// Why the file at `path` cannot be read through now, by the system's reason; empty when it can,
// or when nothing readable stands there (no file, a folder).
QString readFailure(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    int e = fd < 0 ? errno : 0;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    while (fd >= 0) {
        const ssize_t n = ::read(fd, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            e = errno;
        if (n <= 0)
            break;
    }
    if (fd >= 0)
        ::close(fd);
    if (!e)
        return {};
    const FileError err = errorForErrno(e, path, QStringLiteral("read"));
    return QStringLiteral("%1 cannot be read now (%2)").arg(QDir::toNativeSeparators(path), err.reason);
}

// A set-aside's journal as the files stand: which hold the new content, which the old, which
// neither; and whether its kept copies can make every file new, or every file old. Nothing is
// looked at further where a folder of it cannot be reached or written (nullopt).
std::optional<SetAsideReview> reviewOf(const Places& p, const LeftAside& a, Journal* out)
{
    QString why;
    std::optional<Journal> j = parseJournal(a.text, p.allowed, &why);
    if (!j || j->settled)
        return std::nullopt;
    const std::vector<JournalEntry>& entries = j->entries;
    QStringList folders;
    const EmptyLooks looks;  // each folder listed once, however many of its files the change has
    for (const JournalEntry& e : entries) {
        if (!QFileInfo(e.folder).isDir() || (!sameFolder(e.folder, p.home) && holdsNothing(e.folder)))
            return std::nullopt;
        if (!folders.contains(e.folder))
            folders << e.folder;
    }
    if (!unwritableFolders(p, folders, {}).isEmpty())
        return std::nullopt;
    SetAsideReview rv;
    rv.kept = a.kept;
    rv.state = described(*j);
    // A file or copy that cannot be read now (a failing disk) tells nothing of what it holds: the
    // change is neither judged nor settled, every copy kept, till a start can read them all.
    for (const JournalEntry& e : entries)
        for (const QString& path : {e.targetPath(), copyNow(e, e.keep, a.kept), copyNow(e, e.tmp, a.kept)})
            if (const QString why = readFailure(path); !why.isEmpty())
                rv.unread << why;
    if (!rv.unread.isEmpty()) {
        rv.state.problems << rv.unread;
        for (const JournalEntry& e : entries)
            for (const QString& copy : {copyNow(e, e.keep, a.kept), copyNow(e, e.tmp, a.kept)})
                if (!copy.isEmpty())
                    rv.state.setAside << QDir::toNativeSeparators(copy) + QStringLiteral(": a copy of ")
                            + QDir::toNativeSeparators(e.targetPath());
        if (out)
            *out = *j;
        return rv;
    }
    rv.canFinish = rv.canUndo = true;
    for (const JournalEntry& e : entries) {
        const QString target = e.targetPath();
        partFromFile(copyNow(e, e.keep, a.kept), target);
        partFromFile(copyNow(e, e.tmp, a.kept), target);
        const Holding h = holdingAside(e, a.kept);
        const QString file = QDir::toNativeSeparators(target);
        if (h.neither()) {
            for (const auto& [copy, of] : {std::pair{copyNow(e, e.keep, a.kept), QStringLiteral(": the old content of ")},
                                           std::pair{copyNow(e, e.tmp, a.kept), QStringLiteral(": the new content of ")}})
                if (!copy.isEmpty())
                    rv.state.setAside << QDir::toNativeSeparators(copy) + of + file;
            rv.state.changed << target;
            rv.canFinish = rv.canUndo = false;
            continue;
        }
        if (h.news)
            (e.removal ? rv.state.removedFiles : rv.state.newFiles) << target;
        else if (e.existed)
            rv.state.oldFiles << target;
        const QString newCopy = copyNow(e, e.tmp, a.kept);
        const QString oldCopy = copyNow(e, e.keep, a.kept);
        if (!oldCopy.isEmpty())
            rv.state.setAside << QDir::toNativeSeparators(oldCopy) + QStringLiteral(": the old content of ") + file;
        if (!newCopy.isEmpty())
            rv.state.setAside << QDir::toNativeSeparators(newCopy) + QStringLiteral(": the new content of ") + file;
        if (!h.news && !e.removal && !holdsNewContent(newCopy, e)) {
            rv.canFinish = false;
            rv.state.problems << QStringLiteral("No whole copy of the new content of %1 is kept").arg(file);
        }
        if (!h.old && e.existed && !holdsOldContent(oldCopy, e)) {
            rv.canUndo = false;
            rv.state.problems << QStringLiteral("No whole copy of the old content of %1 is kept").arg(file);
        }
    }
    rv.whole = rv.state.changed.isEmpty() && rv.state.oldFiles.isEmpty()
        && rv.state.newFiles.size() + rv.state.removedFiles.size() == qsizetype(entries.size());
    if (out)
        *out = *j;
    return rv;
}

// Removes what a set-aside made whole leaves: its copies and marks wherever they are, the lists of
// those left in place, its folders, and its journal last. False while anything is left, for the
// next start to remove.
bool clearAside(const Places& p, const Journal& j, const QString& kept, CommitRecovery& r)
{
    bool all = true;
    auto removeOne = [&](const QString& path, const char* step) {
        if (!standing(path))
            return;
        if (!removeWorkFile(path, step)) {
            all = false;
            r.problems << errorForErrno(errno ? errno : EIO, path, QStringLiteral("delete")).description;
        }
    };
    QStringList folders;
    for (const JournalEntry& e : j.entries) {
        for (const QString& copy : {e.keep, e.tmp}) {
            if (copy.isEmpty())
                continue;
            removeOne(dataFile(e.folder, copy), "remove copy");
            removeOne(movedCopy(e, copy, kept), "remove copy");
        }
        if (!folders.contains(e.folder))
            folders << e.folder;
    }
    const QString digits = j.digits();
    for (const QString& f : std::as_const(folders)) {
        if (sameFolder(f, p.home))
            continue;
        if (!digits.isEmpty()) {
            removeOne(dataFile(f, changeMarkName(digits)), "remove mark");
            removeOne(dataFile(dataFile(f, kept), markOf(f, digits).keptAs), "remove mark");
        }
        ::rmdir(native(dataFile(f, kept)).constData());  // only once empty
        (void)flushFolder(f);
    }
    if (!all)
        return false;
    const QString dir = dataFile(p.home, kept);
    removeOne(dataFile(dir, LeftInPlaceName), "remove mark");
    removeOne(p.leftRecord(kept), "remove mark");
    removeOne(reviewedRecord(p, kept), "remove mark");
    if (!all)
        return false;
    removeOne(dataFile(dir, KeptJournalName), "remove mark");
    ::rmdir(native(dir).constData());
    (void)flushFolder(p.home);
    return all;
}

// Makes every file of the set-aside's change hold its new content (`finish`) or its old, from
// the kept copies. Each file's content as it stands is kept first where no copy of it is (a second
// name given just before the rename over it), so that a stop at any step leaves both ways open
// to the next start. Then the journal is marked settled and what it leaves is removed.
CommitRecovery makeWhole(const Places& p, const Journal& j, const QString& kept, bool finish)
{
    CommitRecovery r = described(j);
    QStringList touched;
    auto failed = [&](int err, const JournalEntry& e, const QString& what) {
        renameFailed(r, err, e, what);
        return false;
    };
    // The set-aside's folder beside `e`, made when first needed.
    auto keptDir = [&](const JournalEntry& e) {
        const QString dir = dataFile(e.folder, kept);
        int err = 0;
        if (!QFileInfo(dir).isDir()) {
            err = injected("make folder");
            if (!err && ::mkdir(native(dir).constData(), 0777) != 0 && !(errno == EEXIST && QFileInfo(dir).isDir()))
                err = errno;
        }
        return err ? failed(err, e, QStringLiteral("create")) : true;
    };
    auto step = [&](const JournalEntry& e) {
        const Holding h = holdingAside(e, kept);
        if (finish ? h.news : h.old)
            return true;
        const QString target = e.targetPath();
        if (!touched.contains(e.folder))
            touched << e.folder;
        // The way asked leaves no file here: one the change removes, or one it made.
        const bool goes = finish ? e.removal : !e.existed;
        // What it holds now, which the other way needs: kept where no copy of it is.
        const QString nowCopy = finish ? e.keep : e.tmp;
        int err = 0;
        if (standing(target) && copyNow(e, nowCopy, kept).isEmpty()) {
            if (!keptDir(e))
                return false;
            const QString keep = movedCopy(e, nowCopy, kept);
            if (goes) {
                err = injected("rename");
                if (!err && ::rename(native(target).constData(), native(keep).constData()) != 0)
                    err = errno;
                return err ? failed(err, e, QStringLiteral("set aside")) : true;
            }
            if ((err = keepAtTurn(target, keep, finish && e.link)))
                return failed(err, e, QStringLiteral("keep"));
            (void)flushFolder(dataFile(e.folder, kept));
        } else if (goes) {
            err = injected("remove");
            if (!err && ::unlink(native(target).constData()) != 0 && errno != ENOENT)
                err = errno;
            return err ? failed(err, e, QStringLiteral("delete")) : true;
        }
        const QString from = copyNow(e, finish ? e.tmp : e.keep, kept);
        err = injected("rename");
        if (!err && ::rename(native(from).constData(), native(target).constData()) != 0)
            err = errno;
        return err ? failed(err, e, finish ? QStringLiteral("replace") : QStringLiteral("put back")) : true;
    };
    bool done = true;
    for (const JournalEntry& e : j.entries)
        if (!step(e)) {
            done = false;
            break;
        }
    for (const QString& f : std::as_const(touched))
        (void)flushFolder(f);
    if (!done) {
        r.outcome = CommitRecovery::Outcome::Failed;
        sortOut(r, j.entries);
        return r;
    }
    r.outcome = finish ? CommitRecovery::Outcome::Completed : CommitRecovery::Outcome::Undone;
    const QString journal = dataFile(dataFile(p.home, kept), KeptJournalName);
    FileError err;
    const QByteArray text = readAll(journal, &err);
    if (const int e = err ? EIO : writeJournalFile(journal, marked(text, SettledLine))) {
        // Whole, but its copies stay till a later start clears them; the next start asks again.
        r.problems << errorForErrno(e, journal, QStringLiteral("write")).description;
        r.journalLeft = true;
        return r;
    }
    (void)flushFolder(dataFile(p.home, kept));
    r.journalLeft = !clearAside(p, j, kept, r);
    return r;
}

} // namespace

CommitRecovery recoverCommit(const QString& journalFolder, const QStringList& otherFolders)
{
    return settle(journalFolder, otherFolders, false);
}

CommitRecovery setAsideCommit(const QString& journalFolder, const QStringList& otherFolders)
{
    return settle(journalFolder, otherFolders, true);
}

std::vector<SetAsideReview> reviewSetAsides(const QString& journalFolder, const QStringList& otherFolders)
{
    std::vector<SetAsideReview> out;
    if (journalFolder.trimmed().isEmpty())
        return out;
    const Places p(journalFolder, otherFolders);
    // A change still under its journal is the recovery's.
    if (standing(p.journal))
        return out;
    for (const LeftAside& a : leftAsides(p)) {
        Journal j;
        if (std::optional<SetAsideReview> rv = reviewOf(p, a, &j)) {
            out.push_back(std::move(*rv));
            continue;
        }
        // One made whole whose copies a stop left: they go now, without a word.
        QString why;
        AllowedPlaces anywhere = p.allowed;
        anywhere.anywhere = true;
        if (const std::optional<Journal> done = parseJournal(a.text, anywhere, &why); done && done->settled) {
            CommitRecovery r;
            (void)clearAside(p, *done, a.kept, r);
        }
    }
    return out;
}

CommitRecovery settleSetAside(const QString& journalFolder, const QStringList& otherFolders, const QString& kept,
                              SettleWay way)
{
    CommitRecovery r;
    const Places p(journalFolder, otherFolders);
    if (standing(p.journal))
        return r;
    for (const LeftAside& a : leftAsides(p)) {
        if (a.kept != kept)
            continue;
        Journal j;
        const std::optional<SetAsideReview> rv = reviewOf(p, a, &j);
        if (!rv)
            return r;
        if (!rv->unread.isEmpty()) {
            // What cannot be read is never settled, nor told as settled for good.
            r = rv->state;
            r.outcome = CommitRecovery::Outcome::Failed;
            return r;
        }
        if (way == SettleWay::Leave) {
            // Told once: it stays set aside as any other, its copies kept.
            r = rv->state;
            if (const int e = injected("set aside") ? EIO : writeFlushed(reviewedRecord(p, kept), QByteArray("told\n")))
                r.problems << errorForErrno(e, reviewedRecord(p, kept), QStringLiteral("write")).description;
            else
                (void)flushFolder(p.home);
            r.outcome = CommitRecovery::Outcome::SetAside;
            return r;
        }
        const bool finish = way == SettleWay::Finish;
        if (finish ? !rv->canFinish : !rv->canUndo) {
            r = rv->state;
            r.outcome = CommitRecovery::Outcome::Failed;
            return r;
        }
        return makeWhole(p, j, kept, finish);
    }
    return r;
}

} // namespace vemo::files
