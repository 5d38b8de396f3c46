// The brokerage and index dialog BkgInx answered through its controls, and the unrealised
// gains report in the position-report window after it.
#include "reports/ui/BkgInxDialog.h"
#include "reports/ui/COStatusWindow.h"
#include "reports/ui/CapitalGainsWindows.h"
#include "adjust/IndexNumbers.h"
#include "marketvalues/ui/MVSelDialog.h"
#include "marketvalues/ui/MarketValueFixture.h"
#include "print/ui/ReportFormDialog.h"
#include "portfolio/Records.h"
#include "core/Format.h"
#include "core/SettingsStore.h"
#include "widgets/WindowRegistry.h"
#include "support/RecordFixtures.h"
#include "support/SelectedPortfolio.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace vemo;
using namespace vemo::testing;

namespace {

class CapitalGainsWindowTest : public MarketValueFixture {
protected:
    PositionReportBuilders builders;
    PeriodReportBuilders periodBuilders;
    WindowRegistry registry;
    GainsChoice choice;

    CapitalGainsWindowTest()
    {
        registerCapitalGainsReports(registry, builders, periodBuilders);
        vemo::testing::selectPortfolio(app, 3, QStringLiteral("Family"));
        const PriceFormats f = SetPriceFormats(false);
        app.settings.PriceFmt3 = f.PriceFmt3;
        IndexRecord q;
        q.QtrEnding = QStringLiteral("30/9/99");
        q.IndexValue = 123.4f;
        vemo::testing::writeRecords(indexFilePath(app.settings.SysPath), std::vector{q});
        writeValues("01JUL05.mv", "ABC,15.00\r\n");
        EqyRecord r = eqy("ABC", "19950101", "B", 1);
        r.Units = r.Holding = Money::fromInt(1000);
        r.TotalCost = Money::fromInt(8000);
        r.AvePrice = 8.0f;
        r.CPI = 80.0f;
        writeData(app.pf.EqyFile.trimmed(), recordBytes(std::vector{r}));
    }
    ~CapitalGainsWindowTest() override
    {
        for (const char* key : {"Brokerage", "Losses", "HowMuch"})
            DeleteSetting(QString::fromLatin1(key));
    }
    BkgInxProposal proposal() const { return FindIndex(app.settings.SysPath, app.settings.TaxDednPct); }
};

TEST_F(CapitalGainsWindowTest, BkgInxRefusesABadIndexAndDeductionAndHandsBackWhatPassed)
{
    SaveSetting(QStringLiteral("Losses"), QStringLiteral("True"));
    BkgInx d(app, proposal(), choice);
    EXPECT_EQ(d.windowTitle(), "Brokerage Rate and Index Number to use on report");
    EXPECT_EQ(d.Text1[0]->text(), "123.4");
    EXPECT_EQ(d.Text1[1]->text(), "1");
    EXPECT_EQ(d.Text1[2]->text(), "50");
    EXPECT_TRUE(d.Check1->isChecked());
    EXPECT_EQ(d.Label1[0]->text(), "The latest CPI Index Factor on file is for quarter ending 30/9/99\n"
                                    "Enter the index number to use");
    d.show();

    d.Text1[0]->setText(QStringLiteral("abc"));
    d.Command1_Click();
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->text, "Invalid Index Number ");
    EXPECT_EQ(prompter.lastMessage()->title, "Value if Sold");
    EXPECT_TRUE(d.isVisible());

    d.Text1[0]->setText(QStringLiteral("130"));
    d.Text1[1]->setText(QStringLiteral("2.5%"));
    d.Text1[2]->setText(QStringLiteral("100.01"));
    d.Command1_Click();
    EXPECT_EQ(prompter.shown.last().kind, PromptRecord::Beep);
    EXPECT_TRUE(d.isVisible());

    d.Text1[2]->setText(QStringLiteral("33.33"));
    d.Check1->click();
    d.Command1_Click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.accepted());
    EXPECT_FLOAT_EQ(choice.IndexNo, 130.0f);
    EXPECT_FLOAT_EQ(choice.BrokeragePct, 2.5f);
    EXPECT_EQ(choice.TaxDednPct, ValMoney(QStringLiteral("33.33")));
    EXPECT_FALSE(choice.WithLosses);
    EXPECT_EQ(GetSetting(QStringLiteral("Losses")), "False");
    EXPECT_EQ(GetSetting(QStringLiteral("Brokerage")), " 2.5");
}

TEST_F(CapitalGainsWindowTest, CancelAndTheCloseBoxGiveModeCodeNineAndStillKeepTheSettings)
{
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        app.hand.ModeCode = 0;
        SaveSetting(QStringLiteral("Losses"), QStringLiteral("True"));
        BkgInx d(app, proposal(), choice);
        d.show();
        d.Check1->click();  // unticked
        if (closeBox)
            d.close();
        else
            d.Command2_Click();
        EXPECT_FALSE(d.accepted());
        EXPECT_EQ(app.hand.ModeCode, 9);
        EXPECT_EQ(GetSetting(QStringLiteral("Losses")), "False");
    }
}

TEST_F(CapitalGainsWindowTest, TheReportIsBuiltWithTheDialogsAnswersAndARebuildAsksNoMore)
{
    int asked = 0;
    const auto answer = [&asked](BkgInx& d) {
        ++asked;
        d.Text1[1]->setText(QStringLiteral("2"));
        d.Command1_Click();
    };
    onNextDialog<MVSel>([](MVSel& d) {
        for (int i = 0; i < d.List2->count(); ++i)
            if (d.List2->item(i)->text() == QLatin1String("01JUL05")) {
                d.List2->setCurrentRow(i);
                d.Command1_Click();
                return;
            }
        d.Command2_Click();
    });
    vemo::test::onNextDialog<BkgInx>(answer, 50);
    app.report.RepKey = QStringLiteral("HowMuch");
    auto w = std::make_unique<COStatus>(app, builders);
    settle();
    ASSERT_FALSE(w->cancelled());
    EXPECT_EQ(asked, 1);
    const Sheet& s = w->grid()->sheet();
    EXPECT_EQ(s.textRC(1, 8), "2.%");
    EXPECT_EQ(s.textRC(2, 1), "ABC");
    EXPECT_EQ(s.textRC(2, 9), "14700.00 ");
    EXPECT_EQ(s.textRC(2, 12), "2356.00 ");
    EXPECT_EQ(s.textRC(4, 1), "TOTALS:");
    EXPECT_EQ(app.report.RepDate, "1/7/05");  // shared with the period reports as d/m/yy

    onNextDialog<ReportFormDialog>([](ReportFormDialog& d) { d.close(); });
    w->csFmtRep_Click();
    settle();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(w->grid()->sheet().textRC(2, 12), "2356.00 ");
}

TEST_F(CapitalGainsWindowTest, ACancelledDialogBuildsNothing)
{
    onNextDialog<MVSel>([](MVSel& d) {
        d.List2->setCurrentRow(0);
        d.Command1_Click();
    });
    vemo::test::onNextDialog<BkgInx>([](BkgInx& d) { d.Command2_Click(); }, 50);
    app.report.RepKey = QStringLiteral("HowMuch");
    auto w = std::make_unique<COStatus>(app, builders);
    settle();
    EXPECT_TRUE(w->cancelled());
    EXPECT_EQ(app.hand.ModeCode, 9);
}

} // namespace
