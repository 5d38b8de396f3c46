// Deposit files as an earlier version wrote them: a placement posted to the bank as money in,
// a withdrawal as money out, the record without the account it was posted to.
#include "entry/EarlierDeposits.h"
#include "entry/EntrySave.h"
#include "support/BankFixtures.h"
#include "support/EntryFixture.h"
#include "support/IoFaults.h"
#include "core/FileHelpers.h"
#include <QFile>

using namespace vemo;
using vemo::testing::posting;

namespace {

// A deposit or withdrawal record as an earlier version saved it: no account.
DepRecord earlier(const char* code, const char* date, const char* amount, const char* details = "")
{
    DepRecord r = DepRecord::cleared();
    r.Code = QString::fromLatin1(code);
    r.TranDate = QString::fromLatin1(date);
    r.TranType = QStringLiteral("C");
    r.Details = QString::fromLatin1(details);
    r.DepAmount = ValMoney(QString::fromLatin1(amount));
    return r;
}

DepRecord posted(DepRecord r, const char* account)
{
    r.BankAcct = QString::fromLatin1(account);
    return r;
}

} // namespace

class EarlierDeposits : public EntryFixture {
protected:
    EarlierDeposits()
    {
        app.settings.BankON = true;
        app.hand.EntryOpen = true;
    }
    void depositFile(const std::vector<DepRecord>& recs) { vemo::testing::writeRecords(path("DORI3.DEP"), recs); }
    void ledgerFile(int account, const std::vector<BankTxRecord>& lines)
    {
        vemo::testing::writeRecords(path(QStringLiteral("Bank3.b%1").arg(account)), lines);
    }
    Money balance(int account) const { return LedgerBalance(ledger(QStringLiteral("Bank3.b%1").arg(account))); }
    SaveOutcome withdraw(const char* code, const char* amount, const char* date = "1/7/04", const char* bank = "1")
    {
        app.tran = TranBuffer{};
        app.tran.TrType = QStringLiteral("C");
        app.tran.DpAmount = M(amount);
        EntryForm f;
        f.codeBox = QString::fromLatin1(code);
        f.dateBox = QString::fromLatin1(date);
        f.bankBox = QString::fromLatin1(bank);
        f.bankBoxShown = true;
        return SaveEntry(app, f).outcome;
    }
};

// 1,000 placed the earlier way (5,000 + 1,000 in the bank) and withdrawn now left the bank at
// 7,000.00 for good. A withdrawal takes what such placements left in the banks back out the way
// it went in; only the rest (money the deposit earned, money placed the new way) comes in.
TEST_F(EarlierDeposits, AWithdrawalNowLeavesTheBankAsItWasBeforeThePlacement)
{
    const struct {
        const char* name;
        std::vector<DepRecord> deposits;
        std::vector<BankTxRecord> lines;
        const char* drawn;
        const char* bank;                         // the balance of account 1 afterwards
        std::vector<std::pair<const char*, const char*>> added;  // amount, account of each record added
        std::vector<BankTxRecord> lines2 = {};  // account 2's ledger, none when empty
        const char* bank2 = nullptr;            // its balance afterwards
    } cases[] = {
        {"placed the earlier way, drawn in full",
         {earlier("TD1", "20040115", "1000", "Term")},
         {posting("20040101", "Pay", 0, 5000), posting("20040115", "TD1 Deposit  Term", 0, 1000)},
         "-1000", "5000", {{"-1000", ""}}},  // 5,000 + 1,000 - 1,000
        {"placed the earlier way, drawn in part",
         {earlier("TD1", "20040115", "1000")},
         {posting("20040101", "Pay", 0, 5000), posting("20040115", "TD1 Deposit  ", 0, 1000)},
         "-400", "5600", {{"-400", ""}}},  // as the earlier way: the rest comes out when it is turned
        {"with interest left in the deposit",
         {earlier("TD1", "20040115", "1000"), [] {
              DepRecord i = earlier("TD1", "20040630", "0");
              i.TranType = QStringLiteral("I");
              i.IntReceived = Money::fromInt(50);
              return i;
          }()},
         {posting("20040101", "Pay", 0, 5000), posting("20040115", "TD1 Deposit  ", 0, 1000)},
         "-1050", "5050", {{"-1000", ""}, {"-50", "1"}}},  // 5,000 + the 50 it earned
        {"placed both ways",
         {earlier("TD1", "20040115", "1000"), posted(earlier("TD1", "20040201", "500"), "1")},
         {posting("20040101", "Pay", 0, 5000), posting("20040115", "TD1 Deposit  ", 0, 1000),
          posting("20040201", "TD1 Deposit  ", 500, 0)},
         "-1500", "5000", {{"-1000", ""}, {"-500", "1"}}},  // 5,000 + 1,000 - 500 - 1,000 + 500
        {"placed the new way",
         {posted(earlier("TD1", "20040115", "1000"), "1")},
         {posting("20040101", "Pay", 0, 5000), posting("20040115", "TD1 Deposit  ", 1000, 0)},
         "-1000", "5000", {{"-1000", "1"}}},
        {"another deposit placed the earlier way",
         {earlier("TD2", "20040115", "1000"), posted(earlier("TD1", "20040115", "1000"), "1")},
         {posting("20040101", "Pay", 0, 5000), posting("20040115", "TD2 Deposit  ", 0, 1000),
          posting("20040115", "TD1 Deposit  ", 1000, 0)},
         "-1000", "6000", {{"-1000", "1"}}},  // TD2's 1,000 is still in the bank
        // The earlier way's part went back to the account named, not to the one the placement
        // was posted to: account 1 fell by 1,000 and account 2 kept it.
        {"placed the earlier way from another account",
         {earlier("TD1", "20040115", "1000")},
         {posting("20040101", "Pay", 0, 5000)},
         "-1000", "5000", {{"-1000", ""}},
         {posting("20040101", "Pay", 0, 3000), posting("20040115", "TD1 Deposit  ", 0, 1000)}, "3000"},
        {"placed the earlier way from two accounts, drawn with interest",
         {earlier("TD1", "20040115", "600"), earlier("TD1", "20040116", "400"), [] {
              DepRecord i = earlier("TD1", "20040630", "0");
              i.TranType = QStringLiteral("I");
              i.IntReceived = Money::fromInt(50);
              return i;
          }()},
         {posting("20040101", "Pay", 0, 5000), posting("20040116", "TD1 Deposit  ", 0, 400)},
         "-1050", "5050", {{"-400", ""}, {"-600", ""}, {"-50", "1"}},  // 5,000 + the 50 it earned
         {posting("20040101", "Pay", 0, 3000), posting("20040115", "TD1 Deposit  ", 0, 600)}, "3000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        depositFile(c.deposits);
        ledgerFile(1, c.lines);
        if (c.lines2.empty())
            QFile::remove(path(QStringLiteral("Bank3.b2")));
        else
            ledgerFile(2, c.lines2);
        prompter.clear();
        ASSERT_EQ(withdraw("TD1", c.drawn), SaveOutcome::Saved);
        EXPECT_EQ(balance(1), M(c.bank));
        if (c.bank2)
            EXPECT_EQ(balance(2), M(c.bank2));
        const auto recs = deposits();
        ASSERT_EQ(recs.size(), c.deposits.size() + c.added.size());
        std::vector<std::pair<QString, QString>> added, expected;
        for (const DepRecord& r : recs)
            if (r.TranDate == "20040701")
                added.push_back({FormatMoney(r.DepAmount, QStringLiteral("0.00")), r.BankAcct.trimmed()});
        for (const auto& [amount, account] : c.added)
            expected.push_back({FormatMoney(M(amount), QStringLiteral("0.00")), QString::fromLatin1(account)});
        std::sort(added.begin(), added.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(added, expected);
    }
}

// A withdrawal looks for the earlier way's placements in every ledger before it saves: a
// ledger it cannot read refuses the save, says so and that nothing changed, and writes nothing.
TEST_F(EarlierDeposits, AWithdrawalWhoseSearchCannotReadALedgerIsRefusedAndChangesNothing)
{
    depositFile({earlier("TD1", "20040115", "1000")});
    ledgerFile(1, {posting("20040101", "Pay", 0, 5000), posting("20040115", "TD1 Deposit  ", 0, 1000)});
    dir.write("Bank3.b2", QByteArray("part of a record"));  // not a whole number of postings
    auto files = [&] { return std::tuple{dir.read("DORI3.DEP"), dir.read("Bank3.b1"), dir.read("Bank3.b2")}; };
    const auto before = files();
    prompter.clear();
    EXPECT_EQ(withdraw("TD1", "-1000"), SaveOutcome::NotWritten);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].contains("Bank3.b2")) << prompter.messages()[0].toStdString();
    EXPECT_TRUE(prompter.messages()[0].contains(NothingChangedNote)) << prompter.messages()[0].toStdString();
    EXPECT_EQ(files(), before);
}

// The earlier postings are known by the ledger line each entry made (code, date, amount and
// the earlier side); each line answers one record. Turned, the lines change sides and the
// records take their account, in one change: a failure at any step changes nothing.
TEST_F(EarlierDeposits, FoundByTheirLedgerPostingsAndTurnedAllTogetherOrNotAtAll)
{
    DepRecord deleted = earlier("TD5", "20040115", "300");
    deleted.RecStatus = RecDeleted;
    depositFile({earlier("TD1", "20040115", "1000", "Term"),
                 earlier("TD2", "20040120", "2000"), earlier("TD2", "20040301", "-2000"),
                 earlier("TD3", "20040115", "700"), earlier("TD3", "20040115", "700"),  // one posting for two
                 earlier("TD4", "20040115", "900"),                                      // saved without a posting
                 posted(earlier("TD6", "20040115", "400"), "1"), deleted});
    ledgerFile(1, {posting("20040101", "Pay", 0, 50000), posting("20040115", "TD1 Deposit  Term", 0, 1000),
                   posting("20040115", "TD3 Deposit  ", 0, 700), posting("20040115", "TD6 Deposit  ", 400, 0),
                   posting("20040115", "TD5 Deposit  ", 0, 300), posting("20040116", "TD4 Deposit  ", 0, 900)});
    ledgerFile(2, {posting("20040120", "TD2 Deposit  ", 0, 2000), posting("20040301", "TD2 Withdrawal  ", 2000, 0)});

    const EarlierDepositSearch s = FindEarlierDepositPostings(app);
    ASSERT_FALSE(s.error);
    QStringList found;
    for (const EarlierDepositPosting& f : s.found)
        found << QStringLiteral("%1 %2 %3 #%4").arg(f.record.Code.trimmed()).arg(f.recordNo).arg(f.account).arg(f.lineNo);
    EXPECT_EQ(found, QStringList({"TD1 1 1 #2", "TD2 2 2 #1", "TD2 3 2 #2", "TD3 4 1 #3"}));
    EXPECT_EQ(EarlierPostedBalance(FindEarlierDepositPostings(app, QStringLiteral("td2")).found), Money{});
    EXPECT_EQ(EarlierPostedBalance(FindEarlierDepositPostings(app, QStringLiteral("TD1")).found), M("1000"));

    // A failure at any step of the change leaves every file as it was.
    auto files = [&] { return std::tuple{dir.read("DORI3.DEP"), dir.read("Bank3.b1"), dir.read("Bank3.b2")}; };
    const auto before = files();
    QStringList steps;
    {
        IoSteps record;
        ASSERT_FALSE(TurnEarlierDepositPostings(app, s.found));
        steps = IoSteps::steps;
    }
    ASSERT_EQ(steps.count("rename"), 3);
    const auto after = files();
    for (int n = 1; n <= steps.size(); ++n) {
        if (IoSteps::changeStands(steps[n - 1]))
            continue;
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        dir.write("DORI3.DEP", std::get<0>(before));
        dir.write("Bank3.b1", std::get<1>(before));
        dir.write("Bank3.b2", std::get<2>(before));
        IoSteps fail(n);
        EXPECT_TRUE(TurnEarlierDepositPostings(app, s.found));
        EXPECT_EQ(files(), before);
    }
    dir.write("DORI3.DEP", std::get<0>(after));
    dir.write("Bank3.b1", std::get<1>(after));
    dir.write("Bank3.b2", std::get<2>(after));

    // Turned: 50,000 - 1,000 - 700 (TD3's one posting) - 400 (TD6, posted the new way) + 300
    // (the deleted record's line, left alone) + 900 (TD4's line, of another date); TD2 placed
    // and drawn: 0.
    EXPECT_EQ(balance(1), M("49100"));
    EXPECT_EQ(balance(2), M("0"));
    const auto recs = deposits();
    QStringList accounts;
    for (const DepRecord& r : recs)
        accounts << r.Code.trimmed() + QLatin1Char('=') + r.BankAcct.trimmed();
    EXPECT_EQ(accounts, QStringList({"TD1=1", "TD2=2", "TD2=2", "TD3=1", "TD3=", "TD4=", "TD6=1", "TD5="}));
    EXPECT_EQ(recs[0].Details.trimmed(), "Term");  // nothing else of a record changes
    EXPECT_TRUE(FindEarlierDepositPostings(app).found.empty());

    // Files changed since the search are refused whole.
    EXPECT_EQ(TurnEarlierDepositPostings(app, s.found).number, FileErr::BadFileFormat);
    EXPECT_EQ(files(), after);
}

// Nothing told the user. Now, when the portfolio is selected, they are named once in the run,
// with the offer to turn them; a No keeps the files as they are.
TEST_F(EarlierDeposits, ToldOnceWhenThePortfolioIsSelectedNamingEach)
{
    depositFile({earlier("TD1", "20040115", "1000")});
    ledgerFile(1, {posting("20040101", "Pay", 0, 5000), posting("20040115", "TD1 Deposit  ", 0, 1000)});
    const QByteArray before = dir.read("Bank3.b1");

    prompter.answers = {MsgAnswer::No};
    OfferToTurnEarlierDepositPostings(app);
    ASSERT_EQ(prompter.shown.size(), 1);
    const PromptRecord& asked = prompter.shown[0];
    EXPECT_EQ(asked.title, EarlierDepositsTitle);
    EXPECT_EQ(asked.buttons, MsgButtons::YesNo);
    EXPECT_TRUE(asked.text.contains("TD1 placed 1,000.00 on 15/01/2004, bank account 1")) << asked.text.toStdString();
    EXPECT_EQ(dir.read("Bank3.b1"), before);
    OfferToTurnEarlierDepositPostings(app);  // told already
    EXPECT_EQ(prompter.shown.size(), 1);

    // The next run asks again; Yes turns them and says so.
    app.hand.EarlierDepositsTold.clear();
    prompter.clear();
    prompter.answers = {MsgAnswer::Yes};
    OfferToTurnEarlierDepositPostings(app);
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_TRUE(prompter.messages()[1].startsWith("The bank postings of 1 deposit entries are turned"));
    EXPECT_EQ(balance(1), M("4000"));  // 5,000 - the 1,000 placed
    prompter.clear();
    app.hand.EarlierDepositsTold.clear();
    OfferToTurnEarlierDepositPostings(app);  // nothing left to tell
    EXPECT_TRUE(prompter.shown.isEmpty());

}
