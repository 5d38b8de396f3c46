// The backup and restore window: its captions for each direction, its list and boxes, the
// copies it makes, and a restore from an empty backup folder.
#include "utilities/ui/PFBakWindow.h"
#include "utilities/BackupCopy.h"
#include "yearend/ClearEndOfYear.h"
#include "yearend/ClearanceBuilders.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "UtilityWindowsFixture.h"
#include "support/ShownWhole.h"
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace vemo;

namespace {

class PFBakTest : public UtilityWindows {
protected:
    TestFolder backups;  // apart from the data folder
    QString data, bak;
    PFBakTest()
    {
        data = app.settings.DataPath;
        bak = app.settings.PFBakPath = backups.path() + "/";
        writeRegister({{1, "Growth"}});
        dir.write("JUV.ini", "[Portfolio]\r\nLastPF=1\r\n");
    }
    // The window copying `from` to `to` in the direction `verb` ("Backup", "Restore"), shown.
    std::unique_ptr<PFBak> copyWindow(const QString& from, const QString& to, const char* verb, const char* heading,
                                      unsigned background = 0xFFFFFF)
    {
        app.hand.CallerTag = from;
        app.hand.CopyToPath = to;
        auto w = std::make_unique<PFBak>(app);
        w->setDirection(verb, heading, background);
        showActive(w.get());
        return w;
    }
};

} // namespace

TEST_F(PFBakTest, BackupListsTheDataFilesAndCopiesThemAll)
{
    const auto window = copyWindow(data, bak, "Backup", "BACKUP");
    PFBak& w = *window;
    EXPECT_EQ(w.windowTitle(), "BACKUP Portfolio Data Files");
    EXPECT_EQ(w.Command2->text(), "Backup Selected File");
    EXPECT_EQ(w.Command3->text(), "Backup all files");
    ASSERT_EQ(w.File1->count(), 2);  // JUV.ini, PFHEAD.JUV
    EXPECT_EQ(w.Label1->text(), data + "JUV.ini");
    EXPECT_EQ(w.Label2->text(), bak + "JUV.ini");

    w.File1->setCurrentRow(1);
    EXPECT_EQ(w.Label1->text(), data + "PFHEAD.JUV");
    w.Command2->click();
    EXPECT_EQ(prompter.lastMessage()->text, "File " + data + "PFHEAD.JUV copied");
    EXPECT_TRUE(QFile::exists(bak + "PFHEAD.JUV"));

    // the completion message left the main window active: the user goes on in this window
    QWidget main;
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    w.Command3->click();
    EXPECT_EQ(prompter.lastMessage()->text, " File Backup/Restore completed ");
    EXPECT_TRUE(QFile::exists(bak + "JUV.ini"));
    EXPECT_EQ(w.windowTitle(), " BACKUP Portfolio Data Files");
    EXPECT_TRUE(w.Command3->isEnabled());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(QApplication::focusWidget(), w.Command3);
}

TEST_F(PFBakTest, RestoreFromAnEmptyBackupFolderSaysSoAndOpensTheFolderLocations)
{
    app.hand.CallerTag = bak;
    app.hand.CopyToPath = data;
    PFBak w(app);
    w.setDirection("Restore", "RESTORE", 0xFFFFC0);
    EXPECT_TRUE(w.nothingToRestore());
    EXPECT_EQ(prompter.lastMessage()->text,
              "There are no files in the backup directory/diskette to restore. Make sure the directory path "
                  + bak + " for Portfolio Data Backup is correct. ");
    EXPECT_EQ(prompter.lastMessage()->title, "Restore Files");
    w.show();
    settle();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(shell.opened, QStringList({Win::PFPath}));
}

TEST_F(PFBakTest, RestoreBringsBackTheBackupAndTheSameFolderIsRefused)
{
    QFile::copy(path("PFHEAD.JUV"), bak + "PFHEAD.JUV");
    const QByteArray saved = dir.read("PFHEAD.JUV");
    writeRegister({{1, "Changed"}});
    const auto window = copyWindow(bak, data, "Restore", "RESTORE", 0xFFFFC0);
    PFBak& w = *window;
    EXPECT_EQ(w.Command3->text(), "Restore all files");
    w.Command3->click();
    EXPECT_EQ(dir.read("PFHEAD.JUV"), saved);
    EXPECT_EQ(w.windowTitle(), "RESTORE Portfolio Data Files");

    app.hand.CallerTag = app.hand.CopyToPath = data;
    PFBak same(app);
    same.Command3->click();
    EXPECT_EQ(prompter.lastMessage()->title, "Backup/Restore");
    EXPECT_TRUE(prompter.lastMessage()->text.contains("the two folders must be different folders"));
}

// Every backup after a year-end clearance that removed all the dividends said "not completed",
// the backup's copy keeping the dividends cleared, and a restore brought them back; later the
// backup asked about the dividends the clearance emptied, Enter keeping last year's. The
// clearance, a backup (Enter throughout, nothing asked about the emptied dividends) and a
// restore, each through its own command: the dividends stay cleared, and the backup's copy of
// them is set aside, kept.
TEST_F(PFBakTest, AClearanceFollowedByABackupAndARestoreLeavesTheDividendsCleared)
{
    using vemo::testing::buy;
    using vemo::testing::dividend;
    vemo::testing::writeRecords<EqyRecord>(path("DORI1.EQY"), {buy("BHP", "20020301", 1000, 1000, 5.25f, 5.00f)});
    vemo::testing::writeRecords<DivRecord>(path("DORI1.DIV"), {dividend("BHP", "20030301", 50), dividend("BHP", "20030901", 60),
                                                               dividend("BHP", "20040301", 70)});
    selectState(1, "Growth");
    auto copyAll = [&](const QString& from, const QString& to, const char* verb, const char* heading) {
        const auto window = copyWindow(from, to, verb, heading);
        PFBak& w = *window;
        prompter.clear();
        w.Command3->click();
        return prompter.shown;
    };
    copyAll(data, bak, "Backup", "BACKUP");  // the backup the clearance suggests
    ASSERT_EQ(QFile(bak + "DORI1.DIV").size(), 3 * DivRecord::Length);

    const auto cleared = ClearEndOfYear(app, [](App& a, const std::optional<OfferedPeriod>&) { a.report.AllTrans = true; });
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->DivRemoved, 3);
    ASSERT_EQ(dir.read("DORI1.DIV"), "");
    const QByteArray equities = dir.read("DORI1.EQY");

    const auto backup = copyAll(data, bak, "Backup", "BACKUP");
    ASSERT_EQ(backup.size(), 2);
    EXPECT_TRUE(backup[0].text.startsWith("From: "));
    EXPECT_TRUE(backup[0].text.contains("\n\nDORI1.DIV is empty: the destination's file of that name, which holds "
                                        "data, is set aside in the folder vemo-set-aside-"))
        << backup[0].text.toStdString();
    EXPECT_TRUE(backup.back().text.startsWith(" File Backup/Restore completed \n\nSet aside in the folder "))
        << backup.back().text.toStdString();
    EXPECT_TRUE(backup.back().text.contains(": DORI1.DIV. ")) << backup.back().text.toStdString();
    EXPECT_EQ(QFile(bak + "DORI1.DIV").size(), 0);
    // The cleared dividends are kept, set aside in the backup folder.
    const QStringList kept = QDir(bak).entryList({"vemo-set-aside-*"}, QDir::Dirs);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(QFile(bak + kept[0] + "/DORI1.DIV").size(), 3 * DivRecord::Length);

    // The cleared dividends stay set aside, and the restore says where.
    const auto restore = copyAll(bak, data, "Restore", "RESTORE");
    EXPECT_TRUE(restore.back().text.startsWith(" File Backup/Restore completed \n\n1 copy set aside earlier, which no loss "
                                               "lacks, stays where Restore Data From Backup lists it"))
        << restore.back().text.toStdString();
    EXPECT_TRUE(restore.back().text.contains("\nDORI1.DIV (set aside ")) << restore.back().text.toStdString();
    EXPECT_EQ(dir.read("DORI1.DIV"), "");
    EXPECT_EQ(dir.read("DORI1.EQY"), equities);
    // And the next backup has nothing to say but done.
    EXPECT_EQ(copyAll(data, bak, "Backup", "BACKUP").back().text, " File Backup/Restore completed ");
}

// Tab to "Backup all files" and Enter did nothing: the window's buttons are no defaults of their
// own (Enter in the list presses none of them), so Enter was left to a default there is none of.
// Enter on a focused button presses it, in this window and in every dialog; where a dialog has a
// default, Enter on a focused Cancel pressed OK, and OK was still drawn as the default. Enter
// elsewhere still goes to the default alone.
TEST_F(PFBakTest, EnterOnAFocusedButtonPressesThatButton)
{
    FocusedButtonsTakeEnter(qApp);
    const auto window = copyWindow(data, bak, "Backup", "BACKUP");
    PFBak& w = *window;
    prompter.answers = {MsgAnswer::Cancel};
    w.Command3->setFocus();
    QTest::keyClick(w.Command3, Qt::Key_Return);
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_EQ(prompter.shown.back().title, "Copy all Files");
    prompter.clear();
    w.File1->setFocus();
    QTest::keyClick(w.File1, Qt::Key_Return);  // no button's
    EXPECT_TRUE(prompter.shown.isEmpty());

    // A dialog whose OK is its default: Enter on the focused Cancel is Cancel, in its box OK.
    QDialog d;
    auto* box = new QLineEdit(&d);
    auto* ok = new QPushButton("OK", &d);
    auto* cancel = new QPushButton("Cancel", &d);
    auto* lay = new QVBoxLayout(&d);
    for (QWidget* c : {static_cast<QWidget*>(box), static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel)})
        lay->addWidget(c);
    for (QPushButton* b : {ok, cancel})
        b->setAutoDefault(false);
    ok->setDefault(true);
    QStringList pressed;
    QObject::connect(ok, &QPushButton::clicked, [&] { pressed << "OK"; });
    QObject::connect(cancel, &QPushButton::clicked, [&] { pressed << "Cancel"; });
    showActive(&d);
    cancel->setFocus();
    // The button Enter presses is the one drawn as the default, and only it.
    EXPECT_TRUE(cancel->isDefault());
    EXPECT_FALSE(ok->isDefault());
    QTest::keyClick(cancel, Qt::Key_Return);
    box->setFocus();
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(cancel->isDefault());
    QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(pressed, QStringList({"Cancel", "OK"}));
}

// A backup whose stick or share was not mounted copied into the empty folder standing at its
// path (or made it) and said completed: the real backup never held the copy. A backup folder that
// held a backup before and shows nothing now is named first, with Retry, Go On and Cancel.
TEST_F(PFBakTest, ABackupFolderThatHeldABackupAndShowsNothingIsNamedBeforeACopy)
{
    const auto window = copyWindow(data, bak, "Backup", "BACKUP");
    PFBak& w = *window;
    w.Command3->click();
    ASSERT_TRUE(QFile::exists(bak + "PFHEAD.JUV"));
    TestFolder elsewhere;
    const QString away = elsewhere.path() + "/stick";
    class PlugInAndRetry : public ScriptedPrompter {
    public:
        QString from, to;
        MsgAnswer message(const QString& text, const QString& title, MsgButtons buttons, MsgIcon icon) override
        {
            const MsgAnswer a = ScriptedPrompter::message(text, title, buttons, icon);
            if (buttons != MsgButtons::RetryGoOnCancel)
                return a;
            QDir().rmdir(to);
            EXPECT_TRUE(QDir().rename(from, to));
            return MsgAnswer::Retry;
        }
    };
    for (const bool standing : {true, false}) {
        SCOPED_TRACE(standing ? "an empty mount point" : "no folder");
        ASSERT_TRUE(QDir().rename(bak, away));
        if (standing)
            ASSERT_TRUE(QDir().mkpath(bak));
        prompter.clear();
        prompter.answers = {MsgAnswer::Cancel, MsgAnswer::Cancel};
        w.Command3->click();
        w.File1->setCurrentRow(1);
        w.Command2->click();
        ASSERT_EQ(prompter.shown.size(), 2);
        for (const PromptRecord& asked : prompter.shown) {
            EXPECT_EQ(asked.buttons, MsgButtons::RetryGoOnCancel);
            EXPECT_EQ(vemo::testing::WholeText(asked), "The backup folder " + bak.chopped(1) + (standing ? " holds nothing" : " is not there")
                                      + ", though it held a backup before: it may be on a stick, disk or share that is "
                                        "not mounted, and a copy made now would not be on it.\nChoose Retry once it is "
                                        "back; Go On to copy into the folder as it is; or Cancel to copy nothing.");
        }
        EXPECT_EQ(QFileInfo::exists(bak), standing);
        EXPECT_FALSE(QFile::exists(bak + "PFHEAD.JUV"));

        // Retry once it is back: copied there.
        PlugInAndRetry plug;
        plug.from = away;
        plug.to = bak;
        app.prompter = &plug;
        dir.write("JUV.ini", "[Portfolio]\r\nLastPF=2\r\n");
        w.Command3->click();
        app.prompter = &prompter;
        ASSERT_FALSE(plug.shown.isEmpty());
        EXPECT_EQ(plug.shown[0].buttons, MsgButtons::RetryGoOnCancel);
        EXPECT_EQ(plug.lastMessage()->text, " File Backup/Restore completed ");
        EXPECT_TRUE(QFile::exists(bak + "PFHEAD.JUV"));
        EXPECT_TRUE(QFile(bak + "JUV.ini").open(QIODevice::ReadOnly));
    }
    // Go On copies into the folder as it is.
    ASSERT_TRUE(QDir().rename(bak, away));
    prompter.clear();
    prompter.answers = {MsgAnswer::GoOn};
    w.Command3->click();
    EXPECT_EQ(prompter.lastMessage()->text, " File Backup/Restore completed ");
    EXPECT_TRUE(QFile::exists(bak + "PFHEAD.JUV"));
}

// What a backup or restore set aside (the backup's copy an empty file replaced, the data folder's
// file a restore replaced) was in no list: the only way back was to point the backup folder at
// the set-aside folder. The restore window lists each such file after the backup's own, with what
// it holds, from the keyboard; Restore Selected File brings it back, Restore all files copies only
// the backup's own.
TEST_F(PFBakTest, ARestoreListsWhatCopiesSetAsideAndBringsEachBackFromTheKeyboard)
{
    const QByteArray trades = QByteArray(2 * EqyRecord::Length, 't'), older(EqyRecord::Length, 'o');
    dir.write("DORI1.EQY", trades);
    for (const auto& [folder, bytes] : {std::pair{bak, older}, std::pair{data, trades}}) {
        QDir().mkpath(folder + "vemo-set-aside-20261216-070944");
        ASSERT_TRUE(writeFileAt(folder + "vemo-set-aside-20261216-070944/DORI1.EQY", bytes));
    }
    QFile::copy(path("PFHEAD.JUV"), bak + "PFHEAD.JUV");
    dir.write("DORI1.EQY", "");  // cut to nothing since
    const auto window = copyWindow(bak, data, "Restore", "RESTORE", 0xFFFFC0);
    PFBak& w = *window;
    QStringList rows;
    for (int i = 0; i < w.File1->count(); ++i)
        rows << w.File1->item(i)->text();
    EXPECT_EQ(rows, QStringList({"PFHEAD.JUV", "DORI1.EQY (set aside 16/12/2026 07:09:44, backup folder): 1 trade (oooooo no date)",
                                 "DORI1.EQY (set aside 16/12/2026 07:09:44, data folder): 2 trades (tttttt no date, tttttt no "
                                 "date)"}));

    w.File1->setFocus();
    QTest::keyClick(w.File1, Qt::Key_End);
    EXPECT_EQ(w.Label1->text(), data + "vemo-set-aside-20261216-070944/DORI1.EQY");
    EXPECT_EQ(w.Label2->text(), data + "DORI1.EQY");
    QTest::keyClick(w.File1, Qt::Key_Up);
    EXPECT_EQ(w.Label1->text(), bak + "vemo-set-aside-20261216-070944/DORI1.EQY");
    prompter.clear();
    w.Command2->click();
    EXPECT_EQ(prompter.lastMessage()->text, "File " + bak + "vemo-set-aside-20261216-070944/DORI1.EQY copied");
    EXPECT_EQ(dir.read("DORI1.EQY"), older);
    EXPECT_EQ(w.File1->currentRow(), 1);  // still on it

    // Over the older trades, the data folder's set aside is brought back too, once the user has
    // been told what the trades file holds (Enter keeps it); the older trades are set aside in turn.
    QTest::keyClick(w.File1, Qt::Key_Down);
    prompter.clear();
    prompter.answers = {MsgAnswer::Cancel};
    w.Command2->click();
    EXPECT_EQ(dir.read("DORI1.EQY"), older);
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_TRUE(prompter.shown[0].text.startsWith("Growth (portfolio 1): the trades file DORI1.EQY holds 1 trade; the copy set "
                                                  "aside holds 2 trades.\n\n"))
        << prompter.shown[0].text.toStdString();
    EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::OkCancelDefaultCancel);
    prompter.answers = {MsgAnswer::Ok};
    w.Command2->click();
    EXPECT_EQ(dir.read("DORI1.EQY"), trades);
    QStringList listed;
    for (int i = 0; i < w.File1->count(); ++i)
        listed << w.File1->item(i)->text();
    EXPECT_EQ(listed.filter(QRegularExpression("^DORI1\\.EQY \\(set aside .*, data folder\\): ")).size(), 2)
        << listed.join(" | ").toStdString();

    // Restore all files copies the backup's own files only; what it sets aside is listed after them.
    ASSERT_TRUE(QFile::copy(path("DORI1.EQY"), bak + "DORI1.EQY"));
    dir.write("DORI1.DIV", QByteArray(DivRecord::Length, 'd'));  // not in the backup: set aside
    const auto again = copyWindow(bak, data, "Restore", "RESTORE", 0xFFFFC0);
    prompter.clear();
    again->Command3->click();
    EXPECT_TRUE(prompter.lastMessage()->text.startsWith(BackupRestoreDone)) << prompter.lastMessage()->text.toStdString();
    EXPECT_FALSE(QFile::exists(path("DORI1.DIV")));
    QStringList after;
    for (int i = 0; i < again->File1->count(); ++i)
        after << again->File1->item(i)->text();
    EXPECT_EQ(after.filter(QRegularExpression("^DORI1\\.DIV \\(set aside .*, data folder\\): 1 dividend ")).size(), 1)
        << after.join(" | ").toStdString();
}

// A restore whose backup folder held no file closed itself as having nothing to restore, though
// it listed what copies had set aside in the data folder: the window stays to bring those back,
// and only one with nothing at all to list gives way to the folder locations.
TEST_F(PFBakTest, ARestoreWindowListingSetAsideFilesStaysThoughTheBackupFolderIsEmpty)
{
    const QByteArray trades(EqyRecord::Length, 't');
    QDir().mkpath(data + "vemo-set-aside-20261216-070944");
    ASSERT_TRUE(writeFileAt(data + "vemo-set-aside-20261216-070944/DORI1.EQY", trades));
    prompter.clear();
    const auto window = copyWindow(bak, data, "Restore", "RESTORE", 0xFFFFC0);
    PFBak& w = *window;
    settle();
    EXPECT_FALSE(w.nothingToRestore());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_TRUE(prompter.shown.isEmpty());
    ASSERT_EQ(w.File1->count(), 1);
    EXPECT_EQ(w.File1->item(0)->text(), "DORI1.EQY (set aside 16/12/2026 07:09:44, data folder): 1 trade (tttttt no date)");
    w.Command2->click();
    EXPECT_EQ(dir.read("DORI1.EQY"), trades);
}
