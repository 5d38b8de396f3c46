#pragma once
// Small file systems of a test's own, as sticks or cards: each given folder becomes the root of
// a tmpfs, mounted in a child process's own mount namespace (in a user namespace of its own too,
// for a user who is not root), so that the machine's mounts are never touched and no root is
// needed where the kernel allows such namespaces. The work runs in that child: its test failures
// fail the test, printed as they happen.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ownfs {

// Writes `text` whole into the file `path`; an errno or 0.
inline int writeProcFile(const char* path, const QByteArray& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int e = ::write(fd, text.constData(), size_t(text.size())) == text.size() ? 0 : errno;
    ::close(fd);
    return e;
}

// The mount namespace of the child's own, mounts made in it kept from the machine's; an errno
// or 0.
inline int ownNamespace()
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return errno;
        // The user is root in its own user namespace, and may mount there.
        (void)writeProcFile("/proc/self/setgroups", "deny");
        if (const int e = writeProcFile("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1"))
            return e;
        if (const int e = writeProcFile("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            return e;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 ? 0 : errno;
}

} // namespace ownfs

// Runs `work` in a child in which each of `folders` is the root of a tmpfs of `size` ("4m").
// False, with the system's reason in `why`, where no such file system can be had here: nothing
// ran, and the test says it was skipped.
inline bool onOwnFileSystems(const QStringList& folders, const char* size, const std::function<void()>& work,
                             std::string* why)
{
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        *why = std::strerror(errno);
        return false;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        int e = ownfs::ownNamespace();
        QByteArray what = "namespace";
        for (const QString& f : folders)
            if (!e && ::mount("tmpfs", QFile::encodeName(f).constData(), "tmpfs", 0, (QByteArray("size=") + size).constData()) != 0) {
                e = errno;
                what = "mount";
            }
        const QByteArray answer = e ? what + ": " + std::strerror(e) : QByteArray("ready");
        (void)::write(ready[1], answer.constData(), size_t(answer.size()));
        ::close(ready[1]);
        if (e)
            _exit(2);
        work();
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    ::close(ready[1]);
    if (child < 0) {
        ::close(ready[0]);
        *why = std::strerror(errno);
        return false;
    }
    QByteArray answer;
    char buffer[256];
    for (ssize_t n; (n = ::read(ready[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        answer.append(buffer, n);
    }
    ::close(ready[0]);
    int status = 0;
    const bool waited = ::waitpid(child, &status, 0) == child;
    if (answer != "ready") {
        *why = answer.isEmpty() ? std::string("the child gave no answer") : answer.toStdString();
        return false;
    }
    EXPECT_TRUE(waited && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the work on the file systems of its own failed (its failures are printed above)";
    return true;
}
