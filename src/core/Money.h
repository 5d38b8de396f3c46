#pragma once
// Fixed-point money and quantities: a 64-bit integer scaled by 10,000 (four decimals),
// the form every record stores and every total is summed in.
//
// All arithmetic on money is here and exact. Sums saturate at the ends of the 64-bit range;
// every product, quotient, conversion and rounding names its rounding rule and gives nullopt
// for a result beyond +-922,337,203,685,477.5807, so no caller can overflow or negate its way
// into undefined behaviour. A double enters as its shortest decimal text (the digits that were
// typed or read), never through binary arithmetic.
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <compare>  // last: Qt's moc cannot parse it when it comes first

namespace vemo {

// How a result is brought to the decimals it keeps.
enum class Rounding {
    HalfEven,          // a half goes to the even neighbour, as the currency conversion does
    HalfAwayFromZero,  // a half goes away from zero, as the formatter shows numbers
};

class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(std::int64_t raw) { Money m; m.raw_ = raw; return m; }
    // A whole amount; saturates at the ends of the range.
    static constexpr Money fromInt(std::int64_t whole)
    {
        std::int64_t r = 0;
        if (__builtin_mul_overflow(whole, Scale, &r))
            r = whole < 0 ? Min : Max;
        return fromRaw(r);
    }
    // The value of a double to four decimals, halves to even; nullopt when it is not finite
    // or does not fit.
    static std::optional<Money> fromDouble(double v);
    // Like fromDouble, 0 for values that cannot be represented.
    static Money fromDoubleOrZero(double v) { return fromDouble(v).value_or(Money{}); }
    // The decimal number digits x 10^exponent10 (digits '0'..'9' only, any length), negated
    // when `negative`, to four decimals by `rule`; nullopt when it does not fit.
    static std::optional<Money> fromDecimal(std::string_view digits, int exponent10, bool negative,
                                            Rounding rule);
    // A value read from outside (a close, a price in a text), divided by `divisor` (a unit such
    // as 100 for cents, taken at its shortest decimal digits) and rounded once, from the value
    // as written, to `decimals` (0..4) by `rule`: never to four decimals first, so 1.06845 is
    // 1.068 at three, not 1.0685 and then 1.069. The value is the decimal number
    // digits x 10^exponent10, or a double at its shortest decimal digits. nullopt when `divisor`
    // is 0 or not finite, `v` is not finite, or the result does not fit.
    static std::optional<Money> fromDecimalRounded(std::string_view digits, int exponent10, bool negative,
                                                   double divisor, int decimals, Rounding rule);
    static std::optional<Money> fromDoubleRounded(double v, double divisor, int decimals, Rounding rule);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return double(raw_) / double(Scale); }
    constexpr bool isZero() const { return raw_ == 0; }

    // Sums and differences saturate at the ends of the range instead of wrapping.
    constexpr Money operator+(Money o) const
    {
        std::int64_t r = 0;
        if (__builtin_add_overflow(raw_, o.raw_, &r))
            r = o.raw_ < 0 ? Min : Max;
        return fromRaw(r);
    }
    constexpr Money operator-(Money o) const
    {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(raw_, o.raw_, &r))
            r = o.raw_ < 0 ? Max : Min;
        return fromRaw(r);
    }
    constexpr Money operator-() const { return raw_ == Min ? fromRaw(Max) : fromRaw(-raw_); }
    constexpr Money& operator+=(Money o) { return *this = *this + o; }
    constexpr Money& operator-=(Money o) { return *this = *this - o; }
    constexpr auto operator<=>(const Money&) const = default;
    // The sum, or nullopt where the operator would saturate.
    constexpr std::optional<Money> plus(Money o) const
    {
        std::int64_t r = 0;
        if (__builtin_add_overflow(raw_, o.raw_, &r))
            return std::nullopt;
        return fromRaw(r);
    }

    // Amount x quantity and amount / quantity (both four-decimal values), to four decimals.
    // A quotient by 0 is nullopt.
    std::optional<Money> times(Money quantity, Rounding rule) const;
    std::optional<Money> dividedBy(Money quantity, Rounding rule) const;
    // Amount x ratio and amount / ratio for a ratio held as a double (a price, a rate, an index
    // factor), taken at its shortest decimal digits. A ratio that is 0 or not finite as a
    // divisor, or not finite as a factor, is nullopt.
    std::optional<Money> times(double ratio, Rounding rule) const;
    std::optional<Money> dividedBy(double ratio, Rounding rule) const;
    // Amount x numerator / denominator with one rounding at the end (a share of a cost, a
    // percentage of a total); a denominator of 0 is nullopt.
    std::optional<Money> mulDiv(Money numerator, Money denominator, Rounding rule) const;
    // Rounded to `decimals` (0..4; fewer than 0 counts as 0).
    std::optional<Money> roundedTo(int decimals, Rounding rule) const;
    // The nearest whole number by `rule`; always fits.
    std::int64_t toWhole(Rounding rule) const;

private:
    static constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    static constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
    std::int64_t raw_ = 0;
};

// The part of `total` that the first `through` of `whole` units (contracts, shares) carry, to
// the cent and rounded once (halves away from zero); the whole total once `through` reaches
// `whole`. A part taken as the difference of two of these, and the rest as the total less
// one, add up to the total however it is taken in parts. `whole` of 0 or less: the total.
Money ShareOfTotal(Money total, Money through, Money whole);
// What `held` of `whole` units still carry of `total` once the others have taken their shares
// (ShareOfTotal): the cost base a sale of all of them would take.
Money RemainingCostBase(Money total, Money whole, Money held);

} // namespace vemo
