// The clearance run on a portfolio's files: its questions, periods, messages and summary, and
// what a failure leaves behind.
#include "yearend/ClearEndOfYear.h"
#include "yearend/ClearanceBuilders.h"
#include "reflists/BankLedger.h"
#include "support/BankFixtures.h"
#include "support/FolderReadings.h"
#include "support/IoFaults.h"
#include "support/LinkKinds.h"
#include "support/PortfolioFixture.h"
#include "support/ShownWhole.h"
#include "core/CommitRecovery.h"
#include <cerrno>
#include <deque>

namespace vemo {
namespace {

using namespace vemo::testing;

const QString NL = QStringLiteral("\r\n");

struct PeriodAnswer {
    bool cancel = false;
    bool all = false;
    QString from, to;
};
PeriodAnswer range(const char* from, const char* to) { return {false, false, from, to}; }
const PeriodAnswer All{false, true, {}, {}};
const PeriodAnswer Cancel{true, false, {}, {}};

// Every rename that would put a new file in place fails, as on a full disk.
struct RenameFails {
    RenameFails()
    {
        files::faultHook = [](const char* step) { return QByteArrayView(step) == "rename" ? ENOSPC : 0; };
    }
    ~RenameFails() { files::faultHook = nullptr; }
};

class ClearEndOfYearTest : public PortfolioFixture {
protected:
    std::deque<PeriodAnswer> periods;
    QList<int> modes;                            // ModeCode each time the dialog was shown
    QList<std::optional<OfferedPeriod>> offers;  // what it was offered
    bool menusHeldWhileAsked = true;

    ClearancePeriodDialog dialog = [this](App& a, const std::optional<OfferedPeriod>& offer) {
        modes << a.hand.ModeCode;
        offers << offer;
        menusHeldWhileAsked = menusHeldWhileAsked && !shell.menusEnabled;
        const PeriodAnswer p = periods.empty() ? All : periods.front();
        if (!periods.empty())
            periods.pop_front();
        if (p.cancel) {
            a.hand.ModeCode = ClearanceMode::Cancelled;
            return;
        }
        a.report.AllTrans = p.all;
        if (!p.all) {
            a.report.RangeFrom = p.from;
            a.report.RangeTo = p.to;
        }
    };

    ClearEndOfYearTest() { selectState(3, QStringLiteral("Family")); }

    std::optional<ClearanceCounts> run() { return ClearEndOfYear(app, dialog); }

    QStringList titles() const
    {
        QStringList out;
        for (const PromptRecord& r : prompter.shown)
            out << (r.kind == PromptRecord::Beep ? QStringLiteral("<beep>") : r.title);
        return out;
    }

    // A portfolio with something to clear in every file and one bank account.
    void everyFile()
    {
        writeRecords<EqyRecord>(path("DORI3.EQY"), {testing::buy("BHP", "20020301", 1000, 600, 5.25f, 5.00f),
                                                    sale("BHP", "20040115", 400, "20020301")});
        writeRecords<DivRecord>(path("DORI3.DIV"), {dividend("BHP", "20030701", 50), dividend("BHP", "20040701", 60)});
        writeRecords<DepRecord>(path("DORI3.DEP"), {dep("TD1", "20030701", "C", "detail", 10000),
                                                    dep("TD1", "20031231", "I", "detail", 0, 250, 10, 1)});
        writeRecords<ProRecord>(path("DORI3.PRO"), {pro("HOUSE", "20010301", "A", "Purchase", 300000, 0, 200000),
                                                    pro("HOUSE", "20020101", "R", "", 15600)});
        writeRecords<OptRecord>(path("DORI3.OPT"), {option("BHP", "20030801", "CB", "C1", 5, 0),
                                                    option("BHP", "20031001", "CS", "", 5, 0, "C1")});
        writeRecords<BankListRecord>(path("DORI3.BNK"), {slot("123-456", "Cheque", "Savings")});
        writeRecords<BankTxRecord>(path("Bank3.b1"), {posting("20030701", "Deposit", 0, 1000),
                                                      posting("20040315", "Cheque", 300, 0),
                                                      posting("20040710", "Interest", 0, 50)});
    }
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> out;
        for (const char* f : {"DORI3.EQY", "DORI3.DIV", "DORI3.DEP", "DORI3.PRO", "DORI3.OPT", "Bank3.b1"})
            out[QString::fromLatin1(f)] = dir.read(QString::fromLatin1(f));
        return out;
    }
};

// The dividends kept as a link into the backup's copy: the clearance replaced the link by name
// and its summary said nothing of it; it was told at some later SAVED notice, or never. The
// summary tells it, and the backup's copy stays as it was.
TEST_F(ClearEndOfYearTest, ALinkReplacedByNameIsToldInTheSummary)
{
    everyFile();
    TestFolder backup;
    const ProgramFoldersSet folders({app.settings.DataPath, backup.path()});
    const QByteArray kept = linkIntoCopy(dir, backup, "DORI3.DIV");
    prompter.answers = {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::No, MsgAnswer::No, MsgAnswer::No};
    periods = {range("20030701", "20040630")};
    const auto counts = run();
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ(counts->DivRemoved, 1);
    EXPECT_EQ(backup.read("DORI3.DIV"), kept);
    EXPECT_FALSE(QFileInfo(path("DORI3.DIV")).isSymLink());
    EXPECT_EQ(readRecords<DivRecord>(path("DORI3.DIV")).size(), 1u);
    const PromptRecord* summary = prompter.lastMessage();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->title, "End Of Year Clearance");
    EXPECT_EQ(vemo::testing::WholeText(*summary), ClearanceSummary("Family", *counts) + "\n\nA link stood in the place of a file written: "
                                 + path("DORI3.DIV") + " (a link to " + backup.file("DORI3.DIV")
                                 + "). It named a file the program keeps under another name, which is left as it "
                                   "was; the file written took the link's place.");
    EXPECT_TRUE(files::takeLinksReplaced().isEmpty());
}

TEST_F(ClearEndOfYearTest, WithoutAPortfolioItBeepsAndChangesNothing)
{
    everyFile();
    const auto before = snapshot();
    app.pf = CurrentPortfolio{};
    EXPECT_EQ(run(), std::nullopt);
    EXPECT_EQ(titles(), QStringList({"<beep>", "End of Year Clearance"}));
    EXPECT_EQ(prompter.lastMessage()->text, "A Portfolio must be selected");
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::Ok);
    EXPECT_TRUE(modes.isEmpty());
    EXPECT_TRUE(shell.menusEnabled);
    EXPECT_EQ(snapshot(), before);
}

// The trades were once cleared and the dividends not when the second rewrite failed: the two
// files of the equities section are put in place together, whatever step fails.
TEST_F(ClearEndOfYearTest, TheEquitiesSectionChangesBothFilesOrNeither)
{
    auto runEquities = [&] {
        prompter.clear();
        prompter.answers = {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::No, MsgAnswer::No, MsgAnswer::No};
        periods = {range("20030701", "20040630")};
        return run();
    };
    everyFile();
    QStringList steps;
    {
        IoSteps record;
        ASSERT_TRUE(runEquities().has_value());
        steps = IoSteps::steps;
    }
    ASSERT_EQ(steps.count("rename"), 2);
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        everyFile();
        const auto before = snapshot();
        if (IoSteps::changeStands(steps[n - 1])) {
            {
                IoSteps fail(n, EIO);
                EXPECT_TRUE(runEquities().has_value());
            }
            EXPECT_EQ(files::recoverCommit(dir.path(), {}).outcome, files::CommitRecovery::Outcome::AlreadyComplete);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 7);
            continue;
        }
        {
            IoSteps fail(n, EIO);
            EXPECT_EQ(runEquities(), std::nullopt);
        }
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(prompter.lastMessage()->title, "Error");
        EXPECT_TRUE(prompter.lastMessage()->text.endsWith("No file has been changed."))
            << prompter.lastMessage()->text.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 7);  // no work file left
    }
}

// The bank ledgers were rewritten one by one: a failure or a refusal at the second left the
// first cleared while the message said only the error. The ledgers of the section are put in
// place together, whatever step fails, and the failure says no file has been changed.
TEST_F(ClearEndOfYearTest, TheBankSectionChangesEveryLedgerOrNone)
{
    const auto twoAccounts = [this] {
        everyFile();
        writeRecords<BankListRecord>(path("DORI3.BNK"),
                                     {slot("123-456", "Cheque", "Savings"), slot("789-012", "Cash", "Trading")});
        writeRecords<BankTxRecord>(path("Bank3.b2"), {posting("20030801", "Deposit", 0, 200),
                                                      posting("20040801", "Interest", 0, 2)});
    };
    auto runBanks = [&] {
        prompter.clear();
        prompter.answers = {MsgAnswer::No, MsgAnswer::No, MsgAnswer::No, MsgAnswer::No, MsgAnswer::Yes};
        periods = {range("19510101", "20040630")};
        return run();
    };
    twoAccounts();
    const QStringList steps = IoSteps::recorded([&] {
        const auto counts = runBanks();
        ASSERT_TRUE(counts.has_value());
        EXPECT_EQ(counts->BankRemoved, 3);  // two postings of account 1, one of account 2
    });
    ASSERT_EQ(steps.count("rename"), 2);
    for (int n = 1; n <= steps.size(); ++n) {
        if (IoSteps::changeStands(steps[n - 1]))
            continue;
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        twoAccounts();
        const QByteArray b1 = dir.read("Bank3.b1"), b2 = dir.read("Bank3.b2");
        {
            IoSteps fail(n, EIO);
            EXPECT_EQ(runBanks(), std::nullopt);
        }
        EXPECT_EQ(dir.read("Bank3.b1"), b1);
        EXPECT_EQ(dir.read("Bank3.b2"), b2);
        EXPECT_EQ(prompter.lastMessage()->title, "Error");
        EXPECT_TRUE(prompter.lastMessage()->text.endsWith("No file has been changed."))
            << prompter.lastMessage()->text.toStdString();
        EXPECT_FALSE(prompter.messages().join("|").contains("completed"));
    }
}

// Each bank account of the list read the data folder again when its ledger was not there as
// written (200 accounts, few with a ledger): the clearance reads it once, whatever the folder
// holds.
TEST_F(ClearEndOfYearTest, EverySectionTogetherReadsTheDataFolderOnce)
{
    app.settings.BankON = true;
    app.settings.Banks = 200;
    for (const int others : {10, 300}) {
        SCOPED_TRACE(others);
        everyFile();
        std::vector<BankListRecord> accounts;
        for (int k = 1; k <= 200; ++k)
            accounts.push_back(slot(QStringLiteral("062-%1").arg(k).toLatin1().constData(), "Cheque", "Account"));
        writeRecords<BankListRecord>(path("DORI3.BNK"), accounts);
        writeRecords<BankTxRecord>(path("bank3.b7"), {posting("20030801", "Deposit", 0, 200)});
        for (int i = 1; i <= others; ++i)
            dir.write(QStringLiteral("Bank4.b%1").arg(i), QByteArray(64, ' '));
        prompter.clear();
        periods = {range("19510101", "20040630"), range("19510101", "20040630"), range("19510101", "20040630"),
                   range("19510101", "20040630")};
        vemo::testing::FolderReadings readings;
        const auto counts = run();
        ASSERT_TRUE(counts.has_value());
        EXPECT_EQ(counts->BankRemoved, 3);  // two postings of account 1, one of account 7
        EXPECT_EQ(readings.of(dir.path()), 1);
    }
}

TEST_F(ClearEndOfYearTest, NoToEveryQuestionTouchesNothingAndSumsUpNothing)
{
    everyFile();
    const auto before = snapshot();
    prompter.answers = {MsgAnswer::No, MsgAnswer::No, MsgAnswer::No, MsgAnswer::No, MsgAnswer::No};
    ASSERT_TRUE(run().has_value());
    EXPECT_EQ(titles(), QStringList({"EQUITIES", "DEPOSITS", "PROPERTY", "OPTIONS", "BANK ACCOUNTS",
                                     "End Of Year Clearance"}));
    EXPECT_EQ(prompter.lastMessage()->text,
              "Portfolio Clearance for Family completed" + NL + "Transactions Removed :-" + NL + "\tTrading\t 0" + NL
                  + "\tDividend\t 0" + NL + "\tOption\t 0" + NL + "\tDeposit\t 0" + NL + "\tProperty\t 0" + NL
                  + "\tBank Accounts\t 0" + NL);
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::Ok);
    EXPECT_TRUE(modes.isEmpty());
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(shell.menusEnabled);
}

TEST_F(ClearEndOfYearTest, EachQuestionNamesThePortfolioAndOffersYesNoCancel)
{
    everyFile();
    prompter.answers = {MsgAnswer::No, MsgAnswer::No, MsgAnswer::No, MsgAnswer::No, MsgAnswer::No};
    run();
    const PromptRecord& q = prompter.shown.at(0);
    EXPECT_EQ(q.text, "END OF FINANCIAL YEAR CLEARANCE for Family" + NL + NL + "EQUITIES" + NL
                          + "Clearance for Equities can be by range of dates " + NL
                          + "Removes SALES and DIVIDEND transactions from the Portfolio." + NL
                          + "All BUY transactions with a current holding balance are retained " + NL + NL
                          + "For your own records and for tax purposes make sure you have a printed copy of "
                            "transactions for the period before proceeding." + NL
                          + "We also suggest that you make a backup of the portfolio on diskette." + NL + NL
                          + "Proceed with EQUITY clearance ?");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(prompter.shown.at(i).buttons, MsgButtons::YesNoCancelDefaultCancel);  // Enter removes nothing
        EXPECT_EQ(prompter.shown.at(i).icon, MsgIcon::None);
    }
    EXPECT_TRUE(prompter.shown.at(4).text.endsWith(NL + NL + " Proceed with BANK clearance ?"));
}

// Files as an earlier version wrote them: 10,000 placed in TD1 posted to the bank as money in.
// The deposits and bank sections removed the record and the posting that tell it apart, after
// which a withdrawal put the 10,000 into the bank a second time. The clearance turns them
// first, or leaves those two sections out.
TEST_F(ClearEndOfYearTest, DepositsPostedTheEarlierWayAreTurnedBeforeTheyAreCleared)
{
    for (const MsgAnswer turn : {MsgAnswer::No, MsgAnswer::Yes}) {
        SCOPED_TRACE(turn == MsgAnswer::Yes ? "turned" : "kept");
        everyFile();
        writeRecords<DepRecord>(path("DORI3.DEP"), {dep("TD1", "20030705", "C", "", 10000)});
        writeRecords<BankTxRecord>(path("Bank3.b1"), {posting("20030701", "Deposit", 0, 20000),
                                                      posting("20030705", "TD1 Deposit  ", 0, 10000)});
        const auto before = snapshot();
        prompter.clear();
        prompter.answers = {turn};
        periods = {range("20030701", "20040630"), range("20030701", "20040630"), All, range("19510101", "20040630")};
        const auto counts = run();
        ASSERT_TRUE(counts.has_value());
        ASSERT_GE(prompter.shown.size(), 1);
        EXPECT_EQ(prompter.shown[0].title, "Deposits Posted The Earlier Way");
        EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::YesNoCancel);
        EXPECT_TRUE(prompter.shown[0].text.contains("TD1 placed 10,000.00 on 05/07/2003, bank account 1"));
        const auto bank = readRecords<BankTxRecord>(path("Bank3.b1"));
        if (turn == MsgAnswer::No) {
            // Asked about the equities, property and options only; the deposit and the bank
            // as they were.
            EXPECT_EQ(modes, QList<int>({166, 167}));
            EXPECT_EQ(dir.read("DORI3.DEP"), before["DORI3.DEP"]);
            EXPECT_EQ(dir.read("Bank3.b1"), before["Bank3.b1"]);
            EXPECT_EQ(counts->DepRemoved, 0);
            EXPECT_EQ(counts->BankRemoved, 0);
        } else {
            // Turned, then cleared: 20,000 - 10,000 carried in the bank, 10,000 in TD1.
            ASSERT_EQ(bank.size(), 1u);
            EXPECT_EQ(LedgerBalance(bank), money(10000));
            const auto deps = readRecords<DepRecord>(path("DORI3.DEP"));
            ASSERT_EQ(deps.size(), 1u);
            EXPECT_EQ(deps[0].DepAmount, money(10000));
        }
        modes.clear();
    }
}

TEST_F(ClearEndOfYearTest, YesToEverySectionClearsEachFileAndCountsWhatWent)
{
    everyFile();
    periods = {range("20030701", "20040630"), range("20030701", "20040630"), All, range("19510101", "20040630")};
    const auto counts = run();
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ(modes, QList<int>({166, 169, 167, 168}));
    EXPECT_TRUE(menusHeldWhileAsked);
    EXPECT_TRUE(shell.menusEnabled);
    EXPECT_EQ(app.hand.ModeCode, 0);
    EXPECT_EQ(app.hand.PickNo, 0);

    const auto eqy = readRecords<EqyRecord>(path("DORI3.EQY"));
    ASSERT_EQ(eqy.size(), 1u);
    EXPECT_EQ(eqy[0].Units, money(600));
    EXPECT_EQ(readRecords<DivRecord>(path("DORI3.DIV")).size(), 1u);
    const auto dep = readRecords<DepRecord>(path("DORI3.DEP"));
    ASSERT_EQ(dep.size(), 1u);
    EXPECT_EQ(dep[0].DepAmount, money(10239));
    EXPECT_EQ(dep[0].TranDate.trimmed(), "20040630");
    const auto pro = readRecords<ProRecord>(path("DORI3.PRO"));
    ASSERT_EQ(pro.size(), 1u);
    EXPECT_EQ(pro[0].PurchasePrice, money(300000));
    EXPECT_TRUE(readRecords<OptRecord>(path("DORI3.OPT")).empty());
    const auto bank = readRecords<BankTxRecord>(path("Bank3.b1"));
    ASSERT_EQ(bank.size(), 2u);
    EXPECT_EQ(bank[0].Particulars.trimmed(), "Balance Forward");
    EXPECT_EQ(bank[0].TranDate.trimmed(), "20040630");
    EXPECT_EQ(bank[0].Credit, money(700));
    EXPECT_EQ(bank[1].TranDate.trimmed(), "20040710");

    EXPECT_EQ(counts->EqyRemoved, 1);
    EXPECT_EQ(counts->DivRemoved, 1);
    EXPECT_EQ(counts->DepRemoved, 2);
    EXPECT_EQ(counts->ProRemoved, 2);
    EXPECT_EQ(counts->OptRemoved, 2);
    EXPECT_EQ(counts->BankRemoved, 2);
    EXPECT_TRUE(prompter.lastMessage()->text.contains("\tTrading\t 1" + NL + "\tDividend\t 1" + NL + "\tOption\t 2" + NL
                                                      + "\tDeposit\t 2" + NL + "\tProperty\t 2" + NL
                                                      + "\tBank Accounts\t 2" + NL));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 7);
}

TEST_F(ClearEndOfYearTest, DepositsAreOfferedTheLastPeriodAgain)
{
    everyFile();
    prompter.answers = {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Cancel};
    periods = {range("20030701", "20040630"), All};
    run();
    ASSERT_EQ(offers.size(), 2);
    EXPECT_FALSE(offers[0].has_value());
    ASSERT_TRUE(offers[1].has_value());
    EXPECT_EQ(offers[1]->start, "1/7/03");
    EXPECT_EQ(offers[1]->finish, "30/6/04");
}

TEST_F(ClearEndOfYearTest, CancelEndsTheRunWhereItIsAndKeepsWhatWasDone)
{
    struct Case {
        const char* name;
        std::deque<MsgAnswer> answers;
        std::deque<PeriodAnswer> periods;
        bool equitiesCleared;
        bool depositsCleared;
    };
    const Case cases[] = {
        {"cancel at the first question", {MsgAnswer::Cancel}, {}, false, false},
        {"cancel in the first period dialog", {MsgAnswer::Yes}, {Cancel}, false, false},
        {"cancel at the third question", {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Cancel},
         {range("20030701", "20040630"), range("20030701", "20040630")}, true, true},
        {"cancel in the bank dialog",
         {MsgAnswer::No, MsgAnswer::No, MsgAnswer::No, MsgAnswer::No, MsgAnswer::Yes}, {Cancel}, false, false},
    };
    for (const Case& c : cases) {
        everyFile();
        const auto before = snapshot();
        prompter.clear();
        prompter.answers = c.answers;
        periods = c.periods;
        EXPECT_EQ(run(), std::nullopt) << c.name;
        EXPECT_NE(prompter.lastMessage()->title, "End Of Year Clearance") << c.name;
        EXPECT_TRUE(shell.menusEnabled) << c.name;
        EXPECT_EQ(app.hand.ModeCode, 0) << c.name;
        const auto after = snapshot();
        EXPECT_EQ(after["DORI3.EQY"] != before["DORI3.EQY"], c.equitiesCleared) << c.name;
        EXPECT_EQ(after["DORI3.DEP"] != before["DORI3.DEP"], c.depositsCleared) << c.name;
        EXPECT_EQ(after["DORI3.PRO"], before["DORI3.PRO"]) << c.name;
        EXPECT_EQ(after["DORI3.OPT"], before["DORI3.OPT"]) << c.name;
        EXPECT_EQ(after["Bank3.b1"], before["Bank3.b1"]) << c.name;
    }
}

TEST_F(ClearEndOfYearTest, MissingFilesAreNeverAskedAboutAndEmptyOnesAreSaidSo)
{
    writeRecords<EqyRecord>(path("DORI3.EQY"), {});
    writeRecords<DepRecord>(path("DORI3.DEP"), {});
    writeRecords<OptRecord>(path("DORI3.OPT"), {});
    periods = {All, All, All};
    const auto counts = run();
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ(titles(), QStringList({"EQUITIES", "Trading Transactions", "DEPOSITS", "I.B.Deposit Transactions",
                                     "OPTIONS", "Option Transactions", "End Of Year Clearance"}));
    const QStringList m = prompter.messages();
    EXPECT_EQ(m[1], " No Trading data on file for  Family");
    EXPECT_EQ(m[3], " No Deposit data on file for  Family");
    EXPECT_EQ(m[5], " No Options data on file for  Family");
    EXPECT_FALSE(has("DORI3.DIV"));
    EXPECT_FALSE(has("DORI3.PRO"));
}

TEST_F(ClearEndOfYearTest, AllTransactionsEmptiesTheDividendFileAndCountsItsRecords)
{
    writeRecords<DivRecord>(path("DORI3.DIV"), {dividend("BHP", "20030701", 50), dividend("NAB", "19990701", 60),
                                                dividend("NAB", "20100701", 70)});
    prompter.answers = {MsgAnswer::Yes};
    periods = {All};
    const auto counts = run();
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ(counts->DivRemoved, 3);
    EXPECT_TRUE(has("DORI3.DIV"));
    EXPECT_EQ(sizeOf("DORI3.DIV"), 0);
}

TEST_F(ClearEndOfYearTest, BankSectionSkipsTheSharedListAndAccountsNotInUse)
{
    everyFile();
    writeRecords<BankListRecord>(path("DORI3.BNK"), {slot("1", "", ""), slot("", "", ""), slot("3", "", "")});
    for (const char* f : {"Bank3.b2", "Bank3.b3"})
        writeRecords<BankTxRecord>(path(QString::fromLatin1(f)), {posting("20030701", "Deposit", 0, 10)});
    const QByteArray b2 = dir.read("Bank3.b2"), b3 = dir.read("Bank3.b3");
    app.settings.Banks = 2;  // account 3 is beyond the accounts in use
    prompter.answers = {MsgAnswer::No, MsgAnswer::No, MsgAnswer::No, MsgAnswer::No, MsgAnswer::Yes};
    periods = {range("19510101", "20040630")};
    auto counts = run();
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ(counts->BankRemoved, 2);
    EXPECT_EQ(dir.read("Bank3.b2"), b2);
    EXPECT_EQ(dir.read("Bank3.b3"), b3);

    prompter.clear();
    app.settings.LimitBanks = true;
    prompter.answers = {MsgAnswer::No, MsgAnswer::No, MsgAnswer::No, MsgAnswer::No};
    counts = run();
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ(titles(), QStringList({"EQUITIES", "DEPOSITS", "PROPERTY", "OPTIONS", "End Of Year Clearance"}));
}

TEST_F(ClearEndOfYearTest, AFailedRewriteLeavesTheFileAsItWasAndEndsWithoutSummary)
{
    // Each file in turn fails at the rename that would put its new content in place.
    struct Case {
        const char* file;
        std::deque<MsgAnswer> answers;
    };
    const Case cases[] = {
        {"DORI3.EQY", {MsgAnswer::Yes}},
        {"DORI3.DEP", {MsgAnswer::No, MsgAnswer::Yes}},
        {"DORI3.PRO", {MsgAnswer::No, MsgAnswer::No, MsgAnswer::Yes}},
        {"DORI3.OPT", {MsgAnswer::No, MsgAnswer::No, MsgAnswer::No, MsgAnswer::Yes}},
        {"Bank3.b1", {MsgAnswer::No, MsgAnswer::No, MsgAnswer::No, MsgAnswer::No, MsgAnswer::Yes}},
    };
    for (const Case& c : cases) {
        everyFile();
        const auto before = snapshot();
        prompter.clear();
        prompter.answers = c.answers;
        periods = {range("20030701", "20040630")};
        {
            const RenameFails fails;
            EXPECT_EQ(run(), std::nullopt) << c.file;
        }
        EXPECT_EQ(snapshot(), before) << c.file;
        EXPECT_EQ(prompter.lastMessage()->title, "Error") << c.file;
        EXPECT_TRUE(shell.menusEnabled) << c.file;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 7) << c.file;  // no temporary file left
    }
}

TEST_F(ClearEndOfYearTest, AFileOfPartialLengthIsRefusedBeforeAnythingIsWritten)
{
    everyFile();
    dir.write("DORI3.EQY", dir.read("DORI3.EQY") + "abc");
    const auto before = snapshot();
    periods = {All};
    EXPECT_EQ(run(), std::nullopt);
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ClearEndOfYearTest, AFigureTooLargeForItsFieldEndsTheRunWithTheFileAsItWas)
{
    writeRecords<EqyRecord>(path("DORI3.EQY"), {testing::buy("BIG", "20020101", 1e14, 9e13, 1e6f, 1e6f),
                                                sale("BIG", "20040101", 1e13, "20020101")});
    const QByteArray before = dir.read("DORI3.EQY");
    periods = {range("20030701", "20040630")};
    EXPECT_EQ(run(), std::nullopt);
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    EXPECT_TRUE(prompter.lastMessage()->text.contains("Overflow"));
    EXPECT_EQ(dir.read("DORI3.EQY"), before);
}

} // namespace
} // namespace vemo
