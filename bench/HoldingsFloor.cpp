// The direct holdings and revaluation reports: one read of each file, fields taken at their
// offsets, amounts worked in integers of ten-thousandths and written straight into the grid.
#include "HoldingsFloor.h"
#include "FloorText.h"
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace floors {

namespace {

// Records have a fixed length, so a file is walked in steps of these sizes. Each loop tests that a
// whole record still fits, and a short tail at the end of a file is left out.
constexpr std::size_t HoldEqyLength = 192, HoldOptLength = 212, HoldDepLength = 96;
// One unit of money or stock in raw form: 12.5 is held as 125000. Every amount here is in this
// scale unless it is divided down to cents.
constexpr std::int64_t HoldScale = 10000;

float holdFloat(const char* rec, std::size_t at)
{
    // Copied byte by byte because a field may start at an address that is not aligned for a float.
    // The caller must keep `at` plus four bytes inside the record.
    float v;
    std::memcpy(&v, rec + at, sizeof v);
    return v;
}

std::int16_t holdShort(const char* rec, std::size_t at)
{
    std::int16_t v;
    std::memcpy(&v, rec + at, sizeof v);
    return v;
}

// num / den rounded (halves to even, or away from zero), with the sign put back.
std::int64_t holdQuotient(unsigned __int128 num, unsigned __int128 den, bool negative, bool halfEven = true)
{
    // Works on magnitudes, so a negative value rounds as the mirror image of the positive one. 25
    // / 10 leaves 2 and remainder 5, exactly half: halves to even keeps 2, halves away gives 3.
    // `den` must not be zero.
    unsigned __int128 q = num / den;
    const unsigned __int128 twice = (num % den) * 2;
    if (twice > den || (twice == den && (!halfEven || (q & 1))))
        ++q;
    // The quotient has to fit 64 bits again; only the steps before it have the wider range.
    const std::int64_t v = std::int64_t(q);
    return negative ? -v : v;
}

// The negation is done unsigned, since the lowest 64-bit value has no positive counterpart and
// negating it signed would overflow.
unsigned __int128 holdMagnitude(std::int64_t v) { return v < 0 ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v); }

// Money x money and money / money at four decimals, halves to even; 0 for a zero divisor.
std::int64_t holdTimes(std::int64_t a, std::int64_t b)
{
    // Both factors carry the scale, so one scale is divided out again: 2.5 x 1.5 is 25000 x 15000
    // / 10000 = 37500, or 3.75. The product is taken in 128 bits because two large amounts
    // overflow 64.
    return holdQuotient(holdMagnitude(a) * holdMagnitude(b), HoldScale, (a < 0) != (b < 0));
}

std::int64_t holdDivided(std::int64_t a, std::int64_t b)
{
    if (b == 0)
        return 0;
    // Scaled up before the division so that four decimals survive: 10 / 3 is 100000 x 10000 /
    // 30000, rounded to 33333, or 3.3333.
    return holdQuotient(holdMagnitude(a) * HoldScale, holdMagnitude(b), (a < 0) != (b < 0));
}

// A stored single as its shortest decimal: digits, their count and the place of the point
// (value = 0.d1d2... x 10^point).
struct HoldDigits {
    // Characters '0' to '9' without a terminator, so `n` alone says how many count; `n` = 0 stands
    // for zero. The sign is not kept here and travels beside the digits.
    char d[40];
    int n = 0;
    int point = 0;
};

HoldDigits holdDigitsOfFloat(float f)
{
    HoldDigits out;
    const FloorDecimal d = floorShortestDecimal(f);
    std::memcpy(out.d, d.digits, std::size_t(d.count));
    out.n = d.count;
    out.point = d.point;
    return out;
}

// A double to 15 significant digits, as the program's formatter reads it.
HoldDigits holdDigitsOfDouble(double v)
{
    HoldDigits out;
    // The sign is dropped because holdFormat takes it as its own argument.
    v = v < 0 ? -v : v;
    if (v == 0)
        return out;
    char buf[40];
    // One digit before the point and fourteen after it make the fifteen. 1234.5 prints as
    // 1.23450000000000e+03, so the exponent 3 becomes `point` 4: 0.12345 x 10^4.
    std::snprintf(buf, sizeof buf, "%.14e", v);
    const char* e = std::strchr(buf, 'e');
    for (const char* p = buf; p < e; ++p)
        if (*p != '.')
            out.d[out.n++] = *p;
    out.point = std::atoi(e + 1) + 1;
    return out;
}

HoldDigits holdDigitsOfMoney(std::int64_t raw)
{
    HoldDigits out;
    const auto a = std::uint64_t(holdMagnitude(raw));
    if (a == 0)
        return out;
    out.n = int(std::to_chars(out.d, out.d + sizeof out.d, a).ptr - out.d);
    // The last four digits of a raw amount are its decimals. Raw 125000 has six digits and `point`
    // 2, which is 12.5; raw 5 has one digit and `point` -3, which is 0.0005.
    out.point = out.n - 4;
    return out;
}

// Money times a stored single taken at its shortest decimal, halves to even.
std::int64_t holdTimesFloat(std::int64_t a, float f)
{
    // The shortest decimal keeps the binary tail of the single out of the product. 3 x 1.1 takes
    // the digits 11 with exponent -1: 30000 x 11 / 10 = 33000, or exactly 3.3.
    const HoldDigits d = holdDigitsOfFloat(f);
    unsigned __int128 digits = 0;
    for (int i = 0; i < d.n; ++i)
        digits = digits * 10 + unsigned(d.d[i] - '0');
    int exp = d.point - d.n;
    // The whole product is built as one fraction and rounded once at the end. Rounding on the way
    // could move the last decimal.
    unsigned __int128 num = holdMagnitude(a) * digits, den = 1;
    for (; exp > 0; --exp)
        num *= 10;
    for (; exp < 0; ++exp)
        den *= 10;
    return holdQuotient(num, den, (a < 0) != (f < 0));
}

// What is held of a parcel's own cost as a sale of what is left takes it; without units
// bought, a first instalment's own total or the units held at the average price.
std::int64_t holdCostHeld(const char* r, std::int64_t h, std::int64_t units)
{
    const std::int64_t total = floorMoney(r, 74);
    // With nothing gone from the parcel the stored total is taken as it stands, so no rounding can
    // creep in. This test comes before the one for missing units.
    if (h == units)
        return total;
    if (units <= 0)
        return r[15] == '1' ? total : holdTimesFloat(h, holdFloat(r, 102));
    return floorRemainingCost(total, units, h);
}

// A pattern of '#' whole digits (`minInt` of them always written), a point with `fixed`
// decimals always and `optional` more when not zero, and a sign: "(x)" / "x " or "-x" / "x".
struct HoldPattern {
    // holdFormat reads this as a switch: above zero it puts a '0' before the point when there are
    // no whole digits.
    int minInt;
    int fixed;
    int optional;
    bool point;
    // Also gives a positive number a trailing blank, which takes the place of the closing bracket
    // and keeps right-aligned columns in line.
    bool brackets;
};
// Without a required whole digit, 0.5 comes out as ".5000 ".
constexpr HoldPattern HoldPrice4{0, 4, 0, true, true};   // ########.0000 ;(########.0000)
constexpr HoldPattern HoldPrice3{0, 3, 0, true, true};   // #######.000 ;(#######.000)
// The second decimal is dropped when zero: 98.50 prints as "98.5 " and 98.25 as "98.25 ".
constexpr HoldPattern HoldIndex{0, 1, 1, true, true};    // ######.0# ;(######.0#)
constexpr HoldPattern HoldPlain2{0, 2, 0, true, false};  // ########.00
constexpr HoldPattern HoldWhole{0, 0, 0, false, false};  // #########
constexpr HoldPattern HoldUnits{1, 0, 4, true, false};   // #####0.####

// Rounds to the pattern's decimals, halves away from zero, and writes the text.
void holdFormat(const HoldDigits& v, bool negative, const HoldPattern& p, std::string& out)
{
    const int nFrac = p.fixed + p.optional;
    char b[48];
    // The extra leading '0' shifts all digits by one, hence the +1 on `len` and `point` below.
    // 9.99996 at four decimals carries through every nine into this place and becomes 10.0000.
    b[0] = '0';  // room for a carry
    std::memcpy(b + 1, v.d, std::size_t(v.n));
    int len = v.n + 1, point = v.point + 1;
    // Index of the first digit to drop. Below 1 the number is less than a tenth of the last
    // decimal shown, so it can only round to zero.
    const int keep = point + nFrac;
    if (keep < 1) {
        len = 1;
    } else if (keep < len) {
        const bool up = b[keep] >= '5';
        len = keep;
        // Carries to the left until a digit below nine takes the one. The leading '0' stops it at
        // the latest.
        for (int i = keep - 1; up && i >= 0; --i) {
            if (b[i] != '9') {
                ++b[i];
                break;
            }
            b[i] = '0';
        }
    }
    // Places outside the kept digits read as zeros. This fills up short numbers and the gap after
    // the point in small ones, and makes cutting `len` enough to drop digits.
    const auto digitAt = [&](int i) { return i >= 0 && i < len ? b[i] : '0'; };
    char buf[64];
    int n = 0;
    if (negative)
        buf[n++] = p.brackets ? '(' : '-';
    int first = 0;
    // Skips the unused carry place and other leading zeros, but stops at the point so that zeros
    // among the decimals stay.
    while (first < point && digitAt(first) == '0')
        ++first;
    if (first == point && p.minInt > 0)
        buf[n++] = '0';
    for (int i = first; i < point; ++i)
        buf[n++] = digitAt(i);
    if (p.point) {
        buf[n++] = '.';
        // Starts from all the decimals allowed and gives up trailing zeros down to the fixed
        // count.
        int shown = nFrac;
        while (shown > p.fixed && digitAt(point + shown - 1) == '0')
            --shown;
        for (int i = 0; i < shown; ++i)
            buf[n++] = digitAt(point + i);
    }
    if (p.brackets)
        buf[n++] = negative ? ')' : ' ';
    out.assign(buf, std::size_t(n));
}

void holdMoneyText(std::int64_t raw, const HoldPattern& p, std::string& out)
{
    holdFormat(holdDigitsOfMoney(raw), raw < 0, p, out);
}

void holdUnitsText(std::int64_t raw, std::string& out)
{
    // HoldUnits writes its point even when no decimals follow, so positive whole numbers take the
    // pattern without one: 12 prints as "12", while -12 prints as "-12.".
    holdMoneyText(raw, raw > 0 && raw % HoldScale == 0 ? HoldWhole : HoldUnits, out);
}

// A record date as the reports show it: eight blanks for a blank one.
void holdDate(const char* ymd, std::string& out)
{
    if (std::all_of(ymd, ymd + 8, [](char c) { return c == ' '; }))
        out.assign(8, ' ');
    else
        floorShortDate(ymd, out);
}

std::string holdUpper(std::string s)
{
    // Changes the plain letters a to z and leaves other bytes alone, whatever the locale.
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

// The leading number of a text as ten-thousandths, halves to even at the fourth decimal.
std::int64_t holdLeadingMoney(const std::string& t)
{
    // Reading stops at the first character that does not fit, and a text without a leading number
    // gives 0.
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ')
        ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        negative = t[i++] == '-';
    std::int64_t whole = 0, frac = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
        whole = whole * 10 + (t[i] - '0');
    int decimals = 0;
    bool over = false, rest = false;
    // `next` is the fifth decimal and `rest` tells whether anything but zeros follows it. Together
    // they decide the rounding without keeping more digits.
    char next = '0';
    if (i < t.size() && t[i] == '.')
        for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
            if (decimals < 4)
                frac = frac * 10 + (t[i] - '0'), ++decimals;
            else if (!over)
                next = t[i], over = true;
            else if (t[i] != '0')
                rest = true;
        }
    // Fills up to four decimals, so that ".5" counts as 5000 and not as 5.
    for (; decimals < 4; ++decimals)
        frac *= 10;
    std::int64_t raw = whole * HoldScale + frac;
    // 1.00005 is a tie on the even 10000 and stays; 1.00015 is a tie on the odd 10001 and goes to
    // 10002; 1.000051 is past the half and goes up to 10001.
    if (next > '5' || (next == '5' && (rest || (raw & 1))))
        ++raw;
    return negative ? -raw : raw;
}

// A price list: "code,price" lines, the code trimmed and in capitals, the first line of a code
// winning; only lines with one comma and no quote count.
std::unordered_map<std::string, std::int64_t> holdPrices(const std::string& path)
{
    std::unordered_map<std::string, std::int64_t> prices;
    const std::string text = floorReadFile(path);
    const auto trim = [](const std::string& s) {
        std::size_t b = 0, e = s.size();
        while (b < e && (s[b] == ' ' || s[b] == '\t'))
            ++b;
        while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
            --e;
        return s.substr(b, e - b);
    };
    std::size_t at = 0;
    while (at < text.size()) {
        // The last line may lack its line end; it then runs to the end of the text.
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t comma = line.find(',');
        if (comma == std::string::npos || line.find(',', comma + 1) != std::string::npos
            || line.find('"') != std::string::npos)
            continue;
        // emplace leaves an existing entry alone, which is what lets the first line of a code win.
        // A price that is no number is stored as 0.
        prices.emplace(holdUpper(trim(line.substr(0, comma))), holdLeadingMoney(trim(line.substr(comma + 1))));
    }
    return prices;
}

// The later instalments ("2".."9") of one run of a code, keyed by parcel date and number.
struct HoldInstalment {
    std::string date;
    std::int16_t seq;
    // Position in the list of live records, not in the file's bytes.
    std::size_t index;
    bool operator<(const HoldInstalment& o) const
    {
        // The position settles ties, so instalments of the same parcel stay in file order and a
        // search can start after a given record.
        return date != o.date ? date < o.date : seq != o.seq ? seq < o.seq : index < o.index;
    }
};

// Raw ten-thousandths throughout. One set serves the open group and another the whole report;
// `units` is summed for groups alone, as units of different codes do not add up.
struct HoldSums {
    std::int64_t units = 0, cost = 0, charges = 0, begin = 0, end = 0, reval = 0;
};

// Both reports' pass over the equity file; `names` only for the holdings report, the price
// lists only for the revaluation. Returns the totals.
HoldSums holdEquities(const std::string& bytes, bool reval, const std::unordered_map<std::string, std::string>& names,
                      const std::unordered_map<std::string, std::int64_t>& beginPrices,
                      const std::unordered_map<std::string, std::int64_t>& endPrices, long long beginYmd, Grid& g)
{
    // Pointers into `bytes`, which must outlive them. Records whose first byte is 'X' are left out
    // here, so positions below count live records.
    std::vector<const char*> recs;
    recs.reserve(bytes.size() / HoldEqyLength);
    for (std::size_t at = 0; at + HoldEqyLength <= bytes.size(); at += HoldEqyLength)
        if (bytes[at] != 'X')
            recs.push_back(bytes.data() + at);

    HoldSums total, group;
    const char* groupCode = nullptr;  // the open group's six stored bytes
    bool parcelSeen = false;
    std::string code, name, date;
    std::int64_t beginPrice = 0, endPrice = 0;
    // The group whose name or prices were last looked up. Comparing pointers is enough, since each
    // new group points at another record.
    const char* priced = nullptr;

    // The open run of one trimmed code and its instalments.
    std::string runCode;
    // One past the last record of the run; 0 at the start makes the first record open one.
    std::size_t runEnd = 0;
    std::vector<HoldInstalment> later;

    // Writes the total row of the open group and clears its sums. A group with no units gets no
    // row, which also keeps the average from dividing by zero and `groupCode` from being read
    // while null.
    const auto close = [&] {
        if (group.units != 0) {
            const double average = double(group.cost) / double(HoldScale) / (double(group.units) / double(HoldScale));
            const int row = g.rows + 1;
            std::string stored(groupCode, 6);
            if (reval) {
                g.at(row, 2) = "Total " + stored;
                holdUnitsText(group.units, g.at(row, 4));
                holdFormat(holdDigitsOfDouble(average), average < 0, HoldPrice4, g.at(row, 5));
                floorAmount(group.charges, g.at(row, 6));
                floorAmount(group.cost, g.at(row, 7));
                floorAmount(group.begin, g.at(row, 10));
                floorAmount(group.end, g.at(row, 12));
                floorAmount(group.reval, g.at(row, 13));
            } else {
                const std::string trimmed = floorField(groupCode, 0, 6);
                g.at(row, 1) = "Total";
                if (const auto it = names.find(trimmed); it != names.end())
                    g.at(row, 2) = it->second;
                g.at(row, 3) = trimmed;
                holdUnitsText(group.units, g.at(row, 5));
                holdFormat(holdDigitsOfDouble(average), average < 0, HoldPrice4, g.at(row, 6));
                floorAmount(group.charges, g.at(row, 7));
                floorAmount(group.cost, g.at(row, 8));
            }
            // Counts one row more than was written, leaving an empty row before the next code.
            g.setRows(row + 1);
        }
        group = HoldSums{};
    };

    for (std::size_t i = 0; i < recs.size(); ++i) {
        const char* r = recs[i];
        const char type = r[15];
        // Entering a new code, the whole run is scanned ahead once to collect its later
        // instalments. Each first instalment then finds its own by binary search instead of
        // another pass over the file.
        if (i >= runEnd) {
            runCode = floorField(r, 1, 6);
            later.clear();
            for (runEnd = i; runEnd < recs.size() && floorField(recs[runEnd], 1, 6) == runCode; ++runEnd)
                if (recs[runEnd][15] >= '2' && recs[runEnd][15] <= '9')
                    later.push_back({floorField(recs[runEnd], 82, 8), holdShort(recs[runEnd], 138), runEnd});
            std::sort(later.begin(), later.end());
        }
        // Skipped before the group test, so a code with nothing but 'S' records neither opens a
        // group nor closes the one before.
        if (type == 'S')
            continue;
        // Groups compare the six stored bytes, while runs compare the trimmed code. The old group
        // must be closed before `groupCode` moves on, because its total row prints that code.
        if (!groupCode || std::memcmp(r + 1, groupCode, 6) != 0) {
            if (parcelSeen)
                close();
            groupCode = r + 1;
        }
        const std::int64_t h = floorMoney(r, 46), units = floorMoney(r, 54);
        // A parcel with nothing held gets no row. It also guarantees a divisor for the unit cost
        // below.
        if (h == 0)
            continue;

        std::int64_t costs = 0, cost = 0, unitCost = 0;
        if (type == '1') {
            std::int64_t charges = floorMoney(r, 66), gst = floorMoney(r, 162);
            cost = holdCostHeld(r, h, units);
            // The parcel's own date and number, matched against the date at offset 82 and the
            // number of the later ones. With the record's position as the last key, the search
            // yields just those instalments that stand after it in the file.
            const HoldInstalment key{floorField(r, 7, 8), holdShort(r, 138), i};
            for (auto k = std::upper_bound(later.begin(), later.end(), key);
                 k != later.end() && k->date == key.date && k->seq == key.seq; ++k) {
                const char* p = recs[k->index];
                const std::int64_t pUnits = floorMoney(p, 54), pCost = floorMoney(p, 74),
                                   pCharges = floorMoney(p, 66), pGst = floorMoney(p, 162);
                // Its cost as a sale takes it; its charges and GST the holding's share.
                cost += floorRemainingCost(pCost, pUnits, h);
                // All of the instalment's units are held, so its charges and GST go in whole,
                // without rounding.
                if (h == pUnits) {
                    if (h != units && pUnits == 0)
                        continue;
                    charges += pCharges;
                    gst += pGst;
                } else if (pUnits != 0) {
                    // The charge a unit is rounded to four decimals first and then multiplied.
                    // 30.00 on 900 units with 300 held gives 0.0333 a unit and 9.99, not 10.00, so
                    // the two steps cannot be merged without changing cents.
                    if (pCharges != 0)
                        charges += holdTimes(h, holdDivided(pCharges, pUnits));
                    if (pGst != 0)
                        gst += holdTimes(h, holdDivided(pGst, pUnits));
                }
            }
            // The price shown for a first instalment covers all instalments found, so it comes
            // from the summed cost and not from the stored price.
            unitCost = holdDivided(cost, h);
            costs = charges + gst;
        } else if (h == units) {
            costs = floorMoney(r, 66) + floorMoney(r, 162);
            cost = floorMoney(r, 74);
        } else {
            cost = holdCostHeld(r, h, units);
            // For a partly held parcel the charges are what the cost held exceeds units times
            // price by: 100 units at 10.00 with a cost of 1010.00 leave 10.00.
            costs = cost - holdTimesFloat(h, holdFloat(r, 62));
        }
        group.units += h;
        group.charges += costs;
        total.charges += costs;
        group.cost += cost;
        total.cost += cost;

        // Looks up once a group, at its first parcel with a holding. A code missing from a price
        // list is valued at 0, and one missing from the names gets an empty name.
        if (priced != groupCode) {
            priced = groupCode;
            code = floorField(r, 1, 6);
            if (reval) {
                const std::string upper = holdUpper(code);
                const auto b = beginPrices.find(upper);
                const auto e = endPrices.find(upper);
                beginPrice = b == beginPrices.end() ? 0 : b->second;
                endPrice = e == endPrices.end() ? 0 : e->second;
            } else {
                const auto it = names.find(code);
                name = it == names.end() ? std::string() : it->second;
            }
        }
        holdDate(r + 7, date);
        const int row = g.rows + 1;
        if (!reval) {
            g.at(row, 1) = code;
            g.at(row, 2) = name;
            g.at(row, 3) = date;
            g.at(row, 4) = floorField(r, 15, 1);
            holdUnitsText(h, g.at(row, 5));
            if (type == '1')
                holdMoneyText(unitCost, HoldPrice4, g.at(row, 6));
            else
                holdFormat(holdDigitsOfFloat(holdFloat(r, 62)), holdFloat(r, 62) < 0, HoldPrice4, g.at(row, 6));
            floorAmount(costs, g.at(row, 7));
            floorAmount(cost, g.at(row, 8));
        } else {
            long long ymd = 0;
            // Stops at the first character that is no digit, so a blank date counts as 0 and falls
            // before the period.
            for (int k = 7; k < 15 && r[k] >= '0' && r[k] <= '9'; ++k)
                ymd = ymd * 10 + (r[k] - '0');
            // Strictly later: a parcel dated on the beginning day itself is valued from the
            // beginning price list.
            const bool since = ymd > beginYmd;
            const float ave = holdFloat(r, 102);
            std::int64_t begin;
            if (since) {
                // The cost held, to the cent.
                const std::int64_t held = holdCostHeld(r, h, units);
                // Dividing by 100 gives cents and multiplying restores the scale: 12.345 is raw
                // 123450, rounds to 1235 cents and returns as 123500.
                begin = holdQuotient(holdMagnitude(held), 100, held < 0, false) * 100;
            } else {
                begin = holdQuotient(holdMagnitude(holdTimes(h, beginPrice)), 100, holdTimes(h, beginPrice) < 0, false) * 100;
            }
            const std::int64_t endRaw = holdTimes(h, endPrice);
            const std::int64_t end = holdQuotient(holdMagnitude(endRaw), 100, endRaw < 0, false) * 100;
            // Taken from the two rounded values, so each row's change agrees with the amounts
            // printed beside it and the totals add up in the same way.
            const std::int64_t amount = end - begin;
            group.begin += begin;
            group.end += end;
            group.reval += amount;
            total.begin += begin;
            total.end += end;
            total.reval += amount;

            g.at(row, 1) = code;
            g.at(row, 2) = date;
            g.at(row, 3) = floorField(r, 15, 1);
            holdUnitsText(h, g.at(row, 4));
            holdFormat(holdDigitsOfFloat(holdFloat(r, 62)), holdFloat(r, 62) < 0, HoldPrice4, g.at(row, 5));
            floorAmount(costs, g.at(row, 6));
            floorAmount(cost, g.at(row, 7));
            holdFormat(holdDigitsOfFloat(holdFloat(r, 118)), holdFloat(r, 118) < 0, HoldIndex, g.at(row, 8));
            if (since) {
                // The average is rounded twice, to four decimals here and to three by the pattern.
                // 2.34549 becomes 2.3455 and then 2.346, where a single rounding would give 2.345.
                std::string price;
                // The average price at four decimals, halves to even.
                holdMoneyText(holdTimesFloat(HoldScale, ave), HoldPrice3, price);
                // The stars mark a beginning price that is the parcel's own average and not one
                // from the price list.
                g.at(row, 9) = "** " + price;
            } else {
                holdMoneyText(beginPrice, HoldPrice3, g.at(row, 9));
            }
            floorAmount(begin, g.at(row, 10));
            holdMoneyText(endPrice, HoldPrice3, g.at(row, 11));
            floorAmount(end, g.at(row, 12));
            floorAmount(amount, g.at(row, 13));
        }
        parcelSeen = true;
    }
    // No following record closes the last group, so it is done here. On an empty file this writes
    // nothing.
    close();
    return total;
}

} // namespace

void holdingsReport(const std::string& dir, const std::string& eqyFile, const std::string& optFile,
                    const std::string& depFile, Grid& g)
{
    // The caller may pass the same grid again, so everything from the last run is cleared first.
    // Rows are appended after `g.rows`, which makes the order of the sections below the order on
    // the report.
    g.cells.clear();
    g.rows = 0;
    g.cols = 8;
    const std::string eqy = floorReadFile(dir + eqyFile);
    // A row per parcel held and two per code: room for them at once.
    g.cells.reserve((eqy.size() / HoldEqyLength + 2048) * std::size_t(g.cols));
    g.at(1, 1) = "Equities";
    const auto names = floorNames(dir + "ASXCodes.lst", 104);
    const HoldSums equities = holdEquities(eqy, false, names, {}, {}, 0, g);
    int row = g.rows + 1;
    g.at(row, 1) = "Total";
    g.at(row, 2) = "EQUITIES:";
    floorAmount(equities.charges, g.at(row, 7));
    floorAmount(equities.cost, g.at(row, 8));
    g.setRows(row + 2);

    // The open option contracts by runs of one code.
    std::int64_t optionCost = 0;
    const std::string opt = floorReadFile(dir + optFile);
    std::vector<const char*> options;
    for (std::size_t at = 0; at + HoldOptLength <= opt.size(); at += HoldOptLength)
        if (opt[at] != 'X')
            options.push_back(opt.data() + at);
    // A file without live records leaves out the section, heading included. If there are records
    // but none is open, one subtotal and the section total still appear.
    if (!options.empty()) {
        g.at(g.rows + 1, 1) = "Options";
        const char* groupCode = nullptr;
        std::int64_t open = 0, charges = 0, cost = 0, chargesTotal = 0;
        const auto subtotal = [&] {
            const int at = g.rows + 1;
            // `groupCode` is still null when no open contract was found.
            const std::string trimmed = groupCode ? floorField(groupCode, 0, 6) : std::string();
            g.at(at, 1) = "Total";
            if (const auto it = names.find(trimmed); it != names.end())
                g.at(at, 2) = it->second;
            g.at(at, 3) = trimmed;
            holdUnitsText(open, g.at(at, 5));
            floorAmount(charges, g.at(at, 7));
            floorAmount(cost, g.at(at, 8));
            g.setRows(at + 1);
            open = charges = cost = 0;
        };
        for (const char* r : options) {
            const char k0 = r[15], k1 = r[16];
            // The pairs let through are CB, PB, WC and WP; the other kinds get no row and do not
            // touch the sums.
            const bool opening = (k1 == 'B' && (k0 == 'C' || k0 == 'P')) || (k0 == 'W' && (k1 == 'C' || k1 == 'P'));
            const std::int64_t openContracts = floorMoney(r, 45);
            if (!opening || openContracts == 0)
                continue;
            // The subtotal prints the old code, so it has to run before `groupCode` takes the new
            // one.
            if (groupCode && std::memcmp(r + 1, groupCode, 6) != 0)
                subtotal();
            if (!groupCode || std::memcmp(r + 1, groupCode, 6) != 0)
                groupCode = r + 1;
            open += openContracts;
            std::int64_t rowCharges = floorMoney(r, 69), rowCost = floorMoney(r, 77);
            const std::int64_t price = floorMoney(r, 61);
            // With 6 of 10 contracts open and a total of 1000.00, the closed 4 take 400.00 and
            // 600.00 stays. The share is worked out in one division and taken off, so the
            // remainder keeps any odd cent.
            if (const std::int64_t contracts = floorMoney(r, 53); openContracts != contracts) {
                // The total less the closed contracts' share of it, to cents, halves away.
                if (contracts > 0 && openContracts >= 0 && openContracts < contracts)
                    rowCost -= holdQuotient(holdMagnitude(rowCost) * std::uint64_t(contracts - openContracts),
                                            (unsigned __int128)std::uint64_t(contracts) * 100, rowCost < 0, false)
                        * 100;
                else
                    rowCost = holdTimesFloat(openContracts, holdFloat(r, 85));
                // What the cost left exceeds the open contracts at their price by: 600.00 less 6 x
                // 95.00 is 30.00.
                rowCharges = rowCost - holdTimes(openContracts, price);
            }
            charges += rowCharges;
            chargesTotal += rowCharges;
            cost += rowCost;
            optionCost += rowCost;

            const int at = g.rows + 1;
            g.at(at, 1) = floorField(r, 1, 6);
            if (const auto it = names.find(g.at(at, 1)); it != names.end())
                g.at(at, 2) = it->second;
            holdDate(r + 7, g.at(at, 3));
            g.at(at, 4) = floorField(r, 15, 2);
            holdUnitsText(openContracts, g.at(at, 5));
            floorAmount(price, g.at(at, 6));
            floorAmount(rowCharges, g.at(at, 7));
            floorAmount(rowCost, g.at(at, 8));
        }
        subtotal();
        // The last subtotal left an empty row behind, and the section total goes onto it.
        row = g.rows;
        g.at(row, 1) = "Total";
        g.at(row, 2) = "OPTIONS:";
        floorAmount(chargesTotal, g.at(row, 7));
        floorAmount(optionCost, g.at(row, 8));
        g.setRows(row + 2);
    }

    // The money in each deposit by runs of one code.
    std::int64_t depositTotal = 0;
    const std::string deps = floorReadFile(dir + depFile);
    bool anyDeposit = false;
    // Stops at the first live record; it is asked just to decide on the heading and on reading the
    // names.
    for (std::size_t at = 0; at + HoldDepLength <= deps.size() && !anyDeposit; at += HoldDepLength)
        anyDeposit = deps[at] != 'X';
    if (anyDeposit) {
        const auto misc = floorNames(dir + "MisCodes.DAT", 64);
        g.at(g.rows + 1, 1) = "Deposits";
        std::string code, name, date;
        const char* previous = nullptr;
        std::int64_t net = 0;
        const auto depositRow = [&] {
            // Added before `net` is cleared. A deposit that comes to zero gets no row.
            depositTotal += net;
            if (net != 0) {
                const int at = g.rows + 1;
                g.at(at, 1) = code;
                g.at(at, 2) = name;
                g.at(at, 3) = date;
                holdMoneyText(net, HoldPlain2, g.at(at, 8));
            }
            net = 0;
        };
        for (std::size_t at = 0; at + HoldDepLength <= deps.size(); at += HoldDepLength) {
            const char* r = deps.data() + at;
            if (r[0] == 'X')
                continue;
            const bool newCode = !previous || std::memcmp(previous, r + 1, 6) != 0;
            // The finished deposit is written before `code`, `name` and `date` are overwritten, as
            // the row is made from them.
            if (previous && newCode)
                depositRow();
            code = floorField(r, 1, 6);
            // Set again for each record, so the row shows the date of the deposit's last one.
            holdDate(r + 7, date);
            if (newCode) {
                const auto it = misc.find(code);
                name = it == misc.end() ? std::string() : it->second;
            }
            net += floorDepositHeld(r);
            previous = r + 1;
        }
        depositRow();
        row = g.rows + 2;
        g.at(row, 1) = "Total";
        g.at(row, 2) = "Term Deposits";
        floorAmount(depositTotal, g.at(row, 8));
    }

    row = g.rows + 2;
    g.at(row, 1) = "Total";
    g.at(row, 2) = "Overall";
    // Sections that were left out add 0 here.
    floorAmount(equities.cost + optionCost + depositTotal, g.at(row, 8));
}

void revaluationReport(const std::string& dir, const std::string& eqyFile, const std::string& beginList,
                       const std::string& endList, const std::string& beginYmd, Grid& g)
{
    g.cells.clear();
    g.rows = 0;
    g.cols = 13;
    const std::string eqy = floorReadFile(dir + eqyFile);
    g.cells.reserve((eqy.size() / HoldEqyLength + 2048) * std::size_t(g.cols));
    // Row 1 stays empty and the parcels start on row 2.
    g.setRows(1);
    const auto beginPrices = holdPrices(dir + beginList);
    const auto endPrices = holdPrices(dir + endList);
    // Read in the same way as the record dates, so the two compare as plain numbers such as
    // 20040105. An empty text gives 0, and every parcel with a date then counts as bought since.
    long long ymd = 0;
    for (std::size_t k = 0; k < beginYmd.size() && beginYmd[k] >= '0' && beginYmd[k] <= '9'; ++k)
        ymd = ymd * 10 + (beginYmd[k] - '0');
    const HoldSums t = holdEquities(eqy, true, {}, beginPrices, endPrices, ymd, g);
    const int row = g.rows + 1;
    g.at(row, 2) = "TOTALS:";
    floorAmount(t.charges, g.at(row, 6));
    floorAmount(t.cost, g.at(row, 7));
    floorAmount(t.begin, g.at(row, 10));
    floorAmount(t.end, g.at(row, 12));
    floorAmount(t.reval, g.at(row, 13));
}

} // namespace floors
