// Sorting and packing of the record files.
#include "portfolio/Sorts.h"
#include "portfolio/RecordFile.h"
#include "core/App.h"
#include "support/FakeShell.h"
#include "support/ScriptedPrompter.h"
#include "support/RecordFixtures.h"
#include "support/TempDir.h"
#include <QDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <random>

using namespace vemo;
using namespace vemo::testing;

namespace {

// Each test gets a folder of its own and an App wired to a fake shell and prompter. A test writes
// a record file, runs one sort and reads the file back. The App holds pointers to shell and
// prompter, so it is declared after them and destroyed before them.
struct SortFixture : ::testing::Test {
    TestFolder t;
    FakeShell shell;
    ScriptedPrompter prompter;
    App app;
    SortFixture()
    {
        app.shell = &shell;
        app.prompter = &prompter;
        app.settings.DataPath = t.path() + "/";
        app.pf.EqyFile = "DORI7.EQY";
        app.pf.DivFile = "DORI7.DIV";
        app.pf.OptFile = "DORI7.OPT";
        app.pf.DepFile = "DORI7.DEP";
        app.pf.ProFile = "DORI7.PRO";
        app.hand.PickNo = -1;  // so "not set" shows
    }
    QString file(const QString& n) const { return t.file(n); }

    // Short description of each share record: code date type seq [buydate].
    QStringList eqyOrder() const
    {
        // The joined text is simplified, so padding and blank fields vanish: a purchase without
        // BuyDate or Details reads "BHP 20050101 B 1", a sale ends in its buy date.
        QStringList out;
        for (const EqyRecord& r : readRecords<EqyRecord>(file("DORI7.EQY")))
            out << QStringList{r.Code.toString(),    r.TranDate.toString(), r.TranType.toString(),
                               QString::number(r.SeqNo), r.BuyDate.toString(), r.Details.toString()}
                       .join(' ').simplified();
        return out;
    }
};

// Takes the record by value, so the caller's own copy stays live.
EqyRecord deleted(EqyRecord r)
{
    r.RecStatus = "X";
    return r;
}

} // namespace

// A sale or instalment belongs to the purchase whose date and number equal its BuyDate and SeqNo.
// The sale of 20040301 therefore comes before purchase 2 of 20030101, though it is dated later.
// Inside a parcel the type outranks the date: the instalment of 20030601 precedes the sale of
// 20030201.
TEST_F(SortFixture, SharesSortIntoParcelsAndPack)
{
    // Purchases, their sales and instalments, out of order, with deleted records between.
    writeRecords<EqyRecord>(file("DORI7.EQY"), {
        eqy("CBA", "20040301", "S", 1, "20030101"),
        deleted(eqy("AAA", "20000101", "B", 1)),
        eqy("CBA", "20030101", "B", 2),
        eqy("CBA", "20030101", "B", 1),
        eqy("BHP", "20050101", "B", 1),
        eqy("CBA", "20030601", "2", 1, "20030101"),
        eqy("CBA", "20020101", "M", 1),
        eqy("CBA", "20030201", "S", 1, "20030101"),
        deleted(eqy("ZZZ", "20000101", "B", 1)),
    });
    // A FileError tests true when something failed, so ASSERT_FALSE here means that the sort
    // succeeded.
    ASSERT_FALSE(SortEquities(app));
    EXPECT_EQ(eqyOrder(), (QStringList{
        "BHP 20050101 B 1",
        "CBA 20020101 M 1",
        "CBA 20030101 B 1",            // parcel 1 ...
        "CBA 20030601 2 1 20030101",   // ... its instalment
        "CBA 20030201 S 1 20030101",   // ... its sales by date
        "CBA 20040301 S 1 20030101",
        "CBA 20030101 B 2",            // parcel 2
    }));
    // After a sort PickNo holds the number of records left out, here the two marked "X", AAA and
    // ZZZ.
    EXPECT_EQ(app.hand.PickNo, 2);
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(QDir(t.path()).entryList(QDir::Files), QStringList{"DORI7.EQY"});  // no temporary left
}

// The code has to fill its full width in the key. Run straight into the date, "AB120040101" would
// sort ahead of "AB19990101" and put AB1 before AB. The sequence number needs the same care, or
// parcel 10 would land between 1 and 2.
TEST_F(SortFixture, CodeThatExtendsAnotherAndTenParcelsKeepTheirGroups)
{
    std::vector<EqyRecord> recs;
    recs.push_back(eqy("AB1", "20040101", "B", 1));
    recs.push_back(eqy("AB", "19990101", "B", 1));
    recs.push_back(eqy("AB", "20050101", "B", 1));
    // Written from 12 down to 1, so the right order cannot come from the file itself.
    for (int seq = 12; seq >= 1; --seq)
        recs.push_back(eqy("CD", "20010101", "B", seq));
    recs.push_back(eqy("CD", "20010201", "S", 1, "20010101"));
    // SeqNo 10 ties this sale to parcel 10; read by its first digit alone it would fall in with
    // parcel 1.
    recs.push_back(eqy("CD", "20010301", "S", 10, "20010101"));
    writeRecords(file("DORI7.EQY"), recs);
    ASSERT_FALSE(SortEquities(app));

    QStringList expected{"AB 19990101 B 1", "AB 20050101 B 1", "AB1 20040101 B 1",
                         "CD 20010101 B 1", "CD 20010201 S 1 20010101"};
    for (int seq = 2; seq <= 12; ++seq) {
        expected << QString("CD 20010101 B %1").arg(seq);
        if (seq == 10)
            expected << "CD 20010301 S 10 20010101";
    }
    EXPECT_EQ(eqyOrder(), expected);
}

TEST_F(SortFixture, EqualKeysKeepTheirFileOrder)
{
    // The three records differ only in Details, which takes no part in the key. The AAA record
    // written between them has to move to the front, so the sort does real work while the equal
    // ones must keep their order.
    EqyRecord a = eqy("CBA", "20040301", "S", 1, "20030101"), b = a, c = a;
    a.Details = "first"; b.Details = "second"; c.Details = "third";
    writeRecords<EqyRecord>(file("DORI7.EQY"), {a, b, eqy("AAA", "20000101", "B", 1), c});
    ASSERT_FALSE(SortEquities(app));
    const QStringList order = eqyOrder();
    // Index 0 is the AAA record, so the equal ones stand at 1 to 3.
    EXPECT_TRUE(order[1].endsWith("first") && order[2].endsWith("second") && order[3].endsWith("third"))
        << order.join('|').toStdString();
}

TEST_F(SortFixture, WrittenRecordsGetUpperCaseCodeVersionMarkAndBlankSpareOnly)
{
    EqyRecord low = eqy("cba", "20040101", "B", 1);
    low.VerMark = "\0";
    low.Spare = "left by another record";
    low.InstFlag = "q";  // anything else is copied as it stands
    low.Holding = Money::fromInt(1500);
    low.CPI = 141.5f;
    EqyRecord zz = eqy("ZZ", "20040101", "B", 1);
    // In plain byte order "ZZ" comes before "cba", as capitals precede small letters. The file
    // starts that way round, and the sort must swap the two because it compares "CBA" with "ZZ".
    writeRecords<EqyRecord>(file("DORI7.EQY"), {zz, low});
    ASSERT_FALSE(SortEquities(app));
    const auto out = readRecords<EqyRecord>(file("DORI7.EQY"));
    ASSERT_EQ(out.size(), 2u);
    // A lower-case code sorts where its written (upper-case) form belongs.
    EXPECT_EQ(out[0].Code, "CBA   ");
    // The expected record is the input with just three fields changed. Comparing the whole
    // encoding shows a change in any other field too, and the hex form keeps a failure readable.
    EqyRecord expected = low;
    expected.Code = "CBA";
    expected.VerMark = "7";
    expected.Spare = "";
    EXPECT_EQ(out[0].encode().toHex(), expected.encode().toHex());
}

TEST_F(SortFixture, EmptyFilesAreLeftAloneAndALoneRecordMarkedXIsPacked)
{
    // An empty or missing file: nothing written, PickNo untouched.
    t.write("DORI7.EQY", "");
    // An empty file is a success, not an error, and the sort ends before it sets PickNo.
    ASSERT_FALSE(SortEquities(app));
    EXPECT_EQ(t.read("DORI7.EQY").size(), 0);
    EXPECT_EQ(app.hand.PickNo, -1);
    ASSERT_FALSE(SortDividends(app));  // missing file: no file made
    EXPECT_FALSE(QFile::exists(file("DORI7.DIV")));

    // The only record of a file, marked "X", is dropped like any other.
    EqyRecord lone = deleted(eqy("abc", "20040101", "B", 1));
    // Blank here, so that a "7" found later can only have been put there by the sort.
    lone.VerMark = " ";
    writeRecords<EqyRecord>(file("DORI7.EQY"), {lone});
    ASSERT_FALSE(SortEquities(app));
    // The file stays in the folder with no bytes in it; it is not removed.
    EXPECT_EQ(t.read("DORI7.EQY").size(), 0);
    EXPECT_EQ(app.hand.PickNo, 1);

    // A lone live record is written as every sort writes records.
    EqyRecord live = lone;
    // The code is still "abc" and the version mark blank. One record needs no ordering, yet it is
    // rewritten with both put right, unlike in SortMiscCodes, which leaves a file of one record as
    // it is.
    live.RecStatus = " ";
    writeRecords<EqyRecord>(file("DORI7.EQY"), {live});
    ASSERT_FALSE(SortEquities(app));
    EqyRecord expected = live;
    expected.Code = "ABC";
    expected.VerMark = "7";
    EXPECT_EQ(t.read("DORI7.EQY").toHex(), expected.encode().toHex());
    EXPECT_EQ(app.hand.PickNo, 0);

    // Two records both marked: an empty file, PickNo 2.
    writeRecords<EqyRecord>(file("DORI7.EQY"), {lone, lone});
    ASSERT_FALSE(SortEquities(app));
    EXPECT_EQ(t.read("DORI7.EQY").size(), 0);
    EXPECT_EQ(app.hand.PickNo, 2);
}

// A closing record follows the contract it closes, named in OrigContractNo, whatever its own date.
// C9 of 20040301 closes C1 and so precedes C2 of 20040105; C5 has C2 as its original and comes
// after it.
TEST_F(SortFixture, OptionsKeepEachContractTogether)
{
    auto opt = [](const char* code, const char* kind, const char* date, const char* contract,
                  const char* orig = "", const char* cancels = "") {
        OptRecord r;
        r.Code = code; r.OptKind = kind; r.TranDate = date; r.ContractNo = contract;
        r.OrigContractNo = orig; r.CancelsCode = cancels;
        return r;
    };
    writeRecords<OptRecord>(file("DORI7.OPT"), {
        opt("BHPKZ", "CS", "20040301", "C9", "C1"),
        opt("BHPKZ", "WC", "20040105", "C2"),
        opt("BHPKZ", "CB", "20040101", "C1"),
        opt("XXX", "BC", "20040201", "C5", "C2", "bhpkz"),  // closes by the code it cancels
        opt("BHPKZ", "  ", "20040101", "C0"),               // unknown kind: kept, first
        opt("BHPKZ", "ox", "20040101", "C0"),               // kinds compare with case
    });
    ASSERT_FALSE(SortOptions(app));
    QStringList order;
    // The kind is not trimmed, so the record with a blank kind shows as "  C0" and can be told
    // from the others.
    for (const OptRecord& r : readRecords<OptRecord>(file("DORI7.OPT")))
        order << (r.OptKind.toString() + r.ContractNo.trimmed());
    EXPECT_EQ(order, (QStringList{"  C0", "oxC0", "CBC1", "CSC9", "WCC2", "BCC5"}));
}

TEST_F(SortFixture, DividendDepositAndPropertyKeys)
{
    // The later dividend has the earlier code: ANZ of December must come before WBC of July, so
    // the code outranks the date.
    DivRecord d1, d2;
    d1.Code = "WBC"; d1.TranDate = "20040701"; d1.TranType = "D";
    d2.Code = "ANZ"; d2.TranDate = "20041201"; d2.TranType = "D";
    writeRecords<DivRecord>(file("DORI7.DIV"), {d1, d2});
    // With one code throughout, the date decides first and then the type: 20031231 leads, and of
    // the two on 20040101 "C" comes before "I".
    DepRecord p1, p2, p3;
    p1.Code = "TD"; p1.TranDate = "20040101"; p1.TranType = "I";
    p2.Code = "TD"; p2.TranDate = "20040101"; p2.TranType = "C";
    p3.Code = "TD"; p3.TranDate = "20031231"; p3.TranType = "I";
    writeRecords<DepRecord>(file("DORI7.DEP"), {p1, p2, p3});
    // Details is given for rent as well, to show that it is ignored there: "zzz" of 20040201 still
    // precedes "aaa" of 20040301.
    auto pro = [](const char* type, const char* details, const char* date) {
        ProRecord r;
        r.Code = "FLAT"; r.TranType = type; r.Details = details; r.TranDate = date;
        return r;
    };
    // Expenses group by the first three letters of the category, then date; rent by date.
    writeRecords<ProRecord>(file("DORI7.PRO"), {
        pro("R", "zzz", "20040201"), pro("E", "Rates", "20040301"), pro("R", "aaa", "20040301"),
        pro("E", "Insurance", "20040401"), pro("E", "Rates", "20040101"), pro("A", "", "20000101"),
    });
    ASSERT_FALSE(SortDividends(app));
    ASSERT_FALSE(SortDeposits(app));
    ASSERT_FALSE(SortProperty(app));
    EXPECT_EQ(readRecords<DivRecord>(file("DORI7.DIV"))[0].Code.trimmed(), "ANZ");
    QStringList dep, prop;
    for (const auto& r : readRecords<DepRecord>(file("DORI7.DEP")))
        dep << r.TranDate.toString() + r.TranType.toString();
    for (const auto& r : readRecords<ProRecord>(file("DORI7.PRO")))
        prop << r.TranType.toString() + r.TranDate.toString();
    EXPECT_EQ(dep, (QStringList{"20031231I", "20040101C", "20040101I"}));
    // Insurance of 20040401 leads the expenses because "Ins" sorts before "Rat"; the two Rates
    // entries then follow by date.
    EXPECT_EQ(prop, (QStringList{"A20000101", "E20040401", "E20040101", "E20040301", "R20040201", "R20040301"}));
}

// How a deposit record's money went is kept in fields of their own, beside its posting mark:
// the sort of the file, by any road, keeps each of them and blanks only what is spare.
TEST_F(SortFixture, ADepositsMarksOfHowItsMoneyWentAreKeptAndOnlySpareBlanked)
{
    // The dates fall from 20040104 for interest to 20040101 for placed, so the sort must turn the
    // list right round. That is why the checks below compare out[i] with written[3 - i].
    DepRecord interest, retyped, never, placed;
    for (DepRecord* r : {&interest, &retyped, &never, &placed}) {
        r->Code = "TD1";
        r->DepAmount = Money::fromInt(10000);
        r->Spare = "junk";
    }
    interest.TranDate = "20040104"; interest.TranType = "C";
    SetDepositPosting(interest, DepositPosting::ThisWay, 1);
    SetDepositIncomePosted(interest, true);  // an interest entry retyped "C"
    retyped.TranDate = "20040103"; retyped.TranType = "I";
    SetDepositPosting(retyped, DepositPosting::ThisWay, 1);
    SetDepositIncomePosted(retyped, false);  // a placement retyped "I"
    never.TranDate = "20040102"; never.TranType = "I";
    SetDepositAmountPosted(never, false);
    SetDepositPosting(never, DepositPosting::ThisWay, 2);
    never.TranType = "C";  // retyped since: what its posting moved stays
    placed.TranDate = "20040101"; placed.TranType = "I";
    SetDepositPosting(placed, DepositPosting::EarlierWay, 1);
    SetDepositAmountPosted(placed, true);  // its line found, its type changed since
    const std::vector<DepRecord> written{interest, retyped, never, placed};
    writeRecords<DepRecord>(file("DORI7.DEP"), written);
    // The same records also go through the sort in memory, which must give the same result as the
    // sort of the file. Its return value is the number of records left out, here 0.
    QByteArray bytes = EncodeRecords(written);
    ASSERT_EQ(SortRecordBytes(SortKind::Deposits, bytes), 0);
    ASSERT_FALSE(SortDeposits(app));
    std::vector<DepRecord> inMemory;
    // Steps by whole records; the slice stays inside the buffer only because the sorted bytes are
    // still a multiple of the record length.
    for (qsizetype at = 0; at < bytes.size(); at += DepRecord::Length)
        inMemory.push_back(DepRecord::decode(QByteArrayView(bytes).sliced(at, DepRecord::Length)));
    for (const auto& out : {readRecords<DepRecord>(file("DORI7.DEP")), inMemory}) {
        ASSERT_EQ(out.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            DepRecord expected = written[3 - i];
            expected.Spare.clear();
            EXPECT_EQ(out[i].encode().toHex(), expected.encode().toHex());
        }
        // Beyond equal bytes, the marks must still answer as they did before the sort. In sorted
        // order 0 is placed, 1 never, 2 retyped and 3 interest.
        EXPECT_TRUE(DepositAmountPostedByRule(out[0]));
        EXPECT_TRUE(DepositAmountNeverPlaced(out[1]));
        EXPECT_FALSE(DepositAmountPostedByRule(out[1]));
        // Zero although DepAmount is 10,000: the amount was marked as not posted, so it adds
        // nothing to what is held.
        EXPECT_EQ(DepositHeldChange(out[1]), Money{});
        EXPECT_FALSE(DepositIncomePosted(out[2]));
        EXPECT_TRUE(DepositIncomeInBank(out[3]));
    }
}

TEST_F(SortFixture, ProgressBoxRules)
{
    writeRecords<EqyRecord>(file("DORI7.EQY"), {eqy("B", "20040101", "B", 1), eqy("A", "20040101", "B", 1)});
    // Two separate rules are tried. The box is started only with mode 0 and no entry open, and it
    // is closed at the end unless NoSortBox is set, even when this sort never started it. The last
    // case starts its text in the caller's box and leaves that box open.
    struct Case {
        int mode; bool entryOpen; bool noSortBox; bool callerBoxOpen;
        QStringList log;
    } cases[] = {
        {0, false, false, false, {"start:Trading|Sorting Transactions  -  WAIT", "close"}},
        {9999, false, false, false, {"close"}},  // nothing shown, still closed
        {0, true, false, false, {"close"}},
        {9999, false, true, true, {}},            // the caller's box is left to the caller
        {0, false, true, true, {"start:Trading|Sorting Transactions  -  WAIT"}},
    };
    for (const Case& c : cases) {
        // A fresh box for each case, or the log of the one before would be counted again.
        shell.box = RecordingProgressBox{};
        shell.box.open = c.callerBoxOpen;
        app.hand.ModeCode = c.mode;
        app.hand.EntryOpen = c.entryOpen;
        app.hand.NoSortBox = c.noSortBox;
        ASSERT_FALSE(SortEquities(app));
        EXPECT_EQ(shell.box.log, c.log) << c.mode << c.entryOpen << c.noSortBox;
        // Only a box that the caller opened and asked to keep may still be open.
        EXPECT_EQ(shell.box.open, c.callerBoxOpen && c.noSortBox);
    }

    // With the caller's box, each sort in turn shows its own text.
    app.hand = {};
    app.hand.NoSortBox = true;
    shell.box = RecordingProgressBox{};
    shell.box.open = true;
    app.pf.DivFile.clear();  // no file name: only the box handling
    SortEquities(app);
    SortDividends(app);
    EXPECT_EQ(shell.box.log, (QStringList{"start:Trading|Sorting Transactions  -  WAIT",
                                          "start:Dividends|Sorting Dividends  -  WAIT"}));
}

TEST_F(SortFixture, DamagedFileIsReportedAndLeftAsItWas)
{
    // Two whole records and two stray bytes, so the length is not a multiple of the record length.
    // The first record is marked and the codes are out of order; a sort that went ahead regardless
    // would change the file visibly.
    const QByteArray bytes = recordBytes<EqyRecord>({deleted(eqy("B", "20040101", "B", 1)),
                                                    eqy("A", "20040101", "B", 1)}) + "xx";
    t.write("dori7.eqy", bytes);  // the name in another case
    const FileError e = SortEquities(app);
    EXPECT_EQ(e.number, FileErr::BadFileFormat);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(t.read("dori7.eqy"), bytes);
    // A refused file counts no dropped records, so the starting value remains.
    EXPECT_EQ(app.hand.PickNo, -1);
    // The box is closed on the way out of a failure as well.
    EXPECT_FALSE(shell.box.open);
}

// Numeric classes are filled to three digits, so " 7" becomes "007" and "12" becomes "012". A
// class that is not a number, such as "x1", or a blank one stays as it is. Spare1 is kept while
// Spare is blanked.
TEST_F(SortFixture, AsxCodesDropBlankCodesAndNormaliseClass)
{
    auto asx = [](const char* code, const char* cls, const char* spare1 = " ") {
        AsxRecord r;
        r.Code = code; r.SecName = QString("Name ") + code; r.IndClass = cls; r.Spare1 = spare1;
        r.Spare = "junk";
        return r;
    };
    writeRecords<AsxRecord>(file("asxcodes.LST"), {asx("cba", " 7"), asx("", "001"), asx("ANZ", "12", "s"),
                                                   asx("AB1", "x1"), asx("AB", "")});
    ASSERT_FALSE(SortAsxCodes(app));
    QStringList out;
    for (const AsxRecord& r : readRecords<AsxRecord>(file("asxcodes.LST")))
        out << QStringList{r.Code.trimmed(), r.IndClass.toString(), r.Spare1.toString(), r.Spare.trimmed()}.join('|');
    EXPECT_EQ(out, (QStringList{"AB|   | |", "AB1|x1 | |", "ANZ|012|s|", "CBA|007| |"}));
    // One record was dropped here too, but this sort does not report it in PickNo as SortEquities
    // does.
    EXPECT_EQ(app.hand.PickNo, -1);
}

TEST_F(SortFixture, MiscCodesOfOneRecordAreLeftAloneAndErrorsGoToTheCaller)
{
    MiscRecord one;
    one.Code = "td";
    writeRecords<MiscRecord>(file("miscodes.dat"), {one});
    const QByteArray before = t.read("miscodes.dat");
    // The code stays "td" in small letters: with a single record nothing is written at all. The
    // second run, with two records, turns it into "TD".
    ASSERT_FALSE(SortMiscCodes(app));
    EXPECT_EQ(t.read("miscodes.dat"), before);

    MiscRecord two;
    two.Code = "CASH";
    writeRecords<MiscRecord>(file("miscodes.dat"), {one, two});
    ASSERT_FALSE(SortMiscCodes(app));
    const auto out = readRecords<MiscRecord>(file("miscodes.dat"));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].Code.trimmed(), "CASH");
    EXPECT_EQ(out[1].Code.trimmed(), "TD");

    // The extra byte makes the length wrong. A file holding one record and a bit is still refused,
    // not passed over as a file of one record.
    t.write("miscodes.dat", before + "x");
    EXPECT_EQ(SortMiscCodes(app).number, FileErr::BadFileFormat);
    EXPECT_TRUE(prompter.shown.isEmpty());  // the caller's handler reports it
}

// Keys are compared byte by byte, so each part must have one width and sort as its value does.
TEST(SortKeys, FixedWidthParts)
{
    // Negative sequence numbers sort below positive ones, 9 below 10.
    EXPECT_LT(EquityKey(eqy("A", "20040101", "B", -1)), EquityKey(eqy("A", "20040101", "B", 1)));
    // As bare digits "10" would come before "9".
    EXPECT_LT(EquityKey(eqy("A", "20040101", "B", 9)), EquityKey(eqy("A", "20040101", "B", 10)));
    // The code decides before the date, even with 2099 against 1900.
    EXPECT_LT(EquityKey(eqy("AB", "20990101", "B", 1)), EquityKey(eqy("AB1", "19000101", "B", 1)));
    EXPECT_EQ(EquityKey(eqy(" ab ", "20040101", "B", 1)), EquityKey(eqy("AB", "20040101", "B", 1)));
    EXPECT_EQ(UpperCode(QString::fromUtf8("ab\u00ff\u00b5")), QString::fromUtf8("AB\u0178\u00b5"));
}

TEST_F(SortFixture, ManyRecordsComeOutInKeyOrderPackedAndPatched)
{
    // More records than one block of writing, codes in both cases and with blanks around them,
    // some marked "X", each with something for the sort to clear.
    const QString codes[] = {"abc", "ABC", " ab", QString::fromUtf8("\u00a0ab\t"), QString::fromUtf8("\u00ffz"),
                             QString::fromUtf8("\u00b5q"), "ab1"};
    // With a fixed seed mt19937 gives the same numbers on every run, so a failure can be repeated.
    std::mt19937 rng(3);
    std::vector<EqyRecord> recs;
    int marked = 0;
    for (int i = 0; i < 3000; ++i) {
        const bool sale = rng() % 3 == 0;
        const QString date =
            QString("2004%1%2").arg(1 + rng() % 12, 2, 10, QChar('0')).arg(1 + rng() % 28, 2, 10, QChar('0'));
        EqyRecord r = eqy("", "", sale ? "S" : "B", int(rng() % 12));
        r.Code = codes[rng() % std::size(codes)];
        r.TranDate = date;
        // A sale takes its own date as BuyDate, which puts it in the parcel of that day with the
        // same sequence number.
        r.BuyDate = sale ? date : QString();
        // The running number tells records with equal keys apart, so a swap of two of them shows
        // in the bytes.
        r.Details = QString::number(i);
        r.VerMark = " ";
        r.Spare = "left over";
        if (rng() % 10 == 0) {
            r.RecStatus = "X";
            ++marked;
        }
        recs.push_back(r);
    }
    writeRecords(file("DORI7.EQY"), recs);

    // The expected order is worked out apart from the sort: keys paired with positions, ordered by
    // key alone. The stable sort keeps equal keys in file order.
    std::vector<std::pair<QByteArray, size_t>> order;
    for (size_t i = 0; i < recs.size(); ++i)
        if (!isMarkedDeleted(recs[i].RecStatus))
            order.push_back({EquityKey(recs[i]), i});
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QByteArray expected;
    for (const auto& [key, i] : order) {
        EqyRecord r = recs[i];
        r.Code = UpperCode(r.Code.toString());
        r.VerMark = "7";
        r.Spare.clear();
        expected += r.encode();
    }
    ASSERT_FALSE(SortEquities(app));
    // Compared with == inside EXPECT_TRUE, so that a failure does not print thousands of encoded
    // records.
    EXPECT_TRUE(t.read("DORI7.EQY") == expected);
    EXPECT_EQ(app.hand.PickNo, marked);

    // The same order for records held in memory: with records to leave out, and with none
    // (ordered where they lie), shuffled, reversed, or one added behind a sorted run.
    QByteArray withMarked = EncodeRecords(recs);
    EXPECT_EQ(SortRecordBytes(SortKind::Equities, withMarked), marked);
    EXPECT_TRUE(withMarked == expected);
    std::vector<EqyRecord> kept;
    for (const EqyRecord& r : recs)
        if (!isMarkedDeleted(r.RecStatus))
            kept.push_back(r);
    QByteArray inPlace = EncodeRecords(kept);
    EXPECT_EQ(SortRecordBytes(SortKind::Equities, inPlace), 0);
    EXPECT_TRUE(inPlace == expected);
    // Key order, equal keys in their given order, as the sort writes the records.
    auto reference = [](const std::vector<EqyRecord>& rs) {
        std::vector<std::pair<QByteArray, size_t>> keys;
        for (size_t i = 0; i < rs.size(); ++i)
            keys.push_back({EquityKey(rs[i]), i});
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QByteArray out;
        for (const auto& [key, i] : keys) {
            EqyRecord r = rs[i];
            r.Code = UpperCode(r.Code.toString());
            r.VerMark = "7";
            r.Spare.clear();
            out += r.encode();
        }
        return out;
    };
    // Reversing the input also reverses records with equal keys. The result can therefore differ
    // from expected, and its own reference has to be worked out.
    const std::vector<EqyRecord> reversed(kept.rbegin(), kept.rend());
    QByteArray backwards = EncodeRecords(reversed);
    SortRecordBytes(SortKind::Equities, backwards);
    EXPECT_TRUE(backwards == reference(reversed));
    const std::vector<EqyRecord> sortedOnce = readRecords<EqyRecord>(file("DORI7.EQY"));
    // The first record of a sorted run is moved to the end and must return to the front. This
    // equals expected only while no other record shares its key, since an equal one would now
    // stand ahead of it; mind this when changing the seed or the data.
    std::vector<EqyRecord> grownBy(sortedOnce.begin() + 1, sortedOnce.end());
    grownBy.push_back(sortedOnce.front());
    QByteArray grown = EncodeRecords(grownBy);
    SortRecordBytes(SortKind::Equities, grown);
    EXPECT_TRUE(grown == expected);

    // Blanks of any kind around a code do not count, and capitals come from the code page.
    EqyRecord odd = eqy("", "20040101", "B", 1);
    odd.Code = QString::fromUtf8("\t\u00a0ab");
    EXPECT_EQ(EquityKey(odd), EquityKey(eqy("AB", "20040101", "B", 1)));
    odd.Code = QString::fromUtf8("\u00ffz");
    EXPECT_EQ(EquityKey(odd).left(2), QByteArray("\x9FZ"));
}
