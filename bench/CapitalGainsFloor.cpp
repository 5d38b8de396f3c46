// The capital gains floors: one read of the equity file, the record fields taken at the
// offsets the codec writes them, money in raw ten-thousandths with the reports' roundings,
// numbers written straight into the grid's strings.
#include "CapitalGainsFloor.h"
#include "FloorText.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace floors {

namespace {

using GainsWide = unsigned __int128;

// The equity record (192 bytes) as its codec lays it out.
constexpr std::size_t GainsRecLength = 192;
enum GainsOffset : std::size_t {
    GainsStatus = 0, GainsCode = 1, GainsTranDate = 7, GainsType = 15, GainsDetails = 16, GainsHolding = 46,
    GainsUnits = 54, GainsUnitPrice = 62, GainsCharges = 66, GainsTotalCost = 74, GainsBuyDate = 82,
    GainsBuyCharges = 90, GainsBuyCpi = 98, GainsAvePrice = 102, GainsBuyCost = 110, GainsCpi = 118,
    GainsIndexedGain = 122, GainsGain = 130, GainsSeqNo = 138
};

// Purchases from this date to the last indexed one are indexed; a disposal after the freeze
// takes the frozen index; the discount needs a later sale.
constexpr long long GainsFirstIndexedBuy = 19850920, GainsLastIndexedBuy = 19990921, GainsFreezeDate = 19990930,
                    GainsLastUndiscounted = 19990921;
constexpr float GainsFrozenIndex = 123.4f;

float gainsFloat(const char* r, std::size_t at)
{
    float f;
    std::memcpy(&f, r + at, sizeof f);
    return f;
}

int gainsSeqNo(const char* r)
{
    std::int16_t v;
    std::memcpy(&v, r + GainsSeqNo, sizeof v);
    return v;
}

std::uint64_t gainsMagnitude(std::int64_t v) { return v < 0 ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v); }

// a / b (both magnitudes) to a whole number, halves to even or away from zero, then signed.
std::int64_t gainsRound(GainsWide a, GainsWide b, bool negative, bool halfEven = true)
{
    GainsWide q = a / b;
    const GainsWide twice = (a % b) * 2;
    if (twice > b || (twice == b && (!halfEven || (q & 1) != 0)))
        ++q;
    const auto v = std::int64_t(q);
    return negative ? -v : v;
}

// Raw money times raw money, and raw money over raw money, to four decimals (halves to even).
std::int64_t gainsTimes(std::int64_t a, std::int64_t b)
{
    return gainsRound(GainsWide(gainsMagnitude(a)) * gainsMagnitude(b), 10000, (a < 0) != (b < 0));
}

std::int64_t gainsDivide(std::int64_t a, std::int64_t b)
{
    if (b == 0)
        return 0;
    return gainsRound(GainsWide(gainsMagnitude(a)) * 10000, gainsMagnitude(b), (a < 0) != (b < 0));
}

// To cents, halves away from zero.
std::int64_t gainsCents(std::int64_t a) { return gainsRound(gainsMagnitude(a), 100, a < 0, false) * 100; }

// Raw money times a double taken at its shortest decimal form, to four decimals.
std::int64_t gainsTimesDouble(std::int64_t raw, double ratio)
{
    if (!std::isfinite(ratio))
        return 0;
    const FloorDecimal d = floorShortestDecimal(ratio);
    const bool negative = (raw < 0) != d.negative;
    const std::uint64_t digits = d.value();
    const int exponent = d.point - d.count;
    GainsWide a = GainsWide(gainsMagnitude(raw)) * digits;
    if (exponent >= 0) {
        for (int e = 0; e < exponent; ++e)
            a *= 10;
        return negative ? -std::int64_t(a) : std::int64_t(a);
    }
    if (exponent < -38)
        return 0;
    GainsWide b = 1;
    for (int e = exponent; e < 0; ++e)
        b *= 10;
    return gainsRound(a, b, negative);
}

// A stored single as the decimal it was written from.
double gainsSingle(float v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf - 1, v);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

// An index number that can stand for a quarter: a positive number below 1,000.
bool gainsUsable(float index) { return std::isfinite(index) && index > 0 && index < 1000; }

// An index to four decimals; 0 when it is not usable.
std::int64_t gainsIndexRaw(float index)
{
    if (!gainsUsable(index))
        return 0;
    const std::int64_t m = gainsTimesDouble(10000, double(index));
    return m > 0 ? m : 0;
}

// sale / buy to three decimals, halves up, never below 1, as raw money.
std::int64_t gainsFactor(float saleIndex, float buyIndex)
{
    const std::int64_t s = gainsIndexRaw(saleIndex), b = gainsIndexRaw(buyIndex);
    if (s == 0 || b == 0)
        return 0;
    return std::max<std::int64_t>(1000, std::int64_t((GainsWide(s) * 2000 + GainsWide(b)) / (GainsWide(b) * 2))) * 10;
}

// The digits of a date field as a number; blanks before them skipped.
long long gainsDate(const char* p, std::size_t n)
{
    std::size_t k = 0;
    while (k < n && p[k] == ' ')
        ++k;
    long long v = 0;
    for (; k < n && p[k] >= '0' && p[k] <= '9'; ++k)
        v = v * 10 + (p[k] - '0');
    return v;
}

// Sold after the first anniversary of the purchase (29 February's is 28 February).
bool gainsHeldYear(long long bought, long long sold)
{
    if (bought < 10000101 || sold < 10000101)
        return false;
    long long monthDay = bought % 10000;
    if (monthDay == 229)
        monthDay = 228;
    return sold > (bought / 10000 + 1) * 10000 + monthDay;
}

enum class GainsClass { NotIndexed, Indexed, AfterFreeze };

GainsClass gainsClassOf(long long bought, const char* rec)
{
    if (bought < GainsFirstIndexedBuy || (rec[GainsDetails] == 'N' && rec[GainsDetails + 1] == 'I'))
        return GainsClass::NotIndexed;
    return bought > GainsLastIndexedBuy ? GainsClass::AfterFreeze : GainsClass::Indexed;
}

// A non-negative decimal 0.digits x 10^point, as the number patterns round it.
struct GainsDecimal {
    char digits[40];
    int n = 0;
    int point = 0;

    void trim()
    {
        int lead = 0;
        while (lead < n && digits[lead] == '0')
            ++lead;
        if (lead == n) {
            n = point = 0;
            return;
        }
        std::memmove(digits, digits + lead, std::size_t(n - lead));
        n -= lead;
        point -= lead;
        while (n > 0 && digits[n - 1] == '0')
            --n;
    }
    // Keeps `decimals` digits after the point, halves away from zero.
    void roundTo(int decimals)
    {
        const int keep = point + decimals;
        if (n == 0 || keep >= n)
            return;
        if (keep < 0) {
            n = point = 0;
            return;
        }
        const bool up = digits[keep] >= '5';
        n = keep;
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9')
                digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                std::memmove(digits + 1, digits, std::size_t(n));
                digits[0] = '1';
                ++n;
                ++point;
            }
        }
        trim();
    }
};

// A double at fifteen significant digits.
GainsDecimal gainsDecimal(double v)
{
    GainsDecimal d;
    v = std::fabs(v);
    if (v == 0 || !std::isfinite(v))
        return d;
    char buf[48];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    const char* e = std::find(buf, res.ptr, 'e');
    d.digits[d.n++] = buf[0];
    for (const char* p = buf + 2; p < e; ++p)
        d.digits[d.n++] = *p;
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, exponent);
    d.point = exponent + 1;
    d.trim();
    return d;
}

GainsDecimal gainsDecimal(std::int64_t raw)
{
    GainsDecimal d;
    const auto end = std::to_chars(d.digits, d.digits + sizeof d.digits, gainsMagnitude(raw)).ptr;
    d.n = int(end - d.digits);
    d.point = d.n - 4;
    d.trim();
    return d;
}

// A pattern of the form [#..][0..].[0..][#..][suffix] with an optional bracketed negative.
struct GainsPattern {
    int minInt = 0, minFrac = 0, maxFrac = 0;
    std::string suffix;
    bool brackets = false;
};

GainsPattern gainsPattern(std::string_view text)
{
    GainsPattern p;
    const std::size_t semi = text.find(';');
    p.brackets = semi != std::string_view::npos && text.substr(semi + 1).find('(') != std::string_view::npos;
    const std::string_view first = text.substr(0, semi);
    bool afterPoint = false;
    int ints = 0, firstZero = -1;
    for (const char c : first) {
        if (c == '.') {
            afterPoint = true;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++p.maxFrac;
                p.minFrac += c == '0';
            } else {
                if (c == '0' && firstZero < 0)
                    firstZero = ints;
                ++ints;
            }
        } else {
            p.suffix += c;
        }
    }
    p.minInt = firstZero < 0 ? 0 : ints - firstZero;
    return p;
}

void gainsFormat(GainsDecimal d, bool negative, const GainsPattern& p, std::string& out)
{
    d.roundTo(p.maxFrac);
    char buf[64];
    int k = 0;
    if (negative)
        buf[k++] = p.brackets ? '(' : '-';
    for (int i = std::max(d.point, 0); i < p.minInt; ++i)
        buf[k++] = '0';
    for (int i = 0; i < d.point; ++i)
        buf[k++] = i < d.n ? d.digits[i] : '0';
    buf[k++] = '.';
    int shown = p.maxFrac;
    const auto fracDigit = [&d](int i) {
        const int pos = d.point + i;
        return pos >= 0 && pos < d.n ? d.digits[pos] : '0';
    };
    while (shown > p.minFrac && fracDigit(shown - 1) == '0')
        --shown;
    for (int i = 0; i < shown; ++i)
        buf[k++] = fracDigit(i);
    out.assign(buf, std::size_t(k));
    if (negative && p.brackets)
        out += ')';
    else
        out += p.suffix;
}

void gainsNumber(double v, const GainsPattern& p, std::string& out) { gainsFormat(gainsDecimal(v), v < 0, p, out); }

// A quantity: digits only when positive and whole, else "#####0.####".
void gainsUnits(std::int64_t raw, std::string& out)
{
    if (raw > 0 && raw % 10000 == 0) {
        char buf[24];
        out.assign(buf, std::to_chars(buf, buf + sizeof buf, raw / 10000).ptr);
        return;
    }
    static const GainsPattern fraction = gainsPattern("#####0.####");
    gainsFormat(gainsDecimal(raw), raw < 0, fraction, out);
}

// A gain less the discount percentage `pct` (raw money), to four decimals.
std::int64_t gainsLessDiscount(std::int64_t gain, std::int64_t pct)
{
    return gainsTimesDouble(gain, double(1000000 - pct) / 10000.0 / 100.0);
}

// The gain after the discount when it applies (a gain, sold after the discount began, held a
// year); `applied` says which.

std::int64_t gainsDiscounted(std::int64_t gain, std::int64_t pct, long long bought, long long sold, bool& applied)
{
    applied = gain > 0 && sold > GainsLastUndiscounted && gainsHeldYear(bought, sold);
    return applied ? gainsLessDiscount(gain, pct) : gain;
}

// The net capital gain of the pools: the losses off the plain gains first, then off the
// discountable ones, and the discount on what is left of those; a net loss without it.
std::int64_t gainsNet(std::int64_t plain, std::int64_t discountable, std::int64_t losses, std::int64_t pct)
{
    const std::int64_t leftOfPlain = plain - losses;
    if (leftOfPlain >= 0)
        return leftOfPlain + gainsLessDiscount(discountable, pct);
    if (const std::int64_t left = discountable + leftOfPlain; left <= 0)
        return left;
    else
        return gainsLessDiscount(left, pct);
}

// Which of the gains open to both methods (indexed gain a, gain g) are indexed for the least
// net capital gain of the year: those with a below the discounted gain always; the rest,
// when the losses the plain gains leave (R) can take some, by the best set's search over
// indexed totals below R (each set kept only when it saves more than every set of a smaller
// total and while the room left at the next row's ratio can still beat the best), started
// from the rows in ratio order, with at most 2^24 / rows sets (the best of each band past
// that), everything scaled by 1,000,000 (100% raw); never worse than each row's own lower
// figure.
std::vector<bool> gainsChooseIndexation(std::int64_t plain, std::int64_t discountable, std::int64_t losses,
                                        const std::vector<std::pair<std::int64_t, std::int64_t>>& open,
                                        std::int64_t pct)
{
    using W = __int128;
    constexpr std::int64_t Whole = 1000000;
    std::vector<bool> chosen(open.size(), false), byRow(open.size(), false);
    for (std::size_t i = 0; i < open.size(); ++i)
        byRow[i] = open[i].first < gainsLessDiscount(open[i].second, pct);
    const auto netOf = [&](const std::vector<bool>& set) {
        std::int64_t p = plain, d = discountable;
        for (std::size_t i = 0; i < open.size(); ++i)
            (set[i] ? p : d) += set[i] ? open[i].first : open[i].second;
        return gainsNet(p, d, losses, pct);
    };
    const auto done = [&] { return netOf(byRow) < netOf(chosen) ? byRow : chosen; };
    if (pct < 0 || pct > Whole) {
        for (std::size_t i = 0; i < open.size(); ++i)
            chosen[i] = W(open[i].first) * Whole < W(Whole - pct) * open[i].second;
        return done();
    }
    struct Row {
        std::size_t at;
        std::int64_t a, s;
    };
    W p = plain, d = discountable, saving = 0, weights = 0;
    std::vector<Row> rows;
    for (std::size_t i = 0; i < open.size(); ++i) {
        const auto [a, g] = open[i];
        if (W(a) * Whole < W(Whole - pct) * g) {
            chosen[i] = true;
            p += a;
        } else {
            d += g;
            if (a < g) {
                rows.push_back({i, a, g - a});
                saving += g - a;
                weights += a;
            }
        }
    }
    if (rows.empty())
        return done();
    if (p + d - losses - saving < 0) {
        for (const Row& r : rows)
            chosen[r.at] = true;
        return done();
    }
    const W roomWide = losses - p;
    if (roomWide <= 0 || pct == Whole)
        return done();
    if (roomWide > W(1) << 50 || saving > W(1) << 50 || weights > W(1) << 50)
        return byRow;
    const std::int64_t room = std::int64_t(roomWide), k = Whole - pct, c = pct;
    std::stable_sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) { return W(x.s) * y.a > W(y.s) * x.a; });
    const std::size_t n = rows.size();
    std::vector<std::int64_t> rest(n + 1, 0);
    for (std::size_t j = n; j-- > 0;)
        rest[j] = rest[j + 1] + rows[j].s;

    // The rows in ratio order while they fit, and the best one to cross the room after them.
    std::vector<bool> best(n, false);
    std::int64_t w = 0, sv = 0;
    long crossing = -1;
    W crossingV = 0;
    for (std::size_t j = 0; j < n; ++j) {
        if (w + rows[j].a < room) {
            w += rows[j].a;
            sv += rows[j].s;
            best[j] = true;
        } else if (const W v = W(k) * (sv + rows[j].s) - W(c) * (w + rows[j].a - room); crossing < 0 || v > crossingV) {
            crossing = long(j);
            crossingV = v;
        }
    }
    W bestV = W(k) * sv;
    if (crossing >= 0 && crossingV > bestV) {
        for (std::size_t j = std::size_t(crossing) + 1; j < n; ++j)
            best[j] = false;
        best[std::size_t(crossing)] = true;
        bestV = crossingV;
    }
    // The bound: the room filled in ratio order, the last row in part.
    W bound = 0;
    {
        std::int64_t fw = 0, fs = 0;
        bool cut = false;
        for (const Row& r : rows) {
            if (fw + r.a > room) {
                const W part = W(k) * (room - fw) * r.s;
                bound = W(k) * fs + (part + r.a - 1) / r.a;
                cut = true;
                break;
            }
            fw += r.a;
            fs += r.s;
        }
        if (!cut)
            bound = W(k) * fs;
    }

    // The sets, each with the last row it took, linked to the set it grew from.
    struct Link {
        std::size_t row;
        std::shared_ptr<const Link> parent;
    };
    using LinkPtr = std::shared_ptr<const Link>;
    struct Set {
        std::int64_t w, s;
        LinkPtr rows;
    };
    const std::size_t cap = std::clamp<std::size_t>((std::size_t(1) << 24) / n, 256, std::size_t(1) << 20);
    std::vector<Set> sets{{0, 0, nullptr}}, next, grown;
    LinkPtr bestRows;
    bool bestFound = false;
    for (std::size_t j = 0; j < n && !sets.empty() && bestV < bound; ++j) {
        const Row& r = rows[j];
        next.clear();
        grown.clear();
        for (const Set& st : sets) {
            if (st.w + r.a < room) {
                grown.push_back({st.w + r.a, st.s + r.s, st.rows});
            } else if (const W v = W(k) * (st.s + r.s) - W(c) * (st.w + r.a - room); v > bestV) {
                bestV = v;
                bestRows = std::make_shared<const Link>(Link{j, st.rows});
                bestFound = true;
            }
        }
        std::size_t x = 0, y = 0;
        while (x < sets.size() || y < grown.size()) {
            const bool old = y == grown.size() || (x < sets.size() && sets[x].w <= grown[y].w);
            Set st = old ? sets[x++] : grown[y++];
            if (!next.empty() && st.s <= next.back().s)
                continue;
            if (!next.empty() && st.w == next.back().w)
                next.pop_back();
            if (!old)
                st.rows = std::make_shared<const Link>(Link{j, st.rows});
            if (W(k) * st.s > bestV) {
                bestV = W(k) * st.s;
                bestRows = st.rows;
                bestFound = true;
            }
            next.push_back(std::move(st));
        }
        sets.clear();
        if (j + 1 < n)
            for (Set& st : next) {
                const W v = W(k) * st.s;
                if (v + W(k) * rest[j + 1] > bestV
                    && (v - bestV) * rows[j + 1].a + W(k) * (room - st.w) * rows[j + 1].s > 0)
                    sets.push_back(std::move(st));
            }
        if (sets.size() > cap) {
            const std::int64_t band = room / std::int64_t(cap) + 1;
            std::size_t kept = 0;
            for (std::size_t i = 0; i < sets.size(); ++i) {
                if (kept > 0 && sets[kept - 1].w / band == sets[i].w / band)
                    sets[kept - 1] = std::move(sets[i]);
                else
                    sets[kept++] = std::move(sets[i]);
            }
            sets.resize(kept);
        }
    }
    if (bestFound) {
        best.assign(n, false);
        for (const Link* l = bestRows.get(); l; l = l->parent.get())
            best[l->row] = true;
    }
    for (std::size_t j = 0; j < n; ++j)
        if (best[j])
            chosen[rows[j].at] = true;
    return done();
}

// The price list: trimmed code -> price, raw.
std::unordered_map<std::string, std::int64_t> gainsPrices(const std::string& path)
{
    std::unordered_map<std::string, std::int64_t> prices;
    const std::string bytes = floorReadFile(path);
    floorForEachLine(bytes, [&](std::string_view line) {
        const std::size_t comma = line.find(',');
        if (comma == std::string_view::npos)
            return;
        const std::string code = floorField(line.data(), 0, comma);
        // The price's decimal digits, rounded to four decimals.
        std::string_view text = line.substr(comma + 1);
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        std::int64_t whole = 0, frac = 0;
        int fracDigits = 0;
        bool point = false;
        for (const char c : text) {
            if (c == '.' && !point) {
                point = true;
            } else if (c >= '0' && c <= '9') {
                if (!point)
                    whole = whole * 10 + (c - '0');
                else if (fracDigits < 4) {
                    frac = frac * 10 + (c - '0');
                    ++fracDigits;
                }
            } else {
                break;
            }
        }
        for (; fracDigits < 4; ++fracDigits)
            frac *= 10;
        prices.emplace(code, whole * 10000 + frac);
    });
    return prices;
}

struct GainsSums {
    std::int64_t units = 0, cost = 0, brokerage = 0, value = 0, profit = 0, discounted = 0, indexed = 0;
    void add(const GainsSums& o)
    {
        cost += o.cost;
        brokerage += o.brokerage;
        value += o.value;
        profit += o.profit;
        discounted += o.discounted;
        indexed += o.indexed;
    }
};

std::int64_t gainsMoney(const char* r, std::size_t at) { return floorMoney(r, at); }

// What is worked out from an index number alone, once per index.
template <class V>
class GainsByIndexFloor {
public:
    template <class Make>
    const V& get(float index, Make make)
    {
        std::uint32_t key;
        std::memcpy(&key, &index, sizeof key);
        auto it = map_.find(key);
        if (it == map_.end())
            it = map_.emplace(key, make(index)).first;
        return it->second;
    }

private:
    std::unordered_map<std::uint32_t, V> map_;
};

} // namespace

void unrealisedGains(const std::string& eqyPath, const std::string& mvPath, const UnrealisedGainsSettings& s, Grid& g)
{
    g.cells.clear();
    g.rows = 0;
    g.cols = 13;
    const std::string bytes = floorReadFile(eqyPath);
    std::vector<const char*> recs;
    recs.reserve(bytes.size() / GainsRecLength);
    for (std::size_t at = 0; at + GainsRecLength <= bytes.size(); at += GainsRecLength)
        if (bytes[at + GainsStatus] != 'X')
            recs.push_back(bytes.data() + at);
    // About a row per two records: room for them at once.
    g.cells.reserve((recs.size() * 3 / 5 + 64) * std::size_t(g.cols));
    const int head = s.headRow;
    g.setRows(head);
    if (recs.empty()) {
        g.at(head, 2) = " No Trading data in file " + eqyPath.substr(eqyPath.rfind('/') + 1);
        return;
    }
    const GainsPattern price = gainsPattern(s.priceFormat), weightPattern = gainsPattern("#0.0###");
    const double brokerageRatio = gainsSingle(s.brokeragePct) / 100.0;
    const long long priceDate = std::atoll(s.priceDateYmd.c_str());
    const bool discountAllowed = priceDate > GainsLastUndiscounted;
    g.at(head, 2) = "HOLDINGS :";
    g.at(head, 7) = "Brokerage =";
    gainsNumber(gainsSingle(s.brokeragePct), gainsPattern("#0.##"), g.at(head, 8));
    g.at(head, 8) += '%';
    if (gainsUsable(s.indexNo))
        gainsNumber(gainsSingle(s.indexNo), gainsPattern("###.0"), g.at(head, 12));
    else
        g.at(head, 12) = "n/a";
    g.at(head, 12).insert(0, "Index  ");

    const auto prices = gainsPrices(mvPath);
    // The factor to the chosen index and the weight text, once per purchase index.
    struct GainsAtIndex {
        std::int64_t factor;
        std::string weight;
    };
    GainsByIndexFloor<GainsAtIndex> byIndex;
    const auto atIndex = [&](float cpi) -> const GainsAtIndex& {
        return byIndex.get(cpi, [&](float v) {
            GainsAtIndex a{gainsFactor(s.indexNo, v), {}};
            gainsNumber(gainsSingle(s.indexNo / v), weightPattern, a.weight);
            return a;
        });
    };
    // The instalment records "1".."9" of the code in hand, by (parcel date, SeqNo) and index.
    std::vector<std::pair<std::uint64_t, std::size_t>> run;
    std::size_t runEnd = 0;
    const auto runKey = [](long long date, int seq) { return std::uint64_t(date) << 16 | std::uint16_t(seq); };
    const auto sameCode = [](const char* a, const char* b) { return floorField(a, GainsCode, 6) == floorField(b, GainsCode, 6); };

    GainsSums group, total;
    // A sum with a figure left blank for want of an index: blank too.
    bool groupDiscountedUnknown = false, groupIndexedUnknown = false;
    bool totalDiscountedUnknown = false, totalIndexedUnknown = false;
    std::string groupCode;
    std::int64_t groupPrice = 0;
    bool noPrice = false, groupUnpriced = false, firstParcel = true, newGroup = true;
    int unpriced = 0;  // codes left out of the value and gain totals
    const bool indexChosen = gainsUsable(s.indexNo);
    const auto subtotal = [&] {
        const int row = g.rows + 1;
        g.at(row, 1) = "Total";
        gainsUnits(group.units, g.at(row, 3));
        const double average = group.units == 0 ? 0.0 : (double(group.cost) / 10000.0) / (double(group.units) / 10000.0);
        gainsNumber(average, price, g.at(row, 4));
        floorAmount(group.cost, g.at(row, 5));
        if (groupUnpriced) {
            g.at(row, 9) = g.at(row, 10) = "no price";
            ++unpriced;
        } else {
            floorAmount(group.brokerage, g.at(row, 8));
            floorAmount(group.value, g.at(row, 9));
            floorAmount(group.profit, g.at(row, 10));
            if (group.discounted != 0 && !groupDiscountedUnknown)
                floorAmount(group.discounted, g.at(row, 11));
            if (group.indexed != 0 && !groupIndexedUnknown)
                floorAmount(group.indexed, g.at(row, 12));
        }
        group = GainsSums{};
        groupDiscountedUnknown = groupIndexedUnknown = false;
        groupUnpriced = false;
        newGroup = true;
    };

    for (std::size_t i = 0; i < recs.size(); ++i) {
        const char* r = recs[i];
        const char type = r[GainsType];
        const std::int64_t holding = gainsMoney(r, GainsHolding);
        if ((type != 'B' && type != '1') || holding == 0)
            continue;
        std::string code = floorField(r, GainsCode, 6);
        if (!firstParcel && code != groupCode)
            subtotal();
        const bool first = type == '1';
        const std::int64_t units = gainsMoney(r, GainsUnits), totalCost = gainsMoney(r, GainsTotalCost);
        const long long bought = gainsDate(r + GainsTranDate, 8);
        const bool held = gainsHeldYear(bought, priceDate);
        const GainsClass cls = gainsClassOf(bought, r);
        // A record's index: none after the freeze or when not usable; with no index list an
        // indexed quarter without one has none, but for the frozen quarter after the freeze.
        const auto indexOf = [cls](float stored, long long date) {
            if (cls == GainsClass::AfterFreeze)
                return 0.0f;
            if (gainsUsable(stored))
                return stored;
            return cls == GainsClass::Indexed && date > GainsFreezeDate ? GainsFrozenIndex : 0.0f;
        };
        float cpi = indexOf(gainsFloat(r, GainsCpi), bought);

        // The cost: what is left after the units sold before; of a first instalment, with the
        // holding's share of its later instalments.
        std::int64_t cost = 0, average = 0, indexedCost = 0;
        bool unindexed = false;  // an instalment held a year without an index
        if (!first) {
            if (units > 0)
                cost = gainsCents(floorRemainingCost(totalCost, units, holding));
            else
                cost = gainsTimesDouble(holding, gainsSingle(gainsFloat(r, GainsAvePrice)));
        } else {
            // What the next sale takes: each payment less the shares sold before of the units
            // it was paid on.
            cost = holding == units || units <= 0 ? totalCost : floorRemainingCost(totalCost, units, holding);
            if (i >= runEnd) {
                run.clear();
                for (runEnd = i; runEnd < recs.size() && sameCode(recs[runEnd], r); ++runEnd) {
                    const char t = recs[runEnd][GainsType];
                    if (t >= '1' && t <= '9')
                        run.emplace_back(runKey(gainsDate(recs[runEnd] + (t == '1' ? GainsTranDate : GainsBuyDate), 8),
                                                gainsSeqNo(recs[runEnd])),
                                         runEnd);
                }
                std::sort(run.begin(), run.end());
            }
            const std::uint64_t key = runKey(bought, gainsSeqNo(r));
            for (auto it = std::lower_bound(run.begin(), run.end(), std::pair{key, i}); it != run.end() && it->first == key; ++it) {
                const char* k = recs[it->second];
                const bool later = k[GainsType] != '1';
                if (later && it->second > i)
                    cost += floorRemainingCost(gainsMoney(k, GainsTotalCost), gainsMoney(k, GainsUnits), holding);
                // Each instalment's part of the indexed cost, at three decimals.
                GainsDecimal part = gainsDecimal(double(holding) / 10000.0 * gainsSingle(gainsFloat(k, GainsAvePrice)));
                part.roundTo(3);
                std::int64_t partRaw = 0;
                for (int d = 0; d < part.point + 4; ++d)
                    partRaw = partRaw * 10 + (d < part.n ? part.digits[d] - '0' : 0);
                if ((holding < 0) != (gainsFloat(k, GainsAvePrice) < 0))
                    partRaw = -partRaw;
                const long long paid = gainsDate(k + GainsTranDate, 8);
                const float kCpi = indexOf(gainsFloat(k, GainsCpi), paid);
                const bool paidHeld = gainsHeldYear(paid, priceDate);
                if (kCpi == 0 && paidHeld && cls == GainsClass::Indexed)
                    unindexed = true;
                if (kCpi == 0 || !paidHeld)
                    indexedCost += partRaw;
                else
                    indexedCost += gainsTimes(partRaw, atIndex(kCpi).factor);
            }
            indexedCost = gainsCents(indexedCost);
            if (units > 0)
                cost = gainsCents(cost);
            average = gainsDivide(cost, holding);
        }
        const std::int64_t exactCost = cost;
        cost = gainsCents(cost);
        // No indexed cost after the freeze, nor without a chosen index.
        if (cls == GainsClass::AfterFreeze || !indexChosen)
            indexedCost = 0;
        else if (!first && cpi != 0)
            indexedCost = gainsTimes(cost, atIndex(cpi).factor);

        if (newGroup) {
            const auto found = prices.find(code);
            groupPrice = found == prices.end() ? 0 : found->second;
            noPrice = groupPrice == 0;
        }
        // The parcel's own cells: code, date, units, average price, cost and indexed cost.
        const int row = g.rows + 1;
        if (newGroup)
            g.at(row, 1) = code;
        floorShortDate(r + GainsTranDate, g.at(row, 2));
        gainsUnits(holding, g.at(row, 3));
        gainsNumber(first ? double(average) / 10000.0 : gainsSingle(gainsFloat(r, GainsAvePrice)), price, g.at(row, 4));
        floorAmount(cost, g.at(row, 5));
        firstParcel = newGroup = false;
        groupCode = std::move(code);
        if (noPrice) {
            // No value and so no gain: out of the value and gain totals.
            if (indexedCost == 0)
                g.at(row, 6) = "n/a";
            else
                floorAmount(indexedCost, g.at(row, 6));
            g.at(row, 7) = g.at(row, 9) = g.at(row, 10) = "no price";
            group.units += holding;
            group.cost += cost;
            total.cost += cost;
            groupUnpriced = true;
            continue;
        }

        std::int64_t value = gainsTimes(groupPrice, holding);
        std::int64_t brokerage = 0;
        if (s.brokeragePct != 0) {
            const std::int64_t b = gainsTimesDouble(value, brokerageRatio);
            brokerage = b < 0 ? 0 : gainsCents(b);
            value -= brokerage;
        }
        const std::int64_t profit = value - cost;

        // An indexed gain that needs an index there is none of: left blank.
        const bool missing = cls == GainsClass::Indexed && held && profit > 0 && (!indexChosen || cpi == 0 || unindexed);
        if (missing)
            indexedCost = 0;
        // The indexed gain, from the purchase's index (of an instalment parcel, the
        // instalments' indexed cost).
        std::int64_t indexed = 0;
        bool byRule = false, indexWorked = false;
        if (indexChosen && cpi != 0 && !missing) {
            indexWorked = true;
            const std::int64_t basis = first ? exactCost : cost;
            if (cls == GainsClass::NotIndexed) {
                cpi = 0;
                byRule = true;
            } else if (!held || value < basis) {
                indexed = profit;
                byRule = true;
            } else if (const std::int64_t factor = atIndex(cpi).factor; factor == 0) {
                indexWorked = false;
            } else {
                const std::int64_t indexedBasis = first ? indexedCost : gainsTimes(basis, factor);
                indexed = value - indexedBasis;
                if (value <= indexedBasis) {
                    indexed = 0;
                    byRule = true;
                }
            }
            if (indexed < 0 && !s.withLosses)
                indexed = 0;
        }

        std::int64_t discounted = 0;
        bool discountApplied = false;
        if (cls == GainsClass::NotIndexed) {
            discounted = 0;
        } else if (profit > 0) {
            discounted = gainsDiscounted(profit, s.taxDednPct, bought, priceDate, discountApplied);
            if (!discountAllowed && cls == GainsClass::Indexed && held)
                discounted = indexWorked ? indexed : 0;
        } else {
            discounted = s.withLosses ? profit : 0;
        }

        // Not shown where the indexed cost is "n/a", and not counted.
        if (indexedCost == 0)
            indexed = 0;

        std::string& weight = g.at(row, 13);
        if (profit < 0)
            weight = "0";
        else if (!held)
            weight = "1";
        else if (!indexChosen || cpi == 0)
            weight = discountAllowed ? "1.5" : "1";
        else
            weight = atIndex(cpi).weight;

        group.units += holding;
        groupIndexedUnknown = groupIndexedUnknown || missing;
        totalIndexedUnknown = totalIndexedUnknown || missing;
        groupDiscountedUnknown = groupDiscountedUnknown || (missing && !discountAllowed);
        totalDiscountedUnknown = totalDiscountedUnknown || (missing && !discountAllowed);
        const GainsSums add{0, cost, brokerage, value, profit, discounted, indexed};
        group.add(add);
        total.add(add);

        if (indexedCost == 0)
            g.at(row, 6) = "n/a";
        else
            floorAmount(indexedCost, g.at(row, 6));
        floorAmount(groupPrice, g.at(row, 7));
        floorAmount(brokerage, g.at(row, 8));
        floorAmount(value, g.at(row, 9));
        floorAmount(profit, g.at(row, 10));
        if (discounted != 0) {
            floorAmount(discounted, g.at(row, 11));
            if (!discountApplied)
                g.at(row, 11).insert(0, "*  ");
        }
        if (indexed != 0) {
            floorAmount(indexed, g.at(row, 12));
            if (byRule)
                g.at(row, 12) += "* ";
        }
    }
    subtotal();
    const int row = g.rows + 1;
    g.at(row, 1) = "TOTALS:";
    if (unpriced > 0)
        g.at(row, 2) = std::to_string(unpriced) + " left out";
    floorAmount(total.cost, g.at(row, 5));
    floorAmount(total.brokerage, g.at(row, 8));
    floorAmount(total.value, g.at(row, 9));
    floorAmount(total.profit, g.at(row, 10));
    if (!totalDiscountedUnknown)
        floorAmount(total.discounted, g.at(row, 11));
    if (total.indexed != 0 && !totalIndexedUnknown)
        floorAmount(total.indexed, g.at(row, 12));
}

void realisedGains(const std::string& eqyPath, std::int64_t taxDednPct, Grid& g)
{
    g.cells.clear();
    g.rows = 0;
    g.cols = 16;
    const char* headings[16][2] = {{"ASX", "Code"},        {"Buy", "Date"},          {"Buy", "Costs"},
                                   {"Total", "Cost"},      {"Buy", "Index"},         {"Buy", "Indexed Cost"},
                                   {"Sale", "Date"},       {"Quantity", "Sold"},     {"Sale", "Price"},
                                   {"Sale", "Costs"},      {"Sale", "Proceeds"},     {"Sale", "Index"},
                                   {"Total", "Gain/Loss"}, {"Indexed", "Gain/Loss"}, {"Gain/Loss", ""},
                                   {"Wgt", ""}};
    const std::string bytes = floorReadFile(eqyPath);
    g.cells.reserve((bytes.size() / GainsRecLength / 3 + 64) * std::size_t(g.cols));
    g.setRows(3);
    for (int c = 1; c <= 16; ++c) {
        g.at(1, c) = headings[c - 1][0];
        g.at(2, c) = headings[c - 1][1];
    }
    gainsFormat(gainsDecimal(taxDednPct), taxDednPct < 0, gainsPattern("#0.0"), g.at(2, 15));
    g.at(2, 15).insert(0, "Less ");
    g.at(2, 15) += '%';
    const GainsPattern index = gainsPattern("######.0# ;(######.0#)"), amount = gainsPattern("########.00 ;(########.00)");
    const GainsPattern ratioBefore = gainsPattern("#0.0####"), ratioAfter = gainsPattern("#0.0##");
    // An index number's text, once per index.
    GainsByIndexFloor<std::string> indexTexts;
    const auto indexText = [&](float v) -> const std::string& {
        return indexTexts.get(v, [&](float x) {
            std::string text;
            gainsNumber(gainsSingle(x), index, text);
            return text;
        });
    };

    std::int64_t buyCosts = 0, costs = 0, saleCosts = 0, proceedsSum = 0, gains = 0, indexedSum = 0;
    bool indexedUnknown = false;  // a row's indexed gain left blank
    // The rows open to both methods: row, indexed gain, gain, discounted gain.
    struct Either {
        int row;
        std::int64_t indexed, gain, discounted;
    };
    // Each financial year (by the year it ends in) on its own: its gains by kind, for its net
    // capital gain (no discount, discountable, losses), and its rows open to both methods.
    struct Year {
        std::int64_t plainPool = 0, discountablePool = 0, lossPool = 0;
        bool netUnknown = false;  // a row's taxable figure could not be worked out
        std::vector<Either> either;
    };
    std::map<long long, Year> years;
    for (std::size_t at = 0; at + GainsRecLength <= bytes.size(); at += GainsRecLength) {
        const char* r = bytes.data() + at;
        if (r[GainsStatus] == 'X' || r[GainsType] != 'S')
            continue;
        const std::int64_t charges = gainsMoney(r, GainsCharges), proceeds = gainsMoney(r, GainsTotalCost);
        const std::int64_t buyCost = gainsMoney(r, GainsBuyCost), buyCharges = gainsMoney(r, GainsBuyCharges);
        const std::int64_t gain = gainsMoney(r, GainsGain);
        saleCosts += charges;
        proceedsSum += proceeds;
        costs += buyCost;
        buyCosts += buyCharges;
        const long long bought = gainsDate(r + GainsBuyDate, 8), sold = gainsDate(r + GainsTranDate, 8);
        Year& year = years[sold / 10000 + (sold / 100 % 100 >= 7 ? 1 : 0)];
        std::int64_t &plainPool = year.plainPool, &discountablePool = year.discountablePool, &lossPool = year.lossPool;
        bool& netUnknown = year.netUnknown;
        std::vector<Either>& either = year.either;
        const GainsClass cls = gainsClassOf(bought, r);
        const bool held = gainsHeldYear(bought, sold);
        // An index that is not usable is none; a purchase after the freeze has none.
        float cpi = gainsFloat(r, GainsCpi), buyCpi = gainsFloat(r, GainsBuyCpi);
        cpi = cls == GainsClass::AfterFreeze || !gainsUsable(cpi) ? 0.0f : cpi;
        buyCpi = cls == GainsClass::AfterFreeze || !gainsUsable(buyCpi) ? 0.0f : buyCpi;
        std::int64_t storedIndexed = gainsMoney(r, GainsIndexedGain);
        bool missing = false;
        // A gain whose index was not stored is indexed again; with no index list only a sale
        // after the freeze finds its (frozen) index and a purchase's quarter never.
        if (cls == GainsClass::Indexed && gain > 0 && (cpi == 0 || buyCpi == 0)) {
            if (cpi == 0 && sold > GainsFreezeDate)
                cpi = GainsFrozenIndex;
            if (!held || proceeds < buyCost) {
                storedIndexed = gain;
            } else if (const std::int64_t factor = gainsFactor(cpi, buyCpi); factor == 0) {
                storedIndexed = 0;
                missing = netUnknown = indexedUnknown = true;
            } else {
                const std::int64_t indexedBasis = gainsTimes(buyCost, factor);
                storedIndexed = proceeds > indexedBasis ? proceeds - indexedBasis : 0;
            }
        }
        const std::int64_t indexedCost = cls != GainsClass::AfterFreeze && !missing && cpi != 0 && buyCpi != 0
                                             ? gainsTimes(buyCost, gainsFactor(cpi, buyCpi))
                                             : 0;

        std::int64_t indexed = 0, reduced = 0;
        bool applied = false;
        if (gain < 0) {
            indexed = reduced = gain;
        } else if (gain > 0) {
            if (cls == GainsClass::AfterFreeze)
                indexed = gain;
            else if (cls == GainsClass::Indexed)
                indexed = storedIndexed;
            reduced = gainsDiscounted(gain, taxDednPct, bought, sold, applied);
        }

        const int row = g.rows + 1;
        g.at(row, 1) = floorField(r, GainsCode, 6);
        floorShortDate(r + GainsBuyDate, g.at(row, 2));
        floorAmount(buyCharges, g.at(row, 3));
        floorAmount(buyCost, g.at(row, 4));
        if (buyCpi > 0)
            g.at(row, 5) = indexText(buyCpi);
        if (indexedCost > 0)
            floorAmount(indexedCost, g.at(row, 6));
        floorShortDate(r + GainsTranDate, g.at(row, 7));
        gainsUnits(gainsMoney(r, GainsUnits), g.at(row, 8));
        gainsNumber(gainsSingle(gainsFloat(r, GainsUnitPrice)), amount, g.at(row, 9));
        floorAmount(charges, g.at(row, 10));
        floorAmount(proceeds, g.at(row, 11));
        floorAmount(gain, g.at(row, 13));
        const auto pool = [&](bool discountable, std::int64_t taxable) {
            if (gain < 0)
                lossPool -= gain;
            else if (discountable)
                discountablePool += gain;
            else
                plainPool += taxable;
        };
        switch (cls) {
        case GainsClass::NotIndexed:
            indexed = reduced = 0;
            break;
        case GainsClass::AfterFreeze:
            indexed = 0;
            floorAmount(reduced, g.at(row, 15));
            pool(applied, reduced);
            break;
        case GainsClass::Indexed: {
            if (cpi != 0)
                g.at(row, 12) = indexText(cpi);
            if (missing) {
                indexed = reduced = 0;
                break;
            }
            floorAmount(indexed, g.at(row, 14));
            if (applied) {
                either.push_back({row, indexed, gain, reduced});
                break;
            }
            const bool mark = indexed < reduced;
            if (mark)
                reduced = indexed;
            floorAmount(reduced, g.at(row, 15));
            if (mark)
                g.at(row, 15).insert(0, "*  ");
            pool(false, reduced);
            break;
        }
        }
        indexedSum += indexed;
        gains += gain;

        // The weight: none for a loss, 1 within a year, else the index ratio or the discount's.
        std::string& wgt = g.at(row, 16);
        const bool both = cpi != 0 && buyCpi != 0;
        const float ratio = both ? cpi / buyCpi : 0.0f;
        if (gain < 0)
            wgt = "0";
        else if (!held)
            wgt = "1";
        else if (sold <= GainsLastUndiscounted && !both)
            wgt = "1";
        else if (sold <= GainsLastUndiscounted)
            gainsNumber(gainsSingle(ratio), ratioBefore, wgt);
        else if (both && ratio > 1.5f)
            gainsNumber(gainsSingle(ratio), ratioAfter, wgt);
        else
            wgt = "1.5";
    }
    const int row = g.rows + 1;
    g.at(row, 2) = "TOTALS:";
    floorAmount(buyCosts, g.at(row, 3));
    floorAmount(costs, g.at(row, 4));
    floorAmount(saleCosts, g.at(row, 10));
    floorAmount(proceedsSum, g.at(row, 11));
    floorAmount(gains, g.at(row, 13));
    if (!indexedUnknown)
        floorAmount(indexedSum, g.at(row, 14));
    // The method of each row open to both: its year's least net gain, or with the year's net
    // unknown the row's lower figure; the total is the sum of the years' nets.
    std::int64_t netSum = 0;
    bool netUnknown = false;
    for (auto& [key, year] : years) {
        std::vector<std::pair<std::int64_t, std::int64_t>> open;
        for (const Either& e : year.either)
            open.emplace_back(e.indexed, e.gain);
        std::vector<bool> chosen(year.either.size());
        if (year.netUnknown) {
            for (std::size_t i = 0; i < year.either.size(); ++i)
                chosen[i] = year.either[i].indexed < year.either[i].discounted;
        } else {
            chosen = gainsChooseIndexation(year.plainPool, year.discountablePool, year.lossPool, open, taxDednPct);
        }
        for (std::size_t i = 0; i < year.either.size(); ++i) {
            const Either& e = year.either[i];
            std::string& cell = g.at(e.row, 15);
            if (chosen[i]) {
                floorAmount(e.indexed, cell);
                cell.insert(0, "*  ");
                year.plainPool += e.indexed;
            } else {
                floorAmount(e.discounted, cell);
                year.discountablePool += e.gain;
            }
        }
        netSum += gainsNet(year.plainPool, year.discountablePool, year.lossPool, taxDednPct);
        netUnknown = netUnknown || year.netUnknown;
    }
    if (!netUnknown)
        floorAmount(netSum, g.at(row, 15));
    g.setRows(row + 1);
}

} // namespace floors
