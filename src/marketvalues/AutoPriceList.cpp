#include "marketvalues/AutoPriceList.h"
#include "marketvalues/ChartFiles.h"
#include "marketvalues/PriceLists.h"
#include "marketvalues/PriceUpdate.h"
#include "marketvalues/StaticValues.h"
#include "portfolio/CodesHeld.h"
#include "portfolio/WatchedFolders.h"
#include "reflists/ListFiles.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/FolderIndex.h"
#include "core/Format.h"
#include "core/ListMessage.h"
#include "core/MainCaption.h"
#include "core/SettingsStore.h"
#include "core/ShellServices.h"
#include "core/SettingsUnread.h"
#include <QDir>

namespace vemo {

namespace {

// The folders of the charting program last used for an update; none when it is not set up.
// A settings file that names them and cannot be read gives none, its failure in `unread`.
ChartFolders foldersOfLastSource(const App& app)
{
    const SettingsState& s = app.settings;
    ChartFolders f;
    FileError unread;
    const QString source = GetSetting(MarketValuesKey, QStringLiteral("0"), &unread).trimmed();
    if (unread)
        return ChartFolders{.unread = unread};
    if (source == QLatin1String("3")) {
        if (!ChartingProgramInstalled(s.SysPath, &unread) || unread)
            return ChartFolders{.unread = unread};
        const int service = ReadDataService(&unread);
        return unread ? ChartFolders{.unread = unread} : MakerChartFolders(s, service);
    }
    if (source == QLatin1String("5") && FileExists(dataFile(s.WinDir, QStringLiteral("Tervane.Ini")))) {
        f.code = TervaneChartFolder(&unread);
        if (unread)
            return ChartFolders{.unread = unread};
        if (!f.code.isEmpty())
            f.option = s.ChtDataPath;
    }
    return f;
}

} // namespace

AutoListOutcome CreateMarketValueList(App& app)
{
    const QDate day = PreviousTradingDay(app.today());
    const QString fileName = MarketValueFileName(day);
    if (fileName.isEmpty() || app.settings.ValuesPath.trimmed().isEmpty())
        return AutoListOutcome::NoSource;
    const QString name = fileName.chopped(ListExtension.size());
    // Once per date, whatever the outcome. A store that cannot be read cannot tell whether this
    // date was tried: told, and nothing is built.
    FileError unread;
    if (GetSetting(MVDateKey, QString(), &unread) == name)
        return AutoListOutcome::AlreadyTried;
    if (unread) {
        app.prompter->message(SettingsUnreadText(unread) + QStringLiteral(": no price list is made now."), QStringLiteral("Error"));
        return AutoListOutcome::Failed;
    }
    SaveSetting(MVDateKey, name);

    // The list's folder and the data folder are each read at most once, whatever they hold.
    files::FolderIndex valuesFolder(app.settings.ValuesPath.trimmed()), dataFolder(app.settings.DataPath);
    const QString listPath = files::resolve(dataFile(app.settings.ValuesPath.trimmed(), fileName));
    // A list of that day that cannot be looked at is never taken for none and written over.
    FileError looked;
    qint64 listSize = 0;
    if (files::fileToRead(listPath, &looked, &listSize, files::AwayLink::Unread)) {
        if (listSize > 0)
            return AutoListOutcome::ListExists;
        if (!files::remove(listPath))
            NoteTakenOutByProgram(listPath);  // the folder's only file, it may leave it empty
    } else if (looked) {
        ShowFileError(*app.prompter, looked);
        return AutoListOutcome::Failed;
    }
    const ChartFolders folders = foldersOfLastSource(app);
    if (folders.unread) {
        app.prompter->message(ChartFoldersUnreadText(folders.unread), QStringLiteral("Error"));
        return AutoListOutcome::Failed;
    }
    if (!folders.any())
        return AutoListOutcome::NoSource;

    ProgressBox* box = app.shell ? &app.shell->taskBox() : nullptr;
    if (box)
        box->start(QStringLiteral("Market Values"), QStringLiteral("Updating market values for ") + FormatShortDmy(day));
    auto finish = [&](AutoListOutcome o) {
        if (app.shell)
            app.shell->processEvents();
        if (box)
            box->close();
        if (app.shell)
            app.shell->processEvents();
        return o;
    };

    const CodeListResult codes = BuildPortfolioCodeList(app, -1, 0, 0);
    if (codes.error) {
        ShowFileError(*app.prompter, codes.error);
        return finish(AutoListOutcome::Failed);
    }
    // The codes of a file behind a link into a folder that is away are not priced: told, and
    // the list is made for the rest.
    if (!codes.leftOut.empty() || !codes.writtenSince.empty())
        ShowListMessage(*app.prompter, CodesLeftOutNote(codes.leftOut, codes.writtenSince), ProgramName, MsgButtons::Ok, MsgIcon::Exclamation);
    if (codes.codes.isEmpty()) {
        if (codes.leftOut.empty() && codes.writtenSince.empty())
            app.prompter->message(QStringLiteral("There are no stocks in your portfolios"), ProgramName);
        return finish(AutoListOutcome::NoCodes);
    }

    // The list asks nothing, but a charting file with a record that is no day (at its end or
    // among the records read) or cut short, or one that cannot be read, is told, never passed
    // over; so is a fixed values list that cannot be read.
    QStringList damaged;
    FileError fixedErr;
    const CodeValues fixed = ReadStaticValues(app.settings.DataPath, nullptr, &fixedErr);
    if (fixedErr)
        damaged << QStringLiteral("The fixed values list %1 could not be read (%2): no code has a fixed value in this list.")
                       .arg(QDir::toNativeSeparators(fixedErr.path), fixedErr.reason.isEmpty() ? fixedErr.description
                                                                                               : fixedErr.reason);
    ChartFileFinder charts(folders);
    const QString wantedYmd = YmdFromDate(day);
    const int wanted = wantedYmd.toInt();
    bool chartPriceFound = false;
    std::vector<std::pair<QString, QString>> lines;
    for (const CodeHeld& c : codes.codes) {
        const QString code = c.code.trimmed();
        if (code.isEmpty() || !ListFieldRefusal(code).isEmpty())
            continue;
        Money price;
        if (const Money v = fixed.value(code); !v.isZero()) {
            price = v.roundedTo(3, Rounding::HalfAwayFromZero).value_or(v);
        } else if (const QString path = charts.find(code, c.kind == QLatin1Char('O')); !path.isEmpty()) {
            WdtFile f;
            const QString file = QDir::toNativeSeparators(path);
            if (const FileError err = f.open(path)) {
                damaged << ChartUnreadableText(file, err, code);
            } else {
                // The list keeps four decimals: the close is rounded once to them.
                ChartNoDay noDay;
                const auto p = ChartCloseOnDay(f, wanted, &noDay);
                if (f.readError()) {
                    damaged << ChartUnreadableText(file, f.readError(), code);
                } else {
                    if (p) {
                        price = Money::fromDouble(p->close).value_or(Money{});
                        chartPriceFound = chartPriceFound || !price.isZero();
                    }
                    if (f.damagedEnd())
                        damaged << ChartDamagedEndText(file, f, code,
                                                       p ? DamagedEndRead::DaysBefore : DamagedEndRead::DayMissing, wantedYmd);
                    if (noDay)
                        damaged << ChartNoDayText(file, noDay, code, p.has_value(), wantedYmd);
                }
            }
        }
        lines.emplace_back(code, price.isZero() ? QString() : GeneralNumber(price));
    }
    const QString shownDay = day.toString(QStringLiteral("dd/MM/yyyy"));
    // Told only where a file was damaged or could not be read; otherwise the list is made, or
    // not, without a word.
    auto tell = [&](const QString& headline) {
        if (!damaged.isEmpty())
            ShowUpdateLines(*app.prompter, headline.arg(shownDay), damaged, {});
    };
    if (!chartPriceFound) {
        tell(QStringLiteral("No price list of %1 was made from the charting files."));
        return finish(AutoListOutcome::NoChartPrice);
    }
    if (const FileError err = WriteMarketValueList(dataFile(app.settings.ValuesPath.trimmed(), fileName), lines)) {
        ShowFileError(*app.prompter, err);
        return finish(AutoListOutcome::Failed);
    }
    tell(QStringLiteral("The price list of %1 was made from the charting files."));
    return finish(AutoListOutcome::Built);
}

} // namespace vemo
