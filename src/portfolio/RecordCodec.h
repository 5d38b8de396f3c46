#pragma once
// The machinery under every record type: each record struct lists its fields once, in file
// order, in a `layout(v)` template; the same list drives the length check and the field
// offsets at compile time, the encoder and the decoder. Fields are packed with no padding,
// numbers little-endian, texts single-byte code page and blank-padded (FixedText holds them
// as stored, so they are copied, never converted). Structs are never copied to disk as memory.
#include "portfolio/FixedText.h"
#include "core/Money.h"
#include <QByteArray>
#include <QByteArrayView>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace vemo::reccodec {

template <class U>
U loadLE(const char* p)
{
    U v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) {
        U s = 0;
        for (size_t i = 0; i < sizeof v; ++i)
            s = U(s << 8) | U((v >> (8 * i)) & 0xFF);
        v = s;
    }
    return v;
}

template <class U>
void storeLE(char* p, U v)
{
    for (size_t i = 0; i < sizeof v; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

// The stored width of each field type.
template <class T> inline constexpr int storedWidth = 0;
template <int N> inline constexpr int storedWidth<FixedText<N>> = N;
template <> inline constexpr int storedWidth<Money> = 8;
template <> inline constexpr int storedWidth<float> = 4;
template <> inline constexpr int storedWidth<std::int16_t> = 2;
template <> inline constexpr int storedWidth<std::int32_t> = 4;

// Walks a layout counting bytes; `Visit` sees each member with its offset.
template <class Visit>
struct Walker {
    Visit visit;
    int n = 0;
    template <class R, class T> constexpr void text(T R::*m) { field(m); }
    template <class R, class T> constexpr void field(T R::*m)
    {
        static_assert(storedWidth<T> > 0, "a field type the codec does not know");
        visit(m, n);
        n += storedWidth<T>;
    }
    constexpr void skip(int width) { n += width; }
};

struct Ignore {
    template <class M> constexpr void operator()(M, int) const {}
};

// Counts the bytes of a layout; usable in constant expressions.
template <class R>
constexpr int layoutLength()
{
    Walker<Ignore> w;
    R::layout(w);
    return w.n;
}

template <class R, class T>
struct FindOffset {
    T R::*target;
    int at = -1;
    constexpr void operator()(T R::*m, int offset)
    {
        if (m == target)
            at = offset;
    }
    template <class M> constexpr void operator()(M, int) {}
};

// The byte offset of a field in the stored record; usable in constant expressions.
template <class R, class T>
constexpr int offsetOf(T R::*target)
{
    Walker<FindOffset<R, T>> w{FindOffset<R, T>{target}};
    R::layout(w);
    return w.visit.at;
}

template <class R>
class Writer {
public:
    Writer(const R& rec, char* out) : rec_(rec), out_(out) {}
    template <int N> void text(FixedText<N> R::*m) { put((rec_.*m).data(), N); }
    template <int N> void field(FixedText<N> R::*m) { text(m); }
    void field(Money R::*m) { storeLE(next(8), std::uint64_t((rec_.*m).raw())); }
    void field(float R::*m) { storeLE(next(4), std::bit_cast<std::uint32_t>(rec_.*m)); }
    void field(std::int16_t R::*m) { storeLE(next(2), std::uint16_t(rec_.*m)); }
    void field(std::int32_t R::*m) { storeLE(next(4), std::uint32_t(rec_.*m)); }
    // Bytes no reader uses; written as zero bytes.
    void skip(int width) { std::memset(next(width), 0, size_t(width)); }

private:
    char* next(int width)
    {
        char* p = out_;
        out_ += width;
        return p;
    }
    void put(const char* bytes, int width) { std::memcpy(next(width), bytes, size_t(width)); }
    const R& rec_;
    char* out_;
};

template <class R>
class Reader {
public:
    Reader(R& rec, const char* in) : rec_(rec), in_(in) {}
    template <int N> void text(FixedText<N> R::*m) { std::memcpy((rec_.*m).data(), next(N), N); }
    template <int N> void field(FixedText<N> R::*m) { text(m); }
    void field(Money R::*m) { rec_.*m = Money::fromRaw(std::int64_t(loadLE<std::uint64_t>(next(8)))); }
    void field(float R::*m) { rec_.*m = std::bit_cast<float>(loadLE<std::uint32_t>(next(4))); }
    void field(std::int16_t R::*m) { rec_.*m = std::int16_t(loadLE<std::uint16_t>(next(2))); }
    void field(std::int32_t R::*m) { rec_.*m = std::int32_t(loadLE<std::uint32_t>(next(4))); }
    void skip(int width) { in_ += width; }

private:
    const char* next(int width)
    {
        const char* p = in_;
        in_ += width;
        return p;
    }
    R& rec_;
    const char* in_;
};

// Writes the record's R::Length bytes to `out`.
template <class R>
void encodeTo(const R& rec, char* out)
{
    Writer<R> w(rec, out);
    R::layout(w);
}

// Reads a record from R::Length bytes at `in`.
template <class R>
void decodeFrom(const char* in, R& rec)
{
    Reader<R> r(rec, in);
    R::layout(r);
}

// Appends the record's bytes to `out`.
template <class R>
void appendEncoded(const R& rec, QByteArray& out)
{
    const qsizetype at = out.size();
    out.resize(at + R::Length);
    encodeTo(rec, out.data() + at);
}

template <class R>
QByteArray encode(const R& rec)
{
    QByteArray out(R::Length, Qt::Uninitialized);
    encodeTo(rec, out.data());
    return out;
}

// `bytes` should hold R::Length bytes; a shorter input is read as if padded with zero bytes.
template <class R>
R decode(QByteArrayView bytes)
{
    R rec;
    if (bytes.size() >= R::Length) {
        decodeFrom(bytes.data(), rec);
    } else {
        char buf[R::Length] = {};
        std::memcpy(buf, bytes.data(), size_t(bytes.size()));
        decodeFrom(buf, rec);
    }
    return rec;
}

} // namespace vemo::reccodec
