#include "marketvalues/metastock/MsFormat.h"
#include "core/FileIO.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

QString records(qsizetype n)
{
    return n == 1 ? QStringLiteral("1 record") : QStringLiteral("%1 records").arg(n);
}

QString nativePath(const QString& path) { return QDir::toNativeSeparators(path); }

// What one index file gave: nothing (missing), its securities, or why it cannot be used.
struct IndexRead {
    enum State { Missing, Usable, Unusable } state = Missing;
    QString path;
    std::vector<IndexEntry> entries;
    QString problem;
};

// The index file `name` of `folder`, any letter case: missing, not a file, or read whole.
std::optional<QByteArray> openIndex(const QString& folder, const char* name, IndexRead& r)
{
    r.path = files::resolve(dataFile(folder, QString::fromLatin1(name)));
    const QFileInfo fi(r.path);
    if (!fi.exists() && !fi.isSymLink())
        return std::nullopt;
    r.state = IndexRead::Unusable;
    if (!fi.isFile()) {
        r.problem = QStringLiteral("The MetaStock index file %1 is not a file.").arg(nativePath(r.path));
        return std::nullopt;
    }
    FileError err;
    QByteArray d = files::readAll(r.path, &err);
    if (err) {
        r.problem = QStringLiteral("The MetaStock index file %1 cannot be read: %2").arg(nativePath(r.path), err.description);
        return std::nullopt;
    }
    return d;
}

QString damaged(const IndexRead& r, const QString& why)
{
    return QStringLiteral("The MetaStock index file %1 is damaged: %2").arg(nativePath(r.path), why);
}

// An index file with records that names no security (a zeroed file) cannot be used: an empty
// folder's index is its header alone.
void refuseEmpty(IndexRead& r, qsizetype room)
{
    if (r.state == IndexRead::Usable && r.entries.empty() && room > 0) {
        r.state = IndexRead::Unusable;
        r.problem = damaged(r, QStringLiteral("it names no security although it holds %1.").arg(records(room)));
    }
}

// MASTER and EMASTER: a header whose first two bytes count the securities, then one record
// per security. The count may or may not include the header record; more than the file
// holds is damage.
IndexRead readClassic(const QString& folder, bool extended)
{
    IndexRead r;
    const std::optional<QByteArray> file = openIndex(folder, extended ? "EMASTER" : "MASTER", r);
    if (!file)
        return r;
    const QByteArray& d = *file;
    const int size = extended ? EmasterRecord : MasterRecord;
    const auto room = slotsOf(d, size, r.path, r.problem);
    if (!room)
        return r;
    const int count = u16(d, 0);
    if (count > *room + 1) {
        r.problem = countError(r.path, count, *room);
        return r;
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
            r.problem = damaged(r, QStringLiteral("security %1 has %2 fields.").arg(i).arg(e.fields));
            r.entries.clear();
            return r;
        }
        e.symbol = extended ? textField(d, at + 11, 14) : textField(d, at + 36, 14);
        e.name = extended ? textField(d, at + 32, 16) : textField(d, at + 7, 16);
        r.entries.push_back(e);
    }
    r.state = IndexRead::Usable;
    refuseEmpty(r, *room);
    return r;
}

// XMASTER: the securities of the files numbered above 255; every record the file's length
// holds is read (its header's count is not needed to stay inside the file).
IndexRead readExtra(const QString& folder)
{
    IndexRead r;
    const std::optional<QByteArray> file = openIndex(folder, "XMASTER", r);
    if (!file)
        return r;
    const QByteArray& d = *file;
    const auto room = slotsOf(d, XmasterRecord, r.path, r.problem);
    if (!room)
        return r;
    for (qsizetype i = 1; i <= *room; ++i) {
        const qsizetype at = i * XmasterRecord;
        IndexEntry e;
        e.fileNumber = u16(d, at + 65);
        if (e.fileNumber == 0)
            continue;
        e.symbol = textField(d, at + 1, 15);
        e.name = textField(d, at + 16, 46);
        e.mwd = true;
        r.entries.push_back(e);
    }
    r.state = IndexRead::Usable;
    refuseEmpty(r, *room);
    return r;
}

// MASTER and EMASTER both read: each security of one, and those of the other that it
// lacks. A file that the two give different symbols or field counts is left out and told:
// either could be the wrong one.
std::vector<IndexEntry> mergeClassic(const IndexRead& m, const IndexRead& e, std::vector<IndexNote>& notes)
{
    std::vector<IndexEntry> out;
    auto find = [](const std::vector<IndexEntry>& in, int fileNumber) -> const IndexEntry* {
        for (const IndexEntry& x : in)
            if (x.fileNumber == fileNumber)
                return &x;
        return nullptr;
    };
    for (const IndexEntry& a : m.entries) {
        const IndexEntry* b = find(e.entries, a.fileNumber);
        if (b && (a.symbol != b->symbol || a.fields != b->fields)) {
            notes.push_back({QStringLiteral("The MetaStock index files %1 and %2 disagree about F%3.DAT: MASTER names "
                                            "%4 with %5 fields, EMASTER %6 with %7 fields. Neither is read.")
                                 .arg(nativePath(m.path), nativePath(e.path))
                                 .arg(a.fileNumber)
                                 .arg(a.symbol)
                                 .arg(a.fields)
                                 .arg(b->symbol)
                                 .arg(b->fields),
                             true});
            continue;
        }
        out.push_back(a);
    }
    for (const IndexEntry& b : e.entries)
        if (!find(m.entries, b.fileNumber))
            out.push_back(b);
    return out;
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
    const IndexRead m = readClassic(folder, false);
    const IndexRead e = readClassic(folder, true);
    const IndexRead x = readExtra(folder);
    r.found = m.state != IndexRead::Missing || e.state != IndexRead::Missing || x.state != IndexRead::Missing;
    // MASTER and EMASTER index the same files: either stands in for the other when that one
    // is missing or cannot be used, which is told.
    QStringList refused;
    if (m.state == IndexRead::Usable && e.state == IndexRead::Usable) {
        r.entries = mergeClassic(m, e, r.notes);
    } else if (m.state == IndexRead::Usable || e.state == IndexRead::Usable) {
        const IndexRead& used = m.state == IndexRead::Usable ? m : e;
        const IndexRead& other = m.state == IndexRead::Usable ? e : m;
        r.entries = used.entries;
        if (other.state == IndexRead::Unusable)
            r.notes.push_back({other.problem + QStringLiteral(" The securities were read from %1.").arg(nativePath(used.path)),
                               false});
    } else {
        for (const IndexRead* c : {&m, &e})
            if (c->state == IndexRead::Unusable)
                refused << c->problem;
    }
    // XMASTER indexes other files: without it their securities are missing.
    if (x.state == IndexRead::Usable)
        r.entries.insert(r.entries.end(), x.entries.begin(), x.entries.end());
    else if (x.state == IndexRead::Unusable)
        refused << x.problem;
    if (!refused.isEmpty()) {
        if (r.entries.empty()) {
            r.notes.clear();
            r.error = refused.join(QLatin1Char(' '));
        } else {
            for (const QString& p : std::as_const(refused))
                r.notes.push_back({p + QStringLiteral(" The securities it names are not read."), true});
        }
    }
    return r;
}

QString DataFilePath(const QString& folder, const IndexEntry& e)
{
    const QString name = QStringLiteral("F%1.%2").arg(e.fileNumber).arg(e.mwd ? QStringLiteral("MWD") : QStringLiteral("DAT"));
    const QString path = files::resolve(dataFile(folder, name));
    return files::exists(path) ? path : QString();
}

std::optional<double> ReadCloseOnDate(const QString& path, int fields, int ymd, QString* error, QString* note)
{
    auto fail = [&](const QString& why) -> std::optional<double> {
        if (error)
            *error = QStringLiteral("The MetaStock data file %1 is damaged: %2").arg(nativePath(path), why);
        return std::nullopt;
    };
    if (note)
        note->clear();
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
        // The length whose whole records the header counts exactly.
        for (int n : {7, 8, 6, 5}) {
            const qsizetype len = 4 * n;
            if (d.size() >= len && d.size() % len == 0 && last == d.size() / len) {
                fields = n;
                break;
            }
        }
        // Header and length disagree: the length whose first and last whole records are dated.
        for (int n : {7, 8, 6, 5}) {
            const qsizetype len = 4 * n;
            const qsizetype whole = d.size() / len - 1;
            if (fields == 0 && whole >= 1 && dateAt(len) && dateAt(whole * len))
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
    const qsizetype whole = d.size() / len - 1;  // whole records after the header
    const qsizetype tail = d.size() % len;       // bytes of a record begun but not ended
    const qsizetype counted = last - 1;
    // Only the records that the header and the length agree on are read; a disagreement is
    // told as what it is.
    if (note) {
        const QString file = nativePath(path);
        if (counted == whole + 1 && tail > 0)
            *note = QStringLiteral("The last record of the MetaStock data file %1 is incomplete: the days before it were read.")
                        .arg(file);
        else if (counted > whole)
            *note = QStringLiteral("The header of the MetaStock data file %1 counts %2 but the file holds %3: "
                                   "the days it holds were read.")
                        .arg(file, records(counted), records(whole));
        else if (counted < whole)
            *note = QStringLiteral("The header of the MetaStock data file %1 counts %2 but the file holds %3: "
                                   "the days after the counted ones were not read.")
                        .arg(file, records(counted), records(whole));
        else if (tail > 0)
            *note = QStringLiteral("The MetaStock data file %1 ends in part of a record after the ones its header "
                                   "counts: the part was not read.")
                        .arg(file);
    }
    const qsizetype n = std::min(whole, counted);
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
