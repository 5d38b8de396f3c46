#include "print/PrintColumns.h"
#include "print/PrintDevice.h"
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace vemo {

namespace {

constexpr double Nowhere = -1e300;

// How much of a text's width lies left and right of its anchor point.
double leftShare(TextPlace::Anchor a) { return a == TextPlace::End ? 1 : a == TextPlace::Centre ? 0.5 : 0; }
double rightShare(TextPlace::Anchor a) { return 1 - leftShare(a); }

double leastOf(const PrintColumns::Text& t) { return t.least >= 0 ? std::min(t.width, t.least) : t.width; }

// The words of a line, each with the blanks before it (the first without them).
QStringList wordsOf(const QString& line)
{
    static const QRegularExpression word(QStringLiteral("\\s*\\S+"));
    QStringList out;
    auto it = word.globalMatch(line);
    while (it.hasNext())
        out << it.next().captured(0);
    if (!out.isEmpty())
        out[0] = out[0].trimmed();
    return out;
}

} // namespace

PrintColumns::PrintColumns(const std::vector<double>& positions, double right, double gap)
    : right_(right), gap_(gap)
{
    spec_.push_back(0);
    spec_.insert(spec_.end(), positions.begin(), positions.end());
    pos_ = spec_;
    widest_.assign(spec_.size(), 0);
}

void PrintColumns::addPair(const Text& a, const Text& b, std::map<PairKey, Widths>& to) const
{
    Widths& w = to[{a.col, b.col, a.place.offset - b.place.offset}];
    w.full = std::max(w.full, rightShare(a.place.anchor) * a.width + leftShare(b.place.anchor) * b.width);
    w.least = std::max(w.least, rightShare(a.place.anchor) * leastOf(a) + leftShare(b.place.anchor) * leastOf(b));
}

void PrintColumns::addLine(const std::vector<Text>& texts)
{
    // The figures of a column, on whatever line they stand, keep clear of every other
    // column's.
    for (const Text& t : texts) {
        if (t.col < 1 || t.col > count() || t.width <= 0 || t.place.anchor == TextPlace::Start)
            continue;
        Reach& b = band_[{t.col, t.place.offset}];
        b.left.full = std::max(b.left.full, leftShare(t.place.anchor) * t.width);
        b.right.full = std::max(b.right.full, rightShare(t.place.anchor) * t.width);
    }
    std::vector<Text> line;
    for (const Text& t : texts)
        if (t.col >= 1 && t.col <= count() && t.width > 0)
            line.push_back(t);
    std::stable_sort(line.begin(), line.end(), [](const Text& a, const Text& b) { return a.col < b.col; });
    for (size_t i = 0; i < line.size(); ++i) {
        const Text& t = line[i];
        Reach& r = reach_[{t.col, t.place.offset}];
        const double l = leftShare(t.place.anchor), rt = rightShare(t.place.anchor);
        r.left.full = std::max(r.left.full, l * t.width);
        r.left.least = std::max(r.left.least, l * leastOf(t));
        r.right.full = std::max(r.right.full, rt * t.width);
        r.right.least = std::max(r.right.least, rt * leastOf(t));
        widest_[size_t(t.col)] = std::max(widest_[size_t(t.col)], t.width);
        if (i > 0 && line[i - 1].col != t.col)
            addPair(line[i - 1], t, pairs_);
    }
}

void PrintColumns::addLine(const PrintDevice& dev, const std::vector<std::pair<int, QString>>& texts,
                           const std::function<TextPlace(int)>& placeOf, const std::function<bool(int)>& wrap)
{
    // Texts printed in a larger font keep a larger blank between them.
    gap_ = std::max(gap_, dev.textWidth(QStringLiteral(" ")));
    std::vector<Text> line;
    for (const auto& [col, text] : texts) {
        if (text.trimmed().isEmpty())
            continue;
        Text t{col, LinesWidth(dev, text), placeOf(col), -1};
        if (wrap && wrap(col))
            t.least = WrapWidth(dev, text);
        line.push_back(t);
    }
    if (!line.empty())
        measured(dev);
    addLine(line);
}

void PrintColumns::measured(const PrintDevice& dev)
{
    dotsPerInch_ = dev.dotsPerInch();
    const double points = dev.font().size > 0 ? dev.font().size : 10;
    smallestPoints_ = smallestPoints_ > 0 ? std::min(smallestPoints_, points) : points;
}

void PrintColumns::addRow(const PrintDevice& dev, const QStringList& texts, TextPlace place)
{
    std::vector<std::pair<int, QString>> line;
    for (int k = 0; k < texts.size(); ++k)
        line.emplace_back(k + 1, texts[k]);
    addLine(dev, line, [place](int) { return place; });
}

void PrintColumns::addHeading(int col, const QStringList& given, TextPlace place, const PrintDevice& dev, int set)
{
    if (col < 1 || col > count())
        return;
    // A heading's own line breaks are lines of it.
    QStringList lines;
    for (const QString& l : given)
        lines += TextLines(l);
    bool any = false;
    for (const QString& l : lines)
        any = any || !l.trimmed().isEmpty();
    if (!any)
        return;
    gap_ = std::max(gap_, dev.textWidth(QStringLiteral(" ")));
    const double points = dev.font().size > 0 ? dev.font().size : 10;
    headingPoints_ = headingPoints_ > 0 ? std::min(headingPoints_, points) : points;
    measured(dev);
    Heading h;
    h.place = place;
    h.lines = lines;
    h.printed = lines;
    for (const QString& line : lines) {
        h.full = std::max(h.full, dev.textWidth(line));
        const QStringList words = wordsOf(line);
        const qsizetype n = words.size();
        std::vector<double> runs(size_t(n * n), 0.0);
        for (qsizetype a = 0; a < n; ++a) {
            QString run = words[a].trimmed();
            for (qsizetype b = a; b < n; ++b) {
                if (b > a)
                    run += words[b];
                runs[size_t(a * n + b)] = dev.textWidth(run);
            }
            h.widestWord = std::max(h.widestWord, runs[size_t(a * n + a)]);
        }
        h.words.push_back(words);
        h.runs.push_back(std::move(runs));
    }
    int& printed = headingLines_[set];
    printed = std::max(printed, int(h.printed.size()));
    headings_[{set, col}] = std::move(h);
}

QStringList PrintColumns::wrapped(const Heading& h, double width, double* widest) const
{
    QStringList out;
    double most = 0;
    for (size_t l = 0; l < h.words.size(); ++l) {
        const QStringList& words = h.words[l];
        const qsizetype n = words.size();
        if (n == 0) {
            out << QString();
            continue;
        }
        qsizetype a = 0;
        while (a < n) {
            // As many words as fit, at least one.
            qsizetype b = a;
            while (b + 1 < n && h.runs[l][size_t(a * n + b + 1)] <= width)
                ++b;
            QString text = words[a].trimmed();
            for (qsizetype k = a + 1; k <= b; ++k)
                text += words[k];
            out << text;
            most = std::max(most, h.runs[l][size_t(a * n + b)]);
            a = b + 1;
        }
    }
    if (widest)
        *widest = most;
    return out;
}

std::vector<PrintColumns::Text> PrintColumns::headingTexts(int set, bool wrap, double hs) const
{
    std::vector<Text> texts;
    for (const auto& [key, h] : headings_) {
        if (key.first != set)
            continue;
        const int col = key.second;
        double width = h.full;
        // A heading wider than what its column prints wraps to that width (or its widest word).
        if (wrap && hs * h.full > widest_[size_t(col)])
            wrapped(h, std::max(h.widestWord, widest_[size_t(col)] / hs), &width);
        texts.push_back({col, width, h.place, -1});
    }
    return texts;
}

bool PrintColumns::solve(bool wrap, double give, double f, std::vector<double>* positions, double hs) const
{
    const size_t n = spec_.size();
    struct Rule {
        int a, b;
        double distance;
    };
    std::vector<Rule> rules;
    std::vector<double> lower(n, Nowhere), upper(n, -Nowhere);
    // Offsets are widths of the type measured, as the texts: they shrink with it.
    auto bound = [&](int col, double offset, double left, double right) {
        lower[size_t(col)] = std::max(lower[size_t(col)], f * (left - offset));
        upper[size_t(col)] = std::min(upper[size_t(col)], right_ - f * (offset + right));
    };
    // The blank as the type prints it, and a twip for the positions' rounding.
    const double gap = gap_ * f + 1;
    for (const auto& [key, w] : pairs_)
        rules.push_back({key.a, key.b, f * (key.offsets + given(w, give)) + gap});
    for (const auto& [key, r] : reach_)
        bound(key.first, key.second, given(r.left, give), given(r.right, give));
    // The headings of a set stand on lines of their own, one beside the next.
    std::map<PairKey, Widths> headingPairs;
    for (const auto& [set, lines] : headingLines_) {
        (void)lines;
        const std::vector<Text> heads = headingTexts(set, wrap, hs);
        for (size_t i = 0; i < heads.size(); ++i) {
            const Text& t = heads[i];
            bound(t.col, t.place.offset, hs * leftShare(t.place.anchor) * t.width,
                  hs * rightShare(t.place.anchor) * t.width);
            if (i > 0)
                addPair(heads[i - 1], t, headingPairs);
        }
    }
    for (const auto& [key, w] : headingPairs)
        rules.push_back({key.a, key.b, f * (key.offsets + hs * w.full) + gap});
    for (const auto& [a, ra] : band_)
        for (const auto& [b, rb] : band_)
            if (a.first < b.first)
                rules.push_back({a.first, b.first, f * (a.second - b.second + ra.right.full + rb.left.full) + gap});

    // The least positions the texts allow, from the left edge on: they fit when no column
    // then reaches past the right edge.
    std::vector<double> least = lower;
    for (size_t b = 1; b < n; ++b)
        for (const Rule& r : rules)
            if (size_t(r.b) == b && least[size_t(r.a)] > Nowhere)
                least[b] = std::max(least[b], least[size_t(r.a)] + r.distance);
    bool fits = true;
    for (size_t c = 1; c < n; ++c)
        fits = fits && least[c] <= upper[c] + 0.5;
    if (!positions)
        return fits;
    // Each column at its layout place unless the texts before it push it on; then, from the
    // right edge back, pulled in as far as the texts after it need.
    std::vector<double> p(n, 0.0);
    for (size_t b = 1; b < n; ++b) {
        p[b] = std::max(spec_[b], lower[b]);
        for (const Rule& r : rules)
            if (size_t(r.b) == b)
                p[b] = std::max(p[b], p[size_t(r.a)] + r.distance);
    }
    if (!fits) {
        // Where nothing fits, each column where the texts before it push it: never one
        // over another.
        *positions = std::move(p);
        return false;
    }
    for (size_t a = n - 1; a >= 1; --a) {
        p[a] = std::min(p[a], upper[a]);
        for (const Rule& r : rules)
            if (size_t(r.a) == a)
                p[a] = std::min(p[a], p[size_t(r.b)] - r.distance);
    }
    *positions = std::move(p);
    return true;
}

double PrintColumns::leastGive(double f, double hs) const
{
    if (solve(true, 0, f, nullptr, hs))
        return 0;
    double lo = 0, hi = 1;
    for (int i = 0; i < 20; ++i) {
        const double mid = (lo + hi) / 2;
        (solve(true, mid, f, nullptr, hs) ? hi : lo) = mid;
    }
    return hi;
}

double PrintColumns::largest(double lo, double hi, double give) const
{
    if (!solve(true, give, lo, nullptr))
        return -1.0;
    for (int i = 0; i < 30; ++i) {
        const double mid = (lo + hi) / 2;
        (solve(true, give, mid, nullptr) ? lo : hi) = mid;
    }
    return lo;
}

double PrintColumns::floorScale() const
{
    // Down to a quarter, and from a type larger than the default printer font's (9 points)
    // down to a quarter of that, so that a larger type never gives the figures less room on
    // the page than the default does.
    return smallestPoints_ > LeastPoints * 4 ? LeastPoints / smallestPoints_ : 0.25;
}

PrintColumns::Fitting PrintColumns::uniformFit() const
{
    const double readable = smallestPoints_ > ReadablePoints ? ReadablePoints / smallestPoints_ : 1;
    Fitting u;
    u.wrap = true;
    // With the headings set aside the rest fits at the size chosen: the headings' widest words
    // took it smaller.
    u.cause = solve(true, 1, 1, nullptr, 1e-6) ? SmallTypeCause::Headings : SmallTypeCause::Figures;
    // Each name on its line where the readable size holds it so; else the names down to their
    // longest word.
    u.f = readable < 1 ? largest(readable, 1, 0) : -1;
    if (u.f > 0) {
        // The names at their longest word would leave a type larger, as the user reads the
        // sizes: the names kept on their lines took it smaller.
        if (smallestPoints_ * (largest(u.f, 1) - u.f) >= 0.05)
            u.cause = SmallTypeCause::Names;
        return u;
    }
    u.f = readable < 1 ? largest(readable, 1) : -1;
    // Where even the readable size is too wide, smaller still, rather than one text over
    // another.
    const double Floor = floorScale();
    for (double lo = readable; u.f < 0 && lo > Floor;) {
        const double hi = lo;
        lo = std::max(Floor, lo * 0.8);
        u.f = largest(lo, hi);
        u.below = true;
    }
    if (u.f < 0) {
        u.f = Floor;
        u.below = true;
    }
    u.give = leastGive(u.f, 1);
    return u;
}

PrintColumns::Fitting PrintColumns::wholeFit() const
{
    const Fitting u = uniformFit();
    if (u.give <= 0)
        return u;
    // The names whole in a type smaller than the uniform one, under the readable size where
    // they ask it; where even the floor does not hold them whole, the uniform type.
    const double f = largest(floorScale(), u.f, 0);
    if (f < 0)
        return u;
    Fitting w = u;
    w.f = f;
    w.give = 0;
    w.below = smallestPoints_ * f < ReadablePoints;
    w.cause = SmallTypeCause::Names;
    return w;
}

std::optional<PrintColumns::Fitting> PrintColumns::largerFit(const Fitting& u) const
{
    // The headings as small as the uniform type prints them (never smaller: they wrap onto
    // more lines instead, as a heading under figures half as large again reads worse) and the
    // names giving way no further than there: the largest scale the figures then take.
    const double least = headingPoints_ * u.f;
    const auto headsAt = [&](double f) { return std::min(1.0, least / (headingPoints_ * f)); };
    const auto fits = [&](double f) { return solve(true, u.give, f, nullptr, headsAt(f)); };
    double lo = u.f, hi = 1;
    if (fits(hi)) {
        lo = hi;
    } else {
        for (int i = 0; i < 30; ++i) {
            const double mid = (lo + hi) / 2;
            (fits(mid) ? lo : hi) = mid;
        }
    }
    // Figures a tenth of a point larger or less are not worth headings smaller than theirs.
    if (smallestPoints_ * (lo - u.f) < 0.1)
        return std::nullopt;
    Fitting c = u;
    c.f = lo;
    c.hs = headsAt(lo);
    // The headings as large as the room the figures leave them.
    if (solve(true, u.give, c.f, nullptr, 1)) {
        c.hs = 1;
    } else {
        double a = c.hs, b = 1;
        for (int i = 0; i < 30; ++i) {
            const double mid = (a + b) / 2;
            (solve(true, u.give, c.f, nullptr, mid) ? a : b) = mid;
        }
        c.hs = a;
    }
    c.give = leastGive(c.f, c.hs);
    return c;
}

void PrintColumns::apply(const Fitting& fit)
{
    fitting_ = fit;
    belowReadable_ = fit.below;
    scale_ = fit.f < 1 ? fit.f * roundingShare(smallestPoints_ * fit.f) : fit.f;
    // Headings at their own share print a dot under it too (once, not on top of the rows').
    headingScale_ = fit.hs < 1
        ? std::min(1.0, fit.f * fit.hs * roundingShare(headingPoints_ * fit.f * fit.hs) / scale_)
        : 1;
    std::vector<double> p;
    solve(fit.wrap, fit.give, fit.f, &p, fit.hs);
    pos_ = spec_;
    for (size_t c = 1; c < p.size(); ++c)
        pos_[c] = std::nearbyint(p[c]);
    for (auto& [key, h] : headings_)
        h.printed = h.lines;
    if (fit.wrap)
        wrapHeadings(fit.f * fit.hs);
    for (auto& [set, lines] : headingLines_) {
        lines = 0;
        for (const auto& [key, h] : headings_)
            if (key.first == set)
                lines = std::max(lines, int(h.printed.size()));
    }
}

double PrintColumns::fit()
{
    larger_.reset();
    uniform_ = false;
    namesWrap_ = false;
    // At the size chosen: whole; the headings wrapped; then the names too, each giving way
    // only as far as it must, keeping as much of its line as the page leaves it.
    Fitting chosen;
    if (solve(false, 0, 1, nullptr)) {
        chosen.wrap = false;
    } else if (solve(true, 0, 1, nullptr)) {
        chosen.wrap = true;
    } else if (solve(true, 1, 1, nullptr)) {
        chosen.wrap = true;
        chosen.give = leastGive(1, 1);
        namesWrap_ = true;
    } else {
        // Too wide at the size chosen: one type a little smaller for all the texts together.
        // Figures larger than that are kept in hand (larger_): fitTo takes them where they take
        // no more sheets.
        chosen = uniformFit();
        larger_ = largerFit(chosen);
        uniform_ = true;
    }
    apply(chosen);
    return scale_;
}

double PrintColumns::roundingShare(double points) const
{
    // A type measured at one size and printed at another may take up to a dot of the device
    // more than its share of the width: it prints a dot smaller.
    const double dot = dotsPerInch_ > 0 ? 72.0 / dotsPerInch_ : 0.06;
    return points > dot * 4 ? (points - dot) / points : 0.75;
}

double PrintColumns::scaleAt(double right) const
{
    if (right_ <= 0 || right <= 0)
        return 0;
    return fittedAt(right).scale_;
}

PrintColumns PrintColumns::fittedAt(double right) const
{
    PrintColumns other = *this;
    const double stretch = right / right_;
    for (double& at : other.spec_)
        at = std::nearbyint(at * stretch);
    other.right_ = right;
    other.pos_ = other.spec_;
    other.fit();
    return other;
}

double PrintColumns::leastPrinted() const
{
    double least = smallestPoints_;
    if (headingScale_ < 1 && headingPoints_ > 0)
        least = std::min(least, headingPoints_ * headingScale_);
    return least * scale_;
}

void PrintColumns::fewestSheets(PrintDevice& dev, const std::function<int()>& sheets)
{
    const Fitting uniform = fitting_;
    const auto take = [&](const Fitting& f) {
        apply(f);
        dev.setFontScale(scale_);
        return sheets();
    };
    const int atUniform = sheets();
    // The uniform type at scale f, the names giving way only as far as that asks.
    const auto at = [&](double f) {
        Fitting s = uniform;
        s.f = f;
        s.give = leastGive(f, 1);
        return s;
    };
    // Type up to a tenth smaller, never under the readable size as printed, may take fewer
    // sheets: the largest that takes the fewest there. Type already under the readable size
    // may go up to a quarter smaller, never under the floor: there a sheet more does not buy
    // readable type.
    const double dot = dotsPerInch_ > 0 ? 72.0 / dotsPerInch_ : 0.06;
    const double least = uniform.below ? std::max(uniform.f * 0.75, floorScale())
                                       : std::max(uniform.f * 0.9, (ReadablePoints + dot) / smallestPoints_);
    if (least < uniform.f) {
        const int fewest = take(at(least));
        if (fewest < atUniform) {
            double lo = least, hi = uniform.f;  // lo takes the fewest, hi more
            for (int i = 0; i < 6; ++i) {
                const double mid = (lo + hi) / 2;
                (take(at(mid)) <= fewest ? lo : hi) = mid;
            }
            apply(at(lo));
            dev.setFontScale(scale_);
            fewerSheets_ = true;
            return;
        }
    }
    if (larger_ && take(*larger_) <= atUniform)
        return;
    apply(uniform);
    dev.setFontScale(scale_);
}

void PrintColumns::wholeNames(PrintDevice& dev, const std::function<int()>& sheets)
{
    const Fitting wrapped = fitting_;
    const Fitting u = uniformFit();
    // Only a readable type that keeps every name whole.
    if (u.below || u.give > 0)
        return;
    const int atChosen = sheets();
    apply(u);
    dev.setFontScale(scale_);
    const int atUniform = sheets();
    if (atUniform >= atChosen) {
        apply(wrapped);
        dev.setFontScale(scale_);
        return;
    }
    // From here it is fitted as a printout too wide at the size chosen.
    larger_ = largerFit(u);
    uniform_ = true;
}

void PrintColumns::keepNamesWhole(PrintDevice& dev, const std::function<int()>& sheets)
{
    if (!uniform_ || fitting_.give <= 0)
        return;
    // The names wrap no further than in one type for all with every name whole, under the
    // readable size as far as that asks, where that takes no more sheets: a name over three
    // lines reads worse than a smaller type. The figures take no larger type then, as that
    // would wrap the names again.
    const Fitting chosen = fitting_;
    const Fitting whole = wholeFit();
    if (chosen.give <= whole.give + 1e-9)
        return;
    const int atChosen = sheets();
    apply(whole);
    dev.setFontScale(scale_);
    if (sheets() > atChosen) {
        apply(chosen);
        dev.setFontScale(scale_);
        return;
    }
    larger_.reset();
}

void PrintColumns::fitTo(PrintDevice& dev, const std::function<int()>& sheets)
{
    dev.setFontScale(fit());
    fewerSheets_ = false;
    if (namesWrap_ && sheets)
        wholeNames(dev, sheets);
    if (uniform_ && sheets) {
        keepNamesWhole(dev, sheets);
        fewestSheets(dev, sheets);
    }
    // Type smaller than the fonts chosen is told, at any size: the headings printed smaller
    // than the rows they head too.
    if (scale_ >= 1 && headingScale_ >= 1)
        return;
    // The figures' type and, where smaller, the headings'.
    const double figures = smallestPoints(), headings = leastPrinted();
    const double heading = headings < figures - 0.05 ? headings : 0;
    if (scale_ >= 1) {
        dev.noteSmallType({0, 0, dev.orientation(), false, heading});
        return;
    }
    double turned = 0;
    if (right_ > 0 && dev.turnedWidth() > 0) {
        PrintColumns other = fittedAt(dev.turnedWidth());
        // Where the turned page holds the names only wrapped, it may take the one smaller
        // type that keeps them whole: tell no more than that.
        if (sheets && other.namesWrap_)
            if (const Fitting u = other.uniformFit(); !u.below && u.give <= 0)
                other.apply(u);
        if (sheets && other.uniform_)
            other.apply(other.wholeFit());
        turned = other.smallestPoints();
    }
    dev.noteSmallType({figures, turned, dev.orientation(), false, heading, true, fitting_.cause, fewerSheets_});
}

void PrintColumns::wrapHeadings(double f)
{
    // Each heading takes the room its neighbours on the heading lines leave it, from the left:
    // wrapped only as far as that room asks.
    const double gap = gap_ * f + 1;
    for (const auto& [set, count] : headingLines_) {
        (void)count;
        const std::vector<Text> narrow = headingTexts(set, true, headingScale_);
        double before = -gap;  // where the heading before ends
        for (size_t i = 0; i < narrow.size(); ++i) {
            const Text& t = narrow[i];
            Heading& h = headings_[{set, t.col}];
            const double at = pos_[size_t(t.col)] + fitting_.f * t.place.offset;
            double after = right_;
            if (i + 1 < narrow.size()) {
                const Text& next = narrow[i + 1];
                after = pos_[size_t(next.col)] + fitting_.f * next.place.offset - leftShare(next.place.anchor) * f * next.width;
            }
            const double from = std::max(0.0, before + gap), to = std::min(right_, after - gap);
            double room = t.place.anchor == TextPlace::End   ? at - from
                        : t.place.anchor == TextPlace::Start ? to - at
                                                             : 2 * std::min(at - from, to - at);
            room = std::max(room / f, t.width);
            double width = h.full;
            if (h.full > room)
                h.printed = wrapped(h, room, &width);
            before = at + rightShare(t.place.anchor) * f * width;
        }
    }
}

double PrintColumns::at(int col) const
{
    return col >= 1 && col <= count() ? pos_[size_t(col)] : 0.0;
}

double PrintColumns::x(int col, double width, TextPlace place) const
{
    return at(col) + fitting_.f * place.offset - leftShare(place.anchor) * width;
}

int PrintColumns::headingLines(int set) const
{
    const auto it = headingLines_.find(set);
    return it == headingLines_.end() ? 0 : it->second;
}

QString PrintColumns::headingLine(int col, int line, int set) const
{
    const auto it = headings_.find({set, col});
    if (it == headings_.end())
        return {};
    const QStringList& lines = it->second.printed;
    const int k = line - (headingLines(set) - int(lines.size()));
    return k >= 0 && k < lines.size() ? lines[k] : QString();
}

void PrintColumns::printHeadings(PrintDevice& dev, const std::function<void()>& endLine, int set,
                                 const std::function<void(int)>& style) const
{
    const double scale = dev.fontScale();
    dev.setFontScale(scale * headingScale_);
    for (int l = 0; l < headingLines(set); ++l) {
        for (const auto& [key, h] : headings_) {
            if (key.first != set)
                continue;
            const QString text = headingLine(key.second, l, set);
            if (text.trimmed().isEmpty())
                continue;
            if (style)
                style(key.second);
            dev.setCurrentX(x(key.second, dev.textWidth(text), h.place));
            dev.print(text, false);
        }
        endLine();
    }
    dev.setFontScale(scale);
}

QStringList FitTitleLines(const PrintDevice& dev, const std::vector<TitlePart>& parts, double width)
{
    QStringList lines;
    QString line;
    const auto put = [&](const QString& before, const QString& text) {
        if (!line.isEmpty() && dev.textWidth(line + before + text) <= width) {
            line += before + text;
            return;
        }
        if (!line.isEmpty())
            lines << line;
        line = text;
    };
    for (const TitlePart& part : parts) {
        const QString text = part.text.trimmed();
        if (text.isEmpty())
            continue;
        if (dev.textWidth(text) <= width || !text.contains(QLatin1Char(' '))) {
            put(part.before, text);
            continue;
        }
        // Too wide for a line of its own: its words, as many to a line as fit.
        const QStringList words = wordsOf(text);
        put(part.before, words[0]);
        for (int i = 1; i < words.size(); ++i) {
            const QString word = words[i].trimmed();
            put(words[i].left(words[i].size() - word.size()), word);
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

double WrapWidth(const PrintDevice& dev, const QString& text)
{
    double widest = 0;
    for (qsizetype i = 0; i < text.size();) {
        while (i < text.size() && text[i].isSpace())
            ++i;
        qsizetype end = i;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        if (end > i)
            widest = std::max(widest, dev.textWidth(text.mid(i, end - i)));
        i = end;
    }
    return widest;
}

double TitleScale(const PrintDevice& dev, const std::vector<TitlePart>& parts, double width)
{
    double widest = 0;
    for (const TitlePart& part : parts)
        for (const QString& word : wordsOf(part.text))
            widest = std::max(widest, dev.textWidth(word.trimmed()));
    return widest > width && widest > 0 ? width / widest : 1;
}

void PrintCentred(PrintDevice& dev, const QString& text, double width, double shift)
{
    const std::vector<TitlePart> parts{{text, QString()}};
    const double size = dev.font().size;
    QStringList lines{text};
    if (dev.textWidth(text) > width) {
        dev.setFontSize((size > 0 ? size : 10) * TitleScale(dev, parts, width));
        lines = FitTitleLines(dev, parts, width);
    }
    for (const QString& line : lines) {
        const double w = std::nearbyint(dev.textWidth(line));
        dev.setCurrentX(std::clamp(std::floor((width - w) / 2) - shift, 0.0, std::max(0.0, width - w)));
        dev.print(line, true);
    }
    dev.setFontSize(size);
}

double PrintTitleAndPage(PrintDevice& dev, const QString& title, const QString& pageText, double pageX, double width,
                         double shift, const std::function<void()>& titleStyle, const std::function<void()>& pageStyle)
{
    const auto style = [](const std::function<void()>& s) {
        if (s)
            s();
    };
    const double y = dev.currentY();
    style(pageStyle);
    const double pageLine = dev.textHeight();
    const double room = pageX - dev.textWidth(QStringLiteral("  "));
    style(titleStyle);
    const double w = std::nearbyint(dev.textWidth(title));
    double bottom = y + pageLine;
    if (w <= room) {
        dev.setCurrentX(std::clamp(std::floor((width - w) / 2) - shift, 0.0, std::max(0.0, room - w)));
        dev.print(title, false);
        bottom = std::max(bottom, y + dev.textHeight());
    }
    style(pageStyle);
    dev.setCurrentX(pageX);
    dev.setCurrentY(y);
    dev.print(pageText, false);
    dev.setCurrentX(0);
    dev.setCurrentY(y + pageLine);
    if (w > room) {
        style(titleStyle);
        PrintCentred(dev, title, width, shift);
        bottom = dev.currentY();
    }
    return bottom;
}

} // namespace vemo
