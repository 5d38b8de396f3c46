#include "entry/EntryTypes.h"

namespace vemo {

const std::vector<EntrySectionDef>& EntrySections()
{
    static const std::vector<EntrySectionDef> s = {
        {QStringLiteral("KeyEQ"), QStringLiteral("EQUITIES / FUNDS"), QLatin1Char('E')},
        {QStringLiteral("KeyFD"), QStringLiteral("DEPOSITS"), QLatin1Char('D')},
        {QStringLiteral("KeyPR"), QStringLiteral("PROPERTY"), QLatin1Char('P')},
    };
    return s;
}

namespace {
const std::vector<std::vector<EntryTypeDef>>& tabs()
{
    using namespace EntryType;
    static const std::vector<std::vector<EntryTypeDef>> t = {
        {
            {Buy, QStringLiteral("Buy"), QStringLiteral("kBuy"), QStringLiteral("B"), 311},
            {Instalment, QStringLiteral("Instalmemt"), QStringLiteral("kInstal"), QString(), 312},
            {Sell, QStringLiteral("Sell"), QStringLiteral("kSell"), QStringLiteral("S"), 313},
            {Dividend, QStringLiteral("Dividend"), QStringLiteral("kDiv"), QStringLiteral("D"), 314},
            {DividendReinvest, QStringLiteral("Dividend Reinvestment"), QStringLiteral("kDivRI"),
             QStringLiteral("D"), 314},
        },
        {
            {DepositWithdrawal, QStringLiteral("Deposit / Withdrawal"), QStringLiteral("kDepDW"),
             QStringLiteral("C"), 330},
            {InterestExpenses, QStringLiteral("Interest / Expenses"), QStringLiteral("kDepIE"),
             QStringLiteral("I"), 331},
        },
        {
            {Purchase, QStringLiteral("Purchase"), QStringLiteral("kProPur"), QStringLiteral("A"), 350},
            {Disposal, QStringLiteral("Disposal"), QStringLiteral("kProDisp"), QStringLiteral("X"), 351},
            {Expenses, QStringLiteral("Expenses"), QStringLiteral("kProExp"), QStringLiteral("E"), 352},
            {Rent, QStringLiteral("Rent"), QStringLiteral("kProRent"), QStringLiteral("R"), 353},
        },
    };
    return t;
}
} // namespace

const std::vector<EntryTypeDef>& EntryTypeTabs(int section)
{
    return tabs().at(size_t(section));
}

const EntryTypeDef& EntryTypeOf(int index)
{
    for (const auto& section : tabs())
        for (const EntryTypeDef& d : section)
            if (d.index == index)
                return d;
    return tabs()[0][0];
}

int EntrySectionOf(int index)
{
    for (size_t s = 0; s < tabs().size(); ++s)
        for (const EntryTypeDef& d : tabs()[s])
            if (d.index == index)
                return int(s);
    return 0;
}

QString NormType(const QString& trType) { return trType.trimmed().toUpper(); }

QString EntryTypeName(const QString& trType, bool divReinvest)
{
    const QString t = NormType(trType);
    if (t == QLatin1String("1"))
        return QStringLiteral("Initial purchase");
    if (IsInstalmentType(t)) {
        const char* th = t == QLatin1String("2") ? "nd" : t == QLatin1String("3") ? "rd" : "th";
        return t + QLatin1String(th) + QStringLiteral(" instalment");
    }
    if (t == QLatin1String("D"))
        return EntryTypeOf(divReinvest ? EntryType::DividendReinvest : EntryType::Dividend).caption;
    for (const auto& section : tabs())
        for (const EntryTypeDef& d : section)
            if (!d.code.isEmpty() && d.code == t)
                return d.caption;
    return t;
}

bool IsInstalmentType(const QString& t)
{
    return t.size() == 1 && t[0] >= QLatin1Char('1') && t[0] <= QLatin1Char('9');
}

bool IsLaterInstalmentType(const QString& t) { return IsInstalmentType(t) && t != QLatin1String("1"); }

bool IsShareTradeType(const QString& t)
{
    return t == QLatin1String("B") || t == QLatin1String("S") || IsInstalmentType(t);
}

bool UsesSecurityCodeList(const QString& t) { return IsShareTradeType(t) || t == QLatin1String("D"); }

} // namespace vemo
