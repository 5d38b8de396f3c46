// The deposits grid as the window opens it: code groups, brought-forward amounts, totals,
// the as-at copy and the files it refuses.
#include "ledgers/Ledgers.h"
#include "core/Dates.h"
#include "support/GoldenCsv.h"
#include "support/LedgerFixtures.h"

using namespace vemo;
using vemo::testing::dep;
using vemo::testing::misc;
using vemo::testing::MatchesGoldenCsv;

namespace {

class DepositSheet : public LedgerFixture {
protected:
    Sheet grid;
    DepositLedger ledger{app, grid};

    QString at(int r, int c) const { return grid.textRC(r, c); }
    // The texts of columns 5 to 10 of a row.
    QStringList amounts(int r) const
    {
        QStringList out;
        for (int c = DepCol::Details; c <= DepCol::Income; ++c)
            out << at(r, c);
        return out;
    }
};

} // namespace

TEST_F(DepositSheet, ReportOfEveryTransaction)
{
    names({misc("TD1", "Term deposit")});
    deposits({dep("TD1", "20030701", "C", "Open", 1000, 0, 0, 0, 5.25f, 6),
              dep("TD1", "20031231", "I", "Interest", 0, 30, 4, 0.5)});
    show("R");
    ASSERT_TRUE(ledger.load());
    EXPECT_EQ(ledger.caption(), QString(" INTEREST BEARING DEPOSIT REPORT"));
    EXPECT_TRUE(ledger.editable());  // every transaction: the report can be saved
    ASSERT_EQ(grid.maxRow(), 7);
    EXPECT_EQ(at(1, DepCol::Code), QString());  // the empty first row
    EXPECT_EQ(at(2, DepCol::Code), QString("TD1"));
    EXPECT_EQ(at(2, DepCol::Details), QString("Term deposit"));
    EXPECT_EQ(at(3, DepCol::Item), QString("1"));
    EXPECT_EQ(at(3, DepCol::Date), QString("1/7/03"));
    EXPECT_EQ(at(3, DepCol::Deposit), QString("1000.00 "));
    EXPECT_EQ(at(3, DepCol::Interest), QString());  // 0 on a detail row: empty
    EXPECT_EQ(at(3, DepCol::Rate), QString("5.25 "));
    EXPECT_EQ(at(3, DepCol::Period), QString("6"));
    EXPECT_EQ(at(4, DepCol::Item), QString("2"));
    // 30 - (4 + .50) = 25.50
    EXPECT_EQ(amounts(4), QStringList({"Interest", "", "30.00 ", "4.00 ", ".50 ", "25.50 "}));
    EXPECT_EQ(amounts(5), QStringList({"Totals TD1       1025.50", "1000.00 ", "30.00 ", "4.00 ", ".50 ", "25.50 "}));
    EXPECT_EQ(grid.rowTag(5), 0);
    EXPECT_EQ(amounts(6), QStringList({"", "", "", "", "", ""}));
    EXPECT_EQ(at(7, DepCol::Details), QString("OVERALL         1025.50"));
    // The report hides T, Int.Rate and Period and has no heading over them or over Item.
    EXPECT_TRUE(grid.colHidden(DepCol::Type));
    EXPECT_TRUE(grid.colHidden(DepCol::Rate));
    EXPECT_TRUE(grid.colHidden(DepCol::Period));
    EXPECT_EQ(grid.colText(DepCol::Item), QString());
    EXPECT_EQ(grid.colText(DepCol::Income), QString("Total Income"));
    // Amounts keep their values beside their texts, for the export.
    EXPECT_EQ(grid.money(5, DepCol::Income), Money::fromDouble(25.5));
    EXPECT_EQ(grid.activeRow(), 3);  // the first transaction's Details, not TD1's heading: it takes typing
    EXPECT_EQ(grid.activeCol(), DepCol::Details);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(DepositSheet, WithdrawalShowsInBracketsInDarkRed)
{
    deposits({dep("TD1", "20030701", "C", "Open", 1000), dep("TD1", "20030801", "C", "Withdrawal", -500)});
    show("T");
    ASSERT_TRUE(ledger.load());
    EXPECT_EQ(at(4, DepCol::Deposit), QString("(500.00)"));
    EXPECT_EQ(grid.fontRC(4, DepCol::Deposit).colour, LedgerNegativeColour);
    EXPECT_NE(grid.fontRC(3, DepCol::Deposit).colour, LedgerNegativeColour);
    EXPECT_EQ(at(5, DepCol::Details), QString("Totals TD1       500.00"));
    EXPECT_EQ(ledger.caption(), QString(" INTEREST BEARING DEPOSIT TRANSACTIONS"));
}

TEST_F(DepositSheet, PeriodReportBringsForwardWhatCameBefore)
{
    names({misc("TD1", "Term deposit")});
    deposits({dep("TD1", "20030101", "C", "Open", 1000), dep("TD1", "20030801", "I", "Interest", 0, 30)});
    show("R", "20030701", "20040630");
    ASSERT_TRUE(ledger.load());
    EXPECT_EQ(ledger.caption(), QString(" Interest Bearing Deposit Report  1/7/03 to 30/6/04"));
    EXPECT_FALSE(ledger.editable());
    ASSERT_EQ(grid.maxRow(), 7);
    EXPECT_EQ(at(2, DepCol::Details), QString("Term deposit"));
    EXPECT_EQ(amounts(3), QStringList({"Brought Forward", "1000.00 ", "", "", "", ""}));
    EXPECT_EQ(at(3, DepCol::Date), QString("1/7/03"));
    EXPECT_EQ(at(3, DepCol::Code), QString("TD1"));
    EXPECT_FALSE(ledger.isTransactionRow(3));  // numbered, but no record of its own
    EXPECT_EQ(at(4, DepCol::Interest), QString("30.00 "));
    // The brought-forward amount counts in the Deposit total only.
    EXPECT_EQ(amounts(5), QStringList({"Totals TD1       1030.00", "1000.00 ", "30.00 ", ".00 ", ".00 ", "30.00 "}));
    EXPECT_EQ(at(7, DepCol::Details), QString("OVERALL         1030.00"));
}

// The report gave TD1 6,250.00 where the valuation and the holdings gave 6,000.00: 250 of its
// interest was paid into a bank. Its income is still income; its balance is the money in it.
TEST_F(DepositSheet, InterestPaidIntoABankIsIncomeButNotInTheDepositsBalance)
{
    DepRecord paid = dep("TD1", "20030630", "I", "Interest", 0, 250);
    paid.BankAcct = QStringLiteral("1");
    DepRecord paidLater = dep("TD1", "20031231", "I", "Interest", 0, 100, 10, 1);
    paidLater.BankAcct = QStringLiteral("1");
    deposits({dep("TD1", "20030101", "C", "Open", 6000), paid, paidLater,
              dep("TD1", "20040301", "I", "Interest", 0, 40)});  // kept in the deposit
    show("R");
    ASSERT_TRUE(ledger.load());
    // Income 250 + 89 + 40 = 379; the balance 6,000 + 40 = 6,040.00
    EXPECT_EQ(amounts(7), QStringList({"Totals TD1       6040.00", "6000.00 ", "390.00 ", "10.00 ", "1.00 ", "379.00 "}));
    EXPECT_EQ(at(9, DepCol::Details), QString("OVERALL         6040.00"));

    // A period brings forward the balance then: the 6,000 placed, not the 250 paid out.
    show("R", "20030701", "20040630");
    ASSERT_TRUE(ledger.load());
    EXPECT_EQ(amounts(3), QStringList({"Brought Forward", "6000.00 ", "", "", "", ""}));
    EXPECT_EQ(at(6, DepCol::Details), QString("Totals TD1       6040.00"));
}

// An interest record carrying in its Deposit column the 10,000 typed before it, read by the
// upgrade as never placed: the report showed and totalled 20,000.00 under Deposit beside a
// balance of 10,040.00. The report reads the column as the balance does; the list, which is
// edited and saved, shows what the record holds.
TEST_F(DepositSheet, TheReportsDepositColumnAgreesWithItsBalance)
{
    DepRecord placed = dep("TD1", "20030101", "C", "Open", 10000);
    SetDepositPosting(placed, DepositPosting::ThisWay, 1);
    DepRecord carried = dep("TD1", "20030630", "I", "Interest", 10000, 250);
    SetDepositPosting(carried, DepositPosting::ThisWay, 1);
    SetDepositAmountPosted(carried, false);
    ASSERT_EQ(DepositPlaced(carried), Money{});
    deposits({placed, carried, dep("TD1", "20040301", "I", "Interest", 0, 40)});
    show("R");
    ASSERT_TRUE(ledger.load());
    // 10,000 placed; 250 + 40 of income, the 250 in the bank: 10,000 + 40 held.
    EXPECT_EQ(amounts(4), QStringList({"Interest", "", "250.00 ", "", "", "250.00 "}));
    EXPECT_EQ(amounts(6), QStringList({"Totals TD1       10040.00", "10000.00 ", "290.00 ", ".00 ", ".00 ", "290.00 "}));
    EXPECT_EQ(amounts(8), QStringList({"OVERALL         10040.00", "10000.00 ", "290.00 ", ".00 ", ".00 ", "290.00 "}));

    show("T");
    ASSERT_TRUE(ledger.load());
    EXPECT_EQ(at(4, DepCol::Deposit), QString("10000.00 "));
    EXPECT_EQ(at(6, DepCol::Details), QString("Totals TD1       10040.00"));

    // The report of every transaction is edited and saved: what it shows typed back into the
    // cell keeps what the record holds; an amount typed is the amount held.
    const auto typeAndSave = [&](const QString& text) {
        show("R");
        ASSERT_TRUE(ledger.load());
        ASSERT_TRUE(ledger.startEdit(4, DepCol::Deposit));
        ASSERT_TRUE(ledger.checkEdit(4, DepCol::Deposit, text));
        grid.setText(4, DepCol::Deposit, text);
        ledger.editEnded(4, DepCol::Deposit);
        ASSERT_TRUE(ledger.save());
    };
    const auto second = [&] {
        std::vector<DepRecord> recs;
        EXPECT_FALSE(RecordFile<DepRecord>(path("DORI3.DEP")).readAll(recs));
        return recs.size() == 3 ? recs[1] : DepRecord{};
    };
    for (const char* nothing : {"", "0"}) {
        typeAndSave(QString::fromLatin1(nothing));
        EXPECT_EQ(second().encode(), carried.encode()) << nothing;
    }
    typeAndSave(QStringLiteral("4000"));
    EXPECT_EQ(second().DepAmount, Money::fromInt(4000));
    EXPECT_EQ(DepositPlaced(second()), Money::fromInt(4000));
}

TEST_F(DepositSheet, PeriodReportAgainstItsGoldenFile)
{
    // TD1: opened before the period, interest inside, a withdrawal after its end (left out).
    // TD2: every record before the period. TD3: opened inside the period. TD4: deleted.
    names({misc("TD1", "Bank West 12 month"), misc("TD2", "Credit union"), misc("TD3", "Online saver")});
    deposits({dep("TD1", "20030101", "C", "Open", 1000, 0, 0, 0, 4.5f, 12),
              dep("TD1", "20030201", "I", "Interest", 0, 20, 2, 0.2),
              dep("TD1", "20031231", "I", "Interest", 0, 45.5, 0, 0),
              dep("TD1", "20040715", "C", "Withdrawal", -1000),
              dep("TD2", "20020101", "C", "Open", 2500.25),
              dep("TD2", "20030301", "C", "Withdrawal", -500),
              dep("TD3", "20031001", "C", "Open", 300),
              dep("TD4", "20031001", "C", "Gone", 999)});
    std::vector<DepRecord> recs = vemo::testing::readRecords<DepRecord>(path("DORI3.DEP"));
    recs.back().RecStatus = "X";
    deposits(recs);
    show("R", "20030701", "20040630");
    app.today = [] { return QDate(2004, 7, 20); };  // 20 days on: the current file
    ASSERT_TRUE(ledger.load());
    EXPECT_TRUE(MatchesGoldenCsv(grid, "deposit-report.csv"));
    // TD1 brings forward 1000 + 20 - 2 - .20 = 1017.80; TD2 2500.25 - 500 = 2000.25.
    EXPECT_EQ(at(grid.maxRow(), DepCol::Details), QString("OVERALL         3363.55"));
}

// A code with nothing in the period closed the group before it, and the end of the listing
// closed that group a second time with a Totals row of nothing.
TEST_F(DepositSheet, ACodeWithNothingInThePeriodAddsNoSecondTotalsRow)
{
    deposits({dep("TD1", "20030801", "C", "Open", 1000), dep("TD2", "20040801", "C", "Later", 50),
              dep("TD2", "20040901", "C", "Later still", 60)});
    app.today = [] { return QDate(2004, 7, 20); };  // the current file, with the later records
    for (const char* mode : {"R", "T"}) {
        SCOPED_TRACE(mode);
        show(mode, "20030701", "20040630");
        ASSERT_TRUE(ledger.load());
        EXPECT_EQ(textsHolding(grid, DepCol::Details, "Totals"), QStringList({"Totals TD1       1000.00"}));
        EXPECT_EQ(at(grid.maxRow(), DepCol::Details), QString("OVERALL         1000.00"));
    }
}

TEST_F(DepositSheet, ListOfAPeriodWithoutRecords)
{
    deposits({dep("TD1", "20020101", "C", "Open", 1000)});
    show("T", "20030701", "20040630");
    ASSERT_TRUE(ledger.load());
    ASSERT_EQ(grid.maxRow(), 4);
    EXPECT_EQ(amounts(2), QStringList({"Totals        .00", ".00 ", ".00 ", ".00 ", ".00 ", ".00 "}));
    EXPECT_EQ(at(4, DepCol::Details), QString("OVERALL         .00"));
    EXPECT_FALSE(ledger.editable());
}

TEST_F(DepositSheet, ListShowsRecordsMarkedForDeletion)
{
    std::vector<DepRecord> recs{dep("TD1", "20030701", "C", "Open", 1000), dep("TD1", "20030801", "C", "More", 50)};
    recs[1].RecStatus = "X";
    deposits(recs);
    show("T");
    ASSERT_TRUE(ledger.load());
    EXPECT_EQ(at(4, DepCol::Details), QString("More"));
    EXPECT_EQ(at(5, DepCol::Details), QString("Totals TD1       1050.00"));
}

TEST_F(DepositSheet, PeriodEndingMoreThan30DaysAgoReadsTheAsAtCopy)
{
    deposits({dep("TD1", "20030701", "C", "Open", 1000)});
    QStringList asked;
    ledger.setAsAtCopy([&](App& a, const QString& asAt) -> std::optional<QString> {
        asked << a.report.RepKey + " " + asAt;
        vemo::testing::writeRecords(path("TempDEP.tmp"), std::vector<DepRecord>{dep("TD9", "20030701", "C", "Copy", 5)});
        return QStringLiteral("TempDEP.tmp");
    });
    struct Case {
        QDate today;
        const char* file;
        bool current;
    } cases[] = {{QDate(2004, 7, 30), "DORI3.DEP", true},    // 30 days after the end
                 {QDate(2004, 7, 31), "TempDEP.tmp", false}, // 31 days
                 {QDate(2004, 6, 1), "DORI3.DEP", true}};    // an end still to come
    for (const Case& c : cases) {
        app.today = [d = c.today] { return d; };
        show("T", "20030701", "20040630");
        ASSERT_TRUE(ledger.load());
        EXPECT_EQ(ledger.gridFile(), QString(c.file)) << c.today.toString().toStdString();
        EXPECT_EQ(app.report.UseCurrent, c.current);
        EXPECT_EQ(at(2, DepCol::Code), QString(c.current ? "TD1" : "TD9"));
    }
    EXPECT_EQ(asked, QStringList({"Deposits 20040630"}));
    // Every transaction never reads a copy.
    show("T");
    ASSERT_TRUE(ledger.load());
    EXPECT_EQ(ledger.gridFile(), QString("DORI3.DEP"));
}

TEST_F(DepositSheet, EmptyOrMissingFileIsToldAndNotCreated)
{
    show("T");
    EXPECT_FALSE(ledger.load());
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->text, QString(" No Deposit data in file "));
    EXPECT_EQ(prompter.lastMessage()->title, QString("DEPOSITS"));
    EXPECT_FALSE(has("DORI3.DEP"));
    EXPECT_FALSE(has("MisCodes.DAT"));  // a missing code list gives empty names, and stays missing
    EXPECT_EQ(grid.maxRow(), 1);
    EXPECT_FALSE(ledger.editable());
    EXPECT_FALSE(shell.box.isOpen());
}

TEST_F(DepositSheet, FileOfPartRecordsIsRefusedWhole)
{
    QByteArray bytes = vemo::testing::recordBytes(std::vector<DepRecord>{dep("TD1", "20030701", "C", "Open", 1000)});
    bytes += QByteArray(60, ' ');  // more than half a record
    dir.write("DORI3.DEP", bytes);
    show("T");
    EXPECT_FALSE(ledger.load());
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->title, QString("Error"));
    EXPECT_EQ(grid.maxRow(), 1);
    EXPECT_FALSE(ledger.editable());
    EXPECT_FALSE(ledger.save());
    EXPECT_EQ(dir.read("DORI3.DEP"), bytes);
    EXPECT_FALSE(shell.box.isOpen());
}

TEST_F(DepositSheet, AsAtCopyIsTheRecalculationOfTheCurrentPortfolio)
{
    deposits({dep("TD1", "20030701", "C", "Open", 1000), dep("TD1", "20040801", "C", "Later", 5),
              dep("TD2", "20030801", "C", "Open", 250)});
    app.today = [] { return QDate(2004, 8, 31); };  // 62 days after the end
    show("T", "20030701", "20040630");
    ASSERT_TRUE(ledger.load());
    EXPECT_EQ(ledger.gridFile(), QString("TempDEP.tmp"));
    EXPECT_FALSE(app.report.UseCurrent);
    EXPECT_EQ(vemo::testing::readRecords<DepRecord>(path("TempDEP.tmp")).size(), 2u);
    // The copy's own record numbers: TD2 is its second record.
    EXPECT_EQ(at(6, DepCol::Code), QString("TD2"));
    EXPECT_EQ(at(7, DepCol::Item), QString("2"));
    EXPECT_FALSE(shell.box.isOpen());
}
