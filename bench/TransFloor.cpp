// The direct transaction report: one read of the equity file, fields taken at their offsets,
// quantities, prices, amounts and dates written straight into the grid's strings.
#include "TransFloor.h"
#include "FloorText.h"
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

namespace floors {

namespace {

// Offsets of the equity record fields the report shows.
constexpr std::size_t TransFloorLength = 192;
constexpr std::size_t TransFloorCode = 1, TransFloorDate = 7, TransFloorType = 15, TransFloorUnits = 54,
                      TransFloorPrice = 62, TransFloorCharges = 66, TransFloorCost = 74, TransFloorBuyDate = 82,
                      TransFloorBuyCost = 110, TransFloorSrn = 146, TransFloorGst = 162;
constexpr std::int64_t TransFloorGstLimit = 3000000LL * 10000;  // above it a GST amount is no amount
constexpr std::uint64_t TransFloorTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// `q` units of 10^-dec shown as "123.45": no leading 0, at least minFrac decimals, the
// later ones only when not 0, a "-" before when `negative`.
void transFloorDecimals(bool negative, std::uint64_t q, int dec, int minFrac, std::string& out)
{
    char buf[40];
    int n = 0;
    if (negative)
        buf[n++] = '-';
    const std::uint64_t whole = q / TransFloorTens[dec];
    std::uint64_t frac = q % TransFloorTens[dec];
    if (whole > 0)
        n = int(std::to_chars(buf + n, buf + 30, whole).ptr - buf);
    buf[n++] = '.';
    int shown = dec;
    while (shown > minFrac && frac % 10 == 0) {
        frac /= 10;
        --shown;
    }
    for (int k = shown - 1; k >= 0; --k) {
        buf[n + k] = char('0' + frac % 10);
        frac /= 10;
    }
    out.assign(buf, std::size_t(n + shown));
}

// Stored money (four decimals) rounded to maxFrac decimals, halves away from zero.
void transFloorMoney(std::int64_t raw, int minFrac, int maxFrac, std::string& out)
{
    const bool negative = raw < 0;
    const std::uint64_t a = negative ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    const std::uint64_t div = TransFloorTens[4 - maxFrac];
    std::uint64_t q = a / div;
    if (div > 1 && (a % div) / (div / 10) >= 5)
        ++q;
    transFloorDecimals(negative, q, maxFrac, minFrac, out);
}

// A single-precision price by its shortest decimal digits, rounded to maxFrac decimals
// (halves away from zero on those digits).
void transFloorPrice(const char* rec, int minFrac, int maxFrac, std::string& out)
{
    float f;
    std::memcpy(&f, rec + TransFloorPrice, sizeof f);
    const FloorDecimal d = floorShortestDecimal(f);
    const int keep = d.point + maxFrac;
    std::uint64_t q = 0;
    for (int k = 0; k < keep; ++k)
        q = q * 10 + std::uint64_t(k < d.count ? d.digits[k] - '0' : 0);
    if (keep >= 0 && keep < d.count && d.digits[keep] >= '5')
        ++q;
    transFloorDecimals(d.negative && f != 0, q, maxFrac, minFrac, out);
}

bool transFloorValidDate(const char* ymd)
{
    for (int k = 0; k < 8; ++k)
        if (ymd[k] < '0' || ymd[k] > '9')
            return false;
    const auto num = [ymd](int at, int count) {
        int n = 0;
        for (int k = at; k < at + count; ++k)
            n = n * 10 + (ymd[k] - '0');
        return n;
    };
    const int year = num(0, 4), month = num(4, 2), day = num(6, 2);
    if (year == 0 || month < 1 || month > 12 || day < 1)
        return false;
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= lengths[month - 1] + (month == 2 && leap ? 1 : 0);
}

// A record date as the report shows it: d/m/yy; blanks stay blanks; anything else dd/mm/yyyy.
void transFloorDate(const char* ymd, std::string& out)
{
    bool blank = true;
    for (int k = 0; k < 8 && blank; ++k)
        blank = ymd[k] == ' ' || (ymd[k] >= '\t' && ymd[k] <= '\r');
    if (blank) {
        out.assign(8, ' ');
    } else if (transFloorValidDate(ymd)) {
        floorShortDate(ymd, out);
    } else {
        out.assign(ymd + 6, 2);
        out += '/';
        out.append(ymd + 4, 2);
        out += '/';
        out.append(ymd, 4);
    }
}

std::int64_t transFloorDateNumber(const char* text, std::size_t length)
{
    std::size_t i = 0;
    while (i < length && text[i] == ' ')
        ++i;
    std::int64_t n = 0;
    for (; i < length && text[i] >= '0' && text[i] <= '9' && n < 100000000000LL; ++i)
        n = n * 10 + (text[i] - '0');
    return n;
}

} // namespace

void transactionReport(const std::string& dir, const std::string& eqyFile, const TransFloorSettings& settings,
                       Grid& g)
{
    g.cells.clear();  // keeps its room for the next run
    g.rows = 0;
    g.cols = 12;
    g.setRows(1);  // the report starts on the sheet's first row
    const std::string bytes = floorReadFile(dir + eqyFile);
    const std::size_t count = bytes.size() / TransFloorLength;
    if (count == 0) {
        g.at(1, 2) = " No Trading data in file " + eqyFile;
        return;
    }
    // A row per record and about one holding row per code: room for them at once.
    g.cells.reserve((count * 9 / 8 + 16) * std::size_t(g.cols));
    const auto names = floorNames(dir + "ASXCodes.lst", 104);
    const std::int64_t from = transFloorDateNumber(settings.rangeFrom.data(), settings.rangeFrom.size());
    const std::int64_t to = transFloorDateNumber(settings.rangeTo.data(), settings.rangeTo.size());

    std::string previous, code, namedCode;
    const std::string noName;
    const std::string* codeName = &noName;
    std::int64_t running = 0;
    bool listedThis = false, listedAny = false;
    const auto holdingRow = [&] {
        if (running != 0 && listedThis) {
            const int row = g.rows + 1;
            g.setRows(row);
            g.at(row, 1) = "Total";
            g.at(row, 2) = "Holding";
            floorUnits(running, g.at(row, 7));
        }
        listedThis = false;
        running = 0;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const char* r = bytes.data() + i * TransFloorLength;
        if (r[0] == 'X')
            continue;
        if (!settings.allTrans) {
            const std::int64_t d = transFloorDateNumber(r + TransFloorDate, 8);
            if (d < from || d > to)
                continue;
        }
        code = floorField(r, TransFloorCode, 6);
        if (code != previous && listedAny) {
            holdingRow();
            previous = code;
        }
        const char type = r[TransFloorType];
        if (type == 'M')
            continue;
        if (i > 0)
            g.setRows(g.rows + 1);
        const int row = g.rows;
        if (code != namedCode) {  // the code list is looked up once per run of a code
            namedCode = code;
            const auto it = names.find(code);
            codeName = it == names.end() ? &noName : &it->second;
        }
        g.at(row, 2) = *codeName;
        g.at(row, 1) = code;
        g.at(row, 3).assign(1, type);
        transFloorDate(r + TransFloorDate, g.at(row, 4));
        g.at(row, 5) = floorField(r, TransFloorSrn, 12);
        transFloorPrice(r, settings.priceMinDecimals, settings.priceMaxDecimals, g.at(row, 6));
        const std::int64_t units = floorMoney(r, TransFloorUnits);
        if (units != 0)
            floorUnits(units, g.at(row, 7));
        transFloorMoney(floorMoney(r, TransFloorCharges), 2, 3, g.at(row, 8));
        const std::int64_t gst = floorMoney(r, TransFloorGst);
        if (gst != 0 && gst <= TransFloorGstLimit)
            transFloorMoney(gst, 2, 2, g.at(row, 9));
        transFloorMoney(floorMoney(r, TransFloorCost), 2, 2, g.at(row, 10));
        if (type == 'S') {
            transFloorDate(r + TransFloorBuyDate, g.at(row, 11));
            transFloorMoney(floorMoney(r, TransFloorBuyCost), 2, 2, g.at(row, 12));
        }
        previous = code;
        listedThis = listedAny = true;
        if (type == 'B' || type == '1')
            running += units;
        else if (type == 'S')
            running -= units;
    }
    holdingRow();
}

} // namespace floors
