#include "core/SettingsStore.h"
#include "core/FileHelpers.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <functional>
#include <memory>

namespace vemo {

namespace {

#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
// The platform's own store writes each value by itself.
std::unique_ptr<QSettings> openStore(const QString& app)
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, app, app);
}

FileError change(const QString& app, const std::function<void(QSettings&)>& edit)
{
    const auto s = openStore(app);
    edit(*s);
    s->sync();
    if (s->status() == QSettings::NoError)
        return {};
    FileError e;
    e.number = FileErr::DeviceIO;
    e.description = QStringLiteral("Device I/O error (settings): %1").arg(app);
    return e;
}
#else
// The store is a file. Its path is worked out on every call from $XDG_CONFIG_HOME, because
// Qt fixes the user folder once per process.
QString storeFile(const QString& app)
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = dataFile(QDir::homePath(), QStringLiteral(".config"));
    return dataFile(dataFile(config, app), app + QStringLiteral(".conf"));
}

std::unique_ptr<QSettings> openStore(const QString& app)
{
    return std::make_unique<QSettings>(storeFile(app), QSettings::IniFormat);
}

using Entries = QMap<QString, QVariant>;

Entries entriesOf(QSettings& s)
{
    Entries all;
    for (const QString& k : s.allKeys())
        all.insert(k, s.value(k));
    return all;
}

// The store's name for `key` of `section`, as QSettings lists it.
QString fullKey(const QString& section, const QString& key)
{
    QString k = section + QLatin1Char('/') + key;
    k.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = k.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('/'));
}

// QSettings replaces its file without noticing a write that failed while it was flushed,
// which empties the store on a full disk. So the new store is written by QSettings into a
// temporary file, read back and compared, and only then renamed over the old one.
FileError change(const QString& app, const std::function<void(Entries&)>& edit)
{
    const QString path = storeFile(app);
    FileError err;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return files::errorForErrno(EACCES, path, QStringLiteral("create"));
    Entries want;
    // Qt takes a read that failed part-way for the whole store: the store is read whole
    // through the file layer first, so that nothing is written from part of it.
    if (QFileInfo::exists(path)) {
        files::readAll(path, &err);
        if (err)
            return err;
    }
    {
        QSettings now(path, QSettings::IniFormat);
        if (now.status() != QSettings::NoError) {
            err.number = FileErr::PathFileAccess;
            err.path = path;
            err.description = QStringLiteral("Path/File access error (read): %1").arg(QDir::toNativeSeparators(path));
            return err;
        }
        want = entriesOf(now);
    }
    const Entries was = want;
    edit(want);
    if (want == was)
        return {};  // nothing to write (a window storing its unchanged size on every resize)
    const QString tmp = files::makeTemp(path, &err);
    if (tmp.isEmpty())
        return err;
    bool whole = false;
    {
        QSettings next(tmp, QSettings::IniFormat);
        for (auto it = want.cbegin(); it != want.cend(); ++it)
            next.setValue(it.key(), it.value());
        next.sync();
        whole = next.status() == QSettings::NoError;
    }
    QFile::remove(tmp + QStringLiteral(".lock"));
    // QSettings keeps what it wrote in memory and would show that again for the same name,
    // so the file is read back under a name it has never seen.
    const QString written = tmp + QStringLiteral("2");
    if (whole)
        whole = QFile::rename(tmp, written);
    if (whole) {
        QSettings back(written, QSettings::IniFormat);
        whole = back.status() == QSettings::NoError && entriesOf(back) == want;
    }
    if (!whole) {
        QFile::remove(tmp);
        QFile::remove(written);
        return files::shortWrite(path);
    }
    // QSettings knows a file it has read by its size and time, to the millisecond; a new
    // store of the same size must not carry the old one's time.
    const QDateTime old = QFileInfo(path).lastModified();
    if (old.isValid() && QFileInfo(written).lastModified() <= old) {
        QFile f(written);
        if (f.open(QIODevice::ReadOnly))
            f.setFileTime(old.addMSecs(1), QFileDevice::FileModificationTime);
    }
    return files::commitTemp(written, path);
}
#endif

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

FileError SaveSetting(const QString& app, const QString& section, const QString& key,
                      const QString& value)
{
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    return change(app, [&](QSettings& s) {
        s.beginGroup(section);
        s.setValue(key, value);
    });
#else
    return change(app, [&](Entries& all) { all.insert(fullKey(section, key), value); });
#endif
}

FileError DeleteSetting(const QString& app, const QString& section, const QString& key)
{
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    return change(app, [&](QSettings& s) {
        if (key.isEmpty()) {
            s.remove(section);
            return;
        }
        s.beginGroup(section);
        s.remove(key);
    });
#else
    // Without a key the section goes, with every key under it.
    const QString gone = fullKey(section, key);
    return change(app, [&](Entries& all) {
        for (auto it = all.begin(); it != all.end();) {
            if (it.key() == gone || (key.isEmpty() && it.key().startsWith(gone + QLatin1Char('/'))))
                it = all.erase(it);
            else
                ++it;
        }
    });
#endif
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

FileError SaveSetting(const QString& key, const QString& value)
{
    return SaveSetting(RegApp, RegSection, key, value);
}

FileError DeleteSetting(const QString& key) { return DeleteSetting(RegApp, RegSection, key); }

} // namespace vemo
