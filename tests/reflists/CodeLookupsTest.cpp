#include "reflists/CodeLookups.h"
#include "support/CodeListFixture.h"

using namespace vemo;

class CodeLookups : public CodeListFixture {};

TEST_F(CodeLookups, CodeInfoComparesTheWantedCodeAsTypedAgainstUpperCaseRecords)
{
    writeAsx({asx("BHP", "BHP LTD", "060"), asx("abc", "ABC LTD", "007"), asx("BHP", "SECOND", "999")});
    struct Case {
        const char* wanted;
        const char* name;
        const char* cls;
    } cases[] = {
        {" BHP ", "BHP LTD", "060"},  // blanks around the wanted code are ignored
        {"ABC", "ABC LTD", "007"},    // a record stored in lower case is found
        {"bhp", "kept", "kept"},      // the wanted code is not upper-cased: nothing found
        {"XYZ", "kept", "kept"},
    };
    for (const Case& c : cases) {
        QString name = "kept", cls = "kept";
        EXPECT_FALSE(GetAsxCodeInfo(app, c.wanted, name, cls));
        EXPECT_EQ(name.trimmed(), c.name) << c.wanted;
        EXPECT_EQ(cls, c.cls) << c.wanted;
    }
    QString name, cls;
    GetAsxCodeInfo(app, "BHP", name, cls);
    EXPECT_EQ(name.size(), 30);  // as stored, for the caller to trim
}

TEST_F(CodeLookups, CodeInfoOfAnEmptyMissingOrDamagedList)
{
    QString name = "n", cls = "c";
    EXPECT_FALSE(GetAsxCodeInfo(app, "BHP", name, cls));  // missing: nothing found
    EXPECT_FALSE(has(AsxCodesFile));                       // and not created
    dir.write(AsxCodesFile, QByteArray(150, ' '));
    const FileError e = GetAsxCodeInfo(app, "BHP", name, cls);
    EXPECT_EQ(e.number, FileErr::BadFileFormat);
    EXPECT_TRUE(e.description.contains("ASXCodes.lst"));
    EXPECT_EQ(name, "n");
    EXPECT_EQ(cls, "c");
}

TEST_F(CodeLookups, UnitsHeldAddsHoldingsExactlyAndRoundsOnce)
{
    selectState(1, "Mine");
    EqyRecord half = buy("AAA", "20200101", 0);
    half.Holding = Money::fromRaw(5000);  // 0.5
    EqyRecord gone = buy("BHP", "20200301", 1000);
    gone.RecStatus = RecDeleted;
    EqyRecord sale = buy("BHP", "20200401", 0);
    sale.TranType = "S";
    vemo::testing::writeRecords(path("DORI1.EQY"), std::vector<EqyRecord>{
        buy("bhp ", "20200101", 100), buy("BHP", "20200201", 250), gone, sale, half, half, buy("CBA", "20200101", 7)});
    struct Case {
        const char* code;
        qint32 units;
    } cases[] = {
        {"BHP", 350},   // 100 + 250; the deleted parcel and the sale add nothing
        {" bhp", 350},  // any case, blanks ignored
        {"AAA", 1},     // 0.5 + 0.5 = 1, rounded once
        {"ZZZ", 0},
    };
    for (const Case& c : cases) {
        qint32 units = -1;
        EXPECT_FALSE(GetUnitsHeld(app, c.code, units));
        EXPECT_EQ(units, c.units) << c.code;
    }
}

TEST_F(CodeLookups, UnitsHeldBeyondTheRangeAreAnOverflowNotAWrongCount)
{
    selectState(1, "Mine");
    EqyRecord big = buy("BHP", "20200101", 0);
    big.Holding = Money::fromRaw(INT64_MAX);
    EqyRecord tooMany = buy("CBA", "20200101", 0);
    tooMany.Holding = Money::fromInt(2147483648LL);  // one more than a whole number holds
    vemo::testing::writeRecords(path("DORI1.EQY"), std::vector<EqyRecord>{big, big, tooMany});
    for (const char* code : {"BHP", "CBA"}) {
        qint32 units = -1;
        EXPECT_EQ(GetUnitsHeld(app, code, units).number, FileErr::Overflow) << code;
        EXPECT_EQ(units, 0);
    }
}

TEST_F(CodeLookups, UnitsHeldOfABlankCodeOpensNothingAndADamagedFileIsAnError)
{
    selectState(1, "Mine");
    dir.write("DORI1.EQY", QByteArray(EqyRecord::Length + 5, ' '));
    qint32 units = -1;
    EXPECT_FALSE(GetUnitsHeld(app, "  ", units));  // the damaged file is never opened
    EXPECT_EQ(units, 0);
    units = -1;
    EXPECT_EQ(GetUnitsHeld(app, "BHP", units).number, FileErr::BadFileFormat);
    EXPECT_EQ(units, 0);  // never a partial count

    selectState(2, "Empty");  // no equity file at all
    EXPECT_FALSE(GetUnitsHeld(app, "BHP", units));
    EXPECT_EQ(units, 0);
}
