// The direct version: read the file in one call, decode each record into a plain struct, sort
// by the same key with std::stable_sort, write back in one call (to a temporary file that is
// flushed and renamed over the old one, as any safe rewrite must).
#include "Direct.h"
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace direct {

namespace {

constexpr std::size_t Length = 192;

// Never copied to or from the file whole, because the compiler pads it: Holding lies at byte 46 of
// a record but at 48 here.
struct Trade {
    char RecStatus;
    char Code[6];
    char TranDate[8];
    char TranType;
    char Details[30];
    std::int64_t Holding;
    std::int64_t Units;
    float UnitPrice;
    std::int64_t Charges;
    std::int64_t TotalCost;
    char BuyDate[8];
    std::int64_t BuyCharges;
    float BuyCPI;
    float AvePrice;
    float BuyUnitPrice;
    std::int64_t BuyCost;
    float CPI;
    std::int64_t IndexedGain;
    std::int64_t Gain;
    std::int16_t SeqNo;
    char Broker[6];
    char SrnNo[12];
    char BankAcct[3];
    char InstFlag;
    std::int64_t GSTPaid;
    std::int16_t IndClass;
    char VerMark;
    char Spare[19];
};

// Little-endian host: numbers are stored as they lie in memory.
template <class T>
void get(const char*& p, T& v)
{
    // Numbers lie unaligned in the record, hence memcpy. T is deduced as an array for text fields,
    // so sizeof gives the full width.
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
}
template <class T>
void put(char*& p, const T& v)
{
    std::memcpy(p, &v, sizeof v);
    p += sizeof v;
}

// Calls op on each field in file order.
template <class T, class Op>
void eachField(T& t, Op op)
{
    // This list is the file layout, for reading and writing alike. The widths must add up to
    // Length, and a field moved or left out shifts all those after it.
    op(t.RecStatus); op(t.Code); op(t.TranDate); op(t.TranType); op(t.Details); op(t.Holding); op(t.Units);
    op(t.UnitPrice); op(t.Charges); op(t.TotalCost); op(t.BuyDate); op(t.BuyCharges); op(t.BuyCPI);
    op(t.AvePrice); op(t.BuyUnitPrice); op(t.BuyCost); op(t.CPI); op(t.IndexedGain); op(t.Gain); op(t.SeqNo);
    op(t.Broker); op(t.SrnNo); op(t.BankAcct); op(t.InstFlag); op(t.GSTPaid); op(t.IndClass); op(t.VerMark);
    op(t.Spare);
}

void decode(const char* p, Trade& t)
{
    eachField(t, [&](auto& field) { get(p, field); });
}

void encode(const Trade& t, char* p)
{
    eachField(t, [&](const auto& field) { put(p, field); });
}

// Bytes left uninitialised until written.
struct Buffer {
    explicit Buffer(std::size_t n) : data(new char[n]), size(n) {}
    std::unique_ptr<char[]> data;
    std::size_t size;
};

[[noreturn]] void fail(const std::string& what, const std::string& path)
{
    throw std::runtime_error(what + " failed: " + path);
}

Buffer readFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        fail("open", path);
    struct stat st;
    if (::fstat(fd, &st) != 0)
        fail("stat", path);
    Buffer buf(std::size_t(st.st_size));
    std::size_t got = 0;
    // A read may return less than asked, so it goes on until the size from fstat is reached; an
    // earlier end of file counts as a failure. An empty file skips the loop and gives an empty
    // buffer.
    while (got < buf.size) {
        const ssize_t n = ::read(fd, buf.data.get() + got, buf.size - got);
        if (n <= 0)
            fail("read", path);
        got += std::size_t(n);
    }
    ::close(fd);
    // Only whole records are accepted: 400 bytes leave 16 over and fail.
    if (buf.size % Length != 0)
        fail("record length", path);
    return buf;
}

void writeFile(const std::string& path, const char* data, std::size_t size)
{
    const std::string tmp = path + ".new";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        fail("create", tmp);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            fail("write", tmp);
        done += std::size_t(n);
    }
    // The flush must come before the rename, or a crash could leave the old name on data that
    // never reached the disk. Until the rename the old file is untouched.
    if (::fdatasync(fd) != 0 || ::close(fd) != 0)
        fail("flush", tmp);
    if (std::rename(tmp.c_str(), path.c_str()) != 0)
        fail("rename", path);
}

std::vector<Trade> readTrades(const std::string& path)
{
    const Buffer buf = readFile(path);
    const std::size_t n = buf.size / Length;
    std::vector<Trade> trades;
    trades.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        decode(buf.data.get() + i * Length, trades.emplace_back());
    return trades;
}

Buffer encodeAll(const std::vector<Trade>& trades)
{
    Buffer out(trades.size() * Length);
    for (std::size_t i = 0; i < trades.size(); ++i)
        encode(trades[i], out.data.get() + i * Length);
    return out;
}

// The single-byte code page's blanks and capitals.
bool isBlank(unsigned char c) { return (c >= 9 && c <= 13) || c == ' ' || c == 0xA0; }

unsigned char upper(unsigned char c)
{
    // Lower case lies 0x20 above its capital, so 0xE9 becomes 0xC9. 0xF7 is left out because it is
    // the division sign, and the letters below do not follow that distance.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 0x20;
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
    }
}

using Key = std::array<unsigned char, 28>;

// Copies a text trimmed of blanks, padded with blanks to its width.
template <std::size_t N>
unsigned char* trimmed(unsigned char* k, const char (&field)[N], bool capitals = false)
{
    std::size_t from = 0, to = N;
    while (from < to && isBlank(static_cast<unsigned char>(field[from])))
        ++from;
    while (to > from && isBlank(static_cast<unsigned char>(field[to - 1])))
        --to;
    for (std::size_t i = from; i < to; ++i)
        *k++ = capitals ? upper(static_cast<unsigned char>(field[i])) : static_cast<unsigned char>(field[i]);
    // Always writes N bytes, so the next part of the key starts at the same place whatever the
    // text's length. A field of blanks only gives N blanks.
    for (std::size_t i = to - from; i < N; ++i)
        *k++ = ' ';
    return k;
}

// Code, parcel date, sequence number, S or B, own date.
Key keyOf(const Trade& t)
{
    // Starts uninitialised; the parts below fill all 28 bytes: 6 + 8 + 5 + 1 + 8. The bytes are
    // unsigned, so accented letters sort after ASCII ones.
    Key key;
    unsigned char* k = key.data();
    const char type = isBlank(static_cast<unsigned char>(t.TranType)) ? 0 : t.TranType;
    const bool sale = type == 'S';
    const bool instalment = type >= '2' && type <= '9';
    k = trimmed(k, t.Code, true);
    // A sale or a type 2 to 9 goes under its parcel's date, any other type, blank included, under
    // its own. A purchase of 20040115 and a later sale with that BuyDate and the same code and
    // SeqNo differ first at the B or S, which puts the purchase first.
    k = trimmed(k, (sale || instalment) ? t.BuyDate : t.TranDate);
    // Shifted to 0 to 65535 and written as five digits, so that text order is number order: -1
    // gives 32767, 0 gives 32768 and 12 gives 32780.
    int seq = t.SeqNo + 32768;
    for (int i = 4; i >= 0; --i) {
        k[i] = static_cast<unsigned char>('0' + seq % 10);
        seq /= 10;
    }
    k += 5;
    *k++ = sale ? 'S' : 'B';
    trimmed(k, t.TranDate);
    return key;
}

} // namespace

// Counts decoded records rather than dividing the file size, so the decoding is part of the work.
std::size_t readAll(const std::string& path) { return readTrades(path).size(); }

void rewrite(const std::string& path)
{
    // The whole file is in memory before writeFile starts. Records marked X are kept here, unlike
    // in sortEquities.
    const Buffer out = encodeAll(readTrades(path));
    writeFile(path, out.data.get(), out.size);
}

void sortEquities(const std::string& path)
{
    const std::vector<Trade> trades = readTrades(path);
    std::vector<std::pair<Key, std::uint32_t>> order;
    order.reserve(trades.size());
    // Records marked X are dropped. The rest are sorted as pairs of key and index, which are far
    // smaller to move than whole trades.
    for (std::size_t i = 0; i < trades.size(); ++i)
        if (trades[i].RecStatus != 'X')
            order.emplace_back(keyOf(trades[i]), std::uint32_t(i));
    // Only the keys are compared, so records with equal keys rely on the stable sort to keep their
    // file order.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Sized by the records kept, so the file shrinks: 1000 records with 40 marked X give 960 * 192
    // = 184320 bytes.
    Buffer out(order.size() * Length);
    char* p = out.data.get();
    for (const auto& [key, i] : order) {
        // A copy, as trades stays unchanged. The code is put in capitals but not trimmed; the
        // trimming in keyOf affects the order only.
        Trade t = trades[i];
        for (char& c : t.Code)
            c = static_cast<char>(upper(static_cast<unsigned char>(c)));
        t.VerMark = '7';
        std::memset(t.Spare, ' ', sizeof t.Spare);
        encode(t, p);
        p += Length;
    }
    writeFile(path, out.data.get(), out.size);
}

std::string readAllEncoded(const std::string& path)
{
    const Buffer out = encodeAll(readTrades(path));
    // The size is passed because the records hold binary numbers, and a zero byte would otherwise
    // end the string.
    return std::string(out.data.get(), out.size);
}

} // namespace direct
