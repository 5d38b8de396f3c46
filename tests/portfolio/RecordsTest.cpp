// Byte layouts of the record types: every field at its offset, in its stored form.
#include "portfolio/OldRecords.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/Records.h"
#include "support/RecordFixtures.h"
#include <gtest/gtest.h>
#include <QRandomGenerator>

using namespace vemo;
using namespace vemo::testing;

namespace {

// One row of a layout table. The field's width is not stated apart: it is the size of bytes, so a
// text must be padded to its full width, as {1, txt("BHP", 6)} is, or the next row appears to
// leave a gap.
struct At {
    int offset;
    QByteArray bytes;
};

// Checks each field's bytes and that the table covers the record from 0 to its length
// without gaps or overlaps, so a field missing from the table shows up too.
void expectLayout(const QByteArray& encoded, int length, const std::vector<At>& table)
{
    // A failed ASSERT leaves only this function, so the calling test goes on to its decoding
    // checks. The rows are skipped because offsets mean little in a record of the wrong length.
    ASSERT_EQ(encoded.size(), length);
    // The offset at which the next row has to start. For EqyRecord the rows {0, 1 byte}, {1, 6
    // bytes} and {7, 8 bytes} move it from 0 to 1, 7 and 15.
    int next = 0;
    for (const At& a : table) {
        EXPECT_EQ(a.offset, next) << "gap or overlap before offset " << a.offset;
        EXPECT_EQ(encoded.mid(a.offset, a.bytes.size()).toHex(' '), a.bytes.toHex(' '))
            << "field at offset " << a.offset;
        // Taken from the row's own offset rather than added up, so one wrong offset is not
        // reported again at every row after it.
        next = a.offset + int(a.bytes.size());
    }
    // Catches a field missing at the end, which no later row would reveal: in EqyRecord the last
    // row starts at 173 and holds 19 bytes, which gives 192.
    EXPECT_EQ(next, length);
}

// The raw value counts ten-thousandths, so rawMoney(15005000) is 1500.5 and rawMoney(-1234500) is
// -123.45.
Money rawMoney(std::int64_t raw) { return Money::fromRaw(raw); }

} // namespace

TEST(RecordLayout, EqyRecord)
{
    EqyRecord r;
    r.RecStatus = "X"; r.Code = "BHP"; r.TranDate = "20040105"; r.TranType = "S";
    r.Details = "Sold half"; r.Holding = rawMoney(15005000); r.Units = rawMoney(7500000); r.UnitPrice = 12.5f;
    r.Charges = rawMoney(299500); r.TotalCost = rawMoney(93450500); r.BuyDate = "19990302"; r.BuyCharges = rawMoney(150000);
    r.BuyCPI = 123.4f; r.AvePrice = 12.46f; r.BuyUnitPrice = 8.25f; r.BuyCost = rawMoney(62000000);
    r.CPI = 140.2f; r.IndexedGain = rawMoney(10001234); r.Gain = rawMoney(-1234500); r.SeqNo = -3;
    r.Broker = "COMSEC"; r.SrnNo = "X00012345678"; r.BankAcct = "12"; r.InstFlag = "I";
    r.GSTPaid = rawMoney(27200); r.IndClass = 17; r.VerMark = "7";
    const QByteArray e = r.encode();
    // The last row belongs to no member set above: bytes 173 to 191 are written as blanks and
    // still have to be listed for the table to reach 192.
    expectLayout(e, 192, {
        {0, "X"}, {1, txt("BHP", 6)}, {7, "20040105"}, {15, "S"}, {16, txt("Sold half", 30)},
        {46, fixed(15005000)}, {54, fixed(7500000)}, {62, f32(12.5f)}, {66, fixed(299500)},
        {74, fixed(93450500)}, {82, "19990302"}, {90, fixed(150000)}, {98, f32(123.4f)},
        {102, f32(12.46f)}, {106, f32(8.25f)}, {110, fixed(62000000)}, {118, f32(140.2f)},
        {122, fixed(10001234)}, {130, fixed(-1234500)}, {138, i16(-3)}, {140, "COMSEC"},
        {146, "X00012345678"}, {158, txt("12", 3)}, {161, "I"}, {162, fixed(27200)},
        {170, i16(17)}, {172, "7"}, {173, txt("", 19)},
    });
    const EqyRecord d = EqyRecord::decode(e);
    EXPECT_EQ(d.Code, "BHP   ");  // decoding keeps the blanks
    EXPECT_EQ(d.Gain, rawMoney(-1234500));
    EXPECT_EQ(d.SeqNo, -3);
    // Exact comparison of floats is right here: the four stored bytes are those of the same float,
    // so no rounding comes between.
    EXPECT_EQ(d.BuyCPI, 123.4f);
    // Encoding again compares the whole record, and so covers the fields that have no check of
    // their own above.
    EXPECT_EQ(d.encode(), e);
}

TEST(RecordLayout, DivRecord)
{
    DivRecord r;
    r.RecStatus = " "; r.Code = "WBC"; r.TranDate = "20030701"; r.TranType = "D"; r.Details = "Final";
    // The amounts count up from 1 to 12, so two money fields written in each other's place show as
    // wrong bytes at both offsets.
    r.Franked = rawMoney(1); r.Unfranked = rawMoney(2); r.WithTax = rawMoney(3); r.ImputedCredit = rawMoney(4);
    r.ExtDiv1 = rawMoney(5); r.ExtDiv2 = rawMoney(6); r.ExtDiv3 = rawMoney(7); r.ExtDiv4 = rawMoney(8); r.ExtDiv5 = rawMoney(9);
    r.ExtDiv6 = rawMoney(10); r.SpareCy = rawMoney(11); r.BankAcct = "3"; r.GSTPaid = rawMoney(12);
    const QByteArray e = r.encode();
    // The "7" at 145 was never assigned above; it is the version mark a new record starts with.
    expectLayout(e, 160, {
        {0, " "}, {1, txt("WBC", 6)}, {7, "20030701"}, {15, "D"}, {16, txt("Final", 30)},
        {46, fixed(1)}, {54, fixed(2)}, {62, fixed(3)}, {70, fixed(4)}, {78, fixed(5)},
        {86, fixed(6)}, {94, fixed(7)}, {102, fixed(8)}, {110, fixed(9)}, {118, fixed(10)},
        {126, fixed(11)}, {134, txt("3", 3)}, {137, fixed(12)}, {145, "7"}, {146, txt("", 14)},
    });
    EXPECT_EQ(DivRecord::decode(e).encode(), e);
}

TEST(RecordLayout, OptRecord)
{
    OptRecord r;
    // RecStatus is left alone, so the blank expected at offset 0 is the value a new record has.
    r.Code = "BHPKZ"; r.TranDate = "20041105"; r.OptKind = "oX"; r.ExpiryDate = "5/12/04";
    r.Strike = rawMoney(1); r.ContractNo = "C123"; r.OpenContracts = rawMoney(2); r.Contracts = rawMoney(3);
    r.ContractPrice = rawMoney(4); r.Charges = rawMoney(5); r.TotalCost = rawMoney(6); r.AveContract = 1.5f;
    r.UnitsPerContract = rawMoney(7); r.TotalUnits = rawMoney(8); r.AveUnitCost = 2.5f; r.OrigContractNo = "C100";
    // The loss continues the run of distinct amounts with its sign turned, so the row at 129 also
    // checks that a negative amount is stored as such.
    r.BuyCost = rawMoney(9); r.ProfitLoss = rawMoney(-10); r.Broker = "ETRADE"; r.Details = "memo"; r.SeqNo = 4;
    r.BuyDate = "20040101"; r.Spare3 = "12"; r.CancelsCode = "BHPKY"; r.GSTPaid = rawMoney(11);
    const QByteArray e = r.encode();
    expectLayout(e, 212, {
        {0, " "}, {1, txt("BHPKZ", 6)}, {7, "20041105"}, {15, "oX"}, {17, txt("5/12/04", 8)},
        {25, fixed(1)}, {33, txt("C123", 12)}, {45, fixed(2)}, {53, fixed(3)}, {61, fixed(4)},
        {69, fixed(5)}, {77, fixed(6)}, {85, f32(1.5f)}, {89, fixed(7)}, {97, fixed(8)},
        {105, f32(2.5f)}, {109, txt("C100", 12)}, {121, fixed(9)}, {129, fixed(-10)},
        {137, "ETRADE"}, {143, txt("memo", 30)}, {173, i16(4)}, {175, "20040101"},
        {183, txt("12", 3)}, {186, txt("BHPKY", 6)}, {192, fixed(11)}, {200, "7"}, {201, txt("", 11)},
    });
    EXPECT_EQ(OptRecord::decode(e).encode(), e);
}

TEST(RecordLayout, DepRecord)
{
    DepRecord r;
    r.Code = "TD1"; r.TranDate = "20050630"; r.TranType = "I"; r.Details = "Interest";
    r.DepAmount = rawMoney(-500000); r.IntRate = 5.25f; r.PeriodMths = 6; r.IntReceived = rawMoney(2);
    r.DepCosts = rawMoney(3); r.GSTPaid = rawMoney(4);
    const QByteArray e = r.encode();
    expectLayout(e, 96, {
        {0, " "}, {1, txt("TD1", 6)}, {7, "20050630"}, {15, "I"}, {16, txt("Interest", 30)},
        {46, fixed(-500000)}, {54, f32(5.25f)}, {58, i16(6)}, {60, fixed(2)}, {68, fixed(3)},
        {76, fixed(4)}, {84, "7"}, {85, txt("", 11)},
    });
    EXPECT_EQ(DepRecord::decode(e).encode(), e);
}

// What follows the version mark held eleven blanks in every earlier version: the account a
// deposit was posted to and the mark of the rule that posted it are there now, and a record
// tells by them whether, where and how it was posted.
TEST(RecordLayout, ADepositRecordSaysHowItWasPosted)
{
    DepRecord r;
    // From offset 84 the record holds the version mark (1 byte), the account (3), the posting mark
    // (1) and blanks (7): 12 bytes, which end the record at 96.
    SetDepositPosting(r, DepositPosting::EarlierWay, 12);
    EXPECT_EQ(r.encode().mid(84), QByteArray("7") + "12 " + "E" + txt("", 7));
    // In each tail the first three bytes are the account and the fourth is the mark. An account
    // without a mark counts as ThisWay, but only if it is a usable number: "2" is, "0" and "x" are
    // not.
    const struct {
        QByteArray tail;  // the eleven bytes after the version mark
        DepositPosting how;
        int account;
    } cases[] = {
        {txt("", 11), DepositPosting::Unknown, 0},                // an earlier version's
        {txt("2", 11), DepositPosting::ThisWay, 2},               // the first version to keep the account
        {txt("2  P", 11), DepositPosting::ThisWay, 2},
        {txt("   N", 11), DepositPosting::NotPosted, 0},
        {txt("3  E", 11), DepositPosting::EarlierWay, 3},
        {txt("   E", 11), DepositPosting::Unknown, 0},            // an earlier way to no account says nothing
        {txt("0", 11), DepositPosting::Unknown, 0},
        {txt("x", 11), DepositPosting::Unknown, 0},
        {txt("   A", 11), DepositPosting::Unknown, 0},            // its account asked again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail.toStdString());
        QByteArray bytes = DepRecord().encode();
        // Exactly the eleven bytes 85 to 95 are exchanged, so the record keeps its 96 bytes and
        // everything before them is that of a new record.
        bytes.replace(85, 11, c.tail);
        const DepositPosted p = DepositPostingOf(DepRecord::decode(bytes));
        EXPECT_EQ(p.how, c.how);
        EXPECT_EQ(p.account, c.account);
        // The "A" mark yields the same Unknown and account 0 as a blank tail, so this flag is all
        // that tells the two apart.
        EXPECT_EQ(p.askAgain, c.tail.at(3) == 'A');
    }
    // The record still holds account 12 and mark "E" from the start of the test, so this also
    // shows that asking again blanks the account and replaces the mark.
    SetDepositAskAgain(r);
    EXPECT_EQ(r.encode().mid(84), QByteArray("7") + "   " + "A" + txt("", 7));
    // Interest is the bank's only when this version's rule posted it to a bank, with the money
    // its posting moved: every type but "C", read as the entry window reads it ("i" is "I").
    for (const char* type : {"I", "i", "C", "c", "W", ""}) {
        SCOPED_TRACE(type);
        DepRecord i;
        i.TranType = QString::fromLatin1(type);
        // The appended zero byte makes at(0) valid for the empty type, which then reads as 0; "i"
        // becomes "I" followed by the zero, and reads as "I".
        const char read = QByteArray(type).toUpper().append('\0').at(0);  // 0 for a blank type
        EXPECT_EQ(DepositType(i), read);
        const bool placement = read == 'C';
        // Each pair is a way of posting and whether the income then counts as in the bank. A blank
        // type reads as 0, which is not "C", so with ThisWay it counts too.
        for (const auto [how, inBank] : {std::pair{DepositPosting::ThisWay, !placement},
                                         std::pair{DepositPosting::EarlierWay, false},
                                         std::pair{DepositPosting::NotPosted, false}}) {
            // One record is marked anew for each way, so every call has to replace the mark left
            // by the one before.
            SetDepositPosting(i, how, 1);
            EXPECT_EQ(DepositIncomeInBank(i), inBank);
        }
    }
}

TEST(RecordLayout, ProRecord)
{
    ProRecord r;
    r.Code = "FLAT1"; r.TranDate = "20060101"; r.TranType = "E"; r.Details = "Rates";
    r.PurchasePrice = rawMoney(1); r.SalePrice = rawMoney(2); r.LoanAmount = rawMoney(3); r.SpareCy = rawMoney(4);
    r.Expense = rawMoney(5); r.RentReceived = rawMoney(6); r.GSTPaid = rawMoney(7);
    const QByteArray e = r.encode();
    expectLayout(e, 128, {
        {0, " "}, {1, txt("FLAT1", 6)}, {7, "20060101"}, {15, "E"}, {16, txt("Rates", 30)},
        {46, fixed(1)}, {54, fixed(2)}, {62, fixed(3)}, {70, fixed(4)}, {78, fixed(5)},
        {86, fixed(6)}, {94, fixed(7)}, {102, "7"}, {103, txt("", 25)},
    });
    EXPECT_EQ(ProRecord::decode(e).encode(), e);
}

TEST(RecordLayout, PFHeadRecordStoresMinusTenAsFFF6)
{
    PFHeadRecord r;
    r.PortName = "Super fund"; r.Spare1 = "s"; r.EqyFileName = "DORI12.EQY";
    r.DivFileName = "DORI12.DIV"; r.StopPct = -10;
    const QByteArray e = r.encode();
    // In 16 bits -10 is 65536 - 10 = 65526, or 0xFFF6, and the low byte comes first. The record
    // ends with it, at 62, and has no version mark.
    expectLayout(e, 62, {
        {0, txt("Super fund", 39)}, {39, "s"}, {40, "DORI12.EQY"}, {50, "DORI12.DIV"},
        {60, QByteArray("\xF6\xFF", 2)},
    });
    EXPECT_EQ(PFHeadRecord::decode(e).StopPct, -10);
}

TEST(RecordLayout, CodeLists)
{
    AsxRecord a;
    // The class is text in this record, so its leading zeros are kept; in EqyRecord the member of
    // the same name is a 16-bit number.
    a.Code = "BHP"; a.SecName = "BHP Billiton"; a.Spare1 = "z"; a.IndClass = "007";
    expectLayout(a.encode(), 104, {
        {0, txt("BHP", 6)}, {6, txt("BHP Billiton", 30)}, {36, "z"}, {37, "007"}, {40, txt("", 64)},
    });
    MiscRecord c;
    c.Code = "TD1"; c.SecName = "Term deposit"; c.Spare1 = "q";
    expectLayout(c.encode(), 64, {
        {0, txt("TD1", 6)}, {6, txt("Term deposit", 30)}, {36, "q"}, {37, txt("", 27)},
    });
    // The code takes eight bytes here, against six in the other records.
    CodeHeldRecord h{"BHPE"};
    expectLayout(h.encode(), 8, {{0, txt("BHPE", 8)}});
}

TEST(RecordLayout, OldOptRecordKeepsItsOwnOffsets)
{
    OldOptRecord r;
    r.RecStatus = " "; r.Code = "BHPKZ"; r.TranDate = "20010105"; r.OptKind = "CS";
    r.ExpiryDate = "5/12/01"; r.Strike = rawMoney(1); r.ContractNo = "C2"; r.OpenContracts = rawMoney(2);
    r.Contracts = rawMoney(3); r.ContractPrice = rawMoney(4); r.Charges = rawMoney(5); r.TotalCost = rawMoney(6);
    r.AveContract = 1.5f; r.UnitsPerContract = rawMoney(7); r.TotalUnits = rawMoney(8); r.AveUnitCost = 2.5f;
    r.OrigContractNo = "C1"; r.BuyCost = rawMoney(9); r.ProfitLoss = rawMoney(-10); r.Broker = "ETRADE";
    // Three different characters fill Spare3 at 199 to 201, so the byte at 200 can be recognised
    // as its middle one when the record is decoded with the current layout.
    r.Details = "old"; r.SeqNo = 2; r.BuyDate = "20000101"; r.Spare3 = "abc"; r.CancelsCode = "BHPKY";
    const QByteArray e = r.encode();
    // The length is 212, as in OptRecord, so size cannot tell the two apart. Offsets agree up to
    // 109; there four unnamed bytes push OrigContractNo to 113, and twelve more at 133 push
    // ProfitLoss to 145, where the current layout has it at 129.
    expectLayout(e, 212, {
        {0, " "}, {1, txt("BHPKZ", 6)}, {7, "20010105"}, {15, "CS"}, {17, txt("5/12/01", 8)},
        {25, fixed(1)}, {33, txt("C2", 12)}, {45, fixed(2)}, {53, fixed(3)}, {61, fixed(4)},
        {69, fixed(5)}, {77, fixed(6)}, {85, f32(1.5f)}, {89, fixed(7)}, {97, fixed(8)},
        {105, f32(2.5f)}, {109, QByteArray(4, '\0')}, {113, txt("C1", 12)}, {125, fixed(9)},
        {133, QByteArray(12, '\0')}, {145, fixed(-10)}, {153, "ETRADE"}, {159, txt("old", 30)},
        {189, i16(2)}, {191, "20000101"}, {199, "abc"}, {202, txt("BHPKY", 6)},
        {208, QByteArray(4, '\0')},
    });
    // Byte 200, the current layout's version mark, is the middle of the old Spare3.
    EXPECT_EQ(OptRecord::decode(e).VerMark, "b");
    // The unnamed bytes are not read: garbage there changes nothing decoded.
    QByteArray g = e;
    g.replace(109, 4, "\x01\x02\x03\x04");
    g.replace(133, 12, QByteArray(12, '\x7F'));
    const OldOptRecord d = OldOptRecord::decode(g);
    // The result equals e and not g, because encoding writes the unnamed bytes as zeros whatever
    // was read.
    EXPECT_EQ(d.encode(), e);
    EXPECT_EQ(d.ProfitLoss, rawMoney(-10));
    EXPECT_EQ(d.OrigContractNo.trimmed(), "C1");
}

TEST(RecordLayout, OldEqtRecordHoldsWholeUnits)
{
    OldEqtRecord r;
    r.RecStatus = " "; r.Code = "CBA"; r.TranDate = "19970101"; r.TranType = "B"; r.Details = "v4";
    // Holding and Units are 32-bit whole numbers here, four bytes each instead of eight, so
    // UnitPrice starts at 54 and not at 62 as in EqyRecord.
    r.Holding = 1500; r.Units = -2; r.UnitPrice = 1.5f; r.Charges = rawMoney(1); r.TotalCost = rawMoney(2);
    r.BuyDate = "19960101"; r.BuyCharges = rawMoney(3); r.BuyCPI = 2.5f; r.AvePrice = 3.5f;
    r.BuyUnitPrice = 4.5f; r.BuyCost = rawMoney(4); r.CPI = 5.5f; r.IndexedGain = rawMoney(5); r.Gain = rawMoney(6);
    r.SeqNo = 7; r.Broker = "BRK"; r.SrnNo = "123456789";
    const QByteArray e = r.encode();
    // The 13 bytes at the end are zeros, unlike the blanks that end the current records.
    expectLayout(e, 160, {
        {0, " "}, {1, txt("CBA", 6)}, {7, "19970101"}, {15, "B"}, {16, txt("v4", 30)},
        {46, i32(1500)}, {50, i32(-2)}, {54, f32(1.5f)}, {58, fixed(1)}, {66, fixed(2)},
        {74, "19960101"}, {82, fixed(3)}, {90, f32(2.5f)}, {94, f32(3.5f)}, {98, f32(4.5f)},
        {102, fixed(4)}, {110, f32(5.5f)}, {114, fixed(5)}, {122, fixed(6)}, {130, i16(7)},
        {132, txt("BRK", 6)}, {138, "123456789"}, {147, QByteArray(13, '\0')},
    });
    const OldEqtRecord d = OldEqtRecord::decode(e);
    EXPECT_EQ(d.Holding, 1500);
    EXPECT_EQ(d.Units, -2);
    EXPECT_EQ(d.SrnNo, "123456789");
}

TEST(RecordCodec, NewRecordIsClearedNotInherited)
{
    const QByteArray e = EqyRecord::cleared().encode();
    QByteArray expected = txt("", 192);  // every text blank ...
    expected.replace(172, 1, "7");      // ... the version mark "7" ...
    // Offset and width of each number: 8 bytes for an amount, 4 for a float, 2 for a 16-bit
    // integer. A numeric field added to the record has to be added here, or blanks are expected in
    // its place.
    for (auto [off, w] : std::vector<std::pair<int, int>>{{46, 8}, {54, 8}, {62, 4}, {66, 8}, {74, 8},
                                                          {90, 8}, {98, 4}, {102, 4}, {106, 4}, {110, 8},
                                                          {118, 4}, {122, 8}, {130, 8}, {138, 2},
                                                          {162, 8}, {170, 2}})
        expected.replace(off, w, QByteArray(w, '\0'));  // ... every number 0
    EXPECT_EQ(e.toHex(), expected.toHex());
    EXPECT_EQ(DivRecord().VerMark, "7");
    EXPECT_EQ(OptRecord().VerMark, "7");
    EXPECT_EQ(DepRecord().VerMark, "7");
    EXPECT_EQ(ProRecord().VerMark, "7");
}

TEST(RecordCodec, FixedAndTextValues)
{
    DepRecord r;
    // 12.3456 times 10,000 gives the raw value 123456 expected below.
    r.DepAmount = *Money::fromDouble(12.3456);
    r.Details = QString(40, 'a') + "b";  // longer than the field: cut to 30
    r.Code = "AB";
    const QByteArray e = r.encode();
    // The amount starts at 46, right behind the 30 bytes of Details, so this also shows that the
    // text that was too long did not run over into it.
    EXPECT_EQ(e.mid(46, 8), fixed(123456));
    EXPECT_EQ(e.mid(16, 30), QByteArray(30, 'a'));
    EXPECT_EQ(DepRecord::decode(e).Code, "AB    ");
    EXPECT_EQ(DepRecord::decode(e).Details, QString(30, 'a'));
}

TEST(RecordCodec, AnyBytesDecodeAndEncodeBackUnchanged)
{
    // Sorts rewrite records by decoding and encoding them; whatever a writer left in a
    // field (zero bytes, undefined code-page bytes, odd floats) must survive.
    auto* rng = QRandomGenerator::global();
    for (int round = 0; round < 200; ++round) {
        QByteArray eq(EqyRecord::Length, Qt::Uninitialized), op(OptRecord::Length, Qt::Uninitialized);
        // The bound is exclusive, so every byte value from 0 to 255 can occur.
        for (char& c : eq) c = char(rng->bounded(256));
        for (char& c : op) c = char(rng->bounded(256));
        // The random bytes differ from run to run, so the hex text in the failure message is what
        // is left to reproduce a failing record from.
        ASSERT_EQ(EqyRecord::decode(eq).encode().toHex(), eq.toHex());
        ASSERT_EQ(OptRecord::decode(op).encode().toHex(), op.toHex());
    }
}

TEST(RecordCodec, ShortInputReadsAsZeroBytes)
{
    const MiscRecord r = MiscRecord::decode(QByteArray("AB"));
    // The length is passed because the text would otherwise end at its first zero byte. The four
    // bytes not supplied read as zeros, not as the blanks a padded code has.
    EXPECT_EQ(r.Code, QString::fromLatin1("AB\0\0\0\0", 6));
}

TEST(RecordCodec, PortfolioFileNames)
{
    // The number is written without leading zeros and the extension keeps the letter case it is
    // given in.
    EXPECT_EQ(portfolioFileName(7, "EQY"), "DORI7.EQY");
    EXPECT_EQ(portfolioFileName(12, "Div"), "DORI12.Div");
}

TEST(FixedText, HoldsTheStoredBytesAndDecodesOnDemand)
{
    // Cutting a text to the width does not count as lossy; only a character that the code page has
    // no byte for does.
    struct Case {
        QString set;
        QByteArray stored;
        bool lossy;
    } cases[] = {
        {"BHP", "BHP   ", false},
        {"ABCDEFGH", "ABCDEF", false},                              // cut to the width
        {QString::fromUtf8("Caf\u00e9\u20ac"), "Caf\xE9\x80 ", false},  // code page, not Latin-1
        {QString::fromUtf8("\u4e2d\xF0\x9F\x98\x80x"), "??x   ", true},  // no byte: '?', a pair is one
        {"", "      ", false},
    };
    for (const Case& c : cases) {
        FixedText<6> t;
        // Reset for each case, so a true left by an earlier one cannot pass for this one's result.
        bool lossy = false;
        t.set(c.set, &lossy);
        EXPECT_EQ(t.bytes().toByteArray().toHex(), c.stored.toHex()) << c.set.toStdString();
        EXPECT_EQ(lossy, c.lossy) << c.set.toStdString();
        // The text comes back from the stored bytes, so a replaced character reads as "?" and a
        // cut or padded text as it was stored.
        EXPECT_EQ(t.toString(), cp1252::decode(c.stored));
    }
    // A literal is read as UTF-8, as QString reads it.
    EXPECT_EQ(FixedText<4>("\xC3\xA9t\xC3\xA9").bytes(), QByteArray("\xE9t\xE9 "));

    // Trimming removes what QString::trimmed() removes (tab, no-break space), nothing else.
    FixedText<8> padded;
    // The literal is in two parts because the "a" after \xA0 is a hex digit and would be taken
    // into the escape. The length 7 keeps the zero byte and the blank after it.
    padded.setBytes(QByteArray("\t\xA0" "a b\0 ", 7));
    // The zero byte is not white space, so it stays as the fourth character while the blank behind
    // it goes.
    EXPECT_EQ(padded.trimmed(), QString::fromUtf8("a b\0", 4));
    EXPECT_EQ(padded.trimmedBytes(), QByteArray("a b\0", 4));
    EXPECT_FALSE(padded.isBlank());
    padded.setBytes("\t\xA0  ");
    EXPECT_TRUE(padded.isBlank());
}

TEST(FixedText, EqualityComparesEveryCharacter)
{
    const FixedText<6> code("bhp");
    EXPECT_TRUE(code == "bhp   ");
    EXPECT_FALSE(code == "bhp");  // the blanks count
    // Seven characters against a field of six: surplus blanks are not ignored either.
    EXPECT_FALSE(code == "bhp    ");
    EXPECT_TRUE(code == QString("bhp   "));
    EXPECT_FALSE(code == QString("BHP   "));
    EXPECT_EQ(code.trimmed(), "bhp");
    FixedText<2> zero;
    zero.setBytes(QByteArray("a\0", 2));
    EXPECT_FALSE(zero == "a");  // a zero byte is a character, not the end
    EXPECT_TRUE(zero == QString::fromLatin1("a\0", 2));
    EXPECT_TRUE(FixedText<3>("\xC3\xA9") == QString::fromUtf8("\u00e9  "));
    // The plain literal is four bytes long but three characters as UTF-8, and it is characters
    // that are compared with the three stored bytes.
    EXPECT_TRUE(FixedText<3>("\xC3\xA9") == "\xC3\xA9  ");
}
