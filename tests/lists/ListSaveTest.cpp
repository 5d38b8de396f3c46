// Saving, refreshing and deleting: what reaches the share and dividend files, and when
// nothing may.
#include "lists/TradingList.h"
#include "support/IoFaults.h"
#include "support/TransListFixture.h"
#include <QDir>

using namespace vemo;
using namespace vemo::testing;
using namespace TradeCol;

namespace {

class ListSave : public TransListFixture {
protected:
    // Sorted as the sort leaves the files: codes A (records 1-3) and B (4-5).
    std::vector<EqyRecord> trades()
    {
        EqyRecord sale = trade("A", "20040115", "S", 400, 2.50, 20.1234, 2, 978.00);
        sale.BuyDate = QStringLiteral("20030801");
        sale.CPI = 123.456f;
        return {trade("A", "20030801", "B", 1000, 2.00, 29.95, 2.99, 2032.9375, 600), sale,
                trade("A", "20040301", "B", 10, 2.0, 0, 0, 20, 10),
                trade("B", "20030901", "B", 500, 4.00, 30, 3, 2033.00, 500),
                trade("B", "20031001", "1", 100, 1.00, 0.1275, 0, 100.1275, 100)};
    }
    std::vector<DivRecord> dividends()
    {
        DivRecord a = dividend("A", "20040301", 70, 30, 5, 30);
        a.GSTPaid = money(1.5);
        a.SpareCy = money(7);
        DivRecord b = dividend("B", "20040315", 10, 0);
        b.GSTPaid = money(0.25);
        return {a, b};
    }
    void writeBoth()
    {
        writeTrades(trades());
        writeDivs(dividends());
    }
};

} // namespace

TEST_F(ListSave, SavedWithoutEditsBothFilesKeepTheirBytes)
{
    writeBoth();
    const QByteArray eqy = dir.read("DORI3.EQY"), div = dir.read("DORI3.DIV");
    open();
    lists->setChanged(true);
    ASSERT_TRUE(lists->save());
    EXPECT_EQ(dir.read("DORI3.EQY"), eqy);  // 2032.9375 and 20.1234 stay as they are
    EXPECT_EQ(dir.read("DORI3.DIV"), div);  // each dividend keeps its own GST and spare fields
    EXPECT_EQ(shell.savedCount, 1);
    EXPECT_FALSE(lists->changed());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // no temporary file left
}

TEST_F(ListSave, AnEditChangesOnlyTheFieldEdited)
{
    writeBoth();
    open();
    ASSERT_TRUE(editTrade(3, Holding, "1,000"));
    ASSERT_TRUE(editDiv(2, DivCol::Bank, "2"));
    ASSERT_TRUE(lists->save());
    std::vector<EqyRecord> want = trades();
    want[1].Holding = money(1000);
    EXPECT_EQ(dir.read("DORI3.EQY"), recordBytes(want));
    std::vector<DivRecord> wantDivs = dividends();
    wantDivs[0].BankAcct = QStringLiteral("2");
    EXPECT_EQ(dir.read("DORI3.DIV"), recordBytes(wantDivs));
}

TEST_F(ListSave, SaveSortsTheFilesAndListsThemAgain)
{
    std::vector<EqyRecord> recs = trades();
    recs[0].RecStatus = QString::fromLatin1(RecDeleted);
    writeTrades(recs);
    writeDivs(dividends());
    open();
    // An edited date moves the trade; the record marked for deletion stays marked and goes.
    ASSERT_TRUE(editTrade(4, Date, "1/1/03"));
    ASSERT_TRUE(lists->save());
    const auto saved = readRecords<EqyRecord>(eqyPath());
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(saved[0].TranDate, "20030101");
    for (const EqyRecord& e : saved)
        EXPECT_FALSE(isMarkedDeleted(e.RecStatus));
    EXPECT_EQ(trading.textRC(2, Date), QString("1/1/03"));
    EXPECT_EQ(trading.textRC(2, Item), QString("1"));
}

TEST_F(ListSave, DeletingAsksThenRebuildsAndTheFilesWaitForSave)
{
    writeBoth();
    const QByteArray eqy = dir.read("DORI3.EQY");
    open();
    // Rows 4 to 7 hold items 3, A's total, 4 and 5.
    prompter.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(lists->deleteRows(ListGrid::Trading, 4, 7));
    EXPECT_EQ(prompter.lastMessage()->text, QString("Delete items 3 to 5 ?"));
    EXPECT_EQ(prompter.lastMessage()->title, QString("Delete Rows"));
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::OkCancel);
    EXPECT_FALSE(lists->changed());

    EXPECT_FALSE(lists->deleteRows(ListGrid::Trading, 5, 5));
    EXPECT_EQ(prompter.lastMessage()->text, QString("Only transactions can be deleted"));
    EXPECT_EQ(prompter.lastMessage()->title, QString("Delete Transaction"));
    EXPECT_FALSE(lists->deleteRows(ListGrid::Dividends, 3, 3));
    EXPECT_EQ(prompter.lastMessage()->text,
              QString("Only transactions can be deleted\r\n(click REFRESH to recalculate totals)"));

    ASSERT_TRUE(lists->deleteRows(ListGrid::Trading, 4, 7));
    QStringList rows;
    for (int r = 2; r <= trading.maxRow(); ++r)
        rows << trading.textRC(r, Item) + QLatin1Char('|') + trading.textRC(r, Date);
    EXPECT_EQ(rows, (QStringList{"1|1/8/03", "2|15/1/04", "| Total:", "|TOTALS", "|Total BUYS", "|Total SELLS"}));
    EXPECT_TRUE(lists->changed());
    EXPECT_EQ(dir.read("DORI3.EQY"), eqy);
    ASSERT_TRUE(lists->save());
    const std::vector<EqyRecord> all = trades();
    EXPECT_EQ(dir.read("DORI3.EQY"), recordBytes(std::vector<EqyRecord>{all[0], all[1]}));
}

TEST_F(ListSave, RefreshKeepsEditsAndNumbersTheRowsAfresh)
{
    writeBoth();
    open();
    ASSERT_TRUE(editTrade(2, Charges, "30"));
    lists->refreshTrading();
    EXPECT_EQ(trading.textRC(2, Charges), QString("30.00"));
    EXPECT_EQ(trading.textRC(2, Total), QString("2032.99"));  // 1000 x 2.00 + 30 + 2.99
    EXPECT_EQ(trading.textRC(5, Total), QString("1074.99"));  // A's fresh total: 2032.99 - 978.00 + 20.00
    EXPECT_TRUE(lists->changed());
    EXPECT_EQ(shell.box.log.first(), QString("start:Data Lists|Refreshing Trading Transactions"));
    EXPECT_FALSE(shell.box.open);
}

TEST_F(ListSave, PartialListsAndDamagedFilesAreNeverSavedOver)
{
    writeBoth();
    const QByteArray eqy = dir.read("DORI3.EQY"), div = dir.read("DORI3.DIV");
    open(ListScope{false, "20030101", "20041231", false, {}});
    EXPECT_FALSE(lists->save());
    open(ListScope{true, {}, {}, true, "A"});
    EXPECT_FALSE(lists->save());
    EXPECT_EQ(dir.read("DORI3.EQY"), eqy);
    EXPECT_EQ(dir.read("DORI3.DIV"), div);
    EXPECT_EQ(shell.savedCount, 0);

    // A share file cut short: reported, listed as far as it could be, never saved.
    dir.write("DORI3.EQY", eqy.left(2 * EqyRecord::Length + 10));
    prompter.clear();
    open();
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_EQ(prompter.shown.first().title, QString("Error"));
    EXPECT_FALSE(lists->editable());
    lists->setChanged(true);
    EXPECT_FALSE(lists->save());
    EXPECT_EQ(dir.read("DORI3.EQY").size(), 2 * EqyRecord::Length + 10);
}

TEST_F(ListSave, AFailedSaveIsReportedAndKeepsTheFilesAndTheChanges)
{
    writeBoth();
    const QByteArray eqy = dir.read("DORI3.EQY");
    open();
    ASSERT_TRUE(editTrade(2, Holding, "5"));
    prompter.clear();
    {
        IoSteps fail(1);
        EXPECT_FALSE(lists->save());
    }
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastMessage()->title, QString("Error"));
    EXPECT_EQ(dir.read("DORI3.EQY"), eqy);
    EXPECT_TRUE(lists->changed());
    EXPECT_EQ(shell.savedCount, 0);
    ASSERT_TRUE(lists->save());  // and the next try saves them
    EXPECT_EQ(readRecords<EqyRecord>(eqyPath())[0].Holding, money(5));
}

// The share file was put in place before the dividend file was written: a failure or a refusal
// there left the share file saved while the message said only that the save failed. Every file
// step of a save of both fails in turn: both files stay as they were, and the message says no
// file has been changed.
TEST_F(ListSave, AFailureAtAnyStepOfTheSaveChangesNeitherFile)
{
    writeBoth();
    const QByteArray eqy = dir.read("DORI3.EQY"), div = dir.read("DORI3.DIV");
    open();
    // Both files changed: a file saved with the content it holds already is not written.
    ASSERT_TRUE(editTrade(2, Holding, "5"));
    ASSERT_TRUE(editDiv(2, DivCol::Bank, "2"));
    const QStringList steps = IoSteps::recorded([&] { ASSERT_TRUE(lists->save()); });
    ASSERT_EQ(steps.count("rename"), 2);
    for (int n = 1; n <= steps.size(); ++n) {
        if (IoSteps::changeStands(steps[n - 1]))
            continue;
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        dir.write("DORI3.EQY", eqy);
        dir.write("DORI3.DIV", div);
        open();
        ASSERT_TRUE(editTrade(2, Holding, "5"));
        ASSERT_TRUE(editDiv(2, DivCol::Bank, "2"));
        prompter.clear();
        const int saved = shell.savedCount;
        {
            IoSteps fail(n, EIO);
            EXPECT_FALSE(lists->save());
        }
        EXPECT_EQ(dir.read("DORI3.EQY"), eqy);
        EXPECT_EQ(dir.read("DORI3.DIV"), div);
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_TRUE(prompter.messages()[0].endsWith("\nNo file has been changed.")) << prompter.messages()[0].toStdString();
        EXPECT_EQ(shell.savedCount, saved);
        EXPECT_TRUE(lists->changed());
    }
}
