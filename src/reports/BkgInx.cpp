#include "reports/BkgInx.h"
#include "reports/PositionCells.h"
#include "adjust/IndexNumbers.h"
#include "adjust/IndexedGain.h"
#include "core/Numbers.h"
#include "core/Dates.h"
#include "core/Format.h"
#include "core/Prompter.h"
#include "core/SettingsStore.h"
#include <cmath>

namespace vemo {

QString BkgInxProposal::indexLabel() const
{
    QString first;
    switch (source) {
    case Source::Latest:
        first = QStringLiteral("The latest CPI Index Factor on file is for quarter ending ") + quarter;
        break;
    case Source::OnFile:
        first = QStringLiteral("The CPI Index Factor on file for the price date is for quarter ending ") + quarter;
        break;
    case Source::FixedByLaw:
        first = QStringLiteral("The CPI Index Factor is fixed by law after 30/9/99: that of quarter ending ") + quarter;
        break;
    case Source::None:
        first = (quarter.isEmpty() ? QStringLiteral("No CPI Index Factor on file")
                                   : QStringLiteral("No CPI Index Factor on file for quarter ending ") + quarter)
                + QStringLiteral(" - indexed figures left blank");
        break;
    }
    return first + QLatin1Char('\n') + QStringLiteral("Enter the index number to use");
}

bool BkgInxProposal::asksAbout(float typed) const
{
    return source == Source::FixedByLaw && typed != indexation::FrozenIndex;
}

QString BkgInxProposal::frozenQuestion(float typed) const
{
    const QString given = typed == 0 ? QStringLiteral("no index number")
                                     : QStringLiteral("the index number ") + GeneralNumber(SingleValue(typed));
    return QStringLiteral("For a valuation after 30/9/99 the law fixes the index number at ")
        + GeneralNumber(SingleValue(indexation::FrozenIndex)) + QStringLiteral(", that of the quarter ending ")
        + quarter + QLatin1Char('.') + NL + QStringLiteral("Value with ") + given + QStringLiteral(" instead?");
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
    using Source = BkgInxProposal::Source;
    BkgInxProposal p;
    const long long priceDate = DateNumber(priceDateYmd);
    if (priceDate > indexation::FreezeDate) {
        // After the freeze every disposal is indexed to the September 1999 quarter: the
        // program's own number, whatever the list holds or lacks.
        p.source = Source::FixedByLaw;
        p.IndexNo = indexation::FrozenIndex;
        p.quarter = QuarterEndingOf(QString::number(indexation::FreezeDate));
    } else {
        // What the list can give; its damage is told where its figures are used.
        IndexTable table;
        if (FileError e = ReadIndexTable(indexFilePath(sysPath), table); e && e.number != FileErr::BadFileFormat)
            p.indexUnread = e;
        if (priceDate == 0) {
            // The latest quarter the list answers for, wherever it holds it (rows are saved as
            // typed); a quarter held with two different numbers is not one.
            if (const IndexEntry* latest = LatestIndexQuarter(table)) {
                p.source = Source::Latest;
                p.IndexNo = latest->index;
                p.quarter = YmdToShortDisplay(latest->ymd);
            }
        } else {
            // Valued before the freeze: the index of the price date's own quarter.
            bool found = false;
            GetCpiIndex(table, priceDateYmd, p.IndexNo, found);
            p.source = found ? Source::OnFile : Source::None;
            p.quarter = QuarterEndingOf(priceDateYmd);
        }
    }
    p.indexText = p.source == Source::None ? QString() : GeneralNumber(SingleValue(p.IndexNo));

    const QString saved = GetSetting(QStringLiteral("Brokerage"), QString(), &p.settingsUnread).trimmed();
    p.brokerageText = saved.isEmpty() || !IsNumericText(saved) ? QStringLiteral("1")
                                                              : GeneralNumber(Val(saved));
    p.deductionText = taxDednPct.raw() > 0 ? GeneralNumber(taxDednPct) : QStringLiteral("50");
    if (!p.settingsUnread)
        p.losses = GetSetting(QStringLiteral("Losses"), QString(), &p.settingsUnread).trimmed() == QLatin1String("True");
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
    float index = 0;  // blank: none
    if (!idx.isEmpty()) {
        // 0, a negative number or an absurd one is no index to value at.
        if (!IsNumericText(idx) || !UsableIndex(Val(idx)))
            return BkgInxResult::BadIndex;
        index = float(Val(idx));
    }
    choice.IndexNo = index;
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
