// The direct printed history: one read of each file, fields at their offsets, the figures
// formatted from their decimal digits, and each text drawn where the page layout puts it.
#include "HistoryPrintFloor.h"
#include "FloorText.h"
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <string>
#include <vector>

namespace floors {

namespace {

// A non-negative value 0.digits x 10^point, digits without leading or trailing zeros.
struct HistDecimal {
    std::string digits;
    int point = 0;
    void normalise()
    {
        const std::size_t lead = digits.find_first_not_of('0');
        if (lead == std::string::npos) {
            digits.clear();
            point = 0;
            return;
        }
        digits.erase(0, lead);
        point -= int(lead);
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
    }
};

HistDecimal histDecimalOfRaw(std::int64_t raw)  // money: four decimals
{
    HistDecimal d;
    const std::uint64_t a = raw < 0 ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    if (a == 0)
        return d;
    d.digits = std::to_string(a);
    d.point = int(d.digits.size()) - 4;
    d.normalise();
    return d;
}

HistDecimal histDecimalOfDouble(double v)  // fifteen significant digits
{
    HistDecimal d;
    v = std::fabs(v);
    if (v == 0 || !std::isfinite(v))
        return d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", v);
    char* e = std::strchr(buf, 'e');
    d.digits.assign(buf, 1);
    d.digits.append(buf + 2, e);
    d.point = std::atoi(e + 1) + 1;
    d.normalise();
    return d;
}

// Keeps `decimals` digits after the point, halves away from zero.
void histRound(HistDecimal& d, int decimals)
{
    const int keep = d.point + decimals;
    if (d.digits.empty() || keep >= int(d.digits.size()))
        return;
    if (keep < 0) {
        d = HistDecimal{};
        return;
    }
    const bool up = d.digits[std::size_t(keep)] >= '5';
    d.digits.resize(std::size_t(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[std::size_t(i)] == '9')
            d.digits[std::size_t(i--)] = '0';
        if (i >= 0)
            ++d.digits[std::size_t(i)];
        else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    d.normalise();
}

// One section of a pattern made of '#', '0', one '.', and literal characters.
std::string histSection(HistDecimal d, const char* p, const char* end)
{
    int nInt = 0, firstZeroInt = -1;
    std::vector<bool> fracZero;
    bool point = false;
    for (const char* c = p; c != end; ++c) {
        if (*c == '.' && !point)
            point = true;
        else if (*c == '#' || *c == '0') {
            if (point)
                fracZero.push_back(*c == '0');
            else {
                if (*c == '0' && firstZeroInt < 0)
                    firstZeroInt = nInt;
                ++nInt;
            }
        }
    }
    const int nFrac = int(fracZero.size());
    histRound(d, nFrac);
    std::string whole;
    if (d.point > 0) {
        whole = d.digits.substr(0, std::size_t(std::min<int>(d.point, int(d.digits.size()))));
        whole.append(std::size_t(std::max(0, d.point - int(whole.size()))), '0');
    }
    const int minInt = firstZeroInt < 0 ? 0 : nInt - firstZeroInt;
    if (int(whole.size()) < minInt)
        whole.insert(0, std::size_t(minInt - int(whole.size())), '0');
    std::string frac;
    for (int i = 0; i < nFrac; ++i) {
        const int at = d.point + i;
        frac += at >= 0 && at < int(d.digits.size()) ? d.digits[std::size_t(at)] : '0';
    }
    int fracShown = nFrac;
    while (fracShown > 0 && !fracZero[std::size_t(fracShown - 1)] && frac[std::size_t(fracShown - 1)] == '0')
        --fracShown;

    std::string out;
    const int len = int(whole.size());
    int intSeen = 0, fracSeen = 0;
    bool inFraction = false;
    for (const char* c = p; c != end; ++c) {
        if ((*c == '#' || *c == '0') && !inFraction) {
            if (intSeen == 0) {
                const int extra = len - nInt + 1;
                if (extra > 0)
                    out.append(whole, 0, std::size_t(extra));
            } else if (nInt - intSeen <= len) {
                out += whole[std::size_t(len - (nInt - intSeen))];
            }
            ++intSeen;
        } else if (*c == '#' || *c == '0') {
            if (fracSeen < fracShown)
                out += frac[std::size_t(fracSeen)];
            ++fracSeen;
        } else if (*c == '.' && !inFraction) {
            inFraction = true;
            out += '.';
        } else {
            out += *c;
        }
    }
    return out;
}

// A value by a pattern of one or two sections (the second for negatives).
std::string histFormat(const HistDecimal& d, bool negative, const char* pattern)
{
    const char* end = pattern + std::strlen(pattern);
    const char* semi = std::find(pattern, end, ';');
    if (negative && semi != end && semi + 1 != end)
        return histSection(d, semi + 1, end);
    const std::string s = histSection(d, pattern, semi);
    return negative ? "-" + s : s;
}

// The general form: every significant digit, "0" before a point that leads.
std::string histGeneral(const HistDecimal& d, bool negative)
{
    if (d.digits.empty())
        return "0";
    std::string s;
    if (d.point <= 0)
        s = "0." + std::string(std::size_t(-d.point), '0') + d.digits;
    else if (d.point >= int(d.digits.size()))
        s = d.digits + std::string(std::size_t(d.point - int(d.digits.size())), '0');
    else
        s = d.digits.substr(0, std::size_t(d.point)) + "." + d.digits.substr(std::size_t(d.point));
    return negative ? "-" + s : s;
}

std::string histMoney(std::int64_t raw, const char* pattern)
{
    return *pattern ? histFormat(histDecimalOfRaw(raw), raw < 0, pattern) : histGeneral(histDecimalOfRaw(raw), raw < 0);
}
std::string histNumber(double v, const char* pattern)
{
    return *pattern ? histFormat(histDecimalOfDouble(v), v < 0, pattern) : histGeneral(histDecimalOfDouble(v), v < 0);
}

std::string histUnits(std::int64_t raw)
{
    return histMoney(raw, raw > 0 && raw % 10000 == 0 ? "#########" : "#####0.####");
}

std::string histTrimmed(const std::string& s)
{
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// A total: "########.00 ;(########.00)" trimmed.
std::string histTotal(std::int64_t raw) { return histTrimmed(histMoney(raw, "########.00 ;(########.00)")); }

// Cents, halves away from zero.
std::int64_t histCents(std::int64_t raw)
{
    const std::int64_t a = raw < 0 ? -raw : raw;
    const std::int64_t c = (a + 50) / 100 * 100;
    return raw < 0 ? -c : c;
}

float histFloat(const char* r, std::size_t at)
{
    float v;
    std::memcpy(&v, r + at, sizeof v);
    return v;
}

bool histBlankDate(const char* ymd)
{
    for (int i = 0; i < 8; ++i)
        if (ymd[i] != ' ' && ymd[i] != '\0' && ymd[i] != '0')
            return false;
    return true;
}

constexpr const char* HistPriceFmt2 = "#######.00##";
constexpr const char* HistPriceFmt4 = "########.00###";
constexpr const char* HistPriceFmtNeg = "########.0000 ;(########.0000)";
constexpr const char* HistAmount = "########.00";
constexpr const char* HistIndex = "######.0#";

// One line of figures: the text of each column that prints (empty ones do not).
struct HistLine {
    std::array<std::string, 20> cell;  // by column number
    std::string code, detail;          // empty code: a total line
};

// The page, its fonts and the drawing, in twips as the layout reckons.
class HistPage {
public:
    HistPage(const HistoryPrintSettings& s, QPagedPaintDevice& device) : s_(s), device_(device)
    {
        device_.setPageOrientation(QPageLayout::Landscape);
        dpt_ = device_.logicalDpiX() / 1440.0;
        const QPageLayout layout = device_.pageLayout();
        const double pageW = layout.fullRectPoints().width() * 20, pageH = layout.fullRectPoints().height() * 20;
        const double printW = layout.paintRectPoints().width() * 20, printH = layout.paintRectPoints().height() * 20;
        // The margins a page set-up never changed: a picture of a third of the page, 1000
        // of its units in from the printable area's right and bottom edges.
        originX_ = std::nearbyint((pageW - printW) / 2);
        originY_ = std::nearbyint((pageH - printH) / 2);
        const double right = (printW / 3 - 1000) / (pageW / 3), bottom = (printH / 3 - 1000) / (pageH / 3);
        W = std::int32_t(std::nearbyint(printW * right - originX_));
        H = std::int32_t(std::nearbyint(printH * bottom - originY_));
        LH = int(std::nearbyint(std::nearbyint(font().height() / dpt_) * 1.3));
        painter_.begin(&device_);
    }
    ~HistPage() { painter_.end(); }

    std::int32_t W = 0, H = 0;
    int LH = 1;
    bool bold = false, italic = false;
    bool smallPrint = false;  // the maker's line

    void newPage() { device_.newPage(); }
    double width(const QString& t) { return font().horizontalAdvance(t) / dpt_; }
    void draw(double x, double y, const QString& t)
    {
        if (t.isEmpty())
            return;
        Face& f = face();
        painter_.setFont(f.font);
        painter_.drawText(QPointF((x + originX_) * dpt_, (y + originY_) * dpt_ + f.metrics->ascent()), t);
    }
    double lineHeight() { return font().height() / dpt_; }

private:
    struct Face {
        QFont font;
        std::optional<QFontMetricsF> metrics;
    };
    Face& face()
    {
        Face& f = faces_[std::size_t(smallPrint) * 4 + std::size_t(bold) * 2 + std::size_t(italic)];
        if (!f.metrics) {
            f.font = QFont(s_.fontName);
            f.font.setPointSizeF(smallPrint ? 7 : s_.fontSize);
            f.font.setBold(bold);
            f.font.setItalic(italic);
            f.font.setUnderline(false);
            f.font.setStrikeOut(false);
            f.metrics.emplace(f.font, &device_);
        }
        return f;
    }
    const QFontMetricsF& font() { return *face().metrics; }

    const HistoryPrintSettings& s_;
    QPagedPaintDevice& device_;
    QPainter painter_;
    double dpt_ = 1, originX_ = 0, originY_ = 0;
    std::array<Face, 8> faces_;
};

// The lines of both sections and their layout on the pages.
class HistPrinter {
public:
    HistPrinter(const HistoryPrintSettings& s, QPagedPaintDevice& device) : s_(s), pg_(s, device)
    {
        const double tradingAt[][2] = {{2, 0}, {3, 0.0001}, {4, 0.05}, {5, 0.12}, {6, 0.18}, {7, 0.24},
                                       {8, 0.30}, {9, 0.35}, {10, 0.43}, {11, 0.485}, {12, 0.535}, {13, 0.595},
                                       {14, 0.655}, {15, 0.70}, {16, 0.77}, {17, 0.855}, {18, 0.91}, {19, 1}};
        for (const auto& [c, f] : tradingAt)
            P[std::size_t(c)] = std::int32_t(std::nearbyint(pg_.W * f));
        const double divAt[][2] = {{3, 0.0001}, {6, 0.14}, {7, 0.225}, {8, 0.31}, {9, 0.395}, {10, 0.48},
                                   {11, 0.565}, {12, 0.65}, {13, 0.735}, {14, 0.81}, {15, 0.895}, {16, 0.98}};
        for (const auto& [c, f] : divAt)
            D[std::size_t(c)] = std::int32_t(std::nearbyint(pg_.W * f));
        names_ = floorNames(s.dir + "ASXCodes.lst", 104);
    }

    int run()
    {
        trading();
        dividends();
        return page_;
    }

private:
    static std::string upper(std::string t)
    {
        for (char& c : t)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return t;
    }
    std::string heading(const std::string& code)
    {
        const auto it = names_.find(code);
        return code + "  " + (it == names_.end() ? std::string() : histTrimmed(it->second));
    }
    double y() const { return double(n_) * pg_.LH; }
    void at(double x, const std::string& t) { pg_.draw(x, y(), QString::fromLatin1(t)); }
    void endingAt(double x, const std::string& t)
    {
        const QString q = QString::fromLatin1(t);
        pg_.draw(x - pg_.width(q), y(), q);
    }

    void pageHeading(bool firstOfJob)
    {
        if (page_ > 1 && !firstOfJob)
            pg_.newPage();
        pg_.bold = pg_.italic = false;
        double top = 0;
        pg_.draw(std::trunc(std::round(pg_.W - pg_.width(s_.title)) / 2), top, s_.title);
        const double h = pg_.lineHeight();
        pg_.draw(pg_.W - 2 * pg_.width(QStringLiteral("XXXXXXXXXX")), top, QStringLiteral("Page   %1").arg(page_));
        top += h;
        pg_.draw(std::trunc(std::round(pg_.W - pg_.width(s_.pfName)) / 2), top, s_.pfName);
        top += h;
        pg_.draw(P[2], top, dividendPages_ ? QStringLiteral("DIVIDENDS RECEIVED") : s_.title);
        n_ = 3;
        pg_.bold = true;
        if (!dividendPages_) {
            static const char* const heads[] = {"Date", "T", "Holding", "Buy/Sell", "U/Cost", "B&S/D", "GST", "Total $",
                                                "Ave $", "CPI ", "Buy Date ", "Buy Costs", "Buy CPI", "Buy Unit $",
                                                "Buy Cost", "Indexed GL", "Gain(Loss)"};
            for (int c = 3; c <= 19; ++c)
                c <= 4 ? at(P[std::size_t(c)], heads[c - 3]) : endingAt(P[std::size_t(c)], heads[c - 3]);
            n_ = 5;
        } else {
            static const char* const heads[] = {"Div Rcd", "Unfranked", "F/Franked", "Imputed Cr", "W/H Tax"};
            at(D[3], "Date");
            for (int c = 6; c <= 10; ++c)
                endingAt(D[std::size_t(c)], heads[c - 6]);  // the extended headings are blank
            n_ = 4;
        }
    }
    void pageBreak()
    {
        ++page_;
        pageHeading(false);
    }
    void roomFor(int lines)
    {
        if (y() >= double(pg_.H) - double(pg_.LH) * (lines + s_.marginLines))
            pageBreak();
    }
    void codeHeading(const std::string& text)
    {
        roomFor(3);
        pg_.bold = true;
        at(P[3], text);
        ++n_;
        pg_.bold = false;
    }
    // A line of figures, its code heading first where the code changes.
    void line(const HistLine& l, bool dividend, std::string& previous)
    {
        pg_.bold = pg_.italic = false;
        const bool total = l.code.empty();
        if (total) {
            pg_.bold = pg_.italic = true;
        } else if (const std::string code = upper(histTrimmed(l.code)); code != previous) {
            codeHeading(heading(code));
            previous = code;
        }
        if (!total) {
            roomFor(2);
            if (!l.detail.empty()) {
                at(dividend ? P[2] : P[3], l.detail);
                ++n_;
            }
        }
        for (int c = 3; c <= (dividend ? 16 : 19); ++c) {
            const std::string& t = l.cell[std::size_t(c)];
            if (t.empty())
                continue;
            const double x = dividend ? D[std::size_t(c)] : P[std::size_t(c)];
            if (c == 3 || (c == 4 && !dividend))
                at(x, t);
            else
                endingAt(x, t);
        }
        n_ += total ? 2 : 1;
        if (y() >= double(pg_.H) - double(pg_.LH) * s_.marginLines)
            pageBreak();
    }
    void footer()
    {
        pg_.smallPrint = pg_.bold = pg_.italic = true;
        at(P[2], "Vemo Investor Software");
        pg_.smallPrint = false;
    }

    void trading();
    void dividends();

    const HistoryPrintSettings& s_;
    HistPage pg_;
    std::array<std::int32_t, 20> P{}, D{};
    std::unordered_map<std::string, std::string> names_;
    int n_ = 0, page_ = 0;
    bool dividendPages_ = false;
};

void HistPrinter::trading()
{
    const std::string eqy = floorReadFile(s_.dir + s_.eqyFile);
    constexpr std::size_t Len = 192;
    // The live trades in code and date order.
    std::vector<const char*> recs;
    for (std::size_t at = 0; at + Len <= eqy.size(); at += Len)
        if (eqy[at] != 'X')
            recs.push_back(eqy.data() + at);
    std::vector<std::pair<std::string, const char*>> keyed;
    keyed.reserve(recs.size());
    for (const char* r : recs)
        keyed.emplace_back(floorField(r, 1, 6) + floorField(r, 7, 8), r);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    page_ = 1;
    pageHeading(true);
    std::string previous, prevCode;
    struct Sums {
        std::int64_t holding = 0, cost = 0, charges = 0, buyCharges = 0, gst = 0, indexed = 0, gain = 0;
    } group, all;
    bool written = false;
    const auto subtotal = [&](const char* label, const Sums& sums) {
        HistLine l;
        l.cell[3] = label;
        l.cell[5] = histUnits(sums.holding);
        if (!l.cell[5].empty() && l.cell[5].back() == '.')  // a total's whole units end in no point
            l.cell[5].pop_back();
        if (sums.holding != 0)
            l.cell[7] = histTrimmed(histNumber(double(sums.cost) / 10000 / (double(sums.holding) / 10000), HistPriceFmtNeg));
        l.cell[8] = histTotal(sums.charges);
        l.cell[9] = histTotal(sums.gst);
        l.cell[10] = histNumber(double(sums.cost) / 10000, s_.priceFmt2.c_str());
        l.cell[14] = histTotal(sums.buyCharges);
        l.cell[18] = histTotal(sums.indexed);
        l.cell[19] = histTotal(sums.gain);
        line(l, false, previous);
    };
    HistLine l;
    for (const auto& [key, r] : keyed) {
        const std::string code = upper(floorField(r, 1, 6));
        if (written && code != prevCode) {
            subtotal(" Total:", group);
            group = Sums{};
        }
        written = true;
        for (std::string& c : l.cell)
            c.clear();
        l.code = code;
        floorShortDate(r + 7, l.cell[3]);
        l.cell[4].assign(r + 15, r[15] ? 1 : 0);
        const bool holds = r[15] == 'B' || r[15] == '1';
        const bool buy = holds || (r[15] >= '2' && r[15] <= '9'), sale = r[15] == 'S';
        if (holds)
            l.cell[5] = histUnits(floorMoney(r, 46));
        l.cell[6] = histUnits(floorMoney(r, 54));
        l.cell[7] = histNumber(double(histFloat(r, 62)), HistPriceFmt2);
        l.cell[8] = histMoney(floorMoney(r, 66), "#######.00#");
        l.cell[9] = histMoney(floorMoney(r, 162), HistAmount);
        l.cell[10] = histMoney(floorMoney(r, 74), s_.priceFmt2.c_str());
        l.cell[11] = histNumber(double(histFloat(r, 102)), HistPriceFmt4);
        if (histFloat(r, 118) != 0)
            l.cell[12] = histNumber(double(histFloat(r, 118)), HistIndex);
        if (!histBlankDate(r + 82))
            floorShortDate(r + 82, l.cell[13]);
        if (floorMoney(r, 90) != 0)
            l.cell[14] = histMoney(floorMoney(r, 90), HistAmount);
        if (histFloat(r, 98) != 0)
            l.cell[15] = histNumber(double(histFloat(r, 98)), HistIndex);
        if (histFloat(r, 106) != 0)
            l.cell[16] = histNumber(double(histFloat(r, 106)), HistPriceFmt2);
        if (floorMoney(r, 110) != 0)
            l.cell[17] = histMoney(floorMoney(r, 110), HistAmount);
        if (floorMoney(r, 122) != 0)
            l.cell[18] = histMoney(floorMoney(r, 122), HistAmount);
        if (floorMoney(r, 130) != 0)
            l.cell[19] = histMoney(floorMoney(r, 130), HistAmount);
        l.detail.clear();
        const std::pair<std::string, const char*> parts[] = {
            {floorField(r, 140, 6), "Broker "}, {floorField(r, 146, 12), "Cert No "}, {floorField(r, 16, 30), ""}};
        for (const auto& [t, before] : parts)
            if (!t.empty())
                l.detail += before + t + "  ";
        line(l, false, previous);
        prevCode = code;

        if (holds)
            group.holding += floorMoney(r, 46);
        const std::int64_t cost = histCents(floorMoney(r, 74));
        for (Sums* s : {&group, &all}) {
            s->cost += buy ? cost : sale ? -cost : 0;
            s->charges += floorMoney(r, 66);
            s->buyCharges += floorMoney(r, 90);
            s->gst += floorMoney(r, 162);
            s->indexed += histCents(floorMoney(r, 122));
            s->gain += histCents(floorMoney(r, 130));
        }
    }
    subtotal(" Total:", group);
    all.holding = 0;
    subtotal("TOTALS", all);
    footer();
}

void HistPrinter::dividends()
{
    dividendPages_ = true;
    ++page_;
    pageHeading(false);
    const std::string divs = floorReadFile(s_.dir + s_.divFile);
    constexpr std::size_t Len = 160;
    std::array<std::int64_t, 11> group{}, all{};
    std::string previous, prevCode;
    bool listed = false;
    const auto totalRow = [&](const char* label, const std::array<std::int64_t, 11>& sums) {
        HistLine l;
        l.cell[3] = label;
        for (std::size_t k = 0; k < sums.size(); ++k)
            if (sums[k] != 0)
                l.cell[6 + k] = histTotal(sums[k]);
        line(l, true, previous);
    };
    HistLine l;
    for (std::size_t at = 0; at + Len <= divs.size(); at += Len) {
        const char* r = divs.data() + at;
        if (r[0] == 'X')
            continue;
        const std::string code = floorField(r, 1, 6);
        if (listed && code != prevCode) {
            totalRow(" Total:", group);
            group = {};
        }
        listed = true;
        for (std::string& c : l.cell)
            c.clear();
        l.code = code;
        floorShortDate(r + 7, l.cell[3]);
        l.detail = floorField(r, 16, 30);
        std::array<std::int64_t, 11> amounts{};
        amounts[1] = floorMoney(r, 54);  // unfranked
        amounts[2] = floorMoney(r, 46);  // franked
        amounts[3] = floorMoney(r, 70);  // imputed
        amounts[4] = floorMoney(r, 62);  // withheld
        amounts[0] = amounts[2] + amounts[1] - amounts[4];
        for (std::size_t k = 0; k < 6; ++k) {
            amounts[5 + k] = floorMoney(r, 78 + 8 * k);
            amounts[0] += amounts[5 + k];  // every extended amount counts
        }
        for (std::size_t k = 0; k < amounts.size(); ++k) {
            if (k == 0 || amounts[k] != 0)
                l.cell[6 + k] = histMoney(amounts[k], HistAmount);
            group[k] += amounts[k];
            all[k] += amounts[k];
        }
        line(l, true, previous);
        prevCode = code;
    }
    totalRow(" Total:", group);
    totalRow("TOTALS", all);
    --n_;
    footer();
}

} // namespace

int historyPrint(const HistoryPrintSettings& s, QPagedPaintDevice& device)
{
    HistPrinter printer(s, device);
    return printer.run();
}

int historyPrintPdf(const HistoryPrintSettings& s, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    return historyPrint(s, writer);
}

} // namespace floors
