// A data file kept as the user's link into a folder that is away (a synced folder not yet
// mounted, a stick, a share): told apart from a file not made yet, and noted by every reader of
// the file layer while a command asks, so that the command names what it leaves out.
#include "core/CommitJournal.h"
#include "core/FileHelpers.h"
#include "core/FileIO.h"
#include "core/FolderIndex.h"
#include "core/Ini.h"
#include "core/LinksAwayQuestion.h"
#include "support/FolderReadings.h"
#include "core/ListMessage.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "support/StoredSettings.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

using namespace vemo;
using files::AwayReads;
using files::LinkAway;

namespace {

// A data folder whose DORI1.EQY is a link into a synced folder; `mounted` says whether that
// folder is there.
struct SyncedLink {
    TestFolder data, root;
    QString synced() const { return QDir::cleanPath(root.file("Sync/vemo")); }
    explicit SyncedLink(bool mounted = false)
    {
        if (mounted) {
            EXPECT_TRUE(QDir().mkpath(synced()));
            root.write("Sync/vemo/DORI1.EQY", QByteArray(192, 'x'));
        }
        EXPECT_TRUE(QFile::link(synced() + "/DORI1.EQY", data.file("DORI1.EQY")));
    }
    QString link() const { return data.file("DORI1.EQY"); }
};

QStringList linksOf(const std::vector<LinkAway>& l)
{
    QStringList out;
    for (const LinkAway& a : l)
        out << a.link + " -> " + a.folder;
    return out;
}

} // namespace

// Each kind of link that leads into a folder that is not there is one, and so is a link to a file
// not in a folder that is there (a sync not finished: the file is still to come); a missing file
// with no link in its place and a circle are not.
TEST(LinksAway, ALinkThatCannotReachItsFileIsToldFromAFileNotMadeYet)
{
    TestFolder data, root;
    const QString away = QDir::cleanPath(root.file("Sync"));
    ASSERT_TRUE(QDir(root.path()).mkpath("there"));
    root.write("there/another.dat", "the user's other files");
    ASSERT_TRUE(QFile::link(away + "/DORI1.EQY", data.file("absolute")));
    ASSERT_TRUE(QFile::link(QDir(data.path()).relativeFilePath(away + "/DORI1.EQY"), data.file("relative")));
    ASSERT_TRUE(QFile::link(away, root.file("synced")));  // a linked folder whose folder is gone
    ASSERT_TRUE(QFile::link(root.file("synced/DORI1.EQY"), data.file("through a linked folder")));
    ASSERT_TRUE(QFile::link(away + "/deeper/DORI1.EQY", data.file("deeper")));
    ASSERT_TRUE(QFile::link(root.file("there/DORI1.EQY"), data.file("not made yet")));
    ASSERT_TRUE(QFile::link(data.file("circle"), data.file("circle")));
    data.write("plain", "a file");
    struct Case {
        const char* name;
        QString folder;  // empty: no link away
    } cases[] = {
        {"absolute", away},
        {"relative", away},
        {"through a linked folder", away},
        {"deeper", away + "/deeper"},
        {"not made yet", QDir::cleanPath(root.file("there"))},
        {"circle", {}},
        {"plain", {}},
        {"missing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<LinkAway> l = files::linkAway(data.file(c.name));
        ASSERT_EQ(l.has_value(), !c.folder.isEmpty());
        if (l) {
            EXPECT_EQ(l->link, data.file(c.name));
            EXPECT_EQ(l->folder, c.folder);
            EXPECT_EQ(l->file, c.folder + "/DORI1.EQY");
            EXPECT_EQ(l->notInFolder, std::strcmp(c.name, "not made yet") == 0);
            EXPECT_FALSE(l->empty);
        }
    }
    // Found by name in any letter case, as the program names its files.
    ASSERT_TRUE(files::linkAway(data.file("ABSOLUTE")).has_value());
    // One listing of the folder finds them all, in order of name.
    EXPECT_EQ(linksOf(files::linksAway({data.path(), data.path() + "/"})),
              QStringList({data.file("absolute") + " -> " + away, data.file("deeper") + " -> " + away + "/deeper",
                           data.file("not made yet") + " -> " + QDir::cleanPath(root.file("there")),
                           data.file("relative") + " -> " + away, data.file("through a linked folder") + " -> " + away}));
    EXPECT_EQ(files::awayFolders(files::linksAway({data.path()})),
              QStringList({away, away + "/deeper", QDir::cleanPath(root.file("there"))}));
}

// Every reader that finds the file missing notes the link while a command asks (once, however
// often it is read), and none without one: the mounted folder is no note. (A settings file's
// reader names the file itself, as not read: the settings tests.)
TEST(LinksAway, EveryReaderThatFindsAFileBehindALinkAwayMissingNotesItForTheCommand)
{
    struct Reader {
        const char* name;
        std::function<void(const QString&)> read;
    } readers[] = {
        {"exists", [](const QString& p) { (void)files::exists(p); }},
        {"size", [](const QString& p) { (void)files::size(p); }},
        {"readAll", [](const QString& p) {
             FileError e;
             (void)files::readAll(p, &e);
         }},
        {"FileExists", [](const QString& p) { (void)FileExists(p); }},
        {"FileHasData", [](const QString& p) { (void)FileHasData(p); }},
        {"an indexed folder's file", [](const QString& p) {
             files::FolderIndex folder(QFileInfo(p).path());
             (void)folder.file(QFileInfo(p).fileName());
         }},
    };
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.name);
        {
            SyncedLink f;
            r.read(f.link());  // no command asks: nothing looked at, nothing kept
            AwayReads reads;
            r.read(f.link());
            r.read(f.data.file("dori1.eqy"));  // another letter case of the same
            r.read(f.data.file("DORI2.EQY"));  // not made yet: nothing to tell
            EXPECT_EQ(linksOf(reads.take()), QStringList{f.link() + " -> " + f.synced()});
            EXPECT_TRUE(reads.take().empty());
        }
        SyncedLink mounted(true);
        {
            AwayReads reads;
            r.read(mounted.link());
            EXPECT_TRUE(reads.take().empty());
        }
        // The folder there, the file not yet in it.
        mounted.root.write("Sync/vemo/other.dat", "another file");
        ASSERT_TRUE(QFile::remove(mounted.root.file("Sync/vemo/DORI1.EQY")));
        AwayReads reads;
        r.read(mounted.link());
        const std::vector<LinkAway> noted = reads.take();
        EXPECT_EQ(linksOf(noted), QStringList{mounted.link() + " -> " + mounted.synced()});
        EXPECT_TRUE(!noted.empty() && noted[0].notInFolder);
    }
}

// What an inner command did not take goes to the one around it; what it took, it told itself.
TEST(LinksAway, WhatAnInnerCommandLeavesGoesToTheOneAroundIt)
{
    SyncedLink f;
    AwayReads outer;
    EXPECT_FALSE(outer.nested());
    {
        AwayReads told;
        EXPECT_TRUE(told.nested());
        (void)files::exists(f.link());
        EXPECT_EQ(told.take().size(), 1u);
    }
    EXPECT_TRUE(outer.take().empty());
    {
        AwayReads untold;
        (void)files::exists(f.link());
    }
    EXPECT_EQ(linksOf(outer.take()), QStringList{f.link() + " -> " + f.synced()});
}

// The commonest shape of a folder away: a mount point with nothing mounted (a cloud folder, a
// stick, a share not yet there) shows as an empty folder. A link into it whose file is not there
// was taken for a file not made yet: read as empty in silence, and a save wrote the file into the
// bare mount point, where the disk would hide it once mounted. It is a link into a folder away,
// noted by the readers, and every save through it is refused, naming the folder. A link into a
// folder that holds other files (checked above), or a file of a data folder that is itself a link
// to a new, empty folder, is not; once the folder holds a file the link is written through.
TEST(LinksAway, ALinkIntoAFolderThatHoldsNothingIsAFolderAwayAndNothingIsWrittenThere)
{
    TestFolder data, root;
    const QString mount = QDir::cleanPath(root.file("cloud"));
    ASSERT_TRUE(QDir(root.path()).mkpath("cloud"));
    ASSERT_TRUE(QDir(root.path()).mkpath("new"));
    ASSERT_TRUE(QFile::link(mount + "/DORI1.EQY", data.file("DORI1.EQY")));
    ASSERT_TRUE(QFile::link(mount, root.file("linked")));
    ASSERT_TRUE(QFile::link(root.file("linked/Bank1.b1"), data.file("Bank1.b1")));  // through a linked folder
    ASSERT_TRUE(QFile::link(root.file("new"), data.file("pfdata")));
    for (const char* name : {"DORI1.EQY", "Bank1.b1"}) {
        SCOPED_TRACE(name);
        const std::optional<LinkAway> l = files::linkAway(data.file(name));
        ASSERT_TRUE(l.has_value());
        EXPECT_EQ(l->folder, mount);
        EXPECT_EQ(l->file, mount + "/" + name);
        EXPECT_TRUE(l->empty);
    }
    EXPECT_FALSE(files::linkAway(data.file("pfdata/DORI1.EQY")).has_value());
    EXPECT_EQ(linksOf(files::linksAway({data.path()})),
              QStringList({data.file("Bank1.b1") + " -> " + mount, data.file("DORI1.EQY") + " -> " + mount}));
    {
        AwayReads reads;
        (void)files::exists(data.file("DORI1.EQY"));
        (void)files::exists(data.file("pfdata/DORI1.EQY"));
        EXPECT_EQ(linksOf(reads.take()), QStringList{data.file("DORI1.EQY") + " -> " + mount});
    }

    const QString refusal = "Path not found: " + mount + "/DORI1.EQY (named by the link " + data.file("DORI1.EQY")
        + "): the folder " + mount + " holds nothing (a disk or share not mounted), so nothing is written there; if it "
                                     "is a new folder, put any file in it first";
    const std::pair<const char*, std::function<FileError()>> saves[] = {
        {"writeAtomic", [&] { return files::writeAtomic(data.file("DORI1.EQY"), "new", files::AtLink::Keep); }},
        {"append", [&] { return files::append(data.file("DORI1.EQY"), "a record"); }},
        {"staged", [&] {
             files::StagedFiles set(data.path());
             if (FileError e = set.stage(data.file("DORI1.EQY"), "new"))
                 return e;
             return set.commit();
         }},
    };
    for (const auto& [how, save] : saves) {
        SCOPED_TRACE(how);
        const FileError e = save();
        EXPECT_EQ(e.number, FileErr::PathNotFound);
        EXPECT_EQ(e.description, refusal);
        EXPECT_TRUE(QDir(mount).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
        EXPECT_TRUE(QFileInfo(data.file("DORI1.EQY")).isSymLink());
    }
    // A new portfolio in a data folder that is itself a link to a new, empty folder is made.
    EXPECT_FALSE(files::writeAtomic(data.file("pfdata/DORI1.EQY"), "first", files::AtLink::Keep));
    EXPECT_EQ(root.read("new/DORI1.EQY"), "first");

    // Mounted, without the file yet (a sync not finished): still a file to come, and nothing is
    // written through the link (what is written would be lost when the file arrives over it)
    // until the user says it is new; then it is made, empty, and written through.
    root.write("cloud/other.dat", "mounted");
    const std::optional<LinkAway> toCome = files::linkAway(data.file("DORI1.EQY"));
    ASSERT_TRUE(toCome.has_value());
    EXPECT_TRUE(toCome->notInFolder);
    EXPECT_FALSE(toCome->empty);
    const QString stillToCome = data.file("DORI1.EQY") + " cannot be read now, behind a link into " + mount
        + ", a folder that is there but does not hold the file yet. Nothing is written through the link until the file "
          "is there, or until you say it is new when the program asks about it (at a start, or at the next selection "
          "of portfolio 1).";
    for (const auto& [how, save] : saves) {
        SCOPED_TRACE(how);
        const FileError e = save();
        EXPECT_EQ(e.number, FileErr::LeftOut);
        EXPECT_EQ(e.description, stillToCome);
        EXPECT_EQ(QDir(mount).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"other.dat"});
    }
    FileError err;
    EXPECT_TRUE(files::linkedFileOf(data.file("DORI1.EQY"), &err).isEmpty());
    EXPECT_EQ(err.description, stillToCome);
    EXPECT_FALSE(files::makeNewBehindLink(data.file("dori1.eqy")));
    EXPECT_EQ(root.read("cloud/DORI1.EQY"), "");
    EXPECT_FALSE(files::linkAway(data.file("DORI1.EQY")).has_value());
    EXPECT_FALSE(files::makeNewBehindLink(data.file("DORI1.EQY")));  // there now: nothing made again
    EXPECT_FALSE(files::writeAtomic(data.file("DORI1.EQY"), "new", files::AtLink::Keep));
    EXPECT_EQ(root.read("cloud/DORI1.EQY"), "new");
    EXPECT_FALSE(files::makeNewBehindLink(data.file("DORI1.EQY")));  // never over what is there
    EXPECT_EQ(root.read("cloud/DORI1.EQY"), "new");
    EXPECT_TRUE(QFileInfo(data.file("DORI1.EQY")).isSymLink());
    // Into a folder away: refused as a save is.
    ASSERT_TRUE(QFile::link(root.file("gone/x.dat"), data.file("GONE.DAT")));
    EXPECT_EQ(files::makeNewBehindLink(data.file("GONE.DAT")).number, FileErr::PathNotFound);
}

// A file behind a link into a folder away was told as holding no data ("No trading data for",
// "There are no I.B.DEPOSIT transactions"): the user took it for empty. Such a message is true
// only of a file that is there (or none at all); for a file behind a link away, what is left out
// is noted for the command that gathers what its reads leave out, or named now where none does.
TEST(LinksAway, AFileBehindALinkAwayIsNeverToldAsHoldingNoData)
{
    SyncedLink away;
    TestFolder plain;
    ScriptedPrompter prompter;
    EXPECT_TRUE(NoDataIsTrue(&prompter, plain.file("DORI1.EQY"), "Portfolio Update"));  // none at all
    plain.write("DORI1.DIV", "");
    EXPECT_TRUE(NoDataIsTrue(&prompter, plain.file("DORI1.DIV"), "Portfolio Update"));  // there, empty
    EXPECT_TRUE(prompter.shown.isEmpty());

    // No command gathers: named now.
    EXPECT_FALSE(NoDataIsTrue(&prompter, away.link(), "Deposits"));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].text.startsWith("Left out, as it cannot be read now: ")) << prompter.shown[0].text.toStdString();
    EXPECT_EQ(prompter.shown[0].title, "Deposits");
    EXPECT_TRUE(prompter.shown[0].detail.contains(away.link())) << prompter.shown[0].detail.toStdString();

    // A command gathers: noted for its notice, nothing shown here.
    prompter.clear();
    AwayReads reads;
    EXPECT_FALSE(NoDataIsTrue(&prompter, away.link(), "Portfolio Update"));
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(linksOf(reads.take()), QStringList{away.link() + " -> " + away.synced()});
}

// Every file a command found missing listed its folder to see whether it was a mount point with
// nothing mounted, link or not, and every link into one folder away listed that folder again: on
// a share, a listing over the network each. A file simply missing costs no listing; a folder
// links lead into is listed once for the command (or for the look over a folder's links), and
// what the program writes there itself is seen.
TEST(LinksAway, AFolderIsListedOnceForACommandHoweverManyFilesItMisses)
{
    TestFolder data, root;
    const QString mount = QDir::cleanPath(root.file("cloud"));
    ASSERT_TRUE(QDir(root.path()).mkpath("cloud"));
    for (int n = 1; n <= 40; ++n)
        ASSERT_TRUE(QFile::link(mount + QStringLiteral("/Bank%1.b1").arg(n), data.file(QStringLiteral("Bank%1.b1").arg(n))));
    {
        vemo::testing::FolderReadings readings;
        EXPECT_EQ(files::linksAway({data.path()}).size(), 40u);
        EXPECT_EQ(readings.of(data.path()), 1);
        EXPECT_EQ(readings.of(mount), 1);
    }
    {
        vemo::testing::FolderReadings readings;
        AwayReads reads;
        files::FolderIndex folder(data.path());  // as a command over many files holds its folder
        for (int n = 1; n <= 40; ++n) {
            (void)files::exists(data.file(QStringLiteral("Bank%1.b1").arg(n)));
            (void)files::exists(data.file(QStringLiteral("DORI%1.EQY").arg(n)));  // simply missing
        }
        EXPECT_EQ(reads.take().size(), 40u);
        EXPECT_EQ(readings.of(data.path()), 1);
        EXPECT_EQ(readings.of(mount), 1);
        EXPECT_EQ(readings.count(), 2);

        // A file the command writes there itself: the folder holds something now, and the file
        // is told as one still to come into a folder that is there.
        ASSERT_FALSE(files::writeAtomic(root.file("cloud/other.dat"), "mounted"));
        (void)files::exists(data.file("Bank1.b1"));
        const std::vector<LinkAway> noted = reads.take();
        ASSERT_EQ(noted.size(), 1u);
        EXPECT_TRUE(noted[0].notInFolder);
        EXPECT_FALSE(noted[0].empty);
    }
}

// A command whose reads take a file behind a link into a folder away for a missing one wrote
// from them. Under a command that refuses writes, every writer of the file layer refuses from the
// first file a read leaves out (its own or a command's inside it, while that one lives), naming
// it, and writes nothing; what an inner command took and told no longer stops the outer one,
// and a command that does not refuse writes goes on as before.
TEST(LinksAway, NothingIsWrittenFromReadsThatLeftAFileOut)
{
    SyncedLink f;
    // A whole-file save, an append, and a change of several files staged and put in place; each
    // from nothing, so that what stands after shows what was written.
    auto writes = [&]() -> QList<int> {
        for (const char* name : {"whole.dat", "added.dat", "staged.dat"})
            QFile::remove(f.data.file(name));
        const int whole = files::writeAtomic(f.data.file("whole.dat"), "whole").number;
        const int added = files::append(f.data.file("added.dat"), "added").number;
        files::StagedFiles staged(f.data.path());
        const int stage = staged.stage(f.data.file("staged.dat"), "staged").number;
        return {whole, added, stage, staged.commit().number,
                int(f.data.read("whole.dat") + f.data.read("added.dat") + f.data.read("staged.dat") == "wholeaddedstaged")};
    };
    const QList<int> refused{FileErr::LeftOut, FileErr::LeftOut, FileErr::LeftOut, FileErr::None, 0};
    const QList<int> written{FileErr::None, FileErr::None, FileErr::None, FileErr::None, 1};
    {
        AwayReads command(AwayReads::RefuseWrites);
        EXPECT_EQ(writes(), written);
        {
            AwayReads inner;
            (void)files::exists(f.link());
            EXPECT_EQ(writes(), refused);
            const FileError e = AwayReads::writeRefusal();
            EXPECT_EQ(e.description, f.link() + " cannot be read now, behind a link into " + f.synced()
                                         + ", a folder that cannot be reached. Nothing is written from what was read without it. Once the "
                                           "folder is back, do this again.");
            EXPECT_EQ(inner.take().size(), 1u);  // taken, and told by it
        }
        EXPECT_EQ(writes(), written);
        files::lookAtReads({f.link(), f.data.file("whole.dat")});
        EXPECT_EQ(writes(), refused);
    }
    AwayReads gathering;
    (void)files::exists(f.link());
    EXPECT_EQ(writes(), written);
}

// 99 portfolios left by a command over every portfolio, their files in a folder of a long
// path: the text names five and counts the rest, each path shortened in the middle; the detail
// holds every portfolio with its files, and the folder, whole.
TEST(LinksAway, PortfoliosLeftAsTheyWereFitTheScreenWhateverTheirNumber)
{
    const QString folder = "/media/" + QString(200, 'x') + "/vemo";
    std::vector<PortfolioLeftOut> left;
    for (int n = 1; n <= 99; ++n) {
        const QString link = "/home/ann/vemowin/pfdata/DORI" + QString::number(n) + ".DIV";
        left.push_back({n, "Portfolio " + QString::number(n), {LinkAway{link, folder + "/DORI.DIV", folder}}});
    }
    const ListMessage m = PortfoliosLeftAsTheyWere(left, "change the code again");
    EXPECT_EQ(m.text, "99 portfolios are left as they were, as files of theirs cannot be read now, behind links into a "
                      "folder that cannot be reached ("
                          + ElideMiddle(folder)
                          + "): Portfolio 1 (portfolio 1), Portfolio 2 (portfolio 2), Portfolio 3 (portfolio 3), Portfolio "
                            "4 (portfolio 4), Portfolio 5 (portfolio 5) and 94 more (99 in all, listed in the details). Once "
                            "the folder is back, change the code again.");
    EXPECT_TRUE(m.detail.contains("Portfolio 99 (portfolio 99): /home/ann/vemowin/pfdata/DORI99.DIV\n"));
    EXPECT_TRUE(m.detail.endsWith("Folders that cannot be reached:\n" + folder));
}
