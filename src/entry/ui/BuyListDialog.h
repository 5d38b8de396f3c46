#pragma once
// BuyList ("Current Holdings for " and the code): the unsold parcels of the share being
// sold, where the user marks how many units come from each, by hand or "Auto Mark Off"
// (oldest first), and SAVE writes the sale. Modal to its caller, so that nothing can change
// the sale or sort the equity file while parcels are marked.
#include "entry/SaleMarkOff.h"
#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;

namespace vemo {

struct App;
class SheetView;

class BuyList : public QDialog {
    Q_OBJECT
public:
    // Lists the parcels and decides how the window opens; a sale of more units than are held
    // is refused here (the user is told) and the window is then not to be shown.
    BuyList(App& app, const SaleRequest& request, QWidget* parent = nullptr);

    bool refused() const { return refused_; }
    SaleOutcome outcome() const { return outcome_; }
    const std::vector<SaleParcel>& parcels() const { return parcels_; }
    const std::vector<Money>& marks() const { return marks_; }

    SheetView* SS1;
    QLabel* Label1;  // "Current Holdings for " + code
    QLabel* Label2;  // the instructions
    QLabel* Label3;  // "Selling :  "
    QLabel* Label4;  // the units sold
    QLabel* Label5;  // the units still to mark off
    QLabel* Label6;  // "Remaining to mark off"
    QPushButton* Command1;  // SAVE
    QPushButton* Command2;  // Cancel
    QPushButton* Command3;  // Auto Mark Off
    QPushButton* Command4;  // Reset

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;  // Escape and the close box: as Cancel

private:
    bool ListBuys();
    void backToGrid();
    bool saleComplete() const;
    bool endOpenMark();
    void setMarkCell(int row, Money mark, bool blank);
    void setTotal(Money total, bool blank);
    void showRemainder(Money marked);
    void fitColumns();
    int totalsRow() const { return int(parcels_.size()) + 1; }

    App& app_;
    SaleRequest request_;
    std::vector<SaleParcel> parcels_;
    std::vector<Money> marks_;
    bool refused_ = false;
    bool activated_ = false;
    SaleOutcome outcome_ = SaleOutcome::Cancelled;
};

// Runs the mark-off of the sale in the entry buffer (see SaleMarkOff.h) modally over
// `parent`. KeepEntry is set while it runs and cleared when it ends, however it ends.
// `exec` runs the dialog (tests answer it there); by default QDialog::exec.
SaleOutcome MarkOffSale(App& app, const SaleRequest& request, QWidget* parent = nullptr,
                        const std::function<int(QDialog&)>& exec = {});

} // namespace vemo
