#pragma once
// The MetaStock folder format, read only: the index files MASTER (53-byte records, BASIC
// floats), EMASTER (192-byte records, IEEE floats) and XMASTER (150-byte records, for the
// files numbered above 255), and the data files F<n>.DAT / F<n>.MWD, whose records are
// 4-byte BASIC floats (date, then the prices). Every count, offset and field count is checked
// against the file before it is used; a damaged file is refused with a text naming it.
#include <QString>
#include <QByteArray>
#include <optional>
#include <vector>

namespace vemo::ms {

// A 4-byte float of the old BASIC format (exponent in the last byte, bias 129, sign in the
// top bit of the third byte): 0 when the exponent byte is 0. Always finite.
double MbfToDouble(const unsigned char* bytes);

// One security of a folder's index.
struct IndexEntry {
    QString symbol;  // trimmed, cut at its first NUL
    QString name;    // trimmed, cut at its first NUL
    int fileNumber = 0;
    int fields = 0;  // 5..8; 0 when the index does not say (XMASTER): found from the data file
    bool mwd = false;  // F<n>.MWD rather than F<n>.DAT
};

struct IndexResult {
    bool found = false;           // the folder holds at least one index file
    std::vector<IndexEntry> entries;
    QString error;                // set when an index file is damaged; `entries` is then empty
};

// Reads the index of `folder`: MASTER (or EMASTER when MASTER is missing or damaged) for the files
// F1..F255, and XMASTER for the files above. Entries with file number 0 are free slots.
IndexResult ReadFolderIndex(const QString& folder);

// The data file of an entry in `folder` (any letter case); empty when it does not exist.
QString DataFilePath(const QString& folder, const IndexEntry& e);

// The close of the record dated `ymd` (yyyymmdd) in the data file; nothing when the file has
// no record of that day or its close is not a positive finite number. `error` is set when
// the file cannot be read or is damaged. A file that holds fewer records than its header
// gives (the tail of its last record missing) is read as far as its whole records go, and
// `incomplete` is set.
std::optional<double> ReadCloseOnDate(const QString& path, int fields, int ymd, QString* error,
                                      bool* incomplete = nullptr);

} // namespace vemo::ms
