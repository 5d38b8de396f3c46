#pragma once
// The master list of security names: VemoName.Mas (62-byte records, one per security, in
// blocks by the code's first character) and VemoName.idx (the first record of each letter's
// block), both in the program folder and never written by the system. Positions 7 to 62 of a
// record are stored under a substitution of the letters and digits, undone as they are read.
// The substitution hides the text from a casual look; it protects nothing.
#include "core/FileIO.h"
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace vemo {

class Sheet;

inline const QString MasterListFile = QStringLiteral("VemoName.Mas");
inline const QString MasterIndexFile = QStringLiteral("VemoName.idx");
constexpr int MasterRecordLength = 62;

// The substitution: the image of each digit, capital and small letter, in that order.
inline constexpr char MasterCharImages[] = "7QVpm0h8bdnkfwcIYW6Xg4KuCvHG2ySJZEAeiR5aqPrsB1TMjO9D3LltNFzoUx";

struct MasterCharTables {
    std::array<std::int16_t, 123> MasterCharTable{};    // character code -> its image
    std::array<std::int16_t, 123> MasterCharInverse{};  // image -> character code
};

// The tables, built once from MasterCharImages.
const MasterCharTables& BuildMasterCharTables();
// The character code whose image is `ch`, for a digit or letter; 0 for any other code.
std::int16_t UnscrambleChar(std::int16_t ch);
// The image of `ch` for a digit or letter; any other code unchanged. (How a master list is
// prepared.)
std::int16_t ScrambleChar(std::int16_t ch);

// The fields of one master record, restored.
struct MasterEntry {
    QString value7;
    QString value8;
    QString industryClass;  // three characters, untrimmed
    QString securityName;   // trimmed
    QString value47;        // trimmed
};

class MasterList {
public:
    // Whether VemoName.Mas is there; one that stands but cannot be looked at, or is no file, is
    // false with `err` naming it.
    static bool exists(const QString& sysPath, FileError* err);

    // Reads VemoName.Mas and VemoName.idx. A master file that is not a whole number of
    // records, or an index line that is not 26 values (each empty or a whole number), is
    // refused with BadFileFormat naming the file. A missing index gives no start records.
    FileError load(const QString& sysPath);

    qint64 count() const { return records_.size() / MasterRecordLength; }
    // The first record of the codes beginning with `letter` (A to Z); 0 when none, also when
    // the index points beyond the file.
    int startRecord(QChar letter) const;

    // Finds `code` (trimmed, upper case) from record `startRecord`. With `wholeFile` false the
    // search stops where the block of the code's first character ends. nullopt when not
    // found; a record found with a character the substitution cannot restore is an error.
    std::optional<MasterEntry> lookup(const QString& code, qint64 startRecord, bool wholeFile,
                                      FileError* err = nullptr) const;

private:
    FileError damaged(const QString& file, const QString& why) const;
    QString sysPath_;
    QByteArray records_;
    std::array<int, 26> start_{};
};

// The name and class proposed for a new code: the code looked up in the whole master list,
// and when nothing is found and the code is longer than three characters, its first three.
struct MasterProposal {
    QString name;      // trimmed
    QString indClass;  // "000" form, empty when none
};
// nullopt when the master list is missing or knows neither code; a damaged list is an error.
std::optional<MasterProposal> ProposeFromMasterList(const QString& sysPath, const QString& code,
                                                    FileError* err = nullptr);

// Fills names and classes of the code list grid (column 1 code, 2 name, 3 class) from the
// master list: with `missingOnly` only empty names and classes of rows that lack one, else
// every name the master list has and every class above 0. `progress` is told each row.
// Stops at a damaged record, returning the error; cells filled before keep their text.
FileError UpdateFromMasterList(Sheet& s, const MasterList& master, bool missingOnly,
                               const std::function<void(int row)>& progress = {});

} // namespace vemo
