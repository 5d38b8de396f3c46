#include "reports/TransReport.h"
#include "reports/PositionCells.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "print/ReportStyles.h"
#include "core/Numbers.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/Format.h"
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace vemo {

namespace {

const QString ChargesFormat = QStringLiteral("#######.00#");
// A GST amount above this is taken as no amount (a stray value of an old entry).
const Money GstLimit = Money::fromInt(3000000);
constexpr int TransColumns = 12;
constexpr int BuyDateColumn = 11, BuyCostColumn = 12;


bool isTypeCode(const QString& t)
{
    return t == QLatin1String("B") || t == QLatin1String("S")
        || (t.size() == 1 && t[0] >= QLatin1Char('1') && t[0] <= QLatin1Char('9'));
}

// A quantity as a plain number ("600", "2.5", "-3"); empty for none.
QString plainUnits(Money units) { return units.isZero() ? QString() : GeneralNumber(units); }

class TransBuilder {
public:
    explicit TransBuilder(PositionReport& rep) : rep_(rep), app_(rep.app), s_(rep.SS1) {}
    void run();

private:
    void holdingRow(QByteArrayView nextCode);
    void transactionRow(int row, const EqyRecord& r);
    void putDate(int row, int col, const FixedText<8>& ymd);
    void putRepeatedAmount(int row, int col, Money m, const QString& format, std::optional<Money>& last,
                           QString& text);

    PositionReport& rep_;
    App& app_;
    Sheet& s_;
    CodeNameMap names_;
    // Texts that repeat from row to row are made once and shared by their cells: the code and
    // its name while the rows are of one code, each type letter, each date, and the price,
    // charges and GST while they stay as in the row before.
    QByteArray rowCode_;
    QString codeText_, nameText_;
    std::array<QString, 256> typeTexts_;
    QHash<quint64, std::pair<QString, QString>> dateTexts_;  // the 8 date bytes -> d/m/yy, yyyymmdd
    std::optional<quint32> lastPrice_;  // the bits of the price, so -0 and NaN are told apart too
    double priceValue_ = 0;
    QString priceText_;
    std::optional<Money> lastCharges_, lastGst_;
    QString chargesText_, gstText_;
    Money running_;
    QByteArray previous_;
    bool listedThis_ = false;
    bool listedAny_ = false;
};

void TransBuilder::run()
{
    const ReportContext& rc = app_.report;
    rep_.caption = QStringLiteral("Transaction Report ")
        + (rc.AllTrans ? QStringLiteral(" - All Transactions")
                       : YmdToShortDisplay(rc.RangeFrom.trimmed()) + QStringLiteral(" to ")
                             + YmdToShortDisplay(rc.RangeTo.trimmed()));

    const QString path = dataFile(app_.settings.DataPath, app_.pf.EqyFile.trimmed());
    const RecordFile<EqyRecord> file(path);
    qint64 count = 0;
    if (FileError e = file.count(count))
        return BuildFailed(rep_, e);
    const int first = s_.maxRow();
    ApplyReportFonts(s_, rep_.look(), first, ReportElement::SubHeadings);
    if (count == 0) {
        s_.setText(first, 2, QStringLiteral(" No Trading data in file ") + QFileInfo(path).fileName());
        return;
    }
    if (FileError e = names_.read(app_.settings.DataPath))
        return BuildFailed(rep_, e);

    const FileError e = file.forEach([&](const EqyRecord& r, qint64 i) {
        if (isMarkedDeleted(r.RecStatus) || !InReportPeriod(rc, r.TranDate.bytes()))
            return;
        const QByteArrayView code = r.Code.trimmedBytes();
        if (code != previous_ && listedAny_)
            holdingRow(code);
        const char t = typeOf(r);
        if (t == 'M')
            return;
        // The file's first record takes the starting row, every later one a row of its own.
        if (i > 1)
            s_.setMaxRow(s_.maxRow() + 1);
        transactionRow(s_.maxRow(), r);
        if (previous_ != code)
            previous_ = code.toByteArray();
        listedThis_ = listedAny_ = true;
        if (t == 'B' || t == '1')
            running_ += r.Units;
        else if (t == 'S')
            running_ -= r.Units;
    });
    if (e)
        return BuildFailed(rep_, e);
    holdingRow({});
}

void TransBuilder::transactionRow(int row, const EqyRecord& r)
{
    ApplyReportFonts(s_, rep_.look(), row, ReportElement::BodyText);
    const QString& priceFormat = app_.settings.PriceFmt2;
    const QByteArrayView code = r.Code.trimmedBytes();
    if (codeText_.isNull() || code != rowCode_) {
        rowCode_ = code.toByteArray();
        codeText_ = r.Code.trimmed();
        nameText_ = names_.name(code);
    }
    s_.setText(row, 1, codeText_);
    s_.setText(row, 2, nameText_);
    QString& type = typeTexts_[static_cast<unsigned char>(typeOf(r))];
    if (type.isNull())
        type = r.TranType.toString();
    s_.setText(row, 3, type);
    putDate(row, 4, r.TranDate);
    s_.setText(row, 5, r.SrnNo.trimmed());
    if (const quint32 bits = std::bit_cast<quint32>(r.UnitPrice); lastPrice_ != bits) {
        lastPrice_ = bits;
        priceValue_ = SingleValue(r.UnitPrice);
        priceText_ = FormatNumber(priceValue_, priceFormat);
    }
    s_.setNumber(row, 6, priceValue_, priceText_, priceFormat);
    if (!r.Units.isZero())
        s_.setMoney(row, 7, r.Units, plainUnits(r.Units));
    putRepeatedAmount(row, 8, r.Charges, ChargesFormat, lastCharges_, chargesText_);
    if (!r.GSTPaid.isZero() && r.GSTPaid <= GstLimit)
        putRepeatedAmount(row, 9, r.GSTPaid, AmountFormat, lastGst_, gstText_);
    PutAmount(s_, row, 10, r.TotalCost);
    if (typeOf(r) != 'S')
        return;
    for (int col : {3, 7, 10})
        MarkCells(rep_, row, col, col, ReportColour::DarkRed);
    putDate(row, BuyDateColumn, r.BuyDate);
    PutAmount(s_, row, BuyCostColumn, r.BuyCost);
}

// A record date d/m/yy with its yyyymmdd beside it.
void TransBuilder::putDate(int row, int col, const FixedText<8>& ymd)
{
    quint64 key;
    std::memcpy(&key, ymd.data(), sizeof key);
    auto it = dateTexts_.constFind(key);
    if (it == dateTexts_.constEnd()) {
        const QString d = ymd.toString();
        it = dateTexts_.insert(key, {YmdToShortDisplay(d), d});
    }
    s_.setText(row, col, it->first);
    s_.setTag(row, col, it->second);
}

// An amount cell whose text is made again only when the amount differs from the last one.
void TransBuilder::putRepeatedAmount(int row, int col, Money m, const QString& format, std::optional<Money>& last,
                                     QString& text)
{
    if (last != m) {
        last = m;
        text = FormatMoney(m, format);
    }
    s_.setMoney(row, col, m, text, format);
}

void TransBuilder::holdingRow(QByteArrayView nextCode)
{
    if (!running_.isZero() && listedThis_) {
        const int row = rep_.appendRow(ReportElement::SubTotals);
        // Holding rows stand out at one and a half times an ordinary row's height.
        const int ordinary = rep_.StdRowHeight > 0 ? rep_.StdRowHeight : DefaultReportRowHeight;
        s_.setRowHeight(row, int(std::lround(ordinary * 1.5)));
        s_.setText(row, 1, QStringLiteral("Total"));
        s_.setText(row, 2, QStringLiteral("Holding"));
        s_.setMoney(row, 7, running_, plainUnits(running_));
    }
    if (previous_ != nextCode)
        previous_ = nextCode.toByteArray();
    listedThis_ = false;
    running_ = {};
}

// One transaction row of the listing, its cells as the report wrote them.
struct ListedRow {
    std::vector<Sheet::Cell> cells;  // columns 1..12
    QString type;
    QString ymd;  // the sort key of the date
};

QString rowDate(const Sheet& s, int row)
{
    const QString tag = s.tag(row, 4).trimmed();
    if (DateFromYmd(tag))
        return tag;
    const auto typed = ParseTypedDate(s.textRC(row, 4));
    return typed ? YmdFromDate(*typed) : s.textRC(row, 4).trimmed();
}

void putCell(Sheet& s, int row, int col, const Sheet::Cell& c)
{
    const QString text = c.text.trimmed();
    switch (c.kind) {
    case Sheet::Kind::Money: s.setMoney(row, col, Money::fromRaw(c.moneyRaw), text, c.format); break;
    case Sheet::Kind::Number: s.setNumber(row, col, c.number, text, c.format); break;
    default: s.setText(row, col, text); break;
    }
    if (!c.tag.isEmpty())
        s.setTag(row, col, c.tag);
}

void putRow(Sheet& s, int row, const ListedRow& l, int lastCol)
{
    for (int c = 1; c <= lastCol; ++c)
        putCell(s, row, c, l.cells[size_t(c - 1)]);
    // The date in its short form again, whatever form it was read from.
    if (const auto d = DateFromYmd(l.ymd))
        s.setText(row, 4, FormatShortDmy(*d));
}

Money cellAmount(const ListedRow& l, int col) { return ValMoney(l.cells[size_t(col - 1)].text.trimmed()); }

} // namespace

void ShowTrans(PositionReport& rep)
{
    TransBuilder(rep).run();
}

void ListBuysAndSells(PositionReport& rep)
{
    Sheet& s = rep.SS1;
    if (s.maxRow() < 3) {
        if (rep.app.prompter)
            rep.app.prompter->message(QStringLiteral("Not enough transactions"), QStringLiteral("Transaction Report"));
        return;
    }
    std::vector<ListedRow> rows;
    for (int r = 1; r <= s.maxRow(); ++r) {
        const QString type = s.textRC(r, 3).trimmed();
        if (!isTypeCode(type))
            continue;
        ListedRow l{{}, type, rowDate(s, r)};
        for (int c = 1; c <= TransColumns; ++c)
            l.cells.push_back(s.cell(r, c));
        rows.push_back(std::move(l));
    }
    // Instalments "1" to "9" before buys, buys before sales; each in date order.
    std::stable_sort(rows.begin(), rows.end(), [](const ListedRow& a, const ListedRow& b) {
        return a.type != b.type ? a.type < b.type : a.ymd < b.ymd;
    });

    s.clearContents();
    const ReportStyleState& look = rep.look();
    Money buys, sells, sellsBuyCost;
    int n = 0;
    for (const ListedRow& l : rows) {
        if (l.type == QLatin1String("S"))
            continue;
        s.setMaxRow(++n);
        putRow(s, n, l, 10);  // a purchase has no buy date or buy cost
        buys += cellAmount(l, 10);
        ApplyReportFonts(s, look, n, ReportElement::BodyText);
    }
    s.setMaxRow(++n);
    ApplyReportFonts(s, look, n, ReportElement::SubTotals);
    s.setText(n, 2, QStringLiteral("Total BUYS"));
    PutAmount(s, n, 10, buys);
    s.setMaxRow(++n);  // an empty row

    for (const ListedRow& l : rows) {
        if (l.type != QLatin1String("S"))
            continue;
        s.setMaxRow(++n);
        putRow(s, n, l, TransColumns);
        sells += cellAmount(l, 10);
        sellsBuyCost += cellAmount(l, BuyCostColumn);
        ApplyReportFonts(s, look, n, ReportElement::BodyText);
        for (int col : {3, 7, 10})
            MarkCells(rep, n, col, col, ReportColour::DarkRed);
    }
    s.setMaxRow(++n);
    s.setText(n, 2, QStringLiteral("Total SELLS"));
    PutAmount(s, n, 10, sells);
    PutAmount(s, n, BuyCostColumn, sellsBuyCost);
    ApplyReportFonts(s, look, n, ReportElement::SubTotals);
    s.setMaxRow(++n);  // an empty last row

    s.setColHidden(BuyDateColumn, false);
    s.setColHidden(BuyCostColumn, false);
    const int last = s.maxCol();
    s.setAlignment({1, 1, n, 1}, HAlign::Center, VAlign::Top, false);
    s.setAlignment({1, 3, n, 3}, HAlign::Center, VAlign::Top, false);
    s.setAlignment({1, 2, n, 2}, HAlign::Left, VAlign::Top, false);
    s.setAlignment({1, 4, n, last}, HAlign::Right, VAlign::Top, false);
    s.setSelection(1, 2, 1, 2);
    s.setActiveCell(1, 2);
}

} // namespace vemo
