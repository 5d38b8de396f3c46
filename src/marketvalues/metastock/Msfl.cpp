/*
 * Keeps MetaStock folders open under small numbers and answers questions about their securities
 * and daily closes with integer codes. OpenDirectory lists a folder and reads its index into a
 * Folder; the calls that walk the securities work from that copy, and ReadMultipleRecsByDates
 * finds the data file through the listing taken at the open. A handle packs folder number and
 * position, so it has a meaning only while that folder is open. Failure texts wait in details_ for
 * GetErrorMessage, damage met on the way in notes_ for TakeNotes.
 */
#include "marketvalues/metastock/Msfl.h"
#include "core/FileIO.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <utility>

namespace vemo::msfl {

namespace {
constexpr int MaxFolders = 255;
constexpr int HandleShift = 16;

// The position is stored plus one, so a low half of 0 names no security: the first security of
// folder 2 has the handle 2 * 65536 + 1 = 131073.
int handleOf(int dirNo, std::size_t index) { return (dirNo << HandleShift) | int(index + 1); }
} // namespace

// stat follows the links and fails with ELOOP when they come to no end; a link to a missing name
// fails with ENOENT and gives false.
bool LeadsRoundInALoop(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) != 0 && errno == ELOOP;
}

QString BrokenFolderLink(const QString& path, const QString& shownPath)
{
    const QString clean = QDir::cleanPath(path);
    const QFileInfo fi(clean);
    if (!fi.isSymLink() || fi.exists())
        return {};
    const QString shown = QDir::toNativeSeparators(shownPath);
    if (LeadsRoundInALoop(clean))
        return QStringLiteral("The MetaStock folder %1 is a link that leads round in a loop, never to a folder.").arg(shown);
    return QStringLiteral("The MetaStock folder %1 is a link to %2, which does not exist.")
        .arg(shown, QDir::toNativeSeparators(fi.symLinkTarget()));
}

// lstat does not follow a link, so one that leads nowhere counts as present and is left to
// BrokenFolderLink. ENOTDIR counts as gone because a name above is then no folder. After another
// failure the answer is false too, so a caller has to look at why as well.
bool FolderGone(const QString& path, const QString& shownPath, QString* why)
{
    why->clear();
    struct stat st;
    if (::lstat(QFile::encodeName(QDir::cleanPath(path)).constData(), &st) == 0)
        return false;
    const int e = errno;
    if (e == ENOENT || e == ENOTDIR)
        return true;
    *why = QStringLiteral("The MetaStock folder %1 cannot be looked at: %2.")
               .arg(QDir::toNativeSeparators(shownPath), QString::fromLocal8Bit(std::strerror(e)));
    return false;
}

// Const, with details_ mutable, so that the const queries can record a failure too. A later
// failure of the same code replaces its text.
int Library::fail(int code, const QString& detail) const
{
    details_[code] = detail;
    return code;
}

int Library::Initialize(const QString& application, const QString& user, int version)
{
    Q_UNUSED(application);
    Q_UNUSED(user);
    if (initialised_)
        return AlreadyInitialised;
    if (version != Version)
        return fail(BadVersion, QStringLiteral("Version %1 of the MetaStock reader is not supported.").arg(version));
    initialised_ = true;
    return Ok;
}

void Library::Shutdown()
{
    initialised_ = false;
    folders_.clear();
    notes_.clear();
    noteTexts_.clear();
}

// dirNo is written only when the folder was opened, with or without index files. A refusal comes
// before folders_ is touched, so a folder that was open already keeps its earlier index and
// number.
int Library::OpenDirectory(const QString& path, int& dirNo, int flag)
{
    if (!initialised_)
        return NotInitialised;
    const QString clean = QDir::cleanPath(path);
    const QFileInfo fi(clean);
    const QString shown = QDir::toNativeSeparators(path);
    QString unlooked;
    if (path.trimmed().isEmpty() || FolderGone(clean, path, &unlooked))
        return fail(FolderNotFound, QStringLiteral("The MetaStock folder %1 does not exist.").arg(shown));
    if (!unlooked.isEmpty())
        return fail(FolderNotFound, unlooked);
    // Asked before isDir, which follows the link and would have the text say only that it is not a
    // folder.
    if (const QString broken = BrokenFolderLink(path, path); !broken.isEmpty())
        return fail(FolderNotFound, broken);
    if (!fi.isDir())
        return fail(FolderNotFound, QStringLiteral("The MetaStock folder %1 is not a folder.").arg(shown));
    // Links and other spellings of one folder come to the same canonical path, and so to the same
    // folder number.
    const QString canonical = fi.canonicalFilePath();
    if (flag != OpenReadOnly && !fi.isWritable())
        return fail(ReadOnlyFolder, QStringLiteral("The MetaStock folder %1 can only be read.").arg(shown));
    // The folder is listed once at each open: its index files and data files are found in
    // that listing, in any letter case, and the index is read afresh, so that a folder held
    // open meets its files as they are.
    const files::FolderListing listing = files::listFolder(canonical);
    ++listings_;
    const QString why = QString::fromLocal8Bit(std::strerror(listing.error));
    if (listing.unsearchable)
        return fail(FolderNotFound,
                    QStringLiteral("The MetaStock folder %1 can be listed but its files cannot be opened: %2.").arg(shown, why));
    if (listing.error)
        return fail(FolderNotFound, QStringLiteral("The MetaStock folder %1 cannot be read: %2.").arg(shown, why));
    ms::FolderNames names(canonical, listing.names);
    const ms::IndexResult index = ms::ReadFolderIndex(names);
    int number = 0;
    for (const auto& [n, f] : folders_)
        if (f.path == canonical)
            number = n;
    // The damage that left the folder without securities is told with its refusal.
    if (!index.error.isEmpty()) {
        for (const ms::IndexNote& n : index.notes)
            note(n);
        return fail(DamagedIndex, index.error);
    }
    // Takes the lowest free number: with 1 and 3 open it is 2. A folder found open above skips the
    // search, so it can be opened again even when 255 are open.
    for (int n = 1; n <= MaxFolders && number == 0; ++n)
        if (!folders_.count(n))
            number = n;
    if (number == 0)
        return fail(TooManyFolders, QStringLiteral("Too many MetaStock folders are open."));
    for (const ms::IndexNote& n : index.notes)
        note(n);
    // Replaces the whole entry on a second open; handles given out before then count along the new
    // list of securities.
    folders_[number] = Folder{canonical, std::move(names), index.entries, index.found, index.leftOut, index.lacking};
    dirNo = number;
    return index.found ? Ok : NoIndexFiles;
}

// A text is kept once until TakeNotes, so a damaged file read for many days is told once; the
// first note's lost stands.
void Library::note(const ms::IndexNote& n)
{
    if (noteTexts_.contains(n.text))
        return;
    noteTexts_.insert(n.text);
    notes_.push_back(n);
}

int Library::CloseDirectory(int dirNo)
{
    if (!initialised_)
        return NotInitialised;
    if (!folders_.erase(dirNo))
        return fail(FolderNotOpen, QStringLiteral("MetaStock folder number %1 is not open.").arg(dirNo));
    return Ok;
}

const Library::Folder* Library::folderOf(int dirNo) const
{
    const auto it = folders_.find(dirNo);
    return it == folders_.end() ? nullptr : &it->second;
}

// Takes a handle apart: 131075 is folder 2, position 2. Handle 0 gives position -1 and is refused.
// The pointer holds until the folder is closed or opened again or Shutdown is called; folder is
// written only on success.
const ms::IndexEntry* Library::securityOf(int handle, const Folder** folder) const
{
    const Folder* f = folderOf(handle >> HandleShift);
    const int index = (handle & ((1 << HandleShift) - 1)) - 1;
    if (!f || index < 0 || std::size_t(index) >= f->securities.size())
        return nullptr;
    if (folder)
        *folder = f;
    return &f->securities[std::size_t(index)];
}

int Library::GetSecurityCount(int dirNo, int& count) const
{
    if (!initialised_)
        return NotInitialised;
    const Folder* f = folderOf(dirNo);
    if (!f)
        return fail(FolderNotOpen, QStringLiteral("MetaStock folder number %1 is not open.").arg(dirNo));
    count = int(f->securities.size());
    return Ok;
}

int Library::GetFirstSecurityInfo(int dirNo, SecurityInfo& info) const
{
    if (!initialised_)
        return NotInitialised;
    const Folder* f = folderOf(dirNo);
    if (!f)
        return fail(FolderNotOpen, QStringLiteral("MetaStock folder number %1 is not open.").arg(dirNo));
    if (f->securities.empty())
        return NoMoreSecurities;
    info = {handleOf(dirNo, 0), f->securities[0].name, f->securities[0].symbol};
    return Ok;
}

int Library::GetNextSecurityInfo(int handle, SecurityInfo& info) const
{
    if (!initialised_)
        return NotInitialised;
    const Folder* f = nullptr;
    if (!securityOf(handle, &f))
        return fail(BadHandle, QStringLiteral("There is no MetaStock security with handle %1.").arg(handle));
    // The low half is the position plus one, which is already the next position: from 131073 it is
    // 1, and info gets the handle 131074.
    const std::size_t next = std::size_t(handle & ((1 << HandleShift) - 1));
    if (next >= f->securities.size())
        return NoMoreSecurities;
    info = {handleOf(handle >> HandleShift, next), f->securities[next].name, f->securities[next].symbol};
    return Ok;
}

// Only checks the handle; nothing is held, so UnlockSecurity can make the same call and the two
// need not pair.
int Library::LockSecurity(int handle, int mode)
{
    Q_UNUSED(mode);
    if (!initialised_)
        return NotInitialised;
    return securityOf(handle) ? Ok : fail(BadHandle, QStringLiteral("There is no MetaStock security with handle %1.").arg(handle));
}

int Library::UnlockSecurity(int handle)
{
    return LockSecurity(handle, 0);
}

char Library::SecurityPeriod(int handle) const
{
    const ms::IndexEntry* e = securityOf(handle);
    return e ? e->period : 0;
}

bool Library::SymbolHeldBack(int dirNo, const QString& symbol) const
{
    const Folder* f = folderOf(dirNo);
    return f && f->heldBack.contains(ms::SymbolKey(symbol));
}

QStringList Library::IndexLacking(int dirNo) const
{
    const Folder* f = folderOf(dirNo);
    return f ? f->lacking : QStringList();
}

int Library::ReadMultipleRecsByDates(int handle, double& close, int fromYmd, int toYmd, int& count, int mode)
{
    Q_UNUSED(mode);
    // Cleared before the first check, so that count is 0 after every failure; close is written
    // only when a record was read.
    count = 0;
    if (!initialised_)
        return NotInitialised;
    const Folder* f = nullptr;
    const ms::IndexEntry* e = securityOf(handle, &f);
    if (!e)
        return fail(BadHandle, QStringLiteral("There is no MetaStock security with handle %1.").arg(handle));
    const QString path = f->names.find(ms::DataFileName(*e));
    if (path.isEmpty())
        return fail(DamagedData, QStringLiteral("The MetaStock data file %1 of %2 is missing from %3.")
                                     .arg(ms::DataFileName(*e), e->symbol, QDir::toNativeSeparators(f->path)));
    // The program asks for one day at a time.
    if (toYmd != fromYmd)
        return fail(NoRecord, QStringLiteral("Only one day at a time can be read."));
    const ms::CloseRead read =
        ms::ReadCloseOnDate(path, e->fields, fromYmd, today_.isValid() ? today_ : QDate::currentDate());
    if (!read.error.isEmpty())
        return fail(DamagedData, read.error);
    // Noted before the close is looked at, so that a day without a record still leaves the damage
    // that may explain it.
    if (!read.note.isEmpty())
        note({read.note, true});
    if (!read.damage.isEmpty())
        note({read.damage, read.damageLost});
    if (!read.close)
        return fail(NoRecord, QStringLiteral("%1 has no record of that day.").arg(e->symbol));
    close = *read.close;
    count = 1;
    return Ok;
}

std::vector<ms::IndexNote> Library::TakeNotes()
{
    noteTexts_.clear();
    return std::exchange(notes_, {});
}

QString Library::GetErrorMessage(int code) const
{
    // The text kept by fail comes first and is that of the code's latest failure. The codes named
    // below are answered without fail, so they have their text here.
    if (const auto it = details_.find(code); it != details_.end())
        return it->second;
    switch (code) {
    case NotInitialised: return QStringLiteral("The MetaStock reader has not been initialised.");
    case AlreadyInitialised: return QStringLiteral("The MetaStock reader is initialised already.");
    case NoMoreSecurities: return QStringLiteral("There are no more securities in the folder.");
    default: return code >= 0 ? QString() : QStringLiteral("MetaStock reader error %1.").arg(code);
    }
}

} // namespace vemo::msfl
