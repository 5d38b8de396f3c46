#include "core/Format.h"
#include <QHash>
#include <QStringList>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace vemo {

namespace {

// A non-negative decimal value 0.digits x 10^point (digits without leading zeros; empty
// for zero). Formatting works on these digits, so rounding is decimal, never binary.
struct Decimal {
    std::string digits;
    int point = 0;

    bool isZero() const { return digits.empty(); }

    void normalise()
    {
        size_t lead = digits.find_first_not_of('0');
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

    // Keeps `decimals` digits after the point, halves away from zero.
    void roundTo(int decimals)
    {
        if (digits.empty())
            return;
        const int keep = point + decimals;
        if (keep >= int(digits.size()))
            return;
        if (keep < 0) {
            digits.clear();
            point = 0;
            return;
        }
        const bool up = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[size_t(i)] == '9') {
                digits[size_t(i)] = '0';
                --i;
            }
            if (i >= 0)
                ++digits[size_t(i)];
            else {
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
        normalise();
    }

    // The whole-number digits ("" when below one).
    std::string integerDigits() const
    {
        if (point <= 0)
            return {};
        std::string s = digits.substr(0, size_t(std::min<int>(point, int(digits.size()))));
        if (int(s.size()) < point)
            s.append(size_t(point - int(s.size())), '0');
        return s;
    }

    // Exactly `n` digits after the point (the value must already be rounded to n).
    std::string fractionDigits(int n) const
    {
        std::string s;
        for (int i = 0; i < n; ++i) {
            const int pos = point + i;
            s += (pos >= 0 && pos < int(digits.size())) ? digits[size_t(pos)] : '0';
        }
        return s;
    }
};

Decimal decimalOf(double v)
{
    Decimal d;
    v = std::fabs(v);
    if (v == 0 || !std::isfinite(v))
        return d;
    // 15 significant digits, as "%.14e" writes them: d.dddddddddddddde±x
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14).ptr;
    const char* e = std::find(buf, end, 'e');
    d.digits.assign(1, buf[0]);
    d.digits.append(buf + 2, size_t(e - (buf + 2)));
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+'), end, exponent);
    d.point = exponent + 1;
    d.normalise();
    return d;
}

Decimal decimalOf(Money m)
{
    Decimal d;
    const std::int64_t raw = m.raw();
    const std::uint64_t a = raw < 0 ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    if (a == 0)
        return d;
    d.digits = std::to_string(a);
    d.point = int(d.digits.size()) - 4;
    d.normalise();
    return d;
}

enum class Tok { Zero, Hash, Point, Comma, Percent, Literal };
struct Token {
    Tok kind;
    QString text;  // for literals
};

std::vector<Token> tokenize(const QString& section)
{
    std::vector<Token> out;
    bool seenPoint = false;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('\\')) {
            if (i + 1 < section.size())
                out.push_back({Tok::Literal, QString(section[++i])});
        } else if (c == QLatin1Char('"')) {
            const int end = section.indexOf(QLatin1Char('"'), i + 1);
            const int stop = end < 0 ? section.size() : end;
            out.push_back({Tok::Literal, section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == QLatin1Char('0')) {
            out.push_back({Tok::Zero, {}});
        } else if (c == QLatin1Char('#')) {
            out.push_back({Tok::Hash, {}});
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            out.push_back({Tok::Point, {}});
        } else if (c == QLatin1Char(',')) {
            out.push_back({Tok::Comma, {}});
        } else if (c == QLatin1Char('%')) {
            out.push_back({Tok::Percent, {}});
        } else {
            out.push_back({Tok::Literal, QString(c)});
        }
    }
    return out;
}

// One section of a number pattern, read once: its tokens and what they ask for.
struct Section {
    std::vector<Token> toks;
    int pointAt = -1;
    bool percent = false, grouping = false;
    std::vector<bool> fracZero;  // per fraction placeholder: '0' (true) or '#'
    int nInt = 0, firstZeroInt = -1;
    bool empty = true;
    // Nearly every pattern is text, the whole-number digits, the point and the fraction
    // digits, then text: such a section is written from these, not token by token.
    bool plain = false;
    std::u16string before, after;  // the texts around the digits (percent signs included)
    int fracZeros = 0;             // fraction digits always written: up to the last '0'
};

Section parseSection(const QString& text)
{
    Section s;
    s.empty = text.isEmpty();
    s.toks = tokenize(text);
    for (int i = 0; i < int(s.toks.size()); ++i) {
        const Tok k = s.toks[size_t(i)].kind;
        if (k == Tok::Point)
            s.pointAt = i;
        else if (k == Tok::Percent)
            s.percent = true;
        else if (k == Tok::Comma && s.pointAt < 0)
            s.grouping = true;
        else if (k == Tok::Zero || k == Tok::Hash) {
            if (s.pointAt < 0) {
                if (k == Tok::Zero && s.firstZeroInt < 0)
                    s.firstZeroInt = s.nInt;
                ++s.nInt;
            } else {
                s.fracZero.push_back(k == Tok::Zero);
            }
        }
    }
    // The plain layout: text, digits (commas anywhere are marks, not text), text.
    enum Stage { Before, Whole, Fraction, After } stage = Before;
    bool plain = s.nInt > 0 || s.pointAt >= 0 || s.toks.empty();
    for (const Token& t : s.toks) {
        if (!plain)
            break;
        switch (t.kind) {
        case Tok::Comma:
            break;
        case Tok::Zero:
        case Tok::Hash:
            if (stage == After)
                plain = false;
            else if (stage == Before)
                stage = Whole;
            break;
        case Tok::Point:
            if (stage == After)
                plain = false;
            stage = Fraction;
            break;
        case Tok::Percent:
        case Tok::Literal: {
            if (stage == Whole || stage == Fraction)
                stage = After;
            std::u16string& to = stage == Before ? s.before : s.after;
            if (t.kind == Tok::Percent)
                to += u'%';
            else
                to.append(reinterpret_cast<const char16_t*>(t.text.constData()), size_t(t.text.size()));
            break;
        }
        }
    }
    s.plain = plain;
    for (size_t i = 0; i < s.fracZero.size(); ++i)
        if (s.fracZero[i])
            s.fracZeros = int(i) + 1;
    return s;
}

// Where a formatted text is written: UTF-16 units kept in the function's own buffer and made
// a QString once, or Latin-1 bytes straight into a caller's buffer (which refuses a wider
// character or an overlong text).
struct Utf16Out {
    static constexpr int Room = 64;
    char16_t units[Room];
    int n = 0;
    QString longer;  // the whole text once it outgrows the room
    bool put(char16_t c)
    {
        if (n == Room)
            spill();
        if (!longer.isNull())
            longer.append(QChar(c));
        else
            units[n++] = c;
        return true;
    }
    bool put(const char* digits, int count)
    {
        if (longer.isNull() && count <= Room - n) {
            for (int i = 0; i < count; ++i)
                units[n + i] = char16_t(digits[i]);
            n += count;
            return true;
        }
        for (int i = 0; i < count; ++i)
            put(char16_t(digits[i]));
        return true;
    }
    bool put(const std::u16string& text)
    {
        for (char16_t c : text)
            put(c);
        return true;
    }
    void spill()
    {
        if (longer.isNull()) {
            longer = QString(reinterpret_cast<const QChar*>(units), n);
            n = 0;
        }
    }
    QString take() const { return longer.isNull() ? QString(reinterpret_cast<const QChar*>(units), n) : longer; }
};

struct Latin1Out {
    char* at;
    int cap;
    int n = 0;
    bool put(char16_t c)
    {
        if (c > 0xFF || n >= cap)
            return false;
        at[n++] = char(c);
        return true;
    }
    bool put(const char* digits, int count)
    {
        if (count > cap - n)
            return false;
        std::memcpy(at + n, digits, size_t(count));
        n += count;
        return true;
    }
    bool put(const std::u16string& text)
    {
        for (char16_t c : text)
            if (!put(c))
                return false;
        return true;
    }
};

// The digits of a rounded value as a section writes them: the whole-number digits ("" below
// one) and exactly as many fraction digits as the section has placeholders. Held in place;
// a value or pattern too long for that is done on decimal strings.
struct Digits {
    static constexpr int Room = 48;
    char whole[Room];
    int wholeCount = 0;
    char frac[Room];
};

// The section's digits written out after `prefix` (a sign or nothing). False when `out`
// refused a character.
// A plain section's digits made up in one piece, between its texts.
template <class Out>
bool putPlain(Out& out, const Section& sec, const char* digits, int n)
{
    if (!sec.before.empty() && !out.put(sec.before))
        return false;
    if (!out.put(digits, n))
        return false;
    return sec.after.empty() || out.put(sec.after);
}

template <class Out>
bool emitSection(const char* intDigits, int len, const char* frac, const Section& sec, Out& out, char16_t prefix)
{
    const int nInt = sec.nInt, firstZeroInt = sec.firstZeroInt;
    const int nFrac = int(sec.fracZero.size());
    const int minInt = firstZeroInt < 0 ? 0 : nInt - firstZeroInt;
    char pad[Digits::Room];
    QVarLengthArray<char, 1> widePad;
    if (len < minInt) {
        char* padded = pad;
        if (minInt > Digits::Room) {
            widePad.resize(minInt);
            padded = widePad.data();
        }
        std::memset(padded, '0', size_t(minInt - len));
        std::memcpy(padded + (minInt - len), intDigits, size_t(len));
        intDigits = padded;
        len = minInt;
    }
    int fracShown = nFrac;
    while (fracShown > sec.fracZeros && frac[fracShown - 1] == '0')
        --fracShown;

    bool ok = prefix == 0 || out.put(prefix);
    const auto putWhole = [&] {
        if (!sec.grouping || len <= 3) {
            ok = ok && out.put(intDigits, len);
            return;
        }
        char grouped[Digits::Room * 2];
        char* g = grouped;
        QVarLengthArray<char, 1> wide;
        if (len > Digits::Room) {
            wide.resize(len + len / 3);
            g = wide.data();
        }
        int n = 0;
        for (int i = 0; i < len; ++i) {
            if (i > 0 && (len - i) % 3 == 0)
                g[n++] = ',';
            g[n++] = intDigits[i];
        }
        ok = ok && out.put(g, n);
    };
    if (sec.plain && len <= Digits::Room) {
        // The digits, marks and point made up in place and handed over at once.
        char text[Digits::Room * 2 + 2];
        int n = 0;
        if (sec.grouping && len > 3) {
            for (int i = 0; i < len; ++i) {
                if (i > 0 && (len - i) % 3 == 0)
                    text[n++] = ',';
                text[n++] = intDigits[i];
            }
        } else {
            std::memcpy(text, intDigits, size_t(len));
            n = len;
        }
        if (sec.pointAt >= 0) {
            text[n++] = '.';
            std::memcpy(text + n, frac, size_t(fracShown));
            n += fracShown;
        }
        return ok && putPlain(out, sec, text, n);
    }

    const std::vector<Token>& toks = sec.toks;
    const int pointAt = sec.pointAt;
    int intSeen = 0, fracSeen = 0;
    bool intEmitted = false;
    auto emitAllInt = [&] {
        if (!intEmitted) {
            putWhole();
            intEmitted = true;
        }
    };
    for (int i = 0; ok && i < int(toks.size()); ++i) {
        const Token& t = toks[size_t(i)];
        const bool isDigit = t.kind == Tok::Zero || t.kind == Tok::Hash;
        if (isDigit && (pointAt < 0 || i < pointAt)) {
            // Whole-number placeholders take the digits from the right; the first one also
            // takes every digit beyond the placeholders.
            if (sec.grouping) {
                emitAllInt();
            } else {
                const int fromRight = nInt - intSeen;  // 1 for the last placeholder
                if (intSeen == 0) {
                    const int extra = len - nInt + 1;
                    if (extra > 0)
                        ok = ok && out.put(intDigits, extra);
                } else if (fromRight <= len) {
                    ok = out.put(char16_t(intDigits[len - fromRight]));
                }
                intEmitted = true;
            }
            ++intSeen;
        } else if (isDigit) {
            if (fracSeen < fracShown)
                ok = out.put(char16_t(frac[fracSeen]));
            ++fracSeen;
        } else if (t.kind == Tok::Point) {
            if (nInt == 0)
                emitAllInt();
            ok = ok && out.put(u'.');
        } else if (t.kind == Tok::Percent) {
            ok = out.put(u'%');
        } else if (t.kind == Tok::Literal) {
            for (QChar ch : t.text)
                ok = ok && out.put(ch.unicode());
        }
        // A comma is a grouping mark, not text.
    }
    if (nInt == 0 && pointAt < 0 && nFrac == 0 && !toks.empty()) {
        // A pattern of literals only writes just its literals.
    } else if (!intEmitted && nInt == 0 && pointAt < 0) {
        emitAllInt();
    }
    return ok;
}

// Formats the absolute value `d` with one section of a pattern, after `prefix` (a sign or
// nothing), on its decimal digits. False when `out` refused a character.
template <class Out>
bool formatSection(Decimal d, const Section& sec, Out& out, char16_t prefix = 0)
{
    const int nFrac = int(sec.fracZero.size());
    if (sec.percent && !d.isZero())
        d.point += 2;
    d.roundTo(nFrac);
    const std::string whole = d.integerDigits(), frac = d.fractionDigits(nFrac);
    return emitSection(whole.data(), int(whole.size()), frac.data(), sec, out, prefix);
}

// Rounds the significant digits `digits[0..count)` of 0.d1d2... x 10^point (no leading zero)
// to the section's decimals, halves away from zero, into `out`. False when they do not fit
// in place (then use formatSection).
bool roundedDigits(const char* digits, int count, int point, const Section& sec, Digits& out)
{
    const int nFrac = int(sec.fracZero.size());
    if (nFrac > Digits::Room || count > Digits::Room)
        return false;
    char d[Digits::Room + 1];
    d[0] = '0';  // room for a carry out of the first digit
    std::memcpy(d + 1, digits, size_t(count));
    const char* sig = d + 1;
    if (count > 0 && sec.percent)
        point += 2;
    const int keep = point + nFrac;
    if (keep < 0) {
        count = 0;
    } else if (keep < count) {
        const bool up = d[1 + keep] >= '5';
        count = keep;
        if (up) {
            int i = count;  // the last digit kept
            while (i >= 1 && d[i] == '9')
                d[i--] = '0';
            ++d[i];
            if (i == 0) {  // 99.5 -> 100: one digit more
                sig = d;
                ++count;
                ++point;
            }
        }
    }
    if (count == 0)
        point = 0;
    if (point > Digits::Room)
        return false;
    out.wholeCount = std::max(point, 0);
    for (int i = 0; i < out.wholeCount; ++i)
        out.whole[i] = i < count ? sig[i] : '0';
    for (int i = 0; i < nFrac; ++i) {
        const int pos = point + i;
        out.frac[i] = pos >= 0 && pos < count ? sig[pos] : '0';
    }
    return true;
}

// The same for a money value (four decimals) done in whole numbers: no decimal strings to
// round. False also when the value is too large for that (then use formatSection).
template <class Out>
bool formatMoneySection(std::uint64_t magnitude, const Section& sec, Out& out, char16_t prefix, bool& done)
{
    done = false;
    const int nFrac = int(sec.fracZero.size());
    if (nFrac > 12 || magnitude > 9'000'000'000'000'000ULL / 100)
        return true;
    std::uint64_t a = sec.percent ? magnitude * 100 : magnitude;  // still in ten-thousandths
    std::uint64_t whole = a / 10000, part = a % 10000;  // part: four decimals
    std::uint64_t fracValue;
    int fracDigits = nFrac;
    if (nFrac >= 4) {
        fracValue = part;
        fracDigits = 4;
    } else {
        static constexpr std::uint64_t tens[] = {1, 10, 100, 1000, 10000};
        const std::uint64_t div = tens[4 - nFrac];
        fracValue = part / div;
        if (part % div >= div / 2) {  // halves away from zero
            if (++fracValue == tens[nFrac]) {
                fracValue = 0;
                ++whole;
            }
        }
    }
    const int minInt = sec.firstZeroInt < 0 ? 0 : sec.nInt - sec.firstZeroInt;
    if (sec.plain && !sec.grouping && nFrac <= 4 && minInt <= 20) {
        // The common amount (text, digits, point, up to four decimals, text) made up in place.
        char text[48];
        int n = whole > 0 ? int(std::to_chars(text, text + 24, whole).ptr - text) : 0;
        if (n < minInt) {
            std::memmove(text + (minInt - n), text, size_t(n));
            std::memset(text, '0', size_t(minInt - n));
            n = minInt;
        }
        if (sec.pointAt >= 0) {
            char frac[4];
            for (int k = nFrac - 1; k >= 0; --k) {
                frac[k] = char('0' + fracValue % 10);
                fracValue /= 10;
            }
            int shown = nFrac;
            while (shown > sec.fracZeros && frac[shown - 1] == '0')
                --shown;
            text[n++] = '.';
            std::memcpy(text + n, frac, size_t(shown));
            n += shown;
        }
        done = true;
        bool ok = prefix == 0 || out.put(prefix);
        return ok && putPlain(out, sec, text, n);
    }
    Digits d;
    if (whole > 0)
        d.wholeCount = int(std::to_chars(d.whole, d.whole + Digits::Room, whole).ptr - d.whole);
    std::memset(d.frac, '0', size_t(nFrac));
    for (int k = fracDigits - 1; k >= 0; --k) {
        d.frac[k] = char('0' + fracValue % 10);
        fracValue /= 10;
    }
    done = true;
    return emitSection(d.whole, d.wholeCount, d.frac, sec, out, prefix);
}

// A finite double's magnitude in a section: on its 15 significant digits (as "%.14e" writes
// them), in place where they fit.
template <class Out>
bool formatDoubleSection(double v, const Section& sec, Out& out, char16_t prefix)
{
    v = std::fabs(v);
    char buf[64];
    char sig[24];
    int count = 0, exponent = 0;
    // A value of at most eight decimals (prices, rates, amounts) is its whole number of
    // hundred-millionths: when that number divided back gives the value, the value is the
    // double of that decimal, whose 15 significant digits are its digits.
    constexpr double Scale = 1e8;
    const double scaled = v < 1e7 ? std::nearbyint(v * Scale) : 0;
    if (scaled != 0 && scaled / Scale == v) {
        const int n = int(std::to_chars(sig, sig + sizeof sig, std::uint64_t(scaled)).ptr - sig);
        count = n;
        while (sig[count - 1] == '0')
            --count;
        exponent = n - 9;
    } else if (v != 0) {
        // The shortest digits that read back as the value: when there are at most 15 they
        // are the 15 significant digits without their trailing zeros (any decimal of 15
        // digits or fewer comes back from a double unchanged); else the 15 are written.
        auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
        const char* e = std::find(buf, end, 'e');
        int shortest = int(e - buf) - (e - buf > 1 ? 1 : 0);
        if (shortest > 15) {
            end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14).ptr;
            e = std::find(buf, end, 'e');
        }
        for (const char* p = buf; p < e; ++p)
            if (*p != '.')
                sig[count++] = *p;
        while (count > 0 && sig[count - 1] == '0')
            --count;
        std::from_chars(e + 1 + (e[1] == '+'), end, exponent);
    }
    Digits d;
    if (!roundedDigits(sig, count, count ? exponent + 1 : 0, sec, d))
        return formatSection(decimalOf(v), sec, out, prefix);
    return emitSection(d.whole, d.wholeCount, d.frac, sec, out, prefix);
}

QStringList splitSections(const QString& pattern)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\\') && i + 1 < pattern.size() && !quoted) {
            cur += c;
            cur += pattern[++i];
            continue;
        }
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char(';') && !quoted) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

// Reports format many cells with a handful of patterns: each is read once per thread, and
// the few asked for lately are found again by their address.
const std::vector<Section>& parsedPattern(const QString& pattern)
{
    struct Recent {
        QString pattern;  // kept by value, so the address stays this pattern's while remembered
        const std::vector<Section>* sections = nullptr;
    };
    struct Patterns {
        QHash<QString, std::vector<Section>> cache;
        std::array<Recent, 4> recent;
        size_t next = 0;
    };
    thread_local Patterns patterns;  // one thread-local object: one look-up of it per call
    auto& [cache, recent, next] = patterns;
    for (const Recent& r : recent)
        if (pattern.constData() == r.pattern.constData() && r.sections && pattern.size() == r.pattern.size())
            return *r.sections;
    auto it = cache.constFind(pattern);
    if (it == cache.constEnd()) {
        if (cache.size() > 256)
            cache.clear();
        std::vector<Section> sections;
        for (const QString& text : splitSections(pattern))
            sections.push_back(parseSection(text));
        it = cache.insert(pattern, std::move(sections));
        // An insertion may move the others' sections.
        for (Recent& r : recent)
            r = Recent{};
    }
    recent[next] = Recent{pattern, &*it};
    next = (next + 1) % recent.size();
    return *it;
}

// The section of a pattern that formats a value, and the sign written before it.
const Section& sectionFor(const std::vector<Section>& sections, bool isZero, bool negative, char16_t& sign)
{
    sign = 0;
    if (isZero && !negative && sections.size() >= 3 && !sections[2].empty)
        return sections[2];
    if (negative && sections.size() >= 2 && !sections[1].empty)
        return sections[1];
    if (negative)
        sign = u'-';
    return sections[0];
}

// A plain decimal text of a Decimal (general number form, without exponent).
QString plainText(const Decimal& d, bool negative, bool leadingZero)
{
    if (d.isZero())
        return QStringLiteral("0");
    std::string s;
    if (d.point <= 0) {
        s = leadingZero ? "0." : ".";
        s.append(size_t(-d.point), '0');
        s += d.digits;
    } else if (d.point >= int(d.digits.size())) {
        s = d.digits + std::string(size_t(d.point - int(d.digits.size())), '0');
    } else {
        s = d.digits.substr(0, size_t(d.point)) + "." + d.digits.substr(size_t(d.point));
    }
    QString out = QString::fromStdString(s);
    return negative ? QLatin1Char('-') + out : out;
}

QString generalText(double v, bool leadingZero)
{
    if (!std::isfinite(v))
        return QString::number(v);
    if (v == 0)
        return QStringLiteral("0");
    const Decimal d = decimalOf(v);
    const int exp10 = d.point - 1;  // exponent of the first digit
    if (exp10 >= 15 || exp10 < -15) {
        // Exponent form: 1.5E+20, 1E-16
        QString mant = QString::fromStdString(d.digits.substr(0, 1));
        if (d.digits.size() > 1)
            mant += QLatin1Char('.') + QString::fromStdString(d.digits.substr(1));
        const QString e = QString::number(std::abs(exp10)).rightJustified(2, QLatin1Char('0'));
        QString s = mant + (exp10 < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + e;
        return v < 0 ? QLatin1Char('-') + s : s;
    }
    return plainText(d, v < 0, leadingZero);
}

// Collects the leading number of a text: sign, digits, one point, exponent.
struct Leading {
    bool found = false;
    bool negative = false;
    std::string mantissa;  // digits and at most one point
    int exponent = 0;
    bool exponentOverflow = false;
};

// `View` is a QString or a Latin-1 view of one.
template <class View>
Leading scanLeading(const View& text, int* endPos = nullptr)
{
    Leading r;
    int i = 0;
    const int n = int(text.size());
    while (i < n && IsNumberBlank(QChar(text[i])))
        ++i;
    if (i < n && (QChar(text[i]) == QLatin1Char('+') || QChar(text[i]) == QLatin1Char('-'))) {
        r.negative = QChar(text[i]) == QLatin1Char('-');
        ++i;
    }
    bool point = false, digits = false;
    while (i < n) {
        const QChar c(text[i]);
        if (c.isDigit() && c.unicode() < 128) {
            r.mantissa += char(c.unicode());
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            r.mantissa += '.';
            point = true;
        } else {
            break;
        }
        ++i;
    }
    if (!digits) {
        if (endPos)
            *endPos = 0;
        return Leading{};
    }
    r.found = true;
    // Exponent: E or D, optional sign, at least one digit; otherwise not part of the number.
    if (i < n && (QChar(text[i]).toUpper() == QLatin1Char('E') || QChar(text[i]).toUpper() == QLatin1Char('D'))) {
        int j = i + 1;
        bool eneg = false;
        if (j < n && (QChar(text[j]) == QLatin1Char('+') || QChar(text[j]) == QLatin1Char('-'))) {
            eneg = QChar(text[j]) == QLatin1Char('-');
            ++j;
        }
        if (j < n && QChar(text[j]).isDigit() && QChar(text[j]).unicode() < 128) {
            long e = 0;
            while (j < n && QChar(text[j]).isDigit() && QChar(text[j]).unicode() < 128) {
                if (e < 100000)
                    e = e * 10 + (QChar(text[j]).unicode() - '0');
                ++j;
            }
            if (e >= 100000)
                r.exponentOverflow = true;
            r.exponent = int(eneg ? -e : e);
            i = j;
        }
    }
    if (endPos)
        *endPos = i;
    return r;
}

Decimal decimalOf(const Leading& l)
{
    Decimal d;
    const size_t p = l.mantissa.find('.');
    if (p == std::string::npos) {
        d.digits = l.mantissa;
        d.point = int(l.mantissa.size());
    } else {
        d.digits = l.mantissa.substr(0, p) + l.mantissa.substr(p + 1);
        d.point = int(p);
    }
    d.point += l.exponent;
    d.normalise();
    return d;
}

} // namespace

QString FormatNumber(double v, const QString& pattern)
{
    if (!std::isfinite(v) || pattern.isEmpty())
        return generalText(v, true);
    char16_t sign;
    const Section& sec = sectionFor(parsedPattern(pattern), v == 0, v < 0, sign);
    Utf16Out out;
    formatDoubleSection(v, sec, out, sign);
    return out.take();
}

namespace {

// Money as a general number ("1234.5", "-0.25", "0"; ".25" without the leading zero) into
// `out`, in whole numbers: four decimals at most, trailing zeros dropped.
template <class Out>
bool generalMoneyInto(Money m, bool leadingZero, Out& out)
{
    const std::int64_t raw = m.raw();
    const std::uint64_t a = raw < 0 ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    if (a == 0)
        return out.put(u'0');
    char buf[32];
    int n = 0;
    if (raw < 0)
        buf[n++] = '-';
    const std::uint64_t whole = a / 10000;
    std::uint64_t frac = a % 10000;
    if (whole > 0 || leadingZero)
        n = int(std::to_chars(buf + n, buf + sizeof buf, whole).ptr - buf);
    if (frac != 0) {
        buf[n++] = '.';
        int places = 4;
        for (; frac % 10 == 0; frac /= 10)
            --places;
        for (int k = places - 1; k >= 0; --k, frac /= 10)
            buf[n + k] = char('0' + frac % 10);
        n += places;
    }
    for (int i = 0; i < n; ++i)
        if (!out.put(char16_t(buf[i])))
            return false;
    return true;
}

// Money in a (non-empty) pattern into `out`: in whole numbers where the value allows, else on
// its decimal digits. False when `out` refused a character.
template <class Out>
bool formatMoneyInto(Money m, const QString& pattern, Out& out)
{
    const std::int64_t raw = m.raw();
    char16_t sign;
    const Section& sec = sectionFor(parsedPattern(pattern), raw == 0, raw < 0, sign);
    bool done;
    const bool ok = formatMoneySection(raw < 0 ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw), sec,
                                       out, sign, done);
    return done ? ok : formatSection(decimalOf(m), sec, out, sign);
}

} // namespace

QString FormatMoney(Money m, const QString& pattern)
{
    Utf16Out out;
    if (pattern.isEmpty())
        generalMoneyInto(m, true, out);
    else
        formatMoneyInto(m, pattern, out);
    return out.take();
}

int FormatMoneyLatin1(Money m, const QString& pattern, char* out, int capacity)
{
    Latin1Out to{out, capacity};
    const bool ok = pattern.isEmpty() ? generalMoneyInto(m, true, to) : formatMoneyInto(m, pattern, to);
    return ok ? to.n : -1;
}

int FormatNumberLatin1(double v, const QString& pattern, char* out, int capacity)
{
    if (pattern.isEmpty() || !std::isfinite(v))
        return -1;
    char16_t sign;
    const Section& sec = sectionFor(parsedPattern(pattern), v == 0, v < 0, sign);
    Latin1Out to{out, capacity};
    return formatDoubleSection(v, sec, to, sign) ? to.n : -1;
}

QString FormatText(const QString& text, const QString& pattern)
{
    if (!IsNumericText(text))
        return text;
    bool overflow = false;
    const double v = Val(text, &overflow);
    return overflow ? text : FormatNumber(v, pattern);
}

QString GeneralNumber(double v) { return generalText(v, true); }

QString GeneralNumber(Money m) { return FormatMoney(m, QString()); }

QString StrNumber(double v)
{
    const QString s = generalText(v, false);
    return s.startsWith(QLatin1Char('-')) ? s : QLatin1Char(' ') + s;
}

QString StrNumber(Money m)
{
    Utf16Out out;
    if (m.raw() >= 0)
        out.put(u' ');
    generalMoneyInto(m, false, out);
    return out.take();
}

PriceFormats SetPriceFormats(bool fiveDecimals)
{
    if (fiveDecimals)
        return {QStringLiteral("########.00000"), QStringLiteral("#######.00###"),
                QStringLiteral("######0.00###"), QStringLiteral("########.00####"),
                QStringLiteral("########.00000 ;(########.00000)")};
    return {QStringLiteral("########.0000"), QStringLiteral("#######.00##"),
            QStringLiteral("######0.00##"), QStringLiteral("########.00###"),
            QStringLiteral("########.0000 ;(########.0000)")};
}

double Val(const QString& text, bool* overflow)
{
    if (overflow)
        *overflow = false;
    const Leading l = scanLeading(text);
    if (!l.found)
        return 0;
    std::string s = l.mantissa;
    if (s == ".")
        return 0;
    if (l.exponentOverflow) {
        const Decimal d = decimalOf(l);
        if (d.isZero() || l.exponent < 0)
            return 0;  // a vanishing value
        if (overflow)
            *overflow = true;
        return 0;
    }
    s += "e" + std::to_string(l.exponent);
    double v = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        const Decimal d = decimalOf(l);
        if (d.point > 0) {
            if (overflow)
                *overflow = true;
        }
        return 0;  // too large is refused, too small reads as 0
    }
    if (res.ec != std::errc() || !std::isfinite(v))
        return 0;
    return l.negative ? -v : v;
}

bool HasLeadingNumber(const QString& text) { return scanLeading(text).found; }

namespace {

// The digits of a leading number without its point, and the power of ten they are taken at.
// A clamped exponent is far enough out either way: 0 or beyond the range.
int digitsOf(const Leading& l, std::string& digits)
{
    digits = l.mantissa;
    int fraction = 0;
    if (const size_t p = digits.find('.'); p != std::string::npos) {
        fraction = int(digits.size() - p - 1);
        digits.erase(p, 1);
    }
    return l.exponent - fraction;
}

template <class View>
Money valMoneyOf(const View& text, bool* overflow)
{
    if (overflow)
        *overflow = false;
    const Leading l = scanLeading(text);
    if (!l.found)
        return {};
    std::string digits;
    const int exponent = digitsOf(l, digits);
    const auto m = Money::fromDecimal(digits, exponent, l.negative, Rounding::HalfEven);
    if (!m && overflow)
        *overflow = true;
    return m.value_or(Money{});
}

} // namespace

Money ValMoney(const QString& text, bool* overflow) { return valMoneyOf(text, overflow); }

Money ValMoney(QLatin1StringView text, bool* overflow) { return valMoneyOf(text, overflow); }

std::optional<Money> ValMoneyRounded(const QString& text, double divisor, int decimals, Rounding rule)
{
    const Leading l = scanLeading(text);
    if (!l.found)
        return std::nullopt;
    std::string digits;
    const int exponent = digitsOf(l, digits);
    return Money::fromDecimalRounded(digits, exponent, l.negative, divisor, decimals, rule);
}

bool IsNumberBlank(QChar c) { return c.isSpace(); }

bool IsNumericText(const QString& text)
{
    int end = 0;
    const Leading l = scanLeading(text, &end);
    if (!l.found)
        return false;
    while (end < text.size() && IsNumberBlank(text[end]))
        ++end;
    return end == text.size();
}

std::optional<std::int16_t> CInt(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    const double r = std::nearbyint(v);
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return std::int16_t(r);
}

std::optional<std::int32_t> CLng(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    const double r = std::nearbyint(v);
    if (r < -2147483648.0 || r > 2147483647.0)
        return std::nullopt;
    return std::int32_t(r);
}

} // namespace vemo
