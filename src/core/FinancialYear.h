#pragma once
// The financial year: its first month is kept as an index (0 July, 1 August, ... 11 June) and
// turned into the first and last day of the year that holds today, and of the year before.
#include <QDate>
#include <QString>
#include <QStringList>

namespace vemo {

struct App;
struct SettingsState;

// The twelve choices in list order, so that the position is the month index.
QStringList FinancialYearChoices();

struct FinancialYearDates {
    QString FYFrom, FYTo, LastFYFrom, LastFYTo;  // "dd/mm/yyyy"
};

// The years for a month index on `today`; an index outside 1..11 counts as 0 (July).
FinancialYearDates FinancialYearFor(int fyStartMonth, const QDate& today);

// Sets fromDate and toDate (and LastFYFrom, LastFYTo of the settings) from FYStartMonth and
// the application's clock.
void GetFinancialYear(App& app, QString& fromDate, QString& toDate);

// The label text of a year: "1/7/03 to 30/6/04".
QString FinancialYearLabel(const QString& fromDmy, const QString& toDmy);

// Makes `month` the financial year of the whole program: FYStartMonth, FYFrom, FYTo and the
// last year's dates.
void SetFinancialYear(App& app, int month);

// Writes FYStartMonth to vemo.ini.
bool SaveFinancialYear(const App& app);

} // namespace vemo
