#include "reports/BkgInx.h"
#include "reports/PositionCells.h"
#include "adjust/IndexNumbers.h"
#include "adjust/IndexedGain.h"
#include "core/Numbers.h"
#include "core/Dates.h"
#include "core/Format.h"
#include "core/SettingsStore.h"
#include <cmath>

namespace vemo {

QString BkgInxProposal::indexLabel() const
{
    return QStringLiteral("The latest CPI Index Factor on file is for quarter ending ") + quarter
        + QLatin1Char('\n') + QStringLiteral("Enter the index number to use");
}

QString BkgInxProposal::brokerageLabel()
{
    return QStringLiteral("A percentage for brokerage can be deducted from the assumed sale.")
        + QLatin1Char('\n') + QStringLiteral("Enter the percentage to use");
}

QString BkgInxProposal::deductionLabel()
{
    return QStringLiteral("Allowable percentage deduction from profit after 1/10/99 - 50% usual.")
        + QLatin1Char('\n') + QStringLiteral("Enter the percentage to use");
}

BkgInxProposal FindIndex(const QString& sysPath, Money taxDednPct, const QString& priceDateYmd)
{
    BkgInxProposal p;
    IndexTable table;
    if (!ReadIndexTable(indexFilePath(sysPath), table) && !table.empty()) {
        const long long priceDate = DateNumber(priceDateYmd);
        if (priceDate == 0) {
            p.IndexNo = table.back().index;
            const QString ymd = table.back().ymd;
            p.quarter = ymd.isEmpty() ? QString() : YmdToShortDisplay(ymd);
        } else if (priceDate <= indexation::FreezeDate) {
            // Valued before the freeze: the index of the price date's own quarter.
            bool found = false;
            GetCpiIndex(table, priceDateYmd, p.IndexNo, found);
            if (found)
                p.quarter = QuarterEndingOf(priceDateYmd);
        } else {
            // After the freeze every disposal is indexed to the September 1999 quarter, however
            // far the list runs.
            const QString frozen = QString::number(indexation::FreezeDate);
            bool found = false;
            GetCpiIndex(table, frozen, p.IndexNo, found);
            if (found)
                p.quarter = QuarterEndingOf(frozen);
        }
    }
    p.indexText = GeneralNumber(SingleValue(p.IndexNo));

    const QString saved = GetSetting(QStringLiteral("Brokerage")).trimmed();
    p.brokerageText = saved.isEmpty() || !IsNumericText(saved) ? QStringLiteral("1")
                                                              : GeneralNumber(Val(saved));
    p.deductionText = taxDednPct.raw() > 0 ? GeneralNumber(taxDednPct) : QStringLiteral("50");
    p.losses = GetSetting(QStringLiteral("Losses")).trimmed() == QLatin1String("True");
    return p;
}

float BrokerageFromText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 1;
    if (IsNumericText(t))
        return float(Val(t));
    // The number before the first "%" counts; what follows that sign is not read.
    const qsizetype sign = t.indexOf(QLatin1Char('%'));
    if (sign >= 0) {
        const QString before = t.left(sign).trimmed();
        if (before.isEmpty())
            return 0;
        if (IsNumericText(before))
            return float(Val(before));
    }
    return 1;
}

BkgInxResult BkgInxAnswer(const QString& indexText, const QString& brokerageText,
                          const QString& deductionText, bool losses, GainsChoice& choice)
{
    const QString idx = indexText.trimmed();
    if (idx.isEmpty() || !IsNumericText(idx))
        return BkgInxResult::BadIndex;
    // 0, a negative number or an absurd one is no index to value at.
    const double index = Val(idx);
    if (!UsableIndex(index))
        return BkgInxResult::BadIndex;
    choice.IndexNo = float(index);
    const float brokerage = BrokerageFromText(brokerageText);
    if (std::isfinite(brokerage))
        choice.BrokeragePct = brokerage;

    const QString ded = deductionText.trimmed();
    bool overflow = false;
    const Money pct = ValMoney(ded, &overflow);
    if (!IsNumericText(ded) || overflow || pct.raw() <= 0 || pct > Money::fromInt(100))
        return BkgInxResult::BadDeduction;
    choice.TaxDednPct = pct;
    choice.WithLosses = losses;
    return BkgInxResult::Ok;
}

void SaveBkgInxSettings(const GainsChoice& choice)
{
    SaveSetting(QStringLiteral("Losses"), choice.WithLosses ? QStringLiteral("True") : QStringLiteral("False"));
    SaveSetting(QStringLiteral("Brokerage"), StrNumber(SingleValue(choice.BrokeragePct)));
}

} // namespace vemo
