#include "options/OpenContracts.h"
#include "support/IoFaults.h"
#include "support/OptionFixture.h"

using namespace vemo;

class OpenContracts : public OptionFixture {
protected:
    // Record numbers of the contracts listed.
    std::vector<qint64> listed(const char* kind, const char* code)
    {
        std::vector<OpenContract> rows;
        EXPECT_FALSE(ListClosableContracts(app, QString::fromLatin1(kind), QString::fromLatin1(code), rows));
        std::vector<qint64> out;
        for (const OpenContract& c : rows)
            out.push_back(c.recNo);
        return out;
    }
};

TEST_F(OpenContracts, ClosingKindsListOnlyTheOpenContractsTheyClose)
{
    writeOptions({
        opening("CB", "ABCXYZ", "C1", 5, "3.00"),           // 1
        opening("CB", "ABCXYQ", "C2", 5, "3.00"),           // 2: another code
        opening("CB", "ABCXYZ", "C3", 5, "3.00", 0),        // 3: closed
        opening("PB", "ABCXYZ", "P1", 2, "1.00"),           // 4
        opening("WC", "ABCAAA", "W1", 4, "2.00"),           // 5
        opening("WC", "ABDXYZ", "W2", 4, "2.00"),           // 6: other first three letters
        opening("WP", "ABCXYZ", "W3", 3, "150.00"),         // 7
    });
    EXPECT_EQ(listed("CS", "ABCXYZ"), (std::vector<qint64>{1}));
    EXPECT_EQ(listed("CE", "abcxyz"), (std::vector<qint64>{1}));
    EXPECT_EQ(listed("PE", "ABCXYZ"), (std::vector<qint64>{4}));
    EXPECT_EQ(listed("BC", "ABCXYZ"), (std::vector<qint64>{5}));  // every WC whose code starts ABC
    EXPECT_EQ(listed("EC", "ABCXYZ"), (std::vector<qint64>{}));   // an exercise wants the whole code
    EXPECT_EQ(listed("EP", "ABCXYZ"), (std::vector<qint64>{7}));
    EXPECT_EQ(listed("CB", "ABCXYZ"), (std::vector<qint64>{}));   // an opening kind closes nothing

    EXPECT_EQ(NoOpenContractsText(QStringLiteral("CS"), QStringLiteral("ABCXYZ")), "NO HOLDINGS for ABCXYZ");
    EXPECT_EQ(NoOpenContractsText(QStringLiteral("BP"), QStringLiteral("ABC")), "NO Open written contracts for ABC");
    EXPECT_EQ(OpenContractsCaption(QStringLiteral("EC")), "Written CALL - Open Contracts");

    std::vector<OpenContract> rows;
    ASSERT_FALSE(ListClosableContracts(app, QStringLiteral("CS"), QStringLiteral("ABCXYZ"), rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(OpenContractCells(rows[0], 1),
              (QStringList{"1", "ABCXYZ", "12.50", "30/6/24", "5/1/24", "5", "C1          ", " 1"}));
}

TEST_F(OpenContracts, MissingFileListsNothingAndABrokenFileIsRefused)
{
    std::vector<OpenContract> rows;
    EXPECT_FALSE(ListClosableContracts(app, QStringLiteral("CS"), QStringLiteral("ABC"), rows));
    EXPECT_TRUE(rows.empty());
    dir.write(QStringLiteral("DORI3.OPT"), QByteArray(300, ' '));  // not whole 212-byte records
    const FileError e = ListAllOpen(app, QString(), rows);
    EXPECT_EQ(e.number, FileErr::BadFileFormat);
}

TEST_F(OpenContracts, PickHandsTheContractToTheEntry)
{
    OptRecord call = opening("CB", "ABCXYZ", "C1", 3, "200.00");
    call.AveUnitCost = 0.2f;
    writeOptions({call, opening("PB", "ABCXYZ", "P1", 3, "90.00")});

    ContractDetails d;
    // An exercise of 3 contracts of 1000 at strike 12.50: 3, 3000 shares, 37500.00
    ASSERT_FALSE(GetOldContractDetails(app, 1, QStringLiteral("CE"), d));
    EXPECT_TRUE(d.found && d.exercise);
    EXPECT_EQ(d.expiry, "30/6/24");
    EXPECT_EQ(d.strikeText, "12.50");
    EXPECT_EQ(d.broker, "2");
    EXPECT_EQ(d.unitsPerContractText, "1000");
    EXPECT_EQ(d.instDate, "20240105");
    EXPECT_EQ(d.contractsText, "3");
    EXPECT_EQ(d.totalUnitsText, "3000");
    EXPECT_EQ(d.priceText, "12.50");
    EXPECT_EQ(d.totalText, "37500.00");
    EXPECT_EQ(d.memo, "CALL Exercised");
    EXPECT_EQ(d.unitAvgText, ".20");  // a call exercise: the contract's cost per option unit

    ASSERT_FALSE(GetOldContractDetails(app, 2, QStringLiteral("PE"), d));
    EXPECT_EQ(d.memo, "PUT Exercised");
    EXPECT_EQ(d.unitAvgText, "12.50");  // a put exercise: the strike

    ASSERT_FALSE(GetOldContractDetails(app, 1, QStringLiteral("CS"), d));
    EXPECT_TRUE(d.found);
    EXPECT_FALSE(d.exercise);  // a sale takes only the series: count, price and total stay typed
    EXPECT_TRUE(d.contractsText.isEmpty());

    ASSERT_FALSE(GetOldContractDetails(app, 3, QStringLiteral("CE"), d));
    EXPECT_FALSE(d.found);  // beyond the file
}

TEST_F(OpenContracts, ExpiryRecords)
{
    // A written put of 3 open at 150.00 a contract, expiring 30/6/04.
    OptRecord wp = opening("WP", "ABCXYZ", "W1", 3, "150.00", -1, "20040301");
    wp.ExpiryDate = QStringLiteral("30/6/04");
    wp.Spare3 = QStringLiteral("abc");
    const auto x = ExpiryRecordOf(wp);
    ASSERT_TRUE(x);
    EXPECT_EQ(x->OptKind.trimmed(), "WX");
    EXPECT_EQ(x->TranDate.trimmed(), "20040630");
    EXPECT_EQ(x->Contracts, Money::fromInt(3));
    EXPECT_EQ(x->OpenContracts, Money{});
    EXPECT_EQ(x->ProfitLoss, M("450"));  // 3 x 150.00, a gain for the writer
    EXPECT_EQ(x->Details.toString(), QStringLiteral("( 3 WP Expired) ").leftJustified(30));
    EXPECT_EQ(x->BuyDate.trimmed(), "20040301");
    EXPECT_EQ(x->BuyCost, M("450"));
    EXPECT_EQ(x->OrigContractNo.trimmed(), "W1");
    EXPECT_EQ(x->TotalUnits, Money::fromInt(3000));
    EXPECT_TRUE(x->TotalCost.isZero() && x->Charges.isZero() && x->GSTPaid.isZero());
    EXPECT_EQ(x->AveContract, 0.0f);
    EXPECT_EQ(x->Spare3.toString(), "abc");  // the rest as the opening record has it

    // A bought call of 5 at 200.00 of which 3 were sold: 2 expire, a loss of 400.00; its cost
    // is that of all 5.
    const auto cx = ExpiryRecordOf(opening("CB", "ABCXYZ", "C1", 5, "200.00", 2));
    ASSERT_TRUE(cx);
    EXPECT_EQ(cx->OptKind.trimmed(), "CX");
    EXPECT_EQ(cx->ProfitLoss, M("-400"));
    EXPECT_EQ(cx->BuyCost, M("1000"));
    EXPECT_EQ(cx->Details.trimmed(), "( 2 CALL Expired)");

    OptRecord noDate = wp;
    noDate.ExpiryDate = QStringLiteral("JUNE");
    EXPECT_FALSE(ExpiryRecordOf(noDate));
}

TEST_F(OpenContracts, SaveExpiredIsOneSortedRewrite)
{
    const OptRecord wp = opening("WP", "XYZ", "W1", 3, "150.00");
    const OptRecord cb = opening("CB", "ABC", "C1", 5, "200.00", 2);
    writeOptions({wp, cb, opening("PB", "ABC", "P1", 1, "10.00")});
    std::vector<OpenContract> all;
    ASSERT_FALSE(ListAllOpen(app, QString(), all));
    ASSERT_EQ(all.size(), 3u);
    std::vector<OpenContract> abc;
    ASSERT_FALSE(ListAllOpen(app, QStringLiteral("abc"), abc));
    EXPECT_EQ(abc.size(), 2u);
    EXPECT_EQ(AllOpenCaption(QStringLiteral("abc")), "ALL - Open Contracts for ABC");

    IoSteps steps;
    ASSERT_EQ(SaveExpired(app, {all[0], all[1], OpenContract{}}), ExpirySave::Saved);  // the last: no record
    EXPECT_EQ(steps.steps.count(QStringLiteral("rename")), 1);
    const auto recs = options();
    ASSERT_EQ(recs.size(), 5u);
    // sorted: ABC C1 (CB, then its CX), ABC P1, XYZ W1 (WP, then its WX)
    QStringList order;
    for (const OptRecord& r : recs)
        order << r.Code.trimmed() + QLatin1Char(' ') + r.OptKind.trimmed() + QLatin1Char(' ')
                     + GeneralNumber(r.OpenContracts);
    EXPECT_EQ(order, (QStringList{"ABC CB 0", "ABC CX 0", "ABC PB 1", "XYZ WP 0", "XYZ WX 0"}));
    EXPECT_EQ(recs[1].ProfitLoss, M("-400"));
    EXPECT_EQ(recs[4].ProfitLoss, M("450"));
}

TEST_F(OpenContracts, SaveExpiredRefusesWhatItCannotTake)
{
    writeOptions({opening("WP", "XYZ", "W1", 3, "150.00")});
    std::vector<OpenContract> all;
    ASSERT_FALSE(ListAllOpen(app, QString(), all));
    const QByteArray before = bytesOf(QStringLiteral("DORI3.OPT"));

    EXPECT_EQ(SaveExpired(app, {}), ExpirySave::NothingMarked);
    EXPECT_EQ(prompter.lastMessage()->text, "No transactions are marked.\r\nNo changes made.");
    EXPECT_EQ(prompter.lastMessage()->title, "Save Changes");

    // Only the "no open contracts" row, or a contract no longer in the file, was marked: once
    // "SAVED" with nothing written.
    OpenContract gone = all[0];
    gone.recNo = 5;
    for (const OpenContract& mark : {OpenContract{}, gone}) {
        prompter.clear();
        EXPECT_EQ(SaveExpired(app, {mark}), ExpirySave::NothingMarked);
        EXPECT_EQ(prompter.lastMessage()->text, "No marked contract was found in the file.\r\nNothing was saved.");
        EXPECT_EQ(bytesOf(QStringLiteral("DORI3.OPT")), before);
    }

    // The contract was changed since it was listed.
    OptRecord changed = all[0].rec;
    changed.OpenContracts = Money::fromInt(1);
    writeOptions({changed});
    EXPECT_EQ(SaveExpired(app, all), ExpirySave::Refused);
    EXPECT_EQ(options()[0].OpenContracts, Money::fromInt(1));
    EXPECT_EQ(options().size(), 1u);

    // An expiry date that is no date.
    writeOptions({all[0].rec});
    OptRecord bad = all[0].rec;
    bad.ExpiryDate = QStringLiteral("31/2/05");
    writeOptions({bad});
    std::vector<OpenContract> listedBad;
    ASSERT_FALSE(ListAllOpen(app, QString(), listedBad));
    EXPECT_EQ(SaveExpired(app, listedBad), ExpirySave::Refused);
    EXPECT_TRUE(prompter.lastMessage()->text.contains("no valid expiry date (31/2/05)"));

    // A write that fails leaves the file as it was.
    writeOptions({all[0].rec});
    {
        IoSteps fail(1);
        EXPECT_EQ(SaveExpired(app, all), ExpirySave::NotWritten);
    }
    EXPECT_EQ(bytesOf(QStringLiteral("DORI3.OPT")), before);
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
}
