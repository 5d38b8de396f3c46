#include "reports/CapitalGains.h"
#include "core/LinksAwayQuestion.h"
#include "reports/PeriodReport.h"
#include "reports/PositionCells.h"
#include "adjust/IndexedGain.h"
#include "adjust/IndexUpdate.h"
#include "adjust/IndexNumbers.h"
#include "adjust/MarkOff.h"
#include "marketvalues/PriceLists.h"
#include "portfolio/Lookups.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "print/ReportStyles.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/ListMessage.h"
#include "core/FileIO.h"
#include "core/Format.h"
#include "core/LeftOutRows.h"
#include "core/Numbers.h"
#include "core/Prompter.h"
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vemo {

namespace {

const QString Mark = QStringLiteral("*  ");

// The "Wgt" text of a sale from what it depends on: a loss, a holding of twelve months, a
// sale that may take the discount, and the two index numbers.
QString gainsWeight(bool loss, bool held, bool discountAllowed, float cpi, float buyCpi)
{
    if (loss)
        return QStringLiteral("0");
    if (!held)
        return QStringLiteral("1");
    const bool both = cpi != 0 && buyCpi != 0;
    const float ratio = both ? cpi / buyCpi : 0.0f;
    // Before the discount existed: the index ratio, or the whole gain.
    if (!discountAllowed)
        return both ? FormatNumber(SingleValue(ratio), QStringLiteral("#0.0####")) : QStringLiteral("1");
    if (both && ratio > 1.5f)
        return FormatNumber(SingleValue(ratio), QStringLiteral("#0.0##"));
    return QStringLiteral("1.5");
}

// Up to eight stored bytes (a code, a date) as one key.
std::uint64_t gainsBytesKey(QByteArrayView bytes)
{
    std::uint64_t key = 0;
    std::memcpy(&key, bytes.data(), size_t(std::min<qsizetype>(bytes.size(), qsizetype(sizeof key))));
    return key;
}


// The index list, for the quarters of purchases and sales whose index was not stored. A list
// that cannot be read is told and counts as empty, so those quarters are named as missing.
IndexTable gainsIndexTable(const QString& sysPath, Prompter* prompter)
{
    IndexTable table;
    if (sysPath.isEmpty())
        return table;
    if (FileError e = ReadIndexTable(indexFilePath(sysPath), table); e && prompter)
        ShowFileError(*prompter, e);
    return table;
}

// Names each quarter whose index a figure lacked; its cell was left blank.
void tellMissingIndexes(Prompter* prompter, const QStringList& missing)
{
    if (prompter && !missing.isEmpty())
        ShowListMessage(*prompter, MakeListMessage({}, missing, {}, ListLayout::Lines), QStringLiteral("Index Numbers"));
}

// A money cell whose text may carry a mark (plain Latin-1) before or after the amount.
void putMarked(Sheet& s, int row, int col, Money m, const QString& before, const QString& after = {})
{
    if (before.isEmpty() && after.isEmpty())
        return s.putMoney(row, col, m, SignedAmountFormat);
    char text[64];
    const int head = int(before.size());
    const int length = head + after.size() < 16 ? FormatMoneyLatin1(m, SignedAmountFormat, text + head, 40) : -1;
    if (length < 0)
        return s.setMoney(row, col, m, before + FormatMoney(m, SignedAmountFormat) + after, SignedAmountFormat);
    for (int i = 0; i < head; ++i)
        text[i] = char(before[i].unicode());
    for (int i = 0; i < after.size(); ++i)
        text[head + length + i] = char(after[i].unicode());
    s.setMoney(row, col, m, QString::fromLatin1(text, head + length + int(after.size())), SignedAmountFormat);
}

void markRed(Sheet& s, const ReportStyleState& look, int row, int col, int element)
{
    SheetFont f = look.RepFonts[size_t(element)];
    f.colour = ReportColour::DarkRed;
    s.setFont({row, col, row, col}, f);
}

// The fonts of a report's rows laid on a block of rows of one element at a time, and the red
// marks after them: a font laid row by row costs a look-up of its style for every row.
class GainsFonts {
public:
    explicit GainsFonts(const ReportStyleState& look) : look_(look) {}
    void row(int r, int element)
    {
        if (!runs_.empty() && runs_.back().element == element && runs_.back().last + 1 == r)
            runs_.back().last = r;
        else
            runs_.push_back({r, r, element});
    }
    void red(int r, int c, int element) { reds_.push_back({r, c, element}); }
    // Lays on what is pending; the selection is left as it was.
    void apply(Sheet& s)
    {
        for (const Run& run : runs_)
            if (s.maxCol() >= 1 && run.element >= 0 && run.element < ReportElement::Count)
                s.setFont({run.first, 1, run.last, s.maxCol()}, look_.RepFonts[size_t(run.element)]);
        for (const Run& m : reds_)
            markRed(s, look_, m.first, m.last, m.element);
        runs_.clear();
        reds_.clear();
    }

private:
    struct Run {
        int first, last, element;  // a red mark: row, column, element
    };
    const ReportStyleState& look_;
    std::vector<Run> runs_, reds_;
};

// A stored single's cells in one pattern: its value and its text, made once per value.
class GainsSingleCells {
public:
    explicit GainsSingleCells(const QString& format) : format_(format) {}
    void put(Sheet& s, int row, int col, float v)
    {
        const auto& [value, text] = made_.get(std::bit_cast<std::uint32_t>(v), [this, v] {
            return std::pair{SingleValue(v), FormatNumber(SingleValue(v), format_)};
        });
        s.setNumber(row, col, value, text);
    }

private:
    QString format_;
    TextsByValue<std::uint32_t, std::pair<double, QString>> made_;  // by the stored bits
};

// The short dates and unit counts of the rows, made once per value.
class GainsRowTexts {
public:
    const QString& shortDate(const FixedText<8>& ymd)
    {
        return dates_.get(gainsBytesKey(ymd.bytes()), [&ymd] { return YmdToShortDisplay(ymd.toString()); });
    }
    const QString& units(Money units)
    {
        return units_.get(units.raw(), [units] { return FormatUnits(units); });
    }

private:
    TextsByValue<std::uint64_t, QString> dates_;  // by the stored bytes
    TextsByValue<qint64, QString> units_;
};

// ---- unrealised gains

class HowMuchBuilder {
public:
    explicit HowMuchBuilder(PositionReport& rep)
        : rep_(rep), app_(rep.app), s_(rep.SS1), g_(rep.gains), pct_(rep.app.settings.TaxDednPct), fonts_(rep.look()),
          brokerageShare_(SingleValue(g_.BrokeragePct) / 100.0), priceDay_(RealDateNumber(rep.PriceDateYmd.toLatin1())),
          discountAllowed_(DiscountAllowed(rep.PriceDateYmd)), priceCells_(rep.app.settings.PriceFmt3)
    {
    }
    void run();

private:
    struct Sums {
        Money units, cost, brokerage, value, profit, discounted, indexed;
        bool unpriced = false;  // a code the list holds no price for: no value or gain
        // A row's figure left blank for want of an index: the sum is not known either.
        bool discountedUnknown = false, indexedUnknown = false;
    };
    bool parcel(size_t i);
    Money instalmentIndexedCost(size_t i, const EqyRecord& p, QString& unindexed);
    bool heldAtPriceDate(const FixedText<8>& date);
    // The factor from an index to the chosen one, and the weight text of a parcel bought at it.
    struct AtIndex {
        Money factor;
        QString weight;
    };
    const AtIndex& atIndex(float cpi);
    float storedOrListed(float stored, const FixedText<8>& date, const EqyRecord& parcel) const;
    void indexRun(size_t i);
    void subtotalRow();
    void totalsRow(bool notRead = false);  // notRead: the equity file was left out
    void red(int row, int col, int element) { fonts_.red(row, col, element); }
    // The next row, its font laid on with those of its block (fonts_.apply).
    int newRow(int element)
    {
        const int row = s_.maxRow() + 1;
        s_.setMaxRow(row);
        s_.setActiveCell(row, 1);
        fonts_.row(row, element);
        return row;
    }
    // Profit, discounted and indexed gain of a "Total" or "TOTALS:" row in red when negative.
    void markNegatives(int row, int element, const Sums& sums)
    {
        if (sums.discounted.raw() < 0 && !sums.discountedUnknown)
            red(row, 11, element);
        if (sums.indexed.raw() < 0 && !sums.indexedUnknown)
            red(row, 12, element);
        if (sums.profit.raw() < 0)
            red(row, 10, element);
    }

    PositionReport& rep_;
    App& app_;
    Sheet& s_;
    const GainsChoice& g_;
    const Money pct_;
    GainsFonts fonts_;
    QString path_;
    std::vector<EqyRecord> recs_;
    CodeValues prices_;
    int rowHeight_ = 0;
    bool firstParcel_ = true, newGroup_ = true;
    QByteArray groupCode_;
    Money price_;
    bool noPrice_ = false;  // the list holds no price for the code of price_
    int unpriced_ = 0;      // codes left out of the value and gain totals
    Sums group_, total_;
    IndexTable table_;
    QStringList missing_;
    // The instalment records "1".."9" of the code in hand by (parcel date, SeqNo).
    QByteArray indexedCode_;
    bool indexed_ = false;
    QHash<std::pair<std::uint64_t, int>, std::vector<size_t>> instalments_;  // by the date's bytes
    // Every parcel's later instalments, indexed once rather than scanned parcel by parcel.
    std::optional<ParcelInstalments> laterInstalments_;
    TextsByValue<std::uint32_t, AtIndex> byIndex_;  // by the index's stored bits
    std::unordered_map<std::uint64_t, bool> heldByDate_;  // the stored date's bytes -> held a year
    // What every row takes from the choices and the price date, worked out once.
    const double brokerageShare_;
    const long long priceDay_;  // the price date as a real date's number, 0 for none
    const bool discountAllowed_;
    GainsSingleCells priceCells_;            // a purchase's average price
    TextsByValue<qint64, QString> averages_;  // a first instalment's average by its raw value
    GainsRowTexts texts_;
    // An instalment's share of a holding at three decimals, by the units and the price's bits.
    TextsByValue<std::pair<qint64, std::uint32_t>, Money> shares_;
};

bool HowMuchBuilder::heldAtPriceDate(const FixedText<8>& date)
{
    std::uint64_t key;
    std::memcpy(&key, date.data(), sizeof key);
    const auto it = heldByDate_.find(key);
    if (it != heldByDate_.end())
        return it->second;
    return heldByDate_.emplace(key, HeldTwelveMonths(date.toString(), rep_.PriceDateYmd)).first->second;
}

const HowMuchBuilder::AtIndex& HowMuchBuilder::atIndex(float cpi)
{
    return byIndex_.get(std::bit_cast<std::uint32_t>(cpi), [this, cpi] {
        return AtIndex{IndexationFactor(g_.IndexNo, cpi),
                       FormatNumber(SingleValue(g_.IndexNo / cpi), QStringLiteral("#0.0###"))};
    });
}

void HowMuchBuilder::run()
{
    path_ = dataFile(app_.settings.DataPath, app_.pf.EqyFile.trimmed());
    if (FileError e = RecordFile<EqyRecord>(path_).readAll(recs_))
        return BuildFailed(rep_, e);
    std::erase_if(recs_, [](const EqyRecord& r) { return isMarkedDeleted(r.RecStatus); });

    const int head = s_.maxRow();
    ApplyReportFonts(s_, rep_.look(), head, ReportElement::SubHeadings);
    s_.setShowGridLines(app_.repStyle.RepGridLines);
    if (recs_.empty() && IsLeftOut(path_)) {
        // Behind a link into a folder away the holdings are not known, never none.
        s_.setText(head, 2, QStringLiteral("HOLDINGS :"));
        totalsRow(true);
        return;
    }
    if (recs_.empty()) {
        s_.setText(head, 2, QStringLiteral(" No Trading data in file ") + app_.pf.EqyFile.trimmed());
        return;
    }
    s_.setText(head, 2, QStringLiteral("HOLDINGS :"));
    s_.setText(head, 7, QStringLiteral("Brokerage ="));
    s_.setText(head, 8, FormatNumber(SingleValue(g_.BrokeragePct), QStringLiteral("#0.##")) + QLatin1Char('%'));
    // No index number chosen is shown as none, not as an index of 0.
    s_.setText(head, 12, QStringLiteral("Index  ")
                             + (UsableIndex(g_.IndexNo) ? FormatNumber(SingleValue(g_.IndexNo), QStringLiteral("###.0"))
                                                        : QStringLiteral("n/a")));

    const int h1 = s_.rowHeight(1) > 0 ? s_.rowHeight(1) : (rep_.StdRowHeight > 0 ? rep_.StdRowHeight : DefaultReportRowHeight);
    // Every build starts from an emptied grid, so a rebuild raises its "Total" rows too.
    rowHeight_ = int(std::lround(h1 * 1.5));
    prices_ = ReadReportPrices(app_, rep_.MVFile);
    table_ = gainsIndexTable(app_.settings.SysPath, app_.prompter);
    laterInstalments_.emplace(recs_);

    for (size_t i = 0; i < recs_.size(); ++i) {
        const EqyRecord& r = recs_[i];
        const char t = typeOf(r);
        if ((t != 'B' && t != '1') || r.Holding.isZero())
            continue;
        const QByteArrayView code = r.Code.trimmedBytes();
        const bool otherCode = firstParcel_ || code != groupCode_;
        if (!firstParcel_ && otherCode)
            subtotalRow();
        if (!parcel(i)) {
            fonts_.apply(s_);
            return BuildFailed(rep_, ReportOverflow(path_));
        }
        firstParcel_ = newGroup_ = false;
        if (otherCode)
            groupCode_ = code.toByteArray();
    }
    subtotalRow();
    totalsRow();
    tellMissingIndexes(app_.prompter, missing_);

    const int rows = s_.maxRow();
    s_.setAlignment({1, 1, rows, 1}, HAlign::Center, VAlign::Top, false);
    s_.setAlignment({1, 2, rows, 12}, HAlign::Right, VAlign::Top, false);
    s_.setAlignment({1, 13, rows, 13}, HAlign::Center, VAlign::Top, false);
    if (app_.repStyle.RepGridLines && rows >= 2) {
        s_.setBorder({2, 6, rows, 12}, false, true, true, true, true, 1, 0xFFC0C0C0);
        s_.setBorder({2, 6, rows, 12}, true, false, false, false, false, 1, 0xFF000000);
    }
}

// The records "1".."9" of one code, from the first parcel of the code on, indexed once.
void HowMuchBuilder::indexRun(size_t i)
{
    const QByteArrayView code = recs_[i].Code.trimmedBytes();
    if (indexed_ && code == indexedCode_)
        return;
    indexed_ = true;
    indexedCode_ = code.toByteArray();
    instalments_.clear();
    for (size_t j = i; j < recs_.size() && recs_[j].Code.trimmedBytes() == code; ++j) {
        const EqyRecord& r = recs_[j];
        const char t = typeOf(r);
        if (t < '1' || t > '9')
            continue;
        const std::uint64_t date = gainsBytesKey((t == '1' ? r.TranDate : r.BuyDate).bytes());
        instalments_[{date, int(r.SeqNo)}].push_back(j);
    }
}

// The indexed cost of a first-instalment parcel: each instalment's share of the holding,
// indexed when it was paid a year or more before the price date and has an index number.
// `unindexed` names the first instalment held a year whose quarter has no index.
Money HowMuchBuilder::instalmentIndexedCost(size_t i, const EqyRecord& p, QString& unindexed)
{
    indexRun(i);
    Money sum;
    const auto run = instalments_.constFind({gainsBytesKey(p.TranDate.bytes()), int(p.SeqNo)});
    if (run == instalments_.constEnd())
        return sum;
    for (size_t j : *run) {
        if (j < i)
            continue;
        const EqyRecord& r = recs_[j];
        const Money part = shares_.get({p.Holding.raw(), std::bit_cast<std::uint32_t>(r.AvePrice)}, [&p, &r] {
            return ValMoney(FormatNumber(p.Holding.toDouble() * SingleValue(r.AvePrice), QStringLiteral("#######.000")));
        });
        const float cpi = storedOrListed(r.CPI, r.TranDate, p);
        const bool held = heldAtPriceDate(r.TranDate);
        if (cpi == 0 && held && unindexed.isEmpty()
            && IndexClassOf(p.TranDate.bytes(), p.Details.bytes()) == IndexClass::Indexed)
            unindexed = r.TranDate.toString();
        if (cpi == 0 || !held) {
            sum += part;
        } else {
            sum += part.times(atIndex(cpi).factor, Rounding::HalfEven).value_or(Money{});
        }
    }
    // To cents, as a sale's instalments are indexed (InstalmentRecords::SumInstalmentCosts).
    return sum.roundedTo(2, Rounding::HalfAwayFromZero).value_or(sum);
}

// A record's index, or when none was stored (entered before the index numbers were applied)
// its quarter's from the list, for a parcel within the indexation years.
float HowMuchBuilder::storedOrListed(float stored, const FixedText<8>& date, const EqyRecord& parcel) const
{
    const IndexClass cls = IndexClassOf(parcel.TranDate.bytes(), parcel.Details.bytes());
    // A purchase after 21 September 1999 is not indexed, whatever was stored with it.
    if (cls == IndexClass::AfterFreeze)
        return 0;
    // A stored slip (no usable number) is not a figure: the quarter is looked up instead.
    if (!UsableIndex(stored))
        stored = 0;
    if (stored != 0 || cls != IndexClass::Indexed)
        return stored;
    return LookupQtrIndex(table_, date.toString());
}

bool HowMuchBuilder::parcel(size_t i)
{
    const EqyRecord& r = recs_[i];
    const bool first = typeOf(r) == '1';
    Money cost;
    Money average;
    // The cost of the holding is the cost base its next sale takes, to cents as the sale
    // stores it.
    cost = ParcelCostHeld(r, first ? &*laterInstalments_ : nullptr, qint64(i) + 1);
    if (r.Units.raw() > 0)
        cost = ToCents(cost);
    if (first)
        average = cost.dividedBy(r.Holding, Rounding::HalfEven).value_or(Money{});
    const Money exactCost = cost;
    cost = ToCents(cost);

    QString code;
    if (newGroup_) {
        code = r.Code.trimmed();
        const std::optional<Money> listed = prices_.price(code);
        price_ = listed.value_or(Money{});
        noPrice_ = !listed;
    }
    auto value = price_.times(r.Holding, Rounding::HalfEven);
    if (!value)
        return false;
    Money brokerage;
    if (g_.BrokeragePct != 0) {
        const auto b = value->times(brokerageShare_, Rounding::HalfEven);
        if (!b)
            return false;
        brokerage = b->raw() < 0 ? Money{} : ToCents(*b);
        *value -= brokerage;
    }
    const Money profit = *value - cost;

    const IndexClass cls = IndexClassOf(r.TranDate.bytes(), r.Details.bytes());
    const bool held = heldAtPriceDate(r.TranDate);
    float cpi = storedOrListed(r.CPI, r.TranDate, r);

    const bool indexChosen = UsableIndex(g_.IndexNo);
    // No indexed cost for a parcel bought after the freeze, and none without a chosen index.
    Money indexedCost;
    QString unindexed;  // an instalment's quarter without an index
    if (cls != IndexClass::AfterFreeze && indexChosen) {
        if (first)
            indexedCost = instalmentIndexedCost(i, r, unindexed);
        else if (cpi != 0)
            indexedCost = cost.times(atIndex(cpi).factor, Rounding::HalfEven).value_or(Money{});
    }

    // The parcel's own cells: code, date, units, average price, cost and indexed cost.
    const auto parcelCells = [&](int row) {
        if (newGroup_)
            s_.setText(row, 1, code);
        s_.setText(row, 2, texts_.shortDate(r.TranDate));
        s_.setText(row, 3, texts_.units(r.Holding));
        if (first)
            s_.setNumber(row, 4, average.toDouble(), averages_.get(average.raw(), [this, average] {
                return FormatNumber(average.toDouble(), app_.settings.PriceFmt3);
            }));
        else
            priceCells_.put(s_, row, 4, r.AvePrice);
        PutAmount(s_, row, 5, cost, SignedAmountFormat);
        if (indexedCost.isZero())
            s_.setText(row, 6, QStringLiteral("n/a"));
        else
            PutAmount(s_, row, 6, indexedCost, SignedAmountFormat);
    };
    if (noPrice_) {
        // No value and so no gain: the cost side only, and out of the value and gain totals.
        group_.units += r.Holding;
        group_.cost += cost;
        group_.unpriced = true;
        total_.cost += cost;
        const int row = newRow(ReportElement::BodyText);
        parcelCells(row);
        PutNoPriceCells(s_, row, {7, 9, 10});
        return true;
    }

    // An indexed gain that needs an index the list lacks, or that no index was chosen for:
    // named, left blank.
    const bool missing = cls == IndexClass::Indexed && held && profit.raw() > 0
                         && (!indexChosen || cpi == 0 || !unindexed.isEmpty());
    if (missing) {
        if (!indexChosen)
            NoteMissingIndex(missing_, rep_.PriceDateYmd);
        if (cpi == 0 || !unindexed.isEmpty())
            NoteMissingIndex(missing_, cpi == 0 ? r.TranDate.toString() : unindexed);
        indexedCost = {};
    }
    Money indexed;
    bool byRule = false;
    bool indexWorked = false;
    if (indexChosen && cpi != 0 && !missing) {
        float saleIndex = g_.IndexNo;
        // An instalment parcel's indexed cost is its instalments', each from its own quarter.
        indexWorked = CalcIndexedGain(r.TranDate.toString(), rep_.PriceDateYmd, cpi, saleIndex, first ? exactCost : cost,
                                      *value, profit, indexed, byRule, r.Details.toString(), table_,
                                      first ? std::optional<Money>(indexedCost) : std::nullopt);
        if (indexed.raw() < 0 && !g_.WithLosses)
            indexed = {};
    }

    Money discounted;
    bool discountApplied = false;
    if (cls == IndexClass::NotIndexed) {
        discounted = {};
    } else if (profit.raw() > 0) {
        if (const long long bought = RealDateNumber(r.TranDate.bytes()); bought && priceDay_)
            discounted = DiscountedGain(profit, pct_, bought, priceDay_, discountApplied).value_or(Money{});
        // Before the discount existed, what is taxable is the indexed gain where indexation
        // applies; without one worked out, nothing rather than the unindexed profit.
        if (!discountAllowed_ && cls == IndexClass::Indexed && held)
            discounted = indexWorked ? indexed : Money{};
    } else {
        discounted = g_.WithLosses ? profit : Money{};
    }

    // Column 12 is left empty where the indexed cost is "n/a": what it does not show, its
    // totals do not count either.
    if (indexedCost.isZero())
        indexed = {};

    QString weight;
    if (profit.raw() < 0)
        weight = QStringLiteral("0");
    else if (!held)
        weight = QStringLiteral("1");
    else if (!indexChosen || cpi == 0)
        weight = discountAllowed_ ? QStringLiteral("1.5") : QStringLiteral("1");
    else
        weight = atIndex(cpi).weight;

    group_.units += r.Holding;
    for (Sums* sums : {&group_, &total_}) {
        sums->indexedUnknown |= missing;
        // Before the discount the taxable figure is the indexed one.
        sums->discountedUnknown |= missing && !discountAllowed_;
    }
    for (auto [sum, add] : {std::pair{&group_.cost, cost}, {&group_.brokerage, brokerage}, {&group_.value, *value},
                            {&group_.profit, profit}, {&group_.discounted, discounted}, {&group_.indexed, indexed}})
        *sum += add;
    for (auto [sum, add] : {std::pair{&total_.cost, cost}, {&total_.brokerage, brokerage}, {&total_.value, *value},
                            {&total_.profit, profit}, {&total_.discounted, discounted}, {&total_.indexed, indexed}})
        *sum += add;

    const int row = newRow(ReportElement::BodyText);
    parcelCells(row);
    PutAmount(s_, row, 7, price_, SignedAmountFormat);
    PutAmount(s_, row, 8, brokerage, SignedAmountFormat);
    PutAmount(s_, row, 9, *value, SignedAmountFormat);
    PutAmount(s_, row, 10, profit, SignedAmountFormat);
    if (!discounted.isZero())
        putMarked(s_, row, 11, discounted, discountApplied ? QString() : Mark);
    if (!indexed.isZero())
        putMarked(s_, row, 12, indexed, {}, byRule ? QStringLiteral("* ") : QString());
    s_.setText(row, 13, weight);
    if (discounted.raw() < 0)
        red(row, 11, ReportElement::BodyText);
    if (indexed.raw() < 0 && g_.WithLosses)
        red(row, 12, ReportElement::BodyText);
    if (profit.raw() < 0)
        red(row, 10, ReportElement::BodyText);
    return true;
}

void HowMuchBuilder::subtotalRow()
{
    const int row = newRow(ReportElement::SubTotals);
    s_.setRowHeight(row, rowHeight_);
    s_.setText(row, 1, QStringLiteral("Total"));
    s_.setTotalsRow(row, {path_});
    s_.setText(row, 2, QString());
    s_.setText(row, 3, FormatUnits(group_.units));
    const double average = group_.units.isZero() ? 0.0 : group_.cost.toDouble() / group_.units.toDouble();
    s_.setNumber(row, 4, average, FormatNumber(average, app_.settings.PriceFmt3));
    PutAmount(s_, row, 5, group_.cost, SignedAmountFormat);
    s_.setText(row, 6, QString());
    if (group_.unpriced) {
        PutNoPriceCells(s_, row, {9, 10});
        ++unpriced_;
    } else {
        PutAmount(s_, row, 8, group_.brokerage, SignedAmountFormat);
        PutAmount(s_, row, 9, group_.value, SignedAmountFormat);
        PutAmount(s_, row, 10, group_.profit, SignedAmountFormat);
        if (!group_.discounted.isZero() && !group_.discountedUnknown)
            PutAmount(s_, row, 11, group_.discounted, SignedAmountFormat);
        if (!group_.indexed.isZero() && !group_.indexedUnknown)
            PutAmount(s_, row, 12, group_.indexed, SignedAmountFormat);
        markNegatives(row, ReportElement::SubTotals, group_);
    }
    group_ = {};
    newGroup_ = true;
}

void HowMuchBuilder::totalsRow(bool notRead)
{
    const int row = rep_.appendRow(ReportElement::OverallTotals);
    s_.setText(row, 1, QStringLiteral("TOTALS:"));
    s_.setTotalsRow(row, {path_});
    if (notRead) {
        for (const int c : {5, 8, 9, 10, 11, 12})
            s_.setText(row, c, NotReadText);
        fonts_.apply(s_);
        return;
    }
    s_.setText(row, 3, QString());
    PutAmount(s_, row, 5, total_.cost, SignedAmountFormat);
    PutUnpricedCount(s_, row, 2, unpriced_);
    PutAmount(s_, row, 8, total_.brokerage, SignedAmountFormat);
    PutAmount(s_, row, 9, total_.value, SignedAmountFormat);
    PutAmount(s_, row, 10, total_.profit, SignedAmountFormat);
    // A total that would count a blank figure as 0 is left blank too.
    if (!total_.discountedUnknown)
        PutAmount(s_, row, 11, total_.discounted, SignedAmountFormat);
    if (!total_.indexed.isZero() && !total_.indexedUnknown)
        PutAmount(s_, row, 12, total_.indexed, SignedAmountFormat);
    markNegatives(row, ReportElement::OverallTotals, total_);
    fonts_.apply(s_);
}

// ---- realised gains

class RealCapGainBuilder {
public:
    explicit RealCapGainBuilder(RealisedGainsRun& run) : run_(run), s_(run.SS1), fonts_(run.look) {}
    void run();

private:
    bool sale(const EqyRecord& r);
    void addGraphItem(const QString& code, std::uint64_t codeKey, float value);
    // The indexation factor of a sale's pair of indexes, once per pair.
    Money factor(float saleIndex, float buyIndex);
    void red(int row, int col, int element) { fonts_.red(row, col, element); }

    const InstalmentCosts& instalmentCosts(const EqyRecord& sale, float saleIndex);

    RealisedGainsRun& run_;
    Sheet& s_;
    GainsFonts fonts_;
    Money buyCosts_, cost_, saleCosts_, proceeds_, gain_, indexed_;
    bool indexedUnknown_ = false;  // a row's indexed gain is left blank for want of an index
    // The rows open to both methods: their method, and so their "Less" cell, is chosen once
    // the whole year is known.
    struct EitherRow {
        int row;
        EitherMethodGain gain;
        Money discounted;
    };
    // A financial year's sales: each year's net capital gain stands alone, its methods chosen
    // against its own losses; the "Less" column's total is the sum of the years' nets.
    struct TaxYear {
        CapitalGainsPools pools;
        bool netUnknown = false;  // a row's taxable figure could not be worked out
        std::vector<EitherRow> either;
    };
    std::map<long long, TaxYear> years_;  // by the year that ends on 30 June
    TaxYear& yearOf(long long saleDate);
    // The years' methods chosen and their nets summed; nullopt on overflow, `unknown` set when
    // a year's net could not be worked out.
    std::optional<Money> chooseMethods(bool& unknown);
    IndexTable table_;
    const std::vector<EqyRecord>* recs_ = nullptr;
    // The instalment records with the index numbers the update gives them, gathered at the
    // first sale from an instalment parcel.
    std::vector<EqyRecord> instalmentRecs_;
    std::optional<InstalmentRecords> instalments_;
    InstalmentCosts lastInstalmentCosts_;
    QStringList missing_;
    bool itemsIndexed_ = false;
    QHash<QString, std::vector<int>> itemsByCode_;  // item indices by trimmed code
    // The last code's items: sales of a code follow one another.
    std::uint64_t lastItemsCode_ = 0;
    std::vector<int> lastItems_;
    GainsSingleCells indexCells_{IndexFormat}, priceCells_{SignedAmountFormat};
    std::unordered_map<std::uint64_t, Money> factors_;
    RepeatedText<std::uint64_t> codes_;  // by the stored bytes
    GainsRowTexts texts_;
    // The "Wgt" cell by the index numbers' bits and what else it depends on.
    TextsByValue<std::pair<std::uint64_t, int>, std::pair<double, QString>> weights_;
};

// The instalment costs of an instalment sale at `saleIndex`, each instalment indexed from its
// own quarter, as the mark-off and the index update cost it.
const InstalmentCosts& RealCapGainBuilder::instalmentCosts(const EqyRecord& sale, float saleIndex)
{
    if (!instalments_) {
        for (const EqyRecord& r : *recs_) {
            const char t = typeOf(r);
            if (t < '1' || t > '9' || isMarkedDeleted(r.RecStatus))
                continue;
            instalmentRecs_.push_back(r);
            if (!UsableIndex(instalmentRecs_.back().CPI))
                AddIndexNumbers(instalmentRecs_.back(), table_);
        }
        instalments_.emplace(instalmentRecs_);
    }
    EqyRecord at = sale;
    at.CPI = saleIndex;
    lastInstalmentCosts_ = instalments_->SumInstalmentCosts(at);
    return lastInstalmentCosts_;
}

Money RealCapGainBuilder::factor(float saleIndex, float buyIndex)
{
    const std::uint64_t key = std::uint64_t(std::bit_cast<std::uint32_t>(saleIndex)) << 32 | std::bit_cast<std::uint32_t>(buyIndex);
    const auto it = factors_.find(key);
    if (it != factors_.end())
        return it->second;
    return factors_.emplace(key, IndexationFactor(saleIndex, buyIndex)).first->second;
}

void RealCapGainBuilder::run()
{
    run_.endRow = 0;
    s_.setShowGridLines(run_.look.RepGridLines);
    s_.setMaxCol(16);
    s_.setMaxRow(2);
    ApplyReportFonts(s_, run_.look, 1, ReportElement::ColumnHeadings);
    ApplyReportFonts(s_, run_.look, 2, ReportElement::ColumnHeadings);
    const QString less = QStringLiteral("Less ") + FormatMoney(run_.TaxDednPct, QStringLiteral("#0.0")) + QLatin1Char('%');
    const char* headings[16][2] = {{"ASX", "Code"},        {"Buy", "Date"},       {"Buy", "Costs"},
                                   {"Total", "Cost"},      {"Buy", "Index"},      {"Buy", "Indexed Cost"},
                                   {"Sale", "Date"},       {"Quantity", "Sold"},  {"Sale", "Price"},
                                   {"Sale", "Costs"},      {"Sale", "Proceeds"},  {"Sale", "Index"},
                                   {"Total", "Gain/Loss"}, {"Indexed", "Gain/Loss"}, {"Gain/Loss", ""},
                                   {"Wgt", ""}};
    for (int c = 1; c <= 16; ++c) {
        s_.setText(1, c, QString::fromLatin1(headings[c - 1][0]));
        s_.setText(2, c, c == 15 ? less : QString::fromLatin1(headings[c - 1][1]));
    }
    s_.setMaxRow(3);

    std::vector<EqyRecord> recs;
    if (FileError e = RecordFile<EqyRecord>(run_.eqyPath).readAll(recs)) {
        if (run_.prompter)
            ShowFileError(*run_.prompter, e);
        return;
    }
    if (recs.empty() && !run_.NoDataMsgShown) {
        if (run_.prompter && NoDataIsTrue(run_.prompter, run_.eqyPath, QStringLiteral("Trading Data")))
            run_.prompter->message(QStringLiteral("No trading data in file ") + run_.eqyPath,
                                   QStringLiteral("Trading Data"));
        run_.NoDataMsgShown = true;
    }
    table_ = gainsIndexTable(run_.sysPath, run_.prompter);
    recs_ = &recs;
    for (const EqyRecord& r : recs) {
        if (isMarkedDeleted(r.RecStatus) || r.TranType.bytes() != QByteArrayView("S"))
            continue;
        if (!InReportPeriod(run_.period, r.TranDate.bytes()))
            continue;
        if (!sale(r)) {
            fonts_.apply(s_);
            if (run_.prompter)
                ShowFileError(*run_.prompter, ReportOverflow(run_.eqyPath));
            return;
        }
    }

    const int row = s_.maxRow() + 1;
    s_.setMaxRow(row);
    ApplyReportFonts(s_, run_.look, row, ReportElement::OverallTotals);
    s_.setRowHeight(row, 2 * (s_.rowHeight(row) > 0 ? s_.rowHeight(row) : DefaultReportRowHeight));
    s_.setText(row, 2, QStringLiteral("TOTALS:"));
    s_.setTotalsRow(row, {run_.eqyPath});
    if (recs.empty() && IsLeftOut(run_.eqyPath)) {
        // Behind a link into a folder away the sales are not known, never none.
        for (const int c : {3, 4, 10, 11, 13, 14, 15})
            s_.setText(row, c, NotReadText);
        fonts_.apply(s_);
        run_.endRow = row;
        s_.setMaxRow(row + 1);
        return;
    }
    PutAmount(s_, row, 3, buyCosts_, SignedAmountFormat);
    PutAmount(s_, row, 4, cost_, SignedAmountFormat);
    PutAmount(s_, row, 10, saleCosts_, SignedAmountFormat);
    PutAmount(s_, row, 11, proceeds_, SignedAmountFormat);
    PutAmount(s_, row, 13, gain_, SignedAmountFormat);
    // A total over a blank figure is no figure either.
    if (!indexedUnknown_)
        PutAmount(s_, row, 14, indexed_, SignedAmountFormat);
    bool netUnknown = false;
    const auto net = chooseMethods(netUnknown);
    if (!net) {
        fonts_.apply(s_);
        if (run_.prompter)
            ShowFileError(*run_.prompter, ReportOverflow(run_.eqyPath));
        return;
    }
    if (!netUnknown)
        PutAmount(s_, row, 15, *net, SignedAmountFormat);
    if (gain_.raw() < 0)
        red(row, 13, ReportElement::OverallTotals);
    if (!indexedUnknown_ && indexed_.raw() < 0)
        red(row, 14, ReportElement::OverallTotals);
    if (!netUnknown && net->raw() < 0)
        red(row, 15, ReportElement::OverallTotals);
    fonts_.apply(s_);
    run_.endRow = row;
    s_.setMaxRow(row + 1);
    tellMissingIndexes(run_.prompter, missing_);
}

bool RealCapGainBuilder::sale(const EqyRecord& r)
{
    using namespace indexation;
    const auto add = [](Money& sum, Money m) {
        const auto s = sum.plus(m);
        if (s)
            sum = *s;
        return s.has_value();
    };
    if (!add(saleCosts_, r.Charges) || !add(proceeds_, r.TotalCost) || !add(cost_, r.BuyCost)
        || !add(buyCosts_, r.BuyCharges))
        return false;

    // The dates as the numbers they spell, and as real dates (0 for none) for the twelve months.
    const long long sold = DateNumber(r.TranDate.bytes());
    const long long buyDay = RealDateNumber(r.BuyDate.bytes());
    const long long saleDay = RealDateNumber(r.TranDate.bytes());
    const IndexClass cls = IndexClassOf(r.BuyDate.bytes(), r.Details.bytes());
    const Money gain = r.Gain;

    // An index number that is no usable figure counts as not known; a purchase after
    // 21 September 1999 is not indexed and shows none.
    float cpi = UsableIndex(r.CPI) ? r.CPI : 0;
    float buyCpi = UsableIndex(r.BuyCPI) ? r.BuyCPI : 0;
    if (cls == IndexClass::AfterFreeze)
        cpi = buyCpi = 0;
    Money storedIndexed = r.IndexedGain;
    bool missing = false;
    // A sale from an instalment parcel: each instalment indexed from its own quarter.
    const InstalmentCosts* byInstalment = nullptr;
    if (cls == IndexClass::Indexed && r.InstFlag.data()[0] == 'I') {
        const float saleIndex = cpi != 0 ? cpi : LookupQtrIndex(table_, r.TranDate.toString());
        if (saleIndex != 0) {
            byInstalment = &instalmentCosts(r, saleIndex);
            if (gain.raw() > 0 && !byInstalment->unindexed.isEmpty()) {
                missing = true;
                NoteMissingIndex(missing_, byInstalment->unindexed);
            }
        }
    }
    // A sale saved before its quarters' index numbers were known stores an index of 0: its
    // indexed gain is worked out again from the list; a quarter the list lacks is named.
    if (!missing && cls == IndexClass::Indexed && gain.raw() > 0 && (cpi == 0 || buyCpi == 0)) {
        const QString buyYmd = r.BuyDate.toString();
        const QString saleYmd = r.TranDate.toString();
        bool byRule = false;
        if (!CalcIndexedGain(buyYmd, saleYmd, buyCpi, cpi, r.BuyCost, r.TotalCost, gain, storedIndexed, byRule,
                             r.Details.toString(), table_,
                             byInstalment ? std::optional<Money>(byInstalment->indexed) : std::nullopt)) {
            missing = true;
            NoteMissingIndex(missing_, buyCpi == 0 ? buyYmd : saleYmd);
        } else if (byInstalment && cpi != 0 && buyCpi != 0) {
            buyCpi = InstalmentBuyIndex(*byInstalment, cpi);
        }
    }

    // A row whose taxable figure is left blank leaves its year's net capital gain unknown, and
    // the indexed gains' total.
    TaxYear& year = yearOf(sold);
    if (missing)
        year.netUnknown = indexedUnknown_ = true;

    // CalcIndexedCost: of an instalment parcel the sum of its instalments' indexed costs, the
    // figure its indexed gain is worked from; none for a parcel bought after the freeze.
    Money indexedCost;
    if (cls != IndexClass::AfterFreeze && !missing && cpi != 0 && buyCpi != 0) {
        if (byInstalment) {
            indexedCost = byInstalment->indexed;
        } else {
            const auto c = r.BuyCost.times(factor(cpi, buyCpi), Rounding::HalfEven);
            if (!c)
                return false;
            indexedCost = *c;
        }
    }

    // CalcSaleGains
    Money indexed, reduced;
    bool applied = false;
    if (gain.raw() < 0) {
        indexed = reduced = gain;
    } else if (gain.raw() > 0) {
        if (cls == IndexClass::AfterFreeze)
            indexed = gain;
        else if (cls == IndexClass::Indexed)
            indexed = storedIndexed;
        // Before the discount existed the whole gain stands; the indexed class then takes the
        // indexed gain where it is lower.
        const auto less = DiscountedGain(gain, run_.TaxDednPct, buyDay, saleDay, applied);
        if (!less)
            return false;
        reduced = *less;
    }

    const int row = s_.maxRow() + 1;
    s_.setMaxRow(row);
    fonts_.row(row, ReportElement::BodyText);
    s_.setActiveCell(row, 1);
    const std::uint64_t codeKey = gainsBytesKey(r.Code.bytes());
    const QString& code = codes_.get(codeKey, [&r] { return r.Code.trimmed(); });
    s_.setText(row, 1, code);
    s_.setText(row, 2, texts_.shortDate(r.BuyDate));
    PutAmount(s_, row, 3, r.BuyCharges, SignedAmountFormat);
    PutAmount(s_, row, 4, r.BuyCost, SignedAmountFormat);
    if (buyCpi > 0)
        indexCells_.put(s_, row, 5, buyCpi);
    if (indexedCost.raw() > 0)
        PutAmount(s_, row, 6, indexedCost, SignedAmountFormat);
    s_.setText(row, 7, texts_.shortDate(r.TranDate));
    s_.setText(row, 8, texts_.units(r.Units));
    priceCells_.put(s_, row, 9, r.UnitPrice);
    PutAmount(s_, row, 10, r.Charges, SignedAmountFormat);
    PutAmount(s_, row, 11, r.TotalCost, SignedAmountFormat);

    PutAmount(s_, row, 13, gain, SignedAmountFormat);
    // What the row adds to the year's net capital gain, by kind.
    const auto pool = [&year, gain](bool discountable, Money taxable) {
        if (gain.raw() < 0)
            year.pools.losses += -gain;
        else if (discountable)
            year.pools.discountable += gain;
        else
            year.pools.nonDiscountable += taxable;
    };
    switch (cls) {
    case IndexClass::NotIndexed:
        indexed = reduced = {};
        break;
    case IndexClass::AfterFreeze:
        indexed = {};
        PutAmount(s_, row, 15, reduced, SignedAmountFormat);
        pool(applied, reduced);
        break;
    case IndexClass::Indexed: {
        if (cpi != 0)
            indexCells_.put(s_, row, 12, cpi);
        if (missing) {
            // No figure rather than a taxable gain of 0.
            indexed = reduced = {};
            break;
        }
        PutAmount(s_, row, 14, indexed, SignedAmountFormat);
        if (applied) {
            // Both methods open: which one is the year's to say.
            year.either.push_back({row, {indexed, gain}, reduced});
            break;
        }
        bool mark = false;
        if (indexed < reduced) {
            reduced = indexed;
            mark = true;
        }
        putMarked(s_, row, 15, reduced, mark ? Mark : QString());
        pool(false, reduced);
        break;
    }
    }
    if (gain.raw() < 0)
        red(row, 13, ReportElement::BodyText);
    if (storedIndexed.raw() < 0)
        red(row, 14, ReportElement::BodyText);
    if (reduced.raw() < 0)
        red(row, 15, ReportElement::BodyText);
    if (!add(indexed_, indexed) || !add(gain_, gain))
        return false;

    const bool loss = gain.raw() < 0;
    const bool held = HeldTwelveMonthsNumbers(buyDay, saleDay);
    const bool discountAllowed = DiscountAllowed(sold);
    const std::uint64_t indexes = std::uint64_t(std::bit_cast<std::uint32_t>(cpi)) << 32 | std::bit_cast<std::uint32_t>(buyCpi);
    const auto& [wgtValue, wgt] = weights_.get({indexes, int(loss) | int(held) << 1 | int(discountAllowed) << 2}, [&] {
        const QString text = gainsWeight(loss, held, discountAllowed, cpi, buyCpi);
        return std::pair{Val(text), text};
    });
    s_.setNumber(row, 16, wgtValue, wgt);
    addGraphItem(code, codeKey, float(ToCents(r.Gain).toDouble()));
    return true;
}

// The financial year (1 July to 30 June) of a sale date's number, by the year it ends in.
RealCapGainBuilder::TaxYear& RealCapGainBuilder::yearOf(long long saleDate)
{
    const long long month = saleDate / 100 % 100;
    return years_[saleDate / 10000 + (month >= 7 ? 1 : 0)];
}

// Each row open to both methods takes the one that gives its year's least net capital gain
// (with losses, an indexed gain above the discounted one may still give less), its "Less"
// cell marked when indexed; with the year's net unknown, the lower of its own two figures.
std::optional<Money> RealCapGainBuilder::chooseMethods(bool& unknown)
{
    Money total;
    for (auto& [key, year] : years_) {
        std::vector<EitherMethodGain> open;
        open.reserve(year.either.size());
        for (const EitherRow& e : year.either)
            open.push_back(e.gain);
        std::vector<bool> indexed(open.size());
        if (year.netUnknown) {
            for (size_t i = 0; i < open.size(); ++i)
                indexed[i] = open[i].indexed < year.either[i].discounted;
        } else {
            indexed = ChooseIndexation(year.pools, open, run_.TaxDednPct);
        }
        for (size_t i = 0; i < year.either.size(); ++i) {
            const EitherRow& e = year.either[i];
            if (indexed[i]) {
                putMarked(s_, e.row, 15, e.gain.indexed, Mark);
                year.pools.nonDiscountable += e.gain.indexed;
            } else {
                putMarked(s_, e.row, 15, e.discounted, QString());
                year.pools.discountable += e.gain.gain;
            }
        }
        year.either = {};
        // The year's net capital gain: losses first off the gains that get no discount, then
        // off the discountable gains, then the discount.
        const auto net = NetCapitalGain(year.pools, run_.TaxDednPct);
        const auto sum = net ? total.plus(*net) : std::nullopt;
        if (!sum)
            return std::nullopt;
        total = *sum;
        unknown |= year.netUnknown;
    }
    return total;
}

void RealCapGainBuilder::addGraphItem(const QString& code, std::uint64_t codeKey, float value)
{
    if (!lastItems_.empty() && codeKey == lastItemsCode_) {
        for (int i : lastItems_)
            run_.items[i].Value += value;
        return;
    }
    // The items already counted, indexed by code once rather than scanned for every sale.
    if (!itemsIndexed_) {
        itemsIndexed_ = true;
        for (int i = 0; i < run_.SalesItemCount && i < run_.items.size(); ++i)
            itemsByCode_[run_.items[i].Code.trimmed()].push_back(i);
    }
    lastItemsCode_ = codeKey;
    if (const auto it = itemsByCode_.constFind(code); it != itemsByCode_.constEnd()) {
        lastItems_ = *it;
        for (int i : *it)
            run_.items[i].Value += value;
        return;
    }
    ++run_.SalesItemCount;
    while (run_.items.size() < run_.SalesItemCount - 1) {
        run_.items.append(GraphItem{});
        itemsByCode_[QString()].push_back(int(run_.items.size()) - 1);
    }
    if (run_.items.size() < run_.SalesItemCount)
        run_.items.append(GraphItem{});
    run_.items[run_.SalesItemCount - 1] = {code.leftJustified(8, QLatin1Char(' ')), value};
    itemsByCode_[code].push_back(run_.SalesItemCount - 1);
    lastItems_ = itemsByCode_.value(code);
}

} // namespace

void ShowHowMuch(PositionReport& rep)
{
    HowMuchBuilder(rep).run();
}

void ShowRealCapGain(RealisedGainsRun& run)
{
    RealCapGainBuilder(run).run();
}

void ShowRealCapGain(PeriodReportBuild& b)
{
    RealisedGainsRun run{b.SS1, b.app.repStyle, b.app.report, b.app.settings.TaxDednPct,
                         dataFile(b.app.settings.DataPath, b.app.pf.EqyFile.trimmed()), b.app.prompter,
                         b.report.NoDataMsgShown, b.report.build.Items,
                         b.report.build.SalesGraphCount, 0, b.app.settings.SysPath};
    ShowRealCapGain(run);
    b.report.RealCGEndRow = run.endRow;
}

QString CalcWgt(Money gain, const QString& buyYmd, const QString& saleYmd, float cpi, float buyCpi)
{
    return gainsWeight(gain.raw() < 0, HeldTwelveMonths(buyYmd, saleYmd), DiscountAllowed(saleYmd), cpi, buyCpi);
}

} // namespace vemo
