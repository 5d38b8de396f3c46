#include "reports/Holdings.h"
#include "core/LinksAwayQuestion.h"
#include "reports/PositionCells.h"
#include "adjust/IndexNumbers.h"
#include "ledgers/LedgerRows.h"
#include "marketvalues/PriceLists.h"
#include "portfolio/Lookups.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "print/ReportStyles.h"
#include "core/App.h"
#include "core/Cp1252.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/LeftOutRows.h"
#include "core/Numbers.h"
#include "core/Prompter.h"
#include <QHash>
#include <bit>
#include <utility>
#include <vector>

namespace vemo {

namespace {

const QString PriceFormat3 = QStringLiteral("#######.000 ;(#######.000)");
constexpr quint32 DarkRed = 192;  // blue-green-red


// The live records of a record file; those marked deleted count nowhere.
template <class R>
FileError readLive(const QString& path, std::vector<R>& out)
{
    out.clear();
    const RecordFile<R> file(path);
    qint64 n = 0;
    if (!file.count(n))
        out.reserve(size_t(n));
    return file.forEach([&](const R& r, qint64) {
        if (!isMarkedDeleted(r.RecStatus))
            out.push_back(r);
    });
}

class HoldingsBuilder {
public:
    explicit HoldingsBuilder(PeriodReportBuild& b)
        : b_(b), app_(b.app), s_(b.SS1), rep_(b.report), look_(b.app.repStyle),
          reval_(b.app.report.RepReval), holdings_(!reval_ && b.app.report.RepHoldings)
    {
        priceFmt_ = app_.settings.PriceFmtNeg.isEmpty() ? SetPriceFormats(app_.settings.FiveDecimals).PriceFmtNeg
                                                         : app_.settings.PriceFmtNeg;
    }
    void run()
    {
        build();
        fontBodyRows();
    }

private:
    // Per security, cleared by closeCodeGroup.
    struct Group {
        Money units, cost, charges, begin, end, reval;
        bool beginMissing = false, endMissing = false;  // a parcel lacked the price it is valued at
    };

    int appendRow(int element);
    void fontBodyRows();
    void red(int row, int col1, int col2, int element);
    void doubleHeight(int row);
    void addGraphItem(const QString& code, Money value);
    bool fail(const FileError& e);
    void build();
    void layout();
    bool pass();
    void closeCodeGroup(const EqyRecord* next);
    void openCodeTexts(const EqyRecord& r);
    using SingleTexts = TextsByValue<quint32, std::pair<double, QString>>;
    static const std::pair<double, QString>& singleText(SingleTexts& cache, float v, const QString& format);
    const QString& unitsText(Money units);
    const QString& dateText(const FixedText<8>& ymd);
    const QString& typeText(const FixedText<1>& type);
    bool ListOptions();
    bool ListDeposits();
    // Figures wholly from a file left out: missing, not 0.
    void notRead(int row, std::initializer_list<int> cols)
    {
        for (const int c : cols)
            s_.setText(row, c, NotReadText);
    }
    // The total of a section whose file is left out, on the row after the last.
    void sectionNotRead(const QString& label, const QString& path, std::initializer_list<int> cols)
    {
        const int total = appendRow(ReportElement::OverallTotals);
        s_.setText(total, 1, QStringLiteral("Total"));
        s_.setText(total, 2, label);
        s_.setTotalsRow(total, {path});
        notRead(total, cols);
        s_.setMaxRow(total + 2);
    }

    PeriodReportBuild& b_;
    App& app_;
    Sheet& s_;
    PeriodReport& rep_;
    const ReportStyleState& look_;
    const bool reval_, holdings_;
    QString priceFmt_;
    int bodyFirst_ = 0, bodyLast_ = 0;  // body rows that wait for their font; 0: none

    std::vector<EqyRecord> recs_;
    CodeNameMap names_;
    CodeValues beginPrices_, endPrices_;
    long long beginYmd_ = 0;

    // The pass: the open group, its net cost and the report totals.
    QByteArray groupCode_;  // as stored, 6 characters; empty before the first group
    bool parcelSeen_ = false;
    Money netCost_;
    Group group_;
    Money totCosts_, totCost_, totBegin_, totEnd_, totReval_;
    int unpriced_ = 0;  // codes left out of the value totals for want of a price

    // The holdings report's section totals, set afresh by each build.
    Money EqyTotalCost, OptTotalCost, DepTotal;
    // Whether a part of the overall total was read, and whether one is from a file left out.
    bool partsRead_ = false, partsNotRead_ = false;

    // What every parcel of one security shows alike, made when its first parcel is met.
    struct CodeTexts {
        QByteArray stored;  // the code's six stored bytes; empty before the first parcel
        QString code, name;
        Money beginPrice, endPrice;
        bool beginPriced = false, endPriced = false;
        QString beginText, endText;
    } codeTexts_;
    SingleTexts unitPrices_, indexNumbers_;
    TextsByValue<qint64, QString> units_;
    RepeatedText<FixedText<8>> date_;
    RepeatedText<FixedText<1>> type_;
};

void HoldingsBuilder::openCodeTexts(const EqyRecord& r)
{
    CodeTexts& t = codeTexts_;
    t.stored = r.Code.bytes().toByteArray();
    t.code = r.Code.trimmed();
    if (holdings_) {
        t.name = names_.name(r.Code.trimmedBytes());
    } else {
        t.beginPrice = beginPrices_.value(t.code);
        t.endPrice = endPrices_.value(t.code);
        t.beginPriced = beginPrices_.price(t.code).has_value();
        t.endPriced = endPrices_.price(t.code).has_value();
        t.beginText = FormatMoney(t.beginPrice, PriceFormat3);
        t.endText = FormatMoney(t.endPrice, PriceFormat3);
    }
}

// A stored single as the number it was written from and its text in `format`.
const std::pair<double, QString>& HoldingsBuilder::singleText(SingleTexts& cache, float v, const QString& format)
{
    return cache.get(std::bit_cast<quint32>(v), [&] {
        const double d = SingleValue(v);
        return std::pair<double, QString>(d, FormatNumber(d, format));
    });
}

const QString& HoldingsBuilder::unitsText(Money units)
{
    return units_.get(units.raw(), [&] { return FormatUnits(units); });
}

// Parcels of one security mostly share a few dates: the last one is kept.
const QString& HoldingsBuilder::dateText(const FixedText<8>& ymd)
{
    return date_.get(ymd, [&ymd] { return YmdToShortDisplay(ymd.toString()); });
}

const QString& HoldingsBuilder::typeText(const FixedText<1>& type)
{
    return type_.get(type, [&type] { return type.trimmed(); });
}

int HoldingsBuilder::appendRow(int element)
{
    const int row = s_.maxRow() + 1;
    s_.setMaxRow(row);
    // A run of body rows takes its font at once (one style look-up, not one a row), before
    // the next row of another kind or a colour mark.
    if (element == ReportElement::BodyText && s_.maxCol() >= 1) {
        if (bodyFirst_ == 0)
            bodyFirst_ = row;
        bodyLast_ = row;
    } else {
        fontBodyRows();
        ApplyReportFonts(s_, look_, row, element);
    }
    s_.setActiveCell(row, 1);
    return row;
}

void HoldingsBuilder::fontBodyRows()
{
    if (bodyFirst_ == 0)
        return;
    s_.setSelection(bodyFirst_, 1, bodyLast_, s_.maxCol());
    s_.setFont(look_.RepFonts[ReportElement::BodyText]);
    bodyFirst_ = bodyLast_ = 0;
}

void HoldingsBuilder::red(int row, int col1, int col2, int element)
{
    fontBodyRows();
    s_.setSelection(row, col1, row, col2);
    AdjFnt(b_, element, DarkRed);
}

// Every build starts from an emptied grid, so a rebuild raises these rows as the first did.
void HoldingsBuilder::doubleHeight(int row)
{
    const int h = s_.rowHeight(row);
    s_.setRowHeight(row, 2 * (h > 0 ? h : DefaultReportRowHeight));
}

void HoldingsBuilder::addGraphItem(const QString& code, Money value)
{
    PeriodBuildState& g = rep_.build;
    g.Items.append({code.leftJustified(8, QLatin1Char(' '), true), float(value.toDouble())});
    g.GraphCount = int(g.Items.size());
}

// The error exit: the message, and the build ends with the rows written so far.
bool HoldingsBuilder::fail(const FileError& e)
{
    if (app_.prompter)
        ShowFileError(*app_.prompter, e);
    return false;
}

void HoldingsBuilder::build()
{
    ReportContext& rc = app_.report;
    if (rc.RepDate.trimmed().isEmpty())
        rc.RepDate = FormatShortDmy(app_.today());
    if (app_.print.RepOrient != 1 && app_.print.RepOrient != 2)
        app_.print.RepOrient = 2;
    s_.setShowGridLines(look_.RepGridLines);
    if (!reval_ && !holdings_)
        return;
    layout();

    if (!pass())
        return;

    const int totals = appendRow(ReportElement::OverallTotals);
    const QString eqyPath = dataFile(app_.settings.DataPath, app_.pf.EqyFile.trimmed());
    // Behind a link into a folder away the holdings are not known, never none.
    const bool eqyNotRead = recs_.empty() && IsLeftOut(eqyPath);
    if (eqyNotRead)
        partsNotRead_ = true;
    else if (!recs_.empty())
        partsRead_ = true;
    s_.setTotalsRow(totals, {eqyPath});
    if (reval_ && eqyNotRead) {
        s_.setText(totals, 2, QStringLiteral("TOTALS:"));
        notRead(totals, {6, 7, 10, 12, 13});
        return;
    }
    if (reval_) {
        s_.setText(totals, 2, QStringLiteral("TOTALS:"));
        PutAmount(s_, totals, 6, totCosts_, SignedAmountFormat);
        PutAmount(s_, totals, 7, totCost_, SignedAmountFormat);
        PutAmount(s_, totals, 10, totBegin_, SignedAmountFormat);
        PutUnpricedCount(s_, totals, 3, unpriced_);
        PutAmount(s_, totals, 12, totEnd_, SignedAmountFormat);
        PutAmount(s_, totals, 13, totReval_, SignedAmountFormat);
        if (totReval_.raw() < 0)
            red(totals, 13, s_.maxCol(), ReportElement::OverallTotals);
        SortGraphItems(b_);
        return;
    }

    s_.setText(totals, 1, QStringLiteral("Total"));
    s_.setText(totals, 2, QStringLiteral("EQUITIES:"));
    if (eqyNotRead) {
        notRead(totals, {7, 8});
    } else {
        PutAmount(s_, totals, 7, totCosts_, SignedAmountFormat);
        PutAmount(s_, totals, 8, totCost_, SignedAmountFormat);
    }
    EqyTotalCost = totCost_;

    s_.setMaxRow(s_.maxRow() + 2);
    if (!ListOptions() || !ListDeposits())
        return;

    const int overall = s_.maxRow() + 2;
    s_.setMaxRow(overall - 1);
    appendRow(ReportElement::OverallTotals);
    doubleHeight(overall);
    s_.setText(overall, 1, QStringLiteral("Total"));
    s_.setText(overall, 2, QStringLiteral("Overall"));
    s_.setTotalsRow(overall);  // of every file the report reads
    if (partsNotRead_ && !partsRead_)
        notRead(overall, {8});  // every part of it is from files left out
    else
        PutAmount(s_, overall, 8, EqyTotalCost + OptTotalCost + DepTotal, SignedAmountFormat);
    SortGraphItems(b_);
}

void HoldingsBuilder::layout()
{
    if (reval_) {
        rep_.build.Caption = PeriodReportDefOf(QStringLiteral("Reval"))->caption + QStringLiteral("     ")
                           + QStringLiteral("** Denotes holding aquired since ") + rep_.BeginPriceDate;
        s_.setMaxCol(13);
        s_.setMaxRow(1);
        const QString nl = QStringLiteral("\n");
        const QStringList headings{
            QStringLiteral("Code"), QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Units"),
            QStringLiteral("Unit") + nl + QStringLiteral("Price"), QStringLiteral("Costs"),
            QStringLiteral("Total") + nl + QStringLiteral("Cost"), QStringLiteral("Index") + nl + QStringLiteral("No."),
            QStringLiteral("Unit  $") + nl + rep_.BeginPriceDate, QStringLiteral("Market $") + nl + rep_.BeginPriceDate,
            QStringLiteral("Unit $") + nl + rep_.EndPriceDate, QStringLiteral("Market $") + nl + rep_.EndPriceDate,
            QStringLiteral("Reval.") + nl + QStringLiteral("Amount")};
        for (int c = 1; c <= 13; ++c)
            s_.setColText(c, headings[c - 1]);
    } else {
        s_.setMaxCol(8);
        s_.setMaxRow(1);
        const QStringList headings{QStringLiteral("Code"),  QStringLiteral("Name"),
                                   QStringLiteral("Date"),  QStringLiteral("Type"),
                                   QStringLiteral("Units"), QStringLiteral("Unit\nPrice"),
                                   QStringLiteral("Costs"), QStringLiteral("Total\nCost")};
        for (int c = 1; c <= 8; ++c)
            s_.setColText(c, headings[c - 1]);
        ApplyReportFonts(s_, look_, 1, ReportElement::SubHeadings);
        s_.setActiveCell(1, 1);
        s_.setText(1, 1, QStringLiteral("Equities"));
        rep_.build.Caption = QStringLiteral("Current Holdings Report") + QStringLiteral(" @ ") + app_.report.RepDate;
    }
    rep_.build.HeadingFont = look_.RepFonts[ReportElement::ColumnHeadings];
}

bool HoldingsBuilder::pass()
{
    const QString shown = app_.settings.DataPath + app_.pf.EqyFile.trimmed();
    if (FileError e = readLive(dataFile(app_.settings.DataPath, app_.pf.EqyFile.trimmed()), recs_))
        return fail(e);
    if (recs_.empty() && !rep_.NoDataMsgShown) {
        if (app_.prompter
            && NoDataIsTrue(app_.prompter, dataFile(app_.settings.DataPath, app_.pf.EqyFile.trimmed()),
                            QStringLiteral("Portfolio Update")))
            app_.prompter->message(QStringLiteral("No trading data in file ") + shown, QStringLiteral("Portfolio Update"));
        rep_.NoDataMsgShown = true;
    }
    if (holdings_) {
        if (FileError e = names_.read(app_.settings.DataPath))
            return fail(e);
    } else {
        beginPrices_ = ReadReportPrices(app_, rep_.BeginPriceFile);
        endPrices_ = ReadReportPrices(app_, rep_.EndPriceFile);
        beginYmd_ = DateNumber(rep_.BeginPriceYmd);
    }
    const ParcelInstalments instalments(recs_);

    for (size_t i = 0; i < recs_.size(); ++i) {
        const EqyRecord& r = recs_[i];
        // A sale takes its proceeds off the open group's net cost and never ends a group.
        if (typeOf(r) == 'S') {
            netCost_ -= r.TotalCost;
            continue;
        }
        const QByteArrayView code = r.Code.bytes();
        if (code != groupCode_) {
            if (parcelSeen_)
                closeCodeGroup(&r);
            netCost_ = r.TotalCost;
        } else {
            netCost_ += r.TotalCost;
        }
        if (r.Holding.isZero()) {
            groupCode_ = code.toByteArray();
            continue;
        }

        // The parcel's costs and its cost for the units still held.
        Money costs, total, unitCost;
        const Money h = r.Holding;
        // The cost held as every report shows it: what a sale of the units left would take.
        if (typeOf(r) == '1') {
            // Charges and GST: the parcel's with the holding's shares of its later instalments'.
            const Money cost = ParcelCostHeld(r, &instalments, qint64(i) + 1);
            Money later, charges = r.Charges, gst = r.GSTPaid;
            instalments.add(qint64(i) + 1, later, charges, gst);
            unitCost = cost.dividedBy(h, Rounding::HalfEven).value_or(Money{});
            costs = charges + gst;
            total = cost;
        } else if (h == r.Units) {
            costs = r.Charges + r.GSTPaid;
            total = r.TotalCost;
        } else {
            total = ParcelCostHeld(r);
            costs = total - h.times(SingleValue(r.UnitPrice), Rounding::HalfEven).value_or(Money{});
        }
        group_.units += h;
        group_.charges += costs;
        totCosts_ += costs;
        group_.cost += total;
        totCost_ += total;

        if (codeTexts_.stored != code)
            openCodeTexts(r);
        const CodeTexts& texts = codeTexts_;
        const QString& date = dateText(r.TranDate);
        if (holdings_) {
            const int row = appendRow(ReportElement::BodyText);
            s_.setText(row, 1, texts.code);
            s_.setText(row, 2, texts.name);
            s_.setText(row, 3, date);
            s_.setText(row, 4, typeText(r.TranType));
            s_.setMoney(row, 5, h, unitsText(h));
            if (typeOf(r) == '1') {
                s_.putMoney(row, 6, unitCost, priceFmt_);
            } else {
                const auto& [price, text] = singleText(unitPrices_, r.UnitPrice, priceFmt_);
                s_.setNumber(row, 6, price, text, priceFmt_);
            }
            PutAmount(s_, row, 7, costs, SignedAmountFormat);
            PutAmount(s_, row, 8, total, SignedAmountFormat);
        } else {
            const Money beginPrice = texts.beginPrice;
            const Money endPrice = texts.endPrice;
            // TestAcquiredSince: bought after the beginning date, so valued at its cost there,
            // the cost held as every report shows it.
            const bool since = DateNumber(r.TranDate.bytes()) > beginYmd_;
            const Money begin = since ? ToCents(ParcelCostHeld(r))
                                      : ToCents(h.times(beginPrice, Rounding::HalfEven).value_or(Money{}));
            const Money end = ToCents(h.times(endPrice, Rounding::HalfEven).value_or(Money{}));
            const Money amount = end - begin;
            const bool beginMissing = !since && !texts.beginPriced;
            const bool endMissing = !texts.endPriced;
            group_.begin += begin;
            group_.end += end;
            group_.reval += amount;
            group_.beginMissing = group_.beginMissing || beginMissing;
            group_.endMissing = group_.endMissing || endMissing;

            const int row = appendRow(ReportElement::BodyText);
            s_.setText(row, 1, texts.code);
            s_.setText(row, 2, date);
            s_.setText(row, 3, typeText(r.TranType));
            s_.setMoney(row, 4, h, unitsText(h));
            const auto& [price, priceText] = singleText(unitPrices_, r.UnitPrice, priceFmt_);
            s_.setNumber(row, 5, price, priceText, priceFmt_);
            PutAmount(s_, row, 6, costs, SignedAmountFormat);
            PutAmount(s_, row, 7, total, SignedAmountFormat);
            const auto& [index, indexText] = singleText(indexNumbers_, r.CPI, IndexFormat);
            s_.setNumber(row, 8, index, indexText, IndexFormat);
            if (since) {
                const Money avePrice = Money::fromDoubleOrZero(SingleValue(r.AvePrice));
                s_.setText(row, 9, QStringLiteral("** ") + FormatMoney(avePrice, PriceFormat3));
            } else {
                s_.setMoney(row, 9, beginPrice, texts.beginText, PriceFormat3);
            }
            PutAmount(s_, row, 10, begin, SignedAmountFormat);
            s_.setMoney(row, 11, endPrice, texts.endText, PriceFormat3);
            PutAmount(s_, row, 12, end, SignedAmountFormat);
            PutAmount(s_, row, 13, amount, SignedAmountFormat);
            if (beginMissing || endMissing) {
                if (beginMissing)
                    PutNoPriceCells(s_, row, {9, 10});
                if (endMissing)
                    PutNoPriceCells(s_, row, {11, 12});
                PutNoPrice(s_, row, 13);
            } else if (amount.raw() < 0) {
                red(row, 13, s_.maxCol(), ReportElement::BodyText);
            }
        }
        if (!parcelSeen_)
            groupCode_ = code.toByteArray();
        parcelSeen_ = true;
    }
    closeCodeGroup(recs_.empty() ? nullptr : &recs_.back());
    return true;
}

// The security's total row and the empty row after it (when units are held), its graph item,
// and the accumulators cleared for the group that `next` opens.
void HoldingsBuilder::closeCodeGroup(const EqyRecord* next)
{
    const Group& g = group_;
    const QString stored = cp1252::decode(groupCode_);
    if (!g.units.isZero()) {
        const double average = g.cost.toDouble() / g.units.toDouble();
        const int row = appendRow(ReportElement::SubTotals);
        s_.setTotalsRow(row, {dataFile(app_.settings.DataPath, app_.pf.EqyFile.trimmed())});
        if (reval_) {
            s_.setText(row, 2, QStringLiteral("Total ") + stored);
            s_.setMoney(row, 4, g.units, FormatUnits(g.units));
            s_.putNumber(row, 5, average, priceFmt_);
            PutAmount(s_, row, 6, g.charges, SignedAmountFormat);
            PutAmount(s_, row, 7, g.cost, SignedAmountFormat);
            PutAmount(s_, row, 10, g.begin, SignedAmountFormat);
            PutAmount(s_, row, 12, g.end, SignedAmountFormat);
            PutAmount(s_, row, 13, g.reval, SignedAmountFormat);
            if (g.beginMissing)
                PutNoPrice(s_, row, 10);
            if (g.endMissing)
                PutNoPrice(s_, row, 12);
            if (g.beginMissing || g.endMissing)
                PutNoPrice(s_, row, 13);
            else if (g.reval.raw() < 0)
                red(row, 13, s_.maxCol(), ReportElement::SubTotals);
        } else {
            const QString trimmed = stored.trimmed();
            s_.setText(row, 1, QStringLiteral("Total"));
            s_.setText(row, 2, names_.name(cp1252::trimmedBytes(groupCode_)));
            s_.setText(row, 3, trimmed);
            if (app_.settings.FiveDecimals) {
                const double net = netCost_.toDouble() / g.units.toDouble();
                s_.putNumber(row, 4, net, priceFmt_);
            }
            s_.setMoney(row, 5, g.units, FormatUnits(g.units));
            s_.putNumber(row, 6, average, priceFmt_);
            PutAmount(s_, row, 7, g.charges, SignedAmountFormat);
            PutAmount(s_, row, 8, g.cost, SignedAmountFormat);
        }
        s_.setMaxRow(s_.maxRow() + 1);
    }
    // A code still held draws its bar (one sold out would leave an empty slot). Valued in
    // full it counts in the totals; one that lacks a price is only counted as left out.
    if (!g.units.isZero()) {
        if (!reval_) {
            addGraphItem(stored, g.cost);
        } else if (g.beginMissing || g.endMissing) {
            ++unpriced_;
        } else {
            totBegin_ += g.begin;
            totEnd_ += g.end;
            totReval_ += g.reval;
            addGraphItem(stored, g.end - g.begin);
        }
    }
    if (next)
        groupCode_ = next->Code.bytes().toByteArray();
    group_ = Group{};
}

// The open option contracts at the cost of the contracts still open, by runs of one code.
bool HoldingsBuilder::ListOptions()
{
    OptTotalCost = Money{};
    std::vector<OptRecord> recs;
    const QString path = dataFile(app_.settings.DataPath, app_.pf.OptFile.trimmed());
    if (FileError e = readLive(path, recs))
        return fail(e);
    const bool leftOut = recs.empty() && IsLeftOut(path);
    if (recs.empty() && !leftOut)
        return true;
    (leftOut ? partsNotRead_ : partsRead_) = true;

    const int title = appendRow(ReportElement::SubHeadings);
    doubleHeight(title);
    s_.setText(title, 1, QStringLiteral("Options"));
    if (leftOut) {
        sectionNotRead(QStringLiteral("OPTIONS:"), path, {7, 8});
        return true;
    }

    QByteArray groupCode, rowCode;
    QString code, name;  // of rowCode
    bool started = false;
    Money open, charges, cost, chargesTotal, costTotal;
    auto subtotal = [&](const OptRecord* last) {
        started = true;
        const int row = appendRow(ReportElement::SubTotals);
        s_.setTotalsRow(row, {path});
        const QByteArrayView trimmed = cp1252::trimmedBytes(groupCode);
        s_.setText(row, 1, QStringLiteral("Total"));
        s_.setText(row, 2, names_.name(trimmed));
        s_.setText(row, 3, cp1252::decode(trimmed));
        s_.setText(row, 4, QString());
        s_.setMoney(row, 5, open, FormatUnitsTotal(open));
        s_.setText(row, 6, QString());
        PutAmount(s_, row, 7, charges, SignedAmountFormat);
        PutAmount(s_, row, 8, cost, SignedAmountFormat);
        s_.setMaxRow(s_.maxRow() + 1);
        if (!groupCode.isEmpty())  // no open contract at all: no bar (an empty slot)
            addGraphItem(cp1252::decode(groupCode), cost);
        if (last)
            groupCode = last->Code.bytes().toByteArray();
        open = charges = cost = Money{};
    };

    for (const OptRecord& r : recs) {
        const QByteArrayView kind = r.OptKind.bytes();
        const bool opening = kind == "CB" || kind == "PB" || kind == "WC" || kind == "WP";
        if (!opening || r.OpenContracts.isZero())
            continue;
        if (started && r.Code.bytes() != groupCode)
            subtotal(&r);
        open += r.OpenContracts;
        // Charges count with their GST as paid, whatever part of the record is open, so a
        // year-end restatement (which splits the two) leaves the cell as it was.
        Money rowCharges = r.Charges + r.GSTPaid, rowCost = r.TotalCost;
        if (r.OpenContracts != r.Contracts) {
            // Part closed: the open contracts' share of the cost and of the costs beyond the
            // price; a contract bought cost its price with them, one written brought its price
            // less them.
            rowCost = OpenContractsCost(r).value_or(
                r.OpenContracts.times(SingleValue(r.AveContract), Rounding::HalfEven).value_or(Money{}));
            const Money atPrice = r.OpenContracts.times(r.ContractPrice, Rounding::HalfEven).value_or(Money{});
            rowCharges = (kind == "WC" || kind == "WP") ? atPrice - rowCost : rowCost - atPrice;
        }
        charges += rowCharges;
        chargesTotal += rowCharges;
        cost += rowCost;
        costTotal += rowCost;

        if (rowCode != r.Code.bytes()) {
            rowCode = r.Code.bytes().toByteArray();
            code = r.Code.trimmed();
            name = names_.name(r.Code.trimmedBytes());
        }
        const int row = appendRow(ReportElement::BodyText);
        s_.setText(row, 1, code);
        s_.setText(row, 2, name);
        s_.setText(row, 3, dateText(r.TranDate));
        s_.setText(row, 4, r.OptKind.trimmed());
        s_.setMoney(row, 5, r.OpenContracts, unitsText(r.OpenContracts));
        PutAmount(s_, row, 6, r.ContractPrice, SignedAmountFormat);
        PutAmount(s_, row, 7, rowCharges, SignedAmountFormat);
        PutAmount(s_, row, 8, rowCost, SignedAmountFormat);
        if (!started)
            groupCode = r.Code.bytes().toByteArray();
        started = true;
    }
    subtotal(nullptr);

    const int total = s_.maxRow();
    ApplyReportFonts(s_, look_, total, ReportElement::OverallTotals);
    s_.setActiveCell(total, 1);
    s_.setText(total, 1, QStringLiteral("Total"));
    s_.setText(total, 2, QStringLiteral("OPTIONS:"));
    s_.setTotalsRow(total, {path});
    PutAmount(s_, total, 7, chargesTotal, SignedAmountFormat);
    PutAmount(s_, total, 8, costTotal, SignedAmountFormat);
    s_.setMaxRow(total + 2);
    OptTotalCost = costTotal;
    return true;
}

// The money in each deposit by runs of one code, with the section total.
bool HoldingsBuilder::ListDeposits()
{
    DepTotal = Money{};
    std::vector<DepRecord> recs;
    const QString path = dataFile(app_.settings.DataPath, app_.pf.DepFile.trimmed());
    if (FileError e = readLive(path, recs))
        return fail(e);
    const bool leftOut = recs.empty() && IsLeftOut(path);
    if (recs.empty() && !leftOut)
        return true;
    (leftOut ? partsNotRead_ : partsRead_) = true;
    if (leftOut) {
        const int title = appendRow(ReportElement::SubHeadings);
        doubleHeight(title);
        s_.setText(title, 1, QStringLiteral("Deposits"));
        s_.setMaxRow(s_.maxRow() + 1);
        sectionNotRead(QStringLiteral("Term Deposits"), path, {8});
        return true;
    }
    QHash<QString, QString> miscNames;
    if (FileError e = ReadMiscNames(app_.settings.DataPath, miscNames))
        return fail(e);

    const int title = appendRow(ReportElement::SubHeadings);
    doubleHeight(title);
    s_.setText(title, 1, QStringLiteral("Deposits"));

    bool newCode = true;
    QByteArray previous;
    QString code, name, date;
    Money net;
    auto depositRow = [&] {
        DepTotal += net;
        if (!net.isZero()) {
            const int row = appendRow(ReportElement::BodyText);
            s_.setText(row, 1, code);
            s_.setText(row, 2, name);
            s_.setText(row, 3, date);
            PutAmount(s_, row, 8, net, AmountFormat);
            if (net.raw() < 0)
                red(row, 8, 8, ReportElement::BodyText);
            addGraphItem(code, net);
        }
        net = Money{};
    };
    for (const DepRecord& r : recs) {
        if (!InReportPeriod(app_.report, r.TranDate.bytes()))
            continue;
        if (!newCode && r.Code.bytes() != previous) {
            newCode = true;
            depositRow();
        }
        // A run is one stored code, so its code and name are those of its first record.
        if (newCode) {
            code = r.Code.trimmed();
            name = miscNames.value(code);
        }
        date = dateText(r.TranDate);
        net += DepositHeldChange(r);  // the money in the deposit, as the valuation counts it
        previous = r.Code.bytes().toByteArray();
        newCode = false;
    }
    depositRow();

    const int total = s_.maxRow() + 2;
    s_.setMaxRow(total - 1);
    appendRow(ReportElement::OverallTotals);
    s_.setText(total, 1, QStringLiteral("Total"));
    s_.setText(total, 2, QStringLiteral("Term Deposits"));
    s_.setTotalsRow(total, {path});
    PutAmount(s_, total, 8, DepTotal, SignedAmountFormat);
    if (DepTotal.raw() < 0)
        red(total, 8, 8, ReportElement::SubTotals);
    return true;
}

} // namespace

void ShowCurrHold(PeriodReportBuild& b)
{
    HoldingsBuilder(b).run();
}

} // namespace vemo
