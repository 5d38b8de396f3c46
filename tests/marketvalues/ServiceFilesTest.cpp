// The market-data service's files: layout by extension, the date in the name, the check of
// each line's fields, the price in its unit, and the service's folders.
#include "marketvalues/ServiceFiles.h"
#include "core/Format.h"
#include "support/SettingsEnv.h"
#include "support/QStringPrint.h"
#include <gtest/gtest.h>

using namespace vemo;

namespace {
QString money(Money m) { return FormatMoney(m, QStringLiteral("0.00#")); }
} // namespace

TEST(ServiceFiles, TheExtensionGivesTheLayoutAndTheNameTheDate)
{
    struct Case {
        const char* name;
        int layout;
    };
    const Case cases[] = {{"05JAN04.ASX", 6106}, {"05jan04.asx", 6106}, {"05JAN04.IDX", 6106}, {"x.ovs", 9106},
                          {"x.DOP", 8126},       {"x.d", 7126},         {"x.DXX", 7126},       {"x.pms", 2103},
                          {"05JAN04.D12", 0},    {"05JAN04", 0},        {"a.b.sum", 6106}};
    for (const Case& c : cases)
        EXPECT_EQ(ServiceLayoutOf(c.name), c.layout) << c.name;
    EXPECT_EQ(ServiceFileDate("05JAN04.ASX"), QDate(2004, 1, 5));
    EXPECT_EQ(ServiceFileDate("05jan04.ASX"), QDate(2004, 1, 5));
    EXPECT_EQ(ServiceFileDate("01FEB50.ASX"), QDate(1950, 2, 1));
    EXPECT_EQ(ServiceFileDate("01FEB49.ASX"), QDate(2049, 2, 1));
    EXPECT_EQ(ServiceFileDate("05XYZ04.ASX"), std::nullopt);
    EXPECT_EQ(ServiceFileDate("31FEB04.ASX"), std::nullopt);
}

TEST(ServiceFiles, EveryLineMustHoldTheCommasOfItsLayout)
{
    TestFolder dir;
    dir.write("05JAN04.asx", "ABC,x,1,2,3,250,100\r\nDEF,y,1,2,3,1,100\r\n");
    ServiceFileCheck c = CheckServiceFile(dir.file("05JAN04.asx"), "05JAN04.asx");
    EXPECT_TRUE(c.ok()) << c.message.toStdString();
    EXPECT_EQ(c.layout, 6106);

    dir.write("05JAN04.ASX", "ABC,x,1,2,3,250,100\r\n\r\n");
    c = CheckServiceFile(dir.file("05JAN04.ASX"), "05JAN04.ASX");
    EXPECT_EQ(c.message, " There is a problem with " + dir.file("05JAN04.ASX")
                             + "\n There is an incorrect number of fields in the record\n There should be  6 commas "
                               "separating   7 fields\n The first incorrect record found was \n\n\nUse a text editor "
                               "(eg. NOTEPAD) to correct and retry or call VEMO");
    EXPECT_EQ(c.title, "M/Values ex ORVIX");

    dir.write("05JAN04.D12", "ABC,1\r\n");
    c = CheckServiceFile(dir.file("05JAN04.D12"), "05JAN04.D12");
    EXPECT_EQ(c.message, "This file is not compatible. Ring VEMO");
    dir.write("PRICES.ASX", "ABC,x,1,2,3,250,100\r\n");
    c = CheckServiceFile(dir.file("PRICES.ASX"), "PRICES.ASX");
    EXPECT_FALSE(c.ok());  // no date in the name: the prices could not be dated
    EXPECT_TRUE(c.message.contains("PRICES.ASX"));
}

TEST(ServiceFiles, PricesComeInTheUnitOfTheExtension)
{
    TestFolder dir;
    const QByteArray lines = "ABC,x,1,2,3,250,100\r\nabc,x,1,2,3,999,1\r\nABC,x,1,2,3,111,1\r\n\"Q,R\",x,1,2,3,5,1\r\nBAD,x,1,2,3,zz,1\r\n";
    for (const char* name : {"05JAN04.ASX", "05JAN04.IDX", "05JAN04.DIX"})
        dir.write(name, lines);
    ServicePrices p = ReadServiceDataFile(dir.file("05JAN04.ASX"), "05JAN04.ASX", 6106);
    ASSERT_FALSE(p.error);
    EXPECT_EQ(money(p.prices.value("ABC")), "2.50");  // cents; the first record of a code
    EXPECT_EQ(money(p.prices.value("abc")), "9.99");  // codes keep their letter case
    EXPECT_EQ(money(p.prices.value("Q,R")), "0.05");
    EXPECT_FALSE(p.prices.contains("BAD"));
    EXPECT_EQ(money(ReadServiceDataFile(dir.file("05JAN04.IDX"), "05JAN04.IDX", 6106).prices.value("ABC")), "25.00");
    // Another layout reads records of its own length only: none of these lines is one.
    EXPECT_TRUE(ReadServiceDataFile(dir.file("05JAN04.DIX"), "05JAN04.DIX", 7126).prices.isEmpty());
    EXPECT_EQ(ReadServiceDataFile(dir.file("gone.ASX"), "gone.ASX", 6106).error.number, FileErr::FileNotFound);
}

TEST(ServiceFiles, TheFoldersKeepTheirLetterCaseAndEndInASlash)
{
    SettingsEnv env;
    EXPECT_TRUE(ReadOrxPathFile(env.winDir()).isEmpty());
    ASSERT_FALSE(WriteOrxPathFile(env.winDir(), {"/Data/Orvix", "/Data/Orvix/In/", " /Data/Orvix/Out "}));
    EXPECT_EQ(ReadOrxPathFile(env.winDir()), QStringList({"/Data/Orvix/", "/Data/Orvix/In/", "/Data/Orvix/Out/"}));
    EXPECT_EQ(DefaultOrxFolders(), QStringList({env.home() + "/vemowin/download/", env.home() + "/vemowin/download/in/",
                                                env.home() + "/vemowin/download/out/"}));
}

// A folder with a letter the code page lacks (a home folder named in Greek or Polish) was saved
// with "?" in its place, naming a folder that is not there. The file stays in the code page while
// that loses nothing (as an earlier version and the Windows service wrote it), else it is UTF-8,
// and either reads back as written.
TEST(ServiceFiles, AFolderWithALetterTheCodePageLacksIsSavedWhole)
{
    SettingsEnv env;
    const QString file = env.winDir() + "/" + OrxPathFile;
    const QStringList western{"/home/zoë/Orvix/", "/home/zoë/Orvix/In/", "/home/zoë/Orvix/Out/"};
    ASSERT_FALSE(WriteOrxPathFile(env.winDir(), western));
    EXPECT_EQ(ReadOrxPathFile(env.winDir()), western);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("/home/zo\xeb/Orvix/\r\n"));  // the code page's byte
    f.close();
    const QStringList beyond{"/home/Ωmega/Orvix/", "/home/Łukasz/Orvix/In/", "/home/zoë/Orvix/Out/"};
    ASSERT_FALSE(WriteOrxPathFile(env.winDir(), beyond));
    EXPECT_EQ(ReadOrxPathFile(env.winDir()), beyond);
}
