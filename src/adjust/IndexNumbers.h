#pragma once
// The table of consumer-price-index numbers, one per calendar quarter, kept in Indexnos.dat in
// the program folder and shared by every portfolio, and the look-up of a date's quarter in it.
#include "portfolio/FixedText.h"
#include "portfolio/RecordCodec.h"
#include "core/FileIO.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <map>
#include <vector>

namespace vemo {

inline const QString IndexFileName = QStringLiteral("Indexnos.dat");
inline const QString IndexBackupName = QStringLiteral("Indexnos.bak");

// One quarter of Indexnos.dat.
struct IndexRecord {
    static constexpr int Length = 12;

    FixedText<8> QtrEnding;    // quarter end as d/m/yy, e.g. "31/3/99"
    float IndexValue = 0;

    static IndexRecord cleared() { return {}; }
    QByteArray encode() const { return reccodec::encode(*this); }
    static IndexRecord decode(QByteArrayView bytes) { return reccodec::decode<IndexRecord>(bytes); }

    template <class V> static constexpr void layout(V& v)
    {
        v.text(&IndexRecord::QtrEnding);
        v.field(&IndexRecord::IndexValue);
    }
};
static_assert(reccodec::layoutLength<IndexRecord>() == IndexRecord::Length);

// One record as read: its quarter's end as "yyyymmdd" (empty when the record's quarter cannot
// be told: no date, or a record cut short) and its index number (as read, usable or not).
struct IndexEntry {
    QString ymd;
    float index = 0;
};

// The list's entries in file order, with an index of its quarters kept as they come in, so
// that a look-up takes the same few steps however long the list is (a file holds up to
// 32,767 records and a run looks up every sale): nothing is scanned per look-up.
class IndexTable {
public:
    // What the list holds of one quarter: where its first entry and its entry dated last
    // stand (the first of them when two share the date), and whether every entry of it
    // holds the first one's number.
    struct Quarter {
        size_t first = 0;
        size_t latest = 0;
        bool agree = true;
    };

    IndexTable() = default;
    IndexTable(std::initializer_list<IndexEntry> entries);

    void push_back(IndexEntry e);
    void reserve(size_t n) { entries_.reserve(n); }
    void clear();

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const IndexEntry& operator[](size_t i) const { return entries_[i]; }
    std::vector<IndexEntry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<IndexEntry>::const_iterator end() const { return entries_.end(); }

    // The quarter of QuarterKey `key`; nullptr when the list does not hold it.
    const Quarter* quarter(int key) const;
    // Every quarter held, by QuarterKey.
    const std::map<int, Quarter>& quarters() const { return quarters_; }
    // Whether some entry's quarter cannot be told (no date, or a record cut short).
    bool hasUndated() const { return undated_; }

private:
    std::vector<IndexEntry> entries_;
    std::map<int, Quarter> quarters_;
    bool undated_ = false;
};

// Indexnos.dat in the program folder `sysPath`.
QString indexFilePath(const QString& sysPath);

// A stored quarter end ("d/m/yy"; two-digit years 00..29 are 2000..2029, 30..99 are 1930..1999)
// as "yyyymmdd"; empty when it is no date.
QString QtrEndingToYmd(const QString& stored);

// The number a record date spells, as dates are compared with each other and with the
// indexation boundaries: blanks before it skipped, then the digits up to the first other
// character; a blank date is 0.
long long DateNumber(QByteArrayView text);
long long DateNumber(const QString& text);

// A quarter of a year as one number, year * 10 + quarter (19874 for any day from October to
// December 1987); 0 when the "yyyymmdd" text holds no year and quarter.
int QuarterKey(const QString& ymd);

// An index number as the list shows it and as it is used: rounded to one decimal (a typed
// 123.45 is 123.5); 0 for a value that is no number.
float IndexNumberAsShown(double value);

// Index numbers are positive and below this; anything else is a slip (a lost decimal point, a
// sign) and is never used as a figure.
inline constexpr double IndexNumberLimit = 1000;
// Whether `index` can stand for a quarter: a positive number below IndexNumberLimit.
bool UsableIndex(double index);
// "The index number -5.0 of the quarter ending 31/3/94 is not a positive number below 1,000."
QString UnusableIndexText(const QString& quarterEnding, double index);

// The end of the quarter a "yyyymmdd" date falls in, as d/m/yy ("31/3/94"); empty for no date.
QString QuarterEndingOf(const QString& ymd);
// "No index number for the quarter ending 31/3/94": a figure that needs that quarter's index.
QString MissingIndexText(const QString& ymd);
// Adds that text to `missing` once.
void NoteMissingIndex(QStringList& missing, const QString& ymd);

// A quarter the table holds with different usable numbers (a list an earlier version saved
// could): the positions in the table of its usable entries, and its numbers, each once, from
// the lowest.
struct IndexConflict {
    QString ymd;  // the date of its first entry
    std::vector<size_t> at;
    std::vector<float> numbers;
};
// Every such quarter, in date order.
std::vector<IndexConflict> DifferentIndexNumbers(const IndexTable& table);
// "The quarter ending 31/12/85 has different index numbers in records 4 and 6: 72.7 and
// 72.0.", the positions counted from 1 as `places` ("records", "rows").
QString DifferentIndexNumbersText(const IndexConflict& c, const QString& places);

// Reads the whole table in file order (index numbers as shown). A missing file is an empty
// table and is not created. A record cut short, a quarter end that is no date, an index
// number that is not usable or a quarter held with two different numbers is told by the error
// returned, which names the file and those records; every record is still in `out`, the
// damaged ones as entries no look-up answers from, so that only a figure that needs one of
// them goes without. `out` is empty only when the file cannot be read at all.
FileError ReadIndexTable(const QString& path, IndexTable& out);

// Whether the quarter of `ymd` is one the list cannot give because of damage: it holds that
// quarter with a number that is not usable or with two different numbers, or a record whose
// quarter cannot be told.
bool IndexQuarterUnreadable(const IndexTable& table, const QString& ymd);

// The index of the quarter that `lookupDate` ("yyyymmdd") falls in: the entry of that year and
// quarter, wherever it stands in the table. cpiIndex is 0 and found false when there is no
// answer: no entry of the quarter, a number that is not usable, or entries of it that
// disagree (the list can then be read two ways, so neither is taken). Answered from the
// table's quarter index: a few steps however long the list.
void GetCpiIndex(const IndexTable& table, const QString& lookupDate, float& cpiIndex, bool& found);
// The latest quarter the table answers for: of its entries, the one dated last; nullptr when
// no quarter answers.
const IndexEntry* LatestIndexQuarter(const IndexTable& table);
// The same from the file in the program folder; its error is returned, and the answer is
// taken from the records it could read.
FileError GetCpiIndex(const QString& sysPath, const QString& lookupDate, float& cpiIndex, bool& found);

} // namespace vemo
