#pragma once
// Plain C++ pieces the report floors share: a whole file read at once, fixed-length fields,
// stored money and dates turned into the texts the reports show. Nothing of the program.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace floors {

// The whole file; empty when it is missing or unreadable.
inline std::string floorReadFile(const std::string& path)
{
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return bytes;
    struct stat st;
    if (::fstat(fd, &st) == 0) {
        bytes.resize(std::size_t(st.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0)
                break;
            got += std::size_t(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    return bytes;
}

// A fixed-length text field without its leading and trailing blanks.
inline std::string floorField(const char* rec, std::size_t at, std::size_t length)
{
    std::size_t b = at, e = at + length;
    while (b < e && (rec[b] == ' ' || rec[b] == '\0'))
        ++b;
    while (e > b && (rec[e - 1] == ' ' || rec[e - 1] == '\0'))
        --e;
    return std::string(rec + b, e - b);
}

inline std::int64_t floorMoney(const char* rec, std::size_t at)
{
    std::int64_t v;
    std::memcpy(&v, rec + at, sizeof v);
    return v;
}

// What a stored deposit record changes of the money in its deposit: the amount placed and,
// unless an interest record names the bank account it was paid into, the interest less the
// costs and their GST.
inline std::int64_t floorDepositHeld(const char* rec)
{
    std::int64_t held = floorMoney(rec, 46);
    const std::string account = floorField(rec, 85, 3);
    bool inBank = floorField(rec, 15, 1) == "I" && !account.empty();
    for (const char c : account)
        inBank = inBank && c >= '0' && c <= '9';
    inBank = inBank && account.find_first_not_of('0') != std::string::npos;
    if (!inBank)
        held += floorMoney(rec, 60) - floorMoney(rec, 68) - floorMoney(rec, 76);
    return held;
}

// What `held` of `units` units still carry of a stored `total` (money, four decimals) once the
// others took their shares, each share to cents, halves away from zero; nothing without units.
inline std::int64_t floorRemainingCost(std::int64_t total, std::int64_t units, std::int64_t held)
{
    const std::int64_t sold = units > held ? units - held : 0;
    if (units <= 0 || sold >= units)
        return 0;
    if (sold == 0)
        return total;
    const __int128 num = __int128(total) * sold, den = __int128(units) * 100;
    __int128 q = num / den;
    const __int128 rest = num % den;
    if ((rest < 0 ? -rest : rest) * 2 >= den)
        q += num < 0 ? -1 : 1;
    return total - std::int64_t(q * 100);
}

// The shortest decimal form of a float or double (as std::to_chars writes it): the digits
// d1..dn and the place of the point, the value being 0.d1..dn x 10^point; no digits for 0.
struct FloorDecimal {
    char digits[24];
    int count = 0;
    int point = 0;
    bool negative = false;
    std::uint64_t value() const  // d1..dn as a whole number
    {
        std::uint64_t v = 0;
        for (int k = 0; k < count; ++k)
            v = v * 10 + std::uint64_t(digits[k] - '0');
        return v;
    }
};

template <class T>
FloorDecimal floorShortestDecimal(T v)
{
    FloorDecimal d;
    d.negative = v < 0;
    if (v == 0)
        return d;
    char buf[48];
    const char* end = std::to_chars(buf, buf + sizeof buf, d.negative ? -v : v, std::chars_format::scientific).ptr;
    const char* p = buf;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.')
            d.digits[d.count++] = *p;
    int exponent = 0;
    if (p < end)
        std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
    d.point = exponent + 1;
    return d;
}

// Money (four decimals) as "########.00 ;(########.00)" shows it: halves up, no leading 0.
inline void floorAmount(std::int64_t raw, std::string& out)
{
    const bool negative = raw < 0;
    std::uint64_t a = negative ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    a = (a + 50) / 100;  // cents
    char buf[32];
    int n = 0;
    const std::uint64_t whole = a / 100, cents = a % 100;
    if (negative)
        buf[n++] = '(';
    if (whole > 0)
        n += std::snprintf(buf + n, sizeof buf - std::size_t(n), "%llu", static_cast<unsigned long long>(whole));
    buf[n++] = '.';
    buf[n++] = char('0' + cents / 10);
    buf[n++] = char('0' + cents % 10);
    buf[n++] = negative ? ')' : ' ';
    out.assign(buf, std::size_t(n));
}

// "yyyymmdd" as d/m/yy.
inline void floorShortDate(const char* ymd, std::string& out)
{
    const auto digit = [ymd](int i) { return ymd[i] - '0'; };
    const int day = digit(6) * 10 + digit(7), month = digit(4) * 10 + digit(5);
    char buf[8];
    int n = 0;
    if (day >= 10)
        buf[n++] = char('0' + day / 10);
    buf[n++] = char('0' + day % 10);
    buf[n++] = '/';
    if (month >= 10)
        buf[n++] = char('0' + month / 10);
    buf[n++] = char('0' + month % 10);
    buf[n++] = '/';
    buf[n++] = ymd[2];
    buf[n++] = ymd[3];
    out.assign(buf, std::size_t(n));
}

// A number of units (four decimals) as a plain number: "600", "2.5", "-3".
inline void floorUnits(std::int64_t raw, std::string& out)
{
    const bool negative = raw < 0;
    const std::uint64_t a = negative ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    char buf[40];
    int n = 0;
    if (negative)
        buf[n++] = '-';
    n = int(std::to_chars(buf + n, buf + sizeof buf, a / 10000).ptr - buf);
    if (std::uint64_t frac = a % 10000; frac != 0) {
        buf[n++] = '.';
        for (int k = 3; k >= 0; --k) {
            buf[n + k] = char('0' + frac % 10);
            frac /= 10;
        }
        n += 4;
        while (buf[n - 1] == '0')
            --n;
    }
    out.assign(buf, std::size_t(n));
}

// Each line of a text file without its line end ("\n" or "\r\n"), in turn.
template <class F>
void floorForEachLine(const std::string& text, F f)
{
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        f(line);
    }
}

// Names of a code list (code at 0, name at 6, both 6 and 30 long): the first entry of a code.
inline std::unordered_map<std::string, std::string> floorNames(const std::string& path, std::size_t length)
{
    std::unordered_map<std::string, std::string> names;
    const std::string bytes = floorReadFile(path);
    for (std::size_t at = 0; at + length <= bytes.size(); at += length)
        names.emplace(floorField(bytes.data() + at, 0, 6), floorField(bytes.data() + at, 6, 30));
    return names;
}

} // namespace floors
