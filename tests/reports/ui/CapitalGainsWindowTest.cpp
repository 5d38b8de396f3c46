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
#include "support/StoredSettings.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace vemo;
using namespace vemo::testing;

namespace {

// The dialog that asks for brokerage, index number and tax deduction is tested here alone and in
// front of the report that uses its answers. The constructor registers the report builders and
// writes the index list, a price list and one parcel of shares. A test then either drives BkgInx
// itself and reads `choice` and the stored settings, or opens COStatus and reads the cells of its
// sheet. Data files, dialog answers and the report key have to be in place before the window is
// made.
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
        // The figures expected below come from this parcel: 1,000 units at 15.00 are worth 15,000,
        // and the cost of 8,000 is indexed from a CPI of 80.
        EqyRecord r = eqy("ABC", "19950101", "B", 1);
        r.Units = r.Holding = Money::fromInt(1000);
        r.TotalCost = Money::fromInt(8000);
        r.AvePrice = 8.0f;
        r.CPI = 80.0f;
        writeData(app.pf.EqyFile.trimmed(), recordBytes(std::vector{r}));
    }
    ~CapitalGainsWindowTest() override
    {
        // The dialog stores its answers even when cancelled, so they are removed here; a kept
        // "Brokerage" of 2.5, say, would spoil the next test that expects the box to open with 1.
        for (const char* key : {"Brokerage", "Losses", "HowMuch"})
            DeleteSetting(QString::fromLatin1(key));
    }
    // Works the proposal out afresh at each call from the index list under SysPath, the one the
    // constructor wrote, so a change to that list must come before the call.
    BkgInxProposal proposal() const { return FindIndex(app.settings.SysPath, app.settings.TaxDednPct); }

    // Types `keys` into whatever has the keyboard in the dialog, as a user does ("\r" is
    // Enter), from the moment it opens.
    static void typeKeys(QDialog& d, const QString& keys)
    {
        for (QChar ch : keys) {
            // The focus is looked up again for each key, because a key may move it or close the
            // dialog. With no focused widget the key goes to the dialog itself.
            QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : &d;
            if (ch == QLatin1Char('\r'))
                QTest::keyClick(to, Qt::Key_Return);
            else
                QTest::keyClick(to, ch.toLatin1());
        }
    }
    // The unrealised report priced at the list `caption`, its dialog answered by `answer`.
    std::unique_ptr<COStatus> openHowMuch(const QString& caption, std::function<void(BkgInx&)> answer)
    {
        // Both dialogs are provided for before the window exists, the price list first and the
        // brokerage and index dialog after it, since the window asks its questions while it is
        // being opened.
        choosePriceList(caption);
        vemo::test::onNextDialog<BkgInx>(std::move(answer), 50);
        // COStatus is given no key of its own, so the report to build has to be named in `app`
        // before it is constructed.
        app.report.RepKey = QStringLiteral("HowMuch");
        auto w = std::make_unique<COStatus>(app, builders);
        settle();
        return w;
    }
    // A new user: no index list and no answers kept.
    void freshStart()
    {
        // The constructor has already written an index list, so it is taken away again; this must
        // run before the window is opened or the proposal is worked out.
        QFile::remove(indexFilePath(app.settings.SysPath));
        for (const char* key : {"Brokerage", "Losses", "HowMuch"})
            DeleteSetting(QString::fromLatin1(key));
    }
};

TEST_F(CapitalGainsWindowTest, BkgInxRefusesABadIndexAndDeductionAndHandsBackWhatPassed)
{
    // Stored before the dialog is constructed, because the tick in Check1 is set from it on
    // opening.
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

    // The index is now good and the brokerage may carry its % sign, which leaves the deduction as
    // the one wrong answer: 100.01 is just over the limit of 100, and 100 itself would be allowed
    // by the message.
    d.Text1[0]->setText(QStringLiteral("130"));
    d.Text1[1]->setText(QStringLiteral("2.5%"));
    d.Text1[2]->setText(QStringLiteral("100.01"));
    d.Command1_Click();
    // This refusal leaves two records, the beep and then the message, so the beep is the last but
    // one. The size is asserted first to keep that index from going below 0.
    ASSERT_GE(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown[prompter.shown.size() - 2].kind, PromptRecord::Beep);
    EXPECT_EQ(prompter.lastMessage()->text, "The tax deduction must be a number above 0 and not above 100.");
    EXPECT_TRUE(d.isVisible());

    d.Text1[2]->setText(QStringLiteral("33.33"));
    // Unticks the box that the stored "True" had ticked, so the "False" read back below can only
    // come from this run of the dialog.
    d.Check1->click();
    d.Command1_Click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.accepted());
    EXPECT_FLOAT_EQ(choice.IndexNo, 130.0f);
    EXPECT_FLOAT_EQ(choice.BrokeragePct, 2.5f);
    EXPECT_EQ(choice.TaxDednPct, ValMoney(QStringLiteral("33.33")));
    EXPECT_FALSE(choice.WithLosses);
    EXPECT_EQ(GetSetting(QStringLiteral("Losses")), "False");
    // The stored number has lost the % sign that was typed and has a blank in front, so a
    // comparison with plain "2.5" would fail.
    EXPECT_EQ(GetSetting(QStringLiteral("Brokerage")), " 2.5");
}

TEST_F(CapitalGainsWindowTest, CancelAndTheCloseBoxGiveModeCodeNineAndStillKeepTheSettings)
{
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        // Both values are put back for each pass; otherwise the second would find the 9 and the
        // "False" left by the first and prove nothing.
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
    // The list is searched by caption, so its order does not matter. If the caption is missing the
    // dialog is cancelled instead of being left open, and the test then fails on cancelled()
    // below.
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
    // 15,000 less the 2% typed into the dialog, 300, is 14,700.
    EXPECT_EQ(s.textRC(2, 9), "14700.00 ");
    // 14,700 less the indexed cost of 12,344 (8,000 x 1.543) is 2,356.
    EXPECT_EQ(s.textRC(2, 12), "2356.00 ");
    EXPECT_EQ(s.textRC(4, 1), "TOTALS:");
    EXPECT_EQ(app.report.RepDate, "1/7/05");  // shared with the period reports as d/m/yy

    onNextDialog<ReportFormDialog>([](ReportFormDialog& d) { d.close(); });
    w->csFmtRep_Click();
    settle();
    EXPECT_EQ(asked, 1);
    // The rebuild still uses 2%: falling back to the 1% the dialog opens with would give 14,850 -
    // 12,344 = 2,506.
    EXPECT_EQ(w->grid()->sheet().textRC(2, 12), "2356.00 ");
}

TEST_F(CapitalGainsWindowTest, ACancelledDialogBuildsNothing)
{
    onNextDialog<MVSel>([](MVSel& d) {
        // Any price list will do, as the next dialog is cancelled; the first one only has to be
        // accepted for BkgInx to appear.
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

// A new user has no index list. Valued after the freeze, the law's 123.4 is proposed and
// Enter runs the report: the 1995 parcel (CPI 80) is indexed, 123.4 / 80 = 1.5425 -> 1.543,
// 8,000 x 1.543 = 12,344.00; value 15,000 less 1% = 14,850.00; indexed gain 2,506.00. A
// parcel bought by instalments in 2005 is never indexed: no "Indexed Cost".
TEST_F(CapitalGainsWindowTest, ANewUserRunsTheReportWithTheLawsIndexFromTheKeyboard)
{
    freshStart();
    EqyRecord old = eqy("ABC", "19950101", "B", 1);
    old.Units = old.Holding = Money::fromInt(1000);
    old.TotalCost = Money::fromInt(8000);
    old.AvePrice = 8.0f;
    old.CPI = 80.0f;
    EqyRecord inst = eqy("NEW", "20050101", "1", 1);
    inst.Units = inst.Holding = Money::fromInt(1000);
    inst.TotalCost = Money::fromInt(1000);
    inst.AvePrice = 1.0f;
    inst.InstFlag = QStringLiteral("I");
    writeData(app.pf.EqyFile.trimmed(), recordBytes(std::vector{old, inst}));
    writeValues("01JUL05.mv", "ABC,15.00\r\nNEW,2.00\r\n");

    // The texts are copied out while the dialog is open and compared after the window is built,
    // when the dialog has already been answered.
    QString label, proposed;
    auto w = openHowMuch(QStringLiteral("01JUL05"), [&](BkgInx& d) {
        label = d.Label1[0]->text();
        proposed = d.Text1[0]->text();
        typeKeys(d, QStringLiteral("\r"));
    });
    ASSERT_FALSE(w->cancelled());
    EXPECT_EQ(proposed, "123.4");
    EXPECT_EQ(label, "The CPI Index Factor is fixed by law after 30/9/99: that of quarter ending 30/9/99\n"
                     "Enter the index number to use");
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join(QLatin1Char('|')).toStdString();
    const Sheet& s = w->grid()->sheet();
    EXPECT_EQ(s.textRC(1, 12), "Index  123.4");
    EXPECT_EQ(s.textRC(2, 6), "12344.00 ");
    EXPECT_EQ(s.textRC(2, 12), "2506.00 ");
    // Row 3 holds the total of ABC, which puts the second parcel in row 4. Asserted, so that the
    // cells after it are not read from some other row.
    ASSERT_EQ(s.textRC(4, 1), "NEW");
    EXPECT_EQ(s.textRC(4, 5), "1000.00 ");
    EXPECT_EQ(s.textRC(4, 6), "n/a");
}

// Another number for a valuation after the freeze is asked about: No puts the law's back in
// the box and keeps the dialog open; Yes values at it: 130 / 80 = 1.625, 8,000 x 1.625 =
// 13,000.00, indexed gain 14,850 - 13,000 = 1,850.00.
TEST_F(CapitalGainsWindowTest, ANumberOtherThanTheLawsIsAskedAboutBeforeItIsUsed)
{
    freshStart();
    writeValues("01JUL05.mv", "ABC,15.00\r\n");
    // Used up in order: No answers the first 130, Yes the second.
    prompter.answers = {MsgAnswer::No, MsgAnswer::Yes};
    QString afterNo;
    bool stayed = false;
    auto w = openHowMuch(QStringLiteral("01JUL05"), [&](BkgInx& d) {
        // The digits have to replace the proposed 123.4, not join it, for the number to arrive as
        // 130. The same holds below, after No has put 123.4 back.
        typeKeys(d, QStringLiteral("130\r"));
        afterNo = d.Text1[0]->text();
        stayed = d.isVisible();
        typeKeys(d, QStringLiteral("130\r"));
    });
    ASSERT_FALSE(w->cancelled());
    EXPECT_TRUE(stayed);
    EXPECT_EQ(afterNo, "123.4");
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages()[0], "For a valuation after 30/9/99 the law fixes the index number at 123.4, that "
                                      "of the quarter ending 30/9/99.\r\nValue with the index number 130 instead?");
    // The question is the very first record, so no beep comes before it.
    EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::YesNo);
    const Sheet& s = w->grid()->sheet();
    EXPECT_EQ(s.textRC(1, 12), "Index  130.0");
    EXPECT_EQ(s.textRC(2, 6), "13000.00 ");
    EXPECT_EQ(s.textRC(2, 12), "1850.00 ");
}

// Valued before the freeze with no index list: nothing to propose, Enter still runs the
// report, the indexed figures blank and the quarter named; no invented number indexes it.
TEST_F(CapitalGainsWindowTest, WithNoNumberForAnEarlyValuationTheReportRunsWithIndexedFiguresBlank)
{
    freshStart();
    writeValues("15JUN98.mv", "ABC,15.00\r\n");
    QString label, proposed;
    auto w = openHowMuch(QStringLiteral("15JUN98"), [&](BkgInx& d) {
        label = d.Label1[0]->text();
        proposed = d.Text1[0]->text();
        // An empty box passes here, unlike the "abc" that BkgInx refuses as an invalid index
        // number.
        typeKeys(d, QStringLiteral("\r"));
    });
    ASSERT_FALSE(w->cancelled());
    EXPECT_EQ(proposed, "");
    EXPECT_EQ(label, "No CPI Index Factor on file for quarter ending 30/6/98 - indexed figures left blank\n"
                     "Enter the index number to use");
    EXPECT_EQ(prompter.messages(), QStringList{"No index number for the quarter ending 30/6/98"});
    const Sheet& s = w->grid()->sheet();
    EXPECT_EQ(s.textRC(1, 12), "Index  n/a");
    EXPECT_EQ(s.textRC(2, 10), "6850.00 ");  // 14,850 - 8,000
    EXPECT_EQ(s.textRC(2, 6), "n/a");
    EXPECT_EQ(s.textRC(2, 11), "");  // before the discount the taxable figure is the indexed one
    EXPECT_EQ(s.textRC(2, 12), "");
    // Nor do the totals count the blank figures as 0.
    EXPECT_EQ(s.textRC(3, 1), "Total");
    EXPECT_EQ(s.textRC(3, 11), "");
    ASSERT_EQ(s.textRC(4, 1), "TOTALS:");
    // The gain without indexing needs no index number, so it is still totalled while the two
    // columns beside it stay blank.
    EXPECT_EQ(s.textRC(4, 10), "6850.00 ");
    EXPECT_EQ(s.textRC(4, 11), "");
    EXPECT_EQ(s.textRC(4, 12), "");
}

} // namespace
