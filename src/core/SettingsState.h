#pragma once
// Settings read at start-up from vemo.ini, the settings store, the print-margin file and the
// command line. Filled by the settings loader (InitSystem); read by every window.
#include "core/Money.h"
#include <QString>

namespace vemo {

struct SettingsState {
    // The folder of vemo.ini and tervane.ini, ending in "/".
    QString WinDir;

    // Screen scale against a 9600 x 7200 twip screen; 1 when it cannot be measured.
    double ScaleX = 1.0;
    double ScaleY = 1.0;
    bool ScreenScaled = false;

    // Command-line switches: the trimmed command line as given, and what it switched on.
    QString CmdSwitch;
    bool FiveDecimals = false;   // "C": prices with five decimals
    bool ConvertQuiet = false;   // "CA": quiet conversion of old equity files
    bool PasswordSwitch = false; // "PW": recognised; a stored password is still asked for

    // Folders; each ends with "/" once loaded.
    QString SysDrive;     // "C:" style drive of SysPath, "/" for a path from the root, else ""
    QString SysPath;      // program folder
    QString DataPath;     // portfolio data
    QString ValuesPath;   // market values
    QString PFBakPath;    // portfolio backups
    QString ChtDataPath;  // charting data
    QString ChtBakPath;   // charting backups
    QString DLPath;       // download output
    QString MetPath;      // MetaStock data
    QString XLPath;       // folder of the last spreadsheet saved

    // Download set-up of the communications program.
    int DataService = 0;
    bool InternetAccess = false;
    QString OrxDLPath, OrxInPath, OrxOutPath;

    // Grid display scale in percent (50..200).
    int Zoom = 100;

    // Price formats, set from the switch.
    QString PriceFmt1, PriceFmt2, PriceFmt3, PriceFmt4, PriceFmtNeg;

    // Financial year: FYStartMonth 0 July ... 11 June; the dates are "dd/mm/yyyy".
    int FYStartMonth = 0;
    QString FYFrom, FYTo, LastFYFrom, LastFYTo;

    // Bank options.
    bool BankON = false;
    bool LimitBanks = false;  // one bank list for all portfolios
    int Banks = 10;

    // Preferences.
    bool AutoMV = false;
    bool AutoCGT = false;
    bool CalendarErr = false;
    Money TaxDednPct = Money::fromInt(50);

    // MetaStock prices in dollars (1) or cents (100).
    int MetDivideBy = 100;
};

} // namespace vemo
