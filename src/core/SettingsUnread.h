#pragma once
// What the program says where a settings file (vemo.ini, JUV.ini, tervane.ini, the settings
// store) stands but could not be read: the file named, with the system's reason. A setting that
// chooses data (a folder, the portfolio, a bank account, headings written back) is never taken
// from the defaults in its place: the command that needs it says so and does not go on as
// though the file held none. One that only shapes how something looks falls back, told once.
#include "core/FileIO.h"
#include "core/Prompter.h"
#include <QString>

namespace vemo {

struct App;

// "<what> <file> could not be read (<reason>)" of a file that stands but could not be read
// (`what`: "The portfolio register"), by the system's own reason.
QString UnreadText(const QString& what, const FileError& err);
// "The settings file <file> could not be read (<reason>)": the head of every such message,
// followed by what the command does without it.
QString SettingsUnreadText(const FileError& err);
// The head and `then` (": the portfolio is not selected.") in a message box titled `title`.
void TellSettingsUnread(App& app, const FileError& err, const QString& then, const QString& title,
                        MsgIcon icon = MsgIcon::Exclamation);
// For a setting that only shapes how something looks (a window's size, a report's style): told
// once in this run for each file, after which its defaults serve in silence. Nothing for none.
void TellLookSettingsUnread(App& app, const FileError& err);
// A value of the settings store that only shapes how something looks: `def` where the store
// cannot be read, told so once (TellLookSettingsUnread).
QString LookSetting(App& app, const QString& key, const QString& def = {});

} // namespace vemo
