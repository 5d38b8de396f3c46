#include "reflists/ui/NewASXDialog.h"
#include "core/WindowNames.h"
#include "reflists/NewCode.h"
#include "support/CodeListFixture.h"
#include "support/Keyboard.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace vemo;

class NewASXDialog : public CodeListFixture {
protected:
    std::unique_ptr<NewASX> open(int subMode, const QString& code)
    {
        auto d = std::make_unique<NewASX>(app);
        d->prepare(subMode, code);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        return d;
    }
};

TEST_F(NewASXDialog, SaveAppendsTheShareCodeAndSortsTheList)
{
    writeAsx({asx("ZZZ", "Zed"), asx("AAA", "Alpha")});
    auto d = open(NewCodeMode::Share, "xyz");
    EXPECT_EQ(d->windowTitle(), "Code not found in ASX List - Add to list");
    EXPECT_EQ(d->Text1->text(), "XYZ");
    EXPECT_TRUE(d->changed());  // a code filled in before showing marks the dialog
    EXPECT_TRUE(d->Text2->hasFocus());
    d->Text2->setText("Xyz Ltd");
    d->Combo1->setEditText("7");
    d->Command1_Click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(sizeOf(AsxCodesFile), 3 * 104);
    const auto recs = readAsx();
    EXPECT_EQ(recs[1].Code, "XYZ   ");
    EXPECT_EQ(recs[1].IndClass, "007");
    EXPECT_EQ(app.hand.PickCode, "XYZ");
    EXPECT_EQ(app.hand.PickName, "Xyz Ltd");
    EXPECT_EQ(app.report.RepKey, "PFData");
    EXPECT_TRUE(shell.unloaded.isEmpty() || shell.unloaded == QStringList{Win::ASXList});
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(NewASXDialog, AnEmptyCodeIsRefusedAndTheDialogStays)
{
    auto d = open(NewCodeMode::Option, "");
    EXPECT_EQ(d->windowTitle(), "Code Not Found - Add New Code to List");
    d->Text2->setText("Name");
    d->Command1_Click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(prompter.lastMessage()->text, "Code must be entered");
    EXPECT_EQ(prompter.lastMessage()->title, "Codes List");
    EXPECT_TRUE(d->Text1->hasFocus());
    EXPECT_FALSE(has(AsxCodesFile));
}

TEST_F(NewASXDialog, CancelAsksAboutTheChangesFirst)
{
    auto d = open(NewCodeMode::Share, "ABC");
    prompter.answers = {MsgAnswer::No};
    d->Command2_Click();
    EXPECT_EQ(prompter.lastMessage()->text, "SAVE Changes?");
    EXPECT_EQ(prompter.lastMessage()->title, "New Code");
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_FALSE(has(AsxCodesFile));

    d = open(NewCodeMode::Share, "ABC");
    d->Command2_Click();  // Yes: saved after all
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(sizeOf(AsxCodesFile), 104);
}

// A deposit code added here left the miscellaneous codes list open behind the entry window.
TEST_F(NewASXDialog, ACodeAddedLeavesNoCodeListOpen)
{
    for (const int mode : {NewCodeMode::Misc, NewCodeMode::Share, NewCodeMode::Option}) {
        SCOPED_TRACE(mode);
        shell.opened.clear();
        auto d = open(mode, mode == NewCodeMode::Misc ? "td1" : "abcx");
        d->Text2->setText("Term Deposit");
        d->Command1_Click();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_FALSE(shell.opened.contains(Win::ASXList));
    }
    EXPECT_EQ(sizeOf(MiscCodesFile), 64);
    EXPECT_EQ(sizeOf(AsxCodesFile), 2 * 104);
}

TEST_F(NewASXDialog, ProposesFromTheMasterListAndListsTheClassesOnce)
{
    writeMaster({masterRecord("BHP", "060", "Bhp Billiton")}, "0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    writeClasses({"010,Gold", "060,Mining"});
    auto d = open(NewCodeMode::Share, "bhpx");
    EXPECT_EQ(d->Text2->text(), "Bhp Billiton");
    EXPECT_EQ(d->Combo1->currentText(), "060");
    d->Combo1_DropDown();
    d->Combo1_DropDown();
    EXPECT_EQ(d->Combo1->count(), 2);
    EXPECT_EQ(d->Combo1->itemText(1), "060,Mining");
    EXPECT_EQ(d->Combo1->currentText(), "060");  // what was typed stays
    d->Combo1->setCurrentIndex(1);
    d->Command1_Click();
    EXPECT_EQ(readAsx()[0].IndClass, "060");
    EXPECT_EQ(app.hand.PickClassName, "Mining");
}

// Escape at "SAVE Changes?" answered No: the code and name typed were gone with the dialog.
// Escape keeps the dialog with them; nothing is written.
TEST_F(NewASXDialog, EscapeAtTheSaveQuestionThrewTheTypedCodeAway)
{
    auto d = open(NewCodeMode::Share, "ABC");
    ASSERT_TRUE(vemo::test::showActive(d.get()));
    prompter.answers = {MsgAnswer::Cancel};  // what Escape answers at the question
    ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_Escape));
    EXPECT_EQ(prompter.messages(), QStringList{"SAVE Changes?"});
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNoEscapeKeeps);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->Text1->text(), "ABC");
    EXPECT_FALSE(has(AsxCodesFile));
}

// The save of a new code took the code list down even when the list's own question was
// answered to keep its unsaved edits (Escape), and wrote the code under it. The list stays;
// the code is not saved yet, and the dialog stays with it.
TEST_F(NewASXDialog, ACodeListKeptOpenWithItsEditsWasTakenDownAsTheCodeWasSaved)
{
    writeAsx({asx("AAA", "Alpha")});
    struct KeptList : QWidget {
        void closeEvent(QCloseEvent* e) override { e->ignore(); }  // its edits kept
    } list;
    shell.windows[Win::ASXList] = &list;
    shell.loaded.insert(Win::ASXList);
    auto d = open(NewCodeMode::Share, "xyz");
    d->Text2->setText("Xyz Ltd");
    d->Command1_Click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(shell.loaded.contains(Win::ASXList));
    EXPECT_TRUE(shell.unloaded.isEmpty());
    EXPECT_EQ(sizeOf(AsxCodesFile), 104);  // AAA alone
}
