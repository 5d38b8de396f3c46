// The options status report in the position-report window: its builder plugged in by key,
// the stop-loss legend and the grid the window shows.
#include "reports/ui/COStatusWindow.h"
#include "reports/ui/OptionsStatusWindows.h"
#include "marketvalues/ui/MVSelDialog.h"
#include "marketvalues/ui/MarketValueFixture.h"
#include "support/SelectedPortfolio.h"
#include "portfolio/Records.h"
#include "core/Format.h"
#include "core/SettingsStore.h"
#include "core/WindowNames.h"
#include "widgets/WindowRegistry.h"
#include "support/RecordFixtures.h"
#include <QLabel>
#include <QListWidget>

using namespace vemo;
using namespace vemo::testing;

namespace {

// Runs the options status report from record file to grid. The fixture registers the report with
// the window registry and the builder table, pins the date, selects portfolio 3 and writes one
// price list; open() then picks that list and makes the window. The test must write its option
// records before open(), because the grid is read as soon as the window is returned.
class OptionsStatusWindowTest : public MarketValueFixture {
protected:
    PositionReportBuilders builders;
    WindowRegistry registry;

    OptionsStatusWindowTest()
    {
        registerOptionsStatusReport(registry, builders);
        app.today = [] { return QDate(2004, 7, 10); };
        vemo::testing::selectPortfolio(app, 3, QStringLiteral("Family"));
        const PriceFormats f = SetPriceFormats(false);
        app.settings.PriceFmt2 = f.PriceFmt2;
        app.settings.PriceFmt3 = f.PriceFmt3;
        writeValues("05JUL04.mv", "XYZKO,0.25\r\n");
    }
    // Removes what is stored under the report's key, so that no saved setting carries over into a
    // later test.
    ~OptionsStatusWindowTest() override { DeleteSetting(QStringLiteral("OptStat")); }

    std::unique_ptr<COStatus> open()
    {
        // The price list and the report key have to be in place before the window is constructed.
        choosePriceList(QStringLiteral("05JUL04"));
        app.report.RepKey = QStringLiteral("OptStat");
        auto w = std::make_unique<COStatus>(app, builders);
        settle();
        return w;
    }
};

} // namespace

TEST_F(OptionsStatusWindowTest, TheReportOpensWithItsLegendRowsAndGraphItem)
{
    EXPECT_TRUE(registry.has(Win::ShowOptStatus));
    ASSERT_NE(builders.find(QStringLiteral("OptStat")), nullptr);
    // A stop of 20 gives the legend its 20% and 18%; the holding's 19% falls between the two,
    // hence the magenta figure.
    app.pf.StopLossPct = 20;
    OptRecord cb;
    cb.Code = QStringLiteral("XYZKO");
    cb.TranDate = QStringLiteral("20040301");
    cb.OptKind = QStringLiteral("CB");
    cb.OpenContracts = cb.Contracts = Money::fromInt(5);
    cb.TotalCost = Money::fromInt(1050);
    cb.UnitsPerContract = Money::fromInt(1000);
    // The 3 in the file name is the portfolio number selected in the fixture.
    writeData(QStringLiteral("DORI3.OPT"), recordBytes(std::vector<OptRecord>{cb}));
    auto w = open();
    ASSERT_FALSE(w->cancelled());
    EXPECT_EQ(w->Label6->text(), "Stop Loss Active");
    EXPECT_EQ(w->Label7->text(), " 20%");
    EXPECT_EQ(w->Label8->text(), " 18%");
    const Sheet& s = w->grid()->sheet();
    EXPECT_EQ(s.textRC(1, 2), "OPTION HOLDINGS:");
    // 5000 x 0.25 = 1250.00 against 1050.00: 19 %, within two points of the stop.
    EXPECT_EQ(s.textRC(3, 10), "19% ");
    EXPECT_EQ(s.fontRC(3, 10).colour, ReportColour::Magenta);
    EXPECT_EQ(s.textRC(4, 2), "OPEN CALL Totals :");
    EXPECT_EQ(w->report().GraphCount(), 1);
    EXPECT_TRUE(prompter.shown.isEmpty());
}
