#pragma once
// The market-value update: its price sources, which one the dialog preselects, the check of a
// particular date and of the price date typed for keyboard prices, and its texts.
#include <QDate>
#include "core/Dates.h"
#include "core/FileIO.h"
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace vemo {

struct App;
class Prompter;

// A price source of the update, by the number the settings store keeps.
struct PriceSourceDef {
    int number;       // 1, 2, 3, 4, 5, 8
    const char* code; // MVSource: "TXT", "KBA", "VM3", "ORV", "TRV", "MET"
    bool dates;       // offers "Latest Date" and "Particular Date"
};
inline constexpr std::array<PriceSourceDef, 6> PriceSources = {{
    {1, "TXT", false}, {2, "KBA", false}, {3, "VM3", true},
    {4, "ORV", false}, {5, "TRV", true}, {8, "MET", false},
}};
constexpr int KeyboardSource = 2;
const PriceSourceDef* PriceSourceOf(int number);

// The settings-store value of the source last used.
inline const QString MarketValuesKey = QStringLiteral("Market Values");

// The source the dialog opens with, from the stored number: "1" and "2" the keyboard, "3",
// "4", "5", "8" their own source; with nothing stored the charting source when it is
// usable (before the Tervane one), else the keyboard. A source that `usable` refuses, or a
// number of no source, gives the keyboard.
// `chartingEnabled` and `tervaneEnabled` are the states of those two options.
int PreselectedSource(const QString& stored, bool chartingEnabled, bool tervaneEnabled,
                      const std::function<bool(int number)>& usable);

// The charting program of the maker, whose presence enables its source; it is never started.
// Its path is the settings-store value ChartingProgramKey, by default "vemochart" in the
// program folder.
inline const QString ChartingProgramFile = QStringLiteral("vemochart");
inline const QString ChartingProgramKey = QStringLiteral("ChartingProgram");
// A settings store or Tervane.Ini that cannot be read gives no program or folder, with `err`.
QString ChartingProgramPath(const QString& sysPath, FileError* err);
bool ChartingProgramInstalled(const QString& sysPath, FileError* err);
// The Tervane product's price folder is named in Tervane.Ini of the Windows folder.
bool TervaneFolderSet(const QString& winDir, FileError* err);

// "Particular Date" of the dated sources: the text typed as d/m/yy with "/" or "-".
struct ParticularDate {
    enum class Verdict { Passed, Empty, BadFormat } verdict = Verdict::Passed;
    QString ymd;  // the date as yyyymmdd when passed
};
ParticularDate CheckParticularDate(const QString& text);
inline const QString DateRequiredText = QStringLiteral(" Date required has not been entered");
inline const QString DateRequiredTitle = QStringLiteral("Particular Date");
inline const QString DateFormatText =
    QStringLiteral(" Use  /   or  -  to separate day/month/year\n eg.  2/10/93");

// The trading day before `today`: Friday for a Saturday, Sunday or Monday.
QDate PreviousTradingDay(const QDate& today);

// The price date of keyboard prices typed in GetDate: exactly two separators and a real date;
// otherwise nothing, with the message to show in `message`.
std::optional<QDate> CheckPriceDate(const QString& text, QString* message);
inline const QString DateMustBeEntered = QStringLiteral(" Date must be entered");

// The keyboard source's question and the guidance shown beside the price list.
inline const QString CurrentOnlyQuestion =
    QStringLiteral("Update market values for ONLY for the Current Portfolio?\r\n\r\nSelect NO to update All Portfolios");
inline const QString CurrentOnlyTitle = QStringLiteral("Current Portfolio Only");
inline const QString UpdateTitle = QStringLiteral("Market Values Update");
inline const QString KeyboardGuidance =
    QStringLiteral("The ASC codes listed are the codes contained in your portfolio(s)\n\n"
                   "Enter the market price for the stock then press ENTER\n\n"
                   "Market prices can be edited at any time.");

// A close as a file stores it, a single: its shortest digits, at most nine, so that two closes
// that differ are told apart and a tiny one is not shown rounded up to a half.
QString CloseText(double close);
// The end of a line that names a code the update could not price: ": CBA is left without a
// price." or, when its cell keeps the fixed value `fixedValue`, ": CBA keeps its fixed value 30.50."
QString UnpricedEnd(const QString& code, const QString& fixedValue = {});
// A close or price read that the price list would show as 0.00: `what` ("The MetaStock close of
// CBA on 05/01/2004 is 0.0004"), that it rounds to nothing there, and UnpricedEnd.
QString RoundsToNothing(const QString& what, const QString& code, const QString& fixedValue = {});
// The same for one beyond what the price list can hold.
QString TooLargeForPrice(const QString& what, const QString& code, const QString& fixedValue = {});
// The closing box of an update: `headline` (when given) and `lines`, the codes it could not price
// and the damage it met, as a list message titled "Error" (the first few in its text, all of them
// in its detail); the headline alone, titled `title`, when there are no lines; nothing when there
// is neither.
void ShowUpdateLines(Prompter& prompter, const QString& headline, const QStringList& lines, const QString& title);
// The progress box "Market Values Update incomplete" with its OK button, when there is a shell.
void ShowUpdateIncomplete(App& app);

} // namespace vemo
