#include "marketvalues/metastock/MsFormat.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/FileIO.h"
#include "core/Money.h"
#include "core/Numbers.h"
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

namespace vemo::ms {

namespace {

constexpr int MasterRecord = 53;
constexpr int EmasterRecord = 192;
constexpr int XmasterRecord = 150;
// Index files count and number their records in 16 bits: none can hold more records than that.
constexpr qint64 MaxIndexRecords = 65535;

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

QString records(qint64 n)
{
    return n == 1 ? QStringLiteral("1 record") : QStringLiteral("%1 records").arg(n);
}

QString securities(qint64 n)
{
    return n == 1 ? QStringLiteral("1 security") : QStringLiteral("%1 securities").arg(n);
}

QString nativePath(const QString& path) { return QDir::toNativeSeparators(path); }

QString dataFileName(int fileNumber, bool mwd)
{
    return QStringLiteral("F%1.%2").arg(QString::number(fileNumber), mwd ? QStringLiteral("MWD") : QStringLiteral("DAT"));
}

// `n` bytes of the open file `f` from `at`; false, with the system's reason, when they
// cannot all be read (or the file became shorter as it was read).
bool readBytes(files::ReadFile& f, qint64 at, qint64 n, QByteArray& out, QString& why)
{
    const FileError e = f.readAt(at, n, out);
    if (e)
        why = e.reason.isEmpty() ? QStringLiteral("the file ended early") : e.reason;
    return !e;
}

// A record of an index left out for damage: what it names, as far as it holds that whole, and
// what is wrong with it.
struct DamagedRecord {
    int fileNumber = 0;  // 0 when the record does not hold it
    QString symbol;      // empty when the record does not hold it whole
    QString told;        // the damage, without what became of the record
    bool part = false;   // a record begun but not ended at the end of the file

    QString notRead() const
    {
        return told + (part ? QStringLiteral(": the security of that record is not read.") : QStringLiteral(". It is not read."));
    }
    // `other` holds a whole record of the same data file and symbol, which is read.
    QString readFrom(const QString& other) const
    {
        return told + (part ? QStringLiteral(": the security of that record is read from ") : QStringLiteral(". It is read from "))
            + nativePath(other) + (part ? QStringLiteral(".") : QStringLiteral(" instead."));
    }
};

// What one index file gave: nothing (missing), its securities, or why it cannot be used.
struct IndexRead {
    enum State { Missing, Usable, Unusable } state = Missing;
    QString path;
    std::vector<IndexEntry> entries;
    QString problem;
    std::vector<IndexNote> notes;  // damage read past while the file stays usable
    QSet<int> claimedTwice;        // data files that two of its records give to different securities
    QSet<QString> withheld;        // symbols (SymbolKey) of the records left out for damage
    std::vector<DamagedRecord> damaged;  // told once the other index files are known
    QSet<int> named;               // the data files its records name, whole or damaged
    // A header that counts records the file does not hold: how many, the note that tells it,
    // and the phrase for a symbol it may have named.
    qint64 counted = 0, held = 0;
    std::optional<std::size_t> countNote;
    QString countedBeyond;
};

// The records `i`'s header counts beyond its file are given by `other` (MASTER and EMASTER
// index the same files), which holds as many whole records.
bool countedHeldBy(const IndexRead& i, const IndexRead& other)
{
    return other.state == IndexRead::Usable && qint64(other.entries.size()) >= i.counted;
}

// The header of `r` counts more securities than its file holds.
QString countedBeyondText(const IndexRead& r, const QString& after)
{
    return QStringLiteral("The header of the MetaStock index file %1 counts %2 but the file holds %3: %4")
        .arg(nativePath(r.path), securities(r.counted), securities(r.held), after);
}

// A header of `r` that counts more securities than the records its file holds, whole or in
// part: the securities of the records gone are not read, which is told. False when it counts
// no more.
bool noteCountedBeyond(IndexRead& r, qint64 count, qint64 held)
{
    if (r.state != IndexRead::Usable || count <= held)
        return false;
    r.counted = count, r.held = held;
    r.countNote = r.notes.size();
    r.notes.push_back({countedBeyondText(r, QStringLiteral("those it holds were read.")), true});
    r.countedBeyond = QStringLiteral("its %1 counts %2 but holds %3")
                          .arg(QFileInfo(r.path).fileName(), securities(count), securities(held));
    return true;
}

QString damaged(const IndexRead& r, const QString& why)
{
    return QStringLiteral("The MetaStock index file %1 is damaged: %2").arg(nativePath(r.path), why);
}

// The index file `name` of the folder, any letter case: missing, not a file, or opened.
bool openIndex(const FolderNames& names, const char* name, IndexRead& r, files::ReadFile& f)
{
    r.path = names.find(QString::fromLatin1(name));
    if (r.path.isEmpty())
        return false;
    r.state = IndexRead::Unusable;
    QString why;
    switch (f.open(r.path, why)) {
    case files::OpenedAs::File: return true;
    case files::OpenedAs::NotAFile:
        r.problem = QStringLiteral("The MetaStock index file %1 is not a file.").arg(nativePath(r.path));
        return false;
    case files::OpenedAs::Failed: break;
    }
    r.problem = QStringLiteral("The MetaStock index file %1 cannot be read: %2").arg(nativePath(r.path), why);
    return false;
}

// The periodicity byte of a record, in capitals; 0 for one that is no letter.
char periodAt(const QByteArray& d, qsizetype at)
{
    int c = u8(d, at);
    if (c >= 'a' && c <= 'z')
        c -= 'a' - 'A';
    return c >= 'A' && c <= 'Z' ? char(c) : 0;
}

QString periodName(char period)
{
    switch (period) {
    case 'D': return QStringLiteral("daily");
    case 'W': return QStringLiteral("weekly");
    case 'M': return QStringLiteral("monthly");
    case 'I': return QStringLiteral("intraday");
    case 0: return QStringLiteral("of unknown periodicity");
    default: return QStringLiteral("of periodicity %1").arg(QLatin1Char(period));
    }
}

// Records that name a security but no data file (file number 0) cannot be read: told, not
// passed over as free slots.
void noteUnfiled(IndexRead& r, const QStringList& symbols)
{
    if (r.state != IndexRead::Usable || symbols.isEmpty())
        return;
    // Its symbol could be another security's now: no file of it is read.
    for (const QString& symbol : symbols)
        r.withheld.insert(SymbolKey(symbol));
    r.notes.push_back({QStringLiteral("The MetaStock index file %1 holds %2 naming a security but no data file (file "
                                      "number 0): %3. %4 not read.")
                           .arg(nativePath(r.path), records(symbols.size()), symbols.join(QStringLiteral(", ")),
                                symbols.size() == 1 ? QStringLiteral("It is") : QStringLiteral("They are")),
                       true});
}

bool readIndexBytes(files::ReadFile& f, qint64 n, QByteArray& d, IndexRead& r)
{
    QString why;
    if (readBytes(f, 0, n, d, why))
        return true;
    r.problem = QStringLiteral("The MetaStock index file %1 cannot be read: %2").arg(nativePath(r.path), why);
    return false;
}

// An index file with records none of which names a security or a data file (a zeroed file)
// cannot be used: an empty folder's index is its header alone.
void refuseEmpty(IndexRead& r, qint64 room, const QStringList& unfiled)
{
    if (r.state == IndexRead::Usable && r.entries.empty() && unfiled.isEmpty() && r.damaged.empty() && room > 0) {
        r.state = IndexRead::Unusable;
        r.problem = damaged(r, QStringLiteral("it names no security although it holds %1.").arg(records(room)));
    }
}

// A data file that two records give to different securities would price one with the
// other's days: all of its records are left out and told. A record repeated whole is read once.
void leaveOutFilesClaimedTwice(IndexRead& r, bool mwd)
{
    std::map<int, std::vector<std::size_t>> byFile;
    for (std::size_t i = 0; i < r.entries.size(); ++i)
        byFile[r.entries[i].fileNumber].push_back(i);
    std::vector<bool> drop(r.entries.size(), false);
    for (const auto& [file, at] : byFile) {
        if (at.size() < 2)
            continue;
        IndexEntry& first = r.entries[at[0]];
        const bool same = std::all_of(at.begin(), at.end(), [&](std::size_t i) {
            return SymbolKey(r.entries[i].symbol) == SymbolKey(first.symbol) && r.entries[i].fields == first.fields;
        });
        QStringList symbols;
        for (std::size_t k = 0; k < at.size(); ++k) {
            drop[at[k]] = !same || k > 0;
            symbols << r.entries[at[k]].symbol;
            if (r.entries[at[k]].period != first.period)
                first.period = 0;
        }
        if (same)
            continue;
        r.claimedTwice.insert(file);
        for (std::size_t i : at)
            r.withheld.insert(SymbolKey(r.entries[i].symbol));
        r.notes.push_back({QStringLiteral("The MetaStock index file %1 gives the data file %2 to %3 records (%4): none "
                                          "of them is read.")
                               .arg(nativePath(r.path), dataFileName(file, mwd), QString::number(at.size()),
                                    symbols.join(QStringLiteral(", "))),
                           true});
    }
    std::vector<IndexEntry> kept;
    for (std::size_t i = 0; i < r.entries.size(); ++i)
        if (!drop[i])
            kept.push_back(r.entries[i]);
    r.entries = std::move(kept);
}

// The index file is shorter than its header record.
QString shorterThanHeader(const IndexRead& r, qint64 length, int size)
{
    return damaged(r, QStringLiteral("its length (%1 bytes) is shorter than its %2-byte header.")
                          .arg(QString::number(length), QString::number(size)));
}

// A record begun but not ended at the end of an index file: the file number and the symbol as
// far as the part holds them whole.
DamagedRecord partRecord(const IndexRead& r, const QByteArray& d, qint64 at, qint64 part, int size, int fileAt,
                         int fileWidth, int symbolAt, int symbolWidth)
{
    DamagedRecord x;
    x.part = true;
    if (part >= fileAt + fileWidth)
        x.fileNumber = fileWidth == 1 ? u8(d, at + fileAt) : u16(d, at + fileAt);
    if (part >= symbolAt + symbolWidth)
        x.symbol = textField(d, at + symbolAt, symbolWidth);
    x.told = QStringLiteral("The MetaStock index file %1 ends in part of a record (%2 of its %3 bytes)")
                 .arg(nativePath(r.path), QString::number(part), QString::number(size));
    return x;
}

// MASTER and EMASTER: a header whose first two bytes count the securities, then one record
// per security. Every whole record is read, whatever the count: securities after the ones
// counted, and a count beyond the file (records gone from its end), are told. A record that cannot be read (a field count out of range, a record cut off at the
// end of the file) is left out alone, to be told with what became of it.
IndexRead readClassic(const FolderNames& names, bool extended)
{
    IndexRead r;
    files::ReadFile f;
    if (!openIndex(names, extended ? "EMASTER" : "MASTER", r, f))
        return r;
    const int size = extended ? EmasterRecord : MasterRecord;
    const qint64 length = f.size();
    if (length < size) {
        r.problem = shorterThanHeader(r, length, size);
        return r;
    }
    const qint64 room = length / size - 1;
    const qint64 part = length % size;
    if (room > MaxIndexRecords) {
        r.problem = damaged(r, QStringLiteral("its length (%1 bytes) is more than any index file holds.").arg(length));
        return r;
    }
    QByteArray d;
    if (!readIndexBytes(f, length, d, r))
        return r;
    const int count = u16(d, 0);
    const int fileAt = extended ? 2 : 0;
    const int symbolAt = extended ? 11 : 36;
    qint64 uncounted = 0;  // securities in the records after the ones the header counts
    QStringList unfiled;
    for (qint64 i = 1; i <= room; ++i) {
        const qsizetype at = qsizetype(i * size);
        IndexEntry e;
        e.fileNumber = u8(d, at + fileAt);
        e.symbol = textField(d, at + symbolAt, 14);
        r.named.insert(e.fileNumber);
        if (e.fileNumber == 0) {
            if (!e.symbol.isEmpty())
                unfiled << e.symbol;
            continue;
        }
        e.fields = u8(d, at + (extended ? 6 : 4));
        const int recordLength = extended ? 4 * e.fields : u8(d, at + 3);
        if (e.fields < 5 || e.fields > 8 || recordLength != 4 * e.fields) {
            const QString which = e.symbol.isEmpty() ? QString::number(i)
                                                     : QStringLiteral("%1 (%2)").arg(QString::number(i), e.symbol);
            const QString why = e.fields < 5 || e.fields > 8
                ? QStringLiteral("security %1 has %2 fields").arg(which, QString::number(e.fields))
                : QStringLiteral("security %1 has %2 fields in records of %3 bytes")
                      .arg(which, QString::number(e.fields), QString::number(recordLength));
            r.damaged.push_back({e.fileNumber, e.symbol, damaged(r, why), false});
            continue;
        }
        e.name = extended ? textField(d, at + 32, 16) : textField(d, at + 7, 16);
        e.period = periodAt(d, at + (extended ? 60 : 33));
        uncounted += i > count ? 1 : 0;
        r.entries.push_back(e);
    }
    if (part > 0) {
        r.damaged.push_back(partRecord(r, d, (room + 1) * size, part, size, fileAt, 1, symbolAt, 14));
        r.named.insert(r.damaged.back().fileNumber);
    }
    r.state = IndexRead::Usable;
    refuseEmpty(r, room, unfiled);
    // A count beyond the records held, or short of them (those after it are read all the same).
    if (!noteCountedBeyond(r, count, room + (part > 0 ? 1 : 0)) && r.state == IndexRead::Usable && uncounted > 0)
        r.notes.push_back({QStringLiteral("The header of the MetaStock index file %1 counts %2 but the file holds %3: "
                                          "all of them were read.")
                               .arg(nativePath(r.path), securities(count), securities(qint64(r.entries.size()))),
                           false});
    noteUnfiled(r, unfiled);
    leaveOutFilesClaimedTwice(r, false);
    return r;
}

// XMASTER: the securities of the files numbered above 255; every whole record the file's
// length holds is read (its header's count is not needed to stay inside the file), and a
// record begun but not ended is left out, to be told; so is a count beyond the records held.
IndexRead readExtra(const FolderNames& names)
{
    IndexRead r;
    files::ReadFile f;
    if (!openIndex(names, "XMASTER", r, f))
        return r;
    const qint64 length = f.size();
    if (length < XmasterRecord) {
        r.problem = shorterThanHeader(r, length, XmasterRecord);
        return r;
    }
    const qint64 room = length / XmasterRecord - 1;
    const qint64 part = length % XmasterRecord;
    if (room > MaxIndexRecords) {
        r.problem = damaged(r, QStringLiteral("its length (%1 bytes) is more than any index file holds.").arg(length));
        return r;
    }
    QByteArray d;
    if (!readIndexBytes(f, length, d, r))
        return r;
    QStringList unfiled;
    for (qint64 i = 1; i <= room; ++i) {
        const qsizetype at = qsizetype(i * XmasterRecord);
        IndexEntry e;
        e.fileNumber = u16(d, at + 65);
        e.symbol = textField(d, at + 1, 15);
        r.named.insert(e.fileNumber);
        if (e.fileNumber == 0) {
            if (!e.symbol.isEmpty())
                unfiled << e.symbol;
            continue;
        }
        e.name = textField(d, at + 16, 46);
        e.period = periodAt(d, at + 62);
        e.mwd = true;
        r.entries.push_back(e);
    }
    if (part > 0) {
        r.damaged.push_back(partRecord(r, d, (room + 1) * XmasterRecord, part, XmasterRecord, 65, 2, 1, 15));
        r.named.insert(r.damaged.back().fileNumber);
    }
    r.state = IndexRead::Usable;
    refuseEmpty(r, room, unfiled);
    // Its header counts the securities in bytes 10-11.
    noteCountedBeyond(r, u16(d, 10), room + (part > 0 ? 1 : 0));
    noteUnfiled(r, unfiled);
    leaveOutFilesClaimedTwice(r, true);
    return r;
}

QString fileList(const QList<int>& numbers)
{
    QStringList out;
    for (int n : numbers)
        out << dataFileName(n, false);
    return out.join(QStringLiteral(" and "));
}

// MASTER and EMASTER both read: each security of one, and those of the other that it
// lacks. A file that the two give different symbols or field counts, and a symbol that they
// put in different files, is left out and told: either could be the wrong one. So are the
// files that either gives to two securities. A periodicity they disagree about is no
// periodicity. The symbols of the records left out are added to `withheld`.
std::vector<IndexEntry> mergeClassic(const IndexRead& m, const IndexRead& e, std::vector<IndexNote>& notes,
                                     QSet<QString>& withheld)
{
    const QSet<int> claimedTwice = m.claimedTwice | e.claimedTwice;
    QHash<int, const IndexEntry*> inE, mByFile;
    for (const IndexEntry& x : e.entries)
        inE.insert(x.fileNumber, &x);
    QSet<int> inM;
    for (const IndexEntry& x : m.entries) {
        inM.insert(x.fileNumber);
        mByFile.insert(x.fileNumber, &x);
    }
    QSet<int> disputed;
    auto disagree = [&](int file, const QString& byMaster, const QString& byEmaster) {
        disputed.insert(file);
        notes.push_back({QStringLiteral("The MetaStock index files %1 and %2 disagree about %3: MASTER names %4, "
                                        "EMASTER %5. Neither is read.")
                             .arg(nativePath(m.path), nativePath(e.path), dataFileName(file, false), byMaster, byEmaster),
                         true});
    };
    auto withFields = [](const QString& symbol, int fields) {
        return QStringLiteral("%1 with %2 fields").arg(symbol, QString::number(fields));
    };
    // A damaged record is left out alone: the other index's record of the same data file and
    // symbol stands in for it; one of the same file under another symbol is a disagreement.
    for (const auto& [damagedIn, twin, twinEntries] :
         {std::tuple(&m, &e, &inE), std::tuple(&e, &m, &mByFile)}) {
        for (const DamagedRecord& d : damagedIn->damaged) {
            const IndexEntry* b = d.fileNumber ? twinEntries->value(d.fileNumber) : nullptr;
            if (b && !claimedTwice.contains(d.fileNumber)
                && (d.symbol.isEmpty() || SymbolKey(d.symbol) == SymbolKey(b->symbol))) {
                notes.push_back({d.readFrom(twin->path), false});
                continue;
            }
            notes.push_back({d.notRead(), true});
            if (!d.symbol.isEmpty())
                withheld.insert(SymbolKey(d.symbol));
            if (b) {
                const QString named = d.symbol.isEmpty() ? QStringLiteral("a damaged record") : d.symbol;
                if (damagedIn == &m)
                    disagree(d.fileNumber, named, withFields(b->symbol, b->fields));
                else
                    disagree(d.fileNumber, withFields(b->symbol, b->fields), named);
            }
        }
    }
    for (const IndexEntry& a : m.entries) {
        const IndexEntry* b = inE.value(a.fileNumber);
        if (!b || (SymbolKey(a.symbol) == SymbolKey(b->symbol) && a.fields == b->fields))
            continue;
        disagree(a.fileNumber, withFields(a.symbol, a.fields), withFields(b->symbol, b->fields));
    }
    auto usable = [&](const IndexEntry& x) {
        return !claimedTwice.contains(x.fileNumber) && !disputed.contains(x.fileNumber);
    };
    // Each symbol's files by either index: the same files, or the symbol is not read.
    auto filesBySymbol = [&](const std::vector<IndexEntry>& in) {
        std::map<QString, QList<int>> out;
        for (const IndexEntry& x : in)
            if (usable(x))
                out[SymbolKey(x.symbol)].append(x.fileNumber);
        for (auto& [symbol, files] : out)
            std::sort(files.begin(), files.end());
        return out;
    };
    const auto inMaster = filesBySymbol(m.entries);
    const auto inEmaster = filesBySymbol(e.entries);
    QSet<QString> split;
    for (const IndexEntry& a : m.entries) {
        const QString key = SymbolKey(a.symbol);
        const auto mf = inMaster.find(key);
        const auto ef = inEmaster.find(key);
        if (!usable(a) || split.contains(key) || ef == inEmaster.end() || ef->second == mf->second)
            continue;
        split.insert(key);
        notes.push_back({QStringLiteral("The MetaStock index files %1 and %2 disagree about %3: MASTER puts it in %4, "
                                        "EMASTER in %5. Neither is read.")
                             .arg(nativePath(m.path), nativePath(e.path), a.symbol, fileList(mf->second),
                                  fileList(ef->second)),
                         true});
    }
    for (const IndexRead* i : {&m, &e})
        for (const IndexEntry& x : i->entries)
            if (!usable(x) || split.contains(SymbolKey(x.symbol)))
                withheld.insert(SymbolKey(x.symbol));
    std::vector<IndexEntry> out;
    for (const IndexEntry& a : m.entries) {
        if (!usable(a) || split.contains(SymbolKey(a.symbol)))
            continue;
        out.push_back(a);
        if (const IndexEntry* b = inE.value(a.fileNumber); b && b->period != a.period)
            out.back().period = 0;
    }
    for (const IndexEntry& b : e.entries)
        if (usable(b) && !split.contains(SymbolKey(b.symbol)) && !inM.contains(b.fileNumber))
            out.push_back(b);
    return out;
}

// A symbol that the indexes give to more than one data file could be priced from any of
// them: all are left out and told. One daily file beside weekly or monthly ones of the same
// symbol is the symbol's file, and the others are passed over.
void pairSymbols(std::vector<IndexEntry>& entries, const QString& folder, std::vector<IndexNote>& notes,
                 QSet<QString>& leftOut)
{
    QHash<QString, std::vector<std::size_t>> bySymbol;
    std::vector<QString> order;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QString key = SymbolKey(entries[i].symbol);
        if (key.isEmpty())
            continue;
        std::vector<std::size_t>& at = bySymbol[key];
        if (at.empty())
            order.push_back(key);
        at.push_back(i);
    }
    std::vector<bool> drop(entries.size(), false);
    bool dropped = false;
    for (const QString& key : order) {
        const std::vector<std::size_t>& at = bySymbol[key];
        if (at.size() < 2)
            continue;
        std::vector<char> periods;
        for (std::size_t i : at)
            periods.push_back(entries[i].period);
        const bool onlyOneDaily = OneDailyBesideLonger(periods);
        QStringList files;
        for (std::size_t i : at) {
            drop[i] = !onlyOneDaily || entries[i].period != 'D';
            files << DataFileName(entries[i]) + QLatin1Char(' ') + periodName(entries[i].period);
        }
        dropped = true;
        if (!onlyOneDaily) {
            leftOut.insert(key);
            notes.push_back({QStringLiteral("The MetaStock folder %1 names %2 in %3 data files (%4): none of them is read.")
                                 .arg(nativePath(WithSlash(folder)), entries[at[0]].symbol, QString::number(at.size()),
                                      files.join(QStringLiteral(", "))),
                             true});
        }
    }
    if (!dropped)
        return;
    std::vector<IndexEntry> kept;
    kept.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!drop[i])
            kept.push_back(std::move(entries[i]));
    entries = std::move(kept);
}

// A symbol one of whose records was left out for damage could be priced from a file that is not
// its own: its other files are left out too, and told.
void withholdSymbols(std::vector<IndexEntry>& entries, const QSet<QString>& withheld, const QString& folder,
                     std::vector<IndexNote>& notes)
{
    if (withheld.isEmpty())
        return;
    std::vector<IndexEntry> kept;
    kept.reserve(entries.size());
    for (IndexEntry& x : entries) {
        if (const QString key = SymbolKey(x.symbol); key.isEmpty() || !withheld.contains(key)) {
            kept.push_back(std::move(x));
            continue;
        }
        notes.push_back({QStringLiteral("The MetaStock folder %1 also names %2 in %3: another of its records was left "
                                        "out above, so %3 is not read either.")
                             .arg(nativePath(WithSlash(folder)), x.symbol, DataFileName(x)),
                         true});
    }
    entries = std::move(kept);
}

// What the index lacks, to say why a symbol it no longer names is not there: the records a
// header counts that its file does not hold, and the data files of the folder that no record
// names (those above F255 lost with their XMASTER).
QStringList lackingOf(const FolderNames& names, const IndexRead& m, const IndexRead& e, const IndexRead& x)
{
    QStringList out;
    for (const auto& [i, other] : {std::pair(&m, &e), std::pair(&e, &m)})
        if (!i->countedBeyond.isEmpty() && !countedHeldBy(*i, *other))
            out << i->countedBeyond;
    if (!x.countedBeyond.isEmpty())  // no other index holds the files above F255
        out << x.countedBeyond;
    static const QRegularExpression dataName(QStringLiteral("^F([0-9]{1,5})\\.(DAT|MWD)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QSet<int> named = m.named | e.named | x.named;
    std::map<int, QString> unnamed;
    for (const QString& name : names.all())
        if (const QRegularExpressionMatch found = dataName.match(name); found.hasMatch())
            if (const int number = found.captured(1).toInt(); number > 0 && !named.contains(number))
                unnamed.emplace(number, name);
    // The files above F255 are XMASTER's: without it, they are told as its.
    const bool noXmaster = x.state == IndexRead::Missing;
    QStringList classic, extra;
    for (const auto& [number, name] : unnamed)
        (noXmaster && number > 255 ? extra : classic) << name;
    // "its data file F2.DAT", "2 of its data files (F1.DAT, F2.DAT)", "20 of ... (F256.MWD and 19 more)".
    auto files = [](const QStringList& names) {
        if (names.size() == 1)
            return QStringLiteral("its data file %1").arg(names.first());
        return QStringLiteral("%1 of its data files (%2)")
            .arg(QString::number(names.size()),
                 names.size() == 2 ? names.join(QStringLiteral(", "))
                                   : QStringLiteral("%1 and %2 more").arg(names.first(), QString::number(names.size() - 1)));
    };
    if (!extra.isEmpty())
        out << QStringLiteral("it has no XMASTER, the index of %1 above F255").arg(files(extra));
    if (!classic.isEmpty())
        out << QStringLiteral("no index names %1").arg(files(classic));
    return out;
}

// The whole number a BASIC float holds exactly, from 1 to 2^24 - 1; 0 for anything else (a
// fraction, a negative number, 0, 2^24 or more).
int mbfWhole(const unsigned char* b)
{
    const int exponent = b[3] - 129;  // the value is 1.m x 2^exponent
    if (exponent < 0 || exponent > 23 || (b[2] & 0x80) != 0)
        return 0;
    const std::uint32_t m = 0x800000u | (std::uint32_t(b[2] & 0x7F) << 16) | (std::uint32_t(b[1]) << 8) | b[0];
    const int shift = 23 - exponent;
    if ((m & ((1u << shift) - 1)) != 0)
        return 0;
    return int(m >> shift);
}

// The record date: yymmdd of the year less 1900 (1040105 is 5 January 2004), as yyyymmdd;
// nothing for a value that is not such a date.
std::optional<int> recordDate(const unsigned char* b)
{
    const int v = mbfWhole(b);
    if (v <= 0 || v > 2991231)
        return std::nullopt;
    const int ymd = v + 19000000;
    if (!QDate::isValid(ymd / 10000, ymd / 100 % 100, ymd % 100))
        return std::nullopt;
    return ymd;
}

// A close that is an amount of money: not negative, not beyond any amount. Below 2^49 every
// value is one; only larger ones are converted to find out.
bool usableClose(const unsigned char* b)
{
    if (b[3] == 0)
        return true;  // 0
    if ((b[2] & 0x80) != 0)
        return false;
    return b[3] - 129 < 49 || Money::fromDouble(MbfToDouble(b)).has_value();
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

int ymdOf(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

QString shownDate(int ymd) { return YmdToDisplay(QString::number(ymd)); }

} // namespace

double MbfToDouble(const unsigned char* b)
{
    const int exponent = b[3];
    if (exponent == 0)
        return 0.0;
    const bool negative = (b[2] & 0x80) != 0;
    const std::uint32_t mantissa = (std::uint32_t(b[2] & 0x7F) << 16) | (std::uint32_t(b[1]) << 8) | b[0];
    // The same 24-bit mantissa as an IEEE single, whose exponent is biased 2 less; the two
    // smallest exponents have no IEEE form and are scaled instead.
    if (exponent > 2) {
        const float v = std::bit_cast<float>((negative ? 0x80000000u : 0u) | (std::uint32_t(exponent - 2) << 23) | mantissa);
        return double(v);
    }
    const double v = std::ldexp(1.0 + double(mantissa) / double(1u << 23), exponent - 129);
    return negative ? -v : v;
}

QString SymbolKey(const QString& symbol) { return symbol.trimmed().toUpper(); }

QString DataFileName(const IndexEntry& e) { return dataFileName(e.fileNumber, e.mwd); }

bool OneDailyBesideLonger(const std::vector<char>& periods)
{
    const auto daily = std::count(periods.begin(), periods.end(), 'D');
    const auto longer = std::count_if(periods.begin(), periods.end(), [](char p) { return p == 'W' || p == 'M'; });
    return daily == 1 && std::size_t(daily + longer) == periods.size();
}

IndexResult ReadFolderIndex(const FolderNames& names)
{
    IndexResult r;
    const IndexRead m = readClassic(names, false);
    const IndexRead e = readClassic(names, true);
    const IndexRead x = readExtra(names);
    r.found = m.state != IndexRead::Missing || e.state != IndexRead::Missing || x.state != IndexRead::Missing;
    auto keepNotes = [&r](const IndexRead& i) { r.notes.insert(r.notes.end(), i.notes.begin(), i.notes.end()); };
    // MASTER or EMASTER counting records it does not hold: the other, holding as many, gives
    // them, so nothing is lost.
    auto keepNotesBeside = [&r](const IndexRead& i, const IndexRead& other) {
        for (std::size_t k = 0; k < i.notes.size(); ++k)
            r.notes.push_back(k == i.countNote && countedHeldBy(i, other)
                                  ? IndexNote{countedBeyondText(i, QStringLiteral("the others were read from %1.")
                                                                        .arg(nativePath(other.path))),
                                              false}
                                  : i.notes[k]);
    };
    // MASTER and EMASTER index the same files: either stands in for the other when that one
    // is missing or cannot be used, which is told.
    QStringList refused;
    QSet<QString> withheld;  // symbols with a record left out for damage
    // The damaged records that no other index stands in for: told, their symbols withheld.
    auto leaveOutDamaged = [&](const IndexRead& i) {
        for (const DamagedRecord& d : i.damaged) {
            r.notes.push_back({d.notRead(), true});
            if (!d.symbol.isEmpty())
                withheld.insert(SymbolKey(d.symbol));
        }
    };
    const IndexRead* stoodIn = nullptr;  // the unusable one of the two, when the other stood in
    std::size_t standInNote = 0;
    if (m.state == IndexRead::Usable && e.state == IndexRead::Usable) {
        keepNotesBeside(m, e);
        keepNotesBeside(e, m);
        withheld = m.withheld | e.withheld;
        r.entries = mergeClassic(m, e, r.notes, withheld);
    } else if (m.state == IndexRead::Usable || e.state == IndexRead::Usable) {
        const IndexRead& used = m.state == IndexRead::Usable ? m : e;
        const IndexRead& other = m.state == IndexRead::Usable ? e : m;
        r.entries = used.entries;
        withheld = used.withheld;
        if (other.state == IndexRead::Unusable) {
            stoodIn = &other;
            standInNote = r.notes.size();
            r.notes.push_back({other.problem + QStringLiteral(" The securities were read from %1.").arg(nativePath(used.path)),
                               false});
        }
        keepNotes(used);
        leaveOutDamaged(used);
    } else {
        for (const IndexRead* c : {&m, &e})
            if (c->state == IndexRead::Unusable)
                refused << c->problem;
    }
    // XMASTER indexes other files: without it their securities are missing.
    if (x.state == IndexRead::Usable) {
        r.entries.insert(r.entries.end(), x.entries.begin(), x.entries.end());
        withheld |= x.withheld;
        keepNotes(x);
        leaveOutDamaged(x);
    } else if (x.state == IndexRead::Unusable) {
        refused << x.problem;
    }
    r.leftOut = withheld;
    pairSymbols(r.entries, names.folder(), r.notes, r.leftOut);
    withholdSymbols(r.entries, withheld, names.folder(), r.notes);
    if (!refused.isEmpty()) {
        if (r.entries.empty()) {
            // The folder is refused: the damage read past stays told, but no index stood in
            // for another, so that one's fault joins the refusal.
            if (stoodIn) {
                r.notes.erase(r.notes.begin() + std::ptrdiff_t(standInNote));
                refused.prepend(stoodIn->problem);
            }
            // Each index's fault whole on its own line: one cut short would hide the other.
            r.error = refused.join(QLatin1Char('\n'));
        } else {
            for (const QString& p : std::as_const(refused))
                r.notes.push_back({p + QStringLiteral(" The securities it names are not read."), true});
        }
    }
    r.lacking = lackingOf(names, m, e, x);
    return r;
}

CloseRead ReadCloseOnDate(const QString& path, int fields, int ymd, const QDate& today)
{
    CloseRead out;
    const QString file = nativePath(path);
    auto fail = [&](const QString& why) {
        out.error = QStringLiteral("The MetaStock data file %1 is damaged: %2").arg(file, why);
        return out;
    };
    auto unreadable = [&](const QString& why) {
        out.error = QStringLiteral("The MetaStock data file %1 could not be read: %2").arg(file, why);
        return out;
    };
    files::ReadFile f;
    QString why;
    switch (f.open(path, why)) {
    case files::OpenedAs::File: break;
    case files::OpenedAs::NotAFile:
        out.error = QStringLiteral("The MetaStock data file %1 is not a file.").arg(file);
        return out;
    case files::OpenedAs::Failed:
        out.error = QStringLiteral("The MetaStock data file %1 could not be opened for reading: %2").arg(file, why);
        return out;
    }
    // Nothing beyond what the header and the length agree on is read: a damaged file may be
    // of any length.
    const qint64 size = f.size();
    QByteArray head;
    if (size >= 4 && !readBytes(f, 0, 4, head, why))
        return unreadable(why);
    // The header record holds the number of the last record used (bytes 2-3), the header
    // being record 1.
    const int last = size >= 4 ? u16(head, 2) : 0;
    bool readFailed = false;
    auto dateAt = [&](qint64 offset) -> std::optional<int> {
        QByteArray b;
        if (!readBytes(f, offset, 4, b, why)) {
            readFailed = true;
            return std::nullopt;
        }
        return recordDate(reinterpret_cast<const unsigned char*>(b.constData()));
    };
    // The header counts exactly the whole records of this many fields.
    auto counts = [&](int n) {
        const qint64 len = 4 * n;
        return size >= len && size % len == 0 && last == size / len;
    };
    // The first and last whole records of this many fields are dated.
    auto dated = [&](int n) {
        const qint64 len = 4 * n;
        const qint64 whole = size / len - 1;
        return !readFailed && whole >= 1 && dateAt(len) && dateAt(whole * len);
    };
    // The field count that fits the file, other than `except`: the one whose records the
    // header counts exactly, else (header and length disagree) the one whose records are dated.
    auto fitting = [&](int except, bool alsoDated) {
        for (int n : {7, 8, 6, 5})
            if (n != except && counts(n))
                return n;
        if (alsoDated)
            for (int n : {7, 8, 6, 5})
                if (n != except && dated(n))
                    return n;
        return 0;
    };
    if (fields == 0) {
        fields = fitting(0, true);
        if (readFailed)
            return unreadable(why);
        if (fields == 0)
            return fail(QStringLiteral("its record length cannot be found."));
    } else if (fields >= 5 && fields <= 8 && !counts(fields)) {
        // The index gives the field count; a file that fits another one would be read with
        // one field taken for another (the low for the close).
        if (const int other = fitting(fields, !dated(fields))) {
            out.error = QStringLiteral("The MetaStock data file %1 does not agree with its index: the index gives its "
                                       "records %2 fields, the file holds records of %3. None of its days was read.")
                            .arg(file, QString::number(fields), QString::number(other));
            return out;
        }
        if (readFailed)
            return unreadable(why);
    }
    if (fields < 5 || fields > 8)
        return fail(QStringLiteral("it has %1 fields.").arg(fields));
    const qint64 len = 4 * fields;
    if (size < len)
        return fail(QStringLiteral("it is shorter than its header."));
    if (last < 1)
        return fail(QStringLiteral("its header gives no number of records."));
    const qint64 whole = size / len - 1;  // whole records after the header
    const qint64 tail = size % len;       // bytes of a record begun but not ended
    const qint64 counted = last - 1;
    // Only the records that the header and the length agree on are read; a disagreement is
    // told as what it is.
    if (counted == whole + 1 && tail > 0)
        out.note = QStringLiteral("The last record of the MetaStock data file %1 is incomplete: the days before it were read.")
                       .arg(file);
    else if (counted > whole)
        out.note = QStringLiteral("The header of the MetaStock data file %1 counts %2 but the file holds %3: "
                                  "the days it holds were read.")
                       .arg(file, records(counted), records(whole));
    else if (counted < whole)
        out.note = QStringLiteral("The header of the MetaStock data file %1 counts %2 but the file holds %3: "
                                  "the days after the counted ones were not read.")
                       .arg(file, records(counted), records(whole));
    else if (tail > 0)
        out.note = QStringLiteral("The MetaStock data file %1 ends in part of a record after the ones its header "
                                  "counts: the part was not read.")
                       .arg(file);
    const qint64 n = std::min(whole, counted);
    QByteArray d;
    if (n > 0 && !readBytes(f, len, n * len, d, why))
        return unreadable(why);
    const int close = closeField(fields);
    const auto* bytes = reinterpret_cast<const unsigned char*>(d.constData());
    // Every record is looked at, so that the day is found wherever it stands and every damaged
    // record is counted; only the closes of the day sought are converted.
    const int latest = today.isValid() ? ymdOf(today) : 99991231;
    qint64 noDate = 0, future = 0, badClose = 0, zeroClose = 0, disorder = 0, ofDay = 0;
    int previous = 0;
    std::optional<double> found;
    bool differ = false;
    for (qint64 r = 0; r < n; ++r) {
        const unsigned char* rec = bytes + r * len;
        const std::optional<int> date = recordDate(rec);
        if (!date) {
            ++noDate;
            continue;
        }
        if (*date > latest) {
            ++future;
            continue;
        }
        const unsigned char* c = rec + 4 * close;
        if (!usableClose(c)) {
            ++badClose;
            continue;
        }
        // A close of 0 on the day sought is no price, and the user is told why there is none.
        if (*date == ymd && c[3] == 0) {
            ++zeroClose;
            continue;
        }
        // A day repeated is no disorder; a different close on the day sought is told below.
        if (*date < previous)
            ++disorder;
        previous = *date;
        if (*date == ymd) {
            const double v = MbfToDouble(c);
            ++ofDay;
            differ = differ || (found && *found != v);
            found = found.value_or(v);
        }
    }
    // Records of the day with different closes (a close of 0 among them): any could be the wrong
    // one.
    if (found && zeroClose > 0) {
        differ = true;
        ofDay += zeroClose;
    }
    // The close as the decimal it was written from: the record holds a single.
    if (found && !differ)
        out.close = SingleValue(float(*found));
    QStringList kinds;
    if (noDate)
        kinds << QStringLiteral("%1 dated 0 or not a real date").arg(noDate);
    if (future)
        kinds << QStringLiteral("%1 dated after today").arg(future);
    if (badClose)
        kinds << QStringLiteral("%1 with a close that is negative or beyond any amount of money").arg(badClose);
    if (zeroClose)
        kinds << QStringLiteral("%1 of %2 with a close of 0").arg(QString::number(zeroClose), shownDate(ymd));
    QStringList told;
    if (!kinds.isEmpty())
        told << QStringLiteral("The MetaStock data file %1 holds %2 that could not be used: %3.")
                    .arg(file, records(noDate + future + badClose + zeroClose), kinds.join(QStringLiteral(", ")));
    if (disorder)
        told << (kinds.isEmpty() ? QStringLiteral("The MetaStock data file %1 holds %2 out of date order: the day was "
                                                  "sought in all of them.")
                                       .arg(file, records(disorder))
                                 : QStringLiteral("It holds %1 out of date order: the day was sought in all of them.")
                                       .arg(records(disorder)));
    if (differ)
        told << (told.isEmpty() ? QStringLiteral("The MetaStock data file %1 holds %2 of %3 with different closes, so "
                                                 "none of them was used.")
                                      .arg(file, records(ofDay), shownDate(ymd))
                                : QStringLiteral("It holds %1 of %2 with different closes, so none of them was used.")
                                      .arg(records(ofDay), shownDate(ymd)));
    out.damage = told.join(QLatin1Char(' '));
    out.damageLost = !kinds.isEmpty() || differ;
    return out;
}

} // namespace vemo::ms
