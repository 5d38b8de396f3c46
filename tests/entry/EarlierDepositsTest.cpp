// Deposit files as an earlier version wrote them: a placement posted to the bank as money in,
// a withdrawal as money out, the record without the account it was posted to.
#include "entry/EarlierDeposits.h"
#include "entry/EntrySave.h"
#include "support/BankFixtures.h"
#include "support/EntryFixture.h"
#include "support/FolderReadings.h"
#include "support/EarlierFiles.h"
#include "support/IoFaults.h"
#include "support/ReadCuts.h"
#include "support/QStringPrint.h"
#include "reflists/BankLedgerSheet.h"
#include "core/FileHelpers.h"
#include "core/WindowNames.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <functional>

using namespace vemo;
using vemo::testing::earlierDep;
using vemo::testing::earlierLine;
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

DepRecord marked(DepRecord r, DepositPosting how, int account = 0)
{
    SetDepositPosting(r, how, account);
    return r;
}

// 50 of interest an earlier version saved on 30 June 2004 without a posting: kept in TD1.
DepRecord keptInterest()
{
    DepRecord i = earlier("TD1", "20040630", "0");
    i.TranType = QStringLiteral("I");
    i.IntReceived = Money::fromInt(50);
    return i;
}

// Files as an earlier version wrote them, and the entries the search asks about.
struct AskedCase {
    const char* name;
    QList<QByteArray> deposits;
    QList<QByteArray> lines;  // of account 1
    QStringList asked;
};

// How a record says it was posted: its mark and its account ("E1", "P2", "N").
QString postedAs(const DepRecord& r) { return r.PostMark.trimmed() + r.BankAcct.trimmed(); }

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
    // The files byte for byte as an earlier version wrote them.
    void earlierDeposits(const QList<QByteArray>& records) { vemo::testing::writeBytes(path("DORI3.DEP"), records.join()); }
    void earlierLedger(int account, const QList<QByteArray>& lines)
    {
        vemo::testing::writeBytes(path(QStringLiteral("Bank3.b%1").arg(account)), lines.join());
    }
    QStringList undecided()
    {
        const EarlierDepositSearch s = FindEarlierDepositPostings(app);
        EXPECT_FALSE(s.error);
        return UndecidedDepositLines(s.undecided);
    }
    void expectAsked(const std::vector<AskedCase>& cases)
    {
        for (const AskedCase& c : cases) {
            SCOPED_TRACE(c.name);
            earlierDeposits(c.deposits);
            earlierLedger(1, c.lines);
            EXPECT_EQ(undecided(), c.asked);
        }
    }
    // Selects the portfolio again, as in a new run.
    void select()
    {
        app.hand.EarlierDepositsTold.clear();
        OfferToTurnEarlierDepositPostings(app);
    }
    // The one window's answers, as typed row by row (from 0): the account, then the amounts a
    // row takes; then OK.
    void answerWindow(const ScriptedPrompter::TableAnswers& rows) { prompter.tables.push_back(rows); }
    // The bank window's save of a folded ledger runs its procedure as the program does.
    void foldsThroughTheProcedure()
    {
        shell.procedure = [this](const QString& name) {
            if (name != Win::KeepEarlierDepositTies)
                return false;
            SaveFoldedLedger(app);
            return true;
        };
    }
    // The rows of each window shown, each a line of its cells.
    QList<QStringList> windowsShown() const
    {
        QList<QStringList> out;
        for (const QuestionTable& t : prompter.tablesShown) {
            QStringList rows;
            for (const QuestionTable::Row& r : t.rows)
                rows << r.cells.join(QStringLiteral(" | "));
            out << rows;
        }
        return out;
    }
    // The one window shown, its rows a line each.
    std::string windowShown() const
    {
        EXPECT_EQ(prompter.tablesShown.size(), 1);
        return windowsShown().value(0).join(QLatin1Char('\n')).toStdString();
    }
    Money balance(int account) const { return LedgerBalance(ledger(QStringLiteral("Bank3.b%1").arg(account))); }
    // What the deposit `code` holds by its records, and what it earned.
    Money held(const char* code) const
    {
        Money sum;
        for (const DepRecord& r : deposits())
            if (r.Code.trimmed() == QLatin1String(code) && !isMarkedDeleted(r.RecStatus))
                sum += DepositHeldChange(r);
        return sum;
    }
    Money earned(const char* code) const
    {
        Money sum;
        for (const DepRecord& r : deposits())
            if (r.Code.trimmed() == QLatin1String(code))
                sum += DepositIncome(r);
        return sum;
    }
    // The files of the data folder, names and contents, work files and journals among them.
    std::map<QString, QByteArray> folder() const
    {
        std::map<QString, QByteArray> out;
        for (const QString& n : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            out[n] = dir.read(n);
        return out;
    }
    void putFolder(const std::map<QString, QByteArray>& files)
    {
        for (const QString& n : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(dir.file(n));
        for (const auto& [n, bytes] : files)
            dir.write(n, bytes);
    }
    // Runs `change` (true when done) recording its file steps, `renames` of them renames; then
    // again from the same folder with each step failed in turn, before the change stands:
    // each failure leaves every file as it was, no work file behind, and (where `told`) says
    // that nothing changed. The folder is left as the change left it.
    void failEachStep(const std::function<bool()>& change, int renames, bool told = true)
    {
        const auto before = folder();
        QStringList steps;
        {
            IoSteps record;
            ASSERT_TRUE(change());
            steps = IoSteps::steps;
        }
        ASSERT_EQ(steps.count("rename"), renames);
        const auto after = folder();
        for (int n = 1; n <= steps.size(); ++n) {
            if (IoSteps::changeStands(steps[n - 1]))
                continue;
            SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
            putFolder(before);
            {
                IoSteps fail(n);
                EXPECT_FALSE(change());
            }
            EXPECT_EQ(folder(), before);
            if (!told)
                continue;
            ASSERT_NE(prompter.lastMessage(), nullptr);
            EXPECT_TRUE(prompter.lastMessage()->text.endsWith("No file has been changed."))
                << prompter.lastMessage()->text.toStdString();
        }
        putFolder(after);
    }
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
// Each record added says how it was posted: the earlier way ("E") or this version's ("P").
TEST_F(EarlierDeposits, AWithdrawalNowLeavesTheBankAsItWasBeforeThePlacement)
{
    const DepRecord kept = keptInterest();
    const struct {
        const char* name;
        std::vector<DepRecord> deposits;
        std::vector<BankTxRecord> lines;
        const char* drawn;
        const char* bank;  // the balance of account 1 afterwards
        std::vector<std::pair<const char*, const char*>> added;  // amount, how each record added was posted
    } cases[] = {
        {"placed the earlier way, drawn in full",
         {earlier("TD1", "20040115", "1000", "Term")},
         {posting("20040101", "Pay", 0, 5000), posting("20040115", "TD1 Deposit  Term", 0, 1000)},
         "-1000", "5000", {{"-1000", "E1"}}},  // 5,000 + 1,000 - 1,000
        {"placed the earlier way, drawn in part",
         {earlier("TD1", "20040115", "1000")},
         {posting("20040101", "Pay", 0, 5000), posting("20040115", "TD1 Deposit  ", 0, 1000)},
         "-400", "5600", {{"-400", "E1"}}},  // as the earlier way: the rest comes out when it is turned
        {"with interest left in the deposit",
         {earlier("TD1", "20040115", "1000"), kept},
         {posting("20040101", "Pay", 0, 5000), posting("20040115", "TD1 Deposit  ", 0, 1000)},
         "-1050", "5050", {{"-1000", "E1"}, {"-50", "P1"}}},  // 5,000 + the 50 it earned
        {"placed both ways",
         {earlier("TD1", "20040115", "1000"), posted(earlier("TD1", "20040201", "500"), "1")},
         {posting("20040101", "Pay", 0, 5000), posting("20040115", "TD1 Deposit  ", 0, 1000),
          posting("20040201", "TD1 Deposit  ", 500, 0)},
         "-1500", "5000", {{"-1000", "E1"}, {"-500", "P1"}}},  // 5,000 + 1,000 - 500 - 1,000 + 500
        {"placed the new way",
         {posted(earlier("TD1", "20040115", "1000"), "1")},
         {posting("20040101", "Pay", 0, 5000), posting("20040115", "TD1 Deposit  ", 1000, 0)},
         "-1000", "5000", {{"-1000", "P1"}}},
        {"another deposit placed the earlier way",
         {earlier("TD2", "20040115", "1000"), posted(earlier("TD1", "20040115", "1000"), "1")},
         {posting("20040101", "Pay", 0, 5000), posting("20040115", "TD2 Deposit  ", 0, 1000),
          posting("20040115", "TD1 Deposit  ", 1000, 0)},
         "-1000", "6000", {{"-1000", "P1"}}},  // TD2's 1,000 is still in the bank
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        depositFile(c.deposits);
        ledgerFile(1, c.lines);
        prompter.clear();
        ASSERT_EQ(withdraw("TD1", c.drawn), SaveOutcome::Saved);
        EXPECT_EQ(balance(1), M(c.bank));
        const auto recs = deposits();
        ASSERT_EQ(recs.size(), c.deposits.size() + c.added.size());
        std::vector<std::pair<QString, QString>> added, expected;
        for (const DepRecord& r : recs)
            if (r.TranDate == "20040701")
                added.push_back({FormatMoney(r.DepAmount, QStringLiteral("0.00")), postedAs(r)});
        for (const auto& [amount, how] : c.added)
            expected.push_back({FormatMoney(M(amount), QStringLiteral("0.00")), QString::fromLatin1(how)});
        std::sort(added.begin(), added.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(added, expected);
    }
}

// Placed from one account the earlier way and withdrawn to another, the withdrawal's earlier
// part went back to the account the placement came from: neither ledger matched its bank
// statement, and turning kept it so. Now the whole withdrawal goes to the account typed, its
// earlier part the earlier way, so that turning everything leaves each ledger as its statement.
TEST_F(EarlierDeposits, AWithdrawalToAnotherAccountWasPostedToThePlacementsAccount)
{
    const DepRecord kept = keptInterest();
    const struct {
        const char* name;
        std::vector<DepRecord> deposits;
        std::vector<BankTxRecord> lines1, lines2;
        const char* drawn;
        const char* to;
        const char *bank1, *bank2;          // after the withdrawal, by the earlier rule
        const char *statement1, *statement2;  // after turning: what each bank's statement shows
    } cases[] = {
        {"placed from 2, drawn whole to 1",
         {earlier("TD1", "20040115", "1000")},
         {posting("20040101", "Pay", 0, 5000)},
         {posting("20040101", "Pay", 0, 3000), posting("20040115", "TD1 Deposit  ", 0, 1000)},
         "-1000", "1",
         "4000", "4000",   // 5,000 - 1,000; 3,000 + 1,000
         "6000", "2000"},  // 5,000 + 1,000 drawn into it; 3,000 - 1,000 placed from it
        {"placed from 2 and 1, drawn to 1 with the interest it kept",
         {earlier("TD1", "20040115", "600"), earlier("TD1", "20040116", "400"), kept},
         {posting("20040101", "Pay", 0, 5000), posting("20040116", "TD1 Deposit  ", 0, 400)},
         {posting("20040101", "Pay", 0, 3000), posting("20040115", "TD1 Deposit  ", 0, 600)},
         "-1050", "1",
         "4450", "3600",   // 5,000 + 400 - 1,000 + 50; 3,000 + 600
         "5650", "2400"},  // 5,000 - 400 + 1,050; 3,000 - 600
        {"placed from 1, drawn in part to 2",
         {earlier("TD1", "20040115", "1000")},
         {posting("20040101", "Pay", 0, 5000), posting("20040115", "TD1 Deposit  ", 0, 1000)},
         {posting("20040101", "Pay", 0, 3000)},
         "-400", "2",
         "6000", "2600",   // 5,000 + 1,000; 3,000 - 400
         "4000", "3400"},  // 5,000 - 1,000; 3,000 + 400
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        depositFile(c.deposits);
        ledgerFile(1, c.lines1);
        ledgerFile(2, c.lines2);
        prompter.clear();
        ASSERT_EQ(withdraw("TD1", c.drawn, "1/7/04", c.to), SaveOutcome::Saved);
        EXPECT_EQ(balance(1), M(c.bank1));
        EXPECT_EQ(balance(2), M(c.bank2));
        const EarlierDepositSearch s = FindEarlierDepositPostings(app);
        ASSERT_FALSE(s.error);
        ASSERT_FALSE(TurnEarlierDepositPostings(app, s.found));
        EXPECT_EQ(balance(1), M(c.statement1));
        EXPECT_EQ(balance(2), M(c.statement2));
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
// the earlier side); each line answers one record, and two records with one line between them
// are asked about, neither taking it. Turned, the lines change sides, a Balance
// Forward that holds a placement changes by twice its amount, a placement whose line cannot be
// found gets a posting of twice its amount, interest paid into a bank is counted there only,
// and the records say they are posted this version's way, in one change: a failure at any step
// changes nothing.
TEST_F(EarlierDeposits, FoundByTheirLedgerPostingsAndTurnedAllTogetherOrNotAtAll)
{
    DepRecord deleted = earlier("TD5", "20040115", "300");
    deleted.RecStatus = RecDeleted;
    DepRecord interest = earlier("TD9", "20040630", "0");
    interest.TranType = QStringLiteral("I");
    interest.IntReceived = Money::fromInt(60);
    depositFile({earlier("TD1", "20040115", "1000", "Term"),
                 earlier("TD2", "20040120", "2000"), earlier("TD2", "20040301", "-2000"),
                 earlier("TD3", "20040115", "700"), earlier("TD3", "20040115", "700"),  // one posting for two: asked
                 earlier("TD4", "20040115", "900"),                                      // asked: a posting of another day
                 posted(earlier("TD6", "20040115", "400"), "1"),
                 marked(earlier("TD7", "20031201", "800"), DepositPosting::EarlierWay, 3),  // folded, as answered
                 marked(earlier("TD8", "20040401", "300"), DepositPosting::EarlierWay, 2),  // its posting edited away
                 interest, deleted});
    ledgerFile(1, {posting("20040101", "Pay", 0, 50000), posting("20040115", "TD1 Deposit  Term", 0, 1000),
                   posting("20040115", "TD3 Deposit  ", 0, 700), posting("20040115", "TD6 Deposit  ", 400, 0),
                   posting("20040115", "TD5 Deposit  ", 0, 300), posting("20040116", "TD4 Deposit  ", 0, 900),
                   posting("20040630", "TD9 Interest  ", 0, 60)});
    ledgerFile(2, {posting("20040120", "TD2 Deposit  ", 0, 2000), posting("20040301", "TD2 Withdrawal  ", 2000, 0)});
    ledgerFile(3, {posting("20031231", "Balance Forward", 0, 10800)});

    const EarlierDepositSearch s = FindEarlierDepositPostings(app);
    ASSERT_FALSE(s.error);
    QStringList found;
    for (const EarlierDepositPosting& f : s.found)
        found << QStringLiteral("%1 %2 %3 #%4 fold %5")
                     .arg(f.record.Code.trimmed())
                     .arg(f.recordNo)
                     .arg(f.account)
                     .arg(f.lineNo)
                     .arg(f.foldNo);
    EXPECT_EQ(found, QStringList({"TD1 1 1 #2 fold 0", "TD2 2 2 #1 fold 0", "TD2 3 2 #2 fold 0", "TD7 8 3 #0 fold 1",
                                  "TD8 9 2 #0 fold 0", "TD9 10 1 #7 fold 0"}));
    // TD3's one posting is as much either record's: neither takes it, both are asked about (the
    // first took it once, and a turning swapped a line that may have been the other's).
    EXPECT_EQ(UndecidedDepositLines(s.undecided),
              QStringList({"TD3 placed 700.00 on 15/01/2004", "TD3 placed 700.00 on 15/01/2004",
                           "TD4 placed 900.00 on 15/01/2004"}));
    EXPECT_EQ(EarlierPostedBalance(FindEarlierDepositPostings(app, QStringLiteral("td2")).found), Money{});
    EXPECT_EQ(EarlierPostedBalance(FindEarlierDepositPostings(app, QStringLiteral("TD1")).found), M("1000"));

    // A failure at any step of the change leaves every file as it was, and no work file.
    failEachStep([&] { return !TurnEarlierDepositPostings(app, s.found); }, 4, false);
    const auto after = folder();

    // Turned: 50,000 - 1,000 + 700 (TD3's one posting, left until asked) - 400 (TD6, posted the
    // new way) + 300 (the deleted record's line, left alone) + 900 (TD4's line, of another date)
    // + 60 (TD9's interest, as it was); TD2 placed and drawn: 0, less 600 added for TD8's 300;
    // the Balance Forward of account 3 less twice TD7's 800: 9,200.
    EXPECT_EQ(balance(1), M("50560"));
    EXPECT_EQ(balance(2), M("-600"));
    EXPECT_EQ(balance(3), M("9200"));
    const auto b2 = ledger(QStringLiteral("Bank3.b2"));
    ASSERT_EQ(b2.size(), 3u);
    EXPECT_EQ(b2[2].Particulars.trimmed(), "TD8 Deposit turned");
    EXPECT_EQ(b2[2].TranDate, "20040401");
    const auto recs = deposits();
    QStringList accounts;
    for (const DepRecord& r : recs)
        accounts << r.Code.trimmed() + QLatin1Char('=') + postedAs(r);
    EXPECT_EQ(accounts, QStringList({"TD1=P1", "TD2=P2", "TD2=P2", "TD3=", "TD3=", "TD4=", "TD6=1", "TD7=P3", "TD8=P2",
                                     "TD9=P1", "TD5="}));
    EXPECT_EQ(recs[0].Details.trimmed(), "Term");  // nothing else of a record changes
    EXPECT_TRUE(DepositIncomeInBank(recs[9]));     // TD9's 60 is the bank's now
    EXPECT_TRUE(FindEarlierDepositPostings(app).found.empty());

    // Files changed since the search are refused whole.
    EXPECT_EQ(TurnEarlierDepositPostings(app, s.found).number, FileErr::BadFileFormat);
    EXPECT_EQ(folder(), after);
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
    EXPECT_EQ(prompter.messages()[1], "The bank posting of 1 deposit entry is turned, and its record keeps the account it was posted to.");
    EXPECT_EQ(balance(1), M("4000"));  // 5,000 - the 1,000 placed
    prompter.clear();
    app.hand.EarlierDepositsTold.clear();
    OfferToTurnEarlierDepositPostings(app);  // nothing left to tell
    EXPECT_TRUE(prompter.shown.isEmpty());

}

// The turning question shows each bank and the deposits as the files were read; a file another
// program changes while it is shown is not written over at Yes: the change is refused, every
// file as that program left it, and asked again at the next selection. A file written again
// with the very bytes it held is no change.
TEST_F(EarlierDeposits, AFileChangedWhileTheTurningIsShownIsNotWrittenOver)
{
    const struct {
        const char* name;
        const char* file;
        std::function<QByteArray(QByteArray)> change;
        bool refused;
        const char* bank;  // once turned: 5,000 + 1,000 - twice the 1,000 placed, and what was changed
    } cases[] = {
        // A line the turning does not touch, of the same length: only the content tells it.
        {"another line of the ledger", "Bank3.b1", [](QByteArray b) { return b.replace("Pay ", "Rent"); }, true, "4000"},
        {"a line added to the ledger", "Bank3.b1",
         [](QByteArray b) { return b + posting("20040201", "Rent", 100, 0).encode(); }, true, "3900"},
        {"the deposit's details", "DORI3.DEP", [](QByteArray b) { return b.replace("Term", "Call"); }, true, "4000"},
        {"the ledger written again as it was", "Bank3.b1", [](QByteArray b) { return b; }, false, "4000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = QString::fromLatin1(c.file);
        depositFile({earlier("TD1", "20040115", "1000", "Term")});
        ledgerFile(1, {posting("20040101", "Pay ", 0, 5000), posting("20040115", "TD1 Deposit  Term", 0, 1000)});
        std::map<QString, QByteArray> written;
        prompter.clear();
        prompter.answers = {MsgAnswer::Yes};
        prompter.whileShown = [&](const QString& text) {
            if (!text.contains("Bank account 1: 6,000.00 now, 4,000.00 after"))
                return false;
            dir.write(file, c.change(dir.read(file)));
            written = folder();
            return true;
        };
        select();
        ASSERT_FALSE(written.empty());
        if (c.refused) {
            EXPECT_EQ(folder(), written);
            ASSERT_EQ(prompter.messages().size(), 2);
            const QString told = prompter.messages()[1];
            EXPECT_TRUE(told.contains(QDir::toNativeSeparators(path(file)) + " has changed since its deposit postings were looked for"))
                << told.toStdString();
            EXPECT_TRUE(told.endsWith(NothingChangedNote)) << told.toStdString();
            // Asked again at the next selection, and turned as the files stand then.
            prompter.clear();
            prompter.answers = {MsgAnswer::Yes};
            select();
        }
        EXPECT_EQ(balance(1), M(c.bank));
        EXPECT_TRUE(FindEarlierDepositPostings(app).found.empty());
    }
}

// The selection looked for each of up to 200 ledgers, and the search read each, reading the
// data folder again for every one not there as written: each reads it once.
TEST_F(EarlierDeposits, TheSelectionReadsTheDataFolderOnceWhateverTheAccounts)
{
    app.settings.Banks = 200;
    depositFile({earlier("TD1", "20040115", "1000")});
    vemo::testing::writeRecords(path("bank3.b1"), std::vector{posting("20040101", "Pay", 0, 5000),
                                                              posting("20040115", "TD1 Deposit  ", 0, 1000)});
    for (const int others : {10, 300}) {
        SCOPED_TRACE(others);
        for (int i = 1; i <= others; ++i)
            dir.write(QStringLiteral("Bank4.b%1").arg(i), QByteArray(64, ' '));
        prompter.clear();
        app.hand.EarlierDepositsTold.clear();
        prompter.answers = {MsgAnswer::No};
        vemo::testing::FolderReadings readings;
        OfferToTurnEarlierDepositPostings(app);
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_TRUE(prompter.shown[0].text.contains("TD1 placed 1,000.00 on 15/01/2004, bank account 1"));
        EXPECT_LE(readings.of(dir.path()), 2);  // the files' stamp and the search, each once
    }
}

// A deposits file that cannot be read at selection (damaged, told by the version check just
// before) was told a second time as "There is an unexpected error": the check now says which
// check it was and that nothing changed, once in the run.
TEST_F(EarlierDeposits, ADepositsFileThatCannotBeReadAtSelectionIsToldAsTheCheckThatFailed)
{
    ledgerFile(1, {posting("20040101", "Pay", 0, 5000), posting("20040115", "TD1 Deposit  ", 0, 1000)});
    QByteArray damaged = vemo::testing::earlierDep("TD1", "20040115", "C", "", "1000");
    damaged.append("abcd");  // not a whole number of records
    vemo::testing::writeBytes(path(QStringLiteral("DORI3.DEP")), damaged);
    const QByteArray ledgerBefore = dir.read("Bank3.b1");

    OfferToTurnEarlierDepositPostings(app);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].title, EarlierDepositsTitle);
    EXPECT_TRUE(prompter.shown[0].text.contains("could not be checked for bank postings an earlier version made"))
        << prompter.shown[0].text.toStdString();
    EXPECT_TRUE(prompter.shown[0].text.contains("DORI3.DEP"));
    EXPECT_FALSE(prompter.shown[0].text.contains("unexpected"));
    EXPECT_EQ(dir.read("DORI3.DEP"), damaged);
    EXPECT_EQ(dir.read("Bank3.b1"), ledgerBefore);
    OfferToTurnEarlierDepositPostings(app);  // told once in a run
    EXPECT_EQ(prompter.shown.size(), 1);
}

// A deposit saved by this version without a bank posting had no account either, so the
// search took it for an earlier version's and claimed a posting of its code, date and amount:
// turned, a credit the user had typed into the ledger became a debit (25,000.00 to 15,000.00).
// Such a record now says it was not posted.
TEST_F(EarlierDeposits, ARecordOfThisVersionSavedWithoutAPostingWasTakenForAnEarlierOne)
{
    ledgerFile(1, {posting("20040101", "Pay", 0, 20000)});
    app.tran = TranBuffer{};
    app.tran.TrType = QStringLiteral("C");
    app.tran.DpAmount = M("5000");
    EntryForm f;
    f.codeBox = QStringLiteral("TD1");
    f.dateBox = QStringLiteral("15/1/04");
    f.bankBoxShown = true;  // left blank, and saved without a posting when asked
    prompter.answers = {MsgAnswer::Yes};
    ASSERT_EQ(SaveEntry(app, f).outcome, SaveOutcome::Saved);
    ASSERT_EQ(deposits().size(), 1u);
    EXPECT_EQ(postedAs(deposits()[0]), "N");
    // The user types the money into the bank's ledger by hand, as the bank's statement has it.
    ledgerFile(1, {posting("20040101", "Pay", 0, 20000), posting("20040115", "TD1 Deposit  ", 0, 5000)});
    const EarlierDepositSearch s = FindEarlierDepositPostings(app);
    EXPECT_TRUE(s.found.empty());
    EXPECT_TRUE(s.undecided.empty());
    prompter.clear();
    select();
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(balance(1), M("25000"));  // 20,000 + the 5,000 typed
}

// With one bank list for every portfolio, the records of two portfolios claimed the same
// posting, and both withdrawals took it back: 2,000.00 where 6,000.00 is true. A posting is
// claimed by one record only; where two portfolios' records could have made it, the user is
// asked, and the answer kept claims it for that portfolio.
TEST_F(EarlierDeposits, PortfoliosSharingOneBankListClaimedOnePostingTwice)
{
    app.settings.LimitBanks = true;
    // Portfolio 3 placed 2,000 in TD1 from account 1 the earlier way; portfolio 5 placed
    // 2,000 in its own TD1 the same day from elsewhere. Account 1 held 4,000 before.
    earlierDeposits({earlierDep("TD1", "20040115", "C", "", "2000")});
    vemo::testing::writeBytes(path("DORI5.DEP"), earlierDep("TD1", "20040115", "C", "", "2000"));
    vemo::testing::writeBytes(path("Bank1.Dat"), earlierLine("20040101", "Pay", "0", "4000")
                                                     + earlierLine("20040115", "TD1 Deposit  ", "0", "2000"));
    auto shared = [&] { return LedgerBalance(ledger(QStringLiteral("Bank1.Dat"))); };
    auto selectPortfolio = [&](int n) { selectState(n, QStringLiteral("P%1").arg(n)); };

    selectPortfolio(3);
    EXPECT_EQ(undecided(), QStringList({"TD1 placed 2,000.00 on 15/01/2004"}));
    // Answered, and No at the turning: nothing is kept, and the window comes back with the
    // answer as typed (Cancel there).
    const QByteArray asRead = dir.read("DORI3.DEP") + dir.read("Bank1.Dat");
    answerWindow({{0, {"1"}}});
    prompter.answers = {MsgAnswer::No};
    select();
    ASSERT_EQ(prompter.tablesShown.size(), 2);
    EXPECT_EQ(prompter.tablesShown[1].rows[0].cells.value(4), "1");
    EXPECT_EQ(dir.read("DORI3.DEP") + dir.read("Bank1.Dat"), asRead);
    // Kept the earlier way, as a withdrawal keeps its answer.
    const EarlierDepositSearch asked = FindEarlierDepositPostings(app);
    ASSERT_FALSE(KeepDepositAnswers(app, asked.undecided, {DepositAnswer{1, M("2000"), Money{}}}));
    EXPECT_EQ(postedAs(deposits()[0]), "E1");

    // Portfolio 5's record: the posting is portfolio 3's now, so it was never posted.
    selectPortfolio(5);
    EXPECT_TRUE(undecided().isEmpty());
    EXPECT_TRUE(FindEarlierDepositPostings(app).found.empty());
    prompter.clear();
    ASSERT_EQ(withdraw("TD1", "-2000"), SaveOutcome::Saved);
    EXPECT_EQ(shared(), M("8000"));  // 4,000 + 2,000 (portfolio 3's, the earlier way) + 2,000 drawn

    selectPortfolio(3);
    ASSERT_EQ(withdraw("TD1", "-2000"), SaveOutcome::Saved);
    EXPECT_EQ(shared(), M("6000"));  // the earlier way back out: 4,000 - 2,000 + 2,000 + 2,000

    // Two postings for two records: each claims one, and nothing is asked.
    earlierDeposits({earlierDep("TD2", "20040115", "C", "", "700")});
    vemo::testing::writeBytes(path("DORI5.DEP"), earlierDep("TD2", "20040115", "C", "", "700"));
    vemo::testing::writeBytes(path("Bank1.Dat"), earlierLine("20040115", "TD2 Deposit  ", "0", "700")
                                                     + earlierLine("20040115", "TD2 Deposit  ", "0", "700"));
    const EarlierDepositSearch s = FindEarlierDepositPostings(app);
    EXPECT_TRUE(s.undecided.empty());
    ASSERT_EQ(s.found.size(), 1u);
    EXPECT_EQ(s.found[0].lineNo, 1);
}

// Placements whose posting an earlier version's clearance folded into a Balance Forward (its
// year-end clearance, or the bank window's To Balance Fwd), entries edited since, codes
// changed: the search found nothing and a withdrawal put the money into the bank a second
// time. What the files cannot tell is asked, naming the entry and its amount.
TEST_F(EarlierDeposits, PostingsTheFilesCannotTieWereTakenAsNotPosted)
{
    const QByteArray pay = earlierLine("20040101", "Pay", "0", "20000");
    const std::vector<AskedCase> cases = {
        {"folded by the year-end clearance", {earlierDep("TD1", "20040115", "C", "Term", "10000")},
         {earlierLine("20040630", "Balance Forward", "0", "30000")}, {"TD1 placed 10,000.00 on 15/01/2004"}},
        {"folded by To Balance Fwd", {earlierDep("TD1", "20040115", "C", "Term", "10000")},
         {earlierLine("20040201", "BALANCE Fwd", "0", "30000"), earlierLine("20040301", "Pay", "0", "100")},
         {"TD1 placed 10,000.00 on 15/01/2004"}},
        // A Balance Forward of any date may hold a posting (To Balance Fwd dates it at the row
        // picked, whatever the dates above it): once taken as holding nothing of an entry after it.
        {"placed after the fold", {earlierDep("TD1", "20040801", "C", "Term", "10000")},
         {earlierLine("20040630", "Balance Forward", "0", "30000")}, {"TD1 placed 10,000.00 on 01/08/2004"}},
        {"a balance carried forward, folded before its date",
         {earlierDep("TD1", "20040630", "C", "B/Fwd", "10000")},
         {earlierLine("20040628", "BALANCE Fwd", "0", "30000")}, {"TD1 B/Fwd 10,000.00 on 30/06/2004"}},
        {"the amount edited since", {earlierDep("TD1", "20040115", "C", "Term", "10500")},
         {pay, earlierLine("20040115", "TD1 Deposit  Term", "0", "10000")}, {"TD1 placed 10,500.00 on 15/01/2004"}},
        {"the code changed since", {earlierDep("TD9", "20040115", "C", "Term", "10000")},
         {pay, earlierLine("20040115", "TD1 Deposit  Term", "0", "10000")}, {"TD9 placed 10,000.00 on 15/01/2004"}},
        {"interest kept, nothing folded", {earlierDep("TD1", "20040630", "I", "", "0", "100")}, {pay}, {}},
        // An interest record holding nothing but a Deposit amount: a placement retyped in an
        // earlier version, whose posting may be folded.
        {"a placement retyped as interest, folded", {earlierDep("TD1", "20040115", "I", "Term", "10000")},
         {earlierLine("20040630", "Balance Forward", "0", "30000")}, {"TD1 placed 10,000.00 on 15/01/2004"}},
        {"a placement retyped as interest, nothing folded", {earlierDep("TD1", "20040115", "I", "Term", "10000")},
         {pay}, {}},
        {"interest beside the amount of the placement before it, folded",
         {earlierDep("TD1", "20040630", "I", "", "10000", "100")},
         {earlierLine("20040630", "Balance Forward", "0", "30000")}, {"TD1 never placed 10,000.00 and interest 100.00 on 30/06/2004"}},
        {"interest and costs before a fold", {earlierDep("TD1", "20040331", "I", "", "0", "100", "20", "2")},
         {earlierLine("20040630", "Balance Forward", "0", "30000")},
         {"TD1 interest 100.00 and costs 22.00 on 31/03/2004"}},
        {"a balance carried forward, folded", {earlierDep("TD1", "20040630", "C", "B/Fwd", "10350")},
         {earlierLine("20040630", "Balance Forward", "0", "30250")}, {"TD1 B/Fwd 10,350.00 on 30/06/2004"}},
        {"a balance carried forward beside its postings", {earlierDep("TD1", "20040630", "C", "B/Fwd", "10250")},
         {pay, earlierLine("20040115", "TD1 Deposit  ", "0", "10000"), earlierLine("20040630", "TD1 Interest  ", "0", "250")},
         {"TD1 B/Fwd 10,250.00 on 30/06/2004"}},
        {"a balance carried forward, never posted", {earlierDep("TD1", "20040630", "C", "B/Fwd", "10250")}, {pay}, {}},
        {"this version's, not posted",
         {marked(earlier("TD1", "20040115", "10000"), DepositPosting::NotPosted).encode()},
         {earlierLine("20040630", "Balance Forward", "0", "30000")}, {}},
    };
    expectAsked(cases);
}

// The questions name each entry and its amount in one window; Cancel keeps every file and asks
// again in a later run; an answer the entry cannot take is refused with the reason, the others
// kept as typed; the answers are kept in the records, so a later run does not ask again.
TEST_F(EarlierDeposits, WhatTheFilesCannotTellIsAskedOnceAndTheAnswerKept)
{
    // TD1: 10,000 placed from account 1, 250 of interest paid into it and 100 kept, carried
    // forward by the earlier version's clearance (20,000 + 10,000 + 250 in its Balance
    // Forward); TD3: 2,000 placed from account 1, folded by To Balance Fwd.
    earlierDeposits({earlierDep("TD1", "20040630", "C", "B/Fwd", "10350", "0", "0", "0", 5.5f, 12),
                     earlierDep("TD3", "20040801", "C", "Term", "2000")});
    earlierLedger(1, {earlierLine("20040801", "BALANCE Fwd", "0", "32250")});
    earlierLedger(2, {earlierLine("20040101", "Pay", "0", "100")});
    const QByteArray files = dir.read("DORI3.DEP") + dir.read("Bank3.b1");

    prompter.tables = {std::nullopt};
    select();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].kind, PromptRecord::Table);
    EXPECT_EQ(prompter.shown[0].title, EarlierDepositsTitle);
    // A balance carried forward proposes no amount: it carries interest and costs as well.
    const QStringList rows = {"TD1 B/Fwd | 30/06/2004 | 10,350.00 | the Balance Forward of account 1 |  |  |  | ",
                              "TD3 placed | 01/08/2004 | 2,000.00 | the Balance Forward of account 1 |  | 2000.00 |  | "};
    EXPECT_EQ(windowShown(), rows.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(prompter.tablesShown[0].headings,
              QStringList({"Entry", "Date", "Amount", "In the ledgers", "Bank account", "Through the bank",
                           "Deposit holds", "Interest a bank holds"}));
    EXPECT_EQ(dir.read("DORI3.DEP") + dir.read("Bank3.b1"), files);
    OfferToTurnEarlierDepositPostings(app);  // not again in this run
    EXPECT_EQ(prompter.shown.size(), 1);

    // A later run: what the entry cannot take is refused with the reason, what was typed kept.
    prompter.clear();
    answerWindow({{0, {"x"}}});
    answerWindow({{0, {"7"}}});
    answerWindow({{0, {"1"}}});
    answerWindow({{0, {"1", "10,000.00"}}});
    answerWindow({{0, {"1", "100,000.00", "10350"}}});
    answerWindow({{0, {"1", "10,000.00", "10100"}}});
    answerWindow({{1, {"1"}}});
    answerWindow({});  // back after No: OK on the answers as typed
    prompter.answers = {MsgAnswer::No, MsgAnswer::Yes};
    select();
    ASSERT_EQ(prompter.tablesShown.size(), 2);
    const QStringList told = prompter.messages();
    ASSERT_EQ(told.size(), 9);
    EXPECT_EQ(told[0], "TD1 B/Fwd 10,350.00 on 30/06/2004:\nType the number of a bank account, 1 to 10, or 0.");
    // No row of the bank accounts list holds account 7, nor is there a ledger of it: no such
    // account.
    EXPECT_EQ(told[1], "TD1 B/Fwd 10,350.00 on 30/06/2004:\nThere is no bank account 7: no row of the bank accounts "
                       "list holds it (it holds none). Type the bank account an earlier version posted it to, or 0 if "
                       "it was not posted to a bank account.");
    EXPECT_EQ(told[2], "TD1 B/Fwd 10,350.00 on 30/06/2004:\nType how much of the 10,350.00 it carries was placed from "
                       "bank account 1, less what was withdrawn to it: interest it carries was paid into a bank, and "
                       "is not part of it.");
    EXPECT_EQ(told[3], "TD1 B/Fwd 10,350.00 on 30/06/2004:\nType how much of the 10,350.00 it carries the deposit "
                       "holds: interest paid into a bank is not part of it.");
    EXPECT_EQ(told[4], "TD1 B/Fwd 10,350.00 on 30/06/2004:\n100,000.00 placed is beyond the record: it carries "
                       "10,350.00, and the deposit holds 10,350.00.");
    EXPECT_EQ(told[5], "TD3 placed 2,000.00 on 01/08/2004:\nType the bank account an earlier version posted it to, "
                       "or 0 if it was not posted to a bank account.");
    // The 100 the deposit kept and the 250 of interest the bank holds are what true answers
    // book: no notice; the 250 shows beside the answers as they are typed.
    EXPECT_EQ(prompter.tablesTyped[6].rows[0].cells.last(), "250.00");
    EXPECT_EQ(prompter.tablesTyped[6].rows[1].cells.last(), "");
    // The turning question leads with each bank and the deposits now and after, and what the
    // answers book that no ledger line shows; then what it turns. 32,250 - 2 x 10,000 - 2 x
    // 2,000 = 8,250; 10,350 + 2,000 = 12,350 held now, 10,000 + 100 + 2,000 after.
    EXPECT_TRUE(told[6].startsWith("Growth\n\nBank account 1: 32,250.00 now, 8,250.00 after\nDeposits: 12,350.00 "
                                   "now, 12,100.00 after\n\nWhat the answers book that no ledger line shows, the "
                                   "largest first:\nTD1 B/Fwd 10,350.00 on 30/06/2004: as answered, 250.00 left the "
                                   "deposit as interest a bank holds already; 100.00 kept in the deposit through no "
                                   "bank account, as interest it earned\n\n"))
        << told[6].toStdString();
    EXPECT_TRUE(told[6].contains("TD1 B/Fwd 10,000.00 on 30/06/2004, bank account 1: 20,000.00 out of its Balance "
                                 "Forward\nTD3 placed 2,000.00 on 01/08/2004, bank account 1: 4,000.00 out of its "
                                 "Balance Forward\n"))
        << told[6].toStdString();
    // No keeps nothing: the window comes back with the answers as typed.
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(prompter.tablesShown[1].rows[row].cells.mid(4, 3), prompter.tablesTyped[6].rows[row].cells.mid(4, 3));
    EXPECT_EQ(told[7], told[6]);
    // Yes: 10,000 placed from account 1 turned, the 100 kept in a record of its own, the 250 the
    // bank holds no longer in the deposit; the Balance Forward less twice the 10,000 and the
    // 2,000 is what the bank's statement shows: 20,000 - 10,000 + 250 - 2,000.
    auto recs = deposits();
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0].DepAmount, M("10000"));
    EXPECT_EQ(postedAs(recs[0]), "P1");
    EXPECT_EQ(recs[1].DepAmount, M("100"));
    EXPECT_EQ(postedAs(recs[1]), "N");
    EXPECT_EQ(recs[1].IntRate, 5.5f);
    EXPECT_EQ(postedAs(recs[2]), "P1");
    EXPECT_EQ(balance(1), M("8250"));

    // The next run asks nothing.
    prompter.clear();
    select();
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// Cancel at the selection said the questions came again when the portfolio was next selected,
// but selected again in the same run it asked nothing: the note now says what Cancel does.
TEST_F(EarlierDeposits, CancelAtSelectionPromisedQuestionsThisRunThatNeverCame)
{
    earlierDeposits({earlierDep("TD3", "20040801", "C", "Term", "2000")});
    earlierLedger(1, {earlierLine("20040801", "BALANCE Fwd", "0", "32250")});  // TD3's posting folded in
    prompter.answers = {MsgAnswer::Cancel};
    select();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].text.contains("Cancel asks again when the portfolio is next selected in a later run"))
        << prompter.shown[0].text.toStdString();
    OfferToTurnEarlierDepositPostings(app);  // selected again in this run: nothing asked
    EXPECT_EQ(prompter.shown.size(), 1);
    prompter.clear();
    prompter.answers = {MsgAnswer::Cancel};
    select();  // a later run
    EXPECT_EQ(prompter.shown.size(), 1);
}

// 10,000 placed the earlier way, carried forward by the earlier version's clearance and
// withdrawn whole left the bank at 40,000.00 where 20,000.00 is held: the search found nothing
// of it, and the withdrawal came into the bank as money in. It is asked first, and Cancel
// saves nothing. So is a withdrawal from a deposit whose code was changed since its posting.
TEST_F(EarlierDeposits, AWithdrawalFromADepositCarriedForwardWasPostedAsMoneyIn)
{
    earlierDeposits({earlierDep("TD1", "20040630", "C", "B/Fwd", "10000")});
    earlierLedger(1, {earlierLine("20040630", "Balance Forward", "0", "30000")});  // 20,000 + 10,000
    const QByteArray before = dir.read("DORI3.DEP") + dir.read("Bank3.b1");
    prompter.tables = {std::nullopt};
    EXPECT_EQ(withdraw("TD1", "-10000"), SaveOutcome::NotWritten);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].text.startsWith("The withdrawal from TD1 is posted once these are known."))
        << prompter.shown[0].text.toStdString();
    EXPECT_EQ(windowShown(), "TD1 B/Fwd | 30/06/2004 | 10,000.00 | the Balance Forward of account 1 |  |  |  | ");
    EXPECT_EQ(dir.read("DORI3.DEP") + dir.read("Bank3.b1"), before);

    prompter.clear();
    answerWindow({{0, {"1", "10000", "10000"}}});
    ASSERT_EQ(withdraw("TD1", "-10000"), SaveOutcome::Saved);
    EXPECT_EQ(balance(1), M("20000"));  // 30,000 - the 10,000 back out the way it went in

    // TD9 was TD1 when its 1,000 was posted; its posting still shares the date and amount, and
    // the window proposes its account: OK takes it.
    earlierDeposits({earlierDep("TD9", "20040115", "C", "", "1000")});
    earlierLedger(1, {earlierLine("20040101", "Pay", "0", "5000"), earlierLine("20040115", "TD1 Deposit  ", "0", "1000")});
    prompter.clear();
    answerWindow({});
    ASSERT_EQ(withdraw("TD9", "-1000"), SaveOutcome::Saved);
    EXPECT_EQ(windowShown(), "TD9 placed | 15/01/2004 | 1,000.00 | a posting of 1,000.00 in account 1 | 1 | 1000.00 |  | ");
    EXPECT_EQ(balance(1), M("5000"));  // 5,000 + 1,000 - 1,000
}

// The bank window's To Balance Fwd cleared the postings that tied an earlier version's
// entries, after which the files could not tell them apart. Before it saves, the entries those
// postings tie keep the account, the earlier way; once folded, they are turned through the
// Balance Forward without a question.
TEST_F(EarlierDeposits, ToBalanceFwdInTheBankWindowLostWhatTiedTheEntries)
{
    DepRecord interest = earlier("TD2", "20040120", "0");
    interest.TranType = QStringLiteral("I");
    interest.IntReceived = Money::fromInt(50);
    depositFile({earlier("TD1", "20040115", "1000"), interest, earlier("TD3", "20040115", "700")});
    ledgerFile(1, {posting("20040101", "Pay", 0, 5000), posting("20040115", "TD1 Deposit  ", 0, 1000),
                   posting("20040120", "TD2 Interest  ", 0, 50)});
    ledgerFile(2, {posting("20040115", "TD3 Deposit  ", 0, 700)});
    ASSERT_FALSE(KeepEarlierDepositTies(app, 1));
    QStringList how;
    for (const DepRecord& r : deposits())
        how << postedAs(r);
    EXPECT_EQ(how, QStringList({"E1", "E1", ""}));  // TD3's posting is in another account
    EXPECT_FALSE(DepositIncomeInBank(deposits()[1]));  // counted as the earlier version counted it

    // Cleared to a balance forward on 1 February: 5,000 + 1,000 + 50.
    ledgerFile(1, {posting("20040201", "BALANCE Fwd", 0, 6050)});
    const EarlierDepositSearch s = FindEarlierDepositPostings(app);
    EXPECT_TRUE(s.undecided.empty());
    ASSERT_EQ(s.found.size(), 3u);
    ASSERT_FALSE(TurnEarlierDepositPostings(app, s.found));
    EXPECT_EQ(balance(1), M("4050"));  // 5,000 - 1,000 + 50
    EXPECT_EQ(balance(2), M("-700"));
}

// An earlier version's entry edited since in two of its code, date and amount, or in all three,
// matched no posting and was taken as not posted without a word; a withdrawal then came into
// the bank as money in. An entry with no posting of its own is asked about wherever a posting
// of its kind, on the side that version posted it, that no entry claims could be its own; only
// where none could be is it taken as not posted without a question. Entries tied to their
// postings are not asked about.
TEST_F(EarlierDeposits, AnEntryEditedInTwoOfCodeDateAndAmountWasTakenAsNotPostedWithoutAWord)
{
    const QByteArray pay = earlierLine("20040101", "Pay", "0", "20000");
    const QByteArray tied = earlierDep("TD5", "20040301", "C", "", "3000");
    const QByteArray tiedLine = earlierLine("20040301", "TD5 Deposit  ", "0", "3000");
    const QByteArray placed = earlierLine("20040115", "TD1 Deposit  ", "0", "10000");  // TD1 10,000 when posted
    const std::vector<AskedCase> cases = {
        {"code and amount edited", {earlierDep("TD9", "20040115", "C", "", "10500"), tied}, {pay, placed, tiedLine},
         {"TD9 placed 10,500.00 on 15/01/2004"}},
        {"code, date and amount edited", {earlierDep("TD9", "20040215", "C", "", "10500"), tied}, {pay, placed, tiedLine},
         {"TD9 placed 10,500.00 on 15/02/2004"}},
        {"a withdrawal's date and amount edited",
         {earlierDep("TD1", "20040115", "C", "", "10000"), earlierDep("TD1", "20040601", "C", "", "-4000")},
         {pay, placed, earlierLine("20040501", "TD1 Withdrawal  ", "3000", "0")}, {"TD1 withdrawn 4,000.00 on 01/06/2004"}},
        {"interest's code and date edited", {earlierDep("TD9", "20040630", "I", "", "0", "100")},
         {pay, earlierLine("20040331", "TD1 Interest  ", "0", "100")}, {"TD9 interest 100.00 on 30/06/2004"}},
        {"a balance carried forward, a posting of another code before it",
         {earlierDep("TD9", "20040630", "C", "B/Fwd", "10000")}, {pay, placed}, {"TD9 B/Fwd 10,000.00 on 30/06/2004"}},
        {"a balance carried forward, the posting after it", {earlierDep("TD9", "20040630", "C", "B/Fwd", "10000")},
         {pay, earlierLine("20040715", "TD1 Deposit  ", "0", "10000")}, {}},
        {"a posting of another kind unclaimed", {earlierDep("TD9", "20040115", "C", "", "10500")},
         {pay, earlierLine("20040331", "TD1 Interest  ", "0", "100")}, {}},
        {"a posting this version's rule made", {earlierDep("TD9", "20040115", "C", "", "10500"),
                                                marked(earlier("TD1", "20040115", "10000"), DepositPosting::ThisWay, 1).encode()},
         {pay, earlierLine("20040115", "TD1 Deposit  ", "10000", "0")}, {}},
        {"no posting unclaimed", {earlierDep("TD9", "20040115", "C", "", "10500"), tied}, {pay, tiedLine}, {}},
    };
    expectAsked(cases);

    // Asked once: the answer is kept with the turning of TD5, and the entry, not posted, is not
    // asked about again.
    earlierDeposits({earlierDep("TD9", "20040115", "C", "", "10500"), tied});
    earlierLedger(1, {pay, placed, tiedLine});
    answerWindow({{0, {"0"}}});
    prompter.answers = {MsgAnswer::Yes};
    select();
    // Its code and amount edited, nothing ties it to the posting of 10,000 it made: none is proposed.
    EXPECT_EQ(windowShown(), "TD9 placed | 15/01/2004 | 10,500.00 | postings of its kind no entry ties |  | 10500.00 |  | ");
    EXPECT_EQ(postedAs(deposits()[0]), "N");
    EXPECT_TRUE(undecided().isEmpty());
    // Withdrawn now, the money comes into the bank the way it goes now: 20,000 + 10,000 (the
    // posting of no entry) + 3,000 - 2 x 3,000 (TD5's, turned) + 10,500.
    prompter.clear();
    ASSERT_EQ(withdraw("TD9", "-10500"), SaveOutcome::Saved);
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(balance(1), M("37500"));
}

// 200 entries whose postings To Balance Fwd folded were asked about in 200 input boxes, and
// Cancel at the last threw away every answer typed. They are rows of one window, in the order
// of the file, the entries tied to their postings not among them; Cancel (here after 199
// answers and a refusal of the last row left blank) keeps nothing, OK keeps every answer.
TEST_F(EarlierDeposits, TwoHundredFoldedEntriesAreAnsweredInOneWindowAndCancelKeepsNone)
{
    // F000 to F199, 1,000 + i each placed on 15/01/2004, the even ones from account 1 (the odd
    // ones from no bank account); T00 to T09, 2,000 + i placed from account 1 on 01/08/2004,
    // each with its line. The Balance Forward of 31/07: 500,000 + the even ones' 109,900.
    QList<QByteArray> recs;
    for (int i = 0; i < 200; ++i)
        recs << earlierDep(QStringLiteral("F%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1(), "20040115", "C", "",
                           QByteArray::number(1000 + i));
    QList<QByteArray> lines = {earlierLine("20040731", "BALANCE Fwd", "0", "609900")};
    for (int i = 0; i < 10; ++i) {
        const QByteArray code = QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1();
        recs << earlierDep(code, "20040801", "C", "", QByteArray::number(2000 + i));
        lines << earlierLine("20040801", code + " Deposit  ", "0", QByteArray::number(2000 + i));
    }
    earlierDeposits(recs);
    earlierLedger(1, lines);
    EXPECT_EQ(balance(1), M("629945"));  // 609,900 + 20,045
    const auto before = folder();

    ScriptedPrompter::TableAnswers all;
    for (int i = 0; i < 199; ++i)
        all[i] = QStringList{i % 2 ? "0" : "1"};
    answerWindow(all);
    prompter.tables.push_back(std::nullopt);
    select();
    ASSERT_EQ(windowsShown().size(), 1);
    const QStringList rows = windowsShown()[0];
    ASSERT_EQ(rows.size(), 200);
    EXPECT_EQ(rows[0], "F000 placed | 15/01/2004 | 1,000.00 | the Balance Forward of account 1 |  | 1000.00 |  | ");
    EXPECT_TRUE(rows[199].startsWith("F199 placed | 15/01/2004 | 1,199.00 | ")) << rows[199].toStdString();
    EXPECT_EQ(prompter.messages(), QStringList({"F199 placed 1,199.00 on 15/01/2004:\nType the bank account an earlier "
                                                "version posted it to, or 0 if it was not posted to a bank account."}));
    EXPECT_EQ(folder(), before);

    // A later run: every one answered, OK, and the turning. Each 0 beside the Balance Forward
    // of account 1 may be a slip: the notice names the first five, counts the rest, and marks
    // every one, the keyboard in the first; OK again keeps them.
    prompter.clear();
    all[199] = QStringList{"0"};
    answerWindow(all);
    answerWindow({});
    prompter.answers = {MsgAnswer::Yes};
    app.hand.EarlierDepositsTold.clear();
    OfferToTurnEarlierDepositPostings(app);
    ASSERT_EQ(prompter.messages().size(), 3);
    const QString notice = prompter.messages()[0];
    EXPECT_TRUE(notice.startsWith("F001 placed 1,001.00 on 15/01/2004: posted to no bank account, where its ledgers "
                                  "name bank account 1; 1,001.00 placed from no bank account.\nF003 placed"))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains("\nand 95 more rows, marked, whose answers book money through no bank account, out of "
                                "all proportion to what was placed, against their ledgers or to an account with no "
                                "ledger\n"))
        << notice.toStdString();
    ASSERT_EQ(prompter.refusals.size(), 1);
    const QuestionTable::Refusal& slips = prompter.refusals[0];
    EXPECT_TRUE(slips.notice);
    EXPECT_EQ(std::pair(slips.row, slips.column), std::pair(1, 0));
    ASSERT_EQ(slips.marked.size(), 100);
    EXPECT_EQ(slips.marked.last(), std::pair(199, 0));
    EXPECT_TRUE(prompter.messages()[1].contains("105 more (110 in all, listed in the details)"))
        << prompter.messages()[1].toStdString();
    // The Balance Forward less twice the even ones, the T lines turned: 609,900 - 219,800 -
    // 20,045 = 370,055, as the bank holds: 500,000 - 109,900 - 20,045. The deposits hold every
    // one: 219,900 + 20,045; the value 370,055 + 239,945 = 500,000 + the odd ones' 110,000.
    EXPECT_EQ(balance(1), M("370055"));
    Money deposited;
    for (const DepRecord& r : deposits())
        deposited += DepositHeldChange(r);
    EXPECT_EQ(deposited, M("239945"));
    EXPECT_TRUE(FindEarlierDepositPostings(app).found.empty());
    EXPECT_TRUE(undecided().isEmpty());
}

// The answers are kept only with the turning they lead to, in one change: a failure at any step
// of it leaves every file as it was, says that nothing changed, leaves no work file behind, and
// the questions come again.
TEST_F(EarlierDeposits, KeepingTheAnswersChangesTheFileWholeOrNotAtAll)
{
    // TD1 carried forward, 10,000 of it placed from account 1 and 100 of interest kept (a
    // second record); TD3 folded by To Balance Fwd.
    earlierDeposits({earlierDep("TD1", "20040630", "C", "B/Fwd", "10350"), earlierDep("TD3", "20040801", "C", "Term", "2000")});
    earlierLedger(1, {earlierLine("20040801", "BALANCE Fwd", "0", "32250")});
    ASSERT_EQ(undecided().size(), 2);
    failEachStep(
        [&] {
            prompter.clear();
            answerWindow({{0, {"1", "10000", "10100"}}, {1, {"1"}}});
            prompter.answers = {MsgAnswer::Yes};
            select();
            EXPECT_EQ(prompter.tablesShown.size(), 1);
            return undecided().isEmpty() && FindEarlierDepositPostings(app).found.empty();
        },
        2);  // the deposits file and the ledger
    ASSERT_EQ(deposits().size(), 3u);
    EXPECT_EQ(balance(1), M("8250"));  // 32,250 - 2 x 10,000 - 2 x 2,000
}

// The bank window's To Balance Fwd on one bank list for every portfolio: the entries of each
// portfolio that the cleared postings tie keep the account, and the ledger is written, in one
// change. A failure at any step of it leaves every file as it was (the ledger keeps the
// postings that tie the entries), says that nothing changed and leaves no work file behind;
// done, each portfolio's entries turn through the Balance Forward to what the bank holds.
TEST_F(EarlierDeposits, ToBalanceFwdOnASharedListKeepsTheTiesAndTheLedgerTogetherOrNeither)
{
    app.settings.LimitBanks = true;
    // Portfolio 3 placed 1,000 in TD1 and had 50 of its interest paid in; portfolio 5 placed
    // 2,000 in TD2; all through account 1, which took 5,000 in first and 100 after.
    earlierDeposits({earlierDep("TD1", "20040115", "C", "", "1000"), earlierDep("TD1", "20040120", "I", "", "0", "50")});
    vemo::testing::writeBytes(path("DORI5.DEP"), earlierDep("TD2", "20040116", "C", "", "2000"));
    vemo::testing::writeBytes(path("Bank1.Dat"), earlierLine("20040101", "Pay", "0", "5000")
                                                     + earlierLine("20040115", "TD1 Deposit  ", "0", "1000")
                                                     + earlierLine("20040116", "TD2 Deposit  ", "0", "2000")
                                                     + earlierLine("20040120", "TD1 Interest  ", "0", "50")
                                                     + earlierLine("20040201", "Pay", "0", "100"));
    app.hand.LastBank = 1;
    app.hand.BankNames = {QStringLiteral("06 1"), QStringLiteral("Everyday"), QStringLiteral("Cheque")};
    foldsThroughTheProcedure();
    Sheet grid;
    BankLedgerSheet sheet(app, grid);
    auto fold = [&] {
        prompter.clear();
        sheet.load();
        return sheet.balanceForward(4, 1) && sheet.save();  // the first four rows: 8,050
    };
    failEachStep(fold, 3);  // two deposits files and the ledger
    QStringList how;
    for (const DepRecord& r : deposits())
        how << postedAs(r);
    EXPECT_EQ(how, QStringList({"E1", "E1"}));
    EXPECT_EQ(postedAs(vemo::testing::readRecords<DepRecord>(path("DORI5.DEP"))[0]), "E1");
    const auto shared = [&] { return LedgerBalance(ledger(QStringLiteral("Bank1.Dat"))); };
    EXPECT_EQ(shared(), M("8150"));  // 5,000 + 1,000 + 2,000 + 50 + 100, as before the fold

    // Each portfolio selected turns its own through the Balance Forward, asking nothing else:
    // 8,150 - 2 x 1,000 - 2 x 2,000 = 2,150, as the bank holds: 5,000 - 1,000 - 2,000 + 50 + 100.
    prompter.clear();
    prompter.answers = {MsgAnswer::Yes};
    select();
    selectState(5, QStringLiteral("Other"));
    prompter.answers = {MsgAnswer::Yes};
    select();
    EXPECT_TRUE(prompter.tablesShown.isEmpty());
    EXPECT_EQ(shared(), M("2150"));
}

// To Balance Fwd of account 2 while account 1's ledger is behind a link into a folder that is
// away (a synced folder not mounted) was refused, though clearing account 2 needs nothing of
// account 1. It is done; the entry its cleared postings tie is left unmarked rather than marked
// by a search that could not see every line, and the message says so and names the ledger. A
// read of account 1 that fails part-way is no ledger away: the clearance is refused, nothing
// changed.
TEST_F(EarlierDeposits, ToBalanceFwdOfOneAccountNeedsNothingOfAnotherLedgerAway)
{
    earlierDeposits({earlierDep("TD1", "20040115", "C", "", "1000")});
    earlierLedger(2, {earlierLine("20040101", "Pay", "0", "5000"), earlierLine("20040115", "TD1 Deposit  ", "0", "1000"),
                      earlierLine("20040201", "Pay", "0", "100")});
    const QByteArray depositsBefore = dir.read("DORI3.DEP");
    const QString away = dir.file("Sync/vemo");
    ASSERT_TRUE(QFile::link(away + "/Bank3.b1", path("Bank3.b1")));
    app.hand.LastBank = 2;
    app.hand.BankNames = {QStringLiteral("06 2"), QStringLiteral("Savings"), QStringLiteral("Savings")};
    foldsThroughTheProcedure();
    Sheet grid;
    BankLedgerSheet sheet(app, grid);
    sheet.load();
    prompter.clear();
    ASSERT_TRUE(sheet.balanceForward(2, 1));  // the first two rows: 6,000
    ASSERT_TRUE(sheet.save());
    const std::vector<BankTxRecord> folded = ledger(QStringLiteral("Bank3.b2"));
    ASSERT_EQ(folded.size(), 2u);
    EXPECT_EQ(LedgerBalance(folded), M("6100"));
    EXPECT_EQ(dir.read("DORI3.DEP"), depositsBefore);  // not marked
    const QString told = prompter.messages().join('\n');
    EXPECT_TRUE(told.startsWith("Bank account 2 is cleared to a balance forward, but " + path("Bank3.b1")
                                + " cannot be read now, behind a link into "))
        << told.toStdString();
    EXPECT_TRUE(told.contains("so none is marked")) << told.toStdString();

    // Account 1 there, its read failing part-way: refused, nothing changed.
    ASSERT_TRUE(QFile::remove(path("Bank3.b1")));
    ledgerFile(1, {posting("20040101", "Pay", 0, 10), posting("20040102", "Pay", 0, 20)});
    earlierLedger(2, {earlierLine("20040101", "Pay", "0", "5000"), earlierLine("20040115", "TD1 Deposit  ", "0", "1000")});
    const QByteArray ledgerBefore = dir.read("Bank3.b2");
    sheet.load();
    vemo::testing::ReadCut cut("Bank3.b1", BankTxRecord::Length);
    prompter.clear();
    ASSERT_TRUE(sheet.balanceForward(2, 1));
    EXPECT_FALSE(sheet.save());
    EXPECT_EQ(dir.read("Bank3.b2"), ledgerBefore);
    EXPECT_EQ(dir.read("DORI3.DEP"), depositsBefore);
    EXPECT_TRUE(prompter.messages().join('\n').contains("No file has been changed.")) << prompter.messages().join('\n').toStdString();
}

// Interest an earlier version paid into a bank with costs of 0 and GST typed beside them: that
// version posted the interest and not the GST, yet once turned the record counted as paid
// through the bank whole, and the deposit no longer paid the GST (5,000.00 where 4,995.00 is
// held). Turned, a record keeps in the deposit what had no posting of its own, in a record
// that says so; costs typed in after the interest was posted are asked about, and a 0 keeps
// them in the deposit. Nothing the record earned changes.
TEST_F(EarlierDeposits, TurnedInterestCountedWhatHadNoPostingAsPaidThroughTheBank)
{
    const QByteArray interest = earlierLine("20040630", "TD1 Interest  ", "0", "100");
    const struct {
        const char* name;
        QByteArray record;
        QList<QByteArray> lines;  // beside 20,000 paid in and TD1's 5,000 placed this version's way
        const char* account;  // answered in the window, if asked
        const char *bank, *held;  // after turning
    } cases[] = {
        {"costs 0 and GST 5: the interest posted, the GST not", earlierDep("TD1", "20040630", "I", "", "0", "100", "0", "5"),
         {interest}, nullptr, "15100", "4995"},  // 15,000 + 100; 5,000 - 5
        {"costs below 0 posted without their GST", earlierDep("TD1", "20040630", "I", "", "0", "100", "-10", "1"),
         {interest, earlierLine("20040630", "TD1 Costs  ", "0", "-10")}, nullptr, "15090", "4999"},  // 5,000 - 1
        {"costs and GST posted together", earlierDep("TD1", "20040630", "I", "", "0", "100", "20", "2"),
         {interest, earlierLine("20040630", "TD1 Costs  ", "22", "0")}, nullptr, "15078", "5000"},  // 15,000 + 100 - 22
        {"costs typed in after the interest was posted", earlierDep("TD1", "20040630", "I", "", "0", "100", "20", "2"),
         {interest}, "0", "15100", "4978"},  // 5,000 - 22
    };
    const DepRecord placed = marked(earlier("TD1", "20040101", "5000"), DepositPosting::ThisWay, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        earlierDeposits({placed.encode(), c.record});
        earlierLedger(1, QList<QByteArray>{earlierLine("20031201", "Pay", "0", "20000"),
                                           earlierLine("20040101", "TD1 Deposit  ", "5000", "0")}
                             + c.lines);
        const Money income = earned("TD1");
        prompter.clear();
        prompter.answers = {MsgAnswer::Yes};
        if (c.account)
            answerWindow({{0, {c.account}}});
        select();
        if (c.account)
            EXPECT_EQ(windowShown(), "TD1 interest and costs | 30/06/2004 | 100.00 and 22.00 | its interest posted to "
                                     "account 1; its costs none |  |  |  | ");
        else
            EXPECT_TRUE(prompter.tablesShown.isEmpty());
        EXPECT_TRUE(FindEarlierDepositPostings(app).found.empty());
        EXPECT_EQ(balance(1), M(c.bank));
        EXPECT_EQ(held("TD1"), M(c.held));
        EXPECT_EQ(earned("TD1"), income);
        EXPECT_TRUE(undecided().isEmpty());
    }
}

// A withdrawal saved in two parts (what the earlier way left in the bank, then the rest) carried
// the costs typed with it in both, and the deposit paid them twice.
TEST_F(EarlierDeposits, AWithdrawalInTwoPartsCountedItsCostsTwice)
{
    depositFile({earlier("TD1", "20040115", "1000"), keptInterest()});
    ledgerFile(1, {posting("20040101", "Pay", 0, 5000), posting("20040115", "TD1 Deposit  ", 0, 1000)});
    app.tran = TranBuffer{};
    app.tran.TrType = QStringLiteral("C");
    app.tran.DpAmount = M("-1040");
    app.tran.DpExpense = M("10");
    EntryForm f;
    f.codeBox = QStringLiteral("TD1");
    f.dateBox = QStringLiteral("1/7/04");
    f.bankBox = QStringLiteral("1");
    f.bankBoxShown = true;
    ASSERT_EQ(SaveEntry(app, f).outcome, SaveOutcome::Saved);
    EXPECT_EQ(deposits().size(), 4u);           // the earlier way's 1,000 and the 40 beyond it
    EXPECT_EQ(held("TD1"), M("0"));             // 1,000 + 50 - 1,040 - 10
    EXPECT_EQ(balance(1), M("5040"));           // 5,000 + 1,000 - 1,000 + 40
}

// Records the previous build saved without a posting carry neither an account nor a mark, as an
// earlier version's do. Such a record is never turned, nor taken back the earlier way, without
// being named: tied to a posting typed by hand it is in the turn question's list, and a
// withdrawal names it before it saves; tied to none, it is asked about only where a posting
// could be its own, and otherwise counts as it always did, not posted.
TEST_F(EarlierDeposits, ARecordThePreviousBuildSavedWithoutAPostingIsNamedBeforeItIsTurned)
{
    const QByteArray saved = earlierDep("TD1", "20040115", "C", "", "5000");  // as that build wrote it
    const QByteArray pay = earlierLine("20040101", "Pay", "0", "20000");
    earlierDeposits({saved});
    earlierLedger(1, {pay, earlierLine("20040115", "TD1 Deposit  ", "0", "5000")});  // typed by hand
    const auto before = folder();
    auto namedOnce = [&] {
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_TRUE(prompter.shown[0].text.contains("TD1 placed 5,000.00 on 15/01/2004, bank account 1"))
            << prompter.shown[0].text.toStdString();
        EXPECT_EQ(folder(), before);
    };
    prompter.answers = {MsgAnswer::No};
    select();
    namedOnce();

    // A withdrawal that would take it back the earlier way names it first; Cancel saves nothing.
    prompter.clear();
    prompter.answers = {MsgAnswer::Cancel};
    EXPECT_EQ(withdraw("TD1", "-5000"), SaveOutcome::NotWritten);
    namedOnce();
    // OK saves it, and the record keeps the account, so that it is not asked again.
    prompter.clear();
    prompter.answers = {MsgAnswer::Ok};
    ASSERT_EQ(withdraw("TD1", "-5000"), SaveOutcome::Saved);
    EXPECT_EQ(balance(1), M("20000"));  // 25,000 - 5,000 back out the way it went in
    EXPECT_EQ(postedAs(deposits()[0]), "E1");
    EXPECT_EQ(held("TD1"), Money{});

    // Tied to no posting, with none that could be its own: counted as before, not posted.
    earlierDeposits({saved});
    earlierLedger(1, {pay});
    EXPECT_TRUE(undecided().isEmpty());
    EXPECT_TRUE(FindEarlierDepositPostings(app).found.empty());
    prompter.clear();
    select();
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(held("TD1"), M("5000"));
    EXPECT_EQ(balance(1), M("20000"));
    // With a posting no entry claims, asked about by name.
    earlierLedger(1, {pay, earlierLine("20040301", "TD7 Deposit  ", "0", "800")});
    EXPECT_EQ(undecided(), QStringList({"TD1 placed 5,000.00 on 15/01/2004"}));
}

// The answers a withdrawal asked for were kept in a change of their own before the withdrawal
// was saved: a withdrawal that then failed said no file had been changed, and the deposits
// file held the answers. They are kept with the withdrawal, in one change: a failure at any
// step leaves every file as it was.
TEST_F(EarlierDeposits, AWithdrawalThatFailedKeptTheAnswersItAskedFor)
{
    // TD1's 10,000 placed from account 1, carried forward and folded: 20,000 + 10,000.
    earlierDeposits({earlierDep("TD1", "20040630", "C", "B/Fwd", "10000")});
    earlierLedger(1, {earlierLine("20040630", "Balance Forward", "0", "30000")});
    failEachStep(
        [&] {
            prompter.clear();
            answerWindow({{0, {"1", "10000", "10000"}}});
            return withdraw("TD1", "-10000") == SaveOutcome::Saved;
        },
        2);  // the deposits file and the ledger
    EXPECT_EQ(prompter.tablesShown.size(), 1);
    EXPECT_EQ(balance(1), M("20000"));  // 30,000 - the 10,000 back out the way it went in
    QStringList how;
    for (const DepRecord& r : deposits())
        how << FormatMoney(r.DepAmount, QStringLiteral("0.00")) + QLatin1Char(' ') + postedAs(r);
    EXPECT_EQ(how, QStringList({"10000.00 E1", "-10000.00 E1"}));
    EXPECT_TRUE(undecided().isEmpty());
}

// Answers that turn nothing (TD1's balance answered as posted to no bank account, the deposit
// holding 250 less than it carries) were kept at OK without a question, whatever they booked.
// One question now shows the same figures as a turning's: no bank changes, the deposits now and
// after, and what the answers book; No keeps nothing and brings the window back.
TEST_F(EarlierDeposits, AnswersThatTurnNothingWereKeptWithoutAQuestion)
{
    earlierDeposits({earlierDep("TD1", "20040630", "C", "B/Fwd", "10250")});
    earlierLedger(1, {earlierLine("20040630", "Balance Forward", "0", "30250")});
    const QByteArray before = dir.read("DORI3.DEP") + dir.read("Bank3.b1");
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        prompter.clear();
        answerWindow({{0, {"0", "", "10000"}}});
        answerWindow({});  // OK again on the notice: its ledger names account 1
        prompter.answers = {answer};
        select();
        ASSERT_EQ(prompter.messages().size(), 2);
        EXPECT_EQ(prompter.messages()[1],
                  "Growth\n\nNo bank account's balance changes.\nDeposits: 10,250.00 now, 10,000.00 after\n\nWhat the "
                  "answers book that no ledger line shows, the largest first:\nTD1 B/Fwd 10,250.00 on 30/06/2004: as "
                  "answered, 250.00 withdrawn to no bank account\n\nNothing is turned. Keep the answers? No keeps "
                  "nothing and brings back the answers as typed, to correct.");
        if (answer == MsgAnswer::No) {
            EXPECT_EQ(prompter.tablesShown.size(), 2);
            EXPECT_EQ(dir.read("DORI3.DEP") + dir.read("Bank3.b1"), before);
        }
    }
    EXPECT_EQ(postedAs(deposits()[0]), "N");
    EXPECT_EQ(held("TD1"), M("10000"));
    EXPECT_EQ(balance(1), M("30250"));
    EXPECT_TRUE(undecided().isEmpty());
}

// A withdrawal asked about the entries the files cannot tell about, and where it took nothing
// back the earlier way (TD1 answered as posted to no bank account) it kept the answers with it
// unseen. It now asks before it saves them, naming them; Cancel keeps nothing.
TEST_F(EarlierDeposits, AWithdrawalKeptTheAnswersItAskedForUnseenWhereItTookNothingBack)
{
    // TD1 carried forward and folded: 20,000 + 10,000.
    earlierDeposits({earlierDep("TD1", "20040630", "C", "B/Fwd", "10000")});
    earlierLedger(1, {earlierLine("20040630", "Balance Forward", "0", "30000")});
    const QByteArray before = dir.read("DORI3.DEP") + dir.read("Bank3.b1");
    for (const MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::Ok}) {
        prompter.clear();
        answerWindow({{0, {"0", "", "10000"}}});
        answerWindow({});  // OK again on the notice: its ledger names account 1
        prompter.answers = {answer};
        EXPECT_EQ(withdraw("TD1", "-1000"), answer == MsgAnswer::Ok ? SaveOutcome::Saved : SaveOutcome::NotWritten);
        ASSERT_EQ(prompter.messages().size(), 2);
        EXPECT_EQ(prompter.messages()[1],
                  "The withdrawal from TD1 is saved with the answers typed.\n\nSave the withdrawal so, and keep the "
                  "answers? The entries keep the bank account, and count as an earlier version counted them until "
                  "they are turned. Cancel keeps nothing and leaves the withdrawal unsaved.");
        if (answer == MsgAnswer::Cancel)
            EXPECT_EQ(dir.read("DORI3.DEP") + dir.read("Bank3.b1"), before);
    }
    // Saved: TD1 posted to no bank account; the 1,000 into the bank this version's way.
    EXPECT_EQ(postedAs(deposits()[0]), "N");
    EXPECT_EQ(balance(1), M("31000"));
}

// A portfolio with nothing to ask or turn was searched again at every selection (2,500 such
// placements on a shared list: over 200 ms each time). Found clean, it is kept so with a stamp
// of the files the search read, and searched again only once one of them changes: its
// deposits file, a ledger, a ledger that appears, or, with one list for all, another
// portfolio's deposits file.
TEST_F(EarlierDeposits, APortfolioFoundCleanIsSearchedAgainOnlyOnceAFileItReadChanges)
{
    const QByteArray placed = earlierDep("TD1", "20040115", "C", "", "5000");  // no posting could be its own
    const QByteArray pay = earlierLine("20040101", "Pay", "0", "20000");
    const QByteArray loose = earlierLine("20040301", "TD7 Deposit  ", "0", "800");  // of no entry
    const QString kept = files::resolve(path("DORI3.DEP"));
    const auto searchedAgain = [&](const std::function<void()>& change) {
        earlierDeposits({placed});
        earlierLedger(1, {pay});
        QFile::remove(path("Bank3.b2"));
        app.hand.EarlierDepositsClean.clear();
        prompter.clear();
        select();
        EXPECT_TRUE(prompter.shown.isEmpty());
        EXPECT_TRUE(app.hand.EarlierDepositsClean.contains(kept));
        select();  // nothing changed: nothing to tell
        EXPECT_TRUE(prompter.shown.isEmpty());
        change();
        prompter.clear();
        prompter.answers = {MsgAnswer::No};
        select();  // Cancel at the window, No at the turning: told, so searched
        return !prompter.shown.isEmpty();
    };
    EXPECT_TRUE(searchedAgain([&] { earlierLedger(1, {pay, loose}); }));
    EXPECT_TRUE(searchedAgain([&] { earlierLedger(2, {loose}); }));
    EXPECT_TRUE(searchedAgain([&] {
        // An entry answered since, posted to account 1: to be turned.
        earlierDeposits({placed, marked(earlier("TD3", "20040201", "900"), DepositPosting::EarlierWay, 1).encode()});
    }));
    app.settings.LimitBanks = true;
    earlierDeposits({placed});
    vemo::testing::writeBytes(path("Bank1.Dat"), pay);
    vemo::testing::writeBytes(path("DORI5.DEP"), earlierDep("TD2", "20040116", "C", "", "700"));
    app.hand.EarlierDepositsClean.clear();
    prompter.clear();
    select();
    EXPECT_TRUE(prompter.shown.isEmpty());
    // Portfolio 5's entry posted since: its line is of no entry of portfolio 3, which is asked.
    vemo::testing::writeBytes(path("Bank1.Dat"), pay + earlierLine("20040116", "TD2 Deposit  ", "0", "700"));
    vemo::testing::writeBytes(path("DORI5.DEP"), earlierDep("TD9", "20040116", "C", "", "700"));
    select();
    EXPECT_EQ(prompter.tablesShown.size(), 1);
}
