#pragma once
// Status: the period-report window. It asks for the beginning and end price lists where the
// report needs them, sets itself up for the report key and runs the key's builder, shows the
// report in its grid or as one or two bar graphs, and offers export, printer and page set-up,
// the printed report with its options, the grid's own print, the graph print, display scale
// and report format. It keeps the report's layout under the key when it closes.
#include "reports/PeriodReport.h"
#include "reports/StatusPrint.h"
#include <QList>
#include <QWidget>

class QAction;
class QChartView;
class QMenuBar;

namespace vemo {

struct App;
class SheetView;

class Status : public QWidget, public StatusGraphPages {
    Q_OBJECT
public:
    // Opens the report of app.report.RepKey at once with the key's builder from `builders`.
    Status(App& app, const PeriodReportBuilders& builders, QWidget* parent = nullptr);
    ~Status() override;

    PeriodReport& report() { return report_; }
    SheetView* grid() const { return SS1; }
    QChartView* graph(int index) const { return Graph1[index]; }
    QAction* action(const QString& name) const;
    // The opening ended without a report (price list not chosen, fonts not chosen): the
    // window closes as soon as it is shown.
    bool closePending() const { return closePending_; }
    // The look of a graph: shaded bars (the raised look) or flat ones.
    bool graphShaded(int index) const { return graphs_[index].shaded; }

    // The menu commands, run by code as by the user.
    void psExc_Click();
    void psPSU_Click();
    void psPagesu_Click();
    void psPrnt_Click();
    void mnPSpec_Click();
    void smGph_Click();
    void psExit_Click();
    void psDisp_Click();
    void psGraph_Click();
    void psRepFmt_Click();
    void SS1_Click(int row, int col);
    void Graph1_MouseDown(int index, Qt::MouseButton button);

    void SSetUpReport();
    void SizeGraphs();
    void StatusGraphs();

    // StatusGraphPages
    bool graphsDrawn() const override { return report_.build.GraphsDrawn; }
    void statusGraphs() override { StatusGraphs(); }
    void paintGraph(int index, QPainter& painter, const QRectF& box, bool colour) override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct GraphState {
        QList<StatusBar> bars;  // empty: never drawn
        QString title;
        bool shaded = true;
    };

    void buildMenus();
    void Form_Load();
    bool askPriceLists();
    // The chooser's answer for the list at `when` ("BEGINNING", "END"): closed, or the file
    // chosen (empty when none) with its date, and the message that names a list not chosen.
    struct PriceListAnswer {
        bool closed = false;
        QString file;
        QString dmy, ymd;  // its date, d/m/yy and yyyymmdd; empty when the name holds none
        QString notChosen;
    };
    PriceListAnswer choosePriceList(const QString& when, bool end);
    void drawGraph(int index);
    void toggleGraphType(int index);
    void showGraphNow();
    void placeGraphs();
    bool twoGraphs() const;

    App& app_;
    const PeriodReportBuilders& builders_;
    PeriodReport report_;
    QMenuBar* bar_ = nullptr;
    QWidget* body_ = nullptr;
    SheetView* SS1 = nullptr;
    QChartView* Graph1[2] {};
    GraphState graphs_[2];
    bool closePending_ = false;
    bool keyboardBack_ = false;  // closing with nothing in its place: the keyboard goes back under it
    bool shownOnce_ = false;
};

} // namespace vemo
