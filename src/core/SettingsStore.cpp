#include "core/SettingsStore.h"
#include <QDir>
#include <QSettings>
#include <memory>

namespace vemo {

namespace {
// A fresh store object per call: nothing is kept between calls. Where the native store is
// a file (Linux and the like), its path is worked out here on every call from
// $XDG_CONFIG_HOME, because Qt fixes the user folder once per process.
std::unique_ptr<QSettings> openStore(const QString& app)
{
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, app, app);
#else
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return std::make_unique<QSettings>(config + QLatin1Char('/') + app + QLatin1Char('/') + app
                                           + QStringLiteral(".conf"),
                                       QSettings::IniFormat);
#endif
}

struct Store {
    std::unique_ptr<QSettings> store;
    QSettings& s;
    Store(const QString& app, const QString& section) : store(openStore(app)), s(*store)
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
    if (key.isEmpty()) {
        const auto s = openStore(app);
        s->remove(section);
        s->sync();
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

void DeleteSetting(const QString& key) { DeleteSetting(RegApp, RegSection, key); }

} // namespace vemo
