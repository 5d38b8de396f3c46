#include "core/SettingsStore.h"
#include "core/FileHelpers.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QTemporaryFile>
#include <functional>
#include <memory>
#if defined(__linux__)
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vemo {

namespace {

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

#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
FileError storeUnread(const QString& name, const QString& why)
{
    FileError e{FileErr::DeviceIO, QStringLiteral("Device I/O error (read): %1: %2").arg(QDir::toNativeSeparators(name), why), name};
    e.reason = why;
    return e;
}

// The platform's own store writes each value by itself.
std::unique_ptr<QSettings> openStore(const QString& app)
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, app, app);
}

FileError readStore(const QString& app, Entries& out)
{
    const auto s = openStore(app);
    if (s->status() != QSettings::NoError) {
        out.clear();
        return storeUnread(s->fileName(), QStringLiteral("the settings could not be read"));
    }
    out = entriesOf(*s);
    return {};
}

FileError change(const QString& app, const std::function<void(Entries&)>& edit)
{
    const auto s = openStore(app);
    if (s->status() != QSettings::NoError)
        return storeUnread(s->fileName(), QStringLiteral("the settings could not be read"));
    Entries want = entriesOf(*s);
    const Entries was = want;
    edit(want);
    if (want == was)
        return {};
    for (auto it = was.cbegin(); it != was.cend(); ++it)
        if (!want.contains(it.key()))
            s->remove(it.key());
    for (auto it = want.cbegin(); it != want.cend(); ++it)
        s->setValue(it.key(), it.value());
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

// Qt takes a read of its file that failed part-way for the whole file, in silence, and keeps
// what it read for as long as the file keeps its size and time, so that a later change would
// write the part back as the store. Qt is therefore never given the store itself: the store is
// read whole through the checked read, and Qt parses exactly those bytes from a private file in
// memory (a temporary file where the system has none) that no earlier parse had. The last bytes
// parsed or written are kept with their entries, so that an unchanged store is parsed once.
QMutex parsedLock;
struct Parsed {
    QString path;
    QByteArray bytes;
    Entries entries;
};
Parsed lastParsed;

// Qt's settings of exactly `bytes`, in `out`; false when no private file could hold them.
bool parseOwn(const QByteArray& bytes, Entries& out, QSettings::Status& status)
{
    // Each parse a time of its own, so that Qt never takes one for another it keeps by name.
    static qint64 made = 0;
    ++made;
#ifdef __linux__
    const int fd = ::memfd_create("vemo-settings", MFD_CLOEXEC);
    if (fd >= 0) {
        const timespec when[2] = {{made, 0}, {made, 0}};
        const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size())
                          && ::futimens(fd, when) == 0;
        if (written) {
            QSettings s(QStringLiteral("/proc/self/fd/%1").arg(fd), QSettings::IniFormat);
            status = s.status();
            out = entriesOf(s);
        }
        ::close(fd);
        if (written)
            return true;
    }
#endif
    QTemporaryFile own(dataFile(QDir::tempPath(), QStringLiteral("vemo-settings-%1-%2-XXXXXX.conf")
                                                      .arg(QCoreApplication::applicationPid())
                                                      .arg(made)));
    if (!own.open() || own.write(bytes) != bytes.size() || !own.flush())
        return false;
    {
        QSettings s(own.fileName(), QSettings::IniFormat);
        status = s.status();
        out = entriesOf(s);
    }
    QFile::remove(own.fileName() + QStringLiteral(".lock"));
    return true;
}

FileError parse(const QString& path, const QByteArray& bytes, Entries& out)
{
    QSettings::Status status = QSettings::NoError;
    if (!parseOwn(bytes, out, status)) {
        out.clear();
        FileError e = files::errorForErrno(ENOSPC, path, QStringLiteral("read"));
        e.reason = QStringLiteral("no room to read it in");
        return e;
    }
    if (status != QSettings::NoError) {
        out.clear();
        FileError e{FileErr::BadFileFormat,
                    QStringLiteral("%1 cannot be read as settings").arg(QDir::toNativeSeparators(path)), path};
        e.reason = QStringLiteral("it does not hold settings as the program writes them");
        return e;
    }
    return {};
}

FileError readStore(const QString& app, Entries& out)
{
    out.clear();
    const QString path = storeFile(app);
    FileError err;
    const QByteArray bytes = files::readAllIfThere(path, &err).value_or(QByteArray());  // none: nothing stored yet
    if (err || bytes.isEmpty())
        return err;
    QMutexLocker lock(&parsedLock);
    if (lastParsed.path == path && lastParsed.bytes == bytes) {
        out = lastParsed.entries;
        return {};
    }
    if (FileError e = parse(path, bytes, out))
        return e;
    lastParsed = {path, bytes, out};
    return {};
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
    // Nothing is written from a store that could not be read whole.
    Entries want;
    if (FileError e = readStore(app, want))
        return e;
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
    // What the store holds once it is in place, kept as parsed: the next read needs no parse.
    FileError backErr;
    const QByteArray bytes = whole ? files::readAll(written, &backErr) : QByteArray();
    if (!whole) {
        QFile::remove(tmp);
        QFile::remove(written);
        return files::shortWrite(path);
    }
    if (FileError e = files::commitTemp(written, path))
        return e;
    if (!backErr) {
        QMutexLocker lock(&parsedLock);
        lastParsed = {path, bytes, want};
    }
    return {};
}
#endif

} // namespace

QString SettingsStoreName(const QString& app)
{
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    return openStore(app)->fileName();
#else
    return storeFile(app);
#endif
}

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& def,
                   FileError* err)
{
    Entries all;
    *err = readStore(app, all);
    const auto it = all.constFind(fullKey(section, key));
    return it == all.cend() || !it->isValid() ? def : it->toString();
}

FileError SaveSetting(const QString& app, const QString& section, const QString& key,
                      const QString& value)
{
    return change(app, [&](Entries& all) { all.insert(fullKey(section, key), value); });
}

FileError DeleteSetting(const QString& app, const QString& section, const QString& key)
{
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
}

QList<QPair<QString, QString>> GetAllSettings(const QString& app, const QString& section, FileError* err)
{
    Entries all;
    *err = readStore(app, all);
    QList<QPair<QString, QString>> out;
    const QString prefix = fullKey(section, {}) + QLatin1Char('/');
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        if (it.key().startsWith(prefix) && !it.key().mid(prefix.size()).contains(QLatin1Char('/')))
            out.append({it.key().mid(prefix.size()), it.value().toString()});
    return out;
}

QString GetSetting(const QString& key, const QString& def, FileError* err)
{
    return GetSetting(RegApp, RegSection, key, def, err);
}

FileError SaveSetting(const QString& key, const QString& value)
{
    return SaveSetting(RegApp, RegSection, key, value);
}

FileError DeleteSetting(const QString& key) { return DeleteSetting(RegApp, RegSection, key); }

} // namespace vemo
