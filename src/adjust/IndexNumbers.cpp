#include "core/DataFileKinds.h"
#include "adjust/IndexNumbers.h"
#include "portfolio/RecordFile.h"
#include "core/Dates.h"
#include "core/Format.h"
#include "core/FileIO.h"
#include "core/ListMessage.h"
#include <QDate>
#include <QDir>
#include <QStringView>
#include <algorithm>
#include <cmath>

namespace vemo {

static_assert(DataFileLength::Index == IndexRecord::Length);

QString indexFilePath(const QString& sysPath) { return dataFile(sysPath, IndexFileName); }

QString QtrEndingToYmd(const QString& stored)
{
    const auto ymd = TypedDateToYmd(stored);
    if (!ymd || stored.contains(QLatin1Char('-')))
        return {};
    return *ymd;
}

namespace {

// The leading digits after any blanks, of bytes or of characters alike.
template <class Text, class Unit>
long long indexDateNumber(const Text& text, Unit unit)
{
    qsizetype i = 0;
    while (i < text.size() && unit(text[i]) == ' ')
        ++i;
    long long n = 0;
    for (int digits = 0; i < text.size() && unit(text[i]) >= '0' && unit(text[i]) <= '9' && digits < 18; ++i, ++digits)
        n = n * 10 + (unit(text[i]) - '0');
    return n;
}

} // namespace

long long DateNumber(QByteArrayView text)
{
    return indexDateNumber(text, [](char c) { return int(c); });
}

long long DateNumber(const QString& text)
{
    // As DateNumber of its Latin-1 bytes, read in place: a character beyond Latin-1 is neither
    // a blank nor a digit there either.
    return indexDateNumber(text, [](QChar c) { return int(c.unicode()); });
}

int QuarterKey(const QString& ymd)
{
    if (ymd.size() < 6)
        return 0;
    int digit[6];
    for (int i = 0; i < 6; ++i) {
        const char16_t c = ymd[i].unicode();
        if (c < u'0' || c > u'9')
            return 0;
        digit[i] = c - u'0';
    }
    const int month = digit[4] * 10 + digit[5];
    if (month < 1 || month > 12)
        return 0;
    const int year = digit[0] * 1000 + digit[1] * 100 + digit[2] * 10 + digit[3];
    return year * 10 + (month - 1) / 3 + 1;
}

float IndexNumberAsShown(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > 1e9)
        return 0;
    return float(Val(FormatNumber(value, QStringLiteral("##0.0"))));
}

bool UsableIndex(double index)
{
    return std::isfinite(index) && index > 0 && index < IndexNumberLimit;
}

QString UnusableIndexText(const QString& quarterEnding, double index)
{
    return QStringLiteral("The index number %1 of the quarter ending %2 is not a positive number below 1,000.")
        .arg(std::isfinite(index) ? FormatNumber(index, QStringLiteral("##0.0")) : QStringLiteral("?"), quarterEnding);
}

QString QuarterEndingOf(const QString& ymd)
{
    const auto d = DateFromYmd(ymd.trimmed());
    if (!d)
        return {};
    const int lastMonth = (d->month() - 1) / 3 * 3 + 3;
    const QDate end(d->year(), lastMonth, QDate(d->year(), lastMonth, 1).daysInMonth());
    return FormatShortDmy(end);
}

QString MissingIndexText(const QString& ymd)
{
    return QStringLiteral("No index number for the quarter ending ") + QuarterEndingOf(ymd);
}

void NoteMissingIndex(QStringList& missing, const QString& ymd)
{
    const QString text = MissingIndexText(ymd);
    if (!missing.contains(text))
        missing << text;
}

IndexTable::IndexTable(std::initializer_list<IndexEntry> entries)
{
    entries_.reserve(entries.size());
    for (const IndexEntry& e : entries)
        push_back(e);
}

void IndexTable::push_back(IndexEntry e)
{
    const size_t at = entries_.size();
    if (e.ymd.isEmpty())
        undated_ = true;
    if (const int key = QuarterKey(e.ymd); key != 0) {
        const auto [it, fresh] = quarters_.try_emplace(key, Quarter{at, at, true});
        if (!fresh) {
            Quarter& q = it->second;
            q.agree = q.agree && e.index == entries_[q.first].index;
            if (e.ymd > entries_[q.latest].ymd)
                q.latest = at;
        }
    }
    entries_.push_back(std::move(e));
}

void IndexTable::clear()
{
    entries_.clear();
    quarters_.clear();
    undated_ = false;
}

const IndexTable::Quarter* IndexTable::quarter(int key) const
{
    const auto it = quarters_.find(key);
    return it == quarters_.end() ? nullptr : &it->second;
}

namespace {

// "4", "4 and 6", "4, 6 and 9"; past five, "4, 6, 9, 11, 15 and 3 more".
QString andList(const QStringList& items)
{
    constexpr qsizetype Shown = 5;
    if (items.size() <= 1)
        return items.join(QString());
    if (items.size() > Shown)
        return items.mid(0, Shown).join(QStringLiteral(", ")) + QStringLiteral(" and %1 more").arg(items.size() - Shown);
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.back();
}

// The usable entries that hold a quarter, by quarter (then by place in the table).
std::vector<std::pair<int, size_t>> usableByQuarter(const IndexTable& table)
{
    std::vector<std::pair<int, size_t>> keyed;
    keyed.reserve(table.size());
    for (size_t i = 0; i < table.size(); ++i)
        if (const int key = QuarterKey(table[i].ymd); key != 0 && UsableIndex(table[i].index))
            keyed.emplace_back(key, i);
    std::sort(keyed.begin(), keyed.end());
    return keyed;
}

// The end of the run of entries of one quarter that starts at `first`.
size_t quarterEnd(const std::vector<std::pair<int, size_t>>& keyed, size_t first)
{
    size_t end = first;
    while (end < keyed.size() && keyed[end].first == keyed[first].first)
        ++end;
    return end;
}

} // namespace

std::vector<IndexConflict> DifferentIndexNumbers(const IndexTable& table)
{
    const auto keyed = usableByQuarter(table);
    std::vector<IndexConflict> out;
    for (size_t first = 0, end = 0; first < keyed.size(); first = end) {
        end = quarterEnd(keyed, first);
        IndexConflict c;
        c.ymd = table[keyed[first].second].ymd;
        for (size_t k = first; k < end; ++k) {
            c.at.push_back(keyed[k].second);
            c.numbers.push_back(table[keyed[k].second].index);
        }
        std::sort(c.numbers.begin(), c.numbers.end());
        c.numbers.erase(std::unique(c.numbers.begin(), c.numbers.end()), c.numbers.end());
        if (c.numbers.size() > 1)
            out.push_back(std::move(c));
    }
    return out;
}

QString DifferentIndexNumbersText(const IndexConflict& c, const QString& places)
{
    QStringList at;
    for (const size_t i : c.at)
        at << QString::number(i + 1);
    QStringList numbers;
    for (const float n : c.numbers)
        numbers << FormatNumber(n, QStringLiteral("##0.0"));
    return QStringLiteral("The quarter ending %1 has different index numbers in %2 %3: %4.")
        .arg(QuarterEndingOf(c.ymd), places, andList(at), andList(numbers));
}

FileError ReadIndexTable(const QString& path, IndexTable& out)
{
    out.clear();
    const RawRecordFile file(path, IndexRecord::Length);
    // A missing folder is an error, a missing file an empty list; but one behind the user's link
    // that cannot reach it is not read, never taken for an empty list.
    if (FileError looked; !files::fileToRead(path, &looked, nullptr, files::AwayLink::Unread)) {
        qint64 none = 0;
        return looked ? looked : file.count(none);
    }
    FileError e;
    const QByteArray bytes = files::readAll(path, &e);
    if (e)
        return e;
    const QString shown = QDir::toNativeSeparators(file.resolvedPath());
    // Every problem is named; the records that have none answer as usual.
    QStringList problems;
    const qsizetype whole = bytes.size() / IndexRecord::Length;
    IndexTable table;
    table.reserve(size_t(whole) + 1);
    for (qsizetype r = 0; r < whole; ++r) {
        const IndexRecord rec = IndexRecord::decode(QByteArrayView(bytes).sliced(r * IndexRecord::Length, IndexRecord::Length));
        IndexEntry entry{QtrEndingToYmd(rec.QtrEnding.trimmed()), IndexNumberAsShown(rec.IndexValue)};
        if (entry.ymd.isEmpty())
            problems << QStringLiteral("record %1 has the quarter ending \"%2\", which is not a date")
                            .arg(r + 1)
                            .arg(rec.QtrEnding.trimmed());
        else if (!UsableIndex(entry.index))
            problems << UnusableIndexText(rec.QtrEnding.trimmed(), rec.IndexValue);
        table.push_back(std::move(entry));
    }
    // A quarter held twice with different numbers can be read two ways: neither is used.
    for (const IndexConflict& c : DifferentIndexNumbers(table))
        problems << DifferentIndexNumbersText(c, QStringLiteral("records"));
    if (bytes.size() % IndexRecord::Length != 0) {
        // A record cut short: its quarter cannot be told.
        problems << QStringLiteral("it is %1 bytes long, which is not a whole number of %2-byte records")
                        .arg(bytes.size())
                        .arg(IndexRecord::Length);
        table.push_back({});
    }
    out = std::move(table);
    if (problems.isEmpty())
        return {};
    FileError bad;
    bad.number = FileErr::BadFileFormat;
    bad.path = file.resolvedPath();
    // Fits a screen however many records are damaged: the first few and the count, every one
    // in the detail.
    const ListMessage list = MakeListMessage(shown + QStringLiteral(":\n"), problems, {}, ListLayout::Lines);
    bad.description = list.text;
    bad.detail = list.detail;
    return bad;
}

bool IndexQuarterUnreadable(const IndexTable& table, const QString& ymd)
{
    float index = 0;
    bool found = false;
    GetCpiIndex(table, ymd, index, found);
    if (found)
        return false;
    // Not answered though held: its number is not usable, or its entries disagree.
    const int key = QuarterKey(ymd);
    return table.hasUndated() || (key != 0 && table.quarter(key));
}

namespace {

// The number a quarter answers with: its entries agree on it and it is usable.
const IndexEntry* answerOf(const IndexTable& table, const IndexTable::Quarter& q)
{
    const IndexEntry& first = table[q.first];
    return q.agree && UsableIndex(first.index) ? &first : nullptr;
}

} // namespace

void GetCpiIndex(const IndexTable& table, const QString& lookupDate, float& cpiIndex, bool& found)
{
    cpiIndex = 0;
    found = false;
    // Only the date's own quarter of its own year answers (a missing year is not answered from
    // the same quarter of a later year), wherever the list holds it: a list is saved in the
    // order its rows were typed, so a quarter added below later ones comes after them. Entries
    // of the quarter that disagree give no answer: the list can be read two ways.
    const IndexTable::Quarter* q = table.quarter(QuarterKey(lookupDate));
    if (const IndexEntry* answer = q ? answerOf(table, *q) : nullptr) {
        cpiIndex = answer->index;
        found = true;
    }
}

const IndexEntry* LatestIndexQuarter(const IndexTable& table)
{
    // The last quarter whose entries agree on a usable number, by its entry dated last.
    const auto& quarters = table.quarters();
    for (auto it = quarters.rbegin(); it != quarters.rend(); ++it)
        if (answerOf(table, it->second))
            return &table[it->second.latest];
    return nullptr;
}

FileError GetCpiIndex(const QString& sysPath, const QString& lookupDate, float& cpiIndex, bool& found)
{
    cpiIndex = 0;
    found = false;
    IndexTable table;
    const FileError e = ReadIndexTable(indexFilePath(sysPath), table);
    GetCpiIndex(table, lookupDate, cpiIndex, found);
    return e;
}

} // namespace vemo
