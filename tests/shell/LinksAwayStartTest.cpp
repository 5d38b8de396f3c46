// A start whose data files are the user's links into a folder that is away (a synced folder not
// yet mounted, a stick, a share): it names the folder and the links, with Retry, Go On and
// Cancel, before anything reads them; and a change set aside while such a folder was away is
// offered to be finished or undone once a start can reach it again.
#include "entry/ui/EntryWindows.h"
#include "marketvalues/AutoPriceList.h"
#include "marketvalues/PriceLists.h"
#include "marketvalues/PriceUpdate.h"
#include "marketvalues/ui/MVSelDialog.h"
#include "portfolio/PortfolioList.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/ui/PFSelWindow.h"
#include "portfolio/ui/PortfolioWindows.h"
#include "print/ui/PrintWindows.h"
#include "shell/LogoWindow.h"
#include "shell/MainWindow.h"
#include "shell/Password.h"
#include "shell/PasswordDialog.h"
#include "shell/ShellWindows.h"
#include "core/WindowNames.h"
#include "widgets/WindowRegistry.h"
#include "support/RecordFixtures.h"
#include "shell/SingleInstance.h"
#include "shell/StartRecovery.h"
#include "core/CommitJournal.h"
#include "core/CommitRecovery.h"
#include "core/FileIO.h"
#include "core/Ini.h"
#include "core/LinksAwayQuestion.h"
#include "support/SettingsEnv.h"
#include "support/ShownWhole.h"
#include "support/QStringPrint.h"
#include "support/Stops.h"
#include "support/StoppedShareSave.h"
#include "support/ReadCuts.h"
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

using namespace vemo;

namespace {

// One start on `env`, on to the main window: whether it went on; `started` whether the main
// window came.
bool startOn(SettingsEnv& env, bool* started = nullptr)
{
    bool came = false;
    const QString before = QDir::currentPath();
    SingleInstance single;
    const bool ok = RunStartup(env.app, single, {}, [&came](bool) { came = true; });
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* logo = qobject_cast<LogoWindow*>(w); logo && logo->isVisible())
            logo->Timer2_Timer();
    QDir::setCurrent(before);
    if (started)
        *started = came;
    return ok;
}

// The program's folders under prog/, with DORI1.EQY and Bank1.b1 of the data folder kept as
// links into Sync/vemo, a synced folder; `mounted` says whether it is there.
struct SyncedData {
    SettingsEnv env;
    QString root, data, sync;
    explicit SyncedData(bool mounted = false)
    {
        root = env.dir.path() + "/prog/";
        env.settleFolders(root);
        data = root + "pfdata/";
        sync = env.dir.path() + "/Sync/vemo";
        if (mounted)
            mount();
        for (const char* name : {"DORI1.EQY", "Bank1.b1"})
            EXPECT_TRUE(QFile::link(sync + "/" + name, data + name));
    }
    void mount() const
    {
        EXPECT_TRUE(QDir().mkpath(sync));
        env.dir.write("Sync/vemo/DORI1.EQY", QByteArray(192, ' '));
        env.dir.write("Sync/vemo/Bank1.b1", QByteArray(64, ' '));
    }
    bool start(bool* started = nullptr) { return startOn(env, started); }
};

// On its first Retry-or-Go-On question, mounts the folder and answers Retry.
class MountAndRetry : public ScriptedPrompter {
public:
    const SyncedData* f = nullptr;
    MsgAnswer message(const QString& text, const QString& title, MsgButtons buttons, MsgIcon icon) override
    {
        const MsgAnswer a = ScriptedPrompter::message(text, title, buttons, icon);
        if (buttons == MsgButtons::RetryGoOnCancel && f) {
            std::exchange(f, nullptr)->mount();
            return MsgAnswer::Retry;
        }
        return a;
    }
};

} // namespace

// The files read as empty in silence: the start said nothing. It asks, naming the folder and
// both links; Cancel stops the program before anything is read, Go On goes on (and the folder is
// not asked about again while it stays away), and Retry once it is mounted goes on without more.
TEST(LinksAwayStart, AStartNamesTheFolderTheUsersLinksLeadIntoWithRetryGoOnAndCancel)
{
    SyncedData f;
    bool started = false;
    f.env.prompter.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(f.start(&started));
    EXPECT_FALSE(started);
    ASSERT_EQ(f.env.prompter.shown.size(), 1);
    const PromptRecord asked = f.env.prompter.shown[0];
    EXPECT_EQ(asked.buttons, MsgButtons::RetryGoOnCancel);
    EXPECT_EQ(asked.title, "Vemo Portfolio Manager");
    EXPECT_EQ(vemo::testing::WholeText(asked),
              "This folder cannot be reached: " + f.sync + " (where the links " + f.data + "Bank1.b1, " + f.data
                  + "DORI1.EQY lead), so the files behind them cannot be read now.\nChoose Retry once it is back (a "
                    "synced folder mounted, a stick plugged in, a share connected); Go On to go on without them: each "
                    "report and list that would read one names it as left out, and nothing is saved there; or Cancel "
                    "to stop the program.");
    EXPECT_EQ(asked.detail, "These folders cannot be reached:\n" + f.sync + "\n\nThese links lead into them:\n" + f.data
                                + "Bank1.b1\n" + f.data + "DORI1.EQY");
    EXPECT_TRUE(QFileInfo(f.data + "DORI1.EQY").isSymLink());  // nothing made in their places

    f.env.prompter.clear();
    f.env.prompter.answers = {MsgAnswer::GoOn};
    EXPECT_TRUE(f.start(&started));
    EXPECT_TRUE(started);
    EXPECT_EQ(f.env.prompter.shown.size(), 1);
    EXPECT_EQ(f.env.app.foldersGoneOnWithout, QStringList{f.sync});

    MountAndRetry prompter;
    prompter.f = &f;
    f.env.app.foldersGoneOnWithout.clear();
    f.env.app.prompter = &prompter;
    started = false;
    EXPECT_TRUE(f.start(&started));
    f.env.app.prompter = &f.env.prompter;
    EXPECT_TRUE(started);
    EXPECT_EQ(prompter.shown.size(), 1);  // asked once, then found
}

// The synced folder there but holding nothing, as a mount point with nothing mounted shows: the
// start took the links for files not made yet, said nothing, and the files read as empty. It asks
// in words true of both shapes, and the notice of what a window leaves out says the same.
TEST(LinksAwayStart, AStartNamesAFolderThatHoldsNothingAsOneThatCannotBeReachedOrHoldsNothing)
{
    SyncedData f;
    ASSERT_TRUE(QDir().mkpath(f.sync));
    f.env.prompter.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(f.start());
    ASSERT_EQ(f.env.prompter.shown.size(), 1);
    const PromptRecord asked = f.env.prompter.shown[0];
    EXPECT_EQ(asked.buttons, MsgButtons::RetryGoOnCancel);
    EXPECT_EQ(vemo::testing::WholeText(asked),
              "This folder cannot be reached or holds nothing (a disk or share not mounted): " + f.sync
                  + " (where the links " + f.data + "Bank1.b1, " + f.data
                  + "DORI1.EQY lead), so the files behind them cannot be read now.\nChoose Retry once it is back (a "
                    "synced folder mounted, a stick plugged in, a share connected); Go On to go on without them: each "
                    "report and list that would read one names it as left out, and nothing is saved there; or Cancel "
                    "to stop the program.");
    EXPECT_EQ(asked.detail, "These folders cannot be reached or hold nothing:\n" + f.sync
                                + "\n\nThese links lead into them:\n" + f.data + "Bank1.b1\n" + f.data + "DORI1.EQY");
    EXPECT_TRUE(QDir(f.sync).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));

    const std::optional<files::LinkAway> eqy = files::linkAway(f.data + "DORI1.EQY");
    const std::optional<files::LinkAway> bank = files::linkAway(f.data + "Bank1.b1");
    ASSERT_TRUE(eqy && bank);
    ListMessage m = LeftOutNotice({*eqy});
    EXPECT_EQ(vemo::testing::WholeText(m.text, m.detail), "Left out, as it cannot be read now: " + f.data + "DORI1.EQY, behind a link into " + f.sync
                          + ", a folder that cannot be reached or holds nothing (a disk or share not mounted).\nWhat it "
                            "holds is neither shown nor counted here; once the folder is back, open this again.");
    m = LeftOutNotice({*eqy, *bank});
    EXPECT_TRUE(vemo::testing::WholeText(m.text, m.detail).startsWith("Left out, as they cannot be read now: 2 files behind links into a folder that cannot "
                                  "be reached or holds nothing ("
                                  + f.sync + "): "))
        << m.text.toStdString();
    EXPECT_EQ(m.detail, "Files left out:\n" + f.data + "DORI1.EQY\n" + f.data
                            + "Bank1.b1\n\nFolders that cannot be reached or hold nothing:\n" + f.sync);
}

// The synced folder there, holding DORI1.EQY but not yet Bank1.b1 (a sync not finished, the
// ledger kept on another computer): the start took the link for a ledger never made and said
// nothing, and the first posting made a ledger of its one record in the synced folder, which the
// real one then arrived over. It names the folder and the link in words true of them; Go On goes
// on without the file and asks whether it is new, Enter (No) making nothing and the start asking
// only that while it stays so; at a later start Yes makes it, empty, where the link leads, and the
// next start asks nothing.
TEST(LinksAwayStart, AFileNotYetInAFolderThatIsThereIsAskedAboutAndMadeNewOnlyOnTheUsersWord)
{
    SyncedData f;
    ASSERT_TRUE(QDir().mkpath(f.sync));
    f.env.dir.write("Sync/vemo/DORI1.EQY", QByteArray(192, ' '));
    f.env.prompter.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(f.start());
    ASSERT_EQ(f.env.prompter.shown.size(), 1);
    PromptRecord asked = f.env.prompter.shown[0];
    EXPECT_EQ(asked.buttons, MsgButtons::RetryGoOnCancel);
    EXPECT_EQ(vemo::testing::WholeText(asked),
              "This folder is there but does not hold the file yet: " + f.sync + " (where the link " + f.data
                  + "Bank1.b1 leads: a sync not finished, or a file kept on another computer), so it cannot be read "
                    "now.\nChoose Retry once it is there (a sync finished); Go On to go on without it: each report and "
                    "list that would read it names it as left out, and nothing is written through the link (you are "
                    "then asked whether the file is new, never made); or Cancel to stop the program.");
    EXPECT_EQ(asked.detail, "These folders are there but do not hold the files yet:\n" + f.sync
                                + "\n\nThese links lead to files not in them:\n" + f.data + "Bank1.b1");

    f.env.prompter.clear();
    f.env.prompter.answers = {MsgAnswer::GoOn, MsgAnswer::No};
    bool started = false;
    EXPECT_TRUE(f.start(&started));
    EXPECT_TRUE(started);
    ASSERT_EQ(f.env.prompter.shown.size(), 2);
    asked = f.env.prompter.shown[1];
    EXPECT_EQ(asked.buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(vemo::testing::WholeText(asked),
              "Is " + f.sync + "/Bank1.b1 a new file, never made, where the link " + f.data
                  + "Bank1.b1 leads? Yes makes it there now, empty, and the program reads and writes it from then on. "
                    "No, the default, waits for it: choose No while a sync or another computer may still bring it, as "
                    "whatever is written into a file made now is lost when that one arrives over it.");
    EXPECT_EQ(QDir(f.sync).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"DORI1.EQY"});
    EXPECT_EQ(f.env.app.foldersGoneOnWithout, QStringList{f.sync + "/Bank1.b1"});
    // Asked again only whether it is new, No the default: the user's Yes is never out of reach.
    f.env.prompter.clear();
    f.env.prompter.answers = {MsgAnswer::No};
    EXPECT_TRUE(f.start());
    ASSERT_EQ(f.env.prompter.shown.size(), 1);
    EXPECT_EQ(f.env.prompter.shown[0].buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(f.env.prompter.shown[0].text, asked.text);
    EXPECT_FALSE(QFileInfo(f.sync + "/Bank1.b1").exists());

    f.env.app.foldersGoneOnWithout.clear();  // a later run
    f.env.prompter.clear();
    f.env.prompter.answers = {MsgAnswer::GoOn, MsgAnswer::Yes};
    EXPECT_TRUE(f.start());
    EXPECT_EQ(f.env.prompter.shown.size(), 2) << f.env.prompter.messages().join("\n---\n").toStdString();
    EXPECT_TRUE(QFileInfo(f.data + "Bank1.b1").isSymLink());
    EXPECT_TRUE(QFileInfo(f.sync + "/Bank1.b1").isFile());
    EXPECT_EQ(QFileInfo(f.sync + "/Bank1.b1").size(), 0);
    EXPECT_FALSE(files::linkAway(f.data + "Bank1.b1").has_value());
    f.env.prompter.clear();
    f.env.app.foldersGoneOnWithout.clear();
    EXPECT_TRUE(f.start());
    EXPECT_TRUE(f.env.prompter.shown.isEmpty());
}

// With the folder there, nothing is asked.
TEST(LinksAwayStart, AStartWithTheFolderThereAsksNothing)
{
    SyncedData f(true);
    bool started = false;
    EXPECT_TRUE(f.start(&started));
    EXPECT_TRUE(started);
    EXPECT_TRUE(f.env.prompter.shown.isEmpty());
}

namespace {

// A purchase saved through DORI3.EQY, the user's link into a share, with its posting to a
// ledger of the data folder, stopped after the equity file's turn; the share away at the next
// start, where the change is set aside; then the share back.
struct SetAsideShare {
    SettingsEnv env;
    StoppedShareSave stopped{env};
    const QString& root = stopped.root;
    const QString& data = stopped.data;
    const QString& share = stopped.share;
    SetAsideShare()
    {
        // Set Aside at the wait, then Go On at the links into the share.
        env.prompter.answers = {MsgAnswer::SetAside, MsgAnswer::Ok, MsgAnswer::GoOn};
        EXPECT_TRUE(start());
        EXPECT_EQ(env.prompter.shown.size(), 3);
        EXPECT_EQ(env.prompter.shown.value(2).buttons, MsgButtons::RetryGoOnCancel);
        EXPECT_TRUE(QDir().rename(stopped.away, share));
        EXPECT_EQ(state(), "new eqy | old bank");  // mixed, as Set Aside said
        env.prompter.clear();
        env.app.foldersGoneOnWithout.clear();
    }
    bool start()
    {
        const QString before = QDir::currentPath();
        SingleInstance single;
        const bool ok = RunStartup(env.app, single, {}, [](bool) {});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* logo = qobject_cast<LogoWindow*>(w); logo && logo->isVisible())
                logo->Timer2_Timer();
        QDir::setCurrent(before);
        return ok;
    }
    QByteArray state() const { return env.dir.read("share/DORI3.EQY") + " | " + env.dir.read("prog/pfdata/Bank3.b1"); }
};

} // namespace

// Set Aside chosen while the share was away, then the share back: no start looked at the change
// again, the trade standing without its posting for good. The start says which file holds the
// new content and which the old; Later leaves them and asks again at the next start; Finish and
// Undo make them all new or all old and say so.
TEST(LinksAwayStart, AStartThatReachesAChangeSetAsideWhileItsShareWasAwayOffersToFinishOrUndoIt)
{
    for (const MsgAnswer way : {MsgAnswer::Finish, MsgAnswer::Undo}) {
        SCOPED_TRACE(way == MsgAnswer::Finish ? "finish" : "undo");
        SetAsideShare f;
        for (int start = 0; start < 2; ++start) {
            f.env.prompter.clear();
            f.env.prompter.answers = {MsgAnswer::Cancel};  // Later
            EXPECT_TRUE(f.start());
            ASSERT_EQ(f.env.prompter.shown.size(), 1);
            const PromptRecord asked = f.env.prompter.shown[0];
            EXPECT_EQ(asked.buttons, MsgButtons::FinishUndoLater);
            EXPECT_EQ(asked.text,
                      "A change of several files (the purchase of 1000 DORI saved) was set aside while a folder of it "
                      "could not be reached or written, and every folder of it can be reached again: 1 file holds the "
                      "new content; 1 file holds the old content.\nChoose Finish to complete the change from its kept "
                      "copies, every file then holding its new content; Undo to put every file back as it was before "
                      "the change, from its kept copies; or Later to leave the files as they are, its copies kept, and "
                      "be asked again at the next start.");
            EXPECT_TRUE(asked.detail.contains("These files hold the new content:\n" + f.share + "/DORI3.EQY"))
                << asked.detail.toStdString();
            EXPECT_TRUE(asked.detail.contains("These files hold the old content:\n" + f.data + "Bank3.b1"))
                << asked.detail.toStdString();
            EXPECT_EQ(f.state(), "new eqy | old bank");
        }
        f.env.prompter.clear();
        f.env.prompter.answers = {way, MsgAnswer::Ok};
        EXPECT_TRUE(f.start());
        ASSERT_EQ(f.env.prompter.shown.size(), 2);
        EXPECT_EQ(f.env.prompter.shown[1].text,
                  way == MsgAnswer::Finish
                      ? "The change of several files (the purchase of 1000 DORI saved) set aside earlier has now been "
                        "completed: every file holds its new content, and its kept copies have been removed."
                      : "The change of several files (the purchase of 1000 DORI saved) set aside earlier has now been "
                        "undone: every file is as it was before it, and its kept copies have been removed.");
        EXPECT_EQ(f.state(), way == MsgAnswer::Finish ? "new eqy | new bank" : "old eqy | old bank");
        EXPECT_EQ(QDir(f.share).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"DORI3.EQY"});
        EXPECT_TRUE(QFileInfo(f.data + "DORI3.EQY").isSymLink());
        f.env.prompter.clear();
        EXPECT_TRUE(f.start());
        EXPECT_TRUE(f.env.prompter.shown.isEmpty());
    }
}

// A kept copy of that change which the disk could not read at a start was called no whole copy,
// and Undo removed it. That start says it cannot be read now and changes nothing; the next start,
// which reads it, offers Finish and Undo again.
TEST(LinksAwayStart, AChangeSetAsideWhoseCopyCannotBeReadIsToldAndAskedAgainAtTheNextStart)
{
    SetAsideShare f;
    QStringList copies;
    for (QDirIterator it(f.data, {"*Bank3.b1*"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        if (const QString path = it.next(); path.contains("/vemo-kept-"))
            copies << QFileInfo(path).fileName();
    ASSERT_FALSE(copies.isEmpty());
    {
        std::vector<std::unique_ptr<vemo::testing::ReadCut>> cuts;
        for (const QString& copy : copies)
            cuts.push_back(std::make_unique<vemo::testing::ReadCut>(QFile::encodeName(copy).constData(), 3));
        EXPECT_TRUE(f.start());
        ASSERT_EQ(f.env.prompter.shown.size(), 1);
        const PromptRecord told = f.env.prompter.shown[0];
        EXPECT_EQ(told.buttons, MsgButtons::Ok);
        EXPECT_TRUE(told.text.contains("but what its files or copies hold cannot be read now.\n")) << told.text.toStdString();
        EXPECT_TRUE(told.text.contains("cannot be read now (Input/output error)")) << told.text.toStdString();
        EXPECT_TRUE(told.text.endsWith("No file has been changed, and its copies stay kept, listed in the details; the next "
                                       "start looks at it again."))
            << told.text.toStdString();
        EXPECT_EQ(f.state(), "new eqy | old bank");
    }
    f.env.prompter.clear();
    f.env.prompter.answers = {MsgAnswer::Undo, MsgAnswer::Ok};
    EXPECT_TRUE(f.start());
    ASSERT_FALSE(f.env.prompter.shown.isEmpty());
    EXPECT_EQ(f.env.prompter.shown[0].buttons, MsgButtons::FinishUndoLater);
    EXPECT_EQ(f.state(), "old eqy | old bank");
}

// Gone on without the folder at the start, the user opens the list and selects the portfolio
// whose ledger and deposits are behind links into it: neither the list nor the selection's own
// reads (the look at its deposits) tell again what the start's question named.
TEST(LinksAwayStart, WhatTheStartNamedIsNotToldAgainByTheListOrTheSelection)
{
    SyncedData f;
    ASSERT_TRUE(QFile::link(f.sync + "/DORI1.DEP", f.data + "DORI1.DEP"));
    std::vector<PFHeadRecord> reg(99);
    reg[0].PortName = QStringLiteral("Synced");
    reg[0].EqyFileName = portfolioFileName(1, "EQY");
    reg[0].DivFileName = portfolioFileName(1, "DIV");
    vemo::testing::writeRecords(f.data + "PFHEAD.JUV", reg);
    WindowRegistry registry;
    registerShellWindows(registry);
    registerPrintWindows(registry);
    registerPortfolioWindows(registry);
    registerEntryWindows(registry);  // the look at earlier deposits, which reads DORI1.DEP
    f.env.app.shell = nullptr;
    std::unique_ptr<Main> main;
    f.env.prompter.answers = {MsgAnswer::GoOn};
    const QString before = QDir::currentPath();
    SingleInstance single;
    ASSERT_TRUE(RunStartup(f.env.app, single, {}, [&](bool) {
        main = std::make_unique<Main>(f.env.app, registry);
        main->show();
        main->openWindow(Win::PFSel);
    }));
    QDir::setCurrent(before);
    ASSERT_NE(main, nullptr);
    auto* list = qobject_cast<PFSel*>(main->loadedWindow(Win::PFSel));
    ASSERT_NE(list, nullptr);
    list->list().highlight(1);
    list->Command1_Click();
    EXPECT_EQ(f.env.app.pf.PFName, "Synced");
    ASSERT_EQ(f.env.prompter.messages().size(), 1) << f.env.prompter.messages().join("\n---\n").toStdString();
    EXPECT_EQ(f.env.prompter.shown[0].buttons, MsgButtons::RetryGoOnCancel);
    main.reset();
}

namespace {

// Every file and link under the test's folders but the settings and home folders and the lock:
// the data and program folders, the share and the synced folder, hidden work files, journals and
// kept copies too, each with its content (a link with its text), by name.
QStringList everything(const SettingsEnv& env)
{
    QStringList out;
    const QDir top(env.dir.path());
    QDirIterator it(env.dir.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = top.relativeFilePath(path);
        const QFileInfo fi(path);
        if (name.startsWith("win/") || name.startsWith("home/") || fi.fileName() == "vemo.lock")
            continue;
        out << name + (fi.isSymLink() ? " -> " + fi.symLinkTarget() : " = " + QString::fromLatin1(env.dir.read(name)));
    }
    out.sort();
    return out;
}

// One start with a password stored, the login window answered with `word` once it is up: whether
// the start went on. `shownBefore` is how many prompts the start had shown when the login window
// came; `lockHeld` whether the data folder was locked against a second copy while it was up.
bool startWithLogin(SettingsEnv& env, const QString& word, qsizetype* shownBefore, bool* lockHeld)
{
    bool answered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<PasswordDialog*>(QApplication::activeModalWidget());
        if (!d || answered)
            return;
        answered = true;
        *shownBefore = env.prompter.shown.size();
        SingleInstance second;
        *lockHeld = second.tryLock(env.app.settings.DataPath.trimmed()) == SingleInstance::Lock::Running;
        d->Text1->setText(word);
        d->Command2->click();
    });
    poll.start(0);
    const QString before = QDir::currentPath();
    SingleInstance single;
    const bool ok = RunStartup(env.app, single, {}, [](bool) {});
    poll.stop();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* logo = qobject_cast<LogoWindow*>(w); logo && logo->isVisible())
            logo->Timer2_Timer();
    QDir::setCurrent(before);
    EXPECT_TRUE(answered) << "the login window did not come";
    return ok;
}

} // namespace

// The start asked its questions about the data before the login: a person without the password
// could Set Aside a user's unfinished change, Finish or Undo a change set aside, or Go On without
// a folder. A wrong password at such a start asks nothing of the data and leaves every file,
// journal and copy as it was; the right one is asked for first, the data folder locked all the
// while, and then the question comes, before anything reads the data.
TEST(LinksAwayStart, NoQuestionThatChoosesWhatHappensToTheDataIsAskedBeforeTheLogin)
{
    struct Case {
        const char* what;
        MsgButtons asked;
        MsgAnswer intruders;  // what one without the password would have chosen
        std::function<SettingsEnv&()> make;  // the case's folders, kept by the fixture that made them
    };
    std::unique_ptr<SyncedData> synced;
    std::unique_ptr<SetAsideShare> setAside;
    std::unique_ptr<SettingsEnv> pending;
    const Case cases[] = {
        {"an unfinished change whose share is away", MsgButtons::RetrySetAsideCancel, MsgAnswer::SetAside, [&] {
             pending = std::make_unique<SettingsEnv>();
             SettingsEnv& env = *pending;
             EXPECT_TRUE(StoppedShareSave(env).made);
             return std::ref(env);
         }},
        {"a change set aside, its share back", MsgButtons::FinishUndoLater, MsgAnswer::Finish, [&] {
             setAside = std::make_unique<SetAsideShare>();
             return std::ref(setAside->env);
         }},
        {"links into a folder away", MsgButtons::RetryGoOnCancel, MsgAnswer::GoOn, [&] {
             synced = std::make_unique<SyncedData>();
             return std::ref(synced->env);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsEnv& env = c.make();
        QString hash;
        ASSERT_TRUE(HashPassword("Tiger", hash, HashCost::Minimum()));
        ASSERT_TRUE(WriteVemoIni("JUVDefault", "JUVTop", hash));
        const auto before = everything(env);
        ASSERT_FALSE(before.filter("prog/pfdata/").isEmpty());

        env.prompter.clear();
        env.prompter.answers = {c.intruders, c.intruders};
        qsizetype shownBefore = -1;
        bool lockHeld = false;
        EXPECT_FALSE(startWithLogin(env, "tiger", &shownBefore, &lockHeld));
        EXPECT_EQ(shownBefore, 0);
        EXPECT_TRUE(lockHeld);
        EXPECT_EQ(env.prompter.messages(), QStringList{"ACCESS DENIED"});
        EXPECT_EQ(everything(env), before);

        // The user keeps every file as it is: Cancel, or Later.
        env.prompter.clear();
        env.prompter.answers = {MsgAnswer::Cancel};
        shownBefore = -1;
        lockHeld = false;
        EXPECT_EQ(startWithLogin(env, "Tiger", &shownBefore, &lockHeld), c.asked == MsgButtons::FinishUndoLater);
        EXPECT_EQ(shownBefore, 0);
        EXPECT_TRUE(lockHeld);
        EXPECT_EQ(env.prompter.shown.size(), 1);
        EXPECT_EQ(env.prompter.shown.value(0).buttons, c.asked);
        EXPECT_EQ(everything(env), before);
    }
}

// A data folder kept on a share or a stick, seen at a start as an empty mount point, showed no
// portfolios and made a new empty list there, in silence. A folder that held its list at an
// earlier start and shows none is named first: Cancel stops with nothing made there, Retry once
// it is back goes on, and Go On goes on as it is and is not asked again while it stays empty.
TEST(LinksAwayStart, ADataFolderThatHeldPortfoliosAndShowsNoneIsNamedBeforeItIsRead)
{
    SettingsEnv env;
    const QString root = env.dir.path() + "/prog/";
    env.settleFolders(root);
    const QString data = root + "pfdata/";
    const QString away = env.dir.path() + "/unmounted";
    env.dir.write("prog/pfdata/PFHEAD.JUV", QByteArray(62, ' '));
    env.dir.write("prog/pfdata/DORI1.EQY", QByteArray(192, ' '));
    auto start = [&](bool* started) { return startOn(env, started); };
    bool started = false;
    ASSERT_TRUE(start(&started));  // seen holding its list: nothing asked
    EXPECT_TRUE(started);
    EXPECT_TRUE(env.prompter.shown.isEmpty()) << env.prompter.shown.first().text.toStdString();

    // A list that stands but cannot be looked at (a link round in a circle) is no folder away:
    // not asked about as gone (its read names it), and left as it is.
    const QByteArray list = env.dir.read("prog/pfdata/PFHEAD.JUV");
    ASSERT_TRUE(QFile::remove(data + "PFHEAD.JUV"));
    ASSERT_TRUE(QFile::link("PFHEAD.JUV", data + "PFHEAD.JUV"));
    (void)start(&started);
    for (const PromptRecord& r : env.prompter.shown)
        EXPECT_NE(r.buttons, MsgButtons::RetryGoOnCancel) << r.text.toStdString();
    EXPECT_EQ(QFileInfo(data + "PFHEAD.JUV").symLinkTarget(), QFileInfo(data + "PFHEAD.JUV").absoluteFilePath());
    ASSERT_TRUE(QFile::remove(data + "PFHEAD.JUV"));
    env.dir.write("prog/pfdata/PFHEAD.JUV", list);
    env.prompter.clear();

    // Its share not mounted: the mount point stands empty.
    ASSERT_TRUE(QDir().rename(data, away));
    ASSERT_TRUE(QDir().mkpath(data));
    env.prompter.clear();
    env.prompter.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(start(&started));
    EXPECT_FALSE(started);
    ASSERT_EQ(env.prompter.shown.size(), 1);
    const PromptRecord& asked = env.prompter.shown[0];
    EXPECT_EQ(asked.buttons, MsgButtons::RetryGoOnCancel);
    EXPECT_TRUE(vemo::testing::WholeText(asked).startsWith("The data folder " + QDir::cleanPath(data) + " holds no list of portfolios (PFHEAD.JUV), "
                                      "though it held one at an earlier start"))
        << asked.text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(data + "PFHEAD.JUV"));

    // Retry once it is back: the portfolios are read.
    class MountAndRetryData : public ScriptedPrompter {
    public:
        QString from, to;
        MsgAnswer message(const QString& text, const QString& title, MsgButtons buttons, MsgIcon icon) override
        {
            const MsgAnswer a = ScriptedPrompter::message(text, title, buttons, icon);
            if (buttons != MsgButtons::RetryGoOnCancel || from.isEmpty())
                return a;
            // Its files show in the folder again (the folder itself stands, this start's lock in it).
            const QString was = std::exchange(from, QString());
            for (const QString& name : QDir(was).entryList(QDir::Files))
                EXPECT_TRUE(QDir().rename(was + "/" + name, to + name));
            QDir().rmdir(was);
            return MsgAnswer::Retry;
        }
    } back;
    back.from = away;
    back.to = data;
    env.app.prompter = &back;
    ASSERT_TRUE(start(&started));
    EXPECT_TRUE(started);
    EXPECT_EQ(back.shown.size(), 1);
    EXPECT_EQ(QFileInfo(data + "DORI1.EQY").size(), 192);

    // Go On: started as it is, and not asked again while it stays empty.
    env.app.prompter = &env.prompter;
    ASSERT_TRUE(QDir().rename(data, away));
    ASSERT_TRUE(QDir().mkpath(data));
    env.prompter.clear();
    env.prompter.answers = {MsgAnswer::GoOn};
    ASSERT_TRUE(start(&started));
    EXPECT_TRUE(started);
    EXPECT_EQ(env.prompter.shown.size(), 1);
    env.prompter.clear();
    ASSERT_TRUE(start(&started));
    EXPECT_TRUE(env.prompter.shown.isEmpty()) << env.prompter.shown.first().text.toStdString();
}

// The price lists' folder on a share not mounted offered no price lists at all, and a list saved
// then went into the empty mount point, hidden once the share came back. A price folder that held
// lists at an earlier start and holds nothing is named at the start as the data folder is.
TEST(LinksAwayStart, APriceFolderThatHeldListsAndHoldsNothingIsNamedAtTheStart)
{
    SettingsEnv env;
    const QString root = env.dir.path() + "/prog/";
    env.settleFolders(root);
    const QString values = root + "pfvals/";
    env.dir.write("prog/pfdata/PFHEAD.JUV", QByteArray(62, ' '));
    env.dir.write("prog/pfvals/05JUL04.mv", "XYZ,3.00\r\n");
    bool started = false;
    ASSERT_TRUE(startOn(env, &started));
    EXPECT_TRUE(env.prompter.shown.isEmpty()) << env.prompter.shown.first().text.toStdString();

    ASSERT_TRUE(env.dir.removeMade(values));
    ASSERT_TRUE(QDir().mkpath(values));
    env.prompter.clear();
    env.prompter.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(startOn(env, &started));
    EXPECT_FALSE(started);
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_EQ(env.prompter.shown[0].buttons, MsgButtons::RetryGoOnCancel);
    EXPECT_TRUE(vemo::testing::WholeText(env.prompter.shown[0])
                    .startsWith("The price list folder " + QDir::cleanPath(values)
                                + " holds nothing, though it held price lists at an earlier start"))
        << env.prompter.shown[0].text.toStdString();

    // Go On: started, and not asked again while it stays empty.
    env.prompter.clear();
    env.prompter.answers = {MsgAnswer::GoOn};
    ASSERT_TRUE(startOn(env, &started));
    EXPECT_TRUE(started);
    EXPECT_EQ(env.prompter.shown.size(), 1);
    env.prompter.clear();
    ASSERT_TRUE(startOn(env, &started));
    EXPECT_TRUE(env.prompter.shown.isEmpty()) << env.prompter.shown.first().text.toStdString();
}

// The last price list deleted with the program's own command (Market Values, Delete) was asked
// about at the next start as a share not mounted: "The price list folder ... holds nothing, though
// it held price lists at an earlier start", Retry the default, so Enter asked the same again and
// only Go On went on. A folder emptied by a command of the program is known for one the user
// emptied: no question; one emptied by another hand is still asked about.
TEST(LinksAwayStart, AFolderEmptiedByTheProgramsOwnCommandIsNoFolderAwayAtTheNextStart)
{
    struct Case {
        const char* how;
        std::function<void(SettingsEnv&, const QString& root)> empty;
        bool asked;
    } cases[] = {
        {"the last price list deleted in its window",
         [](SettingsEnv& env, const QString&) {
             env.app.hand.ModeCode = 66;
             MVSel w(env.app);
             ASSERT_EQ(w.List2->count(), 1);
             w.List2->setCurrentRow(0);
             env.prompter.answers = {MsgAnswer::Yes};
             w.Command3_Click();
             EXPECT_EQ(w.List2->count(), 0);
         },
         false},
        {"the day's empty list the automatic price list removes, with no source to fill it",
         [](SettingsEnv& env, const QString& root) {
             const QString day = MarketValueFileName(PreviousTradingDay(env.app.today()));
             ASSERT_TRUE(QFile::rename(root + "pfvals/05JUL04.mv", root + "pfvals/" + day));
             ASSERT_TRUE(QFile::resize(root + "pfvals/" + day, 0));
             EXPECT_EQ(CreateMarketValueList(env.app), AutoListOutcome::NoSource);
         },
         false},
        {"the last portfolio deleted in the portfolio list",
         [](SettingsEnv& env, const QString& root) {
             PortfolioList list(env.app);
             list.load();
             env.prompter.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
             list.nameEdited(1, QString());
             ASSERT_TRUE(list.save());
             EXPECT_FALSE(QFileInfo::exists(root + "pfdata/DORI1.EQY"));
         },
         false},
        {"the price lists taken away by another hand",
         [](SettingsEnv& env, const QString& root) {
             ASSERT_TRUE(env.dir.removeMade(root + "pfvals"));
             ASSERT_TRUE(QDir().mkpath(root + "pfvals"));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        SettingsEnv env;
        const QString root = env.dir.path() + "/prog/";
        env.settleFolders(root);
        std::vector<PFHeadRecord> reg(99);
        reg[0].PortName = QStringLiteral("Only");
        vemo::testing::writeRecords(root + "pfdata/PFHEAD.JUV", reg);
        env.dir.write("prog/pfdata/DORI1.EQY", QByteArray(192, ' '));
        env.dir.write("prog/pfvals/05JUL04.mv", "XYZ,3.00\r\n");
        ASSERT_TRUE(startOn(env));
        ASSERT_TRUE(env.prompter.shown.isEmpty()) << env.prompter.shown.first().text.toStdString();

        c.empty(env, root);
        env.prompter.clear();
        env.prompter.answers = {MsgAnswer::Cancel};
        bool started = false;
        EXPECT_EQ(startOn(env, &started), !c.asked);
        EXPECT_EQ(started, !c.asked);
        EXPECT_EQ(env.prompter.shown.size(), c.asked ? 1 : 0) << env.prompter.shown.value(0).text.toStdString();
        if (c.asked && !env.prompter.shown.isEmpty())
            EXPECT_TRUE(env.prompter.shown[0].text.startsWith("The price list folder ")) << env.prompter.shown[0].text.toStdString();
    }
}

// vemo.ini kept as the user's link into a synced folder that was there without it yet: the start
// took it for a first start's, made the default folders and wrote them through the link, and the
// real settings then arrived over them. It asks whether the file is new (No the default), then
// waits for it (Retry) or stops (Cancel), writing nothing; Retry once it arrived starts on what
// it holds; at a later start, Yes makes it there, empty, and the start goes on as a first start.
TEST(LinksAwayStart, ASettingsFileStillToComeIsWaitedForOrMadeNewOnlyOnTheUsersWord)
{
    SettingsEnv env;
    const QString root = env.dir.path() + "/prog/";
    const QString sync = env.dir.path() + "/Sync";
    ASSERT_TRUE(QDir().mkpath(sync));
    env.dir.write("Sync/notes.txt", "the user's");
    ASSERT_TRUE(QFile::link(sync + "/vemo.ini", env.vemoIni()));
    env.prompter.answers = {MsgAnswer::No, MsgAnswer::Cancel};
    EXPECT_FALSE(startOn(env));
    ASSERT_EQ(env.prompter.shown.size(), 2);
    EXPECT_EQ(env.prompter.shown[0].buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_TRUE(env.prompter.shown[0].text.startsWith("Is " + sync + "/vemo.ini a new file, never made"));
    EXPECT_EQ(env.prompter.shown[1].buttons, MsgButtons::RetryCancel);
    EXPECT_EQ(env.prompter.shown[1].text,
              "The settings file " + env.vemoIni() + " could not be read (it is behind a link into " + sync
                  + ", a folder that is there but does not hold the file yet; it is read once the file is there, or once "
                    "you say it is new when the program asks, at a start).\nThe program cannot start without it. Choose "
                    "Retry once the file is there, or Cancel to stop the program (the next start asks again whether it is new).");
    EXPECT_EQ(QDir(sync).entryList(QDir::Files), QStringList{"notes.txt"});
    EXPECT_TRUE(QFileInfo(env.vemoIni()).isSymLink());
    EXPECT_FALSE(QFileInfo(root).exists());

    // The sync finishes while the start waits: Retry starts on the folders it names.
    class ArrivesAtRetry : public ScriptedPrompter {
    public:
        std::function<void()> arrive;
        MsgAnswer message(const QString& text, const QString& title, MsgButtons buttons, MsgIcon icon) override
        {
            const MsgAnswer a = ScriptedPrompter::message(text, title, buttons, icon);
            if (buttons == MsgButtons::RetryCancel && arrive)
                std::exchange(arrive, nullptr)();
            return a;
        }
    } arrives;
    env.app.prompter = &arrives;
    arrives.answers = {MsgAnswer::No, MsgAnswer::Retry};
    arrives.arrive = [&] { env.settleFolders(root); };  // written through the link, as the sync puts it there
    bool started = false;
    EXPECT_TRUE(startOn(env, &started));
    EXPECT_TRUE(started);
    EXPECT_EQ(arrives.shown.size(), 2);
    EXPECT_EQ(env.app.settings.DataPath, root + "pfdata/");
    EXPECT_TRUE(QFileInfo(env.vemoIni()).isSymLink());
    EXPECT_TRUE(QFileInfo(sync + "/vemo.ini").isFile());

    // Gone again, and new by the user's word at a later start.
    ASSERT_TRUE(QFile::remove(sync + "/vemo.ini"));
    arrives.clear();
    arrives.answers = {MsgAnswer::Yes};
    (void)startOn(env);
    EXPECT_EQ(arrives.shown.value(0).buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_TRUE(QFileInfo(env.vemoIni()).isSymLink());
    EXPECT_TRUE(QFileInfo(sync + "/vemo.ini").isFile());
    for (const PromptRecord& p : arrives.shown)
        EXPECT_FALSE(p.text.contains("could not be read")) << p.text.toStdString();
    env.app.prompter = &env.prompter;
}
