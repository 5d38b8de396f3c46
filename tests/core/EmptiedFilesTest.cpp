// The program's record of the files it emptied on purpose, and the second name a file taken out
// of a folder of the program's keeps.
#include "core/CommitJournal.h"
#include "core/EmptiedFiles.h"
#include "core/FileIO.h"
#include "support/IoFaults.h"
#include "support/TempDir.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <functional>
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

// Only the clearance and the backup noted the files they emptied: every other writer (a list
// saved with every row deleted, a sort, a combination) left an empty file that a backup took for
// damage. Each whole-file writer of the file layer notes an empty file it puts where one held
// data, or where one the program emptied stood, and a file that holds data again loses its note;
// an empty file made where none stood, or written over one that another hand emptied, stays
// unknown. A copy is known only where its source is.
TEST(EmptiedFiles, EveryWholeFileWriterNotesTheFileItEmpties)
{
    using Write = std::function<FileError(const QString& path, const QByteArray& data)>;
    const struct {
        const char* what;
        Write write;
    } writers[] = {
        {"writeAtomic", [](const QString& p, const QByteArray& d) { return files::writeAtomic(p, d); }},
        {"AtomicFile",
         [](const QString& p, const QByteArray& d) {
             files::AtomicFile f(p);
             if (FileError e = f.open())
                 return e;
             f.write(d.constData(), d.size());
             return f.commit();
         }},
        {"commitTemp",
         [](const QString& p, const QByteArray& d) {
             FileError e;
             const QString tmp = files::makeTemp(p, &e);
             if (e)
                 return e;
             QFile f(tmp);
             f.open(QIODevice::WriteOnly);
             f.write(d);
             f.close();
             return files::commitTemp(tmp, p);
         }},
        {"rename of a finished file",
         [](const QString& p, const QByteArray& d) {
             const QString tmp = p + ".new";
             if (FileError e = files::writeAtomic(tmp, d))
                 return e;
             return files::rename(tmp, p);
         }},
        {"a change of several files",
         [](const QString& p, const QByteArray& d) {
             files::StagedFiles staged(QFileInfo(p).absolutePath());
             if (FileError e = staged.stage(p, d))
                 return e;
             if (FileError e = staged.stage(QFileInfo(p).absolutePath() + "/DORI1.EQY", d + "e"))
                 return e;
             return staged.commit();
         }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.what);
        TestFolder t, synced;
        auto noted = [&t](const char* name) {
            return t.read(files::EmptiedRecordName).contains(QByteArray(" ") + name + "\n");
        };
        t.write("DORI1.DIV", "data");
        ASSERT_FALSE(w.write(t.file("DORI1.DIV"), ""));
        EXPECT_TRUE(known(t, "DORI1.DIV"));
        ASSERT_FALSE(w.write(t.file("DORI1.DIV"), ""));  // written empty again: still the program's
        EXPECT_TRUE(known(t, "DORI1.DIV"));
        ASSERT_FALSE(w.write(t.file("DORI1.DIV"), "data"));
        EXPECT_FALSE(noted("DORI1.DIV"));  // holds data again: its note is gone

        t.write("DORI2.DIV", "");  // emptied by another hand
        ASSERT_FALSE(w.write(t.file("DORI2.DIV"), ""));
        EXPECT_FALSE(known(t, "DORI2.DIV"));
        ASSERT_FALSE(w.write(t.file("DORI3.DIV"), ""));  // made where none stood
        EXPECT_FALSE(known(t, "DORI3.DIV"));

        // Through the user's link: noted by the link's name, beside it.
        synced.write("DORI4.DIV", "data");
        ASSERT_TRUE(QFile::link(synced.file("DORI4.DIV"), t.file("DORI4.DIV")));
        ASSERT_FALSE(w.write(t.file("DORI4.DIV"), ""));
        EXPECT_TRUE(QFileInfo(t.file("DORI4.DIV")).isSymLink());
        EXPECT_TRUE(known(t, "DORI4.DIV"));
        EXPECT_FALSE(QFileInfo::exists(synced.file(files::EmptiedRecordName)));
    }

    // A copy over a file that holds data is known as its source is; so is a staged one.
    TestFolder from, to;
    from.write("DORI1.DIV", "");
    from.write("DORI2.DIV", "");
    ASSERT_TRUE(files::NoteEmptied({from.file("DORI1.DIV")}));  // DORI2.DIV: cut short by another hand
    for (const char* name : {"DORI1.DIV", "DORI2.DIV", "DORI3.DIV", "DORI4.DIV"})
        to.write(name, "data");
    ASSERT_FALSE(files::copy(from.file("DORI1.DIV"), to.file("DORI1.DIV"), files::AtLink::Replace));
    ASSERT_FALSE(files::copy(from.file("DORI2.DIV"), to.file("DORI2.DIV"), files::AtLink::Replace));
    files::StagedFiles staged(to.path());
    ASSERT_FALSE(staged.stage(to.file("DORI3.DIV"), "", files::AtLink::Replace, from.file("dori1.div")));
    ASSERT_FALSE(staged.stage(to.file("DORI4.DIV"), "", files::AtLink::Replace, from.file("DORI2.DIV")));
    ASSERT_FALSE(staged.commit());
    EXPECT_TRUE(known(to, "DORI1.DIV"));
    EXPECT_FALSE(known(to, "DORI2.DIV"));
    EXPECT_TRUE(known(to, "DORI3.DIV"));
    EXPECT_FALSE(known(to, "DORI4.DIV"));

    // A write in place that fills a noted empty file takes its note away.
    to.write("DORI5.DIV", "data");
    ASSERT_FALSE(files::writeAtomic(to.file("DORI5.DIV"), ""));
    ASSERT_TRUE(known(to, "DORI5.DIV"));
    ASSERT_FALSE(files::append(to.file("DORI5.DIV"), "more"));
    EXPECT_FALSE(to.read(files::EmptiedRecordName).contains(" DORI5.DIV\n"));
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
