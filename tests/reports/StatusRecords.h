/*
 * Fills records from a few arguments and fixed values, returning each by value so a test can alter
 * it further. No figure is worked out from another, so the caller must pass amounts that agree.
 */
#pragma once
// Small records of the status reports: a share sale with its stored figures, an option
// closing and a dividend.
#include "reports/PositionBuilderFixture.h"

namespace vemo::testing {

inline EqyRecord sale(const char* code, const char* date, const char* gain, const char* proceeds = "1000")
{
    EqyRecord r = trade(code, date, "S", "100", proceeds);
    r.UnitPrice = 10.0f;
    r.Charges = m("29.95");
    r.GSTPaid = m("2.72");
    r.CPI = 148.4f;
    r.BuyDate = QStringLiteral("20010315");
    r.BuyCharges = m("19.95");
    r.BuyCost = m("800");
    r.BuyCPI = 132.5f;
    // Both gains get the same figure, so a test that must tell them apart changes one afterwards.
    // The default proceeds less BuyCost give 1000 - 800 = 200, but whatever is passed is stored.
    r.IndexedGain = m(gain);
    r.Gain = m(gain);
    return r;
}

inline OptRecord optSale(const char* kind, const char* code, const char* profitLoss, const char* contracts = "2",
                         const char* buyCost = "300")
{
    OptRecord r;
    r.Code = QString::fromLatin1(code);
    r.TranDate = QStringLiteral("20040210");
    r.OptKind = QString::fromLatin1(kind);
    r.Contracts = m(contracts);
    r.ContractPrice = m("0.25");
    r.Charges = m("15");
    // Stays 485 whatever contracts or buyCost is passed.
    r.TotalCost = m("485");
    r.BuyCost = m(buyCost);
    r.BuyDate = QStringLiteral("20031105");
    r.ProfitLoss = m(profitLoss);
    return r;
}

inline DivRecord dividend(const char* code, const char* date, const char* franked, const char* unfranked = "0",
                          const char* withTax = "0", const char* imputed = "0")
{
    DivRecord r;
    r.Code = QString::fromLatin1(code);
    r.TranDate = QString::fromLatin1(date);
    r.TranType = QStringLiteral("D");
    r.Franked = m(franked);
    r.Unfranked = m(unfranked);
    r.WithTax = m(withTax);
    // Not derived from franked: left out, it is 0 even for a franked dividend.
    r.ImputedCredit = m(imputed);
    return r;
}

} // namespace vemo::testing
