#include "entry/EntrySave.h"
#include "support/EntryFixture.h"
#include "support/IoFaults.h"
#include "support/LinkKinds.h"
#include "support/Stops.h"
#include "core/CommitRecovery.h"
#include "core/LeftEmpty.h"
#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using namespace vemo;

class EntrySave : public EntryFixture {
protected:
    EntrySave()
    {
        app.settings.BankON = true;
        app.hand.EntryOpen = true;
    }
    EntryForm form(const char* code, const char* date, const char* bank = "2")
    {
        EntryForm f;
        f.codeBox = QString::fromLatin1(code);
        f.dateBox = QString::fromLatin1(date);
        f.bankBox = QString::fromLatin1(bank);
        f.bankBoxShown = true;
        f.detailsBlank = app.tran.TrDetails.isEmpty();
        return f;
    }
    void buy(const char* units = "1000")
    {
        app.tran.TrType = QStringLiteral("B");
        app.tran.TrUnits = M(units);
        app.tran.TrPrice = 1.25;
        app.tran.TrTotal = M("1250");
    }
    // A dividend of 150.00 reinvested in 100 units at 1.50, as the reinvestment layout sends
    // it (the account box hidden).
    EntryForm reinvestment()
    {
        TranBuffer& b = app.tran;
        b.TrType = QStringLiteral("D");
        b.DivReinvest = true;
        b.DvFranked = M("150");
        b.DvTotal = M("150");
        b.TrUnits = M("100");
        b.TrPrice = 1.5;
        b.TrTotal = M("150");
        EntryForm f = form("ABC", "15/3/24");
        f.bankBoxShown = false;
        return f;
    }
};

TEST_F(EntrySave, IncompleteEntriesShowTheLastMessageAndWriteNothing)
{
    app.tran.TrType = QStringLiteral("B");
    SaveResult r = SaveEntry(app, form("", ""));
    EXPECT_EQ(r.outcome, SaveOutcome::Incomplete);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastMessage()->text, "UNITS must be entered");
    EXPECT_EQ(prompter.lastMessage()->title, "Data Entry");

    prompter.clear();
    buy();
    r = SaveEntry(app, form("ABC", ""));
    EXPECT_EQ(prompter.messages(), QStringList{"DATE must be entered"});
    EXPECT_EQ(r.focus, EntryBox::Date);

    prompter.clear();
    app.tran.TrType = QStringLiteral("D");
    app.tran.DivReinvest = true;
    app.tran.DvFranked = M("100");
    app.tran.TrPrice = 0;
    SaveEntry(app, form("ABC", "15/3/24"));
    EXPECT_EQ(prompter.messages(), QStringList{"Dividend data and reinvestment data must be entered"});
    EXPECT_FALSE(has(QStringLiteral("DORI3.EQY")));
    EXPECT_FALSE(has(QStringLiteral("DORI3.DIV")));
}

TEST_F(EntrySave, DateMustBeARealDate)
{
    for (const char* date : {"31/2/05", "abc", "1.2.03"}) {
        prompter.clear();
        buy();
        const SaveResult r = SaveEntry(app, form("ABC", date));
        EXPECT_EQ(r.outcome, SaveOutcome::Refused) << date;
        EXPECT_EQ(r.focus, EntryBox::Date) << date;
        ASSERT_NE(prompter.lastMessage(), nullptr);
        EXPECT_EQ(prompter.lastMessage()->title, "Incorrect Date Format ") << date;
    }
    EXPECT_FALSE(has(QStringLiteral("DORI3.EQY")));
}

TEST_F(EntrySave, AccountThatIsNoWholeNumberIsRefused)
{
    buy();
    const SaveResult r = SaveEntry(app, form("ABC", "15/3/24", "2.5"));
    EXPECT_EQ(r.outcome, SaveOutcome::Refused);
    EXPECT_TRUE(r.bankBoxFocus);
    EXPECT_EQ(prompter.lastMessage()->text, "BANK A/C must be a whole number from 1 to 10");
    EXPECT_FALSE(has(QStringLiteral("DORI3.EQY")));
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("Bank*")}).isEmpty());
}

TEST_F(EntrySave, BuyIsWrittenPostedAndSorted)
{
    vemo::testing::writeRecords(path(QStringLiteral("DORI3.EQY")),
                                std::vector<EqyRecord>{PortfolioFixture::buy(QStringLiteral("ZZZ"), QStringLiteral("20240101"), 5)});
    buy();
    const SaveResult r = SaveEntry(app, form("abc", "15-3-2024", " 02"));
    EXPECT_EQ(r.outcome, SaveOutcome::Saved);
    const auto recs = equities();
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].Code.trimmed(), "ABC");  // sorted before ZZZ
    EXPECT_EQ(recs[0].TranDate, "20240315");
    EXPECT_EQ(recs[0].BankAcct.trimmed(), "02");
    ASSERT_EQ(ledger(QStringLiteral("Bank3.b2")).size(), 1u);
    EXPECT_EQ(ledger(QStringLiteral("Bank3.b2"))[0].Debit, M("1250"));
    EXPECT_FALSE(shell.box.log.join(QLatin1Char('|')).contains(QStringLiteral("start:")));  // no sorting box
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(EntrySave, WithdrawalAndAccountBeyondTheListAndHiddenBox)
{
    app.tran.TrType = QStringLiteral("C");
    app.tran.DpAmount = M("-500");
    EXPECT_EQ(SaveEntry(app, form("DEP1", "15/3/24")).outcome, SaveOutcome::Saved);
    EXPECT_EQ(ledger(QStringLiteral("Bank3.b2")).at(0).Credit, M("500"));  // back into the bank

    app.tran.TrType = QStringLiteral("C");
    app.tran.DpAmount = M("100");
    EXPECT_EQ(SaveEntry(app, form("DEP1", "15/3/24", "11")).outcome, SaveOutcome::Saved);
    EXPECT_FALSE(has(QStringLiteral("Bank3.b11")));
    EXPECT_EQ(deposits().size(), 2u);

}

// A deposit record carries the bank account its amounts were posted to, so that the reports
// tell interest paid into a bank from interest left in the deposit; nothing posted, no account,
// and a mark that says so, so that no search takes it for an earlier version's record.
TEST_F(EntrySave, DepositRecordsCarryTheAccountTheirAmountsWentTo)
{
    const struct {
        const char* type;
        const char* amount;
        const char* bank;
        bool bankOn;
        const char* stored;
        const char* mark;  // how it was posted: by this version's rule, or not at all
        bool incomeInBank;
    } cases[] = {
        {"C", "10000", "2", true, "2", "P", false},  // placed from account 2 (a debit there)
        {"I", "250", "2", true, "2", "P", true},     // interest paid into account 2
        {"I", "100", "", true, "", "N", false},      // saved without a posting, as asked
        {"I", "100", "2", false, "", "N", false},    // bank accounts not in use
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.amount + " to '" + c.bank + "'");
        (void)files::remove(path(QStringLiteral("DORI3.DEP")));  // the program's own: no loss
        app.settings.BankON = c.bankOn;
        app.tran = TranBuffer{};
        app.tran.TrType = QString::fromLatin1(c.type);
        (app.tran.TrType == "C" ? app.tran.DpAmount : app.tran.DpInterest) = M(c.amount);
        prompter.answers = {MsgAnswer::Yes};
        ASSERT_EQ(SaveEntry(app, form("TD1", "30/6/24", c.bank)).outcome, SaveOutcome::Saved);
        const auto recs = deposits();
        ASSERT_EQ(recs.size(), 1u);
        EXPECT_EQ(recs[0].BankAcct.trimmed(), QString::fromLatin1(c.stored));
        EXPECT_EQ(DepositIncomeInBank(recs[0]), c.incomeInBank);
        EXPECT_EQ(recs[0].PostMark.toString(), QString::fromLatin1(c.mark));
        EXPECT_EQ(recs[0].AmountMark.toString() + recs[0].IncomeMark.toString() + recs[0].Spare.toString(), QString(7, QLatin1Char(' ')));
    }
    // 10,000 out of account 2, then 250 into it.
    const auto l = ledger(QStringLiteral("Bank3.b2"));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].Debit, M("10000"));
    EXPECT_EQ(l[1].Credit, M("250"));
}

// A blank bank account box (empty after every restart) saved the entry and posted nothing,
// without a word.
TEST_F(EntrySave, NoAccountWherePostingsAreExpectedIsAskedAbout)
{
    const struct {
        const char* bank;
        MsgAnswer answer;
        SaveOutcome outcome;
    } cases[] = {
        {"", MsgAnswer::No, SaveOutcome::Refused},  // nothing written, the box gets the focus
        {"0", MsgAnswer::No, SaveOutcome::Refused},
        {"11", MsgAnswer::No, SaveOutcome::Refused},  // beyond the 10 accounts
        {"", MsgAnswer::Yes, SaveOutcome::Saved},     // saved as asked, not posted
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bank);
        prompter.clear();
        prompter.answers = {c.answer};
        buy();
        const SaveResult r = SaveEntry(app, form("ABC", "15/3/24", c.bank));
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(prompter.messages(), QStringList{NoBankAccountQuestion});
        EXPECT_EQ(r.bankBoxFocus, c.outcome == SaveOutcome::Refused);
    }
    EXPECT_EQ(equities().size(), 1u);
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("Bank*")}).isEmpty());

    // No box shown (a reinvestment, the bank option off): no question.
    prompter.clear();
    buy();
    EntryForm hidden = form("ABC", "15/3/24", "");
    hidden.bankBoxShown = false;
    EXPECT_EQ(SaveEntry(app, hidden).outcome, SaveOutcome::Saved);
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(EntrySave, ReinvestmentWritesDividendAndBuyWithoutPosting)
{
    EXPECT_EQ(SaveEntry(app, reinvestment()).outcome, SaveOutcome::Saved);
    EXPECT_EQ(dividends().size(), 1u);
    ASSERT_EQ(equities().size(), 1u);
    EXPECT_EQ(equities()[0].TranType, "B");
    EXPECT_EQ(equities()[0].Units, M("100"));
    EXPECT_EQ(app.tran.TrType, "D");
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("Bank*")}).isEmpty());
}

// A purchase and its debit were once written and the sort then failed on a nearly full disk;
// "Check and retry" entered both twice. The record, the sorted file and the posting are put in
// place together: a failure at any step writes none of them.
TEST_F(EntrySave, ARecordItsSortAndItsPostingAreWrittenTogetherOrNotAtAll)
{
    vemo::testing::writeRecords(path("DORI3.EQY"), std::vector<EqyRecord>{PortfolioFixture::buy("ZZZ", "20020301", 10)});
    vemo::testing::writeRecords(path("Bank3.b2"), std::vector<BankTxRecord>{});
    auto files = [&] { return std::pair{dir.read("DORI3.EQY"), dir.read("Bank3.b2")}; };
    const auto before = files();
    QStringList steps;
    {
        IoSteps record;
        buy();
        ASSERT_EQ(SaveEntry(app, form("ABC", "15/3/24")).outcome, SaveOutcome::Saved);
        steps = IoSteps::steps;
    }
    // With them the folder's record, which notes the ledger found empty (made so outside the
    // program) and written: a loss the next Backup all asks about where the backup holds other data.
    ASSERT_EQ(steps.count("rename"), 3);
    // Written whole: the purchase sorted before ZZZ, and its debit.
    ASSERT_EQ(equities().size(), 2u);
    EXPECT_EQ(equities()[0].Code.trimmed(), "ABC");
    ASSERT_EQ(ledger(QStringLiteral("Bank3.b2")).size(), 1u);
    EXPECT_EQ(ledger(QStringLiteral("Bank3.b2"))[0].Debit, M("1250"));
    const auto after = files();
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        dir.write("DORI3.EQY", before.first);
        dir.write("Bank3.b2", before.second);
        QFile::remove(path(files::LeftEmptyRecordName));  // as before the first save
        prompter.clear();
        buy();
        IoSteps fail(n);
        const SaveResult r = SaveEntry(app, form("ABC", "15/3/24"));
        if (IoSteps::changeStands(steps[n - 1])) {
            EXPECT_EQ(r.outcome, SaveOutcome::Saved);
            EXPECT_EQ(files(), after);
            EXPECT_EQ(files::recoverCommit(dir.path(), {}).outcome, files::CommitRecovery::Outcome::AlreadyComplete);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);  // the two and the record
            continue;
        }
        EXPECT_EQ(r.outcome, SaveOutcome::NotWritten);
        EXPECT_FALSE(r.written());
        EXPECT_EQ(files(), before);
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_TRUE(prompter.messages()[0].startsWith("There is a device problem. Check and retry"));
        EXPECT_TRUE(prompter.messages()[0].endsWith("\nNo file has been changed."));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // no work file left, nor the record
    }
}

// The share file kept as a link to a synced folder, and the ledger by a relative link into a
// folder of its own beside the data: SAVE made both plain files and left the synced file and the
// ledger's file as they were, without a word. SAVE writes the files the links name and keeps the
// links; failed at any step it leaves them as they were, and stopped at any step, once a start
// has run, all old or all new, the links links throughout.
// Portfolio 3's trades a link to nothing naming DORI6.EQY: the save made portfolio 6's trades
// file, holding portfolio 3's buy. The link is replaced by name, DORI6.EQY is not made, and the
// replacement is kept to be told by the SAVED notice.
TEST_F(EntrySave, ALinkToNothingNamingAnotherPortfoliosFileIsReplacedAndThatFileNotMade)
{
    const ProgramFoldersSet folders({app.settings.DataPath});
    QFile::remove(path("DORI3.EQY"));
    ASSERT_TRUE(QFile::link(path("DORI6.EQY"), path("DORI3.EQY")));
    buy();
    ASSERT_EQ(SaveEntry(app, form("ABC", "15/3/24")).outcome, SaveOutcome::Saved);
    EXPECT_FALSE(QFileInfo::exists(path("DORI6.EQY")) || QFileInfo(path("DORI6.EQY")).isSymLink());
    EXPECT_FALSE(QFileInfo(path("DORI3.EQY")).isSymLink());
    ASSERT_EQ(equities().size(), 1u);
    EXPECT_EQ(equities()[0].Code.trimmed(), "ABC");
    EXPECT_EQ(files::takeLinksReplaced(), QStringList{path("DORI3.EQY") + " (a link to " + path("DORI6.EQY") + ")"});
}

TEST_F(EntrySave, ASaveThroughTheUsersLinksWritesTheFilesTheyNameAndKeepsTheLinks)
{
    TestFolder synced;
    QDir(dir.path()).mkpath("ledgers");
    auto lay = [&] {
        vemo::testing::writeRecords(synced.file("trades.eqy"), std::vector<EqyRecord>{PortfolioFixture::buy("ZZZ", "20020301", 10)});
        vemo::testing::writeRecords(path("ledgers/b2.dat"), std::vector<BankTxRecord>{});
        for (const char* name : {"DORI3.EQY", "Bank3.b2"})
            QFile::remove(path(name));
        QFile::remove(path(files::LeftEmptyRecordName));  // as before the first save
        ASSERT_TRUE(QFile::link(synced.file("trades.eqy"), path("DORI3.EQY")));
        ASSERT_EQ(::symlink("ledgers/b2.dat", QFile::encodeName(path("Bank3.b2")).constData()), 0);
    };
    auto linksKept = [&] {
        EXPECT_EQ(QFile::symLinkTarget(path("DORI3.EQY")), synced.file("trades.eqy"));
        char text[256];
        const ssize_t n = ::readlink(QFile::encodeName(path("Bank3.b2")).constData(), text, sizeof text);
        EXPECT_EQ(QByteArray(text, std::max<ssize_t>(n, 0)), "ledgers/b2.dat");
    };
    auto files = [&] { return std::pair{synced.read("trades.eqy"), dir.read("ledgers/b2.dat")}; };
    lay();
    const auto before = files();
    QStringList steps;
    {
        IoSteps record;
        buy();
        ASSERT_EQ(SaveEntry(app, form("ABC", "15/3/24")).outcome, SaveOutcome::Saved);
        steps = IoSteps::steps;
    }
    linksKept();
    ASSERT_EQ(equities().size(), 2u);
    EXPECT_EQ(vemo::testing::readRecords<EqyRecord>(synced.file("trades.eqy"))[0].Code.trimmed(), "ABC");
    ASSERT_EQ(ledger("ledgers/b2.dat").size(), 1u);
    EXPECT_EQ(ledger("ledgers/b2.dat")[0].Debit, M("1250"));
    EXPECT_EQ(QDir(synced.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"trades.eqy"});
    const auto after = files();
    // With the data folder's record knowing the ledger the link names holding its first posting,
    // under the link's name: no loss (the program never knew it holding any before).
    ASSERT_EQ(steps.count("rename"), 3);
    EXPECT_TRUE(files::lossesIn(dir.path()).empty());
    EXPECT_TRUE(dir.read(files::LeftEmptyRecordName).contains("held Bank3.b2\n"));
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        {
            SCOPED_TRACE("fault");
            lay();
            prompter.clear();
            buy();
            SaveResult r;
            {
                IoSteps fail(n);
                r = SaveEntry(app, form("ABC", "15/3/24"));
            }
            (void)files::recoverCommit(dir.path(), {});
            linksKept();
            EXPECT_EQ(files(), r.outcome == SaveOutcome::Saved ? after : before);
            EXPECT_EQ(r.outcome == SaveOutcome::Saved, IoSteps::changeStands(steps[n - 1]));
        }
        {
            SCOPED_TRACE("stop");
            lay();
            buy();
            ASSERT_TRUE(diesAt("", n, [&] { (void)SaveEntry(app, form("ABC", "15/3/24")); }));
            EXPECT_NE(files::recoverCommit(dir.path(), {}).outcome, files::CommitRecovery::Outcome::Failed);
            linksKept();
            const auto now = files();
            EXPECT_TRUE(now == before || now == after);
            EXPECT_EQ(QDir(synced.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"trades.eqy"});
        }
    }
}

// A dividend with its reinvestment was once saved as two changes: a failure or a kill between
// them left the dividend without its purchase. Both are one change now: a failure at any step
// writes neither; a kill at any step leaves, after the next start, both or neither.
TEST_F(EntrySave, ADividendAndItsReinvestedPurchaseAreWrittenTogetherOrNotAtAll)
{
    vemo::testing::writeRecords(path("DORI3.EQY"), std::vector<EqyRecord>{PortfolioFixture::buy("ZZZ", "20020301", 10)});
    vemo::testing::writeRecords(path("DORI3.DIV"), std::vector<DivRecord>{});
    auto files = [&] { return std::pair{dir.read("DORI3.EQY"), dir.read("DORI3.DIV")}; };
    const auto before = files();
    auto reinvest = [&] {
        EntryForm f = reinvestment();
        f.detailsBlank = false;
        return SaveEntry(app, f);
    };
    QStringList steps;
    {
        IoSteps record;
        ASSERT_EQ(reinvest().outcome, SaveOutcome::Saved);
        steps = IoSteps::steps;
    }
    ASSERT_EQ(steps.count("rename"), 3);  // with the record noting the dividends file found empty
    ASSERT_EQ(dividends().size(), 1u);
    ASSERT_EQ(equities().size(), 2u);
    const auto after = files();
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        dir.write("DORI3.EQY", before.first);
        dir.write("DORI3.DIV", before.second);
        QFile::remove(path(files::LeftEmptyRecordName));  // as before the first save
        prompter.clear();
        if (IoSteps::changeStands(steps[n - 1])) {
            {
                IoSteps fail(n);
                EXPECT_EQ(reinvest().outcome, SaveOutcome::Saved);
            }
            EXPECT_EQ(files(), after);
            EXPECT_EQ(files::recoverCommit(dir.path(), {}).outcome, files::CommitRecovery::Outcome::AlreadyComplete);
        } else {
            {
                IoSteps fail(n);
                EXPECT_EQ(reinvest().outcome, SaveOutcome::NotWritten);
            }
            EXPECT_EQ(app.tran.TrType, "D");
            EXPECT_EQ(files(), before);
            ASSERT_EQ(prompter.messages().size(), 1);
            EXPECT_TRUE(prompter.messages()[0].endsWith("\nNo file has been changed."));
        }

        // Killed at that step instead: the next start finishes or undoes the change.
        dir.write("DORI3.EQY", before.first);
        dir.write("DORI3.DIV", before.second);
        QFile::remove(path(files::LeftEmptyRecordName));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            static int left;
            left = n;
            files::faultHook = [](const char*) {
                if (--left == 0)
                    _exit(0);
                return 0;
            };
            (void)reinvest();
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const files::CommitRecovery r = files::recoverCommit(dir.path(), {});
        EXPECT_NE(r.outcome, files::CommitRecovery::Outcome::Failed);
        const auto now = files();
        EXPECT_TRUE(now == before || now == after) << "a dividend without its purchase, or the reverse";
        // No work file left; the record with the change that put it there.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), now == after ? 3 : 2);
    }
}

// Two purchases of one code on one day were once told alike by the start that finished one of
// them: each is named with its units and price.
TEST_F(EntrySave, TwoEntriesOfOneDayAreToldApartByTheStartThatFinishesOne)
{
    QStringList told;
    for (const char* units : {"1000", "500"}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            files::faultHook = [](const char* step) { return std::strcmp(step, "rename") == 0 ? (_exit(0), 0) : 0; };
            buy(units);
            (void)SaveEntry(app, form("ABC", "15/3/24"));
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const files::CommitRecovery r = files::recoverCommit(dir.path(), {});
        ASSERT_EQ(r.outcome, files::CommitRecovery::Outcome::Completed);
        told << r.change;
    }
    EXPECT_EQ(told.join('|').toStdString(), "the Buy entry ABC of 15/03/2024, 1000 units at 1.25 saved|"
                                            "the Buy entry ABC of 15/03/2024, 500 units at 1.25 saved");
}

TEST_F(EntrySave, AFailedPostingWritesNeitherTheRecordNorThePosting)
{
    QDir(dir.path()).mkdir(QStringLiteral("Bank3.b2"));  // the ledger cannot be written
    app.tran.TrType = QStringLiteral("R");
    app.tran.PrRent = M("1200");
    const SaveResult r = SaveEntry(app, form("HOUSE", "15/3/24"));
    EXPECT_EQ(r.outcome, SaveOutcome::NotWritten);
    EXPECT_FALSE(r.written());
    EXPECT_FALSE(has(QStringLiteral("DORI3.PRO")));
    EXPECT_EQ(prompter.messages().size(), 1);  // the file error
}

TEST_F(EntrySave, FailedRecordWritesNothing)
{
    QDir(dir.path()).mkdir(QStringLiteral("DORI3.PRO"));
    app.tran.TrType = QStringLiteral("E");
    app.tran.DpExpense = M("75");
    EntryForm f = form("HOUSE", "15/3/24");
    f.category = QStringLiteral("Painting");
    const SaveResult r = SaveEntry(app, f);
    EXPECT_EQ(r.outcome, SaveOutcome::NotWritten);
    EXPECT_FALSE(r.written());
    EXPECT_FALSE(has(QStringLiteral("Bank3.b2")));
    EXPECT_EQ(app.tran.TrDetails, "Painting");
}

TEST_F(EntrySave, SaleIsHandedOverAfterItsChecks)
{
    app.tran.TrType = QStringLiteral("S");
    EXPECT_EQ(SaveEntry(app, form("ABC", "15/3/24")).outcome, SaveOutcome::Incomplete);
    app.tran.TrUnits = M("100");
    const SaveResult sale = SaveEntry(app, form("ABC", "15/3/24"));
    EXPECT_EQ(sale.outcome, SaveOutcome::SaleHandOver);
    EXPECT_EQ(sale.ymd, "20240315");  // what the mark-off is handed
    EXPECT_EQ(sale.account, 2);
    EXPECT_FALSE(has(QStringLiteral("DORI3.EQY")));
    EXPECT_EQ(app.tran.TrBankAc, "2");
    // no type chosen: nothing written, no message
    prompter.clear();
    app.tran.TrType.clear();
    EXPECT_EQ(SaveEntry(app, form("ABC", "15/3/24")).outcome, SaveOutcome::NothingToDo);
    EXPECT_TRUE(prompter.messages().isEmpty());
}

// A purchase saved through the user's link into a share (a stick, a synced folder), stopped at
// any step, and starts before the share is back: once, the first set the change's record aside
// as unusable with a plain OK, and the next, the share back, deleted the share file's kept old
// content, leaving the trade without its posting. Each start while the share is away leaves the
// record and every copy as they are; with the share back the trade and its posting are both
// there or neither.
TEST_F(EntrySave, ASaveThroughALinkIntoAShareAwayAtTheNextStartIsSettledWholeWhenItIsBack)
{
    TestFolder mounts;
    const QString share = QDir::cleanPath(mounts.file("stick"));
    const QString away = share + "-unplugged";
    auto lay = [&] {
        mounts.removeMade(away);
        mounts.removeMade(share);
        ASSERT_TRUE(QDir().mkpath(share));
        vemo::testing::writeRecords(share + "/DORI3.EQY", std::vector<EqyRecord>{PortfolioFixture::buy("ZZZ", "20020301", 10)});
        vemo::testing::writeRecords(path("Bank3.b2"), std::vector<BankTxRecord>{});
        QFile::remove(path("DORI3.EQY"));
        ASSERT_TRUE(QFile::link(share + "/DORI3.EQY", path("DORI3.EQY")));
        for (const QString& name : QDir(dir.path()).entryList({".*"}, QDir::Files | QDir::Hidden))
            QFile::remove(path(name));
    };
    auto files = [&] { return std::pair{mounts.read("stick/DORI3.EQY"), dir.read("Bank3.b2")}; };
    auto hidden = [](const QString& folder) {
        QStringList out = QDir(folder).entryList({".*"}, QDir::Files | QDir::Hidden);
        out.removeOne(files::FolderMarkName);
        out.removeOne(files::LeftEmptyRecordName);  // the folder's record, no work file of the change
        return out;
    };
    lay();
    const auto before = files();
    QStringList steps;
    {
        IoSteps record;
        buy();
        ASSERT_EQ(SaveEntry(app, form("ABC", "15/3/24")).outcome, SaveOutcome::Saved);
        steps = IoSteps::steps;
    }
    const auto after = files();
    ASSERT_EQ(equities().size(), 2u);
    ASSERT_EQ(ledger("Bank3.b2").size(), 1u);
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("stopped before step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        lay();
        buy();
        ASSERT_TRUE(diesAt("", n, [&] { (void)SaveEntry(app, form("ABC", "15/3/24")); }));
        const QStringList data = hidden(dir.path()), shared = hidden(share);
        const bool journal = data.contains(files::CommitJournalName);
        ASSERT_TRUE(QDir().rename(share, away));
        for (int start = 0; start < 2; ++start) {
            const files::CommitRecovery r = files::recoverCommit(dir.path(), {});
            EXPECT_EQ(r.outcome, journal ? files::CommitRecovery::Outcome::Failed : files::CommitRecovery::Outcome::Nothing);
            if (journal) {
                EXPECT_EQ(r.unreachable, QStringList{share});
                EXPECT_EQ(hidden(dir.path()), data);
            }
            EXPECT_EQ(hidden(away), shared);  // the share's kept old content among them
        }
        ASSERT_TRUE(QDir().rename(away, share));
        EXPECT_NE(files::recoverCommit(dir.path(), {}).outcome, files::CommitRecovery::Outcome::Failed);
        const auto now = files();
        EXPECT_TRUE(now == before || now == after);
        EXPECT_EQ(hidden(share), QStringList{});
        EXPECT_EQ(hidden(dir.path()), QStringList{});
        EXPECT_EQ(QFile::symLinkTarget(path("DORI3.EQY")), share + "/DORI3.EQY");
    }
}
