// Commands that change a portfolio, gone on without the synced folder that one of its files is
// the user's link into: each names the file it cannot read and leaves that portfolio as it was
// (a command over several goes on with the others), never reads it as an empty or missing file,
// and never says done for work it did not do; with the folder back, every file is as it was or
// the change whole.
#include "core/EntriesLetGo.h"
#include "support/ProgramStart.h"
#include "support/QStringPrint.h"
#include "entry/EarlierDeposits.h"
#include "portfolio/AsxCodeList.h"
#include "portfolio/Duplicate.h"
#include "portfolio/PortfolioList.h"
#include "portfolio/Records.h"
#include "portfolio/Sorts.h"
#include "reflists/BankLedger.h"
#include "entry/BankPostings.h"
#include "core/CommitJournal.h"
#include "reports/PositionReportKeys.h"
#include "reports/Valuation.h"
#include "portfolio/RecordFile.h"
#include "adjust/Adjustments.h"
#include "adjust/IndexNumbers.h"
#include "adjust/Recalc.h"
#include "entry/EntrySave.h"
#include "entry/SaleMarkOff.h"
#include "options/OpenContracts.h"
#include "utilities/Combine.h"
#include "adjust/ui/IndexUpWindow.h"
#include "adjust/ui/AdjListWindow.h"
#include "marketvalues/PriceListSheet.h"
#include "reflists/BankList.h"
#include <QListWidget>
#include "portfolio/VersionCheck.h"
#include "utilities/CodeChange.h"
#include "portfolio/PendingCodeChanges.h"
#include "support/Losses.h"
#include "utilities/ui/CodeChgWindow.h"
#include "utilities/ui/UtilityWindows.h"
#include "entry/ui/EntryWindows.h"
#include "portfolio/ui/PFSelWindow.h"
#include "portfolio/ui/PortfolioWindows.h"
#include "shell/LogoWindow.h"
#include "shell/MainWindow.h"
#include "shell/MenuCommands.h"
#include "shell/ShellWindows.h"
#include "shell/SingleInstance.h"
#include "widgets/WindowRegistry.h"
#include "utilities/PortfolioSearch.h"
#include "core/LeftOutRows.h"
#include "core/Sheet.h"
#include "yearend/ClearEndOfYear.h"
#include "core/FileHelpers.h"
#include "core/WindowNames.h"
#include "support/BankFixtures.h"
#include "support/RecordFixtures.h"
#include "support/SelectedPortfolio.h"
#include "support/SettingsEnv.h"
#include "support/ShownWhole.h"
#include "support/Timeless.h"
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>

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
// (renamed away), as the user went on without at the start; or, `folderStays`, that is there,
// holding another file, but not yet that one (a sync not finished).
struct SyncedPortfolio {
    SettingsEnv env;
    QString root, data, sync, away, ledger;
    bool folderStays = false;

    SyncedPortfolio(const QString& awayName, bool shared, bool stays = false)
        : away(awayName), ledger(shared ? "Bank1.Dat" : "Bank3.b1"), folderStays(stays)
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
        writeRecords(data + "DORI3.OPT", std::vector<OptRecord>{});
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
        startLooksAt(data);  // as the program's start knows the folder
        if (away.isEmpty())
            return;
        EXPECT_TRUE(QDir().mkpath(sync));
        EXPECT_TRUE(QFile::rename(data + away, sync + "/" + away));
        EXPECT_TRUE(QFile::link(sync + "/" + away, data + away));
        if (folderStays)
            env.dir.write("Sync/vemo/desktop.ini", "");
        unplug();
    }
    QString later() const { return env.dir.path() + "/later-" + away; }
    void unplug() const
    {
        if (folderStays)
            EXPECT_TRUE(QFile::rename(sync + "/" + away, later()));
        else
            EXPECT_TRUE(QDir().rename(sync, sync + "-unplugged"));
    }
    void plugIn() const
    {
        if (away.isEmpty())
            return;
        if (folderStays)
            EXPECT_TRUE(QFile::rename(later(), sync + "/" + away));
        else
            EXPECT_TRUE(QDir().rename(sync + "-unplugged", sync));
    }
    // What a message says of the file left out in the words of the folder away, in those of
    // this shape.
    QString shaped(QString text) const
    {
        if (!folderStays)
            return text;
        // The way forward a file still to come leaves: the file there, or the user's word that it
        // is new, which the selection of its portfolio (of any, for a file of every portfolio) asks.
        // A portfolio's own: its record files, holder numbers, the ledgers of its own bank list.
        const QRegularExpressionMatch own = QRegularExpression("^(?:DORI|HIN)(\\d+)\\.|^Bank(\\d+)\\.b\\d", QRegularExpression::CaseInsensitiveOption).match(away);
        const QString way = "nce the file is there, or once you say it is new when the program asks (at a start, or at the next "
                            "selection of " + (own.hasMatch() ? "portfolio " + own.captured(1) + own.captured(2) : QString("a portfolio")) + ")";
        text.replace(", a folder that cannot be reached", ", a folder that is there but does not hold the file yet")
            .replace("once the folder is back", "o" + way)
            .replace("Once the folder is back", "O" + way);
        return text;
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
// StillToBeMade: every file as with the folder there but the one away, kept with the change
// still to be made in it, which is made once the folder is back.
enum class Leaves { AsItWas, AsWithTheFolder, StillToBeMade };

struct Command {
    const char* name;
    std::function<void(SyncedPortfolio&)> run;
};

// The valuation at the price list of 30 June 2004, as its window builds it.
void buildValuation(App& app, Sheet& s)
{
    PositionReport r{app, s};
    r.MVFile = QStringLiteral("30JUN04.mv");
    r.RepDate = QStringLiteral("30/6/04");
    r.PriceDateYmd = QStringLiteral("20040630");
    app.report.RepKey = QStringLiteral("Value");
    app.report.UseCurrent = true;  // balances are today's
    const PositionReportKey* k = FindPositionReportKey(QStringLiteral("Value"));
    r.RepKey = k->key;
    SetUpPositionGrid(r, *k, HeadingsFor(*k, r.RepDate, app.settings.TaxDednPct, false));
    r.caption = PositionCaption(*k, r.RepDate);
    ShowValue(r);
}

// An entry saved as its window saves it: `type` of `code` for `amount` (a withdrawal below 0),
// on 1/7/04, paid from or into bank account 1; what the save came to.
SaveOutcome saveEntry(SyncedPortfolio& f, const char* type, const char* code, const char* amount)
{
    TranBuffer& b = f.env.app.tran;
    b = TranBuffer{};
    b.TrType = QString::fromLatin1(type);
    if (b.TrType == "B") {
        b.TrUnits = Money::fromInt(1000);
        b.TrPrice = 1.25;
        b.TrTotal = ValMoney(QString::fromLatin1(amount));
    } else {
        b.DpAmount = ValMoney(QString::fromLatin1(amount));
    }
    f.env.app.hand.EntryOpen = true;
    EntryForm form;
    form.codeBox = QString::fromLatin1(code);
    form.dateBox = QStringLiteral("1/7/04");
    form.bankBox = QStringLiteral("1");
    form.bankBoxShown = true;
    return SaveEntry(f.env.app, form).outcome;
}

// The valuation as its window builds and marks it, what its reads leave out gathered.
void valuationAsShown(App& app, Sheet& s)
{
    GridBuildReads reads;
    buildValuation(app, s);
    std::vector<files::LinkAway> kept;
    (void)reads.finish(s, kept);
}

// What a grid says it left out: its mark rows and its notes, in order.
QStringList marksAndNotes(const Sheet& s)
{
    QStringList out;
    for (int r = 1; r <= s.maxRow(); ++r)
        if (s.isMarkRow(r) || s.isNoteRow(r))
            out << s.textRC(r, 1);
    return out;
}

// The texts of the valuation's "Portfolio Value" row, and whether a mark row stands under it.
QString portfolioValue(const Sheet& s)
{
    for (int r = 1; r <= s.maxRow(); ++r)
        if (s.textRC(r, 2) == "Portfolio Value") {
            QStringList cells;
            for (int c = 3; c <= s.maxCol(); ++c)
                cells << s.textRC(r, c);
            return cells.join('|') + (s.isMarkRow(r + 1) ? " (marked)" : "");
        }
    return {};
}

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

// With DORI3.DIV away the code change changes every other file, the code list and the price lists,
// and keeps the change for the dividends, named, never leaving them or the portfolio under a code the
// lists no longer know; the clearance and Duplicate name the file away (DORI3.DIV, DORI3.EQY or the
// bank ledger) and leave the portfolio as it was, never clearing or copying one half of it; the
// selection neither takes bank account 1's ledger for an account closed nor keeps the placement as
// posted to no bank. Each command, with each file away and with none, then the folder back.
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
    const QString codeLeft = "The code has been changed, but not yet in every file.\n%1%3 cannot be read now, behind a link into "
                             "%2, a folder that cannot be reached.\nThe program changes it once the folder is back, at the first "
                             "start, selection or command that finds it there.\n\nFiles changed:\nDORI3.%4\nDORI4.EQY\nASXCodes."
                             "lst\n30JUN04.mv";
    // 1,000 bought and sold, the sale; the three dividends of the year.
    const QString clearedSummary = "Portfolio Clearance for Growth completed\r\nTransactions Removed :-\r\n\tTrading\t "
                                   "2\r\n\tDividend\t 3\r\n\tOption\t 0\r\n\tDeposit\t 0\r\n\tProperty\t 0\r\n\tBank "
                                   "Accounts\t 0\r\n";
    const QString deleteList = "Delete \nDATA/DORI3.EQY\nDATA/DORI3.DIV\nDATA/DORI3.PRO\nDATA/DORI3.DEP\nDATA/DORI3.OPT\nDATA/DORI3.ADJ";
    const QString notDeleted = "The data files of portfolio 3 were not deleted, nor the portfolio list saved.\n%1%3 cannot be read now, behind a link "
                               "into %2, a folder that cannot be reached. Nothing is written from what was read without "
                               "it. Once the folder is back, do this again.\nNo file has been changed.";
    const Case cases[] = {
        {codeChange, false, "", Leaves::AsWithTheFolder, QStringList{codeChanged("DORI3.EQY\nDORI3.DIV\nDORI4.EQY\nASXCodes.lst\n30JUN04.mv")}},
        {codeChange, false, "DORI3.DIV", Leaves::StillToBeMade, QStringList{QString(codeLeft).replace("%4", "EQY")}},
        {codeChange, false, "DORI3.EQY", Leaves::StillToBeMade, QStringList{QString(codeLeft).replace("%4", "DIV")}},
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
        // The ledger is read by the turning, once the copy is confirmed.
        {duplicate, true, "Bank1.Dat", Leaves::AsItWas, QStringList{"Growth  ( 3) \nMake duplicate copy in portfolio  5\n\nIs this correct ?", notDuplicated}},
        {deletion, true, "", Leaves::AsWithTheFolder, {}},
        {deletion, true, "Bank1.Dat", Leaves::AsItWas, QStringList{"You have removed the Portfolio Name.\nDo you want to DELETE the data files for this portfolio ?\n\nWARNING - Selecting YES will erase this portfolio's data files", deleteList, notDeleted}},
        {selection, true, "", Leaves::AsWithTheFolder, {}},
        {selection, true, "Bank1.Dat", Leaves::AsItWas, QStringList{}},
    };
    // What each command leaves with every file there, and what it says then (the data folder
    // written as "DATA/").
    std::map<QString, std::map<QString, QByteArray>> withTheFolder;  // by command
    std::map<QString, QStringList> toldWithTheFolder;
    // The data and price folders' files, each link's content as the file it names. What the program
    // took out of a file is kept beside it only where it did so: a file away kept nothing.
    auto programFiles = [](const std::map<QString, QByteArray>& all) {
        std::map<QString, QByteArray> out;
        for (const auto& [name, bytes] : all)
            if (name.startsWith("prog/") && !name.endsWith("/.vemo-folder.mark")  // each folder's own
                && !name.contains("/" + files::LetGoFolder + "/"))
                out[name] = timeless(name, bytes.startsWith("(link) ") ? bytes.mid(7) : bytes);
        return out;
    };
    // The synced folder away, then there without the file (a sync not finished).
    for (const bool folderStays : {false, true})
    for (const Case& c : cases) {
        const QString away = QString::fromLatin1(c.away);
        if (folderStays && away.isEmpty())
            continue;
        const QString key = QLatin1String(c.command.name) + (c.shared ? " on a shared list" : "");
        SCOPED_TRACE(QStringLiteral("%1, %2 away%3").arg(key, away, folderStays ? ", the folder there" : "").toStdString());
        SyncedPortfolio f(away, c.shared, folderStays);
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
            expected << f.shaped(t.contains("%1") ? t.arg(QStringLiteral("DATA/"), f.sync, away) : t);
        EXPECT_EQ(told.join("\n---\n").toStdString(), expected.join("\n---\n").toStdString());
        // The user's file in the synced folder is never written, nor anything made beside it.
        EXPECT_EQ(after.at("Sync/vemo/" + away), before.at("Sync/vemo/" + away));
        QStringList inSync = QDir(f.sync).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        inSync.removeAll("desktop.ini");
        EXPECT_EQ(inSync, QStringList{away});
        switch (c.leaves) {
        case Leaves::AsItWas:
            EXPECT_EQ(after, before);
            break;
        case Leaves::AsWithTheFolder:
            EXPECT_EQ(programFiles(after), withTheFolder[key]);
            break;
        case Leaves::StillToBeMade: {
            auto expected = withTheFolder[key];
            const QString file = "prog/pfdata/" + away;
            expected[file] = programFiles(before).at(file);
            expected["prog/pfdata/" + PendingCodeChangesFile] = (away + ",BHP,BHPX\r\n").toLatin1();
            EXPECT_EQ(programFiles(after), expected);
            // Once the folder is back, the first look made the change there too.
            const PendingCodeChangesMade made = MakePendingCodeChanges(f.data);
            EXPECT_FALSE(made.error);
            EXPECT_EQ(made.made.size(), 1u);
            EXPECT_EQ(programFiles(f.files()), withTheFolder[key]);
            break;
        }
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

namespace {

// Ninety-nine portfolios "P1" to "P99", each with BHP bought in 1998 in an equity file an earlier
// layout wrote and a BHP dividend; P42's equity file and P77's dividends kept as the user's
// links into Sync/vemo, a synced folder that is not mounted.
struct EveryPortfolio {
    SettingsEnv env;
    QString root, data, sync;
    static constexpr int Away[] = {42, 77};

    EveryPortfolio()
    {
        root = env.dir.path() + "/prog/";
        env.settleApp(root);
        data = root + "pfdata/";
        sync = env.dir.path() + "/Sync/vemo";
        using namespace vemo::testing;
        std::vector<PFHeadRecord> reg(99);
        for (int n = 1; n <= 99; ++n) {
            reg[size_t(n - 1)].PortName = QStringLiteral("P%1").arg(n);
            reg[size_t(n - 1)].EqyFileName = portfolioFileName(n, "EQY");
            reg[size_t(n - 1)].DivFileName = portfolioFileName(n, "DIV");
            EqyRecord buy = eqyRow("BHP", "19980801", "B", 100, 100, 1000);
            buy.VerMark = QStringLiteral(" ");
            writeRecords(data + portfolioFileName(n, "EQY"), std::vector<EqyRecord>{buy});
            writeRecords(data + portfolioFileName(n, "DIV"), std::vector<DivRecord>{dividend("BHP", "20040315", 10, 0)});
        }
        writeRecords(data + "PFHEAD.JUV", reg);
        writeRecords(data + AsxCodesFile, std::vector<AsxRecord>{asx("BHP", "BHP Billiton")});
        IndexRecord bought;
        bought.QtrEnding = QStringLiteral("30/9/98");
        bought.IndexValue = 121.3f;  // ABS CPI, September quarter 1998
        writeRecords(root + "Indexnos.dat", std::vector<IndexRecord>{bought});
        EXPECT_TRUE(QDir().mkpath(sync));
        for (const QString& name : awayFiles()) {
            EXPECT_TRUE(QFile::rename(data + name, sync + "/" + name));
            EXPECT_TRUE(QFile::link(sync + "/" + name, data + name));
        }
        EXPECT_TRUE(QDir().rename(sync, sync + "-unplugged"));
        vemo::testing::selectPortfolio(env.app, 1, "P1");
    }
    static QStringList awayFiles() { return {"DORI42.EQY", "DORI77.DIV"}; }
    void plugIn() const { EXPECT_TRUE(QDir().rename(sync + "-unplugged", sync)); }
    // Each portfolio's two files, through the links once the folder is back.
    std::map<QString, QByteArray> files() const
    {
        std::map<QString, QByteArray> out;
        for (int n = 1; n <= 99; ++n)
            for (const char* ext : {"EQY", "DIV"}) {
                QFile f(data + portfolioFileName(n, ext));
                out[portfolioFileName(n, ext)] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            }
        return out;
    }
};

} // namespace

// Commands over every portfolio read a file behind a link into a folder that is away as empty:
// the code change, the index numbers added to every portfolio's transactions and the check of
// every portfolio said they had done all, and the search said P42 held no BHP. Each goes on
// with the others, leaves each portfolio it cannot read whole as it was, names it in its one
// message, and says done for no more than it did; a file it does not read is no reason to
// leave a portfolio out.
TEST(LeftOutCommands, ACommandOverEveryPortfolioGoesOnWithTheOthersAndNamesThoseLeft)
{
    // SYNC the synced folder, DATA/ the data folder, AGAIN what to do once the folder is back.
    const QString both = "2 portfolios are left as they were, as files of theirs cannot be read now, behind links into "
                         "a folder that cannot be reached (SYNC): P42 (portfolio 42), P77 (portfolio 77). Once the folder "
                         "is back, AGAIN.";
    const QString p42 = "P42 (portfolio 42) is left as it was: DATA/DORI42.EQY cannot be read now, behind a link into SYNC, "
                        "a folder that cannot be reached. Once the folder is back, AGAIN.";
    struct Case {
        const char* command;
        std::function<void(EveryPortfolio&)> run;
        QString told;
        QList<int> left;   // the portfolios left as they were
        bool changes;      // the others' files are changed
        QStringList kept;  // the files left as they were, their change still to be made
    } cases[] = {
        {"the code change", [](EveryPortfolio& f) { MakeChanges(f.env.app, "BHP", "BHPX"); },
         "The code has been changed, but not yet in every file.\n2 files cannot be read now, behind links into a folder "
         "that cannot be reached (SYNC): DATA/DORI42.EQY, DATA/DORI77.DIV.\nThe program changes them once the folder is "
         "back, at the first start, selection or command that finds them there.",
         {}, true, {"DORI42.EQY", "DORI77.DIV"}},
        {"the index numbers of every portfolio",
         [](EveryPortfolio& f) {
             IndexUp w(f.env.app);
             ASSERT_TRUE(w.Option2->isChecked());
             w.Command1_Click();
         },
         "Files Updated, but not every portfolio's.\n" + QString(p42).replace("AGAIN", "add the index numbers again"), {42}, true},
        {"the check of every portfolio", [](EveryPortfolio& f) { CheckPortfolioFiles(f.env.app); },
         QString(both).replace("AGAIN", "check the portfolios again"), {42, 77}, true},
        {"the search of every portfolio",
         [](EveryPortfolio& f) {
             Sheet s;
             SetUpSearchSheet(s, 1000);
             RunSearch(f.env.app, "BHP", s);
             // P42 neither listed nor counted, the total marked; P77's dividends are not read.
             EXPECT_EQ(s.textRC(41, 2), "P41");
             EXPECT_EQ(s.textRC(42, 2), "P43");
             EXPECT_EQ(s.textRC(100, 2), "Overall Total");
             EXPECT_EQ(s.textRC(100, 4), " 9800");  // 98 portfolios of 100
             EXPECT_EQ(s.textRC(101, 1), "1 file left out of the total above");
         },
         "Left out, as it cannot be read now: DATA/DORI42.EQY, behind a link into SYNC, a folder that cannot be reached.\n"
         "What it holds is neither shown nor counted here; once the folder is back, open this again.",
         {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EveryPortfolio f;
        c.run(f);
        const QStringList told = WholeMessages(f.env.prompter);
        ASSERT_FALSE(told.isEmpty());
        const QString expected = QString(c.told).replace("SYNC", f.sync).replace("DATA/", f.data);
        EXPECT_TRUE(told.last().startsWith(expected)) << told.last().toStdString() << "\n---\n" << expected.toStdString();
        f.plugIn();
        EveryPortfolio untouched;
        untouched.plugIn();
        const auto now = f.files(), before = untouched.files();
        for (int n = 1; n <= 99; ++n)
            for (const char* ext : {"EQY", "DIV"}) {
                const QString name = portfolioFileName(n, ext);
                // Neither file of a portfolio left changes; each of the others as the command does.
                if (c.left.contains(n) || !c.changes || c.kept.contains(name))
                    EXPECT_EQ(now.at(name), before.at(name)) << name.toStdString();
                else if (QLatin1String(ext) == "EQY")
                    EXPECT_NE(now.at(name), before.at(name)) << name.toStdString();
            }
        // The folder back, the change still to be made is made: every file holds the new code.
        if (!c.kept.isEmpty()) {
            EXPECT_EQ(MakePendingCodeChanges(f.data).made.size(), 2u);
            const auto made = f.files();
            for (const auto& [name, bytes] : made)
                EXPECT_NE(bytes, before.at(name)) << name.toStdString();
        }
    }
}

// As the user meets it: a start that goes on without the synced folder, the portfolio
// selected in its list (nothing told again, the earlier placement not asked about while its
// ledger is away), and the code change through the Tools menu and its window: the dividends file
// named, the rest changed, so that the valuation names and prices the holding and counts it in the
// portfolio value, never a holding under a code the code list and the price list no longer know
// (no name, "no price", out of the value). A start another day is told what is still to be made;
// with the folder back, the first command of the menus makes it, every file as the change made at
// once leaves it, and the next selection asks about the placement.
TEST(LeftOutCommands, AsTheUserMeetsItThroughTheStartTheListAndTheMenus)
{
    // The control: the change made with every file there.
    std::map<QString, QByteArray> atOnce;
    {
        SyncedPortfolio control(QString(), false);
        MakeChanges(control.env.app, "BHP", "BHPX");
        for (const auto& [name, bytes] : control.files())
            if (name.startsWith("prog/") && !name.endsWith("/.vemo-folder.mark") && !name.endsWith("/.vemo-left-empty"))
                atOnce[name] = timeless(name, bytes);
    }
    SyncedPortfolio f("DORI3.DIV", false);
    ASSERT_TRUE(QFile::rename(f.data + "Bank3.b1", f.sync + "-unplugged/Bank3.b1"));
    ASSERT_TRUE(QFile::link(f.sync + "/Bank3.b1", f.data + "Bank3.b1"));
    WindowRegistry registry;
    registerShellWindows(registry);
    registerPortfolioWindows(registry);
    registerEntryWindows(registry);
    registerUtilityWindows(registry);
    App& app = f.env.app;
    app.shell = nullptr;
    app.pf = CurrentPortfolio{};
    std::unique_ptr<Main> main;
    std::optional<SingleInstance> single;
    const QString before = QDir::currentPath();
    // A start that goes on without the folder, as the user answers; what it told.
    auto start = [&] {
        app.foldersGoneOnWithout.clear();
        f.env.prompter.clear();
        f.env.prompter.answers = {MsgAnswer::GoOn};
        vemo::testing::startProgram(app, registry, main, single, before);
        return WholeMessages(f.env.prompter);
    };
    auto select = [&] {
        main->openWindow(Win::PFSel);
        auto* list = qobject_cast<PFSel*>(main->loadedWindow(Win::PFSel));
        ASSERT_NE(list, nullptr);
        list->list().highlight(3);
        list->Command1_Click();
        ASSERT_EQ(app.pf.PFName, "Growth");
    };
    start();
    ASSERT_NE(main, nullptr);
    app.settings.BankON = true;
    select();
    // The start's question alone: the selection neither names the folder again nor asks about
    // the placement whose ledger it cannot read.
    ASSERT_EQ(f.env.prompter.shown.size(), 1) << WholeMessages(f.env.prompter).join("\n---\n").toStdString();
    EXPECT_EQ(f.env.prompter.shown[0].buttons, MsgButtons::RetryGoOnCancel);

    auto menu = [&](const char* item) {
        f.env.prompter.clear();
        MenuCommands commands(app, registry, *main);
        commands.run(QLatin1String(item));
        return WholeMessages(f.env.prompter);
    };
    auto changeCode = [&] {
        menu("mnuASXChgd");
        auto* w = qobject_cast<CodeChg*>(main->loadedWindow(Win::CodeChg));
        EXPECT_NE(w, nullptr);
        if (!w)
            return QStringList{};
        w->Text1->setText("BHP");
        w->Text2->setText("BHPX");
        w->Command1->click();  // OK to "Change BHP to BHPX"
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return WholeMessages(f.env.prompter);
    };
    const QString stillToBeMade = f.data + "DORI3.DIV cannot be read now, behind a link into " + f.sync
                                  + ", a folder that cannot be reached.\nThe program changes it once the folder is back, at "
                                    "the first start, selection or command that finds it there.";
    QStringList told = changeCode();
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[1], "The code has been changed, but not yet in every file.\n" + stillToBeMade
                           + "\n\nFiles changed:\nDORI3.EQY\nDORI4.EQY\nASXCodes.lst\n30JUN04.mv");
    for (const EqyRecord& e : vemo::testing::readRecords<EqyRecord>(f.data + "DORI3.EQY"))
        EXPECT_EQ(e.Code.trimmed(), "BHPX");

    // The valuation: the 500 still held named, priced (500 x 12.50 = 6,250.00) and in the
    // portfolio value (6,250.00 + the placement's 10,000.00), not left out of it as unpriced.
    Sheet value;
    buildValuation(app, value);
    int held = 0, total = 0;
    for (int r = 1; r <= value.maxRow(); ++r) {
        if (value.textRC(r, 1) == "BHPX")
            held = r;
        if (value.textRC(r, 1) == "Total" && value.textRC(r, 2) == "Portfolio Value")
            total = r;
    }
    ASSERT_GT(held, 0);
    ASSERT_GT(total, 0);
    EXPECT_EQ(value.textRC(held, 2), "BHP Billiton");
    EXPECT_EQ(value.textRC(held, 8), "6250.00");
    EXPECT_EQ(value.textRC(total, 8), "16250.00");

    // Another day: the start tells what is still to be made, the folder still away.
    told = start();
    ASSERT_EQ(told.size(), 2) << told.join("\n---\n").toStdString();
    EXPECT_EQ(told[1], "The change of the code BHP to BHPX is still to be made: " + stillToBeMade);
    select();
    EXPECT_EQ(f.env.prompter.shown.size(), 2);  // nothing more

    // The folder back: the first command makes the change there, and says so; the change made
    // again finds nothing more to change.
    f.plugIn();
    told = changeCode();
    ASSERT_EQ(told.size(), 3) << told.join("\n---\n").toStdString();
    EXPECT_EQ(told[0], "The change of the code BHP to BHPX has now been made in DORI3.DIV too: the file can be read again.");
    EXPECT_EQ(told[2], "FILES CHECKED AND CHANGES MADE\n\nNo file held the code BHP");
    // Every file as the change made at once left it (the ledger left as it was, with no posting),
    // besides what the start and the selection keep (the lock, the portfolio last selected, in a
    // JUV.ini the fixture does not hold, which the folder's record notes as found missing).
    QStringList differ;
    std::map<QString, QByteArray> now;
    for (const auto& [name, bytes] : f.files())
        if (name.startsWith("prog/") && !name.endsWith("/.vemo-folder.mark") && !name.endsWith("/vemo.lock")
            && !name.endsWith("/JUV.ini") && !name.endsWith("/.vemo-left-empty"))
            now[name] = timeless(name, bytes.startsWith("(link) ") ? bytes.mid(7) : bytes);
    for (const auto& [name, bytes] : now)
        if (!atOnce.count(name) || atOnce.at(name) != bytes)
            differ << name;
    for (const auto& [name, bytes] : atOnce)
        if (!now.count(name))
            differ << name;
    EXPECT_EQ(differ, QStringList());

    // Selected again in a later run: the placement is asked about, and turned.
    f.env.prompter.clear();
    app.hand.EarlierDepositsTold.clear();
    app.hand.EarlierDepositsClean.clear();
    select();
    EXPECT_TRUE(WholeMessages(f.env.prompter).join("\n").contains("TD1 placed 10,000.00 on 15/01/2004, bank account 1"))
        << WholeMessages(f.env.prompter).join("\n---\n").toStdString();
    EXPECT_EQ(f.bank1(), Money::fromInt(10000));
    main.reset();
}

// A command of one portfolio read a file behind a link into a folder that is away as empty and
// wrote from it: a purchase and a withdrawal posted without their ledger, an adjustment, a
// combination without the dividends, a sale marked off against no parcels, an expiry of no
// contracts, a sort of nothing, an as-at copy of nothing that the report then read as the portfolio. Each names
// the file and changes nothing, or (the as-at copy) leaves the file for the report, which names it.
TEST(LeftOutCommands, EveryCommandThatWouldReadAFileLeftOutNamesItAndChangesNothing)
{
    auto entry = [](SyncedPortfolio& f, const char* type, const char* code, const char* amount) {
        EXPECT_EQ(saveEntry(f, type, code, amount), SaveOutcome::NotWritten);
    };
    auto error = [](SyncedPortfolio& f, const FileError& e) {
        EXPECT_EQ(e.number, FileErr::LeftOut);
        f.env.prompter.message(e.description, {}, MsgButtons::Ok, MsgIcon::None);
    };
    struct Case {
        const char* command;
        const char* away;
        std::function<void(SyncedPortfolio&)> run;
        const char* toldFirst;  // what the message says before the file, where it says more
    } cases[] = {
        {"a purchase saved with its posting", "Bank3.b1", [&](SyncedPortfolio& f) { entry(f, "B", "BHP", "1250"); }, ""},
        {"a purchase saved with its posting", "DORI3.EQY", [&](SyncedPortfolio& f) { entry(f, "B", "BHP", "1250"); }, ""},
        {"a withdrawal", "Bank3.b1", [&](SyncedPortfolio& f) { entry(f, "C", "TD1", "-1000"); }, ""},
        {"an adjustment", "DORI3.EQY",
         [&](SyncedPortfolio& f) {
             AdjustmentTerms t;
             t.code = QStringLiteral("BHP");
             t.date = QStringLiteral("1/7/04");
             AdjustOutcome outcome = AdjustOutcome::Empty;
             error(f, ApplyAdjustment(f.data + "DORI3.EQY", f.data + "DORI3.ADJ", t, {}, outcome));
         },
         ""},
        {"portfolios 3 and 4 combined into 5, made for them", "DORI3.DIV",
         [](SyncedPortfolio& f) { EXPECT_FALSE(CombineAsSelected(f.env.app, {3, 4}, 5)); },
         "The portfolios were not combined: "},
        {"a sale's parcels listed", "DORI3.EQY",
         [&](SyncedPortfolio& f) {
             std::vector<SaleParcel> parcels;
             error(f, ListBuys(f.env.app, "BHP", "20040701", parcels));
         },
         ""},
        {"the deposits sorted after an entry", "DORI3.DEP",
         [](SyncedPortfolio& f) { EXPECT_EQ(SortDeposits(f.env.app).number, FileErr::LeftOut); }, "Deposits not sorted: "},
        {"the open contracts an expiry closes", "DORI3.OPT",
         [&](SyncedPortfolio& f) {
             std::vector<OpenContract> open;
             error(f, ListAllOpen(f.env.app, "BHP", open));
         },
         ""},
    };
    for (const bool folderStays : {false, true})
    for (const Case& c : cases) {
        const QString away = QString::fromLatin1(c.away);
        SCOPED_TRACE(QStringLiteral("%1, %2 away%3").arg(QLatin1String(c.command), away, folderStays ? ", the folder there" : "").toStdString());
        SyncedPortfolio f(away, false, folderStays);
        f.plugIn();
        std::vector<PFHeadRecord> reg = vemo::testing::readRecords<PFHeadRecord>(f.data + "PFHEAD.JUV");
        reg[4].PortName = QStringLiteral("Together");
        vemo::testing::writeRecords(f.data + "PFHEAD.JUV", reg);
        const auto before = f.files();
        f.unplug();
        c.run(f);
        const QStringList told = WholeMessages(f.env.prompter);
        ASSERT_FALSE(told.isEmpty());
        EXPECT_TRUE(told.last().startsWith(f.shaped(QLatin1String(c.toldFirst) + f.link() + " cannot be read now, behind a link into "
                                                    + f.sync + ", a folder that cannot be reached.")))
            << told.join("\n---\n").toStdString();
        f.plugIn();
        EXPECT_EQ(f.files(), before);
    }

    // The as-at copies of a report: none of a file left out, which the report reads itself and
    // names; the others made.
    SyncedPortfolio f("DORI3.DIV", false);
    f.env.app.report.RepKey = QStringLiteral("CStatus");
    ASSERT_TRUE(RecalcPortfolio(f.env.app, "20040101"));
    EXPECT_EQ(ReportSourceFile(f.env.app, AsAtStep::Equities), f.data + TempEqyName);
    EXPECT_EQ(ReportSourceFile(f.env.app, AsAtStep::Dividends), f.link());
    EXPECT_FALSE(QFileInfo::exists(f.data + TempDivName));
}

// The user's synced folder there without the ledger of bank account 1, or without the deposits
// file (a sync not finished, a file kept on another computer), was taken for one never made: the
// valuation left it out unmarked, and a withdrawal or a placement made a file of its one record in
// the synced folder, which the real file then arrived over, the money posted lost (or the
// placement lost, its posting kept). The valuation marks it as not read, naming the folder as
// there without it; each entry names it and writes nothing anywhere; once the file arrives every
// figure is whole and the entry is saved with it.
TEST(LeftOutCommands, AFileStillToComeInASyncedFolderThatIsThereIsNeverTakenForNoneNorWrittenThrough)
{
    for (const char* name : {"Bank3.b1", "DORI3.DEP"}) {
        const QString away = QString::fromLatin1(name);
        SCOPED_TRACE(name);
        SyncedPortfolio f(away, false);
        f.plugIn();
        f.env.dir.write("Sync/vemo/desktop.ini", "");  // the folder holds other files
        Sheet whole;
        valuationAsShown(f.env.app, whole);
        ASSERT_TRUE(marksAndNotes(whole).isEmpty());
        const auto before = f.files();
        const QString later = f.env.dir.path() + "/later/" + away;
        ASSERT_TRUE(QDir().mkpath(f.env.dir.path() + "/later"));
        ASSERT_TRUE(QFile::rename(f.sync + "/" + away, later));

        Sheet s;
        valuationAsShown(f.env.app, s);
        const QStringList named{f.link(), "Folder that is there but does not hold the file yet:", f.sync};
        EXPECT_EQ(marksAndNotes(s).mid(marksAndNotes(s).size() - 3), named);
        EXPECT_TRUE(portfolioValue(s).endsWith(" (marked)")) << portfolioValue(s).toStdString();

        const QString told = f.link() + " cannot be read now, behind a link into " + f.sync
            + ", a folder that is there but does not hold the file yet.";
        for (const char* amount : {"-1000", "5000"}) {  // a withdrawal, a placement
            f.env.prompter.clear();
            EXPECT_EQ(saveEntry(f, "C", "TD1", amount), SaveOutcome::NotWritten);
            const QStringList shown = WholeMessages(f.env.prompter);
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_TRUE(shown.last().startsWith(told)) << shown.join("\n---\n").toStdString();
            EXPECT_EQ(QDir(f.sync).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"desktop.ini"});
        }

        // The file arrives: nothing was written meanwhile, every figure is whole, and the entry
        // is saved with it.
        ASSERT_TRUE(QFile::rename(later, f.sync + "/" + away));
        EXPECT_EQ(f.files(), before);
        s.clear();
        valuationAsShown(f.env.app, s);
        EXPECT_TRUE(marksAndNotes(s).isEmpty());
        EXPECT_EQ(portfolioValue(s), portfolioValue(whole));
        const qint64 size = QFileInfo(f.link()).size();
        EXPECT_EQ(saveEntry(f, "C", "TD1", "-1000"), SaveOutcome::Saved);
        EXPECT_GT(QFileInfo(f.link()).size(), size);
        EXPECT_TRUE(QFileInfo(f.link()).isSymLink());
    }
}

// A deposits file or a bank ledger that could not be looked at (a link that leads round in a
// circle: the look fails), or a folder in its place, was taken for one that is not there: the
// selection's question passed the deposit entries over, a ledger read as a closed account, a
// bank posting wrote its lines alone over the ledger, a record count read no records. Each names
// the file with the system's reason and changes nothing, and a save after it does not write over
// it either.
TEST(LeftOutCommands, AFileThatCannotBeLookedAtIsNamedNeverTakenForNone)
{
    const Command posting{"a bank posting", [](SyncedPortfolio& f) {
                              files::StagedFiles staged(f.env.app.settings.DataPath);
                              FileError e = StageBankPostings(f.env.app, 1, QStringLiteral("20040701"),
                                                              {{QStringLiteral("Paid in"), Money(), Money::fromInt(5)}}, staged);
                              if (!e)
                                  e = staged.commit();
                              if (e)
                                  f.env.prompter.message(e.description, QStringLiteral("Bank"), MsgButtons::Ok, MsgIcon::Exclamation);
                          }};
    const Command count{"a record count", [](SyncedPortfolio& f) {
                            qint64 n = -1;
                            if (const FileError e = RawRecordFile(f.data + f.away, DivRecord::Length).count(n))
                                f.env.prompter.message(e.description, QStringLiteral("Count"), MsgButtons::Ok, MsgIcon::Exclamation);
                            EXPECT_EQ(n, 0);
                        }};
    const Command valuation{"the valuation", [](SyncedPortfolio& f) {
                                Sheet s;
                                buildValuation(f.env.app, s);
                            }};
    struct Case {
        const Command& command;
        const char* file;
    };
    const Case cases[] = {
        {selection, "DORI3.DEP"}, {selection, "Bank3.b1"}, {posting, "Bank3.b1"},
        {valuation, "Bank3.b1"},  {count, "DORI3.DIV"},
    };
    for (const Case& c : cases)
        for (const bool folder : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, %2 %3").arg(QLatin1String(c.command.name), QLatin1String(c.file),
                                                        folder ? "a folder" : "a look that fails")
                             .toStdString());
            SyncedPortfolio f(QString(), false);
            f.away = QString::fromLatin1(c.file);  // the file in question, not a link away
            const QString path = f.data + f.away;
            ASSERT_TRUE(QFile::remove(path));
            if (folder)
                ASSERT_TRUE(QDir().mkpath(path));
            else
                ASSERT_TRUE(QFile::link(f.away, path));
            const auto before = f.files();
            c.command.run(f);
            const QString told = WholeMessages(f.env.prompter).join('\n');
            EXPECT_TRUE(told.contains(path + (folder ? "" : ": Too many levels of symbolic links"))) << told.toStdString();
            EXPECT_EQ(f.files(), before);
            // Done again (the question at the next selection, the posting saved again): nothing
            // is written over it.
            f.env.prompter.clear();
            c.command.run(f);
            EXPECT_EQ(f.files(), before);
            EXPECT_EQ(QFileInfo(path).isDir(), folder);
            EXPECT_EQ(QFileInfo(path).isSymLink(), !folder);
        }
}

// A list whose file is behind a link into a folder that is away was shown as one holding
// nothing ("There are no adjustments for this portfolio", a price list "not found", a bank
// accounts list made empty through the link): each names the file, and its save writes
// nothing over it.
TEST(LeftOutCommands, AListThatCannotReadItsFileNamesItAndNeverSavesOverIt)
{
    struct Case {
        const char* list;
        const char* file;  // in the data folder, else in the price folder
        bool prices;
        std::function<void(SyncedPortfolio&)> run;
        const char* says;  // what the list shows in place of its lines, where it shows one
    } cases[] = {
        {"the bank accounts list", "DORI3.BNK", false,
         [](SyncedPortfolio& f) {
             Sheet grid;
             BankAccountList list(f.env.app, grid);
             list.load();
             EXPECT_FALSE(list.save());
         },
         nullptr},
        {"a price list opened", "30JUN04.mv", true,
         [](SyncedPortfolio& f) {
             Sheet grid;
             const FileError e = LoadPriceList(f.root + "pfvals/30JUN04.mv", grid);
             EXPECT_EQ(e.number, FileErr::LeftOut);
             ShowFileError(f.env.prompter, e);
         },
         nullptr},
        {"the adjustments list", "DORI3.ADJ", false,
         [](SyncedPortfolio& f) {
             AdjList list(f.env.app);
             ASSERT_EQ(list.List1->count(), 1);
             EXPECT_EQ(list.List1->item(0)->text(), "Adjustment data in file DORI3.ADJ not read");
             EXPECT_FALSE(list.alsv_Click());
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        SyncedPortfolio f(QString(), false);
        const QString link = (c.prices ? f.root + "pfvals/" : f.data) + c.file;
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(f.sync + "/" + c.file, link));
        c.run(f);
        const QStringList told = WholeMessages(f.env.prompter);
        ASSERT_FALSE(told.isEmpty());
        EXPECT_TRUE(told.first().startsWith("Left out, as it cannot be read now: " + link + ", behind a link into ")
                    || told.first().startsWith(link + " cannot be read now, behind a link into "))
            << told.join("\n---\n").toStdString();
        for (const QString& t : told)
            EXPECT_FALSE(t.contains("There are no") || t.contains("not found")) << t.toStdString();
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(f.sync));  // nothing made through the link
    }
}
