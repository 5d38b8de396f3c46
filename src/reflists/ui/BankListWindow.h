#pragma once
// The bank accounts list window: the account slots 1..Banks edited in the grid SS1, the
// ledger of an account opened from it, and, when an entry window opened it with a receiver,
// the account picked handed back to that window. The logic lives in BankAccountList.
#include "reflists/BankList.h"
#include "core/BankPick.h"
#include <QWidget>

class QAction;
class QLabel;
class QMenuBar;

namespace vemo {

struct App;
class SheetView;

class BankList : public QWidget {
    Q_OBJECT
public:
    explicit BankList(App& app, QWidget* parent = nullptr);

    BankAccountList& list() { return list_; }
    SheetView* grid() const { return SS1; }
    // Opened by an entry window to pick an account.
    bool isPicker() const { return picker_; }

    // The menu commands, run by code as by the user.
    void blClose_Click();
    void blSave_Click();
    void blOpen_Click();
    void blEdit_Click();
    void blPrint_Click();
    void SS1_DblClick(int row, int col);

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QAction* addCommand(const char* name, const QString& caption, void (BankList::*slot)());
    void applyWidths();
    void storeWidths();
    void showCurrent();
    void DispAccount();
    void pick(int row);
    void SS1_Click(int row, int col);
    void SS1_SelChange();
    void SS1_EndEdit(int row, int col);

    App& app_;
    SheetView* SS1;  // before list_, which works on its sheet
    BankAccountList list_;
    BankPickTarget target_;
    bool picker_ = false;
    int handBack_ = 0;  // the account picked, handed back as the window closes
    QMenuBar* menuBar_ = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    bool shown_ = false;
    bool syncing_ = false;
};

} // namespace vemo
