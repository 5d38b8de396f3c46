// Conversion of old equity files and the version check of the transaction files.
#include "portfolio/OldRecords.h"
#include "portfolio/PortfolioList.h"
#include "portfolio/VersionCheck.h"
#include "core/SettingsStore.h"
#include "support/PortfolioFixture.h"
#include "support/StoredSettings.h"
#include "support/ReadCuts.h"
#include "support/FileLooks.h"
#include "support/IoFaults.h"
#include "support/ShownWhole.h"
#include "support/QStringPrint.h"
#include "portfolio/PendingCodeChanges.h"
#include <QDir>
#include <cstring>

using namespace vemo;
using vemo::testing::readRecords;
using vemo::testing::writeRecords;

namespace {

class VersionCheck : public PortfolioFixture {
protected:
    VersionCheck()
    {
        writeRegister({{3, "Three"}});
        selectState(3, "Three");
        DeleteSetting(QStringLiteral("Ver7"));
    }
    bool checkRan() const { return shell.box.log.contains("start:Version Check|Checking Portfolios"); }
};

OldEqtRecord oldEqt(const QString& code, const QString& type, int holding, const QString& srn = "123456789")
{
    OldEqtRecord r;
    r.Code = code;
    r.TranDate = "19960105";
    r.TranType = type;
    r.Details = "old";
    r.Holding = holding;
    r.Units = holding;
    r.UnitPrice = 2.5f;
    r.Charges = Money::fromRaw(295000);
    r.TotalCost = Money::fromInt(3779);
    r.SeqNo = 1;
    r.Broker = "CMC";
    r.SrnNo = srn;
    return r;
}

EqyRecord eqyRec(const QString& code, const QString& type)
{
    EqyRecord r;
    r.Code = code;
    r.TranDate = "20010301";
    r.TranType = type;
    r.Units = r.Holding = Money::fromInt(100);
    return r;
}

// An equity record of the layout before the version mark (its mark and spare blank).
EqyRecord oldEqy(const QString& code, const QString& type, Money gst)
{
    EqyRecord r = eqyRec(code, type);
    r.GSTPaid = gst;
    r.VerMark = " ";
    return r;
}

} // namespace

TEST_F(VersionCheck, SelectionConvertsAnOldEquityFileQuietly)
{
    writeRecords<OldEqtRecord>(path("DORI3.EQT"), {oldEqt("bhp", "B", 1500), oldEqt("BHP", "S", 0), oldEqt("NCP", "2", 0)});
    writeRecords<AsxRecord>(path("ASXCodes.lst"), {AsxRecord{"BHP", "BHP Ltd", "", "012", ""}});
    dir.write("DORI3.EQY", "");
    PortfolioList list(app);
    list.load();
    list.highlight(3);
    ASSERT_TRUE(list.select());

    EXPECT_TRUE(prompter.messages().isEmpty());
    const auto recs = readRecords<EqyRecord>(path("DORI3.EQY"));
    ASSERT_EQ(recs.size(), 3u);
    // 1,500 whole units become the fixed value 1,500.0000.
    EXPECT_EQ(recs[0].Holding, Money::fromInt(1500));
    EXPECT_EQ(recs[0].Units, Money::fromInt(1500));
    EXPECT_EQ(recs[0].Code.trimmed(), "BHP");
    EXPECT_EQ(recs[0].SrnNo, "123456789   ");
    EXPECT_EQ(recs[0].Charges, Money::fromRaw(295000));
    EXPECT_FLOAT_EQ(recs[0].UnitPrice, 2.5f);
    EXPECT_EQ(recs[0].Broker.trimmed(), "CMC");
    // The full check that follows the conversion marks the records.
    EXPECT_TRUE(checkRan());
    for (const auto& r : recs) {
        EXPECT_EQ(r.VerMark, "7");
        EXPECT_EQ(r.Spare, QString(19, ' '));
        EXPECT_EQ(r.BankAcct, "   ");
        EXPECT_EQ(r.GSTPaid, Money{});
    }
    EXPECT_EQ(recs[0].IndClass, 12);
    EXPECT_EQ(recs[2].IndClass, 0);  // not in the code list
    EXPECT_EQ(recs[0].InstFlag, " ");
    EXPECT_EQ(recs[2].InstFlag, "I");
    EXPECT_TRUE(has("DORI3.EQT"));  // the old file stays
    EXPECT_FALSE(app.settings.ConvertQuiet);
    EXPECT_EQ(GetSetting("Ver7"), "True");
}

TEST_F(VersionCheck, ConvertTo97AsksFirstAndLeavesFilledFilesAlone)
{
    writeRecords<OldEqtRecord>(path("DORI3.EQT"), {oldEqt("BHP", "B", 10)});
    prompter.answers = {MsgAnswer::No};
    EXPECT_EQ(ConvertTo97(app, "DORI3.EQY", false), ConvertResult::Declined);
    EXPECT_EQ(prompter.messages()[0],
              "Your equity transaction file DORI3.EQT requires conversion to allow for the extra recording "
              "features of Vemo Portfolio Manager 7 and later.\nDo you wish to proceed with this conversion ?");
    EXPECT_EQ(prompter.lastMessage()->title, "Equity File Conversion");
    EXPECT_FALSE(has("DORI3.EQY"));

    prompter.clear();
    EXPECT_EQ(ConvertTo97(app, "DORI3.EQY", false), ConvertResult::Done);
    EXPECT_EQ(prompter.messages().last(), "File converted.\nThe new equity file is DORI3.EQY");
    EXPECT_EQ(prompter.lastMessage()->title, "File Converted");

    // With records in the equity file nothing more happens, and nothing is said.
    prompter.clear();
    const QByteArray before = dir.read("DORI3.EQY");
    EXPECT_EQ(ConvertTo97(app, "DORI3.EQY", false), ConvertResult::NothingToDo);
    EXPECT_EQ(prompter.messages().size(), 1);  // only the question
    EXPECT_EQ(dir.read("DORI3.EQY"), before);
}

// An equity file, old or new, that could not be looked at (a link that leads round in a circle)
// or a folder in its place was taken for none: the conversion made an empty file there or
// failed with a reason of its own. It is named with the system's reason and nothing is made.
TEST_F(VersionCheck, AConversionNamesAFileThatCannotBeLookedAt)
{
    for (const char* name : {"DORI3.EQY", "DORI3.EQT"})
        for (const bool folder : {false, true}) {
            SCOPED_TRACE(std::string(name) + (folder ? ", a folder" : ", a look that fails"));
            for (const char* n : {"DORI3.EQY", "DORI3.EQT"})
                QFile::remove(path(n)), dir.removeMade(path(n));
            writeRecords<OldEqtRecord>(path("DORI3.EQT"), {oldEqt("BHP", "B", 10)});
            QFile::remove(path(name));
            ASSERT_TRUE(folder ? QDir().mkpath(path(name)) : QFile::link(name, path(name)));
            const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
            prompter.clear();
            EXPECT_EQ(ConvertTo97(app, "DORI3.EQY", true), ConvertResult::FileFailed);
            ASSERT_EQ(prompter.messages().size(), 1);
            EXPECT_TRUE(prompter.messages()[0].contains(QDir::toNativeSeparators(path(name))
                                                         + (folder ? "" : ": Too many levels of symbolic links")))
                << prompter.messages()[0].toStdString();
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), before);
        }
}

// At the selection, an empty equity file beside an earlier version's one that could not be looked
// at was left as it stood, the portfolio showing no trades without a word.
TEST_F(VersionCheck, TheSelectionNamesAnEarlierEquityFileThatCannotBeLookedAt)
{
    selectState(3, "Growth");
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder" : "a look that fails");
        QFile::remove(path("DORI3.EQT")), dir.removeMade(path("DORI3.EQT"));
        writeRecords<EqyRecord>(path("DORI3.EQY"), {});
        ASSERT_TRUE(folder ? QDir().mkpath(path("DORI3.EQT")) : QFile::link("DORI3.EQT", path("DORI3.EQT")));
        prompter.clear();
        EquityCheck(app);
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_TRUE(prompter.messages()[0].contains(QDir::toNativeSeparators(path("DORI3.EQT"))))
            << prompter.messages()[0].toStdString();
        EXPECT_EQ(sizeOf("DORI3.EQY"), 0);
    }
}

TEST_F(VersionCheck, ChkVer4QuietForAPortfolioWithoutFiles)
{
    app.settings.ConvertQuiet = true;
    QStringList status;
    EXPECT_TRUE(ChkVer4(app, [&](const QString& s) { status << s; }));
    EXPECT_EQ(status, (QStringList{"Converting V4 files", "Checking DORI3.EQY"}));
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(sizeOf("DORI3.EQY"), 0);
    EXPECT_EQ(sizeOf("DORI3.EQT"), 0);
    EXPECT_FALSE(app.settings.ConvertQuiet);
    EXPECT_TRUE(shell.menusEnabled);
}

TEST_F(VersionCheck, OldLayoutOptionsFileIsConvertedWhole)
{
    OldOptRecord o;
    o.Code = "BHPO";
    o.TranDate = "19990105";
    o.OptKind = "CB";
    o.ExpiryDate = "5/12/04";
    o.Strike = Money::fromRaw(125000);
    o.ContractNo = "C1";
    o.Contracts = Money::fromInt(2);
    o.TotalCost = Money::fromInt(500);
    o.OrigContractNo = "  C0";
    o.BuyCost = Money::fromInt(450);
    o.ProfitLoss = Money::fromInt(-50);
    o.Broker = "  CMC";
    o.Details = " opened";
    o.SeqNo = 4;
    o.BuyDate = "  981201";
    o.Spare3 = " 12";
    o.CancelsCode = " BHPX";
    OldOptRecord o2 = o;
    o2.OptKind = "CS";
    writeRecords<OldOptRecord>(path("DORI3.OPT"), {o, o2});

    EXPECT_TRUE(CheckVer7(app));
    const auto recs = readRecords<OptRecord>(path("DORI3.OPT"));
    ASSERT_EQ(recs.size(), 2u);
    const OptRecord& n = recs[0];
    EXPECT_EQ(n.Code.trimmed(), "BHPO");
    EXPECT_EQ(n.ExpiryDate.trimmed(), "5/12/04");
    EXPECT_EQ(n.Strike, Money::fromRaw(125000));
    EXPECT_EQ(n.Contracts, Money::fromInt(2));
    EXPECT_EQ(n.BuyCost, Money::fromInt(450));
    EXPECT_EQ(n.ProfitLoss, Money::fromInt(-50));
    EXPECT_EQ(n.OrigContractNo, "C0          ");
    EXPECT_EQ(n.Broker, "CMC   ");
    EXPECT_EQ(n.Details.trimmed(), "opened");
    EXPECT_TRUE(n.Details.toString().startsWith("opened"));
    EXPECT_EQ(n.SeqNo, 4);
    EXPECT_EQ(n.BuyDate, "981201  ");
    EXPECT_EQ(n.Spare3, "12 ");
    EXPECT_EQ(n.CancelsCode, "BHPX  ");
    EXPECT_EQ(n.GSTPaid, Money{});
    EXPECT_EQ(n.VerMark, "7");
    EXPECT_EQ(n.Spare, QString(11, ' '));
    EXPECT_EQ(recs[1].OptKind, "CS");
}

TEST_F(VersionCheck, AnOldOptionsFileWithABlankKindIsConvertedNotRefusedAtEverySelection)
{
    OldOptRecord blank;
    blank.Code = "BHPO";
    blank.TranDate = "19990105";
    blank.OptKind = "  ";
    blank.ContractNo = "C1";
    OldOptRecord cb = blank;
    cb.OptKind = "CB";
    writeRecords<OldOptRecord>(path("DORI3.OPT"), {blank, cb});

    EXPECT_TRUE(CheckVer7(app));
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.messages().join("|").toStdString();
    const auto recs = readRecords<OptRecord>(path("DORI3.OPT"));
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].OptKind, "  ");  // kept blank
    EXPECT_EQ(recs[0].VerMark, "7");
    EXPECT_EQ(recs[0].ContractNo.trimmed(), "C1");
    EXPECT_EQ(recs[1].OptKind, "CB");

    // The next selection finds the file current: no check, no message.
    const QByteArray converted = dir.read("DORI3.OPT");
    EXPECT_FALSE(CheckVer7(app));
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(dir.read("DORI3.OPT"), converted);
}

TEST_F(VersionCheck, GstIsClearedOnlyInRecordsOfTheOldLayout)
{
    EqyRecord current = eqyRec("ABC", "B");
    current.GSTPaid = Money::fromInt(150000);
    EqyRecord currentNeg = eqyRec("ABC", "B");
    currentNeg.GSTPaid = Money::fromRaw(-1);
    writeRecords<EqyRecord>(path("DORI3.EQY"),
                            {oldEqy("ABC", "B", Money::fromRaw(-1)), oldEqy("ABC", "B", Money::fromRaw(1000000001)),
                             oldEqy("ABC", "B", Money::fromInt(100000)), oldEqy("ABC", "B", Money{}), current,
                             currentNeg});
    ProRecord p1, p2, p3;
    for (ProRecord* p : {&p1, &p2})
        p->VerMark = " ";
    p1.GSTPaid = Money::fromRaw(99);   // 0.0099
    p2.GSTPaid = Money::fromRaw(100);  // 0.01
    p3.GSTPaid = Money::fromRaw(99);   // current: kept
    p1.Code = p2.Code = p3.Code = "flat1";
    writeRecords<ProRecord>(path("DORI3.PRO"), {p1, p2, p3});

    ASSERT_TRUE(CheckPortfolioFiles(app));
    const auto e = readRecords<EqyRecord>(path("DORI3.EQY"));
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].GSTPaid, Money{});                   // -0.0001, old
    EXPECT_EQ(e[1].GSTPaid, Money{});                   // 100000.0001, old
    EXPECT_EQ(e[2].GSTPaid, Money::fromInt(100000));    // the limit stays
    EXPECT_EQ(e[3].GSTPaid, Money{});
    EXPECT_EQ(e[4].GSTPaid, Money::fromInt(150000));    // current record: as entered
    EXPECT_EQ(e[5].GSTPaid, Money::fromRaw(-1));
    const auto p = readRecords<ProRecord>(path("DORI3.PRO"));
    EXPECT_EQ(p[0].GSTPaid, Money{});
    EXPECT_EQ(p[1].GSTPaid, Money::fromRaw(100));
    EXPECT_EQ(p[2].GSTPaid, Money::fromRaw(99));
    EXPECT_EQ(p[0].Code.trimmed(), "FLAT1");  // property codes come out in upper case
}

// A deposits file converted for its older records keeps, in this version's records, how their
// money went; an older layout's bytes there were spare, and are cleared.
TEST_F(VersionCheck, ADepositsMarksAreKeptInCurrentRecordsAndClearedInOldOnes)
{
    DepRecord old, current;
    for (DepRecord* r : {&old, &current}) {
        r->Code = "td1";
        r->TranType = "I";
        r->DepAmount = Money::fromInt(10000);
        r->IntReceived = Money::fromInt(250);
        SetDepositPosting(*r, DepositPosting::ThisWay, 1);
        SetDepositAmountPosted(*r, false);
        SetDepositIncomePosted(*r, false);
    }
    old.VerMark = " ";
    writeRecords<DepRecord>(path("DORI3.DEP"), {old, current});
    ASSERT_TRUE(CheckPortfolioFiles(app));
    const auto d = readRecords<DepRecord>(path("DORI3.DEP"));
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].BankAcct.toString() + d[0].PostMark.toString() + d[0].AmountMark.toString()
                  + d[0].IncomeMark.toString() + d[0].Spare.toString(),
              QString(11, QLatin1Char(' ')));
    EXPECT_EQ(DepositHeldChange(d[0]), Money::fromInt(10250));  // an earlier version's: every column
    EXPECT_EQ(d[1].AmountMark, "U");
    EXPECT_EQ(d[1].IncomeMark, "K");
    EXPECT_EQ(DepositHeldChange(d[1]), Money::fromInt(250));  // never placed; the interest kept
}

TEST_F(VersionCheck, InstalmentFlagAndCodeCase)
{
    EqyRecord sale = eqyRec("abc", "S");
    sale.InstFlag = "I";  // a current sale from an instalment parcel
    EqyRecord oldSale = oldEqy("abc", "S", Money{});
    oldSale.InstFlag = "I";
    EqyRecord junkBuy = eqyRec("abc", "B");
    junkBuy.InstFlag = "Q";
    writeRecords<EqyRecord>(path("DORI3.EQY"), {oldEqy("abc", "B", Money{}), oldEqy("abc", "1", Money{}),
                                                oldEqy("abc", "9", Money{}), oldEqy("abc", "M", Money{}), sale,
                                                oldSale, junkBuy});
    DivRecord d;
    d.Code = "abc";
    d.VerMark = " ";
    writeRecords<DivRecord>(path("DORI3.DIV"), {d});
    ASSERT_TRUE(CheckPortfolioFiles(app));
    const auto e = readRecords<EqyRecord>(path("DORI3.EQY"));
    const QStringList flags = {" ", "I", "I", " ", "I", " ", " "};
    for (size_t i = 0; i < e.size(); ++i)
        EXPECT_EQ(e[i].InstFlag, flags[qsizetype(i)]) << i;
    EXPECT_EQ(e[0].Code.trimmed(), "abc");  // equity codes keep their case
    EXPECT_EQ(readRecords<DivRecord>(path("DORI3.DIV"))[0].Code.trimmed(), "ABC");
}

TEST_F(VersionCheck, CodeLettersWithoutASingleCapitalInTheCodePageStayAsTheyAre)
{
    // Upper-casing as the sorts do: "\u00b5" has no capital in the code page and "\u00df" no
    // single-letter one, so neither becomes "?" nor "SS".
    DivRecord d;
    d.Code = QString::fromUtf8("\u00b5b\u00df");
    d.VerMark = " ";
    writeRecords<DivRecord>(path("DORI3.DIV"), {d});
    ASSERT_TRUE(CheckPortfolioFiles(app));
    EXPECT_EQ(readRecords<DivRecord>(path("DORI3.DIV"))[0].Code.trimmed(), QString::fromUtf8("\u00b5B\u00df"));
}

TEST_F(VersionCheck, CheckVer7DecidesFromRecordOne)
{
    writeRecords<EqyRecord>(path("DORI3.EQY"), {eqyRec("ABC", "B")});
    DivRecord oldDiv;
    oldDiv.VerMark = " ";
    writeRecords<DivRecord>(path("DORI3.DIV"), {oldDiv});
    EXPECT_FALSE(CheckVer7(app));  // only the dividends file is old: not tested
    EXPECT_FALSE(checkRan());

    OptRecord opt;
    opt.OptKind = "CB";
    opt.TranDate = "20010101";
    opt.VerMark = " ";
    OptRecord opt2 = opt;
    writeRecords<OptRecord>(path("DORI3.OPT"), {OptRecord{}, opt2});
    EXPECT_FALSE(CheckVer7(app));  // record 1 current

    // Record 1 without the mark: the run converts; a current record 1 keeps the file in place.
    writeRecords<OptRecord>(path("DORI3.OPT"), {opt});
    EXPECT_TRUE(CheckVer7(app));
    EXPECT_TRUE(checkRan());
    EXPECT_EQ(readRecords<DivRecord>(path("DORI3.DIV"))[0].VerMark, "7");
}

TEST_F(VersionCheck, RegisterWithoutRecordsDoesNotWriteVer7)
{
    dir.write("PFHEAD.JUV", "");
    EXPECT_FALSE(CheckPortfolioFiles(app));
    EXPECT_TRUE(shell.box.log.contains("close"));
    EXPECT_FALSE(shell.box.open);
    EXPECT_EQ(GetSetting("Ver7"), "");
}

TEST_F(VersionCheck, DamagedFilesAreReportedAndLeftUnchanged)
{
    // An equity file of the wrong length, an old equity file with garbage and an old options
    // file with garbage: each is reported and left as it was; the other files are converted.
    QByteArray eqy = eqyRec("ABC", "B").encode() + "xx";
    dir.write("DORI3.EQY", eqy);
    DivRecord d;
    d.VerMark = " ";
    writeRecords<DivRecord>(path("DORI3.DIV"), {d});
    QByteArray opt(212, 'Z');
    dir.write("DORI3.OPT", opt);

    EXPECT_TRUE(CheckVer7(app));
    const QStringList msgs = prompter.messages();
    ASSERT_EQ(msgs.size(), 2);
    EXPECT_TRUE(msgs[0].contains("DORI3.EQY is damaged")) << msgs[0].toStdString();
    EXPECT_TRUE(msgs[1].contains("DORI3.OPT cannot be converted")) << msgs[1].toStdString();
    EXPECT_EQ(dir.read("DORI3.EQY"), eqy);
    EXPECT_EQ(dir.read("DORI3.OPT"), opt);
    EXPECT_EQ(readRecords<DivRecord>(path("DORI3.DIV"))[0].VerMark, "7");

    // The old equity file with garbage: nothing is created or changed.
    prompter.clear();
    dir.write("DORI5.EQT", QByteArray(160, '\x01'));
    EXPECT_EQ(ConvertTo97(app, "DORI5.EQY", true), ConvertResult::Refused);
    EXPECT_TRUE(prompter.messages()[0].contains("DORI5.EQT cannot be converted"));
    EXPECT_FALSE(has("DORI5.EQY"));
    dir.write("DORI5.EQT", oldEqt("ABC", "B", 5).encode() + "abc");
    prompter.clear();
    EXPECT_EQ(ConvertTo97(app, "DORI5.EQY", true), ConvertResult::Refused);
    EXPECT_TRUE(prompter.messages()[0].contains("not a whole number of records"));
    EXPECT_FALSE(has("DORI5.EQY"));
}

TEST_F(VersionCheck, IndustryClassLookUp)
{
    EXPECT_EQ(GetIndustryClass(app.settings.DataPath, "BHP"), "");
    EXPECT_TRUE(has("ASXCodes.lst"));  // created empty
    writeRecords<AsxRecord>(path("ASXCodes.lst"),
                            {AsxRecord{"abc", "lower", "", "007", ""}, AsxRecord{"BHP", "BHP", "", " 12", ""},
                             AsxRecord{"XYZ", "odd", "", "n/a", ""}});
    EXPECT_EQ(GetIndustryClass(app.settings.DataPath, "ABC"), "");  // codes compare with case
    EXPECT_EQ(GetIndustryClass(app.settings.DataPath, "abc"), "007");
    EXPECT_EQ(GetIndustryClass(app.settings.DataPath, " BHP "), "012");
    EXPECT_EQ(GetIndustryClass(app.settings.DataPath, "XYZ"), "n/a");
    EXPECT_EQ(GetIndustryClass(app.settings.DataPath, "  "), "");
}

TEST_F(VersionCheck, ADamagedCodeListIsReportedAndTheClassesStay)
{
    EqyRecord buy = eqyRec("BHP", "B");
    buy.IndClass = 12;
    writeRecords<EqyRecord>(path("DORI3.EQY"), {buy});
    const QByteArray list = AsxRecord{"BHP", "BHP Ltd", "", "044", ""}.encode() + "xx";
    dir.write("ASXCodes.lst", list);  // not a whole number of records

    ASSERT_TRUE(CheckPortfolioFiles(app));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    const auto e = readRecords<EqyRecord>(path("DORI3.EQY"));
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].IndClass, 12);  // not 0, not 44 from a list that was refused
    EXPECT_EQ(e[0].VerMark, "7");  // the rest of the check went on
    EXPECT_EQ(dir.read("ASXCodes.lst"), list);
    EXPECT_EQ(GetIndustryClass(app.settings.DataPath, "BHP"), "");
}

// An equity file whose read failed part-way was passed over as one without codes: the class
// table lacked its codes, and its records, once written, would have lost their classes. The
// check stops, told, before it writes anything.
TEST_F(VersionCheck, AnEquityFileThatCannotBeReadStopsTheCheckBeforeAnyWrite)
{
    EqyRecord buy = oldEqy("BHP", "B", Money{});
    buy.IndClass = 12;
    writeRecords<EqyRecord>(path("DORI3.EQY"), {buy, oldEqy("CBA", "B", Money{})});
    dir.write("ASXCodes.lst", AsxRecord{"BHP", "BHP Ltd", "", "012", ""}.encode());
    const QByteArray before = dir.read("DORI3.EQY");
    {
        const vemo::testing::ReadCut cut("DORI3.EQY", EqyRecord::Length + 10);
        EXPECT_FALSE(CheckPortfolioFiles(app));
    }
    EXPECT_EQ(prompter.messages(), QStringList{"There is a device problem. Check and retry\nDevice I/O error (read): "
                                               + QDir::toNativeSeparators(path("DORI3.EQY")) + ": "
                                               + QString::fromLocal8Bit(std::strerror(EIO))});
    EXPECT_EQ(dir.read("DORI3.EQY"), before);
    EXPECT_FALSE(has("temp.wk1"));
}

TEST_F(VersionCheck, VersionMarksLieWhereTheLayoutsPutThem)
{
    // The record layouts of the four files whose first record the selection probes.
    EXPECT_EQ(reccodec::offsetOf(&EqyRecord::VerMark), 172);
    EXPECT_EQ(reccodec::offsetOf(&ProRecord::VerMark), 102);
    EXPECT_EQ(reccodec::offsetOf(&DepRecord::VerMark), 84);
    EXPECT_EQ(reccodec::offsetOf(&OptRecord::VerMark), 200);
    const QByteArray bytes = eqyRec("BHP", "B").encode();
    EXPECT_EQ(bytes.at(reccodec::offsetOf(&EqyRecord::VerMark)), '7');
}

// 99 portfolios; portfolio 50's share file, the user's link into a stick, still owes a code change
// it cannot take now (the stick back read-only). Each selection of it took the file left out for
// an old one and ran the version check over every portfolio (every file read, and rewritten where
// it could be), telling "Version Check: Portfolio 50 ... is left as it was". Left out, it is passed
// over as the same file away is: the selection reads no other portfolio's file (its look for losses
// looks at each once, as with the stick away), reads no more than with the stick away, and tells
// nothing of an old file.
TEST_F(VersionCheck, AFileLeftOutForTheCodeChangeItOwesCostsASelectionNoMoreThanAFileAway)
{
    std::map<int, QString> names;
    for (int n = 1; n <= 99; ++n) {
        names[n] = QStringLiteral("Portfolio %1").arg(n);
        std::vector<EqyRecord> trades;
        for (int k = 0; k < 40; ++k) {
            EqyRecord r = eqyRec(QStringLiteral("C%1").arg(k, 3, 10, QLatin1Char('0')), "B");
            r.VerMark = "7";
            trades.push_back(r);
        }
        writeRecords<EqyRecord>(path(QStringLiteral("DORI%1.EQY").arg(n)), trades);
    }
    writeRegister(names);
    const QString stick = dir.path() + "/Stick";
    ASSERT_TRUE(QDir().mkpath(stick));
    ASSERT_TRUE(QFile::rename(path("DORI50.EQY"), stick + "/DORI50.EQY"));
    ASSERT_TRUE(QFile::link(stick + "/DORI50.EQY", path("DORI50.EQY")));
    dir.write(PendingCodeChangesFile, "DORI50.EQY,C001,C001X\r\n");

    struct Cost {
        qint64 bytes = 0;  // of the portfolios' files
        long looks = 0;
        QStringList others, told;
        int mostAtAnother = 0;  // looks at any one file of another portfolio
    };
    auto select = [&] {
        prompter.clear();
        shell.box.log.clear();
        Cost c;
        vemo::testing::FileLooks looks;
        vemo::testing::BytesRead read("DORI");
        EXPECT_TRUE(MakePortfolioCurrent(app, 50, names[50], 0));
        c.bytes = vemo::testing::BytesRead::count();
        c.looks = looks.count();
        c.others = vemo::testing::namesOfOtherPortfolios(looks, dir.path(), {50});
        for (const QString& name : std::as_const(c.others))
            c.mostAtAnother = std::max(c.mostAtAnother, looks.at(path(name)));
        c.told = vemo::testing::WholeMessages(prompter);
        return c;
    };
    ASSERT_TRUE(QDir().rename(stick, stick + "-away"));
    const Cost away = select();
    ASSERT_TRUE(QDir().rename(stick + "-away", stick));
    // The first selection tries the change (the file read to plan it, the write refused); each
    // later one, the file and its folder as they were, reads and looks at no more than with the
    // file away (the record of what is owed aside).
    for (int time = 1; time <= 3; ++time) {
        SCOPED_TRACE(QStringLiteral("selection %1").arg(time).toStdString());
        ReadOnlyFolders readOnly({stick});
        const Cost leftOut = select();
        EXPECT_FALSE(checkRan());
        // Another portfolio's file is looked at once, by the selection's look for losses, as with
        // the file away, and never read.
        EXPECT_EQ(leftOut.others, away.others);
        EXPECT_LE(leftOut.mostAtAnother, 1);
        EXPECT_EQ(leftOut.told.filter("Version Check"), QStringList());
        EXPECT_EQ(leftOut.told.filter("left as it was"), QStringList());
        if (time == 1)
            continue;
        EXPECT_LE(leftOut.bytes, away.bytes) << leftOut.bytes << " bytes read, " << away.bytes << " with the file away";
        EXPECT_LE(leftOut.looks, away.looks);
    }
    EXPECT_LE(away.mostAtAnother, 1);
    EXPECT_EQ(away.bytes, 0);  // no portfolio's file read
    EXPECT_EQ(dir.read(PendingCodeChangesFile), "DORI50.EQY,C001,C001X\r\n");
    EXPECT_FALSE(GetSetting("Ver7") == "True");
}
