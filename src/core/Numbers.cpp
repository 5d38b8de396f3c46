#include "core/Numbers.h"
#include "core/Format.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vemo {

namespace {
const QString WholePattern = QStringLiteral("#########");
const QString FractionPattern = QStringLiteral("#####0.####");
} // namespace

double SingleValue(float v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0;
    std::from_chars(buf, r.ptr, d);  // both exact: the double nearest the float's shortest digits
    return d;
}

QString FormatUnits(Money units)
{
    // Money already holds four decimals: it is whole at four decimals when the
    // fraction is zero.
    const bool whole = units.raw() > 0 && units.raw() % Money::Scale == 0;
    return FormatMoney(units, whole ? WholePattern : FractionPattern);
}

QString FormatUnits(double units)
{
    // Whole when it is whole taken to four decimals (halves to even, as the conversion
    // does); a quantity beyond the money range only when it has no fraction at all.
    bool whole = false;
    if (units > 0) {
        const auto atFour = Money::fromDouble(units);
        whole = atFour ? atFour->raw() % Money::Scale == 0 : std::trunc(units) == units;
    }
    return FormatNumber(units, whole ? WholePattern : FractionPattern);
}

QString FormatUnits(const QString& text) { return FormatUnits(Val(text)); }

QString FormatUnitsTotal(Money units)
{
    QString text = FormatUnits(units);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

bool IsValidNumber(Prompter& prompter, const QString& text)
{
    if (std::all_of(text.begin(), text.end(), IsNumberBlank))
        return true;
    // A number beyond even a double is no number at all, as before.
    const bool numeric = IsNumericText(text);
    bool overflow = false;
    if (numeric)
        Val(text, &overflow);
    if (!numeric || overflow) {
        prompter.beep();
        prompter.message(QStringLiteral(" Data must be numeric "), QStringLiteral(" Data Input "),
                         MsgButtons::Ok, MsgIcon::None);
        return false;
    }
    ValMoney(text, &overflow);
    if (overflow) {
        ShowNumberTooLarge(prompter);
        return false;
    }
    return true;
}

void ShowNumberTooLarge(Prompter& prompter)
{
    prompter.beep();
    prompter.message(QStringLiteral("The number is too large"), QStringLiteral(" Data Input "),
                     MsgButtons::Ok, MsgIcon::None);
}

} // namespace vemo
