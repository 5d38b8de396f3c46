#pragma once
// A text field of a record held as its stored bytes: exactly N bytes of the single-byte code
// page, padded with blanks. Reading a record copies the bytes; the text becomes a QString only
// when asked for, and a QString set into the field is encoded with the code-page rules (cut to
// N characters, padded with blanks, a character without a byte stored as '?').
#include "core/Cp1252.h"
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <cstring>

namespace vemo {

template <int N>
class FixedText {
    static_assert(N > 0);

public:
    static constexpr int Width = N;

    FixedText() { clear(); }  // blank
    FixedText(const QString& text) { set(text); }
    FixedText(const char* utf8) { set(utf8); }  // read as QString reads a literal

    void set(const QString& text, bool* lossy = nullptr) { cp1252::encodeFieldInto(b_, N, text, lossy); }
    void set(const char* utf8)
    {
        int i = 0;
        for (; i < N && utf8[i] != '\0'; ++i) {
            if (uchar(utf8[i]) >= 0x80)
                return set(QString::fromUtf8(utf8));
            b_[i] = utf8[i];
        }
        std::memset(b_ + i, ' ', size_t(N - i));
    }
    // Stored bytes as they are: cut to N, padded with blanks.
    void setBytes(QByteArrayView bytes)
    {
        const int n = bytes.size() < N ? int(bytes.size()) : N;
        std::memcpy(b_, bytes.data(), size_t(n));
        std::memset(b_ + n, ' ', size_t(N - n));
    }
    void clear() { std::memset(b_, ' ', N); }

    QByteArrayView bytes() const { return QByteArrayView(b_, N); }
    const char* data() const { return b_; }
    char* data() { return b_; }

    // All N characters, blanks included.
    QString toString() const { return cp1252::decode(bytes()); }
    // The bytes without the leading and trailing blanks that QString::trimmed() removes.
    QByteArrayView trimmedBytes() const { return cp1252::trimmedBytes(bytes()); }
    QString trimmed() const { return cp1252::decode(trimmedBytes()); }
    bool isBlank() const { return trimmedBytes().isEmpty(); }

    // Equality with a text compares all N characters: "BHP" is not equal to a field of 6 that
    // holds "BHP   "; compare trimmed() for the text without its blanks.
    friend bool operator==(const FixedText&, const FixedText&) = default;
    friend bool operator==(const FixedText& t, const QString& s)
    {
        if (s.size() != N)
            return false;
        for (int i = 0; i < N; ++i)
            if (s[i].unicode() != cp1252::charFor(uchar(t.b_[i])))
                return false;
        return true;
    }
    friend bool operator==(const FixedText& t, QLatin1StringView s)
    {
        return t == QString(s);
    }
    friend bool operator==(const FixedText& t, const char* utf8)
    {
        for (int i = 0; i < N; ++i) {
            const uchar c = uchar(utf8[i]);
            if (c == 0)
                return false;  // shorter than the field
            if (c >= 0x80)
                return t == QString::fromUtf8(utf8);
            if (utf8[i] != t.b_[i])
                return false;
        }
        return utf8[N] == '\0';
    }

private:
    char b_[N];
};

} // namespace vemo
