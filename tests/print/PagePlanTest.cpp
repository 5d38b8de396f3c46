// The page plan every printout shares: what stands together on a page, where pages turn and
// which section's headings a page repeats.
#include "print/PagePlan.h"
#include <gtest/gtest.h>

using namespace vemo;

namespace {
PlanRow row(PlanKind kind, int lines = 1, int section = 0, bool withPrevious = false, bool runsOn = false)
{
    return {kind, lines, section, withPrevious, runsOn};
}
constexpr PlanKind Title = PlanKind::Title, Heading = PlanKind::Heading, Row = PlanKind::Row, Total = PlanKind::Total,
                   Blank = PlanKind::Blank, Note = PlanKind::Note;
} // namespace

// A total stands with the row before it, a run of totals and the blank lines between them too;
// a title and headings with the first row under them; a row counts the lines it prints, a
// blank line none.
TEST(PagePlan, WhatStandsTogether)
{
    const PagePlan plan({row(Title, 2, 1), row(Heading, 2, 1), row(Blank, 1, 1), row(Row, 3, 1), row(Row, 3, 1),
                         row(Total, 1, 1), row(Blank, 1, 1), row(Total, 2, 1), row(Title, 1, 2), row(Row, 1, 2)});
    const struct {
        size_t at;
        bool glued;
        int kept;
    } cases[] = {
        {0, false, 7},  // the title, its headings and the first row (3 lines)
        {1, true, 5},   {3, true, 3},
        {4, false, 6},  // the last row with its total and the total under it
        {5, true, 3},   {7, true, 2},
        {8, false, 2},  // the next section's title with its first row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(plan.keptWithPrevious(c.at), c.glued);
        EXPECT_EQ(plan.keptLines(c.at), c.kept);
    }
    EXPECT_FALSE(plan.turnsBefore(4, true, 6));
    EXPECT_TRUE(plan.turnsBefore(4, true, 5));
    EXPECT_FALSE(plan.turnsBefore(4, false, 0));  // a page always takes its first row
    EXPECT_FALSE(plan.turnsBefore(5, true, 0));   // never between a total and its row
}

// A sheet never turns for a blank line: a row and its total stand at the foot of a page that
// has no room for the blank line after them, which is left out there, at the top of the next
// page, and where what follows fits the page only without it; one between two totals prints
// only where the page holds the totals under it too.
TEST(PagePlan, ABlankLineNeverTurnsASheet)
{
    // A holding's name over two lines, its total, the blank line after it; then the last, a run
    // of totals and the maker's line.
    const PagePlan plan({row(Row, 2), row(Total), row(Blank), row(Row, 2), row(Total), row(Blank), row(Total),
                         row(Blank), row(Total), row(Note, 1, 0, true)});
    EXPECT_EQ(plan.keptLines(0), 3);
    EXPECT_FALSE(plan.turnsBefore(0, true, 3));
    EXPECT_TRUE(plan.turnsBefore(0, true, 2));
    const struct {
        size_t at;
        bool atTop;
        int room;
        bool dropped;
    } cases[] = {
        {2, false, 7, false}, {2, false, 6, true},  // the next holding under it, or without it
        {2, false, 0, true},  {2, true, 40, true},  // at the foot of a page and the top of the next
        {5, false, 4, false}, {5, false, 3, true},   // the totals and the maker's line stand with
        {7, false, 3, false}, {7, false, 2, true},   // the row, the blank lines between them need not
        {1, true, 0, false},                         // only blank lines are left out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at << " room " << c.room);
        EXPECT_EQ(plan.dropped(c.at, c.atTop, c.room), c.dropped);
    }
    // Pages of six lines: the first holding, the rest (blank lines left out) on the second; a
    // page of nine holds every row, no blank line among them.
    const auto pages = plan.pages(6, 6, nullptr);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].first, 3u);
    EXPECT_EQ(plan.pages(9, 9, nullptr).size(), 1u);
    EXPECT_EQ(plan.pages(8, 8, nullptr).size(), 2u);
}

// A page that goes on with a section repeats that section's headings; one that opens with the
// section's own title or headings repeats none.
TEST(PagePlan, APageRepeatsTheHeadingsOfTheSectionItGoesOnWith)
{
    const PagePlan plan({row(Title, 1, 1), row(Heading, 1, 1), row(Row, 1, 1), row(Total, 1, 1), row(Title, 1, 7),
                         row(Heading, 1, 7), row(Row, 1, 7), row(Row, 1, 7), row(Total, 1, 7)});
    EXPECT_EQ(plan.repeatedSection(0), -1);
    EXPECT_EQ(plan.repeatedSection(2), 1);
    EXPECT_EQ(plan.repeatedSection(4), -1);
    EXPECT_EQ(plan.repeatedSection(5), -1);
    EXPECT_EQ(plan.repeatedSection(7), 7);
    // Pages of four lines, the repeated headings two: 0-3 | 4-6 | 7-8 under section 7's headings.
    const auto pages = plan.pages(4, 4, [](int) { return 2; });
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[1].first, 4u);
    EXPECT_EQ(pages[1].repeated, -1);
    EXPECT_EQ(pages[2].first, 7u);
    EXPECT_EQ(pages[2].repeated, 7);
}

// The notes under the last row run on to the next page where the page holds the rows and not
// them, their last line with the maker's line; what stands together taller than a page goes
// as it comes.
TEST(PagePlan, WhatAPageCannotHoldRunsOn)
{
    const PagePlan plan({row(Row), row(Row), row(Total, 1, 0, false), row(Note, 29, 0, true, true), row(Note, 1, 0, true)});
    EXPECT_EQ(plan.keptLines(1), 32);
    EXPECT_EQ(plan.neededLines(1, 40), 32);
    EXPECT_EQ(plan.neededLines(1, 20), 2);  // the notes run on
    // A page with room for the rows and not the notes keeps the rows; the notes run on.
    EXPECT_FALSE(plan.turnsBefore(1, true, 2, 40));
    EXPECT_TRUE(plan.turnsBefore(1, true, 1, 40));
    // Each line of the notes needs its own; the last, the maker's line too.
    EXPECT_EQ(plan.lineNeeds(3, 0), 1);
    EXPECT_EQ(plan.lineNeeds(3, 27), 1);
    EXPECT_EQ(plan.lineNeeds(3, 28), 2);
    const PagePlan tall({row(Row), row(Total, 50)});
    EXPECT_EQ(tall.neededLines(0, 20), 1);
}

// Where a page cannot hold the last row, its totals (each with a mark over lines of its own)
// and the maker's line, they go as they come, but the maker's line never opens a page by
// itself: the page turns before the last total where it has no room for it and the maker's
// line.
TEST(PagePlan, TheMakersLineNeverOpensAPageAlone)
{
    const PagePlan plan({row(Row, 2), row(Total), row(Blank), row(Total, 5), row(Blank), row(Note, 1, 0, true)});
    EXPECT_EQ(plan.keptLines(0), 9);
    // Pages of eight lines: the row and its total, then the totals with the maker's line.
    const auto pages = plan.pages(8, 8, nullptr);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].first, 3u);
    EXPECT_TRUE(plan.turnsBefore(3, true, 5, 8));
    EXPECT_FALSE(plan.turnsBefore(3, true, 6, 8));
    EXPECT_FALSE(plan.turnsBefore(3, false, 0, 8));  // a page always takes its first row
    EXPECT_FALSE(plan.turnsBefore(3, true, 5, 5));   // a page cannot hold the two: as they come
    EXPECT_FALSE(plan.turnsBefore(1, true, 0, 8));   // never between a total and its row otherwise
    // What runs on asks for no room before it: its last line goes with the maker's line.
    const PagePlan notes({row(Row), row(Total, 3), row(Note, 5, 0, true, true), row(Note, 1, 0, true)});
    EXPECT_FALSE(notes.turnsBefore(1, true, 3, 6));
    EXPECT_FALSE(notes.turnsBefore(2, true, 1, 6));
}

// A label ("Folder that cannot be reached:") never ends a page with what it labels opening the
// next: a line of the notes that labels the line under it needs the room for both, a run of
// labels all of theirs, a label on a row's last line the first line of the row under it (and
// what that line needs: the last note, the maker's line).
TEST(PagePlan, ALabelStandsWithTheLineItLabels)
{
    PlanRow notes = row(Note, 6, 0, true, true);
    notes.labels = {0, 2, 3};
    PlanRow label = row(Note, 2, 0, true, true);
    label.labels = {1};
    const PagePlan plan({row(Row), notes, label, row(Note, 1, 0, true, true), row(Note, 1, 0, true)});
    struct Case {
        size_t row;
        int line, needs;
    };
    for (const Case& c : {Case{1, 0, 2}, Case{1, 1, 1}, Case{1, 2, 3}, Case{1, 3, 2}, Case{1, 5, 1}, Case{2, 0, 1},
                          Case{2, 1, 3}, Case{3, 0, 2}}) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " line " << c.line);
        EXPECT_EQ(plan.lineNeeds(c.row, c.line), c.needs);
    }
}
