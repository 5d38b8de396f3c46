#include "reports/TransReport.h"
#include "reports/PositionCells.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "print/ReportStyles.h"
#include "core/Numbers.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/Format.h"
#include "core/LeftOutRows.h"
#include "core/LinksAwayQuestion.h"
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

namespace vemo {

namespace {

const QString ChargesFormat = QStringLiteral("#######.00#");
// A GST amount above this is taken as no amount (a stray value of an old entry).
const Money GstLimit = Money::fromInt(3000000);
constexpr int TransColumns = 12;
constexpr int BuyDateColumn = 11, BuyCostColumn = 12;


bool isTypeCode(char16_t t) { return t == u'B' || t == u'S' || (t >= u'1' && t <= u'9'); }


class TransBuilder {
public:
    explicit TransBuilder(PositionReport& rep) : rep_(rep), app_(rep.app), s_(rep.SS1) {}
    void run();

private:
    void holdingRow(QByteArrayView nextCode);
    void transactionRow(int row, const EqyRecord& r);
    void putDate(int row, int col, const FixedText<8>& ymd);

    PositionReport& rep_;
    App& app_;
    Sheet& s_;
    CodeNameMap names_;
    // Texts that repeat from row to row are made once and shared by their cells: the code and
    // its name while the rows are of one code, each type letter, each date's tag, and the price's
    // value while it stays as in the row before.
    QByteArray rowCode_;
    QString codeText_, nameText_;
    std::array<QString, 256> typeTexts_;
    QHash<quint64, QString> dateTags_;  // the 8 date bytes -> yyyymmdd
    // The price by its bits, so that -0 and NaN are told apart too.
    RepeatedText<quint32, double> price_;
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
        // Behind a link into a folder away the trades are not known, never none.
        s_.setText(first, 2, IsLeftOut(path) ? DataNotReadText(QStringLiteral("Trading"), path)
                                             : QStringLiteral(" No Trading data in file ") + QFileInfo(path).fileName());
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
    s_.setStoredText(row, 5, r.SrnNo.trimmedBytes());
    // The texts of amounts and prices are written straight into their cells: a real file's
    // trades seldom repeat the one before.
    const double price = price_.get(std::bit_cast<quint32>(r.UnitPrice), [&] { return SingleValue(r.UnitPrice); });
    s_.putNumber(row, 6, price, priceFormat);
    if (!r.Units.isZero())
        s_.putMoney(row, 7, r.Units, QString());  // a plain number: "600", "2.5", "-3"
    s_.putMoney(row, 8, r.Charges, ChargesFormat);
    if (!r.GSTPaid.isZero() && r.GSTPaid <= GstLimit)
        s_.putMoney(row, 9, r.GSTPaid, AmountFormat);
    PutAmount(s_, row, 10, r.TotalCost);
    if (typeOf(r) != 'S')
        return;
    for (int col : {3, 7, 10})
        MarkCells(rep_, row, col, col, ReportColour::DarkRed);
    putDate(row, BuyDateColumn, r.BuyDate);
    PutAmount(s_, row, BuyCostColumn, r.BuyCost);
}

// A record date d/m/yy with its yyyymmdd beside it. A real date's short form is written
// straight into its cell, and the tag of each date is made once.
void TransBuilder::putDate(int row, int col, const FixedText<8>& ymd)
{
    quint64 key;
    std::memcpy(&key, ymd.data(), sizeof key);
    auto it = dateTags_.constFind(key);
    if (it == dateTags_.constEnd())
        it = dateTags_.insert(key, ymd.toString());
    if (const long long n = RealDateNumber(ymd.bytes())) {
        PutShortDate(s_, row, col, n);
    } else {
        s_.setText(row, col, YmdToShortDisplay(*it));
    }
    s_.setTag(row, col, *it);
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
        s_.setTotalsRow(row, {dataFile(app_.settings.DataPath, app_.pf.EqyFile.trimmed())});
        s_.putMoney(row, 7, running_, QString());
    }
    if (previous_ != nextCode)
        previous_ = nextCode.toByteArray();
    listedThis_ = false;
    running_ = {};
}

// One transaction row of the listing: where the report wrote it and its sort key. The
// listing is ordered by these small keys alone.
struct ListedRow {
    int row = 0;
    char16_t type = 0;  // "1" to "9", "B" or "S"
    qint32 ymdNumber = -1;  // the date's yyyymmdd as a number when it is a date
    QString ymd;  // the sort key of the date
};

// The row's date, as its tag or else its text gives it: the sort key, and its number when it
// is a real date (0 when it is none).
qint32 readRowDate(const Sheet& s, ListedRow& l)
{
    l.ymd = s.tag(l.row, 4).trimmed();
    if (!RealDateNumber(l.ymd)) {
        if (const auto typed = ParseTypedDate(s.textRC(l.row, 4)))
            l.ymd = YmdFromDate(*typed);
        else
            l.ymd = s.textRC(l.row, 4).trimmed();
    }
    // Two yyyymmdd keys compare as their numbers do.
    const auto n = qint32(RealDateNumber(l.ymd));
    if (n != 0)
        l.ymdNumber = n;
    return n;
}

bool listedBefore(const ListedRow& a, const ListedRow& b)
{
    if (a.type != b.type)
        return a.type < b.type;
    if (a.ymdNumber >= 0 && b.ymdNumber >= 0)
        return a.ymdNumber < b.ymdNumber;
    return a.ymd < b.ymd;
}

// Row `r` made a row of the listing: each listed cell shows its text trimmed and keeps its
// number and tag, the cells past `lastCol` are emptied (a purchase has no sale columns), a
// real date shows in its short form whatever form it was read from, and the row has no
// height or tag of its own.
void listRow(Sheet& s, int r, qint32 ymdNumber, int lastCol)
{
    for (int c = 1; c <= lastCol; ++c)
        s.trimText(r, c);
    for (int c = lastCol + 1; c <= s.maxCol(); ++c)
        s.clearCell(r, c);
    if (ymdNumber != 0)
        PutShortDate(s, r, 4, ymdNumber);
    s.setRowHeight(r, 0);
    s.setRowTag(r, 0);
}

Money cellAmount(const Sheet& s, int row, int col)
{
    if (const auto text = s.latin1Text(row, col))
        return ValMoney(*text);
    return ValMoney(s.textRC(row, col));
}

// The type code a row's type cell shows ("1" to "9", "B" or "S"), or 0.
char16_t rowType(const Sheet& s, int row)
{
    char16_t type = 0;
    if (const auto text = s.latin1Text(row, 3)) {
        // The one character left between blanks, blanks as QString::trimmed takes them.
        qsizetype b = 0, e = text->size();
        while (b < e && QChar::isSpace(text->at(b).unicode()))
            ++b;
        while (e > b && QChar::isSpace(text->at(e - 1).unicode()))
            --e;
        type = e - b == 1 ? char16_t(text->at(b).unicode()) : 0;
    } else {
        const QString t = s.textRC(row, 3).trimmed();
        type = t.size() == 1 ? t[0].unicode() : 0;
    }
    return isTypeCode(type) ? type : 0;
}

} // namespace

void ShowTrans(PositionReport& rep)
{
    TransBuilder(rep).run();
}

void ListBuysAndSells(PositionReport& rep)
{
    Sheet& s = rep.SS1;
    // Trades the report could not read are not listed as none.
    const QString eqyPath = dataFile(rep.app.settings.DataPath, rep.app.pf.EqyFile.trimmed());
    std::vector<files::LinkAway> trades;
    for (const files::LinkAway& l : rep.LeftOut)
        if (QDir::cleanPath(l.link).compare(QDir::cleanPath(eqyPath), Qt::CaseInsensitive) == 0)
            trades.push_back(l);
    if (!trades.empty()) {
        TellLeftOut(rep.app, QStringLiteral("Transaction Report"), trades);
        return;
    }
    if (s.maxRow() < 3) {
        if (rep.app.prompter)
            rep.app.prompter->message(QStringLiteral("Not enough transactions"), QStringLiteral("Transaction Report"));
        return;
    }
    const ReportStyleState& look = rep.look();
    const SheetFont& body = look.RepFonts[size_t(ReportElement::BodyText)];
    const auto alignColumns = [&s](const CellRange& rows) {
        s.setAlignment({rows.row1, 1, rows.row2, 1}, HAlign::Center, VAlign::Top, false);
        s.setAlignment({rows.row1, 3, rows.row2, 3}, HAlign::Center, VAlign::Top, false);
        s.setAlignment({rows.row1, 2, rows.row2, 2}, HAlign::Left, VAlign::Top, false);
        s.setAlignment({rows.row1, 4, rows.row2, s.maxCol()}, HAlign::Right, VAlign::Top, false);
    };
    // Each listed cell in the listing's look, whatever it had in the report: the body font (a
    // sale's type, units and amount dark red), no fill or border, its column's alignment.
    enum Look { Purchase, Sale, Unlisted };
    const auto listedLook = [&](CellStyle& st, int col, int rowLook) {
        if (rowLook == Unlisted)
            return;
        SheetFont f = body;
        if (rowLook == Sale && (col == 3 || col == 7 || col == 10))
            f.colour = ReportColour::DarkRed;
        st.font = f;
        const CellStyle plain;
        st.fillPattern = plain.fillPattern;
        st.fillColour = plain.fillColour;
        st.borderEdges = plain.borderEdges;
        st.borderStyle = plain.borderStyle;
        st.borderColour = plain.borderColour;
        st.hAlign = col == 2 ? HAlign::Left : col <= 3 ? HAlign::Center : HAlign::Right;
        st.vAlign = VAlign::Top;
        st.wrap = false;
    };
    // Every row is made a listed row, restyled and summed where it stands, in one pass in the
    // grid's own order (its cells at hand); only then are the rows themselves moved into the
    // listing's order, never their cells copied. The holding rows are left as they are and go.
    std::vector<ListedRow> rows;
    rows.reserve(size_t(s.maxRow()));
    Money buys, sells, sellsBuyCost;
    s.restyleByColumn({1, 1, s.maxRow(), s.maxCol()}, Unlisted + 1, listedLook, [&](int r) {
        const char16_t type = rowType(s, r);
        if (type == 0)
            return Unlisted;
        ListedRow l;
        l.row = r;
        l.type = type;
        const qint32 date = readRowDate(s, l);
        rows.push_back(std::move(l));
        if (type != u'S') {
            listRow(s, r, date, 10);
            buys += cellAmount(s, r, 10);
            return Purchase;
        }
        listRow(s, r, date, TransColumns);
        sells += cellAmount(s, r, 10);
        sellsBuyCost += cellAmount(s, r, BuyCostColumn);
        return Sale;
    });
    // Instalments "1" to "9" before buys, buys before sales; each in date order.
    std::stable_sort(rows.begin(), rows.end(), listedBefore);
    const int k = int(rows.size());
    const int nb = int(std::find_if(rows.begin(), rows.end(), [](const ListedRow& l) { return l.type == u'S'; })
                       - rows.begin());
    std::vector<int> from;
    from.reserve(rows.size());
    for (const ListedRow& l : rows)
        from.push_back(l.row);
    s.keepRows(from);
    s.insertRows(nb + 1, 2);  // "Total BUYS" and an empty row
    const int n = k + 4;      // with "Total SELLS" and an empty last row
    s.setMaxRow(n);
    ApplyReportFonts(s, look, nb + 1, ReportElement::SubTotals);
    s.setText(nb + 1, 2, QStringLiteral("Total BUYS"));
    s.setTotalsRow(nb + 1, {eqyPath});
    PutAmount(s, nb + 1, 10, buys);
    s.setText(k + 3, 2, QStringLiteral("Total SELLS"));
    s.setTotalsRow(k + 3, {eqyPath});
    PutAmount(s, k + 3, 10, sells);
    PutAmount(s, k + 3, BuyCostColumn, sellsBuyCost);
    ApplyReportFonts(s, look, k + 3, ReportElement::SubTotals);

    s.setColHidden(BuyDateColumn, false);
    s.setColHidden(BuyCostColumn, false);
    alignColumns({nb + 1, 1, nb + 2, 1});  // the totals and empty rows
    alignColumns({k + 3, 1, n, 1});
    // The listing keeps the report's rows only: what its build left out is said again.
    MarkLeftOut(s, rep.LeftOut);
    s.setSelection(1, 2, 1, 2);
    s.setActiveCell(1, 2);
}

} // namespace vemo
