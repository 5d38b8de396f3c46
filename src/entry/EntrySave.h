#pragma once
// SAVE of the share entry window: the entry is checked for its type, the date read as a
// real date and the bank account checked; then the writer of the type adds the record, sorts
// the file and posts it to the bank account, all put in place together. A sale is not written here: it is
// handed to the sale mark-off window.
#include "entry/EntryChecks.h"
#include <QString>

namespace vemo {

struct App;

// What SAVE reads from the window besides the entry buffer.
struct EntryForm {
    QString codeBox;          // Text1
    QString dateBox;          // Text2
    bool detailsBlank = true; // Text3
    bool srnBlank = true;     // Text15
    bool brokerBlank = true;  // Text16
    QString bankBox;          // Text20
    bool bankBoxShown = false;
    QString category;         // Combo1 (types E and I)
};

enum class SaveOutcome {
    Incomplete,      // a check failed; its message was shown; nothing written
    Refused,         // the date or the bank account cannot be taken; message shown; nothing written
    SaleHandOver,    // a complete sale: the caller hands it to the mark-off window
    Saved,           // every record and posting written and the file sorted
    NotWritten,      // the record, its posting or the sort failed (reported); nothing written
    NothingToDo,     // no type chosen: nothing written, no message
};

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::NothingToDo;
    EntryBox focus = EntryBox::None;  // where an incomplete or refused entry sends the focus
    bool bankBoxFocus = false;        // the bank account was refused
    // A sale handed over: its date (yyyymmdd); the bank account the entry posts to (0: none),
    // for every entry that got past the account check.
    QString ymd;
    int account = 0;
    // Whether anything was written: the entry must then be cleared, never saved twice.
    bool written() const { return outcome == SaveOutcome::Saved; }
};

// Messages are shown through the prompter: the check's message titled "Data Entry", the date
// message titled "Incorrect Date Format ", file errors titled "Error". A dividend with its
// reinvested purchase is one change: both are written or neither.
SaveResult SaveEntry(App& app, const EntryForm& form);

} // namespace vemo
