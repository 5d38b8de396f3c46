#pragma once
// The one number formatter and the one leading-number reader of the program.
//
// Patterns: `0` a digit always written, `#` a digit written only when significant, `.` the
// decimal point, `,` thousands separators, `%` multiplies by 100 and writes "%", `\x` and
// "text" are literal, any other character is literal. Up to three sections split by `;`:
// positive;negative;zero. A negative value in a one-section pattern gets a leading "-"; a
// negative section writes the value without its sign (brackets are literal text there).
// The value is rounded to the pattern's decimals, halves away from zero, on the decimal
// digits of the value (15 significant digits for a double; exact for Money).
#include "core/Money.h"
#include <QString>
#include <cstdint>
#include <optional>

namespace vemo {

QString FormatNumber(double v, const QString& pattern);
QString FormatMoney(Money m, const QString& pattern);  // exact, never through a double
// FormatMoney's text as Latin-1 into `out` (an empty pattern writes the general number): its
// length, or -1 when the text would not fit in `capacity` bytes or in Latin-1 (then use
// FormatMoney).
int FormatMoneyLatin1(Money m, const QString& pattern, char* out, int capacity);
int FormatNumberLatin1(double v, const QString& pattern, char* out, int capacity);  // the same for FormatNumber
// A text in a pattern: a numeric text (see IsNumericText) is formatted as its number, any
// other text comes back unchanged.
QString FormatText(const QString& text, const QString& pattern);

// The general number text: at most 15 significant digits, no trailing zeros, no leading
// blank ("1234.5", "-0.25", "0"); exponent form only for very large or small values.
QString GeneralNumber(double v);
QString GeneralNumber(Money m);
// The standard number-to-text conversion: the general number text with a leading blank where
// a minus sign would stand (" 12.5", "-3").
QString StrNumber(double v);
QString StrNumber(Money m);

// The price format strings; `fiveDecimals` is the "C" start-up switch.
struct PriceFormats {
    QString PriceFmt1, PriceFmt2, PriceFmt3, PriceFmt4, PriceFmtNeg;
};
PriceFormats SetPriceFormats(bool fiveDecimals);

// The blanks that may stand before a number (and after it in a numeric text): every Unicode
// white space, so a pasted no-break space or vertical tab counts like a space. The check of a
// typed number and every reader use this one rule.
bool IsNumberBlank(QChar c);

// The leading number of a text: leading blanks skipped, optional sign, digits, one decimal
// point, optional exponent (E or D); reading stops at the first character that cannot
// continue the number ("12x" -> 12, "1,000" -> 1); no leading number gives 0. A value out of
// the double range gives 0 and sets *overflow when given.
double Val(const QString& text, bool* overflow = nullptr);
// True when the text starts with a number in the sense of Val.
bool HasLeadingNumber(const QString& text);
// The leading number of a text as Money, read exactly from its decimal digits and rounded
// half to even at the fourth decimal; 0 (and *overflow set) when it does not fit.
Money ValMoney(const QString& text, bool* overflow = nullptr);
Money ValMoney(QLatin1StringView text, bool* overflow = nullptr);
// The leading number of a text divided by `divisor` and rounded once, from its decimal digits,
// to `decimals` by `rule` (Money::fromDecimalRounded): a price read from a file, kept to the
// places it is shown at. Nothing when the text has no leading number, `divisor` is 0, or the
// result does not fit.
std::optional<Money> ValMoneyRounded(const QString& text, double divisor, int decimals, Rounding rule);
// True when the whole text, number blanks around it aside, is a signed decimal number with an
// optional exponent ("12.5", "-3", "1e5", ".5"); false for "", "12x", "1,000".
bool IsNumericText(const QString& text);

// Whole-number conversions with halves to even; nullopt when the value is not finite or does
// not fit. (Money has its own: Money::fromDouble.)
std::optional<std::int16_t> CInt(double v);  // 16-bit whole number
std::optional<std::int32_t> CLng(double v);  // 32-bit whole number

} // namespace vemo
