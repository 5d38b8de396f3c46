#pragma once
// The per-user settings store: named text values under an application name and a section
// name. Every entry of the program lies under RegApp and RegSection. A change rewrites the
// store whole and atomically: on failure the old store stays and the error is returned.
#include "core/FileIO.h"
#include <QPair>
#include <QString>
#include <QList>

namespace vemo {

inline const QString RegApp = QStringLiteral("Vemo Investor Software");
inline const QString RegSection = QStringLiteral("Vemo Portfolio Manager");

// The value of `key`, or `def` when it is missing. A store that stands but cannot be read whole
// (a failing disk at the open or part-way, one that may not be read) is never taken for one
// without the key: `def` comes back with `err` naming the store and the system's reason, and
// each caller decides what that means for it. A missing store is no error.
QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& def,
                   FileError* err);
// A change reads the store whole first: one that cannot be read is not written (its error is
// returned), so that nothing is written from part of it.
FileError SaveSetting(const QString& app, const QString& section, const QString& key,
                      const QString& value);
// Removes one key; with an empty key, the whole section.
FileError DeleteSetting(const QString& app, const QString& section, const QString& key = {});
// Every key of the section with its value; none, with `err`, when the store cannot be read.
QList<QPair<QString, QString>> GetAllSettings(const QString& app, const QString& section, FileError* err);

// The same under RegApp / RegSection.
QString GetSetting(const QString& key, const QString& def, FileError* err);
FileError SaveSetting(const QString& key, const QString& value);
FileError DeleteSetting(const QString& key);

// The store's file (or, where the platform keeps settings elsewhere, its name), as a message
// about it names it.
QString SettingsStoreName(const QString& app = RegApp);

} // namespace vemo
