/*
 * Recognises a service file by its name, checks its records and turns its prices into dollars. The
 * extension gives the layout and the price unit, and the first seven characters give the date. The
 * layout's thousands digit fixes the comma count, which CheckServiceFile demands of the lines and
 * ReadServiceDataFile uses to pass over records that do not fit. The reader takes the layout as an
 * argument, so it has to be found first. The service's folder list is read and written here as
 * well.
 */
#include "marketvalues/ServiceFiles.h"
#include "marketvalues/PriceListSheet.h"
#include "reflists/ListFiles.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include <QDir>

namespace vemo {

namespace {

struct LayoutOfExtension {
    const char* extension;
    int layout;
};
// A new entry has to keep two rules: the thousands digit is the comma count, and the item
// priceItem picks must exist. 6106 means 6 commas and 7 fields with the price sixth; 2103 means 2
// commas and 3 fields with the price last.
constexpr LayoutOfExtension Layouts[] = {
    {"ASX", 6106}, {"IDX", 6106}, {"SUM", 6106}, {"OVS", 9106}, {"OPT", 9106}, {"DOP", 8126},
    {"DOV", 7126}, {"DSF", 7126}, {"DSU", 7126}, {"DAS", 7126}, {"DIX", 7126}, {"D", 7126},
    {"DX", 7126}, {"DXX", 7126}, {"PMS", 2103},
};

QString extensionOf(const QString& fileName)
{
    // The last dot counts, and capitals are needed to match the table. A name without a dot gives
    // an empty extension, which no entry has.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot + 1).toUpper();
}

// The price item (from 1) of a layout.
int priceItem(int layout) { return layout == 2103 ? 3 : 6; }

// Cents for shares and options, tenths for indices, dollars for the rest.
int unitDivisor(const QString& fileName)
{
    // A field of 3050 is thus 30.50 in an .ASX file, 305.00 in an .IDX file and 3050.00 in a .DOP
    // file.
    const QString ext = extensionOf(fileName);
    if (ext == QLatin1String("ASX") || ext == QLatin1String("SUM") || ext == QLatin1String("OVS")
        || ext == QLatin1String("OPT") || ext == QLatin1String("PMS"))
        return 100;
    return ext == QLatin1String("IDX") ? 10 : 1;
}

QString nl() { return QStringLiteral("\n"); }

} // namespace

int ServiceLayoutOf(const QString& fileName)
{
    const QString ext = extensionOf(fileName);
    for (const auto& l : Layouts)
        if (ext == QLatin1String(l.extension))
            return l.layout;
    return 0;
}

// Whole-number division drops the other three digits: 7126 gives 7.
int ServiceCommas(int layout) { return layout / 1000; }

std::optional<QDate> ServiceFileDate(const QString& fileName)
{
    // Keeps the fixed positions below inside the name. What follows the seventh character is not
    // looked at, so "05JAN04b.ASX" is dated too.
    if (fileName.size() < 7)
        return std::nullopt;
    for (int i : {0, 1, 5, 6})
        if (!fileName[i].isDigit())
            return std::nullopt;
    const int month = MonthFromAbbrev(fileName.mid(2, 3));
    if (month == 0)
        return std::nullopt;
    const int yy = fileName.mid(5, 2).toInt();
    // 49 becomes 2049 and 50 becomes 1950. A day the month lacks, as in "31FEB04", makes the date
    // invalid and gives nothing.
    const QDate d(yy >= 50 ? 1900 + yy : 2000 + yy, month, fileName.left(2).toInt());
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// The tests that need only the name come before the file is read, and the first failure ends the
// check. An empty message is what ok() takes for success, so every refusal must set one. `layout`
// stays filled in when a later test refuses.
ServiceFileCheck CheckServiceFile(const QString& path, const QString& fileName)
{
    const QString title = QStringLiteral("M/Values ex ORVIX");
    ServiceFileCheck c;
    c.layout = ServiceLayoutOf(fileName);
    if (c.layout == 0) {
        c.message = NotCompatible;
        c.title = title;
        return c;
    }
    if (!ServiceFileDate(fileName)) {
        c.message = QStringLiteral("The name of ") + fileName
            + QStringLiteral(" does not begin with the date of its prices (as 05JAN04), so the prices cannot be dated.");
        c.title = title;
        return c;
    }
    QStringList lines;
    if (const FileError err = ReadListLines(files::resolve(path), lines)) {
        c.message = QStringLiteral("Unexpected error. ") + err.description;
        c.title = title;
        return c;
    }
    const int commas = ServiceCommas(c.layout);
    for (const QString& l : std::as_const(lines)) {
        // Commas are counted as they stand, with no regard to quotes. Only the first line that
        // differs is reported.
        if (l.count(QLatin1Char(',')) == commas)
            continue;
        c.message = QStringLiteral(" There is a problem with ") + path + nl()
            + QStringLiteral(" There is an incorrect number of fields in the record") + nl()
            + QStringLiteral(" There should be ") + StrNumber(double(commas)) + QStringLiteral(" commas separating  ")
            + StrNumber(double(commas + 1)) + QStringLiteral(" fields") + nl()
            + QStringLiteral(" The first incorrect record found was ") + nl() + l + nl() + nl()
            + QStringLiteral("Use a text editor (eg. NOTEPAD) to correct and retry or call VEMO");
        c.title = title;
        return c;
    }
    return c;
}

ServicePrices ReadServiceDataFile(const QString& path, const QString& fileName, int layout)
{
    ServicePrices r;
    QStringList lines;
    // The assignment is meant: a failure is stored and returned with both maps empty and `divisor`
    // still 1.
    if ((r.error = ReadListFileLines(path, lines)))
        return r;
    // For 6106 this makes 7 items with the price at index 5, as `fields` counts from 0.
    const int items = ServiceCommas(layout) + 1;
    const int priceAt = priceItem(layout) - 1;
    const int divisor = unitDivisor(fileName);
    r.divisor = divisor;
    QStringList fields;
    for (const QString& l : std::as_const(lines)) {
        if (!SplitListFields(l, fields) || fields.size() != items)
            continue;
        const QString code = fields[0].trimmed();
        const QString price = fields[priceAt].trimmed();
        // A code is settled once it has a price or an unusable number; later records of it are
        // ignored. One met so far only with text that is no number stays open, so a later record
        // can still price it.
        if (code.isEmpty() || r.prices.contains(code) || r.unusable.value(code).number)
            continue;
        if (!IsNumericText(price)) {
            if (!r.unusable.contains(code))
                r.unusable.insert(code, UnusablePrice{price, false});
            continue;
        }
        // The unit is taken off exactly and the price rounded once, from the digits written, to
        // the places the list shows; it never passes through single precision.
        const std::optional<Money> m = ValMoneyRounded(price, divisor, PriceListDecimals, Rounding::HalfAwayFromZero);
        // Removing the earlier entry keeps a code in one map at most. In a file of cents, 0.04 is
        // 0.0004 dollars, rounds to zero and so goes to `unusable`.
        r.unusable.remove(code);
        if (m && *m > Money{})
            r.prices.insert(code, *m);
        else
            r.unusable.insert(code, UnusablePrice{price, true, m && *m < Money{}, !m});
    }
    return r;
}

QStringList ReadOrxPathFile(const QString& winDir, FileError* err)
{
    QStringList lines;
    const FileError e = ReadPathListLines(dataFile(winDir, OrxPathFile), lines);
    if (err)
        *err = e;
    if (e)
        return {};
    QStringList out;
    // Lines past the third are ignored, and a shorter file gives a shorter list, so check its size
    // before taking a folder by position.
    for (qsizetype i = 0; i < lines.size() && i < 3; ++i)
        out << lines[i].trimmed();
    return out;
}

// The order of `folders` is their meaning when read back: download, In, Out.
FileError WriteOrxPathFile(const QString& winDir, const QStringList& folders)
{
    QStringList lines;
    for (const QString& f : folders)
        lines << WithSlash(f.trimmed());
    return WritePathListLines(files::resolve(dataFile(winDir, OrxPathFile)), lines);
}

QStringList DefaultOrxFolders()
{
    const QString base = WithSlash(QDir::homePath()) + QStringLiteral("vemowin/download/");
    return {base, base + QStringLiteral("in/"), base + QStringLiteral("out/")};
}

} // namespace vemo
