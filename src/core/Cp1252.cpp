/*
 * Converts between QString text and Windows-1252 bytes, one byte per character, and offers
 * upper-casing and trimming that work on the bytes directly. The rest goes through byteFor and
 * charFor, which are inverse to each other for every byte value. Encoders write through encodeTo,
 * which puts a replacement byte where a character has no byte and reports it in `lossy`. The byte
 * tables for case and blanks are derived once from the same mapping, so byte-wise results agree
 * with those on characters.
 */
#include "core/Cp1252.h"
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cstring>

namespace vemo::cp1252 {

namespace {
// 0x80..0x9F; the undefined bytes map to the C1 control of the same value.
constexpr char16_t High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool isUndefinedC1(char16_t c)
{
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// Writes the bytes of at most `limit` characters of `text` to `dst`; returns characters taken
// (a surrogate pair counts as one).
int encodeTo(char* dst, QStringView text, qsizetype limit, bool* lossy)
{
    // Sets `lossy` but never clears it, so a caller can gather one flag over several fields. `dst`
    // needs room for `limit` bytes.
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    int taken = 0;
    for (qsizetype i = 0; i < n && taken < limit; ++i, ++taken) {
        char32_t ch = p[i];
        // A pair takes one output byte: "a", an emoji, "b" is four UTF-16 units but gives three
        // bytes, the middle one the replacement.
        if (QChar::isHighSurrogate(ch) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            ch = QChar::surrogateToUcs4(char16_t(ch), p[i + 1]);
            ++i;
        }
        const int b = (ch < 0x80) ? int(ch) : byteFor(ch);
        if (b < 0) {
            if (lossy)
                *lossy = true;
            dst[taken] = Replacement;
        } else {
            dst[taken] = char(b);
        }
    }
    return taken;
}

// Appends the bytes of `text`, at most `limit` characters (-1: all); returns characters taken.
int appendBytes(QByteArray& out, const QString& text, int limit, bool* lossy)
{
    const qsizetype start = out.size();
    const qsizetype most = limit < 0 ? text.size() : std::min<qsizetype>(text.size(), limit);
    // Room enough, since each character taken uses at least one UTF-16 unit.
    out.resize(start + most);
    const int taken = encodeTo(out.data() + start, text, most, lossy);
    out.resize(start + taken);  // fewer when surrogate pairs were joined
    return taken;
}
} // namespace

int byteFor(char32_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return int(ch);
    // U+0080 gives -1, because byte 0x80 stands for U+20AC, while U+0081 keeps its own value.
    if (ch >= 0x80 && ch <= 0x9F)
        return isUndefinedC1(char16_t(ch)) ? int(ch) : -1;
    for (int i = 0; i < 32; ++i)
        if (High[i] == ch && !isUndefinedC1(High[i]))
            return 0x80 + i;
    return -1;
}

char16_t charFor(unsigned char b)
{
    return (b >= 0x80 && b <= 0x9F) ? High[b - 0x80] : char16_t(b);
}

QString decode(QByteArrayView bytes)
{
    QString s(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(s.data());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = charFor(in[i]);
    return s;
}

// All or nothing: one invalid sequence makes the whole input be read as code page bytes, never a
// mixture.
QString decodeUtf8WhereValid(QByteArrayView bytes, bool* inCodePage)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // Read only after the conversion to QString above, which is what runs the decoder.
    const bool invalid = utf8.hasError();
    if (invalid)
        text = decode(bytes);
    if (inCodePage)
        *inCodePage = invalid;
    return text;
}

// Chooses bytes that decodeUtf8WhereValid turns back into the same text. "Ã©" would encode to C3
// A9, which reads as UTF-8 "é", so it is written as UTF-8 instead.
QByteArray encodeReadingBack(const QString& text)
{
    bool lossy = false;
    const QByteArray bytes = encode(text, &lossy);
    if (!lossy) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString asUtf8 = utf8(bytes);
        lossy = !utf8.hasError() && asUtf8 != text;
    }
    return lossy ? text.toUtf8() : bytes;
}

QByteArray encode(const QString& text, bool* lossy)
{
    if (lossy)
        *lossy = false;
    QByteArray out;
    out.reserve(text.size());
    appendBytes(out, text, -1, lossy);
    return out;
}

void appendField(QByteArray& out, const QString& text, int width, bool* lossy)
{
    // Text beyond `width` is cut without setting `lossy`, which is not reset here either.
    const int taken = appendBytes(out, text, width, lossy);
    if (taken < width)
        out.append(width - taken, ' ');
}

// Fills exactly `width` bytes of `out`, with no terminating zero.
void encodeFieldInto(char* out, int width, QStringView text, bool* lossy)
{
    const int taken = encodeTo(out, text, width, lossy);
    std::memset(out + taken, ' ', size_t(width - taken));
}

QByteArray encodeField(const QString& text, int width, bool* lossy)
{
    if (lossy)
        *lossy = false;
    QByteArray out;
    out.reserve(width);
    appendField(out, text, width, lossy);
    return out;
}

QChar upperInCodePage(QChar c)
{
    const QChar u = c.toUpper();
    // "ÿ" becomes "Ÿ" (0x9F), but "µ" stays, its capital U+039C having no byte.
    return (u != c && byteFor(u.unicode()) >= 0) ? u : c;
}

const unsigned char* upperBytes()
{
    // Built on first use and kept for the program's life, so the returned pointer stays valid.
    static const auto table = [] {
        std::array<unsigned char, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[size_t(b)] = uchar(byteFor(upperInCodePage(QChar(charFor(uchar(b)))).unicode()));
        return t;
    }();
    return table.data();
}

void upperInPlace(char* bytes, qsizetype n)
{
    const unsigned char* upper = upperBytes();
    for (qsizetype i = 0; i < n; ++i)
        bytes[i] = char(upper[uchar(bytes[i])]);
}

QByteArray upperCopy(QByteArrayView bytes)
{
    QByteArray out(bytes.data(), bytes.size());
    upperInPlace(out.data(), out.size());
    return out;
}

const bool* blankBytes()
{
    static const auto table = [] {
        std::array<bool, 256> t{};
        // Judged on the decoded character: 0xA0 is blank, 0x85 is not, being U+2026 here.
        for (int b = 0; b < 256; ++b)
            t[size_t(b)] = QChar(charFor(uchar(b))).isSpace();
        return t;
    }();
    return table.data();
}

// Returns a view into the caller's bytes, which must outlive it; all-blank input gives an empty
// view.
QByteArrayView trimmedBytes(QByteArrayView bytes)
{
    const bool* blank = blankBytes();
    qsizetype from = 0, to = bytes.size();
    while (from < to && blank[uchar(bytes[from])])
        ++from;
    while (to > from && blank[uchar(bytes[to - 1])])
        --to;
    return bytes.sliced(from, to - from);
}

bool canEncode(const QString& text)
{
    bool lossy = false;
    encode(text, &lossy);
    return !lossy;
}

} // namespace vemo::cp1252
