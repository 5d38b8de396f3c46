// A change of several files under its commit journal: the staging, the commit, its undo, the
// journal's form, the change's marks in its other folders, and the writers' refusal of the files
// of a change that this process left unfinished.
#include "core/CommitJournal.h"
#include "core/EntriesLetGo.h"
#include "core/LeftEmpty.h"
#include "core/FileIOInternal.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vemo::files {

namespace detail {

// ---- changes of several files that this process left unfinished ----

namespace {

// The writers have no application object to ask, and such a change lasts as long as the
// process that left it: a list of the file layer's own, guarded for writers on other threads.
struct PendingChange {
    QString journal;
    QStringList targets;    // each by name, as written and through any link of its folder
    bool complete = false;  // the change stands; only the removal of its journal failed
    QStringList marks;      // its marks in its other folders, which go with its journal
};
std::mutex pendingMutex;
std::vector<PendingChange> pendingChanges;

// The forms of the name `path` (as written, and through any link of its folder); with
// `followLink` those of what a link there names too, which a write in place or a save that keeps
// the link reaches. A change names each of its files as it replaces or removes it: a link
// replaced by name, or the file a kept link names.
QStringList fileForms(const QString& path, bool followLink)
{
    QStringList forms;
    auto add = [&forms](const QString& form) {
        if (!form.isEmpty() && !forms.contains(form))
            forms << form;
    };
    const QFileInfo fi(resolve(path));
    add(QDir::cleanPath(fi.absoluteFilePath()));
    if (const QString folder = QFileInfo(fi.absolutePath()).canonicalFilePath(); !folder.isEmpty())
        add(dataFile(folder, fi.fileName()));
    if (followLink && fi.isSymLink())
        add(linkedFile(fi.absoluteFilePath()));
    return forms;
}

// The refusal of a change, or of a write of `file`, while an earlier change is not finished.
FileError unfinishedChange(const QString& journal, const QString& file)
{
    if (file.isEmpty())
        return FileError{FileErr::UnfinishedChange,
                         QStringLiteral("Unfinished change: ") + QDir::toNativeSeparators(journal), journal};
    return FileError{FileErr::UnfinishedChange,
                     QStringLiteral("File of an unfinished change: ") + QDir::toNativeSeparators(file), file};
}

// Removes the journal of a change that is complete; a journal already gone is no error.
FileError removeJournal(const QString& journal)
{
    int e = injected("remove journal");
    if (!e && ::unlink(native(journal).constData()) != 0 && errno != ENOENT)
        e = errno;
    if (e)
        return errorForErrno(e, journal, QStringLiteral("delete"));
    (void)flushFolder(folderOf(journal));
    return {};
}

// The journal of a complete change goes, and its marks after it: the next start removes the
// copies they stood beside.
FileError removeSettled(const PendingChange& c)
{
    if (FileError e = removeJournal(c.journal))
        return e;
    for (const QString& m : c.marks)
        ::unlink(native(m).constData());
    return {};
}

// Whether a commit may write its journal where `journal` stands: only when that is the
// journal of a complete change of this process, which is removed first.
FileError settleStandingJournal(const QString& journal)
{
    const std::lock_guard lock(pendingMutex);
    const auto it = std::find_if(pendingChanges.begin(), pendingChanges.end(),
                                 [&journal](const PendingChange& p) { return p.journal == journal; });
    if (it == pendingChanges.end() || !it->complete)
        return unfinishedChange(journal, {});
    if (FileError e = removeSettled(*it))
        return e;
    pendingChanges.erase(it);
    return {};
}

} // namespace

void notePending(const QString& journal, const QStringList& targets, bool complete, const QStringList& marks)
{
    PendingChange c{journal, {}, complete, marks};
    for (const QString& t : targets)
        c.targets << fileForms(t, false);
    const std::lock_guard lock(pendingMutex);
    std::erase_if(pendingChanges, [&journal](const PendingChange& p) { return p.journal == journal; });
    pendingChanges.push_back(std::move(c));
}

FileError clearJournal(const QString& journal, const QStringList& targets, const QStringList& marks)
{
    FileError e = removeJournal(journal);
    if (e)
        notePending(journal, targets, true, marks);
    return e;
}

FileError pendingRefusal(const QString& path)
{
    // A command whose reads left a file out writes nothing from them.
    if (FileError left = AwayReads::writeRefusal())
        return left;
    const std::lock_guard lock(pendingMutex);
    if (pendingChanges.empty())
        return {};
    const QStringList forms = fileForms(path, true);
    for (auto it = pendingChanges.begin(); it != pendingChanges.end();) {
        if (!standing(it->journal)) {  // settled meanwhile
            it = pendingChanges.erase(it);
            continue;
        }
        const QStringList& named = it->targets;
        if (std::none_of(forms.begin(), forms.end(), [&named](const QString& f) { return named.contains(f); })) {
            ++it;
            continue;
        }
        if (!it->complete)
            return unfinishedChange(it->journal, path);
        if (FileError e = removeSettled(*it))
            return e;
        it = pendingChanges.erase(it);
    }
    return {};
}

// ---- the commit journal ----

// The journal tells torn or altered files (a staged copy cut short by a power loss, a journal
// half written or edited) from whole ones; it is no defence against someone who may write the
// data folder anyway, so a checksum does, and a cheap one: CRC-32 with the length beside it.

QString JournalEntry::targetPath() const { return dataFile(folder, target); }
QString JournalEntry::tmpPath() const { return tmp.isEmpty() ? QString() : dataFile(folder, tmp); }
QString JournalEntry::keepPath() const { return keep.isEmpty() ? QString() : dataFile(folder, keep); }

namespace {

// The digits of the work files among `names` when they are all of one change; empty when none
// is a work file or they are of more than one change.
QString oneChangeDigits(const QStringList& names)
{
    QString out;
    for (const QString& name : names) {
        if (workFileTarget(name).isEmpty())
            continue;
        const QString digits = workDigits(name).toString();
        if (!out.isEmpty() && digits != out)
            return {};
        out = digits;
    }
    return out;
}

} // namespace

QString Journal::digits() const
{
    QStringList copies;
    for (const JournalEntry& e : entries)
        copies << e.tmp << e.keep;
    return oneChangeDigits(copies);
}

namespace {

// A file's line: whether it existed, the new content's length and checksum, its folder, its
// name, its staged and kept copies, and the old content's length and checksum (which journals
// of earlier versions end without). A file that goes is "R", a symbolic link that goes "L" (its
// old content the link's text), with "-" for its new content and no staged copy; a symbolic
// link that new content replaces is "K", its old content the link's text (no earlier version
// wrote any of the three: it takes the line for one not as written).
QByteArray journalLine(const JournalEntry& e)
{
    const QByteArray kind = e.link ? "K" : e.existed ? "1" : "0";
    const QByteArray head = e.removal ? QByteArray(e.link ? "L\t-\t-" : "R\t-\t-")
                                      : kind + '\t' + QByteArray::number(e.size) + '\t' + e.hash;
    return head + '\t' + QFile::encodeName(e.folder).toPercentEncoding() + '\t' + e.target.toUtf8().toPercentEncoding()
        + '\t' + e.tmp.toUtf8().toPercentEncoding() + '\t' + e.keep.toUtf8().toPercentEncoding() + '\t'
        + QByteArray::number(e.existed ? e.oldSize : -1) + '\t' + (e.existed ? e.oldHash : QByteArray()) + '\n';
}

// The fields of a file's line: seven in a journal of an earlier version, nine since.
bool fileLineFields(const QList<QByteArray>& f) { return f.size() == 7 || f.size() == 9; }

} // namespace

QByteArray journalText(const Journal& j)
{
    QByteArray body = QByteArray(JournalHead) + '\n' + "WHAT " + j.what.toUtf8().toPercentEncoding() + '\n'
        + QByteArray::number(qsizetype(j.entries.size())) + '\n';
    for (const JournalEntry& e : j.entries)
        body += journalLine(e);
    for (size_t i = 0; i < j.entries.size(); ++i)
        if (j.entries[i].goneBeforeTurn)
            body += GoneLine + QByteArray::number(qsizetype(i + 1)) + '\n';
    if (j.undoFailed)
        body += QByteArray(UndoFailedLine) + '\n';
    return body + "END " + crcText(body) + '\n';
}

QByteArray marked(const QByteArray& text, const QByteArray& line)
{
    const QByteArray body = text.left(text.lastIndexOf("END ")) + line + '\n';
    return body + "END " + crcText(body) + '\n';
}

int writeJournalFile(const QString& path, const QByteArray& data)
{
    if (const int e = injected("journal"))
        return e;
    return writeFlushed(path, data);
}

// A journal may name the file a link in one of the folders named leads to (a save that kept the
// user's link wrote there, through a chain of links too): such a file is allowed too, and so is
// the file such a link leads to through a folder that is not there now, which a start waits for.
AllowedPlaces::AllowedPlaces(const QStringList& given)
{
    const EmptyLooks looks;  // many links into one folder away: it is listed once
    for (const QString& f : given) {
        const QString resolved = resolve(f);
        for (const QString& form : {cleanFolder(f), cleanFolder(resolved), QFileInfo(resolved).canonicalFilePath()})
            if (!form.isEmpty() && !folders.contains(form))
                folders << form;
        for (const QString& name : folderEntries(resolved)) {
            const QString entry = dataFile(cleanFolder(resolved), name);
            if (const QFileInfo fi(entry); !fi.isSymLink()) {
                if (name.startsWith(SetAsideFolderPrefix) && fi.isDir() && !asides.contains(entry))
                    asides << entry;
                continue;
            }
            FileError err;
            if (const QString named = linkedFile(entry, &err); !named.isEmpty()) {
                links.emplace_back(entry, named);
                if (!linkedFiles.contains(named))
                    linkedFiles << named;
            } else if (err.number == FileErr::PathNotFound) {
                if (const std::optional<LinkAway> away = linkAway(entry)) {
                    links.emplace_back(entry, away->file);
                    if (!awayFiles.contains(away->file))
                        awayFiles << away->file;
                    if (!awayFolders.contains(away->folder))
                        awayFolders << away->folder;
                }
            }
        }
    }
}

bool AllowedPlaces::holds(const JournalEntry& e) const
{
    if (anywhere || folders.contains(e.folder) || linkedFiles.contains(e.targetPath())
        || awayFiles.contains(e.targetPath()))
        return true;
    const QString canonical = QFileInfo(e.folder).canonicalFilePath();
    if (!canonical.isEmpty() && (folders.contains(canonical) || linkedFiles.contains(dataFile(canonical, e.target))))
        return true;
    // The record of a folder a backup sets copies aside in, inside a folder of the program's: the
    // change that sets them aside keeps it.
    const QFileInfo aside(e.folder);
    if (e.target != LeftEmptyRecordName || !aside.fileName().startsWith(SetAsideFolderPrefix))
        return false;
    const QString holder = cleanFolder(aside.absolutePath());
    const QString real = QFileInfo(holder).canonicalFilePath();
    return folders.contains(holder) || (!real.isEmpty() && folders.contains(real));
}

std::optional<Journal> parseJournal(const QByteArray& text, const AllowedPlaces& allowed, QString* why)
{
    auto bad = [why](const QString& what) {
        *why = what;
        return std::nullopt;
    };
    const qsizetype endAt = text.lastIndexOf("END ");
    if (endAt < 0 || !text.startsWith(QByteArray(JournalHead) + '\n'))
        return bad(QStringLiteral("it is incomplete"));
    const QByteArray body = text.left(endAt);
    if (text.mid(endAt) != "END " + crcText(body) + '\n')
        return bad(QStringLiteral("it is incomplete or altered"));
    QList<QByteArray> lines = body.split('\n');
    lines.removeLast();  // after the last line break
    Journal j;
    std::vector<qsizetype> gone;  // the lines of files to go that were gone at their turns
    while (!lines.isEmpty() && lines.last().startsWith("STATE ")) {
        const QByteArray state = lines.takeLast();
        const QString kept = QString::fromUtf8(state.mid(qsizetype(sizeof(SetAsideLine)) - 1));
        bool number = false;
        const qsizetype goneAt = state.startsWith(GoneLine) ? state.mid(qsizetype(sizeof(GoneLine)) - 1).toLongLong(&number) : 0;
        if (state == UndoFailedLine)
            j.undoFailed = true;
        else if (state == SettledLine)
            j.settled = true;
        else if (state.startsWith(SetAsideLine) && plainFileName(kept) && kept.startsWith(KeptPrefix))
            j.keptFolder = kept;
        else if (number && goneAt >= 1)
            gone.push_back(goneAt);
        else
            return bad(QStringLiteral("a line is not as written"));
    }
    if (lines.size() < 3 || !lines[1].startsWith("WHAT "))
        return bad(QStringLiteral("a line is not as written"));
    j.what = QString::fromUtf8(QByteArray::fromPercentEncoding(lines[1].mid(5)));
    bool ok = false;
    const qsizetype count = lines.value(2).toLongLong(&ok);
    if (!ok || count < 1 || count != lines.size() - 3)
        return bad(QStringLiteral("its count of files is wrong"));
    for (qsizetype i = 3; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split('\t');
        if (!fileLineFields(f))
            return bad(QStringLiteral("a line is not as written"));
        JournalEntry e;
        e.link = f[0] == "L" || f[0] == "K";
        e.removal = f[0] == "L" || f[0] == "R";
        e.existed = e.removal || f[0] == "1" || f[0] == "K";
        e.folder = cleanFolder(QFile::decodeName(QByteArray::fromPercentEncoding(f[3])));
        e.target = QString::fromUtf8(QByteArray::fromPercentEncoding(f[4]));
        e.tmp = QString::fromUtf8(QByteArray::fromPercentEncoding(f[5]));
        e.keep = QString::fromUtf8(QByteArray::fromPercentEncoding(f[6]));
        if (e.removal) {
            // Only this version writes it, with the old content told and no staged copy.
            ok = f.size() == 9 && f[1] == "-" && f[2] == "-" && e.tmp.isEmpty();
        } else {
            e.size = f[1].toLongLong(&ok);
            e.hash = f[2];
            // A link replaced: only this version writes it, with the link's text told.
            ok = ok && e.size >= 0 && (f[0] == "0" || f[0] == "1" || (f[0] == "K" && f.size() == 9)) && e.hash.size() == 8;
        }
        if (!ok)
            return bad(QStringLiteral("a line is not as written"));
        if (f.size() == 9 && e.existed) {
            e.oldSize = f[7].toLongLong(&ok);
            e.oldHash = f[8];
            if (!ok || e.oldSize < 0 || e.oldHash.size() != 8)
                return bad(QStringLiteral("a line is not as written"));
        }
        if (!plainFileName(e.target) || (!e.removal && !workFileOf(e.tmp, e.target, false))
            || (e.existed ? !workFileOf(e.keep, e.target, true) : !e.keep.isEmpty()))
            return bad(QStringLiteral("it names a file the program does not write: ") + e.targetPath());
        if (!allowed.holds(e))
            return bad(QStringLiteral("it names a file outside the program's folders: ") + e.targetPath());
        j.entries.push_back(e);
    }
    for (const qsizetype at : gone) {
        if (at > qsizetype(j.entries.size()) || !j.entries[size_t(at - 1)].removal)
            return bad(QStringLiteral("a line is not as written"));
        j.entries[size_t(at - 1)].goneBeforeTurn = true;
    }
    return j;
}

QStringList foldersNamedIn(const QByteArray& text)
{
    QStringList out;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (!fileLineFields(f))
            continue;
        const QString folder = QFile::decodeName(QByteArray::fromPercentEncoding(f[3]));
        if (!folder.isEmpty() && !out.contains(cleanFolder(folder)))
            out << cleanFolder(folder);
    }
    return out;
}

QString digitsNamedIn(const QByteArray& text)
{
    QStringList copies;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (fileLineFields(f))
            for (const QByteArray& field : {f[5], f[6]})
                copies << QString::fromUtf8(QByteArray::fromPercentEncoding(field));
    }
    return oneChangeDigits(copies);
}

} // namespace detail

using namespace detail;

namespace {

// The name under the change's digits that the old content of `target` is to be kept by, and
// that content's checksum and length (a link's text for a link that goes), which the journal
// carries: a start tells by them a file changed since by someone else.
FileError noteOld(const QString& target, bool link, const QString& digits, QString* keep, QByteArray* oldHash,
                  qint64* oldSize)
{
    errno = 0;
    *oldHash = link ? linkCrc(target, oldSize) : contentCrc(target, oldSize);
    if (oldHash->isEmpty())
        return errorForErrno(errno ? errno : EIO, target, QStringLiteral("read"));
    *keep = workFileName(target, QLatin1StringView(".old"), digits);
    return {};
}

// Errnos of a file system that cannot give a file a second name (some FAT mounts).
bool noSecondNames(int err) { return err == EPERM || err == EOPNOTSUPP || err == ENOSYS || err == EMLINK; }

// A symbolic link of the same text as the link `from`, made at `to`; an errno or 0.
int copyLink(const QString& from, const QString& to)
{
    int err = 0;
    const std::optional<QByteArray> text = linkText(from, &err);
    if (!text)
        return err;
    return ::symlink(text->constData(), native(to).constData()) == 0 ? 0 : errno;
}

} // namespace

// Keeps the old content of `target` as `keep` at its turn, just before its new content is renamed
// over it: a second name of the file's own storage (of the link itself, for a `link`, never of
// what it names), which once the rename is done has no other name, so that nothing written later
// reaches it and nothing is written twice. Where the file system has no second names, a flushed
// copy does (what a start finds of one cut short is told by the checksum the journal carries),
// or for a link a link of the same text. An errno or 0.
int detail::keepAtTurn(const QString& target, const QString& keep, bool link)
{
    int err = injected("keep");
    if (!err && ::linkat(AT_FDCWD, native(target).constData(), AT_FDCWD, native(keep).constData(), 0) == 0)
        return 0;
    if (!err)
        err = errno;
    if (!noSecondNames(err))
        return err;
    if (link)
        return copyLink(target, keep);
    QByteArray crc;
    qint64 size = 0;
    return copyFlushed(target, keep, &crc, &size);
}

StagedFiles::StagedFiles(QString journalFolder) : journalFolder_(std::move(journalFolder)) {}

StagedFiles::~StagedFiles() { discard(); }

FileError StagedFiles::begin(const QString& target)
{
    if (FileError refused = pendingRefusal(target))
        return refused;
    if (digits_.isEmpty()) {
        home_ = cleanFolder(journalFolder_.isEmpty() ? folderOf(target) : resolve(journalFolder_));
        const QString mark = folderMark(home_);
        markKept_ = !mark.isEmpty();
        digits_ = (markKept_ ? mark : freshFolderMark()) + freshFolderMark();
    }
    // The first file of the change outside the data folder: the mark that tells its work files
    // there for this data folder's is kept from now on, before any is written.
    if (!markKept_ && cleanFolder(folderOf(target)) != home_) {
        if (const int err = keepFolderMark(home_, digits_.left(TagDigits)))
            return errorForErrno(err, dataFile(home_, FolderMarkName), QStringLiteral("write"));
        markKept_ = true;
    }
    return {};
}

FileError StagedFiles::stage(const QString& path, const QByteArray& data, AtLink atLink)
{
    return stageAs(path, data, atLink, false);
}

FileError StagedFiles::stageMade(const QString& path, const QByteArray& data, AtLink atLink)
{
    return stageAs(path, data, atLink, true);
}

FileError StagedFiles::stageAs(const QString& path, const QByteArray& given, AtLink atLink, bool made)
{
    // A link there is kept (the file it names is the change's) or goes with the old content by
    // name, as `atLink` says. A folder or the like there is refused.
    Entry e;
    e.via = resolve(path);
    if (FileError refused = pendingRefusal(e.via))
        return refused;
    FileError err;
    e.target = savePlace(e.via, atLink, &err, &e.told);
    if (err)
        return err;
    // A lost file found missing or empty again keeps what was entered since its first loss.
    const QByteArray data = lostAtStage(e.via, LeftBy::filled())
        ? withSinceKept(e.via, given, e.target, writeOf(e.via, false, e.target, writtenAs(made)))
        : given;
    // What the write takes out of the file is kept beside it with the change.
    if (std::optional<QByteArray> store = letGoAfter(e.via, data, copies_))
        letGo_.insert(letGoPath(e.via), *store);
    // The file holds this content already: nothing of it changes, so nothing is written, kept or
    // flushed for it, and an earlier staging of it is dropped.
    if (e.told.isEmpty() && holdsExactly(e.target, data)) {
        if (FileError refused = pendingRefusal(e.target))
            return refused;
        const auto old = std::find_if(entries_.begin(), entries_.end(),
                                      [&e](const Entry& o) { return o.target == e.target || o.via == e.via; });
        if (old != entries_.end()) {
            dropCopy(*old);
            entries_.erase(old);
        }
        const LeftBy how = writeOf(e.via, data.isEmpty(), e.target, writtenAs(made));
        leftEmpty_.insert(e.via, how);
        written_.insert(e.via, writtenStamp(data.size(), crcText(data)));
        if (lostAtStage(e.via, how))
            lostData_.insert(e.via, data);
        return {};
    }
    // How the write finds the file, looked at before anything of the change is written; kept
    // under the name given, a link of the user's too (LeftEmpty.h).
    const LeftBy emptying = writeOf(e.via, data.isEmpty(), e.target, writtenAs(made));
    if ((err = begin(e.target)))
        return err;
    struct stat st {};
    e.existed = ::lstat(native(e.target).constData(), &st) == 0;  // one look for both
    e.link = e.existed && S_ISLNK(st.st_mode);
    e.hash = crcText(data);
    e.size = data.size();
    // The same file staged before, or the same name: a link staged to go, or replaced, is kept
    // now and what it names written (or the other way round).
    const auto old = std::find_if(entries_.begin(), entries_.end(),
                                  [&e](const Entry& o) { return o.target == e.target || o.via == e.via; });
    // A second staging of one file is written beside the first and then takes its name.
    const bool second = old != entries_.end() && !old->tmp.isEmpty() && old->target == e.target;
    const QString digits = second ? digits_.left(TagDigits) : digits_;
    const int fd = openTemp(e.target, &e.tmp, &err, digits);
    if (fd < 0)
        return err;
    keepMode(fd, e.target);
    // The copy is flushed before the journal is written, not here: the copies of a change are
    // written to the disk side by side, and the flushes mostly wait for writes already done.
    err = writeAll(fd, data, e.target);
    if (!err)
        startWriting(fd);
    if (!err && second && ::rename(native(e.tmp).constData(), native(old->tmp).constData()) != 0)
        err = errorForErrno(errno, e.target, QStringLiteral("write"));
    if (err) {
        ::close(fd);
        ::unlink(native(e.tmp).constData());
        return err;
    }
    e.fd = fd;
    if (old != entries_.end()) {
        // Its copy is replaced by this one, renamed over it, or goes.
        if (second)
            dropOpen(*old);
        else
            dropCopy(*old);
        old->fd = std::exchange(e.fd, -1);
        if (!second) {  // a removal staged before, or another file of the same name: this one instead
            old->tmp = e.tmp;
            old->target = e.target;
            old->via = e.via;
            old->existed = e.existed;
            old->link = e.link;
            old->told = e.told;
        }
        old->removal = false;
        old->hash = e.hash;
        old->size = e.size;
    } else {
        entries_.push_back(e);
    }
    leftEmpty_.insert(e.via, emptying);
    written_.insert(e.via, writtenStamp(e.size, e.hash));
    if (lostAtStage(e.via, emptying))
        lostData_.insert(e.via, data);
    // Few enough stay open that a change of thousands of files never runs out of descriptors.
    flushStaged(32);
    return {};
}

void StagedFiles::dropOpen(Entry& e)
{
    if (e.fd >= 0)
        ::close(std::exchange(e.fd, -1));
}

void StagedFiles::dropCopy(Entry& e)
{
    dropOpen(e);
    if (!e.tmp.isEmpty())
        ::unlink(native(std::exchange(e.tmp, QString())).constData());
}

void StagedFiles::flushStaged(int mostOpen)
{
    // A flush that fails on the way is the commit's failure, named: the staging of another
    // file is not refused for it.
    int open = 0;
    for (const Entry& e : entries_)
        open += e.fd >= 0 ? 1 : 0;
    for (Entry& e : entries_) {
        if (open <= mostOpen)
            break;
        if (e.fd < 0)
            continue;
        --open;
        if (FileError err = syncAndClose(std::exchange(e.fd, -1), e.target); err && !flushFailed_)
            flushFailed_ = err;
    }
}

FileError StagedFiles::stageRemoval(const QString& path)
{
    // The name in its folder goes, a link too (a dangling one as well), never what a link names;
    // a folder or the like is refused.
    const QString target = resolve(path);
    if (FileError err = notAFileRefusal(target))
        return err;
    if (FileError left = AwayReads::writeRefusal())
        return left;
    // The same name staged before: written, or through a link kept there, what it names.
    const auto old = std::find_if(entries_.begin(), entries_.end(),
                                  [&target](const Entry& o) { return o.target == target || o.via == target; });
    if (!standing(target)) {
        // Nothing to remove; a file this change was to make is not made.
        if (old != entries_.end()) {
            dropCopy(*old);
            entries_.erase(old);
        }
        leftEmpty_.insert(target, LeftBy::removed());
        return {};
    }
    if (FileError err = begin(target))
        return err;
    const bool link = QFileInfo(target).isSymLink();
    if (std::optional<QByteArray> store = letGoAfter(target, std::nullopt, copies_))
        letGo_.insert(letGoPath(target), *store);
    if (old == entries_.end()) {
        Entry e;
        e.via = target;
        e.target = target;
        e.existed = true;
        e.removal = true;
        e.link = link;
        entries_.push_back(e);
        leftEmpty_.insert(target, LeftBy::removed());
        return {};
    }
    leftEmpty_.insert(target, LeftBy::removed());
    dropCopy(*old);
    old->via = target;
    old->target = target;
    old->existed = true;
    old->link = link;
    old->removal = true;
    old->hash.clear();
    old->size = 0;
    return {};
}

QStringList StagedFiles::targets() const
{
    QStringList out;
    for (const Entry& e : entries_)
        out << e.target;
    return out;
}

void StagedFiles::discard()
{
    for (Entry& e : entries_) {
        dropCopy(e);
        if (!e.keep.isEmpty())
            ::unlink(native(e.keep).constData());
    }
    entries_.clear();
    leftEmpty_.clear();
    written_.clear();
    letGo_.clear();
    flushFailed_ = {};
    // The marks go last: while one stands, no start removes the copies beside it.
    for (const QString& m : std::as_const(marks_))
        ::unlink(native(m).constData());
    marks_.clear();
}

void StagedFiles::rollBack(FileError& fail)
{
    QStringList folders;
    QStringList leftNew, leftRemoved;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        Entry& e = *it;
        if (!e.replaced)
            continue;
        int err = injected("put back");
        if (e.existed) {
            if (!err && ::rename(native(e.keep).constData(), native(e.target).constData()) != 0)
                err = errno;
            if (!err)
                e.keep.clear();
        } else if (!err && ::unlink(native(e.target).constData()) != 0) {
            err = errno;
        }
        if (err)
            (e.removal ? leftRemoved : leftNew).prepend(e.target);
        e.replaced = false;
        if (!folders.contains(folderOf(e.target)))
            folders << folderOf(e.target);
    }
    for (const QString& f : folders) {
        (void)syncFolder(f, f);
        noteChanged(f);
    }
    if (!leftNew.isEmpty() || !leftRemoved.isEmpty()) {
        fail.leftNew = leftNew;
        fail.leftRemoved = leftRemoved;
        // The journal, the kept files and the marks stay, so that the next start puts the rest
        // back; the journal says so, and no writer of this process touches its files meanwhile.
        for (Entry& e : entries_)
            dropCopy(e);
        if (!journal_.isEmpty()) {
            if (writeJournalFile(journal_, marked(journalText_, UndoFailedLine)) == 0)
                (void)flushFolder(folderOf(journal_));
            notePending(journal_, targets(), false);
        }
        entries_.clear();
        marks_.clear();
        journal_.clear();
        return;
    }
    if (!journal_.isEmpty()) {
        ::unlink(native(journal_).constData());
        (void)flushFolder(folderOf(journal_));
        journal_.clear();
    }
    discard();
}

void StagedFiles::noteGoneAtTurn(size_t i)
{
    // The journal says so, so that an undo tells this file, which left no kept name, from one
    // whose kept name was lost after its turn. Should that fail, an undo names the file as one
    // whose old content is lost: told, never passed over.
    journalText_ = marked(journalText_, GoneLine + QByteArray::number(qsizetype(i + 1)));
    if (writeJournalFile(journal_, journalText_) == 0)
        (void)flushFolder(folderOf(journal_));
}

bool StagedFiles::lostAtStage(const QString& path, LeftBy how)
{
    // The record of each folder looked at once for the change, whatever the count of its files.
    const QFileInfo fi(path);
    if (!ownDataFileName(fi.fileName()))
        return false;
    const QString folder = cleanFolder(fi.absolutePath());
    auto it = recordNames_.constFind(folder);
    if (it == recordNames_.constEnd())
        it = recordNames_.insert(folder, recordNames(folder));
    // Lost already, or held and met missing or empty by this very write: what it puts in is
    // entered since the loss, kept beside it from the first entry on.
    const auto known = it->constFind(fi.fileName().toCaseFolded());
    return known != it->constEnd() && (*known || how.refills());
}

FileError StagedFiles::stageLeftEmpty()
{
    // By folder: the names of the program's own data files only. A file that goes is noted only
    // in the change's own folder (the data folder), where the program tells a file it removed
    // from one lost; in another (a backup's, where a copy takes out other names of a file and
    // files of portfolios the data folder no longer holds) nothing asks.
    const QString given = journalFolder_.isEmpty() ? home_ : resolve(journalFolder_);
    const QString home = given.isEmpty() ? QString() : cleanFolder(given);
    QHash<QString, QHash<QString, LeftBy>> byFolder;
    QHash<QString, QHash<QString, QByteArray>> writtenByFolder;
    QHash<QString, QHash<QString, QString>> copiesByFolder;
    QHash<QString, QHash<QString, QByteArray>> dataByFolder;
    for (auto it = leftEmpty_.begin(); it != leftEmpty_.end(); ++it) {
        const QFileInfo fi(it.key());
        const QString folder = cleanFolder(fi.absolutePath());
        if (ownDataFileName(fi.fileName()) && (it->by != LeftBy::Writer::Removal || home.isEmpty() || folder == home)) {
            byFolder[folder].insert(fi.fileName(), *it);
            if (const auto w = written_.constFind(it.key()); w != written_.constEnd())
                writtenByFolder[folder].insert(fi.fileName(), *w);
            if (const auto d = lostData_.constFind(it.key()); d != lostData_.constEnd())
                dataByFolder[folder].insert(fi.fileName(), *d);
        }
    }
    // A loss the change brings the entries of back comes after what its write does to the file.
    for (auto it = settled_.begin(); it != settled_.end(); ++it) {
        const QFileInfo fi(resolve(it.key()));
        if (ownDataFileName(fi.fileName()))
            byFolder[cleanFolder(fi.absolutePath())].insert(fi.fileName(), LeftBy::settled(*it));
    }
    for (auto it = lossCopies_.begin(); it != lossCopies_.end(); ++it) {
        const QFileInfo fi(resolve(it.key()));
        if (ownDataFileName(fi.fileName())) {
            const QString folder = cleanFolder(fi.absolutePath());
            copiesByFolder[folder].insert(fi.fileName(), *it);
            byFolder[folder];  // the record of its folder is looked at, whatever else changes there
        }
    }
    QHash<QString, QHash<QString, CarriedLoss>> takenByFolder;
    for (auto it = taken_.begin(); it != taken_.end(); ++it) {
        const QFileInfo fi(resolve(it.key()));
        if (ownDataFileName(fi.fileName())) {
            const QString folder = cleanFolder(fi.absolutePath());
            takenByFolder[folder].insert(fi.fileName(), *it);
            byFolder[folder];
        }
    }
    QHash<QString, BackupLines> backupByFolder;
    for (auto it = carried_.begin(); it != carried_.end(); ++it) {
        const QString folder = cleanFolder(resolve(it.key()));
        backupByFolder[folder].carried = it->losses;
        backupByFolder[folder].carriedAt = it->at;
        backupByFolder[folder].carriedStamps = it->stamps;
        backupByFolder[folder].carriedNaming = it->naming;
        byFolder[folder];
    }
    for (auto it = copiedAt_.begin(); it != copiedAt_.end(); ++it) {
        const QFileInfo fi(it.key());  // named as found: no look at the file
        const QString folder = cleanFolder(fi.absolutePath());
        std::pair<qint64, QByteArray> taken = *it;
        if (taken.second.isEmpty())
            taken.second = written_.contains(it.key()) ? written_.value(it.key()) : written_.value(resolve(it.key()));
        backupByFolder[folder].copiedAt.insert(fi.fileName(), taken);
        byFolder[folder];
    }
    // A copy a backup takes out of its folder is taken at no time there any more.
    for (auto it = leftEmpty_.begin(); it != leftEmpty_.end(); ++it)
        if (it->by == LeftBy::Writer::Removal) {
            const QFileInfo fi(it.key());
            if (const auto b = backupByFolder.find(cleanFolder(fi.absolutePath())); b != backupByFolder.end())
                b->takenOut << fi.fileName();
        }
    leftEmpty_.clear();
    written_.clear();
    lostData_.clear();
    settled_.clear();
    lossCopies_.clear();
    taken_.clear();
    carried_.clear();
    copiedAt_.clear();
    for (auto it = byFolder.begin(); it != byFolder.end(); ++it) {
        const RecordAfter after = leftEmptyAfter(it.key(), *it, writtenByFolder.value(it.key()), copiesByFolder.value(it.key()),
                                                 dataByFolder.value(it.key()), takenByFolder.value(it.key()),
                                                 backupByFolder.value(it.key()));
        // A record that cannot stand in its place (a folder there) knows nothing to keep, and holds
        // back only a change that would forget a loss; any other failure to stage it holds the
        // change back, so that no file is left held that holds nothing.
        if (after.text)
            if (FileError err = stage(leftEmptyRecord(it.key()), *after.text, AtLink::Replace);
                err && (after.keepsLoss || err.number != FileErr::NotAFile))
                return err;
        // What is entered into a lost file is kept beside it with the change; a loss the change
        // ends takes that copy with it.
        const QHash<QString, QByteArray> data = dataByFolder.value(it.key());
        for (auto s = after.since.begin(); s != after.since.end(); ++s)
            if (const auto d = data.constFind(s.key()); d != data.constEnd())
                if (FileError err = stage(*s, *d, AtLink::Replace))
                    return err;
        for (const QString& since : after.ended)
            if (standing(since))
                if (FileError err = stageRemoval(since))
                    return err;
        metLoss_ = metLoss_ || after.met;
    }
    leftEmpty_.clear();
    written_.clear();
    lostData_.clear();
    return {};
}

FileError StagedFiles::commit()
{
    // The record of the files the change leaves empty goes with it, whole or not at all.
    if (FileError err = stageLeftEmpty()) {
        discard();
        return err;
    }
    if (entries_.empty())
        return {};
    if (FileError left = AwayReads::writeRefusal()) {
        discard();
        return left;
    }
    // Every copy is on the disk before the journal names it.
    flushStaged(0);
    if (FileError err = flushFailed_) {
        discard();
        return err;
    }
    const QString folder = home_;
    const QString path = dataFile(folder, CommitJournalName);
    // An earlier change still waits for its recovery: its journal and kept files are all that
    // can finish or undo it, so nothing may write over them. Only the journal of a change that
    // stands, whose removal failed, is removed now.
    if (standing(path))
        if (FileError err = settleStandingJournal(path)) {
            discard();
            return err;
        }
    for (Entry& e : entries_)
        if (e.existed)
            if (FileError err = noteOld(e.target, e.link, digits_, &e.keep, &e.oldHash, &e.oldSize)) {
                discard();
                return err;
            }
    // The journal names every file of the set; it is flushed before the first rename.
    Journal j;
    j.what = what_;
    QStringList others;
    for (const Entry& e : entries_) {
        const QFileInfo t(e.target);
        j.entries.push_back({cleanFolder(t.absolutePath()), t.fileName(), QFileInfo(e.tmp).fileName(),
                             QFileInfo(e.keep).fileName(), e.hash, e.size, e.existed, e.oldHash, e.oldSize, e.removal,
                             e.link});
        if (j.entries.back().folder != folder && !others.contains(j.entries.back().folder))
            others << j.entries.back().folder;
    }
    journalText_ = journalText(j);
    if (const int err = writeJournalFile(path, journalText_)) {
        discard();
        return errorForErrno(err, path, QStringLiteral("write"));
    }
    journal_ = path;
    if (FileError f = syncFolder(folder, path)) {
        rollBack(f);
        return f;
    }
    // Each other folder gets the change's mark, a copy of the journal beside its copies, before
    // any file there is replaced: whatever path that folder is reached by later, a start that
    // finds the copies there knows them for a change that may need them.
    for (const QString& other : std::as_const(others)) {
        const QString mark = dataFile(other, changeMarkName(digits_));
        int err = injected("mark");
        if (!err)
            err = writeFlushed(mark, journalText_, digits_.left(TagDigits));
        if (!err)
            marks_ << mark;
        FileError f = err ? errorForErrno(err, mark, QStringLiteral("write")) : syncFolder(other, mark);
        if (f) {
            rollBack(f);
            return f;
        }
    }
    QStringList folders;
    // Each file's turn: a file that goes takes its kept name; an old file gets its kept name just
    // before the new content is renamed over it.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        int err = 0;
        bool gone = false;  // went meanwhile by another hand: nothing to keep or put back
        if (e.removal) {
            err = injected("remove");
            if (!err && ::rename(native(e.target).constData(), native(e.keep).constData()) != 0)
                gone = (err = errno) == ENOENT;
        } else {
            bool kept = false;
            if (e.existed)
                kept = (err = keepAtTurn(e.target, e.keep, e.link)) == 0;
            if (!err)
                err = injected("rename");
            if (!err && ::rename(native(e.tmp).constData(), native(e.target).constData()) != 0)
                err = errno;
            if (err && kept)  // the old file is still in place: its second name goes
                ::unlink(native(e.keep).constData());
        }
        if (gone) {
            e.keep.clear();
            noteGoneAtTurn(i);
            continue;
        }
        if (err) {
            FileError fail = errorForErrno(err, e.target, e.removal ? QStringLiteral("delete") : QStringLiteral("replace"));
            rollBack(fail);
            return fail;
        }
        e.tmp.clear();
        e.replaced = true;
        if (!folders.contains(folderOf(e.target)))
            folders << folderOf(e.target);
    }
    for (const QString& f : folders)
        if (FileError err = syncFolder(f, f)) {
            rollBack(err);
            return err;
        }
    for (Entry& e : entries_) {
        e.replaced = false;
        e.removal ? noteGone(e.target) : noteNamed(e.target);
        if (!e.removal)
            noteLinkReplaced(e.told);
    }
    // Every file is in place: from here on the change stands, whatever fails. The kept old files
    // go, then the marks, and the journal last: a stop before it leaves a journal that the next
    // start finds complete, never copies that no journal names.
    const QStringList done = targets();
    const QHash<QString, QByteArray> letGo = std::exchange(letGo_, {});
    discard();
    (void)clearJournal(std::exchange(journal_, QString()), done);
    keepLetGo(letGo);  // once the change stands: a stop before it keeps nothing, and the backup keeps its copy
    if (std::exchange(metLoss_, false))
        tellLossMet();
    return {};
}

} // namespace vemo::files
