#include "core/LeftEmpty.h"
#include "options/OptionSave.h"
#include "entry/EntryChecks.h"
#include "entry/SaleMarkOff.h"
#include "support/IoFaults.h"
#include "support/OptionFixture.h"
#include "core/CommitJournal.h"
#include "core/CommitRecovery.h"
#include <QDir>
#include <functional>

using namespace vemo;

class OptionSave : public OptionFixture {
protected:
    OptionSave() { app.settings.BankON = true; }

    OptionSaveResult save(const Typed& t) { return SaveOptionEntry(app, type(t)); }

    // `save` (true when it wrote) is run once from `reset` and must change every file of
    // `names`; then each of its file steps is failed in turn: every file keeps its bytes, one
    // message says nothing was changed, and no work file is left.
    void failEachStep(const QStringList& names, const std::function<void()>& reset, const std::function<bool()>& save)
    {
        auto files = [&] {
            QList<QByteArray> out;
            for (const QString& n : names)
                out << bytesOf(n);
            return out;
        };
        // The folder's record goes with the change where it notes a file the fixture made (found
        // empty or missing, written with data): each try starts without it, as the first.
        const QString record = dir.path() + "/" + files::LeftEmptyRecordName;
        const auto start = [&] {
            reset();
            QFile::remove(record);
        };
        // No work file is left: the files, as listed before, and the record where the change stands.
        const auto listed = [&] {
            QStringList out = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
            out.removeOne(files::LeftEmptyRecordName);
            return out;
        };
        start();
        const QList<QByteArray> before = files();
        const QStringList listing = listed();
        QStringList steps;
        {
            IoSteps io;
            ASSERT_TRUE(save());
            steps = IoSteps::steps;
        }
        EXPECT_EQ(steps.count(QStringLiteral("rename")), names.size() + (QFile::exists(record) ? 1 : 0));  // one commit of them all
        const QList<QByteArray> after = files();
        for (qsizetype i = 0; i < names.size(); ++i)
            EXPECT_NE(after[i], before[i]) << names[i].toStdString();
        for (int n = 1; n <= steps.size(); ++n) {
            SCOPED_TRACE(QStringLiteral("step %1: %2").arg(n).arg(steps[n - 1]).toStdString());
            start();
            prompter.clear();
            IoSteps fail(n);
            if (IoSteps::changeStands(steps[n - 1])) {
                EXPECT_TRUE(save());
                EXPECT_EQ(files(), after);
                EXPECT_EQ(files::recoverCommit(dir.path(), {}).outcome, files::CommitRecovery::Outcome::AlreadyComplete);
                EXPECT_EQ(listed(), listing);
                continue;
            }
            EXPECT_FALSE(save());
            EXPECT_EQ(files(), before);
            ASSERT_EQ(prompter.messages().size(), 1);
            EXPECT_TRUE(prompter.messages()[0].startsWith(QStringLiteral("There is a device problem. Check and retry")));
            EXPECT_TRUE(prompter.messages()[0].endsWith(QStringLiteral("\nNo file has been changed.")));
            EXPECT_EQ(prompter.lastMessage()->title, "Error");
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), listing);  // nor the record
        }
    }
};

TEST_F(OptionSave, ChecksShowTheLastGapAndWriteNothing)
{
    app.settings.BankON = true;
    struct Case {
        Typed typed;
        const char* message;
        const char* title;
        OptionBox focus;
    } cases[] = {
        {{.code = "", .contracts = "3"}, "CODE must be entered", "Options Data Entry", OptionBox::Code},
        {{.code = "", .expiry = "", .contracts = "3"}, "Expiry date must be entered", "Options Data Entry",
         OptionBox::Expiry},
        {{.code = "", .expiry = "", .strike = "", .contracts = "3"}, "Strike price must be entered",
         "Options Data Entry", OptionBox::Strike},
        {{.kind = "CS", .contracts = "3"}, "Original contract number must be entered", "Options Data Entry",
         OptionBox::ContractClosed},
        {{.contractNo = "", .contracts = "3"}, "Contract number must be entered", "Options Data Entry",
         OptionBox::ContractNo},
        {{.date = "", .contracts = "3"}, "Contract date must be entered", "Options Data Entry", OptionBox::Date},
        {{.contracts = "0"}, "Contract units must be entered", "Options Data Entry", OptionBox::Contracts},
        {{.contracts = "3", .unitsPerContract = ""}, "Units per contract must be entered", "Options Data Entry",
         OptionBox::UnitsPerContract},
        // what the checks let through but cannot be stored
        {{.contracts = "3x"}, " Data must be numeric ", " Data Input ", OptionBox::Contracts},
        {{.contracts = "3", .price = "abc"}, " Data must be numeric ", " Data Input ", OptionBox::Price},
        {{.date = "31/2/05", .contracts = "3"}, "The contract date is not a valid date ( d/m/yy )",
         "Options Data Entry", OptionBox::Date},
        {{.expiry = "JUNE", .contracts = "3"}, "The expiry date is not a valid date ( d/m/yy )",
         "Options Data Entry", OptionBox::Expiry},
        {{.contracts = "3", .bank = "1a"}, "BANK A/C must be a whole number from 1 to 10", "Options Data Entry",
         OptionBox::Bank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        prompter.clear();
        const OptionSaveResult r = save(c.typed);
        EXPECT_EQ(r.outcome, OptionSaveOutcome::Incomplete);
        EXPECT_EQ(r.focus, c.focus);
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.lastMessage()->text, c.message);
        EXPECT_EQ(prompter.lastMessage()->title, c.title);
    }
    EXPECT_FALSE(has(QStringLiteral("DORI3.OPT")));
    EXPECT_FALSE(has(QStringLiteral("Bank3.b2")));

    // An exercise names no contract number of its own.
    writeContracts();
    prompter.clear();
    const auto r = save({.kind = "CE", .contractClosed = "C1", .contractNo = "", .contracts = "3", .price = "12.50",
                         .origRecNo = 1});
    EXPECT_EQ(r.outcome, OptionSaveOutcome::Saved);
}

// "WES" typed as the option code was taken without a word, and the options status valued the
// option at the share's price. The share's own code is asked about before anything is written.
TEST_F(OptionSave, AnOptionCodeThatIsItsSharesOwnCodeIsAskedAbout)
{
    app.settings.BankON = false;
    prompter.answers = {MsgAnswer::No};
    OptionSaveResult r = save({.code = "wes", .contracts = "2", .price = "500"});
    EXPECT_EQ(r.outcome, OptionSaveOutcome::NotSaved);
    EXPECT_EQ(r.focus, OptionBox::Code);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastMessage()->text, ShareOwnCodeQuestion(QStringLiteral("wes")));
    EXPECT_TRUE(prompter.lastMessage()->text.startsWith(QStringLiteral("WES is the code of the share itself")));
    EXPECT_EQ(prompter.lastMessage()->title, "Options Data Entry");
    EXPECT_FALSE(has(QStringLiteral("DORI3.OPT")));

    prompter.clear();
    prompter.answers = {MsgAnswer::Yes};  // the user means it: saved as typed
    r = save({.code = "wes", .contracts = "2", .price = "500"});
    EXPECT_EQ(r.outcome, OptionSaveOutcome::Saved);
    ASSERT_EQ(options().size(), 1u);
    EXPECT_EQ(options()[0].Code.trimmed(), "WES");

    prompter.clear();  // an option's own code asks nothing
    EXPECT_EQ(save({.code = "WESKO", .contracts = "2", .price = "500"}).outcome, OptionSaveOutcome::Saved);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(OptionSave, SequenceNumbersCountTheCodeAndDate)
{
    // A later code first in the file: the scan stops after the code it counts.
    writeOptions({opening("CB", "ZZZ", "Z1", 1, "1.00", -1, "20240315")});
    const struct {
        const char* kind;
        const char* code;
        const char* date;
        int seq;
    } saves[] = {
        {"CB", "ABC", "15/3/24", 1}, {"CB", "ABC", "15/3/24", 2}, {"PB", "ABC", "15/3/24", 3},
        {"WC", "ABC", "15/3/24", 1}, {"WC", "ABC", "15/3/24", 2}, {"WP", "ABC", "15/3/24", 1},
        {"CB", "ABC", "16/3/24", 1}, {"CB", "ZZZ", "15/3/24", 2},
    };
    int n = 0;
    for (const auto& s : saves) {
        SCOPED_TRACE(n);
        const QString contract = QStringLiteral("K%1").arg(++n);
        const QByteArray no = contract.toLatin1();
        ASSERT_EQ(save({.kind = s.kind, .code = s.code, .contractNo = no.constData(), .date = s.date, .contracts = "1",
                        .price = "1"})
                      .outcome,
                  OptionSaveOutcome::Saved);
        const auto r = optionOf(s.kind, no.constData());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->SeqNo, s.seq);
    }
}

TEST_F(OptionSave, EveryKindsRecordAndPosting)
{
    struct Case {
        Typed typed;
        const char* closed;   // the contract it closes, and that contract's open count after it
        int openAfter;
        const char* buyCost;
        const char* profitLoss;
        const char* cancels;
        const char* particulars;  // the bank posting; "" for none
        const char* debit;
        const char* credit;
    };
    // 3 contracts at 50, commission 20, GST 2: bought 172.00, sold or written 128.00. Each
    // contract closed is 5 at 60.00 (300.00 in all): 3 of them cost 180.00.
    const Typed base{.contracts = "3", .price = "50", .charges = "20", .gst = "2", .bank = "2"};
    auto with = [&base](const char* kind, const char* closed, qint64 rec) {
        Typed t = base;
        t.kind = kind;
        t.contractClosed = closed;
        t.origRecNo = rec;
        return t;
    };
    const Case cases[] = {
        {with("CB", "", 0), "", -1, "0", "0", "", " Bought  3   ABCXYZ", "172", "0"},
        {with("PB", "", 0), "", -1, "0", "0", "", " Bought  3   ABCXYZ", "172", "0"},
        {with("WC", "", 0), "", -1, "0", "0", "", " Written  3   ABCXYZ", "0", "128"},
        {with("WP", "", 0), "", -1, "0", "0", "", " Written  3   ABCXYZ", "0", "128"},
        // 128.00 - 180.00
        {with("CS", "C1", 1), "C1", 2, "180", "-52", "", " Sold  3   ABCXYZ", "0", "128"},
        {with("PS", "P1", 2), "P1", 2, "180", "-52", "", " Sold  3   ABCXYZ", "0", "128"},
        // 180.00 - 172.00; a buy-back names the code of the contract it cancels
        {with("BC", "W1", 3), "W1", 2, "180", "8", "ABCAAA", " Bought  3   ABCXYZ", "172", "0"},
        {with("BP", "W2", 4), "W2", 2, "180", "8", "ABCXYZ", " Bought  3   ABCXYZ", "172", "0"},
        // an exercise that buys shares posts their payment, 3000 x 50 + 22.00, as a buy of them;
        // a written put exercised costs the writer 3 x 1000 x 0.06
        {with("CE", "C1", 1), "C1", 2, "0", "0", "", " Bought   3000   ABC", "150022", "0"},
        {with("EP", "W2", 4), "W2", 2, "180", "180", "", " Bought   3000   ABC", "150022", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.kind);
        writeContracts();
        (void)files::remove(path(QStringLiteral("Bank3.b2")));  // the program's own: no loss
        app.tran.OpCode = QStringLiteral("OLDCOD");  // never a leftover in a sale's CancelsCode
        ASSERT_EQ(save(c.typed).outcome, OptionSaveOutcome::Saved);
        const auto r = optionOf(c.typed.kind, *c.closed ? nullptr : "N9");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Code.trimmed(), "ABCXYZ");
        EXPECT_EQ(r->TranDate.trimmed(), "20240315");
        EXPECT_EQ(r->Contracts, Money::fromInt(3));
        EXPECT_EQ(r->BuyCost, M(c.buyCost));
        EXPECT_EQ(r->ProfitLoss, M(c.profitLoss));
        EXPECT_EQ(r->CancelsCode.trimmed(), c.cancels);
        EXPECT_EQ(r->VerMark.toString(), "7");
        EXPECT_TRUE(r->Spare3.isBlank());
        EXPECT_EQ(r->ExpiryDate.trimmed(), "30/6/24");
        EXPECT_EQ(r->Strike, M("12.50"));
        EXPECT_EQ(r->SeqNo, 1);
        if (*c.closed) {
            EXPECT_EQ(r->OpenContracts, Money{});
            EXPECT_EQ(r->OrigContractNo.trimmed(), c.closed);
            const auto o = optionOf(ClosedKind(QString::fromLatin1(c.typed.kind)).toLatin1().constData(), c.closed);
            ASSERT_TRUE(o);
            EXPECT_EQ(o->OpenContracts, Money::fromInt(c.openAfter));
        } else {
            EXPECT_EQ(r->OpenContracts, Money::fromInt(3));
            EXPECT_EQ(r->TotalCost, IsOpeningKind(QString::fromLatin1(c.typed.kind)) && *c.debit != '0'
                                        ? M("172") : M("128"));
        }
        const auto l = ledger(QStringLiteral("Bank3.b2"));
        if (*c.particulars) {
            ASSERT_EQ(l.size(), 1u);
            EXPECT_EQ(l[0].Particulars.trimmed(), QString::fromLatin1(c.particulars).trimmed());
            EXPECT_EQ(l[0].Debit, M(c.debit));
            EXPECT_EQ(l[0].Credit, M(c.credit));
            EXPECT_EQ(l[0].TranDate.trimmed(), "20240315");
        } else {
            EXPECT_TRUE(l.empty());
        }
    }
}

TEST_F(OptionSave, SellingAgainstTheContractPicked)
{
    writeContracts();
    // 3 of the 5 sold: the CB keeps 2; the sale's cost is 3 x 60.00
    ASSERT_EQ(save({.kind = "CS", .contractClosed = "C1", .contracts = "3", .price = "50", .origRecNo = 1}).outcome,
              OptionSaveOutcome::Saved);
    auto cs = optionOf("CS");
    ASSERT_TRUE(cs);
    EXPECT_EQ(cs->BuyCost, M("180"));
    EXPECT_EQ(cs->ProfitLoss, cs->TotalCost - cs->BuyCost);  // 150.00 - 180.00
    EXPECT_EQ(cs->BuyDate.trimmed(), "20240105");
    EXPECT_EQ(optionOf("CB")->OpenContracts, Money::fromInt(2));

    // All 5 of a contract bought as 5: its own total cost.
    writeContracts();
    ASSERT_EQ(save({.kind = "CS", .contractClosed = "C1", .contracts = "5", .price = "50", .origRecNo = 1}).outcome,
              OptionSaveOutcome::Saved);
    EXPECT_EQ(optionOf("CS")->BuyCost, M("300"));

    // 6 against 5 open: the question; No writes nothing, Yes leaves -1 open.
    writeContracts();
    const QByteArray before = bytesOf(QStringLiteral("DORI3.OPT"));
    prompter.answers = {MsgAnswer::No};
    auto r = save({.kind = "CS", .contractClosed = "C1", .contracts = "6", .price = "50", .origRecNo = 1});
    EXPECT_EQ(r.outcome, OptionSaveOutcome::NotSaved);
    EXPECT_EQ(prompter.lastMessage()->text, "You have sold more than you have.\r\nAre you sure this is correct?");
    EXPECT_EQ(prompter.lastMessage()->title, "Selling Options");
    EXPECT_EQ(bytesOf(QStringLiteral("DORI3.OPT")), before);
    prompter.answers = {MsgAnswer::Yes};
    ASSERT_EQ(save({.kind = "CS", .contractClosed = "C1", .contracts = "6", .price = "50", .origRecNo = 1}).outcome,
              OptionSaveOutcome::Saved);
    EXPECT_EQ(optionOf("CB")->OpenContracts, Money::fromInt(-1));

    writeContracts();
    prompter.answers = {MsgAnswer::No};
    save({.kind = "BC", .contractClosed = "W1", .contracts = "6", .price = "50", .origRecNo = 3});
    EXPECT_EQ(prompter.lastMessage()->text, "You cancelling out more than you have.\r\nAre you sure this is correct?");
    EXPECT_EQ(prompter.lastMessage()->title, "Cancelling out Options");

    // Exercising more than is open: told, nothing written.
    writeContracts();
    prompter.clear();
    r = save({.kind = "CE", .contractClosed = "C1", .contracts = "6", .price = "12.50", .origRecNo = 1});
    EXPECT_EQ(r.outcome, OptionSaveOutcome::NotSaved);
    EXPECT_EQ(prompter.lastMessage()->text, "You are exercising more contracts than you have");
    EXPECT_EQ(prompter.lastMessage()->title, "Exercising Options");
    EXPECT_EQ(bytesOf(QStringLiteral("DORI3.OPT")), before);
    EXPECT_EQ(equities().size(), 1u);
}

TEST_F(OptionSave, TheContractClosedMustStillBeThePickedOne)
{
    writeContracts();
    const QByteArray before = bytesOf(QStringLiteral("DORI3.OPT"));
    const struct {
        const char* kind;
        const char* code;
        const char* contract;
        qint64 rec;
    } refused[] = {
        {"CS", "ABCXYZ", "C1", 0},   // never picked
        {"CS", "ABCXYZ", "C1", 9},   // beyond the file
        {"CS", "ABCXYZ", "C1", 2},   // a PB
        {"CS", "ABCXYQ", "C1", 1},   // another code
        {"CS", "ABCXYZ", "C9", 1},   // another contract number
        {"BC", "ABDXYZ", "W1", 3},   // other first three letters
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.rec);
        prompter.clear();
        const auto r = save({.kind = c.kind, .code = c.code, .contractClosed = c.contract, .contracts = "1",
                             .price = "50", .origRecNo = c.rec});
        EXPECT_EQ(r.outcome, OptionSaveOutcome::NotSaved);
        EXPECT_EQ(r.focus, OptionBox::ContractClosed);
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_TRUE(prompter.lastMessage()->text.startsWith("The original contract "));
        EXPECT_EQ(bytesOf(QStringLiteral("DORI3.OPT")), before);
    }
}

TEST_F(OptionSave, CallExerciseWritesItsSharePurchase)
{
    writeContracts();
    ASSERT_EQ(save({.kind = "CE", .contractClosed = "C1", .contractNo = "", .contracts = "3", .price = "12.50",
                    .memo = "CALL Exercised", .broker = "2", .bank = "2", .origRecNo = 1})
                  .outcome,
              OptionSaveOutcome::Saved);
    const auto shares = equities();
    ASSERT_EQ(shares.size(), 2u);
    const EqyRecord& b = shares[1];  // sorted after the older parcel
    EXPECT_EQ(b.Code.trimmed(), QStringLiteral("ABC"));
    EXPECT_EQ(b.TranType.trimmed(), QStringLiteral("B"));
    EXPECT_EQ(b.TranDate.trimmed(), QStringLiteral("20240315"));
    EXPECT_EQ(b.Units, Money::fromInt(3000));
    EXPECT_EQ(b.Holding, Money::fromInt(3000));
    EXPECT_EQ(b.UnitPrice, 12.5f);
    EXPECT_EQ(b.TotalCost, M("37680"));  // 3000 x 12.50 + the premium 3 x 1000 x 0.06
    EXPECT_EQ(b.Details.trimmed(), QStringLiteral("CALL exercised (C1)"));
    EXPECT_EQ(b.BankAcct.trimmed(), QStringLiteral("2"));
    EXPECT_EQ(b.Broker.trimmed(), QStringLiteral("2"));
    EXPECT_EQ(b.SeqNo, 1);
    EXPECT_EQ(b.VerMark.trimmed(), QStringLiteral("7"));
    EXPECT_TRUE(b.BuyDate.isBlank());
    const auto ce = optionOf("CE");
    ASSERT_TRUE(ce);
    EXPECT_EQ(ce->TotalUnits, Money::fromInt(3000));
    EXPECT_EQ(ce->UnitsPerContract, Money::fromInt(1000));
    EXPECT_TRUE(ce->TotalCost.isZero() && ce->Charges.isZero() && ce->ContractPrice.isZero());
    EXPECT_TRUE(ce->BuyCost.isZero() && ce->ProfitLoss.isZero());  // the option record posts and counts nothing

    // A written put exercised: the writer buys the shares.
    writeContracts();
    ASSERT_EQ(save({.kind = "EP", .contractClosed = "W2", .contracts = "2", .price = "12.50", .origRecNo = 4}).outcome,
              OptionSaveOutcome::Saved);
    EXPECT_EQ(equities().back().Details.trimmed(), "W-PUT exercised (W2)");
    EXPECT_EQ(equities().back().Units, Money::fromInt(2000));
}

// A call exercise once wrote its shares at the option's premium per share (AvePrice 0.511
// beside a cost of 100,000.00 for 2,000 shares), left the premium out of their cost and did
// not post their payment. The shares cost the strike times the shares, the charges and the
// premium of the contracts exercised, and the payment (without the premium, paid when the
// calls were bought) is posted as the entry window posts a buy.
TEST_F(OptionSave, AnExercisesSharePurchaseCostsStrikeChargesAndPremium)
{
    struct Case {
        const char* what;
        Typed typed;
        const char* totalCost;
        float avePrice;
        const char* posted;   // the debit of " Bought  <shares>   ABC"
        const char* shares;
    };
    const Case cases[] = {
        // 2 x 1000 x 50.00 = 100,000.00 + 44.95 + 4.50 = 100,049.45 paid; + the premium of both
        // contracts 2 x 511.00 = 1,022.00: 101,071.45, over 2,000 shares 50.535725 (50.53573)
        {"all of C9", {.kind = "CE", .strike = "50", .contractNo = "", .contracts = "2", .price = "50",
                       .charges = "44.95", .gst = "4.50", .bank = "2", .origRecNo = 5},
         "101071.45", 50.53573f, "100049.45", " 2000"},
        // 3 of C1's 5: 3 x 1000 x 12.50 = 37,500.00 + 30.00 = 37,530.00 paid; + 3 x 1000 x 0.06
        // = 180.00: 37,710.00, over 3,000 shares 12.57
        {"3 of C1", {.kind = "CE", .contractNo = "", .contracts = "3", .price = "12.50", .charges = "30",
                     .bank = "2", .origRecNo = 1},
         "37710", 12.57f, "37530", " 3000"},
        // A written put exercised: 2 x 1000 x 12.50 + 20.00 = 25,020.00, the premium received
        // stays the option record's profit: 12.51 a share
        {"written put W2", {.kind = "EP", .contracts = "2", .price = "12.50", .charges = "20", .bank = "2",
                            .origRecNo = 4},
         "25020", 12.51f, "25020", " 2000"},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        writeContracts();
        OptRecord c9 = opening("CB", "ABCXYZ", "C9", 2, "511.00");
        c9.Strike = M("50");
        c9.AveUnitCost = 0.511f;
        std::vector<OptRecord> contracts = options();
        contracts.push_back(c9);
        writeOptions(contracts);
        ASSERT_FALSE(files::writeAtomic(path(QStringLiteral("Bank3.b2")), {}));  // the program's own emptying: no loss
        const char* closed = c.typed.origRecNo == 5 ? "C9" : c.typed.origRecNo == 1 ? "C1" : "W2";
        c.typed.contractClosed = closed;
        ASSERT_EQ(save(c.typed).outcome, OptionSaveOutcome::Saved);
        const EqyRecord b = equities().back();
        EXPECT_EQ(b.TranType.trimmed(), "B");
        EXPECT_EQ(b.Units, M(c.shares));
        EXPECT_EQ(b.TotalCost, M(c.totalCost));
        EXPECT_FLOAT_EQ(b.AvePrice, c.avePrice);
        const auto l = ledger(QStringLiteral("Bank3.b2"));
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0].Particulars.trimmed(), QStringLiteral("Bought  ") + c.shares + QStringLiteral("   ABC"));
        EXPECT_EQ(l[0].Debit, M(c.posted));
        EXPECT_EQ(l[0].Credit, Money{});
        EXPECT_EQ(l[0].TranDate.trimmed(), "20240315");
    }
}

// A part exercise took the premium of its contracts from the unit premium stored to four
// decimals, so the parts of a contract exercised in steps did not add up to what was paid for
// it. Each part now carries its share of the contract's cost as an amount, to the cent.
TEST_F(OptionSave, ContractsExercisedInPartsCarryTheirWholePremium)
{
    struct Case {
        const char* what;
        int contracts;
        const char* totalCost;
        float aveUnitCost;  // as stored, four decimals
        std::vector<const char*> steps;     // the contracts exercised each time
        std::vector<const char*> premiums;  // the premium each step adds to its shares' cost
    };
    const Case cases[] = {
        // 20,726.62 x 5/10 = 10,363.31, twice (the unit premium 2.0727 made it 5,000 x 2.0727
        // = 10,363.50 each, 20,727.00 for the 20,726.62 paid)
        {"halves of ten", 10, "20726.62", 2.0727f, {"5", "5"}, {"10363.31", "10363.31"}},
        // 1,000.00 x 1/3 = 333.33; x 2/3 = 666.67, less 333.33 = 333.34; 1,000.00 - 666.67 =
        // 333.33 (three times 333.33 was 999.99)
        {"thirds", 3, "1000", 0.3333f, {"1", "1", "1"}, {"333.33", "333.34", "333.33"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptRecord cb = opening("CB", "ABCXYZ", "C7", c.contracts, "0");
        cb.TotalCost = M(c.totalCost);
        cb.AveContract = float(M(c.totalCost).toDouble() / c.contracts);
        cb.AveUnitCost = c.aveUnitCost;
        writeOptions({cb});
        vemo::testing::writeRecords(path(QStringLiteral("DORI3.EQY")), std::vector<EqyRecord>{});
        Money taken;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(save({.kind = "CE", .contractClosed = "C7", .contractNo = "", .contracts = c.steps[i],
                            .price = "12.50", .origRecNo = 1})
                          .outcome,
                      OptionSaveOutcome::Saved);
            const EqyRecord shares = equities().back();
            // The shares cost their strike, 12.50 each, and the premium of the contracts.
            const Money premium = shares.TotalCost - *shares.Units.times(M("12.50"), Rounding::HalfEven);
            EXPECT_EQ(premium, M(c.premiums[i]));
            taken += premium;
        }
        EXPECT_EQ(taken, M(c.totalCost));  // the whole premium, to the cent
        EXPECT_EQ(optionOf("CB")->OpenContracts, Money{});
    }

    // A written call exercised in part: its premium received, 3 of 5 x 60.00 = 180.00, is the
    // option record's profit; the 2 left are worth 300.00 - 180.00 = 120.00 to the status.
    writeContracts();
    const OptionSaveResult ec = save({.kind = "EC", .code = "ABCAAA", .contractClosed = "W1", .contracts = "3",
                                      .price = "12.50", .origRecNo = 3});
    ASSERT_EQ(ec.outcome, OptionSaveOutcome::ShareSale);
    EXPECT_EQ(ec.plan.record.BuyCost, M("180"));
    OptRecord left = *optionOf("WC");
    left.OpenContracts = Money::fromInt(2);
    EXPECT_EQ(OpenContractsCost(left), M("120"));
}

namespace {
// Fails the n-th whole-file rename (the n-th file put in place).
int renamesToFail = 0;
int renames = 0;
int failNthRename(const char* step)
{
    if (QByteArray(step) == "rename" && ++renames == renamesToFail)
        return ENOSPC;
    return 0;
}
struct RenameFault {
    explicit RenameFault(int n)
    {
        renames = 0;
        renamesToFail = n;
        files::faultHook = failNthRename;
    }
    ~RenameFault() { files::faultHook = nullptr; }
};
} // namespace

// An option entry once wrote its record and then failed on its posting, telling "The entry
// was saved, but its posting ...". Each save puts its files in place as one commit.
TEST_F(OptionSave, AnEntryAndItsPostingAreWrittenTogetherOrNotAtAll)
{
    auto reset = [&] {
        writeContracts();
        vemo::testing::writeRecords(path(QStringLiteral("Bank3.b2")), std::vector<BankTxRecord>{});
    };
    // An opening contract, and one closing another.
    for (const Typed& t : {Typed{.kind = "CB", .contracts = "3", .price = "50", .bank = "2"},
                           Typed{.kind = "CS", .contractClosed = "C1", .contracts = "3", .price = "50", .bank = "2",
                                 .origRecNo = 1}}) {
        SCOPED_TRACE(t.kind);
        failEachStep({QStringLiteral("DORI3.OPT"), QStringLiteral("Bank3.b2")}, reset,
                     [&] { return save(t).outcome == OptionSaveOutcome::Saved; });
    }
}

TEST_F(OptionSave, ExerciseWritesBothFilesOrNeither)
{
    failEachStep({QStringLiteral("DORI3.EQY"), QStringLiteral("DORI3.OPT")}, [&] { writeContracts(); }, [&] {
        return save({.kind = "CE", .contractClosed = "C1", .contracts = "3", .price = "12.50", .origRecNo = 1})
                   .outcome
            == OptionSaveOutcome::Saved;
    });
    // With the payment posted: the shares, the option records and the posting, or none.
    auto reset = [&] {
        writeContracts();
        vemo::testing::writeRecords(path(QStringLiteral("Bank3.b2")), std::vector<BankTxRecord>{});
    };
    for (const Typed& t : {Typed{.kind = "CE", .contractClosed = "C1", .contracts = "3", .price = "12.50",
                                 .bank = "2", .origRecNo = 1},
                           Typed{.kind = "EP", .contractClosed = "W2", .contracts = "2", .price = "12.50",
                                 .bank = "2", .origRecNo = 4}}) {
        SCOPED_TRACE(t.kind);
        failEachStep({QStringLiteral("DORI3.EQY"), QStringLiteral("DORI3.OPT"), QStringLiteral("Bank3.b2")}, reset,
                     [&] { return save(t).outcome == OptionSaveOutcome::Saved; });
    }
}

TEST_F(OptionSave, PutExerciseIsWrittenWithItsShareSale)
{
    writeContracts();
    const QByteArray options = bytesOf(QStringLiteral("DORI3.OPT"));
    auto r = save({.kind = "PE", .contractClosed = "P1", .contracts = "2", .price = "12.50", .charges = "20",
                   .gst = "2", .bank = "2", .origRecNo = 2});
    ASSERT_EQ(r.outcome, OptionSaveOutcome::ShareSale);
    EXPECT_EQ(r.ymd, "20240315");
    EXPECT_EQ(r.account, 2);
    EXPECT_EQ(r.plan.record.OptKind.trimmed(), "PE");
    EXPECT_EQ(r.plan.closedOpen, Money::fromInt(3));
    EXPECT_EQ(bytesOf(QStringLiteral("DORI3.OPT")), options);  // nothing written before the sale

    // The mark-off's SAVE: the sale of 2000 ABC at 12.50, with the option side as its companion.
    app.tran.TrCode = QStringLiteral("ABC");
    std::vector<SaleParcel> parcels;
    ASSERT_FALSE(ListBuys(app, QStringLiteral("ABC"), r.ymd, parcels));
    const SaleRequest sale = ExerciseSaleRequest(app, r);
    EXPECT_EQ(sale.unitsSold, Money::fromInt(2000));
    EXPECT_EQ(sale.premium, M("120"));  // 2 x 1000 x 0.06
    {
        RenameFault fault(2);  // the option side fails: neither the sale nor the posting is written
        EXPECT_EQ(SaveSale(app, sale, parcels, {Money::fromInt(2000)}), SaleSave::NotWritten);
    }
    EXPECT_EQ(equities().size(), 1u);
    EXPECT_EQ(equities()[0].Holding, Money::fromInt(5000));
    EXPECT_EQ(bytesOf(QStringLiteral("DORI3.OPT")), options);
    EXPECT_FALSE(has(QStringLiteral("Bank3.b2")));

    ASSERT_EQ(SaveSale(app, sale, parcels, {Money::fromInt(2000)}), SaleSave::Saved);
    EXPECT_EQ(equities().size(), 2u);
    EXPECT_EQ(optionOf("PB")->OpenContracts, Money::fromInt(3));
    ASSERT_TRUE(optionOf("PE"));
    EXPECT_TRUE(optionOf("PE")->ProfitLoss.isZero());
    // 2000 x 12.50 - 20.00 - 2.00 = 24,978.00 received, less the premium 120.00 paid for the
    // puts: proceeds of 24,858.00
    EXPECT_EQ(equities()[1].TotalCost, M("24858"));
    EXPECT_EQ(equities()[1].Gain, M("24858"));  // the parcel cost nothing
    const auto l = ledger(QStringLiteral("Bank3.b2"));
    ASSERT_EQ(l.size(), 1u);  // the proceeds, once, as received
    EXPECT_EQ(l[0].Credit, M("24978"));

    // A written call exercised: the premium received stays the option record's profit.
    writeContracts();
    vemo::testing::writeRecords(path(QStringLiteral("Bank3.b2")), std::vector<BankTxRecord>{});
    app.tran = TranBuffer{};
    auto ec = save({.kind = "EC", .code = "ABCAAA", .contractClosed = "W1", .contracts = "2", .price = "12.50",
                    .bank = "2", .origRecNo = 3});
    ASSERT_EQ(ec.outcome, OptionSaveOutcome::ShareSale);
    EXPECT_EQ(ec.plan.record.ProfitLoss, M("120"));
    app.tran.TrCode = QStringLiteral("ABC");
    EXPECT_TRUE(ExerciseSaleRequest(app, ec).premium.isZero());
}

TEST_F(OptionSave, AShareSaleItsOptionSideAndItsPostingAreWrittenTogetherOrNotAtAll)
{
    auto reset = [&] {
        writeContracts();
        vemo::testing::writeRecords(path(QStringLiteral("Bank3.b2")), std::vector<BankTxRecord>{});
    };
    reset();
    const auto r = save({.kind = "PE", .contractClosed = "P1", .contracts = "2", .price = "12.50", .bank = "2",
                         .origRecNo = 2});
    ASSERT_EQ(r.outcome, OptionSaveOutcome::ShareSale);
    app.tran.TrCode = QStringLiteral("ABC");
    std::vector<SaleParcel> parcels;
    ASSERT_FALSE(ListBuys(app, QStringLiteral("ABC"), r.ymd, parcels));
    const SaleRequest sale{app.tran.OpTotalUnits, r.ymd, r.account,
                           [&](files::StagedFiles& staged) { return StageOptionPlan(app, r.plan, staged); }};
    failEachStep({QStringLiteral("DORI3.EQY"), QStringLiteral("DORI3.OPT"), QStringLiteral("Bank3.b2")}, reset,
                 [&] { return SaveSale(app, sale, parcels, {Money::fromInt(2000)}) == SaleSave::Saved; });
}

TEST_F(OptionSave, ABrokenOptionFileIsRefused)
{
    dir.write(QStringLiteral("DORI3.OPT"), QByteArray(300, ' '));
    const auto r = save({.contracts = "1", .price = "1"});
    EXPECT_EQ(r.outcome, OptionSaveOutcome::NotWritten);
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    EXPECT_EQ(sizeOf(QStringLiteral("DORI3.OPT")), 300);
}

// A blank bank account box saved the option and posted nothing, without a word.
TEST_F(OptionSave, NoAccountWhereThePremiumWouldBePostedIsAskedAbout)
{
    prompter.answers = {MsgAnswer::No};
    auto r = save({.kind = "CB", .contracts = "2", .price = "50"});
    EXPECT_EQ(r.outcome, OptionSaveOutcome::NotSaved);
    EXPECT_EQ(r.focus, OptionBox::Bank);
    EXPECT_EQ(prompter.messages(), QStringList{NoBankAccountQuestion});
    EXPECT_FALSE(has(QStringLiteral("DORI3.OPT")));

    prompter.clear();
    prompter.answers = {MsgAnswer::Yes};
    r = save({.kind = "CB", .contracts = "2", .price = "50"});
    EXPECT_EQ(r.outcome, OptionSaveOutcome::Saved);
    EXPECT_TRUE(has(QStringLiteral("DORI3.OPT")));

    prompter.clear();  // an account: no question
    EXPECT_EQ(save({.kind = "CB", .contracts = "2", .price = "50", .bank = "2"}).outcome, OptionSaveOutcome::Saved);
    EXPECT_TRUE(prompter.messages().isEmpty());
}
