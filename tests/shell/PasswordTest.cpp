#include "shell/Password.h"
#include "core/Ini.h"
#include "core/SettingsStore.h"
#include "support/SettingsEnv.h"
#include <gtest/gtest.h>

using namespace vemo;

namespace {

void StorePassword(const QString& code)
{
    WriteVemoIni("JUVDefault", "JUVTop", code);
}

} // namespace

TEST(PasswordTest, OldCharacterCodeFormDecodesOnlyPrintableCodes)
{
    EXPECT_EQ(EncodeCharCodes("Ab1"), "65,98,49,");
    EXPECT_EQ(DecodeCharCodes("  65,98,49,  "), "Ab1");
    // Pieces that are not numbers, codes outside 33..125 and a tail without a comma add nothing.
    EXPECT_EQ(DecodeCharCodes("65,x,32,126,200,66,67"), "AB");
    EXPECT_EQ(DecodeCharCodes("abc"), "");
}

TEST(PasswordTest, HashIsSaltedAndVerifiesOnlyTheSameWord)
{
    QString h1, h2;
    ASSERT_TRUE(HashPassword("Secret1", h1));
    ASSERT_TRUE(HashPassword("Secret1", h2));
    EXPECT_NE(h1, h2);  // salted
    EXPECT_FALSE(h1.contains("Secret1"));
    EXPECT_TRUE(IsPasswordHash(h1));
    EXPECT_TRUE(VerifyPasswordHash(h1, "Secret1"));
    EXPECT_FALSE(VerifyPasswordHash(h1, "secret1"));
    EXPECT_FALSE(VerifyPasswordHash(h1, ""));
}

TEST(PasswordTest, LoginOffWordInLowerOrUpperCaseMeansNoPassword)
{
    SettingsEnv env;
    EXPECT_FALSE(LoginNeeded());  // nothing stored
    StorePassword(EncodeCharCodes("vemo"));
    EXPECT_FALSE(LoginNeeded());
    StorePassword(EncodeCharCodes("VEMO"));
    EXPECT_FALSE(LoginNeeded());
    StorePassword(EncodeCharCodes("Vemo"));
    EXPECT_TRUE(LoginNeeded());

    // The word is a setting.
    SaveSetting(LoginOffWordKey, "open");
    StorePassword(EncodeCharCodes("OPEN"));
    EXPECT_FALSE(LoginNeeded());
    StorePassword(EncodeCharCodes("vemo"));
    EXPECT_TRUE(LoginNeeded());
    DeleteSetting(LoginOffWordKey);
}

TEST(PasswordTest, HashIsStoredWholeInTheSameKey)
{
    SettingsEnv env;
    QString hash;
    ASSERT_TRUE(HashPassword("abc", hash));
    ASSERT_GT(hash.size(), 59);
    StorePassword(hash);
    EXPECT_EQ(ReadStoredPassword(), hash);
    EXPECT_TRUE(LoginNeeded());
}

TEST(LoginTest, RightPasswordPassesAndBlanksAroundItAreIgnored)
{
    SettingsEnv env;
    QString hash;
    ASSERT_TRUE(HashPassword("Tiger", hash));
    StorePassword(hash);
    LoginCheck check(env.prompter);
    EXPECT_FALSE(check.passesWithoutAsking());
    EXPECT_EQ(check.pressOk("  Tiger "), LoginCheck::Outcome::Passed);
    EXPECT_TRUE(env.prompter.messages().isEmpty());
}

TEST(LoginTest, WrongPasswordOrOtherCaseIsDeniedAtOnce)
{
    SettingsEnv env;
    QString hash;
    ASSERT_TRUE(HashPassword("Tiger", hash));
    StorePassword(hash);
    for (const char* typed : {"tiger", "Tige", ""}) {
        env.prompter.clear();
        LoginCheck check(env.prompter);
        EXPECT_EQ(check.pressOk(typed), LoginCheck::Outcome::Denied) << typed;
        ASSERT_NE(env.prompter.lastMessage(), nullptr);
        EXPECT_EQ(env.prompter.lastMessage()->text, "ACCESS DENIED");
        EXPECT_EQ(env.prompter.lastMessage()->title, "Password");
    }
    EXPECT_EQ(ReadStoredPassword(), hash);  // nothing changed
}

TEST(LoginTest, OldFormIsAcceptedOnceAndReplacedByAHash)
{
    SettingsEnv env;
    StorePassword(EncodeCharCodes("Tiger"));
    {
        LoginCheck check(env.prompter);
        EXPECT_EQ(check.pressOk("Tiger"), LoginCheck::Outcome::Passed);
    }
    const QString stored = ReadStoredPassword();
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_FALSE(stored.contains(EncodeCharCodes("Tiger")));
    LoginCheck again(env.prompter);
    EXPECT_EQ(again.pressOk("Tiger"), LoginCheck::Outcome::Passed);
}

TEST(LoginTest, OldFormThatDecodesToNothingEndsOnTheThirdTry)
{
    SettingsEnv env;
    StorePassword("1,2,3,");
    LoginCheck check(env.prompter);
    EXPECT_EQ(check.pressOk("x"), LoginCheck::Outcome::StayOpen);
    EXPECT_EQ(check.pressOk("x"), LoginCheck::Outcome::StayOpen);
    EXPECT_EQ(check.pressOk("x"), LoginCheck::Outcome::Denied);
    EXPECT_EQ(env.prompter.messages(),
              QStringList({"Password must be entered", "Password must be entered",
                           "Password must be entered"}));
}

TEST(LoginTest, OldFormOfTheOffWordInMixedStorageClosesWithoutAsking)
{
    SettingsEnv env;
    StorePassword(EncodeCharCodes("VEMO") + "junk,");
    LoginCheck check(env.prompter);
    EXPECT_TRUE(check.passesWithoutAsking());
}

TEST(PasswordTest, ChangeAsksForTheCurrentPasswordAndTheNewOneTwice)
{
    SettingsEnv env;
    // No password yet: no current one is needed.
    EXPECT_FALSE(CurrentPasswordNeeded());
    EXPECT_EQ(ChangePassword(env.prompter, {}, "Lion", "Lion"), PasswordChange::Saved);
    const QString first = ReadStoredPassword();
    EXPECT_TRUE(VerifyPasswordHash(first, "Lion"));
    EXPECT_TRUE(CurrentPasswordNeeded());

    struct Case {
        const char *current, *word, *again, *message;
    } refused[] = {
        {"Tiger", "Bear", "Bear", "ACCESS DENIED"},
        {"Lion", "", "", "Password must be entered"},
        {"Lion", "   ", "   ", "Password must be entered"},
        {"Lion", "Bear", "Beer", "The two new passwords are not the same"},
    };
    for (const auto& c : refused) {
        env.prompter.clear();
        EXPECT_EQ(ChangePassword(env.prompter, c.current, c.word, c.again), PasswordChange::StayOpen);
        EXPECT_EQ(env.prompter.messages(), QStringList({c.message})) << c.word;
        EXPECT_EQ(ReadStoredPassword(), first);
    }

    EXPECT_EQ(ChangePassword(env.prompter, " Lion ", "Bear", "Bear"), PasswordChange::Saved);
    EXPECT_TRUE(VerifyPasswordHash(ReadStoredPassword(), "Bear"));
}

TEST(PasswordTest, ChangeToTheOffWordSwitchesTheLoginOff)
{
    SettingsEnv env;
    StorePassword(EncodeCharCodes("Tiger"));
    EXPECT_EQ(ChangePassword(env.prompter, "Tiger", "VEMO", "VEMO"), PasswordChange::Saved);
    EXPECT_FALSE(LoginNeeded());
    EXPECT_FALSE(CurrentPasswordNeeded());
}
