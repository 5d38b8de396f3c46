// The bank accounts list: the list file and its slots, the last account in JUV.ini, the
// hand-over to the ledger, clearing an account with its ledger, and stored column widths.
#include "reflists/BankList.h"
#include "core/Ini.h"
#include "support/BankFixtures.h"
#include "support/GoldenCsv.h"
#include "support/PortfolioFixture.h"
#include "support/RecordFixtures.h"
#include "support/StoredSettings.h"

using namespace vemo;
using vemo::testing::slot;

namespace {

// The grid is declared before the list because the list takes a reference to it: members are built
// in declaration order and destroyed in reverse, so the grid outlives its user.
class ListTest : public PortfolioFixture {
protected:
    Sheet grid;
    BankAccountList list{app, grid};

    // Portfolio 3 is what puts the 3 into DORI3.BNK, Bank3.b1 and the key 3LastBank in the tests
    // below. Ten banks give ten grid rows, unless a test changes the setting before it loads.
    ListTest()
    {
        selectState(3, "Income");
        app.settings.Banks = 10;
    }
    // The text has to be in the cell before editEnded runs, since the list gets only the row and
    // column and takes the text from the grid. It may also change the cell, as when a text is too
    // long.
    void edit(int r, int c, const QString& text)
    {
        grid.setText(r, c, text);
        list.editEnded(r, c);
    }
    QString juv(const QString& key) const { return ReadJuvIni(app.settings.DataPath, "JUVBank", key); }
};

} // namespace

TEST_F(ListTest, LoadedListMatchesTheGoldenFile)
{
    // Six records are stored but only five slots are in force, so the last one must stay out of
    // the grid. The blank slots between keep their rows, and the comma in "Smith, J" tests a text
    // that holds the separator of the CSV.
    app.settings.Banks = 5;
    vemo::testing::writeRecords(path("DORI3.BNK"), std::vector<BankListRecord>{
        slot("062-000 123", "Everyday", "Cheque"), slot("", "", ""), slot("11-22", "Smith, J", "Savings"),
        slot("", "", ""), slot("", "", ""), slot("999", "Beyond the five slots", "Term")});
    list.load();
    ASSERT_FALSE(list.loadFailed());
    EXPECT_TRUE(vemo::testing::MatchesGoldenCsv(grid, "bank-list.csv"));
}

TEST_F(ListTest, NewListIsCreatedAndSavedOneRecordPerSlot)
{
    list.load();
    ASSERT_TRUE(has("DORI3.BNK"));
    // Loading creates the file but writes no records; those come with the first save, which stores
    // all ten slots, used or not: 10 * 160 = 1600 bytes.
    EXPECT_EQ(sizeOf("DORI3.BNK"), 0);
    ASSERT_EQ(grid.maxRow(), 10);
    EXPECT_EQ(grid.maxCol(), 4);
    EXPECT_EQ(grid.textRC(1, 1), QString("1"));
    EXPECT_EQ(grid.textRC(10, 1), QString("10"));
    EXPECT_EQ(grid.colText(3), QString("Bank Account Name"));
    EXPECT_EQ(list.lastBank(), 1);
    EXPECT_EQ(grid.activeRow(), 1);
    EXPECT_EQ(grid.activeCol(), 3);

    edit(2, 2, "062-000 123");
    edit(2, 3, "Everyday");
    edit(2, 4, "Cheque");
    EXPECT_TRUE(list.changed());
    ASSERT_TRUE(list.save());
    EXPECT_FALSE(list.changed());
    EXPECT_EQ(shell.savedCount, 1);
    const QByteArray b = dir.read("DORI3.BNK");
    ASSERT_EQ(b.size(), 1600);
    // Row 2 is the second record and starts at byte 160. Its number fills 160 to 179, its name 180
    // to 239 and its type 240 to 269.
    EXPECT_EQ(b.mid(160, 20), QByteArray("062-000 123").leftJustified(20, ' '));
    EXPECT_EQ(b.mid(180, 60), QByteArray("Everyday").leftJustified(60, ' '));
    EXPECT_EQ(b.mid(240, 30), QByteArray("Cheque").leftJustified(30, ' '));
    EXPECT_EQ(b.mid(0, 160), QByteArray(160, ' '));  // a blank slot
}

TEST_F(ListTest, ShowingAnAccountStoresItAsTheLastAccount)
{
    vemo::testing::writeRecords(path("DORI3.BNK"), std::vector<BankListRecord>{
        slot("", "", ""), slot(" 062-000 123", "Everyday ", "Cheque")});
    list.load();
    ASSERT_TRUE(list.prepareLedger(2));
    EXPECT_EQ(list.lastBank(), 2);
    EXPECT_EQ(juv("3LastBank"), QString("2"));
    // The texts are handed over trimmed: the stored number has a blank in front and the name one
    // behind, and neither may reach the ledger.
    EXPECT_EQ(app.hand.BankNames.mid(0, 3), QStringList({"062-000 123", "Everyday", "Cheque"}));

    prompter.clear();
    // Row 5 has no stored record and no text, so it is refused, and the stored key must keep the 2
    // from the accepted call. The prompter was cleared first, so the message checked next can only
    // come from this call.
    EXPECT_FALSE(list.prepareLedger(5));
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->text, QString("This line is blank and cannot be selected. \r\n"
                                                   "Enter details if you want this line to be selected"));
    EXPECT_EQ(prompter.lastMessage()->title, QString("Bank List"));
    EXPECT_EQ(juv("3LastBank"), QString("2"));

    // The next opening starts on the stored account.
    list.load();
    EXPECT_EQ(list.lastBank(), 2);
    EXPECT_EQ(app.hand.CurRow, 2);
}

TEST_F(ListTest, LastAccountOutOfRangeStartsOnRowOne)
{
    // With ten slots the valid rows are 1 to 10. The values lie just below, just above, outside
    // the numbers and below zero, and each must fall back to row 1 without stopping the load.
    for (const char* stored : {"0", "11", "abc", "-3"}) {
        WriteJuvIni(app.settings.DataPath, "JUVBank", "3LastBank", stored);
        list.load();
        EXPECT_EQ(list.lastBank(), 1) << stored;
    }
    WriteJuvIni(app.settings.DataPath, "JUVBank", "3LastBank", "7");
    list.load();
    EXPECT_EQ(list.lastBank(), 7);
    EXPECT_EQ(grid.activeRow(), 7);

    // One shared list: the key without the portfolio number, the file BankList.Dat.
    app.settings.LimitBanks = true;
    // The portfolio's own key still holds 7, so reading 4 proves that the shared key was used.
    WriteJuvIni(app.settings.DataPath, "JUVBank", "LastBank", "4");
    list.load();
    EXPECT_EQ(list.lastBank(), 4);
    EXPECT_TRUE(has("BankList.Dat"));
}

TEST_F(ListTest, SaveKeepsSlotsBeyondBanksAndUneditedTexts)
{
    std::vector<BankListRecord> recs;
    for (int i = 1; i <= 12; ++i)
        recs.push_back(slot(QString("  No %1").arg(i).toLatin1().constData(), "Name", "Type"));
    // Record 1 lies within the ten slots and record 12 beyond them, so the same field shows both
    // rules: a save blanks Spare in the records it writes and leaves the later ones as they are.
    recs[0].Spare = "left by an old writer";
    recs[11].Spare = "kept as it is";
    vemo::testing::writeRecords(path("DORI3.BNK"), recs);
    const QByteArray before = dir.read("DORI3.BNK");

    list.load();
    EXPECT_EQ(grid.maxRow(), 10);
    // The grid shows the number trimmed although the file holds two blanks in front. Saving the
    // shown text would therefore alter the record, so a cell that was not edited has to keep its
    // stored text.
    EXPECT_EQ(grid.textRC(10, 2), QString("No 10"));
    ASSERT_TRUE(list.save());
    const QByteArray after = dir.read("DORI3.BNK");
    ASSERT_EQ(after.size(), 12 * 160);
    EXPECT_EQ(after.mid(0, 110), before.mid(0, 110));     // "  No 1" keeps its blanks
    EXPECT_EQ(after.mid(110, 50), QByteArray(50, ' '));   // Spare written blank
    EXPECT_EQ(after.mid(160, 9 * 160), before.mid(160, 9 * 160));
    // Byte 1600 is where record 11 starts, 10 * 160. Writing only the slots in force and cutting
    // the file there would lose two accounts.
    EXPECT_EQ(after.mid(1600), before.mid(1600));         // records 11 and 12 untouched
}

TEST_F(ListTest, ListThatIsNotWholeRecordsIsNeverSaved)
{
    // One record and 7 bytes make 167, which is not a multiple of 160.
    const QByteArray bytes = slot("1", "A", "B").encode() + QByteArray(7, 'x');
    dir.write("DORI3.BNK", bytes);
    list.load();
    EXPECT_TRUE(list.loadFailed());
    EXPECT_EQ(prompter.lastMessage()->title, QString("Error"));
    EXPECT_TRUE(prompter.lastMessage()->text.contains("DORI3.BNK"));
    EXPECT_EQ(grid.maxRow(), 10);
    // The grid still has its rows and takes edits after the failed load, so the refusal has to
    // come from save itself. Writing the grid would replace a file whose contents were never fully
    // read.
    edit(1, 3, "Changed");
    EXPECT_FALSE(list.save());
    EXPECT_TRUE(prompter.lastMessage()->text.contains("cannot be saved"));
    EXPECT_EQ(dir.read("DORI3.BNK"), bytes);
}

TEST_F(ListTest, TextsAreCutToTheirFields)
{
    list.load();
    edit(1, 2, QString(25, 'n'));
    EXPECT_EQ(grid.textRC(1, 2), QString(20, 'n'));
    edit(1, 3, QString(70, 'a'));
    EXPECT_EQ(grid.textRC(1, 3).size(), 60);
    edit(1, 1, "typed");  // the slot column is not stored
    ASSERT_TRUE(list.save());
    // The expected bytes start as 80 times n, then the 60 from position 20 are replaced by a. That
    // leaves 20 n for the number and 60 a for the name, each field full and neither running into
    // the other.
    EXPECT_EQ(dir.read("DORI3.BNK").mid(0, 80), QByteArray(80, 'n').replace(20, 60, QByteArray(60, 'a')));
}

TEST_F(ListTest, ClearingAnAccountMayDeleteThatRowsLedger)
{
    // Row 4 holds nothing but a number, so clearing that one cell empties the whole row and brings
    // the question at once.
    vemo::testing::writeRecords(path("DORI3.BNK"), std::vector<BankListRecord>{
        slot("1", "One", "Cheque"), slot("2", "Two", "Savings"), slot("", "", ""), slot("4", "", "")});
    for (const char* name : {"Bank3.b1", "Bank3.b2", "Bank3.b4"})
        dir.write(name, QByteArray(64, ' '));
    list.load();
    // The last account is set to 1 while row 4 is edited; deleting by the last account would take
    // Bank3.b1 instead of Bank3.b4.
    list.setLastBank(1);  // the selection may stand elsewhere: the edited row counts

    // The name cleared while the number is still there: no question.
    edit(2, 3, "");
    EXPECT_TRUE(prompter.shown.isEmpty());

    // Two answers are queued because there are two questions: the first about the account's data
    // files, the second naming the one file to delete.
    prompter.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
    edit(4, 2, "");
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.shown[0].text, QString("You have removed the Bank details.\r\n"
                                             "Do you want to DELETE the data files for this bank ?\r\n\r\n"
                                             "WARNING - Selecting YES will erase this bank's data files"));
    EXPECT_EQ(prompter.shown[0].title, QString("Delete data files"));
    EXPECT_EQ(prompter.shown[1].text, QString("Delete ") + path("Bank3.b4"));
    EXPECT_EQ(prompter.shown[1].title, QString("Delete data file"));
    // Enter keeps the files: each Yes must be pressed.
    EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(prompter.shown[1].buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_FALSE(has("Bank3.b4"));
    EXPECT_TRUE(has("Bank3.b1"));
    // The list is saved with the deletion (the name cleared before it too): an account whose
    // ledger is gone was listed again at the next opening, with an empty ledger.
    EXPECT_FALSE(list.changed());
    const auto saved = vemo::testing::readRecords<BankListRecord>(path("DORI3.BNK"));
    ASSERT_GE(saved.size(), 4u);
    EXPECT_EQ(saved[3].AccountNo.trimmed(), "");
    // Row 2 lost its name in an earlier edit that was not yet saved. The save that goes with the
    // deletion writes the whole list, so that edit reaches the file too.
    EXPECT_EQ(saved[1].AccountName.trimmed(), "");
    EXPECT_EQ(saved[0].AccountName.trimmed(), "One");

    // No to the first question keeps the ledger.
    prompter.clear();
    prompter.answers = {MsgAnswer::No};
    edit(2, 2, "");
    edit(2, 4, "");
    // Number and type are cleared in two edits, yet the question may come only once for the row.
    EXPECT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(has("Bank3.b2"));
}

TEST_F(ListTest, ALedgerThatCouldNotBeDeletedWasPassedOverInSilence)
{
    vemo::testing::writeRecords(path("DORI3.BNK"), std::vector<BankListRecord>{slot("1", "One", "Cheque")});
    // A folder in the ledger's place cannot be deleted as a file, whoever runs the test.
    ASSERT_TRUE(QDir(dir.path()).mkpath("Bank3.b1/held"));
    list.load();
    prompter.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
    edit(1, 2, "");
    edit(1, 3, "");
    edit(1, 4, "");
    // Two questions and then the failure message make three. The later edits of the emptied row
    // must not ask again.
    ASSERT_EQ(prompter.messages().size(), 3);
    EXPECT_TRUE(prompter.shown[2].text.startsWith("The ledger of bank account 1 was not deleted, nor the bank list saved."))
        << prompter.shown[2].text.toStdString();
    EXPECT_TRUE(has("Bank3.b1"));
    // Nor is the list saved without the account: the two stay together.
    EXPECT_EQ(vemo::testing::readRecords<BankListRecord>(path("DORI3.BNK"))[0].AccountNo.trimmed(), "1");
    // The list still counts as changed, so the cleared account remains an unsaved edit while the
    // file goes on listing it beside its ledger.
    EXPECT_TRUE(list.changed());
}

TEST_F(ListTest, ClosingQuestion)
{
    list.load();
    edit(1, 3, "Everyday");
    prompter.answers = {MsgAnswer::No};
    // No discards and Cancel keeps the edits, and neither may write: the file stays at the 0 bytes
    // that loading gave it. Only the last call, answered with a save, brings it to 1600.
    EXPECT_EQ(list.askSave(), SaveAnswer::Discard);
    EXPECT_EQ(prompter.lastMessage()->text, QString("Bank List has changed \n Save changes? "));
    EXPECT_EQ(prompter.lastMessage()->title, QString("Bank List"));
    EXPECT_EQ(sizeOf("DORI3.BNK"), 0);
    prompter.answers = {MsgAnswer::Cancel};  // Escape
    EXPECT_EQ(list.askSave(), SaveAnswer::Keep);
    EXPECT_EQ(sizeOf("DORI3.BNK"), 0);
    EXPECT_EQ(list.askSave(), SaveAnswer::Save);
    EXPECT_EQ(sizeOf("DORI3.BNK"), 1600);
}

TEST(BankListWidths, StoredWidthsReadOrFallBack)
{
    using W = std::vector<int>;
    EXPECT_EQ(BankAccountList::parseWidths("1024,1280,3840,1536"), W({1024, 1280, 3840, 1536}));
    EXPECT_EQ(BankAccountList::parseWidths("\"1024\",\"1280\",\"3840\",\"1536\""), W({1024, 1280, 3840, 1536}));
    // One bad entry rejects the whole text instead of giving a shorter list: a zero, an empty
    // place, a word or a width that is too large. The caller gets nullopt and can tell that from
    // any usable widths.
    EXPECT_EQ(BankAccountList::parseWidths("0"), std::nullopt);
    EXPECT_EQ(BankAccountList::parseWidths("1024,,3840"), std::nullopt);
    EXPECT_EQ(BankAccountList::parseWidths("1024,wide"), std::nullopt);
    EXPECT_EQ(BankAccountList::parseWidths("1024,99999"), std::nullopt);
    QStringList many;
    for (int i = 0; i < 31; ++i)
        many << "100";
    EXPECT_EQ(BankAccountList::parseWidths(many.join(',')), std::nullopt);
    // Removing one of the 31 entries leaves 30, the largest count accepted.
    many.removeLast();
    EXPECT_EQ(BankAccountList::parseWidths(many.join(','))->size(), 30u);
    EXPECT_EQ(BankAccountList::joinWidths({1024, 1280}), QString("1024,1280"));
    const W d = BankAccountList::defaultWidths();
    // Index 2 is the third column, the account name; the defaults must give it the largest width.
    EXPECT_EQ(*std::max_element(d.begin(), d.end()), d[2]);  // the name the widest
}
