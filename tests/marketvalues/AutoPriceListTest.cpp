// The automatic price list of the previous trading day: its date, once per date, the
// charting files and fixed values it takes, and when it builds nothing.
#include "marketvalues/AutoPriceList.h"
#include "marketvalues/PriceUpdate.h"
#include "portfolio/Records.h"
#include "core/SettingsStore.h"
#include "support/FolderReadings.h"
#include "support/ReadCuts.h"
#include "support/IoFaults.h"
#include "support/RecordFixtures.h"
#include "support/SettingsEnv.h"
#include "support/ShownWhole.h"
#include "support/QStringPrint.h"
#include "ChartFixture.h"
#include "support/StoredSettings.h"
#include <gtest/gtest.h>
#include <cstring>

using namespace vemo;
using namespace vemo::test;
using namespace vemo::testing;

namespace {

struct AutoList : ::testing::Test {
    SettingsEnv env;
    QString root;

    AutoList()
    {
        root = env.dir.path() + "/vemowin/";
        for (const char* sub : {"", "pfdata", "pfvals", "data", "tervane"})
            QDir().mkpath(root + sub);
        SettingsState& s = env.app.settings;
        s.SysPath = root;
        s.DataPath = root + "pfdata/";
        s.ValuesPath = root + "pfvals/";
        s.ChtDataPath = root + "data/";
        s.WinDir = env.winDir();
        DeleteSetting(MVDateKey);
        DeleteSetting(ChartingProgramKey);
        SaveSetting(MarketValuesKey, "3");
        write("vemochart", "");
        std::vector<PFHeadRecord> reg(1);
        reg[0].PortName = "Growth";
        writeRecords(root + "pfdata/PFHEAD.JUV", reg);
        writeRecords<EqyRecord>(root + "pfdata/DORI1.EQY",
                                {eqy("ABC", "20031201", "B", 1), eqy("FIX", "20031201", "B", 2), eqy("NOF", "20031201", "B", 3)});
        write("pfdata/StaticMV.dat", "FIX,1.2346\r\n");
        write("data/ABC.wdt", wdtBytes({{"20040101", 2}, {"20040102", 2.5f}}));
        write("data/NOF.wdt", wdtBytes({{"20031231", 7}}));
    }
    ~AutoList() override
    {
        DeleteSetting(MVDateKey);
        DeleteSetting(MarketValuesKey);
        DeleteSetting(ChartingProgramKey);
    }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(root + name);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }
    QByteArray list(const char* name) const
    {
        QFile f(root + "pfvals/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    AutoListOutcome runOn(const QDate& day)
    {
        env.app.today = [day] { return day; };
        return CreateMarketValueList(env.app);
    }
    // The list of Monday 05/01/2004 made with ABC's charting file `abc`: its outcome, Friday's
    // list as written, and the one box that tells what was made and why, as "Error".
    void expectMadeAndTold(const QByteArray& abc, AutoListOutcome outcome, const QByteArray& made, const QString& told)
    {
        DeleteSetting(MVDateKey);
        env.prompter.clear();
        write("data/ABC.wdt", abc);
        EXPECT_EQ(runOn(QDate(2004, 1, 5)), outcome);
        EXPECT_EQ(list("02Jan04.mv"), made);
        ASSERT_EQ(env.prompter.shown.size(), 1);
        // Whole as the user reads it (a long folder's paths are shortened in the text, whole in the detail).
        EXPECT_EQ(vemo::testing::WholeText(env.prompter.shown[0]), told);
        EXPECT_EQ(env.prompter.shown[0].title, "Error");
        EXPECT_FALSE(env.shell.box.open);
        QFile::remove(root + "pfvals/02Jan04.mv");
    }
};

} // namespace

TEST(PreviousTradingDay, IsFridayOverTheWeekend)
{
    const QDate fri(2004, 1, 2);
    EXPECT_EQ(PreviousTradingDay(QDate(2004, 1, 3)), fri);  // Saturday
    EXPECT_EQ(PreviousTradingDay(QDate(2004, 1, 4)), fri);  // Sunday
    EXPECT_EQ(PreviousTradingDay(QDate(2004, 1, 5)), fri);  // Monday
    EXPECT_EQ(PreviousTradingDay(QDate(2004, 1, 6)), QDate(2004, 1, 5));
}

TEST_F(AutoList, MondayBuildsFridaysListOnceFromChartsAndFixedValues)
{
    EXPECT_EQ(runOn(QDate(2004, 1, 5)), AutoListOutcome::Built);
    // The fixed value to three decimals without reading a chart; NOF's chart lacks the day.
    EXPECT_EQ(list("02Jan04.mv"), "ABC,2.5\r\nFIX,1.235\r\nNOF,\r\n");
    EXPECT_EQ(env.shell.box.log.first(), "start:Market Values|Updating market values for 2/1/04");
    EXPECT_FALSE(env.shell.box.open);
    EXPECT_EQ(GetSetting(MVDateKey), "02Jan04");
    EXPECT_TRUE(env.prompter.shown.isEmpty());

    // Tried once per date: a list deleted since is not built again that day.
    QFile::remove(root + "pfvals/02Jan04.mv");
    EXPECT_EQ(runOn(QDate(2004, 1, 4)), AutoListOutcome::AlreadyTried);
    EXPECT_EQ(list("02Jan04.mv"), "(none)");
}

// Every code held read the charting folder again when its file was named in lower case or
// missing, and the data folder for each portfolio's files (named "DORI<n>.Eqy"): each folder is
// read once, whatever the codes and portfolios.
TEST_F(AutoList, EachFolderIsReadOnceWhateverTheCodesAndPortfolios)
{
    for (const int portfolios : {5, 60}) {
        SCOPED_TRACE(portfolios);
        std::vector<PFHeadRecord> reg(static_cast<size_t>(portfolios));
        for (int p = 1; p <= portfolios; ++p) {
            reg[size_t(p - 1)].PortName = QStringLiteral("Portfolio %1").arg(p);
            const QByteArray code = QStringLiteral("C%1").arg(p).toLatin1();
            writeRecords<EqyRecord>(root + QStringLiteral("pfdata/DORI%1.EQY").arg(p), {eqy(code.constData(), "20031201", "B", 1)});
            if (p % 4 != 0)
                write("data/" + QString::fromLatin1(code).toLower() + ".wdt", wdtBytes({{"20040102", float(p)}}));
        }
        writeRecords(root + "pfdata/PFHEAD.JUV", reg);
        DeleteSetting(MVDateKey);
        vemo::testing::FolderReadings readings;
        EXPECT_EQ(runOn(QDate(2004, 1, 5)), AutoListOutcome::Built);
        EXPECT_EQ(readings.of(root + "data"), 1);
        EXPECT_EQ(readings.of(root + "pfdata"), 1);
        EXPECT_EQ(readings.of(root + "pfvals"), 1);
        EXPECT_TRUE(list("02Jan04.mv").contains(QStringLiteral("C%1,%1\r\n").arg(portfolios - 2).toLatin1()));
        QFile::remove(root + "pfvals/02Jan04.mv");
    }
}

TEST_F(AutoList, AListThereAlreadyStaysAndAnEmptyOneIsReplaced)
{
    write("pfvals/02JAN04.mv", "ABC,9\r\n");
    EXPECT_EQ(runOn(QDate(2004, 1, 3)), AutoListOutcome::ListExists);
    EXPECT_EQ(list("02JAN04.mv"), "ABC,9\r\n");

    DeleteSetting(MVDateKey);
    write("pfvals/02JAN04.mv", "");
    EXPECT_EQ(runOn(QDate(2004, 1, 3)), AutoListOutcome::Built);
    EXPECT_EQ(list("02Jan04.mv"), "ABC,2.5\r\nFIX,1.235\r\nNOF,\r\n");
    EXPECT_FALSE(QFile::exists(root + "pfvals/02JAN04.mv"));
}

TEST_F(AutoList, OnlyFixedValuesMakeNoList)
{
    QFile::remove(root + "data/ABC.wdt");
    EXPECT_EQ(runOn(QDate(2004, 1, 5)), AutoListOutcome::NoChartPrice);
    EXPECT_EQ(list("02Jan04.mv"), "(none)");
    EXPECT_FALSE(env.shell.box.open);
}

TEST_F(AutoList, NothingIsBuiltWithoutAChartingSource)
{
    SaveSetting(MarketValuesKey, "2");
    EXPECT_EQ(runOn(QDate(2004, 1, 5)), AutoListOutcome::NoSource);
    SaveSetting(MarketValuesKey, "3");
    SaveSetting(ChartingProgramKey, root + "elsewhere/chart");  // the program is looked for there only
    DeleteSetting(MVDateKey);
    EXPECT_EQ(runOn(QDate(2004, 1, 5)), AutoListOutcome::NoSource);
    DeleteSetting(ChartingProgramKey);
    QFile::remove(root + "vemochart");
    DeleteSetting(MVDateKey);
    EXPECT_EQ(runOn(QDate(2004, 1, 5)), AutoListOutcome::NoSource);
    EXPECT_TRUE(env.shell.box.log.isEmpty());
    EXPECT_TRUE(env.prompter.shown.isEmpty());
    EXPECT_EQ(list("02Jan04.mv"), "(none)");
}

TEST_F(AutoList, TheTervaneProductsFolderIsReadFromItsIni)
{
    SaveSetting(MarketValuesKey, "5");
    QFile::rename(root + "data/ABC.wdt", root + "tervane/ABC.wdt");
    QFile ini(env.winDir() + "Tervane.Ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[Terpaths]\r\nChtData=" + root + "tervane\r\n").toUtf8());
    ini.close();
    EXPECT_EQ(runOn(QDate(2004, 1, 5)), AutoListOutcome::Built);
    EXPECT_EQ(list("02Jan04.mv"), "ABC,2.5\r\nFIX,1.235\r\nNOF,\r\n");
}

// A settings file the list needs that could not be read was read as one without the key: the
// day taken as not tried, the download service as none, the Tervane product's folder as none.
// Each (the store, vemo.ini, Tervane.Ini) is named with the system's reason, no list is made,
// and the file is as it was.
TEST_F(AutoList, ASettingsFileThatCannotBeReadMakesNoList)
{
    env.writeIni("[Download]\r\nDataService=1\r\n");
    QFile tervane(env.winDir() + "Tervane.Ini");
    ASSERT_TRUE(tervane.open(QIODevice::WriteOnly));
    tervane.write(("[Terpaths]\r\nChtData=" + root + "tervane\r\n").toUtf8());
    tervane.close();
    const QString eio = QString::fromLocal8Bit(std::strerror(EIO));
    const QString charts = QStringLiteral(": no price is read from the charting files.");
    const struct {
        const char* source;
        QString file;
        QString then;
    } cases[] = {
        {"3", SettingsStoreName(), QStringLiteral(": no price list is made now.")},
        {"3", env.vemoIni(), charts},
        {"5", tervane.fileName(), charts},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        SaveSetting(MarketValuesKey, c.source);
        DeleteSetting(MVDateKey);
        env.prompter.clear();
        QFile f(c.file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        {
            const ReadCut cut(QFileInfo(c.file).fileName().toLocal8Bit().constData(), 10);
            EXPECT_EQ(runOn(QDate(2004, 1, 5)), AutoListOutcome::Failed);
        }
        EXPECT_EQ(env.prompter.messages(), QStringList{"The settings file " + c.file + " could not be read (" + eio + ")" + c.then});
        EXPECT_EQ(list("02Jan04.mv"), "(none)");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
    }
}

TEST_F(AutoList, PortfoliosWithoutCodesAreToldSo)
{
    writeRecords<EqyRecord>(root + "pfdata/DORI1.EQY", {});
    EXPECT_EQ(runOn(QDate(2004, 1, 5)), AutoListOutcome::NoCodes);
    ASSERT_NE(env.prompter.lastMessage(), nullptr);
    EXPECT_EQ(env.prompter.lastMessage()->text, "There are no stocks in your portfolios");
    EXPECT_EQ(env.prompter.lastMessage()->title, "Vemo Portfolio Manager");
    EXPECT_FALSE(env.shell.box.open);
}

// The automatic list asks nothing, but read a charting file cut short (a copy interrupted) in
// silence: ABC without a price for the day cut short. The file is named, the list made or not
// as ever; a day whole before the part is still taken from it.
TEST_F(AutoList, AChartingFileCutShortIsToldNotPassedOver)
{
    const QByteArray whole = wdtBytes({{"20040101", 2}, {"20040102", 2.5f}});
    const QString file = QDir::toNativeSeparators(root + "data/ABC.wdt");
    const struct {
        const char* what;
        QByteArray abc;
        AutoListOutcome outcome;
        QByteArray list;
        QString told;
    } cases[] = {
        {"Friday 02/01/2004 cut short: no price of ABC, so no list", whole.left(50) + wdtBytes({{"20040102", 2.5f}}).left(24),
         AutoListOutcome::NoChartPrice, "(none)",
         "No price list of 02/01/2004 was made from the charting files.\n\nThe charting file " + file
             + " is cut short: its last record holds 24 of its 50 bytes, and the whole records before it give no close of "
               "02/01/2004: ABC is left without a price."},
        {"Monday 05/01/2004 cut short after Friday: Friday's list is made", whole + wdtBytes({{"20040105", 3}}).left(30),
         AutoListOutcome::Built, "ABC,2.5\r\nFIX,1.235\r\nNOF,\r\n",
         "The price list of 02/01/2004 was made from the charting files.\n\nThe charting file " + file
             + " is cut short: its last record holds 30 of its 50 bytes: the close of ABC of 02/01/2004 was looked for in "
               "the whole records before it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectMadeAndTold(c.abc, c.outcome, c.list, c.told);
    }
}

// A newest chart record zeroed in place (a crash kept an appended record's length and lost its
// data) left ABC without a price and the list unmade, without a word, even where the day asked
// for stood whole before it. The zeroed records are set aside and named; the day is looked for
// in the records before them.
TEST_F(AutoList, ANewestChartRecordZeroedInPlaceIsToldNotPassedOver)
{
    const QByteArray zero(50, '\0');
    const QByteArray whole = wdtBytes({{"20040101", 2}, {"20040102", 2.5f}});
    const QString file = QDir::toNativeSeparators(root + "data/ABC.wdt");
    const QString made = "The price list of 02/01/2004 was made from the charting files.\n\n";
    const QString notMade = "No price list of 02/01/2004 was made from the charting files.\n\n";
    const struct {
        const char* what;
        QByteArray abc;
        AutoListOutcome outcome;
        QByteArray list;
        QString told;
    } cases[] = {
        {"Monday 05/01/2004 zeroed after Friday: Friday's list is made", whole + zero, AutoListOutcome::Built,
         "ABC,2.5\r\nFIX,1.235\r\nNOF,\r\n",
         made + "The newest record of the charting file " + file
             + " is all zero bytes (zeroed in place), which is no day: the close of ABC of 02/01/2004 was looked for in the "
               "records before it."},
        {"Friday 02/01/2004 zeroed: no price of ABC, so no list", whole.left(50) + zero, AutoListOutcome::NoChartPrice,
         "(none)",
         notMade + "The newest record of the charting file " + file
             + " is all zero bytes (zeroed in place), which is no day, and the records before it give no close of "
               "02/01/2004: ABC is left without a price."},
        {"zeroed throughout", zero + zero, AutoListOutcome::NoChartPrice, "(none)",
         notMade + "None of the 2 records of the charting file " + file
             + " is a day, the newest all zero bytes (zeroed in place), so no close of 02/01/2004 can be read: ABC is left "
               "without a price."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectMadeAndTold(c.abc, c.outcome, c.list, c.told);
    }
}

// A record zeroed in place among the days after Friday was passed over as no day at all: the
// list was made, or left unmade, without a word. It is named; Friday is looked for before it.
TEST_F(AutoList, AChartRecordZeroedInTheMiddleIsToldNotPassedOver)
{
    const QByteArray zero(50, '\0');
    const QByteArray older = wdtBytes({{"20031224", 1}, {"20031229", 1}, {"20031230", 1}, {"20031231", 2}});
    const QByteArray later = wdtBytes({{"20040106", 3}, {"20040107", 3}, {"20040108", 3}});
    const QString record = "Record 6 of the charting file " + QDir::toNativeSeparators(root + "data/ABC.wdt")
        + " is all zero bytes (zeroed in place), which is no day";
    // Friday's close, then Monday's record zeroed: Friday's list, the record named.
    expectMadeAndTold(older + wdtBytes({{"20040102", 2.5f}}) + zero + later, AutoListOutcome::Built,
                      "ABC,2.5\r\nFIX,1.235\r\nNOF,\r\n",
                      "The price list of 02/01/2004 was made from the charting files.\n\n" + record
                          + ": the close of ABC of 02/01/2004 was looked for in the records before it.");
    // Friday's own record zeroed: no close of Friday, no list, and it is said why.
    expectMadeAndTold(older + wdtBytes({{"20040101", 2}}) + zero + wdtBytes({{"20040105", 3}}) + later,
                      AutoListOutcome::NoChartPrice, "(none)",
                      "No price list of 02/01/2004 was made from the charting files.\n\n" + record
                          + ", and the records before it give no close of 02/01/2004: ABC is left without a price.");
}

// A charting file that could not be read, or that is no file, left its code without a price
// and the list made, or unmade, without a word. Each is named with the system's reason; the
// other codes are still read.
TEST_F(AutoList, AChartingFileThatCannotBeReadIsToldNotPassedOver)
{
    const QString abc = QDir::toNativeSeparators(root + "data/ABC.wdt");
    const QString nof = QDir::toNativeSeparators(root + "data/NOF.wdt");
    const QString locked = QString::fromLocal8Bit(std::strerror(EACCES));
    {
        const ReadFaults faults({{"NOF.wdt", EACCES}});
        expectMadeAndTold(wdtBytes({{"20040101", 2}, {"20040102", 2.5f}}), AutoListOutcome::Built,
                          "ABC,2.5\r\nFIX,1.235\r\nNOF,\r\n",
                          "The price list of 02/01/2004 was made from the charting files.\n\nThe charting file " + nof
                              + " could not be read (" + locked + "): NOF is left without a price.");
    }
    QFile::remove(root + "data/NOF.wdt");
    QDir().mkpath(root + "data/NOF.wdt");
    const ReadFaults faults({{"ABC.wdt", EIO}});
    expectMadeAndTold(wdtBytes({{"20040101", 2}, {"20040102", 2.5f}}), AutoListOutcome::NoChartPrice, "(none)",
                      "No price list of 02/01/2004 was made from the charting files.\n\nThe charting file " + abc
                          + " could not be read (" + QString::fromLocal8Bit(std::strerror(EIO)) + "): ABC is left without "
                            "a price.\nThe charting file " + nof + " is not a file: NOF is left without a price.");
}
