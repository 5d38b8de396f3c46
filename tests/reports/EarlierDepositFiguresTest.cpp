// Deposit figures on files an earlier version wrote and used for a year, through its year-end
// clearance and the bank window's To Balance Fwd: each bank balance, the deposits report and
// the Portfolio Value worked by hand at each step a user upgrading meets.
#include "reports/Valuation.h"
#include "entry/EarlierDeposits.h"
#include "entry/EntrySave.h"
#include "ledgers/DepositSheet.h"
#include "ledgers/Ledgers.h"
#include "yearend/ClearEndOfYear.h"
#include "portfolio/PortfolioList.h"
#include "core/WindowNames.h"
#include "reports/PositionBuilderFixture.h"
#include "support/BankFixtures.h"
#include "support/DepositClearance.h"
#include "support/EarlierFiles.h"
#include "support/LedgerFixtures.h"
#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <deque>
#include <functional>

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

    // Portfolio 3's deposits and the ledger of account 1 as an earlier version wrote them; no
    // ledger of account 2.
    void oneAccount(const QByteArray& deposits, const QByteArray& ledger)
    {
        vemo::testing::writeBytes(path("DORI3.DEP"), deposits);
        vemo::testing::writeBytes(path("Bank3.b1"), ledger);
        QFile::remove(path("Bank3.b2"));
    }
    // The same, and account 2 holding `saved` (paid in on 01/07/2003).
    void twoAccounts(const QByteArray& deposits, const QByteArray& ledger, const char* saved)
    {
        oneAccount(deposits, ledger);
        vemo::testing::writeBytes(path("Bank3.b2"), earlierLine("20030701", "Pay", "0", saved));
    }
    // TD1's 10,000 placed from account 1 and carried forward by the earlier version's clearance
    // (30/06/2004), the ledger cleared by To Balance Fwd at 28/06/2004: 20,000 + 10,000.
    void carriedAndFoldedBefore()
    {
        oneAccount(earlierDep("TD1", "20040630", "C", "B/Fwd", "10000"),
                   earlierLine("20040628", "BALANCE Fwd", "0", "30000"));
    }

    // One bank list serving every portfolio; deleting a portfolio's files turns its deposits'
    // postings in the shared ledgers.
    void sharedListDeletion()
    {
        app.settings.LimitBanks = true;
        shell.procedure = [this](const QString& name) {
            if (name != Win::TurnRemovedDeposits)
                return false;
            TurnRemovedPortfolioDeposits(app);
            return true;
        };
    }
    // Portfolio 5's TD1 placed 10,000 on 15/01/2004, beside portfolio 3; the shared account 1's
    // ledger holding `ledger`.
    void portfolio5Placed(const QByteArray& ledger)
    {
        writeRegister({{3, QStringLiteral("Family")}, {5, QStringLiteral("Other")}});
        vemo::testing::writeBytes(path("DORI5.DEP"), earlierDep("TD1", "20040115", "C", "Term", "10000"));
        vemo::testing::writeBytes(path("Bank1.Dat"), ledger);
    }

    // Portfolio 5's name removed in the portfolio list, Yes to each question, `windows` answering
    // the window of questions.
    template <class Windows> void deletePortfolio5(const Windows& windows)
    {
        PortfolioList list(app);
        list.load();
        prompter.clear();
        prompter.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
        prompter.tables = windows;
        list.nameEdited(5, QString());
    }

    // An earlier version's record with the answer the build before kept at OK, before its
    // turning: posted to `account` (1 to 9) the earlier way.
    static QByteArray answeredEarlier(QByteArray record, int account)
    {
        record.replace(85, 4, QByteArray::number(account) + "  E");
        return record;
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
        selectTyping({window}, std::move(answers));
    }
    // Likewise, each of `windows` one OK of the window (an empty one: OK again on a notice).
    void selectTyping(std::deque<std::optional<ScriptedPrompter::TableAnswers>> windows,
                      std::deque<MsgAnswer> answers = {})
    {
        prompter.clear();
        prompter.answers = std::move(answers);
        prompter.tables = std::move(windows);
        // A new run knows nothing of the last: a file rewritten within the millisecond of the
        // last search, at the same size, is no file unchanged.
        app.hand.EarlierDepositsTold.clear();
        app.hand.EarlierDepositsClean.clear();
        OfferToTurnEarlierDepositPostings(app);
    }

    // Account 1, the deposits and the Portfolio Value, each as worked by hand.
    void expectFigures(const char* bankOne, const char* deposits, const char* portfolio)
    {
        EXPECT_EQ(bank(1), bankOne);
        EXPECT_EQ(held(), deposits);
        EXPECT_EQ(value(), portfolio);
    }
    // Turned at the next selection (Yes), then cleared by this version to 30/06/2005: the same
    // figures after each, and nothing left to ask.
    void turnAndClear(const char* bankOne, const char* deposits, const char* portfolio)
    {
        select(std::nullopt, {MsgAnswer::Yes});
        EXPECT_TRUE(prompter.tablesShown.isEmpty());
        clearedAsTurned(bankOne, deposits, portfolio);
    }
    // Account 1, the deposits and the Portfolio Value at one step of a shape.
    struct Figures {
        const char *bank, *held, *value;
    };
    void expectFigures(const Figures& f, const char* when)
    {
        SCOPED_TRACE(when);
        expectFigures(f.bank, f.held, f.value);
    }
    // The ordinary steps after a shape: an unrelated placement of 1,000 from account 1 saved and
    // Sort Deposits (`saved` after each), the next selection's Yes and this version's clearance
    // (`turned` after each), a turning told where it moved the bank.
    void laterStepsKeep(const Figures& saved, const Figures& turned)
    {
        ASSERT_EQ(save("TD9", 1000, "1/3/05", "1"), SaveOutcome::Saved);
        expectFigures(saved, "after an unrelated entry saved");
        ASSERT_FALSE(SortDeposits(app));
        expectFigures(saved, "after Sort Deposits");
        select(std::nullopt, {MsgAnswer::Yes});
        EXPECT_TRUE(prompter.tablesShown.isEmpty());
        expectFigures(turned, "at the next selection");
        if (QByteArray(turned.bank) != saved.bank)
            EXPECT_TRUE(prompter.messages().join('\n').contains(QRegularExpression(
                "The bank postings? of \\d+ deposit entr(y is|ies are) turned")))
                << prompter.messages().join('\n').toStdString();
        clearedAsTurned(turned.bank, turned.held, turned.value);
    }
    // Turned already: the same figures after this version's clearance, and nothing left to ask.
    void clearedAsTurned(const char* bankOne, const char* deposits, const char* portfolio)
    {
        expectFigures(bankOne, deposits, portfolio);
        ASSERT_TRUE(clear({}).has_value());
        expectFigures(bankOne, deposits, portfolio);
        select(std::nullopt);
        EXPECT_TRUE(prompter.shown.isEmpty());
    }

    SaveOutcome withdraw(const char* code, int amount, const char* to) { return save(code, -amount, "1/10/04", to); }
    // A placement (an amount above 0) or withdrawal saved in the entry window, posted to `bank`.
    SaveOutcome save(const char* code, int amount, const char* date, const char* bank)
    {
        prompter.clear();
        app.tran = TranBuffer{};
        app.tran.TrType = QStringLiteral("C");
        app.tran.DpAmount = Money::fromInt(amount);
        EntryForm f;
        f.codeBox = QString::fromLatin1(code);
        f.dateBox = QString::fromLatin1(date);
        f.bankBox = QString::fromLatin1(bank);
        f.bankBoxShown = true;
        return SaveEntry(app, f).outcome;
    }
    // The money the deposits hold, by the report's OVERALL row.
    QString held()
    {
        const QStringList rows = deposits();
        return rows.isEmpty() ? QStringLiteral("(none)") : rows.last().section(QLatin1Char(' '), 1);
    }

    // This version's clearance of both years: the equities left out, the deposits to 30 June
    // 2005, the bank accounts to the same day; `answers` come before the sections' questions.
    std::optional<ClearanceCounts> clear(std::deque<MsgAnswer> answers)
    {
        return vemo::testing::ClearDepositsAndBanks(app, prompter, std::move(answers));
    }
};

// The deposits window of every transaction, open over several saves as a user keeps it.
struct DepositWindow {
    explicit DepositWindow(App& app) : ledger(app, grid)
    {
        app.report.DepMode = QStringLiteral("T");
        app.report.AllTrans = true;
        loaded = ledger.load();
    }
    // The row of record n (from 1), by its item.
    int rowOf(int n) const
    {
        for (int r = 1; r <= grid.maxRow(); ++r)
            if (ledger.isTransactionRow(r) && grid.textRC(r, DepCol::Item) == QString::number(n))
                return r;
        return 0;
    }
    // Types `text` into record n's (from 1) column `col`, as the grid does.
    bool type(int n, int col, const QString& text)
    {
        const int row = rowOf(n);
        if (!ledger.startEdit(row, col) || !ledger.checkEdit(row, col, text))
            return false;
        grid.setText(row, col, text);
        ledger.editEnded(row, col);
        return true;
    }
    Sheet grid;
    DepositLedger ledger;
    bool loaded = false;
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
        // placed from account 1. True shapes, no notice: the 100 TD1 kept, the 250 of interest
        // account 1 holds and the 22 of costs account 2 paid. The question shows what the
        // answers and the turning do before anything is kept.
        const QByteArray asRead = dir.read("DORI3.DEP") + dir.read("Bank3.b1") + dir.read("Bank3.b2");
        const QStringList typed[] = {{"1", "10000", "10100"}, {"2", "5000", "5000"}, {"1"}};
        selectTyping({ScriptedPrompter::TableAnswers{{0, typed[0]}, {1, typed[1]}, {2, typed[2]}}}, {turn});
        EXPECT_EQ(prompter.tablesShown[0].rows.size(), 3);  // TD3's interest and costs tie their lines
        ASSERT_EQ(prompter.messages().size(), turn == MsgAnswer::Yes ? 2 : 1);
        EXPECT_TRUE(prompter.refusals.isEmpty());
        // The 250 of interest the bank holds shows beside TD1's answers as typed, as what it is;
        // so do the 22 of costs account 2 paid beside TD2's.
        EXPECT_EQ(prompter.tablesTyped.first().rows[0].cells.last(), "250.00");
        EXPECT_EQ(prompter.tablesTyped.first().rows[1].cells.last(), "-22.00");
        // Its lines shown, not only its details: each bank and the deposits now and after, and
        // what the answers book that no ledger line shows, the largest first.
        const QString turning = prompter.messages()[0];
        EXPECT_TRUE(turning.startsWith(
            "Family\n\nBank account 1: 32,268.00 now, 8,268.00 after\nBank account 2: 12,978.00 now, 2,978.00 "
            "after\nDeposits: 17,346.00 now, 17,100.00 after\n\nWhat the answers book that no ledger line shows, the "
            "largest first:\nTD1 B/Fwd 10,350.00 on 30/06/2004: as answered, 250.00 left the deposit as interest a "
            "bank holds already; 100.00 kept in the deposit through no bank account, as interest it earned\nTD2 B/Fwd "
            "4,978.00 on 30/06/2004: as answered, 22.00 came back into the deposit as costs a bank paid already\n\n"))
            << turning.toStdString();
        EXPECT_TRUE(turning.contains("TD3 interest 40.00 and costs 22.00 on 01/09/2004, bank account 1"))
            << turning.toStdString();
        if (turn == MsgAnswer::No) {
            // No keeps nothing: every file as read, and the window back with the answers as
            // typed (Cancel there).
            ASSERT_EQ(prompter.tablesShown.size(), 2);
            for (int row = 0; row < 3; ++row)
                EXPECT_EQ(prompter.tablesShown[1].rows[row].cells.mid(4, typed[row].size()), typed[row]);
            EXPECT_EQ(dir.read("DORI3.DEP") + dir.read("Bank3.b1") + dir.read("Bank3.b2"), asRead);
            EXPECT_EQ(value(), "65592.00");

            // Withdrawn by the earlier rule, each to the account typed, the entry asked about
            // with its withdrawal: TD2 whole into account 1, 4,000 of TD1 into account 2.
            prompter.tables = {ScriptedPrompter::TableAnswers{{0, typed[1]}}};
            ASSERT_EQ(withdraw("TD2", 5000, "1"), SaveOutcome::Saved);
            EXPECT_EQ(bank(1), "27268.00");  // 32,268 - 5,000
            prompter.tables = {ScriptedPrompter::TableAnswers{{0, typed[0]}}};
            ASSERT_EQ(withdraw("TD1", 4000, "2"), SaveOutcome::Saved);
            EXPECT_EQ(bank(2), "8978.00");  // 12,978 - 4,000
            EXPECT_EQ(deposits(), QStringList({"Totals TD1 6100.00", "Totals TD2 .00", "Totals TD3 2018.00",
                                               "OVERALL 8118.00"}));
            EXPECT_EQ(value(), "47364.00");  // 3,000 + 27,268 + 8,978 + 8,118

            // The clearance asks about TD3 and turns them first, or leaves the deposits and
            // banks alone.
            prompter.tables = {ScriptedPrompter::TableAnswers{{0, typed[2]}}};
            ASSERT_TRUE(clear({MsgAnswer::Yes}).has_value());
            ASSERT_FALSE(prompter.messages().isEmpty());
            EXPECT_TRUE(prompter.messages()[0].contains("TD2 withdrawn 5,000.00 on 01/10/2004, bank account 1"))
                << prompter.messages()[0].toStdString();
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

// Files an earlier version wrote, with one deposit whose line its To Balance Fwd folded: TD1's
// 10,000 placed from account 1 on 15/01/2004, the ledger cleared to a Balance Forward of 30,000
// on 30/06/2004 (20,000 paid in before). Selected in this version, TD1 is asked about and
// answered as posted to account 1, and not turned (No). Then something in this version posts a
// line that shares two of TD1's code, date and amount; at the next Yes, that line was turned
// for TD1 (its Balance Forward left as it was) and TD1 marked turned, so nothing mended it.
// Each figure is worked by hand beside its assertion: before Yes, after it, and after this
// version's clearance.
TEST_F(EarlierDepositFigures, AnAnsweredEntryWasTurnedByALineOfAnotherEntry)
{
    struct Shape {
        const char* name;
        std::function<void()> thisVersion;  // after the answer, before Yes
        const char *bank, *held, *value;    // before Yes (the earlier way counts TD1 twice)
        const char *bankTurned, *valueTurned;
    };
    const Shape shapes[] = {
        // Matured on 15/01/2005: 10,000 withdrawn to account 1 (the earlier way, as it went in)
        // and placed again that day this version's way. Bank 30,000 - 10,000 - 10,000; TD1
        // 10,000; 3,000 + 10,000 + 10,000. Turned: the Balance Forward less 20,000, the
        // withdrawal's line turned: 10,000 + 10,000 - 10,000 - 20,000 + 20,000 = 10,000, as the
        // bank holds: 20,000 - 10,000 + 10,000 - 10,000. (The placement's line was turned: 50,000.)
        {"rolled over at maturity",
         [&] {
             ASSERT_EQ(save("TD1", -10000, "15/1/05", "1"), SaveOutcome::Saved);
             ASSERT_EQ(save("TD1", 10000, "15/1/05", "1"), SaveOutcome::Saved);
         },
         "10000.00", "10000.00", "23000.00", "10000.00", "23000.00"},
        // TD2 placed 10,000 on 15/01/2004 from account 1, typed in this version: bank 30,000 -
        // 10,000; 20,000 in the deposits. Turned: 20,000 - 20,000 = 0. (TD2's line was turned for
        // TD1: 40,000.)
        {"another deposit of the same date and amount",
         [&] { ASSERT_EQ(save("TD2", 10000, "15/1/04", "1"), SaveOutcome::Saved); },
         "20000.00", "20000.00", "43000.00", "0.00", "23000.00"},
        // Topped up by 10,000 on 01/10/2004 this version's way: bank 30,000 - 10,000; TD1 20,000;
        // 3,000 + 20,000 + 20,000. Turned: 20,000 - 20,000 = 0, as the bank holds: 20,000 -
        // 10,000 - 10,000; 3,000 + 0 + 20,000. (The top-up's line was turned: 40,000.)
        {"topped up",
         [&] { ASSERT_EQ(save("TD1", 10000, "1/10/04", "1"), SaveOutcome::Saved); },
         "20000.00", "20000.00", "43000.00", "0.00", "23000.00"},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        oneAccount(earlierDep("TD1", "20040115", "C", "Term", "10000"), earlierLine("20040630", "BALANCE Fwd", "0", "30000"));
        EXPECT_EQ(bank(1), "30000.00");
        EXPECT_EQ(value(), "43000.00");  // 3,000 + 30,000 + 10,000: TD1 counted twice

        // Answered as posted to account 1, No at the turning: nothing is kept, and the window
        // comes back with the answer as typed (Cancel there).
        select(ScriptedPrompter::TableAnswers{{0, {"1"}}}, {MsgAnswer::No});
        ASSERT_EQ(prompter.tablesShown.size(), 2);
        EXPECT_EQ(prompter.tablesShown[0].rows[0].cells.join(QStringLiteral(" | ")),
                  "TD1 placed | 15/01/2004 | 10,000.00 | the Balance Forward of account 1 |  | 10000.00 |  | ");
        EXPECT_EQ(prompter.tablesShown[1].rows[0].cells.value(4), "1");
        EXPECT_EQ(value(), "43000.00");
        // The answer kept without its turning, as the build before kept it at OK.
        vemo::testing::writeBytes(path("DORI3.DEP"), answeredEarlier(earlierDep("TD1", "20040115", "C", "Term", "10000"), 1));
        shape.thisVersion();
        expectFigures(shape.bank, shape.held, shape.value);
        // This version's clearance to 30/06/2005, after Yes, moves no figure.
        turnAndClear(shape.bankTurned, shape.held, shape.valueTurned);
    }
    // The last shape, topped up, then withdrawn whole: 0 + 20,000, where 60,000 was shown.
    ASSERT_EQ(withdraw("TD1", 20000, "1"), SaveOutcome::Saved);
    EXPECT_EQ(bank(1), "20000.00");
    EXPECT_EQ(held(), ".00");
    EXPECT_EQ(value(), "23000.00");
}

// TD1's 10,000 placed from account 1 the earlier way and carried forward by that version's
// clearance ("B/Fwd", 30/06/2004), its ledger then cleared by To Balance Fwd at the June
// statement's last line, 28/06/2004: a Balance Forward dated before the record was taken as
// holding nothing of it. Withdrawn, nothing was asked and the 10,000 came into the bank as money
// in (40,000.00 where 20,000.00 is held); this version's clearance then marked TD1 not posted.
TEST_F(EarlierDepositFigures, ABalanceForwardDatedBeforeACarriedRecordWasTakenAsHoldingNoneOfIt)
{
    carriedAndFoldedBefore();
    EXPECT_EQ(value(), "43000.00");  // 3,000 + 30,000 + 10,000: TD1 counted twice

    // The withdrawal asks first; answered, it takes the 10,000 back out the way it went in.
    prompter.tables = {ScriptedPrompter::TableAnswers{{0, {"1", "10000", "10000"}}}};
    ASSERT_EQ(save("TD1", -10000, "1/10/04", "1"), SaveOutcome::Saved);
    ASSERT_EQ(prompter.tablesShown.size(), 1);
    EXPECT_EQ(prompter.tablesShown[0].rows[0].cells.mid(0, 4).join(QStringLiteral(" | ")),
              "TD1 B/Fwd | 30/06/2004 | 10,000.00 | the Balance Forward of account 1");
    EXPECT_EQ(bank(1), "20000.00");   // 30,000 - 10,000, as the bank holds: 20,000 - 10,000 + 10,000
    EXPECT_EQ(held(), ".00");         // 10,000 - 10,000
    EXPECT_EQ(value(), "23000.00");   // 3,000 + 20,000

    // Turned: the Balance Forward less 20,000, the withdrawal's line turned: 20,000.
    select(std::nullopt, {MsgAnswer::Yes});
    EXPECT_EQ(bank(1), "20000.00");
    EXPECT_EQ(value(), "23000.00");
    ASSERT_TRUE(clear({}).has_value());
    EXPECT_EQ(bank(1), "20000.00");
    EXPECT_EQ(value(), "23000.00");
}

// The same files not withdrawn from, but cleared by this version first: the clearance asks
// about TD1 before it carries it (it once marked TD1 not posted, and never asked again), and
// turns it.
TEST_F(EarlierDepositFigures, TheClearanceMarkedACarriedRecordNotPostedWhoseLineWasFolded)
{
    carriedAndFoldedBefore();
    prompter.tables = {ScriptedPrompter::TableAnswers{{0, {"1", "10000", "10000"}}}};
    ASSERT_TRUE(clear({MsgAnswer::Yes}).has_value());
    EXPECT_EQ(prompter.tablesShown.size(), 1);
    EXPECT_EQ(bank(1), "10000.00");   // 30,000 - 2 x 10,000, as the bank holds: 20,000 - 10,000
    EXPECT_EQ(held(), "10000.00");
    EXPECT_EQ(value(), "23000.00");   // 3,000 + 10,000 + 10,000
}

// Two portfolios on one bank list, each with TD1 10,000 placed on 15/01/2004 from account 1 the
// earlier way (30,000 paid in before); the earlier version's To Balance Fwd folded the first
// line (40,000) and left the second. Portfolio 3's turning took the line left, which was as
// much portfolio 5's; portfolio 5's turning then turned that line back for its own, and the
// Balance Forward kept both placements' money (50,000.00 where 10,000.00 is held; 70,000.00
// for 30,000.00 once both withdrew).
TEST_F(EarlierDepositFigures, TwoPortfoliosOnOneListTurnedOneLineBackAndForth)
{
    app.settings.LimitBanks = true;
    vemo::testing::writeBytes(path("DORI3.DEP"), earlierDep("TD1", "20040115", "C", "", "10000"));
    vemo::testing::writeBytes(path("DORI5.DEP"), earlierDep("TD1", "20040115", "C", "", "10000"));
    vemo::testing::writeBytes(path("Bank1.Dat"), earlierLine("20040115", "BALANCE Fwd", "0", "40000")
                                                     + earlierLine("20040115", "TD1 Deposit  ", "0", "10000"));
    const auto shared = [&] {
        std::vector<BankTxRecord> lines;
        ReadBankLedger(path("Bank1.Dat"), lines);
        return FormatMoney(LedgerBalance(lines), QStringLiteral("0.00"));
    };
    EXPECT_EQ(shared(), "50000.00");  // 30,000 + 10,000 + 10,000

    // Portfolio 3: its entry or portfolio 5's could have made the line left; asked, and turned.
    select(ScriptedPrompter::TableAnswers{{0, {"1"}}}, {MsgAnswer::Yes});
    ASSERT_EQ(prompter.tablesShown.size(), 1);
    EXPECT_EQ(prompter.tablesShown[0].rows[0].cells.mid(0, 5).join(QStringLiteral(" | ")),
              "TD1 placed | 15/01/2004 | 10,000.00 | a posting another entry could have made as well; a posting of "
              "10,000.00 in account 1; the Balance Forward of account 1 | ");
    EXPECT_EQ(shared(), "30000.00");  // 50,000 - 20,000: portfolio 5's 10,000 still the earlier way
    EXPECT_EQ(held(), "10000.00");

    // Portfolio 5: its line is turned, so only the Balance Forward could hold it; asked, and
    // turned through it: 30,000 - 20,000 = 10,000, as the bank holds: 30,000 - 2 x 10,000.
    selectState(5, QStringLiteral("Other"));
    select(ScriptedPrompter::TableAnswers{{0, {"1"}}}, {MsgAnswer::Yes});
    ASSERT_EQ(prompter.tablesShown.size(), 1);
    EXPECT_EQ(shared(), "10000.00");

    // Both withdrawn whole, this version's way: 10,000 + 2 x 10,000.
    ASSERT_EQ(withdraw("TD1", 10000, "1"), SaveOutcome::Saved);
    selectState(3, QStringLiteral("Family"));
    ASSERT_EQ(withdraw("TD1", 10000, "1"), SaveOutcome::Saved);
    EXPECT_EQ(shared(), "30000.00");
    EXPECT_EQ(held(), ".00");
    EXPECT_EQ(value(), "3000.00");  // XYZ alone: a shared list's banks are no one portfolio's
}

// A placement of 12,000 whose posting says 10,000 (the entry's amount put right in an earlier
// version's deposits window, its posting left): it was turned by the 10,000 and the 2,000
// between them never told. The window names both amounts and proposes what the posting moved;
// kept, the 10,000 went through the bank and is turned, the 2,000 stays in the deposit from no
// bank.
TEST_F(EarlierDepositFigures, AnEditedAmountIsAskedAboutNamingBothAmounts)
{
    oneAccount(earlierDep("TD1", "20040115", "C", "", "12000"),
               earlierLine("20030701", "Pay", "0", "20000") + earlierLine("20040115", "TD1 Deposit  ", "0", "10000"));
    EXPECT_EQ(value(), "45000.00");  // 3,000 + 30,000 + 12,000

    // The 2,000 from no bank is shown before OK keeps it, and named again by the turning.
    selectTyping({ScriptedPrompter::TableAnswers{}, ScriptedPrompter::TableAnswers{}}, {MsgAnswer::Yes});
    ASSERT_EQ(prompter.tablesShown.size(), 1);
    EXPECT_EQ(prompter.tablesShown[0].rows[0].cells.join(QStringLiteral(" | ")),
              "TD1 placed | 15/01/2004 | 12,000.00 | a posting of 10,000.00 in account 1 | 1 | 10000.00 |  | ");
    ASSERT_EQ(prompter.messages().size(), 3);
    EXPECT_TRUE(prompter.messages()[0].startsWith("TD1 placed 12,000.00 on 15/01/2004: 10,000.00 of it through bank "
                                                  "account 1; 2,000.00 placed from no bank account.\n"))
        << prompter.messages()[0].toStdString();
    EXPECT_TRUE(prompter.messages()[1].contains("TD1 placed 12,000.00 on 15/01/2004: as answered, 2,000.00 placed from "
                                                "no bank account"))
        << prompter.messages()[1].toStdString();
    EXPECT_EQ(bank(1), "10000.00");   // 30,000 - 2 x 10,000, as the bank holds: 20,000 - 10,000
    EXPECT_EQ(held(), "12000.00");    // 10,000 from the bank, 2,000 from none
    EXPECT_EQ(value(), "25000.00");   // 3,000 + 10,000 + 12,000
    ASSERT_TRUE(clear({}).has_value());
    EXPECT_EQ(bank(1), "10000.00");
    EXPECT_EQ(value(), "25000.00");
}

// TD1's 10,000 placed from account 1 on 15/01/2004 the earlier way (20,000 paid in before),
// marked as posted so and not turned, then its amount corrected to 12,000 in the deposits
// window: the mark stayed on a record whose amount its posting no longer told. The next Yes
// turned the record's 12,000 (24,000 out of the bank, or of its Balance Forward, where 20,000
// went in) and a withdrawal before Yes took the 12,000 back the earlier way. By the rule for an
// edited amount, the posting's 10,000 went through the bank and the 2,000 between from no bank:
// the window names both before it saves, the record keeps the 10,000, marked, and the 2,000 is
// saved apart, posted to no bank. Each figure worked by hand beside its assertion; XYZ 3,000.
TEST_F(EarlierDepositFigures, AMarkedEntryWhoseAmountWasCorrectedWasTurnedByItsNewAmount)
{
    struct Shape {
        const char* name;
        QByteArray ledger;
        std::function<void()> marked;      // what marks TD1, and what comes before the correction
        std::function<void()> afterwards;  // after the correction, before Yes
        const char *bank, *held, *value;   // before Yes
        const char *bankTurned, *heldTurned, *valueTurned;
    };
    const Shape shapes[] = {
        // Its line kept; No at the turning; 1,000 withdrawn to account 1, which names TD1 and
        // takes the 1,000 back the earlier way. Before Yes: 30,000 - 1,000; TD1 10,000 + 2,000 -
        // 1,000. Turned: both lines change sides, 29,000 - 20,000 + 2,000 = 11,000, as the bank
        // holds: 20,000 - 10,000 + 1,000 (it was 7,000.00: 24,000 out).
        {"its line kept, withdrawn from before the correction",
         earlierLine("20030701", "Pay", "0", "20000") + earlierLine("20040115", "TD1 Deposit  ", "0", "10000"),
         [&] {
             select(std::nullopt, {MsgAnswer::No});
             ASSERT_EQ(withdraw("TD1", 1000, "1"), SaveOutcome::Saved);
             EXPECT_EQ(bank(1), "29000.00");
         },
         [] {}, "29000.00", "11000.00", "43000.00", "11000.00", "11000.00", "25000.00"},
        // Folded by To Balance Fwd into 30,000; answered 1 in the window and kept without its
        // turning, as the build before kept answers at OK. Turned: the
        // Balance Forward less 2 x 10,000 = 10,000, as the bank holds: 20,000 - 10,000 (it was
        // 6,000.00: 24,000 out).
        {"its line folded into a Balance Forward",
         earlierLine("20040630", "BALANCE Fwd", "0", "30000"),
         [&] {
             vemo::testing::writeBytes(path("DORI3.DEP"),
                                       answeredEarlier(earlierDep("TD1", "20040115", "C", "Term", "10000"), 1));
         },
         [] {}, "30000.00", "12000.00", "45000.00", "10000.00", "12000.00", "25000.00"},
        // Its line kept; its date put right in the window and saved, which marks it by its
        // line, then its amount in the same window. 11,000 withdrawn to account 1 before Yes:
        // 10,000 back the earlier way, as went in, the 1,000 beyond into the bank this version's
        // way: 30,000 - 10,000 + 1,000. Turned: a posting of 20,000 out (the line no longer has
        // its date), the withdrawal's line turned: 21,000 - 20,000 + 20,000 = 21,000, as the bank
        // holds: 20,000 - 10,000 + 11,000 (it was 17,000.00: 12,000 back the earlier way and
        // 24,000 out). TD1 12,000 - 11,000.
        {"corrected in the window after a date correction that marked it, then withdrawn from",
         earlierLine("20030701", "Pay", "0", "20000") + earlierLine("20040115", "TD1 Deposit  ", "0", "10000"),
         [] {},
         [&] {
             ASSERT_EQ(withdraw("TD1", 11000, "1"), SaveOutcome::Saved);
         },
         "21000.00", "1000.00", "25000.00", "21000.00", "1000.00", "25000.00"},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        oneAccount(earlierDep("TD1", "20040115", "C", "Term", "10000"), shape.ledger);
        EXPECT_EQ(bank(1), "30000.00");
        EXPECT_EQ(value(), "43000.00");  // 3,000 + 30,000 + 10,000: TD1 counted twice
        shape.marked();

        prompter.clear();
        {
            DepositWindow window(app);
            ASSERT_TRUE(window.loaded);
            if (QByteArray(shape.name).startsWith("corrected in the window")) {
                ASSERT_TRUE(window.type(1, DepCol::Date, "16/01/2004"));
                ASSERT_TRUE(window.ledger.save());
                ASSERT_EQ(window.ledger.entries().at(0).rec.PostMark.trimmed(), "E");
            }
            ASSERT_TRUE(window.type(1, DepCol::Deposit, "12000"));
            ASSERT_TRUE(window.ledger.save());
            // What is saved is what the window shows: the record as posted, and the 2,000 apart.
            QStringList rows;
            for (const auto& e : window.ledger.entries())
                rows << e.rec.Code.trimmed() + QLatin1Char(' ') + FormatMoney(e.rec.DepAmount, QStringLiteral("0.00"))
                        + QLatin1Char(' ') + e.rec.PostMark.trimmed() + e.rec.BankAcct.trimmed();
            EXPECT_EQ(rows.mid(0, 2), QStringList({"TD1 10000.00 E1", "TD1 2000.00 N"}));
            int shown = 0;
            for (int r = 1; r <= window.grid.maxRow(); ++r)
                shown += window.ledger.isTransactionRow(r) ? 1 : 0;
            EXPECT_EQ(shown, int(window.ledger.entries().size()));
        }
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_TRUE(prompter.messages()[0].contains("TD1 placed 12,000.00 on ")) << prompter.messages()[0].toStdString();
        EXPECT_TRUE(prompter.messages()[0].contains(
            ": placed 10,000.00 as posted to bank account 1, and placed 2,000.00 through no bank account"))
            << prompter.messages()[0].toStdString();
        shape.afterwards();
        expectFigures(shape.bank, shape.held, shape.value);
        turnAndClear(shape.bankTurned, shape.heldTurned, shape.valueTurned);
    }
}

// TD1 carried forward by the earlier version's clearance at 10,250 (10,000 placed from account
// 1 and 250 of interest paid into it), account 1 folded into a Balance Forward of 30,250 (20,000
// paid in before). A slip of a digit in the window's row was kept at OK without a word: "Deposit
// holds" 20000 for 10000 wrote 10,000 more placed from no bank (the deposit 20,000.00); "Through
// the bank" 20000 for 10000 took 40,000 out of the Balance Forward (10,250 less than the bank
// holds). What such answers book is shown before OK keeps them, and the turning question names
// what it books; each figure worked by hand beside its assertion; XYZ 3,000.
TEST_F(EarlierDepositFigures, ASlipOfADigitInACarriedRowBookedMoneyUnseen)
{
    const QString kept = QStringLiteral("\nOK again keeps these answers as they are; correct any that is a slip.");
    struct Slip {
        const char* name;
        QStringList typed;
        const char* shown;
    };
    const Slip slips[] = {
        {"held", {"1", "10000", "20000"},
         "TD1 B/Fwd 10,250.00 on 30/06/2004: 20,000.00 held and 10,000.00 through bank account 1; 9,750.00 came back "
         "into the deposit as costs a bank paid already, and 10,000.00 kept in the deposit through no bank account, as "
         "interest it earned: each more than a quarter of the 10,000.00 placed; turned, 20,000.00 comes out of bank "
         "account 1."},
        {"through the bank", {"1", "20000", "10000"},
         "TD1 B/Fwd 10,250.00 on 30/06/2004: 10,000.00 held and 20,000.00 through bank account 1; 10,000.00 paid out "
         "of the deposit through no bank account, as costs, more than a quarter of the 20,000.00 placed; turned, "
         "40,000.00 comes out of bank account 1."},
    };
    for (const Slip& slip : slips) {
        SCOPED_TRACE(slip.name);
        oneAccount(earlierDep("TD1", "20040630", "C", "B/Fwd", "10250"),
                   earlierLine("20040630", "BALANCE Fwd", "0", "30250"));
        EXPECT_EQ(value(), "43500.00");  // 3,000 + 30,250 + 10,250: TD1 counted twice

        // Shown at OK, seen and put right (the 250 of interest shown leaving the deposit beside
        // the answers, as what it is: no notice), then turned.
        selectTyping({ScriptedPrompter::TableAnswers{{0, slip.typed}},
                      ScriptedPrompter::TableAnswers{{0, {"1", "10000", "10000"}}}},
                     {MsgAnswer::Yes});
        ASSERT_EQ(prompter.messages().size(), 3);
        EXPECT_EQ(prompter.messages()[0], slip.shown + kept);
        EXPECT_EQ(prompter.tablesTyped.last().rows[0].cells.last(), "250.00");
        EXPECT_TRUE(prompter.messages()[1].contains(
            "TD1 B/Fwd 10,000.00 on 30/06/2004, bank account 1: 20,000.00 out of its Balance Forward"))
            << prompter.messages()[1].toStdString();
        // 30,250 - 2 x 10,000, as the bank holds: 20,000 - 10,000 + 250; 3,000 + 10,250 + 10,000.
        expectFigures("10250.00", "10000.00", "23250.00");
        ASSERT_TRUE(clear({}).has_value());
        expectFigures("10250.00", "10000.00", "23250.00");
        select(std::nullopt);
        EXPECT_TRUE(prompter.shown.isEmpty());
    }

    // Beyond the record and the other amount together: refused, as before.
    oneAccount(earlierDep("TD1", "20040630", "C", "B/Fwd", "10250"), earlierLine("20040630", "BALANCE Fwd", "0", "30250"));
    selectTyping({ScriptedPrompter::TableAnswers{{0, {"1", "10000", "30000"}}}, std::nullopt}, {MsgAnswer::Yes});
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].endsWith("30,000.00 held is beyond the record: it carries 10,250.00, and "
                                                "10,000.00 was placed from the bank."))
        << prompter.messages()[0].toStdString();

    // Seen and meant (costs of 9,750 paid from the bank, 10,000 from no bank): kept as told,
    // and the turning question names the 10,000 placed from the bank.
    selectTyping({ScriptedPrompter::TableAnswers{{0, {"1", "10000", "20000"}}}, ScriptedPrompter::TableAnswers{}},
                 {MsgAnswer::Yes});
    ASSERT_EQ(prompter.messages().size(), 3);
    EXPECT_EQ(prompter.messages()[0], slips[0].shown + kept);
    EXPECT_EQ(bank(1), "10250.00");  // 30,250 - 2 x 10,000
    EXPECT_EQ(held(), "20000.00");   // 10,000 from the bank, 10,000 from none
    EXPECT_EQ(value(), "33250.00");  // 3,000 + 10,250 + 20,000
}

// Slips in many rows: the window's notice names the first few and counts the rest, so that it
// fits the window whatever the count; nothing is kept until OK is given again.
TEST_F(EarlierDepositFigures, ANoticeOfManySlipsNamesTheFirstFewAndCountsTheRest)
{
    QByteArray deps;
    ScriptedPrompter::TableAnswers typed;
    for (int i = 0; i < 7; ++i) {
        const QByteArray code = "TD" + QByteArray::number(i + 1);
        deps += earlierDep(code.constData(), "20040630", "C", "B/Fwd", "10250");
        typed[i] = {"1", "10000", "20000"};
    }
    oneAccount(deps, earlierLine("20040630", "BALANCE Fwd", "0", "91750"));  // 20,000 + 7 x 10,250
    prompter.clear();
    prompter.tables = {typed, std::nullopt};
    app.hand.EarlierDepositsTold.clear();
    OfferToTurnEarlierDepositPostings(app);
    ASSERT_FALSE(prompter.messages().isEmpty());
    const QString notice = prompter.messages()[0];
    EXPECT_EQ(notice.count(QStringLiteral(": 20,000.00 held and 10,000.00 through bank account 1; 9,750.00 came back")), 5)
        << notice.toStdString();
    EXPECT_TRUE(notice.contains("\nand 2 more rows, marked, whose answers book money through no bank account, out of "
                                "all proportion to what was placed, against their ledgers or to an account with no "
                                "ledger\n"))
        << notice.toStdString();
    ASSERT_EQ(prompter.refusals.size(), 1);
    EXPECT_EQ(prompter.refusals[0].marked.size(), 7);
    EXPECT_EQ(held(), "71750.00");  // cancelled: the seven records as the earlier version carried them
}

// Slips the window kept at OK without a word: a digit slipped downwards in "Deposit holds" or
// "Through the bank", or the same slip in both. TD1 carried forward by the earlier version's
// clearance at 10,250 (10,000 placed from account 1, 250 of interest paid into it), account 1
// folded into a Balance Forward of 30,250; or TD1's 10,000 placed from account 1 on 15/01/2004
// and folded into one of 30,000. Account 2 holds 10,000; XYZ is worth 3,000. Each answer that
// writes a part through no bank, or books interest or costs out of all proportion to what was
// placed, is shown before OK with what it books; what the answers take out of the deposit as
// interest a bank holds, or keep in it as costs a bank paid, shows beside them as they are
// typed. Put right, every figure is the bank's; kept as told, the turning names every amount it
// books and the figures are what the answers say. Each worked by hand.
TEST_F(EarlierDepositFigures, ASlipDownwardsOrInBothAmountsWasKeptUnseen)
{
    const QByteArray carried = earlierDep("TD1", "20040630", "C", "B/Fwd", "10250");
    const QByteArray carriedFold = earlierLine("20040630", "BALANCE Fwd", "0", "30250");
    const QByteArray placed = earlierDep("TD1", "20040115", "C", "Term", "10000");
    const QByteArray placedFold = earlierLine("20040630", "BALANCE Fwd", "0", "30000");
    const QString kept = QStringLiteral("\nOK again keeps these answers as they are; correct any that is a slip.");
    struct Shape {
        const char* name;
        QByteArray deposits, ledger;
        QStringList slip, truth;
        QString notice;                         // none: nothing books money through no bank or beyond the record
        const char* interest;                   // the slip's interest a bank holds, as shown beside it
        const char *openBank, *openValue;       // as the earlier version counts them
        const char *bank, *held, *value;        // put right and turned: as the banks hold
        QStringList turning;                    // kept as typed: what the turning question names
        const char *keptBank, *keptHeld, *keptValue;
    };
    // Open: 3,000 + 30,250 + 10,000 + 10,250 = 53,500 (TD1 counted twice); put right and turned:
    // 30,250 - 2 x 10,000 = 10,250, as the bank holds (20,000 - 10,000 + 250); 3,000 + 10,250 +
    // 10,000 + 10,000 = 33,250.
    const Shape shapes[] = {
        // The record carries 9,250 beyond the 1,000 held (interest a bank holds) and the deposit
        // holds 9,000 less than was placed: each out of all proportion to the 10,000 placed.
        // Kept: 10,000 turned, TD1 1,000; 3,000 + 10,250 + 10,000 + 1,000 = 24,250.
        {"held slipped down", carried, carriedFold, {"1", "10000", "1000"}, {"1", "10000", "10000"},
         "TD1 B/Fwd 10,250.00 on 30/06/2004: 1,000.00 held and 10,000.00 through bank account 1; 9,250.00 left the "
         "deposit as interest a bank holds already, and 9,000.00 paid out of the deposit through no bank account, as "
         "costs: each more than a quarter of the 10,000.00 placed; turned, 20,000.00 comes out of bank account 1.",
         "9,250.00", "30250.00", "53500.00", "10250.00", "10000.00", "33250.00",
         {"TD1 B/Fwd 10,000.00 on 30/06/2004, bank account 1: 20,000.00 out of its Balance Forward",
          "TD1 B/Fwd 10,250.00 on 30/06/2004: as answered, 9,250.00 left the deposit as interest a bank holds "
          "already; 9,000.00 paid out of the deposit through no bank account, as costs"},
         "10250.00", "1000.00", "24250.00"},
        // 9,000 kept beside the 1,000 placed, out of all proportion to it (the 250 a bank holds
        // is a quarter of it, no more). Kept: 1,000 turned (30,250 - 2,000), TD1 10,000; 3,000 +
        // 28,250 + 10,000 + 10,000 = 51,250.
        {"through the bank slipped down", carried, carriedFold, {"1", "1000", "10000"}, {"1", "10000", "10000"},
         "TD1 B/Fwd 10,250.00 on 30/06/2004: 10,000.00 held and 1,000.00 through bank account 1; 9,000.00 kept in the "
         "deposit through no bank account, as interest it earned, more than a quarter of the 1,000.00 placed; "
         "turned, 2,000.00 comes out of bank account 1.",
         "250.00", "30250.00", "53500.00", "10250.00", "10000.00", "33250.00",
         {"TD1 B/Fwd 1,000.00 on 30/06/2004, bank account 1: 2,000.00 out of its Balance Forward",
          "TD1 B/Fwd 10,250.00 on 30/06/2004: as answered, 250.00 left the deposit as interest a bank holds already; "
          "9,000.00 kept in the deposit through no bank account, as interest it earned"},
         "28250.00", "10000.00", "51250.00"},
        // The same slip downwards in both: nothing through no bank, nothing beyond the record,
        // but 9,250 of interest a bank holds on 1,000 placed: named. Kept, the record 1,000,
        // turned by 2,000: 30,250 - 2,000 = 28,250; 3,000 + 28,250 + 10,000 + 1,000 = 42,250.
        {"the same slip downwards in both", carried, carriedFold, {"1", "1000", "1000"}, {"1", "10000", "10000"},
         "TD1 B/Fwd 10,250.00 on 30/06/2004: 1,000.00 held and 1,000.00 through bank account 1; 9,250.00 left the "
         "deposit as interest a bank holds already, more than a quarter of the 1,000.00 placed; turned, 2,000.00 "
         "comes out of bank account 1.",
         "9,250.00", "30250.00", "53500.00", "10250.00", "10000.00", "33250.00",
         {"TD1 B/Fwd 1,000.00 on 30/06/2004, bank account 1: 2,000.00 out of its Balance Forward",
          "TD1 B/Fwd 10,250.00 on 30/06/2004: as answered, 9,250.00 left the deposit as interest a bank holds already"},
         "28250.00", "1000.00", "42250.00"},
        // The same slip upwards in both: the shape of costs paid from a bank, but 9,750 of them
        // on 20,000 placed: named. Kept: the record 20,000, turned by 40,000: 30,250 - 40,000 =
        // -9,750; 3,000 - 9,750 + 10,000 + 20,000 = 23,250.
        {"the same slip in both", carried, carriedFold, {"1", "20000", "20000"}, {"1", "10000", "10000"},
         "TD1 B/Fwd 10,250.00 on 30/06/2004: 20,000.00 held and 20,000.00 through bank account 1; 9,750.00 came back "
         "into the deposit as costs a bank paid already, more than a quarter of the 20,000.00 placed; turned, "
         "40,000.00 comes out of bank account 1.",
         "-9,750.00", "30250.00", "53500.00", "10250.00", "10000.00", "33250.00",
         {"TD1 B/Fwd 20,000.00 on 30/06/2004, bank account 1: 40,000.00 out of its Balance Forward",
          "TD1 B/Fwd 10,250.00 on 30/06/2004: as answered, 9,750.00 came back into the deposit as costs a bank paid "
          "already"},
         "-9750.00", "20000.00", "23250.00"},
        // A plain placement: open 3,000 + 30,000 + 10,000 + 10,000 = 53,000; put right, 30,000 -
        // 2 x 10,000 = 10,000, as the bank holds; 33,000. Kept: 1,000 turned (30,000 - 2,000),
        // 9,000 placed from no bank; 3,000 + 28,000 + 10,000 + 10,000 = 51,000.
        {"a placement's through the bank slipped down", placed, placedFold, {"1", "1000"}, {"1", "10000"},
         "TD1 placed 10,000.00 on 15/01/2004: 1,000.00 of it through bank account 1; 9,000.00 placed from no bank "
         "account.",
         "", "30000.00", "53000.00", "10000.00", "10000.00", "33000.00",
         {"TD1 placed 1,000.00 on 15/01/2004, bank account 1: 2,000.00 out of its Balance Forward",
          "TD1 placed 10,000.00 on 15/01/2004: as answered, 9,000.00 placed from no bank account"},
         "28000.00", "10000.00", "51000.00"},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        for (const bool putRight : {true, false}) {
            SCOPED_TRACE(putRight ? "put right" : "kept as typed");
            twoAccounts(shape.deposits, shape.ledger, "10000");
            EXPECT_EQ(bank(1), shape.openBank);
            EXPECT_EQ(value(), shape.openValue);

            // A slip with a notice is put right, or kept by OK again; one shown only beside its
            // answers is put right before OK, or kept by the OK.
            const bool noticed = !shape.notice.isEmpty();
            std::deque<std::optional<ScriptedPrompter::TableAnswers>> windows{
                ScriptedPrompter::TableAnswers{{0, putRight && !noticed ? shape.truth : shape.slip}}};
            if (noticed)
                windows.push_back(ScriptedPrompter::TableAnswers{{0, putRight ? shape.truth : QStringList()}});
            selectTyping(std::move(windows), {MsgAnswer::Yes});
            ASSERT_EQ(prompter.messages().size(), noticed ? 3 : 2);
            if (noticed) {
                EXPECT_EQ(prompter.messages()[0], shape.notice + kept);
                ASSERT_EQ(prompter.refusals.size(), 1);
                EXPECT_EQ(prompter.refusals[0].marked.size(), 1);
            }
            EXPECT_EQ(prompter.tablesTyped.first().rows[0].cells.last(),
                      putRight && !noticed ? QStringLiteral("250.00") : QString::fromLatin1(shape.interest));
            if (putRight) {
                clearedAsTurned(shape.bank, shape.held, shape.value);
                continue;
            }
            const QString turning = prompter.messages()[noticed ? 1 : 0];
            for (const QString& line : shape.turning)
                EXPECT_TRUE(turning.contains(line)) << turning.toStdString();
            clearedAsTurned(shape.keptBank, shape.keptHeld, shape.keptValue);
        }
    }
}

// An earlier version's entry whose posting is not yet turned (answered and kept by the build
// before without its turning, marked by To Balance Fwd or by a withdrawal, or never answered)
// had its row deleted in the deposits
// window: the save looked only at the rows kept, and its posting went on counting the earlier
// way for ever (bank 30,000.00, Portfolio Value 38,000.00). Deleting the row now names the
// posting, and the save turns it in the same change, asking the account first where the files
// cannot tell: the bank stands where this version's own entry deleted leaves it. TD1's 10,000
// placed from account 1 on 15/01/2004 (20,000 paid in before); account 2 holds 5,000; XYZ 3,000.
TEST_F(EarlierDepositFigures, ADeletedRowLeftItsPostingCountingTheEarlierWayForEver)
{
    const QByteArray td1 = earlierDep("TD1", "20040115", "C", "Term", "10000");
    const QByteArray folded = earlierLine("20040630", "BALANCE Fwd", "0", "30000");
    const QByteArray lineKept = earlierLine("20030701", "Pay", "0", "20000") + earlierLine("20040115", "TD1 Deposit  ", "0", "10000");
    const QString foldedTurn = QStringLiteral("TD1 placed 10,000.00 on 15/01/2004, bank account 1: 20,000.00 out of its "
                                              "Balance Forward");
    const QString lineTurn = QStringLiteral("TD1 placed 10,000.00 on 15/01/2004, bank account 1: its posting turned, "
                                            "20,000.00 out of the bank");
    struct Shape {
        const char* name;
        QByteArray ledger;
        std::function<void()> unturned;               // how it stands before the deletion
        std::optional<ScriptedPrompter::TableAnswers> asked;  // at the save, where the files cannot tell
        QString named;                                 // by the deletion's question and the save's
    };
    const Shape shapes[] = {
        {"answered, not turned", folded,
         [&] { vemo::testing::writeBytes(path("DORI3.DEP"), answeredEarlier(td1, 1)); }, std::nullopt, foldedTurn},
        {"marked by To Balance Fwd",
         lineKept,
         [&] {
             ASSERT_FALSE(KeepEarlierDepositTies(app, 1, path("Bank3.b1"), folded));
             ASSERT_EQ(bank(1), "30000.00");
         },
         std::nullopt, foldedTurn},
        {"never answered, its line folded", folded, [] {}, ScriptedPrompter::TableAnswers{{0, {"1"}}},
         QStringLiteral("TD1 placed 10,000.00 on 15/01/2004: the bank account it was posted to is asked when the "
                        "change is saved")},
        {"never answered, its line kept", lineKept, [] {}, std::nullopt, lineTurn},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        twoAccounts(td1, shape.ledger, "5000");
        shape.unturned();
        EXPECT_EQ(bank(1), "30000.00");
        EXPECT_EQ(value(), "48000.00");  // 3,000 + 30,000 + 5,000 + 10,000: TD1 counted twice
        const QByteArray before = dir.read("DORI3.DEP") + dir.read("Bank3.b1");

        prompter.clear();
        DepositWindow window(app);
        ASSERT_TRUE(window.loaded);
        // Cancel at the deletion keeps the row.
        prompter.answers = {MsgAnswer::Cancel};
        EXPECT_FALSE(window.ledger.deleteRows(window.rowOf(1), window.rowOf(1)));
        ASSERT_EQ(prompter.messages().size(), 1);
        const QString question = prompter.messages()[0];
        EXPECT_TRUE(question.startsWith("Delete row 1 ?")) << question.toStdString();
        EXPECT_TRUE(question.contains(shape.named)) << question.toStdString();
        EXPECT_TRUE(question.endsWith("Cancel keeps the rows.")) << question.toStdString();
        EXPECT_NE(window.rowOf(1), 0);

        // Deleted; Cancel at the save's window of questions, or at its question, saves nothing.
        prompter.clear();
        ASSERT_TRUE(window.ledger.deleteRows(window.rowOf(1), window.rowOf(1)));
        for (const bool answered : {false, true}) {
            if (answered && !shape.asked)
                continue;
            prompter.tables = {answered ? shape.asked : std::nullopt};
            prompter.answers = {MsgAnswer::Cancel};
            EXPECT_FALSE(window.ledger.save());
            EXPECT_EQ(dir.read("DORI3.DEP") + dir.read("Bank3.b1"), before);
            EXPECT_TRUE(window.ledger.changed());
        }

        prompter.clear();
        prompter.answers.clear();
        prompter.tables = {shape.asked};
        ASSERT_TRUE(window.ledger.save());
        EXPECT_EQ(prompter.tablesShown.size(), shape.asked ? 1 : 0);
        ASSERT_FALSE(prompter.messages().isEmpty());
        const QString saved = prompter.messages().last();
        EXPECT_TRUE(saved.startsWith("Bank account 1: 30,000.00 now, 10,000.00 after\n\n")) << saved.toStdString();
        EXPECT_TRUE(saved.contains(shape.asked ? foldedTurn : shape.named)) << saved.toStdString();
        EXPECT_FALSE(saved.contains("saved as an entry of its own")) << saved.toStdString();

        // As this version's own entry deleted: 20,000 - 10,000; 3,000 + 10,000 + 5,000.
        expectFigures("10000.00", ".00", "18000.00");
        turnAndClear("10000.00", ".00", "18000.00");
    }

    // Deleted and typed again by entry SAVE: through no bank account, the bank as it holds
    // (20,000 - 10,000; it was 20,000.00); 3,000 + 10,000 + 5,000 + 10,000 = 28,000. Through
    // bank account 1 the placement is posted a second time, as it is for this version's own
    // entry deleted and typed again: 20,000 - 10,000 - 10,000.
    for (const char* account : {"", "1"}) {
        SCOPED_TRACE(*account ? "typed again through bank account 1" : "typed again through no bank account");
        for (const bool earlierOne : {true, false}) {
            if (earlierOne) {
                twoAccounts(answeredEarlier(td1, 1), folded, "5000");  // answered, not turned
            } else if (*account) {
                twoAccounts({}, earlierLine("20030701", "Pay", "0", "20000"), "5000");
                ASSERT_EQ(save("TD1", 10000, "15/1/04", "1"), SaveOutcome::Saved);
            } else {
                continue;
            }
            prompter.clear();
            {
                DepositWindow window(app);
                ASSERT_TRUE(window.loaded);
                ASSERT_TRUE(window.ledger.deleteRows(window.rowOf(1), window.rowOf(1)));
                ASSERT_TRUE(window.ledger.save());
            }
            expectFigures("10000.00", ".00", "18000.00");
            ASSERT_EQ(save("TD1", 10000, "15/1/04", account), SaveOutcome::Saved);
            if (*account)
                expectFigures("0.00", "10000.00", "18000.00");
            else
                expectFigures("10000.00", "10000.00", "28000.00");
        }
    }
}

// The same entry marked and then withdrawn from in part: the withdrawal's 1,000, taken back the
// earlier way, stays marked when the placement's row is deleted, and turns at the next Yes.
TEST_F(EarlierDepositFigures, ADeletedRowOfAnEntryWithdrawnFromTurnsItsOwnPostingOnly)
{
    twoAccounts(earlierDep("TD1", "20040115", "C", "Term", "10000"),
                earlierLine("20030701", "Pay", "0", "20000") + earlierLine("20040115", "TD1 Deposit  ", "0", "10000"),
                "5000");
    ASSERT_EQ(withdraw("TD1", 1000, "1"), SaveOutcome::Saved);  // marks TD1 by its line
    expectFigures("29000.00", "9000.00", "46000.00");          // 30,000 - 1,000; 3,000 + 29,000 + 5,000 + 9,000
    prompter.clear();
    {
        DepositWindow window(app);
        ASSERT_TRUE(window.loaded);
        ASSERT_TRUE(window.ledger.deleteRows(window.rowOf(1), window.rowOf(1)));
        ASSERT_TRUE(window.ledger.save());
    }
    // TD1's line turned: 29,000 - 20,000; the withdrawal still the earlier way.
    expectFigures("9000.00", "-1000.00", "16000.00");
    // Turned too: 9,000 + 2,000, as this version's own entries leave it (20,000 - 10,000 +
    // 1,000); 3,000 + 11,000 + 5,000 - 1,000 = 18,000.
    turnAndClear("11000.00", "-1000.00", "18000.00");
}

// A marked entry's type changed in the deposits window: the save said its account "is asked
// again when the portfolio is next selected", but the search looked only at "C" with an amount
// and "I" with interest or costs, case by case, while the window kept the type as typed and
// the reports counted a "c" as a deposit: nothing was asked, for ever (bank 30,000.00 for
// 10,000.00, Portfolio Value 48,000.00 for 28,000.00). The type is read one way everywhere
// ("c" is "C"), a record's money by its columns whatever its type, and a retyped marked entry
// is asked at the next selection, in the same run too. So are such entries in an earlier
// version's files, never answered. TD1's 10,000 placed from account 1 on 15/01/2004 (20,000
// paid in before); account 2 holds 5,000; XYZ 3,000.
TEST_F(EarlierDepositFigures, ATypeChangePromisedAQuestionThatNeverCame)
{
    const QByteArray folded = earlierLine("20040630", "BALANCE Fwd", "0", "30000");
    for (const char* typed : {"c", "W", "I"}) {
        SCOPED_TRACE(typed);
        // Answered and kept by the build before: marked, not turned; selected in this run, the
        // turning put off.
        twoAccounts(answeredEarlier(earlierDep("TD1", "20040115", "C", "Term", "10000"), 1), folded, "5000");
        select(std::nullopt, {MsgAnswer::No});
        EXPECT_TRUE(prompter.tablesShown.isEmpty());
        expectFigures("30000.00", "10000.00", "48000.00");  // 3,000 + 30,000 + 5,000 + 10,000

        prompter.clear();
        {
            DepositWindow window(app);
            ASSERT_TRUE(window.loaded);
            ASSERT_TRUE(window.type(1, DepCol::Type, QString::fromLatin1(typed)));
            ASSERT_TRUE(window.ledger.save());
        }
        const bool changed = QByteArray(typed) != "c";
        ASSERT_EQ(prompter.messages().size(), changed ? 1 : 0);
        if (changed)
            EXPECT_TRUE(prompter.messages()[0].contains("TD1 placed 10,000.00 on 15/01/2004: its type changed, so the "
                                                        "account it was posted to is asked again when the portfolio is "
                                                        "next selected"))
                << prompter.messages()[0].toStdString();
        expectFigures("30000.00", "10000.00", "48000.00");  // the reports read the money by its columns

        // Selected again in the same run: asked, as promised, and turned. Retyped "c", it is
        // the "C" it was, still marked: nothing promised, and turned at the next run's Yes.
        prompter.clear();
        prompter.tables = {ScriptedPrompter::TableAnswers{{0, {"1"}}}};
        prompter.answers = {MsgAnswer::Yes};
        OfferToTurnEarlierDepositPostings(app);
        if (changed) {
            ASSERT_EQ(prompter.tablesShown.size(), 1);
            EXPECT_EQ(prompter.tablesShown[0].rows[0].cells.mid(0, 4).join(QStringLiteral(" | ")),
                      "TD1 placed | 15/01/2004 | 10,000.00 | its type changed since its account was known; the Balance "
                      "Forward of account 1");
        } else {
            EXPECT_TRUE(prompter.shown.isEmpty());
            select(std::nullopt, {MsgAnswer::Yes});
            EXPECT_TRUE(prompter.tablesShown.isEmpty());
        }
        // 30,000 - 2 x 10,000, as the bank holds; 3,000 + 10,000 + 5,000 + 10,000.
        expectFigures("10000.00", "10000.00", "28000.00");
        ASSERT_TRUE(clear({}).has_value());
        expectFigures("10000.00", "10000.00", "28000.00");
    }

    // In an earlier version's files, never answered, its line kept: tied by its Deposit column
    // whatever its type, and turned: 30,000 - 20,000.
    for (const char* typed : {"c", "W", "I", ""}) {
        SCOPED_TRACE(typed);
        twoAccounts(earlierDep("TD1", "20040115", typed, "Term", "10000"),
                    earlierLine("20030701", "Pay", "0", "20000") + earlierLine("20040115", "TD1 Deposit  ", "0", "10000"),
                    "5000");
        expectFigures("30000.00", "10000.00", "48000.00");
        turnAndClear("10000.00", "10000.00", "28000.00");
    }
}

// Where one bank list serves every portfolio, deleting a portfolio's data files (its name
// removed in the portfolio list) keeps the shared ledgers: the postings an earlier version made
// of its deposit entries, not yet turned, went on counting the earlier way for ever. They are
// turned in the deletion's change, the account asked where the files cannot tell; Cancel there
// deletes nothing. Portfolio 5's TD1 placed 10,000 from account 1 on 15/01/2004 (20,000 paid
// in before); its line kept, or folded into a Balance Forward of 30,000.
TEST_F(EarlierDepositFigures, ADeletedPortfoliosPostingsOnASharedListCountedForEver)
{
    sharedListDeletion();
    const auto shared = [&] {
        std::vector<BankTxRecord> lines;
        ReadBankLedger(path("Bank1.Dat"), lines);
        return FormatMoney(LedgerBalance(lines), QStringLiteral("0.00"));
    };
    for (const auto& shape : vemo::testing::sharedListShapes()) {
        SCOPED_TRACE(shape.name);
        portfolio5Placed(shape.ledger);
        EXPECT_EQ(shared(), "30000.00");  // 20,000 + 10,000: TD1's placement as money in
        deletePortfolio5(shape.windows);
        EXPECT_EQ(prompter.tablesShown.size(), shape.windows.size());
        EXPECT_EQ(QFile::exists(path("DORI5.DEP")), !shape.made);
        // Deleted: as this version's own entry's portfolio deleted leaves it, 20,000 - 10,000.
        EXPECT_EQ(shared(), shape.made ? "10000.00" : "30000.00");
    }
}

// The deletion's question shows what it turns in each shared bank as the ledgers were read; a
// ledger another program changes while it is shown was written over at Yes with what was read
// before, the other program's line lost. The deletion is refused instead, every file as that
// program left it.
TEST_F(EarlierDepositFigures, ASharedLedgerChangedWhileTheDeletionIsShownIsNotWrittenOver)
{
    sharedListDeletion();
    const vemo::testing::SharedListShape shape = vemo::testing::sharedListShapes()[2];  // asked, then the question
    ASSERT_TRUE(shape.made);
    portfolio5Placed(shape.ledger);
    QByteArray ledger;
    prompter.whileShown = [&](const QString& text) {
        if (!text.contains("the deletion of portfolio 5's files turns"))
            return false;
        ledger = shape.ledger + earlierLine("20040701", "Pay", "0", "500");
        vemo::testing::writeBytes(path("Bank1.Dat"), ledger);
        return true;
    };
    deletePortfolio5(shape.windows);
    ASSERT_FALSE(ledger.isEmpty());
    EXPECT_TRUE(QFile::exists(path("DORI5.DEP")));
    QFile f(path("Bank1.Dat"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), ledger);
    const QString told = prompter.messages().join('\n');
    EXPECT_TRUE(told.contains("The data files of portfolio 5 were not deleted, nor the portfolio list saved.")) << told.toStdString();
    EXPECT_TRUE(told.contains("has changed since its deposit postings were looked for")) << told.toStdString();
}

namespace {
// A record of `bytes` as an earlier version wrote it, marked as answered: posted the earlier
// way to `account`, not yet turned.
QByteArray answeredAs(const QByteArray& bytes, int account)
{
    DepRecord r = DepRecord::decode(bytes);
    SetDepositPosting(r, DepositPosting::EarlierWay, account);
    return r.encode();
}
} // namespace

// Eight balances an earlier version's clearance carried forward at 1,050 each (1,000 placed
// from account 1, 50 of interest paid into it), account 1 folded into a Balance Forward of
// 28,400 (20,000 + 8 x 1,050). Every row answered truly but one, whose "Deposit holds" is typed
// 100: the notice named the first five true rows (their interest "leaves the deposit") and "3
// more", never the slip, the keyboard on the first true row; OK, Yes kept it for ever (deposits
// 7,100.00 for 8,000.00). Now the notice names the slip alone, wherever it stands, the keyboard
// in it; the true rows' 50.00 of interest shows beside their answers, as what it is.
TEST_F(EarlierDepositFigures, ASlipAmongTrueAnswersWasDrownedByTheirNotices)
{
    QByteArray deps;
    for (int i = 1; i <= 8; ++i)
        deps += earlierDep(("TD" + QByteArray::number(i)).constData(), "20040630", "C", "B/Fwd", "1050");
    for (const int slip : {0, 3, 7}) {
        SCOPED_TRACE(slip);
        oneAccount(deps, earlierLine("20040630", "BALANCE Fwd", "0", "28400"));
        expectFigures("28400.00", "8400.00", "39800.00");  // 3,000 + 28,400 + 8,400: each 1,000 counted twice
        ScriptedPrompter::TableAnswers typed;
        for (int i = 0; i < 8; ++i)
            typed[i] = {"1", "1000", i == slip ? "100" : "1000"};
        ScriptedPrompter::TableAnswers putRight = {{slip, {"1", "1000", "1000"}}};
        selectTyping({typed, putRight}, {MsgAnswer::Yes});
        ASSERT_EQ(prompter.refusals.size(), 1);
        const QuestionTable::Refusal& notice = prompter.refusals[0];
        EXPECT_EQ(notice.reason,
                  QStringLiteral("TD%1 B/Fwd 1,050.00 on 30/06/2004: 100.00 held and 1,000.00 through bank account 1; "
                                 "950.00 left the deposit as interest a bank holds already, and 900.00 paid out of the "
                                 "deposit through no bank account, as costs: each more than a quarter of the 1,000.00 "
                                 "placed; turned, 2,000.00 comes out of bank account 1.\nOK again keeps these answers "
                                 "as they are; correct any that is a slip.")
                      .arg(slip + 1));
        EXPECT_EQ(std::pair(notice.row, notice.column), std::pair(slip, 2));  // its "Deposit holds"
        EXPECT_EQ(notice.marked, (QList<std::pair<int, int>>{{slip, 2}}));
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(prompter.tablesTyped.last().rows[i].cells.last(), "50.00");
        // Turned: 28,400 - 8 x 2,000 = 12,400, as the bank holds (20,000 - 8,000 + 400); the
        // deposits 8 x 1,000; 3,000 + 12,400 + 8,000.
        clearedAsTurned("12400.00", "8000.00", "23400.00");
    }
}

// TD1 carried forward at 10,250 (10,000 placed from account 1, 250 of interest paid into it),
// account 1 folded into a Balance Forward of 30,250. The window proposed 10,250 in both boxes:
// kept with only the account typed, the interest was booked as placed from the bank, unseen
// (bank 9,750.00 for 10,250.00, deposit 10,250.00 for 10,000.00). A balance carried forward now
// proposes no amount; OK with the account alone is refused, naming what to type, and nothing is
// kept.
TEST_F(EarlierDepositFigures, TheProposalKeptBookedACarriedBalancesInterestAsPlacedUnseen)
{
    twoAccounts(earlierDep("TD1", "20040630", "C", "B/Fwd", "10250"), earlierLine("20040630", "BALANCE Fwd", "0", "30250"),
                "10000");
    const QByteArray before = dir.read("DORI3.DEP") + dir.read("Bank3.b1");
    selectTyping({ScriptedPrompter::TableAnswers{{0, {"1"}}}, std::nullopt});
    ASSERT_EQ(prompter.tablesShown.size(), 1);
    EXPECT_EQ(prompter.tablesShown[0].rows[0].cells.mid(4), QStringList({"", "", "", ""}));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0], "TD1 B/Fwd 10,250.00 on 30/06/2004:\nType how much of the 10,250.00 it carries "
                                      "was placed from bank account 1, less what was withdrawn to it: interest it "
                                      "carries was paid into a bank, and is not part of it.");
    EXPECT_EQ(dir.read("DORI3.DEP") + dir.read("Bank3.b1"), before);
    expectFigures("30250.00", "10250.00", "53500.00");  // 3,000 + 30,250 + 10,000 + 10,250, as before

    // Typed as it stands, with the interest shown leaving the deposit: turned, 30,250 - 20,000.
    selectTyping({ScriptedPrompter::TableAnswers{{0, {"1", "10000", "10000"}}}}, {MsgAnswer::Yes});
    EXPECT_TRUE(prompter.refusals.isEmpty());
    EXPECT_EQ(prompter.tablesTyped.last().rows[0].cells.last(), "250.00");
    clearedAsTurned("10250.00", "10000.00", "33250.00");  // 3,000 + 10,250 + 10,000 + 10,000
}

// An account typed that the row's own ledgers contradict was kept without a word: 0 for a row
// reading "the Balance Forward of account 1" left TD1's posting counting the earlier way for ever,
// and a carried balance answered 0 with less held called the rest "interest a bank holds", where
// no bank holds anything. Each is now a possible slip, named before OK with what it books and the
// keyboard in "Bank account"; put right, every figure is the bank's. Account 2 holds 5,000 (no
// Balance Forward); XYZ 3,000.
TEST_F(EarlierDepositFigures, AnAccountTheRowsLedgersContradictWasKeptWithoutAWord)
{
    const QString kept = QStringLiteral("\nOK again keeps these answers as they are; correct any that is a slip.");
    const QByteArray placed = earlierDep("TD1", "20040115", "C", "Term", "10000");
    const QByteArray placedFold = earlierLine("20040630", "BALANCE Fwd", "0", "30000");  // 20,000 + 10,000
    const QByteArray carried = earlierDep("TD1", "20040630", "C", "B/Fwd", "10250");
    const QByteArray carriedFold = earlierLine("20040630", "BALANCE Fwd", "0", "30250");  // 20,000 + 10,250
    const struct {
        const char* name;
        QByteArray deposits, ledger;
        QStringList slip, truth;
        QString notice;
        const char *openBank, *openValue, *bank, *held, *value;
    } shapes[] = {
        // Open 3,000 + 30,000 + 5,000 + 10,000; turned, 30,000 - 20,000 and 28,000.
        {"a folded placement answered 0", placed, placedFold, {"0"}, {"1"},
         "TD1 placed 10,000.00 on 15/01/2004: posted to no bank account, where its ledgers name bank account 1; "
         "10,000.00 placed from no bank account.",
         "30000.00", "48000.00", "10000.00", "10000.00", "28000.00"},
        {"a folded placement answered 2", placed, placedFold, {"2"}, {"1"},
         "TD1 placed 10,000.00 on 15/01/2004: 10,000.00 of it through bank account 2, where its ledgers name bank "
         "account 1; turned, 20,000.00 comes out of bank account 2.",
         "30000.00", "48000.00", "10000.00", "10000.00", "28000.00"},
        // Open 3,000 + 30,250 + 5,000 + 10,250; turned, 30,250 - 20,000 and 28,250.
        {"a carried balance answered 0, all held", carried, carriedFold, {"0", "", "10250"}, {"1", "10000", "10000"},
         "TD1 B/Fwd 10,250.00 on 30/06/2004: 10,250.00 held, through no bank account, where its ledgers name bank "
         "account 1; nothing of it comes out of bank account 1.",
         "30250.00", "48500.00", "10250.00", "10000.00", "28250.00"},
        {"a carried balance answered 0, less held", carried, carriedFold, {"0", "", "1000"}, {"1", "10000", "10000"},
         "TD1 B/Fwd 10,250.00 on 30/06/2004: 1,000.00 held, through no bank account, where its ledgers name bank "
         "account 1; 9,250.00 withdrawn to no bank account.",
         "30250.00", "48500.00", "10250.00", "10000.00", "28250.00"},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        twoAccounts(shape.deposits, shape.ledger, "5000");
        expectFigures(shape.openBank, shape.deposits == placed ? "10000.00" : "10250.00", shape.openValue);
        selectTyping({ScriptedPrompter::TableAnswers{{0, shape.slip}}, ScriptedPrompter::TableAnswers{{0, shape.truth}}},
                     {MsgAnswer::Yes});
        ASSERT_EQ(prompter.refusals.size(), 1);
        EXPECT_EQ(prompter.refusals[0].reason, shape.notice + kept);
        EXPECT_FALSE(prompter.refusals[0].reason.contains("interest"));
        EXPECT_EQ(std::pair(prompter.refusals[0].row, prompter.refusals[0].column), std::pair(0, 0));
        clearedAsTurned(shape.bank, shape.held, shape.value);
    }

    // At the deletion's question: 0 brought back the fault the last change mended (30,000.00
    // for 10,000.00); named now, and put right, the bank stands as this version's own entry
    // deleted leaves it: 20,000 - 10,000; 3,000 + 10,000 + 5,000.
    twoAccounts(placed, placedFold, "5000");
    prompter.clear();
    DepositWindow window(app);
    ASSERT_TRUE(window.loaded);
    ASSERT_TRUE(window.ledger.deleteRows(window.rowOf(1), window.rowOf(1)));
    prompter.clear();
    prompter.tables = {ScriptedPrompter::TableAnswers{{0, {"0"}}}, ScriptedPrompter::TableAnswers{{0, {"1"}}}};
    ASSERT_TRUE(window.ledger.save());
    ASSERT_EQ(prompter.refusals.size(), 1);
    EXPECT_EQ(prompter.refusals[0].reason, shapes[0].notice + kept);
    expectFigures("10000.00", ".00", "18000.00");
    turnAndClear("10000.00", ".00", "18000.00");
}

// A bank closed in the Bank Accounts list (its row blanked, its ledger deleted), then a marked
// earlier deposit placed from it: its row deleted and saved made that ledger again, holding only
// the turning's D20,000.00, which the valuation counted and an account later put in that slot
// started from; the selection's Yes did the same. A turning changes only a ledger that exists:
// where it is gone nothing is posted, the entry counts as posted to no bank account, and the user
// is told. TD1's 10,000 placed from account 2 on 15/01/2004 and answered so; account 1 holds
// 20,000; XYZ 3,000.
TEST_F(EarlierDepositFigures, ATurningMadeAClosedBanksLedgerAgain)
{
    const auto closedBank = [&] {
        vemo::testing::writeBytes(path("DORI3.DEP"), answeredAs(earlierDep("TD1", "20040115", "C", "Term", "10000"), 2));
        vemo::testing::writeBytes(path("Bank3.b1"), earlierLine("20030701", "Pay", "0", "20000"));
        QFile::remove(path("Bank3.b2"));
        write(QStringLiteral("DORI3.BNK"), std::vector<BankListRecord>{vemo::testing::slot("06 1", "Everyday", "Cheque"),
                                                                      vemo::testing::slot("", "", "")});
        expectFigures("20000.00", "10000.00", "33000.00");  // 3,000 + 20,000 + 10,000
    };

    // Turned at the selection: nothing posted, and said so before Yes and after it.
    closedBank();
    select(std::nullopt, {MsgAnswer::Yes});
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_TRUE(prompter.messages()[0].contains("TD1 placed 10,000.00 on 15/01/2004, bank account 2: bank account 2 has "
                                                "no ledger any more: nothing is posted, and the entry counts as posted "
                                                "to no bank account"))
        << prompter.messages()[0].toStdString();
    EXPECT_EQ(prompter.messages()[1], "1 deposit entry was posted to a bank account whose ledger is gone or holds "
                                      "nothing of it: nothing is posted for it, and it counts as posted to no bank "
                                      "account.");
    EXPECT_FALSE(QFile::exists(path("Bank3.b2")));
    EXPECT_EQ(DepositPostingOf(DepRecord::decode(dir.read("DORI3.DEP"))).how, DepositPosting::NotPosted);
    clearedAsTurned("20000.00", "10000.00", "33000.00");
    EXPECT_FALSE(QFile::exists(path("Bank3.b2")));

    // Its row deleted and saved: the save names it, and makes no ledger; 3,000 + 20,000.
    closedBank();
    prompter.clear();
    {
        DepositWindow window(app);
        ASSERT_TRUE(window.loaded);
        ASSERT_TRUE(window.ledger.deleteRows(window.rowOf(1), window.rowOf(1)));
        ASSERT_TRUE(window.ledger.save());
    }
    ASSERT_FALSE(prompter.messages().isEmpty());
    EXPECT_TRUE(prompter.messages().last().contains("bank account 2 has no ledger any more: nothing is posted"))
        << prompter.messages().last().toStdString();
    EXPECT_FALSE(QFile::exists(path("Bank3.b2")));
    expectFigures("20000.00", ".00", "23000.00");
    turnAndClear("20000.00", ".00", "23000.00");
    EXPECT_FALSE(QFile::exists(path("Bank3.b2")));

    // Another account opened since in the closed one's place, its ledger beginning after the
    // entry: it holds nothing of TD1's posting, and the turning posts nothing into it. 3,000 +
    // 20,000 + 500 + 10,000.
    closedBank();
    vemo::testing::writeBytes(path("Bank3.b2"), earlierLine("20050301", "Opening", "0", "500"));
    select(std::nullopt, {MsgAnswer::Yes});
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_TRUE(prompter.messages()[0].contains("TD1 placed 10,000.00 on 15/01/2004, bank account 2: the ledger of bank "
                                                "account 2 begins after it and holds nothing of its posting"))
        << prompter.messages()[0].toStdString();
    EXPECT_EQ(bank(2), "500.00");
    clearedAsTurned("20000.00", "10000.00", "33500.00");
    EXPECT_EQ(bank(2), "500.00");
}

// An earlier version's interest record that carries in its Deposit column the amount of the
// placement typed before it (its rule posts an interest entry's interest and costs alone): it was
// asked about with that amount proposed as through the bank, and answered with the account its
// interest went to, it took 20,000.00 more out of the bank. It is read by the rule that wrote
// it: tied by its interest, nothing asked, its Deposit column turns nothing and, never placed,
// counts neither in the bank nor in the deposit once the upgrade has read it. TD1 placed 20,000
// from account 1 on 15/01/2004 (40,000 paid in before) and paid 250 of interest into it on
// 30/06/2004, the interest record carrying the 20,000. Until then the deposits report counts
// every column, the interest record's 20,000 too, as the earlier version did; XYZ 3,000.
TEST_F(EarlierDepositFigures, AnInterestRecordsCarriedAmountWasTurnedAsAPlacement)
{
    oneAccount(earlierDep("TD1", "20040115", "C", "Term", "20000")
                   + earlierDep("TD1", "20040630", "I", "Interest", "20000", "250"),
               earlierLine("20030701", "Pay", "0", "40000") + earlierLine("20040115", "TD1 Deposit  Term", "0", "20000")
                   + earlierLine("20040630", "TD1 Interest  Interest", "0", "250"));
    // 40,000 + 20,000 + 250; the deposits 20,000 + 20,000 + 250; 3,000 + 60,250 + 40,250.
    expectFigures("60250.00", "40250.00", "103500.00");
    select(std::nullopt, {MsgAnswer::Yes});
    EXPECT_TRUE(prompter.tablesShown.isEmpty());
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_TRUE(prompter.messages()[0].contains("TD1 never placed 20,000.00 and interest 250.00 on 30/06/2004, bank account 1: "
                                                "250.00 counted in the bank only, no longer in the deposit; the "
                                                "20,000.00 in its Deposit column never placed: counted neither in a "
                                                "bank nor in the deposit"))
        << prompter.messages()[0].toStdString();
    // 60,250 - 2 x 20,000 = 20,250, as the bank holds (40,000 - 20,000 + 250); the interest in
    // the bank only, the carried 20,000 nowhere: 20,000; 3,000 + 20,250 + 20,000.
    clearedAsTurned("20250.00", "20000.00", "43250.00");

    // Its type changed in an earlier version (a placement retyped as interest), the line its
    // Deposit column made found beside it: that line is its own, and turned.
    oneAccount(earlierDep("TD1", "20040115", "I", "Term", "20000"),
               earlierLine("20030701", "Pay", "0", "40000") + earlierLine("20040115", "TD1 Deposit  Term", "0", "20000"));
    expectFigures("60000.00", "20000.00", "83000.00");
    turnAndClear("20000.00", "20000.00", "43000.00");  // 60,000 - 40,000; 3,000 + 20,000 + 20,000
}

// What a record says of how its money went, kept beside its posting mark, was erased by the
// next sort of the deposits file (an entry's SAVE, Sort Deposits, the answers' own write where
// a row is split): this version's interest retyped "C" counted in the deposit as well, interest
// typed on a placement retyped "I" in no bank at all, an earlier placement retyped "I" and
// answered was never turned. And the bank and the deposits read one record two ways: an
// earlier interest record's Deposit column that its posting never moved was taken from no bank
// but still counted as held; the interest of an entry whose bank is closed since, turned as
// posted to no bank account, counted in the deposit as well. Each shape, each figure worked by
// hand: as the files stand, after the shape's step, after an unrelated placement of 1,000 from
// account 1 saved (TD9, 01/03/2005) and again after Sort Deposits, after the next selection's
// Yes, and after this version's clearance. Account 2 holds 5,000 (unless closed); XYZ 3,000.
TEST_F(EarlierDepositFigures, HowARecordsMoneyWentSurvivesEverySortAndIsReadAlikeByBankAndDeposit)
{
    const auto thisWay = [](const char* type, const char* amount, const char* interest) {
        DepRecord r = DepRecord::decode(earlierDep("TD1", "20040630", type, "", amount, interest));
        SetDepositPosting(r, DepositPosting::ThisWay, 1);
        return r.encode();
    };
    // An earlier placement retyped "I" in this version's deposits window: asked again.
    const auto askedAgain = [](const QByteArray& bytes) {
        DepRecord r = DepRecord::decode(bytes);
        SetDepositAskAgain(r);
        return r.encode();
    };
    const auto retype = [&](const char* type) {
        return [this, type] {
            DepositWindow window(app);
            ASSERT_TRUE(window.loaded);
            ASSERT_TRUE(window.type(1, DepCol::Type, QString::fromLatin1(type)));
            ASSERT_TRUE(window.ledger.save());
        };
    };
    // Answers kept without their turning, as the build before kept them at OK (this one keeps
    // them only with it).
    const auto keptBefore = [this](std::vector<DepositAnswer> answers) {
        return [this, answers] {
            const EarlierDepositSearch s = FindEarlierDepositPostings(app);
            ASSERT_EQ(s.undecided.size(), answers.size());
            ASSERT_FALSE(KeepDepositAnswers(app, s.undecided, answers));
        };
    };
    const QByteArray pay = earlierLine("20030701", "Pay", "0", "20000");
    // A hundred such placements of 100 each, on days of their own, answered 1 / 100 each.
    QByteArray hundred;
    std::vector<DepositAnswer> hundredAnswers;
    for (int i = 0; i < 100; ++i) {
        const QByteArray day = QDate(2004, 1, 1).addDays(i).toString(QStringLiteral("yyyyMMdd")).toLatin1();
        hundred += askedAgain(earlierDep("TD1", day.constData(), "I", "Term", "100"));
        hundredAnswers.push_back({1, Money::fromInt(100), {}});
    }
    const struct {
        const char* name;
        QByteArray deposits, ledger;
        bool closed;  // account 2 closed since: no ledger, its slot blank
        std::function<void()> step;
        Figures before, stepped, saved, turned;
    } shapes[] = {
        // The 250 in the bank only: 20,000 + 250; 3,000 + 20,250 + 5,000. Saved: 19,250;
        // the deposits 1,000; 3,000 + 19,250 + 5,000 + 1,000.
        {"interest posted to account 1, retyped C", thisWay("I", "0", "250"),
         pay + earlierLine("20040630", "TD1 Interest  ", "0", "250"), false, retype("C"),
         {"20250.00", ".00", "28250.00"}, {"20250.00", ".00", "28250.00"}, {"19250.00", "1000.00", "28250.00"},
         {"19250.00", "1000.00", "28250.00"}},
        // 10,000 out of the bank, the 250 typed on it in the deposit: 3,000 + 10,000 + 5,000 +
        // 10,250. Saved: 9,000; 11,250; 3,000 + 9,000 + 5,000 + 11,250.
        {"interest typed on a placement, retyped I", thisWay("C", "10000", "250"),
         pay + earlierLine("20040630", "TD1 Deposit  ", "10000", "0"), false, retype("I"),
         {"10000.00", "10250.00", "28250.00"}, {"10000.00", "10250.00", "28250.00"},
         {"9000.00", "11250.00", "28250.00"}, {"9000.00", "11250.00", "28250.00"}},
        // Placed from account 1 and folded (20,000 + 10,000), retyped "I", answered 1 / 10,000,
        // the turning put off: 3,000 + 30,000 + 5,000 + 10,000. Saved: 29,000; 11,000. Turned
        // at the next selection: 29,000 - 2 x 10,000; 3,000 + 9,000 + 5,000 + 11,000.
        {"an earlier placement retyped I, answered, turned later",
         askedAgain(earlierDep("TD1", "20040115", "I", "Term", "10000")),
         earlierLine("20040630", "BALANCE Fwd", "0", "30000"), false, keptBefore({{1, Money::fromInt(10000), {}}}),
         {"30000.00", "10000.00", "48000.00"}, {"30000.00", "10000.00", "48000.00"},
         {"29000.00", "11000.00", "48000.00"}, {"9000.00", "11000.00", "28000.00"}},
        // The same a hundred times over, in parts of 100: the same figures.
        {"a hundred earlier placements retyped I, answered, turned later", hundred,
         earlierLine("20040630", "BALANCE Fwd", "0", "30000"), false, keptBefore(hundredAnswers),
         {"30000.00", "10000.00", "48000.00"}, {"30000.00", "10000.00", "48000.00"},
         {"29000.00", "11000.00", "48000.00"}, {"9000.00", "11000.00", "28000.00"}},
        // The same beside TD2's B/Fwd of 10,350 (10,000 placed from account 1, 250 of interest
        // paid into it, 100 from no bank), answered 1 / 10,000 / 10,100, which splits it as the
        // answers are written; turned at once. Folded: 20,000 + 10,000 + 10,000 + 250; the
        // deposits 10,000 + 10,350; 3,000 + 40,250 + 5,000 + 20,350. Turned: 40,250 - 2 x 10,000
        // - 2 x 10,000 = 250 (20,000 - 10,000 - 10,000 + 250); 10,000 + 10,100; 3,000 + 250 +
        // 5,000 + 20,100. Saved: -750; 21,100.
        {"an earlier placement retyped I beside a B/Fwd split by its answer",
         askedAgain(earlierDep("TD1", "20040115", "I", "Term", "10000")) + earlierDep("TD2", "20040630", "C", "B/Fwd", "10350"),
         earlierLine("20040630", "BALANCE Fwd", "0", "40250"), false,
         [this] {
             selectTyping({ScriptedPrompter::TableAnswers{{0, {"1", "10000"}}, {1, {"1", "10000", "10100"}}}},
                          {MsgAnswer::Yes});
         },
         {"40250.00", "20350.00", "68600.00"}, {"250.00", "20100.00", "28350.00"}, {"-750.00", "21100.00", "28350.00"},
         {"-750.00", "21100.00", "28350.00"}},
        // TD1 placed 10,000 from account 1 and paid 250 of interest into it, the interest
        // record carrying the 10,000 typed before it (never posted): 20,000 + 10,000 + 250; as
        // the earlier version counted, 10,000 + 10,000 + 250 held; 3,000 + 30,250 + 5,000 +
        // 20,250. Turned: 30,250 - 2 x 10,000; the deposit 10,000, the interest in the bank, the
        // carried 10,000 never placed; 3,000 + 10,250 + 5,000 + 10,000. Saved: 9,250; 11,000.
        {"an interest record carrying the placement's amount",
         earlierDep("TD1", "20040115", "C", "Term", "10000") + earlierDep("TD1", "20040630", "I", "Interest", "10000", "250"),
         pay + earlierLine("20040115", "TD1 Deposit  Term", "0", "10000")
             + earlierLine("20040630", "TD1 Interest  Interest", "0", "250"),
         false, [this] { select(std::nullopt, {MsgAnswer::Yes}); }, {"30250.00", "20250.00", "58500.00"},
         {"10250.00", "10000.00", "28250.00"}, {"9250.00", "11000.00", "28250.00"}, {"9250.00", "11000.00", "28250.00"}},
        // The same, both lines folded into a Balance Forward: asked, the placement answered
        // 1 / 10,000 and the interest 1, and turned; the window says what the carried amount is.
        {"an interest record carrying the placement's amount, its lines folded",
         earlierDep("TD1", "20040115", "C", "Term", "10000") + earlierDep("TD1", "20040630", "I", "Interest", "10000", "250"),
         earlierLine("20040630", "BALANCE Fwd", "0", "30250"), false,
         [this] {
             select(ScriptedPrompter::TableAnswers{{0, {"1", "10000"}}, {1, {"1"}}}, {MsgAnswer::Yes});
             ASSERT_EQ(prompter.tablesShown.size(), 1);
             EXPECT_TRUE(prompter.tablesShown[0].text.contains(
                 "An amount an interest entry carries in its Deposit column, where no amount is asked for, was never "
                 "placed: it counts neither in a bank nor in the deposit."))
                 << prompter.tablesShown[0].text.toStdString();
         },
         {"30250.00", "20250.00", "58500.00"}, {"10250.00", "10000.00", "28250.00"},
         {"9250.00", "11000.00", "28250.00"}, {"9250.00", "11000.00", "28250.00"}},
        // TD1 placed 10,000 from account 2 and paid 250 of interest into it, both answered as
        // account 2, closed since (what it held went with it): as the earlier version counted,
        // 10,000 + 250 held; 3,000 + 20,000 + 10,250. Turned as posted to no bank account: the
        // deposit 10,000, the interest gone through account 2; 3,000 + 20,000 + 10,000. Saved:
        // 19,000; 11,000.
        {"the interest of a closed bank turned as posted to no bank",
         answeredAs(earlierDep("TD1", "20040115", "C", "Term", "10000"), 2)
             + answeredAs(earlierDep("TD1", "20040630", "I", "Interest", "0", "250"), 2),
         pay, true, [this] { select(std::nullopt, {MsgAnswer::Yes}); }, {"20000.00", "10250.00", "33250.00"},
         {"20000.00", "10000.00", "33000.00"}, {"19000.00", "11000.00", "33000.00"}, {"19000.00", "11000.00", "33000.00"}},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        if (shape.closed) {
            oneAccount(shape.deposits, shape.ledger);
            write(QStringLiteral("DORI3.BNK"), std::vector<BankListRecord>{vemo::testing::slot("06 1", "Everyday", "Cheque"),
                                                                          vemo::testing::slot("", "", "")});
        } else {
            twoAccounts(shape.deposits, shape.ledger, "5000");
            write(QStringLiteral("DORI3.BNK"), std::vector<BankListRecord>{vemo::testing::slot("06 1", "Everyday", "Cheque"),
                                                                          vemo::testing::slot("06 2", "Saver", "Savings")});
        }
        expectFigures(shape.before, "as the files stand");
        prompter.clear();
        shape.step();
        expectFigures(shape.stepped, "after the shape's step");
        laterStepsKeep(shape.saved, shape.turned);
        if (!shape.closed)
            EXPECT_EQ(bank(2), "5000.00");
    }
}

namespace {
// A prompter that lets another hand change a file as the question `title` is asked.
struct ChangingPrompter : ScriptedPrompter {
    QString title;
    std::function<void()> meanwhile;
    MsgAnswer message(const QString& text, const QString& asked, MsgButtons buttons, MsgIcon icon) override
    {
        if (meanwhile && asked == title)
            std::exchange(meanwhile, nullptr)();
        return ScriptedPrompter::message(text, asked, buttons, icon);
    }
};
} // namespace

// The deposits window names a deleted row by its number in the file as it read it. Changed since
// by another hand (an entry saved, sorted in before it), the number named another record: the
// deletion turned none, the save wrote the window's rows over the file, and the entry saved
// meanwhile was lost, the deleted entry's posting counting the earlier way for ever. The save is
// refused when the file no longer holds what the window read, before the questions and again as
// it writes, and nothing changes; the window keeps the deletion. TD1 placed 10,000 and TD2 5,000
// from account 1, their lines kept (20,000 paid in before); account 2 holds 5,000; XYZ 3,000.
TEST_F(EarlierDepositFigures, ADeletedRowsNumberNamedAnotherRecordOnceTheFileChanged)
{
    const QByteArray td0 = [] {
        DepRecord r = DepRecord::decode(earlierDep("TD0", "20030701", "C", "", "1000"));
        SetDepositPosting(r, DepositPosting::NotPosted);
        return r.encode();
    }();
    ChangingPrompter changing;
    changing.title = QStringLiteral("I.B.Deposit Transactions");
    for (const bool whileAsked : {false, true}) {
        SCOPED_TRACE(whileAsked ? "changed while the save's question was open" : "changed before the save");
        twoAccounts(earlierDep("TD1", "20040115", "C", "Term", "10000") + earlierDep("TD2", "20040120", "C", "Term", "5000"),
                    earlierLine("20030701", "Pay", "0", "20000") + earlierLine("20040115", "TD1 Deposit  Term", "0", "10000")
                        + earlierLine("20040120", "TD2 Deposit  Term", "0", "5000"),
                    "5000");
        expectFigures("35000.00", "15000.00", "58000.00");  // 3,000 + 35,000 + 5,000 + 15,000
        const auto anotherHand = [&] { vemo::testing::writeBytes(path("DORI3.DEP"), td0 + dir.read("DORI3.DEP")); };
        app.prompter = &changing;
        {
            DepositWindow window(app);
            ASSERT_TRUE(window.loaded);
            ASSERT_TRUE(window.ledger.deleteRows(window.rowOf(1), window.rowOf(1)));
            changing.clear();
            if (whileAsked)
                changing.meanwhile = anotherHand;
            else
                anotherHand();
            const QByteArray changed = dir.read("DORI3.DEP");
            EXPECT_FALSE(window.ledger.save());
            EXPECT_FALSE(changing.meanwhile);
            const QString told = changing.messages().join(QLatin1Char('\n'));
            EXPECT_TRUE(told.contains("has changed since it was read")) << told.toStdString();
            EXPECT_EQ(dir.read("DORI3.DEP"), whileAsked ? td0 + changed : changed);
            EXPECT_TRUE(window.ledger.changed());
        }
        app.prompter = &prompter;
        // 35,000 as the earlier version counts it; TD0's 1,000 kept.
        expectFigures("35000.00", "16000.00", "59000.00");

        // Read again and deleted again: TD1's posting turned with the save, 35,000 - 20,000.
        prompter.clear();
        {
            DepositWindow window(app);
            ASSERT_TRUE(window.loaded);
            ASSERT_TRUE(window.ledger.deleteRows(window.rowOf(2), window.rowOf(2)));
            ASSERT_TRUE(window.ledger.save());
        }
        expectFigures("15000.00", "6000.00", "29000.00");  // 3,000 + 15,000 + 5,000 + 6,000
        // TD2 turned too: 15,000 - 10,000, as the bank holds (20,000 - 10,000 - 5,000).
        turnAndClear("5000.00", "6000.00", "19000.00");
    }
}

// A record's type changed in the deposits window changed how its money counted, whatever its
// posting had moved: this version's interest posted into account 1, retyped "C", counted in the
// deposit as well (250.00 twice); interest typed on this version's placement (never posted),
// retyped "I", counted in the bank only, where no bank holds it (250.00 gone); an earlier
// version's placement folded into a Balance Forward, retyped "I", was read as an interest entry
// and never asked about (counted twice for ever). What its posting moved stays: this version's
// record keeps whether its interest went through the bank, an earlier one is asked about at the
// next selection. Account 1 holds 20,000 before; account 2 5,000; XYZ 3,000.
TEST_F(EarlierDepositFigures, ATypeChangeMovedWhatItsPostingHadMoved)
{
    const auto thisWay = [](const char* type, const char* amount, const char* interest) {
        DepRecord r = DepRecord::decode(earlierDep("TD1", "20040630", type, "", amount, interest));
        SetDepositPosting(r, DepositPosting::ThisWay, 1);
        return r.encode();
    };
    const struct {
        const char* name;
        QByteArray record, ledger;
        const char* retyped;
        const char *bank, *held, *value;
    } shapes[] = {
        // The 250 in the bank only: 20,000 + 250; the deposit nothing; 3,000 + 20,250 + 5,000.
        {"interest posted, retyped C", thisWay("I", "0", "250"), earlierLine("20040630", "TD1 Interest  ", "0", "250"),
         "C", "20250.00", ".00", "28250.00"},
        // 10,000 out of the bank, the 250 typed on it kept in the deposit: 20,000 - 10,000;
        // 10,250; 3,000 + 10,000 + 5,000 + 10,250.
        {"interest on a placement, retyped I", thisWay("C", "10000", "250"),
         earlierLine("20040630", "TD1 Deposit  ", "10000", "0"), "I", "10000.00", "10250.00", "28250.00"},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        twoAccounts(shape.record, earlierLine("20030701", "Pay", "0", "20000") + shape.ledger, "5000");
        expectFigures(shape.bank, shape.held, shape.value);
        prompter.clear();
        {
            DepositWindow window(app);
            ASSERT_TRUE(window.loaded);
            ASSERT_TRUE(window.type(1, DepCol::Type, QString::fromLatin1(shape.retyped)));
            ASSERT_TRUE(window.ledger.save());
        }
        EXPECT_EQ(DepRecord::decode(dir.read("DORI3.DEP")).TranType, shape.retyped);
        expectFigures(shape.bank, shape.held, shape.value);
        ASSERT_TRUE(clear({}).has_value());
        expectFigures(shape.bank, shape.held, shape.value);
    }

    // An earlier version's placement, its line folded: retyped, it is asked about at the next
    // selection, in the same run, and turned: 30,000 - 20,000; 3,000 + 10,000 + 5,000 + 10,000.
    twoAccounts(earlierDep("TD1", "20040115", "C", "Term", "10000"), earlierLine("20040630", "BALANCE Fwd", "0", "30000"),
                "5000");
    select(std::nullopt);  // asked, and Cancel: nothing kept
    expectFigures("30000.00", "10000.00", "48000.00");
    prompter.clear();
    {
        DepositWindow window(app);
        ASSERT_TRUE(window.loaded);
        ASSERT_TRUE(window.type(1, DepCol::Type, QStringLiteral("I")));
        ASSERT_TRUE(window.ledger.save());
    }
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].contains("TD1 placed 10,000.00 on 15/01/2004: its type changed, so the bank "
                                                "account an earlier version posted it to is asked when the portfolio is "
                                                "next selected"))
        << prompter.messages()[0].toStdString();
    prompter.clear();
    prompter.tables = {ScriptedPrompter::TableAnswers{{0, {"1", "10000"}}}};
    prompter.answers = {MsgAnswer::Yes};
    OfferToTurnEarlierDepositPostings(app);
    ASSERT_EQ(prompter.tablesShown.size(), 1);
    clearedAsTurned("10000.00", "10000.00", "28000.00");
}

// Seven deposits carried forward by the earlier version's clearance at 1,990 each: 2,000 placed
// from account 1 the earlier way and 10 of costs paid from it, so that each record carries less
// than its deposit holds. Account 1 took 25,000 in first; its Balance Forward 25,000 + 14,000 -
// 70 = 38,930. The true answer 1 / 2,000 / 2,000 was named as "beyond the 1,990.00 the record
// carries", though the window's own check takes that shape: with the sixth row's "Deposit holds"
// slipped to 200, the notice named five true rows, the keyboard in the first, and the slip
// unnamed; OK again kept it (deposits 12,200.00 for 14,000.00). Costs a bank paid are now what
// a true answer books, shown beside it as typed; the notice names the slip alone, the keyboard
// in its "Deposit holds". XYZ 3,000.
TEST_F(EarlierDepositFigures, TrueAnswersOfCarriedRowsWhoseCostsABankPaidWereNamedAsSlips)
{
    QByteArray deps;
    for (int i = 1; i <= 7; ++i)
        deps += earlierDep(("TD" + QByteArray::number(i)).constData(), "20040630", "C", "B/Fwd", "1990");
    oneAccount(deps, earlierLine("20040630", "BALANCE Fwd", "0", "38930"));
    expectFigures("38930.00", "13930.00", "55860.00");  // 3,000 + 38,930 + 7 x 1,990: each 2,000 counted twice

    ScriptedPrompter::TableAnswers typed;
    for (int i = 0; i < 7; ++i)
        typed[i] = {"1", "2000", i == 5 ? "200" : "2000"};
    selectTyping({typed, ScriptedPrompter::TableAnswers{{5, {"1", "2000", "2000"}}}}, {MsgAnswer::Yes});
    ASSERT_EQ(prompter.refusals.size(), 1);
    const QuestionTable::Refusal& notice = prompter.refusals[0];
    EXPECT_EQ(notice.reason, "TD6 B/Fwd 1,990.00 on 30/06/2004: 200.00 held and 2,000.00 through bank account 1; "
                             "1,790.00 left the deposit as interest a bank holds already, and 1,800.00 paid out of "
                             "the deposit through no bank account, as costs: each more than a quarter of the 2,000.00 "
                             "placed; turned, 4,000.00 comes out of bank account 1.\nOK again keeps these answers as "
                             "they are; correct any that is a slip.");
    EXPECT_EQ(std::pair(notice.row, notice.column), std::pair(5, 2));  // its "Deposit holds"
    EXPECT_EQ(notice.marked, (QList<std::pair<int, int>>{{5, 2}}));
    // The 10 of costs the bank paid shows beside each true row as typed.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(prompter.tablesTyped.last().rows[i].cells.last(), "-10.00") << i;
    // Turned: 38,930 - 7 x 4,000 = 10,930, as the bank holds (25,000 - 14,000 - 70); the
    // deposits 7 x 2,000; 3,000 + 10,930 + 14,000. The same after an unrelated placement of
    // 1,000 from account 1 saved (the deposits file sorted with it; the money moves) and after
    // the clearance.
    expectFigures("10930.00", "14000.00", "27930.00");
    ASSERT_EQ(save("TD9", 1000, "1/10/04", "1"), SaveOutcome::Saved);
    clearedAsTurned("9930.00", "15000.00", "27930.00");

    // One such row answered truly at once: nothing named, and the turning question says where
    // the 10 went. 25,000 + 2,000 - 10; turned 27,000 - 4,000 - 10 = 22,990, as the bank holds.
    oneAccount(earlierDep("TD1", "20040630", "C", "B/Fwd", "1990"), earlierLine("20040630", "BALANCE Fwd", "0", "26990"));
    expectFigures("26990.00", "1990.00", "31980.00");
    select(ScriptedPrompter::TableAnswers{{0, {"1", "2000", "2000"}}}, {MsgAnswer::Yes});
    EXPECT_TRUE(prompter.refusals.isEmpty());
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_TRUE(prompter.messages()[0].contains("TD1 B/Fwd 1,990.00 on 30/06/2004: as answered, 10.00 came back into the "
                                                "deposit as costs a bank paid already"))
        << prompter.messages()[0].toStdString();
    clearedAsTurned("22990.00", "2000.00", "27990.00");  // 3,000 + 22,990 + 2,000
}

// A row's "In the ledgers" named every account whose ledger holds a Balance Forward, one dated
// before the entry too, which cannot hold its posting by its date: 0 for such a row was named
// as a slip "where its ledgers name bank account 1". TD1's 10,000 placed on 01/08/2004 from no
// bank account; account 1's Balance Forward of 20,000 dated 30/06/2004, account 2's of 5,000
// dated 31/08/2004 (after it: it may hold its posting) or a plain payment. XYZ 3,000; 3,000 +
// 20,000 + 5,000 + 10,000 = 38,000 before and after, whatever is answered truly.
TEST_F(EarlierDepositFigures, ABalanceForwardDatedBeforeAnEntryWasNamedAsHoldingItsPosting)
{
    const QByteArray placed = earlierDep("TD1", "20040801", "C", "Term", "10000");
    const QByteArray foldBefore = earlierLine("20040630", "Balance Forward", "0", "20000");
    const struct {
        const char* name;
        QByteArray account2;
        const char* ledgers;  // the row's "In the ledgers"
        QString notice;       // at 0, none where no ledger may hold its posting
    } shapes[] = {
        {"only a Balance Forward before it", earlierLine("20030701", "Pay", "0", "5000"),
         "the Balance Forward of account 1, dated before it", QString()},
        {"another after it", earlierLine("20040831", "BALANCE Fwd", "0", "5000"),
         "the Balance Forward of account 2; the Balance Forward of account 1, dated before it",
         "TD1 placed 10,000.00 on 01/08/2004: posted to no bank account, where its ledgers name bank account 2; "
         "10,000.00 placed from no bank account.\nOK again keeps these answers as they are; correct any that is a "
         "slip."},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        oneAccount(placed, foldBefore);
        vemo::testing::writeBytes(path("Bank3.b2"), shape.account2);
        expectFigures("20000.00", "10000.00", "38000.00");
        std::deque<std::optional<ScriptedPrompter::TableAnswers>> windows{ScriptedPrompter::TableAnswers{{0, {"0"}}}};
        if (!shape.notice.isEmpty())
            windows.push_back(ScriptedPrompter::TableAnswers{});  // OK again: 0 is true
        selectTyping(std::move(windows), {MsgAnswer::Yes});
        ASSERT_EQ(prompter.tablesShown.size(), 1);
        EXPECT_EQ(prompter.tablesShown[0].rows[0].cells[3], shape.ledgers);
        if (shape.notice.isEmpty()) {
            EXPECT_TRUE(prompter.refusals.isEmpty());
        } else {
            ASSERT_EQ(prompter.refusals.size(), 1);
            EXPECT_EQ(prompter.refusals[0].reason, shape.notice);
        }
        expectFigures("20000.00", "10000.00", "38000.00");
        clearedAsTurned("20000.00", "10000.00", "38000.00");
    }
}

// Two regressions against the build before. A record whose date was corrected since to before
// the first line of its bank's ledger: the window named its line (a posting of 10,000.00 in
// account 2) and proposed 2 / 10,000, and the turning then took that ledger for one that holds
// nothing of its posting and posted nothing: bank 2 25,000.00 for 5,000.00. An interest record
// retyped from a placement in an earlier version, its line folded into a Balance Forward: taken
// as never posted, nothing asked: bank 1 20,000.00 for 0.00. Both are asked and turned as the
// bank holds. XYZ 3,000.
TEST_F(EarlierDepositFigures, ARowsLineNamedByTheQuestionsOrFoldedWasTakenAsNeverPosted)
{
    // TD1's 10,000 placed from account 2 on 15/02/2004, its date corrected since to 15/01/2004;
    // account 2 took 15,000 in on 01/02/2004; account 1 holds 20,000.
    twoAccounts(earlierDep("TD1", "20040115", "C", "Term", "10000"), earlierLine("20030701", "Pay", "0", "20000"), "0");
    vemo::testing::writeBytes(path("Bank3.b2"), earlierLine("20040201", "Pay", "0", "15000")
                                                    + earlierLine("20040215", "TD1 Deposit  Term", "0", "10000"));
    EXPECT_EQ(bank(2), "25000.00");
    expectFigures("20000.00", "10000.00", "58000.00");  // 3,000 + 20,000 + 25,000 + 10,000
    select(ScriptedPrompter::TableAnswers{}, {MsgAnswer::Yes});  // the proposal taken
    ASSERT_EQ(prompter.tablesShown.size(), 1);
    EXPECT_EQ(prompter.tablesShown[0].rows[0].cells.join(" | "),
              "TD1 placed | 15/01/2004 | 10,000.00 | a posting of 10,000.00 in account 2 | 2 | 10000.00 |  | ");
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_TRUE(prompter.messages()[0].contains("TD1 placed 10,000.00 on 15/01/2004, bank account 2: a posting of "
                                                "20,000.00 out of the bank added"))
        << prompter.messages()[0].toStdString();
    // 25,000 - 20,000, as the bank holds: 15,000 - 10,000; 3,000 + 20,000 + 5,000 + 10,000.
    EXPECT_EQ(bank(2), "5000.00");
    clearedAsTurned("20000.00", "10000.00", "38000.00");
    EXPECT_EQ(bank(2), "5000.00");

    // TD1's 10,000 placed from account 1 on 15/01/2004 (10,000 paid in before), retyped "I" in
    // the earlier version, its line folded into a Balance Forward of 20,000.
    oneAccount(earlierDep("TD1", "20040115", "I", "Term", "10000"), earlierLine("20040630", "BALANCE Fwd", "0", "20000"));
    EXPECT_EQ(bank(1), "20000.00");
    select(ScriptedPrompter::TableAnswers{{0, {"1", "10000"}}}, {MsgAnswer::Yes});
    ASSERT_EQ(prompter.tablesShown.size(), 1);
    EXPECT_EQ(prompter.tablesShown[0].rows[0].cells.join(" | "),
              "TD1 placed | 15/01/2004 | 10,000.00 | the Balance Forward of account 1 |  | 10000.00 |  | ");
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_TRUE(prompter.messages()[0].contains("TD1 placed 10,000.00 on 15/01/2004, bank account 1: 20,000.00 out of "
                                                "its Balance Forward"))
        << prompter.messages()[0].toStdString();
    // 20,000 - 2 x 10,000, as the bank holds: 10,000 - 10,000; 3,000 + 0 + 10,000.
    expectFigures("0.00", "10000.00", "13000.00");
    // An unrelated placement of 1,000 from account 1 saved (the deposits file sorted with it):
    // the money moves, the value stays; the same after the clearance.
    ASSERT_EQ(save("TD9", 1000, "1/10/04", "1"), SaveOutcome::Saved);
    clearedAsTurned("-1000.00", "11000.00", "13000.00");
}

// An account whose ledger is gone was refused with "Bank account 2 has no ledger, so nothing was
// posted to it.", untrue of an account closed since. It is taken, and named before OK with what
// it books: nothing of its posting is turned, and the entry counts as posted to no bank account;
// no ledger is made again. TD1's 10,000 placed from account 2 on 15/01/2004, account 2 closed
// since (its ledger deleted); account 1's Balance Forward of 20,000 dated 30/06/2004 names
// account 1. XYZ 3,000; 3,000 + 20,000 + 10,000 = 33,000 before and after.
TEST_F(EarlierDepositFigures, AnAccountWhoseLedgerIsGoneWasRefusedAsNeverPostedTo)
{
    oneAccount(earlierDep("TD1", "20040115", "C", "Term", "10000"), earlierLine("20040630", "BALANCE Fwd", "0", "20000"));
    expectFigures("20000.00", "10000.00", "33000.00");
    selectTyping({ScriptedPrompter::TableAnswers{{0, {"2", "10000"}}}, ScriptedPrompter::TableAnswers{}}, {MsgAnswer::Yes});
    ASSERT_EQ(prompter.refusals.size(), 1);
    EXPECT_EQ(prompter.refusals[0].reason,
              "TD1 placed 10,000.00 on 15/01/2004: 10,000.00 of it through bank account 2, where its ledgers name bank "
              "account 1; bank account 2 has no ledger: nothing of its posting is turned, and the entry counts as posted "
              "to no bank account.\nOK again keeps these answers as they are; correct any that is a slip.");
    EXPECT_EQ(std::pair(prompter.refusals[0].row, prompter.refusals[0].column), std::pair(0, 0));
    for (const QString& m : prompter.messages())
        EXPECT_FALSE(m.contains("nothing was posted to it")) << m.toStdString();
    ASSERT_GE(prompter.messages().size(), 2);
    EXPECT_TRUE(prompter.messages()[1].contains("TD1 placed 10,000.00 on 15/01/2004, bank account 2: bank account 2 has "
                                                "no ledger any more: nothing is posted"))
        << prompter.messages()[1].toStdString();
    EXPECT_FALSE(QFile::exists(path("Bank3.b2")));
    clearedAsTurned("20000.00", "10000.00", "33000.00");
    EXPECT_FALSE(QFile::exists(path("Bank3.b2")));
}

// An amount typed into the Deposit column of a record whose column the upgrade read as never
// placed still counted as never placed, for ever: the window posts nothing, so what is typed
// there is money the deposit holds. TD1 placed 10,000 from account 1 (20,000 paid in before)
// and paid 250 of interest into it, the interest record carrying the 10,000; turned at the
// selection, 4,000 typed over the carried 10,000 is 4,000 held and no bank changes. Of an
// interest record still posted the earlier way (its 250 in the bank and, by that rule, in the
// deposit), what is typed is kept apart, through no bank account, whole; typed away, it is
// gone. A type changed alone moves nothing. Each figure worked by hand after the window's
// save, an unrelated placement of 1,000 from account 1 saved (TD9, 01/03/2005) and Sort
// Deposits, the next selection's Yes and this version's clearance. Account 2 holds 5,000;
// XYZ 3,000.
TEST_F(EarlierDepositFigures, AnAmountTypedOverANeverPlacedDepositColumnCountedAsNeverPlaced)
{
    const QByteArray turnedFiles = earlierDep("TD1", "20040115", "C", "Term", "10000")
        + earlierDep("TD1", "20040630", "I", "Interest", "10000", "250");
    const QByteArray turnedLedger = earlierLine("20030701", "Pay", "0", "20000")
        + earlierLine("20040115", "TD1 Deposit  Term", "0", "10000") + earlierLine("20040630", "TD1 Interest  Interest", "0", "250");
    DepRecord earlierWay = DepRecord::decode(earlierDep("TD1", "20040630", "I", "Interest", "10000", "250"));
    SetDepositPosting(earlierWay, DepositPosting::EarlierWay, 1);
    SetDepositAmountPosted(earlierWay, false);
    const QByteArray earlierLedger = earlierLine("20030701", "Pay", "0", "20000")
        + earlierLine("20040630", "TD1 Interest  Interest", "0", "250");
    const struct {
        const char* name;
        QByteArray deposits, ledger;
        bool turnFirst;
        int record, col;
        const char* typed;
        QString told;  // the question before saving, where one comes
        Figures before, edited, saved, turned;
    } shapes[] = {
        // Turned: 20,000 + 10,000 - 2 x 10,000 + 250; the deposit 10,000; 3,000 + 10,250 + 5,000
        // + 10,000. Typed 4,000: 14,000 held. Saved: 9,250; 15,000.
        {"turned, 4,000 typed", turnedFiles, turnedLedger, true, 2, DepCol::Deposit, "4000", {},
         {"10250.00", "10000.00", "28250.00"}, {"10250.00", "14000.00", "32250.00"},
         {"9250.00", "15000.00", "32250.00"}, {"9250.00", "15000.00", "32250.00"}},
        {"turned, retyped C", turnedFiles, turnedLedger, true, 2, DepCol::Type, "C", {},
         {"10250.00", "10000.00", "28250.00"}, {"10250.00", "10000.00", "28250.00"},
         {"9250.00", "11000.00", "28250.00"}, {"9250.00", "11000.00", "28250.00"}},
        // The earlier way: 20,000 + 250; the 250 held as well; 3,000 + 20,250 + 5,000 + 250.
        // Typed 4,000: 4,250 held. Saved: 19,250; 5,250. Turned: the 250 in the bank only.
        {"posted the earlier way, 4,000 typed", earlierWay.encode(), earlierLedger, false, 1, DepCol::Deposit, "4000",
         QStringLiteral("TD1 placed 4,000.00 and interest 250.00 on 30/06/2004: interest 250.00 as posted to bank "
                        "account 1 (the 10,000.00 in its Deposit column never placed), and placed 4,000.00 through no "
                        "bank account"),
         {"20250.00", "250.00", "28500.00"}, {"20250.00", "4250.00", "32500.00"},
         {"19250.00", "5250.00", "32500.00"}, {"19250.00", "5000.00", "32250.00"}},
        {"posted the earlier way, typed away", earlierWay.encode(), earlierLedger, false, 1, DepCol::Deposit, "0", {},
         {"20250.00", "250.00", "28500.00"}, {"20250.00", "250.00", "28500.00"},
         {"19250.00", "1250.00", "28500.00"}, {"19250.00", "1000.00", "28250.00"}},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        twoAccounts(shape.deposits, shape.ledger, "5000");
        if (shape.turnFirst) {
            select(std::nullopt, {MsgAnswer::Yes});
            EXPECT_TRUE(prompter.tablesShown.isEmpty());
        }
        expectFigures(shape.before, "before the window");
        prompter.clear();
        prompter.answers = {MsgAnswer::Ok};
        {
            DepositWindow window(app);
            ASSERT_TRUE(window.loaded);
            ASSERT_TRUE(window.type(shape.record, shape.col, QString::fromLatin1(shape.typed)));
            ASSERT_TRUE(window.ledger.save());
        }
        if (shape.told.isEmpty()) {
            EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join('\n').toStdString();
        } else {
            ASSERT_EQ(prompter.messages().size(), 1);
            EXPECT_TRUE(prompter.messages()[0].contains(shape.told)) << prompter.messages()[0].toStdString();
        }
        expectFigures(shape.edited, "after the window's save");
        laterStepsKeep(shape.saved, shape.turned);
        EXPECT_EQ(bank(2), "5000.00");
    }

    // Retyped "C" while still posted the earlier way: what its posting moved no longer says what
    // it is, so it is asked about again, its columns read as typed until then (the 10,000 and
    // the 250 held: 3,000 + 20,250 + 5,000 + 10,250), and the question asks how much of the
    // 10,000 went through the bank.
    twoAccounts(earlierWay.encode(), earlierLedger, "5000");
    prompter.clear();
    prompter.answers = {MsgAnswer::Ok};
    {
        DepositWindow window(app);
        ASSERT_TRUE(window.loaded);
        ASSERT_TRUE(window.type(1, DepCol::Type, QStringLiteral("C")));
        ASSERT_TRUE(window.ledger.save());
    }
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].contains("TD1 never placed 10,000.00 and interest 250.00 on 30/06/2004: its type "
                                                "changed, so the account it was posted to is asked again"))
        << prompter.messages()[0].toStdString();
    expectFigures("20250.00", "10250.00", "38500.00");
    select(std::nullopt);
    ASSERT_EQ(prompter.tablesShown.size(), 1);
    EXPECT_EQ(prompter.tablesShown[0].rows[0].cells[0], "TD1 placed and interest");
    EXPECT_EQ(prompter.tablesShown[0].rows[0].cells[5], "10000.00");
}

// The question window named an interest entry's Deposit column, which the upgrade reads as
// never placed, as "placed" (its row, and a slip's notice: "placed 10,000.00 and interest
// 250.00 kept in the deposit, as paid through no bank account"); so did the turning's line.
// Both lines folded into a Balance Forward of account 1 (20,000 + 10,000 + 250), the interest
// row answered 0 or 2 against it, then 1. Account 2 holds 5,000; XYZ 3,000.
TEST_F(EarlierDepositFigures, TheQuestionsNamedANeverPlacedAmountAsPlaced)
{
    const QString kept = QStringLiteral("\nOK again keeps these answers as they are; correct any that is a slip.");
    const QString never = QStringLiteral("the 10,000.00 in its Deposit column never placed: counted neither in a bank "
                                         "nor in the deposit.");
    const struct {
        const char* name;
        QStringList slip;
        QString notice;
    } shapes[] = {
        {"answered 0", {"0"},
         "TD1 never placed 10,000.00 and interest 250.00 on 30/06/2004: posted to no bank account, where its ledgers "
         "name bank account 1; interest 250.00 kept in the deposit, as paid through no bank account; "
             + never},
        {"answered 2", {"2"},
         "TD1 never placed 10,000.00 and interest 250.00 on 30/06/2004: posted to bank account 2, where its ledgers "
         "name bank account 1; interest 250.00 taken as paid through bank account 2; "
             + never},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        twoAccounts(earlierDep("TD1", "20040115", "C", "Term", "10000")
                        + earlierDep("TD1", "20040630", "I", "Interest", "10000", "250"),
                    earlierLine("20040630", "BALANCE Fwd", "0", "30250"), "5000");
        selectTyping({ScriptedPrompter::TableAnswers{{0, {"1", "10000"}}, {1, shape.slip}},
                      ScriptedPrompter::TableAnswers{{1, {"1"}}}},
                     {MsgAnswer::Yes});
        ASSERT_FALSE(prompter.tablesShown.isEmpty());
        const auto& row = prompter.tablesShown[0].rows[1];
        EXPECT_EQ(row.cells[0], "TD1 never placed and interest");
        EXPECT_EQ(row.cells[2], "10,000.00 and 250.00");
        ASSERT_EQ(prompter.refusals.size(), 1);
        EXPECT_EQ(prompter.refusals[0].reason, shape.notice + kept);
        // 30,250 - 2 x 10,000; the deposit 10,000; 3,000 + 10,250 + 5,000 + 10,000.
        clearedAsTurned("10250.00", "10000.00", "28250.00");
    }

    // The turning names the entry by what its posting moved.
    twoAccounts(earlierDep("TD1", "20040115", "C", "Term", "10000")
                    + earlierDep("TD1", "20040630", "I", "Interest", "10000", "250"),
                earlierLine("20030701", "Pay", "0", "20000") + earlierLine("20040115", "TD1 Deposit  Term", "0", "10000")
                    + earlierLine("20040630", "TD1 Interest  Interest", "0", "250"),
                "5000");
    select(std::nullopt, {MsgAnswer::Yes});
    ASSERT_FALSE(prompter.messages().isEmpty());
    EXPECT_TRUE(prompter.messages()[0].contains("TD1 never placed 10,000.00 and interest 250.00 on 30/06/2004, bank "
                                                "account 1: 250.00 counted in the bank only"))
        << prompter.messages()[0].toStdString();
}

// A digit slipped in both amounts of a "B/Fwd" row was booked unasked: costs a bank paid, or
// interest a bank holds, out of all proportion to what was placed showed only as a figure beside
// the answers (TDW 10,250 typed 1 / 20,000 / 20,000: bank 1 0.00 for 20,000.00, Portfolio Value
// 28,000.00 for 38,250.00). And OK wrote the answers before the turning question, so No there kept
// the slip for good. Each slip is named before OK; the turning question's shown lines lead with
// each bank and the deposits now and after, and what the answers book that no ledger line shows;
// No leaves every file as read and brings the window back with the answers as typed, the keyboard
// in the row; put right, every figure is the bank's, after an unrelated entry SAVE, Sort Deposits
// and this version's clearance too. Account 2 holds 5,000; XYZ 3,000.
TEST_F(EarlierDepositFigures, ASlipInBothAmountsOfACarriedRowWasBookedUnaskedAndNoKeptIt)
{
    const QString kept = QStringLiteral("\nOK again keeps these answers as they are; correct any that is a slip.");
    // TDW: 10,000 placed from account 1, 250 of interest kept in the deposit; the ledger folded
    // at 20,000 + 2 x 10,000 (the placement counted as money in).
    const QByteArray rollover = earlierDep("TDW", "20040630", "C", "B/Fwd", "10250");
    const QByteArray rolloverFold = earlierLine("20040630", "BALANCE Fwd", "0", "40000");
    struct Slip {
        const char* name;
        QByteArray deposits, ledger;
        QStringList slip, truth;
        const char* interest;  // beside the slip as typed
        QString notice;
        QStringList lines;     // the turning question's first lines, the slip as typed
        Figures open, saved, turned;
    };
    const Slip slips[] = {
        // Open: 3,000 + 40,000 + 5,000 + 10,250. Put right: 40,000 - 2 x 10,000, as the bank
        // holds; 3,000 + 20,000 + 5,000 + 10,250.
        {"10,250 typed 1 / 20,000 / 20,000", rollover, rolloverFold, {"1", "20000", "20000"}, {"1", "10000", "10250"},
         "-9,750.00",
         "TDW B/Fwd 10,250.00 on 30/06/2004: 20,000.00 held and 20,000.00 through bank account 1; 9,750.00 came back "
         "into the deposit as costs a bank paid already, more than a quarter of the 20,000.00 placed; turned, "
         "40,000.00 comes out of bank account 1.",
         {"Bank account 1: 40,000.00 now, 0.00 after", "Deposits: 10,250.00 now, 20,000.00 after",
          "TDW B/Fwd 10,250.00 on 30/06/2004: as answered, 9,750.00 came back into the deposit as costs a bank paid "
          "already"},
         {"40000.00", "10250.00", "58250.00"}, {"19000.00", "11250.00", "38250.00"},
         {"20000.00", "10250.00", "38250.00"}},
        // TD1: 200 placed from account 1; folded at 20,000 + 2 x 200. Put right: 20,400 - 400;
        // 3,000 + 20,000 + 5,000 + 200.
        {"200 typed 1 / 2,000 / 2,000", earlierDep("TD1", "20040630", "C", "B/Fwd", "200"),
         earlierLine("20040630", "BALANCE Fwd", "0", "20400"), {"1", "2000", "2000"}, {"1", "200", "200"}, "-1,800.00",
         "TD1 B/Fwd 200.00 on 30/06/2004: 2,000.00 held and 2,000.00 through bank account 1; 1,800.00 came back into "
         "the deposit as costs a bank paid already, more than a quarter of the 2,000.00 placed; turned, 4,000.00 "
         "comes out of bank account 1.",
         {"Bank account 1: 20,400.00 now, 16,400.00 after", "Deposits: 200.00 now, 2,000.00 after",
          "TD1 B/Fwd 200.00 on 30/06/2004: as answered, 1,800.00 came back into the deposit as costs a bank paid "
          "already"},
         {"20400.00", "200.00", "28600.00"}, {"19000.00", "1200.00", "28200.00"}, {"20000.00", "200.00", "28200.00"}},
        // TD1: 2,000 placed from account 1, 10 of costs paid from it; folded at 16,190 + 2,000 -
        // 10. Put right: 18,180 - 4,000, as the bank holds (16,190 - 2,000 - 10); 3,000 + 14,180
        // + 5,000 + 2,000.
        {"1,990 typed 1 / 20,000 / 20,000", earlierDep("TD1", "20040630", "C", "B/Fwd", "1990"),
         earlierLine("20040630", "BALANCE Fwd", "0", "18180"), {"1", "20000", "20000"}, {"1", "2000", "2000"},
         "-18,010.00",
         "TD1 B/Fwd 1,990.00 on 30/06/2004: 20,000.00 held and 20,000.00 through bank account 1; 18,010.00 came back "
         "into the deposit as costs a bank paid already, more than a quarter of the 20,000.00 placed; turned, "
         "40,000.00 comes out of bank account 1.",
         {"Bank account 1: 18,180.00 now, -21,820.00 after", "Deposits: 1,990.00 now, 20,000.00 after",
          "TD1 B/Fwd 1,990.00 on 30/06/2004: as answered, 18,010.00 came back into the deposit as costs a bank paid "
          "already"},
         {"18180.00", "1990.00", "28170.00"}, {"13180.00", "3000.00", "24180.00"}, {"14180.00", "2000.00", "24180.00"}},
        // Downwards: 9,250 of interest a bank holds on a placement of 1,000.
        {"10,250 typed 1 / 1,000 / 1,000", rollover, rolloverFold, {"1", "1000", "1000"}, {"1", "10000", "10250"},
         "9,250.00",
         "TDW B/Fwd 10,250.00 on 30/06/2004: 1,000.00 held and 1,000.00 through bank account 1; 9,250.00 left the "
         "deposit as interest a bank holds already, more than a quarter of the 1,000.00 placed; turned, 2,000.00 "
         "comes out of bank account 1.",
         {"Bank account 1: 40,000.00 now, 38,000.00 after", "Deposits: 10,250.00 now, 1,000.00 after",
          "TDW B/Fwd 10,250.00 on 30/06/2004: as answered, 9,250.00 left the deposit as interest a bank holds already"},
         {"40000.00", "10250.00", "58250.00"}, {"19000.00", "11250.00", "38250.00"},
         {"20000.00", "10250.00", "38250.00"}},
    };
    for (const Slip& slip : slips) {
        SCOPED_TRACE(slip.name);
        twoAccounts(slip.deposits, slip.ledger, "5000");
        expectFigures(slip.open, "as an earlier version left them");
        const QByteArray asRead = dir.read("DORI3.DEP") + dir.read("Bank3.b1") + dir.read("Bank3.b2");

        // Named before OK, the keyboard in it; OK again, and the turning question shows what it
        // does in its lines; No there: nothing kept, the window back with the slip as typed
        // (Cancel there).
        selectTyping({ScriptedPrompter::TableAnswers{{0, slip.slip}}, ScriptedPrompter::TableAnswers{}},
                     {MsgAnswer::No});
        ASSERT_EQ(prompter.refusals.size(), 1);
        EXPECT_TRUE(prompter.refusals[0].notice);
        EXPECT_EQ(prompter.refusals[0].reason, slip.notice + kept);
        EXPECT_EQ(prompter.refusals[0].row, 0);
        EXPECT_EQ(prompter.tablesTyped.first().rows[0].cells.last(), QString::fromLatin1(slip.interest));
        ASSERT_EQ(prompter.messages().size(), 2);
        const QString question = prompter.messages()[1];
        EXPECT_TRUE(question.startsWith(QStringLiteral("Family\n\n%1\n%2\n\nWhat the answers book that no ledger line "
                                                       "shows, the largest first:\n%3\n\n")
                                            .arg(slip.lines[0], slip.lines[1], slip.lines[2])))
            << question.toStdString();
        ASSERT_EQ(prompter.tablesShown.size(), 2);
        EXPECT_EQ(prompter.tablesShown[1].rows[0].cells.mid(4, 3), slip.slip);
        EXPECT_EQ(prompter.tablesShown[1].start, std::optional(std::pair(0, 0)));
        EXPECT_EQ(dir.read("DORI3.DEP") + dir.read("Bank3.b1") + dir.read("Bank3.b2"), asRead);
        expectFigures(slip.open, "after No");

        // The same, put right in the window come back, and Yes.
        selectTyping({ScriptedPrompter::TableAnswers{{0, slip.slip}}, ScriptedPrompter::TableAnswers{},
                      ScriptedPrompter::TableAnswers{{0, slip.truth}}},
                     {MsgAnswer::No, MsgAnswer::Yes});
        EXPECT_EQ(prompter.tablesShown.size(), 2);
        EXPECT_EQ(prompter.refusals.size(), 1);
        expectFigures(slip.turned, "put right and turned");
        laterStepsKeep(slip.saved, slip.saved);  // the money of the unrelated placement moves
    }
}

// Seven balances an earlier version's clearance carried forward at 10,250 each (10,000 placed
// from account 1, 250 of interest kept in the deposit: a rollover), account 1 folded at 20,000 +
// 7 x 2 x 10,000, account 2 holding 5,000. Answered truly 1 / 10,000 / 10,250, each was named
// "250.00 placed from no bank account", one more OK needed; the sixth's account slipped to 3 (no
// row of the bank list holds it) or to 2 was named only among "and 2 more rows", and kept: bank 1
// 40,000.00 for 20,000.00. The true rows are quiet, their capitalised interest said as what it is
// in the turning question; account 3 is refused as no such account; account 2 is the one row
// named, the keyboard in it. Each figure worked by hand; XYZ 3,000.
TEST_F(EarlierDepositFigures, TrueRolloversWereNamedAndASlippedAccountAmongThemWasNot)
{
    QByteArray deps;
    ScriptedPrompter::TableAnswers truth;
    for (int i = 0; i < 7; ++i) {
        deps += earlierDep(("TD" + QByteArray::number(i + 1)).constData(), "20040630", "C", "B/Fwd", "10250");
        truth[i] = {"1", "10000", "10250"};
    }
    // Open: 3,000 + 160,000 + 5,000 + 7 x 10,250. Turned: 160,000 - 7 x 20,000, as the bank
    // holds (90,000 paid in, 70,000 placed); 3,000 + 20,000 + 5,000 + 71,750.
    const Figures open{"160000.00", "71750.00", "239750.00"}, turned{"20000.00", "71750.00", "99750.00"};

    twoAccounts(deps, earlierLine("20040630", "BALANCE Fwd", "0", "160000"), "5000");
    expectFigures(open, "as an earlier version left them");
    selectTyping({truth}, {MsgAnswer::Yes});
    EXPECT_TRUE(prompter.refusals.isEmpty());
    ASSERT_EQ(prompter.messages().size(), 2);
    const QString question = prompter.messages()[0];
    EXPECT_TRUE(question.startsWith("Family\n\nBank account 1: 160,000.00 now, 20,000.00 after\nDeposits: 71,750.00 now, "
                                    "71,750.00 after\n\nWhat the answers book that no ledger line shows, the largest "
                                    "first:\nTD1 B/Fwd 10,250.00 on 30/06/2004: as answered, 250.00 kept in the deposit "
                                    "through no bank account, as interest it earned\n"))
        << question.toStdString();
    EXPECT_FALSE(question.contains("placed from no bank account")) << question.toStdString();
    expectFigures(turned, "turned");

    const struct {
        const char* account;
        bool notice;
        QString reason;
    } slipped[] = {
        {"3", false,
         "TD6 B/Fwd 10,250.00 on 30/06/2004:\nThere is no bank account 3: no row of the bank accounts list holds it (it "
         "holds bank accounts 1 and 2). Type the bank account an earlier version posted it to, or 0 if it was not "
         "posted to a bank account."},
        {"2", true,
         "TD6 B/Fwd 10,250.00 on 30/06/2004: 10,250.00 held and 10,000.00 through bank account 2, where its ledgers "
         "name bank account 1; turned, 20,000.00 comes out of bank account 2.\nOK again keeps these answers as they "
         "are; correct any that is a slip."},
    };
    for (const auto& s : slipped) {
        SCOPED_TRACE(s.account);
        twoAccounts(deps, earlierLine("20040630", "BALANCE Fwd", "0", "160000"), "5000");
        ScriptedPrompter::TableAnswers typed = truth;
        typed[5] = {s.account, "10000", "10250"};
        selectTyping({typed, ScriptedPrompter::TableAnswers{{5, {"1"}}}}, {MsgAnswer::Yes});
        ASSERT_EQ(prompter.refusals.size(), 1);
        EXPECT_EQ(prompter.refusals[0].notice, s.notice);
        EXPECT_EQ(prompter.refusals[0].reason, s.reason);
        EXPECT_EQ(std::pair(prompter.refusals[0].row, prompter.refusals[0].column), std::pair(5, 0));
        EXPECT_EQ(prompter.refusals[0].marked, (QList<std::pair<int, int>>{{5, 0}}));
        expectFigures(turned, "put right and turned");
        EXPECT_EQ(bank(2), "5000.00");
    }
    const Figures saved{"19000.00", "72750.00", "99750.00"};  // 1,000 from account 1 into TD9
    laterStepsKeep(saved, saved);
}

// The clearance wrote the answers of its window before its own question, so No there (the
// deposits and the banks left out) or Cancel (the clearance ended) kept them all the same. Nothing
// is written before its Yes: No brings the window back with the answers as typed, and Cancel
// there leaves the deposits and the banks out, every deposit and bank file as read. TD1's 10,000
// placed from account 1, carried forward and folded at 28/06/2004 (20,000 + 10,000); XYZ 3,000.
TEST_F(EarlierDepositFigures, TheClearanceKeptAnswersItsQuestionWasDeclinedFor)
{
    carriedAndFoldedBefore();
    const QByteArray asRead = dir.read("DORI3.DEP") + dir.read("Bank3.b1");
    const QStringList typed{"1", "10000", "10000"};
    for (const MsgAnswer declined : {MsgAnswer::No, MsgAnswer::Cancel}) {
        SCOPED_TRACE(declined == MsgAnswer::No ? "No" : "Cancel");
        prompter.tables = {ScriptedPrompter::TableAnswers{{0, typed}}};
        const auto cleared = clear({declined});
        EXPECT_EQ(cleared.has_value(), declined == MsgAnswer::No);
        ASSERT_EQ(prompter.tablesShown.size(), declined == MsgAnswer::No ? 2 : 1);
        ASSERT_FALSE(prompter.messages().isEmpty());
        EXPECT_TRUE(prompter.messages()[0].contains("Bank account 1: 30,000.00 now, 10,000.00 after\nDeposits: "
                                                    "10,000.00 now, 10,000.00 after"))
            << prompter.messages()[0].toStdString();
        if (declined == MsgAnswer::No)
            EXPECT_EQ(prompter.tablesShown[1].rows[0].cells.mid(4, 3), typed);
        EXPECT_EQ(dir.read("DORI3.DEP") + dir.read("Bank3.b1"), asRead);
        expectFigures("30000.00", "10000.00", "43000.00");  // 3,000 + 30,000 + 10,000: TD1 counted twice
    }
    // Yes: turned, then cleared: 30,000 - 2 x 10,000; 3,000 + 10,000 + 10,000.
    prompter.tables = {ScriptedPrompter::TableAnswers{{0, typed}}};
    ASSERT_TRUE(clear({MsgAnswer::Yes}).has_value());
    expectFigures("10000.00", "10000.00", "23000.00");
    select(std::nullopt);
    EXPECT_TRUE(prompter.shown.isEmpty());
}
