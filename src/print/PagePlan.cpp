#include "print/PagePlan.h"
#include "core/ReportStyleState.h"
#include <algorithm>
#include <cmath>
#include <utility>

namespace vemo {

int PlanLines(int lines, double step, double unit)
{
    if (unit <= 0 || step <= unit)
        return lines;
    return std::max(lines, int(std::nearbyint(double(lines) * step / unit)));
}

PlanKind PlanKindOfRow(int element, bool empty, bool totalsRow, bool headingRow)
{
    if (empty)
        return PlanKind::Blank;
    switch (element) {
    case ReportElement::SubHeadings: return PlanKind::Title;
    case ReportElement::ColumnHeadings: return PlanKind::Heading;
    case ReportElement::SubTotals:
    case ReportElement::OverallTotals: return PlanKind::Total;
    default: break;
    }
    if (totalsRow)
        return PlanKind::Total;
    return headingRow ? PlanKind::Title : PlanKind::Row;
}

PagePlan::PagePlan(std::vector<PlanRow> rows) : rows_(std::move(rows))
{
    const size_t n = rows_.size();
    glued_.assign(n, false);
    // The kind of the last line that is no blank, as the rows are passed.
    PlanKind above = PlanKind::Blank;
    bool anyAbove = false;
    for (size_t i = 0; i < n; ++i) {
        const PlanRow& r = rows_[i];
        if (i > 0)
            glued_[i] = r.withPrevious || r.kind == PlanKind::Total || r.kind == PlanKind::Blank
                     || (anyAbove && (above == PlanKind::Title || above == PlanKind::Heading));
        if (r.kind != PlanKind::Blank) {
            above = r.kind;
            anyAbove = true;
        }
    }
    opens_.assign(n, false);
    for (size_t i = 0; i < n; ++i) {
        const PlanKind k = rows_[i].kind;
        const bool lead = k == PlanKind::Title || k == PlanKind::Heading || k == PlanKind::Blank;
        const bool first = i == 0 || rows_[i - 1].section != rows_[i].section;
        opens_[i] = lead && (first || opens_[i - 1]);
    }
    blockEnd_.assign(n, int(n));
    suffix_.assign(n + 1, 0);
    runsOnAt_.assign(n + 1, int(n));
    closing_.assign(n, 0);
    size_t next = n;  // the first row after i that is no blank line
    for (size_t i = n; i-- > 0;) {
        suffix_[i] = suffix_[i + 1] + (rows_[i].kind == PlanKind::Blank ? 0 : rows_[i].lines);
        runsOnAt_[i] = rows_[i].runsOn ? int(i) : runsOnAt_[i + 1];
        if (i + 1 < n)
            blockEnd_[i] = glued_[i + 1] ? blockEnd_[i + 1] : int(i + 1);
        if (next < n && rows_[next].kind == PlanKind::Note && !rows_[next].runsOn && glued_[next])
            closing_[i] = rows_[next].lines + closing_[next];
        if (rows_[i].kind != PlanKind::Blank)
            next = i;
    }
}

int PagePlan::inked(size_t from, size_t to) const
{
    return from < to ? suffix_[from] - suffix_[to] : 0;
}

int PagePlan::under(size_t i) const
{
    const size_t end = size_t(blockEnd_[i]);
    return inked(i + 1, std::min(end, std::max(i + 1, size_t(runsOnAt_[i + 1]))));
}

int PagePlan::keptLines(size_t i) const
{
    if (i >= rows_.size())
        return 0;
    return inked(i, size_t(blockEnd_[i]));
}

int PagePlan::neededLines(size_t i, int pageLines) const
{
    if (i >= rows_.size())
        return 0;
    const int kept = keptLines(i);
    if (kept <= pageLines)
        return kept;
    const size_t upTo = std::max(i + 1, std::min(size_t(blockEnd_[i]), size_t(runsOnAt_[i])));
    const int before = inked(i, upTo);
    if (before <= pageLines)
        return before;
    const int closed = rows_[i].lines + closing_[i];
    return closed <= pageLines ? closed : rows_[i].lines;
}

bool PagePlan::turnsBefore(size_t i, bool pageHasRows, int room, int pageLines) const
{
    if (!pageHasRows || i >= rows_.size())
        return false;
    if (keptWithPrevious(i)) {
        // Where what stands with it had room, it has room with what closes the printout too.
        const int closed = rows_[i].lines + closing_[i];
        return closing_[i] > 0 && !rows_[i].runsOn && room < closed && closed <= pageLines;
    }
    if (keptLines(i) <= room)
        return false;
    const size_t upTo = std::max(i + 1, std::min(size_t(blockEnd_[i]), size_t(runsOnAt_[i])));
    if (inked(i, upTo) <= room && upTo < size_t(blockEnd_[i]))
        return false;  // what may run on goes to the next page
    return room < neededLines(i, pageLines);
}

bool PagePlan::dropped(size_t i, bool atTop, int room) const
{
    if (i >= rows_.size() || rows_[i].kind != PlanKind::Blank)
        return false;
    if (atTop)
        return true;
    // What must stand under it: the rest of what stands with it, or where it ends that, what
    // stands together next, which the page may hold only without it (where the page cannot hold
    // that anyway, the blank line falls at its foot and is not missed).
    size_t next = i + 1;
    while (next < rows_.size() && rows_[next].kind == PlanKind::Blank)
        ++next;
    const int after = next >= rows_.size() ? 0 : glued_[next] ? under(i) : keptLines(next);
    return room < rows_[i].lines + after;
}

int PagePlan::lineNeeds(size_t i, int k) const
{
    if (i >= rows_.size())
        return 1;
    const PlanRow& r = rows_[i];
    const auto labels = [&r](int line) { return std::find(r.labels.begin(), r.labels.end(), line) != r.labels.end(); };
    int needs = 1;
    for (; k + 1 < r.lines && labels(k); ++k)
        ++needs;
    if (k + 1 < r.lines)
        return needs;
    const int below = under(i);
    // A label on the last line: with the first line of the row under it.
    if (labels(k) && below == 0 && i + 1 < rows_.size() && rows_[i + 1].kind != PlanKind::Blank)
        return needs + 1 + (rows_[i + 1].lines == 1 ? lineNeeds(i + 1, 0) - 1 : 0);
    return needs + below;
}

int PagePlan::repeatedSection(size_t i) const
{
    if (i >= rows_.size())
        return -1;
    return opens_[i] ? -1 : rows_[i].section;
}

std::vector<PagePlan::Page> PagePlan::pages(int firstLines, int pageLines,
                                            const std::function<int(int)>& repeatLines) const
{
    std::vector<Page> out;
    if (rows_.empty())
        return out;
    out.push_back({0, -1});
    int room = firstLines;
    bool hasRows = false;
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (dropped(i, !hasRows && out.size() > 1, room))
            continue;
        const int lines = rows_[i].lines;
        // Lines kept together taller than a page go as they come.
        if (turnsBefore(i, hasRows, room, pageLines) || (hasRows && lines > room)) {
            const int repeated = repeatedSection(i);
            out.push_back({i, repeated});
            room = pageLines - (repeated >= 0 && repeatLines ? repeatLines(repeated) : 0);
            hasRows = false;
        }
        room -= lines;
        hasRows = true;
    }
    return out;
}

PagePlan::Step PagePlan::stepAt(size_t i, int page, int rowsOnPage, int room, int pageLines) const
{
    if (dropped(i, page > 1 && rowsOnPage == 0, room))
        return Step::Drop;
    if (turnsBefore(i, rowsOnPage > 0, room, pageLines) || (rowsOnPage > 0 && room < 1))
        return Step::Turn;
    return Step::Print;
}

} // namespace vemo
