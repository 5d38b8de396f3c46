// The reference list files: industry classes, report groups, brokers, holder numbers and
// holder reference numbers.
#include "reflists/Brokers.h"
#include "reflists/IndClasses.h"
#include "reflists/ListFiles.h"
#include "reflists/ReportGroups.h"
#include "reflists/SrnList.h"
#include "portfolio/RecordFile.h"
#include "support/TempDir.h"
#include <gtest/gtest.h>

using namespace vemo;

namespace {
// Gives each test a folder of its own for the list files. The functions for classes, groups and
// brokers take the folder, with its closing slash, and use fixed file names in it; those for HIN
// and SRN files take a full path.
class ListFolder : public ::testing::Test {
protected:
    TestFolder dir;
    QString sys() const { return dir.path() + QStringLiteral("/"); }
};
} // namespace

// ---- industry classes

TEST(IndClassEdit, ChecksEachColumn)
{
    // Column 1 is the id, filled up to three digits but not cut when longer; a blank one is
    // accepted as typed. Column 2 is the name, which may not hold characters that would upset the
    // comma-separated line. Column 3 does not exist and is refused without a message.
    struct Case {
        int col;
        const char* typed;
        bool accept;
        const char* text;
        const char* message;
    } cases[] = {
        {1, "60", true, "060", ""},
        {1, "7", true, "007", ""},
        {1, "1234", true, "1234", ""},
        {1, "abc", false, "abc", "Id must be numeric"},
        {1, "  ", true, "  ", ""},
        {2, "Oil, Gas", false, "Oil, Gas", "Commas cannot be used"},
        {2, "Say \"hi\"", false, "Say \"hi\"", "Double quotes and line breaks cannot be used"},
        {2, "Two\nlines", false, "Two\nlines", "Double quotes and line breaks cannot be used"},
        {2, "Mining & Oil", true, "Mining & Oil", ""},
        {3, "x", false, "x", ""},
    };
    for (const Case& c : cases) {
        const ListEditCheck r = CheckIndClassEdit(c.col, c.typed);
        EXPECT_EQ(r.accept, c.accept) << c.typed;
        EXPECT_EQ(r.text, c.text) << c.typed;
        EXPECT_EQ(r.message, c.message) << c.typed;
    }
}

TEST(IndClassSort, BlankRowsFirstThenById)
{
    // "7" has to come before "060". Compared as plain text it would land after "100", so the order
    // must follow the number.
    std::vector<IndClassLine> rows = {{"100", "Banks"}, {"", ""}, {"060", "Mining"}, {"7", "Gold"}, {"", ""}};
    SortIndClasses(rows);
    QStringList ids;
    for (const auto& r : rows)
        ids << FormatClassId(r.id);
    EXPECT_EQ(ids, QStringList({"", "", "007", "060", "100"}));
    // The name moves with its id.
    EXPECT_EQ(rows[2].name, "Gold");
}

TEST_F(ListFolder, IndClassesWrittenAndRefused)
{
    // Only the row blank in both columns is left out. A row with just an id or just a name is
    // kept, with the comma in place so that its fields stay apart.
    ASSERT_FALSE(WriteIndClasses(sys(), {{"060", "Mining"}, {"", ""}, {"070", ""}, {"", "No id"}}));
    EXPECT_EQ(dir.read("IndClass.dat"), "060,Mining\r\n070,\r\n,No id\r\n");
    std::vector<IndClassLine> back;
    ASSERT_FALSE(ReadIndClasses(sys(), back));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[2].name, "No id");

    // A comma would shift the fields: nothing is written.
    const FileError e = WriteIndClasses(sys(), {{"060", "Oil, Gas"}});
    // The file still holds the first save, so the check comes before the file is touched.
    EXPECT_TRUE(e);
    EXPECT_EQ(dir.read("IndClass.dat"), "060,Mining\r\n070,\r\n,No id\r\n");
}

// ---- report groups

TEST_F(ListFolder, GroupsWrittenWithoutGapsAndReadBack)
{
    // A row is the heading followed by its class ids. The empty cell in the Mining row is closed
    // up and 60 becomes 060, giving "Mining,060,070"; the blank row disappears.
    const std::vector<GroupRow> rows = {{"Mining", "60", "", "070"}, {"", "", ""}, {"Banks", "100"}};
    ASSERT_FALSE(WriteReportGroups(sys(), rows));
    EXPECT_EQ(dir.read("RepGroup.dat"), "Mining,060,070\r\nBanks,100\r\n");
    std::vector<GroupRow> back;
    ASSERT_FALSE(ReadReportGroups(sys(), back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0], QStringList({"Mining", "060", "070"}));

    // No group left: the file is written empty.
    ASSERT_FALSE(WriteReportGroups(sys(), {{"", "", ""}}));
    EXPECT_EQ(dir.read("RepGroup.dat"), "");
}

TEST_F(ListFolder, GroupsRefusedLeaveTheFile)
{
    dir.write("RepGroup.dat", "Mining,060\r\n");
    struct Case {
        // "60" in the second group is the same class as "060" in the first: ids are compared after
        // padding, and across groups.
        std::vector<GroupRow> rows;
        const char* problem;
    } cases[] = {
        {{{"Mining", "060"}, {"Energy", "070", "60"}}, "060 has been entered more than once"},
        {{{"Mining", "060"}, {"", "070"}}, "Every report group needs a heading in the Report Group column"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(GroupsSaveProblem(c.rows));
        EXPECT_EQ(*GroupsSaveProblem(c.rows), c.problem);
        // The write refuses the same rows by itself, so a caller that did not ask
        // GroupsSaveProblem first still cannot damage the file.
        EXPECT_TRUE(WriteReportGroups(sys(), c.rows));
    }
    EXPECT_TRUE(WriteReportGroups(sys(), {{"Oil, Gas", "070"}}));
    EXPECT_EQ(dir.read("RepGroup.dat"), "Mining,060\r\n");
}

TEST(GroupEdit, MembersAndHeadings)
{
    // Rows and columns count from 1, with the heading in column 1. Row 2, column 3 is thus the
    // free cell after Banks' 100.
    const std::vector<GroupRow> rows = {{"Mining", "060", "070"}, {"Banks", "100"}};
    // The typed 60 is padded first and then found in the Mining row, so a class can belong to one
    // group only.
    GroupEditCheck r = CheckGroupEdit(rows, 2, 3, "60");
    EXPECT_FALSE(r.accept);
    EXPECT_TRUE(r.duplicate);
    EXPECT_EQ(r.message, "060 is already contained in list");
    // The cell being edited is not a duplicate of itself.
    r = CheckGroupEdit(rows, 1, 2, "060");
    EXPECT_TRUE(r.accept);
    r = CheckGroupEdit(rows, 2, 3, "80");
    EXPECT_TRUE(r.accept);
    EXPECT_EQ(r.text, "080");
    r = CheckGroupEdit(rows, 2, 3, "abc");
    EXPECT_EQ(r.message, "Invalid Industry Class - Must be numerals eg 060");
    EXPECT_EQ(r.title, "Industry Class");
    // Column 1 follows the heading's rule: text is welcome, but no comma.
    r = CheckGroupEdit(rows, 2, 1, "Gold, Silver");
    EXPECT_EQ(r.message, "Commas cannot be used");
    EXPECT_TRUE(CheckGroupEdit(rows, 2, 1, "Gold & Silver").accept);
}

TEST_F(ListFolder, DamagedListFilesNameTheFileAndLine)
{
    // Each file is damaged in its own way: a heading with twenty classes, a second broker line
    // with two fields instead of six, and a class line with three fields instead of two.
    dir.write("RepGroup.dat", "A,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20\r\n");
    dir.write("brokers.dat", "J Smith,0299990000,,,,AB12\r\nshort,line\r\n");
    dir.write("IndClass.dat", "060,Mining,extra\r\n");
    std::vector<GroupRow> g;
    std::vector<BrokerDetails> b;
    std::vector<IndClassLine> c;
    const FileError eg = ReadReportGroups(sys(), g);
    const FileError eb = ReadBrokers(sys(), b);
    const FileError ec = ReadIndClasses(sys(), c);
    for (const FileError* e : {&eg, &eb, &ec})
        EXPECT_EQ(e->number, FileErr::BadFileFormat);
    // Lines are counted from 1, so the number matches what a text editor shows.
    EXPECT_TRUE(eg.description.contains("RepGroup.dat, line 1"));
    EXPECT_TRUE(eb.description.contains("brokers.dat, line 2"));
    EXPECT_TRUE(ec.description.contains("IndClass.dat, line 1"));
    EXPECT_TRUE(b.empty());
    // A folder whose name holds "%2" once had the line number put in its place.
    EXPECT_EQ(BadListLine("/data/a%2b%3/brokers.dat", 2, "a broker").description,
              "/data/a%2b%3/brokers.dat, line 2, is not a broker");
}

// ---- brokers

TEST_F(ListFolder, BrokersListSavedWithBackup)
{
    dir.write("brokers.dat", "Old,1,,,,OLD\r\n");
    // Of the four rows two are written. The "no brokers" placeholder and the blank row are left
    // out, while a row with only a code is kept. Codes are stored in upper case.
    const std::vector<BrokerDetails> rows = {
        {"", "", "", "", "", NoBrokersOnFile},
        {"J Smith", "0299990000", "", "", "", "ab12"},
        {"", "", "", "", "", ""},
        {"", "", "", "", "", "zz9"},
    };
    ASSERT_FALSE(SaveBrokersList(sys(), rows));
    EXPECT_EQ(dir.read("brokers.dat"), "J Smith,0299990000,,,,AB12\r\n,,,,,ZZ9\r\n");
    // The backup holds the file as it was before this save.
    EXPECT_EQ(dir.read("brokers.bak"), "Old,1,,,,OLD\r\n");

    // The comma in the name would shift the fields that follow, so the save is refused and the
    // file stays as it was.
    EXPECT_TRUE(SaveBrokersList(sys(), {{"Smith, J", "", "", "", "", "AB12"}}));
    EXPECT_EQ(dir.read("brokers.dat"), "J Smith,0299990000,,,,AB12\r\n,,,,,ZZ9\r\n");
}

TEST_F(ListFolder, BrokerDetailsReplaceTheFirstOfTheirCode)
{
    dir.write("brokers.dat", "A,1,,,,ab12\r\nB,2,,,,CD\r\nC,3,,,,AB12\r\n");
    // Ab12 matches ab12 and AB12 whatever the case. The first match is replaced in its place, the
    // later one is removed, and the code is stored as typed, unlike in the list save.
    ASSERT_FALSE(SaveBrokerDetails(sys(), {"New", "9", "Co", "St", "City", "Ab12"}));
    EXPECT_EQ(dir.read("brokers.dat"), "New,9,Co,St,City,Ab12\r\nB,2,,,,CD\r\n");
    // EF is not on file yet, so the broker goes to the end.
    ASSERT_FALSE(SaveBrokerDetails(sys(), {"D", "4", "", "", "", "EF"}));
    EXPECT_EQ(dir.read("brokers.dat"), "New,9,Co,St,City,Ab12\r\nB,2,,,,CD\r\nD,4,,,,EF\r\n");

    std::vector<BrokerDetails> all;
    ASSERT_FALSE(ReadBrokers(sys(), all));
    // The search ignores case and surrounding blanks. The assertion also guards the dereference
    // that follows.
    ASSERT_TRUE(FindBroker(all, " ab12 "));
    EXPECT_EQ(FindBroker(all, "ab12")->advisor, "New");
    EXPECT_FALSE(FindBroker(all, "XX"));

    // A broker needs a code, as it is the key by which a later save finds the record.
    EXPECT_TRUE(SaveBrokerDetails(sys(), {"D", "", "", "", "", " "}));
    EXPECT_TRUE(SaveBrokerDetails(sys(), {"D, E", "", "", "", "", "EF"}));
    EXPECT_EQ(dir.read("brokers.dat"), "New,9,Co,St,City,Ab12\r\nB,2,,,,CD\r\nD,4,,,,EF\r\n");
}

// ---- holder identification numbers

TEST_F(ListFolder, HinRowsKeepTheirNumbers)
{
    const QString path = dir.file("HIN3.dat");
    // A row's position is its number, so the blank row 2 is written as a lone comma to keep X003
    // in third place. Blank rows after the last used one are not written.
    HinRows rows{};
    rows[0] = {"X001", "AB12"};
    rows[2] = {"X003", "CD"};
    ASSERT_FALSE(WriteHinFile(path, rows));
    EXPECT_EQ(dir.read("HIN3.dat"), "X001,AB12\r\n,\r\nX003,CD\r\n");
    HinRows back;
    int lines = 0;
    ASSERT_FALSE(ReadHinFile(path, back, lines));
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(back[0].hin, "X001");
    EXPECT_TRUE(back[1].isBlank());
    EXPECT_EQ(back[2].broker, "CD");

    // Only the first six lines are read. The bad eighth line does no harm here, though within the
    // first six a wrong number of fields is an error, as the next step shows.
    dir.write("HIN3.dat", "1,a\r\n2,b\r\n3,c\r\n4,d\r\n5,e\r\n6,f\r\n7,g\r\nbad\r\n");
    ASSERT_FALSE(ReadHinFile(path, back, lines));
    EXPECT_EQ(lines, 6);
    EXPECT_EQ(back[5].broker, "f");

    dir.write("HIN3.dat", "X001,AB12,more\r\n");
    const FileError e = ReadHinFile(path, back, lines);
    EXPECT_EQ(e.number, FileErr::BadFileFormat);
    EXPECT_TRUE(e.description.contains("HIN3.dat, line 1"));

    // The comma sits inside a field, so the line would be read back with three fields and refused.
    rows[1] = {"X,2", ""};
    EXPECT_TRUE(WriteHinFile(path, rows));
}

// ---- holder reference numbers

TEST_F(ListFolder, SrnSortedAndSavedAsRecords)
{
    const QString path = dir.file("DORI7.SRN");
    std::vector<SrnRow> rows = {{"", ""}, {"ZZZ", "1"}, {"AAA", "2"}};
    // Sorting also drops the row with no code and no number, which leaves two.
    SortSrnRows(rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].code, "AAA");
    EXPECT_EQ(rows[1].srn, "1");
    // Carries the number of file records that the list knows of from one load or save to the next.
    qint64 loaded = 0;
    ASSERT_FALSE(SaveSrnList(path, rows, loaded));
    const QByteArray bytes = dir.read("DORI7.SRN");
    // Two records of 48 bytes: the code takes bytes 0 to 5, the number 13 bytes from 6, and the
    // second record starts at 48. Short values are filled up with blanks.
    ASSERT_EQ(bytes.size(), 96);
    EXPECT_EQ(bytes.left(6), "AAA   ");
    EXPECT_EQ(bytes.mid(6, 13), "2            ");
    EXPECT_EQ(bytes.mid(48, 6), "ZZZ   ");
    EXPECT_EQ(loaded, 2);

    // Cut to the field widths; upper case code.
    rows = {{"abcdefgh", "I1234567890123456"}};
    // loaded is 2 from the save before, so both old records count as known and are replaced by
    // this single row, not kept as additions.
    ASSERT_FALSE(SaveSrnList(path, rows, loaded));
    std::vector<SrnRow> back;
    ASSERT_FALSE(LoadSrnList(path, back, loaded));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].code, "ABCDEF");
    // The 17 characters typed are cut to the first 13.
    EXPECT_EQ(back[0].srn, "I123456789012");
}

TEST_F(ListFolder, SrnSaveKeepsRecordsTheEntryWindowAdded)
{
    const QString path = dir.file("DORI7.SRN");
    qint64 loaded = 0;
    std::vector<SrnRow> rows = {{"BHP", "I001"}};
    ASSERT_FALSE(SaveSrnList(path, rows, loaded));
    // The list now knows of one record, so loaded is 1.
    ASSERT_FALSE(LoadSrnList(path, rows, loaded));
    // The entry window appends while the list is open.
    SrnRecord added;
    added.Code = "NAB";
    added.SrnNo = "I002";
    ASSERT_FALSE(RecordFile<SrnRecord>(path).append(added));
    rows[0].srn = "I009";
    // The file has two records but loaded says 1, so the second was added by someone else: it is
    // kept and joined to the rows, while BHP takes the list's new number.
    ASSERT_FALSE(SaveSrnList(path, rows, loaded));
    EXPECT_EQ(rows.size(), 2u);  // the list shows the added record now
    // The first save must have moved loaded on to 2. Were it still 1, NAB would be taken for a new
    // addition again and doubled.
    ASSERT_FALSE(SaveSrnList(path, rows, loaded));  // saved twice: still once
    std::vector<SrnRow> back;
    ASSERT_FALSE(LoadSrnList(path, back, loaded));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].srn, "I009");
    EXPECT_EQ(back[1].code, "NAB");

    std::optional<SrnMatch> m;
    // A failed read comes back as the error, a code not found as an empty match, so both are
    // checked. The code is trimmed and matched in either case.
    ASSERT_FALSE(FindSrnRecord(path, " nab", m));
    ASSERT_TRUE(m);
    // Record numbers count from 1, so the second record is 2.
    EXPECT_EQ(m->recNo, 2);
}

TEST_F(ListFolder, SrnFileOfPartRecordsRefused)
{
    // 50 bytes are one record of 48 and two bytes over, so the file is refused and no rows are
    // given out.
    dir.write("DORI7.SRN", QByteArray(50, ' '));
    std::vector<SrnRow> rows;
    qint64 loaded = 0;
    const FileError e = LoadSrnList(dir.file("DORI7.SRN"), rows, loaded);
    EXPECT_EQ(e.number, FileErr::BadFileFormat);
    EXPECT_TRUE(e.description.contains("DORI7.SRN"));
    EXPECT_TRUE(rows.empty());
    // A missing file is created empty.
    ASSERT_FALSE(LoadSrnList(dir.file("DORI8.SRN"), rows, loaded));
    EXPECT_TRUE(QFile::exists(dir.file("DORI8.SRN")));
}
