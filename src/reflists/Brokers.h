#pragma once
// The brokers list brokers.dat (program folder), shared by all portfolios, and each
// portfolio's holder identification numbers HIN<n>.dat (data folder).
//
// brokers.dat: one broker a line, six fields joined by commas in the order advisor, phone,
// company, address, city/postcode and code. HIN<n>.dat: up to six lines "H.I.N.,broker code";
// a line's position is the row number that transactions store as their broker.
#include "core/FileIO.h"
#include "portfolio/DataFileEntries.h"
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace vemo {

inline const QString BrokersFileName = QStringLiteral("brokers.dat");
inline const QString BrokersBackupName = QStringLiteral("brokers.bak");
// The list's only row when there are no brokers; never written.
inline const QString NoBrokersOnFile = QStringLiteral("NO BROKERS ON FILE");

struct BrokerDetails {
    QString advisor, phone, company, address, city, code;
    bool isBlank() const;
    // The six fields trimmed, joined by commas, in file order.
    QString line() const;
};

QString BrokersPath(const QString& sysPath);
QString BrokersBackupPath(const QString& sysPath);

// Every broker in file order, each field trimmed. A missing file gives none. A line that is
// not six fields refuses the file with a message naming it and the line; blank lines are
// skipped.
FileError ReadBrokers(const QString& sysPath, std::vector<BrokerDetails>& out);

// The first broker whose code equals `code` (trimmed, either case).
std::optional<BrokerDetails> FindBroker(const std::vector<BrokerDetails>& brokers, const QString& code);

// The brokers list saved: the old file copied to brokers.bak, then brokers.dat replaced
// atomically by the rows in order, the code in capitals; the placeholder row and rows blank in
// every field are left out. A field holding a comma, quote or line break refuses the save.
FileError SaveBrokersList(const QString& sysPath, const std::vector<BrokerDetails>& rows);

// One broker's details saved: the first line of the same code (either case) takes its place
// and later lines of that code are dropped; without one it is added at the end. The code is
// kept as typed. An empty code or a field holding a comma, quote or line break is refused.
FileError SaveBrokerDetails(const QString& sysPath, const BrokerDetails& details);

// The message of a refused field, or of an empty code; empty when the broker can be written.
QString BrokerFieldsRefusal(const BrokerDetails& d);

// ---- holder identification numbers

struct HinRow {
    QString hin, broker;
    bool isBlank() const { return hin.trimmed().isEmpty() && broker.trimmed().isEmpty(); }
};
using HinRows = std::array<HinRow, HinRowCount>;

// Rows 1..6 from the file, each field trimmed; lines after the sixth are not read. `lines` is
// the number of lines read (0: no file, or an empty one). A line that is not two fields refuses
// the file with a message naming it; nothing is read then.
FileError ReadHinFile(const QString& path, HinRows& rows, int& lines);

// Replaces the file: one line a row up to the last row that holds anything, a blank row
// between as "," so that every row keeps its number. A field holding a comma, quote or line
// break refuses the write.
FileError WriteHinFile(const QString& path, const HinRows& rows);

} // namespace vemo
