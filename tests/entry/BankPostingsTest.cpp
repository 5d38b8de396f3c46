#include "entry/BankPostings.h"
#include "support/EntryFixture.h"
#include "core/CommitJournal.h"

using namespace vemo;

namespace {
struct Expected {
    const char* text;
    const char* debit;
    const char* credit;
};

void expectPostings(const std::vector<EntryPosting>& got, std::initializer_list<Expected> want, const char* what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    size_t i = 0;
    for (const Expected& e : want) {
        EXPECT_EQ(got[i].particulars, QString::fromLatin1(e.text)) << what;
        EXPECT_EQ(got[i].debit, ValMoney(QString::fromLatin1(e.debit))) << what;
        EXPECT_EQ(got[i].credit, ValMoney(QString::fromLatin1(e.credit))) << what;
        ++i;
    }
}
} // namespace

class BankPostings : public EntryFixture {};

TEST_F(BankPostings, ParticularsAndAmountsByType)
{
    TranBuffer b;
    b.TrCode = QStringLiteral("abc");
    b.TrType = QStringLiteral("B");
    b.TrUnits = M("1000");
    b.TrTotal = M("5412.3456");
    expectPostings(EntryPostings(b), {{" Bought   1000   ABC", "5412.346", "0"}}, "buy, rounded to 3 decimals");
    b.TrType = QStringLiteral("1");
    b.TrUnits = M("250.5");
    expectPostings(EntryPostings(b), {{" Instalment   250.5   ABC", "5412.346", "0"}}, "instalment");

    TranBuffer d;
    d.TrCode = QStringLiteral("ABC");
    d.TrType = QStringLiteral("D");
    d.DvTotal = M("123.4567");
    expectPostings(EntryPostings(d), {{"ABC    Dividend", "0", "123.4567"}}, "dividend, unrounded");

    TranBuffer c;
    c.TrCode = QStringLiteral("DEP1");
    c.TrDetails = QStringLiteral("Transfer ");
    c.TrType = QStringLiteral("C");
    // Money placed in a deposit leaves the bank account it came from; a withdrawal returns.
    c.DpAmount = M("10000");
    expectPostings(EntryPostings(c), {{"DEP1 Deposit  Transfer", "10000", "0"}}, "deposit, out of the bank");
    c.DpAmount = M("-500");
    expectPostings(EntryPostings(c), {{"DEP1 Withdrawal  Transfer", "0", "500"}}, "withdrawal, into the bank");
    c.DpAmount = M("0");
    expectPostings(EntryPostings(c), {{"DEP1 Deposit  Transfer", "0", "0"}}, "deposit of 0");
}

TEST_F(BankPostings, TwoAmountsTwoPostingsAndNegativesOnTheOtherSide)
{
    TranBuffer i;
    i.TrCode = QStringLiteral("DEP1");
    i.TrType = QStringLiteral("I");
    i.DpInterest = M("40");
    i.DpExpense = M("10");
    i.TrGST = M("1");
    expectPostings(EntryPostings(i), {{"DEP1 Interest  ", "0", "40"}, {"DEP1 Costs  ", "11", "0"}}, "interest and costs");
    // kept negative after No to the sign question: the absolute amount, the other side; the
    // costs with their GST as the deposit's income counts them (-10 + 1 = 9 back)
    i.DpInterest = M("-40");
    i.DpExpense = M("-10");
    expectPostings(EntryPostings(i), {{"DEP1 Interest  ", "40", "0"}, {"DEP1 Costs  ", "0", "9"}}, "negatives");
    // GST with no costs typed is still paid, as the income report counts it; costs and GST
    // that cancel post nothing
    i.DpInterest = M("40");
    i.DpExpense = M("0");
    i.TrGST = M("1");
    expectPostings(EntryPostings(i), {{"DEP1 Interest  ", "0", "40"}, {"DEP1 Costs  ", "1", "0"}}, "GST alone");
    i.DpExpense = M("-1");
    expectPostings(EntryPostings(i), {{"DEP1 Interest  ", "0", "40"}}, "costs and GST cancel");

    TranBuffer e;
    e.TrCode = QStringLiteral("HOUSE");
    e.TrType = QStringLiteral("E");
    e.DpExpense = M("-75");
    e.TrDetails = QStringLiteral("Painting");
    expectPostings(EntryPostings(e), {{"HOUSE Expense :  Painting", "0", "75"}}, "negative expense");

    TranBuffer a;
    a.TrCode = QStringLiteral("HOUSE");
    a.TrType = QStringLiteral("A");
    a.PrPurchase = M("400000");
    a.PrLoan = M("300000");
    expectPostings(EntryPostings(a), {{"HOUSE Purchase:  ", "400000", "0"}, {"HOUSE Loan:  ", "0", "300000"}}, "purchase");
    a.PrPurchase = Money{};
    expectPostings(EntryPostings(a), {{"HOUSE Loan:  ", "0", "300000"}}, "loan alone");

    TranBuffer x;
    x.TrCode = QStringLiteral("HOUSE");
    x.TrType = QStringLiteral("X");
    x.PrSale = M("500000");
    x.PrLoan = M("-250000");
    expectPostings(EntryPostings(x), {{"HOUSE Sale:  ", "0", "500000"}, {"HOUSE Loan:  ", "250000", "0"}}, "disposal");

    TranBuffer r;
    r.TrCode = QStringLiteral("HOUSE");
    r.TrType = QStringLiteral("R");
    r.PrRent = M("1200");
    r.TrDetails = QStringLiteral("Rent");
    expectPostings(EntryPostings(r), {{"HOUSE Rent:  Rent", "0", "1200"}}, "rent");
    EXPECT_TRUE(EntryPostings(TranBuffer{}).empty());
}

namespace {
// The postings staged alone and put in place, as an entry's commit does with its record.
FileError postAlone(const App& app, int account, const std::vector<EntryPosting>& p)
{
    files::StagedFiles staged(app.settings.DataPath);
    if (FileError e = StageBankPostings(app, account, QStringLiteral("20240315"), p, staged))
        return e;
    return staged.commit();
}
} // namespace

TEST_F(BankPostings, AppendedToTheAccountsLedger)
{
    const auto post = [&](int account, const std::vector<EntryPosting>& p) { return postAlone(app, account, p); };
    vemo::testing::writeRecords(path("Bank3.b2"), std::vector<BankTxRecord>(1));
    std::vector<EntryPosting> p = {{QStringLiteral("HOUSE Purchase:  a very long details text that is cut"), M("1"), M("0")},
                                   {QStringLiteral("HOUSE Loan:  "), M("0"), M("2")}};
    ASSERT_FALSE(post(2, p));
    const auto l = ledger(QStringLiteral("Bank3.b2"));
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[1].TranDate, "20240315");
    EXPECT_EQ(l[1].Particulars, QStringLiteral("HOUSE Purchase:  a very long d"));
    EXPECT_EQ(l[2].Credit, M("2"));
    EXPECT_FALSE(has(QStringLiteral("Bank3.b02")));

    app.settings.LimitBanks = true;
    ASSERT_FALSE(post(4, p));
    EXPECT_EQ(ledger(QStringLiteral("Bank4.Dat")).size(), 2u);
}
