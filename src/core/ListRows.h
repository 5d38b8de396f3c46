#pragma once
// What the editable transaction lists share about their rows: a transaction row shows its Item
// number in column 1, every other row (totals, spare rows) leaves it empty.
#include "core/Prompter.h"
#include "core/Sheet.h"
#include <QString>
#include <optional>

namespace vemo {

// The question asked before rows first..last of a list are deleted: "Delete row 7 ?" for one
// row, "Delete items 3 to 5 ?" for several (the first and last Item numbers in the range, empty
// where there is none). Empty for a single row without an Item: no transaction, which is not
// deleted ("Only transactions can be deleted").
QString DeleteRowsQuestion(const Sheet& s, int first, int last);

// Why a key typed over a list's cell goes into no cell.
enum class TypingRefused {
    PartOfFile,       // the list shows one period or one code: it is never saved
    NotReadInFull,    // the file could not be read in full: it is never saved over
    NotRead,          // the file cannot be read now (behind a link away): none of it is shown
    Report,           // a report or a history, not the transaction list
    NothingShown,     // no rows (the printer fonts were never chosen)
    NotATransaction,  // a heading, a total or a blank row
    Column,           // a column worked out from the others (the item number, a total)
};
QString TypingRefusalText(TypingRefused why);
// The refusal heard and told, so that a key typed where no cell takes it is not lost without a
// sign: a beep, then the message titled `title` (the beep alone when no reason is known).
void TellTypingRefused(Prompter& prompter, std::optional<TypingRefused> why, const QString& title);

} // namespace vemo
