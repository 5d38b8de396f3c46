#include "portfolio/Records.h"
#include "portfolio/Sorts.h"
#include <algorithm>

namespace vemo {

#define VEMO_RECORD_CODEC_IMPL(R)                                                                 \
    QByteArray R::encode() const { return reccodec::encode(*this); }                              \
    R R::decode(QByteArrayView bytes) { return reccodec::decode<R>(bytes); }

VEMO_RECORD_CODEC_IMPL(EqyRecord)
VEMO_RECORD_CODEC_IMPL(DivRecord)
VEMO_RECORD_CODEC_IMPL(OptRecord)
VEMO_RECORD_CODEC_IMPL(DepRecord)
VEMO_RECORD_CODEC_IMPL(ProRecord)
VEMO_RECORD_CODEC_IMPL(PFHeadRecord)
VEMO_RECORD_CODEC_IMPL(AsxRecord)
VEMO_RECORD_CODEC_IMPL(MiscRecord)
VEMO_RECORD_CODEC_IMPL(CodeHeldRecord)

#undef VEMO_RECORD_CODEC_IMPL

std::optional<Money> ClosedContractsCost(const OptRecord& o, Money n)
{
    if (!(o.Contracts > Money{}))
        return std::nullopt;
    const Money before = std::clamp(o.Contracts - o.OpenContracts, Money{}, o.Contracts);
    const auto after = before.plus(n);
    if (!after)
        return std::nullopt;
    return ShareOfTotal(o.TotalCost, *after, o.Contracts) - ShareOfTotal(o.TotalCost, before, o.Contracts);
}

std::optional<Money> OpenContractsCost(const OptRecord& o)
{
    if (!(o.Contracts > Money{}) || o.OpenContracts < Money{} || o.OpenContracts > o.Contracts)
        return std::nullopt;
    return o.TotalCost - ShareOfTotal(o.TotalCost, o.Contracts - o.OpenContracts, o.Contracts);
}

bool DepositIncomeInBank(const DepRecord& r)
{
    if (r.TranType.trimmedBytes() != QByteArrayView("I"))
        return false;
    const QByteArrayView acct = r.BankAcct.trimmedBytes();
    bool any = false;
    for (const char c : acct) {
        if (c < '0' || c > '9')
            return false;
        any = any || c != '0';
    }
    return any;
}

QString ShareCodeOf(const QString& optionCode) { return UpperCode(optionCode.trimmed().left(3)); }

bool IsShareOwnCode(const QString& optionCode)
{
    const QString code = UpperCode(optionCode.trimmed());
    return !code.isEmpty() && code == ShareCodeOf(code);
}

} // namespace vemo
