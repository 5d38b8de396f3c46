/*
 * Saves an option entry: the window's text is checked into the shared buffer app.tran, a plan for
 * the option records is worked out from it, and the changed files are staged and then committed
 * together. SaveOptionEntry runs these steps in that order, so its questions to the user come
 * before a file is staged. An exercise that sells shares leaves once its plan is made, and
 * ExerciseSaleRequest hands that plan on to be staged with the sale. TrPrice, TrTotal and
 * TrAvgCost are used but not set here, so they must stand in the buffer before the call.
 */
#include "options/OptionSave.h"
#include <QDate>
#include "core/Prompter.h"
#include "options/OpenContracts.h"
#include "entry/BankPostings.h"
#include "entry/EntryAmounts.h"
#include "entry/EntryChecks.h"
#include "entry/EntryWriters.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Sorts.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/Numbers.h"
#include "core/ShellServices.h"

namespace vemo {

namespace {

const QString CostFormat = QStringLiteral("########.00");

// With no prompter the message is dropped, so callers also return an outcome that says what
// happened.
void tell(App& app, const QString& text, const QString& title)
{
    if (app.prompter)
        app.prompter->message(text, title, MsgButtons::Ok);
}

void reportFile(App& app, const FileError& e)
{
    if (app.prompter)
        ShowFileError(*app.prompter, e);
}

// A failed commit: every file is as it was.
void reportUnchanged(App& app, const FileError& e)
{
    if (app.prompter)
        ShowNothingChanged(*app.prompter, e);
}

RecordFile<OptRecord> savedOptionFile(const App& app)
{
    return RecordFile<OptRecord>(dataFile(app.settings.DataPath, app.pf.OptFile.trimmed()));
}

QString upper(const QString& code) { return UpperCode(code.trimmed()); }

// Halves go away from zero: 12.345 becomes 12.35 and -12.345 becomes -12.35. Where rounding gives
// no value, the unrounded amount is kept.
Money round2(Money m) { return m.roundedTo(2, Rounding::HalfAwayFromZero).value_or(m); }

// A figure of a record times a quantity; nullopt beyond the money range.
std::optional<Money> timesSingle(Money quantity, float perUnit)
{
    return quantity.times(SingleValue(perUnit), Rounding::HalfEven);
}

// The code a record is sorted under: the code of the contract a buy-back closes, else its
// own; empty for a kind the sort does not know (such records sort first).
QString sortCodeOf(const OptRecord& r)
{
    const QString k = r.OptKind.trimmed();
    // Tested before the list below, because a buy-back carries a code of its own but is filed
    // beside the contract it closes.
    if (k == QLatin1String("BC") || k == QLatin1String("BP"))
        return upper(r.CancelsCode.trimmed());
    // A kind left out of this list gets an empty code, and NextOptionSequenceNo passes over such a
    // record instead of taking it as the end of its scan.
    static const QStringList known{QStringLiteral("CB"), QStringLiteral("PB"), QStringLiteral("oX"),
                                   QStringLiteral("OX"), QStringLiteral("WC"), QStringLiteral("WP"),
                                   QStringLiteral("CX"), QStringLiteral("PX"), QStringLiteral("WX"),
                                   QStringLiteral("CS"), QStringLiteral("PS"), QStringLiteral("CE"),
                                   QStringLiteral("PE"), QStringLiteral("EC"), QStringLiteral("EP")};
    return known.contains(k) ? upper(r.Code.trimmed()) : QString();
}

// The boxes that hold numbers, in the order of the window, for the check of what was typed.
struct NumberBox {
    // A pointer to member, so that one loop in CheckOptionEntry can test the boxes in turn; the
    // first bad one in this order gets the focus.
    const QString OptionForm::*text;
    OptionBox box;
};
constexpr NumberBox NumberBoxes[] = {
    {&OptionForm::strikeBox, OptionBox::Strike},       {&OptionForm::contractsBox, OptionBox::Contracts},
    {&OptionForm::priceBox, OptionBox::Price},         {&OptionForm::chargesBox, OptionBox::Charges},
    {&OptionForm::gstBox, OptionBox::GST},             {&OptionForm::totalBox, OptionBox::Total},
    {&OptionForm::unitsPerContractBox, OptionBox::UnitsPerContract},
};

// Fills the fields that openings, closings and exercises share, starting from a cleared record so
// that what a caller does not set stays at its cleared value.
OptRecord newRecord(const TranBuffer& b, const QString& ymd)
{
    OptRecord r = OptRecord::cleared();
    r.RecStatus = QStringLiteral(" ");
    r.Code = upper(b.TrCode);
    r.TranDate = ymd;
    r.OptKind = b.TrType.trimmed();
    // planOption sets TrSeq to 0 and numbers opening entries alone, so closing and exercise
    // records are stored with sequence number 1.
    r.SeqNo = std::max<std::int16_t>(b.TrSeq, 1);
    r.Broker = b.TrBroker.trimmed();
    r.ContractNo = b.TrSRN.trimmed();
    const QString details = b.TrDetails.trimmed();
    r.Details = details.isEmpty() ? QStringLiteral(" ") : details;
    return r;
}

// The figures every record but an exercise takes from the entry.
void commonValues(OptRecord& r, const TranBuffer& b, const SettingsState& s, const QString& expiry)
{
    // The price, averages, units and strike are formatted to text and read back, so the record
    // holds the figure as the format shows it and not digits beyond it. Charges and GST are stored
    // as they stand in the buffer.
    const QString fmt2 = PriceFmt2Of(s);
    r.ContractPrice = ValMoney(FormatNumber(b.TrPrice, fmt2));
    r.Charges = b.TrCharges;
    r.GSTPaid = b.TrGST;
    r.TotalCost = RoundTo3(b.TrTotal);
    r.AveContract = float(Val(FormatNumber(b.TrAvgCost, PriceFmt4Of(s))));
    r.UnitsPerContract = ValMoney(FormatUnits(b.OpUnitsPerContract));
    r.TotalUnits = ValMoney(FormatUnits(b.OpTotalUnits));
    r.AveUnitCost = float(Val(FormatNumber(b.OpUnitAvg, fmt2)));
    r.ExpiryDate = expiry;
    r.Strike = ValMoney(FormatMoney(b.OpStrike, fmt2));
}

// Either a plan or a refusal: the plan may be used when outcome is Saved, which at this stage
// means that planning succeeded and not that a file was written.
struct Planned {
    OptionSaveOutcome outcome = OptionSaveOutcome::Saved;  // Saved: the plan stands
    OptionBox focus = OptionBox::None;
    OptionPlan plan;
};

Planned refused(OptionSaveOutcome o, OptionBox focus = OptionBox::None)
{
    Planned p;
    p.outcome = o;
    p.focus = focus;
    return p;
}

// Works out what the entry writes to the option file, asking and telling as a closing entry
// needs; nothing is written here.
Planned planOption(App& app, const OptionForm& form, const QString& ymd, const QString& expiry)
{
    // A reference to the shared buffer, not a copy: the sequence number and, for an exercise, the
    // contract number set below are seen by the later steps of the save.
    TranBuffer& b = app.tran;
    const QString kind = NormKind(b.TrType);
    b.TrSeq = 0;
    Planned p;
    OptRecord& r = p.plan.record;
    if (IsOpeningKind(kind)) {
        std::int16_t seq = 1;
        if (FileError e = NextOptionSequenceNo(app, b.TrCode, kind, ymd, seq)) {
            reportFile(app, e);
            return refused(OptionSaveOutcome::NotWritten);
        }
        b.TrSeq = seq;
        r = newRecord(b, ymd);
        // A new contract starts fully open. Closing entries later lower OpenContracts and leave
        // Contracts as bought or written, which is how a partly closed contract is told from an
        // untouched one.
        r.Contracts = r.OpenContracts = b.TrUnits;
        commonValues(r, b, app.settings, expiry);
        return p;
    }

    // The contract closed: the one picked, found again, still of the kind this entry closes,
    // of a matching code and with the contract number shown.
    const RecordFile<OptRecord> file = savedOptionFile(app);
    qint64 count = 0;
    if (FileError e = file.count(count)) {
        reportFile(app, e);
        return refused(OptionSaveOutcome::NotWritten);
    }
    OptRecord o;
    // Record numbers count from 1, and 0 means that no contract was picked. The range is tested
    // before the read, as the file may have become shorter since the pick.
    bool found = form.origRecNo >= 1 && form.origRecNo <= count;
    if (found) {
        if (FileError e = file.read(form.origRecNo, o)) {
            reportFile(app, e);
            return refused(OptionSaveOutcome::NotWritten);
        }
        // The number alone proves nothing, since each save sorts the file again and another record
        // may now stand in that place. Status, kind, code and contract number must therefore agree
        // too.
        found = !isMarkedDeleted(o.RecStatus) && o.OptKind.trimmed() == ClosedKind(kind)
             && ClosingCodeMatches(kind, o.Code.trimmed(), b.TrCode)
             && o.ContractNo.trimmed() == b.OpContract.trimmed();
    }
    if (!found) {
        tell(app,
             QStringLiteral("The original contract ") + b.OpContract.trimmed() + QStringLiteral(" is not an open ")
                 + ClosedKind(kind) + QStringLiteral(" contract of ") + upper(b.TrCode) + QStringLiteral(".") + NL
                 + QStringLiteral("Pick it from the list of open contracts."),
             OptionsEntryTitle);
        return refused(OptionSaveOutcome::NotSaved, OptionBox::ContractClosed);
    }
    p.plan.closedRecNo = form.origRecNo;
    // Kept whole so that applyPlan can compare it with the record found when the file is read
    // again for writing.
    p.plan.closedAsRead = o;
    // May fall below zero: 3 open less 5 entered gives -2. A sale or buy-back then asks the user,
    // while an exercise refuses.
    const Money remaining = o.OpenContracts - b.TrUnits;
    const auto tooLarge = [&app] {
        if (app.prompter)
            ShowNumberTooLarge(*app.prompter);
        return refused(OptionSaveOutcome::NotSaved, OptionBox::Contracts);
    };

    if (IsSaleKind(kind)) {
        if (remaining < Money{}) {
            const bool sale = kind == QLatin1String("CS") || kind == QLatin1String("PS");
            const QString q = (sale ? QStringLiteral("You have sold more than you have.")
                                    : QStringLiteral("You cancelling out more than you have."))
                            + NL + QStringLiteral("Are you sure this is correct?");
            const QString title = sale ? QStringLiteral("Selling Options") : QStringLiteral("Cancelling out Options");
            // Without a prompter nobody can confirm, so that counts as No. After a Yes the plan
            // carries the negative open count.
            if (!app.prompter || app.prompter->message(q, title, MsgButtons::YesNo) != MsgAnswer::Yes)
                return refused(OptionSaveOutcome::NotSaved, OptionBox::Contracts);
        }
        // The cost of the contracts closed is sought in three steps: what ClosedContractsCost
        // gives; else the stored total, when an untouched contract is closed whole; else the
        // quantity times the average per contract. With 10 contracts costing 2,500 at an average
        // of 250, closing 4 costs 1,000. Closing the last 6 later also goes by the average, 1,500,
        // because 6 open is no longer the 10 first entered.
        Money cost = o.TotalCost;
        if (const auto premium = ClosedContractsCost(o, b.TrUnits)) {
            cost = *premium;
        } else if (!(remaining.isZero() && o.OpenContracts == o.Contracts)) {
            const auto c = timesSingle(b.TrUnits, o.AveContract);
            if (!c)
                return tooLarge();
            cost = *c;
        }
        p.plan.closedOpen = remaining;
        r = newRecord(b, ymd);
        // sortCodeOf files a buy-back under this code, so it has to be set before the records are
        // sorted.
        if (IsWrittenClose(kind))
            r.CancelsCode = upper(o.Code.trimmed());
        r.Contracts = b.TrUnits;
        // A closing record is itself never open; the count that changes is that of the contract it
        // closes.
        r.OpenContracts = Money{};
        r.OrigContractNo = b.OpContract.trimmed();
        r.BuyDate = o.TranDate;
        commonValues(r, b, app.settings, expiry);
        r.BuyCost = round2(cost);
        // A written contract earns its premium first and pays to close, so the signs turn round:
        // 500 received and 200 paid to buy back is a profit of 300, while options bought for 500
        // and sold for 700 make 200.
        r.ProfitLoss = round2(IsWrittenClose(kind) ? cost - b.TrTotal : b.TrTotal - cost);
        return p;
    }

    // An exercise.
    if (remaining < Money{}) {
        tell(app, QStringLiteral("You are exercising more contracts than you have"), QStringLiteral("Exercising Options"));
        return refused(OptionSaveOutcome::NotSaved, OptionBox::Contracts);
    }
    // The premium for the contracts exercised. Where ClosedContractsCost gives none, a full
    // exercise takes the stored total and a partial one goes by shares: 5 contracts over 5,000
    // shares make 1,000 each, so exercising 2 covers 2,000 shares, and at an average of 0.25 a
    // share the premium is 500.00.
    Money cost = o.TotalCost;
    if (const auto premium = ClosedContractsCost(o, b.TrUnits)) {
        cost = *premium;
    } else if (b.TrUnits != o.Contracts) {
        Money perContract = Money::fromInt(1000);
        // Guards the division: a record with no contracts, or a quotient that cannot be held,
        // keeps the default set above.
        if (o.Contracts > Money{})
            perContract = o.TotalUnits.dividedBy(o.Contracts, Rounding::HalfEven).value_or(perContract);
        const auto units = b.TrUnits.times(perContract, Rounding::HalfEven);
        const auto c = units ? timesSingle(*units, o.AveUnitCost) : std::nullopt;
        if (!c)
            return tooLarge();
        cost = round2(*c);
    }
    // The number as stored replaces the one typed, before newRecord and before sharePurchase
    // copies the buffer to build its details text.
    b.OpContract = o.ContractNo.trimmed();
    p.plan.closedOpen = remaining;
    // Read by two later steps: sharePurchase adds it to the shares' cost for a call, and
    // ExerciseSaleRequest passes it on for a put.
    p.plan.premium = cost;
    r = newRecord(b, ymd);
    r.Contracts = b.TrUnits;
    r.OpenContracts = Money{};
    r.OrigContractNo = b.OpContract;
    r.UnitsPerContract = ValMoney(FormatUnits(b.OpUnitsPerContract));
    r.TotalUnits = ValMoney(FormatUnits(b.OpTotalUnits));
    r.AveUnitCost = 0;
    r.ExpiryDate = expiry;
    r.Strike = ValMoney(FormatMoney(b.OpStrike, PriceFmt2Of(app.settings)));
    // Once a written contract is exercised against its writer, the premium received is kept whole,
    // so it is entered as the profit.
    if (IsWrittenClose(kind)) {
        r.BuyCost = r.ProfitLoss = cost;
        r.BuyDate = o.TranDate;
    }
    return p;
}

// The option records with the plan applied, sorted; false (told) when the contract closed is
// no longer as it was read.
bool applyPlan(App& app, const OptionPlan& plan, std::vector<OptRecord>& records)
{
    if (plan.closedRecNo > 0) {
        const bool there = plan.closedRecNo <= qint64(records.size());
        // The plan's number counts from 1 and the vector from 0. It refers to the order in the
        // file, so the contract has to be found before the sort below moves records.
        OptRecord* o = there ? &records[size_t(plan.closedRecNo - 1)] : nullptr;
        if (!o || o->RecStatus != plan.closedAsRead.RecStatus || o->Code != plan.closedAsRead.Code
            || o->OptKind != plan.closedAsRead.OptKind || o->ContractNo != plan.closedAsRead.ContractNo
            || o->OpenContracts != plan.closedAsRead.OpenContracts) {
            tell(app,
                 QStringLiteral("The contract ") + plan.closedAsRead.ContractNo.trimmed()
                     + QStringLiteral(" has changed since it was picked.") + NL
                     + QStringLiteral("Nothing has been saved; pick it again from the list of open contracts."),
                 OptionsEntryTitle);
            return false;
        }
        // Done before push_back, which may move the vector's storage and leave this pointer
        // dangling.
        o->OpenContracts = plan.closedOpen;
    }
    records.push_back(plan.record);
    SortOptionRecords(records);
    return true;
}

// The share purchase of a call or written-put exercise, as the equity writer builds a buy, and
// its payment posted as the entry window posts a buy. A bought call's premium is part of the
// shares' cost (not of the payment: it was paid when the calls were bought); the unit cost is
// the whole cost over the shares.
struct SharePurchase {
    EqyRecord record;
    std::vector<EntryPosting> postings;
};
// Gives three answers: an error when the sequence number cannot be read; no error and an empty out
// when the cost with the premium is beyond the money range; else the purchase. The caller has to
// test for the empty out itself.
FileError sharePurchase(App& app, const QString& ymd, Money premium, std::optional<SharePurchase>& out)
{
    out.reset();
    // A copy, because the fields are turned into those of a share buy while the caller still needs
    // the option's code, units and total for its own posting.
    TranBuffer t = app.tran;
    const QString kind = NormKind(t.TrType);
    const QString share = ShareCodeOf(t.TrCode);
    t.TrCode = share;
    t.TrType = QStringLiteral("B");
    t.TrUnits = t.OpTotalUnits;
    t.TrClassNo.clear();
    t.TrDetails = (kind == QLatin1String("CE") ? QStringLiteral("CALL exercised (") : QStringLiteral("W-PUT exercised ("))
                + t.OpContract.trimmed() + QStringLiteral(")");
    t.TrTotal = RoundTo3(t.TrTotal);
    SharePurchase p;
    // Taken before the premium is added. With 10,000 paid for 1,000 shares and a premium of 500,
    // the postings are built from 10,000 while the share record costs 10,500, or 10.50 a share.
    p.postings = EntryPostings(t);
    if (kind == QLatin1String("CE")) {
        const auto cost = AddMoney(t.TrTotal, premium);
        if (!cost)
            return {};
        t.TrTotal = *cost;
    }
    t.TrAvgCost = t.TrUnits.isZero() ? 0.0 : t.TrTotal.toDouble() / t.TrUnits.toDouble();
    std::int16_t seq = 1;
    // Numbered among the buys of the share on that date, apart from the option's own sequence
    // number.
    if (FileError e = NextSequenceNo(app, share, QStringLiteral("B"), ymd, seq))
        return e;
    p.record = EquityRecordOf(t, ymd, seq, PriceFmt2Of(app.settings), PriceFmt4Of(app.settings));
    out = std::move(p);
    return {};
}

} // namespace

std::optional<OptionGap> CheckOptionEntry(App& app, const OptionForm& form)
{
    TranBuffer& b = app.tran;
    const QString kind = NormKind(form.kindLabel);
    std::optional<OptionGap> gap;
    // Each call replaces the gap before it.
    auto fail = [&gap](const char* text, OptionBox box) { gap = OptionGap{QString::fromLatin1(text), OptionsEntryTitle, box}; };

    b.TrCode = upper(form.codeBox);
    if (b.TrCode.isEmpty())
        fail("CODE must be entered", OptionBox::Code);
    if (IsClosingKind(kind)) {
        b.OpContract = form.contractClosedBox.trimmed();
        if (b.OpContract.isEmpty())
            fail("Original contract number must be entered", OptionBox::ContractClosed);
    }
    b.OpExpiry = form.expiryBox.trimmed();
    if (b.OpExpiry.isEmpty())
        fail("Expiry date must be entered", OptionBox::Expiry);
    b.OpStrike = ValMoney(form.strikeBox);
    if (b.OpStrike.isZero())
        fail("Strike price must be entered", OptionBox::Strike);
    b.TrType = form.kindLabel.trimmed().toUpper();
    if (!IsExerciseKind(kind)) {
        b.TrSRN = form.contractNoBox.trimmed();
        if (b.TrSRN.isEmpty())
            fail("Contract number must be entered", OptionBox::ContractNo);
    }
    b.TrDate = form.dateBox.trimmed();
    if (b.TrDate.isEmpty())
        fail("Contract date must be entered", OptionBox::Date);
    b.TrUnits = ValMoney(form.contractsBox);
    if (b.TrUnits.isZero())
        fail("Contract units must be entered", OptionBox::Contracts);
    b.OpUnitsPerContract = ValMoney(form.unitsPerContractBox);
    if (b.OpUnitsPerContract.isZero())
        fail("Units per contract must be entered", OptionBox::UnitsPerContract);
    b.TrCharges = ValMoney(form.chargesBox);
    b.TrGST = ValMoney(form.gstBox);
    b.OpTotalUnits = ValMoney(form.totalUnitsLabel);
    b.OpUnitAvg = Val(form.unitAvgLabel);
    b.TrBankAc = form.bankBox.trimmed();
    // Missing entries are reported ahead of malformed ones, so the checks below run on an entry
    // that has its required boxes filled.
    if (gap)
        return gap;

    // What the checks above let through but cannot be stored.
    for (const NumberBox& n : NumberBoxes) {
        const QString text = (form.*n.text).trimmed();
        bool overflow = false;
        ValMoney(text, &overflow);
        // An empty box passes, which lets the price, charges, GST and total stay blank. An amount
        // too large gets its own message even if the text is numeric.
        if (!text.isEmpty() && (!IsNumericText(text) || overflow))
            return OptionGap{overflow ? QStringLiteral("The number is too large") : QStringLiteral(" Data must be numeric "),
                             QStringLiteral(" Data Input "), n.box};
    }
    // SaveOptionEntry takes the values of both parsed dates without testing them again, so it
    // relies on this check and the next.
    if (!ParseTypedDate(b.OpExpiry))
        return OptionGap{QStringLiteral("The expiry date is not a valid date ( d/m/yy )"), OptionsEntryTitle,
                         OptionBox::Expiry};
    if (!ParseTypedDate(b.TrDate))
        return OptionGap{QStringLiteral("The contract date is not a valid date ( d/m/yy )"), OptionsEntryTitle,
                         OptionBox::Date};
    if (ChooseBankAccount(app.settings, form.bankBoxShown, b.TrBankAc).use == AccountChoice::Refused)
        return OptionGap{AccountRefusedMessage(app.settings), OptionsEntryTitle, OptionBox::Bank};
    return std::nullopt;
}

QString ShareOwnCodeQuestion(const QString& code)
{
    const QString c = upper(code);
    // One arg call fills each %1, so the code is passed once.
    return QStringLiteral("%1 is the code of the share itself, not of an option: the price list's price for %1 "
                          "is the share's, so the options status will show no price for this option.\r\n"
                          "Save it under %1 anyway?")
        .arg(c);
}

OptionSaveResult SaveOptionEntry(App& app, const OptionForm& form)
{
    // Nothing is written from a read that left out a file behind a link into a folder that is
    // away (a ledger, the file the entry goes into): the write is refused, naming it.
    files::AwayReads reads(files::AwayReads::RefuseWrites);
    TranBuffer& b = app.tran;
    OptionSaveResult result;
    if (const auto gap = CheckOptionEntry(app, form)) {
        tell(app, gap->message, gap->title);
        result.outcome = OptionSaveOutcome::Incomplete;
        result.focus = gap->focus;
        return result;
    }
    b.TrDetails = form.memoBox.trimmed();
    b.TrBroker = form.brokerBox.trimmed();
    const QString kind = NormKind(b.TrType);
    // Leaves with the outcome the result starts with, NothingToDo, and no message.
    if (!IsOpeningKind(kind) && !IsClosingKind(kind))
        return result;
    // A price listed under the share's own code is the share's: such an option is valued
    // nowhere, so the code is asked about before anything is written.
    if (IsShareOwnCode(b.TrCode) && app.prompter
        && app.prompter->message(ShareOwnCodeQuestion(b.TrCode), OptionsEntryTitle, MsgButtons::YesNo,
                                 MsgIcon::Question)
               != MsgAnswer::Yes) {
        result.outcome = OptionSaveOutcome::NotSaved;
        result.focus = OptionBox::Code;
        return result;
    }

    // Both optionals are known to hold a value here because CheckOptionEntry turned back dates
    // that do not parse.
    const QString ymd = *TypedDateToYmd(b.TrDate);
    const QString expiry = FormatShortDmy(*ParseTypedDate(b.OpExpiry));
    const AccountChoice choice = ChooseBankAccount(app.settings, form.bankBoxShown, b.TrBankAc);
    // The check has already turned back a refused account, so 0 here means that the entry is saved
    // without a bank posting.
    const int account = choice.use == AccountChoice::Post ? choice.account : 0;

    BusyPointer busy(app.shell);
    // Planned before the bank question, so the user is not asked about an account for an entry
    // that will be refused anyway.
    Planned planned = planOption(app, form, ymd, expiry);
    if (planned.outcome != OptionSaveOutcome::Saved) {
        result.outcome = planned.outcome;
        result.focus = planned.focus;
        return result;
    }
    // As in the share entry: money that would be posted is not left out without a word.
    if (form.bankBoxShown && app.settings.BankON && account == 0
        && (PostingSideOf(kind).posts || SellsShares(kind)) && app.prompter
        && app.prompter->message(NoBankAccountQuestion, OptionsEntryTitle, MsgButtons::YesNo, MsgIcon::Question)
               != MsgAnswer::Yes) {
        result.outcome = OptionSaveOutcome::NotSaved;
        result.focus = OptionBox::Bank;
        return result;
    }
    result.account = account;

    // Nothing is staged for these kinds: the plan goes back to the caller, and the option file is
    // first changed when the sale calls the companion.
    if (SellsShares(kind)) {
        result.outcome = OptionSaveOutcome::ShareSale;
        result.ymd = ymd;
        result.account = account;
        result.plan = std::move(planned.plan);
        return result;
    }

    // The share purchase of an exercise that buys shares, the option records and their
    // posting are put in place together, or none of them.
    files::StagedFiles staged(app.settings.DataPath);
    staged.describe(QStringLiteral("the %1 entry %2 of %3 saved")
                        .arg(OptionKindName(kind), upper(b.TrCode),
                             QDate::fromString(ymd, QStringLiteral("yyyyMMdd")).toString(QStringLiteral("dd/MM/yyyy"))));
    std::vector<EntryPosting> postings;
    if (BuysShares(kind)) {
        std::optional<SharePurchase> purchase;
        const RecordFile<EqyRecord> eqy(dataFile(app.settings.DataPath, app.pf.EqyFile.trimmed()));
        QByteArray shares;
        FileError e = sharePurchase(app, ymd, planned.plan.premium, purchase);
        // No error and no purchase means that the cost overflowed, and this is caught before
        // anything is staged.
        if (!e && !purchase) {
            if (app.prompter)
                ShowNumberTooLarge(*app.prompter);
            result.outcome = OptionSaveOutcome::NotSaved;
            result.focus = OptionBox::Contracts;
            return result;
        }
        // Where fileToRead answers false without an error, shares stays empty and the new purchase
        // becomes the whole file.
        if (!e && files::fileToRead(eqy.path(), &e))
            e = eqy.readAllRaw(shares, 1);
        if (e) {
            reportFile(app, e);
            result.outcome = OptionSaveOutcome::NotWritten;
            return result;
        }
        // The record is appended as bytes and the bytes are sorted, so the other records are not
        // decoded and encoded again on the way.
        shares += purchase->record.encode();
        SortRecordBytes(SortKind::Equities, shares);
        if ((e = staged.stage(eqy.resolvedPath(), shares))) {
            reportUnchanged(app, e);
            result.outcome = OptionSaveOutcome::NotWritten;
            return result;
        }
        // The payment for the shares goes in first; the option's own posting, if its kind has one,
        // follows in the same batch.
        postings = std::move(purchase->postings);
    }
    // No message here, since StageOptionPlan has already told the user. Leaving now also drops the
    // share purchase staged above, as nothing has been committed.
    if (!StageOptionPlan(app, planned.plan, staged)) {
        result.outcome = OptionSaveOutcome::NotWritten;
        return result;
    }
    FileError e;
    const OptionPostingSide side = PostingSideOf(kind);
    if (side.posts) {
        const Money amount = RoundTo3(b.TrTotal);
        // One side holds the amount and the other zero: a debit of 1,250 is passed as 1,250 and 0,
        // a credit as 0 and 1,250.
        postings.push_back({side.word + PostingUnits(b.TrUnits) + QStringLiteral("   ") + upper(b.TrCode),
                            side.debit ? amount : Money{}, side.debit ? Money{} : amount});
    }
    // Staged with the records, so that a posting that fails also keeps the option and share files
    // from being committed.
    if (!postings.empty() && account > 0)
        e = StageBankPostings(app, account, ymd, postings, staged);
    if (!e)
        e = staged.commit();
    if (e) {
        reportUnchanged(app, e);
        result.outcome = OptionSaveOutcome::NotWritten;
        return result;
    }
    result.outcome = OptionSaveOutcome::Saved;
    return result;
}

SaleRequest ExerciseSaleRequest(App& app, const OptionSaveResult& r)
{
    SaleRequest request{app.tran.OpTotalUnits, r.ymd, r.account, {}, {}};
    // Copied into the companion, which may run after the result passed in is gone. The app is held
    // by reference and must outlive the request.
    const OptionPlan plan = r.plan;
    request.companion = [&app, plan](files::StagedFiles& staged) { return StageOptionPlan(app, plan, staged); };
    // A written call that is exercised leaves the premium unset, because planOption has already
    // entered it as profit on the option record.
    if (NormKind(plan.record.OptKind.trimmed()) == QLatin1String("PE"))
        request.premium = plan.premium;
    return request;
}

// Reads the option file afresh instead of using what planOption read, since the user may have
// spent time in a question or in the mark-off in between. The whole file is then staged again in
// sorted order.
bool StageOptionPlan(App& app, const OptionPlan& plan, files::StagedFiles& staged)
{
    const RecordFile<OptRecord> file = savedOptionFile(app);
    std::vector<OptRecord> records;
    if (FileError e = file.readAll(records)) {
        reportFile(app, e);
        return false;
    }
    if (!applyPlan(app, plan, records))
        return false;
    if (FileError e = staged.stage(file.resolvedPath(), EncodeRecords(records))) {
        reportUnchanged(app, e);
        return false;
    }
    return true;
}

// Counts matching records from 1 upwards: with one bought call and one bought put already on the
// code and date, the next bought call or put gets 3. On a read error seq stays at 1 and the error
// is returned.
FileError NextOptionSequenceNo(const App& app, const QString& code, const QString& kind, const QString& ymd,
                               std::int16_t& seq)
{
    seq = 1;
    const QString wanted = upper(code);
    const QString k = NormKind(kind);
    // Of the opening kinds, the bought ones end in B, and they share one run of numbers.
    const bool bought = k.endsWith(QLatin1Char('B'));
    int counter = 1;
    const FileError e = savedOptionFile(app).forEach([&](const OptRecord& r, qint64) {
        const QString sortCode = sortCodeOf(r);
        if (!sortCode.isEmpty() && sortCode > wanted)
            return false;  // sorted by code: no later record can count
        if (upper(r.Code.trimmed()) != wanted || r.TranDate.trimmed() != ymd)
            return true;
        const QString rk = NormKind(r.OptKind.trimmed());
        if (bought ? (rk == QLatin1String("CB") || rk == QLatin1String("PB")) : rk == k)
            ++counter;
        return true;
    });
    // Held at the largest value a 16-bit number takes, so that the cast cannot wrap to a negative.
    if (!e)
        seq = std::int16_t(std::min(counter, 32767));
    return e;
}

} // namespace vemo
