// Commands that change a portfolio, gone on without the synced folder that one of its files is
// the user's link into: each names the file it cannot read and leaves that portfolio as it was
// (a command over several goes on with the others), never reads it as an empty or missing file,
// and never says done for work it did not do; with the folder back, every file is as it was or
// the change whole.
#include "support/QStringPrint.h"
#include "entry/EarlierDeposits.h"
#include "portfolio/AsxCodeList.h"
#include "portfolio/Duplicate.h"
#include "portfolio/PortfolioList.h"
#include "portfolio/Records.h"
#include "reflists/BankLedger.h"
#include "utilities/CodeChange.h"
#include "yearend/ClearEndOfYear.h"
#include "core/FileHelpers.h"
#include "core/WindowNames.h"
#include "support/BankFixtures.h"
#include "support/RecordFixtures.h"
#include "support/SelectedPortfolio.h"
#include "support/SettingsEnv.h"
#include "support/ShownWhole.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace vemo;
using vemo::testing::WholeMessages;

namespace {

// 10,000 placed in TD1 from bank account 1 on 15/01/2004 the way an earlier version posted it
// (as money into the bank), answered as posted to account 1 and not yet turned.
DepRecord answeredPlacement()
{
    DepRecord r = DepRecord::cleared();
    r.Code = QStringLiteral("TD1");
    r.TranDate = QStringLiteral("20040115");
    r.TranType = QStringLiteral("C");
    r.DepAmount = Money::fromInt(10000);
    SetDepositPosting(r, DepositPosting::EarlierWay, 1);
    return r;
}

// The program folder under prog/: portfolio 3 "Growth" with BHP bought and sold, three BHP
// dividends, the placement above and the ledger of bank account 1 (20,000 paid in, the
// placement's 10,000 in), its own or, `shared`, of the one list every portfolio shares;
// portfolio 4 "Income" with BHP bought; the code list and a price list of BHP. `away`, one of
// those files, is kept as the user's link into Sync/vemo, a synced folder that is not mounted
// (renamed away), as the user went on without at the start.
struct SyncedPortfolio {
    SettingsEnv env;
    QString root, data, sync, away, ledger;

    SyncedPortfolio(const QString& awayName, bool shared) : away(awayName), ledger(shared ? "Bank1.Dat" : "Bank3.b1")
    {
        root = env.dir.path() + "/prog/";
        env.settleApp(root);
        data = root + "pfdata/";
        sync = env.dir.path() + "/Sync/vemo";
        std::vector<PFHeadRecord> reg(99);
        for (const auto& [n, name] : {std::pair{3, "Growth"}, std::pair{4, "Income"}}) {
            reg[size_t(n - 1)].PortName = QString::fromLatin1(name);
            reg[size_t(n - 1)].EqyFileName = portfolioFileName(n, "EQY");
            reg[size_t(n - 1)].DivFileName = portfolioFileName(n, "DIV");
        }
        using namespace vemo::testing;
        writeRecords(data + "PFHEAD.JUV", reg);
        writeRecords(data + "DORI3.EQY", std::vector<EqyRecord>{eqyRow("BHP", "20030801", "B", 1000, 0, 10000),
                                                                eqyRow("BHP", "20031001", "B", 500, 500, 6000, 0, 0, 2),
                                                                eqyRow("BHP", "20040301", "S", 1000, 0, 12000, 0, 0, 1, "20030801")});
        writeRecords(data + "DORI3.DIV", std::vector<DivRecord>{dividend("BHP", "20030915", 100, 0), dividend("BHP", "20040315", 120, 0),
                                                                dividend("BHP", "20040601", 60, 0)});
        writeRecords(data + "DORI3.DEP", std::vector<DepRecord>{answeredPlacement()});
        std::vector<BankListRecord> banks(1);
        banks[0] = slot("1", "Cheque", "C");
        writeRecords(data + (shared ? "BankList.Dat" : "DORI3.BNK"), banks);
        writeRecords(data + ledger, std::vector<BankTxRecord>{posting("20030701", "Pay", 0, 20000),
                                                                  posting("20040115", "TD1 Deposit  ", 0, 10000)});
        writeRecords(data + "DORI4.EQY", std::vector<EqyRecord>{eqyRow("BHP", "20030801", "B", 200, 200, 2000)});
        writeRecords(data + "DORI4.DIV", std::vector<DivRecord>{});
        writeRecords(data + AsxCodesFile, std::vector<AsxRecord>{asx("BHP", "BHP Billiton")});
        env.dir.write("prog/pfvals/30JUN04.mv", "BHP,12.50\r\n");
        env.app.settings.BankON = true;
        env.app.settings.LimitBanks = shared;
        // The turnings the deletion and Duplicate run where one list serves every portfolio.
        env.shell.procedure = [this](const QString& name) {
            if (name == Win::TurnRemovedDeposits)
                TurnRemovedPortfolioDeposits(env.app);
            else if (name == Win::TurnSourceDeposits)
                TurnSourceDepositsBeforeCopy(env.app);
            return true;
        };
        vemo::testing::selectPortfolio(env.app, 3, "Growth");
        if (away.isEmpty())
            return;
        EXPECT_TRUE(QDir().mkpath(sync));
        EXPECT_TRUE(QFile::rename(data + away, sync + "/" + away));
        EXPECT_TRUE(QFile::link(sync + "/" + away, data + away));
        unplug();
    }
    void unplug() const { EXPECT_TRUE(QDir().rename(sync, sync + "-unplugged")); }
    void plugIn() const
    {
        if (!away.isEmpty())
            EXPECT_TRUE(QDir().rename(sync + "-unplugged", sync));
    }
    // Every file of the data, price and synced folders by name, as the program reads it (through
    // a link, which is told as one), work files and journals among them.
    std::map<QString, QByteArray> files() const
    {
        std::map<QString, QByteArray> out;
        for (const QString& folder : {data, root + "pfvals/", env.dir.path() + "/Sync"}) {
            QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QFile f(path);
                const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(cannot be read)");
                out[QDir(env.dir.path()).relativeFilePath(path)] = (QFileInfo(path).isSymLink() ? "(link) " : "") + bytes;
            }
        }
        return out;
    }
    Money bank1() const { return LedgerBalance(vemo::testing::readRecords<BankTxRecord>(data + ledger)); }
    QString link() const { return data + away; }
};

// What a command does with the synced folder away, and what it leaves.
enum class Leaves { AsItWas, AsWithTheFolder, PortfolioAsItWas };

struct Command {
    const char* name;
    std::function<void(SyncedPortfolio&)> run;
};

const Command codeChange{"the code change", [](SyncedPortfolio& f) { MakeChanges(f.env.app, "BHP", "BHPX"); }};

const Command clearance{"the clearance", [](SyncedPortfolio& f) {
                            // No to turning the earlier placement (the deposits and banks left out),
                            // Yes to the equities, cleared to 30 June 2004.
                            f.env.prompter.answers = {MsgAnswer::No, MsgAnswer::Yes};
                            ClearEndOfYear(f.env.app, [](App& a, const std::optional<OfferedPeriod>&) {
                                a.report.RangeFrom = QStringLiteral("20030701");
                                a.report.RangeTo = QStringLiteral("20040630");
                            });
                        }};

const Command duplicate{"Duplicate", [](SyncedPortfolio& f) { DuplicatePortfolio(f.env.app, QStringLiteral(" 5")); }};

const Command deletion{"the deletion", [](SyncedPortfolio& f) {
                           PortfolioList list(f.env.app);
                           list.load();
                           list.nameEdited(3, QString());
                       }};

const Command selection{"the selection's question", [](SyncedPortfolio& f) { OfferToTurnEarlierDepositPostings(f.env.app); }};

QString codeChanged(const QString& files)
{
    return "FILES CHECKED AND CHANGES MADE\n\nFiles changed:\n" + files;
}

} // namespace

// With DORI3.DIV away the code change changed DORI3.EQY and said "FILES CHECKED AND CHANGES MADE",
// the dividends under the old code for good; the clearance cleared the sales and said "Trading 3
// Dividend 0", the dividends left (with DORI3.EQY away, the other way round); Duplicate made a copy
// without dividends and said "Portfolio Duplicated"; the selection took bank account 1's ledger
// away for an account closed and kept the placement as posted to no bank. Each command, with each
// file away and with none, then the folder back.
TEST(LeftOutCommands, EachCommandNamesWhatItCannotReadAndLeavesThePortfolioAsItWas)
{
    struct Case {
        const Command& command;
        bool shared;  // one bank list serves every portfolio
        const char* away;
        Leaves leaves;
        // The messages as the user reads them whole (%1 the data folder, %2 the synced folder, %3
        // the file away); none given: as with the folder there.
        std::optional<QStringList> told;
    };
    const QString notDuplicated = "The portfolio was not duplicated: %1%3 cannot be read now, behind a link into %2, a "
                                  "folder that cannot be reached.\nNo file has been changed; once the folder is back, "
                                  "duplicate it again.";
    const QString notCleared = "END OF FINANCIAL YEAR CLEARANCE for Growth not done: %1%3 cannot be read now, behind a "
                               "link into %2, a folder that cannot be reached.\nNothing of the portfolio has been "
                               "changed; once the folder is back, run the clearance again.";
    const QString codeLeft = "The code has been changed, but not in every portfolio.\nGrowth (portfolio 3) is left as it "
                             "was: %1%3 cannot be read now, behind a link into %2, a folder that cannot be reached. Once "
                             "the folder is back, change the code again.\n\nFiles changed:\nDORI4.EQY\nASXCodes.lst\n30JUN04.mv";
    // 1,000 bought and sold, the sale; the three dividends of the year.
    const QString clearedSummary = "Portfolio Clearance for Growth completed\r\nTransactions Removed :-\r\n\tTrading\t "
                                   "2\r\n\tDividend\t 3\r\n\tOption\t 0\r\n\tDeposit\t 0\r\n\tProperty\t 0\r\n\tBank "
                                   "Accounts\t 0\r\n";
    const QString deleteList = "Delete \nDATA/DORI3.EQY\nDATA/DORI3.DIV\nDATA/DORI3.PRO\nDATA/DORI3.DEP\nDATA/DORI3.OPT\nDATA/DORI3.ADJ";
    const QString notDeleted = "The data files of portfolio 3 were not deleted.\n%1%3 cannot be read now, behind a link "
                               "into %2, a folder that cannot be reached. Nothing is written from what was read without "
                               "it.\nNo file has been changed.";
    const Case cases[] = {
        {codeChange, false, "", Leaves::AsWithTheFolder, QStringList{codeChanged("DORI3.EQY\nDORI3.DIV\nDORI4.EQY\nASXCodes.lst\n30JUN04.mv")}},
        {codeChange, false, "DORI3.DIV", Leaves::PortfolioAsItWas, QStringList{codeLeft}},
        {codeChange, false, "DORI3.EQY", Leaves::PortfolioAsItWas, QStringList{codeLeft}},
        {codeChange, false, "Bank3.b1", Leaves::AsWithTheFolder, {}},
        {clearance, false, "", Leaves::AsWithTheFolder, QStringList{clearedSummary}},
        {clearance, false, "DORI3.DIV", Leaves::AsItWas, QStringList{notCleared}},
        {clearance, false, "DORI3.EQY", Leaves::AsItWas, QStringList{notCleared}},
        {clearance, false, "Bank3.b1", Leaves::AsItWas, QStringList{notCleared}},
        {duplicate, false, "", Leaves::AsWithTheFolder, QStringList{"Portfolio Duplicated"}},
        {duplicate, false, "DORI3.DIV", Leaves::AsItWas, QStringList{notDuplicated}},
        {duplicate, false, "DORI3.EQY", Leaves::AsItWas, QStringList{notDuplicated}},
        {duplicate, false, "Bank3.b1", Leaves::AsItWas, QStringList{notDuplicated}},
        // A removal removes a name: the link goes, the user's file it names stays.
        {deletion, false, "", Leaves::AsWithTheFolder, {}},
        {deletion, false, "DORI3.DIV", Leaves::AsWithTheFolder, {}},
        {deletion, false, "Bank3.b1", Leaves::AsWithTheFolder, {}},
        {selection, false, "", Leaves::AsWithTheFolder, {}},
        {selection, false, "DORI3.DIV", Leaves::AsWithTheFolder, {}},
        // Nothing asked, nothing kept: asked again once the ledger can be read.
        {selection, false, "Bank3.b1", Leaves::AsItWas, QStringList{}},
        // One bank list for every portfolio: its ledger is read by the turning the deletion and
        // Duplicate run, and is no closed account either.
        {clearance, true, "", Leaves::AsWithTheFolder, QStringList{clearedSummary}},
        {clearance, true, "Bank1.Dat", Leaves::AsItWas, QStringList{notCleared}},
        {duplicate, true, "", Leaves::AsWithTheFolder, QStringList{"Portfolio Duplicated"}},
        {duplicate, true, "Bank1.Dat", Leaves::AsItWas, QStringList{notDuplicated}},
        {deletion, true, "", Leaves::AsWithTheFolder, {}},
        {deletion, true, "Bank1.Dat", Leaves::AsItWas, QStringList{"You have removed the Portfolio Name.\nDo you want to DELETE the data files for this portfolio ?\n\nWARNING - Selecting YES will erase this portfolio's data files", deleteList, notDeleted}},
        {selection, true, "", Leaves::AsWithTheFolder, {}},
        {selection, true, "Bank1.Dat", Leaves::AsItWas, QStringList{}},
    };
    // What each command leaves with every file there, and what it says then (the data folder
    // written as "DATA/").
    std::map<QString, std::map<QString, QByteArray>> withTheFolder;  // by command
    std::map<QString, QStringList> toldWithTheFolder;
    // The data and price folders' files, each link's content as the file it names.
    auto programFiles = [](const std::map<QString, QByteArray>& all) {
        std::map<QString, QByteArray> out;
        for (const auto& [name, bytes] : all)
            if (name.startsWith("prog/") && !name.endsWith("/.vemo-folder.mark"))  // each folder's own
                out[name] = bytes.startsWith("(link) ") ? bytes.mid(7) : bytes;
        return out;
    };
    for (const Case& c : cases) {
        const QString away = QString::fromLatin1(c.away);
        const QString key = QLatin1String(c.command.name) + (c.shared ? " on a shared list" : "");
        SCOPED_TRACE(QStringLiteral("%1, %2 away").arg(key, away).toStdString());
        SyncedPortfolio f(away, c.shared);
        f.plugIn();
        const auto before = f.files();
        if (!away.isEmpty())
            f.unplug();
        c.command.run(f);
        QStringList told = WholeMessages(f.env.prompter);
        f.plugIn();
        const auto after = f.files();
        told.replaceInStrings(f.data, "DATA/");
        if (away.isEmpty()) {
            withTheFolder[key] = programFiles(after);
            toldWithTheFolder[key] = told;
            // Its closing message.
            if (c.told)
                EXPECT_EQ(told.value(told.size() - 1).toStdString(), c.told->value(0).toStdString());
            continue;
        }
        QStringList expected;
        for (const QString& t : c.told.value_or(toldWithTheFolder[key]))
            expected << (t.contains("%1") ? t.arg(QStringLiteral("DATA/"), f.sync, away) : t);
        EXPECT_EQ(told.join("\n---\n").toStdString(), expected.join("\n---\n").toStdString());
        // The user's file in the synced folder is never written, nor anything made beside it.
        EXPECT_EQ(after.at("Sync/vemo/" + away), before.at("Sync/vemo/" + away));
        EXPECT_EQ(QDir(f.sync).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{away});
        switch (c.leaves) {
        case Leaves::AsItWas:
            EXPECT_EQ(after, before);
            break;
        case Leaves::AsWithTheFolder:
            EXPECT_EQ(programFiles(after), withTheFolder[key]);
            break;
        case Leaves::PortfolioAsItWas:
            for (const auto& [name, bytes] : programFiles(after))
                EXPECT_EQ(bytes, (name.startsWith("prog/pfdata/DORI3.") ? programFiles(before) : withTheFolder[key]).at(name))
                    << name.toStdString();
            break;
        }
        // Asked again at a later selection once the ledger can be read: turned, bank 1 holds what
        // was paid in less the placement (20,000 - 10,000), never the 30,000 of a bank that lost
        // its posting's turning for good.
        if (&c.command == &selection) {
            f.env.app.hand.EarlierDepositsTold.clear();
            f.env.prompter.clear();
            OfferToTurnEarlierDepositPostings(f.env.app);
            EXPECT_EQ(f.bank1(), Money::fromInt(10000));
        }
    }
}
