// A report's grid built while files it reads were behind links into a folder away: every totals
// row says it leaves them out, beside the codes it leaves out for want of a price where it tells
// them, and note rows at the end name the files and the folders; with nothing left out the grid
// stays as built, byte for byte in its export.
#include "core/LeftOutRows.h"
#include "core/Sheet.h"
#include "core/SheetExport.h"
#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

using namespace vemo;
using files::LinkAway;

namespace {

// A row of texts from column 1; texts that read as amounts ("3.00") become money cells.
void putRow(Sheet& s, int r, const QStringList& cells)
{
    for (int c = 1; c <= cells.size(); ++c) {
        const QString& t = cells[c - 1];
        bool number = false;
        const double v = t.toDouble(&number);
        if (number)
            s.setMoney(r, c, Money::fromDoubleOrZero(v), t);
        else if (!t.isEmpty())
            s.setText(r, c, t);
    }
}

QStringList rowTexts(const Sheet& s, int r)
{
    QStringList out;
    for (int c = 1; c <= s.maxCol(); ++c)
        out << s.textRC(r, c);
    return out;
}

const std::vector<LinkAway> TwoAway = {{"/data/DORI1.EQY", "/sync/vemo/DORI1.EQY", "/sync/vemo", false},
                                       {"/data/Bank1.b1", "/sync/vemo/Bank1.b1", "/sync/vemo", false}};

} // namespace

TEST(LeftOutRows, EveryTotalsRowSaysItLeavesTheFilesOutAndNoOtherRowIsTouched)
{
    struct Case {
        const char* name;
        QStringList row;
        QStringList marked;  // empty: the row stays as it was
    } const cases[] = {
        {"code and label, the count cell empty", {"Total", "Equities", "", "100.00"},
         {"Total", "Equities", "2 files left out", "100.00"}},
        {"beside the codes left out for want of a price", {"Total", "Equities", "1 left out", "100.00"},
         {"Total", "Equities", "1 left out; 2 files left out", "100.00"}},
        {"label in column 2", {"", "TOTALS:", "", "5.00"}, {"", "TOTALS:", "2 files left out", "5.00"}},
        {"a grand total", {"Grand Total - All Portfolios", "", "3.00", " "},
         {"Grand Total - All Portfolios", "", "3.00", "2 files left out"}},
        {"a code's total, its name not known", {"Total", "", "", "4.00"}, {"Total", "", "2 files left out", "4.00"}},
        {"a total shown as missing", {"Total", "Bank Accounts", "", NotReadText},
         {"Total", "Bank Accounts", "2 files left out", NotReadText}},
        {"no room beside the label", {"", "Current Holdings Totals :", "1.00", "2.00"},
         {"", "Current Holdings Totals : (2 files left out)", "1.00", "2.00"}},
        {"a list's total after its date", {"", "", " Total:", "7.00", " "}, {"", "", " Total:", "7.00", "2 files left out"}},
        {"a parcel", {"XYZ", "Totalizer Ltd", "", "4.00"}, {}},
        {"a heading of two lines", {"Code", "Total\nCost", "", ""}, {}},
        {"a total of nothing (an empty list's)", {"", "", "TOTALS", " "}, {"", "", "TOTALS", "2 files left out"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet s;
        putRow(s, 1, c.row);
        const Sheet before = s;
        EXPECT_EQ(IsTotalsRow(s, 1), !c.marked.isEmpty());
        MarkLeftOut(s, TwoAway);
        EXPECT_EQ(rowTexts(s, 1), c.marked.isEmpty() ? rowTexts(before, 1) : c.marked);
        EXPECT_FALSE(s.isNoteRow(1));
    }
}

TEST(LeftOutRows, NotesAtTheEndNameEachFileAndTheFolderAcrossTheGrid)
{
    Sheet s;
    putRow(s, 1, {"Total", "Portfolio Value", "", "350.00"});
    const QByteArray unmarked = sheetToCsv(s, false);
    MarkLeftOut(s, {});
    EXPECT_EQ(sheetToCsv(s, false), unmarked);  // nothing left out: the grid as built
    EXPECT_FALSE(s.hasNoteRows());

    s.setColHidden(1, true);  // the notes go to the first column shown
    std::vector<LinkAway> left = TwoAway;
    left[1].empty = true;  // one of them into a folder that is there and holds nothing
    MarkLeftOut(s, left);
    ASSERT_EQ(s.maxRow(), 7);
    EXPECT_TRUE(rowTexts(s, 2).join("").isEmpty());  // a blank row before them
    EXPECT_FALSE(s.isNoteRow(2));
    const QStringList notes = {"Left out, as they cannot be read now (neither shown nor counted in any total):",
                               QDir::toNativeSeparators("/data/DORI1.EQY"), QDir::toNativeSeparators("/data/Bank1.b1"),
                               "Folder that cannot be reached or holds nothing (a disk or share not mounted):",
                               QDir::toNativeSeparators("/sync/vemo")};
    for (int r = 3; r <= 7; ++r) {
        EXPECT_TRUE(s.isNoteRow(r));
        EXPECT_EQ(s.textRC(r, 2), notes[r - 3]);
        EXPECT_TRUE(s.textRC(r, 1).isEmpty());
    }
    // The note moves with its row.
    s.insertRows(1, 1);
    EXPECT_TRUE(s.isNoteRow(4));
    EXPECT_FALSE(s.isNoteRow(3));
    const Sheet copy = s;
    EXPECT_TRUE(copy.isNoteRow(8));
}
