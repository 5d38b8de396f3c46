/*
 * Settles what a market-value update starts from and words what it ends with. A stored number
 * becomes a source through PreselectedSource, while two probes tell from the settings store and
 * Tervane.Ini whether a product is there, passing read failures out through `err`. Both date
 * checks count separators as well as parsing, so a text the parser would take can still be
 * refused. The line builders end in UnpricedEnd, and ShowUpdateLines puts finished lines into one
 * box. No state is held here between calls.
 */
#include "marketvalues/PriceUpdate.h"
#include "marketvalues/PriceListSheet.h"
#include "core/App.h"
#include "core/ListMessage.h"
#include "core/ShellServices.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/SettingsStore.h"
#include <QDir>

namespace vemo {

namespace {
bool isSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('-'); }

int separators(const QString& text)
{
    int n = 0;
    for (const QChar c : text)
        n += isSeparator(c) ? 1 : 0;
    return n;
}
} // namespace

// The pointer is into the constant table, so it stays valid and is not to be freed. A number
// outside the table, such as 0 or 6, gives null.
const PriceSourceDef* PriceSourceOf(int number)
{
    for (const PriceSourceDef& d : PriceSources)
        if (d.number == number)
            return &d;
    return nullptr;
}

// The result is always a source number, never 0. An empty `usable` accepts whatever was chosen. If
// it refuses the charting source when nothing is stored, the choice drops straight to the keyboard
// and does not try 5.
int PreselectedSource(const QString& stored, bool chartingEnabled, bool tervaneEnabled,
                      const std::function<bool(int)>& usable)
{
    int n = 0;
    const QString s = stored.trimmed();
    if (s.isEmpty() || s == QLatin1String("0")) {
        if (chartingEnabled)
            n = 3;
        else if (tervaneEnabled)
            n = 5;
        else
            n = KeyboardSource;
    } else if (s == QLatin1String("1") || s == QLatin1String("2")) {
        n = KeyboardSource;
    } else if (s == QLatin1String("3") || s == QLatin1String("4") || s == QLatin1String("5")
               || s == QLatin1String("8")) {
        n = s.toInt();
    }
    // A text matched by no branch, such as "7" or "03", leaves `n` at 0 and is caught here. The
    // keyboard is not put to `usable`, as it is what a refusal falls back on.
    if (n == 0 || (n != KeyboardSource && usable && !usable(n)))
        n = KeyboardSource;
    return n;
}

QString ChartingProgramPath(const QString& sysPath, FileError* err)
{
    const QString set = GetSetting(ChartingProgramKey, QString(), err).trimmed();
    // `err` must not be null. A failed read returns no path instead of the default one, so that it
    // is not mistaken for a setting left blank.
    if (*err)
        return {};
    if (!set.isEmpty())
        return set;
    return sysPath.isEmpty() ? QString() : dataFile(sysPath, ChartingProgramFile);
}

// False has two meanings, no program or a store that could not be read; `err` tells them apart.
bool ChartingProgramInstalled(const QString& sysPath, FileError* err)
{
    const QString path = ChartingProgramPath(sysPath, err);
    return !path.isEmpty() && FileExists(path);
}

bool TervaneFolderSet(const QString& winDir, FileError* err)
{
    *err = {};
    // None: no product folder. A folder or anything else in its place is told, as a read of it is.
    if (winDir.isEmpty() || !files::fileToRead(dataFile(winDir, QStringLiteral("Tervane.Ini")), err, nullptr, files::AwayLink::Unread))
        return false;
    const QString folder = ReadTervaneIni(QStringLiteral("Terpaths"), QStringLiteral("ChtData"), err).trimmed();
    return !folder.isEmpty() && folder.compare(QLatin1String("unknown"), Qt::CaseInsensitive) != 0;
}

ParticularDate CheckParticularDate(const QString& text)
{
    using V = ParticularDate::Verdict;
    if (text.trimmed().isEmpty())
        return {V::Empty, {}};
    // The place of the first separator is the number of digits in the day: 1 in "5/1/04", 2 in
    // "05/01/04". With none (-1), or one at the very start (0), `ok` stays false below.
    const qsizetype first = [&] {
        for (qsizetype i = 0; i < text.size(); ++i)
            if (isSeparator(text[i]))
                return i;
        return qsizetype(-1);
    }();
    bool ok = false;
    if (first == 1) {
        const double d = Val(text.left(1));
        ok = d > 0 && d < 10;
    } else if (first == 2) {
        const double d = Val(text.left(2));
        // A two-digit day of "00" gets through this range, so turning it down is left to the date
        // parse.
        ok = d > -1 && d < 32;
    }
    // The date is also checked as a real date before it is used.
    const auto date = ParseTypedDate(text);
    if (!ok || separators(text) != 2 || !date)
        return {V::BadFormat, {}};
    return {V::Passed, YmdFromDate(*date)};
}

QDate PreviousTradingDay(const QDate& today)
{
    // Tuesday to Saturday go back one day by the default case. Only the weekday counts; public
    // holidays are not considered.
    switch (today.dayOfWeek()) {
    case Qt::Sunday: return today.addDays(-2);
    case Qt::Monday: return today.addDays(-3);
    default: return today.addDays(-1);
    }
}

std::optional<QDate> CheckPriceDate(const QString& text, QString* message)
{
    // The separators are counted first, so a date with one or three of them is refused without
    // being parsed. `message` may be null and is left alone when the date passes.
    const auto date = separators(text) == 2 ? ParseTypedDate(text) : std::nullopt;
    if (!date && message)
        *message = text.isEmpty() ? DateMustBeEntered : DateFormatText;
    return date;
}

// Nine significant digits are enough to tell any two singles apart. The 'g' form drops trailing
// zeros, so 30.5 stays "30.5".
QString CloseText(double close) { return QString::number(close, 'g', 9); }

QString UnpricedEnd(const QString& code, const QString& fixedValue)
{
    if (fixedValue.trimmed().isEmpty())
        return QStringLiteral(": %1 is left without a price.").arg(code);
    // Both values go in with one call, so a "%2" inside the code is not taken for a place to fill.
    return QStringLiteral(": %1 keeps its fixed value %2.").arg(code, fixedValue.trimmed());
}

QString RoundsToNothing(const QString& what, const QString& code, const QString& fixedValue)
{
    static_assert(PriceListDecimals == 3, "the text spells out the price list's decimals");
    return what + QStringLiteral(", which rounds to nothing at the price list's three decimals")
        + UnpricedEnd(code, fixedValue);
}

QString TooLargeForPrice(const QString& what, const QString& code, const QString& fixedValue)
{
    return what + QStringLiteral(", which is too large for the price list") + UnpricedEnd(code, fixedValue);
}

void ShowUpdateLines(Prompter& prompter, const QString& headline, const QStringList& lines, const QString& title)
{
    if (lines.isEmpty()) {
        if (!headline.isEmpty())
            prompter.message(headline, title);
        return;
    }
    // The blank line belongs to the headline; without one the text starts at the first of the
    // lines.
    const QString before = headline.isEmpty() ? QString() : headline + QStringLiteral("\n\n");
    ShowListMessage(prompter, MakeListMessage(before, lines, QString(), ListLayout::Lines), QStringLiteral("Error"),
                    MsgButtons::Ok, MsgIcon::Exclamation);
}

void ShowUpdateIncomplete(App& app)
{
    if (!app.shell)
        return;
    ProgressBox& box = app.shell->taskBox();
    box.start(QStringLiteral("Market Values"), QStringLiteral("Market Values Update incomplete"));
    box.finishWithOk();
}

} // namespace vemo
