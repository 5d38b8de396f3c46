#pragma once
// The portfolio list: the 99 portfolios of the register, where a portfolio is named, renamed,
// removed and selected. The logic lives in PortfolioList.
#include "portfolio/PortfolioList.h"
#include <QWidget>

class QLabel;
class QPushButton;

namespace vemo {

struct App;
class SheetView;

class PFSel : public QWidget {
    Q_OBJECT
public:
    PFSel(App& app, QWidget* parent = nullptr);

    PortfolioList& list() { return list_; }
    SheetView* grid() const { return SS4; }

    // The buttons, pressed by code as by the user.
    void Command1_Click();          // SELECT
    void Command2_Click();          // Convert All Ver 4 files
    void Command6_Click(int index); // 0 Save, 1 Edit, 2 Close

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void showHighlight(bool scroll);
    void SS4_Click(int row, int col);
    void SS4_DblClick(int row, int col);
    void SS4_SelChange();
    void SS4_EndEdit(int row, int col);

    App& app_;
    PortfolioList list_;
    SheetView* SS4;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command6[3];
    bool closingByButton_ = false;
    bool widthsSet_ = false;
    bool syncing_ = false;
};

} // namespace vemo
