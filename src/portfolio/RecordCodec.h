#pragma once
// The machinery under every record type: each record struct lists its fields once, in file
// order, in a `layout(v)` template; the same list drives the length check at compile time,
// the encoder and the decoder. Fields are packed with no padding, numbers little-endian,
// texts single-byte code page and blank-padded. Structs are never copied to disk as memory.
#include "core/Cp1252.h"
#include "core/Money.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <bit>
#include <cstdint>
#include <cstring>

namespace vemo::reccodec {

// A text field's characters. Blank fields and one-character fields, the most common by
// far, share ready-made strings instead of allocating one per record.
QString decodeText(const unsigned char* bytes, int width);

// Counts the bytes of a layout; usable in constant expressions.
struct Width {
    int n = 0;
    template <class R> constexpr void text(QString R::*, int width) { n += width; }
    template <class R> constexpr void field(Money R::*) { n += 8; }
    template <class R> constexpr void field(float R::*) { n += 4; }
    template <class R> constexpr void field(std::int16_t R::*) { n += 2; }
    template <class R> constexpr void field(std::int32_t R::*) { n += 4; }
    constexpr void skip(int width) { n += width; }
};

template <class R>
constexpr int layoutLength()
{
    Width w;
    R::layout(w);
    return w.n;
}

template <class R>
class Encoder {
public:
    Encoder(const R& rec, QByteArray& out) : rec_(rec), out_(out) {}
    void text(QString R::*m, int width) { cp1252::appendField(out_, rec_.*m, width); }
    void field(Money R::*m) { put(std::uint64_t((rec_.*m).raw()), 8); }
    void field(float R::*m) { put(std::bit_cast<std::uint32_t>(rec_.*m), 4); }
    void field(std::int16_t R::*m) { put(std::uint16_t(rec_.*m), 2); }
    void field(std::int32_t R::*m) { put(std::uint32_t(rec_.*m), 4); }
    // Bytes no reader uses; written as zero bytes.
    void skip(int width) { out_.append(width, '\0'); }

private:
    void put(std::uint64_t v, int bytes)
    {
        char b[8];
        for (int i = 0; i < bytes; ++i)
            b[i] = char((v >> (8 * i)) & 0xFF);
        out_.append(b, bytes);
    }
    const R& rec_;
    QByteArray& out_;
};

template <class R>
class Decoder {
public:
    Decoder(R& rec, const unsigned char* in) : rec_(rec), in_(in) {}
    void text(QString R::*m, int width)
    {
        rec_.*m = decodeText(in_ + pos_, width);
        pos_ += width;
    }
    void field(Money R::*m) { rec_.*m = Money::fromRaw(std::int64_t(get(8))); }
    void field(float R::*m) { rec_.*m = std::bit_cast<float>(std::uint32_t(get(4))); }
    void field(std::int16_t R::*m) { rec_.*m = std::int16_t(std::uint16_t(get(2))); }
    void field(std::int32_t R::*m) { rec_.*m = std::int32_t(std::uint32_t(get(4))); }
    void skip(int width) { pos_ += width; }

private:
    std::uint64_t get(int bytes)
    {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= std::uint64_t(in_[pos_ + i]) << (8 * i);
        pos_ += bytes;
        return v;
    }
    R& rec_;
    const unsigned char* in_;
    int pos_ = 0;
};

// Appends the record's bytes to `out`.
template <class R>
void appendEncoded(const R& rec, QByteArray& out)
{
    Encoder<R> e(rec, out);
    R::layout(e);
}

template <class R>
QByteArray encode(const R& rec)
{
    QByteArray out;
    out.reserve(R::Length);
    appendEncoded(rec, out);
    return out;
}

// `bytes` should hold R::Length bytes; a shorter input is read as if padded with zero bytes.
template <class R>
R decode(QByteArrayView bytes)
{
    R rec;
    if (bytes.size() >= R::Length) {
        Decoder<R> d(rec, reinterpret_cast<const unsigned char*>(bytes.data()));
        R::layout(d);
    } else {
        unsigned char buf[R::Length] = {};
        std::memcpy(buf, bytes.data(), size_t(bytes.size()));
        Decoder<R> d(rec, buf);
        R::layout(d);
    }
    return rec;
}

} // namespace vemo::reccodec

