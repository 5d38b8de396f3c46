#include "marketvalues/ChartFiles.h"
#include "marketvalues/PriceUpdate.h"
#include "reflists/ListFiles.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/Numbers.h"
#include "core/SettingsState.h"
#include "core/SettingsUnread.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace vemo {

namespace {

constexpr int ClosePriceAt = 20;

// A folder named in another program's file: "/" as separator, ending in "/".
QString folderOf(QString text)
{
    text = text.trimmed();
    if (text.isEmpty() || text.compare(IniUnknown, Qt::CaseInsensitive) == 0)
        return {};
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return WithSlash(text);
}

} // namespace

std::optional<int> WdtRecord::date() const
{
    if (PriceDate.size() != 8)
        return std::nullopt;
    for (const QChar c : PriceDate)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    if (!DateFromYmd(PriceDate))
        return std::nullopt;
    return PriceDate.toInt();
}

std::optional<double> WdtRecord::close() const
{
    if (!std::isfinite(ClosePrice) || ClosePrice <= 0)
        return std::nullopt;
    // The float's own shortest digits, so 1.1f is 1.1 and not 1.10000002.
    return SingleValue(ClosePrice);
}

namespace {

// A record from its 50 bytes.
WdtRecord recordFrom(const char* b)
{
    WdtRecord rec;
    rec.PriceDate = QString::fromLatin1(b, 8).trimmed();
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | static_cast<unsigned char>(b[ClosePriceAt + i]);
    std::memcpy(&rec.ClosePrice, &bits, sizeof bits);
    rec.allZero = true;
    for (int i = 0; i < WdtRecordLength && rec.allZero; ++i)
        rec.allZero = b[i] == 0;
    return rec;
}

// A date as a message shows it: what cannot be shown as a character stands as one sign.
QString shownDate(const QString& date)
{
    QString out = date;
    for (QChar& c : out)
        if (!c.isPrint())
            c = QChar::ReplacementCharacter;
    return out;
}

} // namespace

FileError WdtFile::open(const QString& path)
{
    reads_ = 0;
    count_ = 0;
    part_ = 0;
    noDay_ = 0;
    noDayZeroed_ = false;
    noDayDate_.clear();
    newest_.reset();
    readError_ = {};
    path_ = path;
    file_.close();  // a file opened again reads the one now named
    if (FileError err = file_.open(path))
        return err;
    count_ = file_.size() / WdtRecordLength;
    part_ = file_.size() % WdtRecordLength;
    setAsideNoDayRecords();
    if (readError_) {
        count_ = part_ = noDay_ = 0;  // nothing read from it can be trusted
        newest_.reset();
        return readError_;
    }
    return {};
}

bool WdtFile::readAt(qint64 at, qint64 n, QByteArray& out)
{
    // Held against the length the file had as it opened: a failing disk is told by the
    // system's reason, a file cut short under the read as that.
    const FileError e = file_.readAt(at, n, out);
    if (e && !readError_)
        readError_ = e;
    return !e;
}

QString ChartUnreadableText(const QString& file, const FileError& err, const QString& code)
{
    if (err.number == FileErr::NotAFile)
        return QStringLiteral("The charting file %1 is not a file").arg(file) + UnpricedEnd(code);
    return QStringLiteral("The charting file %1 could not be read (%2)")
               .arg(file, err.reason.isEmpty() ? err.description : err.reason)
        + UnpricedEnd(code);
}

void WdtFile::setAsideNoDayRecords()
{
    // The newest record alone, in the common case; then ever larger blocks back from the end,
    // so that a file zeroed throughout is read once, a block at a time.
    qint64 block = 1;
    while (count_ > 0) {
        const qint64 n = std::min(block, count_);
        QByteArray b;
        if (!readAt((count_ - n) * WdtRecordLength, n * WdtRecordLength, b))
            return;  // told by open
        for (qint64 i = n - 1; i >= 0; --i) {
            const char* at = b.constData() + i * WdtRecordLength;
            const WdtRecord rec = recordFrom(at);
            if (rec.date()) {
                newest_ = rec;  // read once: the searches begin with it
                return;
            }
            if (noDay_ == 0) {
                noDayZeroed_ = rec.allZero;
                if (!noDayZeroed_)
                    noDayDate_ = rec.PriceDate;
            }
            ++noDay_;
            --count_;
        }
        block = std::min<qint64>(block * 16, 4096);
    }
}

namespace {

// What a record that is no day holds, as a message says it.
QString noDayDescription(bool zeroed, const QString& date)
{
    return zeroed           ? QStringLiteral("all zero bytes (zeroed in place)")
           : date.isEmpty() ? QStringLiteral("undated")
                            : QStringLiteral("dated \"%1\"").arg(shownDate(date));
}

// Notes the record `r`, which is no day, unless one was noted before.
void noteNoDay(ChartNoDay* noDay, qint64 r, const WdtRecord& rec, bool stopped)
{
    if (!noDay || (*noDay && !stopped))
        return;
    *noDay = ChartNoDay{r, rec.allZero, rec.allZero ? QString() : rec.PriceDate, stopped};
}

} // namespace

QString ChartDamagedEndText(const QString& file, const WdtFile& f, const QString& code, DamagedEndRead read,
                            const QString& ymd)
{
    const qint64 part = f.partBytes(), n = f.noDayRecords(), before = f.count();
    const QString desc = noDayDescription(f.noDayZeroed(), f.noDayDate());
    QString text;
    if (part)
        text = QStringLiteral("The charting file %1 is cut short: its last record holds %2 of its %3 bytes")
                   .arg(file, QString::number(part), QString::number(WdtRecordLength));
    if (n) {
        // Of the file itself, or after its cut record, of the records before it.
        const QString of = part ? QStringLiteral("before it") : QStringLiteral("of the charting file ") + file;
        QString noDay;
        if (n == 1)
            noDay = QStringLiteral("%1 %2 is %3, which is no day")
                        .arg(before ? (part ? QStringLiteral("the record") : QStringLiteral("the newest record"))
                                    : QStringLiteral("the one record"),
                             of, desc);
        else if (before)
            noDay = QStringLiteral("the %1%2 records %3 are no day, the newest %4")
                        .arg(part ? QString() : QStringLiteral("newest "), QString::number(n), of, desc);
        else
            noDay = QStringLiteral("none of the %1 records %2 is a day, the newest %3").arg(QString::number(n), of, desc);
        text = part ? text + QStringLiteral(", and ") + noDay : noDay.at(0).toUpper() + noDay.mid(1);
    }
    const QString records = QStringLiteral("the %1records before %2")
                                .arg(part && !n ? QStringLiteral("whole ") : QString(),
                                     n > 1 || (part && n) ? QStringLiteral("them") : QStringLiteral("it"));
    switch (read) {
    case DamagedEndRead::Newest:
        return text + QStringLiteral(", so the newest close of %1 cannot be read").arg(code) + UnpricedEnd(code);
    case DamagedEndRead::DayMissing:
        if (!before)
            return text + QStringLiteral(", so no close of %1 can be read").arg(YmdToDisplay(ymd)) + UnpricedEnd(code);
        return text + QStringLiteral(", and %1 give no close of %2").arg(records, YmdToDisplay(ymd)) + UnpricedEnd(code);
    case DamagedEndRead::DaysBefore:
        break;
    }
    return text + QStringLiteral(": the close of %1 of %2 was looked for in %3.").arg(code, YmdToDisplay(ymd), records);
}

QString ChartNoDayText(const QString& file, const ChartNoDay& noDay, const QString& code, bool priced,
                       const QString& ymd)
{
    const QString text = QStringLiteral("Record %1 of the charting file %2 is %3, which is no day")
                             .arg(QString::number(noDay.record), file, noDayDescription(noDay.zeroed, noDay.date));
    if (noDay.stopped) {
        // A day without a close stands after it: the close to take is the one it may hold.
        const QString close = ymd.isEmpty() ? QStringLiteral("the newest close of %1").arg(code)
                                            : QStringLiteral("the close of %1 as at %2").arg(code, YmdToDisplay(ymd));
        return text + QStringLiteral(", so %1 cannot be read").arg(close) + UnpricedEnd(code);
    }
    if (priced)
        return text + QStringLiteral(": the close of %1 of %2 was looked for in the records before it.")
                          .arg(code, YmdToDisplay(ymd));
    return text + QStringLiteral(", and the records before it give no close of %1").arg(YmdToDisplay(ymd))
        + UnpricedEnd(code);
}

std::optional<WdtRecord> WdtFile::read(qint64 r)
{
    if (r == count_ && newest_) {
        ++reads_;
        return newest_;
    }
    if (r < 1 || r > count_)
        return std::nullopt;
    QByteArray b;
    const bool read = readAt((r - 1) * WdtRecordLength, WdtRecordLength, b);
    ++reads_;
    if (!read)
        return std::nullopt;
    return recordFrom(b.constData());
}

std::optional<ChartPrice> ChartCloseOnDay(WdtFile& f, int wantedYmd, ChartNoDay* noDay)
{
    const qint64 n = f.count();
    const auto last = f.read(n);
    if (!last)
        return std::nullopt;
    const auto lastClose = last->close();
    const auto lastDate = last->date();
    if (!lastClose || !lastDate)
        return std::nullopt;
    if (*lastDate == wantedYmd)
        return ChartPrice{*lastClose, wantedYmd};
    if (wantedYmd > *lastDate || n <= 8)
        return std::nullopt;
    for (qint64 k = n - 1; k >= n - 5; --k) {
        const auto rec = f.read(k);
        if (!rec)
            return std::nullopt;
        const auto date = rec->date();
        if (!date) {
            // Damage: told, and the day looked for before it.
            noteNoDay(noDay, k, *rec, false);
            continue;
        }
        if (*date < wantedYmd)
            return std::nullopt;  // that day is missing from the file
        if (*date == wantedYmd) {
            if (const auto c = rec->close())
                return ChartPrice{*c, wantedYmd};
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<WdtRecord> ChartLatestRecord(WdtFile& f, ChartNoDay* noDay)
{
    qint64 k = f.count();
    auto rec = f.read(k);
    // A day without a close gives way to the one before; a close that is no price does not,
    // or an earlier day's would stand in for it without a word, nor does a record that is no
    // day, whose close would be the newest.
    while (rec && rec->noClose()) {
        if (--k <= 1)
            return std::nullopt;
        rec = f.read(k);
        if (rec && !rec->date()) {
            noteNoDay(noDay, k, *rec, true);
            return std::nullopt;
        }
    }
    return rec;
}

std::optional<WdtRecord> ChartRecordAsAt(WdtFile& f, int ymd, bool* dayMissing, ChartNoDay* noDay)
{
    if (dayMissing)
        *dayMissing = false;
    qint64 k = f.count();
    auto rec = f.read(k);
    // Back past the days after the one asked for; a record that is no day among them is
    // damage, told, and the day is looked for before it.
    while (rec && (!rec->date() || *rec->date() > ymd)) {
        if (!rec->date())
            noteNoDay(noDay, k, *rec, false);
        if (--k <= 1) {
            if (dayMissing)
                *dayMissing = true;  // the file begins after that day
            return std::nullopt;
        }
        rec = f.read(k);
    }
    if (!rec)
        return std::nullopt;
    if (*rec->date() < ymd) {
        if (dayMissing)
            *dayMissing = true;  // the file skips that day
        return std::nullopt;
    }
    // That day without a close: the nearest earlier day with one, never past a record that is
    // no day, which may hold it.
    while (rec && rec->noClose()) {
        if (--k <= 1)
            return std::nullopt;
        rec = f.read(k);
        if (rec && !rec->date()) {
            noteNoDay(noDay, k, *rec, true);
            return std::nullopt;
        }
    }
    return rec;
}

ChartFolders MakerChartFolders(const SettingsState& s, int dataService)
{
    ChartFolders f;
    if (dataService != 3) {
        f.code = f.option = folderOf(s.ChtDataPath);
        return f;
    }
    QStringList lines;
    if ((f.unread = ReadPathListLines(dataFile(s.SysPath, QStringLiteral("wmpaths.lst")), lines)))
        return f;
    QStringList items;
    if (!lines.isEmpty() && SplitListFields(lines[0], items)) {
        f.code = folderOf(items.value(0));
        f.option = folderOf(items.value(4));
    }
    if (lines.size() > 1 && SplitListFields(lines[1], items))
        f.extraOption = folderOf(items.value(1));
    return f;
}

QString ChartFoldersUnreadText(const FileError& err)
{
    const bool settings = err.path.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive);
    return UnreadText(settings ? QStringLiteral("The settings file") : QStringLiteral("The list of charting folders"), err)
        + QStringLiteral(": no price is read from the charting files.");
}

QString TervaneChartFolder(FileError* err)
{
    return folderOf(ReadTervaneIni(QStringLiteral("Terpaths"), QStringLiteral("ChtData"), err));
}

int ReadDataService(FileError* err)
{
    return IniInt(ReadVemoIni(QStringLiteral("Download"), QStringLiteral("DataService"), err), 0, -32768, 32767);
}

bool IsFileSafeCode(const QString& code)
{
    if (code.isEmpty())
        return false;
    for (const QChar c : code) {
        const bool ok = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char('-')
            || c == QLatin1Char('_') || c == QLatin1Char('&');
        if (!ok)
            return false;
    }
    return code != QLatin1String(".") && code != QLatin1String("..");
}

QString FindChartFile(const ChartFolders& folders, const QString& code, bool optionCode)
{
    return ChartFileFinder(folders).find(code, optionCode);
}

ChartFileFinder::ChartFileFinder(ChartFolders folders) : folders_(std::move(folders)) {}

ChartFileFinder::~ChartFileFinder() = default;

QString ChartFileFinder::find(const QString& code, bool optionCode)
{
    const QString c = code.trimmed();
    if (!IsFileSafeCode(c))
        return {};
    QStringList order;
    if (optionCode) {
        order << folders_.option;
        if (folders_.code != folders_.option)
            order << folders_.code;
        if (folders_.extraOption != folders_.code)
            order << folders_.extraOption;
    } else {
        order << folders_.code;
    }
    for (const QString& folder : order) {
        if (folder.isEmpty())
            continue;  // never the working folder
        std::unique_ptr<files::FolderIndex>& index = indexes_[folder];
        if (!index)
            index = std::make_unique<files::FolderIndex>(folder);
        // Something else of that name, or one that cannot be looked at, is the code's file too:
        // opening it is refused, naming it.
        const QString path = index->path(c + ChartFileExtension);
        if (FileError looked; files::fileToRead(path, &looked) || looked)
            return path;
    }
    return {};
}

} // namespace vemo
