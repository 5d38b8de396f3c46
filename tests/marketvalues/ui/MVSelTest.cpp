// The price-list chooser: lists by date, the hand-back of the real file name, the empty
// folder, and delete mode.
#include "marketvalues/ui/MVSelDialog.h"
#include "marketvalues/ui/MarketValueFixture.h"
#include <QListWidget>
#include <QPushButton>

using namespace vemo;

namespace {

class MVSelTest : public MarketValueFixture {
protected:
    MVSelTest()
    {
        for (const char* name : {"05Jan04.mv", "22OCT99.mv", "Test.mv", "notes.txt"})
            writeValues(name, "BHP,1.50\r\n");
    }
    static QStringList shown(const MVSel& w)
    {
        QStringList out;
        for (int i = 0; i < w.List2->count(); ++i)
            out << w.List2->item(i)->text();
        return out;
    }
};

} // namespace

TEST_F(MVSelTest, ListsByDateAndSelectHandsBackTheRealName)
{
    app.hand.FileRet = "stale.mv";
    MVSel w(app);
    EXPECT_EQ(w.windowTitle(), "Market Prices Selection");
    EXPECT_EQ(shown(w), QStringList({"22OCT99", "05JAN04", "Test"}));
    EXPECT_EQ(w.List2->currentItem()->text(), "Test");
    EXPECT_EQ(app.hand.FileRet, "");  // the enumeration leaves it empty
    EXPECT_TRUE(w.Command1->isVisibleTo(&w));
    EXPECT_FALSE(w.Command3->isVisibleTo(&w));
    EXPECT_EQ(w.Command3->toolTip(), "Deletes selected market value file");

    w.Command1_Click();
    EXPECT_EQ(w.chosenFile(), "Test.mv");
    EXPECT_EQ(w.result(), QDialog::Accepted);

    MVSel again(app);
    again.List2->setCurrentRow(1);
    again.List2_DblClick();
    EXPECT_EQ(again.chosenFile(), "05Jan04.mv");  // the name on disk
    EXPECT_EQ(app.hand.FileRet, "");  // the choice is returned, not handed over
}

TEST_F(MVSelTest, CloseAndEscapeAreACancel)
{
    MVSel w(app);
    w.List2->setCurrentRow(0);
    w.Command2_Click();
    EXPECT_EQ(w.chosenFile(), std::nullopt);
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(app.hand.ModeCode, 0);

    MVSel esc(app);
    esc.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&esc));
    QTest::keyClick(esc.List2, Qt::Key_Escape);
    EXPECT_FALSE(esc.isVisible());
    EXPECT_EQ(esc.chosenFile(), std::nullopt);
    EXPECT_EQ(app.hand.HelpID, "99");
}

TEST_F(MVSelTest, AnEmptyFolderSaysSoAndCloses)
{
    for (const char* name : {"05Jan04.mv", "22OCT99.mv", "Test.mv"})
        QFile::remove(values + name);
    app.hand.ModeCode = 5;
    MVSel w(app);
    w.show();
    settle();
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->text,
              "There are no Market Prices to use for this report. Update market prices and retry.");
    EXPECT_EQ(prompter.lastMessage()->title, "Vemo Portfolio Manager");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(app.hand.ModeCode, 0);
    EXPECT_EQ(app.hand.FileRet, "");
}

TEST_F(MVSelTest, DeleteModeDeletesExactlyTheFileOfTheEntry)
{
    app.hand.ModeCode = 66;
    MVSel w(app);
    EXPECT_TRUE(w.deleteMode());
    EXPECT_EQ(app.hand.ModeCode, 0);  // consumed by the load
    EXPECT_FALSE(w.Command1->isVisibleTo(&w));
    EXPECT_TRUE(w.Command3->isVisibleTo(&w));

    w.List2->setCurrentRow(1);
    prompter.answers = {MsgAnswer::No};
    w.Command3_Click();
    EXPECT_TRUE(hasValues("05Jan04.mv"));
    EXPECT_EQ(shown(w).size(), 3);

    w.Command3_Click();  // answered Yes
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->text, "Delete File 05JAN04.mv");
    EXPECT_EQ(prompter.lastMessage()->title, "Market Values");
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNoDefaultNo);  // Enter keeps the file
    EXPECT_FALSE(hasValues("05Jan04.mv"));
    EXPECT_TRUE(hasValues("22OCT99.mv"));
    EXPECT_TRUE(hasValues("Test.mv"));
    EXPECT_EQ(shown(w), QStringList({"22OCT99", "Test"}));
    EXPECT_EQ(w.List2->currentItem()->text(), "Test");  // the entry that followed

    // A file gone meanwhile: the error is shown and the entry stays.
    QFile::remove(values + "Test.mv");
    prompter.clear();
    w.Command3_Click();
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    EXPECT_EQ(shown(w), QStringList({"22OCT99", "Test"}));

    w.List2->setCurrentRow(0);
    w.Command3_Click();
    EXPECT_FALSE(hasValues("22OCT99.mv"));
    EXPECT_EQ(w.List2->currentItem()->text(), "Test");  // the last one, now at its place
}
