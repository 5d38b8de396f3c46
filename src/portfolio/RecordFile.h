#pragma once
// A file of fixed-length records with no header, addressed by record number from 1.
// Every operation opens the file, does its work and closes it again; names are matched
// without regard to letter case; a whole-file rewrite is atomic (temporary file in the same
// folder, flushed, renamed over the live file).
//
// Reading never changes anything: a missing file reads as 0 records (a missing folder is an
// error), and a file whose length is not a whole number of records is refused with
// FileErr::BadFileFormat rather than read in part. Counts are 64-bit. Writing one record
// (append or in place) is all or nothing, see files::append.
#include "portfolio/RecordCodec.h"
#include "core/FileHelpers.h"
#include "core/FileIO.h"
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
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
    // Creates the file empty when it does not exist (the file is then ready for appending), made
    // as `as` says (files::WrittenAs::Made: the program's own making, no loss of it met).
    FileError ensureExists(files::WrittenAs as = files::WrittenAs::Own) const;

    FileError readRaw(qint64 r, QByteArray& out) const;     // 1 <= r <= count
    FileError writeRaw(qint64 r, const QByteArray& rec) const;  // 1 <= r <= count + 1
    FileError appendRaw(const QByteArray& rec) const;
    // The whole content, checked to be a whole number of records.
    FileError readAllRaw(QByteArray& out) const;
    // The same with room for `spareRecords` more records behind them, so that appending them
    // does not move the whole file's bytes.
    FileError readAllRaw(QByteArray& out, qsizetype spareRecords) const;
    // One pass over the records without holding them all: hands `block` each run of records
    // read (their bytes, the number of the first, how many); `block` returns false to stop.
    // A file that is not whole records is refused before the first block.
    using BlockFn = std::function<bool(const char* bytes, qint64 firstRecord, qsizetype count)>;
    FileError readBlocks(const BlockFn& block) const;
    // Replaces the whole file atomically with `records` (a multiple of the length).
    FileError rewriteRaw(const QByteArray& records) const;
    // The same with `count` records written in runs, without holding them all: `fill` writes
    // the records numbered first .. first + n - 1 (from 1) to `bytes`. A link in the file's place
    // is kept, the file it names written, unless `atLink` says the place is filled from another file.
    using FillFn = std::function<void(char* bytes, qint64 first, qsizetype n)>;
    FileError rewriteBlocks(qint64 count, const FillFn& fill, files::AtLink atLink = files::AtLink::Keep) const;

private:
    qsizetype recordsPerBlock() const;
    // Counts the records and, when there are any, opens the file for reading (`n` then counts
    // them at the open).
    FileError openForReading(files::ReadFile& f, qint64& n) const;
    FileError badLength(qint64 size) const;
    FileError badRecord(qint64 r) const;
    QString path_;
    int length_;
};

// Records as they are stored, one after another.
template <class R>
QByteArray EncodeRecords(const std::vector<R>& records)
{
    QByteArray bytes(qsizetype(records.size()) * R::Length, Qt::Uninitialized);
    for (size_t i = 0; i < records.size(); ++i)
        reccodec::encodeTo(records[i], bytes.data() + qsizetype(i) * R::Length);
    return bytes;
}

// Records stored one after another, read back; nullopt where `bytes` is not whole records.
template <class R>
std::optional<std::vector<R>> DecodeRecords(const QByteArray& bytes)
{
    if (bytes.size() % R::Length != 0)
        return std::nullopt;
    std::vector<R> records(size_t(bytes.size() / R::Length));
    for (size_t i = 0; i < records.size(); ++i)
        reccodec::decodeFrom(bytes.constData() + qsizetype(i) * R::Length, records[i]);
    return records;
}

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

    // Calls f(record, record number) for each record in file order, in one pass and without
    // a vector of records. When f returns bool, false stops the scan.
    template <class F>
    FileError forEach(F&& f) const
    {
        R rec;
        return readBlocks([&](const char* bytes, qint64 first, qsizetype count) {
            for (qsizetype i = 0; i < count; ++i) {
                reccodec::decodeFrom(bytes + i * R::Length, rec);
                if constexpr (std::is_same_v<std::invoke_result_t<F&, const R&, qint64>, bool>) {
                    if (!f(std::as_const(rec), first + i))
                        return false;
                } else {
                    f(std::as_const(rec), first + i);
                }
            }
            return true;
        });
    }

    FileError readAll(std::vector<R>& out) const
    {
        out.clear();
        qint64 n = 0;
        if (FileError e = count(n))
            return e;
        out.reserve(size_t(n));
        FileError e = forEach([&](const R& rec, qint64) { out.push_back(rec); });
        if (e)
            out.clear();
        return e;
    }

    FileError rewrite(const std::vector<R>& records, files::AtLink atLink = files::AtLink::Keep) const
    {
        return rewriteBlocks(qint64(records.size()), [&](char* bytes, qint64 first, qsizetype n) {
            for (qsizetype i = 0; i < n; ++i)
                reccodec::encodeTo(records[size_t(first - 1 + i)], bytes + i * R::Length);
        }, atLink);
    }
};

} // namespace vemo
