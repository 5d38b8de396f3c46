#pragma once
// The orders of the transaction history lists: the share trades by code, by broker or by
// date, and the dividends by date. Each order reads the live file once, builds a 35-character
// key for every record, sorts the keys in memory and hands back the live records in key
// order; nothing is written to disk, and there is no limit on the number of records.
//
// Keys compare byte by byte (upper case before lower case, digits before letters, a blank
// before both). The sort is the diminishing-increment exchange sort the lists have always
// used, and records of equal keys come in the order that sort leaves them in (not file
// order): HistoryExchangeOrder gives exactly that order, in O(n log n) time.
#include "portfolio/Records.h"
#include "core/FileIO.h"
#include <QByteArray>
#include <QString>
#include <vector>

namespace vemo {

inline constexpr int HistoryKeyLength = 35;

enum class TradeOrder {
    ByCode,    // code, then date
    ByBroker,  // broker, code, parcel date, type, sale date, sequence number
    ByDate,    // date, then code
};

// The key of a live record: its parts joined with nothing between them, blank-filled or cut
// to 35 bytes. A record marked "X" has the key of 35 zero bytes, below every other.
QByteArray HistoryTradeKey(const EqyRecord& r, TradeOrder order);
QByteArray HistoryDividendKey(const DivRecord& r);  // date, then code

// The exchange sort of keys 0..n-1 (each HistoryKeyLength bytes): the index of the key that
// ends in each place. With the increments P/2 - 1, P/4 - 1, ..., 1 (P the first power of two
// from 4 up that is not below n), each pass leaves each chain of places one increment apart
// sorted by key and, among equal keys, in the reverse of their order in that chain before the
// pass, just as the element-by-element exchanges would.
std::vector<qsizetype> HistoryExchangeOrder(const std::vector<QByteArray>& keys);

// The live records of the share file `eqyPath` in one order, records marked "X" left out,
// each as the sorted copy holds it: code in upper case, version mark "7", spare blank. A
// missing file gives none; a file that cannot be read whole (a partial record at its end
// included) gives none and its error, which names the file.
FileError SortTradesByCode(const QString& eqyPath, std::vector<EqyRecord>& sorted);
FileError SortTradesByBroker(const QString& eqyPath, std::vector<EqyRecord>& sorted);
FileError SortTradesByDate(const QString& eqyPath, std::vector<EqyRecord>& sorted);
FileError SortTrades(const QString& eqyPath, TradeOrder order, std::vector<EqyRecord>& sorted);

// The live dividends of `divPath` by date and code, records marked "X" left out, code as
// stored, spare blank.
FileError SortDividendsByDate(const QString& divPath, std::vector<DivRecord>& sorted);

} // namespace vemo
