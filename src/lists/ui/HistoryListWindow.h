#pragma once
// The transaction history list DataLstX: the portfolio's share trades and dividends,
// read-only, for reconciliation, in code and date order ("History"), by broker ("ByBroker")
// or in date order for a period ("DateSeq"), as the list key (TranListKey) said when it opened.
// Two sheets, the trading sheet and the dividend sheet, one shown at a time; exported,
// printed with the program's own layout, or printed through the grid print. Built once when
// it opens; nothing refreshes it.
#include "lists/HistoryPrint.h"
#include "core/FileIO.h"
#include "lists/HistorySheets.h"
#include "lists/TransListPrint.h"
#include "print/ui/SaveExlDialog.h"
#include <QWidget>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QMenuBar;

namespace vemo {

class PTran;
class SheetView;

class DataLstX : public QWidget {
    Q_OBJECT
public:
    explicit DataLstX(App& app, QWidget* parent = nullptr);
    ~DataLstX() override;

    SheetView* trading() const { return SS1[0]; }
    SheetView* dividends() const { return SS1[1]; }
    QString shownSheet() const { return shownSheet_; }  // "Trading" or "Dividends"
    QString listKey() const { return listKey_; }
    QString heading() const;  // Label7
    QString notice() const;   // Label6
    QAction* action(const QString& name) const;

    // The menu commands, run by code as by the user.
    void dlExcel_Click();
    void dlFonts_Click();
    void dlPntSU_Click();
    void dlPageSU_Click();
    void dlPrint_Click();
    void dtPSpec_Click();
    void dlExit_Click();
    void dlDisp_Click();
    void dlShowDivs_Click();

    // Test seams: the print options, the save-as dialog, and the print jobs (a new job each
    // call; nullptr goes on in the job open).
    std::function<void(PTran&)> runPTran;
    SaveExlRunner runSaveExl;
    NewPrintJob newPrintJob;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildMenus();
    void load();
    void showSheet(int index);
    QString tradingHeading() const;
    QString dividendHeading() const;
    HistoryListBuilt built() const;

    App& app_;
    SheetView* SS1[2] {};
    QLabel* Label7 = nullptr;
    QLabel* Label6 = nullptr;
    QMenuBar* bar_ = nullptr;
    // The list as it was built: its key and period.
    QString listKey_;
    bool allTrans_ = true;
    QString rangeFrom_, rangeTo_;
    QString shownSheet_ = QStringLiteral("Trading");
    HistoryContext ctx_;
    std::vector<files::LinkAway> leftOut_[2];  // what each sheet's load left out
    bool loading_ = false;
    bool placed_ = false;
};

} // namespace vemo
