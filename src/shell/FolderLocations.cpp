/*
 * Holds the rules behind the folder boxes: tidying a typed path, finding the first box that is
 * empty or not absolute, and storing all five. Paths are kept with a slash at the end, so a file
 * name can be appended directly. The picker functions work by mode number: one gives the title,
 * one the starting folder, and LocateFolder combines them and returns the choice without storing
 * it.
 */
#include "shell/FolderLocations.h"
#include "core/App.h"
#include "shell/SettingsLoader.h"
#include <QDir>
#include <QFileInfo>

namespace vemo {

namespace {

// An empty path becomes "/", which is why FirstMissingFolder counts a lone slash as empty.
QString WithSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace

QString FolderBoxText(const QString& text)
{
    QString t = text;
    // Blanks go before the slash is added: "/a/b " becomes "/a/b/", not "/a/b /".
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    if (t.trimmed().startsWith(QLatin1Char('~')))
        t = ExpandHomeFolder(t);
    return WithSlash(t);
}

int FirstMissingFolder(const QStringList& boxes)
{
    for (int i = 0; i < boxes.size(); ++i) {
        const QString t = boxes.at(i).trimmed();
        if (t.isEmpty() || t == QLatin1String("/"))
            return i;
    }
    return -1;
}

int FirstRelativeFolder(const QStringList& boxes)
{
    for (int i = 0; i < boxes.size(); ++i)
        if (!QDir::isAbsolutePath(ExpandHomeFolder(boxes.at(i))))
            return i;
    return -1;
}

void SaveFolderLocations(App& app, const QStringList& boxes)
{
    SettingsState& s = app.settings;
    // A list with fewer than five boxes leaves the remaining paths empty, not "/".
    auto box = [&](int i) { return i < boxes.size() ? WithSlash(ExpandHomeFolder(boxes.at(i))) : QString(); };
    s.SysPath = box(0);
    s.DataPath = box(1);
    s.ValuesPath = box(2);
    s.PFBakPath = box(3);
    s.ChtDataPath = box(4);
    MakeFolder(app.prompter, s.ValuesPath);
    // Takes its paths from the settings, so all five must be set by now.
    SaveFolderPaths(app);
    // The data folder may have changed: no portfolio of the old one stays selected.
    app.pf = CurrentPortfolio{};
}

QStringList FolderTips()
{
    const QString d = DefaultSystemFolder();
    const QString usually = QStringLiteral("Usually  ");
    // The order matches the boxes: program, data, market values, backup, charting.
    return {usually + d,
            usually + d + QStringLiteral("pfdata/"),
            usually + d + QStringLiteral("pfvals/"),
            usually + d + QStringLiteral("pfbak/  to back up to hard disk"),
            usually + d + QStringLiteral("data/")};
}

// Modes 0 to 3 stand one below their box's index, as the program box has no mode: mode 0 serves
// box 1, the data folder.
QString LocateTitle(int LocateMode)
{
    switch (LocateMode) {
    case 0: return QStringLiteral("Portfolio Data File Folder");
    case 1: return QStringLiteral("Portfolio Market Values");
    case 2: return QStringLiteral("Portfolio Data Backup");
    case 3: return QStringLiteral("Charting Data Files");
    case 5: return QStringLiteral("Locate metastock files");
    default: return QStringLiteral("Modify File Locations");
    }
}

QString LocateStartFolder(const App& app, int LocateMode, const QString& boxText)
{
    const SettingsState& s = app.settings;
    switch (LocateMode) {
    case 0: return s.DataPath;
    case 1: return s.ValuesPath;
    case 2: return s.PFBakPath;
    case 3: return s.ChtDataPath;
    case 5: {
        const QString t = boxText.trimmed();
        // A typed path is used only if it is an existing folder other than the root; otherwise the
        // picker starts in the program folder.
        if (t.size() > 1 && t != QLatin1String("/") && QFileInfo(t).isDir())
            return t;
        return s.SysPath;
    }
    default: return s.SysPath;
    }
}

std::optional<QString> LocateFolder(App& app, int LocateMode, const QString& boxText)
{
    if (!app.prompter)
        return std::nullopt;
    const QString chosen = app.prompter->chooseFolder(LocateTitle(LocateMode),
                                                      LocateStartFolder(app, LocateMode, boxText));
    // Only surrounding blanks go: a folder name may hold blanks.
    const QString p = chosen.trimmed();
    // Tested before WithSlash, which would turn a cancelled, empty answer into "/".
    if (p.isEmpty())
        return std::nullopt;
    // The mode is checked after the picker has run, so a choice made under another mode, such as
    // 4, is dropped.
    if (!(LocateMode >= 0 && LocateMode <= 3) && LocateMode != 5)
        return std::nullopt;
    return WithSlash(p);
}

} // namespace vemo
