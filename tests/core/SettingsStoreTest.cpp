#include "core/SettingsStore.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vemo;

TEST(SettingsStore, ReadWriteDeleteUnderTheProgramsNames)
{
    DeleteSetting(RegApp, RegSection);
    EXPECT_EQ(GetSetting("AAHeight", "6645"), "6645");
    SaveSetting("AAHeight", "7000");
    SaveSetting("BankList", "1200,3000,800");  // commas stay one text
    SaveSetting("0.1", "Arial,10,True,False,False,False,0");
    SaveSetting("Market Values", "3");
    EXPECT_EQ(GetSetting("AAHeight", "6645"), "7000");
    EXPECT_EQ(GetSetting("BankList", "0"), "1200,3000,800");
    EXPECT_EQ(GetSetting("0.1"), "Arial,10,True,False,False,False,0");
    EXPECT_EQ(GetSetting("Market Values"), "3");
    EXPECT_EQ(GetSetting(RegApp, "Other Section", "AAHeight", "none"), "none");
    EXPECT_EQ(GetAllSettings(RegApp, RegSection).size(), 4);

    DeleteSetting("AAHeight");
    EXPECT_EQ(GetSetting("AAHeight", "6645"), "6645");
    DeleteSetting(RegApp, RegSection);
    EXPECT_TRUE(GetAllSettings(RegApp, RegSection).isEmpty());
}

TEST(SettingsStore, FollowsTheConfigFolderOfTheMoment)
{
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir a, b;
    qputenv("XDG_CONFIG_HOME", a.path().toLocal8Bit());
    SaveSetting("Ver7", "True");
    qputenv("XDG_CONFIG_HOME", b.path().toLocal8Bit());
    EXPECT_EQ(GetSetting("Ver7", "False"), "False");
    qputenv("XDG_CONFIG_HOME", a.path().toLocal8Bit());
    EXPECT_EQ(GetSetting("Ver7", "False"), "True");
    qputenv("XDG_CONFIG_HOME", old);
}
