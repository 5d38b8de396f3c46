// A duplicate made into a slot whose files were kept (its name removed in the portfolio list,
// No answered to deleting its files): the copy's Portfolio Value and, where one bank list
// serves every portfolio, its banks, each worked by hand before and after.
#include "reports/Valuation.h"
#include "core/LeftEmpty.h"
#include "entry/EarlierDeposits.h"
#include "portfolio/AsxCodeList.h"
#include "portfolio/Duplicate.h"
#include "portfolio/PortfolioList.h"
#include "reflists/BankLedger.h"
#include "yearend/ClearEndOfYear.h"
#include "core/CommitRecovery.h"
#include "core/WindowNames.h"
#include "reports/PositionBuilderFixture.h"
#include "support/BankFixtures.h"
#include "support/DepositClearance.h"
#include "support/EarlierFiles.h"
#include "support/IoFaults.h"
#include "support/Stops.h"
#include <QFile>
#include <deque>

using namespace vemo;
using vemo::testing::earlierDep;
using vemo::testing::earlierLine;

namespace {

class DuplicateFigures : public PositionBuilderFixture {
protected:
    DuplicateFigures()
    {
        app.settings.SysPath = app.settings.DataPath;
        app.settings.BankON = true;
        app.settings.Banks = 10;
        writeRegister({{3, QStringLiteral("Family")}});  // slot 7 free: its name was removed
        write(AsxCodesFile, std::vector<AsxRecord>{vemo::testing::asx("XYZ", "XYZ Ltd")});
        // 1,000 XYZ at 3.00: 3,000.
        write(QStringLiteral("DORI3.EQY"),
              std::vector<EqyRecord>{vemo::testing::eqyRow("XYZ", "20030701", "B", 1000, 1000, 2500, 2.5f)});
        writeValues(QStringLiteral("05JUL04.mv"), "XYZ,3.00\r\n");
        shell.procedure = [this](const QString& name) {
            if (name == Win::TurnRemovedDeposits)
                TurnRemovedPortfolioDeposits(app);
            else if (name == Win::TurnSourceDeposits)
                TurnSourceDepositsBeforeCopy(app);
            else
                return false;
            return true;
        };
    }

    // Portfolio 3 duplicated into slot 7, the questions answered with `answers`, the window of
    // deposit questions with `windows`: whether the copy was made.
    bool duplicate(std::deque<MsgAnswer> answers, std::deque<std::optional<ScriptedPrompter::TableAnswers>> windows = {})
    {
        selectState(3, QStringLiteral("Family"));
        prompter.clear();
        prompter.answers = std::move(answers);
        prompter.tables = std::move(windows);
        (void)DuplicatePortfolio(app, QStringLiteral("7"));
        return prompter.messages().contains(QStringLiteral("Portfolio Duplicated"));
    }

    // Portfolio n selected, as in a new run; the messages after any window answered `answers`.
    void select(int n, std::deque<MsgAnswer> answers = {})
    {
        selectState(n, n == 3 ? QStringLiteral("Family") : QStringLiteral("Family (COPY)"));
        prompter.clear();
        prompter.answers = std::move(answers);
        app.hand.EarlierDepositsTold.clear();
        app.hand.EarlierDepositsClean.clear();
        OfferToTurnEarlierDepositPostings(app);
    }

    // Slot 7 without a file.
    void emptySlot()
    {
        for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("DORI7.*")}, QDir::Files | QDir::System))
            QFile::remove(path(name));
    }

    // This version's clearance of the selected portfolio: the equities left out, the deposits
    // and the bank accounts to 30 June 2005.
    bool clear() { return vemo::testing::ClearDepositsAndBanks(app, prompter).has_value(); }

    QString balance(const QString& ledger) const
    {
        std::vector<BankTxRecord> lines;
        ReadBankLedger(path(ledger), lines);
        return FormatMoney(LedgerBalance(lines), QStringLiteral("0.00"));
    }
    QString shared() const { return balance(QStringLiteral("Bank1.Dat")); }

    // The valuation of the selected portfolio: its Portfolio Value; `types` takes the account
    // types of its bank rows.
    QString value(QStringList* types = nullptr)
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
        QString total = QStringLiteral("(none)");
        bool banks = false;
        for (int row = 1; row <= s.maxRow(); ++row) {
            const QString c2 = s.textRC(row, 2);
            if (c2 == QLatin1String("Bank Accounts"))
                banks = s.textRC(row, 1).isEmpty();  // the section's heading; its total ends it
            else if (banks && types && !c2.isEmpty() && c2 != QLatin1String("Account Type"))
                *types << c2 + QLatin1Char(' ') + s.textRC(row, 8);
            if (c2 == QLatin1String("Portfolio Value"))
                total = s.textRC(row, 8);
        }
        return total;
    }
};

} // namespace

// Each portfolio keeps its own bank list. Portfolio 3 holds 1,000 XYZ (3,000), account 1 of
// 20,000 (its account 2 closed: the row blanked, the ledger deleted) and TD1 of 5,000, placed
// from no bank. Slot 7 kept its former portfolio's list (two accounts) and ledgers (9,000 and
// 17,000) and its holder reference numbers. The copy took 3's list and ledger 1 over 7's and
// left ledger 2: its account 2, blank in 3's list, counted as "a/c type unknown" 17,000, and the
// copy was valued 45,000.00 where its source is valued 28,000.00.
TEST_F(DuplicateFigures, ACopyCountedTheBankFilesItsSlotKept)
{
    write(QStringLiteral("DORI3.BNK"), std::vector<BankListRecord>{vemo::testing::slot("06 1", "Everyday", "Cheque"),
                                                                  vemo::testing::slot("", "", "")});
    vemo::testing::writeBytes(path("Bank3.b1"), earlierLine("20030701", "Pay", "0", "20000"));
    vemo::testing::writeBytes(path("DORI3.DEP"), earlierDep("TD1", "20040115", "C", "Term", "5000"));
    write(QStringLiteral("DORI7.BNK"), std::vector<BankListRecord>{vemo::testing::slot("07 1", "Former", "Cheque"),
                                                                  vemo::testing::slot("07 2", "Saver", "Savings")});
    vemo::testing::writeBytes(path("Bank7.b1"), earlierLine("20030701", "Pay", "0", "9000"));
    vemo::testing::writeBytes(path("Bank7.b2"), earlierLine("20030701", "Pay", "0", "17000"));
    vemo::testing::writeBytes(path("DORI7.SRN"), QByteArray(48, ' '));

    QStringList types;
    EXPECT_EQ(value(&types), "28000.00");  // 3,000 + 20,000 + 5,000
    EXPECT_EQ(types, QStringList{"Cheque 20000.00"});

    ASSERT_TRUE(duplicate({MsgAnswer::Yes, MsgAnswer::Yes}));
    // The question named the slot's ledger 2 and its holder numbers, which go.
    const QString ask = prompter.shown[0].text + QLatin1Char('\n') + prompter.shown[0].detail;
    for (const char* name : {"DORI7.BNK", "Bank7.b1", "Bank7.b2", "DORI7.SRN"})
        EXPECT_TRUE(ask.contains(QDir::toNativeSeparators(path(name)))) << name;
    EXPECT_FALSE(has("Bank7.b2"));
    EXPECT_FALSE(has("DORI7.SRN"));

    selectState(7, QStringLiteral("Family (COPY)"));
    types.clear();
    EXPECT_EQ(value(&types), "28000.00");  // as its source: 3,000 + 20,000 + 5,000, no 17,000 of the former
    EXPECT_EQ(types, QStringList{"Cheque 20000.00"});  // no "a/c type unknown"
}

// One bank list serves every portfolio. Slot 7's former portfolio placed TD1, 10,000, from
// account 1 on 15/01/2004 in an earlier version, which posted it as money into the bank: the
// shared account stands at 30,000.00 (20,000 + 10,000) where it holds 10,000.00 (20,000 -
// 10,000). Deleting 7's files now turns that posting; duplicating 3 over them left it counting
// the earlier way for ever. It is turned in the duplicate's change, asked where the files cannot
// tell (its line folded into a Balance Forward); Cancel there duplicates nothing.
TEST_F(DuplicateFigures, ACopyOverASlotsEarlierDepositsOnASharedListLeftTheirPostingsCounting)
{
    app.settings.LimitBanks = true;
    const QByteArray former = earlierDep("TD1", "20040115", "C", "Term", "10000");
    for (const auto& shape : vemo::testing::sharedListShapes()) {
        SCOPED_TRACE(shape.name);
        writeRegister({{3, QStringLiteral("Family")}});
        emptySlot();
        vemo::testing::writeBytes(path("DORI7.DEP"), former);
        vemo::testing::writeBytes(path("Bank1.Dat"), shape.ledger);
        EXPECT_EQ(shared(), "30000.00");  // 20,000 + 10,000: TD1's placement as money in

        EXPECT_EQ(duplicate({MsgAnswer::Yes, MsgAnswer::Yes}, shape.windows), shape.made);
        EXPECT_EQ(prompter.tablesShown.size(), shape.windows.size());
        // Made: as this version's own entry's portfolio replaced leaves it, 20,000 - 10,000.
        EXPECT_EQ(shared(), shape.made ? "10000.00" : "30000.00");
        // Portfolio 3 has no deposits: the copy has none; cancelled, the slot is as it was.
        EXPECT_EQ(has("DORI7.DEP"), !shape.made);
        if (!shape.made) {
            EXPECT_EQ(dir.read("DORI7.DEP"), former);
            EXPECT_EQ(readRegister()[6].PortName.trimmed(), "");
            EXPECT_FALSE(has("DORI7.EQY"));
        }
        // Nothing is left to turn: the copy selected asks nothing, and the bank stays.
        if (shape.made) {
            select(7);
            EXPECT_TRUE(prompter.shown.isEmpty());
            EXPECT_EQ(shared(), "10000.00");
        }
    }

    // Answered, the answers were kept with the copy unseen. The question after the window shows
    // what they turn; Cancel there duplicates nothing.
    writeRegister({{3, QStringLiteral("Family")}});
    emptySlot();
    vemo::testing::writeBytes(path("DORI7.DEP"), former);
    vemo::testing::writeBytes(path("Bank1.Dat"), earlierLine("20040630", "BALANCE Fwd", "0", "30000"));
    EXPECT_FALSE(duplicate({MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Cancel},
                           {ScriptedPrompter::TableAnswers{{0, {"1"}}}}));
    ASSERT_EQ(prompter.messages().size(), 3);
    EXPECT_TRUE(prompter.messages()[2].contains("Bank account 1: 30,000.00 now, 10,000.00 after\n"))
        << prompter.messages()[2].toStdString();
    EXPECT_EQ(dir.read("DORI7.DEP"), former);
    EXPECT_EQ(shared(), "30000.00");
}

// Stopped or failed at any step of that duplicate (the line kept): once the next start has run,
// the slot and the shared bank are as they were (30,000.00), or the copy is whole and the bank
// turned with it (10,000.00), never one without the other.
TEST_F(DuplicateFigures, StoppedOrFailedAtAnyStepTheBankIsTurnedWithTheCopyOrNot)
{
    app.settings.LimitBanks = true;
    const QByteArray former = earlierDep("TD1", "20040115", "C", "Term", "10000");
    dir.write("JUV.ini", "[Portfolio]\r\nLastPF=3\r\n");
    const QByteArray reg = dir.read("PFHEAD.JUV"), juv = dir.read("JUV.ini");
    auto formerSlot = [&] {
        emptySlot();
        QFile::remove(path(files::LeftEmptyRecordName));  // as a folder no copy has left empty files in
        dir.write("JUV.ini", juv);
        vemo::testing::writeBytes(path("DORI7.DEP"), former);
        vemo::testing::writeBytes(path("Bank1.Dat"), earlierLine("20030701", "Pay", "0", "20000")
                                                         + earlierLine("20040115", "TD1 Deposit  ", "0", "10000"));
        dir.write("PFHEAD.JUV", reg);
    };
    auto slotIs = [&](bool made) {
        EXPECT_EQ(readRegister()[6].PortName.trimmed(), made ? "Family (COPY)" : "");
        EXPECT_EQ(has("DORI7.EQY"), made);
        EXPECT_EQ(has("DORI7.DEP"), !made);
        EXPECT_EQ(shared(), made ? "10000.00" : "30000.00");  // 20,000 - 10,000, or 20,000 + 10,000
    };
    formerSlot();
    const QStringList steps = IoSteps::recorded([this] { ASSERT_TRUE(duplicate({MsgAnswer::Yes, MsgAnswer::Yes})); });
    slotIs(true);
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        {
            SCOPED_TRACE("stop");
            formerSlot();
            ASSERT_TRUE(diesAt("", n, [this] { (void)duplicate({MsgAnswer::Yes, MsgAnswer::Yes}); }));
            EXPECT_NE(files::recoverCommit(app.settings.DataPath, {}).outcome, files::CommitRecovery::Outcome::Failed);
            slotIs(has("DORI7.EQY"));
        }
        {
            SCOPED_TRACE("fault");
            formerSlot();
            bool made = false;
            {
                IoSteps fail(n);
                made = duplicate({MsgAnswer::Yes, MsgAnswer::Yes});
            }
            (void)files::recoverCommit(app.settings.DataPath, {});
            EXPECT_EQ(made, IoSteps::changeStands(steps[n - 1]));
            slotIs(made);
        }
    }
}

// The copy of an earlier version's entries on a shared list carried them as they stand, and took
// the source's postings for its own as well: portfolio 3's TD1 (10,000 placed from account 1,
// posted as money in: 30,000.00 where 10,000.00 is held) was no longer its own beyond doubt and
// was asked about, and one answered for the copy too was turned twice (-10,000.00). The source's
// is turned once, with the copy, and the copy's entry is the turned one: nothing to ask or turn.
TEST_F(DuplicateFigures, ACopyOnASharedListTookItsSourcesEarlierPostingsForItsOwn)
{
    app.settings.LimitBanks = true;
    QByteArray answered = earlierDep("TD1", "20040115", "C", "Term", "10000");
    answered.replace(85, 4, "1  E");  // answered: posted to account 1 by the earlier rule
    const struct {
        const char* name;
        QByteArray deposits, ledger;
    } shapes[] = {
        {"unmarked, its line kept", earlierDep("TD1", "20040115", "C", "Term", "10000"),
         earlierLine("20030701", "Pay", "0", "20000") + earlierLine("20040115", "TD1 Deposit  ", "0", "10000")},
        {"answered, its line folded", answered, earlierLine("20040630", "BALANCE Fwd", "0", "30000")},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        writeRegister({{3, QStringLiteral("Family")}});
        emptySlot();
        vemo::testing::writeBytes(path("DORI3.DEP"), shape.deposits);
        vemo::testing::writeBytes(path("Bank1.Dat"), shape.ledger);
        EXPECT_EQ(shared(), "30000.00");  // 20,000 + 10,000

        // The source's entry is its own beyond doubt: named, and turned with the copy, on Yes.
        ASSERT_TRUE(duplicate({MsgAnswer::Yes, MsgAnswer::Yes}));
        EXPECT_TRUE(prompter.tablesShown.isEmpty());
        EXPECT_EQ(dir.read("DORI7.DEP").size(), 96);
        EXPECT_EQ(shared(), "10000.00");  // 30,000 - 2 x 10,000
        select(3, {MsgAnswer::Yes});
        EXPECT_TRUE(prompter.shown.isEmpty());
        EXPECT_EQ(shared(), "10000.00");
        // The copy's posted nothing: nothing to ask or turn, whatever the answers.
        select(7, {MsgAnswer::Yes, MsgAnswer::Yes});
        EXPECT_TRUE(prompter.shown.isEmpty());
        EXPECT_EQ(shared(), "10000.00");
        // Its deposit holds what the source's does: 10,000.
        std::vector<DepRecord> copy;
        ASSERT_FALSE(RecordFile<DepRecord>(path("DORI7.DEP")).readAll(copy));
        ASSERT_EQ(copy.size(), 1u);
        EXPECT_EQ(DepositHeldChange(copy[0]), Money::fromInt(10000));
        EXPECT_EQ(dir.read("DORI7.DEP"), dir.read("DORI3.DEP"));  // turned this version's way, as its source
    }
}

// A link in the slot's deposits file's place, to portfolio 5's deposits: its entries are 5's,
// which stay. Replacing or deleting slot 7's files turned them with the link (or asked about them,
// as entries another entry shares a posting with), and 5's would be turned again at its
// selection. The link goes alone; 5's entry keeps its posting, to turn once.
TEST_F(DuplicateFigures, ALinkInTheSlotsDepositsPlaceHoldsAnotherPortfoliosEntries)
{
    app.settings.LimitBanks = true;
    const QByteArray fives = earlierDep("TD1", "20040115", "C", "Term", "10000");
    for (const bool deletion : {false, true}) {
        SCOPED_TRACE(deletion ? "deleted" : "duplicated over");
        writeRegister({{3, QStringLiteral("Family")}, {5, QStringLiteral("Other")}, {7, QStringLiteral("Former")}});
        vemo::testing::writeBytes(path("DORI5.DEP"), fives);
        vemo::testing::writeBytes(path("Bank1.Dat"), earlierLine("20030701", "Pay", "0", "20000")
                                                         + earlierLine("20040115", "TD1 Deposit  ", "0", "10000"));
        emptySlot();
        ASSERT_TRUE(QFile::link(path("DORI5.DEP"), path("DORI7.DEP")));
        PortfolioList list(app);
        list.load();
        prompter.clear();
        prompter.answers = {MsgAnswer::Yes, MsgAnswer::No};  // the name removed, its files kept
        list.nameEdited(7, QString());
        ASSERT_TRUE(list.save());

        if (deletion) {
            prompter.clear();
            list.nameEdited(7, QStringLiteral("Again"));
            prompter.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
            list.nameEdited(7, QString());
        } else {
            ASSERT_TRUE(duplicate({MsgAnswer::Yes, MsgAnswer::Yes}));
        }
        EXPECT_TRUE(prompter.tablesShown.isEmpty());
        EXPECT_FALSE(QFileInfo(path("DORI7.DEP")).isSymLink());
        EXPECT_EQ(dir.read("DORI5.DEP"), fives);
        EXPECT_EQ(shared(), "30000.00");  // 20,000 + 10,000: 5's placement, not turned yet

        // Portfolio 5's entry, its own beyond doubt, is turned once: 30,000 - 2 x 10,000.
        select(5, {MsgAnswer::Yes});
        EXPECT_TRUE(prompter.tablesShown.isEmpty());
        EXPECT_EQ(shared(), "10000.00");
    }
}

// Portfolio 3 on one bank list for every portfolio: TD1's 10,000 placed from account 1 and 250 of
// interest paid into it by an earlier version, the interest record carrying the 10,000 typed
// before it (never placed), both lines kept (20,000 paid in before); nothing to ask while the
// lines stand, the turning put off (No), then Duplicate. The copy, marked as posted to no bank,
// counted the 10,000 as placed and the 250 the shared bank holds in the deposit as well: deposits
// 20,250.00, Portfolio Value 23,250.00 where its source, turned, holds 10,000.00 / 13,000.00,
// never asked, the same after its clearance. Duplicate now turns the source's earlier entries
// first, asked with it, so that the copy counts each as its source then does; No there
// duplicates nothing. XYZ 3,000.
TEST_F(DuplicateFigures, ACopyOnASharedListCountedItsSourcesUnturnedEntriesAsTheEarlierVersionDid)
{
    app.settings.LimitBanks = true;
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned with the copy" : "No at the source's turning");
        writeRegister({{3, QStringLiteral("Family")}});
        emptySlot();
        vemo::testing::writeBytes(path("DORI3.DEP"),
                                  earlierDep("TD1", "20040115", "C", "Term", "10000")
                                      + earlierDep("TD1", "20040630", "I", "Interest", "10000", "250"));
        vemo::testing::writeBytes(path("Bank1.Dat"), earlierLine("20030701", "Pay", "0", "20000")
                                                         + earlierLine("20040115", "TD1 Deposit  Term", "0", "10000")
                                                         + earlierLine("20040630", "TD1 Interest  Interest", "0", "250"));
        select(3, {MsgAnswer::No});  // the turning put off
        EXPECT_TRUE(prompter.tablesShown.isEmpty());
        EXPECT_EQ(shared(), "30250.00");  // 20,000 + 10,000 + 250
        EXPECT_EQ(value(), "23250.00");   // 3,000 + 10,000 + 10,000 + 250, as the earlier version counted
        const QByteArray asRead = dir.read("DORI3.DEP") + dir.read("Bank1.Dat");

        EXPECT_EQ(duplicate({MsgAnswer::Yes, turned ? MsgAnswer::Yes : MsgAnswer::No}), turned);
        ASSERT_GE(prompter.messages().size(), 2);
        const QString asked = prompter.messages()[1];
        EXPECT_TRUE(asked.startsWith("Family is to be duplicated.")) << asked.toStdString();
        EXPECT_TRUE(asked.contains("Bank account 1: 30,250.00 now, 10,250.00 after\nDeposits: 20,250.00 now, 10,000.00 "
                                   "after"))
            << asked.toStdString();
        if (!turned) {
            EXPECT_FALSE(QFile::exists(path("DORI7.DEP")));
            EXPECT_EQ(dir.read("DORI3.DEP") + dir.read("Bank1.Dat"), asRead);
            continue;
        }
        // The source turned, as the bank holds: 30,250 - 2 x 10,000; 3,000 + 10,000.
        EXPECT_EQ(shared(), "10250.00");
        select(3);
        EXPECT_TRUE(prompter.shown.isEmpty());
        EXPECT_EQ(value(), "13000.00");
        // The copy counts each entry as its source does, and asks nothing.
        select(7);
        EXPECT_TRUE(prompter.shown.isEmpty());
        EXPECT_EQ(value(), "13000.00");
        ASSERT_TRUE(clear());
        EXPECT_EQ(value(), "13000.00");
        EXPECT_EQ(shared(), "10250.00");
        select(3);
        EXPECT_EQ(value(), "13000.00");
    }
}
