#pragma once
// COStatus, the position-report window: one report of the key RepKey at a time. Its load asks
// for the price list where the key needs one (and offers to recalculate a portfolio for an old
// list), sets the window up for the key, runs the key's builder and applies the saved layout;
// its menu exports, sets up the page, prints with the report's own page layout or through the
// grid, prints and shows the graph, rebuilds in another report format and fits the columns.
// A load that is cancelled leaves the window empty, and it closes itself once shown.
#include "reports/PositionReport.h"
#include "reports/PositionReportKeys.h"
#include "print/ui/SaveExlDialog.h"
#include "widgets/SheetView.h"
#include <QImage>
#include <QWidget>
#include <functional>

class QAction;
class QChartView;
class QLabel;
class QMenu;
class QMenuBar;

namespace vemo {

class COStatus : public QWidget {
    Q_OBJECT
public:
    COStatus(App& app, const PositionReportBuilders& builders, QWidget* parent = nullptr);
    ~COStatus() override;

    PositionReport& report() { return report_; }
    const PositionReport& report() const { return report_; }
    SheetView* grid() const { return SS1; }
    QAction* action(const QString& name) const;
    // The load ended without a report (cancelled or refused); the window closes once shown.
    bool cancelled() const { return cancelled_; }

    // The menu commands, run by code as by the user.
    void csExcel_Click(const SaveExlRunner& run = {});
    void csPage_Click();
    void csPnt_Click();
    void csPSpec_Click();
    void csPGph_Click();
    void csExit_Click();
    void csDisp_Click();
    void csShowGr_Click();
    void csFmtRep_Click();
    void csDCW_Click();
    void csBS_Click();
    void Label5_Click();
    // A click on the graph turns its bars from flat to shaded and back.
    void Graph1_Click();
    bool graphShaded() const { return graphShaded_; }

    SheetView* SS1 = nullptr;
    QChartView* Graph1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The graph as "P&rint Graph" prints it, drawn from the report's items.
    QImage graphPicture();
    void buildMenus();
    void Form_Load();
    bool MarketValueDate();
    bool SetUpReport();
    void showReport(bool layoutFound);
    void fitColumns();
    void fitRows();
    int pixelsToTwips(int pixels) const;
    void printThroughGrid(const QString& header);
    bool recalculate(const QString& asAtYmd);

    App& app_;
    const PositionReportBuilders& builders_;
    const PositionReportKey* key_ = nullptr;
    const PositionReportBuilder* builder_ = nullptr;
    PositionReport report_;
    QMenuBar* bar_ = nullptr;
    QMenu* csOpt_ = nullptr;
    bool cancelled_ = false;
    bool placed_ = false;
    bool closed_ = false;
    bool graphShaded_ = false;
};

} // namespace vemo
