/*
 * Works out the financial year that holds a given day, and the year before it, from a month index,
 * and formats both as text. FinancialYearFor does the date work without touching any settings;
 * GetFinancialYear feeds it the application's values and stores the results. SetFinancialYear
 * changes the settings in memory only, so SaveFinancialYear must follow for the choice to be kept.
 */
#include "core/FinancialYear.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/Ini.h"

namespace vemo {

namespace {

struct YearShape {
    const char* text;
    int startMonth;  // first month of the year
};

// SaveFinancialYear writes the position in this table, so reordering the rows would change what an
// already saved index means.
constexpr YearShape Shapes[12] = {
    {"July to June", 7},          {"August to July", 8},       {"September to August", 9},
    {"October to September", 10}, {"November to October", 11}, {"December to November", 12},
    {"January to December", 1},   {"February to January", 2},  {"March to February", 3},
    {"April to March", 4},        {"May to April", 5},         {"June to May", 6},
};

// The last day of `month` in `year`, but the 28th for February: the 29th is put in at the
// very end, once every date has been derived.
QDate EndOfMonth(int year, int month)
{
    if (month == 2)
        return QDate(year, 2, 28);
    return QDate(year, month, 1).addMonths(1).addDays(-1);
}

QDate LeapFebruary(const QDate& d)
{
    if (d.month() == 2 && QDate::isLeapYear(d.year()))
        return QDate(d.year(), 2, 29);
    return d;
}

} // namespace

QStringList FinancialYearChoices()
{
    QStringList out;
    for (const auto& s : Shapes)
        out << QString::fromLatin1(s.text);
    return out;
}

FinancialYearDates FinancialYearFor(int fyStartMonth, const QDate& today)
{
    if (fyStartMonth < 1 || fyStartMonth > 11)
        fyStartMonth = 0;
    const int startMonth = Shapes[fyStartMonth].startMonth;
    const int endMonth = startMonth == 1 ? 12 : startMonth - 1;
    const int y = today.year();

    QDate from, to;
    const QDate e = EndOfMonth(y, endMonth);
    // Compares whole months, so the closing month itself still belongs to the ending year. For
    // July to June, May 2024 gives 1 and the year 1/7/2023 to 30/6/2024; August 2024 gives -2 and
    // the year 1/7/2024 to 30/6/2025.
    const int monthsAhead = (e.year() * 12 + e.month()) - (y * 12 + today.month());
    if (monthsAhead >= 0) {
        to = e;
        from = QDate(startMonth == 1 ? y : y - 1, startMonth, 1);
    } else {
        from = QDate(y, startMonth, 1);
        to = EndOfMonth(startMonth == 1 ? y : y + 1, endMonth);
    }
    const QDate lastFrom = from.addYears(-1);
    const QDate lastTo = to.addYears(-1);

    // For March to February on 10/1/2025, lastTo is still 28/2/2024 here and becomes 29/2/2024,
    // while the current year keeps 28/2/2025.
    return {FormatDmy(from), FormatDmy(LeapFebruary(to)), FormatDmy(lastFrom),
            FormatDmy(LeapFebruary(lastTo))};
}

void GetFinancialYear(App& app, QString& fromDate, QString& toDate)
{
    const FinancialYearDates d = FinancialYearFor(app.settings.FYStartMonth, app.today());
    fromDate = d.FYFrom;
    toDate = d.FYTo;
    app.settings.LastFYFrom = d.LastFYFrom;
    app.settings.LastFYTo = d.LastFYTo;
}

QString FinancialYearLabel(const QString& fromDmy, const QString& toDmy)
{
    auto shortForm = [](const QString& dmy) {
        const QDate d = QDate::fromString(dmy, QStringLiteral("dd/MM/yyyy"));
        // Text that is not a valid dd/MM/yyyy date goes into the label unchanged.
        return d.isValid() ? FormatShortDmy(d) : dmy;
    };
    return shortForm(fromDmy) + QStringLiteral(" to ") + shortForm(toDmy);
}

void SetFinancialYear(App& app, int month)
{
    app.settings.FYStartMonth = month;
    // The settings' own fields are passed as the outputs, so all four dates are renewed together.
    GetFinancialYear(app, app.settings.FYFrom, app.settings.FYTo);
}

bool SaveFinancialYear(const App& app)
{
    return WriteVemoIni(QStringLiteral("JUVDefault"), QStringLiteral("FinYear"),
                        QString::number(app.settings.FYStartMonth));
}

} // namespace vemo
