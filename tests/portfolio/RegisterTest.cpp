// The portfolio register and the logic of the portfolio list.
#include "portfolio/PortfolioList.h"
#include "core/LeftEmpty.h"
#include "core/CommitJournal.h"
#include "core/CommitRecovery.h"
#include "core/FileHelpers.h"
#include "core/Ini.h"
#include "core/Sheet.h"
#include "core/WindowNames.h"
#include "support/FolderReadings.h"
#include "support/FileLooks.h"
#include "support/GoldenCsv.h"
#include "support/IoFaults.h"
#include "support/PortfolioFixture.h"
#include "support/ShownWhole.h"
#include "support/TempDir.h"
#include "support/Stops.h"
#include "support/StoredSettings.h"
#include <QDir>
#include <span>

using namespace vemo;

namespace {

class Register : public PortfolioFixture {
protected:
    QString lastPF() const { return ReadJuvIni(app.settings.DataPath, "Portfolio", "LastPF"); }
};

const QString Q1 = QStringLiteral(
    "You have removed the Portfolio Name.\nDo you want to DELETE the data files for this "
    "portfolio ?\n\nWARNING - Selecting YES will erase this portfolio's data files");

} // namespace

TEST_F(Register, NameSelectRenameRemoveRoundTrip)
{
    PortfolioList list(app);
    list.load();
    EXPECT_TRUE(has("PFHEAD.JUV"));  // created empty
    EXPECT_EQ(sizeOf("PFHEAD.JUV"), 0);
    EXPECT_EQ(list.highlighted(), 1);  // no LastPF and no portfolio yet: the first row

    // Naming row 7 creates its two files at once; the register changes only on Save.
    list.nameEdited(7, "  Growth ");
    EXPECT_EQ(list.name(7), "Growth");
    EXPECT_TRUE(has("DORI7.EQY"));
    EXPECT_TRUE(has("DORI7.DIV"));
    EXPECT_TRUE(list.hasEqy(7));
    EXPECT_TRUE(list.listChanged());
    EXPECT_EQ(sizeOf("PFHEAD.JUV"), 0);

    ASSERT_TRUE(list.select());
    // The changed list is offered for saving; the scripted answer is Yes.
    EXPECT_EQ(prompter.messages().last(), "Portfolio List has changed \n Save changes? ");
    EXPECT_EQ(sizeOf("PFHEAD.JUV"), 99 * 62);
    EXPECT_EQ(shell.savedCount, 1);

    EXPECT_EQ(app.pf.PFNum, " 7");
    EXPECT_EQ(app.pf.PFName, "Growth");
    EXPECT_EQ(app.pf.EqyFile, "DORI7.EQY");
    EXPECT_EQ(app.pf.DivFile, "DORI7.DIV");
    EXPECT_EQ(app.pf.OptFile, "DORI7.OPT");
    EXPECT_EQ(app.pf.DepFile, "DORI7.DEP");
    EXPECT_EQ(app.pf.ProFile, "DORI7.PRO");
    EXPECT_EQ(app.pf.PFAdjFile, "DORI7.ADJ");
    EXPECT_EQ(app.pf.HINFile, app.settings.DataPath + "HIN7.dat");
    EXPECT_EQ(lastPF(), "7");
    EXPECT_EQ(shell.caption, "VEMO PORTFOLIO MANAGER     " + app.settings.DataPath);
    EXPECT_EQ(shell.panel, "Growth");
    EXPECT_TRUE(app.pf.PFSelected);
    // The entries an earlier version posted the other way round are told now.
    EXPECT_EQ(shell.procedures, QStringList{Win::CheckEarlierDeposits});

    // Rename and save.
    list.nameEdited(7, "Income");
    ASSERT_TRUE(list.save());
    EXPECT_EQ(readRegister()[6].PortName.trimmed(), "Income");
    EXPECT_TRUE(has("PFHead.BAK"));
    EXPECT_FALSE(has("PFHead.TMP"));

    // A fresh load preselects the last portfolio.
    PortfolioList again(app);
    again.load();
    EXPECT_EQ(again.highlighted(), 7);
    EXPECT_EQ(again.label1(), "Income");
}

TEST_F(Register, SavedRegisterByteLayout)
{
    writeRegister({{1, "One"}, {3, "Three"}, {12, "Twelve"}}, 99, {{3, -10}});
    PortfolioList list(app);
    list.load();
    list.nameEdited(12, "Twelve");
    ASSERT_TRUE(list.save());

    const QByteArray b = dir.read("PFHEAD.JUV");
    ASSERT_EQ(b.size(), 99 * 62);
    auto rec = [&](int n) { return b.mid((n - 1) * 62, 62); };
    QByteArray twelve = QByteArray("Twelve").leftJustified(39, ' ') + " " + "DORI12.EQY" + "DORI12.DIV"
                        + QByteArray(2, '\0');
    EXPECT_EQ(rec(12), twelve);
    // A free slot: blank name and blank file names.
    EXPECT_EQ(rec(2), QByteArray(60, ' ') + QByteArray(2, '\0'));
    EXPECT_EQ(rec(5), rec(2));
    // -10 is stored as the 16-bit value 0xFFF6, little-endian.
    EXPECT_EQ(rec(3).mid(60), QByteArray("\xF6\xFF", 2));
    EXPECT_EQ(rec(3).mid(40, 20), QByteArray("DORI3.EQY DORI3.DIV "));
    // Saving creates the files of every named portfolio.
    EXPECT_TRUE(has("DORI1.EQY"));
    EXPECT_TRUE(has("DORI3.DIV"));
}

TEST_F(Register, HighlightingDoesNotChangeTheCurrentPortfolio)
{
    writeRegister({{3, "Three"}, {7, "Growth"}});
    PortfolioList list(app);
    list.load();
    list.highlight(7);
    ASSERT_TRUE(list.select());

    list.highlight(3);
    EXPECT_EQ(list.label1(), "Three");
    EXPECT_EQ(app.pf.PFNum, " 7");
    list.closed();
    EXPECT_EQ(app.pf.PFNum, " 7");
    EXPECT_EQ(app.pf.EqyFile, "DORI7.EQY");
    EXPECT_FALSE(app.pf.PFSelected);

    // A refused SELECT changes nothing.
    list.highlight(5);
    prompter.clear();
    EXPECT_FALSE(list.select());
    ASSERT_EQ(prompter.messages(), QStringList{"Portfolio must have a name to be selected "});
    EXPECT_EQ(prompter.lastMessage()->title, "Select Portfolio");
    EXPECT_EQ(app.pf.PFNum, " 7");
    EXPECT_EQ(app.pf.PFName, "Growth");
    EXPECT_EQ(lastPF(), "7");
}

TEST_F(Register, PreselectionFromLastPF)
{
    const struct {
        QString value;
        int row;
    } cases[] = {{"35", 35}, {"12", 12}, {"0", 5}, {"100", 5}, {"abc", 5}};
    // Without a usable LastPF the first named portfolio, not an arbitrary row.
    writeRegister({{5, "Five"}, {9, "Nine"}});
    for (const auto& c : cases) {
        WriteJuvIni(app.settings.DataPath, "Portfolio", "LastPF", c.value);
        PortfolioList list(app);
        list.load();
        EXPECT_EQ(list.highlighted(), c.row) << c.value.toStdString();
    }
}

TEST_F(Register, RemovingANameDeletesOnlyThatPortfoliosFiles)
{
    writeRegister({{3, "Three"}, {7, "Growth"}, {17, "Other"}});
    for (const char* f : {"DORI7.EQY", "DORI7.DIV", "DORI7.PRO", "DORI7.DEP", "DORI7.OPT", "DORI7.ADJ",
                          "DORI7.BNK", "Bank7.b1", "Bank7.b12", "Bank7.dat", "Bank17.b1", "DORI17.EQY",
                          "BankList.Dat", "DORI7.SRN", "HIN7.dat", "HIN17.dat"})
        dir.write(f, "x");
    app.settings.LimitBanks = false;
    PortfolioList list(app);
    list.load();

    // No to the first question deletes nothing.
    prompter.answers = {MsgAnswer::No};
    list.nameEdited(7, "");
    EXPECT_EQ(prompter.messages(), QStringList{Q1});
    EXPECT_EQ(prompter.lastMessage()->title, "Delete data files");
    EXPECT_TRUE(has("DORI7.EQY"));
    EXPECT_EQ(list.highlighted(), 3);

    // Yes and Yes.
    list.nameEdited(7, "Growth");
    prompter.clear();
    {
        // The data folder is read once for the 200 ledgers a portfolio may have, and every name.
        vemo::testing::FolderReadings readings;
        list.nameEdited(7, " ");
        EXPECT_EQ(readings.of(dir.path()), 1);
    }
    const QString dp = app.settings.DataPath;
    ASSERT_EQ(prompter.messages().size(), 2);
    // The seven files always named are listed; the ledgers and the holder numbers are counted,
    // all eleven in the detail.
    const QString always = dp + "DORI7.EQY\n" + dp + "DORI7.DIV\n" + dp + "DORI7.PRO\n" + dp + "DORI7.DEP\n" + dp
        + "DORI7.OPT\n" + dp + "DORI7.BNK\n" + dp + "DORI7.ADJ";
    EXPECT_EQ(vemo::testing::WholeText(prompter.shown[1]), "Delete \n" + always + "\nand 4 more (11 in all, listed in the details)");
    EXPECT_EQ(prompter.shown[1].detail,
              always + "\n" + dp + "Bank7.b1\n" + dp + "Bank7.b12\n" + dp + "DORI7.SRN\n" + dp + "HIN7.dat");
    // Enter keeps the files: each Yes must be pressed.
    EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(prompter.shown[1].buttons, MsgButtons::YesNoDefaultNo);
    for (const char* f : {"DORI7.EQY", "DORI7.DIV", "DORI7.PRO", "DORI7.DEP", "DORI7.OPT", "DORI7.ADJ",
                          "DORI7.BNK", "Bank7.b1", "Bank7.b12", "DORI7.SRN", "HIN7.dat"})
        EXPECT_FALSE(has(f)) << f;
    // The ledger of account 7 of the shared list, and other portfolios' files, stay.
    for (const char* f : {"Bank7.dat", "Bank17.b1", "DORI17.EQY", "BankList.Dat", "HIN17.dat"})
        EXPECT_TRUE(has(f)) << f;
    EXPECT_EQ(list.highlighted(), 3);
    EXPECT_FALSE(list.hasEqy(7));
    // The list is saved without the name in the same change: it never names the portfolio again.
    EXPECT_FALSE(list.listChanged());
    EXPECT_EQ(readRegister()[6].PortName.trimmed(), "");
    EXPECT_EQ(readRegister()[2].PortName.trimmed(), "Three");

    // An unnamed row left unnamed: nothing was removed, nothing asked, nothing changed.
    prompter.clear();
    list.nameEdited(9, " ");
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(list.highlighted(), 3);

    // Row 1 removed: the highlight goes to the first named row below.
    list.nameEdited(1, "First");
    list.nameEdited(1, "");
    EXPECT_EQ(list.highlighted(), 3);
}

// The deletion of a portfolio's files in a folder of 98 portfolios looked at each name it asked
// about (the 200 ledgers a portfolio may have, each in any letter case) several times, some 1,300
// looks for 14 files. It looks at each file it takes a bounded number of times, whatever the
// folder holds.
TEST_F(Register, RemovingANameLooksAtEachFileItTakesOnceWhateverTheFolderHolds)
{
    std::map<int, QString> names = layPortfolios(98);
    dir.write("dori50.eqy", "a twin");
    writeRegister(names, 99);
    app.settings.LimitBanks = false;
    PortfolioList list(app);
    list.load();
    vemo::testing::FileLooks looks;
    list.nameEdited(50, "");
    const long seen = looks.count();
    ASSERT_EQ(prompter.messages().size(), 2);
    for (const char* f : {"DORI50.EQY", "dori50.eqy", "DORI50.BNK", "Bank50.b6"})
        EXPECT_FALSE(has(f)) << f;
    EXPECT_TRUE(has("DORI51.EQY"));
    // 14 files removed: a few looks each, where there were some 1,300.
    EXPECT_LE(seen, 15 * 14) << seen;
    // Each file it removes is looked at (a count that counted nothing passed the bound above),
    // and no name of another portfolio, nor one the folder does not hold.
    QStringList taken = {"dori50.eqy"};
    for (const char* ext : {"EQY", "DIV", "PRO", "DEP", "OPT", "ADJ", "BNK"})
        taken << QStringLiteral("DORI50.%1").arg(ext);
    for (int k = 1; k <= 6; ++k)
        taken << QStringLiteral("Bank50.b%1").arg(k);
    for (const QString& f : taken)
        EXPECT_GE(looks.at(path(f)), 1) << f.toStdString();
    EXPECT_EQ(vemo::testing::namesOfOtherPortfolios(looks, dir.path(), {50}), QStringList());
}

// The deletion of a portfolio's files left a second name of one of them in another letter case
// (a stale BANK7.B1 beside Bank7.b1) and a link to nothing in a file's place: the next portfolio
// of that number took them for its own. Each is named and goes; a file a link names stays.
TEST_F(Register, RemovingANameLeftItsFilesUnderOtherNamesAndItsDeadLinks)
{
    writeRegister({{3, "Three"}, {7, "Growth"}});
    for (const char* f : {"DORI7.EQY", "dori7.eqy", "DORI7.DIV", "Bank7.b1", "BANK7.B1", "dori7.opt"})
        dir.write(f, "x");
    TestFolder outside;
    outside.write("kept.txt", "kept");
    ASSERT_TRUE(QFile::link(outside.file("kept.txt"), path("DORI7.SRN")));
    ASSERT_TRUE(QFile::link(outside.file("gone.txt"), path("HIN7.dat")));
    app.settings.LimitBanks = false;
    PortfolioList list(app);
    list.load();
    prompter.clear();
    list.nameEdited(7, "");
    ASSERT_EQ(prompter.messages().size(), 2);
    for (const char* f : {"dori7.eqy", "Bank7.b1", "BANK7.B1", "DORI7.SRN", "HIN7.dat"})
        EXPECT_TRUE(prompter.shown[1].detail.contains(QString::fromLatin1(f))) << f;
    EXPECT_EQ(QDir(dir.path()).entryList({"*7.*"}, QDir::AllEntries | QDir::System | QDir::Hidden), QStringList());
    EXPECT_EQ(outside.read("kept.txt"), "kept");
}

// Removing a portfolio's name and answering Yes deleted its files one by one, failures ignored:
// a stop part-way left a portfolio of some of its files (an options file without its trades),
// which the register still named until the list was saved (never, after a crash), and a file
// that could not be deleted stayed without a word. The files and the register without the name
// go together: stopped at any step, once a start has run every file is there as it was and the
// register names the portfolio, or no file is and it does not; a failure at any step is told
// and changes nothing, or leaves the whole change standing.
TEST_F(Register, TheFilesOfARemovedPortfolioGoTogetherOrNotAtAll)
{
    app.settings.LimitBanks = false;
    const QStringList own{"DORI7.EQY", "DORI7.DIV", "DORI7.OPT", "DORI7.ADJ", "DORI7.BNK", "Bank7.b1"};
    // Its dividend headings and last bank account go with them; portfolio 3's stay.
    const QByteArray juv = "[JUVBank]\r\n3LastBank=2\r\n7LastBank=4\r\n[DORI3]\r\nDiv0=Rebate,1\r\n[DORI7]\r\nDiv0=Former,0\r\n"
                           "Extended=1\r\n";
    const QByteArray juvWithout = "[JUVBank]\r\n3LastBank=2\r\n[DORI3]\r\nDiv0=Rebate,1\r\n";
    auto lay = [&] {
        writeRegister({{3, "Three"}, {7, "Growth"}});
        for (const QString& f : own)
            dir.write(f, f.toLatin1());
        dir.write("JUV.ini", juv);
        QFile::remove(path(files::LeftEmptyRecordName));  // no deletion noted before
    };
    // The files there; each time, the register names the portfolio exactly while they are.
    auto present = [&] {
        QStringList out;
        for (const QString& f : own)
            if (has(f)) {
                EXPECT_EQ(dir.read(f), f.toLatin1());
                out << f;
            }
        EXPECT_EQ(readRegister()[6].PortName.trimmed(), out.isEmpty() ? "" : "Growth");
        EXPECT_EQ(readRegister()[2].PortName.trimmed(), "Three");
        EXPECT_EQ(dir.read("JUV.ini"), out.isEmpty() ? juvWithout : juv);
        return out;
    };
    auto removeName = [this] {
        PortfolioList list(app);
        list.load();
        list.nameEdited(7, "");
    };
    lay();
    const QStringList steps = IoSteps::recorded(removeName);
    ASSERT_EQ(steps.count("remove"), own.size());
    ASSERT_TRUE(present().isEmpty());
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        lay();
        ASSERT_TRUE(diesAt("", n, removeName));
        EXPECT_NE(files::recoverCommit(app.settings.DataPath, {}).outcome, files::CommitRecovery::Outcome::Failed);
        const QStringList left = present();
        EXPECT_TRUE(left.isEmpty() || left == own) << left.join(' ').toStdString();

        lay();
        prompter.clear();
        {
            IoSteps fail(n);
            removeName();
        }
        // A failed courtesy copy of the register stops nothing, as at Save.
        if (IoSteps::changeStands(steps[n - 1]) || prompter.messages().size() == 2) {
            EXPECT_TRUE(present().isEmpty());
            continue;
        }
        EXPECT_EQ(present(), own);
        ASSERT_EQ(prompter.messages().size(), 3);
        EXPECT_TRUE(prompter.messages()[2].startsWith(
            "The data files of portfolio 7 were not deleted, nor the portfolio list saved.\n"))
            << prompter.messages()[2].toStdString();
        EXPECT_TRUE(prompter.messages()[2].endsWith("\nNo file has been changed.")) << prompter.messages()[2].toStdString();
        EXPECT_EQ(prompter.lastMessage()->title, "Delete data files");
    }
}

// A portfolio's files went and its section of JUV.ini stayed: a portfolio named later in its
// number started with the deleted one's dividend headings, their flags (which decide what counts
// in the dividend total) and its switch, and with its last bank account. They go with its files,
// from a JUV.ini an earlier version kept for 99 portfolios, every other line as it stood; the new
// portfolio starts as one never named.
TEST_F(Register, ARemovedPortfoliosSettingsGoWithItsFilesAndANewOneStartsAsNeverNamed)
{
    // An earlier version's JUV.ini: a section for each portfolio, a last bank account for each.
    auto juvLines = [](int without, bool itsBank) {
        QByteArray out = "[Portfolio]\r\nLastPF=7\r\n[JUVBank]\r\nLastBank=3\r\n";
        for (int n = 1; n <= 99; ++n)
            if (n != without || !itsBank)
                out += QByteArray::number(n) + "LastBank=" + QByteArray::number(n % 9 + 1) + "\r\n";
        for (int n = 1; n <= 99; ++n) {
            if (n == without)
                continue;
            out += "\r\n[DORI" + QByteArray::number(n) + "]\r\n";
            for (int k = 0; k <= 5; ++k)
                out += "Div" + QByteArray::number(k) + "=R\xe9serve " + QByteArray::number(n) + "," + QByteArray::number(k % 2) + "\r\n";
            out += "Extended= 1\r\n";
        }
        return out;
    };
    for (const bool ownBanks : {true, false}) {
        SCOPED_TRACE(ownBanks ? "a bank list for each portfolio" : "one bank list for all");
        app.settings.LimitBanks = !ownBanks;
        writeRegister({{3, "Three"}, {7, "Growth"}, {17, "Other"}, {70, "Seventy"}});
        for (const char* f : {"DORI7.EQY", "DORI7.DIV", "DORI7.OPT"})
            dir.write(f, "x");
        dir.write("JUV.ini", juvLines(0, false));
        PortfolioList list(app);
        list.load();
        prompter.clear();
        list.nameEdited(7, "");
        ASSERT_EQ(prompter.messages().size(), 2);
        ASSERT_FALSE(has("DORI7.EQY"));
        EXPECT_EQ(dir.read("JUV.ini"), juvLines(7, ownBanks));
        // What the program removed is its own doing, as any file it removes.
        EXPECT_TRUE(files::leftByProgram(dir.path(), "DORI7.EQY"));

        // A new portfolio in the number, named and selected.
        list.nameEdited(7, "Fresh");
        ASSERT_TRUE(list.save());
        list.highlight(7);
        ASSERT_TRUE(list.select());
        for (const ExtDivHead& h : std::span(app.pf.ExtDivHeads).first(6)) {
            EXPECT_EQ(h.heading, "unnamed");
            EXPECT_EQ(h.flag, 1);
        }
        EXPECT_EQ(app.pf.ExtDivOn, 0);
        EXPECT_EQ(ReadJuvIni(app.settings.DataPath, "JUVBank", "7LastBank"), ownBanks ? "unknown" : "8");
        // Its neighbours' settings are theirs still.
        EXPECT_EQ(ReadJuvIni(app.settings.DataPath, "DORI70", "Div1"), QString::fromUtf8("Réserve 70,1"));
        EXPECT_EQ(ReadJuvIni(app.settings.DataPath, "JUVBank", "70LastBank"), "8");
        app.pf = {};
    }
}

// A JUV.ini that stands but cannot be read is never taken for one without the portfolio's
// settings: it is named, and nothing is deleted.
TEST_F(Register, ARemovedPortfoliosFilesStayWhereJUVIniCannotBeRead)
{
    writeRegister({{3, "Three"}, {7, "Growth"}});
    dir.write("DORI7.EQY", "x");
    ASSERT_TRUE(QDir(dir.path()).mkpath("JUV.ini"));
    PortfolioList list(app);
    list.load();
    prompter.clear();
    list.nameEdited(7, "");
    ASSERT_EQ(prompter.messages().size(), 3);
    EXPECT_TRUE(prompter.messages()[2].startsWith("The data files of portfolio 7 were not deleted, nor the portfolio list saved.\n"));
    EXPECT_TRUE(vemo::testing::WholeText(prompter.shown[2]).contains(path("JUV.ini"))) << prompter.messages()[2].toStdString();
    EXPECT_TRUE(prompter.messages()[2].endsWith("\nNo file has been changed.")) << prompter.messages()[2].toStdString();
    EXPECT_EQ(dir.read("DORI7.EQY"), "x");
    EXPECT_EQ(readRegister()[6].PortName.trimmed(), "Growth");
}

TEST_F(Register, RemovingWithOneSharedBankListKeepsTheBankFiles)
{
    writeRegister({{7, "Growth"}});
    for (const char* f : {"DORI7.EQY", "BankList.Dat", "Bank7.b1"})
        dir.write(f, "x");
    app.settings.LimitBanks = true;
    PortfolioList list(app);
    list.load();
    list.nameEdited(7, "");
    EXPECT_FALSE(prompter.messages()[1].contains("BankList.Dat"));
    EXPECT_FALSE(has("DORI7.EQY"));
    EXPECT_TRUE(has("BankList.Dat"));
    EXPECT_TRUE(has("Bank7.b1"));
}

TEST_F(Register, RemovingTheSelectedPortfolioClearsTheSelection)
{
    writeRegister({{7, "Growth"}});
    PortfolioList list(app);
    list.load();
    list.highlight(7);
    ASSERT_TRUE(list.select());
    list.nameEdited(7, "");
    EXPECT_TRUE(app.pf.PFName.isEmpty());
    EXPECT_TRUE(app.pf.EqyFile.isEmpty());
    EXPECT_FALSE(app.pf.isSelected());
}

TEST_F(Register, DividendHeadingsOnSelection)
{
    writeRegister({{7, "Growth"}});
    WriteJuvIni(app.settings.DataPath, "DORI7", "Div0", "Rebate,1");
    WriteJuvIni(app.settings.DataPath, "DORI7", "Div1", "Bonus");
    WriteJuvIni(app.settings.DataPath, "DORI7", "Div2", ",0");
    PortfolioList list(app);
    list.load();
    list.highlight(7);
    ASSERT_TRUE(list.select());
    const auto& h = app.pf.ExtDivHeads;
    EXPECT_EQ(h[0].heading, "Rebate");
    EXPECT_EQ(h[0].flag, 1);
    EXPECT_EQ(h[1].heading, "unnamed");
    EXPECT_EQ(h[1].flag, 1);
    EXPECT_EQ(h[2].heading, "unnamed");
    EXPECT_EQ(h[2].flag, 0);
    for (int k = 3; k <= 5; ++k) {
        EXPECT_EQ(h[size_t(k)].heading, "unnamed");
        EXPECT_EQ(h[size_t(k)].flag, 1);
    }
    EXPECT_EQ(app.pf.ExtDivOn, 0);
}

TEST_F(Register, FileMarksOfTheRows)
{
    dir.write("DORI3.EQY", "");
    dir.write("dori12.div", "");
    dir.write("DORIX.EQY", "");
    dir.write("DORI100.EQY", "");
    PortfolioList list(app);
    list.load();
    EXPECT_TRUE(list.hasEqy(3));
    EXPECT_FALSE(list.hasDiv(3));
    EXPECT_TRUE(list.hasDiv(12));
    EXPECT_FALSE(list.hasEqy(12));
    EXPECT_FALSE(list.hasEqy(10));
}

TEST_F(Register, GridShowsTheFontItIsGiven)
{
    PortfolioList list(app);
    list.load();
    Sheet sheet;
    SheetFont font;
    font.name = QStringLiteral("Courier");
    font.size = 9;
    list.fillSheet(sheet, font);
    EXPECT_EQ(sheet.fontRC(5, 1).name, QStringLiteral("Courier"));
    EXPECT_EQ(sheet.fontRC(99, 2).size, 9);
    EXPECT_FALSE(sheet.fontRC(5, 2).bold);
}

TEST_F(Register, GridMatchesTheGoldenList)
{
    writeRegister({{1, "Growth"}, {7, " Smith, J \"Sr\""}, {12, "Income"}, {99, "Last one"}});
    PortfolioList list(app);
    list.load();
    Sheet sheet;
    list.fillSheet(sheet);
    EXPECT_TRUE(vemo::testing::MatchesGoldenCsv(sheet, "portfolio-list.csv"));
}

TEST_F(Register, ShortRegisterOpensAndSavesAll99)
{
    writeRegister({{12, "Twelve"}}, 12);
    PortfolioList list(app);
    list.load();
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(list.name(12), "Twelve");
    EXPECT_EQ(list.name(50), "");
    list.nameEdited(50, "Fifty");
    ASSERT_TRUE(list.save());
    const auto recs = readRegister();
    ASSERT_EQ(recs.size(), 99u);
    EXPECT_EQ(recs[11].PortName.trimmed(), "Twelve");
    EXPECT_EQ(recs[49].PortName.trimmed(), "Fifty");
}

TEST_F(Register, DamagedRegisterOpensButIsNotSavedOver)
{
    writeRegister({{7, "Growth"}});
    QByteArray bytes = dir.read("PFHEAD.JUV") + "junk!";
    dir.write("PFHEAD.JUV", bytes);
    PortfolioList list(app);
    list.load();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].contains("is damaged"));
    EXPECT_EQ(list.name(7), "Growth");
    EXPECT_TRUE(list.readOnly());

    list.nameEdited(8, "New");
    EXPECT_FALSE(list.save());
    EXPECT_EQ(dir.read("PFHEAD.JUV"), bytes);
    EXPECT_EQ(shell.savedCount, 0);
    EXPECT_TRUE(list.listChanged());

    // The portfolios it holds can still be selected.
    list.highlight(7);
    prompter.answers = {MsgAnswer::No};  // do not save the changed list
    EXPECT_TRUE(list.select());
    EXPECT_EQ(app.pf.PFName, "Growth");

    // A name removed deletes no file: the list without it could not be saved, and would name the
    // portfolio again with its files gone. Told, and nothing asked.
    dir.write("DORI7.EQY", "trades");
    prompter.clear();
    list.nameEdited(7, "");
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].startsWith("The data files of portfolio 7 are not deleted.\nThe portfolio "
                                                  "register could not be read in full"))
        << prompter.messages()[0].toStdString();
    EXPECT_EQ(dir.read("DORI7.EQY"), "trades");
    EXPECT_EQ(dir.read("PFHEAD.JUV"), bytes);
}

TEST_F(Register, FailedSaveLeavesTheRegisterAsItWas)
{
    writeRegister({{7, "Growth"}});
    const QByteArray before = dir.read("PFHEAD.JUV");
    // The temporary file cannot be put in place: a folder of that name is in the way.
    QDir(dir.path()).mkpath("PFHead.TMP/inside");
    PortfolioList list(app);
    list.load();
    list.nameEdited(8, "New");
    EXPECT_FALSE(list.save());
    ASSERT_EQ(prompter.messages().size(), 1);
    // The file-error message of the refusal, naming what is in the way.
    EXPECT_EQ(prompter.messages()[0], "There is an unexpected error - Not a file: " + QDir::toNativeSeparators(path("PFHead.TMP")));
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    EXPECT_EQ(dir.read("PFHEAD.JUV"), before);
    EXPECT_EQ(shell.savedCount, 0);
    EXPECT_TRUE(list.listChanged());
}

// The register kept as a link to a synced folder became a plain file at the list's Save (its new
// content took the link's name), and the synced copy kept the old names. The new register takes
// the place of the file the link names, the link kept; a failure at any step leaves both as they
// were, and nothing beside either.
TEST_F(Register, ARegisterKeptAsALinkStaysALinkAndTheFileItNamesIsSaved)
{
    TestFolder synced;
    writeRegister({{7, "Growth"}});
    ASSERT_TRUE(QFile::rename(path("PFHEAD.JUV"), synced.file("register.juv")));
    ASSERT_TRUE(QFile::link(synced.file("register.juv"), path("PFHEAD.JUV")));
    const QByteArray before = synced.read("register.juv");
    // Each save from the same files: the portfolios' own files made anew.
    auto save = [&] {
        for (const char* name : {"DORI7.EQY", "DORI7.DIV", "DORI8.EQY", "DORI8.DIV", "PFHead.BAK", "PFHead.TMP"})
            QFile::remove(path(name));
        PortfolioList list(app);
        list.load();
        list.nameEdited(8, "New");
        return list.save();
    };
    const QStringList steps = IoSteps::recorded([&] { ASSERT_TRUE(save()); });
    EXPECT_EQ(QFile::symLinkTarget(path("PFHEAD.JUV")), synced.file("register.juv"));
    EXPECT_EQ(readRegister()[7].PortName.trimmed(), "New");
    EXPECT_EQ(QDir(synced.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"register.juv"});
    EXPECT_FALSE(has("PFHead.TMP"));
    const QByteArray after = synced.read("register.juv");
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        synced.write("register.juv", before);
        prompter.clear();
        bool saved = false;
        {
            IoSteps fail(n);
            saved = save();
        }
        EXPECT_EQ(QFile::symLinkTarget(path("PFHEAD.JUV")), synced.file("register.juv"));
        // A failure of the last flush leaves the new register in place, and says so.
        EXPECT_TRUE(synced.read("register.juv") == (saved ? after : before)
                    || (steps[n - 1] == "sync folder" && synced.read("register.juv") == after));
        EXPECT_EQ(QDir(synced.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"register.juv"});
    }
}

// A save refused because an unfinished change names the register had already made the empty
// files of a portfolio it names and PFHead.BAK. A save that is refused, or that fails, makes no
// file; the portfolios' files come once the register that names them is in place. The refusal
// says so as the sort's and the backup's do; it did not.
TEST_F(Register, ARefusedOrFailedSaveMakesNoFile)
{
    struct Case {
        const char* what;
        std::function<void()> block, unblock;
        QString told;
        bool toldUnchanged;  // ends "No file has been changed."
    };
    const Case cases[] = {
        {"refused: a change whose undo failed names the register",
         [this] {
             UndoFails undo(2);
             files::StagedFiles set(app.settings.DataPath);
             ASSERT_FALSE(set.stage(path("PFHEAD.JUV"), dir.read("PFHEAD.JUV").replace("Four", "Fouz")));  // a change of it
             ASSERT_FALSE(set.stage(path("other.dat"), "other"));
             ASSERT_TRUE(set.commit().leftNew.contains(path("PFHEAD.JUV")));
         },
         [this] { files::recoverCommit(app.settings.DataPath, {}); },
         UnfinishedChangeText + "\nFile of an unfinished change: " + QDir::toNativeSeparators(path("PFHEAD.JUV")), true},
        {"failed: the new register cannot be put in place",
         [this] { QDir(dir.path()).mkpath("PFHead.TMP/inside"); },
         [this] { dir.removeMade(path("PFHead.TMP")); },
         "There is an unexpected error - Not a file: " + QDir::toNativeSeparators(path("PFHead.TMP")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeRegister({{4, "Four"}});  // named, its files not there
        c.block();
        const QByteArray before = dir.read("PFHEAD.JUV");  // as the block left it
        prompter.clear();
        PortfolioList list(app);
        list.load();
        EXPECT_FALSE(list.save());
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_TRUE(prompter.messages()[0].startsWith(c.told)) << prompter.messages()[0].toStdString();
        EXPECT_EQ(prompter.messages()[0].endsWith("\nNo file has been changed."), c.toldUnchanged)
            << prompter.messages()[0].toStdString();
        EXPECT_EQ(prompter.lastMessage()->title, "Error");
        for (const char* name : {"DORI4.EQY", "DORI4.DIV", "PFHead.BAK"})
            EXPECT_FALSE(has(name)) << name;
        EXPECT_EQ(dir.read("PFHEAD.JUV"), before);
        c.unblock();
        EXPECT_TRUE(list.save());
        EXPECT_TRUE(has("DORI4.EQY") && has("DORI4.DIV") && has("PFHead.BAK"));
        for (const char* name : {"DORI4.EQY", "DORI4.DIV", "PFHead.BAK"})
            QFile::remove(path(name));
    }
}

// A register that could no longer be looked at when the list was saved (a link that leads round
// in a circle, a folder in its place) was taken for none: the list went to a second register
// beside it under another letter case. A portfolio's file in that state, as its name was typed,
// was marked as none and passed over in silence.
TEST_F(Register, AFileOfTheListThatCannotBeLookedAtIsNamedNeverTakenForNone)
{
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder" : "a look that fails");
        for (const char* name : {"PFHEAD.JUV", "DORI5.EQY"})
            QFile::remove(path(name)), dir.removeMade(path(name));
        writeRegister({{4, "Four"}});
        dir.write("DORI5.EQY", "");
        PortfolioList list(app);
        list.load();
        auto block = [&](const QString& name) {
            const QString p = path(name);
            ASSERT_TRUE(QFile::remove(p));
            ASSERT_TRUE(folder ? QDir().mkpath(p) : QFile::link(name, p));
        };
        auto entries = [&] { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot); };
        auto toldOf = [&](const QString& name) {
            const QString told = prompter.messages().join('\n');
            EXPECT_TRUE(told.contains(QDir::toNativeSeparators(path(name)) + (folder ? "" : ": Too many levels of symbolic links")))
                << told.toStdString();
            prompter.clear();
        };

        block("DORI5.EQY");
        list.nameEdited(5, "Five");
        EXPECT_TRUE(list.hasEqy(5));  // something stands there
        toldOf("DORI5.EQY");

        block("PFHEAD.JUV");
        const QStringList before = entries();
        EXPECT_FALSE(list.save());
        toldOf("PFHEAD.JUV");
        EXPECT_EQ(entries(), before);
        EXPECT_EQ(QFileInfo(path("PFHEAD.JUV")).isDir(), folder);
    }
}

TEST_F(Register, CloseRequestOffersToSaveAChangedList)
{
    writeRegister({{7, "Growth"}});
    PortfolioList list(app);
    list.load();
    EXPECT_TRUE(list.queryClose());  // nothing changed: closes without a question
    EXPECT_TRUE(prompter.messages().isEmpty());

    list.load();
    list.nameEdited(8, "New");
    prompter.answers = {MsgAnswer::Yes};
    EXPECT_FALSE(list.queryClose());  // Yes saves and keeps the list open
    EXPECT_EQ(readRegister()[7].PortName.trimmed(), "New");
    EXPECT_EQ(prompter.lastMessage()->title, "Portfolio List");

    list.nameEdited(9, "Unsaved");
    prompter.answers = {MsgAnswer::No};
    EXPECT_TRUE(list.queryClose());
    EXPECT_EQ(readRegister()[8].PortName.trimmed(), "");
}

TEST_F(Register, SaveKeepsAStopPercentageSetWhileTheListWasOpen)
{
    writeRegister({{7, "Growth"}}, 99, {{7, 5}});
    PortfolioList list(app);
    list.load();
    ASSERT_FALSE(UpdateRegisterRecord(app.settings.DataPath, 7, [](PFHeadRecord& r) { r.StopPct = -15; }));
    list.nameEdited(7, "Growth Fund");
    ASSERT_TRUE(list.save());
    EXPECT_EQ(readRegister()[6].StopPct, -15);
    EXPECT_EQ(readRegister()[6].PortName.trimmed(), "Growth Fund");
}

// Deleting the files of a portfolio whose name was removed, where its log is a link to portfolio
// 1's and its options file a link to a file outside the data folder, deleted portfolio 1's trail
// and that file in silence, and left the links dangling. A link goes itself, never what it names,
// and is put back as a link: stopped at any step, once a start has run both links are there as
// they were or both gone, and what they name is untouched.
TEST_F(Register, ARemovedPortfoliosLinksGoAndWhatTheyNameStays)
{
    TestFolder outside;
    outside.write("options.txt", "not the program's");
    dir.write("DORI1.ADJ", "portfolio 1's trail");
    auto lay = [&] {
        writeRegister({{1, "One"}, {2, "Two"}});
        QFile::remove(path(files::LeftEmptyRecordName));
        dir.write("DORI2.EQY", "trades");
        for (const char* name : {"DORI2.ADJ", "DORI2.OPT"})
            QFile::remove(path(name));
        ASSERT_TRUE(QFile::link(path("DORI1.ADJ"), path("DORI2.ADJ")));
        ASSERT_TRUE(QFile::link(outside.file("options.txt"), path("DORI2.OPT")));
    };
    auto untouched = [&] {
        EXPECT_EQ(dir.read("DORI1.ADJ"), "portfolio 1's trail");
        EXPECT_EQ(outside.read("options.txt"), "not the program's");
    };
    auto removeName = [this] {
        PortfolioList list(app);
        list.load();
        list.nameEdited(2, "");
    };
    lay();
    const QStringList steps = IoSteps::recorded(removeName);
    ASSERT_EQ(steps.count("remove"), 3);
    untouched();
    for (const char* name : {"DORI2.EQY", "DORI2.ADJ", "DORI2.OPT"})
        EXPECT_FALSE(QFileInfo(path(name)).isSymLink() || has(name)) << name;
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        lay();
        ASSERT_TRUE(diesAt("", n, removeName));
        EXPECT_NE(files::recoverCommit(app.settings.DataPath, {}).outcome, files::CommitRecovery::Outcome::Failed);
        untouched();
        const bool kept = has("DORI2.EQY");
        EXPECT_EQ(readRegister()[1].PortName.trimmed(), kept ? "Two" : "");
        EXPECT_EQ(QFileInfo(path("DORI2.ADJ")).symLinkTarget(), kept ? path("DORI1.ADJ") : QString());
        EXPECT_EQ(QFileInfo(path("DORI2.OPT")).symLinkTarget(), kept ? outside.file("options.txt") : QString());
        // No work file left behind; beside the files, only the record, which knows the trades held
        // exactly while they stand.
        EXPECT_EQ(QDir(dir.path()).entryList({".*"}, QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{files::LeftEmptyRecordName});
        EXPECT_EQ(dir.read(files::LeftEmptyRecordName).contains("held DORI2.EQY\n"), kept);
    }
}


// DORI1.EQY and Bank1.b1 kept as the user's links into a synced folder not yet mounted: SELECT
// said nothing and the portfolio's files read as empty. The selection names the folder and the
// portfolio's links into it (not another portfolio's) before anything reads them; Cancel leaves
// the selection as it was, Go On selects without a word more, and the folder is asked about
// again only once it was back and went away again. Back without the files yet, they are asked
// about as files still to come.
TEST_F(Register, ASelectionNamesTheFolderThePortfoliosLinksLeadIntoBeforeReadingThem)
{
    TestFolder root;
    const QString sync = root.path() + "/Sync/vemo";
    writeRegister({{1, "Synced"}, {2, "Other"}});
    for (const char* name : {"DORI1.EQY", "Bank1.b1", "DORI2.EQY"})
        ASSERT_TRUE(QFile::link(sync + "/" + name, path(name)));
    PortfolioList list(app);
    list.load();
    list.highlight(1);
    prompter.clear();
    prompter.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(list.select());
    ASSERT_EQ(prompter.shown.size(), 1);
    const PromptRecord asked = prompter.shown[0];
    EXPECT_EQ(asked.buttons, MsgButtons::RetryGoOnCancel);
    EXPECT_EQ(asked.title, "Select Portfolio");
    EXPECT_EQ(vemo::testing::WholeText(asked), "This folder cannot be reached: " + sync + " (where the links " + path("Bank1.b1") + ", "
                              + path("DORI1.EQY")
                              + " lead), so the files behind them cannot be read now.\nChoose Retry once it is back (a "
                                "synced folder mounted, a stick plugged in, a share connected); Go On to go on without "
                                "them: each report and list that would read one names it as left out, and nothing is "
                                "saved there; or Cancel to leave the selection as it was.");
    EXPECT_EQ(app.pf.PFName, "");
    EXPECT_EQ(lastPF(), "unknown");
    EXPECT_TRUE(QFileInfo(path("DORI1.EQY")).isSymLink());

    prompter.clear();
    prompter.answers = {MsgAnswer::GoOn};
    ASSERT_TRUE(list.select());
    EXPECT_EQ(prompter.shown.size(), 1);  // the question only: its reads are not told again
    EXPECT_EQ(app.pf.PFName, "Synced");
    EXPECT_EQ(app.foldersGoneOnWithout, QStringList{sync});
    prompter.clear();
    ASSERT_TRUE(list.select());
    EXPECT_TRUE(prompter.shown.isEmpty());

    // Mounted, holding the user's other files but not yet these (a sync not finished): still to
    // come, asked about, and whether they are new (Enter: No, nothing made).
    ASSERT_TRUE(QDir().mkpath(sync));
    root.write("Sync/vemo/notes.txt", "the user's");
    prompter.answers = {MsgAnswer::GoOn, MsgAnswer::No};
    ASSERT_TRUE(list.select());
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_TRUE(prompter.shown[0].text.startsWith("This folder is there but does not hold the files yet: "))
        << prompter.shown[0].text.toStdString();
    EXPECT_EQ(prompter.shown[1].buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(QDir(sync).entryList(QDir::Files), QStringList{"notes.txt"});
    prompter.clear();
    root.write("Sync/vemo/DORI1.EQY", "");  // synced
    root.write("Sync/vemo/Bank1.b1", "");
    ASSERT_TRUE(list.select());
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_TRUE(app.foldersGoneOnWithout.isEmpty());
    ASSERT_TRUE(root.removeMade(sync));  // and away again
    prompter.answers = {MsgAnswer::GoOn};
    ASSERT_TRUE(list.select());
    EXPECT_EQ(prompter.shown.size(), 1);
}

// JUV.ini kept as the user's link into a synced folder that is there without it yet (a sync not
// finished): the list and the selection read it as a file never made (no headings, no portfolio
// selected last) and wrote LastPF through the link, which the real file then arrived over; and
// once the user had answered No to whether it is new, nothing asked again until the next start.
// It is named wherever it is read, nothing is written through the link, a selection is refused
// with the way forward, and each later selection asks again whether it is new (No the default).
TEST_F(Register, JuvIniStillToComeIsNamedNeverWrittenAndTheNextSelectionAsksAgainWhetherItIsNew)
{
    TestFolder root;
    const QString sync = root.path() + "/Sync/vemo";
    ASSERT_TRUE(QDir().mkpath(sync));
    root.write("Sync/vemo/notes.txt", "the user's");
    writeRegister({{1, "Synced"}});
    ASSERT_TRUE(QFile::link(sync + "/JUV.ini", path("JUV.ini")));
    const QString unread = "The settings file " + path("JUV.ini") + " could not be read (it is behind a link into " + sync
        + ", a folder that is there but does not hold the file yet; it is read once the file is there, or once you say it "
          "is new when the program asks, at a start, or at the next selection of a portfolio)";
    PortfolioList list(app);
    list.load();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, unread + ": the portfolio selected last is not known, and it may not be the one highlighted.");

    list.highlight(1);
    const QString notSelected = unread + ": portfolio 1 is not selected.";
    prompter.clear();
    prompter.answers = {MsgAnswer::GoOn, MsgAnswer::No};
    EXPECT_FALSE(list.select());
    ASSERT_EQ(prompter.shown.size(), 3);
    EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::RetryGoOnCancel);
    EXPECT_EQ(prompter.shown[1].buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(prompter.shown[2].text, notSelected);
    // The next selection asks only whether it is new: Enter (No) leaves all as it was.
    prompter.clear();
    prompter.answers = {MsgAnswer::No};
    EXPECT_FALSE(list.select());
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_TRUE(prompter.shown[0].text.startsWith("Is " + sync + "/JUV.ini a new file, never made")) << prompter.shown[0].text.toStdString();
    EXPECT_EQ(prompter.shown[1].text, notSelected);
    EXPECT_EQ(app.pf.PFName, "");
    EXPECT_EQ(QDir(sync).entryList(QDir::Files), QStringList{"notes.txt"});
    EXPECT_TRUE(QFileInfo(path("JUV.ini")).isSymLink());

    // The sync finishes: selected on what the file holds, LastPF added to it through the link.
    root.write("Sync/vemo/JUV.ini", "[Portfolio]\r\nLastPF=5\r\n[DORI1]\r\nDiv0=Franking,1\r\nExtended=1\r\n");
    prompter.clear();
    ASSERT_TRUE(list.select());
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(app.pf.PFName, "Synced");
    EXPECT_EQ(app.pf.ExtDivHeads[0].heading, "Franking");
    EXPECT_EQ(app.pf.ExtDivOn, 1);
    EXPECT_EQ(root.read("Sync/vemo/JUV.ini"), "[Portfolio]\r\nLastPF=1\r\n[DORI1]\r\nDiv0=Franking,1\r\nExtended=1\r\n");
    EXPECT_TRUE(QFileInfo(path("JUV.ini")).isSymLink());

    // Taken away again, and this time new by the user's word at the selection after a No.
    ASSERT_TRUE(QFile::remove(sync + "/JUV.ini"));
    app.foldersGoneOnWithout.clear();
    prompter.clear();
    prompter.answers = {MsgAnswer::GoOn, MsgAnswer::No};
    EXPECT_FALSE(list.select());
    prompter.clear();
    prompter.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(list.select());
    EXPECT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(root.read("Sync/vemo/JUV.ini"), "[Portfolio]\nLastPF=1\n");
    EXPECT_EQ(app.pf.ExtDivHeads[0].heading, "unnamed");
}
