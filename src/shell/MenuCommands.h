#pragma once
// The commands of the main menu: each checks its preconditions, sets the hand-over values
// and opens one window (by name, through the shell) or runs one procedure. No widgets here;
// what only the main window itself can do goes through MenuHost.
#include "core/FileIO.h"
#include <QString>
#include <QStringList>

namespace vemo {

struct App;
class WindowRegistry;

// What the commands need of the main window beyond the shell services.
class MenuHost {
public:
    virtual ~MenuHost() = default;
    // The platform's print dialog; false when cancelled.
    virtual bool printerSetup() = 0;
    // Opens the help page of a help number (says so when no help is installed).
    virtual void showHelp(int topic) = 0;
    // Closes the main window, which ends the program.
    virtual void exitProgram() = 0;
};

// The result of the check for transaction files of the selected portfolio.
struct TransactionsFound {
    bool trading = false;
    bool dividends = false;
    bool any() const { return trading || dividends; }
};

// Reports each kind of transaction that is missing ("There are no TRADING transactions for
// this portfolio", titled "Transactions"). A file behind a link into a folder that is away is
// named instead, and only where neither kind is found: else the window the command opens reads
// it and names it.
TransactionsFound HasTransactions(App& app);

// True when the file exists and holds at least one byte.
bool FileHasRecords(const QString& path);

// The help topic of a help number: its value, or 99 when it is empty, "0" or not a number.
int HelpTopic(const QString& helpId);

// Where the two programs of the maker are, by absolute path: settings-store keys of our own,
// defaults in the program folder; empty, with `err`, where the settings store cannot be read
// (the default is then not the user's choice).
QString CommsProgramPath(const App& app, FileError* err);
QString SnapshotProgramPath(const App& app, FileError* err);
inline const QString CommsProgramKey = QStringLiteral("CommsProgram");
inline const QString SnapshotProgramKey = QStringLiteral("SnapshotProgram");

// The preconditions the menu commands share. A failed check has already told the user.
class MenuChecks {
public:
    explicit MenuChecks(App& app) : app_(app) {}
    // Name, equity and dividend files set; else "Portfolio must be selected" and the list.
    bool portfolio(const QString& title);
    // Option file and name set; else as portfolio().
    bool optionsPortfolio(const QString& title);
    // Untrimmed name not empty; else a beep and the message (and the list when asked).
    bool name(const QString& text, const QString& title, bool showList = false);
    // Printer font 2 (font 1 when which is 1) chosen; else the printer-fonts dialog.
    bool font(int which = 2);
    // No list or dialog window holds ActForm.
    bool free() const;
    bool transactions();
    // The option file holds records (an empty file is created when there is none).
    bool optionsFile();

private:
    void refuseWithList(const QString& title);
    App& app_;
};

class MenuCommands {
public:
    MenuCommands(App& app, const WindowRegistry& registry, MenuHost& host);

    // Runs the command of a menu item by its control name; false for an unknown name.
    bool run(const QString& item);
    // The command's windows and procedures are all registered.
    bool isAvailable(const QString& item) const;

    // File
    void mnuSelPort_Click();
    void mnuASX_Click();
    void mnuMiscCodes_Click();
    void mnuIndCls_Click();
    void mnuBanklist_Click();
    void mnuSRNLst_Click();
    void mnuHIN_Click();
    void mnuBrok_Click();
    void mnuDPaths_Click();
    void mnuPage_Click();
    void mnuPrinter_Click();
    void mnuBU_Click();
    void mnuRd_Click();
    void openCopyWindow(const QString& from, const QString& to, const QString& verb,
                        const QString& heading, unsigned background);
    void mnuExit_Click();
    // Transactions
    void mnuUpdate_Click();
    void mnPCOp_Click();
    void mnuTransList_Click();
    void mnuTransCode_Click();
    void mnuTransBrok_Click();
    void mnuTransDate_Click();
    void mnuTransHist_Click();
    void dlOCO_Click();
    void mnuSTODO_Click();
    void mnuTransSort_Click();
    void mnuAdj_Click();
    void mnFindInv_Click();
    // Tools
    void mnuCPF_Click();
    void mnuCombine_Click();
    void pmDupPF_Click();
    void mnuASXChgd_Click();
    void mnuEOY_Click();
    void mnuFiles_Click();
    void mnuPref_Click();
    // Market values, capital gains
    void mnuNewMV_Click();
    void mnTMV_Click();
    void mnRMV_Click();
    void mnSMV_Click();
    void mnSMML_Click();
    void mnuIndNos_Click();
    void mnuAddIndex_Click();
    // Communications and help
    void mnuOrx_Click();
    void msSnap_Click();
    void mnuHplCon_Click();
    void mnuAVemo_Click();

private:
    void openEntryWindow(const QString& window, const QString& title);
    void optionList(const QString& key);
    // Starts one of the maker's programs; a missing or failing program is reported.
    void runMakerProgram(const QString& program, const QStringList& args,
                         const QString& folder, const QString& title);

    App& app_;
    const WindowRegistry& registry_;
    MenuHost& host_;
    MenuChecks check_;
};

} // namespace vemo
