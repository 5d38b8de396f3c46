#include "marketvalues/metastock/MsFormat.h"
#include "core/FileIO.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <cmath>
#include <cstring>

namespace vemo::ms {

namespace {

constexpr int MasterRecord = 53;
constexpr int EmasterRecord = 192;
constexpr int XmasterRecord = 150;

int u8(const QByteArray& d, qsizetype at) { return static_cast<unsigned char>(d[at]); }
int u16(const QByteArray& d, qsizetype at) { return u8(d, at) | (u8(d, at + 1) << 8); }

// A text field: up to its first NUL, blanks removed at both ends.
QString textField(const QByteArray& d, qsizetype at, qsizetype width)
{
    QByteArray f = d.mid(at, width);
    if (const qsizetype nul = f.indexOf('\0'); nul >= 0)
        f.truncate(nul);
    return QString::fromLatin1(f).trimmed();
}

// A file of whole `recordSize`-byte records after a header record of the same size.
// Returns the number of record room after the header, or an error text.
std::optional<qsizetype> slotsOf(const QByteArray& d, int recordSize, const QString& path, QString& error)
{
    if (d.size() < recordSize || d.size() % recordSize != 0) {
        error = QStringLiteral("The MetaStock index file %1 is damaged: its length (%2 bytes) is not a whole "
                               "number of %3-byte records.")
                    .arg(QDir::toNativeSeparators(path))
                    .arg(d.size())
                    .arg(recordSize);
        return std::nullopt;
    }
    return d.size() / recordSize - 1;
}

QString countError(const QString& path, int count, qsizetype room)
{
    return QStringLiteral("The MetaStock index file %1 is damaged: it claims %2 securities but holds %3.")
        .arg(QDir::toNativeSeparators(path))
        .arg(count)
        .arg(room);
}

// MASTER and EMASTER: a header whose first two bytes count the securities, then one record
// per security. The count may or may not include the header record; more than the file
// holds is damage.
bool readClassic(const QString& path, bool extended, std::vector<IndexEntry>& out, QString& error)
{
    FileError err;
    const QByteArray d = files::readAll(path, &err);
    if (err) {
        error = err.description;
        return false;
    }
    const int size = extended ? EmasterRecord : MasterRecord;
    const auto room = slotsOf(d, size, path, error);
    if (!room)
        return false;
    const int count = u16(d, 0);
    if (count > *room + 1) {
        error = countError(path, count, *room);
        return false;
    }
    const qsizetype n = std::min<qsizetype>(count, *room);
    for (qsizetype i = 1; i <= n; ++i) {
        const qsizetype at = i * size;
        IndexEntry e;
        e.fileNumber = u8(d, at + (extended ? 2 : 0));
        if (e.fileNumber == 0)
            continue;
        e.fields = u8(d, at + (extended ? 6 : 4));
        const bool lengthAgrees = extended || u8(d, at + 3) == 4 * e.fields;
        if (e.fields < 5 || e.fields > 8 || !lengthAgrees) {
            error = QStringLiteral("The MetaStock index file %1 is damaged: security %2 has %3 fields.")
                        .arg(QDir::toNativeSeparators(path))
                        .arg(i)
                        .arg(e.fields);
            return false;
        }
        e.symbol = extended ? textField(d, at + 11, 14) : textField(d, at + 36, 14);
        e.name = extended ? textField(d, at + 32, 16) : textField(d, at + 7, 16);
        out.push_back(e);
    }
    return true;
}

// XMASTER: the securities of the files numbered above 255; every record the file's length
// holds is read (its header's count is not needed to stay inside the file).
bool readExtra(const QString& path, std::vector<IndexEntry>& out, QString& error)
{
    FileError err;
    const QByteArray d = files::readAll(path, &err);
    if (err) {
        error = err.description;
        return false;
    }
    const auto room = slotsOf(d, XmasterRecord, path, error);
    if (!room)
        return false;
    for (qsizetype i = 1; i <= *room; ++i) {
        const qsizetype at = i * XmasterRecord;
        IndexEntry e;
        e.fileNumber = u16(d, at + 65);
        if (e.fileNumber == 0)
            continue;
        e.symbol = textField(d, at + 1, 15);
        e.name = textField(d, at + 16, 46);
        e.mwd = true;
        out.push_back(e);
    }
    return true;
}

QString inFolder(const QString& folder, const char* name)
{
    return files::resolve(dataFile(folder, QString::fromLatin1(name)));
}

// The record date: yymmdd of the year less 1900 (1040105 is 5 January 2004), as yyyymmdd;
// nothing for a value that is not such a date.
std::optional<int> recordDate(double v)
{
    if (!(v > 0) || v > 2991231 || v != std::floor(v))
        return std::nullopt;
    const int ymd = int(v) + 19000000;
    if (!QDate(ymd / 10000, ymd / 100 % 100, ymd % 100).isValid())
        return std::nullopt;
    return ymd;
}

// The field that holds the close, by the number of fields: date, high, low, close, volume;
// date, open, high, low, close, volume (and open interest); date, time, open, ... .
int closeField(int fields)
{
    switch (fields) {
    case 5: return 3;
    case 6:
    case 7: return 4;
    default: return 5;
    }
}

} // namespace

double MbfToDouble(const unsigned char* b)
{
    const int exponent = b[3];
    if (exponent == 0)
        return 0.0;
    const bool negative = (b[2] & 0x80) != 0;
    const std::uint32_t mantissa = (std::uint32_t(b[2] & 0x7F) << 16) | (std::uint32_t(b[1]) << 8) | b[0];
    const double v = std::ldexp(1.0 + double(mantissa) / double(1u << 23), exponent - 129);
    return negative ? -v : v;
}

IndexResult ReadFolderIndex(const QString& folder)
{
    IndexResult r;
    const QString master = inFolder(folder, "MASTER");
    const QString emaster = inFolder(folder, "EMASTER");
    const QString xmaster = inFolder(folder, "XMASTER");
    QString error;
    bool ok = true;
    if (files::exists(master)) {
        r.found = true;
        ok = readClassic(master, false, r.entries, error);
    }
    // EMASTER indexes the same files: it stands in for a MASTER that is missing or unreadable.
    if ((!r.found || !ok) && files::exists(emaster)) {
        r.found = true;
        r.entries.clear();
        QString emasterError;
        ok = readClassic(emaster, true, r.entries, emasterError);
        if (error.isEmpty())
            error = emasterError;
    }
    if (ok && files::exists(xmaster)) {
        r.found = true;
        ok = readExtra(xmaster, r.entries, error);
    }
    if (!ok) {
        r.entries.clear();
        r.error = error;
    }
    return r;
}

QString DataFilePath(const QString& folder, const IndexEntry& e)
{
    const QString name = QStringLiteral("F%1.%2").arg(e.fileNumber).arg(e.mwd ? QStringLiteral("MWD") : QStringLiteral("DAT"));
    const QString path = files::resolve(dataFile(folder, name));
    return files::exists(path) ? path : QString();
}

std::optional<double> ReadCloseOnDate(const QString& path, int fields, int ymd, QString* error, bool* incomplete)
{
    auto fail = [&](const QString& why) -> std::optional<double> {
        if (error)
            *error = QStringLiteral("The MetaStock data file %1 is damaged: %2").arg(QDir::toNativeSeparators(path), why);
        return std::nullopt;
    };
    if (incomplete)
        *incomplete = false;
    FileError err;
    const QByteArray d = files::readAll(path, &err);
    if (err) {
        if (error)
            *error = err.description;
        return std::nullopt;
    }
    // The header record holds the number of the last record used (bytes 2-3), the header
    // being record 1.
    const int last = d.size() >= 4 ? u16(d, 2) : 0;
    auto dateAt = [&](qsizetype offset) {
        return recordDate(MbfToDouble(reinterpret_cast<const unsigned char*>(d.constData()) + offset));
    };
    if (fields == 0) {
        for (int n : {7, 8, 6, 5}) {
            const qsizetype len = 4 * n;
            if (d.size() >= len && d.size() % len == 0 && (last == d.size() / len || last == d.size() / len - 1)) {
                fields = n;
                break;
            }
        }
        // A file cut short: the length whose first and last whole records are dated.
        for (int n : {7, 8, 6, 5}) {
            const qsizetype len = 4 * n;
            const qsizetype whole = d.size() / len - 1;
            if (fields != 0 || whole < 1 || last - 1 <= whole)
                continue;
            if (dateAt(len) && dateAt(whole * len))
                fields = n;
        }
        if (fields == 0)
            return fail(QStringLiteral("its record length cannot be found."));
    }
    if (fields < 5 || fields > 8)
        return fail(QStringLiteral("it has %1 fields.").arg(fields));
    const qsizetype len = 4 * fields;
    if (d.size() < len)
        return fail(QStringLiteral("it is shorter than its header."));
    if (last < 1)
        return fail(QStringLiteral("its header gives no number of records."));
    const qsizetype records = d.size() / len - 1;  // whole records after the header
    // A file still being written or cut short: its whole records are read, and the caller
    // is told that the rest is missing.
    if (last - 1 > records && incomplete)
        *incomplete = true;
    const qsizetype n = std::min<qsizetype>(records, last);
    const int close = closeField(fields);
    auto field = [&](qsizetype record, int f) {
        return MbfToDouble(reinterpret_cast<const unsigned char*>(d.constData()) + record * len + 4 * f);
    };
    // Records stand in date order, the newest last.
    for (qsizetype r = n; r >= 1; --r) {
        const auto date = recordDate(field(r, 0));
        if (!date)
            continue;
        if (*date < ymd)
            break;
        if (*date == ymd) {
            const double v = field(r, close);
            if (std::isfinite(v) && v > 0)
                return v;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace vemo::ms
