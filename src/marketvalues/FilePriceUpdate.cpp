#include "marketvalues/FilePriceUpdate.h"
#include "marketvalues/ChartFiles.h"
#include "marketvalues/PriceListSheet.h"
#include "marketvalues/ServiceFiles.h"
#include "marketvalues/TextPriceFiles.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/Sheet.h"
#include "core/ShellServices.h"

namespace vemo {

namespace {

const QString UpdateTitle = QStringLiteral("M/V Update");

void progress(App& app, int rows, int row)
{
    if (app.shell)
        app.shell->showMainProgress(0, rows, row);
}

QString codeOf(const Sheet& s, int row) { return s.textRC(row, PriceCol::Code).trimmed(); }

// A charting file that is there but cannot be read ends the update.
void chartFileFailed(App& app, const FileError& err)
{
    app.prompter->message(QStringLiteral("Unexpected Error No. ") + QString::number(err.number) + QStringLiteral("\n")
                              + err.description,
                          UpdateTitle);
    if (app.shell) {
        ProgressBox& box = app.shell->taskBox();
        box.start(QStringLiteral("Market Values"), QStringLiteral("Market Values Update incomplete"));
        box.finishWithOk();
    }
}

FilePricesOutcome fromChartFiles(App& app, Sheet& s)
{
    PriceUpdateState& pu = app.hand.PriceUpdate;
    FilePricesOutcome out;
    ChartFolders folders;
    if (pu.MVSource == QLatin1String("TRV")) {
        folders.code = folders.option = TervaneChartFolder();
    } else {
        folders = MakerChartFolders(app.settings, pu.HasOptionCodes ? ReadDataService() : 0);
    }
    const std::optional<QDate> particular = pu.ParticularDate ? DateFromYmd(pu.DateFrom) : std::nullopt;
    if (particular)
        out.date = particular;
    const int rows = s.maxRow();
    for (int r = 1; r <= rows; ++r) {
        progress(app, rows, r);
        const QString code = codeOf(s, r);
        if (code.isEmpty() || !s.textRC(r, PriceCol::Price).trimmed().isEmpty())
            continue;
        const QString path = FindChartFile(folders, code, s.textRC(r, PriceCol::Kind).trimmed() == QLatin1String("O"));
        if (path.isEmpty())
            continue;
        WdtFile f;
        if (const FileError err = f.open(path)) {
            chartFileFailed(app, err);
            break;
        }
        const std::optional<ChartPrice> p = particular ? ChartCloseAsAt(f, YmdFromDate(*particular).toInt())
                                                       : ChartLatestClose(f);
        // Rounded once from the close as written; one the list would show as 0.00 leaves the
        // code unpriced.
        const std::optional<Money> price = p ? ShownPriceOf(p->close) : std::nullopt;
        if (!price)
            continue;
        SetUpdatePrice(s, r, *price);
        out.written = true;
        if (!particular) {
            const std::optional<QDate> d = DateFromYmd(QString::number(p->ymd));
            if (d && (!out.date || *d > *out.date))
                out.date = d;
        }
    }
    return out;
}

// Prices of a file read once, into the rows: every row of a listed code (`overwrite`), or
// only rows without a price.
template <class Lookup>
FilePricesOutcome fromPrices(App& app, Sheet& s, bool overwrite, Lookup price)
{
    FilePricesOutcome out;
    const int rows = s.maxRow();
    for (int r = 1; r <= rows; ++r) {
        progress(app, rows, r);
        const QString code = codeOf(s, r);
        if (code.isEmpty() || (!overwrite && !s.textRC(r, PriceCol::Price).trimmed().isEmpty()))
            continue;
        // Rounded once by the file's reader; a price the list would show as 0.00 is none.
        const std::optional<Money> m = ShownPrice(price(code));
        if (!m)
            continue;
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
        return {};
    }
    FilePricesOutcome out = fromPrices(app, s, pu.TextLayout == TextLayout::Jd,
                                       [&](const QString& code) { return prices.of(code); });
    if (pu.TextDate.isValid())
        out.date = pu.TextDate;
    return out;
}

FilePricesOutcome fromServiceFile(App& app, Sheet& s)
{
    const PriceUpdateState& pu = app.hand.PriceUpdate;
    if (pu.PriceFilePath.trimmed().isEmpty() || !FileExists(pu.PriceFilePath))
        return {};
    const int layout = ServiceLayoutOf(pu.PriceFileName);
    if (layout == 0 || layout != pu.ServiceLayout) {
        app.prompter->message(NotCompatible, QStringLiteral("ORVIX Data"));
        return {};
    }
    const ServicePrices prices = ReadServiceDataFile(pu.PriceFilePath, pu.PriceFileName, layout);
    if (prices.error) {
        app.prompter->message(TextFileOpenMessage(prices.error), TextDataTitle);
        return {};
    }
    FilePricesOutcome out = fromPrices(app, s, true, [&](const QString& code) { return prices.prices.value(code); });
    out.date = ServiceFileDate(pu.PriceFileName);
    return out;
}

} // namespace

FilePricesOutcome PriceRowsFromFiles(App& app, Sheet& s)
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

} // namespace vemo
