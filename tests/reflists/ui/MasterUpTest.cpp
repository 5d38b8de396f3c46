/*
 * Presses the buttons of the dialog that fills a code sheet from the master list, then reads back
 * the sheet and the last message. The dialog changes the caller's sheet in place, so a second
 * dialog starts from the first one's results. Missing, damaged and unreadable master files must
 * leave the row blank.
 */
#include "reflists/ui/MasterUpDialog.h"
#include "reflists/ui/ASXListWindow.h"
#include "core/Sheet.h"
#include "widgets/SheetView.h"
#include "support/CodeListFixture.h"
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTimer>
#include <QApplication>

using namespace vemo;

class MasterUpDialog : public CodeListFixture {
protected:
    void writeSample()
    {
        // The index gives record positions by first letter: AAA is record 1, BHP record 2.
        writeMaster({masterRecord("AAA", "060", "Alpha Mining"), masterRecord("BHP", "070", "Bhp Billiton")},
                    "1,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    }
};

TEST_F(MasterUpDialog, FillsNamesAndClassesInBothModes)
{
    writeSample();
    Sheet s = codeSheet(CodeListKind::Asx, {{"AAA", "", ""}, {"BHP", "Mine", "001"}});
    MasterUp d(app, s);
    EXPECT_TRUE(d.Option1[1]->isChecked());
    d.Command1_Click();
    EXPECT_EQ(s.textRC(1, 2), "Alpha Mining");
    EXPECT_EQ(s.textRC(1, 3), "060");
    // The preselected mode fills only blanks, so "Mine" survives here and the other mode replaces
    // it below.
    EXPECT_EQ(s.textRC(2, 2), "Mine");
    EXPECT_EQ(prompter.lastMessage()->title, "Vemo Web Site");
    EXPECT_EQ(d.result(), QDialog::Accepted);

    MasterUp all(app, s);
    all.Option1[0]->setChecked(true);
    all.Command1_Click();
    EXPECT_EQ(s.textRC(2, 2), "Bhp Billiton");
    EXPECT_EQ(s.textRC(2, 3), "070");
}

TEST_F(MasterUpDialog, MissingOrDamagedMasterList)
{
    Sheet s = codeSheet(CodeListKind::Asx, {{"AAA", "", ""}});
    MasterUp d(app, s);
    d.Command1_Click();
    EXPECT_TRUE(prompter.lastMessage()->text.startsWith("There is no master list (VemoName.Mas) in "));
    EXPECT_EQ(prompter.lastMessage()->title, "VEMO Master List");

    // Three index numbers instead of the full row make the list damaged.
    writeMaster({masterRecord("AAA", "060", "Alpha Mining")}, "1,2,0");
    MasterUp again(app, s);
    again.Command1_Click();
    EXPECT_TRUE(prompter.lastMessage()->text.startsWith("There is a problem with the Master list"));
    EXPECT_TRUE(prompter.lastMessage()->text.contains("VemoName.idx"));
    EXPECT_EQ(prompter.lastMessage()->title, "Master List");
    EXPECT_EQ(s.textRC(1, 2), "");

    // One that cannot be looked at, or a folder in its place, is named with the system's reason,
    // never told as none.
    for (const bool folder : {false, true}) {
        const QString mas = sys.file(MasterListFile);
        QFile::remove(mas);
        // The link's relative target is its own name, so opening it loops and the system reports
        // an error other than "not found".
        ASSERT_TRUE(folder ? QDir().mkpath(mas) : QFile::link(MasterListFile, mas));
        MasterUp unlooked(app, s);
        unlooked.Command1_Click();
        EXPECT_TRUE(prompter.lastMessage()->text.startsWith("There is a problem with the Master list"));
        EXPECT_TRUE(prompter.lastMessage()->text.contains(QDir::toNativeSeparators(mas)
                                                          + (folder ? "" : ": Too many levels of symbolic links")))
            << prompter.lastMessage()->text.toStdString();
        EXPECT_EQ(s.textRC(1, 2), "");
    }
}

TEST_F(MasterUpDialog, TheCodeListIsMarkedChangedEvenWhenCancelled)
{
    writeAsx({asx("AAA", "Alpha", "010")});
    app.report.RepKey = "ASXList";
    ASXList w(app);
    // Queued beforehand because the click blocks in the modal dialog, whose event loop then runs
    // this cancel.
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<MasterUp*>(QApplication::activeModalWidget()))
            d->Command2_Click();
    });
    w.axMaster_Click();
    EXPECT_TRUE(w.changed());
}
