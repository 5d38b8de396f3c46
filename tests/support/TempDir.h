#pragma once
// A fresh folder per test, removed afterwards.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

struct TestFolder {
    QTemporaryDir dir;
    QString path() const { return dir.path(); }
    QString file(const QString& name) const { return dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const { writeFileAt(file(name), bytes); }
    QByteArray read(const QString& name) const { return fileAt(file(name)); }
};
