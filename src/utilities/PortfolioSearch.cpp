#include "utilities/PortfolioSearch.h"
#include "portfolio/PendingCodeChanges.h"
#include "portfolio/Lookups.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/PortfolioRegister.h"
#include "portfolio/Sorts.h"
#include "print/PageSetup.h"
#include "print/PrintColumns.h"
#include "print/PrintDevice.h"
#include "print/PrinterFonts.h"
#include "core/FolderIndex.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/LeftOutRows.h"
#include "core/LinksAwayQuestion.h"
#include "core/ListMessage.h"
#include "core/Format.h"
#include "core/Sheet.h"
#include "core/ShellServices.h"
#include <algorithm>
#include <array>

namespace vemo {

namespace {

constexpr int Columns = 4;
const std::array<double, Columns> WidthShares = {1.5, 4.5, 1.5, 2};
const std::array<HAlign, Columns> Alignments = {HAlign::Center, HAlign::Left, HAlign::Center, HAlign::Right};
const std::array<double, Columns> PrintPlaces = {0.01, 0.2, 0.6, 0.8};

FileError damagedRegister(const QString& path)
{
    FileError e;
    e.number = FileErr::BadFileFormat;
    e.path = path;
    e.description = QStringLiteral("%1 is not a whole number of %2-byte records; the names of its whole records are used")
                        .arg(path, QString::number(PFHeadRecord::Length));
    return e;
}

} // namespace

QString GetPFName(const std::vector<QString>& names, int n)
{
    if (n >= 1 && n < int(names.size()) && !names[size_t(n)].trimmed().isEmpty())
        return names[size_t(n)].trimmed();
    return QStringLiteral("No Name for Portfolio No.") + QString::number(n);
}

SearchResult SearchPortfolios(const QString& dataPath, const QString& code,
                              const std::function<void(int)>& progress)
{
    SearchResult result;
    result.code = UpperCode(code.trimmed());

    // The data folder is read at most once, however many portfolios are searched.
    files::FolderIndex dataFolder(dataPath);
    files::AwayReads reads;
    std::vector<QString> names(MaxPortfolios + 1);
    const QString regPath = dataFile(dataPath, PFHeadFile);
    FileError regThere;
    if (files::fileToRead(regPath, &regThere)) {  // a search never creates the register
        const RegisterData reg = ReadRegister(dataPath);
        if (reg.error)
            result.skipped.push_back(reg.error);
        else if (reg.damaged)
            result.skipped.push_back(damagedRegister(files::resolve(regPath)));
        for (int n = 1; n <= MaxPortfolios; ++n)
            names[size_t(n)] = reg.names[size_t(n)];
    } else if (regThere) {
        result.skipped.push_back(regThere);
    }

    for (int n = 1; n <= MaxPortfolios; ++n) {
        if (progress)
            progress(n);
        const QString path = dataFile(dataPath, portfolioFileName(n, QStringLiteral("EQY")));
        FileError there;
        if (!files::fileToRead(path, &there)) {
            if (there)
                result.skipped.push_back(there);  // named, never taken for a portfolio without shares
            continue;
        }
        std::optional<Money> held;
        if (FileError e = SumHoldings(path, result.code, held)) {
            result.skipped.push_back(e);
            continue;
        }
        if (!held || *held <= Money{})
            continue;
        result.rows.push_back({n, GetPFName(names, n), *held});
        result.total += *held;
    }
    result.leftOut = reads.noted();
    // A trades file lost and written since is read, but what it held before is in no total:
    // marked and told with what was left out.
    for (files::LinkAway& l : reads.takeWrittenSince())
        if (std::none_of(result.leftOut.begin(), result.leftOut.end(), [&l](const files::LinkAway& k) { return k.link == l.link; }))
            result.leftOut.push_back(std::move(l));
    return result;
}

QString HoldingText(Money units)
{
    const Money shown = ValMoney(FormatMoney(units, QStringLiteral("#########.###")));
    if (shown.isZero() && units > Money{})
        return StrNumber(units);
    return StrNumber(shown);
}

void SetUpSearchSheet(Sheet& sheet, int width)
{
    sheet.clear();
    sheet.setMaxCol(Columns);
    sheet.setMaxRow(1);
    const QStringList headings = {QStringLiteral("Portfolio No."), QStringLiteral("Portfolio"),
                                  QStringLiteral("Security"), QStringLiteral("Holding")};
    const int w = width / 10;
    for (int c = 1; c <= Columns; ++c) {
        sheet.setColText(c, headings[c - 1]);
        sheet.setColWidth(c, int(w * WidthShares[size_t(c - 1)] + 0.5));
    }
}

void FillSearchSheet(Sheet& sheet, const SearchResult& result)
{
    sheet.clearContents();
    sheet.setMaxRow(1);
    int row = 0;
    for (const SearchRow& r : result.rows) {
        ++row;
        if (row > sheet.maxRow())
            sheet.setMaxRow(row);
        sheet.setText(row, 1, QString::number(r.portfolio));
        sheet.setText(row, 2, r.name);
        sheet.setText(row, 3, result.code);
        sheet.setMoney(row, 4, r.holding, HoldingText(r.holding));
    }
    if (result.rows.empty()) {
        // A lost file written since is read: not counted as left out, but not all it held either.
        const auto since = std::count_if(result.leftOut.begin(), result.leftOut.end(),
                                         [](const files::LinkAway& l) { return l.writtenSince; });
        const int left = int(result.leftOut.size() - size_t(since));
        QStringList unread;
        if (left > 0)
            unread << FilesLeftOutText(left);
        if (since > 0)
            unread << (since == 1 ? QStringLiteral("1 file lost and written since, what it held before not read")
                                  : QStringLiteral("%1 files lost and written since, what they held before not read").arg(since));
        sheet.setText(1, 2,
                      unread.isEmpty() ? QStringLiteral("All Portfolios checked. No holdings for ") + result.code
                                       : QStringLiteral("No holdings for %1 in the portfolios read; %2")
                                             .arg(result.code, unread.join(QStringLiteral("; "))));
    }
    if (result.rows.size() > 1) {
        const int last = row + 2;  // the row after the portfolios stays empty
        sheet.setMaxRow(last);
        sheet.setText(last, 2, QStringLiteral("Overall Total"));
        sheet.setMoney(last, 4, result.total, HoldingText(result.total));
        sheet.setTotalsRow(last);
    }
    for (int c = 1; c <= Columns; ++c)
        sheet.setAlignment(CellRange{1, c, sheet.maxRow(), c}, Alignments[size_t(c - 1)], VAlign::Top, false);
    MarkLeftOut(sheet, result.leftOut);
}

SearchResult RunSearch(App& app, const QString& code, Sheet& sheet, const std::function<void(int)>& progress)
{
    SearchResult result;
    // A file an earlier code change could not read holds the old code till the change is made.
    MakePendingCodeChanges(app, false);
    {
        BusyPointer busy(app.shell);
        result = SearchPortfolios(app.settings.DataPath, code, progress);
    }
    // One box of one form, however many files could not be read: each on a line with its
    // error's text.
    if (!result.skipped.empty()) {
        QStringList failures;
        for (const FileError& e : result.skipped)
            failures << FileErrorNamingFile(e).replace(QLatin1Char('\n'), QStringLiteral(" - "));
        const QString before =
            result.skipped.size() == 1
                ? QStringLiteral("1 file could not be read; the search went on without it:\n")
                : QStringLiteral("%1 files could not be read; the search went on without them:\n").arg(result.skipped.size());
        ShowListMessage(*app.prompter, MakeListMessage(before, failures, QString(), ListLayout::Lines),
                        QStringLiteral("Error"));
    }
    FillSearchSheet(sheet, result);
    TellLeftOut(app, SearchTitle, result.leftOut);
    return result;
}

bool PrintSearchResults(App& app, PrintDevice& dev, const Sheet& sheet, const QString& code)
{
    BusyPointer busy(app.shell);
    dev.setFont(printerFont(app.print, false));
    dev.setForeColor(Qt::black);
    const PrintArea area = applyPageMargins(dev, app.print);
    auto texts = [&sheet](int r) {
        QStringList t;
        for (int c = 1; c <= Columns; ++c)
            t << (r ? sheet.textRC(r, c) : sheet.colText(c)).trimmed();
        return t;
    };
    // Each column as far from the one before as its longest name needs.
    std::vector<double> at;
    for (double f : PrintPlaces)
        at.push_back(std::nearbyint(area.right * f));
    PrintColumns cols(at, area.right, 0);
    for (int r = 1; r <= sheet.maxRow(); ++r)
        if (!sheet.isNoteRow(r))
            cols.addRow(dev, texts(r));
    dev.setFontBold(true);
    cols.addRow(dev, texts(0));
    dev.setFontBold(false);
    cols.fitTo(dev);
    auto line = [&](const QStringList& t) {
        for (int c = 0; c < Columns; ++c) {
            dev.setCurrentX(cols.at(c + 1));
            dev.print(t[c], false);
        }
        dev.newLine();
    };

    dev.setFontBold(true);
    dev.setFontUnderline(true);
    dev.setCurrentX(0);
    dev.print(QStringLiteral("Results of Search for ") + code);
    dev.print(app.today().toString(QStringLiteral("d/M/yy")));
    dev.newLine();
    line(texts(0));
    dev.newLine();
    dev.setFontBold(false);
    dev.setFontUnderline(false);
    for (int r = 1; r <= sheet.maxRow(); ++r) {
        if (sheet.isNoteRow(r)) {  // a mark or note of what was left out: whole, across the page
            // A label ("Folder that cannot be reached:") on the page of what it labels.
            const QStringList lines = NoteLines(dev, sheet, r, area.right);
            const bool label = r < sheet.maxRow() && sheet.isNoteRow(r + 1) && !lines.isEmpty()
                            && lines.last().trimmed().endsWith(QLatin1Char(':'));
            if (label && dev.scaleHeight() - dev.originTop() - dev.currentY() < (lines.size() + 1) * dev.textHeight())
                dev.newPage();
            PrintNoteRow(dev, sheet, r, 0, area.right, [&dev] {
                dev.newLine();
                return dev.ok();
            });
            dev.newLine();
            continue;
        }
        // A row and the mark under it on one page (the printable area ends the page).
        const int keep = 1 + MarkLinesUnder(dev, sheet, r, area.right);
        if (dev.scaleHeight() - dev.originTop() - dev.currentY() < keep * dev.textHeight())
            dev.newPage();
        line(texts(r));
    }

    if (dev.ok() && dev.endDoc()) {
        TellSmallType(app, dev);
        return true;
    }
    dev.abortDoc();
    ShowFileError(*app.prompter, dev.errorNumber() ? dev.errorNumber() : PrintDevice::PrinterError, dev.errorText());
    return false;
}

} // namespace vemo
