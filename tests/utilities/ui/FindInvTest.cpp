// The search window: the code taken from its box, the grid it fills, its columns, its menus and
// the printed list.
#include "utilities/ui/FindInvWindow.h"
#include "print/PrintDevice.h"
#include "core/Format.h"
#include "support/PdfWords.h"
#include "UtilityWindowsFixture.h"
#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace vemo;
using vemo::testing::writeRecords;

namespace {

// Drives the search window over two seeded portfolios, 3 and 7, which both hold ABC, and reads the
// result back from the grid's sheet or from a printed PDF. A search starts with Enter in the code
// box or with the Find button, and its rows stay for the tests that tab through them or print
// them. The printing and menu tests also read the shared app and shell state, which they set to a
// known value before the action.
class FindInvTest : public UtilityWindows {
protected:
    FindInvTest()
    {
        writeRegister({{3, "Growth"}, {7, "Income"}});
        writeRecords<EqyRecord>(path("DORI3.EQY"), {buy("ABC", "20040105", 1500)});
        // Built with 0 units and then given 2.5, so the overall total has to carry a fraction:
        // 1500 + 2.5 = 1502.5. The lower-case code checks that a search for ABC finds this record
        // too.
        EqyRecord half = buy("abc", "20040105", 0);
        half.Units = half.Holding = ValMoney("2.5");
        writeRecords<EqyRecord>(path("DORI7.EQY"), {half});
        app.print.Font1Name = app.print.Font2Name = QStringLiteral("DejaVu Sans");
        app.print.Font1Size = app.print.Font2Size = QStringLiteral("9");
        // A fixed day, later than both purchases, keeps results independent of the day the tests
        // run.
        app.today = [] { return QDate(2004, 6, 30); };
    }
    static QStringList row(const Sheet& s, int r)
    {
        return {s.textRC(r, 1), s.textRC(r, 2), s.textRC(r, 3), s.textRC(r, 4)};
    }
};

} // namespace

TEST_F(FindInvTest, EnterSearchesForTheCodeInCapitals)
{
    FindInv w(app);
    w.resize(600, 400);
    showActive(&w);
    EXPECT_EQ(w.windowTitle(), "Search All Portfolios");
    // A reference to the grid's own sheet, so the checks after each search read its new contents.
    const Sheet& s = w.SS1->sheet();
    EXPECT_EQ(s.maxCol(), 4);
    EXPECT_EQ(s.colText(1), "Portfolio No.");
    EXPECT_EQ(s.colText(4), "Holding");
    EXPECT_NEAR(double(s.colWidth(2)) / s.colWidth(3), 3.0, 0.05);  // 4.5 W against 1.5 W
    // A column is never narrower than its heading.
    EXPECT_GE(w.SS1->widthToPixels(s.colWidth(1)),
              w.SS1->horizontalHeader()->fontMetrics().horizontalAdvance("Portfolio No."));

    QTest::keyClick(w.Text1, Qt::Key_Return);  // an empty box searches nothing
    EXPECT_EQ(s.maxRow(), 1);
    EXPECT_EQ(s.textRC(1, 2), "");

    QTest::keyClicks(w.Text1, " abc ");
    QTest::keyClick(w.Text1, Qt::Key_Return);
    EXPECT_EQ(w.Text1->text(), "ABC");
    EXPECT_EQ(w.searchCode(), "ABC");
    // Two holdings in rows 1 and 2, with the total in row 4.
    ASSERT_EQ(s.maxRow(), 4);
    EXPECT_EQ(row(s, 1), QStringList({"3", "Growth", "ABC", " 1500"}));
    EXPECT_EQ(row(s, 2), QStringList({"7", "Income", "ABC", " 2.5"}));
    EXPECT_EQ(row(s, 4), QStringList({"", "Overall Total", "", " 1502.5"}));
    EXPECT_EQ(s.style(1, 4).hAlign, HAlign::Right);
    EXPECT_FALSE(w.ProgressBar1->isVisible());
    EXPECT_TRUE(w.Text1->hasFocus());
    EXPECT_EQ(w.Text1->selectedText(), "ABC");  // the next code typed replaces it

    // The second search goes through the button, and its single message row must replace all four
    // earlier rows.
    w.Text1->setText("XYZ");
    w.Command1->click();
    ASSERT_EQ(s.maxRow(), 1);
    EXPECT_EQ(s.textRC(1, 2), "All Portfolios checked. No holdings for XYZ");
}

// Tab in the list of holdings found moved from cell to cell and never left it: the code box
// could not be reached again but by the mouse. Tab and Shift+Tab go on to the box and the
// Find button.
TEST_F(FindInvTest, TabInTheHoldingsFoundNeverReachedTheCodeBox)
{
    FindInv w(app);
    w.resize(600, 400);
    showActive(&w);
    QTest::keyClicks(w.Text1, "abc");
    QTest::keyClick(w.Text1, Qt::Key_Return);
    ASSERT_EQ(w.SS1->sheet().maxRow(), 4);
    // Each key goes to whichever widget has the focus, so the test follows the real tab order:
    // box, Find, list, and back to the box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // on to Find, and the list
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w.SS1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.Text1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.SS1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.Command1);
}

TEST_F(FindInvTest, PrintReportPrintsEachCopyAsItsOwnDocument)
{
    const QString pdf = path("search.pdf");
    int documents = 0;
    // Runs once for each document opened. Both copies go to the same path, so the count, not the
    // file, shows that there were two.
    app.print.OpenDevice = [pdf, &documents] {
        ++documents;
        return PrintDevice::pdf(pdf);
    };
    FindInv w(app);
    showActive(&w);
    w.Text1->setText("ABC");
    w.Command1->click();
    // Switched off first, so that finding it on afterwards proves the print command set it.
    shell.menusEnabled = false;
    // Queued before the trigger because the copies dialog is modal and holds up the test until it
    // closes. The timer fires inside the dialog's own event loop, enters 2 copies and presses its
    // button.
    QTimer::singleShot(0, [] {
        if (QWidget* d = QApplication::activeModalWidget()) {
            if (auto* copies = d->findChild<QLineEdit*>("Text1"))
                copies->setText("2");
            if (auto* b = d->findChild<QPushButton*>("Command1"))
                b->click();
        }
    });
    w.action("csPnt")->trigger();
    EXPECT_EQ(documents, 2);
    EXPECT_TRUE(shell.menusEnabled);
    const PdfDoc doc = readPdfWords(pdf);
    ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
    // One page, not two: the second copy is not appended to the first.
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].lineOf("Results"), QStringList({"Results", "of", "Search", "for", "ABC"}));
    EXPECT_EQ(doc.pages[0].lineOf("Income"), QStringList({"7", "Income", "ABC", "2.5"}));
}

TEST_F(FindInvTest, TheMenusAreThereAndCloseClosesTheWindow)
{
    FindInv w(app);
    showActive(&w);
    // The empty key sequence for csDisp means the action must exist but have no shortcut.
    const std::pair<const char*, QKeySequence> items[] = {
        {"csPage", QKeySequence(Qt::Key_F12)},
        {"csPrinter", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"csPnt", QKeySequence(Qt::CTRL | Qt::Key_F12)},
        {"csExit", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"csDisp", QKeySequence()},
    };
    for (const auto& [name, key] : items) {
        QAction* a = w.action(name);
        // Stops the test here if an action is missing, before the next line dereferences it.
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->shortcut(), key) << name;
    }
    w.action("csPage")->trigger();
    EXPECT_EQ(shell.opened, QStringList({"JUVPage"}));
    // Given a value first, so that the empty key at the end shows that closing cleared it.
    app.report.RepKey = QStringLiteral("Value");
    w.action("csExit")->trigger();
    settle();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(app.report.RepKey, "");
}
