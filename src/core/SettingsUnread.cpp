/*
 * Words the message for a settings store that cannot be read, and looks up layout settings so that
 * such a failure is told once per file while the caller carries on with its default.
 */
#include "core/SettingsUnread.h"
#include "core/App.h"
#include "core/MainCaption.h"
#include "core/SettingsStore.h"
#include <QDir>

namespace vemo {

QString UnreadText(const QString& what, const FileError& err)
{
    QString why = err.reason;
    if (why.isEmpty())
        why = err.number == FileErr::NotAFile ? QStringLiteral("it is not a file") : err.description;
    // One arg call fills all three places, so a "%3" within the path is not taken for a
    // placeholder.
    return QStringLiteral("%1 %2 could not be read (%3)").arg(what, QDir::toNativeSeparators(err.path), why);
}

QString SettingsUnreadText(const FileError& err) { return UnreadText(QStringLiteral("The settings file"), err); }

void TellSettingsUnread(App& app, const FileError& err, const QString& then, const QString& title, MsgIcon icon)
{
    if (app.prompter)
        app.prompter->message(SettingsUnreadText(err) + then, title, MsgButtons::Ok, icon);
}

void TellLookSettingsUnread(App& app, const FileError& err)
{
    if (!err)
        return;
    const QString file = QDir::cleanPath(err.path);
    if (app.hand.SettingsUnreadTold.contains(file))
        return;
    // Noted before the box shows, so that a lookup made while it is open does not tell of the file
    // again.
    app.hand.SettingsUnreadTold << file;
    TellSettingsUnread(app, err, QStringLiteral(": windows and printouts keep their usual layout until it can be read."),
                       ProgramName);
}

QString LookSetting(App& app, const QString& key, const QString& def)
{
    FileError unread;
    const QString v = GetSetting(key, def, &unread);
    TellLookSettingsUnread(app, unread);
    return v;
}

} // namespace vemo
