#include "core/Ini.h"
#include "support/ReadCuts.h"
#include "support/TempDir.h"
#include "support/StoredSettings.h"
#include <cstring>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vemo;

TEST(Ini, MissingFileSectionKeyOrEmptyValueReadsUnknown)
{
    TestFolder t;
    const QString f = t.file("vemo.ini");
    EXPECT_EQ(ini::read(f, "JUVPage", "PPTop"), "unknown");  // no file
    t.write("vemo.ini", "[JUVPage]\nPPTop=\nPPBot=   \nPPLft= 12 \n[Other]\nPPRht=5\n");
    EXPECT_EQ(ini::read(f, "JUVPage", "PPTop"), "unknown");  // empty
    EXPECT_EQ(ini::read(f, "JUVPage", "PPBot"), "unknown");  // blanks only
    EXPECT_EQ(ini::read(f, "JUVPage", "PPLft"), "12");       // trimmed
    EXPECT_EQ(ini::read(f, "JUVPage", "PPRht"), "unknown");  // in another section
    EXPECT_EQ(ini::read(f, "NoSuch", "PPLft"), "unknown");
}

TEST(Ini, SectionAndKeyIgnoreLetterCase)
{
    TestFolder t;
    t.write("VEMO.INI", "[vemopaths]\r\njuvdata=/data/pf/\r\n");
    EXPECT_EQ(ini::read(t.file("vemo.ini"), "VemoPaths", "JUVData"), "/data/pf/");
    ASSERT_TRUE(ini::write(t.file("vemo.ini"), "VEMOPATHS", "JuvData", "/other/"));
    // The existing line is replaced, not duplicated, and the file keeps its line ends.
    EXPECT_EQ(t.read("VEMO.INI"), "[vemopaths]\r\nJuvData=/other/\r\n");
}

TEST(Ini, WriteCreatesFileAndSectionAndKeepsOtherLines)
{
    TestFolder t;
    const QString f = t.file("JUV.ini");
    ASSERT_TRUE(ini::write(f, "Portfolio", "LastPF", " 7 "));
    EXPECT_EQ(t.read("JUV.ini"), "[Portfolio]\nLastPF=7\n");

    t.write("JUV.ini", "; kept comment\n[Portfolio]\nLastPF=7\n\n[DORI7]\nDiv0=Franking, 1\nodd line\n");
    ASSERT_TRUE(ini::write(f, "Portfolio", "Other", "x"));
    ASSERT_TRUE(ini::write(f, "JUVBank", "LastBank7", "3"));
    ASSERT_TRUE(ini::write(f, "DORI7", "Extended", "1"));
    EXPECT_EQ(t.read("JUV.ini"),
              "; kept comment\n[Portfolio]\nLastPF=7\nOther=x\n\n[DORI7]\nDiv0=Franking, 1\nodd line\n"
              "Extended=1\n\n[JUVBank]\nLastBank7=3\n");
    EXPECT_EQ(ini::read(f, "DORI7", "Div0"), "Franking, 1");
}

// JUV.ini linked into a synced folder became a plain file at its next write, and the synced copy
// kept its old values. The file the link names takes the write; the link stays.
TEST(Ini, AFileKeptAsALinkStaysALinkAndTheFileItNamesIsWritten)
{
    TestFolder data, synced;
    synced.write("JUV.ini", "[Portfolio]\nLastPF=3\n");
    ASSERT_TRUE(QFile::link(synced.file("JUV.ini"), data.file("JUV.ini")));
    ASSERT_TRUE(ini::write(data.file("juv.ini"), "Portfolio", "LastPF", "7"));
    EXPECT_EQ(QFile::symLinkTarget(data.file("JUV.ini")), synced.file("JUV.ini"));
    EXPECT_EQ(synced.read("JUV.ini"), "[Portfolio]\nLastPF=7\n");
    EXPECT_EQ(ini::read(data.file("JUV.ini"), "Portfolio", "LastPF"), "7");
    EXPECT_EQ(QDir(synced.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"JUV.ini"});
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"JUV.ini"});
}

TEST(Ini, EmptyWriteReadsUnknownAndLongValuesStayWhole)
{
    TestFolder t;
    const QString f = t.file("vemo.ini");
    ASSERT_TRUE(ini::write(f, "VemoPaths", "JUVData", ""));
    EXPECT_EQ(ini::read(f, "VemoPaths", "JUVData"), "unknown");
    const QString longPath = "/home/someone/" + QString(100, QLatin1Char('p')) + "/pfdata/";
    ASSERT_TRUE(ini::write(f, "VemoPaths", "JUVData", longPath));
    EXPECT_EQ(ini::read(f, "VemoPaths", "JUVData"), longPath);  // not cut at 59
}

TEST(Ini, RefusesEntriesThatWouldAddLinesOrBreakTheFile)
{
    TestFolder t;
    const QString f = t.file("vemo.ini");
    ASSERT_TRUE(ini::write(f, "A", "k", "v"));
    FileError err;
    EXPECT_FALSE(ini::write(f, "A", "k", "x\n[JUVDefault]\nJUVTop=", &err));
    EXPECT_TRUE(err);
    EXPECT_FALSE(ini::write(f, "A", "k=1", "v"));
    EXPECT_FALSE(ini::write(f, "A]", "k", "v"));
    EXPECT_EQ(t.read("vemo.ini"), "[A]\nk=v\n");
}

TEST(Ini, MissingDataFolderFailsTheWrite)
{
    TestFolder t;
    EXPECT_FALSE(WriteJuvIni(t.file("nofolder"), "Portfolio", "LastPF", "3"));
    EXPECT_EQ(ReadJuvIni(t.file("nofolder"), "Portfolio", "LastPF"), "unknown");
}

// A settings file whose read failed part-way was taken as the lines before the failure: every
// key after it read "unknown", and a write put back only those lines. The file is checked
// whole, and a write from part of it is refused by the system's reason, the file as it was.
TEST(Ini, AFileWhoseReadFailsPartWayIsNeverWrittenFromWhatWasRead)
{
    TestFolder t;
    const QByteArray text = "[VemoPaths]\nSystem=/home/u/vemowin/\nJUVData=/mnt/share/pfdata/\n";
    t.write("vemo.ini", text);
    const QString f = t.file("vemo.ini");
    FileError checked, written;
    bool wrote = true;
    {
        const vemo::testing::ReadCut cut("vemo.ini", 20, EIO);
        checked = ini::File(f).error();
        wrote = ini::write(f, "JUVSForms", "Zoom", "120", &written);
    }
    EXPECT_EQ(checked.number, FileErr::DeviceIO);
    EXPECT_EQ(checked.reason, QString::fromLocal8Bit(std::strerror(EIO)));
    EXPECT_FALSE(wrote);
    EXPECT_EQ(written.description, checked.description);
    EXPECT_EQ(t.read("vemo.ini"), text);
    EXPECT_TRUE(ini::File(f).error().ok());
    EXPECT_TRUE(ini::File(t.file("missing.ini")).error().ok());
}

// A folder (or a pipe) in an INI file's place was read as a missing file: every value its
// default, a first start's. It is refused as no file, and nothing is written over it.
TEST(Ini, AFolderInTheFilesPlaceIsNoMissingFile)
{
    TestFolder t;
    ASSERT_TRUE(QDir(t.path()).mkdir("JUV.ini"));
    FileError err;
    EXPECT_EQ(ReadJuvIni(t.path(), "Portfolio", "LastPF", &err), "unknown");
    EXPECT_EQ(err.number, FileErr::NotAFile);
    EXPECT_FALSE(WriteJuvIni(t.path(), "Portfolio", "LastPF", "3"));
    EXPECT_TRUE(QFileInfo(t.file("JUV.ini")).isDir());
}

TEST(Ini, VemoIniLivesInTheWindowsFolder)
{
    TestFolder t;
    const QByteArray old = qgetenv("VEMO_WINDIR");
    qputenv("VEMO_WINDIR", t.file("win").toLocal8Bit());
    EXPECT_EQ(GetWindowsFolder(), t.file("win") + "/");
    ASSERT_TRUE(WriteVemoIni("JUVBank", "Banks", " 12"));  // folder created on demand
    EXPECT_EQ(t.read("win/vemo.ini"), "[JUVBank]\nBanks=12\n");
    EXPECT_EQ(ReadVemoIni("juvbank", "BANKS"), "12");
    t.write("win/tervane.ini", "[Terpaths]\nChtData=/charts/\n");
    EXPECT_EQ(ReadTervaneIni("Terpaths", "ChtData"), "/charts/");

    ASSERT_TRUE(WriteJuvIni(t.path(), "Portfolio", "LastPF", "4"));
    EXPECT_EQ(ReadJuvIni(t.path() + "/", "Portfolio", "LastPF"), "4");

    qunsetenv("VEMO_WINDIR");
    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", t.file("cfg").toLocal8Bit());
    EXPECT_EQ(GetWindowsFolder(), t.file("cfg") + "/vemo/");
    qputenv("XDG_CONFIG_HOME", oldXdg);
    qputenv("VEMO_WINDIR", old);
}

TEST(Ini, AnsiFileStaysAnsi)
{
    TestFolder t;
    t.write("vemo.ini", "[JUVFonts]\r\nPFont1=Caf\xe9 Sans\r\n");  // Windows code page
    EXPECT_EQ(ini::read(t.file("vemo.ini"), "JUVFonts", "PFont1"), QString::fromUtf8("Café Sans"));
    ASSERT_TRUE(ini::write(t.file("vemo.ini"), "JUVFonts", "PFont2", "Arial"));
    EXPECT_EQ(t.read("vemo.ini"), "[JUVFonts]\r\nPFont1=Caf\xe9 Sans\r\nPFont2=Arial\r\n");
}

TEST(Ini, AKeyStartingWithABracketIsRefusedNotWrittenAsASection)
{
    TestFolder t;
    const QString f = t.file("vemo.ini");
    ASSERT_TRUE(ini::write(f, "JUVDefault", "JUVTop", "hash"));
    for (const char* key : {"[JUVDefault]", " [x", "[", "[A]B"}) {
        FileError err;
        EXPECT_FALSE(ini::write(f, "Other", key, "v", &err)) << key;
        EXPECT_EQ(err.number, FileErr::BadFileName) << key;
    }
    EXPECT_EQ(t.read("vemo.ini"), "[JUVDefault]\nJUVTop=hash\n");
    EXPECT_TRUE(ini::write(f, "Other", "a[1]", "v"));  // a bracket further in is plain text
    EXPECT_EQ(ini::read(f, "Other", "a[1]"), "v");
}

TEST(Ini, WritingOneKeyDoesNotChangeHowAnotherReadsInACodePageFile)
{
    // "Ã©" in the code page is the two bytes C3 A9, which are also UTF-8 for "é". The file
    // reads as the code page only because of the é (E9) in Note; once that value is
    // replaced, the bytes left would all be valid UTF-8.
    TestFolder t;
    const QString f = t.file("vemo.ini");
    t.write("vemo.ini", "[A]\r\nName=\xc3\xa9t\r\nNote=caf\xe9\r\n");
    const QString name = ini::read(f, "A", "Name");
    ASSERT_EQ(name, QString::fromUtf8("\xc3\x83\xc2\xa9t"));  // "Ã©t"
    ASSERT_TRUE(ini::write(f, "A", "Note", "cafe"));
    EXPECT_EQ(ini::read(f, "A", "Name"), name);
    EXPECT_EQ(ini::read(f, "A", "Note"), "cafe");
    ASSERT_TRUE(ini::write(f, "A", "Other", "x"));
    EXPECT_EQ(ini::read(f, "A", "Name"), name);
}

TEST(Ini, NumberAndBooleanValues)
{
    // Zoom: 100 when missing, not a number or outside 50..200.
    EXPECT_EQ(IniInt("unknown", 100, 50, 200), 100);
    EXPECT_EQ(IniInt("abc", 100, 50, 200), 100);
    EXPECT_EQ(IniInt("250", 100, 50, 200), 100);
    EXPECT_EQ(IniInt("75", 100, 50, 200), 75);
    EXPECT_EQ(IniInt("75.5", 100, 50, 200), 76);
    EXPECT_EQ(IniInt("99999999999999", 10, 1, 200), 10);

    EXPECT_EQ(IniBool("TRUE"), true);
    EXPECT_EQ(IniBool("false"), false);
    EXPECT_EQ(IniBool("0"), false);
    EXPECT_EQ(IniBool("-1"), true);
    EXPECT_FALSE(IniBool("unknown").has_value());
    EXPECT_FALSE(IniBool("yes").has_value());
    EXPECT_EQ(IniBoolText(true), "True");
    EXPECT_EQ(IniBoolText(false), "False");
}

// JUV.ini kept as a link into a synced folder that was away, or there without the file yet,
// read as a file never made: every value its default, as a first start's. It is not read, named
// with the folder and when it is read; no write goes through the link (what it wrote would be
// lost when the real file arrives); once the file is there it is read and written as it stands.
TEST(Ini, AFileBehindALinkThatCannotReachItIsNamedNotReadAndNotWritten)
{
    for (const bool folderThere : {false, true}) {
        SCOPED_TRACE(folderThere ? "folder there without the file" : "folder away");
        TestFolder data, root;
        const QString sync = root.file("Sync");
        if (folderThere) {
            ASSERT_TRUE(QDir().mkpath(sync));
            root.write("Sync/notes.txt", "the user's");
        }
        ASSERT_TRUE(QFile::link(sync + "/JUV.ini", data.file("JUV.ini")));
        FileError err;
        {
            files::AwayReads command;
            EXPECT_EQ(ReadJuvIni(data.path(), "Portfolio", "LastPF", &err), "unknown");
            EXPECT_TRUE(command.noted().empty());  // named by the reader, not again by the command
        }
        EXPECT_EQ(err.number, FileErr::LeftOut);
        EXPECT_EQ(err.path, data.file("JUV.ini"));
        EXPECT_EQ(err.reason,
                  folderThere ? "it is behind a link into " + sync
                          + ", a folder that is there but does not hold the file yet; it is read once the file is "
                            "there, or once you say it is new when the program asks, at a start, or at the next "
                            "selection of a portfolio"
                              : "it is behind a link into " + sync + ", a folder that cannot be reached; it is read once "
                                                                     "the folder is back");
        FileError refused;
        EXPECT_FALSE(ini::write(JuvIniFile(data.path()), "Portfolio", "LastPF", "3", &refused));
        EXPECT_EQ(refused.description, err.description);
        EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  folderThere ? QStringList{"Sync"} : QStringList{});
        EXPECT_EQ(QDir(sync).entryList(QDir::Files), folderThere ? QStringList{"notes.txt"} : QStringList{});
        EXPECT_TRUE(QFileInfo(data.file("JUV.ini")).isSymLink());

        ASSERT_TRUE(QDir().mkpath(sync));
        root.write("Sync/JUV.ini", "[Portfolio]\nLastPF=7\n[DORI7]\nDiv0=Franking,1\n");  // the sync finished
        EXPECT_EQ(ReadJuvIni(data.path(), "Portfolio", "LastPF", &err), "7");
        EXPECT_TRUE(err.ok());
        ASSERT_TRUE(WriteJuvIni(data.path(), "Portfolio", "LastPF", "3"));
        EXPECT_EQ(root.read("Sync/JUV.ini"), "[Portfolio]\nLastPF=3\n[DORI7]\nDiv0=Franking,1\n");
    }
}

// A portfolio's section and a key of its own go whole: every copy of them, so that no later line
// of the same name comes to be read in their place; nothing of a name that only begins the same,
// and every other line as it stood. Nothing to remove is no change, and makes no file.
TEST(Ini, RemovingASectionOrAKeyTakesEveryLineOfItAndNothingElse)
{
    TestFolder t;
    const QString f = t.file("JUV.ini");
    const QByteArray before = "; kept\r\n[Portfolio]\r\nLastPF=7\r\n[DORI7]\r\nDiv0=Former,0\r\nExtended=1\r\n\r\n[DORI70]\r\n"
                              "Div0=Seventy,1\r\n[JUVBank]\r\n7LastBank=4\r\n17LastBank=2\r\n7lastbank=5\r\n[dori7 ]\r\n"
                              "Div1=Hidden,0\r\n[DORI17]\r\nDiv0=R\xe9serve,1\r\n";
    t.write("JUV.ini", before);
    using K = ini::Change::Kind;
    bool unchanged = true;
    const auto after = ini::withChanges(f, {{K::RemoveSection, "DORI7", {}, {}}, {K::RemoveKey, "JUVBank", "7LastBank", {}}},
                                        nullptr, &unchanged);
    ASSERT_TRUE(after);
    EXPECT_FALSE(unchanged);
    EXPECT_EQ(*after, QByteArray("; kept\r\n[Portfolio]\r\nLastPF=7\r\n[DORI70]\r\nDiv0=Seventy,1\r\n[JUVBank]\r\n17LastBank=2\r\n"
                                 "[DORI17]\r\nDiv0=R\xe9serve,1\r\n"));
    EXPECT_EQ(t.read("JUV.ini"), before);  // only the bytes: the caller puts them in place

    // Written back, then removed again: nothing left to remove.
    t.write("JUV.ini", *after);
    EXPECT_EQ(ini::read(f, "DORI7", "Div1"), "unknown");
    EXPECT_EQ(ini::read(f, "JUVBank", "7LastBank"), "unknown");
    ASSERT_TRUE(ini::withChanges(f, {{K::RemoveSection, "DORI7", {}, {}}}, nullptr, &unchanged));
    EXPECT_TRUE(unchanged);
    // A section removed and written anew holds only what is written.
    t.write("JUV.ini", before);
    const auto anew = ini::withChanges(f, {{K::RemoveSection, "DORI7", {}, {}}, {K::Set, "DORI7", "Div0", "Copy,1"}});
    ASSERT_TRUE(anew);
    t.write("JUV.ini", *anew);
    EXPECT_EQ(ini::read(f, "DORI7", "Div0"), "Copy,1");
    EXPECT_EQ(ini::read(f, "DORI7", "Extended"), "unknown");
    EXPECT_EQ(ini::read(f, "DORI7", "Div1"), "unknown");

    // A missing file, and one that stands but cannot be read.
    TestFolder none;
    ASSERT_TRUE(ini::withChanges(none.file("JUV.ini"), {{K::RemoveSection, "DORI7", {}, {}}}, nullptr, &unchanged));
    EXPECT_TRUE(unchanged);
    EXPECT_FALSE(QFile::exists(none.file("JUV.ini")));
    ASSERT_TRUE(QDir().mkpath(none.file("JUV.ini")));
    FileError err;
    EXPECT_FALSE(ini::withChanges(none.file("JUV.ini"), {{K::RemoveSection, "DORI7", {}, {}}}, &err));
    EXPECT_TRUE(err);
}
