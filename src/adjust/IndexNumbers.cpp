#include "adjust/IndexNumbers.h"
#include "portfolio/RecordFile.h"
#include "core/Dates.h"
#include "core/Format.h"
#include "core/FileIO.h"
#include "core/ListMessage.h"
#include <QDate>
#include <QDir>
#include <QStringView>
#include <cmath>

namespace vemo {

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

int QuarterOf(const QString& ymd)
{
    const QString m = ymd.mid(4, 2);
    if (m.size() != 2 || m[0] < QLatin1Char('0') || m[0] > QLatin1Char('1') || !m[1].isDigit())
        return 0;
    const int month = m.toInt();
    if (month < 1 || month > 12)
        return 0;
    return (month - 1) / 3 + 1;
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

FileError ReadIndexTable(const QString& path, IndexTable& out)
{
    out.clear();
    const RawRecordFile file(path, IndexRecord::Length);
    if (!files::exists(path)) {
        qint64 none = 0;
        return file.count(none);  // a missing folder is an error, a missing file an empty list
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
    const int quarter = QuarterOf(ymd);
    for (const IndexEntry& e : table) {
        if (e.ymd.isEmpty())
            return true;
        if (!UsableIndex(e.index) && quarter != 0 && e.ymd.left(4) == ymd.left(4) && QuarterOf(e.ymd) == quarter)
            return true;
    }
    return false;
}

void GetCpiIndex(const IndexTable& table, const QString& lookupDate, float& cpiIndex, bool& found)
{
    cpiIndex = 0;
    found = false;
    const int quarter = QuarterOf(lookupDate);
    if (quarter == 0)
        return;
    // Only the date's own quarter of its own year answers (a missing year is not answered from
    // the same quarter of a later year), wherever the list holds it: a list is saved in the
    // order its rows were typed, so a quarter added below later ones comes after them. Of two
    // entries of the quarter, the first on or after the date answers, as it would in a list
    // in date order, else the last before it.
    const QStringView year = QStringView(lookupDate).left(4);
    const IndexEntry* onOrAfter = nullptr;
    const IndexEntry* before = nullptr;
    for (const IndexEntry& e : table) {
        if (QStringView(e.ymd).left(4) != year || QuarterOf(e.ymd) != quarter)
            continue;
        if (e.ymd >= lookupDate) {
            if (!onOrAfter || e.ymd < onOrAfter->ymd)
                onOrAfter = &e;
        } else if (!before || e.ymd >= before->ymd) {
            before = &e;
        }
    }
    const IndexEntry* answer = onOrAfter ? onOrAfter : before;
    if (answer && UsableIndex(answer->index)) {
        cpiIndex = answer->index;
        found = true;
    }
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
