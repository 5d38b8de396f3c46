#include "entry/SaleMarkOff.h"
#include "core/LinksAwayQuestion.h"
#include "core/Prompter.h"
#include "entry/BankPostings.h"
#include "entry/EntryAmounts.h"
#include "entry/EntryTypes.h"
#include "adjust/IndexNumbers.h"
#include "adjust/IndexedGain.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Sorts.h"
#include "core/App.h"
#include "core/Cp1252.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/ListMessage.h"
#include "core/Format.h"
#include "core/Numbers.h"
#include "core/ShellServices.h"
#include <QStringList>
#include <algorithm>
#include <cstring>

namespace vemo {

namespace {


// A code as the sorts compare it: trimmed, in capitals, as stored bytes.
using CodeKey = FixedText<6>;
CodeKey codeKey(const QString& code) { return CodeKey(UpperCode(code.trimmed())); }

bool hasCode(const EqyRecord& r, const CodeKey& key)
{
    const QByteArrayView t = r.Code.trimmedBytes();
    const QByteArrayView k = key.trimmedBytes();
    if (t.size() != k.size())
        return false;
    const uchar* upper = cp1252::upperBytes();
    for (qsizetype i = 0; i < t.size(); ++i)
        if (upper[uchar(t[i])] != uchar(k[i]))
            return false;
    return true;
}

// The records of a stored equity file, decoded one at a time.
struct StoredRecords {
    QByteArray bytes;
    qint64 count() const { return bytes.size() / EqyRecord::Length; }
    EqyRecord at(qint64 r) const  // 1 <= r <= count()
    {
        return EqyRecord::decode(QByteArrayView(bytes.constData() + (r - 1) * EqyRecord::Length, EqyRecord::Length));
    }
    void put(qint64 r, const EqyRecord& rec)
    {
        const QByteArray b = rec.encode();
        std::memcpy(bytes.data() + (r - 1) * EqyRecord::Length, b.constData(), EqyRecord::Length);
    }
};

// The records of the parcel's code that follow record number `recNo`.
std::vector<EqyRecord> followingOfCode(const StoredRecords& records, qint64 recNo, const CodeKey& code)
{
    std::vector<EqyRecord> out;
    for (qint64 r = recNo + 1; r <= records.count(); ++r) {
        EqyRecord rec = records.at(r);
        if (!hasCode(rec, code))
            break;
        out.push_back(std::move(rec));
    }
    return out;
}

// Still the parcel that was listed: same code, date, type and sequence number, not deleted.
bool sameParcel(const EqyRecord& now, const EqyRecord& listed)
{
    return !isMarkedDeleted(now.RecStatus) && hasCode(now, codeKey(listed.Code.trimmed()))
        && now.TranDate == listed.TranDate && now.TranType == listed.TranType && now.SeqNo == listed.SeqNo;
}

float rounded(double v, const QString& pattern) { return float(Val(FormatNumber(v, pattern))); }

EqyRecord saleRecordOf(const App& app, const SaleRequest& request, const EqyRecord& buy, bool instalment,
                       const SalePart& part)
{
    const TranBuffer& b = app.tran;
    const QString fmt2 = PriceFmt2Of(app.settings);
    EqyRecord r = EqyRecord::cleared();
    r.Code = UpperCode(b.TrCode.trimmed());
    r.TranDate = request.saleYmd;
    r.TranType = QStringLiteral("S");
    r.SeqNo = std::max<std::int16_t>(buy.SeqNo, 1);
    r.Broker = b.TrBroker.trimmed();
    r.SrnNo = b.TrSRN.trimmed();
    r.Details = b.TrDetails.trimmed();
    r.Units = part.units;
    r.Holding = {};
    r.UnitPrice = rounded(b.TrPrice, fmt2);
    r.Charges = part.charges;
    r.GSTPaid = part.gst;
    r.TotalCost = RoundTo3(part.proceeds);
    r.AvePrice = rounded(b.TrAvgCost, PriceFmt4Of(app.settings));
    r.CPI = part.saleIndex;
    r.BuyDate = buy.TranDate;
    r.BuyCharges = part.buyCharges;
    r.BuyCPI = part.buyIndex;
    r.BuyUnitPrice = rounded(part.buyUnitPrice, fmt2);
    r.BuyCost = part.cost;
    r.Gain = part.gain;
    r.IndexedGain = part.indexedGain;
    r.BankAcct = b.TrBankAc.trimmed();
    r.InstFlag = instalment ? QStringLiteral("I") : QStringLiteral(" ");
    r.IndClass = buy.IndClass;
    return r;
}

void tellMarkOff(App& app, const QString& text, const QString& title)
{
    if (app.prompter)
        app.prompter->message(text, title, MsgButtons::Ok);
}

void reportFile(App& app, const FileError& e)
{
    if (app.prompter)
        ShowFileError(*app.prompter, e);
}

} // namespace

FileError ListBuys(const App& app, const QString& code, const QString& saleYmd, std::vector<SaleParcel>& out)
{
    out.clear();
    const CodeKey wanted = codeKey(code);
    std::vector<EqyRecord> ofCode;
    std::vector<qint64> recNos;
    const RecordFile<EqyRecord> file(dataFile(app.settings.DataPath, app.pf.EqyFile.trimmed()));
    // Behind a link into a folder that is away: no file without parcels.
    if (FileError e = LeftOutErrorOf(file.path()))
        return e;
    if (FileError e = file.forEach([&](const EqyRecord& r, qint64 n) {
            if (hasCode(r, wanted)) {
                ofCode.push_back(r);
                recNos.push_back(n);
            }
        }))
        return e;
    for (size_t i = 0; i < ofCode.size(); ++i) {
        const EqyRecord& r = ofCode[i];
        const QString t = NormType(r.TranType.trimmed());
        if (isMarkedDeleted(r.RecStatus) || r.Holding.isZero() || (t != QLatin1String("B") && !IsInstalmentType(t)))
            continue;
        SaleParcel p{recNos[i], r, IsInstalmentType(t), double(r.UnitPrice)};
        if (p.instalment) {
            const std::vector<EqyRecord> following(ofCode.begin() + qsizetype(i) + 1, ofCode.end());
            p.unitCost += FindLaterInstalments(r, following, saleYmd).unitPrice;
        }
        out.push_back(std::move(p));
    }
    return {};
}

MarkOffOpening OpenMarkOff(const std::vector<SaleParcel>& parcels, Money unitsSold)
{
    MarkOffOpening o;
    o.marks.assign(parcels.size(), Money{});
    for (const SaleParcel& p : parcels)
        o.held += p.buy.Holding;
    if (unitsSold > o.held) {
        o.refused = true;
    } else if (unitsSold == o.held) {
        for (size_t i = 0; i < parcels.size(); ++i)
            o.marks[i] = parcels[i].buy.Holding;
    } else if (!parcels.empty() && parcels.front().buy.Holding == unitsSold) {
        o.marks.front() = unitsSold;
    } else {
        o.offerAuto = true;
    }
    return o;
}

QString SellingMoreText(Money held)
{
    return QStringLiteral("You are selling more units than you have.") + NL + QStringLiteral("There are only ")
         + StrNumber(held) + QStringLiteral(" units available");
}

QString MarkOffUnitsText(Money units) { return units.isZero() ? QStringLiteral("0") : StrNumber(units); }

MarkCheck CheckMark(const std::vector<SaleParcel>& parcels, const std::vector<Money>& marks, size_t row,
                    Money typed, Money unitsSold)
{
    MarkCheck c;
    if (row >= parcels.size() || row >= marks.size())
        return c;
    if (typed < Money{}) {
        c.message = QStringLiteral("The units marked off cannot be less than 0");
        return c;
    }
    if (typed > parcels[row].buy.Holding) {
        c.message = QStringLiteral("You are marking off more than available");
        return c;
    }
    for (size_t i = 0; i < marks.size(); ++i)
        c.total += i == row ? typed : marks[i];
    c.totalWorked = true;
    if (c.total > unitsSold) {
        c.message = QStringLiteral("You are marking off more than you are selling.");
        return c;
    }
    c.accepted = true;
    return c;
}

SaleSave SaveSale(App& app, const SaleRequest& request, const std::vector<SaleParcel>& parcels,
                  const std::vector<Money>& marks)
{
    // Nothing is written from a read that left out a file behind a link into a folder that is
    // away (a ledger, the file the entry goes into): the write is refused, naming it.
    files::AwayReads reads(files::AwayReads::RefuseWrites);
    Money total;
    int used = 0;
    bool negative = false;
    for (size_t i = 0; i < marks.size() && i < parcels.size(); ++i) {
        total += marks[i];
        used += marks[i] > Money{} ? 1 : 0;
        negative = negative || marks[i] < Money{};
    }
    if (total.isZero() || total != request.unitsSold || negative) {
        if (app.prompter)
            app.prompter->beep();
        tellMarkOff(app, QStringLiteral("The total units Marked Off must be the same as the units sold "), MarkOffTitle);
        return SaleSave::Refused;
    }
    if (used == 0) {
        if (app.prompter)
            app.prompter->beep();
        return SaleSave::Refused;
    }

    BusyPointer busy(app.shell);
    const QString path = dataFile(app.settings.DataPath, app.pf.EqyFile.trimmed());
    StoredRecords records;
    // Room for the sale records, one a marked parcel, so that adding them moves nothing.
    if (FileError e = RawRecordFile(path, EqyRecord::Length).readAllRaw(records.bytes, used)) {
        reportFile(app, e);
        return SaleSave::NotWritten;
    }
    // Each marked parcel must still be the one listed, holding at least its mark.
    std::vector<MarkedParcel> marked;
    std::vector<size_t> rows;
    for (size_t i = 0; i < marks.size() && i < parcels.size(); ++i) {
        if (!(marks[i] > Money{}))
            continue;
        const SaleParcel& p = parcels[i];
        const bool there = p.recNo >= 1 && p.recNo <= records.count();
        const EqyRecord now = there ? records.at(p.recNo) : EqyRecord{};
        if (!there || !sameParcel(now, p.buy) || now.Holding < marks[i]) {
            tellMarkOff(app,
                 QStringLiteral("The parcel of %1 dated %2 has changed since it was listed.")
                         .arg(UpperCode(p.buy.Code.trimmed()), YmdToShortDisplay(p.buy.TranDate.trimmed()))
                     + NL + QStringLiteral("Nothing has been saved; the parcels are listed again."),
                 QStringLiteral("Transaction Update"));
            return SaleSave::Changed;
        }
        MarkedParcel m{now, marks[i], {}};
        if (p.instalment)
            m.later = FindLaterInstalments(now, followingOfCode(records, p.recNo, codeKey(now.Code.trimmed())),
                                           request.saleYmd);
        marked.push_back(std::move(m));
        rows.push_back(i);
    }
    // A damaged index list stops only a sale whose indexed gain needs a quarter the damage
    // hides (below); every other sale goes through on the records the list could give.
    IndexTable table;
    const FileError indexError = ReadIndexTable(indexFilePath(app.settings.SysPath), table);

    const TranBuffer& b = app.tran;
    SaleTerms terms;
    terms.saleDate = request.saleYmd;
    terms.details = b.TrDetails.trimmed();
    terms.units = request.unitsSold;
    terms.price = b.TrPrice;
    terms.charges = b.TrCharges;
    terms.gst = b.TrGST;
    terms.saleIndex = b.TrIndexNo;
    terms.premium = request.premium;
    const std::vector<SalePart> parts = CostSaleParts(terms, marked, table);
    if (indexError) {
        QStringList hidden;
        for (const SalePart& part : parts)
            if (!part.missingIndex.isEmpty() && (table.empty() || IndexQuarterUnreadable(table, part.missingIndex)))
                NoteMissingIndex(hidden, part.missingIndex);
        if (!hidden.isEmpty()) {
            // The file and its damage named once, then the quarters this sale needs from it; the
            // whole of each list in the detail.
            if (app.prompter) {
                ListMessage m = MakeListMessage(FileErrorNamingFile(indexError) + NL, hidden,
                                                NL + QStringLiteral("Nothing has been saved."), ListLayout::Lines);
                if (!indexError.detail.isEmpty())
                    m.detail = indexError.detail + (m.detail.isEmpty() ? QString() : QStringLiteral("\n\n") + m.detail);
                ShowListMessage(*app.prompter, m, QStringLiteral("Error"));
            }
            return SaleSave::NotWritten;
        }
    }
    for (size_t k = 0; k < parts.size() && k < rows.size(); ++k) {
        const SaleParcel& p = parcels[rows[k]];
        records.bytes += saleRecordOf(app, request, marked[k].buy, p.instalment, parts[k]).encode();
        EqyRecord parcel = marked[k].buy;
        parcel.Holding = parcel.Holding - parts[k].units;
        records.put(p.recNo, parcel);
    }
    // The sale records and the new holdings, sorted as SortEquities keeps them, the caller's
    // own files and the posting of the proceeds are put in place together: a failure at any
    // step leaves every file as it was.
    SortRecordBytes(SortKind::Equities, records.bytes);
    files::StagedFiles staged(app.settings.DataPath);
    staged.describe(QStringLiteral("the sale of %1 units of %2 saved")
                        .arg(FormatUnits(request.unitsSold).trimmed(), UpperCode(b.TrCode.trimmed())));
    FileError e = staged.stage(RawRecordFile(path, EqyRecord::Length).resolvedPath(), records.bytes);
    if (!e && request.companion && !request.companion(staged))
        return SaleSave::NotWritten;
    if (!e && request.account > 0) {
        const EntryPosting posting{QStringLiteral("Sold  ") + PostingUnits(request.unitsSold) + QStringLiteral("   ")
                                       + UpperCode(b.TrCode.trimmed()),
                                   Money{}, RoundTo3(b.TrTotal)};
        e = StageBankPostings(app, request.account, request.saleYmd, {posting}, staged);
    }
    if (!e)
        e = staged.commit();
    if (e) {
        if (app.prompter)
            ShowNothingChanged(*app.prompter, e);
        return SaleSave::NotWritten;
    }

    // A sale saved without its indexed gain says so, naming the quarters it lacks, so that
    // their index numbers can be added (the index update then fills it in).
    QStringList missing;
    for (const SalePart& part : parts)
        if (!part.missingIndex.isEmpty())
            NoteMissingIndex(missing, part.missingIndex);
    if (!missing.isEmpty() && app.prompter)
        ShowListMessage(*app.prompter,
                        MakeListMessage(SavedWithoutIndexText + NL, missing,
                                        NL + QStringLiteral("Add the index numbers to the Index Numbers List, then run "
                                                            "Add Index Numbers To Transactions."),
                                        ListLayout::Lines),
                        MarkOffTitle);
    return SaleSave::Saved;
}

} // namespace vemo
