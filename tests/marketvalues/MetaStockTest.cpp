// Our MetaStock reader: the BASIC float, the index files and data files of a folder, the
// answers of the reader's calls, damaged files, the folder list ms2000.txt and the closes of a
// day read folder by folder.
#include "marketvalues/MetaStockList.h"
#include "marketvalues/PriceListSheet.h"
#include "core/Ini.h"
#include "core/ListMessage.h"
#include "core/Sheet.h"
#include "marketvalues/metastock/MsFormat.h"
#include "marketvalues/metastock/Msfl.h"
#include "support/SettingsEnv.h"
#include "support/ShownWhole.h"
#include "support/QStringPrint.h"
#include "MetaStockFixture.h"
#include "support/ReadCuts.h"
#include "support/StoredSettings.h"
#include <gtest/gtest.h>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <cstring>
#include <functional>

using namespace vemo;
using namespace vemo::test;

namespace {

double fromBytes(std::initializer_list<int> b)
{
    unsigned char bytes[4];
    int i = 0;
    for (int v : b)
        bytes[i++] = static_cast<unsigned char>(v);
    return ms::MbfToDouble(bytes);
}

MsSecurity sec(const char* symbol, int fileNumber, std::vector<MsDay> days, int fields = 7, char period = 'D')
{
    return MsSecurity{symbol, fileNumber, fields, std::move(days), period};
}

// A FIFO named `path`: opening it for reading waits for a writer that never comes.
void fifo(const QString& path)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0) << std::strerror(errno);
}

struct Reader : ::testing::Test {
    TestFolder dir;
    ScriptedPrompter prompter;
    MetaStockState state;
    QString root() const { return dir.path() + "/"; }
    int open(const QString& folder, int& no)
    {
        return state.library.OpenDirectory(root() + folder, no, msfl::OpenReadWrite);
    }
    std::vector<QString> symbols(int no)
    {
        std::vector<QString> out;
        msfl::SecurityInfo info;
        for (int a = state.library.GetFirstSecurityInfo(no, info); a >= 0;
             a = state.library.GetNextSecurityInfo(info.handle, info))
            out.push_back(info.symbol);
        return out;
    }
};

} // namespace

TEST(MetaStockFormat, BasicFloatsReadAsTheirValues)
{
    struct Case {
        std::initializer_list<int> bytes;
        double value;
    };
    // The exponent byte is biased by 129 with an implied leading 1; the sign is the top bit of
    // the third byte; an exponent byte of 0 is zero whatever the rest.
    const Case cases[] = {
        {{0x00, 0x00, 0x00, 0x00}, 0.0},   {{0x12, 0x34, 0x56, 0x00}, 0.0},
        {{0x00, 0x00, 0x00, 0x81}, 1.0},   {{0x00, 0x00, 0x00, 0x80}, 0.5},
        {{0x00, 0x00, 0x80, 0x82}, -2.0},  {{0x00, 0x00, 0x20, 0x84}, 10.0},
        {{0x00, 0x40, 0x1C, 0x8B}, 1250.0},  // 1.220703125 x 2^10
    };
    for (const Case& c : cases)
        EXPECT_EQ(fromBytes(c.bytes), c.value) << c.value;
    // Dates are stored as yymmdd of the year less 1900 and come back exactly.
    const QByteArray d = mbf(1040105);
    EXPECT_EQ(ms::MbfToDouble(reinterpret_cast<const unsigned char*>(d.constData())), 1040105.0);
}

TEST_F(Reader, AFolderWithMasterEmasterAndDataFilesGivesTheCloseOfADay)
{
    writeMsFolder(root() + "A", {sec("XYZ", 1, {{20040102, 1.5}, {20040105, 12.5}}, 5),
                                 sec("ABC", 2, {{20040102, 2.25}, {20040105, 0}, {20040106, 3.5}}),
                                 sec("LONG", 3, {{20040105, 7.75}}, 8)});
    EXPECT_EQ(state.library.GetMSFLState(), msfl::NotInitialised);
    int no = 0;
    EXPECT_EQ(open("A", no), msfl::NotInitialised);  // every call waits for the initialise
    ASSERT_TRUE(InitMsfl(prompter, state.library));
    EXPECT_EQ(state.library.Initialize("Vemo", "VemoUser", msfl::Version), msfl::AlreadyInitialised);
    EXPECT_EQ(state.library.GetMSFLState(), msfl::Ok);

    ASSERT_EQ(open("A", no), msfl::Ok);
    EXPECT_GT(no, 0);
    EXPECT_EQ(symbols(no), (std::vector<QString>{"XYZ", "ABC", "LONG"}));
    int again = 0;
    EXPECT_EQ(open("A/", again), msfl::Ok);
    EXPECT_EQ(again, no);  // a folder open already keeps its number

    OpenMsDirectory(state, prompter, root() + "A");
    ASSERT_EQ(state.MetSecCount, 3);
    auto close = [&](int i, int ymd) { return ReadMsPricesByDate(state, state.WorkArr[size_t(i)].second, ymd); };
    EXPECT_EQ(close(0, 20040105), 12.5);   // five fields: date, high, low, close, volume
    EXPECT_EQ(close(1, 20040106), 3.5);    // seven fields
    EXPECT_EQ(close(2, 20040105), 7.75);   // eight fields, with the time
    EXPECT_EQ(close(1, 20040105), std::nullopt);  // a close of 0 is no price
    EXPECT_EQ(close(1, 20040107), std::nullopt);  // no record of that day
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(Reader, EmasterAloneAndXmasterWithItsMwdFilesAreReadToo)
{
    const std::vector<MsSecurity> low = {sec("EMA", 4, {{20040105, 4.5}})};
    writeFile(root() + "E/emaster", emasterBytes(low));  // any letter case
    writeFile(root() + "E/f4.dat", dataBytes(low[0]));
    const MsSecurity high = sec("BIG", 300, {{20040102, 1}, {20040105, 9.25}});
    writeFile(root() + "E/XMASTER", xmasterBytes({high}));
    writeFile(root() + "E/F300.MWD", dataBytes(high));

    ASSERT_TRUE(InitMsfl(prompter, state.library));
    OpenMsDirectory(state, prompter, root() + "E");
    ASSERT_EQ(state.MetSecCount, 2);
    EXPECT_EQ(state.WorkArr[0].first, "EMA");
    EXPECT_EQ(state.WorkArr[1].first, "BIG");
    EXPECT_EQ(ReadMsPricesByDate(state, state.WorkArr[0].second, 20040105), 4.5);
    // The record length of an .MWD file is found from the file itself.
    EXPECT_EQ(ReadMsPricesByDate(state, state.WorkArr[1].second, 20040105), 9.25);
}

TEST_F(Reader, AFolderWithoutIndexFilesAnswersOneAndHasNoSecurities)
{
    QDir().mkpath(root() + "empty");
    ASSERT_TRUE(InitMsfl(prompter, state.library));
    int no = 0;
    EXPECT_EQ(open("empty", no), msfl::NoIndexFiles);
    msfl::SecurityInfo info;
    EXPECT_EQ(state.library.GetFirstSecurityInfo(no, info), msfl::NoMoreSecurities);
    ShowMsflError(prompter, state.library, msfl::NoMoreSecurities);  // that answer is silent
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_LT(open("missing", no), 0);
    EXPECT_LT(state.library.GetNextSecurityInfo(12345, info), 0);
    double c = 0;
    int count = 0;
    EXPECT_LT(state.library.ReadMultipleRecsByDates(99, c, 20040105, 20040105, count, 2), 0);
}

// An index file without a whole header is refused; in one with a whole header, only what is
// damaged is left out (the rest was once refused with it), and each fault is told naming the file.
TEST_F(Reader, DamagedFilesAreToldNamingThem)
{
    ASSERT_TRUE(InitMsfl(prompter, state.library));
    const MsSecurity abc = sec("ABC", 1, {{20040102, 1}, {20040105, 2}});
    const QByteArray master = masterBytes({abc});
    struct Case {
        const char* what;
        QByteArray masterFile;
        int answer;
        const char* expected;
        std::vector<QString> symbols;  // read
    };
    QByteArray tooMany = master;
    putU16(tooMany, 0, 9);
    QByteArray oneMore = master;  // once taken as a count of the header record too
    putU16(oneMore, 0, 2);
    QByteArray nineFields = master;
    nineFields[53 + 4] = 9;
    nineFields[53 + 3] = 36;
    const Case cases[] = {
        {"empty", QByteArray(), msfl::DamagedIndex, "its length (0 bytes) is shorter than its 53-byte header."},
        {"header cut", master.left(50), msfl::DamagedIndex, "its length (50 bytes) is shorter than its 53-byte header."},
        {"record cut", master.left(80), msfl::Ok,
         "ends in part of a record (27 of its 53 bytes): the security of that record is not read.", {}},
        {"count beyond the file", tooMany, msfl::Ok,
         "counts 9 securities but the file holds 1 security: those it holds were read.", {"ABC"}},
        {"count one beyond the file", oneMore, msfl::Ok,
         "counts 2 securities but the file holds 1 security: those it holds were read.", {"ABC"}},
        {"field count", nineFields, msfl::Ok, "is damaged: security 1 (ABC) has 9 fields. It is not read.", {}},
    };
    for (const Case& c : cases) {
        const QString folder = root() + c.what;
        writeFile(folder + "/MASTER", c.masterFile);
        int no = 0;
        const int answer = state.library.OpenDirectory(folder, no, msfl::OpenReadWrite);
        EXPECT_EQ(answer, c.answer) << c.what;
        QString told = answer < 0 ? state.library.GetErrorMessage(answer) : QString();
        for (const ms::IndexNote& n : state.library.TakeNotes())
            told += n.text + "\n";
        EXPECT_TRUE(told.contains(c.expected)) << c.what << "\n" << told.toStdString();
        EXPECT_TRUE(told.contains(" MetaStock index file " + folder + "/MASTER ")) << c.what;
        if (answer >= 0)
            EXPECT_EQ(symbols(no), c.symbols) << c.what;
    }

    // A data file shorter than its header, or whose header gives no record count.
    writeMsFolder(root() + "D", {abc});
    QByteArray data = dataBytes(abc);
    OpenMsDirectory(state, prompter, root() + "D");
    prompter.clear();
    writeFile(root() + "D/F1.DAT", data.left(10));
    EXPECT_EQ(ReadMsPricesByDate(state, state.WorkArr[0].second, 20040102), std::nullopt);
    QByteArray noCount = data;
    putU16(noCount, 2, 0);
    writeFile(root() + "D/F1.DAT", noCount);
    EXPECT_EQ(ReadMsPricesByDate(state, state.WorkArr[0].second, 20040102), std::nullopt);
    EXPECT_TRUE(prompter.shown.isEmpty());  // told once, by the update
    ASSERT_EQ(state.ReadProblems.size(), 2);
    EXPECT_TRUE(state.ReadProblems[0].contains("shorter than its header"));
    EXPECT_TRUE(state.ReadProblems[1].contains("header gives no number of records"));
    EXPECT_TRUE(state.ReadProblems[1].contains(root() + "D/F1.DAT"));
    ShowMsReadProblems(state, prompter);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    EXPECT_TRUE(state.ReadProblems.isEmpty());
    // A partial record at the end is not read; the whole ones are.
    writeFile(root() + "D/F1.DAT", data + QByteArray(5, 'x'));
    EXPECT_EQ(ReadMsPricesByDate(state, state.WorkArr[0].second, 20040105), 2.0);
}

TEST_F(Reader, ADamagedMasterFallsBackToAnIntactEmaster)
{
    ASSERT_TRUE(InitMsfl(prompter, state.library));
    const std::vector<MsSecurity> secs = {sec("ABC", 1, {{20040105, 2}}), sec("XYZ", 2, {{20040105, 3}})};
    for (const char* what : {"cut", "count"}) {
        const QString folder = root() + what;
        writeMsFolder(folder, secs);
        QByteArray master = masterBytes(secs);
        if (QByteArray(what) == "cut")
            master.chop(20);
        else
            putU16(master, 0, 40);
        writeFile(folder + "/MASTER", master);
        int no = 0;
        EXPECT_EQ(open(what, no), msfl::Ok) << what;
        EXPECT_EQ(symbols(no), (std::vector<QString>{"ABC", "XYZ"})) << what;
        // EMASTER cannot be used either: MASTER's whole records stand (they were once refused
        // with the rest of it).
        writeFile(folder + "/EMASTER", emasterBytes(secs).left(100));
        state.library.CloseDirectory(no);
        state.library.TakeNotes();
        EXPECT_EQ(open(what, no), msfl::Ok) << what;
        const bool cut = QByteArray(what) == "cut";
        const std::vector<QString> read = cut ? std::vector<QString>{"ABC"} : std::vector<QString>{"ABC", "XYZ"};
        EXPECT_EQ(symbols(no), read) << what;
        const std::vector<ms::IndexNote> notes = state.library.TakeNotes();
        ASSERT_EQ(notes.size(), 2u) << what;
        EXPECT_TRUE(notes[0].text.startsWith("The MetaStock index file " + folder + "/EMASTER is damaged")) << what;
        EXPECT_TRUE(notes[1].text.contains(cut ? "ends in part of a record (33 of its 53 bytes)" : "counts 40 securities"))
            << what << notes[1].text.toStdString();
    }
}

// A folder copied while its data files were being written: each file lacks the tail of its
// last record, the earlier days are all there.
TEST_F(Reader, DataFilesCutInTheirLastRecordGiveTheEarlierDaysAndAreToldOnce)
{
    const QString d = root() + "D/";
    const MsSecurity aaa = sec("AAA", 1, {{20040702, 1.25}, {20040705, 1.5}});
    const MsSecurity bbb = sec("BBB", 2, {{20040702, 2.5}, {20040705, 2.75}}, 5);
    const MsSecurity ccc = sec("CCC", 3, {{20040702, 3}});
    writeMsFolder(d + "A", {aaa, bbb, ccc});
    writeFile(d + "A/F1.DAT", dataBytes(aaa).chopped(9));
    writeFile(d + "A/F2.DAT", dataBytes(bbb).chopped(1));
    // A file of XMASTER, whose record length is found from the file itself.
    const MsSecurity xxx = sec("XXX", 300, {{20040701, 4}, {20040702, 4.5}, {20040705, 5}});
    writeFile(d + "X/XMASTER", xmasterBytes({xxx}));
    writeFile(d + "X/F300.MWD", dataBytes(xxx).chopped(3));
    ASSERT_TRUE(InitMsfl(prompter, state.library));
    const std::vector<std::pair<QString, QStringList>> rows = {
        {"AAA", {d + "A/"}}, {"BBB", {d + "A/"}}, {"CCC", {d + "A/"}}, {"XXX", {d + "X/"}}};
    auto closes = ReadMetaStockCloses(state, prompter, rows, 20040702, d);
    EXPECT_EQ(closes, (std::vector<std::optional<double>>{1.25, 2.5, 3.0, 4.5}));
    EXPECT_TRUE(ShowMsReadProblems(state, prompter));
    ASSERT_EQ(prompter.shown.size(), 1);
    const QString told = vemo::testing::WholeText(*prompter.lastMessage());
    EXPECT_TRUE(told.contains(d + "A/F1.DAT")) << told.toStdString();
    EXPECT_TRUE(told.contains(d + "A/F2.DAT"));
    EXPECT_TRUE(told.contains(d + "X/F300.MWD"));
    EXPECT_FALSE(told.contains("F3.DAT"));
    EXPECT_EQ(told.count("incomplete"), 3);
    // The cut day itself has no price.
    prompter.clear();
    closes = ReadMetaStockCloses(state, prompter, rows, 20040705, d);
    EXPECT_EQ(closes, (std::vector<std::optional<double>>{std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
    ShowMsReadProblems(state, prompter);
    EXPECT_EQ(prompter.shown.size(), 1);
}

TEST(MetaStockList, TheListHoldsTheSecuritiesOfEveryFolderBelowTheDataFolder)
{
    SettingsEnv env;
    const QString d = env.dir.path() + "/D/";
    App& app = env.app;
    app.settings.SysPath = env.dir.path() + "/sys/";
    QDir().mkpath(app.settings.SysPath);
    app.settings.MetPath = d;
    writeMsFolder(d + "A", {sec("XYZ", 1, {{20040105, 1}}), sec("ABC", 2, {{20040105, 2}})});
    writeMsFolder(d + "B/mssmart", {sec("SMT", 1, {{20040105, 1}})});
    QDir().mkpath(d + "C");
    writeMsFolder(d + "1/2/3/4/5/6/7/8", {sec("DEEP", 1, {{20040105, 1}})});     // 8 levels: listed
    writeMsFolder(d + "1/2/3/4/5/6/7/8/9", {sec("DEEPER", 1, {{20040105, 1}})});  // 9: not
    writeMsFolder(d, {sec("TOP", 1, {{20040105, 1}})});  // the data folder itself is not listed
    writeMsFolder(env.dir.path() + "/outside", {sec("OUT", 1, {{20040105, 1}})});
    QFile::link(env.dir.path() + "/outside", d + "link");

    MetaStockState state;
    ASSERT_TRUE(BuildMsFileList(state, app));
    QFile list(app.settings.SysPath + "ms2000.txt");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QByteArray deep = (d + "1/2/3/4/5/6/7/8/").toUtf8();
    EXPECT_EQ(list.readAll(), "ABC," + d.toUtf8() + "A/\r\nDEEP," + deep + "\r\nXYZ," + d.toUtf8() + "A/\r\n");
    EXPECT_TRUE(QFile::exists(app.settings.SysPath + "mspath.txt"));
    EXPECT_EQ(env.shell.box.log.first(), "start:Updating VEMO/Metastock file list  ms2000.txt|CHECKING FOLDERS");
    EXPECT_EQ(env.shell.box.log.mid(1), QStringList({"text:CREATING LIST", "text:SORTING LIST", "text:FINISHED", "close"}));
    EXPECT_TRUE(env.prompter.shown.isEmpty());

    const QHash<QString, QStringList> folders = ReadMsFileList(app.settings.SysPath, nullptr);
    EXPECT_EQ(folders.value("XYZ"), QStringList{d + "A/"});
    EXPECT_FALSE(folders.contains("SMT"));

    // Without a data folder, or with one that is gone, nothing is built and the list stays.
    app.settings.MetPath = "unknown";
    EXPECT_FALSE(BuildMsFileList(state, app));
    EXPECT_EQ(env.prompter.lastMessage()->text, "Folder for data files has not been set");
    EXPECT_EQ(env.shell.opened.last(), "SMPath (modal)");
    app.settings.MetPath = d + "gone/";
    EXPECT_FALSE(BuildMsFileList(state, app));
    EXPECT_EQ(env.prompter.lastMessage()->text, "No Metastock files/folders found at that path");
    EXPECT_EQ(env.prompter.lastMessage()->title, "Metastock Folders");
    EXPECT_EQ(ReadMsFileList(app.settings.SysPath, nullptr).size(), 3);
}

TEST_F(Reader, ClosesAreReadFolderByFolderAndOnlyBelowTheDataFolder)
{
    const QString d = root() + "D/";
    writeMsFolder(d + "A", {sec("AAA", 1, {{20040705, 1.25}}), sec("BBB", 2, {{20040705, 2.5}}),
                            sec("BBB", 3, {{20040705, 9}})});
    writeMsFolder(d + "B", {sec("CCC", 1, {{20040702, 3}})});
    writeMsFolder(root() + "elsewhere", {sec("EEE", 1, {{20040705, 5}})});
    ASSERT_TRUE(InitMsfl(prompter, state.library));
    const std::vector<std::pair<QString, QStringList>> rows = {
        {"AAA", {d + "A/"}}, {"CCC", {d + "B/"}}, {"BBB", {d + "A/"}}, {"", {}}, {"EEE", {root() + "elsewhere/"}},
        {"ZZZ", {}}, {"DDD", {d + "A/"}},
    };
    const auto closes = ReadMetaStockCloses(state, prompter, rows, 20040705, d);
    ASSERT_EQ(closes.size(), rows.size());
    EXPECT_EQ(closes[0], 1.25);
    EXPECT_EQ(closes[1], std::nullopt);  // no record that day
    EXPECT_EQ(closes[2], std::nullopt);  // a symbol in two data files: neither is read
    EXPECT_EQ(closes[3], std::nullopt);
    EXPECT_EQ(closes[4], std::nullopt);  // a folder outside the data folder is not opened
    EXPECT_EQ(closes[5], std::nullopt);
    EXPECT_EQ(closes[6], std::nullopt);
    // ... and that is told, with each code it leaves without a price (DDD was once left out in
    // silence), after the folders and files; CCC, without a record that day, and ZZZ, listed
    // nowhere, are not.
    ShowMsReadProblems(state, prompter);
    EXPECT_EQ(vemo::testing::WholeMessages(prompter), QStringList{"The MetaStock folder " + d + "A/ names BBB in 2 data files (F2.DAT daily, "
                                               "F3.DAT daily): none of them is read.\n"
                                               "The MetaStock folder " + root() + "elsewhere/ is not below the MetaStock "
                                               "data folder " + d + ", so it was not read. Build the list again with "
                                               "\"Update VEMO/Metastock master list\".\n"
                                               "BBB is listed in the MetaStock folder " + d + "A/, which holds it back for "
                                               "the damage told: BBB is left without a price.\n"
                                               "EEE is listed in the MetaStock folder " + root() + "elsewhere/, which was "
                                               "not read: EEE is left without a price.\n"
                                               "DDD is listed in the MetaStock folder " + d + "A/, whose index does not "
                                               "name it any more: DDD is left without a price."});
}

// A rebuild from a folder with no security keeps the list and the data folder it was built
// from; a rebuild that works makes the confirmed folder the data folder.
TEST(MetaStockList, OnlyABuiltListMakesTheConfirmedFolderTheDataFolder)
{
    SettingsEnv env;
    App& app = env.app;
    app.settings.SysPath = env.dir.path() + "/sys/";
    QDir().mkpath(app.settings.SysPath);
    const QString old = env.dir.path() + "/old/";
    const QString fresh = env.dir.path() + "/new/";
    writeMsFolder(old + "A", {sec("ABC", 1, {{20040105, 1}})});
    QDir().mkpath(fresh + "empty");
    MetaStockState state;
    app.settings.MetPath = old;
    ASSERT_TRUE(BuildMsFileList(state, app));
    const QByteArray list = "ABC," + (old + "A/").toUtf8() + "\r\n";

    for (const QString& stop : {fresh, env.dir.path() + "/gone/"}) {
        env.prompter.clear();
        app.hand.PriceUpdate.MetPathChosen = stop;
        EXPECT_FALSE(BuildMsFileList(state, app));
        ASSERT_EQ(env.prompter.shown.size(), 1);
        if (stop == fresh)
            EXPECT_EQ(env.prompter.lastMessage()->text, "No Metastock securities were found below " + fresh
                                                            + ".\nThe file list ms2000.txt has been left as it was.");
        EXPECT_EQ(env.prompter.lastMessage()->title, "Metastock Folders");
        EXPECT_EQ(app.settings.MetPath, old);
        EXPECT_TRUE(app.hand.PriceUpdate.MetPathChosen.isEmpty());
        QFile f(app.settings.SysPath + "ms2000.txt");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), list);
    }
    EXPECT_EQ(env.prompter.messages(), QStringList{"No Metastock files/folders found at that path"});

    writeMsFolder(fresh + "B", {sec("XYZ", 1, {{20040105, 1}})});
    app.hand.PriceUpdate.MetPathChosen = fresh;
    ASSERT_TRUE(BuildMsFileList(state, app));
    EXPECT_EQ(app.settings.MetPath, fresh);
    EXPECT_EQ(ReadVemoIni("VemoPaths", "Metastock"), fresh);
    EXPECT_EQ(ReadMsFileList(app.settings.SysPath, nullptr).value("XYZ"), QStringList{fresh + "B/"});
}

// The folder was once held for the session though the settings file could not take it, so
// the next start used the old one unannounced.
TEST(MetaStockList, TheDataFolderIsHeldOnlyWhenTheSettingsFileTakesIt)
{
    SettingsEnv env;
    App& app = env.app;
    app.settings.MetPath = "/old/";
    QDir().mkpath(env.vemoIni());  // a folder where the file should be: no write can succeed
    EXPECT_FALSE(StoreMetPath(app, "/new/"));
    EXPECT_EQ(app.settings.MetPath, "/old/");
    ASSERT_EQ(env.prompter.messages().size(), 1);
    EXPECT_TRUE(env.prompter.messages()[0].startsWith("The MetaStock data folder could not be saved"));
    QDir().rmdir(env.vemoIni());
    EXPECT_TRUE(StoreMetPath(app, "/new/"));
    EXPECT_EQ(app.settings.MetPath, "/new/");
    EXPECT_EQ(ReadVemoIni("VemoPaths", "Metastock"), "/new/");
}

// With no usable list after the set-up the update says so and ends as incomplete.
TEST(MetaStockList, AnUpdateWithoutAUsableListEndsIncomplete)
{
    SettingsEnv env;
    App& app = env.app;
    app.settings.SysPath = env.dir.path() + "/sys/";
    QDir().mkpath(app.settings.SysPath);
    env.shell.modalResult = ModalResult::Closed;  // the set-up is cancelled
    Sheet s;
    s.setText(1, PriceCol::Code, "ABC");
    MetaStockState state;
    EXPECT_EQ(PriceRowsFromMetaStock(state, app, s, QDate(2004, 1, 5)), std::nullopt);
    EXPECT_EQ(env.shell.opened, QStringList{"SMPath (modal)"});
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_TRUE(env.prompter.lastMessage()->text.contains("ms2000.txt is not in"));
    EXPECT_EQ(env.shell.box.log, QStringList({"start:Market Values|Market Values Update incomplete", "ok"}));

    writeFile(app.settings.SysPath + "ms2000.txt", "");
    env.shell.box.log.clear();
    EXPECT_EQ(PriceRowsFromMetaStock(state, app, s, QDate(2004, 1, 5)), std::nullopt);
    EXPECT_TRUE(env.prompter.lastMessage()->text.contains("lists no security"));
    EXPECT_EQ(env.shell.box.log.last(), "ok");

    // A FIFO in the list's place once stopped the update for good; it is there, so no set-up
    // is offered either.
    QFile::remove(app.settings.SysPath + "ms2000.txt");
    fifo(app.settings.SysPath + "ms2000.txt");
    env.shell.opened.clear();
    env.shell.box.log.clear();
    EXPECT_EQ(PriceRowsFromMetaStock(state, app, s, QDate(2004, 1, 5)), std::nullopt);
    EXPECT_TRUE(env.shell.opened.isEmpty());
    EXPECT_EQ(env.prompter.lastMessage()->text, "The MetaStock file list " + app.settings.SysPath + "ms2000.txt is not a file.");
    EXPECT_EQ(env.shell.box.log.last(), "ok");
}

namespace {

// A data file as the header and the length may disagree: the days of `s` with the header's
// count of the last record set to `last`, and `cut` bytes chopped off the end.
QByteArray dataWithHeader(const MsSecurity& s, int last, int cut = 0)
{
    QByteArray d = dataBytes(s);
    putU16(d, 2, last);
    return d.chopped(cut);
}

// The price update over a data folder D/ with the folder P/ of two securities, ABC (F1, seven
// fields) and XYZ (F2, five fields), both listed in ms2000.txt and both with a close on
// 5 January 2004.
struct MsUpdate {
    SettingsEnv env;
    QString d = env.dir.path() + "/D/";
    MetaStockState state;
    Sheet sheet;
    MsSecurity abc = sec("ABC", 1, {{20040102, 2.25}, {20040105, 2.5}});
    MsSecurity xyz = sec("XYZ", 2, {{20040105, 3.75}}, 5);

    MsUpdate()
    {
        App& app = env.app;
        app.settings.SysPath = env.dir.path() + "/sys/";
        app.settings.MetPath = d;
        app.settings.MetDivideBy = 1;
        QDir().mkpath(app.settings.SysPath);
        sheet.setText(1, PriceCol::Code, "ABC");
        sheet.setText(2, PriceCol::Code, "XYZ");
    }
    // Folders named in `folders` each hold ABC and XYZ; the list names the first for both codes
    // unless `codes` gives each code its folder.
    void folders(const QStringList& names, const QList<std::pair<QString, QString>>& codes = {})
    {
        QByteArray list;
        for (const QString& n : names)
            writeMsFolder(d + n, {abc, xyz});
        for (const auto& [code, folder] : codes.isEmpty() ? QList<std::pair<QString, QString>>{{"ABC", names[0]}, {"XYZ", names[0]}} : codes)
            list += (code + "," + d + folder + "/\r\n").toUtf8();
        writeFile(env.app.settings.SysPath + "ms2000.txt", list);
    }
    std::optional<int> run() { return PriceRowsFromMetaStock(state, env.app, sheet, QDate(2004, 1, 5)); }
    QStringList prices() const
    {
        QStringList out;
        for (int r = 1; r <= sheet.maxRow(); ++r)
            out << sheet.textRC(r, PriceCol::Code) + "|" + sheet.textRC(r, PriceCol::Price);
        return out;
    }
    bool endedIncomplete() const
    {
        return env.shell.box.log == QStringList({"start:Market Values|Market Values Update incomplete", "ok"});
    }
};

void zero(const QString& path)
{
    QFile f(path);
    const qint64 size = f.size();
    writeFile(path, QByteArray(size, '\0'));
}

// `s` in the data file `fileNumber`, under `symbol` when given.
MsSecurity inFile(MsSecurity s, int fileNumber, const char* symbol = nullptr)
{
    s.fileNumber = fileNumber;
    if (symbol)
        s.symbol = symbol;
    return s;
}

// `s` with records of `fields` fields.
MsSecurity withFields(MsSecurity s, int fields)
{
    s.fields = fields;
    return s;
}

// The list as a rebuild writes it when ABC is in the folders P and `second` as well: a line
// for each, the list's lines sorted.
void listedTwice(MsUpdate& u, const QString& second = QStringLiteral("Q/"))
{
    writeFile(u.env.app.settings.SysPath + "ms2000.txt",
              ("ABC," + u.d + "P/\r\nABC," + u.d + second + "\r\nXYZ," + u.d + "P/\r\n").toUtf8());
}

// The index files of the folder `p` (MASTER and EMASTER, and XMASTER when given) and the data
// file of each security.
void indexes(const QString& p, const std::vector<MsSecurity>& classic, const std::vector<MsSecurity>& extra = {})
{
    QFile::remove(p + "MASTER"), QFile::remove(p + "EMASTER"), QFile::remove(p + "XMASTER");
    if (!classic.empty()) {
        writeFile(p + "MASTER", masterBytes(classic));
        writeFile(p + "EMASTER", emasterBytes(classic));
    }
    if (!extra.empty())
        writeFile(p + "XMASTER", xmasterBytes(extra));
    for (const MsSecurity& s : classic)
        writeFile(p + dataFileName(s), dataBytes(s));
    for (const MsSecurity& s : extra)
        writeFile(p + dataFileName(s, true), dataBytes(s));
}

} // namespace

// Each way a folder can fail to give its prices is told, naming the folder or file and what
// is wrong; a MASTER or EMASTER that cannot be used gives way to the other.
TEST(MetaStockUpdate, EveryFolderOrFileThatCannotBeReadIsTold)
{
    struct Case {
        const char* what;
        std::function<void(MsUpdate&, const QString& p)> damage;
        QStringList told;        // pieces of the one message shown, each with the folder's path before it
        QStringList prices;      // ABC and XYZ as written
        bool incomplete = true;  // the box "Market Values Update incomplete" follows
        QStringList untold = {};  // pieces the message must not hold
    };
    const QStringList none = {"ABC|", "XYZ|"};
    const QStringList both = {"ABC|2.50", "XYZ|3.75"};
    const Case cases[] = {
        {"nothing wrong", [](MsUpdate&, const QString&) {}, {}, both, false},
        {"both index files missing",
         [](MsUpdate&, const QString& p) { QFile::remove(p + "MASTER"), QFile::remove(p + "EMASTER"); },
         {"The MetaStock folder |P/ holds no index file (MASTER, EMASTER or XMASTER)."}, none},
        {"MASTER zeroed, EMASTER whole", [](MsUpdate&, const QString& p) { zero(p + "MASTER"); },
         {"The MetaStock index file |P/MASTER is damaged: it names no security although it holds 2 records. "
          "The securities were read from |P/EMASTER."},
         both, false},
        {"EMASTER zeroed, no MASTER", [](MsUpdate&, const QString& p) { zero(p + "EMASTER"), QFile::remove(p + "MASTER"); },
         {"The MetaStock index file |P/EMASTER is damaged: it names no security although it holds 2 records."}, none},
        {"both zeroed",
         [](MsUpdate&, const QString& p) { zero(p + "MASTER"), zero(p + "EMASTER"); },
         {"|P/MASTER is damaged: it names no security", "|P/EMASTER is damaged: it names no security"}, none},
        {"MASTER a folder, EMASTER whole",
         [](MsUpdate&, const QString& p) { QFile::remove(p + "MASTER"), QDir().mkpath(p + "master"); },
         {"The MetaStock index file |P/master is not a file. The securities were read from |P/EMASTER."}, both, false},
        {"EMASTER cut, MASTER whole",
         [](MsUpdate& u, const QString& p) { writeFile(p + "EMASTER", emasterBytes({u.abc, u.xyz}).chopped(7)); },
         {"The MetaStock index file |P/EMASTER ends in part of a record (185 of its 192 bytes): the security of that "
          "record is read from |P/MASTER."},
         both, false},
        {"XMASTER zeroed", [](MsUpdate&, const QString& p) { writeFile(p + "XMASTER", QByteArray(300, '\0')); },
         {"|P/XMASTER is damaged: it names no security although it holds 1 record. The securities it names are not read."},
         both},
        {"folder deleted", [](MsUpdate& u, const QString& p) { removeFolderMade(p, u.env.dir.path()); },
         {"The MetaStock folder |P/ does not exist."}, none},
        {"folder replaced by a file",
         [](MsUpdate& u, const QString& p) { removeFolderMade(p, u.env.dir.path()), writeFile(p.chopped(1), "x"); },
         {"The MetaStock folder |P/ is not a folder."}, none},
        {"data folder deleted", [](MsUpdate& u, const QString&) { removeFolderMade(u.d, u.env.dir.path()); },
         {"The MetaStock folder |P/ does not exist."}, none},
        // A folder above it that cannot be looked at is named with the system's reason, never taken for none.
        {"data folder a link round in a loop",
         [](MsUpdate& u, const QString&) { removeFolderMade(u.d, u.env.dir.path()), QFile::link(u.d.chopped(1), u.d.chopped(1)); },
         {"The MetaStock folder |P/ cannot be looked at: Too many levels of symbolic links."}, none, true,
         {"does not exist"}},
        {"MASTER and EMASTER disagree about a security",
         [](MsUpdate& u, const QString& p) {
             MsSecurity other = u.xyz;
             other.symbol = "QQQ";
             writeFile(p + "EMASTER", emasterBytes({u.abc, other}));
         },
         {"The MetaStock index files |P/MASTER and |P/EMASTER disagree about F2.DAT: MASTER names XYZ with 5 "
          "fields, EMASTER QQQ with 5 fields. Neither is read."},
         {"ABC|2.50", "XYZ|"}},
        {"MASTER and EMASTER disagree about the fields",
         [](MsUpdate& u, const QString& p) {
             MsSecurity other = u.abc;
             other.fields = 8;
             writeFile(p + "EMASTER", emasterBytes({other, u.xyz}));
         },
         {"disagree about F1.DAT: MASTER names ABC with 7 fields, EMASTER ABC with 8 fields."}, {"ABC|", "XYZ|3.75"}},
        // The header counts one record of two: the day asked, the second, is past its count.
        {"header counts fewer records than the file holds",
         [](MsUpdate& u, const QString& p) { writeFile(p + "F1.DAT", dataWithHeader(u.abc, 2)); },
         {"The header of the MetaStock data file |P/F1.DAT counts 1 record but the file holds 2 records: the days "
          "after the counted ones were not read."},
         {"ABC|", "XYZ|3.75"}},
        {"header counts more records than the file holds",
         [](MsUpdate& u, const QString& p) { writeFile(p + "F1.DAT", dataWithHeader(u.abc, 5)); },
         {"The header of the MetaStock data file |P/F1.DAT counts 4 records but the file holds 2 records: the days "
          "it holds were read."},
         both},
        {"last record cut", [](MsUpdate& u, const QString& p) { writeFile(p + "F2.DAT", dataWithHeader(u.xyz, 2, 3)); },
         {"The last record of the MetaStock data file |P/F2.DAT is incomplete: the days before it were read."},
         {"ABC|2.50", "XYZ|"}},
        {"a 0-record header", [](MsUpdate& u, const QString& p) { writeFile(p + "F2.DAT", dataWithHeader(u.xyz, 0)); },
         {"The MetaStock data file |P/F2.DAT is damaged: its header gives no number of records."}, {"ABC|2.50", "XYZ|"}},
        // MASTER's entry once won, and its file was another security's.
        {"MASTER and EMASTER put a symbol in different files",
         [](MsUpdate& u, const QString& p) {
             MsSecurity stale = u.xyz;
             stale.fileNumber = 3;
             writeFile(p + "MASTER", masterBytes({u.abc, stale}));
             writeFile(p + "F3.DAT", dataBytes(sec("OLD", 3, {{20040105, 0.075}}, 5)));
         },
         {"The MetaStock index files |P/MASTER and |P/EMASTER disagree about XYZ: MASTER puts it in F3.DAT, EMASTER "
          "in F2.DAT. Neither is read."},
         {"ABC|2.50", "XYZ|"}},
        {"... and the file MASTER names is missing",
         [](MsUpdate& u, const QString& p) {
             MsSecurity stale = u.xyz;
             stale.fileNumber = 3;
             writeFile(p + "MASTER", masterBytes({u.abc, stale}));
         },
         {"disagree about XYZ: MASTER puts it in F3.DAT, EMASTER in F2.DAT."}, {"ABC|2.50", "XYZ|"}},
        // A symbol in two data files was once priced from the first that held the day.
        {"a symbol in two files of MASTER and EMASTER",
         [](MsUpdate& u, const QString& p) { indexes(p, {sec("ABC", 3, {{20040105, 0.77}}), u.abc, u.xyz}); },
         {"The MetaStock folder |P/ names ABC in 2 data files (F3.DAT daily, F1.DAT daily): none of them is read."},
         {"ABC|", "XYZ|3.75"}},
        {"a symbol in two files of MASTER alone",
         [](MsUpdate& u, const QString& p) {
             indexes(p, {u.abc, sec("ABC", 3, {{20040105, 0.77}}), u.xyz});
             QFile::remove(p + "EMASTER");
         },
         {"The MetaStock folder |P/ names ABC in 2 data files (F1.DAT daily, F3.DAT daily): none of them is read."},
         {"ABC|", "XYZ|3.75"}},
        {"a symbol in two files of EMASTER alone",
         [](MsUpdate& u, const QString& p) {
             indexes(p, {u.abc, u.xyz, sec("XYZ", 3, {{20040105, 0.52}}, 5)});
             QFile::remove(p + "MASTER");
         },
         {"The MetaStock folder |P/ names XYZ in 2 data files (F2.DAT daily, F3.DAT daily): none of them is read."},
         {"ABC|2.50", "XYZ|"}},
        {"a symbol in two files of XMASTER, spelt in two letter cases",
         [](MsUpdate& u, const QString& p) { indexes(p, {u.xyz}, {inFile(u.abc, 300), sec("abc ", 301, {{20040105, 0.02}})}); },
         {"The MetaStock folder |P/ names ABC in 2 data files (F300.MWD daily, F301.MWD daily): none of them is "
          "read."},
         {"ABC|", "XYZ|3.75"}},
        {"a symbol in MASTER and in XMASTER",
         [](MsUpdate& u, const QString& p) { indexes(p, {sec("ABC", 1, {{20040105, 0.02}}), u.xyz}, {inFile(u.abc, 300)}); },
         {"The MetaStock folder |P/ names ABC in 2 data files (F1.DAT daily, F300.MWD daily): none of them is read."},
         {"ABC|", "XYZ|3.75"}},
        // A symbol whose file was left out for damage was once priced from its other file.
        {"MASTER and EMASTER disagree about the daily file of a symbol that has a weekly one",
         [](MsUpdate& u, const QString& p) {
             const MsSecurity w = sec("ABC", 3, {{20040105, 2.91}}, 7, 'W');
             indexes(p, {u.abc, w, u.xyz});
             writeFile(p + "EMASTER", emasterBytes({withFields(u.abc, 8), w, u.xyz}));
         },
         {"disagree about F1.DAT: MASTER names ABC with 7 fields, EMASTER ABC with 8 fields. Neither is read.",
          "The MetaStock folder |P/ also names ABC in F3.DAT: another of its records was left out above, so "
          "F3.DAT is not read either."},
         {"ABC|", "XYZ|3.75"}},
        {"MASTER and EMASTER put a symbol in different files, XMASTER names it too",
         [](MsUpdate& u, const QString& p) {
             indexes(p, {u.abc, u.xyz}, {inFile(u.abc, 300)});
             writeFile(p + "EMASTER", emasterBytes({inFile(u.abc, 4), u.xyz}));
         },
         {"disagree about ABC: MASTER puts it in F1.DAT, EMASTER in F4.DAT. Neither is read.",
          "The MetaStock folder |P/ also names ABC in F300.MWD: another of its records was left out above, so "
          "F300.MWD is not read either."},
         {"ABC|", "XYZ|3.75"}},
        {"MASTER gives a file to two securities, which EMASTER and XMASTER put elsewhere",
         [](MsUpdate& u, const QString& p) {
             indexes(p, {u.abc, u.xyz}, {inFile(u.abc, 300)});
             MsSecurity twin = withFields(u.xyz, 7);
             twin.fileNumber = 1;
             writeFile(p + "MASTER", masterBytes({u.abc, twin}));
         },
         {"The MetaStock index file |P/MASTER gives the data file F1.DAT to 2 records (ABC, XYZ): none of them is "
          "read.",
          "The MetaStock folder |P/ also names XYZ in F2.DAT: another of its records was left out above, so "
          "F2.DAT is not read either.",
          "The MetaStock folder |P/ also names ABC in F300.MWD: another of its records was left out above, so "
          "F300.MWD is not read either."},
         none},
        // The weekly close was once taken when its file came first.
        {"a daily and a weekly file of a symbol",
         [](MsUpdate& u, const QString& p) { indexes(p, {sec("ABC", 3, {{20040105, 2.91}}, 7, 'W'), u.abc, u.xyz}); },
         {}, both, false},
        {"a monthly file in MASTER, the daily one in XMASTER in lower case",
         [](MsUpdate& u, const QString& p) {
             indexes(p, {sec("ABC", 1, {{20040105, 2.91}}, 7, 'm'), u.xyz}, {inFile(u.abc, 300, "abc")});
         },
         {}, both, false},
        {"a weekly and a monthly file, no daily one",
         [](MsUpdate& u, const QString& p) {
             MsSecurity a = u.abc;
             a.period = 'M';
             indexes(p, {sec("ABC", 3, {{20040105, 2.91}}, 7, 'W'), a, u.xyz});
         },
         {"The MetaStock folder |P/ names ABC in 2 data files (F3.DAT weekly, F1.DAT monthly): none of them is read."},
         {"ABC|", "XYZ|3.75"}},
        {"MASTER and EMASTER disagree about which of two files is the daily one",
         [](MsUpdate& u, const QString& p) {
             const MsSecurity w = sec("ABC", 3, {{20040105, 2.91}}, 7, 'W');
             MsSecurity a = u.abc;
             a.period = 'W';
             indexes(p, {w, u.abc, u.xyz});
             writeFile(p + "EMASTER", emasterBytes({w, a, u.xyz}));
         },
         {"names ABC in 2 data files (F3.DAT weekly, F1.DAT of unknown periodicity): none of them is read."},
         {"ABC|", "XYZ|3.75"}},
        // The low of a seven-field record was once taken for the close of a five-field one.
        {"the index gives fewer fields than the data file holds",
         [](MsUpdate& u, const QString& p) { writeFile(p + "F2.DAT", dataBytes(withFields(u.xyz, 7))); },
         {"The MetaStock data file |P/F2.DAT does not agree with its index: the index gives its records 5 fields, the "
          "file holds records of 7. None of its days was read."},
         {"ABC|2.50", "XYZ|"}},
        {"the index gives more fields than the data file holds, whose header is wrong too",
         [](MsUpdate& u, const QString& p) { writeFile(p + "F1.DAT", dataWithHeader(withFields(u.abc, 5), 9)); },
         {"The MetaStock data file |P/F1.DAT does not agree with its index: the index gives its records 7 fields, the "
          "file holds records of 5."},
         {"ABC|", "XYZ|3.75"}},
        // The securities after the counted ones were once dropped without a word.
        {"index headers that count fewer securities than the files hold",
         [](MsUpdate& u, const QString& p) {
             QByteArray m = masterBytes({u.abc, u.xyz}), e = emasterBytes({u.abc, u.xyz});
             putU16(m, 0, 1), putU16(e, 0, 1);
             writeFile(p + "MASTER", m), writeFile(p + "EMASTER", e);
         },
         {"The header of the MetaStock index file |P/MASTER counts 1 security but the file holds 2 securities: all of "
          "them were read.",
          "The header of the MetaStock index file |P/EMASTER counts 1 security but the file holds 2 securities: all of "
          "them were read."},
         both, false},
        // Once left unpriced without a word, or written as 0.00.
        {"a close too small for the price list",
         [](MsUpdate&, const QString& p) { writeFile(p + "F1.DAT", dataBytes(sec("ABC", 1, {{20040105, 1e-30}}))); },
         {"The MetaStock close of ABC on 05/01/2004 is 1e-30, which rounds to nothing at the price list's three "
          "decimals: ABC is left without a price."},
         {"ABC|", "XYZ|3.75"}},
        {"a close that rounds to 0.00",
         [](MsUpdate&, const QString& p) { writeFile(p + "F2.DAT", dataBytes(sec("XYZ", 2, {{20040105, 0.0004}}, 5))); },
         {"The MetaStock close of XYZ on 05/01/2004 is 0.0004, which rounds to nothing"}, {"ABC|2.50", "XYZ|"}},
        {"a close that rounds to a thousandth",
         [](MsUpdate&, const QString& p) { writeFile(p + "F2.DAT", dataBytes(sec("XYZ", 2, {{20040105, 0.0005}}, 5))); },
         {}, {"ABC|2.50", "XYZ|0.001"}, false},
        // Once left unpriced without a word: the index's symbols were matched in their own case.
        {"lower-case symbols, listed as an earlier version listed them",
         [](MsUpdate& u, const QString& p) {
             MsSecurity a = u.abc, x = u.xyz;
             a.symbol = "abc", x.symbol = "Xyz";
             indexes(p, {a, x});
             writeFile(u.env.app.settings.SysPath + "ms2000.txt", ("Xyz," + p + "\r\nabc," + p + "\r\n").toUtf8());
         },
         {}, both, false},
        // Once passed over as a free slot.
        {"a record naming a security with file number 0",
         [](MsUpdate& u, const QString& p) { indexes(p, {u.abc, sec("OLD", 0, {}), u.xyz}); },
         {"The MetaStock index file |P/MASTER holds 1 record naming a security but no data file (file number 0): OLD. "
          "It is not read.",
          "The MetaStock index file |P/EMASTER holds 1 record naming a security but no data file"},
         both},
        // Told but not withheld: another security's file priced ABC at 0.075.
        {"a record of ABC with file number 0, XMASTER naming ABC in another security's file",
         [](MsUpdate& u, const QString& p) { indexes(p, {sec("ABC", 0, {}), u.xyz}, {sec("ABC", 300, {{20040105, 0.075}})}); },
         {"The MetaStock index file |P/MASTER holds 1 record naming a security but no data file (file number 0): ABC. "
          "It is not read.",
          "The MetaStock folder |P/ also names ABC in F300.MWD: another of its records was left out above, so "
          "F300.MWD is not read either."},
         {"ABC|", "XYZ|3.75"}},
        // Once told as an index that names no security.
        {"an index whose only record names ABC with file number 0",
         [](MsUpdate&, const QString& p) { indexes(p, {sec("ABC", 0, {})}); },
         {"The MetaStock index file |P/MASTER holds 1 record naming a security but no data file (file number 0): ABC. "
          "It is not read.",
          "The MetaStock folder |P/ holds no security."},
         none, true, {"names no security"}},
        // One damaged record once threw the whole index away (every price of the folder), and a
        // stray XMASTER record then priced the symbol from another security's file.
        {"MASTER's record of ABC giving 4 fields, no EMASTER, XMASTER naming ABC in another security's file",
         [](MsUpdate& u, const QString& p) {
             indexes(p, {withFields(u.abc, 4), u.xyz}, {sec("ABC", 300, {{20040105, 0.075}})});
             QFile::remove(p + "EMASTER");
         },
         {"The MetaStock index file |P/MASTER is damaged: security 1 (ABC) has 4 fields. It is not read.",
          "The MetaStock folder |P/ also names ABC in F300.MWD: another of its records was left out above, so "
          "F300.MWD is not read either."},
         {"ABC|", "XYZ|3.75"}},
        {"MASTER's record of ABC giving 4 fields, EMASTER whole",
         [](MsUpdate& u, const QString& p) { writeFile(p + "MASTER", masterBytes({withFields(u.abc, 4), u.xyz})); },
         {"The MetaStock index file |P/MASTER is damaged: security 1 (ABC) has 4 fields. It is read from |P/EMASTER "
          "instead."},
         both, false},
        {"MASTER's record of ABC giving 4 fields, EMASTER giving its file to another symbol",
         [](MsUpdate& u, const QString& p) {
             writeFile(p + "MASTER", masterBytes({withFields(u.abc, 4), u.xyz}));
             writeFile(p + "EMASTER", emasterBytes({inFile(u.abc, 1, "QQQ"), u.xyz}));
         },
         {"|P/MASTER is damaged: security 1 (ABC) has 4 fields. It is not read.",
          "disagree about F1.DAT: MASTER names ABC, EMASTER QQQ with 7 fields. Neither is read."},
         {"ABC|", "XYZ|3.75"}},
        {"MASTER one byte short, no EMASTER",
         [](MsUpdate& u, const QString& p) {
             writeFile(p + "MASTER", masterBytes({u.abc, u.xyz}).chopped(1));
             QFile::remove(p + "EMASTER");
         },
         {"The MetaStock index file |P/MASTER ends in part of a record (52 of its 53 bytes): the security of that "
          "record is not read."},
         {"ABC|2.50", "XYZ|"}},
        {"MASTER and EMASTER one byte short",
         [](MsUpdate& u, const QString& p) {
             writeFile(p + "MASTER", masterBytes({u.abc, u.xyz}).chopped(1));
             writeFile(p + "EMASTER", emasterBytes({u.abc, u.xyz}).chopped(1));
         },
         {"|P/MASTER ends in part of a record (52 of its 53 bytes): the security of that record is not read.",
          "|P/EMASTER ends in part of a record (191 of its 192 bytes): the security of that record is not read."},
         {"ABC|2.50", "XYZ|"}},
        {"MASTER counting more securities than it holds, no EMASTER",
         [](MsUpdate& u, const QString& p) {
             QByteArray m = masterBytes({u.abc, u.xyz});
             putU16(m, 0, 9);
             writeFile(p + "MASTER", m);
             QFile::remove(p + "EMASTER");
         },
         {"The header of the MetaStock index file |P/MASTER counts 9 securities but the file holds 2 securities: those "
          "it holds were read."},
         both},
        // Once told as out of date order.
        {"a day repeated with the same close",
         [](MsUpdate&, const QString& p) {
             writeFile(p + "F1.DAT", dataBytes(sec("ABC", 1, {{20040102, 2.25}, {20040105, 2.5}, {20040105, 2.5}})));
         },
         {}, both, false},
        // The second symbol once took the first's prices.
        {"MASTER alone gives one data file to two securities",
         [](MsUpdate& u, const QString& p) {
             MsSecurity twin = u.xyz;
             twin.fileNumber = 1;
             twin.fields = 7;
             writeFile(p + "MASTER", masterBytes({u.abc, twin}));
             QFile::remove(p + "EMASTER");
         },
         {"The MetaStock index file |P/MASTER gives the data file F1.DAT to 2 records (ABC, XYZ): none of them is "
          "read."},
         none},
        {"XMASTER gives one data file to two securities",
         [](MsUpdate& u, const QString& p) {
             QFile::remove(p + "MASTER"), QFile::remove(p + "EMASTER");
             MsSecurity a = u.abc, x = u.xyz;
             a.fileNumber = x.fileNumber = 300;
             writeFile(p + "XMASTER", xmasterBytes({a, x}));
             writeFile(p + "F300.MWD", dataBytes(a));
         },
         {"The MetaStock index file |P/XMASTER gives the data file F300.MWD to 2 records (ABC, XYZ): none of them is "
          "read."},
         none},
        // A folder left with no security once told XMASTER's fault alone.
        {"nothing left: MASTER gives a file to two, the two disagree about another, XMASTER zeroed",
         [](MsUpdate& u, const QString& p) {
             MsSecurity twin = u.xyz, other = u.xyz;
             twin.fileNumber = 1;
             twin.fields = 7;
             other.symbol = "QQQ";
             writeFile(p + "MASTER", masterBytes({u.abc, twin, other}));
             writeFile(p + "XMASTER", QByteArray(300, '\0'));
         },
         {"The MetaStock index file |P/MASTER gives the data file F1.DAT to 2 records (ABC, XYZ): none of them is "
          "read.",
          "The MetaStock index files |P/MASTER and |P/EMASTER disagree about F2.DAT: MASTER names QQQ with 5 "
          "fields, EMASTER XYZ with 5 fields. Neither is read.",
          "The MetaStock index file |P/XMASTER is damaged: it names no security although it holds 1 record."},
         none, true, {"The securities it names are not read."}},
        {"nothing left: MASTER alone gives a file to two, EMASTER zeroed, XMASTER zeroed",
         [](MsUpdate& u, const QString& p) {
             MsSecurity twin = u.xyz;
             twin.fileNumber = 1;
             twin.fields = 7;
             writeFile(p + "MASTER", masterBytes({u.abc, twin}));
             zero(p + "EMASTER");
             writeFile(p + "XMASTER", QByteArray(300, '\0'));
         },
         {"The MetaStock index file |P/MASTER gives the data file F1.DAT to 2 records (ABC, XYZ): none of them is "
          "read.",
          // Each index's fault on its own line, so that neither is cut away by the other.
          "\nThe MetaStock index file |P/EMASTER is damaged: it names no security although it holds 2 records.\n"
          "The MetaStock index file |P/XMASTER is damaged: it names no security although it holds 1 record."},
         none, true, {"The securities were read from"}},
        // All of its securities were once dropped.
        {"XMASTER one byte short",
         [](MsUpdate& u, const QString& p) {
             QFile::remove(p + "MASTER"), QFile::remove(p + "EMASTER");
             MsSecurity a = u.abc, x = u.xyz;
             a.fileNumber = 300;
             x.fileNumber = 301;
             writeFile(p + "XMASTER", xmasterBytes({a, x}).chopped(1));
             writeFile(p + "F300.MWD", dataBytes(a));
             writeFile(p + "F301.MWD", dataBytes(x));
         },
         {"The MetaStock index file |P/XMASTER ends in part of a record (149 of its 150 bytes): the security of that "
          "record is not read."},
         {"ABC|2.50", "XYZ|"}},
        // Damaged records were once skipped without a word.
        {"a record dated 0",
         [](MsUpdate&, const QString& p) {
             writeFile(p + "F1.DAT", dataBytes(sec("ABC", 1, {{20040102, 2.25}, {19000000, 9}, {20040105, 2.5}})));
         },
         {"The MetaStock data file |P/F1.DAT holds 1 record that could not be used: 1 dated 0 or not a real date."},
         both},
        {"records dated after today",
         [](MsUpdate&, const QString& p) {
             writeFile(p + "F1.DAT",
                       dataBytes(sec("ABC", 1, {{20040102, 2.25}, {20040105, 2.5}, {20990101, 9}, {20990102, 9}})));
         },
         {"The MetaStock data file |P/F1.DAT holds 2 records that could not be used: 2 dated after today."}, both},
        {"a negative close",
         [](MsUpdate&, const QString& p) { writeFile(p + "F2.DAT", dataBytes(sec("XYZ", 2, {{20040105, -3.75}}, 5))); },
         {"The MetaStock data file |P/F2.DAT holds 1 record that could not be used: 1 with a close that is negative "
          "or beyond any amount of money."},
         {"ABC|2.50", "XYZ|"}},
        {"a close beyond any amount of money",
         [](MsUpdate&, const QString& p) {
             writeFile(p + "F1.DAT", dataBytes(sec("ABC", 1, {{20040102, 2.25}, {20040105, 1e20}})));
         },
         {"|P/F1.DAT holds 1 record that could not be used: 1 with a close that is negative or beyond"},
         {"ABC|", "XYZ|3.75"}},
        // Once taken silently for a day without a record.
        {"a close of 0 on the day",
         [](MsUpdate&, const QString& p) {
             writeFile(p + "F2.DAT", dataBytes(sec("XYZ", 2, {{20040102, 0}, {20040105, 0}}, 5)));
         },
         {"The MetaStock data file |P/F2.DAT holds 1 record that could not be used: 1 of 05/01/2004 with a close of "
          "0."},
         {"ABC|2.50", "XYZ|"}},
        // The reading once stopped at the first older record.
        {"records out of date order",
         [](MsUpdate&, const QString& p) {
             writeFile(p + "F1.DAT", dataBytes(sec("ABC", 1, {{20040105, 2.5}, {20040102, 2.25}})));
         },
         {"The MetaStock data file |P/F1.DAT holds 1 record out of date order: the day was sought in all of them."},
         both, false},
        {"a record of the day with a close of 0 beside one with a close",
         [](MsUpdate&, const QString& p) {
             writeFile(p + "F1.DAT", dataBytes(sec("ABC", 1, {{20040105, 0}, {20040105, 2.5}})));
         },
         {"The MetaStock data file |P/F1.DAT holds 1 record that could not be used: 1 of 05/01/2004 with a close of "
          "0. It holds 2 records of 05/01/2004 with different closes, so none of them was used."},
         {"ABC|", "XYZ|3.75"}},
        {"two records of the day with different closes",
         [](MsUpdate&, const QString& p) {
             writeFile(p + "F1.DAT", dataBytes(sec("ABC", 1, {{20040105, 2.5}, {20040105, 2.75}})));
         },
         {"The MetaStock data file |P/F1.DAT holds 2 records of 05/01/2004 with different closes, so none of them was "
          "used."},
         {"ABC|", "XYZ|3.75"}},
        // A code listed in two folders was once priced from the first line of the list, whatever
        // the other folder gave.
        {"a code in two folders that give the same close",
         [](MsUpdate& u, const QString&) { writeMsFolder(u.d + "Q", {u.abc}), listedTwice(u); }, {}, both, false},
        {"a code in two folders that give different closes",
         [](MsUpdate& u, const QString&) {
             writeMsFolder(u.d + "Q", {sec("ABC", 1, {{20040105, 2.91}})}), listedTwice(u);
         },
         {"ABC is listed in 2 MetaStock folders (|P/, |D/Q/), which give different closes of 05/01/2004 (2.5, "
          "2.91): ABC is left without a price."},
         {"ABC|", "XYZ|3.75"}},
        // Closes once told at eight digits: a stored 10.0000105 was told as 10.000011.
        {"a code in two folders whose closes differ in their ninth digit",
         [](MsUpdate& u, const QString& p) {
             writeFile(p + "F1.DAT", dataBytes(sec("ABC", 1, {{20040105, 10.00001}})));
             writeMsFolder(u.d + "Q", {sec("ABC", 1, {{20040105, 10.0000105}})}), listedTwice(u);
         },
         {"which give different closes of 05/01/2004 (10.00001, 10.0000105): ABC is left without a price."},
         {"ABC|", "XYZ|3.75"}},
        {"a code in two folders, the other without a record of the day",
         [](MsUpdate& u, const QString&) {
             writeMsFolder(u.d + "Q", {sec("ABC", 1, {{20040102, 2.25}})}), listedTwice(u);
         },
         {}, both, false},
        {"a code in two folders, the other holding its weekly file",
         [](MsUpdate& u, const QString&) {
             writeMsFolder(u.d + "Q", {sec("ABC", 1, {{20040105, 2.91}}, 7, 'W')}), listedTwice(u);
         },
         {}, both, false},
        // A folder that gives no reading once counted against the one that does.
        {"a code in two folders, the other gone",
         [](MsUpdate& u, const QString&) { listedTwice(u); },
         {"The MetaStock folder |D/Q/ does not exist."}, both, true, {"ABC is listed in 2"}},
        {"a code in two folders, the other's data file damaged for it",
         [](MsUpdate& u, const QString&) {
             writeMsFolder(u.d + "Q", {sec("ABC", 1, {{20040105, -2.91}})}), listedTwice(u);
         },
         {"|D/Q/F1.DAT holds 1 record that could not be used",
          "ABC is listed in 2 MetaStock folders (|P/, |D/Q/): |D/Q/ could not be read for it"},
         {"ABC|", "XYZ|3.75"}},
        {"a code in two folders, the other no longer naming it",
         [](MsUpdate& u, const QString&) { writeMsFolder(u.d + "Q", {u.xyz}), listedTwice(u); }, {}, both, false},
        {"a code in two folders, the other no MetaStock folder any more",
         [](MsUpdate& u, const QString&) { QDir().mkpath(u.d + "Q"), listedTwice(u); },
         {"The MetaStock folder |D/Q/ holds no index file (MASTER, EMASTER or XMASTER)."}, both, true,
         {"ABC is listed in 2"}},
        // Once told as a folder that does not name it, which a new list would not mend.
        {"a code in two folders, the other holding it back for damage",
         [](MsUpdate& u, const QString&) {
             writeMsFolder(u.d + "Q", {u.abc}, false);
             writeFile(u.d + "Q/MASTER", masterBytes({withFields(u.abc, 4)}));
             listedTwice(u);
         },
         {"The MetaStock index file |D/Q/MASTER is damaged: security 1 (ABC) has 4 fields. It is not read.",
          "ABC is listed in 2 MetaStock folders (|P/, |D/Q/): |D/Q/ holds it back for the damage told, so the close "
          "of 05/01/2004 in |P/ (2.5) may not be its only one: ABC is left without a price."},
         {"ABC|", "XYZ|3.75"}, true, {"build the list again"}},
        {"a code listed under two spellings of one folder",
         [](MsUpdate& u, const QString&) { listedTwice(u, "p"); }, {}, both, false},
        // Nothing was written and nothing shown.
        {"every file damaged",
         [](MsUpdate&, const QString& p) {
             writeFile(p + "F1.DAT", dataBytes(sec("ABC", 1, {{20040105, -2.5}})));
             writeFile(p + "F2.DAT", dataBytes(sec("XYZ", 2, {{19000000, 3.75}}, 5)));
         },
         {"No MetaStock price of 05/01/2004 was found for the codes of the list.\n\n",
          "|P/F1.DAT holds 1 record that could not be used", "|P/F2.DAT holds 1 record that could not be used"},
         none},
        // The system's text alone once told it.
        {"a data file that cannot be opened",
         [](MsUpdate&, const QString& p) { QFile::remove(p + "F1.DAT"), QFile::link(p + "gone", p + "F1.DAT"); },
         {"The MetaStock data file |P/F1.DAT could not be opened for reading: No such file or directory"},
         {"ABC|", "XYZ|3.75"}},
        {"a folder in a data file's place",
         [](MsUpdate&, const QString& p) { QFile::remove(p + "F1.DAT"), QDir().mkpath(p + "F1.DAT"); },
         {"The MetaStock data file |P/F1.DAT is not a file."}, {"ABC|", "XYZ|3.75"}},
        // The update once waited in the open for ever.
        {"a FIFO in a data file's place",
         [](MsUpdate&, const QString& p) { QFile::remove(p + "F1.DAT"), fifo(p + "F1.DAT"); },
         {"The MetaStock data file |P/F1.DAT is not a file."}, {"ABC|", "XYZ|3.75"}},
        {"a FIFO in MASTER's place, EMASTER whole",
         [](MsUpdate&, const QString& p) { QFile::remove(p + "MASTER"), fifo(p + "MASTER"); },
         {"The MetaStock index file |P/MASTER is not a file. The securities were read from |P/EMASTER."}, both, false},
        {"folder a link round in a loop",
         [](MsUpdate& u, const QString& p) {
             removeFolderMade(p, u.env.dir.path());
             QFile::link(p.chopped(1), p.chopped(1));
         },
         {"The MetaStock folder |P/ is a link that leads round in a loop, never to a folder."}, none},
        {"the list names the data folder itself",
         [](MsUpdate& u, const QString& p) {
             writeFile(u.env.app.settings.SysPath + "ms2000.txt", ("ABC," + u.d + "\r\nXYZ," + p + "\r\n").toUtf8());
         },
         {"is the MetaStock data folder itself, whose own files are not read: only the folders below it are."},
         {"ABC|", "XYZ|3.75"}},
        {"the list names the folder in another letter case",
         [](MsUpdate& u, const QString&) {
             writeFile(u.env.app.settings.SysPath + "ms2000.txt",
                       ("ABC," + u.d + "p/\r\nXYZ," + u.d.toUpper() + "P\r\n").toUtf8());
         },
         {}, both, false},
    };
    for (const Case& c : cases) {
        MsUpdate u;
        u.folders({"P"});
        const QString p = u.d + "P/";
        c.damage(u, p);
        EXPECT_EQ(u.run(), std::count_if(c.prices.begin(), c.prices.end(), [](const QString& r) { return !r.endsWith('|'); }))
            << c.what;
        EXPECT_EQ(u.prices(), c.prices) << c.what;
        if (c.told.isEmpty()) {
            EXPECT_TRUE(u.env.prompter.shown.isEmpty()) << c.what;
        } else {
            EXPECT_EQ(u.env.prompter.shown.size(), 1) << c.what;
            const PromptRecord m = u.env.prompter.shown.value(0);
            EXPECT_EQ(m.title, "Error") << c.what;
            // A long line is shortened in the text and shown whole in the detail.
            const QString shown = m.text + "\n" + m.detail;
            for (QString piece : c.told)
                EXPECT_TRUE(shown.contains(piece.replace("|P/", p).replace("|D/", u.d))) << c.what << "\n"
                                                                                       << shown.toStdString();
            for (const QString& piece : c.untold)
                EXPECT_FALSE(shown.contains(piece)) << c.what << "\n" << shown.toStdString();
        }
        EXPECT_EQ(u.endedIncomplete(), c.incomplete) << c.what;
    }
}

// A close was once turned into money at four decimals and that rounded again to the list's
// three: 202 days of one code in a real folder were written 0.001 too high. The close the file
// stores (a single) is divided by the MetaStock divisor and rounded once.
TEST(MetaStockUpdate, ACloseIsRoundedOnceFromTheValueStored)
{
    struct Case {
        double stored;  // XYZ's close on 05/01/2004, as its data file holds it
        int divisor;    // MetDivideBy
        const char* written;
        const char* told = "";
    };
    const Case cases[] = {
        {1.0684564, 1, "1.068"},   // once 1.0685, written 1.069
        {4.4724832, 1, "4.472"},   // once 4.4725, written 4.473
        {106.84564, 100, "1.068"},  // cents
        {1.0685, 1, "1.069"},       // a half, away from zero
        {1250, 100, "12.50"},
        {0.0005, 1, "0.001"},
        // Once 0.0005 at four decimals, written 0.001.
        {0.00049999, 1, "", "The MetaStock close of XYZ on 05/01/2004 is 0.00049999, which rounds to nothing"},
        {0.049999, 100, "", "The MetaStock close of XYZ on 05/01/2004 is 0.049999 cents, which rounds to nothing"},
        // Once told at six digits: "is 0.0005, which rounds to nothing", where 0.0005 rounds up.
        {0.00049999997, 1, "", "The MetaStock close of XYZ on 05/01/2004 is 0.00049999997, which rounds to nothing"},
    };
    for (const Case& c : cases) {
        MsUpdate u;
        u.env.app.settings.MetDivideBy = c.divisor;
        u.abc.days = {{20040105, 2.5 * c.divisor}};
        u.xyz.days = {{20040105, c.stored}};
        u.folders({"P"});
        const bool priced = *c.written != 0;
        EXPECT_EQ(u.run(), priced ? 2 : 1) << c.stored;
        EXPECT_EQ(u.prices(), QStringList({"ABC|2.50", QString("XYZ|") + c.written})) << c.stored;
        EXPECT_EQ(u.env.prompter.messages().join('\n').contains(c.told), true) << c.stored;
        EXPECT_EQ(u.env.prompter.shown.size(), priced ? 0 : 1) << c.stored;
    }
}

// A folder or symbol name holding "%1" or "%3" once had a number or another name put in its
// place: the texts inserted the names first and the counts after them.
TEST(MetaStockUpdate, NamesHoldingPercentSignsAreShownAsTheyAre)
{
    MsUpdate u;
    const QString folder = "P%1 %2 %3 %4";
    u.folders({folder});
    const QString p = u.d + folder + "/";
    const MsSecurity twinA = sec("X%3", 3, {{20040105, 1}}), twinB = sec("X%3", 4, {{20040105, 2}});
    MsSecurity sharedA = sec("Y%1", 5, {{20040105, 1}}), sharedB = sec("Z%2", 5, {{20040105, 1}});
    indexes(p, {u.abc, u.xyz, twinA, twinB, sharedA});
    writeFile(p + "MASTER", masterBytes({u.abc, u.xyz, twinA, twinB, sharedA, sharedB}));
    writeFile(p + "F2.DAT", dataBytes(withFields(u.xyz, 7)));  // the index gives 5 fields
    EXPECT_EQ(u.run(), 1);
    ASSERT_EQ(u.env.prompter.shown.size(), 1);
    const QString shown = u.env.prompter.shown[0].text + "\n" + u.env.prompter.shown[0].detail;
    for (const QString& piece :
         {"The MetaStock index file " + p + "MASTER gives the data file F5.DAT to 2 records (Y%1, Z%2): none of them is read.",
          "The MetaStock folder " + p + " names X%3 in 2 data files (F3.DAT daily, F4.DAT daily): none of them is read.",
          "The MetaStock data file " + p + "F2.DAT does not agree with its index: the index gives its records 5 fields, "
          "the file holds records of 7."})
        EXPECT_TRUE(shown.contains(piece)) << piece.toStdString() << "\n" << shown.toStdString();
}

// The folder's listing fails as the system fails it for a folder that may not be read, or may
// be read but not searched (once told as an index file that is not a file); the file layer's
// fault hook fails it for root too.
TEST(MetaStockUpdate, AnUnreadableFolderIsTold)
{
    static const char* failing = nullptr;
    const struct {
        const char* step;
        const char* told;
    } cases[] = {
        {"list folder", "cannot be read: "},
        {"search folder", "can be listed but its files cannot be opened: "},
    };
    for (const auto& c : cases) {
        MsUpdate u;
        u.folders({"P"});
        failing = c.step;
        files::faultHook = [](const char* step) { return std::strcmp(step, failing) == 0 ? EACCES : 0; };
        const std::optional<int> written = u.run();
        files::faultHook = nullptr;
        EXPECT_EQ(written, 0) << c.step;
        EXPECT_EQ(vemo::testing::WholeMessages(u.env.prompter),
                  QStringList{"No MetaStock price of 05/01/2004 was found for the codes of the list.\n\nThe MetaStock "
                              "folder " + u.d + "P/ " + c.told + QString::fromLocal8Bit(std::strerror(EACCES)) + ".\n"
                              "ABC is listed in the MetaStock folder " + u.d + "P/, which could not be read: ABC is left "
                              "without a price.\n"
                              "XYZ is listed in the MetaStock folder " + u.d + "P/, which could not be read: XYZ is left "
                              "without a price."})
            << c.step;
        EXPECT_TRUE(u.endedIncomplete()) << c.step;
    }
}

// Lower-case data file names were once each sought by listing the folder again, so an update
// of thousands of securities took half a minute: a folder is listed once per update.
TEST(MetaStockUpdate, AFolderIsListedOncePerUpdateHoweverItsFilesAreSpelt)
{
    MsUpdate u;
    std::vector<MsSecurity> secs;
    QByteArray list;
    const QString p = u.d + "P/";
    for (int i = 1; i <= 250; ++i) {
        const QByteArray symbol = QString("S%1").arg(i, 3, 10, QChar('0')).toLatin1();
        secs.push_back(MsSecurity{symbol, i, 7, {{20040105, i / 4.0}}});
        writeFile(p + QString("f%1.dat").arg(i), dataBytes(secs.back()));
        list += symbol + "," + p.toUtf8() + "\r\n";
        u.sheet.setText(i, PriceCol::Code, symbol);
    }
    writeFile(p + "master", masterBytes(secs));
    writeFile(p + "emaster", emasterBytes(secs));
    writeFile(u.env.app.settings.SysPath + "ms2000.txt", list);
    EXPECT_EQ(u.run(), 250);
    EXPECT_EQ(u.state.library.FolderListings(), 1);
    EXPECT_EQ(u.sheet.textRC(250, PriceCol::Price), "62.50");  // 250 / 4
    EXPECT_TRUE(u.env.prompter.shown.isEmpty());
}

// Two spellings of one missing folder were once two folders, told twice.
TEST(MetaStockUpdate, AMissingFolderSpeltTwoWaysIsToldOnce)
{
    MsUpdate u;
    u.folders({"P"});
    writeFile(u.env.app.settings.SysPath + "ms2000.txt", ("ABC," + u.d + "Gone/\r\nXYZ," + u.d + "GONE\r\n").toUtf8());
    EXPECT_EQ(u.run(), 0);
    ASSERT_EQ(u.env.prompter.shown.size(), 1);
    EXPECT_EQ(u.env.prompter.shown[0].text.count("does not exist"), 1) << u.env.prompter.shown[0].text.toStdString();
}

// A folder refused for the faults of both MASTER and EMASTER once had the middle of its one
// long line cut away, so that it read as if one index alone were damaged.
TEST(MetaStockUpdate, AFolderRefusedForBothIndexesNamesEachInTheBox)
{
    MsUpdate u;
    const QString deep = QString("folder with a long name ").repeated(6).trimmed().replace(' ', '_');
    u.folders({deep});
    const QString p = u.d + deep + "/";
    zero(p + "MASTER"), zero(p + "EMASTER");
    EXPECT_EQ(u.run(), 0);
    ASSERT_EQ(u.env.prompter.shown.size(), 1);
    const QString text = u.env.prompter.shown[0].text;
    EXPECT_TRUE(text.contains(QRegularExpression("/MASTER is damaged: it names no security although it holds 2 records.\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("/EMASTER is damaged: it names no security although it holds 2 records.\\n")))
        << text.toStdString();
    EXPECT_TRUE(u.endedIncomplete());
}

// Damage in several folders is one message; beyond a few problems it gives their count and
// the first few, with every one in the detail, so that the box fits the screen.
TEST(MetaStockUpdate, DamageInSeveralFoldersIsOneMessageWithTheLongListInItsDetail)
{
    for (int damaged : {ListNamesShown, ListNamesShown + 3}) {
        MsUpdate u;
        QStringList names{"Whole"};
        QList<std::pair<QString, QString>> codes{{"ABC", "Whole"}};
        for (int i = 1; i <= damaged; ++i) {
            names << QString("P%1").arg(i);
            codes.append(std::pair<QString, QString>{QString("C%1").arg(i), names.last()});
            u.sheet.setText(i + 2, PriceCol::Code, QString("C%1").arg(i));
        }
        codes.append(std::pair<QString, QString>{"XYZ", "Whole"});
        u.folders(names, codes);
        for (int i = 1; i <= damaged; ++i)
            QFile::remove(u.d + names[i] + "/MASTER"), QFile::remove(u.d + names[i] + "/EMASTER");
        EXPECT_EQ(u.run(), 2) << damaged;
        EXPECT_EQ(u.prices().mid(0, 2), QStringList({"ABC|2.50", "XYZ|3.75"}));
        ASSERT_EQ(u.env.prompter.shown.size(), 1) << damaged;
        const PromptRecord& m = u.env.prompter.shown[0];
        // Each folder, then each code it leaves without a price.
        QStringList lines;
        for (int i = 1; i <= damaged; ++i)
            lines << "The MetaStock folder " + u.d + names[i] + "/ holds no index file (MASTER, EMASTER or XMASTER).";
        for (int i = 1; i <= damaged; ++i)
            lines << QString("C%1 is listed in the MetaStock folder %2/, which holds no index file any more: C%1 is left "
                             "without a price.")
                         .arg(i)
                         .arg(u.d + names[i]);
        EXPECT_EQ(vemo::testing::WholeText(m), lines.mid(0, ListNamesShown).join('\n')
                              + QString("\nand %1 more (%2 in all, listed in the details)")
                                    .arg(lines.size() - ListNamesShown)
                                    .arg(lines.size()));
        EXPECT_EQ(m.detail, lines.join('\n'));
        EXPECT_TRUE(u.endedIncomplete());
    }
}

namespace {

// The folder P of ABC (F1) and XYZ (F2) in MASTER and EMASTER and QQQ (F300) in XMASTER, all
// three in ms2000.txt, and a folder Q of KEEP, so that a rebuild always finds a security.
struct Unnamed : MsUpdate {
    MsSecurity qqq = sec("QQQ", 300, {{20040105, 4.5}});
    QString p = d + "P/";
    Unnamed()
    {
        indexes(p, {abc, xyz}, {qqq});
        writeMsFolder(d + "Q", {sec("KEEP", 1, {{20040105, 1}})});
        writeFile(env.app.settings.SysPath + "ms2000.txt",
                  ("ABC," + p + "\r\nKEEP," + d + "Q/\r\nQQQ," + p + "\r\nXYZ," + p + "\r\n").toUtf8());
        sheet.setText(3, PriceCol::Code, "QQQ");
    }
    // The lines of the one box shown, after `headline`: whole, as its detail holds them when its
    // text shortens them.
    QStringList told(const QString& headline = {}) const
    {
        if (env.prompter.shown.size() != 1)
            return {QString("%1 boxes").arg(env.prompter.shown.size())};
        const PromptRecord& m = env.prompter.shown[0];
        const QString before = headline.isEmpty() ? QString() : headline + "\n\n";
        if (!m.text.startsWith(before) || m.title != "Error")
            return {"headline or title: " + m.title + ": " + m.text};
        return (m.detail.isEmpty() ? m.text.mid(before.size()) : m.detail).split('\n');
    }
    QStringList expected(QStringList lines) const
    {
        for (QString& l : lines)
            l.replace("|P/", p);
        return lines;
    }
};

struct UnnamedCase {
    const char* what;
    std::function<void(Unnamed&)> damage;
    QStringList prices;      // ABC, XYZ and QQQ as the update writes them
    QStringList update;      // the update's box, after its headline when nothing is priced
    QStringList rebuild;     // the rebuild's box, after its headline when a code is left out
    int leftOut = 0;         // codes the rebuild leaves out
};

const QString NothingFound = "No MetaStock price of 05/01/2004 was found for the codes of the list.";

// Each way a code of the list comes to be one that its folder's index no longer names, as a
// damaged folder shows it: the update names the code and why, the rebuild the code it leaves out.
const std::vector<UnnamedCase>& unnamedCases()
{
    static const std::vector<UnnamedCase> cases = {
        {"XMASTER removed", [](Unnamed& u) { QFile::remove(u.p + "XMASTER"); },
         {"ABC|2.50", "XYZ|3.75", "QQQ|"},
         {"QQQ is listed in the MetaStock folder |P/, whose index does not name it any more (it has no XMASTER, the "
          "index of its data file F300.MWD above F255): QQQ is left without a price."},
         {"QQQ was listed in the MetaStock folder |P/, whose index does not name it any more (it has no XMASTER, the "
          "index of its data file F300.MWD above F255): the new list leaves QQQ out."},
         1},
        {"a record copied over another",
         [](Unnamed& u) {
             writeFile(u.p + "MASTER", masterBytes({u.abc, u.abc}));
             writeFile(u.p + "EMASTER", emasterBytes({u.abc, u.abc}));
         },
         {"ABC|2.50", "XYZ|", "QQQ|4.50"},
         {"XYZ is listed in the MetaStock folder |P/, whose index does not name it any more (no index names its data "
          "file F2.DAT): XYZ is left without a price."},
         {"XYZ was listed in the MetaStock folder |P/, whose index does not name it any more (no index names its data "
          "file F2.DAT): the new list leaves XYZ out."},
         1},
        {"a symbol changed, ABC now ABX",
         [](Unnamed& u) {
             writeFile(u.p + "MASTER", masterBytes({inFile(u.abc, 1, "ABX"), u.xyz}));
             writeFile(u.p + "EMASTER", emasterBytes({inFile(u.abc, 1, "ABX"), u.xyz}));
         },
         {"ABC|", "XYZ|3.75", "QQQ|4.50"},
         {"ABC is listed in the MetaStock folder |P/, whose index does not name it any more: ABC is left without a "
          "price."},
         {"ABC was listed in the MetaStock folder |P/, whose index does not name it any more: the new list leaves ABC "
          "out."},
         1},
        // The header's count was once taken to include the header record: one record short
        // went untold.
        {"MASTER one record short, its header counting it, no EMASTER",
         [](Unnamed& u) {
             writeFile(u.p + "MASTER", masterBytes({u.abc, u.xyz}).chopped(53));
             QFile::remove(u.p + "EMASTER");
         },
         {"ABC|2.50", "XYZ|", "QQQ|4.50"},
         {"The header of the MetaStock index file |P/MASTER counts 2 securities but the file holds 1 security: those it "
          "holds were read.",
          "XYZ is listed in the MetaStock folder |P/, whose index does not name it any more (its MASTER counts 2 "
          "securities but holds 1 security; no index names its data file F2.DAT): XYZ is left without a price."},
         {"The header of the MetaStock index file |P/MASTER counts 2 securities but the file holds 1 security: those it "
          "holds were read.",
          "XYZ was listed in the MetaStock folder |P/, whose index does not name it any more (its MASTER counts 2 "
          "securities but holds 1 security; no index names its data file F2.DAT): the new list leaves XYZ out."},
         1},
        {"MASTER and EMASTER one record short",
         [](Unnamed& u) {
             writeFile(u.p + "MASTER", masterBytes({u.abc, u.xyz}).chopped(53));
             writeFile(u.p + "EMASTER", emasterBytes({u.abc, u.xyz}).chopped(192));
         },
         {"ABC|2.50", "XYZ|", "QQQ|4.50"},
         {"The header of the MetaStock index file |P/MASTER counts 2 securities but the file holds 1 security: those it "
          "holds were read.",
          "The header of the MetaStock index file |P/EMASTER counts 2 securities but the file holds 1 security: those it "
          "holds were read.",
          "XYZ is listed in the MetaStock folder |P/, whose index does not name it any more (its MASTER counts 2 "
          "securities but holds 1 security; its EMASTER counts 2 securities but holds 1 security; no index names its data "
          "file F2.DAT): XYZ is left without a price."},
         {"The header of the MetaStock index file |P/MASTER counts 2 securities but the file holds 1 security: those it "
          "holds were read.",
          "The header of the MetaStock index file |P/EMASTER counts 2 securities but the file holds 1 security: those it "
          "holds were read.",
          "XYZ was listed in the MetaStock folder |P/, whose index does not name it any more (its MASTER counts 2 "
          "securities but holds 1 security; its EMASTER counts 2 securities but holds 1 security; no index names its data "
          "file F2.DAT): the new list leaves XYZ out."},
         1},
        // XMASTER's own count was never looked at: its record gone went untold but for the data
        // file no index named.
        {"XMASTER one record short, its header counting it",
         [](Unnamed& u) { writeFile(u.p + "XMASTER", xmasterBytes({u.qqq}).chopped(150)); },
         {"ABC|2.50", "XYZ|3.75", "QQQ|"},
         {"The header of the MetaStock index file |P/XMASTER counts 1 security but the file holds 0 securities: those it "
          "holds were read.",
          "QQQ is listed in the MetaStock folder |P/, whose index does not name it any more (its XMASTER counts 1 "
          "security but holds 0 securities; no index names its data file F300.MWD): QQQ is left without a price."},
         {"The header of the MetaStock index file |P/XMASTER counts 1 security but the file holds 0 securities: those it "
          "holds were read.",
          "QQQ was listed in the MetaStock folder |P/, whose index does not name it any more (its XMASTER counts 1 "
          "security but holds 0 securities; no index names its data file F300.MWD): the new list leaves QQQ out."},
         1},
        // Nothing is lost: told, and the update is complete.
        {"MASTER one record short, EMASTER whole",
         [](Unnamed& u) { writeFile(u.p + "MASTER", masterBytes({u.abc, u.xyz}).chopped(53)); },
         {"ABC|2.50", "XYZ|3.75", "QQQ|4.50"},
         {"The header of the MetaStock index file |P/MASTER counts 2 securities but the file holds 1 security: the others "
          "were read from |P/EMASTER."},
         {"The header of the MetaStock index file |P/MASTER counts 2 securities but the file holds 1 security: the others "
          "were read from |P/EMASTER."},
         0},
        {"MASTER and EMASTER removed",
         [](Unnamed& u) { QFile::remove(u.p + "MASTER"), QFile::remove(u.p + "EMASTER"); },
         {"ABC|", "XYZ|", "QQQ|4.50"},
         {"ABC is listed in the MetaStock folder |P/, whose index does not name it any more (no index names 2 of its data "
          "files (F1.DAT, F2.DAT)): ABC is left without a price.",
          "XYZ is listed in the MetaStock folder |P/, whose index does not name it any more (no index names 2 of its data "
          "files (F1.DAT, F2.DAT)): XYZ is left without a price."},
         {"ABC was listed in the MetaStock folder |P/, whose index does not name it any more (no index names 2 of its data "
          "files (F1.DAT, F2.DAT)): the new list leaves ABC out.",
          "XYZ was listed in the MetaStock folder |P/, whose index does not name it any more (no index names 2 of its data "
          "files (F1.DAT, F2.DAT)): the new list leaves XYZ out."},
         2},
        {"every index file removed",
         [](Unnamed& u) { QFile::remove(u.p + "MASTER"), QFile::remove(u.p + "EMASTER"), QFile::remove(u.p + "XMASTER"); },
         {"ABC|", "XYZ|", "QQQ|"},
         {"The MetaStock folder |P/ holds no index file (MASTER, EMASTER or XMASTER).",
          "ABC is listed in the MetaStock folder |P/, which holds no index file any more: ABC is left without a price.",
          "XYZ is listed in the MetaStock folder |P/, which holds no index file any more: XYZ is left without a price.",
          "QQQ is listed in the MetaStock folder |P/, which holds no index file any more: QQQ is left without a price."},
         {"ABC was listed in the MetaStock folder |P/, which holds no index file any more: the new list leaves ABC out.",
          "QQQ was listed in the MetaStock folder |P/, which holds no index file any more: the new list leaves QQQ out.",
          "XYZ was listed in the MetaStock folder |P/, which holds no index file any more: the new list leaves XYZ out."},
         3},
        {"the folder removed", [](Unnamed& u) { removeFolderMade(u.p, u.env.dir.path()); },
         {"ABC|", "XYZ|", "QQQ|"},
         {"The MetaStock folder |P/ does not exist.",
          "ABC is listed in the MetaStock folder |P/, which is gone: ABC is left without a price.",
          "XYZ is listed in the MetaStock folder |P/, which is gone: XYZ is left without a price.",
          "QQQ is listed in the MetaStock folder |P/, which is gone: QQQ is left without a price."},
         {"ABC was listed in the MetaStock folder |P/, which is gone: the new list leaves ABC out.",
          "QQQ was listed in the MetaStock folder |P/, which is gone: the new list leaves QQQ out.",
          "XYZ was listed in the MetaStock folder |P/, which is gone: the new list leaves XYZ out."},
         3},
    };
    return cases;
}

} // namespace

// A code left out of the update in silence, and the update not told incomplete, where the
// folder the list places it in no longer names it: the one box names each such code and why.
TEST(MetaStockUpdate, ACodeItsFolderNoLongerNamesIsNamedWithWhyAndTheUpdateIsIncomplete)
{
    for (const UnnamedCase& c : unnamedCases()) {
        Unnamed u;
        c.damage(u);
        const int written = int(std::count_if(c.prices.begin(), c.prices.end(), [](const QString& r) { return !r.endsWith('|'); }));
        EXPECT_EQ(u.run(), written) << c.what;
        EXPECT_EQ(u.prices(), c.prices) << c.what;
        EXPECT_EQ(u.told(written == 0 ? NothingFound : QString()), u.expected(c.update)) << c.what;
        EXPECT_EQ(u.endedIncomplete(), c.leftOut > 0) << c.what;
    }
}

// The same code keeping its fixed value is told as keeping it, not as left without a price.
TEST(MetaStockUpdate, ACodeKeepingItsFixedValueIsToldSo)
{
    Unnamed u;
    unnamedCases()[2].damage(u);  // ABC now ABX
    u.sheet.setText(1, PriceCol::Price, "2.10");
    EXPECT_EQ(u.run(), 2);
    EXPECT_EQ(u.prices(), QStringList({"ABC|2.10", "XYZ|3.75", "QQQ|4.50"}));
    EXPECT_EQ(u.told(), u.expected({"ABC is listed in the MetaStock folder |P/, whose index does not name it any more: "
                                    "ABC keeps its fixed value 2.10."}));
    EXPECT_TRUE(u.endedIncomplete());
}

// A rebuild once shrank the list without a word: it names each code it leaves out and why.
TEST(MetaStockList, ARebuildNamesTheCodesItLeavesOutAndWhy)
{
    for (const UnnamedCase& c : unnamedCases()) {
        Unnamed u;
        App& app = u.env.app;
        c.damage(u);
        ASSERT_TRUE(BuildMsFileList(u.state, app)) << c.what;
        // The new list holds the codes the update prices, and no other of the old list's.
        const QHash<QString, QStringList> listed = ReadMsFileList(app.settings.SysPath, nullptr);
        for (const QString& row : c.prices)
            EXPECT_EQ(listed.contains(row.section('|', 0, 0)), !row.endsWith('|')) << c.what << " " << row.toStdString();
        const QString headline = c.leftOut == 0 ? QString()
            : QString("The file list ms2000.txt has been built again without %1 that it held before.")
                  .arg(c.leftOut == 1 ? QString("1 code") : QString("%1 codes").arg(c.leftOut));
        EXPECT_EQ(u.told(headline), u.expected(c.rebuild)) << c.what;
    }
}

// A list ms2000.txt whose read failed half-way, inside a line longer than any folder's, held
// the update and the rebuild for ever, one core at 100 %: the loop passing over the line waited
// for its end. Each ends: the update with the list named and the system's reason, incomplete;
// the rebuild builds the list from the folders and says it could not name what the old one held.
TEST(MetaStockList, AListWhoseReadFailsPartWayEndsTheUpdateAndTheRebuildNamingIt)
{
    const QString eio = QString::fromLocal8Bit(std::strerror(EIO));
    const struct {
        const char* what;
        std::function<void(MsUpdate&)> run;
        QString told;  // the box, the list's path for %1
        QString title;
    } cases[] = {
        {"update",
         [](MsUpdate& u) {
             EXPECT_EQ(u.run(), std::nullopt);
             EXPECT_TRUE(u.endedIncomplete());
         },
         "The MetaStock file list %1 could not be read (" + eio + ").", "M/V Update"},
        {"rebuild",
         [](MsUpdate& u) {
             EXPECT_TRUE(BuildMsFileList(u.state, u.env.app));
             EXPECT_EQ(u.env.shell.box.log.last(), "close");
         },
         "The MetaStock file list %1 could not be read (" + eio + "). The codes the new list leaves out of it cannot be named.",
         "Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MsUpdate u;
        u.folders({"A"});
        const QString list = u.env.app.settings.SysPath + "ms2000.txt";
        const QByteArray before = "ABC," + (u.d + "A/").toUtf8() + "\r\n" + QByteArray(20000, 'x') + "\r\nXYZ," + (u.d + "A/").toUtf8() + "\r\n";
        writeFile(list, before);
        {
            const vemo::testing::ReadCut cut("ms2000.txt", before.indexOf('x') + 10000, EIO);
            c.run(u);
            EXPECT_LE(vemo::testing::ReadCut::refused(), 2);
        }
        ASSERT_EQ(u.env.prompter.shown.size(), 1);
        EXPECT_EQ(vemo::testing::WholeText(u.env.prompter.shown[0]), c.told.arg(list));
        EXPECT_EQ(u.env.prompter.shown[0].title, c.title);
    }
}

// XMASTER gone from a folder of 20 securities above F255: the one box fits the screen, the
// first few codes in its text and every one in its detail.
TEST(MetaStockUpdate, TwentyCodesAnXmasterNamedFitOneBox)
{
    Unnamed u;
    std::vector<MsSecurity> extra;
    QByteArray list = ("ABC," + u.p + "\r\nXYZ," + u.p + "\r\n").toUtf8();
    for (int i = 1; i <= 20; ++i) {
        const QByteArray code = QString("S%1").arg(i, 2, 10, QChar('0')).toLatin1();
        extra.push_back(MsSecurity{code, 255 + i, 7, {{20040105, 1}}});
        list += code + "," + u.p.toUtf8() + "\r\n";
        u.sheet.setText(2 + i, PriceCol::Code, code);
    }
    QFile::remove(u.p + "F300.MWD");
    indexes(u.p, {u.abc, u.xyz}, extra);
    writeFile(u.env.app.settings.SysPath + "ms2000.txt", list);
    QFile::remove(u.p + "XMASTER");
    EXPECT_EQ(u.run(), 2);
    ASSERT_EQ(u.env.prompter.shown.size(), 1);
    const PromptRecord& m = u.env.prompter.shown[0];
    QStringList lines;
    for (int i = 1; i <= 20; ++i)
        lines << QString("S%1 is listed in the MetaStock folder %2, whose index does not name it any more (it has no "
                         "XMASTER, the index of 20 of its data files (F256.MWD and 19 more) above F255): S%1 is left "
                         "without a price.")
                     .arg(i, 2, 10, QChar('0'))
                     .arg(u.p);
    EXPECT_EQ(vemo::testing::WholeText(m), lines.mid(0, ListNamesShown).join('\n') + "\nand 15 more (20 in all, listed in the details)");
    EXPECT_EQ(m.detail, lines.join('\n'));
    EXPECT_TRUE(u.endedIncomplete());
}

// The list rebuild tells the folders it refuses, and the damage it reads past, in one box.
TEST(MetaStockList, ARebuildTellsTheDamagedFoldersInOneBox)
{
    MsUpdate u;
    App& app = u.env.app;
    writeMsFolder(u.d + "A", {u.abc});
    writeMsFolder(u.d + "B", {u.xyz});
    writeMsFolder(u.d + "C", {u.abc});
    writeMsFolder(u.d + "E", {u.xyz});
    zero(u.d + "B/MASTER");  // EMASTER stands in
    zero(u.d + "C/MASTER"), zero(u.d + "C/EMASTER");
    writeFile(u.d + "E/MASTER", masterBytes({u.xyz}).chopped(1));
    QFile::remove(u.d + "E/EMASTER");
    ASSERT_TRUE(BuildMsFileList(u.state, app));
    EXPECT_EQ(ReadMsFileList(app.settings.SysPath, nullptr).keys().size(), 2);
    EXPECT_EQ(ReadMsFileList(app.settings.SysPath, nullptr).value("XYZ"), QStringList{u.d + "B/"});
    ASSERT_EQ(u.env.prompter.shown.size(), 1);
    const QStringList lines = vemo::testing::WholeText(u.env.prompter.shown[0]).split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("The MetaStock index file " + u.d + "B/MASTER is damaged")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("The MetaStock index file " + u.d + "C/MASTER is damaged"));
    EXPECT_TRUE(lines[2].startsWith("The MetaStock index file " + u.d + "C/EMASTER is damaged"));
    // E's MASTER keeps its whole records: only the one cut off is left out.
    EXPECT_EQ(lines[3], "The MetaStock index file " + u.d + "E/MASTER ends in part of a record (52 of its 53 bytes): "
                        "the security of that record is not read.");

    // A rebuild that finds nothing says so and why in one box (once two), and keeps the old list.
    ASSERT_TRUE(u.env.dir.removeMade(u.d + "A"));
    ASSERT_TRUE(u.env.dir.removeMade(u.d + "B"));
    u.env.prompter.clear();
    EXPECT_FALSE(BuildMsFileList(u.state, app));
    ASSERT_EQ(u.env.prompter.shown.size(), 1);
    const QStringList told = vemo::testing::WholeText(u.env.prompter.shown[0]).split('\n');
    ASSERT_EQ(told.size(), 6);
    EXPECT_EQ(told[0], "No Metastock securities were found below " + u.d + ".");
    EXPECT_EQ(told[1], "The file list ms2000.txt has been left as it was.");
    EXPECT_TRUE(told[3].startsWith("The MetaStock index file " + u.d + "C/MASTER is damaged"));  // C's two index
    EXPECT_TRUE(told[5].startsWith("The MetaStock index file " + u.d + "E/MASTER ends in part"));  // files, E's MASTER
    EXPECT_EQ(u.env.prompter.shown[0].title, "Error");
    EXPECT_EQ(ReadMsFileList(app.settings.SysPath, nullptr).value("XYZ"), QStringList{u.d + "B/"});
}

// The list names a symbol's folder only where the folder gives one reading of it: a daily file
// beside a weekly one is listed, a symbol in two daily files is not, and that is told.
TEST(MetaStockList, ARebuildListsASymbolOnlyFromAFolderThatReadsItOneWay)
{
    MsUpdate u;
    App& app = u.env.app;
    indexes(u.d + "A/", {u.abc, sec("ABC", 2, {{20040105, 2.91}}, 7, 'W')});
    indexes(u.d + "B/", {u.abc, sec("ABC", 2, {{20040105, 0.77}})});
    ASSERT_TRUE(BuildMsFileList(u.state, app));
    EXPECT_EQ(ReadMsFileList(app.settings.SysPath, nullptr).value("ABC"), QStringList{u.d + "A/"});
    ASSERT_EQ(u.env.prompter.shown.size(), 1);
    EXPECT_EQ(vemo::testing::WholeText(u.env.prompter.shown[0]), "The MetaStock folder " + u.d + "B/ names ABC in 2 data files (F1.DAT daily, "
                                            "F2.DAT daily): none of them is read.");
}

// Exactly the records that the header's count and the file's length agree on are read, and a
// disagreement is told as what it is.
TEST_F(Reader, ADataFileIsReadAsFarAsItsHeaderAndLengthAgree)
{
    const MsSecurity s = sec("ABC", 1, {{20040101, 1}, {20040102, 2}, {20040105, 5}});  // header: last record 4
    const QString path = root() + "F1.DAT";
    struct Case {
        QByteArray file;
        std::optional<double> jan2, jan5;
        QByteArray note;  // none when empty
    };
    const Case cases[] = {
        {dataBytes(s), 2, 5, ""},
        {dataWithHeader(s, 3), 2, std::nullopt, "counts 2 records but the file holds 3 records: the days after the counted"},
        {dataWithHeader(s, 2), std::nullopt, std::nullopt, "counts 1 record but the file holds 3 records"},
        {dataWithHeader(s, 1), std::nullopt, std::nullopt, "counts 0 records but the file holds 3 records"},
        {dataWithHeader(s, 6), 2, 5, "counts 5 records but the file holds 3 records: the days it holds were read."},
        {dataWithHeader(s, 4, 1), 2, std::nullopt, "The last record of the MetaStock data file " + path.toUtf8() + " is incomplete"},
        {dataWithHeader(s, 5, 1), 2, std::nullopt, "counts 4 records but the file holds 2 records"},
        {dataBytes(s) + "xyz", 2, 5, "ends in part of a record after the ones its header counts"},
    };
    for (const Case& c : cases) {
        writeFile(path, c.file);
        for (int fields : {7, 0}) {  // as MASTER gives it, and as found from the file itself
            const char* what = c.note.constData();
            const QDate today(2004, 6, 30);
            EXPECT_EQ(ms::ReadCloseOnDate(path, fields, 20040102, today).close, c.jan2) << what << fields;
            const ms::CloseRead r = ms::ReadCloseOnDate(path, fields, 20040105, today);
            EXPECT_EQ(r.close, c.jan5) << what << fields;
            EXPECT_TRUE(r.error.isEmpty()) << what << fields;
            const QString note = r.note;
            if (!c.note.isEmpty())
                EXPECT_TRUE(note.contains(QString::fromUtf8(c.note))) << what << fields << "\n" << note.toStdString();
            else
                EXPECT_TRUE(note.isEmpty()) << note.toStdString();
        }
    }
}
