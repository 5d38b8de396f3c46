/*
 * Checks how industry classes are read from IndClass.dat, a text file with an id, a comma and a
 * name on each line. The file tests write their own lines to the system folder and read them back
 * as one name, as parsed classes or as plain lines. A name lookup answers unknown both for an
 * absent class and for a damaged file; only the error tells the two apart.
 */
#include "reflists/IndClasses.h"
#include "support/CodeListFixture.h"

using namespace vemo;

class IndClasses : public CodeListFixture {};

TEST_F(IndClasses, NameOfAClass)
{
    writeClasses({"010,Gold", "060,Mining", "070,", ",No id", " 080 , \"Oil, Gas\" ", "060,Second Mining"});
    const QString sysPath = app.settings.SysPath;
    struct Case {
        const char* id;
        const char* name;
    } cases[] = {
        {"060", "Mining"},   // the first line of an id
        {"60", "Mining"},    // fewer than three digits: looked up with three
        {" 060 ", "Mining"},
        {"999", "unknown"},
        {"070", "unknown"},  // a blank name
        {"", "No id"},       // an empty id finds the line with an empty id
        {"80", "Oil, Gas"},  // blanks dropped, quotes removed
        {"1234", "unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetIndustryClassName(sysPath, c.id), c.name) << c.id;
}

TEST_F(IndClasses, MissingAndDamagedFiles)
{
    const QString sysPath = app.settings.SysPath;
    FileError err;
    EXPECT_EQ(GetIndustryClassName(sysPath, "060", &err), "unknown");
    EXPECT_FALSE(err);

    writeClasses({"010,Gold", "020,Coal,Extra", "060,Mining"});
    EXPECT_EQ(GetIndustryClassName(sysPath, "010", &err), "Gold");  // found before the damage
    EXPECT_FALSE(err);
    EXPECT_EQ(GetIndustryClassName(sysPath, "060", &err), "unknown");
    EXPECT_EQ(err.number, FileErr::BadFileFormat);
    EXPECT_TRUE(err.description.contains("IndClass.dat, line 2")) << err.description.toStdString();

    std::vector<IndClassLine> lines;
    writeClasses({"010,Gold", "\"020,Coal"});  // an unclosed quote
    EXPECT_EQ(ReadIndClasses(sysPath, lines).number, FileErr::BadFileFormat);
    // The good first line is not handed out either: a damaged file gives no classes.
    EXPECT_TRUE(lines.empty());
    writeClasses({"010"});  // no name field
    EXPECT_EQ(ReadIndClasses(sysPath, lines).number, FileErr::BadFileFormat);
}

TEST_F(IndClasses, LinesForThePickListStandAsTheyAre)
{
    // The empty line is skipped by both readers, but only ReadIndClasses trims the fields.
    writeClasses({"010,Gold", "", " 060 , Mining "});
    QStringList lines;
    EXPECT_FALSE(ReadIndClassLines(app.settings.SysPath, lines));
    EXPECT_EQ(lines, (QStringList{"010,Gold", " 060 , Mining "}));
    std::vector<IndClassLine> classes;
    EXPECT_FALSE(ReadIndClasses(app.settings.SysPath, classes));
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[1].id, "060");
    EXPECT_EQ(classes[1].name, "Mining");
}

TEST(ClassIdKey, PadsShortWholeNumbers)
{
    // Only numbers shorter than three digits are padded; other text is trimmed and put in
    // capitals.
    EXPECT_EQ(ClassIdKey("7"), "007");
    EXPECT_EQ(ClassIdKey(" 60 "), "060");
    EXPECT_EQ(ClassIdKey("1234"), "1234");
    EXPECT_EQ(ClassIdKey("ab"), "AB");
    EXPECT_EQ(ClassIdKey(""), "");
}
