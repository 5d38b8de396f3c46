// The change of a security code across every portfolio, the code list and the price lists:
// the entry checks, which records and lines change, the clash with a code already in use, and
// that a failure anywhere leaves every file as it was.
#include "utilities/CodeChange.h"
#include "core/LinksAwayQuestion.h"
#include "core/LeftEmpty.h"
#include "portfolio/AsxCodeList.h"
#include "support/LinkKinds.h"
#include "support/IoFaults.h"
#include "support/Stops.h"
#include "support/Losses.h"
#include "portfolio/LostFiles.h"
#include "portfolio/PendingCodeChanges.h"
#include "portfolio/PortfolioList.h"
#include "portfolio/CodesHeld.h"
#include "portfolio/OldRecords.h"
#include "portfolio/VersionCheck.h"
#include "utilities/PortfolioSearch.h"
#include "utilities/Combine.h"
#include "utilities/BackupCopy.h"
#include "portfolio/Duplicate.h"
#include "core/Sheet.h"
#include "support/QStringPrint.h"
#include "support/ShownWhole.h"
#include <cstring>
#include <functional>
#include <optional>
#include "UtilityFixture.h"
#include "core/CommitRecovery.h"

using namespace vemo;
using vemo::testing::readRecords;
using vemo::testing::writeRecords;
using vemo::testing::WholeMessages;
using vemo::testing::WholeText;

namespace {

TEST(CodeEntries, AreCheckedInOrderWithTheFocusOnTheBoxToMend)
{
    struct Case {
        const char* oldText;
        const char* newText;
        const char* message;  // its start; "" when the change may go on
        int focus;
    };
    const Case cases[] = {
        {"", "ABCX", "OLD ASX code must be entered", 1},
        {"  ", "", "OLD ASX code must be entered", 1},
        {"ABC", " ", "NEW ASX code must be entered", 2},
        {"abc", " ABC ", "Old and New codes cannot be the same", 1},
        {"ABCDEFG", "ABC", "An ASX code has at most six characters", 1},
        {"ABC", "ABCDEFG", "An ASX code has at most six characters", 2},
        {"ABC", "AB C", "An ASX code cannot hold blanks", 2},
        {"A,B", "ABC", "An ASX code cannot hold blanks", 1},
        {"ABC", "AB\"C", "An ASX code cannot hold blanks", 2},
        {"ABC", "AB\tC", "An ASX code cannot hold blanks", 2},
        {"ABC", "AB\xe2\x82\xac\xe4\xb8\x80", "An ASX code cannot hold characters", 2},
        {" abc ", "abcx", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.oldText) + " -> " + c.newText);
        const CodeEntryCheck check = CheckCodeEntries(QString::fromUtf8(c.oldText), QString::fromUtf8(c.newText));
        const QString expected = QString::fromUtf8(c.message);
        EXPECT_EQ(check.message.left(expected.size()), expected);
        EXPECT_EQ(check.ok(), expected.isEmpty()) << check.message.toStdString();
        EXPECT_EQ(check.focus, c.focus);
    }
    const CodeEntryCheck ok = CheckCodeEntries(" abc ", "abcx");
    EXPECT_EQ(ok.oldCode, "ABC");
    EXPECT_EQ(ok.newCode, "ABCX");
}

class CodeChange : public UtilityFixture {
protected:
    static DivRecord div(const char* code)
    {
        DivRecord r;
        r.Code = QString::fromLatin1(code);
        r.TranDate = QStringLiteral("20040601");
        r.TranType = QStringLiteral("D");
        return r;
    }
    static OptRecord opt(const char* code)
    {
        OptRecord r;
        r.Code = QString::fromLatin1(code);
        r.TranDate = QStringLiteral("20040601");
        r.OptKind = QStringLiteral("CB");
        r.ContractNo = QStringLiteral("C1");
        return r;
    }
    static AsxRecord listed(const char* code, const char* name)
    {
        AsxRecord r;
        r.Code = QString::fromLatin1(code);
        r.SecName = QString::fromLatin1(name);
        return r;
    }

    // Portfolio 1 holds ABC (one record in small letters) beside AB and ABCD; unnamed slot 2
    // has a file with ABC; portfolio 3 holds none of it.
    void portfolios()
    {
        QFile::remove(path(CodeChangesMadeFile));  // each run as the first change of the folder
        writeRegister({{1, "Growth"}, {3, "Income"}});
        writeRecords<EqyRecord>(path("DORI1.EQY"), {parcel("ABC", "20040105", 1, 100),
                                                    sale("abc", "20040301", "20040105", 1, 40),
                                                    parcel("AB", "20040105", 1, 10),
                                                    parcel("ABCD", "20040105", 1, 20)});
        writeRecords<DivRecord>(path("DORI1.DIV"), {div("ABC"), div("AB")});
        writeRecords<OptRecord>(path("DORI1.OPT"), {opt("ABC")});
        writeRecords<EqyRecord>(path("DORI2.EQY"), {parcel("ABC", "20040105", 1, 5)});
        writeRecords<EqyRecord>(path("DORI3.EQY"), {parcel("TLS", "20040105", 1, 5)});
        writeRecords<AsxRecord>(path("ASXCodes.lst"), {listed("AB", "AB LTD"), listed("ABC", "ABC LTD"),
                                                       listed("ABCD", "ABCD LTD")});
        writeList("05Jan04.mv", "abc,1.25\r\nABC,\r\nAB,1\r\nABCD,2\r\n");
        writeList("06Jan04.mv", "TLS,4\r\n");
    }

    // Portfolio 3 selected, its deposits out of order.
    void selectIncomeWithUnsortedDeposits()
    {
        selectState(3, "Income");
        DepRecord later, earlier;
        later.Code = QStringLiteral("ZZ");
        earlier.Code = QStringLiteral("AA");
        writeRecords<DepRecord>(path("DORI3.DEP"), {later, earlier});
    }

    CodeChangeResult change(const char* from, const char* to)
    {
        return ChangeSecurityCode(app.settings.DataPath, valuesPath, QString::fromLatin1(from),
                                  QString::fromLatin1(to));
    }

    static QStringList names(const QStringList& paths)
    {
        QStringList out;
        for (const QString& p : paths)
            out << QFileInfo(p).fileName();
        return out;
    }
    template <class R>
    QStringList codes(const QString& file) const
    {
        QStringList out;
        for (const R& r : readRecords<R>(path(file)))
            out << r.Code.toString();
        return out;
    }
};

// A code change fails on its n-th step of one name (counted from the start of the change).
struct FailNth {
    static inline const char* name = "";
    static inline int nth = 0;
    static inline int seen = 0;
    FailNth(const char* step, int n)
    {
        name = step;
        nth = n;
        seen = 0;
        files::faultHook = [](const char* s) {
            if (std::strcmp(s, name) != 0)
                return 0;
            return ++seen == nth ? ENOSPC : 0;
        };
    }
    ~FailNth() { files::faultHook = nullptr; }
};

} // namespace

TEST_F(CodeChange, EveryRecordListEntryAndPriceLineOfTheOldCodeTakesTheNewOne)
{
    portfolios();
    const auto before = snapshot();
    const CodeChangeResult r = change("ABC", "ABCX");
    ASSERT_FALSE(r.error) << r.error.description.toStdString();
    EXPECT_EQ(names(r.changedFiles),
              QStringList({"DORI1.EQY", "DORI1.DIV", "DORI1.OPT", "ASXCodes.lst", "05Jan04.mv"}));

    // Sorted by code: AB and ABCD untouched, ABC and abc now "ABCX  ".
    EXPECT_EQ(codes<EqyRecord>("DORI1.EQY"), QStringList({"AB    ", "ABCD  ", "ABCX  ", "ABCX  "}));
    const auto eqy = readRecords<EqyRecord>(path("DORI1.EQY"));
    EXPECT_EQ(eqy[2].TranType.trimmed(), "B");  // every other field as it was
    EXPECT_EQ(eqy[2].Holding, Money::fromInt(100));
    EXPECT_EQ(eqy[2].SeqNo, 1);
    EXPECT_EQ(eqy[3].TranType.trimmed(), "S");
    EXPECT_EQ(eqy[3].Units, Money::fromInt(40));
    EXPECT_EQ(eqy[3].BuyDate.trimmed(), "20040105");
    EXPECT_EQ(codes<DivRecord>("DORI1.DIV"), QStringList({"AB    ", "ABCX  "}));
    EXPECT_EQ(codes<OptRecord>("DORI1.OPT"), QStringList({"ABCX  "}));

    // The unnamed slot's file and a portfolio without the code are not rewritten.
    const auto after = snapshot();
    EXPECT_EQ(after["DORI2.EQY"], before["DORI2.EQY"]);
    EXPECT_EQ(after["DORI3.EQY"], before["DORI3.EQY"]);

    const auto list = readRecords<AsxRecord>(path("ASXCodes.lst"));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2].Code.trimmed(), "ABCX");
    EXPECT_EQ(list[2].SecName.trimmed(), "ABC LTD");

    EXPECT_EQ(readList("05Jan04.mv"), "ABCX,1.25\r\nABCX,\r\nAB,1\r\nABCD,2\r\n");
    EXPECT_EQ(readList("06Jan04.mv"), "TLS,4\r\n");
    // No work file stays behind; the change is kept among those made.
    EXPECT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.value(CodeChangesMadeFile), "ABC,ABCX\r\n");
}

// A buy-back names the contract it cancels; after the change it must name the new code, or
// the option lists group it under a code that no longer exists.
TEST_F(CodeChange, AnOptionBuyBackCancellingTheOldCodeNamesTheNewOne)
{
    writeRegister({{1, "Growth"}, {2, "Income"}});
    OptRecord cancelsOld = opt("ZZZ");
    cancelsOld.OptKind = QStringLiteral("BC");
    cancelsOld.CancelsCode = QStringLiteral("abc");
    OptRecord cancelsOther = cancelsOld;
    cancelsOther.CancelsCode = QStringLiteral("ABCD");
    writeRecords<OptRecord>(path("DORI1.OPT"), {opt("ABC"), cancelsOld, cancelsOther});
    // A file whose only mention of the code is a buy-back's.
    writeRecords<OptRecord>(path("DORI2.OPT"), {cancelsOld});
    const CodeChangeResult r = change("ABC", "ABCX");
    ASSERT_FALSE(r.error) << r.error.description.toStdString();
    EXPECT_EQ(names(r.changedFiles), QStringList({"DORI1.OPT", "DORI2.OPT"}));
    QStringList cancels;
    for (const OptRecord& o : readRecords<OptRecord>(path("DORI1.OPT")))
        cancels << o.Code.trimmed() + "/" + o.CancelsCode.trimmed();
    cancels.sort();
    EXPECT_EQ(cancels, QStringList({"ABCX/", "ZZZ/ABCD", "ZZZ/ABCX"}));
    EXPECT_EQ(readRecords<OptRecord>(path("DORI2.OPT"))[0].CancelsCode.trimmed(), "ABCX");
}

TEST_F(CodeChange, ACodeThatNoFileHoldsChangesNothing)
{
    portfolios();
    const auto before = snapshot();
    const CodeChangeResult r = change("XYZ", "XYZ1");
    EXPECT_FALSE(r.error);
    EXPECT_TRUE(r.changedFiles.isEmpty());
    EXPECT_EQ(snapshot(), before);
}

// ABC becomes ABCX where ABCX is already held and listed: the parcels changed are numbered
// after those of ABCX of the same date, each sale following its parcel, and the code list
// keeps the one entry of ABCX.
TEST_F(CodeChange, ANewCodeAlreadyInUseKeepsParcelsApartAndOneListEntry)
{
    writeRegister({{1, "Growth"}});
    writeRecords<EqyRecord>(path("DORI1.EQY"), {parcel("ABCX", "20040105", 1, 10),
                                                parcel("ABC", "20040105", 1, 100),
                                                sale("ABC", "20040301", "20040105", 1, 40)});
    writeRecords<AsxRecord>(path("ASXCodes.lst"), {listed("ABC", "ABC LTD"), listed("ABCX", "ABCX NEW")});
    writeList("05Jan04.mv", "ABC,1\r\nABCX,2\r\n");

    ASSERT_FALSE(change("ABC", "ABCX").error);
    const auto eqy = readRecords<EqyRecord>(path("DORI1.EQY"));
    ASSERT_EQ(eqy.size(), 3u);
    EXPECT_EQ(eqy[0].Units, Money::fromInt(10));   // ABCX's own parcel keeps 1
    EXPECT_EQ(eqy[0].SeqNo, 1);
    EXPECT_EQ(eqy[1].Units, Money::fromInt(100));  // the parcel of ABC becomes 2
    EXPECT_EQ(eqy[1].SeqNo, 2);
    EXPECT_EQ(eqy[2].TranType.trimmed(), "S");     // and its sale follows it
    EXPECT_EQ(eqy[2].SeqNo, 2);

    const auto list = readRecords<AsxRecord>(path("ASXCodes.lst"));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Code.trimmed(), "ABCX");
    EXPECT_EQ(list[0].SecName.trimmed(), "ABCX NEW");
    // A price list holds both lines, each with its own price.
    EXPECT_EQ(readList("05Jan04.mv"), "ABCX,1\r\nABCX,2\r\n");
}

TEST_F(CodeChange, AFailureOnTheLastPriceListLeavesEveryFileAsItWas)
{
    portfolios();
    writeList("06Jan04.mv", "ABC,3\r\n");
    writeList("07Jan04.mv", "ABC,4\r\n");
    const auto before = snapshot();
    {
        // Seven new files: three of portfolio 1, the code list and three price lists.
        FailNth fail("open", 7);
        const CodeChangeResult r = change("ABC", "ABCX");
        EXPECT_EQ(r.error.number, FileErr::DiskFull);
        EXPECT_TRUE(r.error.description.contains("07Jan04.mv")) << r.error.description.toStdString();
        EXPECT_TRUE(r.changedFiles.isEmpty());
    }
    EXPECT_EQ(snapshot(), before);
    // The seventh file was the last one: without the fault the change writes exactly seven.
    const CodeChangeResult ok = change("ABC", "ABCX");
    ASSERT_EQ(ok.changedFiles.size(), 7);
    EXPECT_EQ(QFileInfo(ok.changedFiles.last()).fileName(), "07Jan04.mv");
}

TEST_F(CodeChange, AFailureWhileFilesArePutInPlacePutsBackThoseAlreadyReplaced)
{
    portfolios();
    const auto before = snapshot();
    FailNth fail("rename", 4);  // the code list, after the three files of portfolio 1
    EXPECT_TRUE(change("ABC", "ABCX").error);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(CodeChange, ARegisterOfPartialLengthIsRefusedNamingItAndNothingIsWritten)
{
    portfolios();
    QFile reg(path("PFHEAD.JUV"));
    ASSERT_TRUE(reg.open(QIODevice::Append));
    reg.write("xyz");
    reg.close();
    const auto before = snapshot();
    const CodeChangeResult r = change("ABC", "ABCX");
    EXPECT_EQ(r.error.number, FileErr::BadFileFormat);
    EXPECT_TRUE(r.error.description.contains("PFHEAD.JUV"));
    EXPECT_EQ(snapshot(), before);
}

// A folder in a dividends file's place was passed over as a portfolio without dividends, and the
// change said done with that file's codes left under the old one. It is named, nothing changes.
TEST_F(CodeChange, AFolderInAFilesPlaceIsNamedNotPassedOver)
{
    portfolios();
    for (const char* name : {"DORI3.DIV", "ASXCodes.lst"}) {
        SCOPED_TRACE(name);
        QFile::remove(path(name));
        ASSERT_TRUE(QDir(app.settings.DataPath).mkdir(name));
        const auto before = snapshot();
        const CodeChangeResult r = change("ABC", "ABCX");
        EXPECT_EQ(r.error.number, FileErr::NotAFile);
        EXPECT_EQ(QFileInfo(r.error.path).fileName(), name);
        EXPECT_EQ(snapshot(), before);
        QDir(app.settings.DataPath).rmdir(name);
    }
}

TEST_F(CodeChange, MakeChangesSortsTheSelectedPortfolioAndListsTheFilesChanged)
{
    portfolios();
    selectIncomeWithUnsortedDeposits();
    shell.menusEnabled = false;

    ASSERT_TRUE(MakeChanges(app, "ABC", "ABCX"));
    const PromptRecord* done = prompter.lastMessage();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->title, "Code Changed");
    EXPECT_TRUE(done->text.startsWith("FILES CHECKED AND CHANGES MADE\n\nFiles changed:\nDORI1.EQY\n"));
    EXPECT_TRUE(done->text.contains("05Jan04.mv"));
    EXPECT_EQ(codes<DepRecord>("DORI3.DEP"), QStringList({"AA    ", "ZZ    "}));
    EXPECT_TRUE(shell.menusEnabled);
}

// Portfolio 1's dividends kept as a link into the backup's copy: the change replaced the link by
// name and said only which files it changed. Its closing message tells the link too, and the
// backup's copy stays as it was.
TEST_F(CodeChange, ALinkReplacedByNameIsToldInTheClosingMessage)
{
    portfolios();
    selectIncomeWithUnsortedDeposits();
    TestFolder backup;
    const ProgramFoldersSet folders({app.settings.DataPath, backup.path()});
    const QByteArray kept = linkIntoCopy(dir, backup, "DORI1.DIV");
    ASSERT_TRUE(MakeChanges(app, "ABC", "ABCX"));
    EXPECT_EQ(backup.read("DORI1.DIV"), kept);
    EXPECT_FALSE(QFileInfo(path("DORI1.DIV")).isSymLink());
    EXPECT_EQ(codes<DivRecord>("DORI1.DIV"), QStringList({"AB    ", "ABCX  "}));
    const PromptRecord* done = prompter.lastMessage();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->title, "Code Changed");
    EXPECT_TRUE(done->text.startsWith("FILES CHECKED AND CHANGES MADE\n\nFiles changed:\n")) << done->text.toStdString();
    EXPECT_TRUE(done->text.contains("\n\nA link stood in the place of a file written: ")) << done->text.toStdString();
    EXPECT_TRUE(done->text.contains(". It named a file the program keeps under another name, which is left as it was; the "
                                    "file written took the link's place."))
        << done->text.toStdString();
    // The link and what it named whole, in the text or (a long folder's path shortened there) in the detail.
    const QString link = path("DORI1.DIV") + " (a link to " + backup.file("DORI1.DIV") + ")";
    EXPECT_TRUE(done->text.contains(link) || done->detail.contains(link)) << done->text.toStdString();
}

// A sort of the selected portfolio that failed after the change told its error, and then
// "FILES CHECKED AND CHANGES MADE" followed all the same. Every file step of those sorts fails
// in turn: the change stands, the sort's failure is told, and the closing message says which
// file is not sorted instead of done.
TEST_F(CodeChange, ASortThatFailedAfterTheChangeIsToldInsteadOfDone)
{
    const auto setUp = [this] {
        portfolios();
        selectIncomeWithUnsortedDeposits();
    };
    setUp();
    const QStringList steps = IoSteps::recorded([&] { ASSERT_TRUE(MakeChanges(app, "ABC", "ABCX")); });
    ASSERT_TRUE(prompter.lastMessage()->text.startsWith(CodeChangeDone));
    // The sorts' steps follow the change's last one.
    const qsizetype firstSortStep = steps.lastIndexOf("remove journal") + 2;
    ASSERT_GT(firstSortStep, 1);
    ASSERT_LT(firstSortStep, steps.size());
    for (qsizetype n = firstSortStep; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        setUp();
        const auto before = snapshot();
        prompter.clear();
        {
            IoSteps fail(int(n), EIO);
            EXPECT_TRUE(MakeChanges(app, "ABC", "ABCX"));  // the change is made
        }
        EXPECT_EQ(codes<EqyRecord>("DORI1.EQY"), QStringList({"AB    ", "ABCD  ", "ABCX  ", "ABCX  "}));
        const QList<PromptRecord>& told = prompter.shown;
        ASSERT_EQ(told.size(), 2);
        EXPECT_EQ(told[0].title, "Error");
        const QString closing = told[1].text;
        EXPECT_EQ(told[1].title, "Code Changed");
        EXPECT_EQ(told[1].icon, MsgIcon::Exclamation);
        EXPECT_FALSE(closing.contains(CodeChangeDone)) << closing.toStdString();
        const QString file = closing.contains("DORI3.DEP") ? "DORI3.DEP" : "DORI3.EQY";
        EXPECT_TRUE(closing.startsWith(CodeChangeNotSorted({file}) + "\n\nFiles changed:\nDORI1.EQY\n"))
            << closing.toStdString();
        // The failed sort left its file as it was, unless only its folder's flush failed.
        if (steps[n - 1] != "sync folder")
            EXPECT_EQ(snapshot()[file], before[file]);
    }
}

// A change of a code that no file held, whose sort of the selected portfolio then failed,
// closed with "The code has been changed, but ..." above "No file held the code": nothing was
// changed. It says the files were checked, the sort not done, and no change.
TEST_F(CodeChange, ASortThatFailedAfterACodeNoFileHeldClaimsNoChange)
{
    const auto setUp = [this] {
        portfolios();
        selectIncomeWithUnsortedDeposits();
    };
    setUp();
    const QStringList steps = IoSteps::recorded([&] { ASSERT_TRUE(MakeChanges(app, "QQQ", "QQQX")); });
    ASSERT_EQ(prompter.lastMessage()->text, CodeChangeDone + "\n\nNo file held the code QQQ");
    ASSERT_FALSE(steps.isEmpty());  // the sorts' steps
    for (qsizetype n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        setUp();
        prompter.clear();
        {
            IoSteps fail(int(n), EIO);
            EXPECT_TRUE(MakeChanges(app, "QQQ", "QQQX"));
        }
        const QList<PromptRecord>& told = prompter.shown;
        ASSERT_EQ(told.size(), 2);
        EXPECT_EQ(told[0].title, "Error");
        const QString closing = told[1].text;
        EXPECT_EQ(told[1].icon, MsgIcon::Exclamation);
        EXPECT_FALSE(closing.contains("has been changed")) << closing.toStdString();
        const QString file = closing.contains("DORI3.DEP") ? "DORI3.DEP" : "DORI3.EQY";
        EXPECT_EQ(closing, CodeChangeNotSorted({file}, false) + "\n\nNo file held the code QQQ");
    }
}

TEST_F(CodeChange, MakeChangesNamesTheFileThatStoppedIt)
{
    portfolios();
    const auto before = snapshot();
    FailNth fail("open", 1);
    EXPECT_FALSE(MakeChanges(app, "ABC", "ABCX"));
    const PromptRecord* msg = prompter.lastMessage();
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->title, "Error");
    EXPECT_TRUE(msg->text.contains("DORI1.EQY")) << msg->text.toStdString();
    EXPECT_TRUE(msg->text.endsWith("No file has been changed."));
    EXPECT_EQ(snapshot(), before);
}

// Every step of the file layer failing in turn (staging, keeping, the journal, each rename, the
// folder flushes): every file, in the data folder and the price-list folder, stays as it was.
TEST_F(CodeChange, AFailureAtAnyFileStepLeavesEveryFileAsItWas)
{
    portfolios();
    QStringList steps;
    {
        IoSteps record;
        ASSERT_FALSE(change("ABC", "ABCX").error);
        steps = IoSteps::steps;
    }
    ASSERT_EQ(steps.count("rename"), 6);  // the five files and the record of the changes made
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        portfolios();
        const auto before = snapshot();
        IoSteps fail(n, EIO);
        const CodeChangeResult r = change("ABC", "ABCX");
        if (IoSteps::changeStands(steps[n - 1])) {
            EXPECT_FALSE(r.error);
            EXPECT_EQ(files::recoverCommit(app.settings.DataPath, {valuesPath}).outcome,
                      files::CommitRecovery::Outcome::AlreadyComplete);
            continue;
        }
        EXPECT_TRUE(r.error);
        EXPECT_TRUE(r.changedFiles.isEmpty());
        EXPECT_EQ(snapshot(), before);
    }
}

namespace {

// A file of the data folder kept as the user's link into a synced folder, which goes away (is
// unmounted) and comes back.
struct SyncedFile {
    TestFolder sync;
    QString folder, link;
    explicit SyncedFile(const QString& dataFile) : folder(sync.path() + "/vemo"), link(dataFile)
    {
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString target = folder + "/" + QFileInfo(dataFile).fileName();
        EXPECT_TRUE(QFile::rename(dataFile, target));
        EXPECT_TRUE(QFile::link(target, dataFile));
    }
    void unplug() const { EXPECT_TRUE(QDir().rename(folder, folder + "-away")); }
    void plugIn() const { EXPECT_TRUE(QDir().rename(folder + "-away", folder)); }
    // What the synced folder holds: the user's file alone, whatever the program did there.
    QStringList held() const { return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }
};

class CodeChangeLeftOut : public CodeChange {
protected:
    // The portfolios of CodeChange, portfolio 1 holding a parcel of ABCX of the same date as its
    // parcel of ABC (the change numbers them apart), every earlier file and record gone.
    void lay()
    {
        for (const QString& folder : {dir.path(), valuesPath})
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
                EXPECT_TRUE(QFile::remove(folder + "/" + name)) << name.toStdString();
        portfolios();
        writeRecords<EqyRecord>(path("DORI1.EQY"), {parcel("ABC", "20040105", 1, 100), sale("abc", "20040301", "20040105", 1, 40),
                                                    parcel("AB", "20040105", 1, 10), parcel("ABCD", "20040105", 1, 20),
                                                    parcel("ABCX", "20040105", 1, 7)});
    }
    QByteArray record() const { return fileAt(path(PendingCodeChangesFile)); }
    // The files whose content differs, or that one of the two lacks.
    static QStringList differ(const QMap<QString, QByteArray>& a, const QMap<QString, QByteArray>& b)
    {
        QStringList out;
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || b.value(it.key()) != it.value())
                out << it.key();
        for (auto it = b.begin(); it != b.end(); ++it)
            if (!a.contains(it.key()))
                out << it.key();
        return out;
    }
};

using Changes = std::vector<std::pair<const char*, const char*>>;

} // namespace

// A portfolio file behind the user's link into a synced folder that is away held the old code
// for good: the change went on without its portfolio, and the code list and the price lists no
// longer knew the code, so its holdings showed no name and no price. Every other file now takes
// the change (the portfolio's other files too), the file away is kept in the record of changes
// still to be made, and once it is back, made there as the changes made at once would have made
// it: every file, byte for byte, as a change with the file there.
TEST_F(CodeChangeLeftOut, AFileAwayIsChangedOnceBackAsTheChangesMadeAtOnceWouldHave)
{
    struct Case {
        const char* away;
        Changes changes;  // made while the file is away
        bool again;       // once back, finished by the last change made again (else by a start)
    } cases[] = {
        {"DORI1.DIV", {{"ABC", "ABCX"}}, false},
        {"DORI1.EQY", {{"ABC", "ABCX"}}, false},
        {"DORI1.OPT", {{"ABC", "ABCX"}}, true},
        // A second change while the file is still away: both are made, in order.
        {"DORI1.EQY", {{"ABC", "ABCX"}, {"ABCX", "ABCY"}}, false},
        {"DORI1.EQY", {{"ABC", "ABCX"}, {"ABCX", "ABCY"}}, true},
        {"dori1.div", {{"ABC", "ABCX"}, {"AB", "ABZ"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 away, %2 change(s)").arg(c.away).arg(c.changes.size()).toStdString());
        // The control: the same changes made with every file there.
        lay();
        for (const auto& [from, to] : c.changes)
            ASSERT_FALSE(change(from, to).error);
        const auto atOnce = snapshot();

        lay();
        const QString away = QString::fromLatin1(c.away).toUpper();
        const QByteArray users = fileAt(path(away));
        SyncedFile sync(path(away));
        sync.unplug();
        QByteArray still;
        for (const auto& [from, to] : c.changes) {
            const CodeChangeResult r = change(from, to);
            ASSERT_FALSE(r.error) << r.error.description.toStdString();
            ASSERT_EQ(r.leftOut.size(), 1u);
            EXPECT_EQ(r.leftOut[0].number, 1);
            ASSERT_EQ(r.leftOut[0].files.size(), 1u);
            EXPECT_EQ(r.leftOut[0].files[0].link, path(away));
            EXPECT_FALSE(names(r.changedFiles).contains(away));
            still += away.toLatin1() + "," + from + "," + to + "\r\n";
        }
        sync.plugIn();
        const auto meanwhile = snapshot();
        for (auto it = atOnce.begin(); it != atOnce.end(); ++it)
            EXPECT_EQ(meanwhile.value(it.key()), it.key() == away ? users : it.value()) << it.key().toStdString();
        EXPECT_EQ(record(), still);
        EXPECT_EQ(sync.held(), QStringList{away});

        if (c.again) {
            const auto& [from, to] = c.changes.back();
            const CodeChangeResult r = change(from, to);
            ASSERT_FALSE(r.error);
            EXPECT_TRUE(r.leftOut.empty());
        } else {
            const PendingCodeChangesMade r = MakePendingCodeChanges(app.settings.DataPath);
            ASSERT_FALSE(r.error) << r.error.description.toStdString();
            EXPECT_EQ(r.made.size(), c.changes.size());
            EXPECT_TRUE(r.stillAway.empty());
        }
        EXPECT_EQ(differ(snapshot(), atOnce), QStringList());
        EXPECT_TRUE(QFileInfo(path(away)).isSymLink());  // the user's link kept, the file it names changed
        EXPECT_EQ(sync.held(), QStringList{away});
        // Nothing is left to make.
        EXPECT_TRUE(MakePendingCodeChanges(app.settings.DataPath).made.empty());
    }
}

// The change says which file it could not change and that the program will; a start while the
// folder is away says it again, and so does the selection of its portfolio, once in a run; the
// first look that finds the file back makes the change and says so, once.
TEST_F(CodeChangeLeftOut, WhatIsStillToBeMadeIsToldUntilItIsMadeAndThenOnce)
{
    lay();
    selectState(3, "Income");
    SyncedFile sync(path("DORI1.DIV"));
    sync.unplug();
    const QString cannot = path("DORI1.DIV") + " cannot be read now, behind a link into " + sync.folder
                           + ", a folder that cannot be reached.\nThe program changes it once the folder is back, at the "
                             "first start, selection or command that finds it there.";
    ASSERT_TRUE(MakeChanges(app, "ABC", "ABCX"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "The code has been changed, but not yet in every file.\n" + cannot
                                          + "\n\nFiles changed:\nDORI1.EQY\nDORI1.OPT\nASXCodes.lst\n05Jan04.mv");
    EXPECT_EQ(prompter.shown[0].title, "Code Changed");

    const char* still = "The change of the code ABC to ABCX is still to be made: %1";
    struct Step {
        bool newRun;
        bool back;
        bool remind;
        int portfolio;
        const char* told;  // "" for nothing; %1 what cannot be read
    } steps[] = {
        {false, false, false, 0, ""},     // a command of the menus
        {false, false, true, 3, ""},      // the selection of another portfolio
        {false, false, true, 1, ""},      // the selection of its own: told by the change
        {true, false, true, 1, still},    // the selection in another run
        {false, false, true, 1, ""},      // and again
        {true, false, true, 0, still},    // a start
        {false, false, true, 0, still},   // a start, again
        {false, false, true, 1, ""},      // the selection after it
        {false, true, false, 0, "The change of the code ABC to ABCX has now been made in DORI1.DIV too: the file can be read again."},
        {true, true, true, 0, ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.told);
        prompter.clear();
        if (s.newRun)
            app.codeChangesTold.clear();
        if (s.back && !QFileInfo::exists(sync.folder))
            sync.plugIn();
        MakePendingCodeChanges(app, s.remind, s.portfolio);
        const QString told = QString::fromLatin1(s.told).replace("%1", cannot);
        if (told.isEmpty()) {
            EXPECT_TRUE(prompter.shown.empty()) << prompter.shown[0].text.toStdString();
            continue;
        }
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, told);
        EXPECT_EQ(prompter.shown[0].title, "Code Changed");
    }
    EXPECT_EQ(codes<DivRecord>("DORI1.DIV"), (QStringList{"AB    ", "ABCX  "}));
    EXPECT_FALSE(has(PendingCodeChangesFile));
}

// A file of a portfolio whose name was taken off the list still owing an earlier change, behind
// a link that cannot be reached: the next change does not look at it, so it never says all is
// done; the file is named, and the record keeps its earlier change.
TEST_F(CodeChangeLeftOut, AFileOfAnUnnamedPortfolioStillOwingAChangeKeepsTheNextFromSayingDone)
{
    lay();
    SyncedFile sync(path("DORI2.EQY"));
    sync.unplug();
    dir.write(PendingCodeChangesFile, "DORI2.EQY,AB,ABZ\r\n");
    prompter.clear();
    ASSERT_TRUE(MakeChanges(app, "ABC", "ABCX"));
    const QString told = WholeMessages(prompter).join('\n');
    EXPECT_TRUE(told.startsWith("The code has been changed, but not yet in every file.")) << told.toStdString();
    EXPECT_FALSE(told.contains(CodeChangeDone)) << told.toStdString();
    EXPECT_TRUE(told.contains(path("DORI2.EQY") + " still owes an earlier code change, kept for it: its portfolio has no name "
                                                  "in the portfolio list now, so this change did not look at it."))
        << told.toStdString();
    EXPECT_EQ(record(), "DORI2.EQY,AB,ABZ\r\n");
    sync.plugIn();
    EXPECT_EQ(codes<EqyRecord>("DORI2.EQY"), QStringList{"ABC   "});
}

// A failure at any step of the file layer, or a stop of the program there, in the change that
// leaves a file out or in the one that makes it later: every file stays as it was or the change
// stands whole (a stop completed or undone by the next start), and the change made later ends
// with every file as one change made at once.
TEST_F(CodeChangeLeftOut, AFailureOrAStopAtAnyStepOfEitherHalfLeavesEveryFileWholeOneWayOrTheOther)
{
    lay();
    ASSERT_FALSE(change("ABC", "ABCX").error);
    const auto atOnce = snapshot();
    std::unique_ptr<SyncedFile> sync;
    // Before: the folder away, nothing changed.
    auto before = [&] {
        sync.reset();
        lay();
        sync = std::make_unique<SyncedFile>(path("DORI1.DIV"));
        sync->unplug();
    };
    auto leaveOut = [&] { (void)change("ABC", "ABCX"); };
    auto finish = [&] { (void)MakePendingCodeChanges(app.settings.DataPath); };
    // Between: the change made with the file away, the folder back.
    auto between = [&] {
        before();
        leaveOut();
        sync->plugIn();
    };
    auto seen = [&] {
        const bool away = !QFileInfo::exists(sync->folder);
        if (away)
            sync->plugIn();
        const auto s = snapshot();
        EXPECT_EQ(sync->held(), QStringList{"DORI1.DIV"});
        if (away)
            sync->unplug();
        return s;
    };
    before();
    const auto untouched = seen();
    between();
    const auto leftOut = seen();
    ASSERT_NE(leftOut, untouched);
    ASSERT_NE(leftOut, atOnce);

    struct Half {
        const char* name;
        std::function<void()> lay, run;
        QMap<QString, QByteArray> old, made;
    } halves[] = {{"the change", before, leaveOut, untouched, leftOut}, {"the change made later", between, finish, leftOut, atOnce}};
    for (const Half& h : halves) {
        h.lay();
        const QStringList steps = IoSteps::recorded(h.run);
        ASSERT_TRUE(steps.contains("rename")) << h.name;
        for (int n = 1; n <= steps.size(); ++n) {
            SCOPED_TRACE(QStringLiteral("%1, step %2: %3").arg(h.name).arg(n).arg(steps[n - 1]).toStdString());
            h.lay();
            {
                IoSteps fail(n, EIO);
                h.run();
            }
            // A failure of the last step leaves the change standing, its journal for the next start.
            if (IoSteps::changeStands(steps[n - 1]))
                EXPECT_EQ(files::recoverCommit(app.settings.DataPath, {valuesPath}).outcome,
                          files::CommitRecovery::Outcome::AlreadyComplete);
            EXPECT_EQ(differ(seen(), IoSteps::changeStands(steps[n - 1]) ? h.made : h.old), QStringList());
            h.lay();
            ASSERT_TRUE(diesAt("", n, h.run));
            EXPECT_NE(files::recoverCommit(app.settings.DataPath, {valuesPath}).outcome, files::CommitRecovery::Outcome::Failed);
            const auto after = seen();
            EXPECT_TRUE(after == h.old || after == h.made) << differ(after, h.old).join(' ').toStdString();
        }
        // Made later, once the folder is back, from either: every file as one change made at once.
        if (QFileInfo::exists(sync->folder + "-away"))
            sync->plugIn();
        (void)change("ABC", "ABCX");
        EXPECT_EQ(differ(seen(), atOnce), QStringList());
    }
}

// A portfolio deleted while a code change is still to be made in its file away: the change goes
// with the files, and is never made in a file of a portfolio named in that number later.
TEST_F(CodeChangeLeftOut, TheDeletionOfAPortfolioTakesItsChangesStillToBeMade)
{
    lay();
    writeRecords<EqyRecord>(path("DORI3.EQY"), {parcel("ABC", "20040105", 1, 5)});
    SyncedFile one(path("DORI1.DIV"));
    SyncedFile three(path("DORI3.EQY"));
    one.unplug();
    three.unplug();
    ASSERT_FALSE(change("ABC", "ABCX").error);
    EXPECT_EQ(record(), "DORI1.DIV,ABC,ABCX\r\nDORI3.EQY,ABC,ABCX\r\n");
    PortfolioList list(app);
    list.load();
    list.nameEdited(1, QString());  // Yes to deleting its files
    EXPECT_FALSE(QFileInfo(path("DORI1.DIV")).isSymLink());
    EXPECT_EQ(record(), "DORI3.EQY,ABC,ABCX\r\n");
    // A new portfolio 1 holding ABC (a company given the old code since) keeps it.
    writeRecords<DivRecord>(path("DORI1.DIV"), {div("ABC")});
    one.plugIn();
    three.plugIn();
    const PendingCodeChangesMade made = MakePendingCodeChanges(app.settings.DataPath);
    ASSERT_EQ(made.made.size(), 1u);
    EXPECT_EQ(made.made[0].file, "DORI3.EQY");
    EXPECT_EQ(codes<DivRecord>("DORI1.DIV"), QStringList{"ABC   "});
    EXPECT_EQ(codes<EqyRecord>("DORI3.EQY"), QStringList{"ABCX  "});
    EXPECT_FALSE(has(PendingCodeChangesFile));
}

// The folder back, a command over every portfolio (the code list's upkeep, the prices of the codes
// held, the search, the combine) read the file with the old code: the upkeep put it back in the
// code list, the update priced a code the lists no longer know, the search did not find the holding
// under the new code and the combine copied it under the old one for good. Each makes the change
// still to be made first.
TEST_F(CodeChangeLeftOut, ACommandOverEveryPortfolioMakesTheChangeStillToBeMadeFirst)
{
    struct Case {
        const char* command;
        std::function<void()> run;
    } cases[] = {
        {"the codes held",
         [this] {
             const CodeListResult held = BuildPortfolioCodeList(app, -1, -1, 0);
             QStringList codes;
             for (const CodeHeld& h : held.codes)
                 codes << h.code;
             EXPECT_TRUE(codes.contains("ABCX"));
             EXPECT_FALSE(codes.contains("ABC"));
         }},
        {"the search",
         [this] {
             Sheet sheet;
             SetUpSearchSheet(sheet, 1000);
             const SearchResult found = RunSearch(app, "ABCX", sheet);
             ASSERT_EQ(found.rows.size(), 1u);
             EXPECT_EQ(found.rows[0].portfolio, 1);
             EXPECT_EQ(found.rows[0].holding, Money::fromInt(107));  // its own 7 and the 100 changed to it
         }},
        {"the combine",
         [this] {
             writeRegister({{1, "Growth"}, {3, "Income"}, {5, "Both"}});
             ASSERT_TRUE(CombineAsSelected(app, {1, 3}, 5));
             const QStringList combined = codes<EqyRecord>("DORI5.EQY");
             EXPECT_FALSE(combined.contains("ABC   "));
             EXPECT_EQ(combined.count("ABCX  "), 3);  // the parcel, its sale and the parcel of ABCX
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        lay();
        SyncedFile sync(path("DORI1.EQY"));
        sync.unplug();
        ASSERT_FALSE(change("ABC", "ABCX").error);
        sync.plugIn();
        prompter.clear();
        c.run();
        EXPECT_FALSE(has(PendingCodeChangesFile));
        EXPECT_EQ(prompter.shown.value(0).text,
                  "The change of the code ABC to ABCX has now been made in DORI1.EQY too: the file can be read again.");
    }
}

// The record of the changes still to be made was written in another code page than the files (a
// change to "ABC€" was replayed as "ABC?"), a record cut inside a line made a change nobody made
// ("ABCX" cut to "AB"), and a damaged record refused every later code change and deletion with no
// way named. It is now written in the files' code page; a line cut short or of another form is no
// change: the record is kept as it was beside it, its whole lines go on, and what could not be
// read is told with how to make it again. A record that cannot be read keeps every file that may
// owe a change from being read, naming it.
TEST_F(CodeChangeLeftOut, TheRecordReadsBackAsWrittenAndADamagedOneIsKeptToldAndBlocksNothing)
{
    const QString euro = QString::fromUtf8("ABC\xe2\x82\xac");
    auto toEuro = [&] { return ChangeSecurityCode(app.settings.DataPath, valuesPath, "ABC", euro).error; };
    lay();
    ASSERT_FALSE(toEuro());
    const auto atOnce = snapshot();
    lay();
    {
        SyncedFile sync(path("DORI1.DIV"));
        sync.unplug();
        ASSERT_FALSE(toEuro());
        EXPECT_EQ(record(), QByteArray("DORI1.DIV,ABC,ABC\x80\r\n"));
        sync.plugIn();
        ASSERT_EQ(MakePendingCodeChanges(app.settings.DataPath).made.size(), 1u);
        EXPECT_EQ(differ(snapshot(), atOnce), QStringList());
    }

    const QString kept = "vemo-code-changes-damaged-*.txt";
    struct Case {
        const char* record;
        const char* unread;  // the line told as no change
        const char* divCodes;
    } cases[] = {
        {"DORI1.EQY,AB,ABZ\r\nDORI1.DIV,ABC,AB", "DORI1.DIV,ABC,AB", "ABC   |AB    "},       // cut inside its last line
        {"DORI1.EQY,AB,ABZ\r\n\x01garbage\r\nDORI1.DIV,ABC,ABCX\r\n", "\x01garbage", "AB    |ABCX  "},  // a line of another form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unread);
        lay();
        dir.write(PendingCodeChangesFile, c.record);
        prompter.clear();
        MakePendingCodeChanges(app, false);  // a command of the menus
        const QStringList aside = QDir(dir.path()).entryList({kept});
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(dir.read(aside[0]), QByteArray(c.record));
        EXPECT_FALSE(has(PendingCodeChangesFile));
        EXPECT_EQ(codes<DivRecord>("DORI1.DIV").join('|'), c.divCodes);
        EXPECT_TRUE(codes<EqyRecord>("DORI1.EQY").contains("ABZ   "));
        ASSERT_EQ(prompter.shown.size(), 1u);
        const QString told = prompter.shown[0].text;
        EXPECT_TRUE(told.contains("The record of the code changes still to be made, " + path(PendingCodeChangesFile)
                                  + ", was damaged (line 2): it is kept as it was in " + dir.file(aside[0])))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QString::fromLatin1(c.unread) + "\nWhere one of them names the change of a code, make that "
                                                                "change again with ASX Code Changed (Tools menu)"))
            << told.toStdString();
        // Nothing stands in the way of a later change, nor of a deletion.
        EXPECT_FALSE(change("ABC", "ABCX").error);
        EXPECT_EQ(codes<DivRecord>("DORI1.DIV").join('|'), "AB    |ABCX  ");
        PortfolioList list(app);
        list.load();
        list.nameEdited(3, QString());  // Yes to deleting its files
        EXPECT_FALSE(has("DORI3.EQY"));
        for (const QString& name : aside)
            EXPECT_TRUE(QFile::remove(dir.file(name)));
    }

    // Set right as one change: stopped or failing at any step, all as it was or all done.
    auto damaged = [&] {
        lay();
        dir.write(PendingCodeChangesFile, "DORI1.EQY,AB,ABZ\r\nDORI1.DIV,ABC,AB");
    };
    // The folder, the damaged record's copy under one name whatever its date.
    auto state = [&] {
        EXPECT_NE(files::recoverCommit(app.settings.DataPath, {valuesPath}).outcome, files::CommitRecovery::Outcome::Failed);
        QMap<QString, QByteArray> out;
        const auto all = snapshot();
        for (auto it = all.begin(); it != all.end(); ++it)
            out[it.key().startsWith("vemo-code-changes-damaged-") ? QStringLiteral("(kept)") : it.key()] = it.value();
        return out;
    };
    auto setRight = [&] { (void)MakePendingCodeChanges(app.settings.DataPath); };
    damaged();
    const auto asItWas = state();
    setRight();
    const auto setRightWhole = state();
    ASSERT_TRUE(setRightWhole.contains("(kept)"));
    damaged();
    const QStringList steps = IoSteps::recorded(setRight);
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        damaged();
        {
            IoSteps fail(n, EIO);
            setRight();
        }
        EXPECT_EQ(state(), IoSteps::changeStands(steps[n - 1]) ? setRightWhole : asItWas);
        damaged();
        ASSERT_TRUE(diesAt("", n, setRight));
        const auto after = state();
        EXPECT_TRUE(after == asItWas || after == setRightWhole);
    }

    // A damaged record met by a deletion, or by a code change, before any command: set right
    // first, and told.
    for (const bool deletion : {true, false}) {
        lay();
        dir.write(PendingCodeChangesFile, "DORI1.DIV,ABC,AB");
        prompter.clear();
        if (deletion) {
            PortfolioList list(app);
            list.load();
            list.nameEdited(3, QString());
            EXPECT_FALSE(has("DORI3.EQY"));
        } else {
            EXPECT_TRUE(MakeChanges(app, "ABC", "ABCX"));
        }
        EXPECT_TRUE(WholeMessages(prompter).join('\n').contains("was damaged (line 1)"));
        EXPECT_EQ(QDir(dir.path()).entryList({kept}).size(), 1);
        for (const QString& name : QDir(dir.path()).entryList({kept}))
            EXPECT_TRUE(QFile::remove(dir.file(name)));
    }

    // A record that cannot be read: no file it may speak of is read, nor any change made over it;
    // the start names it.
    lay();
    dir.write(PendingCodeChangesFile, "DORI1.DIV,ABC,ABCX\r\n");
    const auto before = snapshot();
    {
        ReadFaults faults{{".vemo-code-changes", EIO}};
        std::vector<DivRecord> recs;
        const FileError e = RecordFile<DivRecord>(path("DORI1.DIV")).readAll(recs);
        EXPECT_TRUE(e.description.startsWith(path("DORI1.DIV") + " is not read: whether a code change is still to be made "
                                                                  "in it cannot be told"))
            << e.description.toStdString();
        EXPECT_EQ(change("ABC", "ABCX").error.path, path(PendingCodeChangesFile));
        prompter.clear();
        MakePendingCodeChanges(app, true);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_TRUE(prompter.shown[0].text.contains(path(PendingCodeChangesFile))) << prompter.shown[0].text.toStdString();
    }
    EXPECT_EQ(snapshot(), before);
}

// The folder back, a path that is no command of the menus read a file on the old code: Duplicate's
// own button (its window opened before the folder came back) made the copy under the old code
// for good, the backup window copied it so, and anything else that reads it would have. The read
// itself now makes the change first, whatever starts it, and says so once.
TEST_F(CodeChangeLeftOut, EveryReadOfAFileStillOwingAChangeFindsItMadeFirst)
{
    lay();
    ASSERT_FALSE(change("ABC", "ABCX").error);
    const QByteArray madeAtOnce = fileAt(path("DORI1.DIV"));
    const QString data = app.settings.DataPath;
    auto codesAt = [](const QString& file) {
        QStringList out;
        for (const DivRecord& r : readRecords<DivRecord>(file))
            out << r.Code.toString();
        return out;
    };
    struct Case {
        const char* path;
        std::function<QStringList(const QString& elsewhere)> run;  // the codes the path hands on
    } cases[] = {
        {"Duplicate's own button",
         [&](const QString&) {
             selectState(1, "Growth");
             EXPECT_TRUE(DuplicatePortfolio(app, " 5"));
             EXPECT_EQ(prompter.shown.last().text, "Portfolio Duplicated");
             return codes<DivRecord>("DORI5.DIV");
         }},
        {"a read, as a report's",
         [&](const QString&) {
             std::vector<DivRecord> recs;
             EXPECT_FALSE(RecordFile<DivRecord>(path("DORI1.DIV")).readAll(recs));
             QStringList out;
             for (const DivRecord& r : recs)
                 out << r.Code.toString();
             return out;
         }},
        {"a copy",
         [&](const QString& elsewhere) {
             EXPECT_FALSE(files::copy(path("DORI1.DIV"), elsewhere + "copy.div", files::AtLink::Replace));
             return codesAt(elsewhere + "copy.div");
         }},
        {"Backup Selected File",
         [&](const QString& elsewhere) {
             EXPECT_TRUE(CopySelectedFile(app, data, elsewhere, "DORI1.DIV"));
             return codesAt(elsewhere + "DORI1.DIV");
         }},
        {"Backup all files",
         [&](const QString& elsewhere) {
             const CopyAllResult r = CopyBackupFiles(app, data, elsewhere, ListCopyFiles(data));
             EXPECT_TRUE(r.asked);
             EXPECT_EQ(r.refused, QStringList());
             EXPECT_FALSE(QFileInfo::exists(elsewhere + PendingCodeChangesFile));  // nothing owed to go with it
             return codesAt(elsewhere + "DORI1.DIV");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        lay();
        SyncedFile sync(path("DORI1.DIV"));
        sync.unplug();
        ASSERT_FALSE(change("ABC", "ABCX").error);
        sync.plugIn();
        prompter.clear();
        TestFolder elsewhere;
        EXPECT_EQ(c.run(elsewhere.path() + "/"), (QStringList{"AB    ", "ABCX  "}));
        EXPECT_EQ(fileAt(path("DORI1.DIV")), madeAtOnce);
        EXPECT_FALSE(has(PendingCodeChangesFile));
        // Said once, before anything the path tells of what it did.
        const QStringList told = WholeMessages(prompter);
        const QStringList made = told.filter("has now been made");
        ASSERT_EQ(made.size(), 1) << told.join("\n---\n").toStdString();
        EXPECT_EQ(made[0], "The change of the code ABC to ABCX has now been made in DORI1.DIV too: the file can be read again.");
        EXPECT_EQ(sync.held(), QStringList{"DORI1.DIV"});
    }
}

// The user took the dangling link away (to stop the start's question): the next command took the
// change out of the record, and the file, back with its link, stayed on the old code for good.
// One file that could not be read stopped the change in every other, and commands went on reading
// those on the old code, told only at the next start. A file not there keeps what it owes now
// (only its portfolio's deletion takes it), said at the start with how it is finished; one that
// cannot be read keeps its own, is told at the next command and read by nothing till it is made,
// and every other file is changed.
TEST_F(CodeChangeLeftOut, AChangeOwedToAFileNotThereOrUnreadIsKeptAndEveryOtherFileChanged)
{
    lay();
    ASSERT_FALSE(change("ABC", "ABCX").error);
    const auto once = snapshot();
    ASSERT_FALSE(change("AB", "ABZ").error);
    const auto twice = snapshot();

    lay();
    {
        SyncedFile div(path("DORI1.DIV"));
        div.unplug();
        ASSERT_FALSE(change("ABC", "ABCX").error);
        ASSERT_TRUE(QFile::remove(path("DORI1.DIV")));  // the dangling link taken away
        prompter.clear();
        MakePendingCodeChanges(app, false);
        EXPECT_TRUE(prompter.shown.empty());
        EXPECT_EQ(record(), "DORI1.DIV,ABC,ABCX\r\n");
        prompter.answers.push_back(MsgAnswer::No);  // not gone for good
        MakePendingCodeChanges(app, true);  // a start
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text,
                  "The change of the code ABC to ABCX is still to be made in " + path("DORI1.DIV")
                      + ", which is not there now (neither the file nor a link to it).\nThe program makes it once the file "
                        "is back (the link to it put back, or the file brought back with Restore Data From Backup), at the "
                        "first start, selection or command that finds it; nothing makes a new file in its place till "
                        "then.\n\nIs it gone for good? Yes takes the change out of the record of the changes still to be "
                        "made, and a new file may then be made in its place; No, the default, keeps it for the file once it "
                        "is back.");
        EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::YesNoDefaultNo);
        // A later change while it is not there is owed to it too.
        const CodeChangeResult r = change("AB", "ABZ");
        ASSERT_FALSE(r.error);
        EXPECT_EQ(r.missing, QStringList{path("DORI1.DIV")});
        EXPECT_EQ(record(), "DORI1.DIV,ABC,ABCX\r\nDORI1.DIV,AB,ABZ\r\n");
        ASSERT_TRUE(QFile::link(div.folder + "/DORI1.DIV", path("DORI1.DIV")));
        div.plugIn();
        prompter.clear();
        MakePendingCodeChanges(app, false);
        EXPECT_EQ(prompter.shown.value(0).text, "The code changes still to be made have now been made: the files can be read "
                                                "again.\nABC to ABCX in DORI1.DIV\nAB to ABZ in DORI1.DIV");
        EXPECT_EQ(differ(snapshot(), twice), QStringList());
    }

    lay();
    SyncedFile eqy(path("DORI1.EQY"));
    SyncedFile div(path("DORI1.DIV"));
    eqy.unplug();
    div.unplug();
    ASSERT_FALSE(change("ABC", "ABCX").error);
    eqy.plugIn();
    div.plugIn();
    {
        ReadFaults faults{{"DORI1.EQY", EIO}};
        prompter.clear();
        MakePendingCodeChanges(app, false);  // a command of the menus
        EXPECT_EQ(record(), "DORI1.EQY,ABC,ABCX\r\n");
        EXPECT_EQ(fileAt(path("DORI1.DIV")), once.value("DORI1.DIV"));
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_TRUE(prompter.shown[0].text.startsWith("The change of the code ABC to ABCX has now been made in DORI1.DIV too: "
                                                      "the file can be read again.\n\nThe change of the code ABC to ABCX is "
                                                      "still to be made in "
                                                      + path("DORI1.EQY") + ", which cannot be read now: "))
            << prompter.shown[0].text.toStdString();
        prompter.clear();
        MakePendingCodeChanges(app, false);  // the next command: told once
        EXPECT_TRUE(prompter.shown.empty());
        std::vector<EqyRecord> recs;
        const FileError e = RecordFile<EqyRecord>(path("DORI1.EQY")).readAll(recs);
        EXPECT_EQ(e.number, FileErr::LeftOut);
        EXPECT_TRUE(e.description.startsWith(path("DORI1.EQY") + " cannot be read now: it is there, but still owes a code "
                                                                  "change, and cannot be read to take it ("))
            << e.description.toStdString();
        EXPECT_TRUE(e.description.contains("Once it can be read again")) << e.description.toStdString();
        EXPECT_TRUE(recs.empty());
    }
    // Readable again, the change cannot be written now (a full disk): the read is refused, naming
    // what it owes, and nothing changes.
    const auto owed = snapshot();
    std::vector<EqyRecord> recs;
    {
        IoSteps full(1);
        const FileError e = RecordFile<EqyRecord>(path("DORI1.EQY")).readAll(recs);
        EXPECT_EQ(e.number, FileErr::LeftOut);
        EXPECT_TRUE(e.description.startsWith(path("DORI1.EQY") + " cannot be read now: it is there, but still owes a code "
                                                                  "change that it cannot take now: its folder "
                                                                  + eqy.folder + " cannot be written ("))
            << e.description.toStdString();
    }
    EXPECT_EQ(snapshot(), owed);
    // Then the first read makes it.
    EXPECT_FALSE(RecordFile<EqyRecord>(path("DORI1.EQY")).readAll(recs));
    EXPECT_EQ(differ(snapshot(), once), QStringList());
}

namespace {
// Every file of `folder` (hidden ones too, not the data folder's mark), with its bytes.
QMap<QString, QByteArray> contentsOf(const QString& folder)
{
    QMap<QString, QByteArray> out;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name != files::FolderMarkName)
            out[name] = timeless(name, fileAt(dataFile(folder, name)));
    return out;
}
} // namespace

// A backup carried nothing of what the data folder owes: Backup all while a file was away held its
// portfolio back under the old code (or, into a folder holding none of it, went without the file),
// and the data folder lost, Restore all said "completed" with the holdings under a code the lists
// no longer knew, nothing said; Restore all of an older backup had a change owed made over the one
// file it restored. The record goes with the files it speaks of, and what is brought back owes
// what it owed: made, or said with how it is finished; a copy older than a change takes it.
TEST_F(CodeChangeLeftOut, ABackupCarriesWhatTheFilesOweAndARestoreMakesItOrSaysWhatIsLeft)
{
    lay();
    const auto unchanged = snapshot();
    ASSERT_FALSE(change("ABC", "ABCX").error);
    const auto atOnce = snapshot();
    const QString data = app.settings.DataPath;
    auto loseData = [&] {
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            EXPECT_TRUE(QFile::remove(dir.file(name))) << name.toStdString();
    };
    // The files, not the folder's record of what each holds, which learns the files brought back.
    auto noRecord = [](QMap<QString, QByteArray> all) {
        all.remove(files::LeftEmptyRecordName);
        all.remove(CodeChangesMadeFile);  // each run's own (an older backup's restore keeps today's)
        return all;
    };
    auto dataPart = [](const QMap<QString, QByteArray>& all) {
        QMap<QString, QByteArray> out;
        for (auto it = all.begin(); it != all.end(); ++it)
            if (!it.key().startsWith("pfvals/"))
                out[it.key()] = it.value();
        return out;
    };
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "a backup holding the portfolio already" : "into an empty backup folder");
        lay();
        TestFolder bak;
        const QString b = bak.path() + "/";
        if (full)
            ASSERT_TRUE(CopyBackupFiles(app, data, b, ListCopyFiles(data)).asked);
        SyncedFile sync(path("DORI1.EQY"));
        sync.unplug();
        ASSERT_FALSE(change("ABC", "ABCX").error);
        ASSERT_TRUE(CopyBackupFiles(app, data, b, ListCopyFiles(data)).asked);
        // Held back, every copy of the portfolio is older than the change; else only the trades,
        // in no backup, owe it.
        EXPECT_EQ(fileAt(b + PendingCodeChangesFile), full ? "DORI1.EQY,ABC,ABCX\r\nDORI1.DIV,ABC,ABCX\r\nDORI1.OPT,ABC,ABCX\r\n"
                                                           : "DORI1.EQY,ABC,ABCX\r\n");
        loseData();
        prompter.clear();
        prompter.standing[MsgButtons::YesNoDefaultNo] = MsgAnswer::No;  // not gone for good
        ASSERT_TRUE(CopyBackupFiles(app, b, data, ListCopyFiles(b)).asked);
        prompter.standing.clear();
        EXPECT_EQ(timeless(CodeChangesMadeFile, fileAt(path(CodeChangesMadeFile))), "ABC,ABCX\r\n");
        const QStringList told = WholeMessages(prompter);
        if (full) {
            EXPECT_EQ(told.last(), "The code changes still to be made have now been made: the files can be read again.\nABC "
                                   "to ABCX in DORI1.EQY, DORI1.DIV, DORI1.OPT");
            EXPECT_EQ(differ(noRecord(snapshot()), noRecord(atOnce)), QStringList());
            continue;
        }
        EXPECT_EQ(told.last(), "The change of the code ABC to ABCX is still to be made in " + path("DORI1.EQY")
                                   + ", which is not there now (neither the file nor a link to it).\nThe program makes it "
                                     "once the file is back (the link to it put back, or the file brought back with Restore "
                                     "Data From Backup), at the first start, selection or command that finds it; nothing "
                                     "makes a new file in its place till then.\n\nIs it gone for good? Yes takes the change "
                                     "out of the record of the changes still to be made, and a new file may then be made in "
                                     "its place; No, the default, keeps it for the file once it is back.");
        EXPECT_EQ(record(), "DORI1.EQY,ABC,ABCX\r\n");
        ASSERT_TRUE(QFile::link(sync.folder + "/DORI1.EQY", path("DORI1.EQY")));
        sync.plugIn();
        MakePendingCodeChanges(app, false);
        EXPECT_EQ(differ(noRecord(snapshot()), noRecord(atOnce)), QStringList());
    }

    // An older backup, taken before the change, restored whole once the folder is back: every file
    // and the code list take the change made since, the one owed among them, once.
    lay();
    TestFolder older;
    const QString o = older.path() + "/";
    ASSERT_TRUE(CopyBackupFiles(app, data, o, ListCopyFiles(data)).asked);
    ASSERT_TRUE(takenAnHourAgo(o));
    {
        SyncedFile sync(path("DORI1.DIV"));
        sync.unplug();
        ASSERT_FALSE(change("ABC", "ABCX").error);
        sync.plugIn();
        ASSERT_TRUE(CopyBackupFiles(app, o, data, ListCopyFiles(o)).asked);
        EXPECT_FALSE(has(PendingCodeChangesFile));
        EXPECT_EQ(differ(noRecord(snapshot()), noRecord(atOnce)), QStringList());
        // Restored whole again, and the dividends file alone from it beside today's code list,
        // with no record of the changes made (an earlier version's folders): its code the list no
        // longer holds is told, with how to finish the change. The code list keeps ABCX, which the
        // data folder's list held and nothing tells was ABC; the change made again leaves it once.
        for (const QString& folder : {data, o})
            QFile::remove(folder + CodeChangesMadeFile);
        ASSERT_TRUE(CopyBackupFiles(app, o, data, ListCopyFiles(o)).asked);
        EXPECT_EQ(differ(noRecord(dataPart(snapshot())), noRecord(dataPart(unchanged))), QStringList({AsxCodesFile}));
        QStringList listed;
        for (const AsxRecord& r : readRecords<AsxRecord>(path(AsxCodesFile)))
            listed << r.Code.trimmed() + " " + r.SecName.trimmed();
        EXPECT_EQ(listed, QStringList({"AB AB LTD", "ABC ABC LTD", "ABCD ABCD LTD", "ABCX ABC LTD"}));
        ASSERT_FALSE(change("ABC", "ABCX").error);
        QFile::remove(path(CodeChangesMadeFile));
        prompter.clear();
        ASSERT_TRUE(CopySelectedFile(app, o, data, "DORI1.DIV"));
        EXPECT_EQ(prompter.shown.last().text,
                  path("DORI1.DIV") + " brought back holds the code ABC, which the code list no longer holds (it did beside "
                                      "the copy brought back): its holdings show no name, class or price.\nIf a code was "
                                      "changed since, make that change again with ASX Code Changed (Tools menu): it changes "
                                      "every file that still holds the old code.");
        ASSERT_FALSE(change("ABC", "ABCX").error);
        EXPECT_EQ(differ(noRecord(snapshot()), noRecord(atOnce)), QStringList());
    }
}

// The record of the changes made stayed in the data folder: a folder lost whole and restored from
// the backup no longer knew a copy of the user's older than a change. Backup all and Backup
// Selected File keep every line the backup holds and add the data folder's, Restore all brings
// back those the data folder lacks, each in its time order and once; a file restored alone brings
// none.
TEST_F(CodeChangeLeftOut, TheChangesMadeGoWithEachBackupAndRestoreAllInTimeOrderEachOnce)
{
    const QString data = app.settings.DataPath;
    const QByteArray first = "AAA,AAB,2026-01-02T10:00:00\r\n", second = "BBB,BBC,2026-01-03T10:00:00\r\n",
                     third = "CCC,CCD,2026-01-04T10:00:00\r\n";
    lay();
    TestFolder bak;
    const QString b = bak.path() + "/";
    dir.write(CodeChangesMadeFile, first + third);
    ASSERT_TRUE(CopyBackupFiles(app, data, b, ListCopyFiles(data)).asked);
    EXPECT_EQ(fileAt(b + CodeChangesMadeFile), first + third);
    // A new data folder's change: the backup keeps its own lines.
    dir.write(CodeChangesMadeFile, second);
    ASSERT_TRUE(CopySelectedFile(app, data, b, "DORI1.EQY"));
    EXPECT_EQ(fileAt(b + CodeChangesMadeFile), first + second + third);
    ASSERT_TRUE(CopyBackupFiles(app, data, b, ListCopyFiles(data)).asked);
    EXPECT_EQ(fileAt(b + CodeChangesMadeFile), first + second + third);

    QFile::remove(path(CodeChangesMadeFile));
    ASSERT_TRUE(CopySelectedFile(app, b, data, "DORI1.EQY"));
    EXPECT_FALSE(has(CodeChangesMadeFile));
    dir.write(CodeChangesMadeFile, second);
    ASSERT_TRUE(CopyBackupFiles(app, b, data, ListCopyFiles(b)).asked);
    EXPECT_EQ(fileAt(path(CodeChangesMadeFile)), first + second + third);
}

// A backup and a restore that carry what the files owe, each stopped or failing at every step where
// it writes: the files and the record all old or all new.
TEST_F(CodeChangeLeftOut, ABackupOrRestoreCarryingWhatIsOwedStoppedAtAnyStepIsAllOldOrAllNew)
{
    const QString data = app.settings.DataPath;
    TestFolder bak;
    const QString b = bak.path() + "/";
    std::unique_ptr<SyncedFile> sync;
    // Before the backup: the backup of the portfolio made before the change, the change made with
    // the trades away.
    auto beforeBackup = [&] {
        sync.reset();
        for (const QString& name : QDir(b).entryList(QDir::Files | QDir::Hidden | QDir::System))
            EXPECT_TRUE(QFile::remove(b + name));
        for (const QString& sub : QDir(b).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            EXPECT_TRUE(bak.removeMade(b + sub));
        lay();
        EXPECT_TRUE(CopyBackupFiles(app, data, b, ListCopyFiles(data)).asked);
        sync = std::make_unique<SyncedFile>(path("DORI1.EQY"));
        sync->unplug();
        EXPECT_FALSE(change("ABC", "ABCX").error);
    };
    auto backup = [&] { (void)CopyBackupFiles(app, data, b, ListCopyFiles(data)); };
    // Before the restore: that backup made, the data folder lost. Made once, then laid again
    // from what the backup folder held.
    QMap<QString, QByteArray> backedUp;
    auto emptied = [](const TestFolder& folder, const QString& keep) {
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            EXPECT_TRUE(QFile::remove(folder.file(name)));
        for (const QString& sub : QDir(folder.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (sub != keep)
                EXPECT_TRUE(folder.removeMade(folder.file(sub)));
    };
    auto beforeRestore = [&] {
        if (backedUp.isEmpty()) {
            beforeBackup();
            backup();
            backedUp = contentsOf(b);
        }
        emptied(dir, "pfvals");
        emptied(bak, QString());
        for (auto it = backedUp.begin(); it != backedUp.end(); ++it)
            bak.write(it.key(), it.value());
    };
    auto restore = [&] { (void)CopyBackupFiles(app, b, data, ListCopyFiles(b)); };
    // What the folders hold once the next start has settled them: a stop between the restore and
    // the change it brings back leaves that change in the record, for the start to make.
    auto seen = [&] {
        EXPECT_NE(files::recoverCommit(data, {b, valuesPath}).outcome, files::CommitRecovery::Outcome::Failed);
        EXPECT_FALSE(MakePendingCodeChanges(data).error);
        return std::pair{contentsOf(data), contentsOf(b)};
    };
    using Seen = std::pair<QMap<QString, QByteArray>, QMap<QString, QByteArray>>;
    auto describe = [&](const Seen& now, const Seen& old, const Seen& made) {
        return "data differs from old in: " + differ(now.first, old.first).join(' ').toStdString() + "; from new in: "
            + differ(now.first, made.first).join(' ').toStdString() + "\nbackup differs from old in: "
            + differ(now.second, old.second).join(' ').toStdString() + "; from new in: "
            + differ(now.second, made.second).join(' ').toStdString();
    };
    struct Half {
        const char* name;
        std::function<void()> lay, run;
    } halves[] = {{"the backup", beforeBackup, backup}, {"the restore", beforeRestore, restore}};
    for (const Half& h : halves) {
        h.lay();
        const auto old = seen();
        h.run();
        const auto made = seen();
        ASSERT_NE(made, old) << h.name;
        h.lay();
        const QStringList steps = IoSteps::recorded(h.run);
        ASSERT_TRUE(steps.contains("journal")) << h.name;
        for (int n = 1; n <= steps.size(); ++n) {
            if (steps[n - 1].endsWith(" folder") && steps[n - 1] != "sync folder")
                continue;  // a reading, which writes nothing
            SCOPED_TRACE(QStringLiteral("%1, step %2: %3").arg(h.name).arg(n).arg(steps[n - 1]).toStdString());
            h.lay();
            {
                IoSteps fail(n, EIO);
                h.run();
            }
            const auto failed = seen();
            EXPECT_TRUE(failed == old || failed == made) << describe(failed, old, made);
            h.lay();
            ASSERT_TRUE(diesAt("", n, h.run));
            const auto stopped = seen();
            EXPECT_TRUE(stopped == old || stopped == made) << describe(stopped, old, made);
        }
    }
}

// Portfolio 4 still in an earlier version's share file (DORI4.EQT, no DORI4.EQY yet): the change
// passed it over, and its selection then converted it with the old code, a holding the code list
// and the price lists no longer knew. That file takes the change (kept for later where it is away),
// so the conversion brings the holding under the new code; a portfolio converted already keeps
// its earlier file as it was.
TEST_F(CodeChangeLeftOut, AnEarlierVersionsShareFileStillToBeConvertedTakesTheChange)
{
    auto old = [](const char* code, const char* type, int units) {
        OldEqtRecord r;
        r.Code = QString::fromLatin1(code);
        r.TranDate = QStringLiteral("19960105");
        r.TranType = QString::fromLatin1(type);
        r.Holding = r.Units = units;
        r.SeqNo = 1;
        return r;
    };
    for (const bool away : {false, true}) {
        SCOPED_TRACE(away ? "the earlier file away" : "the earlier file there");
        lay();
        writeRegister({{1, "Growth"}, {3, "Income"}, {4, "Old"}});
        writeRecords<OldEqtRecord>(path("DORI4.EQT"), {old("abc", "B", 1500), old("TLS", "B", 10)});
        writeRecords<OldEqtRecord>(path("DORI3.EQT"), {old("ABC", "B", 5)});  // DORI3.EQY holds records
        const QByteArray income = fileAt(path("DORI3.EQT"));
        std::unique_ptr<SyncedFile> sync;
        if (away) {
            sync = std::make_unique<SyncedFile>(path("DORI4.EQT"));
            sync->unplug();
        }
        // A backup holding a share file of the portfolio does not make its share file, still to be
        // made from the earlier one, a lost file.
        TestFolder bak;
        bak.write("DORI4.EQY", QByteArray(EqyRecord::Length, ' '));
        const CodeChangeResult r = ChangeSecurityCode(app.settings.DataPath, valuesPath, "ABC", "ABCX");
        ASSERT_FALSE(r.error);
        EXPECT_EQ(names(r.changedFiles).contains("DORI4.EQT"), !away);
        EXPECT_EQ(has(PendingCodeChangesFile), away);
        if (away) {
            EXPECT_EQ(record(), "DORI4.EQT,ABC,ABCX\r\n");
            sync->plugIn();
            ASSERT_EQ(MakePendingCodeChanges(app.settings.DataPath).made.size(), 1u);
        }
        EXPECT_EQ(fileAt(path("DORI3.EQT")), income);
        ASSERT_EQ(ConvertTo97(app, "DORI4.EQY", true), ConvertResult::Done);
        EXPECT_EQ(codes<EqyRecord>("DORI4.EQY"), (QStringList{"ABCX  ", "TLS   "}));
    }
}

// DORI1.DIV behind a link into a stick and DORI3.EQY behind a link into another folder, both away
// at the change; both back, the stick write-protected. The one file that cannot take its change
// holds back no other, and each message names its own file, never another's nor a bare device
// problem. Each file is made or kept on its own: DORI3.EQY changed and read; DORI1.DIV kept, its
// read refused and the start telling
// it, naming that file, its folder and that the folder is to be made writable; a later change
// made, owed to DORI1.DIV too; the stick writable again, both made there as with every file there.
TEST_F(CodeChangeLeftOut, AFileWhoseFolderComesBackReadOnlyHoldsBackNoOther)
{
    auto layTwo = [&] {
        lay();
        writeRecords<EqyRecord>(path("DORI3.EQY"), {parcel("ABC", "20040105", 1, 5)});
    };
    layTwo();
    ASSERT_FALSE(change("ABC", "ABCX").error);
    ASSERT_FALSE(change("AB", "ABZ").error);
    const auto twice = snapshot();

    layTwo();
    SyncedFile stick(path("DORI1.DIV"));
    SyncedFile other(path("DORI3.EQY"));
    stick.unplug();
    other.unplug();
    ASSERT_FALSE(change("ABC", "ABCX").error);
    stick.plugIn();
    other.plugIn();
    const QByteArray dividends = fileAt(path("DORI1.DIV"));
    {
        ReadOnlyFolders readOnly({stick.folder});
        prompter.clear();
        MakePendingCodeChanges(app, true);  // a start
        EXPECT_EQ(record(), "DORI1.DIV,ABC,ABCX\r\n");
        EXPECT_EQ(codes<EqyRecord>("DORI3.EQY"), QStringList{"ABCX  "});
        EXPECT_EQ(fileAt(path("DORI1.DIV")), dividends);
        ASSERT_EQ(prompter.shown.size(), 1u);
        const QString told = prompter.shown[0].text;
        EXPECT_TRUE(told.startsWith("The change of the code ABC to ABCX has now been made in DORI3.EQY too: the file can be "
                                    "read again.\n\nThe change of the code ABC to ABCX is still to be made in "
                                    + path("DORI1.DIV") + ", which cannot be written now: "))
            << told.toStdString();
        EXPECT_TRUE(told.contains("Its folder " + stick.folder + " cannot be written")) << told.toStdString();
        EXPECT_TRUE(told.contains("make it writable")) << told.toStdString();
        EXPECT_FALSE(told.contains("device problem")) << told.toStdString();

        // Portfolio 3 is read as usual; its selection tells nothing of portfolio 1's file.
        std::vector<EqyRecord> trades;
        EXPECT_FALSE(RecordFile<EqyRecord>(path("DORI3.EQY")).readAll(trades));
        prompter.clear();
        MakePendingCodeChanges(app, true, 3);
        EXPECT_TRUE(prompter.shown.empty()) << prompter.shown.value(0).text.toStdString();
        // DORI1.DIV is not read, named with its folder.
        std::vector<DivRecord> divs;
        const FileError e = RecordFile<DivRecord>(path("DORI1.DIV")).readAll(divs);
        EXPECT_EQ(e.number, FileErr::LeftOut);
        EXPECT_TRUE(e.description.startsWith(path("DORI1.DIV") + " cannot be read now: it is there, but still owes a code "
                                                                  "change that it cannot take now: its folder "
                                                                  + stick.folder + " cannot be written ("))
            << e.description.toStdString();
        EXPECT_EQ(e.description.count(path("DORI1.DIV")), 1) << e.description.toStdString();
        EXPECT_TRUE(e.description.contains("Once its folder can be written again")) << e.description.toStdString();
        EXPECT_TRUE(divs.empty());

        // A later change is made, and owed to DORI1.DIV after the first.
        const CodeChangeResult r = change("AB", "ABZ");
        ASSERT_FALSE(r.error) << r.error.description.toStdString();
        ASSERT_EQ(r.unwritten.size(), 1u);
        EXPECT_EQ(r.unwritten[0].path, path("DORI1.DIV"));
        EXPECT_EQ(record(), "DORI1.DIV,ABC,ABCX\r\nDORI1.DIV,AB,ABZ\r\n");
        EXPECT_EQ(fileAt(path("DORI1.DIV")), dividends);
    }
    // The stick writable again: every file as the two changes made with every file there.
    prompter.clear();
    MakePendingCodeChanges(app, false);
    EXPECT_EQ(prompter.shown.value(0).text, "The code changes still to be made have now been made: the files can be read "
                                            "again.\nABC to ABCX in DORI1.DIV\nAB to ABZ in DORI1.DIV");
    EXPECT_EQ(differ(snapshot(), twice), QStringList());
    EXPECT_EQ(stick.held(), QStringList{"DORI1.DIV"});

    // Back but failing to be read (a failing stick): a later change is made all the same, owed to
    // it after the first.
    layTwo();
    {
        SyncedFile failing(path("DORI1.DIV"));
        failing.unplug();
        ASSERT_FALSE(change("ABC", "ABCX").error);
        failing.plugIn();
        {
            ReadFaults faults{{"DORI1.DIV", EIO}};
            const CodeChangeResult r = change("AB", "ABZ");
            ASSERT_FALSE(r.error) << r.error.description.toStdString();
            ASSERT_EQ(r.unread.size(), 1u);
            EXPECT_EQ(r.unread[0].path, path("DORI1.DIV"));
            EXPECT_EQ(record(), "DORI1.DIV,ABC,ABCX\r\nDORI1.DIV,AB,ABZ\r\n");
        }
        MakePendingCodeChanges(app, false);
        EXPECT_EQ(differ(snapshot(), twice), QStringList());
    }

    // Stopped or failing at any step where the catch-up writes, the stick read-only: DORI3.EQY and
    // the record all as they were or all made, DORI1.DIV untouched.
    std::unique_ptr<SyncedFile> one, three;
    auto between = [&] {
        one.reset();
        three.reset();
        layTwo();
        one = std::make_unique<SyncedFile>(path("DORI1.DIV"));
        three = std::make_unique<SyncedFile>(path("DORI3.EQY"));
        one->unplug();
        three->unplug();
        (void)change("ABC", "ABCX");
        one->plugIn();
        three->plugIn();
    };
    auto catchUp = [&] {
        ReadOnlyFolders readOnly({one->folder});
        (void)MakePendingCodeChanges(app.settings.DataPath);
    };
    auto seen = [&] {
        EXPECT_NE(files::recoverCommit(app.settings.DataPath, {valuesPath}).outcome, files::CommitRecovery::Outcome::Failed);
        EXPECT_EQ(fileAt(path("DORI1.DIV")), dividends);
        return std::pair{record(), codes<EqyRecord>("DORI3.EQY")};
    };
    const std::pair<QByteArray, QStringList> old{"DORI1.DIV,ABC,ABCX\r\nDORI3.EQY,ABC,ABCX\r\n", {"ABC   "}};
    const std::pair<QByteArray, QStringList> made{"DORI1.DIV,ABC,ABCX\r\n", {"ABCX  "}};
    between();
    const QStringList steps = IoSteps::recorded(catchUp);
    ASSERT_TRUE(steps.contains("rename"));
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        between();
        {
            IoSteps fail(n, EIO);
            catchUp();
        }
        const auto failed = seen();
        EXPECT_TRUE(failed == (IoSteps::changeStands(steps[n - 1]) ? made : old));
        between();
        ASSERT_TRUE(diesAt("", n, catchUp));
        const auto stopped = seen();
        EXPECT_TRUE(stopped == old || stopped == made);
    }
}

// The dangling link of DORI1.DIV taken away (or a new file made where it led, on the user's Yes to
// "is it new?"): a save made a new one-record DORI1.DIV in silence, the next command said the
// change "has now been made" in it and dropped it, and the user's real file, back, kept the old
// code for good. Where the file is not there, nothing makes one in its place (a save names the
// change it owes and how to go on); a file made anew on the user's word does not settle it; the
// real file back takes it, and "has now been made" is said only of a file it changed.
TEST_F(CodeChangeLeftOut, AnOwedChangeIsSettledOnlyByTheFileItIsOwedTo)
{
    lay();
    ASSERT_FALSE(change("ABC", "ABCX").error);
    const QByteArray realChanged = fileAt(path("DORI1.DIV"));
    const QString madeWhere = "The change of the code ABC to ABCX has now been made in DORI1.DIV too: the file can be read "
                              "again.";

    SCOPED_TRACE("the link taken away");
    lay();
    {
        SyncedFile sync(path("DORI1.DIV"));
        sync.unplug();
        ASSERT_FALSE(change("ABC", "ABCX").error);
        ASSERT_TRUE(QFile::remove(path("DORI1.DIV")));
        const RecordFile<DivRecord> divs(path("DORI1.DIV"));
        for (const bool whole : {false, true}) {
            const FileError e = whole ? divs.rewrite({div("ABCX")}) : divs.append(div("ABCX"));
            EXPECT_EQ(e.number, FileErr::LeftOut);
            EXPECT_TRUE(e.description.startsWith(path("DORI1.DIV") + " is not made: the change of the code ABC to ABCX is "
                                                                      "still to be made in it, and it is not there now"))
                << e.description.toStdString();
            EXPECT_TRUE(e.description.contains("Put the link to it back")) << e.description.toStdString();
            EXPECT_FALSE(QFileInfo::exists(path("DORI1.DIV")));
        }
        prompter.clear();
        MakePendingCodeChanges(app, false);  // the next command
        EXPECT_TRUE(prompter.shown.empty()) << prompter.shown.value(0).text.toStdString();
        EXPECT_EQ(record(), "DORI1.DIV,ABC,ABCX\r\n");
        ASSERT_TRUE(QFile::link(sync.folder + "/DORI1.DIV", path("DORI1.DIV")));
        sync.plugIn();
        MakePendingCodeChanges(app, false);
        EXPECT_EQ(prompter.shown.value(0).text, madeWhere);
        EXPECT_EQ(fileAt(path("DORI1.DIV")), realChanged);
        EXPECT_FALSE(has(PendingCodeChangesFile));
    }
    // Said gone for good at a start: the change is no longer kept for it, and a save makes the file.
    lay();
    {
        SyncedFile sync(path("DORI1.DIV"));
        sync.unplug();
        ASSERT_FALSE(change("ABC", "ABCX").error);
        ASSERT_TRUE(QFile::remove(path("DORI1.DIV")));
        prompter.clear();
        prompter.answers.push_back(MsgAnswer::Yes);
        MakePendingCodeChanges(app, true);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_TRUE(prompter.shown[0].text.endsWith("Is it gone for good? Yes takes the change out of the record of the "
                                                    "changes still to be made, and a new file may then be made in its "
                                                    "place; No, the default, keeps it for the file once it is back."));
        EXPECT_FALSE(has(PendingCodeChangesFile));
        EXPECT_FALSE(RecordFile<DivRecord>(path("DORI1.DIV")).append(div("ABCX")));
    }

    // The folder back without the file (a sync not finished), the user says it is new: the file
    // made then, and what is saved into it, do not settle the change; the real file, arriving over
    // it, takes it. Stopped at any step of the Yes, the same.
    std::unique_ptr<SyncedFile> sync;
    QString aside;
    TestFolder elsewhere;
    auto notInFolder = [&] {
        sync.reset();
        lay();
        sync = std::make_unique<SyncedFile>(path("DORI1.DIV"));
        sync->unplug();
        EXPECT_FALSE(change("ABC", "ABCX").error);
        sync->plugIn();
        aside = elsewhere.path() + "/DORI1.DIV";
        QFile::remove(aside);
        EXPECT_TRUE(QFile::rename(sync->folder + "/DORI1.DIV", aside));
        QFile other(sync->folder + "/notes.txt");  // the folder holds other files, not that one yet
        EXPECT_TRUE(other.open(QIODevice::WriteOnly));
    };
    auto sayNew = [&] {
        const std::optional<files::LinkAway> l = files::linkAway(path("DORI1.DIV"));
        ASSERT_TRUE(l && l->notInFolder);
        prompter.answers.push_back(MsgAnswer::Yes);
        (void)AskWhetherNew(app, {*l}, "Vemo");
    };
    auto realBack = [&] {
        EXPECT_NE(files::recoverCommit(app.settings.DataPath, {valuesPath}).outcome, files::CommitRecovery::Outcome::Failed);
        prompter.clear();
        MakePendingCodeChanges(app, false);  // a command: the file made anew, if made, settles nothing
        EXPECT_EQ(WholeMessages(prompter).filter("has now been made"), QStringList());
        EXPECT_TRUE(record().startsWith("DORI1.DIV,ABC,ABCX")) << record().toStdString();
        QFile::remove(sync->folder + "/DORI1.DIV");
        EXPECT_TRUE(QFile::rename(aside, sync->folder + "/DORI1.DIV"));  // the real file arrives over it
        MakePendingCodeChanges(app, false);
        EXPECT_EQ(prompter.shown.value(prompter.shown.size() - 1).text, madeWhere);
        EXPECT_EQ(fileAt(path("DORI1.DIV")), realChanged);
        EXPECT_FALSE(has(PendingCodeChangesFile));
    };
    {
        SCOPED_TRACE("Yes at is it new?");
        notInFolder();
        sayNew();
        EXPECT_EQ(record(), "DORI1.DIV,ABC,ABCX,new\r\n");
        EXPECT_EQ(fileAt(path("DORI1.DIV")), QByteArray());
        // Read and saved into as a file of its own meanwhile.
        std::vector<DivRecord> recs;
        EXPECT_FALSE(RecordFile<DivRecord>(path("DORI1.DIV")).readAll(recs));
        EXPECT_FALSE(RecordFile<DivRecord>(path("DORI1.DIV")).append(div("ABCX")));
        realBack();
    }
    notInFolder();
    const QStringList steps = IoSteps::recorded(sayNew);
    ASSERT_FALSE(steps.isEmpty());
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("Yes stopped at step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        notInFolder();
        ASSERT_TRUE(diesAt("", n, sayNew));
        realBack();
    }
}

// A backup made while DORI1.DIV was away does not hold it, and carries the change it owes. The
// folder back (the change made there), a later change that gives the old code to another company
// (ABY to ABC), then Restore all of that backup: the data folder's DORI1.DIV, which holds the change
// already, is set aside. A change is never made again over a file that holds it (the dividend of
// ABY stays under ABC, never ABCX): what the backup owed a file set aside is kept as held, so that
// the file is waited for and left out ("not read", never no dividends) till it is brought back,
// and never changed again.
TEST_F(CodeChangeLeftOut, AFileSetAsideByARestoreNeverTakesAChangeItHoldsAgain)
{
    const QString data = app.settings.DataPath;
    const QStringList held{"AB    ", "ABC   ", "ABCX  "};
    std::unique_ptr<TestFolder> bak;
    std::unique_ptr<SyncedFile> sync;
    QString b;
    auto beforeRestore = [&] {
        sync.reset();
        bak = std::make_unique<TestFolder>();
        b = bak->path() + "/";
        lay();
        writeRecords<DivRecord>(path("DORI1.DIV"), {div("ABC"), div("AB"), div("ABY")});
        sync = std::make_unique<SyncedFile>(path("DORI1.DIV"));
        sync->unplug();
        EXPECT_FALSE(change("ABC", "ABCX").error);
        EXPECT_TRUE(CopyBackupFiles(app, data, b, ListCopyFiles(data)).asked);
        EXPECT_FALSE(QFileInfo::exists(b + "DORI1.DIV"));
        EXPECT_EQ(fileAt(b + PendingCodeChangesFile), "DORI1.DIV,ABC,ABCX\r\n");
        sync->plugIn();
        EXPECT_FALSE(change("ABY", "ABC").error);  // the first made where it was owed, then this one
        EXPECT_EQ(codes<DivRecord>("DORI1.DIV"), held);
    };
    CopyAllResult r;
    auto restore = [&] {
        prompter.standing[MsgButtons::YesNoDefaultNo] = MsgAnswer::No;
        r = CopyBackupFiles(app, b, data, ListCopyFiles(b));
        prompter.standing.clear();
    };
    // Stopped at any step of the restore: the file there, or set aside and waited for; nothing owed
    // to it but as held.
    beforeRestore();
    const QStringList steps = IoSteps::recorded(restore);
    for (int n = 1; n <= steps.size(); ++n) {
        if (steps[n - 1].endsWith(" folder") && steps[n - 1] != "sync folder")
            continue;  // a reading, which writes nothing
        SCOPED_TRACE(QStringLiteral("restore stopped at step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        beforeRestore();
        ASSERT_TRUE(diesAt("", n, restore));
        EXPECT_NE(files::recoverCommit(data, {b, valuesPath}).outcome, files::CommitRecovery::Outcome::Failed);
        EXPECT_FALSE(record().contains("DORI1.DIV,ABC,ABCX\r\n")) << record().toStdString();
        if (QFileInfo::exists(path("DORI1.DIV")))
            EXPECT_EQ(codes<DivRecord>("DORI1.DIV"), held);
        else
            EXPECT_TRUE(record().contains("DORI1.DIV,ABC,ABCX,held\r\n")) << record().toStdString();
    }

    beforeRestore();
    prompter.clear();
    restore();
    ASSERT_TRUE(r.asked);
    ASSERT_FALSE(r.keptFolder.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("DORI1.DIV")));
    // Nothing is owed to it, as it holds every change made; it is waited for, and left out till then.
    EXPECT_EQ(record(), "DORI1.DIV,ABC,ABCX,held\r\n");
    auto leftOut = [&] {
        files::AwayReads reads;
        (void)files::exists(path("DORI1.DIV"));
        return reads.take().size();
    };
    EXPECT_EQ(leftOut(), 1u);
    // A save never makes a file in its place.
    const FileError saved = files::append(path("DORI1.DIV"), QByteArray(DivRecord::Length, ' '));
    EXPECT_EQ(saved.number, FileErr::LeftOut);
    EXPECT_TRUE(saved.description.startsWith(path("DORI1.DIV") + " is not made: Restore Data From Backup set it aside"))
        << saved.description.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("DORI1.DIV")));
    prompter.clear();
    prompter.answers.push_back(MsgAnswer::No);
    MakePendingCodeChanges(app, true);  // a start
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.startsWith(
        path("DORI1.DIV") + " is not there now (neither the file nor a link to it): Restore Data From Backup set it aside, "
                            "as the backup did not hold it (it was away when the backup was made).\nThe program reads it "
                            "once it is back"))
        << prompter.shown[0].text.toStdString();
    EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::YesNoDefaultNo);
    // A later change while it is set aside is owed to it after what it holds.
    ASSERT_FALSE(change("ABCD", "ABCE").error);
    EXPECT_EQ(record(), "DORI1.DIV,ABC,ABCX,held\r\nDORI1.DIV,ABCD,ABCE\r\n");
    ASSERT_TRUE(CopySelectedFile(app, r.keptFolder, data, "DORI1.DIV"));
    MakePendingCodeChanges(app, false);
    EXPECT_EQ(codes<DivRecord>("DORI1.DIV"), held);
    EXPECT_FALSE(record().contains("DORI1.DIV")) << record().toStdString();
    EXPECT_EQ(leftOut(), 0u);
}

// DORI1.DIV away when a backup was made, its link then taken away, and a Restore all of that
// backup (which owes it the change); and No at the start's "gone for good?", asked again at each
// selection of its portfolio. A file a change is still owed to that is not there is left out as a
// file away is: named, "not read", never empty; brought back, it takes the change once.
TEST_F(CodeChangeLeftOut, AFileOwedAChangeThatIsNotThereIsLeftOutTillItIsBack)
{
    const QString data = app.settings.DataPath;
    const QString owed = path("DORI1.DIV");
    lay();
    writeRecords<DivRecord>(owed, {div("ABC"), div("AB")});
    ASSERT_FALSE(change("ABC", "ABCX").error);
    const QStringList changed = codes<DivRecord>("DORI1.DIV");
    ASSERT_EQ(changed, QStringList({"AB    ", "ABCX  "}));

    // What every reader meets: the file noted as left out, and a read of it refused as one away.
    auto expectLeftOut = [&](bool left) {
        files::AwayReads reads;
        EXPECT_EQ(files::exists(owed), !left);
        const std::vector<files::LinkAway> noted = reads.take();
        ASSERT_EQ(noted.size(), left ? 1u : 0u);
        FileError e;
        EXPECT_EQ(files::readAllIfThere(owed, &e).has_value(), !left);
        EXPECT_EQ(e.number, left ? FileErr::LeftOut : FileErr::None);
        if (!left)
            return;
        EXPECT_TRUE(noted[0].owed);
        EXPECT_EQ(LeftOutNotice(noted).text,
                  "Left out, as it cannot be read now: " + owed
                      + ", which is not there now (neither the file nor a link to it), and the record of the code "
                        "changes still to be made waits for it.\nWhat it holds is neither shown nor counted here; once the file is back (the link to "
                        "it put back, or the file brought back with Restore Data From Backup), or once you say it is gone "
                        "for good when the program asks (at a start, or at the next selection of portfolio 1), open this "
                        "again.");
        EXPECT_EQ(e.description, owed + " cannot be read now: it is not there now (neither the file nor a link to it), and the "
                                       "record of the code changes still to be made waits for it. Once the file is back (the link to it put "
                                       "back, or the file brought back with Restore Data From Backup), or once you say it "
                                       "is gone for good when the program asks (at a start, or at the next selection of "
                                       "portfolio 1), it is read; nothing is made in its place until then.");
    };

    // The restore chain.
    lay();
    writeRecords<DivRecord>(owed, {div("ABC"), div("AB")});
    TestFolder bak;
    const QString b = bak.path() + "/";
    {
        SyncedFile sync(owed);
        sync.unplug();
        ASSERT_FALSE(change("ABC", "ABCX").error);
        ASSERT_TRUE(CopyBackupFiles(app, data, b, ListCopyFiles(data)).asked);
        ASSERT_FALSE(QFileInfo::exists(b + "DORI1.DIV"));
        ASSERT_TRUE(QFile::remove(owed));  // the dangling link taken away
        prompter.standing[MsgButtons::YesNoDefaultNo] = MsgAnswer::No;
        const CopyAllResult r = CopyBackupFiles(app, b, data, ListCopyFiles(b));
        prompter.standing.clear();
        ASSERT_TRUE(r.asked);
        EXPECT_EQ(record(), "DORI1.DIV,ABC,ABCX\r\n");
        expectLeftOut(true);
        // Brought back: read, and changed once.
        ASSERT_TRUE(QFile::link(sync.folder + "/DORI1.DIV", owed));
        sync.plugIn();
        prompter.clear();
        MakePendingCodeChanges(app, false);
        EXPECT_EQ(codes<DivRecord>("DORI1.DIV"), changed);
        EXPECT_EQ(record(), "");
        expectLeftOut(false);
    }

    // No at "gone for good?": waited for, and left out till then.
    lay();
    writeRecords<DivRecord>(owed, {div("ABC"), div("AB")});
    SyncedFile sync(owed);
    sync.unplug();
    ASSERT_FALSE(change("ABC", "ABCX").error);
    ASSERT_TRUE(QFile::remove(owed));  // the dangling link taken away
    prompter.answers.push_back(MsgAnswer::No);
    MakePendingCodeChanges(app, true);
    EXPECT_EQ(record(), "DORI1.DIV,ABC,ABCX\r\n");
    expectLeftOut(true);
    // The start's own selection, right after its No, does not ask again; each later selection of
    // its portfolio does, No still the default (the way on the refusals name).
    prompter.clear();
    MakePendingCodeChanges(app, true, 1);
    EXPECT_TRUE(prompter.shown.empty()) << prompter.shown.value(0).text.toStdString();
    for (const int selected : {1, 1}) {
        prompter.clear();
        prompter.answers.push_back(MsgAnswer::No);
        MakePendingCodeChanges(app, true, selected);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::YesNoDefaultNo);
        EXPECT_TRUE(prompter.shown[0].text.contains("Is it gone for good?"));
    }
    prompter.clear();
    MakePendingCodeChanges(app, true, 2);  // another portfolio's selection does not ask
    EXPECT_TRUE(prompter.shown.empty());
    // A start whose own selection is of another portfolio: the next selection of this one asks.
    prompter.answers.push_back(MsgAnswer::No);
    MakePendingCodeChanges(app, true);
    MakePendingCodeChanges(app, true, 2);
    prompter.clear();
    prompter.answers.push_back(MsgAnswer::No);
    MakePendingCodeChanges(app, true, 1);
    EXPECT_EQ(WholeMessages(prompter).filter("Is it gone for good?").size(), 1);
    EXPECT_EQ(record(), "DORI1.DIV,ABC,ABCX\r\n");
    ASSERT_TRUE(QFile::link(sync.folder + "/DORI1.DIV", owed));
    sync.plugIn();
    MakePendingCodeChanges(app, false);
    EXPECT_EQ(codes<DivRecord>("DORI1.DIV"), changed);
    expectLeftOut(false);
}

// DORI1.DIV, which the program knew holding dividends, away during the change and back first as an
// empty file (a download just begun, an online-only placeholder): the next command settled the
// change in silence, the portfolio showed no dividends, and the real file, arriving, kept the old
// code for good. Cut to nothing, it is lost, whatever the record of changes says: every command's
// reads leave it out as lost, never as a file without dividends; a dividend entered meanwhile is
// kept with the loss, and the change still waits; no start asks whether it is empty for good; the
// whole file arriving takes the change and the dividend entered meanwhile, each once, told. Let
// go at the notice instead, the change goes with its entries and the file is read as it stands.
TEST_F(CodeChangeLeftOut, AnEmptyPlaceholderOfAKnownFileIsALossTheWholeFileArrivingTakesTheChange)
{
    lay();
    ASSERT_FALSE(change("ABC", "ABCX").error);
    const QByteArray realChanged = fileAt(path("DORI1.DIV"));
    const QString owed = path("DORI1.DIV");

    lay();
    startLooksAt(dir.path());
    SyncedFile sync(owed);
    sync.unplug();
    ASSERT_FALSE(change("ABC", "ABCX").error);
    EXPECT_EQ(record(), "DORI1.DIV,ABC,ABCX\r\n");
    sync.plugIn();
    const QString placed = sync.folder + "/DORI1.DIV";
    const QByteArray real = fileAt(placed);
    ASSERT_TRUE(QFile::resize(placed, 0));  // the placeholder, come first

    prompter.clear();
    MakePendingCodeChanges(app, false);  // a command
    EXPECT_EQ(WholeMessages(prompter), QStringList());
    EXPECT_EQ(record(), "DORI1.DIV,ABC,ABCX\r\n");
    {
        files::AwayReads reads;
        EXPECT_FALSE(files::exists(owed));
        const std::vector<files::LinkAway> noted = reads.take();
        ASSERT_EQ(noted.size(), 1u);
        EXPECT_TRUE(noted[0].lost);
        EXPECT_TRUE(noted[0].emptyFile);
    }
    EXPECT_FALSE(NoDataIsTrue(&prompter, owed, "Dividends"));

    // A dividend entered meanwhile is taken, and kept with the loss; the change still waits.
    ASSERT_FALSE(RecordFile<DivRecord>(owed).append(div("AB")));
    MakePendingCodeChanges(app, false);
    EXPECT_EQ(record(), "DORI1.DIV,ABC,ABCX\r\n");
    ASSERT_TRUE(files::lossOf(owed));
    EXPECT_TRUE(files::lossOf(owed)->writtenSince);

    // A start asks nothing of it being empty: the notice of losses tells it.
    prompter.clear();
    prompter.standing[MsgButtons::YesNoDefaultNo] = MsgAnswer::No;
    MakePendingCodeChanges(app, true);
    MakePendingCodeChanges(app, true, 1);
    prompter.standing.clear();
    EXPECT_EQ(WholeMessages(prompter), QStringList());

    // The whole file arrives: changed, what was entered meanwhile in it once, and told.
    {
        QFile f(placed);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(real), real.size());
    }
    MakePendingCodeChanges(app, false);
    EXPECT_EQ(WholeMessages(prompter), QStringList{"The change of the code ABC to ABCX has now been made in DORI1.DIV too: "
                                                   "the file can be read again."});
    EXPECT_EQ(fileAt(owed), realChanged);  // its own AB dividend is the one entered meanwhile
    EXPECT_FALSE(has(PendingCodeChangesFile));
    EXPECT_FALSE(files::lossOf(owed));

    // Let go at the notice of losses: the change goes with the entries, and the file is read as
    // it stands.
    lay();
    startLooksAt(dir.path());
    {
        SyncedFile again(owed);
        again.unplug();
        ASSERT_FALSE(change("ABC", "ABCX").error);
        again.plugIn();
        ASSERT_TRUE(QFile::resize(again.folder + "/DORI1.DIV", 0));
        prompter.clear();
        prompter.answers.push_back(MsgAnswer::No);  // let the entries go
        TellLosses(app, "Select Portfolio", true, 1);
        EXPECT_EQ(WholeMessages(prompter).size(), 1);
        EXPECT_FALSE(files::lossOf(owed));
        EXPECT_FALSE(has(PendingCodeChangesFile));
        prompter.clear();
        MakePendingCodeChanges(app, true, 1);
        EXPECT_EQ(WholeMessages(prompter), QStringList());
        std::vector<DivRecord> divs;
        EXPECT_FALSE(RecordFile<DivRecord>(owed).readAll(divs));
        EXPECT_TRUE(divs.empty());
        EXPECT_TRUE(NoDataIsTrue(&prompter, owed, "Dividends"));
    }
}

// "Is it empty for good?" was asked at every selection of the portfolio after a No (three boxes in
// a short session). A placeholder of a file the program knew holding entries is a loss: told once
// by the notice of losses (at the selection of its portfolio, whose look meets what its files
// hold; the start's lists the folder), and no selection asks of it again; with no backup folder set,
// no copy holds its entries, so each start asks again whether to let them go.
TEST_F(CodeChangeLeftOut, APlaceholderOfAKnownFileIsToldOnceAndAskedNothingAtEachSelection)
{
    lay();
    startLooksAt(dir.path());
    const QString owed = path("DORI1.DIV");
    SyncedFile sync(owed);
    sync.unplug();
    ASSERT_FALSE(change("ABC", "ABCX").error);
    sync.plugIn();
    ASSERT_TRUE(QFile::resize(sync.folder + "/DORI1.DIV", 0));  // a placeholder
    auto asked = [&](int portfolio) {
        prompter.clear();
        prompter.standing[MsgButtons::YesNoEscapeKeeps] = MsgAnswer::Yes;
        TellLosses(app, "Select Portfolio", true, portfolio);
        MakePendingCodeChanges(app, true, portfolio);
        prompter.standing.clear();
        return WholeMessages(prompter).size();
    };
    EXPECT_EQ(asked(0), 0);  // the start: nothing asked of it
    EXPECT_EQ(asked(1), 1);  // its selection: the loss told
    for (int selection = 0; selection < 3; ++selection)
        EXPECT_EQ(asked(1), 0) << selection;
    EXPECT_EQ(asked(0), 1);  // the next start
    EXPECT_EQ(record(), "DORI1.DIV,ABC,ABCX\r\n");
}

// A file the program itself left empty (a portfolio with no dividends yet), away during a code
// change and back still empty, was asked about as a placeholder and its first dividend refused
// until the user said Yes. It holds nothing of the old code: the change is settled in silence, and
// the first entry is written.
TEST_F(CodeChangeLeftOut, AFileTheProgramLeftEmptyBackEmptyIsSettledInSilence)
{
    for (const bool entryFirst : {true, false}) {
        SCOPED_TRACE(entryFirst ? "its first dividend entered at once" : "a start first");
        lay();
        const QString owed = path("DORI1.DIV");
        ASSERT_FALSE(files::writeAtomic(owed, {}, files::AtLink::Keep, files::WrittenAs::Made));  // a new portfolio's files
        SyncedFile sync(owed);
        sync.unplug();
        ASSERT_FALSE(change("ABC", "ABCX").error);
        EXPECT_EQ(record(), "DORI1.DIV,ABC,ABCX\r\n");
        sync.plugIn();
        if (entryFirst)
            ASSERT_FALSE(RecordFile<DivRecord>(owed).append(div("ABCX")));
        prompter.clear();
        MakePendingCodeChanges(app, true);
        EXPECT_EQ(WholeMessages(prompter), QStringList());
        EXPECT_FALSE(has(PendingCodeChangesFile));
        if (!entryFirst)
            ASSERT_FALSE(RecordFile<DivRecord>(owed).append(div("ABCX")));
        std::vector<DivRecord> divs;
        ASSERT_FALSE(RecordFile<DivRecord>(owed).readAll(divs));
        EXPECT_EQ(divs.size(), 1u);
    }
}

// "Has now been made" is said only of a file the change changed: DORI1.DIV away during the change
// of a code it does not hold, back, is settled in silence, unchanged.
TEST_F(CodeChangeLeftOut, AFileBackThatHeldNothingOfTheOldCodeIsSettledInSilence)
{
    lay();
    writeRecords<DivRecord>(path("DORI1.DIV"), {div("AB")});
    const QByteArray dividends = fileAt(path("DORI1.DIV"));
    SyncedFile sync(path("DORI1.DIV"));
    sync.unplug();
    ASSERT_FALSE(change("ABC", "ABCX").error);
    EXPECT_EQ(record(), "DORI1.DIV,ABC,ABCX\r\n");
    sync.plugIn();
    for (const bool start : {false, true}) {
        SCOPED_TRACE(start ? "a start" : "a command");
        prompter.clear();
        const PendingCodeChangesMade r = MakePendingCodeChanges(app, start);
        EXPECT_TRUE(r.made.empty());
        EXPECT_EQ(WholeMessages(prompter), QStringList());
        EXPECT_FALSE(has(PendingCodeChangesFile));
        EXPECT_EQ(fileAt(path("DORI1.DIV")), dividends);
    }
}

namespace {

// A backup folder holding a copy of every file of the data folder as it stands, set as the
// program's backup folder.
struct BackupOfData {
    TestFolder folder;
    QString path;
    BackupOfData(App& app, const QString& data) : path(folder.path() + "/")
    {
        for (const QString& name : QDir(data).entryList(QDir::Files))
            EXPECT_TRUE(QFile::copy(data + name, path + name)) << name.toStdString();
        app.settings.PFBakPath = path;
    }
};

void putBack(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace

// An owed file back as a 0-byte placeholder met a second change that reported "FILES CHECKED AND
// CHANGES MADE" and dropped the first change's line: the real file arrived and kept both old codes
// for good. A file the program knew holding entries, cut so, is lost: it owes both, in order, the
// message names it and where its entries are, and the real file arriving takes both, as the
// changes made at once would.
TEST_F(CodeChangeLeftOut, ASecondChangeOverAnEmptyOwedFileKeepsTheFirstAndBothAreMadeOnceItArrives)
{
    lay();
    ASSERT_FALSE(change("ABC", "ABCX").error);
    ASSERT_FALSE(change("AB", "ABY").error);
    const QByteArray bothAtOnce = fileAt(path("DORI1.DIV"));
    ASSERT_EQ(codes<DivRecord>("DORI1.DIV"), QStringList({"ABCX  ", "ABY   "}));

    lay();
    startLooksAt(dir.path());
    const QString owed = path("DORI1.DIV");
    const QByteArray real = fileAt(owed);
    // The first change made with the file away: the record as an earlier version wrote it, the
    // file back as a placeholder.
    ASSERT_FALSE(change("ABC", "ABCX").error);
    dir.write(PendingCodeChangesFile, "DORI1.DIV,ABC,ABCX\r\n");
    ASSERT_TRUE(QFile::resize(owed, 0));
    prompter.standing[MsgButtons::YesNoDefaultNo] = MsgAnswer::No;  // Enter
    MakePendingCodeChanges(app, true);
    prompter.clear();
    ASSERT_TRUE(MakeChanges(app, "AB", "ABY"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    const QString told = WholeText(prompter.shown[0]);
    EXPECT_FALSE(told.startsWith(CodeChangeDone)) << told.toStdString();
    EXPECT_TRUE(told.startsWith("The code has been changed, but not yet in every file.\nLost outside the program, its "
                                "entries not back:\n"
                                + owed + " is empty now (0 bytes); no backup folder is set, and no copy of it is known\n"
                                         "The change is still to be made in the entries it lacks: the program makes it once "
                                         "they are back (Restore Data From Backup, Restore Selected File of the copy named, "
                                         "or your own copy put back), at the first start, selection or command that finds "
                                         "them; what is entered meanwhile does not settle it."))
        << told.toStdString();
    EXPECT_EQ(prompter.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(record(), "DORI1.DIV,ABC,ABCX\r\nDORI1.DIV,AB,ABY\r\n");
    EXPECT_EQ(QFileInfo(owed).size(), 0);

    // A third change keeps both and adds its own.
    ASSERT_FALSE(change("ABCD", "ABCDZ").error);
    EXPECT_EQ(record(), "DORI1.DIV,ABC,ABCX\r\nDORI1.DIV,AB,ABY\r\nDORI1.DIV,ABCD,ABCDZ\r\n");

    // The real file arrives: the selection makes every change in order, and says so.
    putBack(owed, real);
    prompter.clear();
    MakePendingCodeChanges(app, true, 1);
    EXPECT_EQ(WholeMessages(prompter),
              QStringList{"The code changes still to be made have now been made: the files can be read again.\nABC to ABCX "
                          "in DORI1.DIV\nAB to ABY in DORI1.DIV\nABCD to ABCDZ in DORI1.DIV"});
    EXPECT_EQ(fileAt(owed), bothAtOnce);  // it held no ABCD
    EXPECT_FALSE(has(PendingCodeChangesFile));
}

// A file gone before this version first met it (an upgrading user's), back first as a 0-byte
// placeholder: the change owed to it was dropped, and the real file kept the old code for good. The
// first start meets it lost as the backup folder's own record knows it, so the placeholder settles
// nothing, and the real file arriving takes the change.
TEST_F(CodeChangeLeftOut, AFileGoneBeforeTheFirstStartKeepsTheChangeOwedToItThroughAPlaceholder)
{
    lay();
    ASSERT_FALSE(change("ABC", "ABCX").error);
    const QByteArray atOnce = fileAt(path("DORI1.DIV"));
    lay();
    TestFolder backup;
    app.settings.PFBakPath = backup.path() + "/";
    prompter.standing[MsgButtons::YesNoDefaultNo] = MsgAnswer::No;  // Enter
    (void)CopyBackupFiles(app, app.settings.DataPath, app.settings.PFBakPath, ListCopyFiles(app.settings.DataPath));
    const QByteArray real = fileAt(path("DORI1.DIV"));
    QFile::remove(path(files::LeftEmptyRecordName));  // as an earlier version left the folder
    ASSERT_TRUE(QFile::remove(path("DORI1.DIV")));
    TellLosses(app, "Vemo", true);  // the first start: Enter keeps it lost
    ASSERT_TRUE(files::lossOf(path("DORI1.DIV")));
    ASSERT_TRUE(MakeChanges(app, "ABC", "ABCX"));
    EXPECT_EQ(record(), "DORI1.DIV,ABC,ABCX\r\n");
    putBack(path("DORI1.DIV"), {});  // a placeholder
    MakePendingCodeChanges(app, true);
    EXPECT_EQ(record(), "DORI1.DIV,ABC,ABCX\r\n");
    putBack(path("DORI1.DIV"), real);
    prompter.clear();
    MakePendingCodeChanges(app, true, 1);
    EXPECT_EQ(fileAt(path("DORI1.DIV")), atOnce);
    EXPECT_FALSE(has(PendingCodeChangesFile));
    prompter.standing.clear();
}

// A change made while a portfolio's file was lost outside the program (deleted, cut to nothing by
// a sync tool, or holding only what was entered since) was never owed to it: the user's copy put
// back kept the old code, its holdings unpriced. Now the entries it lacks owe it till they are
// back, what was entered since takes it at once, the message names the file and its copy instead
// of "FILES CHECKED AND CHANGES MADE", what is entered into it meanwhile is kept with the loss and
// does not settle it, and the copy put back is changed at the next selection, told.
TEST_F(CodeChangeLeftOut, AChangeMadeWhileAFileIsLostIsMadeInItOnceItIsBack)
{
    lay();
    ASSERT_FALSE(change("ABC", "ABCX").error);
    const auto atOnce = snapshot();
    // A dividend of the old code entered while the file is lost, and the file as the change made
    // over it and the lost ones at once would leave it.
    DivRecord since = div("ABC");
    since.TranDate = QStringLiteral("20040701");
    lay();
    ASSERT_FALSE(RecordFile<DivRecord>(path("DORI1.DIV")).append(since));
    ASSERT_FALSE(change("ABC", "ABCX").error);
    const QByteArray withSinceAtOnce = fileAt(path("DORI1.DIV"));
    struct Case {
        const char* file;
        const char* shape;  // deleted, cut, written since
    } cases[] = {{"DORI1.EQY", "deleted"}, {"DORI1.DIV", "deleted"}, {"DORI1.OPT", "cut"}, {"DORI1.DIV", "cut"},
                 {"DORI1.DIV", "written since"}};
    for (const Case& c : cases) {
        const QString shape = QString::fromLatin1(c.shape);
        SCOPED_TRACE(std::string(c.file) + " " + c.shape);
        lay();
        BackupOfData bak(app, app.settings.DataPath);
        startLooksAt(dir.path());
        const QString lost = path(c.file);
        const QByteArray real = fileAt(lost);
        ASSERT_TRUE(shape == "deleted" ? QFile::remove(lost) : QFile::resize(lost, 0));
        if (shape == "written since")
            ASSERT_FALSE(RecordFile<DivRecord>(lost).append(since));
        prompter.clear();
        ASSERT_TRUE(MakeChanges(app, "ABC", "ABCX"));
        ASSERT_EQ(prompter.shown.size(), 1u);
        const QString told = WholeText(prompter.shown[0]);
        const QString now = shape == "deleted" ? "is not there now"
                            : shape == "cut"   ? "is empty now (0 bytes)"
                                               : "holds only what was entered or put back since it was lost (changed now)";
        EXPECT_TRUE(told.startsWith("The code has been changed, but not yet in every file.\nLost outside the program, its "
                                    "entries not back:\n"
                                    + lost + " " + now + "; the backup's copy in " + QDir::toNativeSeparators(QDir::cleanPath(bak.path))
                                    + " holds "))
            << told.toStdString();
        EXPECT_TRUE(told.contains("\nThe change is still to be made in the entries it lacks: the program makes it once "
                                  "they are back"))
            << told.toStdString();
        EXPECT_EQ(record(), QByteArray(c.file) + ",ABC,ABCX\r\n");
        EXPECT_TRUE(fileAt(path(AsxCodesFile)).contains("ABCX")) << "every other file changed";
        if (shape == "written since")
            EXPECT_EQ(codes<DivRecord>(c.file), QStringList{"ABCX  "}) << "what was entered since changed now";

        // What is entered into it meanwhile is kept with the loss and settles nothing; a second
        // change then is owed to it too, after the first, and not called done.
        const bool second = QByteArray(c.file).endsWith("DIV");
        if (second) {
            EXPECT_FALSE(RecordFile<DivRecord>(lost).append(div("AB")));
            MakePendingCodeChanges(app, false);
            EXPECT_EQ(record(), QByteArray(c.file) + ",ABC,ABCX\r\n");
            prompter.clear();
            ASSERT_TRUE(MakeChanges(app, "ABCD", "ABCDZ"));
            const QString again = WholeText(prompter.shown.at(0));
            EXPECT_FALSE(again.startsWith(CodeChangeDone)) << again.toStdString();
            EXPECT_TRUE(again.contains(lost)) << again.toStdString();
            // What was entered since holds no ABCD: nothing of it is said to be changed.
            EXPECT_TRUE(again.contains(lost + " holds only what was entered or put back since it was lost; ")) << again.toStdString();
            EXPECT_EQ(record(), QByteArray(c.file) + ",ABC,ABCX\r\n" + c.file + ",ABCD,ABCDZ\r\n");
        }
        // The user's copy put back: what was entered since taken into it, each entry once, the
        // change made at the selection, and told.
        putBack(lost, real);
        prompter.clear();
        prompter.standing[MsgButtons::YesNoDefaultNo] = MsgAnswer::No;
        MakePendingCodeChanges(app, true, 1);
        prompter.standing.clear();
        EXPECT_EQ(WholeMessages(prompter),
                  QStringList{second ? QStringLiteral("The code changes still to be made have now been made: the files can be "
                                                      "read again.\nABC to ABCX in %1\nABCD to ABCDZ in %1")
                                           .arg(c.file)
                                     : QStringLiteral("The change of the code ABC to ABCX has now been made in %1 too: the "
                                                      "file can be read again.")
                                           .arg(c.file)});
        EXPECT_FALSE(has(PendingCodeChangesFile));
        EXPECT_FALSE(files::lossOf(lost));
        // Its own AB dividend is the one entered since.
        EXPECT_EQ(fileAt(lost), shape == "written since" ? withSinceAtOnce : atOnce.value(c.file));
    }
}

// A file the program emptied itself, one never made that the backup holds no copy of, and one whose
// backup copy is empty too owe nothing, with or without a backup folder: the change is done, said
// so, and nothing is kept for it.
TEST_F(CodeChangeLeftOut, AFileLegitimatelyEmptyOrGoneOwesNothing)
{
    struct Case {
        const char* what;
        const char* file;
        bool beforeBackup;  // done to the file before the backup copies it
        std::function<void(const QString&)> make;
    } cases[] = {
        {"emptied by the program", "DORI1.DIV", false,
         [](const QString& f) { ASSERT_FALSE(RecordFile<DivRecord>(f).rewrite({})); }},
        {"never made, no copy in the backup", "DORI1.OPT", true, [](const QString& f) { ASSERT_TRUE(QFile::remove(f)); }},
        {"the backup's copy empty too", "DORI1.DIV", true, [](const QString& f) { ASSERT_TRUE(QFile::resize(f, 0)); }},
    };
    for (const bool withBackup : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (withBackup ? "" : ", no backup folder"));
            lay();
            if (c.beforeBackup)
                c.make(path(c.file));
            std::optional<BackupOfData> bak;
            if (withBackup)
                bak.emplace(app, app.settings.DataPath);
            else
                app.settings.PFBakPath.clear();
            if (!c.beforeBackup)
                c.make(path(c.file));
            prompter.clear();
            ASSERT_TRUE(MakeChanges(app, "ABC", "ABCX"));
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_TRUE(prompter.shown[0].text.startsWith(CodeChangeDone + "\n")) << prompter.shown[0].text.toStdString();
            EXPECT_FALSE(has(PendingCodeChangesFile));
        }
}

// The code list lost outside the program (deleted, cut to nothing, or holding only what was
// entered since) would come back under the old code, and the portfolio list so lost names no
// portfolio whose files the change would visit (their files kept the old code, the change called
// done): the change asks whether its entries may go, No the default, and then changes nothing,
// naming the list, where its entries are and the way back; Yes lets them go, and the change goes
// on with the list as it stands, a file lost with the portfolio list owing it still. An empty price
// list, which took nothing, is named, the change not called done.
TEST_F(CodeChangeLeftOut, ALostCodeListOrPortfolioListStopsTheChangeTillItsEntriesGoAndAnEmptyPriceListIsNamed)
{
    const struct {
        QString file;
        const char* lead;
        QList<const char*> shapes;
    } lists[] = {
        {AsxCodesFile, "The code was not changed, as the list would keep the old code once back: ", {"deleted", "cut", "written since"}},
        {PFHeadFile, "The code was not changed, as the files of the portfolios the list names would keep the old code: ", {"cut"}},
    };
    for (const auto& [file, lead, shapes] : lists)
        for (const char* shape : shapes) {
            SCOPED_TRACE(file.toStdString() + " " + shape);
            for (const bool letGo : {false, true}) {
                lay();
                BackupOfData bak(app, app.settings.DataPath);
                startLooksAt(dir.path());
                const QString list = path(file);
                ASSERT_TRUE(QByteArray(shape) == "deleted" ? QFile::remove(list) : QFile::resize(list, 0));
                if (QByteArray(shape) == "written since")
                    ASSERT_FALSE(RecordFile<AsxRecord>(list).append(listed("XYZ", "XYZ LTD")));
                // Lost with the portfolio list, a trades file a buy was entered into since.
                if (file == PFHeadFile) {
                    ASSERT_TRUE(QFile::remove(path("DORI1.EQY")));
                    ASSERT_FALSE(RecordFile<EqyRecord>(path("DORI1.EQY")).append(parcel("ABC", "20040601", 2, 5)));
                }
                auto before = snapshot();
                prompter.clear();
                prompter.standing[MsgButtons::YesNoDefaultNo] = letGo ? MsgAnswer::Yes : MsgAnswer::No;
                EXPECT_EQ(MakeChanges(app, "ABC", "ABCX"), letGo);
                prompter.standing.clear();
                ASSERT_GE(prompter.shown.size(), 1u);
                EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::YesNoDefaultNo);
                const QString asked = WholeText(prompter.shown[0]);
                EXPECT_TRUE(asked.startsWith(QString::fromLatin1(lead)
                                             + "this file was lost outside the program, and its entries are not back:\n"))
                    << asked.toStdString();
                EXPECT_TRUE(asked.contains(file + (QByteArray(shape) == "deleted" ? " is not there" : QByteArray(shape) == "cut" ? " is empty" : " holds only what was entered or put back since")))
                    << asked.toStdString();
                EXPECT_TRUE(asked.contains("the backup's copy in " + QDir::toNativeSeparators(QDir::cleanPath(bak.path)) + " holds "))
                    << asked.toStdString();
                EXPECT_TRUE(asked.endsWith("Let its entries go, and go on with the file as it stands? No keeps them lost, and "
                                           "changes nothing."))
                    << asked.toStdString();
                EXPECT_EQ(files::lossOf(list).has_value(), !letGo);
                if (letGo) {
                    // Every other file changed; a lost one of a portfolio the list no longer names
                    // in what was entered since, and owing the change to the entries it lacks.
                    EXPECT_EQ(codes<EqyRecord>("DORI1.EQY").count("ABCX  "), file == AsxCodesFile ? 3 : 1);
                    EXPECT_EQ(record().contains("DORI1.EQY,ABC,ABCX"), file == PFHeadFile) << record().toStdString();
                    continue;
                }
                // Nothing changed but the record of what was told.
                before.remove(files::LeftEmptyRecordName);
                auto after = snapshot();
                after.remove(files::LeftEmptyRecordName);
                EXPECT_EQ(differ(after, before), QStringList());
                EXPECT_EQ(prompter.shown.size(), 1u);
            }
        }

    lay();
    writeList("07Jan04.mv", "");
    prompter.clear();
    ASSERT_TRUE(MakeChanges(app, "ABC", "ABCX"));
    const QString told = WholeText(prompter.shown.at(0));
    EXPECT_TRUE(told.startsWith("The code has been changed, but not yet in every file.\n"
                                + QDir::toNativeSeparators(valuesPath + "07Jan04.mv")
                                + " is empty now (0 bytes): nothing in it took the change. If it is to hold prices (a "
                                  "download just begun), make this change again once it does."))
        << told.toStdString();
    EXPECT_FALSE(has(PendingCodeChangesFile));
}

// The way back the selection names for a lost file, Restore Selected File, brings back the
// backup's copy of an earlier time: it takes the change made since, and says so. A Backup all made
// meanwhile keeps the record of what its copy owes, and Restore all brings the file back changed;
// the copy a Backup all set aside, brought back, takes it too.
TEST_F(CodeChangeLeftOut, TheLostFileBroughtBackFromTheBackupTakesTheChangeOwedToIt)
{
    lay();
    ASSERT_FALSE(change("ABC", "ABCX").error);
    const QByteArray changedAtOnce = fileAt(path("DORI1.DIV"));
    const QStringList changedCodes = codes<DivRecord>("DORI1.DIV");
    const QString data = app.settings.DataPath;

    lay();
    BackupOfData bak(app, data);
    startLooksAt(data);
    ASSERT_TRUE(QFile::remove(path("DORI1.DIV")));
    ASSERT_TRUE(MakeChanges(app, "ABC", "ABCX"));
    prompter.clear();
    ASSERT_TRUE(CopySelectedFile(app, bak.path, data, "DORI1.DIV"));
    EXPECT_TRUE(WholeMessages(prompter).contains(
        "The change of the code ABC to ABCX has now been made in DORI1.DIV too: the file can be read again."))
        << WholeMessages(prompter).join("\n---\n").toStdString();
    EXPECT_EQ(fileAt(path("DORI1.DIV")), changedAtOnce);
    EXPECT_FALSE(has(PendingCodeChangesFile));

    lay();
    BackupOfData whole(app, data);
    startLooksAt(data);
    ASSERT_TRUE(QFile::remove(path("DORI1.DIV")));
    ASSERT_TRUE(MakeChanges(app, "ABC", "ABCX"));
    prompter.standing[MsgButtons::YesNoDefaultNo] = MsgAnswer::No;  // Enter at every question
    (void)CopyBackupFiles(app, data, whole.path, ListCopyFiles(data));
    // The backup keeps its copy of the lost file, and the record of what that copy owes (beside
    // what any copies it held back owe).
    EXPECT_TRUE(fileAt(whole.path + PendingCodeChangesFile).startsWith("DORI1.DIV,ABC,ABCX\r\n"))
        << fileAt(whole.path + PendingCodeChangesFile).toStdString();
    (void)CopyBackupFiles(app, whole.path, data, ListCopyFiles(whole.path));
    EXPECT_EQ(codes<DivRecord>("DORI1.DIV"), changedCodes);
    MakePendingCodeChanges(app, true, 1);
    prompter.standing.clear();
    for (const char* file : {"DORI1.EQY", "DORI1.DIV", "DORI1.OPT"}) {
        SCOPED_TRACE(file);
        const QByteArray held = fileAt(path(file));
        EXPECT_FALSE(held.contains("ABC   ")) << "still on the old code";
    }

    // Lost and written since, a Backup all sets the backup's copy aside, where the entries are; a
    // change made then is made in that copy once Restore Selected File brings it back from there.
    lay();
    BackupOfData withAside(app, data);
    startLooksAt(data);
    ASSERT_TRUE(QFile::remove(path("DORI1.DIV")));
    ASSERT_TRUE(files::lossOf(path("DORI1.DIV")));
    ASSERT_FALSE(RecordFile<DivRecord>(path("DORI1.DIV")).append(div("AB")));  // entered since
    prompter.standing[MsgButtons::YesNoDefaultNo] = MsgAnswer::No;  // Enter at every question
    (void)CopyBackupFiles(app, data, withAside.path, ListCopyFiles(data));
    prompter.standing.clear();
    const std::optional<files::LostFile> lost = files::lossOf(path("DORI1.DIV"));
    ASSERT_TRUE(lost && !lost->copy.isEmpty());
    ASSERT_TRUE(MakeChanges(app, "ABC", "ABCX"));
    EXPECT_EQ(record(), "DORI1.DIV,ABC,ABCX\r\n");
    prompter.clear();
    ASSERT_TRUE(CopySelectedFile(app, QFileInfo(lost->copy).absolutePath() + "/", data, "DORI1.DIV"));
    EXPECT_TRUE(WholeMessages(prompter).contains(
        "The change of the code ABC to ABCX has now been made in DORI1.DIV too: the file can be read again."))
        << WholeMessages(prompter).join("\n---\n").toStdString();
    EXPECT_EQ(fileAt(path("DORI1.DIV")), changedAtOnce);  // its AB dividend is the one entered since
    EXPECT_FALSE(has(PendingCodeChangesFile));
    EXPECT_FALSE(files::lossOf(path("DORI1.DIV")));
}

// A dividend of a lost file typed again after a code change, under the new code, stood twice once
// the copy came back: the copy still held it under the old one, so the merge took the two for two
// entries. The copy takes the change owed to the file first, whichever way it comes back (Restore
// Selected File, the user's own copy put back): the dividend stands once, under the new code. The
// copy put back is back by its entries under the code the change gives them, not by a near match.
TEST_F(CodeChangeLeftOut, AnEntryTypedAgainAfterTheChangeStandsOnceWhenTheCopyComesBack)
{
    enum Way { Restore, PutBackByUser, RestoreOwedByTheBackup };
    const char* wayNames[] = {"Restore Selected File", "the user's own copy put back",
                              "Restore Selected File of a copy the backup's record says owes the change"};
    for (const Way way : {Restore, PutBackByUser, RestoreOwedByTheBackup}) {
        SCOPED_TRACE(wayNames[way]);
        lay();
        const QString data = app.settings.DataPath;
        BackupOfData bak(app, data);
        startLooksAt(data);
        std::vector<DivRecord> before;
        ASSERT_FALSE(RecordFile<DivRecord>(path("DORI1.DIV")).readAll(before));
        const auto abc = std::find_if(before.begin(), before.end(), [](const DivRecord& r) { return r.Code.trimmed() == "ABC"; });
        ASSERT_NE(abc, before.end());
        ASSERT_TRUE(QFile::remove(path("DORI1.DIV")));
        ASSERT_TRUE(files::lossOf(path("DORI1.DIV")));
        if (way == RestoreOwedByTheBackup)  // the data folder's record knows nothing of it
            putBack(bak.path + PendingCodeChangesFile, "DORI1.DIV,ABC,ABCX\r\n");
        else
            ASSERT_TRUE(MakeChanges(app, "ABC", "ABCX"));
        DivRecord again = *abc;
        again.Code = QStringLiteral("ABCX");
        ASSERT_FALSE(RecordFile<DivRecord>(path("DORI1.DIV")).append(again));  // typed again, as the lists now know it
        prompter.standing[MsgButtons::YesNoEscapeKeeps] = MsgAnswer::Yes;
        if (way == PutBackByUser) {
            putBack(path("DORI1.DIV"), fileAt(bak.path + "DORI1.DIV"));
            EXPECT_FALSE(files::lossOf(path("DORI1.DIV")));
            // Looked at once: the program's copy of what was entered since goes with the loss.
            EXPECT_FALSE(QFileInfo::exists(path(files::LostSincePrefix + "dori1.div")));
        } else {
            ASSERT_TRUE(CopySelectedFile(app, bak.path, data, "DORI1.DIV"));
        }
        MakePendingCodeChanges(app, true, 1);
        prompter.standing.clear();
        std::vector<DivRecord> after;
        ASSERT_FALSE(RecordFile<DivRecord>(path("DORI1.DIV")).readAll(after));
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const DivRecord& r) { return r.Code.trimmed() == "ABCX"; }), 1);
        EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const DivRecord& r) { return r.Code.trimmed() == "ABC"; }), 0);
        EXPECT_FALSE(has(PendingCodeChangesFile));
    }
}

// Every dividend of a lost file typed again under the code a change gave it: the loss ended where
// the change was made during the loss, but stood for good, every report marking the file, where it
// was made before the loss, after the copy holding its entries was taken. That copy's entries are
// judged under the codes changed since it was taken: each typed again, the loss is over.
TEST_F(CodeChangeLeftOut, EveryEntryTypedAgainUnderACodeChangedSinceTheCopyEndsTheLoss)
{
    for (const bool beforeTheLoss : {true, false}) {
        SCOPED_TRACE(beforeTheLoss ? "changed before the loss" : "changed during the loss");
        lay();
        const QString data = app.settings.DataPath;
        BackupOfData bak(app, data);
        ASSERT_TRUE(takenAnHourAgo(bak.path));
        startLooksAt(data);
        std::vector<DivRecord> before;
        ASSERT_FALSE(RecordFile<DivRecord>(path("DORI1.DIV")).readAll(before));
        ASSERT_GE(before.size(), 2u);
        if (beforeTheLoss)
            ASSERT_TRUE(MakeChanges(app, "ABC", "ABCX"));
        ASSERT_TRUE(QFile::remove(path("DORI1.DIV")));
        ASSERT_TRUE(files::lossOf(path("DORI1.DIV")));
        if (!beforeTheLoss)
            (void)MakeChanges(app, "ABC", "ABCX");  // owed to the lost file
        for (size_t i = 0; i < before.size(); ++i) {
            DivRecord again = before[i];
            if (again.Code.trimmed() == "ABC")
                again.Code = QStringLiteral("ABCX");  // as the lists now know it
            ASSERT_FALSE(RecordFile<DivRecord>(path("DORI1.DIV")).append(again));
            EXPECT_EQ(bool(files::lossOf(path("DORI1.DIV"))), i + 1 < before.size()) << i;
        }
    }
}

// At 99 portfolios, a trades file deleted and a dividends file cut to nothing outside the program:
// each owes the change; the options files never made, which the backup holds no copy of, owe
// nothing; every other file takes it.
TEST_F(CodeChangeLeftOut, AtNinetyNinePortfoliosEachLostFileOwesTheChangeAndNoOther)
{
    std::map<int, QString> names;
    for (int n = 1; n <= MaxPortfolios; ++n) {
        names[n] = QStringLiteral("Portfolio %1").arg(n);
        writeRecords<EqyRecord>(path(QStringLiteral("DORI%1.EQY").arg(n)), {parcel("ABC", "20040105", 1, n)});
        writeRecords<DivRecord>(path(QStringLiteral("DORI%1.DIV").arg(n)), {div("ABC")});
    }
    writeRegister(names);
    writeRecords<AsxRecord>(path(AsxCodesFile), {listed("ABC", "ABC LTD")});
    BackupOfData bak(app, app.settings.DataPath);
    startLooksAt(dir.path());
    ASSERT_TRUE(QFile::remove(path("DORI50.EQY")));
    ASSERT_TRUE(QFile::resize(path("DORI99.DIV"), 0));
    const CodeChangeResult r = ChangeSecurityCode(app.settings.DataPath, valuesPath, "ABC", "ABCX");
    ASSERT_FALSE(r.error);
    EXPECT_EQ(record(), "DORI50.EQY,ABC,ABCX\r\nDORI99.DIV,ABC,ABCX\r\n");
    ASSERT_EQ(r.lost.size(), 2u);
    EXPECT_TRUE(r.lost[0].missing);
    EXPECT_FALSE(r.lost[1].missing);
    EXPECT_EQ(r.changedFiles.size(), qsizetype(2 * MaxPortfolios - 2 + 1));
}
