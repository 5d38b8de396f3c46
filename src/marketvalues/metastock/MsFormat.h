#pragma once
// The MetaStock folder format, read only: the index files MASTER (53-byte records, BASIC
// floats), EMASTER (192-byte records, IEEE floats) and XMASTER (150-byte records, for the
// files numbered above 255), and the data files F<n>.DAT / F<n>.MWD, whose records are
// 4-byte BASIC floats (date, then the prices). Every count, offset and field count is checked
// against the file before it is used; a damaged file is refused with a text naming it. Only
// regular files are opened (files::openRegular), and never so that the open waits (a FIFO in a
// file's place).
#include "core/FolderIndex.h"
#include <QDate>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QByteArray>
#include <optional>
#include <vector>

namespace vemo::ms {

// A 4-byte float of the old BASIC format (exponent in the last byte, bias 129, sign in the
// top bit of the third byte): 0 when the exponent byte is 0. Always finite.
double MbfToDouble(const unsigned char* bytes);

// A symbol as securities and codes are matched: blanks removed at both ends, in capitals.
QString SymbolKey(const QString& symbol);

// The entries of one folder, listed once (files::listFolder) and then found by name without
// regard to letter case (a name as written first), so that a folder of lower-case names is
// not listed again for every file sought.
using FolderNames = files::FolderNames;

// One security of a folder's index.
struct IndexEntry {
    QString symbol;  // trimmed, cut at its first NUL
    QString name;    // trimmed, cut at its first NUL
    int fileNumber = 0;
    int fields = 0;  // 5..8; 0 when the index does not say (XMASTER): found from the data file
    char period = 0;   // the index's periodicity ('D' daily, 'W' weekly, 'M' monthly, ...); 0 when
                       // it is no letter or two records of the file disagree
    bool mwd = false;  // F<n>.MWD rather than F<n>.DAT
};

// The periodicities of several files of one symbol: true when exactly one is daily and the
// others weekly or monthly, so that the daily one is the symbol's file.
bool OneDailyBesideLonger(const std::vector<char>& periods);

// The data file's name of an entry: F<n>.DAT or F<n>.MWD.
QString DataFileName(const IndexEntry& e);

// Damage told while the rest of a folder is read.
struct IndexNote {
    QString text;
    bool lost = false;  // something is left unread for it (else another index file stood in)
};

struct IndexResult {
    bool found = false;           // the folder holds at least one index file
    std::vector<IndexEntry> entries;
    QString error;                // set when the folder's index cannot be used; `entries` is then empty
    std::vector<IndexNote> notes; // kept with `error` too: the damage that left nothing to read
    QSet<QString> leftOut;        // symbols (SymbolKey) the index names but are not read, each told in
                                  // `notes`: damaged, or in two data files
    QStringList lacking;          // what the index lacks, each a phrase: records a header counts that its
                                  // file does not hold, XMASTER gone from beside the files it named,
                                  // data files that no record names
};

// Reads the index of the folder listed in `names`: MASTER and EMASTER for the files F1..F255
// (either in place of the other when that one is missing or cannot be used; a file the two
// describe differently, or a symbol they put in different files, is left out) and XMASTER for
// the files above, each index read as far as its whole records go, whatever its header counts.
// A damaged record (a field count out of range, a record cut off at the end of the file) is
// left out alone; the other of MASTER and EMASTER stands in for it with a whole record of the
// same data file and symbol. A data file that two records of one index give to different
// securities is left out. A symbol (in capitals) that the three indexes together give to more
// than one data file is left out, unless one file is daily and the others weekly or monthly:
// the daily one is then its file. A symbol one of whose records is left out for damage is not
// read from its other files either. A header that counts more records than its file holds is
// told. What the index lacks is kept in `lacking`, to say why a symbol it no longer names is
// not there. An index file with records that name neither a security nor a data file cannot
// be used. Records with file number 0 and no symbol are free slots; one
// that names a security is damage, told. Symbols are matched in capitals. A refusal (`error`)
// names each index's fault on a line of its own.
IndexResult ReadFolderIndex(const FolderNames& names);

// What one read of a data file gave.
struct CloseRead {
    std::optional<double> close;  // the day's close, a positive amount of money, as the decimal
                                  // number its single was written from (SingleValue)
    QString error;                // the file cannot be read or is damaged as a whole
    QString note;                 // how the header's count and the file's length disagree
    QString damage;               // the records that cannot be used, counted by kind
    bool damageLost = false;      // `damage` left something unread
};

// The close of the record dated `ymd` (yyyymmdd) in the data file, wherever the file holds
// it; nothing when the file has no usable record of that day. Records dated 0 or after
// `today`, closes that are negative or beyond any amount of money, a close of 0 on the day
// sought, and records out of date order are told in `damage`; a day repeated with the same
// close is read once. The records read are those that both the header's count and the file's
// length hold (no more is read from the disk); when the two disagree (the tail of the last
// record missing, a count above or below the whole records, bytes after them) `note` tells
// how. A file whose header and length fit records of another field count than `fields`
// (given by the index), or whose dates stand only where such records put them, gives no close.
CloseRead ReadCloseOnDate(const QString& path, int fields, int ymd, const QDate& today);

} // namespace vemo::ms
