#include "reports/Performance.h"
#include "core/LinksAwayQuestion.h"
#include "reports/PeriodReport.h"
#include "reports/PositionCells.h"
#include "reports/PositionReportKeys.h"
#include "adjust/IndexNumbers.h"
#include "adjust/Recalc.h"
#include "marketvalues/PriceLists.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "print/ReportStyles.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/LeftOutRows.h"
#include "core/Numbers.h"
#include <QSet>
#include <algorithm>

namespace vemo {

namespace {

const QString PriceFormat = QStringLiteral("#######.000 ;(#######.000)");
const QString PerformancePercentFormat = QStringLiteral("####.0\\%");
const QString WithinPeriod = QStringLiteral("Gain/Loss from buy & sells within period");

enum Col { Code = 1, Name, UnitsB, PriceB, ValueB, Change, CostLessProceeds, UnitsE, PriceE, ValueE, Gain, Percent };

bool isSale(const EqyRecord& r) { return r.TranType == "S"; }
bool isBuy(const EqyRecord& r) { return r.TranType == "B"; }

// A parcel (its date and number) as its sales name it.
QByteArray parcelKey(QByteArrayView date, std::int16_t seq)
{
    QByteArray k = date.toByteArray();
    k.append(reinterpret_cast<const char*>(&seq), sizeof seq);
    return k;
}

// Holding x price to the cent, rounded once from the exact product (halves away from zero,
// as the value column shows it).
std::optional<Money> valueInCents(Money holding, Money price)
{
    // raw x raw is in units of 10^-8; dividing by 10^6 leaves cents.
    const auto cents = holding.mulDiv(price, Money::fromRaw(1000000), Rounding::HalfAwayFromZero);
    std::int64_t raw = 0;
    if (!cents || __builtin_mul_overflow(cents->raw(), std::int64_t(100), &raw))
        return std::nullopt;
    return Money::fromRaw(raw);
}

// A cell's figure as the holdings passes wrote it; an empty cell is 0.
Money cellMoney(const Sheet& s, int row, int col)
{
    return s.money(row, col).value_or(Money{});
}

class PerformBuilder {
public:
    explicit PerformBuilder(PeriodReportBuild& b) : b_(b), app_(b.app), s_(b.SS1) {}

    void run()
    {
        setUp();
        if (FileError e = build(); e && app_.prompter)
            ShowFileError(*app_.prompter, e);
    }

private:
    struct Group {
        QString code;
        Money units, value, price;
        bool noPrice = false;  // the list holds no price for the code
        bool open = false;
    };

    void setUp();
    FileError build();
    // The records of the portfolio as at `ymd`; false when the recalculation failed (it has
    // told why).
    FileError holdingsAt(int pass, const QString& ymd, const std::vector<EqyRecord>*& records, bool& ok);
    FileError holdingsPass(const std::vector<EqyRecord>& records, const QString& priceFile, bool end);
    void closeGroup(Group& g, bool end);
    void withinPeriod(const std::vector<EqyRecord>& records);
    FileError performance(const std::vector<EqyRecord>& records);
    void totals();

    int appendRow(int element)
    {
        const int row = s_.maxRow() + 1;
        s_.setMaxRow(row);
        ApplyReportFonts(s_, app_.repStyle, row, element);
        s_.setActiveCell(row, 1);
        return row;
    }
    void red(int row, int col1, int col2, int element)
    {
        s_.setSelection(row, col1, row, col2);
        AdjFnt(b_, element, DarkRedBgr);
    }
    void putUnits(int row, int col, Money units) { s_.setMoney(row, col, units, FormatUnits(units)); }
    void putPrice(int row, int col, Money price)
    {
        const Money shown = price.roundedTo(3, Rounding::HalfAwayFromZero).value_or(price);
        s_.putMoney(row, col, shown, PriceFormat);
    }
    void putAmount(int row, int col, Money m, const QString& format = AmountFormat)
    {
        PutAmount(s_, row, col, ToCents(m), format);
    }
    FileError overflow() const { return ReportOverflow(path_); }

    PeriodReportBuild& b_;
    App& app_;
    Sheet& s_;
    CodeNameMap names_;
    QString path_;  // the equity file read last
    QString eqyPath_;  // the portfolio's own equity file
    bool eqyNotRead_ = false;  // it is behind a link into a folder away
    QString beginYmd_, endYmd_;
    long long begin_ = 0, end_ = 0;
    QHash<QString, int> rowOf_;  // trimmed code -> its holding row
    int holdingRows_ = 1;        // the last holding row
    std::vector<EqyRecord> current_, asAt_[2];
    long long latestTrade_ = 0;
    std::vector<std::pair<QString, int>> sectionRows_;  // code and row of the within-period rows
    QSet<QString> scanned_;  // codes whose holding row took its change from the period scan
    QSet<int> unpricedRows_;  // holding rows whose units at a date the list there holds no price for
};

void PerformBuilder::setUp()
{
    PrintState& ps = app_.print;
    if (ps.RepOrient != 1 && ps.RepOrient != 2)
        ps.RepOrient = 2;
    s_.setShowGridLines(app_.repStyle.RepGridLines);
    s_.setMaxRow(1);
    s_.setMaxCol(Percent);
    const PeriodReport& rep = b_.report;
    const auto two = [](const QString& a, const QString& b) { return a + QLatin1Char('\n') + b; };
    const QString headings[] = {
        two(QStringLiteral("Code"), QString()),         two(QStringLiteral("Name"), QString()),
        two(QStringLiteral("Units"), rep.BeginPriceDate), two(QStringLiteral("Price"), rep.BeginPriceDate),
        two(QStringLiteral("Value"), rep.BeginPriceDate), two(QStringLiteral("Change"), QStringLiteral("+  -   ")),
        two(QStringLiteral("Cost  "), QStringLiteral("-Proceeds")), two(QStringLiteral("Units "), rep.EndPriceDate),
        two(QStringLiteral("Price"), rep.EndPriceDate),  two(QStringLiteral("Value"), rep.EndPriceDate),
        two(QStringLiteral("Gain"), QStringLiteral("-Loss")), two(QStringLiteral("%"), QStringLiteral("+ -")),
    };
    for (int c = Code; c <= Percent; ++c)
        s_.setColText(c, headings[c - 1]);
    b_.report.build.HeadingFont = app_.repStyle.RepFonts[ReportElement::ColumnHeadings];
    ApplyReportFonts(s_, app_.repStyle, 1, ReportElement::SubHeadings);
    s_.setText(1, Code, QStringLiteral("Holdings"));
    s_.setActiveCell(1, 1);
}

FileError PerformBuilder::build()
{
    const PeriodReport& rep = b_.report;
    if (const auto d = PriceListDate(rep.BeginPriceFile))
        beginYmd_ = YmdFromDate(*d);
    if (const auto d = PriceListDate(rep.EndPriceFile))
        endYmd_ = YmdFromDate(*d);
    begin_ = DateNumber(beginYmd_);
    end_ = DateNumber(endYmd_);

    if (FileError e = names_.read(app_.settings.DataPath))
        return e;
    path_ = dataFile(app_.settings.DataPath, app_.pf.EqyFile.trimmed());
    eqyPath_ = path_;
    if (FileError e = RecordFile<EqyRecord>(path_).readAll(current_))
        return e;
    eqyNotRead_ = current_.empty() && IsLeftOut(path_);
    for (const EqyRecord& r : current_)
        if (!isMarkedDeleted(r.RecStatus))
            latestTrade_ = std::max(latestTrade_, DateNumber(r.TranDate.bytes()));

    const std::vector<EqyRecord>* records = nullptr;
    bool ok = true;
    if (FileError e = holdingsAt(0, beginYmd_, records, ok); e || !ok)
        return e;
    if (FileError e = holdingsPass(*records, rep.BeginPriceFile, false))
        return e;
    if (FileError e = holdingsAt(1, endYmd_, records, ok); e || !ok)
        return e;
    if (FileError e = holdingsPass(*records, rep.EndPriceFile, true))
        return e;
    withinPeriod(*records);
    if (FileError e = performance(*records))
        return e;
    totals();
    return {};
}

FileError PerformBuilder::holdingsAt(int pass, const QString& ymd, const std::vector<EqyRecord>*& records,
                                     bool& ok)
{
    ReportContext& rc = app_.report;
    path_ = dataFile(app_.settings.DataPath, app_.pf.EqyFile.trimmed());
    // A date that cannot be read, or one that no trade in the file follows: the current file
    // is the portfolio at that date.
    if (ymd.isEmpty() || latestTrade_ <= DateNumber(ymd)) {
        rc.UseCurrent = true;
        records = &current_;
    } else {
        rc.UseCurrent = false;
        if (!RecalcPortfolio(app_, ymd)) {
            ok = false;
            return {};
        }
        path_ = ReportSourceFile(app_, AsAtStep::Equities);
        std::vector<EqyRecord>& copy = asAt_[pass];
        if (FileError e = RecordFile<EqyRecord>(path_).readAll(copy))
            return e;
        records = &copy;
    }
    if (records->empty() && !b_.report.NoDataMsgShown) {
        if (NoDataIsTrue(app_.prompter, path_, QStringLiteral("Portfolio Update")))
            app_.prompter->message(QStringLiteral("No trading data in file ") + path_, QStringLiteral("Portfolio Update"));
        b_.report.NoDataMsgShown = true;
    }
    return {};
}

FileError PerformBuilder::holdingsPass(const std::vector<EqyRecord>& records, const QString& priceFile, bool end)
{
    const CodeValues prices = ReadReportPrices(app_, priceFile);
    Group g;
    for (const EqyRecord& r : records) {
        if (isMarkedDeleted(r.RecStatus) || isSale(r))
            continue;
        const QString code = r.Code.trimmed();
        if (g.open && code != g.code)
            closeGroup(g, end);
        if (!g.open) {
            g.code = code;
            g.price = prices.value(code.toUpper());
            g.noPrice = !prices.price(code);
            g.open = true;
        }
        if (r.Holding.isZero())
            continue;
        const auto value = valueInCents(r.Holding, g.price);
        const auto units = g.units.plus(r.Holding);
        const auto sum = value ? g.value.plus(*value) : std::nullopt;
        if (!units || !sum)
            return overflow();
        g.units = *units;
        g.value = *sum;
    }
    if (g.open)
        closeGroup(g, end);
    if (!end)
        holdingRows_ = s_.maxRow();
    return {};
}

void PerformBuilder::closeGroup(Group& g, bool end)
{
    const Group done = g;
    g = Group{};
    if (done.units.isZero())
        return;
    int row = 0;
    int first = UnitsB;
    if (end) {
        first = UnitsE;
        row = rowOf_.value(done.code);
    }
    if (row == 0) {
        row = appendRow(ReportElement::BodyText);
        s_.setText(row, Code, done.code);
        s_.setText(row, Name, names_.name(done.code.toLatin1()));
        rowOf_.insert(done.code, row);
        holdingRows_ = row;
    }
    putUnits(row, first, done.units);
    if (done.noPrice) {
        PutNoPriceCells(s_, row, {first + 1, first + 2});
        unpricedRows_.insert(row);
        return;
    }
    putPrice(row, first + 1, done.price);
    putAmount(row, first + 2, done.value, SignedAmountFormat);
}

void PerformBuilder::withinPeriod(const std::vector<EqyRecord>& records)
{
    bool headed = false;
    QByteArray groupCode;
    Money costLessProceeds;
    bool open = false;
    auto writeGroup = [&] {
        if (!headed) {
            const int heading = appendRow(ReportElement::SubHeadings);
            s_.setText(heading, Name, WithinPeriod);
            headed = true;
        }
        const int row = appendRow(ReportElement::BodyText);
        const QString code = QString::fromLatin1(groupCode).trimmed();
        s_.setText(row, Code, code);
        s_.setText(row, Change, QString());
        putAmount(row, CostLessProceeds, costLessProceeds);
        putAmount(row, Gain, -costLessProceeds);
        if (costLessProceeds.raw() < 0)
            red(row, CostLessProceeds, CostLessProceeds, ReportElement::BodyText);
        if (costLessProceeds.raw() > 0)
            red(row, Gain, Gain, ReportElement::BodyText);
        sectionRows_.emplace_back(code, row);
        costLessProceeds = Money{};
    };
    for (const EqyRecord& r : records) {
        if (isMarkedDeleted(r.RecStatus) || !isSale(r))
            continue;
        const long long sold = DateNumber(r.TranDate.bytes()), bought = DateNumber(r.BuyDate.bytes());
        if (sold < begin_ || sold > end_ || bought < begin_ || bought > end_)
            continue;
        const QByteArray code = r.Code.bytes().toByteArray();
        if (open && code != groupCode)
            writeGroup();
        groupCode = code;
        open = true;
        costLessProceeds += r.BuyCost - r.TotalCost;
    }
    if (open)
        writeGroup();
}

FileError PerformBuilder::performance(const std::vector<EqyRecord>& records)
{
    const QHash<QString, PeriodChange> changes = PeriodChanges(records, begin_, end_);
    PeriodBuildState& graph = b_.report.build;
    for (int row = 2; row <= holdingRows_; ++row) {
        const QString code = s_.textRC(row, Code).trimmed();
        const Money Ub = cellMoney(s_, row, UnitsB), Vb = cellMoney(s_, row, ValueB);
        const Money Ue = cellMoney(s_, row, UnitsE), Ve = cellMoney(s_, row, ValueE);
        Money dU, C;
        if (Ub != Ue) {
            if (!code.isEmpty()) {
                const PeriodChange ch = changes.value(code);
                dU = ch.units;
                C = ch.cost;
            }
            putUnits(row, Change, dU);
            putAmount(row, CostLessProceeds, C);
            if (dU.raw() < 0)
                red(row, Change, Change, ReportElement::BodyText);
            if (C.raw() < 0)
                red(row, CostLessProceeds, CostLessProceeds, ReportElement::BodyText);
        }
        if (Ub != Ue && !code.isEmpty())
            scanned_.insert(code);
        if (unpricedRows_.contains(row)) {
            // Units valued at a price the list lacks: no gain, no bar, out of the totals.
            PutNoPriceCells(s_, row, {Gain, Percent});
            continue;
        }
        const Money Pb = cellMoney(s_, row, PriceB), Pe = cellMoney(s_, row, PriceE);
        std::optional<Money> G;
        if (Ub == Ue) {
            G = Ve - Vb;
        } else if (Ue.raw() > 0) {
            const auto endValue = Ue.times(Pe, Rounding::HalfEven);
            const auto atBegin = Ue.times(Pb, Rounding::HalfEven);
            const auto bought = dU.times(Pb, Rounding::HalfEven);
            if (endValue && atBegin && bought)
                G = *endValue - *atBegin + *bought - C;
        } else if (const auto atBegin = Ub.times(Pb, Rounding::HalfEven)) {
            G = -C - *atBegin;
        }
        if (!G)
            return overflow();
        const Money base = Ue.raw() > 0 ? Vb + C : Vb;
        Money P;
        if (!base.isZero())
            P = Money::fromDoubleOrZero(G->toDouble() / base.toDouble() * 100);
        putAmount(row, Gain, *G);
        s_.setMoney(row, Percent, P, P.isZero() ? QString() : FormatMoney(P, PerformancePercentFormat), PerformancePercentFormat);
        if (G->raw() < 0)
            red(row, Gain, Percent, ReportElement::BodyText);
        graph.Items.append({code.leftJustified(8, QLatin1Char(' '), true), float(G->toDouble())});
        ++graph.GraphCount;
    }
    if (graph.GraphCount > 2)
        SortGraphItems(b_);
    return {};
}

void PerformBuilder::totals()
{
    Money t5, t7, t10, t11;
    for (int row = 2; row <= holdingRows_; ++row) {
        if (unpricedRows_.contains(row))
            continue;
        t5 += cellMoney(s_, row, ValueB);
        t7 += cellMoney(s_, row, CostLessProceeds);
        t10 += cellMoney(s_, row, ValueE);
        t11 += cellMoney(s_, row, Gain);
    }
    // A parcel bought and sold within the period already counts in its code's holding row
    // when that row's change came from the period scan.
    for (const auto& [code, row] : sectionRows_) {
        if (scanned_.contains(code))
            continue;
        t7 += cellMoney(s_, row, CostLessProceeds);
        t11 += cellMoney(s_, row, Gain);
    }
    const int row = s_.maxRow() + 2;
    s_.setMaxRow(row);
    ApplyReportFonts(s_, app_.repStyle, row, ReportElement::OverallTotals);
    s_.setActiveCell(row, 1);
    s_.setText(row, Name, QStringLiteral("Totals"));
    s_.setTotalsRow(row, {eqyPath_});
    if (eqyNotRead_) {
        // Behind a link into a folder away the holdings are not known, never none.
        for (const int col : {int(ValueB), int(CostLessProceeds), int(ValueE), int(Gain), int(Percent)})
            s_.setText(row, col, NotReadText);
        s_.setMaxRow(row + 1);
        return;
    }
    PutUnpricedCount(s_, row, UnitsB, int(unpricedRows_.size()));
    for (const auto& [col, total] : {std::pair{int(ValueB), t5}, {int(CostLessProceeds), t7}, {int(ValueE), t10},
                                     {int(Gain), t11}}) {
        putAmount(row, col, total);
        if (total.raw() < 0)
            red(row, col, col, ReportElement::OverallTotals);
    }
    const Money base = t5 + t7;
    Money P;
    if (!base.isZero())
        P = Money::fromDoubleOrZero(t11.toDouble() / base.toDouble() * 100);
    s_.setMoney(row, Percent, P, P.isZero() ? QString() : FormatMoney(P, PerformancePercentFormat), PerformancePercentFormat);
    if (t11.raw() < 0)
        red(row, Percent, Percent, ReportElement::OverallTotals);
    s_.setMaxRow(row + 1);
}

} // namespace

QHash<QString, PeriodChange> PeriodChanges(const std::vector<EqyRecord>& records, long long begin, long long end)
{
    QHash<QString, PeriodChange> out;
    // A sale follows its parcel among the records of its code: walking each run of one code
    // backwards, the sales met so far are those after the parcel.
    size_t stop = records.size();
    while (stop > 0) {
        const QByteArrayView code = records[stop - 1].Code.trimmedBytes();
        size_t start = stop - 1;
        while (start > 0 && records[start - 1].Code.trimmedBytes() == code)
            --start;
        QHash<QByteArray, PeriodChange> sold;  // parcel -> its sales after the beginning date
        PeriodChange& change = out[records[start].Code.trimmed()];
        for (size_t i = stop; i-- > start;) {
            const EqyRecord& r = records[i];
            if (isMarkedDeleted(r.RecStatus))
                continue;
            const long long d = DateNumber(r.TranDate.bytes());
            if (isSale(r)) {
                if (d > begin) {
                    PeriodChange& s = sold[parcelKey(r.BuyDate.bytes(), r.SeqNo)];
                    s.units += r.Units;
                    s.cost += r.TotalCost;
                }
                continue;
            }
            if (!isBuy(r))
                continue;
            // Bought on the beginning date: the beginning holdings hold it already.
            if (begin < d && d <= end) {
                change.units += r.Units;
                change.cost += r.TotalCost;
            }
            if (r.Holding != r.Units) {
                const PeriodChange s = sold.value(parcelKey(r.TranDate.bytes(), r.SeqNo));
                change.units -= s.units;
                change.cost -= s.cost;
            }
        }
        stop = start;
    }
    return out;
}

void ShowPerform(PeriodReportBuild& b)
{
    PerformBuilder(b).run();
}

} // namespace vemo
