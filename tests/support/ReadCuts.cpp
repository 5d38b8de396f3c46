// The C library's reads, cut part-way for the file a ReadCut names, and handed on otherwise.
// Nothing of Qt here: a read may come from anywhere, Qt's own threads too.
#include "support/ReadCuts.h"
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace vemo::testing {

namespace {

std::atomic<bool> cutting{false};
std::atomic<bool> countingBytes{false};
std::atomic<qint64> bytesRead{0};
char countedPrefix[256];

bool nameBegins(int fd, const char* prefix);

ssize_t counted(int fd, ssize_t n)
{
    if (n > 0 && countingBytes.load() && (!*countedPrefix || nameBegins(fd, countedPrefix)))
        bytesRead += n;
    return n;
}
std::atomic<long> refusals{0};
char cutName[256];
qint64 cutAt = 0;
int cutErr = EIO;
constexpr long RunawayReads = 100000;

template <class F>
F libraryFn(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// The name (without its folder) of the file `fd` is open on; false where it cannot be told.
bool nameOf(int fd, char (&path)[4096], const char** name)
{
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
    if (n <= 0)
        return false;
    path[n] = '\0';
    const char* slash = std::strrchr(path, '/');
    *name = slash ? slash + 1 : path;
    return true;
}

// Whether `fd` is open on the file cut.
bool isCut(int fd)
{
    char path[4096];
    const char* name = nullptr;
    return nameOf(fd, path, &name) && ::strcasecmp(name, cutName) == 0;
}

bool nameBegins(int fd, const char* prefix)
{
    char path[4096];
    const char* name = nullptr;
    return nameOf(fd, path, &name) && ::strncasecmp(name, prefix, std::strlen(prefix)) == 0;
}

// How many of `count` bytes from `offset` a read of `fd` may give: all of them, those before the
// cut, or none (-1, errno set) from the cut on.
ssize_t allowed(int fd, off_t offset, size_t count)
{
    if (!cutting.load() || !isCut(fd))
        return ssize_t(count);
    if (offset >= cutAt) {
        // A reader that waits for bytes that never come ends the test, told, not the time limit.
        if (++refusals > RunawayReads) {
            static const char told[] = "ReadCut: a reader went on reading the failed file without end\n";
            (void)::write(2, told, sizeof told - 1);
            std::abort();
        }
        if (cutErr == 0)
            return 0;  // the file ends there, as one cut short under the read
        errno = cutErr;
        return -1;
    }
    return ssize_t(std::min<qint64>(qint64(count), cutAt - offset));
}

ssize_t allowedHere(int fd, size_t count)
{
    if (!cutting.load())
        return ssize_t(count);
    const int saved = errno;
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    errno = saved;
    return at < 0 ? ssize_t(count) : allowed(fd, at, count);
}

} // namespace

ReadCut::ReadCut(const char* name, qint64 at, int err)
{
    std::strncpy(cutName, name, sizeof cutName - 1);
    cutAt = at;
    cutErr = err;
    refusals = 0;
    cutting = true;
}

ReadCut::~ReadCut() { cutting = false; }

long ReadCut::refused() { return refusals.load(); }

BytesRead::BytesRead(const char* prefix)
{
    std::strncpy(countedPrefix, prefix, sizeof countedPrefix - 1);
    bytesRead = 0;
    countingBytes = true;
}

BytesRead::~BytesRead() { countingBytes = false; }

qint64 BytesRead::count() { return bytesRead.load(); }

} // namespace vemo::testing

using vemo::testing::allowed;
using vemo::testing::allowedHere;
using vemo::testing::counted;
using vemo::testing::libraryFn;

extern "C" ssize_t read(int fd, void* buf, size_t count)
{
    static const auto library = libraryFn<ssize_t (*)(int, void*, size_t)>("read");
    const ssize_t n = allowedHere(fd, count);
    return n < 0 ? n : counted(fd, library(fd, buf, size_t(n)));
}

extern "C" ssize_t __read_chk(int fd, void* buf, size_t count, size_t)
{
    return read(fd, buf, count);
}

extern "C" ssize_t pread(int fd, void* buf, size_t count, off_t offset)
{
    static const auto library = libraryFn<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    const ssize_t n = allowed(fd, offset, count);
    return n < 0 ? n : counted(fd, library(fd, buf, size_t(n), offset));
}

extern "C" ssize_t pread64(int fd, void* buf, size_t count, off64_t offset)
{
    static const auto library = libraryFn<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
    const ssize_t n = allowed(fd, off_t(offset), count);
    return n < 0 ? n : library(fd, buf, size_t(n), offset);
}

extern "C" ssize_t __pread_chk(int fd, void* buf, size_t count, off_t offset, size_t)
{
    return pread(fd, buf, count, offset);
}

extern "C" ssize_t __pread64_chk(int fd, void* buf, size_t count, off64_t offset, size_t)
{
    return pread64(fd, buf, count, offset);
}
