// The direct valuation: each file read once, fields taken at their offsets, money worked in
// ten-thousandths and written straight into the grid's strings.
#include "ValuationFloor.h"
#include "FloorText.h"
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

namespace floors {

namespace {

using ValuationWide = __int128;
// Money and units are whole counts of ten-thousandths, so 1.00 is stored as 10000. A product of
// two such numbers carries the scale twice and is taken in the wide type before it is divided
// back.
constexpr std::int64_t ValuationScale = 10000;

// round(num / den) for den > 0, halves to even or away from zero.
std::int64_t valuationDivide(ValuationWide num, ValuationWide den, bool halfEven)
{
    // The rounding works on magnitudes and puts the sign back last, so -25 / 10 rounds as the
    // mirror of 25 / 10.
    const bool negative = num < 0;
    const ValuationWide a = negative ? -num : num;
    ValuationWide q = a / den;
    const ValuationWide r = a % den;
    // Comparing twice the remainder with the divisor finds a half without fractions. For 25 / 10,
    // q is 2 and r is 5, an exact half: with halfEven the even 2 stays, otherwise it becomes 3. 35
    // / 10 gives 4 either way.
    if (2 * r > den || (2 * r == den && (!halfEven || (q & 1) != 0)))
        ++q;
    return std::int64_t(negative ? -q : q);
}

// a x 10^exp10, halves to even.
std::int64_t valuationScaled(ValuationWide a, int exp10)
{
    // At most one of the two loops runs. A negative exponent only builds up the divisor, so the
    // value is rounded once, in the final division, and not at each digit: 12250 with exponent -2
    // is 122.5 and gives 122.
    ValuationWide ten = 1;
    for (; exp10 > 0; --exp10)
        a *= 10;
    for (; exp10 < 0; ++exp10)
        ten *= 10;
    return valuationDivide(a, ten, true);
}

// An amount rounded to cents, halves away from zero.
std::int64_t valuationCents(std::int64_t raw) { return valuationDivide(raw, 100, false) * 100; }

// (value - cost) / cost x 100, 100 when there is no cost.
std::int64_t valuationPercentOf(std::int64_t value, std::int64_t cost)
{
    // The result is a percentage in ten-thousandths. A value of 1.50 on a cost of 1.00 is 5000 *
    // 1000000 / 10000 = 500000, or 50%. The early return also keeps a zero divisor out of the
    // division.
    if (cost == 0)
        return 100 * ValuationScale;
    return valuationDivide(ValuationWide(value - cost) * (100 * ValuationScale), cost, true);
}

// A stored single as the decimal it was written from: digits x 10^exponent.
struct ValuationSingle {
    std::int64_t digits = 0;
    int exponent = 0;
};

ValuationSingle valuationSingle(const char* at)
{
    // The four bytes are copied out because a field inside a packed record need not be aligned for
    // a float.
    float f;
    std::memcpy(&f, at, sizeof f);
    const FloorDecimal d = floorShortestDecimal(f);
    ValuationSingle s;
    s.digits = std::int64_t(d.value());
    // The exponent counts from the last digit: the digits 125 with the point after the second give
    // 2 - 3 = -1, so 125 x 10^-1 is 12.5. Later sums with these digits are then exact decimal
    // ones, free of the float's binary tail.
    s.exponent = d.point - d.count;
    if (d.negative)
        s.digits = -s.digits;
    return s;
}

// ---- texts

void valuationWhole(std::uint64_t v, std::string& out)
{
    // The largest 64-bit value has 20 digits, so the conversion cannot run out of room. to_chars
    // writes no terminator, hence the length taken from the returned pointer.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, std::size_t(res.ptr - buf));
}

// The negation is done in unsigned arithmetic because the lowest 64-bit value has no positive
// counterpart in the signed type.
std::uint64_t valuationMagnitude(std::int64_t raw) { return raw < 0 ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw); }

// v must be below 100, as a larger one would give a first character that is not a digit. The
// callers pass a remainder of 100.
void valuationTwoDigits(std::uint64_t v, std::string& out)
{
    out += char('0' + v / 10);
    out += char('0' + v % 10);
}

// "########.00": no leading 0, a minus sign before a negative.
void valuationAmount(std::int64_t raw, std::string& out)
{
    out.clear();
    // Adding 50 before dividing rounds to the nearest cent: 123456 becomes 1235 and prints as
    // 12.35, while 5000 prints as .50 and zero as .00. The callers pass amounts already at whole
    // cents, so for them the rounding changes nothing.
    const std::uint64_t cents = (valuationMagnitude(raw) + 50) / 100;
    if (raw < 0)
        out += '-';
    if (cents >= 100)
        valuationWhole(cents / 100, out);
    out += '.';
    valuationTwoDigits(cents % 100, out);
}

// "###0.00\%", or "###0.00\% ;(###0.00\%)" when `brackets`.
void valuationPercent(std::int64_t raw, bool brackets, std::string& out)
{
    out.clear();
    // 123456 prints as 12.35%, and unlike an amount a percentage keeps its leading 0. With
    // brackets, -50000 prints as (5.00%) and a positive one ends in a space where the closing
    // bracket would stand.
    const std::uint64_t cents = (valuationMagnitude(raw) + 50) / 100;
    if (raw < 0)
        out += brackets ? '(' : '-';
    valuationWhole(cents / 100, out);
    out += '.';
    valuationTwoDigits(cents % 100, out);
    out += '%';
    if (brackets)
        out += raw < 0 ? ')' : ' ';
}

// "#,###,###.0000 ;(#,###,###.0000)": four decimals, thousands grouped, no leading 0.
void valuationAverage(std::int64_t raw, std::string& out)
{
    out.clear();
    const std::uint64_t a = valuationMagnitude(raw);
    if (raw < 0)
        out += '(';
    if (const std::uint64_t whole = a / ValuationScale; whole > 0) {
        std::string digits;
        valuationWhole(whole, digits);
        for (std::size_t i = 0; i < digits.size(); ++i) {
            // A comma goes in wherever the digits still to come are a multiple of three: in 1234
            // that is before the 2, so 12345678 prints as 1,234.5678 and a space.
            if (i > 0 && (digits.size() - i) % 3 == 0)
                out += ',';
            out += digits[i];
        }
    }
    out += '.';
    char frac[4];
    // The decimals are filled from the back so that leading zeros survive: a remainder of 50
    // becomes 0050.
    std::uint64_t f = a % ValuationScale;
    for (int i = 3; i >= 0; --i, f /= 10)
        frac[i] = char('0' + f % 10);
    out.append(frac, 4);
    out += raw < 0 ? ')' : ' ';
}

// Units: a whole positive number as its digits, any other as "#####0.####".
void valuationUnits(std::int64_t raw, std::string& out)
{
    out.clear();
    const std::uint64_t a = valuationMagnitude(raw);
    // 1000000 prints as 100 and 12500 as 1.25. Zero and negative whole numbers take the longer
    // path below, which writes the point before it drops trailing zeros, so they print as "0." and
    // "-100." with the point kept.
    if (raw > 0 && a % ValuationScale == 0) {
        valuationWhole(a / ValuationScale, out);
        return;
    }
    if (raw < 0)
        out += '-';
    valuationWhole(a / ValuationScale, out);
    out += '.';
    char frac[4];
    std::uint64_t f = a % ValuationScale;
    for (int i = 3; i >= 0; --i, f /= 10)
        frac[i] = char('0' + f % 10);
    int shown = 4;
    while (shown > 0 && frac[shown - 1] == '0')
        --shown;
    out.append(frac, std::size_t(shown));
}

bool valuationLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// A stored "yyyymmdd" as a ledger shows it: blank stays empty, a real date d/m/yy, anything
// else dd/mm/yyyy as it stands.
void valuationDate(const char* ymd, std::string& out)
{
    // Both flags start true and are cleared by the first character that breaks them. Exactly eight
    // bytes are read, so the field needs no terminator.
    bool blank = true, digits = true;
    for (int i = 0; i < 8; ++i) {
        blank = blank && (ymd[i] == ' ' || ymd[i] == '\0');
        digits = digits && ymd[i] >= '0' && ymd[i] <= '9';
    }
    if (blank) {
        out.clear();
        return;
    }
    if (digits) {
        const auto n = [ymd](int from, int count) {
            int v = 0;
            for (int i = from; i < from + count; ++i)
                v = v * 10 + (ymd[i] - '0');
            return v;
        };
        const int y = n(0, 4), m = n(4, 2), d = n(6, 2);
        static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // The bracketed test adds one day to February in a leap year. 20040229 passes and takes
        // the short form; 20040231 fails and falls through to the last line as 31/02/2004.
        if (m >= 1 && m <= 12 && d >= 1 && d <= Days[m - 1] + (m == 2 && valuationLeapYear(y))) {
            floorShortDate(ymd, out);
            return;
        }
    }
    out.assign(ymd + 6, 2).append("/").append(ymd + 4, 2).append("/").append(ymd, 4);
}

// ---- the price list

std::string_view valuationTrim(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The leading number of a text (sign, digits, one point), exact, halves to even at the
// fourth decimal; 0 for none.
std::int64_t valuationLeadingMoney(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    ValuationWide digits = 0;
    int fraction = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            // Below 2^100 another digit still fits easily in 128 bits. Past that, further decimals
            // are dropped and not counted in fraction, so the scale of the digits already taken
            // stays right.
            if (digits < ValuationWide(1) << 100) {
                digits = digits * 10 + (s[i] - '0');
                // The flag adds 1 only once the point has been passed, so fraction counts the
                // decimals taken in.
                fraction += point;
            } else if (!point) {
                return 0;  // beyond the money range
            }
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // The shift brings the digits to ten-thousandths: "12.5" is 125 with one decimal, so 125 x
    // 10^3 = 125000. "1.23455" is 123455 x 10^-1, a half after an odd 12345, and gives 12346.
    const std::int64_t v = valuationScaled(digits, 4 - fraction);
    return negative ? -v : v;
}

// "code,price" lines: code trimmed in capitals, the first line of a code wins; a line with
// more than one comma or a quote gives nothing.
std::unordered_map<std::string, std::int64_t> valuationPrices(const std::string& path)
{
    std::unordered_map<std::string, std::int64_t> prices;
    const std::string text = floorReadFile(path);
    floorForEachLine(text, [&](std::string_view line) {
        const std::size_t comma = line.find(',');
        if (valuationTrim(line).empty() || comma == std::string_view::npos || line.find(',', comma + 1) != std::string_view::npos
            || line.find('"') != std::string_view::npos)
            return;
        std::string code(valuationTrim(line.substr(0, comma)));
        for (char& c : code)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        // try_emplace leaves an entry already there untouched, which is what makes the first line
        // of a code win. A price text with no leading number is stored as 0, which the report
        // shows as "no price".
        prices.try_emplace(std::move(code), valuationLeadingMoney(valuationTrim(line.substr(comma + 1))));
    });
    return prices;
}

// ---- rows

const char* const ValuationHoldingHeads[] = {"ASX\nCode", "Security", "Purchase\nDate", "Units\n", "Unit\nCost",
                                             "Total\nCost", "Market\nPrice", "Market\nValue", "Profit/Loss\n+/- ",
                                             "Profit/Loss\n%", "%\nAssets"};

void valuationSectionHeads(Grid& g, int row, bool bank)
{
    // The blank headings keep these sections on the eleven columns of the holdings, so amounts
    // stay in column 8 and shares in column 11.
    const char* const heads[] = {"Code", bank ? "Account Type" : "Deposit Type", "Date", "", "", "", "",
                                 bank ? "Balance" : "Amount", "", "", "% Assets"};
    for (int c = 1; c <= 11; ++c)
        g.at(row, c) = heads[c - 1];
}

// A "Total" row whose amount counts in the shares of the portfolio value.
struct ValuationShare {
    int row;
    std::int64_t amount;  // in cents, as shown
    // False for the "Equities" row, which repeats the totals of the codes above it. Counting it as
    // well would take the holdings twice into the closing share.
    bool counts;
};

// The view points into the caller's buffer and must not outlive it. Spaces and zero bytes both
// count as padding, and a field of nothing else gives an empty view.
std::string_view valuationTrimmed(const char* field, std::size_t length)
{
    std::size_t b = 0, e = length;
    while (b < e && (field[b] == ' ' || field[b] == '\0'))
        ++b;
    while (e > b && (field[e - 1] == ' ' || field[e - 1] == '\0'))
        --e;
    return {field + b, e - b};
}

// The later instalments ("2" to "9") of the first instalment at `at`, found after it among
// the records of its code (records marked "X" passed over): what the holding still carries of
// each, over the units it was paid on.
std::int64_t valuationInstalments(const std::string& eqy, std::size_t at, std::string_view code, std::int64_t holding)
{
    constexpr std::size_t EqyLength = 192;
    const char* p = eqy.data() + at;
    const std::string_view date = valuationTrimmed(p + 7, 8);
    std::int16_t seq;
    std::memcpy(&seq, p + 138, 2);
    std::int64_t sum = 0;
    // The search ends at the first unmarked record of another code, so it relies on the records of
    // one code lying together. Marked records are passed over before that test, so one of them
    // cannot end the run.
    for (std::size_t k = at + EqyLength; k + EqyLength <= eqy.size(); k += EqyLength) {
        const char* r = eqy.data() + k;
        if (r[0] == 'X')
            continue;
        if (valuationTrimmed(r + 1, 6) != code)
            break;
        std::int16_t laterSeq;
        std::memcpy(&laterSeq, r + 138, 2);
        // A later instalment belongs to this parcel when its sequence number is the same and the
        // date it holds at offset 82 equals the first instalment's own date at offset 7.
        if (r[15] < '2' || r[15] > '9' || laterSeq != seq || valuationTrimmed(r + 82, 8) != date)
            continue;
        sum += floorRemainingCost(floorMoney(r, 74), floorMoney(r, 54), holding);
    }
    return sum;
}

// Asked separately from reading, so that an account without a ledger file gets no row while one
// whose ledger has no postings still shows a balance of .00.
bool valuationExists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

// Holdings, bank accounts and deposits are written from top to bottom, each adding to
// portfolioValue. The shares in column 11 need the finished value, so the total rows are
// remembered in `shares` and filled in at the end. New rows are taken from g.rows, which relies on
// g.at extending the grid to the row it is given.
void valuationReport(const ValuationFloorFiles& f, Grid& g)
{
    g.cells.clear();  // keeps its room for the next run
    g.rows = 0;
    g.cols = 11;
    g.setRows(1);
    constexpr std::size_t EqyLength = 192, DepLength = 96, SlotLength = 160, PostingLength = 64;
    const std::string eqy = floorReadFile(f.dir + f.eqyFile);
    // Room for a quarter more rows than records, plus 64 for headings and totals: 10000 records
    // give 12564 rows of 11 cells, 138204 in all.
    g.cells.reserve((eqy.size() / EqyLength * 5 / 4 + 64) * std::size_t(g.cols));

    std::vector<ValuationShare> shares;
    std::int64_t portfolioValue = 0;
    bool anyEquity = false;
    // One unmarked record is enough to show the section, even a sale. If every record is marked,
    // neither its headings nor its total row appear.
    for (std::size_t at = 0; at + EqyLength <= eqy.size() && !anyEquity; at += EqyLength)
        anyEquity = eqy[at] != 'X';
    if (anyEquity) {
        const auto names = floorNames(f.dir + "ASXCodes.lst", 104);
        const auto prices = valuationPrices(f.dir + f.mvFile);
        g.at(1, 2) = "Holdings";
        for (int c = 1; c <= 11; ++c)
            g.at(2, c) = ValuationHoldingHeads[c - 1];

        struct {
            std::string key;
            std::int64_t units = 0, cost = 0, value = 0, price = 0;
            bool noPrice = false;
        } sums;
        std::int64_t equityCost = 0, equityProfit = 0;
        // The name and price of the code of the parcels in hand, looked up once per code.
        std::string lookedUp, upper;
        const std::string* name = nullptr;
        std::int64_t price = 0;
        bool priced = false;
        // Closes the code in hand and starts the next. A code with no units held writes no row.
        // The profit of all equities grows only here, so the last code must be closed before the
        // "Equities" row is written.
        const auto summary = [&](std::string_view next) {
            if (sums.units != 0) {
                const int row = g.rows + 1;
                g.at(row, 1) = "Total";
                valuationUnits(sums.units, g.at(row, 4));
                // A cost of 100.00 over 30 units is 1000000 * 10000 / 300000 = 33333, shown as
                // 3.3333.
                valuationAverage(valuationDivide(ValuationWide(sums.cost) * ValuationScale, sums.units, false), g.at(row, 5));
                valuationAmount(valuationCents(sums.cost), g.at(row, 6));
                if (sums.noPrice)
                    g.at(row, 7) = "no price";
                else
                    valuationAmount(valuationCents(sums.price), g.at(row, 7));
                valuationAmount(valuationCents(sums.value), g.at(row, 8));
                valuationAmount(valuationCents(sums.value - sums.cost), g.at(row, 9));
                valuationPercent(valuationPercentOf(sums.value, sums.cost), false, g.at(row, 10));
                shares.push_back({row, valuationCents(sums.value), true});
                equityProfit += sums.value - sums.cost;
                g.setRows(row + 1);
            }
            sums = {};
            // `next` views the file's text and not `sums`, so it is still valid after the reset.
            sums.key.assign(next);
        };

        bool open = false;
        for (std::size_t at = 0; at + EqyLength <= eqy.size(); at += EqyLength) {
            const char* r = eqy.data() + at;
            if (r[0] == 'X' || r[15] == 'S')
                continue;
            std::size_t b = 1, e = 7;
            while (b < e && (r[b] == ' ' || r[b] == '\0'))
                ++b;
            while (e > b && (r[e - 1] == ' ' || r[e - 1] == '\0'))
                --e;
            const std::string_view key(r + b, e - b);
            // This test comes before the one for an empty holding, so a code whose parcels are all
            // sold still closes the code before it.
            if (open && key != sums.key)
                summary(key);
            const std::int64_t holding = floorMoney(r, 46);
            if (holding == 0)
                continue;
            if (!open) {
                open = true;
                sums.key.assign(key);
            }
            // The name pointer stays valid between parcels because the map is not changed after it
            // is read. Names are looked up by the code as stored, prices by its capitals, since
            // the price list is keyed that way.
            if (key != lookedUp) {
                lookedUp.assign(key);
                const auto n = names.find(lookedUp);
                name = n == names.end() ? nullptr : &n->second;
                upper = lookedUp;
                for (char& c : upper)
                    if (c >= 'a' && c <= 'z')
                        c = char(c - 'a' + 'A');
                const auto p = prices.find(upper);
                price = p == prices.end() ? 0 : p->second;
                priced = price != 0;
            }
            std::int64_t cost, unitCost;
            if (r[15] == '1') {
                // A first instalment: what is held of its cost, and its later instalments.
                const std::int64_t units = floorMoney(r, 54), total = floorMoney(r, 74);
                // A parcel still held in full takes its stored total as it is, and only a partly
                // sold one has its cost worked out again. The unit cost below then includes the
                // later instalments: 250.00 over 100 units is 2.50.
                cost = holding != units && units > 0 ? floorRemainingCost(total, units, holding) : total;
                cost += valuationInstalments(eqy, at, key, holding);
                unitCost = valuationDivide(ValuationWide(cost) * ValuationScale, holding, true);
            } else {
                // Ordinary parcels: the cost as bought, what is held of it, or without units
                // bought the average price of what is left.
                const ValuationSingle ave = valuationSingle(r + 102);
                const std::int64_t units = floorMoney(r, 54), total = floorMoney(r, 74);
                // In the last case the holding is already in ten-thousandths, so only the single's
                // own exponent applies: 100 units at 12.5 are 1000000 * 125 x 10^-1 = 12500000, or
                // 1250.00. The unit cost has no such factor and needs the extra 4.
                cost = holding == units ? total
                       : units > 0      ? floorRemainingCost(total, units, holding)
                                        : valuationScaled(ValuationWide(holding) * ave.digits, ave.exponent);
                unitCost = valuationScaled(ave.digits, ave.exponent + 4);
            }
            // Rounded twice, first to ten-thousandths and then to cents: 3 units at 1.335 are
            // 40050, which becomes 40100, or 4.01. The values summed are therefore the ones shown,
            // while costs are summed unrounded.
            const std::int64_t value = valuationCents(valuationDivide(ValuationWide(holding) * price, ValuationScale, true));
            sums.units += holding;
            sums.cost += cost;
            sums.value += value;
            sums.price = price;
            sums.noPrice = !priced;
            equityCost += cost;
            portfolioValue += value;
            const std::int64_t pct = valuationPercentOf(value, cost);

            const int row = g.rows + 1;
            g.at(row, 1).assign(key);
            if (name)
                g.at(row, 2) = *name;
            valuationDate(r + 7, g.at(row, 3));
            valuationUnits(holding, g.at(row, 4));
            valuationAmount(valuationCents(unitCost), g.at(row, 5));
            valuationAmount(valuationCents(cost), g.at(row, 6));
            if (priced)
                valuationAmount(valuationCents(price), g.at(row, 7));
            else
                g.at(row, 7) = "no price";
            valuationAmount(value, g.at(row, 8));
            valuationAmount(valuationCents(value - cost), g.at(row, 9));
            valuationPercent(pct, true, g.at(row, 10));
        }
        if (open)
            summary({});
        const int row = g.rows + 1;
        g.at(row, 1) = "Total";
        g.at(row, 2) = "Equities";
        valuationAmount(valuationCents(equityCost), g.at(row, 6));
        // At this point portfolioValue holds the equities alone, as the bank accounts and deposits
        // are added further down.
        valuationAmount(valuationCents(portfolioValue), g.at(row, 8));
        valuationAmount(valuationCents(equityProfit), g.at(row, 9));
        valuationPercent(valuationPercentOf(portfolioValue, equityCost), true, g.at(row, 10));
        shares.push_back({row, valuationCents(portfolioValue), false});
    }

    // The closing row of the bank or deposit section, two rows below its last line.
    const auto sectionTotal = [&](const char* section, std::int64_t total) {
        const int row = g.rows + 2;
        g.at(row, 1) = "Total";
        g.at(row, 2) = section;
        valuationAmount(valuationCents(total), g.at(row, 8));
        shares.push_back({row, valuationCents(total), true});
        portfolioValue += total;
    };

    // Bank accounts: each ledger's balance and last date.
    const int slots = f.bankSlots >= 1 && f.bankSlots <= 200 ? f.bankSlots : 10;
    const std::string pf = std::to_string(f.portfolio);
    const std::string list = floorReadFile(f.dir + "DORI" + pf + ".BNK");
    if (list.size() >= SlotLength) {
        // Slots are numbered from 1, so entry 0 stays unused. inUse stays set from the first slot
        // with any text: blank slots before it keep an empty type and are skipped below, while
        // those after it are named as unknown and shown if their ledger exists.
        std::vector<std::string> types(std::size_t(slots) + 1);
        bool inUse = false;
        for (int k = 1; k <= slots; ++k) {
            const std::size_t at = std::size_t(k - 1) * SlotLength;
            if (at + SlotLength > list.size())
                break;  // slots past the end of the list are blank
            const char* s = list.data() + at;
            std::string type = floorField(s, 80, 30);
            if (!floorField(s, 0, 20).empty() || !floorField(s, 20, 60).empty() || !type.empty())
                inUse = true;
            if (type.empty() && inUse)
                type = "a/c type unknown";
            types[std::size_t(k)] = std::move(type);
        }
        // With 3 slots in the list and 10 asked for, this names slots 4 to 10 in the same way.
        for (int k = int(list.size() / SlotLength) + 1; k <= slots && inUse; ++k)
            types[std::size_t(k)] = "a/c type unknown";
        if (inUse) {
            const int heading = g.rows + 2;
            g.at(heading, 2) = "Bank Accounts";
            valuationSectionHeads(g, heading + 1, true);
            std::int64_t total = 0;
            for (int k = 1; k <= slots; ++k) {
                if (types[std::size_t(k)].empty())
                    continue;
                const std::string path = f.dir + "Bank" + pf + ".b" + std::to_string(k);
                if (!valuationExists(path))
                    continue;
                const std::string postings = floorReadFile(path);
                std::int64_t balance = 0;
                const char* lastDate = nullptr;
                for (std::size_t at = 0; at + PostingLength <= postings.size(); at += PostingLength) {
                    const char* p = postings.data() + at;
                    if (p[0] == 'X')
                        continue;
                    // The amount at offset 47 adds to the balance and the one at 39 takes from it.
                    // The date kept is that of the last unmarked posting in file order, which need
                    // not be the latest.
                    balance += floorMoney(p, 47) - floorMoney(p, 39);
                    lastDate = p + 1;
                }
                const int row = g.rows + 1;
                g.at(row, 1) = std::to_string(k);
                g.at(row, 2) = types[std::size_t(k)];
                if (lastDate)
                    valuationDate(lastDate, g.at(row, 3));
                valuationAmount(valuationCents(balance), g.at(row, 8));
                total += balance;
            }
            sectionTotal("Bank Accounts", total);
        }
    }

    // Term deposits: each run of records of one code is one deposit.
    g.setRows(g.rows + 2);
    const std::string deps = floorReadFile(f.dir + f.depFile);
    // These pointers lead into `deps`, which must stay unchanged while they are used.
    std::vector<const char*> held;
    for (std::size_t at = 0; at + DepLength <= deps.size(); at += DepLength)
        if (deps[at] != 'X')
            held.push_back(deps.data() + at);
    if (!held.empty()) {
        const auto misc = floorNames(f.dir + "MisCodes.DAT", 64);
        g.at(g.rows, 2) = "Term Deposits";
        valuationSectionHeads(g, g.rows + 1, false);
        g.setRows(g.rows + 1);
        std::int64_t total = 0;
        // The inner loop does the stepping. It takes at least one record, since the first matches
        // its own code, so the outer loop always moves on. A code that returns after another one
        // counts as a new deposit.
        for (std::size_t i = 0; i < held.size();) {
            const std::string code = floorField(held[i], 1, 6);
            std::int64_t amountHeld = 0;
            const char* date = nullptr;
            for (; i < held.size() && floorField(held[i], 1, 6) == code; ++i) {
                amountHeld += floorDepositHeld(held[i]);
                date = held[i] + 7;
            }
            const int row = g.rows + 1;
            g.setRows(row);
            if (amountHeld == 0)
                continue;  // drawn out without net interest: an empty row
            g.at(row, 1) = code;
            if (const auto n = misc.find(code); n != misc.end())
                g.at(row, 2) = n->second;
            valuationDate(date, g.at(row, 3));
            valuationAmount(valuationCents(amountHeld), g.at(row, 8));
            total += amountHeld;
        }
        sectionTotal("Term Deposits", total);
        g.setRows(g.rows + 2);
    }

    // The portfolio value and each total's share of it.
    const int valueRow = g.rows + 1;
    g.at(valueRow, 1) = "Total";
    g.at(valueRow, 2) = "Portfolio Value";
    valuationAmount(valuationCents(portfolioValue), g.at(valueRow, 8));
    // Shares need a positive divisor, so without a positive value column 11 stays empty below its
    // headings.
    if (portfolioValue <= 0)
        return;
    std::int64_t summed = 0;
    for (const ValuationShare& s : shares) {
        // A total of 250.00 in a portfolio of 1000.00 is 2500000 * 1000000 / 10000000 = 250000,
        // shown as 25.00%.
        valuationPercent(valuationDivide(ValuationWide(s.amount) * (100 * ValuationScale), portfolioValue, true), true,
                         g.at(s.row, 11));
        if (s.counts)
            summed += s.amount;
    }
    // Worked out from the counted totals, which are rounded to cents, against the unrounded
    // portfolio value, and not simply written as 100%.
    valuationPercent(valuationDivide(ValuationWide(summed) * (100 * ValuationScale), portfolioValue, true), true,
                     g.at(valueRow, 11));
    g.setRows(valueRow + 2);
}

} // namespace floors
