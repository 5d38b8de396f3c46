#pragma once
// The amounts of one dividend, of one code's dividends or of a whole section, as the status
// and income reports add them up.
#include "portfolio/Records.h"
#include "core/CurrentPortfolio.h"
#include "core/Money.h"
#include <array>

namespace vemo {

struct DividendSums {
    Money received;  // net cash: franked + unfranked - withholding tax + the extended amounts included
    Money unfranked, franked, imputed, withTax;
    std::array<Money, 6> ext{};  // the six extended amounts, included or not

    // One dividend; an extended amount is included when its box is flagged 1. `included`
    // receives the sum of those included.
    static DividendSums of(const DivRecord& r, const std::array<ExtDivHead, 7>& heads, Money* included = nullptr)
    {
        DividendSums d;
        d.unfranked = r.Unfranked;
        d.franked = r.Franked;
        d.imputed = r.ImputedCredit;
        d.withTax = r.WithTax;
        d.ext = {r.ExtDiv1, r.ExtDiv2, r.ExtDiv3, r.ExtDiv4, r.ExtDiv5, r.ExtDiv6};
        Money in;
        for (size_t k = 0; k < d.ext.size(); ++k)
            if (heads[k].flag == 1)
                in += d.ext[k];
        d.received = r.Franked + r.Unfranked - r.WithTax + in;
        if (included)
            *included = in;
        return d;
    }

    void add(const DividendSums& o)
    {
        received += o.received;
        unfranked += o.unfranked;
        franked += o.franked;
        imputed += o.imputed;
        withTax += o.withTax;
        for (size_t k = 0; k < ext.size(); ++k)
            ext[k] += o.ext[k];
    }
    Money other() const
    {
        Money m;
        for (const Money& e : ext)
            m += e;
        return m;
    }
    bool isZero() const
    {
        if (!received.isZero() || !unfranked.isZero() || !franked.isZero() || !imputed.isZero() || !withTax.isZero())
            return false;
        for (const Money& m : ext)
            if (!m.isZero())
                return false;
        return true;
    }
};

} // namespace vemo
