#include "options/OptionKinds.h"
#include "portfolio/Sorts.h"

namespace vemo {

namespace {

bool isOneOf(const QString& k, std::initializer_list<const char*> codes)
{
    for (const char* c : codes)
        if (k == QLatin1String(c))
            return true;
    return false;
}

} // namespace

const std::vector<OptionChoice>& OptionChoices()
{
    static const std::vector<OptionChoice> choices{
        {0, QStringLiteral("CALL - Buy"), QStringLiteral("Purchase of Call Option"), QStringLiteral("CB")},
        {1, QStringLiteral("CALL - Sell"), QStringLiteral("Sell a purchased Call option"), QStringLiteral("CS")},
        {2, QStringLiteral("CALL - Exercise"), QStringLiteral("Exercise a purchased Call option"), QStringLiteral("CE")},
        {3, QStringLiteral("PUT - Buy"), QStringLiteral("Buy a Put option"), QStringLiteral("PB")},
        {4, QStringLiteral("PUT - Sell"), QStringLiteral("Sell a purchased Put option"), QStringLiteral("PS")},
        {5, QStringLiteral("PUT - Exercise"), QStringLiteral("Exercise a purchased Put option"), QStringLiteral("PE")},
        {8, QStringLiteral("Option Expired"), QStringLiteral("Mark selected options as expired"), QStringLiteral("oX")},
        {6, QStringLiteral("WRITE - Call"), QStringLiteral("Write a Call option"), QStringLiteral("WC")},
        {9, QStringLiteral("CALL - Buy back"), QStringLiteral("Buy back a written Call option"), QStringLiteral("BC")},
        {11, QStringLiteral("Written CALL Exercised"), QStringLiteral("Written Call has been exercised"),
         QStringLiteral("EC")},
        {7, QStringLiteral("WRITE - Put"), QStringLiteral("Write a Put option"), QStringLiteral("WP")},
        {10, QStringLiteral("PUT - Buy Back"), QStringLiteral("Buy back a written Put option"), QStringLiteral("BP")},
        {12, QStringLiteral("Written PUT Exercised"), QStringLiteral("Written Put has been exercised"),
         QStringLiteral("EP")},
    };
    return choices;
}

const OptionChoice& OptionChoiceOf(int index)
{
    for (const OptionChoice& c : OptionChoices())
        if (c.index == index)
            return c;
    return OptionChoices().front();
}

QString NormKind(const QString& kind) { return kind.trimmed().toUpper(); }

QString OptionKindName(const QString& kind)
{
    for (const OptionChoice& c : OptionChoices())
        if (NormKind(c.code) == NormKind(kind))
            return c.caption;
    return kind.trimmed();
}

bool IsOpeningKind(const QString& kind) { return isOneOf(NormKind(kind), {"CB", "PB", "WC", "WP"}); }
bool IsSaleKind(const QString& kind) { return isOneOf(NormKind(kind), {"CS", "PS", "BC", "BP"}); }
bool IsExerciseKind(const QString& kind) { return isOneOf(NormKind(kind), {"CE", "PE", "EC", "EP"}); }
bool IsClosingKind(const QString& kind) { return IsSaleKind(kind) || IsExerciseKind(kind); }
bool IsWrittenClose(const QString& kind) { return isOneOf(NormKind(kind), {"BC", "BP", "EC", "EP"}); }
bool BuysShares(const QString& kind) { return isOneOf(NormKind(kind), {"CE", "EP"}); }
bool SellsShares(const QString& kind) { return isOneOf(NormKind(kind), {"PE", "EC"}); }

QString ClosedKind(const QString& kind)
{
    const QString k = NormKind(kind);
    if (isOneOf(k, {"CS", "CE"}))
        return QStringLiteral("CB");
    if (isOneOf(k, {"PS", "PE"}))
        return QStringLiteral("PB");
    if (isOneOf(k, {"BC", "EC"}))
        return QStringLiteral("WC");
    if (isOneOf(k, {"BP", "EP"}))
        return QStringLiteral("WP");
    return {};
}

OptionCaptions CaptionsOf(const QString& kindCode)
{
    const QString k = NormKind(kindCode);
    const QString units = QStringLiteral("Total Option Units");
    const QString shares = QStringLiteral("Total Shares");
    const QString perContract = QStringLiteral("Price per Contract");
    const QString strike = QStringLiteral("Share Price (Strike)");
    const QString cost = QStringLiteral("Total Cost");
    const QString proceeds = QStringLiteral("Total Proceeds");
    const QString aveCost = QStringLiteral("Ave.Contract Cost");
    const QString aveProceeds = QStringLiteral("Ave.Contract Proceeds");
    const QString unitCost = QStringLiteral("Ave.Option Unit Cost");
    const QString aveUnit = QStringLiteral("Ave.Unit Cost");
    const QString buyNo = QStringLiteral("Original Buy Contract No");
    const QString writeNo = QStringLiteral("Orig. Write Contract No");
    if (k == QLatin1String("CB"))
        return {QStringLiteral("CALL Contracts Bought"), perContract, cost, aveCost, units, unitCost, {}};
    if (k == QLatin1String("CS"))
        return {QStringLiteral("CALL Contracts Sold"), perContract, proceeds, aveProceeds, units,
                QStringLiteral("Ave.Option Unit Proceeds"), buyNo};
    if (k == QLatin1String("CE"))
        return {QStringLiteral("CALL Contracts Exercised"), strike, cost, {}, shares, aveUnit, buyNo};
    if (k == QLatin1String("PB"))
        return {QStringLiteral("PUT Contracts Bought"), perContract, cost, aveCost, units, unitCost, {}};
    if (k == QLatin1String("PS"))
        return {QStringLiteral("PUT Contracts Sold"), perContract, proceeds, aveProceeds, units,
                QStringLiteral("Ave.Option Unit Proceeds"), buyNo};
    if (k == QLatin1String("PE"))
        return {QStringLiteral("PUT Contracts Exercised"), strike, proceeds, {}, shares, aveUnit, buyNo};
    if (k == QLatin1String("WC"))
        return {QStringLiteral("CALL Contracts Written"), perContract, proceeds, aveProceeds, units,
                QStringLiteral("Ave Opt. Unit Proceeds"), {}};
    if (k == QLatin1String("WP"))
        return {QStringLiteral("PUT Contracts Written"), perContract, proceeds, aveProceeds, units,
                QStringLiteral("Ave Opt. Unit Proceeds"), {}};
    if (k == QLatin1String("OX"))
        return {QStringLiteral("Expired Contracts"), {}, {}, {}, {}, {}, buyNo, false};
    if (k == QLatin1String("BC"))
        return {QStringLiteral("CALL Contracts Bought"), perContract, cost, aveCost, units, unitCost, writeNo};
    if (k == QLatin1String("BP"))
        return {QStringLiteral("PUT Contracts Bought"), perContract, cost, aveCost, units, unitCost, writeNo};
    if (k == QLatin1String("EC"))
        return {QStringLiteral("W/Call Contracts Ex"), strike, proceeds, {}, shares, aveUnit, writeNo};
    if (k == QLatin1String("EP"))
        return {QStringLiteral("W/Put Contracts Ex"), strike, cost, {}, shares, aveUnit, writeNo};
    return {};
}

QString OpenContractsCaption(const QString& kind)
{
    const QString opening = ClosedKind(kind);
    if (opening == QLatin1String("CB"))
        return QStringLiteral("CALL - Open Contracts");
    if (opening == QLatin1String("PB"))
        return QStringLiteral("PUT - Open Contracts");
    if (opening == QLatin1String("WC"))
        return QStringLiteral("Written CALL - Open Contracts");
    if (opening == QLatin1String("WP"))
        return QStringLiteral("Written PUT - Open Contracts");
    return {};
}

OptionPostingSide PostingSideOf(const QString& kind)
{
    const QString k = NormKind(kind);
    if (isOneOf(k, {"CB", "PB", "BC", "BP"}))
        return {true, QStringLiteral(" Bought "), true};
    if (isOneOf(k, {"WC", "WP"}))
        return {true, QStringLiteral(" Written "), false};
    if (isOneOf(k, {"CS", "PS"}))
        return {true, QStringLiteral(" Sold "), false};
    return {};
}

} // namespace vemo
