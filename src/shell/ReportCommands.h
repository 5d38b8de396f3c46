#pragma once
// The commands of the Reports menu: each checks that a portfolio is selected and that the
// printer fonts are set, hands the report over (report key and flags) and opens the report
// window or the period dialog that opens it.
#include <QString>

namespace vemo {

struct App;

class ReportCommands {
public:
    explicit ReportCommands(App& app) : app_(app) {}

    // Runs the command of a Reports menu item by its control name; false for another name.
    bool run(const QString& item);

    void mnuCurrStat_Click();
    void mnuOpStat_Click();
    void mnuBnkAcBal_Click();
    void mnuPFS_Click();
    void mnHld_Click();
    void mnuPFPeform_Click();
    void mnuPortInc_Click();
    void mnuPFVal_Click();
    void mnuPFValInd_Click();
    void mnuRealCG_Click();
    void mnuVIS_Click();
    void mnuTR_Click();
    void csGSTRep_Click();
    void mnuReval_Click();
    void mnuIBDep_Click();
    void mnuProp_Click();
    void mnuRFmts_Click();

private:
    void setFlags(bool reval, bool perform, bool value, bool holdings);
    // Opens the window with the menus disabled until it closes.
    void openBlocked(const QString& window);
    void valuation(const QString& key);
    void periodReport(const QString& key);
    App& app_;
};

} // namespace vemo
