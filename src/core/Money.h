#pragma once
// Fixed-point money and quantities: a 64-bit integer scaled by 10,000 (four decimals),
// the form every record stores and every total is summed in.
#include <QString>
#include <cmath>
#include <compare>
#include <cstdint>
#include <optional>

namespace vemo {

class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(std::int64_t raw) { Money m; m.raw_ = raw; return m; }
    static constexpr Money fromInt(std::int64_t whole) { return fromRaw(whole * Scale); }
    // Rounds half to even at the fourth decimal, as the currency conversion does.
    // nullopt when the value is not finite or does not fit.
    static std::optional<Money> fromDouble(double v)
    {
        if (!std::isfinite(v))
            return std::nullopt;
        const double scaled = v * double(Scale);
        if (scaled >= 9.2233720368547758e18 || scaled <= -9.2233720368547758e18)
            return std::nullopt;
        return fromRaw(static_cast<std::int64_t>(std::nearbyint(scaled)));
    }
    // Like fromDouble, 0 for values that cannot be represented.
    static Money fromDoubleOrZero(double v) { return fromDouble(v).value_or(Money{}); }

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return double(raw_) / double(Scale); }
    constexpr bool isZero() const { return raw_ == 0; }

    constexpr Money operator+(Money o) const { return fromRaw(raw_ + o.raw_); }
    constexpr Money operator-(Money o) const { return fromRaw(raw_ - o.raw_); }
    constexpr Money operator-() const { return fromRaw(-raw_); }
    Money& operator+=(Money o) { raw_ += o.raw_; return *this; }
    Money& operator-=(Money o) { raw_ -= o.raw_; return *this; }
    constexpr auto operator<=>(const Money&) const = default;

    // Plain decimal text with up to four decimals, no separators ("-1234.5").
    QString toPlainString() const
    {
        std::int64_t a = raw_ < 0 ? -raw_ : raw_;
        QString s = QString::number(a / Scale);
        std::int64_t frac = a % Scale;
        if (frac) {
            QString f = QString::number(frac).rightJustified(4, QLatin1Char('0'));
            while (f.endsWith(QLatin1Char('0')))
                f.chop(1);
            s += QLatin1Char('.') + f;
        }
        return raw_ < 0 ? QLatin1Char('-') + s : s;
    }

private:
    std::int64_t raw_ = 0;
};

} // namespace vemo
