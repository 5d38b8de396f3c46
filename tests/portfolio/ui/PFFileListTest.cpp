// The file names of the selected portfolio.
#include "portfolio/ui/PFFilesWindow.h"
#include "portfolio/PortfolioTools.h"
#include "support/PortfolioFixture.h"
#include <QLabel>

using namespace vemo;

namespace {
class PFFileList : public PortfolioFixture {};
} // namespace

TEST_F(PFFileList, ContentForEachBankSetUp)
{
    app.settings.DataPath = " /data/vemo/ ";
    PFFileListContent none = PortfolioFileList(app);
    EXPECT_EQ(none.caption, "NO PORTFOLIO SELECTED");
    EXPECT_EQ(none.folder, "/data/vemo/");
    EXPECT_TRUE(none.eqy.isEmpty());
    EXPECT_TRUE(none.banks.isEmpty());

    selectState(12, " Growth ");
    app.settings.Banks = 10;
    app.settings.LimitBanks = false;
    PFFileListContent c = PortfolioFileList(app);
    EXPECT_EQ(c.caption, "Growth");
    EXPECT_EQ(c.eqy, "Dori12.eqy");
    EXPECT_EQ(c.div, "Dori12.div");
    EXPECT_EQ(c.pro, "Dori12.pro");
    EXPECT_EQ(c.dep, "Dori12.dep");
    EXPECT_EQ(c.opt, "Dori12.opt");
    EXPECT_EQ(c.adj, "Dori12.adj");
    EXPECT_EQ(c.banks, "Bank12.b1 to .b10");
    app.settings.LimitBanks = true;
    EXPECT_EQ(PortfolioFileList(app).banks, "Bank1 to 10.dat");
}

TEST_F(PFFileList, WindowShowsTheLabels)
{
    selectState(4, "Growth");
    app.settings.Banks = 10;
    PFFiles w(app);
    EXPECT_EQ(w.objectName(), "PFFiles");
    EXPECT_EQ(w.windowTitle(), "Growth");
    EXPECT_EQ(w.findChild<QLabel*>("Label6")->text(), "Dori4.eqy");
    EXPECT_EQ(w.findChild<QLabel*>("Label15")->text(), "Bank4.b1 to .b10");
    EXPECT_EQ(app.hand.ActForm, "PFFiles");
}
