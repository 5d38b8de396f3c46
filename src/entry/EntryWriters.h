#pragma once
// The writers of the share entry window: each adds the record of its entry type to the
// current portfolio's file, sorted, and posts the money the entry moves to its bank account,
// the file and the ledger put in place together. A record starts cleared, never from a record
// read before.
#include "portfolio/Records.h"
#include "core/FileIO.h"
#include "core/TranBuffer.h"
#include <QString>

namespace vemo {

struct App;

// What a writer did. A failure (`record`) leaves the file and the ledger as they were.
struct EntryWrite {
    FileError record;
    int account = 0;  // the account posted to, 0 for none
    bool recordWritten() const { return record.ok(); }
};

// The sequence number of a new buy or initial purchase: 1 + the records of the same code,
// type and date in the equity file. The scan stops at the first code that sorts after it.
FileError NextSequenceNo(const App& app, const QString& code, const QString& type,
                         const QString& ymd, std::int16_t& seq);

// The records as the writers build them from the buffer; `ymd` is the entry date.
EqyRecord EquityRecordOf(const TranBuffer& b, const QString& ymd, std::int16_t seq,
                         const QString& priceFmt2, const QString& priceFmt4);
DivRecord DividendRecordOf(const TranBuffer& b, const QString& ymd);
DepRecord DepositRecordOf(const TranBuffer& b, const QString& ymd);
ProRecord PropertyRecordOf(const TranBuffer& b, const QString& ymd);

// The writers. `account`: the bank account the entry posts to (0: no posting). Failures are
// reported with the file-error message. The equity writer serves B and 1..9 only; for B and 1
// it sets TrSeq and empties TrInstDate.
EntryWrite SaveEquityTrans(App& app, const QString& ymd, int account);
EntryWrite SaveDividendTrans(App& app, const QString& ymd, int account);
// A dividend with its reinvested units: the dividend record and the buy of the units (type B,
// numbered as SaveEquityTrans numbers it) put in place together, or neither. TrType is "D"
// again afterwards.
EntryWrite SaveDividendReinvestment(App& app, const QString& ymd, int account);
EntryWrite SaveDepositTrans(App& app, const QString& ymd, int account);
EntryWrite SavePropertyTrans(App& app, const QString& ymd, int account);

} // namespace vemo
