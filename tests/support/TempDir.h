#pragma once
// A fresh folder per test, removed afterwards.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A file's whole bytes put at, or read from, a path of any folder; `missing` for a file that
// cannot be opened.
inline bool writeFileAt(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
inline QByteArray fileAt(const QString& path, const QByteArray& missing = {})
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : missing;
}

// Removes `folder` with all it holds, only where it is one the test made: a path of its own (not
// empty, absolute, no link) inside `madeIn`, the test's own temporary folder. Anything else (a
// name left empty by a failed step, a relative path, the temporary folder itself) is a failure
// of the test, and nothing is removed. A folder not there is nothing to remove.
inline bool removeFolderMade(const QString& folder, const QString& madeIn)
{
    const QString inner = QDir::cleanPath(folder), outer = QDir::cleanPath(madeIn);
    const QFileInfo fi(inner);
    if (folder.trimmed().isEmpty() || madeIn.trimmed().isEmpty() || !QDir::isAbsolutePath(inner)
        || !QDir::isAbsolutePath(outer) || outer == QLatin1String("/") || !inner.startsWith(outer + QLatin1Char('/'))
        || fi.isSymLink()) {
        ADD_FAILURE() << "not a folder this test made inside " << outer.toStdString() << ": \"" << folder.toStdString()
                      << "\"";
        return false;
    }
    return !fi.exists() || QDir(inner).removeRecursively();
}

// Removes everything `folder` holds (hidden files and folders too), only where it is `madeIn`, the
// test's own temporary folder, or a folder inside it (as removeFolderMade checks); the folder stays.
inline bool emptyFolderMade(const QString& folder, const QString& madeIn)
{
    const QString at = QDir::cleanPath(folder), own = QDir::cleanPath(madeIn);
    if (at != own)
        return removeFolderMade(folder, madeIn) && QDir().mkpath(at);
    if (madeIn.trimmed().isEmpty() || !QDir::isAbsolutePath(own) || own == QLatin1String("/") || QFileInfo(own).isSymLink()) {
        ADD_FAILURE() << "not a folder this test made: \"" << folder.toStdString() << "\"";
        return false;
    }
    bool all = true;
    for (const QFileInfo& entry : QDir(own).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        all = (entry.isDir() && !entry.isSymLink() ? removeFolderMade(entry.filePath(), own) : QFile::remove(entry.filePath()))
            && all;
    return all;
}

struct TestFolder {
    QTemporaryDir dir;
    QString path() const { return dir.path(); }
    QString file(const QString& name) const { return dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const { writeFileAt(file(name), bytes); }
    QByteArray read(const QString& name) const { return fileAt(file(name)); }
    // Removes a folder made inside this one (removeFolderMade).
    bool removeMade(const QString& folder) const { return removeFolderMade(folder, path()); }
    // Removes this folder itself with all it holds (a folder gone for good): one QTemporaryDir made.
    bool removeWhole() const
    {
        return dir.isValid() && QDir::isAbsolutePath(dir.path()) && !QFileInfo(dir.path()).isSymLink()
            && QDir(dir.path()).removeRecursively();
    }
};
