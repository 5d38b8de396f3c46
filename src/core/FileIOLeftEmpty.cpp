#include "core/FileIO.h"
#include "core/FileIOInternal.h"
#include "core/LeftEmpty.h"
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vemo::files {

using namespace detail;

namespace {

// The record's form: a line of each name, saying whether the program left the file empty or
// removed it, found it missing and made it again empty, or found it missing or empty and wrote it
// since. The earlier forms named the files alone, or without the losses; an earlier version
// reading this form takes it for none it knows, and so accounts for nothing (it asks), rather
// than forget a loss. A version of this form that does not know a word passes its line over.
const QByteArray LeftEmptyHead = QByteArrayLiteral("VEMO LEFT EMPTY 3");
const QByteArray LeftEmptyHeadWithoutLosses = QByteArrayLiteral("VEMO LEFT EMPTY 2");
const QByteArray LeftEmptyHeadNamesOnly = QByteArrayLiteral("VEMO LEFT EMPTY 1");
const QByteArray EmptyWord = QByteArrayLiteral("empty ");
const QByteArray RemovedWord = QByteArrayLiteral("removed ");
const QByteArray LostMissingWord = QByteArrayLiteral("lost-missing ");
const QByteArray LostEmptyWord = QByteArrayLiteral("lost-empty ");
const QByteArray FoundMissingWord = QByteArrayLiteral("found-missing ");
// Of a lost file, what the program itself last left in it: "written <name> <length> <crc>" (0
// and 00000000 for nothing: missing or empty). A file found holding other data is the user's
// own copy put back (a sync finished): back, its loss settled. A loss without this line (an
// earlier version's record, or a write of the program's own not finished) is never taken as back.
// An earlier reader of this form passes the line over.
const QByteArray WrittenWord = QByteArrayLiteral("written ");
const QByteArray NothingWritten = QByteArrayLiteral("0 00000000");
// A loss a start or a selection found and told (the backup's copy holding data): "told <name>".
// Only such a loss is marked in the reports once the program writes into the file again; a file
// the program made anew with data (a first ledger) is noted as a loss too, and may be none.
const QByteArray ToldWord = QByteArrayLiteral("told ");
// An empty or missing file whose backup copy the user chose to keep at Backup all:
// "kept-empty <name>" or "kept-missing <name>", as the file stood then. The answer stands while the
// file stands so and the program writes nothing into it; an earlier reader passes the line over.
const QByteArray KeptEmptyWord = QByteArrayLiteral("kept-empty ");
const QByteArray KeptMissingWord = QByteArrayLiteral("kept-missing ");

// FoundMissing: found missing where the program did not remove it, and made again empty (a list
// opened at a start, a file the user said is new behind a link); not the program's own, and a
// loss found missing as soon as it is told or written.
enum class Left { Empty, Removed, LostMissing, LostEmpty, FoundMissing };
struct Record : QHash<QString, Left> {
    QHash<QString, QByteArray> written;  // of lost names: "<length> <crc>" (WrittenWord)
    QSet<QString> told;                  // of lost names: those told (ToldWord)
    QHash<QString, Left> kept;           // the backup's copy kept: Empty or Removed, as the file stood
};

bool isLoss(std::optional<Left> l) { return l == Left::LostMissing || l == Left::LostEmpty; }

const std::pair<QByteArray, Left> Words[] = {{EmptyWord, Left::Empty},
                                             {RemovedWord, Left::Removed},
                                             {LostMissingWord, Left::LostMissing},
                                             {LostEmptyWord, Left::LostEmpty},
                                             {FoundMissingWord, Left::FoundMissing}};

// The state a name of `folder` stands in now: missing, an empty file, or neither (holding data, a
// link, something else).
std::optional<Left> standsNow(const QString& folder, const QString& name)
{
    const QByteArray path = native(resolve(dataFile(folder, name)));
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT ? std::optional(Left::Removed) : std::nullopt;
    // Through a link of the user's, as the file it names.
    if (S_ISLNK(st.st_mode) && ::stat(path.constData(), &st) != 0)
        return std::nullopt;
    return S_ISREG(st.st_mode) && st.st_size == 0 ? std::optional(Left::Empty) : std::nullopt;
}

// The record of one folder as last read, by the look that found it: each write asks for it, and
// it changes seldom.
struct RecordRead {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    struct timespec modified {};
    Record names;
};

QMutex& readsLock()
{
    static QMutex m;
    return m;
}
QHash<QString, RecordRead>& reads()
{
    static QHash<QString, RecordRead> r;
    return r;
}

FileError writeRecord(const QString& folder, const Record& names);

// The names the record of `folder` holds; none where it is not there, is no file of ours (a link
// or the like in its place), or cannot be read. A name of the earlier form, which did not say
// which, is taken as the file stands when it is first read: removed where it is missing, left
// empty where it is empty, and no more where it holds data. The record is written anew in this
// form at once, so that a file it named holding data, cut outside later, is not taken for the
// program's emptying at a later start.
Record readRecord(const QString& folder)
{
    const QString path = leftEmptyRecord(folder);
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    {
        QMutexLocker lock(&readsLock());
        const auto it = reads().constFind(folder);
        if (it != reads().constEnd() && it->dev == st.st_dev && it->ino == st.st_ino && it->size == st.st_size
            && it->modified.tv_sec == st.st_mtim.tv_sec && it->modified.tv_nsec == st.st_mtim.tv_nsec)
            return it->names;
    }
    ReadFile f;
    QByteArray text;
    if (f.openLooked(path, false) || f.readRest(text))
        return {};
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty()
        || (lines.front() != LeftEmptyHead && lines.front() != LeftEmptyHeadWithoutLosses
            && lines.front() != LeftEmptyHeadNamesOnly))
        return {};  // of a form this version does not write: it accounts for nothing
    const bool namesOnly = lines.front() == LeftEmptyHeadNamesOnly;
    Record names;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (namesOnly) {
            if (const QString name = QString::fromUtf8(line); ownDataFileName(name))
                if (const std::optional<Left> now = standsNow(folder, name))
                    names.insert(name, *now);
            continue;
        }
        for (const auto& [word, left] : Words)
            if (line.startsWith(word))
                if (const QString name = QString::fromUtf8(line.mid(word.size())); ownDataFileName(name))
                    names.insert(name, left);
        for (const auto& [word, left] : {std::pair{KeptEmptyWord, Left::Empty}, std::pair{KeptMissingWord, Left::Removed}})
            if (line.startsWith(word))
                if (const QString name = QString::fromUtf8(line.mid(word.size())); ownDataFileName(name))
                    names.kept.insert(name, left);
        if (line.startsWith(ToldWord))
            if (const QString name = QString::fromUtf8(line.mid(ToldWord.size())); ownDataFileName(name))
                names.told << name;
        if (line.startsWith(WrittenWord))
            if (const QList<QByteArray> parts = line.mid(WrittenWord.size()).split(' '); parts.size() == 3)
                if (const QString name = QString::fromUtf8(parts[0]); ownDataFileName(name))
                    names.written.insert(name, parts[1] + ' ' + parts[2]);
    }
    // A stamp of a name that is no loss says nothing.
    for (auto it = names.told.begin(); it != names.told.end();)
        it = isLoss(names.contains(*it) ? std::optional(names.value(*it)) : std::nullopt) ? std::next(it) : names.told.erase(it);
    for (auto it = names.written.begin(); it != names.written.end();)
        it = isLoss(names.contains(it.key()) ? std::optional(names.value(it.key())) : std::nullopt) ? std::next(it)
                                                                                                   : names.written.erase(it);
    if (namesOnly)
        (void)writeRecord(folder, names);  // a failure leaves the earlier form, read so again
    QMutexLocker lock(&readsLock());
    reads().insert(folder, {st.st_dev, st.st_ino, st.st_size, st.st_mtim, names});
    return names;
}

QByteArray recordText(const Record& names)
{
    QStringList sorted(names.keyBegin(), names.keyEnd());
    std::sort(sorted.begin(), sorted.end());
    QByteArray text = LeftEmptyHead + '\n';
    for (const QString& name : std::as_const(sorted))
        for (const auto& [word, left] : Words)
            if (names.value(name) == left)
                text += word + name.toUtf8() + '\n';
    for (const QString& name : std::as_const(sorted))
        if (isLoss(names.value(name)) && names.written.contains(name))
            text += WrittenWord + name.toUtf8() + ' ' + names.written.value(name) + '\n';
    for (const QString& name : std::as_const(sorted))
        if (isLoss(names.value(name)) && names.told.contains(name))
            text += ToldWord + name.toUtf8() + '\n';
    QStringList kept(names.kept.keyBegin(), names.kept.keyEnd());
    std::sort(kept.begin(), kept.end());
    for (const QString& name : std::as_const(kept))
        text += (names.kept.value(name) == Left::Removed ? KeptMissingWord : KeptEmptyWord) + name.toUtf8() + '\n';
    return text;
}

// The record of `folder` written anew, flushed; the failure (see noteFilling).
FileError writeRecord(const QString& folder, const Record& names)
{
    const QString path = leftEmptyRecord(folder);
    // A record that a change left unfinished names waits for the start that settles it.
    if (FileError refused = pendingRefusal(path))
        return refused;
    if (const int e = writeFlushed(path, recordText(names)))
        return errorForErrno(e, path, QStringLiteral("write"));
    noteNamed(path);
    if (const int e = flushFolder(folder))
        return errorForErrno(e, path, QStringLiteral("write"));
    return {};
}

// What the record says of a name once the program's write `how` is done: only what the program
// emptied or removed itself is its own. A file made again where it was missing stays its own
// only where the program removed it, and is noted as found missing otherwise; one written empty
// over an empty one stays as it was. Data written where the file was missing or empty otherwise
// is a loss (found missing where it was noted so); a loss stays whatever is written after, till a
// copy brings the file in, the program removes it, or it is answered for.
std::optional<Left> leftAfter(std::optional<Left> before, LeftBy how)
{
    const bool lost = isLoss(before);
    const bool foundMissing = before == Left::FoundMissing;
    switch (how) {
    case LeftBy::Filled: return lost ? before : std::nullopt;
    case LeftBy::FilledAnew: return lost ? before : before == Left::Removed ? std::nullopt : std::optional(Left::LostMissing);
    case LeftBy::FilledOverEmpty:
        return lost           ? before
            : foundMissing    ? std::optional(Left::LostMissing)
            : before == Left::Empty || before == Left::Removed ? std::nullopt
                                                               : std::optional(Left::LostEmpty);
    case LeftBy::Emptied: return lost ? before : Left::Empty;
    case LeftBy::MadeAnew:
        return lost || foundMissing ? before : before == Left::Removed ? std::optional(Left::Empty) : std::optional(Left::FoundMissing);
    case LeftBy::AlreadyEmpty: return lost || foundMissing || before == Left::Empty ? before : std::nullopt;
    case LeftBy::Copied: return std::nullopt;
    case LeftBy::CopiedAnew: return before == Left::Removed ? std::optional(Left::Empty) : std::nullopt;
    case LeftBy::CopiedOverEmpty: return before == Left::Empty ? before : std::nullopt;
    case LeftBy::Removed: return Left::Removed;
    case LeftBy::Settled: return lost || foundMissing ? std::nullopt : before;
    }
    return std::nullopt;
}

// `changes` applied to `names`: whether any changed.
bool apply(Record& names, const QHash<QString, LeftBy>& changes)
{
    bool changed = false;
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (!ownDataFileName(it.key()))
            continue;
        // Whatever the program does with the file, a choice made of it as it stood is made again.
        changed = names.kept.remove(it.key()) > 0 || changed;
        const auto at = names.constFind(it.key());
        const std::optional<Left> before = at == names.constEnd() ? std::nullopt : std::optional(*at);
        const std::optional<Left> after = leftAfter(before, it.value());
        // Of a loss that stays, what the program leaves in it: nothing where the write leaves it
        // empty; not known where it leaves data, till the write stands (noteWrittenLost).
        if (isLoss(after)) {
            const LeftBy how = it.value();
            const bool leavesEmpty = how == LeftBy::Emptied || how == LeftBy::MadeAnew || how == LeftBy::AlreadyEmpty
                || how == LeftBy::CopiedAnew || how == LeftBy::CopiedOverEmpty;
            const auto stamp = names.written.constFind(it.key());
            if (leavesEmpty && (stamp == names.written.constEnd() || *stamp != NothingWritten)) {
                names.written.insert(it.key(), NothingWritten);
                changed = true;
            } else if (!leavesEmpty && stamp != names.written.constEnd()) {
                names.written.remove(it.key());
                changed = true;
            }
        } else {
            changed = names.written.remove(it.key()) > 0 || changed;
            changed = names.told.remove(it.key()) || changed;
        }
        if (after == before)
            continue;
        changed = true;
        if (after)
            names.insert(it.key(), *after);
        else
            names.remove(it.key());
    }
    return changed;
}

// The checksum of a file as last looked at, by its state then: a report's many looks at a lost
// file the program wrote read it once.
QByteArray crcOf(const QString& path, const struct stat& st, qint64* size)
{
    struct Known {
        dev_t dev;
        ino_t ino;
        off_t size;
        struct timespec modified;
        QByteArray crc;
    };
    static QMutex lock;
    static QHash<QString, Known> known;
    {
        QMutexLocker l(&lock);
        const auto it = known.constFind(path);
        if (it != known.constEnd() && it->dev == st.st_dev && it->ino == st.st_ino && it->size == st.st_size
            && it->modified.tv_sec == st.st_mtim.tv_sec && it->modified.tv_nsec == st.st_mtim.tv_nsec) {
            *size = qint64(it->size);
            return it->crc;
        }
    }
    const QByteArray crc = contentCrc(path, size);
    if (!crc.isEmpty() && *size == qint64(st.st_size)) {
        QMutexLocker l(&lock);
        if (known.size() > 256)
            known.clear();
        known.insert(path, {st.st_dev, st.st_ino, st.st_size, st.st_mtim, crc});
    }
    return crc;
}

// Whether the lost `name` of `folder` holds data now that the program did not leave in it: the
// user's own copy put back, a sync finished. Only where the record knows what the program last
// left there. Through the user's link, the file it reaches is looked at, as its writes stamp it
// (noteWrittenLost); a link that reaches nothing is not back.
bool putBack(const QString& folder, const QString& name, const Record& names)
{
    const auto stamp = names.written.constFind(name);
    if (stamp == names.written.constEnd() || !isLoss(names.value(name)))
        return false;
    QString path = resolve(dataFile(folder, name));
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
    const QList<QByteArray> parts = stamp->split(' ');
    if (parts.size() != 2)
        return false;
    if (parts[0].toLongLong() != qint64(st.st_size))
        return true;
    qint64 size = -1;
    const QByteArray crc = crcOf(path, st, &size);
    return !crc.isEmpty() && (size != qint64(st.st_size) || crc != parts[1]);
}

// The record of `folder` with each lost file found put back settled (written so where any was), and
// each loss without a stamp whose file holds nothing now stamped so: whatever the program wrote
// into it is gone, so data found there later is not the program's.
Record readSettled(const QString& folder)
{
    Record names = readRecord(folder);
    QHash<QString, LeftBy> back;
    bool stamped = false;
    for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
        if (!isLoss(it.value()))
            continue;
        if (putBack(folder, it.key(), names))
            back.insert(it.key(), LeftBy::Settled);
        else if (!names.written.contains(it.key()) && standsNow(folder, it.key()))
            stamped = true;
    }
    if (stamped)
        for (auto it = names.constBegin(); it != names.constEnd(); ++it)
            if (isLoss(it.value()) && !names.written.contains(it.key()) && standsNow(folder, it.key()))
                names.written.insert(it.key(), NothingWritten);
    if (apply(names, back) || stamped)
        (void)writeRecord(folder, names);  // not kept: looked at again
    return names;
}

// The change to one name of the record of the folder `path` lies in. Where it notes a loss, a
// record that cannot be written is the error.
FileError noteName(const QString& path, LeftBy how)
{
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    if (!ownDataFileName(name))
        return {};
    const QString folder = cleanFolder(fi.absolutePath());
    Record names = readRecord(folder);
    const auto leftOf = [&names, &name] { return names.contains(name) ? std::optional(names.value(name)) : std::nullopt; };
    // A lost file the user put back is back before the program writes into it: what is written
    // now is written into the user's copy, no loss.
    const bool back = putBack(folder, name, names) && apply(names, {{name, LeftBy::Settled}});
    const bool lostBefore = isLoss(leftOf());
    const bool stampedBefore = names.written.contains(name);
    if (!apply(names, {{name, how}}) && !back)
        return {};
    const FileError err = writeRecord(folder, names);
    // A loss noted now, or the stamp of a lost file about to be written over, that cannot be kept:
    // the write would forget the loss, or take the program's own data for the user's copy.
    return isLoss(leftOf()) && (!lostBefore || (stampedBefore && !names.written.contains(name))) ? err : FileError{};
}

thread_local int madeByProgram = 0;
thread_local int copiedIn = 0;

} // namespace

bool ownDataFileName(const QString& name)
{
    static const QRegularExpression form(
        QStringLiteral("^(DORI\\d+\\.(EQY|DIV|OPT|DEP|PRO|BNK|SRN|ADJ)|BANK\\d+\\.(B\\d+|DAT)|HIN\\d+\\.DAT|PFHEAD\\.JUV|"
                       "JUV\\.INI|BANKLIST\\.DAT|ASXCODES\\.(LST|DAT)|MISCODES\\.DAT|INDCLASS\\.DAT|REPGROUP\\.DAT|"
                       "BROKERS\\.DAT|INDEXNOS\\.DAT|VEMONAME\\.(MAS|IDX)|STATICMV\\.DAT)$"),
        QRegularExpression::CaseInsensitiveOption);
    return form.match(name).hasMatch();
}

QSet<QString> leftEmptyByProgram(const QString& folder)
{
    // Only a name that stands as the program left it: one emptied and since deleted outside, or
    // removed and since made again outside, is not accounted for.
    const QString f = cleanFolder(folder);
    const Record names = readRecord(f);
    QSet<QString> out;
    for (auto it = names.begin(); it != names.end(); ++it)
        if (!isLoss(it.value()) && standsNow(f, it.key()) == it.value())
            out << it.key();
    return out;
}

QHash<QString, Loss> lossesIn(const QString& folder)
{
    const Record names = readSettled(cleanFolder(folder));
    QHash<QString, Loss> out;
    for (auto it = names.begin(); it != names.end(); ++it)
        if (isLoss(it.value()))
            out.insert(it.key(), it.value() == Left::LostMissing ? Loss::Missing : Loss::Empty);
    return out;
}

namespace {
// The loss `path` stands in now, where the record does not account for it: none where the record
// notes one already (`noted`), or the file holds data, or the program removed or emptied it. One
// the record shows found missing and made again is found missing still.
std::optional<Left> lossNow(const QString& path, bool* noted)
{
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    *noted = false;
    if (!ownDataFileName(name))
        return std::nullopt;
    const QString folder = cleanFolder(fi.absolutePath());
    const Record names = readSettled(folder);
    const std::optional<Left> before = names.contains(name) ? std::optional(names.value(name)) : std::nullopt;
    if ((*noted = isLoss(before)))
        return std::nullopt;
    const std::optional<Left> now = standsNow(folder, name);
    if (!now || before == Left::Removed || before == now)
        return std::nullopt;
    return now == Left::Removed || before == Left::FoundMissing ? Left::LostMissing : Left::LostEmpty;
}
} // namespace

bool foundLost(const QString& path)
{
    bool noted = false;
    return lossNow(path, &noted) || noted;
}

std::optional<Loss> noteFoundLost(const QString& path)
{
    bool noted = false;
    const std::optional<Left> loss = lossNow(path, &noted);
    const QFileInfo fi(path);
    const QString folder = cleanFolder(fi.absolutePath());
    if (!loss) {
        // Noted by a write (a file made anew with data) and never told: told once, where it holds
        // nothing now.
        if (!noted)
            return std::nullopt;
        Record names = readRecord(folder);
        const QString name = fi.fileName();
        if (names.told.contains(name) || !standsNow(folder, name))
            return std::nullopt;
        names.told << name;
        names.written.insert(name, NothingWritten);
        (void)writeRecord(folder, names);
        return names.value(name) == Left::LostMissing ? Loss::Missing : Loss::Empty;
    }
    Record names = readRecord(folder);
    names.insert(fi.fileName(), *loss);
    names.written.insert(fi.fileName(), NothingWritten);  // found holding nothing
    names.told << fi.fileName();
    (void)writeRecord(folder, names);  // not kept: found and told again
    return loss == Left::LostMissing ? Loss::Missing : Loss::Empty;
}

namespace {
// Of a loss the record notes and a start or a selection told: whether the file holds nothing now
// (missing or empty); nullopt where `path` is no such loss. Its folder and name in `folder`, `name`.
std::optional<bool> toldLossHoldsNothing(const QString& path, QString* folder, QString* name)
{
    const QFileInfo fi(path);
    *name = fi.fileName();
    if (!ownDataFileName(*name) || !lostNamed(path))
        return std::nullopt;
    *folder = cleanFolder(fi.absolutePath());
    const Record names = readRecord(*folder);
    const auto at = names.constFind(*name);
    if (at == names.constEnd() || !isLoss(*at) || !names.told.contains(*name))
        return std::nullopt;
    return standsNow(*folder, *name).has_value();
}
} // namespace

bool lostHoldingNothing(const QString& path)
{
    QString folder, name;
    return toldLossHoldsNothing(path, &folder, &name).value_or(false);
}

bool lostWrittenSince(const QString& path)
{
    QString folder, name;
    if (toldLossHoldsNothing(path, &folder, &name) != false)
        return false;
    const Record names = readSettled(folder);  // the user's copy put back is back
    const auto at = names.constFind(name);
    return at != names.constEnd() && isLoss(*at) && names.told.contains(name);
}

void settleLosses(const QString& folder, const QStringList& names)
{
    QSet<QString> given;
    for (const QString& name : names)
        given << name.toCaseFolded();
    const QString f = cleanFolder(folder);
    Record record = readRecord(f);
    // By name in any letter case: a copy names the file as the folder's listing spells it.
    QHash<QString, LeftBy> changes;
    for (auto it = record.begin(); it != record.end(); ++it)
        if ((isLoss(it.value()) || it.value() == Left::FoundMissing) && given.contains(it.key().toCaseFolded()))
            changes.insert(it.key(), LeftBy::Settled);
    if (apply(record, changes))
        (void)writeRecord(f, record);  // kept: asked again
}

void keepBackupsCopies(const QString& folder, const QStringList& names)
{
    const QString f = cleanFolder(folder);
    Record record = readRecord(f);
    bool changed = false;
    for (const QString& name : names) {
        if (!ownDataFileName(name))
            continue;
        const std::optional<Left> now = standsNow(f, name);
        if (now && record.kept.value(name, Left::FoundMissing) != *now) {
            record.kept.insert(name, *now);
            changed = true;
        }
    }
    if (changed)
        (void)writeRecord(f, record);  // not kept: asked again
}

QSet<QString> keptBackupsCopies(const QString& folder)
{
    const QString f = cleanFolder(folder);
    const Record record = readRecord(f);
    QSet<QString> out;
    for (auto it = record.kept.begin(); it != record.kept.end(); ++it)
        if (standsNow(f, it.key()) == it.value())
            out << it.key();
    return out;
}

MadeByProgram::MadeByProgram() { ++madeByProgram; }
MadeByProgram::~MadeByProgram() { --madeByProgram; }
bool MadeByProgram::active() { return madeByProgram > 0; }

CopiedIn::CopiedIn() { ++copiedIn; }
CopiedIn::~CopiedIn() { --copiedIn; }
bool CopiedIn::active() { return copiedIn > 0; }

namespace detail {

QString leftEmptyRecord(const QString& folder) { return dataFile(folder, LeftEmptyRecordName); }

LeftBy writeOf(const QString& path, bool empty, const QString& reached)
{
    // Only the program's own data files are recorded: no other is looked at.
    if (!ownDataFileName(QFileInfo(path).fileName()))
        return empty ? LeftBy::Emptied : LeftBy::Filled;
    const bool copy = CopiedIn::active();
    if (MadeByProgram::active())
        return empty ? LeftBy::Emptied : copy ? LeftBy::Copied : LeftBy::Filled;
    // Through the user's link, the file it reaches is what the write finds; a link in the place
    // itself (replaced by name) holds data as far as the record goes.
    const QString looked = reached.isEmpty() ? path : reached;
    enum { Missing, Empty, Data } found = Data;
    struct stat st {};
    if (::lstat(native(looked).constData(), &st) != 0)
        found = errno == ENOENT ? Missing : Data;
    else if (S_ISREG(st.st_mode) && st.st_size == 0)
        found = Empty;
    switch (found) {
    case Missing: return copy ? (empty ? LeftBy::CopiedAnew : LeftBy::Copied) : (empty ? LeftBy::MadeAnew : LeftBy::FilledAnew);
    case Empty: return copy ? (empty ? LeftBy::CopiedOverEmpty : LeftBy::Copied) : (empty ? LeftBy::AlreadyEmpty : LeftBy::FilledOverEmpty);
    case Data: break;
    }
    return empty ? LeftBy::Emptied : copy ? LeftBy::Copied : LeftBy::Filled;
}

FileError noteFilling(const QString& path, LeftBy how) { return noteName(path, how); }

void noteLeftEmpty(const QString& path, LeftBy how) { (void)noteName(path, how); }

std::optional<QByteArray> leftEmptyAfter(const QString& folder, const QHash<QString, LeftBy>& changes)
{
    return leftEmptyAfter(folder, changes, {});
}

std::optional<QByteArray> leftEmptyAfter(const QString& folder, const QHash<QString, LeftBy>& changes,
                                         const QHash<QString, QByteArray>& written)
{
    const QString f = cleanFolder(folder);
    Record names = readRecord(f);
    // A lost file the user put back is back before the change writes it.
    QHash<QString, LeftBy> back;
    for (auto it = changes.begin(); it != changes.end(); ++it)
        if (putBack(f, it.key(), names))
            back.insert(it.key(), LeftBy::Settled);
    bool changed = apply(names, back);
    changed = apply(names, changes) || changed;
    // What the change leaves in a file still lost is the program's own, stamped with it.
    for (auto it = written.begin(); it != written.end(); ++it)
        if (isLoss(names.contains(it.key()) ? std::optional(names.value(it.key())) : std::nullopt)
            && names.written.value(it.key()) != *it) {
            names.written.insert(it.key(), *it);
            changed = true;
        }
    if (!changed)
        return std::nullopt;
    return recordText(names);
}

QSet<QString> recordLosses(const QString& folder)
{
    const Record names = readRecord(cleanFolder(folder));
    QSet<QString> out;
    for (auto it = names.constBegin(); it != names.constEnd(); ++it)
        if (isLoss(it.value()))
            out << it.key().toCaseFolded();
    return out;
}

QByteArray writtenStamp(qint64 size, const QByteArray& crc)
{
    return size == 0 ? NothingWritten : QByteArray::number(size) + ' ' + crc;
}

void noteWrittenLost(const QString& path, const QString& reached)
{
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    if (!ownDataFileName(name))
        return;
    const QString folder = cleanFolder(fi.absolutePath());
    Record names = readRecord(folder);
    if (!isLoss(names.contains(name) ? std::optional(names.value(name)) : std::nullopt) || names.written.contains(name))
        return;
    qint64 size = -1;
    const QByteArray crc = contentCrc(reached.isEmpty() ? resolve(path) : reached, &size);
    if (crc.isEmpty())
        return;  // not known: never taken as put back
    names.written.insert(name, writtenStamp(size, crc));
    (void)writeRecord(folder, names);  // not kept: not known, the loss stays
}

} // namespace detail

} // namespace vemo::files
