// The option transaction list: loading with its groups and totals, the filters, the edit
// checks and row recalculation, profit and loss, deletion, refresh and the save back.
#include "options/OptionList.h"
#include "support/GoldenCsv.h"
#include "support/IoFaults.h"
#include "support/OptionListFixture.h"
#include <QFile>
#include <QFileInfo>

using namespace vemo;

namespace {

// Each test writes option records to a file, has OptionList load them into a grid, then checks the
// cells, the prompts and what a save leaves on disk. Tests set the file and the report filters
// before calling loaded(), because the list reads both while loading. Rows are found by cell text,
// the kind in column 4 or a total's label in column 3, since totals between the groups shift the
// grid rows away from the record order. The prompter gathers messages across calls, so tests clear
// it before checking what a later step shows.
class OptionListTest : public OptionListFixture {
protected:
    // ABCXYZ: a call bought (3 of 5 open), 2 sold, an expiry; ABCAAA: a call written and one
    // bought back under another code; ABCZZZ: an exercise with a negative buy cost and loss.
    void writeMixed()
    {
        // The last amount is the row's total: 5 x 100.00 + 30.00 + 3.00 = 533.00. A sale or
        // written option takes its charges off instead, so the CS below is 2 x 150.00 - 20.00 -
        // 2.00 = 278.00.
        OptRecord cb = opt("CB", "ABCXYZ", "20040105", 5, "100.00", "30.00", "3.00", "533.00");
        // The 5 bought less the 2 sold by the CS below. The group's average is taken over these 3,
        // not over 5.
        cb.OpenContracts = Money::fromInt(3);
        cb.ContractNo = QStringLiteral("C1");
        cb.Broker = QStringLiteral("2");
        cb.Details = QStringLiteral("first call");
        // The buy cost is the sold share of the CB: 533.00 x 2 / 5 = 213.20, which leaves a profit
        // of 278.00 - 213.20 = 64.80.
        OptRecord cs = closing(opt("CS", "ABCXYZ", "20040210", 2, "150.00", "20.00", "2.00", "278.00"), "213.20");
        cs.ProfitLoss = M("64.80");
        cs.OrigContractNo = QStringLiteral("C1");
        cs.BuyDate = QStringLiteral("20040105");
        OptRecord px = opt("PX", "ABCXYZ", "20041231", 0, "0", "0", "0", "0");
        OptRecord wc = opt("WC", "ABCAAA", "20040301", 4, "50.00", "10.00", "1.00", "189.00");
        // One of the four written is bought back: 189.00 / 4 = 47.25 received, less 41.00 paid,
        // gives 6.25. The last argument puts the row in ABCAAA's group although its own code is
        // XYZ.
        OptRecord bc = closing(opt("BC", "XYZ", "20040401", 1, "30.00", "10.00", "1.00", "41.00"), "47.25", "ABCAAA");
        bc.ProfitLoss = M("6.25");
        OptRecord ce = closing(opt("CE", "ABCZZZ", "20040501", 1, "4.50", "0", "0", "4500.00"), "-12.50");
        ce.ProfitLoss = M("-12.50");
        // This status and the spare bytes below are there for the save tests: a save that rebuilt
        // records from the grid's cells alone could lose them.
        ce.RecStatus = QStringLiteral("X");
        ce.Spare = QStringLiteral("odd bytes");
        writeOptions({cb, cs, px, wc, bc, ce});
    }
    OptionList& loaded()
    {
        // emplace destroys any earlier list before building the next on the same grid, so a second
        // call in one test starts without the first one's records or change mark.
        list_.emplace(app, grid);
        list_->load();
        return *list_;
    }
    // Empty until loaded() runs, so that a test can write its file and set the filters first;
    // using list_-> before that call is undefined.
    std::optional<OptionList> list_;
};

} // namespace

TEST_F(OptionListTest, EmptyFileShowsTheMessageOnceAndEmptyTotals)
{
    writeOptions({});
    OptionList& list = loaded();
    EXPECT_EQ(messages(), QStringList{"No options data for Growth | Options Transactions"});
    EXPECT_EQ(cell(3, 3), " Total:");
    EXPECT_EQ(cell(3, 8), "0");  // a units total, once "0."
    for (int c : {11, 12, 13, 23})
        EXPECT_EQ(cell(3, c), ".00 ") << c;
    EXPECT_EQ(cell(4, 3), "TOTALS");
    EXPECT_EQ(grid.maxRow(), 5);
    list.load();
    // The prompter is not cleared between the two loads, so a count of 1 means the second load of
    // the same list stayed silent.
    EXPECT_EQ(prompter.shown.size(), 1);
}

TEST_F(OptionListTest, GroupsTotalsAndColoursAsTheGoldenList)
{
    writeMixed();
    loaded();
    EXPECT_TRUE(vemo::testing::MatchesGoldenCsv(grid, "option-list.csv", false));
    // By hand: ABCXYZ net 533.00 - 278.00 - 0 = 255.00 over 3 open = 85.00 a contract;
    // ABCAAA (the buy-back "XYZ" cancels it) 41.00 - 189.00 = -148.00 over 4 = -37.00;
    // the exercise counts in no net cost; overall 255.00 - 148.00 = 107.00,
    // profit 64.80 + 6.25 - 12.50 = 58.55.
    const int xyz = rowOf(3, " Total:");
    // rowOf gives 0 when no row matches, as the code filter test relies on, so stop here rather
    // than check cells of a heading row.
    ASSERT_GT(xyz, 0);
    EXPECT_EQ(cell(xyz, 2), "ABCXYZ");
    // Loaded amounts end in a blank where a negative has its closing bracket, which keeps the
    // digits in line. Cells rewritten by an edit are plain: "48.00" or "-13.00".
    EXPECT_EQ(cell(xyz, 13), "255.00 ");
    EXPECT_EQ(cell(xyz, 14), "85.00 ");
    const int bc = rowOf(4, "BC");
    EXPECT_EQ(cell(bc + 1, 2), "ABCAAA");
    EXPECT_EQ(cell(bc + 1, 13), "(148.00)");
    const int all = rowOf(3, "TOTALS");
    EXPECT_EQ(cell(all, 13), "107.00 ");
    EXPECT_EQ(cell(all, 23), "58.55 ");
    EXPECT_EQ(cell(all, 8), "");  // open contracts of different codes are not summed
    EXPECT_EQ(cell(all, 14), "");
    // A negative buy cost in brackets; a sale shows dark red, a loss too; totals in teal.
    const int ce = rowOf(4, "CE");
    EXPECT_EQ(cell(ce, 19), "(12.50)");
    EXPECT_EQ(cell(rowOf(4, "CB"), 19), "");
    EXPECT_EQ(grid.fontRC(rowOf(4, "CS"), 13).colour, OptDarkRed);
    EXPECT_EQ(grid.fontRC(rowOf(4, "CB"), 13).colour, 0xFF000000);
    EXPECT_EQ(grid.fontRC(ce, 23).colour, OptDarkRed);
    EXPECT_EQ(grid.fontRC(xyz, 13).colour, OptTeal);
    EXPECT_EQ(grid.style(rowOf(4, "CB"), 8).fillColour, 0xFFFFFF80);
    EXPECT_TRUE(grid.colHidden(27));
    EXPECT_FALSE(grid.colHidden(15));
}

TEST_F(OptionListTest, PeriodAndCodeFilters)
{
    writeMixed();
    app.report.AllTrans = false;
    app.report.RangeFrom = "20040210";  // both ends in
    app.report.RangeTo = "20040401";
    OptionList& list = loaded();
    EXPECT_FALSE(list.editable());
    QStringList kinds;
    for (int r = 3; r <= grid.maxRow(); ++r)
        if (list.recordOf(r) >= 0)
            kinds << cell(r, 4);
    // The CS and the BC lie exactly on the two ends and the WC between them. The CB (20040105), CE
    // (20040501) and PX (20041231) fall outside.
    EXPECT_EQ(kinds, (QStringList{"CS", "WC", "BC"}));

    app.report.AllTrans = true;
    app.report.ByCode = true;
    app.hand.CodeSought = "ABCXYZ";
    loaded();
    // With one code listed, its group total already says everything, so there is no overall row;
    // the group total is followed only by a blank last row.
    EXPECT_EQ(rowOf(3, "TOTALS"), 0);
    EXPECT_EQ(cell(grid.maxRow() - 1, 3), " Total:");
    EXPECT_EQ(cell(grid.maxRow(), 3), "");
    EXPECT_EQ(cell(grid.maxRow() - 1, 13), "255.00 ");
    // A filtered list holds only some of the file's records, and its save is refused without a
    // message, unlike the save of a file that could not be read in full.
    EXPECT_FALSE(list_->save());
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(OptionListTest, EditChecksRefuseBadTextAndLockOtherRows)
{
    writeMixed();
    OptionList& list = loaded();
    const int cb = rowOf(4, "CB");
    // A null message means that no prompt may appear. 31/2/04 has the form of a date but no such
    // day exists, and an empty text is refused for the date in column 3 yet accepted for the
    // amount in column 11.
    struct Case {
        int col;
        const char* text;
        bool ok;
        const char* message;
    } cases[] = {
        {3, "", false, "Not a valid date | Edit"},
        {3, "31/2/04", false, "Not a valid date | Edit"},
        {20, "1/3/2004", true, nullptr},
        {9, "ten", false, "Data must be numeric. | Edit"},
        {13, "12x", false, "Data must be numeric. | Edit"},
        {24, "B2", false, "Data must be numeric. | Edit"},
        {19, "(12.50)", true, nullptr},
        {11, "", true, nullptr},
        {25, "any memo", true, nullptr},
    };
    for (const Case& c : cases) {
        prompter.shown.clear();
        EXPECT_EQ(list.checkEdit(cb, c.col, QString::fromLatin1(c.text)), c.ok) << c.col << c.text;
        EXPECT_EQ(messages(), c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{}) << c.col;
    }
    // Locked in turn: the item number column, a heading row, a group total and the blank last row.
    // Column 2 of the same CB row does open, so the first refusal comes from the column, not the
    // row.
    EXPECT_FALSE(list.startEdit(cb, 1));
    EXPECT_FALSE(list.startEdit(1, 2));
    EXPECT_FALSE(list.startEdit(rowOf(3, " Total:"), 13));
    EXPECT_FALSE(list.startEdit(grid.maxRow(), 2));
    EXPECT_TRUE(list.startEdit(cb, 2));
}

TEST_F(OptionListTest, RowRecalculationByKind)
{
    // CB: 10 contracts at 1.20, charges 30.00, GST 3.00.
    writeOptions({opt("CB", "ABCXYZ", "20040105", 10, "1.20", "30.00", "3.00", "45.00"),
                  opt("CS", "ABCXYZ", "20040106", 10, "2.00", "30.00", "3.00", "0"),
                  opt("WC", "ABCYYY", "20040107", 10, "2.00", "30.00", "3.00", "0"),
                  opt("CE", "ABCZZZ", "20040108", 10, "2.00", "30.00", "3.00", "999.00")});
    OptionList& list = loaded();
    // Follows the order of a real edit: check the text, put it in the cell, then report the end.
    // The callback supplies the choice asked for when the contract count changes: 1 works out the
    // unit price, 2 the total cost.
    auto edit = [&](int row, int col, const char* text, int answer = 0) {
        ASSERT_TRUE(list.checkEdit(row, col, QString::fromLatin1(text)));
        grid.setText(row, col, QString::fromLatin1(text));
        list.editEnded(row, col, [answer] { return answer; });
    };
    const int cb = rowOf(4, "CB");
    edit(cb, 10, "1.50");  // 10 x 1.50 + 30.00 + 3.00 = 48.00, 4.80 a contract
    EXPECT_EQ(cell(cb, 13), "48.00");
    EXPECT_EQ(cell(cb, 14), "4.80");
    edit(cb, 9, "20", 2);  // total cost: 20 x 1.50 + 33.00 = 63.00
    EXPECT_EQ(cell(cb, 13), "63.00");
    // Puts the total back from 63.00 to 48.00, so that answer 1 has a total to keep which 20 x
    // 1.50 + 33.00 would not give.
    edit(cb, 13, "48.00");
    edit(cb, 9, "20", 1);  // unit price: (48.00 - 33.00) / 20 = 0.75, 2.40 a contract
    EXPECT_EQ(cell(cb, 10), ".75");
    EXPECT_EQ(cell(cb, 14), "2.40");
    EXPECT_EQ(cell(cb, 16), "20000");  // 20 x 1000 units
    // The record follows the recalculated cell at once, without waiting for a save.
    EXPECT_EQ(list.records()[0].ContractPrice, M("0.75"));
    EXPECT_EQ(grid.style(cb, 10).fillColour, OptShade);

    // The charge typed equals the one stored, yet the total of 0 is still worked out afresh:
    // ending an edit recalculates even when the value is the same.
    edit(rowOf(4, "CS"), 12, "3.00");  // 20.00 - 33.00 = -13.00
    EXPECT_EQ(cell(rowOf(4, "CS"), 13), "-13.00");
    edit(rowOf(4, "WC"), 10, "2.00");  // a written call: 20.00 - 33.00, whichever cell
    EXPECT_EQ(cell(rowOf(4, "WC"), 13), "-13.00");
    // Working it out would give 10 x 3.00 + 33.00 = 63.00 as a purchase or -3.00 as a sale;
    // neither may replace the stored 999.00.
    edit(rowOf(4, "CE"), 10, "3.00");  // an exercise keeps its total
    EXPECT_EQ(cell(rowOf(4, "CE"), 13), "999.00");
    EXPECT_TRUE(list.changed());
}

TEST_F(OptionListTest, CheckPLFromRowValues)
{
    // Contracts, prices and charges are all zero, so the profit can only come from the total and
    // the buy cost.
    writeOptions({closing(opt("CS", "ABCXYZ", "20040105", 1, "0", "0", "0", "1250.00"), "1000.00"),
                  closing(opt("BP", "ABCYYY", "20040106", 1, "0", "0", "0", "300.00"), "180.00", "ABCYYY"),
                  closing(opt("PS", "ABCZZZ", "20040107", 1, "0", "0", "0", "100.00"), "-50.00"),
                  opt("CB", "ABCZZZ", "20040108", 1, "0", "0", "0", "70.00")});
    OptionList& list = loaded();
    list.CheckPL();
    const int cs = rowOf(4, "CS"), bp = rowOf(4, "BP"), ps = rowOf(4, "PS");
    EXPECT_EQ(cell(cs, 23), "250.00");
    EXPECT_EQ(grid.fontRC(cs, 23).colour, 0xFF000000);
    // A buy-back runs the other way from a sale: 180.00 received when written less 300.00 paid now
    // = -120.00.
    EXPECT_EQ(cell(bp, 23), "-120.00");
    EXPECT_EQ(grid.fontRC(bp, 23).colour, OptDarkRed);
    EXPECT_EQ(cell(ps, 23), "150.00");  // 100.00 - (-50.00): a bracketed buy cost counts
    EXPECT_EQ(cell(rowOf(4, "CB"), 23), "");
    EXPECT_EQ(list.records()[1].ProfitLoss, M("-120.00"));
    EXPECT_TRUE(list.changed());
}

TEST_F(OptionListTest, DeletionAsksOnlyForTransactionsAndRefreshes)
{
    writeMixed();
    OptionList& list = loaded();
    EXPECT_FALSE(list.deleteRows(rowOf(3, " Total:"), rowOf(3, " Total:")));
    EXPECT_EQ(messages(), QStringList{"Only transactions can be deleted | Delete Transaction"});
    prompter.shown.clear();
    prompter.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(list.deleteRows(rowOf(4, "CS"), rowOf(4, "CS")));
    // The 2 is the item number from column 1, not the grid row, which is higher because records
    // start at row 3.
    EXPECT_EQ(messages(), QStringList{"Delete row 2 ? | Delete Rows"});
    EXPECT_FALSE(list.changed());
    prompter.shown.clear();
    // Rows of items 2 to 4 with the ABCXYZ total between them.
    EXPECT_TRUE(list.deleteRows(rowOf(4, "CS"), rowOf(4, "WC")));
    EXPECT_EQ(messages(), QStringList{"Delete items 2 to 4 ? | Delete Rows"});
    QStringList items;
    for (int r = 3; r <= grid.maxRow(); ++r)
        if (list.recordOf(r) >= 0)
            items << cell(r, 1) + cell(r, 4);
    // CS, PX and WC are gone, the total row inside the range did not stop the deletion, and the
    // items left are numbered again from 1 without gaps.
    EXPECT_EQ(items, (QStringList{"1CB", "2BC", "3CE"}));
    ASSERT_TRUE(list.save());
    const auto saved = options();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[1].OptKind.toString(), "BC");
}

TEST_F(OptionListTest, SaveWithoutEditsWritesTheSameBytes)
{
    writeMixed();
    const QByteArray before = bytesOf("DORI3.OPT");
    OptionList& list = loaded();
    // Redrawing must not write the formatted cell text back into the records, or the bytes
    // compared below would differ.
    list.refresh();
    ASSERT_TRUE(list.save());
    EXPECT_EQ(bytesOf("DORI3.OPT"), before);
    EXPECT_EQ(shell.savedCount, 1);
    ASSERT_TRUE(list.save());
    EXPECT_EQ(bytesOf("DORI3.OPT"), before);
}

TEST_F(OptionListTest, EditChangesOnlyItsField)
{
    writeMixed();
    OptionList& list = loaded();
    const int cs = rowOf(4, "CS");
    // The test never sets the grid's text, so the accepted value must reach the record through
    // checkEdit and editEnded. These columns ask no question, so an empty callback will do.
    ASSERT_TRUE(list.checkEdit(cs, 25, "sold early"));
    list.editEnded(cs, 25, {});
    ASSERT_TRUE(list.checkEdit(cs, 3, "11/2/2004"));
    list.editEnded(cs, 3, {});
    ASSERT_TRUE(list.save());
    const auto saved = options();
    EXPECT_EQ(saved[1].Details.trimmed(), "sold early");
    EXPECT_EQ(saved[1].TranDate.toString(), "20040211");
    EXPECT_EQ(saved[1].BuyCost, M("213.20"));
    EXPECT_EQ(saved[5].BuyCost, M("-12.50"));     // a bracketed negative stays negative
    EXPECT_EQ(saved[0].Broker.trimmed(), "2");
    EXPECT_EQ(saved[1].Broker.toString(), "      ");  // no broker stays blank
    EXPECT_EQ(saved[5].RecStatus.toString(), "X");
    EXPECT_FALSE(list.changed());
}

TEST_F(OptionListTest, FailedSaveKeepsFileAndChangeMark)
{
    writeMixed();
    const QByteArray before = bytesOf("DORI3.OPT");
    OptionList& list = loaded();
    // Used here as a quick way to set the change mark, without which there would be nothing for
    // the failed save to keep.
    list.CheckPL();
    {
        // Makes the first file step fail until the block ends, so the fault is gone before the
        // file is read back.
        IoSteps fail(1);
        EXPECT_FALSE(list.save());
    }
    EXPECT_EQ(bytesOf("DORI3.OPT"), before);
    EXPECT_TRUE(list.changed());
    EXPECT_EQ(shell.savedCount, 0);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].title, "Error");
    // The close question: a failed save keeps the window open; No lets it go unsaved.
    prompter.shown.clear();
    {
        IoSteps fail(1);
        EXPECT_FALSE(list.queryClose());
    }
    EXPECT_EQ(prompter.shown[0].text, "File has changed. SAVE Changes?");
    EXPECT_EQ(prompter.shown[0].title, "Transaction List");
    prompter.answers = {MsgAnswer::No};
    EXPECT_TRUE(list.queryClose());
    EXPECT_EQ(bytesOf("DORI3.OPT"), before);
}

TEST_F(OptionListTest, FileOfPartRecordsIsToldAndNeverSaved)
{
    QFile f(path("DORI3.OPT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One whole record and 5 bytes over. The full record could be read, but saving it alone would
    // drop the rest, so the list is locked.
    f.write(QByteArray(OptRecord::Length + 5, ' '));
    f.close();
    OptionList& list = loaded();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].title, "Error");
    EXPECT_FALSE(list.editable());
    prompter.clear();
    EXPECT_FALSE(list.save());
    EXPECT_EQ(sizeOf("DORI3.OPT"), OptRecord::Length + 5);
    // The save refused says so, never nothing.
    EXPECT_EQ(messages(), QStringList{"The file could not be read in full, so this list cannot be changed. | Transaction List"});

    // Behind a link into a folder that is away (a synced folder not mounted): named, never saved.
    ASSERT_TRUE(QFile::remove(path("DORI3.OPT")));
    // The link's target does not exist. Qt's exists() follows links and reports such a file as
    // missing, so it must not be taken for an empty list that a save may create.
    ASSERT_TRUE(QFile::link(dir.file("Sync/vemo/DORI3.OPT"), path("DORI3.OPT")));
    prompter.clear();
    OptionList& away = loaded();
    EXPECT_FALSE(away.editable());
    prompter.clear();
    EXPECT_FALSE(away.save());
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].text.startsWith(path("DORI3.OPT") + " cannot be read now, behind a link into "))
        << prompter.shown[0].text.toStdString();
    // The link itself must survive: a save that put a plain file in its place would cut the
    // portfolio off from its real data.
    EXPECT_TRUE(QFileInfo(path("DORI3.OPT")).isSymLink());
}

TEST_F(OptionListTest, OverflowingTotalShowsAsAnError)
{
    OptRecord a = opt("CB", "ABCXYZ", "20040105", 1, "0", "0", "0", "0");
    // One such charge still fits in 64 bits, but two do not, so both the group total and the
    // overall total overflow while each record stays valid.
    a.Charges = Money::fromRaw(std::numeric_limits<qint64>::max() - 5);
    OptRecord b = a;
    b.TranDate = QStringLiteral("20040106");
    writeOptions({a, b});
    loaded();
    EXPECT_EQ(cell(rowOf(3, " Total:"), 11), "Overflow");
    EXPECT_EQ(cell(rowOf(3, "TOTALS"), 11), "Overflow");
}

TEST_F(OptionListTest, ColumnsToggleAndSpreadsheetName)
{
    writeMixed();
    app.pf.PFNum = QStringLiteral(" 7");
    OptionList& list = loaded();
    // The blank that pads the portfolio number is left out of the name.
    EXPECT_EQ(list.spreadsheetName(), "OPTR7");
    list.toggleColumns();
    EXPECT_TRUE(grid.colHidden(15) && grid.colHidden(20) && grid.colHidden(26));
    list.toggleColumns();
    EXPECT_FALSE(grid.colHidden(15) || grid.colHidden(20));
    // Columns 26 and 27 stay hidden in both states, so toggling back must not simply show every
    // column.
    EXPECT_TRUE(grid.colHidden(26) && grid.colHidden(27));
}
