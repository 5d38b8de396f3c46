#include "reports/PositionCells.h"
#include "adjust/MarkOff.h"
#include "core/Numbers.h"
#include "portfolio/AsxCodeList.h"
#include "core/Cp1252.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/HandOver.h"

namespace vemo {

namespace {

// The leading digits of a stored date as a number; blanks read as 0.
qint64 dateNumber(QByteArrayView text)
{
    qint64 n = 0;
    qsizetype i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 100000000000LL; ++i)
        n = n * 10 + (text[i] - '0');
    return n;
}

} // namespace

Money ToCents(Money m)
{
    if (m.raw() % 100 == 0)
        return m;  // most amounts are whole cents already
    return m.roundedTo(2, Rounding::HalfAwayFromZero).value_or(m);
}

Money ParcelCostHeld(const EqyRecord& parcel, const ParcelInstalments* later, qint64 recNo)
{
    const bool first = typeOf(parcel) == '1';
    Money cost;
    if (parcel.Holding == parcel.Units || (first && parcel.Units.raw() <= 0))
        cost = parcel.TotalCost;
    else if (parcel.Units.raw() > 0)
        cost = RemainingCostBase(parcel.TotalCost, parcel.Units, parcel.Holding);
    else
        return parcel.Holding.times(SingleValue(parcel.AvePrice), Rounding::HalfEven).value_or(Money{});
    if (first && later)
        cost += later->heldCost(recNo);
    return cost;
}

void PutAmount(Sheet& s, int row, int col, Money m, const QString& format)
{
    s.putMoney(row, col, m, format);
}

void PutShortDate(Sheet& s, int row, int col, long long ymdNumber)
{
    const int day = int(ymdNumber % 100), month = int(ymdNumber / 100 % 100), year = int(ymdNumber / 10000 % 100);
    char text[8];
    int k = 0;
    if (day >= 10)
        text[k++] = char('0' + day / 10);
    text[k++] = char('0' + day % 10);
    text[k++] = '/';
    if (month >= 10)
        text[k++] = char('0' + month / 10);
    text[k++] = char('0' + month % 10);
    text[k++] = '/';
    text[k++] = char('0' + year / 10);
    text[k++] = char('0' + year % 10);
    s.setStoredText(row, col, QByteArrayView(text, k));
}

void PutNoPrice(Sheet& s, int row, int col)
{
    s.setText(row, col, NoPriceText);
}

void PutNoPriceCells(Sheet& s, int row, std::initializer_list<int> cols)
{
    for (const int col : cols)
        s.setText(row, col, NoPriceText);
}

QString UnpricedCodesText(int codes)
{
    if (codes <= 0)
        return {};
    return QStringLiteral("%1 left out").arg(codes);
}

void PutUnpricedCount(Sheet& s, int row, int col, int codes)
{
    if (codes > 0)
        s.setText(row, col, UnpricedCodesText(codes));
}

void MarkCells(PositionReport& rep, int row, int col1, int col2, QRgb colour, int element)
{
    rep.SS1.setSelection(row, col1, row, col2);
    rep.AdjFnt(element, colour);
}

bool InReportPeriod(const ReportContext& rc, QByteArrayView tranDate)
{
    if (rc.AllTrans)
        return true;
    const qint64 d = dateNumber(tranDate);
    return dateNumber(rc.RangeFrom.toLatin1()) <= d && d <= dateNumber(rc.RangeTo.toLatin1());
}

FileError CodeNameMap::read(const QString& dataPath)
{
    names_.clear();
    return ScanAsxCodeList(dataPath, [this](const AsxRecord& r) {
        const QByteArray code = r.Code.trimmedBytes().toByteArray();
        if (!names_.contains(code))
            names_.insert(code, r.SecName.trimmed());
        return true;
    });
}

QString CodeNameMap::name(QByteArrayView trimmedCode) const
{
    return names_.value(trimmedCode.toByteArray());
}

CodeValues ReadReportPrices(App& app, const QString& fileName)
{
    FileError err;
    CodeValues prices = ReadMarketValueList(app.settings.ValuesPath, fileName, &err);
    if (err && app.prompter)
        app.prompter->message(QStringLiteral("The price list %1 could not be read (%2): every code is shown without a price.")
                                  .arg(fileName.trimmed(), err.reason.isEmpty() ? err.description : err.reason),
                              QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Exclamation);
    return prices;
}

void BuildFailed(PositionReport& rep, const FileError& err)
{
    if (rep.app.prompter)
        ShowFileError(*rep.app.prompter, err);
}

FileError ReportOverflow(const QString& path)
{
    FileError e;
    e.number = FileErr::Overflow;
    e.path = path;
    e.description = QStringLiteral("Overflow: an amount of %1 is beyond the range of money").arg(path);
    return e;
}

} // namespace vemo
