// Backup all and Restore all over data folders as the program and its earlier versions leave
// them: empty files it made or emptied (a clearance, a new portfolio, Duplicate), a portfolio
// number freed and filled again, a folder copied elsewhere, a clearance stopped part-way, and
// files that cannot be read or are cut short; with each portfolio's own bank list and with one
// shared by all.
#include "utilities/BackupCopy.h"
#include "utilities/CodeChange.h"
#include "entry/EntrySave.h"
#include "portfolio/DataFileEntries.h"
#include "core/Format.h"
#include "core/LeftOutRows.h"
#include "reports/ReportsAsWindowsBuild.h"
#include "portfolio/Duplicate.h"
#include "portfolio/PortfolioList.h"
#include "yearend/ClearEndOfYear.h"
#include "reflists/BankLedger.h"
#include "core/CommitJournal.h"
#include "core/CommitRecovery.h"
#include "core/EntriesLetGo.h"
#include "core/LeftEmpty.h"
#include "core/Ini.h"
#include "reflists/CodeLookups.h"
#include "support/TempDir.h"
#include "support/BankFixtures.h"
#include "support/FolderReadings.h"
#include "support/IoFaults.h"
#include "support/LedgerFixtures.h"
#include "support/PortfolioFixture.h"
#include "support/QStringPrint.h"
#include "support/Losses.h"
#include "support/Stops.h"
#include "support/Timeless.h"
#include <QDirIterator>
#include <cstring>
#include <algorithm>
#include <functional>
#include <optional>

using namespace vemo;
using vemo::testing::dividend;
using vemo::testing::posting;
using vemo::testing::recordBytes;

namespace {

// The names of the losses the record of `folder` keeps, each looked at as every reader looks.
QStringList lostNames(const QString& folder)
{
    QStringList out;
    for (const files::LostFile& l : files::lossesIn(folder))
        out << l.name;
    return out;
}

class WholeBackup : public PortfolioFixture {
protected:
    TestFolder backups;
    TestFolder elsewhere;  // another place on the disk: a new data folder, a backup folder moved
    QString data, bak;

    WholeBackup()
    {
        (void)files::takePutBack();  // a copy put back in an earlier test is not this one's to tell
        data = app.settings.DataPath;
        bak = app.settings.PFBakPath = backups.path() + QStringLiteral("/");
    }

    static void put(const QString& path, const QByteArray& bytes) { ASSERT_TRUE(writeFileAt(path, bytes)) << path.toStdString(); }
    static QByteArray get(const QString& path) { return fileAt(path, "<missing>"); }
    // The data files of a folder that hold records (an empty file holds none, as no file), with
    // their bytes; not its subfolders.
    static QMap<QString, QByteArray> files(const QString& folder)
    {
        QMap<QString, QByteArray> out;
        for (const QString& name : ListCopyFiles(folder))
            if (const QByteArray bytes = get(dataFile(folder, name)); !bytes.isEmpty())
                out[name] = bytes;
        return out;
    }
    // A folder's files as a failure names them: each with its size and checksum.
    static QStringList named(const QMap<QString, QByteArray>& files)
    {
        QStringList out;
        for (auto it = files.begin(); it != files.end(); ++it)
            out << QStringLiteral("%1 %2 %3").arg(it.key()).arg(it.value().size()).arg(qChecksum(it.value()));
        return out;
    }
    // Every file under `folder`, hidden ones and those of its subfolders too, by its path there.
    static QMap<QString, QByteArray> tree(const QString& folder)
    {
        QMap<QString, QByteArray> out;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            out[QDir(folder).relativeFilePath(file)] = get(file);
        }
        return out;
    }
    void plant(const QString& folder, const QMap<QString, QByteArray>& files) const
    {
        clearFolder(folder);
        for (auto it = files.begin(); it != files.end(); ++it) {
            QDir(folder).mkpath(QFileInfo(it.key()).path());
            put(dataFile(folder, it.key()), it.value());
        }
    }
    // Every content that holds data anywhere under `folder`, the folders set aside in too.
    static QList<QByteArray> everything(const QString& folder)
    {
        QList<QByteArray> out;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            if (const QByteArray bytes = get(it.next()); !bytes.isEmpty())
                out << bytes;
        return out;
    }
    // The files of `before` that a copy from `source` did not replace with its own content and
    // whose content is now nowhere under `folder`: what it lost.
    static QStringList lost(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& source,
                            const QString& folder)
    {
        const QList<QByteArray> now = everything(folder);
        QStringList out;
        for (auto it = before.begin(); it != before.end(); ++it)
            if (!source.contains(it.key()) && !now.contains(it.value()))
                out << it.key();
        return out;
    }
    // Emptied: the data folder, the backups or a folder elsewhere, each the test's own temporary
    // folder or one inside it.
    void clearFolder(const QString& folder) const
    {
        const QString at = QDir::cleanPath(folder);
        ASSERT_TRUE(emptyFolderMade(folder, at == QDir::cleanPath(dir.path())             ? dir.path()
                                            : at.startsWith(QDir::cleanPath(elsewhere.path())) ? elsewhere.path()
                                                                                               : backups.path()));
    }
    // Both folders emptied and every number of the list named "Portfolio <n>", each with a bank
    // list of its own.
    void ninetyNineNamed()
    {
        app.settings.LimitBanks = false;
        clearFolder(data);
        clearFolder(bak);
        std::map<int, QString> names;
        for (int n = 1; n <= MaxPortfolios; ++n)
            names[n] = QStringLiteral("Portfolio %1").arg(n);
        writeRegister(names);
    }
    CopyAllResult copyAll(const QString& from, const QString& to)
    {
        prompter.clear();
        return CopyBackupFiles(app, from, to, ListCopyFiles(from));
    }
    // The ledger a buy of portfolio n posts to: its own, or account 1 of the shared list.
    QString ledgerOf(int n) const
    {
        return app.settings.LimitBanks ? QStringLiteral("Bank1.Dat") : QStringLiteral("Bank%1.b1").arg(n);
    }
    // A buy of portfolio n saved with its posting, both put in place together as the entry's SAVE
    // puts them.
    void buy(int n, const char* code, const char* date)
    {
        QByteArray trades = get(dataFile(data, portfolioFileName(n, "EQY")));
        QByteArray ledger = get(dataFile(data, ledgerOf(n)));
        for (QByteArray* b : {&trades, &ledger})
            if (*b == "<missing>")
                b->clear();
        files::StagedFiles staged(data);
        ASSERT_FALSE(staged.stage(dataFile(data, portfolioFileName(n, "EQY")),
                                  trades
                                      + recordBytes<EqyRecord>({vemo::testing::eqyRow(code, date, "B", 1000, 1000, 5029.95)})));
        ASSERT_FALSE(staged.stage(dataFile(data, ledgerOf(n)),
                                  ledger + recordBytes<BankTxRecord>({posting(date, code, 5029.95, 0)})));
        ASSERT_FALSE(staged.commit());
    }
    // Portfolio n's files as a year of use leaves them: trades, dividends, its ledger (or its
    // postings on the shared list), and with `more` a deposit, a property and a second ledger.
    void usedPortfolio(int n, bool more)
    {
        buy(n, "BHP", "20030301");
        vemo::testing::writeRecords<DivRecord>(path(portfolioFileName(n, "DIV")),
                                               {dividend("BHP", "20030901", 50, 0), dividend("BHP", "20040301", 60, 0)});
        if (!more)
            return;
        vemo::testing::writeRecords<DepRecord>(path(portfolioFileName(n, "DEP")),
                                               {vemo::testing::dep("TD1", "20030701", "C", "Term deposit", 10000)});
        vemo::testing::writeRecords<ProRecord>(path(portfolioFileName(n, "PRO")),
                                               {vemo::testing::pro("HOUSE", "20010301", "A", "Purchase", 300000)});
        if (!app.settings.LimitBanks)
            put(path(QStringLiteral("Bank%1.b2").arg(n)), recordBytes<BankTxRecord>({posting("20040101", "Rent", 0, 400)}));
    }
    // Portfolios 1 (Growth) and 3 (Family) as a year of use leaves them, backed up whole.
    void backedUpPortfolios()
    {
        clearFolder(data);
        clearFolder(bak);
        writeRegister({{1, "Growth"}, {3, "Family"}});
        usedPortfolio(1, false);
        usedPortfolio(3, false);
        completes(copyAll(data, bak), prompter);
    }
    // Portfolio n's first extended dividend heading and its flag ("Rebate,1"), as JUV.ini in
    // `folder` holds it; set in the data folder as the headings window saves it.
    static QString heading(const QString& folder, int n)
    {
        FileError err;
        const QString h = ReadJuvIni(folder, QStringLiteral("DORI%1").arg(n), "Div0", &err);
        EXPECT_FALSE(err);
        return h;
    }
    void headed(int n, const char* heading) const
    {
        ASSERT_TRUE(WriteJuvIni(data, QStringLiteral("DORI%1").arg(n), "Div0", heading));
    }
    // The end-of-year clearance of the selected portfolio, every section, all transactions.
    void clearance()
    {
        (void)ClearEndOfYear(app, [](App& a, const std::optional<OfferedPeriod>&) { a.report.AllTrans = true; });
    }
    // Ways a freed portfolio number is filled again.
    struct FillWay {
        const char* what;
        std::function<void(WholeBackup&)> fill;
    };
    static std::vector<FillWay> fillWays()
    {
        return {
            {"a new portfolio named in its number, and a buy",
             [](WholeBackup& t) {
                 PortfolioList list(t.app);
                 list.load();
                 list.nameEdited(7, "Newer");
                 ASSERT_TRUE(list.save());
                 t.headed(7, "Newer levy,0");
                 t.buy(7, "NAB", "20050301");
             }},
            {"portfolio 1 duplicated into it",
             [](WholeBackup& t) {
                 t.selectState(1, "Growth");
                 ASSERT_TRUE(DuplicatePortfolio(t.app, "7"));
             }},
        };
    }
    // Portfolios 1 and 7 backed up, then portfolio 7 deleted through the portfolio list (its
    // files with it) and its number filled again, with dividend headings of its own.
    void freedAndFilled(const FillWay& way)
    {
        clearFolder(data);
        clearFolder(bak);
        writeRegister({{1, "Growth"}, {7, "Older"}});
        usedPortfolio(1, false);
        put(path("DORI1.DIV"), "");
        usedPortfolio(7, true);
        headed(7, "Older rebate,1");
        ASSERT_FALSE(copyAll(data, bak).error);
        PortfolioList list(app);
        list.load();
        list.nameEdited(7, "");  // Yes, delete its files
        ASSERT_TRUE(list.save());
        ASSERT_FALSE(QFile::exists(path("DORI7.PRO")));
        way.fill(*this);
    }
    // A ledger opened since the backup: the portfolio's own, or an account of the shared list.
    QString openedSince() const { return app.settings.LimitBanks ? QStringLiteral("Bank5.Dat") : QStringLiteral("Bank7.b3"); }
    // Entered since the backup: a buy of portfolio 7 and a ledger opened.
    void enteredSince()
    {
        buy(7, "WBC", "20050401");
        put(path(openedSince()), recordBytes<BankTxRecord>({posting("20050402", "Opened", 0, 100)}));
    }
    // The questions about empty files beside copies holding data that the last copy asked.
    long emptyQuestions() const
    {
        return std::count_if(prompter.shown.begin(), prompter.shown.end(),
                             [](const PromptRecord& p) { return p.buttons == MsgButtons::YesNoEscapeKeeps; });
    }
    // The last copy's question "From: ... To  : ...".
    PromptRecord copyQuestion() const { return prompter.firstStarting("From: "); }
    // The question about empty, missing or lost files that the last copy asked.
    PromptRecord emptyQuestion() const
    {
        for (const PromptRecord& p : prompter.shown)
            if (p.buttons == MsgButtons::YesNoEscapeKeeps)
                return p;
        return {};
    }
    // Portfolios 1 (Growth) and 3 (Family) as a year of use leaves them, each with dividend
    // headings of its own, backed up whole: with their own bank lists.
    void backedUpWithHeadings()
    {
        app.settings.LimitBanks = false;
        backedUpPortfolios();
        headed(1, "Growth rebate,1");
        headed(3, "Family levy,0");
        completes(copyAll(data, bak), prompter);
    }
    // Portfolio 3's trades file lost and a buy saved, then Backup all with Enter: the backup's copy
    // set aside, the loss pointed at it and carried by the backup folder: that loss.
    files::LostFile lostWithItsCopySetAside()
    {
        backedUpWithHeadings();
        startLooksAt(data);
        EXPECT_TRUE(QFile::remove(path("DORI3.EQY")));
        buy(3, "NAB", "20050301");
        (void)copyAll(data, bak);
        const std::optional<files::LostFile> l = files::lossOf(path("DORI3.EQY"));
        EXPECT_TRUE(l && !l->copy.isEmpty() && l->copy != files::NoLossCopy);
        return l.value_or(files::LostFile{});
    }
    // The portfolio list as the user keeps it: opened (as at a start), portfolio 3's name typed
    // back where the list lost it, saved.
    void listSavedWithFamily()
    {
        PortfolioList list(app);
        list.load();
        if (list.name(3).isEmpty())
            list.nameEdited(3, "Family");
        ASSERT_TRUE(list.save());
    }
    // A file of the data folder lost outside the program (deleted by mistake, cut by a sync tool)
    // and written by the program before the user notices: the step that writes it, and what the
    // question says of the file.
    struct LostShape {
        const char* what;
        const char* file;
        const char* line;
        std::function<void(WholeBackup&)> lose, write;
    };
    static std::vector<LostShape> lostShapes()
    {
        auto deleted = [](const char* name) { return [name](WholeBackup& t) { ASSERT_TRUE(QFile::remove(t.path(name))); }; };
        auto cut = [](const char* name) { return [name](WholeBackup& t) { put(t.path(name), ""); }; };
        return {
            {"the trades file deleted, then a buy saved", "DORI3.EQY",
             "Family (portfolio 3): the trades file DORI3.EQY in the data folder was found missing and made again since, "
             "and holds 1 trade (NAB 01/03/2005); the backup's earlier copy holds 1 trade (BHP 01/03/2003)",
             deleted("DORI3.EQY"), [](WholeBackup& t) { t.buy(3, "NAB", "20050301"); }},
            {"the dividends file deleted, then a dividend saved", "DORI3.DIV",
             "Family (portfolio 3): the dividends file DORI3.DIV in the data folder was found missing and made again "
             "since, and holds 1 dividend (NAB 01/09/2005); the backup's earlier copy holds 2 dividends (BHP 01/09/2003, "
             "BHP 01/03/2004)",
             deleted("DORI3.DIV"),
             [](WholeBackup& t) {
                 files::StagedFiles staged(t.data);
                 ASSERT_FALSE(staged.stage(t.path("DORI3.DIV"), recordBytes<DivRecord>({dividend("NAB", "20050901", 70, 0)})));
                 ASSERT_FALSE(staged.commit());
             }},
            {"the ledger cut to nothing, then a posting saved", "Bank3.b1",
             "Family (portfolio 3): the bank ledger Bank3.b1 in the data folder was found empty and written since, and "
             "holds 1 posting (Rent 02/04/2005); the backup's earlier copy holds 1 posting (BHP 01/03/2003)",
             cut("Bank3.b1"),
             [](WholeBackup& t) { ASSERT_FALSE(files::append(t.path("Bank3.b1"), recordBytes<BankTxRecord>({posting("20050402", "Rent", 0, 400)}))); }},
            // An earlier version's clearance left no record of its emptying: the file is found empty.
            {"the dividends file an earlier version's clearance emptied, then a dividend saved", "DORI3.DIV",
             "Family (portfolio 3): the dividends file DORI3.DIV in the data folder was found empty and written since, and "
             "holds 1 dividend (NAB 01/09/2005); the backup's earlier copy holds 2 dividends (BHP 01/09/2003, BHP "
             "01/03/2004)",
             cut("DORI3.DIV"),
             [](WholeBackup& t) {
                 files::StagedFiles staged(t.data);
                 ASSERT_FALSE(staged.stage(t.path("DORI3.DIV"), get(t.path("DORI3.DIV"))
                                                                  + recordBytes<DivRecord>({dividend("NAB", "20050901", 70, 0)})));
                 ASSERT_FALSE(staged.commit());
             }},
            {"JUV.ini deleted, then a SELECT", "JUV.ini",
             "The settings file JUV.ini in the data folder was found missing and made again since, and holds no "
             "portfolio's dividend headings; the backup's earlier copy holds the dividend headings of portfolios 1 and 3",
             deleted("JUV.ini"), [](WholeBackup& t) { ASSERT_TRUE(MakePortfolioCurrent(t.app, 3, "Family", 0)); }},
            {"the list deleted, then saved with one name typed back", "PFHEAD.JUV",
             "The portfolio list PFHEAD.JUV in the data folder was found missing and made again since, and holds 1 "
             "portfolio (3 Family); the backup's earlier copy holds 2 portfolios (1 Growth, 3 Family)",
             deleted("PFHEAD.JUV"), [](WholeBackup& t) { t.listSavedWithFamily(); }},
            {"the list cut to nothing, then saved with one name typed back", "PFHEAD.JUV",
             "The portfolio list PFHEAD.JUV in the data folder was found empty and written since, and holds 1 portfolio "
             "(3 Family); the backup's earlier copy holds 2 portfolios (1 Growth, 3 Family)",
             cut("PFHEAD.JUV"), [](WholeBackup& t) { t.listSavedWithFamily(); }},
        };
    }
    // Every copy of a data file seen in either folder (see()), by name.
    QMap<QString, QList<QByteArray>> seen;
    void see()
    {
        for (const QString& folder : {data, bak}) {
            const QMap<QString, QByteArray> now = files(folder);
            for (auto it = now.begin(); it != now.end(); ++it)
                if (!seen[it.key()].contains(it.value()))
                    seen[it.key()] << it.value();
        }
    }
    // The entries of those copies that neither folder nor any copy the restore window lists holds
    // (of those, with `named`, only the copies set aside in a folder it takes), each copy's codes
    // taken under the code changes `made`.
    QStringList inNoFile(const CodeSwaps& made = {}, const std::function<bool(const QString& aside)>& named = {}) const
    {
        QMap<QString, QByteArray> held;
        auto hold = [&](const QString& name, const QByteArray& bytes) {
            const auto it = held.find(name);
            if (it == held.end())
                held.insert(name, bytes);
            else if (const std::optional<MergedEntries> both = MergeEntries(name, *it, bytes, made))
                *it = both->bytes;
        };
        for (const QString& folder : {data, bak}) {
            const QMap<QString, QByteArray> now = files(folder);
            for (auto it = now.begin(); it != now.end(); ++it)
                hold(it.key(), it.value());
            for (const SetAsideFile& s : ListSetAsideFiles(folder, QStringLiteral("either folder")))
                if (!named || named(s.folder))
                    hold(s.name, get(s.folder + s.name));
        }
        QStringList out;
        for (auto it = seen.begin(); it != seen.end(); ++it)
            for (const QByteArray& copy : *it) {
                const std::optional<QByteArray> lacking = EntriesLacking(it.key(), copy, held.value(it.key()), made, made);
                if (!lacking || !lacking->isEmpty())
                    out << it.key() + ": " + (lacking ? EntriesText(it.key(), *lacking) : QStringLiteral("not read"));
            }
        return out;
    }
    // Two starts, each asking again of the loss of DORI3.DIV, the only one, its notice naming `told`:
    // Enter keeps it.
    void askedAgainAtEachStart(const QString& told)
    {
        for (int start = 0; start < 2; ++start) {
            prompter.clear();
            TellLosses(app, "Vemo", true);
            ASSERT_EQ(prompter.shown.size(), 1) << start;
            EXPECT_TRUE(namedIn(prompter.shown[0], told)) << prompter.shown[0].text.toStdString();
            EXPECT_EQ(lostNames(data), QStringList{"DORI3.DIV"});
        }
    }
    // The codes of a trades file, in its order; "" for none.
    static QString codes(const QString& file)
    {
        QStringList out;
        for (const EqyRecord& r : vemo::testing::readRecords<EqyRecord>(file))
            out << r.Code.trimmed();
        return out.join(' ');
    }
    // `part` whole in a message's text or its detail (a long line is shortened in the text).
    static bool namedIn(const PromptRecord& shown, const QString& part) { return shown.text.contains(part) || shown.detail.contains(part); }
    // The closing words of the list of files found lost in `shown` whose lines name `name` (empty
    // where none does).
    static QString lostListEnd(const PromptRecord& shown, const QString& name)
    {
        const QStringList paragraphs = shown.text.split(QStringLiteral("\n\n"));
        for (qsizetype i = 0; i + 1 < paragraphs.size(); ++i)
            if (paragraphs[i].startsWith("These files were found missing or empty outside the program")
                && paragraphs[i].contains(name))
                return paragraphs[i + 1];
        return {};
    }
    // A copy that completes: nothing passed over or held back, nothing called damaged but by the
    // question that asks about empty files, "completed".
    static void completes(const CopyAllResult& r, const ScriptedPrompter& shown)
    {
        EXPECT_FALSE(r.error);
        EXPECT_TRUE(r.refused.isEmpty()) << r.refused.join('\n').toStdString();
        EXPECT_TRUE(r.heldBack.isEmpty()) << r.heldBack.join(", ").toStdString();
        for (const PromptRecord& p : shown.shown)
            if (p.buttons != MsgButtons::YesNoEscapeKeeps)
                EXPECT_FALSE(p.text.contains("damaged")) << p.text.toStdString();
        EXPECT_TRUE(shown.lastMessage()->text.startsWith(BackupRestoreDone)) << shown.lastMessage()->text.toStdString();
    }
    // A backup that leaves a lost file's copy in place: the same, but the two folders then differ,
    // so it is not called completed.
    static void keepsLostCopy(const CopyAllResult& r, const ScriptedPrompter& shown)
    {
        EXPECT_FALSE(r.error);
        EXPECT_TRUE(r.refused.isEmpty()) << r.refused.join('\n').toStdString();
        EXPECT_TRUE(r.heldBack.isEmpty()) << r.heldBack.join(", ").toStdString();
        EXPECT_FALSE(r.lost.isEmpty());
        EXPECT_TRUE(shown.lastMessage()->text.startsWith(BackupRestoreNotDone(r.copied.size())))
            << shown.lastMessage()->text.toStdString();
    }
};

} // namespace

// After the year-end clearance (which itself tells the user to back up first), Backup all asked
// about the dividends file the clearance emptied, and Enter kept last year's copy and held the
// portfolio back (with a shared bank list, every portfolio), every Backup all after asking again.
// What this version emptied asks nothing, wherever the data folder has been copied since: the
// backup completes, last year's dividends set aside, named; Restore all into the full folder and
// into one a lost disk emptied brings each portfolio back as it stood. So does an earlier
// version's clearance, made before this version first looked at the folder: a file it never knew
// holding entries is no loss.
TEST_F(WholeBackup, EmptyFilesAClearanceLeftNeverHoldABackupBack)
{
    TestFolder moved;
    const struct Way {
        const char* what;
        std::function<void()> clear;
    } ways[] = {
        {"an earlier version's clearance, its record of emptied files stale",
         [&] {
             put(path("DORI3.DIV"), "");
             put(path(".vemo-emptied"), "VEMO-EMPTIED 1\n2049 1234567 1600000000000000000 DORI3.DIV\n");
         }},
        {"this version's clearance", [&] { clearance(); }},
        {"this version's clearance, then the folder copied to another disk",
         [&] {
             clearance();
             ASSERT_TRUE(emptyFolderMade(moved.path(), moved.path()));
             for (const QString& name : QDir(data).entryList(QDir::Files | QDir::Hidden))
                 ASSERT_TRUE(QFile::copy(path(name), moved.file(name)));
             app.settings.DataPath = moved.path() + "/";
         }},
    };
    for (const bool shared : {false, true})
        for (const Way& way : ways) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(way.what, shared ? "a shared bank list" : "own bank lists").toStdString());
            app.settings.DataPath = data;
            app.settings.LimitBanks = shared;
            prompter.standing.clear();  // Enter
            backedUpPortfolios();
            selectState(3, "Family");
            const QByteArray dividends = get(bak + "DORI3.DIV");

            way.clear();
            ASSERT_EQ(get(path("DORI3.DIV")), "");
            const QString from = app.settings.DataPath;
            const CopyAllResult r = copyAll(from, bak);
            completes(r, prompter);
            EXPECT_EQ(emptyQuestions(), 0);
            EXPECT_EQ(named(files(bak)), named(files(from)));
            EXPECT_EQ(r.emptied, QStringList{"DORI3.DIV"});
            EXPECT_EQ(get(r.keptFolder + "/DORI3.DIV"), dividends);
            EXPECT_TRUE(copyQuestion().text.contains(
                "\n\nDORI3.DIV is empty: the destination's file of that name, which holds data, is set aside in the folder "
                "vemo-set-aside-"))
                << copyQuestion().text.toStdString();
            EXPECT_TRUE(prompter.lastMessage()->text.contains("\n\nSet aside in the folder "));
            EXPECT_TRUE(prompter.lastMessage()->text.contains(": DORI3.DIV. Restore Data From Backup lists them"))
                << prompter.lastMessage()->text.toStdString();
            // Every later backup completes with nothing more to say or ask; a restore brings the
            // same back, into the full folder and into one a lost disk emptied.
            prompter.standing.clear();
            EXPECT_EQ(copyAll(from, bak).setAside, QStringList());
            EXPECT_EQ(emptyQuestions(), 0);
            EXPECT_EQ(prompter.lastMessage()->text, BackupRestoreDone);
            app.settings.DataPath = from;
            completes(copyAll(bak, from), prompter);
            EXPECT_EQ(emptyQuestions(), 0);
            EXPECT_EQ(named(files(from)), named(files(bak)));
            ASSERT_TRUE(emptyFolderMade(from, from == data ? dir.path() : moved.path()));
            completes(copyAll(bak, from), prompter);
            EXPECT_EQ(emptyQuestions(), 0);
            EXPECT_EQ(named(files(from)), named(files(bak)));
            EXPECT_EQ(vemo::testing::readRecords<PFHeadRecord>(dataFile(from, "PFHEAD.JUV")).size(), 99u);
        }
}

// A clearance stopped at any step of its writing and finished or undone by the next start left
// the file it emptied unnoted, and every backup after called it possibly damaged. Stopped at each
// step, then started again, the backup that follows completes, Enter throughout, and asks nothing.
TEST_F(WholeBackup, AClearanceStoppedAtAnyStepIsFollowedByABackupThatCompletes)
{
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "a shared bank list" : "own bank lists");
        app.settings.LimitBanks = shared;
        auto lay = [&] {
            clearFolder(data);
            clearFolder(bak);
            writeRegister({{3, "Family"}});
            usedPortfolio(3, false);
            selectState(3, "Family");
            ASSERT_FALSE(copyAll(data, bak).error);
        };
        lay();
        const QStringList steps = IoSteps::recorded([&] { clearance(); });
        ASSERT_TRUE(steps.contains("rename"));
        for (int n = 1; n <= steps.size(); ++n) {
            SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
            lay();
            const QMap<QString, QByteArray> before = files(bak);
            ASSERT_TRUE(diesAt("", n, [&] { clearance(); }));
            EXPECT_NE(files::recoverCommit(data, {}).outcome, files::CommitRecovery::Outcome::Failed);
            // Finished or undone with the clearance, its record of the file it emptied asks nothing.
            const CopyAllResult r = copyAll(data, bak);
            completes(r, prompter);
            EXPECT_EQ(emptyQuestions(), 0);
            EXPECT_EQ(named(files(bak)), named(files(data)));
            EXPECT_EQ(lost(before, files(data), bak), QStringList());
        }
    }
}

// Portfolio 7 deleted and a new one named in its number (its empty DORI7.EQY and DORI7.DIV made by
// the list), or portfolio 1 duplicated into it: a Backup all asked about the new portfolio's empty
// dividends beside the deleted one's, Enter holding portfolio 7 back; earlier, the deleted one's
// DORI7.DEP, DORI7.PRO and Bank7.b2 stayed in the backup for a Restore all to mix into the new one.
// What the program did asks nothing: the backup holds each portfolio as the data folder holds it,
// the deleted one's files set aside; a restore brings each back as it stood at the backup, into the
// full folder (what was entered since set aside) and into one a lost disk emptied.
TEST_F(WholeBackup, ANumberFreedAndFilledAgainIsBackedUpAndRestoredAsItStands)
{
    for (const bool shared : {false, true})
        for (const FillWay& way : fillWays()) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(way.what, shared ? "a shared bank list" : "own bank lists").toStdString());
            app.settings.LimitBanks = shared;
            freedAndFilled(way);
            const QMap<QString, QByteArray> backupBefore = files(bak), dataBefore = files(data);
            CopyAllResult r = copyAll(data, bak);  // Enter throughout
            completes(r, prompter);
            EXPECT_EQ(emptyQuestions(), 0);
            EXPECT_EQ(named(files(bak)), named(files(data)));
            QStringList aside{"DORI7.DEP", "DORI7.PRO"};
            if (!shared)
                aside << "Bank7.b2";
            for (const QString& name : aside) {
                EXPECT_EQ(get(r.keptFolder + "/" + name), backupBefore[name]) << name.toStdString();
                EXPECT_TRUE(copyQuestion().text.contains(name) || copyQuestion().detail.contains(name)) << name.toStdString();
            }
            EXPECT_TRUE(copyQuestion().text.contains("\n\nThe data folder no longer holds these files of portfolios in "
                                                     "the backup: "))
                << copyQuestion().text.toStdString();
            EXPECT_EQ(lost(backupBefore, dataBefore, bak), QStringList());
            const QMap<QString, QByteArray> backedUp = files(bak);
            const QString name7 = readRegister()[6].PortName.trimmed();

            // Entered since: a buy and a ledger opened; a Restore all brings portfolio 7 back as
            // it stood, the new ledger set aside, and the trades and ledger the buy changed too.
            enteredSince();
            const QMap<QString, QByteArray> entered = files(data);
            r = copyAll(bak, data);
            completes(r, prompter);
            EXPECT_EQ(emptyQuestions(), 0);
            EXPECT_EQ(named(files(data)), named(backedUp));
            for (const QString& name : {openedSince(), QStringLiteral("DORI7.EQY"), ledgerOf(7)})
                EXPECT_EQ(get(r.keptFolder + "/" + name), entered[name]) << name.toStdString();
            EXPECT_TRUE(prompter.shown.front().text.contains("\n\nThe backup holds no copy of these files of the data "
                                                             "folder's portfolios: " + openedSince() + " (1 posting). They "
                                                             "are set aside in the folder vemo-set-aside-"))
                << prompter.shown.front().text.toStdString();
            EXPECT_TRUE(namedIn(prompter.shown.front(), name7 + " (portfolio 7): the trades file DORI7.EQY holds 2 trades; "
                                                                "the backup's copy holds 1 trade"))
                << prompter.shown.front().text.toStdString();
            // The ledger opened since is listed by the restore window, and comes back from there.
            const std::vector<SetAsideFile> listed = ListSetAsideFiles(data, "data folder");
            const auto opened = std::find_if(listed.begin(), listed.end(),
                                             [&](const SetAsideFile& f) { return f.name == openedSince(); });
            ASSERT_NE(opened, listed.end());
            EXPECT_TRUE(CopySelectedFile(app, opened->folder, data, openedSince()));
            EXPECT_EQ(get(path(openedSince())), entered[openedSince()]);

            // Into a data folder a lost disk emptied: every portfolio under its own name.
            clearFolder(data);
            completes(copyAll(bak, data), prompter);
            EXPECT_EQ(emptyQuestions(), 0);
            EXPECT_EQ(named(files(data)), named(backedUp));
            EXPECT_EQ(readRegister()[6].PortName.trimmed(), name7);
        }
}

// Portfolio 7 deleted, a new one named in its number, a buy saved, then its trades file cut to
// nothing outside the program: Enter kept the deleted portfolio's files in the backup but copied
// the portfolio list naming the new one, and a Restore all after a lost disk said "completed"
// with the new portfolio's name over the deleted one's trades; then with the new portfolio's
// dividend headings (JUV.ini) over the deleted one's dividends. The cut file is lost, and the
// backup's copy of it stays, unasked; it keeps it under its own name: the backup's list stays with
// portfolio 7's files, "not completed", and every restore shows each portfolio under its own name.
// Once the user lets the lost trades go (No at the notice), Backup all backs up the new portfolio
// whole, the deleted one's trades set aside.
TEST_F(WholeBackup, AFileCutInAFreedNumberKeepsEachPortfolioUnderItsOwnName)
{
    for (const bool shared : {false, true})
        for (const bool letGo : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(letGo ? "the loss let go" : "Enter", shared ? "a shared bank list" : "own bank lists")
                             .toStdString());
            app.settings.LimitBanks = shared;
            freedAndFilled(fillWays().front());
            const QByteArray olderTrades = get(bak + "DORI7.EQY"), olderList = get(bak + "PFHEAD.JUV");
            put(path("DORI7.EQY"), "");  // cut outside the program
            if (letGo) {
                prompter.standing[MsgButtons::YesNoEscapeKeeps] = MsgAnswer::No;
                TellLosses(app, "Select Portfolio", true, 7);
                prompter.standing.clear();
                ASSERT_TRUE(lostNames(data).isEmpty());
            }
            const CopyAllResult r = copyAll(data, bak);
            EXPECT_EQ(emptyQuestions(), 0);
            const MsgAnswer given = letGo ? MsgAnswer::No : MsgAnswer::Yes;
            if (given == MsgAnswer::No) {
                completes(r, prompter);
                EXPECT_EQ(get(r.keptFolder + "/DORI7.EQY"), olderTrades);
                EXPECT_EQ(named(files(bak)), named(files(data)));
            } else {
                EXPECT_EQ(r.lost, QStringList{"DORI7.EQY"});
                EXPECT_TRUE(namedIn(copyQuestion(), "Newer (portfolio 7; the backup's list names it Older): the trades file "
                                                    "DORI7.EQY in the data folder was lost outside the program and holds "
                                                    "nothing; the backup's copy, which holds 1 trade, stays as it is"))
                    << copyQuestion().text.toStdString();
                EXPECT_TRUE(r.heldBack.contains("PFHEAD.JUV")) << r.heldBack.join(", ").toStdString();
                EXPECT_TRUE(r.heldBack.contains(ledgerOf(7))) << r.heldBack.join(", ").toStdString();
                EXPECT_EQ(get(bak + "PFHEAD.JUV"), olderList);
                EXPECT_EQ(get(bak + "DORI7.EQY"), olderTrades);
                // The deleted portfolio's dividend headings stay with its files and its name.
                EXPECT_TRUE(r.heldBack.contains("JUV.ini")) << r.heldBack.join(", ").toStdString();
                EXPECT_EQ(heading(bak, 7), "Older rebate,1");
                EXPECT_TRUE(namedIn(copyQuestion(), "the portfolios' settings, which hold the dividend headings of a "
                                                    "portfolio left as it is otherwise than the other folder's: JUV.ini"))
                    << copyQuestion().text.toStdString();
                EXPECT_TRUE(namedIn(copyQuestion(), "the portfolio list, which names a portfolio left as it is otherwise "
                                                    "than the other folder's list: PFHEAD.JUV"))
                    << copyQuestion().text.toStdString();
                EXPECT_TRUE(prompter.lastMessage()->text.startsWith(BackupRestoreNotDone(r.copied.size())));
                // Restore Selected File of one of them, or of the list, says whose name it would
                // stand under before anything is copied; Cancel is the default.
                const QString apart = "7 (Newer in the data folder, Older in the backup)";
                const QByteArray settings = get(path("JUV.ini"));
                for (const char* name : {"DORI7.EQY", "PFHEAD.JUV", "JUV.ini"}) {
                    prompter.clear();
                    prompter.answers = {MsgAnswer::Cancel};
                    EXPECT_FALSE(CopySelectedFile(app, bak, data, name));
                    EXPECT_TRUE(namedIn(prompter.shown.front(),
                                        QByteArray(name) == "PFHEAD.JUV"
                                            ? "\n\nThe two portfolio lists name these portfolios apart, and their files stay "
                                              "as they are: " + apart + ". Copied alone, the list would name each one's files "
                                              "as another portfolio's."
                                        : QByteArray(name) == "JUV.ini"
                                            ? "\n\nThe two portfolio lists name these portfolios apart, and each one's dividend "
                                              "headings differ between the two files: " + apart + ". Copied alone, it would "
                                              "give each one another portfolio's dividend headings."
                                            : "\n\nThe two portfolio lists name its portfolio apart: " + apart
                                                  + ". Copied alone, it would stand under another portfolio's name."))
                        << prompter.shown.front().text.toStdString();
                    EXPECT_TRUE(prompter.shown.front().text.endsWith("\n\nCopy it alone?"));
                    EXPECT_EQ(prompter.shown.front().buttons, MsgButtons::OkCancelDefaultCancel);
                }
                EXPECT_EQ(get(path("DORI7.EQY")), "");
                EXPECT_EQ(get(path("JUV.ini")), settings);
            }
            // Into the full data folder: portfolio 7 as the backup holds it, name, files and
            // headings; what the data folder held set aside.
            const QString name7 = QString::fromLatin1(given == MsgAnswer::No ? "Newer" : "Older");
            const QString heading7 = QString::fromLatin1(given == MsgAnswer::No ? "Newer levy,0" : "Older rebate,1");
            prompter.standing.clear();
            completes(copyAll(bak, data), prompter);
            EXPECT_EQ(readRegister()[6].PortName.trimmed(), name7);
            EXPECT_EQ(heading(data, 7), heading7);
            // A lost disk: Restore all brings back each portfolio with its own name, files and headings.
            clearFolder(data);
            completes(copyAll(bak, data), prompter);
            EXPECT_EQ(readRegister()[6].PortName.trimmed(), name7);
            EXPECT_EQ(heading(data, 7), heading7);
            EXPECT_EQ(get(path("DORI7.EQY")), given == MsgAnswer::No ? QByteArray("<missing>") : olderTrades);
            EXPECT_EQ(readRegister()[0].PortName.trimmed(), "Growth");
        }
}

// JUV.ini stood alone in a copy: with a portfolio held back (its trades file cut), the
// dividend headings changed since went into the backup beside the portfolio's older files, and a
// Restore all brought back old dividends under the new headings and flags (what counts in the
// dividend total). JUV.ini stays with every portfolio it holds otherwise, both ways: the
// portfolio held back keeps its headings, and so does each portfolio whose headings changed
// since, named; each comes back with its own, into the full folder and an emptied one.
TEST_F(WholeBackup, APortfolioHeldBackKeepsItsDividendHeadingsWithIt)
{
    for (const bool shared : {false, true})
        for (const bool restore : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(restore ? "restore" : "backup", shared ? "a shared bank list" : "own bank lists")
                             .toStdString());
            app.settings.LimitBanks = shared;
            backedUpPortfolios();
            headed(1, "Growth rebate,1");
            headed(3, "Family rebate,1");
            completes(copyAll(data, bak), prompter);
            // Since the backup: a trade, and both portfolios' first headings no longer counted.
            buy(3, "NAB", "20050301");
            headed(1, "Growth rebate,0");
            headed(3, "Family rebate,0");
            const QString from = restore ? bak : data, to = restore ? data : bak;
            put(dataFile(from, "DORI3.EQY"), "");  // cut outside the program
            const QMap<QString, QByteArray> before = files(to);
            prompter.standing[MsgButtons::YesNoEscapeKeeps] = MsgAnswer::Yes;  // Enter, where a restore asks
            const CopyAllResult r = copyAll(from, to);
            // Lost in the data folder, the backup's copy kept; cut in the backup, kept as chosen.
            EXPECT_EQ(restore ? r.kept : r.lost, QStringList{"DORI3.EQY"});
            // Portfolio 1 is held back too: its headings differ, and JUV.ini stays.
            for (const char* name : {"JUV.ini", "DORI1.EQY", "DORI3.DIV"})
                EXPECT_TRUE(r.heldBack.contains(name)) << name << ": " << r.heldBack.join(", ").toStdString();
            EXPECT_EQ(named(files(to)), named(before));
            EXPECT_TRUE(namedIn(*prompter.lastMessage(), "the portfolios' settings, which hold the dividend headings of a "
                                                         "portfolio left as it is otherwise than the other folder's: JUV.ini"))
                << prompter.lastMessage()->text.toStdString();
            EXPECT_TRUE(prompter.lastMessage()->text.startsWith(BackupRestoreNotDone(r.copied.size())));
            if (restore)
                continue;
            // Its dividends file brought back alone, once a dividend was entered since, would stand
            // under the headings changed since: said before anything is copied, Cancel the default.
            // The same file on both sides changes nothing and says nothing of them.
            const QString headingsApart = "\n\nIts portfolio's dividend headings differ between the two JUV.ini files and "
                                          "stay as they are: its dividends may stand under other headings, or count in the "
                                          "dividend total otherwise, than when they were entered.";
            for (const bool since : {false, true}) {
                SCOPED_TRACE(since ? "a dividend entered since" : "the same dividends");
                if (since)
                    vemo::testing::writeRecords<DivRecord>(path("DORI3.DIV"), {dividend("BHP", "20050901", 70, 0)});
                const QByteArray dividends = get(path("DORI3.DIV"));
                prompter.clear();
                prompter.answers = {MsgAnswer::Cancel};
                (void)CopySelectedFile(app, bak, data, "DORI3.DIV");
                ASSERT_EQ(prompter.shown.size(), 1);
                EXPECT_EQ(prompter.shown.front().text.contains(headingsApart + "\n\nCopy it alone?"), since)
                    << prompter.shown.front().text.toStdString();
                EXPECT_EQ(prompter.shown.front().buttons, MsgButtons::OkCancelDefaultCancel);
                EXPECT_EQ(get(path("DORI3.DIV")), dividends);
            }
            // Each portfolio comes back as it stood at the backup, headings and all, into the full
            // folder and into one a lost disk emptied.
            prompter.standing.clear();
            const QMap<QString, QByteArray> backedUp = files(bak);
            for (const bool emptied : {false, true}) {
                SCOPED_TRACE(emptied ? "into an emptied folder" : "into the full folder");
                if (emptied)
                    clearFolder(data);
                completes(copyAll(bak, data), prompter);
                EXPECT_EQ(named(files(data)), named(backedUp));
                EXPECT_EQ(heading(data, 1), "Growth rebate,1");
                EXPECT_EQ(heading(data, 3), "Family rebate,1");
            }
        }
}

// The Backup all and Restore all of a number freed and filled again (a restore setting aside what
// was entered since), of a trades file cut to nothing (the empty file copied, or the copy holding
// data kept), and of one cut in a freed number (its portfolio and the list kept as they are),
// stopped or failing at each step where they write: each folder is all old or all as the copy
// leaves it, and nothing set aside is lost.
TEST_F(WholeBackup, ACopyOfAllFilesStoppedAtAnyStepIsAllOldOrAllNew)
{
    const struct Shape {
        const char* what;
        std::optional<MsgAnswer> empty;  // the answer about empty files beside data; none for a freed number
        bool freedCut = false;
        bool headings = false;  // dividend headings changed since the backup
    } shapes[] = {{"a number freed and filled again", std::nullopt},
                  {"the trades file cut to nothing, copied", MsgAnswer::No},
                  {"the trades file cut to nothing, the copy holding data kept", MsgAnswer::Yes},
                  {"the trades file cut to nothing, the copy holding data kept, headings changed since", MsgAnswer::Yes, false,
                   true},
                  {"the trades file cut in a freed number, the copy holding data kept", MsgAnswer::Yes, true}};
    for (const Shape& shape : shapes)
        for (const bool shared : {false, true})
            for (const bool restore : {false, true}) {
                // Kept short: the shared list changes only which files a cut file holds back, and an
                // empty file's backup stopped at each step is Backup.AnEmptyFileGoesOver...'s.
                if (shape.empty && (shared || (shape.empty == MsgAnswer::No && !restore) || (shape.freedCut && restore)))
                    continue;
                SCOPED_TRACE(QStringLiteral("%1, %2, %3")
                                 .arg(shape.what, restore ? "restore" : "backup", shared ? "a shared bank list" : "own bank lists")
                                 .toStdString());
                app.settings.LimitBanks = shared;
                const QString from = restore ? bak : data, to = restore ? data : bak;
                prompter.standing[MsgButtons::YesNoEscapeKeeps] = shape.empty.value_or(MsgAnswer::No);
                if (!shape.empty || shape.freedCut) {
                    freedAndFilled(fillWays().front());
                    if (shape.freedCut)
                        put(path("DORI7.EQY"), "");
                    if (restore) {
                        ASSERT_FALSE(copyAll(data, bak).error);
                        enteredSince();
                    }
                } else {
                    backedUpPortfolios();
                    if (shape.headings) {
                        headed(3, "Family rebate,1");
                        ASSERT_FALSE(copyAll(data, bak).error);
                        headed(3, "Family rebate,0");
                    }
                    buy(1, "WBC", "20050302");  // entered since, in another portfolio
                    buy(3, "NAB", "20050301");
                    put(dataFile(from, "DORI3.EQY"), "");
                }
                const QMap<QString, QByteArray> dataTree = tree(data), bakTree = tree(bak);
                auto ready = [&] {
                    plant(data, dataTree);
                    plant(bak, bakTree);
                };
                const QMap<QString, QByteArray> old = files(to), whole = files(from);
                const QStringList listed = ListCopyFiles(from);  // the window's list
                auto copy = [&] { (void)CopyBackupFiles(app, from, to, listed); };
                const QStringList steps = IoSteps::recorded(copy);
                const QMap<QString, QByteArray> done = files(to);
                if (shape.empty != MsgAnswer::Yes)
                    ASSERT_EQ(named(done), named(whole));
                ASSERT_TRUE(steps.contains(shape.empty == MsgAnswer::Yes ? "rename" : "set aside"));
                for (int n = 1; n <= steps.size(); ++n) {
                    SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
                    ready();
                    ASSERT_TRUE(diesAt("", n, copy));
                    EXPECT_NE(files::recoverCommit(data, {bak}).outcome, files::CommitRecovery::Outcome::Failed);
                    const QStringList now = named(files(to));
                    EXPECT_TRUE(now == named(old) || now == named(done)) << now.join(", ").toStdString();
                    EXPECT_EQ(lost(old, whole, to), QStringList());
                    ready();
                    {
                        IoSteps fail(n);
                        copy();
                    }
                    (void)files::recoverCommit(data, {bak});
                    // A step after the change stands (a restore's look at the copies set aside earlier) fails
                    // nothing of it.
                    const bool stands = steps.mid(0, n).contains(QStringLiteral("remove journal"));
                    EXPECT_EQ(named(files(to)), named(stands ? done : old));
                    EXPECT_EQ(lost(old, whole, to), QStringList());
                }
            }
}

// One file the disk could not read stopped a whole Restore all ("No file has been changed"), even
// into the data folder left empty by a lost disk, and a whole Backup all; a file cut short held
// back its portfolio (with a shared bank list, every portfolio) even where the destination held
// none of its files; and neither question named a way on. Each is named before OK with the way
// on, and holds back only its portfolio, and only where the destination holds any of it.
TEST_F(WholeBackup, AFileThatCannotBeReadOrIsCutShortHoldsBackOnlyWhatItMust)
{
    const QByteArray cutShort(2 * EqyRecord::Length - 7, 'c');
    const struct Case {
        const char* what;
        bool restore, intoEmpty, shared;
        QStringList held;  // besides the bad file, left as they are
    } cases[] = {
        {"restore into a data folder a lost disk emptied", true, true, false, {}},
        {"restore into a data folder a lost disk emptied, a shared bank list", true, true, true, {}},
        {"restore over the data", true, false, false, {"Bank3.b1", "DORI3.DIV"}},
        {"restore over the data, a shared bank list", true, false, true, {"Bank1.Dat", "DORI1.DIV", "DORI1.EQY", "DORI3.DIV"}},
        {"first backup", false, true, false, {}},
        {"backup over the last", false, false, false, {"Bank3.b1", "DORI3.DIV"}},
        {"backup over the last, a shared bank list", false, false, true, {"Bank1.Dat", "DORI1.DIV", "DORI1.EQY", "DORI3.DIV"}},
    };
    const struct Bad {
        const char* what;
        bool unreadable;
        QString reason;
    } bads[] = {{"unreadable", true, " cannot be read (Input/output error); it is not copied."},
                {"cut short", false, " is 377 bytes long, which is not a whole number of 192-byte records; it is not copied."}};
    for (const Bad& bad : bads)
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(bad.what, c.what).toStdString());
            app.settings.LimitBanks = c.shared;
            const QString from = c.restore ? bak : data, to = c.restore ? data : bak;
            backedUpPortfolios();
            if (c.intoEmpty)
                clearFolder(to);
            else
                buy(3, "NAB", "20050301");  // the data folder newer than the backup
            if (!bad.unreadable)
                put(dataFile(from, "DORI3.EQY"), cutShort);
            const QMap<QString, QByteArray> before = files(to);
            CopyAllResult r;
            {
                ReadFaults faults({{"DORI3.EQY", bad.unreadable ? EIO : 0}});
                r = copyAll(from, to);
            }
            EXPECT_FALSE(r.error);
            // A data file cut short, beside the backup's whole copy: the way back is that copy.
            QString reason = bad.reason;
            if (!bad.unreadable && !c.restore && !c.intoEmpty)
                reason.replace("it is not copied.", "it is not copied, and the backup's copy, which holds 1 trade, stays: "
                                                    "Restore Data From Backup brings it back with Restore Selected File.");
            ASSERT_EQ(r.refused, QStringList{from + "DORI3.EQY" + QString(reason).replace("it is not", "it was not")});
            EXPECT_EQ(r.heldBack, c.held);
            const QMap<QString, QByteArray> after = files(to), source = files(from);
            for (auto it = source.begin(); it != source.end(); ++it) {
                if (it.key() == "DORI3.EQY" || c.held.contains(it.key()))
                    EXPECT_EQ(after.value(it.key()), before.value(it.key())) << it.key().toStdString();
                else
                    EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
            }
            const PromptRecord question = prompter.shown.front();
            // The way on first, only the ways that work from where the user is, then the file and
            // what it holds back: a backup's file cut short names none (Restore Selected File
            // refuses it too).
            QStringList ways;
            if (bad.unreadable)
                ways << (c.restore ? "Restore Selected File brings back a file that could not be read, once it can be."
                                   : "Backup Selected File copies a file that could not be read, once it can be.");
            if (!c.held.isEmpty())
                ways << (c.restore ? "Restore Selected File brings back a file of a portfolio left as it is, alone."
                                   : "Backup Selected File copies a file of a portfolio left as it is, alone.");
            const QString way = ways.isEmpty() ? QString() : " " + ways.join(' ');
            EXPECT_TRUE(question.text.startsWith("From: \n" + from.chopped(1) + "\nTo  : \n" + to.chopped(1)
                                                 + "\n\nThe files below are not copied, each named with what it holds "
                                                   "back." + way + "\n\nNot copied:\n"))
                << question.text.toStdString();
            EXPECT_TRUE(namedIn(question, from + "DORI3.EQY" + reason)) << question.text.toStdString();
            EXPECT_EQ(question.buttons, MsgButtons::OkCancelDefaultCancel);
            const PromptRecord told = *prompter.lastMessage();
            EXPECT_TRUE(told.text.startsWith(BackupRestoreNotDone(r.copied.size()) + "\n\nThe files below were not copied, "
                                                                                      "each named with what it held back." + way
                                             + "\n\nNot copied:\n"))
                << told.text.toStdString();
            // Each way named works: the file cut short is brought back from the backup where it
            // has a whole copy, and refused where it has none.
            if (!bad.unreadable) {
                prompter.clear();
                const bool back = CopySelectedFile(app, bak, data, "DORI3.EQY");
                EXPECT_EQ(back, !c.restore && !c.intoEmpty) << prompter.lastMessage()->text.toStdString();
            }
        }
}

// The data folder's portfolio list (or settings file) there but not read (the disk failed it, or it
// is a link into a synced folder that is away): whom it names, and whose dividend headings it holds,
// could not be told, so the files of a portfolio named in a freed number since the last backup
// went in beside the backup's list naming the deleted one, or its headings. With the list (or the
// settings file), every portfolio whose files differ is held back.
TEST_F(WholeBackup, AListThatCannotBeReadHoldsBackEveryPortfolioItMayNameOtherwise)
{
    for (const char* file : {"PFHEAD.JUV", "JUV.ini"})
        for (const bool link : {false, true}) {
            SCOPED_TRACE(std::string(file) + (link ? ", a link whose folder is away" : ", a read that fails"));
            backedUpPortfolios();
            put(data + "JUV.ini", "[Portfolio]\r\nLastPF=3\r\n[DORI3]\r\nDiv0=Rebate,1\r\n");
            if (QString(file) == "PFHEAD.JUV")
                writeRegister({{1, "Growth"}, {3, "Newer"}});  // portfolio 3 deleted, another named in its number
            buy(3, "NAB", "20050301");
            TestFolder synced;
            if (link) {
                ASSERT_TRUE(QFile::remove(data + file));
                ASSERT_TRUE(QFile::link(synced.file(QStringLiteral("gone/") + file), data + file));
            }
            const QMap<QString, QByteArray> before = files(bak);
            CopyAllResult r;
            {
                ReadFaults faults({{file, link ? 0 : EIO}});
                r = copyAll(data, bak);
            }
            EXPECT_FALSE(r.error);
            EXPECT_EQ(named(files(bak)), named(before));
            EXPECT_TRUE(r.heldBack.contains("DORI3.EQY")) << r.heldBack.join(", ").toStdString();
            // A portfolio the same in both folders is no portfolio left out.
            EXPECT_FALSE(r.heldBack.contains("DORI1.EQY")) << r.heldBack.join(", ").toStdString();
            EXPECT_FALSE(namedIn(*prompter.lastMessage(), "DORI1.EQY")) << prompter.lastMessage()->text.toStdString();
            EXPECT_FALSE(prompter.lastMessage()->text.startsWith(BackupRestoreDone));
        }
}

// The data folder's portfolio list (or settings file) cut to nothing outside the program, after
// a portfolio was deleted and another named in its number: lost, its backup copy kept in place
// unasked, it holds back every portfolio whose files differ, as one that cannot be read does, so no
// new portfolio's files stand beside the backup's older list, and a Restore all into a lost data
// folder brings each portfolio back under its own name and dividend headings.
TEST_F(WholeBackup, AListOrSettingsFileCutToNothingAndKeptHoldsBackWhatItMayNameOtherwise)
{
    for (const char* file : {"PFHEAD.JUV", "JUV.ini"}) {
        SCOPED_TRACE(file);
        prompter.standing.clear();  // Enter
        freedAndFilled(fillWays().front());
        startLooksAt(data);  // the program knows the list and the settings holding entries
        QMap<QString, QByteArray> before = files(bak);
        put(data + file, "");
        const CopyAllResult r = copyAll(data, bak);
        EXPECT_FALSE(r.error);
        EXPECT_EQ(emptyQuestions(), 0);
        EXPECT_EQ(r.lost, QStringList{file});
        before["PFHead.BAK"] = get(data + "PFHead.BAK");  // the list's courtesy copy, a file of its own
        EXPECT_EQ(named(files(bak)), named(before));
        EXPECT_TRUE(r.heldBack.contains("DORI7.EQY")) << r.heldBack.join(", ").toStdString();
        EXPECT_FALSE(r.heldBack.contains("DORI1.EQY")) << r.heldBack.join(", ").toStdString();
        EXPECT_FALSE(prompter.lastMessage()->text.startsWith(BackupRestoreDone));

        clearFolder(data);  // the data folder lost
        completes(copyAll(bak, data), prompter);
        EXPECT_EQ(named(files(data)), named(before));
        EXPECT_EQ(backup::namesListedIn(data).value_or(backup::PortfolioNames{})[7], "Older");
        EXPECT_EQ(heading(data, 7), "Older rebate,1");
    }
}

namespace {

// A file cut to nothing outside the program (a sync tool, another program's crash, a stick pulled
// out): in the data folder before a Backup all (lost: the program knew it holding entries), or in
// the backup before a Restore all.
struct CutShape {
    const char* what;
    bool restore;
    const char* file;
    const char* line;  // what the question says of it
};
const CutShape CutShapes[] = {
    {"the trades file cut in the data folder", false, "DORI3.EQY",
     "Family (portfolio 3): the trades file DORI3.EQY in the data folder was lost outside the program and holds nothing; "
     "the backup's copy, which holds 1 trade, stays as it is"},
    {"the portfolio list cut in the data folder", false, "PFHEAD.JUV",
     "The portfolio list PFHEAD.JUV in the data folder was lost outside the program and holds nothing; the backup's copy, "
     "which holds 2 portfolios, stays as it is"},
    {"the trades file cut in the backup", true, "DORI3.EQY",
     "Family (portfolio 3): the trades file DORI3.EQY in the backup is empty; the data folder's holds 2 trades"},
    {"the portfolio list cut in the backup", true, "PFHEAD.JUV",
     "The portfolio list PFHEAD.JUV in the backup is empty; the data folder's holds 2 portfolios"},
};

// The answers to the question about empty files: Enter, Esc, and the one that copies them.
const std::pair<const char*, MsgAnswer> EmptyAnswers[] = {
    {"Enter", MsgAnswer::Yes}, {"Esc", MsgAnswer::Cancel}, {"copy the empty file", MsgAnswer::No}};

} // namespace

// DORI3.EQY or PFHEAD.JUV cut to nothing went over the backup's only good copy (or, in a restore,
// over the data folder's), "completed", and no command brought it back. In the data folder the cut
// file is lost: Backup all keeps the backup's copy unasked, naming both. In the backup, the one
// question names each such file with its portfolio and what each side holds; Enter and Esc keep
// the copy holding data, its portfolio left as it is and the rest copied; the empty file goes in
// only when chosen, the copy set aside where the restore window lists it, and nothing is asked
// again for it. Then a second copy, Backup all, Restore all and Restore Selected File, and the
// portfolio's figures.
TEST_F(WholeBackup, AnEmptyFileGoesOverACopyHoldingDataOnlyByTheUsersChoiceAndWhatItSetsAsideComesBack)
{
    // The units of portfolio 3 and the portfolios the list names: what its windows show.
    auto figures = [this] {
        selectState(3, "Family");
        QStringList out;
        for (const char* code : {"BHP", "NAB"}) {
            qint32 units = -1;
            EXPECT_FALSE(GetUnitsHeld(app, code, units));
            out << QStringLiteral("%1 %2").arg(code).arg(units);
        }
        for (const PFHeadRecord& r : readRegister())
            if (!r.PortName.isBlank())
                out << r.PortName.trimmed();
        return out.join(", ");
    };
    for (const bool shared : {false, true})
        for (const CutShape& shape : CutShapes)
            for (const auto& [answer, given] : EmptyAnswers) {
                if (!shape.restore && given != MsgAnswer::Yes)
                    continue;  // a backup asks nothing: one run
                SCOPED_TRACE(QStringLiteral("%1, %2, %3").arg(shape.what, answer, shared ? "a shared bank list" : "own bank lists")
                                 .toStdString());
                app.settings.LimitBanks = shared;
                backedUpPortfolios();
                buy(3, "NAB", "20050301");  // a trade saved since
                startLooksAt(data);         // a start since: the program knows every file holding entries
                const QString from = shape.restore ? bak : data, to = shape.restore ? data : bak;
                const QString file = QString::fromLatin1(shape.file);
                put(dataFile(from, file), "");
                const QByteArray held = get(dataFile(to, file));
                const bool keep = given != MsgAnswer::No;

                prompter.standing[MsgButtons::YesNoEscapeKeeps] = given;
                const CopyAllResult r = copyAll(from, to);
                ASSERT_EQ(emptyQuestions(), shape.restore ? 1 : 0);
                EXPECT_FALSE(r.error);
                const bool list = file == "PFHEAD.JUV";
                const bool tied = shared && !list;
                if (shape.restore) {
                    const PromptRecord& q = prompter.shown.front();
                    EXPECT_EQ(q.title, "Copy all Files");
                    EXPECT_TRUE(q.text.contains(QString::fromLatin1(shape.line) + "\n\nThe program leaves a file empty when an "
                                                                                  "end-of-year clearance removes all its entries"))
                        << q.text.toStdString();
                    EXPECT_TRUE(q.text.contains("may be damaged")) << q.text.toStdString();
                    // What Yes leaves as it is with the copy it keeps.
                    EXPECT_TRUE(q.text.contains(file == "PFHEAD.JUV" ? "? Yes keeps them; No puts the empty files"
                                                : tied ? "? Yes keeps them, and the portfolios and the bank accounts they share "
                                                         "are left as they are; No"
                                                       : "? Yes keeps them, each with the other files of its portfolio left as "
                                                         "they are; No"))
                        << q.text.toStdString();
                } else {
                    EXPECT_TRUE(namedIn(copyQuestion(), QString::fromLatin1(shape.line))) << copyQuestion().text.toStdString();
                }
                if (keep) {
                    EXPECT_EQ(shape.restore ? r.kept : r.lost, QStringList{file});
                    EXPECT_EQ(r.refused, shape.restore ? QStringList{QString::fromLatin1(shape.line) + "; it was kept, as chosen."}
                                                       : QStringList());
                    EXPECT_EQ(get(dataFile(to, file)), held);
                    EXPECT_FALSE(r.setAside.contains(dataFile(to, file)));
                    // Not done while anything is held back or a lost file's copy kept apart from it; a
                    // lost file kept is named with its copy.
                    EXPECT_TRUE(prompter.lastMessage()->text.startsWith(BackupRestoreNotDone(r.copied.size())))
                        << prompter.lastMessage()->text.toStdString();
                    // In a restore its portfolio held as it is, the rest copied; in a backup the
                    // copy kept in place holds nothing back, so the backup takes every entry made
                    // since. The list kept holds back with it every portfolio whose files differ,
                    // whom it may name otherwise.
                    const QStringList heldBack = list ? (shared ? QStringList({"Bank1.Dat", "DORI1.DIV", "DORI1.EQY", "DORI3.DIV", "DORI3.EQY"})
                                                                : QStringList({"Bank3.b1", "DORI3.DIV", "DORI3.EQY"}))
                        : !shape.restore ? QStringList()
                        : tied           ? QStringList({"Bank1.Dat", "DORI1.DIV", "DORI1.EQY", "DORI3.DIV"})
                                         : QStringList({"Bank3.b1", "DORI3.DIV"});
                    EXPECT_EQ(r.heldBack, heldBack);
                    EXPECT_EQ(r.copied.contains("DORI1.EQY"), !shared || (!list && !shape.restore));
                    EXPECT_TRUE(prompter.lastMessage()->text.contains(shape.restore ? "Restore all files asks again"
                                                                                    : "Lost outside the program, its entries not "
                                                                                      "back yet:\n"))
                        << prompter.lastMessage()->text.toStdString();
                } else {
                    completes(r, prompter);
                    EXPECT_EQ(r.emptied, QStringList{file});
                    EXPECT_EQ(get(dataFile(to, file)), "");
                    EXPECT_EQ(get(r.keptFolder + "/" + file), held);
                    EXPECT_EQ(named(files(to)), named(files(from)));
                    // In a restore the ledger the trade saved since posted to is set aside with it.
                    EXPECT_TRUE(prompter.lastMessage()->text.endsWith(
                        file + ". Restore Data From Backup lists them, and Restore Selected File brings each back."))
                        << prompter.lastMessage()->text.toStdString();
                }

                // The same copy again asks again only while the copy holding data is kept in a
                // restore; a Backup all keeps the backup's copy of the lost file, unasked, naming it.
                const CopyAllResult again = copyAll(from, to);
                EXPECT_EQ(emptyQuestions(), keep && shape.restore ? 1 : 0);
                if (!keep)
                    completes(again, prompter);
                if (keep && !shape.restore) {
                    EXPECT_EQ(again.lost, QStringList{file});
                    EXPECT_TRUE(again.refused.isEmpty());
                    EXPECT_EQ(get(dataFile(to, file)), held);
                }
                prompter.standing.clear();  // Enter from here on

                // Backup all, then Restore all: each completes, but a Backup all still keeps the
                // backup's copy of the lost file while the loss stands.
                const CopyAllResult backup = copyAll(data, bak);
                if (keep && !shape.restore) {
                    EXPECT_EQ(emptyQuestions(), 0);
                    EXPECT_EQ(backup.lost, QStringList{file});
                } else {
                    EXPECT_EQ(emptyQuestions(), 0);
                    completes(backup, prompter);
                }
                const CopyAllResult restore = copyAll(bak, data);
                EXPECT_EQ(emptyQuestions(), 0);
                completes(restore, prompter);

                // Restore Selected File: from the backup, or where the copy holding data was set
                // aside, which the restore window lists.
                QString source = bak;
                if (!keep) {
                    const std::vector<SetAsideFile> listed =
                        ListSetAsideFiles(shape.restore ? data : bak, shape.restore ? "data folder" : "backup folder");
                    const auto it = std::find_if(listed.begin(), listed.end(), [&](const SetAsideFile& f) { return f.name == file; });
                    ASSERT_NE(it, listed.end());
                    // Shown with what it holds, in entries.
                    EXPECT_TRUE(it->shown.startsWith(file + " (set aside ")) << it->shown.toStdString();
                    EXPECT_TRUE(it->shown.endsWith("): " + EntriesText(file, held))) << it->shown.toStdString();
                    source = it->folder;
                }
                prompter.clear();
                EXPECT_TRUE(CopySelectedFile(app, source, data, file));
                EXPECT_EQ(prompter.lastMessage()->text, "File " + source + file + " copied");
                // The trade saved since stands where the data folder's trades were kept or brought back,
                // and where a backup copied them; a list kept keeps the trades where they stood.
                const bool since = keep && list ? shape.restore : shape.restore == !list;
                EXPECT_EQ(figures(), since ? QString("BHP 1000, NAB 1000, Growth, Family") : QString("BHP 1000, NAB 0, Growth, Family"));
            }
}

// A file of a portfolio missing from the data folder (not empty: deleted outside the program) was
// set aside from the backup with one line in the From/To question, Cancel its default, naming no
// portfolio and nothing of what it held. The program knew it holding entries: it is lost, and the
// backup's copy stays in place, unasked, named with its portfolio and what it holds; the rest of
// its portfolio goes in (the trade saved since with it), and the closing message names the loss
// with the copy that holds its entries. One the program removed itself asks nothing.
TEST_F(WholeBackup, AFileMissingFromTheDataFolderIsLostAndItsBackupCopyStays)
{
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "a shared bank list" : "own bank lists");
        app.settings.LimitBanks = shared;
        backedUpPortfolios();
        buy(3, "NAB", "20050301");  // a trade saved since
        startLooksAt(data);
        const QByteArray dividends = get(bak + "DORI3.DIV");
        ASSERT_TRUE(QFile::remove(path("DORI3.DIV")));  // deleted outside the program
        const CopyAllResult r = copyAll(data, bak);     // Enter
        EXPECT_EQ(emptyQuestions(), 0);
        keepsLostCopy(r, prompter);
        EXPECT_EQ(r.lost, QStringList{"DORI3.DIV"});
        EXPECT_EQ(get(bak + "DORI3.DIV"), dividends);
        EXPECT_EQ(get(bak + "DORI3.EQY"), get(path("DORI3.EQY")));
        EXPECT_TRUE(namedIn(copyQuestion(), "Family (portfolio 3): the dividends file DORI3.DIV in the data folder was lost "
                                            "outside the program and holds nothing; the backup's copy, which holds 2 dividends, "
                                            "stays as it is"))
            << copyQuestion().text.toStdString();
        EXPECT_TRUE(namedIn(*prompter.lastMessage(), "Family (portfolio 3): the dividends file DORI3.DIV is not there; the "
                                                     "backup's copy in " + QDir::toNativeSeparators(backups.path())
                                                         + " holds 2 dividends (BHP 01/09/2003, BHP 01/03/2004)"))
            << prompter.lastMessage()->text.toStdString();
        EXPECT_EQ(lostNames(data), QStringList{"DORI3.DIV"});
    }
    // Removed by the program (a ledger deleted with its account): nothing asked, set aside, done.
    app.settings.LimitBanks = false;
    backedUpPortfolios();
    ASSERT_FALSE(files::remove(path("Bank3.b1")));
    const CopyAllResult r = copyAll(data, bak);
    completes(r, prompter);
    EXPECT_EQ(emptyQuestions(), 0);
    EXPECT_FALSE(QFile::exists(bak + "Bank3.b1"));
    EXPECT_TRUE(QFile::exists(r.keptFolder + "/Bank3.b1"));
}

// Backup Selected File of the dividends the clearance emptied asked, Cancel its default, as if the
// empty file might be damaged. What the program emptied goes over the backup's copy unasked, that
// copy set aside, named; brought back over dividends entered since, what they are is told first.
TEST_F(WholeBackup, ASelectedFileTheProgramEmptiedGoesOverTheBackupsCopyUnasked)
{
    backedUpPortfolios();
    selectState(3, "Family");
    const QByteArray dividends = get(bak + "DORI3.DIV");
    clearance();
    prompter.clear();
    ASSERT_TRUE(CopySelectedFile(app, data, bak, "DORI3.DIV"));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].text.startsWith("File " + data + "DORI3.DIV copied\n\nSet aside in the folder "))
        << prompter.shown[0].text.toStdString();
    EXPECT_EQ(get(bak + "DORI3.DIV"), "");
    ASSERT_EQ(ListSetAsideFiles(bak, "backup folder").size(), 1u);
    EXPECT_EQ(get(ListSetAsideFiles(bak, "backup folder")[0].folder + "DORI3.DIV"), dividends);

    // A dividend entered since, then the backup's empty copy brought back.
    const QByteArray entered = recordBytes<DivRecord>({dividend("BHP", "20050301", 80, 0)});
    ASSERT_FALSE(files::writeAtomic(path("DORI3.DIV"), entered));
    prompter.clear();
    prompter.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(CopySelectedFile(app, bak, data, "DORI3.DIV"));
    EXPECT_TRUE(prompter.shown[0].text.startsWith("Family (portfolio 3): the dividends file DORI3.DIV holds 1 dividend; the "
                                                  "backup's copy is empty.\n\n"))
        << prompter.shown[0].text.toStdString();
    EXPECT_EQ(get(path("DORI3.DIV")), entered);
    prompter.answers = {MsgAnswer::Ok};
    EXPECT_TRUE(CopySelectedFile(app, bak, data, "DORI3.DIV"));
    EXPECT_EQ(get(path("DORI3.DIV")), "");
    const std::vector<SetAsideFile> kept = ListSetAsideFiles(data, "data folder");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(get(kept[0].folder + "DORI3.DIV"), entered);
}

namespace {
// The opens for reading of each file, by path, while a count runs.
QHash<QString, int> opensByPath;
int countOpen(const QString& path)
{
    ++opensByPath[QFileInfo(path).absoluteFilePath()];
    return 0;
}
} // namespace

// A Restore all over a data folder changed since the backup set each replaced file aside with a
// folder creation and a folder flush of its own (1,189 of each for 99 portfolios with their
// ledgers) and read every file over and over. One folder is made and flushed for all; each file
// of the data folder is read once to tell whether it holds other data, and each of the backup's
// once for that and once to copy it.
TEST_F(WholeBackup, ARestoreOverAChangedFolderSetsAsideWithOneFolderAndReadsEachFileOnceToCompare)
{
    clearFolder(data);
    clearFolder(bak);
    std::map<int, QString> names;
    for (int n = 1; n <= MaxPortfolios; ++n)
        names[n] = QStringLiteral("Portfolio %1").arg(n);
    writeRegister(names);
    const QByteArray trade(EqyRecord::Length, 't'), dividend(DivRecord::Length, 'd'), entry(BankTxRecord::Length, 'b');
    for (int n = 1; n <= MaxPortfolios; ++n) {
        put(path(portfolioFileName(n, "EQY")), trade);
        put(path(portfolioFileName(n, "DIV")), dividend);
        put(path(ledgerOf(n)), entry);
    }
    ASSERT_FALSE(copyAll(data, bak).error);
    // Changed since: the trades of the same length, the dividends and the ledgers longer.
    for (int n = 1; n <= MaxPortfolios; ++n) {
        put(path(portfolioFileName(n, "EQY")), QByteArray(EqyRecord::Length, 'T'));
        put(path(portfolioFileName(n, "DIV")), dividend + dividend);
        put(path(ledgerOf(n)), entry + entry);
    }
    opensByPath.clear();
    files::readFaultHook = countOpen;
    QStringList steps;
    CopyAllResult r;
    {
        const IoSteps record;
        r = copyAll(bak, data);
        steps = IoSteps::steps;
    }
    files::readFaultHook = nullptr;
    completes(r, prompter);
    EXPECT_EQ(r.setAside.size(), 3 * MaxPortfolios);
    EXPECT_EQ(steps.count("set aside"), 3 * MaxPortfolios);
    EXPECT_EQ(steps.count("make folder"), 1);
    // The set-aside folder's and its parent's, and the change's own: a few, whatever the count of files.
    EXPECT_LE(steps.count("sync folder"), 4);
    for (int n = 1; n <= MaxPortfolios; ++n)
        for (const QString& name : {portfolioFileName(n, "EQY"), portfolioFileName(n, "DIV"), ledgerOf(n)}) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_LE(opensByPath.value(QFileInfo(path(name)).absoluteFilePath()), 1);
            EXPECT_LE(opensByPath.value(QFileInfo(bak + name).absoluteFilePath()), 2);
        }
}


// A copy that stops at a file it cannot open (to keep the old content, or with the disk full), or at
// a folder it cannot list, names that file or folder and the way on, and changes nothing (the
// copies are put in place together: a failure leaves all old).
TEST_F(WholeBackup, ACopyStoppedAtAFileNamesItAndTheWayOn)
{
    for (const bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "restore" : "backup");
        backedUpPortfolios();
        buy(3, "NAB", "20050301");  // the data folder changed since the backup
        const QString from = restore ? bak : data, to = restore ? data : bak;
        const QString command = restore ? "Restore all files" : "Backup all files";
        const QMap<QString, QByteArray> dataTree = tree(data), bakTree = tree(bak);
        const QStringList listed = ListCopyFiles(from);
        const QStringList steps = IoSteps::recorded([&] { (void)CopyBackupFiles(app, from, to, listed); });
        const qsizetype keep = steps.indexOf("keep");
        ASSERT_GE(keep, 0) << steps.join(", ").toStdString();
        plant(data, dataTree);
        plant(bak, bakTree);
        const auto unchanged = [&] {
            EXPECT_EQ(tree(data), dataTree);
            EXPECT_EQ(tree(bak), bakTree);
        };
        // The copy again, its `step`th counted call failing with `err`.
        const auto stoppedAt = [&](qsizetype step, int err) {
            prompter.clear();
            IoSteps fail(int(step) + 1, err);
            return CopyBackupFiles(app, from, to, listed);
        };
        CopyAllResult r = stoppedAt(keep, EIO);
        ASSERT_TRUE(r.error);
        EXPECT_TRUE(r.error.path.startsWith(to)) << r.error.path.toStdString();
        const QString text = prompter.lastMessage()->text;
        EXPECT_TRUE(text.contains(QStringLiteral("\nThe copy stopped at %1: once it can be read and written (its disk "
                                                 "checked, its permissions set right, or the file moved out of the folder), %2 "
                                                 "copies again.")
                                      .arg(QDir::toNativeSeparators(r.error.path), command)))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith("\nNo file has been changed.")) << text.toStdString();
        unchanged();
        // The disk full: room on it is the way on.
        r = stoppedAt(keep, ENOSPC);
        ASSERT_EQ(r.error.number, FileErr::DiskFull);
        EXPECT_TRUE(prompter.lastMessage()->text.contains(QStringLiteral("\nOnce there is room on the disk that holds %1, %2 copies again.")
                                                              .arg(QDir::toNativeSeparators(r.error.path),
                                                                   command)))
            << prompter.lastMessage()->text.toStdString();
        // The folder copied from cannot be listed: it is named, with the way on, and nothing is copied.
        const qsizetype listing = steps.indexOf("list folder");
        ASSERT_GE(listing, 0) << steps.join(", ").toStdString();
        r = stoppedAt(listing, EIO);
        ASSERT_TRUE(r.error);
        const QString listed_ = prompter.lastMessage()->text;
        EXPECT_TRUE(listed_.contains(QStringLiteral("\nThe folder %1 cannot be listed: once it can be read (its disk or share "
                                                    "there, its permissions set right), %2 copies again.")
                                         .arg(QDir::toNativeSeparators(r.error.path),
                                              command)))
            << listed_.toStdString();
        EXPECT_TRUE(listed_.endsWith("\nNo file has been changed.")) << listed_.toStdString();
        unchanged();
        // A work file of the program's own (the change's journal, its mark in another folder) was
        // named as a file to move out of the folder: moved with the change waiting on it, the start
        // could no longer settle the change. It is named, and left where it is.
        for (const char* step : {"journal", "mark"}) {
            const qsizetype at = steps.indexOf(step);
            if (at < 0 && QString(step) == "mark")
                continue;  // a change all in one folder leaves no mark
            SCOPED_TRACE(step);
            ASSERT_GE(at, 0) << steps.join(", ").toStdString();
            r = stoppedAt(at, EIO);
            ASSERT_TRUE(r.error);
            EXPECT_TRUE(IsProgramWorkFile(QFileInfo(r.error.path).fileName())) << r.error.path.toStdString();
            const QString told = prompter.lastMessage()->text;
            EXPECT_TRUE(told.contains(QStringLiteral("\nThe copy stopped at %1, a file the program keeps for its own work: once "
                                                     "its folder can be read and written (its disk checked, its permissions set "
                                                     "right), %2 copies again. Leave the file where it is: the program needs it "
                                                     "to finish or undo a change.")
                                          .arg(QDir::toNativeSeparators(r.error.path),
                                               command)))
                << told.toStdString();
            EXPECT_FALSE(told.contains("moved out")) << told.toStdString();
            unchanged();
        }
    }
}

// A file lost outside the program and written by it before the user noticed (a buy saved into a
// trades file deleted by mistake, a dividend, a posting into a ledger a sync tool cut, a SELECT
// writing a JUV.ini that was deleted, the list saved with only some names typed back) was asked
// about at every Backup all, Enter keeping the backup's copy and holding the portfolio back, so the
// backup never changed. Backup all with Enter at every question puts it in as the data folder holds
// it, the backup's earlier copy set aside and named in words a user can judge, once; entries made
// since go in at the next Backup all unasked; the loss stands through both, and Restore all brings
// the work back as it stands with the copy set aside that holds the earlier entries, each once,
// naming it, and the loss is over. A lost list or JUV.ini is brought together at the backup
// (below): its earlier copy stays listed, and Restore all says so.
TEST_F(WholeBackup, ALostFileWrittenSinceGoesIntoTheBackupWithTheEarlierCopySetAside)
{
    for (const LostShape& shape : lostShapes()) {
        SCOPED_TRACE(shape.what);
        prompter.standing.clear();  // Enter at every question (the From/To question after Shift+Tab)
        backedUpWithHeadings();
        startLooksAt(data);  // a start since: every file holding entries known so
        const QMap<QString, QByteArray> backupBefore = files(bak);
        const QString file = QString::fromLatin1(shape.file);
        shape.lose(*this);
        shape.write(*this);
        ASSERT_TRUE(QFileInfo(path(file)).size() > 0);

        CopyAllResult r = copyAll(data, bak);
        EXPECT_EQ(emptyQuestions(), 0);
        completes(r, prompter);
        EXPECT_EQ(r.replaced, QStringList{file});
        EXPECT_EQ(get(bak + file), get(path(file)));
        EXPECT_EQ(get(r.keptFolder + "/" + file), backupBefore[file]);
        EXPECT_EQ(lost(backupBefore, {}, bak), QStringList());
        const bool together = file == "PFHEAD.JUV" || file == "JUV.ini";  // brought together at the backup
        for (const PromptRecord& shown : {copyQuestion(), *prompter.lastMessage()}) {
            EXPECT_TRUE(namedIn(shown, QString::fromLatin1(shape.line))) << shown.text.toStdString() << shown.detail.toStdString();
            // One brought together is back in both folders: no way back to offer.
            EXPECT_EQ(namedIn(shown, "Restore Selected File brings it back into the data folder with what was entered since kept"),
                      !together)
                << shown.text.toStdString();
            EXPECT_FALSE(shown.text.contains("bytes")) << shown.text.toStdString();
        }

        // More entries, and Backup all again: current, asking and telling nothing of the loss.
        shape.write(*this);
        r = copyAll(data, bak);
        completes(r, prompter);
        EXPECT_EQ(emptyQuestions(), 0);
        EXPECT_FALSE(namedIn(copyQuestion(), "found missing or empty")) << copyQuestion().text.toStdString();
        EXPECT_EQ(named(files(bak)), named(files(data)));

        // The loss stands; Restore all brings back the work as it stands with the earlier copy set
        // aside for the loss, each entry once, names that copy, and the loss is over. A list or
        // JUV.ini brought together at the backup has no loss: its earlier copy stays listed, and
        // the message says so.
        EXPECT_EQ(lostNames(data).contains(file), !together);
        const QMap<QString, QByteArray> now = files(data);
        completes(copyAll(bak, data), prompter);
        const QString told = prompter.lastMessage()->text;
        EXPECT_TRUE(lostNames(data).isEmpty());
        const std::vector<SetAsideFile> aside = ListSetAsideFiles(bak, "backup folder", CurrentLosses(app));
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0].name, file);
        EXPECT_EQ(get(aside[0].folder + file), backupBefore[file]);
        EXPECT_FALSE(aside[0].shown.endsWith(" lost outside the program lacks")) << aside[0].shown.toStdString();
        if (!together) {
            QMap<QString, QByteArray> whole = now;
            whole.remove(file);
            QMap<QString, QByteArray> after = files(data);
            EXPECT_EQ(after.take(file).size(), backupBefore[file].size() + now[file].size());
            EXPECT_EQ(named(after), named(whole));
            EXPECT_TRUE(told.contains("Brought back with the backup's copies, each entry once, the earlier copies set aside "
                                      "for their losses:\n" + file + ": "))
                << told.toStdString();
            EXPECT_FALSE(told.contains("set aside earlier, which no loss lacks")) << told.toStdString();
            EXPECT_TRUE(namedIn(copyQuestion(), "the earlier copy set aside for its loss, ")) << copyQuestion().text.toStdString();
            // The question says the file is set aside first only where it is.
            const bool asideInData = !QDir(data).entryList({QStringLiteral("vemo-set-aside-*")}, QDir::Dirs).isEmpty();
            EXPECT_EQ(copyQuestion().text.contains("each as it is now is set aside first"), asideInData)
                << copyQuestion().text.toStdString();
            continue;
        }
        EXPECT_EQ(named(files(data)), named(now));
        EXPECT_TRUE(told.contains("\n\n1 copy set aside earlier, which no loss lacks, stays where Restore Data From Backup "
                                  "lists it, and Restore Selected File brings it back:\n" + aside[0].shown))
            << told.toStdString();

        // The earlier copy brought back keeps what was entered since: each portfolio's name and
        // dividend headings.
        prompter.clear();
        ASSERT_TRUE(CopySelectedFile(app, aside[0].folder, data, file));
        if (file == "PFHEAD.JUV") {
            const backup::PortfolioNames names = backup::namesListedIn(data).value_or(backup::PortfolioNames{});
            EXPECT_EQ(names[1], "Growth");
            EXPECT_EQ(names[3], "Family");
        } else {
            EXPECT_EQ(heading(data, 1), "Growth rebate,1");
            EXPECT_EQ(heading(data, 3), "Family levy,0");
        }
        EXPECT_TRUE(lostNames(data).isEmpty());
    }
}

// A JUV.ini or list lost and made again holding nothing new (a SELECT writing only the last
// portfolio, a name typed back) went into the backup as it stood, the earlier copy set aside: Restore
// all brought back a JUV.ini without the dividend headings, a list without the other names, and the
// data folder's reports went on without them. Backup all with Enter brings the file together with
// the backup's earlier copy, what was set since over it, into both folders, names what it brings
// back, and settles the loss, which the backup folder's record carries no more: the next Backup all
// tells nothing, Restore all brings back everything.
TEST_F(WholeBackup, ALostListOrSettingsFileMadeAgainGetsTheBackupsEarlierNamesAndHeadingsBackInBothFolders)
{
    // What both folders hold of portfolios 1 and 3: their names, or their first dividend headings.
    const auto names = [this](const char* one, const char* three) {
        return [this, one, three] {
            for (const QString& folder : {data, bak}) {
                const backup::PortfolioNames listed = backup::namesListedIn(folder).value_or(backup::PortfolioNames{});
                EXPECT_EQ(listed[1], one);
                EXPECT_EQ(listed[3], three);
            }
        };
    };
    const auto headings = [this](const char* one, const char* three) {
        return [this, one, three] {
            for (const QString& folder : {data, bak}) {
                EXPECT_EQ(heading(folder, 1), one);
                EXPECT_EQ(heading(folder, 3), three);
            }
        };
    };
    const struct {
        const char* what;
        const char* file;
        std::function<void()> remake;
        const char* brought;
        std::function<void()> check;
    } cases[] = {
        {"JUV.ini deleted, then a SELECT", "JUV.ini", [this] { ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0)); },
         "the dividend headings of portfolios 1 and 3 brought back from the backup's copy",
         headings("Growth rebate,1", "Family levy,0")},
        {"JUV.ini deleted, then a SELECT and portfolio 3's heading typed again", "JUV.ini",
         [this] {
             ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));
             headed(3, "Family trust levy,1");
         },
         "the dividend headings of portfolio 1 brought back from the backup's copy",
         headings("Growth rebate,1", "Family trust levy,1")},
        {"the list deleted, then one name typed back", "PFHEAD.JUV", [this] { listSavedWithFamily(); },
         "1 portfolio (1 Growth) brought back from the backup's copy", names("Growth", "Family")},
        {"the list deleted, then one name typed back otherwise", "PFHEAD.JUV",
         [this] {
             PortfolioList list(app);
             list.load();
             list.nameEdited(3, "Family Trust");
             ASSERT_TRUE(list.save());
         },
         "1 portfolio (1 Growth) brought back from the backup's copy", names("Growth", "Family Trust")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.standing.clear();  // Enter at every question
        backedUpWithHeadings();
        startLooksAt(data);
        const QByteArray earlier = get(bak + c.file);
        ASSERT_TRUE(QFile::remove(path(c.file)));
        c.remake();

        CopyAllResult r = copyAll(data, bak);
        completes(r, prompter);
        EXPECT_EQ(emptyQuestions(), 0);
        EXPECT_EQ(get(bak + c.file), get(path(c.file)));
        EXPECT_EQ(get(r.keptFolder + "/" + c.file), earlier);
        c.check();
        for (const PromptRecord& shown : {copyQuestion(), *prompter.lastMessage()}) {
            EXPECT_TRUE(namedIn(shown, c.brought)) << shown.text.toStdString() << shown.detail.toStdString();
            // Its loss is over: no way back offered, no loss said to stand.
            EXPECT_TRUE(lostListEnd(shown, c.file).contains("its entries are back in both")) << shown.text.toStdString();
            EXPECT_FALSE(namedIn(shown, "the loss stands till then")) << shown.text.toStdString();
        }
        EXPECT_TRUE(lostNames(data).isEmpty());
        EXPECT_TRUE(files::carriedLosses(bak).empty());  // the backup's copy holds every entry

        r = copyAll(data, bak);
        completes(r, prompter);
        EXPECT_FALSE(namedIn(copyQuestion(), "found missing or empty")) << copyQuestion().text.toStdString();

        clearFolder(data);
        completes(copyAll(bak, data), prompter);
        c.check();
    }
}

// The data folder refusing the file brought together (a folder gone read-only): the backup holds
// it whole, the data folder's file stays as it was and stays lost, asked again; the closing
// message says so, never "completed".
TEST_F(WholeBackup, ALostSettingsFileTheDataFolderCannotTakeBackStaysLostAndIsTold)
{
    static QString refused;
    refused = path("JUV.ini");
    backedUpWithHeadings();
    ASSERT_TRUE(QFile::remove(path("JUV.ini")));
    ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));
    const QByteArray remade = get(path("JUV.ini"));
    files::writeFaultHook = [](const QString& p) { return p.startsWith(refused) ? EROFS : 0; };
    const CopyAllResult r = copyAll(data, bak);
    files::writeFaultHook = nullptr;
    EXPECT_FALSE(r.error);
    EXPECT_EQ(get(path("JUV.ini")), remade);
    EXPECT_EQ(heading(bak, 1), "Growth rebate,1");
    EXPECT_TRUE(lostNames(data).contains("JUV.ini"));
    ASSERT_EQ(r.leftAsIs.size(), 1);
    EXPECT_TRUE(r.leftAsIs[0].startsWith("JUV.ini in the data folder could not be written with what the backup's copy "
                                         "brings back"))
        << r.leftAsIs[0].toStdString();
    EXPECT_TRUE(prompter.lastMessage()->text.startsWith(BackupRestoreNotDone(r.copied.size())))
        << prompter.lastMessage()->text.toStdString();
    // Its loss stands: told with the way back, the headings brought into the backup alone.
    const QString end = lostListEnd(*prompter.lastMessage(), "JUV.ini");
    EXPECT_TRUE(end.endsWith("the loss stands till then.")) << prompter.lastMessage()->text.toStdString();
    EXPECT_TRUE(namedIn(*prompter.lastMessage(), "brought back from the backup's copy into the backup"))
        << prompter.lastMessage()->text.toStdString();
}

// The question about empty files was the one a keyboard user met after the From/To question
// (Shift+Tab, Enter there), and a key could lose a copy holding data or hold a portfolio back. A
// backup asks nothing of a lost file: cut or deleted, its backup copy stays in place, no portfolio
// is held back for it, and the backup takes every entry made since.
TEST_F(WholeBackup, ALostFileKeptInPlaceLosesNoCopyAndHoldsNoPortfolioBack)
{
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "cut to nothing");
        prompter.standing.clear();
        backedUpWithHeadings();
        startLooksAt(data);
        const QMap<QString, QByteArray> backupBefore = files(bak);
        if (deleted)
            ASSERT_TRUE(QFile::remove(path("DORI3.DIV")));
        else
            put(path("DORI3.DIV"), "");  // cut outside the program
        buy(3, "NAB", "20050301");   // and a buy of its portfolio since
        const CopyAllResult r = copyAll(data, bak);
        EXPECT_EQ(emptyQuestions(), 0);
        keepsLostCopy(r, prompter);
        EXPECT_EQ(r.lost, QStringList{"DORI3.DIV"});
        EXPECT_EQ(get(bak + "DORI3.EQY"), get(path("DORI3.EQY")));
        EXPECT_EQ(get(bak + "Bank3.b1"), get(path("Bank3.b1")));
        EXPECT_EQ(lost(backupBefore, {}, bak), QStringList());
        EXPECT_EQ(get(bak + "DORI3.DIV"), backupBefore["DORI3.DIV"]);
    }
}

// The routine backup ended a loss: from then on nothing told it or marked it, while every figure
// lacked the earlier entries, and Restore all said "completed"; after a second loss the notice named
// the backup's copy, not the one set aside. Each command against each shape of a lost trades file,
// Enter at every question: what the files hold after, whether the loss stands, where its entries
// are, and what the closing message says. No backup ends a loss; Restore all and the way back the
// notice names do, with each entry once.
TEST_F(WholeBackup, EachCommandAgainstEachShapeOfALossKeepsItTillItsEntriesAreBack)
{
    const QString file = "DORI3.EQY";
    // Each shape takes the first steps of one history: the file deleted (or cut), a buy saved into
    // it, Backup all, the file deleted again.
    const std::function<void()> history[] = {
        [this] { ASSERT_TRUE(QFile::remove(path("DORI3.EQY"))); },
        [this] { buy(3, "NAB", "20050301"); },
        [this] { (void)copyAll(data, bak); },
        [this] { ASSERT_TRUE(QFile::remove(path("DORI3.EQY"))); },
    };
    const struct Shape {
        const char* what;
        int steps;
        bool cut;  // its first step cuts the file to nothing instead
        const char* copyTold;  // what the selection's notice names as holding the lost entries
    } shapes[] = {
        {"deleted", 1, false, "the backup's copy in "},
        {"cut to nothing", 1, true, "the backup's copy in "},
        {"lost while the program is open, then a buy saved", 2, false, "the backup's copy in "},
        {"written since, then Backup all", 3, false, "the copy set aside on "},
        {"lost twice", 4, false, "the copy set aside on "},
    };
    enum Command { BackupAll, BackupSelected, RestoreAll, RestoreSelected };
    const char* commandNames[] = {"Backup all", "Backup Selected File", "Restore all", "Restore Selected File of the copy named"};
    const struct Row {
        int shape;
        Command command;
        const char *data, *backup;  // the trades each holds after
        bool lost;
        const char* copy;  // where the loss's entries are after: "backup", "aside"
    } rows[] = {
        {0, BackupAll, "", "BHP", true, "backup"},
        {0, BackupSelected, "", "BHP", true, "backup"},
        {0, RestoreAll, "BHP", "BHP", false, ""},
        {0, RestoreSelected, "BHP", "BHP", false, ""},
        {1, BackupAll, "", "BHP", true, "backup"},
        {1, BackupSelected, "", "BHP", true, "backup"},
        {1, RestoreAll, "BHP", "BHP", false, ""},
        {1, RestoreSelected, "BHP", "BHP", false, ""},
        {2, BackupAll, "NAB", "NAB", true, "aside"},
        {2, BackupSelected, "NAB", "NAB", true, "aside"},
        {2, RestoreAll, "BHP NAB", "BHP", false, ""},
        {2, RestoreSelected, "BHP NAB", "BHP", false, ""},
        {3, BackupAll, "NAB", "NAB", true, "aside"},
        {3, BackupSelected, "NAB", "NAB", true, "aside"},
        {3, RestoreAll, "BHP NAB", "NAB", false, ""},
        {3, RestoreSelected, "BHP NAB", "NAB", false, ""},
        {4, BackupAll, "", "NAB", true, "aside"},
        {4, BackupSelected, "", "NAB", true, "aside"},
        {4, RestoreAll, "BHP NAB", "NAB", false, ""},
        {4, RestoreSelected, "BHP NAB", "NAB", false, ""},
    };
    for (const Row& row : rows) {
        const Shape& shape = shapes[row.shape];
        SCOPED_TRACE(QStringLiteral("%1: %2").arg(shape.what, commandNames[row.command]).toStdString());
        prompter.standing.clear();  // Enter at every question
        backedUpWithHeadings();
        startLooksAt(data);
        if (shape.cut)
            put(path("DORI3.EQY"), "");
        for (int step = shape.cut ? 1 : 0; step < shape.steps; ++step)
            history[step]();
        // The selection tells it once, naming the copy that holds its entries; Enter keeps it.
        prompter.clear();
        TellLosses(app, "Select Portfolio", true, 3);
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_TRUE(prompter.shown[0].text.contains(QStringLiteral("Family (portfolio 3): the trades file DORI3.EQY ")))
            << prompter.shown[0].text.toStdString();
        EXPECT_TRUE(prompter.shown[0].text.contains(QString::fromLatin1(shape.copyTold))) << prompter.shown[0].text.toStdString();
        if (row.shape == 4)  // what was entered since is kept by the program, and named
            EXPECT_TRUE(prompter.shown[0].text.contains("what was entered since it was first lost (1 trade (NAB 01/03/2005)) is "
                                                        "kept by the program and comes back with it"))
                << prompter.shown[0].text.toStdString();

        prompter.clear();
        bool done = true;
        switch (row.command) {
        case BackupAll: (void)copyAll(data, bak); break;
        case BackupSelected: done = CopySelectedFile(app, data, bak, file); break;
        case RestoreAll: (void)copyAll(bak, data); break;
        case RestoreSelected: {
            const std::optional<files::LostFile> l = files::lossOf(path(file));
            ASSERT_TRUE(l.has_value());
            const QString copy = LossCopyPath(app, *l);
            done = CopySelectedFile(app, QFileInfo(copy).absolutePath() + "/", data, file);
            break;
        }
        }
        EXPECT_EQ(codes(path(file)), row.data);
        EXPECT_EQ(codes(bak + file), row.backup);
        const std::optional<files::LostFile> after = files::lossOf(path(file));
        ASSERT_EQ(after.has_value(), row.lost);
        if (after) {
            EXPECT_EQ(after->copy.isEmpty() ? "backup" : "aside", QString::fromLatin1(row.copy)) << after->copy.toStdString();
            // The earlier entries are where the loss points.
            EXPECT_EQ(codes(LossCopyPath(app, *after)), QString::fromLatin1(row.copy) == "aside" ? "BHP" : row.backup);
        }
        // A closing message names the loss that stands, and the copy holding its entries; none
        // says so of a loss that is over.
        if (done)
            EXPECT_EQ(prompter.lastMessage()->text.contains("Lost outside the program, its entries not back yet:\n"), row.lost)
                << prompter.lastMessage()->text.toStdString();
    }
}

// After the SELECT told a file lost, the way back it names (Restore Selected File) brought back
// the backup's copy over the file holding what was entered since: the buy typed again, its posting
// stood twice; for a ledger, the trade stood twice; and its question warned that an entry may stand
// without its posting, Cancel the default. The restore keeps what was entered since beside the
// backup's entries, each once, and names it, in one plain question whose default brings it back;
// so does the earlier copy a Backup all set aside.
TEST_F(WholeBackup, RestoringALostFileKeepsEachEntryMadeSinceOnce)
{
    const struct Case {
        const char* what;
        const char* file;
        bool fromAside;  // the earlier copy a Backup all set aside, else the backup's copy
        const char* since;  // what the messages name as entered since
    } cases[] = {
        {"trades file", "DORI3.EQY", false, "1 trade (NAB 01/03/2005)"},
        {"ledger", "Bank3.b1", false, "1 posting (NAB 01/03/2005)"},
        {"trades file, from the copy set aside", "DORI3.EQY", true, "1 trade (NAB 01/03/2005)"},
        {"ledger, from the copy set aside", "Bank3.b1", true, "1 posting (NAB 01/03/2005)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.standing.clear();
        backedUpWithHeadings();
        const QByteArray trades = get(path("DORI3.EQY")), ledger = get(path("Bank3.b1"));
        ASSERT_TRUE(QFile::remove(path(c.file)));
        buy(3, "NAB", "20050301");  // the trade and its posting
        QString from = bak;
        if (c.fromAside) {
            completes(copyAll(data, bak), prompter);
            const std::vector<SetAsideFile> aside = ListSetAsideFiles(bak, "backup folder");
            ASSERT_EQ(aside.size(), 1u);
            from = aside[0].folder;
        }
        prompter.clear();
        ASSERT_TRUE(CopySelectedFile(app, from, data, c.file));  // OK, as Shift+Tab, Enter answers
        ASSERT_EQ(prompter.shown.size(), 2);
        EXPECT_TRUE(prompter.shown[0].text.contains(QStringLiteral("holds %1 entered since").arg(c.since)))
            << prompter.shown[0].text.toStdString();
        EXPECT_TRUE(prompter.shown[0].text.contains("nothing needs typing again")) << prompter.shown[0].text.toStdString();
        // One thing said, the way back the default: no warning of a portfolio mixed, no Cancel first.
        EXPECT_FALSE(prompter.shown[0].text.contains("without its posting")) << prompter.shown[0].text.toStdString();
        EXPECT_TRUE(prompter.shown[0].text.endsWith("\n\nCopy it?")) << prompter.shown[0].text.toStdString();
        EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::OkCancel);
        EXPECT_TRUE(prompter.shown[1].text.contains(QStringLiteral("Kept with it, entered since the loss: %1. Nothing needs "
                                                                   "typing again").arg(c.since)))
            << prompter.shown[1].text.toStdString();
        // Each entry once: the first buy and the one since, in both files.
        const QByteArray nab = recordBytes<EqyRecord>({vemo::testing::eqyRow("NAB", "20050301", "B", 1000, 1000, 5029.95)});
        const QByteArray nabPosting = recordBytes<BankTxRecord>({posting("20050301", "NAB", 5029.95, 0)});
        EXPECT_EQ(get(path("DORI3.EQY")), trades + nab);
        EXPECT_EQ(get(path("Bank3.b1")), ledger + nabPosting);
        EXPECT_FALSE(lostNames(data).contains(c.file));
    }
}

// A list or JUV.ini cut to nothing and kept at Backup all's question held its portfolios back
// only until the next write (the list saved, a SELECT): the next Backup all completed over the
// backup's copy. Lost, its backup copy kept in place, then written, it goes in at the next Backup
// all brought together with the backup's earlier copy, which is set aside, named; after a lost data
// folder, Restore all and Restore Selected File of that copy bring back each portfolio's name and
// dividend headings.
TEST_F(WholeBackup, AListOrSettingsFileCutKeptThenWrittenKeepsItsEarlierCopyWhereRestoreReachesIt)
{
    const struct Case {
        const char* file;
        std::function<void()> write;
    } cases[] = {
        {"PFHEAD.JUV", [this] { listSavedWithFamily(); }},
        {"JUV.ini", [this] { ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        prompter.standing.clear();  // Enter
        backedUpWithHeadings();
        startLooksAt(data);
        const QByteArray held = get(bak + c.file);
        put(path(c.file), "");
        CopyAllResult r = copyAll(data, bak);
        ASSERT_EQ(emptyQuestions(), 0);
        EXPECT_EQ(r.lost, QStringList{c.file});
        EXPECT_EQ(get(bak + c.file), held);
        c.write();
        ASSERT_GT(QFileInfo(path(c.file)).size(), 0);
        r = copyAll(data, bak);
        EXPECT_EQ(emptyQuestions(), 0);
        completes(r, prompter);
        EXPECT_TRUE(namedIn(copyQuestion(), QString(c.file) + " in the data folder was found empty and written since"))
            << copyQuestion().text.toStdString();
        EXPECT_EQ(get(r.keptFolder + "/" + c.file), held);

        clearFolder(data);  // the data folder lost
        completes(copyAll(bak, data), prompter);
        const std::vector<SetAsideFile> aside = ListSetAsideFiles(bak, "backup folder");
        ASSERT_EQ(aside.size(), 1u);
        ASSERT_TRUE(CopySelectedFile(app, aside[0].folder, data, c.file));
        EXPECT_EQ(backup::namesListedIn(data).value_or(backup::PortfolioNames{})[1], "Growth");
        EXPECT_EQ(heading(data, 1), "Growth rebate,1");
        EXPECT_EQ(heading(data, 3), "Family levy,0");
    }
}

// After a lost data folder, the start made an empty list, a portfolio's name typed back into its
// own number counted as a new portfolio the program emptied, and one buy later Backup all replaced
// the backup's trades and set its dividends aside with no question. The data folder's files gone
// (its record left), the start tells every file lost in one notice, with the copy that holds its
// entries; the name typed back tells nothing more; Backup all with Enter asks nothing, keeps the
// backup's copy of each file still lost in place, brings the list together with the backup's names,
// and puts the buy and its posting in, the earlier copies set aside: Restore all into the folder
// lost again brings back the work with every entry of those copies, and nothing the backup held is
// lost.
TEST_F(WholeBackup, ALostDataFolderWithANameTypedBackAndOneBuyKeepsEveryCopyAndTakesTheBuy)
{
    backedUpWithHeadings();
    startLooksAt(data);
    const QMap<QString, QByteArray> backupBefore = files(bak);
    for (const QString& name : QDir(data).entryList(QDir::Files))  // the hidden record stays
        ASSERT_TRUE(QFile::remove(path(name)));
    prompter.clear();
    {
        const StartLook look(app);  // the start
        PortfolioList list(app);
        list.load();
        ASSERT_EQ(prompter.shown.size(), 1);
        const PromptRecord& told = prompter.shown[0];
        EXPECT_EQ(told.buttons, MsgButtons::YesNoEscapeKeeps);  // Enter keeps each loss
        // The list names no portfolio now: each file by its portfolio's number.
        for (const char* line : {"portfolio list PFHEAD.JUV is ",
                                 "Portfolio 3: the trades file DORI3.EQY is not there; the backup's copy in ",
                                 "Portfolio 3: the bank ledger Bank3.b1 is not there; the backup's copy in ",
                                 "settings file JUV.ini is not there; the backup's copy in "})
            EXPECT_TRUE(namedIn(told, line)) << line << "\n" << told.text.toStdString() << told.detail.toStdString();
        list.nameEdited(3, "Family");
        ASSERT_TRUE(list.save());
        EXPECT_EQ(prompter.shown.size(), 1);  // told once
    }
    buy(3, "NAB", "20050301");
    CopyAllResult r = copyAll(data, bak);  // Enter
    EXPECT_EQ(emptyQuestions(), 0);
    r.lost.sort();
    EXPECT_EQ(r.lost, QStringList({"Bank1.b1", "DORI1.DIV", "DORI1.EQY", "DORI3.DIV", "JUV.ini"}));
    EXPECT_TRUE(r.heldBack.isEmpty()) << r.heldBack.join(", ").toStdString();
    // The list written since goes in brought together with the backup's names, into both folders.
    for (const char* file : {"PFHEAD.JUV", "DORI3.EQY", "Bank3.b1"})
        EXPECT_EQ(get(bak + file), get(path(file))) << file;
    // The list's loss is over; the trades file's and the ledger's stand, each told with its way back.
    const PromptRecord closing = *prompter.lastMessage();
    EXPECT_TRUE(lostListEnd(closing, "PFHEAD.JUV").contains("its entries are back in both")) << closing.text.toStdString();
    for (const char* file : {"DORI3.EQY", "Bank3.b1"})
        EXPECT_TRUE(lostListEnd(closing, file).endsWith("the loss stands till then.")) << file << closing.text.toStdString();
    EXPECT_EQ(backup::namesListedIn(data).value_or(backup::PortfolioNames{})[1], "Growth");
    for (const char* file : {"DORI3.DIV", "DORI1.EQY", "DORI1.DIV", "Bank1.b1", "JUV.ini"})
        EXPECT_EQ(get(bak + file), backupBefore[file]) << file;
    EXPECT_EQ(lost(backupBefore, {}, bak), QStringList());

    const QMap<QString, QByteArray> now = files(data);
    clearFolder(data);
    (void)copyAll(bak, data);
    // The losses the backup carried come back with the earlier copies set aside for them: every
    // entry of both, the losses over.
    EXPECT_EQ(codes(path("DORI3.EQY")), "BHP NAB");
    for (const QByteArray& ledger : {now["Bank3.b1"], backupBefore["Bank3.b1"]})
        EXPECT_EQ(EntriesLacking("Bank3.b1", ledger, get(path("Bank3.b1"))), QByteArray());
    EXPECT_EQ(lostNames(data), QStringList());
    EXPECT_EQ(get(path("DORI3.DIV")), backupBefore["DORI3.DIV"]);
    EXPECT_EQ(get(path("DORI1.EQY")), backupBefore["DORI1.EQY"]);
    EXPECT_EQ(backup::namesListedIn(data).value_or(backup::PortfolioNames{})[1], "Growth");
    EXPECT_EQ(heading(data, 1), "Growth rebate,1");
    EXPECT_EQ(heading(data, 3), "Family levy,0");
}

// An options or property file was not brought together with what was entered since: restored over
// the file made again after its loss, the entries entered since were set aside, to type again.
// Every kind comes back with what was entered since kept, each entry once: nothing to type again.
TEST_F(WholeBackup, ALostOptionsOrPropertyFileComesBackWithWhatWasEnteredSince)
{
    auto option = [](const char* code, const char* date) {
        OptRecord r;
        r.Code = QString::fromLatin1(code);
        r.TranDate = QString::fromLatin1(date);
        return r;
    };
    const struct Case {
        const char* file;
        QByteArray earlier, since;
        const char* said;  // what was entered since, in words
    } cases[] = {
        {"DORI3.OPT", recordBytes<OptRecord>({option("BHP", "20040101")}), recordBytes<OptRecord>({option("NAB", "20050301")}),
         "1 option entry (NAB 01/03/2005)"},
        {"DORI3.PRO", recordBytes<ProRecord>({vemo::testing::pro("HOUSE", "20010301", "A", "Purchase", 300000)}),
         recordBytes<ProRecord>({vemo::testing::pro("FLAT", "20050301", "A", "Purchase", 200000)}),
         "1 property entry (FLAT 01/03/2005)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        backedUpWithHeadings();
        put(path(c.file), c.earlier);
        completes(copyAll(data, bak), prompter);
        startLooksAt(data);
        ASSERT_TRUE(QFile::remove(path(c.file)));
        files::StagedFiles staged(data);
        ASSERT_FALSE(staged.stage(path(c.file), c.since));
        ASSERT_FALSE(staged.commit());
        ASSERT_TRUE(lostNames(data).contains(c.file));

        prompter.clear();
        ASSERT_TRUE(CopySelectedFile(app, bak, data, c.file));
        ASSERT_EQ(prompter.shown.size(), 2);
        EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::OkCancel);  // the way back is the default
        EXPECT_FALSE(prompter.shown[0].text.contains("type them again")) << prompter.shown[0].text.toStdString();
        EXPECT_TRUE(prompter.shown[1].text.contains(QStringLiteral("Kept with it, entered since the loss: %1. Nothing needs "
                                                                   "typing again")
                                                        .arg(c.said)))
            << prompter.shown[1].text.toStdString();
        EXPECT_EQ(get(path(c.file)).size(), c.earlier.size() + c.since.size());
        EXPECT_FALSE(lostNames(data).contains(c.file));
    }
}

// A file the program makes for the first time (a fresh data folder's files, a portfolio's first
// ledger, the first dividends file of a portfolio an earlier version never made one for) is no
// loss to ask or tell about where the backup holds nothing it would replace.
TEST_F(WholeBackup, AFileMadeForTheFirstTimeIsNoLossWhereTheBackupHoldsNothingToLose)
{
    const struct Case {
        const char* what;
        std::function<void()> lay, make;
    } cases[] = {
        {"a fresh data folder, a portfolio named and used", [] {},
         [this] {
             PortfolioList list(app);
             list.load();
             list.nameEdited(1, "Growth");
             ASSERT_TRUE(list.save());
             ASSERT_TRUE(MakePortfolioCurrent(app, 1, "Growth", 0));
             usedPortfolio(1, true);
             headed(1, "Growth rebate,1");
         }},
        {"a portfolio's first ledger", [this] { backedUpPortfolios(); },
         [this] { ASSERT_FALSE(files::append(path("Bank3.b2"), recordBytes<BankTxRecord>({posting("20050402", "Rent", 0, 400)}))); }},
        {"the first dividends file of an earlier version's portfolio",
         [this] {
             writeRegister({{3, "Family"}});
             put(path("DORI3.EQY"), recordBytes<EqyRecord>({vemo::testing::eqyRow("BHP", "20030301", "B", 1000, 1000, 5029.95)}));
             put(path("JUV.ini"), "[Portfolio]\r\nLastPF=3\r\n");
             for (const char* name : {"PFHEAD.JUV", "DORI3.EQY", "JUV.ini"})  // the earlier version's Backup all
                 put(bak + name, get(path(name)));
         },
         [this] {
             ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));
             ASSERT_FALSE(files::append(path("DORI3.DIV"), recordBytes<DivRecord>({dividend("BHP", "20050901", 70, 0)})));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.settings.LimitBanks = false;
        clearFolder(data);
        clearFolder(bak);
        c.lay();
        prompter.clear();
        c.make();
        for (const PromptRecord& p : prompter.shown)
            EXPECT_FALSE(p.text.contains("outside the program")) << p.text.toStdString();
        completes(copyAll(data, bak), prompter);
        EXPECT_EQ(emptyQuestions(), 0);
        EXPECT_EQ(named(files(bak)), named(files(data)));
    }
}

// Backup Selected File of a trades file lost and written since put it over the backup's copy
// unasked. It is asked first, naming what each copy holds; neither answer loses a copy, and Enter
// (OK) keeps the backup current: the earlier copy is set aside where Restore Selected File brings
// it back with the entries made since, the loss pointing at it. A copy into another folder, which
// held nothing of it, changes nothing of the loss.
TEST_F(WholeBackup, ALostFileBackedUpAloneIsAskedAboutFirst)
{
    backedUpWithHeadings();
    const QByteArray held = get(bak + "DORI3.EQY");
    ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
    buy(3, "NAB", "20050301");
    TestFolder elsewhere;
    prompter.clear();
    completes(CopyBackupFiles(app, data, elsewhere.path() + "/", ListCopyFiles(data)), prompter);
    EXPECT_EQ(emptyQuestions(), 0);
    EXPECT_TRUE(lostNames(data).contains("DORI3.EQY"));
    prompter.clear();
    prompter.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(CopySelectedFile(app, data, bak, "DORI3.EQY"));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].text.startsWith(
        "Family (portfolio 3): the trades file DORI3.EQY in the data folder was found missing and made again since, and holds "
        "1 trade (NAB 01/03/2005); the backup's earlier copy holds 1 trade (BHP 01/03/2003).\n\nA file found missing or "
        "empty outside the program"))
        << prompter.shown[0].text.toStdString();
    EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(get(bak + "DORI3.EQY"), held);
    prompter.clear();
    EXPECT_TRUE(CopySelectedFile(app, data, bak, "DORI3.EQY"));  // Enter
    EXPECT_EQ(get(bak + "DORI3.EQY"), get(path("DORI3.EQY")));
    ASSERT_EQ(ListSetAsideFiles(bak, "backup folder").size(), 1u);
    EXPECT_EQ(get(ListSetAsideFiles(bak, "backup folder")[0].folder + "DORI3.EQY"), held);
    // The loss stands, its copy the one set aside; Backup all asks nothing of it.
    const std::optional<files::LostFile> l = files::lossOf(path("DORI3.EQY"));
    ASSERT_TRUE(l.has_value());
    EXPECT_EQ(QFileInfo(l->copy).canonicalFilePath(),
              QFileInfo(ListSetAsideFiles(bak, "backup folder")[0].folder + "DORI3.EQY").canonicalFilePath());
    prompter.clear();
    completes(copyAll(data, bak), prompter);
    EXPECT_EQ(emptyQuestions(), 0);
    // The earlier copy comes back with the buy made since, each once.
    const QByteArray since = get(path("DORI3.EQY"));
    ASSERT_TRUE(CopySelectedFile(app, ListSetAsideFiles(bak, "backup folder")[0].folder, data, "DORI3.EQY"));
    EXPECT_EQ(get(path("DORI3.EQY")), held + since);
}

// The loss is noted before the data that follows it goes in: stopped at any step of the write (a
// buy saved where the trades file was deleted, a posting appended where the ledger was cut, a
// SELECT writing a deleted JUV.ini) and started again, or failing at it, the write leaves the file
// as it was found or the loss noted, and Backup all with Enter sets the backup's copy aside before
// it puts the file in. A stray copy of what was entered since beside the file (a start stopped
// before its record) is never taken into it. A Backup all stopped at any step leaves the backup's
// copy in place or set aside, and the records that go with it (the time each copy was taken, the
// losses the folder set aside in carries) as its copies stand: none for copies not set aside.
TEST_F(WholeBackup, ALossIsKeptThroughAStopOrAFailureAtAnyStepOfTheWriteAndOfTheBackup)
{
    // Written as the program writes, its failures let go (a failing step is the point).
    auto buyNab = [this] {
        files::StagedFiles staged(data);
        const QByteArray trades = recordBytes<EqyRecord>({vemo::testing::eqyRow("NAB", "20050301", "B", 1000, 1000, 5029.95)});
        const QByteArray ledger = get(path("Bank3.b1")) + recordBytes<BankTxRecord>({posting("20050301", "NAB", 5029.95, 0)});
        if (!staged.stage(path("DORI3.EQY"), trades) && !staged.stage(path("Bank3.b1"), ledger))
            (void)staged.commit();
    };
    const struct Case {
        const char* what;
        const char* file;
        std::function<void()> lose, write;
        QByteArray stray;  // a stray copy of what was entered since beside it, its entry named "stray"
    } cases[] = {
        {"a buy saved where the trades file was deleted", "DORI3.EQY", [this] { QFile::remove(path("DORI3.EQY")); }, buyNab,
         recordBytes<EqyRecord>({vemo::testing::eqyRow("STRAY", "20050101", "B", 1000, 1000, 5029.95)})},
        {"a posting appended where the ledger was cut", "Bank3.b1", [this] { put(path("Bank3.b1"), ""); },
         [this] { (void)files::append(path("Bank3.b1"), recordBytes<BankTxRecord>({posting("20050402", "Rent", 0, 400)})); },
         recordBytes<BankTxRecord>({posting("20050101", "Stray", 0, 1)})},
        {"a SELECT writing a deleted JUV.ini", "JUV.ini", [this] { QFile::remove(path("JUV.ini")); },
         [this] { (void)MakePortfolioCurrent(app, 3, "Family", 0); }, "[DORI3]\r\nDiv5=Stray,0\r\n"},
    };
    backedUpWithHeadings();
    const QMap<QString, QByteArray> dataTree = tree(data), bakTree = tree(bak);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray held = bakTree.value(c.file);
        const auto lose = [&] {
            c.lose();
            put(path(files::LostSincePrefix + QString::fromLatin1(c.file).toLower()), c.stray);
        };
        plant(data, dataTree);
        lose();
        const QByteArray found = get(path(c.file));
        const QStringList steps = IoSteps::recorded(c.write);
        ASSERT_FALSE(steps.isEmpty());
        for (int n = 1; n <= steps.size(); ++n)
            for (const bool stop : {true, false}) {
                SCOPED_TRACE(QStringLiteral("%1 at step %2: %3").arg(stop ? "stopped" : "failed").arg(n).arg(steps[n - 1]).toStdString());
                plant(data, dataTree);
                lose();
                if (stop) {
                    ASSERT_TRUE(diesAt("", n, c.write));
                    EXPECT_NE(files::recoverCommit(data, {}).outcome, files::CommitRecovery::Outcome::Failed);
                } else {
                    IoSteps fail(n);
                    c.write();
                }
                // As found (missing or empty: asked about as such), or its loss noted.
                EXPECT_TRUE(get(path(c.file)) == found || lostNames(data).contains(c.file));
                c.write();
                EXPECT_FALSE(get(path(c.file)).toLower().contains("stray"));
            }
        // Written whole after all, then Backup all with Enter: the backup's copy is set aside, the
        // file written going in.
        plant(bak, bakTree);
        c.write();
        EXPECT_FALSE(get(path(c.file)).toLower().contains("stray"));
        prompter.standing.clear();
        const CopyAllResult r = copyAll(data, bak);
        EXPECT_EQ(emptyQuestions(), 0);
        EXPECT_EQ(get(r.keptFolder + "/" + c.file), held);
        EXPECT_EQ(get(bak + c.file), get(path(c.file)));
    }

    // Backup all copying the lost trades file, stopped at each step: the backup's copy stays in
    // place or set aside, and the next Backup all (Enter) keeps it so.
    plant(data, dataTree);
    plant(bak, bakTree);
    const QByteArray held = get(bak + "DORI3.EQY");
    QFile::remove(path("DORI3.EQY"));
    buyNab();
    const QMap<QString, QByteArray> lostTree = tree(data);
    const QDateTime takenBefore = files::copyTakenAt(bak + "DORI3.EQY");
    const QStringList steps = IoSteps::recorded([&] { (void)copyAll(data, bak); });
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("Backup all stopped at step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        plant(data, lostTree);
        plant(bak, bakTree);
        ASSERT_TRUE(diesAt("", n, [&] { (void)copyAll(data, bak); }));
        EXPECT_NE(files::recoverCommit(data, {bak}).outcome, files::CommitRecovery::Outcome::Failed);
        const bool copied = get(bak + "DORI3.EQY") != held;
        EXPECT_EQ(files::copyTakenAt(bak + "DORI3.EQY") != takenBefore, copied);
        for (const QString& aside : QDir(bak).entryList({files::SetAsideFolderPrefix + "*"}, QDir::Dirs)) {
            const std::vector<files::CarriedLoss> carried = files::carriedLosses(bak + aside);
            EXPECT_EQ(!carried.empty(), copied) << aside.toStdString();
            for (const files::CarriedLoss& c : carried)
                EXPECT_EQ(get(c.copy), held) << c.copy.toStdString();
            // Nothing of the change's own work left there once the start has settled it.
            const QStringList own = QDir(bak + aside).entryList({".*"}, QDir::Files | QDir::Hidden);
            EXPECT_TRUE(own.isEmpty() || own == QStringList{files::LeftEmptyRecordName}) << own.join(' ').toStdString();
        }
        prompter.standing.clear();
        (void)copyAll(data, bak);
        EXPECT_TRUE(everything(bak).contains(held));
        EXPECT_TRUE(get(bak + "DORI3.EQY") == held || get(bak + "DORI3.EQY") == get(path("DORI3.EQY")));
    }
}

// A stop or a failing backup disk at the end of the Backup all that set a lost file's copy aside
// left the copy without its mark: the next Backup all ended the loss, and Restore Selected File of
// that copy replaced instead of merging. Setting the copy aside and pointing the loss at it are one
// committed change: stopped or failing at any step of Backup all or Backup Selected File, then
// started again, the loss stands and names a copy that holds its entries, and Restore Selected
// File of that copy brings them back beside the buy made since, each once.
TEST_F(WholeBackup, ACopySetAsideForALossStaysMarkedAndReachableWhereverTheBackupStops)
{
    prompter.standing.clear();  // Enter at every question
    backedUpWithHeadings();
    startLooksAt(data);
    ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
    buy(3, "NAB", "20050301");
    const QMap<QString, QByteArray> dataTree = tree(data), bakTree = tree(bak);
    const struct Command {
        const char* what;
        std::function<void()> run;
    } commands[] = {
        {"Backup all", [this] { (void)copyAll(data, bak); }},
        {"Backup Selected File", [this] { (void)CopySelectedFile(app, data, bak, "DORI3.EQY"); }},
    };
    for (const Command& c : commands) {
        plant(data, dataTree);
        plant(bak, bakTree);
        const QStringList steps = IoSteps::recorded(c.run);
        ASSERT_TRUE(steps.contains("set aside")) << steps.join(", ").toStdString();
        for (int n = 1; n <= steps.size(); ++n)
            for (const bool stop : {true, false}) {
                SCOPED_TRACE(QStringLiteral("%1 %2 at step %3: %4").arg(c.what, stop ? "stopped" : "failing").arg(n).arg(steps[n - 1])
                                 .toStdString());
                plant(data, dataTree);
                plant(bak, bakTree);
                if (stop) {
                    ASSERT_TRUE(diesAt("", n, c.run));
                } else {
                    IoSteps fail(n, ENOSPC);
                    c.run();
                }
                EXPECT_NE(files::recoverCommit(data, {bak}).outcome, files::CommitRecovery::Outcome::Failed);
                const std::optional<files::LostFile> l = files::lossOf(path("DORI3.EQY"));
                ASSERT_TRUE(l.has_value());
                const QString copy = LossCopyPath(app, *l);
                EXPECT_EQ(codes(copy), "BHP") << copy.toStdString();
                prompter.clear();
                ASSERT_TRUE(CopySelectedFile(app, QFileInfo(copy).absolutePath() + "/", data, "DORI3.EQY"));
                EXPECT_EQ(codes(path("DORI3.EQY")), "BHP NAB");
                EXPECT_FALSE(files::lossOf(path("DORI3.EQY")).has_value());
            }
    }
}

// Restore Selected File said "Nothing needs typing again" where a buy made between the last backup
// and the loss was in no file, its posting still in the ledger. A posting whose entry no copy
// holds (known by the particulars the entry writers post, and its date) is named with the way on,
// by Restore Selected File of the backup's copy and by Restore all, and nothing says there is
// nothing to type again; with a shared bank list every portfolio's entries are taken into account.
TEST_F(WholeBackup, AnEntryNoCopyHoldsIsNamedWithThePostingThatStandsWithoutIt)
{
    // A buy (or a sale) of portfolio 3 saved as the entry window saves it: the trade, and its posting.
    const auto buyPosted = [this](const char* code, const char* date, bool sale = false) {
        QByteArray trades = get(path("DORI3.EQY")), ledger = get(path(ledgerOf(3)));
        for (QByteArray* b : {&trades, &ledger})
            if (*b == "<missing>")
                b->clear();
        files::StagedFiles staged(data);
        ASSERT_FALSE(staged.stage(path("DORI3.EQY"), trades + recordBytes<EqyRecord>({vemo::testing::eqyRow(
                                                         code, date, sale ? "S" : "B", sale ? 500 : 1000, sale ? 0 : 1000, 5029.95)})));
        ASSERT_FALSE(staged.stage(path(ledgerOf(3)),
                                  ledger + recordBytes<BankTxRecord>({sale ? posting(date, ("Sold  500   " + std::string(code)).c_str(), 0, 2500)
                                                                           : posting(date, (" Bought  1000   " + std::string(code)).c_str(),
                                                                                     5029.95, 0)})));
        ASSERT_FALSE(staged.commit());
    };
    const QString unheld = "\n\nNo copy holds the entries of these postings, made before the file was lost: type each "
                           "entry again; its posting stands already in the ledger named, so delete the second posting the "
                           "entry makes:\n01/06/2004 \"Bought  1000   WBC\", 5,029.95 out of ";
    for (const bool shared : {false, true})
        for (const bool whole : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(whole ? "Restore all" : "Restore Selected File", shared ? "a shared bank list" : "own bank lists")
                             .toStdString());
            app.settings.LimitBanks = shared;
            prompter.standing.clear();
            backedUpPortfolios();
            startLooksAt(data);
            buyPosted("WBC", "20040601");  // after the backup: in no copy once the file is lost
            buyPosted("BHP", "20040701", true);  // so is this sale
            ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
            buyPosted("NAB", "20050301");  // entered since: kept
            prompter.clear();
            if (whole) {
                completes(copyAll(bak, data), prompter);
                EXPECT_TRUE(namedIn(copyQuestion(), unheld + ledgerOf(3))) << copyQuestion().text.toStdString();
            } else {
                ASSERT_TRUE(CopySelectedFile(app, bak, data, "DORI3.EQY"));
                ASSERT_EQ(prompter.shown.size(), 2);
                EXPECT_TRUE(prompter.shown[0].text.contains(unheld)) << prompter.shown[0].text.toStdString();
                EXPECT_FALSE(prompter.shown[0].text.contains("nothing needs typing again")) << prompter.shown[0].text.toStdString();
                EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::OkCancel);  // the way back, the default
            }
            const QString told = prompter.lastMessage()->text + prompter.lastMessage()->detail;
            EXPECT_TRUE(told.contains(unheld + ledgerOf(3))) << told.toStdString();
            EXPECT_TRUE(told.contains("\n01/07/2004 \"Sold  500   BHP\", 2,500.00 into " + ledgerOf(3))) << told.toStdString();
            EXPECT_FALSE(told.contains("Nothing needs typing again")) << told.toStdString();
            // The earlier trade and the one since are back, each once; the loss is over.
            EXPECT_EQ(codes(path("DORI3.EQY")), "BHP NAB");
            EXPECT_TRUE(lostNames(data).isEmpty());
        }
}

// A lost brokers list, holder-number file, adjustment log, fixed values, index numbers or names list
// was described in bytes at Backup all. Every kind of file is described by its entries: lost and
// holding nothing, the backup's copy kept; lost and written since, set aside; and brought back.
TEST_F(WholeBackup, EveryKindOfFileLostIsDescribedByItsEntriesNeverBytes)
{
    app.settings.SysPath = data;  // the program's lists kept in the data folder, so a backup takes them
    const auto records = [](int length, const char* first, const char* second) {
        QByteArray a(length, ' '), b(length, ' ');
        a.replace(0, int(std::strlen(first)), first);
        b.replace(0, int(std::strlen(second)), second);
        return std::pair{a + b, b};
    };
    const struct Case {
        const char* file;
        const char* what;  // the user's word for the file, and for two of its entries and one
        const char* two;
        const char* one;
        std::pair<QByteArray, QByteArray> bytes;  // two entries, then one of them alone
    } cases[] = {
        {"DORI3.SRN", "holder reference numbers list", "2 holder reference numbers", "1 holder reference number",
         records(48, "SRN1", "SRN2")},
        {"DORI3.ADJ", "adjustment log", "2 lines", "1 line", {"BHP split\r\nparcel 1 adjusted\r\n", "parcel 1 adjusted\r\n"}},
        {"HIN3.dat", "holder numbers file", "2 holder numbers", "1 holder number", {"X001\r\nX002\r\n", "X002\r\n"}},
        {"StaticMV.dat", "fixed values list", "2 fixed values", "1 fixed value", {"ABC,1.50\r\nXYZ,2.00\r\n", "XYZ,2.00\r\n"}},
        {"MisCodes.DAT", "other codes list", "2 codes", "1 code", records(MiscRecord::Length, "AAA", "BBB")},
        {"brokers.dat", "brokers list", "2 brokers", "1 broker", {"Ann,555\r\nBob,666\r\n", "Bob,666\r\n"}},
        {"Indexnos.dat", "index numbers list", "2 index numbers", "1 index number", records(12, "200401", "200402")},
        {"IndClass.dat", "industry classes list", "2 industry classes", "1 industry class", {"Banks\r\nMining\r\n", "Mining\r\n"}},
        {"RepGroup.dat", "report groups list", "2 report groups", "1 report group", {"Core\r\nSpec\r\n", "Spec\r\n"}},
        {"VemoName.Mas", "security names list", "2 names", "1 name", records(62, "AAA Aaa Ltd", "BBB Bbb Ltd")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = QString::fromLatin1(c.file);
        prompter.standing.clear();
        backedUpWithHeadings();
        put(path(file), c.bytes.first);
        completes(copyAll(data, bak), prompter);
        startLooksAt(data);
        const auto noBytes = [this] {
            for (const PromptRecord& p : prompter.shown)
                EXPECT_FALSE((p.text + p.detail).contains("byte")) << p.text.toStdString() << p.detail.toStdString();
        };

        // Cut to nothing: the backup's copy stays, named by what it holds.
        put(path(file), "");
        CopyAllResult r = copyAll(data, bak);
        EXPECT_EQ(r.lost, QStringList{file});
        EXPECT_TRUE(namedIn(copyQuestion(), QStringLiteral("%1 %2 in the data folder was lost outside the program and holds "
                                                           "nothing; the backup's copy, which holds %3, stays as it is")
                                                .arg(c.what, file, c.two)))
            << copyQuestion().text.toStdString();
        noBytes();

        // Written since: it goes in, the earlier copy set aside, both named by what they hold.
        ASSERT_FALSE(files::writeAtomic(path(file), c.bytes.second));
        r = copyAll(data, bak);
        EXPECT_EQ(r.replaced, QStringList{file});
        EXPECT_TRUE(namedIn(copyQuestion(), QStringLiteral("%1 %2 in the data folder was found empty and written since, and "
                                                           "holds %3")
                                                .arg(c.what, file, c.one)))
            << copyQuestion().text.toStdString();
        EXPECT_TRUE(namedIn(copyQuestion(), QStringLiteral("the backup's earlier copy holds %1").arg(c.two)))
            << copyQuestion().text.toStdString();
        noBytes();

        // Brought back from the copy set aside, with what was entered since: each entry once.
        const std::vector<SetAsideFile> aside = ListSetAsideFiles(bak, "backup folder", CurrentLosses(app));
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(aside[0].shown.contains("): " + QString::fromLatin1(c.two))) << aside[0].shown.toStdString();
        prompter.clear();
        ASSERT_TRUE(CopySelectedFile(app, aside[0].folder, data, file));
        EXPECT_EQ(get(path(file)), c.bytes.first);
        noBytes();
        EXPECT_TRUE(lostNames(data).isEmpty());
    }
}

// After the selection's notice the user copied their own DORI3.EQY back and bought: Backup all
// said it "was found missing and made again since ... holds only what was entered after", and
// Enter held the portfolio back at every Backup all. The copy put back is back: Backup all asks
// nothing and copies it, the buy with it.
TEST_F(WholeBackup, AFilePutBackByTheUserIsBackAndBackupAllAsksNothing)
{
    backedUpWithHeadings();
    const QByteArray usersCopy = get(path("DORI3.EQY"));
    ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
    ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));  // told
    buy(3, "NAB", "20050301");
    EXPECT_TRUE(files::lossOf(path("DORI3.EQY")).has_value());
    put(path("DORI3.EQY"), usersCopy);
    buy(3, "WBC", "20050302");
    const CopyAllResult r = copyAll(data, bak);  // Enter
    EXPECT_EQ(emptyQuestions(), 0) << emptyQuestion().text.toStdString();
    completes(r, prompter);
    EXPECT_EQ(get(bak + "DORI3.EQY"), get(path("DORI3.EQY")));
    EXPECT_EQ(get(bak + "DORI3.EQY").size(), usersCopy.size() + EqyRecord::Length);
}

// A copy of the user's put back that lacks a buy the backup's copy holds (older than it, or cut
// short by a sync stopped part-way) was taken as back, and the next Backup all put it over the
// backup's fuller copy. It is taken for the whole trades it holds, with the buy entered meanwhile;
// the loss stands for the rest, told again, the program's copy of what was entered since kept;
// Restore Selected File of the backup's copy then brings every trade back once. A buy entered
// meanwhile that differs from the missing one only by its code is no stand-in for it.
TEST_F(WholeBackup, ACopyPutBackOlderOrCutShortIsTakenForWhatItHoldsAndStaysLostForTheRest)
{
    struct Case {
        const char* what;
        bool cut;
        const char* enteredOn;  // the date of the buy entered meanwhile
        bool away = false;  // the backup folder not there as the copy is put back (a stick away)
    };
    for (const Case& c : {Case{"older than the backup's", false, "20050301"}, Case{"cut short", true, "20050301"},
                          Case{"older, with a buy of another code on the missing one's date and amounts", false, "20040101"},
                          Case{"older, the backup folder away", false, "20050301", true}}) {
        SCOPED_TRACE(c.what);
        const bool cut = c.cut;
        backedUpWithHeadings();
        const QByteArray older = get(path("DORI3.EQY"));  // the user's own copy of then
        buy(3, "ANZ", "20040101");
        completes(copyAll(data, bak), prompter);
        const QByteArray full = get(path("DORI3.EQY"));
        ASSERT_EQ(full.size(), older.size() + EqyRecord::Length);
        ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
        ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));  // told
        buy(3, "NAB", c.enteredOn);
        const QString away = QDir::cleanPath(bak) + "-away";
        if (c.away)
            ASSERT_TRUE(QDir().rename(QDir::cleanPath(bak), away));
        put(path("DORI3.EQY"), cut ? full.left(full.size() - EqyRecord::Length / 2) : older);
        prompter.clear();
        const std::optional<files::LostFile> l = files::lossOf(path("DORI3.EQY"));
        ASSERT_TRUE(l);
        EXPECT_FALSE(l->told);
        EXPECT_EQ(codes(path("DORI3.EQY")), "BHP NAB");
        ASSERT_FALSE(l->since.isEmpty());
        EXPECT_EQ(get(l->since), get(path("DORI3.EQY")));
        TellLosses(app, "Select Portfolio", false);
        ASSERT_EQ(prompter.shown.size(), 2);
        EXPECT_TRUE(prompter.shown[0].text.contains(c.away ? "the copy of what was lost cannot be read now"
                                                           : "lacks entries the copy of what was lost holds (1 trade (ANZ"))
            << prompter.shown[0].text.toStdString();
        if (c.away)  // back: the copy holding the buy is there again
            ASSERT_TRUE(QDir().rename(away, QDir::cleanPath(bak)));
        // The loss told again says what the file holds: the copy put back, not only what was entered.
        EXPECT_TRUE(prompter.shown[1].text.contains("DORI3.EQY holds only what was entered or put back since it was lost (2 trades"))
            << prompter.shown[1].text.toStdString();
        EXPECT_EQ(lostNames(data), QStringList{"DORI3.EQY"});
        prompter.clear();
        ASSERT_TRUE(CopySelectedFile(app, bak, data, "DORI3.EQY"));
        EXPECT_TRUE(lostNames(data).isEmpty());
        EXPECT_EQ(codes(path("DORI3.EQY")), "ANZ BHP NAB");
    }
}

// A JUV.ini put back older than the backup, a dividend heading renamed between, was taken as back:
// the renamed heading stood only in the backup's copy. Only a copy holding every heading as the
// backup's copy names it is back; one holding a heading under its older name stays lost, told,
// till Restore Selected File of the backup's copy. A heading renamed in the program is no loss to
// Backup all, which sets nothing aside for it; nor is one typed again under a name of the user's
// while the file is lost: it is back.
TEST_F(WholeBackup, ASettingsFilePutBackWithAHeadingRenamedSinceStaysLostForIt)
{
    const struct Case {
        const char* what;
        const char* heading;  // portfolio 3's heading in the copy put back
        const char* extended;  // its extended columns' flag there (on in the backup's copy)
        bool lost;
        bool typed = false;  // no copy put back: both headings typed again, portfolio 3's as `heading`
    } cases[] = {
        {"older, the heading under its older name", "Family levy,0", "1", true},
        {"older, the heading as the backup names it", "Family tax,0", "1", false},
        {"older, the heading as the backup names it, its extended columns off", "Family tax,0", "0", false},
        {"none, the headings typed again, one under another name", "Family other,0", "1", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backedUpWithHeadings();
        ASSERT_TRUE(WriteJuvIni(data, "DORI3", "Extended", "1"));
        const QByteArray older = get(path("JUV.ini"));  // the user's own copy of then
        ASSERT_TRUE(older.contains("Family levy,0") && older.contains("Extended=1"));
        headed(3, "Family tax,0");
        completes(copyAll(data, bak), prompter);
        EXPECT_TRUE(ListSetAsideFiles(bak, "backup folder").empty());
        ASSERT_TRUE(get(bak + "JUV.ini").contains("Family tax,0"));
        ASSERT_TRUE(QFile::remove(path("JUV.ini")));
        ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));  // told
        if (c.typed) {
            headed(1, "Growth rebate,1");
            headed(3, c.heading);
            ASSERT_TRUE(WriteJuvIni(data, "DORI3", "Extended", c.extended));
        } else {
            put(path("JUV.ini"),
                QByteArray(older).replace("Family levy,0", c.heading).replace("Extended=1", QByteArray("Extended=") + c.extended));
        }
        prompter.clear();
        EXPECT_EQ(files::lossOf(path("JUV.ini")).has_value(), c.lost);
        TellLosses(app, "Select Portfolio", false);
        const QString told = prompter.shown.empty() ? QString() : prompter.shown[0].text;
        EXPECT_EQ(told.contains("; it lacks entries the copy of what was lost holds (the dividend headings of portfolio 3), "
                                "and stays lost till they are back"),
                  c.lost)
            << told.toStdString();
        EXPECT_EQ(lostNames(data), c.lost ? QStringList{"JUV.ini"} : QStringList{});
        if (!c.lost)
            continue;
        prompter.clear();
        ASSERT_TRUE(CopySelectedFile(app, bak, data, "JUV.ini"));
        EXPECT_TRUE(lostNames(data).isEmpty());
    }
}

// Folder events against routine steps: whatever happened to the trades file (lost twice with a buy
// after each, the user's own copy put back older or cut short, gone before the first start, the
// whole data folder lost), a buy
// entered, two Backup alls with Enter, and no trade is in no file: each is in the data folder, the
// backup or a copy it set aside, and the loss lasts till Restore Selected File of the copy holding
// what it lacks brings every trade back once.
TEST_F(WholeBackup, NoTradeIsInNoFileWhateverHappenedToItsFileAndWhateverStepFollows)
{
    const struct Event {
        const char* what;
        std::function<void(const QByteArray& older, const QByteArray& full)> happen;
    } events[] = {
        {"lost twice, a buy after each",
         [this](const QByteArray&, const QByteArray&) {
             for (const char* code : {"NAB", "CBA"}) {
                 ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
                 ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));
                 buy(3, code, std::strcmp(code, "NAB") == 0 ? "20050301" : "20050401");
             }
         }},
        {"the user's copy put back older",
         [this](const QByteArray& older, const QByteArray&) {
             ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
             ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));
             buy(3, "NAB", "20050301");
             put(path("DORI3.EQY"), older);
         }},
        {"the user's copy put back cut short",
         [this](const QByteArray&, const QByteArray& full) {
             ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
             ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));
             buy(3, "NAB", "20050301");
             put(path("DORI3.EQY"), full.left(full.size() - EqyRecord::Length / 2));
         }},
        {"gone before the first start",
         [this](const QByteArray&, const QByteArray&) {
             ASSERT_TRUE(QFile::remove(path(files::LeftEmptyRecordName)));
             ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
         }},
        {"the data folder lost whole",
         [this](const QByteArray&, const QByteArray&) { clearFolder(data); }},
    };
    for (const Event& e : events) {
        SCOPED_TRACE(e.what);
        prompter.standing.clear();  // Enter
        backedUpWithHeadings();
        const QByteArray older = get(path("DORI3.EQY"));
        buy(3, "ANZ", "20040101");
        completes(copyAll(data, bak), prompter);
        const QByteArray full = get(path("DORI3.EQY"));
        e.happen(older, full);
        prompter.clear();
        TellLosses(app, "Vemo", true);  // a start: Enter keeps it lost
        ASSERT_TRUE(lostNames(data).contains("DORI3.EQY"));
        buy(3, "WBC", "20050501");
        QSet<QString> entered;
        for (const QString& code : codes(path("DORI3.EQY")).split(' ') + codes(bak + "DORI3.EQY").split(' '))
            entered << code;
        for (int backup = 0; backup < 2; ++backup) {
            (void)copyAll(data, bak);  // Enter
            ASSERT_TRUE(lostNames(data).contains("DORI3.EQY")) << backup;
            QSet<QString> kept;
            QDirIterator it(bak, {"DORI3.EQY"}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                for (const QString& code : codes(it.next()).split(' '))
                    kept << code;
            for (const QString& code : codes(path("DORI3.EQY")).split(' '))
                kept << code;
            for (const QString& code : entered)
                EXPECT_TRUE(kept.contains(code)) << code.toStdString() << " after Backup all " << backup;
        }
        const std::optional<files::LostFile> l = files::lossOf(path("DORI3.EQY"));
        ASSERT_TRUE(l);
        const QString copy = LossCopyPath(app, *l);
        prompter.clear();
        ASSERT_TRUE(CopySelectedFile(app, QFileInfo(copy).absolutePath() + "/", data, "DORI3.EQY"));
        EXPECT_FALSE(lostNames(data).contains("DORI3.EQY"));
        QStringList back = codes(path("DORI3.EQY")).split(' ');
        for (const QString& code : entered)
            EXPECT_EQ(back.count(code), 1) << code.toStdString();
    }
}

// An upgrading user's trades file gone before this version's first start was never told, and the
// next Backup all put the new file over the backup's only copy. The first start meets it as the
// backup folder's own record knows it: told, marked, and Backup all keeps the backup's copy.
TEST_F(WholeBackup, AFileGoneBeforeTheFirstStartIsMetAsTheBackupKnowsIt)
{
    backedUpWithHeadings();
    const QByteArray trades = get(bak + "DORI3.EQY");
    ASSERT_TRUE(QFile::remove(path(files::LeftEmptyRecordName)));  // as an earlier version left the folder
    ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
    prompter.clear();
    TellLosses(app, "Vemo", true);  // the first start: Enter keeps it
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(namedIn(prompter.shown[0], "the trades file DORI3.EQY is not there; the backup's copy"))
        << prompter.shown[0].text.toStdString();
    EXPECT_EQ(lostNames(data), QStringList{"DORI3.EQY"});
    buy(3, "NAB", "20050301");
    (void)copyAll(data, bak);  // Enter
    EXPECT_EQ(lostNames(data), QStringList{"DORI3.EQY"});
    const std::optional<files::LostFile> l = files::lossOf(path("DORI3.EQY"));
    ASSERT_TRUE(l);
    EXPECT_EQ(get(LossCopyPath(app, *l)), trades);
}

// The same trades file lost twice, a buy entered after each: the program's next write replaced its
// copy of the first buy, and the way back named it "made before the file was lost". Every buy typed
// since is kept, in the file itself too, and the way back brings each once, naming none.
TEST_F(WholeBackup, WhatIsEnteredWhileAFileIsLostIsKeptWholeHoweverOftenItIsLostAgain)
{
    backedUpWithHeadings();
    for (const char* code : {"NAB", "WBC"}) {
        ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
        ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));  // told
        buy(3, code, std::strcmp(code, "NAB") == 0 ? "20050301" : "20050302");
    }
    EXPECT_EQ(codes(path("DORI3.EQY")), "NAB WBC");
    prompter.clear();
    ASSERT_TRUE(CopySelectedFile(app, bak, data, "DORI3.EQY"));
    EXPECT_TRUE(lostNames(data).isEmpty());
    EXPECT_EQ(codes(path("DORI3.EQY")), "BHP NAB WBC");
    for (const QString& m : vemo::testing::WholeMessages(prompter))
        EXPECT_FALSE(m.contains("made before the file was lost")) << m.toStdString();
}

// A file brought back from the copy set aside for its loss, lost again before any backup and
// given a buy, then Backup all: the loss pointed at the backup's copy, which lacked the trade only
// the earlier copy set aside held, and that copy was then called one no loss lacks. The loss points
// at the copy holding what the backup's lacks, the backup's copy kept as entered since, whether the
// loss is told before the buy or met by it: the way back brings every trade once.
TEST_F(WholeBackup, AFileLostAgainAfterARestoreKeepsEveryEntryReachableByItsLoss)
{
    for (const bool toldFirst : {true, false}) {
        SCOPED_TRACE(toldFirst ? "told before the buy" : "met by the buy");
        backedUpWithHeadings();
        ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
        ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));  // told
        buy(3, "CBA", "20050301");
        buy(3, "WBC", "20050302");
        (void)copyAll(data, bak);  // Enter: the backup's copy set aside, the loss pointed at it
        std::optional<files::LostFile> l = files::lossOf(path("DORI3.EQY"));
        ASSERT_TRUE(l);
        prompter.clear();
        ASSERT_TRUE(CopySelectedFile(app, QFileInfo(LossCopyPath(app, *l)).absolutePath() + "/", data, "DORI3.EQY"));
        ASSERT_EQ(codes(path("DORI3.EQY")), "BHP CBA WBC");
        ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
        if (toldFirst)
            ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));
        buy(3, "NAB", "20050401");
        (void)copyAll(data, bak);  // Enter
        l = files::lossOf(path("DORI3.EQY"));
        ASSERT_TRUE(l);
        prompter.clear();
        ASSERT_TRUE(CopySelectedFile(app, QFileInfo(LossCopyPath(app, *l)).absolutePath() + "/", data, "DORI3.EQY"));
        EXPECT_TRUE(lostNames(data).isEmpty());
        const QStringList back = codes(path("DORI3.EQY")).split(' ');
        for (const char* code : {"BHP", "CBA", "WBC", "NAB"})
            EXPECT_EQ(back.count(code), 1) << code;
    }
}

// A loss that no copy holds (a file lost before its first backup), kept with Enter, stayed marked
// for good with nothing asking again. Each later start asks again whether to let it go; a loss a
// copy holds is told once; No lets it go and nothing asks again.
TEST_F(WholeBackup, ALossNoCopyHoldsIsAskedAboutAgainAtEachStart)
{
    app.settings.LimitBanks = false;
    clearFolder(data);
    clearFolder(bak);
    writeRegister({{1, "Growth"}, {3, "Family"}});
    usedPortfolio(1, false);
    usedPortfolio(3, false);
    startLooksAt(data);
    ASSERT_TRUE(QFile::remove(path("DORI3.DIV")));  // before the first backup
    ASSERT_TRUE(files::lossOf(path("DORI3.DIV")));
    ASSERT_FALSE(RecordFile<DivRecord>(path("DORI3.DIV")).append(dividend("BHP", "20050901", 70, 0)));  // entered since
    (void)copyAll(data, bak);  // Enter at every question
    const std::optional<files::LostFile> l = files::lossOf(path("DORI3.DIV"));
    ASSERT_TRUE(l);
    ASSERT_EQ(l->copy, files::NoLossCopy);
    askedAgainAtEachStart("no copy of what it held is known");
    ASSERT_TRUE(QFile::remove(path("DORI1.DIV")));  // the backup holds its entries
    prompter.clear();
    TellLosses(app, "Vemo", true);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(namedIn(prompter.shown[0], "DORI1.DIV"));
    prompter.clear();
    prompter.answers = {MsgAnswer::No};  // let DORI3.DIV's entries go
    TellLosses(app, "Vemo", true);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(namedIn(prompter.shown[0], "DORI3.DIV"));
    EXPECT_FALSE(namedIn(prompter.shown[0], "DORI1.DIV"));  // told once
    EXPECT_EQ(lostNames(data), QStringList{"DORI1.DIV"});
    prompter.clear();
    TellLosses(app, "Vemo", true);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// The same loss with no Backup all since it was met was told once and then marked for good: the
// backup folder holding no copy of the file (lost before its first backup), none set, or the
// settings changed to a new one. Each later start asks again (the list saved, nothing); No lets it
// go.
TEST_F(WholeBackup, ALossTheBackupFolderHoldsNoCopyOfIsAskedAboutAgainBeforeAnyBackup)
{
    enum class Shape { LostBeforeItsFirstBackup, NoBackupFolder, ANewBackupFolder };
    app.settings.LimitBanks = false;
    for (const Shape shape : {Shape::LostBeforeItsFirstBackup, Shape::NoBackupFolder, Shape::ANewBackupFolder}) {
        SCOPED_TRACE(shape == Shape::LostBeforeItsFirstBackup ? "lost before its first backup"
                     : shape == Shape::NoBackupFolder         ? "no backup folder set"
                                                              : "a new backup folder in the settings");
        app.settings.PFBakPath = bak;
        clearFolder(data);
        clearFolder(bak);
        clearFolder(elsewhere.path());
        writeRegister({{1, "Growth"}, {3, "Family"}});
        usedPortfolio(1, false);
        if (shape != Shape::LostBeforeItsFirstBackup)
            usedPortfolio(3, false);
        completes(copyAll(data, bak), prompter);
        if (shape == Shape::LostBeforeItsFirstBackup)
            usedPortfolio(3, false);  // a portfolio begun since
        startLooksAt(data);
        ASSERT_TRUE(QFile::remove(path("DORI3.DIV")));
        if (shape == Shape::NoBackupFolder)
            app.settings.PFBakPath.clear();
        else if (shape == Shape::ANewBackupFolder)
            app.settings.PFBakPath = elsewhere.path() + "/";
        askedAgainAtEachStart("the dividends file DORI3.DIV is not there");
        // The list saved with a portfolio named asks nothing of it again.
        prompter.clear();
        PortfolioList list(app);
        list.load();
        list.nameEdited(5, "Five");
        ASSERT_TRUE(list.save());
        EXPECT_EQ(vemo::testing::WholeMessages(prompter), QStringList());
        prompter.clear();
        prompter.answers = {MsgAnswer::No};  // let its entries go
        TellLosses(app, "Vemo", true);
        EXPECT_TRUE(lostNames(data).isEmpty());
        prompter.clear();
        TellLosses(app, "Vemo", true);
        EXPECT_TRUE(prompter.shown.isEmpty());
    }
    app.settings.PFBakPath = bak;
}

// A loss whose copy a backup set aside, that set-aside folder then deleted by the user, was held
// as a folder away and marked for good, nothing asking again. With the backup folder standing and
// the copy nowhere in it by its content, each start asks again (No lets it go); the backup folder
// moved off, or the set-aside folder renamed in it, still hold it: nothing asks.
TEST_F(WholeBackup, ALossWhoseSetAsideCopyIsDeletedIsAskedAboutAgainAtEachStart)
{
    enum class Shape { AsideDeleted, BackupMovedOff, AsideRenamed };
    for (const Shape shape : {Shape::AsideDeleted, Shape::BackupMovedOff, Shape::AsideRenamed}) {
        SCOPED_TRACE(shape == Shape::AsideDeleted     ? "the set-aside folder deleted"
                     : shape == Shape::BackupMovedOff ? "the backup folder moved off"
                                                      : "the set-aside folder renamed");
        const QString aside = QFileInfo(lostWithItsCopySetAside().copy).absolutePath();
        ASSERT_TRUE(aside.contains(files::SetAsideFolderPrefix));
        TellLosses(app, "Vemo", true);  // told, Enter keeps it
        const QString movedOff = elsewhere.path() + "/moved off";
        if (shape == Shape::AsideDeleted)
            ASSERT_TRUE(QDir(aside).removeRecursively());
        else if (shape == Shape::BackupMovedOff)
            ASSERT_TRUE(QDir().rename(bak, movedOff));
        else
            ASSERT_TRUE(QDir().rename(aside, bak + "Old copies"));
        for (int start = 0; start < 2; ++start) {
            prompter.clear();
            TellLosses(app, "Vemo", true);  // Enter keeps it
            if (shape == Shape::AsideDeleted) {
                ASSERT_EQ(prompter.shown.size(), 1) << start;
                EXPECT_TRUE(namedIn(prompter.shown[0], "DORI3.EQY")) << prompter.shown[0].text.toStdString();
            } else {
                EXPECT_TRUE(prompter.shown.isEmpty()) << start << prompter.shown.value(0).text.toStdString();
            }
            EXPECT_EQ(lostNames(data), QStringList{"DORI3.EQY"});
        }
        if (shape == Shape::AsideDeleted) {
            prompter.clear();
            prompter.answers = {MsgAnswer::No};  // let its entries go
            TellLosses(app, "Vemo", true);
            EXPECT_TRUE(lostNames(data).isEmpty());
        }
        if (shape == Shape::BackupMovedOff)
            ASSERT_TRUE(QDir().rename(movedOff, bak));
    }
}

// A loss no copy was known to hold, then the user's own copy of the file brought back from another
// folder (an old stick) with Restore Selected File or Restore all: every entry came back, yet the
// loss stood, told "not back yet", where the same copy put back in the file's place ended it. It is
// taken as put back is. Where the backup holds a copy, one from elsewhere holding each of its
// entries ends the loss too, and one lacking an entry of it ends nothing.
TEST_F(WholeBackup, AUsersOwnCopyBroughtBackFromAnotherFolderEndsALossNoCopyWasKnownToHold)
{
    enum class Shape { LostBeforeItsFirstBackup, BackedUpSince, AsTheBackupsCopy, OlderThanTheBackupsCopy };
    app.settings.LimitBanks = false;
    const QString own = elsewhere.path() + "/";
    for (const bool whole : {false, true})
        for (const Shape shape :
             {Shape::LostBeforeItsFirstBackup, Shape::BackedUpSince, Shape::AsTheBackupsCopy, Shape::OlderThanTheBackupsCopy}) {
            SCOPED_TRACE(std::string(whole ? "Restore all" : "Restore Selected File")
                         + (shape == Shape::LostBeforeItsFirstBackup ? ", lost before its first backup"
                            : shape == Shape::BackedUpSince          ? ", a Backup all since the loss"
                            : shape == Shape::AsTheBackupsCopy       ? ", the copy as the backup's"
                                                                     : ", the copy older than the backup's"));
            clearFolder(data);
            clearFolder(bak);
            clearFolder(elsewhere.path());
            writeRegister({{1, "Growth"}, {3, "Family"}});
            usedPortfolio(1, false);
            const bool backedUp = shape == Shape::AsTheBackupsCopy || shape == Shape::OlderThanTheBackupsCopy;
            if (!backedUp)
                completes(copyAll(data, bak), prompter);
            usedPortfolio(3, false);
            ASSERT_TRUE(QFile::copy(path("DORI3.DIV"), own + "DORI3.DIV"));  // the user's own copy
            if (shape == Shape::OlderThanTheBackupsCopy)
                ASSERT_FALSE(RecordFile<DivRecord>(path("DORI3.DIV")).append(dividend("BHP", "20040901", 80, 0)));
            if (backedUp)
                completes(copyAll(data, bak), prompter);
            startLooksAt(data);
            ASSERT_TRUE(QFile::remove(path("DORI3.DIV")));
            TellLosses(app, "Vemo", true);  // Enter keeps it
            ASSERT_FALSE(RecordFile<DivRecord>(path("DORI3.DIV")).append(dividend("NAB", "20050901", 70, 0)));  // since
            if (shape == Shape::BackedUpSince) {
                (void)copyAll(data, bak);
                ASSERT_EQ(files::lossOf(path("DORI3.DIV"))->copy, files::NoLossCopy);
            }
            prompter.clear();
            prompter.standing[MsgButtons::OkCancelDefaultCancel] = MsgAnswer::Ok;
            if (whole)
                (void)CopyBackupFiles(app, own, data, {"DORI3.DIV"});
            else
                ASSERT_TRUE(CopySelectedFile(app, own, data, "DORI3.DIV"));
            prompter.standing.clear();
            EXPECT_EQ(EntriesText("DORI3.DIV", get(path("DORI3.DIV"))),
                      "3 dividends (BHP 01/09/2003, BHP 01/03/2004, NAB 01/09/2005)");
            EXPECT_EQ(lostNames(data), shape == Shape::OlderThanTheBackupsCopy ? QStringList{"DORI3.DIV"} : QStringList());
        }
}

// Ninety-nine trades files begun since the last backup and lost: each start asks again of them in
// one box, the backup folder read once for all (once for each that it lacks, twice, before).
TEST_F(WholeBackup, NinetyNineLossesNoCopyHoldsAreAskedAgainInOneBoxTheBackupFolderReadOnce)
{
    ninetyNineNamed();
    completes(copyAll(data, bak), prompter);
    for (int n = 1; n <= MaxPortfolios; ++n)
        put(path(portfolioFileName(n, "EQY")), recordBytes<EqyRecord>({vemo::testing::eqyRow("BHP", "20030301", "B", 1000, 1000, 5029.95)}));
    startLooksAt(data);
    for (int n = 1; n <= MaxPortfolios; ++n)
        ASSERT_TRUE(QFile::remove(path(portfolioFileName(n, "EQY"))));
    for (int start = 0; start < 2; ++start) {
        prompter.clear();
        const vemo::testing::FolderReadings readings;
        TellLosses(app, "Vemo", true);  // Enter keeps them
        ASSERT_EQ(prompter.shown.size(), 1) << start;
        EXPECT_TRUE(prompter.shown[0].detail.contains("Portfolio 99 (portfolio 99): the trades file DORI99.EQY is not there; no "
                                                      "copy of it is in the backup folder"))
            << prompter.shown[0].detail.toStdString();
        EXPECT_LE(readings.of(bak), 1) << start;
    }
    EXPECT_EQ(lostNames(data).size(), MaxPortfolios);
}

// A loss followed a path, not its copy: with the backup folder on a stick mounted at another place,
// or changed and the old one copied there, Restore Selected File of the copy set aside for the
// loss brought every entry back, and the loss never ended; the notice and every mark named the
// copy where it no longer was. The loss points at its copy in the backup folder the settings name
// where it stands there (else where it was set aside), and ends wherever it now stands.
TEST_F(WholeBackup, ALossEndsWhenItsCopyComesBackFromWhereverItsFolderNowStands)
{
    const struct {
        const char* what;
        bool oldGone, copied;
    } cases[] = {
        {"the stick mounted at another place", true, true},
        {"the old backup folder copied to a new one", false, true},
        {"the settings changed to a new backup folder, the old one kept", false, false},
    };
    for (const auto& [what, oldGone, copied] : cases) {
        SCOPED_TRACE(what);
        backedUpWithHeadings();
        ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
        ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));  // told
        buy(3, "NAB", "20050301");
        (void)copyAll(data, bak);  // Enter: the backup's copy set aside, the loss pointed at it
        const std::optional<files::LostFile> l = files::lossOf(path("DORI3.EQY"));
        ASSERT_TRUE(l && !l->copy.isEmpty() && l->copy != files::NoLossCopy);
        const QString aside = QFileInfo(l->copy).absolutePath();
        TestFolder elsewhere;
        QDirIterator it(bak, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (copied && it.hasNext()) {
            const QString from = it.next();
            const QString to = elsewhere.path() + "/" + QDir(bak).relativeFilePath(from);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(to).absolutePath()));
            ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
        }
        if (oldGone)
            ASSERT_TRUE(QDir(aside).removeRecursively());
        app.settings.PFBakPath = elsewhere.path() + "/";
        const QString stands = copied ? elsewhere.path() + "/" + QFileInfo(aside).fileName() : aside;
        const std::optional<files::LostFile> moved = files::lossOf(path("DORI3.EQY"));
        ASSERT_TRUE(moved);
        EXPECT_EQ(QFileInfo(moved->copy).canonicalFilePath(), QFileInfo(stands + "/DORI3.EQY").canonicalFilePath());
        EXPECT_TRUE(LossCopyName(app, *moved).contains(QDir::toNativeSeparators(QFileInfo(stands).absolutePath())))
            << LossCopyName(app, *moved).toStdString();
        prompter.clear();
        ASSERT_TRUE(CopySelectedFile(app, stands + "/", data, "DORI3.EQY"));
        EXPECT_TRUE(lostNames(data).isEmpty());
        EXPECT_EQ(codes(path("DORI3.EQY")), "BHP NAB");
        app.settings.PFBakPath = bak;
    }
}

// Ninety-nine portfolios' trades files deleted outside the program: the start tells them in one
// box (a few named, the rest counted, all in the detail), once; each copy of the user's put back
// is back.
TEST_F(WholeBackup, NinetyNineLostFilesAreToldAtTheStartOnceInOneBox)
{
    ninetyNineNamed();
    for (int n = 1; n <= MaxPortfolios; ++n)
        put(path(portfolioFileName(n, "EQY")), recordBytes<EqyRecord>({vemo::testing::eqyRow("BHP", "20030301", "B", 1000, 1000, 5029.95)}));
    completes(copyAll(data, bak), prompter);
    startLooksAt(data);
    for (int n = 1; n <= MaxPortfolios; ++n)
        ASSERT_TRUE(QFile::remove(path(portfolioFileName(n, "EQY"))));
    for (int start = 0; start < 2; ++start) {
        prompter.clear();
        const StartLook look(app);
        PortfolioList list(app);
        list.load();
        if (start == 1) {
            EXPECT_TRUE(prompter.shown.isEmpty());  // told once
            break;
        }
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::YesNoEscapeKeeps);  // Enter keeps them lost
        EXPECT_TRUE(prompter.shown[0].text.contains("and 94 more (99 in all, listed in the details)"))
            << prompter.shown[0].text.toStdString();
        EXPECT_TRUE(prompter.shown[0].detail.contains("Portfolio 99 (portfolio 99): the trades file DORI99.EQY is not there; "
                                                      "the backup's copy in " + QDir::toNativeSeparators(backups.path())
                                                      + " holds 1 trade (BHP 01/03/2003)"))
            << prompter.shown[0].detail.toStdString();
    }
    EXPECT_EQ(lostNames(data).size(), MaxPortfolios);
    for (int n = 1; n <= MaxPortfolios; ++n)
        put(path(portfolioFileName(n, "EQY")), get(bak + portfolioFileName(n, "EQY")));
    EXPECT_TRUE(lostNames(data).isEmpty());
}

// At 99 portfolios, each trades file deleted outside the program and one buy saved into each:
// Backup all with Enter asks nothing, puts all 99 in with the earlier copies set aside, and its
// question names them (the first few in its text, every one in its detail); the next Backup all
// asks of them no more, and the 99 losses stand; Restore all brings back the work as it stands
// with each earlier copy, its buy kept, and the losses are over. The folder's record is read a bounded number
// of times, whatever the count of files.
TEST_F(WholeBackup, NinetyNineLostFilesGoIntoTheBackupWithTheirEarlierCopiesSetAside)
{
    ninetyNineNamed();
    for (int n = 1; n <= MaxPortfolios; ++n) {
        put(path(portfolioFileName(n, "EQY")), recordBytes<EqyRecord>({vemo::testing::eqyRow("BHP", "20030301", "B", 1000, 1000, 5029.95)}));
        put(path(portfolioFileName(n, "DIV")), recordBytes<DivRecord>({dividend("BHP", "20030901", 50, 0)}));
        put(path(ledgerOf(n)), recordBytes<BankTxRecord>({posting("20030301", "BHP", 5029.95, 0)}));
    }
    completes(copyAll(data, bak), prompter);
    startLooksAt(data);
    const QMap<QString, QByteArray> backupBefore = files(bak);
    for (int n = 1; n <= MaxPortfolios; ++n) {
        ASSERT_TRUE(QFile::remove(path(portfolioFileName(n, "EQY"))));
        buy(n, "NAB", "20050301");
    }
    EXPECT_EQ(lostNames(data).size(), MaxPortfolios);

    opensByPath.clear();
    files::readFaultHook = countOpen;
    const CopyAllResult r = copyAll(data, bak);  // Enter
    files::readFaultHook = nullptr;
    EXPECT_LE(opensByPath.value(QFileInfo(path(files::LeftEmptyRecordName)).absoluteFilePath()), 2);
    EXPECT_EQ(emptyQuestions(), 0);
    completes(r, prompter);
    EXPECT_EQ(r.replaced.size(), MaxPortfolios);
    EXPECT_TRUE(copyQuestion().detail.contains("Portfolio 99 (portfolio 99): the trades file DORI99.EQY in the data folder"))
        << copyQuestion().detail.toStdString();
    EXPECT_LT(copyQuestion().text.size(), 3000);
    EXPECT_EQ(files(bak), files(data));
    const QList<QByteArray> kept = everything(bak);
    for (int n = 1; n <= MaxPortfolios; ++n)
        EXPECT_TRUE(kept.contains(backupBefore[portfolioFileName(n, "EQY")])) << n;
    EXPECT_EQ(lostNames(data).size(), MaxPortfolios);
    completes(copyAll(data, bak), prompter);
    EXPECT_FALSE(namedIn(copyQuestion(), "found missing or empty"));

    // Restore all brings each earlier copy back with its buy kept, and every loss is over.
    const QMap<QString, QByteArray> now = files(data);
    completes(copyAll(bak, data), prompter);
    for (int n = 1; n <= MaxPortfolios; ++n) {
        const QString name = portfolioFileName(n, "EQY");
        EXPECT_EQ(get(path(name)), backupBefore[name] + now[name]) << n;
    }
    EXPECT_EQ(lostNames(data).size(), 0);
    EXPECT_LT(prompter.lastMessage()->text.size(), 3000);
}

// A trades file deleted outside the program was read as empty at the SELECT, and the next buy
// made it again, with no word. The SELECT that finds it gone says so, naming it, what the backup's
// copy holds and the way back, once: a SELECT after, or the list saved, says nothing more.
TEST_F(WholeBackup, ATradesFileGoneIsToldAtTheSelectionOnceWithTheWayBack)
{
    backedUpWithHeadings();
    startLooksAt(data);
    ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
    prompter.clear();
    ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].title, "Select Portfolio");
    EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::YesNoEscapeKeeps);  // Enter keeps it lost
    EXPECT_TRUE(prompter.shown[0].text.contains("Family (portfolio 3): the trades file DORI3.EQY is not there; the backup's "
                                                "copy in " + QDir::toNativeSeparators(backups.path())
                                                + " holds 1 trade (BHP 01/03/2003)\n\n"))
        << prompter.shown[0].text.toStdString();
    EXPECT_TRUE(prompter.shown[0].text.contains("Restore Data From Backup brings them back with Restore Selected File of the "
                                                "copy named, keeping what is entered meanwhile, each entry once"))
        << prompter.shown[0].text.toStdString();
    ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));
    listSavedWithFamily();
    EXPECT_EQ(prompter.shown.size(), 1);
    // Brought back, and gone again: told again.
    ASSERT_TRUE(CopySelectedFile(app, bak, data, "DORI3.EQY"));
    ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
    prompter.clear();
    ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));
    EXPECT_EQ(prompter.shown.size(), 1);
}

// A bank ledger or a deposits file deleted, a trades file cut to 0 bytes, JUV.ini deleted: the
// SELECT said nothing (it spoke only of a trades or dividends file deleted outright), and the
// reports read them as files of no data. The SELECT tells each, whatever its kind, naming it and
// what the backup's copy holds in a user's words, once; the user's own copy put back is back, and
// a loss after that is told again. So are the holder reference numbers list, the adjustment log,
// the holder-number file and the lists every portfolio reads (codes, brokers, index numbers, fixed
// values), which went untold.
TEST_F(WholeBackup, AFileOfAnyKindLostIsToldAtTheSelectionOnceInTheUsersWords)
{
    app.settings.SysPath = data;  // the program's lists kept in the data folder
    backedUpWithHeadings();
    vemo::testing::writeRecords<DepRecord>(path("DORI3.DEP"), {vemo::testing::dep("TD1", "20030701", "C", "Term deposit", 10000)});
    ASSERT_TRUE(WriteJuvIni(data, "DORI3", "Extended", "1"));
    put(path("DORI3.SRN"), QByteArray(48, 'X'));
    put(path("DORI3.ADJ"), "BHP split 2 for 1\n  parcel 1 adjusted\n");
    put(path("HIN3.dat"), "X0012345678\n");
    put(path("StaticMV.dat"), "ABC,1.50\r\nXYZ,2.00\r\n");
    put(path("ASXCodes.lst"), QByteArray(3 * AsxRecord::Length, ' '));
    put(path("MisCodes.DAT"), QByteArray(2 * MiscRecord::Length, ' '));
    put(path("brokers.dat"), "Ann,555,Broker Co,1 St,City 3000,B1\r\n");
    put(path("Indexnos.dat"), QByteArray(4 * 12, ' '));
    completes(copyAll(data, bak), prompter);
    startLooksAt(data);
    const struct Case {
        const char* file;
        bool cut;  // cut to 0 bytes, else deleted
        const char* line;  // %1 what it is now, %2 the backup folder
    } cases[] = {
        {"DORI3.EQY", true, "Family (portfolio 3): the trades file DORI3.EQY %1; the backup's copy in %2 holds 1 trade"},
        {"Bank3.b1", false, "Family (portfolio 3): the bank ledger Bank3.b1 %1; the backup's copy in %2 holds 1 posting"},
        {"DORI3.DEP", false, "Family (portfolio 3): the deposits file DORI3.DEP %1; the backup's copy in %2 holds 1 deposit entry"},
        {"JUV.ini", false, "the settings file JUV.ini %1; the backup's copy in %2 holds the dividend headings of portfolios 1 and 3"},
        {"DORI3.SRN", false,
         "Family (portfolio 3): the holder reference numbers list DORI3.SRN %1; the backup's copy in %2 holds 1 holder reference number"},
        {"DORI3.ADJ", true, "Family (portfolio 3): the adjustment log DORI3.ADJ %1; the backup's copy in %2 holds 2 lines"},
        {"HIN3.dat", false, "Family (portfolio 3): the holder numbers file HIN3.dat %1; the backup's copy in %2 holds 1 holder number"},
        {"StaticMV.dat", false, "the fixed values list StaticMV.dat %1; the backup's copy in %2 holds 2 fixed values"},
        {"ASXCodes.lst", true, "the security code list ASXCodes.lst %1; the backup's copy in %2 holds 3 codes"},
        {"MisCodes.DAT", false, "the other codes list MisCodes.DAT %1; the backup's copy in %2 holds 2 codes"},
        {"brokers.dat", false, "the brokers list brokers.dat %1; the backup's copy in %2 holds 1 broker"},
        {"Indexnos.dat", true, "the index numbers list Indexnos.dat %1; the backup's copy in %2 holds 4 index numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray held = get(path(c.file));
        const QString line = QString::fromLatin1(c.line).arg(c.cut ? "is empty" : "is not there", QDir::toNativeSeparators(backups.path()));
        for (int round = 0; round < 2; ++round) {
            if (c.cut)
                put(path(c.file), "");
            else
                ASSERT_TRUE(QFile::remove(path(c.file)));
            prompter.clear();
            ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));
            ASSERT_EQ(prompter.shown.size(), 1);
            const QString text = prompter.shown[0].text;
            EXPECT_EQ(prompter.shown[0].title, "Select Portfolio");
            EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::YesNoEscapeKeeps);
            EXPECT_TRUE(text.contains(":\n" + line)) << text.toStdString();
            EXPECT_TRUE(text.contains("Restore Data From Backup brings them back with Restore Selected File")) << text.toStdString();
            EXPECT_FALSE(text.contains("bytes")) << text.toStdString();
            // JUV.ini made again: the headings it loses, and the extended columns the backup's
            // copy had on, are told.
            EXPECT_EQ(text.contains("the dividend headings of portfolio 3 read as \"unnamed\", and its extended dividend "
                                    "columns, on in that copy, are off"),
                      QString(c.file) == "JUV.ini")
                << text.toStdString();
            ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));
            EXPECT_EQ(prompter.shown.size(), 1);  // told once
            EXPECT_TRUE(files::lossOf(path(c.file)).has_value());

            put(path(c.file), held);  // the user's own copy put back
            EXPECT_FALSE(files::lossOf(path(c.file)).has_value());
            ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));
            EXPECT_EQ(prompter.shown.size(), 1);
        }
    }
    EXPECT_TRUE(lostNames(data).isEmpty());
}

// The shared bank accounts list and its ledgers, which every portfolio posts to, went untold when
// lost: the selection tells them as it tells a portfolio's own ledger.
TEST_F(WholeBackup, TheSharedBankListAndItsLedgersLostAreToldAtTheSelection)
{
    app.settings.LimitBanks = true;
    backedUpPortfolios();
    put(path("BankList.Dat"), recordBytes<BankListRecord>({vemo::testing::slot("111", "Cheque", "CHQ")}));
    put(path("Bank2.Dat"), recordBytes<BankTxRecord>({posting("20040101", "Rent", 0, 400), posting("20040201", "Rent", 0, 400)}));
    completes(copyAll(data, bak), prompter);
    startLooksAt(data);
    ASSERT_TRUE(QFile::remove(path("Bank2.Dat")));
    put(path("BankList.Dat"), "");
    prompter.clear();
    ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));
    ASSERT_EQ(prompter.shown.size(), 1);
    const QString in = QDir::toNativeSeparators(backups.path());
    EXPECT_TRUE(prompter.shown[0].text.contains(
        ":\nthe shared bank accounts list BankList.Dat is empty; the backup's copy in " + in + " holds 1 bank account\nThe "
        "bank accounts the portfolios share: the shared bank ledger Bank2.Dat is not there; the backup's copy in " + in
        + " holds 2 postings (Rent 01/01/2004, Rent 01/02/2004)\n\n"))
        << prompter.shown[0].text.toStdString();
    ASSERT_TRUE(MakePortfolioCurrent(app, 1, "Growth", 0));
    EXPECT_EQ(prompter.shown.size(), 1);  // told once
    EXPECT_TRUE(lostNames(data).contains("BankList.Dat"));
    EXPECT_TRUE(lostNames(data).contains("Bank2.Dat"));
}

// A data file kept as the user's link into a synced folder is what a sync tool cuts to nothing
// or removes. A write through the link noted no loss: the next buy saved (or a posting appended,
// the list saved, a SELECT writing JUV.ini) put one record there, and Backup all copied it over the
// backup's whole copy, "completed". The loss is kept in the data folder's record under the link's
// own name, as Backup all looks it up, and Backup all sets the backup's copy aside, named (a file
// the user said is new where the link's file was gone is no loss). Nothing is written into the synced folder
// but the file itself. The program's own emptying through a link (a clearance, every entry
// deleted) still asks nothing.
TEST_F(WholeBackup, ALossBehindTheUsersLinkIsToldAndItsEarlierCopySetAsideAtBackupAll)
{
    // Each write, with the moment the sync tool cuts or removes the file (`lose`) in it.
    using Lose = std::function<void()>;
    const struct Case {
        const char* what;
        const char* file;
        const char* line;
        std::function<void(const Lose&)> write;
    } cases[] = {
        {"a buy saved", "DORI3.EQY",
         "Family (portfolio 3): the trades file DORI3.EQY in the data folder was found empty and written since, and "
         "holds 1 trade (NAB 01/03/2005); the backup's earlier copy holds 1 trade (BHP 01/03/2003)",
         [this](const Lose& lose) { lose(); buy(3, "NAB", "20050301"); }},
        {"a posting appended", "Bank3.b1",
         "Family (portfolio 3): the bank ledger Bank3.b1 in the data folder was found empty and written since, and "
         "holds 1 posting (Rent 02/04/2005); the backup's earlier copy holds 1 posting (BHP 01/03/2003)",
         [this](const Lose& lose) {
             lose();
             ASSERT_FALSE(files::append(path("Bank3.b1"), recordBytes<BankTxRecord>({posting("20050402", "Rent", 0, 400)})));
         }},
        // Cut while the list window stood open: it saves every name it read, and one typed: every
        // entry the file lacked is in it again, so it is back, and Backup all asks nothing.
        {"the list saved with a portfolio named", "PFHEAD.JUV", "",
         [this](const Lose& lose) {
             PortfolioList list(app);
             list.load();
             lose();
             list.nameEdited(5, "Super");
             ASSERT_TRUE(list.save());
         }},
        {"a SELECT writing JUV.ini", "JUV.ini",
         "The settings file JUV.ini in the data folder was found empty and written since, and holds no portfolio's "
         "dividend headings; the backup's earlier copy holds the dividend headings of portfolios 1 and 3",
         [this](const Lose& lose) { lose(); ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.standing.clear();  // Enter
        backedUpWithHeadings();
        TestFolder synced;
        synced.write("notes.txt", "the synced folder's other files");
        const QString file = QString::fromLatin1(c.file);
        ASSERT_TRUE(QFile::rename(path(file), synced.file(file)));
        ASSERT_TRUE(QFile::link(synced.file(file), path(file)));
        const QByteArray held = get(bak + file);
        c.write([&] {
            put(synced.file(file), "");
        });
        ASSERT_GT(QFileInfo(synced.file(file)).size(), 0);
        ASSERT_TRUE(QFileInfo(path(file)).isSymLink());

        const CopyAllResult r = copyAll(data, bak);
        EXPECT_EQ(emptyQuestions(), 0);
        if (!*c.line) {
            EXPECT_TRUE(lostNames(data).isEmpty());
            completes(r, prompter);
            EXPECT_EQ(get(bak + file), get(synced.file(file)));
            continue;
        }
        EXPECT_TRUE(namedIn(copyQuestion(), QString::fromLatin1(c.line))) << copyQuestion().text.toStdString();
        EXPECT_EQ(r.replaced, QStringList{file});
        EXPECT_EQ(get(bak + file), get(synced.file(file)));
        EXPECT_EQ(get(r.keptFolder + "/" + file), held);
        // Nothing of the program's beside the file in the synced folder: no record, no work file.
        EXPECT_EQ(QDir(synced.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
}

// The program's own emptying of a file behind the user's link (a clearance, every entry of the
// lists deleted) is the program's doing: Backup all asks nothing, copies the empty file over the
// backup's (that copy set aside) and completes; and nothing is written beside the file the link
// names.
TEST_F(WholeBackup, TheProgramsOwnEmptyingBehindTheUsersLinkAsksNothing)
{
    const struct Way {
        const char* what;
        std::function<void()> empty;
    } ways[] = {
        {"a clearance", [this] { clearance(); }},
        {"every entry deleted", [this] {
             files::StagedFiles staged(data);
             ASSERT_FALSE(staged.stage(path("DORI3.EQY"), {}));
             ASSERT_FALSE(staged.stage(path("DORI3.DIV"), {}));
             ASSERT_FALSE(staged.commit());
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        prompter.standing.clear();  // Enter
        backedUpPortfolios();
        selectState(3, "Family");
        TestFolder synced;
        for (const char* file : {"DORI3.EQY", "DORI3.DIV"}) {
            ASSERT_TRUE(QFile::rename(path(file), synced.file(file)));
            ASSERT_TRUE(QFile::link(synced.file(file), path(file)));
        }
        way.empty();
        ASSERT_EQ(get(path("DORI3.DIV")), "");
        const CopyAllResult r = copyAll(data, bak);
        completes(r, prompter);
        EXPECT_EQ(emptyQuestions(), 0);
        EXPECT_TRUE(r.emptied.contains("DORI3.DIV")) << r.emptied.join(", ").toStdString();
        EXPECT_EQ(get(bak + "DORI3.DIV"), "");
        EXPECT_EQ(QDir(synced.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList({"DORI3.DIV", "DORI3.EQY"}));
    }
}

// A routine Backup all put a file over the backup's only copy of entries wherever the data folder's
// record of losses was gone or knew nothing (a folder lost whole, a file lost before the program met
// it, an earlier copy put back), and set the files of portfolios the data folder no longer held
// aside out of Restore all's reach. Each folder event, then the routine steps: at every step every
// entry any copy held is in the data folder, the backup, or a copy set aside that the restore window
// lists, and "completed" is said only where the two folders then hold the same.
TEST_F(WholeBackup, NoRoutineStepAfterAnyFolderEventLeavesAnEntryInNoFile)
{
    const struct Event {
        const char* what;
        std::function<void()> happen;
    } events[] = {
        {"the data folder lost whole, a name typed back and a buy",
         [this] {
             clearFolder(data);
             writeRegister({{3, "Family"}});
             buy(3, "NAB", "20050301");
         }},
        {"the data folder lost whole, nothing typed", [this] { clearFolder(data); }},
        {"a new empty data folder, a buy", [this] {
             clearFolder(data);
             buy(3, "NAB", "20050301");
         }},
        {"a file lost before the program met it, a buy",
         [this] {
             ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
             ASSERT_TRUE(QFile::remove(path(files::LeftEmptyRecordName)));
             buy(3, "NAB", "20050301");
         }},
        {"the settings file lost before the program met it, a selection",
         [this] {
             ASSERT_TRUE(QFile::remove(path("JUV.ini")));
             ASSERT_TRUE(QFile::remove(path(files::LeftEmptyRecordName)));
             ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));
         }},
        {"an own copy older than the backup put back, a buy",
         [this] {
             const QByteArray older = get(path("DORI3.EQY"));
             buy(3, "NAB", "20050301");
             (void)copyAll(data, bak);
             put(path("DORI3.EQY"), older);
             buy(3, "WBC", "20050302");
         }},
        {"lost twice, a buy after each, a backup between",
         [this] {
             ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
             buy(3, "NAB", "20050301");
             (void)copyAll(data, bak);
             ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
             buy(3, "WBC", "20050302");
         }},
    };
    const struct Step {
        const char* what;
        std::function<void()> take;
        bool restore;
    } steps[] = {
        {"Backup Selected File", [this] {
             prompter.clear();
             (void)CopySelectedFile(app, data, bak, "DORI3.EQY");
         }, false},
        {"Backup all", [this] { (void)copyAll(data, bak); }, false},
        {"Backup all again", [this] { (void)copyAll(data, bak); }, false},
        {"Restore Selected File", [this] {
             prompter.clear();
             (void)CopySelectedFile(app, bak, data, "DORI3.EQY");
         }, true},
        {"Restore all", [this] { (void)copyAll(bak, data); }, true},
    };
    for (const Event& event : events) {
        SCOPED_TRACE(event.what);
        seen.clear();
        backedUpWithHeadings();
        startLooksAt(data);
        const QMap<QString, QByteArray> backedUp = files(bak);
        see();
        event.happen();
        see();
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            prompter.standing[MsgButtons::OkCancelDefaultCancel] = MsgAnswer::Ok;
            step.take();
            prompter.standing.clear();
            EXPECT_EQ(inNoFile(), QStringList());
            see();
            if (prompter.lastMessage() && prompter.lastMessage()->text.startsWith(BackupRestoreDone)) {
                // But for a file a restore brought back with its earlier copy set aside, named so.
                const QString told = prompter.lastMessage()->text;
                QMap<QString, QByteArray> here = files(data), there = files(bak);
                for (const QString& name : here.keys())
                    if (told.contains("Brought back with the backup's copies") && told.contains("\n" + name + ": ")) {
                        here.remove(name);
                        there.remove(name);
                    }
                EXPECT_EQ(named(here), named(there)) << told.toStdString();
            }
            // Nothing in the program removed a file: what the data folder lacks stays where Restore all finds it.
            if (!step.restore)
                for (auto it = backedUp.begin(); it != backedUp.end(); ++it)
                    if (!QFile::exists(path(it.key())))
                        EXPECT_EQ(get(bak + it.key()), it.value()) << it.key().toStdString();
        }
    }
}

// An entry deleted in the program is the user's own act: the backup takes the file as it stands,
// nothing set aside, nothing more said. The same entry gone any other way (an earlier copy of the
// file put back) keeps the backup's copy, set aside and named with what only it holds.
TEST_F(WholeBackup, AnEntryDeletedInTheProgramLeavesTheBackupAndOneGoneOtherwiseKeepsItsCopy)
{
    backedUpPortfolios();
    const QByteArray before = get(path("DORI3.EQY"));
    buy(3, "NAB", "20050301");
    completes(copyAll(data, bak), prompter);

    ASSERT_FALSE(files::writeAtomic(path("DORI3.EQY"), before));  // the NAB trade deleted in the program
    CopyAllResult r = copyAll(data, bak);
    completes(r, prompter);
    EXPECT_TRUE(r.setAside.isEmpty()) << r.setAside.join(", ").toStdString();
    EXPECT_EQ(prompter.lastMessage()->text, BackupRestoreDone);
    EXPECT_EQ(get(bak + "DORI3.EQY"), before);
    EXPECT_FALSE(QFileInfo::exists(files::letGoPath(path("DORI3.EQY"))));  // done with once the backup has it

    buy(3, "WBC", "20050302");
    const QByteArray withWbc = get(path("DORI3.EQY"));
    completes(copyAll(data, bak), prompter);
    put(path("DORI3.EQY"), before);  // an earlier copy put back outside the program
    r = copyAll(data, bak);
    completes(r, prompter);
    EXPECT_EQ(r.setAside, QStringList{bak + "DORI3.EQY"});
    EXPECT_EQ(get(r.keptFolder + "/DORI3.EQY"), withWbc);
    EXPECT_EQ(get(bak + "DORI3.EQY"), before);
    for (const PromptRecord& shown : {copyQuestion(), *prompter.lastMessage()})
        EXPECT_TRUE(namedIn(shown, "Family (portfolio 3): the trades file DORI3.EQY in the data folder holds 1 trade (BHP "
                                    "01/03/2003) and lacks 1 trade (WBC 02/03/2005) that the backup's copy holds"))
            << shown.text.toStdString();
    EXPECT_TRUE(prompter.lastMessage()->text.contains("where Restore Data From Backup lists it and Restore Selected File brings "
                                                      "it back"));
}

// Restore all after a loss and an entry brought the lost file back with the entry kept and put the
// ledger back as the backup held it, its posting only in a copy set aside that nothing named; or
// kept a deposit's posting in the ledger brought back and set the deposit aside: the figures lacked
// half an entry, unmarked, "completed". What goes with a lost file brought back with what was
// entered since is kept with it: every entry stands with its posting.
TEST_F(WholeBackup, RestoreAllAfterALossKeepsEachEntryWithItsPosting)
{
    const struct Case {
        const char* what;
        const char* file;
        std::function<void()> enter;
    } cases[] = {
        {"the trades file lost, a buy", "DORI3.EQY", [this] { buy(3, "NAB", "20050301"); }},
        {"the trades file lost, a buy, and a dividend with its posting", "DORI3.EQY",
         [this] {
             buy(3, "NAB", "20050301");
             files::StagedFiles staged(data);
             ASSERT_FALSE(staged.stage(path("DORI3.DIV"), get(path("DORI3.DIV"))
                                                              + recordBytes<DivRecord>({dividend("NAB", "20050601", 70, 0)})));
             ASSERT_FALSE(staged.stage(path("Bank3.b1"), get(path("Bank3.b1"))
                                                             + recordBytes<BankTxRecord>({posting("20050601", "NAB", 70, 0)})));
             ASSERT_FALSE(staged.commit());
         }},
        {"the ledger lost, a deposit", "Bank3.b1",
         [this] {
             const QByteArray ledger = get(path("Bank3.b1"));
             files::StagedFiles staged(data);
             ASSERT_FALSE(staged.stage(path("DORI3.DEP"), recordBytes<DepRecord>({vemo::testing::dep(
                                                              "TD2", "20050301", "C", "Term deposit", 5000)})));
             ASSERT_FALSE(staged.stage(path("Bank3.b1"), (ledger == "<missing>" ? QByteArray() : ledger)
                                                             + recordBytes<BankTxRecord>({posting("20050301", "TD2", 5000, 0)})));
             ASSERT_FALSE(staged.commit());
         }},
    };
    app.settings.LimitBanks = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backedUpPortfolios();
        startLooksAt(data);
        const QMap<QString, QByteArray> backedUp = files(bak);
        ASSERT_TRUE(QFile::remove(path(c.file)));
        c.enter();
        const QMap<QString, QByteArray> entered = files(data);
        const CopyAllResult r = copyAll(bak, data);  // Enter
        EXPECT_FALSE(r.error);
        // Nothing entered since is taken out of the data folder, and every entry of the backup is back.
        for (auto it = entered.begin(); it != entered.end(); ++it)
            EXPECT_EQ(EntriesLacking(it.key(), *it, get(path(it.key()))), QByteArray()) << it.key().toStdString();
        for (auto it = backedUp.begin(); it != backedUp.end(); ++it)
            EXPECT_EQ(EntriesLacking(it.key(), *it, get(path(it.key()))), QByteArray()) << it.key().toStdString();
        // What is kept with the lost file is named before anything is copied.
        EXPECT_TRUE(namedIn(copyQuestion(), "which goes with what was entered into the lost file since"))
            << copyQuestion().text.toStdString() << copyQuestion().detail.toStdString();
    }
}

// Entries the user lets go at the notice of a loss are the user's own act, as a deletion is: the
// next Backup all takes the file as it stands, the backup's copy set aside, and completes.
TEST_F(WholeBackup, EntriesLetGoAtTheNoticeLeaveTheBackupWhichCompletes)
{
    backedUpPortfolios();
    startLooksAt(data);
    const QByteArray dividends = get(bak + "DORI3.DIV");
    ASSERT_TRUE(QFile::remove(path("DORI3.DIV")));
    prompter.clear();
    prompter.standing[MsgButtons::YesNoEscapeKeeps] = MsgAnswer::No;  // let them go
    (void)StartLook(app);  // the start tells it
    prompter.standing.clear();
    ASSERT_TRUE(lostNames(data).isEmpty());
    const CopyAllResult r = copyAll(data, bak);
    completes(r, prompter);
    EXPECT_FALSE(QFile::exists(bak + "DORI3.DIV"));
    EXPECT_EQ(get(r.keptFolder + "/DORI3.DIV"), dividends);
}

// A data folder restored whole from a backup taken while a loss stood came back with only what was
// entered since, unmarked, the earlier entries in a copy set aside that nothing named. The backup
// folder's own record carries the loss with its copies, wherever that folder is moved: Restore all
// brings every entry back with the earlier copy, named, the loss over and carried no more by the
// next backup; where that copy is gone, the file stays lost, told, till its entries are back. The
// backup's copy of the file restored alone leaves it lost till the earlier copy is brought back; the
// earlier copy restored alone brings back the entries only the backup's copy held too, or, from its
// folder moved to another disk, away from the backup folder that holds them, stays lost for them.
// A folder set aside in without a record of its own (an earlier version's) is given one by the next
// Backup all, so that moved it still knows the losses its copies end; moved before any, it takes
// them from the record of the backup folder the settings name. The copy is known by its content:
// from its folder renamed, the data folder intact or new, it ends the loss as from its place, and
// another file of its name, in a folder of any name, ends nothing. So it is where the records were
// written by the version before that (a start found the copy where they point before the rename),
// where the loss was taken from a backup folder the settings do not name, and where it was carried
// into another backup folder after the rename.
TEST_F(WholeBackup, ADataFolderRestoredWholeKeepsTheLossesItsBackupCarried)
{
    // The backup folder the settings name at the start after one stopped: this one, or not.
    enum class StartWith { ThisBackup, AnotherBackup, NoBackup };
    // The set-aside folder's own record: as this version keeps it, or gone (an earlier version's),
    // then Backup all, or not.
    enum class AsideRecord { Own, GivenByBackupAll, None };
    const struct Case {
        const char* what;
        bool moved, started, asideGone, alone, asideFirst, stray = false;
        StartWith startWith = StartWith::ThisBackup;
        bool asideMoved = false, backupAway = false;
        AsideRecord asideRecord = AsideRecord::Own;
        bool asideRenamed = false;  // with asideMoved: under another name
        bool dataKept = false;      // the data folder intact, not lost whole
        bool otherFile = false;     // the renamed folder holds another file of the copy's name
        bool stampless = false;     // both records without the copy's length and checksum, then a start
        bool settingsStay = false;  // with moved: the settings still name the backup folder's old place
        bool backedUpElsewhere = false;  // with asideMoved: then Backup all into another backup folder
        // With asideRenamed: renamed where it stands, in the backup folder, which the settings then
        // do not name (none).
        bool asideInPlace = false;
    } cases[] = {
        {"restored from the backup folder", false, false, false, false, false},
        {"restored from the backup folder moved elsewhere", true, false, false, false, false},
        {"a start in the new folder, then restored", false, true, false, false, false},
        {"the copy set aside for the loss gone", false, false, true, false, false},
        {"the file restored alone, then its earlier copy", false, false, false, true, false},
        {"a start, then the earlier copy restored alone", false, true, false, true, true},
        {"the earlier copy restored alone", false, false, false, true, true},
        // A start stopped after it kept the backup's copy beside the file, before its record: that
        // copy is a stray one, never taken for what was entered since.
        {"a start after one stopped before its record, then the earlier copy restored alone", false, true, false, true,
         true, true},
        // Started again with another backup folder, or none, the file is not met: the stray copy stays
        // beside it till a later loss of the file, which never takes its entries.
        {"a start with another backup folder after one stopped before its record, then the file lost", false, false,
         false, false, false, true, StartWith::AnotherBackup},
        {"a start with no backup folder after one stopped before its record, then the file lost", false, false, false,
         false, false, true, StartWith::NoBackup},
        {"the earlier copy's folder moved to another disk, the copy restored alone from there", false, false, false, true,
         true, false, StartWith::ThisBackup, true},
        {"the earlier copy's folder moved to another disk, restored whole from there", false, false, false, false, true,
         false, StartWith::ThisBackup, true},
        {"the earlier copy's folder moved to another disk, the backup folder gone, the copy restored alone from there",
         false, false, false, true, true, false, StartWith::ThisBackup, true, true},
        {"the earlier copy's folder without a record, then Backup all, moved, the copy restored alone from there", false,
         false, false, true, true, false, StartWith::ThisBackup, true, false, AsideRecord::GivenByBackupAll},
        {"the earlier copy's folder without a record, then Backup all, moved, restored whole from there", false, false,
         false, false, true, false, StartWith::ThisBackup, true, false, AsideRecord::GivenByBackupAll},
        {"the earlier copy's folder without a record, moved before any Backup all, the copy restored alone from there",
         false, false, false, true, true, false, StartWith::ThisBackup, true, false, AsideRecord::None},
        {"the earlier copy's folder without a record, moved before any Backup all, restored whole from there", false,
         false, false, false, true, false, StartWith::ThisBackup, true, false, AsideRecord::None},
        {"the earlier copy's folder renamed on another disk, the copy restored alone from there", false, false, false,
         true, true, false, StartWith::ThisBackup, true, false, AsideRecord::Own, true},
        {"the earlier copy's folder renamed on another disk, restored whole from there", false, false, false, false, true,
         false, StartWith::ThisBackup, true, false, AsideRecord::Own, true},
        {"the earlier copy's folder renamed on another disk, the data folder intact, the copy restored alone from there",
         false, false, false, true, true, false, StartWith::ThisBackup, true, false, AsideRecord::Own, true, true},
        {"the earlier copy's folder renamed on another disk, the data folder intact, restored whole from there", false,
         false, false, false, true, false, StartWith::ThisBackup, true, false, AsideRecord::Own, true, true},
        {"the earlier copy's folder without a record, renamed on another disk, the copy restored alone from there", false,
         false, false, true, true, false, StartWith::ThisBackup, true, false, AsideRecord::None, true},
        {"the earlier copy's folder without a record, renamed on another disk, restored whole from there", false, false,
         false, false, true, false, StartWith::ThisBackup, true, false, AsideRecord::None, true},
        {"the earlier copy's folder renamed on another disk, restored whole from the backup folder, then the copy alone "
         "from there", false, false, false, false, false, false, StartWith::ThisBackup, true, false, AsideRecord::Own, true},
        {"another file of the copy's name in the renamed folder, the data folder intact, restored alone from there", false,
         false, false, true, true, false, StartWith::ThisBackup, true, false, AsideRecord::Own, true, true, true},
        {"another file of the copy's name in the renamed folder, restored alone from there", false, false, false, true, true,
         false, StartWith::ThisBackup, true, false, AsideRecord::Own, true, false, true},
        {"another file of the copy's name in a folder of the set-aside folder's name, the data folder intact, restored "
         "alone from there", false, false, false, true, true, false, StartWith::ThisBackup, true, false, AsideRecord::Own,
         false, true, true},
        {"another file of the copy's name in a folder of the set-aside folder's name, restored alone from there", false,
         false, false, true, true, false, StartWith::ThisBackup, true, false, AsideRecord::Own, false, false, true},
        {"records of the version before, a start, then the earlier copy's folder renamed on another disk, the data folder "
         "intact, the copy restored alone from there", false, false, false, true, true, false, StartWith::ThisBackup, true,
         false, AsideRecord::Own, true, true, false, true},
        {"records of the version before, a start, then the earlier copy's folder renamed on another disk, restored whole "
         "from there", false, false, false, false, true, false, StartWith::ThisBackup, true, false, AsideRecord::Own, true,
         false, false, true},
        {"restored whole from the backup folder moved elsewhere that the settings do not name, the earlier copy's folder "
         "renamed on another disk, then the copy alone from there", true, false, false, false, false, false,
         StartWith::ThisBackup, true, false, AsideRecord::Own, true, false, false, false, true},
        {"the earlier copy's folder renamed on another disk, then Backup all into another backup folder, restored whole "
         "from that, then the copy alone from there", false, false, false, false, false, false, StartWith::ThisBackup, true,
         false, AsideRecord::Own, true, false, false, false, false, true},
        {.what = "the earlier copy's folder without a record, renamed in a backup folder the settings do not name, the copy "
                 "restored alone from there",
         .alone = true, .asideFirst = true, .asideMoved = true, .asideRecord = AsideRecord::None, .asideRenamed = true,
         .asideInPlace = true},
        {.what = "the earlier copy's folder without a record, renamed in a backup folder the settings do not name, restored "
                 "whole from there",
         .asideFirst = true, .asideMoved = true, .asideRecord = AsideRecord::None, .asideRenamed = true, .asideInPlace = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const files::LostFile l = lostWithItsCopySetAside();
        ASSERT_FALSE(l.copy.isEmpty());
        const QString asideName = QFileInfo(l.copy).dir().dirName();
        if (c.stampless) {
            for (const QString& record : {path(files::LeftEmptyRecordName), bak + files::LeftEmptyRecordName}) {
                QByteArray before;
                for (const QByteArray& line : get(record).split('\n'))
                    if (!line.startsWith("copy-stamp ") && !line.startsWith("carried-stamp "))
                        before += line + '\n';
                before.chop(1);
                put(record, before);
            }
            prompter.clear();
            TellLosses(app, "Vemo", true);  // Enter keeps it
        }
        if (c.asideRecord != AsideRecord::Own)
            ASSERT_TRUE(QFile::remove(bak + asideName + "/" + files::LeftEmptyRecordName));
        if (c.asideRecord == AsideRecord::GivenByBackupAll) {
            const QString aside = bak + asideName;
            const QDateTime then = QDateTime::currentDateTime().addSecs(-3600);
            ASSERT_TRUE(takenAt(aside, then));
            prompter.clear();
            EXPECT_FALSE(copyAll(data, bak).error);
            EXPECT_EQ(files::carriedLosses(aside).size(), 1u);
            // Its copies keep when they were taken too, the folder copied without its file times.
            TestFolder stick;
            ASSERT_TRUE(copiedWithTimesNow(aside, stick.path()));
            const QStringList copies = QDir(aside).entryList(QDir::Files);
            ASSERT_TRUE(copies.contains(QFileInfo(l.copy).fileName()));
            for (const QString& name : copies)
                if (name != files::LeftEmptyRecordName)
                    EXPECT_EQ(files::copyTakenAt(stick.file(name)).toMSecsSinceEpoch(), then.toMSecsSinceEpoch()) << name.toStdString();
        }
        TestFolder elsewhere;
        QString from = bak;
        if (c.moved) {
            from = elsewhere.path() + "/";
            const QMap<QString, QByteArray> moved = tree(bak);
            for (auto it = moved.begin(); it != moved.end(); ++it) {
                ASSERT_TRUE(QDir(from).mkpath(QFileInfo(it.key()).path()));
                put(from + it.key(), it.value());
            }
            clearFolder(bak);
            if (!c.settingsStay)
                app.settings.PFBakPath = from;
        }
        if (c.asideGone)
            ASSERT_TRUE(QDir(bak + asideName).removeRecursively());
        TestFolder stick;
        QString asideFrom = from + asideName + "/";
        if (c.asideMoved) {
            asideFrom = (c.asideInPlace ? from : stick.path() + "/") + (c.asideRenamed ? QStringLiteral("Old copies") : asideName) + "/";
            ASSERT_TRUE(QDir().rename(from + asideName, asideFrom));
        }
        if (c.backedUpElsewhere) {
            from = elsewhere.path() + "/";
            app.settings.PFBakPath = from;
            prompter.clear();
            EXPECT_FALSE(copyAll(data, from).error);
        }
        if (c.otherFile)
            put(asideFrom + "DORI3.EQY", QByteArray(get(asideFrom + "DORI3.EQY")).replace("BHP", "CBA"));
        if (c.backupAway)
            clearFolder(from);
        const QByteArray strayEntries = QByteArray(get(path("DORI3.EQY"))).replace("NAB", "CBA");
        if (!c.dataKept)
            clearFolder(data);  // lost whole: a new empty data folder
        if (c.stray)
            put(data + files::LostSincePrefix + "dori3.eqy", strayEntries);
        if (c.startWith != StartWith::ThisBackup) {
            TestFolder another;
            const QString other = another.path() + "/";
            app.settings.PFBakPath = c.startWith == StartWith::AnotherBackup ? other : QString();
            prompter.clear();
            TellLosses(app, "Vemo", true);
            EXPECT_EQ(lostNames(data), QStringList());
            buy(3, "WES", "20050501");
            const QByteArray own = get(path("DORI3.EQY"));  // the user's own copy
            if (c.startWith == StartWith::AnotherBackup)
                completes(copyAll(data, other), prompter);
            // Lost, then a trade appended as a single write takes what was entered since the loss.
            ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
            ASSERT_FALSE(files::append(path("DORI3.EQY"), recordBytes<EqyRecord>({vemo::testing::eqyRow(
                                                              "ANZ", "20050601", "B", 1000, 1000, 5029.95)})));
            EXPECT_EQ(codes(path("DORI3.EQY")), "ANZ");
            EXPECT_EQ(lostNames(data), QStringList{"DORI3.EQY"});
            // The way back: Restore Selected File of that backup's copy, or the user's own copy put back.
            prompter.clear();
            if (c.startWith == StartWith::AnotherBackup)
                ASSERT_TRUE(CopySelectedFile(app, other, data, "DORI3.EQY"));
            else
                put(path("DORI3.EQY"), own);
            EXPECT_EQ(lostNames(data), QStringList());
            EXPECT_EQ(codes(path("DORI3.EQY")), "ANZ WES");  // each once, none of the stray copy
            app.settings.PFBakPath = bak;
            continue;
        }
        if (c.started) {
            prompter.clear();
            TellLosses(app, "Vemo", true);  // Enter keeps each
            EXPECT_TRUE(namedIn(prompter.shown.at(0), "the trades file DORI3.EQY is not there; the copy set aside"))
                << prompter.shown.at(0).text.toStdString() << prompter.shown.at(0).detail.toStdString();
        }
        if (c.asideFirst) {
            if (c.asideInPlace)
                app.settings.PFBakPath.clear();
            prompter.clear();
            if (c.alone)
                ASSERT_TRUE(CopySelectedFile(app, asideFrom, data, "DORI3.EQY"));
            else
                EXPECT_FALSE(copyAll(asideFrom, data).error);
            // Each entry once; where the backup's copy holding what was entered since is away, lost for
            // it. The copy is known by its content wherever its folder now stands, never by its name.
            const bool stays = c.backupAway || c.otherFile;
            const QString entered = c.backupAway ? "" : c.otherFile && !c.dataKept ? "" : " NAB";
            EXPECT_EQ(codes(path("DORI3.EQY")), (c.otherFile ? "CBA" : "BHP") + entered);
            EXPECT_EQ(lostNames(data).contains("DORI3.EQY"), stays);  // the others, lost with the folder, stand
            if (!stays)
                for (const PromptRecord& shown : prompter.shown)
                    EXPECT_FALSE(namedIn(shown, "is not there now")) << shown.text.toStdString();
            app.settings.PFBakPath = bak;
            continue;
        }
        if (c.alone) {
            prompter.clear();
            ASSERT_TRUE(CopySelectedFile(app, from, data, "DORI3.EQY"));
            EXPECT_EQ(codes(path("DORI3.EQY")), "NAB");
            EXPECT_EQ(lostNames(data), QStringList{"DORI3.EQY"});
            const std::optional<files::LostFile> still = files::lossOf(path("DORI3.EQY"));
            ASSERT_TRUE(still);
            EXPECT_EQ(QFileInfo(still->copy).dir().dirName(), asideName);
            prompter.clear();
            ASSERT_TRUE(CopySelectedFile(app, from + asideName + "/", data, "DORI3.EQY"));
            EXPECT_EQ(codes(path("DORI3.EQY")), "BHP NAB");
            EXPECT_EQ(lostNames(data), QStringList());
            continue;
        }
        const CopyAllResult r = copyAll(from, data);  // Enter
        EXPECT_FALSE(r.error);
        const PromptRecord done = *prompter.lastMessage();
        if (c.asideGone || c.asideMoved) {
            EXPECT_EQ(codes(path("DORI3.EQY")), "NAB");
            EXPECT_EQ(lostNames(data), QStringList{"DORI3.EQY"});
            EXPECT_TRUE(namedIn(done, "Lost outside the program")) << done.text.toStdString();
            if (c.asideMoved) {  // the copy, known by its content where it now stands, ends it
                prompter.clear();
                ASSERT_TRUE(CopySelectedFile(app, asideFrom, data, "DORI3.EQY"));
                EXPECT_EQ(codes(path("DORI3.EQY")), "BHP NAB");
                EXPECT_EQ(lostNames(data), QStringList());
            }
        } else {
            EXPECT_EQ(codes(path("DORI3.EQY")), "BHP NAB");
            EXPECT_EQ(lostNames(data), QStringList());
            EXPECT_TRUE(namedIn(done, "Brought back with the backup's copies") && namedIn(done, asideName))
                << done.text.toStdString() << done.detail.toStdString();
            EXPECT_FALSE(files::carriedLosses(from).empty());
            (void)copyAll(data, from);
            EXPECT_TRUE(files::carriedLosses(from).empty());
        }
        app.settings.PFBakPath = bak;
    }
}

// A loss the user let go after a backup that carried it came back with Restore all from that
// backup: the entries let go brought back from the copy set aside for it, or the file marked lost
// again where that copy was gone. Into the data folder that let it go, the backup's copy comes back
// as it stands; into a new one, the loss the backup carried is taken as before.
TEST_F(WholeBackup, ALossLetGoStaysLetGoThroughRestoreAll)
{
    const struct Case {
        const char* what;
        bool lostAgain, asideGone, newFolder;
        const char* codes;
        bool lost;
    } cases[] = {
        {"let go holding what was entered since", false, false, false, "NAB", false},
        {"lost again, then let go", true, false, false, "NAB", false},
        {"lost again, then let go, the copy set aside gone", true, true, false, "NAB", false},
        {"restored into a new data folder", true, false, true, "BHP NAB", false},
        {"restored into a new data folder, the copy set aside gone", true, true, true, "NAB", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const files::LostFile l = lostWithItsCopySetAside();
        ASSERT_FALSE(l.copy.isEmpty());
        if (c.lostAgain)
            ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
        prompter.clear();
        prompter.standing[MsgButtons::YesNoEscapeKeeps] = MsgAnswer::No;  // let its entries go
        TellLosses(app, "Vemo", true);
        prompter.standing.clear();
        ASSERT_TRUE(lostNames(data).isEmpty());
        if (c.asideGone)
            ASSERT_TRUE(QDir(QFileInfo(l.copy).absolutePath()).removeRecursively());
        if (c.newFolder)
            clearFolder(data);
        const CopyAllResult r = copyAll(bak, data);  // Enter
        EXPECT_FALSE(r.error);
        EXPECT_EQ(codes(path("DORI3.EQY")), c.codes);
        EXPECT_EQ(lostNames(data), c.lost ? QStringList{"DORI3.EQY"} : QStringList());
    }
}

// A file gone before this version first met it, in a data folder it has met through its other
// files, was never told, and the routine backup put the file made again over the backup's only
// copy. One the backup folder's record knows holding entries is lost as the backup knows it, and
// Backup all keeps that copy; a portfolio the program deleted, and a file of a backup no record of
// this version knows, are never called lost.
TEST_F(WholeBackup, AFileTheMetDataFolderNeverKnewIsMetAsTheBackupKnowsIt)
{
    // The data folder's record as one that never learnt `name`.
    const auto unknown = [this](const char* name) {
        QByteArray kept;
        for (const QByteArray& line : get(path(files::LeftEmptyRecordName)).split('\n'))
            if (!line.isEmpty() && !line.endsWith(QByteArray(" ") + name))
                kept += line + '\n';
        put(path(files::LeftEmptyRecordName), kept);
    };
    struct Case {
        const char* what;
        std::function<void()> happen;
        bool lost;
    };
    TestFolder synced;
    const Case cases[] = {
        {"the trades file gone, its record never knowing it", [&] {
             unknown("DORI3.EQY");
             ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
         }, true},
        {"the dividends file cut to nothing, its record never knowing it", [&] {
             unknown("DORI3.DIV");
             put(path("DORI3.DIV"), "");
         }, true},
        {"the trades file behind a link to a folder away since before the first start, made new there", [&] {
             unknown("DORI3.EQY");
             ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
             synced.write("DORI3.EQY", "");  // Go On, and Yes: made there, empty
             ASSERT_TRUE(QFile::link(synced.file("DORI3.EQY"), path("DORI3.EQY")));
         }, true},
        {"every dividend of portfolio 3 deleted in the program", [&] {
             ASSERT_FALSE(files::writeAtomic(path("DORI3.DIV"), ""));
         }, false},
        {"portfolio 3 deleted in the program", [&] {
             PortfolioList list(app);
             list.load();
             list.nameEdited(3, "");  // Yes, delete its files
             ASSERT_TRUE(list.save());
             ASSERT_FALSE(QFile::exists(path("DORI3.EQY")));
         }, false},
        {"the trades file gone, the backup's record an earlier version's", [&] {
             unknown("DORI3.EQY");
             ASSERT_TRUE(QFile::remove(bak + files::LeftEmptyRecordName));
             ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backedUpWithHeadings();
        startLooksAt(data);
        c.happen();
        prompter.clear();
        TellLosses(app, "Vemo", true);  // the start: Enter keeps each loss
        EXPECT_EQ(prompter.shown.size(), c.lost ? 1 : 0);
        if (!c.lost) {
            EXPECT_EQ(lostNames(data), QStringList());
            continue;
        }
        ASSERT_EQ(lostNames(data).size(), 1);
        const QString name = lostNames(data).front();
        const QByteArray copy = get(bak + name);
        if (name == "DORI3.EQY")
            buy(3, "NAB", "20050301");
        (void)copyAll(data, bak);  // Enter
        EXPECT_EQ(lostNames(data), QStringList{name});
        const std::optional<files::LostFile> l = files::lossOf(path(name));
        ASSERT_TRUE(l);
        EXPECT_EQ(get(LossCopyPath(app, *l)), copy);
    }
}

// A file of the backup the data folder never held, holding entries nothing in the program took out,
// stayed in place at every Backup all, which was then never completed, for good. Backup all asks
// once for all of them: Enter keeps each in the backup folder as before; No sets each aside where
// Restore Selected File lists it, names it, and the backup completes. (A portfolio deleted in the
// program leaves the backup unasked: ANumberFreedAndFilledAgain...)
TEST_F(WholeBackup, ACopyOnlyTheBackupHoldsIsKeptOrSetAsideAsTheUserSays)
{
    const QString question = QStringLiteral("These files of the backup hold entries that the data folder does not hold");
    const QStringList lines = {QStringLiteral("Family (portfolio 3): the deposits file DORI3.DEP is not in the data folder; "
                                              "the backup's copy holds 1 deposit"),
                               QStringLiteral("Growth (portfolio 1): the deposits file DORI1.DEP is not in the data folder; "
                                              "the backup's copy holds 1 deposit")};
    const QByteArray deposit = recordBytes<DepRecord>({vemo::testing::dep("TD9", "20040701", "C", "Term deposit", 7000)});
    const auto questions = [&] {
        return std::count_if(prompter.shown.begin(), prompter.shown.end(),
                             [&](const PromptRecord& p) { return p.text.startsWith(question); });
    };
    for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::Cancel, MsgAnswer::No}) {
        SCOPED_TRACE(answer == MsgAnswer::Yes ? "Enter" : answer == MsgAnswer::No ? "No" : "Esc");
        backedUpPortfolios();
        for (const char* name : {"DORI3.DEP", "DORI1.DEP"})
            put(bak + name, deposit);  // never in the data folder
        prompter.standing[MsgButtons::YesNoEscapeKeeps] = answer;
        CopyAllResult r = copyAll(data, bak);
        prompter.standing.clear();
        EXPECT_EQ(questions(), 1);
        const PromptRecord asked = prompter.firstStarting(question);
        for (const QString& line : lines)
            EXPECT_TRUE(namedIn(asked, line)) << asked.text.toStdString();
        EXPECT_EQ(asked.buttons, MsgButtons::YesNoEscapeKeeps);
        if (answer != MsgAnswer::No) {
            keepsLostCopy(r, prompter);
            EXPECT_EQ(get(bak + "DORI3.DEP"), deposit);
            EXPECT_TRUE(r.setAside.isEmpty()) << r.setAside.join(", ").toStdString();
            continue;
        }
        completes(r, prompter);
        EXPECT_FALSE(QFile::exists(bak + "DORI3.DEP"));
        EXPECT_EQ(get(r.keptFolder + "/DORI3.DEP"), deposit);
        EXPECT_TRUE(namedIn(*prompter.lastMessage(), "Set aside as you chose")) << prompter.lastMessage()->text.toStdString();
        for (const QString& line : lines)
            EXPECT_TRUE(namedIn(*prompter.lastMessage(), line)) << prompter.lastMessage()->text.toStdString();
        EXPECT_EQ(prompter.lastMessage()->text.count("DORI3.DEP"), 1) << prompter.lastMessage()->text.toStdString();  // named once
        const std::vector<SetAsideFile> listed = ListSetAsideFiles(bak, "backup folder");
        EXPECT_EQ(std::count_if(listed.begin(), listed.end(), [](const SetAsideFile& s) { return s.name.endsWith(".DEP"); }), 2);
        // Settled: the next Backup all asks nothing.
        completes(copyAll(data, bak), prompter);
        EXPECT_EQ(questions(), 0);
    }
}

// A stop after a copy stood and before the store of what the program took out of the file went
// left that store behind: once the file's entries were lost outside the program, the next backup let
// go of the backup's copy of an entry the program had not taken out of the file as it then stood,
// and the entry was in no file. The store goes with the copy in one change: stopped at any step of
// Backup all, Backup Selected File or Restore Selected File, it holds what was taken out since the
// two copies were the same, or nothing once they are.
TEST_F(WholeBackup, AStopAtAnyStepOfACopyLeavesNoStoreOfWhatItCopied)
{
    const struct Way {
        const char* what;
        std::function<void()> copy;
        bool restore;
    } ways[] = {
        {"Backup all", [this] { (void)CopyBackupFiles(app, data, bak, ListCopyFiles(data)); }, false},
        {"Backup Selected File", [this] { (void)CopySelectedFile(app, data, bak, "DORI3.EQY"); }, false},
        {"Restore Selected File", [this] { (void)CopySelectedFile(app, bak, data, "DORI3.EQY"); }, true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        backedUpPortfolios();
        startLooksAt(data);
        const QByteArray before = get(path("DORI3.EQY"));
        buy(3, "NAB", "20050301");
        completes(copyAll(data, bak), prompter);
        const QByteArray withNab = get(path("DORI3.EQY"));
        ASSERT_FALSE(files::writeAtomic(path("DORI3.EQY"), before));  // the NAB trade deleted in the program
        const QByteArray store = files::letGoHeld(path("DORI3.EQY"));
        ASSERT_FALSE(store.isEmpty());
        prompter.standing[MsgButtons::OkCancelDefaultCancel] = MsgAnswer::Ok;
        const QMap<QString, QByteArray> dataTree = tree(data), bakTree = tree(bak);
        const QStringList steps = IoSteps::recorded(way.copy);
        ASSERT_EQ(get(bak + "DORI3.EQY"), get(path("DORI3.EQY")));
        ASSERT_TRUE(files::letGoHeld(path("DORI3.EQY")).isEmpty());
        for (int n = 1; n <= steps.size(); ++n) {
            SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
            plant(data, dataTree);
            plant(bak, bakTree);
            ASSERT_TRUE(diesAt("", n, way.copy));
            EXPECT_NE(files::recoverCommit(data, {bak}).outcome, files::CommitRecovery::Outcome::Failed);
            const bool copied = get(bak + "DORI3.EQY") == get(path("DORI3.EQY"));
            EXPECT_EQ(files::letGoHeld(path("DORI3.EQY")), copied ? QByteArray() : store);
            if (way.restore && copied) {
                // The NAB trade back, then lost outside the program: the backup keeps it.
                put(path("DORI3.EQY"), before);
                (void)copyAll(data, bak);
                EXPECT_TRUE(everything(bak).contains(withNab));
            }
        }
        prompter.standing.clear();
    }
}

// Backup Selected File set the backup's copy aside and said only its name; Backup all names what
// that copy holds that the data folder's file lacks. The closing message names it the same way.
TEST_F(WholeBackup, BackupSelectedFileNamesTheEntriesOfTheCopyItSetsAside)
{
    const struct Case {
        const char* what;
        const char* file;
        std::function<void()> happen;
        const char* named;
    } cases[] = {
        {"an earlier copy put back outside the program", "DORI3.EQY",
         [this] {
             startLooksAt(data);
             const QByteArray before = get(path("DORI3.EQY"));
             buy(3, "WBC", "20050302");
             completes(copyAll(data, bak), prompter);
             put(path("DORI3.EQY"), before);
         },
         "Family (portfolio 3): the trades file DORI3.EQY in the data folder holds 1 trade (BHP 01/03/2003) and lacks 1 "
         "trade (WBC 02/03/2005) that the backup's copy holds"},
        {"the file lost outside the program, then a buy", "DORI3.EQY",
         [this] {
             startLooksAt(data);
             ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
             buy(3, "NAB", "20050301");
         },
         "Family (portfolio 3): the trades file DORI3.EQY in the data folder was found missing and made again since, and "
         "holds 1 trade (NAB 01/03/2005); the backup's earlier copy holds 1 trade (BHP 01/03/2003)"},
        {"the dividends file emptied, not by the program", "DORI3.DIV", [this] { put(path("DORI3.DIV"), ""); },
         "Family (portfolio 3): the dividends file DORI3.DIV in the data folder holds nothing and lacks 2 dividends"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backedUpPortfolios();
        const QString name = QString::fromLatin1(c.file);
        c.happen();
        prompter.clear();
        ASSERT_TRUE(CopySelectedFile(app, data, bak, name));  // Enter
        EXPECT_EQ(get(bak + name), get(path(name)));
        EXPECT_TRUE(namedIn(*prompter.lastMessage(), c.named)) << prompter.lastMessage()->text.toStdString();
        EXPECT_TRUE(prompter.lastMessage()->text.startsWith("File ")) << prompter.lastMessage()->text.toStdString();
    }
}

// Each folder event that left an entry in no file or a figure short and unmarked, then the routine
// steps a user takes after it. After the start that meets it and after every step, every trade and
// posting any copy held is in the data folder, the backup, or a copy set aside that a message or
// a loss standing names; and the valuation's Portfolio Value and bank total are each the figure of
// every entry held where no loss of a file they read stands, and carry the mark that they leave
// entries out where one does.
TEST_F(WholeBackup, NoEntryIsInNoFileAndEveryFigureIsWholeOrMarkedWhateverFolderEventAndStep)
{
    TestFolder values;
    const QString fresh = elsewhere.path() + "/data/", moved = elsewhere.path() + "/backup/";
    app.settings.ValuesPath = values.path() + "/";
    app.settings.PriceFmt2 = SetPriceFormats(false).PriceFmt2;
    app.settings.PriceFmt3 = SetPriceFormats(false).PriceFmt3;
    app.settings.BankON = true;
    app.hand.EntryOpen = true;
    app.report.UseCurrent = true;
    const CodeSwaps made = {{"BHP", "BHX"}, {"ANZ", "ANX"}, {"WBC", "WBX"}};
    const QString home = data;
    QString file;  // the file the event befalls: the trades file or the ledger its buys post to
    auto lose = [&] {
        ASSERT_TRUE(QFile::remove(path(file)));
        ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));  // told: Enter keeps it lost
    };
    const struct Event {
        const char* what;
        bool eitherFile;  // else the trades file's
        std::function<void(const QByteArray& older, const QByteArray& full)> happen;
    } events[] = {
        {"the data folder lost whole", false, [this](const QByteArray&, const QByteArray&) { clearFolder(data); }},
        {"a new empty data folder in the settings", false,
         [&](const QByteArray&, const QByteArray&) { data = app.settings.DataPath = fresh; }},
        {"the data folder restored whole from a backup taken during a loss", true,
         [&](const QByteArray&, const QByteArray&) {
             lose();
             buy(3, "NAB", "20040301");
             (void)copyAll(data, bak);
             clearFolder(data);
             (void)copyAll(bak, data);
         }},
        {"the backup folder moved, the settings changed", true,
         [&](const QByteArray&, const QByteArray&) {
             lose();
             buy(3, "NAB", "20040301");
             (void)copyAll(data, bak);
             plant(moved, tree(bak));
             clearFolder(bak);
             bak = app.settings.PFBakPath = moved;
         }},
        {"lost before the program met it", true,
         [&](const QByteArray&, const QByteArray&) {
             ASSERT_TRUE(QFile::remove(path(files::LeftEmptyRecordName)));
             ASSERT_TRUE(QFile::remove(path(file)));
         }},
        {"lost twice, a buy after each", true,
         [&](const QByteArray&, const QByteArray&) {
             lose();
             buy(3, "NAB", "20040301");
             lose();
             buy(3, "CBA", "20040401");
         }},
        {"lost twice, a buy and Backup all after each", true,
         [&](const QByteArray&, const QByteArray&) {
             for (const char* code : {"NAB", "CBA"}) {
                 lose();
                 buy(3, code, std::strcmp(code, "NAB") == 0 ? "20040301" : "20040401");
                 (void)copyAll(data, bak);
             }
         }},
        {"the user's copy put back older", true,
         [&](const QByteArray& older, const QByteArray&) {
             lose();
             buy(3, "NAB", "20040301");
             put(path(file), older);
         }},
        {"the user's copy put back cut short", true,
         [&](const QByteArray&, const QByteArray& full) {
             lose();
             buy(3, "NAB", "20040301");
             put(path(file), full.left(full.size() - RecordLengthOfFile(file) / 2));
         }},
        {"the bank accounts list's copy put back cut short, nothing entered since", false,
         [&](const QByteArray&, const QByteArray&) {
             const QByteArray list = get(path("DORI3.BNK"));
             ASSERT_TRUE(QFile::remove(path("DORI3.BNK")));
             ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));  // told: Enter keeps it lost
             put(path("DORI3.BNK"), list.left(RecordLengthOfFile("DORI3.BNK") / 2));
         }},
        {"the user's copy put back under a code changed before the loss", false,
         [&](const QByteArray&, const QByteArray& full) {
             ASSERT_TRUE(MakeChanges(app, "BHP", "BHX"));
             completes(copyAll(data, bak), prompter);
             lose();
             buy(3, "NAB", "20040301");
             put(path(file), full);
         }},
    };
    QString told;  // every message of the run, what names a copy set aside
    auto hear = [&] {
        for (const PromptRecord& p : prompter.shown)
            told += p.text + p.detail;
        prompter.clear();
    };
    // The way back after the two backups: Restore all, or Restore Selected File of each copy a loss
    // standing points at (of the file the event befell where none stands).
    const struct WayBack {
        const char* what;
        std::function<void()> take;
    } waysBack[] = {
        {"Restore all", [this] { (void)copyAll(bak, data); }},
        {"Restore Selected File",
         [&] {
             std::vector<files::LostFile> standing = files::lossesIn(data);
             if (standing.empty())
                 standing.push_back({.name = file});
             for (const files::LostFile& l : standing) {
                 const QString copy = l.path.isEmpty() ? bak + l.name : LossCopyPath(app, l);
                 hear();
                 prompter.standing[MsgButtons::OkCancelDefaultCancel] = MsgAnswer::Ok;
                 (void)CopySelectedFile(app, QFileInfo(copy).absolutePath() + "/", data, l.name);
                 prompter.standing.erase(MsgButtons::OkCancelDefaultCancel);
             }
         }},
    };
    // What the valuation of portfolio 3 shows of the Portfolio Value and the bank total, as its
    // window builds it: the figure, then " marked" where a row under it says it leaves files out.
    auto valued = [this] {
        Sheet sheet;
        PositionReport rep{app, sheet};
        {
            GridBuildReads reads;
            vemo::testing::BuildPositionReport(app, rep, "Value");
            std::vector<files::LinkAway> last;
            reads.finish(sheet, last);
        }
        QMap<QString, QString> out;
        for (int r = 1; r <= sheet.maxRow(); ++r)
            if (const QString label = sheet.textRC(r, 2); label == "Portfolio Value" || label == BankAccountsSection)
                out[label] = sheet.textRC(r, 8).remove(',') + (sheet.isMarkRow(r + 1) ? " marked" : "");
        return out;
    };
    // The same figures of every entry of portfolio 3 any copy held, each once: each trade's holding
    // at 10.00, and the balance of the postings.
    auto whole = [&] {
        QByteArray trades, ledger;
        for (const QByteArray& copy : seen.value("DORI3.EQY"))
            if (const std::optional<MergedEntries> both = MergeEntries("DORI3.EQY", trades, copy, made))
                trades = both->bytes;
        for (const QByteArray& copy : seen.value("Bank3.b1"))
            if (const std::optional<MergedEntries> both = MergeEntries("Bank3.b1", ledger, copy))
                ledger = both->bytes;
        Money value, balance;
        for (const EqyRecord& t : vemo::testing::recordsOf<EqyRecord>(trades))
            value += Money::fromDoubleOrZero(t.Holding.toDouble() * 10);
        for (const BankTxRecord& p : vemo::testing::recordsOf<BankTxRecord>(ledger))
            balance = NextBalance(balance, p.Debit, p.Credit);
        return QMap<QString, QString>{{"Portfolio Value", FormatMoney(value + balance, "0.00")},
                                      {BankAccountsSection, FormatMoney(balance, "0.00")}};
    };
    auto check = [&](const char* after) {
        SCOPED_TRACE(after);
        hear();
        see();
        const std::vector<files::LostFile> standing = files::lossesIn(data);
        QStringList inNone = inNoFile(made, [&](const QString& aside) {
            return told.contains(QDir(aside).dirName())
                || std::any_of(standing.begin(), standing.end(),
                               [&](const files::LostFile& l) { return QFileInfo(LossCopyPath(app, l)).dir() == QDir(aside); });
        });
        inNone.removeIf([](const QString& l) { return l.startsWith(AsxCodesFile); });  // a code change renames its entries
        EXPECT_EQ(inNone, QStringList());
        const QStringList lost = lostNames(data);
        const QMap<QString, QString> shown = valued(), entries = whole();
        for (const QString& figure : {QStringLiteral("Portfolio Value"), BankAccountsSection}) {
            QStringList reads{"DORI3.BNK", "Bank3.b1"};
            if (figure == "Portfolio Value")
                reads << "DORI3.EQY";
            if (std::any_of(reads.begin(), reads.end(), [&](const QString& f) { return lost.contains(f); }))
                EXPECT_TRUE(shown.value(figure).endsWith(" marked")) << figure.toStdString() << " " << shown.value(figure).toStdString();
            else
                EXPECT_EQ(shown.value(figure), entries.value(figure)) << figure.toStdString();
        }
    };
    // The WBC code change made before the two backups, or after them (the backups older).
    for (const bool changeAfter : {false, true})
    for (const WayBack& way : waysBack)
        for (const Event& e : events)
            for (const QString& befalls : {QStringLiteral("DORI3.EQY"), QStringLiteral("Bank3.b1")}) {
                if (befalls != "DORI3.EQY" && !e.eitherFile)
                    continue;
                SCOPED_TRACE(std::string(e.what) + " (" + befalls.toStdString() + "), then " + way.what
                             + (changeAfter ? ", WBC changed after the backups" : ""));
                file = befalls;
                data = app.settings.DataPath = home;
                bak = app.settings.PFBakPath = backups.path() + "/";
                clearFolder(elsewhere.path());
                ASSERT_TRUE(QDir().mkpath(fresh));
                prompter.standing = {{MsgButtons::YesNoDefaultNo, MsgAnswer::No}};  // Enter at every question
                seen.clear();
                told.clear();
                // Portfolio 3 with a bank account, BHP bought, backed up, then ANZ bought, backed up.
                backedUpWithHeadings();
                put(path("DORI3.BNK"), recordBytes<BankListRecord>({vemo::testing::slot("123", "Cheque", "Cheque")}));
                std::vector<AsxRecord> listed;
                QByteArray prices;
                for (const char* code : {"BHP", "ANZ", "NAB", "CBA", "WBC"}) {
                    listed.push_back(vemo::testing::asx(code, code));
                    prices += QByteArray(code) + ",10.00\r\n";
                }
                put(path(AsxCodesFile), recordBytes(listed));
                put(app.settings.ValuesPath + "05JUL04.mv", prices);
                selectState(3, "Family");
                startLooksAt(data);
                const QByteArray older = get(path(file));
                buy(3, "ANZ", "20040101");
                completes(copyAll(data, bak), prompter);
                see();
                e.happen(older, get(path(file)));
                hear();
                TellLosses(app, "Vemo", true);  // a start: Enter keeps every loss
                check("the start");
                app.tran = {};
                app.tran.TrType = "B";
                app.tran.TrUnits = Money::fromInt(1000);
                app.tran.TrPrice = 5.02995;
                app.tran.TrTotal = ValMoney("5029.95");
                EXPECT_EQ(SaveEntry(app, {.codeBox = "WBC", .dateBox = "1/6/04", .bankBox = "1", .bankBoxShown = true}).outcome,
                          SaveOutcome::Saved);
                check("a buy with its posting");
                if (!changeAfter) {
                    (void)MakeChanges(app, "WBC", "WBX");
                    check("a code change before the backups");
                }
                (void)copyAll(data, bak);
                check("Backup all");
                (void)copyAll(data, bak);
                check("Backup all again");
                if (changeAfter) {
                    // The backup's copies older than the change, as a backup of an earlier day is.
                    ASSERT_TRUE(takenAnHourAgo(bak));
                    (void)MakeChanges(app, "WBC", "WBX");
                    check("a code change after the backups");
                }
                way.take();
                check(way.what);
                (void)MakeChanges(app, "ANZ", "ANX");
                check("a code change");
                EXPECT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));
                EXPECT_EQ(app.pf.PFName, "Family");
                check("a SELECT");
            }
    data = app.settings.DataPath = home;
    bak = app.settings.PFBakPath = backups.path() + "/";
}
