#pragma once
// A FIFO in a file's place, for a reader that must never wait on one. Opening it for reading
// waits for a writer that never comes: every `seconds` a watch looks for a reader holding the
// pipe and opens and closes a writer for it, so that the reader goes on (and reads nothing), and
// waited() tells the test so, in place of a suite held for ever.
#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class PipeInPlace {
public:
    explicit PipeInPlace(const QString& path, int seconds = 2) : path_(QFile::encodeName(path))
    {
        made_ = ::mkfifo(path_.constData(), 0644) == 0;
        if (made_)
            watch_ = std::thread([this, seconds] { watch(seconds); });
    }
    ~PipeInPlace()
    {
        {
            const std::lock_guard<std::mutex> lock(m_);
            done_ = true;
        }
        cv_.notify_all();
        if (watch_.joinable())
            watch_.join();
    }
    PipeInPlace(const PipeInPlace&) = delete;
    PipeInPlace& operator=(const PipeInPlace&) = delete;

    bool made() const { return made_; }
    // A reader waited on the pipe until the watch let it go.
    bool waited() const { return waited_; }

private:
    void watch(int seconds)
    {
        std::unique_lock<std::mutex> lock(m_);
        while (!cv_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
            // A writer opens without waiting only while a reader has the pipe open (else ENXIO):
            // that reader goes on, and reads the end of the pipe once the writer closes.
            const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
                waited_ = true;
            }
        }
    }

    QByteArray path_;
    bool made_ = false;
    std::atomic<bool> waited_{false};
    bool done_ = false;
    std::mutex m_;
    std::condition_variable cv_;
    std::thread watch_;
};
