#pragma once
// Sorting and packing of the record files: each sort puts its file into the order readers
// expect, drops the records marked for deletion (code lists: the records without a code),
// writes codes in upper case and the version mark "7", and replaces the file atomically.
//
// Keys are built from fixed-width parts (code padded to its field width, dates, sequence
// numbers zero-padded), so a code never interleaves with a longer code that begins with it,
// and ten or more parcels of one code and date keep their numeric order. Records with equal
// keys keep their file order.
#include "portfolio/AsxCodeList.h"
#include "portfolio/Records.h"
#include "core/FileIO.h"
#include <QByteArray>
#include <QString>
#include <vector>

namespace vemo {

struct App;

// Each transaction-file sort works on the current portfolio's file (EqyFile, DivFile, ...)
// in the data folder, shows its progress in the task box unless ModeCode is 9999 or
// EntryOpen is set (with NoSortBox set, in the caller's box, which the caller closes), sets
// PickNo to the number of records dropped when it rewrites the file, and reports a failure
// with the file-error message. The file is unchanged after a failure. An empty file is left
// as it is; a file of one record is sorted like any other (a lone record marked "X" is
// dropped). Returns the error met, already reported.
FileError SortEquities(App& app);
FileError SortDividends(App& app);
FileError SortOptions(App& app);
FileError SortDeposits(App& app);
FileError SortProperty(App& app);

// The security code list ASXCodes.lst; a failure is reported. Leaves PickNo alone.
FileError SortAsxCodes(App& app);
// The miscellaneous codes list MisCodes.DAT; a failure is NOT reported here but returned
// to the caller, whose handler reports it. Leaves PickNo alone.
FileError SortMiscCodes(App& app);

// Records held in memory as their stored bytes (a whole number of records of the kind), sorted
// and packed exactly as the sort of that kind sorts its file; returns the number dropped.
enum class SortKind { Equities, Dividends, Options, Deposits, Property, AsxCodes, MiscCodes };
int SortRecordBytes(SortKind kind, QByteArray& records);

// Code-list records in memory, sorted and packed as the two list sorts sort their files.
void SortCodeRecords(std::vector<AsxRecord>& records);
void SortCodeRecords(std::vector<MiscRecord>& records);
// Equity records in memory, sorted and packed as SortEquities sorts the file, for a writer
// that puts its changes and the sort into one rewrite.
void SortEquityRecords(std::vector<EqyRecord>& records);
// The same for the other transaction files, each as its file's sort orders it.
void SortDividendRecords(std::vector<DivRecord>& records);
void SortOptionRecords(std::vector<OptRecord>& records);  // as SortOptions sorts the file
void SortDepositRecords(std::vector<DepRecord>& records);
void SortPropertyRecords(std::vector<ProRecord>& records);


inline const QString MiscCodesFile = QStringLiteral("MisCodes.DAT");

// A code in upper case, character by character; a character whose capital has no place in
// the single-byte code page is kept as it is.
QString UpperCode(const QString& code);

// The sort keys, as the sorts build them from a record's stored bytes: byte strings of one
// width per file, compared byte by byte. An option of an unknown kind has the key of zero
// bytes, which sorts before every other.
QByteArray EquityKey(const EqyRecord& r);
QByteArray DividendKey(const DivRecord& r);
QByteArray OptionKey(const OptRecord& r);
QByteArray DepositKey(const DepRecord& r);
QByteArray PropertyKey(const ProRecord& r);
// The same from one record of `kind` as stored (its whole length at `record`).
QByteArray StoredRecordKey(SortKind kind, const char* record);

} // namespace vemo
