// Editing, deleting, refreshing and saving a ledger: each record keeps what was not edited,
// typed values are checked, and only a grid of every record is written, atomically.
#include "ledgers/Ledgers.h"
#include "entry/EarlierDeposits.h"
#include "reflists/BankLedger.h"
#include "core/Dates.h"
#include "core/FileIO.h"
#include "support/EarlierFiles.h"
#include "support/LedgerFixtures.h"
#include "support/ReadCuts.h"
#include "support/ScriptedPrompter.h"
#include "support/ShownWhole.h"
#include "core/ListRows.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

using namespace vemo;
using vemo::testing::dep;
using vemo::testing::pro;

namespace {

class LedgerEdit : public LedgerFixture {
protected:
    Sheet grid;
    DepositLedger ledger{app, grid};

    // Four records that differ in every byte a grid does not show.
    std::vector<DepRecord> fourDeposits()
    {
        std::vector<DepRecord> r{dep("TD1", "20030701", "C", "Open", 1000.1234, 0, 0, 0, 5.125f, 6),
                                 dep("TD1", "20031231", "I", "Interest", 0, 30.5678, 4, 0.5),
                                 dep("TD2", "20030801", "C", "Open", 250),
                                 dep("TD2", "        ", "I", "No date", 0, 12)};
        r[1].RecStatus = "X";
        r[2].VerMark = "6";
        r[3].Spare = "spare bytes";
        r[0].Spare.setBytes(QByteArray("\x01\x02zz", 4));
        return r;
    }
    // The grid row of record n (its item).
    int rowOf(int n) const
    {
        for (int r = 1; r <= grid.maxRow(); ++r)
            if (grid.textRC(r, DepCol::Item) == QString::number(n) && ledger.isTransactionRow(r))
                return r;
        return 0;
    }
    // Types `text` into (row, col) as the window's grid does: the check, then the end of the edit.
    bool type(int row, int col, const QString& text)
    {
        if (!ledger.startEdit(row, col) || !ledger.checkEdit(row, col, text))
            return false;
        grid.setText(row, col, text);
        ledger.editEnded(row, col);
        return true;
    }
    std::vector<DepRecord> saved() const { return vemo::testing::readRecords<DepRecord>(path("DORI3.DEP")); }
};

int failRename(const char* step) { return QByteArray(step) == "rename" ? EACCES : 0; }

} // namespace

TEST_F(LedgerEdit, SaveWithoutEditsGivesTheSameBytes)
{
    deposits(fourDeposits());
    const QByteArray before = dir.read("DORI3.DEP");
    for (const char* mode : {"T", "R"}) {
        show(mode);
        ASSERT_TRUE(ledger.load());
        ASSERT_TRUE(ledger.editable());
        EXPECT_TRUE(ledger.save());
        EXPECT_EQ(dir.read("DORI3.DEP"), before) << mode;
    }
    EXPECT_EQ(shell.savedCount, 2);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// An earlier version's entry posted the earlier way and edited here (its amount put right, its
// code changed) no longer matched the posting it made, and the search could not tell it was
// posted. Before the edit is saved, an entry whose code or date was edited takes the account of
// its posting, and turned, a posting of its own puts the bank right. One whose amount was
// edited says nothing: turning it by the line it made left the difference untold (the 10,000
// turned for a record of 10,500), so it is asked about naming both amounts, and what the user
// says went through the bank is turned, the rest kept in the deposit.
TEST_F(LedgerEdit, AnEarlierEntryEditedHereLostThePostingThatTiedIt)
{
    using vemo::testing::earlierDep;
    using vemo::testing::earlierLine;
    vemo::testing::writeBytes(path("DORI3.DEP"), earlierDep("TD1", "20040115", "C", "", "10000")
                                                     + earlierDep("TD2", "20040115", "C", "", "5000")
                                                     + earlierDep("TD3", "20040116", "C", "", "700"));
    vemo::testing::writeBytes(path("Bank3.b1"), earlierLine("20040101", "Pay", "0", "20000")
                                                    + earlierLine("20040115", "TD1 Deposit  ", "0", "10000")
                                                    + earlierLine("20040115", "TD2 Deposit  ", "0", "5000"));
    show("T");
    ASSERT_TRUE(ledger.load());
    ASSERT_TRUE(type(rowOf(1), DepCol::Deposit, "10500"));
    ASSERT_TRUE(type(rowOf(2), DepCol::Code, "TD7"));
    ASSERT_TRUE(type(rowOf(3), DepCol::Deposit, "750"));  // never posted
    {
        // The ledger's read failing part-way, it may hold the posting: the save told the failure,
        // then saved the entries without TD7's mark. Now nothing is saved, the edits kept.
        const QByteArray before = dir.read("DORI3.DEP");
        vemo::testing::ReadCut cut("Bank3.b1", BankTxRecord::Length);
        EXPECT_FALSE(ledger.save());
        EXPECT_EQ(dir.read("DORI3.DEP"), before);
        EXPECT_TRUE(ledger.changed());
        EXPECT_TRUE(prompter.messages().join('\n').endsWith("No file has been changed.")) << prompter.messages().join('\n').toStdString();
        prompter.clear();
    }
    ASSERT_TRUE(ledger.save());
    QStringList how;
    for (const DepRecord& r : saved())
        how << r.Code.trimmed() + QLatin1Char('=') + r.PostMark.trimmed() + r.BankAcct.trimmed();
    EXPECT_EQ(how, QStringList({"TD1=", "TD7=E1", "TD3="}));

    const EarlierDepositSearch s = FindEarlierDepositPostings(app);
    ASSERT_EQ(s.found.size(), 1u);
    EXPECT_EQ(s.found[0].lineNo, 0);  // TD7's line no longer ties it: a posting of its own turns it
    ASSERT_EQ(s.undecided.size(), 2u);
    EXPECT_EQ(s.undecided[0].likeCount, 1);  // TD1's posting of 10,000
    EXPECT_EQ(s.undecided[0].likeAmount, Money::fromInt(10000));
    // TD1: 10,000 of its 10,500 through account 1, as its posting says; TD3 not posted.
    // The 500 from no bank is shown before OK keeps it.
    prompter.tables = {ScriptedPrompter::TableAnswers{{0, {"1", "10000"}}, {1, {"0"}}}, ScriptedPrompter::TableAnswers{}};
    const auto typed = AskDepositAnswers(app, s.undecided, {}, {});
    ASSERT_TRUE(typed.has_value());
    ASSERT_FALSE(KeepDepositAnswers(app, s.undecided, *typed));
    EXPECT_EQ(prompter.messages().value(0), "TD1 placed 10,500.00 on 15/01/2004: 10,000.00 of it through bank account "
                                            "1; 500.00 placed from no bank account.\nOK again keeps these answers as "
                                            "they are; correct any that is a slip.");
    const QuestionTable& asked = prompter.tablesShown.at(0);
    EXPECT_EQ(asked.rows[0].cells.mid(0, 6).join(" | "),
              "TD1 placed | 15/01/2004 | 10,500.00 | a posting of 10,000.00 in account 1 | 1 | 10000.00");
    const EarlierDepositSearch answered = FindEarlierDepositPostings(app);
    EXPECT_TRUE(answered.undecided.empty());
    ASSERT_EQ(answered.found.size(), 2u);
    ASSERT_FALSE(TurnEarlierDepositPostings(app, answered.found));
    std::vector<BankTxRecord> lines;
    ASSERT_FALSE(ReadBankLedger(path("Bank3.b1"), lines));
    EXPECT_EQ(LedgerBalance(lines), Money::fromInt(5000));  // 20,000 - 10,000 - 5,000, as posted
    Money held;
    for (const DepRecord& r : saved())
        held += DepositHeldChange(r);
    EXPECT_EQ(held, Money::fromInt(16250));  // 10,500 (500 of it from no bank) + 5,000 + 750
}

// An entry marked as posted the earlier way to account 1, not yet turned, kept its mark when
// its money was edited here, and was later turned by its new amount, not by what its posting
// moved. The save names each such entry and both amounts first (Cancel saves nothing and keeps
// the edits); the record keeps what the posting moved, marked, and the difference is saved
// right after it, posted to no bank. A type changed leaves nothing the posting tells: asked
// again. An entry never marked is saved as typed. A second save compares with what the first
// one wrote.
TEST_F(LedgerEdit, AMarkedEntrysMoneyEditedHereWasTurnedByItsNewAmount)
{
    const auto marked = [](DepRecord r) {
        SetDepositPosting(r, DepositPosting::EarlierWay, 1);
        return r;
    };
    deposits({marked(dep("TD1", "20040115", "C", "Term", 10000)),
              marked(dep("TD2", "20040630", "I", "Interest", 0, 250, 10, 1)),
              marked(dep("TD3", "20040116", "C", "", 500)), dep("TD4", "20040117", "C", "", 700)});
    const QByteArray before = dir.read("DORI3.DEP");
    show("T");
    ASSERT_TRUE(ledger.load());
    ASSERT_TRUE(type(rowOf(1), DepCol::Deposit, "8000"));
    ASSERT_TRUE(type(rowOf(2), DepCol::Interest, "300"));
    ASSERT_TRUE(type(rowOf(3), DepCol::Type, "I"));
    ASSERT_TRUE(type(rowOf(4), DepCol::Deposit, "750"));

    prompter.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(ledger.save());
    EXPECT_EQ(dir.read("DORI3.DEP"), before);
    EXPECT_TRUE(ledger.changed());
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::OkCancel);
    for (const char* line : {"TD1 placed 8,000.00 on 15/01/2004: placed 10,000.00 as posted to bank account 1, and "
                             "withdrawn 2,000.00 through no bank account",
                             "TD2 interest 300.00 and costs 11.00 on 30/06/2004: interest 250.00 and costs 11.00 as "
                             "posted to bank account 1, and interest 50.00 through no bank account",
                             "TD3 placed 500.00 on 16/01/2004: its type changed, so the account it was posted to is "
                             "asked again when the portfolio is next selected"})
        EXPECT_TRUE(prompter.messages()[0].contains(QLatin1String(line))) << line;
    EXPECT_FALSE(prompter.messages()[0].contains("TD4"));

    // A save that fails changes nothing and keeps the edits; the next one splits them still.
    files::faultHook = failRename;
    EXPECT_FALSE(ledger.save());
    files::faultHook = nullptr;
    EXPECT_EQ(dir.read("DORI3.DEP"), before);
    EXPECT_EQ(ledger.entries().size(), 4u);
    EXPECT_TRUE(ledger.changed());

    ASSERT_TRUE(ledger.save());
    QStringList rows;
    Money held;
    for (const DepRecord& r : saved()) {
        rows << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(r.Code.trimmed(), r.TranType.trimmed(), FormatMoney(r.DepAmount, "0.00"),
                         FormatMoney(r.IntReceived, "0.00"), r.PostMark.trimmed() + r.BankAcct.trimmed());
        held += DepositHeldChange(r);
    }
    EXPECT_EQ(rows, QStringList({"TD1 C 10000.00 0.00 E1", "TD1 C -2000.00 0.00 N", "TD2 I 0.00 250.00 E1",
                                 "TD2 I 0.00 50.00 N", "TD3 I 500.00 0.00 A", "TD4 C 750.00 0.00 "}));
    EXPECT_EQ(held, Money::fromInt(8000 + 300 - 11 + 500 + 750));  // as typed
    // The window shows what was saved, a row each.
    EXPECT_EQ(ledger.entries().size(), 6u);
    EXPECT_NE(rowOf(6), 0);

    // Saved again, the split record's amount edited: the difference is against what the file
    // now holds, 10,000, not against what was first read.
    prompter.clear();
    ASSERT_TRUE(type(rowOf(1), DepCol::Deposit, "10500"));
    ASSERT_TRUE(ledger.save());
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].contains("placed 500.00 through no bank account")) << prompter.messages()[0].toStdString();
    EXPECT_EQ(saved().size(), 7u);
    EXPECT_EQ(saved()[0].DepAmount, Money::fromInt(10000));
    EXPECT_EQ(saved()[1].DepAmount, Money::fromInt(500));
}

// The save's question named a marked entry whose row was deleted before the save as "saved as
// an entry of its own", and interest typed on a marked placement as "placed 0.00". A row deleted
// is no edit: its posting is turned with the save and named so, after a refresh too; the
// interest is named as interest.
TEST_F(LedgerEdit, TheSaveQuestionNamedADeletedRowAsSavedAndInterestAsPlaced)
{
    const auto marked = [](DepRecord r) {
        SetDepositPosting(r, DepositPosting::EarlierWay, 1);
        return r;
    };
    deposits({marked(dep("TD1", "20040115", "C", "Term", 10000)), marked(dep("TD2", "20040116", "C", "Term", 5000))});
    using vemo::testing::earlierLine;
    vemo::testing::writeBytes(path("Bank3.b1"), earlierLine("20040101", "Pay", "0", "20000")
                                                    + earlierLine("20040115", "TD1 Deposit  ", "0", "10000")
                                                    + earlierLine("20040116", "TD2 Deposit  ", "0", "5000"));
    show("T");
    ASSERT_TRUE(ledger.load());
    ASSERT_TRUE(type(rowOf(1), DepCol::Interest, "250"));
    ASSERT_TRUE(type(rowOf(2), DepCol::Deposit, "6000"));
    ASSERT_TRUE(ledger.deleteRows(rowOf(2), rowOf(2)));
    EXPECT_TRUE(prompter.lastMessage()->text.contains("TD2 placed 5,000.00 on 16/01/2004, bank account 1: its posting "
                                                      "turned, 10,000.00 out of the bank"))
        << prompter.lastMessage()->text.toStdString();
    ledger.refresh();
    prompter.clear();
    ASSERT_TRUE(ledger.save());
    ASSERT_EQ(prompter.messages().size(), 1);
    const QString asked = prompter.messages()[0];
    EXPECT_TRUE(asked.contains("TD1 placed 10,000.00 and interest 250.00 on 15/01/2004: placed 10,000.00 as posted to "
                               "bank account 1, and interest 250.00 through no bank account"))
        << asked.toStdString();
    EXPECT_FALSE(asked.contains("placed 0.00")) << asked.toStdString();
    EXPECT_TRUE(asked.contains("TD2 placed 5,000.00 on 16/01/2004, bank account 1: its posting turned, 10,000.00 out of "
                               "the bank"))
        << asked.toStdString();
    EXPECT_FALSE(asked.contains("TD2 placed 6,000.00")) << asked.toStdString();

    QStringList rows;
    for (const DepRecord& r : saved())
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(r.Code.trimmed(), FormatMoney(r.DepAmount, "0.00"), FormatMoney(r.IntReceived, "0.00"),
                         r.PostMark.trimmed() + r.BankAcct.trimmed());
    EXPECT_EQ(rows, QStringList({"TD1 10000.00 0.00 E1", "TD1 0.00 250.00 N"}));
    std::vector<BankTxRecord> lines;
    ASSERT_FALSE(ReadBankLedger(path("Bank3.b1"), lines));
    EXPECT_EQ(LedgerBalance(lines), Money::fromInt(25000));  // 35,000 - 2 x 5,000: TD2 placed out of the bank
}

TEST_F(LedgerEdit, EditChangesOnlyTheFieldOfTheEditedCell)
{
    deposits(fourDeposits());
    show("T");
    ASSERT_TRUE(ledger.load());
    const std::vector<DepRecord> before = saved();

    ASSERT_TRUE(type(rowOf(1), DepCol::Deposit, "(250)"));
    EXPECT_EQ(grid.textRC(rowOf(1), DepCol::Deposit), QString("(250.00)"));
    EXPECT_EQ(grid.fontRC(rowOf(1), DepCol::Deposit).colour, LedgerNegativeColour);
    EXPECT_EQ(grid.style(rowOf(1), DepCol::Deposit).fillColour, LedgerEditedShade);
    ASSERT_TRUE(type(rowOf(2), DepCol::Rate, "5.125"));     // two decimals: 5.13
    ASSERT_TRUE(type(rowOf(2), DepCol::Period, "12.5"));    // a half goes to the even 12
    ASSERT_TRUE(type(rowOf(3), DepCol::Date, ""));           // an empty date stays empty
    ASSERT_TRUE(type(rowOf(3), DepCol::Details, "Reopened"));
    ASSERT_TRUE(type(rowOf(4), DepCol::Date, "5-1-04"));
    ASSERT_TRUE(type(rowOf(4), DepCol::Gst, "1,000.005"));   // 1000.01
    ASSERT_TRUE(type(rowOf(1), DepCol::Interest, "(10.00495)"));  // -10.00, once -10.005 and then -10.01
    EXPECT_TRUE(ledger.changed());
    ASSERT_TRUE(ledger.save());
    EXPECT_FALSE(ledger.changed());

    const std::vector<DepRecord> after = saved();
    ASSERT_EQ(after.size(), 4u);
    std::vector<DepRecord> want = before;
    want[0].DepAmount = Money::fromInt(-250);
    want[0].IntReceived = Money::fromInt(-10);
    want[1].IntRate = 5.13f;
    want[1].PeriodMths = 12;
    want[2].TranDate = BlankDate;
    want[2].Details = "Reopened";
    want[3].TranDate = "20040105";
    want[3].GSTPaid = Money::fromDouble(1000.01).value();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(after[i].encode(), want[i].encode()) << "record " << i + 1;
    // An unedited rate keeps all its digits.
    EXPECT_EQ(after[0].IntRate, 5.125f);
    EXPECT_EQ(after[1].RecStatus, "X");
}

TEST_F(LedgerEdit, BadTypedValuesAreToldAndChangeNothing)
{
    deposits(fourDeposits());
    show("T");
    ASSERT_TRUE(ledger.load());
    struct Case {
        int col;
        const char* text;
        const char* message;
    } cases[] = {{DepCol::Date, "31/2/04", "Not a valid date"},
                 {DepCol::Date, "1/13/04", "Not a valid date"},
                 {DepCol::Deposit, "12x", " Data must be numeric "},
                 {DepCol::Interest, "abc", " Data must be numeric "},
                 {DepCol::Expenses, "()", " Data must be numeric "},
                 {DepCol::Period, "40000", "The number is too large"}};
    const int row = rowOf(1);
    for (const Case& c : cases) {
        prompter.clear();
        EXPECT_FALSE(ledger.checkEdit(row, c.col, c.text)) << c.text;
        ASSERT_NE(prompter.lastMessage(), nullptr) << c.text;
        EXPECT_EQ(prompter.lastMessage()->text, QString(c.message)) << c.text;
    }
    EXPECT_FALSE(ledger.changed());
    // The item, the derived total income and every row that is not a transaction are not edited.
    EXPECT_FALSE(ledger.startEdit(row, DepCol::Item));
    EXPECT_FALSE(ledger.startEdit(row, DepCol::Income));
    EXPECT_FALSE(ledger.startEdit(2, DepCol::Details));  // the heading of TD1
    EXPECT_FALSE(ledger.startEdit(grid.maxRow(), DepCol::Deposit));  // OVERALL
}

TEST_F(LedgerEdit, DeletedRowsLeaveTheFileAndRefreshRenumbers)
{
    deposits(fourDeposits());
    const std::vector<DepRecord> before = saved();
    show("T");
    ASSERT_TRUE(ledger.load());

    // One row that is not a transaction is refused.
    EXPECT_FALSE(ledger.deleteRows(2, 2));
    EXPECT_EQ(prompter.lastMessage()->text, QString("Only transactions can be deleted"));
    EXPECT_EQ(prompter.lastMessage()->title, QString("Delete Transaction"));

    prompter.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(ledger.deleteRows(rowOf(2), rowOf(2)));
    EXPECT_EQ(prompter.lastMessage()->text,
              QString("Delete row 2 ?\r\n\r\n(After deleting click REFRESH to recalculate totals)"));
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::OkCancel);
    EXPECT_EQ(prompter.lastMessage()->title, QString("Delete Rows"));
    EXPECT_FALSE(ledger.changed());

    // From record 2 through TD1's totals, TD2's heading to record 3.
    ASSERT_TRUE(ledger.deleteRows(rowOf(2), rowOf(3)));
    EXPECT_TRUE(prompter.lastMessage()->text.startsWith("Delete items 2 to 3 ?"));
    EXPECT_TRUE(ledger.changed());
    EXPECT_EQ(rowOf(4), 4);  // the item numbers stay until a refresh

    ledger.refresh();
    EXPECT_TRUE(ledger.changed());
    EXPECT_EQ(grid.textRC(3, DepCol::Item), QString("1"));
    EXPECT_EQ(grid.textRC(7, DepCol::Item), QString("2"));  // record 4, numbered again
    EXPECT_EQ(grid.textRC(8, DepCol::Details), QString("Totals TD2       12.00"));
    EXPECT_EQ(saved().size(), 4u);  // a refresh writes nothing

    ASSERT_TRUE(ledger.save());
    const std::vector<DepRecord> after = saved();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].encode(), before[0].encode());
    EXPECT_EQ(after[1].encode(), before[3].encode());
}

TEST_F(LedgerEdit, FailedSaveKeepsTheFileTheEditsAndTheMark)
{
    deposits(fourDeposits());
    const QByteArray before = dir.read("DORI3.DEP");
    show("T");
    ASSERT_TRUE(ledger.load());
    ASSERT_TRUE(type(rowOf(1), DepCol::Deposit, "99"));
    files::faultHook = failRename;
    const bool ok = ledger.save();
    files::faultHook = nullptr;
    EXPECT_FALSE(ok);
    EXPECT_EQ(prompter.lastMessage()->title, QString("Error"));
    EXPECT_EQ(dir.read("DORI3.DEP"), before);
    EXPECT_TRUE(ledger.changed());
    EXPECT_EQ(shell.savedCount, 0);
    EXPECT_FALSE(shell.box.isOpen());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary file left
    // The close asks, and a failed save keeps the window open.
    prompter.answers = {MsgAnswer::Yes};
    files::faultHook = failRename;
    EXPECT_FALSE(ledger.queryClose());
    files::faultHook = nullptr;
    EXPECT_EQ(prompter.shown[prompter.shown.size() - 2].text, QString("File has changed. SAVE Changes?"));
    EXPECT_EQ(prompter.shown[prompter.shown.size() - 2].title, QString("Transaction List"));
    // Yes with a working save closes; the file holds the edit.
    EXPECT_TRUE(ledger.queryClose());
    EXPECT_EQ(saved()[0].DepAmount, Money::fromInt(99));
}

TEST_F(LedgerEdit, CloseWithoutSavingLeavesTheFile)
{
    deposits(fourDeposits());
    const QByteArray before = dir.read("DORI3.DEP");
    show("T");
    ASSERT_TRUE(ledger.load());
    EXPECT_TRUE(ledger.queryClose());
    EXPECT_TRUE(prompter.shown.isEmpty());  // nothing changed: no question
    ASSERT_TRUE(type(rowOf(1), DepCol::Code, "TD7"));
    prompter.answers = {MsgAnswer::No};
    EXPECT_TRUE(ledger.queryClose());
    EXPECT_FALSE(ledger.changed());
    EXPECT_EQ(dir.read("DORI3.DEP"), before);
}

TEST_F(LedgerEdit, GridOfAPeriodIsNeverSaved)
{
    deposits(fourDeposits());
    const QByteArray before = dir.read("DORI3.DEP");
    for (const char* mode : {"R", "T"}) {
        show(mode, "20030701", "20040630");
        ASSERT_TRUE(ledger.load());
        EXPECT_FALSE(ledger.editable());
        EXPECT_FALSE(ledger.startEdit(3, DepCol::Details));
        EXPECT_FALSE(ledger.putCode(3, "TD9"));
        EXPECT_FALSE(ledger.deleteRows(3, 3));
        ledger.markEdited(3, DepCol::Code);
        EXPECT_FALSE(ledger.changed());
        EXPECT_FALSE(ledger.save());
        EXPECT_EQ(prompter.lastMessage()->text,
                  QString("This window shows only part of the file, so it cannot be saved."));
        EXPECT_TRUE(ledger.queryClose());
    }
    EXPECT_EQ(dir.read("DORI3.DEP"), before);
}

// The deposits window with its own file behind a link that cannot reach it (the synced folder
// away, or there without the file) said it "shows only part of the file": it shows none of it.
// Its save and a key typed say what is true, the save naming the file and the folder, and
// nothing is written.
TEST_F(LedgerEdit, AWindowWhoseFileCannotBeReadSaysItShowsNoneOfIt)
{
    const QString sync = dir.file("Sync/vemo");
    ASSERT_TRUE(QFile::link(sync + "/DORI3.DEP", path("DORI3.DEP")));
    for (const bool folderThere : {false, true}) {
        SCOPED_TRACE(folderThere ? "the folder there without the file" : "the folder away");
        if (folderThere) {
            ASSERT_TRUE(QDir().mkpath(sync));
            dir.write("Sync/vemo/DORI3.PRO", "another file");
        }
        show("T");
        ASSERT_TRUE(ledger.load());
        EXPECT_FALSE(ledger.editable());
        prompter.clear();
        EXPECT_FALSE(ledger.save());
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(vemo::testing::WholeText(*prompter.lastMessage()),
                  path("DORI3.DEP") + " cannot be read now, behind a link into " + sync
                      + (folderThere ? ", a folder that is there but does not hold the file yet."
                                     : ", a folder that cannot be reached.")
                      + " This window shows none of it, so nothing can be saved until it can be read.");
        EXPECT_TRUE(ledger.typingRefusal(3, DepCol::Details) == TypingRefused::NotRead);
        EXPECT_TRUE(ledger.queryClose());
        EXPECT_TRUE(QFileInfo(path("DORI3.DEP")).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(sync + "/DORI3.DEP"));
    }
}

TEST_F(LedgerEdit, PropertyReportCannotBeSavedAndItsListCan)
{
    property({pro("P1", "20030701", "A", "Buy", 200000, 0, 150000), pro("P1", "20030801", "R", "Rent", 1500)});
    const QByteArray before = dir.read("DORI3.PRO");
    Sheet g;
    PropertyLedger p(app, g);
    show("R");
    ASSERT_TRUE(p.load());
    EXPECT_FALSE(p.editable());
    EXPECT_FALSE(p.save());
    show("T");
    ASSERT_TRUE(p.load());
    ASSERT_TRUE(p.editable());
    // The sale keeps the text typed; the value goes into the record.
    ASSERT_TRUE(p.checkEdit(4, ProCol::Sale, "1000"));
    g.setText(4, ProCol::Sale, "1000");
    p.editEnded(4, ProCol::Sale);
    EXPECT_EQ(g.textRC(4, ProCol::Sale), QString("1000"));
    ASSERT_TRUE(p.checkEdit(5, ProCol::Gst, "150"));
    p.editEnded(5, ProCol::Gst);
    EXPECT_EQ(g.textRC(5, ProCol::Gst), QString("150.00 "));
    p.refresh();
    EXPECT_EQ(g.textRC(7, ProCol::Gst), QString("150.00 "));  // the totals follow the refresh
    ASSERT_TRUE(p.save());
    const auto recs = vemo::testing::readRecords<ProRecord>(path("DORI3.PRO"));
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].SalePrice, Money::fromInt(1000));
    EXPECT_EQ(recs[1].GSTPaid, Money::fromInt(150));
    EXPECT_EQ(recs[0].LoanAmount, Money::fromInt(150000));
    EXPECT_NE(dir.read("DORI3.PRO"), before);
    // Its delete question has no word about refreshing.
    prompter.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(p.deleteRows(4, 5));
    EXPECT_EQ(prompter.lastMessage()->text, QString("Delete items 1 to 2 ?"));
}

TEST_F(LedgerEdit, CodePickedIntoATransaction)
{
    deposits(fourDeposits());
    show("T");
    ASSERT_TRUE(ledger.load());
    EXPECT_FALSE(ledger.putCode(2, "TD9"));  // a heading row
    ASSERT_TRUE(ledger.putCode(rowOf(3), "TD9"));
    EXPECT_EQ(grid.textRC(rowOf(3), DepCol::Code), QString("TD9"));
    EXPECT_TRUE(ledger.changed());
    ASSERT_TRUE(ledger.save());
    EXPECT_EQ(saved()[2].Code, "TD9   ");
    EXPECT_EQ(ledger.spreadsheetName(), QString("DepTR3"));
    show("R");
    ASSERT_TRUE(ledger.load());
    EXPECT_EQ(ledger.spreadsheetName(), QString("DepRP3"));
}
