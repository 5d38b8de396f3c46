#include "reports/FinYear.h"
#include "core/WindowNames.h"

namespace vemo {

FinYearCaptions FinYearCaptionsOf(const QString& RepKey)
{
    auto three = [](const char* report, const char* range) {
        const QString all = QString::fromLatin1(report) + QStringLiteral(" - All Transactions");
        return FinYearCaptions{all, all, QString::fromLatin1(report) + QString::fromLatin1(range)};
    };
    if (RepKey == QLatin1String("PStatusClsc"))
        return three("Status Report", " - Date Range");
    if (RepKey == QLatin1String("Deposits"))
        return three("Deposits Report", " - Date Range");
    if (RepKey == QLatin1String("Property"))
        return three("Property Report", " - Date Range");
    if (RepKey == QLatin1String("TransRep"))
        return three("Transaction Report", " - By Date Range");
    if (RepKey == QLatin1String("RealCG"))
        return three("Realised Capital Gains", " - By Date Range");
    // The income and GST captions follow the mode as the others do (the income one stayed
    // "All Transactions" over a date range, the GST one named the status report).
    if (RepKey == QLatin1String("PFIncome"))
        return three("Income Report", " - By Date Range");
    if (RepKey == QLatin1String("GSTRep"))
        return three("GST Paid Report", " - By Date Range");
    return {};
}

QString FinYearWindowOf(const QString& RepKey)
{
    if (RepKey == QLatin1String("PStatusClsc") || RepKey == QLatin1String("PFIncome")
        || RepKey == QLatin1String("RealCG"))
        return Win::Status;
    if (RepKey == QLatin1String("Deposits"))
        return Win::Deposits;
    if (RepKey == QLatin1String("Property"))
        return Win::Property;
    if (RepKey == QLatin1String("TransRep") || RepKey == QLatin1String("GSTRep"))
        return Win::COStatus;
    return {};
}

} // namespace vemo
