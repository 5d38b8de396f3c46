#pragma once
// The frame both ledger windows share: the grid SS1 with its edit hooks, the menus, the code
// pick-list on a Code cell, and the commands (save, export, printer and page set-up, print,
// close, delete rows, display scale, refresh, report format). The logic is in Ledger.
#include "ledgers/Ledger.h"
#include "ledgers/LedgerPrint.h"
#include "core/CodePick.h"
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;

namespace vemo {

struct App;
class PrintDevice;
class ReportFormDialog;
class SheetView;

// The names and captions of a window's menu items, and its code pick-list mode.
struct LedgerMenus {
    const char* file;
    const char* save;
    const char* excel;
    const char* printerSetup;
    const char* printerSetupCaption;
    const char* pageSetup;
    const char* print;
    const char* close;
    const char* closeCaption;
    const char* edit;
    const char* del;
    const char* delCaption;
    const char* display;
    const char* refresh;
    const char* reportFormat;
    int pickMode;  // ModeCode while the code list picks for this window
};

class LedgerWindow : public QWidget, public CodePickReceiver {
    Q_OBJECT
public:
    // `makeLedger` makes the window's logic on the grid's sheet.
    using LedgerFactory = std::unique_ptr<Ledger> (*)(App& app, Sheet& grid);
    LedgerWindow(App& app, LedgerFactory makeLedger, const LedgerMenus& menus, QWidget* parent);
    ~LedgerWindow() override;

    Ledger& ledger() { return *ledger_; }
    SheetView* grid() const { return SS1; }
    QAction* action(const char* name) const;

    // The menu commands, run by code as by the user.
    void saveCommand();
    void exportCommand();
    void printerSetupCommand();
    void pageSetupCommand();
    void printCommand();
    void closeCommand();
    void deleteCommand();
    void displayCommand();
    void refreshCommand();
    void reportFormatCommand();

    // Runs the report format dialog (tests drive it); the dialog's exec() when unset.
    std::function<void(ReportFormDialog&)> reportFormRunner;

    AfterPick receiveCodePick(const CodePick& pick) override;

protected:
    App& app() const { return app_; }
    // One printed copy; false stops the copies that follow.
    virtual bool printCopy(PrintDevice& dev) = 0;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildMenus();
    void open();
    void offerEditing();
    void showGrid();
    void fitColumns();
    void SS1_Click(int row, int col);
    void SS1_DblClick(int row, int col);
    bool canPickCode(int row, int col) const;  // a double click there opens the code list

    App& app_;
    LedgerMenus menus_;
    SheetView* SS1;
    std::unique_ptr<Ledger> ledger_;  // after SS1, whose sheet it works on
    QMenuBar* bar_ = nullptr;
    bool placed_ = false;
    int pickRow_ = 0;
};

} // namespace vemo
