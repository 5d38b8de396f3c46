// The code change window: the explanation, the entry boxes, the refusals with the focus where
// the mend is needed, the confirmation, and the window closing after a change.
#include "utilities/ui/CodeChgWindow.h"
#include "portfolio/AsxCodeList.h"
#include "UtilityWindowsFixture.h"
#include "core/LeftEmpty.h"
#include "support/Losses.h"
#include "support/ShownWhole.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vemo;
using vemo::testing::readRecords;
using vemo::testing::writeRecords;
using vemo::testing::WholeText;

namespace {

class CodeChgTest : public UtilityWindows {
protected:
    void portfolio()
    {
        writeRegister({{1, "Growth"}});
        writeRecords<EqyRecord>(path("DORI1.EQY"), {parcel("ABC", "20040105", 1, 100)});
        writeList("05Jan04.mv", "ABC,1.25\r\n");
    }
};

} // namespace

TEST_F(CodeChgTest, RefusalsKeepTheWindowOpenWithTheFocusInTheBoxToMend)
{
    CodeChg w(app);
    showActive(&w);
    EXPECT_EQ(w.windowTitle(), "ASX Code Changed");
    EXPECT_TRUE(w.Label1->text().startsWith("Use this procedure if the ASX code of a company\nis changed to another code. \n\n"));
    EXPECT_TRUE(w.Label1->text().endsWith("2.  ASX List                 \n 3.  Market Values Lists"));

    w.Text2->setText("ABCX");
    w.Command1->click();
    EXPECT_EQ(prompter.lastMessage()->text, "OLD ASX code must be entered");
    EXPECT_EQ(prompter.lastMessage()->title, "Code changed");
    EXPECT_TRUE(w.Text1->hasFocus());

    w.Text1->setText("abc");
    w.Text2->setText("AB C");
    w.Command1->click();
    EXPECT_TRUE(prompter.lastMessage()->text.startsWith("An ASX code cannot hold blanks"));
    EXPECT_TRUE(w.Text2->hasFocus());

    w.Text2->setText(" ABC ");
    w.Command1->click();
    EXPECT_EQ(prompter.lastMessage()->text, "Old and New codes cannot be the same");
    EXPECT_TRUE(w.Text1->hasFocus());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(CodeChgTest, EnterMovesOnAndALeftBoxShowsItsCodeInCapitals)
{
    CodeChg w(app);
    showActive(&w);
    w.Text1->setFocus();
    QTest::keyClicks(w.Text1, " abc");
    QTest::keyClick(w.Text1, Qt::Key_Return);
    EXPECT_TRUE(w.Text2->hasFocus());
    EXPECT_EQ(w.Text1->text(), " ABC");  // in capitals, not trimmed
    QTest::keyClick(w.Text2, Qt::Key_Return);
    EXPECT_TRUE(w.Command1->hasFocus());
    EXPECT_TRUE(prompter.shown.isEmpty());  // Enter in the boxes starts nothing
}

TEST_F(CodeChgTest, CancelChangesNothingAndOkChangesEveryFileAndCloses)
{
    portfolio();
    const auto before = snapshot();
    CodeChg w(app);
    showActive(&w);
    w.Text1->setText("abc");
    w.Text2->setText("abcx");
    prompter.answers = {MsgAnswer::Cancel};
    w.Command1->click();
    EXPECT_EQ(prompter.lastMessage()->text, "Change ABC to ABCX");
    EXPECT_EQ(prompter.lastMessage()->title, "Change Codes");
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::OkCancel);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(w.isVisible());

    w.Command1->click();  // OK this time
    EXPECT_EQ(prompter.lastMessage()->title, "Code Changed");
    EXPECT_EQ(readRecords<EqyRecord>(path("DORI1.EQY"))[0].Code.toString(), "ABCX  ");
    EXPECT_EQ(readList("05Jan04.mv"), "ABCX,1.25\r\n");
    EXPECT_EQ(w.Label1->text(), "\n\n\nChanging Market Value Lists");
    settle();
    EXPECT_FALSE(w.isVisible());
}

// By keys, with the trades file lost outside the program (the backup's copy holding its trades):
// the change is made, the closing message says what is still owed instead of "FILES CHECKED AND
// CHANGES MADE", and the window closes; with the code list lost, the question whether its entries
// may go takes Enter as No: nothing is changed and the window stays open for another try.
TEST_F(CodeChgTest, ByKeysAChangeOverALostFileSaysWhatIsStillOwedAndALostListChangesNothing)
{
    portfolio();
    writeRecords<AsxRecord>(path(AsxCodesFile), {[] {
                                AsxRecord r;
                                r.Code = QStringLiteral("ABC");
                                r.SecName = QStringLiteral("ABC LTD");
                                return r;
                            }()});
    TestFolder bak;
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(path(name), bak.file(name)));
    app.settings.PFBakPath = bak.path() + "/";
    startLooksAt(dir.path());  // the start's look: every file known holding entries

    for (const bool listLost : {true, false}) {
        SCOPED_TRACE(listLost ? "the code list lost" : "the trades file lost");
        if (listLost)
            ASSERT_TRUE(QFile::remove(path(AsxCodesFile)));
        else
            ASSERT_TRUE(writeFileAt(path(AsxCodesFile), bak.read(AsxCodesFile)) && QFile::remove(path("DORI1.EQY")));
        const auto before = snapshot();
        CodeChg w(app);
        showActive(&w);
        w.Text1->setFocus();
        QTest::keyClicks(w.Text1, "abc");
        QTest::keyClick(w.Text1, Qt::Key_Return);
        QTest::keyClicks(w.Text2, "abcx");
        QTest::keyClick(w.Text2, Qt::Key_Return);
        ASSERT_TRUE(w.Command1->hasFocus());
        prompter.clear();
        prompter.standing[MsgButtons::YesNoDefaultNo] = MsgAnswer::No;  // Enter
        QTest::keyClick(w.Command1, Qt::Key_Space);  // Make Changes; Enter at each question
        ASSERT_EQ(prompter.shown.size(), 2u);
        const QString told = WholeText(prompter.shown[1]);
        settle();
        if (listLost) {
            EXPECT_EQ(prompter.shown[1].buttons, MsgButtons::YesNoDefaultNo);
            EXPECT_TRUE(told.startsWith("The code was not changed, as the list would keep the old code once back: this file "
                                        "was lost outside the program"))
                << told.toStdString();
            EXPECT_TRUE(told.contains(AsxCodesFile + " is not there")) << told.toStdString();
            auto after = snapshot();
            after.remove(files::LeftEmptyRecordName);  // what the program knows of it, told now
            auto was = before;
            was.remove(files::LeftEmptyRecordName);
            EXPECT_EQ(after, was);
            EXPECT_TRUE(w.isVisible());
            continue;
        }
        EXPECT_EQ(prompter.shown[1].title, "Code Changed");
        EXPECT_TRUE(told.startsWith("The code has been changed, but not yet in every file.\nLost outside the program, its "
                                    "entries not back:\n"
                                    + path("DORI1.EQY") + " is not there now; the backup's copy in "))
            << told.toStdString();
        EXPECT_EQ(dir.read(PendingCodeChangesFile), "DORI1.EQY,ABC,ABCX\r\n");
        EXPECT_EQ(readList("05Jan04.mv"), "ABCX,1.25\r\n");
        EXPECT_FALSE(w.isVisible());
    }
}
