// The buys-and-sells listing written directly: one read of the equity file and of the code
// list, the trades ordered by index, their fields turned into the report's texts in place.
#include "BuysAndSellsFloor.h"
#include "FloorText.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace floors {

namespace {

// Field offsets of a share transaction record (192 bytes).
constexpr std::size_t BsFloorLength = 192;
constexpr std::size_t BsStatus = 0, BsCode = 1, BsDate = 7, BsType = 15, BsUnits = 54, BsPrice = 62,
                      BsCharges = 66, BsCost = 74, BsBuyDate = 82, BsBuyCost = 110, BsSrn = 146, BsGst = 162;
// A GST amount above 3,000,000 is no amount.
constexpr std::int64_t BsFloorGstLimit = 3000000LL * 10000;

bool bsFloorIsType(char t) { return t == 'B' || t == 'S' || (t >= '1' && t <= '9'); }

// Money (four decimals) in a pattern "#######.00" with `maxDec` decimals at most and two at
// least: halves away from zero, no leading 0, "-" before a negative.
void bsFloorMoney(std::int64_t raw, int maxDec, std::string& out)
{
    const bool negative = raw < 0;
    std::uint64_t a = negative ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    std::uint64_t unit = 1;
    for (int k = maxDec; k < 4; ++k)
        unit *= 10;
    a = (a + unit / 2) / unit;
    std::uint64_t scale = 1;
    for (int k = 0; k < maxDec; ++k)
        scale *= 10;
    char buf[40];
    int n = 0;
    if (negative)
        buf[n++] = '-';
    if (const std::uint64_t whole = a / scale; whole > 0)
        n = int(std::to_chars(buf + n, buf + sizeof buf, whole).ptr - buf);
    buf[n++] = '.';
    std::uint64_t frac = a % scale;
    for (int k = maxDec - 1; k >= 0; --k) {
        buf[n + k] = char('0' + frac % 10);
        frac /= 10;
    }
    n += maxDec;
    while (maxDec-- > 2 && buf[n - 1] == '0')
        --n;
    out.assign(buf, std::size_t(n));
}

// Money rounded to cents as the listing reads its amounts back: halves away from zero.
std::int64_t bsFloorCents(std::int64_t raw) { return raw < 0 ? -((50 - raw) / 100) : (raw + 50) / 100; }

// A stored single-precision price in "#######.00##": its shortest decimal digits rounded
// (halves away from zero) to four decimals, two at least.
void bsFloorPrice(const char* rec, std::string& out)
{
    float v;
    std::memcpy(&v, rec + BsPrice, sizeof v);
    char buf[64];
    const char* end = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed).ptr;
    const char* point = std::find(static_cast<const char*>(buf), end, '.');
    std::string whole(static_cast<const char*>(buf), point);
    std::string frac(point == end ? end : point + 1, end);
    if (frac.size() > 4) {
        const bool up = frac[4] >= '5';
        frac.resize(4);
        // The carry runs through the decimals into the whole digits.
        for (int k = 3; up && k >= -int(whole.size()); --k) {
            char& d = k >= 0 ? frac[std::size_t(k)] : whole[whole.size() - std::size_t(-k)];
            if (d != '9') {
                ++d;
                break;
            }
            d = '0';
            if (k == -int(whole.size()))
                whole.insert(whole.begin(), '1');
        }
    }
    frac.resize(std::max<std::size_t>(frac.size(), 2), '0');
    while (frac.size() > 2 && frac.back() == '0')
        frac.pop_back();
    const std::size_t lead = whole.find_first_not_of('0');
    out.clear();
    if (v < 0)
        out += '-';
    if (lead != std::string::npos)
        out.append(whole, lead);
    out += '.';
    out += frac;
}

struct BsFloorTrade {
    const char* rec;
    char type;
};

} // namespace

void buysAndSells(const std::string& dir, const std::string& eqyFile, Grid& g)
{
    g.cells.clear();  // keeps its room for the next run
    g.rows = 0;
    g.cols = 12;
    const std::string bytes = floorReadFile(dir + eqyFile);
    const auto names = floorNames(dir + "ASXCodes.lst", 104);
    std::vector<BsFloorTrade> trades;
    trades.reserve(bytes.size() / BsFloorLength);
    for (std::size_t at = 0; at + BsFloorLength <= bytes.size(); at += BsFloorLength) {
        const char* r = bytes.data() + at;
        if (r[BsStatus] != 'X' && bsFloorIsType(r[BsType]))
            trades.push_back({r, r[BsType]});
    }
    // Instalments before buys before sales, each in date order.
    std::stable_sort(trades.begin(), trades.end(), [](const BsFloorTrade& a, const BsFloorTrade& b) {
        return a.type != b.type ? a.type < b.type : std::memcmp(a.rec + BsDate, b.rec + BsDate, 8) < 0;
    });
    g.cells.reserve((trades.size() + 4) * std::size_t(g.cols));

    std::int64_t buys = 0, sells = 0, sellsBuyCost = 0;
    int row = 0;
    std::string code;
    const auto tradeRow = [&](const char* r, bool sale) {
        ++row;
        code = floorField(r, BsCode, 6);
        if (const auto it = names.find(code); it != names.end())
            g.at(row, 2) = it->second;
        g.at(row, 1) = code;
        g.at(row, 3).assign(1, r[BsType]);
        floorShortDate(r + BsDate, g.at(row, 4));
        g.at(row, 5) = floorField(r, BsSrn, 12);
        bsFloorPrice(r, g.at(row, 6));
        if (const std::int64_t units = floorMoney(r, BsUnits); units != 0)
            floorUnits(units, g.at(row, 7));
        bsFloorMoney(floorMoney(r, BsCharges), 3, g.at(row, 8));
        if (const std::int64_t gst = floorMoney(r, BsGst); gst != 0 && gst <= BsFloorGstLimit)
            bsFloorMoney(gst, 2, g.at(row, 9));
        const std::int64_t cost = floorMoney(r, BsCost);
        bsFloorMoney(cost, 2, g.at(row, 10));
        (sale ? sells : buys) += bsFloorCents(cost);
        if (!sale)
            return;
        if (floorField(r, BsBuyDate, 8).empty())
            g.at(row, 11).clear();
        else
            floorShortDate(r + BsBuyDate, g.at(row, 11));
        const std::int64_t buyCost = floorMoney(r, BsBuyCost);
        bsFloorMoney(buyCost, 2, g.at(row, 12));
        sellsBuyCost += bsFloorCents(buyCost);
    };
    for (const BsFloorTrade& t : trades)
        if (t.type != 'S')
            tradeRow(t.rec, false);
    ++row;
    g.at(row, 2) = "Total BUYS";
    bsFloorMoney(buys * 100, 2, g.at(row, 10));
    ++row;  // an empty row
    for (const BsFloorTrade& t : trades)
        if (t.type == 'S')
            tradeRow(t.rec, true);
    ++row;
    g.at(row, 2) = "Total SELLS";
    bsFloorMoney(sells * 100, 2, g.at(row, 10));
    bsFloorMoney(sellsBuyCost * 100, 2, g.at(row, 12));
    g.setRows(row + 1);  // an empty last row
}

} // namespace floors
