// Backup all after a data file was lost outside the program and the program made it again,
// empty, as it makes every missing file it opens: the emptiness is none of the program's doing,
// so the file is lost and the backup keeps its copy in place, unasked.
#include "utilities/BackupCopy.h"
#include "portfolio/PortfolioList.h"
#include "portfolio/PortfolioRegister.h"
#include "reflists/BankList.h"
#include "shell/MenuCommands.h"
#include "core/Sheet.h"
#include "utilities/UtilityFixture.h"
#include "support/Losses.h"
#include "support/QStringPrint.h"
#include "support/TempDir.h"
#include <QDir>
#include <functional>

using namespace vemo;

namespace {

class RemadeFiles : public UtilityFixture {
protected:
    TestFolder backups;
    QString data, bak;
    RemadeFiles()
    {
        data = app.settings.DataPath;
        bak = app.settings.PFBakPath = backups.path() + "/";
    }
    // Portfolio 1 (Growth) with trades, dividends, options and a bank accounts list, backed up.
    void backedUp()
    {
        ASSERT_TRUE(emptyFolderMade(data, dir.path()));
        ASSERT_TRUE(emptyFolderMade(bak, backups.path()));
        writeRegister({{1, "Growth"}});
        selectState(1, "Growth");
        for (const char* name : {"DORI1.EQY", "DORI1.DIV", "DORI1.OPT", "DORI1.BNK"})
            ASSERT_TRUE(writeFileAt(path(name), QByteArray(2 * RecordLengthOfFile(name), 'x')));
        ASSERT_TRUE(writeFileAt(path("JUV.ini"), "[Portfolio]\r\nLastPF=1\r\n"));
        EXPECT_EQ(backUp().lastMessage()->text, BackupRestoreDone);
        startLooksAt(data);  // a start: every file holding entries known so
    }
    const ScriptedPrompter& backUp()
    {
        prompter.clear();
        result = CopyBackupFiles(app, data, bak, ListCopyFiles(data));
        return prompter;
    }
    // The questions about empty or missing files beside copies holding data.
    QStringList emptyQuestions() const
    {
        QStringList out;
        for (const PromptRecord& p : prompter.shown)
            if (p.buttons == MsgButtons::YesNoEscapeKeeps)
                out << p.text + p.detail;
        return out;
    }
    // Every file of the backup folder with its bytes (not the folders set aside in).
    QMap<QString, QByteArray> backupFiles() const
    {
        QMap<QString, QByteArray> out;
        for (const QString& name : QDir(bak).entryList(QDir::Files))
            out[name] = fileAt(bak + name);
        return out;
    }
    CopyAllResult result;
};

} // namespace

// Each file the program makes again where it is missing (the portfolio list read at a start, the
// trades and dividends files of every named portfolio at a list save, the options file when the
// Options menu looks at it, the bank accounts list when its window opens) is none of its own
// emptying: it is lost, and Backup all keeps the backup's copy in place, unasked, naming the
// portfolio and what that copy holds, and the closing message names the loss.
TEST_F(RemadeFiles, AFileLostOutsideAndMadeAgainKeepsTheBackupsCopyUnasked)
{
    const struct Case {
        const char* file;
        const char* held;  // what the question says the backup's copy holds
        std::function<void(App&)> remake;
    } cases[] = {
        {"PFHEAD.JUV", "1 portfolio", [](App& a) { (void)ReadRegister(a.settings.DataPath); }},
        {"DORI1.EQY", "2 trades",
         [](App& a) {
             PortfolioList list(a);
             list.load();
             ASSERT_TRUE(list.save());
         }},
        {"DORI1.DIV", "2 dividends",
         [](App& a) {
             PortfolioList list(a);
             list.load();
             ASSERT_TRUE(list.save());
         }},
        {"DORI1.OPT", "2 option entries", [](App& a) { (void)MenuChecks(a).optionsFile(); }},
        {"DORI1.BNK", "2 bank accounts",
         [](App& a) {
             Sheet grid;
             BankAccountList(a, grid).load();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        backedUp();
        const QMap<QString, QByteArray> before = backupFiles();
        ASSERT_TRUE(QFile::remove(path(c.file)));
        c.remake(app);
        ASSERT_EQ(sizeOf(c.file), 0);  // made again empty, or left missing where it is known lost

        prompter.standing.clear();  // Enter
        backUp();
        EXPECT_TRUE(emptyQuestions().isEmpty());
        const PromptRecord question = prompter.firstStarting("From: ");
        const QString line = QStringLiteral("%1 in the data folder was lost outside the program and holds nothing; the backup's "
                                            "copy, which holds %2, stays as it is")
                                 .arg(c.file, c.held);
        EXPECT_TRUE(question.text.contains(line) || question.detail.contains(line)) << question.text.toStdString();
        if (QString(c.file) != PFHeadFile)
            EXPECT_TRUE(question.text.contains("Growth (portfolio 1): the ")) << question.text.toStdString();
        EXPECT_TRUE(fileAt(bak + c.file) == before[c.file]);
        EXPECT_EQ(result.lost, QStringList{c.file});
        EXPECT_TRUE(result.keptFolder.isEmpty());
        // The backup's copy kept in place leaves the two folders apart: not completed, the loss named.
        EXPECT_TRUE(prompter.lastMessage()->text.startsWith(BackupRestoreNotDone(result.copied.size())))
            << prompter.lastMessage()->text.toStdString();
        EXPECT_TRUE(prompter.lastMessage()->text.contains("\n\nLost outside the program, its entries not back yet:\n"))
            << prompter.lastMessage()->text.toStdString();
    }
}

// The data folder's files gone (deleted by a sync tool, its hidden record left), the program
// started: the list it makes empty is none of its own emptying, and every file is lost. Backup
// all keeps the backup whole, unasked, so a Restore all brings every portfolio back.
TEST_F(RemadeFiles, AnEmptiedDataFolderStartedAndBackedUpKeepsTheBackupWhole)
{
    backedUp();
    const QMap<QString, QByteArray> before = backupFiles();
    for (const QString& name : QDir(data).entryList(QDir::Files))
        ASSERT_TRUE(QFile::remove(path(name)));
    (void)ReadRegister(data);  // the start
    ASSERT_EQ(sizeOf("PFHEAD.JUV"), 0);

    prompter.standing.clear();  // Enter
    backUp();
    EXPECT_TRUE(emptyQuestions().isEmpty());
    result.lost.sort();
    EXPECT_EQ(result.lost, QStringList({"DORI1.BNK", "DORI1.DIV", "DORI1.EQY", "DORI1.OPT", "JUV.ini", "PFHEAD.JUV"}));
    EXPECT_TRUE(backupFiles() == before);

    prompter.clear();
    result = CopyBackupFiles(app, bak, data, ListCopyFiles(bak));
    EXPECT_FALSE(result.error);
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_TRUE(fileAt(path(it.key())) == it.value()) << it.key().toStdString();
}
