/*
 * Checks the letter substitution that hides the master list's text, the search of its records by
 * code, and the use of what is found to fill a code list. The tests write a master file and an
 * index file into the fixture's system folder, load both into a MasterList, and then look codes up
 * or pass the list to UpdateFromMasterList. The index gives a starting record for a letter, so a
 * lookup can stay within one block of codes or run on past it. FileError is true on failure, so
 * ASSERT_FALSE on a load means that it succeeded.
 */
#include "reflists/MasterList.h"
#include "core/Sheet.h"
#include "support/CodeListFixture.h"

using namespace vemo;

// The loop ends at 122, which is 'z', so it covers every ASCII letter and digit. Other characters
// scramble to themselves but unscramble to 0, which is how damaged text can be told from good
// text.
TEST(MasterChars, TheSubstitutionIsOneToOneOverLettersAndDigits)
{
    QSet<int> images;
    for (int c = 0; c <= 122; ++c) {
        const bool ld = QChar(c).isLetterOrNumber() && c < 128;
        const std::int16_t img = ScrambleChar(std::int16_t(c));
        if (!ld) {
            EXPECT_EQ(img, c);
            EXPECT_EQ(UnscrambleChar(std::int16_t(c)), 0);
            continue;
        }
        EXPECT_TRUE(QChar(img).isLetterOrNumber());
        images.insert(img);
        EXPECT_EQ(UnscrambleChar(img), c);
    }
    // 10 digits and 2 x 26 letters make 62, so no two characters share an image. A shared one
    // would make the text impossible to restore.
    EXPECT_EQ(images.size(), 62);
    // Both calls return the same object: the tables are not built anew for a second caller.
    EXPECT_EQ(&BuildMasterCharTables(), &BuildMasterCharTables());
}

class MasterListTest : public CodeListFixture {
protected:
    // Record 1 "1ST" (not a letter), records 2-3 the A block, 4 the B block.
    void writeSample(const QByteArray& index = "2,4,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n")
    {
        // The index holds 26 values, one a letter, each the record number (from 1) where that
        // letter's block starts, or 0 for none. Here A starts at 2 and B at 4.
        writeMaster({masterRecord("1ST", "010", "First Trust"), masterRecord("AAA", "060", "Alpha Mining Ltd"),
                     masterRecord("ABC", "   ", "Abc Corp"), masterRecord("BHP", "060", "Bhp Billiton")},
                    index);
    }
    Sheet rows(const QList<QStringList>& data)
    {
        // Columns are code, name and class. The sheet counts rows and columns from 1, the data
        // from 0.
        Sheet s(int(data.size()), 3);
        for (int r = 1; r <= data.size(); ++r)
            for (int c = 1; c <= 3; ++c)
                s.setText(r, c, data[r - 1][c - 1]);
        return s;
    }
};

TEST_F(MasterListTest, LookupRestoresTheRecord)
{
    writeSample();
    MasterList m;
    ASSERT_FALSE(m.load(app.settings.SysPath));
    EXPECT_EQ(m.count(), 4);
    EXPECT_EQ(m.startRecord('A'), 2);
    EXPECT_EQ(m.startRecord('B'), 4);
    // With true the search runs on past the end of a block, so starting at record 1 still reaches
    // record 4. The code is trimmed and matched in either case.
    const auto e = m.lookup(" bhp ", 1, true);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->securityName, "Bhp Billiton");
    EXPECT_EQ(e->industryClass, "060");
    EXPECT_EQ(e->value7, "A");
    EXPECT_EQ(e->value8, "B1");
    // Within its block only: from record 1 the "1" block ends at once.
    EXPECT_FALSE(m.lookup("BHP", 1, false));
    EXPECT_TRUE(m.lookup("BHP", 4, false));
    // AAA is record 2, and a search starting at record 4 does not go back.
    EXPECT_FALSE(m.lookup("AAA", 4, false));
}

TEST_F(MasterListTest, UpdateFillsMissingOrAllNamesAndClasses)
{
    writeMaster({masterRecord("1ST", "010", "First Trust"), masterRecord("AAA", "060", "Alpha Mining Ltd"),
                 masterRecord("ABC", "   ", "Abc Corp"), masterRecord("BHP", "000", "")},
                " 2 , , , , , , , , , , , , , , , , , , , , , , , , , ");  // blanks between values
    MasterList m;
    ASSERT_FALSE(m.load(app.settings.SysPath));
    EXPECT_EQ(m.startRecord('B'), 0);  // no B block in this index

    // Row 1 lacks both values and gets both. Row 3 gets only its name, and its own class stays
    // "5", not padded. Row 4 is not in the master list and stays blank.
    Sheet s = rows({{"aaa", "", ""}, {"ABC", "Mine", "007"}, {"1ST", "", "5"}, {"ZZZ", "", ""}, {"", "", ""}});
    QList<int> seen;
    // The callback gets the row number even where nothing is found or the code is empty.
    ASSERT_FALSE(UpdateFromMasterList(s, m, true, [&](int r) { seen << r; }));
    EXPECT_EQ(seen, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(s.textRC(1, 2), "Alpha Mining Ltd");
    EXPECT_EQ(s.textRC(1, 3), "060");
    EXPECT_EQ(s.textRC(2, 2), "Mine");  // both present: left alone
    EXPECT_EQ(s.textRC(3, 2), "First Trust");
    EXPECT_EQ(s.textRC(3, 3), "5");
    EXPECT_EQ(s.textRC(4, 2), "");

    Sheet all = rows({{"AAA", "Old", "001"}, {"ABC", "Mine", "007"}});
    // False replaces names and classes already present. The callback may be left out.
    ASSERT_FALSE(UpdateFromMasterList(all, m, false));
    EXPECT_EQ(all.textRC(1, 2), "Alpha Mining Ltd");
    EXPECT_EQ(all.textRC(1, 3), "060");
    EXPECT_EQ(all.textRC(2, 2), "Abc Corp");
    EXPECT_EQ(all.textRC(2, 3), "007");  // a blank master class replaces nothing
}

TEST_F(MasterListTest, DamagedFilesAreRefusedNamingTheFile)
{
    MasterList m;
    writeSample("0,2,0");  // three values, not 26
    FileError e = m.load(app.settings.SysPath);
    EXPECT_EQ(e.number, FileErr::BadFileFormat);
    EXPECT_TRUE(e.description.contains("VemoName.idx"));

    writeSample("x,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    EXPECT_TRUE(m.load(app.settings.SysPath));

    writeSample("9,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");  // A at 9: beyond the file
    // The load succeeds: a start past the four records counts as no block instead of refusing the
    // file.
    ASSERT_FALSE(m.load(app.settings.SysPath));
    EXPECT_EQ(m.startRecord('A'), 0);

    // The index from the step before was accepted, so this error can only come from the master
    // file.
    sys.write(MasterListFile, QByteArray(61, ' '));
    e = m.load(app.settings.SysPath);
    EXPECT_TRUE(e.description.contains("VemoName.Mas"));

    // A letter the substitution cannot restore.
    QByteArray rec = masterRecord("BHP", "060", "Bhp");
    rec[20] = char(0xE9);  // é
    writeMaster({rec}, QByteArray());
    QFile::remove(sys.file(MasterIndexFile));
    // Loading does not notice the bad byte. It comes to light when a lookup has to restore the
    // record.
    ASSERT_FALSE(m.load(app.settings.SysPath));
    EXPECT_EQ(m.startRecord('B'), 0);  // no index: no start records
    EXPECT_FALSE(m.lookup("BHP", 1, true, &e));
    EXPECT_EQ(e.number, FileErr::BadFileFormat);
}

TEST_F(MasterListTest, ProposalForANewCodeFallsBackToItsFirstThreeCharacters)
{
    writeSample();
    auto p = ProposeFromMasterList(app.settings.SysPath, "bhp");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, "Bhp Billiton");
    EXPECT_EQ(p->indClass, "060");
    // AAAX itself is not listed, so AAA is tried next. ZZZZ below fails both ways.
    p = ProposeFromMasterList(app.settings.SysPath, "AAAX");  // an option code of AAA
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, "Alpha Mining Ltd");
    EXPECT_FALSE(ProposeFromMasterList(app.settings.SysPath, "ZZZZ"));
    QFile::remove(sys.file(MasterListFile));
    // A missing master file means no proposal.
    EXPECT_FALSE(ProposeFromMasterList(app.settings.SysPath, "BHP"));
}
