#include "entry/BankPostings.h"
#include "entry/EntryAmounts.h"
#include "entry/EntryTypes.h"
#include "reflists/BankLedger.h"
#include "portfolio/Records.h"
#include "portfolio/RecordFile.h"
#include "core/App.h"
#include "core/Format.h"
#include <optional>

namespace vemo {

QString PostingUnits(Money units) { return StrNumber(units); }

PostingSides MoneyInSides(Money m)
{
    return m > Money{} ? PostingSides{Money{}, RoundTo3(m)} : PostingSides{RoundTo3(-m), Money{}};
}

PostingSides MoneyOutSides(Money m)
{
    return m > Money{} ? PostingSides{RoundTo3(m), Money{}} : PostingSides{Money{}, RoundTo3(-m)};
}

std::vector<EntryPosting> EntryPostings(const TranBuffer& b)
{
    const QString t = NormType(b.TrType);
    const QString code = b.TrCode.trimmed().toUpper();
    const QString details = b.TrDetails.trimmed();
    const Money zero;
    std::vector<EntryPosting> out;
    auto post = [&out](const QString& text, Money debit, Money credit) {
        out.push_back({text, RoundTo3(debit), RoundTo3(credit)});
    };
    // A signed amount: money in when positive, its absolute value out when negative.
    auto signedIn = [&out](const QString& text, Money m) {
        const PostingSides s = MoneyInSides(m);
        out.push_back({text, s.debit, s.credit});
    };
    auto signedOut = [&out](const QString& text, Money m) {
        const PostingSides s = MoneyOutSides(m);
        out.push_back({text, s.debit, s.credit});
    };

    if (t == QLatin1String("B")) {
        post(QStringLiteral(" Bought  ") + PostingUnits(b.TrUnits) + QStringLiteral("   ") + code, b.TrTotal, zero);
    } else if (IsInstalmentType(t)) {
        post(QStringLiteral(" Instalment  ") + PostingUnits(b.TrUnits) + QStringLiteral("   ") + code, b.TrTotal,
             zero);
    } else if (t == QLatin1String("D")) {
        out.push_back({code + QStringLiteral("    Dividend"), zero, b.DvTotal});  // not rounded
    } else if (t == QLatin1String("C")) {
        // The money placed comes out of the account, and a withdrawal goes back into it: the
        // deposit holds the amount, so the bank must not hold it too.
        if (b.DpAmount >= zero)
            post(code + QLatin1String(DepositPlacedWords) + details, b.DpAmount, zero);
        else
            post(code + QLatin1String(DepositDrawnWords) + details, zero, -b.DpAmount);
    } else if (t == QLatin1String("I")) {
        if (!b.DpInterest.isZero())
            signedIn(code + QLatin1String(DepositInterestWords) + details, b.DpInterest);
        // Costs are paid with their GST, as the deposit's income counts them.
        if (const Money costs = DepositCostsPaid(b.DpExpense, b.TrGST); !costs.isZero())
            signedOut(code + QLatin1String(DepositCostsWords) + details, costs);
    } else if (t == QLatin1String("A")) {
        if (!b.PrPurchase.isZero())
            signedOut(code + QStringLiteral(" Purchase:  ") + details, b.PrPurchase);
        if (!b.PrLoan.isZero())
            signedIn(code + QStringLiteral(" Loan:  ") + details, b.PrLoan);
    } else if (t == QLatin1String("X")) {
        if (!b.PrSale.isZero())
            signedIn(code + QStringLiteral(" Sale:  ") + details, b.PrSale);
        if (!b.PrLoan.isZero())
            signedIn(code + QStringLiteral(" Loan:  ") + details, b.PrLoan);
    } else if (t == QLatin1String("E")) {
        if (b.DpExpense >= zero)
            post(code + QStringLiteral(" Expense:  ") + details, b.DpExpense, zero);
        else
            post(code + QStringLiteral(" Expense :  ") + details, zero, -b.DpExpense);
    } else if (t == QLatin1String("R")) {
        signedIn(code + QStringLiteral(" Rent:  ") + details, b.PrRent);
    }
    return out;
}

namespace {

// The ledger records of the postings, in order.
std::vector<BankTxRecord> postingRecords(const QString& ymd, const std::vector<EntryPosting>& postings)
{
    std::vector<BankTxRecord> out;
    for (const EntryPosting& p : postings) {
        BankTxRecord rec;
        rec.RecStatus = QStringLiteral(" ");
        rec.TranDate = ymd;
        rec.Particulars = p.particulars;
        rec.Debit = p.debit;
        rec.Credit = p.credit;
        out.push_back(rec);
    }
    return out;
}

std::optional<QString> postingLedger(const App& app, int account, FileError* err)
{
    const auto path = BankLedgerPath(app.settings, app.pf, account);
    if (!path) {
        err->number = FileErr::BadFileName;
        err->description = QStringLiteral("No ledger for bank account %1").arg(account);
    }
    return path;
}

} // namespace

FileError StageBankPostings(const App& app, int account, const QString& ymd,
                            const std::vector<EntryPosting>& postings, files::StagedFiles& staged)
{
    FileError e;
    const auto path = postingLedger(app, account, &e);
    if (!path)
        return e;
    const RawRecordFile ledger(*path, BankTxRecord::Length);
    QByteArray bytes;
    // A ledger not there reads as none; one that cannot be looked at is refused, never written
    // over with the new postings alone.
    if ((e = ledger.readAllRaw(bytes)))
        return e;
    bytes += EncodeRecords(postingRecords(ymd, postings));
    return staged.stage(ledger.resolvedPath(), bytes);
}

} // namespace vemo
