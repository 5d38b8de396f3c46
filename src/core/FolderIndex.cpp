#include "core/FolderIndex.h"
#include "core/FileIO.h"
#include "core/FileIOInternal.h"
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <sys/stat.h>

namespace vemo::files {

FolderNames::FolderNames(QString folder, const QStringList& names, int error) : folder_(std::move(folder)), error_(error)
{
    exact_.reserve(names.size());
    folded_.reserve(names.size());
    for (const QString& n : names)
        add(n);
}

void FolderNames::add(const QString& name)
{
    if (exact_.contains(name))
        return;
    exact_.insert(name);
    QStringList& same = folded_[name.toCaseFolded()];
    same.insert(std::lower_bound(same.begin(), same.end(), name), name);
}

void FolderNames::remove(const QString& name)
{
    if (!exact_.remove(name))
        return;
    const auto it = folded_.find(name.toCaseFolded());
    if (it == folded_.end())
        return;
    it->removeOne(name);
    if (it->isEmpty())
        folded_.erase(it);
}

QStringList FolderNames::matching(const QString& name) const
{
    const auto it = folded_.constFind(name.toCaseFolded());
    if (it == folded_.constEnd())
        return {};
    QStringList out = *it;
    if (exact_.contains(name) && out.front() != name) {
        out.removeOne(name);
        out.prepend(name);
    }
    return out;
}

QString FolderNames::name(const QString& name) const
{
    if (exact_.contains(name))
        return name;
    const auto it = folded_.constFind(name.toCaseFolded());
    return it == folded_.constEnd() ? QString() : it->front();
}

QString FolderNames::find(const QString& name) const
{
    const QString found = this->name(name);
    return found.isEmpty() ? QString() : dataFile(folder_, found);
}

struct FolderIndex::State {
    QString folder;    // as found
    QStringList keys;  // the clean absolute paths it is known by on this thread
    std::optional<FolderNames> names;
    // The folders its files' links lead into, each looked into once for the command too.
    detail::EmptyLooks looks;

    const FolderNames& read()
    {
        if (!names) {
            const FolderListing l = detail::folderReading(folder.isEmpty() ? QStringLiteral(".") : folder);
            names.emplace(folder, l.names, l.error);
        }
        return *names;
    }
};

namespace {

using detail::native;

// The folders indexed on this thread, by their clean absolute paths (as written and as found).
thread_local QHash<QString, std::weak_ptr<FolderIndex::State>> indexed;

QString folderKey(const QString& folder)
{
    return detail::cleanFolder(folder.isEmpty() ? QStringLiteral(".") : folder);
}

std::shared_ptr<FolderIndex::State> indexedState(const QString& key)
{
    const auto it = indexed.constFind(key);
    return it == indexed.constEnd() ? nullptr : it->lock();
}

bool anyWildcard(const QString& s) { return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?')); }

// An ordinary file, or a link to one.
bool regularFile(const QString& path)
{
    struct stat st {};
    return ::stat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool hiddenName(const QString& name) { return name.startsWith(QLatin1Char('.')); }

// A name of an entry of the folder itself: not empty, no separator, not "." or "..".
bool entryName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0))
        && name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

FolderIndex::FolderIndex(const QString& folder)
{
    const QString written = folderKey(folder);
    if ((state_ = indexedState(written)))
        return;
    const QString found = folder.isEmpty() ? folder : resolve(folder);
    const QString key = folderKey(found);
    if (!(state_ = indexedState(key))) {
        state_ = std::make_shared<State>();
        state_->folder = found;
        state_->keys << key;
        indexed.insert(key, state_);
    }
    if (written != key) {
        state_->keys << written;
        indexed.insert(written, state_);
    }
}

FolderIndex::~FolderIndex()
{
    const QStringList keys = state_->keys;
    state_.reset();
    for (const QString& k : keys)
        if (const auto it = indexed.find(k); it != indexed.end() && it->expired())
            indexed.erase(it);
}

const QString& FolderIndex::folder() const { return state_->folder; }

QString FolderIndex::path(const QString& name)
{
    const QString written = dataFile(state_->folder, name);
    if (!entryName(name))
        return resolve(written);
    if (detail::standing(written))
        return written;
    const QString found = state_->read().name(name);
    return found.isEmpty() ? written : dataFile(state_->folder, found);
}

QString FolderIndex::file(const QString& name)
{
    if (!entryName(name) || hiddenName(name))
        return {};
    // A file still owed a code change it cannot take now is left out as one away is.
    if (const QString written = dataFile(state_->folder, name); regularFile(written))
        return detail::owedUntaken(written) ? QString() : written;
    const QStringList matching = state_->read().matching(name);
    for (const QString& n : matching)
        if (n != name && regularFile(dataFile(state_->folder, n)))
            return detail::owedUntaken(dataFile(state_->folder, n)) ? QString() : dataFile(state_->folder, n);
    // None: the one the program reads (as written, else the first) may be a link into a folder
    // that is away, noted for the command to name.
    AwayReads::noteMissing(dataFile(state_->folder, matching.contains(name) || matching.isEmpty() ? name : matching.first()));
    return {};
}

bool FolderIndex::hasData(const QString& name)
{
    const QString path = anyWildcard(name) ? match(name).value(0) : file(name);
    if (path.isEmpty())
        return false;
    // By its size alone: a file that cannot be opened (a failing disk, one that may not be read)
    // is never taken for one without data; the read that follows names it, with the reason.
    return QFileInfo(path).size() > 0;
}

QStringList FolderIndex::match(const QString& pattern)
{
    if (pattern.isEmpty() || hiddenName(pattern))
        return {};
    QStringList names;
    if (anyWildcard(pattern)) {
        const QRegularExpression re(
            QRegularExpression::wildcardToRegularExpression(pattern, QRegularExpression::UnanchoredWildcardConversion)
                .prepend(QLatin1Char('^'))
                .append(QLatin1Char('$')),
            QRegularExpression::CaseInsensitiveOption);
        // The names that begin otherwise than the pattern's letters before its first wildcard are
        // passed over without the pattern's longer test.
        qsizetype letters = 0;
        while (letters < pattern.size() && !QStringView(u"*?[").contains(pattern[letters]))
            ++letters;
        const QStringView lead = QStringView(pattern).left(letters);
        for (const QString& n : state_->read().all())
            if (n.startsWith(lead, Qt::CaseInsensitive) && !hiddenName(n) && re.match(n).hasMatch())
                names << n;
        std::sort(names.begin(), names.end());
    } else {
        names = state_->read().matching(pattern);
    }
    QStringList out;
    for (const QString& n : std::as_const(names))
        if (const QString p = dataFile(state_->folder, n); regularFile(p))
            out << p;
    return out;
}

const FolderNames& FolderIndex::names() { return state_->read(); }

namespace detail {

const FolderNames* indexedNames(const QString& folder)
{
    if (indexed.isEmpty())
        return nullptr;
    const std::shared_ptr<FolderIndex::State> state = indexedState(folderKey(folder));
    return state ? &state->read() : nullptr;
}

QString entryNamed(const QString& folder, const QString& name)
{
    if (const FolderNames* names = indexedNames(folder))
        return names->name(name);
    return FolderNames(folder, folderEntries(folder)).name(name);
}

namespace {
// The reading held of the folder of `path`, where one was made.
FolderNames* heldNames(const QString& path)
{
    if (indexed.isEmpty())
        return nullptr;
    const std::shared_ptr<FolderIndex::State> state = indexedState(folderKey(folderOf(path)));
    return state && state->names ? &*state->names : nullptr;
}
} // namespace

void noteNamed(const QString& path)
{
    forgetEmptyAnswer(folderOf(path));
    if (FolderNames* names = heldNames(path))
        names->add(QFileInfo(path).fileName());
}

void noteGone(const QString& path)
{
    forgetEmptyAnswer(folderOf(path));
    if (FolderNames* names = heldNames(path))
        names->remove(QFileInfo(path).fileName());
}

void noteChanged(const QString& folder)
{
    forgetEmptyAnswer(folder);
    if (indexed.isEmpty())
        return;
    if (const std::shared_ptr<FolderIndex::State> state = indexedState(folderKey(folder)))
        state->names.reset();
}

} // namespace detail

} // namespace vemo::files
