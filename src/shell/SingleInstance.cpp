/*
 * Guards a data folder with a QLockFile that the object owns: destroying the object gives the lock
 * up, so it has to live as long as the run.
 */
#include "shell/SingleInstance.h"
#include "core/FileHelpers.h"
#include <QDir>
#include <QLockFile>

namespace vemo {

SingleInstance::SingleInstance(const QString& name) : name_(name) {}

// Defaulted here, where QLockFile is a complete type; the header only declares it.
SingleInstance::~SingleInstance() = default;

SingleInstance::Lock SingleInstance::tryLock(const QString& folder)
{
    // A second call returns at once, whatever folder it names, and path_ keeps the first path.
    if (lock_ && lock_->isLocked())
        return Lock::Held;
    path_ = dataFile(folder, name_ + QStringLiteral(".lock"));
    lock_ = std::make_unique<QLockFile>(path_);
    // Never stale by age: only a lock whose process has gone is taken over.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0))
        return Lock::Held;
    return lock_->error() == QLockFile::LockFailedError ? Lock::Running : Lock::Failed;
}

QString LockFailedText(const QString& folder)
{
    return QStringLiteral("The program cannot start: its lock file cannot be made in the data folder %1. "
                          "Check that the folder exists and can be written to.")
        .arg(QDir::toNativeSeparators(folder));
}

} // namespace vemo
