// Data files lost outside the program as users meet them, through the program's own start, its
// portfolio list and SELECT, an entry's save and the reports: a loss is told once, the moment the
// program meets it, and marked by every report from then on; a file the program never knew
// holding entries (a new user's first files, an earlier version's cleared files, files the
// program emptied itself) is never called lost.
#include "entry/EntrySave.h"
#include "entry/ui/EntryWindows.h"
#include "entry/ui/DivHeadsDialog.h"
#include "lists/ui/ListWindows.h"
#include "lists/ui/DataListWindow.h"
#include "portfolio/LostFiles.h"
#include "portfolio/PendingCodeChanges.h"
#include "portfolio/Records.h"
#include "portfolio/ui/PFSelWindow.h"
#include "portfolio/ui/PortfolioWindows.h"
#include "reports/ReportsAsWindowsBuild.h"
#include "utilities/BackupCopy.h"
#include "utilities/PortfolioSearch.h"
#include "portfolio/CodesHeld.h"
#include "core/LinksAwayQuestion.h"
#include "utilities/ui/UtilityWindows.h"
#include "core/LeftEmpty.h"
#include "core/LeftOutRows.h"
#include "core/Ini.h"
#include "core/WindowNames.h"
#include "shell/LogoWindow.h"
#include "shell/MainWindow.h"
#include "shell/ShellWindows.h"
#include "shell/SingleInstance.h"
#include "widgets/SheetView.h"
#include "widgets/WindowRegistry.h"
#include "support/BankFixtures.h"
#include "support/ProgramStart.h"
#include "support/RecordFixtures.h"
#include "support/SettingsEnv.h"
#include "support/ShownWhole.h"
#include "support/Keyboard.h"
#include "widgets/ChildWindow.h"
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace vemo;
using namespace vemo::testing;

namespace {

// The program as main() runs it, over the folders of a settled machine (prog/, its data folder
// pfdata/, its backup folder pfbak/): the start with its portfolio list, SELECT in that list, an
// entry saved as its window saves it, a report built as its window builds it.
struct ProgramRun {
    SettingsEnv env;
    App& app = env.app;
    PendingCodeChangeGuard owed{env.app};
    LossRules losses{env.app};
    QString root, data, bak;
    WindowRegistry registry;
    std::unique_ptr<Main> main;
    std::optional<SingleInstance> single;
    const QString before = QDir::currentPath();

    ProgramRun()
    {
        root = env.dir.path() + "/prog/";
        env.settleApp(root);
        data = root + "pfdata/";
        bak = root + "pfbak/";
        registerShellWindows(registry);
        registerPortfolioWindows(registry);
        registerEntryWindows(registry);
        registerUtilityWindows(registry);
        registerListWindows(registry);
    }
    ~ProgramRun()
    {
        main.reset();
        app.shell = nullptr;
    }

    // Every message shown since the last look, once the event loop has run what waits on it.
    QStringList told()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QStringList out = WholeMessages(env.prompter);
        env.prompter.clear();
        return out;
    }
    // A start of the program, its portfolio list opened: what it told.
    QStringList start()
    {
        app.pf = CurrentPortfolio{};
        env.prompter.clear();
        startProgram(app, registry, main, single, before);
        return told();
    }
    PFSel* list()
    {
        main->openWindow(Win::PFSel);
        return qobject_cast<PFSel*>(main->loadedWindow(Win::PFSel));
    }
    // SELECT of portfolio n in the list: what it told.
    QStringList select(int n)
    {
        told();
        PFSel* l = list();
        EXPECT_NE(l, nullptr);
        if (!l)
            return {};
        l->list().highlight(n);
        l->Command1_Click();
        return told();
    }
    // An entry of `type` ("B" a buy of 100 at 1.25, "D" a dividend of `amount` franked, "C" a
    // deposit of `amount` placed) of `code` on `date`, paid from or into bank account `bank`
    // (none for "").
    SaveOutcome enter(const char* type, const char* code, const char* date, int amount, const char* bank = "")
    {
        TranBuffer& b = app.tran;
        b = TranBuffer{};
        b.TrType = QString::fromLatin1(type);
        if (b.TrType == "B") {
            b.TrUnits = Money::fromInt(100);
            b.TrPrice = 1.25;
            b.TrTotal = Money::fromInt(amount);
        } else if (b.TrType == "D") {
            b.DvFranked = b.DvTotal = Money::fromInt(amount);
        } else {
            b.DpAmount = Money::fromInt(amount);
        }
        app.hand.EntryOpen = true;
        EntryForm form;
        form.codeBox = QString::fromLatin1(code);
        form.dateBox = QString::fromLatin1(date);
        form.bankBox = QString::fromLatin1(bank);
        form.bankBoxShown = *bank != '\0';
        return SaveEntry(app, form).outcome;
    }
    // The report of `key` as its window builds it, what its reads leave out marked; the files its
    // window would tell of as it shows the grid in `tells`.
    Sheet report(const QString& key, std::vector<files::LinkAway>* tells = nullptr)
    {
        Sheet s;
        std::vector<files::LinkAway> last, fresh;
        if (IsPeriodReportKey(key)) {
            PeriodReport period;
            GridBuildReads reads;
            BuildPeriodReport(app, s, period, key);
            fresh = reads.finish(s, last);
        } else {
            PositionReport rep{app, s};
            app.report.UseCurrent = true;  // the bank accounts as they stand today
            GridBuildReads reads;
            BuildPositionReport(app, rep, key);
            fresh = reads.finish(s, rep.LeftOut);
        }
        if (tells)
            *tells = fresh;
        return s;
    }
};

// What a grid says it left out: its mark rows and its notes.
QStringList leftOutRows(const Sheet& s)
{
    QStringList out;
    for (int r = 1; r <= s.maxRow(); ++r)
        if (s.isMarkRow(r) || s.isNoteRow(r))
            out << s.textRC(r, 1) + s.textRC(r, 2);
    return out;
}

// The losses told in `messages`: the notices of files lost outside the program.
QStringList lossNotices(const QStringList& messages)
{
    QStringList out;
    for (const QString& m : messages)
        if (m.contains("lost outside the program") || m.contains("Lost outside the program") || m.contains("not read"))
            out << m;
    return out;
}

// Portfolio 3 "Growth": a buy of 1000 BHP, a dividend of 100, a deposit of 5,000 placed in TD1,
// its bank account 1 with 20,000 paid in; the code lists and the price lists the reports read.
void layGrowth(ProgramRun& p)
{
    std::vector<PFHeadRecord> reg(99);
    reg[2].PortName = QStringLiteral("Growth");
    reg[2].EqyFileName = portfolioFileName(3, "EQY");
    reg[2].DivFileName = portfolioFileName(3, "DIV");
    writeRecords(p.data + "PFHEAD.JUV", reg);
    writeRecords(p.data + "DORI3.EQY", std::vector<EqyRecord>{eqyRow("BHP", "20030801", "B", 1000, 1000, 10000)});
    writeRecords(p.data + "DORI3.DIV", std::vector<DivRecord>{dividend("BHP", "20030915", 100, 0)});
    DepRecord placed = DepRecord::cleared();
    placed.Code = QStringLiteral("TD1");
    placed.TranDate = QStringLiteral("20030901");
    placed.TranType = QStringLiteral("C");
    placed.DepAmount = Money::fromInt(5000);
    writeRecords(p.data + "DORI3.DEP", std::vector<DepRecord>{placed});
    writeRecords(p.data + "DORI3.BNK", std::vector<BankListRecord>{slot("1", "Cheque", "C")});
    writeRecords(p.data + "Bank3.b1", std::vector<BankTxRecord>{posting("20030701", "Pay", 0, 20000)});
    writeRecords(p.data + AsxCodesFile, std::vector<AsxRecord>{asx("BHP", "BHP Billiton"), asx("NAB", "National Australia Bank")});
    for (const char* list : {"01JUL03.mv", "05JUL04.mv"})
        p.env.dir.write(QStringLiteral("prog/pfvals/%1").arg(QLatin1String(list)), "BHP,12.50\r\nNAB,20.00\r\n");
    p.env.writeIni(p.env.iniText() + "[JUVBank]\nBankON=True\n");
}

// Growth laid, and portfolio `n` "Income", its trades holding a buy of 500 BHP; Growth selected last.
void layGrowthAndIncome(ProgramRun& p, int n)
{
    layGrowth(p);
    std::vector<PFHeadRecord> reg = readRecords<PFHeadRecord>(p.data + "PFHEAD.JUV");
    PFHeadRecord& income = reg[size_t(n - 1)];
    income.PortName = QStringLiteral("Income");
    income.EqyFileName = portfolioFileName(n, "EQY");
    income.DivFileName = portfolioFileName(n, "DIV");
    writeRecords(p.data + "PFHEAD.JUV", reg);
    writeRecords(p.data + portfolioFileName(n, "EQY"), std::vector<EqyRecord>{eqyRow("BHP", "20030801", "B", 500, 500, 5000)});
    writeRecords(p.data + portfolioFileName(n, "DIV"), std::vector<DivRecord>{});
    p.env.dir.write("prog/pfdata/JUV.ini", "[Portfolio]\r\nLastPF=3\r\n");
}

// Portfolio 3 laid, with the settings `juv`, selected and backed up.
void selectedAndBackedUp(ProgramRun& p, const char* juv)
{
    layGrowth(p);
    p.env.dir.write("prog/pfdata/JUV.ini", juv);
    p.start();
    p.select(3);
    ASSERT_FALSE(CopyBackupFiles(p.app, p.data, p.bak, ListCopyFiles(p.data)).error);
}

} // namespace

// A file of the selected portfolio deleted, or cut to nothing, by a sync tool while the program
// is open, then an entry saved into it: the loss was never told, at no start or SELECT, and no
// report marked it (Portfolio Value 46,320.00 for 66,320.00). It is told once, as soon as the
// save is done, and every report that reads it marks what it leaves out, then and after the next
// start, which tells nothing more.
TEST(LossesMet, AFileLostWhileTheProgramIsOpenIsToldOnceAndMarkedFromThenOn)
{
    const struct {
        const char* file;
        const char* what;
        std::function<SaveOutcome(ProgramRun&)> entry;
        QStringList reports;
    } cases[] = {
        {"DORI3.EQY", "trades file", [](ProgramRun& p) { return p.enter("B", "NAB", "1/7/04", 125); }, {"Value", "RealCG"}},
        {"DORI3.DIV", "dividends file", [](ProgramRun& p) { return p.enter("D", "BHP", "1/3/04", 50); }, {"PFIncome"}},
        {"DORI3.DEP", "deposits file", [](ProgramRun& p) { return p.enter("C", "TD2", "1/7/04", 1000); }, {"Value"}},
        {"Bank3.b1", "bank ledger", [](ProgramRun& p) { return p.enter("B", "NAB", "1/7/04", 125, "1"); }, {"Value"}},
    };
    for (const bool cut : {false, true})
        for (const auto& c : cases) {
            const QString file = QString::fromLatin1(c.file);
            SCOPED_TRACE(file.toStdString() + (cut ? " cut to 0 bytes" : " deleted"));
            ProgramRun p;
            layGrowth(p);
            ASSERT_EQ(lossNotices(p.start()), QStringList());
            ASSERT_EQ(lossNotices(p.select(3)), QStringList());
            ASSERT_EQ(p.app.pf.PFName, "Growth");

            // The sync tool, while the program is open.
            if (cut)
                ASSERT_TRUE(QFile::resize(p.data + file, 0));
            else
                ASSERT_TRUE(QFile::remove(p.data + file));
            ASSERT_EQ(c.entry(p), SaveOutcome::Saved);
            EXPECT_EQ(lossNotices(WholeMessages(p.env.prompter)), QStringList());  // not in the midst of the save
            const QStringList told = lossNotices(p.told());
            ASSERT_EQ(told.size(), 1) << told.join("\n---\n").toStdString();
            EXPECT_TRUE(told[0].startsWith("This file was lost outside the program")) << told[0].toStdString();
            EXPECT_TRUE(told[0].contains("the " + QString::fromLatin1(c.what) + " " + file
                                         + " holds only what was entered or put back since it was lost"))
                << told[0].toStdString();
            EXPECT_TRUE(told[0].contains("Duplicate, Combine and the year-end clearance leave its portfolio as it is."))
                << told[0].toStdString();
            EXPECT_EQ(lossNotices(p.told()), QStringList());  // once

            // Every report that reads it, then and after the next start, which asks again only
            // whether to let it go (no backup holds a copy of it), Enter keeping it.
            const QString heading = "Lost outside the program and written since (what was entered since is counted; what it "
                                    "held before is neither shown nor counted in any total):";
            for (int run = 0; run < 2; ++run) {
                SCOPED_TRACE(run == 0 ? "as the program runs on" : "after the next start");
                if (run == 1) {
                    const QStringList again = lossNotices(p.start());
                    ASSERT_EQ(again.size(), 1) << again.join("\n---\n").toStdString();
                    EXPECT_TRUE(again[0].contains(file + " holds only what was entered or put back since it was lost"))
                        << again[0].toStdString();
                    EXPECT_TRUE(again[0].contains("no copy of it is in the backup folder")) << again[0].toStdString();
                    EXPECT_EQ(lossNotices(p.select(3)), QStringList());
                    ASSERT_EQ(p.app.pf.PFName, "Growth");
                }
                for (const QString& key : c.reports) {
                    SCOPED_TRACE(key.toStdString());
                    const QStringList rows = leftOutRows(p.report(key));
                    EXPECT_TRUE(rows.contains("1 file left out of the total above")) << rows.join("\n").toStdString();
                    EXPECT_TRUE(rows.contains(heading)) << rows.join("\n").toStdString();
                    EXPECT_TRUE(rows.contains(QDir::toNativeSeparators(p.data + file))) << rows.join("\n").toStdString();
                }
            }
        }
}

// A trades file deleted, a buy saved into it, then Backup all with Enter: the backup's copy, which
// held the earlier trade, was set aside, and every note still sent the user to the backup's copy,
// which now holds the buy alone. Each names the copy set aside: the report's notes, the search's
// notice, the note of the list of codes a price update reads, and the next start's word on it.
TEST(LossesMet, AfterABackupEveryNoteNamesTheCopySetAsideThatHoldsTheEntries)
{
    ProgramRun p;
    layGrowth(p);
    p.start();
    p.select(3);
    ASSERT_FALSE(CopyBackupFiles(p.app, p.data, p.bak, ListCopyFiles(p.data)).error);
    ASSERT_TRUE(QFile::remove(p.data + "DORI3.EQY"));
    ASSERT_EQ(p.enter("B", "NAB", "1/7/04", 125), SaveOutcome::Saved);
    ASSERT_EQ(lossNotices(p.told()).size(), 1);
    p.env.prompter.standing[MsgButtons::YesNoCancel] = MsgAnswer::Yes;  // Enter at every question
    ASSERT_FALSE(CopyBackupFiles(p.app, p.data, p.bak, ListCopyFiles(p.data)).error);
    p.told();
    const std::optional<files::LostFile> loss = files::lossOf(p.data + "DORI3.EQY");
    ASSERT_TRUE(loss.has_value());
    ASSERT_FALSE(loss->copy.isEmpty()) << "the backup did not set the earlier copy aside";
    const QString aside = LostCopyName(loss->copy);
    ASSERT_TRUE(aside.startsWith("the copy set aside on ")) << aside.toStdString();

    const QStringList rows = leftOutRows(p.report("Value"));
    EXPECT_TRUE(rows.contains("Restore Data From Backup brings it back with Restore Selected File of " + aside + "."))
        << rows.join("\n").toStdString();
    Sheet found;
    RunSearch(p.app, "BHP", found);
    const QStringList search = p.told();
    ASSERT_EQ(search.size(), 1);
    EXPECT_TRUE(search[0].contains("with Restore Selected File of " + aside + ".")) << search[0].toStdString();
    const CodeListResult codes = BuildPortfolioCodeList(p.app, -1, -1, 0);
    EXPECT_TRUE(CodesLeftOutNote(codes.leftOut, codes.writtenSince).text.contains("with Restore Selected File of " + aside + "."));
    // The next start tells nothing more; what it keeps of the loss names that copy and what it holds.
    EXPECT_EQ(lossNotices(p.start()), QStringList());
    const std::vector<files::LostFile> standing = CurrentLosses(p.app);
    ASSERT_EQ(standing.size(), 1u);
    EXPECT_TRUE(LossCopyHolds(p.app, standing.front()).startsWith(aside + " holds 1 trade"))
        << LossCopyHolds(p.app, standing.front()).toStdString();
}

// With JUV.ini lost, the start told the loss twice (the list's notice, and over it the one a
// loss met asks for, before the first was answered), then the list's own read of JUV.ini (the
// portfolio selected last) showed a report's "Left out ... Then open this again" box over the
// list: the SELECT the user meant went to those boxes. JUV.ini lost before a start, or while the
// program is open, is told once, in the notice of losses, and the first SELECT selects; nothing
// tells it again. Each box here runs the event loop while it waits, as a real one does.
TEST(LossesMet, WithJuvIniLostTheFirstSelectSelectsAndTellsTheLossOnce)
{
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "lost while the program is open" : "lost before a start");
        ProgramRun p;
        p.env.prompter.whileShown = [](const QString&) {
            QCoreApplication::processEvents();
            return false;
        };
        layGrowth(p);
        p.env.dir.write("prog/pfdata/JUV.ini", "[Portfolio]\r\nLastPF=3\r\n[DORI3]\r\nDiv0=Bonus,1\r\nExtended= 1\r\n");
        p.start();
        p.select(3);
        ASSERT_EQ(p.app.pf.ExtDivHeads[0].heading, "Bonus");
        ASSERT_FALSE(CopyBackupFiles(p.app, p.data, p.bak, ListCopyFiles(p.data)).error);
        p.told();
        ASSERT_TRUE(QFile::remove(p.data + "JUV.ini"));
        QStringList told = open ? QStringList() : p.start();
        told += p.select(3);
        QTest::qWait(250);  // a notice waiting for the box to close would come now
        told += p.told();
        EXPECT_EQ(p.app.pf.PFName, "Growth");
        EXPECT_FALSE(p.main->loadedWindow(Win::PFSel)->isVisible());  // selected: the list hidden
        ASSERT_EQ(told.size(), 1) << told.join("\n---\n").toStdString();
        EXPECT_TRUE(told[0].startsWith("This file was lost outside the program")) << told[0].toStdString();
        EXPECT_TRUE(told[0].contains("the settings file JUV.ini is not there; the backup's copy in "
                                     + QDir::toNativeSeparators(QDir::cleanPath(p.bak)) + " holds"))
            << told[0].toStdString();
        if (open)  // the portfolio selected then
            EXPECT_TRUE(told[0].contains("the dividend headings of portfolio 3 read as \"unnamed\", and its extended dividend "
                                         "columns, on in that copy, are off"))
                << told[0].toStdString();
        p.app.pf = CurrentPortfolio{};
        EXPECT_EQ(p.select(3), QStringList());
        EXPECT_EQ(p.start(), QStringList());
        EXPECT_EQ(p.select(3), QStringList());
        EXPECT_EQ(p.app.pf.PFName, "Growth");
    }
}

// JUV.ini lost while a portfolio is selected, met by a report: the notice said its headings read
// as "unnamed" while the portfolio's headings, read before, still stood. It says they stand till
// the portfolio is selected again, and the selection then tells nothing more.
TEST(LossesMet, HeadingsReadBeforeALossOfJuvIniAreToldAsStandingTillTheNextSelection)
{
    ProgramRun p;
    selectedAndBackedUp(p, "[Portfolio]\r\nLastPF=3\r\n[DORI3]\r\nDiv0=Bonus,1\r\nExtended= 1\r\n");
    p.told();
    ASSERT_TRUE(QFile::remove(p.data + "JUV.ini"));
    (void)p.report("PFIncome");
    QTest::qWait(250);
    const QStringList told = lossNotices(p.told());
    ASSERT_EQ(told.size(), 1) << told.join("\n---\n").toStdString();
    EXPECT_EQ(p.app.pf.ExtDivHeads[0].heading, "Bonus");
    EXPECT_TRUE(told[0].contains("The dividend headings of portfolio 3 stand as they were read before the loss till it is "
                                 "selected again; from then until the file is brought back they read as \"unnamed\", and its "
                                 "extended dividend columns, on in that copy, are off: a dividend entered then is totalled "
                                 "without them."))
        << told[0].toStdString();
    EXPECT_EQ(lossNotices(p.select(3)), QStringList());
    EXPECT_EQ(p.app.pf.ExtDivHeads[0].heading, "unnamed");
}

namespace {
// The notices and left-out marks a report or list shows: its window's box and its notes.
QStringList marksOf(ProgramRun& p, const QString& key)
{
    std::vector<files::LinkAway> tells;
    QStringList out = leftOutRows(p.report(key, &tells));
    for (const files::LinkAway& l : tells)
        out << "told: " + l.link;
    return out;
}
// The transaction list and the history list opened as the menus open them, closed again: what
// they showed.
QStringList openLists(ProgramRun& p)
{
    p.told();
    for (const QString& w : {Win::DataList, Win::DataLstX}) {
        EXPECT_NE(p.main->openWindow(w), nullptr) << w.toStdString();
        p.main->unloadWindow(w);
    }
    return p.told();
}
} // namespace

// A new user's first year: a fresh data folder (no record, nothing in the backup folder), the
// first start, a portfolio named and selected, trades and dividends entered, the income report,
// the classic status, the transaction and history lists, a Backup all and the next start. Every
// income report, classic status, history and transaction list said "Dividend headings not read
// ... JUV.ini was lost outside the program", a box at every opening, until the first Backup all.
// Nothing is claimed lost; and a dividend the user deletes, the file left empty by the program
// itself, is no loss at the next start either.
TEST(LossesMet, ANewUsersFirstYearIsToldNoLossAndNothingIsMarked)
{
    ProgramRun p;
    writeRecords(p.data + AsxCodesFile, std::vector<AsxRecord>{asx("BHP", "BHP Billiton")});
    for (const char* list : {"01JUL03.mv", "05JUL04.mv"})
        p.env.dir.write(QStringLiteral("prog/pfvals/%1").arg(QLatin1String(list)), "BHP,12.50\r\n");
    QStringList told = p.start();
    // Named in the list as the user types it, and selected (Yes: the list saved).
    PFSel* list = p.list();
    ASSERT_NE(list, nullptr);
    list->grid()->setActiveCell(1, 2);
    list->grid()->sheetModel()->setData(list->grid()->sheetModel()->index(0, 1), QStringLiteral("Growth"));
    told += p.select(1);
    ASSERT_EQ(p.app.pf.PFName, "Growth");
    ASSERT_EQ(p.enter("B", "BHP", "1/8/03", 1250), SaveOutcome::Saved);
    ASSERT_EQ(p.enter("D", "BHP", "15/9/03", 80), SaveOutcome::Saved);
    told += p.told();
    for (const char* key : {"PFIncome", "PStatusClsc", "Value"})
        EXPECT_EQ(marksOf(p, key), QStringList()) << key;
    told += openLists(p);
    ASSERT_FALSE(CopyBackupFiles(p.app, p.data, p.bak, ListCopyFiles(p.data)).error);
    p.told();
    told += p.start();
    told += p.select(1);
    for (const char* key : {"PFIncome", "PStatusClsc"})
        EXPECT_EQ(marksOf(p, key), QStringList()) << key;
    told += openLists(p);
    EXPECT_EQ(lossNotices(told), QStringList());

    // The dividend deleted in the list and saved: the file the program emptied is no loss.
    p.main->openWindow(Win::DataList);
    auto* dl = qobject_cast<DataList*>(p.main->loadedWindow(Win::DataList));
    ASSERT_NE(dl, nullptr);
    ASSERT_NE(dl->lists(), nullptr);
    int row = 1;
    while (row < 10 && !dl->lists()->divAt(row))
        ++row;
    ASSERT_NE(dl->lists()->divAt(row), nullptr);
    p.env.prompter.standing[MsgButtons::YesNo] = MsgAnswer::Yes;
    ASSERT_TRUE(dl->lists()->deleteRows(ListGrid::Dividends, row, row));
    ASSERT_TRUE(dl->lists()->save());
    p.main->unloadWindow(Win::DataList);
    ASSERT_EQ(QFileInfo(p.data + "DORI1.DIV").size(), 0);
    told = p.start();
    told += p.select(1);
    for (const char* key : {"PFIncome", "PStatusClsc"})
        EXPECT_EQ(marksOf(p, key), QStringList()) << key;
    EXPECT_EQ(lossNotices(told), QStringList());
    EXPECT_TRUE(CurrentLosses(p.app).empty());
}

// An upgrading user whose earlier version's year-end clearance emptied the dividends and options
// files (0 bytes, no record of the program's, last year's copies in the backup folder) was told
// they were lost, and the restore that notice named brought the cleared year back. The first
// start and selection tell nothing, and no report marks anything.
TEST(LossesMet, AnEarlierVersionsClearedFilesAreNoLoss)
{
    ProgramRun p;
    layGrowth(p);
    for (const char* file : {"DORI3.DIV", "DORI3.OPT"}) {
        const QString name = QString::fromLatin1(file);
        if (QFile::exists(p.data + name))
            ASSERT_TRUE(QFile::copy(p.data + name, p.bak + name));
        else
            p.env.dir.write("prog/pfbak/" + name, recordBytes<OptRecord>({OptRecord::cleared()}));
        p.env.dir.write("prog/pfdata/" + name, QByteArray());  // cleared by the earlier version
    }
    ASSERT_FALSE(QFile::exists(p.data + files::LeftEmptyRecordName));
    QStringList told = p.start();
    told += p.select(3);
    EXPECT_EQ(lossNotices(told), QStringList());
    for (const char* key : {"PFIncome", "PStatusClsc", "CStatus", "OptStat", "Value"})
        EXPECT_EQ(marksOf(p, key), QStringList()) << key;
    EXPECT_EQ(lossNotices(openLists(p)), QStringList());
    EXPECT_TRUE(CurrentLosses(p.app).empty());
    EXPECT_EQ(lossNotices(p.start()), QStringList());
}

// The dividend headings window saved while JUV.ini was lost wrote "unnamed" over the real
// headings, and the restore the notice names then kept them as set since. The window says the
// headings are not read; where the copy that holds them can be read it shows that copy's
// headings, and SAVE stores them with the user's change; where none can, SAVE stores only what
// the user changed. Either way the way back leaves every heading as the copy held it, but the
// one the user changed.
TEST(LossesMet, HeadingsSavedWhileJuvIniIsLostNeverWriteUnnamedOverTheCopysHeadings)
{
    const QByteArray juv = "[Portfolio]\r\nLastPF=3\r\n[DORI3]\r\nDiv0=Bonus, 1\r\nDiv1=Rebate, 0\r\nDiv2=Levy, 1\r\n"
                           "Div3=Return, 1\r\nDiv4=Fee, 0\r\nDiv5=Other, 1\r\nExtended= 1\r\n";
    for (const bool backedUp : {true, false}) {
        SCOPED_TRACE(backedUp ? "the backup's copy there" : "no copy: the user's own put back");
        ProgramRun p;
        layGrowth(p);
        p.env.dir.write("prog/pfdata/JUV.ini", juv);
        p.start();
        p.select(3);
        if (backedUp)
            ASSERT_FALSE(CopyBackupFiles(p.app, p.data, p.bak, ListCopyFiles(p.data)).error);
        p.told();
        ASSERT_TRUE(QFile::remove(p.data + "JUV.ini"));
        ASSERT_EQ(lossNotices(p.select(3)).size(), 1);
        ASSERT_EQ(p.app.pf.ExtDivHeads[0].heading, "unnamed");
        {
            DivHeads d(p.app);
            d.show();
            const QStringList told = p.told();
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].startsWith("Dividend headings not read: " + QDir::toNativeSeparators(p.data + "JUV.ini")))
                << told[0].toStdString();
            EXPECT_TRUE(told[0].endsWith(backedUp ? "The headings shown are those the backup's copy in "
                                                        + QDir::toNativeSeparators(QDir::cleanPath(p.bak))
                                                        + " holds; SAVE stores them, with what you change here."
                                                  : "SAVE stores only the headings you change here, so that no \"unnamed\" "
                                                    "is written over the headings brought back."))
                << told[0].toStdString();
            EXPECT_EQ(d.Text1[0]->text(), backedUp ? "Bonus" : "unnamed");
            EXPECT_FALSE(d.changed());
            d.Text1[2]->setText("Franking rebate");
            ASSERT_TRUE(d.Command1_Click());
        }
        EXPECT_EQ(ReadJuvIni(p.data, "DORI3", "Div0"), backedUp ? "Bonus, 1" : IniUnknown);
        EXPECT_EQ(ReadJuvIni(p.data, "DORI3", "Div2"), "Franking rebate, 1");

        // The way back.
        if (backedUp) {
            p.env.prompter.standing[MsgButtons::YesNoCancel] = MsgAnswer::Yes;
            p.env.prompter.standing[MsgButtons::OkCancel] = MsgAnswer::Ok;
            ASSERT_TRUE(CopySelectedFile(p.app, p.bak, p.data, "JUV.ini"));
        } else {
            p.env.dir.write("prog/pfdata/JUV.ini", juv);
        }
        p.told();
        p.app.pf = CurrentPortfolio{};
        p.select(3);
        const QStringList headings = {"Bonus", "Rebate", "Franking rebate", "Return", "Fee", "Other"};
        const QList<int> flags = {1, 0, 1, 1, 0, 1};
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(p.app.pf.ExtDivHeads[size_t(k)].heading, headings[k]);
            EXPECT_EQ(p.app.pf.ExtDivHeads[size_t(k)].flag, flags[k]);
        }
        EXPECT_EQ(p.app.pf.ExtDivOn, 1);
        EXPECT_FALSE(files::lossOf(p.data + "JUV.ini").has_value());
    }
}

// JUV.ini lost while a portfolio's headings, read before, still stood: the headings window showed
// the backup's older headings in their place, and SAVE wrote them over the newer ones, which the
// restore then kept. The headings read before the loss are shown and stored; the way back keeps them.
TEST(LossesMet, HeadingsReadBeforeTheLossAreShownAndStoredNotTheBackupsOlderOnes)
{
    ProgramRun p;
    selectedAndBackedUp(p, "[Portfolio]\r\nLastPF=3\r\n[DORI3]\r\nDiv0=Old bonus, 1\r\nExtended= 1\r\n");
    p.env.dir.write("prog/pfdata/JUV.ini", "[Portfolio]\r\nLastPF=3\r\n[DORI3]\r\nDiv0=Bonus, 1\r\nExtended= 1\r\n");
    p.select(3);
    ASSERT_EQ(p.app.pf.ExtDivHeads[0].heading, "Bonus");
    p.told();
    ASSERT_TRUE(QFile::remove(p.data + "JUV.ini"));
    {
        DivHeads d(p.app);
        d.show();
        const QString told = p.told().join("\n---\n");
        EXPECT_TRUE(told.contains("The headings shown are those read before it was lost; SAVE stores them, with what you "
                                  "change here."))
            << told.toStdString();
        EXPECT_EQ(d.Text1[0]->text(), "Bonus");
        ASSERT_TRUE(d.Command1_Click());
    }
    EXPECT_EQ(ReadJuvIni(p.data, "DORI3", "Div0"), "Bonus, 1");
    p.env.prompter.standing[MsgButtons::YesNoCancel] = MsgAnswer::Yes;
    p.env.prompter.standing[MsgButtons::OkCancel] = MsgAnswer::Ok;
    ASSERT_TRUE(CopySelectedFile(p.app, p.bak, p.data, "JUV.ini"));
    p.told();
    p.app.pf = CurrentPortfolio{};
    p.select(3);
    EXPECT_EQ(p.app.pf.ExtDivHeads[0].heading, "Bonus");
}

// The lists the program reads from its own folder: the industry classes and report groups lists
// lost were never told, and the index numbers and names lists were looked for in the data folder.
// Each is told at the start from the program folder, where it is read, in its own words; the same
// names in the data folder, which the program does not read, are no loss.
TEST(LossesMet, TheListsOfTheProgramFolderLostAreToldWhereTheyAreRead)
{
    ProgramRun p;
    layGrowth(p);
    const QByteArray index(12, '1'), name(62, 'N');
    const struct {
        const char* file;
        QByteArray held;
        const char* told;
    } lists[] = {
        {"IndClass.dat", "060,Mining\r\n", "the industry classes list IndClass.dat is not there"},
        {"RepGroup.dat", "Growth\r\n", "the report groups list RepGroup.dat is not there"},
        {"Indexnos.dat", index + index, "the index numbers list Indexnos.dat is empty"},
        {"VemoName.Mas", name, "the security names list VemoName.Mas is not there"},
    };
    for (const auto& l : lists) {
        p.env.dir.write("prog/" + QString::fromLatin1(l.file), l.held);
        p.env.dir.write("prog/pfdata/" + QString::fromLatin1(l.file), l.held);  // a stray copy the program never reads
    }
    EXPECT_EQ(lossNotices(p.start()), QStringList());
    for (const auto& l : lists) {
        const QString f = QString::fromLatin1(l.file);
        ASSERT_TRUE(f == "Indexnos.dat" ? QFile::resize(p.root + f, 0) : QFile::remove(p.root + f));
        ASSERT_TRUE(QFile::remove(p.data + f));
    }
    const QStringList told = lossNotices(p.start());
    ASSERT_EQ(told.size(), 1) << told.join("\n---\n").toStdString();
    for (const auto& l : lists)
        EXPECT_TRUE(told[0].contains(QString::fromLatin1(l.told))) << l.file << "\n" << told[0].toStdString();
    EXPECT_FALSE(told[0].contains(QDir::toNativeSeparators(p.data))) << told[0].toStdString();
    // No command that copies or clears a portfolio is held back by a list every portfolio reads.
    EXPECT_FALSE(told[0].contains("Duplicate, Combine")) << told[0].toStdString();
    std::vector<QString> where;
    for (const files::LostFile& l : CurrentLosses(p.app))
        where.push_back(QDir::cleanPath(l.path));
    EXPECT_EQ(where.size(), 4u);
    for (const QString& w : where)
        EXPECT_EQ(QFileInfo(w).absolutePath(), QDir::cleanPath(p.root)) << w.toStdString();
    // No backup holds the program folder's lists: each start asks again whether to let them go, the
    // SELECT nothing.
    const QStringList again = lossNotices(p.start());
    ASSERT_EQ(again.size(), 1) << again.join("\n---\n").toStdString();
    EXPECT_TRUE(again[0].contains("no copy of it is in the backup folder")) << again[0].toStdString();
    EXPECT_EQ(lossNotices(p.select(3)), QStringList());
}

// SELECT by keys of a portfolio whose trades file owes a code change: the change made at the
// selection, or the file lost outside the program (deleted, or cut to nothing) and owing it, told.
// The selection was dropped: the list came back highlighting the portfolio selected before, and
// the next Alt+S selected that one. Where the change was owed before F2 showed the hidden list
// again, F2 made it, or met the loss, and its notice came up as the list opened, taking the keys
// typed for the list; a list closed and opened afresh by F2 told the loss as it loaded. F2 tells
// nothing; the SELECT selects the portfolio asked for and tells what its files owe, the list
// hidden; F2 shows the list highlighting it, and Alt+S keeps it. The keys go as the window system
// hands them over.
TEST(LossesMet, ASelectThatMakesAnOwedChangeOrTellsALossSelectsThePortfolioAskedFor)
{
    using vemo::test::pressAsDelivered;
    enum class Owed { Made, Deleted, Cut };
    // The keyboard watchers the program installs as it starts.
    FocusedButtonsTakeEnter(qApp);
    ShowFocusMovedByKeys(qApp);
    KeyboardBackAfterEveryWindow(qApp);
    // When the change comes to be owed: while the list is open, or before F2 shows it again,
    // hidden by the SELECT before or closed (F2 loads it afresh).
    enum class When { ListOpen, ListHidden, ListClosed };
    const struct {
        Owed owed;
        When when;
    } cases[] = {{Owed::Made, When::ListOpen},     {Owed::Deleted, When::ListOpen},   {Owed::Cut, When::ListOpen},
                 {Owed::Made, When::ListHidden},   {Owed::Deleted, When::ListHidden}, {Owed::Cut, When::ListHidden},
                 {Owed::Made, When::ListClosed},   {Owed::Deleted, When::ListClosed}};
    for (const auto& [owed, when] : cases) {
        SCOPED_TRACE(owed == Owed::Made ? "the change made" : owed == Owed::Deleted ? "the file deleted" : "the file cut");
        SCOPED_TRACE(when == When::ListOpen ? "owed while the list is open"
                     : when == When::ListHidden ? "owed before F2, the list hidden" : "owed before F2, the list closed");
        const bool beforeF2 = when != When::ListOpen;
        ProgramRun p;
        p.env.prompter.whileShown = [](const QString&) {
            QCoreApplication::processEvents();
            return false;
        };
        layGrowthAndIncome(p, 5);
        p.start();
        if (beforeF2)
            p.select(5);  // the program knows its trades holding entries: F2 would meet their loss
        p.select(3);
        if (when == When::ListClosed)
            p.main->unloadWindow(Win::PFSel);
        ASSERT_FALSE(CopyBackupFiles(p.app, p.data, p.bak, ListCopyFiles(p.data)).error);
        if (owed == Owed::Deleted)
            ASSERT_TRUE(QFile::remove(p.data + "DORI5.EQY"));
        else if (owed == Owed::Cut)
            ASSERT_TRUE(QFile::resize(p.data + "DORI5.EQY", 0));
        p.env.dir.write("prog/pfdata/" + PendingCodeChangesFile, "DORI5.EQY,BHP,BHPX\r\n");
        p.told();
        PFSel* l = nullptr;
        if (beforeF2) {
            ASSERT_TRUE(vemo::test::showActive(p.main.get()));
            pressAsDelivered(Qt::Key_F2);
            l = qobject_cast<PFSel*>(p.main->loadedWindow(Win::PFSel));
            ASSERT_NE(l, nullptr);
            ASSERT_TRUE(windowFrame(l)->isVisible());
            QTest::qWait(250);  // a notice of a loss met would come now, over the list
            EXPECT_EQ(p.told(), QStringList());
        } else {
            l = p.list();
            ASSERT_NE(l, nullptr);
            ASSERT_TRUE(vemo::test::showActive(p.main.get()));
        }
        ASSERT_EQ(l->list().highlighted(), 3);
        ASSERT_TRUE(l->grid()->hasFocus());
        pressAsDelivered(Qt::Key_Down);
        pressAsDelivered(Qt::Key_Down);
        ASSERT_EQ(l->list().highlighted(), 5);
        pressAsDelivered(Qt::Key_S, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([l] { return !windowFrame(l)->isVisible(); }, 2000));
        QTest::qWait(250);  // a notice waiting for the box to close would come now
        const QStringList told = p.told();
        ASSERT_FALSE(told.isEmpty());
        EXPECT_TRUE(told[0].contains(owed == Owed::Made ? "has now been made in DORI5.EQY" : "DORI5.EQY"))
            << told.join("\n---\n").toStdString();
        EXPECT_EQ(p.app.pf.PFName, "Income") << told.join("\n---\n").toStdString();
        EXPECT_EQ(ReadJuvIni(p.data, "Portfolio", "LastPF"), "5");

        pressAsDelivered(Qt::Key_F2);
        ASSERT_TRUE(windowFrame(l)->isVisible());
        EXPECT_EQ(l->list().highlighted(), 5);
        EXPECT_EQ(l->grid()->currentIndex().row(), 4);
        pressAsDelivered(Qt::Key_S, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([l] { return !windowFrame(l)->isVisible(); }, 2000));
        p.told();
        EXPECT_EQ(p.app.pf.PFName, "Income");
    }
}

// A copy of the user's own put back in a lost file's place, found as the list loads afresh once a
// portfolio is selected: its notice came up as the list opened, taking the keys typed for the
// list. It is told at the SELECT, after the user's choice.
TEST(LossesMet, ACopyPutBackFoundAsTheListOpensIsToldAtTheSelect)
{
    ProgramRun p;
    selectedAndBackedUp(p, "[Portfolio]\r\nLastPF=3\r\n[DORI3]\r\nDiv0=Bonus, 1\r\n");
    ASSERT_TRUE(QFile::remove(p.data + "JUV.ini"));
    ASSERT_FALSE(p.select(3).isEmpty());  // the loss told
    p.main->unloadWindow(Win::PFSel);
    p.env.dir.write("prog/pfdata/JUV.ini", "[Portfolio]\r\nLastPF=1\r\n[DORI3]\r\nDiv0=Bonus, 1\r\n");  // older
    ASSERT_NE(p.list(), nullptr);
    EXPECT_EQ(p.told(), QStringList());
    const QStringList told = p.select(3);
    EXPECT_TRUE(told.join("\n").contains("your copy put back is taken")) << told.join("\n---\n").toStdString();
    EXPECT_EQ(p.app.pf.PFName, "Growth");
}

// The list the start opens, closed with Esc, and F2, Down and Alt+S typed at once, before any
// SELECT: the list opened afresh looked for losses as it loaded, as the start's list does, and its
// notice came up over the list, taking the keys typed for it. The start tells what it finds itself,
// before the list opens; the list opened again tells nothing, and the SELECT selects the portfolio
// asked for, then tells a loss met since the start once, nothing let go.
TEST(LossesMet, TheListOpenedAgainBeforeAnySelectTellsNothingAsItLoads)
{
    using vemo::test::pressAsDelivered;
    FocusedButtonsTakeEnter(qApp);
    ShowFocusMovedByKeys(qApp);
    KeyboardBackAfterEveryWindow(qApp);
    // How the trades of portfolio 4 go: deleted or cut after the start, or deleted before it.
    enum class Lost { DeletedSince, CutSince, DeletedBefore };
    for (const Lost lost : {Lost::DeletedSince, Lost::CutSince, Lost::DeletedBefore}) {
        SCOPED_TRACE(lost == Lost::DeletedSince ? "deleted since the start" : lost == Lost::CutSince ? "cut since the start"
                                                                                                      : "deleted before the start");
        ProgramRun p;
        // When each notice of a loss came: before the main window and its list, or once the main
        // window was up, before the SELECT of Income or at it.
        QStringList when;
        p.env.prompter.whileShown = [&p, &when](const QString& text) {
            if (text.contains("lost outside the program"))
                when << (!p.main ? "before the main window" : p.app.pf.PFName == "Income" ? "at the SELECT" : "before the SELECT");
            QCoreApplication::processEvents();
            return false;
        };
        layGrowthAndIncome(p, 4);
        ASSERT_EQ(lossNotices(p.start()), QStringList());  // the program knows the trades holding entries
        ASSERT_FALSE(CopyBackupFiles(p.app, p.data, p.bak, ListCopyFiles(p.data)).error);
        if (lost == Lost::DeletedBefore) {
            ASSERT_TRUE(QFile::remove(p.data + "DORI4.EQY"));
            const QStringList told = lossNotices(p.start());
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].contains("DORI4.EQY")) << told[0].toStdString();
            EXPECT_EQ(when, QStringList{"before the main window"});
        }
        PFSel* l = qobject_cast<PFSel*>(p.main->loadedWindow(Win::PFSel));
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(vemo::test::showActive(p.main.get()));
        ASSERT_TRUE(QTest::qWaitFor([l] { return l->grid()->hasFocus(); }, 2000));
        pressAsDelivered(Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&p] { return !p.main->loadedWindow(Win::PFSel); }, 2000));
        if (lost == Lost::DeletedSince)
            ASSERT_TRUE(QFile::remove(p.data + "DORI4.EQY"));
        else if (lost == Lost::CutSince)
            ASSERT_TRUE(QFile::resize(p.data + "DORI4.EQY", 0));
        p.told();
        when.clear();

        pressAsDelivered(Qt::Key_F2);
        pressAsDelivered(Qt::Key_Down);
        pressAsDelivered(Qt::Key_S, Qt::AltModifier);
        l = qobject_cast<PFSel*>(p.main->loadedWindow(Win::PFSel));
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([l] { return !windowFrame(l)->isVisible(); }, 2000));
        QTest::qWait(250);  // a notice waiting for the list to close would come now
        const QStringList told = lossNotices(p.told());
        EXPECT_EQ(p.app.pf.PFName, "Income") << told.join("\n---\n").toStdString();
        EXPECT_EQ(ReadJuvIni(p.data, "Portfolio", "LastPF"), "4");
        if (lost == Lost::DeletedBefore) {
            EXPECT_EQ(told, QStringList());  // told at the start
            EXPECT_EQ(when, QStringList());
        } else {
            ASSERT_EQ(told.size(), 1) << told.join("\n---\n").toStdString();
            EXPECT_TRUE(told[0].contains("DORI4.EQY")) << told[0].toStdString();
            EXPECT_EQ(when, QStringList{"at the SELECT"});
        }
        EXPECT_TRUE(files::lossOf(p.data + "DORI4.EQY"));
    }
}
