#include "marketvalues/FilePriceUpdate.h"
#include "marketvalues/ChartFiles.h"
#include "marketvalues/PriceListSheet.h"
#include "marketvalues/PriceUpdate.h"
#include "marketvalues/ServiceFiles.h"
#include "marketvalues/TextPriceFiles.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/Numbers.h"
#include "core/Sheet.h"
#include "core/ShellServices.h"
#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace vemo {

namespace {

void progress(App& app, int rows, int row)
{
    if (app.shell)
        app.shell->showMainProgress(0, rows, row);
}

QString codeOf(const Sheet& s, int row) { return s.textRC(row, PriceCol::Code).trimmed(); }
QString fixedOf(const Sheet& s, int row) { return s.textRC(row, PriceCol::Price).trimmed(); }

// Why a file gives a code no price the list can take: `file` names it ("the text file ...").
QString unusablePriceText(const QString& code, const QString& file, const UnusablePrice& u, double divisor,
                          const QString& fixed)
{
    if (u.number) {
        const QString divided = divisor == 0 || divisor == 1 ? QString()
                                                             : QStringLiteral(" divided by %1").arg(GeneralNumber(divisor));
        const QString what = QStringLiteral("The price of %1 in %2 is %3%4").arg(code, file, u.text, divided);
        if (u.negative)
            return what + QStringLiteral(", which is no price") + UnpricedEnd(code, fixed);
        if (u.tooLarge)
            return TooLargeForPrice(what, code, fixed);
        return RoundsToNothing(what, code, fixed);
    }
    if (u.text.isEmpty())
        return file.at(0).toUpper() + file.mid(1) + QStringLiteral(" gives %1 no price").arg(code) + UnpricedEnd(code, fixed);
    return QStringLiteral("The price of %1 in %2 is \"%3\", which is no number").arg(code, file, u.text)
        + UnpricedEnd(code, fixed);
}

// A charting close that is no price: not a number, below zero or infinite. `what` ends in "is ".
QString noPriceCloseText(const QString& what, float close, const QString& code)
{
    if (std::isnan(close))
        return what + QStringLiteral("not a number") + UnpricedEnd(code);
    if (std::isinf(close))
        return close > 0 ? TooLargeForPrice(what + QStringLiteral("infinite"), code)
                         : what + QStringLiteral("minus infinity, which is no price") + UnpricedEnd(code);
    return what + CloseText(SingleValue(close)) + QStringLiteral(", which is no price") + UnpricedEnd(code);
}

// A price file that could not be read whole, its failure told: nothing is taken from it.
FilePricesOutcome refusedFile()
{
    FilePricesOutcome out;
    out.refused = true;
    return out;
}

FilePricesOutcome fromChartFiles(App& app, Sheet& s)
{
    PriceUpdateState& pu = app.hand.PriceUpdate;
    FilePricesOutcome out;
    ChartFolders folders;
    if (pu.MVSource == QLatin1String("TRV")) {
        folders.code = folders.option = TervaneChartFolder(&folders.unread);
    } else {
        FileError unread;
        const int service = pu.HasOptionCodes ? ReadDataService(&unread) : 0;
        folders = MakerChartFolders(app.settings, service);
        if (unread)
            folders = ChartFolders{.unread = unread};
    }
    if (folders.unread) {
        app.prompter->message(ChartFoldersUnreadText(folders.unread), QStringLiteral("Error"));
        return refusedFile();
    }
    const std::optional<QDate> particular = pu.ParticularDate ? DateFromYmd(pu.DateFrom) : std::nullopt;
    if (particular)
        out.date = particular;
    ChartFileFinder charts(folders);
    const int rows = s.maxRow();
    for (int r = 1; r <= rows; ++r) {
        progress(app, rows, r);
        const QString code = codeOf(s, r);
        if (code.isEmpty() || !s.textRC(r, PriceCol::Price).trimmed().isEmpty())
            continue;
        const QString path = charts.find(code, s.textRC(r, PriceCol::Kind).trimmed() == QLatin1String("O"));
        if (path.isEmpty())
            continue;
        const QString file = QDir::toNativeSeparators(path);
        WdtFile f;
        // A file that cannot be read (not a file, may not be read, a failing disk) leaves that
        // code alone unpriced, named with the system's reason; the other codes are still read.
        if (const FileError err = f.open(path)) {
            out.unpriced << ChartUnreadableText(file, err, code);
            continue;
        }
        // A damaged end (a last record cut short, newest records that are no day) holds the
        // newest day: the day before's close never stands in for it. A day asked for is looked
        // for in the records before it, and the file is told either way.
        if (f.damagedEnd() && !particular) {
            out.unpriced << ChartDamagedEndText(file, f, code, DamagedEndRead::Newest);
            continue;
        }
        bool dayMissing = false;
        ChartNoDay noDay;
        const std::optional<WdtRecord> rec = particular
            ? ChartRecordAsAt(f, YmdFromDate(*particular).toInt(), &dayMissing, &noDay)
            : ChartLatestRecord(f, &noDay);
        // A read that failed on the way: what the search gave cannot be trusted.
        if (f.readError()) {
            out.unpriced << ChartUnreadableText(file, f.readError(), code);
            continue;
        }
        if (f.damagedEnd())
            out.unpriced << ChartDamagedEndText(file, f, code, rec ? DamagedEndRead::DaysBefore : DamagedEndRead::DayMissing,
                                                pu.DateFrom);
        // A record that is no day met on the way is damage too, told wherever it stands.
        if (noDay)
            out.unpriced << ChartNoDayText(file, noDay, code, rec.has_value(), particular ? pu.DateFrom : QString());
        if (!rec) {
            // A file without the day asked for is no file of that day; one without a close is told.
            if (!dayMissing && !f.damagedEnd() && !noDay)
                out.unpriced << QStringLiteral("The charting file %1 gives no close%2")
                                        .arg(file, particular ? QStringLiteral(" of %1 or before").arg(YmdToDisplay(pu.DateFrom))
                                                              : QString())
                                    + UnpricedEnd(code);
            continue;
        }
        const std::optional<int> ymd = rec->date();
        // The newest close dates the list: one of no known day cannot be taken for the newest.
        if (!ymd && !particular) {
            out.unpriced << QStringLiteral("The newest close of %1 in the charting file %2 is dated \"%3\", which is no date")
                                    .arg(code, file, rec->PriceDate)
                                + UnpricedEnd(code);
            continue;
        }
        const QString what = QStringLiteral("The close of %1 %2 in the charting file %3 is ")
                                 .arg(code,
                                      ymd ? QStringLiteral("on ") + YmdToDisplay(rec->PriceDate)
                                          : QStringLiteral("dated \"%1\"").arg(rec->PriceDate),
                                      file);
        const std::optional<double> close = rec->close();
        if (!close) {
            out.unpriced << noPriceCloseText(what, rec->ClosePrice, code);
            continue;
        }
        // Rounded once from the close as written; one the list would show as 0.00, or cannot
        // hold, leaves the code unpriced.
        const std::optional<Money> price = ShownPriceOf(*close);
        if (!price) {
            const bool fits = Money::fromDoubleRounded(*close, 1, PriceListDecimals, Rounding::HalfAwayFromZero).has_value();
            out.unpriced << (fits ? RoundsToNothing(what + CloseText(*close), code)
                                  : TooLargeForPrice(what + CloseText(*close), code));
            continue;
        }
        SetUpdatePrice(s, r, *price);
        out.written = true;
        // The list is dated by the newest day of any close it holds, never before one of them.
        if (!particular) {
            const std::optional<QDate> d = DateFromYmd(rec->PriceDate);
            if (d && (!out.date || *d > *out.date))
                out.date = d;
        }
    }
    return out;
}

// Prices of a file read once (TextPrices or ServicePrices), into the rows: every row of a
// listed code (`overwrite`), or only rows without a price. A price the list cannot take is told
// with `file` (the file as the text names it) and the file's `divisor`.
template <class Prices>
FilePricesOutcome fromPrices(App& app, Sheet& s, bool overwrite, const Prices& prices, const QString& file,
                             double divisor)
{
    FilePricesOutcome out;
    const int rows = s.maxRow();
    for (int r = 1; r <= rows; ++r) {
        progress(app, rows, r);
        const QString code = codeOf(s, r);
        if (code.isEmpty() || (!overwrite && !fixedOf(s, r).isEmpty()))
            continue;
        // Rounded once by the file's reader; a price the list would show as 0.00 is none.
        const std::optional<Money> m = ShownPrice(prices.of(code));
        if (!m) {
            if (const std::optional<UnusablePrice> u = prices.unusableOf(code))
                out.unpriced << unusablePriceText(code, file, *u, divisor, fixedOf(s, r));
            continue;
        }
        SetUpdatePrice(s, r, *m);
        out.written = true;
    }
    return out;
}

FilePricesOutcome fromTextFile(App& app, Sheet& s)
{
    const PriceUpdateState& pu = app.hand.PriceUpdate;
    TextPrices prices;
    if (pu.TextLayout == TextLayout::Jd)
        prices = ReadJdPrices(pu.PriceFilePath, pu.PriceFactor);
    else if (pu.TextLayout == TextLayout::Spaced)
        prices = ReadSpacedPrices(pu.PriceFilePath, pu.FieldCount, pu.CodeColumn, pu.PriceColumn, pu.PriceFactor);
    else
        prices = ReadSeparatedPrices(pu.PriceFilePath, pu.TextLayout, pu.FieldCount, pu.CodeColumn, pu.PriceColumn,
                                     pu.PriceFactor);
    if (prices.error) {
        app.prompter->message(TextFileOpenMessage(prices.error), TextDataTitle);
        return refusedFile();
    }
    const QString file = QStringLiteral("the text file %1").arg(QDir::toNativeSeparators(pu.PriceFilePath));
    FilePricesOutcome out = fromPrices(app, s, pu.TextLayout == TextLayout::Jd, prices, file, pu.PriceFactor);
    if (pu.TextDate.isValid())
        out.date = pu.TextDate;
    return out;
}

FilePricesOutcome fromServiceFile(App& app, Sheet& s)
{
    const PriceUpdateState& pu = app.hand.PriceUpdate;
    // A file gone since it was chosen gives no prices; one that cannot be looked at, or anything
    // else in its place, is refused, naming it.
    FileError looked;
    if (pu.PriceFilePath.trimmed().isEmpty() || !files::fileToRead(pu.PriceFilePath, &looked)) {
        if (!looked)
            return {};
        app.prompter->message(TextFileOpenMessage(looked), TextDataTitle);
        return refusedFile();
    }
    const int layout = ServiceLayoutOf(pu.PriceFileName);
    if (layout == 0 || layout != pu.ServiceLayout) {
        app.prompter->message(NotCompatible, QStringLiteral("ORVIX Data"));
        return {};
    }
    const ServicePrices prices = ReadServiceDataFile(pu.PriceFilePath, pu.PriceFileName, layout);
    if (prices.error) {
        app.prompter->message(TextFileOpenMessage(prices.error), TextDataTitle);
        return refusedFile();
    }
    const QString file = QStringLiteral("the service file %1").arg(QDir::toNativeSeparators(pu.PriceFilePath));
    FilePricesOutcome out = fromPrices(app, s, true, prices, file, prices.divisor);
    out.date = ServiceFileDate(pu.PriceFileName);
    return out;
}

FilePricesOutcome fromSource(App& app, Sheet& s)
{
    const QString& source = app.hand.PriceUpdate.MVSource;
    if (source == QLatin1String("VM3") || source == QLatin1String("TRV"))
        return fromChartFiles(app, s);
    if (source == QLatin1String("TXT"))
        return fromTextFile(app, s);
    if (source == QLatin1String("ORV"))
        return fromServiceFile(app, s);
    return {};
}

} // namespace

FilePricesOutcome PriceRowsFromFiles(App& app, Sheet& s)
{
    FilePricesOutcome out = fromSource(app, s);
    out.unpriced.removeDuplicates();  // a code on two rows is told once
    return out;
}

void ShowFilePricesOutcome(App& app, const FilePricesOutcome& out)
{
    // A file refused has been told; it is not "no data" as well.
    ShowUpdateLines(*app.prompter, out.written || out.refused ? QString() : QStringLiteral("No data found "), out.unpriced,
                    QString());
    if (!out.unpriced.isEmpty())
        ShowUpdateIncomplete(app);
}

} // namespace vemo
