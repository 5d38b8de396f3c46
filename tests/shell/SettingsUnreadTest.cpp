// A settings file or register that stands but whose read fails (a failing disk: the bytes before
// the bad block, then the error) was read as one without the key: the portfolio selected, the
// headings, the stop percentage, the folders shown, the password, the bank account of the last
// entry all took their defaults in silence, and some were written back. Each command now names
// the file with the system's reason, writes nothing from or over it, and does not go on as
// though it held the defaults.
#include "entry/EntryChecks.h"
#include "adjust/IndexList.h"
#include "adjust/IndexNumbers.h"
#include "marketvalues/PriceLists.h"
#include "marketvalues/PriceUpdate.h"
#include "marketvalues/StaticValues.h"
#include "portfolio/AsxCodeList.h"
#include "portfolio/DivHeadings.h"
#include "reflists/Brokers.h"
#include "reflists/IndClasses.h"
#include "reflists/MasterList.h"
#include "reflists/ReportGroups.h"
#include "reflists/SrnList.h"
#include "portfolio/PortfolioList.h"
#include "portfolio/Records.h"
#include "portfolio/StopLoss.h"
#include "portfolio/ui/PortfolioWindows.h"
#include "reflists/BankList.h"
#include "shell/PFPathWindow.h"
#include "shell/Password.h"
#include "core/SettingsStore.h"
#include "core/SettingsUnread.h"
#include "core/Sheet.h"
#include "core/WindowNames.h"
#include "widgets/WindowRegistry.h"
#include "support/TempDir.h"
#include "support/ReadCuts.h"
#include "support/RecordFixtures.h"
#include "support/SelectedPortfolio.h"
#include "support/SettingsEnv.h"
#include "support/TempDir.h"
#include <QFileInfo>
#include <QLineEdit>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using namespace vemo;

namespace {

struct SettingsUnread : ::testing::Test {
    SettingsEnv env;
    QString root, data;

    SettingsUnread()
    {
        root = env.dir.path() + "/prog/";
        env.settleApp(root);
        data = root + "pfdata/";
        std::vector<PFHeadRecord> reg(3);
        reg[1].PortName = QStringLiteral("Two");
        reg[2].PortName = QStringLiteral("Three");
        reg[2].StopPct = -10;
        vemo::testing::writeRecords(data + "PFHEAD.JUV", reg);
        write(data + "JUV.ini", "[Portfolio]\r\nLastPF=3\r\nLastBank=2\r\n[DORI3]\r\nDiv0=Franking, 1\r\nExtended= 1\r\n");
        vemo::testing::selectPortfolio(env.app, 2, QStringLiteral("Two"));
        env.app.pf.StopLossPct = 7;
        env.app.settings.LimitBanks = true;
        EXPECT_FALSE(SaveSetting(LastBankAccountKey, QStringLiteral("2")));
    }
    static void write(const QString& path, const QByteArray& bytes) { ASSERT_TRUE(writeFileAt(path, bytes)) << path.toStdString(); }
    static QByteArray bytes(const QString& path) { return fileAt(path, "(none)"); }
};

} // namespace

TEST_F(SettingsUnread, AFileThatCannotBeReadIsNamedAndNoCommandGoesOnWithItsDefaults)
{
    const QString eio = QString::fromLocal8Bit(std::strerror(EIO));
    const QString juv = data + "JUV.ini";
    const QString reg = data + "PFHEAD.JUV";
    const QString store = SettingsStoreName();
    App& app = env.app;
    WindowRegistry registry;
    registerPortfolioWindows(registry);
    const struct {
        const char* what;
        QString file;  // its reads fail from its 10th byte on
        std::function<void()> run;
        QString told, title;
    } cases[] = {
        {"SELECT reads the headings", juv,
         [&] {
             EXPECT_FALSE(MakePortfolioCurrent(app, 3, "Three", 0));
             EXPECT_EQ(app.pf.PFNum, " 2");  // the portfolio selected before stays, whole
             EXPECT_EQ(app.pf.StopLossPct, 7);
             EXPECT_EQ(app.pf.ExtDivHeads[0].heading, "unnamed");
         },
         "The settings file " + juv + " could not be read (" + eio + "): portfolio 3 is not selected.", "Select Portfolio"},
        {"SELECT reads the stop percentage", reg,
         [&] {
             EXPECT_FALSE(MakePortfolioCurrent(app, 3, "Three", 0));
             EXPECT_EQ(app.pf.PFNum, " 2");
             EXPECT_EQ(app.pf.StopLossPct, 7);  // neither the caller's 0 nor a default
         },
         "The portfolio register " + reg + " could not be read (" + eio + "): portfolio 3 is not selected.", "Select Portfolio"},
        {"the list highlights the portfolio selected last", juv,
         [&] {
             PortfolioList list(app);
             list.load();
         },
         "The settings file " + juv + " could not be read (" + eio
             + "): the portfolio selected last is not known, and it may not be the one highlighted.",
         "Portfolio List"},
        {"the bank list highlights the account used last", juv,
         [&] {
             Sheet grid;
             BankAccountList(app, grid).load();
         },
         "The settings file " + juv + " could not be read (" + eio
             + "): the bank account used last is not known, and it may not be the one highlighted.",
         "Bank List"},
        {"the stop-loss window shows the stored percentage", reg,
         [&] { EXPECT_EQ(registry.create(Win::SpLoss, app, nullptr), nullptr); },
         "The portfolio register " + reg + " could not be read (" + eio + "): the stop percentage stored is not known.",
         "Set Stop Loss/Gain Indicator"},
        {"its SAVE rewrites the register record", reg,
         [&] {
             EXPECT_FALSE(SaveStopLoss(app, "5"));
             EXPECT_EQ(app.pf.StopLossPct, 7);
         },
         "The portfolio register " + reg + " could not be read (" + eio + "): the stop percentage is not saved.",
         "Set Stop Loss/Gain Indicator"},
        {"the folder locations show the stored folders", env.vemoIni(),
         [&] {
             PFPathWindow w(app);
             EXPECT_EQ(w.Text1[1]->text(), data);  // in use, not the default under ~/vemowin/
             EXPECT_EQ(app.settings.DataPath, data);
         },
         "The settings file " + env.vemoIni() + " could not be read (" + eio + "): the folders shown are those in use.",
         "Folder Locations"},
        {"a new password is stored without the current one", env.vemoIni(),
         [&] {
             EXPECT_EQ(ChangePassword(env.prompter, {}, "tiger", "tiger", HashCost::Minimum()), PasswordChange::StayOpen);
         },
         "The settings file " + env.vemoIni() + " could not be read (" + eio + "): the password is not changed.",
         "Password"},
        {"an entry proposes the account of the last entry", store,
         [&] { EXPECT_EQ(RememberedBankAccountTold(app, "Data Entry"), ""); },
         "The settings file " + store + " could not be read (" + eio
             + "): the bank account of the last entry is not known, and BANK A/C is left empty.",
         "Data Entry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env.prompter.clear();
        const QByteArray before = bytes(c.file);
        const QByteArray juvBefore = bytes(juv);
        {
            const vemo::testing::ReadCut cut(QFileInfo(c.file).fileName().toLocal8Bit().constData(), 10);
            c.run();
        }
        ASSERT_EQ(env.prompter.messages(), QStringList{c.told});
        EXPECT_EQ(env.prompter.lastMessage()->title, c.title);
        EXPECT_EQ(bytes(c.file), before);  // nothing written from it or over it
        EXPECT_EQ(bytes(juv), juvBefore);  // nor the last portfolio or account taken as chosen
    }

    // What only shapes how a window looks falls back to its default, told once a run.
    env.prompter.clear();
    {
        const vemo::testing::ReadCut cut(QFileInfo(store).fileName().toLocal8Bit().constData(), 10);
        EXPECT_EQ(LookSetting(app, "AAHeight", "6645"), "6645");
        EXPECT_EQ(LookSetting(app, "BankList", "0"), "0");
    }
    EXPECT_EQ(env.prompter.messages(), QStringList{"The settings file " + store + " could not be read (" + eio
                                                   + "): windows and printouts keep their usual layout until it can be read."});
}

// Each settings or list file the program reads from its folders, kept as the user's link into a
// synced folder that was away, or there without the file yet: read as one never made (defaults,
// an empty list, "no master list"), and some made anew through the link. Each reader names it as
// not read, nothing is made or written through the link, and the file, once it arrives, is read.
TEST_F(SettingsUnread, EachSettingsOrListFileBehindALinkThatCannotReachItIsNamedAndReadOnceItArrives)
{
    const QString sys = root, values = root + "pfvals/", win = env.winDir();
    ASSERT_TRUE(QFile::remove(data + "JUV.ini"));
    struct Kind {
        const char* name;
        QString folder;
        std::function<FileError()> read;
        QByteArray arrives;
    };
    const Kind kinds[] = {
        {"JUV.ini", data, [&] { std::array<ExtDivHead, 7> h; int ext = 0; return ReadDivHeadings(data, 3, h, ext); },
         "[DORI3]\r\nDiv0=Franking,1\r\n"},
        {"Tervane.Ini", win, [&] { FileError e; (void)TervaneFolderSet(win, &e); return e; }, "[Terpaths]\r\nChtData=/c/\r\n"},
        {"brokers.dat", sys, [&] { std::vector<BrokerDetails> b; return ReadBrokers(sys, b); }, ""},
        {"IndClass.dat", sys, [&] { QStringList l; return ReadIndClassLines(sys, l); }, ""},
        {"RepGroup.dat", sys, [&] { std::vector<GroupRow> g; return ReadReportGroups(sys, g); }, ""},
        {"VemoName.Mas", sys, [&] { FileError e; (void)MasterList::exists(sys, &e); return e; }, ""},
        {"Indexnos.dat", sys, [&] { IndexTable t; return ReadIndexTable(indexFilePath(sys), t); }, ""},
        {"Indexnos.dat", sys, [&] { Sheet s; return LoadIndexList(sys, s); }, ""},
        {"StaticMV.dat", data, [&] { Sheet s; return LoadStaticValues(data, s); }, ""},
        {"HIN3.dat", data, [&] { HinRows r; int n = 0; return ReadHinFile(data + "HIN3.dat", r, n); }, ""},
        {"DORI3.SRN", data, [&] { std::vector<SrnRow> r; qint64 n = 0; return LoadSrnList(data + "DORI3.SRN", r, n); }, ""},
        {"ASXCodes.lst", data, [&] { std::vector<AsxRecord> r; return ReadAsxCodeList(data, r, true); }, ""},
        {"30JUN04.mv", values, [&] { std::vector<PriceLine> l; return ReadPriceLines(values + "30JUN04.mv", l); }, ""},
    };
    for (const Kind& k : kinds)
        for (const bool folderThere : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (folderThere ? ", folder there without it" : ", folder away"));
            TestFolder synced;
            const QString sync = synced.file("Sync");
            if (folderThere) {
                ASSERT_TRUE(QDir().mkpath(sync));
                synced.write("Sync/notes.txt", "the user's");
            }
            const QString link = k.folder + k.name;
            ASSERT_TRUE(QFile::link(sync + "/" + k.name, link));
            const FileError e = k.read();
            EXPECT_EQ(e.number, FileErr::LeftOut);
            EXPECT_EQ(QDir::cleanPath(e.path), QDir::cleanPath(link));
            EXPECT_TRUE(e.description.startsWith(link + " cannot be read now, behind a link into " + sync + ", "))
                << e.description.toStdString();
            // The charting product's own settings the program never makes: never asked whether new.
            const bool asked = QString(k.name) != "Tervane.Ini";
            EXPECT_TRUE(e.description.contains(!folderThere ? "Once the folder is back, it is read"
                                               : asked      ? "or once you say it is new"
                                                            : "Once the file is there, it is read;"))
                << e.description.toStdString();
            EXPECT_EQ(QDir(sync).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                      folderThere ? QStringList{"notes.txt"} : QStringList{});
            EXPECT_TRUE(QFileInfo(link).isSymLink());

            ASSERT_TRUE(QDir().mkpath(sync));
            synced.write(QStringLiteral("Sync/") + k.name, k.arrives);  // the sync finished
            EXPECT_TRUE(k.read().ok());
            if (QString(k.name) == "JUV.ini") {  // what it holds, not the defaults
                std::array<ExtDivHead, 7> h;
                int ext = 0;
                EXPECT_TRUE(ReadDivHeadings(data, 3, h, ext).ok());
                EXPECT_EQ(h[0].heading, "Franking");
            }
            ASSERT_TRUE(QFile::remove(link));
        }
}
