// The valuation reports in the position-report window: registered by key, the totals-only
// question, the price list chosen, the report built, aligned and graphed.
#include "reports/ui/COStatusWindow.h"
#include "reports/ui/PositionReportWindows.h"
#include "marketvalues/ui/MVSelDialog.h"
#include "marketvalues/ui/MarketValueFixture.h"
#include "print/ui/ReportFormDialog.h"
#include "portfolio/Records.h"
#include "core/SettingsStore.h"
#include "core/WindowNames.h"
#include "entry/EarlierDeposits.h"
#include "entry/EntrySave.h"
#include "core/Format.h"
#include "reflists/BankLedger.h"
#include "widgets/WindowRegistry.h"
#include "support/BankFixtures.h"
#include "support/GridTyping.h"
#include "support/RecordFixtures.h"
#include "support/SelectedPortfolio.h"
#include <QChartView>
#include <QListWidget>

using namespace vemo;

namespace {

class ValuationWindow : public MarketValueFixture {
protected:
    WindowRegistry registry;
    PositionReportBuilders builders;

    ValuationWindow()
    {
        app.today = [] { return QDate(2004, 7, 10); };
        vemo::testing::selectPortfolio(app, 1, QStringLiteral("Growth"));
        registerValuationReports(registry, builders);

        EqyRecord b;
        b.Code = QStringLiteral("XYZ");
        b.TranDate = QStringLiteral("20030701");
        b.TranType = QStringLiteral("B");
        b.Units = b.Holding = Money::fromInt(1000);
        b.TotalCost = Money::fromInt(2500);
        b.AvePrice = 2.5f;
        vemo::testing::writeRecords(app.settings.DataPath + "DORI1.EQY", std::vector<EqyRecord>{b});
        vemo::testing::writeRecords(app.settings.DataPath + "DORI1.BNK",
                                    std::vector<BankListRecord>{vemo::testing::slot("1", "Main", "Cheque")});
        vemo::testing::writeRecords(app.settings.DataPath + "Bank1.b1",
                                    std::vector<BankTxRecord>{vemo::testing::posting("20040601", "In", 0, 1000)});
        writeValues("05JUL04.mv", "XYZ,3.00\r\n");
    }
    ~ValuationWindow() override
    {
        DeleteSetting("Value");
        DeleteSetting("ValueInd");
    }

    std::unique_ptr<COStatus> open(const QString& key)
    {
        onNextDialog<MVSel>([](MVSel& d) {
            for (int i = 0; i < d.List2->count(); ++i)
                if (d.List2->item(i)->text() == "05JUL04")
                    d.List2->setCurrentRow(i);
            d.Command1_Click();
        });
        app.report.RepKey = key;
        auto w = std::make_unique<COStatus>(app, builders);
        settle();
        return w;
    }
};

} // namespace

TEST_F(ValuationWindow, BothKeysAreRegisteredSoThatTheirCommandsAreOffered)
{
    EXPECT_TRUE(registry.has(Win::ShowValue));
    EXPECT_TRUE(registry.has(Win::ShowValueInd));
    EXPECT_NE(builders.find("Value"), nullptr);
    EXPECT_NE(builders.find("ValueInd"), nullptr);
    EXPECT_EQ(builders.find("CStatus"), nullptr);
}

TEST_F(ValuationWindow, TheValuationOfTheChosenListInTheWindow)
{
    prompter.answers = {MsgAnswer::No};  // not the totals only
    auto w = open("Value");
    ASSERT_FALSE(w->cancelled());
    ASSERT_EQ(prompter.messages(), QStringList({"Show totals only for equity holdings on report ?"}));
    EXPECT_EQ(prompter.lastMessage()->title, "Value Report");
    EXPECT_EQ(w->windowTitle(), "Portfolio Valuation @ 5/7/04");
    EXPECT_EQ(app.hand.HelpID, "730");
    const Sheet& s = w->grid()->sheet();
    EXPECT_EQ(s.maxCol(), 11);
    EXPECT_EQ(s.textRC(3, 1), "XYZ");
    EXPECT_EQ(s.textRC(4, 1), "Total");
    EXPECT_EQ(s.textRC(6, 2), "Equities");
    EXPECT_EQ(s.textRC(8, 2), "Bank Accounts");
    const int total = 15;  // three rows below the bank total
    ASSERT_EQ(s.textRC(total, 2), "Portfolio Value");
    EXPECT_EQ(s.textRC(total, 8), "4000.00");
    EXPECT_EQ(s.textRC(total, 11), "100.00% ");
    EXPECT_EQ(s.style(total + 1, 1).borderStyle, BorderLine::Double);
    // Amounts to the right; the heading rows centred from column 3 on.
    EXPECT_EQ(s.style(3, 8).hAlign, HAlign::Right);
    EXPECT_EQ(s.style(2, 8).hAlign, HAlign::Center);
    EXPECT_EQ(s.style(9, 2).hAlign, HAlign::Left);
    EXPECT_EQ(w->report().ValueHeadingRows, (std::array<int, 3>{2, 9, 0}));
    // The heading rows hold two lines.
    EXPECT_GT(w->grid()->rowHeight(1), w->grid()->rowHeight(2));
    EXPECT_TRUE(w->action("csPnt")->isEnabled());
    EXPECT_FALSE(shell.box.open);
    EXPECT_EQ(shell.box.caption, "Portfolio Value");

    w->csShowGr_Click();
    EXPECT_TRUE(w->Graph1->isVisibleTo(w.get()));
    EXPECT_EQ(w->report().GraphCount(), 2);
    EXPECT_EQ(w->report().graph.first().Code, "XYZ");
}

TEST_F(ValuationWindow, ReportFormatRaisesTheSectionHeadingsAsTheFirstBuildDid)
{
    prompter.answers = {MsgAnswer::No};
    auto w = open("Value");
    const Sheet& s = w->grid()->sheet();
    ASSERT_EQ(w->report().ValueHeadingRows, (std::array<int, 3>{2, 9, 0}));
    const int holdings = s.rowHeight(2);
    const int banks = s.rowHeight(9);
    EXPECT_GT(holdings, 0);
    EXPECT_EQ(banks, holdings);
    prompter.answers = {MsgAnswer::No};
    onNextDialog<ReportFormDialog>([](ReportFormDialog& d) { d.close(); });
    w->csFmtRep_Click();
    settle();
    ASSERT_EQ(w->report().BuildDone, 1);
    ASSERT_EQ(w->report().ValueHeadingRows, (std::array<int, 3>{2, 9, 0}));
    EXPECT_EQ(s.rowHeight(2), holdings);
    EXPECT_EQ(s.rowHeight(9), banks);
}

TEST_F(ValuationWindow, TotalsOnlyGivesTheCodeRowItsShare)
{
    prompter.answers = {MsgAnswer::Yes};
    auto w = open("Value");
    const Sheet& s = w->grid()->sheet();
    EXPECT_TRUE(w->report().TotalsOnly);
    EXPECT_EQ(s.textRC(3, 1), "XYZ");
    EXPECT_EQ(s.textRC(3, 11), "75.00% ");
    EXPECT_EQ(s.textRC(4, 2), "Equities");
}

TEST_F(ValuationWindow, TheValuationByIndustryAsksNoQuestion)
{
    auto w = open("ValueInd");
    ASSERT_FALSE(w->cancelled());
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(w->windowTitle(), "Portfolio Valuation by Industry @ 5/7/04");
    EXPECT_EQ(app.hand.HelpID, "732");
    const Sheet& s = w->grid()->sheet();
    EXPECT_EQ(s.textRC(4, 2), "Miscellaneous");
    EXPECT_EQ(s.textRC(5, 1), "XYZ");
    EXPECT_EQ(s.textRC(8, 2), "Total Equities");
}

// Deposits entered as the user enters them (the entry window's save, bank account 1 in the
// box), then the valuation: placing 10,000 in a deposit took it from the bank and counted it
// again as the deposit (20,000 more for money that only moved), and interest paid into the
// bank was counted there and again in the deposit.
TEST_F(ValuationWindow, MoneyPlacedInADepositMovesAndIsCountedOnce)
{
    vemo::testing::writeRecords(app.settings.DataPath + "Bank1.b1",
                                std::vector<BankTxRecord>{vemo::testing::posting("20040101", "Opening", 0, 20000)});
    app.settings.BankON = true;
    app.settings.Banks = 10;
    app.hand.EntryOpen = true;
    const auto save = [&](const char* type, const char* date, const char* bank, const char* amount) {
        app.tran = TranBuffer{};
        app.tran.TrType = QString::fromLatin1(type);
        (app.tran.TrType == "C" ? app.tran.DpAmount : app.tran.DpInterest) = ValMoney(QString::fromLatin1(amount));
        EntryForm f;
        f.codeBox = QStringLiteral("TD1");
        f.dateBox = QString::fromLatin1(date);
        f.bankBox = QString::fromLatin1(bank);
        f.bankBoxShown = true;
        return SaveEntry(app, f).outcome;
    };
    ASSERT_EQ(save("C", "15/1/04", "1", "10000"), SaveOutcome::Saved);  // placed from account 1
    ASSERT_EQ(save("I", "30/6/04", "1", "250"), SaveOutcome::Saved);    // interest paid into it
    prompter.answers = {MsgAnswer::Yes};                                 // saved without a posting
    ASSERT_EQ(save("I", "1/7/04", "", "100"), SaveOutcome::Saved);      // interest left in the deposit

    prompter.clear();
    prompter.answers = {MsgAnswer::No};
    auto w = open("Value");
    ASSERT_FALSE(w->cancelled());
    const Sheet& s = w->grid()->sheet();
    auto amountOf = [&s](const char* c1, const char* c2) {
        for (int r = 1; r <= s.maxRow(); ++r)
            if (s.textRC(r, 1) == QLatin1String(c1) && s.textRC(r, 2) == QLatin1String(c2))
                return s.textRC(r, 8);
        return QStringLiteral("(none)");
    };
    // Account 1: 20,000 - 10,000 placed + 250 interest = 10,250.00
    EXPECT_EQ(amountOf("Total", "Bank Accounts"), "10250.00");
    // TD1: 10,000 placed + the 100 of interest that stayed in it = 10,100.00
    EXPECT_EQ(amountOf("TD1", ""), "10100.00");
    // 3,000 of XYZ + 10,250 + 10,100 = 23,350.00: the 23,000 held before, and the 350 of
    // interest, each once (not 43,600.00).
    EXPECT_EQ(amountOf("Total", "Portfolio Value"), "23350.00");

    // The records keep every amount as entered, for the income report.
    const auto deposits = vemo::testing::readRecords<DepRecord>(app.settings.DataPath + "DORI1.DEP");
    ASSERT_EQ(deposits.size(), 3u);
    EXPECT_EQ(deposits[1].IntReceived, Money::fromInt(250));
    EXPECT_EQ(deposits[2].IntReceived, Money::fromInt(100));

    // The valuation by industry adds up alike.
    auto byIndustry = open("ValueInd");
    const Sheet& t = byIndustry->grid()->sheet();
    int row = 0;
    for (int r = 1; r <= t.maxRow(); ++r)
        if (t.textRC(r, 2) == QLatin1String("Portfolio Value"))
            row = r;
    ASSERT_GT(row, 0);
    EXPECT_EQ(t.textRC(row, 8), "23350.00");
}

// Files as an earlier version wrote them: 10,000 placed in TD1 was posted to the bank as money
// in, so the valuation counts it in the bank and in the deposit, and a withdrawal saved now
// (money in as well) left the bank 10,000 over for good. Turned when the user is told, or
// withdrawn the way it went in, it is counted once, and the bank ends as before the placement.
TEST_F(ValuationWindow, ADepositPlacedTheEarlierWayIsCountedOnceTurnedOrWithdrawn)
{
    app.settings.BankON = true;
    app.settings.Banks = 10;
    app.hand.EntryOpen = true;
    auto value = [&] {
        prompter.answers = {MsgAnswer::No};
        auto w = open("Value");
        const Sheet& s = w->grid()->sheet();
        for (int r = 1; r <= s.maxRow(); ++r)
            if (s.textRC(r, 2) == QLatin1String("Portfolio Value"))
                return s.textRC(r, 8);
        return QStringLiteral("(none)");
    };
    auto withdraw = [&] {
        app.tran = TranBuffer{};
        app.tran.TrType = QStringLiteral("C");
        app.tran.DpAmount = Money::fromInt(-10000);
        EntryForm f;
        f.codeBox = QStringLiteral("TD1");
        f.dateBox = QStringLiteral("1/7/04");
        f.bankBox = QStringLiteral("1");
        f.bankBoxShown = true;
        return SaveEntry(app, f).outcome;
    };
    auto bank = [&] {
        std::vector<BankTxRecord> lines;
        ReadBankLedger(app.settings.DataPath + "Bank1.b1", lines);
        return FormatMoney(LedgerBalance(lines), QStringLiteral("0.00"));
    };
    for (const MsgAnswer turn : {MsgAnswer::Yes, MsgAnswer::No}) {
        SCOPED_TRACE(turn == MsgAnswer::Yes ? "turned" : "not turned");
        DepRecord placed = DepRecord::cleared();
        placed.Code = QStringLiteral("TD1");
        placed.TranDate = QStringLiteral("20040115");
        placed.TranType = QStringLiteral("C");
        placed.DepAmount = Money::fromInt(10000);
        vemo::testing::writeRecords(app.settings.DataPath + "DORI1.DEP", std::vector<DepRecord>{placed});
        vemo::testing::writeRecords(app.settings.DataPath + "Bank1.b1",
                                    std::vector<BankTxRecord>{vemo::testing::posting("20040101", "Pay", 0, 20000),
                                                              vemo::testing::posting("20040115", "TD1 Deposit  ", 0, 10000),
                                                              vemo::testing::posting("20040601", "In", 0, 1000)});
        app.hand.EarlierDepositsTold.clear();
        // 3,000 of XYZ + 31,000 in the bank + 10,000 in TD1: the 10,000 counted twice.
        EXPECT_EQ(value(), "44000.00");

        prompter.clear();
        prompter.answers = {turn};
        OfferToTurnEarlierDepositPostings(app);
        ASSERT_GE(prompter.messages().size(), 1);
        EXPECT_TRUE(prompter.messages()[0].contains("TD1 placed 10,000.00 on 15/01/2004, bank account 1"));
        if (turn == MsgAnswer::Yes) {
            EXPECT_EQ(bank(), "11000.00");   // 20,000 - 10,000 + 1,000
            EXPECT_EQ(value(), "24000.00");  // 3,000 + 11,000 + 10,000: what is held, once
        }
        ASSERT_EQ(withdraw(), SaveOutcome::Saved);
        // Drawn out whole, either way: the bank as it was before the placement.
        EXPECT_EQ(bank(), "21000.00");
        EXPECT_EQ(value(), "24000.00");
    }
}
