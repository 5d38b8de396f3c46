// The combine window: collecting the portfolios, choosing the destination, the buttons that
// follow, and the combine that closes it.
#include "utilities/ui/CombineWindow.h"
#include "UtilityWindowsFixture.h"
#include "widgets/ChildWindow.h"
#include "support/Keyboard.h"
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

using namespace vemo;
using vemo::testing::readRecords;
using vemo::testing::writeRecords;

namespace {

class CombineWindowTest : public UtilityWindows {
protected:
    CombineWindowTest()
    {
        writeRegister({{1, "Growth"}, {2, "Income"}, {5, "Together"}});
        writeRecords<EqyRecord>(path("DORI1.EQY"), {parcel("ABC", "20040105", 1, 100)});
        writeRecords<EqyRecord>(path("DORI2.EQY"), {parcel("ABC", "20040105", 1, 200)});
    }
    static void click(QListWidget* list, int row) { emit list->itemClicked(list->item(row)); }
    static QStringList items(QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
};

} // namespace

TEST_F(CombineWindowTest, PortfoliosAreCollectedOnceAndTheButtonsFollow)
{
    combine w(app);
    showActive(&w);
    EXPECT_EQ(items(w.List1), QStringList({"01\tGrowth", "02\tIncome", "05\tTogether"}));
    EXPECT_FALSE(w.Command3->isEnabled());
    EXPECT_FALSE(w.Command1->isEnabled());
    EXPECT_FALSE(w.Label6->isVisible());

    click(w.List1, 0);
    EXPECT_FALSE(w.Command3->isEnabled());  // one portfolio is not enough
    click(w.List1, 1);
    EXPECT_TRUE(w.Command3->isEnabled());
    click(w.List1, 0);  // already listed: a beep and nothing more
    EXPECT_EQ(items(w.List2), QStringList({"01\tGrowth", "02\tIncome"}));
    EXPECT_EQ(prompter.shown.last().kind, PromptRecord::Beep);

    click(w.List2, 0);  // a click in the COMBINE LIST takes the entry out
    EXPECT_EQ(items(w.List2), QStringList({"02\tIncome"}));
    EXPECT_FALSE(w.Command3->isEnabled());

    w.Command4->click();  // Reset: an empty COMBINE LIST
    EXPECT_TRUE(items(w.List2).isEmpty());
}

TEST_F(CombineWindowTest, TheDestinationIsChosenApartFromThePortfoliosCombined)
{
    combine w(app);
    showActive(&w);
    click(w.List1, 0);
    click(w.List1, 1);
    w.Command3->click();
    EXPECT_TRUE(w.Label6->isVisible());
    EXPECT_TRUE(w.Label1->text().contains("Click the destination portfolio from the PORTFOLIO LIST"));

    click(w.List1, 1);
    EXPECT_EQ(prompter.lastMessage()->text, "A portfolio being combined cannot be the destination portfolio");
    EXPECT_EQ(w.destination(), 0);
    EXPECT_FALSE(w.Command1->isEnabled());

    click(w.List1, 2);
    EXPECT_EQ(w.Label6->text(), "Together");
    EXPECT_EQ(w.Label7->text(), "05");
    EXPECT_TRUE(w.Command1->isEnabled());

    w.Command1->click();  // the question answered OK; the destination holds nothing
    EXPECT_EQ(prompter.messages().first(), "A portfolio being combined cannot be the destination portfolio");
    EXPECT_EQ(prompter.lastMessage()->text, "Files have been combined");
    EXPECT_EQ(readRecords<EqyRecord>(path("DORI5.EQY")).size(), 2u);
    EXPECT_EQ(app.pf.PFName, "Together");
    settle();
    EXPECT_FALSE(w.isVisible());
}

// The two lists took only the mouse: no portfolio could be added, taken out or made the
// destination from the keyboard.
TEST_F(CombineWindowTest, TheListsTookOnlyTheMouse)
{
    combine w(app);
    installWindowKeys(&w);  // as the main window opens it
    showActive(&w);
    focusFirstControl(&w);
    ASSERT_EQ(QApplication::focusWidget(), w.List1);
    using vemo::test::pressAtFocus;
    pressAtFocus(Qt::Key_Return);
    pressAtFocus(Qt::Key_Down);  // the highlight moves, nothing is added
    EXPECT_EQ(items(w.List2), QStringList({"01\tGrowth"}));
    pressAtFocus(Qt::Key_Return);
    pressAtFocus(Qt::Key_End);
    pressAtFocus(Qt::Key_Return);
    EXPECT_EQ(items(w.List2), QStringList({"01\tGrowth", "02\tIncome", "05\tTogether"}));

    pressAtFocus(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w.List2);
    pressAtFocus(Qt::Key_End);
    pressAtFocus(Qt::Key_Return);  // takes Together out
    EXPECT_EQ(items(w.List2), QStringList({"01\tGrowth", "02\tIncome"}));

    pressAtFocus(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w.Command3);
    pressAtFocus(Qt::Key_Return);  // COMBINE TO
    EXPECT_TRUE(w.choosingDestination());
    pressAtFocus(Qt::Key_Tab, Qt::ShiftModifier);
    pressAtFocus(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), w.List1);
    pressAtFocus(Qt::Key_Return);  // the highlight is still on Together
    EXPECT_EQ(w.destination(), 5);
    EXPECT_EQ(w.Label6->text(), "Together");
    EXPECT_TRUE(w.Command1->isEnabled());
}

TEST_F(CombineWindowTest, CancelWritesNothing)
{
    const auto before = snapshot();
    combine w(app);
    showActive(&w);
    click(w.List1, 0);
    click(w.List1, 1);
    w.Command3->click();
    click(w.List1, 2);
    prompter.answers = {MsgAnswer::Cancel};
    w.Command1->click();
    EXPECT_TRUE(w.isVisible());
    w.Command2->click();
    settle();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(snapshot(), before);
}

// A portfolio forgotten from the COMBINE LIST: bringing the window back to the front returns
// it to collecting, and the destination chosen stays.
TEST_F(CombineWindowTest, AnActivationAfterCombineToCollectsAgain)
{
    writeRegister({{1, "Growth"}, {2, "Income"}, {3, "Later"}, {5, "Together"}});
    QMdiArea area;
    auto* w = new combine(app);
    area.addSubWindow(w);
    auto* other = area.addSubWindow(new QWidget);
    area.show();
    w->show();
    other->show();
    settle();
    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    area.setActiveSubWindow(frame);
    click(w->List1, 0);
    click(w->List1, 1);
    w->Command3->click();
    click(w->List1, 3);
    ASSERT_EQ(w->destination(), 5);
    EXPECT_TRUE(w->choosingDestination());

    area.setActiveSubWindow(other);
    area.setActiveSubWindow(frame);
    EXPECT_FALSE(w->choosingDestination());
    EXPECT_EQ(app.hand.ModeCode, 0);
    EXPECT_TRUE(w->Label1->text().startsWith("Click each portfolio that you wish to combine"));
    EXPECT_EQ(w->destination(), 5);
    EXPECT_EQ(w->Label6->text(), "Together");

    click(w->List1, 2);  // the one forgotten
    prompter.clear();
    click(w->List1, 3);  // the destination stays out of the list
    EXPECT_EQ(prompter.lastMessage()->text, "A portfolio being combined cannot be the destination portfolio");
    EXPECT_EQ(items(w->List2), QStringList({"01\tGrowth", "02\tIncome", "03\tLater"}));
    EXPECT_TRUE(w->Command1->isEnabled());
}
