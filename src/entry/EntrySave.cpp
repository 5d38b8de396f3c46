#include "entry/EntrySave.h"
#include "entry/BankPostings.h"
#include "entry/EntryAmounts.h"
#include "entry/EntryTypes.h"
#include "entry/EntryWriters.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/ShellServices.h"

namespace vemo {

namespace {

void tell(App& app, const QString& text, const QString& title = DataEntryTitle)
{
    if (app.prompter)
        app.prompter->message(text, title, MsgButtons::Ok);
}

void yield(App& app)
{
    if (app.shell)
        app.shell->processEvents();
}

// Folds the write into the result.
struct Progress {
    bool anyWritten = false;
};

} // namespace

SaveResult SaveEntry(App& app, const EntryForm& form)
{
    // Nothing is written from a read that left out a file behind a link into a folder that is
    // away (a ledger, the file the entry goes into): the write is refused, naming it.
    files::AwayReads reads(files::AwayReads::RefuseWrites);
    TranBuffer& b = app.tran;
    SaveResult result;
    b.TrCode = form.codeBox.trimmed();
    b.TrDate = form.dateBox.trimmed();
    if (const auto gap = CheckEntryComplete(b, form.codeBox, form.dateBox)) {
        tell(app, gap->message);
        result.outcome = SaveOutcome::Incomplete;
        result.focus = gap->focus;
        return result;
    }

    const QString t = NormType(b.TrType);
    const bool writes = IsShareTradeType(t) || t == QLatin1String("D") || t == QLatin1String("C")
                     || t == QLatin1String("I") || t == QLatin1String("A") || t == QLatin1String("X")
                     || t == QLatin1String("E") || t == QLatin1String("R");
    if (!writes)
        return result;  // no type chosen

    // A trade whose units times price leaves the money range cannot be written.
    if (IsShareTradeType(t) && !UnitsTimesPrice(b.TrUnits, b.TrPrice)) {
        if (app.prompter)
            ShowNumberTooLarge(*app.prompter);
        result.outcome = SaveOutcome::Refused;
        result.focus = EntryBox::Units;
        return result;
    }

    const auto ymd = TypedDateToYmd(form.dateBox);
    if (!ymd) {
        tell(app, DateFormatMessage(form.dateBox), DateFormatTitle);
        result.outcome = SaveOutcome::Refused;
        result.focus = EntryBox::Date;
        return result;
    }

    if (form.detailsBlank)
        b.TrDetails.clear();
    if (form.srnBlank)
        b.TrSRN.clear();
    if (form.brokerBlank)
        b.TrBroker.clear();
    b.TrBankAc = form.bankBox.trimmed().isEmpty() ? QStringLiteral("0") : form.bankBox.trimmed();
    const AccountChoice choice = ChooseBankAccount(app.settings, form.bankBoxShown, b.TrBankAc);
    if (choice.use == AccountChoice::Refused) {
        tell(app, AccountRefusedMessage(app.settings));
        result.outcome = SaveOutcome::Refused;
        result.bankBoxFocus = true;
        return result;
    }
    const int account = choice.use == AccountChoice::Post ? choice.account : 0;
    // With the bank account box shown, money that would be posted is not left out without a
    // word: a blank box, 0 or a number beyond the accounts is said before anything is written.
    if (form.bankBoxShown && app.settings.BankON && account == 0
        && (t == QLatin1String("S") || !EntryPostings(b).empty()) && app.prompter
        && app.prompter->message(NoBankAccountQuestion, DataEntryTitle, MsgButtons::YesNo, MsgIcon::Question)
               != MsgAnswer::Yes) {
        result.outcome = SaveOutcome::Refused;
        result.bankBoxFocus = true;
        return result;
    }
    result.account = account;

    if (t == QLatin1String("S")) {
        result.outcome = SaveOutcome::SaleHandOver;
        result.ymd = *ymd;
        result.account = account;
        return result;
    }

    Progress p;
    // One record with its posting, its file sorted; false when nothing was written.
    auto wrote = [&](const EntryWrite& w) {
        if (!w.recordWritten())
            return false;
        p.anyWritten = true;
        return true;
    };

    if (t == QLatin1String("D")) {
        // With a reinvestment the dividend and its purchase are one change: both or neither.
        wrote(b.DivReinvest ? SaveDividendReinvestment(app, *ymd, account) : SaveDividendTrans(app, *ymd, account));
        yield(app);
        app.hand.ModeCode = 0;
    } else if (IsShareTradeType(t)) {
        wrote(SaveEquityTrans(app, *ymd, account));
        yield(app);
    } else {
        if ((t == QLatin1String("E") || t == QLatin1String("I")) && !form.category.trimmed().isEmpty())
            b.TrDetails = form.category.trimmed();
        if (t == QLatin1String("R") && b.TrDetails.trimmed().isEmpty())
            b.TrDetails = QStringLiteral("Rent");
        if (t == QLatin1String("C") || t == QLatin1String("I"))
            wrote(SaveDepositTrans(app, *ymd, account));
        else
            wrote(SavePropertyTrans(app, *ymd, account));
    }

    if (!p.anyWritten)
        result.outcome = SaveOutcome::NotWritten;
    else
        result.outcome = SaveOutcome::Saved;
    return result;
}

} // namespace vemo
