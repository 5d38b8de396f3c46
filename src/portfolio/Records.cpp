#include "portfolio/Records.h"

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

} // namespace vemo
