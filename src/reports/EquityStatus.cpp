#include "reports/EquityStatus.h"
#include "portfolio/DivHeadings.h"
#include "reports/PositionCells.h"
#include "adjust/Recalc.h"
#include "marketvalues/PriceLists.h"
#include "portfolio/Lookups.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "print/ReportStyles.h"
#include "core/App.h"
#include "core/Format.h"
#include "core/LeftOutRows.h"
#include "core/Numbers.h"
#include <QFileInfo>
#include <array>
#include <optional>
#include <vector>

namespace vemo {

namespace {

bool isParcelType(char t) { return t == 'B' || t == '1'; }
bool isLaterInstalment(char t) { return t >= '2' && t <= '9'; }

// (value - cost) / cost x 100 at four decimals, one rounding.
std::optional<Money> percentOf(Money value, Money cost)
{
    const auto scaled = (value - cost).times(Hundred, Rounding::HalfEven);
    return scaled ? scaled->dividedBy(cost, Rounding::HalfEven) : std::nullopt;
}

class EquityStatusBuilder {
public:
    explicit EquityStatusBuilder(PositionReport& rep)
        : rep_(rep), app_(rep.app), s_(rep.SS1), stop_(rep.app.pf.StopLossPct)
    {
    }

    void run();

private:
    struct Group {
        QByteArray code;  // trimmed
        Money units;
        Money cost;       // kept at cents
        bool open = false;
    };
    struct DividendTotals {
        Money franked, unfranked, withTax, imputed;
        std::array<Money, 6> ext{};
    };

    FileError holdings(const QString& path);
    FileError addRun();
    FileError closeGroup();
    // With `notRead` every figure is missing: the equity file was left out.
    void totalsRow(bool notRead = false);
    void salesRows(bool notRead = false);
    FileError dividends(const QString& path, DividendTotals& t, bool& none);
    void summary(const DividendTotals& t, bool noDividends, bool notRead);
    void fail(const FileError& e) { BuildFailed(rep_, e); }

    PositionReport& rep_;
    App& app_;
    Sheet& s_;
    const std::int16_t stop_;
    QString eqyPath_;
    CodeNameMap names_;
    CodeValues prices_;
    bool noTrading_ = false;

    std::vector<EqyRecord> run_;  // the parcels and later instalments of one code, in file order
    Group group_;
    Money totalCost_, totalValue_, totalProfit_, salesGain_;
    Money pricedCost_;  // the cost of the codes the totals value
    int unpriced_ = 0;  // codes left out of the value and profit totals
};

void EquityStatusBuilder::run()
{
    s_.setShowGridLines(app_.repStyle.RepGridLines);
    eqyPath_ = ReportSourceFile(app_, AsAtStep::Equities);
    const QString divPath = ReportSourceFile(app_, AsAtStep::Dividends);
    const bool recalculated = eqyPath_ != dataFile(app_.settings.DataPath, app_.pf.EqyFile.trimmed());
    rep_.caption = (recalculated ? QStringLiteral("Recalculated Equity Status Report @ ")
                                 : QStringLiteral("Current Equity Status Report @ "))
        + rep_.RepDate;

    const RecordFile<EqyRecord> file(eqyPath_);
    qint64 count = 0;
    if (FileError e = file.count(count))
        return fail(e);
    const int first = s_.maxRow();
    ApplyReportFonts(s_, rep_.look(), first, ReportElement::SubHeadings);
    if (count == 0 && IsLeftOut(eqyPath_)) {
        // Behind a link into a folder away: holdings and sales not known, never none.
        s_.setText(first, 2, QStringLiteral("HOLDINGS :"));
        totalsRow(true);
        salesRows(true);
    } else if (count == 0) {
        noTrading_ = true;
        s_.setText(first, 2, QStringLiteral(" No Trading data in file ") + QFileInfo(eqyPath_).fileName());
    } else {
        s_.setText(first, 2, QStringLiteral("HOLDINGS :"));
        if (FileError e = names_.read(app_.settings.DataPath))
            return fail(e);
        prices_ = ReadReportPrices(app_, rep_.MVFile);
        if (FileError e = holdings(eqyPath_))
            return fail(e);
        totalsRow();
        salesRows();
    }

    DividendTotals t;
    bool noDividends = false;
    if (FileError e = dividends(divPath, t, noDividends))
        return fail(e);
    summary(t, noDividends, noDividends && IsLeftOut(divPath));
}

// One pass: the parcels held, grouped by code, and the gains of the sales.
FileError EquityStatusBuilder::holdings(const QString& path)
{
    FileError runError;
    const FileError e = RecordFile<EqyRecord>(path).forEach([&](const EqyRecord& r, qint64) {
        if (isMarkedDeleted(r.RecStatus))
            return true;
        const char t = typeOf(r);
        if (t == 'S')
            salesGain_ += r.Gain;
        if (!isParcelType(t) && !isLaterInstalment(t))
            return true;
        if (!run_.empty() && r.Code.trimmedBytes() != run_.front().Code.trimmedBytes()) {
            runError = addRun();
            if (runError)
                return false;
        }
        run_.push_back(r);
        return true;
    });
    if (e)
        return e;
    if (runError)
        return runError;
    if (FileError err = addRun())
        return err;
    return group_.open ? closeGroup() : FileError{};
}

// The parcels held of one run of a code's records; a parcel of another code than the group
// being summed closes that group first.
FileError EquityStatusBuilder::addRun()
{
    std::optional<ParcelInstalments> instalments;  // found once, at the run's first instalment parcel
    for (size_t i = 0; i < run_.size(); ++i) {
        const EqyRecord& p = run_[i];
        const char t = typeOf(p);
        if (!isParcelType(t) || p.Holding.isZero())
            continue;
        const QByteArray code = p.Code.trimmedBytes().toByteArray();
        if (group_.open && group_.code != code)
            if (FileError e = closeGroup())
                return e;
        if (!group_.open)
            group_ = {code, {}, {}, true};
        group_.units += p.Holding;

        // The cost held as every report shows it: what a sale of the units left would take.
        if (t == '1' && !instalments)
            instalments.emplace(run_);
        group_.cost = ToCents(group_.cost + ParcelCostHeld(p, t == '1' ? &*instalments : nullptr, qint64(i + 1)));
    }
    run_.clear();
    return {};
}

FileError EquityStatusBuilder::closeGroup()
{
    const Group g = group_;
    group_ = {};
    const QString code = QString::fromLatin1(g.code);
    const double average = !g.cost.isZero() && !g.units.isZero() ? g.cost.toDouble() / g.units.toDouble() : 0.0;
    const bool priced = prices_.price(code).has_value();
    const Money price = priced ? prices_.value(code) : Money{};
    const auto value = g.units.times(price, Rounding::HalfEven);
    const auto percent = g.cost.isZero() ? std::optional<Money>(Hundred) : (value ? percentOf(*value, g.cost) : std::nullopt);
    if (priced && (!value || !percent))
        return ReportOverflow(eqyPath_);

    const int row = rep_.appendRow(ReportElement::BodyText);
    s_.setText(row, 1, code);
    s_.setText(row, 2, names_.name(g.code));
    s_.setMoney(row, 3, g.units, FormatUnits(g.units));
    s_.putNumber(row, 4, average, app_.settings.PriceFmt3);
    PutAmount(s_, row, 5, g.cost);
    if (!priced) {
        // Unpriced: no value, profit or percent, no graph bar, and out of those totals.
        PutNoPriceCells(s_, row, {6, 7, 8, 9});
        totalCost_ += ToCents(g.cost);
        ++unpriced_;
        return {};
    }
    const Money profit = *value - g.cost;
    PutAmount(s_, row, 6, price);
    PutAmount(s_, row, 7, *value);
    PutAmount(s_, row, 8, profit, SignedAmountFormat);
    PutAmount(s_, row, 9, *percent, PercentFormat);

    totalCost_ += ToCents(g.cost);
    pricedCost_ += ToCents(g.cost);
    totalValue_ += ToCents(*value);
    totalProfit_ += profit;

    if (stop_ == 0) {
        if (profit.raw() < 0)
            MarkCells(rep_, row, 8, s_.maxCol(), ReportColour::DarkRed);
    } else {
        switch (StopLossMark(stop_, *percent)) {
        case StopMark::Near: MarkCells(rep_, row, 9, 9, ReportColour::Magenta); break;
        case StopMark::Reached: MarkCells(rep_, row, 9, 9, ReportColour::Blue); break;
        case StopMark::None: break;
        }
    }
    rep_.addGraphItem(code.leftJustified(8), float(profit.toDouble()));
    return {};
}

void EquityStatusBuilder::totalsRow(bool notRead)
{
    const int row = rep_.appendRow(ReportElement::OverallTotals);
    s_.setText(row, 2, QStringLiteral("Current Holdings Totals :"));
    s_.setTotalsRow(row, {eqyPath_});
    if (notRead) {
        for (const int c : {5, 7, 8, 9})
            s_.setText(row, c, NotReadText);
        return;
    }
    PutAmount(s_, row, 5, totalCost_);
    // The codes left out for want of a price, told in the price column (not among the units).
    PutUnpricedCount(s_, row, 6, unpriced_);
    PutAmount(s_, row, 7, totalValue_);
    PutAmount(s_, row, 8, totalProfit_, SignedAmountFormat);
    // Over no cost no percentage can be worked out: the cell stays blank.
    if (pricedCost_.isZero())
        return;
    const Money percent = percentOf(totalValue_, pricedCost_).value_or(Money{});
    PutAmount(s_, row, 9, percent, PercentFormat);
    if (percent.raw() < 0 && stop_ == 0)
        MarkCells(rep_, row, 8, s_.maxCol(), ReportColour::DarkRed);
}

void EquityStatusBuilder::salesRows(bool notRead)
{
    const int heading = rep_.appendRow(ReportElement::SubHeadings, 2);
    s_.setText(heading, 2, QStringLiteral("SALES TO DATE :-"));
    const int row = rep_.appendRow(ReportElement::BodyText);
    s_.setText(row, 2, QStringLiteral("Actual Profit(Loss) : "));
    if (notRead)
        s_.setText(row, 4, NotReadText);
    else
        PutAmount(s_, row, 4, salesGain_);
}

FileError EquityStatusBuilder::dividends(const QString& path, DividendTotals& t, bool& none)
{
    const RecordFile<DivRecord> file(path);
    qint64 count = 0;
    if (FileError e = file.count(count))
        return e;
    none = count == 0;
    return file.forEach([&](const DivRecord& d, qint64) {
        if (isMarkedDeleted(d.RecStatus) || d.TranType.data()[0] != 'D')
            return;
        t.franked += d.Franked;
        t.unfranked += d.Unfranked;
        t.withTax += d.WithTax;
        t.imputed += d.ImputedCredit;
        const std::array<Money, 6> ext{d.ExtDiv1, d.ExtDiv2, d.ExtDiv3, d.ExtDiv4, d.ExtDiv5, d.ExtDiv6};
        for (size_t k = 0; k < ext.size(); ++k)
            t.ext[k] += ext[k];
    });
}

void EquityStatusBuilder::summary(const DividendTotals& t, bool noDividends, bool notRead)
{
    const int h = rep_.appendRow(ReportElement::SubHeadings, 2);
    s_.setText(h, 2, QStringLiteral("DIVIDEND SUMMARY :"));
    if (noDividends && !notRead) {
        const int row = rep_.appendRow(ReportElement::BodyText);
        s_.setText(row, 2, QStringLiteral(" No Dividend data "));
        if (noTrading_)
            rep_.printEnabled = false;
        return;
    }
    s_.setMaxRow(h + 12);
    for (int row = h + 1; row <= h + 12; ++row)
        ApplyReportFonts(s_, rep_.look(), row, ReportElement::BodyText);
    s_.setSelection(h + 1, 1, h + 12, s_.maxCol());
    s_.setActiveCell(h + 1, 1);
    const std::array<std::pair<QString, Money>, 4> fixedLines{{
        {QStringLiteral("Fully Franked "), t.franked},
        {QStringLiteral("Unfranked"), t.unfranked},
        {QStringLiteral("Imputed Credits"), t.imputed},
        {QStringLiteral("Withholding Tax"), t.withTax},
    }};
    int row = h + 1;
    // The dividend file left out: each line stands, its figure not known.
    auto put = [&](Money amount) {
        if (notRead)
            s_.setText(row++, 4, NotReadText);
        else
            PutAmount(s_, row++, 4, amount);
    };
    for (const auto& [label, amount] : fixedLines) {
        s_.setText(row, 2, label);
        put(amount);
    }
    const std::array<ExtDivHead, 7>& heads = DivHeadingsToRead(app_);
    for (size_t k = 0; k < t.ext.size(); ++k) {
        s_.setText(row, 2, heads[k].heading);
        put(t.ext[k]);
    }
}

QString legendText(int percent)
{
    return (percent >= 0 ? QStringLiteral(" ") : QString()) + QString::number(percent) + QLatin1Char('%');
}

} // namespace

StopMark StopLossMark(std::int16_t stopLossPct, Money percent)
{
    const Money stop = Money::fromInt(stopLossPct);
    const Money two = Money::fromInt(2);
    if (stopLossPct < 0) {
        if (percent <= stop)
            return StopMark::Reached;
        if (percent <= stop + two)
            return StopMark::Near;
    } else if (stopLossPct > 0) {
        if (percent >= stop)
            return StopMark::Reached;
        if (percent >= stop - two)
            return StopMark::Near;
    }
    return StopMark::None;
}

void SetStopLoss(PositionReport& rep)
{
    const int stop = rep.app.pf.StopLossPct;
    if (stop == 0) {
        rep.Label6.text = QStringLiteral("Stop Loss Not Active");
        rep.Label6.colour = 0xFF000000;
        return;
    }
    rep.Label7.text = legendText(stop);
    rep.Label7.visible = true;
    rep.Label8.text = legendText(stop > 0 ? stop - 2 : stop + 2);
    rep.Label8.visible = true;
}

void ShowEQYStatus(PositionReport& rep)
{
    EquityStatusBuilder(rep).run();
}

} // namespace vemo
