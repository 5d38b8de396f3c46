/*
 * Checks the ASX and miscellaneous code lists on their way from file to grid and back, and the
 * edits made to the grid in between. The file tests put records in a data folder, run SaveCodeList
 * or LoadCodeList on it and compare bytes, rows or the returned FileError, which tests false on
 * success. A save keeps the previous list in a .bak file beside it. The editing tests need no
 * files: they work on single texts or on a Sheet in memory, whose rows and columns count from 1.
 */
#include "reflists/CodeLists.h"
#include "core/CommitJournal.h"
#include "core/CommitRecovery.h"
#include "core/Sheet.h"
#include "support/CodeListFixture.h"
#include "support/GoldenCsv.h"
#include "support/IoFaults.h"

using namespace vemo;

class CodeLists : public CodeListFixture {
protected:
    static Sheet grid(CodeListKind kind, const QList<QStringList>& rows) { return codeSheet(kind, rows); }
};

TEST_F(CodeLists, SaveKeepsABackupAndWritesTheRowsWithCodesSorted)
{
    writeAsx({asx("OLD", "Old Name", "001")});
    const QByteArray before = dir.read(AsxCodesFile);
    // One row for each rule: bhp is stored in capitals and sorted after AAA, the row with a blank
    // code is dropped, and Alpha loses its outer blanks.
    const Sheet s = grid(CodeListKind::Asx, {{"bhp", "BHP LTD", "60"}, {"  ", "No Code", "5"}, {"AAA", " Alpha ", "abc"}});

    ASSERT_FALSE(SaveCodeList(app.settings.DataPath, CodeListKind::Asx, s));
    EXPECT_EQ(dir.read("ASXCodes.bak"), before);
    const QByteArray bytes = dir.read(AsxCodesFile);
    // Two records of 104 bytes. The code starts at byte 0, the name at 6 and the class at 37, so
    // the second record has them at 104, 110 and 141.
    ASSERT_EQ(bytes.size(), 208);
    EXPECT_EQ(bytes.mid(0, 6), "AAA   ");
    EXPECT_EQ(bytes.mid(6, 30), QByteArray("Alpha").leftJustified(30, ' '));
    EXPECT_EQ(bytes.mid(37, 3), "000");  // a class that is not a number
    EXPECT_EQ(bytes.mid(104, 6), "BHP   ");
    EXPECT_EQ(bytes.mid(110, 30), QByteArray("BHP LTD").leftJustified(30, ' '));
    EXPECT_EQ(bytes.mid(141, 3), "060");
}

TEST_F(CodeLists, MiscellaneousSaveKeepsTheDescriptionAsTyped)
{
    // The blank before Term deposit must survive the save, unlike the one before an ASX name.
    const Sheet s = grid(CodeListKind::Misc, {{"zz1", " Term deposit"}, {"", "dropped"}, {"AB", "House"}});
    ASSERT_FALSE(SaveCodeList(app.settings.DataPath, CodeListKind::Misc, s));
    EXPECT_FALSE(has("Miscodes.bak"));  // there was nothing to keep
    const auto recs = readMisc();
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].Code.trimmed(), "AB");
    EXPECT_EQ(recs[1].Code.trimmed(), "ZZ1");
    EXPECT_EQ(recs[1].SecName.trimmed(), "Term deposit");
    EXPECT_TRUE(recs[1].SecName.toString().startsWith(" "));
    EXPECT_EQ(sizeOf(MiscCodesFile), 2 * MiscRecord::Length);
}

TEST_F(CodeLists, FailedSaveLeavesTheListAsItWas)
{
    writeAsx({asx("OLD", "Old Name", "001")});
    const QByteArray before = dir.read(AsxCodesFile);
    // A folder that already has the backup's name stands in its way. The save must then stop
    // before it touches the list.
    QDir(dir.path()).mkdir("ASXCodes.bak");  // the backup cannot be made
    const Sheet s = grid(CodeListKind::Asx, {{"NEW", "New", "1"}});
    EXPECT_TRUE(SaveCodeList(app.settings.DataPath, CodeListKind::Asx, s));
    EXPECT_EQ(dir.read(AsxCodesFile), before);
}

// A save refused because a change whose undo failed names the list (an added code, a code
// change) had already replaced ASXCodes.bak, the copy of the list before its last save.
TEST_F(CodeLists, ASaveRefusedForAnUnfinishedChangeLeavesTheBackupAsItWas)
{
    writeAsx({asx("OLD", "Old Name", "001")});
    dir.write("ASXCodes.bak", "the list before");
    {
        // Both the commit and its undo fail, so leftNew is not empty and the change stays
        // unfinished. The block ends the fault before the save below, which must be refused
        // because of that change alone.
        UndoFails undo(2);
        files::StagedFiles set(app.settings.DataPath);
        ASSERT_FALSE(set.stage(path(AsxCodesFile), dir.read(AsxCodesFile) + "new"));  // a change of it
        ASSERT_FALSE(set.stage(path("other.dat"), "other"));
        ASSERT_FALSE(set.commit().leftNew.isEmpty());
    }
    // Read only now, because the failed undo can have left the new bytes in the list.
    const QByteArray before = dir.read(AsxCodesFile);
    const FileError e = SaveCodeList(app.settings.DataPath, CodeListKind::Asx, grid(CodeListKind::Asx, {{"NEW", "New", "1"}}));
    EXPECT_EQ(e.number, FileErr::UnfinishedChange);
    EXPECT_EQ(dir.read("ASXCodes.bak"), "the list before");
    EXPECT_EQ(dir.read(AsxCodesFile), before);
    files::recoverCommit(app.settings.DataPath, {});
}

TEST_F(CodeLists, LoadFillsOneRowPerRecordAndRefusesAPartRecord)
{
    // Loading pads a numeric class to three digits but leaves the case of a code and a class like
    // abc as stored; capitals come with the save.
    writeAsx({asx("bhp", "BHP LTD  ", "60 "), asx("CBA", "Bank", "abc")});
    Sheet s;
    ASSERT_FALSE(LoadCodeList(app.settings.DataPath, CodeListKind::Asx, s));
    ASSERT_EQ(s.maxRow(), 2);
    EXPECT_EQ(s.maxCol(), 3);
    EXPECT_EQ(s.colText(3), "Industry");
    EXPECT_EQ(s.textRC(1, 1), "bhp");
    EXPECT_EQ(s.textRC(1, 2), "BHP LTD");
    EXPECT_EQ(s.textRC(1, 3), "060");
    EXPECT_EQ(s.textRC(2, 3), "abc");
    EXPECT_EQ(s.style(1, 1).hAlign, HAlign::Center);

    // One byte more than one record, and one byte less than three. The rows of the earlier load
    // must go as well, so that no old list stands under an error.
    for (int size : {104 + 1, 104 * 3 - 1}) {
        dir.write(AsxCodesFile, QByteArray(size, ' '));
        const FileError e = LoadCodeList(app.settings.DataPath, CodeListKind::Asx, s);
        EXPECT_EQ(e.number, FileErr::BadFileFormat);
        EXPECT_TRUE(e.description.contains("ASXCodes.lst"));
        EXPECT_EQ(s.maxRow(), 0);
    }
    dir.write(MiscCodesFile, QByteArray(65, ' '));
    EXPECT_EQ(LoadCodeList(app.settings.DataPath, CodeListKind::Misc, s).number, FileErr::BadFileFormat);

    QFile::remove(path(MiscCodesFile));
    EXPECT_FALSE(LoadCodeList(app.settings.DataPath, CodeListKind::Misc, s));  // missing: empty
    EXPECT_EQ(s.maxRow(), 0);
    EXPECT_EQ(s.maxCol(), 2);
}

TEST_F(CodeLists, LoadedGridsMatchTheGoldenLists)
{
    // The comma, the quotes, the lower-case code and the empty class make the comparison cover the
    // awkward cells too.
    writeAsx({asx("BHP", "BHP BILLITON LIMITED", "060"), asx("cba", "Commonwealth Bank, The", "7"),
              asx("XYZ", "\"Quoted\" Name", "")});
    writeMisc({misc("TD1", " Term deposit"), misc("HSE", "House, Smith St")});
    Sheet s;
    ASSERT_FALSE(LoadCodeList(app.settings.DataPath, CodeListKind::Asx, s));
    EXPECT_TRUE(vemo::testing::MatchesGoldenCsv(s, "asx-code-list.csv"));
    ASSERT_FALSE(LoadCodeList(app.settings.DataPath, CodeListKind::Misc, s));
    EXPECT_TRUE(vemo::testing::MatchesGoldenCsv(s, "misc-code-list.csv"));
}

TEST(CodeListEditing, EndOfACellEdit)
{
    struct Case {
        CodeListKind kind;
        int col;
        const char* typed;
        // No value means that the edit is refused. An empty string is a valid result: it clears
        // the class.
        std::optional<QString> stored;
    } cases[] = {
        {CodeListKind::Asx, 1, "bhp", QString("BHP")},
        {CodeListKind::Asx, 2, "Mixed Case", QString("Mixed Case")},
        {CodeListKind::Asx, 3, "60", QString("060")},
        {CodeListKind::Asx, 3, "7", QString("007")},
        {CodeListKind::Asx, 3, "6a", std::nullopt},
        {CodeListKind::Asx, 3, "  ", QString("")},
        {CodeListKind::Misc, 1, "abc", QString("abc")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckCodeListEdit(c.kind, c.col, c.typed), c.stored) << c.typed;
}

TEST(CodeListEditing, TitleCaseStartsWordsOnlyAfterBlanks)
{
    EXPECT_EQ(TitleCase("WEST-END HOLDINGS"), "West-end Holdings");
    EXPECT_EQ(TitleCase("ABC MINING LTD"), "Abc Mining Ltd");
    // Neither an apostrophe nor a bracket starts a word, and the double blank stays.
    EXPECT_EQ(TitleCase("O'BRIEN  (AUST.) CO"), "O'brien  (aust.) Co");
    Sheet s(2, 2);
    // Names are in column 2. The outer blanks go, the inner ones stay, and the empty second row
    // stays empty.
    s.setText(1, 2, " BIG  NAME ");
    TitleCaseNames(s);
    EXPECT_EQ(s.textRC(1, 2), "Big  Name");
    EXPECT_EQ(s.textRC(2, 2), "");
}

TEST(CodeListEditing, DeleteRows)
{
    EXPECT_EQ(DeleteRowsQuestion(4, 4), "Delete row 4");
    EXPECT_EQ(DeleteRowsQuestion(3, 5), "Delete items 3 to 5");
    Sheet s(5, 3);
    for (int r = 1; r <= 5; ++r)
        s.setText(r, 1, QString::number(r));
    // The numbers are the first and last row, both included: rows 2 and 3 go, and the old row 4
    // moves up to row 2.
    DeleteCodeRows(s, 2, 3);
    EXPECT_EQ(s.maxRow(), 3);
    EXPECT_EQ(s.textRC(2, 1), "4");
    DeleteCodeRows(s, 1, 3);
    EXPECT_EQ(s.maxRow(), 1);  // one empty row stays
    EXPECT_EQ(s.textRC(1, 1), "");
}

TEST(CodeListEditing, PickOfARow)
{
    Sheet s(1, 3);
    s.setText(1, 1, "abc");
    s.setText(1, 2, " Abc Ltd ");
    s.setText(1, 3, "7");
    // A pick is normalised whatever the cells hold: code and name trimmed and in capitals, the
    // class padded from 7 to 007. The miscellaneous list has no class, so its pick leaves that
    // empty.
    const CodePick p = CodePickOfRow(s, CodeListKind::Asx, 1);
    EXPECT_EQ(p.code, "ABC");
    EXPECT_EQ(p.name, "ABC LTD");
    EXPECT_EQ(p.indClass, "007");
    EXPECT_EQ(CodePickOfRow(s, CodeListKind::Misc, 1).indClass, "");
    // The wanted code is trimmed but its case counts, so ABC does not find the cell abc; 0 means
    // no such row.
    EXPECT_EQ(FindCodeRow(s, " abc"), 1);
    EXPECT_EQ(FindCodeRow(s, "ABC"), 0);
}
