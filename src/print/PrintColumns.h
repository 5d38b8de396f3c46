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
//   3. where the page is still too narrow, prints every font of the printout smaller by one
//      scale (PrintDevice::setFontScale), down to `smallest`, until it all fits;
//   4. and where even that is not enough, lets a name (a text the printout may cut) give up
//      what it needs beyond its first letters (a listing's details that take a line of their
//      own give way before the type gets smaller: giveWayFirst), and then prints smaller
//      still, down to a quarter.
// No two texts of a line, and no two headings, then come nearer than `gap` to each other.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace vemo {

class PrintDevice;

// How a text stands against its column's position, `offset` twips from it: starting there,
// ending there, or centred on it.
struct TextPlace {
    enum Anchor { Start, End, Centre };
    Anchor anchor = Start;
    double offset = 0;
};

class PrintColumns {
public:
    // One text of a printed line: its column, its width in twips and its place; `least` is the
    // width a name may be cut to, -1 for a text that is never cut.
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
    // out; a text of a column the printout cuts to fit (`cut`) may give up all but its first
    // letters.
    void addLine(const PrintDevice& dev, const std::vector<std::pair<int, QString>>& texts,
                 const std::function<TextPlace(int col)>& placeOf,
                 const std::function<bool(int col)>& cut = {});
    // A line whose texts stand in columns 1, 2, ... in order, all at `place`.
    void addRow(const PrintDevice& dev, const QStringList& texts, TextPlace place = {});
    // The heading of column `col`: its lines from the top (an empty line stands empty),
    // measured in the device's current font, which prints them. A printout that heads its
    // sections with headings of their own gives each set a number.
    void addHeading(int col, const QStringList& lines, TextPlace place, const PrintDevice& dev, int set = 0);

    // Texts that may give way do so before the type gets smaller (a listing's details, which
    // then take a line of their own), not only where the smallest type is too wide.
    void giveWayFirst(bool first) { giveWayFirst_ = first; }
    // Fits the columns (see above) and returns the scale every font of the printout takes:
    // 1 when it all fits as it is, not below `smallest` unless nothing larger fits (then down
    // to a quarter).
    double fit(double smallest = 0.5);

    // fit(), and every font of the device at the scale it returns.
    void fitTo(PrintDevice& dev, double smallest = 0.5);

    double scale() const { return scale_; }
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
        QStringList printed;     // its lines after the fit
    };
    // p[b] - p[a] >= offsets + f * (widths + gap): the widest pair of texts seen for each pair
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
    // How far the texts of a column reach left and right of its position, by offset.
    struct Reach {
        Widths left, right;
    };

    void addPair(const Text& a, const Text& b, std::map<PairKey, Widths>& to) const;
    std::vector<Text> headingTexts(int set, bool wrap) const;
    QStringList wrapped(const Heading& h, double width, double* widest) const;
    // The headings wrapped to the room the fitted columns at scale f leave them.
    void wrapHeadings(double f);
    // Positions at scale f of a stage; false when the texts do not fit the page at it.
    bool solve(bool wrap, bool cut, double f, std::vector<double>* positions) const;

    std::vector<double> spec_;  // [0] unused
    std::vector<double> pos_;
    double right_ = 0, gap_ = 0;
    std::map<PairKey, Widths> pairs_;
    std::map<std::pair<int, double>, Reach> reach_;  // (column, offset)
    std::vector<double> widest_;                     // the widest text of each column
    std::map<std::pair<int, int>, Heading> headings_;  // (set, column)
    std::map<int, int> headingLines_;                // by set
    double scale_ = 1;
    bool giveWayFirst_ = false;
};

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

} // namespace vemo
