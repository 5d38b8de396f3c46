/*
 * Checks that saving a new code puts it into the right list file in sorted order and hands it on
 * through app.hand. The tests write list and class files with the fixture, call SaveNewCode with a
 * mode, a code, a name and the text of the class box, then compare the returned value, the file,
 * the Pick fields and the messages shown. Share and option codes go to the ASX file, miscellaneous
 * ones to a file of their own. The last two tests make the save fail and check that the file is
 * left alone.
 */
#include "reflists/NewCode.h"
#include "support/CodeListFixture.h"
#include "support/IoFaults.h"
#include "core/CommitRecovery.h"

using namespace vemo;

class NewCode : public CodeListFixture {};

TEST_F(NewCode, ShareCodeIsAppendedAndTheListSortedAgain)
{
    // Written out of order on purpose: XYZ must end up between AAA and ZZZ, which an append alone
    // would not give.
    writeAsx({asx("ZZZ", "Last"), asx("AAA", "First")});
    writeClasses({"007,Banks", "060,Mining"});
    EXPECT_EQ(SaveNewCode(app, NewCodeMode::Share, " xyz ", " Xyz Ltd ", "7"), NewCodeSaved::Saved);
    // A share record takes 104 bytes, so three make 312.
    EXPECT_EQ(sizeOf(AsxCodesFile), 3 * 104);
    const auto recs = readAsx();
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[1].Code, "XYZ   ");
    EXPECT_EQ(recs[1].SecName.trimmed(), "Xyz Ltd");
    EXPECT_EQ(recs[1].IndClass, "007");
    EXPECT_EQ(recs[2].Code.trimmed(), "ZZZ");
    EXPECT_EQ(app.hand.PickCode, "XYZ");
    EXPECT_EQ(app.hand.PickName, "Xyz Ltd");
    EXPECT_EQ(app.hand.PickClassName, "Banks");  // "7" looked up as "007"
}

TEST_F(NewCode, TheClassBox)
{
    writeClasses({"060,Mining"});
    struct Case {
        const char* box;
        const char* stored;
        const char* className;
    } cases[] = {
        {"060,Mining", "060", "Mining"},  // a line picked from the class list
        {"60", "060", "Mining"},
        {"abc", "000", "unknown"},
        {"", "000", "unknown"},
        {",5", "000", "unknown"},  // a comma in the first place is not a picked line
    };
    // Each case saves under its own code, C1 to C5, so its record can be found again after the
    // sort.
    int n = 0;
    for (const Case& c : cases) {
        const QString code = QStringLiteral("C%1").arg(++n);
        ASSERT_EQ(SaveNewCode(app, NewCodeMode::Share, code, "Name", c.box), NewCodeSaved::Saved);
        const auto recs = readAsx();
        const auto it = std::find_if(recs.begin(), recs.end(), [&](const AsxRecord& r) { return r.Code.trimmed() == code; });
        ASSERT_NE(it, recs.end());
        EXPECT_EQ(it->IndClass, c.stored) << c.box;
        EXPECT_EQ(app.hand.PickClassName, c.className) << c.box;
    }
}

TEST_F(NewCode, MiscellaneousAndOptionCodesAndAnEmptyCode)
{
    // A marker value: it would change if a miscellaneous or option save set the class name.
    app.hand.PickClassName = "before";
    EXPECT_EQ(SaveNewCode(app, NewCodeMode::Misc, "td1", "Term Deposit", "060"), NewCodeSaved::Saved);
    EXPECT_EQ(sizeOf(MiscCodesFile), 64);
    EXPECT_EQ(readMisc()[0].Code.trimmed(), "TD1");
    EXPECT_EQ(SaveNewCode(app, NewCodeMode::Option, "WOWX", "Option", ""), NewCodeSaved::Saved);
    // One record of 104 bytes: the option code went into the share file.
    EXPECT_EQ(sizeOf(AsxCodesFile), 104);
    EXPECT_EQ(app.hand.PickClassName, "before");  // only a share code sets it

    EXPECT_EQ(SaveNewCode(app, NewCodeMode::Share, "  ", "Name", "1"), NewCodeSaved::EmptyCode);
    // 3 is not a mode that SaveNewCode serves. Like the empty code, it is told by the returned
    // value alone, with no message and no write.
    EXPECT_EQ(SaveNewCode(app, 3, "ABC", "Name", "1"), NewCodeSaved::NotServed);
    EXPECT_EQ(sizeOf(AsxCodesFile), 104);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(NewCode, AFailureIsReportedAndWritesNothing)
{
    // One byte more than a whole record, so the file cannot be a list of 104-byte records and must
    // not be added to.
    dir.write(AsxCodesFile, QByteArray(105, ' '));
    EXPECT_EQ(SaveNewCode(app, NewCodeMode::Share, "ABC", "Name", "1"), NewCodeSaved::Failed);
    EXPECT_EQ(sizeOf(AsxCodesFile), 105);
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
}

// The append once worked and the sort failed on a nearly full disk; the retry from the dialog,
// still open, added the code a second time. The code and the sort are one rewrite.
TEST_F(NewCode, AFailedSaveLeavesTheListAsItWasSoThatARetryAddsTheCodeOnce)
{
    writeAsx({asx("ZZZ", "Last")});
    writeMisc({});
    for (const int mode : {NewCodeMode::Share, NewCodeMode::Misc}) {
        SCOPED_TRACE(mode);
        const QString file = mode == NewCodeMode::Share ? AsxCodesFile : MiscCodesFile;
        const QByteArray before = dir.read(file);
        QStringList steps;
        // Pass n has the nth file step fail, so the save is broken off at one step after another
        // until it gets through. The steps list counts from 0, hence n - 1.
        for (int n = 1;; ++n) {
            IoSteps fail(n);
            if (SaveNewCode(app, mode, "abc", "Abc Ltd", "1") == NewCodeSaved::Saved) {
                // Done at the journal's removal, or with no step failed.
                if (IoSteps::changeStands(IoSteps::steps.value(n - 1)))
                    EXPECT_EQ(files::recoverCommit(app.settings.DataPath, {}).outcome,
                              files::CommitRecovery::Outcome::AlreadyComplete);
                break;
            }
            // Compared byte for byte, as the next pass is the user's retry and starts from this
            // same file.
            EXPECT_EQ(dir.read(file), before) << IoSteps::name(n);
            const QString text = prompter.lastMessage()->text;
            EXPECT_TRUE(text.startsWith("There is a device problem. Check and retry\n")) << text.toStdString();
            EXPECT_TRUE(text.endsWith("\nNo file has been changed.")) << text.toStdString();
        }
        // One record more after all the failed tries: 104 + 104 = 208 bytes for the share list, 0
        // + 64 for the miscellaneous one.
        EXPECT_EQ(sizeOf(file), before.size() + (mode == NewCodeMode::Share ? 104 : MiscRecord::Length));
    }
}
