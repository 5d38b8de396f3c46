/*
 * Appends the option section to a position report: bought calls and bought puts with a totals row
 * for each and one for both, then the written calls and puts, then the results of closed and
 * expired positions. The live records, the names and the prices are loaded before any group is
 * written, because the row writers look them up. One scan turns runs of records into groups and
 * hands each to a row writer, which also adds to the sums that the totals rows print, so a
 * section's scan has to end before its totals. A product that overflows stops the scan and ends
 * the build through the stored error.
 */
#include "reports/OptionsStatus.h"
#include "reports/PositionCells.h"
#include "marketvalues/PriceLists.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "print/ReportStyles.h"
#include "reports/EquityStatus.h"
#include "core/App.h"
#include "core/Format.h"
#include "core/LeftOutRows.h"
#include "core/Numbers.h"
#include <QFileInfo>
#include <cmath>
#include <optional>
#include <vector>

namespace vemo {

namespace {


// Fills of the totals rows and their top and bottom lines.
constexpr QRgb SectionFill = 0xFFC0FFFF;  // light cyan
constexpr QRgb OverallFill = 0xFFFFFFC0;  // light yellow
constexpr QRgb TotalsLine = 0xFFC0C0C0;
constexpr QRgb White = 0xFFFFFFFF;

// (value - cost) / cost x 100 as a whole number, halves to even; none over a zero cost,
// where no percentage can be worked out (its cell stays blank).
std::optional<std::int64_t> wholePercent(Money value, Money cost)
{
    if (cost.isZero())
        return std::nullopt;
    // With cost 1,000 and value 1,125 the quotient gives 12.5, which becomes 12. The halves to
    // even come from the default floating-point rounding mode that nearbyint follows.
    return std::int64_t(std::nearbyint((value - cost).toDouble() / cost.toDouble() * 100.0));
}

// The average per unit and its mark: "*" when it has more than four decimals.
QString averageText(double average, const QString& priceFmt3)
{
    const QString general = GeneralNumber(average);
    const qsizetype dot = general.indexOf(QLatin1Char('.'));
    // The decimals are counted in the general text, because the price format may already have cut
    // them off. A text of 0.12345 has five digits after the point and gets the mark, 0.1234 has
    // four and does not.
    const bool more = dot >= 0 && general.size() - dot - 1 > 4;
    return FormatNumber(average, priceFmt3) + (more ? QStringLiteral("*") : QString());
}

// The sums of one run of adjacent records with the same code. `open` tells a group that has taken
// a record from a fresh one, so a kind without records writes no row.
struct Group {
    QString code;  // trimmed
    Money contracts, units, cost;  // cost kept at cents
    bool open = false;
};

// Serves one report only: the record list and the sums grow during run() and are not reset, so a
// second run on the same object would count everything twice.
class OptionsStatusBuilder {
public:
    explicit OptionsStatusBuilder(PositionReport& rep)
        : rep_(rep), app_(rep.app), s_(rep.SS1), stop_(rep.app.pf.StopLossPct)
    {
    }

    void run();

private:
    struct Section {
        Money cost, value;
        // Adds up the rows' profits after each was rounded to a whole number, so the total agrees
        // with the rows above it. Two profits of 10.40 give 20 here, while value less priced cost
        // gives 20.80.
        std::int64_t profit = 0;
        Money pricedCost;  // the cost of the codes valued
        int unpriced = 0;  // codes left out of the value and profit for want of a price
    };

    // The open records of `kind` grouped by runs of one code; `row` writes each group.
    template <class RowWriter>
    bool scan(const char* kind, RowWriter row);
    bool add(Group& g, const OptRecord& r);
    bool boughtRow(const Group& g, Section& sec);
    void sectionTotals(const char* label, const Section& sec);
    void overallTotals();
    void totalsBox(int row, QRgb fill);
    bool writtenRow(const Group& g);
    std::optional<Money> optionPrice(const QString& code) const;
    void written();
    void results();
    // Only records the error. The caller still has to return false so that scan() stops and run()
    // can report it.
    void overflow() { failed_ = ReportOverflow(path_); }

    PositionReport& rep_;
    App& app_;
    Sheet& s_;
    // Zero means losses are coloured dark red; any other value switches to marking the percent
    // cell by its distance from the stop loss.
    const std::int16_t stop_;
    QString path_;
    std::vector<OptRecord> records_;  // the live records, in file order
    CodeNameMap names_;
    CodeValues prices_;
    Section calls_, puts_;
    Money writtenTotal_;
    FileError failed_;
};

void OptionsStatusBuilder::run()
{
    s_.setShowGridLines(app_.repStyle.RepGridLines);
    path_ = dataFile(app_.settings.DataPath, app_.pf.OptFile.trimmed());
    const RecordFile<OptRecord> file(path_);
    qint64 count = 0;
    if (FileError e = file.count(count))
        return BuildFailed(rep_, e);
    // The first heading, or the message that there is nothing to show, goes on the sheet's present
    // last row instead of an appended one.
    const int first = s_.maxRow();
    ApplyReportFonts(s_, rep_.look(), first, ReportElement::SubHeadings);
    s_.setActiveCell(first, 1);
    if (count == 0) {
        // Behind a link into a folder away the options are not known, never none.
        s_.setText(first, 2, IsLeftOut(path_) ? DataNotReadText(QStringLiteral("Option"), path_)
                                              : QStringLiteral(" There is no option data"));
        return;
    }
    std::vector<OptRecord> all;
    if (FileError e = file.readAll(all))
        return BuildFailed(rep_, e);
    records_.reserve(all.size());
    // Deleted records are dropped once here, so neither scan() nor results() tests for them.
    for (const OptRecord& r : all)
        if (!isMarkedDeleted(r.RecStatus))
            records_.push_back(r);
    if (FileError e = names_.read(app_.settings.DataPath))
        return BuildFailed(rep_, e);
    prices_ = ReadReportPrices(app_, rep_.MVFile);

    s_.setText(first, 2, QStringLiteral("OPTION HOLDINGS:"));
    s_.setText(rep_.appendRow(ReportElement::SubHeadings), 2, QStringLiteral("Calls :"));
    if (!scan("CB", [&](const Group& g) { return boughtRow(g, calls_); }))
        return BuildFailed(rep_, failed_);
    sectionTotals("OPEN CALL Totals :", calls_);
    s_.setText(rep_.appendRow(ReportElement::SubHeadings, 2), 2, QStringLiteral("Puts :"));
    if (!scan("PB", [&](const Group& g) { return boughtRow(g, puts_); }))
        return BuildFailed(rep_, failed_);
    sectionTotals("OPEN PUT Totals :", puts_);
    overallTotals();
    written();
    // written() returns nothing, so a failure in its scans shows only in this stored error.
    if (failed_)
        return BuildFailed(rep_, failed_);
    results();
}

// Groups by adjacency, not by sorting: records of other kinds and those without open contracts are
// passed over without ending a run, but a code that returns after another one gets a second row.
// The order A, A, B, A gives three rows. A false result means that an error has been stored.
template <class RowWriter>
bool OptionsStatusBuilder::scan(const char* kind, RowWriter row)
{
    Group g;
    for (const OptRecord& r : records_) {
        if (r.OptKind != kind || r.OpenContracts.isZero())
            continue;
        const QString code = r.Code.trimmed();
        if (g.open && code != g.code) {
            if (!row(g))
                return false;
            g = {};
        }
        if (!add(g, r))
            return false;
    }
    // A change of code is what writes a group inside the loop, so the last one is still pending
    // here. Finding no group at all counts as success.
    return !g.open || row(g);
}

bool OptionsStatusBuilder::add(Group& g, const OptRecord& r)
{
    // Contracts become units record by record, since the units per contract may differ within a
    // code: 5 contracts of 100 add 500 units.
    const auto units = r.OpenContracts.times(r.UnitsPerContract, Rounding::HalfEven);
    // A record partly closed keeps the cost of its open contracts only: what the closings
    // left of its total, as they took it.
    std::optional<Money> cost = r.TotalCost;
    if (r.OpenContracts != r.Contracts) {
        cost = OpenContractsCost(r);
        // Fallback when no remaining cost can be worked out: 3 open contracts at an average of 250
        // cost 750.
        if (!cost)
            cost = r.OpenContracts.times(SingleValue(r.AveContract), Rounding::HalfEven);
    }
    // Both figures are checked before the group is touched, so a failing record adds nothing to
    // it.
    if (!units || !cost) {
        overflow();
        return false;
    }
    g.code = r.Code.trimmed();
    g.contracts += r.OpenContracts;
    g.units += *units;
    g.cost = ToCents(g.cost + *cost);
    g.open = true;
    return true;
}

bool OptionsStatusBuilder::boughtRow(const Group& g, Section& sec)
{
    const QString& fmt3 = app_.settings.PriceFmt3;
    // Either figure being zero gives an average of 0, which avoids a division by zero units.
    const double average = !g.cost.isZero() && !g.units.isZero() ? g.cost.toDouble() / g.units.toDouble() : 0.0;
    const std::optional<Money> listed = optionPrice(g.code);
    const bool priced = listed.has_value();
    // A missing price is replaced by zero only so that the product can be formed. `priced` keeps
    // it apart from a listed price of zero, which is a real valuation and shows the whole cost as
    // lost.
    const Money price = listed.value_or(Money{});
    const auto value = g.units.times(price, Rounding::HalfEven);
    // Tested before the row is appended, so an overflow leaves no half-filled row behind.
    if (priced && !value) {
        overflow();
        return false;
    }

    const int row = rep_.appendRow(ReportElement::BodyText);
    s_.setText(row, 1, g.code);
    s_.setText(row, 2, names_.name(g.code.toLatin1()));
    s_.setMoney(row, 3, g.units, FormatUnits(g.units));
    s_.setMoney(row, 4, g.contracts, FormatUnits(g.contracts));
    s_.setNumber(row, 5, average, averageText(average, fmt3), fmt3);
    PutAmount(s_, row, 6, g.cost);
    if (!priced) {
        // Unpriced: no value, profit or percent, no graph bar, and out of those totals.
        PutNoPriceCells(s_, row, {7, 8, 9, 10});
        // The cost still enters the section's cost column but not its priced cost, which keeps it
        // out of the percentage.
        sec.cost += ToCents(g.cost);
        ++sec.unpriced;
        return true;
    }
    const std::optional<std::int64_t> percent = wholePercent(*value, g.cost);
    const std::int64_t profit = (*value - g.cost).toWhole(Rounding::HalfEven);
    PutAmount(s_, row, 7, price);
    PutAmount(s_, row, 8, *value);
    PutAmount(s_, row, 9, Money::fromInt(profit), SignedAmountFormat);
    if (percent)
        PutAmount(s_, row, 10, Money::fromInt(*percent), PercentFormat);

    sec.cost += ToCents(g.cost);
    sec.pricedCost += ToCents(g.cost);
    sec.value += ToCents(*value);
    sec.profit += profit;

    // Without a stop loss a losing row turns dark red from the profit column to the last one. With
    // one, only the percent cell is marked, and a row over zero cost has no percent to mark.
    if (stop_ == 0) {
        if (profit < 0) {
            SheetFont f;
            f.name = app_.print.Font2Name;
            f.size = Val(app_.print.Font2Size);
            f.colour = ReportColour::DarkRed;
            s_.setFont(CellRange{row, 9, row, s_.maxCol()}, f);
        }
    } else if (percent) {
        switch (StopLossMark(stop_, Money::fromInt(*percent))) {
        case StopMark::Near: MarkCells(rep_, row, 10, 10, ReportColour::Magenta); break;
        case StopMark::Reached: MarkCells(rep_, row, 10, 10, ReportColour::Blue); break;
        case StopMark::None: break;
        }
    }
    // The graph takes the profit before rounding to a whole number, and the code is padded or cut
    // to exactly eight characters.
    rep_.addGraphItem(g.code.leftJustified(8, QLatin1Char(' '), true), float((*value - g.cost).toDouble()));
    return true;
}

void OptionsStatusBuilder::totalsBox(int row, QRgb fill)
{
    const CellRange all{row, 1, row, s_.maxCol()};
    s_.setFill(all, 1, fill);
    s_.setBorder(all, true, false, false, true, true, 1, TotalsLine);
}

void OptionsStatusBuilder::sectionTotals(const char* label, const Section& sec)
{
    // Measured against the cost of the priced codes only. With 1,000 of cost now worth 1,200 and
    // another 500 unpriced, the cost column shows 1,500 and the percentage is 20; over the full
    // cost it would be a misleading -20.
    const std::optional<std::int64_t> percent = wholePercent(sec.value, sec.pricedCost);
    const int row = rep_.appendRow(ReportElement::SubTotals);
    s_.setText(row, 2, QString::fromLatin1(label));
    s_.setTotalsRow(row, {path_});
    PutAmount(s_, row, 6, sec.cost);
    // The codes left out for want of a price, told in the price column (not among the units).
    PutUnpricedCount(s_, row, 7, sec.unpriced);
    PutAmount(s_, row, 8, sec.value);
    PutAmount(s_, row, 9, Money::fromInt(sec.profit), SignedAmountFormat);
    if (percent)
        PutAmount(s_, row, 10, Money::fromInt(*percent), PercentFormat);
    if (sec.profit < 0 && stop_ == 0)
        MarkCells(rep_, row, 9, s_.maxCol(), ReportColour::DarkRed);
    totalsBox(row, SectionFill);
}

void OptionsStatusBuilder::overallTotals()
{
    const Money cost = calls_.cost + puts_.cost;
    const Money pricedCost = calls_.pricedCost + puts_.pricedCost;
    const Money value = calls_.value + puts_.value;
    // Taken from the amounts, not from the sections' rounded profits, so it can differ slightly
    // from the sum of the two section rows.
    const Money profit = value - pricedCost;
    const int row = rep_.appendRow(ReportElement::OverallTotals);
    s_.setText(row, 2, QStringLiteral("Overall OPEN Totals :"));
    s_.setTotalsRow(row, {path_});
    PutAmount(s_, row, 6, cost);
    PutUnpricedCount(s_, row, 7, calls_.unpriced + puts_.unpriced);
    PutAmount(s_, row, 8, value);
    PutAmount(s_, row, 9, profit, SignedAmountFormat);
    // Over no cost no percentage can be worked out: the cell stays blank.
    if (!pricedCost.isZero()) {
        const auto scaled = profit.times(Money::fromInt(100), Rounding::HalfEven);
        // Multiplying by 100 before dividing keeps the decimals: a profit of 50 on 400 gives 5,000
        // / 400 = 12.5. Unlike the rows and section totals, this percentage is not rounded to a
        // whole number. If either step yields no result, 0 is shown.
        const Money percent = scaled ? scaled->dividedBy(pricedCost, Rounding::HalfEven).value_or(Money{}) : Money{};
        PutAmount(s_, row, 10, percent, PercentFormat);
        if (percent.raw() < 0 && stop_ == 0)
            MarkCells(rep_, row, 9, s_.maxCol(), ReportColour::DarkRed, ReportElement::OverallTotals);
    }
    totalsBox(row, OverallFill);
}

// For written options the group's cost is the proceeds, and it goes into the written total. The
// listed price is shown for information: no value, profit or graph item is derived from it, so a
// missing price changes no sum.
bool OptionsStatusBuilder::writtenRow(const Group& g)
{
    if (g.units.raw() <= 0)
        return true;  // nothing written out: no row and no proceeds
    const std::optional<Money> price = optionPrice(g.code);
    const int row = rep_.appendRow(ReportElement::BodyText);
    s_.setText(row, 1, g.code);
    s_.setText(row, 2, names_.name(g.code.toLatin1()));
    s_.setMoney(row, 3, g.units, FormatUnits(g.units));
    s_.setMoney(row, 4, g.contracts, FormatUnits(g.contracts));
    // Over zero proceeds the average cell stays blank, where a bought row would show 0. The
    // division relies on the units being above zero, which the test at the top ensures.
    if (!g.cost.isZero()) {
        const double average = g.cost.toDouble() / g.units.toDouble();
        s_.setNumber(row, 5, average, averageText(average, app_.settings.PriceFmt3), app_.settings.PriceFmt3);
    }
    PutAmount(s_, row, 6, g.cost);
    if (price)
        PutAmount(s_, row, 7, *price);
    else
        PutNoPrice(s_, row, 7);
    writtenTotal_ += g.cost;
    return true;
}

// An option is valued at its own price only: under its share's code the list holds the
// share's price, which is no price for the option.
std::optional<Money> OptionsStatusBuilder::optionPrice(const QString& code) const
{
    if (IsShareOwnCode(code))
        return std::nullopt;
    return prices_.price(code);
}

void OptionsStatusBuilder::written()
{
    for (const auto& [kind, heading] : {std::pair{"WC", "Written Calls"}, std::pair{"WP", "Written Puts"}}) {
        s_.setText(rep_.appendRow(ReportElement::SubHeadings, 2), 2, QString::fromLatin1(heading));
        // Both kinds add to the same proceeds total. On a failure the total row is not written.
        if (!scan(kind, [&](const Group& g) { return writtenRow(g); }))
            return;
    }
    const int row = rep_.appendRow(ReportElement::OverallTotals);
    s_.setText(row, 2, QStringLiteral("Overall Written Proceeds :"));
    s_.setTotalsRow(row, {path_});
    PutAmount(s_, row, 6, writtenTotal_);
    totalsBox(row, SectionFill);
}

void OptionsStatusBuilder::results()
{
    Money sales, expired, writtenExpired;
    // Works on the single records, not on groups, and takes the profit or loss stored in each.
    // Kinds other than these, such as the open bought ones, add nothing.
    for (const OptRecord& r : records_) {
        const QString kind = r.OptKind.toString().trimmed().toUpper();
        if (kind == QLatin1String("CS") || kind == QLatin1String("PS"))
            sales += r.ProfitLoss;
        else if (kind == QLatin1String("CX") || kind == QLatin1String("PX"))
            expired += r.ProfitLoss;
        else if (kind == QLatin1String("WX"))
            writtenExpired += r.ProfitLoss;
    }
    const int start = s_.maxRow() + 1;
    struct Line {
        const char* label;
        int element;
        // Null for a heading line, which then gets no amount.
        const Money* figure;
    };
    const Money total = sales + expired + writtenExpired;
    // No discount or other setting enters this report: what is taxable is the net result.
    const Money taxable = total;
    const Line lines[] = {
        {"PROFITS or LOSSES on SALES", ReportElement::SubHeadings, nullptr},
        {"and EXPIRIES TO DATE", ReportElement::SubHeadings, nullptr},
        {"Profit (Loss) on Sales", ReportElement::BodyText, &sales},
        {"(Loss) on Call/Put (expired)", ReportElement::BodyText, &expired},
        {"Proceeds on Written (expired)", ReportElement::BodyText, &writtenExpired},
        {"Total Profit (Loss)", ReportElement::SubTotals, &total},
        {"Taxable Capital Gain (Loss)", ReportElement::SubTotals, &taxable},
    };
    // Leaves one empty row above the seven lines and two below. If the sheet ended at row 40,
    // start is 41, the lines fill rows 42 to 48 and the sheet now ends at row 50. A line added to
    // the table needs this number raised too.
    s_.setMaxRow(start + 9);
    int row = start + 1;
    for (const Line& l : lines) {
        ApplyReportFonts(s_, rep_.look(), row, l.element);
        s_.setActiveCell(row, 1);
        s_.setText(row, 2, QString::fromLatin1(l.label));
        // Compares addresses, not amounts: the taxable line holds the same figure but is a
        // separate variable, so only the total line is registered as a totals row.
        if (l.figure == &total)
            s_.setTotalsRow(row, {path_});
        if (l.figure)
            PutAmount(s_, row, 6, *l.figure, SignedAmountFormat);
        ++row;
    }
    s_.setFill(CellRange{start, 1, s_.maxRow(), s_.maxCol()}, 1, White);
}

} // namespace

void ShowOptStatus(PositionReport& rep)
{
    OptionsStatusBuilder(rep).run();
}

} // namespace vemo
