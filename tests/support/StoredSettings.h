#pragma once
// What a command stored in the settings files and the settings store, as a test reads it back.
// The program reads them only through the checked forms, which give a read failure to the
// caller; here a read failure fails the test.
#include "core/Ini.h"
#include "core/SettingsStore.h"
#include "shell/Password.h"
#include <gtest/gtest.h>

namespace vemo {

namespace stored_detail {
inline QString checked(const QString& value, const FileError& err)
{
    if (err)
        ADD_FAILURE() << "a settings file could not be read: " << err.description.toStdString();
    return value;
}
} // namespace stored_detail

namespace ini {
inline QString read(const QString& file, const QString& section, const QString& key)
{
    FileError err;
    const QString v = read(file, section, key, &err);
    return stored_detail::checked(v, err);
}
} // namespace ini

inline QString ReadVemoIni(const QString& section, const QString& key)
{
    FileError err;
    const QString v = ReadVemoIni(section, key, &err);
    return stored_detail::checked(v, err);
}

inline QString ReadJuvIni(const QString& dataPath, const QString& section, const QString& key)
{
    FileError err;
    const QString v = ReadJuvIni(dataPath, section, key, &err);
    return stored_detail::checked(v, err);
}

inline QString ReadTervaneIni(const QString& section, const QString& key)
{
    FileError err;
    const QString v = ReadTervaneIni(section, key, &err);
    return stored_detail::checked(v, err);
}

inline QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& def = {})
{
    FileError err;
    const QString v = GetSetting(app, section, key, def, &err);
    return stored_detail::checked(v, err);
}

inline QString GetSetting(const QString& key, const QString& def = {})
{
    FileError err;
    const QString v = GetSetting(key, def, &err);
    return stored_detail::checked(v, err);
}

inline QList<QPair<QString, QString>> GetAllSettings(const QString& app, const QString& section)
{
    FileError err;
    auto all = GetAllSettings(app, section, &err);
    stored_detail::checked({}, err);
    return all;
}

inline QString ReadStoredPassword()
{
    FileError err;
    const QString v = ReadStoredPassword(&err);
    return stored_detail::checked(v, err);
}

inline bool LoginNeeded()
{
    FileError err;
    const bool v = LoginNeeded(&err);
    stored_detail::checked({}, err);
    return v;
}

inline bool CurrentPasswordNeeded()
{
    FileError err;
    const bool v = CurrentPasswordNeeded(&err);
    stored_detail::checked({}, err);
    return v;
}

} // namespace vemo
