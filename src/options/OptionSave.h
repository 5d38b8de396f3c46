#pragma once
// SAVE of the option entry window: the entry is checked, the contract that a closing entry
// closes is found again and must still be the one picked, and the option record is written
// with that contract's new open count in one sorted rewrite of the option file, then the
// premium is posted to the bank account. A call or written-put exercise also writes its share
// purchase and posts its payment; a put or written-call exercise sells shares through the
// mark-off window, which writes the option side together with the sale and posts the proceeds.
// The premium of bought calls exercised is part of the shares' cost, that of bought puts
// exercised comes off the sale's proceeds. Whatever a save writes to several files is written
// to all or to none.
#include "options/OptionKinds.h"
#include "entry/SaleMarkOff.h"
#include "portfolio/Records.h"
#include "core/CommitJournal.h"
#include "core/FileIO.h"
#include "core/Money.h"
#include "core/TranBuffer.h"
#include <QString>
#include <optional>

namespace vemo {

struct App;

// What SAVE reads from the window besides the entry buffer.
struct OptionForm {
    QString codeBox;              // Text1
    QString contractClosedBox;    // Text14
    QString expiryBox;            // Text2
    QString strikeBox;            // Text3
    QString kindLabel;            // Label30
    QString contractNoBox;        // Text6
    QString dateBox;              // Text4
    QString contractsBox;         // Text9
    QString priceBox;             // Text10
    QString chargesBox;           // Text11
    QString gstBox;               // Text15
    QString totalBox;             // Text12
    QString unitsPerContractBox;  // Text8
    QString totalUnitsLabel;      // Label18
    QString unitAvgLabel;         // Label19
    QString bankBox;              // Text20
    bool bankBoxShown = false;
    QString memoBox;              // Text7
    QString brokerBox;            // Text5
    qint64 origRecNo = 0;         // the contract picked from the open contracts, 0 for none
};

// The boxes a refused SAVE may send the focus to.
enum class OptionBox {
    None, Code, ContractClosed, Expiry, Strike, ContractNo, Date, Contracts, Price, Charges, GST, Total,
    UnitsPerContract, Bank
};

struct OptionGap {
    QString message;
    QString title = OptionsEntryTitle;
    OptionBox focus = OptionBox::None;
};
// Reads the entry into the buffer (TrCode, OpContract, OpExpiry, OpStrike, TrType, TrSRN,
// TrDate, TrUnits, OpUnitsPerContract, TrCharges, TrGST, OpTotalUnits, OpUnitAvg, TrBankAc)
// and checks it: the missing entries, the last of which is reported; then amounts that are no
// numbers, dates that are no real dates and a bank account that is no whole number.
std::optional<OptionGap> CheckOptionEntry(App& app, const OptionForm& form);

// The option side of an entry, worked out before anything is written: the contract closed
// (as it was read) with its new open count, and the new record.
struct OptionPlan {
    qint64 closedRecNo = 0;  // 0: an opening entry
    OptRecord closedAsRead;
    Money closedOpen;
    OptRecord record;
    Money premium;  // an exercise: the premium paid or received for the contracts exercised
};

enum class OptionSaveOutcome {
    Incomplete,      // a check failed (told); nothing written
    NotSaved,        // refused by the save (told, or the question answered No); nothing written
    ShareSale,       // a put or written-call exercise: the caller runs the mark-off of its sale
                     // with the plan as the sale's companion
    Saved,           // written, and posted where it posts
    NotWritten,      // a file error (told); nothing written
    NothingToDo,     // the kind is none of the twelve: nothing written, no message
};

struct OptionSaveResult {
    OptionSaveOutcome outcome = OptionSaveOutcome::NothingToDo;
    OptionBox focus = OptionBox::None;
    // ShareSale: the sale date (yyyymmdd) and the option side to write with it; the account
    // the entry posts to (0: none) once it got past the account check.
    QString ymd;
    int account = 0;
    OptionPlan plan;
    bool written() const
    {
        return outcome == OptionSaveOutcome::Saved;
    }
};

// The question asked before an option is saved under its share's own code (the code typed,
// upper case).
QString ShareOwnCodeQuestion(const QString& code);

// Messages go through the prompter: the checks titled "Options Data Entry", the question
// about an option code that is its share's own code, the questions and messages of a closing
// entry, file errors titled "Error".
OptionSaveResult SaveOptionEntry(App& app, const OptionForm& form);

// The share sale of a put or written-call exercise as the mark-off window takes it: the total
// shares, the date, the account and the option side staged with the sale; a put exercise's
// proceeds are less the premium paid for the contracts exercised.
SaleRequest ExerciseSaleRequest(App& app, const OptionSaveResult& r);

// Stages the option file with a plan applied (the contract closed found again and still as it
// was read): true when staged; false when not, the user told why. A share-selling exercise
// stages it with its sale.
bool StageOptionPlan(App& app, const OptionPlan& plan, files::StagedFiles& staged);

// The sequence number of a new opening contract: 1 + the contracts of the code and date
// (bought calls and puts together, written ones of the same kind). The scan of the sorted
// file stops after the code.
FileError NextOptionSequenceNo(const App& app, const QString& code, const QString& kind, const QString& ymd,
                               std::int16_t& seq);

} // namespace vemo
