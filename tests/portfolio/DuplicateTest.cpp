// Duplicating the selected portfolio into a free slot.
#include "portfolio/Duplicate.h"
#include "core/LeftEmpty.h"
#include "portfolio/PortfolioRegister.h"
#include "core/CommitJournal.h"
#include "core/CommitRecovery.h"
#include "core/Ini.h"
#include "support/FolderReadings.h"
#include "support/FileLooks.h"
#include "support/IoFaults.h"
#include "support/LinkKinds.h"
#include "support/Stops.h"
#include "support/PortfolioFixture.h"
#include "support/ShownWhole.h"
#include "support/StoredSettings.h"
#include <cstring>
#include <functional>

using namespace vemo;

namespace {

// Fails the third "open" of the file layer: the staging of the third copy.
int opensSeen = 0;
int failThirdOpen(const char* step)
{
    return std::strcmp(step, "open") == 0 && ++opensSeen == 3 ? ENOSPC : 0;
}

class Duplicate : public PortfolioFixture {
protected:
    Duplicate()
    {
        writeRegister({{3, "Growth"}, {4, "Other"}}, 12, {{3, -10}});
        selectState(3, "Growth");
        app.pf.ExtDivHeads[0] = {"Rebate", 1};
        app.pf.ExtDivHeads[1] = {"Bonus", 0};
        for (const char* ext : {"EQY", "DIV", "PRO", "DEP", "OPT"})
            dir.write(QStringLiteral("DORI3.%1").arg(ext), QByteArray("source ") + ext);
    }
    QString ini(const QString& section, const QString& key) const
    {
        return ReadJuvIni(app.settings.DataPath, section, key);
    }
    QStringList leftovers() const
    {
        return QDir(dir.path()).entryList({"~*"}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
    // Duplicate into slot 7 stopped at each of `steps`, then failed there: after the start's
    // recovery, or the failure told, the slot is as `formerTarget` laid it or the copy whole
    // (`slotIs`), and `untouched` holds.
    void eachStepStoppedOrFailed(const QStringList& steps, const std::function<void()>& formerTarget,
                                 const std::function<void(bool)>& slotIs, const std::function<void()>& untouched)
    {
        for (int n = 1; n <= steps.size(); ++n) {
            SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
            {
                SCOPED_TRACE("stop");
                formerTarget();
                ASSERT_TRUE(diesAt("", n, [this] { (void)DuplicatePortfolio(app, "7"); }));
                EXPECT_NE(files::recoverCommit(app.settings.DataPath, {}).outcome, files::CommitRecovery::Outcome::Failed);
                untouched();
                slotIs(QFile::exists(path("DORI7.OPT")));
            }
            {
                SCOPED_TRACE("fault");
                formerTarget();
                prompter.clear();
                {
                    IoSteps fail(n);
                    EXPECT_TRUE(DuplicatePortfolio(app, "7"));
                }
                (void)files::recoverCommit(app.settings.DataPath, {});
                const bool done = prompter.messages().contains("Portfolio Duplicated");
                EXPECT_EQ(done, IoSteps::changeStands(steps[n - 1]));
                untouched();
                slotIs(done);
            }
            EXPECT_TRUE(leftovers().isEmpty());
        }
    }
};

} // namespace

// Duplicate read the data folder for every file of the target and the source it asked about
// (200 ledgers that a portfolio may have, most missing): it reads it once, whatever it holds.
TEST_F(Duplicate, TheDataFolderIsReadOnceWhateverItHolds)
{
    app.settings.BankON = true;
    app.settings.Banks = 200;
    dir.write("DORI3.BNK", "banks");
    dir.write("bank3.b2", "ledger 2");  // named in lower case
    for (const int others : {20, 400}) {
        SCOPED_TRACE(others);
        for (int i = 1; i <= others; ++i)
            dir.write(QStringLiteral("Bank4.b%1").arg(i), "other");
        writeRegister({{3, "Growth"}, {4, "Other"}}, 12, {{3, -10}});
        vemo::testing::FolderReadings readings;
        ASSERT_TRUE(DuplicatePortfolio(app, "7"));
        EXPECT_EQ(prompter.lastMessage()->text, "Portfolio Duplicated");
        EXPECT_EQ(readings.of(dir.path()), 1);
        EXPECT_EQ(dir.read("Bank7.b2"), "ledger 2");
        EXPECT_EQ(dir.read("DORI7.OPT"), "source OPT");
    }
}

// Duplicate in a folder of 98 portfolios looked at each name it asked about (the 200 ledgers a
// portfolio may have, each in any letter case) several times by its own look, some 1,700 looks
// for 15 copies. It looks at the files it copies and removes, and the few others it reads, each
// a bounded number of times, whatever the folder holds.
TEST_F(Duplicate, LooksAtEachFileItTakesOnceWhateverTheFolderHolds)
{
    app.settings.BankON = true;
    app.settings.Banks = 10;
    std::map<int, QString> names = layPortfolios(98);
    writeRegister(names, 99);
    selectState(1, "Portfolio 1");
    // A former portfolio's leftovers in the slot: a file, a twin in another case, a ledger.
    dir.write("DORI99.EQY", "former");
    dir.write("dori99.eqy", "former twin");
    dir.write("Bank99.b40", "former ledger");
    vemo::testing::FileLooks looks;
    ASSERT_TRUE(DuplicatePortfolio(app, "99"));
    // The record of losses, read for the question whether a file of the source is lost, and for
    // each write, is counted apart.
    const int record = looks.at(path(files::LeftEmptyRecordName));
    const long seen = looks.count() - record;
    EXPECT_LE(record, 12);
    EXPECT_EQ(prompter.lastMessage()->text, "Portfolio Duplicated");
    EXPECT_EQ(dir.read("DORI99.EQY"), "data");
    EXPECT_EQ(dir.read("Bank99.b6"), "ledger");
    EXPECT_FALSE(has("dori99.eqy"));
    EXPECT_FALSE(has("Bank99.b40"));
    // 13 copies, 2 removals, the register and the headings, and the source's 13 files read: a
    // few looks each, where there were some 1,700.
    EXPECT_LE(seen, 15 * 18) << seen;
    // Each file it takes is looked at (a count that counted nothing passed the bound above),
    // and no name of another portfolio, nor one the folder does not hold.
    QStringList taken = {"dori99.eqy", "Bank99.b40"};
    for (const char* ext : {"EQY", "DIV", "PRO", "DEP", "OPT", "ADJ", "BNK"})
        taken << QStringLiteral("DORI1.%1").arg(ext) << QStringLiteral("DORI99.%1").arg(ext);
    for (int k = 1; k <= 6; ++k)
        taken << QStringLiteral("Bank1.b%1").arg(k) << QStringLiteral("Bank99.b%1").arg(k);
    for (const QString& f : taken)
        EXPECT_GE(looks.at(path(f)), 1) << f.toStdString();
    EXPECT_EQ(vemo::testing::namesOfOtherPortfolios(looks, dir.path(), {1, 99}), QStringList());
}

TEST_F(Duplicate, CopiesFilesRegisterHeadingsAndBankFiles)
{
    app.settings.BankON = true;
    app.settings.LimitBanks = false;
    app.settings.Banks = 10;
    dir.write("DORI3.BNK", "banks");
    dir.write("Bank3.b2", "ledger 2");
    dir.write("DORI3.SRN", "not copied");
    // The slot's former portfolio (deleted by an earlier version, its settings left) had its
    // extended dividends on, a heading of its own and a last bank account; the source has its
    // extended dividends off. Nothing of the former portfolio's stays.
    dir.write("JUV.ini", "[JUVBank]\r\n3LastBank=2\r\n7LastBank=4\r\n[DORI7]\r\nExtended=1\r\nDiv3=Former,0\r\nNote=former\r\n");

    // Only slots of the register's 12 records are offered.
    const QStringList free = FreePortfolioSlots(app.settings.DataPath);
    EXPECT_EQ(free.first(), " 1");
    EXPECT_EQ(free.last(), " 12");
    EXPECT_EQ(free.size(), 10);

    EXPECT_TRUE(DuplicatePortfolio(app, "7"));
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages()[0], "Growth  ( 3) \nMake duplicate copy in portfolio  7\n\nIs this correct ?");
    EXPECT_EQ(prompter.shown[0].title, "Duplicate");
    EXPECT_EQ(prompter.messages()[1], "Portfolio Duplicated");
    EXPECT_EQ(prompter.lastMessage()->title, "Duplicate Portfolio");

    for (const char* ext : {"EQY", "DIV", "PRO", "DEP", "OPT"})
        EXPECT_EQ(dir.read(QStringLiteral("DORI7.%1").arg(ext)), QByteArray("source ") + ext) << ext;
    EXPECT_FALSE(has("DORI7.ADJ"));
    EXPECT_EQ(dir.read("DORI7.BNK"), "banks");
    EXPECT_EQ(dir.read("Bank7.b2"), "ledger 2");
    EXPECT_FALSE(has("DORI7.SRN"));
    EXPECT_TRUE(leftovers().isEmpty());

    const auto reg = readRegister();
    ASSERT_EQ(reg.size(), 12u);
    EXPECT_EQ(reg[6].PortName.trimmed(), "Growth (COPY)");
    EXPECT_EQ(reg[6].EqyFileName, "DORI7.EQY ");
    EXPECT_EQ(reg[6].DivFileName, "DORI7.DIV ");
    EXPECT_EQ(reg[6].StopPct, 0);
    EXPECT_EQ(reg[2].StopPct, -10);
    EXPECT_EQ(ini("DORI7", "Div0"), "Rebate,1");
    EXPECT_EQ(ini("DORI7", "Div1"), "Bonus,0");
    EXPECT_EQ(ini("DORI7", "Div5"), "unnamed,1");
    EXPECT_EQ(ini("DORI7", "Extended"), "0");
    EXPECT_EQ(ini("DORI7", "Div3"), "unnamed,1");
    EXPECT_EQ(ini("DORI7", "Note"), "unknown");
    EXPECT_EQ(ini("JUVBank", "7LastBank"), "unknown");
    EXPECT_EQ(ini("JUVBank", "3LastBank"), "2");
    EXPECT_EQ(app.pf.PFNum, " 3");  // the source stays selected
}

TEST_F(Duplicate, LongNamesLoseTheirSuffix)
{
    const struct {
        int length;
        QString expected;
    } cases[] = {{39, QString(39, 'N')}, {35, QString(35, 'N') + " (CO"}};
    int slot = 5;
    for (const auto& c : cases) {
        app.pf.PFName = QString(c.length, 'N');
        ASSERT_TRUE(DuplicatePortfolio(app, QString::number(slot)));
        EXPECT_EQ(readRegister()[size_t(slot - 1)].PortName.trimmed(), c.expected);
        ++slot;
    }
}

TEST_F(Duplicate, OverwriteReplacesTheTargetOnlyAfterEveryCopy)
{
    dir.write("DORI7.EQY", "old target");
    dir.write("DORI7.ADJ", "old log");
    // No to the overwrite question: nothing happens and the window stays open.
    prompter.answers = {MsgAnswer::No};
    EXPECT_FALSE(DuplicatePortfolio(app, "7"));
    // Whole as the user reads it (a long folder's paths are shortened in the text, whole in the detail).
    EXPECT_EQ(vemo::testing::WholeText(prompter.shown[0]),
              "There are data files existing for portfolio no  7\nDo you want to overwrite this data ?"
                                      "\n\nPortfolio 7's files below are replaced by portfolio 3's, or deleted where "
                                      "portfolio 3 has no such file:\n"
                                          + QDir::toNativeSeparators(path("DORI7.EQY")) + "\n"
                                          + QDir::toNativeSeparators(path("DORI7.ADJ")));
    EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::YesNoDefaultNo);  // Enter keeps the data
    EXPECT_EQ(dir.read("DORI7.EQY"), "old target");

    // No to "Is this correct ?": the window closes, nothing copied.
    prompter.clear();
    prompter.answers = {MsgAnswer::Yes, MsgAnswer::No};
    EXPECT_TRUE(DuplicatePortfolio(app, "7"));
    EXPECT_EQ(dir.read("DORI7.EQY"), "old target");
    EXPECT_EQ(readRegister()[6].PortName.trimmed(), "");

    // A copy that fails: the failing file is named, the target keeps its old files.
    prompter.clear();
    opensSeen = 0;
    files::faultHook = &failThirdOpen;
    EXPECT_TRUE(DuplicatePortfolio(app, "7"));
    files::faultHook = nullptr;
    ASSERT_EQ(prompter.messages().size(), 3);
    EXPECT_TRUE(prompter.messages()[2].contains("DORI3.PRO could not be copied")) << prompter.messages()[2].toStdString();
    EXPECT_FALSE(prompter.messages().contains("Portfolio Duplicated"));
    EXPECT_EQ(dir.read("DORI7.EQY"), "old target");
    EXPECT_EQ(dir.read("DORI7.ADJ"), "old log");
    EXPECT_FALSE(has("DORI7.DIV"));
    EXPECT_TRUE(prompter.messages()[2].endsWith("\nNo file has been changed.")) << prompter.messages()[2].toStdString();
    EXPECT_EQ(readRegister()[6].PortName.trimmed(), "");
    EXPECT_TRUE(leftovers().isEmpty());

    // Now it works: the target's log, which the source lacks, goes.
    prompter.clear();
    EXPECT_TRUE(DuplicatePortfolio(app, "7"));
    EXPECT_EQ(prompter.messages().last(), "Portfolio Duplicated");
    EXPECT_EQ(dir.read("DORI7.EQY"), "source EQY");
    EXPECT_FALSE(has("DORI7.ADJ"));
}

// A duplicate whose copy could not be put in place at one target had already put the others
// in place ("not duplicated in full"), and one whose left-over target file could not be removed
// said "Portfolio Duplicated" with that file of the former portfolio still in the copy. A
// refused step, a copy or a removal, is told and makes no file.
TEST_F(Duplicate, ARefusedStepIsToldAndARefusedDuplicateMakesNoFile)
{
    dir.write("DORI7.ADJ", "old log");  // the source has none: the copy removes it
    QDir(dir.path()).mkpath("elsewhere");
    const QString elsewhere = dir.path() + "/elsewhere/";
    struct Case {
        const char* what;
        QString journalFolder, named;  // a change whose undo failed, journaled there, names `named`
        const char* told;
    };
    const Case cases[] = {
        {"a change of this data folder stands", app.settings.DataPath, "DORI7.DIV", "The portfolio was not duplicated"},
        {"the target's left-over file is refused", elsewhere, "DORI7.ADJ",
         "The portfolio was not duplicated: %1, which its source does not have, could not be removed.\n"},
        {"JUV.ini, for the copy's dividend headings, is refused", elsewhere, "JUV.ini",
         "The portfolio was not duplicated: its dividend headings could not be written.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            UndoFails undo(2);
            files::StagedFiles set(c.journalFolder);
            ASSERT_FALSE(set.stage(path(c.named), "theirs"));
            ASSERT_FALSE(set.stage(elsewhere + "other.dat", "other"));
            ASSERT_FALSE(set.commit().leftNew.isEmpty());
        }
        const QByteArray adj = dir.read("DORI7.ADJ");
        prompter.clear();
        prompter.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
        EXPECT_TRUE(DuplicatePortfolio(app, "7"));
        const QString told = prompter.messages().last();
        EXPECT_TRUE(told.startsWith(QString(c.told).replace("%1", path("DORI7.ADJ")))) << told.toStdString();
        EXPECT_TRUE(told.endsWith("\nNo file has been changed.")) << told.toStdString();
        EXPECT_FALSE(prompter.messages().contains("Portfolio Duplicated"));
        EXPECT_EQ(prompter.lastMessage()->icon, MsgIcon::Exclamation);
        EXPECT_FALSE(has("DORI7.EQY"));
        EXPECT_EQ(readRegister()[6].PortName.trimmed(), "");
        EXPECT_EQ(dir.read("DORI7.ADJ"), adj);
        EXPECT_TRUE(leftovers().isEmpty());
        files::recoverCommit(c.journalFolder, {app.settings.DataPath, elsewhere});
        dir.write("DORI7.ADJ", "old log");
    }
}

// The copy's dividend headings were written key by key after its change, and the target's files
// that its source lacks were removed after it: stopped there, the next start said nothing, or
// that the duplicate was completed, and the copy showed six headings "unnamed" whose amounts all
// counted in its dividend total where the source's counted one, or kept the options file and
// the log of the portfolio it replaced beside the source's other files. Both are part of the
// change: stopped at any step, once the next start has run the target is as it was, or the
// whole copy with the source's headings and none of the former portfolio's files.
TEST_F(Duplicate, StoppedAtAnyStepTheCopyIsWholeWithItsHeadingsOrNotMadeAtAll)
{
    dir.write("JUV.ini", "[Portfolio]\r\nLastPF=3\r\n[DORI3]\r\nDiv0=Rebate,1\r\nDiv1=Bonus,0\r\n");
    ASSERT_TRUE(QFile::remove(path("DORI3.OPT")));  // the source has no options file, nor a log
    const QByteArray juv = dir.read("JUV.ini"), reg = dir.read("PFHEAD.JUV");
    const QStringList copied{"EQY", "DIV", "PRO", "DEP"};
    auto formerTarget = [&] {
        for (const QString& ext : copied)
            QFile::remove(path("DORI7." + ext));
        dir.write("DORI7.OPT", "former options");
        dir.write("DORI7.ADJ", "former log");
        dir.write("JUV.ini", juv);
        dir.write("PFHEAD.JUV", reg);
        QFile::remove(path(files::LeftEmptyRecordName));  // as a folder no copy has left empty files in
    };
    formerTarget();
    const QStringList steps = IoSteps::recorded([this] { ASSERT_TRUE(DuplicatePortfolio(app, "7")); });
    ASSERT_EQ(prompter.messages().last(), "Portfolio Duplicated");
    ASSERT_EQ(steps.count("remove"), 2);
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        formerTarget();
        ASSERT_TRUE(diesAt("", n, [this] { (void)DuplicatePortfolio(app, "7"); }));
        EXPECT_NE(files::recoverCommit(app.settings.DataPath, {}).outcome, files::CommitRecovery::Outcome::Failed);
        if (!has("DORI7.EQY")) {
            EXPECT_EQ(readRegister()[6].PortName.trimmed(), "");
            EXPECT_EQ(dir.read("JUV.ini"), juv);
            EXPECT_EQ(dir.read("DORI7.OPT"), "former options");
            EXPECT_EQ(dir.read("DORI7.ADJ"), "former log");
            continue;
        }
        for (const QString& ext : copied)
            EXPECT_EQ(dir.read("DORI7." + ext), "source " + ext.toLatin1()) << ext.toStdString();
        EXPECT_FALSE(has("DORI7.OPT"));
        EXPECT_FALSE(has("DORI7.ADJ"));
        EXPECT_EQ(readRegister()[6].PortName.trimmed(), "Growth (COPY)");
        EXPECT_EQ(ini("DORI7", "Div0"), "Rebate,1");
        EXPECT_EQ(ini("DORI7", "Div1"), "Bonus,0");
        EXPECT_EQ(ini("DORI7", "Div5"), "unnamed,1");
        EXPECT_EQ(ini("Portfolio", "LastPF"), "3");
    }
}

TEST_F(Duplicate, Refusals)
{
    const struct {
        QString chosen;
        QString message;
        QString title;
    } cases[] = {
        {"No Free Portfolios available", "Free portfolio selected is not valid", "Duplicate portfolio"},
        {"0", "Free portfolio selected is not valid", "Duplicate portfolio"},
        {"4", "Free portfolio selected is not valid", "Duplicate portfolio"},   // named
        {"13", "Free portfolio selected is not valid", "Duplicate portfolio"},  // beyond the register
        {"", "Cannot duplicate. Make sure a portfolio is selected", "Duplicate Portfolio"},
    };
    for (const auto& c : cases) {
        prompter.clear();
        EXPECT_FALSE(DuplicatePortfolio(app, c.chosen));
        ASSERT_EQ(prompter.messages(), QStringList{c.message}) << c.chosen.toStdString();
        EXPECT_EQ(prompter.lastMessage()->title, c.title);
    }
    app.pf.PFName.clear();
    prompter.clear();
    EXPECT_FALSE(DuplicatePortfolio(app, "7"));
    EXPECT_EQ(prompter.messages(), QStringList{"Cannot duplicate. Make sure a portfolio is selected"});

    std::map<int, QString> all;
    for (int i = 1; i <= 99; ++i)
        all[i] = QStringLiteral("P%1").arg(i);
    writeRegister(all);
    EXPECT_TRUE(FreePortfolioSlots(app.settings.DataPath).isEmpty());
}

// Duplicate into 7 from a source without an options file removed the file that 7's options file,
// a link, named outside the data folder, and a log linked to portfolio 1's took portfolio 1's
// trail with it, leaving the link dangling. The links go, never what they name: stopped at any
// step, once a start has run the links are there as they were or gone, and what they named is
// untouched.
TEST_F(Duplicate, TheTargetsLinksGoAndWhatTheyNameStays)
{
    TestFolder outside;
    outside.write("options.txt", "not the program's");
    dir.write("DORI1.ADJ", "portfolio 1's trail");
    ASSERT_TRUE(QFile::remove(path("DORI3.OPT")));
    const QByteArray juv = dir.read("JUV.ini"), reg = dir.read("PFHEAD.JUV");
    auto formerTarget = [&] {
        for (const char* name : {"DORI7.EQY", "DORI7.DIV", "DORI7.PRO", "DORI7.DEP", "DORI7.OPT", "DORI7.ADJ"})
            QFile::remove(path(name));
        ASSERT_TRUE(QFile::link(outside.file("options.txt"), path("DORI7.OPT")));
        ASSERT_TRUE(QFile::link(path("DORI1.ADJ"), path("DORI7.ADJ")));
        dir.write("JUV.ini", juv);
        dir.write("PFHEAD.JUV", reg);
        QFile::remove(path(files::LeftEmptyRecordName));  // as a folder no copy has left empty files in
    };
    auto untouched = [&] {
        EXPECT_EQ(outside.read("options.txt"), "not the program's");
        EXPECT_EQ(dir.read("DORI1.ADJ"), "portfolio 1's trail");
        EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"options.txt"});
    };
    formerTarget();
    const QStringList steps = IoSteps::recorded([this] { ASSERT_TRUE(DuplicatePortfolio(app, "7")); });
    ASSERT_EQ(prompter.messages().last(), "Portfolio Duplicated");
    ASSERT_EQ(steps.count("remove"), 2);
    untouched();
    EXPECT_FALSE(QFileInfo(path("DORI7.OPT")).isSymLink() || QFileInfo(path("DORI7.ADJ")).isSymLink());
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        formerTarget();
        ASSERT_TRUE(diesAt("", n, [this] { (void)DuplicatePortfolio(app, "7"); }));
        EXPECT_NE(files::recoverCommit(app.settings.DataPath, {}).outcome, files::CommitRecovery::Outcome::Failed);
        untouched();
        const bool made = has("DORI7.EQY");
        EXPECT_EQ(QFileInfo(path("DORI7.OPT")).symLinkTarget(), made ? QString() : outside.file("options.txt"));
        EXPECT_EQ(QFileInfo(path("DORI7.ADJ")).symLinkTarget(), made ? QString() : path("DORI1.ADJ"));
        EXPECT_FALSE(QFileInfo::exists(path("DORI7.OPT")) && made);
    }
}


// A link in the target slot that names nothing, or a folder, where the source has no such file,
// was no file of the slot: it raised no question and stayed beside the copy. It is one of the
// slot's names: asked about, and it goes; what it names stays.
TEST_F(Duplicate, ATargetsLinkToNothingOrToAFolderGoesWhereTheSourceHasNoSuchFile)
{
    TestFolder outside;
    QDir(outside.path()).mkpath("folder/inside");
    ASSERT_TRUE(QFile::remove(path("DORI3.OPT")));
    ASSERT_TRUE(QFile::remove(path("DORI3.PRO")));
    ASSERT_TRUE(QFile::link(outside.file("none.txt"), path("DORI7.OPT")));
    ASSERT_TRUE(QFile::link(outside.file("folder"), path("DORI7.PRO")));
    prompter.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
    ASSERT_TRUE(DuplicatePortfolio(app, "7"));
    EXPECT_EQ(prompter.messages().last(), "Portfolio Duplicated");
    EXPECT_TRUE(prompter.messages().first().startsWith("There are data files existing for portfolio no  7"));
    for (const char* name : {"DORI7.OPT", "DORI7.PRO"})
        EXPECT_FALSE(QFileInfo(path(name)).isSymLink() || QFileInfo::exists(path(name))) << name;
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"folder"});
    EXPECT_EQ(QDir(outside.file("folder")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"inside"});
    EXPECT_EQ(dir.read("DORI7.EQY"), "source EQY");
    EXPECT_TRUE(leftovers().isEmpty());
}


// Slot 7's trades a link to portfolio 1's: duplicating 3 into 7 wrote portfolio 3's trades into
// portfolio 1's file and said "Portfolio Duplicated"; a link to a file outside the data folder
// had it overwritten, one that named nothing made a file outside it, and a link to a folder was
// told as a device error. Each is replaced by name by the copy, what it names untouched: failed
// or stopped at any step, once a start has run the links are there as they were or each is the
// source's file, and nothing outside is written or made.
TEST_F(Duplicate, ALinkInATargetsPlaceIsReplacedByTheCopyAndWhatItNamesStays)
{
    TestFolder outside;
    outside.write("dividends.txt", "not the program's");
    QDir(outside.path()).mkpath("folder/inside");
    dir.write("DORI1.EQY", "portfolio 1's trades");
    const QByteArray juv = dir.read("JUV.ini"), reg = dir.read("PFHEAD.JUV");
    const std::pair<const char*, QString> links[] = {{"DORI7.EQY", path("DORI1.EQY")},
                                                     {"DORI7.DIV", outside.file("dividends.txt")},
                                                     {"DORI7.PRO", outside.file("none.txt")},
                                                     {"DORI7.DEP", outside.file("folder")}};
    auto formerTarget = [&] {
        for (const auto& [name, named] : links) {
            QFile::remove(path(name));
            ASSERT_TRUE(QFile::link(named, path(name)));
        }
        QFile::remove(path("DORI7.OPT"));
        dir.write("JUV.ini", juv);
        dir.write("PFHEAD.JUV", reg);
        QFile::remove(path(files::LeftEmptyRecordName));  // as a folder no copy has left empty files in
    };
    auto untouched = [&] {
        EXPECT_EQ(dir.read("DORI1.EQY"), "portfolio 1's trades");
        EXPECT_EQ(outside.read("dividends.txt"), "not the program's");
        EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  (QStringList{"dividends.txt", "folder"}));
        EXPECT_EQ(QDir(outside.file("folder")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"inside"});
    };
    // The slot as the copy left it, or as it was.
    auto slotIs = [&](bool made) {
        for (const auto& [name, named] : links) {
            const QString ext = QString::fromLatin1(name).right(3);
            EXPECT_EQ(QFileInfo(path(name)).symLinkTarget(), made ? QString() : named) << name;
            if (made)
                EXPECT_EQ(dir.read(name), "source " + ext.toLatin1()) << name;
        }
        EXPECT_EQ(readRegister()[6].PortName.trimmed(), made ? "Growth (COPY)" : "");
    };
    formerTarget();
    const QStringList steps = IoSteps::recorded([this] { ASSERT_TRUE(DuplicatePortfolio(app, "7")); });
    ASSERT_EQ(prompter.messages().last(), "Portfolio Duplicated");
    untouched();
    slotIs(true);
    EXPECT_EQ(dir.read("DORI7.OPT"), "source OPT");
    EXPECT_TRUE(leftovers().isEmpty());
    ASSERT_EQ(steps.count("keep"), 6);  // each link kept by a second name at its turn, the register and JUV.ini
    eachStepStoppedOrFailed(steps, formerTarget, slotIs, untouched);
}

// The register and the dividend headings kept as links to a synced folder became plain files,
// and the synced copies missed the duplicate. They are the user's own files, saved: written where
// the links point, the links kept. The target slot is filled from the source: a link there is
// replaced by name, and the question names it first, a bank ledger's among them.
TEST_F(Duplicate, TheUsersLinkedRegisterAndHeadingsStayLinksAndTheSlotsLinksAreNamedInTheQuestion)
{
    app.settings.BankON = true;
    app.settings.Banks = 2;
    dir.write("Bank3.b1", "ledger 1");
    dir.write("DORI1.EQY", "portfolio 1's trades");
    TestFolder synced;
    if (!has("JUV.ini"))
        dir.write("JUV.ini", "[Portfolio]\r\nLastPF=3\r\n");
    for (const char* name : {"PFHEAD.JUV", "JUV.ini"}) {
        ASSERT_TRUE(QFile::rename(path(name), synced.file(name)));
        ASSERT_TRUE(QFile::link(synced.file(name), path(name)));
    }
    ASSERT_TRUE(QFile::link(path("DORI1.EQY"), path("DORI7.EQY")));
    ASSERT_TRUE(QFile::link(path("DORI1.EQY"), path("Bank7.b1")));
    prompter.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
    ASSERT_TRUE(DuplicatePortfolio(app, "7"));
    EXPECT_EQ(prompter.messages().last(), "Portfolio Duplicated");
    const PromptRecord& asked = prompter.shown[0];
    EXPECT_TRUE(asked.text.startsWith("There are data files existing for portfolio no  7\nDo you want to overwrite this data ?"
                                      "\n\nPortfolio 7's files below are replaced by portfolio 3's"))
        << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains("\n\nLinks stand in the places of DORI7.EQY (a link to ")) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains("Bank7.b1 (a link to ")) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.endsWith(": each link itself is replaced, and the file it names is left as it is."));
    EXPECT_EQ(asked.buttons, MsgButtons::YesNoDefaultNo);
    // The slot's links replaced, what they named untouched.
    for (const char* name : {"DORI7.EQY", "Bank7.b1"})
        EXPECT_FALSE(QFileInfo(path(name)).isSymLink()) << name;
    EXPECT_EQ(dir.read("DORI7.EQY"), "source EQY");
    EXPECT_EQ(dir.read("Bank7.b1"), "ledger 1");
    EXPECT_EQ(dir.read("DORI1.EQY"), "portfolio 1's trades");
    // The user's links kept, the files they name written.
    for (const char* name : {"PFHEAD.JUV", "JUV.ini"})
        EXPECT_EQ(QFile::symLinkTarget(path(name)), synced.file(name)) << name;
    EXPECT_EQ(vemo::testing::readRecords<PFHeadRecord>(synced.file("PFHEAD.JUV"))[6].PortName.trimmed(), "Growth (COPY)");
    EXPECT_EQ(ReadJuvIni(app.settings.DataPath, "DORI7", "Div0"), "Rebate,1");
    EXPECT_TRUE(synced.read("JUV.ini").contains("[DORI7]"));
    EXPECT_EQ(QDir(synced.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"JUV.ini", "PFHEAD.JUV"}));
}

// A folder in the place of one of the target's files was told as a device error. The duplicate
// is refused, naming it, and no file is changed: the folder keeps what it holds.
TEST_F(Duplicate, AFolderInATargetsPlaceIsRefusedNamedAndNothingChanges)
{
    QDir(dir.path()).mkpath("DORI7.OPT/inside");
    dir.write("DORI7.OPT/inside/kept.txt", "kept");
    dir.write("DORI7.EQY", "former trades");
    const QByteArray reg = dir.read("PFHEAD.JUV"), juv = dir.read("JUV.ini");
    prompter.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
    EXPECT_TRUE(DuplicatePortfolio(app, "7"));
    const QString told = prompter.messages().last();
    EXPECT_EQ(told, "The portfolio was not duplicated: " + QDir::toNativeSeparators(path("DORI7.OPT"))
                        + " is not a file (a folder or something else that is not a file stands in its place), and it is "
                          "left as it is.\nNo file has been changed.");
    EXPECT_EQ(prompter.lastMessage()->icon, MsgIcon::Exclamation);
    EXPECT_EQ(dir.read("DORI7.OPT/inside/kept.txt"), "kept");
    EXPECT_EQ(dir.read("DORI7.EQY"), "former trades");
    EXPECT_FALSE(has("DORI7.DIV"));
    EXPECT_EQ(dir.read("PFHEAD.JUV"), reg);
    EXPECT_EQ(dir.read("JUV.ini"), juv);
    EXPECT_TRUE(leftovers().isEmpty());
}

// A slot whose name was removed with its files kept: Duplicate into it asked about and removed
// only the six record files and the log, so that its bank accounts list and ledgers, where the
// source lacked them, counted as the copy's (an account of the former portfolio in the copy's
// valuation), and its holder numbers stayed the copy's. Every file of the slot that the program
// reads as that portfolio's is named in the question and goes, replaced by the source's or
// deleted; where one bank list serves every portfolio, the slot's own list and ledgers are no
// portfolio's files and stay, as its deletion leaves them. With bank accounts out of use a
// portfolio's own list still counts in its valuation: it is copied all the same.
TEST_F(Duplicate, EveryFileOfTheSlotIsNamedAndReplacedOrDeleted)
{
    const struct {
        const char* what;
        bool bankOn, limitBanks;
    } cases[] = {{"a list per portfolio", true, false},
                 {"a list per portfolio, bank accounts out of use", false, false},
                 {"one shared list", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeRegister({{3, "Growth"}, {4, "Other"}}, 12, {{3, -10}});
        for (const char* name : {"DORI7.EQY", "dori7.eqy", "DORI7.BNK", "Bank7.b1", "Bank7.b2", "Bank7.B15", "DORI7.SRN",
                                 "hin7.DAT", "Bank7.Dat", "Bank3.Dat", "BankList.Dat", "Bank17.b1"})
            dir.write(name, QByteArray("former ") + name);
        QFile::remove(path("Bank7.b3"));
        ASSERT_TRUE(QFile::link(path("nothing"), path("Bank7.b3")));  // a link that names nothing
        dir.write("DORI3.BNK", "source banks");
        dir.write("Bank3.b1", "source ledger 1");
        dir.write("Bank3.b40", "source ledger 40");  // beyond the 10 accounts set: counted once raised
        dir.write("HIN3.dat", "source holders");
        app.settings.BankON = c.bankOn;
        app.settings.LimitBanks = c.limitBanks;
        app.settings.Banks = 10;
        prompter.clear();
        prompter.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
        ASSERT_TRUE(DuplicatePortfolio(app, "7"));
        EXPECT_EQ(prompter.messages().last(), "Portfolio Duplicated");

        // Named: the first five in the text, each in the detail.
        QStringList named{"DORI7.EQY", "dori7.eqy", "DORI7.SRN", "hin7.DAT"};
        if (!c.limitBanks)
            named = QStringList{"DORI7.EQY", "dori7.eqy", "DORI7.BNK", "Bank7.b1", "Bank7.b2", "Bank7.b3", "Bank7.B15",
                                "DORI7.SRN", "hin7.DAT"};
        const auto& ask = prompter.shown[0];
        QStringList paths;
        for (const QString& name : named)
            paths << QDir::toNativeSeparators(path(name));
        EXPECT_EQ(ask.buttons, MsgButtons::YesNoDefaultNo);
        if (c.limitBanks) {
            EXPECT_TRUE(vemo::testing::WholeText(ask).endsWith("has no such file:\n" + paths.join("\n"))) << ask.text.toStdString();
            // All in the text: a detail only where a long folder's paths are shortened there.
            EXPECT_TRUE(ask.detail.isEmpty() || ask.detail == paths.join("\n")) << ask.detail.toStdString();
        } else {
            // The files counted, then the link among them named as replaced by name.
            EXPECT_TRUE(vemo::testing::WholeText(ask).contains(
                "has no such file:\n" + paths.mid(0, 5).join("\n")
                + "\nand 4 more (9 in all, listed in the details)\n\nA link stands in the place of Bank7.b3 (a link to "))
                << ask.text.toStdString();
            // The files first (a long folder's link named after them in full).
            EXPECT_EQ(ask.detail.split("\n\n").first(), paths.join("\n"));
        }

        // The slot holds the source's files and nothing of the former portfolio's, under any
        // name.
        EXPECT_EQ(dir.read("DORI7.EQY"), "source EQY");
        for (const char* gone : {"dori7.eqy", "DORI7.SRN", "hin7.DAT"})
            EXPECT_FALSE(has(gone)) << gone;
        EXPECT_FALSE(has("HIN7.dat"));  // the holder numbers are not copied
        EXPECT_EQ(QFileInfo(path("Bank7.b3")).isSymLink(), c.limitBanks);
        if (c.limitBanks) {
            for (const char* kept : {"DORI7.BNK", "Bank7.b1", "Bank7.b2", "Bank7.B15"})
                EXPECT_EQ(dir.read(kept), QByteArray("former ") + kept) << kept;
            EXPECT_FALSE(has("Bank7.b40"));
        } else {
            EXPECT_EQ(dir.read("DORI7.BNK"), "source banks");
            EXPECT_EQ(dir.read("Bank7.b1"), "source ledger 1");
            EXPECT_EQ(dir.read("Bank7.b40"), "source ledger 40");
            for (const char* gone : {"Bank7.b2", "Bank7.B15"})
                EXPECT_FALSE(has(gone)) << gone;
        }
        // The shared list's ledgers and other portfolios' files are none of the slot's.
        for (const char* kept : {"Bank7.Dat", "Bank3.Dat", "BankList.Dat", "Bank17.b1"})
            EXPECT_EQ(dir.read(kept), QByteArray("former ") + kept) << kept;
        EXPECT_TRUE(leftovers().isEmpty());

        for (const QString& name : QDir(dir.path()).entryList({"DORI7.*", "Bank7.*", "HIN7.*"}, QDir::Files | QDir::System))
            QFile::remove(path(name));
        QFile::remove(path("Bank7.b3"));
    }
}

// Many ledgers in the slot: the question names the first five and counts the rest, every path
// whole in its detail, so that its box fits the screen.
TEST_F(Duplicate, TheQuestionOfManyFilesNamesTheFirstFewAndCountsTheRest)
{
    for (int k = 1; k <= 200; ++k)
        dir.write(QStringLiteral("Bank7.b%1").arg(k), "former");
    prompter.answers = {MsgAnswer::No};
    EXPECT_FALSE(DuplicatePortfolio(app, "7"));
    const auto& ask = prompter.shown[0];
    EXPECT_EQ(ask.text.count('\n') + 1, 10);  // the question's 4 lines (one blank), 5 paths and the count
    EXPECT_TRUE(ask.text.endsWith("\nand 195 more (200 in all, listed in the details)")) << ask.text.toStdString();
    EXPECT_EQ(ask.detail.split('\n').size(), 200);
    EXPECT_TRUE(ask.detail.endsWith(QDir::toNativeSeparators(path("Bank7.b200"))));
    EXPECT_TRUE(has("Bank7.b200"));
}

// Stopped or failed at any step of a duplicate into a slot whose bank files and holder numbers
// were kept: once the next start has run the slot is as it was, or the source's whole with none
// of the former portfolio's files.
TEST_F(Duplicate, StoppedOrFailedAtAnyStepTheSlotIsAsItWasOrTheSourcesWhole)
{
    app.settings.BankON = true;
    app.settings.Banks = 10;
    dir.write("DORI3.BNK", "source banks");
    dir.write("Bank3.b1", "source ledger 1");
    const QByteArray juv = dir.read("JUV.ini"), reg = dir.read("PFHEAD.JUV");
    const QStringList former{"DORI7.EQY", "DORI7.BNK", "Bank7.b1", "Bank7.b2", "DORI7.SRN", "HIN7.dat"};
    auto formerTarget = [&] {
        for (const QString& name : QDir(dir.path()).entryList({"DORI7.*", "Bank7.*"}, QDir::Files))
            QFile::remove(path(name));
        for (const QString& name : former)
            dir.write(name, "former " + name.toLatin1());
        dir.write("JUV.ini", juv);
        dir.write("PFHEAD.JUV", reg);
        QFile::remove(path(files::LeftEmptyRecordName));  // as a folder no copy has left empty files in
    };
    auto slotIs = [&](bool made) {
        if (!made) {
            EXPECT_EQ(QDir(dir.path()).entryList({"DORI7.*", "Bank7.*", "HIN7.*"}, QDir::Files).size(), former.size());
            for (const QString& name : former)
                EXPECT_EQ(dir.read(name), "former " + name.toLatin1()) << name.toStdString();
            EXPECT_EQ(readRegister()[6].PortName.trimmed(), "");
            return;
        }
        for (const char* ext : {"EQY", "DIV", "PRO", "DEP", "OPT"})
            EXPECT_EQ(dir.read(QStringLiteral("DORI7.%1").arg(ext)), QByteArray("source ") + ext) << ext;
        EXPECT_EQ(dir.read("DORI7.BNK"), "source banks");
        EXPECT_EQ(dir.read("Bank7.b1"), "source ledger 1");
        for (const char* gone : {"Bank7.b2", "DORI7.SRN", "HIN7.dat"})
            EXPECT_FALSE(has(gone)) << gone;
        EXPECT_EQ(readRegister()[6].PortName.trimmed(), "Growth (COPY)");
    };
    formerTarget();
    const QStringList steps = IoSteps::recorded([this] { ASSERT_TRUE(DuplicatePortfolio(app, "7")); });
    ASSERT_EQ(prompter.messages().last(), "Portfolio Duplicated");
    slotIs(true);
    ASSERT_EQ(steps.count("remove"), 3);  // the ledger and the holder numbers the source lacks
    eachStepStoppedOrFailed(steps, formerTarget, slotIs, [] {});
}

// Where one bank list serves every portfolio, the copy's earlier entries are marked as posted to
// no bank account. An interest record's Deposit column its posting never moved, which the source
// counts neither in a bank nor in the deposit, was counted as held in the copy: the copy's
// deposit figures are its source's, whatever its marks say of its postings.
TEST_F(Duplicate, OnASharedListTheCopysDepositsCountAsItsSourcesDo)
{
    app.settings.BankON = true;
    app.settings.LimitBanks = true;
    app.settings.Banks = 10;
    DepRecord placed, interest;
    for (DepRecord* r : {&placed, &interest}) {
        r->Code = "TD1";
        r->TranDate = "20040115";
        r->DepAmount = Money::fromInt(10000);
    }
    placed.TranType = "C";
    SetDepositPosting(placed, DepositPosting::EarlierWay, 1);
    interest.TranType = "I";
    interest.TranDate = "20040630";
    interest.IntReceived = Money::fromInt(250);
    // Answered by the build before, which left its mark blank: read as never placed.
    SetDepositPosting(interest, DepositPosting::EarlierWay, 1);
    vemo::testing::writeRecords<DepRecord>(path("DORI3.DEP"), {placed, interest});
    prompter.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
    ASSERT_TRUE(DuplicatePortfolio(app, "7"));
    ASSERT_EQ(prompter.messages().last(), "Portfolio Duplicated");
    const auto copy = vemo::testing::readRecords<DepRecord>(path("DORI7.DEP"));
    ASSERT_EQ(copy.size(), 2u);
    // The source: 10,000 placed, the interest counted in the deposit until turned, the
    // interest record's 10,000 never placed: 10,000 + 250.
    EXPECT_EQ(DepositHeldChange(placed) + DepositHeldChange(interest), Money::fromInt(10250));
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(DepositPostingOf(copy[i]).how, DepositPosting::NotPosted);
        EXPECT_EQ(DepositHeldChange(copy[i]), DepositHeldChange(i == 0 ? placed : interest));
    }
}

// The data folder's headings and register kept as links into the backup's copies: Duplicate
// replaced each by name (it names a file the program keeps under another name) and said only
// "Portfolio Duplicated"; the replacement was told at some later SAVED notice, or never. Its own
// closing message tells it, and the backup's copies stay as they were.
TEST_F(Duplicate, ALinkReplacedByNameIsToldWithPortfolioDuplicated)
{
    TestFolder backup;
    const ProgramFoldersSet folders({app.settings.DataPath, backup.path()});
    backup.write("JUV.ini", "[Portfolio]\r\nLastPF=3\r\n");
    backup.write("PFHEAD.JUV", dir.read("PFHEAD.JUV"));
    for (const char* name : {"JUV.ini", "PFHEAD.JUV"}) {
        QFile::remove(path(name));
        ASSERT_TRUE(QFile::link(backup.file(name), path(name)));
    }
    const QByteArray juv = backup.read("JUV.ini"), reg = backup.read("PFHEAD.JUV");
    ASSERT_TRUE(DuplicatePortfolio(app, "7"));
    EXPECT_EQ(backup.read("JUV.ini"), juv);
    EXPECT_EQ(backup.read("PFHEAD.JUV"), reg);
    EXPECT_FALSE(QFileInfo(path("JUV.ini")).isSymLink() || QFileInfo(path("PFHEAD.JUV")).isSymLink());
    EXPECT_EQ(readRegister()[6].PortName.trimmed(), "Growth (COPY)");
    EXPECT_EQ(ini("DORI7", "Div0"), "Rebate,1");
    const PromptRecord* done = prompter.lastMessage();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->title, "Duplicate Portfolio");
    EXPECT_EQ(vemo::testing::WholeText(*done), "Portfolio Duplicated\n\nLinks stood in the places of files written, each naming a file the "
                          "program keeps under another name, which is left as it was; the file written took the "
                          "link's place:\n"
                              + path("PFHEAD.JUV") + " (a link to " + backup.file("PFHEAD.JUV") + ")\n" + path("JUV.ini")
                              + " (a link to " + backup.file("JUV.ini") + ")");
    EXPECT_TRUE(files::takeLinksReplaced().isEmpty());  // told once, not again at a later SAVED notice
}
