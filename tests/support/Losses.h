#pragma once
// A data file lost outside the program, as the program meets one: it knew the file holding
// entries (a start looked at the data folder), then met it missing or emptied.
#include "core/LeftEmpty.h"
#include "support/TempDir.h"
#include <QFileInfo>
#include <optional>

// The program's look at `folder` as a start makes it: every data file holding data is known so.
inline void startLooksAt(const QString& folder)
{
    (void)vemo::files::findLosses(folder, vemo::DataFolder::Data, true);
}

// The file at `path`, missing or empty now, known holding entries before (as a start that found it
// holding some would know it) and met lost: told where `told` says so, as a start's notice tells it.
inline std::optional<vemo::files::LostFile> lostOutside(const QString& path, bool told = true)
{
    const QFileInfo fi(path);
    const bool existed = fi.exists();
    const QByteArray was = fileAt(path);
    if (!writeFileAt(path, "held"))
        return std::nullopt;
    startLooksAt(fi.absolutePath());
    if (existed)
        writeFileAt(path, was);
    else
        QFile::remove(path);
    std::optional<vemo::files::LostFile> l = vemo::files::lossOf(path);
    if (l && told) {
        vemo::files::markTold(fi.absolutePath(), {l->name});
        l->told = true;
    }
    return l;
}
