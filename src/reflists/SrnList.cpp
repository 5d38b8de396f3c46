/*
 * Finds, loads, sorts and saves the records of one portfolio's SRN file. LoadSrnList hands the
 * caller rows and a record count, and SaveSrnList needs that same count back to tell the records
 * it loaded from those appended since. The rows may be edited, sorted or deleted in between, but
 * the count must stay as loaded.
 */
#include "core/DataFileKinds.h"
#include "reflists/SrnList.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "portfolio/Sorts.h"
#include "core/App.h"
#include "core/FileIO.h"
#include <algorithm>

namespace vemo {

// The length is also stated in DataFileLength; a change to only one of the two stops the build.
static_assert(DataFileLength::Srn == SrnRecord::Length);

QByteArray SrnRecord::encode() const { return reccodec::encode(*this); }
SrnRecord SrnRecord::decode(QByteArrayView bytes) { return reccodec::decode<SrnRecord>(bytes); }

QString SrnListPath(const App& app)
{
    const int n = app.pf.number();
    if (n < 1)
        return {};
    return dataFile(app.settings.DataPath, portfolioFileName(n, QStringLiteral("SRN")));
}

FileError FindSrnRecord(const QString& path, const QString& code, std::optional<SrnMatch>& out)
{
    out.reset();
    const QString wanted = UpperCode(code.trimmed());
    // The callback returns true to go on and false to stop, so the first match wins. A code not
    // found is no error: `out` is just left empty.
    return RecordFile<SrnRecord>(path).forEach([&](const SrnRecord& r, qint64 n) {
        if (r.Code.trimmed() != wanted)
            return true;
        out = SrnMatch{n, r};
        return false;
    });
}

FileError LoadSrnList(const QString& path, std::vector<SrnRow>& rows, qint64& count)
{
    rows.clear();
    count = 0;
    const RecordFile<SrnRecord> file(path);
    // A list not made yet is made empty; one behind the user's link that cannot reach it is not read.
    if (FileError looked; !files::fileToRead(file.path(), &looked, nullptr, files::AwayLink::Unread))
        if (FileError e = looked ? looked : file.ensureExists())
            return e;
    // Filled aside, so a read that fails partway leaves the caller with no rows and a count of 0.
    std::vector<SrnRow> read;
    FileError e = file.forEach([&](const SrnRecord& r, qint64) {
        read.push_back({UpperCode(r.Code.trimmed()), UpperCode(r.SrnNo.trimmed())});
    });
    if (e)
        return e;
    count = qint64(read.size());
    rows = std::move(read);
    return {};
}

void SortSrnRows(std::vector<SrnRow>& rows)
{
    std::erase_if(rows, [](const SrnRow& r) { return r.code.trimmed().isEmpty() && r.srn.trimmed().isEmpty(); });
    std::stable_sort(rows.begin(), rows.end(), [](const SrnRow& a, const SrnRow& b) {
        return UpperCode(a.code) < UpperCode(b.code);
    });
}

FileError SaveSrnList(const QString& path, std::vector<SrnRow>& rows, qint64& loadedCount)
{
    const RecordFile<SrnRecord> file(path);
    std::vector<SrnRecord> out;
    for (const SrnRow& row : rows) {
        if (row.code.trimmed().isEmpty() && row.srn.trimmed().isEmpty())
            continue;
        SrnRecord r;
        r.Code = UpperCode(row.code.trimmed());
        r.SrnNo = row.srn.trimmed();
        out.push_back(r);
    }
    // Records the entry window appended meanwhile are not in the grid: they are kept.
    std::vector<SrnRow> kept;
    FileError e = file.forEach([&](const SrnRecord& r, qint64 n) {
        // With 5 records loaded and 7 now in the file, records 6 and 7 are carried over behind the
        // grid's rows.
        if (n <= loadedCount)
            return;
        out.push_back(r);
        kept.push_back({UpperCode(r.Code.trimmed()), UpperCode(r.SrnNo.trimmed())});
    });
    if (e)
        return e;
    if ((e = file.rewrite(out)))
        return e;
    // Reached only after the rewrite succeeded, so a failed save leaves rows and count as they
    // were and a retry does not add the kept rows twice.
    rows.insert(rows.end(), kept.begin(), kept.end());
    // Counts the records written, not the rows: blank rows stay in `rows` but are not in the file.
    loadedCount = qint64(out.size());
    return {};
}

} // namespace vemo
