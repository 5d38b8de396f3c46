/*
 * Checks that a grid saved as CSV or as an XLSX workbook reads back with the same contents, and
 * that a failed save is reported without spoiling the file already there. Small sheets built in
 * memory go through the writers into a temporary folder, and the tests then read the bytes, or
 * single parts of the packed workbook, back from disk. The later tests make saves fail on purpose,
 * by capping file sizes or by failing one numbered I/O step at a time. They accept just two
 * results: the old file with an error, or a complete new workbook.
 */
#include "core/SheetExport.h"
#include "support/FileSizeLimit.h"
#include "support/IoFaults.h"
#include "support/TempDir.h"
#include "support/XlsxParts.h"
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vemo;

namespace {

// Reads RFC 4180 text back into rows of fields.
QList<QStringList> parseCsv(const QString& text)
{
    // A row is added only when its CR LF is met, so text after the last line break is dropped. A
    // right row count therefore also shows that the last row was ended properly.
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // The quoted state is tested first because commas and line breaks inside quotes belong to
        // the field and must not end it.
        if (quoted) {
            // A doubled quote stands for one quote, and the extra step skips its second half. In
            // "Smith, J ""Jr""" the last three quotes read as one literal quote and then the
            // closing one.
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (ch == '"') {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            row << field;
            field.clear();
        } else if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            row << field;
            field.clear();
            rows << row;
            row.clear();
            ++i;
        } else {
            // A CR or LF on its own outside quotes also lands here, as only the pair ends a row.
            field += ch;
        }
    }
    return rows;
}

// Each cell holds something that can go wrong in an export: a comma with quotes, padding blanks, a
// line break inside a cell or a heading, and a last row with two cells left unset. Money is raw at
// four decimals, so -12345000 is -1234.5, and its display text "(1,234.50)" is kept beside it. The
// CSV tests expect that text, the workbook tests the value.
Sheet smallSheet()
{
    Sheet s(3, 3);
    s.setColText(1, "Code");
    s.setColText(2, "Total\r\nCost");
    s.setColText(3, "Note");
    s.setText(1, 1, "BHP");
    s.setMoney(1, 2, Money::fromRaw(-12345000), "(1,234.50)", "#,##0.00;(#,##0.00)");
    s.setText(1, 3, "Smith, J \"Jr\"");
    s.setText(2, 1, "  ANZ  ");
    s.setNumber(2, 2, 0.125, "12.5%", "0.0%");
    s.setText(2, 3, "two\r\nlines");
    s.setText(3, 1, "Total");
    return s;
}

} // namespace

TEST(SheetExport, CsvQuotesWhatWouldShiftFieldsOrRows)
{
    const Sheet s = smallSheet();
    const QByteArray csv = sheetToCsv(s, true);
    // The line break in the "Total Cost" heading becomes a blank, so the heading needs no quotes
    // and stays on one line.
    EXPECT_TRUE(csv.startsWith("Code,Total Cost,Note\r\n"));
    EXPECT_TRUE(csv.contains("BHP,\"(1,234.50)\",\"Smith, J \"\"Jr\"\"\"\r\n"));

    const auto rows = parseCsv(QString::fromUtf8(csv));
    ASSERT_EQ(rows.size(), 4);  // heading + three rows: nothing shifted
    for (const auto& r : rows)
        EXPECT_EQ(r.size(), 3);
    EXPECT_EQ(rows[1][1], "(1,234.50)");
    EXPECT_EQ(rows[1][2], "Smith, J \"Jr\"");
    EXPECT_EQ(rows[2][0], "ANZ");  // cell texts are trimmed
    EXPECT_EQ(rows[2][2], "two\r\nlines");
    // Cells that were not set still give empty fields, which keeps the row at three columns.
    EXPECT_EQ(rows[3], (QStringList{"Total", "", ""}));

    // Without headings the file starts with the first row.
    EXPECT_TRUE(sheetToCsv(s, false).startsWith("BHP,"));
}

TEST(SheetExport, CsvFileIsWrittenAndFailuresReported)
{
    TestFolder dir;
    const QString path = dir.file("OPTR7.csv");
    // An older file is put there first, so the save has to replace it and not merely create one.
    dir.write("OPTR7.csv", "old");
    ASSERT_FALSE(writeSheetCsv(smallSheet(), path, false));
    // The literal is split before BHP because a hex escape takes every hex digit that follows:
    // joined, the B would be read as part of \xBF.
    EXPECT_TRUE(dir.read("OPTR7.csv").startsWith("\xEF\xBB\xBF" "BHP,"));

    const FileError e = writeSheetCsv(smallSheet(), dir.file("missing/OPTR7.csv"), false);
    EXPECT_TRUE(e);
    EXPECT_EQ(e.number, FileErr::PathNotFound);
}

TEST(SheetExport, CsvFileKeepsAccentsAndTheEuroSign)
{
    TestFolder dir;
    Sheet s(1, 2);
    s.setText(1, 1, QStringLiteral("Soci\u00e9t\u00e9 G\u00e9n\u00e9rale"));
    s.setText(1, 2, QStringLiteral("\u20ac12.50"));
    ASSERT_FALSE(writeSheetCsv(s, dir.file("fr.csv"), false));
    const QByteArray bytes = dir.read("fr.csv");
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // The three bytes of the UTF-8 mark are skipped, so the comparison covers just the text and
    // its line end.
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)),
              QStringLiteral("Soci\u00e9t\u00e9 G\u00e9n\u00e9rale,\u20ac12.50\r\n"));
}

TEST(SheetExport, HeadingLineText)
{
    EXPECT_EQ(headingLineText(" Total\r\nCost "), "Total Cost");
    EXPECT_EQ(headingLineText("A\r\nB\r\nC"), "A B\r\nC");  // only the first break
    EXPECT_EQ(headingLineText("Units\nHeld"), "Units Held");
    EXPECT_EQ(headingLineText(""), "");
}

TEST(SheetExport, NumberPatternsBecomeSpreadsheetFormats)
{
    // Each doubled backslash is one in the string, and it makes the next character literal. So 0/0
    // must come out with its slash escaped, while percent signs, dollar signs and quoted text pass
    // through unchanged.
    const struct { const char* ours; const char* excel; } cases[] = {
        {"#,##0.00", "#,##0.00"},
        {"#,##0.00;(#,##0.00)", "#,##0.00;(#,##0.00)"},
        {"0.0\\%", "0.0\\%"},
        {"0.00%", "0.00%"},
        {"$#,##0", "$#,##0"},
        {"0.000 \"cps\"", "0.000 \"cps\""},
        {"0.00E", "0.00\\E"},  // a literal letter, not an exponent
        {"0/0", "0\\/0"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(excelNumberFormat(c.ours), c.excel) << c.ours;
}

TEST(SheetExport, XlsxKeepsNumbersFormatsWidthsAndHiddenColumns)
{
    TestFolder dir;
    Sheet s = smallSheet();
    s.setColWidth(1, 2560);  // ten characters
    s.setColHidden(3, true);
    SheetFont f;
    f.name = "Times New Roman";
    f.size = 12;
    f.bold = true;
    // Ranges are given as first row, first column, last row, last column, so this is the whole of
    // row 3.
    s.setFont({3, 1, 3, 3}, f);
    const QString path = dir.file("OPTR7.xlsx");
    dir.write("OPTR7.xlsx", "old");
    const FileError e = writeSheetXlsx(s, path, true);
    ASSERT_FALSE(e) << e.description.toStdString();

    const QString sheetXml = vemo::test::XlsxPart(path, "xl/worksheets/sheet1.xml");
    const QString styles = vemo::test::XlsxPart(path, "xl/styles.xml");
    const QString strings = vemo::test::XlsxPart(path, "xl/sharedStrings.xml");
    ASSERT_FALSE(sheetXml.isEmpty());

    // Row 1 holds the headings, so grid row 1 is spreadsheet row 2.
    EXPECT_TRUE(strings.contains("Total Cost"));
    // The money and the percentage are numbers, not their display texts.
    EXPECT_TRUE(QRegularExpression(R"(<c r="B2"[^>]*><v>-1234.5</v></c>)").match(sheetXml).hasMatch()) << sheetXml.toStdString();
    // The headings push grid row 2 down to spreadsheet row 3, and column 2 is B. The stored value
    // is 0.125, although the cell shows 12.5%.
    EXPECT_TRUE(QRegularExpression(R"(<c r="B3"[^>]*><v>0.125</v></c>)").match(sheetXml).hasMatch());
    EXPECT_FALSE(strings.contains("(1,234.50)"));
    EXPECT_TRUE(styles.contains("formatCode=\"#,##0.00;(#,##0.00)\""));
    EXPECT_TRUE(styles.contains("formatCode=\"0.0%\""));
    // Texts are there, commas and quotes included.
    EXPECT_TRUE(strings.contains("Smith, J &quot;Jr&quot;") || strings.contains("Smith, J \"Jr\""));
    // Widths and the hidden column.
    EXPECT_TRUE(QRegularExpression(R"(<col min="1" max="1" width="10.7109375")").match(sheetXml).hasMatch()
                || QRegularExpression(R"(<col min="1" max="1" width="10)").match(sheetXml).hasMatch())
        << sheetXml.toStdString();
    EXPECT_TRUE(QRegularExpression(R"(<col min="3" max="3"[^>]*hidden="1")").match(sheetXml).hasMatch());
    // The bold 12-point font of the total row.
    EXPECT_TRUE(QRegularExpression(R"(<font><b/><sz val="12"/>(<color [^>]*/>)?<name val="Times New Roman"/>)").match(styles).hasMatch())
        << styles.toStdString();
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(SheetExport, XlsxKeepsThinAndDoubleBorders)
{
    TestFolder dir;
    Sheet s = smallSheet();
    // Of the five flags only the last is set, which draws the bottom edge of each cell. The first
    // flag would draw an outline round the range instead.
    s.setBorder({2, 1, 2, 3}, false, false, false, false, true, BorderLine::Thin);
    s.setBorder({3, 1, 3, 3}, false, false, false, false, true, BorderLine::Double);
    const QString path = dir.file("PVAL1.xlsx");
    ASSERT_FALSE(writeSheetXlsx(s, path, false));
    const QString styles = vemo::test::XlsxPart(path, "xl/styles.xml");
    EXPECT_TRUE(styles.contains("<bottom style=\"thin\">")) << styles.toStdString();
    EXPECT_TRUE(styles.contains("<bottom style=\"double\">")) << styles.toStdString();
}

TEST(SheetExport, XlsxFailureLeavesTheOldFileAndIsReported)
{
    TestFolder dir;
    const FileError e = writeSheetXlsx(smallSheet(), dir.file("nope/OPTR7.xlsx"), false);
    EXPECT_TRUE(e);
    EXPECT_EQ(e.number, FileErr::PathNotFound);

    // A text longer than a spreadsheet cell holds makes the library refuse; the old file
    // stays as it was.
    Sheet big(1, 1);
    // Excel cells hold at most 32,767 characters, so 40,000 is well past the limit.
    big.setText(1, 1, QString(40000, 'x'));
    dir.write("big.xlsx", "old");
    const FileError e2 = writeSheetXlsx(big, dir.file("big.xlsx"), false);
    EXPECT_TRUE(e2);
    EXPECT_EQ(dir.read("big.xlsx"), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

namespace {
// A grid whose sheet part is many times the size of the packed file.
Sheet longSheet()
{
    // The rows are highly repetitive, so they pack very small. That gap between unpacked and
    // packed size is what the capped saves rely on.
    Sheet s(3000, 3);
    for (int r = 1; r <= 3000; ++r) {
        s.setText(r, 1, "BHP");
        s.setNumber(r, 2, r * 1.5, QString::number(r * 1.5), "#,##0.00");
        s.setText(r, 3, "parcel");
    }
    return s;
}

QStringList exportFolderFiles(const TestFolder& t)
{
    // Hidden files are listed too, so a temporary file left behind under a dot name would show up.
    return QDir(t.path()).entryList(QDir::Files | QDir::Hidden);
}
} // namespace

TEST(SheetExport, XlsxWithWritesCappedMidFileIsAFailureNotACorruptFile)
{
    // The library wrote its parts to files of its own, did not notice that the writes failed,
    // and packed what was there: a damaged workbook replaced the old one, reported as saved.
    TestFolder dir;
    const Sheet s = longSheet();
    // A save without a cap comes first, to learn the size of the package.
    ASSERT_FALSE(writeSheetXlsx(s, dir.file("whole.xlsx"), true));
    const QByteArray whole = dir.read("whole.xlsx");
    ASSERT_TRUE(xlsxPackageComplete(whole));
    const QString sheetXml = vemo::test::XlsxPart(dir.file("whole.xlsx"), "xl/worksheets/sheet1.xml");
    ASSERT_GT(sheetXml.size(), 4 * whole.size());  // the cap below cuts the part, not the package

    dir.write("OPTR7.xlsx", "old");
    FileError e;
    {
        // The limit applies to each file written. If the package were 50,000 bytes, the cap would
        // be 100,000 and the sheet part over 200,000: the part is cut, although the finished
        // package would have fitted.
        FileSizeLimit limit(rlim_t(whole.size() * 2));
        e = writeSheetXlsx(s, dir.file("OPTR7.xlsx"), true);
    }
    EXPECT_EQ(e.number, FileErr::DiskFull);
    EXPECT_EQ(dir.read("OPTR7.xlsx"), "old");
    EXPECT_EQ(exportFolderFiles(dir), (QStringList{"OPTR7.xlsx", "whole.xlsx"}));
}

TEST(SheetExport, APackageCutOrDamagedAnywhereIsNotComplete)
{
    TestFolder dir;
    ASSERT_FALSE(writeSheetXlsx(smallSheet(), dir.file("a.xlsx"), true));
    const QByteArray whole = dir.read("a.xlsx");
    ASSERT_TRUE(xlsxPackageComplete(whole));
    // A zip archive without a comment ends in a 22-byte record. Cutting 23 bytes removes all of it
    // and one byte more, while cutting one byte leaves it just short.
    for (qsizetype cut : {qsizetype(0), qsizetype(4), whole.size() / 3, whole.size() - 23, whole.size() - 1})
        EXPECT_FALSE(xlsxPackageComplete(whole.left(cut))) << cut;
    QByteArray flipped = whole;
    // The length and the end record stay as they were, so only a check of the contents can notice
    // this change.
    flipped[60] = char(flipped[60] ^ 0x55);  // inside the first member's packed data
    EXPECT_FALSE(xlsxPackageComplete(flipped));
    // Four signature bytes and 18 zeros make the 22-byte end record of a zip with no members: a
    // valid archive, but no workbook.
    EXPECT_FALSE(xlsxPackageComplete(QByteArray("PK\x05\x06") + QByteArray(18, '\0')));  // empty archive
}

TEST(SheetExport, EachFailedStepOfAnXlsxSaveKeepsTheOldFileOrTheWholeNewOne)
{
    TestFolder dir;
    const Sheet s = longSheet();
    dir.write("OPTR7.xlsx", "old");
    // One undisturbed save is recorded to count its steps; the loop below then repeats the save,
    // failing step 1, step 2 and so on up to that count.
    int count = 0;
    {
        IoSteps all;
        ASSERT_FALSE(writeSheetXlsx(s, dir.file("OPTR7.xlsx"), true));
        count = int(all.steps.size());
        EXPECT_EQ(all.steps.last(), "sync folder");
        // The rename must come after the new file is written and closed, since it is what replaces
        // the old one. Flushing the folder afterwards makes the rename itself last.
        EXPECT_EQ(all.steps.at(count - 2), "rename");
    }
    const QByteArray fresh = dir.read("OPTR7.xlsx");
    const QString freshSheet = vemo::test::XlsxPart(dir.file("OPTR7.xlsx"), "xl/worksheets/sheet1.xml");
    // An error together with a complete new file is allowed, because the folder flush can fail
    // after the rename has already happened. The old file without an error is not. Sheet parts are
    // compared, so the packages need not match byte for byte.
    auto check = [&](const FileError& e, const std::string& what) {
        const QByteArray now = dir.read("OPTR7.xlsx");
        if (now == "old") {
            EXPECT_TRUE(e) << what;  // kept, and said so
        } else {
            EXPECT_TRUE(xlsxPackageComplete(now)) << what;
            EXPECT_TRUE(vemo::test::XlsxPart(dir.file("OPTR7.xlsx"), "xl/worksheets/sheet1.xml") == freshSheet) << what;
        }
        EXPECT_EQ(exportFolderFiles(dir), QStringList{"OPTR7.xlsx"}) << what;
    };
    // The steps of our own: creating the file, flushing, closing, renaming, flushing the folder.
    for (int n = 1; n <= count; ++n) {
        // The old file is put back before the failing steps are set up, so writing it is not
        // disturbed by them.
        dir.write("OPTR7.xlsx", "old");
        IoSteps fail(n);
        const FileError e = writeSheetXlsx(s, dir.file("OPTR7.xlsx"), true);
        EXPECT_TRUE(e) << IoSteps::name(n);
        check(e, IoSteps::name(n));
    }
    // The library's own writes, cut at sizes up to beyond the whole package.
    int failed = 0, saved = 0;
    // The caps run 0, 512, 1536, 3584 and so on. They go far beyond the package size because the
    // unpacked parts are much larger than the package and must fit under the cap too.
    for (rlim_t cap = 0; cap < rlim_t(fresh.size()) * 40; cap = cap * 2 + 512) {
        dir.write("OPTR7.xlsx", "old");
        FileError e;
        {
            FileSizeLimit limit(cap);
            e = writeSheetXlsx(s, dir.file("OPTR7.xlsx"), true);
        }
        check(e, "limit " + std::to_string(cap));
        EXPECT_TRUE(!e || e.number == FileErr::DiskFull) << cap;  // a file-size limit is a full disk
        ++(e ? failed : saved);
    }
    // These counts show that the range of caps reached both outcomes; otherwise the loop could
    // pass without testing one of them.
    EXPECT_GT(failed, 3);
    EXPECT_GT(saved, 0);
}
