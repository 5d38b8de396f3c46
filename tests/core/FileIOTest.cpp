#include "core/FileIO.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"
#include <gtest/gtest.h>

using namespace vemo;

TEST(FileIO, ResolvesNamesWithoutRegardToCase)
{
    TestFolder t;
    t.write("MisCodes.DAT", "abc");
    EXPECT_EQ(files::resolve(t.file("miscodes.dat")), t.file("MisCodes.DAT"));
    EXPECT_TRUE(files::exists(t.file("MISCODES.dat")));
    EXPECT_FALSE(files::exists(t.file("other.dat")));
    EXPECT_EQ(files::resolve(t.file("none/x.dat")), t.file("none/x.dat"));
}

TEST(FileIO, AtomicRewriteReplacesTheFileAndLeavesNoTemporary)
{
    TestFolder t;
    t.write("DORI1.EQY", "old");
    ASSERT_TRUE(files::writeAtomic(t.file("dori1.eqy"), "new contents").ok());
    EXPECT_EQ(t.read("DORI1.EQY"), "new contents");
    EXPECT_EQ(QDir(t.path()).entryList(QDir::Files).size(), 1);
}

TEST(FileIO, FailedRewriteKeepsTheOldFile)
{
    TestFolder t;
    t.write("a.dat", "old");
    FileError e;
    {
        FileSizeLimit limit(4);  // the new contents cannot be written whole
        e = files::writeAtomic(t.file("a.dat"), "new and longer contents");
    }
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(t.read("a.dat"), "old");
    EXPECT_EQ(QDir(t.path()).entryList(QDir::Files), QStringList{"a.dat"});
}

TEST(FileIO, MissingFileReportsFileNotFound)
{
    TestFolder t;
    FileError e;
    files::readAll(t.file("nope.dat"), &e);
    EXPECT_EQ(e.number, FileErr::FileNotFound);
    files::readAll(t.file("nofolder/nope.dat"), &e);
    EXPECT_EQ(e.number, FileErr::PathNotFound);
}
