#pragma once
// One running copy per user: a lock file in the user's runtime folder, held for the run.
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

    // True when this copy now holds the lock (or held it already); false when another
    // running copy holds it.
    bool tryLock();
    QString lockPath() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
};

} // namespace vemo
