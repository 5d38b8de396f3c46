// The price list window: typed prices, the save under the list's date or back to the file it
// came from, sort, delete, the questions before anything is lost, the code's name on a right
// click and printing.
#include "marketvalues/ui/MPriceWindow.h"
#include "marketvalues/ui/OpenVemoDialog.h"
#include "marketvalues/ui/SaveVemoDialog.h"
#include "reflists/CodeLists.h"
#include "print/PrintDevice.h"
#include "portfolio/RecordFile.h"
#include "marketvalues/ui/MarketValueFixture.h"
#include "support/Keyboard.h"
#include "support/PdfWords.h"
#include "support/ReadCuts.h"
#include <cstring>
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QMessageBox>
#include "support/GridTyping.h"

using namespace vemo;

namespace {

class MPriceTest : public MarketValueFixture {
protected:
    // The window as the update loads it: no file opened.
    std::unique_ptr<MPrice> forUpdate()
    {
        app.hand.ModeCode = 64;
        app.hand.SubMode = 999;
        auto w = std::make_unique<MPrice>(app);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    // The window as "Edit Market Value File" opens it, answering the open dialog with `name`.
    std::unique_ptr<MPrice> opened(const QString& name)
    {
        app.hand.ModeCode = 0;
        app.hand.SubMode = 0;
        onNextDialog<OpenVemo>([name](OpenVemo& d) {
            d.Text1->setText(name);
            d.Command1->click();
        });
        auto w = std::make_unique<MPrice>(app);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    // Codes C1..C3 without prices, the first price cell current and focused.
    static SheetView* threeCodes(MPrice& w)
    {
        Sheet& s = w.grid()->sheet();
        s.setMaxRow(3);
        for (int r = 1; r <= 3; ++r)
            s.setText(r, 1, QStringLiteral("C%1").arg(r));
        w.refreshGrid();
        SheetView* g = w.grid();
        g->setActiveCell(1, 2);
        g->setFocus();
        return g;
    }
    static QStringList rows(const MPrice& w)
    {
        QStringList out;
        const Sheet& s = w.grid()->sheet();
        for (int r = 1; r <= s.maxRow(); ++r)
            out << s.textRC(r, 1) + QLatin1Char('|') + s.textRC(r, 2);
        return out;
    }
};

} // namespace

TEST_F(MPriceTest, TypedPricesAreShownAndSavedUnderTheListDate)
{
    auto w = forUpdate();
    EXPECT_EQ(w->windowTitle(), "Market Prices");
    EXPECT_TRUE(w->gridChanged());  // loaded by the update
    EXPECT_EQ(w->grid()->sheet().colText(1), "ASXCode");
    EXPECT_EQ(w->grid()->sheet().colText(2), "Market Price");
    w->setPriceDate(QDate(2004, 1, 5));
    EXPECT_EQ(w->windowTitle(), "Market Prices 05Jan04");

    SheetView* g = w->grid();
    type(g, 1, 1, "abc");
    EXPECT_EQ(g->sheet().textRC(1, 1), "ABC");
    type(g, 1, 2, "1.5");
    EXPECT_EQ(g->sheet().textRC(1, 2), "1.50");
    w->mvadd_Click();
    type(g, 2, 2, ".5");
    EXPECT_EQ(g->sheet().textRC(2, 2), ".50");
    w->mvadd_Click();
    w->mvadd_Click();
    type(g, 4, 1, "ABC");
    w->mvadd_Click();
    type(g, 5, 1, "XYZ");
    type(g, 5, 2, "12.345678");
    EXPECT_EQ(g->sheet().textRC(5, 2), "12.34568");

    type(g, 5, 2, "x");
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->text, "Price must be numeric.");
    EXPECT_TRUE(g->isEditing());  // the edit stays open with the text typed
    QTest::keyClick(g->viewport()->findChild<QLineEdit*>(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(g->sheet().textRC(5, 2), "12.34568");

    // A code that would shift the fields of its line is refused.
    type(g, 5, 1, "XY,Z");
    EXPECT_EQ(prompter.lastMessage()->text, "Commas cannot be used");
    QTest::keyClick(g->viewport()->findChild<QLineEdit*>(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(g->sheet().textRC(5, 1), "XYZ");

    // The standard folder: no dialog; a code without a price is named first.
    prompter.clear();
    prompter.answers.push_back(MsgAnswer::No);
    EXPECT_FALSE(w->SaveMV());
    ASSERT_EQ(prompter.messages(), QStringList{"No price for ABC. Save anyway?"});
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNo);
    EXPECT_FALSE(QFile::exists(values + "05Jan04.mv"));
    EXPECT_TRUE(w->gridChanged());
    prompter.clear();
    ASSERT_TRUE(w->SaveMV());  // answered Yes
    EXPECT_EQ(prompter.messages(), QStringList{"No price for ABC. Save anyway?"});
    EXPECT_EQ(readValues("05Jan04.mv"), "ABC,1.50\r\n,.50\r\nABC,\r\nXYZ,12.34568\r\n");
    EXPECT_FALSE(w->gridChanged());
    EXPECT_EQ(w->listPath(), values + "05Jan04.mv");
}

TEST_F(MPriceTest, AListOpenedFromAFileSavesBackToIt)
{
    writeValues("Test.mv", "abc,1.5\r\nDEF,0\r\nGHI\r\n");
    auto w = opened("test.MV");  // names match without regard to case
    EXPECT_EQ(w->windowTitle(), "Market Prices Test");
    EXPECT_EQ(rows(*w), QStringList({"ABC|1.5", "DEF|", "GHI|"}));
    EXPECT_FALSE(w->gridChanged());
    EXPECT_FALSE(w->priceDate().has_value());

    type(w->grid(), 2, 2, "2");
    ASSERT_TRUE(w->SaveMV());
    EXPECT_EQ(readValues("Test.mv"), "ABC,1.5\r\nDEF,2.00\r\nGHI,\r\n");
    EXPECT_EQ(QDir(values).entryList(QDir::Files), QStringList({"Test.mv"}));

    // A dated list opened from its file keeps its name as on disk, in the caption too.
    writeValues("05Jan04.mv", "BHP,1\r\n");
    onNextDialog<OpenVemo>([](OpenVemo& d) {
        d.Text1->setText("05JAN04.mv");
        d.Command1->click();
    });
    w->OpnMVFile();
    EXPECT_EQ(w->windowTitle(), "Market Prices 05Jan04");
    EXPECT_EQ(w->priceDate(), QDate(2004, 1, 5));
    w->mvadd_Click();
    type(w->grid(), 2, 1, "TLS");
    ASSERT_TRUE(w->SaveMV());
    EXPECT_EQ(readValues("05Jan04.mv"), "BHP,1\r\nTLS,\r\n");

    // Escape in the open dialog is a Cancel: the list shown stays.
    QStringList tabs;
    onNextDialog<OpenVemo>([&](OpenVemo& d) {
        tabs = vemo::test::tabOrder(&d, d.Text1);
        QTest::keyClick(d.Text1, Qt::Key_Escape);
    });
    w->OpnMVFile();
    EXPECT_EQ(tabs, QStringList({"Text1", "File1", "Dir1", "Command1", "Command2"}));
    EXPECT_EQ(app.hand.FileRet, "NOGOOD");
    EXPECT_EQ(w->windowTitle(), "Market Prices 05Jan04");
}

// A list of that date that could not be looked at (a link that leads round in a circle) was
// taken for none, and the save went on over it unasked: it is asked about as a list that cannot
// be read, No the default, and No leaves it.
TEST_F(MPriceTest, ASaveOverAListThatCannotBeLookedAtAsksFirst)
{
    writeValues("05Jan04.mv", "BHP,48.00\r\n");
    ASSERT_TRUE(QFile::remove(values + "05Jan04.mv"));
    ASSERT_TRUE(QFile::link("05Jan04.mv", values + "05Jan04.mv"));
    auto w = forUpdate();
    w->setPriceDate(QDate(2004, 1, 5));
    Sheet& s = w->grid()->sheet();
    s.setMaxRow(1);
    s.setText(1, 1, "BHP");
    w->refreshGrid();
    type(w->grid(), 1, 2, "49");
    prompter.answers = {MsgAnswer::No};
    EXPECT_FALSE(w->SaveMV());
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].startsWith("The price list 05Jan04.mv is there already and could not be read ("))
        << prompter.messages()[0].toStdString();
    EXPECT_TRUE(prompter.messages()[0].contains("Too many levels of symbolic links"));
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(QFileInfo(values + "05Jan04.mv").symLinkTarget(), values + "05Jan04.mv");
}

// A list made for a date whose list exists replaced it without a question, its prices and
// all. Where the save would leave a code without the price that list holds, it asks first,
// naming those codes, No the default; the list the window opened or saved asks nothing.
TEST_F(MPriceTest, ASaveOverAListTheWindowDidNotOpenAsksBeforeAPriceIsLost)
{
    const QByteArray before = "BHP,48.00\r\nCBA,160.00\r\nNAB,0\r\nWES,3.10\r\n";
    writeValues("05Jan04.mv", before);
    auto w = forUpdate();
    w->setPriceDate(QDate(2004, 1, 5));
    Sheet& s = w->grid()->sheet();
    s.setMaxRow(4);
    for (int r = 1; r <= 4; ++r)
        s.setText(r, 1, QStringList{"BHP", "CBA", "NAB", "ZZZ"}[r - 1]);
    w->refreshGrid();
    type(w->grid(), 2, 2, "161");  // a price changed is no price lost

    const QString asked = "The price list 05Jan04.mv already holds a price for BHP, WES, which this list leaves "
                          "without one. Replace it?";
    prompter.answers = {MsgAnswer::No};
    EXPECT_FALSE(w->SaveMV());
    EXPECT_EQ(prompter.messages(), QStringList{asked});
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(prompter.lastMessage()->title, "Market Prices");
    EXPECT_EQ(readValues("05Jan04.mv"), before);
    EXPECT_TRUE(w->gridChanged());

    // Yes replaces it; the codes it named are not asked about again.
    prompter.clear();
    ASSERT_TRUE(w->SaveMV());
    EXPECT_EQ(prompter.messages(), QStringList({asked, "No price for NAB, ZZZ. Save anyway?"}));
    EXPECT_EQ(readValues("05Jan04.mv"), "BHP,\r\nCBA,161.00\r\nNAB,\r\nZZZ,\r\n");

    // Saved by the window, the list is its own.
    prompter.clear();
    type(w->grid(), 2, 2, "");
    ASSERT_TRUE(w->SaveMV());
    EXPECT_EQ(prompter.messages(), QStringList{"No price for BHP, CBA, NAB, ZZZ. Save anyway?"});

    // So is a list it opened.
    writeValues("05Jan04.mv", before);
    auto opened = this->opened("05JAN04.mv");
    prompter.clear();
    type(opened->grid(), 1, 2, "");
    ASSERT_TRUE(opened->SaveMV());
    EXPECT_EQ(prompter.messages(), QStringList{"No price for BHP, NAB. Save anyway?"});
    EXPECT_EQ(readValues("05Jan04.mv"), "BHP,\r\nCBA,160.00\r\nNAB,\r\nWES,3.10\r\n");
}

// A list of 603 codes whose read failed just after "BHP,4" (BHP on line 302) loaded 302 rows
// with BHP at "4", and its save wrote those back: 301 prices lost. The list is refused, named
// with the system's reason: opened as the window opens, no window stays; opened over another
// list, that list stays shown and its save writes only itself.
TEST_F(MPriceTest, AListWhoseReadFailsPartWayIsRefusedNamedAndNeverSavedBack)
{
    QByteArray big;
    for (int i = 1; i <= 603; ++i)
        big += i == 302 ? QByteArray("BHP,45.20\r\n") : QStringLiteral("C%1,1.%2\r\n").arg(i, 3, 10, QLatin1Char('0')).arg(i % 10).toLatin1();
    writeValues("05Jan04.mv", big);
    writeValues("06Jan04.mv", "AAA,2.00\r\n");
    const qint64 cutAt = big.indexOf("BHP,45.20") + 5;  // after "BHP,4"
    const QString told = "There is a device problem. Check and retry\nDevice I/O error (read): "
        + QDir::toNativeSeparators(files::resolve(values + "05Jan04.mv")) + ": " + QString::fromLocal8Bit(std::strerror(EIO));
    {
        const vemo::testing::ReadCut cut("05Jan04.mv", cutAt, EIO);
        app.hand.ModeCode = 0;
        onNextDialog<OpenVemo>([](OpenVemo& d) {
            d.Text1->setText("05Jan04.mv");
            d.Command1->click();
        });
        auto w = std::make_unique<MPrice>(app);
        w->show();
        settle();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(prompter.messages(), QStringList{told});

        prompter.clear();
        auto other = opened("06Jan04.mv");
        onNextDialog<OpenVemo>([](OpenVemo& d) {
            d.Text1->setText("05Jan04.mv");
            d.Command1->click();
        });
        EXPECT_FALSE(other->OpnMVFile());
        EXPECT_EQ(prompter.messages(), QStringList{told});
        EXPECT_EQ(other->windowTitle(), "Market Prices 06Jan04");
        EXPECT_EQ(rows(*other), QStringList{"AAA|2.00"});
        type(other->grid(), 1, 2, "2.5");
        ASSERT_TRUE(other->SaveMV());
    }
    EXPECT_EQ(readValues("05Jan04.mv"), big);
    EXPECT_EQ(readValues("06Jan04.mv"), "AAA,2.50\r\n");
}

TEST_F(MPriceTest, SortAndDeleteRows)
{
    auto w = forUpdate();
    Sheet& s = w->grid()->sheet();
    const char* kinds = "OEDODEEDOE";
    s.setMaxRow(10);
    for (int r = 1; r <= 10; ++r) {
        s.setText(r, 1, QStringLiteral("C%1").arg(11 - r, 2, 10, QLatin1Char('0')));
        s.setText(r, 2, QString::number(r));
        s.setText(r, 3, QString(QLatin1Char(kinds[r - 1])));
    }
    w->refreshGrid();
    w->SortPriceList();
    QStringList kindOrder;
    for (int r = 1; r <= 10; ++r)
        kindOrder << s.textRC(r, 3);
    EXPECT_EQ(kindOrder.join(""), "DDDEEEEOOO");
    EXPECT_EQ(s.textRC(1, 1), "C03");  // the D rows by code: C03, C06, C08
    EXPECT_EQ(s.textRC(1, 2), "8");    // every code keeps its price

    w->grid()->setActiveCell(3, 1);
    w->grid()->selectionModel()->select(QItemSelection(w->grid()->model()->index(2, 0), w->grid()->model()->index(4, 1)),
                                        QItemSelectionModel::ClearAndSelect);
    prompter.answers = {MsgAnswer::Cancel};
    w->DelMV();
    EXPECT_EQ(s.maxRow(), 10);
    w->grid()->selectionModel()->select(QItemSelection(w->grid()->model()->index(2, 0), w->grid()->model()->index(4, 1)),
                                        QItemSelectionModel::ClearAndSelect);
    w->DelMV();
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->text, "Delete items 3 to 5 ?");
    EXPECT_EQ(prompter.lastMessage()->title, "Delete Rows");
    // Closing saves the list unasked, so the rows would be gone for good: Enter keeps them.
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::OkCancelDefaultCancel);
    EXPECT_EQ(s.maxRow(), 7);
    EXPECT_EQ(w->grid()->currentIndex().row(), 2);

    w->grid()->setActiveCell(7, 1);
    w->grid()->selectionModel()->select(w->grid()->model()->index(6, 0), QItemSelectionModel::ClearAndSelect);
    w->DelMV();
    EXPECT_EQ(prompter.lastMessage()->text, "Delete row 7 ?");
    EXPECT_EQ(s.maxRow(), 6);
}

TEST_F(MPriceTest, OutsideTheStandardFolderTheSaveDialogNamesTheFile)
{
    QDir().mkpath(dir.file("prices"));
    QDir().mkpath(dir.file("other"));
    app.settings.ValuesPath = dir.file("prices") + "/";
    auto w = forUpdate();
    w->setPriceDate(QDate(1999, 10, 22));
    type(w->grid(), 1, 1, "BHP");

    QString proposed;
    onNextDialog<SaveVemo>([&](SaveVemo& d) {
        proposed = d.Text1->text();
        EXPECT_EQ(d.windowTitle(), "Save File");
        EXPECT_EQ(d.dialogFolder(), app.settings.ValuesPath);
        d.Text1->setText("05Jan04.MV");
        d.Command1->click();  // refused: the extension in small letters only
        d.Text1->setText("../x.mv");
        d.Command1->click();  // refused: no folder in the name
        d.setFolder(dir.file("other"));
        d.Text1->setText(" x.mv ");
        d.Command1->click();
    });
    ASSERT_TRUE(w->SaveMV());
    EXPECT_EQ(proposed, "22Oct99.mv");
    const QStringList texts = prompter.messages();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], "Market Value filename must have an file extension of  .mv");
    EXPECT_EQ(prompter.shown[0].title, "Save File");
    EXPECT_EQ(texts[1], "Invalid file name. Should be in the format eg. 01Apr97.mv");
    EXPECT_EQ(texts[2], "No price for BHP. Save anyway?");  // answered Yes
    EXPECT_EQ(dir.read("other/x.mv"), "BHP,\r\n");
    EXPECT_EQ(app.hand.FileRet, dir.file("other") + "/x.mv");

    // Saved once, the list keeps its file.
    type(w->grid(), 1, 2, "3");
    ASSERT_TRUE(w->SaveMV());
    EXPECT_EQ(dir.read("other/x.mv"), "BHP,3.00\r\n");
}

TEST_F(MPriceTest, ClosingAsksBeforeUnsavedEditsAreLost)
{
    QDir().mkpath(dir.file("prices"));
    app.settings.ValuesPath = dir.file("prices") + "/";
    auto w = forUpdate();
    w->setPriceDate(QDate(2004, 1, 5));
    type(w->grid(), 1, 1, "BHP");

    // The save dialog cancelled: the window asks, and No keeps it open with its edits.
    onNextDialog<SaveVemo>([](SaveVemo& d) { d.Command2->click(); });
    prompter.answers = {MsgAnswer::No};
    EXPECT_FALSE(w->close());
    EXPECT_EQ(app.hand.FileRet, "NOGOOD");
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->text, "The price list has not been saved. Close it without saving?");
    EXPECT_EQ(prompter.lastMessage()->title, "Market Prices");
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNoDefaultNo);  // a second Enter keeps the prices
    EXPECT_TRUE(w->gridChanged());
    EXPECT_EQ(w->grid()->sheet().textRC(1, 1), "BHP");

    // Closed by its frame, the save dialog counts as cancelled too; Yes closes.
    onNextDialog<SaveVemo>([](SaveVemo& d) { d.close(); });
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(QDir(dir.file("prices")).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(app.hand.ModeCode, 0);
    EXPECT_EQ(app.hand.SubMode, 0);
}

TEST_F(MPriceTest, AChangedListIsSavedOnClosingWithoutAQuestion)
{
    auto w = forUpdate();
    w->setPriceDate(QDate(2004, 1, 5));
    type(w->grid(), 1, 1, "BHP");
    type(w->grid(), 1, 2, "41");
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(readValues("05Jan04.mv"), "BHP,41.00\r\n");

    // A failed write is reported, the list stays changed and open until the user lets it go.
    auto again = forUpdate();
    again->setPriceDate(QDate(2004, 1, 5));
    type(again->grid(), 1, 1, "TLS");
    QFile::remove(values + "05Jan04.mv");
    QDir().mkpath(values + "05Jan04.mv");  // a folder in the way of the file
    EXPECT_FALSE(again->SaveMV());
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    EXPECT_TRUE(again->gridChanged());
    prompter.answers = {MsgAnswer::Ok, MsgAnswer::No};
    EXPECT_FALSE(again->close());
}

TEST_F(MPriceTest, OpeningAnotherListOverEditsAsksFirst)
{
    writeValues("Test.mv", "ABC,1\r\n");
    auto w = opened("Test.mv");
    type(w->grid(), 1, 2, "2");
    prompter.answers = {MsgAnswer::Cancel};
    w->OpnMVFile();  // no open dialog follows a Cancel
    EXPECT_EQ(prompter.lastMessage()->text, "List has changed. Save changes?");
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNoCancelNoDiscards);
    EXPECT_EQ(w->grid()->sheet().textRC(1, 2), "2.00");

    writeValues("22Oct99.mv", "NAB,3\r\n");
    prompter.answers = {MsgAnswer::Yes};
    onNextDialog<OpenVemo>([](OpenVemo& d) {
        d.Text1->setText("notes.txt");
        d.Command1->click();  // refused
        d.Text1->setText("nofile.mv");
        d.Command1->click();  // refused
        d.Text1->setText("22Oct99.mv");
        d.Command1->click();
    });
    w->OpnMVFile();
    EXPECT_EQ(readValues("Test.mv"), "ABC,2.00\r\n");  // Yes saved the list shown
    EXPECT_EQ(rows(*w), QStringList({"NAB|3"}));
    const QStringList texts = prompter.messages();
    ASSERT_EQ(texts.size(), 4);  // the two questions, then the open dialog's refusals
    EXPECT_EQ(texts[2], "Market Value filename invalid");
    EXPECT_EQ(texts[3], "Unable to open file");
    EXPECT_EQ(prompter.shown[2].title, "Open File");
    EXPECT_EQ(prompter.shown[3].title, "Open File");
}

TEST_F(MPriceTest, ARightClickOnACodeShowsItsName)
{
    AsxRecord bhp;
    bhp.Code = "BHP";
    bhp.SecName = "BHP BILLITON LTD";
    ASSERT_TRUE(RecordFile<AsxRecord>(app.settings.DataPath + "ASXCodes.lst").rewrite({bhp}).ok());
    auto w = forUpdate();
    Sheet& s = w->grid()->sheet();
    s.setMaxRow(2);
    s.setText(1, 1, "BHP");
    s.setText(2, 1, "ZZZ");
    w->refreshGrid();
    w->SS1_RClick(2, 1);
    EXPECT_EQ(w->grid()->toolTip(), "");
    w->SS1_RClick(1, 1);
    EXPECT_EQ(w->grid()->toolTip(), "BHP BILLITON LTD");
}

TEST_F(MPriceTest, F2EditsInPlaceTabAndDownGoToTheNextPrice)
{
    auto w = forUpdate();
    SheetView* g = threeCodes(*w);
    Sheet& s = g->sheet();
    QTest::keyClick(g, Qt::Key_F2);
    ASSERT_TRUE(g->isEditing());
    auto* ed = g->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(ed, nullptr);
    ed->setText("4");
    QTest::keyClick(ed, Qt::Key_Down);
    settle();
    EXPECT_EQ(s.textRC(1, 2), "4.00");
    EXPECT_EQ(g->currentIndex().row(), 1);
    EXPECT_EQ(g->currentIndex().column(), 1);
    QTest::keyClick(g, Qt::Key_Tab);
    EXPECT_EQ(g->currentIndex().row(), 2);
    QTest::keyClick(g, Qt::Key_Up);
    EXPECT_EQ(g->currentIndex().row(), 1);
}

// Tab from a code in the last row ended its edit and stayed on it, so the price typed next
// replaced the code. Codes and prices typed key by key with Tab between them as the window
// opens, each row after the first added from the keyboard (Alt+E, A).
TEST_F(MPriceTest, CodesAndPricesTypedWithTabBetweenThemAreAllKept)
{
    auto w = forUpdate();
    w->setPriceDate(QDate(2004, 1, 5));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ASSERT_TRUE(vemo::test::typeRowsWithTab({{"bhp", "41.5"}, {"cba", "72"}, {"nab", ".5"}},
                                            [] { return vemo::test::pressMenuCommand(Qt::Key_E, Qt::Key_A); }));
    EXPECT_FALSE(w->grid()->isEditing());
    EXPECT_EQ(rows(*w), (QStringList{"BHP|41.50", "CBA|72.00", "NAB|.50"}));

    // Above the last row too: Up to the price of row 2, Shift+Tab to its code, then a code (of
    // no more than a code's six characters) and a price; Tab from that price goes on to the next
    // row's price.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    settle();
    ASSERT_TRUE(vemo::test::typeRowsWithTab({{"wbcdefghi", "25"}}, [] { return true; }));
    EXPECT_EQ(rows(*w), (QStringList{"BHP|41.50", "WBCDEF|25.00", "NAB|.50"}));
    EXPECT_EQ(w->grid()->currentIndex(), w->grid()->model()->index(2, 1));
    EXPECT_TRUE(prompter.shown.isEmpty());
    ASSERT_TRUE(w->SaveMV());
    EXPECT_EQ(readValues("05Jan04.mv"), "BHP,41.50\r\nWBCDEF,25.00\r\nNAB,.50\r\n");
}

// Types `keys` as a user does, each key to the control that has the keyboard ("\r" is Enter).
static void typeKeys(QWidget* window, const QString& keys)
{
    for (QChar ch : keys) {
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        if (ch == QLatin1Char('\r'))
            QTest::keyClick(to, Qt::Key_Return);
        else
            QTest::keyClick(to, ch.toLatin1());
        vemo::test::settle();
    }
}

TEST_F(MPriceTest, PricesTypedWithEnterGoDownTheColumnReformatted)
{
    auto w = forUpdate();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    threeCodes(*w);
    typeKeys(w.get(), "40\r150\r35\r");  // as the guidance asks
    EXPECT_EQ(rows(*w), (QStringList{"C1|40.00", "C2|150.00", "C3|35.00"}));
}

// A bare Enter on a cell not being edited opened it, so the next price landed on the code
// skipped and the code after it stayed blank.
TEST_F(MPriceTest, APriceSkippedWithEnterStaysBlankAndIsNamedBeforeTheSave)
{
    auto w = forUpdate();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    Sheet& s = w->grid()->sheet();
    s.setMaxRow(4);
    for (int r = 1; r <= 4; ++r)
        s.setText(r, 1, QStringLiteral("C%1").arg(r));
    w->refreshGrid();
    w->grid()->setActiveCell(1, 2);
    w->grid()->setFocus();
    typeKeys(w.get(), "40\r150\r\r55\r");
    EXPECT_EQ(rows(*w), (QStringList{"C1|40.00", "C2|150.00", "C3|", "C4|55.00"}));
    EXPECT_FALSE(w->grid()->isEditing());

    // Typing over the first cell, the code, edits it too.
    w->grid()->setActiveCell(1, 1);
    typeKeys(w.get(), "x\r");
    EXPECT_EQ(s.textRC(1, 1), "X");

    w->setPriceDate(QDate(2004, 1, 5));
    prompter.answers = {MsgAnswer::No};
    EXPECT_FALSE(w->SaveMV());
    EXPECT_EQ(prompter.messages().last(), "No price for C3. Save anyway?");
}

TEST_F(MPriceTest, PrintsTheListUnderItsCaption)
{
    const QString pdf = dir.file("prices.pdf");
    app.print.OpenDevice = [pdf] { return PrintDevice::pdf(pdf); };
    auto w = forUpdate();
    w->setPriceDate(QDate(2004, 1, 5));
    Sheet& s = w->grid()->sheet();
    s.setMaxRow(3);
    for (int r = 1; r <= 3; ++r) {
        s.setText(r, 1, QStringLiteral("C%1").arg(r));
        s.setText(r, 2, QStringLiteral("%1.00").arg(r));
    }
    w->refreshGrid();
    w->grid()->setActiveCell(1, 1);
    QTimer::singleShot(0, [] {
        if (QWidget* d = QApplication::activeModalWidget())
            if (auto* b = d->findChild<QPushButton*>("Command1"))
                b->click();
    });
    w->action("mvPrint")->trigger();
    EXPECT_FALSE(app.print.PrnSelected);  // one row selected: all rows print
    const PdfDoc doc = readPdfWords(pdf);
    ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].count("05Jan04"), 1);
    EXPECT_EQ(doc.pages[0].countPrefix("C"), 3 + 2);  // three codes and two "Code" headings
}

// The open dialog showed a new user's only file highlighted, but Enter said "Market Value
// filename invalid"; Escape there left an empty "Market Prices" window open. Enter opens the
// file highlighted (the arrows choose another); Escape leaves no window.
TEST_F(MPriceTest, EnterOpenedNotTheFileHighlightedAndEscapeLeftAnEmptyWindow)
{
    writeValues("05Jan04.mv", "BHP,1\r\n");
    writeValues("06Jan04.mv", "BHP,2\r\n");
    app.hand.ModeCode = 0;
    const struct {
        std::vector<Qt::Key> keys;
        QString title;  // empty: no window left
    } cases[] = {
        {{Qt::Key_Return}, "Market Prices 05Jan04"},
        {{Qt::Key_Tab, Qt::Key_Down, Qt::Key_Return}, "Market Prices 06Jan04"},
        {{Qt::Key_Escape}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        prompter.clear();
        QString highlighted;
        onNextDialog<OpenVemo>([&](OpenVemo& d) {
            ASSERT_TRUE(vemo::test::showActive(&d));
            highlighted = d.File1->currentItem() ? d.File1->currentItem()->text() : QString();
            EXPECT_EQ(QApplication::focusWidget(), d.Text1);  // the name box, as the dialog opens
            for (Qt::Key k : c.keys)
                vemo::test::pressAtFocus(k);
            if (d.isVisible())
                d.done(QDialog::Rejected);  // a case that failed: no hanging dialog
        });
        auto w = std::make_unique<MPrice>(app);
        w->show();
        vemo::test::settle();
        EXPECT_EQ(highlighted, "05Jan04.mv");
        EXPECT_TRUE(prompter.messages().isEmpty());
        EXPECT_EQ(w->isVisible(), !c.title.isEmpty());
        if (!c.title.isEmpty())
            EXPECT_EQ(w->windowTitle(), c.title);
    }
}

// The refusal shown as the real box (which takes the keyboard from the cell's editor) and
// answered with Enter: the cell stays open with what was typed and has the keyboard again, and
// no editor is closed twice.
TEST_F(MPriceTest, ARefusalShownForRealKeepsTheCellOpenWithTheKeyboard)
{
    auto w = forUpdate();
    ASSERT_TRUE(vemo::test::showActive(w.get()));
    SheetView* g = threeCodes(*w);
    vemo::test::RealBoxes real(app, w.get());
    EXPECT_EQ(vemo::test::typeAnswered(g, 2, 2, "x", {QMessageBox::Ok}), QStringList{"Price must be numeric."});
    vemo::test::expectRefusedCellOpen(g, "x");
    EXPECT_EQ(g->sheet().textRC(2, 2), "");
}
