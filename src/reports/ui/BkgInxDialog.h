#pragma once
// BkgInx ("Brokerage Rate and Index Number to use on report"): the index number, brokerage
// and deduction percentages and the losses box the unrealised gains report is built with.
// OK hands them back in `choice` once they pass the checks (a blank index box is none; a
// number other than the law's for a valuation after the freeze is asked about first); Cancel
// and the close box give ModeCode 9. Every closing keeps "Losses" and "Brokerage" in the settings store.
#include "reports/BkgInx.h"
#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

struct App;

class BkgInx : public QDialog {
    Q_OBJECT
public:
    // Fills the labels and boxes from `proposal`; `choice` holds the values in force.
    BkgInx(App& app, const BkgInxProposal& proposal, GainsChoice& choice, QWidget* parent = nullptr);

    void Check1_Click();
    void Command1_Click();  // "OK"
    void Command2_Click();  // "Cancel"
    bool accepted() const { return accepted_; }

    std::array<QLabel*, 3> Label1{};
    std::array<QLineEdit*, 3> Text1{};
    QCheckBox* Check1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    void done(int r) override;

private:
    App& app_;
    GainsChoice& choice_;
    const BkgInxProposal proposal_;
    bool accepted_ = false;
};

// FindIndex for a report priced at `priceDateYmd`: proposes, shows the dialog modally and, on
// OK, sets rep's choice and TaxDednPct. False when it was cancelled or closed.
bool FindIndexAndAsk(App& app, GainsChoice& choice, const QString& priceDateYmd, QWidget* parent = nullptr);

} // namespace vemo
