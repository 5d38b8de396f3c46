#pragma once
// One running copy per data folder: a lock file in the portfolio data folder, held for the
// run. The lock protects the data, so two copies that share it are refused whatever their
// user or runtime folders, and copies with data folders of their own may run side by side.
#include <QString>
#include <memory>

class QLockFile;

namespace vemo {

class SingleInstance {
public:
    explicit SingleInstance(const QString& name = QStringLiteral("vemo"));
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    enum class Lock {
        Held,     // this copy holds the lock (or held it already)
        Running,  // another running copy holds it
        Failed,   // the lock file cannot be made in the folder
    };
    // Takes the lock in `folder`. A lock left by a copy that has ended is taken over.
    Lock tryLock(const QString& folder);
    QString lockPath() const { return path_; }

private:
    QString name_;
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

// The message for a lock that cannot be made.
QString LockFailedText(const QString& folder);

} // namespace vemo
