#include "lists/DividendList.h"
#include "core/Format.h"
#include "core/LeftOutRows.h"
#include <array>

namespace vemo {


namespace {

constexpr int Amounts = DividendAmountCount;

} // namespace

Money ExtAmount(const DivRecord& d, int k)
{
    switch (k) {
    case 0: return d.ExtDiv1;
    case 1: return d.ExtDiv2;
    case 2: return d.ExtDiv3;
    case 3: return d.ExtDiv4;
    case 4: return d.ExtDiv5;
    default: return d.ExtDiv6;
    }
}

void SetExtAmount(DivRecord& d, int k, Money m)
{
    switch (k) {
    case 0: d.ExtDiv1 = m; break;
    case 1: d.ExtDiv2 = m; break;
    case 2: d.ExtDiv3 = m; break;
    case 3: d.ExtDiv4 = m; break;
    case 4: d.ExtDiv5 = m; break;
    default: d.ExtDiv6 = m; break;
    }
}

std::array<Money, DividendAmountCount> DividendAmounts(const DivRecord& d, const ListLook& look)
{
    return {AmountReceived(d, look), d.Unfranked, d.Franked, d.ImputedCredit, d.WithTax,
            d.ExtDiv1, d.ExtDiv2, d.ExtDiv3, d.ExtDiv4, d.ExtDiv5, d.ExtDiv6};
}

Money AmountReceived(const DivRecord& d, const ListLook& look)
{
    Money r = d.Franked + d.Unfranked - d.WithTax;
    for (int k = 0; k < 6; ++k)
        if (look.extCounts[k])
            r += ExtAmount(d, k);
    return r;
}

qint64 ListDivs(Sheet& s, const std::vector<DivItem>& items, const ListScope& scope,
                const ListLook& look, const std::function<void(qint64)>& progress, const ListSource& source)
{
    const QStringList sources = source.path.isEmpty() ? QStringList() : QStringList{source.path};
    using namespace DivCol;
    std::array<Money, Amounts> code{}, all{};
    QString previous;
    bool written = false;
    int row = 1;
    qint64 listed = 0;

    auto totalRow = [&](const QString& label, QRgb colour) {
        ++row;
        s.setFont(CellRange{row, 1, row, Count}, withColour(look.rowFont, colour, true));
        s.setRowHeight(row, look.totalRowHeight);
        s.setRowTag(row, 0);
        s.setText(row, Date, label);
        s.setTotalsRow(row, sources);
        for (int k = 0; k < Amounts; ++k)
            if (source.notRead)
                s.setText(row, Received + k, NotReadText);
            else if (!code[size_t(k)].isZero())
                s.setMoney(row, Received + k, code[size_t(k)],
                           FormatMoney(code[size_t(k)], TotalPattern).trimmed(), TotalPattern);
        code = {};
        written = true;
    };

    const qint64 n = qint64(items.size());
    for (qint64 i = 0; i < n; ++i) {
        if (progress && (i % 1024 == 0))
            progress(i);
        const DivRecord& d = items[size_t(i)].rec;
        const QString codeText = d.Code.toString().trimmed();
        if (!scope.admits(codeText, d.TranDate.toString()))
            continue;
        if (written && codeText != previous)
            totalRow(QStringLiteral(" Total:"), ListNavy);
        written = true;
        ++row;
        ++listed;
        s.setFont(CellRange{row, 1, row, Count}, look.rowFont);
        s.setRowHeight(row, look.stdRowHeight);
        s.setRowTag(row, i + 1);
        s.setNumber(row, Item, double(items[size_t(i)].recNo), QString::number(items[size_t(i)].recNo));
        s.setText(row, Code, codeText);
        s.setTag(row, Date, d.TranDate.toString());
        s.setText(row, Date, ListDate(d.TranDate.toString()));
        s.setText(row, Type, d.TranType.toString());
        s.setText(row, Details, d.Details.toString());
        const bool deleted = isMarkedDeleted(d.RecStatus);
        const auto amounts = DividendAmounts(d, look);
        for (int k = 0; k < Amounts; ++k) {
            const Money m = amounts[size_t(k)];
            if (k == 0 || !m.isZero())
                s.putMoney(row, Received + k, m, AmountPattern);
            if (deleted)
                continue;
            code[size_t(k)] += m;
            all[size_t(k)] += m;
        }
        s.setText(row, Bank, d.BankAcct.toString().trimmed());
        if (deleted)
            MarkDeletedRow(s, row, Count, look);
        previous = codeText;
    }
    if (progress)
        progress(n);
    // A file not read has no code to close: only its totals stand, not known.
    if (!source.notRead || scope.ByCode)
        totalRow(QStringLiteral(" Total:"), ListNavy);
    if (scope.ByCode) {
        s.setMaxRow(row + 2);
    } else {
        code = all;
        totalRow(QStringLiteral("TOTALS"), ListBlack);
        s.setMaxRow(row + 1);
    }
    for (int r = row + 1; r <= s.maxRow(); ++r) {
        s.setRowHeight(r, look.stdRowHeight);
        s.setRowTag(r, 0);
    }
    const int last = s.maxRow();
    MarkItemColumn(s, last);
    s.setAlignment(CellRange{1, Item, last, Type}, HAlign::Center);
    s.setAlignment(CellRange{1, Details, last, Details}, HAlign::Left);
    s.setAlignment(CellRange{1, Received, last, Count}, HAlign::Right);
    FitColumnWidths(s);
    s.setActiveCell(2, Details);
    s.setSelection(2, Details, 2, Details);
    return listed;
}

} // namespace vemo
