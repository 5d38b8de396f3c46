/*
 * Turns dates between record text, display text, typed text and QDate. Text from a user or a list
 * name is taken apart, checked against the calendar and refused with nullopt, while the two plain
 * conversions between yyyymmdd and dd/mm/yyyy only move characters and trust their input's layout.
 * Record dates are checked by one digit reader that serves both character and byte views. The
 * display forms test for blanks first, and the short one falls back on the plain conversion for
 * text that is no real date.
 */
#include "core/Dates.h"
#include <QRegularExpression>
#include <algorithm>

namespace vemo {

namespace {
// Used both for writing and for reading month names, so a name written here is found again by
// MonthFromAbbrev.
const char* const Months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Stricter than toInt(), which would also take a sign, as in "+5".
bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
} // namespace

QString DateYmdToDmy(const QString& ymd)
{
    return ymd.right(2) + QLatin1Char('/') + ymd.mid(4, 2) + QLatin1Char('/') + ymd.left(4);
}

// Needs two-digit days and months: "5/9/1999" would come out as "1999/15/".
QString DateDmyToYmd(const QString& dmy)
{
    return dmy.right(4) + dmy.mid(3, 2) + dmy.left(2);
}

int FullYear(int twoDigitYear)
{
    return twoDigitYear < 30 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

std::optional<QDate> ParseTypedDate(const QString& text)
{
    // The two separators may differ, so "2/10-95" reads. The first one is a group of its own,
    // which is why the month is group 3 and the year group 4. A three-digit year fits neither
    // choice.
    static const QRegularExpression re(
        QStringLiteral("^([0-9]{1,2})([/-])([0-9]{1,2})[/-]([0-9]{2}|[0-9]{4})$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int day = m.captured(1).toInt();
    const int month = m.captured(3).toInt();
    const QString y = m.captured(4);
    const int year = y.size() == 2 ? FullYear(y.toInt()) : y.toInt();
    const QDate d(year, month, day);
    // Two-digit years have become 1930 to 2029 by now, so this refuses a year typed in four digits
    // such as "0050".
    if (!d.isValid() || year < 100)
        return std::nullopt;
    return d;
}

std::optional<TypedPeriod> ReadTypedPeriod(const QString& start, const QString& finish)
{
    const auto from = ParseTypedDate(start);
    const auto to = ParseTypedDate(finish);
    if (!from || !to)
        return std::nullopt;
    TypedPeriod p;
    // Formatted first, so that the ends are zero-padded and DateDmyToYmd finds each part in its
    // place, even for a typed "5/9/99".
    p.DateFrom = FormatDmy(*from);
    p.DateTo = FormatDmy(*to);
    p.RangeFrom = DateDmyToYmd(p.DateFrom);
    p.RangeTo = DateDmyToYmd(p.DateTo);
    return p;
}

std::optional<QString> TypedDateToYmd(const QString& text)
{
    const auto d = ParseTypedDate(text);
    if (!d)
        return std::nullopt;
    return YmdFromDate(*d);
}

namespace {

// Both overloads give a code that is never negative, so the template below compares bytes and
// characters alike.
int unitOf(char c) { return uchar(c); }
int unitOf(QChar c) { return c.unicode(); }

template <class View>
long long realDateNumber(View ymd)
{
    if (ymd.size() != 8)
        return 0;
    long long n = 0;
    for (qsizetype i = 0; i < 8; ++i) {
        const int c = unitOf(ymd[i]);
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
    }
    // 19990930 splits into 1999, 9 and 30. Zero is free to mean "no date" because the calendar has
    // no year 0.
    return QDate::isValid(int(n / 10000), int(n / 100 % 100), int(n % 100)) ? n : 0;
}

} // namespace

long long RealDateNumber(QStringView ymd) { return realDateNumber(ymd); }

long long RealDateNumber(QByteArrayView ymd) { return realDateNumber(ymd); }

std::optional<QDate> DateFromYmd(const QString& ymd)
{
    const long long n = RealDateNumber(ymd);
    if (n == 0)
        return std::nullopt;
    return QDate(int(n / 10000), int(n / 100 % 100), int(n % 100));
}

QString YmdFromDate(const QDate& d)
{
    if (!d.isValid())
        return BlankDate;
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    // Each year digit is cut out singly, which holds for up to four digits; other years take the
    // slower way below, where 4 is only a least width. The array has no terminator, so its length
    // is passed along.
    if (year >= 0 && year <= 9999) {
        // Built by hand: a report turns many dates through here.
        const char text[8] = {char('0' + year / 1000), char('0' + year / 100 % 10), char('0' + year / 10 % 10),
                              char('0' + year % 10),   char('0' + month / 10),     char('0' + month % 10),
                              char('0' + day / 10),    char('0' + day % 10)};
        return QString::fromLatin1(text, 8);
    }
    return QStringLiteral("%1%2%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

bool IsBlankDate(const QString& ymd)
{
    // True for an empty text as well, since no character fails the test.
    return std::all_of(ymd.begin(), ymd.end(), [](QChar c) { return c.isSpace(); });
}

QString YmdToDisplay(const QString& ymd)
{
    // A blank text of any length gives ten blanks, the width of dd/mm/yyyy.
    if (IsBlankDate(ymd))
        return ymd.isEmpty() ? QString() : QString(10, QLatin1Char(' '));
    return DateYmdToDmy(ymd);
}

namespace {

// d/m/yy of a day, month and year of the calendar.
QString shortDmyText(int day, int month, int year)
{
    // A negative year would give a negative remainder, and the digit arithmetic below would
    // produce characters that are not digits.
    if (year < 0)
        return QStringLiteral("%1/%2/%3").arg(day).arg(month).arg(year % 100, 2, 10, QLatin1Char('0'));
    // Just large enough for the longest form, such as "31/12/99".
    char text[8];
    int n = 0;
    // Writes one or two digits: a day of 5 becomes "5", but the year 2004 needs its zero and
    // becomes "04".
    const auto put = [&](int v, bool pad) {
        if (v >= 10 || pad)
            text[n++] = char('0' + v / 10);
        text[n++] = char('0' + v % 10);
    };
    put(day, false);
    text[n++] = '/';
    put(month, false);
    text[n++] = '/';
    put(year % 100, true);
    return QString::fromLatin1(text, n);
}

} // namespace

QString YmdToShortDisplay(const QString& ymd)
{
    if (IsBlankDate(ymd))
        return ymd.isEmpty() ? QString() : QString(8, QLatin1Char(' '));
    // Every row of a report shows a date or two: a valid yyyymmdd is written by hand, without
    // the calendar's conversions to and from a day number.
    if (const long long n = RealDateNumber(ymd))
        return shortDmyText(int(n % 100), int(n / 100 % 100), int(n / 10000));
    return DateYmdToDmy(ymd);
}

QString FormatDmy(const QDate& d)
{
    if (!d.isValid())
        return {};
    return QStringLiteral("%1/%2/%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString FormatShortDmy(const QDate& d)
{
    if (!d.isValid())
        return {};
    int day = 0, month = 0, year = 0;
    // One call fetches all three parts, where day(), month() and year() would each convert the day
    // number again.
    d.getDate(&year, &month, &day);
    return shortDmyText(day, month, year);
}

// The century is lost: ParseDdMmmYy reads the text of a 1925 date back as 2025, by the rule of
// FullYear.
QString FormatDdMmmYy(const QDate& d)
{
    if (!d.isValid())
        return {};
    return QStringLiteral("%1%2%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(Months[d.month() - 1]))
        .arg(d.year() % 100, 2, 10, QLatin1Char('0'));
}

QString FormatMediumDate(const QDate& d)
{
    if (!d.isValid())
        return {};
    return QStringLiteral("%1-%2-%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(Months[d.month() - 1]))
        .arg(d.year() % 100, 2, 10, QLatin1Char('0'));
}

// The whole text must be the abbreviation, so "January" gives 0.
int MonthFromAbbrev(const QString& mmm)
{
    for (int i = 0; i < 12; ++i)
        if (mmm.compare(QLatin1String(Months[i]), Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

std::optional<QDate> ParseDdMmmYy(const QString& text)
{
    if (text.size() < 7)
        return std::nullopt;
    // Fixed places: "05JAN04.mv" gives "05", "JAN" and "04", the last becoming 2004. The length
    // test above ensures all seven characters are there.
    const QString dd = text.left(2), yy = text.mid(5, 2);
    if (!allDigits(dd) || !allDigits(yy))
        return std::nullopt;
    const int month = MonthFromAbbrev(text.mid(2, 3));
    if (month == 0)
        return std::nullopt;
    const QDate d(FullYear(yy.toInt()), month, dd.toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace vemo
