// Names of one folder found in any letter case: the name as written first, the folder read at
// most once for a command that holds its index, and that reading kept true by the layer's own
// writes.
#include "core/CommitJournal.h"
#include "core/FileHelpers.h"
#include "core/FileIO.h"
#include "core/FolderIndex.h"
#include "support/FolderReadings.h"
#include "support/TempDir.h"
#include <gtest/gtest.h>

using namespace vemo;
using vemo::testing::FolderReadings;

TEST(FolderNames, TheNameAsWrittenFirstThenCapitalsFirstWhateverTheOrderListed)
{
    for (const QStringList& listed : {QStringList{"dori1.eqy", "Dori1.Eqy", "DORI1.EQY", "PFHEAD.JUV"},
                                      QStringList{"PFHEAD.JUV", "DORI1.EQY", "Dori1.Eqy", "dori1.eqy"}}) {
        files::FolderNames names("/data", listed);
        EXPECT_EQ(names.name("dori1.eqy"), "dori1.eqy");  // as written
        EXPECT_EQ(names.name("Dori1.EQY"), "DORI1.EQY");  // none as written: capitals first
        EXPECT_EQ(names.matching("Dori1.Eqy"), (QStringList{"Dori1.Eqy", "DORI1.EQY", "dori1.eqy"}));
        EXPECT_EQ(names.find("pfhead.juv"), "/data/PFHEAD.JUV");
        EXPECT_EQ(names.name("DORI2.EQY"), "");
        names.remove("DORI1.EQY");
        EXPECT_EQ(names.name("DORI1.EQY"), "Dori1.Eqy");
        names.add("DORI2.eqy");
        EXPECT_EQ(names.find("dori2.EQY"), "/data/DORI2.eqy");
    }
}

// The look-ups of one file: a name that stands as written reads no folder; one that does not
// reads its folder once, the same file then found as resolve finds it.
TEST(FolderIndex, ANameAsWrittenReadsNoFolderAndAnyOtherReadsItOnce)
{
    TestFolder t;
    t.write("DORI1.EQY", "x");
    FolderReadings readings;
    EXPECT_TRUE(FileExists(t.file("DORI1.EQY")));
    EXPECT_TRUE(FileHasData(t.file("DORI1.EQY")));
    EXPECT_EQ(files::resolve(t.file("DORI1.EQY")), t.file("DORI1.EQY"));
    EXPECT_EQ(readings.count(), 0);
    EXPECT_EQ(FindFile(t.file("dori1.eqy")), t.file("DORI1.EQY"));
    EXPECT_EQ(readings.of(t.path()), 1);
    EXPECT_FALSE(FileExists(t.file("DORI2.EQY")));
    EXPECT_EQ(readings.of(t.path()), 2);  // alone, each look-up reads again
}

// FileHasData looked at the first of the names that differ only in case (DORI1.EQY, which
// holds data), while the copy that followed read the name as written (dori1.eqy, empty): a
// backup copied an empty file it had found to hold data.
TEST(FolderIndex, FileHasDataLookedAtAnotherFileThanTheOneRead)
{
    TestFolder t;
    t.write("DORI1.EQY", "data");
    t.write("dori1.eqy", "");
    EXPECT_FALSE(FileHasData(t.file("dori1.eqy")));
    EXPECT_EQ(files::resolve(t.file("dori1.eqy")), t.file("dori1.eqy"));
    EXPECT_TRUE(FileHasData(t.file("DORI1.EQY")));
    t.write("Dori1.Eqy", "");
    EXPECT_TRUE(FileHasData(t.file("dori1.EQY")));  // none as written: DORI1.EQY, as resolve takes
    EXPECT_EQ(files::resolve(t.file("dori1.EQY")), t.file("DORI1.EQY"));
    EXPECT_EQ(MatchFiles(t.file("dori1.eqy")),
              (QStringList{t.file("dori1.eqy"), t.file("DORI1.EQY"), t.file("Dori1.Eqy")}));
}

// While a command holds the folder's index, every look-up of the layer in that folder, however
// many and in whatever case, is answered from one reading; the index held a second time shares it.
TEST(FolderIndex, ACommandsLookUpsReadTheFolderOnceWhateverTheirCount)
{
    TestFolder t;
    QDir(t.path()).mkdir("sub");
    for (int i = 1; i <= 300; ++i)
        t.write(QStringLiteral("bank1.b%1").arg(i), "x");
    FolderReadings readings;
    {
        files::FolderIndex index(t.path() + "/");
        files::FolderIndex again(t.path());
        for (int i = 1; i <= 600; ++i) {
            const QString name = QStringLiteral("Bank1.b%1").arg(i);
            EXPECT_EQ(FileExists(t.file(name)), i <= 300);
            EXPECT_EQ(files::exists(t.file(name)), i <= 300);
            EXPECT_EQ(files::resolve(t.file(name)), t.file(i <= 300 ? name.toLower() : name));
            EXPECT_EQ(again.hasData(name), i <= 300);
        }
        EXPECT_EQ(index.match("BANK1.B1?").size(), 10);
        EXPECT_EQ(index.path("SUB"), t.file("sub"));
        EXPECT_EQ(index.file("SUB"), "");  // a folder is no file
    }
    EXPECT_EQ(readings.of(t.path()), 1);
    EXPECT_FALSE(FileExists(t.file("Bank1.b301")));
    EXPECT_EQ(readings.of(t.path()), 2);  // the index is gone
}

// What the command itself writes, renames or removes in the folder while it holds the index
// is found as it then stands, without a second reading.
TEST(FolderIndex, TheLayersOwnWritesKeepTheReadingTrue)
{
    TestFolder t;
    t.write("A.DAT", "a");
    t.write("B.DAT", "b");
    FolderReadings readings;
    files::FolderIndex index(t.path());
    EXPECT_EQ(index.file("new.dat"), "");  // read now
    ASSERT_TRUE(files::writeAtomic(t.file("new.dat"), "n").ok());
    ASSERT_TRUE(files::rename(t.file("a.dat"), t.file("Moved.dat")).ok());
    ASSERT_TRUE(files::remove(t.file("b.dat")).ok());
    ASSERT_TRUE(files::append(t.file("log.txt"), "l").ok());
    {
        files::StagedFiles staged(t.path());
        ASSERT_TRUE(staged.stage(t.file("staged.dat"), "s").ok());
        ASSERT_TRUE(staged.stageRemoval(t.file("MOVED.DAT")).ok());
        ASSERT_TRUE(staged.commit().ok());
    }
    EXPECT_EQ(index.file("NEW.DAT"), t.file("new.dat"));
    EXPECT_EQ(index.file("LOG.TXT"), t.file("log.txt"));
    EXPECT_EQ(index.file("STAGED.DAT"), t.file("staged.dat"));
    EXPECT_EQ(index.file("moved.dat"), "");
    EXPECT_EQ(index.file("A.dat"), "");
    EXPECT_EQ(index.file("b.dat"), "");
    EXPECT_EQ(files::resolve(t.file("NEW.DAT")), t.file("new.dat"));
    EXPECT_EQ(readings.of(t.path()), 1);
}
