#include "portfolio/RecordFile.h"
#include "portfolio/Lookups.h"
#include "support/TempDir.h"
#include <gtest/gtest.h>

using namespace vemo;

namespace {
Money m(double v) { return Money::fromDoubleOrZero(v); }

EqyRecord parcel(const char* code, const char* date, std::int16_t seq, double units, double holding)
{
    EqyRecord r;
    r.Code = code;
    r.TranDate = date;
    r.TranType = "1";
    r.SeqNo = seq;
    r.Units = m(units);
    r.Holding = m(holding);
    return r;
}

EqyRecord instalment(const char* code, const char* type, const char* buyDate, std::int16_t seq,
                     double units, double cost, double charges = 0, double gst = 0)
{
    EqyRecord r;
    r.Code = code;
    r.TranDate = "20050301";
    r.TranType = type;
    r.BuyDate = buyDate;
    r.SeqNo = seq;
    r.Units = m(units);
    r.TotalCost = m(cost);
    r.Charges = m(charges);
    r.GSTPaid = m(gst);
    return r;
}

struct Totals {
    Money cost, charges, gst;
};
Totals sum(const std::vector<EqyRecord>& recs, qint64 parcelNo, const QString& code = "TLS")
{
    Totals t{m(100), m(10), m(1)};  // running totals the caller brings
    SumCodeParcels(code, recs, parcelNo, t.cost, t.charges, t.gst);
    return t;
}
} // namespace

TEST(Lookups, AsxCodeName)
{
    TestFolder t;
    EXPECT_EQ(GetAsxCodeName(t.path(), "BHP"), "");
    EXPECT_TRUE(QFile::exists(t.file("ASXCodes.lst")));  // created empty
    EXPECT_EQ(QFileInfo(t.file("ASXCodes.lst")).size(), 0);

    AsxRecord bhp;
    bhp.Code = "BHP";
    bhp.SecName = "BHP Billiton Ltd";
    AsxRecord tls;
    tls.Code = "TLS";
    tls.SecName = "Telstra";
    ASSERT_TRUE(RecordFile<AsxRecord>(t.file("ASXCodes.lst")).rewrite({bhp, tls}).ok());
    EXPECT_EQ(GetAsxCodeName(t.path(), " TLS "), "Telstra");
    EXPECT_EQ(GetAsxCodeName(t.path() + "/", "BHP"), "BHP Billiton Ltd");
    EXPECT_EQ(GetAsxCodeName(t.path(), "bhp"), "");  // letter case counts

    t.write("ASXCodes.lst", QByteArray(150, ' '));  // not a whole number of records
    EXPECT_EQ(GetAsxCodeName(t.path(), "BHP"), "");
}

TEST(Lookups, SumCodeParcels)
{
    // Parcel of 1000 units, nothing sold; its instalment is added in full.
    std::vector<EqyRecord> recs = {
        parcel("TLS", "20040101", 1, 1000, 1000),
        instalment("TLS", "2", "20040101", 1, 1000, 500, 29.95, 2.72),
        instalment("TLS", "2", "20040101", 2, 1000, 777),   // another parcel (seq)
        instalment("TLS", "2", "20030101", 1, 1000, 888),   // another parcel (date)
        instalment("TLS", "B", "20040101", 1, 1000, 999),   // not an instalment
        instalment("TLS", "3", "20040101", 1, 1000, 444),   // marked deleted
    };
    recs.back().RecStatus = RecDeleted;
    Totals t = sum(recs, 1);
    EXPECT_EQ(t.cost, m(600));      // 100 + 500
    EXPECT_EQ(t.charges, m(39.95)); // 10 + 29.95
    EXPECT_EQ(t.gst, m(3.72));      // 1 + 2.72

    // 400 of 1000 sold (holding 600); instalment paid on 1000 units: shared out.
    recs[0].Holding = m(600);
    t = sum(recs, 1);
    EXPECT_EQ(t.cost, m(400));     // 100 + 600 x (500 / 1000) = 100 + 300
    // Each quotient is rounded to four decimals before it is multiplied:
    EXPECT_EQ(t.charges, m(28));    // 10 + 600 x round4(29.95 / 1000 = 0.02995 -> 0.0300) = 10 + 18
    EXPECT_EQ(t.gst, m(2.62));      // 1 + 600 x round4(2.72 / 1000 = 0.00272 -> 0.0027) = 1 + 1.62

    // 400 sold, instalment paid on exactly the 600 held: cost, charges and GST in full.
    recs[1].Units = m(600);
    t = sum(recs, 1);
    EXPECT_EQ(t.cost, m(600));
    EXPECT_EQ(t.charges, m(39.95));
    EXPECT_EQ(t.gst, m(3.72));
}

TEST(Lookups, SumCodeParcelsLeavesOutAShareBeyondTheMoneyRange)
{
    // A damaged record can hold any holding; a share that does not fit is left out.
    std::vector<EqyRecord> recs = {
        parcel("TLS", "20040101", 1, 1000, 600),
        instalment("TLS", "2", "20040101", 1, 1000, 5000, 2000),
    };
    recs[0].Holding = Money::fromRaw(INT64_MAX);
    const Totals t = sum(recs, 1);
    EXPECT_EQ(t.cost, m(100));     // max x 5 does not fit: left out
    EXPECT_EQ(t.charges, m(10));   // max x 2 does not fit either
    recs[1].TotalCost = m(0.5);    // 922,337,203,685,477.5807 x 0.0005 = 461,168,601,842.73879..
    EXPECT_EQ(sum(recs, 1).cost, m(100) + Money::fromRaw(4611686018427388));
}

TEST(Lookups, SumCodeParcelsStopsAtAnotherCodeAndSkipsZeroUnits)
{
    const std::vector<EqyRecord> recs = {
        parcel("TLS", "20040101", 1, 1000, 600),
        instalment("TLS", "3", "20040101", 1, 0, 500),       // no units: skipped
        instalment("TLSX", "2", "20040101", 1, 1000, 500),   // another code ends the scan
        instalment("TLS", "2", "20040101", 1, 1000, 500),    // unsorted: never reached
    };
    const Totals t = sum(recs, 1);
    EXPECT_EQ(t.cost, m(100));
    EXPECT_EQ(t.charges, m(10));
    EXPECT_EQ(t.gst, m(1));

    const Totals none = sum({parcel("TLS", "20040101", 1, 1000, 1000)}, 1);
    EXPECT_EQ(none.cost, m(100));
    EXPECT_EQ(sum(recs, 9).cost, m(100));  // a record number out of range changes nothing
}

TEST(Lookups, ParcelInstalmentsAddWhatTheScanAddsForEveryParcel)
{
    std::vector<EqyRecord> recs = {
        instalment("TLS", "2", "20040101", 1, 600, 90),      // before its parcel: never counted
        parcel("TLS", "20040101", 1, 1000, 600),
        instalment("TLS", "2", "20040101", 1, 600, 300, 9.95, 1),
        instalment("TLS", "3", "20040101", 1, 1000, 500, 5),
        parcel("TLS", "20040101", 2, 500, 500),
        instalment("TLS", "2", "20040101", 2, 500, 250),
        instalment("TLS", "3", "20040101", 2, 500, 4444),    // marked deleted below
        instalment("TLSX", "2", "20040101", 1, 1000, 700),   // another code ends the run
        parcel("TLSX", "20040101", 1, 1000, 1000),
        instalment("TLSX", "2", "20040101", 1, 1000, 700),
        instalment("TLS", "2", "20040101", 1, 600, 80),      // a later run of TLS: not the first parcel's
    };
    recs[6].RecStatus = RecDeleted;
    const ParcelInstalments index(recs);
    for (qint64 no = 0; no <= qint64(recs.size()) + 1; ++no) {
        const QString code = no >= 1 && no <= qint64(recs.size()) ? recs[size_t(no - 1)].Code.trimmed() : "TLS";
        const Totals scan = sum(recs, no, code);
        Totals t{m(100), m(10), m(1)};
        index.add(no, t.cost, t.charges, t.gst);
        EXPECT_EQ(t.cost, scan.cost) << no;
        EXPECT_EQ(t.charges, scan.charges) << no;
        EXPECT_EQ(t.gst, scan.gst) << no;
    }
    // The first parcel: 300 in full (paid on the 600 held) and 600 x 0.5 of the second.
    Totals first{m(100), m(10), m(1)};
    index.add(2, first.cost, first.charges, first.gst);
    EXPECT_EQ(first.cost, m(100 + 300 + 300));
    EXPECT_EQ(first.charges, m(10 + 9.95 + 3));
    Totals second{m(100), m(10), m(1)};
    index.add(5, second.cost, second.charges, second.gst);
    EXPECT_EQ(second.cost, m(100 + 250));  // the deleted instalment counts nowhere
}
