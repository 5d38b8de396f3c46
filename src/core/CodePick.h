#pragma once
// The hand-back of the code pick-list. A window that opens the list to pick a code gives it a
// receiver; the list hands a picked row to that receiver only, and only while its window
// still exists.
#include "core/PickTarget.h"
#include <QString>

namespace vemo {

enum class CodeListKind { Asx, Misc };

// A picked row, ready to be written into the receiver's controls.
struct CodePick {
    CodeListKind list = CodeListKind::Asx;
    QString code;      // trimmed, upper case
    QString name;      // trimmed, upper case
    QString indClass;  // "000" form; empty for the miscellaneous list
};

// What the list does once the receiver has answered.
enum class AfterPick {
    Failed,     // nothing was taken: the list stays as it is
    CloseList,  // the pick is done: the list closes
    HideList,   // the pick is done: the list is hidden and stays loaded for the next pick
};

class CodePickReceiver {
public:
    virtual ~CodePickReceiver() = default;
    virtual AfterPick receiveCodePick(const CodePick& pick) = 0;
    // The list is hidden by a pick for this receiver (HideList), not closed; a list closed by
    // the pick settles its own unsaved edits first and hands the code back only once it may go.
    virtual bool pickHidesList() const { return false; }
    // What the list offers while it picks for this receiver (Delete Row never).
    virtual bool pickListOffersPrint() const { return true; }
    virtual bool pickListOffersTools() const { return true; }
};

// A receiver held by a guarded pointer to its window.
using CodePickTarget = PickTarget<CodePickReceiver>;

} // namespace vemo
