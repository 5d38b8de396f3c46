// A code change owed to a portfolio's file that was empty or lost while the change was made: the
// file back, the next selection makes every change owed, in order, and the valuation prices the
// holdings under the new codes.
#include "reports/Valuation.h"
#include "lists/HistorySheets.h"
#include "reports/BankReport.h"
#include "portfolio/AsxCodeList.h"
#include "portfolio/LostFiles.h"
#include "portfolio/PendingCodeChanges.h"
#include "portfolio/PortfolioList.h"
#include "reflists/Brokers.h"
#include "reflists/IndClasses.h"
#include "reflists/NewCode.h"
#include "reflists/SrnList.h"
#include "reports/PositionBuilderFixture.h"
#include "support/BankFixtures.h"
#include "support/LedgerFixtures.h"
#include "support/Losses.h"
#include "support/ShownWhole.h"
#include "support/Timeless.h"
#include "utilities/BackupCopy.h"
#include "utilities/CodeChange.h"
#include <QElapsedTimer>
#include <QThread>
#include <cstring>

using namespace vemo;
using vemo::testing::asx;
using vemo::testing::dep;
using vemo::testing::misc;
using vemo::testing::eqyRow;
using vemo::testing::WholeMessages;

namespace {

// Portfolio 3 "Family": 1,000 BHP at 3.00 and 100 CBA at 40.00 on the list of 5 July 2004, worth
// 7,000.00 together.
class CodeChangeOwedFigures : public PositionBuilderFixture {
protected:
    TestFolder bak;

    CodeChangeOwedFigures()
    {
        app.settings.SysPath = app.settings.DataPath;
        writeRegister({{3, QStringLiteral("Family")}});
        write(QStringLiteral("DORI3.EQY"), std::vector<EqyRecord>{eqyRow("BHP", "20030701", "B", 1000, 1000, 2500, 2.5f),
                                                                  eqyRow("CBA", "20030701", "B", 100, 100, 3000, 30.f)});
        write(AsxCodesFile, std::vector<AsxRecord>{asx("BHP", "BHP Ltd"), asx("CBA", "CBA Ltd")});
        writeValues(QStringLiteral("05JUL04.mv"), "BHP,3.00\r\nCBA,40.00\r\n");
    }

    // The backup folder, holding a copy of every file of the data folder as it stands now.
    void backUp()
    {
        const QString data = app.settings.DataPath;
        for (const QString& name : QDir(data).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(data + name, bak.file(name))) << name.toStdString();
        app.settings.PFBakPath = bak.path() + QStringLiteral("/");
    }

    // The trades `trades`, the code list and the price list as laid, no record of the folder's own,
    // the backup folder empty.
    void layAgain(const QByteArray& trades)
    {
        ASSERT_TRUE(writeFileAt(path("DORI3.EQY"), trades));
        write(AsxCodesFile, std::vector<AsxRecord>{asx("BHP", "BHP Ltd"), asx("CBA", "CBA Ltd")});
        writeValues(QStringLiteral("05JUL04.mv"), "BHP,3.00\r\nCBA,40.00\r\n");
        for (const QString& own : {files::LeftEmptyRecordName, PendingCodeChangesFile, CodeChangesMadeFile})
            QFile::remove(path(own));
        startLooksAt(app.settings.DataPath);
        QDir(bak.path()).removeRecursively();
        QDir().mkpath(bak.path());
    }

    // Restore all from the backup folder (or `from`), or `file` restored alone, the answers standing
    // cleared after; without `history`, the record of the changes made gone from both folders first
    // (an earlier version's folders).
    void restore(bool whole, const QString& file, bool history, const QString& from = {})
    {
        const QString data = app.settings.DataPath, b = from.isEmpty() ? bak.path() + QStringLiteral("/") : from;
        if (!history)
            for (const QString& folder : {data, b})
                QFile::remove(folder + CodeChangesMadeFile);
        prompter.clear();
        if (whole)
            ASSERT_TRUE(CopyBackupFiles(app, b, data, ListCopyFiles(b)).asked);
        else
            ASSERT_TRUE(CopySelectedFile(app, b, data, file));
        prompter.standing.clear();
    }

    // Each of `expected` begins a line the valuation shows.
    void expectValued(const QStringList& expected)
    {
        const QStringList shown = valued();
        for (const QString& v : expected)
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&v](const QString& s) { return s.startsWith(v); }))
                << v.toStdString() << " in " << shown.join(" | ").toStdString();
    }

    void putBack(const QByteArray& bytes) const { ASSERT_TRUE(writeFileAt(path(QStringLiteral("DORI3.EQY")), bytes)); }

    // Each code valued and the name the valuation shows beside it.
    QStringList named()
    {
        (void)valued();
        QStringList out;
        for (int r = 1; r <= sheet.maxRow(); ++r)
            if (const QString code = sheet.textRC(r, 1); code.size() == 3 && !sheet.textRC(r, 3).isEmpty())
                out << (code + " " + sheet.textRC(r, 2)).trimmed();
        return out;
    }

    // Each code valued and the portfolio value, as the valuation shows them.
    QStringList valued()
    {
        app.report.RepKey = QStringLiteral("Value");
        rep.MVFile = QStringLiteral("05JUL04.mv");
        rep.RepDate = QStringLiteral("5/7/04");
        rep.PriceDateYmd = QStringLiteral("20040705");
        build("Value", ShowValue);
        QStringList out;
        for (int r = 1; r <= sheet.maxRow(); ++r)
            if ((sheet.textRC(r, 1).startsWith("BH") || sheet.textRC(r, 1).startsWith("CB")) && !sheet.textRC(r, 3).isEmpty())
                out << sheet.textRC(r, 1) + " " + sheet.textRC(r, 8);
            else if (sheet.textRC(r, 2) == "Portfolio Value")
                out << "Portfolio Value " + sheet.textRC(r, 8);
        return out;
    }
};

} // namespace

// DORI3.EQY, known holding trades, owes BHP to BHX and stands as a 0-byte placeholder (lost); a
// second change, CBA to CBX, is made; the real file arrives.
TEST_F(CodeChangeOwedFigures, BothChangesOwedToAnEmptyFileAreMadeOnceItArrivesAndItsHoldingsPriced)
{
    const QByteArray real = fileAt(path("DORI3.EQY"));
    // The first change, made with the file away: every other file took it.
    ASSERT_FALSE(ChangeSecurityCode(app.settings.DataPath, values, "BHP", "BHX").error);
    dir.write(PendingCodeChangesFile, "DORI3.EQY,BHP,BHX\r\n");
    startLooksAt(app.settings.DataPath);  // the program knew it holding trades
    putBack({});
    prompter.standing[MsgButtons::YesNoDefaultNo] = MsgAnswer::No;  // Enter
    MakePendingCodeChanges(app, true);

    prompter.clear();
    ASSERT_TRUE(MakeChanges(app, "CBA", "CBX"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_FALSE(prompter.shown[0].text.startsWith(CodeChangeDone)) << prompter.shown[0].text.toStdString();

    putBack(real);
    prompter.clear();
    ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));
    EXPECT_TRUE(WholeMessages(prompter).contains("The code changes still to be made have now been made: the files can be "
                                                 "read again.\nBHP to BHX in DORI3.EQY\nCBA to CBX in DORI3.EQY"))
        << WholeMessages(prompter).join("\n---\n").toStdString();
    EXPECT_EQ(valued(), QStringList({"BHX 3000.00", "CBX 4000.00", "Portfolio Value 7000.00"}));
}

// DORI3.EQY deleted outside the program, its backup copy holding its trades: the selection says
// so, a change is made, the user's own copy is put back.
TEST_F(CodeChangeOwedFigures, AChangeMadeWhileTheTradesFileIsLostIsMadeInTheCopyPutBack)
{
    const QByteArray real = fileAt(path("DORI3.EQY"));
    backUp();
    startLooksAt(app.settings.DataPath);
    ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
    ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));

    prompter.clear();
    ASSERT_TRUE(MakeChanges(app, "BHP", "BHX"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_FALSE(prompter.shown[0].text.startsWith(CodeChangeDone)) << prompter.shown[0].text.toStdString();

    putBack(real);
    prompter.clear();
    prompter.standing[MsgButtons::YesNoDefaultNo] = MsgAnswer::No;
    ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));
    EXPECT_TRUE(WholeMessages(prompter).contains("The change of the code BHP to BHX has now been made in DORI3.EQY too: the "
                                                 "file can be read again."))
        << WholeMessages(prompter).join("\n---\n").toStdString();
    EXPECT_FALSE(has(PendingCodeChangesFile));
    EXPECT_EQ(valued(), QStringList({"BHX 3000.00", "CBA 4000.00", "Portfolio Value 7000.00"}));
}

// BHP became BHX, then the routine backup; DORI3.EQY deleted outside the program; the user puts
// back their own copy of before the change (BHP). Where the data folder keeps the changes made,
// the copy takes BHX: its trades are those the loss lacked, the loss ends, and BHX is priced.
// Where it keeps none (a folder of an earlier version), or the backup is as old as the copy or not
// there, so that nothing tells BHP was the old BHX, the copy stays as it is and the user is told of
// the code as Restore Selected File tells it. A copy that also lacks a buy the backup holds takes
// the change and stays lost for that buy. Where BHP was listed again for another security and
// bought, a copy of after that purchase keeps its BHP. The changes made go with Backup all: a data
// folder lost whole and brought back with Restore all still tells them.
TEST_F(CodeChangeOwedFigures, ACopyPutBackUnderACodeChangedBeforeTheLossTakesTheChangeWhereTheHistoryTellsIt)
{
    enum class Backup { AfterTheChange, AfterItThenDataRestoredWhole, BeforeIt, None };
    enum class Then { Nothing, CbaBought, BhpListedAgainAndBought };  // after the change, before the backup
    const struct Case {
        const char* what;
        bool history;
        Then then;
        Backup backup;
        bool back;
        QStringList valued;
        const char* told;
    } cases[] = {
        {"the changes made kept", true, Then::Nothing, Backup::AfterTheChange, true, {"BHX 3000.00", "CBA 4000.00", "Portfolio Value 7000.00"},
         "DORI3.EQY: your copy put back is taken, the code changes made since it was copied made in it (BHP to BHX)"},
        {"the changes made kept through the data folder lost whole", true, Then::Nothing, Backup::AfterItThenDataRestoredWhole,
         true, {"BHX 3000.00", "CBA 4000.00", "Portfolio Value 7000.00"},
         "DORI3.EQY: your copy put back is taken, the code changes made since it was copied made in it (BHP to BHX)"},
        {"the changes made kept, the copy older than a buy", true, Then::CbaBought, Backup::AfterTheChange, false,
         {"BHX 3000.00", "CBA 4000.00"},
         "DORI3.EQY: your copy put back is taken, the code changes made since it was copied made in it (BHP to BHX); it "
         "lacks entries the copy of what was lost holds (1 trade (CBA 01/01/2004))"},
        {"no changes kept", false, Then::Nothing, Backup::AfterTheChange, false, {"BHP", "CBA 4000.00", "Portfolio Value"},
         "DORI3.EQY put back holds the code BHP, which the code list no longer holds: its holdings show no name, class "
         "or price.\nIf a code was changed since, make that change again with ASX Code Changed (Tools menu)"},
        {"the backup as old as the copy", true, Then::Nothing, Backup::BeforeIt, true, {"BHP", "CBA 4000.00", "Portfolio Value"},
         "DORI3.EQY put back holds the code BHP, which the code list no longer holds"},
        {"no backup", true, Then::Nothing, Backup::None, true, {"BHP", "CBA 4000.00", "Portfolio Value"},
         "DORI3.EQY put back holds the code BHP, which the code list no longer holds"},
        {"BHP reused for another security", true, Then::BhpListedAgainAndBought, Backup::AfterTheChange, true,
         {"BHP 500.00", "BHX 3000.00", "CBA 4000.00", "Portfolio Value 7500.00"}, nullptr},
    };
    const QByteArray before = fileAt(path("DORI3.EQY"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(layAgain(before));
        app.settings.PFBakPath.clear();
        if (c.backup == Backup::BeforeIt)
            backUp();
        prompter.clear();
        ASSERT_TRUE(MakeChanges(app, "BHP", "BHX"));
        ASSERT_TRUE(has(CodeChangesMadeFile));
        if (c.then == Then::CbaBought)
            ASSERT_FALSE(RecordFile<EqyRecord>(path("DORI3.EQY")).append(eqyRow("CBA", "20040101", "B", 50, 50, 1500, 30.f)));
        if (c.then == Then::BhpListedAgainAndBought) {
            write(AsxCodesFile, std::vector<AsxRecord>{asx("BHP", "BHP New"), asx("BHX", "BHP Ltd"), asx("CBA", "CBA Ltd")});
            writeValues(QStringLiteral("05JUL04.mv"), "BHP,5.00\r\nBHX,3.00\r\nCBA,40.00\r\n");
            ASSERT_FALSE(RecordFile<EqyRecord>(path("DORI3.EQY")).append(eqyRow("BHP", "20040101", "B", 100, 100, 400, 4.f)));
        }
        if (!c.history)
            ASSERT_TRUE(QFile::remove(path(CodeChangesMadeFile)));
        const QByteArray usersCopy = c.then == Then::BhpListedAgainAndBought ? fileAt(path("DORI3.EQY")) : before;
        if (c.backup == Backup::AfterTheChange)
            backUp();
        if (c.backup == Backup::AfterItThenDataRestoredWhole) {
            const QString data = app.settings.DataPath, b = bak.path() + QStringLiteral("/");
            app.settings.PFBakPath = b;
            ASSERT_TRUE(CopyBackupFiles(app, data, b, ListCopyFiles(data)).asked);
            for (const QString& name : QDir(data).entryList(QDir::Files | QDir::Hidden | QDir::System))
                ASSERT_TRUE(QFile::remove(data + name)) << name.toStdString();
            ASSERT_TRUE(CopyBackupFiles(app, b, data, ListCopyFiles(b)).asked);
            ASSERT_TRUE(has(CodeChangesMadeFile));
            startLooksAt(data);
        }
        ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
        prompter.standing[MsgButtons::YesNoEscapeKeeps] = MsgAnswer::Yes;
        ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));  // told, kept lost

        putBack(usersCopy);
        prompter.clear();
        ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));
        const QString messages = WholeMessages(prompter).join("\n---\n");
        EXPECT_EQ(!files::lossOf(path("DORI3.EQY")), c.back) << messages.toStdString();
        for (const char* said : {"made in it (BHP to BHX)", "holds the code BHP"})
            EXPECT_EQ(messages.contains(said), c.told && std::strstr(c.told, said)) << said << "\n" << messages.toStdString();
        if (c.told)
            EXPECT_TRUE(messages.contains(QString::fromLatin1(c.told))) << messages.toStdString();
        expectValued(c.valued);
    }
}

// Backup all, then BHP became BHX an hour later; the backup's trades file brought back, alone or
// with Restore all, came back under BHP, "no price", a warning its only word. It takes the changes
// made since it was copied, named in the closing message, as the code list restored whole does:
// BHX priced and named, the portfolio whole. Where BHP was listed again and bought into the trades
// file lost meanwhile, that purchase stays BHP and the loss ends, also where a Backup all took that
// file in since and set the copy holding what the loss lacks aside. A copy taken after the change (BHP bought again first),
// by a backup or put in by hand over the copy the record keeps a time of, changes nothing; without a record of the
// changes made (an earlier version's folders) the warning stays as it was. The backup folder copied
// to a stick without its file times (each file's time now), the copies are as old as they were.
TEST_F(CodeChangeOwedFigures, ABackupCopyOlderThanACodeChangeTakesItWhenRestored)
{
    enum class Then { Nothing, LostThenBhpBought, LostThenBhpBoughtThenBackedUp, BhpBoughtThenBackedUp, BhpBoughtThenCopiedByHand };
    const struct Case {
        const char* what;
        bool whole;
        Then then;
        bool history;
        QStringList valued;
        const char* told;  // in the closing message
        bool copied = false;  // restored from the backup folder copied without its file times
        bool selected = false;  // backed up by Backup Selected File
    } cases[] = {
        {"alone", false, Then::Nothing, true, {"BHX 3000.00", "CBA 4000.00", "Portfolio Value 7000.00"},
         "DORI3.EQY: the code changes made since it was copied made in it (BHP to BHX)"},
        {"whole", true, Then::Nothing, true, {"BHX 3000.00", "CBA 4000.00", "Portfolio Value 7000.00"},
         "DORI3.EQY: the code changes made since it was copied made in it (BHP to BHX)"},
        {"alone over the lost file holding BHP bought again", false, Then::LostThenBhpBought, true,
         {"BHP 500.00", "BHX 3000.00", "CBA 4000.00", "Portfolio Value 7500.00"},
         "DORI3.EQY: the code changes made since it was copied made in it (BHP to BHX)"},
        {"whole over the lost file holding BHP bought again", true, Then::LostThenBhpBought, true,
         {"BHP 500.00", "BHX 3000.00", "CBA 4000.00", "Portfolio Value 7500.00"},
         "DORI3.EQY: the code changes made since it was copied made in it (BHP to BHX)"},
        {"whole over the lost file, its copy set aside by a Backup all since", true, Then::LostThenBhpBoughtThenBackedUp, true,
         {"BHP 500.00", "BHX 3000.00", "CBA 4000.00", "Portfolio Value 7500.00"},
         "DORI3.EQY: the code changes made since it was copied made in it (BHP to BHX)"},
        {"a copy taken after the change, BHP bought again", false, Then::BhpBoughtThenBackedUp, true,
         {"BHP 500.00", "BHX 3000.00", "CBA 4000.00", "Portfolio Value 7500.00"}, nullptr},
        {"a copy put in by hand after the change, BHP bought again", false, Then::BhpBoughtThenCopiedByHand, true,
         {"BHP 500.00", "BHX 3000.00", "CBA 4000.00", "Portfolio Value 7500.00"}, nullptr},
        {"a copy put in by hand after the change, BHP bought again, the backup folder copied without its file times", false,
         Then::BhpBoughtThenCopiedByHand, true, {"BHP 500.00", "BHX 3000.00", "CBA 4000.00", "Portfolio Value 7500.00"},
         nullptr, true},
        {"no record of the changes made", false, Then::Nothing, false, {"BHP", "CBA 4000.00", "Portfolio Value"},
         "DORI3.EQY brought back holds the code BHP, which the code list no longer holds"},
        {"alone, the backup folder copied without its file times", false, Then::Nothing, true,
         {"BHX 3000.00", "CBA 4000.00", "Portfolio Value 7000.00"},
         "DORI3.EQY: the code changes made since it was copied made in it (BHP to BHX)", true},
        {"alone, backed up alone, the backup folder copied without its file times", false, Then::Nothing, true,
         {"BHX 3000.00", "CBA 4000.00", "Portfolio Value 7000.00"},
         "DORI3.EQY: the code changes made since it was copied made in it (BHP to BHX)", true, true},
        {"whole, the backup folder copied without its file times", true, Then::Nothing, true,
         {"BHX 3000.00", "CBA 4000.00", "Portfolio Value 7000.00"},
         "DORI3.EQY: the code changes made since it was copied made in it (BHP to BHX)", true},
        {"whole over the lost file, its copy set aside since, the backup folder copied without its file times", true,
         Then::LostThenBhpBoughtThenBackedUp, true, {"BHP 500.00", "BHX 3000.00", "CBA 4000.00", "Portfolio Value 7500.00"},
         "DORI3.EQY: the code changes made since it was copied made in it (BHP to BHX)", true},
    };
    const QString data = app.settings.DataPath, b = bak.path() + QStringLiteral("/");
    const QByteArray before = fileAt(path("DORI3.EQY"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(layAgain(before));
        app.settings.PFBakPath = b;
        if (c.selected)
            ASSERT_TRUE(CopySelectedFile(app, data, b, "DORI3.EQY"));
        else
            ASSERT_TRUE(CopyBackupFiles(app, data, b, ListCopyFiles(data)).asked);
        ASSERT_TRUE(takenAnHourAgo(b));
        ASSERT_TRUE(MakeChanges(app, "BHP", "BHX"));
        if (c.then == Then::LostThenBhpBought || c.then == Then::LostThenBhpBoughtThenBackedUp) {
            ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
            prompter.standing[MsgButtons::YesNoEscapeKeeps] = MsgAnswer::Yes;
            ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));  // told, kept lost
        }
        if (c.then != Then::Nothing) {
            write(AsxCodesFile, std::vector<AsxRecord>{asx("BHP", "BHP New"), asx("BHX", "BHP Ltd"), asx("CBA", "CBA Ltd")});
            writeValues(QStringLiteral("05JUL04.mv"), "BHP,5.00\r\nBHX,3.00\r\nCBA,40.00\r\n");
            ASSERT_FALSE(RecordFile<EqyRecord>(path("DORI3.EQY")).append(eqyRow("BHP", "20040101", "B", 100, 100, 400, 4.f)));
        }
        if (c.then == Then::BhpBoughtThenBackedUp || c.then == Then::LostThenBhpBoughtThenBackedUp)
            ASSERT_TRUE(CopyBackupFiles(app, data, b, ListCopyFiles(data)).asked);
        if (c.then == Then::BhpBoughtThenCopiedByHand)  // the record's time of the copy it replaces left
            ASSERT_TRUE(QFile::remove(b + "DORI3.EQY") && QFile::copy(path("DORI3.EQY"), b + "DORI3.EQY"));
        TestFolder stick;
        if (c.copied) {
            ASSERT_TRUE(copiedWithTimesNow(b, stick.path() + QStringLiteral("/")));
            app.settings.PFBakPath = stick.path() + QStringLiteral("/");
        }
        ASSERT_NO_FATAL_FAILURE(restore(c.whole, "DORI3.EQY", c.history, app.settings.PFBakPath));
        const QString messages = WholeMessages(prompter).join("\n---\n");
        EXPECT_EQ(messages.contains("made since it was copied"), c.told && std::strstr(c.told, "made since it was copied"))
            << messages.toStdString();
        if (c.told)
            EXPECT_TRUE(messages.contains(QString::fromLatin1(c.told))) << messages.toStdString();
        // The change a copy takes as it comes is asked with the copy, never made unseen.
        const bool asked = std::any_of(prompter.shown.begin(), prompter.shown.end(), [](const PromptRecord& p) {
            return p.buttons != MsgButtons::Ok && p.text.contains("older than code changes made since, which are made in");
        });
        EXPECT_EQ(asked, c.told && std::strstr(c.told, "made since it was copied")) << messages.toStdString();
        // Where the data folder's files hold what the copies bring, the change made, none is set aside;
        // nor is a lost file backed up since, which the backup's copy holds whole.
        EXPECT_EQ(messages.contains("set aside first"), c.then == Then::LostThenBhpBought || !c.history)
            << messages.toStdString();
        EXPECT_FALSE(files::lossOf(path("DORI3.EQY")));
        EXPECT_TRUE(CodesListed(data).contains("BHX"));  // the list restored whole takes it too
        expectValued(c.valued);
    }
}

// Backup all, then NAB added to the code list and bought; Restore all (or the code list restored
// alone) brought the backup's list back without NAB: the holding priced, its name gone, and any
// look-up of NAB failing. The data folder's list was set aside, the user's working list one code
// short. Every code the data folder lists that the backup's copy lacks stays listed as the data
// folder holds it, whether the buy went into the trades file as it stands (set aside by Restore
// all with the rest of what the backup lacks) or into one lost before the restore (brought back
// with the backup's copy); a code changed since stands once, under its new code, but where the
// folders keep no record of the changes (an earlier version's) both codes stay listed, nothing
// telling one was the other; the question names what was kept, and so does the closing message
// of the list restored alone. The SELECT after warns of no code, and Backup all after takes the
// list whole. The same holds for the other codes list: a deposit code TD1 listed since and
// deposited into keeps its name in the valuation; and for the industry classes list (kept in the
// data folder with the program's lists), a class added since keeps its name, one renamed since
// standing once, as the copy names it. A code list lost and made again with the new code comes back
// with it kept, and names it as well as counting it.
TEST_F(CodeChangeOwedFigures, ACodeListedSinceTheBackupStaysListedThroughARestore)
{
    enum class List { Shares, Others, Classes };
    const struct Case {
        const char* what;
        bool whole;
        bool lost;      // the trades file lost before NAB was bought
        bool changed;   // BHP became BHX after the backup
        bool history;   // the folders keep the changes made (not an earlier version's)
        bool edited;    // CBA deleted from the list and BHP renamed after the backup
        QStringList valued;  // code and name, as the valuation shows them
        QStringList listed;  // the code list after the restore
        const char* kept = "NAB";  // the codes named as kept
        // Others: TD1 listed in the other codes list and deposited into (the deposits file lost, not
        // the trades file); Classes: the class 070 added, 060 renamed, and NAB listed in 070.
        List kind = List::Shares;
        bool listLost = false;  // the code list lost before the new code was listed, made again with it alone
    } cases[] = {
        {"Restore all, NAB bought into the trades file", true, false, false, true, false,
         {"BHP BHP Ltd", "CBA CBA Ltd"}, {"BHP", "CBA", "NAB"}},
        {"Restore all, NAB bought into the trades file lost before", true, true, false, true, false,
         {"BHP BHP Ltd", "CBA CBA Ltd", "NAB National Australia Bank"}, {"BHP", "CBA", "NAB"}},
        {"the code list restored alone", false, false, false, true, false,
         {"BHP BHP Ltd", "CBA CBA Ltd", "NAB National Australia Bank"}, {"BHP", "CBA", "NAB"}},
        {"the code list restored alone, the trades file lost", false, true, false, true, false,
         {"NAB National Australia Bank"}, {"BHP", "CBA", "NAB"}},
        {"Restore all, BHP changed to BHX since", true, true, true, true, false,
         {"BHX BHP Ltd", "CBA CBA Ltd", "NAB National Australia Bank"}, {"BHX", "CBA", "NAB"}},
        {"Restore all, BHP changed to BHX since, an earlier version's folders", true, true, true, false, false,
         {"BHP BHP Ltd", "CBA CBA Ltd", "NAB National Australia Bank"}, {"BHP", "BHX", "CBA", "NAB"}, "BHX, NAB"},
        // What the user took out of the list since comes back, and a code both hold comes back as
        // the backup holds it, the data folder's list set aside.
        {"Restore all, CBA deleted from the list and BHP renamed since", true, false, false, true, true,
         {"BHP BHP Ltd", "CBA CBA Ltd"}, {"BHP", "CBA", "NAB"}},
        {"Restore all, TD1 deposited into the deposits file lost before, an earlier version's folders", true, true, false,
         false, false, {"BHP BHP Ltd", "CBA CBA Ltd", "TD0 Bank Term", "TD1 ANZ Term"}, {"TD0", "TD1"}, "TD1", List::Others},
        {"the other codes list restored alone", false, false, false, true, false,
         {"BHP BHP Ltd", "CBA CBA Ltd", "TD0 Bank Term", "TD1 ANZ Term"}, {"TD0", "TD1"}, "TD1", List::Others},
        {"the code list lost and made again with NAB, restored alone", false, false, false, true, false,
         {"BHP BHP Ltd", "CBA CBA Ltd", "NAB National Australia Bank"}, {"BHP", "CBA", "NAB"}, "NAB", List::Shares, true},
        {"the other codes list lost and made again with TD1, Restore all", true, true, false, true, false,
         {"BHP BHP Ltd", "CBA CBA Ltd", "TD0 Bank Term", "TD1 ANZ Term"}, {"TD0", "TD1"}, "TD1", List::Others, true},
        {"the industry classes list restored alone, 060 renamed since", false, false, false, true, false,
         {"BHP BHP Ltd", "CBA CBA Ltd", "NAB National Australia Bank"}, {"060", "070"}, "070", List::Classes},
    };
    const QString data = app.settings.DataPath, b = bak.path() + QStringLiteral("/");
    const QByteArray before = fileAt(path("DORI3.EQY"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& earlier : {QStringLiteral("DORI3.DEP"), MiscCodesFile, IndClassFile})
            QFile::remove(path(earlier));
        ASSERT_NO_FATAL_FAILURE(layAgain(before));
        writeValues(QStringLiteral("05JUL04.mv"), "BHP,3.00\r\nBHX,3.00\r\nCBA,40.00\r\nNAB,25.00\r\n");
        const bool others = c.kind == List::Others, classes = c.kind == List::Classes;
        const QString list = others ? MiscCodesFile : classes ? IndClassFile : AsxCodesFile,
                      entries = others ? "DORI3.DEP" : "DORI3.EQY";
        if (classes)
            dir.write(IndClassFile, "060,Mining\r\n");
        if (others) {
            write(QStringLiteral("DORI3.DEP"), std::vector<DepRecord>{dep("TD0", "20030701", "C", "Open", 1000)});
            write(MiscCodesFile, std::vector<MiscRecord>{misc("TD0", "Bank Term")});
            startLooksAt(data);
        }
        app.settings.PFBakPath = b;
        ASSERT_TRUE(CopyBackupFiles(app, data, b, ListCopyFiles(data)).asked);
        ASSERT_TRUE(takenAnHourAgo(b));
        if (c.changed)
            ASSERT_TRUE(MakeChanges(app, "BHP", "BHX"));
        if (c.lost || c.listLost) {
            for (const QString& gone : c.lost ? QStringList{entries} : QStringList{})
                ASSERT_TRUE(QFile::remove(path(gone)));
            if (c.listLost)
                ASSERT_TRUE(QFile::remove(path(list)));
            prompter.standing[MsgButtons::YesNoEscapeKeeps] = MsgAnswer::Yes;
            ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));  // told, kept lost
        }
        if (c.edited)
            write(AsxCodesFile, std::vector<AsxRecord>{asx("BHP", "BHP Billiton")});
        if (classes)
            dir.write(IndClassFile, "060,Mines\r\n070,Gold\r\n");
        if (others) {
            ASSERT_EQ(SaveNewCode(app, NewCodeMode::Misc, "TD1", "ANZ Term", {}), NewCodeSaved::Saved);
            ASSERT_FALSE(RecordFile<DepRecord>(path(entries)).append(dep("TD1", "20040101", "C", "Open", 2000)));
        } else {
            ASSERT_EQ(SaveNewCode(app, NewCodeMode::Share, "NAB", "National Australia Bank", classes ? "070" : "000"),
                      NewCodeSaved::Saved);
            ASSERT_FALSE(RecordFile<EqyRecord>(path(entries)).append(eqyRow("NAB", "20040101", "B", 100, 100, 2000, 20.f)));
        }
        ASSERT_NO_FATAL_FAILURE(restore(c.whole, list, c.history));
        const QString messages = WholeMessages(prompter).join("\n---\n");
        // Named before the copy, and after it where the kept entries of a lost file are named.
        const QString listWhat = others ? "the other codes list MisCodes.DAT"
            : classes                 ? "the industry classes list IndClass.dat"
                                      : "the security code list ASXCodes.lst";
        const QString kept = QStringLiteral("Kept in %1 as the data folder's list holds them, the %2 the backup's copy "
                                            "lacks: %3.")
                                 .arg(listWhat, classes ? "industry classes" : "codes", c.kept);
        EXPECT_TRUE(prompter.shown.front().text.contains(kept)) << messages.toStdString();
        EXPECT_EQ(prompter.lastMessage()->text.contains(kept), !c.whole) << messages.toStdString();
        // The data folder's list is set aside where it holds what the list brought back lacks.
        const bool setAside = c.edited || (c.changed && !c.history) || classes;
        EXPECT_EQ(prompter.shown.front().text.contains("The " + listWhat.mid(4) + " holds"), setAside)
            << messages.toStdString();
        QStringList listed;  // each record's code, its first six characters; each class's id
        const QByteArray held = fileAt(path(list));
        if (classes)
            for (const QByteArray& line : held.split('\n'))
                if (!line.trimmed().isEmpty())
                    listed << QString::fromLatin1(line).section(',', 0, 0);
        for (qsizetype at = 0, length = others ? MiscRecord::Length : AsxRecord::Length; !classes && at + length <= held.size();
             at += length)
            listed << QString::fromLatin1(held.mid(at, 6)).trimmed();
        EXPECT_EQ(listed, c.listed);
        if (classes)
            EXPECT_EQ(GetIndustryClassName(data, "060") + " " + GetIndustryClassName(data, "070"), "Mining Gold");
        EXPECT_EQ(named(), c.valued);
        // What follows: the SELECT tells of no code the list lacks, and Backup all takes the list.
        prompter.clear();
        ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));
        EXPECT_FALSE(WholeMessages(prompter).join("\n").contains("no longer holds"))
            << WholeMessages(prompter).join("\n---\n").toStdString();
        prompter.clear();
        ASSERT_TRUE(CopyBackupFiles(app, data, b, ListCopyFiles(data)).asked);
        EXPECT_EQ(fileAt(b + list), fileAt(path(list)));
        if (!c.edited)
            continue;
        // The list the restore set aside, brought back alone: BHP as it was renamed, CBA kept.
        const std::vector<SetAsideFile> aside = ListSetAsideFiles(data, "data folder");
        const auto setAsideList = std::find_if(aside.begin(), aside.end(), [](const SetAsideFile& a) { return a.name == AsxCodesFile; });
        ASSERT_NE(setAsideList, aside.end());
        prompter.clear();
        ASSERT_TRUE(CopySelectedFile(app, setAsideList->folder, data, AsxCodesFile));
        EXPECT_TRUE(prompter.lastMessage()->text.contains("the codes the copy set aside lacks: CBA."))
            << WholeMessages(prompter).join("\n---\n").toStdString();
        EXPECT_EQ(named(), QStringList({"BHP BHP Billiton", "CBA CBA Ltd"}));
    }
}

// A code list of thousands of codes, half of them listed since the backup and a tenth of those
// renamed since: Restore all and the list restored alone keep each code listed since once, every
// code the backup holds as it holds it, and name them all in the details; in well under a second.
// The security code list and the other codes list alike.
TEST_F(CodeChangeOwedFigures, ThousandsOfCodesListedSinceAreKeptEachOnce)
{
    const int count = 6000;
    const auto code = [](int i) { return QStringLiteral("Z%1").arg(i, 5, 36, QLatin1Char('0')).toUpper(); };
    const QString data = app.settings.DataPath, b = bak.path() + QStringLiteral("/");
    app.settings.PFBakPath = b;
    for (const QString& list : {AsxCodesFile, MiscCodesFile}) {
        // Both lists hold the code and then the name at the start of each record.
        const int length = list == AsxCodesFile ? AsxRecord::Length : MiscRecord::Length;
        const auto record = [&list](const QString& c, const QString& name) {
            const QByteArray cc = c.toLatin1(), nn = name.toLatin1();
            return list == AsxCodesFile ? asx(cc.constData(), nn.constData()).encode() : misc(cc.constData(), nn.constData()).encode();
        };
        QByteArray backedUp, now;
        for (int i = 0; i < count; ++i) {
            if (i % 2 == 0)
                backedUp += record(code(i), QStringLiteral("Security %1").arg(i));
            now += record(code(i), i % 20 == 0 ? QStringLiteral("Renamed since") : QStringLiteral("Security %1").arg(i));
        }
        for (const bool whole : {true, false}) {
            SCOPED_TRACE((list + (whole ? " Restore all" : " restored alone")).toStdString());
            ASSERT_TRUE(writeFileAt(path(list), backedUp));
            ASSERT_TRUE(CopyBackupFiles(app, data, b, ListCopyFiles(data)).asked);
            ASSERT_TRUE(writeFileAt(path(list), now));
            prompter.clear();
            QElapsedTimer timer;
            timer.start();
            if (whole)
                ASSERT_TRUE(CopyBackupFiles(app, b, data, ListCopyFiles(b)).asked);
            else
                ASSERT_TRUE(CopySelectedFile(app, b, data, list));
            const qint64 ms = timer.elapsed();
            const QByteArray listed = fileAt(path(list));
            ASSERT_EQ(listed.size(), qsizetype(count) * length);
            for (int i = 0; i < count; ++i) {
                ASSERT_EQ(QString::fromLatin1(listed.mid(qsizetype(i) * length, 6)).trimmed(), code(i));
                // A code both hold comes back as the backup holds it (not "Renamed since"); one listed since as listed.
                EXPECT_EQ(QString::fromLatin1(listed.mid(qsizetype(i) * length + 6, 30)).trimmed(), QStringLiteral("Security %1").arg(i));
            }
            const PromptRecord asked = prompter.shown.front();
            EXPECT_TRUE(asked.text.contains("the codes the backup's copy lacks: Z00001, Z00003, Z00005, Z00007, Z00009 and "
                                            "2,995 more (3,000 in all, listed in the details)."))
                << asked.text.toStdString();
            EXPECT_TRUE(asked.detail.contains(code(count - 1))) << asked.detail.size();
            EXPECT_LT(ms, 2000) << count << " codes";  // about 30 ms, growing with the list alone (60,000: 0.3 s)
        }
    }
}

// Backup all, then account 2 "Savings" opened in the empty second slot of the bank accounts list
// and paid into. A restore that keeps the accounts the data folder's list holds (Restore all over a
// trades file lost meanwhile, whose buy's posting goes with it; or the list lost and made again)
// put it after the last slot: its ledger Bank3.b2 showed "a/c type unknown" and the fourth slot an
// account with no ledger. Account k's ledger is Bank3.bk: a kept account keeps its slot. Where the
// backup's slot 2 holds another account (with its own ledger), the list restored alone stays as
// it is, told; Restore all brings the backup's list back with its ledger. Where the backup's slot
// 3 holds another account too, whose ledger the data folder's account 3 "Cash" (opened since)
// holds nothing beyond, that ledger stays with its own list as well: kept with the data folder's
// list, it took the backup's "Fixed" ledger, read as Cash's; so with the list every portfolio
// shares, and with a ledger of such a slot restored alone. An account renamed in its slot is the
// same account: the list comes back as the backup holds it, the account opened since kept.
TEST_F(CodeChangeOwedFigures, ABankAccountOpenedSinceTheBackupKeepsItsSlotThroughARestore)
{
    using vemo::testing::posting;
    using vemo::testing::slot;
    // Slot 3: empty on both sides; or the backup's account 555 "Fixed" (postings 400 and 50) and the
    // data folder's 444 "Cash" opened since, with no ledger yet or one holding the backup's first.
    enum class Third { None, NoLedger, CopysFirst };
    const struct Case {
        const char* what;
        bool listLost = false;  // else the trades file lost, Restore all
        bool alone = false;  // nothing lost: the list restored alone
        bool other = false;  // the backup's slot 2 holds account 333 "Term"
        bool otherLost = false;  // with `other`: the trades file lost too, Restore all
        Third third = Third::None;
        bool shared = false;  // one list for every portfolio: BankList.Dat, its ledgers Bank<k>.Dat
        bool renamed = false;  // the data folder's account 111 renamed "Cheque account", its type CHK
        int ledgerAlone = 0;  // with `other`, nothing lost: the ledger of this slot restored alone
        bool lostAgain = false;  // with `listLost`: the list made again is lost again before the restore
    } cases[] = {{"Restore all, the trades file lost", false},
                 {"the list lost, made again and restored alone", true},
                 {"the list restored alone", false, true},
                 {"the list restored alone, the backup's slot 2 another", false, true, true},
                 {"Restore all, the backup's slot 2 another", false, false, true},
                 {"Restore all, the trades file lost, the backup's slot 2 another", false, false, true, true},
                 {.what = "Restore all, the trades file lost, slots 2 and 3 another, no ledger of 3 there",
                  .other = true, .otherLost = true, .third = Third::NoLedger},
                 {.what = "Restore all, the trades file lost, slots 2 and 3 another, ledger 3 the backup's first posting",
                  .other = true, .otherLost = true, .third = Third::CopysFirst},
                 {.what = "Restore all, slots 2 and 3 another", .other = true, .third = Third::NoLedger},
                 {.what = "shared list, Restore all, the trades file lost, slots 2 and 3 another", .other = true,
                  .otherLost = true, .third = Third::CopysFirst, .shared = true},
                 {.what = "Restore all, the trades file lost, account 1 renamed", .renamed = true},
                 {.what = "ledger 2 restored alone, the backup's slot 2 another", .other = true, .ledgerAlone = 2},
                 {.what = "ledger 3 restored alone, none there", .other = true, .third = Third::NoLedger, .ledgerAlone = 3},
                 {.what = "the list lost, made again and restored alone, the backup's slot 2 another", .listLost = true,
                  .other = true},
                 // What was typed into the list since stands only in the program's copy of it.
                 {.what = "the list lost, made again, lost again and restored alone, the backup's slot 2 another",
                  .listLost = true, .other = true, .lostAgain = true},
                 {.what = "ledger 2 restored alone, the list lost, made again and lost again, the backup's slot 2 another",
                  .listLost = true, .other = true, .ledgerAlone = 2, .lostAgain = true}};
    const QString data = app.settings.DataPath, b = bak.path() + QStringLiteral("/");
    const QByteArray before = fileAt(path("DORI3.EQY"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool whole = !c.listLost && !c.alone && c.ledgerAlone == 0;
        const bool third = c.third != Third::None;
        app.settings.LimitBanks = c.shared;
        const QString list = c.shared ? QStringLiteral("BankList.Dat") : QStringLiteral("DORI3.BNK");
        const auto ledger = [&c](int k) { return c.shared ? QStringLiteral("Bank%1.Dat").arg(k) : QStringLiteral("Bank3.b%1").arg(k); };
        for (const QString& n : QDir(data).entryList({"Bank*", "DORI3.BNK"}, QDir::Files))
            QFile::remove(data + n);
        const std::vector<BankListRecord> atBackup{slot("111", "Cheque", "CHQ"), c.other ? slot("333", "Term", "TRM") : BankListRecord{},
                                                   third ? slot("555", "Fixed", "FIX") : BankListRecord{}};
        write(list, atBackup);
        write(ledger(1), std::vector<BankTxRecord>{posting("20040101", "Open", 0, 500)});
        if (c.other)
            write(ledger(2), std::vector<BankTxRecord>{posting("20040101", "Open", 0, 900)});
        if (third)
            write(ledger(3), std::vector<BankTxRecord>{posting("20040101", "Open", 0, 400), posting("20040301", "Interest", 0, 50)});
        ASSERT_NO_FATAL_FAILURE(layAgain(before));
        app.settings.PFBakPath = b;
        ASSERT_TRUE(CopyBackupFiles(app, data, b, ListCopyFiles(data)).asked);
        const bool lost = c.listLost || (!c.alone && c.ledgerAlone == 0 && (!c.other || c.otherLost));
        const bool refused = c.ledgerAlone > 0 || (c.other && (c.alone || c.listLost));  // restored alone, told
        if (lost) {
            ASSERT_TRUE(QFile::remove(path(c.listLost ? "DORI3.BNK" : "DORI3.EQY")));
            prompter.standing[MsgButtons::YesNoEscapeKeeps] = MsgAnswer::Yes;
            ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));  // told, kept lost
        }
        const BankListRecord savings = slot("222", "Savings", "SAV");
        const std::vector<BankListRecord> since =
            c.listLost ? std::vector<BankListRecord>{BankListRecord{}, savings, BankListRecord{}}
                       : std::vector<BankListRecord>{c.renamed ? slot("111", "Cheque account", "CHK") : atBackup[0], savings,
                                                     third ? slot("444", "Cash", "CSH") : BankListRecord{}};
        if (c.lostAgain)  // the program's own entries into the lost list
            ASSERT_FALSE(files::writeAtomic(path(list), vemo::testing::recordBytes(since)));
        else
            write(list, since);
        write(ledger(2), std::vector<BankTxRecord>{posting("20040102", "Open", 0, 700)});
        if (c.third == Third::NoLedger)
            ASSERT_TRUE(QFile::remove(path(ledger(3))));
        else if (c.third == Third::CopysFirst)
            write(ledger(3), std::vector<BankTxRecord>{posting("20040101", "Open", 0, 400)});
        if (c.lostAgain) {
            ASSERT_TRUE(QFile::remove(path(list)));
            prompter.standing[MsgButtons::YesNoEscapeKeeps] = MsgAnswer::Yes;
            ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));  // told, kept lost
        }
        const QByteArray savingsLedger = fileAt(path(ledger(2)));
        if (whole && lost) {
            ASSERT_FALSE(RecordFile<EqyRecord>(path("DORI3.EQY")).append(eqyRow("CBA", "20040101", "B", 10, 10, 300, 30.f)));
            write(ledger(1), std::vector<BankTxRecord>{posting("20040101", "Open", 0, 500), posting("20040101", "CBA", 300, 0)});
        }
        QString told;
        if (refused) {
            prompter.clear();
            EXPECT_FALSE(CopySelectedFile(app, b, data, c.ledgerAlone == 0 ? list : ledger(c.ledgerAlone)));
            told = WholeMessages(prompter).join("\n---\n");
            EXPECT_TRUE(c.ledgerAlone == 0 ? told.contains(list + " holds a bank account in a slot where the backup's copy")
                                      && told.contains("and each account's ledger is numbered by its slot")
                                : told.contains(ledger(c.ledgerAlone) + " is the ledger of the account the data folder's bank "
                                                                        "accounts list holds in its slot"))
                << told.toStdString();
            if (c.lostAgain) {  // still lost, Savings' ledger as it was: never read under Term
                EXPECT_FALSE(QFileInfo::exists(path(list)));
                EXPECT_EQ(fileAt(path(ledger(2))), savingsLedger);
                continue;
            }
        } else {
            ASSERT_NO_FATAL_FAILURE(restore(whole, list, true));
            told = WholeMessages(prompter).join("\n---\n");
        }
        const bool backupsBack = c.other && whole && !lost;
        if (c.otherLost)  // the list and the ledgers of slots 2 and 3 stay, told
            for (int k = 2; k <= (third ? 3 : 2); ++k)
                EXPECT_TRUE(told.contains(list + " holds a bank account in a slot where the backup's copy")
                            && told.contains(ledger(k) + " is the ledger of the account"))
                    << k << told.toStdString();
        if (c.renamed)  // the same account: no slot filled otherwise
            EXPECT_FALSE(told.contains("holds a bank account in a slot")) << told.toStdString();
        QStringList numbers;  // each slot's account number
        const QByteArray listed = fileAt(path(list));
        for (qsizetype at = 0; at + BankListRecord::Length <= listed.size(); at += BankListRecord::Length)
            numbers << BankListRecord::decode(QByteArrayView(listed).sliced(at, BankListRecord::Length)).AccountNo.trimmed();
        EXPECT_EQ(numbers, QStringList({refused && c.listLost ? "" : "111", backupsBack ? "333" : "222", !third ? "" : backupsBack ? "555" : "444"}))
            << told.toStdString();
        // Each account's slot, type and balance, as the valuation shows them (the bank report, for
        // accounts every portfolio shares).
        QStringList accounts;
        if (c.shared)
            build("BankRep", ShowBanks);
        else
            (void)valued();
        for (int r = 1; r <= sheet.maxRow(); ++r)
            if (const QString k = sheet.textRC(r, c.shared ? 2 : 1).trimmed(); k == "1" || k == "2" || k == "3")
                accounts << k + " "
                        + (c.shared ? sheet.textRC(r, 1).section("   ", -1) + " " + sheet.textRC(r, 3).trimmed()
                                    : sheet.textRC(r, 2) + " " + sheet.textRC(r, 8));
        QStringList shown{c.listLost || !lost ? "1 CHQ 500.00" : "1 CHQ 200.00", backupsBack ? "2 TRM 900.00" : "2 SAV 700.00"};
        if (refused && c.listLost)
            shown.removeFirst();  // the list made again stays lost, told: account 1 is not on it
        if (backupsBack && third)
            shown << "3 FIX 450.00";
        else if (c.third == Third::CopysFirst)
            shown << "3 CSH 400.00";  // the data folder's Cash ledger, never the backup's Fixed one
        EXPECT_EQ(accounts, shown) << told.toStdString();
        if (backupsBack) {  // the data folder's list and ledger set aside
            QStringList aside;
            for (const SetAsideFile& a : ListSetAsideFiles(data, "data folder"))
                aside << a.name;
            EXPECT_TRUE(aside.contains(list) && aside.contains(ledger(2))) << aside.join(", ").toStdString();
        }
    }
}

// Backup all with broker ALP and holder number X100 in row 1, then broker BET and holder number
// X200 (row 2) added since. A restore put the backup's lists back whole: a trade made since names
// row 2, which the list then lacked, and BET was gone. Each is kept as the data folder's lists hold
// it; a row the copy fills with another holder number keeps the data folder's file as it is where
// the trades entered since stay, and brings the backup's back with the backup's trades. The holder
// numbers file lost and made again, X200 typed into row 1 with a trade and an option NAB: Restore all
// brings the backup's rows back and X200 after them, NAB renumbered with it; where it cannot, the
// files stay as they are. A holder reference number list names no row of another file (a trade
// holds its own number): Restore all sets the data folder's list aside whole, named, unless it goes
// with a lost file's trades kept.
TEST_F(CodeChangeOwedFigures, ABrokerAndAHolderNumberAddedSinceTheBackupKeepTheirRowThroughARestore)
{
    const QByteArray now = "X100,ALP\r\nX200,BET\r\n";
    const QByteArray full = "X100,ALP\r\nX150,ALP\r\nX3,ALP\r\nX4,ALP\r\nX5,ALP\r\nX6,ALP\r\n";
    const QString moved = "X200 is in row 3 of the holder numbers file HIN3.dat, after the backup's rows (typed into row 1 since "
                          "its loss, a row the backup's copy fills with another); what was entered since naming row 1 now names "
                          "row 3: 1 trade (NAB 01/01/2004) and 1 option entry (NAB 01/01/2004).";
    const QString movedAlone = "X200 is in row 3 of the holder numbers file HIN3.dat, after the backup's rows (typed into row 1 "
                               "since its loss, a row the backup's copy fills with another).";
    const QString kept = "Kept in the holder numbers file HIN3.dat as the data folder's list holds them, the holder numbers "
                         "the backup's copy lacks: X200.";
    const QString clash = "HIN3.dat holds a holder number in a row where the backup's copy";
    const struct Case {
        const char* what;
        bool whole;        // Restore all, else each list restored alone
        QByteArray atBackup;
        QStringList rows;  // each row's holder number and broker after the restore
        QString told;
        // Lost after the backup, a trade NAB entered since; the holder numbers file made again with
        // X200 in row 1, which NAB and an option on NAB name, else NAB names row 2; the dividends
        // file with a dividend.
        QStringList lost = {};
        bool noTradesCopy = false;  // the backup holds no trades file
        QStringList shown;  // each trade's code and the holder number the history by broker heads it with, then each option's
        bool unnamed = false;  // NAB's trade and option name no holder number
        bool srn = false;  // the backup's holder reference numbers list holds BHP's, NAB's entered since
        bool tradesBackedUpSince = false;  // Backup Selected File of the trades and options files once NAB is entered
        bool optionOnly = false;  // an option on NAB entered since, naming row 2, and no trade
        // A trade on WBC naming row 1 entered between the backup and the loss; the trades file then
        // backed up alone before the loss, or once the loss is met (before the list is made again).
        enum { NoTradeBetween, TradeBetween, BackedUpBeforeLoss, BackedUpAtLoss } between = NoTradeBetween;
        bool formBefore = false;  // the record keeps not how the trades and options files stood at the loss
        // With the holder numbers file lost, a backup that carries the loss: X200 typed into its row
        // 1 alone, or with NAB, then Backup all, the data folder lost whole and Restore all into it (a
        // start's look first meeting its files as the backup knows them, or not); or X200 alone, the
        // list backed up alone, NAB entered and the data folder's own record gone before Restore all.
        enum { NotCarried, TypedThenLostWhole, TypedThenMetAsBackupKnows, EnteredThenLostWhole, BackedUpAloneThenRecordGone }
            carried = NotCarried;
    } cases[] = {
        {"restored alone", false, "X100,ALP\r\n", {"X100 ALP", "X200 BET"}, kept},
        {"Restore all, the backup's row 3 after a blank row", true, "X100,ALP\r\n,\r\nX300,ALP\r\n",
         {"X100 ALP", "X200 BET", "X300 ALP"}, kept},
        {"restored alone, the backup's row 2 another", false, "X100,ALP\r\nX150,ALP\r\n", {"X100 ALP", "X200 BET"}, clash},
        // The backup's trades come back with the backup's list, whose rows they name.
        {"Restore all, the backup's row 2 another", true, "X100,ALP\r\nX150,ALP\r\n", {"X100 ALP", "X150 ALP"},
         "the holder numbers file HIN3.dat holds 2 holder numbers; the backup's copy holds 2 holder numbers"},
        {"Restore all over the trades file lost, the backup's row 2 another", true, "X100,ALP\r\nX150,ALP\r\n",
         {"X100 ALP", "X200 BET"}, clash, {"DORI3.EQY"}, false, {"BHP X100", "CBA X200", "NAB X200", "BHP X200"}},
        {"Restore all, no trades file backed up, the backup's row 2 another", true, "X100,ALP\r\nX150,ALP\r\n",
         {"X100 ALP", "X200 BET"}, clash, {}, true},
        // The trades file comes back with NAB kept, which goes with the dividend entered since.
        {"Restore all, the dividends file lost, the backup's row 2 another", true, "X100,ALP\r\nX150,ALP\r\n",
         {"X100 ALP", "X200 BET"}, clash, {"DORI3.DIV"}, false, {"BHP X100", "CBA X200", "NAB X200", "BHP X200"}},
        // The backup's trades come back as they are, the option entered since with the options file.
        {"Restore all over the options file lost, an option entered since, the backup's row 2 another", true,
         "X100,ALP\r\nX150,ALP\r\n", {"X100 ALP", "X200 BET"}, clash, {"DORI3.OPT"}, false,
         {"BHP X100", "CBA X200", "BHP X200", "NAB X200"}, false, false, false, true},
        {"the holder numbers file lost and made again, restored alone, nothing entered since naming it", false,
         "X100,ALP\r\nX150,ALP\r\n", {"X100 ALP", "X150 ALP", "X200 BET"}, movedAlone, {"HIN3.dat"}, false,
         {"BHP X100", "CBA X150", "NAB ", "BHP X150", "NAB "}, true},
        // Which of the trades in the data folder name the row X200 was typed into is not known: all stay.
        {"the holder numbers file lost and made again, restored alone", false, "X100,ALP\r\nX150,ALP\r\n", {"X200 BET"},
         clash, {"HIN3.dat"}, false, {"BHP X200", "CBA ", "NAB X200", "BHP ", "NAB X200"}},
        {"Restore all, the holder numbers file lost and made again", true, "X100,ALP\r\nX150,ALP\r\n",
         {"X100 ALP", "X150 ALP", "X200 BET"}, moved, {"HIN3.dat"}, false, {"BHP X100", "CBA X150", "NAB X200", "BHP X150", "NAB X200"}},
        {"Restore all, the holder numbers file and the trades file lost", true, "X100,ALP\r\nX150,ALP\r\n",
         {"X100 ALP", "X150 ALP", "X200 BET"}, moved, {"HIN3.dat", "DORI3.EQY"}, false,
         {"BHP X100", "CBA X150", "NAB X200", "BHP X150", "NAB X200"}},
        // The backup's trades and options files hold NAB, naming the row as typed since: which entries do, none can tell.
        {"Restore all, the holder numbers file lost and made again, the trades and options files backed up since", true,
         "X100,ALP\r\nX150,ALP\r\n", {"X200 BET"}, clash, {"HIN3.dat"}, false,
         {"BHP X200", "CBA ", "NAB X200", "BHP ", "NAB X200"}, false, false, true},
        {"the holder numbers file lost and made again, restored alone, the trades and options files backed up since", false,
         "X100,ALP\r\nX150,ALP\r\n", {"X200 BET"}, clash, {"HIN3.dat"}, false,
         {"BHP X200", "CBA ", "NAB X200", "BHP ", "NAB X200"}, false, false, true},
        {"Restore all, the holder numbers file lost and made again, no row free", true, full, {"X200 BET"}, clash,
         {"HIN3.dat"}, false, {"BHP X200", "CBA ", "NAB X200", "BHP ", "NAB X200"}},
        {"Restore all, the holder numbers file lost and made again, no trades file backed up", true,
         "X100,ALP\r\nX150,ALP\r\n", {"X200 BET"}, clash, {"HIN3.dat"}, true, {"BHP X200", "CBA ", "NAB X200", "BHP ", "NAB X200"}},
        // WBC names the backup's row 1 (X100), NAB the one typed since (X200): which of the two trades
        // the backup lacks is which, none can tell.
        {.what = "Restore all, the holder numbers file lost and made again, a trade entered between the backup and the loss",
         .whole = true, .atBackup = "X100,ALP\r\nX150,ALP\r\n", .rows = {"X200 BET"}, .told = clash, .lost = {"HIN3.dat"},
         .shown = {"BHP X200", "CBA ", "WBC X200", "NAB X200", "BHP ", "NAB X200"}, .between = Case::TradeBetween},
        {.what = "the holder numbers file lost and made again, restored alone, a trade entered between the backup and the loss",
         .whole = false, .atBackup = "X100,ALP\r\nX150,ALP\r\n", .rows = {"X200 BET"}, .told = clash, .lost = {"HIN3.dat"},
         .shown = {"BHP X200", "CBA ", "WBC X200", "NAB X200", "BHP ", "NAB X200"}, .between = Case::TradeBetween},
        // The backup's trades copy is the file as the loss found it: NAB alone was entered since.
        {.what = "Restore all, the holder numbers file lost and made again, the trades file backed up alone before the loss",
         .whole = true, .atBackup = "X100,ALP\r\nX150,ALP\r\n", .rows = {"X100 ALP", "X150 ALP", "X200 BET"}, .told = moved,
         .lost = {"HIN3.dat"}, .shown = {"BHP X100", "CBA X150", "NAB X200", "WBC X100", "BHP X150", "NAB X200"},
         .between = Case::BackedUpBeforeLoss},
        {.what = "Restore all, the holder numbers file lost and made again, the trades file backed up alone as the loss was met",
         .whole = true, .atBackup = "X100,ALP\r\nX150,ALP\r\n", .rows = {"X100 ALP", "X150 ALP", "X200 BET"}, .told = moved,
         .lost = {"HIN3.dat"}, .shown = {"BHP X100", "CBA X150", "NAB X200", "WBC X100", "BHP X150", "NAB X200"},
         .between = Case::BackedUpAtLoss},
        {.what = "Restore all, the holder numbers file lost and made again, the trades file backed up alone before the loss, "
                 "a record of the form before",
         .whole = true, .atBackup = "X100,ALP\r\nX150,ALP\r\n", .rows = {"X200 BET"}, .told = clash, .lost = {"HIN3.dat"},
         .shown = {"BHP X200", "CBA ", "WBC X200", "NAB X200", "BHP ", "NAB X200"}, .between = Case::BackedUpBeforeLoss,
         .formBefore = true},
        // WBC, entered before the loss, is in the backup's trades copy as the loss found them: none of
        // them names the row as typed since.
        {.what = "the holder numbers file lost and made again, Backup all, the data folder lost whole and restored whole",
         .whole = true, .atBackup = "X100,ALP\r\nX150,ALP\r\n", .rows = {"X100 ALP", "X150 ALP", "X200 BET"},
         .told = movedAlone, .lost = {"HIN3.dat"}, .shown = {"BHP X100", "CBA X150", "WBC X100", "BHP X150"},
         .between = Case::TradeBetween, .carried = Case::TypedThenLostWhole},
        {.what = "the holder numbers file lost and made again, Backup all, the data folder lost whole, met as the backup "
                 "knows it and restored whole",
         .whole = true, .atBackup = "X100,ALP\r\nX150,ALP\r\n", .rows = {"X100 ALP", "X150 ALP", "X200 BET"},
         .told = movedAlone, .lost = {"HIN3.dat"}, .shown = {"BHP X100", "CBA X150", "WBC X100", "BHP X150"},
         .between = Case::TradeBetween, .carried = Case::TypedThenMetAsBackupKnows},
        // NAB, entered since the loss, is in the backup's trades copy too: which of the trades naming
        // row 1 name it as typed since, none can tell. The holder numbers file stays as the new data
        // folder holds it (none), lost.
        {.what = "the holder numbers file lost and made again, a trade entered since, Backup all, the data folder lost "
                 "whole and restored whole",
         .whole = true, .atBackup = "X100,ALP\r\nX150,ALP\r\n", .rows = {}, .told = clash, .lost = {"HIN3.dat"},
         .shown = {"BHP ", "CBA ", "WBC ", "NAB ", "BHP ", "NAB "}, .between = Case::TradeBetween,
         .carried = Case::EnteredThenLostWhole},
        // WBC, entered before the loss, is not in the backup's trades copy: it may name row 1 as it
        // was before the loss, as the record carried with the loss keeps.
        {.what = "the holder numbers file lost, made again and backed up alone, a trade entered since, the data folder's "
                 "record gone",
         .whole = true, .atBackup = "X100,ALP\r\nX150,ALP\r\n", .rows = {"X200 BET"}, .told = clash, .lost = {"HIN3.dat"},
         .shown = {"BHP X200", "CBA ", "WBC X200", "NAB X200", "BHP ", "NAB X200"}, .between = Case::TradeBetween,
         .carried = Case::BackedUpAloneThenRecordGone},
        {"Restore all, a holder reference number entered since", true, "X100,ALP\r\n", {"X100 ALP", "X200 BET"}, kept,
         {}, false, {}, false, true},
        {"Restore all over the trades file lost, a holder reference number entered since", true, "X100,ALP\r\n",
         {"X100 ALP", "X200 BET"}, kept, {"DORI3.EQY"}, false, {}, false, true},
    };
    const QString data = app.settings.DataPath, b = bak.path() + QStringLiteral("/");
    // BHP names the holder number in row 1, CBA the one in row 2.
    std::vector<EqyRecord> trades{eqyRow("BHP", "20030701", "B", 1000, 1000, 2500, 2.5f), eqyRow("CBA", "20030701", "B", 100, 100, 3000, 30.f)};
    trades[0].Broker = QStringLiteral("1");
    trades[1].Broker = QStringLiteral("2");
    write(QStringLiteral("DORI3.EQY"), trades);
    const QByteArray before = fileAt(path("DORI3.EQY"));
    EqyRecord nab = eqyRow("NAB", "20040101", "B", 10, 10, 300, 30.f);
    const auto option = [](const char* code, const char* row) {
        OptRecord o;
        o.Code = QString::fromLatin1(code);
        o.TranDate = QStringLiteral("20040101");
        o.OptKind = QStringLiteral("CB");
        o.Broker = QString::fromLatin1(row);
        return o;
    };
    const auto srn = [](const char* code, const char* number) {
        SrnRecord r;
        r.Code = QString::fromLatin1(code);
        r.SrnNo = QString::fromLatin1(number);
        return r;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path("DORI3.SRN"));
        ASSERT_NO_FATAL_FAILURE(layAgain(before));
        ASSERT_TRUE(writeFileAt(path(BrokersFileName), "Ann,1,Alpha,1 St,Town 2000,ALP\r\n"));
        ASSERT_TRUE(writeFileAt(path("HIN3.dat"), c.atBackup));
        write(QStringLiteral("DORI3.DIV"), std::vector<DivRecord>{dividend("BHP", "20031001", 50, 0)});
        write(QStringLiteral("DORI3.OPT"), std::vector<OptRecord>{option("BHP", "2")});
        write(QStringLiteral("DORI3.BNK"), std::vector<BankListRecord>{vemo::testing::slot("111", "Cheque", "CHQ")});
        write(QStringLiteral("Bank3.b1"), std::vector<BankTxRecord>{vemo::testing::posting("20040101", "Open", 0, 500)});
        if (c.srn)
            write(QStringLiteral("DORI3.SRN"), std::vector<SrnRecord>{srn("BHP", "I000000001")});
        app.settings.PFBakPath = b;
        ASSERT_TRUE(CopyBackupFiles(app, data, b, ListCopyFiles(data)).asked);
        if (c.noTradesCopy)
            ASSERT_TRUE(QFile::remove(b + "DORI3.EQY"));
        ASSERT_TRUE(writeFileAt(path(BrokersFileName), "Ann,1,Alpha,1 St,Town 2000,ALP\r\nBob,2,Beta,2 St,Town 2001,BET\r\n"));
        const bool hinLost = c.lost.contains("HIN3.dat");
        if (c.between != Case::NoTradeBetween) {
            EqyRecord wbc = eqyRow("WBC", "20031201", "B", 10, 10, 200, 20.f);
            wbc.Broker = QStringLiteral("1");
            ASSERT_FALSE(RecordFile<EqyRecord>(path("DORI3.EQY")).append(wbc));
        }
        const auto backUpTrades = [&] {
            QThread::msleep(2);  // a later copy than the backup's holder numbers file
            ASSERT_TRUE(CopySelectedFile(app, data, b, "DORI3.EQY"));
        };
        if (c.between == Case::BackedUpBeforeLoss)
            ASSERT_NO_FATAL_FAILURE(backUpTrades());
        if (!hinLost)
            ASSERT_TRUE(writeFileAt(path("HIN3.dat"), now));
        if (!c.lost.isEmpty()) {
            for (const QString& gone : c.lost)
                ASSERT_TRUE(QFile::remove(path(gone)));
            prompter.standing[MsgButtons::YesNoEscapeKeeps] = MsgAnswer::Yes;
            ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Family", 0));  // told, kept lost
            if (c.between == Case::BackedUpAtLoss)
                ASSERT_NO_FATAL_FAILURE(backUpTrades());
            if (c.formBefore) {
                const QString record = path(files::LeftEmptyRecordName);
                QByteArray kept;
                for (const QByteArray& line : fileAt(record).split('\n'))
                    if (!line.startsWith("naming-stamp "))
                        kept += line + '\n';
                ASSERT_NE(kept.size(), fileAt(record).size() + 1);
                ASSERT_TRUE(writeFileAt(record, kept.chopped(1)));
            }
            nab.Broker = c.unnamed ? QString() : hinLost ? QStringLiteral("1") : QStringLiteral("2");
            if (c.lost.contains("DORI3.DIV"))
                ASSERT_FALSE(RecordFile<DivRecord>(path("DORI3.DIV")).append(dividend("NAB", "20040301", 20, 0)));
            if (hinLost) {  // typed with the trade into the first row of the list made again
                HinRows typed;
                typed[0] = {"X200", "BET"};
                ASSERT_FALSE(WriteHinFile(path("HIN3.dat"), typed));
            }
            // The list made again backed up before NAB is entered, or with nothing else entered.
            const auto carry = [&](bool whole) {
                prompter.clear();
                if (whole)
                    ASSERT_TRUE(CopyBackupFiles(app, data, b, ListCopyFiles(data)).asked);
                else
                    ASSERT_TRUE(CopySelectedFile(app, data, b, "HIN3.dat"));
                ASSERT_EQ(files::carriedLosses(b).size(), 1u);
            };
            const bool typedAlone = c.carried != Case::NotCarried && c.carried != Case::EnteredThenLostWhole;
            if (typedAlone)
                ASSERT_NO_FATAL_FAILURE(carry(c.carried != Case::BackedUpAloneThenRecordGone));
            const bool nabEntered = !typedAlone || c.carried == Case::BackedUpAloneThenRecordGone;
            if (c.optionOnly) {
                ASSERT_FALSE(RecordFile<OptRecord>(path("DORI3.OPT")).append(option("NAB", "2")));
            } else if (nabEntered) {
                ASSERT_FALSE(RecordFile<EqyRecord>(path("DORI3.EQY")).append(nab));
                ASSERT_FALSE(RecordFile<BankTxRecord>(path("Bank3.b1")).append(vemo::testing::posting("20040101", "NAB", 300, 0)));
            }
            if (hinLost && nabEntered)
                ASSERT_FALSE(RecordFile<OptRecord>(path("DORI3.OPT")).append(option("NAB", nab.Broker.trimmed().toLatin1().constData())));
            if (c.tradesBackedUpSince) {
                QThread::msleep(2);  // a later copy than the backup's holder numbers file
                for (const char* file : {"DORI3.EQY", "DORI3.OPT"})
                    ASSERT_TRUE(CopySelectedFile(app, data, b, file));
            }
            if (c.carried == Case::EnteredThenLostWhole)
                ASSERT_NO_FATAL_FAILURE(carry(true));
            // The data folder lost whole (a new one), or only its own record and the program's copies
            // beside its files (the folder copied to another disk without its hidden files).
            if (c.carried != Case::NotCarried)
                for (const QString& name : QDir(data).entryList(QDir::Files | QDir::Hidden))
                    if (c.carried != Case::BackedUpAloneThenRecordGone || name.startsWith('.'))
                        ASSERT_TRUE(QFile::remove(data + name)) << name.toStdString();
            if (c.carried == Case::TypedThenMetAsBackupKnows) {
                prompter.clear();
                TellLosses(app, "Vemo", true);  // Enter keeps each
                ASSERT_TRUE(files::lossOf(path("HIN3.dat")));
            }
        }
        if (c.srn)
            ASSERT_FALSE(RecordFile<SrnRecord>(path("DORI3.SRN")).append(srn("NAB", "I000000002")));
        QString told;
        if (c.whole) {
            ASSERT_NO_FATAL_FAILURE(restore(true, {}, true));
            told = WholeMessages(prompter).join("\n---\n");
        }
        for (const QString& file : c.whole ? QStringList{} : QStringList{BrokersFileName, "HIN3.dat"}) {
            prompter.clear();
            EXPECT_EQ(CopySelectedFile(app, b, data, file), c.told != clash || file == BrokersFileName);
            told += WholeMessages(prompter).join("\n---\n");
        }
        EXPECT_TRUE(told.contains(c.told)) << told.toStdString();
        HinRows rows;
        int lines = 0;
        ASSERT_FALSE(ReadHinFile(path("HIN3.dat"), rows, lines));
        QStringList shown;
        for (int r = 0; r < lines; ++r)
            shown << rows[size_t(r)].hin + " " + rows[size_t(r)].broker;
        shown.removeAll(" ");
        EXPECT_EQ(shown, c.rows);
        if (!c.shown.isEmpty()) {
            HistoryBrokers heads;
            ASSERT_FALSE(ReadHistoryBrokers(path("HIN3.dat"), data, heads));
            QStringList held;
            bool nabTrade = false;
            for (const EqyRecord& e : vemo::testing::readRecords<EqyRecord>(path("DORI3.EQY"))) {
                held << e.Code.trimmed() + " " + heads.headingOf(e.Broker.toString()).first;
                nabTrade = nabTrade || e.Code.trimmed() == "NAB";
            }
            for (const OptRecord& o : vemo::testing::readRecords<OptRecord>(path("DORI3.OPT")))
                held << o.Code.trimmed() + " " + heads.headingOf(o.Broker.toString()).first;
            EXPECT_EQ(held, c.shown) << told.toStdString();
            // The trade and its posting stay, or go, together.
            const auto postings = vemo::testing::readRecords<BankTxRecord>(path("Bank3.b1"));
            EXPECT_EQ(nabTrade, std::any_of(postings.begin(), postings.end(), [](const BankTxRecord& t) {
                          return t.Particulars.trimmed() == "NAB";
                      })) << told.toStdString();
            // Kept as they are, the holder numbers file is lost still.
            EXPECT_EQ(files::lossOf(path("HIN3.dat")).has_value(), hinLost && c.told == clash) << told.toStdString();
        }
        std::vector<BrokerDetails> brokers;
        ASSERT_FALSE(ReadBrokers(data, brokers));
        QStringList codes;
        for (const BrokerDetails& d : brokers)
            codes << d.code;
        EXPECT_EQ(codes, QStringList({"ALP", "BET"}));
        if (!c.srn)
            continue;
        std::vector<SrnRow> numbers;
        qint64 count = 0;
        ASSERT_FALSE(LoadSrnList(path("DORI3.SRN"), numbers, count));
        QStringList listed;
        for (const SrnRow& r : numbers)
            listed << r.code + " " + r.srn;
        if (c.lost.contains("DORI3.EQY")) {  // kept with the trade entered since
            EXPECT_EQ(listed, QStringList({"BHP I000000001", "NAB I000000002"}));
            continue;
        }
        EXPECT_EQ(listed, QStringList({"BHP I000000001"}));
        EXPECT_TRUE(told.contains("the holder reference numbers list DORI3.SRN holds 2 holder reference numbers; the "
                                  "backup's copy holds 1 holder reference number"))
            << told.toStdString();
        const std::vector<SetAsideFile> aside = ListSetAsideFiles(data, "data folder");
        EXPECT_TRUE(std::any_of(aside.begin(), aside.end(), [](const SetAsideFile& a) {
            return a.name == "DORI3.SRN" && a.shown.contains(": 2 holder reference numbers");
        }));
    }
}
