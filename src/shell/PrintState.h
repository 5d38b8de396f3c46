#pragma once
// Printer fonts, page margins and print-job state shared by every print command.
#include <QString>

namespace vemo {

struct PrintState {
    bool PrnSelected = false;
    int PrnCopies = 1;
    bool PrnCancel = false;
    bool NoPrinter = false;
    bool ListsOpen = false;
};

} // namespace vemo
