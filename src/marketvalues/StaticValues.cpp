/*
 * Keeps the fixed values, one code and amount a line, and serves them in two ways.
 * ReadStaticValues turns the file into a map for the updates, while LoadStaticValues and
 * SaveStaticValues carry it to and from a two-column sheet. Amounts read or typed pass through
 * amountOf, so both ways round alike. Lines the sheet cannot show are handed out by the load, and
 * saving rewrites the whole list, so they survive only if passed back as `kept`.
 */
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

// The amount of a text at three decimals, as the grid shows amounts; halves away from zero, as
// the formatter rounds. Rounded once from the digits written: 1.06849 is 1.068, never 1.0685
// and then 1.069. Nothing when it does not fit.
std::optional<Money> amountOf(const QString& text)
{
    return ValMoneyRounded(text, 1, 3, Rounding::HalfAwayFromZero);
}
} // namespace

CodeValues ReadStaticValues(const QString& dataPath, QStringList* unusable, FileError* readErr)
{
    std::vector<PriceLine> lines;
    // This form of the path is only for the messages; the read uses the plain one.
    const QString file = QDir::toNativeSeparators(staticPath(dataPath));
    const FileError err = ReadPriceLines(staticPath(dataPath), lines);
    if (readErr)
        *readErr = err;
    if (err) {
        if (unusable)
            *unusable << QStringLiteral("The fixed values could not be read (%1). No code has a fixed value in this "
                                        "update.")
                             .arg(err.description);
        return {};
    }
    // Each amount as the window shows and saves it, so that the updates write what it shows.
    for (PriceLine& l : lines) {
        const std::optional<Money> amount = amountOf(l.price);
        // The shape of the line is judged before its amount, so a malformed line gets one message,
        // not two. Messages are added to `unusable`, which is not emptied first.
        if (unusable && !l.wellFormed)
            *unusable << QStringLiteral("A line of %1 that begins \"%2\" is not one code and one amount: it gives no "
                                        "fixed value in this update.")
                             .arg(file, l.code);
        else if (unusable && !amount)
            *unusable << (l.price.isEmpty() ? QStringLiteral("The fixed value of %1 in %2 is blank").arg(l.code, file)
                              : HasLeadingNumber(l.price)
                              ? QStringLiteral("The fixed value of %1 in %2 is %3, which is too large for an amount")
                                    .arg(l.code, file, l.price)
                              : QStringLiteral("The fixed value of %1 in %2 is \"%3\", which is no number")
                                    .arg(l.code, file, l.price))
                    + QStringLiteral(": %1 has no fixed value in this update.").arg(l.code);
        // fromLines takes its number from the text, so the rounded amount is put back as text:
        // 1.06849 goes on as 1.068. Without an amount the price becomes blank.
        l.price = amount ? FormatMoney(*amount, StaticFileFormat) : QString();
    }
    return CodeValues::fromLines(lines);
}

// Reads the whole file at each call, so for many codes take the map from ReadStaticValues once. A
// failed read gives 0, just like a code that is not listed.
Money GetStaticMarketValue(const QString& dataPath, const QString& code)
{
    if (code.trimmed().isEmpty())
        return {};
    return ReadStaticValues(dataPath).value(code);
}

void SetUpStaticSheet(Sheet& s)
{
    s.setMaxCol(2);
    // One empty row, ready for the first code.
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

FileError LoadStaticValues(const QString& dataPath, Sheet& s, QStringList* unshown)
{
    QStringList text;
    // The file is read before anything is cleared, so a failure leaves the sheet and `unshown` as
    // they were.
    if (FileError err = ReadListLines(staticPath(dataPath), text))
        return err;
    s.clearContents();
    if (unshown)
        unshown->clear();
    int r = 0;
    for (const QString& line : std::as_const(text)) {
        const std::optional<PriceLine> l = ParsePriceLine(line);
        if (!l)
            continue;
        // Stricter than ReadStaticValues, which does not ask for IsNumericText: a doubtful amount
        // is set aside, not shown as some other number.
        const std::optional<Money> amount = l->wellFormed && IsNumericText(l->price) ? amountOf(l->price) : std::nullopt;
        if (l->code.isEmpty() || !amount) {
            // The line is kept as it was read, not its parts, so that it can be written back
            // unchanged.
            if (unshown)
                *unshown << line;
            continue;
        }
        ++r;
        s.setText(r, 1, l->code.toUpper());
        SetStaticAmount(s, r, *amount);
    }
    // `r` counts only the lines shown, so the rows have no gaps, and one empty row follows for
    // typing. Two shown lines give three rows, an empty file one.
    s.setMaxRow(r + 1);
    AlignStaticRows(s, 1, s.maxRow());
    return {};
}

FileError SaveStaticValues(const QString& dataPath, const Sheet& s, const QStringList& kept)
{
    QStringList lines;
    for (int r = 1; r <= s.maxRow(); ++r) {
        const QString code = s.textRC(r, 1).trimmed().toUpper();
        // This also drops the empty last row. A code the list format cannot hold is left out, as
        // is a row below whose amount is not a number.
        if (code.isEmpty() || !ListFieldRefusal(code).isEmpty())
            continue;
        const auto amount = s.money(r, 2);
        if (!s.isNumber(r, 2) || !amount)
            continue;
        lines << code + QLatin1Char(',') + FormatMoney(*amount, StaticFileFormat);
    }
    // The kept lines go last: the map takes the first line of a code, so an amount in the sheet
    // wins over a kept line of the same code.
    return WriteListLines(staticPath(dataPath), lines + kept);
}

std::optional<Money> TypedStaticAmount(const QString& text)
{
    if (!IsNumericText(text))
        return std::nullopt;
    return amountOf(text);
}

void SetStaticAmount(Sheet& s, int row, Money amount)
{
    // Stored as money and not as text, because SaveStaticValues takes the cell back through
    // money() and isNumber().
    s.putMoney(row, 2, amount, StaticShownFormat);
}

} // namespace vemo
