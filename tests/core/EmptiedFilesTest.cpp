// The program's record of the files it emptied on purpose, and the second name a file taken out
// of a folder of the program's keeps.
#include "core/EmptiedFiles.h"
#include "core/FileIO.h"
#include "support/IoFaults.h"
#include "support/TempDir.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vemo;

namespace {

bool known(const TestFolder& t, const QString& name)
{
    const std::optional<files::FileIdentity> id = files::IdentityOf(t.file(name));
    return id && files::EmptiedFiles(t.path()).emptiedByProgram(name, *id);
}

} // namespace

// A file the program emptied is known for it while it stands as the program left it: written
// again by another hand (empty or not, in place or renamed over it), or its record torn, it is not.
TEST(EmptiedFiles, AFileIsKnownEmptiedOnlyAsTheProgramLeftIt)
{
    TestFolder t;
    TestFolder synced;
    t.write("DORI1.DIV", "");
    t.write("DORI2.DIV", "");
    t.write("DORI3.EQY", "x");
    synced.write("DORI4.DIV", "");
    ASSERT_TRUE(QFile::link(synced.file("DORI4.DIV"), t.file("DORI4.DIV")));
    EXPECT_FALSE(known(t, "DORI1.DIV"));  // no record yet
    ASSERT_TRUE(files::NoteEmptied({t.file("DORI1.DIV"), t.file("DORI2.DIV"), t.file("DORI3.EQY"), t.file("DORI4.DIV")}));
    EXPECT_TRUE(known(t, "DORI1.DIV"));
    // Found in any letter case, as the program reads it.
    EXPECT_TRUE(files::EmptiedFiles(t.path()).emptiedByProgram("dori1.div", *files::IdentityOf(t.file("DORI1.DIV"))));
    EXPECT_TRUE(known(t, "DORI4.DIV"));  // through the user's link
    EXPECT_FALSE(known(t, "DORI3.EQY"));  // not empty: not noted
    EXPECT_FALSE(QFileInfo::exists(synced.file(files::EmptiedRecordName)));

    // Emptied again by another hand: a later time of change, or another file renamed over it.
    struct timespec later[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(t.file("DORI1.DIV")).constData(), later, 0), 0);
    EXPECT_FALSE(known(t, "DORI1.DIV"));
    t.write("other", "");
    ASSERT_EQ(::rename(QFile::encodeName(t.file("other")).constData(), QFile::encodeName(t.file("DORI2.DIV")).constData()), 0);
    EXPECT_FALSE(known(t, "DORI2.DIV"));

    // A later note keeps only what still stands as noted; a file that holds data loses its note.
    ASSERT_TRUE(files::NoteEmptied({t.file("DORI2.DIV")}));
    EXPECT_TRUE(known(t, "DORI2.DIV"));
    EXPECT_FALSE(known(t, "DORI1.DIV"));
    EXPECT_TRUE(known(t, "DORI4.DIV"));
    t.write("DORI2.DIV", QByteArray(160, 'd'));
    t.write("DORI2.DIV", "");  // in place, by another hand
    EXPECT_FALSE(known(t, "DORI2.DIV"));

    // A torn record, or one that is no record of ours, knows no file.
    const QByteArray record = t.read(files::EmptiedRecordName);
    ASSERT_FALSE(record.isEmpty());
    for (const QByteArray& bad : {record.chopped(1), QByteArray("VEMO-EMPTIED 1\n1 2\n"), QByteArray("something else\n")}) {
        t.write(files::EmptiedRecordName, bad);
        EXPECT_FALSE(known(t, "DORI4.DIV")) << bad.toStdString();
    }
    t.write(files::EmptiedRecordName, record);
    EXPECT_TRUE(known(t, "DORI4.DIV"));
}

// What a copy takes out of a folder of the program's keeps a second name in a folder of its own
// first: the same storage, a link as a link to what it named; never over a name that stands, and
// a failure at any step leaves no second name.
TEST(FileIO, AFileKeptApartKeepsItsStorageUnderASecondName)
{
    TestFolder t;
    t.write("bank3.b1", "older");
    t.write("elsewhere", "kept");
    ASSERT_TRUE(QFile::link("elsewhere", t.file("dori2.eqy")));  // relative, from its own folder
    const QString kept = t.file("vemo-set-aside-1");
    ASSERT_FALSE(files::keepApart(t.file("bank3.b1"), kept));
    ASSERT_FALSE(files::keepApart(t.file("dori2.eqy"), kept));
    struct stat a {}, b {};
    ASSERT_EQ(::stat(QFile::encodeName(t.file("bank3.b1")).constData(), &a), 0);
    ASSERT_EQ(::stat(QFile::encodeName(kept + "/bank3.b1").constData(), &b), 0);
    EXPECT_EQ(a.st_ino, b.st_ino);
    EXPECT_EQ(QFileInfo(kept + "/dori2.eqy").symLinkTarget(), t.file("elsewhere"));
    // Removing the first name leaves the content under the second.
    ASSERT_TRUE(QFile::remove(t.file("bank3.b1")));
    EXPECT_EQ(t.read("vemo-set-aside-1/bank3.b1"), "older");
    // Never over a name that stands.
    t.write("bank3.b1", "newer");
    EXPECT_TRUE(files::keepApart(t.file("bank3.b1"), kept));
    EXPECT_EQ(t.read("vemo-set-aside-1/bank3.b1"), "older");

    const QStringList steps = IoSteps::recorded([&] { (void)files::keepApart(t.file("bank3.b1"), t.file("fresh")); });
    EXPECT_EQ(steps, QStringList({"make folder", "sync folder", "set aside", "sync folder"}));
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(IoSteps::name(n));
        QDir(t.file("fresh")).removeRecursively();
        IoSteps fail(n);
        EXPECT_TRUE(files::keepApart(t.file("bank3.b1"), t.file("fresh")));
        EXPECT_FALSE(QFileInfo::exists(t.file("fresh/bank3.b1")));
    }
}
