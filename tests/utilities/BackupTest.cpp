// Backup and restore: which files are listed and copied, the folder pair refused, the round
// trip from the data folder to the backup folder and back, and the copies that fail or are
// refused without harming the destination.
#include "utilities/BackupCopy.h"
#include "utilities/BackupRules.h"
#include "portfolio/DataFileEntries.h"
#include "core/App.h"
#include "core/CommitJournal.h"
#include "core/CommitRecovery.h"
#include "core/FileHelpers.h"
#include "core/FolderIndex.h"
#include "core/Ini.h"
#include "core/Numbers.h"
#include "support/ShownWhole.h"
#include "core/LeftEmpty.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/Records.h"
#include "portfolio/Sorts.h"
#include "reflists/BankLedger.h"
#include "reflists/BankLedgerSheet.h"
#include "utilities/CodeChange.h"
#include "utilities/Combine.h"
#include "support/BankFixtures.h"
#include "support/FakeShell.h"
#include "support/FileLooks.h"
#include "support/FolderReadings.h"
#include "support/IoFaults.h"
#include "support/Losses.h"
#include "support/QStringPrint.h"
#include "support/RecordFixtures.h"
#include "support/ScriptedPrompter.h"
#include "support/SelectedPortfolio.h"
#include "support/Stops.h"
#include "support/TempDir.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using namespace vemo;

namespace {

class Backup : public ::testing::Test {
protected:
    TestFolder root;
    ScriptedPrompter prompter;
    FakeShell shell;
    App app;
    QString data, bak;

    Backup()
    {
        QDir(root.path()).mkpath("pfdata");
        QDir(root.path()).mkpath("pfbak");
        data = root.path() + "/pfdata/";
        bak = root.path() + "/pfbak/";
        app.prompter = &prompter;
        app.shell = &shell;
        app.settings.DataPath = data;
        app.settings.PFBakPath = bak;
    }
    static void put(const QString& path, const QByteArray& bytes) { ASSERT_TRUE(writeFileAt(path, bytes)) << path.toStdString(); }
    // A folder as the question names it.
    static QString folderOf(const QString& folder) { return folder.chopped(1); }
    static QByteArray get(const QString& path) { return fileAt(path, "<missing>"); }
    // Every file of `folder`, hidden ones too, with its bytes (but the record of the files the
    // program left empty, which filesIn leaves out too).
    static QMap<QString, QByteArray> contents(const QString& folder)
    {
        QMap<QString, QByteArray> out;
        for (const QString& name : filesIn(folder))
            out[name] = get(folder + name);
        return out;
    }
    // The files of `folder`, hidden ones too, but the record of those the program left empty.
    static QStringList filesIn(const QString& folder)
    {
        QStringList out = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        out.removeOne(files::LeftEmptyRecordName);
        return out;
    }
    // A path or a list may stand in a message's text shortened (a long folder): whole, it is in
    // the text or in the detail.
    static bool namedWhole(const PromptRecord& shown, const QString& part)
    {
        return shown.text.contains(part) || shown.detail.contains(part);
    }
    // A file's date as a message gives it beside its size.
    static QString dated(const QString& path)
    {
        return QFileInfo(path).lastModified().toString("dd/MM/yyyy hh:mm");
    }
    // The folder a copy set files aside in, as the question names it.
    static QString keptFolderNamed(const QString& text, qsizetype from = 0)
    {
        static const QRegularExpression name(QStringLiteral("vemo-set-aside-\\d{8}-\\d{6}(-\\d+)?"));
        return name.match(text, from).captured(0);
    }
    // The question "From: ... To  : ..." of the last copy of all files (after any about empty files).
    PromptRecord copyQuestion() const { return prompter.firstStarting("From: "); }
    // The data and backup folders emptied of files.
    void emptyFolders() const
    {
        for (const QString& folder : {data, bak})
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                QFile::remove(folder + name);
    }
    // The data folder of a portfolio: the register, a share file, a price-free text file and an
    // empty file.
    void dataFiles()
    {
        put(data + "PFHEAD.JUV", QByteArray(2 * PFHeadRecord::Length, ' '));
        put(data + "DORI1.EQY", QByteArray(EqyRecord::Length, 'e'));
        put(data + "JUV.ini", "[Portfolio]\r\nLastPF=1\r\n");
        put(data + "DORI1.DIV", "");
    }
};

} // namespace

TEST_F(Backup, OnlyVisibleDataFilesAndLinksAreListedInNameOrder)
{
    dataFiles();
    put(data + ".hidden", "h");
    put(data + "vemo.lock", "123");
    // The program's own work files: never backed up or restored over the data.
    for (const QString& work : {files::CommitJournalName, QStringLiteral(".DORI1.EQY.k3x9.tmp"),
                                QStringLiteral(".DORI1.EQY.k3x9.old"), QStringLiteral("vemo.lock.rmlock"),
                                QStringLiteral("PFCodes.tmp"), QStringLiteral("PFHead.TMP"), QStringLiteral("TempEQY.tmp")})
        put(data + work, "w");
    QDir(data).mkpath("sub");
    // A link is listed whatever it names: it is copied as the file it names, or named as not copied.
    QFile::link(data + "JUV.ini", data + "link.ini");
    QFile::link(data + "gone.txt", data + "gone.lnk");
    QFile::link(data + "sub", data + "sub.lnk");
    EXPECT_EQ(ListCopyFiles(data),
              QStringList({"DORI1.DIV", "DORI1.EQY", "gone.lnk", "JUV.ini", "link.ini", "PFHEAD.JUV", "sub.lnk"}));
    FileError err;
    EXPECT_TRUE(ListCopyFiles(root.path() + "/none/", &err).isEmpty());
    EXPECT_EQ(err.number, FileErr::PathNotFound);
}

TEST_F(Backup, TheSameFolderOrOneInsideTheOtherIsRefused)
{
    QDir(root.path()).mkpath("pfdata/bak/vemo-set-aside-20261216-070944");
    QDir(root.path()).mkpath("pfdata/vemo-set-aside-20261216-070944");
    QFile::link(data, root.path() + "/datalink");
    const std::pair<QString, QString> refused[] = {
        {data, data}, {data, root.path() + "/pfdata"}, {data, data + "bak/"}, {data + "bak/", data},
        {data, root.path() + "/datalink/"}, {data, root.path() + "/pfdata/./"}, {data, ""},
        {data, data + "vemo-set-aside-20261216-070944/"}, {data + "bak/vemo-set-aside-20261216-070944/", data},
    };
    for (const auto& [from, to] : refused)
        EXPECT_FALSE(FolderPairRefusal(from, to).isEmpty()) << from.toStdString() << " -> " << to.toStdString();
    EXPECT_EQ(FolderPairRefusal(data, bak), "");
    // A file set aside in a folder of the data folder comes back into it.
    EXPECT_EQ(FolderPairRefusal(data + "vemo-set-aside-20261216-070944/", data), "");
    EXPECT_EQ(FolderPairRefusal(data, root.path() + "/pfdatabak/"), "");  // a name that only begins alike
}

TEST(BackupNames, RecordFilesAreKnownByTheirNames)
{
    const std::pair<const char*, int> cases[] = {
        {"DORI7.EQY", 192}, {"dori12.div", 160}, {"DORI7.OPT", 212}, {"DORI7.DEP", 96}, {"DORI7.PRO", 128},
        {"DORI7.BNK", 160}, {"DORI7.SRN", 48},   {"PFHEAD.JUV", 62}, {"ASXCodes.lst", 104},
        {"MisCodes.DAT", 64}, {"BankList.Dat", 160}, {"Bank7.b12", 64}, {"Bank3.Dat", 64},
        {"JUV.ini", 0},     {"05Jan04.mv", 0},   {"DORI7.ADJ", 0},   {"DORI7.EQY.bak", 0},
    };
    for (const auto& [name, length] : cases)
        EXPECT_EQ(RecordLengthOfFile(name), length) << name;
}

TEST_F(Backup, BackupThenRestoreBringsTheDataBack)
{
    dataFiles();
    CopyAllResult b = CopyBackupFiles(app, data, bak, ListCopyFiles(data));
    ASSERT_TRUE(b.asked);
    EXPECT_FALSE(b.error);
    EXPECT_EQ(b.copied, QStringList({"DORI1.EQY", "JUV.ini", "PFHEAD.JUV"}));
    EXPECT_EQ(b.skipped, QStringList({"DORI1.DIV"}));  // empty: not copied
    EXPECT_FALSE(QFile::exists(bak + "DORI1.DIV"));
    EXPECT_EQ(prompter.shown[0].text, "From: \n" + root.path() + "/pfdata\nTo  : \n" + root.path() + "/pfbak");
    EXPECT_EQ(prompter.shown[0].title, "Copy all Files");
    EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::OkCancelDefaultCancel);  // Enter replaces no file
    EXPECT_EQ(prompter.lastMessage()->text, " File Backup/Restore completed ");
    EXPECT_EQ(prompter.lastMessage()->title, "Backup/Restore");

    const QByteArray eqy = get(data + "DORI1.EQY");
    put(data + "DORI1.EQY", QByteArray(3 * EqyRecord::Length, 'z'));  // changed after the backup
    QFile::remove(data + "JUV.ini");
    CopyAllResult r = CopyBackupFiles(app, bak, data, ListCopyFiles(bak));
    EXPECT_FALSE(r.error);
    EXPECT_EQ(get(data + "DORI1.EQY"), eqy);
    EXPECT_EQ(get(data + "JUV.ini"), "[Portfolio]\r\nLastPF=1\r\n");
    // No work files behind, only the mark the backup made, which tells this data folder's work
    // files in the backup folder from another's, and the folder's record, which knows the files
    // brought back holding entries.
    EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden).size(), 6);
    EXPECT_TRUE(QFile::exists(data + files::FolderMarkName));
    EXPECT_FALSE(files::leftByProgram(data, "DORI1.EQY"));
}

// A dividends file a year-end clearance emptied was passed over by every later backup, each saying
// "not completed", and the backup's copy kept the cleared dividends, which a restore brought back.
// A file emptied since the last copy, where the program never knew it holding entries (an earlier
// version's clearance), is copied as it is, the copy holding data set aside first, both named in
// the question; one never copied and empty is still passed over; "completed" is said when the two
// folders hold the same.
TEST_F(Backup, AFileEmptiedSinceTheLastCopyIsCopiedEmptyTheCopyHoldingDataSetAside)
{
    for (const bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "restore" : "backup");
        emptyFolders();
        const QString from = restore ? bak : data, to = restore ? data : bak;
        put(from + "DORI1.EQY", QByteArray(EqyRecord::Length, 'e'));
        put(from + "DORI1.DIV", "");  // cleared by a version that kept no record of it
        put(from + "DORI2.DIV", "");  // never copied
        put(to + "DORI1.DIV", QByteArray(3 * DivRecord::Length, 'd'));  // the dividends before
        const QMap<QString, QByteArray> before{{"DORI1.DIV", get(to + "DORI1.DIV")}};

        // Cancel at the question, the only one: nothing changes.
        prompter.clear();
        prompter.answers = {MsgAnswer::Cancel};
        EXPECT_FALSE(CopyBackupFiles(app, from, to, ListCopyFiles(from)).asked);
        ASSERT_EQ(prompter.shown.size(), 1);
        const QString kept = keptFolderNamed(prompter.shown[0].text);
        // A restore names what the data folder's file holds; a backup, what only its copy holds (below).
        const QString asked = prompter.shown[0].text;
        EXPECT_EQ(restore ? asked : asked.left(asked.indexOf("\n\nThese files of the data folder lack")),
                  "From: \n" + folderOf(from) + "\nTo  : \n" + folderOf(to)
                                              + (restore ? "\n\nThe backup's copies replace these files of the data folder, "
                                                           "which hold other data; each is set aside first in the folder "
                                                           + kept + " of the data folder:\nPortfolio 1: the dividends file "
                                                                    "DORI1.DIV holds 3 dividends; the backup's copy is empty"
                                                         : "\n\nDORI1.DIV is empty: the destination's file of that name, "
                                                           "which holds data, is set aside in the folder " + kept
                                                               + " beside it, and the empty file put in its place."));
        EXPECT_EQ(get(to + "DORI1.DIV"), before["DORI1.DIV"]);

        prompter.clear();
        const CopyAllResult r = CopyBackupFiles(app, from, to, ListCopyFiles(from));
        EXPECT_FALSE(r.error);
        EXPECT_EQ(r.copied, QStringList({"DORI1.DIV", "DORI1.EQY"}));
        EXPECT_EQ(r.emptied, QStringList({"DORI1.DIV"}));
        EXPECT_EQ(r.skipped, QStringList({"DORI2.DIV"}));
        EXPECT_TRUE(r.refused.isEmpty());
        EXPECT_EQ(get(to + "DORI1.DIV"), "");
        EXPECT_EQ(r.setAside, QStringList{to + "DORI1.DIV"});
        EXPECT_EQ(get(r.keptFolder + "/DORI1.DIV"), before["DORI1.DIV"]);
        EXPECT_FALSE(QFile::exists(to + "DORI2.DIV"));
        EXPECT_TRUE(prompter.lastMessage()->text.startsWith(BackupRestoreDone));
        EXPECT_TRUE(prompter.lastMessage()->text.contains("\n\nSet aside in the folder "));
        // Cleared by a version that kept no record of it: what the copy set aside holds is named.
        if (!restore)
            EXPECT_TRUE(prompter.lastMessage()->text.contains("Portfolio 1: the dividends file DORI1.DIV in the data folder "
                                                              "holds nothing and lacks 3 dividends"))
                << prompter.lastMessage()->text.toStdString();
        EXPECT_TRUE(namedWhole(*prompter.lastMessage(), r.keptFolder));
        EXPECT_TRUE(prompter.lastMessage()->text.contains(": DORI1.DIV. "));
        ASSERT_TRUE(root.removeMade(r.keptFolder));

        // The next copy finds both empty: passed over, and complete.
        prompter.clear();
        const CopyAllResult again = CopyBackupFiles(app, from, to, ListCopyFiles(from));
        EXPECT_EQ(again.skipped, QStringList({"DORI1.DIV", "DORI2.DIV"}));
        EXPECT_EQ(prompter.shown[0].text, "From: \n" + folderOf(from) + "\nTo  : \n" + folderOf(to));
        EXPECT_EQ(prompter.lastMessage()->text, BackupRestoreDone);
    }
    // Several are named in one sentence.
    emptyFolders();
    put(data + "DORI1.DIV", "");
    put(data + "DORI3.DIV", "");
    put(bak + "DORI1.DIV", QByteArray(DivRecord::Length, 'd'));
    put(bak + "DORI3.DIV", QByteArray(DivRecord::Length, 'd'));
    prompter.clear();
    const CopyAllResult r = CopyBackupFiles(app, data, bak, ListCopyFiles(data));
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_TRUE(prompter.shown[0].text.contains("\n\nThese files are empty: DORI1.DIV, DORI3.DIV. The destination's "
                                                "files of those names, which hold data, are set aside in the folder "
                                                + keptFolderNamed(prompter.shown[0].text)
                                                + " beside them, and the empty files put in their places."))
        << prompter.shown[0].text.toStdString();
    EXPECT_EQ(get(bak + "DORI3.DIV"), "");
    EXPECT_EQ(get(r.keptFolder + "/DORI3.DIV"), QByteArray(DivRecord::Length, 'd'));
}

// An empty file copied alone where the destination has none: empty by the program's own doing
// where the source's record shows it (every entry deleted), it stays so where it goes, so that a
// later copy back over data asks nothing; a copy holding entries is known so where it goes, so
// that the same file found cut there later is no emptying of the program's. A file the program
// knew holding entries and found cut is lost: nothing of it is copied.
TEST_F(Backup, AnEmptyFileCopiedAloneCarriesWhetherTheProgramLeftItSo)
{
    const QByteArray dividends(DivRecord::Length, 'd');
    const struct Case {
        const char* what;
        std::function<void()> lay;
        bool copied, leftSo;  // copied alone; the backup's file then stands as the program left it
    } cases[] = {
        {"every entry deleted", [&] { ASSERT_FALSE(files::writeAtomic(data + "DORI1.DIV", {})); }, true, true},
        {"a copy holding entries", [] {}, true, false},
        {"cut outside the program", [&] {
             startLooksAt(data);
             put(data + "DORI1.DIV", "");
         }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emptyFolders();
        put(data + "DORI1.DIV", dividends);
        c.lay();
        prompter.clear();
        prompter.answers = {MsgAnswer::Ok};
        EXPECT_EQ(CopySelectedFile(app, data, bak, "DORI1.DIV"), c.copied) << prompter.lastMessage()->text.toStdString();
        EXPECT_EQ(QFile::exists(bak + "DORI1.DIV"), c.copied);
        EXPECT_EQ(files::leftByProgram(bak, "DORI1.DIV"), c.leftSo);
        if (!c.copied) {  // the backup holds no copy of it: none is said to stay
            const QString told = vemo::testing::WholeMessages(prompter).join('\n');
            EXPECT_TRUE(told.contains("holds nothing; the backup holds no copy of it")) << told.toStdString();
            EXPECT_FALSE(told.contains("the backup's copy, which holds")) << told.toStdString();
        }
    }
}

// The check of every file read its folder again (and the destination's, for every file not
// there as written), so that a backup of 99 portfolios grew with the square of its files: each
// folder is now read once, whatever the count (the source by the command itself, which judges
// what it holds by its own reading); the backup folder's names in another case (copied from
// another system) are still the ones replaced.
TEST_F(Backup, EachFolderIsReadAtMostOnceWhateverTheFilesCopied)
{
    for (const int portfolios : {10, 60}) {
        SCOPED_TRACE(portfolios);
        emptyFolders();
        for (int p = 1; p <= portfolios; ++p) {
            put(data + QStringLiteral("DORI%1.EQY").arg(p), QByteArray(EqyRecord::Length, 'e'));
            put(data + QStringLiteral("Bank%1.b1").arg(p), QByteArray(64, 'b'));
        }
        const QStringList names = ListCopyFiles(data);
        {
            vemo::testing::FolderReadings readings;
            const CopyAllResult r = CopyBackupFiles(app, data, bak, names);  // into an empty folder
            ASSERT_EQ(r.copied.size(), 2 * portfolios);
            EXPECT_EQ(readings.of(data), 1);
            EXPECT_EQ(readings.of(bak), 1);
        }
        for (const QString& name : names)
            ASSERT_TRUE(QFile::rename(bak + name, bak + name.toLower()));
        {
            vemo::testing::FolderReadings readings;
            const CopyAllResult r = CopyBackupFiles(app, data, bak, names);  // over it, its names in lower case
            ASSERT_EQ(r.copied.size(), 2 * portfolios);
            EXPECT_EQ(readings.of(bak), 1);
            EXPECT_EQ(readings.count(), 2);
        }
        EXPECT_EQ(ListCopyFiles(bak).size(), names.size());  // the same files replaced, none added
        {
            const QStringList listed = ListCopyFiles(bak);  // the window's list
            vemo::testing::FolderReadings readings;
            const CopyAllResult r = CopyBackupFiles(app, bak, data, listed);  // restore
            ASSERT_EQ(r.copied.size(), 2 * portfolios);
            EXPECT_EQ(readings.of(bak), 1);
            EXPECT_EQ(readings.of(data), 1);
        }
        EXPECT_EQ(ListCopyFiles(data), names);
    }
}

TEST_F(Backup, CancelCopiesNothing)
{
    dataFiles();
    prompter.answers = {MsgAnswer::Cancel};
    const CopyAllResult r = CopyBackupFiles(app, data, bak, ListCopyFiles(data));
    EXPECT_FALSE(r.asked);
    EXPECT_TRUE(QDir(bak).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A restore on a nearly full disk once left the register and some portfolio files from the
// backup and the rest current: every file is staged and all are put in place together.
TEST_F(Backup, ARestoreThatFailsAtAnyStepChangesNoFileAndSaysSo)
{
    // Each run from the same folder, its record too.
    auto current = [&] {
        put(data + "PFHEAD.JUV", QByteArray(PFHeadRecord::Length, 'c'));
        put(data + "DORI1.EQY", QByteArray(EqyRecord::Length, 'c'));
        put(data + "JUV.ini", "current");
        QFile::remove(data + files::LeftEmptyRecordName);
    };
    put(bak + "PFHEAD.JUV", QByteArray(2 * PFHeadRecord::Length, 'b'));
    put(bak + "DORI1.EQY", QByteArray(2 * EqyRecord::Length, 'b'));
    put(bak + "DORI1.OPT", QByteArray(OptRecord::Length, 'b'));  // not in the data folder yet
    put(bak + "JUV.ini", "backed up");
    auto folder = [&] { return contents(data); };
    current();
    // The window's list, made as it opens.
    const QStringList listed = ListCopyFiles(bak);
    QStringList steps;
    {
        IoSteps record;
        prompter.answers = {MsgAnswer::Ok};
        CopyBackupFiles(app, bak, data, listed);
        steps = IoSteps::steps;
    }
    ASSERT_GE(steps.count("rename"), 4);
    ASSERT_TRUE(steps.contains("journal"));
    current();
    QFile::remove(data + "DORI1.OPT");
    const auto before = folder();
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        prompter.clear();
        prompter.answers = {MsgAnswer::Ok};
        IoSteps fail(n, ENOSPC);
        const CopyAllResult r = CopyBackupFiles(app, bak, data, listed);
        if (IoSteps::changeStands(steps[n - 1])) {
            EXPECT_FALSE(r.error);
            EXPECT_EQ(r.copied.size(), 4);
            EXPECT_EQ(files::recoverCommit(data, {bak}).outcome, files::CommitRecovery::Outcome::AlreadyComplete);
            current();
            QFile::remove(data + "DORI1.OPT");
            continue;
        }
        EXPECT_EQ(r.error.number, FileErr::DiskFull);
        EXPECT_TRUE(r.copied.isEmpty());
        EXPECT_EQ(folder(), before);
        const QString text = prompter.lastMessage()->text;
        EXPECT_TRUE(text.startsWith("Disk full. Cannot continue\n")) << text.toStdString();
        EXPECT_TRUE(text.endsWith("\nNo file has been changed.")) << text.toStdString();
        EXPECT_EQ(prompter.lastMessage()->title, "Copy Files");
    }
    prompter.answers = {MsgAnswer::Ok};
    const CopyAllResult ok = CopyBackupFiles(app, bak, data, ListCopyFiles(bak));
    EXPECT_FALSE(ok.error);
    EXPECT_EQ(ok.copied.size(), 4);
    EXPECT_EQ(folder(), (QMap<QString, QByteArray>{{"PFHEAD.JUV", get(bak + "PFHEAD.JUV")},
                                                    {"DORI1.EQY", get(bak + "DORI1.EQY")},
                                                    {"DORI1.OPT", get(bak + "DORI1.OPT")},
                                                    {"JUV.ini", "backed up"}}));
}

TEST_F(Backup, AFileOfPartialRecordsIsRefusedAndASelectedEmptyOneOverDataSetsTheCopyAsideUnlessItIsLost)
{
    dataFiles();
    put(data + "DORI2.EQY", QByteArray(EqyRecord::Length + 5, 'p'));
    CopyAllResult r = CopyBackupFiles(app, data, bak, ListCopyFiles(data));
    EXPECT_EQ(r.refused.size(), 1);
    EXPECT_FALSE(QFile::exists(bak + "DORI2.EQY"));
    EXPECT_TRUE(QFile::exists(bak + "PFHEAD.JUV"));  // the others are copied
    // Not all done, so not told done.
    EXPECT_TRUE(prompter.lastMessage()->text.startsWith("File Backup/Restore not completed: 3 files were copied.\n\nThe files "
                                                        "below were not copied, each named with what it held back.\n\n"
                                                        "Not copied:\n"))
        << prompter.lastMessage()->text.toStdString();
    EXPECT_TRUE(prompter.lastMessage()->text.contains("DORI2.EQY"));

    // The selected empty file: copied where there is nothing; over data, unasked where the program
    // never knew it holding entries, the copy holding data set aside first and named with what it holds.
    EXPECT_TRUE(CopySelectedFile(app, data, bak, "DORI1.DIV"));
    EXPECT_EQ(prompter.lastMessage()->text, "File " + data + "DORI1.DIV copied");
    put(bak + "DORI1.DIV", QByteArray(DivRecord::Length, 'd'));
    prompter.clear();
    EXPECT_TRUE(CopySelectedFile(app, data, bak, "DORI1.DIV"));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(get(bak + "DORI1.DIV"), "");
    const QStringList kept = QDir(bak).entryList({"vemo-set-aside-*"}, QDir::Dirs);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(get(bak + kept[0] + "/DORI1.DIV"), QByteArray(DivRecord::Length, 'd'));
    EXPECT_TRUE(prompter.lastMessage()->text.startsWith("File " + data + "DORI1.DIV copied\n\n"));
    EXPECT_TRUE(prompter.lastMessage()->text.contains("the dividends file DORI1.DIV in the data folder holds nothing and lacks "
                                                      "1 dividend"))
        << prompter.lastMessage()->text.toStdString();
    EXPECT_TRUE(namedWhole(*prompter.lastMessage(), bak + kept[0]));
    EXPECT_TRUE(prompter.lastMessage()->text.endsWith(": DORI1.DIV. Restore Data From Backup lists them, and Restore "
                                                      "Selected File brings each back."));
    // One the program knew holding entries, cut outside it: lost, and never copied over the copy
    // that holds its entries.
    put(data + "DORI1.DIV", QByteArray(DivRecord::Length, 'e'));
    startLooksAt(data);
    put(data + "DORI1.DIV", "");
    put(bak + "DORI1.DIV", QByteArray(DivRecord::Length, 'e'));
    prompter.clear();
    EXPECT_FALSE(CopySelectedFile(app, data, bak, "DORI1.DIV"));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text,
              "Portfolio 1: the dividends file DORI1.DIV in the data folder was lost outside the program and holds nothing; "
              "the backup's copy, which holds 1 dividend, stays as it is; it was not copied: Restore Data From Backup brings "
              "the entries back with Restore Selected File.");
    EXPECT_EQ(get(bak + "DORI1.DIV"), QByteArray(DivRecord::Length, 'e'));
}

// A restore whose every file was refused said " File Backup/Restore completed " above the list of
// the files not copied. Neither a restore nor a backup says done when a file was refused.
TEST_F(Backup, ACopyOfAllFilesWhereEveryFileIsRefusedIsNotToldCompleted)
{
    for (const bool restore : {true, false}) {
        SCOPED_TRACE(restore ? "restore" : "backup");
        const QString from = restore ? bak : data;
        const QString to = restore ? data : bak;
        for (const QString& folder : {data, bak})
            for (const QString& name : QDir(folder).entryList(QDir::Files))
                QFile::remove(folder + name);
        // Each a record file that is not a whole number of its records.
        put(from + "PFHEAD.JUV", QByteArray(PFHeadRecord::Length + 1, 'h'));
        put(from + "DORI1.EQY", QByteArray(EqyRecord::Length - 1, 'e'));
        put(to + "DORI1.EQY", QByteArray(EqyRecord::Length, 'k'));
        prompter.clear();
        const CopyAllResult r = CopyBackupFiles(app, from, to, ListCopyFiles(from));
        EXPECT_FALSE(r.error);
        EXPECT_TRUE(r.copied.isEmpty());
        EXPECT_EQ(r.refused.size(), 2);
        const PromptRecord& told = *prompter.lastMessage();
        EXPECT_TRUE(told.text.startsWith("File Backup/Restore not completed: no file was copied.\n\nThe files below were not "
                                         "copied"))
            << told.text.toStdString();
        EXPECT_FALSE(told.text.contains("completed \n")) << told.text.toStdString();
        EXPECT_EQ(told.title, "Backup/Restore");
        EXPECT_EQ(get(to + "DORI1.EQY"), QByteArray(EqyRecord::Length, 'k'));
        EXPECT_FALSE(QFile::exists(to + "PFHEAD.JUV"));
    }
}

// A backup whose undo failed once went on taking copies: "Copy selected file" wrote a file of
// it and said "copied", and the next start put the old one back without a word. Until a start
// settles the change no copy is made over a file it names, and the refusal says what it is and
// that no file has been changed.
TEST_F(Backup, NoCopyIsMadeOverAFileOfABackupWhoseUndoFailedUntilTheNextStart)
{
    dataFiles();
    const QByteArray older(EqyRecord::Length, 'o');
    put(bak + "DORI1.EQY", older);
    CopyAllResult r;
    {
        UndoFails undo(2);
        r = CopyBackupFiles(app, data, bak, ListCopyFiles(data));
    }
    ASSERT_EQ(r.error.number, FileErr::DiskFull);
    ASSERT_EQ(r.error.leftNew, QStringList{bak + "DORI1.EQY"});
    const QByteArray left = get(bak + "DORI1.EQY");

    prompter.clear();
    EXPECT_FALSE(CopySelectedFile(app, data, bak, "DORI1.EQY"));
    EXPECT_EQ(prompter.lastMessage()->text,
              UnfinishedChangeText + "\nFile of an unfinished change: " + bak + "DORI1.EQY\nNo file has been changed.");
    r = CopyBackupFiles(app, data, bak, ListCopyFiles(data));
    EXPECT_EQ(r.error.number, FileErr::UnfinishedChange);
    const QString text = prompter.lastMessage()->text;
    EXPECT_TRUE(text.startsWith(UnfinishedChangeText + "\n")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\nNo file has been changed.")) << text.toStdString();
    EXPECT_EQ(get(bak + "DORI1.EQY"), left);

    // The next start undoes the backup; then the copy is made.
    const files::CommitRecovery undo = files::recoverCommit(data, {bak});
    EXPECT_EQ(undo.outcome, files::CommitRecovery::Outcome::Undone);
    EXPECT_TRUE(undo.undoFailed);
    EXPECT_EQ(get(bak + "DORI1.EQY"), older);
    EXPECT_TRUE(CopySelectedFile(app, data, bak, "DORI1.EQY"));
    EXPECT_EQ(get(bak + "DORI1.EQY"), get(data + "DORI1.EQY"));
}

TEST(BackupNames, OfNamesThatDifferOnlyInCaseTheOneTheProgramReadsIsKnown)
{
    const std::pair<QStringList, const char*> cases[] = {
        {{"BANK3.B1", "Bank3.b1", "bank3.b1"}, "Bank3.b1"},    // the program's own spelling
        {{"dori1.eqy", "DORI1.EQY"}, "DORI1.EQY"},
        {{"Dori1.Eqy", "dori1.eqy"}, "Dori1.Eqy"},             // neither: the first in code order
        {{"pfhead.juv", "PFHEAD.JUV", "PFHead.JUV"}, "PFHEAD.JUV"},
        {{"notes.txt", "NOTES.TXT"}, "NOTES.TXT"},             // no name of the program's
    };
    for (const auto& [names, read] : cases)
        EXPECT_EQ(NameTheProgramReads(names), read) << names.join(' ').toStdString();
    EXPECT_EQ(ProgramSpelling("bank12.B3"), "Bank12.b3");
    EXPECT_EQ(ProgramSpelling("dori7.adj"), "DORI7.ADJ");
    EXPECT_EQ(ProgramSpelling("juv.INI"), "JUV.ini");
    EXPECT_EQ(ProgramSpelling("05Jan04.mv"), "");
}

// A stale copy of a ledger brought back from a stick beside the one the program reads (Bank3.b1
// and bank3.b1, BANK3.B1): both were staged onto the one destination, the last listed won, and
// the backup stored the stale one and said "completed"; a later restore put it over the current
// ledger. Each file is copied once, the one the program reads, and the others are named as not
// copied, by a backup and by a restore alike.
TEST_F(Backup, OfNamesThatDifferOnlyInCaseTheOneTheProgramReadsIsCopiedAndTheOthersNamed)
{
    const QByteArray current(BankTxRecord::Length, 'c'), stale(BankTxRecord::Length, 's');
    for (const bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "restore" : "backup");
        emptyFolders();
        const QString from = restore ? bak : data;
        const QString to = restore ? data : bak;
        put(from + "Bank3.b1", current);
        put(from + "BANK3.B1", stale);
        put(from + "bank3.b1", stale);
        put(from + "DORI1.EQY", QByteArray(EqyRecord::Length, 'c'));
        put(from + "dori1.eqy", QByteArray(EqyRecord::Length, 's'));
        put(to + "bank3.B1", QByteArray(BankTxRecord::Length, 'o'));  // the destination's, in its own case
        prompter.clear();
        const CopyAllResult r = CopyBackupFiles(app, from, to, ListCopyFiles(from));
        EXPECT_FALSE(r.error);
        EXPECT_EQ(r.copied, QStringList({"Bank3.b1", "DORI1.EQY"}));
        EXPECT_EQ(r.refused,
                  QStringList({from + "BANK3.B1 differs only in letter case from Bank3.b1, the name the program reads; "
                                      "it was not copied.",
                               from + "bank3.b1 differs only in letter case from Bank3.b1, the name the program reads; "
                                      "it was not copied.",
                               from + "dori1.eqy differs only in letter case from DORI1.EQY, the name the program reads; "
                                      "it was not copied."}));
        EXPECT_EQ(get(to + "bank3.B1"), current);  // replaced under the name it has there
        EXPECT_EQ(get(to + "DORI1.EQY"), QByteArray(EqyRecord::Length, 'c'));
        EXPECT_EQ(QDir(to).entryList(QDir::Files), QStringList({"bank3.B1", "DORI1.EQY"}));
        const PromptRecord& told = *prompter.lastMessage();
        EXPECT_TRUE(told.text.contains("\n\nNot copied:\n")) << told.text.toStdString();
        EXPECT_TRUE(told.text.startsWith("File Backup/Restore not completed: 2 files were copied.\n\nThe files below were not "
                                         "copied"))
            << told.text.toStdString();
        EXPECT_TRUE(told.text.contains("dori1.eqy differs only in letter case")) << told.text.toStdString();
        EXPECT_EQ(told.title, "Backup/Restore");
    }
    // The one selected is copied only where it is the one the program reads.
    prompter.clear();
    EXPECT_FALSE(CopySelectedFile(app, bak, data, "BANK3.B1"));
    EXPECT_EQ(prompter.lastMessage()->text, bak + "BANK3.B1 differs only in letter case from Bank3.b1, the name the "
                                                  "program reads; it was not copied.");
    EXPECT_EQ(get(data + "bank3.B1"), current);
    EXPECT_TRUE(CopySelectedFile(app, bak, data, "Bank3.b1"));
    EXPECT_EQ(prompter.lastMessage()->text, "File " + bak + "Bank3.b1 copied");
}

// A data file kept as a link was left out of "Backup all files" (and a backup file kept as a link
// out of "Restore all files") and the copy said "completed", the backup holding an older copy. A
// link is copied as the file it names; one that names nothing or a folder is named as not copied.
TEST_F(Backup, ADataFileKeptAsALinkIsCopiedAsTheFileItNamesOrNamed)
{
    TestFolder outside;
    outside.write("trades.dat", QByteArray(2 * EqyRecord::Length, 't'));
    QDir(outside.path()).mkpath("folder");
    dataFiles();
    ASSERT_TRUE(QFile::link(outside.file("trades.dat"), data + "DORI2.EQY"));
    ASSERT_TRUE(QFile::link(outside.file("none.dat"), data + "DORI5.EQY"));
    ASSERT_TRUE(QFile::link(outside.file("folder"), data + "DORI6.EQY"));
    put(bak + "DORI2.EQY", QByteArray(EqyRecord::Length, 'o'));  // the older copy
    const CopyAllResult b = CopyBackupFiles(app, data, bak, ListCopyFiles(data));
    EXPECT_FALSE(b.error);
    EXPECT_EQ(b.copied, QStringList({"DORI1.EQY", "DORI2.EQY", "JUV.ini", "PFHEAD.JUV"}));
    EXPECT_EQ(b.refused, QStringList({data + "DORI5.EQY is a link to " + outside.file("none.dat")
                                          + ", which is not there; it was not copied.",
                                      data + "DORI6.EQY is a link to " + outside.file("folder")
                                          + ", which is not an ordinary file; it was not copied."}));
    EXPECT_FALSE(QFileInfo(bak + "DORI2.EQY").isSymLink());
    EXPECT_EQ(get(bak + "DORI2.EQY"), QByteArray(2 * EqyRecord::Length, 't'));
    EXPECT_FALSE(QFileInfo(bak + "DORI5.EQY").exists() || QFileInfo(bak + "DORI5.EQY").isSymLink());
    EXPECT_TRUE(prompter.lastMessage()->text.startsWith("File Backup/Restore not completed: 4 files were copied."))
        << prompter.lastMessage()->text.toStdString();

    // A backup file kept as a link is restored as the file it names.
    QFile::remove(bak + "JUV.ini");
    outside.write("juv.ini", "[Portfolio]\r\nLastPF=2\r\n");
    ASSERT_TRUE(QFile::link(outside.file("juv.ini"), bak + "JUV.ini"));
    prompter.clear();
    EXPECT_FALSE(CopySelectedFile(app, data, bak, "DORI5.EQY"));
    EXPECT_EQ(prompter.lastMessage()->text,
              data + "DORI5.EQY is a link to " + outside.file("none.dat") + ", which is not there; it was not copied.");

    for (const char* broken : {"DORI5.EQY", "DORI6.EQY"})
        QFile::remove(data + broken);
    prompter.clear();
    const QByteArray replaced = get(data + "JUV.ini");
    const CopyAllResult r = CopyBackupFiles(app, bak, data, ListCopyFiles(bak));
    EXPECT_EQ(r.copied, QStringList({"DORI1.EQY", "DORI2.EQY", "JUV.ini", "PFHEAD.JUV"}));
    EXPECT_TRUE(prompter.lastMessage()->text.startsWith(BackupRestoreDone)) << prompter.lastMessage()->text.toStdString();
    // The data folder's file it replaces, which held other data, is set aside.
    EXPECT_EQ(r.replaced, QStringList{"JUV.ini"});
    EXPECT_EQ(get(r.keptFolder + "/JUV.ini"), replaced);
    EXPECT_EQ(get(data + "JUV.ini"), "[Portfolio]\r\nLastPF=2\r\n");
    EXPECT_EQ(outside.read("juv.ini"), "[Portfolio]\r\nLastPF=2\r\n");
}

// A link in a destination's place (a data file linked to a backup's copy under another name, a
// backup's copy linked to a data file) is replaced by name, never written through: the question
// names it before anything is copied, and what it names is left as it is.
TEST_F(Backup, ALinkInADestinationsPlaceIsReplacedByNameAndNamedInTheQuestion)
{
    dataFiles();
    put(bak + "DORI1.EQY", QByteArray(EqyRecord::Length, 'b'));
    put(bak + "OLD.EQY", QByteArray(EqyRecord::Length, 'o'));
    QFile::remove(data + "DORI1.EQY");
    ASSERT_TRUE(QFile::link(bak + "OLD.EQY", data + "DORI1.EQY"));
    prompter.clear();
    const CopyAllResult r = CopyBackupFiles(app, bak, data, {"DORI1.EQY"});
    EXPECT_EQ(r.copied, QStringList{"DORI1.EQY"});
    const QString question = prompter.shown[0].text;
    EXPECT_TRUE(question.startsWith("From: \n" + root.path() + "/pfbak\nTo  : \n" + root.path()
                                    + "/pfdata\n\nA link stands in the place of DORI1.EQY (a link to "))
        << question.toStdString();
    EXPECT_TRUE(question.endsWith("): the link itself is replaced, and the file it names is left as it is."));
    EXPECT_TRUE((question + prompter.shown[0].detail).contains(bak + "OLD.EQY"));
    EXPECT_FALSE(QFileInfo(data + "DORI1.EQY").isSymLink());
    EXPECT_EQ(get(data + "DORI1.EQY"), QByteArray(EqyRecord::Length, 'b'));
    EXPECT_EQ(get(bak + "OLD.EQY"), QByteArray(EqyRecord::Length, 'o'));
    EXPECT_EQ(prompter.lastMessage()->text, BackupRestoreDone);

    // The one file selected: no question, the message says what became of the link.
    QFile::remove(bak + "JUV.ini");
    ASSERT_TRUE(QFile::link(data + "JUV.ini", bak + "JUV.ini"));
    put(data + "JUV.ini", "current");
    prompter.clear();
    EXPECT_TRUE(CopySelectedFile(app, data, bak, "JUV.ini"));
    const PromptRecord& told = *prompter.lastMessage();
    EXPECT_TRUE(told.text.startsWith("File " + data + "JUV.ini copied\n\nA link stood in the place of JUV.ini (a link to "))
        << told.text.toStdString();
    EXPECT_TRUE(told.text.endsWith("): the link itself was replaced, and the file it names is left as it was."));
    EXPECT_TRUE((told.text + told.detail).contains(data + "JUV.ini)"));
    EXPECT_FALSE(QFileInfo(bak + "JUV.ini").isSymLink());
    EXPECT_EQ(get(bak + "JUV.ini"), "current");
}

TEST_F(Backup, FoldersAreCheckedBeforeAnyCopy)
{
    dataFiles();
    EXPECT_FALSE(CopySelectedFile(app, data, bak, ""));
    EXPECT_EQ(prompter.lastMessage()->text, "Select the file to copy in the list.");

    EXPECT_FALSE(CopySelectedFile(app, data, data, "JUV.ini"));
    EXPECT_EQ(prompter.lastMessage()->title, "Backup/Restore");

    EXPECT_FALSE(CopyBackupFiles(app, root.path() + "/gone/", bak, {}).asked);
    EXPECT_EQ(prompter.lastMessage()->text, " Directory " + root.path() + "/gone not found");

    // A destination that is not there is made, after saying so.
    prompter.clear();
    const QString fresh = root.path() + "/fresh/bak/";
    EXPECT_TRUE(CopySelectedFile(app, data, fresh, "JUV.ini"));
    EXPECT_EQ(prompter.messages()[0], "Directory not found - creating " + root.path() + "/fresh/bak");
    EXPECT_EQ(get(fresh + "JUV.ini"), "[Portfolio]\r\nLastPF=1\r\n");
}

TEST(BackupText, NothingToRestoreNamesTheBackupFolder)
{
    EXPECT_EQ(NothingToRestoreText("/home/jo/vemowin/pfbak/"),
              "There are no files in the backup directory/diskette to restore. Make sure the directory path "
              "/home/jo/vemowin/pfbak/ for Portfolio Data Backup is correct. ");
}


// A restore wrote the backup's BANK3.B1 into the data folder's stale BANK3.B1 beside Bank3.b1, the
// ledger the program reads, and said "completed"; from a backup holding the current BANK3.B1 and
// an old Bank3.b1 it put the old one over the live ledger. The data folder's side of a copy is the
// name the program reads there, the backup's the same name where it stands (else the one the
// program would read there), backup and restore alike; every other name on either side is named.
TEST_F(Backup, ARestoreWritesTheNameTheProgramReadsAndNamesEveryOtherCase)
{
    const QByteArray read(BankTxRecord::Length, 'r'), stale(BankTxRecord::Length, 's'),
        backedUp(2 * BankTxRecord::Length, 'b'), old(BankTxRecord::Length, 'o');
    struct Case {
        const char* what;
        QMap<QString, QByteArray> data, bak;
        QMap<QString, QByteArray> dataAfter;
        QStringList refused, leftAsIs;  // names in the backup folder, in the data folder
    };
    const Case cases[] = {
        {"a stale twin in the data folder", {{"Bank3.b1", read}, {"BANK3.B1", stale}}, {{"BANK3.B1", backedUp}},
         {{"Bank3.b1", backedUp}, {"BANK3.B1", stale}}, {}, {"BANK3.B1"}},
        {"an old twin in the backup folder", {{"BANK3.B1", read}}, {{"BANK3.B1", backedUp}, {"Bank3.b1", old}},
         {{"BANK3.B1", backedUp}}, {"Bank3.b1"}, {}},
        {"twins on both sides", {{"Bank3.b1", read}, {"bank3.b1", stale}}, {{"Bank3.b1", backedUp}, {"BANK3.B1", old}},
         {{"Bank3.b1", backedUp}, {"bank3.b1", stale}}, {"BANK3.B1"}, {"bank3.b1"}},
        {"the data folder's name in another case", {{"bank3.B1", read}}, {{"Bank3.b1", backedUp}},
         {{"bank3.B1", backedUp}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& f : {data, bak})
            for (const QString& name : QDir(f).entryList(QDir::Files))
                QFile::remove(f + name);
        for (auto it = c.data.begin(); it != c.data.end(); ++it)
            put(data + it.key(), it.value());
        for (auto it = c.bak.begin(); it != c.bak.end(); ++it)
            put(bak + it.key(), it.value());
        prompter.clear();
        const CopyAllResult r = CopyBackupFiles(app, bak, data, ListCopyFiles(bak));
        EXPECT_FALSE(r.error);
        QMap<QString, QByteArray> after;
        for (const QString& name : QDir(data).entryList(QDir::Files))
            after[name] = get(data + name);
        EXPECT_EQ(after, c.dataAfter);
        EXPECT_EQ(r.refused.size(), c.refused.size());
        for (int i = 0; i < c.refused.size() && i < r.refused.size(); ++i)
            EXPECT_TRUE(r.refused[i].startsWith(bak + c.refused[i] + " differs only in letter case from "))
                << r.refused[i].toStdString();
        EXPECT_EQ(r.leftAsIs.size(), c.leftAsIs.size());
        for (int i = 0; i < c.leftAsIs.size() && i < r.leftAsIs.size(); ++i)
            EXPECT_TRUE(r.leftAsIs[i].startsWith(data + c.leftAsIs[i] + " differs only in letter case from "))
                << r.leftAsIs[i].toStdString();
        const QString told = prompter.lastMessage()->text;
        // The ledger the program read, which the backup's replaces, is set aside first.
        EXPECT_EQ(get(r.keptFolder + "/" + NameTheProgramReads(QStringList(c.data.keys()))), read);
        if (c.refused.isEmpty() && c.leftAsIs.isEmpty())
            EXPECT_TRUE(told.startsWith(BackupRestoreDone)) << told.toStdString();
        else
            EXPECT_TRUE(told.startsWith("File Backup/Restore not completed: 1 file was copied.")) << told.toStdString();
        if (!c.leftAsIs.isEmpty()) {
            EXPECT_TRUE(told.contains("\n\nLeft as they are:\n")) << told.toStdString();
            EXPECT_TRUE(namedWhole(*prompter.lastMessage(), data + c.leftAsIs[0] + " differs only in letter case from "
                                                                + NameTheProgramReads(QStringList(c.data.keys()))
                                                                + ", the name the program reads; it was left as it is."))
                << told.toStdString();
        }

        // A backup of the same folder pairs the same two files: the data folder's read ledger goes
        // to the backup's copy that the restore took.
        const QString readName = NameTheProgramReads(QStringList(c.data.keys()));
        put(data + readName, QByteArray(3 * BankTxRecord::Length, 'n'));
        const CopyAllResult b = CopyBackupFiles(app, data, bak, ListCopyFiles(data));
        EXPECT_FALSE(b.error);
        EXPECT_EQ(b.copied, QStringList{readName});
        const CopyAllResult back = CopyBackupFiles(app, bak, data, ListCopyFiles(bak));
        EXPECT_EQ(get(data + readName), QByteArray(3 * BankTxRecord::Length, 'n'));
    }
}

// A restore made plain files of the user's links (a share file and a ledger kept in a synced
// folder), so that the synced copies kept the entries made since the backup and every later save
// went into the data folder. It writes where the user's link points, as a save does, the link
// kept; a link that names a file the program holds under another name (another portfolio's, a
// backup's copy) is replaced by name, named in the question; one that cannot be written through
// (its folder away, or there without the file yet, which a sync may still bring) is named, not
// copied. A backup's copy is the program's own: a link there is replaced by name.
TEST_F(Backup, ARestoreWritesWhereTheUsersLinksPointAndKeepsThem)
{
    TestFolder synced;
    dataFiles();
    synced.write("DORI1.EQY", QByteArray(3 * EqyRecord::Length, 'n'));  // entries made since the backup
    synced.write("Bank1.b1", QByteArray(3 * BankTxRecord::Length, 'n'));
    QFile::remove(data + "DORI1.EQY");
    ASSERT_TRUE(QFile::link(synced.file("DORI1.EQY"), data + "DORI1.EQY"));
    ASSERT_TRUE(QFile::link(QDir(data).relativeFilePath(synced.file("Bank1.b1")), data + "Bank1.b1"));
    put(data + "DORI6.EQY", QByteArray(EqyRecord::Length, '6'));  // portfolio 6's
    ASSERT_TRUE(QFile::link("DORI6.EQY", data + "DORI5.EQY"));
    ASSERT_TRUE(QFile::link(synced.file("gone/DORI7.EQY"), data + "DORI7.EQY"));  // its folder is away
    ASSERT_TRUE(QFile::link(synced.file("DORI8.EQY"), data + "DORI8.EQY"));      // names nothing yet
    for (const char* name : {"DORI1.EQY", "DORI5.EQY", "DORI7.EQY", "DORI8.EQY"})
        put(bak + name, QByteArray(EqyRecord::Length, 'b'));
    put(bak + "Bank1.b1", QByteArray(BankTxRecord::Length, 'b'));
    put(bak + "DORI6.EQY", QByteArray(EqyRecord::Length, '6'));

    const CopyAllResult r = CopyBackupFiles(app, bak, data, ListCopyFiles(bak));
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.copied, QStringList({"Bank1.b1", "DORI1.EQY", "DORI5.EQY", "DORI6.EQY"}));
    EXPECT_FALSE(QFileInfo::exists(synced.file("DORI8.EQY")));
    for (const char* name : {"DORI1.EQY", "Bank1.b1"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(QFileInfo(data + name).isSymLink());
        EXPECT_EQ(synced.read(name), get(bak + name));
    }
    EXPECT_EQ(QFileInfo(data + "Bank1.b1").symLinkTarget(), synced.file("Bank1.b1"));
    // Portfolio 6's file is left as it was; DORI5.EQY is a file of its own now.
    EXPECT_FALSE(QFileInfo(data + "DORI5.EQY").isSymLink());
    EXPECT_EQ(get(data + "DORI5.EQY"), QByteArray(EqyRecord::Length, 'b'));
    EXPECT_EQ(get(data + "DORI6.EQY"), QByteArray(EqyRecord::Length, '6'));
    const QString question = prompter.shown[0].text;
    EXPECT_TRUE(question.contains("\n\nA link stands in the place of DORI5.EQY (a link to ")) << question.toStdString();
    EXPECT_TRUE(question.contains("): the link itself is replaced, and the file it names is left as it is."));
    EXPECT_TRUE(namedWhole(prompter.shown[0], "DORI5.EQY (a link to " + data + "DORI6.EQY)"));
    // The link it cannot write through is named before anything is copied.
    EXPECT_TRUE(question.contains("\n\nNot copied:\n")) << question.toStdString();
    EXPECT_TRUE(namedWhole(prompter.shown[0], data + "DORI7.EQY is a link that cannot be written through ("));
    EXPECT_TRUE(question.contains("; it is not replaced.")) << question.toStdString();
    EXPECT_FALSE(question.contains("in the place of DORI1.EQY") || question.contains("in the place of Bank1.b1"))
        << question.toStdString();
    // What they held, the entries made since, is named and set aside before they are written.
    EXPECT_TRUE(namedWhole(prompter.shown[0], "Portfolio 1: the trades file DORI1.EQY holds 3 trades; the backup's copy holds 1 trade"))
        << question.toStdString();
    EXPECT_EQ(get(r.keptFolder + "/DORI1.EQY"), QByteArray(3 * EqyRecord::Length, 'n'));
    EXPECT_EQ(get(r.keptFolder + "/Bank1.b1"), QByteArray(3 * BankTxRecord::Length, 'n'));
    // The links whose folder is away, or whose file is not there yet: named, nothing made.
    ASSERT_EQ(r.refused.size(), 2);
    EXPECT_TRUE(r.refused[0].startsWith(data + "DORI7.EQY is a link that cannot be written through (")) << r.refused[0].toStdString();
    EXPECT_TRUE(r.refused[1].startsWith(data + "DORI8.EQY is a link that cannot be written through (" + data
                                        + "DORI8.EQY cannot be read now, behind a link into " + synced.path()
                                        + ", a folder that is there but does not hold the file yet."))
        << r.refused[1].toStdString();
    EXPECT_TRUE(QFileInfo(data + "DORI7.EQY").isSymLink());
    EXPECT_TRUE(QFileInfo(data + "DORI8.EQY").isSymLink());
    EXPECT_TRUE(prompter.lastMessage()->text.startsWith("File Backup/Restore not completed: 4 files were copied."));

    // The one file selected likewise.
    synced.write("DORI1.EQY", QByteArray(2 * EqyRecord::Length, 'm'));
    prompter.answers = {MsgAnswer::Ok};  // it holds other data: asked, and set aside
    EXPECT_TRUE(CopySelectedFile(app, bak, data, "DORI1.EQY"));
    EXPECT_TRUE(prompter.lastMessage()->text.startsWith("File " + bak + "DORI1.EQY copied\n\nSet aside in the folder "))
        << prompter.lastMessage()->text.toStdString();
    EXPECT_TRUE(QFileInfo(data + "DORI1.EQY").isSymLink());
    EXPECT_EQ(synced.read("DORI1.EQY"), get(bak + "DORI1.EQY"));

    // A backup reads through the user's link and replaces a link in the backup folder by name.
    QFile::remove(bak + "DORI1.EQY");
    ASSERT_TRUE(QFile::link(synced.file("DORI1.EQY"), bak + "DORI1.EQY"));
    synced.write("DORI1.EQY", QByteArray(EqyRecord::Length, 'c'));
    prompter.clear();
    CopyBackupFiles(app, data, bak, {"DORI1.EQY"});
    EXPECT_TRUE(prompter.shown[0].text.contains("A link stands in the place of DORI1.EQY")) << prompter.shown[0].text.toStdString();
    EXPECT_FALSE(QFileInfo(bak + "DORI1.EQY").isSymLink());
    EXPECT_EQ(get(bak + "DORI1.EQY"), QByteArray(EqyRecord::Length, 'c'));
    EXPECT_EQ(synced.read("DORI1.EQY"), QByteArray(EqyRecord::Length, 'c'));
}

// A backup made about 1.5 times the looks at files of the build before it, several at each file
// where its one listing holds it. A backup and a restore look at each source file once, and at
// each destination once beyond what the staging of its new content looks at.
TEST_F(Backup, EachFileIsLookedAtOnceByABackupAndARestore)
{
    const int portfolios = 40;
    // Each file holds the backup's entry and one entered since.
    const QByteArray oldTrade(EqyRecord::Length, 'o'), oldPosting(BankTxRecord::Length, 'o');
    for (int p = 1; p <= portfolios; ++p) {
        put(data + QStringLiteral("DORI%1.EQY").arg(p), oldTrade + QByteArray(EqyRecord::Length, 'e'));
        put(data + QStringLiteral("Bank%1.b1").arg(p), oldPosting + QByteArray(BankTxRecord::Length, 'b'));
        put(bak + QStringLiteral("DORI%1.EQY").arg(p), oldTrade);
        put(bak + QStringLiteral("Bank%1.b1").arg(p), oldPosting);
    }
    TestFolder yard;
    for (const QString& name : QDir(data).entryList(QDir::Files))
        yard.write(name, "old");
    const QStringList names = ListCopyFiles(data);
    ASSERT_EQ(names.size(), 2 * portfolios);
    // The yardstick: the same contents staged and put in place directly.
    long staging = 0;
    {
        vemo::testing::FileLooks looks;
        files::StagedFiles staged(yard.path());
        for (const QString& name : names)
            ASSERT_FALSE(staged.stage(yard.file(name), QByteArray(EqyRecord::Length, 'e'), files::AtLink::Replace));
        ASSERT_FALSE(staged.commit());
        for (const QString& name : names)
            staging += looks.at(yard.file(name));
    }
    for (const bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "restore" : "backup");
        const QString from = restore ? bak : data, to = restore ? data : bak;
        vemo::testing::FileLooks looks;
        const CopyAllResult r = CopyBackupFiles(app, from, to, names);
        ASSERT_EQ(r.copied.size(), names.size());
        int most = 0;
        for (const QString& name : names)
            most = std::max(most, looks.at(from + name));
        EXPECT_EQ(most, 1);
        long atDestinations = 0;
        for (const QString& name : names)
            atDestinations += looks.at(to + name);
        EXPECT_LE(atDestinations, staging + names.size());
    }
}

// The backup folder held the current BANK3.B1 and an old Bank3.b1 (a copy from an earlier version
// or another machine): every later "Backup all files" said "not completed", naming the old name as
// left as it is, for ever. The backup is the program's copy of the data folder: its other names
// of a file the data folder does not hold are named in the question, with their size and date and
// the file copied's, and set aside with the copy into a folder of their own in the backup folder,
// never deleted.
TEST_F(Backup, ABackupSetsAsideTheBackupsOtherNamesOfAFileTheDataFolderDoesNotHold)
{
    // The data folder's file holds the backup's postings and one entered since.
    const QByteArray old(BankTxRecord::Length, 'o'), current = old + QByteArray(BankTxRecord::Length, 'c'),
                     older(BankTxRecord::Length, 's');
    const QByteArray div(DivRecord::Length, 'd');
    const struct Case {
        const char* what;
        QMap<QString, QByteArray> data, bak;  // before
        QMap<QString, QByteArray> after;      // the backup folder after OK
        QString twin, kept;                   // named in the question: "TWIN (...) differs ... from KEPT (...)"
        bool emptied = false;                 // the copy of KEPT, which holds data, is set aside too
    } cases[] = {
        {"the data folder's name and an old twin", {{"BANK3.B1", current}}, {{"BANK3.B1", old}, {"Bank3.b1", older}},
         {{"BANK3.B1", current}}, "Bank3.b1", "BANK3.B1"},
        {"two twins, neither the data folder's name", {{"Bank3.b1", current}}, {{"BANK3.B1", old}, {"bank3.b1", older}},
         {{"BANK3.B1", current}}, "bank3.b1", "BANK3.B1"},
        {"a file a clearance emptied, with a twin", {{"DORI3.DIV", ""}}, {{"DORI3.DIV", div}, {"dori3.div", div}},
         {{"DORI3.DIV", ""}}, "dori3.div", "DORI3.DIV", true},
        {"an empty file never backed up, with a twin that is empty too", {{"DORI3.DIV", ""}},
         {{"Dori3.Div", ""}, {"dori3.div", ""}}, {{"Dori3.Div", ""}}, "dori3.div", "Dori3.Div"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emptyFolders();
        for (auto it = c.data.begin(); it != c.data.end(); ++it)
            put(data + it.key(), it.value());
        for (auto it = c.bak.begin(); it != c.bak.end(); ++it)
            put(bak + it.key(), it.value());
        auto backupFolder = [&] { return contents(bak); };
        // Cancel changes nothing; the question names what would go, with its size and date.
        prompter.clear();
        prompter.standing[MsgButtons::YesNoEscapeKeeps] = MsgAnswer::No;  // an empty file: asked, and chosen
        prompter.answers = {MsgAnswer::Cancel};
        EXPECT_FALSE(CopyBackupFiles(app, data, bak, ListCopyFiles(data)).asked);
        EXPECT_EQ(backupFolder(), c.bak);
        const PromptRecord question = copyQuestion();
        EXPECT_EQ(question.title, "Copy all Files");
        EXPECT_TRUE(question.text.contains("\n\nThe data folder holds no file of these names:\n"));
        const qint64 twinSize = c.bak[c.twin].size(), keptSize = c.data.first().size();
        const QString line = QStringLiteral("%1 (%2 bytes, %3) differs only in letter case from %4 (%5 bytes, %6), the name "
                                            "the program reads; it is set aside in the folder vemo-set-aside-")
                                 .arg(bak + c.twin).arg(twinSize).arg(dated(bak + c.twin), c.kept).arg(keptSize)
                                 .arg(dated(data + c.data.firstKey()));
        EXPECT_TRUE(namedWhole(question, line)) << question.text.toStdString() << "\n" << line.toStdString();
        // OK leaves one name holding the data folder's content, the other kept apart, and says completed.
        prompter.clear();
        const CopyAllResult r = CopyBackupFiles(app, data, bak, ListCopyFiles(data));
        EXPECT_FALSE(r.error);
        QStringList aside{bak + c.twin};
        QMap<QString, QByteArray> keptThere{{c.twin, c.bak[c.twin]}};
        if (c.emptied) {
            aside << bak + c.kept;
            keptThere[c.kept] = c.bak[c.kept];
        }
        EXPECT_EQ(r.setAside, aside);
        EXPECT_TRUE(r.leftAsIs.isEmpty());
        EXPECT_EQ(backupFolder(), c.after);
        ASSERT_TRUE(r.keptFolder.startsWith(bak + "vemo-set-aside-")) << r.keptFolder.toStdString();
        EXPECT_EQ(contents(r.keptFolder + "/"), keptThere);
        const PromptRecord done = *prompter.lastMessage();
        EXPECT_TRUE(done.text.startsWith(BackupRestoreDone)) << done.text.toStdString();
        EXPECT_TRUE(done.text.contains("\n\nSet aside in the folder ")) << done.text.toStdString();
        EXPECT_TRUE(namedWhole(done, r.keptFolder));
        EXPECT_TRUE(done.text.contains(": " + c.twin)) << done.text.toStdString();
        // The next backup asks nothing beyond its folders and says completed; a restore too.
        for (const bool restore : {false, true}) {
            prompter.clear();
            const QString from = restore ? bak : data, to = restore ? data : bak;
            EXPECT_FALSE(CopyBackupFiles(app, from, to, ListCopyFiles(from)).error);
            EXPECT_EQ(prompter.shown.front().text, "From: \n" + folderOf(from) + "\nTo  : \n" + folderOf(to));
            // A restore names the copies the backup set aside, which stay.
            const QString told = prompter.lastMessage()->text;
            if (restore && told != BackupRestoreDone)
                EXPECT_TRUE(told.startsWith(BackupRestoreDone + "\n\n") && told.contains(" set aside earlier, which no loss lacks, "))
                    << told.toStdString();
            else
                EXPECT_EQ(told, BackupRestoreDone);
        }
        EXPECT_EQ(backupFolder(), c.after);
        ASSERT_TRUE(root.removeMade(r.keptFolder));
    }
}

// What the backup sets aside is only the backup folder's: a name the data folder holds too (its own
// twin, named as not copied), anything that is not a file, and every name in the data folder on a
// restore are left as they are; a link in the backup folder goes itself, kept apart as a link to
// what it named, and what it names stays where it is.
TEST_F(Backup, ABackupSetsAsideOnlyTheBackupsOwnOtherNames)
{
    // Each data file holds the backup's entries and one entered since.
    const QByteArray stale(BankTxRecord::Length, 's'), current = stale + QByteArray(BankTxRecord::Length, 'c');
    const QByteArray backedUp(EqyRecord::Length, 'b'), later = backedUp + QByteArray(EqyRecord::Length, 'f');
    put(data + "Bank3.b1", current);
    put(data + "BANK3.B1", stale);
    put(bak + "Bank3.b1", stale);
    put(bak + "BANK3.B1", stale);
    put(data + "DORI1.EQY", backedUp + QByteArray(EqyRecord::Length, 'e'));
    put(bak + "DORI1.EQY", backedUp);
    QDir(bak).mkdir("dori1.eqy");
    put(data + "DORI2.EQY", later);
    put(bak + "DORI2.EQY", backedUp);
    put(root.path() + "/elsewhere", "kept");
    QFile::link(root.path() + "/elsewhere", bak + "dori2.eqy");
    CopyAllResult r = CopyBackupFiles(app, data, bak, ListCopyFiles(data));
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.setAside, QStringList({bak + "dori2.eqy"}));
    EXPECT_EQ(get(bak + "Bank3.b1"), current);
    EXPECT_EQ(get(bak + "BANK3.B1"), stale);  // the backup of the data folder's own twin
    EXPECT_TRUE(QFileInfo(bak + "dori1.eqy").isDir());
    EXPECT_FALSE(QFileInfo(bak + "dori2.eqy").isSymLink());
    EXPECT_FALSE(QFileInfo::exists(bak + "dori2.eqy"));
    EXPECT_EQ(QFileInfo(r.keptFolder + "/dori2.eqy").symLinkTarget(), root.path() + "/elsewhere");
    EXPECT_EQ(get(bak + "DORI2.EQY"), later);
    EXPECT_EQ(get(root.path() + "/elsewhere"), "kept");
    EXPECT_EQ(r.leftAsIs.size(), 2);
    EXPECT_TRUE(prompter.lastMessage()->text.startsWith(BackupRestoreNotDone(3)));

    // A restore names the data folder's twins and removes none.
    put(bak + "dori3.eqy", QByteArray(EqyRecord::Length, 'b'));
    put(data + "DORI3.EQY", QByteArray(EqyRecord::Length, 'd'));
    put(data + "Dori3.eqy", QByteArray(EqyRecord::Length, 'x'));
    prompter.clear();
    r = CopyBackupFiles(app, bak, data, ListCopyFiles(bak));
    EXPECT_FALSE(r.error);
    // What it replaces of the data folder is set aside; no twin is.
    EXPECT_FALSE(r.setAside.contains(data + "Dori3.eqy"));
    EXPECT_FALSE(r.setAside.contains(data + "BANK3.B1"));
    EXPECT_TRUE(r.setAside.contains(data + "DORI3.EQY"));
    EXPECT_EQ(get(data + "DORI3.EQY"), QByteArray(EqyRecord::Length, 'b'));
    EXPECT_EQ(get(data + "Dori3.eqy"), QByteArray(EqyRecord::Length, 'x'));
    EXPECT_FALSE(prompter.shown.front().text.contains("differs only in letter case from DORI3.EQY (")) << prompter.shown.front().text.toStdString();

    // The selected file's copy never removes the backup of a name the data folder holds, the data
    // folder's listing failing too.
    const QStringList steps = IoSteps::recorded([&] { CopySelectedFile(app, data, bak, "Bank3.b1"); });
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        prompter.clear();
        {
            IoSteps fail(n);
            CopySelectedFile(app, data, bak, "Bank3.b1");
        }
        EXPECT_EQ(get(bak + "BANK3.B1"), stale);
    }
}

// A backup with a twin to set aside, stopped or failing at any step of its change (the second name
// kept apart too), leaves the backup folder all as it was or all as the data folder holds it, and
// the twin's content under one name or the other: never gone.
TEST_F(Backup, ABackupThatSetsATwinAsideStoppedOrFailingAtAnyStepLeavesAllOldOrAllNew)
{
    // The data folder's files hold the backup's entries and one entered since.
    const QByteArray old(BankTxRecord::Length, 'o'), current = old + QByteArray(BankTxRecord::Length, 'c'),
                     older(BankTxRecord::Length, 's');
    const QByteArray trades(EqyRecord::Length, 'b'), tradesNow = trades + QByteArray(EqyRecord::Length, 'e');
    put(data + "BANK3.B1", current);
    put(data + "DORI1.EQY", tradesNow);
    const QMap<QString, QByteArray> before{{"BANK3.B1", old}, {"Bank3.b1", older}, {"DORI1.EQY", trades}};
    const QMap<QString, QByteArray> after{{"BANK3.B1", current}, {"DORI1.EQY", tradesNow}};
    auto former = [&] {
        for (const QString& name : QDir(bak).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(bak + name);
        for (const QString& kept : QDir(bak).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            ASSERT_TRUE(root.removeMade(bak + kept));
        for (auto it = before.begin(); it != before.end(); ++it)
            put(bak + it.key(), it.value());
    };
    auto backupFolder = [&] { return contents(bak); };
    // The twin as the folders kept apart hold it.
    auto keptApart = [&] {
        QList<QMap<QString, QByteArray>> out;
        for (const QString& kept : QDir(bak).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            out << contents(bak + kept + "/");
        return out;
    };
    const QList<QMap<QString, QByteArray>> twinKept{{{"Bank3.b1", older}}};
    const QStringList listed = ListCopyFiles(data);
    former();
    const QStringList steps = IoSteps::recorded([&] { CopyBackupFiles(app, data, bak, listed); });
    ASSERT_TRUE(steps.contains("journal"));
    ASSERT_TRUE(steps.contains("set aside"));
    ASSERT_EQ(backupFolder(), after);
    ASSERT_EQ(keptApart(), twinKept);
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        {
            SCOPED_TRACE("stop");
            former();
            ASSERT_TRUE(diesAt("", n, [&] { (void)CopyBackupFiles(app, data, bak, listed); }));
            EXPECT_NE(files::recoverCommit(data, {bak}).outcome, files::CommitRecovery::Outcome::Failed);
            const auto now = backupFolder();
            EXPECT_TRUE(now == before || now == after);
            if (now == after)
                EXPECT_EQ(keptApart(), twinKept);
        }
        {
            SCOPED_TRACE("fault");
            former();
            prompter.clear();
            CopyAllResult r;
            {
                IoSteps fail(n);
                r = CopyBackupFiles(app, data, bak, listed);
            }
            (void)files::recoverCommit(data, {bak});
            const bool stands = IoSteps::changeStands(steps[n - 1]);
            EXPECT_EQ(backupFolder(), stands ? after : before);
            EXPECT_EQ(r.error.ok(), stands);
            // A failure leaves no folder kept apart behind it.
            EXPECT_EQ(keptApart().size(), stands ? 1 : 0);
            if (stands)
                EXPECT_EQ(keptApart(), twinKept);
        }
        QStringList left = QDir(data).entryList(QDir::Files | QDir::Hidden);
        left.removeOne(".vemo-folder.mark");
        EXPECT_EQ(left, QStringList({"BANK3.B1", "DORI1.EQY"}));  // nothing of the change left over
    }
}

// "Copy selected file" in a backup asks before it sets aside the backup's other names of the file,
// Cancel the default, and puts the copy and the set-aside in place together.
TEST_F(Backup, ABackupOfTheSelectedFileSetsAsideTheBackupsOtherNamesOfItAfterAsking)
{
    // The data folder's ledger holds the backup's posting and one entered since.
    const QByteArray old(BankTxRecord::Length, 'o'), current = old + QByteArray(BankTxRecord::Length, 'c');
    put(data + "BANK3.B1", current);
    put(bak + "BANK3.B1", old);
    put(bak + "Bank3.b1", old);
    prompter.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(CopySelectedFile(app, data, bak, "BANK3.B1"));
    const PromptRecord asked = prompter.shown.front();
    EXPECT_TRUE(asked.text.startsWith(data + "BANK3.B1 is copied to " + bak
                                      + "BANK3.B1.\n\nThe data folder holds no file of these names:\n"))
        << asked.text.toStdString();
    EXPECT_TRUE(asked.text.endsWith("\n\nCopy it?")) << asked.text.toStdString();
    // The whole line, in the text or (a long folder's path shortened there) in the detail.
    EXPECT_TRUE(namedWhole(asked, QStringLiteral("%1Bank3.b1 (64 bytes, %2) differs only in letter case from BANK3.B1 (128 bytes, "
                                                 "%3), the name the program reads; it is set aside in the folder vemo-set-aside-")
                                      .arg(bak, dated(bak + "Bank3.b1"), dated(data + "BANK3.B1"))))
        << asked.text.toStdString() << asked.detail.toStdString();
    EXPECT_EQ(asked.buttons, MsgButtons::OkCancelDefaultCancel);
    EXPECT_EQ(get(bak + "BANK3.B1"), old);
    EXPECT_EQ(get(bak + "Bank3.b1"), old);
    prompter.clear();
    prompter.answers = {MsgAnswer::Ok};
    EXPECT_TRUE(CopySelectedFile(app, data, bak, "BANK3.B1"));
    EXPECT_EQ(filesIn(bak), QStringList({"BANK3.B1"}));
    EXPECT_EQ(get(bak + "BANK3.B1"), current);
    const QStringList kept = QDir(bak).entryList({"vemo-set-aside-*"}, QDir::Dirs);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(contents(bak + kept[0] + "/"), (QMap<QString, QByteArray>{{"Bank3.b1", old}}));
    EXPECT_TRUE(prompter.lastMessage()->text.startsWith("File " + data + "BANK3.B1 copied\n\nSet aside in the folder "));
    EXPECT_TRUE(namedWhole(*prompter.lastMessage(), bak + kept[0]));
    EXPECT_TRUE(prompter.lastMessage()->text.contains(": Bank3.b1. Restore Data From Backup lists them"));
    ASSERT_TRUE(root.removeMade(bak + kept[0]));
    // Then the copy asks nothing.
    prompter.clear();
    EXPECT_TRUE(CopySelectedFile(app, data, bak, "BANK3.B1"));
    EXPECT_EQ(prompter.shown.size(), 1);
    // A fault at any step leaves both names as they were, or the one copy, as it says.
    const QStringList steps = IoSteps::recorded([&] {
        put(bak + "Bank3.b1", old);
        put(bak + "BANK3.B1", old);
        prompter.answers = {MsgAnswer::Ok};
        CopySelectedFile(app, data, bak, "BANK3.B1");
    });
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        put(bak + "Bank3.b1", old);
        put(bak + "BANK3.B1", old);
        for (const QString& kept : QDir(bak).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            ASSERT_TRUE(root.removeMade(bak + kept));
        prompter.clear();
        prompter.answers = {MsgAnswer::Ok};
        bool copied = false;
        {
            IoSteps fail(n);
            copied = CopySelectedFile(app, data, bak, "BANK3.B1");
        }
        (void)files::recoverCommit(data, {bak});
        QStringList now = filesIn(bak);
        now.sort();
        if (copied && now.size() == 2) {
            // The data folder not read: the other name is kept, and said so.
            EXPECT_EQ(get(bak + "BANK3.B1"), current);
            EXPECT_EQ(get(bak + "Bank3.b1"), old);
            EXPECT_TRUE(namedWhole(*prompter.lastMessage(), bak + "Bank3.b1 differs only in letter case from BANK3.B1, the name "
                                                                  "the program reads; it was left as it is."));
        } else if (copied) {
            EXPECT_EQ(now, QStringList({"BANK3.B1"}));
            EXPECT_EQ(get(bak + "BANK3.B1"), current);
            const QStringList kept = QDir(bak).entryList({"vemo-set-aside-*"}, QDir::Dirs);
            ASSERT_EQ(kept.size(), 1);
            EXPECT_EQ(contents(bak + kept[0] + "/"), (QMap<QString, QByteArray>{{"Bank3.b1", old}}));
        } else {
            EXPECT_TRUE(QDir(bak).entryList({"vemo-set-aside-*"}, QDir::Dirs).isEmpty());
            EXPECT_EQ(now, QStringList({"BANK3.B1", "Bank3.b1"}));
            EXPECT_EQ(get(bak + "BANK3.B1"), old);
            EXPECT_EQ(get(bak + "Bank3.b1"), old);
        }
    }
}

// DORI3.EQY kept as a link into a stick that was not plugged in: "Restore all files" asked only
// about its two folders, then brought back portfolio 3's ledger and passed over its share file, the
// trade standing without its posting once the stick was back. Each portfolio is restored whole or
// left as it is, the question naming, before anything is copied, the file passed over and the
// portfolio's files left with it; a stop or a failure at any step leaves each portfolio all old or
// all new too.
TEST_F(Backup, ARestoreWithALinkedFolderAwayLeavesEachPortfolioAllOldOrAllNew)
{
    TestFolder usb;
    const QByteArray oldEqy(EqyRecord::Length, 'b'), newEqy(2 * EqyRecord::Length, 'n');
    const QByteArray oldBank(BankTxRecord::Length, 'b'), newBank(2 * BankTxRecord::Length, 'n');
    auto current = [&] {
        emptyFolders();
        usb.write("DORI3.EQY", newEqy);  // a buy saved, posted to bank 1
        QFile::remove(data + "DORI3.EQY");
        ASSERT_TRUE(QFile::link(usb.file("DORI3.EQY"), data + "DORI3.EQY"));
        put(data + "Bank3.b1", newBank);
        put(data + "DORI1.EQY", newEqy);
        put(data + "Bank1.b1", newBank);
        put(data + "PFHEAD.JUV", QByteArray(PFHeadRecord::Length, 'n'));
        for (const char* name : {"DORI1.EQY", "DORI3.EQY"})
            put(bak + name, oldEqy);
        for (const char* name : {"Bank1.b1", "Bank3.b1"})
            put(bak + name, oldBank);
        put(bak + "PFHEAD.JUV", QByteArray(PFHeadRecord::Length, 'b'));
    };
    const QString away = usb.path() + "-away";
    auto unplug = [&] { ASSERT_TRUE(QDir().rename(usb.path(), away)); };
    auto plugIn = [&] { ASSERT_TRUE(QDir().rename(away, usb.path())); };
    // Each portfolio's files as the program reads them, the stick plugged in.
    auto portfolio = [&](int n) {
        return QList<QByteArray>{get(data + QStringLiteral("DORI%1.EQY").arg(n)), get(data + QStringLiteral("Bank%1.b1").arg(n))};
    };
    const QList<QByteArray> allOld{oldEqy, oldBank}, allNew{newEqy, newBank};
    current();
    const QStringList listed = ListCopyFiles(bak);
    unplug();

    // Cancel: the question has named the share file passed over and the ledger left with it.
    prompter.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(CopyBackupFiles(app, bak, data, listed).asked);
    const PromptRecord question = prompter.shown.front();
    EXPECT_TRUE(question.text.contains("\n\nNot copied:\n")) << question.text.toStdString();
    EXPECT_TRUE(namedWhole(question, data + "DORI3.EQY is a link that cannot be written through ("));
    EXPECT_TRUE(question.text.contains("\n\nThese are not copied either, so that each portfolio is copied whole or not at "
                                       "all:\nportfolio 3: Bank3.b1\n\n"))
        << question.text.toStdString();
    EXPECT_TRUE(question.text.contains("\n\nThe files below are not copied, each named with what it holds back. Restore "
                                       "Selected File brings back a file of a portfolio left as it is, alone."))
        << question.text.toStdString();
    EXPECT_EQ(get(data + "Bank3.b1"), newBank);

    prompter.clear();
    const CopyAllResult r = CopyBackupFiles(app, bak, data, listed);
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.copied, QStringList({"Bank1.b1", "DORI1.EQY", "PFHEAD.JUV"}));
    EXPECT_EQ(r.heldBack, QStringList{"Bank3.b1"});
    const QString told = prompter.lastMessage()->text;
    EXPECT_TRUE(told.startsWith(BackupRestoreNotDone(3) + "\n\nThe files below were not copied, each named with what it "
                                                          "held back. Restore Selected File brings back a file of a "
                                                          "portfolio left as it is, alone."))
        << told.toStdString();
    EXPECT_TRUE(told.contains("\n\nNot copied:\n")) << told.toStdString();
    EXPECT_TRUE(told.contains("\n\nThese were not copied either, so that each portfolio is copied whole or not at all:\n"
                              "portfolio 3: Bank3.b1"))
        << told.toStdString();
    plugIn();
    EXPECT_EQ(portfolio(1), allOld);
    EXPECT_EQ(portfolio(3), allNew);
    EXPECT_TRUE(QFileInfo(data + "DORI3.EQY").isSymLink());

    // Stopped or failing at any step: each portfolio all old or all new, portfolio 3 all new.
    current();
    unplug();
    const QStringList steps = IoSteps::recorded([&] { (void)CopyBackupFiles(app, bak, data, listed); });
    ASSERT_TRUE(steps.contains("journal"));
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        for (const bool stop : {true, false}) {
            SCOPED_TRACE(stop ? "stop" : "fault");
            plugIn();
            current();
            unplug();
            if (stop) {
                ASSERT_TRUE(diesAt("", n, [&] { (void)CopyBackupFiles(app, bak, data, listed); }));
            } else {
                IoSteps fail(n);
                (void)CopyBackupFiles(app, bak, data, listed);
            }
            plugIn();
            EXPECT_NE(files::recoverCommit(data, {bak}).outcome, files::CommitRecovery::Outcome::Failed);
            EXPECT_TRUE(portfolio(1) == allOld || portfolio(1) == allNew);
            EXPECT_EQ(portfolio(3), allNew);
            unplug();
        }
    }
    plugIn();
}

// Where every portfolio posts to one shared list of bank accounts, a portfolio left as it is keeps
// the shared ledgers and every other portfolio with it, and the portfolio list that names one of
// them otherwise than the backup's. A restore once left as it was a portfolio whose file the data
// folder holds with data and the backup does not (a ledger opened since): the portfolio is
// restored as it stood at the backup, and that file set aside, named, as is each file a copy
// replaces that holds other data. The other lists go on their own.
TEST_F(Backup, ARestoreLeavesTogetherWhatASharedBankListTiesAndSetsAsideWhatTheBackupDoesNotHold)
{
    const QByteArray oldEqy(EqyRecord::Length, 'b'), newEqy(2 * EqyRecord::Length, 'n');
    const QByteArray oldBank(BankTxRecord::Length, 'b'), newBank(2 * BankTxRecord::Length, 'n');
    const struct Case {
        const char* what;
        bool sharedBanks;
        QMap<QString, QByteArray> dataOnly;  // beside the files both folders hold
        QStringList restored, held, aside;
    } cases[] = {
        {"a shared list, one portfolio's file passed over", true, {{"DORI3.OPT", QByteArray(OptRecord::Length + 3, 'p')}},
         {}, {"Bank1.Dat", "DORI1.EQY", "DORI3.EQY", "PFHEAD.JUV"}, {}},
        {"a ledger opened since the backup", false, {{"Bank3.b2", newBank}}, {"DORI1.EQY", "DORI3.EQY", "PFHEAD.JUV"}, {},
         {"Bank3.b2"}},
        {"an empty file the backup does not hold", false, {{"DORI3.DIV", ""}}, {"DORI1.EQY", "DORI3.EQY", "PFHEAD.JUV"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emptyFolders();
        app.settings.LimitBanks = c.sharedBanks;
        for (const char* name : {"DORI1.EQY", "DORI3.EQY"}) {
            put(data + name, newEqy);
            put(bak + name, oldEqy);
        }
        put(data + "PFHEAD.JUV", QByteArray(PFHeadRecord::Length, 'n'));
        put(bak + "PFHEAD.JUV", QByteArray(PFHeadRecord::Length, 'b'));
        if (c.sharedBanks) {
            put(data + "Bank1.Dat", newBank);
            put(bak + "Bank1.Dat", oldBank);
            // The backup's copy is of partial records: passed over, with every portfolio.
            put(bak + "DORI3.OPT", QByteArray(OptRecord::Length + 3, 'p'));
        }
        for (auto it = c.dataOnly.begin(); it != c.dataOnly.end(); ++it)
            if (!c.sharedBanks)
                put(data + it.key(), it.value());
        const QMap<QString, QByteArray> before = contents(data);
        prompter.clear();
        const CopyAllResult r = CopyBackupFiles(app, bak, data, ListCopyFiles(bak));
        EXPECT_FALSE(r.error);
        EXPECT_EQ(r.copied, c.restored);
        EXPECT_EQ(r.heldBack, c.held);
        for (const QString& name : c.held)
            EXPECT_EQ(get(data + name), before[name]) << name.toStdString();
        for (const QString& name : c.restored)
            EXPECT_EQ(get(data + name), get(bak + name)) << name.toStdString();
        // Each file restored held other data: set aside first, then what the backup does not hold.
        QStringList aside;
        for (const QString& name : c.restored) {
            aside << data + name;
            EXPECT_EQ(get(r.keptFolder + "/" + name), before[name]) << name.toStdString();
        }
        for (const QString& name : c.aside) {
            aside << data + name;
            EXPECT_FALSE(QFile::exists(data + name));
            EXPECT_EQ(get(r.keptFolder + "/" + name), before[name]) << name.toStdString();
        }
        EXPECT_EQ(r.setAside, aside);
        const PromptRecord question = prompter.shown.front();
        if (c.held.isEmpty()) {
            EXPECT_TRUE(prompter.lastMessage()->text.startsWith(BackupRestoreDone));
            if (!c.aside.isEmpty())
                EXPECT_TRUE(question.text.endsWith("\n\nThe backup holds no copy of these files of the data folder's "
                                                   "portfolios: Bank3.b2 (2 postings). They are set aside in the folder "
                                                   + keptFolderNamed(question.text)
                                                   + " of the data folder, so that each portfolio stands as it did at the "
                                                     "backup."))
                    << question.text.toStdString();
            continue;
        }
        EXPECT_TRUE(question.text.contains("\nthe portfolios and the bank accounts they share: Bank1.Dat, DORI1.EQY, "
                                           "DORI3.EQY"))
            << question.text.toStdString();
        EXPECT_TRUE(question.text.contains("\nthe portfolio list, which names a portfolio left as it is otherwise than the "
                                           "other folder's list: PFHEAD.JUV"))
            << question.text.toStdString();
    }
}

// The data folder's DORI3.EQY was a link to the backup folder's dori3.eqy, where the user kept the
// live file: a backup removed it as a stale twin of its copy DORI3.EQY, and the next SAVE began the
// share file anew. A twin with more records than the file copied was removed after a question that
// gave only its path, and another program's NOTES.TXT in a shared backup folder as a twin of the
// data folder's notes.txt. A backup sets aside only names the program gives its files, never one a
// link of the data folder names, into a folder of its own, naming each with its size and date beside
// the file copied's: through a SAVE, a backup and a restore, nothing is lost.
TEST_F(Backup, ABackupSetsAsideOnlyItsOwnOtherNamesAndAFollowingSaveBackupAndRestoreLoseNothing)
{
    // The live files hold what the backup's copies hold, and more entered since.
    const QByteArray oldCopy(EqyRecord::Length, 'o'), live = oldCopy + QByteArray(4 * EqyRecord::Length, 'L');
    const QByteArray oldLedger(BankTxRecord::Length, 'o'), ledger = oldLedger + QByteArray(BankTxRecord::Length, 'c');
    const QByteArray moreRecords(3 * BankTxRecord::Length, 'm');
    put(bak + "dori3.eqy", live);  // the user's own file, kept there
    put(bak + "DORI3.EQY", oldCopy);
    ASSERT_TRUE(QFile::link(bak + "dori3.eqy", data + "DORI3.EQY"));
    put(data + "Bank3.b1", ledger);
    put(bak + "Bank3.b1", oldLedger);
    put(bak + "bank3.b1", moreRecords);  // copied there from another machine
    put(data + "notes.txt", "mine");
    put(bak + "NOTES.TXT", "theirs");

    const QStringList listed = ListCopyFiles(data);
    prompter.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(CopyBackupFiles(app, data, bak, listed).asked);
    const PromptRecord question = prompter.shown.front();
    EXPECT_TRUE(namedWhole(question, QStringLiteral("%1bank3.b1 (192 bytes, %2) differs only in letter case from Bank3.b1 (128 "
                                                    "bytes, %3), the name the program reads; it is set aside in the folder "
                                                    "vemo-set-aside-")
                                         .arg(bak, dated(bak + "bank3.b1"), dated(data + "Bank3.b1"))))
        << question.text.toStdString();
    EXPECT_FALSE(question.text.contains("dori3.eqy")) << question.text.toStdString();
    EXPECT_TRUE(namedWhole(question, data + "notes.txt would replace " + bak + "NOTES.TXT, another file whose name differs "
                                         "only in letter case (the program gives no file that name); it is not copied."))
        << question.text.toStdString();

    prompter.clear();
    CopyAllResult r = CopyBackupFiles(app, data, bak, listed);
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.setAside, QStringList{bak + "bank3.b1"});
    EXPECT_EQ(get(r.keptFolder + "/bank3.b1"), moreRecords);
    EXPECT_EQ(get(bak + "dori3.eqy"), live);
    EXPECT_EQ(get(bak + "DORI3.EQY"), live);
    // Another program's file is no twin: left alone, and the data folder's file of its name in
    // another case is not copied over it, named.
    EXPECT_EQ(get(bak + "NOTES.TXT"), "theirs");
    EXPECT_FALSE(QFile::exists(bak + "notes.txt"));
    EXPECT_TRUE(namedWhole(*prompter.lastMessage(), data + "notes.txt would replace " + bak + "NOTES.TXT, another file whose "
                                                    "name differs only in letter case (the program gives no file that name); "
                                                    "it was not copied."));
    EXPECT_TRUE(namedWhole(*prompter.lastMessage(), bak + "dori3.eqy differs only in letter case from DORI3.EQY, the name the "
                                                          "program reads; a link of the data folder names it, so it was left as "
                                                          "it is."));

    // The next SAVE goes on from the five trades, through the user's link; the next backup and a
    // restore keep all six.
    const QByteArray trade(EqyRecord::Length, 'n');
    ASSERT_FALSE(files::append(data + "DORI3.EQY", trade));
    ASSERT_EQ(get(bak + "dori3.eqy"), live + trade);
    prompter.clear();
    r = CopyBackupFiles(app, data, bak, ListCopyFiles(data));
    EXPECT_FALSE(r.error);
    EXPECT_TRUE(r.setAside.isEmpty());
    EXPECT_EQ(get(bak + "DORI3.EQY"), live + trade);
    prompter.clear();
    r = CopyBackupFiles(app, bak, data, ListCopyFiles(bak));
    EXPECT_FALSE(r.error);
    EXPECT_EQ(get(data + "DORI3.EQY"), live + trade);
    EXPECT_EQ(get(bak + "dori3.eqy"), live + trade);
    EXPECT_EQ(get(data + "Bank3.b1"), ledger);
    EXPECT_EQ(get(data + "notes.txt"), "mine");
    EXPECT_EQ(QDir(data).entryList({"notes.txt"}, QDir::Files), QStringList{"notes.txt"});
    const QStringList kept = QDir(bak).entryList({"vemo-set-aside-*"}, QDir::Dirs);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(get(bak + kept[0] + "/bank3.b1"), moreRecords);
}

// An earlier record of the files the program emptied knew only some writers' empty files; then
// every empty file beside a copy holding data was asked about, the program's own doings too, Enter
// holding the backup back. Every writer of the program notes what it leaves empty: a ledger saved
// with every posting deleted, a sort that dropped the last record, a combination or a code change
// that left a file empty goes over the backup's copy, which is set aside, named, and nothing is
// asked; a file another hand emptied, which the program knew holding entries, is lost: the
// backup's copy stays, named with the loss, and nothing is asked either.
TEST_F(Backup, AFileAnyWriterEmptiedGoesOverTheBackupsCopyWhichIsSetAside)
{
    auto divOf = [](const char* code, bool deleted) {
        DivRecord r;
        r.Code = QString::fromLatin1(code);
        r.TranDate = QStringLiteral("20040601");
        r.TranType = QStringLiteral("D");
        if (deleted)
            r.RecStatus = QString::fromLatin1(RecDeleted);
        return r;
    };
    OptRecord option;
    option.Code = QStringLiteral("ABC");
    option.TranDate = QStringLiteral("20040601");
    Sheet grid;
    BankLedgerSheet ledger(app, grid);
    app.hand.LastBank = 3;
    app.hand.BankNames = {"062-000 123", "Everyday", "Cheque", ""};
    vemo::testing::selectPortfolio(app, 12, "Growth");
    const QString values = root.path() + "/pfvals/";
    QDir(root.path()).mkpath("pfvals");
    const struct {
        const char* what;
        const char* file;
        std::function<void()> lay;   // the file holding data, and what the writer needs
        std::function<bool()> empty;  // the writer, which leaves the file empty
    } writers[] = {
        {"a ledger saved with every posting deleted", "Bank12.b3",
         [&] { vemo::testing::writeRecords<BankTxRecord>(data + "Bank12.b3", {vemo::testing::posting("20050401", "In", 0, 10),
                                                                           vemo::testing::posting("20050402", "Out", 4, 0)}); },
         [&] {
             ledger.load();
             return ledger.deleteRows(1, 2) && ledger.save();
         }},
        {"a sort that drops the last record, marked deleted", "DORI12.DIV",
         [&] { vemo::testing::writeRecords<DivRecord>(data + "DORI12.DIV", {divOf("ABC", true)}); },
         [&] { return SortDividends(app).ok(); }},
        {"a combination of portfolios that hold no options", "DORI5.OPT",
         [&] {
             vemo::testing::writeRecords<EqyRecord>(data + "DORI1.EQY", {vemo::testing::eqy("ABC", "20040105", "B", 1)});
             vemo::testing::writeRecords<OptRecord>(data + "DORI5.OPT", {option});
         },
         [&] { return CombineFiles(data, {1, 2}, 5).error.ok(); }},
        {"a code change whose sort drops the only dividend, marked deleted", "DORI12.DIV",
         [&] { vemo::testing::writeRecords<DivRecord>(data + "DORI12.DIV", {divOf("ABC", true)}); },
         [&] { return ChangeSecurityCode(data, values, "ABC", "XYZ").error.ok(); }},
        {"another hand", "DORI12.DIV",
         [&] { vemo::testing::writeRecords<DivRecord>(data + "DORI12.DIV", {divOf("ABC", false)}); },
         [&] { return QFile::resize(data + "DORI12.DIV", 0); }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.what);
        emptyFolders();
        std::vector<PFHeadRecord> reg(12);
        for (int n : {1, 2, 5, 12}) {
            reg[size_t(n - 1)].PortName = QStringLiteral("Portfolio %1").arg(n);
            reg[size_t(n - 1)].EqyFileName = portfolioFileName(n, "EQY");
            reg[size_t(n - 1)].DivFileName = portfolioFileName(n, "DIV");
        }
        vemo::testing::writeRecords(data + "PFHEAD.JUV", reg);
        w.lay();
        const QString name = QString::fromLatin1(w.file);
        const QByteArray held = get(data + name);
        ASSERT_FALSE(CopyBackupFiles(app, data, bak, ListCopyFiles(data)).error);
        ASSERT_EQ(get(bak + name), held);
        startLooksAt(data);  // the program knows the file holding entries
        ASSERT_TRUE(w.empty());
        ASSERT_EQ(get(data + name), "");

        prompter.clear();
        const CopyAllResult r = CopyBackupFiles(app, data, bak, ListCopyFiles(data));
        EXPECT_FALSE(r.error);
        EXPECT_TRUE(r.heldBack.isEmpty()) << r.heldBack.join(", ").toStdString();
        EXPECT_EQ(prompter.shown.size(), 2);  // the question and the closing message
        // The backup's copy kept beside a lost file leaves the two folders apart: not completed.
        const bool anotherHand = QByteArray(w.what) == "another hand";
        EXPECT_EQ(prompter.lastMessage()->text.startsWith(anotherHand ? BackupRestoreNotDone(r.copied.size()) : BackupRestoreDone), true)
            << prompter.lastMessage()->text.toStdString();
        if (anotherHand) {
            EXPECT_EQ(r.lost, QStringList{name});
            EXPECT_TRUE(r.emptied.isEmpty());
            EXPECT_EQ(get(bak + name), held);
            EXPECT_TRUE(copyQuestion().text.contains("\n\nLost outside the program, and left as they are:\nPortfolio 12 (portfolio 12): the "
                                                     "dividends file DORI12.DIV in the data folder was lost outside the program "
                                                     "and holds nothing; the backup's copy, which holds 1 dividend, stays as it is"))
                << copyQuestion().text.toStdString();
            EXPECT_TRUE(prompter.lastMessage()->text.contains("\n\nLost outside the program, its entries not back yet:\n"))
                << prompter.lastMessage()->text.toStdString();
            continue;
        }
        EXPECT_EQ(r.emptied, QStringList{name});
        EXPECT_EQ(get(bak + name), "");
        EXPECT_EQ(get(r.keptFolder + "/" + name), held);
        EXPECT_TRUE(copyQuestion().text.contains("\n\n" + name + " is empty: the destination's file of that name, "
                                                 "which holds data, is set aside in the folder "))
            << copyQuestion().text.toStdString();
        ASSERT_TRUE(root.removeMade(r.keptFolder));
    }
}

// A DORI3.EQY cut to nothing was copied over the backup's good copy, which was lost; then an empty
// file went over a copy only where the program's record said it had emptied it, and portfolios
// were held back for files nothing was wrong with. Every empty file the program did not know
// holding entries goes in, the copy holding data set aside first, unasked; a restore after
// dividends were entered does the same in the data folder. Stopped or failing at any step, the
// backup folder holds all the old files or all the new, and the old copies are never lost.
TEST_F(Backup, AnEmptyFileGoesOverACopyHoldingDataWhichIsSetAsideWholeOrNotAtAll)
{
    // The files that hold data hold the backup's entries and one entered since.
    const QByteArray oldEqy(EqyRecord::Length, 'o'), oldDiv(2 * DivRecord::Length, 'o'), oldBank(BankTxRecord::Length, 'o');
    const QByteArray eqy = oldEqy + QByteArray(EqyRecord::Length, 'e'), div(DivRecord::Length, 'd'),
                     bank = oldBank + QByteArray(BankTxRecord::Length, 'c');
    auto current = [&] {
        emptyFolders();
        for (const QString& kept : QDir(bak).entryList({"vemo-set-aside-*"}, QDir::Dirs))
            ASSERT_TRUE(root.removeMade(bak + kept));
        put(data + "DORI1.EQY", eqy);
        put(data + "DORI1.DIV", "");  // a clearance removed every dividend
        put(data + "DORI3.EQY", "");  // an earlier version's, never known holding entries
        put(data + "DORI3.DIV", "");
        put(data + "Bank3.b1", bank);
        for (const char* name : {"DORI1.EQY", "DORI3.EQY"})
            put(bak + name, oldEqy);
        for (const char* name : {"DORI1.DIV", "DORI3.DIV"})
            put(bak + name, oldDiv);
        put(bak + "Bank3.b1", oldBank);
    };
    current();
    const QMap<QString, QByteArray> before = contents(bak);
    const QMap<QString, QByteArray> after{{"DORI1.EQY", eqy}, {"DORI1.DIV", ""}, {"DORI3.EQY", ""}, {"DORI3.DIV", ""},
                                          {"Bank3.b1", bank}};
    const QMap<QString, QByteArray> kept{{"DORI1.DIV", oldDiv}, {"DORI3.DIV", oldDiv}, {"DORI3.EQY", oldEqy}};
    auto keptApart = [&] {
        const QStringList folders = QDir(bak).entryList({"vemo-set-aside-*"}, QDir::Dirs);
        return folders.size() == 1 ? contents(bak + folders[0] + "/") : QMap<QString, QByteArray>();
    };
    const QStringList listed = ListCopyFiles(data);

    const CopyAllResult r = CopyBackupFiles(app, data, bak, listed);
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.emptied, QStringList({"DORI1.DIV", "DORI3.DIV", "DORI3.EQY"}));
    EXPECT_TRUE(r.heldBack.isEmpty());
    EXPECT_EQ(contents(bak), after);
    EXPECT_EQ(keptApart(), kept);
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_TRUE(prompter.shown[0].text.contains("\n\nThese files are empty: DORI1.DIV, DORI3.DIV, DORI3.EQY. "))
        << prompter.shown[0].text.toStdString();
    EXPECT_TRUE(prompter.lastMessage()->text.startsWith(BackupRestoreDone));

    // A restore after a dividend was entered: the data folder's dividends are set aside there.
    put(data + "DORI1.DIV", div);
    prompter.clear();
    const CopyAllResult back = CopyBackupFiles(app, bak, data, ListCopyFiles(bak));
    EXPECT_FALSE(back.error);
    EXPECT_EQ(back.emptied, QStringList{"DORI1.DIV"});
    EXPECT_EQ(get(data + "DORI1.DIV"), "");
    EXPECT_EQ(get(back.keptFolder + "/DORI1.DIV"), div);
    EXPECT_TRUE(prompter.lastMessage()->text.startsWith(BackupRestoreDone));
    ASSERT_TRUE(root.removeMade(back.keptFolder));

    current();
    const QStringList steps = IoSteps::recorded([&] { (void)CopyBackupFiles(app, data, bak, listed); });
    ASSERT_TRUE(steps.contains("journal"));
    ASSERT_TRUE(steps.contains("set aside"));
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        current();
        ASSERT_TRUE(diesAt("", n, [&] { (void)CopyBackupFiles(app, data, bak, listed); }));
        EXPECT_NE(files::recoverCommit(data, {bak}).outcome, files::CommitRecovery::Outcome::Failed);
        const auto now = contents(bak);
        EXPECT_TRUE(now == before || now == after);
        if (now == after)
            EXPECT_EQ(keptApart(), kept);
        current();
        {
            IoSteps fail(n);
            (void)CopyBackupFiles(app, data, bak, listed);
        }
        (void)files::recoverCommit(data, {bak});
        const bool stands = IoSteps::changeStands(steps[n - 1]);
        EXPECT_EQ(contents(bak), stands ? after : before);
        const QMap<QString, QByteArray> none;
        EXPECT_EQ(keptApart(), stands ? kept : none);
    }
}

// Restore Selected File put a portfolio's trades back alone, its ledger left newer: the trade and
// its posting then stood apart for good, in silence. A file of a portfolio whose other files
// differ between the two folders is copied alone only when the user says so, having seen which;
// where they match, nothing more is asked.
TEST_F(Backup, AFileOfAPortfolioCopiedAloneWhileItsOtherFilesDifferIsAskedFirst)
{
    // The data folder's files hold the backup's entries and one entered since.
    const QByteArray oldTrades(EqyRecord::Length, 'o'), oldLedger(BankTxRecord::Length, 'l');
    const QByteArray newTrades = oldTrades + QByteArray(EqyRecord::Length, 'n'),
                     newLedger = oldLedger + QByteArray(BankTxRecord::Length, 'm');
    put(bak + "DORI3.EQY", oldTrades);
    put(bak + "Bank3.b1", oldLedger);
    put(bak + "DORI1.EQY", oldTrades);
    put(data + "DORI3.EQY", newTrades);
    put(data + "Bank3.b1", newLedger);
    put(data + "DORI1.EQY", newTrades);
    struct Case {
        const char* what;
        QString from, to, verb;
        bool restore;
    };
    for (const Case& k : {Case{"restore", bak, data, "Restore", true}, Case{"backup", data, bak, "Backup", false}}) {
        SCOPED_TRACE(k.what);
        const QByteArray toTrades = get(k.to + "DORI3.EQY"), fromTrades = get(k.from + "DORI3.EQY");
        prompter.clear();
        prompter.answers = {MsgAnswer::Cancel};
        EXPECT_FALSE(CopySelectedFile(app, k.from, k.to, "DORI3.EQY"));
        ASSERT_EQ(prompter.shown.size(), 1);
        const PromptRecord& asked = prompter.shown[0];
        // A restore first names what the data folder's file holds, which it sets aside.
        const QString copied = k.restore ? "Portfolio 3: the trades file DORI3.EQY holds 2 trades; the backup's copy holds 1 "
                                           "trade.\n\n" + k.from + "DORI3.EQY is copied to " + k.to
                                               + "DORI3.EQY, which is set aside first in the folder "
                                               + keptFolderNamed(asked.text) + " of the data folder, where Restore Data From "
                                                                               "Backup lists it."
                                         : k.from + "DORI3.EQY is copied to " + k.to + "DORI3.EQY.";
        EXPECT_EQ(asked.text, copied + "\n\nIt is copied alone: these files of its portfolio differ between the two "
                                       "folders and stay as they are, so an entry may stand there without its posting, or a "
                                       "posting without its entry: Bank3.b1. "
                                  + k.verb + " all files copies the portfolio whole.\n\nCopy it alone?");
        EXPECT_EQ(asked.buttons, MsgButtons::OkCancelDefaultCancel);
        EXPECT_EQ(get(k.to + "DORI3.EQY"), toTrades);  // Cancel: as it was

        // A portfolio whose other files match is copied without a word more, but in a restore what
        // the data folder's file holds.
        prompter.clear();
        prompter.answers = {MsgAnswer::Ok};
        EXPECT_TRUE(CopySelectedFile(app, k.from, k.to, "DORI1.EQY"));
        EXPECT_EQ(prompter.shown.size(), k.restore ? 2 : 1);
        EXPECT_TRUE(prompter.lastMessage()->text.startsWith("File " + k.from + "DORI1.EQY copied"));

        prompter.clear();
        prompter.answers = {MsgAnswer::Ok};
        EXPECT_TRUE(CopySelectedFile(app, k.from, k.to, "DORI3.EQY"));
        EXPECT_EQ(get(k.to + "DORI3.EQY"), fromTrades);
        // Copied back as it was for the other direction.
        put(k.to + "DORI3.EQY", toTrades);
    }
    // A ledger the destination holds and the source does not differs too.
    put(data + "Bank3.b2", newLedger);
    prompter.clear();
    prompter.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(CopySelectedFile(app, bak, data, "DORI3.EQY"));
    EXPECT_TRUE(prompter.shown[0].text.contains("posting without its entry: Bank3.b1, Bank3.b2. Restore all files"))
        << prompter.shown[0].text.toStdString();

    // From a folder a copy set files aside in, Restore all files would copy the backup, not what
    // was set aside: the files set aside with it are its portfolio's, and each comes back alone.
    const QString aside = data + "vemo-set-aside-20261216-070944/";
    ASSERT_TRUE(QDir().mkpath(aside));
    put(aside + "DORI3.EQY", oldTrades);
    put(aside + "Bank3.b1", oldLedger);
    prompter.clear();
    prompter.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(CopySelectedFile(app, aside, data, "DORI3.EQY"));
    EXPECT_EQ(prompter.shown[0].text, "Portfolio 3: the trades file DORI3.EQY holds 2 trades; the copy set aside holds 1 trade.\n\n"
                                          + aside + "DORI3.EQY is copied to " + data
                                          + "DORI3.EQY, which is set aside first in the folder "
                                          + keptFolderNamed(prompter.shown[0].text, prompter.shown[0].text.indexOf("first in the folder "))
                                          + " of the data folder, where Restore Data From Backup lists it."
                                            "\n\nIt is copied alone: these files of its portfolio, set aside with "
                                            "it, differ from those of the destination and stay as they are, so an entry may "
                                            "stand there without its posting, or a posting without its entry: Bank3.b1. "
                                            "Restore Selected File brings back each of them, listed with it.\n\nThese files "
                                            "of its portfolio were not set aside with it and stay as they are too: Bank3.b2."
                                            "\n\nCopy it alone?");
    // Alone in its folder, it is its own portfolio's only file of that time: what the data
    // folder's file holds is asked about, Cancel keeping it, and the ledgers that hold the
    // postings of the trades it replaces, which stay, are named. Brought back over it (the trade
    // saved since), that file is set aside in its turn and listed.
    ASSERT_TRUE(QFile::remove(aside + "Bank3.b1"));
    prompter.clear();
    prompter.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(CopySelectedFile(app, aside, data, "DORI3.EQY"));
    EXPECT_TRUE(prompter.shown[0].text.startsWith("Portfolio 3: the trades file DORI3.EQY holds 2 trades; the copy set aside "
                                                  "holds 1 trade.\n\n"))
        << prompter.shown[0].text.toStdString();
    EXPECT_TRUE(prompter.shown[0].text.endsWith("\n\nIt is copied alone: these files of its portfolio were not set aside with "
                                                "it and stay as they are, so an entry may stand there without its posting, or "
                                                "a posting without its entry: Bank3.b1, Bank3.b2.\n\nCopy it alone?"))
        << prompter.shown[0].text.toStdString();
    EXPECT_EQ(get(data + "DORI3.EQY"), newTrades);
    prompter.clear();
    prompter.answers = {MsgAnswer::Ok};
    EXPECT_TRUE(CopySelectedFile(app, aside, data, "DORI3.EQY"));
    EXPECT_EQ(get(data + "DORI3.EQY"), oldTrades);
    const std::vector<SetAsideFile> listed = ListSetAsideFiles(data, "data folder");
    const auto back = std::find_if(listed.begin(), listed.end(), [&](const SetAsideFile& f) {
        return f.name == "DORI3.EQY" && f.folder != aside;
    });
    ASSERT_NE(back, listed.end());
    EXPECT_EQ(get(back->folder + "DORI3.EQY"), newTrades);
}

// The rule that keeps each portfolio under its own name and with its own dividend headings,
// alone: a portfolio left as it is where the destination holds any of it; the portfolio list with
// it where the two lists name it apart, or when the list itself is passed over; and then every
// portfolio the two lists name apart; JUV.ini likewise by the headings it holds.
// A set-aside folder is named by the second it is made in. One moved away leaves its name in the
// records that point a loss's copy into it (the data folder's, the backup folder's that carries
// the loss): a folder made in the same second takes another name, so that no record comes to
// point at a copy it was not written for.
TEST(BackupRules, AFolderSetAsideInTakesNoNameARecordStillPointsALossCopyInto)
{
    TestFolder data, backup;
    const QDateTime now = QDateTime::currentDateTime();
    QByteArray lost = "VEMO LEFT EMPTY 4\n", carried = "VEMO LEFT EMPTY 4\n";
    // This second and the next two, in case one passes before the name is taken.
    for (int s = 0; s < 3; ++s) {
        const QString name = SetAsideFolderPrefix + now.addSecs(s).toString(QStringLiteral("yyyyMMdd-HHmmss"));
        const QByteArray file = QStringLiteral("DORI%1.EQY").arg(s + 1).toUtf8();
        lost += "lost-missing " + file + "\ncopy " + file + " " + backup.file(name).toUtf8() + "/" + file + "\n";
        carried += "carried " + file + " " + name.toUtf8() + "-2/" + file + "\n";
    }
    data.write(files::LeftEmptyRecordName, lost);
    backup.write(files::LeftEmptyRecordName, carried);
    files::FolderIndex index(backup.path());
    const QString name = backup::freshAsideName(index, {data.path()});
    EXPECT_TRUE(name.startsWith(SetAsideFolderPrefix)) << name.toStdString();
    QStringList named = files::lossCopyFolders(data.path()) + files::lossCopyFolders(backup.path());
    EXPECT_EQ(named.size(), 6);
    EXPECT_FALSE(named.contains(name)) << name.toStdString();
    EXPECT_TRUE(name.endsWith("-3")) << name.toStdString();
}

TEST(BackupRules, APortfolioLeftAsItIsKeepsTheListAndJUVIniThatHoldItAndTheyEveryPortfolioTheyHoldApart)
{
    using S = QSet<QString>;
    const struct Row {
        const char* what;
        S passing, holding, apart;
        bool listPassed;
        S held;
        bool list;
        S setApart = {};  // the portfolios whose dividend headings the two JUV.ini files hold otherwise
        bool settingsPassed = false;
        bool settings = false;
    } rows[] = {
        {"nothing passed over", {}, {"1", "3"}, {"7"}, false, {}, false, {"3"}},
        {"a portfolio passed over, both lists naming it alike", {"3"}, {"3"}, {"7"}, false, {"3"}, false, {"5"}},
        {"a portfolio passed over that the destination holds none of", {"3"}, {"1"}, {"3"}, false, {}, false, {"3"}},
        {"a number freed and filled again, passed over", {"7"}, {"7"}, {"7", "9"}, false, {"7", "9"}, true},
        {"the list passed over", {}, {"1"}, {"7", "9"}, true, {"7", "9"}, true},
        {"the list passed over, its names not known", {}, {"1"}, {}, true, {}, true},
        {"one shared bank list", {"*"}, {"*"}, {"*"}, false, {"*"}, true},
        {"a portfolio passed over whose headings differ keeps JUV.ini, and JUV.ini every portfolio whose headings differ",
         {"3"}, {"3"}, {}, false, {"3", "5"}, false, {"3", "5"}, false, true},
        {"JUV.ini passed over", {}, {"1"}, {}, false, {"5"}, false, {"5"}, true, true},
        {"each keeping the other: headings of a portfolio the lists name apart", {"3"}, {"3"}, {"7", "9"}, false, {"3", "7", "9"},
         true, {"3", "9"}, false, true},
        {"each keeping the other: a number freed and filled again, passed over", {"7"}, {"7"}, {"7", "9"}, false,
         {"5", "7", "9"}, true, {"5", "9"}, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const backup::HeldBack h = backup::heldBack(r.passing, r.holding, r.apart, r.listPassed, r.setApart, r.settingsPassed);
        EXPECT_EQ(h.groups, r.held);
        EXPECT_EQ(h.list, r.list);
        EXPECT_EQ(h.settings, r.settings);
    }
    // Which portfolios two lists name apart: none where either is not known.
    backup::PortfolioNames a, b;
    a[3] = b[3] = "Family";
    a[7] = "Newer";
    b[7] = "Older";
    a[9] = "New";
    EXPECT_EQ(backup::groupsNamedApart(a, b, false), S({"7", "9"}));
    EXPECT_EQ(backup::groupsNamedApart(a, b, true), S({"*"}));
    EXPECT_EQ(backup::groupsNamedApart(a, std::nullopt, false), S());
    // A file missing from a source whose list no longer names its portfolio, nor holds any of
    // its files, is of a portfolio deleted with its name.
    EXPECT_TRUE(backup::portfolioGone("DORI5.DEP", a, {3, 7, 9}));
    EXPECT_FALSE(backup::portfolioGone("DORI3.DEP", a, {3, 7, 9}));
    EXPECT_FALSE(backup::portfolioGone("DORI5.DEP", a, {5}));
    EXPECT_FALSE(backup::portfolioGone("DORI5.DEP", std::nullopt, {}));
    EXPECT_FALSE(backup::portfolioGone("Bank2.Dat", a, {}));
}

// JUV.ini read for what is each portfolio's own, as the program reads it: two files hold a
// portfolio's dividend headings alike exactly where every key the program reads of its section
// reads the same; the last portfolio and the last bank account are no portfolio's figures.
TEST(BackupRules, JUVIniHoldsEachPortfoliosDividendHeadingsAsTheProgramReadsThem)
{
    const struct Pair {
        const char* what;
        QByteArray a, b;
        bool apart;
    } pairs[] = {
        {"section and key names in any letter case, blanks and quotes around a value", "[DORI7]\r\nDiv0=Rebate,1\r\n",
         "[dori7]\n div0 = \"Rebate,1\" \n", false},
        {"an empty value is no value", "[DORI7]\nDiv1=\nDiv0=A,1\n", "[DORI7]\nDiv0=A,1\n", false},
        {"the first section of a name", "[DORI7]\nDiv0=A,1\n[DORI7]\nDiv0=B,1\n", "[DORI7]\nDiv0=A,1\n", false},
        {"the first key of a name", "[DORI7]\nDiv0=A,1\nDiv0=B,1\n", "[DORI7]\nDiv0=A,1\n", false},
        {"the last portfolio and bank account", "[Portfolio]\nLastPF=7\n[JUVBank]\n7LastBank=2\nLastBank=3\n", "", false},
        {"a section the program never reads", "[DORI07]\nDiv0=A,1\n", "", false},
        {"a heading's flag", "[DORI7]\nDiv0=A,1\n", "[DORI7]\nDiv0=A,0\n", true},
        {"the switch", "[DORI7]\nExtended= 1\n", "[Portfolio]\nLastPF=7\n", true},
        {"a heading where there was none", "[DORI7]\nDiv5=Levy,0\n", "", true},
    };
    TestFolder folder;
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.what);
        folder.write("a.ini", p.a);
        folder.write("b.ini", p.b);
        const std::optional<backup::PortfolioSettings> a = backup::settingsAt(folder.file("a.ini"), true),
                                                       b = backup::settingsAt(folder.file("b.ini"), true);
        EXPECT_EQ(backup::groupsSetApart(a, b, false), p.apart ? QSet<QString>{"7"} : QSet<QString>());
        EXPECT_EQ(backup::groupsSetApart(a, b, true), p.apart ? QSet<QString>{"*"} : QSet<QString>());
    }
    // A JUV.ini not there holds every portfolio's defaults; one cut to nothing outside the
    // program, or that cannot be read, holds none that is known, and sets no portfolio apart.
    EXPECT_EQ(backup::settingsAt(folder.file("JUV.ini"), false), backup::PortfolioSettings{});
    folder.write("JUV.ini", "");
    EXPECT_EQ(backup::settingsAt(folder.file("JUV.ini"), false), std::nullopt);
    EXPECT_EQ(backup::settingsAt(folder.file("JUV.ini"), true), backup::PortfolioSettings{});
    folder.write("JUV.ini", "[DORI7]\nDiv0=A,1\n");
    {
        ReadFaults faults({{"JUV.ini", EIO}});
        EXPECT_EQ(backup::settingsAt(folder.file("JUV.ini"), false), std::nullopt);
    }
    EXPECT_EQ(backup::groupsSetApart(std::nullopt, backup::settingsAt(folder.file("JUV.ini"), false), false), QSet<QString>());
}

// What a file copied alone asks first, each a rule of what the steps before found: an empty file
// over one holding data, asked about unless the program left it so (and then, in a restore, what
// it replaces told); a file of the data folder replaced, told; the portfolios it would leave under
// another's name or give another's dividend headings; nothing at all where none of these is so.
TEST(BackupRules, WhatAFileCopiedAloneAsksComesFromWhatItsStepsFound)
{
    const struct Row {
        const char* what;
        bool emptiesData, replacesData, intoData, leftByProgram;
        bool askEmpty, tellReplaced;
    } rows[] = {
        {"an empty file over a backup's copy holding data", true, false, false, false, true, false},
        {"one the program emptied", true, false, false, true, false, false},
        {"one the program emptied, brought back over data", true, false, true, true, false, true},
        {"an empty copy brought back over data", true, false, true, false, true, false},
        {"a copy brought back over other data", false, true, true, false, false, true},
        {"a copy over a backup's", false, false, false, false, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        backup::CopyPlan plan;
        plan.emptiesData = r.emptiesData;
        plan.replacesData = r.replacesData;
        const backup::SelectedAsks a = backup::selectedAsks(plan, r.intoData, r.leftByProgram);
        EXPECT_EQ(a.askEmpty, r.askEmpty);
        EXPECT_EQ(a.tellReplaced, r.tellReplaced);
    }
    backup::PortfolioNames data, kept;
    data[3] = kept[3] = "Family";
    data[7] = "Newer";
    kept[7] = "Older";
    const backup::ListedNames names{data, kept};
    const QString seven = "7 (Newer in the data folder, Older in the backup)";
    EXPECT_EQ(backup::namedApartAlone("DORI7.EQY", names, {}), QStringList{seven});
    EXPECT_EQ(backup::namedApartAlone("bank7.b2", names, {}), QStringList{seven});
    EXPECT_EQ(backup::namedApartAlone("DORI3.EQY", names, {3, 7}), QStringList());
    EXPECT_EQ(backup::namedApartAlone("PFHEAD.JUV", names, {3}), QStringList());  // the destination holds none of 7
    EXPECT_EQ(backup::namedApartAlone("PFHEAD.JUV", names, {3, 7}), QStringList{seven});
    EXPECT_EQ(backup::namedApartAlone("JUV.ini", names, {3, 7}), QStringList());
    EXPECT_EQ(backup::namedApartAlone("DORI7.EQY", {data, std::nullopt}, {}), QStringList());
    // JUV.ini alone: the portfolios named apart whose headings differ.
    TestFolder folder;
    folder.write("older.ini", "[DORI3]\nDiv0=A,1\n[DORI7]\nDiv0=Rebate,1\n");
    folder.write("newer.ini", "[DORI3]\nDiv0=B,1\n[DORI7]\nDiv0=Levy,0\n");
    const std::optional<backup::PortfolioSettings> older = backup::settingsAt(folder.file("older.ini"), {}),
                                                   newer = backup::settingsAt(folder.file("newer.ini"), {});
    EXPECT_EQ(backup::setApartAlone(names, {newer, older}), QStringList{seven});
    EXPECT_EQ(backup::setApartAlone(names, {older, older}), QStringList());
    EXPECT_EQ(backup::setApartAlone(names, {newer, std::nullopt}), QStringList());
    // A dividends file alone, where its portfolio's headings differ: its dividends under others.
    EXPECT_TRUE(backup::headingsApartAlone("dori3.div", {newer, older}));
    EXPECT_FALSE(backup::headingsApartAlone("DORI3.EQY", {newer, older}));
    EXPECT_FALSE(backup::headingsApartAlone("DORI3.DIV", {older, older}));
    EXPECT_FALSE(backup::headingsApartAlone("DORI3.DIV", {newer, std::nullopt}));
    // Nothing found, nothing asked; the portfolios it would give another's headings, asked with
    // Copy it alone.
    backup::SelectedQuestion q{"/b/JUV.ini", "/d/JUV.ini", "vemo-set-aside-1", true, false, false, {}, {}, {}, {}, {}, {}};
    EXPECT_TRUE(backup::selectedQuestion(q).text.isEmpty());
    q.setApart = {seven};
    EXPECT_EQ(backup::selectedQuestion(q).text,
              "/b/JUV.ini is copied to /d/JUV.ini.\n\nThe two portfolio lists name these portfolios apart, and each one's "
              "dividend headings differ between the two files: " + seven + ". Copied alone, it would give each one another "
              "portfolio's dividend headings.\n\nCopy it alone?");
    backup::CopyPlan gone;
    gone.missing = true;
    gone.refusal = backup::notCopied("/b/DORI3.EQY is no longer there");
    EXPECT_EQ(backup::selectedRefusal(gone), "File not found");
    EXPECT_EQ(backup::selectedRefusal(backup::CopyPlan{}), QString());
}

// Restore Selected File from a set-aside entry put its copy over the data folder's file with no
// question and kept no copy of it: a trade saved since was gone. Asked and answered, and then
// stopped or failing at each step where it writes, the data folder's file is the one it held or
// the one brought back, and what it held is never lost.
TEST_F(Backup, ASetAsideFileBroughtBackOverOneChangedSinceLosesNothingWhereverItStops)
{
    const QString aside = data + "vemo-set-aside-20261216-070944/";
    const QByteArray older(EqyRecord::Length, 'o'), newer(2 * EqyRecord::Length, 'n');
    auto lay = [&] {
        emptyFolders();
        for (const QString& kept : QDir(data).entryList({"vemo-set-aside-*"}, QDir::Dirs))
            ASSERT_TRUE(root.removeMade(data + kept));
        ASSERT_TRUE(QDir().mkpath(aside));
        put(aside + "DORI3.EQY", older);
        put(data + "DORI3.EQY", newer);
    };
    auto bring = [&] {
        prompter.clear();
        prompter.answers = {MsgAnswer::Ok};
        (void)CopySelectedFile(app, aside, data, "DORI3.EQY");
    };
    // Everywhere under the data folder that holds the trades saved since.
    auto newerKept = [&] {
        if (get(data + "DORI3.EQY") == newer)
            return true;
        for (const QString& kept : QDir(data).entryList({"vemo-set-aside-*"}, QDir::Dirs))
            if (get(data + kept + "/DORI3.EQY") == newer)
                return true;
        return false;
    };
    lay();
    const QStringList steps = IoSteps::recorded(bring);
    ASSERT_EQ(get(data + "DORI3.EQY"), older);
    ASSERT_TRUE(newerKept());
    ASSERT_TRUE(steps.contains("set aside"));
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        for (const bool stop : {true, false}) {
            SCOPED_TRACE(stop ? "stop" : "fault");
            lay();
            if (stop) {
                ASSERT_TRUE(diesAt("", n, bring));
            } else {
                IoSteps fail(n);
                bring();
            }
            EXPECT_NE(files::recoverCommit(data, {}).outcome, files::CommitRecovery::Outcome::Failed);
            const QByteArray now = get(data + "DORI3.EQY");
            EXPECT_TRUE(now == older || now == newer);
            EXPECT_TRUE(newerKept());
        }
    }
}

// A lost file's earlier copy brought together with the file made again since: each entry once
// (a record both hold is one), in the file's own order, a new buy of a parcel the earlier copy
// numbers too given a number of its own, its sale with it; a file not of whole records is no file
// to bring together.
TEST(LostFileEntries, TheEarlierCopyAndWhatWasEnteredSinceStandTogetherEachOnce)
{
    using vemo::testing::eqy;
    using vemo::testing::recordBytes;
    const EqyRecord held = eqy("BHP", "20030301", "B", 1);
    const EqyRecord again = eqy("NAB", "20050301", "B", 1);
    const EqyRecord sameDay = eqy("BHP", "20030301", "B", 1);  // a second parcel of that day, numbered 1 in the new file
    EqyRecord sameDayDetails = sameDay;
    sameDayDetails.Details = QStringLiteral("second parcel");
    const EqyRecord sale = eqy("BHP", "20050601", "S", 1, "20030301");  // a sale of that second parcel

    // BHP's two parcels of 01/03/2003: the earlier copy's keeps 1, the one since takes 2, its sale with it.
    const std::optional<MergedEntries> trades =
        MergeEntries("DORI3.EQY", recordBytes<EqyRecord>({held}), recordBytes<EqyRecord>({again, held, sameDayDetails, sale}));
    ASSERT_TRUE(trades);
    EXPECT_EQ(trades->count, 3);  // the BHP buy both hold is one entry
    std::vector<EqyRecord> got;
    for (qsizetype at = 0; at < trades->bytes.size(); at += EqyRecord::Length)
        got.push_back(EqyRecord::decode(QByteArrayView(trades->bytes).sliced(at, EqyRecord::Length)));
    ASSERT_EQ(got.size(), 4u);
    QStringList shown;
    for (const EqyRecord& r : got)
        shown << QStringLiteral("%1 %2 %3 %4 %5").arg(r.Code.trimmed(), r.TranDate.trimmed(), r.TranType.trimmed()).arg(r.SeqNo).arg(r.Details.trimmed());
    EXPECT_EQ(shown, QStringList({"BHP 20030301 B 1 ", "BHP 20030301 B 2 second parcel", "BHP 20050601 S 2 ", "NAB 20050301 B 1 "}));
    EXPECT_EQ(EntriesText("DORI3.EQY", trades->added), "3 trades (NAB 01/03/2005, BHP 01/03/2003, BHP 01/06/2005)");

    // A parcel both hold, sold in part since (its holding rewritten by the sale): one parcel, holding
    // what is left, the sale of it referring to it; whichever number either gave it.
    for (const int sinceNumber : {1, 2}) {
        EqyRecord bought = vemo::testing::eqyRow("NAB", "20040301", "B", 1000, 1000, 5029.95);
        EqyRecord other = vemo::testing::eqyRow("NAB", "20040301", "B", 10, 10, 50);
        other.Details = QStringLiteral("another parcel of that day");
        other.SeqNo = 2;
        EqyRecord boughtSince = bought, otherSince = other;
        boughtSince.SeqNo = std::int16_t(sinceNumber);
        otherSince.SeqNo = std::int16_t(3 - sinceNumber);
        boughtSince.Holding = Money::fromInt(500);
        EqyRecord sold = vemo::testing::eqyRow("NAB", "20050301", "S", 500, 0, 2500);
        sold.BuyDate = QStringLiteral("20040301");
        sold.SeqNo = std::int16_t(sinceNumber);
        const std::optional<MergedEntries> partly = MergeEntries("DORI3.EQY", recordBytes<EqyRecord>({bought, other}),
                                                                 recordBytes<EqyRecord>({boughtSince, otherSince, sold}));
        ASSERT_TRUE(partly);
        EXPECT_EQ(partly->count, 1);
        std::vector<EqyRecord> after;
        for (qsizetype at = 0; at < partly->bytes.size(); at += EqyRecord::Length)
            after.push_back(EqyRecord::decode(QByteArrayView(partly->bytes).sliced(at, EqyRecord::Length)));
        ASSERT_EQ(after.size(), 3u) << sinceNumber;
        QStringList parcels;
        for (const EqyRecord& r : after)
            parcels << QStringLiteral("%1 %2 #%3 held %4").arg(r.TranType.trimmed(), r.Details.trimmed()).arg(r.SeqNo).arg(FormatUnits(r.Holding).trimmed());
        const auto saleAt = std::find_if(after.begin(), after.end(), [](const EqyRecord& r) { return r.TranType.trimmed() == "S"; });
        ASSERT_NE(saleAt, after.end());
        const EqyRecord sale = *saleAt;
        const auto parcel = std::find_if(after.begin(), after.end(), [&sale](const EqyRecord& r) {
            return r.TranType.trimmed() == "B" && r.SeqNo == sale.SeqNo;
        });
        ASSERT_NE(parcel, after.end()) << parcels.join(", ").toStdString();
        EXPECT_EQ(parcel->Units, Money::fromInt(1000)) << parcels.join(", ").toStdString();
        EXPECT_EQ(parcel->Holding, Money::fromInt(500)) << parcels.join(", ").toStdString();
    }

    // A ledger keeps the order its postings were made in: the earlier copy's, then those since.
    const QByteArray before = recordBytes<BankTxRecord>({vemo::testing::posting("20040101", "Rent", 0, 400)});
    const QByteArray since = recordBytes<BankTxRecord>({vemo::testing::posting("20030301", "NAB", 5029.95, 0)});
    const std::optional<MergedEntries> ledger = MergeEntries("Bank3.b1", before, since);
    ASSERT_TRUE(ledger);
    EXPECT_EQ(ledger->bytes, before + since);
    EXPECT_EQ(EntriesText("Bank3.b1", ledger->added), "1 posting (NAB 01/03/2003)");
    // A bank accounts list counts its accounts, not its slots.
    const QByteArray oneAccount =
        recordBytes<BankListRecord>({BankListRecord{}, vemo::testing::slot("222", "Savings", "SAV"), BankListRecord{}});
    EXPECT_EQ(EntriesCounted("DORI3.BNK", oneAccount), "1 bank account");
    // So in the questions and messages that name what a file holds.
    const TestFolder lists;
    lists.write("DORI3.BNK", oneAccount);
    EXPECT_EQ(vemo::backup::holdsText(lists.file("DORI3.BNK"), "DORI3.BNK", oneAccount.size()), "1 bank account");

    // A code change owed to the file: an entry under the old code or typed again under the new one,
    // on either side, is one entry; another dividend of the new code is not.
    const CodeSwaps owed{{"ABC", "ABCX"}};
    const QByteArray oldCode = recordBytes<DivRecord>({vemo::testing::dividend("ABC", "20040301", 60, 0)});
    const QByteArray newCode = recordBytes<DivRecord>({vemo::testing::dividend("ABCX", "20040301", 60, 0)});
    for (const QByteArray& sinceDiv : {oldCode, newCode}) {
        const std::optional<MergedEntries> merged = MergeEntries("DORI3.DIV", oldCode, sinceDiv, owed);
        ASSERT_TRUE(merged);
        EXPECT_EQ(merged->count, 0);
        EXPECT_EQ(merged->bytes, oldCode);
    }
    const std::optional<MergedEntries> another =
        MergeEntries("DORI3.DIV", oldCode, recordBytes<DivRecord>({vemo::testing::dividend("ABCX", "20040901", 70, 0)}), owed);
    ASSERT_TRUE(another);
    EXPECT_EQ(another->count, 1);

    // Cut short: not brought together.
    EXPECT_FALSE(MergeEntries("DORI3.DIV", QByteArray(DivRecord::Length, ' '), QByteArray(10, ' ')));
    EXPECT_TRUE(MergeEntries("DORI3.OPT", QByteArray(OptRecord::Length, ' '), QByteArray(OptRecord::Length, ' ')));
}

// The portfolio list made again with a name typed back, and JUV.ini made again by a SELECT: brought
// together with the earlier copy, every portfolio keeps its name and dividend headings, and what was
// set since stands.
TEST(LostFileEntries, TheListAndTheSettingsFileKeepEveryNameAndHeading)
{
    auto list = [](const std::map<int, const char*>& names) {
        QByteArray out;
        const int last = names.empty() ? 0 : names.rbegin()->first;
        for (int n = 1; n <= last; ++n) {
            PFHeadRecord r;
            if (const auto it = names.find(n); it != names.end()) {
                r.PortName = QString::fromLatin1(it->second);
                r.EqyFileName = portfolioFileName(n, "EQY");
                r.DivFileName = portfolioFileName(n, "DIV");
            }
            out += r.encode();
        }
        return out;
    };
    const std::optional<MergedEntries> names =
        MergeEntries("PFHEAD.JUV", list({{1, "Growth"}, {3, "Family"}}), list({{3, "Family"}, {5, "Super"}}));
    ASSERT_TRUE(names);
    EXPECT_EQ(names->count, 1);  // Super
    EXPECT_EQ(names->bytes, list({{1, "Growth"}, {3, "Family"}, {5, "Super"}}));
    EXPECT_EQ(EntriesText("PFHEAD.JUV", names->bytes), "3 portfolios (1 Growth, 3 Family, 5 Super)");

    const QByteArray earlier = "[Portfolio]\r\nLastPF=1\r\n[DORI1]\r\nDiv0=Rebate,1\r\n[DORI3]\r\nDiv0=Levy,0\r\n";
    const std::optional<MergedEntries> settings =
        MergeEntries("JUV.ini", earlier, "[Portfolio]\r\nLastPF=3\r\n");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->count, 1);
    TestFolder dir;
    dir.write("JUV.ini", settings->bytes);
    FileError err;
    EXPECT_EQ(ReadJuvIni(dir.path(), "DORI1", "Div0", &err), "Rebate,1");
    EXPECT_EQ(ReadJuvIni(dir.path(), "DORI3", "Div0", &err), "Levy,0");
    EXPECT_EQ(ReadJuvIni(dir.path(), "Portfolio", "LastPF", &err), "3");
    EXPECT_FALSE(err);
    EXPECT_EQ(EntriesText("JUV.ini", earlier), "the dividend headings of portfolios 1 and 3");
    // Nothing set since that the earlier copy lacks: nothing to bring together.
    EXPECT_EQ(MergeEntries("JUV.ini", earlier, "[Portfolio]\r\nLastPF=1\r\n")->count, 0);
}

// A holder numbers file made again after its loss: a row typed since that the earlier copy fills
// with another holder number goes to the copy's row holding the same, else to the first row after
// the copy's last that neither file fills; none left, not brought together. Only the trades entered
// since that name a row so placed are renumbered.
TEST(LostFileEntries, AHolderNumberTypedSinceIntoARowTheCopyFillsGoesAfterItsRows)
{
    const struct Case {
        const char* what;
        QByteArray earlier, since;
        std::optional<QByteArray> bytes;
        HinRowsMoved moved;
    } cases[] = {
        {"after the copy's rows and the row typed into since", "A,X\r\nB,X\r\n", "C,Y\r\n,\r\nD,Y\r\n",
         "A,X\r\nB,X\r\nD,Y\r\nC,Y\r\n", {{1, 4}}},
        {"where the copy holds it", "A,X\r\nB,X\r\n", "b,x\r\n", "A,X\r\nB,X\r\n", {{1, 2}}},
        {"no row left", "A,X\r\nB,X\r\nC,X\r\nD,X\r\nE,X\r\nF,X\r\n", "Z,Y\r\n", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HinRowsMoved moved;
        const std::optional<MergedEntries> merged = MergeHolderNumbers(c.earlier, c.since, moved);
        ASSERT_EQ(merged.has_value(), c.bytes.has_value());
        EXPECT_FALSE(MergeEntries("HIN3.dat", c.earlier, c.since));  // a plain merge refuses
        if (!merged)
            continue;
        EXPECT_EQ(merged->bytes, *c.bytes);
        EXPECT_EQ(moved, c.moved);
    }
    using vemo::testing::eqyRow;
    using vemo::testing::recordBytes;
    const auto naming = [](EqyRecord r, const char* row) {
        r.Broker = QString::fromLatin1(row);
        return r;
    };
    const EqyRecord bhp = naming(eqyRow("BHP", "20030301", "B", 1000, 1000, 5029.95), "1"),
                    nab = naming(eqyRow("NAB", "20040101", "B", 10, 10, 300), "1"),
                    cba = naming(eqyRow("CBA", "20040101", "B", 10, 10, 300), "2");
    QByteArray renumbered;
    const std::optional<QByteArray> trades =
        RowsRenumbered("DORI3.EQY", recordBytes<EqyRecord>({bhp, nab, cba}), recordBytes<EqyRecord>({bhp}), {{1, 4}}, renumbered);
    ASSERT_TRUE(trades);
    EXPECT_EQ(*trades, recordBytes<EqyRecord>({bhp, naming(nab, "4"), cba}));
    EXPECT_EQ(renumbered, recordBytes<EqyRecord>({nab}));
}

// Restoring the same copy twice brought its entries in again wherever the first merge rewrote them
// (as the program's sort does: an earlier version's record given this version's mark, a lower-case
// code in capitals, a parcel of the same day renumbered): every earlier trade twice. An entry is
// the same entry however a merge or a sort rewrote it: the copy brought in again, over what the
// first merge left, adds nothing, of every kind of portfolio file.
TEST(LostFileEntries, TheSameCopyBroughtInAgainAddsNothingWhateverTheMergeRewrote)
{
    using vemo::testing::eqyRow;
    using vemo::testing::recordBytes;
    EqyRecord earlierVersion = eqyRow("BHP", "20030301", "B", 1000, 1000, 5029.95);
    earlierVersion.VerMark = QStringLiteral(" ");
    DivRecord earlierDividend = vemo::testing::dividend("bhp", "20030901", 50, 0);
    earlierDividend.VerMark = QStringLiteral(" ");
    const struct Case {
        const char* what;
        const char* file;
        QByteArray copy, since;
    } cases[] = {
        {"trades: an earlier version's, a lower-case code, a parcel of the same day", "DORI3.EQY",
         recordBytes<EqyRecord>({earlierVersion, eqyRow("nab", "20040301", "B", 500, 500, 2000),
                                 eqyRow("WBC", "20040501", "B", 100, 100, 1000)}),
         recordBytes<EqyRecord>({eqyRow("WBC", "20040501", "B", 300, 300, 3000), eqyRow("ANZ", "20050301", "B", 10, 10, 100)})},
        {"dividends: an earlier version's with a lower-case code", "DORI3.DIV", recordBytes<DivRecord>({earlierDividend}),
         recordBytes<DivRecord>({vemo::testing::dividend("NAB", "20050901", 70, 0)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<MergedEntries> first = MergeEntries(c.file, c.copy, c.since);
        ASSERT_TRUE(first);
        ASSERT_NE(first->bytes.left(c.copy.size()), c.copy);  // the merge rewrote the copy's entries
        // Brought in again, over what the first merge left, as a restore brings it.
        const std::optional<MergedEntries> again = MergeEntries(c.file, c.copy, first->bytes);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->bytes.size(), first->bytes.size());
        EXPECT_EQ(EntriesText(c.file, again->bytes), EntriesText(c.file, first->bytes));
        // And what the first merge left holds every entry of the copy already.
        EXPECT_EQ(MergeEntries(c.file, first->bytes, c.copy)->count, 0);
        EXPECT_EQ(EntriesLacking(c.file, c.copy, first->bytes), QByteArray());
    }
}
