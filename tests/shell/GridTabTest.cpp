// Every window that holds a grid beside other controls: Tab and Shift+Tab leave the grid from
// its current cell, and from a cell being typed, reach every control of the window and come
// back to the grid, the highlight where it was. The windows are listed here, each opened in
// the state that shows its grid's neighbours (a file selected, a code listed, an industry
// cell highlighted), which a user reaches by steps and the registry cannot give.
#include "adjust/ui/AdjustWindow.h"
#include "entry/ui/BuyListDialog.h"
#include "lists/ui/DataListWindow.h"
#include "marketvalues/ui/MVTextWindow.h"
#include "portfolio/ui/PFSelWindow.h"
#include "utilities/ui/FindInvWindow.h"
#include "reflists/IndClasses.h"
#include "lists/TransListRows.h"
#include "core/Format.h"
#include "widgets/SheetView.h"
#include "support/Keyboard.h"
#include "support/PortfolioFixture.h"
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <functional>
#include <memory>

using namespace vemo;
using vemo::test::pressAtFocus;
using vemo::test::nameOf;
using vemo::test::stopOf;
using vemo::test::tabStops;

namespace {

class GridsBesideControls : public PortfolioFixture {
protected:
    GridsBesideControls()
    {
        app.settings.SysPath = dir.path() + QStringLiteral("/");
        app.print.Font1Name = app.print.Font2Name = QStringLiteral("DejaVu Sans");
        app.print.Font1Size = app.print.Font2Size = QStringLiteral("9");
        const PriceFormats f = SetPriceFormats(false);
        app.settings.PriceFmt2 = f.PriceFmt2;
        app.settings.PriceFmt4 = f.PriceFmt4;
        app.settings.PriceFmtNeg = f.PriceFmtNeg;
        app.settings.Zoom = 100;
        app.report.AllTrans = true;
        app.today = [] { return QDate(2004, 7, 15); };
        selectState(3, QStringLiteral("Growth"));
        writeRegister({{3, QStringLiteral("Growth")}});
        std::vector<EqyRecord> held;
        for (const char* date : {"20030110", "20030210"}) {
            EqyRecord r = buy(QStringLiteral("ABC"), QString::fromLatin1(date), 1000);
            r.SeqNo = 1;
            r.UnitPrice = r.AvePrice = 2.0f;
            r.TotalCost = Money::fromInt(2000);
            r.IndClass = 12;
            held.push_back(r);
        }
        vemo::testing::writeRecords(path(QStringLiteral("DORI3.EQY")), held);
        vemo::testing::writeRecords(path(QStringLiteral("DORI3.DIV")), std::vector<DivRecord>{});
        WriteIndClasses(app.settings.SysPath, {{QStringLiteral("012"), QStringLiteral("Banks")}});
        QDir(dir.path()).mkpath(QStringLiteral("text"));
        dir.write(QStringLiteral("text/prices.csv"), "ABC,20040714,2.50\r\nXYZ,20040714,1.10\r\n");
        app.tran.TrCode = QStringLiteral("ABC");
        app.tran.TrPrice = 2.5;
    }
};

// A window opened and shown active in the state that shows its grid's neighbours, with the
// grid and the cell the keyboard starts on.
struct Opened {
    std::unique_ptr<QWidget> window;
    SheetView* grid = nullptr;
    int row = 1, col = 1;
};

struct GridWindow {
    const char* name;
    std::function<Opened(App&, const QString& folder)> open;
    bool typed;  // the starting cell takes typing: Tab leaves from its edit too
};

// Presses `key` where the keyboard is until it is back in `grid`, at most `limit` times: the
// stops it stood on.
QStringList walk(SheetView* grid, Qt::Key key, int limit, QSet<const QWidget*>& reached)
{
    QStringList path;
    const Qt::KeyboardModifiers mods = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
    for (int i = 0; i < limit; ++i) {
        if (!pressAtFocus(key, mods)) {
            path << QStringLiteral("(no focus)");
            break;
        }
        QWidget* f = QApplication::focusWidget();
        if (f == grid || grid->isAncestorOf(f)) {
            path << nameOf(grid);
            break;
        }
        path << nameOf(stopOf(f));
        reached.insert(stopOf(f));
    }
    return path;
}

Opened shown(std::unique_ptr<QWidget> w, SheetView* grid, int row, int col)
{
    w->resize(760, 520);
    EXPECT_TRUE(vemo::test::showActive(w.get()));
    return {std::move(w), grid, row, col};
}

const GridWindow windows[] = {
    {"portfolio list",
     [](App& app, const QString&) {
         auto w = std::make_unique<PFSel>(app);
         SheetView* g = w->grid();
         return shown(std::move(w), g, 3, 2);
     },
     true},
    {"adjustments",
     [](App& app, const QString&) {
         auto w = std::make_unique<Adjust>(app);
         w->Text5->setText(QStringLiteral("ABC"));
         w->Text5_LostFocus();
         w->Text1->setText(QStringLiteral("1"));
         w->Text1_LostFocus();
         w->Text2->setText(QStringLiteral("3"));
         w->Text2_LostFocus();  // every parcel marked: its NEW cell takes typing
         SheetView* g = w->SS1;
         return shown(std::move(w), g, 2, HoldCol::New);
     },
     true},
    {"search",
     [](App& app, const QString&) {
         auto w = std::make_unique<FindInv>(app);
         w->Text1->setText(QStringLiteral("ABC"));
         w->Command1_Click();
         SheetView* g = w->SS1;
         return shown(std::move(w), g, 1, 2);
     },
     false},
    {"parcels of a sale",
     [](App& app, const QString&) {
         auto w = std::make_unique<BuyList>(app, SaleRequest{Money::fromInt(500), QStringLiteral("20040701"), 0});
         SheetView* g = w->SS1;
         return shown(std::move(w), g, 1, 4);
     },
     true},
    {"text price file",
     [](App& app, const QString& folder) {
         auto w = std::make_unique<MVText>(app);
         w->setFolder(folder + QStringLiteral("/text"));
         const auto found = w->File1->findItems(QStringLiteral("prices.csv"), Qt::MatchExactly);
         EXPECT_EQ(found.size(), 1);
         w->File1_DblClick(found.isEmpty() ? 0 : w->File1->row(found[0]));  // Select: the sample and its boxes
         SheetView* g = w->SS1;
         return shown(std::move(w), g, 1, 2);
     },
     false},
    {"transaction list",
     [](App& app, const QString&) {
         auto w = std::make_unique<DataList>(app);
         SheetView* g = w->trading();
         // The industry cell of a trade: the class box shows beside the grid.
         return shown(std::move(w), g, 2, TradeCol::Industry);
     },
     true},
};

} // namespace

// Tab moved from cell to cell in the text price file's sample and in the transaction list,
// and stayed at the last: the file's boxes and UPDATE, and the industry class box, were out of
// the keyboard's reach. Shift+Tab from the adjustments' holdings went to the right side of the
// ratio and from there straight back to the holdings: the controls above them were out of
// reach going back.
TEST_F(GridsBesideControls, TabStayedInTheGridAndNeverReachedTheControlsBesideIt)
{
    for (const GridWindow& c : windows) {
        SCOPED_TRACE(c.name);
        Opened o = c.open(app, dir.path());
        ASSERT_NE(o.grid, nullptr);
        ASSERT_TRUE(o.grid->isVisible());
        for (const bool typing : {false, true}) {
            if (typing && !c.typed)
                continue;
            for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
                SCOPED_TRACE(std::string(typing ? "from a cell being typed, " : "from the cell, ")
                             + (key == Qt::Key_Tab ? "Tab" : "Shift+Tab"));
                o.grid->setFocus();
                o.grid->setActiveCell(o.row, o.col);
                vemo::test::settle();
                if (typing) {
                    ASSERT_TRUE(pressAtFocus(Qt::Key_F2));
                    ASSERT_TRUE(o.grid->isEditing());
                }
                const QSet<const QWidget*> stops = tabStops(o.window.get());
                ASSERT_GE(stops.size(), 2);  // the grid and something beside it
                QSet<const QWidget*> reached{o.grid};
                const QStringList path = walk(o.grid, key, int(stops.size()) + 2, reached);
                QStringList missed;
                for (const QWidget* s : stops)
                    if (!reached.contains(s))
                        missed << nameOf(s);
                missed.sort();
                const std::string went = path.join(QStringLiteral(", ")).toStdString();
                EXPECT_TRUE(missed.isEmpty()) << "not reached: " << missed.join(QStringLiteral(", ")).toStdString()
                                              << "; went " << went;
                EXPECT_EQ(path.value(path.size() - 1), nameOf(o.grid)) << "went " << went;
                EXPECT_FALSE(o.grid->isEditing());
                EXPECT_EQ(o.grid->currentIndex().row() + 1, o.row);
                EXPECT_EQ(o.grid->currentIndex().column() + 1, o.col);
            }
        }
        SheetView::dropEdits(o.window.get());
    }
}

