// The file names of the selected portfolio.
#include "portfolio/ui/PFFilesWindow.h"
#include "portfolio/PortfolioFileList.h"
#include "core/WindowNames.h"
#include "support/PortfolioFixture.h"
#include <QLabel>
#include <QPushButton>
#include "support/ShownWindow.h"
#include <memory>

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
    app.settings.DataPath = dir.path() + "/";
    app.settings.Banks = 10;
    app.settings.LimitBanks = false;
    dir.write("DORI12.EQY", "");
    dir.write("Dori12.div", "");
    dir.write("dori12.Pro", "");
    PFFileListContent c = PortfolioFileList(app);
    EXPECT_EQ(c.caption, "Growth");
    // Existing files as they are on disk; the others as the program creates them.
    EXPECT_EQ(c.eqy, "DORI12.EQY");
    EXPECT_EQ(c.div, "Dori12.div");
    EXPECT_EQ(c.pro, "dori12.Pro");
    EXPECT_EQ(c.dep, "DORI12.DEP");
    EXPECT_EQ(c.opt, "DORI12.OPT");
    EXPECT_EQ(c.adj, "DORI12.ADJ");
    EXPECT_EQ(c.banks, "Bank12.b1 to .b10");
    app.settings.LimitBanks = true;
    EXPECT_EQ(PortfolioFileList(app).banks, "Bank1 to 10.dat");
}

TEST_F(PFFileList, WindowShowsTheLabels)
{
    selectState(4, "Growth");
    app.settings.Banks = 10;
    PFFiles w(app);
    EXPECT_EQ(w.objectName(), Win::PFFiles);
    EXPECT_EQ(w.windowTitle(), "Growth");
    EXPECT_EQ(w.findChild<QLabel*>("Label6")->text(), "DORI4.EQY");
    EXPECT_EQ(w.findChild<QLabel*>("Label15")->text(), "Bank4.b1 to .b10");
}

// Taking the list down moves the keyboard out of it from inside QWidget's own destructor: the
// list, no longer there, heard that as another window made active and closed itself again.
TEST_F(PFFileList, AListTakenDownWithTheKeyboardInItHearsNothingAsItGoes)
{
    selectState(4, "Growth");
    QWidget other;
    other.setFocusPolicy(Qt::StrongFocus);
    ASSERT_TRUE(vemo::test::showActive(&other));
    auto w = std::make_unique<PFFiles>(app);
    ASSERT_TRUE(vemo::test::showActive(w.get()));
    w->findChild<QPushButton*>("Command1")->setFocus();
    vemo::test::settle();
    ASSERT_TRUE(w->isAncestorOf(QApplication::focusWidget()));
    w.reset();
    vemo::test::settle();
    EXPECT_TRUE(other.isVisible());  // the sanitizer build fails the case on a call into the list
}
