#pragma once
// What stays together on a printed page, one rule for every printout. A printer describes the
// lines it prints, in order, each with the lines it takes on paper (a wrapped name, the blank
// line and the mark under a total, the rule before it), its kind and the section it belongs
// to; the plan tells where a page may turn and which section's headings a page repeats:
//   - a total stands on the page of the row before it (at least the last row it adds up; a
//     run of totals goes with that row);
//   - a blank line stands with what it follows, but asks for no room: a page needs room for
//     what stands together less its blank lines, and a blank line is left out (`dropped`) where
//     it would open a page or where the page has no room for it and what must stand under it
//     (at the foot of a page, what follows fits only without it); a sheet never turns for one;
//   - a title and column headings stand with what follows them, down to the first row;
//   - a line marked `withPrevious` stands with the line before it (the last row with the
//     rows before it, what closes a report with its last row);
//   - what may run on (`runsOn`: the notes under a report's last row) goes to the next page
//     where the page holds the rest and not it, line by line, its last line with what stands
//     under it (the maker's line: `lineNeeds`); where a whole page cannot hold what stands
//     together, the lines go as they come, but what closes the printout (the notes that do not
//     run on: a closing rule, the maker's line) still goes with the line above it;
//   - a line that labels the line under it stands with that line, where a row runs on too;
//   - a page that opens inside a section repeats that section's headings; one that opens with
//     the section's own first lines (its title, its headings) repeats none.
#include <cstddef>
#include <functional>
#include <vector>

namespace vemo {

// Note: lines under the rows that print but are none of them (the notes under the last row, a
// closing rule, the maker's line); unlike a blank line, they take room.
enum class PlanKind { Title, Heading, Row, Total, Blank, Note };

struct PlanRow {
    PlanKind kind = PlanKind::Row;
    int lines = 1;     // as printed
    int section = 0;   // whose headings a page opened at it repeats
    bool withPrevious = false;
    bool runsOn = false;  // may go to the next page where a page cannot hold it with the rest
    // Its lines (from 0) that label the line under them ("Folder that cannot be reached:"): a
    // label never ends a page with what it labels opening the next.
    std::vector<int> labels = {};
};

// `lines` printed at a line step of `step` as lines of the plan's step `unit` (the body text's,
// in which a printer measures the room its page has left): a title in larger type counts more.
int PlanLines(int lines, double step, double unit);

// The kind of a report's row: by the report style it prints in (a ReportElement, -1 for none),
// else as its builder flagged it; a row that prints no text is a blank line.
PlanKind PlanKindOfRow(int element, bool empty, bool totalsRow, bool headingRow);

class PagePlan {
public:
    PagePlan() = default;
    explicit PagePlan(std::vector<PlanRow> rows);

    size_t size() const { return rows_.size(); }
    const PlanRow& row(size_t i) const { return rows_[i]; }

    // Whether row i must stand on the page of the row before it.
    bool keptWithPrevious(size_t i) const { return i < glued_.size() && glued_[i]; }
    // The lines from row i to the end of what stands with it, blank lines aside.
    int keptLines(size_t i) const;
    // The lines a page must have left for row i, a page holding `pageLines`: what stands with
    // it; where a page cannot hold that, without what may run on; where a page cannot hold that
    // either, row i with what closes the printout right under it; else row i alone.
    int neededLines(size_t i, int pageLines) const;
    // Whether the page turns before row i: it has rows, and `room` lines left cannot take row i
    // with what stands with it (what may run on aside), a page of `pageLines` can. A row kept
    // with the one before turns the page only where what stands with it was taller than a page
    // and `room` cannot take it with what closes the printout right under it.
    bool turnsBefore(size_t i, bool pageHasRows, int room, int pageLines = 1 << 30) const;
    // Whether row i, a blank line, is left out: at the top of a page (`atTop`: one turned to,
    // nothing printed on it yet) or where `room` lines cannot take it and what must stand
    // under it (the rest of what stands with it, else what stands together next).
    bool dropped(size_t i, bool atTop, int room) const;
    // What a printout of a line to a row does at row i on page `page` holding `rowsOnPage` rows
    // with `room` lines left of `pageLines`: leaves it out (a dropped blank line), turns the
    // page first (the plan asks it, or no line is left), or prints it where it is.
    enum class Step { Drop, Turn, Print };
    Step stepAt(size_t i, int page, int rowsOnPage, int room, int pageLines) const;
    // The lines a page must have left for line k (from 0) of row i where the row runs on line by
    // line: the line, and with its last line what stands under it and cannot run on; a label
    // with the line it labels (and that line with what it needs).
    int lineNeeds(size_t i, int k) const;
    // The section whose headings a page that opens at row i repeats; -1 for none.
    int repeatedSection(size_t i) const;

    struct Page {
        size_t first = 0;   // its first row
        int repeated = -1;  // the section whose headings it repeats, -1 for none
    };
    // The pages the rows take: the first page holds `firstLines` lines, the others
    // `pageLines` less the lines of the headings they repeat (`repeatLines(section)`).
    std::vector<Page> pages(int firstLines, int pageLines, const std::function<int(int)>& repeatLines) const;

private:
    std::vector<PlanRow> rows_;
    std::vector<bool> glued_;   // by row: stands with the row before it
    std::vector<int> blockEnd_; // by row: one past the last row that stands with it
    // The lines of rows [from, to), blank lines aside.
    int inked(size_t from, size_t to) const;
    // The lines that must stand under row i: the rest of what stands with it, up to what may
    // run on, blank lines aside.
    int under(size_t i) const;

    std::vector<int> suffix_;   // lines from row i to the end, blank lines aside
    std::vector<int> runsOnAt_; // by row: the first row from it on that may run on (n: none)
    std::vector<bool> opens_;   // by row: a title, heading or blank before the section's first row
    std::vector<int> closing_;  // by row: the lines of what closes the printout right under it
};

} // namespace vemo
