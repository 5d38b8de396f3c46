#include "lists/TransListPrint.h"
#include "lists/TransListRows.h"
#include "portfolio/AsxCodeList.h"
#include "print/PageSetup.h"
#include "print/PagePlan.h"
#include "print/PrintColumns.h"
#include "print/PrintDevice.h"
#include "print/PrinterFonts.h"
#include "reflists/IndClasses.h"
#include "core/Cp1252.h"
#include "core/FileHelpers.h"
#include "core/FileIO.h"
#include "core/Format.h"
#include "core/LeftOutRows.h"
#include "core/ShellServices.h"
#include "core/Sheet.h"
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <cmath>
#include <map>
#include <tuple>

namespace vemo {

namespace {

const QString NoAdjustments = QStringLiteral("There are no adjustments for this portfolio");

enum Section { TradingSection = 1, DividendSection = 2, AdjustmentSection = 5 };

// The trail's lines as stored; false (with the error) when it cannot be read.
bool readTrail(const QString& path, QStringList& lines, FileError& err)
{
    const QByteArray bytes = files::readAll(path, &err);
    if (err)
        return false;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines << cp1252::decode(line);
    }
    if (!lines.isEmpty() && lines.last().isEmpty() && bytes.endsWith('\n'))
        lines.removeLast();
    return true;
}

bool trailMissingOrEmpty(const QString& path) { return !FileExists(path) || files::size(files::resolve(path)) <= 0; }

// A word of a trail line (a run of characters between blanks) and where it prints.
struct TrailWord {
    qsizetype from = 0;  // its first character in the line
    QString text;
    double x = 0;
};

// A word of the trail that stands for a figure or a date: the trail lines these up at their
// right ends with blanks.
bool trailFigure(const QString& word)
{
    const QChar c = word.front();
    return (c.isDigit() || c == QLatin1Char('$') || c == QLatin1Char('(') || c == QLatin1Char('-') || c == QLatin1Char('.'))
        && std::any_of(word.begin(), word.end(), [](QChar d) { return d.isDigit(); });
}

// Where each word of a trail line prints in the current font. The trail lines its columns up
// with blanks, a character to a cell; in a proportional face each cell is the width of "E"
// (`e`), so that the columns stay lined up: a word prints whole, as one text (a word placed a
// letter to a cell reads letter-spaced, "EQUI TY", and as two), from where its first letter's
// cell starts it, a figure or date ending where its last letter's cell ends it; a word at least
// a blank after the word before. So no word prints over another. `end` is where the line's
// last word ends.
std::vector<TrailWord> trailPlaces(const PrintDevice& dev, const QString& line, double e, double* end)
{
    std::vector<TrailWord> words;
    const double blank = dev.textWidth(QStringLiteral(" "));
    double reached = 0;
    for (qsizetype j = 0; j < line.size();) {
        if (line[j].isSpace()) {
            ++j;
            continue;
        }
        qsizetype k = j;
        while (k < line.size() && !line[k].isSpace())
            ++k;
        TrailWord w{j, line.mid(j, k - j)};
        const double width = dev.textWidth(w.text);
        // A letter centred in its cell, as a fixed face prints it.
        const double first = std::round(dev.textWidth(QString(line[j])));
        const double last = std::round(dev.textWidth(QString(line[k - 1])));
        const double x = trailFigure(w.text) ? double(k - 1) * e + (e + last) / 2 - width : double(j) * e + (e - first) / 2;
        w.x = std::max({x, 0.0, words.empty() ? 0.0 : reached + blank});
        reached = w.x + width;
        words.push_back(std::move(w));
        j = k;
    }
    if (end)
        *end = reached;
    return words;
}

double trailWidth(const PrintDevice& dev, const QString& line, double e)
{
    double end = 0;
    trailPlaces(dev, line, e, &end);
    return end;
}

// A trail line as it prints within `width`: lines broken at blanks where it is wider; a word
// wider than the page by itself stands on a line of its own.
QStringList trailLines(const PrintDevice& dev, QString line, double e, double width)
{
    QStringList out;
    while (trailWidth(dev, line, e) > width) {
        // The most of it that fits, up to a blank.
        qsizetype at = 0;
        for (qsizetype k = 1; k < line.size(); ++k)
            if (line[k].isSpace() && !line[k - 1].isSpace()) {
                if (trailWidth(dev, line.left(k), e) > width)
                    break;
                at = k;
            }
        if (at == 0) {
            at = line.indexOf(QLatin1Char(' '), line.indexOf(QRegularExpression(QStringLiteral("\\S"))));
            if (at < 0)
                break;
        }
        out << line.left(at);
        line = line.mid(at);
        while (!line.isEmpty() && line[0].isSpace())
            line.remove(0, 1);
    }
    if (!line.trimmed().isEmpty() || out.isEmpty())
        out << line;
    return out;
}

// The type of the trail: where its longest line is wider than the page, smaller, down to the
// readable size (lines still too long then take more lines, broken at their blanks); below
// it only where a word is wider than the page by itself. The device keeps a note of any type
// smaller than the font for the user. The share of the font.
double trailScale(PrintDevice& dev, const QStringList& lines, double width)
{
    const double kept = dev.fontScale();
    dev.setFontScale(1);
    const double e = std::round(dev.textWidth(QStringLiteral("E")));
    double widestLine = 0, widestWord = 0;
    for (const QString& line : lines) {
        widestLine = std::max(widestLine, trailWidth(dev, line, e));
        for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widestWord = std::max(widestWord, trailWidth(dev, word, e));
    }
    dev.setFontScale(kept);
    if (widestLine <= width)
        return 1;
    const double points = dev.font().size > 0 ? dev.font().size : 10;
    const double readable = std::min(1.0, PrintColumns::ReadablePoints / points);
    const double scale = std::max(readable, width * 0.98 / widestLine);
    if (widestWord * scale <= width * 0.98) {
        // Smaller than the font chosen: told, with what the page turned holds.
        dev.noteSmallType({points * scale, points * std::min(1.0, std::max(readable, dev.turnedWidth() * 0.98 / widestLine)),
                           dev.orientation()});
        return scale;
    }
    const double least = width * 0.98 / widestWord;
    dev.noteSmallType({points * least, points * std::min(readable, dev.turnedWidth() * 0.98 / widestWord),
                       dev.orientation()});
    return least;
}

// The type the trail at `path` prints in on `dev` in its current font, its page `width` wide:
// the font's where it prints a notice in its place (missing, empty, away or unreadable).
double trailPoints(PrintDevice& dev, const QString& path, double width)
{
    const double points = dev.font().size > 0 ? dev.font().size : 10;
    const double kept = dev.fontScale();
    QStringList lines;
    FileError err;
    if (files::linkAwayAtName(path).has_value() || trailMissingOrEmpty(path)
        || !readTrail(files::resolve(path), lines, err))
        return points * kept;
    const double scale = trailScale(dev, lines, width);
    dev.takeSmallType();
    return points * kept * scale;
}

// Each word of a trail line at its place (trailPlaces).
void printTrailWords(PrintDevice& dev, const QString& line, double e)
{
    const double y = dev.currentY();
    for (const TrailWord& w : trailPlaces(dev, line, e, nullptr)) {
        dev.setCurrentY(y);
        dev.setCurrentX(w.x);
        dev.print(w.text, false);
    }
    dev.setCurrentY(y);
}

// Prints the trail's lines one under the other, each word at its place, within `width`;
// between lines `nextLine(needs)` moves on, to a new page where the page has no room for `needs`
// lines (the line, and with the last line the `underLast` lines that go with it), and false
// stops. The caller moves on after the last line. A missing or empty trail prints a blank line
// and the notice that there are none.
enum class Trail { None, Printed, Unreadable };
Trail printTrail(App& app, PrintDevice& dev, const QString& path, double width, const std::function<bool(int)>& nextLine,
                 int underLast = 0)
{
    // Behind a link into a folder that is away the trail is not known, never one of none.
    const bool away = files::linkAwayAtName(path).has_value();
    if (away)
        files::AwayReads::noteMissing(path);
    if (away || trailMissingOrEmpty(path)) {
        dev.setCurrentX(0);
        dev.print(QString());
        dev.setCurrentX(0);
        dev.print(away ? DataNotReadText(QStringLiteral("Adjustment"), path) : NoAdjustments);
        return Trail::None;
    }
    QStringList lines;
    FileError err;
    if (!readTrail(files::resolve(path), lines, err)) {
        if (app.prompter)
            ShowFileError(*app.prompter, err);
        return Trail::Unreadable;
    }
    const double kept = dev.fontScale();
    const double scale = trailScale(dev, lines, width);
    // Every line as it prints, a long one broken at its blanks.
    dev.setFontScale(scale);
    const double e = std::round(dev.textWidth(QStringLiteral("E")));
    QStringList parts;
    for (const QString& line : std::as_const(lines))
        parts << (line.trimmed().isEmpty() ? QStringList{QString()} : trailLines(dev, line, e, width));
    dev.setFontScale(kept);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // A page turned on the way prints its heading in the type of the page.
        if (i > 0 && !nextLine(i + 1 == parts.size() ? 1 + underLast : 1))
            break;
        if (parts[i].trimmed().isEmpty())
            continue;
        dev.setFontScale(scale);
        printTrailWords(dev, parts[i], e);
        dev.setFontScale(kept);
    }
    return Trail::Printed;
}

// The start of a listing in printer font 2 ("PRINTING  -  WAIT" in the status panel); false
// (told) when it was never chosen.
bool startListing(App& app) { return StartPrintWithFont(app, app.print.Font2Name, QStringLiteral("Font2")); }

class Listing {
public:
    Listing(App& app, const Sheet& trading, const Sheet& divs, const ListingRequest& req,
            const GridListingLayout& layout, const NewPrintJob& newJob)
        : app_(app), trading_(trading), divs_(divs), req_(req), layout_(layout), newJob_(newJob)
    {
    }

    ListingResult run();
    // The type the sections print their figures in with printer font 2 at `points`, laid out
    // on `dev` as they print, nothing printed.
    ListingPoints measure(PrintDevice& dev, double points);

private:
    PrintState& ps() { return app_.print; }
    void setUpPage();
    void heading(bool newJobPage = false);
    void roomFor(int lines);
    void pageCheck();
    void pageBreak();
    void footer();
    void printAt(double x, const QString& text, bool endLine = false);
    void printEndingAt(double x, const QString& text) { printAt(x - dev_->textWidth(text), text); }
    // A cell prints in its colour on the grid, and struck through as a row marked deleted
    // shows there.
    void colourOf(const Sheet& s, int r, int c)
    {
        dev_->setForeColor(layout_.sheetColours ? QColor::fromRgba(s.fontRC(r, c).colour) : QColor(Qt::black));
        dev_->setFontStrikeout(s.fontRC(r, c).strikeout && !s.textRC(r, c).trimmed().isEmpty());
    }
    // The detail line of a row marked deleted is marked as its figures are.
    void markDetail(const Sheet& s, int r, int c)
    {
        if (s.fontRC(r, c).strikeout)
            colourOf(s, r, c);
        else
            dev_->setFontStrikeout(false);
    }
    // The bold heading of a code's rows at the Date position.
    void codeHeading(const QString& text);
    // The trading figure of a cell as it prints: PriceFmt2 in the column the layout names.
    QString tradingFigure(int r, int c) const;
    QString securityName(const QString& code);
    QString className(const QString& id);
    // After grid row r: a total row leaves a line free where the page has room for it (the
    // plan's blank line), and the page turns when it is full unless the row was the section's
    // last; false when the printer failed.
    bool rowDone(int r, bool& total, bool last);
    // The rows of a section that may print: from the first to one past the last (the
    // selection's, where only the selection prints). Empty rows at the grid's end print
    // nothing but the room they would take.
    int firstWanted() const { return req_.selectedOnly ? std::max(2, req_.firstRow) : 2; }
    int endWanted(const Sheet& s) const
    {
        const auto empty = [&s](int r) {
            for (int c = 1; c <= s.maxCol(); ++c)
                if (!s.textRC(r, c).trimmed().isEmpty())
                    return false;
            return !s.isNoteRow(r);
        };
        int last = s.maxRow();
        while (last > 1 && empty(last))
            --last;
        return (req_.selectedOnly ? std::min(last, req_.lastRow) : last) + 1;
    }
    // The last row of a section that prints.
    int lastRow(const Sheet& s) const;
    // The page plan of a section's rows (`lines(r, previous)` the lines row r prints under the
    // code printed before it): each at the lines it prints with the mark under it and the line
    // free after a total, a total with the row above it, the last row with the row before it,
    // and under the last row the section's notes and the maker's line.
    void planSection(const Sheet& s, int totalColumn, const std::function<int(int, QString&)>& lines);
    // The page turns before row r where the page cannot hold it with what stands with it.
    void keepWith(int r);
    // The notes of a section (what its load left out), printed after its rows.
    std::vector<int> notesOf(const Sheet& s) const;
    // The lines of a trading or dividend row under the code printed before it: its code's
    // heading where the code changes, its figures, its detail line.
    int tradingLines(int r, QString& previous) const;
    int dividendLines(int r, QString& previous) const;
    // A note row of a grid (what its load left out): a line of its own from the left edge,
    // whole, over as many lines as it takes; the page turns before a line it has no room for,
    // and before the last of the notes under the last row (`closing`) where it has no room for
    // the maker's line under it.
    void note(const Sheet& s, int r, bool closing);
    // Whether the page has room for `lines` lines from line n, above the margin reduction.
    bool fits(int lines) const
    {
        return double(n + lines - 1) * LH < double(H) - double(LH) * margin();
    }
    // The lines of the line step in force that the margin reduction takes.
    int margin() const { return MarginLines(*dev_, app_.print, LH); }
    // A total's mark goes with its total.
    void markUnder(const Sheet& s, int r);
    // The columns of a section where the layout places them, moved as far as the section's
    // figures and headings need (PrintColumns), the headings wrapped where they must; the fonts
    // made smaller (one type for them all, a little smaller still where that takes fewer sheets)
    // only where the texts are too wide even so, and the line step taken at them.
    void layTrading();
    void layDividends();
    // The dividends' page (landscape where they print in a job of their own) and columns.
    void placeDividends();
    // The first page's orientation and the printer font, at `points` where that is above 0.
    void startPage(double points);
    // The columns fitted (PrintColumns::fitTo), the sheets counted by laying out the section's
    // `rows` as they would print.
    void fitted(PrintColumns& cols, const std::vector<int>& grid, std::map<int, qint32>& at,
                const std::function<void()>& rows);
    void tradingSection();
    QString tradingDetailText(int r) const;
    void tradingDetail(int r);
    void printTradingFigures(int r);
    void dividendSection();
    // The dividends' pages from their heading on (`ownJob`: on the first page of a job of
    // their own).
    void dividendRows(bool ownJob);
    void dividendDetail(int r);
    void adjustmentSection();
    bool failed();

    App& app_;
    const Sheet& trading_;
    const Sheet& divs_;
    const ListingRequest& req_;
    const GridListingLayout& layout_;
    const NewPrintJob& newJob_;
    std::unique_ptr<PrintDevice> job_;
    PrintDevice* dev_ = nullptr;
    ListingResult result_;
    PagePlan plan_;
    int pageLines_ = 0;  // the lines a page holds under its heading
    int top_ = 0;        // the first line under the heading of the page in hand
    size_t notesAt_ = 0;  // the plan's notes under the last row (or the maker's line)
    int notesLine_ = 0;   // the lines of those notes printed
    bool keptRow_ = false;  // the row in hand stands with the one before it
    std::vector<int> planAt_;  // by row of the section in hand: its place in the plan, -1 for none

    qint32 W = 0, H = 0;
    int LH = 0;
    int n = 0;
    int page = 0;
    Section section = TradingSection;
    bool baseBold = false;
    bool baseItalic = false;
    std::map<int, qint32> P;  // trading positions by column
    std::map<int, qint32> D;  // dividend positions by column
    PrintColumns tradingCols_, divCols_;
    std::vector<int> tradingGrid_, divGrid_;  // the grid column of each fitted column
    QHash<QString, QString> names_;
    bool namesRead_ = false;
    // The first list of names or classes that could not be read: told once the listing ends
    // (its headings then show no name), never taken for one without the code.
    FileError unread_;
    QHash<QString, QString> classes_;
};

void Listing::setUpPage()
{
    const PrintArea a = applyPageMargins(*dev_, ps());
    W = a.right;
    H = a.bottom;
}

void Listing::printAt(double x, const QString& text, bool endLine)
{
    const double y = dev_->currentY();
    dev_->setCurrentX(x);
    dev_->print(text, endLine);
    if (!endLine)
        dev_->setCurrentY(y);
}

void Listing::heading(bool newJobPage)
{
    // A row that turned the page prints under the heading in its own type and colour.
    const PrintFont row = dev_->font();
    const QColor rowColour = dev_->foreColor();
    if (page > 1 && !newJobPage)
        dev_->newPage();
    dev_->setFontStrikeout(false);
    // A page turned after a total (bold italic) heads it in the listing's own style.
    dev_->setFontItalic(baseItalic);
    if (layout_.headerInFont1Style)
        dev_->setFontBold(baseBold);
    else if (!baseBold)
        dev_->setFontBold(true);
    dev_->setCurrentY(0);
    PrintTitleAndPage(*dev_, layout_.title, QStringLiteral("Page  ") + StrNumber(double(page)),
                      W - 2 * dev_->textWidth(QStringLiteral("XXXXXXXXXX")), double(W));
    PrintCentred(*dev_, app_.pf.PFName, double(W));
    const QString label = section == TradingSection ? layout_.tradingLabel
        : section == DividendSection                ? QStringLiteral("DIVIDENDS RECEIVED")
                                                    : QStringLiteral("EQUITY ADJUSTMENTS");
    // At its place, or as far left of it as keeps it on the page where the figures moved it.
    printAt(std::max(0.0, std::min(double(P[2]), double(W) - dev_->textWidth(label))), label);
    // Line 3, or the line under the label where a long portfolio name took more lines.
    n = std::max(3, int(std::ceil((dev_->currentY() + dev_->textHeight()) / LH)));
    if (!baseBold)
        dev_->setFontBold(false);
    dev_->setCurrentY(double(n) * LH);
    // Column headings in smaller type than the rows (made so to fit) step down at their own
    // type's lines, so that they take no more of the page than they print on.
    double y = double(n) * LH;
    const auto nextLine = [this, &y] {
        y += std::min(double(LH), double(std::max(1, printerLineStep(*dev_))));
        dev_->setCurrentY(y);
    };
    if (section == TradingSection) {
        dev_->setFontBold(true);
        tradingCols_.printHeadings(*dev_, nextLine, 0,
                                   [this](int k) { colourOf(trading_, 1, tradingGrid_[size_t(k - 1)]); });
        n = int(std::ceil(y / LH - 1e-6));
        ++n;  // a line free under the headings
    } else if (section == DividendSection) {
        dev_->setFontBold(true);
        divCols_.printHeadings(*dev_, nextLine, 0, [this](int k) { colourOf(divs_, 1, divGrid_[size_t(k - 1)]); });
        n = int(std::ceil(y / LH - 1e-6));
    }
    top_ = n;
    dev_->setFontBold(row.bold);
    dev_->setFontItalic(row.italic);
    dev_->setFontStrikeout(row.strikeout);
    dev_->setForeColor(rowColour);
    dev_->setCurrentY(double(n) * LH);
}

namespace {
const std::vector<int> DividendColumns = {DivCol::Date, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
// Where each dividend column ends (Date: where it starts), as fractions of the print width.
const std::pair<int, double> DividendPlaces[] = {{3, 0.0001}, {6, 0.14},  {7, 0.225}, {8, 0.31},
                                                 {9, 0.395},  {10, 0.48}, {11, 0.565}, {12, 0.65},
                                                 {13, 0.735}, {14, 0.81}, {15, 0.895}, {16, 0.98}};
} // namespace

void Listing::fitted(PrintColumns& cols, const std::vector<int>& grid, std::map<int, qint32>& at,
                     const std::function<void()>& rows)
{
    const auto place = [&] {
        for (size_t k = 0; k < grid.size(); ++k)
            at[grid[k]] = qint32(cols.at(int(k) + 1));
        LH = std::max(1, printerLineStep(*dev_));
    };
    // The sheets the section takes as the columns stand, counted, not printed; what the
    // printing of them changes goes back to where it was.
    const auto sheets = [&] {
        place();
        const auto kept = std::make_tuple(plan_, pageLines_, top_, notesAt_, notesLine_, keptRow_, planAt_, n, page,
                                          section);
        dev_->startCounting();
        rows();
        const int pages = dev_->endCounting();
        std::tie(plan_, pageLines_, top_, notesAt_, notesLine_, keptRow_, planAt_, n, page, section) = kept;
        return pages;
    };
    cols.fitTo(*dev_, sheets);
    place();
}

void Listing::layTrading()
{
    const int last = req_.HideIndexCols ? TradeCol::Ave : TradeCol::Gain;
    tradingGrid_.clear();
    std::vector<double> at;
    for (int c = TradeCol::Date; c <= last; ++c) {
        tradingGrid_.push_back(c);
        at.push_back(P[c]);
    }
    // Without the index columns the details stand after the figures, from position 2.
    const int details = req_.HideIndexCols ? int(tradingGrid_.size()) + 1 : 0;
    if (details) {
        tradingGrid_.push_back(2);
        at.push_back(P[2]);
    }
    PrintColumns cols(at, W, 0);
    // Date and T start at their places, the figures end at theirs.
    const auto place = [details](int k) {
        return TextPlace{k <= 2 || k == details ? TextPlace::Start : TextPlace::End, 0};
    };
    const PrintFont kept = dev_->font();
    for (int r = firstWanted(); r < endWanted(trading_); ++r) {
        if (trading_.isNoteRow(r))
            continue;
        // A total row bold italic, the others plain.
        const bool total = trading_.textRC(r, layout_.totalColumn).trimmed().isEmpty();
        dev_->setFontBold(total);
        dev_->setFontItalic(total);
        std::vector<std::pair<int, QString>> texts;
        for (size_t k = 0; k < tradingGrid_.size(); ++k) {
            const int c = tradingGrid_[k];
            if (int(k) + 1 == details) {
                if (!(total && layout_.totalsStraightToFigures))
                    texts.emplace_back(details, tradingDetailText(r).trimmed());
            } else if (!trading_.textRC(r, c).isEmpty()) {
                texts.emplace_back(int(k) + 1, tradingFigure(r, c));
            }
        }
        // A detail too long for the room beside the figures takes a line of its own.
        cols.addLine(*dev_, texts, place, [details](int k) { return k == details; });
    }
    dev_->setFontBold(true);
    dev_->setFontItalic(baseItalic);
    for (size_t k = 0; k < tradingGrid_.size(); ++k)
        if (int(k) + 1 != details)
            cols.addHeading(int(k) + 1, {trading_.textRC(1, tradingGrid_[k])}, place(int(k) + 1), *dev_);
    dev_->setFont(kept);
    tradingCols_ = std::move(cols);
    fitted(tradingCols_, tradingGrid_, P, [this] { tradingSection(); });
}

void Listing::layDividends()
{
    divGrid_ = DividendColumns;
    std::vector<double> at;
    for (int c : divGrid_)
        at.push_back(D[c]);
    PrintColumns cols(at, W, 0);
    const auto place = [](int k) { return TextPlace{k == 1 ? TextPlace::Start : TextPlace::End, 0}; };
    const PrintFont kept = dev_->font();
    for (int r = firstWanted(); r < endWanted(divs_); ++r) {
        if (divs_.isNoteRow(r))
            continue;
        const bool total = divs_.textRC(r, DivCol::Code).isEmpty();
        dev_->setFontBold(total);
        dev_->setFontItalic(total);
        std::vector<std::pair<int, QString>> texts;
        for (size_t k = 0; k < divGrid_.size(); ++k) {
            const int c = divGrid_[k];
            if (!divs_.textRC(r, c).isEmpty())
                texts.emplace_back(int(k) + 1, divs_.textRC(r, c));
        }
        cols.addLine(*dev_, texts, place);
    }
    dev_->setFontBold(true);
    dev_->setFontItalic(baseItalic);
    for (size_t k = 0; k < divGrid_.size(); ++k)
        cols.addHeading(int(k) + 1, {divs_.textRC(1, divGrid_[k])}, place(int(k) + 1), *dev_);
    dev_->setFont(kept);
    divCols_ = std::move(cols);
    fitted(divCols_, divGrid_, D, [this] { dividendRows(false); });
}

void Listing::pageBreak()
{
    ++page;
    n = 1;
    heading();
    dev_->setCurrentY(double(n) * LH);
}

void Listing::roomFor(int lines)
{
    // A row the plan keeps with the one before has the room the plan kept for it; a page that
    // holds no row yet takes it.
    if ((keptRow_ && fits(1)) || n <= top_)
        return;
    const double y = double(n) * LH;
    if (y >= double(H) - double(LH) * (lines + margin()))
        pageBreak();
}

void Listing::pageCheck()
{
    if (double(n) * LH >= double(H) - double(LH) * margin())
        pageBreak();
    else
        dev_->setCurrentY(double(n) * LH);
}

void Listing::footer()
{
    dev_->setFontStrikeout(false);
    PrintPageFooter(*dev_, P[2], 7, double(W));
}

QString Listing::securityName(const QString& code)
{
    if (!namesRead_) {
        namesRead_ = true;
        // Read once a listing: the first entry of a code gives its name.
        const FileError e = ScanAsxCodeList(app_.settings.DataPath, [this](const AsxRecord& r) {
            const QString c = r.Code.toString().trimmed();
            if (!names_.contains(c))
                names_.insert(c, r.SecName.toString());
            return true;
        });
        if (e && !unread_)
            unread_ = e;
    }
    return names_.value(code);
}

QString Listing::className(const QString& id)
{
    auto it = classes_.constFind(id);
    if (it == classes_.constEnd()) {
        FileError e;
        it = classes_.insert(id, GetIndustryClassName(app_.settings.SysPath, id, &e).trimmed());
        if (e && !unread_)
            unread_ = e;
    }
    return *it;
}

bool Listing::failed() { return !dev_->ok(); }

void Listing::codeHeading(const QString& text)
{
    roomFor(3);
    dev_->setFontStrikeout(false);
    dev_->setFontBold(true);
    printAt(P[3], text);
    ++n;
    dev_->setCurrentY(double(n) * LH);
    dev_->setFontBold(false);
}

QString Listing::tradingFigure(int r, int c) const
{
    const QString t = trading_.textRC(r, c);
    if (c != layout_.reformatColumn)
        return t;
    const QString& fmt = app_.settings.PriceFmt2;
    if (trading_.isNumber(r, c))
        return FormatNumber(trading_.number(r, c), fmt);
    // A figure the grid shows in brackets is a negative one.
    const QString bare = t.trimmed();
    if (bare.size() > 2 && bare.startsWith(QLatin1Char('(')) && bare.endsWith(QLatin1Char(')'))
        && IsNumericText(bare.mid(1, bare.size() - 2)))
        return FormatNumber(-Val(bare.mid(1, bare.size() - 2)), fmt);
    return FormatText(t, fmt);
}

void Listing::note(const Sheet& s, int r, bool closing)
{
    dev_->setFontBold(false);
    dev_->setFontItalic(false);
    dev_->setFontStrikeout(false);
    const auto roomFor = [this, closing] {
        if (!fits(closing ? plan_.lineNeeds(notesAt_, notesLine_) : 1))
            pageBreak();
        else
            dev_->setCurrentY(double(n) * LH);
        return !failed();
    };
    PrintNoteRowLines(*dev_, s, r, 0, double(W), roomFor, [this, closing] {
        ++n;
        notesLine_ += closing ? 1 : 0;
    });
    dev_->setCurrentY(double(n) * LH);
    dev_->setForeColor(Qt::black);
}

// What the total in row r leaves out, on the line under it and before the space after it.
void Listing::markUnder(const Sheet& s, int r)
{
    if (r >= s.maxRow() || !s.isMarkRow(r + 1))
        return;
    ++n;
    note(s, r + 1, false);
    --n;
}

bool Listing::rowDone(int r, bool& total, bool last)
{
    ++n;
    if (total) {
        // The room as the plan is asked it for a row (keepWith): less the line the row stands on.
        const int limit = int(std::ceil((double(H) - double(LH) * margin()) / LH));
        const int room = limit - n - 1;
        const size_t blank = size_t(std::max(planAt_[size_t(r)], 0)) + 1;
        // The next code's heading keeps room for three lines: the blank line before it goes
        // where the page holds them too.
        const bool nextCode = blank + 1 < plan_.size() && !plan_.keptWithPrevious(blank + 1);
        if (planAt_[size_t(r)] >= 0 && !plan_.dropped(blank, false, room) && !(nextCode && room < 1 + 3))
            ++n;
    }
    total = false;
    if (last)
        dev_->setCurrentY(double(n) * LH);
    else
        pageCheck();
    return !failed();
}

int Listing::lastRow(const Sheet& s) const
{
    for (int r = endWanted(s) - 1; r >= firstWanted(); --r)
        if (!s.isNoteRow(r))
            return r;
    return 0;
}

std::vector<int> Listing::notesOf(const Sheet& s) const
{
    std::vector<int> notes;
    if (s.hasNoteRows())
        for (int r = 2; r <= s.maxRow(); ++r)
            if (s.isNoteRow(r) && !s.isMarkRow(r))
                notes.push_back(r);
    return notes;
}

void Listing::planSection(const Sheet& s, int totalColumn, const std::function<int(int, QString&)>& lines)
{
    const int last = lastRow(s);
    pageLines_ = int((double(H) - double(n) * LH) / LH) - margin();  // under the heading
    std::vector<PlanRow> rows;
    planAt_.assign(size_t(s.maxRow() + 1), -1);
    QString previous;
    const QStringList noteLines = NotesFrom(*dev_, s, 2, double(W));
    const int notes = int(noteLines.size());
    for (int r = firstWanted(); r < endWanted(s); ++r) {
        if (s.isNoteRow(r))
            continue;
        const bool total = s.textRC(r, totalColumn).trimmed().isEmpty();
        PlanRow p;
        p.kind = total ? PlanKind::Total : PlanKind::Row;
        p.lines = lines(r, previous) + MarkLinesUnder(*dev_, s, r, double(W));
        p.withPrevious = r == last;
        planAt_[size_t(r)] = int(rows.size());
        rows.push_back(p);
        // The line free after a total; under the dividends' last, with no notes, the maker's line.
        if (total && !(r == last && section == DividendSection && notes == 0))
            rows.push_back({PlanKind::Blank, 1, 0, true});
    }
    // The notes may run on where a page cannot hold them under the last rows, the maker's line
    // with the last of them.
    notesAt_ = rows.size();
    notesLine_ = 0;
    if (notes > 0)
        rows.push_back({PlanKind::Note, notes, 0, true, true, LabelLines(noteLines)});
    rows.push_back({PlanKind::Note, 1, 0, true});
    plan_ = PagePlan(std::move(rows));
}

void Listing::keepWith(int r)
{
    const int at = planAt_[size_t(r)];
    keptRow_ = at >= 0 && plan_.keptWithPrevious(size_t(at));
    // A row that stands alone keeps its own room as it prints; one kept with the row before
    // has the room kept for it, unless what stood together was taller than a page and it has
    // none for what closes the listing under it.
    if (at < 0 || (!keptRow_ && plan_.keptLines(size_t(at)) == plan_.row(size_t(at)).lines))
        return;
    // The whole lines left above the margin reduction, less the line the row stands on.
    const int room = int(std::ceil((double(H) - double(n) * LH) / LH)) - margin() - 1;
    if (plan_.turnsBefore(size_t(at), n > top_, room, pageLines_))
        pageBreak();
}

int Listing::tradingLines(int r, QString& previous) const
{
    const bool isTotal = trading_.textRC(r, layout_.totalColumn).trimmed().isEmpty();
    const QString code = trading_.textRC(r, TradeCol::Code).trimmed().toUpper();
    const int lines = 1 + (!isTotal && code != previous ? 1 : 0)
                    + (isTotal && layout_.totalsStraightToFigures ? 0 : tradingDetailText(r).isEmpty() ? 0 : 1);
    if (!isTotal)
        previous = code;
    return lines;
}

int Listing::dividendLines(int r, QString& previous) const
{
    const QString code = divs_.textRC(r, DivCol::Code);
    const QString upper = code.trimmed().toUpper();
    const int lines = 1 + (!code.isEmpty() && upper != previous ? 1 : 0)
                    + (code.isEmpty() || divs_.textRC(r, DivCol::Details).trimmed().isEmpty() ? 0 : 1);
    if (!code.isEmpty())
        previous = upper;
    return lines;
}

void Listing::tradingSection()
{
    section = TradingSection;
    page = 1;
    QString previous;
    heading(true);
    bool total = false;
    const std::vector<int> notes = notesOf(trading_);
    const int last = lastRow(trading_);
    planSection(trading_, layout_.totalColumn, [this](int r, QString& code) { return tradingLines(r, code); });
    for (int r = firstWanted(); r < endWanted(trading_); ++r) {
        if (trading_.isNoteRow(r))
            continue;
        dev_->setFontBold(false);
        dev_->setFontItalic(false);
        dev_->setFontStrikeout(false);
        dev_->setForeColor(Qt::black);
        const bool isTotal = trading_.textRC(r, layout_.totalColumn).trimmed().isEmpty();
        const QString code = trading_.textRC(r, TradeCol::Code).trimmed().toUpper();
        keepWith(r);
        if (isTotal) {
            dev_->setFontBold(true);
            dev_->setFontItalic(true);
            total = true;
        } else if (const QString upper = trading_.textRC(r, TradeCol::Code).trimmed().toUpper();
                   upper != previous) {
            QString heading = upper + QStringLiteral("  ") + securityName(upper).trimmed();
            if (layout_.industryInHeading) {
                const QString industry = trading_.textRC(r, TradeCol::Industry).trimmed();
                heading += QStringLiteral("   (") + industry + QStringLiteral(" - ") + className(industry)
                    + QStringLiteral(")");
            }
            codeHeading(heading);
            previous = upper;
        }
        if (!(isTotal && layout_.totalsStraightToFigures))
            tradingDetail(r);
        printTradingFigures(r);
        markUnder(trading_, r);
        if (!rowDone(r, total, r == last))
            return;
    }
    for (int r : notes)
        if (!failed())
            note(trading_, r, true);
    dev_->setCurrentY(double(n) * LH);
    footer();
}

QString Listing::tradingDetailText(int r) const
{
    QString detail;
    auto part = [&](int c, const QString& before) {
        const QString t = trading_.textRC(r, c).trimmed();
        if (!t.isEmpty())
            detail += before + t + QStringLiteral("  ");
    };
    part(TradeCol::Bkr, QStringLiteral("Broker "));
    part(TradeCol::Srn, QStringLiteral("Cert No "));
    part(TradeCol::Memo, QString());
    if (layout_.bankInDetails)
        part(TradeCol::Bank, QStringLiteral("Bank No. "));
    return detail;
}

void Listing::tradingDetail(int r)
{
    const QString detail = tradingDetailText(r);
    roomFor(2);
    if (detail.isEmpty())
        return;
    markDetail(trading_, r, TradeCol::Code);
    // Without the index columns the detail stands beside the figures, where it fits there.
    if (req_.HideIndexCols && P[2] + dev_->textWidth(detail.trimmed()) <= W) {
        printAt(P[2], detail);
    } else {
        printAt(P[3], detail);
        ++n;
        dev_->setCurrentY(double(n) * LH);
    }
}

void Listing::printTradingFigures(int r)
{
    const int last = req_.HideIndexCols ? TradeCol::Ave : TradeCol::Gain;
    for (int c = TradeCol::Date; c <= last; ++c) {
        if (trading_.textRC(r, c).isEmpty())
            continue;
        const QString t = tradingFigure(r, c);
        colourOf(trading_, r, c);
        if (c <= TradeCol::Type)
            printAt(P[c], t);
        else
            printEndingAt(P[c], t);
    }
}

void Listing::dividendDetail(int r)
{
    QString detail = divs_.textRC(r, DivCol::Details).trimmed();
    const QString bank = layout_.bankInDetails ? divs_.textRC(r, DivCol::Bank).trimmed() : QString();
    if (!bank.isEmpty())
        detail += QStringLiteral("Bank No. ") + bank + QStringLiteral("  ");
    roomFor(2);
    if (!detail.isEmpty()) {
        markDetail(divs_, r, DivCol::Code);
        printAt(P[2], detail);
        ++n;
        dev_->setCurrentY(double(n) * LH);
    }
}

void Listing::dividendSection()
{
    section = DividendSection;
    ++page;
    std::unique_ptr<PrintDevice> next = layout_.dividendsOwnJob && newJob_ ? newJob_() : nullptr;
    const bool ownJob = next != nullptr;
    if (ownJob) {
        if (!dev_->endDoc())
            return;
        next->noteSmallType(dev_->takeSmallType());
        job_ = std::move(next);
        dev_ = job_.get();
        ++result_.jobs;
        dev_->setFont(printerFont(ps(), true));
        dev_->setFontBold(ps().Font1Bold);
        dev_->setFontItalic(ps().Font1Italic);
    }
    placeDividends();
    dividendRows(ownJob);
}

void Listing::dividendRows(bool ownJob)
{
    // In the job already open the dividends start on a page of their own.
    heading(ownJob);
    QString previous;
    bool total = false;
    const std::vector<int> notes = notesOf(divs_);
    const int last = lastRow(divs_);
    planSection(divs_, DivCol::Code, [this](int r, QString& code) { return dividendLines(r, code); });
    for (int r = firstWanted(); r < endWanted(divs_); ++r) {
        if (divs_.isNoteRow(r))
            continue;
        dev_->setFontBold(false);
        dev_->setFontItalic(false);
        dev_->setFontStrikeout(false);
        const QString code = divs_.textRC(r, DivCol::Code);
        keepWith(r);
        if (code.isEmpty()) {
            dev_->setFontBold(true);
            dev_->setFontItalic(true);
            total = true;
        } else if (code.trimmed().toUpper() != previous) {
            const QString upper = code.trimmed().toUpper();
            codeHeading(upper + QStringLiteral("  ") + securityName(upper).trimmed());
            previous = upper;
        }
        if (!(code.isEmpty() && layout_.totalsStraightToFigures))
            dividendDetail(r);
        for (int c : DividendColumns) {
            const QString t = divs_.textRC(r, c);
            if (t.isEmpty())
                continue;
            colourOf(divs_, r, c);
            if (c == DivCol::Date)
                printAt(D[c], t);
            else
                printEndingAt(D[c], t);
        }
        markUnder(divs_, r);
        if (!rowDone(r, total, r == last))
            return;
    }
    for (int r : notes)
        if (!failed())
            note(divs_, r, true);
    if (notes.empty())
        --n;  // the maker's line right under the totals; under the notes it follows them
    dev_->setCurrentY(double(n) * LH);
    footer();
}

void Listing::adjustmentSection()
{
    section = AdjustmentSection;
    n = 1;
    // The trail's type is its own (printTrail): the section prints at the size chosen, whatever
    // the columns before made of it.
    dev_->setFontScale(1);
    LH = std::max(1, printerLineStep(*dev_));
    dev_->setFontBold(false);
    dev_->setFontItalic(false);
    ++page;
    heading();
    dev_->setFontBold(false);
    dev_->setFontItalic(false);
    // The last line goes with the maker's line; the line free between them only where the page
    // has room for it.
    const Trail trail = printTrail(
        app_, *dev_, req_.adjPath, double(W),
        [this](int needs) {
            ++n;
            if (!fits(needs))
                pageBreak();
            dev_->setCurrentY(double(n) * LH);
            return !failed();
        },
        1);
    if (trail != Trail::Printed)
        return;  // no footer under the notice
    n += fits(3) ? 2 : 1;
    dev_->setCurrentY(double(n) * LH);
    footer();
}

void Listing::startPage(double points)
{
    dev_->setOrientation(ps().RepOrient);
    PrintFont font = printerFont(ps(), true);
    if (points > 0)
        font.size = points;
    dev_->setFont(font);
    dev_->setFontBold(ps().Font1Bold);
    dev_->setFontItalic(ps().Font1Italic);
    baseBold = ps().Font1Bold;
    baseItalic = ps().Font1Italic;
    setUpPage();
    dev_->setFontScale(1);
}

void Listing::placeDividends()
{
    if (layout_.dividendsOwnJob) {
        dev_->setOrientation(2);
        setUpPage();
    }
    for (const auto& [c, f] : DividendPlaces)
        D[c] = qint32(std::nearbyint(W * f));
    dev_->setFontScale(1);
    layDividends();
}

ListingPoints Listing::measure(PrintDevice& dev, double points)
{
    dev_ = &dev;
    startPage(points);
    ListingPoints out;
    if (req_.PrnTrades) {
        for (const auto& [c, f] : layout_.tradingPositions)
            P[c] = qint32(std::nearbyint(W * f));
        layTrading();
        out.trading = points * tradingCols_.scale();
    }
    if (req_.PrnDivs) {
        placeDividends();
        out.dividends = points * divCols_.scale();
    }
    dev_->setFontScale(1);
    if (req_.PrnAdjs) {
        dev_->setFontBold(false);
        dev_->setFontItalic(false);
        out.adjustments = trailPoints(*dev_, req_.adjPath, double(W));
    }
    dev_->takeSmallType();
    return out;
}

ListingResult Listing::run()
{
    BusyPointer busy(app_.shell);
    if (!startListing(app_))
        return result_;
    job_ = newJob_ ? newJob_() : nullptr;
    if (!job_) {
        if (app_.shell)
            app_.shell->setStatusPanel(ps().SavedPanel);
        return result_;
    }
    dev_ = job_.get();
    ++result_.jobs;
    startPage(0);
    LH = printerLineStep(*dev_);
    if (LH <= 0)
        LH = 1;
    for (const auto& [c, f] : layout_.tradingPositions)
        P[c] = qint32(std::nearbyint(W * f));
    if (req_.PrnTrades)
        layTrading();

    bool good = dev_->ok();
    if (good && req_.PrnTrades) {
        tradingSection();
        good = dev_->ok();
    }
    if (good && req_.PrnDivs) {
        dividendSection();
        good = dev_->ok();
    }
    if (good && req_.PrnAdjs) {
        adjustmentSection();
        good = dev_->ok();
    }
    result_.pages = page;
    result_.printed = good && dev_->endDoc();
    ClosePrintJob(app_, *dev_, result_.printed, dev_->errorNumber(), dev_->errorText());
    if (unread_ && app_.prompter)
        ShowFileError(*app_.prompter, unread_);
    return result_;
}

} // namespace

GridListingLayout TransListLayout(const ListingRequest& request)
{
    GridListingLayout layout;
    layout.title = QStringLiteral("TRANSACTION LISTING ");
    layout.tradingLabel = QStringLiteral("TRADING TRANSACTIONS");
    // Where each trading column ends (Date and T: where they start).
    if (request.HideIndexCols)
        layout.tradingPositions = {{2, 0.68}, {3, 0.0001}, {4, 0.1}, {5, 0.18}, {6, 0.26}, {7, 0.34},
                                   {8, 0.42}, {9, 0.5}, {10, 0.58}, {11, 0.66}};
    else
        layout.tradingPositions = {{2, 0}, {3, 0.0001}, {4, 0.05}, {5, 0.12}, {6, 0.17}, {7, 0.23},
                                   {8, 0.29}, {9, 0.35}, {10, 0.42}, {11, 0.5}, {12, 0.55}, {13, 0.6},
                                   {14, 0.655}, {15, 0.705}, {16, 0.77}, {17, 0.84}, {18, 0.915}, {19, 1}};
    return layout;
}

ListingResult PrintTransList(App& app, const Sheet& trading, const Sheet& dividends,
                             const ListingRequest& request, const NewPrintJob& newJob)
{
    return PrintGridListing(app, trading, dividends, request, TransListLayout(request), newJob);
}

std::vector<PrintedPart> ListingParts(const ListingPoints& points)
{
    std::vector<PrintedPart> parts;
    for (const auto& [name, at] : {std::pair{QStringLiteral("its trading transactions"), points.trading},
                                   std::pair{QStringLiteral("its dividends"), points.dividends},
                                   std::pair{QStringLiteral("its adjustments"), points.adjustments}})
        if (at > 0)
            parts.push_back({name, at});
    if (parts.size() == 1)
        parts.front().name.clear();
    return parts;
}

ListingPoints GridListingPoints(App& app, const Sheet& trading, const Sheet& dividends, const ListingRequest& request,
                         const GridListingLayout& layout, PrintDevice& dev, double points)
{
    Listing listing(app, trading, dividends, request, layout, {});
    return listing.measure(dev, points);
}

ListingResult PrintGridListing(App& app, const Sheet& trading, const Sheet& dividends, const ListingRequest& request,
                               const GridListingLayout& layout, const NewPrintJob& newJob)
{
    Listing listing(app, trading, dividends, request, layout, newJob);
    return listing.run();
}

double AdjustmentsPoints(App& app, PrintDevice& dev, const QString& adjPath, double points)
{
    dev.setOrientation(app.print.RepOrient);
    PrintFont font = printerFont(app.print, true);
    font.size = points;
    font.bold = false;
    font.italic = false;
    dev.setFont(font);
    dev.setFontScale(1);
    return trailPoints(dev, adjPath, applyPageMargins(dev, app.print).right);
}

ListingResult PrintAdjustments(App& app, PrintDevice& dev, const QString& adjPath)
{
    ListingResult result;
    PrintState& ps = app.print;
    BusyPointer busy(app.shell);
    if (!startListing(app))
        return result;
    dev.setOrientation(ps.RepOrient);
    PrintFont font = printerFont(ps, true);
    font.bold = false;
    font.italic = false;
    dev.setFont(font);
    const PrintArea area = applyPageMargins(dev, ps);
    const double W = area.right, H = area.bottom;
    const int LH = std::max(1, printerLineStep(dev));
    int page = 1;
    int line = 3;

    auto heading = [&] {
        if (page > 1)
            dev.newPage();
        dev.setFontBold(!ps.Font1Bold);
        dev.setCurrentY(0);
        dev.setCurrentX(W - 2 * dev.textWidth(QStringLiteral("XXXXXXXXXX")));
        dev.print(QStringLiteral("Page  ") + StrNumber(double(page)));
        PrintCentred(dev, app.pf.PFName, W);
        dev.setCurrentX(W * 0.0001);
        dev.print(QStringLiteral("EQUITY ADJUSTMENTS"));
        dev.setFontBold(false);
        line = std::max(3, int(std::ceil(dev.currentY() / LH)));
        dev.setCurrentY(double(line) * LH);
    };
    heading();
    const Trail trail = printTrail(app, dev, adjPath, W, [&](int needs) {
        ++line;
        const double y = double(line) * LH;
        if (double(line + needs - 1) * LH >= H - double(LH) * MarginLines(dev, ps, LH)) {
            ++page;
            heading();
        } else {
            dev.setCurrentY(y);
        }
        return dev.ok();
    });
    if (trail == Trail::Unreadable) {
        // Told already: the job is dropped.
        dev.abortDoc();
        if (app.shell)
            app.shell->setStatusPanel(ps.SavedPanel);
        return result;
    }
    result.pages = page;
    result.jobs = 1;
    result.printed = dev.ok() && dev.endDoc();
    ClosePrintJob(app, dev, result.printed, dev.errorNumber(), dev.errorText());
    return result;
}

QString AdjFileFor(const QString& eqyFile, const QString& current)
{
    const QString name = eqyFile.trimmed();
    if (name.size() == 9 || name.size() == 10)
        return name.left(name.size() - 4) + QStringLiteral(".ADJ");
    return current;
}

} // namespace vemo
