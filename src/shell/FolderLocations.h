#pragma once
// The folder-locations rules: the five folder boxes, their check on SAVE, and the folder
// picker that serves them and the MetaStock folder window.
#include <QString>
#include <QStringList>
#include <optional>

namespace vemo {

struct App;

// A box as it stands after the user left it: trailing blanks removed, a leading "~" made the
// home folder, and "/" at the end (an empty box becomes "/").
QString FolderBoxText(const QString& text);
// The index of the first box that is empty or holds only a separator; -1 when all are set.
int FirstMissingFolder(const QStringList& boxes);
// The index of the first box that is not a full path from the root (after a leading "~" is
// made the home folder); -1 when all are. A relative folder would be read from wherever the
// program happens to stand.
int FirstRelativeFolder(const QStringList& boxes);
inline const QString FoldersMissingText = QStringLiteral("Directory paths must be entered");
inline const QString FoldersRelativeText =
    QStringLiteral("Directory paths must be entered in full, starting with / (or ~ for the home folder)");

// SAVE of the folder-locations window with the five boxes (program, data, market values,
// backup, charting): makes them current, creates a missing market-values folder, writes them,
// and leaves no portfolio selected. The caller has checked the boxes with FirstMissingFolder
// and FirstRelativeFolder.
void SaveFolderLocations(App& app, const QStringList& boxes);

// The tips of the five boxes.
QStringList FolderTips();

// The folder picker. Modes 0 to 3 serve the data, market-values, backup and charting boxes;
// mode 5 the MetaStock folder window, whose box holds `boxText`. The chosen folder ends in "/";
// nullopt when the picker was cancelled or the mode writes nothing.
QString LocateTitle(int LocateMode);
QString LocateStartFolder(const App& app, int LocateMode, const QString& boxText = {});
std::optional<QString> LocateFolder(App& app, int LocateMode, const QString& boxText = {});

} // namespace vemo
