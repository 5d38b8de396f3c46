// Links that lead into a folder that is away, and the notes of what a command's reads left out
// behind them.
#include "core/FileIO.h"
#include "core/FileIOInternal.h"
#include "core/LinksAwayQuestion.h"
#include "core/LeftEmpty.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <utility>

namespace vemo::files {

using namespace detail;

namespace detail {

QString awayEnd(const QString& path, bool* throughLink, bool* empty, bool* notInFolder)
{
    constexpr int MaxHops = 40;  // as the system's own limit
    if (throughLink)
        *throughLink = false;
    if (empty)
        *empty = false;
    if (notInFolder)
        *notInFolder = false;
    QStringList rest = QFileInfo(path).absoluteFilePath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString at = QStringLiteral("/");
    bool linked = false;
    // Whether the file's own place (the last part of `path`) has been met, and was a link.
    bool ownMet = false, ownLink = false;
    for (int hops = 0; !rest.isEmpty();) {
        const QString part = rest.takeFirst();
        const bool own = !ownMet && rest.isEmpty();
        ownMet = ownMet || own;
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {  // `at` holds no link: its parent is its folder
            at = QFileInfo(at).path();
            continue;
        }
        const QString next = dataFile(at, part);
        struct stat st {};
        if (::lstat(native(next).constData(), &st) != 0) {
            const int err = errno;
            // The file itself not there: one not made yet, unless it is behind the user's link in
            // its own place. The user put the link there for a file kept elsewhere: a folder
            // that holds nothing at all is a mount point with nothing mounted, and one that holds
            // other files is still being filled (a sync) or lacks what another computer holds.
            // Either way the file is still to come, and never taken for one not made yet. Only
            // then is the folder looked into, for the words: a file that is simply missing costs
            // no listing.
            const bool last = rest.isEmpty();
            if (last ? err != ENOENT || !ownLink : err != ENOENT && err != EACCES)
                return {};
            const bool holdsNone = last && holdsNothing(at);
            if (throughLink)
                *throughLink = linked;
            if (empty)
                *empty = holdsNone;
            if (notInFolder)
                *notInFolder = last && !holdsNone;
            return QDir::cleanPath(last ? next : dataFile(next, rest.join(QLatin1Char('/'))));
        }
        if (S_ISLNK(st.st_mode)) {
            const std::optional<QByteArray> text = linkText(next);
            if (++hops > MaxHops || !text || text->isEmpty())
                return {};
            linked = true;
            ownLink = ownLink || own;
            const QString named = QFile::decodeName(*text);
            if (named.startsWith(QLatin1Char('/')))
                at = QStringLiteral("/");
            rest = named.split(QLatin1Char('/'), Qt::SkipEmptyParts) + rest;
            continue;
        }
        if (!rest.isEmpty() && !S_ISDIR(st.st_mode))
            return {};
        at = next;
    }
    return {};
}

} // namespace detail

namespace {
// `p` as named, its letter case resolved already.
std::optional<LinkAway> awayAsNamed(const QString& p)
{
    bool throughLink = false, empty = false, notInFolder = false;
    const QString file = awayEnd(p, &throughLink, &empty, &notInFolder);
    // A folder of the program's own that is not there is no link of the user's: its own
    // message tells it.
    if (file.isEmpty() || !throughLink)
        return std::nullopt;
    // A link that names a file the program holds under another name (another portfolio's, not
    // made yet) is no way to a file of the user's: a save replaces it by name, and until then it
    // holds nothing.
    if (notInFolder && heldUnderAnotherName(p, file))
        return std::nullopt;
    // A folder that is there without the file is taken for one away only behind the user's link
    // in the file's own place (awayEnd looks no further): a data folder that is itself a link to
    // a new, empty folder fills as any other.
    return LinkAway{p, file, folderOf(file), empty, notInFolder};
}
} // namespace

std::optional<LinkAway> linkAway(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return awayAsNamed(resolve(path));
}

namespace {
// awayAsNamed, or a file not there that a code change is still owed to: left out the same way.
std::optional<LinkAway> awayOrOwed(const QString& p)
{
    if (std::optional<LinkAway> l = awayAsNamed(p))
        return l;
    if (owedAway(p)) {
        // Lost, it waits for the entries it lacks, as any loss does: told so, with its copy.
        if (std::optional<LinkAway> lost = lostLeftOut(p))
            return lost;
        return LinkAway{p, p, QString(), false, false, true};
    }
    return std::nullopt;
}
} // namespace

namespace {
// The lost files of every LettingGo living on this thread, each once for each that holds it.
thread_local QStringList lettingGo;
} // namespace

LettingGo::~LettingGo()
{
    for (const QString& p : std::as_const(paths_))
        lettingGo.removeOne(p);
}

void LettingGo::add(const QStringList& paths)
{
    for (const QString& p : paths) {
        paths_ << QDir::cleanPath(p);
        lettingGo << QDir::cleanPath(p);
    }
}

bool LettingGo::holds(const QString& path)
{
    return !lettingGo.isEmpty() && lettingGo.contains(QDir::cleanPath(path), Qt::CaseInsensitive);
}

namespace detail {
std::optional<LinkAway> lostLeftOut(const QString& path, bool* writtenSince, qint64 size)
{
    if (writtenSince)
        *writtenSince = false;
    if (LettingGo::holds(path))
        return std::nullopt;
    // The record is looked at first: a file it does not know is read as it is, at no further cost;
    // nor is one it knows held that the reader found holding data.
    const std::optional<bool> lostNoted = lostNamedState(path);
    if (!lostNoted || (!*lostNoted && size > 0))
        return std::nullopt;
    const std::optional<LostFile> loss = lossOf(path);
    if (!loss)
        return std::nullopt;
    // A settings file lost is read as it stands: it holds no entries a total would leave out, its
    // readers mark what they take from it (the dividend headings), and its loss is told by the
    // notice of losses, never as a file a window leaves out.
    if (const DataFileKind* k = DataFileKindOf(QFileInfo(path).fileName()); k && k->form == DataEntries::Settings)
        return std::nullopt;
    if (!loss->holdsNothing) {
        if (writtenSince)
            *writtenSince = loss->writtenSince;
        return std::nullopt;
    }
    LinkAway l{path, path, QString()};
    l.lost = true;
    l.copy = loss->copy;
    struct stat st {};
    l.emptyFile = ::stat(native(path).constData(), &st) == 0;
    return l;
}
} // namespace detail

std::optional<LinkAway> leftOutFile(const QString& path)
{
    if (path.trimmed().isEmpty())
        return std::nullopt;
    const QString p = resolve(path);
    if (std::optional<LinkAway> l = awayOrOwed(p))
        return l;
    if (!owedAway(p))
        return lostLeftOut(p);  // no change owed to it: read as it is, unless lost
    // It stands and is owed a change: the guard makes it now, or notes why it cannot.
    AwayReads asked;
    const FileError e = owedChangeCheck(p);
    std::vector<LinkAway> noted = asked.take();
    if (e.number != FileErr::LeftOut || noted.empty())
        return e ? std::nullopt : lostLeftOut(p);
    return std::move(noted.front());
}

FileError unreadBehindLink(const QString& path)
{
    if (path.isEmpty())
        return {};
    const std::optional<LinkAway> l = awayOrOwed(path);
    if (!l)
        return {};
    AwayReads::forget(l->link);
    return UnreadBehindLink(*l);
}

std::optional<LinkAway> linkAwayAtName(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QString p = resolve(path);
    struct stat st {};
    if (::lstat(native(p).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return std::nullopt;
    return awayAsNamed(p);
}

std::vector<LinkAway> linksAway(const QStringList& folders)
{
    const EmptyLooks looks;  // many links into one folder away: it is listed once
    std::vector<LinkAway> out;
    QStringList seen;
    for (const QString& given : folders) {
        if (given.trimmed().isEmpty())
            continue;
        const QString folder = cleanFolder(resolve(given.trimmed()));
        if (seen.contains(folder))
            continue;
        seen << folder;
        QStringList names = folderEntries(folder);
        std::sort(names.begin(), names.end());
        for (const QString& name : std::as_const(names)) {
            const QString entry = dataFile(folder, name);
            struct stat st {};
            // Only a link can lead away; a folder of links is not gone into.
            if (::lstat(native(entry).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
                continue;
            if (std::optional<LinkAway> l = linkAway(entry))
                out.push_back(std::move(*l));
        }
    }
    return out;
}

QStringList awayFolders(const std::vector<LinkAway>& links)
{
    QStringList out;
    for (const LinkAway& l : links)
        if (!l.owed && !l.lost && !out.contains(l.folder))
            out << l.folder;
    return out;
}

bool folderShowsNothing(const QString& folder) { return QFileInfo(folder).isDir() && detail::holdsNothing(folder); }

namespace {
thread_local AwayReads* innermostAwayReads = nullptr;
} // namespace

AwayReads::AwayReads(Mode mode)
    : outer_(innermostAwayReads), looks_(std::make_unique<EmptyLooks>()), mode_(mode)
{
    innermostAwayReads = this;
}

AwayReads::~AwayReads()
{
    innermostAwayReads = outer_;
    if (outer_) {
        outer_->lossMet_ = outer_->lossMet_ || lossMet_;
        for (const LinkAway& l : noted_)
            outer_->note(l);
        for (const LinkAway& l : since_)
            noteWrittenSince(l);
    } else if (lossMet_) {
        tellLossMet();
    }
}

void AwayReads::noteLossMet()
{
    if (innermostAwayReads)
        innermostAwayReads->lossMet_ = true;
}

void AwayReads::noteWrittenSince(const LinkAway& l)
{
    AwayReads* r = innermostAwayReads;
    if (r && std::none_of(r->since_.begin(), r->since_.end(), [&l](const LinkAway& n) { return n.link == l.link; }))
        r->since_.push_back(l);
}

std::vector<LinkAway> AwayReads::takeWrittenSince() { return std::exchange(since_, {}); }

std::vector<LinkAway> AwayReads::take() { return std::exchange(noted_, {}); }

bool AwayReads::gathering() { return innermostAwayReads != nullptr; }

void AwayReads::note(const LinkAway& l)
{
    if (std::none_of(noted_.begin(), noted_.end(), [&l](const LinkAway& n) { return n.link == l.link; }))
        noted_.push_back(l);
}

void AwayReads::noteMissing(const QString& path)
{
    // Nothing is looked at while no command asks: a missing file costs readers nothing more.
    if (!innermostAwayReads || path.isEmpty())
        return;
    // Taken as the reader named it (its letter case resolved already): no folder is read again.
    if (std::optional<LinkAway> l = awayOrOwed(path))
        innermostAwayReads->note(*l);
    else if (std::optional<LinkAway> lost = lostLeftOut(path))
        innermostAwayReads->note(*lost);
}

void AwayReads::noteLeftOut(const LinkAway& l)
{
    if (innermostAwayReads && !l.link.isEmpty())
        innermostAwayReads->note(l);
}

bool AwayReads::isNoted(const QString& path)
{
    if (!innermostAwayReads || path.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(path);
    const std::vector<LinkAway>& n = innermostAwayReads->noted_;
    // A lost file written since is read: noted for the marks, never left out.
    return std::any_of(n.begin(), n.end(), [&clean](const LinkAway& l) {
        return !l.writtenSince && QDir::cleanPath(l.link).compare(clean, Qt::CaseInsensitive) == 0;
    });
}

void AwayReads::forget(const QString& link)
{
    if (!innermostAwayReads || link.isEmpty())
        return;
    const QString clean = QDir::cleanPath(link);
    std::erase_if(innermostAwayReads->noted_, [&clean](const LinkAway& l) {
        return QDir::cleanPath(l.link).compare(clean, Qt::CaseInsensitive) == 0;
    });
}

bool AwayReads::anyNoted()
{
    // Headings not read leave no file's data out of a total.
    return innermostAwayReads
        && (!innermostAwayReads->noted_.empty()
            || std::any_of(innermostAwayReads->since_.begin(), innermostAwayReads->since_.end(),
                           [](const LinkAway& l) { return !l.divHeadings; }));
}

FileError AwayReads::writeRefusal()
{
    // What the ones inside a command that refuses writes noted counts for it as well: they hand
    // it over only as they end.
    std::vector<LinkAway> left;
    for (const AwayReads* r = innermostAwayReads; r; r = r->outer_) {
        // A lost file refuses nothing: what is written into it is kept as a loss (LeftEmpty.h).
        for (const LinkAway& l : r->noted_)
            if (!l.lost && std::none_of(left.begin(), left.end(), [&l](const LinkAway& n) { return n.link == l.link; }))
                left.push_back(l);
        if (r->mode_ != Gather && !left.empty())
            return LeftOutError(left);
        if (r->mode_ == RefuseOwnWrites)
            break;
    }
    return {};
}

void lookAtReads(const QStringList& paths)
{
    if (!AwayReads::gathering())
        return;
    for (const QString& p : paths)
        if (!p.trimmed().isEmpty())
            (void)exists(p);
}

} // namespace vemo::files
