#include "core/CommitJournal.h"
#include "core/FileHelpers.h"
#include "core/FileIO.h"
#include "support/FileSizeLimit.h"
#include "support/IoFaults.h"
#include "support/LinkKinds.h"
#include "support/PipeInPlace.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include <QFileInfo>
#include <QMap>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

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

// A pipe in a file's place held a read for ever, waiting for a writer; a folder there failed as
// an unexplained open. Neither is opened: each is refused, naming it, and a file read through a
// link is read as before.
TEST(FileIO, AReadRefusesWhatIsNotAFileWithoutWaitingOnIt)
{
    TestFolder t;
    const QString pipe = t.file("prices.txt");
    const PipeInPlace fifo(pipe);
    ASSERT_TRUE(fifo.made());
    QDir().mkpath(t.file("folder.txt"));
    for (const QString& path : {pipe, t.file("folder.txt")}) {
        FileError e;
        EXPECT_TRUE(files::readAll(path, &e).isEmpty());
        EXPECT_EQ(e.number, FileErr::NotAFile) << path.toStdString();
        EXPECT_EQ(e.description, "Not a file: " + QDir::toNativeSeparators(path));
    }
    EXPECT_FALSE(fifo.waited()) << "the read waited on the pipe";
    t.write("real.txt", "abc");
    ASSERT_TRUE(QFile::link(t.file("real.txt"), t.file("link.txt")));
    FileError e;
    EXPECT_EQ(files::readAll(t.file("LINK.txt"), &e), "abc");
    EXPECT_TRUE(e.ok());
}

namespace {
QStringList allFiles(const TestFolder& t)
{
    return QDir(t.path()).entryList(QDir::Files | QDir::Hidden);
}
} // namespace

TEST(FileIO, EachFailedStepOfARewriteKeepsTheOldFileOrTheWholeNewOneAndIsReported)
{
    TestFolder t;
    const QByteArray next = "new contents";
    t.write("DORI1.EQY", "old");
    int count = 0;
    {
        IoSteps all;
        ASSERT_TRUE(files::writeAtomic(t.file("DORI1.EQY"), next).ok());
        count = int(all.steps.size());
        EXPECT_EQ(all.steps, (QStringList{"open", "write", "sync", "close", "rename", "sync folder"}));
    }
    for (int n = 1; n <= count; ++n) {
        t.write("DORI1.EQY", "old");
        FileError e;
        IoSteps fail(n);
        e = files::writeAtomic(t.file("DORI1.EQY"), next);
        const std::string step = IoSteps::name(n);
        EXPECT_EQ(e.number, FileErr::DiskFull) << step;
        const QByteArray now = t.read("DORI1.EQY");
        // Only the folder flush comes after the new file is in place.
        EXPECT_EQ(now, step == "sync folder" ? next : QByteArray("old")) << step;
        EXPECT_EQ(allFiles(t), QStringList{"DORI1.EQY"}) << step;  // no temporary left
    }
}

TEST(FileIO, FlushAndCloseErrorsAreNotReportedAsASave)
{
    const struct {
        const char* step;
        int err;
        int number;
    } cases[] = {
        {"sync", EIO, FileErr::DeviceIO},
        {"close", EIO, FileErr::DeviceIO},
        {"close", EDQUOT, FileErr::DiskFull},  // a network file system reports quota at close
        {"sync folder", EIO, FileErr::DeviceIO},
    };
    for (const auto& c : cases) {
        TestFolder t;
        t.write("a.dat", "old");
        int at = 0;
        {
            IoSteps probe;
            files::writeAtomic(t.file("a.dat"), "new");
            at = int(IoSteps::steps.indexOf(c.step)) + 1;
        }
        ASSERT_GT(at, 0);
        IoSteps fail(at, c.err);
        const FileError e = files::writeAtomic(t.file("a.dat"), "new");
        EXPECT_EQ(e.number, c.number) << c.step;
        EXPECT_TRUE(e.description.contains(QDir::toNativeSeparators(t.file("a.dat")))) << c.step;
    }
}

TEST(FileIO, RenameFlushesTheFolderAfterwards)
{
    TestFolder t;
    t.write("PFHead.TMP", "new");
    IoSteps steps;
    ASSERT_TRUE(files::rename(t.file("PFHead.TMP"), t.file("PFHead.DAT")).ok());
    EXPECT_EQ(steps.steps, (QStringList{"rename", "sync folder"}));
    EXPECT_EQ(t.read("PFHead.DAT"), "new");
}

TEST(FileIO, ARewriteKeepsThePermissionsOfTheFileItReplaces)
{
    TestFolder t;
    t.write("vemo.ini", "old");
    QFile::setPermissions(t.file("vemo.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(files::writeAtomic(t.file("vemo.ini"), "new").ok());
    EXPECT_EQ(QFile::permissions(t.file("vemo.ini")),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
}

TEST(FileIO, AFullDiskAShortWriteAndTheFileSizeLimitAreDiskFull)
{
    TestFolder t;
    FileError e;
    {
        FileSizeLimit limit(4);  // the first write is cut short, the next refused
        e = files::writeAtomic(t.file("a.dat"), "more than four bytes");
    }
    EXPECT_EQ(e.number, FileErr::DiskFull);
    EXPECT_EQ(files::errorForErrno(ENOSPC, t.file("a.dat"), "write").number, FileErr::DiskFull);
    EXPECT_EQ(files::shortWrite(t.file("a.dat")).number, FileErr::DiskFull);
    ScriptedPrompter p;
    ShowFileError(p, e);
    EXPECT_EQ(p.messages(), QStringList{"There is a device problem. Check and retry"});
}

// A folder is read once for all its names, as spelt; a listing that fails gives the system's
// reason and no names, for the reader would otherwise miss the files it did not reach. So does
// a folder that lists but cannot be searched: its names lead nowhere.
TEST(FileIO, AFolderIsListedOnceWithItsNamesAsSpeltOrTheSystemsReason)
{
    TestFolder t;
    t.write("MASTER", "m");
    t.write("f1.dat", "d");
    t.write(".hidden", "h");
    QDir(t.path()).mkdir("Sub");
    files::FolderListing l;
    {
        IoSteps steps;
        l = files::listFolder(t.path());
        EXPECT_EQ(IoSteps::steps, (QStringList{"list folder", "search folder"}));
    }
    l.names.sort();
    EXPECT_EQ(l.names, (QStringList{".hidden", "MASTER", "Sub", "f1.dat"}));
    EXPECT_EQ(l.error, 0);

    l = files::listFolder(t.file("gone"));
    EXPECT_EQ(l.error, ENOENT);
    EXPECT_TRUE(l.names.isEmpty());
    for (int step : {1, 2}) {
        {
            IoSteps fail(step, EACCES);
            l = files::listFolder(t.path());
        }
        EXPECT_EQ(l.error, EACCES) << step;
        EXPECT_EQ(l.unsearchable, step == 2);
        EXPECT_TRUE(l.names.isEmpty()) << step;
    }
    // Root searches any folder: the hook stands in for this there.
    if (::geteuid() != 0) {
        QFile::setPermissions(t.path(), QFile::ReadOwner | QFile::WriteOwner);
        l = files::listFolder(t.path());
        QFile::setPermissions(t.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_TRUE(l.unsearchable);
        EXPECT_EQ(l.error, EACCES);
    }
}

namespace {

// Every entry of a folder, hidden ones too: a link as "-> " and its text, a folder as "<folder>".
QMap<QString, QByteArray> entriesOf(const QString& folder)
{
    QMap<QString, QByteArray> out;
    for (const QFileInfo& fi :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (fi.isSymLink())
            out[fi.fileName()] = "-> " + QFile::encodeName(QFile::symLinkTarget(fi.absoluteFilePath()));
        else if (fi.isDir())
            out[fi.fileName()] = "<folder>";
        else if (!fi.isFile())
            out[fi.fileName()] = "<not a file>";  // never opened: a pipe would wait
        else {
            QFile f(fi.absoluteFilePath());
            out[fi.fileName()] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unread>");
        }
    }
    return out;
}

} // namespace

// A save wrote through a link in the file's place: a portfolio's file linked to another's took
// the other's place, one linked outside the data folder wrote there, and a dangling one made a
// file outside. A file is replaced by name, by each whole-file writer: the link goes, a plain
// file takes its place, and what it named stays as it was (or is not made).
TEST(FileIO, ASaveReplacesALinkInTheFilesPlaceAndNeverWritesWhatItNames)
{
    const std::pair<const char*, std::function<FileError(const QString&, const QByteArray&)>> writers[] = {
        {"writeAtomic", [](const QString& p, const QByteArray& b) { return files::writeAtomic(p, b); }},
        {"AtomicFile", [](const QString& p, const QByteArray& b) {
             files::AtomicFile f(p);
             if (FileError e = f.open())
                 return e;
             f.write(b.constData(), b.size());
             return f.commit();
         }},
        {"makeTemp and commitTemp", [](const QString& p, const QByteArray& b) {
             FileError e;
             const QString tmp = files::makeTemp(p, &e);
             if (e)
                 return e;
             QFile f(tmp);
             if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size())
                 return FileError{FileErr::DeviceIO, "the test could not write " + tmp};
             f.close();
             return files::commitTemp(tmp, p);
         }},
        {"copy", [](const QString& p, const QByteArray& b) {
             TestFolder from;
             from.write("from.dat", b);
             return files::copy(from.file("from.dat"), p);
         }},
    };
    for (const auto& [how, write] : writers) {
        SCOPED_TRACE(how);
        TestFolder data, outside;
        data.write("DORI1.EQY", "portfolio 1's trades");
        linkEachKind(data, outside, "DORI1.EQY", {"DORI7.EQY", "DORI7.OPT", "DORI7.DIV", "DORI7.DEP"});
        const auto outsideBefore = entriesOf(outside.path());
        for (const char* name : {"dori7.eqy", "DORI7.OPT", "DORI7.DIV", "DORI7.DEP"})
            EXPECT_FALSE(write(data.file(name), QByteArray("copy of ") + name)) << name;
        EXPECT_EQ(entriesOf(data.path()),
                  (QMap<QString, QByteArray>{{"DORI1.EQY", "portfolio 1's trades"}, {"DORI7.EQY", "copy of dori7.eqy"},
                                             {"DORI7.OPT", "copy of DORI7.OPT"}, {"DORI7.DIV", "copy of DORI7.DIV"},
                                             {"DORI7.DEP", "copy of DORI7.DEP"}}));
        EXPECT_EQ(entriesOf(outside.path()), outsideBefore);
        EXPECT_FALSE(QFileInfo(data.file("DORI7.DEP")).permission(QFileDevice::ExeOwner));  // no folder's mode
    }
}

// A folder, a pipe or a device in a file's place was replaced by a save (a pipe), or the save
// failed with an error that named no cause. Each whole-file writer, and a change of several
// files staging or removing it, refuses it, naming it, and leaves it as it is.
TEST(FileIO, AFolderOrAPipeInAFilesPlaceIsRefusedNamedAndLeftAsItIs)
{
    TestFolder t;
    QDir(t.path()).mkpath("DORI7.EQY/inside");
    t.write("DORI7.EQY/inside/kept.txt", "kept");
    const PipeInPlace fifo(t.file("DORI7.OPT"));
    ASSERT_TRUE(fifo.made());
    const std::pair<const char*, std::function<FileError(const QString&)>> writers[] = {
        {"writeAtomic", [](const QString& p) { return files::writeAtomic(p, "new"); }},
        {"makeTemp", [](const QString& p) {
             FileError e;
             EXPECT_TRUE(files::makeTemp(p, &e).isEmpty());
             return e;
         }},
        {"stage", [](const QString& p) {
             files::StagedFiles set;
             return set.stage(p, "new");
         }},
        {"stageRemoval", [](const QString& p) {
             files::StagedFiles set;
             return set.stageRemoval(p);
         }},
    };
    const auto before = entriesOf(t.path());
    for (const auto& [how, write] : writers)
        for (const char* name : {"dori7.eqy", "DORI7.OPT"}) {
            SCOPED_TRACE(std::string(how) + " " + name);
            const FileError e = write(t.file(name));
            EXPECT_EQ(e.number, FileErr::NotAFile);
            EXPECT_EQ(e.description, "Not a file: " + QDir::toNativeSeparators(files::resolve(t.file(name))));
            EXPECT_EQ(entriesOf(t.path()), before);
        }
    EXPECT_FALSE(fifo.waited());
    EXPECT_EQ(t.read("DORI7.EQY/inside/kept.txt"), "kept");
}
