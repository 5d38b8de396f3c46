/*
 * Reads, writes and deletes string settings kept per application and section through QSettings;
 * the short overloads at the end fill in RegApp and RegSection and pass on to the full ones.
 */
#include "SettingsStore.h"
#include <QSettings>

namespace vemo {

namespace {
// A fresh store object per call: nothing is cached between calls, and the store's
// location follows the environment at the time of the call.
struct Store {
    QSettings s;
    Store(const QString& app, const QString& section)
        : s(QSettings::NativeFormat, QSettings::UserScope, app, app)
    {
        s.beginGroup(section);
    }
};
} // namespace

QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& def)
{
    Store st(app, section);
    const QVariant v = st.s.value(key);
    // The default stands in only for a key that is absent: one saved as an empty string comes back
    // empty.
    return v.isValid() ? v.toString() : def;
}

void SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value)
{
    Store st(app, section);
    st.s.setValue(key, value);
    st.s.sync();
}

void DeleteSetting(const QString& app, const QString& section, const QString& key)
{
    // An empty key removes the whole section. This needs an object with no group begun, as within
    // Store's group the name would mean section/section.
    if (key.isEmpty()) {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, app, app);
        s.remove(section);
        s.sync();
        return;
    }
    Store st(app, section);
    st.s.remove(key);
    st.s.sync();
}

QList<QPair<QString, QString>> GetAllSettings(const QString& app, const QString& section)
{
    Store st(app, section);
    QList<QPair<QString, QString>> out;
    // Keys directly in the section only: one saved as "a/b" lies in a subgroup and is not listed.
    for (const QString& k : st.s.childKeys())
        out.append({k, st.s.value(k).toString()});
    return out;
}

QString GetSetting(const QString& key, const QString& def)
{
    return GetSetting(RegApp, RegSection, key, def);
}

void SaveSetting(const QString& key, const QString& value)
{
    SaveSetting(RegApp, RegSection, key, value);
}

// An empty key here clears all of RegSection.
void DeleteSetting(const QString& key) { DeleteSetting(RegApp, RegSection, key); }

} // namespace vemo
