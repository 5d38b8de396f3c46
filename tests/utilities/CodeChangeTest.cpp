// The change of a security code across every portfolio, the code list and the price lists:
// the entry checks, which records and lines change, the clash with a code already in use, and
// that a failure anywhere leaves every file as it was.
#include "utilities/CodeChange.h"
#include "portfolio/AsxCodeList.h"
#include "support/LinkKinds.h"
#include "support/IoFaults.h"
#include "support/QStringPrint.h"
#include <cstring>
#include "UtilityFixture.h"
#include "core/CommitRecovery.h"

using namespace vemo;
using vemo::testing::readRecords;
using vemo::testing::writeRecords;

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
    // No work file stays behind.
    EXPECT_EQ(after.size(), before.size());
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
    ASSERT_EQ(steps.count("rename"), 5);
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
