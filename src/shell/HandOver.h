#pragma once
// Values windows hand to each other, and the report context set by menus and dialogs.
#include <QString>

namespace vemo {

struct HandOver {
    int ModeCode = 0;          // why a window was opened or how a dialog closed
    QString FileRet;           // a file name from a dialog, "NOGOOD" when cancelled
    QString CodeSought;        // code pick-list: the code looked for
    QString PickCode;          // code pick-list: the code picked
    int CurRow = 0;            // a grid row handed over
    QString ActForm;           // the list, report or entry window now active
    QString HelpID = QStringLiteral("99");
    QString TranListKey;
    bool NoSortBox = false;    // the caller shows its own progress
    bool EntryOpen = false;    // the entry window is open
    int PickNo = 0;
    bool ListsOpen = false;
    bool Closing = false;      // the main window has begun to close
};

struct ReportContext {
    QString RepKey;
    bool AllTrans = false;
    QString RangeFrom;  // yyyymmdd
    QString RangeTo;    // yyyymmdd
    QString RepDate;    // yyyymmdd
    bool UseCurrent = false;
};

} // namespace vemo
