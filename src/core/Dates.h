#pragma once
// Dates: the 8-character record form yyyymmdd, the 10-character display form dd/mm/yyyy,
// the short form d/m/yy, price-list names ddMMMyy, and the check of a typed date.
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

namespace vemo {

// A blank record date: eight blanks.
inline const QString BlankDate = QStringLiteral("        ");
// The title of the box that refuses a date typed in a form it cannot read.
inline const QString DateFormatTitle = QStringLiteral("Incorrect Date Format ");

// By character position, without any check: "19990930" -> "30/09/1999".
QString DateYmdToDmy(const QString& ymd);
// By character position, without any check: "30/09/1999" -> "19990930".
QString DateDmyToYmd(const QString& dmy);

// Two-digit years: 00 to 29 are 2000 to 2029, 30 to 99 are 1930 to 1999.
int FullYear(int twoDigitYear);

// A typed date: day, month, year separated by "/" or "-" (d/m/yy, dd/mm/yyyy, 2-10-95);
// nullopt unless it is a real date. Blanks around the text are ignored.
std::optional<QDate> ParseTypedDate(const QString& text);
// The same as a record date "yyyymmdd"; nullopt unless a real date.
std::optional<QString> TypedDateToYmd(const QString& text);

// A period typed in a period dialog, both ends read as ParseTypedDate reads them.
struct TypedPeriod {
    QString DateFrom, DateTo;    // dd/mm/yyyy
    QString RangeFrom, RangeTo;  // yyyymmdd
};
// nullopt unless both texts are real dates; a start after the finish is accepted.
std::optional<TypedPeriod> ReadTypedPeriod(const QString& start, const QString& finish);

// The number yyyymmdd of eight digits that spell a real date; 0 for any other text. Read in
// place, without the calendar's conversions: reports turn every row's dates through here.
long long RealDateNumber(QStringView ymd);
long long RealDateNumber(QByteArrayView ymd);

// Record date <-> QDate. DateFromYmd is nullopt for anything but a real yyyymmdd date.
std::optional<QDate> DateFromYmd(const QString& ymd);
QString YmdFromDate(const QDate& d);

bool IsBlankDate(const QString& ymd);  // empty or only blanks

// Display forms of a record date; a blank record date gives blanks of the same width
// ("" for an empty one), never slashes. An unreadable date is shown as DateYmdToDmy shows it.
QString YmdToDisplay(const QString& ymd);       // dd/mm/yyyy
QString YmdToShortDisplay(const QString& ymd);  // d/m/yy

// An invalid date gives "" in each form.
QString FormatDmy(const QDate& d);       // dd/mm/yyyy
QString FormatShortDmy(const QDate& d);  // d/m/yy
QString FormatDdMmmYy(const QDate& d);   // 05Jan04 (English month, whatever the locale)
QString FormatMediumDate(const QDate& d); // 05-Jan-04
// Reads a ddMMMyy text (month in any letter case; extra characters after the year ignored,
// so a list name "05JAN04.mv" reads too); nullopt unless a real date.
std::optional<QDate> ParseDdMmmYy(const QString& text);
// The month number 1..12 of an English three-letter abbreviation in any case, else 0.
int MonthFromAbbrev(const QString& mmm);

} // namespace vemo
