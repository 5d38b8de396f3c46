#include "portfolio/Records.h"

#include <array>

namespace vemo {

namespace reccodec {
QString decodeText(const unsigned char* bytes, int width)
{
    static const std::array<QString, 256> single = [] {
        std::array<QString, 256> a;
        for (int b = 0; b < 256; ++b)
            a[size_t(b)] = QString(QChar(cp1252::charFor(uchar(b))));
        return a;
    }();
    constexpr int MaxCachedBlank = 64;
    static const std::array<QString, MaxCachedBlank + 1> blanks = [] {
        std::array<QString, MaxCachedBlank + 1> a;
        for (int w = 0; w <= MaxCachedBlank; ++w)
            a[size_t(w)] = QString(w, QLatin1Char(' '));
        return a;
    }();
    if (width == 1)
        return single[bytes[0]];
    if (width <= MaxCachedBlank) {
        int i = 0;
        while (i < width && bytes[i] == ' ')
            ++i;
        if (i == width)
            return blanks[size_t(width)];
    }
    return cp1252::decode(QByteArrayView(reinterpret_cast<const char*>(bytes), width));
}
} // namespace reccodec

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

QString portfolioFileName(int n, const QString& extension)
{
    return QStringLiteral("DORI%1.%2").arg(n).arg(extension);
}

} // namespace vemo
