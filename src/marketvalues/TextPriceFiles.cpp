#include "marketvalues/TextPriceFiles.h"
#include "marketvalues/PriceListSheet.h"
#include "reflists/ListFiles.h"
#include "core/Dates.h"
#include "core/Format.h"

namespace vemo {

namespace {

const QString MarketValuesTitle = QStringLiteral("Market values");
const QString NotSuitable = QStringLiteral("File is not suitable");

QString separatorName(QChar sep) { return sep == QLatin1Char(',') ? QStringLiteral("commas") : QStringLiteral("TABs"); }

QString tooManyFields(QChar sep)
{
    return QStringLiteral("There are more fields (ie data separated by %1) than we allow for on each line\n\n\n\n"
                          "Use a text editor (eg. NOTEPAD) to reduce to 15 per line and retry or call VEMO for assistance")
        .arg(separatorName(sep));
}

QString notConsistent(QChar sep)
{
    return QStringLiteral("The number of fields (ie data separated by %1) is not consistent for each line\n\n\n\n"
                          "Use a text editor (eg. NOTEPAD) to correct and retry or call VEMO for assistance")
        .arg(separatorName(sep));
}

TextProbe refused(const QString& message, const QString& title = MarketValuesTitle)
{
    TextProbe p;
    p.message = message;
    p.title = title;
    return p;
}

// The fields of a separated line as the update splits it: `count` entries; where a
// separator is missing the entry stays empty and the next search starts again at the
// beginning of the line.
QStringList splitFields(const QString& line, QChar sep, int count)
{
    QStringList e;
    qsizetype start = 0;
    for (int k = 0; k < count - 1; ++k) {
        const qsizetype p = line.indexOf(sep, start);
        if (p >= 0) {
            e << line.mid(start, p - start);
            start = p + 1;
        } else {
            e << QString();
            start = 0;
        }
    }
    e << line.mid(start);
    return e;
}

// The sample of a separated file: its first line split at every separator.
QStringList sampleFields(const QString& line, QChar sep, int count)
{
    QStringList fields = line.split(sep);
    while (fields.size() > count)
        fields.removeLast();
    while (fields.size() < count)
        fields << QString();
    for (QString& f : fields)
        f = f.trimmed();
    return fields;
}

// A price read from a text, divided by `factor` (when not 0) and rounded once, from the digits
// written, to the price list's decimals, into the code's price; one the list cannot take (no
// number, one that rounds to nothing, is below zero or too large) into `unusable`. `numeric`
// says whether the text counts as a number.
void takePrice(TextPrices& r, const QString& code, const QString& text, double factor, bool numeric)
{
    const std::optional<Money> m = numeric ? ValMoneyRounded(text, factor == 0 ? 1 : factor, PriceListDecimals,
                                                             Rounding::HalfAwayFromZero)
                                           : std::nullopt;
    if (m && *m > Money{})
        r.prices.insert(code, *m);
    else
        r.unusable.insert(code, UnusablePrice{text.trimmed(), numeric, m && *m < Money{}, numeric && !m});
}

// A code whose first line the reader has taken, with a price or without.
bool taken(const TextPrices& r, const QString& code) { return r.prices.contains(code) || r.unusable.contains(code); }

// The lines of a file read by the columns of its set-up; false (with no prices) when the file
// cannot be read or the columns do not lie within its fields.
bool readForColumns(const QString& path, int fieldCount, int codeColumn, int priceColumn, QStringList& lines,
                    TextPrices& r)
{
    if ((r.error = ReadListFileLines(path, lines)))
        return false;
    return fieldCount >= 1 && codeColumn >= 1 && codeColumn <= fieldCount && priceColumn >= 1
        && priceColumn <= fieldCount;
}

bool isTag(QChar c)
{
    return c == QLatin1Char('f') || c == QLatin1Char('h') || c == QLatin1Char('l') || c == QLatin1Char('a')
        || c == QLatin1Char('v') || c == QLatin1Char('z');
}

} // namespace

QString TextFileExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return (dot >= 0 ? fileName.mid(dot + 1) : fileName.right(3)).toUpper();
}

bool IsRefusedTextExtension(const QString& fileName)
{
    static const QStringList refused = {QStringLiteral("EXE"), QStringLiteral("DLL"), QStringLiteral("COM"),
                                        QStringLiteral("SYS"), QStringLiteral("VXD"), QStringLiteral("DRV"),
                                        QStringLiteral("INI"), QStringLiteral("ZIP")};
    return refused.contains(TextFileExtension(fileName));
}

QStringList SplitWords(const QString& line)
{
    QStringList words;
    QString current;
    bool gap = false;
    for (const QChar c : line) {
        const ushort u = c.unicode();
        if (c == QLatin1Char(' ')) {
            current += c;
            gap = true;
        } else if ((u >= 45 && u <= 90) || (u >= 97 && u <= 122)) {
            if (gap) {
                words << current;
                current = c;
                gap = false;
            } else {
                current += c;
            }
        }
    }
    words << current;
    for (QString& w : words)
        w = w.trimmed();
    return words;
}

TextProbe ProbeTextPriceFile(const QString& path)
{
    QStringList lines;
    if (const FileError err = ReadListFileLines(path, lines))
        return refused(TextFileOpenMessage(err));
    if (lines.isEmpty())
        return refused(NotSuitable);
    // Up to five lines, stopping after the first that holds a comma or a tab; when none does,
    // the last line read is the one judged.
    qsizetype probed = -1;
    const qsizetype looked = std::min<qsizetype>(5, lines.size());
    for (qsizetype i = 0; i < looked; ++i) {
        const QString& l = lines[i];
        if (l.isEmpty() || l.size() > MaxProbeLine)
            return refused(NotSuitable);
        if (l.contains(QLatin1Char(',')) || l.contains(QLatin1Char('\t'))) {
            probed = i;
            break;
        }
    }
    if (probed < 0)
        probed = looked - 1;
    const QString& line = lines[probed];
    const int commas = int(line.count(QLatin1Char(',')));
    const int tabs = int(line.count(QLatin1Char('\t')));
    if (commas > 0 && tabs > 0)
        return refused(NotSuitable + QLatin1Char('.'));

    TextProbe p;
    if (commas == 0 && tabs == 0 && line.contains(QLatin1Char(' '))) {
        const QStringList words = SplitWords(line);
        if (words.size() < 1 || words.size() > MaxWords)
            return refused(NotSuitable);
        p.accepted = true;
        p.layout = TextLayout::Spaced;
        p.fieldCount = int(words.size());
        p.sample = words;
        return p;
    }
    const QChar sep = commas > 0 ? QLatin1Char(',') : QLatin1Char('\t');
    const int count = commas > 0 ? commas : tabs;
    if (commas == 0 && tabs < 2)
        return refused(NotSuitable);
    if (count > MaxSeparators)
        return refused(tooManyFields(sep), QStringLiteral("Market Values"));
    for (qsizetype i = probed + 1; i < lines.size(); ++i) {
        // A comma file may have empty lines; a tab file may not.
        if (sep == QLatin1Char(',') && lines[i].isEmpty())
            continue;
        if (lines[i].count(sep) != count)
            return refused(notConsistent(sep), QStringLiteral("Market Values"));
    }
    p.accepted = true;
    p.layout = sep == QLatin1Char(',') ? TextLayout::Comma : TextLayout::Tab;
    p.fieldCount = count + 1;
    p.sample = sampleFields(lines.first(), sep, p.fieldCount);
    return p;
}

JdCheck CheckJdFile(const QString& path)
{
    JdCheck c;
    QStringList lines;
    if ((c.error = ReadListFileLines(path, lines)) || lines.isEmpty())
        return c;
    const QString& first = lines.first();
    if (first.startsWith(QLatin1String("ad")) && first.size() >= 11)
        c.date = DateFromYmd(first.mid(2, 8));
    int good = 0, bad = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& l = lines[i];
        if (!l.startsWith(QLatin1Char('c')))
            continue;
        const qsizetype s = l.indexOf(QLatin1Char('s'), 1);
        if (s < 0)
            ++bad;
        else if (l.indexOf(QLatin1Char('a'), 1) >= 0 || l.indexOf(QLatin1Char('z'), 1) >= 0)
            ++good;
    }
    c.accepted = good > 0 && (bad == 0 || bad / good < 51);
    if (!c.accepted)
        c.date.reset();
    return c;
}

TextPrices ReadSeparatedPrices(const QString& path, const QString& layout, int fieldCount, int codeColumn,
                               int priceColumn, double factor)
{
    TextPrices r;
    QStringList lines;
    if (!readForColumns(path, fieldCount, codeColumn, priceColumn, lines, r))
        return r;
    const QChar sep = layout == TextLayout::Tab ? QLatin1Char('\t') : QLatin1Char(',');
    for (const QString& line : std::as_const(lines)) {
        if (line.size() <= 1)
            continue;
        const QStringList e = splitFields(line, sep, fieldCount);
        const QString code = e[codeColumn - 1].trimmed().toUpper();
        if (code.isEmpty() || taken(r, code))
            continue;
        // The leading number of the field, as the lenient reader takes it.
        takePrice(r, code, e[priceColumn - 1], factor, HasLeadingNumber(e[priceColumn - 1]));
    }
    return r;
}

TextPrices ReadSpacedPrices(const QString& path, int fieldCount, int codeColumn, int priceColumn, double factor)
{
    TextPrices r;
    QStringList lines;
    if (!readForColumns(path, fieldCount, codeColumn, priceColumn, lines, r))
        return r;
    for (const QString& line : std::as_const(lines)) {
        QString code;
        if (codeColumn == 1) {
            const qsizetype blank = line.indexOf(QLatin1Char(' '));
            if (line.size() <= 6 || blank < 0)
                continue;
            code = line.left(blank).trimmed().toUpper();
        }
        QStringList words = SplitWords(line);
        while (words.size() > fieldCount)
            words.removeLast();
        if (codeColumn != 1)
            code = words.value(codeColumn - 1).toUpper();
        if (code.isEmpty() || taken(r, code))
            continue;
        const QString price = words.value(priceColumn - 1);
        takePrice(r, code, price, factor, IsNumericText(price));
    }
    return r;
}

TextPrices ReadJdPrices(const QString& path, double factor)
{
    TextPrices r;
    QStringList lines;
    if ((r.error = ReadListFileLines(path, lines)))
        return r;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& l = lines[i];
        if (l.size() <= 1 || !l.startsWith(QLatin1Char('c')))
            continue;
        const qsizetype s = l.indexOf(QLatin1Char('s'), 1);
        if (s < 0)
            continue;
        const QString code = l.mid(1, s - 1).trimmed().toUpper();
        // A line without a number leaves the code to its later lines.
        if (code.isEmpty() || r.prices.contains(code) || r.unusable.value(code).number)
            continue;
        // The values after the "s", each behind its tag letter; "z" stands for f, h, l and a.
        QString price;
        QChar tag;
        QString value;
        auto take = [&] {
            if (tag == QLatin1Char('a') || tag == QLatin1Char('z'))
                price = value;
        };
        for (qsizetype k = s + 1; k < l.size(); ++k) {
            if (isTag(l[k])) {
                take();
                tag = l[k];
                value.clear();
            } else if (!tag.isNull()) {
                value += l[k];
            }
        }
        take();
        if (!IsNumericText(price)) {
            if (!r.unusable.contains(code))
                r.unusable.insert(code, UnusablePrice{price.trimmed(), false});
            continue;
        }
        r.unusable.remove(code);
        takePrice(r, code, price, factor, true);
    }
    return r;
}

QString TextFileOpenMessage(const FileError& err)
{
    if (err.number == FileErr::FileNotFound)
        return err.path + QStringLiteral(" not found");
    return QStringLiteral("Unexpected error. ") + err.description;
}

} // namespace vemo
