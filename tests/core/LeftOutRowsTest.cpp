// A report's grid built while files it reads were behind links into a folder away: every totals
// row says it leaves them out, beside the codes it leaves out for want of a price where it tells
// them, and note rows at the end name the files and the folders; with nothing left out the grid
// stays as built, byte for byte in its export.
#include "core/LeftOutRows.h"
#include "core/LeftEmpty.h"
#include "core/LinksAwayQuestion.h"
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

// A totals row is the one its builder flags, never one whose text speaks of a total: a
// security "Total Care Ltd" and a portfolio "Total Return Fund" were taken for totals and
// marked in their name or balance cell, and the mark of a real total went into a figure
// column or cut its label. Now each total that leaves a file out gets a row of its own under
// it, the rows as built stay as they were, and a run of totals one under the other shares one.
TEST(LeftOutRows, TheTotalsTheBuilderFlagsTakeAMarkRowOfTheirOwnUnderThem)
{
    const QString eqy = "/data/DORI1.EQY", bank = "/data/Bank1.b1", dep = "/data/DORI1.DEP";
    struct Row {
        QStringList cells;
        bool totals = false;
        QStringList sources;  // none: every file of the build
    };
    struct Case {
        const char* name;
        std::vector<Row> rows;
        QStringList marked;  // the grid's column-1 texts once marked ("" for a row as built)
    } const cases[] = {
        {"a total of every file, its label in column 2",
         {{{"", "Current Holdings Totals :", "", "5.00"}, true}},
         {"", "2 files left out of the total above"}},
        {"a section total of one file left out",
         {{{"Total", "Equities", "", NotReadText}, true, {"/DATA/dori1.eqy"}}},
         {"Total", "1 file left out of the total above"}},
        {"a section total of a file that was read is complete",
         {{{"Total", "Term Deposits", "", "7.00"}, true, {dep}}},
         {"Total"}},
        {"a run of totals shares one mark; a row between parts them",
         {{{"", "TOTALS", "1.00"}, true, {eqy}}, {{"", "Total BUYS", "2.00"}, true, {eqy}},
          {{"", "Total SELLS", "3.00"}, true, {eqy}}, {{""}}, {{"Total", "Portfolio Value", "6.00"}, true}},
         {"", "", "", "1 file left out of the totals above", "", "Total", "2 files left out of the total above"}},
        {"totals leaving out different counts are marked apart",
         {{{"Total", "Bank Accounts", "9.00"}, true, {bank, "/data/Bank1.b2"}}, {{"Total", "Portfolio Value", "9.00"}, true}},
         {"Total", "1 file left out of the total above", "Total", "2 files left out of the total above"}},
        {"names that read as totals are no totals",
         {{{"TCL", "Total Care Ltd", "100", "4.00"}}, {{"Total Return Fund", "7", "40.00", "40.00"}},
          {{"Code", "Total\nCost"}}},
         {"TCL", "Total Return Fund", "Code"}},
    };
    const std::vector<LinkAway> left = {{eqy, "/sync/vemo/DORI1.EQY", "/sync/vemo", false},
                                        {bank, "/sync/vemo/Bank1.b1", "/sync/vemo", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet s;
        int r = 0;
        for (const Row& row : c.rows) {
            putRow(s, ++r, row.cells);
            if (row.totals)
                s.setTotalsRow(r, row.sources);
        }
        const Sheet built = s;
        const std::vector<int> marks = MarkLeftOut(s, left);
        QStringList firstCells;
        int shown = 0;
        for (int k = 1; k <= s.maxRow() && !(s.isNoteRow(k) && !s.isMarkRow(k)); ++k) {
            if (s.isMarkRow(k)) {
                firstCells << s.textRC(k, 1);
                // The mark stands alone in its row, across the grid, in the notes' colour.
                EXPECT_EQ(rowTexts(s, k).join("").size(), s.textRC(k, 1).size());
                EXPECT_EQ(s.fontRC(k, 1).colour, 0xFFC00000u);
                continue;
            }
            if (rowTexts(s, k).join("").isEmpty() && k > r + int(marks.size()))
                break;  // the blank row before the notes
            ++shown;
            // Every row as built stands whole, in order, its cells untouched.
            EXPECT_EQ(rowTexts(s, k), rowTexts(built, shown));
            EXPECT_EQ(RowAfterMarks(shown, marks), k);
            firstCells << s.textRC(k, 1);
        }
        EXPECT_EQ(shown, r);
        EXPECT_EQ(firstCells, c.marked);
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

// A lost file's notes said only "Restore Selected File", so that after a backup set the copy
// holding its entries aside the user was sent to the backup's copy, which lacks them. The way
// back names the copy of each: the backup's, the one set aside (when and where), or none; the
// grid's notes and the window's notice say the same.
TEST(LeftOutRows, TheWayBackOfALostFileNamesTheCopyThatHoldsWhatItLacks)
{
    const QString aside = QDir::toNativeSeparators("/bak");
    auto lost = [](const char* path, const QString& copy) {
        LinkAway l{QString::fromLatin1(path), QString::fromLatin1(path), QString()};
        l.lost = true;
        l.copy = copy;
        return l;
    };
    const QString setAside = "/bak/vemo-set-aside-20261217-103105/DORI3.EQY";
    const struct {
        const char* what;
        std::vector<LinkAway> lost;
        QString wayBack;
    } cases[] = {
        {"the backup's copy", {lost("/data/DORI3.EQY", {})},
         "Restore Data From Backup brings it back with Restore Selected File of the backup's copy."},
        {"a copy set aside", {lost("/data/DORI3.EQY", setAside)},
         "Restore Data From Backup brings it back with Restore Selected File of the copy set aside on 17/12/2026 10:31:05 in "
             + aside + "."},
        {"no copy", {lost("/data/DORI3.EQY", files::NoLossCopy)},
         "No copy holds what it held (the backup held none of it when it was lost); a copy of your own put back in its "
         "place is taken."},
        {"two in the backup", {lost("/data/DORI3.EQY", {}), lost("/data/Bank3.b1", {})},
         "Restore Data From Backup brings each back with Restore Selected File of the backup's copy."},
        {"each its own", {lost("/data/DORI3.EQY", setAside), lost("/data/Bank3.b1", {}), lost("/data/DORI3.DEP", files::NoLossCopy)},
         "Restore Data From Backup brings each back with Restore Selected File of the copy that holds it: DORI3.EQY, the copy "
         "set aside on 17/12/2026 10:31:05 in " + aside + "; Bank3.b1, the backup's copy; DORI3.DEP, no copy (a copy of "
         "your own put back in its place is taken)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sheet s;
        putRow(s, 1, {"Total", "Portfolio Value", "", "350.00"});
        MarkLeftOut(s, c.lost);
        EXPECT_EQ(s.textRC(s.maxRow(), 1), c.wayBack);
        EXPECT_TRUE(LeftOutNotice(c.lost).text.contains(c.wayBack)) << LeftOutNotice(c.lost).text.toStdString();
    }
    // Many files, each with a copy of its own: the first few, and how many more.
    std::vector<LinkAway> many;
    for (int n = 1; n <= 40; ++n)
        many.push_back(lost(qPrintable(QStringLiteral("/data/DORI%1.EQY").arg(n)), n % 2 ? setAside : QString()));
    EXPECT_TRUE(LostWayBack(many).endsWith("; DORI3.EQY, the copy set aside on 17/12/2026 10:31:05 in " + aside
                                           + "; and 37 more, each with its copy as the program told it when it was lost."))
        << LostWayBack(many).toStdString();
    // A command's refusal says when it can be done again the same way.
    EXPECT_EQ(OnceBack({lost("/data/DORI3.EQY", setAside)}),
              "once it is back (your own copy put in its place, or the copy set aside on 17/12/2026 10:31:05 in " + aside
                  + " brought back with Restore Data From Backup)");
    EXPECT_EQ(OnceBack({lost("/data/DORI3.EQY", files::NoLossCopy)}),
              "once your own copy is put in its place (no copy holds what it held)");
    // A copy whose folder is no set-aside one is named by its path; the backup's, where the
    // backup folder is known, with it.
    EXPECT_EQ(LostCopyName("/home/u/mine/DORI3.EQY"), "the copy " + QDir::toNativeSeparators("/home/u/mine/DORI3.EQY"));
    EXPECT_EQ(LostCopyName({}, "/bak"), "the backup's copy in " + aside);
}
