// The ledger as its window shows it: loading with the running balance, editing, sorting,
// clearing to a balance forward, deleting rows and saving back over the file.
#include "reflists/BankLedgerSheet.h"
#include "core/WindowNames.h"
#include "support/FileSizeLimit.h"
#include "support/GoldenCsv.h"
#include "support/BankFixtures.h"
#include "support/PortfolioFixture.h"
#include "support/RecordFixtures.h"
#include "support/ReadCuts.h"
#include "core/LeftOutRows.h"
#include <QDir>
#include <QFile>
#include <functional>
#include <cstring>
#include <optional>
#include <QFileInfo>

using namespace vemo;
using vemo::testing::posting;

namespace {

class LedgerTest : public PortfolioFixture {
protected:
    Sheet grid;
    BankLedgerSheet ledger{app, grid};

    LedgerTest()
    {
        selectState(12, "Growth");
        app.hand.LastBank = 3;
        app.hand.BankNames = {"062-000 123", "Everyday", "Cheque", ""};
        app.today = [] { return QDate(2005, 4, 3); };
    }

    void writeLedger(const std::vector<BankTxRecord>& p, const QString& name = "Bank12.b3")
    {
        vemo::testing::writeRecords(path(name), p);
    }
    // Types into a cell as the grid does: start, check, store, end.
    bool type(int r, int c, const QString& text)
    {
        if (!ledger.startEdit(r, c) || !ledger.checkEdit(r, c, text))
            return false;
        storeEditedText(grid, r, c, text);
        ledger.editEnded(r, c);
        return true;
    }
    QStringList balances() const
    {
        QStringList out;
        for (int r = 1; r <= grid.maxRow(); ++r)
            out << (grid.textRC(r, 5) + " " + grid.textRC(r, 6)).trimmed();
        return out;
    }
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 1; r <= grid.maxRow(); ++r)
            out << grid.textRC(r, c);
        return out;
    }
};

} // namespace

TEST_F(LedgerTest, NewLedgerSavedAsOnePosting)
{
    ledger.load();
    EXPECT_EQ(ledger.caption(), "Bank No  3     Bank A/c 062-000 123     Everyday     Cheque"
                                "                           Filename:  Bank12.b3");
    ASSERT_EQ(grid.maxRow(), 1);
    EXPECT_EQ(grid.textRC(1, 1), QString("3/4/05"));  // today
    EXPECT_EQ(grid.textRC(1, 2), QString("OPENING BALANCE"));
    EXPECT_FALSE(has("Bank12.b3"));  // nothing written until Save
    EXPECT_FALSE(ledger.changed());

    ASSERT_TRUE(type(1, 1, "3/4/05"));
    ASSERT_TRUE(type(1, 4, "1000"));
    EXPECT_EQ(grid.textRC(1, 4), QString("1000.00"));
    EXPECT_EQ(balances(), QStringList({"1000.00 Cr"}));
    ASSERT_TRUE(ledger.save());
    EXPECT_EQ(shell.savedCount, 1);
    EXPECT_FALSE(ledger.changed());

    const QByteArray b = dir.read("Bank12.b3");
    ASSERT_EQ(b.size(), 64);
    EXPECT_EQ(b.mid(1, 8), QByteArray("20050403"));
    EXPECT_EQ(b.mid(9, 30), QByteArray("OPENING BALANCE").leftJustified(30, ' '));
    EXPECT_EQ(b.mid(39, 8), QByteArray(8, '\0'));
    EXPECT_EQ(b.mid(47, 8), QByteArray::fromHex("8096980000000000"));
    EXPECT_EQ(b.mid(55, 9), QByteArray(9, ' '));
}

TEST_F(LedgerTest, SharedListNamesTheLedgerByAccountOnly)
{
    app.settings.LimitBanks = true;
    ledger.load();
    ASSERT_TRUE(type(1, 4, "1000"));
    ASSERT_TRUE(ledger.save());
    EXPECT_EQ(ledger.fileName(), QString("Bank3.Dat"));
    EXPECT_EQ(sizeOf("Bank3.Dat"), 64);
    EXPECT_EQ(ledger.spreadsheetName(), QString("Bank3"));
    app.settings.LimitBanks = false;
    EXPECT_EQ(ledger.spreadsheetName(), QString("Bank12_3"));
}

TEST_F(LedgerTest, RunningBalanceOnEveryRowWithItsMarkerAndColour)
{
    writeLedger({posting("20050401", "Deposit", 0, 1000), posting("20050402", "Cheque 1", 250.5, 0),
                 posting("20050403", "Cheque 2", 800, 0), posting("20050404", "Note", 0, 0),
                 posting("20050405", "Interest", 0, 50.5)});
    ledger.load();
    EXPECT_EQ(balances(), QStringList({"1000.00 Cr", "749.50 Cr", "-50.50 Dr", "-50.50 Dr", ".00"}));
    EXPECT_EQ(grid.fontRC(3, 5).colour, BankLedgerSheet::DebitColour);
    EXPECT_EQ(grid.fontRC(3, 6).colour, BankLedgerSheet::DebitColour);
    EXPECT_EQ(grid.fontRC(2, 5).colour, BankLedgerSheet::CreditColour);
    EXPECT_EQ(grid.fontRC(5, 5).colour, BankLedgerSheet::CreditColour);
    EXPECT_EQ(grid.textRC(4, 3), QString());  // a zero amount shows nothing
    // The last row's first cell is the current one.
    EXPECT_EQ(grid.activeRow(), 5);
    EXPECT_EQ(grid.activeCol(), 1);

    // Recalculation follows the same rule after an edit.
    ASSERT_TRUE(type(2, 3, "250.50"));
    ASSERT_TRUE(type(5, 4, ""));
    EXPECT_EQ(balances(), QStringList({"1000.00 Cr", "749.50 Cr", "-50.50 Dr", "-50.50 Dr", "-50.50 Dr"}));
}

TEST_F(LedgerTest, LoadedStatementMatchesTheGoldenFile)
{
    // Debits, credits, a grouped amount, four-decimal amounts, a negative credit, an overdrawn
    // balance and an undated row: each shows in the text of a column.
    writeLedger({posting("20050401", "Opening, as agreed", 0, 1234.5), posting("20050402", "Cheque 1", 250.5, 0),
                 posting("20050403", "\"Rent\"", 1500, 0), posting("20050404", "Fee", 0.0049, 0),
                 posting("20050405", "Reversal", 0, -30), posting("        ", "No date", 0, 0),
                 posting("20050406", "Interest", 0, 10.0051)});
    ledger.load();
    ASSERT_FALSE(ledger.loadFailed());
    EXPECT_TRUE(vemo::testing::MatchesGoldenCsv(grid, "bank-ledger.csv"));
}

TEST_F(LedgerTest, NegativeCreditShowsNegativeAndLowersTheBalance)
{
    writeLedger({posting("20050401", "In", 0, 100), posting("20050402", "Reversal", 0, -30)});
    ledger.load();
    EXPECT_EQ(grid.textRC(2, 4), QString("-30.00"));
    EXPECT_EQ(balances(), QStringList({"100.00 Cr", "70.00 Cr"}));
    ASSERT_TRUE(type(1, 1, "1/4/05"));
    ASSERT_TRUE(ledger.save());
    EXPECT_EQ(vemo::testing::readRecords<BankTxRecord>(path("Bank12.b3"))[1].Credit, Money::fromInt(-30));
}

TEST_F(LedgerTest, BalanceColumnsRefuseEditsAndClosingAsksAboutChanges)
{
    const std::vector<BankTxRecord> p = {posting("20050401", "In", 0, 100)};
    writeLedger(p);
    const QByteArray before = dir.read("Bank12.b3");
    ledger.load();
    for (int c : {5, 6}) {
        prompter.clear();
        EXPECT_FALSE(ledger.startEdit(1, c));
        EXPECT_EQ(prompter.lastMessage(), nullptr);  // asked quietly; the refusal tells why
        ledger.refuseEdit();
        ASSERT_NE(prompter.lastMessage(), nullptr);
        EXPECT_EQ(prompter.lastMessage()->text, QString("You cannot edit this column. Edit the Debit or Credit item"));
        EXPECT_EQ(prompter.lastMessage()->title, QString("Bank Account Edit"));
    }
    EXPECT_FALSE(ledger.changed());

    EXPECT_TRUE(ledger.queryClose());  // unchanged: no question
    EXPECT_EQ(prompter.shown.size(), 1);

    ASSERT_TRUE(type(1, 4, "250"));
    prompter.answers = {MsgAnswer::No};
    EXPECT_TRUE(ledger.queryClose());
    EXPECT_EQ(prompter.lastMessage()->text, QString("Bank account has changed\r\nSave Changes ?"));
    EXPECT_EQ(prompter.lastMessage()->title, QString("Bank Account"));
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNoEscapeKeeps);  // Escape keeps the edits
    EXPECT_EQ(dir.read("Bank12.b3"), before);

    ASSERT_TRUE(type(1, 4, "250"));
    prompter.answers = {MsgAnswer::Cancel};  // Escape: the window stays with its edits
    EXPECT_FALSE(ledger.queryClose());
    EXPECT_TRUE(ledger.changed());
    EXPECT_EQ(dir.read("Bank12.b3"), before);

    prompter.answers = {MsgAnswer::Yes};
    EXPECT_TRUE(ledger.queryClose());
    EXPECT_EQ(vemo::testing::readRecords<BankTxRecord>(path("Bank12.b3"))[0].Credit, Money::fromInt(250));
}

TEST_F(LedgerTest, SaveWithoutEditsWritesTheSameBytes)
{
    BankTxRecord odd = posting("2005ab03", "  lead and trail  ", 1.2345, 0);  // not a real date
    odd.RecStatus = "X";
    odd.Spare = "         ";
    writeLedger({posting("20050401", "In", 0, 100), odd, posting("        ", "No date", 0, 0)});
    const QByteArray before = dir.read("Bank12.b3");
    ledger.load();
    EXPECT_EQ(grid.textRC(2, 3), QString("1.235"));  // shown at three decimals, kept at four
    EXPECT_EQ(grid.textRC(3, 1), QString());        // a blank date shows blank, never "//"
    ASSERT_TRUE(ledger.save());
    EXPECT_EQ(dir.read("Bank12.b3"), before);
}

TEST_F(LedgerTest, DatesTakeOnlyRealDates)
{
    ledger.load();
    prompter.clear();
    EXPECT_FALSE(type(1, 1, "31/2/05"));
    EXPECT_FALSE(type(1, 1, "next week"));
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.lastMessage()->text, QString("Not a valid date"));
    EXPECT_EQ(prompter.lastMessage()->title, QString("Bank Account Edit"));
    EXPECT_EQ(grid.textRC(1, 1), QString("3/4/05"));  // unchanged

    ASSERT_TRUE(type(1, 1, "03-04-2005"));
    EXPECT_EQ(grid.textRC(1, 1), QString("3/4/05"));
    ASSERT_TRUE(type(1, 1, "1/12/99"));  // two-digit years: 30..99 are the 1900s
    EXPECT_EQ(grid.tag(1, 1), QString("19991201"));
    ASSERT_TRUE(type(1, 1, "  "));
    EXPECT_EQ(grid.textRC(1, 1), QString());
    ASSERT_TRUE(ledger.save());
    EXPECT_EQ(dir.read("Bank12.b3").mid(1, 8), QByteArray(8, ' '));
}

TEST_F(LedgerTest, AmountsRefuseLettersAndTakeGroupedDigits)
{
    ledger.load();
    prompter.clear();
    for (const char* bad : {"12abc", "abc", "1.2.3", ",,"})
        EXPECT_FALSE(type(1, 3, bad)) << bad;
    EXPECT_EQ(prompter.messages().size(), 4);
    EXPECT_EQ(prompter.lastMessage()->text, QString(" Data must be numeric "));
    EXPECT_EQ(grid.textRC(1, 3), QString());

    ASSERT_TRUE(type(1, 3, "1,000"));
    EXPECT_EQ(grid.textRC(1, 3), QString("1000.00"));
    ASSERT_TRUE(type(1, 3, "12.5"));
    EXPECT_EQ(grid.textRC(1, 3), QString("12.50"));
    EXPECT_EQ(balances(), QStringList({"-12.50 Dr"}));
    EXPECT_FALSE(type(1, 3, "99999999999999999"));  // more than the amounts can hold
    EXPECT_EQ(prompter.lastMessage()->text, QString("The number is too large"));
}

TEST_F(LedgerTest, ParticularsAreCutToTheField)
{
    ledger.load();
    ASSERT_TRUE(type(1, 2, "A particulars text that runs past thirty characters"));
    EXPECT_EQ(grid.textRC(1, 2), QString("A particulars text that runs p"));
    ASSERT_TRUE(ledger.save());
    EXPECT_EQ(dir.read("Bank12.b3").mid(9, 30), QByteArray("A particulars text that runs p"));
}

TEST_F(LedgerTest, SortByDateIsStableAndKeepsUndatedRows)
{
    ledger.load();
    const struct { const char* date; const char* text; const char* debit; const char* credit; } rows[] = {
        {"5/4/05", "B", "10", ""}, {"", "Note", "", ""}, {"1/4/05", "A", "", "100"}, {"", "No date", "5", ""}};
    for (int i = 0; i < 4; ++i) {
        const int r = i == 0 ? 1 : ledger.addRow();
        ASSERT_TRUE(type(r, 1, rows[i].date));
        ASSERT_TRUE(type(r, 2, rows[i].text));
        ASSERT_TRUE(type(r, 3, rows[i].debit));
        ASSERT_TRUE(type(r, 4, rows[i].credit));
    }
    ledger.setChanged(false);
    ledger.sortByDate();
    EXPECT_TRUE(ledger.changed());
    EXPECT_EQ(column(2), QStringList({"Note", "No date", "A", "B"}));
    EXPECT_EQ(balances(), QStringList({".00", "-5.00 Dr", "95.00 Cr", "85.00 Cr"}));
    EXPECT_EQ(column(1), QStringList({"", "", "1/4/05", "5/4/05"}));
}

TEST_F(LedgerTest, BalanceForwardClearsTheRowsAbove)
{
    std::vector<BankTxRecord> p;
    const double debits[] = {100, 50, 100};  // rows 1..3; row 4 takes the balance to -250
    for (int i = 0; i < 10; ++i)
        p.push_back(posting(QString("200504%1").arg(i + 1, 2, 10, QChar('0')).toLatin1().constData(),
                            QString("Item %1").arg(i + 1).toLatin1().constData(), i < 3 ? debits[i] : 0,
                            i >= 4 ? 10 : 0));
    writeLedger(p);
    const QByteArray before = dir.read("Bank12.b3");
    ledger.load();
    ASSERT_EQ(grid.textRC(4, 5), QString("-250.00"));

    ASSERT_TRUE(ledger.balanceForward(4, 2));
    ASSERT_EQ(grid.maxRow(), 7);
    EXPECT_EQ(grid.textRC(1, 1), QString("4/4/05"));
    EXPECT_EQ(grid.textRC(1, 2), QString("BALANCE Fwd"));
    EXPECT_EQ(grid.textRC(1, 3), QString("250.00"));
    EXPECT_EQ(grid.textRC(1, 4), QString());
    EXPECT_EQ(balances().first(), QString("-250.00 Dr"));
    EXPECT_EQ(balances().last(), QString("-190.00 Dr"));  // -250 + 6 x 10
    EXPECT_EQ(grid.activeRow(), 1);
    EXPECT_EQ(grid.activeCol(), 2);
    EXPECT_TRUE(ledger.changed());

    // The file keeps every posting until a save.
    prompter.answers = {MsgAnswer::No};
    EXPECT_TRUE(ledger.queryClose());
    EXPECT_EQ(dir.read("Bank12.b3"), before);
}

// Cleared to a balance forward and saved, the postings that tied an earlier version's deposit
// entries to this account were gone, and nothing told those entries apart any longer. Before
// the ledger is written, the entries keep the account (a shared procedure of the entries);
// a save of other edits does not run it.
TEST_F(LedgerTest, ASaveOfPostingsClearedToABalanceForwardLostWhatTiedDepositEntries)
{
    writeLedger({posting("20050401", "Pay", 0, 5000), posting("20050402", "TD1 Deposit  ", 0, 1000),
                 posting("20050403", "In", 0, 5)});
    size_t postingsSeen = 0;  // when the procedure ran
    shell.onProcedure = [&](const QString&) {
        postingsSeen = vemo::testing::readRecords<BankTxRecord>(path("Bank12.b3")).size();
    };
    ledger.load();
    ASSERT_TRUE(type(3, 2, "Interest"));
    ASSERT_TRUE(ledger.save());
    EXPECT_TRUE(shell.procedures.isEmpty());
    ASSERT_TRUE(ledger.balanceForward(2, 1));
    ASSERT_TRUE(ledger.save());
    EXPECT_EQ(shell.procedures, QStringList{Win::KeepEarlierDepositTies});
    EXPECT_EQ(postingsSeen, 3u);  // still every posting
    EXPECT_EQ(vemo::testing::readRecords<BankTxRecord>(path("Bank12.b3")).size(), 2u);
    ASSERT_TRUE(type(2, 2, "In again"));
    ASSERT_TRUE(ledger.save());
    EXPECT_EQ(shell.procedures.size(), 1);
}

// Keeping those ties failed (told by its own box), and the ledger was saved all the same, with
// "SAVED": the postings that tied the entries were gone while the entries did not say so. The
// save now stops there: the ledger keeps every posting on file and its edits on screen.
TEST_F(LedgerTest, ASaveWhoseKeepingOfDepositTiesFailedIsNotSaved)
{
    writeLedger({posting("20050401", "Pay", 0, 5000), posting("20050402", "TD1 Deposit  ", 0, 1000),
                 posting("20050403", "In", 0, 5)});
    const QByteArray before = dir.read("Bank12.b3");
    ledger.load();
    ASSERT_TRUE(ledger.balanceForward(2, 1));
    // The tie-keeping, as the entry subsystem runs it: it puts the ledger in place itself, or
    // fails and changes nothing.
    bool fail = true;
    shell.procedure = [&](const QString& name) {
        if (name != Win::KeepEarlierDepositTies)
            return false;
        auto& h = app.hand.FoldedLedger;
        h.handled = true;
        if (fail)
            h.error = FileError(FileErr::DeviceIO, QStringLiteral("Device I/O error"), h.path);
        else
            h.error = files::writeAtomic(h.path, h.bytes);
        return true;
    };
    const int saved = shell.savedCount;
    EXPECT_FALSE(ledger.save());
    EXPECT_EQ(shell.procedures, QStringList{Win::KeepEarlierDepositTies});
    EXPECT_EQ(dir.read("Bank12.b3"), before);
    EXPECT_EQ(shell.savedCount, saved);
    EXPECT_TRUE(ledger.changed());
    // Once the ties are kept the same save goes through.
    fail = false;
    EXPECT_TRUE(ledger.save());
    EXPECT_EQ(vemo::testing::readRecords<BankTxRecord>(path("Bank12.b3")).size(), 2u);
    EXPECT_EQ(shell.savedCount, saved + 1);
}

TEST_F(LedgerTest, BalanceForwardTakesTheComputedBalanceAtFourDecimals)
{
    writeLedger({posting("20050401", "In", 0, 10.0005), posting("20050402", "In", 0, 0.0001)});
    ledger.load();
    EXPECT_EQ(grid.textRC(2, 5), QString("10.001"));
    ASSERT_TRUE(ledger.balanceForward(2, 1));
    ASSERT_TRUE(ledger.save());
    const auto saved = vemo::testing::readRecords<BankTxRecord>(path("Bank12.b3"));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].Credit, Money::fromRaw(100006));
}

TEST_F(LedgerTest, BalanceForwardOfANilBalanceShowsItAsACredit)
{
    writeLedger({posting("20050401", "In", 0, 40), posting("20050402", "Out", 40, 0),
                 posting("20050403", "In", 0, 5)});
    ledger.load();
    ASSERT_EQ(grid.textRC(2, 5), QString(".00"));
    ASSERT_TRUE(ledger.balanceForward(2, 1));
    EXPECT_EQ(grid.textRC(1, 3), QString());
    EXPECT_EQ(grid.textRC(1, 4), QString(".00"));  // 40 - 40
    EXPECT_EQ(balances(), QStringList({".00", "5.00 Cr"}));
}

TEST_F(LedgerTest, BalanceForwardWithoutACurrentRow)
{
    writeLedger({posting("20050401", "In", 0, 10)});
    ledger.load();
    EXPECT_FALSE(ledger.balanceForward(0, 1));
    EXPECT_FALSE(ledger.balanceForward(2, 1));
    EXPECT_EQ(prompter.lastMessage()->text, QString("You must first click on the last row that you want cleared"));
    EXPECT_EQ(prompter.lastMessage()->title, QString("Clear Items"));
    EXPECT_EQ(grid.maxRow(), 1);
    EXPECT_FALSE(ledger.changed());
}

TEST_F(LedgerTest, DeleteRowsAsksAndKeepsOneRow)
{
    std::vector<BankTxRecord> p;
    for (int i = 1; i <= 8; ++i)
        p.push_back(posting("20050401", "Item", 0, i));
    writeLedger(p);
    ledger.load();

    prompter.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(ledger.deleteRows(5, 5));
    EXPECT_EQ(prompter.lastMessage()->text, QString("Delete row 5"));
    EXPECT_EQ(prompter.lastMessage()->title, QString("Delete Rows"));
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::OkCancel);
    EXPECT_EQ(grid.maxRow(), 8);
    EXPECT_FALSE(ledger.changed());

    EXPECT_TRUE(ledger.deleteRows(3, 7));
    EXPECT_EQ(prompter.lastMessage()->text, QString("Delete items 3 to 7"));
    EXPECT_EQ(grid.maxRow(), 3);
    EXPECT_EQ(balances(), QStringList({"1.00 Cr", "3.00 Cr", "11.00 Cr"}));  // 1 + 2 + 8

    EXPECT_TRUE(ledger.deleteRows(1, 3));
    EXPECT_EQ(grid.maxRow(), 1);
    EXPECT_EQ(grid.textRC(1, 2), QString());
    ASSERT_TRUE(ledger.save());
    EXPECT_EQ(sizeOf("Bank12.b3"), 0);

    // The next opening starts a new ledger.
    ledger.load();
    EXPECT_EQ(grid.textRC(1, 2), QString("OPENING BALANCE"));
}

TEST_F(LedgerTest, RowAddedWithOnlyADateIsNoPosting)
{
    writeLedger({posting("20050401", "In", 0, 10)});
    ledger.load();
    const int r = ledger.addRow();
    EXPECT_EQ(r, 2);
    EXPECT_EQ(grid.activeRow(), 2);
    ASSERT_TRUE(type(r, 1, "2/4/05"));
    ASSERT_TRUE(type(1, 4, "20"));  // recalculation shows the new row's balance too
    EXPECT_EQ(balances(), QStringList({"20.00 Cr", "20.00 Cr"}));
    ASSERT_TRUE(ledger.save());
    EXPECT_EQ(sizeOf("Bank12.b3"), 64);
}

TEST_F(LedgerTest, PostingsAppendedWhileOpenAreKept)
{
    writeLedger({posting("20050401", "In", 0, 100)});
    ledger.load();
    ASSERT_TRUE(type(1, 2, "Opening"));
    // An entry window posts to the same account meanwhile.
    ASSERT_FALSE(AppendBankPosting(path("Bank12.b3"), posting("20050410", "Buy BHP", 40, 0)));

    ASSERT_TRUE(ledger.save());
    EXPECT_TRUE(prompter.lastMessage()->text.contains("added to this account by another window"));
    const auto saved = vemo::testing::readRecords<BankTxRecord>(path("Bank12.b3"));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].Particulars.trimmed(), QString("Opening"));
    EXPECT_EQ(saved[1].Particulars.trimmed(), QString("Buy BHP"));
    // The grid shows them now, and a second save does not add them again.
    EXPECT_EQ(column(2), QStringList({"Opening", "Buy BHP"}));
    EXPECT_EQ(balances().last(), QString("60.00 Cr"));
    prompter.clear();
    ASSERT_TRUE(ledger.save());
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(sizeOf("Bank12.b3"), 128);
}

// A ledger torn in a posting shows the whole postings before it; one whose read failed
// part-way (a failing disk: the postings before the bad block, then the error) shows none, told
// by its file and the system's reason. Neither is ever saved over the file.
TEST_F(LedgerTest, LedgerReadInPartIsNeverSaved)
{
    const QByteArray two = posting("20050401", "In", 0, 100).encode() + posting("20050402", "Out", 40, 0).encode();
    const struct {
        const char* what;
        QByteArray bytes;
        qint64 cutAt;  // -1: no failing read
        QString told;  // empty: any message naming the file
        QStringList shown;
    } cases[] = {
        {"torn", posting("20050401", "In", 0, 100).encode() + QByteArray(20, 'z'), -1, {}, {"In"}},
        {"read fails part-way", two, 64 + 20, "There is a device problem. Check and retry\nDevice I/O error (read): "
             + path("Bank12.b3") + ": " + QString::fromLocal8Bit(std::strerror(EIO)), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.clear();
        dir.write("Bank12.b3", c.bytes);
        std::optional<vemo::testing::ReadCut> cut;
        if (c.cutAt >= 0)
            cut.emplace("Bank12.b3", c.cutAt, EIO);
        ledger.load();
        EXPECT_TRUE(ledger.loadFailed());
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.lastMessage()->title, QString("Error"));
        EXPECT_TRUE(prompter.lastMessage()->text.contains("Bank12.b3"));
        if (!c.told.isEmpty())
            EXPECT_EQ(prompter.lastMessage()->text, c.told);
        QStringList shown;
        for (int r = 1; r <= grid.maxRow(); ++r)
            if (!grid.textRC(r, 2).isEmpty())
                shown << grid.textRC(r, 2);
        EXPECT_EQ(shown, c.shown);  // whole postings only

        ASSERT_TRUE(type(1, 4, "5"));
        EXPECT_FALSE(ledger.save());
        EXPECT_TRUE(prompter.lastMessage()->text.contains("cannot be saved"));
        prompter.answers = {MsgAnswer::Yes};
        EXPECT_TRUE(ledger.queryClose());
        EXPECT_TRUE(prompter.lastMessage()->text.contains("cannot be saved"));
        cut.reset();
        EXPECT_EQ(dir.read("Bank12.b3"), c.bytes);
        EXPECT_EQ(shell.savedCount, 0);
    }
}

// A ledger behind a link into a folder that is away (a synced folder not mounted, after Go On),
// or into one that is there without it (a sync not finished), was taken for a new one: "OPENING
// BALANCE" with a balance of .00, and a save made a ledger of that row inside the synced folder,
// which the real one would then arrive over. It is named as not read, with no balance, the folder
// in the notes under it; and every change to it is refused naming it, the link left as it was.
TEST_F(LedgerTest, ALedgerBehindALinkAwayIsNoNewLedgerAndNothingInItChanges)
{
    const QString away = dir.file("Sync/vemo");
    ASSERT_TRUE(QFile::link(away + "/Bank12.b3", path("Bank12.b3")));
    for (const bool folderThere : {false, true}) {
        SCOPED_TRACE(folderThere ? "the folder there without the ledger" : "the folder away");
        if (folderThere) {
            ASSERT_TRUE(QDir().mkpath(away));
            dir.write("Sync/vemo/Bank12.b1", "another ledger");
        }
        prompter.clear();
        ledger.load();
        EXPECT_TRUE(ledger.notRead());
        EXPECT_EQ(grid.textRC(1, 2), QString(" Bank data in file Bank12.b3 not read"));
        EXPECT_EQ(grid.textRC(1, 5), NotReadText);
        EXPECT_FALSE(column(2).contains("OPENING BALANCE"));
        QStringList notes;
        for (int r = 1; r <= grid.maxRow(); ++r)
            if (grid.isNoteRow(r))
                notes << grid.textRC(r, 1);
        EXPECT_EQ(notes.value(1), path("Bank12.b3"));
        EXPECT_EQ(notes.value(2), folderThere ? "Folder that is there but does not hold the file yet:" : "Folder that cannot be reached:");
        EXPECT_EQ(notes.value(3), away);
        ASSERT_EQ(prompter.shown.size(), 1);  // told as it opens
        EXPECT_TRUE(prompter.shown[0].text.startsWith("Left out, as it cannot be read now: " + path("Bank12.b3")));

        const std::function<bool()> changes[] = {
            [&] {
                // As the grid asks: quietly first, then told where the user typed.
                if (ledger.startEdit(1, 4))
                    return true;
                ledger.refuseEdit();
                return false;
            },
            [&] { return ledger.addRow() > 0; },
            [&] { return ledger.balanceForward(1, 1); }, [&] { return ledger.deleteRows(1, 1); },
            [&] {
                ledger.sortByDate();
                return ledger.changed();
            },
            [&] { return ledger.save(); },
        };
        for (const auto& change : changes) {
            prompter.clear();
            EXPECT_FALSE(change());
            ASSERT_EQ(prompter.messages().size(), 1);
            EXPECT_TRUE(prompter.messages()[0].startsWith(path("Bank12.b3") + " cannot be read now, behind a link into " + away))
                << prompter.messages()[0].toStdString();
        }
        EXPECT_TRUE(ledger.queryClose());
        EXPECT_TRUE(QFileInfo(path("Bank12.b3")).isSymLink());
        EXPECT_EQ(QFileInfo::exists(away), folderThere);
        EXPECT_FALSE(QFileInfo::exists(away + "/Bank12.b3"));
        EXPECT_EQ(shell.savedCount, 0);
    }
}

// The ledger's Save, when its folder went away while the window was open (a stick pulled out, a
// synced folder unmounted), said only "There is a file access problem. Check directory paths
// option.": the user could not tell which file, nor where. The message names the file in its
// folder, and the edits stay.
TEST_F(LedgerTest, ASaveWhoseFolderWentAwayNamesTheFileInItsFolder)
{
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "a link into a synced folder" : "the data folder");
        const QString folder = dir.file(linked ? "Sync/vemo" : "stick");
        ASSERT_TRUE(QDir().mkpath(folder));
        vemo::testing::writeRecords(folder + "/Bank12.b3", std::vector<BankTxRecord>{posting("20050401", "In", 0, 100)});
        if (linked)
            ASSERT_TRUE(QFile::link(folder + "/Bank12.b3", path("Bank12.b3")));
        app.settings.DataPath = linked ? dir.path() + "/" : folder + "/";
        ledger.load();
        ASSERT_TRUE(type(ledger.addRow(), 2, "Row"));
        ASSERT_TRUE(QDir().rename(folder, folder + "-away"));
        prompter.clear();
        EXPECT_FALSE(ledger.save());
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_TRUE(prompter.messages()[0].startsWith("There is a file access problem. Check directory paths option.\nPath "
                                                      "not found: " + folder + "/Bank12.b3"))
            << prompter.messages()[0].toStdString();
        EXPECT_TRUE(ledger.changed());
        EXPECT_EQ(shell.savedCount, 0);
    }
}

TEST_F(LedgerTest, FailedSaveKeepsTheFileAndTheChanges)
{
    writeLedger({posting("20050401", "In", 0, 100)});
    const QByteArray before = dir.read("Bank12.b3");
    ledger.load();
    for (int i = 0; i < 40; ++i)
        type(ledger.addRow(), 2, "Row");
    {
        FileSizeLimit limit(1024);  // the new file cannot be written whole
        EXPECT_FALSE(ledger.save());
    }
    EXPECT_EQ(prompter.lastMessage()->title, QString("Error"));
    EXPECT_TRUE(ledger.changed());
    EXPECT_EQ(shell.savedCount, 0);
    EXPECT_EQ(dir.read("Bank12.b3"), before);
    prompter.answers = {MsgAnswer::Yes};
    {
        FileSizeLimit limit(1024);
        EXPECT_FALSE(ledger.queryClose());  // the window stays open
    }
}

TEST_F(LedgerTest, HowToClearItems)
{
    ledger.load();
    ledger.howToClear();
    EXPECT_EQ(prompter.lastMessage()->title, QString("How to clear items and retain a balance"));
    EXPECT_EQ(prompter.lastMessage()->text,
              QString("You can clear items from the start of the statement to the position you select.\r\n"
                      "The row you select then becomes the Opening Balance entry\r\n\r\n"
                      "Click an item on the row that you want to make as the Opening Balance Forward \r\n"
                      "Select  - CLEAR ITEMS then TO BALANCE FORWARD\r\n"
                      "The balance at that point becoms the Opening Balance Forward entry and all "
                      "preceeding items are cleared"));
    EXPECT_FALSE(ledger.changed());
}
