/*
 * Drives the dividend headings dialog for portfolio 3 through its boxes and click handlers, while
 * a scripted prompter supplies the answers to its questions. The tests follow a heading from the
 * portfolio in memory into the boxes and, after a good save, back to memory and into JUV.ini. They
 * also cover the ways out that must write nothing: a refused heading, No at the save question, and
 * Escape.
 */
#include "entry/ui/DivHeadsDialog.h"
#include "core/Ini.h"
#include "support/EntryFixture.h"
#include "support/Keyboard.h"
#include "support/StoredSettings.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace vemo;

class DivHeadsDialog : public EntryFixture {
protected:
    QString juv(const char* key) const
    {
        return ReadJuvIni(app.settings.DataPath, QStringLiteral("DORI3"), QString::fromLatin1(key));
    }
};

TEST_F(DivHeadsDialog, ShowsTheHeadingsAndSavesThem)
{
    // Set before the dialog is built, because its boxes are checked straight after construction.
    // Flag 1 shows as a ticked box, 0 as an unticked one captioned NO.
    app.pf.ExtDivHeads[0] = {QStringLiteral("Franking Credits"), 1};
    app.pf.ExtDivHeads[1] = {QStringLiteral("Rebate"), 0};
    DivHeads d(app);
    EXPECT_EQ(d.windowTitle(), "Extended Dividend Headings");
    EXPECT_EQ(d.Label8->text(), "PORTFOLIO NO.  3");
    EXPECT_EQ(d.Text1[1]->text(), "Rebate");
    EXPECT_EQ(d.Check1[1]->text(), "NO");
    EXPECT_TRUE(d.Check1[0]->isChecked());
    EXPECT_FALSE(d.changed());

    // A heading is stored as text, comma, flag, as in "Capital return, 1", so a comma inside it
    // would blur where the flag begins.
    d.Text1[1]->setText(QStringLiteral("Capital, return"));
    EXPECT_FALSE(d.Command1_Click());
    EXPECT_EQ(prompter.lastMessage()->text, "A heading may not contain a comma");
    EXPECT_EQ(prompter.lastMessage()->title, "Dividend Headings");
    EXPECT_FALSE(has(QStringLiteral("JUV.ini")));

    d.Text1[1]->setText(QStringLiteral("Capital return"));
    d.Check1[1]->setChecked(true);
    EXPECT_TRUE(d.Command1_Click());
    // Div0 was not edited, yet it is written too: a save stores the untouched headings along with
    // the changed one.
    EXPECT_EQ(juv("Div0"), "Franking Credits, 1");
    EXPECT_EQ(juv("Div1"), "Capital return, 1");
    EXPECT_EQ(shell.savedCount, 1);
    EXPECT_EQ(app.pf.ExtDivHeads[1].heading, "Capital return");
}

TEST_F(DivHeadsDialog, ClosingAfterAChangeAsks)
{
    {
        DivHeads d(app);
        d.Command2_Click();  // nothing changed: no question
        EXPECT_TRUE(prompter.shown.isEmpty());
    }
    DivHeads d(app);
    d.Text1[2]->setText(QStringLiteral("Bonus"));
    prompter.answers = {MsgAnswer::No};
    d.Command2_Click();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastMessage()->text, QStringLiteral("List has changed\r\nSave Changes ?"));
    EXPECT_FALSE(has(QStringLiteral("JUV.ini")));
}

TEST_F(DivHeadsDialog, BrokenStoredValueIsReported)
{
    // "yes" stands where the 0 or 1 flag belongs. The message must name the key, and the bad value
    // must not count as a user's change.
    WriteJuvIni(app.settings.DataPath, QStringLiteral("DORI3"), QStringLiteral("Div3"), QStringLiteral("Other, yes"));
    DivHeads d(app);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_TRUE(prompter.lastMessage()->text.contains(QStringLiteral("Div3")));
    EXPECT_FALSE(d.changed());
}

// Escape at "List has changed Save Changes ?" answered No: the headings typed were gone with
// the dialog. Escape keeps the dialog with them; nothing is written.
TEST_F(DivHeadsDialog, EscapeAtTheSaveQuestionThrewTheHeadingsAway)
{
    DivHeads d(app);
    ASSERT_TRUE(vemo::test::showActive(&d));
    d.Text1[2]->setFocus();
    d.Text1[2]->selectAll();
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("Bonus")));
    // Queued before the key press, since the question is asked and answered while Escape is being
    // handled.
    prompter.answers = {MsgAnswer::Cancel};  // what Escape answers at the question
    ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_Escape));
    ASSERT_EQ(prompter.messages(), QStringList{"List has changed\r\nSave Changes ?"});
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.Text1[2]->text(), "Bonus");
    EXPECT_FALSE(has(QStringLiteral("JUV.ini")));
}
