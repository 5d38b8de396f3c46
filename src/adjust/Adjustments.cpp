#include "adjust/Adjustments.h"
#include "portfolio/Lookups.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Sorts.h"
#include "core/Cp1252.h"
#include "core/CurrentPortfolio.h"
#include "core/Dates.h"
#include "core/Format.h"
#include "core/Numbers.h"
#include "core/Sheet.h"
#include <QFileInfo>
#include <QSet>
#include <array>
#include <cmath>

namespace vemo {

namespace {

const QString UnitsPattern = QStringLiteral("#########.###");
const QString TotalPattern = QStringLiteral("########.00");
const QString AmountPattern = QStringLiteral("###0.00");
const QString Yes = QStringLiteral("YES");


// amount x part / whole, rounded once (halves to even); 0 when whole is 0.
Money proportion(Money amount, Money part, Money whole)
{
    if (whole.isZero())
        return {};
    const __int128 num = __int128(amount.raw()) * part.raw();
    const __int128 den = whole.raw();
    __int128 q = num / den;
    const __int128 rem = num % den;
    const __int128 twice = (rem < 0 ? -rem : rem) * 2;
    const __int128 absDen = den < 0 ? -den : den;
    const bool negative = (num < 0) != (den < 0);
    if (twice > absDen || (twice == absDen && (q % 2 != 0)))
        q += negative ? -1 : 1;
    if (q > std::numeric_limits<std::int64_t>::max() || q < std::numeric_limits<std::int64_t>::min())
        return {};
    return Money::fromRaw(std::int64_t(q));
}

// Units times a stored unit price, to four decimals.
Money cost(Money units, float price)
{
    return units.times(double(price), Rounding::HalfEven).value_or(Money{});
}

// A ratio side as the texts show it: no blank, no trailing zeros, ".5" for a half.
QString ratioText(Money m)
{
    QString t = GeneralNumber(m);
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0.")))
        t.remove(1, 1);
    return t;
}

QString ratioPair(const AdjustmentTerms& t) { return ratioText(t.ratioNew) + QLatin1Char(':') + ratioText(t.ratioHeld); }

QString memoText(const AdjustmentTerms& t)
{
    switch (t.kindIndex) {
    case AdjKinds::BonusIssue: return QStringLiteral("Bonus Issue ") + ratioPair(t);
    case AdjKinds::ShareSplit: return QStringLiteral("Share Split ") + ratioPair(t);
    case AdjKinds::Call: return QStringLiteral("Call $") + FormatMoney(t.amount, AmountPattern);
    case AdjKinds::CapitalReturn: return QStringLiteral("Cap.Return $") + FormatMoney(t.amount, AmountPattern);
    }
    return {};
}

QStringList recordLines(const QString& label, const EqyRecord& r, const AdjustmentTerms& t, bool holdingZero = false)
{
    return AdjustmentLine(label, YmdToShortDisplay(r.TranDate.toString()),
                          FormatMoney(holdingZero ? Money{} : r.Holding, UnitsPattern), FormatMoney(r.Units, UnitsPattern),
                          FormatNumber(double(r.UnitPrice), t.priceFmt2), FormatMoney(r.Charges + r.GSTPaid, t.priceFmt2),
                          FormatMoney(r.TotalCost, TotalPattern));
}

// What the kind makes of a record: its units, unit price, total cost and the text its
// Details take.
struct KindResult {
    Money units;
    float price = 0;
    Money total;
    QString text;
};

float netPrice(Money total, Money charges, Money units)
{
    return float((total - charges).toDouble() / units.toDouble());
}

KindResult applyKind(const EqyRecord& r, Money held, Money newUnits, const AdjustmentTerms& t)
{
    KindResult k;
    const Money charges = r.Charges + r.GSTPaid;
    const Money total = r.TotalCost;
    switch (t.kindIndex) {
    case AdjKinds::BonusIssue:
        k.units = newUnits;
        k.price = k.units.isZero() || total.isZero() ? 0 : netPrice(total, charges, k.units);
        k.total = total;
        k.text = QStringLiteral("(BI ") + ratioPair(t) + QLatin1Char(')');
        break;
    case AdjKinds::ShareSplit:
        k.units = newUnits.isZero() ? Money::fromInt(1) : newUnits;
        k.price = total.isZero() ? 0 : netPrice(total, charges, k.units);
        k.total = total;
        k.text = QStringLiteral("SS ") + ratioPair(t);
        break;
    case AdjKinds::Call: {
        k.units = held;
        const Money price = Money::fromDoubleOrZero(double(r.UnitPrice)) + t.amount;
        k.price = float(price.toDouble());
        k.total = cost(held, k.price) + charges;
        k.text = QStringLiteral("Call $") + FormatMoney(t.amount, AmountPattern);
        break;
    }
    case AdjKinds::CapitalReturn: {
        k.units = held;
        const Money returned = proportion(t.amount, held, t.unitsSelected);
        k.total = total - returned;
        k.price = held.isZero() ? 0 : netPrice(k.total, charges, held);
        k.text = QStringLiteral("CR $") + FormatMoney(returned, AmountPattern);
        break;
    }
    }
    return k;
}

void setAdjusted(EqyRecord& r, const KindResult& k, Money holding, const AdjustmentTerms& t)
{
    r.Holding = holding;
    r.Units = k.units;
    r.UnitPrice = k.price;
    r.TotalCost = k.total;
    r.AvePrice = k.units.isZero() ? 0 : float(Val(FormatNumber(k.total.toDouble() / k.units.toDouble(), t.priceFmt4)));
    r.Details = (r.Details.trimmed() + QLatin1Char(' ') + k.text).left(30);
}

class Adjuster {
public:
    Adjuster(std::vector<EqyRecord>& records, const AdjustmentTerms& terms, QStringList& block)
        : recs_(records), t_(terms), block_(block)
    {
        for (const EqyRecord& r : recs_)
            noteSeq(r);
    }

    void parcel(const MarkedHolding& m)
    {
        const qint64 recNo = m.parcel.recNo;
        const EqyRecord& r = recs_[size_t(recNo - 1)];
        if (r.Holding.isZero())
            return;
        if (typeOf(r) == '1')
            instalmentParcel(recNo, m.newUnits);
        else if (!r.Units.isZero() && r.Holding != r.Units)
            splitParcel(recNo, m.newUnits);
        else
            wholeParcel(recNo, m.newUnits);
    }

    std::vector<EqyRecord> appended;

private:
    // A parcel's date and SeqNo as the records that name it hold them.
    static QByteArray parcelKey(const EqyRecord& r, const FixedText<8>& date, std::int16_t seq)
    {
        return r.Code.trimmedBytes().toByteArray().toUpper() + '|' + date.trimmedBytes().toByteArray() + '|'
            + QByteArray::number(seq);
    }
    void noteSeq(const EqyRecord& r)
    {
        const char t = typeOf(r);
        const bool named = t == 'S' || (t >= '2' && t <= '9');
        usedSeq_.insert(parcelKey(r, named ? r.BuyDate : r.TranDate, r.SeqNo));
    }
    // The next SeqNo that no record of the parcel's code and date has.
    std::int16_t freeSeq(const EqyRecord& parcel)
    {
        int seq = parcel.SeqNo;
        for (int tries = 0; tries < 65536; ++tries) {
            seq = seq >= 32767 ? 1 : seq + 1;
            const QByteArray k = parcelKey(parcel, parcel.TranDate, std::int16_t(seq));
            if (!usedSeq_.contains(k)) {
                usedSeq_.insert(k);
                return std::int16_t(seq);
            }
        }
        return parcel.SeqNo;
    }

    void add(const QStringList& lines) { block_ << lines; }

    // The part of a parcel that was sold keeps its place and its SeqNo (its sales name it);
    // the part still held is returned, to be adjusted and added with `newSeq`.
    EqyRecord split(qint64 recNo, Money held, std::int16_t newSeq)
    {
        const EqyRecord r = recs_[size_t(recNo - 1)];
        EqyRecord sold = r;
        sold.Code = UpperCode(r.Code.trimmed());
        sold.VerMark = CurrentVerMark;
        sold.Spare.clear();
        add(recordLines(QStringLiteral("OLD"), sold, t_));
        const Money soldUnits = r.Units - held;
        sold.Holding = {};
        sold.Units = soldUnits;
        sold.Charges = proportion(r.Charges, soldUnits, r.Units);
        sold.GSTPaid = proportion(r.GSTPaid, soldUnits, r.Units);
        sold.TotalCost = cost(soldUnits, r.UnitPrice) + sold.Charges + sold.GSTPaid;
        recs_[size_t(recNo - 1)] = sold;
        add(recordLines(QStringLiteral("NEW"), sold, t_));

        EqyRecord rest = r;
        rest.Units = held;
        rest.Charges = proportion(r.Charges, held, r.Units);
        rest.GSTPaid = proportion(r.GSTPaid, held, r.Units);
        rest.TotalCost = cost(held, r.UnitPrice) + rest.Charges + rest.GSTPaid;
        rest.SeqNo = newSeq;
        return rest;
    }

    void wholeParcel(qint64 recNo, Money newUnits)
    {
        EqyRecord r = recs_[size_t(recNo - 1)];
        add(recordLines(QStringLiteral("OLD"), r, t_));
        const KindResult k = applyKind(r, r.Holding, newUnits, t_);
        setAdjusted(r, k, k.units, t_);
        recs_[size_t(recNo - 1)] = r;
        add(recordLines(QStringLiteral("NEW"), r, t_));
        block_ << QString();
    }

    void splitParcel(qint64 recNo, Money newUnits)
    {
        const EqyRecord& parcel = recs_[size_t(recNo - 1)];
        const Money held = parcel.Holding;
        EqyRecord rest = split(recNo, held, freeSeq(parcel));
        const KindResult k = applyKind(rest, held, newUnits, t_);
        setAdjusted(rest, k, k.units, t_);
        appended.push_back(rest);
        add(recordLines(QStringLiteral("NEW"), rest, t_));
        block_ << QString();
    }

    // The first instalment and its later instalments 2..9 that name it, each adjusted in turn.
    void instalmentParcel(qint64 recNo, Money newUnits)
    {
        std::array<qint64, 10> inst{};
        inst[1] = recNo;
        const EqyRecord first = recs_[size_t(recNo - 1)];
        const QByteArrayView code = first.Code.trimmedBytes();
        for (size_t j = size_t(recNo); j < recs_.size(); ++j) {
            const EqyRecord& r = recs_[j];
            if (r.Code.trimmedBytes() != code)
                break;
            const char t = typeOf(r);
            if (t >= '2' && t <= '9' && r.BuyDate == first.TranDate && r.SeqNo == first.SeqNo && !r.Units.isZero())
                inst[size_t(t - '0')] = qint64(j) + 1;
        }
        const Money held = first.Holding;
        const bool parted = !first.Units.isZero() && first.Holding != first.Units;
        const std::int16_t newSeq = parted ? freeSeq(first) : first.SeqNo;
        QString firstText;
        for (int k = 1; k <= 9; ++k) {
            const qint64 at = inst[size_t(k)];
            if (at == 0)
                continue;  // a missing instalment: the later ones are adjusted all the same
            EqyRecord r;
            if (parted) {
                r = split(at, held, newSeq);
            } else {
                r = recs_[size_t(at - 1)];
                add(recordLines(QStringLiteral("OLD"), r, t_, k > 1));
            }
            KindResult kr;
            if (IsRatioKind(t_.kindIndex) || k == 1) {
                kr = applyKind(r, held, newUnits, t_);
                if (k == 1)
                    firstText = kr.text;
            } else {
                // A call or a capital return changes the price of the first instalment only.
                kr = {held, r.UnitPrice, r.TotalCost, firstText};
            }
            setAdjusted(r, kr, k == 1 ? kr.units : Money{}, t_);
            if (parted)
                appended.push_back(r);
            else
                recs_[size_t(at - 1)] = r;
            add(recordLines(QStringLiteral("NEW"), r, t_));
            block_ << QString();
        }
    }

    std::vector<EqyRecord>& recs_;
    const AdjustmentTerms& t_;
    QStringList& block_;
    QSet<QByteArray> usedSeq_;
};

bool stillListed(const std::vector<EqyRecord>& records, const ListedParcel& p)
{
    if (p.recNo < 1 || p.recNo > qint64(records.size()))
        return false;
    const EqyRecord& r = records[size_t(p.recNo - 1)];
    const char t = typeOf(r);
    return (t == 'B' || t == '1') && UpperCode(r.Code.trimmed()) == p.code && r.TranDate.toString() == p.tranDate
        && r.SeqNo == p.seqNo && r.Holding == p.holding;
}

} // namespace

QString AdjKindName(int kindIndex)
{
    switch (kindIndex) {
    case AdjKinds::BonusIssue: return QStringLiteral("BONUS ISSUE");
    case AdjKinds::ShareSplit: return QStringLiteral("SHARE SPLIT");
    case AdjKinds::Call: return QStringLiteral("CALL");
    case AdjKinds::CapitalReturn: return QStringLiteral("CAPITAL RETURN");
    }
    return {};
}

bool IsRatioKind(int kindIndex)
{
    return kindIndex == AdjKinds::BonusIssue || kindIndex == AdjKinds::ShareSplit;
}

QString AdjustmentLogName(const CurrentPortfolio& pf)
{
    if (!pf.PFAdjFile.trimmed().isEmpty())
        return pf.PFAdjFile.trimmed();
    return portfolioFileName(pf.number(), QStringLiteral("ADJ"));
}

// ---- holdings ----

void SetUpHoldingsGrid(Sheet& grid)
{
    grid.setMaxCol(HoldCol::Count);
    if (grid.maxRow() < 2)
        grid.setMaxRow(2);
    const QStringList headings{"SELECT", "Date", "NEW", "Holding", "Orig.Buy", "U/Price", "Costs", "Total Cost", "Index"};
    for (int c = 1; c <= int(headings.size()); ++c)
        grid.setText(1, c, headings[c - 1]);
    grid.setColHidden(HoldCol::RecNo, true);
    grid.setColHidden(HoldCol::Instalment, true);
}

HoldingsListing ListHoldings(Sheet& grid, const std::vector<EqyRecord>& records, const QString& code,
                             const QString& priceFmt2)
{
    HoldingsListing out;
    grid.setMaxRow(1);
    const QString wanted = code.trimmed();
    Money unitsSum, costsSum, totalSum;
    int row = 1;
    for (size_t i = 0; i < records.size(); ++i) {
        const EqyRecord& r = records[i];
        const char t = typeOf(r);
        if ((t != 'B' && t != '1') || r.Code.trimmed() != wanted || r.Holding <= Money{})
            continue;
        const qint64 recNo = qint64(i) + 1;
        ++row;
        Money unitPrice, costs, total;
        if (t == 'B') {
            costs = r.Charges + r.GSTPaid;
            total = r.TotalCost;
            grid.putNumber(row, HoldCol::UnitPrice, double(r.UnitPrice), TotalPattern);
        } else {
            out.hasInstalments = true;
            Money parcelCost, laterGst;
            if (r.Holding != r.Units) {
                parcelCost = cost(r.Holding, r.AvePrice);
                costs = r.Charges.isZero() ? Money{} : proportion(r.Charges + r.GSTPaid, r.Holding, r.Units);
            } else {
                parcelCost = r.TotalCost;
                costs = r.Charges + r.GSTPaid;
            }
            SumCodeParcels(r.Code.trimmed(), records, recNo, parcelCost, costs, laterGst);
            costs += laterGst;
            total = parcelCost;
            unitPrice = total.dividedBy(r.Holding, Rounding::HalfEven).value_or(Money{});
            grid.putMoney(row, HoldCol::UnitPrice, unitPrice, TotalPattern);
        }
        grid.setText(row, HoldCol::Select, QString());
        grid.setText(row, HoldCol::Date, YmdToShortDisplay(r.TranDate.toString()));
        grid.setText(row, HoldCol::New, QString());
        grid.setMoney(row, HoldCol::Holding, r.Holding, FormatUnits(r.Holding));
        grid.setMoney(row, HoldCol::OrigBuy, r.Units, FormatUnits(r.Units));
        grid.putMoney(row, HoldCol::Costs, costs, priceFmt2);
        grid.putMoney(row, HoldCol::TotalCost, total, TotalPattern);
        const QString indexPattern = QStringLiteral("######.0#");
        grid.putNumber(row, HoldCol::Index, double(r.CPI), indexPattern);
        grid.setNumber(row, HoldCol::RecNo, double(recNo), QString::number(recNo));
        grid.setText(row, HoldCol::Instalment, t == '1' ? QStringLiteral("True") : QStringLiteral("False"));
        unitsSum += r.Holding;
        costsSum += costs;
        totalSum += total;
        out.parcels.push_back({recNo, UpperCode(wanted), r.TranDate.toString(), r.SeqNo, r.Holding});
    }
    // A code with no parcel shows an empty row above its TOTAL row.
    out.totalRow = std::max(row, 2) + 1;
    grid.setMaxRow(out.totalRow);
    const int tr = out.totalRow;
    grid.setText(tr, HoldCol::Date, QStringLiteral("TOTAL"));
    grid.setMoney(tr, HoldCol::New, Money{}, FormatUnits(Money{}));
    grid.setMoney(tr, HoldCol::Holding, unitsSum, FormatUnits(unitsSum));
    grid.setMoney(tr, HoldCol::Costs, costsSum, FormatMoney(costsSum, QStringLiteral("######.0#")));
    grid.putMoney(tr, HoldCol::TotalCost, totalSum, QString());
    return out;
}

// ---- NEW values and totals ----

std::optional<Money> NewUnitsOnClick(int kindIndex, Money holding, Money ratioNew, Money ratioHeld)
{
    if (!IsRatioKind(kindIndex) || ratioNew.isZero() || ratioHeld.isZero())
        return std::nullopt;
    const double h = holding.toDouble();
    const double entitled = h / ratioHeld.toDouble() * ratioNew.toDouble();
    if (kindIndex == AdjKinds::BonusIssue)
        return Money::fromDoubleOrZero(std::floor(h + entitled));
    return Money::fromDoubleOrZero(entitled);
}

std::optional<Money> NewUnitsSelectAll(int kindIndex, Money holding, Money ratioNew, Money ratioHeld)
{
    const auto v = NewUnitsOnClick(kindIndex, holding, ratioNew, ratioHeld);
    if (!v || kindIndex == AdjKinds::BonusIssue)
        return v;
    // Whole units from the value's plain digits: a fraction above 0.49999 rounds up.
    const double exact = holding.toDouble() / ratioHeld.toDouble() * ratioNew.toDouble();
    const QString text = GeneralNumber(exact);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    double whole = Val(text.left(dot < 0 ? text.size() : dot));
    if (dot >= 0 && Val(QStringLiteral("0") + text.mid(dot)) > 0.49999)
        whole += 1;
    return Money::fromDoubleOrZero(whole);
}

int EntitlementRoundsUp(Money units, Money ratioHeld)
{
    const std::int64_t u = units.toWhole(Rounding::HalfEven);
    const std::int64_t h = ratioHeld.toWhole(Rounding::HalfEven);
    if (h == 0)
        return 0;
    const float f = float(u % h) / float(ratioHeld.toDouble());
    return f >= 0.5f ? 1 : 0;
}

std::optional<SelectionTotals> ComputeSelectionTotals(const Sheet& grid, int kindIndex, Money ratioNew,
                                                      Money ratioHeld)
{
    if (grid.maxRow() <= 2)
        return std::nullopt;
    SelectionTotals s;
    Money newSum;
    for (int r = 2; r <= grid.maxRow(); ++r) {
        if (grid.textRC(r, HoldCol::Select).trimmed() != Yes)
            continue;
        s.unitsSelected += grid.money(r, HoldCol::Holding).value_or(ValMoney(grid.textRC(r, HoldCol::Holding)));
        s.costSelected += grid.money(r, HoldCol::TotalCost).value_or(ValMoney(grid.textRC(r, HoldCol::TotalCost)));
        newSum += grid.money(r, HoldCol::New).value_or(ValMoney(grid.textRC(r, HoldCol::New)));
    }
    auto shown = [](Money m) { return QLatin1Char(' ') + FormatUnits(m); };
    if (!s.unitsSelected.isZero()) {
        s.totalSelect = shown(s.unitsSelected);
        s.unitsLabel = s.totalSelect;
    } else {
        s.unitsLabel = QStringLiteral("0");
    }
    s.costLabel = FormatMoney(s.costSelected, TotalPattern);
    if (!newSum.isZero()) {
        s.totalNew = shown(newSum);
        s.newLabel = s.totalNew;
    }
    if (IsRatioKind(kindIndex) && !ratioNew.isZero() && !ratioHeld.isZero()) {
        const double units = s.unitsSelected.toDouble();
        double t = units / ratioHeld.toDouble() * ratioNew.toDouble();
        if (kindIndex == AdjKinds::BonusIssue) {
            t += EntitlementRoundsUp(s.unitsSelected, ratioHeld);
            t = std::floor(units + t);
        }
        const Money preview = Money::fromDoubleOrZero(t);
        s.newLabel = preview.isZero() ? QStringLiteral("0") : shown(preview);
    } else {
        s.newLabel.clear();
    }
    return s;
}

// ---- the adjustment ----

QString AdjustmentDescription(const AdjustmentTerms& t)
{
    QString line = t.date + QStringLiteral("  ") + AdjKindName(t.kindIndex) + QLatin1Char(' ');
    switch (t.kindIndex) {
    case AdjKinds::BonusIssue:
    case AdjKinds::ShareSplit:
        line += (t.ratioNew > Money{} ? QStringLiteral(" ") : QString()) + ratioPair(t);
        break;
    case AdjKinds::Call:
        line += FormatMoney(t.amount, QStringLiteral("$##0.00")) + QStringLiteral(" per share");
        break;
    case AdjKinds::CapitalReturn:
        line += FormatMoney(t.amount, QStringLiteral("$##0.00")) + QStringLiteral(" total");
        break;
    }
    return line;
}

QStringList AdjustmentLine(const QString& label, const QString& date, const QString& holding,
                           const QString& bought, const QString& unitPrice, const QString& costs,
                           const QString& totalCost)
{
    QStringList lines;
    QString line = label;
    auto place = [&](const QString& value, int lastColumn) {
        const QString v = value.trimmed();
        const int column = std::max(1, lastColumn + 1 - int(v.size()));
        // A value keeps a blank from the one before it: run together, two figures read as one.
        if (line.size() + 2 > column) {
            lines << line;
            line = QString(column - 1, QLatin1Char(' '));
        } else {
            line += QString(column - 1 - line.size(), QLatin1Char(' '));
        }
        line += v;
    };
    place(date, 12);
    place(holding, 23);
    place(bought, 35);
    place(unitPrice, 45);
    place(costs, 55);
    place(totalCost, 69);
    lines << line;
    return lines;
}

AdjustOutcome AdjustRecords(std::vector<EqyRecord>& records, const AdjustmentTerms& terms,
                            const std::vector<MarkedHolding>& marked, QStringList& block)
{
    block.clear();
    if (records.empty())
        return AdjustOutcome::Empty;
    for (const MarkedHolding& m : marked)
        if (!stillListed(records, m.parcel))
            return AdjustOutcome::Changed;

    block << terms.code + QStringLiteral("  ") + terms.name.trimmed();
    block << AdjustmentDescription(terms);
    block << QStringLiteral("Transactions Adjusted");
    block << AdjustmentLine(QStringLiteral("Trans"), QStringLiteral("Date"), QStringLiteral("Holding"),
                            QStringLiteral("Bought"), QStringLiteral("UnitPrice"), QStringLiteral("Costs"),
                            QStringLiteral("Tot.Cost"));
    Adjuster adjuster(records, terms, block);
    for (const MarkedHolding& m : marked)
        adjuster.parcel(m);

    EqyRecord memo;
    memo.Code = UpperCode(terms.code.trimmed());
    memo.TranDate = TypedDateToYmd(terms.date).value_or(BlankDate);
    memo.TranType = "M";
    memo.Details = memoText(terms).trimmed().left(30);
    records.insert(records.end(), adjuster.appended.begin(), adjuster.appended.end());
    records.push_back(memo);
    SortEquityRecords(records);
    return AdjustOutcome::Done;
}

QString AdjustmentWithoutTrailMessage(const QString& logPath)
{
    return QStringLiteral("The adjustment has been made, but it could not be written to the audit trail ")
        + QFileInfo(logPath).fileName()
        + QStringLiteral(", and the share file could not be put back as it was.\r\n"
                         "The adjustment stands without its record in the trail.");
}

FileError ApplyAdjustment(const QString& equityPath, const QString& logPath, const AdjustmentTerms& terms,
                          const std::vector<MarkedHolding>& marked, AdjustOutcome& outcome)
{
    outcome = AdjustOutcome::Empty;
    // The equity file or the trail behind a link into a folder that is away: nothing adjusted.
    files::AwayReads reads(files::AwayReads::RefuseWrites);
    files::lookAtReads({equityPath, logPath});
    if (FileError e = files::AwayReads::writeRefusal())
        return e;
    const RecordFile<EqyRecord> file(equityPath);
    QByteArray before;
    if (FileError e = file.readAllRaw(before))
        return e;
    std::vector<EqyRecord> records(size_t(before.size() / EqyRecord::Length));
    for (size_t i = 0; i < records.size(); ++i)
        reccodec::decodeFrom(before.constData() + qsizetype(i) * EqyRecord::Length, records[i]);
    QStringList block;
    outcome = AdjustRecords(records, terms, marked, block);
    if (outcome != AdjustOutcome::Done)
        return {};
    if (FileError e = file.rewrite(records))
        return e;
    QByteArray text;
    for (const QString& line : block)
        text += cp1252::encode(line) + "\r\n";
    if (FileError e = files::append(logPath, text)) {
        // The trail could not take the block: the equity file goes back to what it was.
        if (file.rewriteRaw(before))
            outcome = AdjustOutcome::NoTrail;
        return e;
    }
    return {};
}

// ---- the audit trail as a list ----

FileError ReadAdjustmentLog(const QString& path, QStringList& lines)
{
    lines.clear();
    FileError err;
    const QByteArray bytes = files::readAllIfThere(files::resolve(path), &err).value_or(QByteArray());
    if (err)
        return err;
    if (bytes.isEmpty())
        return {};
    QString text = cp1252::decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    lines = text.split(QLatin1Char('\n'));
    return {};
}

FileError SaveAdjustmentLog(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += cp1252::encode(line) + "\r\n";
    return files::writeAtomic(files::resolve(path), bytes);
}

} // namespace vemo
