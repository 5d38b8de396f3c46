#include "core/Money.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace vemo {

namespace {

using Wide = unsigned __int128;

constexpr std::uint64_t MaxMagnitude = std::uint64_t(std::numeric_limits<std::int64_t>::max());

std::uint64_t magnitude(std::int64_t v)
{
    return v < 0 ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
}

// round(a x 10^shift / b) by `rule`, with the sign given apart; nullopt when its magnitude is
// above INT64_MAX. a < 2^127, b >= 1. Every operation of Money ends here.
std::optional<Money> scaledQuotient(Wide a, std::uint64_t divisor, long long shift, bool negative,
                                    Rounding rule)
{
    if (a == 0)
        return Money{};
    Wide b = divisor;
    // A negative shift divides: it joins the divisor while that can hold it. One that cannot
    // is at least 2^128 > 2a, so the quotient rounds to 0.
    for (; shift < 0; ++shift) {
        if (b > ~Wide(0) / 10)
            return Money{};
        b *= 10;
    }
    Wide q = a / b, r = a % b;
    if (q > MaxMagnitude)
        return std::nullopt;
    // A positive shift only happens with the divisor as given (below 2^64), so r x 10 fits;
    // q passes the limit within about forty steps since a >= 1.
    for (; shift > 0; --shift) {
        r *= 10;
        q = q * 10 + r / b;
        r %= b;
        if (q > MaxMagnitude)
            return std::nullopt;
    }
    const Wide twice = r * 2;
    const bool up = twice > b
        || (twice == b && (rule == Rounding::HalfAwayFromZero || (q & 1) != 0));
    if (up && ++q > MaxMagnitude)
        return std::nullopt;
    const auto m = std::int64_t(std::uint64_t(q));
    return Money::fromRaw(negative ? -m : m);
}

// A finite double as digits x 10^exponent: its shortest decimal text, so 0.1 is 1 x 10^-1.
struct ShortDecimal {
    std::uint64_t digits = 0;
    int exponent = 0;
    bool negative = false;
};

std::optional<ShortDecimal> shortDecimal(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    ShortDecimal d;
    // A value of at most eight decimals (a price, a rate, an index number) is its whole number
    // of hundred-millionths when that number divided back gives the value: then that decimal,
    // of at most 15 digits, is the one its shortest text spells (no other decimal of 15
    // digits or fewer reads as the same double).
    const double a = std::fabs(v);
    if (a != 0 && a < 1e7) {
        const double scaled = std::nearbyint(a * 1e8);
        if (scaled / 1e8 == a) {
            d.digits = std::uint64_t(scaled);
            d.exponent = -8;
            d.negative = v < 0;
            return d;
        }
    }
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    int fraction = 0;
    bool afterPoint = false;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p == '.') {
            afterPoint = true;
            continue;
        }
        d.digits = d.digits * 10 + std::uint64_t(*p - '0');  // at most 17 digits
        if (afterPoint)
            ++fraction;
    }
    int exp = 0;
    if (p < res.ptr)
        std::from_chars(p + (p[1] == '+' ? 2 : 1), res.ptr, exp);
    d.exponent = exp - fraction;
    return d;
}

} // namespace

std::optional<Money> Money::fromDouble(double v)
{
    const auto d = shortDecimal(v);
    if (!d)
        return std::nullopt;
    return scaledQuotient(d->digits, 1, d->exponent + 4LL, d->negative, Rounding::HalfEven);
}

namespace {

// digits x 10^exponent10 / divisor (divisor >= 1), rounded once to `decimals` (0..4) by `rule`,
// as money; nullopt when it does not fit.
std::optional<Money> decimalQuotient(std::string_view digits, long long exponent10, bool negative,
                                     std::uint64_t divisor, int decimals, Rounding rule)
{
    const size_t lead = digits.find_first_not_of('0');
    if (lead == std::string_view::npos)
        return Money{};
    digits.remove_prefix(lead);
    decimals = std::clamp(decimals, 0, 4);
    // The divisor is at most 10^k.
    long long k = 0;
    for (Wide p = 1; p < divisor; p *= 10)
        ++k;
    // At least 10^19 ten-thousandths: beyond the range whatever the digits.
    if (exponent10 + 4 + (long long)digits.size() - 1 - k >= 19)
        return std::nullopt;
    // In units of the last place kept.
    long long shift = exponent10 + decimals;
    // A whole number of ten-thousandths below 10^18 (every amount read from a text, as a rule)
    // is exact without dividing.
    if (divisor == 1 && shift >= 0 && (long long)digits.size() + exponent10 + 4 <= 18) {
        std::int64_t a = 0;
        for (char c : digits)
            a = a * 10 + (c - '0');
        for (long long j = 0; j < exponent10 + 4; ++j)
            a *= 10;
        return Money::fromRaw(negative ? -a : a);
    }
    // Digits far below the rounding place only tell a half from more than a half: keep 38
    // of them and mark a dropped non-zero rest in the last one kept.
    constexpr size_t Kept = 38;
    std::string head(digits.substr(0, std::min(Kept, digits.size())));
    if (digits.size() > Kept) {
        shift += (long long)(digits.size() - Kept);
        if (head.back() == '0' && digits.substr(Kept).find_first_not_of('0') != std::string_view::npos)
            head.back() = '1';
    }
    Wide a = 0;
    for (char c : head)
        a = a * 10 + unsigned(c - '0');
    const std::optional<Money> kept = scaledQuotient(a, divisor, shift, negative, rule);
    std::int64_t r = kept ? kept->raw() : 0;
    for (int i = decimals; kept && i < 4; ++i)
        if (__builtin_mul_overflow(r, 10, &r))
            return std::nullopt;
    return kept ? std::optional<Money>(Money::fromRaw(r)) : std::nullopt;
}

} // namespace

std::optional<Money> Money::fromDecimal(std::string_view digits, int exponent10, bool negative,
                                        Rounding rule)
{
    return decimalQuotient(digits, exponent10, negative, 1, 4, rule);
}

std::optional<Money> Money::fromDecimalRounded(std::string_view digits, int exponent10, bool negative,
                                               double divisor, int decimals, Rounding rule)
{
    const auto d = shortDecimal(divisor);
    if (!d || d->digits == 0)
        return std::nullopt;
    return decimalQuotient(digits, (long long)exponent10 - d->exponent, negative != d->negative, d->digits,
                           decimals, rule);
}

std::optional<Money> Money::fromDoubleRounded(double v, double divisor, int decimals, Rounding rule)
{
    const auto d = shortDecimal(v);
    if (!d)
        return std::nullopt;
    return fromDecimalRounded(std::to_string(d->digits), d->exponent, d->negative, divisor, decimals, rule);
}

std::optional<Money> Money::times(Money quantity, Rounding rule) const
{
    const Wide product = Wide(magnitude(raw_)) * magnitude(quantity.raw_);
    return scaledQuotient(product, 1, -4, (raw_ < 0) != (quantity.raw_ < 0), rule);
}

std::optional<Money> Money::dividedBy(Money quantity, Rounding rule) const
{
    if (quantity.isZero())
        return std::nullopt;
    return scaledQuotient(magnitude(raw_), magnitude(quantity.raw_), 4,
                          (raw_ < 0) != (quantity.raw_ < 0), rule);
}

std::optional<Money> Money::times(double ratio, Rounding rule) const
{
    const auto d = shortDecimal(ratio);
    if (!d)
        return std::nullopt;
    return scaledQuotient(Wide(magnitude(raw_)) * d->digits, 1, d->exponent,
                          (raw_ < 0) != d->negative, rule);
}

std::optional<Money> Money::dividedBy(double ratio, Rounding rule) const
{
    const auto d = shortDecimal(ratio);
    if (!d || d->digits == 0)
        return std::nullopt;
    return scaledQuotient(magnitude(raw_), d->digits, -(long long)d->exponent,
                          (raw_ < 0) != d->negative, rule);
}

std::optional<Money> Money::mulDiv(Money numerator, Money denominator, Rounding rule) const
{
    if (denominator.isZero())
        return std::nullopt;
    // raw x raw / raw is already in ten-thousandths.
    const Wide product = Wide(magnitude(raw_)) * magnitude(numerator.raw_);
    const bool negative = ((raw_ < 0) != (numerator.raw_ < 0)) != (denominator.raw_ < 0);
    return scaledQuotient(product, magnitude(denominator.raw_), 0, negative, rule);
}

std::optional<Money> Money::roundedTo(int decimals, Rounding rule) const
{
    if (decimals >= 4)
        return *this;
    std::int64_t unit = 1;
    for (int i = std::max(decimals, 0); i < 4; ++i)
        unit *= 10;
    // Amounts are rounded to cents row after row: in whole 64-bit numbers when they fit.
    if (const std::uint64_t a = magnitude(raw_); a < (std::uint64_t(1) << 62)) {
        const std::uint64_t u = std::uint64_t(unit), rest = a % u;
        std::uint64_t q = a / u;
        if (2 * rest > u || (2 * rest == u && (rule == Rounding::HalfAwayFromZero || (q & 1) != 0)))
            ++q;
        const auto r = std::int64_t(q * u);
        return fromRaw(raw_ < 0 ? -r : r);
    }
    const auto units = scaledQuotient(magnitude(raw_), std::uint64_t(unit), 0, raw_ < 0, rule);
    std::int64_t r = 0;
    if (!units || __builtin_mul_overflow(units->raw(), unit, &r) || r == Min)
        return std::nullopt;
    return fromRaw(r);
}

std::int64_t Money::toWhole(Rounding rule) const
{
    // At most 922,337,203,685,478: never refused.
    return scaledQuotient(magnitude(raw_), std::uint64_t(Scale), 0, raw_ < 0, rule)->raw();
}

Money ShareOfTotal(Money total, Money through, Money whole)
{
    if (whole.raw() <= 0 || through >= whole)
        return total;
    if (through.raw() <= 0)
        return {};
    // total x through / (whole x 100) to four decimals is the share in whole cents.
    const auto hundredfold = Money::fromRaw(whole.raw()).times(Money::fromInt(100), Rounding::HalfEven);
    const auto cents = hundredfold ? total.mulDiv(through, *hundredfold, Rounding::HalfAwayFromZero) : std::nullopt;
    if (!cents || cents->raw() > std::numeric_limits<std::int64_t>::max() / 100
        || cents->raw() < std::numeric_limits<std::int64_t>::min() / 100)
        return total;
    return Money::fromRaw(cents->raw() * 100);
}

Money RemainingCostBase(Money total, Money whole, Money held)
{
    const Money soldBefore = std::max(Money{}, whole - held);
    return total - ShareOfTotal(total, soldBefore, whole);
}

} // namespace vemo
