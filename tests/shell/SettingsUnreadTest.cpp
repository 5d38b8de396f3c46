// A settings file or register that stands but whose read fails (a failing disk: the bytes before
// the bad block, then the error) was read as one without the key: the portfolio selected, the
// headings, the stop percentage, the folders shown, the password, the bank account of the last
// entry all took their defaults in silence, and some were written back. Each command now names
// the file with the system's reason, writes nothing from or over it, and does not go on as
// though it held the defaults.
#include "entry/EntryChecks.h"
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
