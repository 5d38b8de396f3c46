#include "core/CommitJournal.h"
#include "core/FileHelpers.h"
#include "core/FileIO.h"
#include "core/CommitRecovery.h"
#include "support/FileSizeLimit.h"
#include "support/IoFaults.h"
#include "support/LinkKinds.h"
#include "support/PipeInPlace.h"
#include "support/ScriptedPrompter.h"
#include "support/ReadCuts.h"
#include "support/Stops.h"
#include "support/TempDir.h"
#include <QFileInfo>
#include <QMap>
#include <cstring>
#include <tuple>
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

// A file on a failing disk was told as "Permission denied": the open's failure lost the
// system's reason. Each failure is told by it, kept beside the description for a reader that
// names the file in words of its own.
TEST(FileIO, AnOpenForReadingThatFailsIsToldByTheSystemsOwnReason)
{
    TestFolder t;
    t.write("locked.dat", "a");
    t.write("failing.dat", "b");
    const ReadFaults faults({{"locked.dat", EACCES}, {"failing.dat", EIO}});
    const struct {
        const char* name;
        int number;
        QString description;
        QString reason;
    } cases[] = {
        {"locked.dat", FileErr::PermissionDenied, "Permission denied: " + t.file("locked.dat"),
         QString::fromLocal8Bit(std::strerror(EACCES))},
        {"failing.dat", FileErr::DeviceIO,
         "Device I/O error (open): " + t.file("failing.dat") + ": " + QString::fromLocal8Bit(std::strerror(EIO)),
         QString::fromLocal8Bit(std::strerror(EIO))},
    };
    for (const auto& c : cases) {
        QFile f;
        const FileError opened = files::openForReading(t.file(c.name), f);
        FileError read;
        EXPECT_TRUE(files::readAll(t.file(c.name), &read).isEmpty()) << c.name;
        for (const FileError& e : {opened, read}) {
            EXPECT_EQ(e.number, c.number) << c.name;
            EXPECT_EQ(e.description, c.description) << c.name;
            EXPECT_EQ(e.reason, c.reason) << c.name;
        }
    }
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
    EXPECT_EQ(p.messages(), QStringList{"There is a device problem. Check and retry\nDisk full: " + t.file("a.dat")});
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

// Each whole-file writer, told how to treat a link in the file's place.
using Writer = std::function<FileError(const QString&, const QByteArray&, files::AtLink)>;
const std::pair<const char*, Writer> WholeFileWriters[] = {
    {"writeAtomic", [](const QString& p, const QByteArray& b, files::AtLink l) { return files::writeAtomic(p, b, l); }},
    {"AtomicFile", [](const QString& p, const QByteArray& b, files::AtLink l) {
         files::AtomicFile f(p, l);
         if (FileError e = f.open())
             return e;
         f.write(b.constData(), b.size());
         return f.commit();
     }},
    {"makeTemp and commitTemp", [](const QString& p, const QByteArray& b, files::AtLink l) {
         FileError e;
         const QString tmp = files::makeTemp(p, &e, l);
         if (e)
             return e;
         QFile f(tmp);
         if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size())
             return FileError{FileErr::DeviceIO, "the test could not write " + tmp};
         f.close();
         return files::commitTemp(tmp, p, l);
     }},
    {"copy", [](const QString& p, const QByteArray& b, files::AtLink l) {
         TestFolder from;
         from.write("from.dat", b);
         return files::copy(from.file("from.dat"), p, l);
     }},
    {"rename", [](const QString& p, const QByteArray& b, files::AtLink l) {
         // A finished file taking the place of the live one, as the register's save does.
         const QString done = QFileInfo(p).absolutePath() + "/finished.tmp";
         QFile f(done);
         if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size())
             return FileError{FileErr::DeviceIO, "the test could not write " + done};
         f.close();
         FileError e = files::rename(done, p, l);
         QFile::remove(done);
         return e;
     }},
    {"staged", [](const QString& p, const QByteArray& b, files::AtLink l) {
         files::StagedFiles set(QFileInfo(p).absolutePath());
         if (FileError e = set.stage(p, b, l))
             return e;
         return set.commit();
     }},
};

// The text of the link at `path` ("-> text"), or its content.
QByteArray shown(const QString& path)
{
    char text[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
    if (n >= 0)
        return "-> " + QByteArray(text, n);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

} // namespace

// A save wrote through a link in the file's place: a portfolio's file linked to another's took
// the other's place, one linked outside the data folder wrote there, and a dangling one made a
// file outside. Where the program fills a place from another file, each whole-file writer
// replaces a link by name: the link goes, a plain file takes its place, and what it named stays
// as it was (or is not made).
TEST(FileIO, AFillReplacesALinkInTheFilesPlaceAndNeverWritesWhatItNames)
{
    for (const auto& [how, write] : WholeFileWriters) {
        SCOPED_TRACE(how);
        TestFolder data, outside;
        data.write("DORI1.EQY", "portfolio 1's trades");
        linkEachKind(data, outside, "DORI1.EQY", {"DORI7.EQY", "DORI7.OPT", "DORI7.DIV", "DORI7.DEP"});
        const auto outsideBefore = entriesOf(outside.path());
        for (const char* name : {"dori7.eqy", "DORI7.OPT", "DORI7.DIV", "DORI7.DEP"})
            EXPECT_FALSE(write(data.file(name), QByteArray("copy of ") + name, files::AtLink::Replace)) << name;
        EXPECT_EQ(entriesOf(data.path()),
                  (QMap<QString, QByteArray>{{"DORI1.EQY", "portfolio 1's trades"}, {"DORI7.EQY", "copy of dori7.eqy"},
                                             {"DORI7.OPT", "copy of DORI7.OPT"}, {"DORI7.DIV", "copy of DORI7.DIV"},
                                             {"DORI7.DEP", "copy of DORI7.DEP"}}));
        EXPECT_EQ(entriesOf(outside.path()), outsideBefore);
        EXPECT_FALSE(QFileInfo(data.file("DORI7.DEP")).permission(QFileDevice::ExeOwner));  // no folder's mode
    }
}

namespace {

// A data folder whose files users keep as links, as dotfiles and synced copies are kept: JUV.ini
// linked to a synced folder, a portfolio's trades by a relative link through a chain of two
// (a link in the synced folder to the file beside it), a folder of its own linked to the synced
// folder and a price file reached through it. And the links that cannot be followed to a file: to
// a file of a folder not there, to a file not there in a folder that holds nothing (a mount point
// with nothing mounted), the register to a file not there yet in a folder that is (a sync not
// finished), to a folder, and two that name each other.
struct UsersLinks {
    TestFolder data, synced, unmounted;
    UsersLinks()
    {
        synced.write("JUV.ini", "old headings");
        synced.write("trades.dat", "old trades");
        synced.write("prices.mv", "old prices");
        QFile(synced.file("trades.dat")).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        data.write("a.dat", "old a");
        EXPECT_TRUE(QFile::link(synced.file("JUV.ini"), data.file("JUV.ini")));
        EXPECT_EQ(::symlink("trades.dat", QFile::encodeName(synced.file("chain.lnk")).constData()), 0);
        EXPECT_EQ(::symlink(QFile::encodeName("../" + QFileInfo(synced.path()).fileName() + "/chain.lnk").constData(),
                            QFile::encodeName(data.file("DORI3.EQY")).constData()),
                  0);
        EXPECT_TRUE(QFile::link(synced.file("register.juv"), data.file("PFHEAD.JUV")));
        EXPECT_TRUE(QFile::link(synced.path(), data.file("values")));
        // Refused.
        EXPECT_TRUE(QFile::link(synced.file("gone/x.dat"), data.file("NOFOLDER.DAT")));
        EXPECT_TRUE(QFile::link(unmounted.file("x.dat"), data.file("UNMOUNTED.DAT")));
        EXPECT_TRUE(QFile::link(synced.path(), data.file("FOLDER.DAT")));
        EXPECT_TRUE(QFile::link(data.file("LOOP2.DAT"), data.file("LOOP1.DAT")));
        EXPECT_TRUE(QFile::link(data.file("LOOP1.DAT"), data.file("LOOP2.DAT")));
    }
    // The saves that keep a link, each by the name the program gives it.
    static QStringList saved() { return {"juv.ini", "DORI3.EQY", "values/prices.mv", "a.dat"}; }
    QMap<QString, QByteArray> both() const
    {
        QMap<QString, QByteArray> out;
        for (const TestFolder* t : {&data, &synced})
            for (const QString& name : QDir(t->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
                if (name != files::FolderMarkName)
                    out[(t == &synced ? "synced/" : "") + name] = shown(t->file(name));
        return out;
    }
    // What the saves of saved() make: the files the links name, the links as they were.
    QMap<QString, QByteArray> after(const QMap<QString, QByteArray>& was) const
    {
        QMap<QString, QByteArray> out = was;
        out["synced/JUV.ini"] = "new juv.ini";
        out["synced/trades.dat"] = "new DORI3.EQY";
        out["synced/prices.mv"] = "new values/prices.mv";
        out["a.dat"] = "new a.dat";
        return out;
    }
};

} // namespace

// The user's own file kept as a link (a dotfile, a synced copy) became a plain file at its next
// save, and the file it named kept its old content, without a word. Each whole-file writer writes
// the file the link names, atomically (a temporary file beside it, flushed, renamed over it), with
// its permissions, and keeps the link as it was: through a relative link, a chain of links and a
// linked folder. A link whose chain ends in no file (its folder not there, the file not in a
// folder that is, a folder, a circle) is refused, naming the link and what it names, and nothing
// changes: a file still to come would be lost when it arrives over one written now.
TEST(FileIO, ASaveOfTheUsersFileWritesWhatItsLinkNamesAndKeepsTheLink)
{
    for (const auto& [how, write] : WholeFileWriters) {
        if (std::strcmp(how, "copy") == 0)
            continue;  // a copy fills a place from another file: the caller says how, each time
        SCOPED_TRACE(how);
        UsersLinks f;
        const auto was = f.both();
        for (const QString& name : UsersLinks::saved())
            EXPECT_FALSE(write(f.data.file(name), "new " + name.toLatin1(), files::AtLink::Keep)) << name.toStdString();
        EXPECT_EQ(f.both(), f.after(was));
        EXPECT_EQ(QFile(f.synced.file("trades.dat")).permissions(),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);

        const auto now = f.both();
        const std::tuple<const char*, int, QString> refused[] = {
            {"NOFOLDER.DAT", FileErr::PathNotFound,
             "Path not found: " + f.synced.file("gone/x.dat") + " (named by the link " + f.data.file("NOFOLDER.DAT") + ")"},
            {"UNMOUNTED.DAT", FileErr::PathNotFound,
             "Path not found: " + f.unmounted.file("x.dat") + " (named by the link " + f.data.file("UNMOUNTED.DAT")
                 + "): the folder " + f.unmounted.path()
                 + " holds nothing (a disk or share not mounted), so nothing is written there; if it is a new folder, "
                   "put any file in it first"},
            {"PFHEAD.JUV", FileErr::LeftOut,
             f.data.file("PFHEAD.JUV") + " cannot be read now, behind a link into " + f.synced.path()
                 + ", a folder that is there but does not hold the file yet. Nothing is written through the link "
                   "until the file is there, or until you say it is new when the program asks about it (at a start, "
                   "or at the next selection of a portfolio)."},
            {"FOLDER.DAT", FileErr::NotAFile,
             "Not a file: " + f.synced.path() + " (named by the link " + f.data.file("FOLDER.DAT") + ")"},
            {"loop1.dat", FileErr::PathFileAccess,
             "Path/File access error (links that lead round in a circle): " + f.data.file("LOOP1.DAT")},
        };
        for (const auto& [name, number, text] : refused) {
            SCOPED_TRACE(name);
            const FileError e = write(f.data.file(name), "new", files::AtLink::Keep);
            EXPECT_EQ(e.number, number);
            EXPECT_EQ(e.description, text);
            EXPECT_EQ(f.both(), now);
            EXPECT_TRUE(QDir(f.unmounted.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        }
    }
}

// A save that keeps the user's link wrote through it into a file the program holds under another
// name: portfolio 2's adjustments trail linked to portfolio 1's took portfolio 2's content, and a
// file linked to a backup's copy changed that copy; a link to nothing at DORI5.EQY naming
// DORI6.EQY made portfolio 6's file, and one naming a backup's copy in another letter case made
// a second copy there. There the link is replaced by name, what it names left as it was (or not
// made), the program's folders found in any letter case, and each link so replaced is told once;
// a link to a file outside the program's folders is still written through and kept; one to a
// file not there yet (outside, or of a name the program gives none of its files) is refused, as
// the file still to come would be lost when it arrives over one written now.
TEST(FileIO, ASaveThroughALinkToAnotherOfTheProgramsFilesReplacesTheLink)
{
    for (const auto& [how, write] : WholeFileWriters) {
        if (std::strcmp(how, "copy") == 0)
            continue;
        SCOPED_TRACE(how);
        TestFolder data, backups, synced;
        data.write("DORI1.ADJ", "portfolio 1's trail");
        backups.write("DORI3.EQY", "the backup's copy");
        backups.write("ASXCodes.dat", "the backup's codes");
        synced.write("JUV.ini", "old headings");
        ASSERT_TRUE(QFile::link(data.file("DORI1.ADJ"), data.file("DORI2.ADJ")));
        ASSERT_TRUE(QFile::link(backups.file("DORI3.EQY"), data.file("DORI3.EQY")));
        ASSERT_TRUE(QFile::link(synced.file("JUV.ini"), data.file("JUV.ini")));
        ASSERT_TRUE(QFile::link(data.file("later.dat"), data.file("DORI4.ADJ")));
        ASSERT_TRUE(QFile::link(data.file("DORI6.EQY"), data.file("DORI5.EQY")));
        ASSERT_TRUE(QFile::link(backups.file("asxcodes.DAT"), data.file("ASXCodes.dat")));
        ASSERT_TRUE(QFile::link(synced.file("DORI8.EQY"), data.file("DORI8.EQY")));
        const QString backupsAsSet = QFileInfo(backups.path()).path() + "/" + QFileInfo(backups.path()).fileName().toUpper();
        ASSERT_NE(backupsAsSet, backups.path());
        files::setProgramFolders({data.path(), backupsAsSet});
        (void)files::takeLinksReplaced();
        {
            // A save that fails replaces nothing, and tells nothing.
            files::faultHook = [](const char* step) { return std::strcmp(step, "rename") == 0 ? EIO : 0; };
            EXPECT_TRUE(write(data.file("DORI2.ADJ"), "failed", files::AtLink::Keep));
            files::faultHook = nullptr;
            EXPECT_TRUE(QFileInfo(data.file("DORI2.ADJ")).isSymLink());
            EXPECT_TRUE(files::takeLinksReplaced().isEmpty());
        }
        for (const char* name : {"DORI2.ADJ", "DORI3.EQY", "JUV.ini", "DORI5.EQY", "ASXCodes.dat"})
            EXPECT_FALSE(write(data.file(name), QByteArray("new ") + name, files::AtLink::Keep)) << name;
        for (const char* name : {"DORI4.ADJ", "DORI8.EQY"})
            EXPECT_EQ(write(data.file(name), QByteArray("new ") + name, files::AtLink::Keep).number, FileErr::LeftOut) << name;
        files::setProgramFolders({});
        for (const char* name : {"DORI2.ADJ", "DORI3.EQY", "DORI5.EQY", "ASXCodes.dat"}) {
            EXPECT_FALSE(QFileInfo(data.file(name)).isSymLink()) << name;
            EXPECT_EQ(data.read(name), QByteArray("new ") + name);
        }
        EXPECT_EQ(data.read("DORI1.ADJ"), "portfolio 1's trail");
        EXPECT_FALSE(QFileInfo::exists(data.file("DORI6.EQY")));
        EXPECT_EQ(entriesOf(backups.path()),
                  (QMap<QString, QByteArray>{{"DORI3.EQY", "the backup's copy"}, {"ASXCodes.dat", "the backup's codes"}}));
        EXPECT_EQ(QFileInfo(data.file("JUV.ini")).symLinkTarget(), synced.file("JUV.ini"));
        EXPECT_EQ(synced.read("JUV.ini"), "new JUV.ini");
        EXPECT_EQ(QFileInfo(data.file("DORI8.EQY")).symLinkTarget(), synced.file("DORI8.EQY"));
        EXPECT_FALSE(QFileInfo::exists(synced.file("DORI8.EQY")));
        EXPECT_EQ(QFileInfo(data.file("DORI4.ADJ")).symLinkTarget(), data.file("later.dat"));
        EXPECT_FALSE(QFileInfo::exists(data.file("later.dat")));
        EXPECT_EQ(files::takeLinksReplaced(),
                  QStringList({data.file("DORI2.ADJ") + " (a link to " + data.file("DORI1.ADJ") + ")",
                               data.file("DORI3.EQY") + " (a link to " + backups.file("DORI3.EQY") + ")",
                               data.file("DORI5.EQY") + " (a link to " + data.file("DORI6.EQY") + ")",
                               data.file("ASXCodes.dat") + " (a link to " + backups.file("asxcodes.DAT") + ")"}));
        EXPECT_TRUE(files::takeLinksReplaced().isEmpty());
    }
}

// A record written in place (the holder numbers' list, a record file's append) went through a
// link into a backup's copy, or made another portfolio's file through a link to nothing. A write
// in place replaces such a link by name with the whole file as the write leaves it (what the
// link named, changed), what the link names left as it was, and tells it once it stands; a link
// to the user's own file outside is written through, in place, and kept.
TEST(FileIO, AWriteInPlaceThroughALinkToAnotherOfTheProgramsFilesReplacesTheLink)
{
    const std::pair<const char*, std::function<FileError(const QString&)>> writers[] = {
        {"append", [](const QString& p) { return files::append(p, "+NEW"); }},
        {"writeAt", [](const QString& p) { return files::writeAt(p, 2, "XY"); }},
    };
    for (const auto& [how, write] : writers) {
        SCOPED_TRACE(how);
        const bool append = std::strcmp(how, "append") == 0;
        TestFolder data, backups, synced;
        backups.write("DORI3.SRN", "abcd");
        synced.write("DORI4.SRN", "abcd");
        ASSERT_TRUE(QFile::link(backups.file("DORI3.SRN"), data.file("DORI3.SRN")));
        ASSERT_TRUE(QFile::link(synced.file("DORI4.SRN"), data.file("DORI4.SRN")));
        ASSERT_TRUE(QFile::link(data.file("DORI6.SRN"), data.file("DORI5.SRN")));
        files::setProgramFolders({data.path(), backups.path()});
        (void)files::takeLinksReplaced();
        EXPECT_FALSE(write(data.file("DORI3.SRN")));
        EXPECT_FALSE(write(data.file("dori4.srn")));
        const FileError toNothing = write(data.file("DORI5.SRN"));
        files::setProgramFolders({});
        const QByteArray changed = append ? "abcd+NEW" : "abXY";
        EXPECT_FALSE(QFileInfo(data.file("DORI3.SRN")).isSymLink());
        EXPECT_EQ(data.read("DORI3.SRN"), changed);
        EXPECT_EQ(backups.read("DORI3.SRN"), "abcd");
        EXPECT_EQ(QFileInfo(data.file("DORI4.SRN")).symLinkTarget(), synced.file("DORI4.SRN"));
        EXPECT_EQ(synced.read("DORI4.SRN"), changed);
        EXPECT_FALSE(QFileInfo::exists(data.file("DORI6.SRN")));
        QStringList told = {data.file("DORI3.SRN") + " (a link to " + backups.file("DORI3.SRN") + ")"};
        if (append) {
            // Appended to nothing: the link's place takes the new record alone.
            EXPECT_FALSE(toNothing);
            EXPECT_FALSE(QFileInfo(data.file("DORI5.SRN")).isSymLink());
            EXPECT_EQ(data.read("DORI5.SRN"), "+NEW");
            told << data.file("DORI5.SRN") + " (a link to " + data.file("DORI6.SRN") + ")";
        } else {
            // No record to write in place: refused, the link left as it is.
            EXPECT_TRUE(toNothing);
            EXPECT_EQ(QFileInfo(data.file("DORI5.SRN")).symLinkTarget(), data.file("DORI6.SRN"));
        }
        EXPECT_EQ(files::takeLinksReplaced(), told);
    }
}

// A fault at any step of a save through the user's link leaves the file it names as it was and
// the link a link; a stop at any step leaves it old or new, the link a link, and nothing but the
// save's own temporary file beside it.
TEST(FileIO, AFaultOrAStopAtAnyStepOfASaveThroughALinkKeepsTheLinkAndTheNamedFileWhole)
{
    for (const auto& [how, write] : WholeFileWriters) {
        if (std::strcmp(how, "copy") == 0)
            continue;
        SCOPED_TRACE(how);
        QStringList steps;
        {
            UsersLinks f;
            steps = IoSteps::recorded([&] { ASSERT_FALSE(write(f.data.file("JUV.ini"), "new", files::AtLink::Keep)); });
        }
        ASSERT_FALSE(steps.isEmpty());
        for (int n = 1; n <= steps.size(); ++n) {
            SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
            {
                UsersLinks f;
                FileError e;
                {
                    IoSteps fail(n);
                    e = write(f.data.file("JUV.ini"), "new", files::AtLink::Keep);
                }
                (void)files::recoverCommit(f.data.path(), {});
                EXPECT_EQ(shown(f.data.file("JUV.ini")), "-> " + QFile::encodeName(f.synced.file("JUV.ini")));
                // A failure of the last flush leaves the new content in place, and says so.
                const QByteArray content = f.synced.read("JUV.ini");
                EXPECT_TRUE(content == "old headings" || (e && content == "new" && steps[n - 1] == "sync folder")
                            || (!e && content == "new"))
                    << content.toStdString();
                EXPECT_EQ(QDir(f.synced.path()).entryList(QDir::Hidden | QDir::Files).filter(".vemo-"), QStringList());
            }
            {
                UsersLinks f;
                ASSERT_TRUE(diesAt("", n, [&] { (void)write(f.data.file("JUV.ini"), "new", files::AtLink::Keep); }));
                (void)files::recoverCommit(f.data.path(), {});
                EXPECT_EQ(shown(f.data.file("JUV.ini")), "-> " + QFile::encodeName(f.synced.file("JUV.ini")));
                const QByteArray content = f.synced.read("JUV.ini");
                EXPECT_TRUE(content == "old headings" || content == "new") << content.toStdString();
            }
        }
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

// A read that failed part-way (a failing disk, stick or share: the bytes before the bad block,
// then the error) was taken for the whole file: Qt tells an error only where a call read
// nothing. Every read form is held against the size at the open: an input/output error is told
// by the system's reason, a file that gave fewer bytes than it had as "became shorter", and a
// loop over the lines ends at either, after a few reads, never waiting for more.
TEST(FileIO, AReadThatFailsPartWayIsRefusedByTheSystemsReasonNeverTakenForTheFile)
{
    TestFolder t;
    const QByteArray text = "AAA,1.00\r\nBHP,45.20\r\nCBA,160.00\r\n";
    t.write("05Jul04.mv", text);
    const QString path = t.file("05Jul04.mv");
    const QString eio = QString::fromLocal8Bit(std::strerror(EIO));
    const struct {
        qint64 at;
        int err;
        QString reason;  // empty: the whole file is read
    } cases[] = {
        {14, EIO, eio},                     // just after "BHP,4"
        {0, EIO, eio},                      // the first block
        {14, 0, files::ShorterAsRead},      // cut short under the read
        {text.size(), EIO, {}},             // nothing read past the size at the open
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cut at " << c.at << " errno " << c.err);
        FileError all, lines, part;
        QByteArray read, bytes;
        QStringList seen;
        {
            const vemo::testing::ReadCut cut("05JUL04.MV", c.at, c.err);
            read = files::readAll(path, &all);
            files::ReadFile f;
            ASSERT_FALSE(f.open(path));
            lines = f.forEachLine(100, [&seen](QByteArrayView l) {
                seen << QString::fromLatin1(l.toByteArray());
                return true;
            });
            EXPECT_LE(vemo::testing::ReadCut::refused(), 2) << "a loop waited for bytes that never came";
            part = f.readAt(10, 11, bytes);
        }
        if (c.reason.isEmpty()) {
            EXPECT_TRUE(all.ok() && lines.ok() && part.ok());
            EXPECT_EQ(read, text);
            EXPECT_EQ(seen, QStringList({"AAA,1.00", "BHP,45.20", "CBA,160.00"}));
            EXPECT_EQ(bytes, "BHP,45.20\r\n");
            continue;
        }
        EXPECT_TRUE(read.isEmpty());
        for (const FileError& e : {all, lines, part}) {
            EXPECT_EQ(e.number, FileErr::DeviceIO);
            EXPECT_EQ(e.reason, c.reason);
            EXPECT_EQ(e.description, "Device I/O error (read): " + path + ": " + c.reason);
        }
        EXPECT_FALSE(seen.contains("BHP,4")) << "a line cut by the failure was taken";
        EXPECT_TRUE(bytes.isEmpty());
        // The message names the file and the reason below the device problem.
        ScriptedPrompter p;
        ShowFileError(p, all);
        EXPECT_EQ(p.messages(), QStringList{"There is a device problem. Check and retry\n" + all.description});
    }
    EXPECT_EQ(t.read("05Jul04.mv"), text);
}

// A line longer than any taken is passed over whole, across blocks, and the lines about it are
// read; so is a last line without its end.
TEST(FileIO, ALineLoopPassesOverAnOverLongLineAndTakesTheLastUnendedOne)
{
    TestFolder t;
    t.write("ms2000.txt", "A,/x\n" + QByteArray(200000, 'z') + "\r\nB,/y\r\nC,/z");
    files::ReadFile f;
    ASSERT_FALSE(f.open(t.file("ms2000.txt")));
    QStringList seen;
    EXPECT_FALSE(f.forEachLine(8192, [&seen](QByteArrayView l) {
        seen << QString::fromLatin1(l.toByteArray());
        return true;
    }));
    EXPECT_EQ(seen, QStringList({"A,/x", "B,/y", "C,/z"}));
}

// The courtesy copy before a rewrite took a live file it could not look at for one not made yet,
// so the rewrite went on over it: a folder in its place, or a link leading round in a circle.
TEST(FileIO, ACopyBeforeARewriteRefusesALiveFileThatCannotBeLookedAt)
{
    TestFolder dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("ASXCodes.lst"));
    ASSERT_TRUE(QFile::link("Miscodes.lst", dir.file("Miscodes.lst")));
    for (const char* name : {"ASXCodes.lst", "Miscodes.lst"}) {
        const FileError e = files::copyBeforeRewrite(dir.file(name), dir.file("copy.bak"));
        EXPECT_TRUE(bool(e)) << name;
        EXPECT_TRUE(e.description.contains(name)) << e.description.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dir.file("copy.bak"))) << name;
    }
    // Not there at all: nothing to copy, and no error.
    EXPECT_FALSE(bool(files::copyBeforeRewrite(dir.file("Indexnos.dat"), dir.file("copy.bak"))));
}
