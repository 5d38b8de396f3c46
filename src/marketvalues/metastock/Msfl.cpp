#include "marketvalues/metastock/Msfl.h"
#include <QDir>
#include <QFileInfo>
#include <utility>

namespace vemo::msfl {

namespace {
constexpr int MaxFolders = 255;
constexpr int HandleShift = 16;

int handleOf(int dirNo, std::size_t index) { return (dirNo << HandleShift) | int(index + 1); }
} // namespace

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
    incomplete_.clear();
}

int Library::OpenDirectory(const QString& path, int& dirNo, int flag)
{
    if (!initialised_)
        return NotInitialised;
    const QFileInfo fi(path);
    if (path.trimmed().isEmpty() || !fi.isDir())
        return fail(FolderNotFound, QStringLiteral("The MetaStock folder %1 does not exist.").arg(QDir::toNativeSeparators(path)));
    const QString canonical = fi.canonicalFilePath();
    if (flag != OpenReadOnly && !fi.isWritable())
        return fail(ReadOnlyFolder, QStringLiteral("The MetaStock folder %1 can only be read.").arg(QDir::toNativeSeparators(path)));
    for (const auto& [n, f] : folders_) {
        if (f.path == canonical) {
            dirNo = n;
            return f.indexed ? Ok : NoIndexFiles;
        }
    }
    int free = 0;
    for (int n = 1; n <= MaxFolders && free == 0; ++n)
        if (!folders_.count(n))
            free = n;
    if (free == 0)
        return fail(TooManyFolders, QStringLiteral("Too many MetaStock folders are open."));
    const ms::IndexResult index = ms::ReadFolderIndex(canonical);
    if (!index.error.isEmpty())
        return fail(DamagedIndex, index.error);
    folders_[free] = Folder{canonical, index.entries, index.found};
    dirNo = free;
    return index.found ? Ok : NoIndexFiles;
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
    const std::size_t next = std::size_t(handle & ((1 << HandleShift) - 1));
    if (next >= f->securities.size())
        return NoMoreSecurities;
    info = {handleOf(handle >> HandleShift, next), f->securities[next].name, f->securities[next].symbol};
    return Ok;
}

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

int Library::ReadMultipleRecsByDates(int handle, double& close, int fromYmd, int toYmd, int& count, int mode)
{
    Q_UNUSED(mode);
    count = 0;
    if (!initialised_)
        return NotInitialised;
    const Folder* f = nullptr;
    const ms::IndexEntry* e = securityOf(handle, &f);
    if (!e)
        return fail(BadHandle, QStringLiteral("There is no MetaStock security with handle %1.").arg(handle));
    const QString path = ms::DataFilePath(f->path, *e);
    if (path.isEmpty())
        return fail(DamagedData, QStringLiteral("The MetaStock data file of %1 is missing from %2.")
                                     .arg(e->symbol, QDir::toNativeSeparators(f->path)));
    // The program asks for one day at a time.
    if (toYmd != fromYmd)
        return fail(NoRecord, QStringLiteral("Only one day at a time can be read."));
    QString error;
    bool incomplete = false;
    const std::optional<double> v = ms::ReadCloseOnDate(path, e->fields, fromYmd, &error, &incomplete);
    if (!error.isEmpty())
        return fail(DamagedData, error);
    if (incomplete && !incomplete_.contains(path))
        incomplete_ << path;
    if (!v)
        return fail(NoRecord, QStringLiteral("%1 has no record of that day.").arg(e->symbol));
    close = *v;
    count = 1;
    return Ok;
}

QStringList Library::TakeIncompleteFiles()
{
    return std::exchange(incomplete_, {});
}

QString Library::GetErrorMessage(int code) const
{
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
