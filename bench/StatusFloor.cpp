// The classic status written directly: one read of each record file, fields taken at their
// offsets, numbers and dates written straight into the grid's strings.
#include "StatusFloor.h"
#include "FloorText.h"
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace floors {

namespace {

// Reads three files of fixed-length records whole and lays them out as one grid: share sales, then
// option sales, then dividends grouped by code. Stored money stays a 64-bit count of
// ten-thousandths through every sum and becomes text only when a cell is written. Each section
// walks its records once, skips those that don't belong, adds the rest to running sums and closes
// with a totals row. The sections share no positions except g.rows, from which each takes its next
// row, so their order and the empty rows they leave decide where everything lands.
constexpr std::size_t StatusFloorEqyLength = 192, StatusFloorOptLength = 212, StatusFloorDivLength = 160;

// Copies the bytes because a field may start at an odd place for a float: offset 62 is not a
// multiple of four, so reading it through a float pointer would be undefined.
float statusFloorSingle(const char* rec, std::size_t at)
{
    float v;
    std::memcpy(&v, rec + at, sizeof v);
    return v;
}

// The loops test this before they touch any sum, so a deleted record counts neither in the rows
// nor in the totals.
bool statusFloorDeleted(const char* rec) { return rec[0] == 'X'; }

// A stored date as the reports show it; a blank one as eight blanks.
void statusFloorDate(const char* ymd, std::string& out)
{
    // Only eight blanks count as blank; a partly filled date still goes to floorShortDate.
    bool blank = true;
    for (int i = 0; i < 8; ++i)
        blank = blank && ymd[i] == ' ';
    if (blank)
        out.assign(8, ' ');
    else
        floorShortDate(ymd, out);
}

// A single-precision value with `minFrac` to `maxFrac` decimals (halves away from zero), no
// leading zero, followed by a blank or in brackets when negative: "#.00## ;(#.00##)".
void statusFloorFixed(float v, int minFrac, int maxFrac, std::string& out)
{
    const bool negative = v < 0;
    char buf[64];
    // Without a precision, to_chars gives the shortest digits that read back as the same float,
    // and the rounding below works on those. So 1.005f is "1.005" and rounds to 1.01, though its
    // binary value lies just under 1.005.
    const auto res = std::to_chars(buf, buf + sizeof buf, negative ? -v : v, std::chars_format::fixed);
    std::string whole(buf, res.ptr), frac;
    if (const std::size_t dot = whole.find('.'); dot != std::string::npos) {
        frac = whole.substr(dot + 1);
        whole.resize(dot);
    }
    // Decided before the resize cuts the digit off. The first dropped digit alone settles it; a
    // shorter fraction is padded with zeros and never rounds.
    bool up = int(frac.size()) > maxFrac && frac[std::size_t(maxFrac)] >= '5';
    frac.resize(std::size_t(maxFrac), '0');
    // Carries through the nines from right to left, then on into the whole part. 9.996 with 1 to 2
    // decimals: "99" becomes "00", "9" becomes "0", the carry left over puts a "1" in front, and
    // the result is "10.0 ".
    for (int i = maxFrac - 1; up && i >= 0; --i) {
        up = frac[std::size_t(i)] == '9';
        frac[std::size_t(i)] = up ? '0' : char(frac[std::size_t(i)] + 1);
    }
    for (int i = int(whole.size()) - 1; up && i >= 0; --i) {
        up = whole[std::size_t(i)] == '9';
        whole[std::size_t(i)] = up ? '0' : char(whole[std::size_t(i)] + 1);
    }
    if (up)
        whole.insert(whole.begin(), '1');
    std::size_t lead = 0;
    while (lead < whole.size() && whole[lead] == '0')
        ++lead;
    // Trailing zeros go only down to minFrac, so a zero with 1 to 2 decimals shows as ".0 ".
    std::size_t shown = std::size_t(maxFrac);
    while (shown > std::size_t(minFrac) && frac[shown - 1] == '0')
        --shown;
    out.clear();
    // The sign comes from the value before rounding, so -0.001 at two decimals still gets its
    // brackets.
    if (negative)
        out += '(';
    out.append(whole, lead);
    out += '.';
    out.append(frac, 0, shown);
    out += negative ? ')' : ' ';
}

// Units as the unit patterns show them: a whole positive number plainly, any other with its
// decimals and at least one whole digit ("#####0.####").
void statusFloorUnits(std::int64_t raw, std::string& out)
{
    const bool negative = raw < 0;
    // Negated as unsigned, because the lowest 64-bit value has no positive counterpart.
    const std::uint64_t a = negative ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    out.clear();
    // Zero fails this test on purpose of the pattern and goes on to show as "0."; 20000 shows as
    // "2", but -20000 as "-2.".
    if (raw > 0 && a % 10000 == 0) {
        out = std::to_string(a / 10000);
        return;
    }
    if (negative)
        out += '-';
    out += std::to_string(a / 10000);
    out += '.';
    char frac[5];
    std::uint64_t f = a % 10000;
    // Filled from the right so that inner zeros are kept: 120025 gives the digits 0025 and shows
    // as "12.0025".
    for (int i = 3; i >= 0; --i, f /= 10)
        frac[i] = char('0' + f % 10);
    int n = 4;
    while (n > 0 && frac[n - 1] == '0')
        --n;
    out.append(frac, std::size_t(n));
}

// a / b in ten-thousandths, halves to even; false when b is 0 or the quotient overflows.
bool statusFloorQuotient(std::int64_t a, std::int64_t b, std::int64_t& q)
{
    if (b == 0)
        return false;
    const bool negative = (a < 0) != (b < 0);
    // Both operands carry the same scale, so it cancels out, and the factor 10000 gives the result
    // its own four decimals. The product may not fit 64 bits, hence the 128-bit type.
    const unsigned __int128 n = (unsigned __int128)(a < 0 ? std::uint64_t(0) - std::uint64_t(a) : std::uint64_t(a)) * 10000u;
    const unsigned __int128 d = b < 0 ? std::uint64_t(0) - std::uint64_t(b) : std::uint64_t(b);
    unsigned __int128 r = n / d;
    const unsigned __int128 rest = n % d;
    // An exact half goes to the even neighbour: 3 / 20000 is 1.5 ten-thousandths and gives 2,
    // while 1 / 20000 is 0.5 and gives 0.
    if (rest * 2 > d || (rest * 2 == d && (r & 1)))
        ++r;
    // On failure q is left unset, so a caller may use it only after a true result.
    if (r > (unsigned __int128)INT64_MAX)
        return false;
    q = negative ? -std::int64_t(r) : std::int64_t(r);
    return true;
}

void statusFloorHeadings(Grid& g, int row, const char* const* texts, int n)
{
    for (int c = 0; c < n; ++c)
        g.at(row, c + 1) = texts[c];
}

// Serves both as the amounts of one dividend and as the running sums of a code and of the section.
// `received` is summed like the others, not worked out again from them.
struct StatusFloorDivSums {
    std::int64_t received = 0, unfranked = 0, franked = 0, imputed = 0, withTax = 0;
    std::int64_t ext[6] = {};
    void add(const StatusFloorDivSums& o)
    {
        received += o.received;
        unfranked += o.unfranked;
        franked += o.franked;
        imputed += o.imputed;
        withTax += o.withTax;
        for (int k = 0; k < 6; ++k)
            ext[k] += o.ext[k];
    }
};

// Columns 3 to 13 of a dividend row: the received amount, then the others when not zero.
void statusFloorDivCells(Grid& g, int row, const StatusFloorDivSums& d)
{
    floorAmount(d.received, g.at(row, 3));
    // The order here fixes the columns, 4 for unfranked up to 13 for the last extended amount, and
    // must match the headings in classicStatus.
    const std::int64_t rest[] = {d.unfranked, d.franked, d.imputed, d.withTax,
                                 d.ext[0], d.ext[1], d.ext[2], d.ext[3], d.ext[4], d.ext[5]};
    for (int k = 0; k < 10; ++k)
        if (rest[k] != 0)
            floorAmount(rest[k], g.at(row, 4 + k));
}

} // namespace

void classicStatus(const std::string& dir, const std::string& eqyFile, const std::string& optFile,
                   const std::string& divFile, const std::array<std::string, 6>& extHeads,
                   const std::array<bool, 6>& extIncluded, Grid& g)
{
    g.cells.clear();  // keeps its room for the next run
    g.rows = 0;
    g.cols = 13;
    const std::string eqy = floorReadFile(dir + eqyFile);
    const std::string opt = floorReadFile(dir + optFile);
    const std::string div = floorReadFile(dir + divFile);
    // The division drops an incomplete record at the end of a file, so the loops never read past
    // the bytes.
    const std::size_t eqyCount = eqy.size() / StatusFloorEqyLength, optCount = opt.size() / StatusFloorOptLength,
                      divCount = div.size() / StatusFloorDivLength;
    // At most a row per record, two more per dividend code: room for them at once.
    g.cells.reserve((eqyCount + optCount + divCount * 3 / 2 + 16) * std::size_t(g.cols));

    // Share sales.
    g.at(1, 1) = "SALES";
    g.at(1, 2) = "EQUITIES";
    static const char* const eqyHeads[] = {"Code", "Date", "Units", "Unit Price", "BSD", "GST", "Proceeds",
                                           "Index No", "Buy Date", "Buy Cost", "Buy Index", "Indexed Gain", "Gain/Loss"};
    statusFloorHeadings(g, 2, eqyHeads, 13);
    std::int64_t charges = 0, gst = 0, proceeds = 0, buyCost = 0, indexedGain = 0, gain = 0;
    for (std::size_t i = 0; i < eqyCount; ++i) {
        const char* r = eqy.data() + i * StatusFloorEqyLength;
        if (statusFloorDeleted(r) || r[15] != 'S')
            continue;
        charges += floorMoney(r, 66);
        gst += floorMoney(r, 162);
        proceeds += floorMoney(r, 74);
        buyCost += floorMoney(r, 110);
        indexedGain += floorMoney(r, 122);
        gain += floorMoney(r, 130);
        const int row = g.rows + 1;
        g.at(row, 1) = floorField(r, 1, 6);
        floorShortDate(r + 7, g.at(row, 2));
        statusFloorUnits(floorMoney(r, 54), g.at(row, 3));
        statusFloorFixed(statusFloorSingle(r, 62), 4, 4, g.at(row, 4));
        floorAmount(floorMoney(r, 66), g.at(row, 5));
        floorAmount(floorMoney(r, 162), g.at(row, 6));
        floorAmount(floorMoney(r, 74), g.at(row, 7));
        statusFloorFixed(statusFloorSingle(r, 118), 1, 2, g.at(row, 8));
        statusFloorDate(r + 82, g.at(row, 9));
        floorAmount(floorMoney(r, 110), g.at(row, 10));
        statusFloorFixed(statusFloorSingle(r, 98), 1, 2, g.at(row, 11));
        floorAmount(floorMoney(r, 122), g.at(row, 12));
        floorAmount(floorMoney(r, 130), g.at(row, 13));
    }
    // Two rows on leaves one empty row between the last sale, or the headings, and the totals.
    int row = g.rows + 2;
    g.at(row, 2) = "TOTALS:";
    floorAmount(charges, g.at(row, 5));
    floorAmount(gst, g.at(row, 6));
    floorAmount(proceeds, g.at(row, 7));
    floorAmount(buyCost, g.at(row, 10));
    floorAmount(indexedGain, g.at(row, 12));
    floorAmount(gain, g.at(row, 13));
    // The row added here is the one the next section uses for its title, which is why titles go at
    // g.rows and not one below it.
    g.setRows(row + 1);

    // Option sales: closings, and written exercises as the option entry stores them.
    if (optCount > 0 || eqyCount == 0) {
        // The section is left out only when there are share records and no option records; with
        // both files empty its headings and totals still appear.
        const int title = g.rows;
        g.at(title, 1) = "SALES";
        g.at(title, 2) = "OPTIONS";
        static const char* const optHeads[] = {"Code", "Date", "Type", "Contracts", "Price", "Costs", "Amount",
                                               "", "Buy Date", "Amount", "", "", "Gain/Loss"};
        statusFloorHeadings(g, title + 1, optHeads, 13);
        // The sums are shared with the share sales and must start again here; gst and indexedGain
        // are not used for options.
        charges = proceeds = buyCost = gain = 0;
        static const char* const closingKinds[] = {"CS", "PS", "CX", "PX", "WX", "BC", "BP"};
        for (std::size_t i = 0; i < optCount; ++i) {
            const char* r = opt.data() + i * StatusFloorOptLength;
            const std::string kind = floorField(r, 15, 2);
            std::string upper = kind;
            for (char& ch : upper)
                if (ch >= 'a' && ch <= 'z')
                    ch = char(ch - 'a' + 'A');
            bool closing = false;
            for (const char* k : closingKinds)
                closing = closing || upper == k;
            const bool exercise = !closing && (upper == "EC" || upper == "EP");
            if (statusFloorDeleted(r) || (!closing && !exercise))
                continue;
            // The case of the stored type matters: "EC" gets the exercise layout, while "ec" is
            // listed too but laid out like a closing.
            const bool exerciseLayout = exercise && kind == upper;
            // All four fields are added for both layouts, although an exercise row shows only
            // those at 121 and 129.
            charges += floorMoney(r, 69);
            proceeds += floorMoney(r, 77);
            buyCost += floorMoney(r, 121);
            gain += floorMoney(r, 129);
            const int at = g.rows + 1;
            g.at(at, 1) = floorField(r, 1, 6);
            floorShortDate(r + 7, g.at(at, 2));
            g.at(at, 3) = kind;
            const std::int64_t contracts = floorMoney(r, 53);
            statusFloorUnits(contracts, g.at(at, 4));
            statusFloorDate(r + 175, g.at(at, 9));
            if (exerciseLayout) {
                // An exercise's price is its amount per contract: 250.0000 over 10 contracts gives
                // 25.0000. With no contracts the cell is not written.
                std::int64_t price;
                if (statusFloorQuotient(floorMoney(r, 121), contracts, price))
                    floorAmount(price, g.at(at, 5));
                floorAmount(floorMoney(r, 121), g.at(at, 7));
            } else {
                floorAmount(floorMoney(r, 61), g.at(at, 5));
                floorAmount(floorMoney(r, 69), g.at(at, 6));
                floorAmount(floorMoney(r, 77), g.at(at, 7));
                floorAmount(floorMoney(r, 121), g.at(at, 10));
            }
            floorAmount(floorMoney(r, 129), g.at(at, 13));
        }
        row = g.rows + 1;
        g.at(row, 2) = "TOTALS:";
        floorAmount(charges, g.at(row, 6));
        floorAmount(proceeds, g.at(row, 7));
        floorAmount(buyCost, g.at(row, 10));
        floorAmount(gain, g.at(row, 13));
        g.setRows(row + 1);
    }

    // Dividends by code, each code closed by its total and an empty row.
    if (divCount == 0)
        return;
    const int title = g.rows;
    g.at(title, 1) = "DIVIDENDS";
    static const char* const divHeads[] = {"Code", "Date", "Div.Rcd", "Unfranked", "Franked", "Imp. Cr.", "W/H Tax"};
    statusFloorHeadings(g, title + 1, divHeads, 7);
    for (int k = 0; k < 6; ++k) {
        const std::string& h = extHeads[std::size_t(k)];
        // Only the heading is withheld for "unnamed"; amounts in that column are still listed.
        if (floorField(h.c_str(), 0, h.size()) != "unnamed")
            g.at(title + 1, 8 + k) = h;
    }
    StatusFloorDivSums group, total;
    std::string groupCode;
    bool listed = false;
    // Uses groupCode and group as they stand, so it must run before the next code's first dividend
    // changes either. Groups are runs of neighbouring records: a code that returns later gets a
    // second total.
    const auto closeGroup = [&] {
        const int at = g.rows + 1;
        g.at(at, 2) = "Total " + groupCode;
        statusFloorDivCells(g, at, group);
        group = StatusFloorDivSums{};
        g.setRows(at + 1);
    };
    for (std::size_t i = 0; i < divCount; ++i) {
        const char* r = div.data() + i * StatusFloorDivLength;
        if (statusFloorDeleted(r) || r[15] != 'D')
            continue;
        std::string code = floorField(r, 1, 6);
        // `listed` keeps the first dividend from closing a group that was never opened.
        if (listed && code != groupCode)
            closeGroup();
        StatusFloorDivSums d;
        d.franked = floorMoney(r, 46);
        d.unfranked = floorMoney(r, 54);
        d.withTax = floorMoney(r, 62);
        d.imputed = floorMoney(r, 70);
        std::int64_t included = 0;
        for (int k = 0; k < 6; ++k) {
            d.ext[k] = floorMoney(r, 78 + 8 * std::size_t(k));
            if (extIncluded[std::size_t(k)])
                included += d.ext[k];
        }
        // Imputed credits stay out, and extended amounts count only when included: 70 franked, 30
        // unfranked, 5 tax withheld and 2 included give 97.
        d.received = d.franked + d.unfranked - d.withTax + included;
        group.add(d);
        total.add(d);
        const int at = g.rows + 1;
        g.at(at, 1) = code;
        floorShortDate(r + 7, g.at(at, 2));
        statusFloorDivCells(g, at, d);
        // Moved only now, after the comparison and the cell have used the code.
        groupCode = std::move(code);
        listed = true;
    }
    // No further code follows to close the last group, so it is closed here.
    if (listed)
        closeGroup();
    row = g.rows + 1;
    g.at(row, 2) = "TOTALS:";
    statusFloorDivCells(g, row, total);
}

} // namespace floors
