#pragma once
// The values of trades as a real portfolio holds them: each trade its own date, unit price,
// units, charges, GST, holder number and average price, so that no report meets the same
// value row after row (as it would on made-up data, and its texts would come from caches).
// Seeded, so that every run and every side of a comparison sees the same file.
#include "core/Money.h"
#include <QString>
#include <cstdint>
#include <random>

namespace vemo::bench {

class VariedTrades {
public:
    explicit VariedTrades(unsigned seed = 7) : rng_(seed) {}

    unsigned pick(unsigned n) { return unsigned(rng_() % n); }

    // A real date from `firstYear` to `lastYear`.
    QString date(int firstYear = 1990, int lastYear = 2009)
    {
        return QStringLiteral("%1%2%3")
            .arg(firstYear + int(pick(unsigned(lastYear - firstYear + 1))))
            .arg(1 + pick(12), 2, 10, QLatin1Char('0'))
            .arg(1 + pick(28), 2, 10, QLatin1Char('0'));
    }
    // A unit price of a cent to a hundred dollars, mostly to the tenth of a cent, some to four
    // decimals.
    float price() { return pick(5) == 0 ? float(1 + pick(999999)) / 10000.0f : float(10 + pick(99990)) / 1000.0f; }
    // Whole units mostly, now and then a fraction (a reinvested dividend).
    Money units()
    {
        const std::int64_t whole = 1 + std::int64_t(pick(20000));
        return Money::fromRaw(whole * 10000 + (pick(10) == 0 ? std::int64_t(pick(10000)) : 0));
    }
    // Brokerage from none to a few hundred dollars, in ten-thousandths.
    Money charges() { return pick(20) == 0 ? Money{} : Money::fromRaw(std::int64_t(50000 + pick(5000000))); }
    // A tenth of the charges, to the cent (none with no charges).
    Money gstOf(Money charges) { return Money::fromRaw(charges.raw() / 1100 * 100); }
    // An amount up to `dollars`, in ten-thousandths.
    Money amount(unsigned dollars) { return Money::fromRaw(std::int64_t(pick(dollars)) * 10000 + std::int64_t(pick(10000))); }
    // A signed amount of up to `dollars` either way.
    Money gain(unsigned dollars) { return Money::fromRaw(std::int64_t(amount(2 * dollars).raw()) - std::int64_t(dollars) * 10000); }
    // units x price + charges, to the cent.
    static Money costOf(Money units, float price, Money charges)
    {
        const double c = units.toDouble() * double(price) + charges.toDouble();
        return Money::fromRaw(std::int64_t(c * 100.0 + 0.5) * 100);
    }
    // A trade's units, unit price, charges and the total cost they make, drawn in that order.
    template <class Record>
    void trade(Record& r)
    {
        r.Units = units();
        r.UnitPrice = price();
        r.Charges = charges();
        r.TotalCost = costOf(r.Units, r.UnitPrice, r.Charges);
    }
    // A holder number of the kind the registries issue (SRN or HIN).
    QString holder() { return QStringLiteral("%1%2").arg(pick(2) ? 'X' : 'I').arg(pick(100000000), 10, 10, QLatin1Char('0')); }
    // An index number of the kind the CPI tables hold.
    float indexNumber() { return float(600 + pick(1000)) / 10.0f; }

private:
    std::mt19937 rng_;
};

} // namespace vemo::bench
