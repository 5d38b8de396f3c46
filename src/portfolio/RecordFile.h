#pragma once
// A file of fixed-length records with no header, addressed by record number from 1.
// Every operation opens the file, does its work and closes it again; names are matched
// without regard to letter case; a whole-file rewrite is atomic (temporary file in the same
// folder, flushed, renamed over the live file).
//
// Reading never changes anything: a missing file reads as 0 records (a missing folder is an
// error), and a file whose length is not a whole number of records is refused with
// FileErr::BadFileFormat rather than read in part. Counts are 64-bit.
#include "portfolio/RecordCodec.h"
#include "core/FileIO.h"
#include <QByteArray>
#include <QString>
#include <vector>

namespace vemo {

class RawRecordFile {
public:
    RawRecordFile(QString path, int length);

    const QString& path() const { return path_; }     // as given
    QString resolvedPath() const;                     // the existing file, any case
    int length() const { return length_; }

    // Number of records. Refuses a file whose length is not a multiple of the record length.
    FileError count(qint64& n) const;
    // Creates the file empty when it does not exist (the file is then ready for appending).
    FileError ensureExists() const;

    FileError readRaw(qint64 r, QByteArray& out) const;     // 1 <= r <= count
    FileError writeRaw(qint64 r, const QByteArray& rec) const;  // 1 <= r <= count + 1
    FileError appendRaw(const QByteArray& rec) const;
    // The whole content, checked to be a whole number of records.
    FileError readAllRaw(QByteArray& out) const;
    // Replaces the whole file atomically with `records` (a multiple of the length).
    FileError rewriteRaw(const QByteArray& records) const;

private:
    FileError badLength(qint64 size) const;
    FileError badRecord(qint64 r) const;
    QString path_;
    int length_;
};

// The typed file of one record type R (a struct of Records.h or OldRecords.h).
template <class R>
class RecordFile : public RawRecordFile {
public:
    explicit RecordFile(QString path) : RawRecordFile(std::move(path), R::Length) {}

    FileError read(qint64 r, R& out) const
    {
        QByteArray b;
        FileError e = readRaw(r, b);
        if (!e)
            out = R::decode(b);
        return e;
    }
    FileError write(qint64 r, const R& rec) const { return writeRaw(r, rec.encode()); }
    FileError append(const R& rec) const { return appendRaw(rec.encode()); }

    FileError readAll(std::vector<R>& out) const
    {
        out.clear();
        QByteArray b;
        FileError e = readAllRaw(b);
        if (e)
            return e;
        const qsizetype n = b.size() / R::Length;
        out.reserve(size_t(n));
        for (qsizetype i = 0; i < n; ++i)
            out.push_back(R::decode(QByteArrayView(b.constData() + i * R::Length, R::Length)));
        return {};
    }

    FileError rewrite(const std::vector<R>& records) const
    {
        QByteArray b;
        b.reserve(qsizetype(records.size()) * R::Length);
        for (const R& rec : records)
            reccodec::appendEncoded(rec, b);
        return rewriteRaw(b);
    }
};

// Joins the data folder and a file name (the folder may or may not end with '/').
QString dataFile(const QString& dataPath, const QString& name);

} // namespace vemo
