#include "adjust/IndexList.h"
#include "adjust/IndexNumbers.h"
#include "portfolio/RecordFile.h"
#include "core/Dates.h"
#include "core/Format.h"
#include "core/Sheet.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace vemo {

namespace {

constexpr int DateCol = 1;
constexpr int IndexCol = 2;

// The text a date cell is stored as: what was read or typed, kept beside what is shown.
QString storedDate(const Sheet& s, int r)
{
    const QString tag = s.tag(r, DateCol);
    return (tag.isEmpty() ? s.textRC(r, DateCol) : tag).trimmed();
}

bool blankRow(const Sheet& s, int r)
{
    return s.textRC(r, DateCol).trimmed().isEmpty() && s.textRC(r, IndexCol).trimmed().isEmpty();
}

float indexValue(const Sheet& s, int r)
{
    return float(s.isNumber(r, IndexCol) ? s.number(r, IndexCol) : Val(s.textRC(r, IndexCol)));
}

// Each row as the look-up would read it: blank rows hold no quarter, so that position i is
// row i + 1.
IndexTable rowsAsTable(const Sheet& s)
{
    IndexTable t;
    t.reserve(size_t(std::max(0, s.maxRow())));
    for (int r = 1; r <= s.maxRow(); ++r)
        t.push_back(blankRow(s, r) ? IndexEntry{}
                                   : IndexEntry{QtrEndingToYmd(storedDate(s, r)), IndexNumberAsShown(indexValue(s, r))});
    return t;
}

} // namespace

FileError LoadIndexList(const QString& sysPath, Sheet& sheet)
{
    std::vector<IndexRecord> recs;
    sheet.setMaxRow(0);
    // Behind the user's link that cannot reach it the list is not known: told, never shown empty.
    if (FileError looked; !files::fileToRead(indexFilePath(sysPath), &looked, nullptr, files::AwayLink::Unread) && looked)
        return looked;
    if (FileError e = RecordFile<IndexRecord>(indexFilePath(sysPath)).readAll(recs))
        return e;
    sheet.setMaxRow(int(recs.size()));
    for (int r = 1; r <= int(recs.size()); ++r) {
        const IndexRecord& rec = recs[size_t(r - 1)];
        const QString stored = rec.QtrEnding.trimmed();
        sheet.setText(r, DateCol, IndexDateText(stored).value_or(stored));
        sheet.setTag(r, DateCol, stored);
        SetIndexValue(sheet, r, double(rec.IndexValue));
    }
    return {};
}

namespace {
// The years a quarter end's two digits stand for when it is read back.
bool yearKept(const QDate& d) { return d.year() >= FullYear(30) && d.year() <= FullYear(29); }
} // namespace

std::optional<QString> IndexDateText(const QString& typed)
{
    const auto d = ParseTypedDate(typed);
    if (!d || !yearKept(*d))
        return std::nullopt;
    return FormatShortDmy(*d);
}

QString IndexYearRefusal(const QString& typed)
{
    const auto d = ParseTypedDate(typed);
    if (!d || yearKept(*d))
        return {};
    return QStringLiteral("%1 cannot be a quarter ending of the list: it keeps two digits of the year, "
                          "read as %2 to %3.")
        .arg(typed.trimmed(), QString::number(FullYear(30)), QString::number(FullYear(29)));
}

void SetIndexDate(Sheet& sheet, int row, const QString& text)
{
    sheet.setText(row, DateCol, text);
    sheet.setTag(row, DateCol, text);
}

namespace {
// A number that is a float (as the file keeps it) is held as the shortest decimal that reads
// back as that float: its cell is then edited as 121.8, not as 121.800003051758.
double heldIndexValue(double value)
{
    const float f = float(value);
    if (!std::isfinite(value) || double(f) != value)
        return value;
    char buf[32];
    const auto written = std::to_chars(buf, buf + sizeof buf, f);
    double shortest = 0;
    if (written.ec != std::errc() || std::from_chars(buf, written.ptr, shortest).ec != std::errc())
        return value;
    return float(shortest) == f ? shortest : value;
}
} // namespace

void SetIndexValue(Sheet& sheet, int row, double value)
{
    sheet.putNumber(row, IndexCol, heldIndexValue(value), IndexNumberFormat);
}

void SortIndexRows(Sheet& sheet)
{
    struct Row {
        QString key;  // yyyymmdd, "" when the date cannot be read
        int row;
    };
    std::vector<Row> rows;
    for (int r = 1; r <= sheet.maxRow(); ++r)
        if (!blankRow(sheet, r))
            rows.push_back({QtrEndingToYmd(storedDate(sheet, r)), r});
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.key.isEmpty() || b.key.isEmpty())
            return !a.key.isEmpty() && b.key.isEmpty();
        return a.key < b.key;
    });
    Sheet sorted = sheet;
    sorted.setMaxRow(0);
    sorted.setMaxRow(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i)
        for (int c = DateCol; c <= IndexCol; ++c) {
            const Sheet::Cell x = sheet.cell(rows[size_t(i)].row, c);
            if (x.isNumber())
                sorted.setNumber(i + 1, c, x.number, x.text, x.format);
            else
                sorted.setText(i + 1, c, x.text);
            sorted.setTag(i + 1, c, x.tag);
        }
    sheet = std::move(sorted);
}

QString IndexValueRefusal(const Sheet& sheet, int row) { return IndexValueRefusal(sheet, row, indexValue(sheet, row)); }

QString IndexValueRefusal(const Sheet& sheet, int row, double value)
{
    if (UsableIndex(IndexNumberAsShown(value)))
        return {};
    const QString date = storedDate(sheet, row);
    const QString quarter = QtrEndingToYmd(date).isEmpty() ? QStringLiteral("in row %1").arg(row) : date;
    return UnusableIndexText(quarter, value);
}

namespace {
// What keeps row r from being saved, each thing once: its quarter end, its number.
QStringList rowSlips(const Sheet& sheet, int row)
{
    QStringList out;
    if (blankRow(sheet, row))
        return out;
    const QString date = storedDate(sheet, row);
    const bool dated = !QtrEndingToYmd(date).isEmpty();
    if (!dated)
        out << QStringLiteral("The quarter ending in row %1 is not a date.").arg(row);
    // A number never typed is not shown as one (0.0) in the refusal.
    if (sheet.textRC(row, IndexCol).trimmed().isEmpty())
        out << (dated ? QStringLiteral("The quarter ending %1 has no index number.").arg(date)
                      : QStringLiteral("Row %1 has no index number.").arg(row));
    else if (const QString why = IndexValueRefusal(sheet, row); !why.isEmpty())
        out << why;
    return out;
}
} // namespace

QString IndexRowRefusal(const Sheet& sheet, int row)
{
    const QStringList slips = rowSlips(sheet, row);
    return slips.isEmpty() ? QString() : slips.front();
}

QStringList IndexListSlips(const Sheet& sheet)
{
    QStringList out;
    for (int r = 1; r <= sheet.maxRow(); ++r)
        out << rowSlips(sheet, r);
    for (const IndexConflict& c : DifferentIndexNumbers(rowsAsTable(sheet)))
        out << DifferentIndexNumbersText(c, QStringLiteral("rows"));
    return out;
}

QStringList IndexJumps(const Sheet& sheet)
{
    struct Dated {
        QString ymd;
        QString shown;
        double index;
    };
    std::vector<Dated> rows;
    for (int r = 1; r <= sheet.maxRow(); ++r) {
        if (blankRow(sheet, r))
            continue;
        const QString date = storedDate(sheet, r);
        const QString ymd = QtrEndingToYmd(date);
        const double index = IndexNumberAsShown(indexValue(sheet, r));
        if (!ymd.isEmpty() && UsableIndex(index))
            rows.push_back({ymd, IndexDateText(date).value_or(date), index});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Dated& a, const Dated& b) { return a.ymd < b.ymd; });
    QStringList out;
    for (size_t i = 1; i < rows.size(); ++i) {
        const Dated& a = rows[i - 1];
        const Dated& b = rows[i];
        if (std::fabs(a.index - b.index) * 3 > std::min(a.index, b.index))
            out << QStringLiteral("The index number %1 of the quarter ending %2 differs from %3 of the quarter "
                                  "ending %4 by more than a third.")
                       .arg(FormatNumber(b.index, IndexNumberFormat), b.shown,
                            FormatNumber(a.index, IndexNumberFormat), a.shown);
    }
    return out;
}

QString IndexListRefusal(const Sheet& sheet)
{
    for (int r = 1; r <= sheet.maxRow(); ++r)
        if (const QString why = IndexRowRefusal(sheet, r); !why.isEmpty())
            return why;
    // One number a quarter: two would leave the quarter unanswered (the same number twice is
    // one reading and is kept as typed).
    if (const auto conflicts = DifferentIndexNumbers(rowsAsTable(sheet)); !conflicts.empty())
        return DifferentIndexNumbersText(conflicts.front(), QStringLiteral("rows"));
    return {};
}

FileError SaveIndexList(const QString& sysPath, const Sheet& sheet, QString& refusal)
{
    refusal = IndexListRefusal(sheet);
    if (!refusal.isEmpty())
        return {};
    std::vector<IndexRecord> recs;
    for (int r = 1; r <= sheet.maxRow(); ++r) {
        if (blankRow(sheet, r))
            continue;
        const QString date = storedDate(sheet, r);
        IndexRecord rec;
        rec.QtrEnding = date;
        rec.IndexValue = indexValue(sheet, r);
        recs.push_back(rec);
    }
    const QString path = indexFilePath(sysPath);
    if (FileError e = files::copyBeforeRewrite(path, dataFile(sysPath, IndexBackupName)))
        return e;
    return RecordFile<IndexRecord>(path).rewrite(recs);
}

} // namespace vemo
