#pragma once
// Where the columns of a printed report or list stand, and the one place that prints their
// headings. A layout gives each column a place on the page (a fraction of the print width); at
// the fonts in force a figure, a name or a heading may be wider than the room that leaves it,
// and would print over its neighbour. So a printout first tells its columns every text it will
// print in them, line by line and measured, and its column headings; the fit then
//   1. moves each column from the one before just as far as its texts need, keeping the
//      layout's place wherever there is room, and never past the edges of the page;
//   2. where that is not enough, wraps each heading wider than what its column prints at its
//      blanks, over more lines;
//   3. then lets each name (a text the printout may wrap) take more lines, down to its longest
//      word;
//   4. and only where the names at their longest word are still too wide for the page prints
//      every font of the printout smaller by one scale (PrintDevice::setFontScale), the
//      figures, the headings and the names together, as large as the page holds them, down to
//      the readable size (ReadablePoints), and below it only where even that is not enough,
//      down to a quarter (of the default 9 points, LeastPoints, where the type is larger); the
//      names then give way only as far as that type asks (each keeps its line where the
//      readable size holds it so). Where the names would still wrap in it, fitTo (where the
//      printer counts the sheets) takes the one type that keeps them whole, under the
//      readable size as far as that asks (wholeFit), where that takes no more sheets. That
//      type is what the printout reads at least as well as: the figures print larger, under
//      headings never smaller than that type prints them (wrapped onto more lines instead) and
//      as large as the room left them, only where the names give way no further and (fitTo,
//      where the printer counts them) the sheets are no more; and where a type up to a tenth
//      smaller, still readable, takes fewer sheets (up to a quarter where that type is under the
//      readable size already), fitTo takes that. The device keeps a note of any type smaller
//      than the fonts chosen (PrintDevice::noteSmallType) for the user.
// No two texts of a line, and no two headings, then come nearer than a blank of the type they
// print in (`gap` at the fonts chosen) to each other; and
// the figures of a column (texts that end at its place or are centred on it) keep clear of the
// figures of every other column, on whichever lines they stand, so each column reads as one.
#include "print/PrintDevice.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace vemo {

// How a text stands against its column's position, `offset` twips from it: starting there,
// ending there, or centred on it. The offset is a width of the fonts chosen (half a heading's
// width), so it shrinks with the type where the printout prints smaller.
struct TextPlace {
    enum Anchor { Start, End, Centre };
    Anchor anchor = Start;
    double offset = 0;
};

class PrintColumns {
public:
    // The smallest type, in points, a printout takes only where its page cannot hold its
    // figures otherwise.
    static constexpr double ReadablePoints = 6;
    // A grid print whose columns need more than one sheet across at the readable size still
    // takes one sheet where this size holds them (three quarters of the readable size): a
    // little smaller type reads better than a second sheet holding a column or two.
    static constexpr double OneSheetPoints = ReadablePoints * 3 / 4;
    // The least it takes where even that is too wide: a quarter of the default printer font.
    static constexpr double LeastPoints = 9.0 / 4;

    // One text of a printed line: its column, its width in twips and its place; `least` is the
    // width a name may wrap to (its longest word), -1 for a text that never wraps.
    struct Text {
        int col = 0;
        double width = 0;
        TextPlace place;
        double least = -1;
    };

    PrintColumns() = default;
    // Columns 1 to positions.size() at those positions (twips from the left edge, left to
    // right), printed from 0 to `right`, their texts at least `gap` apart.
    PrintColumns(const std::vector<double>& positions, double right, double gap);

    int count() const { return int(spec_.size()) - 1; }

    // A line the printout prints in the columns, its texts in any order.
    void addLine(const std::vector<Text>& texts);
    // A line's texts (column, text) measured in the device's current font, empty ones left
    // out; a text of a column whose names wrap (`wrap`) may take more lines, each as wide as
    // its longest word (WrapWidth).
    void addLine(const PrintDevice& dev, const std::vector<std::pair<int, QString>>& texts,
                 const std::function<TextPlace(int col)>& placeOf,
                 const std::function<bool(int col)>& wrap = {});
    // A line whose texts stand in columns 1, 2, ... in order, all at `place`.
    void addRow(const PrintDevice& dev, const QStringList& texts, TextPlace place = {});
    // The heading of column `col`: its lines from the top (an empty line stands empty),
    // measured in the device's current font, which prints them. A printout that heads its
    // sections with headings of their own gives each set a number.
    void addHeading(int col, const QStringList& lines, TextPlace place, const PrintDevice& dev, int set = 0);

    // Fits the columns (see above) and returns the scale every font of the printout takes:
    // 1 when it all fits as it is, else the uniform type's, not below the readable size unless
    // the texts do not fit at it (then down to LeastPoints, or a quarter of a smaller type).
    double fit();

    // fit(), and every font of the device at the scale it takes; a scale below 1 (type smaller
    // than the fonts chosen) is noted on the device with the size the page turned would give.
    // `sheets`, where the printer gives it, counts the sheets the printout takes as the columns
    // and the device stand: the figures then print larger than the uniform type where that
    // takes no more sheets, and up to a tenth smaller (never under the readable size; up to a
    // quarter where it is under it already) where that takes fewer. Where the texts fit at the
    // size chosen only with the names wrapped, the uniform type, every name whole and
    // readable, is taken where it takes fewer sheets. Where they are too wide at the size
    // chosen, the names wrap no further than in the one type that keeps them whole where that
    // takes no more sheets.
    void fitTo(PrintDevice& dev, const std::function<int()>& sheets = {});

    double scale() const { return scale_; }
    // The smallest type the fitted printout prints in, in points; whether it is below the
    // readable size.
    double smallestPoints() const { return smallestPoints_ * scale_; }
    bool belowReadable() const { return belowReadable_; }
    // The smallest type the fitted printout prints in, its headings among it (they may print
    // smaller than the rows where their words alone are too wide), in points.
    double leastPrinted() const;
    // The scale the same texts would take on a page `right` wide (the layout's places
    // stretched to it).
    double scaleAt(double right) const;
    // The position of a column: fitted after fit(), the layout's before.
    double at(int col) const;
    // Where a text `width` wide starts in its column.
    double x(int col, double width, TextPlace place) const;

    // The heading lines of a set as printed: as many for every column that has a heading, the
    // shorter headings standing on the lowest lines; 0 when no column has one.
    int headingLines(int set = 0) const;
    QString headingLine(int col, int line, int set = 0) const;
    // Prints the heading lines of a set in the device's current font, each column's heading at
    // its place (`style`, when given, sets the device for a column's heading first); `endLine`
    // ends each line.
    void printHeadings(PrintDevice& dev, const std::function<void()>& endLine, int set = 0,
                       const std::function<void(int col)>& style = {}) const;

private:
    struct Heading {
        TextPlace place;
        // Each line's words with what stands before them, and the width of every run of
        // them: runs[l][a * n + b] for words a to b of line l (n words).
        std::vector<QStringList> words;
        std::vector<std::vector<double>> runs;
        double full = 0;         // its widest line
        double widestWord = 0;
        QStringList lines;       // as given
        QStringList printed;     // its lines after the fit
    };
    // p[b] - p[a] >= f * (offsets + widths) + gap: the widest pair of texts seen for each pair
    // of columns and difference of offsets.
    struct PairKey {
        int a, b;
        double offsets;
        bool operator<(const PairKey& o) const
        {
            return a != o.a ? a < o.a : b != o.b ? b < o.b : offsets < o.offsets;
        }
    };
    struct Widths {
        double full = 0, least = 0;
    };
    static double given(const Widths& w, double give) { return w.full - give * (w.full - w.least); }
    // How far the texts of a column reach left and right of its position, by offset.
    struct Reach {
        Widths left, right;
    };

    // One way the texts stand: every font at `f` of its size, the headings at `hs` of that, the
    // names giving way `give` of the way to their longest word, the headings wrapped or not;
    // `below` where the type is under the readable size.
    struct Fitting {
        double f = 1, hs = 1, give = 0;
        bool wrap = false, below = false;
        SmallTypeCause cause = SmallTypeCause::Figures;  // what took the type under the size chosen
    };
    // The least the names give way at which the texts fit at f (headings at hs).
    double leastGive(double f, double hs) const;
    // The largest scale from lo to hi at which the texts fit with the names giving way `give`
    // and the headings at the rows' scale; -1 where they do not fit even at lo. Every width
    // shrinks with the scale, so they fit at every scale below one at which they fit.
    double largest(double lo, double hi, double give = 1) const;
    // The least scale a printout takes (LeastPoints, or a quarter of a smaller type).
    double floorScale() const;
    // One type for all the texts, as large as the page holds them.
    Fitting uniformFit() const;
    // One type for all the texts with every name whole, under the readable size as far as
    // that asks, never under the floor; where the floor does not hold them whole, uniformFit.
    Fitting wholeFit() const;
    // Where the texts are too wide at the size chosen, the names wrap in the uniform type and
    // the printer counts the sheets: wholeFit, where its names wrap less and it takes no more
    // sheets.
    void keepNamesWhole(PrintDevice& dev, const std::function<int()>& sheets);
    // The figures larger than under `u`, their headings no smaller than under it, the names
    // giving way no further; none where that is not a tenth of a point larger.
    std::optional<Fitting> largerFit(const Fitting& u) const;
    // The positions, scales and heading lines of a fitting.
    void apply(const Fitting& fit);
    // Where the uniform type stands and the printer counts its sheets: a type up to a tenth
    // smaller (never under the readable size) where that takes fewer, up to a quarter where the
    // uniform type is under the readable size already, else the larger figures where they take
    // no more, else the uniform type.
    void fewestSheets(PrintDevice& dev, const std::function<int()>& sheets);
    // Where the texts fit at the size chosen only with the names wrapped and the printer counts
    // the sheets: the uniform type, each name whole in readable type, where that takes fewer
    // sheets.
    void wholeNames(PrintDevice& dev, const std::function<int()>& sheets);
    Fitting fitting_;
    std::optional<Fitting> larger_;
    bool namesWrap_ = false;  // fit() kept the size chosen by wrapping the names
    bool uniform_ = false;  // the texts too wide at the size chosen: fit() took the uniform type
    bool fewerSheets_ = false;  // fitTo took a type under the uniform one for fewer sheets

    // A copy fitted to a page `right` wide (the layout's places stretched to it).
    PrintColumns fittedAt(double right) const;
    void addPair(const Text& a, const Text& b, std::map<PairKey, Widths>& to) const;
    void measured(const PrintDevice& dev);  // the font of a text told
    // The headings of a set as they stand, printed at `hs` of their size.
    std::vector<Text> headingTexts(int set, bool wrap, double hs) const;
    QStringList wrapped(const Heading& h, double width, double* widest) const;
    // The headings wrapped to the room the fitted columns at scale f leave them.
    void wrapHeadings(double f);
    // Positions at scale f of a stage; false when the texts do not fit the page at it.
    // (`hs`: the share of the printout's scale the headings print at.)
    // (`give`: how far the names give way, from their whole width (0) to their least (1).)
    bool solve(bool wrap, double give, double f, std::vector<double>* positions, double hs = 1) const;

    std::vector<double> spec_;  // [0] unused
    std::vector<double> pos_;
    double right_ = 0, gap_ = 0;
    std::map<PairKey, Widths> pairs_;
    std::map<std::pair<int, double>, Reach> reach_;  // (column, offset)
    // The reach of the texts that end at their column's place or are centred on it.
    std::map<std::pair<int, double>, Reach> band_;
    std::vector<double> widest_;                     // the widest text of each column
    std::map<std::pair<int, int>, Heading> headings_;  // (set, column)
    std::map<int, int> headingLines_;                // by set
    double scale_ = 1;
    // The share of its size a type of `points` prints at where it was measured at another size.
    double roundingShare(double points) const;

    double smallestPoints_ = 0;  // the smallest font measured
    int dotsPerInch_ = 0;        // of the device measured on
    double headingPoints_ = 0;   // the smallest font of a heading
    double headingScale_ = 1;    // the headings' share of the scale
    bool belowReadable_ = false;
};

// The width a text that wraps (a name) may be narrowed to: its longest word, whole (a word is
// never broken).
double WrapWidth(const PrintDevice& dev, const QString& text);

// A title made of parts (an account's number, its name, its type, a date) laid across the
// page in the device's current font: the parts joined by their own blanks on one line where
// they fit in `width`, else each part that does not fit starting a line of its own, and a part
// wider than the page broken at its blanks. A word wider than the page stands on its own line;
// TitleScale tells how much smaller the font must print for it to fit.
struct TitlePart {
    QString text;
    QString before;  // the blanks that part it from the part before on a shared line
};
QStringList FitTitleLines(const PrintDevice& dev, const std::vector<TitlePart>& parts, double width);
// The share of the current font at which every word of the parts fits in `width` (1 or less).
double TitleScale(const PrintDevice& dev, const std::vector<TitlePart>& parts, double width);
// Prints `text` centred on the print width `width` (moved `shift` to the left, as the page
// layouts centre on the printable area), over as many lines as it needs, each ending its line
// and kept between 0 and `width`: never past the edges, in smaller type only where one of its
// words is wider than the page.
void PrintCentred(PrintDevice& dev, const QString& text, double width, double shift = 0);
// The top line of a page: `title` centred as PrintCentred centres it and the page number
// `pageText` from `pageX`, each in the font its style sets (an empty style keeps the device's).
// The title keeps its centre where it ends two blanks before the page number, else moves left as
// far as that asks; where it is wider than the room left of the page number, the page number
// keeps the line and the title takes the lines under it. Ends on the line under the page number,
// or under the title where it took lines of its own; returns where the taller of the two ends.
double PrintTitleAndPage(PrintDevice& dev, const QString& title, const QString& pageText, double pageX, double width,
                       double shift = 0, const std::function<void()>& titleStyle = {},
                       const std::function<void()>& pageStyle = {});

} // namespace vemo
