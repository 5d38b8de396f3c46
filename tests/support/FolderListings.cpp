// Every reading of a folder is counted where it reaches the C library: the executable's own
// opendir, fdopendir and scandir take the place of the library's (the program's libraries, Qt and
// the C++ library call them through the executable), count the folder while a FolderReadings
// lives, and hand on to the library's. No listing escapes the count by the way it is made. The
// looks at a file (the stat family) are counted the same way while a FileLooks lives.
#include "support/FileLooks.h"
#include "support/FolderReadings.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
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

// ---- looks at files

std::atomic<bool> looking{false};
thread_local bool inLook = false;  // a look made while one is noted is not counted again

QMap<QString, int>& lookCounts()
{
    static QMap<QString, int> c;
    return c;
}

// The folder the descriptor `fd` is open on, for a path taken from it.
std::string folderOfFd(int fd)
{
    char path[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    return n > 0 ? std::string(path, n) : std::string();
}

void noteLook(int dirFd, const char* name)
{
    if (!looking.load() || inLook || !name || !*name)
        return;
    inLook = true;
    const int saved = errno;
    std::string p = name;
    if (p.front() != '/') {
        std::string base;
        if (dirFd == AT_FDCWD) {
            char cwd[4096];
            if (::getcwd(cwd, sizeof cwd))
                base = cwd;
        } else {
            base = folderOfFd(dirFd);
        }
        p = base + '/' + p;
    }
    const QString k = QDir::cleanPath(QFile::decodeName(QByteArray::fromStdString(p)));
    {
        const std::lock_guard lock(countsMutex());
        ++lookCounts()[k];
    }
    errno = saved;
    inLook = false;
}

} // namespace

void LookCounts::start()
{
    {
        const std::lock_guard lock(countsMutex());
        lookCounts().clear();
    }
    looking = true;
}

void LookCounts::stop() { looking = false; }

QMap<QString, int> LookCounts::now()
{
    const std::lock_guard lock(countsMutex());
    return lookCounts();
}

long FileLooks::in(const QString& folder) const
{
    const QString f = FolderReadings::key(folder);
    long n = 0;
    const QMap<QString, int> all = LookCounts::now();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it.key().size() > f.size() + 1 && it.key().startsWith(f + QLatin1Char('/'))
            && !it.key().mid(f.size() + 1).contains(QLatin1Char('/')))
            n += it.value();
    return n;
}

int FileLooks::at(const QString& path) const { return LookCounts::now().value(FolderReadings::key(path)); }

long FileLooks::count() const
{
    long n = 0;
    for (int c : LookCounts::now())
        n += c;
    return n;
}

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

// The stat family, each counted and handed on.
#define VEMO_LOOK(name, Stat)                                                                        \
    extern "C" int name(const char* path, struct Stat* buf)                                         \
    {                                                                                               \
        static const auto library = vemo::testing::next<int (*)(const char*, struct Stat*)>(#name); \
        vemo::testing::noteLook(AT_FDCWD, path);                                                    \
        return library(path, buf);                                                                  \
    }
VEMO_LOOK(stat, stat)
VEMO_LOOK(lstat, stat)
VEMO_LOOK(stat64, stat64)
VEMO_LOOK(lstat64, stat64)
#undef VEMO_LOOK

extern "C" int fstatat(int fd, const char* path, struct stat* buf, int flags)
{
    static const auto library = vemo::testing::next<int (*)(int, const char*, struct stat*, int)>("fstatat");
    if (!(flags & AT_EMPTY_PATH) || (path && *path))
        vemo::testing::noteLook(fd, path);
    return library(fd, path, buf, flags);
}

extern "C" int fstatat64(int fd, const char* path, struct stat64* buf, int flags)
{
    static const auto library = vemo::testing::next<int (*)(int, const char*, struct stat64*, int)>("fstatat64");
    if (!(flags & AT_EMPTY_PATH) || (path && *path))
        vemo::testing::noteLook(fd, path);
    return library(fd, path, buf, flags);
}

extern "C" int statx(int fd, const char* path, int flags, unsigned int mask, struct statx* buf)
{
    static const auto library = vemo::testing::next<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
    if (!(flags & AT_EMPTY_PATH) || (path && *path))
        vemo::testing::noteLook(fd, path);
    return library(fd, path, flags, mask, buf);
}
