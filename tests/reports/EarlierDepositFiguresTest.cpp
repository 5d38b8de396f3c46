// Deposit figures on files an earlier version wrote and used for a year, through its year-end
// clearance and the bank window's To Balance Fwd: each bank balance, the deposits report and
// the Portfolio Value worked by hand at each step a user upgrading meets.
#include "reports/Valuation.h"
#include "entry/EarlierDeposits.h"
#include "entry/EntrySave.h"
#include "ledgers/DepositSheet.h"
#include "yearend/ClearEndOfYear.h"
#include "reports/PositionBuilderFixture.h"
#include "support/BankFixtures.h"
#include "support/EarlierFiles.h"
#include "support/LedgerFixtures.h"
#include <deque>

using namespace vemo;
using vemo::testing::earlierDep;
using vemo::testing::earlierLine;

namespace {

class EarlierDepositFigures : public PositionBuilderFixture {
protected:
    EarlierDepositFigures()
    {
        app.settings.SysPath = app.settings.DataPath;
        app.settings.BankON = true;
        app.settings.Banks = 10;
        app.hand.EntryOpen = true;
        write(AsxCodesFile, std::vector<AsxRecord>{vemo::testing::asx("XYZ", "XYZ Ltd")});
        write(QStringLiteral("DORI3.EQY"),
              std::vector<EqyRecord>{vemo::testing::eqyRow("XYZ", "20030701", "B", 1000, 1000, 2500, 2.5f)});
        writeValues(QStringLiteral("05JUL04.mv"), "XYZ,3.00\r\n");
        write(QStringLiteral("DORI3.BNK"), std::vector<BankListRecord>{vemo::testing::slot("06 1", "Everyday", "Cheque"),
                                                                      vemo::testing::slot("06 2", "Saver", "Savings")});
    }

    // The portfolio as an earlier version left it after a year. In 2003-04: account 1 took
    // 20,000 in; TD1 was placed from it (10,000), paid 250 of interest into it and kept 100;
    // TD2 was placed from account 2 (5,000 of its 8,000) and paid 20 of costs and 2 of GST
    // from it. Its year-end clearance carried TD1 and TD2 forward (10,350 and 4,978) and
    // folded each ledger into a Balance Forward (30,250 and 12,978). In 2004-05 TD3 was
    // placed from account 1 (2,000), folded by To Balance Fwd with its record left (32,250),
    // then paid 40 of interest into account 1 and 20 of costs and 2 of GST from it.
    void earlierFiles()
    {
        vemo::testing::writeBytes(path("DORI3.DEP"),
                                  earlierDep("TD1", "20040630", "C", "B/Fwd", "10350", "0", "0", "0", 5.5f, 12)
                                      + earlierDep("TD2", "20040630", "C", "B/Fwd", "4978")
                                      + earlierDep("TD3", "20040801", "C", "Term", "2000")
                                      + earlierDep("TD3", "20040901", "I", "Interest", "0", "40", "20", "2"));
        vemo::testing::writeBytes(path("Bank3.b1"), earlierLine("20040801", "BALANCE Fwd", "0", "32250")
                                                        + earlierLine("20040901", "TD3 Interest  Interest", "0", "40")
                                                        + earlierLine("20040901", "TD3 Costs  Interest", "22", "0"));
        vemo::testing::writeBytes(path("Bank3.b2"), earlierLine("20040630", "Balance Forward", "0", "12978"));
    }

    QString bank(int account) const
    {
        std::vector<BankTxRecord> lines;
        ReadBankLedger(path(QStringLiteral("Bank3.b%1").arg(account)), lines);
        return FormatMoney(LedgerBalance(lines), QStringLiteral("0.00"));
    }

    // The deposits report of every transaction: the balance each code's Totals row gives, then
    // the OVERALL one.
    QStringList deposits()
    {
        std::vector<LedgerEntry<DepRecord>> entries;
        EXPECT_FALSE(RecordFile<DepRecord>(path("DORI3.DEP")).forEach([&](const DepRecord& r, qint64 n) {
            entries.push_back({r, n});
        }));
        Sheet s;
        DepositSheetOptions o;
        o.look = &app.repStyle;
        LoadDepositSheet(s, entries, o);
        QStringList out;
        for (int r = 1; r <= s.maxRow(); ++r) {
            const QString t = s.textRC(r, DepCol::Details);
            if (t.startsWith(QLatin1String("Totals ")) || t.startsWith(QLatin1String("OVERALL")))
                out << t.simplified();
        }
        return out;
    }

    QString value()
    {
        Sheet s;
        PositionReport r{app, s};
        r.MVFile = QStringLiteral("05JUL04.mv");
        r.RepDate = QStringLiteral("5/7/04");
        r.PriceDateYmd = QStringLiteral("20040705");
        app.report.RepKey = QStringLiteral("Value");
        const PositionReportKey* k = FindPositionReportKey(QStringLiteral("Value"));
        r.RepKey = k->key;
        SetUpPositionGrid(r, *k, HeadingsFor(*k, r.RepDate, app.settings.TaxDednPct, app.settings.LimitBanks));
        r.caption = PositionCaption(*k, r.RepDate);
        ShowValue(r);
        FinishPositionGrid(r, *k);
        for (int row = 1; row <= s.maxRow(); ++row)
            if (s.textRC(row, 2) == QLatin1String("Portfolio Value"))
                return s.textRC(row, 8);
        return QStringLiteral("(none)");
    }

    // The portfolio selected again, as in a new run: `window` answers the window of questions
    // (nullopt: Cancel), `answers` the messages after it.
    void select(std::optional<ScriptedPrompter::TableAnswers> window, std::deque<MsgAnswer> answers = {})
    {
        prompter.clear();
        prompter.answers = std::move(answers);
        prompter.tables = {window};
        app.hand.EarlierDepositsTold.clear();
        OfferToTurnEarlierDepositPostings(app);
    }

    SaveOutcome withdraw(const char* code, int amount, const char* to)
    {
        prompter.clear();
        app.tran = TranBuffer{};
        app.tran.TrType = QStringLiteral("C");
        app.tran.DpAmount = Money::fromInt(-amount);
        EntryForm f;
        f.codeBox = QString::fromLatin1(code);
        f.dateBox = QStringLiteral("1/10/04");
        f.bankBox = QString::fromLatin1(to);
        f.bankBoxShown = true;
        return SaveEntry(app, f).outcome;
    }

    // This version's clearance of both years: the equities left out, the deposits to 30 June
    // 2005, the bank accounts to the same day; `answers` come before the sections' questions.
    std::optional<ClearanceCounts> clear(std::deque<MsgAnswer> answers)
    {
        prompter.clear();
        answers.insert(answers.end(), {MsgAnswer::No, MsgAnswer::Yes, MsgAnswer::Yes});
        prompter.answers = std::move(answers);
        std::deque<std::pair<QString, QString>> periods = {{"20030701", "20050630"}, {"19510101", "20050630"}};
        return ClearEndOfYear(app, [&](App& a, const std::optional<OfferedPeriod>&) {
            a.report.AllTrans = false;
            a.report.RangeFrom = periods.front().first;
            a.report.RangeTo = periods.front().second;
            periods.pop_front();
        });
    }
};

} // namespace

TEST_F(EarlierDepositFigures, EachStepOfAnUpgradeLeavesEveryFigureAsTheBanksAndDepositsHold)
{
    // What the banks and deposits hold: account 1 20,000 - 10,000 + 250 - 2,000 + 40 - 22 =
    // 8,268; account 2 8,000 - 5,000 - 22 = 2,978; TD1 10,100, TD2 5,000, TD3 2,000; XYZ
    // 1,000 at 3.00. 3,000 + 8,268 + 2,978 + 17,100 = 31,346.
    for (const MsgAnswer turn : {MsgAnswer::No, MsgAnswer::Yes}) {
        SCOPED_TRACE(turn == MsgAnswer::Yes ? "turned when selected" : "kept the earlier way until the clearance");
        earlierFiles();

        // Open: as the earlier version showed them, the money placed and the interest paid
        // through the banks counted in the banks and the deposits both. TD3 2,000 + 40 - 22.
        EXPECT_EQ(bank(1), "32268.00");  // 32,250 + 40 - 22
        EXPECT_EQ(bank(2), "12978.00");
        EXPECT_EQ(deposits(), QStringList({"Totals TD1 10350.00", "Totals TD2 4978.00", "Totals TD3 2018.00",
                                           "OVERALL 17346.00"}));
        EXPECT_EQ(value(), "65592.00");  // 3,000 + 32,268 + 12,978 + 17,346

        // Selected, Cancel at the questions: nothing changes, and they are asked again.
        select(std::nullopt);
        EXPECT_EQ(prompter.shown.size(), 1);
        EXPECT_EQ(value(), "65592.00");

        // Selected again: TD1 held 10,100 of which 10,000 was placed from account 1; TD2 held
        // 5,000, all placed from account 2 (its 22 of costs went out of the bank); TD3 was
        // placed from account 1. Kept, the deposits hold what they hold; the banks as before.
        select(ScriptedPrompter::TableAnswers{{0, {"1", "10000", "10100"}}, {1, {"2", "5000", "5000"}}, {2, {"1"}}},
               {turn});
        ASSERT_EQ(prompter.tablesShown.size(), 1);
        EXPECT_EQ(prompter.tablesShown[0].rows.size(), 3);  // TD3's interest and costs tie their lines
        ASSERT_EQ(prompter.messages().size(), turn == MsgAnswer::Yes ? 2 : 1);
        EXPECT_TRUE(prompter.messages()[0].contains("TD3 interest 40.00 and costs 22.00 on 01/09/2004, bank account 1"))
            << prompter.messages()[0].toStdString();
        if (turn == MsgAnswer::No) {
            EXPECT_EQ(bank(1), "32268.00");
            EXPECT_EQ(bank(2), "12978.00");
            EXPECT_EQ(deposits(), QStringList({"Totals TD1 10100.00", "Totals TD2 5000.00", "Totals TD3 2018.00",
                                               "OVERALL 17118.00"}));
            EXPECT_EQ(value(), "65364.00");  // 3,000 + 32,268 + 12,978 + 17,118

            // Withdrawn by the earlier rule, each to the account typed: TD2 whole into account
            // 1, 4,000 of TD1 into account 2.
            ASSERT_EQ(withdraw("TD2", 5000, "1"), SaveOutcome::Saved);
            EXPECT_EQ(bank(1), "27268.00");  // 32,268 - 5,000
            EXPECT_EQ(value(), "55364.00");  // 3,000 + 27,268 + 12,978 + 10,100 + 0 + 2,018
            ASSERT_EQ(withdraw("TD1", 4000, "2"), SaveOutcome::Saved);
            EXPECT_EQ(bank(2), "8978.00");  // 12,978 - 4,000
            EXPECT_EQ(deposits(), QStringList({"Totals TD1 6100.00", "Totals TD2 .00", "Totals TD3 2018.00",
                                               "OVERALL 8118.00"}));
            EXPECT_EQ(value(), "47364.00");  // 3,000 + 27,268 + 8,978 + 8,118

            // The clearance turns them first, or leaves the deposits and banks alone.
            ASSERT_TRUE(clear({MsgAnswer::Yes}).has_value());
            EXPECT_TRUE(prompter.shown[0].text.contains("TD2 withdrawn 5,000.00 on 01/10/2004, bank account 1"))
                << prompter.shown[0].text.toStdString();
        } else {
            // Turned: each bank as its statement; each deposit once.
            EXPECT_EQ(bank(1), "8268.00");  // 32,250 - 2 x 10,000 - 2 x 2,000 + 40 - 22
            EXPECT_EQ(bank(2), "2978.00");  // 12,978 - 2 x 5,000
            EXPECT_EQ(deposits(), QStringList({"Totals TD1 10100.00", "Totals TD2 5000.00", "Totals TD3 2000.00",
                                               "OVERALL 17100.00"}));
            EXPECT_EQ(value(), "31346.00");

            // Withdrawn the way it goes now: TD2 whole into account 1, 4,000 of TD1 in part
            // into account 2. The money moves; the value stays.
            ASSERT_EQ(withdraw("TD2", 5000, "1"), SaveOutcome::Saved);
            EXPECT_EQ(bank(1), "13268.00");
            EXPECT_EQ(value(), "31346.00");
            ASSERT_EQ(withdraw("TD1", 4000, "2"), SaveOutcome::Saved);
            EXPECT_EQ(bank(2), "6978.00");
            EXPECT_EQ(deposits(), QStringList({"Totals TD1 6100.00", "Totals TD2 .00", "Totals TD3 2000.00",
                                               "OVERALL 8100.00"}));
            EXPECT_EQ(value(), "31346.00");
            ASSERT_TRUE(clear({}).has_value());
        }

        // Cleared, either road: each bank as its statement (account 1 8,268 + 5,000, account 2
        // 2,978 + 4,000), TD1 6,100 and TD3 2,000 carried forward, nothing of TD2.
        EXPECT_EQ(bank(1), "13268.00");
        EXPECT_EQ(bank(2), "6978.00");
        EXPECT_EQ(deposits(), QStringList({"Totals TD1 6100.00", "Totals TD3 2000.00", "OVERALL 8100.00"}));
        EXPECT_EQ(value(), "31346.00");  // 3,000 + 13,268 + 6,978 + 8,100
        // The next selection finds nothing to ask about.
        select(std::nullopt);
        EXPECT_TRUE(prompter.shown.isEmpty());
    }
}
