/*
 * Checks how the stored login password is read, tested, upgraded and changed. The stored text is
 * either a list of character codes, which is the old form, or a salted hash, and a special off
 * word means that no password is asked for. A test that touches storage makes a SettingsEnv first,
 * plants the stored text, and then acts through LoginCheck or ChangePassword. It then reads the
 * stored text back and compares the messages that env.prompter collected. Hashes are made at
 * CheapCost, and the same cost is passed to the checks unless a test wants the program's own.
 */
#include "shell/Password.h"
#include "core/Ini.h"
#include "core/SettingsStore.h"
#include "support/StoredSettings.h"
#include "support/SettingsEnv.h"
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vemo;

namespace {

// Hashes in tests cost the library's least; one test keeps the program's own cost.
const HashCost CheapCost = HashCost::Minimum();

// Writes the text as it is, neither encoded nor hashed, so a test can plant old codes, a hash or
// damaged text alike.
void StorePassword(const QString& code)
{
    WriteVemoIni("JUVDefault", "JUVTop", code);
}

// Uses EXPECT because the ASSERT macros cannot return from a function that gives back a value, so
// a failed hash is reported and the test goes on. Each call salts anew: a test that compares the
// stored text later must keep the string it got here.
QString CheapHash(const QString& word, HashCost cost = CheapCost)
{
    QString hash;
    EXPECT_TRUE(HashPassword(word, hash, cost));
    return hash;
}

// `hash` with its memory and rounds written as given: the digest no longer matches, but
// whether it is checked at all shows in the time and memory the check takes.
QString WithCost(QString hash, qulonglong kib, qulonglong ops)
{
    // The memory in the hash text counts KiB, while HashCost::mem counts bytes. A text without
    // this pair comes back unchanged.
    static const QRegularExpression costs(QStringLiteral("m=\\d+,t=\\d+"));
    return hash.replace(costs, QStringLiteral("m=%1,t=%2").arg(kib).arg(ops));
}

} // namespace

TEST(PasswordTest, OldCharacterCodeFormDecodesOnlyPrintableCodes)
{
    // A is 65, b is 98 and 1 is 49, and the last code has its comma too, since decoding drops a
    // piece that lacks one.
    EXPECT_EQ(EncodeCharCodes("Ab1"), "65,98,49,");
    EXPECT_EQ(DecodeCharCodes("  65,98,49,  "), "Ab1");
    // Pieces that are not numbers, codes outside 33..125 and a tail without a comma add nothing.
    EXPECT_EQ(DecodeCharCodes("65,x,32,126,200,66,67"), "AB");
    EXPECT_EQ(DecodeCharCodes("abc"), "");
}

TEST(PasswordTest, HashIsSaltedAndVerifiesOnlyTheSameWord)
{
    QString h1, h2;
    ASSERT_TRUE(HashPassword("Secret1", h1, CheapCost));
    ASSERT_TRUE(HashPassword("Secret1", h2, CheapCost));
    EXPECT_NE(h1, h2);  // salted
    // The cost can be read back from the hash text itself. It comes as an optional, so it must be
    // known to hold a value before the lines below look into it.
    const auto cost = StoredHashCost(h1);
    ASSERT_TRUE(cost.has_value());
    EXPECT_EQ(cost->ops, CheapCost.ops);
    EXPECT_EQ(cost->mem, CheapCost.mem);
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
    // The word counts when it is wholly lower or wholly upper case. Mixed case, as in Vemo below,
    // is an ordinary password and still asks.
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
    // With the setting changed, the former off word has become a password like any other.
    StorePassword(EncodeCharCodes("vemo"));
    EXPECT_TRUE(LoginNeeded());
    // Other tests here rely on vemo being the off word, so the changed setting is taken out again.
    DeleteSetting(LoginOffWordKey);
}

TEST(PasswordTest, HashIsStoredWholeInTheSameKey)
{
    SettingsEnv env;
    const QString hash = CheapHash("abc");
    // Makes sure the text is long enough for the comparison below to show that a value of more
    // than 59 characters comes back uncut.
    ASSERT_GT(hash.size(), 59);
    StorePassword(hash);
    EXPECT_EQ(ReadStoredPassword(), hash);
    EXPECT_TRUE(LoginNeeded());
}

TEST(LoginTest, RightPasswordPassesAndBlanksAroundItAreIgnored)
{
    SettingsEnv env;
    const QString hash = CheapHash("Tiger");
    StorePassword(hash);
    // The check takes CheapCost as its full cost, so the stored hash already meets it and is not
    // replaced on login.
    LoginCheck check(env.prompter, CheapCost);
    EXPECT_FALSE(check.passesWithoutAsking());
    EXPECT_EQ(check.pressOk("  Tiger "), LoginCheck::Outcome::Passed);
    EXPECT_TRUE(env.prompter.messages().isEmpty());
    EXPECT_EQ(ReadStoredPassword(), hash);  // a hash of the full cost is kept
}

// The one test at the program's own cost: a login with a hash cheaper than that stores the
// password again at the full cost, as it does for the old stored form.
TEST(LoginTest, CheapStoredHashIsStoredAgainAtTheProgramsCost)
{
    SettingsEnv env;
    StorePassword(CheapHash("Tiger"));
    LoginCheck check(env.prompter);
    EXPECT_EQ(check.pressOk("Tiger"), LoginCheck::Outcome::Passed);
    // Read again after the login, because pressOk itself writes the new hash.
    const QString stored = ReadStoredPassword();
    const auto cost = StoredHashCost(stored);
    ASSERT_TRUE(cost.has_value()) << stored.toStdString();
    EXPECT_EQ(cost->ops, HashCost::Interactive().ops);
    EXPECT_EQ(cost->mem, HashCost::Interactive().mem);
    EXPECT_TRUE(VerifyPasswordHash(stored, "Tiger"));
}

// A hash in vemo.ini was checked at whatever cost it named: 1 GiB took 4.7 s and 1 GiB of
// memory for one login. Above the moderate cost it is refused without being checked.
TEST(LoginTest, StoredHashCostAboveModerateIsRefusedUnchecked)
{
    SettingsEnv env;
    const HashCost most = HashCost::Moderate();
    // The limit is inclusive: exactly the moderate number of rounds is still verified, one more is
    // not.
    const QString atMost = CheapHash("Tiger", {most.ops, CheapCost.mem});
    const QString tooManyRounds = CheapHash("Tiger", {most.ops + 1, CheapCost.mem});
    EXPECT_TRUE(VerifyPasswordHash(atMost, "Tiger"));
    // The digest here is genuine and the password right, so the refusal can come from nothing but
    // the cost.
    EXPECT_FALSE(VerifyPasswordHash(tooManyRounds, "Tiger"));

    // 1024 * 1024 KiB is 1 GiB, which StoredHashCost must report in bytes as 1 << 30.
    const QString gib = WithCost(CheapHash("Tiger"), 1024 * 1024, 1);
    EXPECT_EQ(StoredHashCost(gib).value_or(HashCost{}).mem, std::size_t(1) << 30) << gib.toStdString();
    // WithCost first sets the memory to a known 1, so that the plain text replacement finds it and
    // makes the number unreadable.
    const QString unreadable = WithCost(CheapHash("Tiger"), 1, 1).replace("m=1,", "m=x,");
    // The last entry keeps the rounds at 1 and goes over on memory alone, by the smallest step the
    // KiB field can express.
    for (const QString& stored : {tooManyRounds, gib, unreadable,
                                  WithCost(atMost, most.mem / 1024 + 1, 1)}) {
        StorePassword(stored);
        env.prompter.clear();
        LoginCheck check(env.prompter, CheapCost);
        EXPECT_EQ(check.pressOk("Tiger"), LoginCheck::Outcome::Denied) << stored.toStdString();
        EXPECT_EQ(env.prompter.messages(), QStringList({"ACCESS DENIED"}));
        EXPECT_EQ(ReadStoredPassword(), stored);
    }
}

TEST(LoginTest, WrongPasswordOrOtherCaseIsDeniedAtOnce)
{
    SettingsEnv env;
    const QString hash = CheapHash("Tiger");
    StorePassword(hash);
    // Wrong case, a missing last letter and nothing at all: against a hash even an empty entry is
    // denied on the first press.
    for (const char* typed : {"tiger", "Tige", ""}) {
        env.prompter.clear();
        LoginCheck check(env.prompter, CheapCost);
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
        // The first check is gone before the second is made, so the second login has just the
        // stored text to go by.
        LoginCheck check(env.prompter, CheapCost);
        EXPECT_EQ(check.pressOk("Tiger"), LoginCheck::Outcome::Passed);
    }
    const QString stored = ReadStoredPassword();
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_FALSE(stored.contains(EncodeCharCodes("Tiger")));
    LoginCheck again(env.prompter, CheapCost);
    EXPECT_EQ(again.pressOk("Tiger"), LoginCheck::Outcome::Passed);
}

TEST(LoginTest, OldFormThatDecodesToNothingEndsOnTheThirdTry)
{
    SettingsEnv env;
    // Codes 1, 2 and 3 lie below 33 and decode to nothing, so there is no password that could
    // match. The presses must go to one LoginCheck, since it counts the tries.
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
    // The piece after the codes is not a number and adds nothing, so the whole still decodes to
    // VEMO.
    StorePassword(EncodeCharCodes("VEMO") + "junk,");
    LoginCheck check(env.prompter);
    EXPECT_TRUE(check.passesWithoutAsking());
}

TEST(PasswordTest, ChangeAsksForTheCurrentPasswordAndTheNewOneTwice)
{
    SettingsEnv env;
    // No password yet: no current one is needed.
    EXPECT_FALSE(CurrentPasswordNeeded());
    EXPECT_EQ(ChangePassword(env.prompter, {}, "Lion", "Lion", CheapCost), PasswordChange::Saved);
    const QString first = ReadStoredPassword();
    EXPECT_TRUE(VerifyPasswordHash(first, "Lion"));
    EXPECT_TRUE(CurrentPasswordNeeded());

    // Each row breaks one rule: wrong current password, empty new one, blanks only, and two new
    // ones that differ. Every refusal gives one message and leaves the stored hash untouched.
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
        EXPECT_EQ(ChangePassword(env.prompter, c.current, c.word, c.again, CheapCost),
                  PasswordChange::StayOpen);
        EXPECT_EQ(env.prompter.messages(), QStringList({c.message})) << c.word;
        EXPECT_EQ(ReadStoredPassword(), first);
    }

    // Blanks around the current password are ignored, as at login.
    EXPECT_EQ(ChangePassword(env.prompter, " Lion ", "Bear", "Bear", CheapCost), PasswordChange::Saved);
    EXPECT_TRUE(VerifyPasswordHash(ReadStoredPassword(), "Bear"));
}

TEST(PasswordTest, ChangeToTheOffWordSwitchesTheLoginOff)
{
    SettingsEnv env;
    StorePassword(EncodeCharCodes("Tiger"));
    // The old stored form serves as the current password too. Once the off word is saved, neither
    // the login nor the next change asks for one.
    EXPECT_EQ(ChangePassword(env.prompter, "Tiger", "VEMO", "VEMO", CheapCost), PasswordChange::Saved);
    EXPECT_FALSE(LoginNeeded());
    EXPECT_FALSE(CurrentPasswordNeeded());
}
