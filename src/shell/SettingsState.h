#pragma once
// Settings read at start-up from vemo.ini, the settings store and the command line.
// Filled by the settings loader; read by every window.
#include <QString>

namespace vemo {

struct SettingsState {
    // Folders; each ends with "/" once loaded.
    QString WinPath;       // the folder of vemo.ini
    QString SysPath;       // program folder
    QString DataPath;      // data folder
    QString MVPath;        // market values
    QString BackPath;      // backups
    QString ChartPath;     // charting data
    QString DownPath;      // downloads
    QString MetaPath;      // MetaStock data
    QString XLPath;        // spreadsheet exports

    // Command-line switch: "C", "CA", "PW" or empty.
    QString CmdSwitch;

    // Price formats, set from the switch.
    QString PriceFmt1, PriceFmt2, PriceFmt3, PriceFmt4, PriceFmtNeg;

    // Financial year: first month (1..12) and the dates that follow from it (yyyymmdd).
    int FYMonth = 7;
    QString ThisFYFrom, ThisFYTo, LastFYFrom, LastFYTo;
};

} // namespace vemo
