#include "core/FileHelpers.h"
#include <QDir>
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include <gtest/gtest.h>

using namespace vemo;

TEST(FileHelpers, ExistsHasDataAndCount)
{
    TestFolder t;
    t.write("DORI1.EQY", "x");
    t.write("dori2.eqy", "");
    t.write("DORI1.DIV", "x");
    t.write(".hidden.eqy", "x");
    QDir(t.path()).mkdir("DORI3.EQY");  // a folder never counts
    QDir(t.path()).mkdir("Sub");

    EXPECT_TRUE(FileExists(t.file("dori1.eqy")));
    EXPECT_TRUE(FileExists(t.file("DORI2.EQY")));
    EXPECT_FALSE(FileExists(t.file("DORI3.EQY")));
    EXPECT_FALSE(FileExists(t.path()));
    EXPECT_FALSE(FileExists(t.file("Sub")));
    EXPECT_FALSE(FileExists(t.file("nofolder/x.dat")));
    EXPECT_TRUE(FileExists(t.file("*.div")));
    EXPECT_FALSE(FileExists(t.file("*.mv")));

    EXPECT_TRUE(FileHasData(t.file("Dori1.Eqy")));
    EXPECT_FALSE(FileHasData(t.file("DORI2.EQY")));  // empty
    EXPECT_FALSE(FileHasData(t.file("DORI9.EQY")));

    EXPECT_EQ(CountFiles(t.file("DORI*.EQY")), 2);
    EXPECT_EQ(CountFiles(t.file("dori?.*")), 3);
    EXPECT_EQ(CountFiles(t.file("*.mv")), 0);
    FileError err;
    EXPECT_EQ(CountFiles(t.file("nofolder/*.EQY"), &err), 0);
    EXPECT_EQ(err.number, FileErr::PathNotFound);
}

TEST(FileHelpers, ShowFileErrorMessages)
{
    const QString access = "There is a file access problem. Check directory paths option.";
    const QString device = "There is a device problem. Check and retry";
    const QString memory = "There is a memory problem. Try closing windows and restarting";
    const struct {
        int number;
        QString text;
    } cases[] = {
        {7, memory}, {14, memory}, {28, memory},
        {52, access}, {53, access}, {55, access}, {63, access}, {64, access}, {75, access}, {76, access},
        {57, device}, {61, device}, {67, device}, {68, device}, {70, device}, {71, device},
        {11, "There is an unexpected error - Division by zero"},
        {FileErr::BadFileFormat, "There is an unexpected error - Division by zero"},
        // An expected refusal, named as such, with what it refused.
        {FileErr::UnfinishedChange, UnfinishedChangeText + "\nDivision by zero"},
    };
    for (const auto& c : cases) {
        ScriptedPrompter p;
        ShowFileError(p, FileError{c.number, "Division by zero", {}});
        ASSERT_EQ(p.shown.size(), 1) << c.number;
        EXPECT_EQ(p.shown[0].text, c.text) << c.number;
        EXPECT_EQ(p.shown[0].title, "Error");
        EXPECT_EQ(p.shown[0].buttons, MsgButtons::Ok);
        EXPECT_EQ(p.shown[0].icon, MsgIcon::None);
    }
    ScriptedPrompter silent;
    ShowFileError(silent, SilentResetError, "anything");
    EXPECT_TRUE(silent.shown.isEmpty());
}

// The message of the number alone did not say which file, nor where: the error of a file names
// it in its folder on the line below.
TEST(FileHelpers, FileLayerErrorsMapOntoTheMessagesAndNameTheFile)
{
    TestFolder t;
    FileError err;
    files::readAll(t.file("missing.dat"), &err);
    ASSERT_TRUE(err);
    ScriptedPrompter p;
    ShowFileError(p, err);
    EXPECT_EQ(p.messages(), QStringList{"There is a file access problem. Check directory paths option.\nFile not found: "
                                        + QDir::toNativeSeparators(t.file("missing.dat"))});
}

// A change whose putting back failed too once said "No file has been changed.": the message
// names the files that hold the new content and says the next start will settle them.
TEST(FileHelpers, AChangeThatCouldNotBePutBackSaysWhichFilesAreNew)
{
    FileError e(FileErr::DiskFull, "Disk full: /d/DORI1.DIV", "/d/DORI1.DIV");
    const auto shown = [&e] {
        ScriptedPrompter p;
        ShowNothingChanged(p, e);
        return p.messages().value(0);
    };
    EXPECT_TRUE(shown().endsWith("\nNo file has been changed."));
    e.leftNew = QStringList{"/d/DORI1.EQY"};
    const QString text = shown();
    EXPECT_FALSE(text.contains("No file has been changed")) << text.toStdString();
    EXPECT_TRUE(text.contains("These files hold the new content:\n/d/DORI1.EQY\n")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("The next start of the program will finish or undo the change."));
}

// A change of hundreds of files that could not be put back named every one in the text.
TEST(FileHelpers, HundredsOfFilesLeftNewAreCountedWithEveryOneInTheDetail)
{
    FileError e(FileErr::DiskFull, "Disk full: /d/DORI1.DIV", "/d/DORI1.DIV");
    for (int n = 1; n <= 495; ++n)
        e.leftNew << QString("/d/DORI%1.EQY").arg(n);
    ScriptedPrompter p;
    ShowFileError(p, e);
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_TRUE(p.shown[0].text.contains("/d/DORI5.EQY\nand 490 more (495 in all, listed in the details)\nThe next start"))
        << p.shown[0].text.toStdString();
    EXPECT_EQ(p.shown[0].detail, e.leftNew.join('\n'));
}
