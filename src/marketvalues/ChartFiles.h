#pragma once
// The price files of the charting programs: one file per security, named by its code with
// ".wdt", of 50-byte day records (WdtRecord) in date order, the newest last. Where they lie
// (the charting data folder, the folders of "wmpaths.lst", the Tervane product's folder),
// finding the file of a code, and the three searches the price sources make of a file.
#include "core/FileIO.h"
#include "core/FolderIndex.h"
#include <QString>
#include <map>
#include <memory>
#include <optional>

namespace vemo {

struct SettingsState;

inline constexpr int WdtRecordLength = 50;
inline const QString ChartFileExtension = QStringLiteral(".wdt");

// One day of a charting file: the date as written ("yyyymmdd") and the close in dollars.
struct WdtRecord {
    QString PriceDate;
    float ClosePrice = 0;
    bool allZero = false;  // all 50 bytes zero: zeroed in place
    // The date as yyyymmdd when it is eight digits and a real date.
    std::optional<int> date() const;
    // The close as the decimal number it was written from (SingleValue), when it is a positive
    // finite number: each use rounds it once to the places it keeps.
    std::optional<double> close() const;
    // A close of exactly 0: none was written that day. Only such a day is passed over for an
    // earlier one; a close below zero or not a number is damage, told where it is met.
    bool noClose() const { return ClosePrice == 0; }
};

// A charting file opened for reading single records. Only whole records count; every read is
// checked against the file's length. A file whose end is damaged says so, for its reader to
// tell: one that ends in part of a record (a copy interrupted), and one whose newest whole
// records are no day (zeroed in place where a crash kept an appended record's length and lost
// its data). Those newest records are set aside as the file opens: the searches see only the
// records before them.
class WdtFile {
public:
    // Opens `path`; an error when it cannot be opened or read, by the system's own reason
    // (FileError::reason), or is not a file (NotAFile).
    FileError open(const QString& path);
    // A read after the open that failed (the file cut short under it, a failing disk), with the
    // system's reason: the searches then give no record.
    const FileError& readError() const { return readError_; }
    // The whole records before any newest ones that are no day.
    qint64 count() const { return count_; }
    // The bytes of a last record begun but not ended; 0 for a file of whole records.
    qint64 partBytes() const { return part_; }
    // The newest whole records whose date is no day, set aside; 0 when the newest is a day.
    qint64 noDayRecords() const { return noDay_; }
    bool damagedEnd() const { return part_ != 0 || noDay_ != 0; }
    // The newest of the records set aside: all zero bytes, or else the date it holds.
    bool noDayZeroed() const { return noDayZeroed_; }
    const QString& noDayDate() const { return noDayDate_; }
    // Record r (1..count); nothing outside the file or when the read fails.
    std::optional<WdtRecord> read(qint64 r);
    // The records the searches read (the newest of them read once, as the file opens).
    int recordsRead() const { return reads_; }

private:
    void setAsideNoDayRecords();
    // `n` bytes from byte `at`; false, with readError_ set, when they cannot all be read.
    bool readAt(qint64 at, qint64 n, QByteArray& out);

    files::ReadFile file_;
    qint64 count_ = 0;
    qint64 part_ = 0;
    qint64 noDay_ = 0;
    bool noDayZeroed_ = false;
    QString noDayDate_;
    std::optional<WdtRecord> newest_;  // record count_, as the look at the end read it
    int reads_ = 0;
    QString path_;
    FileError readError_;
};

// The line that tells a charting file that could not be read (WdtFile::open's error or its
// readError, `file` as shown): not a file, or the system's own reason for it; the code is left
// without a price and the update goes on.
QString ChartUnreadableText(const QString& file, const FileError& err, const QString& code);

// What became of a code whose charting file has a damaged end (WdtFile::damagedEnd).
enum class DamagedEndRead {
    Newest,      // its newest close is the damaged day: left without a price
    DayMissing,  // the records before the damage give no close of the day asked for: no price
    DaysBefore,  // the day asked for was looked for in the records before the damage
};
// The line that tells it, naming the file (`file` as shown), the damage, the code and, but for
// Newest, the day asked for (yyyymmdd): a damaged end is never passed over, however the code
// fares.
QString ChartDamagedEndText(const QString& file, const WdtFile& f, const QString& code, DamagedEndRead read,
                            const QString& ymd = {});

// A close found in a charting file (WdtRecord::close), with the date of the record it came from.
struct ChartPrice {
    double close = 0;
    int ymd = 0;
};

// A record that is no day met by a search before the file's newest day (a record zeroed in
// place in the middle of the file, or dated wrong): damage wherever it stands. `stopped`: it
// stood where the close was to come from (a day without a close before it), so no close
// could be taken; otherwise the search looked past it for the day asked for.
struct ChartNoDay {
    qint64 record = 0;  // its number (1..), 0 when none was met
    bool zeroed = false;
    QString date;       // the date as written, when it is not zeroed
    bool stopped = false;
    explicit operator bool() const { return record != 0; }
};
// The line that tells it, naming the record, the file (`file` as shown) and the code: for
// the latest close (`ymd` empty) or the day `ymd` (yyyymmdd), and whether the code was
// `priced` from the records before it.
QString ChartNoDayText(const QString& file, const ChartNoDay& noDay, const QString& code, bool priced,
                       const QString& ymd = {});

// The automatic list: the close of exactly the day `wantedYmd`, reading at most six records
// (the newest, and the five before it when the file ends after that day and holds more than
// eight records). A record that is no day among them is looked past and given in `noDay`.
std::optional<ChartPrice> ChartCloseOnDay(WdtFile& f, int wantedYmd, ChartNoDay* noDay = nullptr);
// The update, latest date: the newest record with a close, stepping back only over records
// whose close is 0 (record 1 is not reached in a file of several records). The record is
// given whatever its close and date hold, for the caller to take or to tell. A record that
// is no day where the step back comes to it ends the search without a record: its close, if
// it had one, would be the newest (`noDay`).
std::optional<WdtRecord> ChartLatestRecord(WdtFile& f, ChartNoDay* noDay = nullptr);
// The update, particular date: the record of that day, or when its close is 0 the nearest
// earlier record whose close is not, whatever that holds; nothing when the file skips the day
// (`dayMissing`, when given, is then set: the file holds no record of it) or holds no close
// up to it. A record that is no day after that day is looked past; one met stepping back from
// a day without a close ends the search without a record (`noDay`).
std::optional<WdtRecord> ChartRecordAsAt(WdtFile& f, int ymd, bool* dayMissing = nullptr, ChartNoDay* noDay = nullptr);

// The folders searched for charting files: the code folder, and for an option code the
// option folder first and a third folder last. Empty folders are not searched.
struct ChartFolders {
    QString code{}, option{}, extraOption{};
    FileError unread;  // the list or settings file that names them could not be read: none is known
    bool any() const { return !code.isEmpty() || !option.isEmpty() || !extraOption.isEmpty(); }
};
// The charting program's folders: with download service 3 those of "wmpaths.lst" in the
// program folder (first line: item 1 the code folder, item 5 the option folder; second line:
// item 2 a further option folder), otherwise the charting data folder for both. A list that
// cannot be read whole gives no folder, with its error in `unread`, to be told.
ChartFolders MakerChartFolders(const SettingsState& s, int dataService);
// The message of a list of charting folders (or a settings file naming one) that could not be
// read: its file and the reason, and that no price is read from the charting files.
QString ChartFoldersUnreadText(const FileError& err);
// The Tervane product's folder ([Terpaths] ChtData of Tervane.Ini); empty when it is not set,
// and empty with `err` when Tervane.Ini stands but cannot be read.
QString TervaneChartFolder(FileError* err);
// "Download" "DataService" of vemo.ini, 0 when it is not a number, and 0 with `err` when
// vemo.ini cannot be read.
int ReadDataService(FileError* err);

// A code that can name a file: letters, digits and ". - _ &" only.
bool IsFileSafeCode(const QString& code);
// The charting file of `code` in the folders (any letter case); empty when there is none or
// the code cannot name a file. Anything of that name counts, so that a folder or a pipe in its
// place is refused as it is opened (NotAFile), never passed over as no file.
QString FindChartFile(const ChartFolders& folders, const QString& code, bool optionCode);

// FindChartFile for the many codes of one update: each folder is read at most once, the first
// time a code's file is not named as written, however many codes are sought.
class ChartFileFinder {
public:
    explicit ChartFileFinder(ChartFolders folders);
    ~ChartFileFinder();
    ChartFileFinder(const ChartFileFinder&) = delete;
    ChartFileFinder& operator=(const ChartFileFinder&) = delete;
    QString find(const QString& code, bool optionCode);

private:
    ChartFolders folders_;
    std::map<QString, std::unique_ptr<files::FolderIndex>> indexes_;  // by folder, as first searched
};

} // namespace vemo
