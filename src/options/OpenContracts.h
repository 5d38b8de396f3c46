#pragma once
// The open contracts of the current portfolio's option file: those a closing entry may close
// (listed for the pick), the details a pick hands to the entry, and all open contracts with
// their expiry, which closes them out in one sorted rewrite of the file.
#include "portfolio/Records.h"
#include "core/FileIO.h"
#include "core/Money.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vemo {

struct App;

inline const QString OptionHoldingsTitle = QStringLiteral("Option Holdings");

// One open contract as listed, with its record number in the option file.
struct OpenContract {
    qint64 recNo = 0;
    OptRecord rec;
};

// The texts of a row of the open contracts grid, columns 1 to 8: item, code, strike, expiry,
// date, open, contract number and record number (" 7").
QStringList OpenContractCells(const OpenContract& c, int item);
QStringList OpenContractHeadings();  // "Item" ... "Rec."

// Whether a record's code matches the code of a closing entry of `kind`: a buy-back compares
// the first three characters, every other kind the whole code (trimmed, in capitals).
bool ClosingCodeMatches(const QString& kind, const QString& recordCode, const QString& entryCode);

// The open contracts a closing entry of `kind` for `code` may close, in file order, read in
// one pass: of the kind it closes, with open contracts and a matching code.
FileError ListClosableContracts(const App& app, const QString& kind, const QString& code,
                                std::vector<OpenContract>& out);
// The caption of the list when nothing qualifies: "NO Open written contracts for " or
// "NO HOLDINGS for " and the code; shown titled OptionHoldingsTitle.
QString NoOpenContractsText(const QString& kind, const QString& code);

// What a pick of the contract at `recNo` hands to the entry of `kind`.
struct ContractDetails {
    bool found = false;       // the record was read; else only the contract number is taken
    QString expiry;           // Text2: ExpiryDate, trimmed
    QString strikeText;       // Text3, PriceFmt2
    Money strike;
    QString broker;           // Text5, trimmed
    QString unitsPerContractText;  // Text8, FormatUnits
    Money unitsPerContract;
    QString instDate;         // TrInstDate: the contract's TranDate
    // The exercise kinds only.
    bool exercise = false;
    Money contracts;          // TrUnits and Text9: the open contracts
    QString contractsText;
    Money totalUnits;         // OpTotalUnits and Label18
    QString totalUnitsText;
    QString memo;             // Text7
    std::optional<double> unitAvg;  // OpUnitAvg and Label19 (PriceFmt2), when the units are not 0
    QString unitAvgText;
    double price = 0;         // TrPrice and Text10 (PriceFmt2): the strike
    QString priceText;
    Money total;              // TrTotal and Text12 ("########.00")
    QString totalText;
};
// Reads record `recNo` (nothing when it lies outside the file: found stays false).
FileError GetOldContractDetails(const App& app, qint64 recNo, const QString& kind, ContractDetails& out);

// ---- expiry ----

// Every open contract (CB, PB, WC, WP with open contracts), of `code` or of every code when it
// is empty, in file order, read in one pass.
FileError ListAllOpen(const App& app, const QString& code, std::vector<OpenContract>& out);
QString AllOpenCaption(const QString& code);  // "ALL - Open Contracts" [" for " code]

// The expiry record of an open contract (n = its open contracts): a copy of it as the "CX",
// "PX" or "WX" record dated its expiry date. nullopt when its expiry date is not a real date.
std::optional<OptRecord> ExpiryRecordOf(const OptRecord& opening);

enum class ExpirySave {
    NothingMarked,  // nothing marked, or no mark on a contract of the file: told; nothing written
    Saved,          // the open counts and the expiry records are in place, the file sorted
    Refused,        // a contract is no longer as listed, or its expiry date is no date (told)
    NotWritten,     // a file error (told); the file is as it was
};
// The contracts marked as expired, as they were listed: each is found again by its record
// number and must still be the same contract (code, contract number, kind, open count); its
// open count becomes 0 and its expiry record is appended; the file is sorted and replaced
// in one rewrite. A mark without a record number is passed over.
ExpirySave SaveExpired(App& app, const std::vector<OpenContract>& marked);

} // namespace vemo
