// A sale marked off its buy parcels: which parcels are listed and at what unit cost, how the
// mark-off opens, the checks of a mark typed by hand, and the SAVE that writes one sale record
// per parcel, the new holdings and one posting, or nothing at all.
#include "entry/SaleMarkOff.h"
#include "adjust/IndexNumbers.h"
#include "support/EntryFixture.h"
#include "support/IoFaults.h"
#include "core/CommitRecovery.h"
#include "core/LeftEmpty.h"
#include <QDir>
#include <cstring>
#include <functional>
#include <optional>

using namespace vemo;

namespace {

EqyRecord parcel(const char* code, const char* type, const char* date, int seq, const char* units, float price,
                 const char* charges, const char* gst, const char* total, float ave)
{
    EqyRecord r;
    r.Code = QString::fromLatin1(code);
    r.TranType = QString::fromLatin1(type);
    r.TranDate = QString::fromLatin1(date);
    r.SeqNo = std::int16_t(seq);
    r.Units = r.Holding = ValMoney(QString::fromLatin1(units));
    r.UnitPrice = price;
    r.Charges = ValMoney(QString::fromLatin1(charges));
    r.GSTPaid = ValMoney(QString::fromLatin1(gst));
    r.TotalCost = ValMoney(QString::fromLatin1(total));
    r.AvePrice = ave;
    if (r.TranType.trimmed() != QLatin1String("B"))
        r.InstFlag = QStringLiteral("I");
    return r;
}

// A later instalment of the parcel bought on `buyDate`.
EqyRecord paid(const char* type, const char* date, const char* buyDate, int seq, float price, const char* total)
{
    EqyRecord r = parcel("ABC", type, date, seq, "1000", price, "0", "0", total, 0);
    r.Holding = {};
    r.BuyDate = QString::fromLatin1(buyDate);
    return r;
}

// The parcel: bought 15/3/2024, SeqNo 1, 1000 at 1.25, charges 35, GST 3, total 1288.
EqyRecord parcelB() { return parcel("ABC", "B", "20240315", 1, "1000", 1.25f, "35", "3", "1288", 1.288f); }

IndexRecord quarter(const char* end, float index)
{
    IndexRecord r;
    r.QtrEnding = QString::fromLatin1(end);
    r.IndexValue = index;
    return r;
}

std::vector<Money> units(std::initializer_list<int> list)
{
    std::vector<Money> out;
    for (int u : list)
        out.push_back(Money::fromInt(u));
    return out;
}

} // namespace

class SaleMarkOff : public EntryFixture {
protected:
    SaleMarkOff() { app.settings.SysPath = dir.path() + QStringLiteral("/"); }

    void writeEquities(const std::vector<EqyRecord>& records)
    {
        vemo::testing::writeRecords(path(QStringLiteral("DORI3.EQY")), records);
    }
    // The sale: 1/7/2024 at 2.00, brokerage 30, GST 3, to bank account 2.
    SaleRequest sell(const char* sold, const char* total)
    {
        TranBuffer& b = app.tran;
        b.TrCode = QStringLiteral("abc");
        b.TrType = QStringLiteral("S");
        b.TrUnits = M(sold);
        b.TrPrice = 2.00;
        b.TrCharges = M("30");
        b.TrGST = M("3");
        b.TrTotal = M(total);
        b.TrAvgCost = 1.967;
        b.TrBankAc = QStringLiteral("2");
        b.TrBroker = QStringLiteral("CMC");
        return {M(sold), QStringLiteral("20240701"), 2};
    }
    std::vector<SaleParcel> listed(const SaleRequest& s)
    {
        std::vector<SaleParcel> out;
        EXPECT_FALSE(ListBuys(app, app.tran.TrCode, s.saleYmd, out));
        return out;
    }
    QByteArray equityBytes() const
    {
        QFile f(path(QStringLiteral("DORI3.EQY")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A copy of the record, not a pointer: the list searched is often a temporary read.
    static std::optional<EqyRecord> find(const std::vector<EqyRecord>& recs, const char* type,
                                         const char* buyDate = nullptr)
    {
        for (const EqyRecord& r : recs)
            if (r.TranType.trimmed() == QLatin1String(type) && (!buyDate || r.BuyDate.trimmed() == QLatin1String(buyDate)))
                return r;
        return std::nullopt;
    }
};

TEST_F(SaleMarkOff, ListsTheUnsoldParcelsOfTheCodeWithTheirInstalmentsPaidBySaleDate)
{
    EqyRecord gone = parcel("ABC", "B", "20230105", 1, "50", 1.0f, "0", "0", "50", 1.0f);
    gone.RecStatus = QStringLiteral("X");
    EqyRecord sold = parcel("ABC", "B", "20230210", 1, "80", 1.0f, "0", "0", "80", 1.0f);
    sold.Holding = {};
    const EqyRecord first = parcel("ABC", "1", "20230301", 2, "1000", 1.00f, "20", "0", "1020", 1.02f);
    writeEquities({parcel("AAA", "B", "20230101", 1, "10", 1.0f, "0", "0", "10", 1.0f), gone, sold,
                   parcelB(), first,
                   paid("2", "20240101", "20230301", 2, 0.50f, "500"),   // paid before the sale
                   paid("3", "20240801", "20230301", 2, 0.25f, "250"),   // after it
                   parcel("ABCD", "B", "20230101", 1, "10", 1.0f, "0", "0", "10", 1.0f)});
    const auto parcels = listed(sell("100", "198"));
    ASSERT_EQ(parcels.size(), 2u);
    EXPECT_EQ(parcels[0].recNo, 4);
    EXPECT_FALSE(parcels[0].instalment);
    EXPECT_DOUBLE_EQ(parcels[0].unitCost, 1.25);
    EXPECT_EQ(parcels[1].recNo, 5);
    EXPECT_TRUE(parcels[1].instalment);
    EXPECT_DOUBLE_EQ(parcels[1].unitCost, 1.50);  // 1.00 + the second instalment's 0.50
}

TEST_F(SaleMarkOff, OpensRefusedMarkedOrOfferingAutoMarkOff)
{
    std::vector<SaleParcel> parcels;
    for (int held : {100, 200, 300}) {
        SaleParcel p;
        p.buy.Holding = Money::fromInt(held);
        parcels.push_back(p);
    }
    struct Case {
        int sold;
        bool refused;
        std::vector<Money> marks;
        bool offerAuto;
    } cases[] = {
        {700, true, units({0, 0, 0}), false},
        {600, false, units({100, 200, 300}), false},  // all held: every parcel in full
        {100, false, units({100, 0, 0}), false},      // exactly the first parcel
        {250, false, units({0, 0, 0}), true},
        {200, false, units({0, 0, 0}), true},         // the second parcel is not taken alone
    };
    for (const Case& c : cases) {
        const MarkOffOpening o = OpenMarkOff(parcels, Money::fromInt(c.sold));
        EXPECT_EQ(o.refused, c.refused) << c.sold;
        EXPECT_EQ(o.held, M("600"));
        EXPECT_EQ(o.marks, c.marks) << c.sold;
        EXPECT_EQ(o.offerAuto, c.offerAuto) << c.sold;
    }
    // Holding 500, selling 600; and nothing held at all ("Str" form: a blank before the number).
    EXPECT_EQ(SellingMoreText(M("500")),
              "You are selling more units than you have.\r\nThere are only  500 units available");
    EXPECT_EQ(SellingMoreText(Money{}), "You are selling more units than you have.\r\nThere are only  0 units available");
    EXPECT_EQ(MarkOffUnitsText(Money{}), "0");
    EXPECT_EQ(MarkOffUnitsText(M("250")), " 250");
}

TEST_F(SaleMarkOff, HandMarksAreCheckedAgainstTheParcelAndTheSale)
{
    std::vector<SaleParcel> parcels(3);
    parcels[0].buy.Holding = M("100");
    parcels[1].buy.Holding = M("200");
    parcels[2].buy.Holding = M("300");
    const Money sold = M("250");
    std::vector<Money> marks = units({0, 0, 0});

    MarkCheck c = CheckMark(parcels, marks, 0, M("150"), sold);
    EXPECT_FALSE(c.accepted);
    EXPECT_EQ(c.message, "You are marking off more than available");
    EXPECT_FALSE(c.totalWorked);

    marks = units({100, 0, 0});
    c = CheckMark(parcels, marks, 1, M("200"), sold);  // 100 + 200 = 300
    EXPECT_FALSE(c.accepted);
    EXPECT_EQ(c.message, "You are marking off more than you are selling.");
    EXPECT_TRUE(c.totalWorked);
    EXPECT_EQ(c.total, M("300"));  // the figure the totals cell is left showing

    c = CheckMark(parcels, marks, 1, M("150"), sold);
    EXPECT_TRUE(c.accepted);
    EXPECT_EQ(c.total, M("250"));

    c = CheckMark(parcels, marks, 2, M("-50"), sold);  // would make a part of 100 out of a sale of 50
    EXPECT_FALSE(c.accepted);
    EXPECT_FALSE(c.message.isEmpty());
}

TEST_F(SaleMarkOff, WholeParcelSoldWritesOneSaleRecordAndOnePosting)
{
    EqyRecord b = parcelB();
    b.IndClass = 60;
    b.Spare = QStringLiteral("junk in spare");
    b.Details = QStringLiteral("NI bought for the estate");
    const EqyRecord other = parcel("XYZ", "B", "20200101", 1, "10", 1.0f, "0", "0", "10", 1.0f);
    writeEquities({b, other});
    const SaleRequest s = sell("1000", "1967");  // 1000 x 2.00 - 33 = 1967
    const auto parcels = listed(s);
    ASSERT_EQ(parcels.size(), 1u);

    EXPECT_EQ(SaveSale(app, s, parcels, units({1000})), SaleSave::Saved);
    const auto recs = equities();
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0].TranType, "B");  // sorted: the parcel, its sale, the other code
    EXPECT_EQ(recs[0].Holding, Money{});
    EXPECT_EQ(recs[2].Code.trimmed(), "XYZ");
    EXPECT_EQ(recs[2].Holding, M("10"));
    const EqyRecord& r = recs[1];
    EXPECT_EQ(r.Code.trimmed(), "ABC");
    EXPECT_EQ(r.TranType, "S");
    EXPECT_EQ(r.TranDate, "20240701");
    EXPECT_EQ(r.SeqNo, 1);
    EXPECT_EQ(r.Units, M("1000"));
    EXPECT_EQ(r.Holding, Money{});
    EXPECT_FLOAT_EQ(r.UnitPrice, 2.0f);
    EXPECT_EQ(r.Charges, M("30"));
    EXPECT_EQ(r.GSTPaid, M("3"));
    EXPECT_EQ(r.TotalCost, M("1967"));
    EXPECT_EQ(r.BuyCost, M("1288"));     // the parcel's total cost
    EXPECT_EQ(r.BuyCharges, M("38"));    // 35 + 3
    EXPECT_EQ(r.Gain, M("679"));         // 1967 - 1288
    EXPECT_EQ(r.IndexedGain, M("679"));  // bought and sold after 30/9/1999: the gain
    EXPECT_EQ(r.BuyDate, "20240315");
    EXPECT_FLOAT_EQ(r.BuyUnitPrice, 1.288f);
    EXPECT_FLOAT_EQ(r.AvePrice, 1.967f);
    EXPECT_EQ(r.Broker.trimmed(), "CMC");
    EXPECT_EQ(r.BankAcct.trimmed(), "2");
    EXPECT_EQ(r.InstFlag.trimmed(), "");
    EXPECT_EQ(r.Details.trimmed(), "");  // the sale's own details, not the parcel's
    EXPECT_EQ(r.IndClass, 60);
    // A cleared record: no status or spare bytes of the parcel.
    EXPECT_EQ(r.RecStatus, " ");
    EXPECT_EQ(r.VerMark, "7");
    EXPECT_TRUE(r.Spare.isBlank());

    const auto l = ledger(QStringLiteral("Bank3.b2"));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].Particulars.trimmed(), "Sold   1000   ABC");
    EXPECT_EQ(l[0].TranDate, "20240701");
    EXPECT_EQ(l[0].Credit, M("1967"));
    EXPECT_EQ(l[0].Debit, Money{});
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(SaleMarkOff, PartParcelIsCostedAtTheAverageAndKeepsTheRest)
{
    writeEquities({parcelB()});
    const SaleRequest s = sell("400", "767");  // 400 x 2.00 - 33 = 767
    EXPECT_EQ(SaveSale(app, s, listed(s), units({400})), SaleSave::Saved);
    const auto recs = equities();
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].Holding, M("600"));
    EXPECT_EQ(recs[0].Units, M("1000"));
    const EqyRecord& r = recs[1];
    EXPECT_EQ(r.TotalCost, M("767"));
    EXPECT_EQ(r.BuyCost, M("515.20"));    // 400 x 1.288
    EXPECT_EQ(r.BuyCharges, M("15.20"));  // 515.20 - 400 x 1.25
    EXPECT_EQ(r.Gain, M("251.80"));
    EXPECT_EQ(ledger(QStringLiteral("Bank3.b2")).at(0).Credit, M("767"));
}

TEST_F(SaleMarkOff, SeveralParcelsAndAnInstalmentParcelPostOnce)
{
    // 1100 sold: the whole instalment parcel and 100 of the buy of 15/3/2024.
    const EqyRecord first = parcel("ABC", "1", "20230301", 2, "1000", 1.00f, "20", "0", "1020", 1.02f);
    writeEquities({first, paid("2", "20240101", "20230301", 2, 0.50f, "500"),
                   paid("3", "20240801", "20230301", 2, 0.25f, "250"), parcelB()});
    const SaleRequest s = sell("1100", "2167");  // 1100 x 2.00 - 33
    const auto parcels = listed(s);
    ASSERT_EQ(parcels.size(), 2u);
    EXPECT_EQ(SaveSale(app, s, parcels, units({1000, 100})), SaleSave::Saved);

    const auto recs = equities();
    ASSERT_EQ(recs.size(), 6u);
    const auto inst = find(recs, "S", "20230301");
    const auto part = find(recs, "S", "20240315");
    ASSERT_TRUE(inst && part);
    EXPECT_EQ(inst->InstFlag, "I");
    EXPECT_EQ(inst->SeqNo, 2);
    EXPECT_EQ(inst->BuyCost, M("1520"));   // 1020 + the 500 paid by the sale; not the 250 after it
    EXPECT_EQ(inst->BuyCharges, M("20"));
    EXPECT_EQ(inst->Charges, M("27.2727"));  // 30 x 1000 / 1100
    EXPECT_EQ(inst->Charges + part->Charges, M("30"));
    EXPECT_EQ(part->Units, M("100"));
    EXPECT_EQ(part->BuyCost, M("128.80"));  // 100 x 1.288
    EXPECT_EQ(find(recs, "1")->Holding, Money{});
    EXPECT_EQ(find(recs, "B")->Holding, M("900"));
    ASSERT_EQ(ledger(QStringLiteral("Bank3.b2")).size(), 1u);  // one posting for the whole sale
    EXPECT_EQ(ledger(QStringLiteral("Bank3.b2"))[0].Credit, M("2167"));
}

TEST_F(SaleMarkOff, IndexedGainBeforeAndAfterTheCutOff)
{
    // ABS CPI, all groups, weighted average of eight capital cities (the ATO's CGT table).
    vemo::testing::writeRecords(path(IndexFileName),
                                std::vector{quarter("31/3/95", 114.7f), quarter("30/6/95", 116.2f),
                                            quarter("31/3/98", 120.3f), quarter("30/6/98", 121.0f),
                                            quarter("30/9/99", 123.4f)});
    struct Case {
        const char* saleYmd;
        float parcelCpi;  // the index the parcel was bought with (0: not known)
        float saleIndex, buyIndex;
        const char* indexedGain;
    } cases[] = {
        // Sold 1/6/1998: the June 1998 quarter; factor 121.0 / 116.2 = 1.041, 1000 -> 1041.
        {"19980601", 116.2f, 121.0f, 116.2f, "159"},
        // Sold after 30/9/1999: 123.4, and the June 1995 quarter looked up; factor 1.062.
        {"20240701", 0, 123.4f, 116.2f, "138"},
    };
    for (const Case& c : cases) {
        EqyRecord b = parcel("ABC", "B", "19950510", 1, "1000", 1.00f, "0", "0", "1000", 1.00f);
        b.CPI = c.parcelCpi;
        writeEquities({b});
        TranBuffer& t = app.tran;
        t = TranBuffer{};
        t.TrCode = QStringLiteral("ABC");
        t.TrPrice = 1.20;
        t.TrTotal = M("1200");
        const SaleRequest s{M("1000"), QString::fromLatin1(c.saleYmd), 0};
        ASSERT_EQ(SaveSale(app, s, listed(s), units({1000})), SaleSave::Saved) << c.saleYmd;
        const auto r = find(equities(), "S");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Gain, M("200")) << c.saleYmd;
        EXPECT_FLOAT_EQ(r->CPI, c.saleIndex) << c.saleYmd;
        EXPECT_FLOAT_EQ(r->BuyCPI, c.buyIndex) << c.saleYmd;
        EXPECT_EQ(r->IndexedGain, M(c.indexedGain)) << c.saleYmd;
    }
}

TEST_F(SaleMarkOff, ParcelChangedSinceItWasListedIsRefusedAndNothingWritten)
{
    writeEquities({parcelB()});
    const SaleRequest s = sell("400", "767");
    const auto parcels = listed(s);
    struct Change {
        const char* what;
        std::function<void(EqyRecord&)> apply;
    } changes[] = {
        {"holding below the mark", [](EqyRecord& r) { r.Holding = ValMoney(QStringLiteral("300")); }},
        {"another sequence number", [](EqyRecord& r) { r.SeqNo = 2; }},
        {"another date", [](EqyRecord& r) { r.TranDate = QStringLiteral("20240316"); }},
        {"marked for deletion", [](EqyRecord& r) { r.RecStatus = QStringLiteral("X"); }},
        {"another code", [](EqyRecord& r) { r.Code = QStringLiteral("ABD"); }},
    };
    for (const Change& c : changes) {
        EqyRecord now = parcelB();
        c.apply(now);
        writeEquities({now});
        const QByteArray before = equityBytes();
        prompter.clear();
        EXPECT_EQ(SaveSale(app, s, parcels, units({400})), SaleSave::Changed) << c.what;
        EXPECT_EQ(equityBytes(), before) << c.what;
        ASSERT_NE(prompter.lastMessage(), nullptr);
        EXPECT_EQ(prompter.lastMessage()->title, "Transaction Update");
        EXPECT_TRUE(prompter.lastMessage()->text.contains(QStringLiteral("ABC"))) << c.what;
    }
    // The parcel gone from the end of the file.
    writeEquities({});
    EXPECT_EQ(SaveSale(app, s, parcels, units({400})), SaleSave::Changed);
    EXPECT_FALSE(has(QStringLiteral("Bank3.b2")));
}

TEST_F(SaleMarkOff, MarksThatDoNotMakeUpTheSaleAreRefused)
{
    writeEquities({parcelB()});
    const SaleRequest s = sell("400", "767");
    const auto parcels = listed(s);
    const QByteArray before = equityBytes();
    for (const auto& marks : {units({300}), units({0}), units({500})}) {
        prompter.clear();
        EXPECT_EQ(SaveSale(app, s, parcels, marks), SaleSave::Refused);
        ASSERT_NE(prompter.lastMessage(), nullptr);
        EXPECT_EQ(prompter.lastMessage()->text, "The total units Marked Off must be the same as the units sold ");
        EXPECT_EQ(prompter.lastMessage()->title, "Mark Off");
        EXPECT_EQ(prompter.shown.front().kind, PromptRecord::Beep);
    }
    EXPECT_EQ(equityBytes(), before);
}

TEST_F(SaleMarkOff, DamagedFilesAreRefusedWithAMessageAndNothingWritten)
{
    // An equity file that is not whole records cannot be listed.
    QFile f(path(QStringLiteral("DORI3.EQY")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(parcelB().encode() + QByteArray("partial"));
    f.close();
    std::vector<SaleParcel> parcels;
    EXPECT_EQ(ListBuys(app, QStringLiteral("ABC"), QStringLiteral("20240701"), parcels).number, FileErr::BadFileFormat);
    EXPECT_TRUE(parcels.empty());

    // An index table with a quarter end that is no date stops the save of a parcel whose
    // quarter it does not give (the damaged record may be that quarter) before anything is
    // written, naming the file and the quarter in one message.
    EqyRecord indexed = parcelB();
    indexed.TranDate = "19950515";
    writeEquities({indexed});
    vemo::testing::writeRecords(path(IndexFileName), std::vector{quarter("31/3/95", 114.7f), quarter("31/13/95", 1.0f)});
    const SaleRequest s = sell("400", "767");
    const QByteArray before = equityBytes();
    EXPECT_EQ(SaveSale(app, s, listed(s), units({400})), SaleSave::NotWritten);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    EXPECT_EQ(prompter.lastMessage()->text.count(IndexFileName), 1);
    EXPECT_TRUE(prompter.lastMessage()->text.contains(QLatin1String("31/13/95")));
    EXPECT_TRUE(prompter.lastMessage()->text.contains(QLatin1String("No index number for the quarter ending 30/6/95")));
    EXPECT_EQ(equityBytes(), before);
    EXPECT_FALSE(has(QStringLiteral("Bank3.b2")));

    // A parcel of a quarter the list gives is indexed from it: 400 of 1,288.00 cost 515.20,
    // x 1.076 (123.4 / 114.7 = 1.07585) = 554.3552; proceeds 800 - 33 = 767.00, indexed gain
    // 767.00 - 554.3552 = 212.6448.
    indexed.TranDate = "19950315";
    writeEquities({indexed});
    prompter.clear();
    EXPECT_EQ(SaveSale(app, s, listed(s), units({400})), SaleSave::Saved);
    EXPECT_TRUE(prompter.shown.empty());
    const auto sale = find(equities(), "S");
    ASSERT_TRUE(sale);
    EXPECT_FLOAT_EQ(sale->BuyCPI, 114.7f);
    EXPECT_EQ(sale->IndexedGain, M("212.6448"));

    // A parcel bought after the freeze needs no index: its sale goes through, unasked.
    writeEquities({parcelB()});
    prompter.clear();
    EXPECT_EQ(SaveSale(app, s, listed(s), units({400})), SaleSave::Saved);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(equities().size(), 2u);
}

// A sale's records and holdings once reached the equity file and its posting then failed,
// telling "The sale was saved, but its posting ...". The sorted equity file and the posting
// are put in place together: a failure at any file step leaves both as they were.
TEST_F(SaleMarkOff, TheSaleAndItsPostingAreWrittenTogetherOrNotAtAll)
{
    writeEquities({parcelB()});
    vemo::testing::writeRecords(path(QStringLiteral("Bank3.b2")), std::vector<BankTxRecord>{});
    const SaleRequest s = sell("400", "767");
    const auto parcels = listed(s);
    auto files = [&] { return std::pair{equityBytes(), dir.read(QStringLiteral("Bank3.b2"))}; };
    const auto before = files();
    const QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QStringList steps;
    {
        IoSteps io;
        ASSERT_EQ(SaveSale(app, s, parcels, units({400})), SaleSave::Saved);
        steps = IoSteps::steps;
    }
    // The equity file and the ledger, and the folder's record, which notes the ledger found empty
    // (made so outside the program) and written.
    ASSERT_EQ(steps.count(QStringLiteral("rename")), 3);
    ASSERT_EQ(equities().size(), 2u);
    EXPECT_EQ(equities()[0].Holding, M("600"));
    ASSERT_EQ(ledger(QStringLiteral("Bank3.b2")).size(), 1u);
    EXPECT_EQ(ledger(QStringLiteral("Bank3.b2"))[0].Credit, M("767"));
    const auto after = files();
    for (int n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
        dir.write(QStringLiteral("DORI3.EQY"), before.first);
        dir.write(QStringLiteral("Bank3.b2"), before.second);
        QFile::remove(path(files::LeftEmptyRecordName));  // as before the first save
        prompter.clear();
        IoSteps fail(n);
        if (IoSteps::changeStands(steps[n - 1])) {
            EXPECT_EQ(SaveSale(app, s, parcels, units({400})), SaleSave::Saved);
            EXPECT_EQ(files(), after);
            EXPECT_EQ(files::recoverCommit(dir.path(), {}).outcome, files::CommitRecovery::Outcome::AlreadyComplete);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{files::LeftEmptyRecordName} + names);
            continue;
        }
        EXPECT_EQ(SaveSale(app, s, parcels, units({400})), SaleSave::NotWritten);
        EXPECT_EQ(files(), before);
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_TRUE(prompter.messages()[0].startsWith(QStringLiteral("There is a device problem. Check and retry")));
        EXPECT_TRUE(prompter.messages()[0].endsWith(QStringLiteral("\nNo file has been changed.")));
        EXPECT_EQ(prompter.lastMessage()->title, "Error");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), names);  // no work file left
    }
}

TEST_F(SaleMarkOff, ALedgerThatCannotBeWrittenWritesNeitherTheSaleNorThePosting)
{
    writeEquities({parcelB()});
    QDir(dir.path()).mkdir(QStringLiteral("Bank3.b2"));  // the ledger cannot be written
    const QByteArray before = equityBytes();
    const SaleRequest s = sell("400", "767");
    EXPECT_EQ(SaveSale(app, s, listed(s), units({400})), SaleSave::NotWritten);
    EXPECT_EQ(equityBytes(), before);
    ASSERT_EQ(prompter.messages().size(), 1);  // the file error, and that nothing was changed
    EXPECT_TRUE(prompter.messages()[0].endsWith(QStringLiteral("No file has been changed.")));
    EXPECT_FALSE(prompter.messages()[0].contains(QStringLiteral("was saved")));
}
