#include "core/Numbers.h"
#include "core/Format.h"
#include <cfloat>
#include <cmath>

namespace vemo {

namespace {
const QString WholePattern = QStringLiteral("#########");
const QString FractionPattern = QStringLiteral("#####0.####");
} // namespace

QString FormatUnits(Money units)
{
    // Money already holds four decimals: it is whole at four decimals when the
    // fraction is zero.
    const bool whole = units.raw() > 0 && units.raw() % Money::Scale == 0;
    return FormatMoney(units, whole ? WholePattern : FractionPattern);
}

QString FormatUnits(double units)
{
    bool whole = false;
    if (units > 0 && std::isfinite(units)) {
        // Rounded to a whole number and to four decimals (halves to even, as the
        // conversions do), compared in 64 bits so that large quantities never overflow.
        const double atFour = std::nearbyint(units * 10000.0);
        const double atWhole = std::nearbyint(units) * 10000.0;
        whole = atFour == atWhole;
    }
    return FormatNumber(units, whole ? WholePattern : FractionPattern);
}

QString FormatUnits(const QString& text) { return FormatUnits(Val(text)); }

bool IsValidNumber(Prompter& prompter, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    bool ok = IsNumericText(t);
    if (ok) {
        // A number the program cannot hold is refused like any other bad entry.
        bool overflow = false;
        const double v = Val(t, &overflow);
        ok = !overflow && std::fabs(v) <= double(FLT_MAX);
    }
    if (!ok) {
        prompter.beep();
        prompter.message(QStringLiteral(" Data must be numeric "), QStringLiteral(" Data Input "),
                         MsgButtons::Ok, MsgIcon::None);
    }
    return ok;
}

} // namespace vemo
