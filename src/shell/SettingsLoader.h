#pragma once
// The settings loader run once at start-up, and the folder routines it shares with the
// folder-locations window. The program folder stands where the Windows original had
// "<drive>\vemowin\": $HOME/vemowin/, with the same sub-folders.
#include "core/Ini.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace vemo {

struct App;
struct SettingsState;
class Prompter;

// The folder proposed for a spreadsheet export before any was saved: the user's documents
// folder, else the home folder.
QString DefaultExportFolder();

// Runs the login window; true when the right password was given.
using LoginRunner = std::function<bool(App&)>;
// Runs once the folders are known and before the login (`check`), or once the login has passed
// (`afterLogin`); false ends the start.
using StartCheck = std::function<bool(App&)>;

// The whole command line, as the program was started with (arguments after the program).
QString CommandLineOf(const QStringList& arguments);
// Compares the trimmed command line with "C", "PW" and "CA", exactly; anything else does nothing.
void ApplyCommandLine(SettingsState& s, const QString& commandLine);

// Fills every setting, in this order: screen scale, command-line switch, folder locations,
// (`check`, when given), print-margin file, display scale, page margins, printer fonts,
// spreadsheet folder, login, (`afterLogin`, when given), financial year, bank options,
// preferences, MetaStock divisor, printer check, price formats. Of its own, nothing before
// `afterLogin` reads a data file: the settings folder's files and the program folder's
// print-margin file only.
// Damaged values take their defaults. Returns false when the program must end: `check` or
// `afterLogin` said so, the login was refused or closed (a stored password is always asked for;
// with no `login` given the start is refused), or the settings folder cannot be used. Stored
// folders that can be read are never written back.
bool InitSystem(App& app, const QString& commandLine, const LoginRunner& login,
                const StartCheck& check = {}, const StartCheck& afterLogin = {});

// The default program folder, $HOME/vemowin/.
QString DefaultSystemFolder();
// A folder typed or stored: surrounding blanks removed and a leading "~" made the home folder.
QString ExpandHomeFolder(const QString& path);
// The "drive" of a folder: "C:" for a drive path, "/" for a path from the root, else "".
QString DriveOf(const QString& path);

// The drive search: the program folder becomes the default one and is created (a folder that
// cannot be created is reported by name); the extended dividend boxes are turned on.
// ReadFolderPaths runs it when no program folder is stored, and saves what was missing.
void LocateSystemDrive(App& app);
// Reads the folders from vemo.ini (a leading "~" stands for the home folder). A missing
// program folder runs the drive search, which keeps every other folder that is stored and
// writes only the keys that were missing; any other missing folder takes its default under
// the program folder. A vemo.ini that stands but cannot be read changes nothing: its error is
// returned, and the folders in use stay.
FileError ReadFolderPaths(App& app);
// The same from vemo.ini as read once (`ini`, read without error).
void ReadFolderPaths(App& app, const ini::File& ini);
// Tells, as the start ends, that a settings file the start needs could not be read.
void TellSettingsUnreadAtStart(App& app, const FileError& err);
// Writes the program, data, backup, market-values, charting and download folders and the drive.
void SaveFolderPaths(App& app);
// Tells the file layer the program's folders, where a save replaces a link by name rather than
// write another of the program's files through it.
void NoteProgramFolders(const SettingsState& s);
// Creates a folder that does not exist; false (after a message naming it) when it cannot be.
bool MakeFolder(Prompter* prompter, const QString& path);

} // namespace vemo
