/*
 * Fills in the index numbers and capital-gains figures of the sale, buy and instalment records of
 * an equity file, in memory or back to the file. A first pass gives records their index numbers
 * from the quarter table. A second works out each sale's gains and so depends on the first having
 * run over the whole list, since a sale from an instalment parcel reads the numbers of that
 * parcel's instalments. Sales still short of an index are counted, with a date in each quarter
 * wanted, and those gaps become the closing message. An index of 0 means "none" throughout.
 */
#include "adjust/IndexUpdate.h"
#include "adjust/IndexedGain.h"
#include "portfolio/RecordFile.h"
#include "core/App.h"
#include "core/CommitJournal.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include <algorithm>
#include <map>

namespace vemo {

namespace {

using namespace indexation;


bool isInstalment(char t) { return t >= '1' && t <= '9'; }

// Dates are compared as plain numbers; a blank one is 0 and so sorts before any real date.
long long dateOf(const FixedText<8>& d) { return DateNumber(d.bytes()); }

bool notIndexed(const EqyRecord& r) { return r.Details.toString().startsWith(NotIndexedMark); }

// A figure to three decimals as the update writes it ("#######.000" read back).
Money threeDecimals(double v) { return ValMoney(FormatNumber(v, QStringLiteral("#######.000"))); }

// Joins the three parts that identify a parcel, as in "ABC|19900105|2". The bars keep the end of
// one part from running into the start of the next.
QByteArray parcelKey(QByteArrayView code, QByteArrayView parcelDate, std::int16_t seq)
{
    QByteArray k = code.toByteArray();
    k += '|';
    k += parcelDate.toByteArray();
    k += '|';
    k += QByteArray::number(seq);
    return k;
}

// The index of the record's own quarter, or 0 when it is not indexed.
float ownIndex(const EqyRecord& r, const IndexTable& table)
{
    // A date before indexation began, a blank date and a record marked in its Details all end
    // here, without a look-up.
    if (dateOf(r.TranDate) < FirstIndexedBuy || notIndexed(r))
        return 0;
    return LookupQtrIndex(table, r.TranDate.toString());
}

// First pass: the index numbers of buys, instalments and sales.
void addIndexNumbers(EqyRecord& r, const IndexTable& table)
{
    const char t = typeOf(r);
    if (t == 'B' || t == '1') {
        r.CPI = dateOf(r.TranDate) > LastIndexedBuy ? 0 : ownIndex(r, table);
    } else if (t >= '2' && t <= '9') {
        // The cut-off is tested on the parcel's date, held in BuyDate, but the index is that of
        // the instalment's own payment date. An instalment paid after the cut-off on a parcel
        // bought before it therefore still gets an index.
        r.CPI = dateOf(r.BuyDate) > LastIndexedBuy ? 0 : ownIndex(r, table);
    } else if (t == 'S') {
        if (dateOf(r.BuyDate) > LastIndexedBuy) {
            r.CPI = 0;
            r.BuyCPI = 0;
        } else {
            r.CPI = ownIndex(r, table);
            r.BuyCPI = LookupQtrIndex(table, r.BuyDate.toString());
        }
    }
}

// BuyDate is left alone here because instalments '2' to '9' are matched to their parcel through
// it; only a plain buy has it cleared, by addGains.
void clearSaleFields(EqyRecord& r)
{
    r.BuyCPI = 0;
    r.BuyUnitPrice = 0;
    r.BuyCost = {};
    r.IndexedGain = {};
    r.Gain = {};
}

// Second pass: gains of the sales, sale-only fields of everything else cleared. Returns the
// date of an instalment held twelve months whose quarter has no index, when a sale from an
// instalment parcel met one.
QString addGains(EqyRecord& r, const IndexTable& table, const InstalmentRecords& instalments)
{
    const char t = typeOf(r);
    if (t == 'S' && r.InstFlag.data()[0] == 'I') {
        // The purchase cost comes from the parcel's instalments, not from the sale's own BuyCost.
        const InstalmentCosts c = instalments.SumInstalmentCosts(r);
        r.Gain = r.TotalCost - c.cost;
        if (r.CPI == 0) {
            r.IndexedGain = {};
            return {};
        }
        // An instalment whose quarter has no index leaves the indexed gain not worked out
        // (a purchase index of 0), never a figure that takes part of the cost unindexed.
        if (!c.unindexed.isEmpty()) {
            r.BuyCPI = 0;
            r.IndexedGain = {};
            return c.unindexed;
        }
        // Indexation can reduce a gain to nothing but cannot create or enlarge a loss. With a cost
        // of 1,000 and an indexed cost of 1,200, proceeds of 900 give -100, 1,100 give 0 and 1,500
        // give 300.
        if (r.TotalCost < c.cost)
            r.IndexedGain = r.Gain;
        else if (r.TotalCost <= c.indexed)
            r.IndexedGain = {};
        else
            r.IndexedGain = r.TotalCost - c.indexed;
        r.BuyCPI = InstalmentBuyIndex(c, r.CPI);
    } else if (t == 'S') {
        r.Gain = r.TotalCost - r.BuyCost;
        const long long bought = dateOf(r.BuyDate);
        // A purchase after 21 September 1999 is not indexed, whenever it was sold.
        if (bought > LastIndexedBuy)
            r.BuyCPI = 0;
        else if (dateOf(r.TranDate) <= FreezeDate)
            r.BuyCPI = bought < FirstIndexedBuy || notIndexed(r) ? 0 : LookupQtrIndex(table, r.BuyDate.toString());
        else
            r.BuyCPI = LookupQtrIndex(table, r.BuyDate.toString());
        // With either index absent the indexed gain is blank; the 0 left in CPI or BuyCPI is what
        // tells it from an indexed gain that really is 0.
        if (r.CPI == 0 || r.BuyCPI == 0) {
            r.IndexedGain = {};
        } else {
            bool byRule = false;
            Money indexedGain;
            // A failure leaves the missing quarter's index at 0: the gain is then not worked
            // out, which every reader names, rather than stored as an indexed gain of 0.
            if (!CalcIndexedGain(r.BuyDate.toString(), r.TranDate.toString(), r.BuyCPI, r.CPI, r.BuyCost,
                                 r.TotalCost, r.Gain, indexedGain, byRule, r.Details.toString(), table)) {
                // Makes sure at least one of the two indexes is 0 after a failure: if the purchase
                // index is present, the sale's is the one cleared.
                if (r.BuyCPI != 0)
                    r.CPI = 0;
                indexedGain = {};
            }
            r.IndexedGain = indexedGain;
        }
    } else {
        if (t == 'B')
            r.BuyDate.clear();
        clearSaleFields(r);
    }
    return {};
}

// The date whose quarter's index an updated sale still wants for its indexed gain, by the
// realised report's rule (a gain, held twelve months, bought within the indexation years):
// empty when it wants none. `unindexed` is what addGains returned for it.
QString indexWanted(const EqyRecord& r, const QString& unindexed, const IndexTable& table)
{
    // Reads the figures addGains has just stored, so it must run after it. A sale at a loss or at
    // no gain wants no index.
    if (typeOf(r) != 'S' || r.Gain.raw() <= 0
        || IndexClassOf(r.BuyDate.bytes(), r.Details.bytes()) != IndexClass::Indexed)
        return {};
    if (!unindexed.isEmpty())
        return unindexed;
    // A number out of range counts as absent, just like 0.
    float buyIndex = UsableIndex(r.BuyCPI) ? r.BuyCPI : 0;
    float saleIndex = UsableIndex(r.CPI) ? r.CPI : 0;
    if (buyIndex != 0 && saleIndex != 0)
        return {};
    Money indexedGain;
    bool byRule = false;
    // Tried with an index absent: if the gain can be worked out all the same, nothing is wanted.
    // The figure itself is dropped, as only success matters.
    if (CalcIndexedGain(r.BuyDate.toString(), r.TranDate.toString(), buyIndex, saleIndex, r.BuyCost, r.TotalCost,
                        r.Gain, indexedGain, byRule, r.Details.toString(), table))
        return {};
    // One date is given for each sale, the purchase quarter first. A sale lacking both numbers
    // names its sale quarter only once the purchase quarter has been supplied.
    return buyIndex == 0 ? r.BuyDate.toString() : r.TranDate.toString();
}

} // namespace

void AddIndexNumbers(EqyRecord& r, const IndexTable& table) { addIndexNumbers(r, table); }

float LookupQtrIndex(const IndexTable& table, const QString& date)
{
    // A frozen index is taken before the table is consulted, so quarters after the freeze need no
    // entry in the list.
    if (const float frozen = DisposalIndex(date, 0); frozen != 0)
        return frozen;
    float index = 0;
    bool found = false;
    GetCpiIndex(table, date, index, found);
    return found ? index : 0;
}

// Keeps a reference to `records` and positions in it, not copies. The vector must outlive this
// object and keep its order, while index numbers changed in it later are still seen by
// SumInstalmentCosts.
InstalmentRecords::InstalmentRecords(const std::vector<EqyRecord>& records) : records_(records)
{
    for (size_t i = 0; i < records.size(); ++i) {
        const EqyRecord& r = records[i];
        const char t = typeOf(r);
        if (!isInstalment(t))
            continue;
        // The first instalment is the purchase itself, so its own date is the parcel's; later ones
        // carry the parcel's date in BuyDate.
        const FixedText<8>& parcelDate = t == '1' ? r.TranDate : r.BuyDate;
        byParcel_.emplace_back(parcelKey(r.Code.trimmedBytes(), parcelDate.trimmedBytes(), r.SeqNo), i);
    }
    // Sorting by key lets a parcel be found by binary search. It must be stable, so that a
    // parcel's instalments stay in file order and the first one without an index is the one
    // reported.
    std::stable_sort(byParcel_.begin(), byParcel_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

// Finds the sale's parcel by key and adds up its instalments, at cost and indexed. A parcel with
// no instalment records gives zero for both.
InstalmentCosts InstalmentRecords::SumInstalmentCosts(const EqyRecord& sale) const
{
    InstalmentCosts out;
    const QByteArray key = parcelKey(sale.Code.trimmedBytes(), sale.BuyDate.trimmedBytes(), sale.SeqNo);
    // The comparison looks at the key alone, so the 0 paired with it is only a filler.
    auto [first, last] = std::equal_range(byParcel_.begin(), byParcel_.end(), std::pair(key, size_t(0)),
                                          [](const auto& a, const auto& b) { return a.first < b.first; });
    const long long sold = dateOf(sale.TranDate);
    for (auto it = first; it != last; ++it) {
        const EqyRecord& r = records_[it->second];
        // Instalments paid after the sale are no part of its cost; one paid on the same day is.
        if (dateOf(r.TranDate) > sold)
            continue;
        // Each part is rounded before it is added, so the total is a sum of three-decimal amounts:
        // 1.2345 a unit for 100 units adds 123.45.
        const Money part = threeDecimals(double(r.AvePrice) * sale.Units.toDouble());
        out.cost += part;
        const bool held = HeldTwelveMonths(r.TranDate.toString(), sale.TranDate.toString());
        const bool usable = UsableIndex(r.CPI) && UsableIndex(sale.CPI);
        // Only the first such instalment is kept, and only if it is of the class that is indexed;
        // an instalment outside indexation is taken at cost without being reported.
        if (!usable && held && out.unindexed.isEmpty()
            && IndexClassOf(r.TranDate.toString(), r.Details.toString()) == IndexClass::Indexed)
            out.unindexed = r.TranDate.toString();
        if (!usable || !held)
            out.indexed += part;
        else
            out.indexed += part.times(IndexationFactor(sale.CPI, r.CPI), Rounding::HalfEven).value_or(Money{});
    }
    // Only the total is rounded to cents, so parts of 500.123 and 300.002 give 800.13. The plain
    // cost keeps its three decimals.
    out.indexed = out.indexed.roundedTo(2, Rounding::HalfAwayFromZero).value_or(out.indexed);
    return out;
}

float InstalmentBuyIndex(const InstalmentCosts& c, float saleIndex)
{
    // The last test also covers an indexed cost that rounds to zero whole units, 0.50 included,
    // and keeps the division below from a zero divisor.
    if (saleIndex == 0 || c.cost.isZero() || c.indexed.toWhole(Rounding::HalfEven) == 0)
        return 0;
    // A cost of 1,000 indexed to 1,200 at a sale index of 120 gives 100, the single purchase index
    // with the same effect as the separate instalments.
    const float f = float(c.cost.toDouble() * double(saleIndex) / c.indexed.toDouble());
    return float(threeDecimals(double(f)).toDouble());
}

InstalmentCosts CostInstalmentSale(std::vector<EqyRecord> parcelRecords, const EqyRecord& sale,
                                   const IndexTable& table)
{
    // Works on its own copy, so the caller's records keep their numbers. A usable number already
    // present is kept, whereas the full update looks every one up again.
    for (EqyRecord& r : parcelRecords)
        if (!UsableIndex(r.CPI))
            addIndexNumbers(r, table);
    return InstalmentRecords(parcelRecords).SumInstalmentCosts(sale);
}

IndexGaps AddIndexToRecords(std::vector<EqyRecord>& records, const IndexTable& table)
{
    // This loop must finish before the next begins, because a sale can stand in the file ahead of
    // its parcel's instalments.
    for (EqyRecord& r : records)
        addIndexNumbers(r, table);
    const InstalmentRecords instalments(records);
    IndexGaps gaps;
    std::map<int, QString> quarters;
    // Records change while `instalments` refers to them, but for an instalment only sale fields
    // are cleared, none of which SumInstalmentCosts reads.
    for (EqyRecord& r : records) {
        const QString unindexed = addGains(r, table, instalments);
        if (const QString wanted = indexWanted(r, unindexed, table); !wanted.isEmpty()) {
            ++gaps.sales;
            // Keyed by quarter, so dates 19940215 and 19940330 share the key 19941 and only the
            // first met is kept. The map's order puts the quarters in date order.
            quarters.try_emplace(QuarterKey(wanted), wanted);
        }
    }
    for (const auto& q : quarters)
        gaps.quarters << q.second;
    return gaps;
}

namespace {

// The records of the file updated, handed to `put`, which writes or stages them.
template <class Put>
FileError updateEquityRecords(const QString& path, const IndexTable& table, IndexGaps* gaps, Put&& put)
{
    const RecordFile<EqyRecord> file(path);
    std::vector<EqyRecord> records;
    if (FileError e = file.readAll(records))
        return e;
    // Returns before `put`, so an empty file is not rewritten or staged and `gaps` is not touched.
    if (records.empty())
        return {};
    const IndexGaps left = AddIndexToRecords(records, table);
    if (FileError e = put(file, records))
        return e;
    // Set only after `put` has succeeded, so a failed update does not report gaps for figures that
    // were not stored.
    if (gaps)
        *gaps = left;
    return {};
}

} // namespace

FileError UpdateEquityFile(const QString& path, const IndexTable& table, IndexGaps* gaps)
{
    return updateEquityRecords(path, table, gaps, [](const RecordFile<EqyRecord>& file, const std::vector<EqyRecord>& records) {
        return file.rewrite(records);
    });
}

FileError StageEquityFileUpdate(const QString& path, const IndexTable& table, files::StagedFiles& staged, IndexGaps* gaps)
{
    return updateEquityRecords(path, table, gaps, [&staged](const RecordFile<EqyRecord>& file, const std::vector<EqyRecord>& records) {
        // Hands over the encoded records under the file's resolved path; putting them in place is
        // left to the owner of `staged`.
        return staged.stage(file.resolvedPath(), EncodeRecords(records));
    });
}

namespace {

QString salesText(int n) { return n == 1 ? QStringLiteral("1 sale") : QStringLiteral("%1 sales").arg(n); }

} // namespace

ListMessage IndexUpdateClosing(const QString& done, const std::vector<PortfolioGaps>& portfolios)
{
    int sales = 0;
    std::map<int, QString> quarters;
    QStringList lines;
    for (const PortfolioGaps& p : portfolios) {
        if (p.gaps.sales == 0)
            continue;
        sales += p.gaps.sales;
        lines << p.name + QStringLiteral(": ") + salesText(p.gaps.sales);
        // Merges the quarters of all portfolios, so one wanted by several is listed once.
        for (const QString& ymd : p.gaps.quarters)
            quarters.try_emplace(QuarterKey(ymd), ymd);
    }
    if (sales == 0)
        return {done, {}};
    QStringList ends;
    for (const auto& q : quarters)
        ends << QuarterEndingOf(q.second);
    const QString lack = sales == 1 ? QStringLiteral(" still lacks its indexed gain") : QStringLiteral(" still lack their indexed gain");
    const QString none = ends.size() == 1 ? QStringLiteral("No index number for the quarter ending ")
                                          : QStringLiteral("No index number for the quarters ending ");
    ListMessage wanted = MakeListMessage(none, ends,
                                         QStringLiteral(".\nAdd the index numbers to the Index Numbers List, then run "
                                                        "Add Index Numbers To Transactions again."));
    // The quarters in the detail under their own heading, below the portfolios.
    if (!wanted.detail.isEmpty())
        wanted.detail.prepend(none.trimmed() + QStringLiteral(":\n"));
    // With one portfolio its line becomes the sentence itself, as in "Growth: 2 sales still lack
    // their indexed gain."; with more, the total leads and each portfolio has a line below.
    if (lines.size() == 1)
        return JoinListMessages({lines.front() + lack + QStringLiteral(".\n"), {}}, wanted);
    return JoinListMessages(MakeListMessage(salesText(sales) + lack + QStringLiteral(":\n"), lines, QStringLiteral("\n"),
                                            ListLayout::Lines),
                            wanted);
}

std::optional<IndexTable> IndexTableForUpdate(App& app)
{
    IndexTable table;
    // ReadIndexTable returns an error for damaged records even though it still fills the table, so
    // a single bad quarter is enough to stop the update.
    if (FileError e = ReadIndexTable(indexFilePath(app.settings.SysPath), table)) {
        if (app.prompter)
            ShowFileError(*app.prompter, e);
        return std::nullopt;
    }
    // A missing file arrives here too, since it reads as an empty table without an error. Without
    // a prompter the caller learns of either refusal only from the empty result.
    if (table.empty()) {
        if (app.prompter)
            app.prompter->message(QStringLiteral("There are no index numbers in the Index Numbers List.\r\n"
                                                 "Index Numbers could not be added to transactions."),
                                  QStringLiteral("Index Numbers"));
        return std::nullopt;
    }
    return table;
}

} // namespace vemo
