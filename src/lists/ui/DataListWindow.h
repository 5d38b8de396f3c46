#pragma once
// The transaction list window DataList: the portfolio's share trades in the trading grid SS1
// and its dividends in the dividend grid SS2, one shown at a time, listed for every
// transaction, a period or one code. The full list is edited in place, rows deleted, and
// saved back; every list is refreshed, exported, printed. The logic lives in TransLists.
#include "lists/TransListPrint.h"
#include "lists/TransLists.h"
#include "core/CodePick.h"
#include "core/HinPick.h"
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;

namespace vemo {

class PTran;
class SheetView;

class DataList : public QWidget, public CodePickReceiver, public HinPickReceiver {
    Q_OBJECT
public:
    // Takes the period or code handed over by the chooser that opened it.
    explicit DataList(App& app, QWidget* parent = nullptr);
    ~DataList() override;

    // Null when the window opened without printer font 2 (it then shows nothing).
    TransLists* lists() const { return lists_.get(); }
    SheetView* trading() const { return SS1; }
    SheetView* dividends() const { return SS2; }
    QString shownList() const { return shownList_; }  // "Trading" or "Dividends"
    bool hideIndexCols() const { return hideIndexCols_; }
    QAction* action(const QString& name) const;
    QComboBox* classBox() const { return Combo1; }
    QString title() const;  // Label7

    // The menu commands, run by code as by the user.
    void dlSave_Click();
    void dlExcel_Click();
    void dlPntSU_Click();
    void dlPageSU_Click();
    void dlPrint_Click();
    void mnuPntAdj_Click();
    void dlExit_Click();
    void dldelete_Click();
    void dlFonts_Click();
    void dlDispSz_Click();
    void dlHideCols_Click();
    void dlShowDivs_Click();
    void dlShowAdjs_Click();
    void dlRefresh_Click();
    void SS1_DblClick(int row, int col);
    void SS2_DblClick(int row, int col);
    bool opensPickList(ListGrid g, int row, int col) const;  // a double click there opens a list

    // The pick-lists' hand-backs: the code into the Code cell and the holder-number row into
    // the Bkr cell that was double-clicked.
    AfterPick receiveCodePick(const CodePick& pick) override;
    void receiveHinRow(int row) override;
    QString hinPickTitle() const override { return QStringLiteral("Transaction List"); }

    // Test seams: the Recalculation question (1 UNIT PRICE, 2 TOTAL COST), the print options
    // dialog, and the print jobs (a new job each call; nullptr goes on in the job open).
    std::function<int()> askRecalc;
    std::function<void(PTran&)> runPTran;
    NewPrintJob newPrintJob;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildMenus();
    void setUpGrid(SheetView* grid, ListGrid g);
    bool save();
    // The print dialog, the font and the font-size advice (told what each part of the printout
    // prints in); false when the print was cancelled.
    bool readyToPrint(const PrintedParts& printedAt);
    SheetView* shownGrid() const;
    ListGrid shownKind() const;
    void showGrids();
    void ShowIClass();
    void ShowIc(int row, int col);
    void classBoxFollows();
    void openCodeList(ListGrid g, int row, int col);
    void editEnded(ListGrid g, int row, int col);
    void refocusEditor(SheetView* grid);

    App& app_;
    SheetView* SS1;
    SheetView* SS2;
    QLabel* Label7 = nullptr;
    QComboBox* Combo1 = nullptr;
    QMenuBar* bar_ = nullptr;
    std::unique_ptr<TransLists> lists_;
    QString shownList_ = QStringLiteral("Trading");
    struct EditedCell {
        ListGrid grid;
        int row, col;
    };
    std::optional<EditedCell> edited_;  // stored by the edit that is closing
    bool hideIndexCols_ = false;
    bool adjListShown_ = false;
    bool placed_ = false;
    // The row a pick-list was opened for.
    ListGrid pickGrid_ = ListGrid::Trading;
    quint64 pickSerial_ = 0;
    quint64 brokerSerial_ = 0;
    int jobsOpened_ = 0;  // print jobs of the copy being printed
};

} // namespace vemo
