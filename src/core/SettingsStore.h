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

// The value of `key`, or `def` when it is missing.
QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& def = {});
FileError SaveSetting(const QString& app, const QString& section, const QString& key,
                      const QString& value);
// Removes one key; with an empty key, the whole section.
FileError DeleteSetting(const QString& app, const QString& section, const QString& key = {});
// Every key of the section with its value.
QList<QPair<QString, QString>> GetAllSettings(const QString& app, const QString& section);

// The same under RegApp / RegSection.
QString GetSetting(const QString& key, const QString& def = {});
FileError SaveSetting(const QString& key, const QString& value);
FileError DeleteSetting(const QString& key);

} // namespace vemo
