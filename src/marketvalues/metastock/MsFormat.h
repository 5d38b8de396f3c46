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

// Damage told while the rest of a folder is read.
struct IndexNote {
    QString text;
    bool lost = false;  // something is left unread for it (else another index file stood in)
};

struct IndexResult {
    bool found = false;           // the folder holds at least one index file
    std::vector<IndexEntry> entries;
    QString error;                // set when the folder's index cannot be used; `entries` is then empty
    std::vector<IndexNote> notes;
};

// Reads the index of `folder`: MASTER and EMASTER for the files F1..F255 (either in place of
// the other when that one is missing or cannot be used; a file the two describe differently
// is left out) and XMASTER for the files above. An index file with records that names no
// security cannot be used. Entries with file number 0 are free slots.
IndexResult ReadFolderIndex(const QString& folder);

// The data file of an entry in `folder` (any letter case); empty when it does not exist.
QString DataFilePath(const QString& folder, const IndexEntry& e);

// The close of the record dated `ymd` (yyyymmdd) in the data file; nothing when the file has
// no record of that day or its close is not a positive finite number. `error` is set when
// the file cannot be read or is damaged. The records read are those that both the header's
// count and the file's length hold; when the two disagree (the tail of the last record
// missing, a count above or below the whole records, bytes after them) `note` tells how.
std::optional<double> ReadCloseOnDate(const QString& path, int fields, int ymd, QString* error,
                                      QString* note = nullptr);

} // namespace vemo::ms
