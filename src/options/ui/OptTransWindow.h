#pragma once
// The option transaction list window "OPTION TRANSACTIONS": the editable list of the option
// file (all, a period or one code) or, with TranListKey "OptCodeSeq" / "OptDateSeq", the
// read-only history in code or date order. The logic is in OptionList and OptionHistory.
#include "options/OptionList.h"
#include "core/CodePick.h"
#include "core/HinPick.h"
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenuBar;

namespace vemo {

class PrintDevice;
class SheetView;

class OptTrans : public QWidget, public CodePickReceiver, public HinPickReceiver {
    Q_OBJECT
public:
    OptTrans(App& app, QWidget* parent);
    ~OptTrans() override;

    SheetView* grid() const { return SS1; }
    OptionList& list() { return *list_; }
    bool history() const { return history_; }
    QAction* action(const char* name) const;

    // The menu commands.
    void dlSave_Click();
    void dlExcel_Click();
    void dlPageSU_Click();
    void dlPrint_Click();
    void dlPntSpecial_Click();
    void dlExit_Click();
    void mnRecPL_Click();
    void dldelete_Click();
    void dlShw_Click();
    void omZoom_Click();
    void dlRefresh_Click();
    void SS1_DblClick(int row, int col);
    bool opensPickList(int row, int col) const;  // a double click there opens a list

    // The question after the contracts of a row changed: 1 unit price, 2 total cost, 0
    // neither. Tests answer it; unset, the "Recalculation" dialog asks.
    std::function<int()> askRecalc;

    AfterPick receiveCodePick(const CodePick& pick) override;
    void receiveHinRow(int row) override;
    QString hinPickTitle() const override { return QStringLiteral("Transaction List"); }

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildMenus();
    void Form_Load();
    void setMenusForMode();
    void showGrid();
    int recalcQuestion();

    App& app_;
    QLabel* Label7;
    SheetView* SS1;
    std::unique_ptr<OptionList> list_;
    QMenuBar* bar_ = nullptr;
    bool history_ = false;
    bool dateSeq_ = false;  // the history in date order, which prints its own listing
    bool noDataShown_ = false;
    bool placed_ = false;
    int pickRow_ = 0;
};

} // namespace vemo
