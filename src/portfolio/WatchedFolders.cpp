#include "portfolio/WatchedFolders.h"
#include "portfolio/PortfolioRegister.h"
#include "portfolio/Records.h"
#include "core/FileHelpers.h"
#include "core/FileIO.h"
#include "core/Ini.h"
#include <QDir>
#include <QFileInfo>

namespace vemo {

namespace {

const QString HeldSection = QStringLiteral("DataFolder");

QString heldKey(WatchedData what)
{
    return what == WatchedData::Portfolios ? QStringLiteral("HeldPortfolios") : QStringLiteral("HeldPriceLists");
}

QString cleanFolder(const QString& folder)
{
    const QString t = folder.trimmed();
    return t.isEmpty() ? QString() : QDir::cleanPath(t);
}

// The same folder, as written or as reached through links.
bool sameFolder(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (cleanFolder(a) == cleanFolder(b))
        return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

FolderLook LookAtWatchedFolder(WatchedData what, const QString& folder)
{
    const QString f = folder.trimmed();
    if (f.isEmpty())
        return {};
    if (what == WatchedData::Portfolios) {
        const QString list = dataFile(f, PFHeadFile);
        // A list that stands but cannot be looked at (or a folder in its place) is there, not
        // away: the read that follows names it with the system's reason.
        FileError looked;
        qint64 size = 0;
        const bool file = files::fileToRead(list, &looked, &size);
        return {file || bool(looked), file && size >= PFHeadRecord::Length};
    }
    // Anything at all, or a folder that cannot be listed (it is not taken for an empty one).
    bool holds = false;
    if (QFileInfo(f).isDir()) {
        const files::FolderListing l = files::listFolder(f);
        holds = l.error || !l.names.isEmpty();
    }
    return {holds, holds};
}

QString FolderLastHolding(WatchedData what, FileError* err)
{
    const QString v = ReadVemoIni(HeldSection, heldKey(what), err).trimmed();
    return v == IniUnknown ? QString() : cleanFolder(v);
}

// Where the record cannot be read, nothing is written from it: the record stays as it is, and a
// start that finds it asks about the folder (the safe side).
void NoteFolderHolding(WatchedData what, const QString& folder)
{
    FileError unread;
    if (const QString f = cleanFolder(folder); !f.isEmpty() && FolderLastHolding(what, &unread) != f && !unread)
        WriteVemoIni(HeldSection, heldKey(what), f);
}

void ForgetFolderHolding(WatchedData what)
{
    FileError unread;
    if (!FolderLastHolding(what, &unread).isEmpty())
        WriteVemoIni(HeldSection, heldKey(what), QString());
}

void NoteTakenOutByProgram(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    for (const WatchedData what : {WatchedData::Portfolios, WatchedData::PriceLists}) {
        FileError unread;
        const QString held = FolderLastHolding(what, &unread);
        if (!unread && sameFolder(held, folder) && !LookAtWatchedFolder(what, held).holds)
            ForgetFolderHolding(what);
    }
}

} // namespace vemo
