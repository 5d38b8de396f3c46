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
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <map>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <string>
#include <vector>

namespace floors {

namespace {

// A non-negative value 0.digits x 10^point, digits without leading or trailing zeros.
struct HistDecimal {
    // Empty digits stand for zero. 12.5 is held as "125" with point 2, and 0.05 as "5" with point
    // -1.
    std::string digits;
    int point = 0;
    // Dropping a leading zero moves the point down by one, while trailing zeros go without
    // changing the value: "0125" with point 3 becomes "125" with point 2. Zeros alone end as the
    // empty form, which the formatting functions rely on.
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

// The raw integer counts ten-thousandths, so the point stands four digits before its end: 125000
// gives "125000" with point 2, normalised to "125", which is 12.5. The sign is dropped here and
// passed separately to the formatting.
HistDecimal histDecimalOfRaw(std::int64_t raw)  // money: four decimals
{
    HistDecimal d;
    // Negating as unsigned keeps the magnitude right even for the smallest 64-bit value, which has
    // no positive signed counterpart.
    const std::uint64_t a = raw < 0 ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    if (a == 0)
        return d;
    d.digits = std::to_string(a);
    d.point = int(d.digits.size()) - 4;
    d.normalise();
    return d;
}

// The digits come from scientific notation: 12.5 prints as 1.25000000000000e+01, giving "125"
// after normalising. The point is the exponent plus one, here 2, because this form puts it before
// the first digit. Zero, infinities and NaN all give the empty value.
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
    // The count of leading digits that survive. For 12.345 to two decimals the digits are "12345"
    // with point 2, so keep is 4; the fifth digit, 5, rounds "1234" up to "1235", which is 12.35.
    const int keep = d.point + decimals;
    if (d.digits.empty() || keep >= int(d.digits.size()))
        return;
    // Below zero, even the first digit lies too far right to round up into a kept place. A keep of
    // exactly 0 goes on: 0.006 to two decimals has no digit left but still becomes 0.01.
    if (keep < 0) {
        d = HistDecimal{};
        return;
    }
    const bool up = d.digits[std::size_t(keep)] >= '5';
    d.digits.resize(std::size_t(keep));
    // The carry runs left through the nines. When it passes the first digit, a 1 is put in front
    // and the point moves: 9.996 to two decimals goes from "999" to "1000" with point 2, which is
    // 10.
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
    // Two passes over the pattern are needed: the number of places after the point sets the
    // rounding, and rounding can lengthen the whole part, so nothing can be written before the
    // placeholders are counted.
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
    // Zeros dropped by normalising are put back up to the point: 1200 is "12" with point 4, so
    // "00" is appended. A value below one leaves the whole part empty.
    if (d.point > 0) {
        whole = d.digits.substr(0, std::size_t(std::min<int>(d.point, int(d.digits.size()))));
        whole.append(std::size_t(std::max(0, d.point - int(whole.size()))), '0');
    }
    // Places from the first '0' on must be filled. "#####0.####" asks for one whole digit, so a
    // half prints as "0.5"; "########.00" asks for none, so it prints as ".50".
    const int minInt = firstZeroInt < 0 ? 0 : nInt - firstZeroInt;
    if (int(whole.size()) < minInt)
        whole.insert(0, std::size_t(minInt - int(whole.size())), '0');
    std::string frac;
    for (int i = 0; i < nFrac; ++i) {
        // A negative index is a zero between the point and the first digit, and one past the end
        // is a dropped trailing zero. For 0.05 the point is -1, so the places read indexes -1 and
        // 0 and give "05".
        const int at = d.point + i;
        frac += at >= 0 && at < int(d.digits.size()) ? d.digits[std::size_t(at)] : '0';
    }
    // Trailing zeros are dropped only where the pattern has '#': 1.25 by "#######.00##" has the
    // fraction "2500" and shows "25", while 1 still shows "00".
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
                // The first placeholder takes the digits that exceed the places: nine digits in
                // seven places print three there and one at each of the other six. With fewer
                // digits than places, the leading placeholders print nothing.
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
            // The point prints even when no fraction digit follows, so a whole value by
            // "#####0.####" ends in a bare point. histUnits() and the subtotals allow for this.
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
    // A negative value printed by the second section gets no minus, since the pattern shows the
    // sign itself: -12.5 by "########.00 ;(########.00)" becomes "(12.50)". Without a second
    // section, or with an empty one, the first is used behind a minus.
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
    // Three cases follow by where the point falls: 0.05 needs zeros after the point, 1200 needs
    // them after its digits "12", and 12.5 has its digits "125" split at 2.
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

// An empty pattern selects the general form, with no rounding and no fixed decimals.
std::string histMoney(std::int64_t raw, const char* pattern)
{
    return *pattern ? histFormat(histDecimalOfRaw(raw), raw < 0, pattern) : histGeneral(histDecimalOfRaw(raw), raw < 0);
}
std::string histNumber(double v, const char* pattern)
{
    return *pattern ? histFormat(histDecimalOfDouble(v), v < 0, pattern) : histGeneral(histDecimalOfDouble(v), v < 0);
}

// A positive whole amount takes a pattern without a point, so 50000 prints "5" and 12500 prints
// "1.25". Zero and negative whole amounts take the other pattern and keep its point: zero prints
// "0.".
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
    // Working on the magnitude makes both signs round alike: 123456 (12.3456) becomes 123506, is
    // cut to 1235 hundreds and returns 123500, and -123456 returns -123500.
    const std::int64_t a = raw < 0 ? -raw : raw;
    const std::int64_t c = (a + 50) / 100 * 100;
    return raw < 0 ? -c : c;
}

// The copy avoids reading a float through a pointer that may not be aligned, since the record
// offsets are not all multiples of four. The bytes are taken in the machine's own order.
float histFloat(const char* r, std::size_t at)
{
    float v;
    std::memcpy(&v, r + at, sizeof v);
    return v;
}

// Blanks, NULs and the digit 0 all count as no date, in any mixture, so "00000000" is blank too.
bool histBlankDate(const char* ymd)
{
    for (int i = 0; i < 8; ++i)
        if (ymd[i] != ' ' && ymd[i] != '\0' && ymd[i] != '0')
            return false;
    return true;
}

// None of these patterns has a '0' before the point, so values below one print without a leading
// zero. The '0' places after the point always print and the '#' places only when needed: by
// HistIndex, 1 is "1.0" and 1.25 is "1.25".
constexpr const char* HistPriceFmt2 = "#######.00##";
constexpr const char* HistPriceFmt4 = "########.00###";
constexpr const char* HistPriceFmtNeg = "########.0000 ;(########.0000)";
constexpr const char* HistAmount = "########.00";
constexpr const char* HistIndex = "######.0#";

// One line of figures: the text of each column that prints (empty ones do not).
struct HistLine {
    std::array<std::string, 20> cell;  // by column number
    // The detail prints on a row of its own above the figures. An empty code also selects the bold
    // italic type, both when the line is measured and when it is drawn.
    std::string code, detail;          // empty code: a total line
};

// The page, its fonts and the drawing, in twips as the layout reckons.
class HistPage {
public:
    // The landscape orientation must be set before the layout is read, as the sizes below depend
    // on it, and before the painter begins, so that it holds from the first page.
    HistPage(const HistoryPrintSettings& s, QPagedPaintDevice& device) : s_(s), device_(device)
    {
        device_.setPageOrientation(QPageLayout::Landscape);
        // Device dots per twip, at 1440 twips to the inch: a 1200 dpi device gives about 0.833.
        // Points become twips by the factor 20.
        dpt_ = device_.logicalDpiX() / 1440.0;
        const QPageLayout layout = device_.pageLayout();
        const double pageW = layout.fullRectPoints().width() * 20, pageH = layout.fullRectPoints().height() * 20;
        const double printW = layout.paintRectPoints().width() * 20, printH = layout.paintRectPoints().height() * 20;
        // The margins a page set-up never changed: a picture of a third of the page, 1000
        // of its units in from the printable area's right and bottom edges.
        originX_ = std::nearbyint((pageW - printW) / 2);
        originY_ = std::nearbyint((pageH - printH) / 2);
        // With no margins the origins are 0 and each side simply loses 3000 twips: a page 16840
        // twips wide gives a W of 13840.
        const double right = (printW / 3 - 1000) / (pageW / 3), bottom = (printH / 3 - 1000) / (pageH / 3);
        W = std::int32_t(std::nearbyint(printW * right - originX_));
        H = std::int32_t(std::nearbyint(printH * bottom - originY_));
        // The row pitch is 1.3 times the plain face's height, rounded before and after the factor:
        // a height of 230 twips gives 299. The style flags are still false here, so the pitch does
        // not depend on later type changes.
        LH = int(std::nearbyint(std::nearbyint(font().height() / dpt_) * 1.3));
        painter_.begin(&device_);
    }
    // Ending the painter completes the output, so the device must outlive this object.
    ~HistPage() { painter_.end(); }

    std::int32_t W = 0, H = 0;
    int LH = 1;
    // The flags choose the face at the moment of each call to width(), lineHeight() or draw(). A
    // text must therefore be measured under the same flags it is drawn with, or its right edge
    // misses its column.
    bool bold = false, italic = false;
    bool smallPrint = false;  // the maker's line

    void newPage() { device_.newPage(); }
    double width(const QString& t) { return font().horizontalAdvance(t) / dpt_; }
    double width(const std::string& t) { return width(QString::fromLatin1(t)); }
    void draw(double x, double y, const QString& t)
    {
        if (t.isEmpty())
            return;
        Face& f = face();
        painter_.setFont(f.font);
        // Callers give the top left corner of the text, while drawText wants the baseline, so the
        // ascent is added. It is already in device units and is not scaled.
        painter_.drawText(QPointF((x + originX_) * dpt_, (y + originY_) * dpt_ + f.metrics->ascent()), t);
    }
    double lineHeight() { return font().height() / dpt_; }

private:
    // Absent metrics mark a face that has not been built yet; face() fills it on first use.
    struct Face {
        QFont font;
        std::optional<QFontMetricsF> metrics;
    };
    Face& face()
    {
        // Each combination of flags has its own slot: bold italic is 2 + 1 = 3, and the same in
        // small print is 7.
        Face& f = faces_[std::size_t(smallPrint) * 4 + std::size_t(bold) * 2 + std::size_t(italic)];
        if (!f.metrics) {
            f.font = QFont(s_.fontName);
            f.font.setPointSizeF(smallPrint ? 7 : s_.fontSize);
            f.font.setBold(bold);
            f.font.setItalic(italic);
            f.font.setUnderline(false);
            f.font.setStrikeOut(false);
            // Metrics made for the output device give widths at its resolution, which is what
            // dividing by dpt_ expects.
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

// Where the columns of a section stand on the page: each at its layout place unless its texts
// push it on (a blank between the texts of a line, the figures of every column clear of those
// of every other, none past the page's edges) or the ones after it pull it back; a heading
// wider than what its column prints wrapped at its blanks, first to that width, then only as
// far as its neighbours on the heading line leave it. (The history fits its page at its
// fonts; a page too narrow for that is not drawn here.)
class HistColumns {
public:
    // Columns are counted here by their index in the list of places, not by the column numbers of
    // HistLine. A position is the right edge of an ending column and the left edge of the others.
    // Bounds begin at infinitely wide values and narrow as texts are added.
    HistColumns(const std::vector<double>& places, double right, const std::vector<bool>& ending)
        : spec_(places), ending_(ending), right_(right), lower_(places.size(), Nowhere),
          upper_(places.size(), -Nowhere), endWidest_(places.size(), 0), widest_(places.size(), 0)
    {
    }
    // A line's texts, each (column, width) in column order.
    void line(const std::vector<std::pair<int, double>>& texts)
    {
        for (size_t i = 0; i < texts.size(); ++i) {
            const auto [c, w] = texts[i];
            widest_[size_t(c)] = std::max(widest_[size_t(c)], w);
            // An ending text needs its width free to its left, so its position is at least w and
            // at most the right edge. A starting text may begin at 0 but no later than its width
            // before the right edge.
            if (ending_[size_t(c)]) {
                lower_[size_t(c)] = std::max(lower_[size_t(c)], w);
                upper_[size_t(c)] = std::min(upper_[size_t(c)], right_);
                endWidest_[size_t(c)] = std::max(endWidest_[size_t(c)], w);
            } else {
                upper_[size_t(c)] = std::min(upper_[size_t(c)], right_ - w);
                lower_[size_t(c)] = std::max(lower_[size_t(c)], 0.0);
            }
            if (i > 0) {
                const auto [a, wa] = texts[i - 1];
                if (a != c) {
                    double& d = pairs_[{a, c}];
                    // The least distance between two positions, apart from the gap: the left text
                    // counts if it starts at its position, the right one if it ends at its own. A
                    // starting text 900 wide before an ending one of 600 needs 1500; two ending
                    // columns need only the right one's width.
                    d = std::max(d, (ending_[size_t(a)] ? 0 : wa) + (ending_[size_t(c)] ? w : 0));
                }
            }
        }
    }
    // Called once for each type in use; the widest blank becomes the gap for all of them.
    void blank(double w) { gap_ = std::max(gap_, w); }
    // A heading: its words with the blanks before them, and the width of every run of them.
    void heading(int c, const QString& text, HistPage& pg)
    {
        if (text.trimmed().isEmpty())
            return;
        Heading h;
        h.text = text;
        h.full = pg.width(text);
        // Each word keeps the blanks before it, so joined words regain their original spacing.
        // Only the first word of a line is trimmed.
        static const QRegularExpression word(QStringLiteral("\\s*\\S+"));
        auto it = word.globalMatch(text);
        while (it.hasNext())
            h.words << it.next().captured(0);
        h.words[0] = h.words[0].trimmed();
        const qsizetype n = h.words.size();
        // Entry a * n + b is the width of words a to b as one text, measured in the type set at
        // this call. Wrapping later reads this table and measures nothing again; entries with b
        // before a stay 0 and are not read.
        h.runs.assign(size_t(n * n), 0);
        for (qsizetype a = 0; a < n; ++a) {
            QString run = h.words[a].trimmed();
            for (qsizetype b = a; b < n; ++b) {
                if (b > a)
                    run += h.words[b];
                h.runs[size_t(a * n + b)] = pg.width(run);
            }
            h.widestWord = std::max(h.widestWord, h.runs[size_t(a * n + a)]);
        }
        h.lines = {text};
        heads_[c] = std::move(h);
    }

    // Whole headings are tried first, and wrapping comes in only when they do not fit. Positions
    // are rounded before wrapHeadings() so that it works with the room that will really be there.
    // Must run after every line(), blank() and heading() call.
    void fit()
    {
        std::vector<double> p;
        const bool wrap = !solve(false, &p);
        if (wrap)
            solve(true, &p);
        at_.assign(p.size(), 0);
        for (size_t c = 0; c < p.size(); ++c)
            at_[c] = std::nearbyint(p[c]);
        if (wrap)
            wrapHeadings();
        for (const auto& [c, h] : heads_)
            headingLines = std::max(headingLines, int(h.lines.size()));
    }
    double at(int c) const { return at_[size_t(c)]; }
    // The heading line l of column c as printed, the shorter headings on the lowest lines.
    QString headingLine(int c, int l) const
    {
        const auto it = heads_.find(c);
        if (it == heads_.end())
            return {};
        const int k = l - (headingLines - int(it->second.lines.size()));
        return k >= 0 && k < it->second.lines.size() ? it->second.lines[k] : QString();
    }
    // Holds the count only after fit(); the page heading takes this many rows.
    int headingLines = 0;

private:
    static constexpr double Nowhere = -1e300;
    struct Heading {
        QString text;
        QStringList words, lines;
        std::vector<double> runs;
        double full = 0, widestWord = 0;
    };
    QStringList wrapped(const Heading& h, double width, double* widest) const
    {
        // Each line takes as many words as fit. A word wider than the width still gets a line to
        // itself, so the loop always moves on. "Buy Unit $", with room for two words, becomes "Buy
        // Unit" and "$".
        QStringList out;
        double most = 0;
        const qsizetype n = h.words.size();
        for (qsizetype a = 0; a < n;) {
            qsizetype b = a;
            while (b + 1 < n && h.runs[size_t(a * n + b + 1)] <= width)
                ++b;
            QString t = h.words[a].trimmed();
            for (qsizetype k = a + 1; k <= b; ++k)
                t += h.words[k];
            out << t;
            most = std::max(most, h.runs[size_t(a * n + b)]);
            a = b + 1;
        }
        *widest = most;
        return out;
    }
    // The heading's width: whole, or wrapped to what its column prints.
    double headingWidth(int c, const Heading& h, bool wrap) const
    {
        // The limit is never below the widest word, so words are not cut. The result is the widest
        // line that wrapping really gives, which can be less than the limit.
        double w = h.full;
        if (wrap && h.full > widest_[size_t(c)])
            wrapped(h, std::max(h.widestWord, widest_[size_t(c)]), &w);
        return w;
    }
    // The positions; false when the texts do not fit the page.
    bool solve(bool wrap, std::vector<double>* positions) const
    {
        // Each rule demands that position b is at least position a plus d, with a before b. That
        // order lets one pass by rising column settle everything that pushes right, and one by
        // falling column everything that pulls left.
        const size_t n = spec_.size();
        // The extra twip covers the rounding in fit(), which can bring two positions up to one
        // twip closer.
        const double gap = gap_ + 1;
        struct Rule {
            int a, b;
            double d;
        };
        std::vector<Rule> rules;
        // Copies, because heading widths differ between the whole and the wrapped attempt and must
        // not stay in the bounds taken from the lines.
        std::vector<double> lower = lower_, upper = upper_;
        for (const auto& [ab, d] : pairs_)
            rules.push_back({ab.first, ab.second, d + gap});
        int before = -1;
        double beforeWidth = 0;
        for (const auto& [c, h] : heads_) {
            const double w = headingWidth(c, h, wrap);
            if (ending_[size_t(c)]) {
                lower[size_t(c)] = std::max(lower[size_t(c)], w);
                upper[size_t(c)] = std::min(upper[size_t(c)], right_);
            } else {
                lower[size_t(c)] = std::max(lower[size_t(c)], 0.0);
                upper[size_t(c)] = std::min(upper[size_t(c)], right_ - w);
            }
            if (before >= 0)
                rules.push_back({before, c, (ending_[size_t(before)] ? 0 : beforeWidth) + (ending_[size_t(c)] ? w : 0) + gap});
            before = c;
            beforeWidth = w;
        }
        // Ending columns are kept apart even when their texts never share a line, so a wide figure
        // in one row does not reach under the column to its left in another. Columns without
        // printed figures are left out.
        for (size_t a = 0; a < n; ++a)
            for (size_t b = a + 1; b < n; ++b)
                if (ending_[a] && ending_[b] && endWidest_[a] > 0 && endWidest_[b] > 0)
                    rules.push_back({int(a), int(b), endWidest_[b] + gap});
        // The leftmost position each column could take, ignoring its wanted place. If even this
        // passes an upper bound by more than half a twip, the texts cannot fit.
        std::vector<double> least = lower;
        for (size_t b = 0; b < n; ++b)
            for (const Rule& r : rules)
                if (size_t(r.b) == b && least[size_t(r.a)] > Nowhere)
                    least[b] = std::max(least[b], least[size_t(r.a)] + r.d);
        bool fits = true;
        for (size_t c = 0; c < n; ++c)
            fits = fits && least[c] <= upper[c] + 0.5;
        // Starts from the wanted places and pushes right where a bound or a rule demands it; this
        // may run past the right edge.
        std::vector<double> p(n, 0.0);
        for (size_t b = 0; b < n; ++b) {
            p[b] = std::max(spec_[b], lower[b]);
            for (const Rule& r : rules)
                if (size_t(r.b) == b)
                    p[b] = std::max(p[b], p[size_t(r.a)] + r.d);
        }
        // Pulls back from the right. Columns at 700 and 900 that must be 200 apart, with an upper
        // bound of 850 on the second, move to 850 and then 650. This is done only when the texts
        // fit, as otherwise pulling left would break the lower bounds.
        if (fits)
            for (size_t a = n; a-- > 0;) {
                p[a] = std::min(p[a], upper[a]);
                for (const Rule& r : rules)
                    if (size_t(r.a) == a)
                        p[a] = std::min(p[a], p[size_t(r.b)] - r.d);
            }
        *positions = std::move(p);
        return fits;
    }
    // Each heading wrapped only as far as the room its neighbours leave it asks.
    void wrapHeadings()
    {
        const double gap = gap_ + 1;
        // Starting one gap to the left of the page lets the first heading use the room from 0.
        double before = -gap;
        for (auto it = heads_.begin(); it != heads_.end(); ++it) {
            const int c = it->first;
            Heading& h = it->second;
            const double w = headingWidth(c, h, true);
            const double at = at_[size_t(c)];
            double after = right_;
            // The left edge of the next heading at its narrowest, which for an ending column is
            // its position less its wrapped width; after the last heading, the right edge of the
            // page.
            if (auto next = std::next(it); next != heads_.end())
                after = at_[size_t(next->first)] - (ending_[size_t(next->first)] ? headingWidth(next->first, next->second, true) : 0);
            const double from = std::max(0.0, before + gap), to = std::min(right_, after - gap);
            // Never less than w, the width solve() already reserved for this heading, so rounding
            // cannot force a tighter wrap than the positions were made for.
            const double room = std::max(ending_[size_t(c)] ? at - from : to - at, w);
            double width = h.full;
            if (h.full > room)
                h.lines = wrapped(h, room, &width);
            // The right edge this heading really takes, from which the next one reckons its free
            // room.
            before = at + (ending_[size_t(c)] ? 0 : width);
        }
    }

    std::vector<double> spec_;
    std::vector<bool> ending_;
    double right_, gap_ = 0;
    std::vector<double> lower_, upper_, endWidest_, widest_, at_;
    std::map<std::pair<int, int>, double> pairs_;
    std::map<int, Heading> heads_;
};

// The lines of both sections and their layout on the pages.
class HistPrinter {
public:
    HistPrinter(const HistoryPrintSettings& s, QPagedPaintDevice& device) : s_(s), pg_(s, device)
    {
        // Pairs of column number and fraction of the page width: with W at 13840, column 5 wants
        // 0.12 of it, or 1661 twips. Column 2 prints no figures, but its place is the left edge
        // for the section title, the dividend details and the maker's line.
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

    // The trading section must come first: it starts the page count at 1 and the dividends carry
    // it on. The last page number is therefore also the number of pages.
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
        // An unknown code is headed by the code alone. Callers pass it trimmed and in upper case,
        // which is the form looked up here.
        const auto it = names_.find(code);
        return code + "  " + (it == names_.end() ? std::string() : histTrimmed(it->second));
    }
    double y() const { return double(n_) * pg_.LH; }
    void at(double x, const std::string& t) { pg_.draw(x, y(), QString::fromLatin1(t)); }
    void endingAt(double x, const std::string& t)
    {
        // Measured in the type now set, so the flags must be chosen before the call.
        const QString q = QString::fromLatin1(t);
        pg_.draw(x - pg_.width(q), y(), q);
    }

    void pageHeading(bool firstOfJob)
    {
        // The row that turned the page prints under it in its own type.
        const bool rowBold = pg_.bold, rowItalic = pg_.italic;
        // The first page is already open once the painter has begun; a new one here would leave it
        // blank.
        if (page_ > 1 && !firstOfJob)
            pg_.newPage();
        pg_.bold = pg_.italic = false;
        double top = 0;
        pg_.draw(std::trunc(std::round(pg_.W - pg_.width(s_.title)) / 2), top, s_.title);
        const double h = pg_.lineHeight();
        pg_.draw(pg_.W - 2 * pg_.width(QStringLiteral("XXXXXXXXXX")), top, QStringLiteral("Page   %1").arg(page_));
        top += h;
        // Centred, never past the left edge.
        const double name = std::nearbyint(pg_.width(s_.pfName));
        // The upper limit is kept at 0 or more because clamp needs its limits in order; a name
        // wider than the page then starts at 0.
        pg_.draw(std::clamp(std::floor((pg_.W - name) / 2), 0.0, std::max(0.0, pg_.W - name)), top, s_.pfName);
        top += h;
        pg_.draw(P[2], top, dividendPages_ ? QStringLiteral("DIVIDENDS RECEIVED") : s_.title);
        // The three lines above were spaced by the plain font height, but from here on rows count
        // in steps of LH, the first heading row being row 3.
        n_ = 3;
        // The column headings over the lines they take, each ending at its column (Date and
        // T starting at theirs).
        pg_.bold = true;
        // The fitted columns go by index k, while starts() goes by column number, so both are
        // needed. The columns must have been laid out before any page heading is drawn.
        const std::vector<int>& printed = dividendPages_ ? DividendCols : TradingCols;
        for (int l = 0; l < cols_->headingLines; ++l) {
            for (size_t k = 0; k < printed.size(); ++k) {
                const QString t = cols_->headingLine(int(k), l);
                if (t.isEmpty())
                    continue;
                const double x = cols_->at(int(k));
                pg_.draw(starts(printed[k], dividendPages_) ? x : x - pg_.width(t), y(), t);
            }
            ++n_;
        }
        if (!dividendPages_)
            ++n_;  // a line free under them
        pg_.bold = rowBold;
        pg_.italic = rowItalic;
    }
    static bool starts(int c, bool dividend) { return c == 3 || (c == 4 && !dividend); }
    // The columns of a section where its lines and headings put them (HistColumns).
    void layOut(const std::vector<HistLine>& lines, bool dividend)
    {
        // Replaces the wanted places in P or D by fitted ones, so it has to run before the
        // section's first page heading. Each text is measured in the type it will later print in:
        // plain for records, bold italic for totals, bold for headings.
        const std::vector<int>& printed = dividend ? DividendCols : TradingCols;
        std::array<std::int32_t, 20>& at = dividend ? D : P;
        std::vector<double> places;
        std::vector<bool> ending;
        for (int c : printed) {
            places.push_back(at[size_t(c)]);
            ending.push_back(!starts(c, dividend));
        }
        cols_ = std::make_unique<HistColumns>(places, double(pg_.W), ending);
        pg_.bold = pg_.italic = false;
        cols_->blank(pg_.width(QStringLiteral(" ")));
        pg_.bold = pg_.italic = true;
        cols_->blank(pg_.width(QStringLiteral(" ")));
        std::vector<std::pair<int, double>> texts;
        for (const HistLine& l : lines) {
            pg_.bold = pg_.italic = l.code.empty();
            texts.clear();
            for (size_t k = 0; k < printed.size(); ++k)
                if (const std::string& t = l.cell[size_t(printed[k])]; !t.empty())
                    texts.emplace_back(int(k), pg_.width(t));
            cols_->line(texts);
        }
        pg_.bold = true;
        pg_.italic = false;
        cols_->blank(pg_.width(QStringLiteral(" ")));
        static const char* const tradingHeads[] = {"Date",      "T",          "Holding",   "Buy/Sell", "U/Cost",
                                                   "B&S/D",     "GST",        "Total $",   "Ave $",    "CPI ",
                                                   "Buy Date ", "Buy Costs",  "Buy CPI",   "Buy Unit $", "Buy Cost",
                                                   "Indexed GL", "Gain(Loss)"};
        // The extended dividend headings are blank.
        static const char* const dividendHeads[] = {"Date", "Div Rcd", "Unfranked", "F/Franked", "Imputed Cr", "W/H Tax"};
        for (size_t k = 0; k < printed.size(); ++k) {
            // There are twelve dividend columns but six headings; the rest get an empty text,
            // which heading() ignores.
            const char* h = dividend ? (k < std::size(dividendHeads) ? dividendHeads[k] : "") : tradingHeads[k];
            cols_->heading(int(k), QString::fromLatin1(h), pg_);
        }
        pg_.bold = false;
        cols_->fit();
        // Only printed columns change, so P[2] keeps its place at the left edge. The dividend
        // pages fit D alone and still use P[3], as the trading pages left it, for their code
        // headings.
        for (size_t k = 0; k < printed.size(); ++k)
            at[size_t(printed[k])] = std::int32_t(cols_->at(int(k)));
    }
    void pageBreak()
    {
        ++page_;
        pageHeading(false);
    }
    void roomFor(int lines)
    {
        // Breaks unless that many rows and the margin still fit. With H 8900, LH 300, a margin of
        // 2 and 3 rows wanted, the limit is 7400, so row 24 (7200) stays and row 25 (7500) turns
        // the page.
        if (y() >= double(pg_.H) - double(pg_.LH) * (lines + s_.marginLines))
            pageBreak();
    }
    void codeHeading(const std::string& text)
    {
        // Three rows keep the heading together with a detail row and a row of figures, so it is
        // not left alone at the foot of a page.
        roomFor(3);
        pg_.bold = true;
        at(P[3], text);
        ++n_;
        pg_.bold = false;
    }
    // A line of figures, its code heading first where the code changes; the section's last
    // keeps the maker's line on its page.
    void line(const HistLine& l, bool dividend, std::string& previous, bool last)
    {
        if (last)
            roomFor(3);
        pg_.bold = pg_.italic = false;
        const bool total = l.code.empty();
        if (total) {
            // A total leaves the previous code as it is and gets no heading. Other lines are
            // compared in upper case, so a change of case alone starts no new heading.
            pg_.bold = pg_.italic = true;
        } else if (const std::string code = upper(histTrimmed(l.code)); code != previous) {
            codeHeading(heading(code));
            previous = code;
        }
        if (!total) {
            // Checked before the detail is drawn, so the detail and its figures stay on one page.
            roomFor(2);
            if (!l.detail.empty()) {
                at(dividend ? P[2] : P[3], l.detail);
                ++n_;
            }
        }
        for (int c : dividend ? DividendCols : TradingCols) {
            const std::string& t = l.cell[std::size_t(c)];
            if (t.empty())
                continue;
            const double x = dividend ? D[std::size_t(c)] : P[std::size_t(c)];
            if (starts(c, dividend))
                at(x, t);
            else
                endingAt(x, t);
        }
        // A total is followed by an empty row. After the last line no page is turned, or the
        // maker's line would stand alone on a new one.
        n_ += total ? 2 : 1;
        if (!last && y() >= double(pg_.H) - double(pg_.LH) * s_.marginLines)
            pageBreak();
    }
    // Every line of a section laid out, then printed.
    void print(const std::vector<HistLine>& lines, bool dividend)
    {
        std::string previous;
        for (size_t i = 0; i < lines.size(); ++i)
            line(lines[i], dividend, previous, i + 1 == lines.size());
    }
    void footer()
    {
        // Only smallPrint is cleared afterwards; bold and italic stay set until the next layOut()
        // resets them.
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
    std::unique_ptr<HistColumns> cols_;
    int n_ = 0, page_ = 0;
    // Kept as a member because page headings are also drawn from page breaks in the middle of a
    // line, where the section is not passed along.
    bool dividendPages_ = false;
    static const std::vector<int> TradingCols, DividendCols;
};

const std::vector<int> HistPrinter::TradingCols = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
const std::vector<int> HistPrinter::DividendCols = {3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// All lines are built before anything is drawn, because the column positions depend on the widest
// texts of the whole section.
void HistPrinter::trading()
{
    const std::string eqy = floorReadFile(s_.dir + s_.eqyFile);
    constexpr std::size_t Len = 192;
    // The live trades in code and date order.
    std::vector<const char*> recs;
    // The pointers refer into the text of eqy, which must stay unchanged while they are used. An
    // incomplete record at the end is ignored, and so are those that begin with 'X'.
    for (std::size_t at = 0; at + Len <= eqy.size(); at += Len)
        if (eqy[at] != 'X')
            recs.push_back(eqy.data() + at);
    std::vector<std::pair<std::string, const char*>> keyed;
    keyed.reserve(recs.size());
    for (const char* r : recs)
        keyed.emplace_back(floorField(r, 1, 6) + floorField(r, 7, 8), r);
    // The stable sort keeps trades of the same code and date in the order of the file.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<HistLine> lines;
    lines.reserve(keyed.size() + keyed.size() / 10 + 1);
    std::string prevCode;
    struct Sums {
        std::int64_t holding = 0, cost = 0, charges = 0, buyCharges = 0, gst = 0, indexed = 0, gain = 0;
    } group, all;
    bool written = false;
    // The code is left empty, which marks the line as a total for layOut() and line().
    const auto subtotal = [&](const char* label, const Sums& sums) {
        HistLine l;
        l.cell[3] = label;
        l.cell[5] = histUnits(sums.holding);
        if (!l.cell[5].empty() && l.cell[5].back() == '.')  // a total's whole units end in no point
            l.cell[5].pop_back();
        // The average is cost over units, so a holding of zero must leave the cell empty.
        if (sums.holding != 0)
            l.cell[7] = histTrimmed(histNumber(double(sums.cost) / 10000 / (double(sums.holding) / 10000), HistPriceFmtNeg));
        l.cell[8] = histTotal(sums.charges);
        l.cell[9] = histTotal(sums.gst);
        l.cell[10] = histNumber(double(sums.cost) / 10000, s_.priceFmt2.c_str());
        l.cell[14] = histTotal(sums.buyCharges);
        l.cell[18] = histTotal(sums.indexed);
        l.cell[19] = histTotal(sums.gain);
        lines.push_back(l);
    };
    // One line is reused for all records, so every cell and the detail must be cleared each time
    // or a skipped figure would show the previous record's.
    HistLine l;
    for (const auto& [key, r] : keyed) {
        const std::string code = upper(floorField(r, 1, 6));
        // A change of code closes the group before the new record is added; the flag prevents a
        // total ahead of the first record.
        if (written && code != prevCode) {
            subtotal(" Total:", group);
            group = Sums{};
        }
        written = true;
        for (std::string& c : l.cell)
            c.clear();
        l.code = code;
        floorShortDate(r + 7, l.cell[3]);
        // A NUL byte gives an empty cell instead of a text holding the NUL.
        l.cell[4].assign(r + 15, r[15] ? 1 : 0);
        // 'B' and '1' show and add units; '2' to '9' add only to the cost. 'S' takes its cost off,
        // and any other type leaves the cost unchanged.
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
        // From here on a zero or blank value leaves its cell empty, so it neither prints nor takes
        // part in the layout. The columns above print their zeros, as ".00" for GST.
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
        lines.push_back(l);
        prevCode = code;

        if (holds)
            group.holding += floorMoney(r, 46);
        // Each cost is rounded to cents before it is added, so the total is a sum of rounded
        // amounts; charges and GST are added unrounded.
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
    // The last group has no change of code after it to close it. With no records at all, this and
    // the next total still print, with zero sums.
    subtotal(" Total:", group);
    // A sum of units over different codes is not wanted: the zero also keeps the average empty on
    // this line.
    all.holding = 0;
    subtotal("TOTALS", all);
    // The order matters: layOut() makes the columns that both the page heading and the lines use,
    // and the page number must be set before the heading prints it.
    layOut(lines, false);
    page_ = 1;
    pageHeading(true);
    print(lines, false);
    footer();
}

void HistPrinter::dividends()
{
    dividendPages_ = true;
    const std::string divs = floorReadFile(s_.dir + s_.divFile);
    constexpr std::size_t Len = 160;
    // Sum k belongs in cell 6 + k: 0 is the net amount, 1 to 4 the named amounts and 5 to 10 the
    // extended ones, ending at cell 16.
    std::array<std::int64_t, 11> group{}, all{};
    std::vector<HistLine> lines;
    std::string prevCode;
    bool listed = false;
    const auto totalRow = [&](const char* label, const std::array<std::int64_t, 11>& sums) {
        HistLine l;
        l.cell[3] = label;
        for (std::size_t k = 0; k < sums.size(); ++k)
            if (sums[k] != 0)
                l.cell[6 + k] = histTotal(sums[k]);
        lines.push_back(l);
    };
    HistLine l;
    // Records are taken in file order without sorting, so a group is a run of records with the
    // same code; a code that returns later gets a second total.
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
        // The imputed amount is shown but not counted: 70 franked and 30 unfranked with 15
        // withheld give 85, to which the extended amounts are then added.
        amounts[0] = amounts[2] + amounts[1] - amounts[4];
        for (std::size_t k = 0; k < 6; ++k) {
            amounts[5 + k] = floorMoney(r, 78 + 8 * k);
            amounts[0] += amounts[5 + k];  // every extended amount counts
        }
        for (std::size_t k = 0; k < amounts.size(); ++k) {
            // The net amount prints even when it is zero, the others only when they are not.
            if (k == 0 || amounts[k] != 0)
                l.cell[6 + k] = histMoney(amounts[k], HistAmount);
            group[k] += amounts[k];
            all[k] += amounts[k];
        }
        lines.push_back(l);
        prevCode = code;
    }
    totalRow(" Total:", group);
    totalRow("TOTALS", all);
    layOut(lines, true);
    // The count goes on from the trading pages and is now above 1, so the heading below also turns
    // the page.
    ++page_;
    pageHeading(false);
    print(lines, true);
    // The closing total moved two rows down; taking one back puts the maker's line directly under
    // it.
    --n_;
    footer();
}

} // namespace

int historyPrint(const HistoryPrintSettings& s, QPagedPaintDevice& device)
{
    // The printer ends its painter as this function returns, while the caller's device still
    // exists; the page count is taken before that.
    HistPrinter printer(s, device);
    return printer.run();
}

int historyPrintPdf(const HistoryPrintSettings& s, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Without margins the printable area is the full page, so the origins in HistPage are 0. The
    // page is set here as A4 and turned to landscape there.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    return historyPrint(s, writer);
}

} // namespace floors
