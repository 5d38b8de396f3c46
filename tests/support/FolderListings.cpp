// Every reading of a folder is counted where it reaches the C library: the executable's own
// opendir, fdopendir and scandir take the place of the library's (the program's libraries, Qt and
// the C++ library call them through the executable), count the folder while a FolderReadings
// lives, and hand on to the library's. No listing escapes the count by the way it is made.
#include "support/FolderReadings.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace vemo::testing {

namespace {

std::atomic<bool> counting{false};

std::mutex& countsMutex()
{
    static std::mutex m;
    return m;
}

QMap<QString, int>& counts()
{
    static QMap<QString, int> c;
    return c;
}

void note(const QString& folder)
{
    if (!counting.load())
        return;
    const int saved = errno;
    const QString k = FolderReadings::key(folder);
    {
        const std::lock_guard lock(countsMutex());
        ++counts()[k];
    }
    errno = saved;
}

// The library's own function of that name, next after this executable's.
template <class F>
F next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

QString FolderReadings::key(const QString& folder)
{
    return QDir::cleanPath(QFileInfo(folder.isEmpty() ? QStringLiteral(".") : folder).absoluteFilePath());
}

void ListingCounts::start()
{
    {
        const std::lock_guard lock(countsMutex());
        counts().clear();
    }
    counting = true;
}

void ListingCounts::stop() { counting = false; }

QMap<QString, int> ListingCounts::now()
{
    const std::lock_guard lock(countsMutex());
    return counts();
}

} // namespace vemo::testing

extern "C" DIR* opendir(const char* name)
{
    static const auto library = vemo::testing::next<DIR* (*)(const char*)>("opendir");
    if (name)
        vemo::testing::note(QFile::decodeName(name));
    return library(name);
}

extern "C" DIR* fdopendir(int fd)
{
    static const auto library = vemo::testing::next<DIR* (*)(int)>("fdopendir");
    if (vemo::testing::counting.load()) {
        const int saved = errno;
        char path[4096];
        const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
        errno = saved;
        if (n > 0)
            vemo::testing::note(QFile::decodeName(QByteArray(path, n)));
    }
    return library(fd);
}

extern "C" int scandir(const char* dir, struct dirent*** list, int (*filter)(const struct dirent*),
                       int (*compare)(const struct dirent**, const struct dirent**))
{
    using Scan = int (*)(const char*, struct dirent***, int (*)(const struct dirent*),
                         int (*)(const struct dirent**, const struct dirent**));
    static const auto library = vemo::testing::next<Scan>("scandir");
    if (dir)
        vemo::testing::note(QFile::decodeName(dir));
    return library(dir, list, filter, compare);
}
