// The fixed values window: amounts reformatted as typed, the question on closing after an
// edit (not after a sort), deleting rows, the right-click menu, and a file it could not read.
#include "marketvalues/ui/StaticMVWindow.h"
#include "widgets/ChildWindow.h"
#include "marketvalues/ui/MarketValueFixture.h"
#include "print/PrintDevice.h"
#include "support/PdfWords.h"
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QLabel>
#include <QMenu>
#include "support/Keyboard.h"
#include "support/GridTyping.h"
#include <QMessageBox>
#include "support/IoFaults.h"
#include "support/PipeInPlace.h"
#include "support/ReadCuts.h"
#include <cstring>
#include <QFileInfo>
#include <optional>

using namespace vemo;

namespace {

class StaticMVTest : public MarketValueFixture {
protected:
    std::unique_ptr<StaticMV> open()
    {
        auto w = std::make_unique<StaticMV>(app);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    static QStringList rows(const StaticMV& w)
    {
        QStringList out;
        const Sheet& s = w.grid()->sheet();
        for (int r = 1; r <= s.maxRow(); ++r)
            out << s.textRC(r, 1) + QLatin1Char('|') + s.textRC(r, 2);
        return out;
    }
};

} // namespace

TEST_F(StaticMVTest, AmountsAreReformattedAndAnEditAsksOnClosing)
{
    writeData("StaticMV.dat", "BHP,41.5\r\nanz,2\r\n");
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "Static Market Values List");
    EXPECT_EQ(w->findChild<QLabel*>("Label1")->text(),
              "Market values that dont change often can be entered in this list - the system will use "
              "these values when creating a market value list");
    EXPECT_EQ(rows(*w), QStringList({"BHP|41.50", "ANZ|2.00", "|"}));
    EXPECT_FALSE(w->changed());

    SheetView* g = w->grid();
    type(g, 3, 1, "wow");
    EXPECT_EQ(g->sheet().textRC(3, 1), "WOW");
    type(g, 3, 2, "1.23456");
    EXPECT_EQ(g->sheet().textRC(3, 2), "1.235");
    type(g, 1, 2, "1234.5");
    EXPECT_EQ(g->sheet().textRC(1, 2), "1,234.50");
    type(g, 2, 2, "abc");
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->text, "Price must be numeric.");
    EXPECT_EQ(prompter.lastMessage()->title, "Vemo Portfolio Manager");
    EXPECT_TRUE(g->isEditing());
    QTest::keyClick(g->viewport()->findChild<QLineEdit*>(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(w->changed());

    prompter.clear();
    EXPECT_TRUE(w->close());  // answered Yes: saved
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastMessage()->text, "List has changed. Save changes?");
    EXPECT_EQ(prompter.lastMessage()->title, "Static Market Values");
    EXPECT_EQ(readData("StaticMV.dat"), "BHP,1234.50\r\nANZ,2.00\r\nWOW,1.235\r\n");
}

TEST_F(StaticMVTest, OnlyASortOrAnAddedRowAsksNothing)
{
    writeData("StaticMV.dat", "ZZZ,1\r\nAAA,2\r\n");
    auto w = open();
    w->smvSort_Click();
    w->smvAdd_Click();
    EXPECT_EQ(rows(*w), QStringList({"AAA|2.00", "ZZZ|1.00", "|", "|"}));
    EXPECT_FALSE(w->changed());
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(readData("StaticMV.dat"), "ZZZ,1\r\nAAA,2\r\n");  // the old order stays
}

TEST_F(StaticMVTest, DeleteRowsAndTheRightClickMenu)
{
    writeData("StaticMV.dat", "A,1\r\nB,2\r\nC,3\r\nD,4\r\n");
    auto w = open();
    SheetView* g = w->grid();
    g->setActiveCell(2, 1);
    g->selectionModel()->select(QItemSelection(g->model()->index(1, 0), g->model()->index(2, 0)),
                                QItemSelectionModel::ClearAndSelect);
    QMenu* menu = w->SS1_RClick(2, QPoint(10, 10));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "&Delete Row");
    EXPECT_EQ(g->selectedRows(), std::vector<int>({2, 3}));
    menu->close();

    prompter.answers = {MsgAnswer::Cancel};
    w->DelSMV();
    EXPECT_EQ(prompter.lastMessage()->text, "Delete items 2 to 3 ?");
    EXPECT_EQ(prompter.lastMessage()->title, "Delete Rows");
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::OkCancel);  // closing asks before it saves
    EXPECT_EQ(g->sheet().maxRow(), 5);
    EXPECT_FALSE(w->changed());
    w->DelSMV();
    EXPECT_EQ(rows(*w), QStringList({"A|1.00", "D|4.00", "|"}));
    EXPECT_TRUE(w->changed());
    ASSERT_TRUE(w->SaveList());
    EXPECT_EQ(readData("StaticMV.dat"), "A,1.00\r\nD,4.00\r\n");
    EXPECT_FALSE(w->changed());

    // Deleting the last rows leaves the selection on the new last row.
    g->setActiveCell(3, 1);
    g->selectionModel()->select(g->model()->index(2, 0), QItemSelectionModel::ClearAndSelect);
    w->DelSMV();
    EXPECT_EQ(prompter.lastMessage()->text, "Delete row 3 ?");
    EXPECT_EQ(g->sheet().maxRow(), 2);
    EXPECT_EQ(g->currentIndex().row(), 1);
}

TEST_F(StaticMVTest, AFailedSaveIsReportedAndTheEditsStay)
{
    auto w = open();
    EXPECT_TRUE(prompter.shown.isEmpty());
    type(w->grid(), 1, 1, "ABC");
    type(w->grid(), 1, 2, "2");
    {
        const IoSteps diskFull(1);  // the new file cannot be made
        EXPECT_FALSE(w->SaveList());
    }
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    EXPECT_TRUE(w->changed());
    prompter.answers = {MsgAnswer::Yes, MsgAnswer::Ok};
    const IoSteps diskFull(1);
    EXPECT_FALSE(w->close());  // Yes, and the save failed: the window stays
    EXPECT_EQ(w->grid()->sheet().textRC(1, 1), "ABC");
    EXPECT_FALSE(QFileInfo::exists(app.settings.DataPath + "StaticMV.dat"));
}

// A folder or a pipe where the file should be was taken for no file: an empty list, which a
// save then put in its place; a file whose read failed part-way lost every fixed value after
// the failure. Each is told as the window opens (the failing read by its file and the system's
// reason), and the list is not saved over it.
TEST_F(StaticMVTest, AFileThatCannotBeReadWholeIsToldAndNotSavedOver)
{
    enum Kind { Folder, Pipe, CutPartWay };
    const QString path = app.settings.DataPath + "StaticMV.dat";
    const QByteArray held = "AAA,1.50\r\nBBB,2.94\r\nCCC,3.00\r\n";
    for (const Kind kind : {Folder, Pipe, CutPartWay}) {
        SCOPED_TRACE(int(kind));
        std::optional<PipeInPlace> fifo;
        std::optional<vemo::testing::ReadCut> cut;
        if (kind == Pipe)
            ASSERT_TRUE(fifo.emplace(path).made());
        else if (kind == Folder)
            QDir().mkpath(path);
        else {
            writeData("StaticMV.dat", held);
            cut.emplace("staticmv.dat", 15, EIO);  // after "BBB,2."
        }
        prompter.clear();
        auto w = open();
        const QString told = kind == CutPartWay
            ? "There is a device problem. Check and retry\nDevice I/O error (read): " + QDir::toNativeSeparators(path) + ": "
                + QString::fromLocal8Bit(std::strerror(EIO))
            : "There is an unexpected error - Not a file: " + QDir::toNativeSeparators(path);
        ASSERT_EQ(prompter.messages(), QStringList{told});
        EXPECT_EQ(prompter.lastMessage()->title, "Error");
        EXPECT_EQ(rows(*w), QStringList{"|"}) << "a value read before the failure was shown";
        type(w->grid(), 1, 1, "ABC");
        type(w->grid(), 1, 2, "2");
        EXPECT_FALSE(w->SaveList());
        EXPECT_EQ(prompter.lastMessage()->text, "StaticMV.dat could not be read in full, so it is not saved over.");
        EXPECT_EQ(QFileInfo(path).isDir(), kind == Folder);
        EXPECT_FALSE(fifo && fifo->waited()) << "the window waited on the pipe";
        prompter.answers = {MsgAnswer::No};
        w->close();
        w.reset();
        fifo.reset();
        cut.reset();
        if (kind == CutPartWay)
            EXPECT_EQ(readData("StaticMV.dat"), held);
        QFile::remove(path);
        QDir().rmdir(path);
    }
}

TEST_F(StaticMVTest, ThePrintoutIsHeadedByTheTitleAndTheDateOnOneLine)
{
    writeData("StaticMV.dat", "BHP,41.5\r\n");
    const QString pdf = dir.file("static.pdf");
    app.print.OpenDevice = [pdf] { return PrintDevice::pdf(pdf); };
    auto w = open();
    QTimer::singleShot(0, [] {
        if (QWidget* d = QApplication::activeModalWidget())
            if (auto* b = d->findChild<QPushButton*>("Command1"))
                b->click();
    });
    w->smvPrint_Click();
    const PdfDoc doc = readPdfWords(pdf);
    ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].lineOf("Static"), QStringList({"Static", "Market", "Values", "List", "06/01/2004"}));
    EXPECT_EQ(doc.pages[0].count("06/01/2004"), 1);
    EXPECT_EQ(doc.pages[0].count("BHP"), 1);
}

// Codes and amounts typed key by key with Tab between them as the window opens, each row after
// the first added from the keyboard (Alt+E, A): all kept, a code no longer than a code.
TEST_F(StaticMVTest, CodesAndAmountsTypedWithTabBetweenThemAreAllKept)
{
    auto w = open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ASSERT_TRUE(vemo::test::typeRowsWithTab({{"bhp", "41.5"}, {"cbaxyz123", "72"}, {"nab", ".5"}},
                                            [] { return vemo::test::pressMenuCommand(Qt::Key_E, Qt::Key_A); }));
    EXPECT_FALSE(w->grid()->isEditing());
    EXPECT_EQ(rows(*w), QStringList({"BHP|41.50", "CBAXYZ|72.00", "NAB|0.50"}));
    EXPECT_TRUE(prompter.shown.isEmpty());
    ASSERT_TRUE(w->SaveList());
    EXPECT_EQ(readData("StaticMV.dat"), "BHP,41.50\r\nCBAXYZ,72.00\r\nNAB,.50\r\n");
}

// Escape at "List has changed. Save changes?" answered No: the amount typed was gone with the
// window. Escape keeps the window with it; the file is as it was.
TEST_F(StaticMVTest, EscapeAtTheSaveQuestionThrewTheTypedAmountAway)
{
    writeData("StaticMV.dat", "BHP,41.5\r\n");
    auto w = open();
    installWindowKeys(w.get());  // as the main window gives them
    ASSERT_TRUE(vemo::test::showActive(w.get()));
    SheetView* g = w->grid();
    g->setFocus();
    g->setActiveCell(1, 2);
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("42")));  // the cell still open
    prompter.answers = {MsgAnswer::Cancel};                       // what Escape answers
    ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_F4, Qt::ControlModifier));
    ASSERT_EQ(prompter.messages(), QStringList{"List has changed. Save changes?"});
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNoEscapeKeeps);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(g->sheet().textRC(1, 2), "42.00");
    EXPECT_EQ(readData("StaticMV.dat"), "BHP,41.5\r\n");
    prompter.answers = {MsgAnswer::No};
    EXPECT_TRUE(w->close());
    EXPECT_EQ(readData("StaticMV.dat"), "BHP,41.5\r\n");
}

// Lines the list could not show were dropped without a word, and the next save rewrote the
// file without them: they are told as the window opens and kept by every save after the rows.
TEST_F(StaticMVTest, LinesTheListCannotShowAreToldAsItOpensAndKeptBySave)
{
    writeData("StaticMV.dat", "BHP,41.5\r\nANZ,two\r\nnote to self\r\nCBA,30\r\n");
    auto w = open();
    EXPECT_EQ(rows(*w), QStringList({"BHP|41.50", "CBA|30.00", "|"}));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.lastMessage()->title, "Static Market Values");
    EXPECT_EQ(prompter.lastMessage()->text,
              "These lines of " + QDir::toNativeSeparators(app.settings.DataPath + "StaticMV.dat")
                  + " are not a code and an amount that this list can show:\nANZ,two\nnote to self\n\n"
                    "They stay in the file as they are when the list is saved.");
    prompter.clear();
    type(w->grid(), 2, 2, "31");
    ASSERT_TRUE(w->SaveList());
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(readData("StaticMV.dat"), "BHP,41.50\r\nCBA,31.00\r\nANZ,two\r\nnote to self\r\n");
    ASSERT_TRUE(w->SaveList());  // a second save keeps them too
    EXPECT_EQ(readData("StaticMV.dat"), "BHP,41.50\r\nCBA,31.00\r\nANZ,two\r\nnote to self\r\n");
}

// The refusal shown as the real box (which takes the keyboard from the cell's editor) and
// answered with Enter: the cell stays open with what was typed and has the keyboard again, and
// no editor is closed twice.
TEST_F(StaticMVTest, ARefusalShownForRealKeepsTheCellOpenWithTheKeyboard)
{
    writeData("StaticMV.dat", "BHP,41.5\r\n");
    auto w = open();
    ASSERT_TRUE(vemo::test::showActive(w.get()));
    vemo::test::RealBoxes real(app, w.get());
    EXPECT_EQ(vemo::test::typeAnswered(w->grid(), 1, 2, "abc", {QMessageBox::Ok}), QStringList{"Price must be numeric."});
    vemo::test::expectRefusedCellOpen(w->grid(), "abc");
    EXPECT_EQ(w->grid()->sheet().textRC(1, 2), "41.50");
}
