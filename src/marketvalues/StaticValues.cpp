#include "marketvalues/StaticValues.h"
#include "core/FileIO.h"
#include "reflists/ListFiles.h"
#include "core/Format.h"
#include "core/Sheet.h"
#include <QDir>
#include <utility>
#include <vector>

namespace vemo {

namespace {
QString staticPath(const QString& dataPath) { return dataFile(dataPath, StaticValuesFile); }

// Three decimals, as the grid shows amounts; halves away from zero, as the formatter rounds.
Money roundAmount(Money m) { return m.roundedTo(3, Rounding::HalfAwayFromZero).value_or(m); }
} // namespace

CodeValues ReadStaticValues(const QString& dataPath)
{
    return CodeValues::read(staticPath(dataPath));
}

Money GetStaticMarketValue(const QString& dataPath, const QString& code)
{
    if (code.trimmed().isEmpty())
        return {};
    return ReadStaticValues(dataPath).value(code);
}

void SetUpStaticSheet(Sheet& s)
{
    s.setMaxCol(2);
    s.setMaxRow(1);
    s.setColText(1, QStringLiteral("Code"));
    s.setColText(2, QStringLiteral("Amount"));
    AlignStaticRows(s, 1, 1);
}

void AlignStaticRows(Sheet& s, int first, int last)
{
    if (first <= last)
        s.setAlignment(CellRange{first, 1, last, 2}, HAlign::Right, VAlign::Center, false);
}

FileError LoadStaticValues(const QString& dataPath, Sheet& s)
{
    std::vector<PriceLine> lines;
    if (FileError err = ReadPriceLines(staticPath(dataPath), lines))
        return err;
    s.clearContents();
    int r = 0;
    for (const PriceLine& l : lines) {
        if (!l.wellFormed || !IsNumericText(l.price))
            continue;  // a line that cannot be read is skipped
        ++r;
        s.setText(r, 1, l.code.toUpper());
        SetStaticAmount(s, r, roundAmount(ValMoney(l.price)));
    }
    s.setMaxRow(r + 1);
    AlignStaticRows(s, 1, s.maxRow());
    return {};
}

FileError SaveStaticValues(const QString& dataPath, const Sheet& s)
{
    std::vector<std::pair<QString, QString>> lines;
    for (int r = 1; r <= s.maxRow(); ++r) {
        const QString code = s.textRC(r, 1).trimmed().toUpper();
        if (code.isEmpty() || !ListFieldRefusal(code).isEmpty())
            continue;
        const auto amount = s.money(r, 2);
        if (!s.isNumber(r, 2) || !amount)
            continue;
        lines.emplace_back(code, FormatMoney(*amount, StaticFileFormat));
    }
    return WriteMarketValueList(staticPath(dataPath), lines);
}

std::optional<Money> TypedStaticAmount(const QString& text)
{
    if (!IsNumericText(text))
        return std::nullopt;
    bool overflow = false;
    const Money m = ValMoney(text, &overflow);
    if (overflow)
        return std::nullopt;
    return roundAmount(m);
}

void SetStaticAmount(Sheet& s, int row, Money amount)
{
    s.putMoney(row, 2, amount, StaticShownFormat);
}

} // namespace vemo
