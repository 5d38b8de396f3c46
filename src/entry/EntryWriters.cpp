#include "entry/EntryWriters.h"
#include "entry/BankPostings.h"
#include "entry/EarlierDeposits.h"
#include "entry/EntryAmounts.h"
#include "entry/EntryTypes.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Sorts.h"
#include "core/App.h"
#include "core/CommitJournal.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/Numbers.h"
#include "core/ShellServices.h"
#include <functional>
#include <map>
#include <optional>

namespace vemo {

namespace {

QString upperCode(const TranBuffer& b) { return UpperCode(b.TrCode.trimmed()); }

// A cleared record with the fields every entry record shares.
template <class R>
R entryRecord(const TranBuffer& b, const QString& ymd)
{
    R r = R::cleared();
    r.RecStatus = QStringLiteral(" ");
    r.Code = upperCode(b);
    r.TranDate = ymd;
    r.TranType = b.TrType.trimmed();
    r.Details = b.TrDetails.trimmed();
    return r;
}

// The date of an entry as the user reads it, for the journal's line.
QString entryDateText(const QString& ymd)
{
    return ymd.size() == 8 ? ymd.mid(6, 2) + QLatin1Char('/') + ymd.mid(4, 2) + QLatin1Char('/') + ymd.left(4) : ymd;
}

// The units and price of an entry (its total where it has no units), so that two entries of
// one code and day are told apart.
QString entryFigures(const App& app, const TranBuffer& b)
{
    if (!b.TrUnits.isZero())
        return QStringLiteral("%1 units at %2")
            .arg(FormatUnits(b.TrUnits), FormatNumber(b.TrPrice, PriceFmt2Of(app.settings)).trimmed());
    if (!b.TrTotal.isZero())
        return QStringLiteral("total %1").arg(FormatMoney(b.TrTotal, MoneyBoxFormat).trimmed());
    return {};
}

QString entryChange(const App& app, const TranBuffer& b, const QString& ymd)
{
    const QString figures = entryFigures(app, b);
    return QStringLiteral("the %1 entry %2 of %3%4 saved")
        .arg(EntryTypeName(b.TrType, b.DivReinvest), upperCode(b), entryDateText(ymd),
             figures.isEmpty() ? QString() : QStringLiteral(", ") + figures);
}

// Puts what was staged in place; on success notes what the sort left out and the account
// posted to, on failure says what is true of the files.
void commitEntry(App& app, files::StagedFiles& staged, EntryWrite& out, int dropped, int account)
{
    if (!out.record)
        out.record = staged.commit();
    if (!out.record) {
        app.hand.PickNo = dropped;
        out.account = account;
    }
    if (out.record && app.prompter)
        ShowNothingChanged(*app.prompter, out.record);
}

// A change to a file's records as read, made in the same change as the records added.
using RecordsEdit = std::function<FileError(QByteArray& bytes, const QString& path)>;

// The records added to their file and the file sorted, staged; `dropped` is what the sort left
// out. `edit` changes the records read first.
template <class R>
FileError stageRecords(App& app, const QString& fileName, SortKind kind, const std::vector<R>& recs,
                       files::StagedFiles& staged, int& dropped, const RecordsEdit& edit = {})
{
    const RawRecordFile file(dataFile(app.settings.DataPath, fileName.trimmed()), R::Length);
    QByteArray bytes;
    // A file not there reads as no records; one that cannot be looked at is refused, never
    // written over with the new records alone.
    if (FileError e = file.readAllRaw(bytes, qsizetype(recs.size())))
        return e;
    if (edit)
        if (FileError e = edit(bytes, file.resolvedPath()))
            return e;
    bytes += EncodeRecords(recs);
    dropped = SortRecordBytes(kind, bytes);
    return staged.stage(file.resolvedPath(), bytes);
}

template <class R>
FileError stageRecord(App& app, const QString& fileName, SortKind kind, const R& rec, files::StagedFiles& staged,
                      int& dropped)
{
    return stageRecords(app, fileName, kind, std::vector<R>{rec}, staged, dropped);
}

// The postings of an entry by the account each goes to, one ledger each.
using PostingsByAccount = std::map<int, std::vector<EntryPosting>>;

// The records added to their file, the file sorted, and the postings added to their ledgers,
// all put in place together: a failure anywhere writes nothing. `account` is the one the user
// named.
template <class R>
EntryWrite appendAndPost(App& app, const QString& fileName, SortKind kind, const std::vector<R>& recs,
                         const QString& ymd, int account, const PostingsByAccount& postings,
                         const RecordsEdit& edit = {})
{
    BusyPointer busy(app.shell);
    EntryWrite out;
    files::StagedFiles staged(app.settings.DataPath);
    staged.describe(entryChange(app, app.tran, ymd));
    int dropped = 0;
    out.record = stageRecords(app, fileName, kind, recs, staged, dropped, edit);
    for (const auto& [to, lines] : postings)
        if (!out.record && to > 0)
            out.record = StageBankPostings(app, to, ymd, lines, staged);
    commitEntry(app, staged, out, dropped, account);
    return out;
}

template <class R>
EntryWrite appendAndPost(App& app, const QString& fileName, SortKind kind, const R& rec, const QString& ymd,
                         int account)
{
    return appendAndPost(app, fileName, kind, std::vector<R>{rec}, ymd, account,
                         PostingsByAccount{{account, EntryPostings(app.tran)}});
}

// A save the user stopped at a question: nothing written, and nothing more to tell.
FileError stoppedAtAQuestion()
{
    return {FileErr::BadFileNameOrNumber, QStringLiteral("The entry was not saved: a question was cancelled")};
}

} // namespace

FileError NextSequenceNo(const App& app, const QString& code, const QString& type,
                         const QString& ymd, std::int16_t& seq)
{
    seq = 1;
    const QString wanted = code.trimmed();
    const QString t = type.trimmed();
    const RecordFile<EqyRecord> file(dataFile(app.settings.DataPath, app.pf.EqyFile.trimmed()));
    int counter = 1;
    const FileError e = file.forEach([&](const EqyRecord& r, qint64) {
        const QString c = r.Code.trimmed();
        if (c > wanted)
            return false;  // the file is sorted by code: no later record can count
        if (c == wanted && r.TranType.trimmed() == t && r.TranDate.trimmed() == ymd)
            ++counter;
        return true;
    });
    if (!e)
        seq = std::int16_t(std::min(counter, 32767));
    return e;
}

EqyRecord EquityRecordOf(const TranBuffer& b, const QString& ymd, std::int16_t seq,
                         const QString& priceFmt2, const QString& priceFmt4)
{
    const QString t = NormType(b.TrType);
    const bool later = IsLaterInstalmentType(t);
    EqyRecord r = entryRecord<EqyRecord>(b, ymd);
    r.Holding = later ? Money{} : b.TrUnits;
    r.Units = b.TrUnits;
    r.UnitPrice = float(Val(FormatNumber(b.TrPrice, priceFmt2)));
    r.Charges = b.TrCharges;
    r.TotalCost = RoundTo3(b.TrTotal);
    r.BuyDate = later ? b.TrInstDate : QString();
    r.AvePrice = float(Val(FormatNumber(b.TrAvgCost, priceFmt4)));
    r.CPI = float(Val(FormatNumber(double(b.TrIndexNo), IndexFormat)));
    r.SeqNo = std::max<std::int16_t>(seq, 1);
    r.Broker = b.TrBroker.trimmed();
    r.SrnNo = b.TrSRN.trimmed();
    r.BankAcct = b.TrBankAc.trimmed();
    r.InstFlag = IsInstalmentType(t) ? QStringLiteral("I") : QStringLiteral(" ");
    r.GSTPaid = b.TrGST;
    const QString cls = b.TrClassNo.trimmed();
    r.IndClass = IsNumericText(cls) ? CInt(Val(cls)).value_or(0) : std::int16_t(0);
    return r;
}

DivRecord DividendRecordOf(const TranBuffer& b, const QString& ymd)
{
    DivRecord r = entryRecord<DivRecord>(b, ymd);
    r.Details = b.TrDetails;  // as typed, leading blanks kept
    r.Franked = b.DvFranked;
    r.Unfranked = b.DvUnfranked;
    r.WithTax = b.DvWithTax;
    r.ImputedCredit = b.DvImputed;
    r.ExtDiv1 = b.DvExt1;
    r.ExtDiv2 = b.DvExt2;
    r.ExtDiv3 = b.DvExt3;
    r.ExtDiv4 = b.DvExt4;
    r.ExtDiv5 = b.DvExt5;
    r.ExtDiv6 = b.DvExt6;
    r.BankAcct = b.TrBankAc.trimmed();
    return r;
}

DepRecord DepositRecordOf(const TranBuffer& b, const QString& ymd)
{
    DepRecord r = entryRecord<DepRecord>(b, ymd);
    r.DepAmount = b.DpAmount;
    r.IntRate = b.DpRate;
    r.PeriodMths = b.DpMonths;
    r.IntReceived = b.DpInterest;
    r.DepCosts = b.DpExpense;
    r.GSTPaid = b.TrGST;
    return r;
}

ProRecord PropertyRecordOf(const TranBuffer& b, const QString& ymd)
{
    ProRecord r = entryRecord<ProRecord>(b, ymd);
    r.PurchasePrice = b.PrPurchase;
    r.SalePrice = b.PrSale;
    r.LoanAmount = b.PrLoan;
    r.Expense = b.DpExpense;
    r.RentReceived = b.PrRent;
    r.GSTPaid = b.TrGST;
    return r;
}

EntryWrite SaveEquityTrans(App& app, const QString& ymd, int account)
{
    TranBuffer& b = app.tran;
    const QString t = NormType(b.TrType);
    if (t != QLatin1String("B") && !IsInstalmentType(t))
        return {};
    std::int16_t seq = b.TrSeq;
    if (!IsLaterInstalmentType(t)) {
        b.TrInstDate.clear();
        if (FileError e = NextSequenceNo(app, upperCode(b), t, ymd, seq)) {
            if (app.prompter)
                ShowFileError(*app.prompter, e);
            return {e, 0};
        }
        b.TrSeq = seq;
    }
    const EqyRecord rec = EquityRecordOf(b, ymd, seq, PriceFmt2Of(app.settings), PriceFmt4Of(app.settings));
    return appendAndPost(app, app.pf.EqyFile, SortKind::Equities, rec, ymd, account);
}

EntryWrite SaveDividendTrans(App& app, const QString& ymd, int account)
{
    return appendAndPost(app, app.pf.DivFile, SortKind::Dividends, DividendRecordOf(app.tran, ymd), ymd, account);
}

EntryWrite SaveDividendReinvestment(App& app, const QString& ymd, int account)
{
    TranBuffer& b = app.tran;
    BusyPointer busy(app.shell);
    EntryWrite out;
    files::StagedFiles staged(app.settings.DataPath);
    staged.describe(QStringLiteral("the dividend of %1 of %2 with its reinvested purchase of %3 saved")
                        .arg(upperCode(b), entryDateText(ymd), entryFigures(app, b)));
    int dropped = 0;
    out.record = stageRecord(app, app.pf.DivFile, SortKind::Dividends, DividendRecordOf(b, ymd), staged, dropped);
    if (!out.record && account > 0)
        out.record = StageBankPostings(app, account, ymd, EntryPostings(b), staged);
    if (!out.record) {
        // The purchase is a buy of the reinvested units, numbered after the buys of that day.
        const QString type = b.TrType;
        b.TrType = QStringLiteral("B");
        std::int16_t seq = 1;
        out.record = NextSequenceNo(app, upperCode(b), b.TrType, ymd, seq);
        if (!out.record) {
            b.TrSeq = seq;
            b.TrInstDate.clear();
            const EqyRecord buy = EquityRecordOf(b, ymd, seq, PriceFmt2Of(app.settings), PriceFmt4Of(app.settings));
            out.record = stageRecord(app, app.pf.EqyFile, SortKind::Equities, buy, staged, dropped);
        }
        b.TrType = type;
    }
    commitEntry(app, staged, out, dropped, account);
    return out;
}

EntryWrite SaveDepositTrans(App& app, const QString& ymd, int account)
{
    const TranBuffer& b = app.tran;
    DepRecord rec = DepositRecordOf(b, ymd);
    const std::vector<EntryPosting> postings = EntryPostings(b);
    // The record says where its amounts went, so that the reports count interest posted to a
    // bank in the bank and not again in the deposit, and no search takes it for an earlier
    // version's.
    const bool posted = account > 0 && !postings.empty();
    SetDepositPosting(rec, posted ? DepositPosting::ThisWay : DepositPosting::NotPosted, account);
    std::vector<DepRecord> recs{rec};
    PostingsByAccount byAccount{{account, postings}};
    RecordsEdit told;
    EarlierDepositSearch earlier;  // what `told` keeps
    std::optional<AnsweredDeposits> answered;
    std::vector<BookedApart> booked;  // what the answers book that no ledger line shows
    if (account > 0 && NormType(b.TrType) == QLatin1String("C") && b.DpAmount < Money{}) {
        // What this deposit's entries posted by an earlier version's rule left in the banks
        // comes out the way it went in, as a withdrawal of its own to the account named, posted
        // and kept as those were, so that turning them all later leaves every ledger as its
        // statement; only the rest comes into the bank the way it does now. What the files
        // cannot tell is asked first, and the answers kept with the withdrawal.
        earlier = FindEarlierDepositPostings(app, b.TrCode);
        if (!earlier.error && !earlier.undecided.empty()) {
            const auto answers = AskDepositAnswers(
                app, earlier.undecided,
                QStringLiteral("The withdrawal from %1 is posted once these are known.\n\n").arg(upperCode(b)),
                QStringLiteral("Cancel leaves the withdrawal unsaved."));
            if (!answers)
                return {stoppedAtAQuestion(), 0};
            answered.emplace();
            booked = BookedThroughNoBank(earlier.undecided, *answers);
            earlier.error = AnswerDeposits(app, earlier.undecided, *answers, *answered);
            if (!earlier.error)
                earlier = FindEarlierDepositPostings(app, b.TrCode, &answered->answered);
        }
        if (earlier.error) {
            if (app.prompter)
                ShowNothingChanged(*app.prompter, earlier.error);
            return {earlier.error, 0};
        }
        const Money drawn = -b.DpAmount;
        const Money back = std::min(drawn, EarlierPostedBalance(earlier.found));
        // The answers are kept only with the withdrawal, once what they book has been shown.
        if (back <= Money{} && answered && !ConfirmEarlierWayWithdrawal(app, upperCode(b), {}, &booked))
            return {stoppedAtAQuestion(), 0};
        if (back > Money{}) {
            // Entries that only the search tied are named first; the answer is kept in their
            // records, with the withdrawal.
            std::vector<const EarlierDepositPosting*> tied = TiedBySearchAlone(earlier.found);
            // Of them, those whose money placed or withdrawn the withdrawal takes back.
            std::erase_if(tied, [](const EarlierDepositPosting* f) { return !f->deposit || f->postsNothing(); });
            if (!ConfirmEarlierWayWithdrawal(app, upperCode(b), tied, answered ? &booked : nullptr))
                return {stoppedAtAQuestion(), 0};
            if (!tied.empty())
                told = [tied](QByteArray& bytes, const QString& path) { return KeepEarlierWayAccounts(bytes, path, tied); };
            DepRecord early = rec;
            early.DepAmount = -back;
            SetDepositPosting(early, DepositPosting::EarlierWay, account);
            recs = {early};
            byAccount = {{account, {EarlierWayPosting(early)}}};
            if (back < drawn) {
                TranBuffer rest = b;
                rest.DpAmount = -(drawn - back);
                rec.DepAmount = rest.DpAmount;
                // Any interest or costs the entry carries count once, in the first part.
                rec.IntReceived = rec.DepCosts = rec.GSTPaid = Money{};
                recs.push_back(rec);
                for (const EntryPosting& p : EntryPostings(rest))
                    byAccount[account].push_back(p);
            }
        }
    }
    if (answered)
        told = [told, &answered](QByteArray& bytes, const QString& path) {
            FileError e = PutAnswered(bytes, path, *answered);
            return e || !told ? e : told(bytes, path);
        };
    return appendAndPost(app, app.pf.DepFile, SortKind::Deposits, recs, ymd, account, byAccount, told);
}

EntryWrite SavePropertyTrans(App& app, const QString& ymd, int account)
{
    return appendAndPost(app, app.pf.ProFile, SortKind::Property, PropertyRecordOf(app.tran, ymd), ymd, account);
}

} // namespace vemo
